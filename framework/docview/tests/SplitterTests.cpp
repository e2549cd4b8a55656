// The dynamic splitter of a text frame: splitting with the API and with
// the mouse, joining, the shared scroll bars and pane activation.
#include "DocViewTestApp.h"

using namespace dvtest;

namespace {

// Each test gets a fresh document opened through a template whose frame is SplitFrame, so the
// document's one view sits as pane (0, 0) of the frame's m_wndSplitter; the fixture keeps the
// document, frame and splitter for the tests.
class SplitterTest : public DocViewTest {
protected:
    void SetUp() override
    {
        DocViewTest::SetUp();
        // The template is registered with the document manager so that New creates its document, a
        // SplitFrame and a TextView through it.
        m_pSplitTemplate = new CMultiDocTemplate(IDR_TEXTTYPE, RUNTIME_CLASS(TextDoc), RUNTIME_CLASS(SplitFrame),
                                                 RUNTIME_CLASS(TextView));
        m_pDocManager->AddDocTemplate(m_pSplitTemplate);
        m_pDoc = New(m_pSplitTemplate);
        ASSERT_TRUE(m_pDoc != NULL);
        m_pFrame = static_cast<SplitFrame*>(FrameOf(m_pDoc));
        m_pSplitter = &m_pFrame->m_wndSplitter;
        // Maximizing before RecalcLayout lays the pane out in the maximized client area, so the
        // pixel sizes measured by the tests do not depend on the frame's first size.
        m_pFrame->MDIMaximize();
        m_pSplitter->RecalcLayout();
    }
    int ViewCount()
    {
        int n = 0;
        // GetNextView advances pos and sets it to NULL after the last view, which ends the loop;
        // the count covers every view of the document, in any pane.
        for (POSITION pos = m_pDoc->GetFirstViewPosition(); pos != NULL; m_pDoc->GetNextView(pos))
            n++;
        return n;
    }
    // Converts a pane's screen rectangle into the splitter's client coordinates, the same
    // coordinates as split positions and mouse messages.
    CRect PaneRect(int row, int col)
    {
        CRect r;
        m_pSplitter->GetPane(row, col)->GetWindowRect(&r);
        m_pSplitter->ScreenToClient(&r);
        return r;
    }
    // Presses the left button at one point, moves, releases at another.
    void Drag(CPoint from, CPoint to)
    {
        // Messages are sent straight to the splitter, so no real mouse input is needed; the move
        // carries MK_LBUTTON while tracking, and the button-up ends the drag at the release point.
        m_pSplitter->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        m_pSplitter->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        m_pSplitter->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
    CRect Client()
    {
        CRect r;
        m_pSplitter->GetClientRect(&r);
        return r;
    }

    CMultiDocTemplate* m_pSplitTemplate = NULL;
    TextDoc* m_pDoc = NULL;
    SplitFrame* m_pFrame = NULL;
    CSplitterWnd* m_pSplitter = NULL;
};

} // namespace

TEST_F(SplitterTest, TheFrameStartsWithOnePaneOnTheDocument)
{
    EXPECT_EQ(1, m_pSplitter->GetRowCount());
    EXPECT_EQ(1, m_pSplitter->GetColumnCount());
    EXPECT_EQ(2, m_pSplitter->GetMaxRowCount());
    // The splitter takes the id the frame's single pane would have, and its own pane is the
    // document's view.
    EXPECT_EQ(AFX_IDW_PANE_FIRST, ::GetDlgCtrlID(m_pSplitter->m_hWnd));
    CWnd* pPane = m_pSplitter->GetPane(0, 0);
    ASSERT_TRUE(pPane != NULL);
    EXPECT_EQ(ViewOf(m_pDoc), pPane);
    EXPECT_EQ(pPane, m_pFrame->GetActiveView());
    EXPECT_EQ(1, ViewOf(m_pDoc)->m_nInitialUpdates);
    // The panes have no scroll bars of their own: the splitter's are shared.
    EXPECT_FALSE(pPane->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    // Pane ids step by 16 per row and by 1 per column from AFX_IDW_PANE_FIRST: row 1, column 0
    // gives AFX_IDW_PANE_FIRST + 16, and row 0, column 1 gives AFX_IDW_PANE_FIRST + 1.
    struct Case {
        int row, col, id;
    } cases[] = {{0, 0, AFX_IDW_PANE_FIRST}, {1, 0, AFX_IDW_PANE_FIRST + 16}, {0, 1, AFX_IDW_PANE_FIRST + 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.id, m_pSplitter->IdFromRowCol(c.row, c.col));
}

TEST_F(SplitterTest, SplittingARowMakesASecondViewOfTheSameDocument)
{
    EXPECT_FALSE(m_pSplitter->SplitRow(5)); // below the minimum pane size
    EXPECT_EQ(1, m_pSplitter->GetRowCount());

    ASSERT_TRUE(m_pSplitter->SplitRow(100));
    EXPECT_EQ(2, m_pSplitter->GetRowCount());
    TextView* pTop = static_cast<TextView*>(m_pSplitter->GetPane(0, 0));
    TextView* pBottom = static_cast<TextView*>(m_pSplitter->GetPane(1, 0));
    ASSERT_TRUE(pBottom != NULL);
    EXPECT_TRUE(pBottom->IsKindOf(RUNTIME_CLASS(TextView)));
    EXPECT_EQ(m_pDoc, pBottom->GetDocument());
    EXPECT_EQ(2, ViewCount());
    EXPECT_EQ(1, pBottom->m_nInitialUpdates);
    EXPECT_FALSE(m_pSplitter->SplitRow(50)); // at most two rows

    // Both panes show the document's changes; one frame, so no numbers.
    int nTopUpdates = pTop->m_nUpdates, nBottomUpdates = pBottom->m_nUpdates;
    m_pDoc->SetText("shared");
    EXPECT_EQ(nTopUpdates + 1, pTop->m_nUpdates);
    EXPECT_EQ(nBottomUpdates + 1, pBottom->m_nUpdates);
    EXPECT_EQ(0, m_pFrame->m_nWindow);

    // SplitRow(100) puts the top pane at 100 pixels high; the bottom pane starts one splitter gap
    // below it, and both share the single column's width.
    CRect top = PaneRect(0, 0), bottom = PaneRect(1, 0);
    EXPECT_EQ(100, top.Height());
    EXPECT_EQ(top.bottom + m_pSplitter->m_cySplitterGap, bottom.top);
    EXPECT_EQ(top.Width(), bottom.Width());
}

TEST_F(SplitterTest, DraggingTheSplitBoxSplitsWhereTheMouseIsReleased)
{
    CRect client = Client();
    int cxVScroll = GetSystemMetrics(SM_CXVSCROLL);
    // The split box sits above the vertical scroll bar.
    CPoint box(client.right - cxVScroll / 2, 2);
    // The box is pressed at y 2 and released at y 152; the expected top pane of 150 is the release
    // point less those 2 pixels.
    Drag(box, CPoint(box.x, 152));
    EXPECT_FALSE(m_pSplitter->IsTracking());
    ASSERT_EQ(2, m_pSplitter->GetRowCount());
    EXPECT_EQ(150, PaneRect(0, 0).Height());
    EXPECT_EQ(2, ViewCount());

    // Escape while dragging the bar changes nothing.
    int y = PaneRect(0, 0).bottom + 2;
    m_pSplitter->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, y));
    EXPECT_TRUE(m_pSplitter->IsTracking());
    m_pSplitter->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, y + 60));
    m_pSplitter->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(m_pSplitter->IsTracking());
    EXPECT_EQ(150, PaneRect(0, 0).Height());

    // Dragging the bar moves it.
    Drag(CPoint(50, y), CPoint(50, y + 60));
    // The bar was dragged down 60 pixels from the 150 pixel split: 150 + 60 = 210.
    EXPECT_EQ(210, PaneRect(0, 0).Height());
    EXPECT_EQ(2, m_pSplitter->GetRowCount());

    // Dragging it to the top edge removes the top pane; the other one stays
    // and becomes the first pane.
    CWnd* pBottom = m_pSplitter->GetPane(1, 0);
    y = PaneRect(0, 0).bottom + 2;
    // Releasing at y 0 leaves the top pane no height, so its row is deleted instead of shrunk.
    Drag(CPoint(50, y), CPoint(50, 0));
    EXPECT_EQ(1, m_pSplitter->GetRowCount());
    EXPECT_EQ(pBottom, m_pSplitter->GetPane(0, 0));
    EXPECT_EQ(1, ViewCount());
    EXPECT_EQ(pBottom, m_pFrame->GetActiveView());
    // The remaining pane fills the splitter's height except for the shared horizontal scroll bar
    // below it.
    EXPECT_EQ(client.Height() - GetSystemMetrics(SM_CYHSCROLL), PaneRect(0, 0).Height());
}

TEST_F(SplitterTest, DoubleClickingTheBoxSplitsInTheMiddleAndTheBarJoins)
{
    CRect client = Client();
    int cxVScroll = GetSystemMetrics(SM_CXVSCROLL);
    // The press point lies in the split box above the vertical bar, as in the drag test.
    m_pSplitter->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(client.right - cxVScroll / 2, 2));
    ASSERT_EQ(2, m_pSplitter->GetRowCount());
    int nInside = client.Height() - GetSystemMetrics(SM_CYHSCROLL);
    // The gap between the two panes is taken out of the inside height, so the top pane's height
    // may differ from half of it by up to one gap.
    EXPECT_NEAR(nInside / 2, PaneRect(0, 0).Height(), m_pSplitter->m_cySplitterGap);
    int y = PaneRect(0, 0).bottom + 2;
    // A double click on the bar between the rows joins them back into one.
    m_pSplitter->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(50, y));
    EXPECT_EQ(1, m_pSplitter->GetRowCount());
    EXPECT_EQ(1, ViewCount());
}

TEST_F(SplitterTest, TheScrollBarsAreSharedByTheirRowOrColumn)
{
    ASSERT_TRUE(m_pSplitter->SplitRow(120));
    TextView* pTop = static_cast<TextView*>(m_pSplitter->GetPane(0, 0));
    TextView* pBottom = static_cast<TextView*>(m_pSplitter->GetPane(1, 0));
    CScrollBar* pTopV = pTop->GetScrollBarCtrl(SB_VERT);
    CScrollBar* pBottomV = pBottom->GetScrollBarCtrl(SB_VERT);
    CScrollBar* pH = pTop->GetScrollBarCtrl(SB_HORZ);
    ASSERT_TRUE(pTopV != NULL && pBottomV != NULL && pH != NULL);
    EXPECT_NE(pTopV, pBottomV);                        // one vertical bar per row
    EXPECT_EQ(pH, pBottom->GetScrollBarCtrl(SB_HORZ)); // one horizontal bar per column
    // The vertical bar of row 1 is AFX_IDW_VSCROLL_FIRST + 1, and the horizontal bar of column 0
    // is AFX_IDW_HSCROLL_FIRST.
    EXPECT_EQ(AFX_IDW_VSCROLL_FIRST + 1, ::GetDlgCtrlID(pBottomV->m_hWnd));
    EXPECT_EQ(AFX_IDW_HSCROLL_FIRST, ::GetDlgCtrlID(pH->m_hWnd));

    // The view's scroll functions work on its bar.
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 999;
    si.nPage = 100;
    si.nPos = 250;
    // The view's SetScrollInfo lands on its row's bar, so the top row's bar keeps position 0.
    pBottom->SetScrollInfo(SB_VERT, &si);
    EXPECT_EQ(250, pBottomV->GetScrollPos());
    EXPECT_EQ(0, pTopV->GetScrollPos());
    EXPECT_EQ(250, pBottom->GetScrollPos(SB_VERT));
    SCROLLINFO back = {};
    ASSERT_TRUE(pBottom->GetScrollInfo(SB_VERT, &back));
    EXPECT_EQ(999, back.nMax);
    EXPECT_EQ(100u, back.nPage);

    // A horizontal bar's scrolling reaches every pane of its column.
    m_pSplitter->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), (LPARAM)pH->m_hWnd);
    EXPECT_EQ(1, pTop->m_nHScrolls);
    EXPECT_EQ(1, pBottom->m_nHScrolls);
}

namespace {
// The hook procedure is a plain callback with no context, so its handle and its count are globals.
HHOOK g_hMoveHook = NULL;
int g_nMovesWithoutSize = 0;
// Counts the moves of scroll bars whose splitter has no size yet.
LRESULT CALLBACK CountEarlyBarMoves(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // WM_WINDOWPOSCHANGING reaches the hook before a window is moved or sized; only scroll bars
    // whose parent still has an empty client area are counted.
    if (nCode == HC_ACTION && p->message == WM_WINDOWPOSCHANGING) {
        char szClass[32] = "";
        ::GetClassNameA(p->hwnd, szClass, sizeof(szClass));
        RECT rc;
        HWND hParent = ::GetParent(p->hwnd);
        if (lstrcmpiA(szClass, "ScrollBar") == 0 && hParent != NULL && ::GetClientRect(hParent, &rc) &&
            ::IsRectEmpty(&rc))
            g_nMovesWithoutSize++;
    }
    // Every message is passed on to the next hook whatever was counted.
    return ::CallNextHookEx(g_hMoveHook, nCode, wParam, lParam);
}
} // namespace

// A new frame's splitter places its pane and its bars once its frame gives
// it a size, as a layout of it places them, and moves no bar before.
TEST_F(SplitterTest, ANewSplitterIsLaidOutOnceItHasASize)
{
    g_nMovesWithoutSize = 0;
    // The hook watches only this thread and stays installed only while New runs, so it counts only
    // moves made while the new frame is created.
    g_hMoveHook = ::SetWindowsHookExA(WH_CALLWNDPROC, CountEarlyBarMoves, NULL, ::GetCurrentThreadId());
    ASSERT_NE((HHOOK)NULL, g_hMoveHook);
    TextDoc* pDoc = New(m_pSplitTemplate);
    ::UnhookWindowsHookEx(g_hMoveHook);
    ASSERT_TRUE(pDoc != NULL);
    EXPECT_EQ(0, g_nMovesWithoutSize) << "bars moved while the splitter had no size";
    CSplitterWnd& splitter = static_cast<SplitFrame*>(FrameOf(pDoc))->m_wndSplitter;
    CRect rcClient;
    splitter.GetClientRect(&rcClient);
    ASSERT_FALSE(rcClient.IsRectEmpty());
    auto rectOf = [&](CWnd* pWnd) {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        splitter.ScreenToClient(&rc);
        return rc;
    };
    CWnd* pPane = splitter.GetPane(0, 0);
    ASSERT_TRUE(pPane != NULL);
    CView* pView = static_cast<CView*>(pPane);
    CScrollBar* pV = pView->GetScrollBarCtrl(SB_VERT);
    CScrollBar* pH = pView->GetScrollBarCtrl(SB_HORZ);
    ASSERT_TRUE(pV != NULL && pH != NULL);
    const CRect rcPane = rectOf(pPane), rcV = rectOf(pV), rcH = rectOf(pH);
    EXPECT_FALSE(rcPane.IsRectEmpty());
    EXPECT_TRUE(pV->IsWindowVisible());
    EXPECT_TRUE(pH->IsWindowVisible());
    EXPECT_GE(rcV.left, rcPane.right) << "the vertical bar beside the pane";
    EXPECT_GE(rcH.top, rcPane.bottom) << "the horizontal bar below it";
    // A fresh layout must give the same three rectangles, which shows that creation placed the
    // pane and bars exactly as a layout does.
    splitter.RecalcLayout();
    EXPECT_EQ(rcPane, rectOf(pPane));
    EXPECT_EQ(rcV, rectOf(pV));
    EXPECT_EQ(rcH, rectOf(pH));
}

TEST_F(SplitterTest, AClickMakesAPaneTheActiveViewAndRoutingFollows)
{
    ASSERT_TRUE(m_pSplitter->SplitRow(120));
    CView* pTop = static_cast<CView*>(m_pSplitter->GetPane(0, 0));
    CView* pBottom = static_cast<CView*>(m_pSplitter->GetPane(1, 0));
    EXPECT_EQ(pTop, m_pFrame->GetActiveView());
    // WM_MOUSEACTIVATE for a left-button click in the client area activates the bottom pane the
    // way a real click would.
    pBottom->SendMessage(WM_MOUSEACTIVATE, (WPARAM)m_pMain->m_hWnd, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(pBottom, m_pFrame->GetActiveView());
    int row = -1, col = -1;
    EXPECT_EQ(pBottom, m_pSplitter->GetActivePane(&row, &col));
    EXPECT_EQ(1, row);
    EXPECT_EQ(0, col);
    m_pSplitter->SetActivePane(0, 0);
    EXPECT_EQ(pTop, m_pFrame->GetActiveView());

    // Deleting the active pane hands the activation to the other one.
    m_pSplitter->SetActivePane(1, 0);
    // Row 1 holds the active pane; after DeleteRow removes it, the top pane must become the
    // frame's active view.
    m_pSplitter->DeleteRow(1);
    EXPECT_EQ(pTop, m_pFrame->GetActiveView());
    EXPECT_EQ(1, ViewCount());
}

TEST_F(SplitterTest, ClosingTheSplitFrameAsksOnceForTheDocument)
{
    ASSERT_TRUE(m_pSplitter->SplitRow(120));
    m_pDoc->SetText("changed");
    int nAlive = TextDoc::s_nAlive;
    // The recorder answers IDNO to the save prompt; the document has two views but only one prompt
    // is expected, and the document is destroyed with the frame.
    qmtest::MessageBoxRecorder boxes({IDNO});
    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(nAlive - 1, TextDoc::s_nAlive);
    EXPECT_EQ(0, CountDocuments());
}
