// Auto-hide panels, their group tabs and the slide-out window.
#include <qx/autohide.h>
#include <qx/dockingpane.h>
#include <qx/drawing.h>
#include <qx/panelayout.h>
#include <qx/panemanager.h>
#include <qx/panepaint.h>
#include <qx/propexchange.h>
#include <qx/splittercontainer.h>
#include <qx/tabbedcontainer.h>
#include <qx/tabpaint.h>
#include <qx/toolkitres.h>
#include "dragovertarget.h"

#include <fx/oledrop.h>

#include <algorithm>
#include <cstdio>

namespace {

// Window class used by every slide-out. RegisterSlideOutClass registers it once, and Create passes
// it to CreateEx.
const char kSlideOutClass[] = "QXPDockingPaneAutoHideWnd";
// Room between two groups on a strip, on top of the tab margins.
const int kGroupGap = 8;

// Registers the class only when GetClassInfoA cannot find it, so each slide-out constructor can
// call this safely. The class procedure is DefWindowProcA; because the window is created through
// CWnd::CreateEx, its messages still reach the MFC message map below.
void RegisterSlideOutClass()
{
    WNDCLASSA wc = {};
    if (::GetClassInfoA(AfxGetInstanceHandle(), kSlideOutClass, &wc))
        return;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = kSlideOutClass;
    AfxRegisterClass(&wc);
}

// The panes of a group in order (the group itself when it is a pane).
std::vector<CQXPDockingPane*> PanesOf(CPaneBase* pGroup)
{
    // Stays empty for a null group, which callers read as a group with nothing to show.
    std::vector<CQXPDockingPane*> v;
    if (!pGroup)
        return v;
    // A docking pane is a one-member group. A container contributes only its direct children of
    // docking-pane type, in container order. Any other kind of group yields an empty list.
    if (pGroup->GetType() == paneTypeDockingPane) {
        v.push_back(static_cast<CQXPDockingPane*>(pGroup));
    } else if (CPaneContainerBase* c = dynamic_cast<CPaneContainerBase*>(pGroup)) {
        for (CPaneBase* p : c->GetPanes())
            if (p->GetType() == paneTypeDockingPane)
                v.push_back(static_cast<CQXPDockingPane*>(p));
    }
    return v;
}

// Drag-over target registered on the panel window. During an OLE drag, hovering a tab slides that
// pane out so the user can drop into it. It never accepts a drop on the strip itself.
class PanelDropTarget : public DragOverTarget {
public:
    explicit PanelDropTarget(AutoHidePanel* pPanel) : m_pPanel(pPanel) {}
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) override
    {
        CDockingPanePaintManager* pPaint = m_pPanel->GetPaintManager();
        CQXPDockingPane* pPane = m_pPanel->HitTest(point);
        CQXPDockingPaneAutoHideWnd* pOut = m_pPanel->GetSlideOut();
        // Opens the pane only when the paint manager enables m_bDragSlidesOut and the pane is not
        // already shown. Repeated drag-over messages over the same tab therefore do not reopen it.
        if (pPane && pPaint && pPaint->m_bDragSlidesOut && (!pOut || pOut->GetShownPane() != pPane))
            m_pPanel->ShowPane(pPane, FALSE);
        return DROPEFFECT_NONE;
    }

private:
    AutoHidePanel* m_pPanel;
};

// TRUE for the window itself or any descendant of it. A null handle on either side gives FALSE.
BOOL IsWindowOrChild(HWND hParent, HWND h)
{
    return hParent && h && (h == hParent || ::IsChild(hParent, h));
}

} // namespace

// ---------------------------------------------------------------------------
// Group tabs.

AutoHideGroupTabs::AutoHideGroupTabs(AutoHidePanel* pPanel, CPaneBase* pGroup)
    : m_pPanel(pPanel), m_pGroup(pGroup), m_nLength(0)
{
    // Every navigation button is set to mode 0 and reordering is turned off. The item order
    // therefore always comes from the group, which Sync rebuilds by index.
    for (CQXPTabManagerNavigateButton* b : m_arrNavigateButtons)
        b->m_nMode = 0;
    SetAllowReorder(FALSE);
}

// Maps the panel side to a tab position: left gives tabPositionRight, right gives tabPositionLeft,
// top gives tabPositionBottom. Any other value, such as the bottom side, gives tabPositionTop.
int AFXAPI AutoHideGroupTabs::PositionOfSide(int nSide)
{
    switch (nSide) {
    case dockLeftOf: return tabPositionRight;
    case dockRightOf: return tabPositionLeft;
    case dockTopOf: return tabPositionBottom;
    default: return tabPositionTop;
    }
}

// Either link of the chain may be missing; callers must handle a NULL painter.
CQXPTabPainter* AutoHideGroupTabs::GetPaintManager() const
{
    CDockingPanePaintManager* p = m_pPanel ? m_pPanel->GetPaintManager() : NULL;
    return p ? p->GetPanelTabPainter() : NULL;
}

// The tabs have no window of their own, so the rectangle is invalidated on the panel window. The
// animation flag is ignored. Erasing is off because DrawPanel fills the whole client area itself.
void AutoHideGroupTabs::RedrawControl(LPCRECT lpRect, BOOL /*bAnimate*/)
{
    if (m_pPanel && m_pPanel->GetSafeHwnd())
        ::InvalidateRect(m_pPanel->GetSafeHwnd(), lpRect, FALSE);
}

// The image is the manager's pane icon cast to DWORD_PTR. Without a panel or manager it is 0.
DWORD_PTR AutoHideGroupTabs::GetItemImage(const CQXPTabManagerItem* pItem) const
{
    CQXPDockingPane* pPane = GetPane(pItem);
    CQXPDockingPaneManager* pManager = m_pPanel ? m_pPanel->GetDockingPaneManager() : NULL;
    return pManager ? (DWORD_PTR)pManager->GetPaneIcon(pPane) : 0;
}

BOOL AutoHideGroupTabs::DrawItemImage(HDC hDC, POINT pt, CQXPTabManagerItem* pItem, BOOL bDraw, SIZE szIcon,
                                      int nState) const
{
    CQXPDockingPaneManager* pManager = m_pPanel ? m_pPanel->GetDockingPaneManager() : NULL;
    return pManager && pManager->DrawPaneIcon(hDC, pt, GetPane(pItem), szIcon, nState, bDraw);
}

// m_dwData holds the pane pointer that Sync stored. A null item gives NULL.
CQXPDockingPane* AutoHideGroupTabs::GetPane(const CQXPTabManagerItem* pItem) const
{
    return pItem ? reinterpret_cast<CQXPDockingPane*>(pItem->m_dwData) : NULL;
}

// Makes the items match PanesOf(group). It trims surplus items from the end and appends missing
// ones with AddItem(-1). It then overwrites each item by index with the pane's title, tooltip,
// enabled bit, pointer and tab colour. The selected item is the tabbed container's selected pane;
// otherwise it is the first item. An empty group leaves the selection NULL.
void AutoHideGroupTabs::Sync()
{
    std::vector<CQXPDockingPane*> panes = PanesOf(m_pGroup);
    while (GetItemCount() > (int)panes.size())
        DeleteItem(GetItemCount() - 1);
    while (GetItemCount() < (int)panes.size())
        AddItem(-1);
    CQXPDockingPane* pSelected = NULL;
    if (CQXPDockingPaneTabbedContainer* t = dynamic_cast<CQXPDockingPaneTabbedContainer*>(m_pGroup))
        pSelected = t->GetSelected();
    CQXPTabManagerItem* pSelItem = NULL;
    for (size_t i = 0; i < panes.size(); ++i) {
        CQXPTabManagerItem* pItem = GetItem((int)i);
        pItem->m_strCaption = panes[i]->GetTitle();
        pItem->m_strToolTip = panes[i]->GetTitle();
        // Only bit 0 of GetEnabled decides whether the tab is enabled.
        pItem->m_bEnabled = (panes[i]->GetEnabled() & 1) != 0;
        pItem->m_dwData = reinterpret_cast<DWORD_PTR>(panes[i]);
        pItem->m_clrItem = panes[i]->GetTabColor();
        // A lone pane, or a container with no selection, selects the first tab.
        if (panes[i] == pSelected || (!pSelected && i == 0))
            pSelItem = pItem;
    }
    m_pSelected = pSelItem;
}

// ---------------------------------------------------------------------------
// Panel.

AutoHidePanel::AutoHidePanel(DockingLayoutStore* pLayout)
    : CPaneContainerBase(paneTypeAutoHidePanel, pLayout), m_nDirection(0), m_pSlideOut(NULL),
      m_pDropTarget(new PanelDropTarget(this))
{
    // Starting empty makes the first OnSizeParent always see a changed rectangle.
    SetRectEmpty(&m_rcLast);
}

AutoHidePanel::~AutoHidePanel()
{
    // Order matters. The slide-out is destroyed first, so it no longer calls back into this panel.
    // Next the tabs are freed. Then the drop target is revoked and released before the panel
    // window goes.
    if (m_pSlideOut)
        m_pSlideOut->CloseNow(TRUE);
    m_pSlideOut = NULL;
    for (AutoHideGroupTabs* t : m_arrTabs)
        delete t;
    m_arrTabs.clear();
    m_pDropTarget->Revoke();
    m_pDropTarget->InternalRelease();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void AutoHidePanel::AddGroup(CPaneBase* pGroup)
{
    if (!pGroup)
        return;
    // Focus is read before re-parenting. If it was inside the group, it is handed to the docking
    // site instead of staying in a group that is now reached only through its tab.
    HWND hFocus = ::GetFocus();
    BOOL bHadFocus = IsWindowOrChild(pGroup->GetPaneHwnd(), hFocus);
    // The group is inserted and linked to this panel and its docking site. The tabs are rebuilt,
    // and the frame layout is recalculated because the strip can change from 0 to its full
    // thickness.
    InsertChild(pGroup, NULL, TRUE);
    pGroup->SetParentContainer(this);
    pGroup->SetDockingSite(GetDockingSite());
    pGroup->OnParentContainerChanged(this);
    if (bHadFocus && GetDockingSite())
        ::SetFocus(GetDockingSite());
    SyncTabs();
    Invalidate();
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->RecalcFrameLayout(NULL, TRUE);
}

void AutoHidePanel::RemovePane(CPaneBase* pPane)
{
    // A slide-out showing this group is closed first, so its window is not left holding a
    // container that is leaving. If UnlinkChild reports the pane was not a child, nothing else
    // changes.
    if (m_pSlideOut && static_cast<CPaneBase*>(m_pSlideOut->GetContainer()) == pPane)
        m_pSlideOut->CloseNow(FALSE);
    if (!UnlinkChild(pPane))
        return;
    pPane->SetParentContainer(NULL);
    SyncTabs();
    Invalidate();
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->RecalcFrameLayout(NULL, TRUE);
}

// True only with no children at all. A panel can be non-empty yet show nothing when its groups
// hold no docking panes, because GetVisibleGroups skips those.
BOOL AutoHidePanel::IsEmpty() const
{
    return m_lstPanes.empty();
}

PaneObjectList AutoHidePanel::GetVisibleGroups() const
{
    PaneObjectList v;
    for (CPaneBase* p : m_lstPanes)
        if (!PanesOf(p).empty())
            v.push_back(p);
    return v;
}

// Strip thickness is 0 without visible groups, so the panel takes no room. It is 24 without a tab
// painter. Otherwise it is the button height plus the top and bottom header margins, for example
// 20 + 2 + 2 = 24.
int AutoHidePanel::GetStripSize() const
{
    if (GetVisibleGroups().empty())
        return 0;
    CDockingPanePaintManager* pPaint = GetPaintManager();
    CQXPTabPainter* pTabs = pPaint ? pPaint->GetPanelTabPainter() : NULL;
    if (!pTabs)
        return 24;
    RECT m = pTabs->GetHeaderMargin();
    return pTabs->GetButtonHeight() + m.top + m.bottom;
}

void AutoHidePanel::Invalidate()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, NULL, FALSE);
}

// Creates the window lazily. Creation is skipped if the window exists, if there is no layout,
// while the layout is loading, or when m_bUserLayout is set. The zero-size rectangle is corrected
// by OnSizeParent, and the drop target is registered only when creation succeeds.
void AutoHidePanel::CreatePanelWindow()
{
    if (m_hWnd || !m_pLayout || m_pLayout->IsLoading() || m_pLayout->m_bUserLayout)
        return;
    HWND hSite = GetDockingSite();
    if (!hSite || !::IsWindow(hSite))
        return;
    RECT rc = {0, 0, 0, 0};
    if (CreateEx(0, "QXPDockingPaneAutoHidePanel", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rc,
                 CWnd::FromHandle(hSite), 0))
        m_pDropTarget->Register(this);
}

AutoHideGroupTabs* AutoHidePanel::FindTabs(const CPaneBase* pGroup) const
{
    for (AutoHideGroupTabs* t : m_arrTabs)
        if (t->GetGroup() == pGroup)
            return t;
    return NULL;
}

// Builds a new tab list in visible-group order. Existing tab objects are reused by taking them out
// of m_arrTabs, and missing ones are created. Whatever is left in m_arrTabs belongs to groups that
// are gone and is deleted before the swap.
void AutoHidePanel::SyncTabs()
{
    PaneObjectList groups = GetVisibleGroups();
    std::vector<AutoHideGroupTabs*> tabs;
    for (CPaneBase* g : groups) {
        AutoHideGroupTabs* t = FindTabs(g);
        if (!t)
            t = new AutoHideGroupTabs(this, g);
        else
            m_arrTabs.erase(std::find(m_arrTabs.begin(), m_arrTabs.end(), t));
        t->Sync();
        tabs.push_back(t);
    }
    for (AutoHideGroupTabs* t : m_arrTabs)
        delete t;
    m_arrTabs.swap(tabs);
}

// Lays the groups end to end along the strip, each starting where the previous one ended plus its
// margins and kGroupGap. Each group's length is the farthest visible item edge minus its start.
// Example: on a horizontal strip at pos 0 with items ending at 150 and margins of 2 each,
// m_nLength is 150 and the next group starts at 150+2+2+8 = 162.
void AutoHidePanel::LayoutTabs(const RECT& rcStrip)
{
    CDockingPanePaintManager* pPaint = GetPaintManager();
    CQXPTabPainter* pPainter = pPaint ? pPaint->GetPanelTabPainter() : NULL;
    if (!pPainter)
        return;
    pPainter->SetPosition(AutoHideGroupTabs::PositionOfSide(m_nDirection));
    RECT m = pPainter->GetHeaderMargin();
    BOOL bVert = m_nDirection == dockLeftOf || m_nDirection == dockRightOf;
    int pos = bVert ? rcStrip.top : rcStrip.left;
    // Side strips start below the top strip.
    if (bVert && m_pLayout)
        if (AutoHidePanel* pTop = m_pLayout->GetPanel(dockTopOf))
            pos += pTop->GetStripSize();
    // The DC is only for measuring items in Reposition. It is released after the loop.
    HDC hDC = ::GetDC(m_hWnd);
    for (AutoHideGroupTabs* t : m_arrTabs) {
        RECT rc = rcStrip;
        if (bVert)
            rc.top = pos;
        else
            rc.left = pos;
        // Resetting the scroll offset makes the measured item rectangles begin at pos rather than
        // at a scrolled position.
        t->SetScrollOffset(0);
        t->Reposition(hDC, rc);
        int end = pos;
        for (CQXPTabManagerItem* p : t->m_arrItems)
            if (p->IsVisible())
                end = std::max<int>(end, bVert ? p->GetRect().bottom : p->GetRect().right);
        t->m_nLength = end - pos;
        pos = end + m.left + m.right + kGroupGap;
    }
    ::ReleaseDC(m_hWnd, hDC);
}

// Frame layout hook. rect is the area still free. Without visible groups it closes the slide-out
// and empties the window rectangle; in a moving pass it also destroys the window. Otherwise it
// creates the window when needed, carves the strip from the panel's side, lays out the tabs and,
// in a moving pass, places the window.
void AutoHidePanel::OnSizeParent(HWND hParent, const RECT& rect, AFX_SIZEPARENTPARAMS* lpParams)
{
    if (hParent)
        m_hDockingSite = hParent;
    PaneObjectList groups = GetVisibleGroups();
    // Only a pass carrying a deferred-window-position handle moves or creates windows. Other
    // passes just compute rectangles.
    BOOL bMove = lpParams && lpParams->hDWP;
    if (groups.empty()) {
        if (m_pSlideOut)
            m_pSlideOut->CloseNow(FALSE);
        if (bMove && m_hWnd && ::IsWindow(m_hWnd)) {
            m_pDropTarget->Revoke();
            DestroyWindow();
        }
        SetRectEmpty(&m_rcWindow);
        SyncTabs();
        if (lpParams)
            lpParams->rect = rect;
        return;
    }
    if (bMove)
        CreatePanelWindow();
    // A changed area makes the slide-out's target rectangle stale. It is closed only in a moving
    // pass, but the new area is remembered either way.
    if (!::EqualRect(&rect, &m_rcLast)) {
        if (m_pSlideOut && bMove)
            m_pSlideOut->CloseNow(FALSE);
        m_rcLast = rect;
    }
    // A slide-out whose group lost its panes or left the panel goes.
    if (m_pSlideOut) {
        CPaneBase* c = m_pSlideOut->GetContainer();
        // The slide-out goes if its container is gone, now sits in another container, or has no
        // docking panes left.
        if (!c || c->GetContainer() != this || PanesOf(c).empty())
            m_pSlideOut->CloseNow(FALSE);
    }
    RECT rc = rect;
    int n = GetStripSize();
    // Example: on the left side, rect {0,0,800,600} with a strip of 24 gives m_rcWindow
    // {0,0,24,600}.
    switch (m_nDirection) {
    case dockLeftOf: rc.right = rc.left + n; break;
    case dockRightOf: rc.left = rc.right - n; break;
    case dockTopOf: rc.bottom = rc.top + n; break;
    default: rc.top = rc.bottom - n; break;
    }
    m_rcWindow = rc;
    SyncTabs();
    // Client coordinates of the panel window, which is where tab rectangles and hit tests work.
    RECT rcLocal = {0, 0, rc.right - rc.left, rc.bottom - rc.top};
    // Left and right strips count from the frame rectangle's top.
    LayoutTabs(rcLocal);
    if (bMove && m_hWnd) {
        ::SetWindowPos(m_hWnd, NULL, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ::InvalidateRect(m_hWnd, NULL, FALSE);
        // An open slide-out stays above everything the pass moved.
        if (m_pSlideOut && m_pSlideOut->GetSafeHwnd())
            ::SetWindowPos(m_pSlideOut->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    // The rectangle is handed back unchanged, so this method does not itself shrink the area given
    // to later layout steps.
    if (lpParams)
        lpParams->rect = rect;
}

// pt must be in panel client coordinates, because LayoutTabs places the tabs in those. The first
// group with an item under the point wins.
CQXPDockingPane* AutoHidePanel::HitTest(POINT pt) const
{
    for (AutoHideGroupTabs* t : m_arrTabs)
        if (CQXPTabManagerItem* p = t->CQXPTabManager::HitTest(pt))
            return t->GetPane(p);
    return NULL;
}

// Called by a closing or destroyed slide-out. It clears the pointer only when pWnd is the current
// one, so an older window still closing on a delay cannot clear a newer one.
void AutoHidePanel::ForgetSlideOut(CQXPDockingPaneAutoHideWnd* pWnd)
{
    if (m_pSlideOut == pWnd) {
        m_pSlideOut = NULL;
        Invalidate();
    }
}

void AutoHidePanel::CloseAllSlideOuts()
{
    // Without a layout only this panel's slide-out closes. Otherwise the panels of all four layout
    // slots (0 to 3) close theirs.
    if (!m_pLayout) {
        CloseSlideOut(FALSE);
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (AutoHidePanel* p = m_pLayout->GetPanel(i))
            p->CloseSlideOut(FALSE);
}

void AutoHidePanel::CloseSlideOut(BOOL bDelayed)
{
    if (!m_pSlideOut)
        return;
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    CQXPDockingPane* pPane = m_pSlideOut->GetShownPane();
    // A nonzero answer to paneActionCollapsing vetoes the close and leaves everything as it was.
    if (pManager && pManager->NotifyAction(paneActionCollapsing, pPane))
        return;
    if (pManager)
        pManager->NotifyAction(paneActionCollapsed, pPane);
    // The notification handlers may already have closed the window, which clears m_pSlideOut
    // through ForgetSlideOut.
    if (!m_pSlideOut)
        return;
    // A delayed close lets the window linger until its timerClose fires. Either way the panel
    // drops its pointer at once.
    if (bDelayed)
        m_pSlideOut->CloseDelayed();
    else
        m_pSlideOut->CloseNow(FALSE);
    m_pSlideOut = NULL;
    Invalidate();
}

// Opens pane in a slide-out. The pane must sit in a tabbed container that is a direct child of
// this panel. If that exact pane is already out, it only takes focus on request and reverses a
// collapse in progress. Otherwise it closes slide-outs on every side, asks for
// paneActionExpanding, selects the pane, and creates the window.
void AutoHidePanel::ShowPane(CQXPDockingPane* pPane, BOOL bSetFocus)
{
    CQXPDockingPaneTabbedContainer* pContainer =
        pPane ? dynamic_cast<CQXPDockingPaneTabbedContainer*>(pPane->GetContainer()) : NULL;
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    if (!pContainer || pContainer->GetContainer() != this || !pManager)
        return;
    if (m_pSlideOut && m_pSlideOut->GetContainer() == pContainer && m_pSlideOut->GetShownPane() == pPane) {
        if (bSetFocus)
            pContainer->SelectPane(pPane, TRUE, FALSE);
        if (m_pSlideOut->IsCollapsing())
            m_pSlideOut->HoverCheck();
        return;
    }
    CloseAllSlideOuts();
    if (m_pSlideOut)
        return; // the owner kept a window of this panel out
    if (pManager->NotifyAction(paneActionExpanding, pPane))
        return;
    // Selection must come before Create, because Create sizes itself from GetShownPane, which is
    // the container's selected pane.
    pContainer->SelectPane(pPane, FALSE, TRUE);
    CQXPDockingPaneAutoHideWnd* pWnd = new CQXPDockingPaneAutoHideWnd(this, pContainer);
    // If creation fails, the object has no window and is deleted here; m_pSlideOut is untouched.
    if (!pWnd->Create()) {
        delete pWnd;
        return;
    }
    m_pSlideOut = pWnd;
    if (bSetFocus)
        pContainer->SelectPane(pPane, TRUE, FALSE);
    // The tabs are synced again because the selection in the group just changed.
    SyncTabs();
    Invalidate();
    pManager->RecalcFrameLayout(NULL, FALSE);
}

// Paints the background as a solid colour or a horizontal gradient. A colour of (COLORREF)-1 means
// unset and takes the other colour's value. Then only the tab strips that meet the clip box are
// drawn.
void AutoHidePanel::DrawPanel(HDC hDC)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    CDockingPanePaintManager* pPaint = GetPaintManager();
    COLORREF clrA = pPaint ? pPaint->m_clrPanelBack[0] : ::GetSysColor(COLOR_3DFACE);
    COLORREF clrB = pPaint ? pPaint->m_clrPanelBack[1] : clrA;
    if (clrA == (COLORREF)-1)
        clrA = clrB;
    if (clrB == (COLORREF)-1)
        clrB = clrA;
    if (clrA == clrB) {
        CDC::FromHandle(hDC)->FillSolidRect(&rc, clrA);
    } else {
        // Wide enough that strips on every side share one gradient.
        RECT rcGrad = rc;
        // Example: if SM_CXFULLSCREEN gives 1920, a strip 24 pixels wide is filled from a gradient
        // 960 wide, clipped to the client rectangle.
        int half = ::GetSystemMetrics(SM_CXFULLSCREEN) / 2;
        if (rcGrad.right - rcGrad.left < half)
            rcGrad.right = rcGrad.left + half;
        DrawHelpers::Instance()->FillGradientClipped(hDC, &rcGrad, clrA, clrB, TRUE, &rc);
    }
    CQXPTabPainter* pPainter = pPaint ? pPaint->GetPanelTabPainter() : NULL;
    if (!pPainter)
        return;
    pPainter->SetPosition(AutoHideGroupTabs::PositionOfSide(m_nDirection));
    RECT rcClip;
    ::GetClipBox(hDC, &rcClip);
    for (AutoHideGroupTabs* t : m_arrTabs) {
        RECT rcGroup = t->m_rcControl, rcTest;
        if (::IntersectRect(&rcTest, &rcGroup, &rcClip))
            pPainter->DrawTabStrip(t, hDC, rcGroup);
    }
}

BEGIN_MESSAGE_MAP(AutoHidePanel, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEHOVER()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void AutoHidePanel::OnPaint()
{
    CPaintDC dc(this);
    DrawPanel(dc.GetSafeHdc());
}

LRESULT AutoHidePanel::OnPrintClient(WPARAM wParam, LPARAM)
{
    DrawPanel((HDC)wParam);
    return 0;
}

BOOL AutoHidePanel::OnEraseBkgnd(CDC*)
{
    // Returning TRUE skips the default erase, since DrawPanel fills every pixel of the client
    // area.
    return TRUE;
}

void AutoHidePanel::OnMouseMove(UINT, CPoint point)
{
    // Every strip gets the point for hot tracking. Hover and leave tracking is requested only
    // while the cursor is over a tab.
    for (AutoHideGroupTabs* t : m_arrTabs)
        t->TrackMouse(m_hWnd, point);
    if (HitTest(point)) {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_HOVER | TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&tme);
    }
}

void AutoHidePanel::OnMouseLeave()
{
    // (-1,-1) lies outside every tab, so each strip drops its hot item.
    POINT pt = {-1, -1};
    for (AutoHideGroupTabs* t : m_arrTabs)
        t->TrackMouse(m_hWnd, pt);
}

void AutoHidePanel::OnMouseHover(UINT, CPoint point)
{
    CQXPDockingPane* pPane = HitTest(point);
    CQXPDockingPane* pShown = m_pSlideOut ? m_pSlideOut->GetShownPane() : NULL;
    // Hovering opens a different pane only while this thread has an active window. Hovering the
    // pane already shown does nothing.
    if (pPane && pPane != pShown && ::GetActiveWindow())
        ShowPane(pPane, FALSE);
}

void AutoHidePanel::OnLButtonDown(UINT, CPoint point)
{
    CQXPDockingPane* pPane = HitTest(point);
    if (!pPane)
        return;
    // A click on the pane already fully out just focuses it. A click on another pane, or on one
    // that is collapsing, goes through ShowPane with focus, which also reverses the collapse.
    if (m_pSlideOut && m_pSlideOut->GetShownPane() == pPane && !m_pSlideOut->IsCollapsing())
        pPane->SetFocus();
    else
        ShowPane(pPane, TRUE);
}

void AutoHidePanel::OnRButtonDown(UINT, CPoint point)
{
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    // A right click on a tab is only forwarded to the manager as DOCKINGPANE_AUTOHIDE_RCLICK, with
    // the pane pointer as LPARAM.
    if (CQXPDockingPane* pPane = HitTest(point))
        if (pManager)
            pManager->Notify(DOCKINGPANE_AUTOHIDE_RCLICK, (LPARAM)pPane);
}

CPaneBase* AutoHidePanel::Clone(DockingLayoutStore* pLayout, PaneCloneMap* pMap, DWORD dwIgnoredOptions)
{
    // If the base clone is not an AutoHidePanel, it is returned as is. Otherwise the side is
    // copied before any group is added. Each child is cloned into the same layout and map, and
    // failed clones are skipped.
    CPaneBase* pBase = CPaneBase::Clone(pLayout, pMap, dwIgnoredOptions);
    AutoHidePanel* pClone = dynamic_cast<AutoHidePanel*>(pBase);
    if (!pClone)
        return pBase;
    pClone->m_nDirection = m_nDirection;
    for (CPaneBase* p : m_lstPanes)
        if (CPaneBase* c = p->Clone(pLayout, pMap, dwIgnoredOptions))
            pClone->AddGroup(c);
    return pClone;
}

BOOL AutoHidePanel::DoPropExchange(CQXPPropExchange* pPX, PaneExchangeContext& ctx)
{
    // Storing writes Direction, the group count, and one Pane-n index per group from ctx.IndexOf.
    // Loading reads the same keys, validates every value, and adds each group through AddGroup.
    if (!CPaneBase::DoPropExchange(pPX, ctx))
        return FALSE;
    ExchangeIntProp(pPX, "Direction", &m_nDirection, 0);
    int nCount = (int)m_lstPanes.size();
    ExchangeIntProp(pPX, "Panes", &nCount, 0);
    char szKey[32];
    if (pPX->IsStoring()) {
        for (int i = 0; i < nCount; ++i) {
            int nIndex = ctx.IndexOf(m_lstPanes[i]);
            // Keys are 1-based, so the first group is stored under "Pane-1".
            snprintf(szKey, sizeof(szKey), "Pane-%d", i + 1);
            ExchangeIntProp(pPX, szKey, &nIndex, 0);
        }
        return TRUE;
    }
    // A side outside 0..3 names no slot of the layout: refused as damaged.
    if (m_nDirection < 0 || m_nDirection > 3 || !ctx.m_pLayout || ctx.m_pLayout->GetPanel(m_nDirection))
        return FALSE;
    // A count below 0, or above the number of objects in the context, is refused before any group
    // is read. For example, a count of 6 with 5 objects fails.
    if (nCount < 0 || nCount > (int)ctx.m_objects.size())
        return FALSE;
    for (int i = 0; i < nCount; ++i) {
        int nIndex = 0;
        snprintf(szKey, sizeof(szKey), "Pane-%d", i + 1);
        ExchangeIntProp(pPX, szKey, &nIndex, 0);
        // Each index must resolve to an object this panel may adopt, and that object must be a
        // tabbed container or a single docking pane. Any failure ends the load with FALSE.
        CPaneBase* p = ctx.Lookup(nIndex);
        if (!p || !ctx.CanAdopt(this, p))
            return FALSE;
        if (p->GetType() != paneTypeTabbedContainer && p->GetType() != paneTypeDockingPane)
            return FALSE;
        AddGroup(p);
    }
    // The panel is registered in its layout slot only after every group has loaded. A slot that
    // already held a panel was refused above, so loading never replaces one.
    ctx.m_pLayout->SetPanel(m_nDirection, this);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Slide-out window.

CQXPDockingPaneAutoHideWnd::CQXPDockingPaneAutoHideWnd(AutoHidePanel* pPanel,
                                                       CQXPDockingPaneTabbedContainer* pContainer)
    : m_pPanel(pPanel), m_pContainer(pContainer), m_nDirection(pPanel ? pPanel->GetDirection() : 0),
      m_bVertStrip(FALSE), m_nStep(0), m_nSteps(1), m_bCollapsing(FALSE), m_nHoverCountdown(kHoverCount),
      m_bResizing(FALSE), m_bClosing(FALSE), m_nTimers(0)
{
    // m_nSteps stays 1 until Create computes the animation. m_nDirection is copied from the panel
    // here and never changes afterwards.
    SetRectEmpty(&m_rcTarget);
    RegisterSlideOutClass();
}

CQXPDockingPaneAutoHideWnd::~CQXPDockingPaneAutoHideWnd()
{
    // Detach removes the handle from the CWnd, so neither OnDestroy nor PostNcDestroy runs for
    // this object while the window is destroyed, and nothing deletes it a second time.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        // Deleted without its window closing first: nothing may call back.
        m_pPanel = NULL;
        m_pContainer = NULL;
        ::DestroyWindow(Detach());
    }
}

void CQXPDockingPaneAutoHideWnd::PostNcDestroy()
{
    // Once its window exists the object owns itself and is freed after the last window message.
    delete this;
}

CQXPDockingPane* CQXPDockingPaneAutoHideWnd::GetShownPane() const
{
    // The shown pane is whatever the group currently selects, so switching tabs inside the group
    // changes it.
    return m_pContainer ? m_pContainer->GetSelected() : NULL;
}

RECT CQXPDockingPaneAutoHideWnd::GetDockedArea() const
{
    // Without a layout or top container the area stays empty. The size clamps in Create and
    // GetResizeLimits then fall back to their minimums.
    RECT rc = {0, 0, 0, 0};
    DockingLayoutStore* pLayout = m_pPanel ? m_pPanel->GetLayout() : NULL;
    if (pLayout && pLayout->GetTopContainer())
        rc = pLayout->GetTopContainer()->GetPaneRect();
    return rc;
}

BOOL CQXPDockingPaneAutoHideWnd::Create()
{
    CQXPDockingPane* pPane = GetShownPane();
    CQXPDockingPaneManager* pManager = m_pPanel ? m_pPanel->GetDockingPaneManager() : NULL;
    if (!pPane || !pManager || !pManager->GetSite())
        return FALSE;
    HWND hSite = pManager->GetSite();
    // In a mirrored site, left and right swap only for placing the target rectangle. The animation
    // still uses m_nDirection.
    BOOL bRTL = (::GetWindowLongPtr(hSite, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    int nSide = m_nDirection;
    if (bRTL && (nSide == dockLeftOf || nSide == dockRightOf))
        nSide = nSide == dockLeftOf ? dockRightOf : dockLeftOf;
    // TRUE for top and bottom panels, whose slide-out grows along y.
    m_bVertStrip = m_nDirection == dockTopOf || m_nDirection == dockBottomOf;

    // The fully-out size: the pane's docked size within the group's limits
    // (the minimum wins), the inner edge on top.
    MINMAXINFO mmi;
    GetTrackLimits(&mmi);
    // The window's extent includes the resize edge as well as the group, so the group's limits are
    // widened by kEdge.
    if (m_bVertStrip) {
        mmi.ptMinTrackSize.y += kEdge;
        mmi.ptMaxTrackSize.y += kEdge;
    } else {
        mmi.ptMinTrackSize.x += kEdge;
        mmi.ptMaxTrackSize.x += kEdge;
    }
    int cx = pPane->m_szDocking.cx + kEdge;
    int cy = pPane->m_szDocking.cy + kEdge;
    // A size taken in a larger frame ends where a drag of the edge could
    // take it, short of the far side, so that the caption's buttons and the
    // edge stay in reach; the pane keeps its own size for a larger frame.
    RECT rc = GetDockedArea();
    // Example: with an area 500 wide and nRoom 8, a cx of 604 is cut to 492. The track limits
    // applied next can still raise it back to the group's minimum.
    const int nRoom = pManager->m_nSplitterGap + kEdge;
    if (m_bVertStrip)
        cy = std::min<int>(cy, std::max<int>(kEdge, (rc.bottom - rc.top) - nRoom));
    else
        cx = std::min<int>(cx, std::max<int>(kEdge, (rc.right - rc.left) - nRoom));
    // The maximum is applied first and the minimum last, so the minimum wins when the two
    // conflict.
    cx = std::max<int>(std::min<int>(cx, mmi.ptMaxTrackSize.x), mmi.ptMinTrackSize.x);
    cy = std::max<int>(std::min<int>(cy, mmi.ptMaxTrackSize.y), mmi.ptMinTrackSize.y);

    // The target spans the docked area across the strip and is anchored at the panel side. On the
    // left it runs from the area's left edge, cx wide.
    switch (nSide) {
    case dockLeftOf: rc.right = rc.left + cx; break;
    case dockRightOf: rc.left = rc.right - cx; break;
    case dockTopOf: rc.bottom = rc.top + cy; break;
    default: rc.top = rc.bottom - cy; break;
    }
    m_rcTarget = rc;
    // Only the RTL layout bit of the site is copied to the slide-out.
    DWORD dwExStyle = (DWORD)(::GetWindowLongPtr(hSite, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    if (!CreateEx(dwExStyle, kSlideOutClass, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rc,
                  CWnd::FromHandle(hSite), 0))
        return FALSE;
    m_nStep = 0;
    // Example: a duration of 100 and an interval of 20 give 5 steps, and the first placement shows
    // 1/5 of the window. With a single step no slide timer starts and the first placement is
    // already full size.
    m_nSteps = std::max(1, (int)kSlideDuration / (int)kSlideInterval);
    if (m_nSteps > 1)
        StartTimer(timerSlideOut, kSlideInterval);
    PlaceForStep();
    LayoutContainer();
    if (m_pContainer->GetSafeHwnd())
        ::ShowWindow(m_pContainer->GetSafeHwnd(), SW_SHOWNA);
    // The hover check runs for as long as the window is open, starting with a full countdown.
    StartTimer(timerHoverCheck, kHoverInterval);
    m_nHoverCountdown = kHoverCount;
    return TRUE;
}

void CQXPDockingPaneAutoHideWnd::StartTimer(UINT_PTR nID, UINT nElapse)
{
    // The bit records the timer even when m_bManualTimers suppresses SetTimer or no window exists
    // yet, so IsTimerRunning reflects the requested state.
    m_nTimers |= 1u << nID;
    CQXPDockingPaneManager* pManager = m_pPanel ? m_pPanel->GetDockingPaneManager() : NULL;
    if (m_hWnd && !(pManager && pManager->m_bManualTimers))
        ::SetTimer(m_hWnd, nID, nElapse, NULL);
}

void CQXPDockingPaneAutoHideWnd::StopTimer(UINT_PTR nID)
{
    // The bit is cleared and KillTimer is called even if the timer was never started.
    m_nTimers &= ~(1u << nID);
    if (m_hWnd)
        ::KillTimer(m_hWnd, nID);
}

BOOL CQXPDockingPaneAutoHideWnd::IsTimerRunning(UINT_PTR nID) const
{
    return nID < 32 && (m_nTimers & (1u << nID)) != 0;
}

// Shows (m_nStep+1)/m_nSteps of the target extent, anchored at the panel side, using integer
// division. Example: a width of 300 over 5 steps is 60 at step 0 and 300 at step 4.
void CQXPDockingPaneAutoHideWnd::PlaceForStep()
{
    if (!m_hWnd)
        return;
    RECT rc = m_rcTarget;
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int n = m_nStep + 1;
    switch (m_nDirection) {
    case dockLeftOf: rc.right = rc.left + w * n / m_nSteps; break;
    case dockRightOf: rc.left = rc.right - w * n / m_nSteps; break;
    case dockTopOf: rc.bottom = rc.top + h * n / m_nSteps; break;
    default: rc.top = rc.bottom - h * n / m_nSteps; break;
    }
    ::SetWindowPos(m_hWnd, HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    LayoutContainer();
    ::InvalidateRect(m_hWnd, NULL, FALSE);
}

// The group is always laid out at its full target size and anchored so it appears to slide in with
// the window. Example on the left: with W 300 and a window 60 wide, the group spans from -240 to
// 60-kEdge. The kEdge strip on the interior side stays free for resizing.
void CQXPDockingPaneAutoHideWnd::LayoutContainer()
{
    if (!m_hWnd || !m_pContainer)
        return;
    RECT rcWnd;
    ::GetClientRect(m_hWnd, &rcWnd);
    int W = m_rcTarget.right - m_rcTarget.left, H = m_rcTarget.bottom - m_rcTarget.top;
    int ws = rcWnd.right, hs = rcWnd.bottom;
    RECT rc;
    // The group keeps its full size and stays anchored to the panel side;
    // the edge faces the frame's interior.
    switch (m_nDirection) {
    case dockLeftOf: SetRect(&rc, ws - W, 0, ws - kEdge, H); break;
    case dockRightOf: SetRect(&rc, kEdge, 0, W, H); break;
    case dockTopOf: SetRect(&rc, 0, hs - H, W, hs - kEdge); break;
    default: SetRect(&rc, 0, kEdge, W, H); break;
    }
    AFX_SIZEPARENTPARAMS params = {};
    // A nonzero hDWP is what AutoHidePanel::OnSizeParent treats as a pass that moves windows. It
    // is never used as a real handle here.
    params.hDWP = (HDWP)1;
    m_pContainer->OnSizeParent(m_hWnd, rc, &params);
}

// Drives the animation. timerSlideOut raises the step until the last one, then stops and reports
// paneActionExpanded. timerSlideIn lowers it and, below 0, reports paneActionCollapsed and closes.
// timerClose, started by CloseDelayed, finishes a lingering close.
void CQXPDockingPaneAutoHideWnd::OnTimer(UINT_PTR nID)
{
    CQXPDockingPaneManager* pManager = m_pPanel ? m_pPanel->GetDockingPaneManager() : NULL;
    switch (nID) {
    case timerSlideOut:
        // Once a collapse has started, a leftover slide-out tick must not push the window back
        // out.
        if (m_bCollapsing)
            return;
        // Example with 5 steps: ticks take m_nStep to 1, 2, 3 and 4. The next tick gives 5, which
        // is clamped back to 4 before the timer stops.
        if (++m_nStep >= m_nSteps) {
            m_nStep = m_nSteps - 1;
            StopTimer(timerSlideOut);
            if (pManager)
                pManager->NotifyAction(paneActionExpanded, GetShownPane());
        } else {
            PlaceForStep();
        }
        break;
    case timerHoverCheck:
        HoverCheck();
        break;
    case timerSlideIn:
        if (--m_nStep < 0) {
            m_nStep = 0;
            m_bCollapsing = FALSE;
            StopTimer(timerSlideIn);
            if (pManager)
                pManager->NotifyAction(paneActionCollapsed, GetShownPane());
            // The collapsed notification goes out before CloseNow, while the container is still
            // linked and GetShownPane still answers.
            CloseNow(FALSE);
        } else {
            PlaceForStep();
        }
        break;
    case timerClose:
        StopTimer(timerClose);
        CloseNow(FALSE);
        break;
    }
}

// Works in screen coordinates. Inside means inside the visible slide-out or the panel strip. A
// failed GetCursorPos counts as outside.
BOOL CQXPDockingPaneAutoHideWnd::IsCursorInside() const
{
    POINT pt;
    if (!::GetCursorPos(&pt))
        return FALSE;
    RECT rc;
    if (m_hWnd && ::IsWindowVisible(m_hWnd)) {
        ::GetWindowRect(m_hWnd, &rc);
        if (::PtInRect(&rc, pt))
            return TRUE;
    }
    HWND hPanel = m_pPanel ? m_pPanel->GetSafeHwnd() : NULL;
    if (hPanel) {
        ::GetWindowRect(hPanel, &rc);
        if (::PtInRect(&rc, pt))
            return TRUE;
    }
    return FALSE;
}

// Keeps the window out while focus is inside the group or the cursor is over it or the strip.
// Otherwise it counts down kHoverCount checks and then starts sliding in. It does nothing during a
// resize or a close.
void CQXPDockingPaneAutoHideWnd::HoverCheck()
{
    if (m_bResizing || m_bClosing)
        return;
    HWND hFocus = ::GetFocus();
    BOOL bActive = m_pContainer && IsWindowOrChild(m_pContainer->GetSafeHwnd(), hFocus);
    if (!bActive && !IsCursorInside()) {
        if (m_bCollapsing)
            return;
        // Collapse needs kHoverCount checks in a row outside. Any check inside resets the count,
        // so with a count of 4 the fourth straight miss starts the collapse.
        if (--m_nHoverCountdown > 0)
            return;
        m_nHoverCountdown = kHoverCount;
        CQXPDockingPaneManager* pManager = m_pPanel ? m_pPanel->GetDockingPaneManager() : NULL;
        // A veto leaves the window out, with the countdown already reset for another full wait.
        if (pManager && pManager->NotifyAction(paneActionCollapsing, GetShownPane()))
            return;
        m_bCollapsing = TRUE;
        StopTimer(timerSlideOut);
        StartTimer(timerSlideIn, kSlideInterval);
        return;
    }
    m_nHoverCountdown = kHoverCount;
    // Coming back inside reverses a collapse. The slide-out resumes from the current step, not
    // from the start.
    if (m_bCollapsing) {
        m_bCollapsing = FALSE;
        StopTimer(timerSlideIn);
        StartTimer(timerSlideOut, kSlideInterval);
    }
}

void CQXPDockingPaneAutoHideWnd::CloseNow(BOOL bDestroy)
{
    // A second non-destroying call does nothing. A call with bDestroy still goes on, so the panel
    // destructor can destroy a window whose close was only posted.
    if (m_bClosing && !bDestroy)
        return;
    m_bClosing = TRUE;
    // Stops every timer ID from timerHoverCheck through timerClose and clears their bits.
    for (UINT_PTR id = timerHoverCheck; id <= timerClose; ++id)
        StopTimer(id);
    if (m_hWnd)
        ::ShowWindow(m_hWnd, SW_HIDE);
    if (m_pContainer) {
        HWND hContainer = m_pContainer->GetSafeHwnd();
        CQXPDockingPaneManager* pManager = m_pPanel ? m_pPanel->GetDockingPaneManager() : NULL;
        // The group is hidden and given the manager's site again only if it is still a child of
        // this window.
        if (hContainer && ::GetParent(hContainer) == m_hWnd) {
            ::ShowWindow(hContainer, SW_HIDE);
            if (pManager && pManager->GetSite())
                m_pContainer->SetDockingSite(pManager->GetSite());
        }
    }
    m_pContainer = NULL;
    // Links are cut before the panel is told, so ForgetSlideOut meets an object that no longer
    // points back.
    AutoHidePanel* pPanel = m_pPanel;
    m_pPanel = NULL;
    if (pPanel)
        pPanel->ForgetSlideOut(this);
    // Without a window no PostNcDestroy will run, so the object deletes itself. Nothing may touch
    // it after this call.
    if (!m_hWnd) {
        delete this;
        return;
    }
    if (bDestroy)
        DestroyWindow();
    else
        ::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
}

// The group is released and the panel forgets this window at once, but m_pPanel is kept so timers
// can still reach the manager. The window itself lingers until timerClose fires after kCloseDelay.
void CQXPDockingPaneAutoHideWnd::CloseDelayed()
{
    if (m_pContainer) {
        HWND hContainer = m_pContainer->GetSafeHwnd();
        CQXPDockingPaneManager* pManager = m_pPanel ? m_pPanel->GetDockingPaneManager() : NULL;
        if (hContainer && ::GetParent(hContainer) == m_hWnd) {
            ::ShowWindow(hContainer, SW_HIDE);
            if (pManager && pManager->GetSite())
                m_pContainer->SetDockingSite(pManager->GetSite());
        }
    }
    m_pContainer = NULL;
    if (m_pPanel)
        m_pPanel->ForgetSlideOut(this);
    StartTimer(timerClose, kCloseDelay);
}

void CQXPDockingPaneAutoHideWnd::GetTrackLimits(MINMAXINFO* pMinMax) const
{
    // Limits start at 0 and 32000 and become the largest minimum and smallest maximum over the
    // group's panes. A group without panes keeps 0 and 32000.
    ZeroMemory(pMinMax, sizeof(*pMinMax));
    pMinMax->ptMaxTrackSize.x = pMinMax->ptMaxTrackSize.y = 32000;
    for (CQXPDockingPane* p : PanesOf(m_pContainer)) {
        MINMAXINFO mmi;
        p->GetMinMaxInfo(&mmi);
        pMinMax->ptMinTrackSize.x = std::max(pMinMax->ptMinTrackSize.x, mmi.ptMinTrackSize.x);
        pMinMax->ptMinTrackSize.y = std::max(pMinMax->ptMinTrackSize.y, mmi.ptMinTrackSize.y);
        pMinMax->ptMaxTrackSize.x = std::min(pMinMax->ptMaxTrackSize.x, mmi.ptMaxTrackSize.x);
        pMinMax->ptMaxTrackSize.y = std::min(pMinMax->ptMaxTrackSize.y, mmi.ptMaxTrackSize.y);
    }
}

// Limits for the extent along the sliding axis, including the edge. None exist without a manager
// or container, or when m_bNoResize is set. nMin is at least the splitter gap plus the edge, and
// nMax leaves that much of the docked area free. Example: an area of 600 and nMinSize 8 give an
// nMax of at most 592.
BOOL CQXPDockingPaneAutoHideWnd::GetResizeLimits(int& nMin, int& nMax) const
{
    CQXPDockingPaneManager* pManager = m_pPanel ? m_pPanel->GetDockingPaneManager() : NULL;
    if (!pManager || pManager->m_bNoResize || !m_pContainer)
        return FALSE;
    RECT rcArea = GetDockedArea();
    int nArea = m_bVertStrip ? rcArea.bottom - rcArea.top : rcArea.right - rcArea.left;
    MINMAXINFO mmi;
    GetTrackLimits(&mmi);
    int nMinSize = pManager->m_nSplitterGap + kEdge;
    nMin = std::max<int>(nMinSize, (m_bVertStrip ? mmi.ptMinTrackSize.y : mmi.ptMinTrackSize.x) + kEdge);
    nMax = std::min<int>(nArea - nMinSize, (m_bVertStrip ? mmi.ptMaxTrackSize.y : mmi.ptMaxTrackSize.x) + kEdge);
    return nMax > nMin;
}

// Re-anchors the target at the panel side with the new extent. It stores the extent minus the edge
// in the pane's m_szDocking, so the next Create opens at this size. Jumping to the last step shows
// the window fully out.
void CQXPDockingPaneAutoHideWnd::ApplyExtent(int nExtent)
{
    CQXPDockingPane* pPane = GetShownPane();
    if (!pPane)
        return;
    RECT rc = m_rcTarget;
    switch (m_nDirection) {
    case dockLeftOf: rc.right = rc.left + nExtent; break;
    case dockRightOf: rc.left = rc.right - nExtent; break;
    case dockTopOf: rc.bottom = rc.top + nExtent; break;
    default: rc.top = rc.bottom - nExtent; break;
    }
    if (m_bVertStrip)
        pPane->m_szDocking.cy = nExtent - kEdge;
    else
        pPane->m_szDocking.cx = nExtent - kEdge;
    m_rcTarget = rc;
    m_nStep = m_nSteps - 1;
    PlaceForStep();
}

// Drags the inner edge to resize. Outline mode lets SplitterTracker move an outline between screen
// limits and applies the result once. Otherwise a local capture loop applies every mouse move at
// once.
void CQXPDockingPaneAutoHideWnd::TrackResize(POINT ptClick)
{
    int nMin, nMax;
    if (!GetResizeLimits(nMin, nMax))
        return;
    CQXPDockingPaneManager* pManager = m_pPanel->GetDockingPaneManager();
    HWND hSite = pManager->GetSite();
    m_bResizing = TRUE;
    // Positions along the sliding axis in site coordinates: the panel side
    // and the sign towards the interior.
    int nBase, nSign;
    switch (m_nDirection) {
    case dockLeftOf:
        nBase = m_rcTarget.left;
        nSign = 1;
        break;
    case dockRightOf:
        nBase = m_rcTarget.right;
        nSign = -1;
        break;
    case dockTopOf:
        nBase = m_rcTarget.top;
        nSign = 1;
        break;
    default:
        nBase = m_rcTarget.bottom;
        nSign = -1;
        break;
    }
    // Current extent along the sliding axis, edge included.
    int nExtent = m_bVertStrip ? m_rcTarget.bottom - m_rcTarget.top : m_rcTarget.right - m_rcTarget.left;
    if (pManager->m_bOutlineTracking) {
        // The outline of the edge, dragged between the limits.
        RECT rcEdge = m_rcTarget;
        // For left or top panels the edge is the last kEdge pixels of the extent. For right or
        // bottom panels it begins at nBase - nExtent.
        int nEdgeStart = nSign > 0 ? nBase + nExtent - kEdge : nBase - nExtent;
        if (m_bVertStrip) {
            rcEdge.top = nEdgeStart;
            rcEdge.bottom = nEdgeStart + kEdge;
        } else {
            rcEdge.left = nEdgeStart;
            rcEdge.right = nEdgeStart + kEdge;
        }
        ::MapWindowPoints(hSite, HWND_DESKTOP, (LPPOINT)&rcEdge, 2);
        POINT ptOrigin = {0, 0};
        ::ClientToScreen(hSite, &ptOrigin);
        // The site's screen origin along the axis, used to map the tracked position back to site
        // coordinates.
        int o = m_bVertStrip ? ptOrigin.y : ptOrigin.x;
        // lo and hi bound the edge's start so the resulting extent stays within nMin..nMax.
        // Example: on the left with base 0, nMin 60, nMax 400 and kEdge 4, lo is 56 and hi is 396.
        int lo = nSign > 0 ? nBase + nMin - kEdge : nBase - nMax;
        int hi = nSign > 0 ? nBase + nMax - kEdge : nBase - nMin;
        RECT rcLimits = rcEdge;
        if (m_bVertStrip) {
            rcLimits.top = lo + o;
            rcLimits.bottom = hi + o + kEdge;
        } else {
            rcLimits.left = lo + o;
            rcLimits.right = hi + o + kEdge;
        }
        POINT ptStart = ptClick;
        ::ClientToScreen(m_hWnd, &ptStart);
        SplitterTracker tracker(m_hWnd);
        if (tracker.Track(rcLimits, rcEdge, ptStart, !m_bVertStrip)) {
            int nNewStart = (m_bVertStrip ? rcEdge.top : rcEdge.left) - o;
            // This inverts the edge placement above. Example: on the left with base 0, a new start
            // of 196 and kEdge 4 give an extent of 200.
            int nNew = nSign > 0 ? nNewStart + kEdge - nBase : nBase - nNewStart;
            ApplyExtent(std::max(nMin, std::min(nMax, nNew)));
        }
    } else {
        POINT ptStart = ptClick;
        ::MapWindowPoints(m_hWnd, hSite, &ptStart, 1);
        // Each move applies the starting extent plus the signed travel since the click, so the
        // edge keeps its offset from the cursor.
        const int nStartPos = m_bVertStrip ? ptStart.y : ptStart.x;
        const int nExtentStart = nExtent;
        ::SetCapture(m_hWnd);
        BOOL bDone = FALSE;
        while (!bDone && ::GetCapture() == m_hWnd) {
            MSG msg;
            // Pending paints are handled first so the resized window redraws while the loop holds
            // the thread.
            while (::PeekMessage(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE))
                ::DispatchMessage(&msg);
            // WM_QUIT is posted again for the outer loop and tracking ends.
            if (!::GetMessage(&msg, NULL, 0, 0)) {
                ::PostQuitMessage((int)msg.wParam);
                break;
            }
            switch (msg.message) {
            case WM_MOUSEMOVE: {
                // The edge follows the mouse by as much as it moved.
                POINT pt = {(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
                ::MapWindowPoints(msg.hwnd, hSite, &pt, 1);
                // Example on the right side, where the sign is -1: a start at 700 with an extent
                // of 250 and the mouse at 650 gives 250 + 50 = 300.
                int nNew = nExtentStart + nSign * ((m_bVertStrip ? pt.y : pt.x) - nStartPos);
                nNew = std::max(nMin, std::min(nMax, nNew));
                if (nNew != nExtent) {
                    nExtent = nNew;
                    ApplyExtent(nNew);
                }
                break;
            }
            case WM_LBUTTONUP:
                bDone = TRUE;
                break;
            case WM_KEYDOWN:
                // Escape ends the drag without undoing, so the extent already applied on each move
                // is kept.
                if (msg.wParam == VK_ESCAPE)
                    bDone = TRUE;
                break;
            default:
                ::DispatchMessage(&msg);
            }
        }
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    // HoverCheck ignored the window while m_bResizing was set, so a drag outside it did not
    // collapse it.
    m_bResizing = FALSE;
}

void CQXPDockingPaneAutoHideWnd::DrawWindow(HDC hDC)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    CDockingPanePaintManager* pPaint = m_pPanel ? m_pPanel->GetPaintManager() : NULL;
    auto color = [&](int n) { return pPaint ? pPaint->GetColor(n) : ::GetSysColor(n); };
    CDC& dc = *CDC::FromHandle(hDC);
    auto line = [&](int x1, int y1, int x2, int y2, int n) {
        RECT r = {x1, y1, x2, y2};
        dc.FillSolidRect(&r, color(n));
    };
    // The client area is filled and then edge lines are drawn on the interior side: two lines for
    // left and top panels, one for right and bottom. Colours come from the paint manager by index,
    // or from GetSysColor with the same index when there is none.
    dc.FillSolidRect(&rc, color(51));
    switch (m_nDirection) {
    case dockLeftOf:
        line(rc.right - 1, rc.top, rc.right, rc.bottom, 18);
        line(rc.right - 2, rc.top, rc.right - 1, rc.bottom, 16);
        break;
    case dockRightOf:
        line(rc.left + 1, rc.top, rc.left + 2, rc.bottom, 20);
        break;
    case dockTopOf:
        line(rc.left, rc.bottom - 1, rc.right, rc.bottom, 18);
        line(rc.left, rc.bottom - 2, rc.right, rc.bottom - 1, 16);
        break;
    default:
        line(rc.left, rc.top + 1, rc.right, rc.top + 2, 20);
        break;
    }
}

BEGIN_MESSAGE_MAP(CQXPDockingPaneAutoHideWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CQXPDockingPaneAutoHideWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawWindow(dc.GetSafeHdc());
}

BOOL CQXPDockingPaneAutoHideWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

BOOL CQXPDockingPaneAutoHideWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    int nMin, nMax;
    // The resize cursor is shown anywhere in the client area when resizing is allowed. The toolkit
    // cursors fall back to IDC_SIZENS and IDC_SIZEWE.
    if (nHitTest == HTCLIENT && GetResizeLimits(nMin, nMax)) {
        ::SetCursor(m_bVertStrip ? ToolkitCursor(QX_IDC_SPLIT_UPDOWN, IDC_SIZENS)
                                 : ToolkitCursor(QX_IDC_SPLIT_LEFTRIGHT, IDC_SIZEWE));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CQXPDockingPaneAutoHideWnd::OnLButtonDown(UINT, CPoint point)
{
    // Any left press in the client area starts a resize drag, which returns at once if resizing is
    // not allowed.
    TrackResize(point);
}

void CQXPDockingPaneAutoHideWnd::OnMouseMove(UINT, CPoint)
{
    // Moving over the window while it collapses lets HoverCheck reverse the slide-in at once,
    // without waiting for the next tick.
    if (m_bCollapsing)
        HoverCheck();
    Default();
}

void CQXPDockingPaneAutoHideWnd::OnDestroy()
{
    // Destroyed with its frame: the panel and the group must not use it.
    if (!m_bClosing) {
        // The timers die with the window, so their bits are cleared. The panel forgets this
        // window, and PostNcDestroy then frees the object.
        m_bClosing = TRUE;
        m_nTimers = 0;
        AutoHidePanel* pPanel = m_pPanel;
        m_pPanel = NULL;
        m_pContainer = NULL;
        if (pPanel)
            pPanel->ForgetSlideOut(this);
    }
    Default();
}

void CQXPDockingPaneAutoHideWnd::OnClose()
{
    // A WM_CLOSE from outside goes through the full close path so links are cut. The one posted by
    // CloseNow finds m_bClosing set and only destroys.
    if (!m_bClosing)
        CloseNow(TRUE); // destroys the window (and this object)
    else
        DestroyWindow();
}
