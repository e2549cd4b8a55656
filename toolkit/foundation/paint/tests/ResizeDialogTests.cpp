// Resizable dialogs on real windows: anchored controls follow the size
// change by their fractions, the grip, the minimum and fixed sizes, and the
// placement kept in the profile.
#include "DialogTestSupport.h"

#include <qx/resizedialog.h>

#include <qmtest/qmatedriver.h>
#include <qmtest/screenshot.h>

#include <functional>
#include <string>

using namespace dlgtest;

namespace {

// Control IDs that MakeTemplate gives the controls and that the anchor lambdas and ChildRect use
// to find them again. IDC_FIXED is never anchored, so it serves as the control that must not move.
enum {
    IDC_EDIT = 100,
    IDC_OK = 101,
    IDC_LIST = 102,
    IDC_GROUP = 103,
    IDC_HALF = 104,
    IDC_FIXED = 105
};

// A dialog whose anchors come from the test.
class TestDialog : public CQXResizeDialog {
public:
    // nFlags goes straight to the CQXResizeDialog base. The minimum-size test passes the qxResize
    // flags in through here, so they take effect before the window exists.
    explicit TestDialog(UINT nFlags = 0) : CQXResizeDialog(0, NULL, nFlags) {}
    // Set by the test before CreateIndirect and called from OnInitDialog. When it is empty, the
    // dialog keeps only what the base class sets up; with a sizing frame that is the grip alone.
    std::function<void(TestDialog*)> anchor;
    BOOL OnInitDialog() override
    {
        // The base OnInitDialog runs first, so the controls and the layout already exist when
        // anchor calls SetResize on them. Returning TRUE leaves the focus to the default dialog
        // handling.
        CQXResizeDialog::OnInitDialog();
        if (anchor)
            anchor(this);
        return TRUE;
    }
};

// Coordinates are in dialog units. The tests never compare pixels against these numbers; they read
// the rectangles back with ChildRect. The class values 0x80–0x83 are the standard template atoms
// for button, edit, static and list box. The caller's dwStyle decides the frame: WS_THICKFRAME
// makes the dialog sizable, and 0 leaves it fixed.
DialogTemplate MakeTemplate(DWORD dwStyle)
{
    DialogTemplate t(dwStyle | WS_POPUP | WS_CAPTION | WS_SYSMENU, 10, 10, 200, 120, "Resize");
    t.Add(0x81, IDC_EDIT, ES_AUTOHSCROLL | WS_BORDER, 8, 8, 120, 12);
    t.Add(0x80, IDC_OK, BS_PUSHBUTTON, 140, 96, 50, 14, "OK");
    t.Add(0x83, IDC_LIST, WS_BORDER | LBS_NOINTEGRALHEIGHT, 8, 26, 120, 60);
    t.Add(0x80, IDC_GROUP, BS_GROUPBOX, 136, 26, 56, 40, "Group");
    t.Add(0x82, IDC_HALF, 0, 8, 96, 40, 10, "Half");
    t.Add(0x82, IDC_FIXED, 0, 60, 96, 40, 10, "Fixed");
    return t;
}

struct ResizeDialogTest : ::testing::Test {
    // Creates the dialog modeless with no parent, then pumps messages so the initial layout and
    // placement have run before the test reads any rectangle. It uses EXPECT rather than ASSERT
    // because gtest's ASSERT macros only work in functions that return void.
    std::unique_ptr<TestDialog> Open(DWORD dwStyle, std::function<void(TestDialog*)> anchor, UINT nFlags = 0)
    {
        std::unique_ptr<TestDialog> dlg(new TestDialog(nFlags));
        dlg->anchor = anchor;
        DialogTemplate t = MakeTemplate(dwStyle);
        EXPECT_TRUE(dlg->CreateIndirect(t.Get(), NULL));
        PumpMessages();
        return dlg;
    }
    // GetSafeHwnd guards against a create that failed and left no window. The pump lets the
    // destroy messages finish; the placement test relies on this, since the profile value exists
    // only after Close.
    static void Close(std::unique_ptr<TestDialog>& dlg)
    {
        if (dlg && dlg->GetSafeHwnd())
            dlg->DestroyWindow();
        PumpMessages();
    }
};

TEST_F(ResizeDialogTest, AnchoredControlsMoveAndStretchByTheirFractions)
{
    // CQXResizeRect gives one fraction per edge (left, top, right, bottom), applied to the width
    // and height change. With a growth of 40×30, the group's (1,0,1,1) moves both sides by 40 and
    // the bottom by 30.
    auto dlg = Open(WS_THICKFRAME, [](TestDialog* d) {
        d->SetResize(IDC_EDIT, CQXResizeRect(0, 0, 1, 0));
        d->SetResize(IDC_OK, QXRESIZE_BOTTOM_RIGHT, QXRESIZE_BOTTOM_RIGHT);
        d->SetResize(IDC_LIST, QXRESIZE_TOP_LEFT, QXRESIZE_BOTTOM_RIGHT);
        d->SetResize(IDC_GROUP, CQXResizeRect(1, 0, 1, 1));
        d->SetResize(IDC_HALF, CQXResizeRect(0.5f, 0, 0.5f, 0));
    });
    HWND h = dlg->GetSafeHwnd();
    ASSERT_NE(nullptr, h);
    CRect edit = ChildRect(h, IDC_EDIT), ok = ChildRect(h, IDC_OK), list = ChildRect(h, IDC_LIST);
    CRect group = ChildRect(h, IDC_GROUP), half = ChildRect(h, IDC_HALF), fixed = ChildRect(h, IDC_FIXED);
    CSize before = ClientSize(h);

    // The two ASSERTs stop the test if the window refused part of the growth, because every
    // expected rectangle below adds exactly 40 and 30.
    GrowClient(h, 40, 30);
    CSize after = ClientSize(h);
    ASSERT_EQ(before.cx + 40, after.cx);
    ASSERT_EQ(before.cy + 30, after.cy);

    CRect r = ChildRect(h, IDC_EDIT);
    EXPECT_EQ(CRect(edit.left, edit.top, edit.right + 40, edit.bottom), r) << "stretched horizontally only";
    r = ChildRect(h, IDC_OK);
    EXPECT_EQ(CRect(ok.left + 40, ok.top + 30, ok.right + 40, ok.bottom + 30), r) << "moved with the corner";
    r = ChildRect(h, IDC_LIST);
    EXPECT_EQ(CRect(list.left, list.top, list.right + 40, list.bottom + 30), r);
    r = ChildRect(h, IDC_GROUP);
    EXPECT_EQ(CRect(group.left + 40, group.top, group.right + 40, group.bottom + 30), r);
    r = ChildRect(h, IDC_HALF);
    // 0.5 × 40 = 20, so both edges of the half-anchored static shift by 20 while its width stays
    // the same.
    EXPECT_EQ(CRect(half.left + 20, half.top, half.right + 20, half.bottom), r);
    EXPECT_EQ(fixed, ChildRect(h, IDC_FIXED)) << "unanchored controls stay";
    // The dialog marks anchored group boxes transparent. The group-box painting test checks the
    // same bit on a box that no anchor names.
    EXPECT_TRUE(::GetWindowLongPtrA(::GetDlgItem(h, IDC_GROUP), GWL_EXSTYLE) & WS_EX_TRANSPARENT);

    // Fractions are kept from one resize to the next: two growths of 3
    // pixels move a half-anchored control by 1 (1.5 truncated) then 3.
    GrowClient(h, 3, 0);
    // The expected values equal half of the total growth, truncated: 43 / 2 = 21.5 gives 21, one
    // more than 20. After the next step, 46 / 2 = 23 gives 3 more.
    EXPECT_EQ(half.left + 20 + 1, ChildRect(h, IDC_HALF).left);
    GrowClient(h, 3, 0);
    EXPECT_EQ(half.left + 20 + 3, ChildRect(h, IDC_HALF).left);

    // Back to the designed size.
    GrowClient(h, -46, -30);
    // Shrinking by exactly the total growth (40+3+3 and 30) must restore every rectangle exactly,
    // so rounding may not drift over several resizes.
    EXPECT_EQ(edit, ChildRect(h, IDC_EDIT));
    EXPECT_EQ(ok, ChildRect(h, IDC_OK));
    EXPECT_EQ(half, ChildRect(h, IDC_HALF));
    Close(dlg);
}

// The dialog clips its children, yet the inside of a group box that no
// anchor names is painted by the dialog: the radio buttons in it do not sit
// on black (what the screen held before) but on the dialog's face.
TEST_F(ResizeDialogTest, GroupBoxesShowTheDialogFaceInside)
{
    enum {
        IDC_DIRECTION = 110,
        IDC_UP = 111,
        IDC_DOWN = 112
    };
    std::unique_ptr<TestDialog> dlg(new TestDialog());
    DialogTemplate t(WS_THICKFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 10, 10, 160, 80, "Direction");
    t.Add(0x80, IDC_DIRECTION, BS_GROUPBOX, 20, 10, 110, 40, "Search Direction");
    t.Add(0x80, IDC_UP, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 28, 28, 30, 10, "Up");
    t.Add(0x80, IDC_DOWN, BS_AUTORADIOBUTTON, 70, 28, 40, 10, "Down");
    ASSERT_TRUE(dlg->CreateIndirect(t.Get(), NULL));
    HWND h = dlg->GetSafeHwnd();
    // The template has no WS_CLIPCHILDREN, so the dialog itself added the bit. The group box is
    // not anchored, yet it still gets WS_EX_TRANSPARENT.
    EXPECT_TRUE(::GetWindowLongPtrA(h, GWL_STYLE) & WS_CLIPCHILDREN);
    EXPECT_TRUE(::GetWindowLongPtrA(::GetDlgItem(h, IDC_DIRECTION), GWL_EXSTYLE) & WS_EX_TRANSPARENT);

    // Black on the screen first, so that an unpainted area shows.
    HDC hScreen = ::GetDC(NULL);
    ::PatBlt(hScreen, 0, 0, 1280, 1024, BLACKNESS);
    ::ReleaseDC(NULL, hScreen);
    ::SetWindowPos(h, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ::RedrawWindow(h, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Painting must finish before the capture, or the probes would read the black fill instead of
    // the dialog.
    PumpMessages();

    qmtest::Picture pic = qmtest::CaptureWindow(h);
    ASSERT_GT(pic.width, 0);
    RECT rcWindow;
    ::GetWindowRect(h, &rcWindow);
    // The picture holds 3 bytes per pixel, R then G then B, in rows of pic.width starting at the
    // window's top-left corner. The lambda therefore turns a client point into screen coordinates
    // and then into an offset from rcWindow.
    auto pixelAt = [&](POINT ptClient) {
        ::ClientToScreen(h, &ptClient);
        size_t i = ((size_t)(ptClient.y - rcWindow.top) * pic.width + (ptClient.x - rcWindow.left)) * 3;
        return RGB(pic.rgb[i], pic.rgb[i + 1], pic.rgb[i + 2]);
    };
    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    CRect group = ChildRect(h, IDC_DIRECTION), up = ChildRect(h, IDC_UP), down = ChildRect(h, IDC_DOWN);
    // Inside the frame, around and between the buttons.
    const POINT probes[] = {{up.left - 3, up.CenterPoint().y},
                            {(up.right + down.left) / 2, up.CenterPoint().y},
                            {down.right + 2, down.CenterPoint().y},
                            {up.CenterPoint().x, up.bottom + 3},
                            {down.CenterPoint().x, (down.bottom + group.bottom) / 2}};
    // The ASSERT keeps a probe computed from button rectangles from falling outside the frame on
    // another font or DPI; such a probe would test nothing.
    for (const POINT& pt : probes) {
        ASSERT_TRUE(group.PtInRect(pt));
        EXPECT_EQ(face, pixelAt(pt)) << "at " << pt.x << "," << pt.y;
    }
    ::DestroyWindow(h);
    PumpMessages();
}

// Sized from its left or top edge, the dialog moves its anchored controls
// across pictures of their old places: what the screen shows afterwards is
// what the dialog and its controls paint, with nothing left of the old
// layout (buttons kept to the right showed pieces of the field beside them).
TEST_F(ResizeDialogTest, SizingFromTheLeftOrTopEdgeLeavesNoPicturesOfTheOldLayout)
{
    enum {
        IDC_FIELD = 120,
        IDC_NEXT = 121,
        IDC_AGAIN = 122,
        IDC_NOTE = 123
    };
    struct Edge {
        const char* name;
        int dx, dy; // how far the left and the top edge move out
    };
    // dx and dy are how far the left and top edges move out. The window grows by the same amounts,
    // so its right and bottom edges stay where they were on screen.
    const Edge edges[] = {{"left", 160, 0}, {"top", 0, 90}, {"top-left", 120, 60}};
    for (const Edge& edge : edges) {
        std::unique_ptr<TestDialog> dlg(new TestDialog());
        // The field stretches to the right, Find Next moves right, Close follows the corner and
        // the note moves down. Each case moves some controls within the client area and leaves
        // others in place.
        dlg->anchor = [](TestDialog* d) {
            d->SetResize(IDC_FIELD, CQXResizeRect(0, 0, 1, 0));
            d->SetResize(IDC_NEXT, CQXResizeRect(1, 0, 1, 0));
            d->SetResize(IDC_AGAIN, CQXResizeRect(1, 1, 1, 1));
            d->SetResize(IDC_NOTE, CQXResizeRect(0, 1, 0, 1));
        };
        DialogTemplate t(WS_THICKFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 10, 10, 200, 90, "Replace");
        t.Add(0x82, IDC_FIELD, SS_SUNKEN, 8, 8, 120, 12, "Find what: a text to look for");
        t.Add(0x80, IDC_NEXT, BS_PUSHBUTTON, 140, 8, 50, 14, "Find Next");
        t.Add(0x80, IDC_AGAIN, BS_PUSHBUTTON, 140, 68, 50, 14, "Close");
        t.Add(0x82, IDC_NOTE, 0, 8, 70, 100, 10, "Match case");
        ASSERT_TRUE(dlg->CreateIndirect(t.Get(), NULL));
        HWND h = dlg->GetSafeHwnd();
        ::SetWindowPos(h, HWND_TOPMOST, 300, 300, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        qmtest::PumpUntilStillWindow(h);

        // The field's right edge and Find Next's left edge both move by the whole width change, so
        // the gap between them must be the same after the resize.
        const int nGap = ChildRect(h, IDC_NEXT).left - ChildRect(h, IDC_FIELD).right;
        CRect rc;
        ::GetWindowRect(h, &rc);
        ::SetWindowPos(h, NULL, rc.left - edge.dx, rc.top - edge.dy, rc.Width() + edge.dx, rc.Height() + edge.dy,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        qmtest::PumpUntilStillWindow(h);
        EXPECT_EQ(nGap, ChildRect(h, IDC_NEXT).left - ChildRect(h, IDC_FIELD).right) << edge.name;
        // The first capture is what the screen holds right after the resize. The full forced
        // redraw below gives the reference; any byte that differs is a leftover of the old layout.
        const qmtest::Picture shown = qmtest::CaptureWindow(h);
        ::GetWindowRect(h, &rc);
        // The screenshot is saved for inspection; no assertion depends on it.
        qmtest::SaveScreenPng(rc, qmtest::ScreenshotDir(QM_BIN_DIR) + "/resize-from-" + edge.name + ".png");
        // Everything painted afresh.
        ::RedrawWindow(h, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        qmtest::PumpUntilStillWindow(h);
        const qmtest::Picture painted = qmtest::CaptureWindow(h);
        ASSERT_GT(shown.width, 0);
        ASSERT_EQ(shown.width, painted.width);
        // Compares raw bytes and stops at the shorter buffer; the width check above has already
        // required both captures to be the same width.
        size_t nDiffer = 0;
        for (size_t i = 0; i < shown.rgb.size() && i < painted.rgb.size(); ++i)
            nDiffer += shown.rgb[i] != painted.rgb[i];
        EXPECT_EQ(0u, nDiffer) << "sized from the " << edge.name << " edge";
        ::DestroyWindow(h);
        PumpMessages();
    }
}

TEST_F(ResizeDialogTest, AnchoringAnIdTwiceAddsTheAnchors)
{
    // The two calls on IDC_LIST add edge by edge: (0,0,1,0) + (0,0,0,1) = (0,0,1,1).
    auto dlg = Open(WS_THICKFRAME, [](TestDialog* d) {
        d->SetResize(IDC_LIST, CQXResizeRect(0, 0, 1, 0));
        d->SetResize(IDC_LIST, CQXResizeRect(0, 0, 0, 1));
        // SetResize returns FALSE for an ID that names no control, and adds no item for it, as the
        // item count below shows.
        EXPECT_FALSE(d->SetResize(999, CQXResizeRect(1, 1, 1, 1))) << "no such control";
    });
    HWND h = dlg->GetSafeHwnd();
    CQXResizeItem* pItem = dlg->m_layout.FindItem(IDC_LIST);
    ASSERT_NE(nullptr, pItem);
    EXPECT_EQ(CQXResizeRect(0, 0, 1, 1), pItem->m_rrcSizing);
    // Two items: one for the list despite two SetResize calls, and one for the grip.
    EXPECT_EQ(2, dlg->m_layout.GetItemCount()) << "the list and the grip";
    CRect list = ChildRect(h, IDC_LIST);
    GrowClient(h, 25, 15);
    EXPECT_EQ(CRect(list.left, list.top, list.right + 25, list.bottom + 15), ChildRect(h, IDC_LIST));
    Close(dlg);
}

TEST_F(ResizeDialogTest, SizeGripOnlyWithASizingFrame)
{
    {
        // Without WS_THICKFRAME there is no grip child, and the layout carries qxResizeNoSizeIcon
        // instead.
        auto dlg = Open(0, nullptr);
        EXPECT_EQ(nullptr, ::GetDlgItem(dlg->GetSafeHwnd(), CQXSizeGrip::kID));
        EXPECT_TRUE(dlg->m_layout.GetFlags() & qxResizeNoSizeIcon);
        Close(dlg);
    }
    auto dlg = Open(WS_THICKFRAME, nullptr);
    HWND h = dlg->GetSafeHwnd();
    HWND hGrip = ::GetDlgItem(h, CQXSizeGrip::kID);
    ASSERT_NE(nullptr, hGrip);
    EXPECT_TRUE(::GetWindowLongPtrA(hGrip, GWL_STYLE) & SBS_SIZEGRIP);
    CSize client = ClientSize(h);
    CRect grip = ChildRect(h, CQXSizeGrip::kID);
    // The grip is one scroll-bar width and height, sitting one pixel in from the bottom-right
    // client corner. With a 300×200 client and 17-pixel metrics it is (282,182,299,199).
    EXPECT_EQ(CRect(client.cx - 1 - ::GetSystemMetrics(SM_CXVSCROLL), client.cy - 1 - ::GetSystemMetrics(SM_CYHSCROLL),
                    client.cx - 1, client.cy - 1),
              grip);
    EXPECT_EQ(hGrip, ::GetWindow(h, GW_CHILD)) << "the grip is on top of the z-order";
    GrowClient(h, 30, 20);
    grip.OffsetRect(30, 20);
    EXPECT_EQ(grip, ChildRect(h, CQXSizeGrip::kID)) << "the grip follows the corner";
    // Over the grip the cursor is the diagonal arrow.
    LRESULT lr = ::SendMessageA(hGrip, WM_SETCURSOR, (WPARAM)hGrip, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(TRUE, lr);
    EXPECT_EQ(::LoadCursorA(NULL, (LPCSTR)IDC_SIZENWSE), ::GetCursor());
    Close(dlg);
}

TEST_F(ResizeDialogTest, TheDesignedSizeIsTheMinimumAndFixedDirectionsAreCapped)
{
    struct Row {
        UINT nFlags;
        bool bMinimum, bFixedWidth, bFixedHeight;
    };
    // Each row gives the flags and the expected result: whether the designed size is the minimum,
    // and whether width or height is capped at the designed size.
    const Row rows[] = {
        {0, true, false, false},
        {qxResizeNoMinSize, false, false, false},
        {qxResizeNoHorizontal, true, true, false},
        {qxResizeNoVertical | qxResizeNoMinSize, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nFlags);
        auto dlg = Open(WS_THICKFRAME, nullptr, r.nFlags);
        HWND h = dlg->GetSafeHwnd();
        CRect rcWindow;
        ::GetWindowRect(h, &rcWindow);
        CSize client = ClientSize(h);
        // The difference between the window and client sizes is the non-client frame. MINMAXINFO
        // is in window sizes, so the expected values add it back.
        CSize extra(rcWindow.Width() - client.cx, rcWindow.Height() - client.cy);
        MINMAXINFO mmi;
        // Starts with a 5000-pixel maximum and a 1-pixel minimum, so any value equal to the
        // designed size can only have come from the dialog's handler.
        ZeroMemory(&mmi, sizeof(mmi));
        mmi.ptMaxSize.x = mmi.ptMaxTrackSize.x = 5000;
        mmi.ptMaxSize.y = mmi.ptMaxTrackSize.y = 5000;
        mmi.ptMinTrackSize.x = mmi.ptMinTrackSize.y = 1;
        ::SendMessageA(h, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
        if (r.bMinimum) {
            EXPECT_EQ(client.cx + extra.cx, mmi.ptMinTrackSize.x);
            EXPECT_EQ(client.cy + extra.cy, mmi.ptMinTrackSize.y);
        } else {
            // With qxResizeNoMinSize the handler leaves the minimum below the designed window
            // size; in practice at the 1 set above.
            EXPECT_LT(mmi.ptMinTrackSize.x, client.cx + extra.cx);
        }
        EXPECT_EQ(r.bFixedWidth, mmi.ptMaxTrackSize.x == client.cx + extra.cx);
        EXPECT_EQ(r.bFixedHeight, mmi.ptMaxTrackSize.y == client.cy + extra.cy);
        Close(dlg);
    }
}

TEST_F(ResizeDialogTest, PlacementIsKeptUnderItsNameAndDamagedDataIsIgnored)
{
    // Provides the profile that placement is written to and read from; the test reaches into it
    // directly through QuerySize and SetBinary.
    RegistryApp app;
    CRect saved;
    {
        auto dlg = Open(WS_THICKFRAME, [](TestDialog* d) { d->AutoLoadPlacement("FindDialog"); });
        HWND h = dlg->GetSafeHwnd();
        ::SetWindowPos(h, NULL, 123, 77, 420, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        ::GetWindowRect(h, &saved);
        Close(dlg);
    }
    EXPECT_EQ((DWORD)sizeof(WINDOWPLACEMENT), app.QuerySize("FindDialog", "WindowPlacement"));
    EXPECT_EQ(44u, (unsigned)sizeof(WINDOWPLACEMENT)) << "the stored form is 44 bytes on every target";
    CRect defaultRect;
    {
        auto dlg = Open(WS_THICKFRAME, [](TestDialog* d) { d->AutoLoadPlacement("FindDialog"); });
        CRect rc;
        ::GetWindowRect(dlg->GetSafeHwnd(), &rc);
        EXPECT_EQ(saved, rc) << "restored at once";
        // Anchored controls take the restored size into account.
        EXPECT_EQ(ClientSize(dlg->GetSafeHwnd()), dlg->m_layout.m_szWindow);
        Close(dlg);
    }
    {
        // A dialog without placement gives the default rectangle that the damaged-data case must
        // keep.
        auto dlg = Open(WS_THICKFRAME, nullptr);
        ::GetWindowRect(dlg->GetSafeHwnd(), &defaultRect);
        Close(dlg);
    }
    // Data of another size is not applied.
    BYTE junk[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    app.SetBinary("Damaged", "WindowPlacement", junk, sizeof(junk));
    auto dlg = Open(WS_THICKFRAME, [](TestDialog* d) { EXPECT_FALSE(d->LoadPlacement("Damaged")); });
    CRect rc;
    ::GetWindowRect(dlg->GetSafeHwnd(), &rc);
    EXPECT_EQ(defaultRect, rc);
    EXPECT_FALSE(dlg->LoadPlacement("Missing"));
    Close(dlg);
}

// A damaged or stale placement (a monitor that is gone, a value written by
// hand) opens the dialog normal and wholly on the work area. It used to open
// minimised to a bare caption at the foot of the screen, maximised with no
// button to restore it, or off every screen where it could not be seen.
TEST_F(ResizeDialogTest, DamagedPlacementOpensTheDialogNormalOnTheWorkArea)
{
    RegistryApp app;
    struct Case {
        const char* what;
        UINT showCmd;
        RECT rc;
    } cases[] = {
        {"minimised", SW_SHOWMINIMIZED, {100, 100, 500, 400}},
        {"hidden", SW_HIDE, {100, 100, 500, 400}},
        {"maximised without a maximise box", SW_SHOWMAXIMIZED, {100, 100, 500, 400}},
        {"far beyond every screen", SW_SHOWNORMAL, {30000, 30000, 30400, 30300}},
        {"left of every screen", SW_SHOWNORMAL, {-5000, 100, -4600, 400}},
        {"larger than any screen", SW_SHOWNORMAL, {-100000, -100000, 100000, 100000}},
        {"turned inside out", SW_SHOWNORMAL, {500, 400, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zeroed so that every field the case does not set is 0. Only showCmd and rcNormalPosition
        // vary between the cases.
        WINDOWPLACEMENT wp = {};
        wp.length = sizeof(wp);
        wp.showCmd = c.showCmd;
        wp.ptMinPosition = {-1, -1};
        wp.ptMaxPosition = {-1, -1};
        wp.rcNormalPosition = c.rc;
        ASSERT_TRUE(app.SetBinary("Damaged", "WindowPlacement", &wp, sizeof(wp)));
        auto dlg = Open(WS_THICKFRAME, [](TestDialog* d) { d->AutoLoadPlacement("Damaged"); });
        HWND h = dlg->GetSafeHwnd();
        // As the modeless Find dialog does once it is made.
        ::ShowWindow(h, SW_SHOW);
        PumpMessages();
        EXPECT_TRUE(::IsWindowVisible(h));
        EXPECT_FALSE(::IsIconic(h));
        EXPECT_FALSE(::IsZoomed(h));
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &mi));
        CRect rc, rcIn;
        ::GetWindowRect(h, &rc);
        // The intersection equals the window rectangle only when the whole window lies inside the
        // work area of the nearest monitor.
        rcIn.IntersectRect(&rc, &mi.rcWork);
        EXPECT_EQ(rc, rcIn) << "the whole dialog on the work area";
        // Even the inside-out and oversized rectangles must leave a client area at least the
        // layout's minimum.
        EXPECT_GE(ClientSize(h).cx, dlg->m_layout.m_szMin.cx);
        EXPECT_GE(ClientSize(h).cy, dlg->m_layout.m_szMin.cy);
        Close(dlg);
    }
}

// A stored placement that is minimised or hidden (damaged data) gives the
// dialog its place and size but neither state: it opens as a normal window.
TEST_F(ResizeDialogTest, PlacementThatIsMinimisedOrHiddenOpensNormal)
{
    RegistryApp app;
    const CRect place(140, 90, 520, 380);
    struct Row {
        const char* name;
        UINT showCmd;
    } rows[] = {
        {"minimised", SW_SHOWMINIMIZED},
        {"minimise", SW_MINIMIZE},
        {"minimised inactive", SW_SHOWMINNOACTIVE},
        {"forced", SW_FORCEMINIMIZE},
        {"hidden", SW_HIDE},
    };
    for (const Row& r : rows) {
        // Runs each row twice, loading the placement before and after the dialog is shown.
        for (bool bShown : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (bShown ? ", dialog shown" : ", dialog not shown yet"));
            WINDOWPLACEMENT wp = {};
            wp.length = sizeof(wp);
            // WPF_SETMINPOSITION with a minimised position of (0,1000) gives the minimised state a
            // place of its own that must not be used.
            wp.flags = WPF_SETMINPOSITION;
            wp.showCmd = r.showCmd;
            wp.ptMinPosition = CPoint(0, 1000);
            wp.ptMaxPosition = CPoint(-1, -1);
            wp.rcNormalPosition = place;
            app.SetBinary("MinimisedDialog", "WindowPlacement", reinterpret_cast<const BYTE*>(&wp), sizeof(wp));
            auto dlg = Open(WS_THICKFRAME, nullptr);
            HWND h = dlg->GetSafeHwnd();
            if (bShown)
                ::ShowWindow(h, SW_SHOWNORMAL);
            // Called after creation, not from OnInitDialog. The data has the right size, so it is
            // accepted.
            EXPECT_TRUE(dlg->LoadPlacement("MinimisedDialog"));
            PumpMessages();
            EXPECT_FALSE(::IsIconic(h));
            // Loading leaves visibility as it was: a hidden dialog stays hidden and a shown one
            // stays shown.
            EXPECT_EQ(bShown, ::IsWindowVisible(h) != FALSE);
            CRect rc;
            ::GetWindowRect(h, &rc);
            // rcNormalPosition is applied as it stands.
            EXPECT_EQ(place, rc);
            Close(dlg);
        }
    }
}

// A template without a place opens the dialog centred on its owner; a
// placement saved under the dialog's name wins over that.
TEST_F(ResizeDialogTest, UnplacedDialogIsCentredUnlessAPlacementWasSaved)
{
    RegistryApp app;
    HWND hOwner = ::CreateWindowExA(0, "STATIC", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 350, 250, 640, 480, NULL,
                                    NULL, NULL, NULL);
    ASSERT_NE(nullptr, hOwner);
    auto open = [&](std::function<void(TestDialog*)> init) {
        std::unique_ptr<TestDialog> dlg(new TestDialog());
        dlg->anchor = init;
        // x and y are 0: the template gives no place of its own.
        DialogTemplate t(WS_THICKFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 120, "Unplaced");
        t.Add(0x80, IDC_OK, BS_PUSHBUTTON, 140, 96, 50, 14, "OK");
        EXPECT_TRUE(dlg->CreateIndirect(t.Get(), CWnd::FromHandle(hOwner)));
        PumpMessages();
        return dlg;
    };
    RECT rcOwner;
    ::GetWindowRect(hOwner, &rcOwner);
    CRect saved;
    {
        auto dlg = open([](TestDialog* d) { d->AutoLoadPlacement("Unplaced"); });
        CRect rc;
        ::GetWindowRect(dlg->GetSafeHwnd(), &rc);
        // Within one pixel of the owner's centre, to allow for halving odd widths.
        EXPECT_NEAR((rcOwner.left + rcOwner.right) / 2, rc.CenterPoint().x, 1);
        EXPECT_NEAR((rcOwner.top + rcOwner.bottom) / 2, rc.CenterPoint().y, 1);
        ::SetWindowPos(dlg->GetSafeHwnd(), NULL, 60, 50, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
        ::GetWindowRect(dlg->GetSafeHwnd(), &saved);
        Close(dlg);
    }
    {
        auto dlg = open([](TestDialog* d) { d->AutoLoadPlacement("Unplaced"); });
        CRect rc;
        ::GetWindowRect(dlg->GetSafeHwnd(), &rc);
        EXPECT_EQ(saved, rc);
        Close(dlg);
    }
    ::DestroyWindow(hOwner);
}

TEST(ResizeDialogRuntime, IsDynamicallyCreatable)
{
    // CreateObject needs the class to be dynamically creatable. The object is deleted through the
    // CObject pointer, which MFC gives a virtual destructor.
    CRuntimeClass* pClass = RUNTIME_CLASS(CQXResizeDialog);
    ASSERT_NE(nullptr, pClass);
    CObject* p = pClass->CreateObject();
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CDialog)));
    delete p;
}

} // namespace
