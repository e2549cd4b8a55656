// Frames and control bars: loading from resources, the bar layout
// protocol, the status line, idle updates, help mode and floating windows.
#include "DocViewTestApp.h"

using namespace dvtest;

namespace {

// A bar of fixed thickness and length that records its updates.
class StandInBar : public CControlBar {
public:
    StandInBar(int nThick, int nLength) : m_nThick(nThick), m_nLength(nLength)
    {
        // All four borders start at zero, so CalcInsideRect and the layout see only the thickness
        // and length given here; tests that need margins set them afterwards with SetBorders.
        m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    }
    // The bar style is stored before the window exists, because the layout reads the CBRS_
    // alignment bits from m_dwStyle. bVisible alone decides WS_VISIBLE, which the hidden-bar tests
    // rely on. The window starts with an empty rect and gets its place from RepositionBars.
    BOOL Create(CWnd* pParent, DWORD dwBarStyle, UINT nID, BOOL bVisible = TRUE)
    {
        m_dwStyle = dwBarStyle;
        return CWnd::Create(NULL, "", WS_CHILD | (bVisible ? WS_VISIBLE : 0), CRect(0, 0, 0, 0), pParent, nID);
    }
    // nThick is the size across the docked edge and nLength the size along it. For example, a top
    // bar (20, 100) reports (32767, 20) when stretched and (100, 20) when not; a left bar swaps
    // the two. The stretched 32767 asks for more than any space, so the layout clips it to the
    // free length.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
    {
        if (bHorz)
            return CSize(bStretch ? 32767 : m_nLength, m_nThick);
        return CSize(m_nThick, bStretch ? 32767 : m_nLength);
    }
    // Records the call instead of updating anything, so the idle tests can count calls and check
    // which frame was the target and the disable flag it passed.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisable) override
    {
        m_nUpdates++;
        m_pLastTarget = pTarget;
        m_bLastDisable = bDisable;
    }
    // The window rect is mapped from screen coordinates into the parent's client coordinates (two
    // points, the rect's corners). Results can then be compared directly with the rectangles
    // handed to RepositionBars.
    CRect RectInParent() const
    {
        CRect r;
        GetWindowRect(&r);
        ::MapWindowPoints(NULL, ::GetParent(m_hWnd), (LPPOINT)&r, 2);
        return r;
    }
    int m_nThick, m_nLength;
    int m_nUpdates = 0;
    CFrameWnd* m_pLastTarget = NULL;
    BOOL m_bLastDisable = FALSE;
};

// The same mapping for any child window: panes, the MDI client, tool bars and rebars.
CRect RectInParent(CWnd* pWnd)
{
    CRect r;
    pWnd->GetWindowRect(&r);
    ::MapWindowPoints(NULL, ::GetParent(pWnd->m_hWnd), (LPPOINT)&r, 2);
    return r;
}

// A plain frame with a plain client pane, for the layout tests.
class LayoutTest : public ::testing::Test {
protected:
    // The child with id AFX_IDW_PANE_FIRST is the window RepositionBars hands whatever space the
    // bars leave.
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(NULL, "Layout", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 700, 520)));
        ASSERT_TRUE(m_pane.Create(NULL, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_pFrame, AFX_IDW_PANE_FIRST));
    }
    // Every bar window is destroyed before any bar object is deleted, and the frame goes last. The
    // IsWindow check keeps DestroyWindow off a frame whose window is already gone.
    void TearDown() override
    {
        for (StandInBar* p : m_bars)
            p->DestroyWindow();
        for (StandInBar* p : m_bars)
            delete p;
        if (m_pFrame != NULL && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
    }
    // Bars are laid out in the order they were added.
    StandInBar* AddBar(int nThick, int nLength, DWORD dwStyle, UINT nID, BOOL bVisible = TRUE)
    {
        // SetWindowPos with HWND_BOTTOM on the next line puts each new bar after its siblings, so
        // enumerating the frame's children meets the bars in the order they were added.
        StandInBar* p = new StandInBar(nThick, nLength);
        EXPECT_TRUE(p->Create(m_pFrame, dwStyle, nID, bVisible));
        ::SetWindowPos(p->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_bars.push_back(p);
        return p;
    }
    void LayOut(const CRect& rectClient)
    {
        // The id range 0 to 0xFFFF takes in every child, and the pane id names the window that
        // gets the leftover space. Passing rectClient lays the bars out in that rectangle instead
        // of the frame's real client area, so expected rects can be fixed numbers.
        m_pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposDefault, NULL, &rectClient);
    }

    CFrameWnd* m_pFrame = NULL;
    // This is the client pane; it is a child of the frame and is destroyed with it.
    CWnd m_pane;
    // The bars are owned by the fixture and freed in TearDown.
    std::vector<StandInBar*> m_bars;
};

} // namespace

// ---------------------------------------------------------------------------
// The layout protocol

TEST_F(LayoutTest, BarsTakeTheirEdgesInOrderAndTheClientGetsTheRest)
{
    // Worked layout in 600x400: A takes y 0..20 and B y 20..35. C takes the bottom 378..400. D and
    // E only get the band 35..378: D takes x 0..30 and E x 560..600. The pane gets
    // (30,35,560,378). Each bar spans the whole remaining length, because the layout stretches it.
    StandInBar* pA = AddBar(20, 100, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 1);
    StandInBar* pB = AddBar(15, 80, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 2);
    StandInBar* pC = AddBar(22, 50, CBRS_BOTTOM, AFX_IDW_CONTROLBAR_FIRST + 3);
    StandInBar* pD = AddBar(30, 120, CBRS_LEFT, AFX_IDW_CONTROLBAR_FIRST + 4);
    StandInBar* pE = AddBar(40, 90, CBRS_RIGHT, AFX_IDW_CONTROLBAR_FIRST + 5);
    LayOut(CRect(0, 0, 600, 400));

    struct Case {
        CWnd* pWnd;
        CRect expected;
    } cases[] = {
        {pA, CRect(0, 0, 600, 20)},
        {pB, CRect(0, 20, 600, 35)},
        {pC, CRect(0, 378, 600, 400)},
        {pD, CRect(0, 35, 30, 378)},
        {pE, CRect(560, 35, 600, 378)},
        {&m_pane, CRect(30, 35, 560, 378)},
    };
    // The streamed control id names the window whose rect differs.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, RectInParent(c.pWnd)) << ::GetDlgCtrlID(c.pWnd->m_hWnd);
}

TEST_F(LayoutTest, AQueryMovesNothingAndReportsTheSpace)
{
    AddBar(20, 100, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 1);
    AddBar(22, 150, CBRS_BOTTOM, AFX_IDW_CONTROLBAR_FIRST + 2);
    StandInBar* pLeft = AddBar(30, 120, CBRS_LEFT, AFX_IDW_CONTROLBAR_FIRST + 3);
    CRect rectBefore = RectInParent(pLeft);

    // Stretched: the space the client would get.
    CRect rectFree;
    CRect rectClient(0, 0, 600, 400);
    // reposQuery with bStretch TRUE reports the client's share without moving anything. The top
    // bar cuts y to 20, the bottom bar cuts it to 378 and the left bar cuts x to 30, giving
    // (30,20,600,378).
    m_pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rectFree, &rectClient, TRUE);
    EXPECT_EQ(CRect(30, 20, 600, 378), rectFree);
    // Not stretched: the bars' total size (for horizontal bars the heights
    // add up and the widths keep the largest; the other way round for
    // vertical ones).
    CRect rectTotal;
    // Worked unstretched total: the top bar (100x20) gives 100 wide and 20 high. The bottom bar
    // (150x22) makes the width max(100,150)=150 and the height 42. The left bar (30x120) adds 30
    // to the width (180) and makes the height max(42,120)=120.
    m_pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rectTotal, &rectClient, FALSE);
    EXPECT_EQ(CRect(0, 0, 150 + 30, 120), rectTotal);
    // A query must leave bars where they were.
    EXPECT_EQ(rectBefore, RectInParent(pLeft));
}

TEST_F(LayoutTest, HiddenBarsTakeNoSpaceAndBarsNeverExceedTheFreeSpace)
{
    AddBar(20, 100, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 1, FALSE);
    // The hidden top bar is skipped, so the left bar starts at y 0.
    StandInBar* pWide = AddBar(500, 100, CBRS_LEFT, AFX_IDW_CONTROLBAR_FIRST + 2);
    // Worked: the left bar asks for 500 across in a 400-wide space and is clipped to all 400. That
    // leaves the bottom bar x 400..400, zero width, and its 300 height is clipped to the 200
    // available.
    StandInBar* pTall = AddBar(300, 100, CBRS_BOTTOM, AFX_IDW_CONTROLBAR_FIRST + 3);
    LayOut(CRect(0, 0, 400, 200));
    EXPECT_EQ(CRect(0, 0, 400, 200), RectInParent(pWide));   // clipped to the space
    EXPECT_EQ(CRect(400, 0, 400, 200), RectInParent(pTall)); // nothing left across
}

TEST_F(LayoutTest, DelayedShowHappensAtTheNextLayoutOrIdleUpdate)
{
    StandInBar* pBar = AddBar(25, 100, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 1, FALSE);
    // With delay TRUE, IsVisible reports the pending state while WS_VISIBLE is not yet set. The
    // frame's idleLayout flag records that a layout is owed.
    m_pFrame->ShowControlBar(pBar, TRUE, TRUE);
    EXPECT_TRUE(pBar->IsVisible());
    EXPECT_FALSE(pBar->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(m_pFrame->m_nIdleFlags & CFrameWnd::idleLayout);

    // The frame's idle update lays out and shows the bar.
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(pBar->GetStyle() & WS_VISIBLE);
    // The idle update clears every idle flag once it has laid out.
    EXPECT_EQ(0u, m_pFrame->m_nIdleFlags);
    CRect rectClient;
    m_pFrame->GetClientRect(&rectClient);
    // LayOut is not used here, so the bar spans the frame's real client width.
    EXPECT_EQ(CRect(0, 0, rectClient.Width(), 25), RectInParent(pBar));
    EXPECT_EQ(25, RectInParent(&m_pane).top);

    // Hiding at once gives the space back at once.
    m_pFrame->ShowControlBar(pBar, FALSE, FALSE);
    EXPECT_FALSE(pBar->IsVisible());
    // With delay FALSE, the layout happens during the call, so the pane is back at y 0 at once.
    EXPECT_EQ(0, RectInParent(&m_pane).top);

    // A bar's own idle update applies a pending change too.
    pBar->DelayShow(TRUE);
    // The bar applies its own pending show without the frame's idle pass.
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(pBar->GetStyle() & WS_VISIBLE);
}

TEST_F(LayoutTest, BarsRegisterWithTheFrameAndToggleByTheirId)
{
    // GetControlBar finds a bar by its control id among the bars the frame knows. No bar here has
    // the tool bar id, so that lookup gives NULL.
    StandInBar* pStatus = AddBar(20, 100, CBRS_BOTTOM, AFX_IDW_STATUS_BAR);
    EXPECT_EQ(pStatus, m_pFrame->GetControlBar(AFX_IDW_STATUS_BAR));
    EXPECT_EQ(m_pFrame, pStatus->GetDockingFrame());
    EXPECT_EQ(NULL, m_pFrame->GetControlBar(AFX_IDW_TOOLBAR));

    // CTestCmdUI collects the check state the frame sets; m_nID must match the command being
    // updated.
    CTestCmdUI state;
    state.m_nID = ID_VIEW_STATUS_BAR;
    // TRUE means the frame handles this update. The check is 1 while the status bar is visible.
    EXPECT_TRUE(m_pFrame->OnCmdMsg(ID_VIEW_STATUS_BAR, CN_UPDATE_COMMAND_UI, &state, NULL));
    EXPECT_EQ(1, state.m_nCheck);
    // The command toggles whichever bar has the AFX_IDW_STATUS_BAR id.
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(pStatus->IsVisible());
    EXPECT_TRUE(m_pFrame->OnCmdMsg(ID_VIEW_STATUS_BAR, CN_UPDATE_COMMAND_UI, &state, NULL));
    EXPECT_EQ(0, state.m_nCheck);

    // Destroying the bar's window removes it from the frame's lookup.
    pStatus->DestroyWindow();
    EXPECT_EQ(NULL, m_pFrame->GetControlBar(AFX_IDW_STATUS_BAR));
}

// An MDI frame that counts its layouts.
class CountingMDIFrame : public CMDIFrameWnd {
public:
    int m_nLayouts = 0;
    // Every call is counted, including those made from WM_SIZE, and then forwarded so the layout
    // still happens.
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        m_nLayouts++;
        CMDIFrameWnd::RecalcLayout(bNotify);
    }
};

// A frame laid out while hidden keeps that layout when it shows (or hears
// of its size again); a layout asked for meanwhile, or a new size, is made.
TEST(MDIFrameLayout, TheSameSizeIsNotLaidOutAgainUnlessALayoutIsPending)
{
    // The frame is created without WS_VISIBLE, so the first layout happens while it is hidden.
    CountingMDIFrame* pFrame = new CountingMDIFrame; // deletes itself with its window
    ASSERT_TRUE(pFrame->Create(NULL, "MDI layout", WS_OVERLAPPEDWINDOW, CRect(20, 20, 700, 520)));
    StandInBar* pTop = new StandInBar(20, 100);
    StandInBar* pLater = new StandInBar(25, 100);
    ASSERT_TRUE(pTop->Create(pFrame, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 1));
    ASSERT_TRUE(pLater->Create(pFrame, CBRS_BOTTOM, AFX_IDW_CONTROLBAR_FIRST + 2, FALSE));
    // The MDI client is found by its class name; it is the pane the layout fills.
    HWND hClient = ::FindWindowExA(pFrame->m_hWnd, NULL, "MDIClient", NULL);
    ASSERT_TRUE(hClient != NULL);
    CWnd* pClient = CWnd::FromHandle(hClient);
    // Resends WM_SIZE with the unchanged client size, to see whether the same size triggers a
    // layout, and returns that client rect.
    auto sizeMessage = [&] {
        CRect rc;
        pFrame->GetClientRect(&rc);
        pFrame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
        return rc;
    };

    // An explicit layout while hidden puts the MDI client below the 20-high top bar.
    pFrame->RecalcLayout();
    CRect rcClient;
    pFrame->GetClientRect(&rcClient);
    EXPECT_EQ(CRect(0, 20, rcClient.right, rcClient.bottom), RectInParent(pClient));
    const int nLaidOut = pFrame->m_nLayouts;
    pFrame->ShowWindow(SW_SHOW);
    pFrame->UpdateWindow();
    sizeMessage();
    EXPECT_EQ(nLaidOut, pFrame->m_nLayouts) << "the size was laid out already";
    EXPECT_EQ(CRect(0, 20, rcClient.right, rcClient.bottom), RectInParent(pClient));

    // A bar shown later asks for a layout: the same size is laid out again.
    pFrame->ShowControlBar(pLater, TRUE, TRUE);
    // The delayed show left a layout pending, so the same size now causes exactly one layout and
    // shows the 25-high bar at the bottom.
    sizeMessage();
    EXPECT_EQ(nLaidOut + 1, pFrame->m_nLayouts);
    EXPECT_TRUE(pLater->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(CRect(0, rcClient.bottom - 25, rcClient.right, rcClient.bottom), RectInParent(pLater));
    EXPECT_EQ(CRect(0, 20, rcClient.right, rcClient.bottom - 25), RectInParent(pClient));

    // A new size is laid out.
    pFrame->SetWindowPos(NULL, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos already sends its own WM_SIZE, so the count is only bounded below: one layout
    // for the pending show and at least one for the new size.
    CRect rcSmaller = sizeMessage();
    EXPECT_NE(rcClient.Size(), rcSmaller.Size());
    EXPECT_EQ(CRect(0, 20, rcSmaller.right, rcSmaller.bottom - 25), RectInParent(pClient));
    EXPECT_LE(nLaidOut + 2, pFrame->m_nLayouts);

    // Minimized, nothing is laid out.
    const int nBefore = pFrame->m_nLayouts;
    // A minimized WM_SIZE with zero size causes no layout.
    pFrame->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(nBefore, pFrame->m_nLayouts);

    // Both bars are destroyed and freed before the frame's window is destroyed.
    pTop->DestroyWindow();
    pLater->DestroyWindow();
    delete pTop;
    delete pLater;
    pFrame->DestroyWindow();
}

TEST(ControlBarInsideRect, EdgesMarginsAndGripperComeOff)
{
    // The margins rect's fields hold the left, top, right and bottom margins passed to SetBorders.
    struct Case {
        DWORD dwStyle;
        CRect margins; // left, top, right, bottom
        BOOL bHorz;
        CRect expected;
    } cases[] = {
        {CBRS_TOP, CRect(0, 0, 0, 0), TRUE, CRect(0, 0, 100, 48)}, // CBRS_TOP has a bottom edge
        {CBRS_ALIGN_TOP, CRect(6, 2, 6, 2), TRUE, CRect(6, 2, 94, 48)},
        {CBRS_ALIGN_LEFT, CRect(6, 2, 6, 2), FALSE, CRect(2, 6, 98, 44)},
        {CBRS_ALIGN_TOP | CBRS_BORDER_ANY, CRect(0, 0, 0, 0), TRUE, CRect(2, 2, 98, 48)},
        {CBRS_ALIGN_TOP | CBRS_GRIPPER, CRect(0, 0, 0, 0), TRUE, CRect(7, 0, 100, 50)},
        {CBRS_ALIGN_LEFT | CBRS_GRIPPER, CRect(0, 0, 0, 0), FALSE, CRect(0, 7, 100, 50)},
        {CBRS_ALIGN_TOP | CBRS_GRIPPER | CBRS_FLOATING, CRect(0, 0, 0, 0), TRUE, CRect(0, 0, 100, 50)},
    };
    // The edge width is twice SM_CXBORDER. Asserting it is 2 lets the cases hard-code 2-pixel
    // edges.
    int nEdge = 2 * GetSystemMetrics(SM_CXBORDER);
    ASSERT_EQ(2, nEdge);
    // Worked from the cases on a 100x50 rect: margins (6,2,6,2) on a horizontal bar take 6 off
    // left and right and 2 off top and bottom, giving (6,2,94,48). On a vertical bar they apply
    // the other way round, giving (2,6,98,44). The gripper takes 7 off the leading edge, and a
    // floating bar keeps its whole rect.
    for (const Case& c : cases) {
        // The bar never gets a window; CalcInsideRect here depends only on m_dwStyle and the
        // borders.
        StandInBar bar(10, 10);
        bar.m_dwStyle = c.dwStyle;
        bar.SetBorders(&c.margins);
        CRect rect(0, 0, 100, 50);
        bar.CalcInsideRect(rect, c.bHorz);
        EXPECT_EQ(c.expected, rect) << std::hex << c.dwStyle;
    }
}

TEST(ControlBarLayout, TheDefaultSizeIsTheBordersAcrossAndStretchAlong)
{
    StandInBar bar(10, 10);
    bar.m_dwStyle = CBRS_ALIGN_TOP;
    bar.SetBorders(6, 2, 6, 3);
    // The qualified call skips StandInBar's override. Worked with borders (6,2,6,3): across is top
    // plus bottom = 5, the unstretched length is left plus right = 12, and the stretched length is
    // 32767. The vertical case swaps the two.
    EXPECT_EQ(CSize(32767, 5), bar.CControlBar::CalcFixedLayout(TRUE, TRUE));
    EXPECT_EQ(CSize(12, 5), bar.CControlBar::CalcFixedLayout(FALSE, TRUE));
    EXPECT_EQ(CSize(5, 32767), bar.CControlBar::CalcFixedLayout(TRUE, FALSE));
    // Only the bits within CBRS_ALL are kept.
    bar.SetBarStyle(0xFFFFFFFF);
    EXPECT_EQ((DWORD)CBRS_ALL, bar.GetBarStyle());
}

// ---------------------------------------------------------------------------
// Loading frames

TEST_F(DocViewTest, LoadFrameTakesTitleMenuAcceleratorsAndIcon)
{
    EXPECT_STREQ("Test App", m_pMain->GetTitle());
    EXPECT_EQ("Test App", Caption(m_pMain));
    EXPECT_TRUE(IsMenu(m_pMain->m_hMenuDefault));
    EXPECT_EQ(m_pMain->m_hMenuDefault, GetMenu(m_pMain->m_hWnd));
    EXPECT_TRUE(m_pMain->m_hAccelTable != NULL);
    EXPECT_EQ((UINT)IDR_MAINFRAME, m_pMain->m_nIDHelp);
    // The class the window was made with is looked up to check that LoadFrame registered it with
    // an icon.
    WNDCLASSA wc;
    char szClass[128];
    GetClassNameA(m_pMain->m_hWnd, szClass, sizeof(szClass));
    ASSERT_TRUE(GetClassInfoA(AfxGetInstanceHandle(), szClass, &wc));
    EXPECT_TRUE(wc.hIcon != NULL);
    EXPECT_TRUE(m_pMain->m_hWndMDIClient != NULL);
    // The MDI client carries the pane id, so RepositionBars gives it the leftover space.
    EXPECT_EQ(m_pMain->m_hWndMDIClient, ::GetDlgItem(m_pMain->m_hWnd, AFX_IDW_PANE_FIRST));
}

TEST(LoadFrame, WithoutItsMenuATopLevelFrameFails)
{
    CFrameWnd* pFrame = new CFrameWnd;
    CPtrArray before;
    // The list is taken after new. The expected count one lower afterwards shows the failed frame
    // was listed, and its object removed, by the failure.
    fx::GetFrameList(before);
    EXPECT_FALSE(pFrame->LoadFrame(IDR_NOMENU));
    // The object went with the failure.
    CPtrArray after;
    fx::GetFrameList(after);
    EXPECT_EQ(before.GetSize() - 1, after.GetSize());
}

namespace {

// A frame that picks a window class of its own after the base's choice, as
// an application's main frame does.
class OwnClassFrame : public CFrameWnd {
public:
    static LPCSTR Name() { return "FxTestOwnClassFrame"; }
    // The base PreCreateWindow runs first and can still fail the creation. The class is registered
    // only if not already known, so later frames reuse it. cs.lpszClass is then replaced, so the
    // base's class choice is not used.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override
    {
        if (!CFrameWnd::PreCreateWindow(cs))
            return FALSE;
        WNDCLASSA wc;
        if (!::GetClassInfoA(AfxGetInstanceHandle(), Name(), &wc)) {
            ZeroMemory(&wc, sizeof(wc));
            wc.lpfnWndProc = ::DefWindowProcA;
            wc.hInstance = AfxGetInstanceHandle();
            wc.lpszClassName = Name();
            if (!::RegisterClassA(&wc))
                return FALSE;
        }
        cs.lpszClass = Name();
        return TRUE;
    }
};

} // namespace

TEST(LoadFrame, OnlyTheClassTheWindowIsMadeWithIsRegistered)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    // The same icon resource LoadFrame uses for IDR_OWNCLASS.
    HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(IDR_OWNCLASS));
    ASSERT_TRUE(hIcon != NULL);
    // The class with the resource's icon that LoadFrame names.
    LPCSTR lpszIconClass =
        fx::NameWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1), hIcon);
    WNDCLASSA wc;
    char szClass[128];

    CFrameWnd* pOwn = new OwnClassFrame;
    ASSERT_TRUE(pOwn->LoadFrame(IDR_OWNCLASS));
    ::GetClassNameA(pOwn->m_hWnd, szClass, sizeof(szClass));
    EXPECT_STREQ(OwnClassFrame::Name(), szClass);
    // NameWndClass yields the name without registering it. After creation with its own class, the
    // framework's icon class must still be unknown; this assumes nothing earlier in the process
    // registered it.
    EXPECT_FALSE(::GetClassInfoA(hInst, lpszIconClass, &wc)) << "no class registered for the icon";
    pOwn->DestroyWindow();

    // A frame that keeps the framework's choice is made with that class,
    // registered then, icon and all.
    CFrameWnd* pPlain = new CFrameWnd;
    ASSERT_TRUE(pPlain->LoadFrame(IDR_OWNCLASS));
    ::GetClassNameA(pPlain->m_hWnd, szClass, sizeof(szClass));
    EXPECT_STREQ(lpszIconClass, szClass);
    ASSERT_TRUE(::GetClassInfoA(hInst, lpszIconClass, &wc));
    // The class registered at creation carries the resource's icon.
    EXPECT_EQ(hIcon, wc.hIcon);
    pPlain->DestroyWindow();
}

TEST(LoadFrame, ASingleDocumentFrameShowsItsViewAndNamesTheDocumentFirst)
{
    TextDoc* pDoc = new TextDoc;
    pDoc->SetTitle("Report");
    // The context tells LoadFrame which document to attach and which view class to create.
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = RUNTIME_CLASS(TextView);
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, NULL, &context));
    // The view is created as the frame's pane child.
    TextView* pView = static_cast<TextView*>(pFrame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_TRUE(pView != NULL);
    EXPECT_EQ(pDoc, pView->GetDocument());
    // Creation alone does not send the initial update.
    EXPECT_EQ(0, pView->m_nInitialUpdates);
    // TRUE also makes the frame visible and activates its view.
    pFrame->InitialUpdateFrame(pDoc, TRUE);
    EXPECT_EQ(1, pView->m_nInitialUpdates);
    EXPECT_EQ(pView, pFrame->GetActiveView());
    EXPECT_EQ(pDoc, pFrame->GetActiveDocument());
    EXPECT_TRUE(pFrame->IsWindowVisible());
    // A frame with FWS_ADDTOTITLE gets FWS_PREFIXTITLE, so the document name comes before the
    // application title.
    EXPECT_TRUE(pFrame->GetStyle() & FWS_PREFIXTITLE);
    CString s;
    pFrame->GetWindowText(s);
    EXPECT_STREQ("Report - Test App", s);
    // The view fills the client.
    CRect rectClient, rectView;
    pFrame->GetClientRect(&rectClient);
    pView->GetWindowRect(&rectView);
    // Only sizes are compared, since the view's rect is in screen coordinates and the client rect
    // is not.
    EXPECT_EQ(rectClient.Size(), rectView.Size());
    // Closing the frame closes the (unmodified) document with it.
    int nAlive = TextDoc::s_nAlive;
    // s_nAlive counts live TextDoc objects, so one fewer means the document was destroyed with its
    // frame.
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(nAlive - 1, TextDoc::s_nAlive);
}

// ---------------------------------------------------------------------------
// Status line

TEST_F(DocViewTest, TheStatusLineShowsPromptsAndTheIdleMessage)
{
    CStatic status;
    // A plain static with the status bar id serves as the message bar.
    ASSERT_TRUE(status.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), m_pMain, AFX_IDW_STATUS_BAR));
    EXPECT_EQ(&status, m_pMain->GetMessageBar());
    // Returns the static's text as std::string so EXPECT_EQ compares contents.
    auto Text = [&] {
        CString s;
        status.GetWindowText(s);
        return std::string((LPCSTR)s);
    };
    struct Case {
        UINT nID;
        const char* expected;
    } cases[] = {
        {ID_TEST_ROUTE, "Routes a command"}, // "prompt\ntip": the prompt
        {ID_TEST_FRAMECMD, "The frame's command"},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {ID_TEST_NOHANDLER, ""}, // no string
    };
    // For a "prompt\ntip" string only the text before the newline is shown. An id without a string
    // clears the line.
    for (const Case& c : cases) {
        m_pMain->SetMessageText(c.nID);
        EXPECT_EQ(c.expected, Text()) << c.nID;
    }
    m_pMain->SetMessageText("free text");
    EXPECT_EQ("free text", Text());
    // A pushed message comes back with WM_POPMESSAGESTRING.
    UINT nOld = (UINT)m_pMain->SendMessage(WM_SETMESSAGESTRING, ID_TEST_ROUTE);
    EXPECT_EQ("Routes a command", Text());
    m_pMain->SendMessage(WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ("Ready", Text());
    EXPECT_EQ(0u, nOld); // the free text had no id

    // Menu selection shows the item's prompt; closing the menu, the idle text.
    HMENU hMenu = GetMenu(m_pMain->m_hWnd);
    // Selecting a string item passes the menu handle; the frame records the item as the tracked
    // id.
    m_pMain->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_FRAMECMD, MF_STRING), (LPARAM)hMenu);
    EXPECT_EQ("The frame's command", Text());
    EXPECT_TRUE(m_pMain->IsTracking());
    EXPECT_EQ((UINT)ID_TEST_FRAMECMD, m_pMain->m_nIDTracking);
    // In Win32, flags 0xFFFF with a NULL menu handle mean the menu was closed.
    m_pMain->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ("Ready", Text());
    EXPECT_FALSE(m_pMain->IsTracking());

    // An MDI child writes to its frame's status line.
    TextDoc* pDoc = New(m_pTextTemplate);
    // The child frame's text appears in the main frame's static.
    FrameOf(pDoc)->SetMessageText("from the child");
    EXPECT_EQ("from the child", Text());
    status.DestroyWindow();
}

TEST_F(DocViewTest, TheApplicationsIdleWorkUpdatesFramesBarsAndFloatingWindows)
{
    StandInBar bar(20, 100);
    ASSERT_TRUE(bar.Create(m_pMain, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 7));
    // A floating frame owned by the main frame, with a bar of its own.
    CMiniFrameWnd* pMini = new CMiniFrameWnd;
    // MFS_SYNCACTIVE and the main frame as owner make this a floating window the main frame
    // updates.
    ASSERT_TRUE(pMini->Create(NULL, "Floating", WS_POPUP | WS_CAPTION | MFS_SYNCACTIVE, CRect(50, 50, 250, 200),
                              m_pMain));
    StandInBar floatingBar(20, 100);
    ASSERT_TRUE(floatingBar.Create(pMini, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 1));
    pMini->ShowWindow(SW_SHOWNA);
    TextDoc* pDoc = New(m_pTextTemplate);
    CFrameWnd* pChild = FrameOf(pDoc);
    // Both frames now owe a layout, so a single idle pass must clear both sets of flags.
    pChild->DelayRecalcLayout();
    m_pMain->m_nIdleFlags |= CFrameWnd::idleLayout;

    // One idle pass is expected to update the main frame's bars with the main frame as target,
    // update the floating window's bars with the mini frame as target, and carry out the pending
    // layouts.
    AfxInternalOnIdle(0);
    EXPECT_EQ(1, bar.m_nUpdates);
    EXPECT_EQ(m_pMain, bar.m_pLastTarget);
    // The frame asks for commands without a handler to be disabled.
    EXPECT_TRUE(bar.m_bLastDisable);
    EXPECT_EQ(1, floatingBar.m_nUpdates);
    EXPECT_EQ(pMini, floatingBar.m_pLastTarget);
    EXPECT_EQ(0u, pChild->m_nIdleFlags);
    EXPECT_EQ(0u, m_pMain->m_nIdleFlags);
    // The bar took its place at the top of the frame.
    EXPECT_EQ(20, RectInParent(CWnd::FromHandle(m_pMain->m_hWndMDIClient)).top);
    floatingBar.DestroyWindow();
    pMini->DestroyWindow();
    bar.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Floating windows

namespace {
class FloatSpy : public CWnd {
public:
    // Each WM_FLOATSTATUS flag is logged in arrival order, and 0 is returned.
    LRESULT OnFloatStatus(WPARAM wParam, LPARAM)
    {
        m_flags.push_back((DWORD)wParam);
        return 0;
    }
    std::vector<DWORD> m_flags;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(FloatSpy, CWnd)
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
END_MESSAGE_MAP()
} // namespace

TEST_F(DocViewTest, FloatingWindowsFollowTheirOwnerFrame)
{
    FloatSpy owned, stranger;
    // owned has the main frame as owner and stranger has none; only owned windows are expected to
    // hear the frame's notifications.
    ASSERT_TRUE(owned.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "owned", WS_POPUP, 0, 0, 50, 50,
                               m_pMain->m_hWnd, NULL));
    ASSERT_TRUE(stranger.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "stranger", WS_POPUP, 0, 0, 50, 50,
                                  NULL, NULL));
    CMiniFrameWnd* pSync = new CMiniFrameWnd;
    // MFS_SYNCACTIVE makes the mini frame follow its owner's activation; MFS_BLOCKSYSMENU is
    // combined with it here.
    ASSERT_TRUE(pSync->Create(NULL, "sync", WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE | MFS_BLOCKSYSMENU,
                              CRect(100, 100, 300, 200), m_pMain));
    CMiniFrameWnd* pPlain = new CMiniFrameWnd;
    ASSERT_TRUE(pPlain->Create(NULL, "plain", WS_POPUP | WS_CAPTION, CRect(100, 250, 300, 350), m_pMain));
    pSync->ShowWindow(SW_SHOWNA);
    pPlain->ShowWindow(SW_SHOWNA);
    EXPECT_TRUE(pSync->GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_EQ(m_pMain->m_hWnd, ::GetWindow(pSync->m_hWnd, GW_OWNER));

    // Only the MFS_SYNCACTIVE frame answers 1 to FS_SYNCACTIVE.
    EXPECT_EQ(1, pSync->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE));
    EXPECT_EQ(0, pPlain->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE));

    m_pMain->NotifyFloatingWindows(FS_DEACTIVATE);
    EXPECT_FALSE(pSync->m_bActive);
    m_pMain->NotifyFloatingWindows(FS_ACTIVATE);
    EXPECT_TRUE(pSync->m_bActive);
    // The owned window received both flags, in the order they were sent.
    ASSERT_EQ(2u, owned.m_flags.size());
    EXPECT_EQ((DWORD)FS_DEACTIVATE, owned.m_flags[0]);
    EXPECT_EQ((DWORD)FS_ACTIVATE, owned.m_flags[1]);
    EXPECT_TRUE(stranger.m_flags.empty());

    // A disabled owner disables its floating windows; a hidden one hides them.
    m_pMain->NotifyFloatingWindows(FS_DISABLE | FS_HIDE);
    // The combined flags act on the plain mini frame as well.
    EXPECT_FALSE(pPlain->IsWindowEnabled());
    EXPECT_FALSE(pPlain->IsWindowVisible());
    m_pMain->NotifyFloatingWindows(FS_ENABLE | FS_SHOW);
    EXPECT_TRUE(pPlain->IsWindowEnabled());
    EXPECT_TRUE(pPlain->IsWindowVisible());

    // MDI children pass the notification to their top-level frame.
    TextDoc* pDoc = New(m_pTextTemplate);
    owned.m_flags.clear();
    // A call made on the MDI child reaches the windows owned by the main frame.
    FrameOf(pDoc)->NotifyFloatingWindows(FS_DEACTIVATE);
    ASSERT_EQ(1u, owned.m_flags.size());
    EXPECT_EQ((DWORD)FS_DEACTIVATE, owned.m_flags[0]);
    pSync->DestroyWindow();
    pPlain->DestroyWindow();
    owned.DestroyWindow();
    stranger.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Help

TEST_F(DocViewTest, HelpModeEndsWithEscapeOrGivesTheCommandsHelp)
{
    // Escape: no help.
    m_pMain->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    // Help mode reads the posted messages; the queued Escape comes first, so help mode ends
    // without a help call.
    m_pMain->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    EXPECT_FALSE(m_pMain->m_bHelpMode);
    EXPECT_TRUE(m_pMain->m_helpCalls.empty());

    // A command chosen in help mode asks for its help instead of running.
    Log::Clear();
    // The posted command waits in the queue until help mode runs. It is then taken as a help
    // request for HID_BASE_COMMAND plus its id, and the empty log shows its handler never ran.
    m_pMain->PostMessage(WM_COMMAND, ID_TEST_FRAMECMD);
    m_pMain->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    EXPECT_FALSE(m_pMain->m_bHelpMode);
    ASSERT_EQ(1u, m_pMain->m_helpCalls.size());
    EXPECT_EQ(HID_BASE_COMMAND + ID_TEST_FRAMECMD, m_pMain->m_helpCalls[0]);
    EXPECT_TRUE(Log::Lines().empty());

    // Outside help mode, the frame's help names the tracked menu item, or
    // the frame itself.
    m_pMain->m_helpCalls.clear();
    m_pMain->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_ROUTE, MF_STRING), (LPARAM)GetMenu(m_pMain->m_hWnd));
    // WM_COMMANDHELP with lParam 0 makes the frame pick the id itself: the tracked item's command
    // help while a menu item is selected, otherwise HID_BASE_RESOURCE plus m_nIDHelp.
    EXPECT_TRUE(m_pMain->SendMessage(WM_COMMANDHELP, 0, 0));
    m_pMain->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_TRUE(m_pMain->SendMessage(WM_COMMANDHELP, 0, 0));
    ASSERT_EQ(2u, m_pMain->m_helpCalls.size());
    EXPECT_EQ(HID_BASE_COMMAND + ID_TEST_ROUTE, m_pMain->m_helpCalls[0]);
    EXPECT_EQ(HID_BASE_RESOURCE + IDR_MAINFRAME, m_pMain->m_helpCalls[1]);
}

TEST_F(DocViewTest, AClickInHelpModeAsksTheWindowUnderIt)
{
    TextDoc* pDoc = New(m_pTextTemplate);
    TextView* pView = ViewOf(pDoc);
    // The frame is brought to the front and painted so WindowFromPoint at the view's centre finds
    // the view; the assert guards this.
    m_pMain->SetForegroundWindow();
    m_pMain->UpdateWindow();
    CRect rect;
    pView->GetWindowRect(&rect);
    CPoint pt = rect.CenterPoint();
    ASSERT_EQ(pView->m_hWnd, ::WindowFromPoint(pt));
    SetCursorPos(pt.x, pt.y);
    CPoint ptClient = pt;
    pView->ScreenToClient(&ptClient);
    // The click is taken from the queue with its point.
    pView->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
    m_pMain->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    ASSERT_EQ(1u, m_pMain->m_helpCalls.size());
    EXPECT_EQ(0x20000u + 4242u, m_pMain->m_helpCalls[0]);
}

// ---------------------------------------------------------------------------
// Tool bars, rebars and the stored bar state

TEST_F(LayoutTest, AToolBarLoadsItsButtonsAndFollowsTheCommands)
{
    // The bar is created with an explicit id and without WS_VISIBLE. Both loads below fail and
    // leave the bar without buttons.
    CToolBar bad;
    ASSERT_TRUE(bad.Create(m_pFrame, WS_CHILD | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 9));
    EXPECT_FALSE(bad.LoadToolBar(IDR_BADBAR)); // shorter than it says
    EXPECT_FALSE(bad.LoadToolBar(12345));      // missing
    EXPECT_EQ(0, bad.GetCount());
    bad.DestroyWindow();

    CToolBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    ASSERT_TRUE(bar.LoadToolBar(IDR_TESTBAR));
    EXPECT_EQ(4, bar.GetCount());
    struct Case {
        int nIndex;
        UINT nID;
    } cases[] = {{0, ID_FILE_NEW}, {1, 0}, {2, ID_TEST_FRAMECMD}, {3, ID_TEST_NOHANDLER}};
    // Each index gives back its id, and for non-zero ids CommandToIndex gives back the index.
    for (const Case& c : cases) {
        EXPECT_EQ(c.nID, bar.GetItemID(c.nIndex));
        if (c.nID != 0) {
            EXPECT_EQ(c.nIndex, bar.CommandToIndex(c.nID));
        }
    }
    // A command not on the bar gives -1.
    EXPECT_EQ(-1, bar.CommandToIndex(ID_TEST_ROUTE));
    // The control wrapper uses the bar's own window.
    EXPECT_EQ(bar.m_hWnd, bar.GetToolBarCtrl().m_hWnd);

    // The frame routes the update: a command without a handler greys.
    m_pFrame->RecalcLayout();
    // The frame routes the update, and commands without a handler come back disabled.
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonEnabled(ID_TEST_NOHANDLER));
    EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonEnabled(ID_TEST_FRAMECMD)); // this plain frame has none

    // Laid out at the top, as high as its buttons plus the margins and the
    // bottom edge of CBRS_TOP.
    CRect rectButton;
    bar.GetItemRect(0, &rectButton);
    CRect rectBar = RectInParent(&bar);
    EXPECT_EQ(0, rectBar.top);
    // Worked: the bar's height is the button height plus the top and bottom margins plus 2 for
    // CBRS_TOP's bottom edge, the same 2 as in ControlBarInsideRect.
    EXPECT_EQ(rectButton.Height() + bar.m_cyTopBorder + bar.m_cyBottomBorder + 2, rectBar.Height());
    EXPECT_EQ(rectBar.bottom, RectInParent(&m_pane).top);
    bar.DestroyWindow();
}

// The strip's background colour (its top-left pixel) is transparent: the
// buttons show the bar's face around their pictures, never the magenta.
TEST_F(LayoutTest, AToolBarDrawsItsImagesWithTheBackgroundMaskedOut)
{
    CToolBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    ASSERT_TRUE(bar.LoadToolBar(IDR_MASKBAR));
    HIMAGELIST hil = (HIMAGELIST)bar.SendMessage(TB_GETIMAGELIST);
    ASSERT_TRUE(hil != NULL);
    EXPECT_EQ(2, ImageList_GetImageCount(hil));

    // An off-screen 16x16 bitmap compatible with the screen to draw into.
    HDC hdcScreen = ::GetDC(NULL);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, 16, 16);
    ::ReleaseDC(NULL, hdcScreen);
    HGDIOBJ hOld = ::SelectObject(hdc, hbm);
    struct Case {
        int iImage;
        COLORREF clrInside;
    } cases[] = {{0, RGB(0, 0, 0)}, {1, RGB(0, 0, 255)}};
    // Each image is drawn on white. White corners show the strip's background pixels were masked
    // out, and the centre shows the image's own colour.
    for (const Case& c : cases) {
        RECT rc = {0, 0, 16, 16};
        ::FillRect(hdc, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        ASSERT_TRUE(ImageList_Draw(hil, c.iImage, hdc, 0, 0, ILD_TRANSPARENT));
        EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(hdc, 1, 1)) << c.iImage;
        EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(hdc, 14, 14)) << c.iImage;
        EXPECT_EQ(c.clrInside, ::GetPixel(hdc, 7, 7)) << c.iImage;
    }
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);

    // Loading again replaces the images (the old list is freed by the bar).
    ASSERT_TRUE(bar.LoadBitmap(IDR_MASKBAR));
    // The count stays 2 rather than 4, so loading replaces the images instead of adding to them.
    EXPECT_EQ(2, ImageList_GetImageCount((HIMAGELIST)bar.SendMessage(TB_GETIMAGELIST)));
    bar.DestroyWindow();
}

TEST_F(LayoutTest, ARebarHoldsBarsAsBandsAndTakesItsHeight)
{
    CReBar rebar;
    ASSERT_TRUE(rebar.Create(m_pFrame));
    CToolBar bar;
    // The tool bar's parent is the rebar, not the frame.
    ASSERT_TRUE(bar.CreateEx(&rebar, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
    ASSERT_TRUE(bar.LoadToolBar(IDR_TESTBAR));
    // AddBar turns the tool bar into one band.
    ASSERT_TRUE(rebar.AddBar(&bar));
    EXPECT_EQ(1u, rebar.GetReBarCtrl().GetBandCount());
    EXPECT_EQ(rebar.m_hWnd, ::GetParent(bar.m_hWnd));
    m_pFrame->RecalcLayout();
    CRect rectRebar = RectInParent(&rebar);
    EXPECT_EQ(0, rectRebar.top);
    // The 2 is the bottom edge added to the rebar control's own bar height.
    EXPECT_EQ((int)rebar.GetReBarCtrl().GetBarHeight() + 2, rectRebar.Height()); // and the bottom edge
    EXPECT_GT(rectRebar.Height(), 0);
    EXPECT_EQ(rectRebar.bottom, RectInParent(&m_pane).top);
    bar.DestroyWindow();
    rebar.DestroyWindow();
}

TEST_F(DocViewTest, TheBarsVisibilityIsStoredAndRestored)
{
    StandInBar status(20, 100), tools(25, 100);
    ASSERT_TRUE(status.Create(m_pMain, CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(tools.Create(m_pMain, CBRS_TOP, AFX_IDW_TOOLBAR));
    // The tool bar is hidden at once, before the state is saved.
    m_pMain->ShowControlBar(&tools, FALSE, FALSE);
    // Writes a summary section plus one section per bar, all named from the given prefix.
    m_pMain->SaveBarState("Control Bar State");
    EXPECT_EQ(2u, App().GetProfileInt("Control Bar State-Summary", "Bars", 0));
    EXPECT_EQ((UINT)AFX_IDW_STATUS_BAR, App().GetProfileInt("Control Bar State-Bar0", "BarID", 0));
    // The default 9 tells a missing key apart from a stored 0.
    EXPECT_EQ(1u, App().GetProfileInt("Control Bar State-Bar0", "Visible", 9));
    EXPECT_EQ(0u, App().GetProfileInt("Control Bar State-Bar1", "Visible", 9));

    // Swapped on screen, then restored from the profile.
    m_pMain->ShowControlBar(&tools, TRUE, FALSE);
    m_pMain->ShowControlBar(&status, FALSE, FALSE);
    // Loading restores both bars and lays out again; with the top bar hidden, the MDI client
    // starts at y 0.
    m_pMain->LoadBarState("Control Bar State");
    EXPECT_TRUE(status.IsVisible());
    EXPECT_FALSE(tools.IsVisible());
    EXPECT_EQ(0, RectInParent(CWnd::FromHandle(m_pMain->m_hWndMDIClient)).top);

    // Damaged values change nothing.
    App().WriteProfileInt("Control Bar State-Bar0", "Visible", 7);
    App().WriteProfileInt("Control Bar State-Summary", "Bars", -3);
    m_pMain->LoadBarState("Control Bar State");
    EXPECT_TRUE(status.IsVisible());
    // With the count back at 2 but Bar0's Visible still 7, the status bar keeps its current
    // visibility.
    App().WriteProfileInt("Control Bar State-Summary", "Bars", 2);
    m_pMain->LoadBarState("Control Bar State");
    EXPECT_TRUE(status.IsVisible());
    status.DestroyWindow();
    tools.DestroyWindow();
}
