// The dialog bar: its size for a client size and layout mode, the places of
// its caption controls, its sizing edges and the smallest size it takes, as
// tables; then a bar on a real frame that places its hosted window, keeps
// its client sizes in the saved layout and draws its caption controls.
#include <qx/dialogbar.h>

#include <qx/barcontrols.h>
#include <qx/commandbars.h>
#include <qx/popup.h>
#include <qx/profile.h>

#include <qx/themes.h>

#include <qmtest/cbframe.h>
#include <qmtest/files.h>
#include <qmtest/mouse.h>
#include <qmtest/programpump.h>
#include <qmtest/pump.h>
#include <qmtest/qmatedriver.h>
#include <qmtest/screenshot.h>
#include <qmtest/script.h>

#include "cbtest_ids.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// --- layout ---------------------------------------------------------------------------

TEST(DialogBarLayout, SizesAndCaptionPlaces)
{
    struct Case {
        const char* what;
        BOOL bCaption, bCloseable;
        CSize szClient;
        int nLength;
        DWORD dwMode;
        CSize szBar;
        int nCaptionHeight;
        CRect rcCaption, rcClose;
    } cases[] = {
        // Margins 3 on every side; text 13 high: caption 16, bar 200+6 x 200+6+13.
        {"floating", TRUE, TRUE, CSize(200, 200), 32000, qxpLayoutHorz, CSize(206, 219), 16, CRect(3, 1, 187, 17),
         CRect(187, 1, 203, 17)},
        {"no caption", FALSE, TRUE, CSize(200, 200), 32000, qxpLayoutHorz, CSize(206, 206), 0, CRect(), CRect()},
        {"not closeable", TRUE, FALSE, CSize(100, 50), 32000, qxpLayoutHorz, CSize(106, 69), 16, CRect(3, 1, 103, 17),
         CRect()},
        {"docked across, cut to the length", TRUE, TRUE, CSize(200, 200), 150, qxpLayoutHorz | qxpLayoutHorzDock,
         CSize(150, 219), 16, CRect(3, 1, 131, 17), CRect(131, 1, 147, 17)},
        {"stretched to the length", TRUE, TRUE, CSize(200, 200), 500,
         qxpLayoutStretch | qxpLayoutHorz | qxpLayoutHorzDock, CSize(500, 219), 16, CRect(3, 1, 481, 17),
         CRect(481, 1, 497, 17)},
        {"vertical dock, stretched in height", TRUE, TRUE, CSize(200, 200), 400,
         qxpLayoutStretch | qxpLayoutVertDock, CSize(206, 400), 16, CRect(3, 1, 187, 17), CRect(187, 1, 203, 17)},
        {"vertical dock, cut in height", TRUE, TRUE, CSize(200, 200), 120, qxpLayoutVertDock, CSize(206, 120), 16,
         CRect(3, 1, 187, 17), CRect(187, 1, 203, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QXPDialogBarMetrics m;
        m.bShowCaption = c.bCaption;
        m.bCloseable = c.bCloseable;
        m.nTextHeight = 13;
        QXPDialogBarLayout layout = CalcDialogBarLayout(m, c.szClient, c.nLength, c.dwMode);
        EXPECT_EQ(layout.szBar, c.szBar);
        EXPECT_EQ(layout.nCaptionHeight, c.nCaptionHeight);
        EXPECT_EQ(layout.rcCaption, c.rcCaption);
        EXPECT_EQ(layout.rcClose, c.rcClose);
    }
}

// --- sizing edges --------------------------------------------------------------------------

TEST(DialogBarLayout, SizingEdgesByPlace)
{
    const CRect rc(100, 100, 300, 200); // inside: (103, 103) - (297, 197)
    struct Case {
        const char* what;
        CPoint pt;
        BOOL bFloating;
        int nPosition;
        DWORD dwFlags;
        int nHit;
    } cases[] = {
        {"floating inside", CPoint(150, 150), TRUE, qxpBarFloating, 0, 0},
        {"floating top left", CPoint(101, 101), TRUE, qxpBarFloating, 0, HTTOPLEFT},
        {"floating top right", CPoint(298, 101), TRUE, qxpBarFloating, 0, HTTOPRIGHT},
        {"floating top", CPoint(150, 101), TRUE, qxpBarFloating, 0, HTTOP},
        {"floating bottom", CPoint(150, 198), TRUE, qxpBarFloating, 0, HTBOTTOM},
        {"floating bottom left", CPoint(101, 198), TRUE, qxpBarFloating, 0, HTBOTTOMLEFT},
        {"floating bottom right", CPoint(298, 198), TRUE, qxpBarFloating, 0, HTBOTTOMRIGHT},
        {"floating left", CPoint(101, 150), TRUE, qxpBarFloating, 0, HTLEFT},
        {"floating right", CPoint(298, 150), TRUE, qxpBarFloating, 0, HTRIGHT},
        {"top bar, bottom edge", CPoint(150, 198), FALSE, qxpBarTop, 0, HTBOTTOM},
        {"top bar, top edge", CPoint(150, 101), FALSE, qxpBarTop, 0, 0},
        {"top bar, right edge", CPoint(298, 150), FALSE, qxpBarTop, 0, HTRIGHT},
        {"top bar fixed along the dock, right edge", CPoint(298, 150), FALSE, qxpBarTop, 0x40, 0},
        {"bottom bar, top edge", CPoint(150, 101), FALSE, qxpBarBottom, 0, HTTOP},
        {"bottom bar, bottom edge", CPoint(150, 198), FALSE, qxpBarBottom, 0, 0},
        {"left bar, right edge", CPoint(298, 150), FALSE, qxpBarLeft, 0, HTRIGHT},
        {"left bar, bottom edge", CPoint(150, 198), FALSE, qxpBarLeft, 0, HTBOTTOM},
        {"left bar fixed along the dock, bottom edge", CPoint(150, 198), FALSE, qxpBarLeft, 0x40, 0},
        {"right bar, left edge", CPoint(101, 150), FALSE, qxpBarRight, 0, HTLEFT},
        {"right bar, right edge", CPoint(298, 150), FALSE, qxpBarRight, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DialogBarHitTest(rc, c.pt, c.bFloating, c.nPosition, c.dwFlags), c.nHit);
    }
}

TEST(DialogBarLayout, NoWindowBelowFiftyByFifty)
{
    const std::pair<CSize, BOOL> cases[] = {{CSize(50, 50), TRUE}, {CSize(49, 50), FALSE}, {CSize(50, 49), FALSE}, {CSize(300, 40), FALSE}, {CSize(51, 400), TRUE}};
    for (const auto& c : cases)
        EXPECT_EQ(DialogBarSizeAllowed(c.first), c.second) << c.first.cx << " x " << c.first.cy;
}

// --- a bar on a frame ---------------------------------------------------------------------

class DialogBarFrame : public qmtest::CommandBarTestFrame {
public:
    DialogBarFrame() : CommandBarTestFrame(IDR_TEST_MENU, &m_pMenuBar) {}
    CQXPMenuBar* m_pMenuBar = NULL;
};

class DialogBarOnFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_key = qmtest::UniqueName("QxDialogBar");
        m_app.reset(new CWinApp("QxDialogBar"));
        m_app->SetRegistryKey(m_key.c_str());
        Start();
    }
    void TearDown() override
    {
        Stop();
        m_app.reset();
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_key).c_str());
    }
    void Start()
    {
        qmtest::ParkPointer();
        m_frame.reset(new DialogBarFrame);
        ASSERT_TRUE(m_frame->Create(NULL, "Dialog bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500)));
        pBars = m_frame->GetCommandBars();
        pBar = DYNAMIC_DOWNCAST(CQXPDialogBar, pBars->Add("Find", qxpBarTop, RUNTIME_CLASS(CQXPDialogBar)));
        ASSERT_NE(pBar, nullptr);
        m_frame->RecalcLayout();
        ::SetForegroundWindow(m_frame->GetSafeHwnd());
        qmtest::PumpUntil([&] { return ::GetForegroundWindow() == m_frame->GetSafeHwnd(); });
        qmtest::PumpMessages();
    }
    // An edit control hosted by the bar.
    HWND HostEdit()
    {
        HWND hChild = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "hosted", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0,
                                        10, 10, pBar->GetSafeHwnd(), NULL, NULL, NULL);
        pBar->SetHostedWindow(hChild);
        m_frame->RecalcLayout();
        qmtest::PumpMessages();
        return hChild;
    }
    static CRect WindowRect(HWND hWnd)
    {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        return rc;
    }
    // Real input: the left button pressed at a screen point, the pointer
    // moved to another, then released there (or Esc pressed before the
    // release). Each step waits for what the last one should have done.
    bool Drag(CPoint ptFrom, CPoint ptTo, bool bEscape = false)
    {
        HWND hBar = pBar->GetSafeHwnd();
        const CRect rcBefore = WindowRect(hBar);
        qmtest::Script script;
        script.Then([&] { qmtest::MouseEventAt(ptFrom, MOUSEEVENTF_LEFTDOWN); });
        script.Add([&] { return ::GetCapture() != NULL; });
        // Past the system's drag threshold first, then to the end point.
        script.Then([&] { qmtest::MouseEventAt(ptFrom + CPoint(ptTo.x > ptFrom.x ? 8 : ptTo.x < ptFrom.x ? -8 : 0,
                                                                ptTo.y > ptFrom.y ? 8 : ptTo.y < ptFrom.y ? -8 : 0),
                                                MOUSEEVENTF_MOVE); });
        script.Then([&] { qmtest::MouseEventAt(ptTo, MOUSEEVENTF_MOVE); });
        script.Add([&] { return WindowRect(hBar) != rcBefore || pBar->IsFloating(); });
        if (bEscape) {
            script.Then([&] { qmtest::KeyStroke(VK_ESCAPE); });
            script.Add([&] { return ::GetCapture() == NULL; });
        }
        script.Then([&] { qmtest::MouseEventAt(ptTo, MOUSEEVENTF_LEFTUP); });
        script.Add([&] { return ::GetCapture() == NULL; });
        bool bDone = script.Run();
        if (!bDone)
            ADD_FAILURE() << script.Remaining() << " steps of the drag left; capture " << ::GetCapture();
        qmtest::PumpMessages();
        qmtest::ParkPointer();
        return bDone;
    }
    void Stop()
    {
        if (m_frame && ::IsWindow(m_frame->GetSafeHwnd()))
            m_frame->DestroyWindow();
        m_frame.reset();
        qmtest::PumpMessages();
    }
    int ProfileInt(const char* pszSection, const char* pszEntry)
    {
        return (int)m_app->GetProfileInt(pszSection, pszEntry, -1);
    }

    std::string m_key;
    std::unique_ptr<CWinApp> m_app;
    std::unique_ptr<DialogBarFrame> m_frame;
    CQXPCommandBars* pBars = NULL;
    CQXPDialogBar* pBar = NULL;
};

TEST_F(DialogBarOnFrame, HostsItsWindowInsideTheMarginsBelowTheCaption)
{
    HWND hChild = ::CreateWindowExA(0, "STATIC", "hosted", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, pBar->GetSafeHwnd(),
                                    NULL, NULL, NULL);
    ASSERT_NE(hChild, nullptr);
    pBar->SetHostedWindow(hChild);
    m_frame->RecalcLayout();
    qmtest::PumpMessages();
    CRect rcBar, rcChild;
    pBar->GetClientRect(&rcBar);
    ::GetWindowRect(hChild, &rcChild);
    pBar->ScreenToClient(&rcChild);
    EXPECT_EQ(rcChild.left, 3);
    EXPECT_GT(rcChild.top, 3) << "the caption strip comes first";
    EXPECT_EQ(rcChild.right, rcBar.right - 3);
    EXPECT_EQ(rcChild.bottom, rcBar.bottom - 3);
    // The caption shows the bar's title while it has no text of its own.
    EXPECT_STREQ(pBar->GetCaptionText(), "Find");
    pBar->SetCaption("Search");
    EXPECT_STREQ(pBar->GetCaptionText(), "Search");
}

TEST_F(DialogBarOnFrame, SizingBelowTheMinimumChangesNothing)
{
    ASSERT_TRUE(pBar->SetFloating(CPoint(100, 100)));
    CSize szBefore = pBar->GetFloatingClientSize();
    EXPECT_FALSE(pBar->OnSizing(CRect(100, 100, 149, 300), HTRIGHT));
    EXPECT_EQ(pBar->GetFloatingClientSize(), szBefore);
    EXPECT_TRUE(pBar->OnSizing(CRect(100, 100, 250, 300), HTRIGHT));
    EXPECT_EQ(pBar->GetFloatingClientSize().cx, 150 - 6);
}

TEST_F(DialogBarOnFrame, TheSavedLayoutKeepsItsClientSizes)
{
    pBar->SetDockingClientSize(CSize(180, 90));
    pBar->SetFloatingClientSize(CSize(240, 160));
    UINT nId = pBar->GetBarID();
    pBars->SaveBarState("DialogBarLayout");
    int nIndex = pBars->IndexOf(pBar);
    std::string section = "DialogBarLayout-Bar" + std::to_string(nIndex);
    EXPECT_EQ(ProfileInt(section.c_str(), "DialogBar"), 1);
    EXPECT_EQ(ProfileInt(section.c_str(), "DialogBarDockingClientCx"), 180);
    EXPECT_EQ(ProfileInt(section.c_str(), "DialogBarDockingClientCy"), 90);
    EXPECT_EQ(ProfileInt(section.c_str(), "DialogBarFloatingClientCx"), 240);
    EXPECT_EQ(ProfileInt(section.c_str(), "DialogBarFloatingClientCy"), 160);
    // The menu bar before it is no dialog bar.
    ASSERT_GT(nIndex, 0);
    EXPECT_EQ(ProfileInt("DialogBarLayout-Bar0", "DialogBar"), 0);

    Stop();
    Start();
    ASSERT_EQ(pBar->GetBarID(), nId);
    pBars->LoadBarState("DialogBarLayout", TRUE);
    EXPECT_EQ(pBar->GetDockingClientSize(), CSize(180, 90));
    EXPECT_EQ(pBar->GetFloatingClientSize(), CSize(240, 160));
}

TEST_F(DialogBarOnFrame, CaptionShowsItsArrowOnlyWithAPopupAndTheCloseGlyph)
{
    CQXPDialogBarCaption* pCaption =
        dynamic_cast<CQXPDialogBarCaption*>(pBar->GetControls()->FindControl(QXP_ID_DIALOGBAR_CAPTION));
    CQXPControl* pClose = pBar->GetControls()->FindControl(QXP_ID_DIALOGBAR_CLOSE);
    ASSERT_NE(pCaption, nullptr);
    ASSERT_NE(dynamic_cast<CQXPDialogBarClose*>(pClose), nullptr);
    // The screen where the arrow goes, and the glyph's box.
    auto Shown = [&](CRect rc) {
        pBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        qmtest::PumpMessages();
        pBar->ClientToScreen(&rc);
        return qmtest::DistinctColours(qmtest::CaptureScreenRect(rc));
    };
    auto ArrowArea = [&] {
        CRect rc = pCaption->GetRect();
        int nMid = rc.top + rc.Height() / 2;
        return CRect(rc.right - 14, nMid - 3, rc.right - 4, nMid + 3);
    };

    // An empty caption popup: no arrow, and opening it does nothing.
    EXPECT_FALSE(pCaption->HasPopup());
    EXPECT_EQ(Shown(ArrowArea()), 1u);
    EXPECT_TRUE(pCaption->OnSetPopup(TRUE));
    EXPECT_FALSE(pCaption->GetPopuped());
    EXPECT_GE(Shown(pClose->GetRect()), 2u) << "the close glyph is drawn";

    // With an item the arrow shows.
    pBar->GetCaptionPopupBar()->GetControls()->Add(qxpControlButton, ID_TEST_OPEN);
    pBar->OnRecalcLayout();
    qmtest::PumpMessages();
    EXPECT_TRUE(pCaption->HasPopup());
    EXPECT_EQ(pCaption->GetCommandBar(), pBar->GetCaptionPopupBar());
    EXPECT_GE(Shown(ArrowArea()), 2u);
    qmtest::SaveWindowShot(pBar->GetSafeHwnd(), QM_BIN_DIR, "dialogbar-caption.png");

    // A bar that does not allow the popup shows none.
    pBar->SetCaptionPopup(FALSE);
    pBar->OnRecalcLayout();
    qmtest::PumpMessages();
    EXPECT_FALSE(pCaption->HasPopup());
    EXPECT_EQ(Shown(ArrowArea()), 1u);
}

// Floating, the bar's size is its own: the floating client size in the
// margins under its caption strip, with one close button (no toolbar
// caption above it, no second one).
TEST_F(DialogBarOnFrame, FloatingItKeepsOnlyItsOwnCaptionStrip)
{
    HWND hChild = HostEdit();
    ASSERT_TRUE(pBar->SetFloating(CPoint(150, 150)));
    qmtest::PumpMessages();
    CRect rcClient;
    pBar->GetClientRect(&rcClient);
    const CSize szClient = pBar->GetFloatingClientSize();
    CClientDC dc(pBar);
    CFont* pOld = dc.SelectObject(pBar->GetPaintManager()->GetSmCaptionFont());
    const int nText = dc.GetTextExtent(CString("Ag")).cy;
    dc.SelectObject(pOld);
    EXPECT_EQ(CSize(szClient.cx + 6, szClient.cy + 6 + nText), rcClient.Size());
    EXPECT_EQ(szClient, WindowRect(hChild).Size()) << "the hosted window has the floating client size";
    int nClose = 0;
    for (int i = 0; i < pBar->GetControlCount(); ++i)
        if (pBar->GetControl(i)->GetID() == QXP_ID_DIALOGBAR_CLOSE)
            ++nClose;
    EXPECT_EQ(1, nClose) << "one close button";
    EXPECT_EQ(nullptr, pBar->GetCloseButton()) << "no toolbar caption button";
    qmtest::SaveWindowShot(pBar->GetSafeHwnd(), QM_BIN_DIR, "dialogbar-floating.png");
}

// A floating bar's right edge dragged 80 px to the right: the window, the
// hosted window and the floating client size grow by 80; dragged far to
// the left, the bar stops at 50 px or more.
TEST_F(DialogBarOnFrame, AFloatingEdgeFollowsTheMouseAndStopsAtTheMinimum)
{
    HWND hChild = HostEdit();
    ASSERT_TRUE(pBar->SetFloating(CPoint(120, 150)));
    qmtest::PumpMessages();
    const CRect rcStart = WindowRect(pBar->GetSafeHwnd());
    const CSize szChild = WindowRect(hChild).Size();
    const CSize szClient = pBar->GetFloatingClientSize();
    const CPoint ptEdge(rcStart.right - 1, rcStart.CenterPoint().y);
    ASSERT_EQ(HTRIGHT, (int)pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptEdge.x, ptEdge.y)));

    ASSERT_TRUE(Drag(ptEdge, ptEdge + CPoint(80, 0)));
    CRect rc = WindowRect(pBar->GetSafeHwnd());
    EXPECT_EQ(rcStart.Width() + 80, rc.Width());
    EXPECT_EQ(rcStart.left, rc.left);
    EXPECT_EQ(rcStart.Height(), rc.Height());
    EXPECT_EQ(szChild.cx + 80, WindowRect(hChild).Width());
    EXPECT_EQ(szClient.cx + 80, pBar->GetFloatingClientSize().cx);
    EXPECT_EQ(szClient.cy, pBar->GetFloatingClientSize().cy);

    const CPoint ptWide(rc.right - 1, rc.CenterPoint().y);
    ASSERT_TRUE(Drag(ptWide, CPoint(rc.left - 200, ptWide.y)));
    rc = WindowRect(pBar->GetSafeHwnd());
    EXPECT_GE(rc.Width(), QXP_DIALOGBAR_MIN_SIZE);
    EXPECT_LT(rc.Width(), rcStart.Width()) << "it went as far as it may";
    EXPECT_EQ(rcStart.left, rc.left);
    EXPECT_EQ(rc.Width() - 6, pBar->GetFloatingClientSize().cx);
    EXPECT_EQ(pBar->GetFloatingClientSize().cx, WindowRect(hChild).Width());
}

// A docked bar's bottom edge dragged 60 px down: the docked height grows by
// 60 and stays after the frame lays out again and after a save and load.
TEST_F(DialogBarOnFrame, ADockedEdgeKeepsItsSizeThroughLayoutAndTheSavedLayout)
{
    HWND hChild = HostEdit();
    ASSERT_FALSE(pBar->IsFloating());
    const CRect rcStart = WindowRect(pBar->GetSafeHwnd());
    const int cyClient = pBar->GetDockingClientSize().cy;
    const CPoint ptEdge(rcStart.CenterPoint().x, rcStart.bottom - 1);
    ASSERT_EQ(HTBOTTOM, (int)pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptEdge.x, ptEdge.y)));

    ASSERT_TRUE(Drag(ptEdge, ptEdge + CPoint(0, 60)));
    EXPECT_FALSE(pBar->IsFloating());
    EXPECT_EQ(cyClient + 60, pBar->GetDockingClientSize().cy);
    EXPECT_EQ(rcStart.Height() + 60, WindowRect(pBar->GetSafeHwnd()).Height());
    EXPECT_EQ(cyClient + 60, WindowRect(hChild).Height());
    m_frame->RecalcLayout();
    qmtest::PumpMessages();
    EXPECT_EQ(rcStart.Height() + 60, WindowRect(pBar->GetSafeHwnd()).Height()) << "kept by the next layout";

    pBars->SaveBarState("DialogBarEdge");
    Stop();
    Start();
    pBars->LoadBarState("DialogBarEdge", TRUE);
    m_frame->RecalcLayout();
    qmtest::PumpMessages();
    EXPECT_EQ(cyClient + 60, pBar->GetDockingClientSize().cy);
    EXPECT_EQ(rcStart.Height() + 60, WindowRect(pBar->GetSafeHwnd()).Height()) << "kept by the saved layout";
}

// Esc ends an edge drag where the bar is at that moment.
TEST_F(DialogBarOnFrame, EscapeEndsAnEdgeDragWhereTheBarIs)
{
    HostEdit();
    const CRect rcStart = WindowRect(pBar->GetSafeHwnd());
    const CPoint ptEdge(rcStart.CenterPoint().x, rcStart.bottom - 1);
    ASSERT_TRUE(Drag(ptEdge, ptEdge + CPoint(0, 40), true));
    EXPECT_EQ(rcStart.Height() + 40, WindowRect(pBar->GetSafeHwnd()).Height());
    EXPECT_EQ(nullptr, ::GetCapture());
}

// The caption strip is the bar's handle: a press on the caption that moves
// drags the docked bar out (it floats); a click still opens the caption's
// popup.
TEST_F(DialogBarOnFrame, TheCaptionDragsTheBarAndAClickOpensItsPopup)
{
    pBar->GetCaptionPopupBar()->GetControls()->Add(qxpControlButton, ID_TEST_OPEN);
    HostEdit();
    CQXPDialogBarCaption* pCaption =
        dynamic_cast<CQXPDialogBarCaption*>(pBar->GetControls()->FindControl(QXP_ID_DIALOGBAR_CAPTION));
    ASSERT_NE(nullptr, pCaption);
    ASSERT_TRUE(pCaption->HasPopup());
    CPoint ptCaption = pCaption->GetRect().CenterPoint();
    pBar->ClientToScreen(&ptCaption);
    EXPECT_EQ(1, pBar->HitTestBar(ptCaption));
    CRect rcBar = WindowRect(pBar->GetSafeHwnd());
    EXPECT_EQ(-2, pBar->HitTestBar(CPoint(rcBar.CenterPoint().x, rcBar.bottom - 2)));

    // A click: the popup opens, the bar stays docked.
    qmtest::ClickAt(ptCaption);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return pCaption->GetPopuped() != FALSE; }));
    EXPECT_FALSE(pBar->IsFloating());
    pBars->ClosePopups();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return !pCaption->GetPopuped(); }));

    // A drag into the frame, well below the top dock bar: the bar floats
    // there. (The press is away from the click, which it would otherwise
    // make a double click.)
    CRect rcFrame;
    m_frame->GetClientRect(&rcFrame);
    CPoint ptMiddle(rcFrame.CenterPoint().x, rcFrame.bottom - 40);
    m_frame->ClientToScreen(&ptMiddle);
    ASSERT_GT(ptMiddle.y, WindowRect(pBars->GetDockBar(qxpBarTop)->GetSafeHwnd()).bottom + 20);
    ASSERT_TRUE(Drag(CPoint(ptCaption.x - 30, ptCaption.y), ptMiddle));
    EXPECT_TRUE(pBar->IsFloating());
    EXPECT_FALSE(pCaption->GetPopuped()) << "a drag opens nothing";
    const CRect rcFloat = WindowRect(pBar->GetSafeHwnd());
    EXPECT_TRUE(rcFloat.PtInRect(ptMiddle)) << "the bar is where the pointer let go: " << rcFloat.left << ","
                                            << rcFloat.top << " - " << rcFloat.right << "," << rcFloat.bottom
                                            << " and " << ptMiddle.x << "," << ptMiddle.y;
}

// The caption's menu drops below the caption from its left edge wherever
// the bar docks (docked at a side it opened beside the caption, over the
// close button; at the top it hung from the caption's right end).
TEST_F(DialogBarOnFrame, TheCaptionMenuOpensBelowTheCaptionOnEverySide)
{
    pBar->GetCaptionPopupBar()->GetControls()->Add(qxpControlButton, ID_TEST_OPEN)->SetCaption("Open");
    HostEdit();
    for (int nPosition : {qxpBarTop, qxpBarLeft, qxpBarRight}) {
        SCOPED_TRACE(nPosition);
        ASSERT_TRUE(pBars->DockCommandBar(pBar, nPosition));
        m_frame->RecalcLayout();
        qmtest::PumpMessages();
        ASSERT_EQ(nPosition, pBar->GetPosition());
        CQXPDialogBarCaption* pCaption =
            dynamic_cast<CQXPDialogBarCaption*>(pBar->GetControls()->FindControl(QXP_ID_DIALOGBAR_CAPTION));
        ASSERT_NE(nullptr, pCaption);
        CRect rcCaption = pCaption->GetRect();
        pBar->ClientToScreen(&rcCaption);
        qmtest::ClickAt(CPoint(rcCaption.left + 10, rcCaption.CenterPoint().y));
        CWnd* pMenu = pBar->GetCaptionPopupBar();
        ASSERT_TRUE(qmtest::PumpUntil([&] { return ::IsWindowVisible(pMenu->GetSafeHwnd()) != FALSE; }));
        const CRect rcMenu = WindowRect(pMenu->GetSafeHwnd());
        EXPECT_LE(abs(rcMenu.left - rcCaption.left), 2) << "from the caption's left edge: menu " << rcMenu.left
                                                         << ", caption " << rcCaption.left << " - " << rcCaption.right;
        EXPECT_LE(abs(rcMenu.top - rcCaption.bottom), 2) << "just below the caption: menu top " << rcMenu.top
                                                          << ", caption " << rcCaption.top << " - " << rcCaption.bottom;
        pBars->ClosePopups();
        ASSERT_TRUE(qmtest::PumpUntil([&] { return !pCaption->GetPopuped(); }));
        qmtest::ParkPointer();
        qmtest::PumpMessages();
    }
}

// A paint manager that notes which gripper it draws for which bar.
class CGripRecordingTheme : public ToolkitPaintThemeA {
public:
    std::vector<std::string> grips;
    CSize DrawCommandBarGripper(CDC* pDC, CQXPBarView* pBar, BOOL bDraw) override
    {
        if (pDC && bDraw)
            grips.push_back("toolbar " + std::string(pBar->GetTitle()));
        return ToolkitPaintThemeA::DrawCommandBarGripper(pDC, pBar, bDraw);
    }
    CSize DrawDialogBarGripper(CDC* pDC, CQXPBarView* pBar, BOOL bDraw) override
    {
        if (pDC && bDraw)
            grips.push_back("dialog bar " + std::string(pBar->GetTitle()));
        return ToolkitPaintThemeA::DrawDialogBarGripper(pDC, pBar, bDraw);
    }
};

// The paint manager chooses the grip by the bar's class: the dialog bar's
// gripper for the dialog bar (and no toolbar gripper under its caption),
// the toolbar's for a toolbar.
TEST_F(DialogBarOnFrame, TheDialogBarTakesTheDialogBarGripperOnly)
{
    // A bar takes the reference it is given: the first for the dialog bar,
    // a second for the toolbar; the bars free the theme when they go.
    auto* pTheme = new CGripRecordingTheme;
    pTheme->RefreshMetrics();
    pTheme->InternalAddRef();
    pBar->SetPaintManager(pTheme);
    CQXPToolBar* pTools = pBars->Add("Tools", qxpBarTop);
    ASSERT_NE(nullptr, pTools);
    pTools->SetButtons(std::vector<UINT>{ID_TEST_OPEN}.data(), 1);
    pTools->SetPaintManager(pTheme);
    HostEdit();
    ASSERT_TRUE(pBar->HasGripper());
    pTheme->grips.clear();
    for (CQXPToolBar* p : {(CQXPToolBar*)pBar, pTools})
        p->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    qmtest::PumpMessages();
    EXPECT_EQ((std::vector<std::string>{"dialog bar Find", "toolbar Tools"}), pTheme->grips);
    // The caption begins after the grip.
    CQXPControl* pCaption = pBar->GetControls()->FindControl(QXP_ID_DIALOGBAR_CAPTION);
    ASSERT_NE(nullptr, pCaption);
    EXPECT_EQ(3 + pTheme->DrawDialogBarGripper(NULL, pBar, FALSE).cx, pCaption->GetRect().left);
    qmtest::SaveWindowShot(pBar->GetSafeHwnd(), QM_BIN_DIR, "dialogbar-officexp.png");
}

// Office 2003: the grip is hot while the focus is in the bar (its hosted
// window), cold again once it leaves.
TEST_F(DialogBarOnFrame, TheOffice2003GripIsHotWhileTheFocusIsInside)
{
    CQXPThemePainter* pTheme = CreateThemePainter(qxpThemeOffice2003);
    pTheme->RefreshMetrics();
    pBar->SetPaintManager(pTheme);
    HWND hChild = HostEdit();
    ASSERT_TRUE(pBar->HasGripper());
    // A pixel of the grip strip between its dots and the caption.
    const CPoint ptGrip(3 + 6, 4);
    CQXPControl* pCaption = pBar->GetControls()->FindControl(QXP_ID_DIALOGBAR_CAPTION);
    ASSERT_NE(nullptr, pCaption);
    ASSERT_LT(ptGrip.x, pCaption->GetRect().left);
    // The bar redraws itself when its state changes at idle time.
    auto probe = [&] {
        ::SendMessageA(pBar->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
        pBar->UpdateWindow();
        qmtest::PumpMessages();
        CPoint pt = ptGrip;
        pBar->ClientToScreen(&pt);
        HDC hdc = ::GetDC(NULL);
        COLORREF clr = ::GetPixel(hdc, pt.x, pt.y);
        ::ReleaseDC(NULL, hdc);
        return clr;
    };
    m_frame->SetFocus();
    qmtest::PumpMessages();
    const COLORREF clrCold = probe();
    EXPECT_FALSE(pBar->IsActive());
    qmtest::SaveWindowShot(pBar->GetSafeHwnd(), QM_BIN_DIR, "dialogbar-office2003-inactive.png");
    ::SetFocus(hChild);
    const COLORREF clrHot = probe();
    EXPECT_TRUE(pBar->IsActive());
    EXPECT_NE(clrCold, clrHot) << "the grip lights up";
    qmtest::SaveWindowShot(pBar->GetSafeHwnd(), QM_BIN_DIR, "dialogbar-office2003-active.png");
    m_frame->SetFocus();
    EXPECT_EQ(clrCold, probe()) << "and goes out again";
    EXPECT_FALSE(pBar->IsActive());
}

} // namespace

// A floating bar, widened, and a bar docked on the left come back after a
// save and load as they were: place, window size and hosted window size.
TEST_F(DialogBarOnFrame, AFloatingOrLeftDockedBarComesBackAsItWas)
{
    pBar->SetFloatingClientSize(CSize(260, 140));
    ASSERT_TRUE(pBar->SetFloating(CPoint(160, 170)));
    HWND hChild = HostEdit();
    qmtest::PumpMessages();
    const CRect rcFloating = WindowRect(pBar->GetSafeHwnd());
    const CSize szChild = WindowRect(hChild).Size();
    ASSERT_EQ(CSize(260, 140), szChild);
    pBars->SaveBarState("DialogBarFloat");
    Stop();
    Start();
    hChild = HostEdit();
    pBars->LoadBarState("DialogBarFloat", TRUE);
    qmtest::PumpMessages();
    ASSERT_TRUE(pBar->IsFloating());
    EXPECT_EQ(rcFloating, WindowRect(pBar->GetSafeHwnd()));
    EXPECT_EQ(szChild, WindowRect(hChild).Size());

    pBar->SetDockingClientSize(CSize(150, 220));
    pBar->DockTo(qxpBarLeft, NULL);
    m_frame->RecalcLayout();
    qmtest::PumpMessages();
    ASSERT_EQ(qxpBarLeft, pBar->GetPosition());
    const CRect rcDocked = WindowRect(pBar->GetSafeHwnd());
    pBars->SaveBarState("DialogBarLeft");
    Stop();
    Start();
    hChild = HostEdit();
    pBars->LoadBarState("DialogBarLeft", TRUE);
    m_frame->RecalcLayout();
    qmtest::PumpMessages();
    EXPECT_EQ(qxpBarLeft, pBar->GetPosition());
    EXPECT_EQ(rcDocked, WindowRect(pBar->GetSafeHwnd()));
    EXPECT_EQ(150, WindowRect(hChild).Width());
}

// Stored client sizes no screen can show (a damaged value) are not taken:
// docked on top, a bar 30000 pixels high took the frame's whole height with
// its lower edge, the one that sizes it, out of reach.
TEST_F(DialogBarOnFrame, StoredSizesNoScreenCanShowLeaveTheBarItsOwn)
{
    HostEdit();
    const CSize szDocked = pBar->GetDockingClientSize();
    const CSize szFloating = pBar->GetFloatingClientSize();
    pBars->SaveBarState("DialogBarHuge");
    std::string section = "DialogBarHuge-Bar" + std::to_string(pBars->IndexOf(pBar));
    struct Damage {
        const char* pszEntry;
        int nValue;
    };
    const int cxScreen = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), cyScreen = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const Damage damages[] = {{"DialogBarDockingClientCy", 30000}, {"DialogBarDockingClientCx", cxScreen + 1},
                              {"DialogBarFloatingClientCx", 40000}, {"DialogBarFloatingClientCy", cyScreen + 1}};
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.pszEntry);
        pBars->SaveBarState("DialogBarHuge");
        ASSERT_TRUE(m_app->WriteProfileInt(section.c_str(), d.pszEntry, d.nValue));
        Stop();
        Start();
        HWND hChild = HostEdit();
        pBars->LoadBarState("DialogBarHuge", TRUE);
        m_frame->RecalcLayout();
        qmtest::PumpMessages();
        EXPECT_EQ(szDocked, pBar->GetDockingClientSize());
        EXPECT_EQ(szFloating, pBar->GetFloatingClientSize());
        EXPECT_EQ(szDocked.cy, WindowRect(hChild).Height());
        CRect rcFrame;
        m_frame->GetClientRect(&rcFrame);
        m_frame->ClientToScreen(&rcFrame);
        EXPECT_LT(WindowRect(pBar->GetSafeHwnd()).bottom, rcFrame.bottom) << "the lower edge within reach";
    }
}

namespace {

// A child dialog for a dialog bar to host, from a template in memory: two
// labelled edits, "&Edit:" (id 101; the frame's menu bar has an "&Edit"
// menu too) and "&Path:" (id 102), in tab order.
std::vector<WORD> HostedDialogTemplate()
{
    std::vector<WORD> t;
    auto dword = [&](DWORD d) {
        t.push_back(LOWORD(d));
        t.push_back(HIWORD(d));
    };
    auto str = [&](const wchar_t* s) {
        for (; *s; ++s)
            t.push_back((WORD)*s);
        t.push_back(0);
    };
    auto align = [&] {
        if (t.size() % 2)
            t.push_back(0);
    };
    auto item = [&](DWORD dwStyle, short x, short y, short cx, WORD wId, WORD wClass, const wchar_t* pszText) {
        align();
        dword(WS_CHILD | WS_VISIBLE | dwStyle);
        dword(0);
        for (short n : {x, y, cx, (short)12})
            t.push_back((WORD)n);
        t.push_back(wId);
        t.push_back(0xFFFF);
        t.push_back(wClass);
        str(pszText);
        t.push_back(0);
    };
    dword(WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT);
    dword(0);
    t.push_back(4);
    for (short n : {0, 0, 150, 60})
        t.push_back((WORD)n);
    t.push_back(0); // no menu
    t.push_back(0); // default class
    str(L"");
    t.push_back(8);
    str(L"MS Shell Dlg");
    item(SS_LEFT, 4, 4, 30, 0xFFFF, 0x0082, L"&Edit:");
    item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 4, 100, 101, 0x0081, L"");
    item(SS_LEFT, 4, 24, 30, 0xFFFF, 0x0082, L"&Path:");
    item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 24, 100, 102, 0x0081, L"");
    return t;
}

} // namespace

// The hosted dialog's controls take the keyboard as in any dialog: Tab and
// Shift+Tab go from field to field and Alt with a label's letter goes to
// the field after the label (before a menu of the frame with that letter),
// whether the program hosts a dialog object of its own or a dialog window
// it made with the system's functions. A letter no label has still opens
// the frame's menu. The keys go through the program's own message loop.
TEST_F(DialogBarOnFrame, TheHostedDialogTakesTabAndItsMnemonics)
{
    const std::vector<WORD> tmpl = HostedDialogTemplate();
    for (int nCase = 0; nCase < 2; ++nCase) {
        SCOPED_TRACE(nCase == 0 ? "a dialog object" : "a dialog window");
        CDialog dlg;
        HWND hDlg = NULL;
        if (nCase == 0) {
            ASSERT_TRUE(dlg.CreateIndirect((LPCDLGTEMPLATEA)tmpl.data(), pBar));
            hDlg = dlg.GetSafeHwnd();
        } else {
            hDlg = ::CreateDialogIndirectParamA(AfxGetInstanceHandle(), (LPCDLGTEMPLATEA)tmpl.data(),
                                                pBar->GetSafeHwnd(), NULL, 0);
        }
        ASSERT_NE(hDlg, nullptr);
        pBar->SetHostedWindow(hDlg);
        m_frame->RecalcLayout();
        qmtest::PumpMessages();
        const HWND hName = ::GetDlgItem(hDlg, 101), hPath = ::GetDlgItem(hDlg, 102);
        ASSERT_TRUE(hName && hPath);
        ::SetFocus(hName);
        ASSERT_EQ(hName, ::GetFocus());

        const struct {
            WORD wModifier;
            WORD vk;
            HWND hExpected;
            const char* pszWhat;
        } steps[] = {
            {0, VK_TAB, hPath, "Tab"},
            {VK_SHIFT, VK_TAB, hName, "Shift+Tab"},
            {VK_MENU, 'P', hPath, "Alt+P"},
            {VK_MENU, 'E', hName, "Alt+E"},
        };
        for (const auto& s : steps) {
            if (s.wModifier)
                qmtest::KeyStrokeWith(s.wModifier, s.vk);
            else
                qmtest::KeyStroke(s.vk);
            qmtest::PumpLikeTheProgramUntil([&] { return ::GetFocus() == s.hExpected; }, 3000);
            qmtest::PumpLikeTheProgramUntil([] { return HIWORD(::GetQueueStatus(QS_INPUT)) == 0; });
            EXPECT_EQ(s.hExpected, ::GetFocus()) << s.pszWhat;
            EXPECT_EQ(0, pBars->GetMouseManager()->GetTrackedCount()) << s.pszWhat << " opened no menu";
        }
        // Typed keys reach the field once each.
        qmtest::KeyStroke('Z');
        qmtest::KeyStroke('X');
        qmtest::PumpLikeTheProgramUntil([&] { return ::GetWindowTextLengthA(hName) >= 2; }, 3000);
        qmtest::PumpLikeTheProgramUntil([] { return HIWORD(::GetQueueStatus(QS_INPUT)) == 0; });
        char szTyped[16] = "";
        ::GetWindowTextA(hName, szTyped, sizeof(szTyped));
        EXPECT_STREQ("zx", szTyped);
        if (nCase == 1) {
            qmtest::KeyStrokeWith(VK_MENU, 'F');
            EXPECT_TRUE(qmtest::PumpLikeTheProgramUntil(
                [&] { return pBars->GetMouseManager()->GetTrackedCount() > 0; }, 3000))
                << "Alt+F opens the frame's File menu";
            qmtest::KeyStroke(VK_ESCAPE);
            qmtest::KeyStroke(VK_ESCAPE);
            qmtest::PumpLikeTheProgramUntil([&] { return pBars->GetMouseManager()->GetTrackedCount() == 0; }, 3000);
            qmtest::PumpLikeTheProgramUntil([] { return HIWORD(::GetQueueStatus(QS_INPUT)) == 0; });
        }
        pBar->SetHostedWindow(NULL);
        if (nCase == 0)
            dlg.DestroyWindow();
        else
            ::DestroyWindow(hDlg);
        qmtest::PumpMessages();
    }
}

// A click on the close button hides the bar, docked or floating, and the
// saved layout brings it back hidden.
TEST_F(DialogBarOnFrame, TheCloseButtonHidesTheBar)
{
    for (BOOL bFloating : {FALSE, TRUE}) {
        SCOPED_TRACE(bFloating ? "floating" : "docked");
        HostEdit();
        if (bFloating)
            ASSERT_TRUE(pBar->SetFloating(CPoint(200, 200)));
        m_frame->RecalcLayout();
        qmtest::PumpMessages();
        CQXPControl* pClose = pBar->GetControls()->FindControl(QXP_ID_DIALOGBAR_CLOSE);
        ASSERT_NE(pClose, nullptr);
        ASSERT_TRUE(pClose->IsVisible());
        CRect rcClose = pClose->GetRect();
        pBar->ClientToScreen(&rcClose);
        qmtest::ClickAt(rcClose.CenterPoint());
        qmtest::PumpUntil([&] { return !pBar->IsVisible(); }, 3000);
        qmtest::ParkPointer();
        EXPECT_FALSE(pBar->IsVisible());
        EXPECT_FALSE(::IsWindowVisible(pBar->GetSafeHwnd()));

        pBars->SaveBarState("DialogBarClosed");
        Stop();
        Start();
        HostEdit();
        pBars->LoadBarState("DialogBarClosed", TRUE);
        m_frame->RecalcLayout();
        qmtest::PumpMessages();
        EXPECT_FALSE(pBar->IsVisible()) << "hidden after a restart";
        Stop();
        Start();
    }
}

// The hosted window takes the keyboard where the user clicks into it, docked
// or floating (the floating bar becomes the active window, the frame keeps
// its active look), and typing goes into it; when the bar is closed with
// the keyboard inside, the keyboard goes back to the frame.
TEST_F(DialogBarOnFrame, AClickIntoTheHostedWindowGivesItTheKeyboard)
{
    for (BOOL bFloating : {FALSE, TRUE}) {
        SCOPED_TRACE(bFloating ? "floating" : "docked");
        HWND hEdit = HostEdit();
        ::SetWindowTextA(hEdit, "");
        if (bFloating)
            ASSERT_TRUE(pBar->SetFloating(CPoint(200, 200)));
        m_frame->RecalcLayout();
        qmtest::PumpMessages();
        qmtest::ClickAt(WindowRect(hEdit).CenterPoint());
        qmtest::PumpUntil([&] { return ::GetFocus() == hEdit; }, 3000);
        qmtest::ParkPointer();
        EXPECT_EQ(hEdit, ::GetFocus());
        EXPECT_TRUE(::IsWindowVisible(pBar->GetSafeHwnd())) << "the floating bar stays shown";
        qmtest::KeyStroke('Q');
        qmtest::PumpUntil([&] { return ::GetWindowTextLengthA(hEdit) > 0; }, 3000);
        char szText[16] = "";
        ::GetWindowTextA(hEdit, szText, sizeof(szText));
        EXPECT_STREQ("q", szText);
        if (bFloating) {
            CRect rcShot = WindowRect(m_frame->GetSafeHwnd());
            rcShot.UnionRect(rcShot, WindowRect(pBar->GetSafeHwnd()));
            qmtest::SaveScreenPng(rcShot, qmtest::ScreenshotDir(QM_BIN_DIR) + "/dialogbar_floating_typing.png");
        }

        CQXPControl* pClose = pBar->GetControls()->FindControl(QXP_ID_DIALOGBAR_CLOSE);
        ASSERT_NE(pClose, nullptr);
        CRect rcClose = pClose->GetRect();
        pBar->ClientToScreen(&rcClose);
        qmtest::ClickAt(rcClose.CenterPoint());
        qmtest::PumpUntil([&] { return !pBar->IsVisible(); }, 3000);
        qmtest::ParkPointer();
        ASSERT_FALSE(pBar->IsVisible());
        const HWND hFocus = ::GetFocus();
        EXPECT_TRUE(hFocus != NULL && ::IsWindowVisible(hFocus) &&
                    ::GetAncestor(hFocus, GA_ROOT) == m_frame->GetSafeHwnd())
            << "the keyboard is in the frame, not in the hidden bar: " << hFocus;
        Stop();
        Start();
    }
}

// A new caption text, or a new title while the bar has no text of its own,
// shows at once: the caption strip is drawn again with it.
TEST_F(DialogBarOnFrame, ANewCaptionOrTitleShowsAtOnce)
{
    HostEdit();
    CQXPControl* pCaption = pBar->GetControls()->FindControl(QXP_ID_DIALOGBAR_CAPTION);
    ASSERT_NE(pCaption, nullptr);
    ASSERT_STREQ("Find", pCaption->GetCaption());
    auto Strip = [&] {
        pBar->UpdateWindow();
        qmtest::PumpMessages();
        CRect rc = pCaption->GetRect();
        pBar->ClientToScreen(&rc);
        return qmtest::CaptureScreenRect(rc).rgb;
    };
    const auto before = Strip();
    pBar->SetCaption("Results of the search");
    EXPECT_STREQ("Results of the search", pCaption->GetCaption());
    const auto withText = Strip();
    EXPECT_TRUE(before != withText) << "the strip shows the new text";

    pBar->SetCaption("");
    pBar->SetTitle("Replace");
    EXPECT_STREQ("Replace", pBar->GetCaptionText());
    EXPECT_STREQ("Replace", pCaption->GetCaption());
    const auto withTitle = Strip();
    EXPECT_TRUE(before != withTitle) << "the strip shows the new title";
    EXPECT_TRUE(withText != withTitle);
}

// A docked bar made wide (or tall) in a large frame keeps its sizing edge
// within the frame when the frame is made smaller, so it can be made
// smaller in turn; its own size comes back when the frame grows again.
TEST_F(DialogBarOnFrame, ADockedBarKeepsItsEdgeWithinAFrameMadeSmaller)
{
    const struct {
        const char* name;
        int nPosition;
        CSize szClient;
        CSize szFrameSmall;
    } cases[] = {
        {"docked left", qxpBarLeft, CSize(600, 200), CSize(400, 500)},
        {"docked top", qxpBarTop, CSize(200, 380), CSize(700, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hChild = HostEdit();
        pBar->DockTo(c.nPosition, NULL);
        pBar->SetDockingClientSize(c.szClient);
        m_frame->RecalcLayout();
        qmtest::PumpMessages();
        const CRect rcLarge = WindowRect(pBar->GetSafeHwnd());
        const BOOL bLeft = c.nPosition == qxpBarLeft;
        ASSERT_EQ(bLeft ? c.szClient.cx : c.szClient.cy,
                  bLeft ? WindowRect(hChild).Width() : WindowRect(hChild).Height());

        m_frame->SetWindowPos(NULL, 0, 0, c.szFrameSmall.cx, c.szFrameSmall.cy, SWP_NOMOVE | SWP_NOZORDER);
        m_frame->RecalcLayout();
        qmtest::PumpMessages();
        CRect rcFrame;
        m_frame->GetClientRect(&rcFrame);
        m_frame->ClientToScreen(&rcFrame);
        const CRect rcBar = WindowRect(pBar->GetSafeHwnd());
        if (bLeft)
            EXPECT_LE(rcBar.right, rcFrame.right) << "the right edge, the one that sizes it, within reach";
        else
            EXPECT_LE(rcBar.bottom, rcFrame.bottom) << "the lower edge, the one that sizes it, within reach";
        // The edge under the pointer sizes the bar.
        CPoint ptEdge = bLeft ? CPoint(rcBar.right - 1, rcBar.CenterPoint().y)
                              : CPoint(rcBar.CenterPoint().x, rcBar.bottom - 1);
        EXPECT_EQ(bLeft ? HTRIGHT : HTBOTTOM,
                  (int)pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptEdge.x, ptEdge.y)));
        EXPECT_EQ(c.szClient, pBar->GetDockingClientSize()) << "its own size is kept";

        m_frame->SetWindowPos(NULL, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
        m_frame->RecalcLayout();
        qmtest::PumpMessages();
        EXPECT_EQ(rcLarge.Size(), WindowRect(pBar->GetSafeHwnd()).Size()) << "back in the large frame";
        Stop();
        Start();
    }
}
