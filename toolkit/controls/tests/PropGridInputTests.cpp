// The property grid's input on the test page: verbs by mouse and keys, the
// Tab ring both ways, the sort toolbar's commands, a grid attached to a
// window of the page, the owner-drawn rows and the click codes, check-box
// rows, and the modal loops (splitter, in-place button) and the divider drag
// when the capture goes or WM_QUIT comes; a paste with nothing to paste.
#include "PropGridTestSupport.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace gridtest;

namespace {

// ---------------------------------------------------------------------------
// Verbs

struct GridVerbTest : GridPageTest {
    CQXPPropertyGridVerb* pReset = nullptr;
    CQXPPropertyGridVerb* pApply = nullptr;

    void SetUp() override
    {
        GridPageTest::SetUp();
        pReset = grid.GetVerbs()->Add("Reset", 1);
        pApply = grid.GetVerbs()->Add("Apply", 2);
        grid.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        page.Clear();
    }
    // The first piece of a verb, in the grid's client coordinates.
    CRect VerbRect(int nVerb)
    {
        for (const VerbPiece& piece : grid.GetPaintManager()->m_arrVerbPieces)
            if (piece.nVerb == nVerb)
                return CRect(piece.rc);
        return CRect(0, 0, 0, 0);
    }
    POINT ScreenOfVerb(int nVerb)
    {
        POINT pt = VerbRect(nVerb).CenterPoint();
        ::ClientToScreen(grid.m_hWnd, &pt);
        return pt;
    }
};

TEST_F(GridVerbTest, AClickOnOneVerbSendsItWithItsPointAPressMovedToAnotherNothing)
{
    ASSERT_EQ(qxpGridHitVerb + 0, grid.HitTest(VerbRect(0).CenterPoint()));
    ASSERT_EQ(qxpGridHitVerb + 1, grid.HitTest(VerbRect(1).CenterPoint()));
    const POINT pt = ScreenOfVerb(0);
    Click(pt);
    ASSERT_EQ(std::vector<int>({GRIDN_VERB_CLICK}), page.codes);
    EXPECT_EQ((LPARAM)pReset, page.LastArg(GRIDN_VERB_CLICK));
    EXPECT_EQ(CPoint(pt), pReset->GetClickPoint());
    EXPECT_EQ(0, grid.GetFocusedVerb());
    EXPECT_EQ(grid.m_hWnd, ::GetFocus());
    // Down on one verb, up on the other.
    page.Clear();
    qmtest::MouseEventAt(ScreenOfVerb(0), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the press was handled";
    qmtest::MouseEventAt(ScreenOfVerb(1), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the release was handled";
    EXPECT_TRUE(page.codes.empty());
}

// A verb in any script stands in a piece as wide as its text in the link
// font (the program's text is UTF-8): a click on its middle hits it and the
// next verb follows right after it.
TEST_F(GridVerbTest, AVerbInEveryScriptIsLaidOutAsWideAsItsText)
{
    const char* captions[] = {
        "\xD0\xA1\xD0\xB1\xD1\x80\xD0\xBE\xD1\x81",                                 // Cyrillic
        "\xCE\x95\xCF\x80\xCE\xB1\xCE\xBD\xCE\xB1\xCF\x86\xCE\xBF\xCF\x81\xCE\xAC", // Greek
    };
    for (const char* caption : captions) {
        SCOPED_TRACE(caption);
        pReset->m_strCaption = caption;
        grid.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        CClientDC dc(&grid);
        CFont* pOld = dc.SelectObject(&grid.GetPaintManager()->m_fntLink);
        CStringW wide = fx::ToWide(caption);
        SIZE sz = {0, 0};
        ::GetTextExtentPoint32W(dc.GetSafeHdc(), wide.GetString(), wide.GetLength(), &sz);
        dc.SelectObject(pOld);
        EXPECT_EQ(sz.cx, VerbRect(0).Width());
    }
}

TEST_F(GridVerbTest, KeysStepWrapClickAndLeaveAtTheEnds)
{
    Click(ScreenOfVerb(0));
    ASSERT_EQ(0, grid.GetFocusedVerb());
    page.Clear();
    struct Step {
        std::initializer_list<WORD> keys;
        int verb;
    } steps[] = {{{VK_RIGHT}, 1}, {{VK_RIGHT}, 0}, {{VK_LEFT}, 1}, {{VK_UP}, 0}, {{VK_DOWN}, 1}, {{VK_SHIFT, VK_TAB}, 0}, {{VK_TAB}, 1}};
    for (const Step& st : steps) {
        Press(st.keys);
        EXPECT_EQ(st.verb, grid.GetFocusedVerb());
    }
    EXPECT_TRUE(page.codes.empty());
    // Enter clicks the focused verb at the bottom-left corner of its text.
    Press({VK_RETURN});
    ASSERT_EQ(std::vector<int>({GRIDN_VERB_CLICK}), page.codes);
    EXPECT_EQ((LPARAM)pApply, page.LastArg(GRIDN_VERB_CLICK));
    CPoint ptCorner(VerbRect(1).left, VerbRect(1).bottom);
    grid.ClientToScreen(&ptCorner);
    EXPECT_EQ(ptCorner, pApply->GetClickPoint());
    // Tab on the last verb: the next control of the page.
    Press({VK_TAB});
    EXPECT_EQ(page.GetDlgItem(kNext)->m_hWnd, ::GetFocus());
    EXPECT_EQ(-1, grid.GetFocusedVerb());
    // Shift+Tab on the first verb: back into the grid (the view).
    qmtest::PumpFor(::GetDoubleClickTime()); // this press is no double click with the first
    Click(ScreenOfVerb(0));
    Press({VK_SHIFT, VK_TAB});
    EXPECT_EQ(View().m_hWnd, ::GetFocus());
    EXPECT_EQ(-1, grid.GetFocusedVerb());
}

// ---------------------------------------------------------------------------
// The Tab ring

// With the page's dialog manager: Shift+Tab from the next control enters
// the ring from its end and walks back through the buttons, the edit and
// the view to the control before the grid; Tab walks it forward again.
TEST_F(GridPageTest, ShiftTabWalksBackThroughButtonsEditAndView)
{
    pText->SetFlags(ItemHasEdit | ItemHasExpandButton | ItemHasComboButton);
    pText->GetConstraints()->AddConstraint("alpha");
    CQXPPropertyGridButtons* pButtons = pText->GetInplaceButtons();
    ASSERT_EQ(2, pButtons->GetCount());
    FocusRow(pText);
    HWND hNext = page.GetDlgItem(kNext)->m_hWnd, hBack = page.GetDlgItem(kBack)->m_hWnd;
    ::SetFocus(hNext);
    const HWND hView = View().m_hWnd;
    struct Step {
        const char* name;
        HWND hFocus;
        CQXPPropertyGridButton* pButton;
    } back[] = {
        {"last button", hView, pButtons->GetAt(1)},
        {"first button", hView, pButtons->GetAt(0)},
        {"edit", EditHwnd(), NULL},
        {"view", hView, NULL},
        {"the control before the grid", hBack, NULL},
    };
    for (const Step& st : back) {
        SCOPED_TRACE(st.name);
        qmtest::SendChord({VK_SHIFT, VK_TAB});
        EXPECT_TRUE(PumpAsDialogUntil([&] { return ::GetFocus() == st.hFocus && View().GetFocusedButton() == st.pButton; }))
            << "focus " << ::GetFocus() << ", button " << View().GetFocusedButton();
    }
    // Forward from the view: edit, both buttons, the next control.
    FocusRow(pText);
    Step forward[] = {
        {"edit", EditHwnd(), NULL},
        {"first button", hView, pButtons->GetAt(0)},
        {"last button", hView, pButtons->GetAt(1)},
        {"next control", hNext, NULL},
    };
    for (const Step& st : forward) {
        SCOPED_TRACE(st.name);
        qmtest::SendChord({VK_TAB});
        EXPECT_TRUE(PumpAsDialogUntil([&] { return ::GetFocus() == st.hFocus && View().GetFocusedButton() == st.pButton; }));
    }
}

// The edit was put away when the focus left (Enter): Shift+Tab from the next
// control brings it back with its text selected.
TEST_F(GridPageTest, ShiftTabIntoTheGridFindsTheEditPutAway)
{
    ClickValue(pNumber);
    ASSERT_EQ(EditHwnd(), ::GetFocus());
    Press({VK_RETURN});
    ASSERT_FALSE(::IsWindowVisible(EditHwnd()));
    ::SetFocus(page.GetDlgItem(kNext)->m_hWnd);
    qmtest::SendChord({VK_SHIFT, VK_TAB});
    ASSERT_TRUE(PumpAsDialogUntil([&] { return ::GetFocus() == EditHwnd(); }));
    EXPECT_EQ(pNumber, grid.GetInplaceEdit().GetItem());
    int nStart = 0, nEnd = 0;
    grid.GetInplaceEdit().GetSel(nStart, nEnd);
    EXPECT_EQ(0, nStart);
    EXPECT_EQ(1, nEnd);
}

// ---------------------------------------------------------------------------
// The sort toolbar

TEST_F(GridPageTest, TheSortToolbarsCommandsSortCheckAndTellTheirTips)
{
    grid.ShowToolBar(TRUE);
    CToolBarCtrl& bar = grid.GetToolBar();
    ASSERT_TRUE(bar.m_hWnd && bar.IsWindowVisible());
    CRect rcView;
    View().GetWindowRect(&rcView);
    grid.ScreenToClient(&rcView);
    EXPECT_EQ(QXP_GRID_TOOLBAR, rcView.top);
    auto buttonCentre = [&](int nID) {
        CRect rc;
        bar.SendMessage(TB_GETRECT, (WPARAM)nID, (LPARAM)&rc);
        POINT pt = rc.CenterPoint();
        bar.ClientToScreen(&pt);
        return pt;
    };
    auto checked = [&](int nID) { return (bar.GetState(nID) & TBSTATE_CHECKED) != 0; };
    EXPECT_TRUE(checked(QX_ID_GRID_CATEGORIZED));
    EXPECT_FALSE(checked(QX_ID_GRID_ALPHABETICAL));
    struct Step {
        int nID;
        PropertyGridSortOrder sort;
        const char* tip;
    } steps[] = {{QX_ID_GRID_ALPHABETICAL, qxpGridSortAlphabetical, "Alphabetical"},
                 {QX_ID_GRID_CATEGORIZED, qxpGridSortCategorized, "Categorized"}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.tip);
        page.Clear();
        ClickQueued(buttonCentre(st.nID));
        EXPECT_EQ(st.sort, View().GetPropertySort());
        EXPECT_EQ(1, page.Count(GRIDN_SORT_ORDER_CHANGED));
        EXPECT_EQ((LPARAM)kGrid, page.LastArg(GRIDN_SORT_ORDER_CHANGED));
        EXPECT_TRUE(checked(st.nID));
        EXPECT_FALSE(checked(st.nID == QX_ID_GRID_CATEGORIZED ? QX_ID_GRID_ALPHABETICAL : QX_ID_GRID_CATEGORIZED));
        // The pointer resting on the button: the system's tip with the
        // command's string.
        HWND hTips = (HWND)bar.SendMessage(TB_GETTOOLTIPS);
        ASSERT_TRUE(hTips);
        POINT pt = buttonCentre(st.nID);
        qmtest::MouseEventAt(POINT{pt.x + 1, pt.y}, 0);
        EXPECT_TRUE(qmtest::PumpUntil([&] { return ::IsWindowVisible(hTips) && TipText(hTips) == st.tip; }, 5000))
            << TipText(hTips);
        qmtest::ParkPointer();
        qmtest::PumpUntil([&] { return !::IsWindowVisible(hTips); }, 3000);
    }
}

// ---------------------------------------------------------------------------
// A grid attached to a window of the page

TEST_F(GridPageTest, AGridAttachedToAWindowOfThePageBuildsItsView)
{
    CQXPPropertyGrid attached; // registers the window class
    const UINT nID = 1310;
    HWND h = ::CreateWindowExA(0, "QXPPropertyGrid", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 220, 160,
                               page.m_hWnd, (HMENU)(UINT_PTR)nID, AfxGetInstanceHandle(), NULL);
    ASSERT_TRUE(h);
    ASSERT_TRUE(attached.SubclassDlgItem(nID, &page));
    CQXPPropertyGridView* pView = attached.GetView();
    ASSERT_TRUE(pView->m_hWnd);
    EXPECT_TRUE(::IsChild(h, pView->m_hWnd));
    EXPECT_EQ(0x111u, pView->GetStyle() & 0xFFF);
    CRect rcView;
    pView->GetWindowRect(&rcView);
    EXPECT_EQ(220, rcView.Width());
    EXPECT_EQ(160 - attached.GetHelpHeight() - QXP_GRID_SPLITTER, rcView.Height());
    CQXPPropertyGridItem* pCategory = pView->AddCategory("Attached");
    pCategory->AddChildItem(new CQXPPropertyGridItem("Key", "value"));
    pCategory->Expand();
    EXPECT_EQ(2, pView->GetCount());
    attached.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Owner-drawn rows, double and right clicks

TEST_F(GridPageTest, WithStyle0x10TheOwnerDrawsRowsItAnswersFor)
{
    const COLORREF kOwner = RGB(255, 0, 255);
    LRESULT nAnswer = 1;
    std::set<UINT> rows;
    page.answer = [&](WPARAM code, LPARAM lParam) -> LRESULT {
        if (code != GRIDN_DRAW_ITEM)
            return 0;
        const DRAWITEMSTRUCT* p = (const DRAWITEMSTRUCT*)lParam;
        rows.insert(p->itemID);
        if (nAnswer != 1)
            return 0;
        HBRUSH hbr = ::CreateSolidBrush(kOwner);
        ::FillRect(p->hDC, &p->rcItem, hbr);
        ::DeleteObject(hbr);
        return 1;
    };
    CRect rc = pText->GetItemRect();
    auto draw = [&] {
        std::unique_ptr<MemoryDC> mem(new MemoryDC(rc.Width(), rc.Height(), RGB(1, 2, 3)));
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = (UINT)pText->GetIndex();
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = View().m_hWnd;
        dis.hDC = mem->dc()->GetSafeHdc();
        dis.rcItem = CRect(0, 0, rc.Width(), rc.Height());
        dis.itemData = (ULONG_PTR)pText;
        View().DrawItem(&dis);
        return mem;
    };
    // Without the style the owner is not asked.
    auto painted = draw();
    EXPECT_EQ(0, page.Count(GRIDN_DRAW_ITEM));
    EXPECT_EQ(0, painted->Count(CRect(0, 0, rc.Width(), rc.Height()), kOwner));
    grid.ModifyStyle(0, QXP_GRID_OWNERDRAW_STYLE);
    auto owned = draw();
    EXPECT_EQ(1, page.Count(GRIDN_DRAW_ITEM));
    EXPECT_EQ(rc.Width() * rc.Height(), owned->Count(CRect(0, 0, rc.Width(), rc.Height()), kOwner));
    // An answer of 0: the painter draws after all.
    nAnswer = 0;
    auto fallback = draw();
    EXPECT_EQ(2, page.Count(GRIDN_DRAW_ITEM));
    EXPECT_EQ(CPoint(-1, -1), painted->FirstDifference(*fallback));
    // The real paint asks for every row.
    nAnswer = 1;
    rows.clear();
    View().RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ((size_t)Rows(), rows.size());
}

TEST_F(GridPageTest, DoubleAndRightClicksOnARowAreReportedWithItsItem)
{
    POINT pt = ScreenOf(pNumber->GetItemRect(), 40, 4);
    qmtest::DoubleClickAt(pt);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return page.Count(GRIDN_DOUBLE_CLICK) == 1; }));
    EXPECT_EQ((LPARAM)pNumber, page.LastArg(GRIDN_DOUBLE_CLICK));
    qmtest::PumpFor(::GetDoubleClickTime()); // the next press is no double click
    pt = ScreenOf(pText->GetItemRect(), 40, 4);
    qmtest::ClickAt(pt, true);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return page.Count(GRIDN_RIGHT_CLICK) == 1; }));
    EXPECT_EQ((LPARAM)pText, page.LastArg(GRIDN_RIGHT_CLICK));
    EXPECT_EQ(1, page.Count(GRIDN_DOUBLE_CLICK));
}

// ---------------------------------------------------------------------------
// Check-box rows

struct GridCheckBoxTest : GridPageTest {
    void SetUp() override
    {
        GridPageTest::SetUp();
        pBool->SetCheckBoxStyle(TRUE);
        page.Clear();
    }
    // The x of the box's left edge in the row: one pixel left of where the
    // value text would start.
    int BoxLeft() { return View().GetDividerPos() + 3; }
    POINT ValuePoint(int dx)
    {
        CRect rc = pBool->GetItemRect();
        return ScreenOf(rc, BoxLeft() + dx, rc.Height() / 2);
    }
};

TEST_F(GridCheckBoxTest, TheBoxIs13PixelsSquareAtTheLeftOfTheValueAndShowsTheState)
{
    EXPECT_EQ(0u, pBool->GetFlags()) << "no edit over the box, no drop-down";
    const CRect rc = pBool->GetItemRect();
    const int cy = rc.Height(), yCentre = (cy - 1) / 2, x0 = BoxLeft();
    MemoryDC checked(rc.Width(), cy);
    DrawRow(grid, pBool, checked.dc()->GetSafeHdc(), 0);
    const COLORREF back = checked.Pixel(x0 + 40, yCentre);
    EXPECT_NE(back, checked.Pixel(x0, yCentre)) << "left edge";
    EXPECT_NE(back, checked.Pixel(x0 + 6, yCentre - 6)) << "top edge";
    EXPECT_EQ(back, checked.Pixel(x0 - 1, yCentre));
    EXPECT_EQ(back, checked.Pixel(x0 + 6, yCentre - 7));
    EXPECT_EQ(back, checked.Pixel(x0 + 14, yCentre));
    EXPECT_EQ(back, checked.Pixel(x0 + 6, yCentre + 7));
    pBool->SetBool(FALSE);
    MemoryDC unchecked(rc.Width(), cy);
    DrawRow(grid, pBool, unchecked.dc()->GetSafeHdc(), 0);
    // The tick: pixels inside the box other than its fill.
    const CRect rcInside(x0 + 3, yCentre - 3, x0 + 10, yCentre + 4);
    const COLORREF fill = unchecked.Pixel(x0 + 6, yCentre);
    const int nInside = rcInside.Width() * rcInside.Height();
    EXPECT_EQ(nInside, unchecked.Count(rcInside, fill));
    EXPECT_LT(checked.Count(rcInside, fill), nInside - 4);
    // No value text in the box's place, selected or not.
    pBool->Select();
    EXPECT_FALSE(::IsWindowVisible(EditHwnd()));
}

TEST_F(GridCheckBoxTest, SpaceADoubleClickAndAClickOnTheBoxToggleUnlessReadOnly)
{
    for (BOOL bReadOnly : {FALSE, TRUE}) {
        SCOPED_TRACE(bReadOnly ? "read-only" : "editable");
        pBool->SetReadOnly(bReadOnly);
        const BOOL bToggled = bReadOnly ? TRUE : FALSE;
        pBool->SetBool(TRUE);
        FocusRow(pBool);
        Press({VK_SPACE});
        EXPECT_EQ(bToggled, pBool->GetBool()) << "space";
        pBool->SetBool(TRUE);
        Click(ValuePoint(5));
        EXPECT_EQ(bToggled, pBool->GetBool()) << "a click on the box";
        qmtest::PumpFor(::GetDoubleClickTime()); // the next press is no double click
        pBool->SetBool(TRUE);
        Click(ValuePoint(30));
        EXPECT_TRUE(pBool->GetBool()) << "a click past the box";
        qmtest::PumpFor(::GetDoubleClickTime()); // the next press is no double click
        pBool->SetBool(TRUE);
        qmtest::DoubleClickAt(ValuePoint(40));
        ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the double click was handled";
        EXPECT_EQ(bToggled, pBool->GetBool()) << "a double click in the value";
        qmtest::PumpFor(::GetDoubleClickTime()); // the next case's press is no double click
    }
}

// ---------------------------------------------------------------------------
// Modal loops and the divider drag: capture loss, WM_QUIT

// Runs once from a timer of this thread (inside a modal loop).
void (*g_pfnOnTimer)() = nullptr;
bool g_bTimerRan = false;
void CALLBACK RunOnce(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(NULL, id);
    g_bTimerRan = true;
    if (g_pfnOnTimer)
        g_pfnOnTimer();
}

// Handles messages until WM_QUIT comes; its code, -1 when none came.
int PumpUntilQuit(DWORD dwTimeoutMs)
{
    DWORD dwStart = ::GetTickCount();
    while (::GetTickCount() - dwStart < dwTimeoutMs) {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return (int)msg.wParam;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
    return -1;
}

struct GridLoopTest : GridPageTest {
    POINT HelpSplitter()
    {
        CRect rc;
        grid.GetClientRect(&rc);
        POINT pt = {rc.Width() / 2, rc.bottom - grid.GetHelpHeight() - 2};
        EXPECT_EQ(qxpGridHitHelpSplitter, grid.HitTest(pt));
        grid.ClientToScreen(&pt);
        return pt;
    }
    CQXPPropertyGridButton* DotsButton()
    {
        pText->SetFlags(ItemHasEdit | ItemHasExpandButton);
        ClickCaption(pText);
        View().UpdateWindow();
        return pText->GetInplaceButtons()->Find(QXP_GRID_BUTTON_EXPAND);
    }
    POINT CentreOf(CQXPPropertyGridButton* p)
    {
        CRect rc = p->GetRect();
        return ScreenOf(rc, rc.Width() / 2, rc.Height() / 2);
    }
    // Presses the left button at a point and moves it by dy while a timer
    // of the loop's thread runs pfn; then lets the button go.
    int PressMoveAndRun(POINT pt, int dy, void (*pfn)(), bool bExpectQuit)
    {
        g_pfnOnTimer = pfn;
        g_bTimerRan = false;
        UINT_PTR idTimer = ::SetTimer(NULL, 0, 300, RunOnce);
        qmtest::MouseEventAt(pt, MOUSEEVENTF_LEFTDOWN);
        qmtest::MouseEventAt(POINT{pt.x, pt.y + dy}, MOUSEEVENTF_MOVE);
        int nQuit = bExpectQuit ? PumpUntilQuit(5000) : -1;
        if (!bExpectQuit) {
            EXPECT_TRUE(qmtest::PumpUntil([] { return g_bTimerRan; })) << "the timer ran";
            EXPECT_TRUE(qmtest::PumpUntilInputHandled());
        }
        ::KillTimer(NULL, idTimer);
        qmtest::MouseEventAt(POINT{pt.x, pt.y + dy}, MOUSEEVENTF_LEFTUP);
        EXPECT_TRUE(qmtest::PumpUntilInputHandled()) << "the release was handled";
        g_pfnOnTimer = nullptr;
        return nQuit;
    }
};

TEST_F(GridLoopTest, CaptureLossEndsTheSplitterDragWithoutAChange)
{
    const int nHelp = grid.GetHelpHeight();
    PressMoveAndRun(
        HelpSplitter(), -30, [] { ::ReleaseCapture(); }, false);
    EXPECT_EQ(nHelp, grid.GetHelpHeight());
    EXPECT_NE(grid.m_hWnd, ::GetCapture());
    EXPECT_TRUE(grid.GetStyle() & WS_CLIPCHILDREN) << "the clipping styles come back";
}

TEST_F(GridLoopTest, AQuitDuringTheSplitterDragLeavesItAndReachesTheCaller)
{
    const int nHelp = grid.GetHelpHeight();
    EXPECT_EQ(7, PressMoveAndRun(
                     HelpSplitter(), -30, [] { ::PostQuitMessage(7); }, true));
    EXPECT_EQ(nHelp, grid.GetHelpHeight());
}

TEST_F(GridLoopTest, CaptureLossEndsTheButtonLoopWithoutAClick)
{
    CQXPPropertyGridButton* pButton = DotsButton();
    ASSERT_NE(nullptr, pButton);
    page.Clear();
    PressMoveAndRun(
        CentreOf(pButton), 0, [] { ::ReleaseCapture(); }, false);
    EXPECT_EQ(0, page.Count(GRIDN_BUTTON_DOWN));
    EXPECT_FALSE(pButton->IsPressed());
}

TEST_F(GridLoopTest, AQuitDuringTheButtonLoopLeavesItAndReachesTheCaller)
{
    CQXPPropertyGridButton* pButton = DotsButton();
    ASSERT_NE(nullptr, pButton);
    page.Clear();
    EXPECT_EQ(9, PressMoveAndRun(
                     CentreOf(pButton), 0, [] { ::PostQuitMessage(9); }, true));
    EXPECT_EQ(0, page.Count(GRIDN_BUTTON_DOWN));
    EXPECT_FALSE(pButton->IsPressed());
}

TEST_F(GridLoopTest, TheDividerFollowsThePointerUntilTheCaptureGoes)
{
    const CRect rcRow = pText->GetItemRect();
    const int x0 = View().GetDividerPos();
    POINT pt = ScreenOf(rcRow, x0, 4);
    // A press and a release on the divider change nothing.
    Click(pt);
    EXPECT_EQ(x0, View().GetDividerPos());
    qmtest::PumpFor(::GetDoubleClickTime()); // the next press is no double click
    qmtest::MouseEventAt(pt, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the press was handled";
    qmtest::MouseEventAt(POINT{pt.x + 20, pt.y}, MOUSEEVENTF_MOVE);
    ASSERT_TRUE(qmtest::PumpUntil([&] { return View().GetDividerPos() == x0 + 20; }));
    ::ReleaseCapture();
    qmtest::PumpMessages();
    qmtest::MouseEventAt(POINT{pt.x + 40, pt.y}, MOUSEEVENTF_MOVE);
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the move was handled";
    EXPECT_EQ(x0 + 20, View().GetDividerPos()) << "the drag ended with the capture";
    qmtest::MouseEventAt(POINT{pt.x + 40, pt.y}, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(qmtest::PumpUntilInputHandled()) << "the release was handled";
}

// ---------------------------------------------------------------------------
// Paste with nothing to paste

TEST(MaskedEditWindow, APasteWithAnEmptyClipboardChangesNothing)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, 0, 0, 200, 60, NULL, NULL));
    CMaskedEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 190, 20), &parent, 1));
    ASSERT_TRUE(edit.SetEditMask("(000) 000", "(___) ___"));
    edit.SetSel(1, 1);
    edit.SendMessage(WM_CHAR, '4');
    edit.SendMessage(WM_CHAR, '2');
    ASSERT_TRUE(qmtest::EmptyTheClipboard());
    edit.SetSel(2, 4);
    for (UINT message : {(UINT)WM_PASTE, (UINT)WM_COMMAND}) {
        SCOPED_TRACE(message == WM_PASTE ? "WM_PASTE" : "Paste command");
        if (message == WM_PASTE)
            edit.SendMessage(WM_PASTE);
        else
            edit.SendMessage(WM_COMMAND, 0xE125 /* ID_EDIT_PASTE */);
        CString str;
        edit.GetWindowText(str);
        EXPECT_STREQ("(42_) ___", str);
        int nStart = 0, nEnd = 0;
        edit.GetSel(nStart, nEnd);
        EXPECT_EQ(2, nStart);
        EXPECT_EQ(4, nEnd);
    }
    parent.DestroyWindow();
}

} // namespace
