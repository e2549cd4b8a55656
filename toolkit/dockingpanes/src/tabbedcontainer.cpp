// The tabbed container: panes sharing one place behind tabs.
#include <qx/tabbedcontainer.h>
#include <qx/autohide.h>
#include <qx/miniwnd.h>
#include <qx/dockingpane.h>
#include <qx/panelayout.h>
#include <qx/panemanager.h>
#include <qx/panepaint.h>
#include <qx/propexchange.h>
#include <qx/splittercontainer.h>
#include <qx/tabpaint.h>
#include <qx/toolkitres.h>
#include <qx/tooltips.h>
#include "dragovertarget.h"

#include <algorithm>
#include <cstdio>

namespace {

// The tabs of a container: items mirror the panes; drawing and layout come
// from the paint manager's pane-tab painter.
class PaneTabManager : public CQXPTabManager {
public:
    explicit PaneTabManager(CQXPDockingPaneTabbedContainer* pOwner) : m_pOwner(pOwner) {}
    // The container is active while the focus lies in it.
    BOOL IsFocused() const override { return m_pOwner->IsActive(); }
    // Returns NULL when the container has no paint manager, so callers of the tab manager must
    // cope with a missing painter.
    CQXPTabPainter* GetPaintManager() const override
    {
        CDockingPanePaintManager* p = m_pOwner->GetPaintManager();
        return p ? p->GetTabPainter() : NULL;
    }
    // Repaints go to the container's window, and only once it exists; a NULL rectangle invalidates
    // the whole window. The background is not erased because DrawContainer paints it.
    void RedrawControl(LPCRECT lpRect, BOOL) override
    {
        if (m_pOwner->GetSafeHwnd())
            ::InvalidateRect(m_pOwner->GetSafeHwnd(), lpRect, FALSE);
    }
    // A scroll, a reorder or a changed item: the strip is laid out again.
    void OnPropertyChanged() override { m_pOwner->OnTabsChanged(); }
    // The tab manager's own reorder loop moved items: the panes follow.
    void OnItemsChanged() override
    {
        // The base bookkeeping runs first, so the items are already in their new order when the
        // owner reads them back to reorder its panes.
        CQXPTabManager::OnItemsChanged();
        m_pOwner->OnTabsReordered();
    }
    // The pane's icon (drawn when the pane-tab painter shows icons), in the
    // looks of the manager's image manager.
    DWORD_PTR GetItemImage(const CQXPTabManagerItem* pItem) const override
    {
        // m_dwData holds the pane pointer written by UpdateTabs. Without a docking pane manager
        // the item has no image (0).
        CQXPDockingPaneManager* pManager = m_pOwner->GetDockingPaneManager();
        return pManager ? (DWORD_PTR)pManager->GetPaneIcon(reinterpret_cast<CQXPDockingPane*>(pItem->m_dwData)) : 0;
    }
    BOOL DrawItemImage(HDC hDC, POINT pt, CQXPTabManagerItem* pItem, BOOL bDraw, SIZE szIcon,
                       int nState) const override
    {
        CQXPDockingPaneManager* pManager = m_pOwner->GetDockingPaneManager();
        return pManager &&
               pManager->DrawPaneIcon(hDC, pt, reinterpret_cast<CQXPDockingPane*>(pItem->m_dwData), szIcon, nState, bDraw);
    }
    // After the base handling, a clicked item selects its pane with focus and lays it out at once
    // (bDelayRedraw FALSE). A NULL item only gets the base handling.
    void OnItemClick(CQXPTabManagerItem* pItem) override
    {
        CQXPTabManager::OnItemClick(pItem);
        if (pItem)
            m_pOwner->SelectPane(reinterpret_cast<CQXPDockingPane*>(pItem->m_dwData), TRUE, FALSE);
    }

private:
    CQXPDockingPaneTabbedContainer* m_pOwner;
};

// Data dragged over a tab from anywhere brings that tab's pane to the front
// (with the pane-tab painter's option); nothing is ever dropped here.
class PaneTabDropTarget : public DragOverTarget {
public:
    explicit PaneTabDropTarget(CQXPDockingPaneTabbedContainer* pOwner) : m_pOwner(pOwner) {}
    // HitTest indices match pane indices because UpdateTabs keeps item i bound to pane i. Both the
    // painter's option and a tab under the point are needed. Selecting without focus leaves the
    // drag source's focus alone. Returning DROPEFFECT_NONE refuses every drop.
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) override
    {
        CDockingPanePaintManager* pPaint = m_pOwner->GetPaintManager();
        CQXPTabPainter* pTabs = pPaint ? pPaint->GetTabPainter() : NULL;
        const int nHit = m_pOwner->HitTest(point);
        if (pTabs && pTabs->m_bActivateOnDragOver && nHit >= 0 && nHit < (int)m_pOwner->GetPanes().size()) {
            CQXPDockingPane* pPane = static_cast<CQXPDockingPane*>(m_pOwner->GetPanes()[nHit]);
            if (pPane != m_pOwner->GetSelected())
                m_pOwner->SelectPane(pPane, FALSE, FALSE);
        }
        return DROPEFFECT_NONE;
    }

private:
    CQXPDockingPaneTabbedContainer* m_pOwner;
};

} // namespace

// m_pTabs and m_pDropTarget are made here and live as long as the container. No window is created
// until the first real layout pass.
CQXPDockingPaneTabbedContainer::CQXPDockingPaneTabbedContainer(DockingLayoutStore* pLayout)
    : CPaneContainerBase(paneTypeTabbedContainer, pLayout), m_bActive(FALSE), m_bTitleVisible(TRUE),
      m_nLockUpdate(0), m_bEnsureSelectedTab(FALSE), m_pSelectedPane(NULL), m_pTrackingPane(NULL),
      m_bMaximized(FALSE), m_pTabs(NULL), m_pDropTarget(NULL)
{
    m_pTabs = new PaneTabManager(this);
    m_pDropTarget = new PaneTabDropTarget(this);
    SetRectEmpty(&m_rcClient);
    // Caption buttons are kept in this order. CaptionButtonAt returns the first visible button
    // containing the point, so where rectangles overlap, an earlier id wins.
    static const int ids[] = {QXP_IDS_DOCKINGPANE_CLOSE, QXP_IDS_DOCKINGPANE_MAXIMIZE, QXP_IDS_DOCKINGPANE_RESTORE,
                              QXP_IDS_DOCKINGPANE_AUTOHIDE, QXP_IDS_DOCKINGPANE_MENU};
    for (int id : ids)
        m_arrCaptionButtons.push_back(new CaptionButton(id, this));
}

CQXPDockingPaneTabbedContainer::~CQXPDockingPaneTabbedContainer()
{
    // The window is destroyed first so that OnNcDestroy can revoke the drop target while it still
    // exists. After that the target's reference is dropped and the tab manager is deleted.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    m_pDropTarget->InternalRelease();
    delete m_pTabs;
}

void CQXPDockingPaneTabbedContainer::CreatePaneWindow()
{
    // Only the live layout has windows; copies and loaded layouts are data.
    if (m_hWnd || !m_pLayout || m_pLayout->IsLoading() || m_pLayout->m_bUserLayout)
        return;
    HWND hSite = GetDockingSite();
    if (!hSite || !::IsWindow(hSite))
        return;
    RECT rc = {0, 0, 0, 0};
    // The window starts with an empty rectangle; OnSizeParent positions and shows it right after.
    // The drop target is registered only when creation succeeds, and OnNcDestroy revokes it again.
    if (CreateEx(0, "QXPDockingPaneTabbedContainer", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rc,
                 CWnd::FromHandle(hSite), 0))
        m_pDropTarget->Register(this);
}

void CQXPDockingPaneTabbedContainer::LayoutTabs()
{
    // The cached rectangles are cleared first, so with the strip hidden or no paint manager
    // HitTest finds no tab at all.
    m_arrTabRects.clear();
    CDockingPanePaintManager* pPaint = GetPaintManager();
    if (pPaint && IsTabsVisible()) {
        // Layout works in container-relative coordinates with the origin at (0,0). This is the
        // same frame HitTest and the mouse handlers use.
        const RECT rc = {0, 0, m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top};
        m_pTabs->Reposition(NULL, pPaint->GetTabStripRect(this, rc));
        // m_arrTabRects is index-aligned with the tab items, and through UpdateTabs with
        // m_lstPanes. HitTest relies on that alignment.
        for (int i = 0; i < m_pTabs->GetItemCount(); ++i)
            m_arrTabRects.push_back(m_pTabs->GetItem(i)->GetRect());
    }
}

void CQXPDockingPaneTabbedContainer::OnTabsChanged()
{
    // The strip is only re-laid out outside an update. Repositioning can fire OnPropertyChanged
    // again, and the held lock stops that recursion. The window is invalidated in every case.
    if (!m_nLockUpdate) {
        ++m_nLockUpdate;
        LayoutTabs();
        --m_nLockUpdate;
    }
    Invalidate();
}

void CQXPDockingPaneTabbedContainer::OnTabsReordered()
{
    // Reordering is skipped while an update holds the lock, and whenever the item count differs
    // from the pane count.
    if (m_nLockUpdate || m_pTabs->GetItemCount() != (int)m_lstPanes.size())
        return;
    PaneObjectList panes;
    for (int i = 0; i < m_pTabs->GetItemCount(); ++i) {
        CPaneBase* p = reinterpret_cast<CQXPDockingPane*>(m_pTabs->GetItem(i)->m_dwData);
        // If any item names a pane that is no longer a child, the whole reorder is dropped and
        // m_lstPanes stays as it was.
        if (IndexOfChild(p) < 0)
            return;
        panes.push_back(p);
    }
    m_lstPanes = panes;
}

void CQXPDockingPaneTabbedContainer::Init(CQXPDockingPane* pPane, HWND hSite)
{
    // The container takes the pane's site, docking size and rectangle, so it occupies the place
    // the lone pane had. AddPane and SelectPane then make the pane the only tab and select it.
    m_hDockingSite = hSite;
    m_szDocking = pPane->m_szDocking;
    m_rcWindow = pPane->m_rcWindow;
    AddPane(pPane, FALSE);
    SelectPane(pPane, FALSE, TRUE);
}

void CQXPDockingPaneTabbedContainer::AddPane(CQXPDockingPane* pPane, BOOL bSetFocus)
{
    if (!pPane)
        return;
    // The window is made by the next layout (OnSizeParent): a container
    // that is emptied before that (a pane made and then attached elsewhere,
    // as at start-up) never costs a window.
    InsertChild(pPane, NULL, TRUE);
    // Site and parent are set after insertion, so the pane is already a child when SelectPane
    // checks IndexOfChild below.
    pPane->SetDockingSite(GetDockingSite());
    pPane->SetParentContainer(this);
    // Raising the flag makes the next OnSizeParent call SetWindowPos even if the rectangle is
    // unchanged, so the new tab shows.
    m_bEnsureSelectedTab = TRUE;
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->RecalcFrameLayout(this, TRUE);
    // Each added pane becomes the selected one, so after several AddPane calls the last one is
    // selected unless a caller selects another.
    SelectPane(pPane, bSetFocus, TRUE);
    if (m_pParentContainer)
        m_pParentContainer->OnChildContainerChanged(this);
}

void CQXPDockingPaneTabbedContainer::RemovePane(CPaneBase* pPane)
{
    // A pane that is not a child is ignored.
    if (!UnlinkChild(pPane))
        return;
    // A tab drag of the leaving pane is ended so that m_pTrackingPane never points at a non-child.
    if (m_pTrackingPane == pPane)
        EndTabDrag();
    // Items are trimmed to the new pane count before the parent hears of the change.
    UpdateTabs();
    pPane->SetParentContainer(NULL);
    if (m_pParentContainer)
        m_pParentContainer->OnChildContainerChanged(this);
    // The last pane left. An active container gives up activation, passing the previous selection
    // to the manager, and its window goes. A later AddPane gets a new window through OnSizeParent.
    if (m_lstPanes.empty()) {
        if (m_bActive) {
            m_bActive = FALSE;
            if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
                pManager->SetActivePane(NULL, m_pSelectedPane);
        }
        if (m_hWnd && ::IsWindow(m_hWnd))
            DestroyWindow();
    }
    m_bEnsureSelectedTab = TRUE;
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->RecalcFrameLayout(this, TRUE);
    // m_pSelectedPane is cleared before reselecting so SelectPane sees a change. The last
    // remaining pane is chosen: with panes A, B, C and B selected, removing B selects C.
    if (m_pSelectedPane == pPane) {
        m_pSelectedPane = NULL;
        if (!m_lstPanes.empty())
            SelectPane(static_cast<CQXPDockingPane*>(m_lstPanes.back()), TRUE, TRUE);
    }
}

void CQXPDockingPaneTabbedContainer::SelectPane(CQXPDockingPane* pPane, BOOL bSetFocus, BOOL bDelayRedraw)
{
    // Panes that are not children are ignored.
    if (!pPane || IndexOfChild(pPane) < 0)
        return;
    if (pPane != m_pSelectedPane) {
        m_pSelectedPane = pPane;
        // Delayed: only the flag and a frame relayout are requested, and the actual sizing happens
        // in OnSizeParent. Otherwise UpdatePanes sizes and shows the new pane now.
        if (bDelayRedraw) {
            m_bEnsureSelectedTab = TRUE;
            if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
                pManager->RecalcFrameLayout(this, TRUE);
            if (m_pParentContainer)
                m_pParentContainer->OnChildContainerChanged(this);
        } else {
            UpdatePanes(TRUE);
        }
    }
    // Tabs are refreshed even when the selection did not change, which also picks up changed
    // titles, colours and enabled state.
    UpdateTabs();
    if (bSetFocus) {
        CQXPDockingPaneManager* pManager = GetDockingPaneManager();
        // The manager is told of the new active pane only while the container already holds the
        // focus. The pane's SetFocus then moves the keyboard focus itself.
        if (m_bActive && pManager)
            pManager->SetActivePane(pPane->GetChild(), pPane);
        pPane->SetFocus();
    }
}

void CQXPDockingPaneTabbedContainer::ShowPane(CQXPDockingPane* pPane, BOOL bSetFocus)
{
    // Like SelectPane, showing is a no-op for panes that are not children.
    if (!pPane || IndexOfChild(pPane) < 0)
        return;
    // Auto-hidden: the pane slides out of its panel.
    if (AutoHidePanel* pPanel = dynamic_cast<AutoHidePanel*>(m_pParentContainer)) {
        pPanel->ShowPane(pPane, bSetFocus);
        return;
    }
    SelectPane(pPane, bSetFocus, TRUE);
    // A rolled-up floating frame unrolls to show it.
    CPaneBase* pRoot = GetRoot();
    if (pRoot && pRoot->GetType() == paneTypeMiniWnd)
        static_cast<CQXPDockingPaneMiniWnd*>(pRoot)->Expand();
}

CString CQXPDockingPaneTabbedContainer::GetTitle() const
{
    return m_pSelectedPane ? m_pSelectedPane->GetTitle() : CString();
}

void CQXPDockingPaneTabbedContainer::ShowCaption(BOOL bShow)
{
    // The change takes effect through the frame relayout. OnParentContainerChanged sets the flag
    // back to TRUE whenever the container moves.
    m_bTitleVisible = bShow;
    m_bEnsureSelectedTab = TRUE;
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->RecalcFrameLayout(this, TRUE);
}

BOOL CQXPDockingPaneTabbedContainer::IsCaptionVisible() const
{
    CDockingPanePaintManager* pPaint = GetPaintManager();
    // All four conditions must hold. Without a paint manager, only the flag, a selected pane and
    // the pane's options decide.
    return m_bTitleVisible && m_pSelectedPane && !(m_pSelectedPane->GetOptions() & paneNoCaption) &&
           (!pPaint || pPaint->IsShowCaption());
}

// Whether the client container lies in the object or below it.
static BOOL HoldsClient(const CPaneBase* p)
{
    // Only the client container itself and splitters are searched; the recursion descends through
    // splitters alone, so panes nested in other container types are not found.
    if (p->GetType() == paneTypeClientContainer)
        return TRUE;
    if (const CPaneSplitterContainer* pSplitter = dynamic_cast<const CPaneSplitterContainer*>(p))
        for (const CPaneBase* c : pSplitter->GetPanes())
            if (HoldsClient(c))
                return TRUE;
    return FALSE;
}

BOOL CQXPDockingPaneTabbedContainer::IsCaptionVertical() const
{
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    // Caption direction 0 is never vertical; 3 depends on shape, 2 on where the container is
    // docked, and any other value is always vertical.
    const int nDirection = pManager ? pManager->m_nCaptionDirection : 0;
    switch (nDirection) {
    case 0: return FALSE;
    case 2: {
        // Docked at the top or bottom: the nearest splitter that also holds
        // the client stacks its children.
        const CPaneBase* pChild = this;
        // pChild tracks the branch the walk came up through. In each splitter, only the other
        // children are searched for the client, and the first splitter that has one decides.
        for (const CPaneBase* p = GetContainer(); p; pChild = p, p = p->GetContainer()) {
            const CPaneSplitterContainer* pSplitter = dynamic_cast<const CPaneSplitterContainer*>(p);
            if (!pSplitter)
                continue;
            for (const CPaneBase* c : pSplitter->GetPanes())
                if (c != pChild && HoldsClient(c))
                    return !pSplitter->IsHorizontal();
        }
        return FALSE;
    }
    case 3: {
        const RECT& rc = GetPaneRect();
        // Wider than tall means vertical: a 300 by 100 pane gets a vertical caption, and a square
        // one does not.
        return rc.right - rc.left > rc.bottom - rc.top;
    }
    default: return TRUE;
    }
}

BOOL CQXPDockingPaneTabbedContainer::IsTabsVisible() const
{
    // An auto-hide panel draws its own tabs, so a hidden container shows none.
    if (IsHidden())
        return FALSE;
    CDockingPanePaintManager* pPaint = GetPaintManager();
    // Two or more panes always show tabs. A single pane shows them only with the painter's
    // always-show option, and an empty container never does.
    return m_lstPanes.size() >= 2 || (!m_lstPanes.empty() && pPaint && pPaint->IsAlwaysShowTabs());
}

BOOL CQXPDockingPaneTabbedContainer::IsHidden() const
{
    return m_pParentContainer && m_pParentContainer->GetType() == paneTypeAutoHidePanel;
}

int CQXPDockingPaneTabbedContainer::HitTest(CPoint pt) const
{
    // The point must be client-relative with the window's own origin; the caption is tested before
    // the tabs. Results: -2 for the caption, a tab index, or -1 for anywhere else.
    RECT rc = {0, 0, m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top};
    if (IsCaptionVisible()) {
        RECT rcClient = rc;
        // Without a paint manager the whole window counts as caption whenever the caption is
        // visible.
        if (CDockingPanePaintManager* pPaint = GetPaintManager())
            rcClient = pPaint->GetCaptionRect(this, rc);
        if (::PtInRect(&rcClient, pt))
            return -2;
    }
    if (IsTabsVisible()) {
        // Tab rectangles come from the last LayoutTabs or UpdatePanes, so a hit is only as fresh
        // as that layout.
        for (size_t i = 0; i < m_arrTabRects.size(); ++i)
            if (::PtInRect(&m_arrTabRects[i], pt))
                return (int)i;
    }
    return -1;
}

void CQXPDockingPaneTabbedContainer::Copy(CQXPDockingPaneTabbedContainer* pSource, PaneCloneMap* pMap,
                                          DWORD dwIgnoredOptions)
{
    // The copy takes the manager's site, not the source's, plus the source's docking size and
    // rectangle. Its selection and drag state start empty.
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    m_hDockingSite = pManager ? pManager->GetSite() : NULL;
    m_szDocking = pSource->m_szDocking;
    m_rcWindow = pSource->m_rcWindow;
    m_pSelectedPane = NULL;
    m_pTrackingPane = NULL;
    m_bEnsureSelectedTab = TRUE;
    CQXPDockingPane* pSelected = NULL;
    // The source selects another pane as each one leaves it.
    CQXPDockingPane* pSourceSelected = pSource->m_pSelectedPane;
    // The list is copied because RemovePane changes the source's list during the loop.
    PaneObjectList panes = pSource->m_lstPanes;
    for (CPaneBase* p : panes) {
        CQXPDockingPane* pPane = static_cast<CQXPDockingPane*>(p);
        CQXPDockingPane* pNew = NULL;
        // With a map, each pane is cloned into this layout and the source is left as it is.
        // Without one, panes move over from the source unless they carry one of the ignored
        // options.
        if (pMap) {
            pNew = static_cast<CQXPDockingPane*>(pPane->Clone(m_pLayout, pMap, dwIgnoredOptions));
        } else if (!(pPane->GetOptions() & dwIgnoredOptions)) {
            pSource->RemovePane(pPane);
            pNew = pPane;
        }
        if (!pNew)
            continue;
        AddPane(pNew, FALSE);
        // The pane matching the source's selection is selected. If the source had none, the first
        // added pane is. If the source's selected pane was skipped, the last added pane stays
        // selected from AddPane.
        if (pSourceSelected == pPane || (!pSourceSelected && pSelected == NULL))
            pSelected = pNew;
    }
    if (pSelected)
        SelectPane(pSelected, FALSE, TRUE);
}

void CQXPDockingPaneTabbedContainer::UpdateTabs()
{
    // UpdateTabs is not re-entered. The lock also makes OnTabsReordered ignore item changes made
    // while it runs.
    if (m_nLockUpdate)
        return;
    ++m_nLockUpdate;
    // Items in pane order, each standing for its pane.
    while (m_pTabs->GetItemCount() > (int)m_lstPanes.size())
        m_pTabs->DeleteItem(m_pTabs->GetItemCount() - 1);
    while (m_pTabs->GetItemCount() < (int)m_lstPanes.size())
        m_pTabs->AddItem(-1);
    CQXPTabManagerItem* pSelected = NULL;
    for (size_t i = 0; i < m_lstPanes.size(); ++i) {
        CQXPDockingPane* pPane = static_cast<CQXPDockingPane*>(m_lstPanes[i]);
        CQXPTabManagerItem* pItem = m_pTabs->GetItem((int)i);
        pItem->m_strCaption = pPane->GetTitle();
        pItem->m_strToolTip = pPane->GetTitle();
        // Bit 0 of the pane's enabled value enables the tab. Bit 1 gates the caption buttons in
        // the mouse handlers.
        pItem->m_bEnabled = (pPane->GetEnabled() & 1) != 0;
        pItem->m_dwData = reinterpret_cast<DWORD_PTR>(pPane);
        pItem->m_clrItem = pPane->GetTabColor();
        if (pPane == m_pSelectedPane)
            pSelected = pItem;
    }
    // If no pane matches the selection, a NULL selected item is passed.
    m_pTabs->SetSelectedItem(pSelected);
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, NULL, FALSE);
    --m_nLockUpdate;
}

BOOL CQXPDockingPaneTabbedContainer::CanMaximize() const
{
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    CPaneSplitterContainer* pParent = dynamic_cast<CPaneSplitterContainer*>(m_pParentContainer);
    // Maximizing needs a splitter parent, the manager's permission, and more than one tabbed
    // container among that splitter's children.
    if (!pParent || !pManager || !pManager->m_bAllowMaximize)
        return FALSE;
    PaneObjectList list;
    pParent->GetChildren(paneTypeTabbedContainer, list);
    return list.size() > 1;
}

void CQXPDockingPaneTabbedContainer::Maximize()
{
    CPaneSplitterContainer* pParent = dynamic_cast<CPaneSplitterContainer*>(m_pParentContainer);
    if (!pParent)
        return;
    // Only the splitter's direct children are scanned. This container's flag is set and every
    // other tabbed sibling's is cleared.
    for (CPaneBase* p : pParent->GetPanes())
        if (CQXPDockingPaneTabbedContainer* t = dynamic_cast<CQXPDockingPaneTabbedContainer*>(p))
            t->m_bMaximized = (t == this);
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->RecalcFrameLayout(this, FALSE);
}

void CQXPDockingPaneTabbedContainer::Restore()
{
    // Only this container's flag is cleared; siblings were cleared when it was maximized.
    m_bMaximized = FALSE;
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->RecalcFrameLayout(this, FALSE);
}

void CQXPDockingPaneTabbedContainer::GetMinMaxInfo(MINMAXINFO* pMinMax) const
{
    CPaneBase::GetMinMaxInfo(pMinMax);
    // An empty container keeps the base limits only, with no chrome added.
    if (IsEmpty())
        return;
    CPaneSplitterContainer* pParent = dynamic_cast<CPaneSplitterContainer*>(m_pParentContainer);
    BOOL bSiblingMax = FALSE;
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    // A maximized tabbed sibling squeezes this container. Its maximum along the splitter's axis
    // becomes 0, so the sibling takes the space.
    if (pParent && !m_bMaximized && pManager && pManager->m_bAllowMaximize)
        for (CPaneBase* p : pParent->GetPanes())
            if (CQXPDockingPaneTabbedContainer* t = dynamic_cast<CQXPDockingPaneTabbedContainer*>(p))
                if (t != this && t->m_bMaximized)
                    bSiblingMax = TRUE;
    if (bSiblingMax) {
        if (pParent->IsHorizontal())
            pMinMax->ptMaxTrackSize.x = 0;
        else
            pMinMax->ptMaxTrackSize.y = 0;
    } else {
        // Limits of all panes are intersected: the largest minimum and the smallest maximum. For
        // example, minimums 100 and 150 give 150, and maximums 400 and 300 give 300.
        for (CPaneBase* p : m_lstPanes) {
            MINMAXINFO mmi;
            p->GetMinMaxInfo(&mmi);
            pMinMax->ptMinTrackSize.x = std::max(pMinMax->ptMinTrackSize.x, mmi.ptMinTrackSize.x);
            pMinMax->ptMinTrackSize.y = std::max(pMinMax->ptMinTrackSize.y, mmi.ptMinTrackSize.y);
            pMinMax->ptMaxTrackSize.x = std::min(pMinMax->ptMaxTrackSize.x, mmi.ptMaxTrackSize.x);
            pMinMax->ptMaxTrackSize.y = std::min(pMinMax->ptMaxTrackSize.y, mmi.ptMaxTrackSize.y);
        }
    }
    // The caption, tab strip and borders come on top of the panes' limits.
    if (CDockingPanePaintManager* pPaint = GetPaintManager()) {
        // The chrome is measured by shrinking a 1000 by 1000 probe. If AdjustClientRect leaves 990
        // by 970, then dx is 10 and dy is 30, and both are added to the minimum and maximum.
        RECT rc = {0, 0, 1000, 1000};
        pPaint->AdjustClientRect(this, rc);
        int dx = 1000 - (rc.right - rc.left), dy = 1000 - (rc.bottom - rc.top);
        pMinMax->ptMinTrackSize.x += dx;
        pMinMax->ptMinTrackSize.y += dy;
        pMinMax->ptMaxTrackSize.x += dx;
        pMinMax->ptMaxTrackSize.y += dy;
    }
}

void CQXPDockingPaneTabbedContainer::OnSizeParent(HWND hParent, const RECT& rect, AFX_SIZEPARENTPARAMS* lpParams)
{
    // The site and rectangle are recorded even on a measuring pass with no hDWP, so a later real
    // pass and the rectangle-based helpers see the latest values.
    SetDockingSite(hParent);
    m_rcWindow = rect;
    if (!lpParams || !lpParams->hDWP)
        return;
    // The pin's state by where the container lives: 3 in an auto-hide
    // panel (the pin drawn pinned out), 0 floating, 1 docked.
    for (CaptionButton* b : m_arrCaptionButtons)
        if (b->m_nID == QXP_IDS_DOCKINGPANE_AUTOHIDE)
            b->m_dwState = IsHidden() ? 3 : (m_pLayout && m_pLayout->GetPaneDirection(this) == 4) ? 0
                                                                                                  : 1;
    // The window is created on the first real layout pass, and only if it does not exist yet.
    CreatePaneWindow();
    if (m_hWnd) {
        RECT rcOld;
        ::GetWindowRect(m_hWnd, &rcOld);
        ::MapWindowPoints(HWND_DESKTOP, ::GetParent(m_hWnd), (LPPOINT)&rcOld, 2);
        BOOL bShown = (::GetWindowLongPtr(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
        // The current position, mapped into parent coordinates, is compared to avoid a needless
        // move. A forced show or a hidden window also triggers the move. HWND_BOTTOM places it at
        // the bottom of the z-order.
        if (!::EqualRect(&rcOld, &rect) || m_bEnsureSelectedTab || !bShown)
            ::SetWindowPos(m_hWnd, HWND_BOTTOM, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                           SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_bEnsureSelectedTab = FALSE;
    }
    // UpdatePanes invalidates the window (through UpdateTabs).
    UpdatePanes(TRUE);
}

void CQXPDockingPaneTabbedContainer::UpdatePanes(BOOL bRelayout)
{
    // Reentry is refused. Repositioning and child layout can call back into OnTabsChanged or
    // UpdatePanes.
    if (m_nLockUpdate)
        return;
    ++m_nLockUpdate;
    RECT rc = {0, 0, m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top};
    CDockingPanePaintManager* pPaint = GetPaintManager();
    m_rcClient = rc;
    m_arrTabRects.clear();
    // The lock is dropped for UpdateTabs because that function returns at once while locked. It is
    // then taken again, so OnTabsChanged fired by LayoutTabs skips its own relayout.
    --m_nLockUpdate;
    UpdateTabs();
    ++m_nLockUpdate;
    if (pPaint) {
        // m_rcClient becomes the area left after caption, tab strip and borders. Without a paint
        // manager it is the whole window and no tab rectangles are laid out.
        pPaint->AdjustClientRect(this, m_rcClient);
        LayoutTabs();
    }
    if (bRelayout && m_hWnd) {
        AFX_SIZEPARENTPARAMS params = {};
        // A non-null hDWP marks a real layout pass, as this class's own OnSizeParent requires.
        // Only the selected pane is sized and shown; the rest are hidden.
        params.hDWP = (HDWP)1; // move the windows
        for (CPaneBase* p : m_lstPanes) {
            CQXPDockingPane* pPane = static_cast<CQXPDockingPane*>(p);
            if (pPane == m_pSelectedPane) {
                pPane->OnSizeParent(m_hWnd, m_rcClient, &params);
                pPane->ShowChild(TRUE);
            } else {
                pPane->ShowChild(FALSE);
            }
        }
    }
    // The window was invalidated by UpdateTabs above: each invalidation is a
    // round trip to the server.
    --m_nLockUpdate;
    // The base update runs unlocked after this container's own layout.
    CPaneBase::UpdatePanes(bRelayout);
}

LRESULT CQXPDockingPaneTabbedContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler may empty the container (its panes dock elsewhere) and the
    // layout then drop it: it lives on until its message is done. Not while
    // it is being destroyed.
    const BOOL bHold = m_nRef > 0;
    if (bHold)
        CPaneBase::InternalAddRef();
    LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
    if (bHold)
        CPaneBase::InternalRelease();
    return lResult;
}

void CQXPDockingPaneTabbedContainer::Invalidate()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, NULL, FALSE);
}

void CQXPDockingPaneTabbedContainer::SetDockingSite(HWND hSite)
{
    // The window is reparented only when the new site is non-null and differs from its parent. A
    // NULL site is still recorded and passed to the panes.
    if (m_hWnd && hSite && ::GetParent(m_hWnd) != hSite)
        ::SetParent(m_hWnd, hSite);
    m_hDockingSite = hSite;
    for (CPaneBase* p : m_lstPanes)
        p->SetDockingSite(hSite);
}

void CQXPDockingPaneTabbedContainer::OnParentContainerChanged(CPaneBase* pParent)
{
    if (pParent)
        SetDockingSite(pParent->GetDockingSite());
    // Every move resets the caption to visible. A container moved into an auto-hide panel is
    // hidden; the panel shows it when it slides out.
    m_bTitleVisible = TRUE;
    if (IsHidden() && m_hWnd)
        ::ShowWindow(m_hWnd, SW_HIDE);
}

void CQXPDockingPaneTabbedContainer::OnFocusChanged()
{
    HWND hFocus = ::GetFocus();
    // Focus counts as inside if it is in the window or its children, or in a window whose owner
    // chain reaches this window or a child. An owned popup opened from a pane keeps the container
    // active.
    BOOL bActive = m_hWnd && hFocus && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
    if (!bActive && m_hWnd && hFocus) {
        for (HWND h = ::GetWindow(hFocus, GW_OWNER); h; h = ::GetWindow(h, GW_OWNER))
            if (h == m_hWnd || ::IsChild(m_hWnd, h))
                bActive = TRUE;
    }
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    if (bActive != m_bActive) {
        m_bActive = bActive;
        // When activation changes, the manager gets the selected pane's child window or, with no
        // selected pane, the container's own window. On deactivation it gets NULL.
        if (pManager)
            pManager->SetActivePane(bActive ? (m_pSelectedPane ? m_pSelectedPane->GetChild() : m_hWnd) : NULL,
                                    m_pSelectedPane);
        Invalidate();
    } else if (bActive && pManager && pManager->GetActivePane() != m_pSelectedPane && m_pSelectedPane) {
        pManager->SetActivePane(m_pSelectedPane->GetChild() ? m_pSelectedPane->GetChild() : m_hWnd,
                                m_pSelectedPane);
    }
}

CPaneBase* CQXPDockingPaneTabbedContainer::Clone(DockingLayoutStore* pLayout, PaneCloneMap* pMap,
                                                 DWORD dwIgnoredOptions)
{
    // The clone comes from the manager's factory, so it has whatever class the manager creates. It
    // is NULL without a layout or manager. A non-matching class is returned uncopied.
    CQXPDockingPaneManager* pManager = pLayout ? pLayout->GetManager() : NULL;
    CPaneBase* pBase = pManager ? pManager->CreatePaneObject(paneTypeTabbedContainer, pLayout) : NULL;
    if (CQXPDockingPaneTabbedContainer* pClone = dynamic_cast<CQXPDockingPaneTabbedContainer*>(pBase)) {
        // The clone is entered in the map before Copy clones the panes, so lookups made while they
        // clone already find this pair.
        if (pMap)
            pMap->Add(this, pClone);
        pClone->Copy(this, pMap, dwIgnoredOptions);
    }
    return pBase;
}

BOOL CQXPDockingPaneTabbedContainer::IsCaptionButtonVisible(int nButton) const
{
    // With no selected pane, options read as 0, and only the maximize and restore buttons can
    // show.
    DWORD dwOptions = m_pSelectedPane ? m_pSelectedPane->GetOptions() : 0;
    switch (nButton) {
    case QXP_IDS_DOCKINGPANE_AUTOHIDE:
        if (!GetDockingPaneManager() || !GetDockingPaneManager()->m_bShowAutoHideButton)
            return FALSE;
        // The pin shows only with the manager's option, a selected pane that may hide, and a
        // docking site. It is not shown for direction 4, which OnSizeParent treats as floating.
        return m_pSelectedPane && !(dwOptions & paneNoHideable) && GetDockingSite() &&
               (m_pLayout == NULL || m_pLayout->GetPaneDirection(this) != 4);
    case QXP_IDS_DOCKINGPANE_CLOSE:
        return m_pSelectedPane && !(dwOptions & paneNoCloseable);
    case QXP_IDS_DOCKINGPANE_MAXIMIZE:
        return CanMaximize() && !m_bMaximized;
    case QXP_IDS_DOCKINGPANE_RESTORE:
        return CanMaximize() && m_bMaximized;
    case QXP_IDS_DOCKINGPANE_MENU:
        return m_pSelectedPane && (dwOptions & paneHasMenuButton);
    }
    // Ids not listed count as visible.
    return TRUE;
}

BOOL CQXPDockingPaneTabbedContainer::DoPropExchange(CQXPPropExchange* pPX, PaneExchangeContext& ctx)
{
    if (!CPaneBase::DoPropExchange(pPX, ctx))
        return FALSE;
    int nCount = (int)m_lstPanes.size();
    int nSelected = ctx.IndexOf(m_pSelectedPane);
    // The count and the selected pane's object index are exchanged in both directions. On loading,
    // the defaults (0) apply when a key is missing.
    ExchangeIntProp(pPX, "Panes", &nCount, 0);
    ExchangeIntProp(pPX, "Selected", &nSelected, 0);
    char szKey[32];
    if (pPX->IsStoring()) {
        // Pane keys are 1-based and hold each pane's object index. For example, panes at object
        // indices 3 and 5 are stored as Pane-1=3 and Pane-2=5.
        for (int i = 0; i < nCount; ++i) {
            int nIndex = ctx.IndexOf(m_lstPanes[i]);
            snprintf(szKey, sizeof(szKey), "Pane-%d", i + 1);
            ExchangeIntProp(pPX, szKey, &nIndex, 0);
        }
        return TRUE;
    }
    // The count read back cannot exceed the number of loaded objects, and a negative count is
    // refused.
    if (nCount < 0 || nCount > (int)ctx.m_objects.size())
        return FALSE;
    CQXPDockingPane* pSelect = NULL;
    for (int i = 0; i < nCount; ++i) {
        int nIndex = 0;
        snprintf(szKey, sizeof(szKey), "Pane-%d", i + 1);
        ExchangeIntProp(pPX, szKey, &nIndex, 0);
        CPaneBase* p = ctx.Lookup(nIndex);
        // Each entry must name a docking pane the context lets this container adopt. Otherwise the
        // load fails, and panes added so far stay in the container.
        if (!p || p->GetType() != paneTypeDockingPane || !ctx.CanAdopt(this, p))
            return FALSE;
        AddPane(static_cast<CQXPDockingPane*>(p), FALSE);
        // Selection matches by object index. With Selected=5 and Pane-2=5, the second pane is
        // selected after all are added.
        if (nIndex == nSelected)
            pSelect = static_cast<CQXPDockingPane*>(p);
    }
    if (pSelect)
        SelectPane(pSelect, FALSE, TRUE);
    return TRUE;
}

// ---------------------------------------------------------------------------
// The window.

void CQXPDockingPaneTabbedContainer::EndTabDrag()
{
    // The tracking pane is cleared before capture is released. OnCaptureChanged then runs during
    // ReleaseCapture, finds no drag, and does not end it twice.
    m_pTrackingPane = NULL;
    m_arrSavedTabRects.clear();
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

BOOL CQXPDockingPaneTabbedContainer::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CDockingPanePaintManager* pPaint = GetPaintManager();
    // Only the client area with a paint manager is handled. The cursor position is converted
    // because this handler receives no point.
    if (nHitTest == HTCLIENT && pPaint) {
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        // Over the caption but not a caption button, the move cursor shows everywhere if the
        // manager asks for it, else only over the gripper.
        if (HitTest(pt) == -2 && !CaptionButtonAt(pt)) {
            CQXPDockingPaneManager* pManager = GetDockingPaneManager();
            const RECT rc = {0, 0, m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top};
            const RECT rcGripper = pPaint->GetCaptionGripperRect(this, rc);
            if ((pManager && pManager->m_bDragCursor) || ::PtInRect(&rcGripper, pt)) {
                ::SetCursor(::LoadCursor(NULL, IDC_SIZEALL));
                return TRUE;
            }
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CQXPDockingPaneTabbedContainer::OnLButtonDown(UINT, CPoint pt)
{
    // The press is passed to the tool tip first so a showing tip is dismissed.
    RelayToToolTip();
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    if (CaptionButton* b = CaptionButtonAt(pt)) {
        // A caption button press first focuses the selected pane, or the container when there is
        // none, and lets the manager update activation.
        if (m_pSelectedPane)
            m_pSelectedPane->SetFocus();
        else
            ::SetFocus(m_hWnd);
        if (pManager)
            pManager->UpdateFocus();
        if (b->m_nID == QXP_IDS_DOCKINGPANE_MENU) {
            // The owner shows its menu under the button, pressed meanwhile.
            DockingPaneMenuRequest request = {m_pSelectedPane, {b->m_rc.left, b->m_rc.bottom}};
            ::ClientToScreen(m_hWnd, &request.ptScreen);
            // The button is drawn pressed synchronously, since the manager's notification may run
            // a menu loop before returning. The window may be gone afterwards, so it is checked
            // before the button is unpressed.
            b->m_bPressed = TRUE;
            Invalidate();
            ::UpdateWindow(m_hWnd);
            if (pManager)
                pManager->Notify(DOCKINGPANE_CAPTIONMENU, (LPARAM)&request);
            if (::IsWindow(m_hWnd)) {
                b->m_bPressed = FALSE;
                Invalidate();
            }
            return;
        }
        // Inert buttons of a pane whose actions are off take no press.
        if (m_pSelectedPane && !(m_pSelectedPane->GetEnabled() & 2))
            return;
        // Click returns TRUE only for a completed press, and only then does the action run.
        if (b->Click(m_hWnd, pt)) {
            // The action may hide this caption (close, pin): it shows again
            // without the hover look; the next mouse move lights it anew.
            ClearHotCaptionButtons();
            OnCaptionButtonClick(b);
        }
        return;
    }
    // The strip's scroll and close buttons take their own presses.
    if (IsTabsVisible() && m_pTabs->PerformClick(m_hWnd, pt, TRUE))
        return;
    int nHit = HitTest(pt);
    if (nHit >= 0 && nHit < (int)m_lstPanes.size()) {
        CQXPDockingPane* pPane = static_cast<CQXPDockingPane*>(m_lstPanes[nHit]);
        // A pressed tab is selected with focus and laid out at once. A drag starts unless the
        // manager's drag-start notification returns nonzero.
        SelectPane(pPane, TRUE, FALSE);
        if (pManager && !pManager->NotifyAction(paneActionDragStart, pPane, this)) {
            // Tab rectangles are snapshotted at press time. Swaps during the drag compare against
            // these fixed positions, not the moving layout.
            m_arrSavedTabRects = m_arrTabRects;
            m_pTrackingPane = pPane;
            ::SetCapture(m_hWnd);
        } else if (::IsWindow(m_hWnd) && IndexOfChild(pPane) >= 0) {
            // No drag: the strip handles the press as a plain tab click.
            m_pTabs->PerformClick(m_hWnd, pt);
        }
        return;
    }
    // A caption press starts a frame drag at the screen point, except for containers inside an
    // auto-hide panel.
    if (nHit == -2 && !(GetContainer() && GetContainer()->GetType() == paneTypeAutoHidePanel)) {
        POINT ptScreen = pt;
        ::ClientToScreen(m_hWnd, &ptScreen);
        StartDrag(ptScreen.x, ptScreen.y);
        return;
    }
    // A press on empty space focuses the selected pane, or the container when there is none.
    if (m_pSelectedPane)
        m_pSelectedPane->SetFocus();
    else
        ::SetFocus(m_hWnd);
}

CaptionButton* CQXPDockingPaneTabbedContainer::CaptionButtonAt(POINT pt) const
{
    // No caption means no button, whatever the stored rectangles say.
    if (!IsCaptionVisible())
        return NULL;
    for (CaptionButton* b : m_arrCaptionButtons)
        if (IsCaptionButtonVisible(b->m_nID) && ::PtInRect(&b->m_rc, pt))
            return b;
    return NULL;
}

void CQXPDockingPaneTabbedContainer::OnCaptionButtonClick(CaptionButton* pButton)
{
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    switch (pButton->m_nID) {
    case QXP_IDS_DOCKINGPANE_CLOSE: {
        if (!pManager || !m_pSelectedPane)
            break;
        // The whole group by the manager's option (panes that may not close
        // stay), else the selected pane; each held while it closes.
        std::vector<CQXPDockingPane*> closing;
        // With the group option, every docking pane without paneNoCloseable closes. Otherwise only
        // the selected pane does.
        if (pManager->m_bCloseGroupOnButtonClick) {
            for (CPaneBase* p : m_lstPanes)
                if (p->GetType() == paneTypeDockingPane &&
                    !(static_cast<CQXPDockingPane*>(p)->GetOptions() & paneNoCloseable))
                    closing.push_back(static_cast<CQXPDockingPane*>(p));
        } else {
            closing.push_back(m_pSelectedPane);
        }
        // All panes are referenced before any closes. Closing one may empty and release the
        // container, and the references keep the rest alive through the loop.
        for (CQXPDockingPane* pPane : closing)
            pPane->InternalAddRef();
        for (CQXPDockingPane* pPane : closing) {
            // A nonzero reply to the closing notification vetoes that pane only; the others still
            // close.
            if (!pManager->NotifyAction(paneActionClosing, pPane, this)) {
                pManager->ClosePane(pPane);
                pManager->NotifyAction(paneActionClosed, pPane, NULL);
            }
        }
        for (CQXPDockingPane* pPane : closing)
            pPane->InternalRelease();
        break;
    }
    case QXP_IDS_DOCKINGPANE_MAXIMIZE:
        Maximize();
        break;
    case QXP_IDS_DOCKINGPANE_RESTORE:
        Restore();
        break;
    case QXP_IDS_DOCKINGPANE_AUTOHIDE:
        if (!pManager || !m_pSelectedPane)
            break;
        // In an auto-hide panel the pin docks the group back. Otherwise hiding runs unless the
        // manager vetoes it.
        if (IsHidden()) {
            // The pin of a slid-out group docks it again where it was.
            DockBackFromPanel();
        } else if (!pManager->NotifyAction(paneActionHiding, m_pSelectedPane, this)) {
            CQXPDockingPane* pPane = m_pSelectedPane;
            pPane->InternalAddRef();
            // Focus moves to the site before hiding so it does not stay in a window about to be
            // hidden. The docked size is recorded before the pane leaves.
            if (HWND hSite = GetDockingSite())
                ::SetFocus(hSite);
            NormalizeDockingSize();
            pManager->HidePane(pPane);
            pManager->NotifyAction(paneActionHidden, pPane, NULL);
            pPane->InternalRelease();
        }
        break;
    }
}

void CQXPDockingPaneTabbedContainer::DockBackFromPanel()
{
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    AutoHidePanel* pPanel = dynamic_cast<AutoHidePanel*>(m_pParentContainer);
    if (!pManager || !pPanel || !m_pSelectedPane)
        return;
    // Depending on the manager's option, either the whole container or only the selected pane is
    // toggled.
    pManager->ToggleDockingGroup(pManager->m_bHideGroup ? static_cast<CPaneBase*>(this) : m_pSelectedPane);
    // Panes left behind in the group slide back in with their window.
    if (m_pParentContainer == pPanel && pPanel->GetSlideOut() && pPanel->GetSlideOut()->GetContainer() == this)
        pPanel->CloseSlideOut(FALSE);
}

// Before the group hides: the size it had docked is the size it slides out
// with, for the container and each of its panes.
void CQXPDockingPaneTabbedContainer::NormalizeDockingSize()
{
    // Without a window there is no docked size to read.
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    if (!m_hWnd || !pManager)
        return;
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    int nDirection = pManager->GetPaneDirection(this);
    // Left and right docks keep their width, and top and bottom docks keep their height. For
    // example, a 250-pixel-wide left dock stores cx 250 for the container and each non-empty pane.
    BOOL bSide = nDirection == dockLeftOf || nDirection == dockRightOf;
    auto apply = [&](CPaneBase* p) {
        if (bSide)
            p->m_szDocking.cx = rc.right - rc.left;
        else
            p->m_szDocking.cy = rc.bottom - rc.top;
    };
    apply(this);
    for (CPaneBase* p : m_lstPanes)
        if (!p->IsEmpty())
            apply(p);
}

void CQXPDockingPaneTabbedContainer::OnCancelMode()
{
    // Pending caption presses are abandoned and any tab drag ends before default processing.
    for (CaptionButton* b : m_arrCaptionButtons)
        b->CancelClick();
    if (m_pTrackingPane)
        EndTabDrag();
    Default();
}

void CQXPDockingPaneTabbedContainer::ClearHotCaptionButtons()
{
    // Invalidation happens only if some button was actually hot.
    BOOL bChanged = FALSE;
    for (CaptionButton* b : m_arrCaptionButtons)
        if (b->m_bHot) {
            b->m_bHot = FALSE;
            bChanged = TRUE;
        }
    if (bChanged && m_hWnd)
        ::InvalidateRect(m_hWnd, NULL, FALSE);
}

void CQXPDockingPaneTabbedContainer::OnMouseMoveTabDrag(CPoint pt)
{
    // The index is looked up again on each move because swaps change it. If the pane is no longer
    // a child, the drag ends.
    CQXPDockingPane* pDragged = m_pTrackingPane;
    int nFrom = IndexOfChild(pDragged);
    if (nFrom < 0) {
        EndTabDrag();
        return;
    }
    // Entering another tab's saved rectangle swaps the two panes. Dragging index 0 over saved slot
    // 2 turns A, B, C into C, B, A. The tabs are redrawn without moving windows.
    for (size_t i = 0; i < m_arrSavedTabRects.size() && i < m_lstPanes.size(); ++i) {
        if ((int)i == nFrom || !::PtInRect(&m_arrSavedTabRects[i], pt))
            continue;
        std::swap(m_lstPanes[i], m_lstPanes[nFrom]);
        UpdatePanes(FALSE);
        return;
    }
    // A point in no other tab's saved rectangle is handed to DetachDraggedTab.
    DetachDraggedTab(pt);
}

BEGIN_MESSAGE_MAP(CQXPDockingPaneTabbedContainer, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SHOWWINDOW()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETFOCUS()
    ON_WM_NCDESTROY()
    ON_WM_CANCELMODE()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// Accessibility.

LRESULT CQXPDockingPaneTabbedContainer::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    // Only the client object id is answered with this container's IAccessible; anything else gets
    // default handling.
    if ((LONG)lParam == (LONG)OBJID_CLIENT)
        return LresultFromObject(IID_IAccessible, wParam, GetAccessible());
    return Default();
}

HRESULT CQXPDockingPaneTabbedContainer::get_accChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = m_pTabs->GetItemCount() + 1;
    return S_OK;
}

HRESULT CQXPDockingPaneTabbedContainer::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = NULL;
    long n = GetChildIndex(&varChild);
    // Child 1 resolves to the selected pane's window object, or S_FALSE with no child window.
    if (n == 1) {
        HWND hChild = m_pSelectedPane ? m_pSelectedPane->GetChild() : NULL;
        if (!hChild)
            return S_FALSE;
        return AccessibleObjectFromWindow(hChild, (DWORD)OBJID_WINDOW, IID_IDispatch, (void**)ppdispChild);
    }
    // Ids from 2 map to tab indices: child 3 is tab 1. An out-of-range id gets no item and
    // E_INVALIDARG.
    CQXPTabManagerItem* pItem = m_pTabs->GetItem((int)n - 2);
    if (!pItem)
        return E_INVALIDARG;
    IAccessible* pAcc = reinterpret_cast<CQXPDockingPane*>(pItem->m_dwData)->GetAccessible();
    // The returned pointer carries a reference for the caller.
    pAcc->AddRef();
    *ppdispChild = pAcc;
    return S_OK;
}

HRESULT CQXPDockingPaneTabbedContainer::get_accName(VARIANT varChild, BSTR* pszName)
{
    // Only the container itself has a name; the name is a fixed string.
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszName = ::SysAllocString(L"QXPDockingPaneTabbedContainer");
    return S_OK;
}

HRESULT CQXPDockingPaneTabbedContainer::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    // Only the container itself answers, with the page tab list role.
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_PAGETABLIST;
    return S_OK;
}

HRESULT CQXPDockingPaneTabbedContainer::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    // The container reports no state bits.
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarState->vt = VT_I4;
    pvarState->lVal = 0;
    return S_OK;
}

HRESULT CQXPDockingPaneTabbedContainer::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                                    VARIANT varChild)
{
    // The location is the window rectangle in screen coordinates, and only for the container
    // itself.
    if (GetChildIndex(&varChild) != CHILDID_SELF || !m_hWnd)
        return E_INVALIDARG;
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.right - rc.left;
    *pcyHeight = rc.bottom - rc.top;
    return S_OK;
}

// The container itself on the caption, the pane of a tab, else the selected
// pane's window.
HRESULT CQXPDockingPaneTabbedContainer::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild || !m_hWnd)
        return E_INVALIDARG;
    // The screen point is made client-relative. Outside the client area the answer is VT_EMPTY
    // with S_FALSE.
    POINT pt = {xLeft, yTop};
    ::ScreenToClient(m_hWnd, &pt);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (!::PtInRect(&rc, pt)) {
        pvarChild->vt = VT_EMPTY;
        return S_FALSE;
    }
    int nHit = HitTest(pt);
    // A tab hit returns that pane's accessible object with a reference for the caller.
    if (nHit >= 0 && nHit < m_pTabs->GetItemCount()) {
        pvarChild->vt = VT_DISPATCH;
        pvarChild->pdispVal = reinterpret_cast<CQXPDockingPane*>(m_pTabs->GetItem(nHit)->m_dwData)->GetAccessible();
        pvarChild->pdispVal->AddRef();
        return S_OK;
    }
    // The caption, a missing selection and a pane without a window all answer with the container
    // itself. Anything else is child 1, the selected pane's window.
    if (nHit == -2 || !m_pSelectedPane || !m_pSelectedPane->GetChild()) {
        pvarChild->vt = VT_I4;
        pvarChild->lVal = CHILDID_SELF;
        return S_OK;
    }
    pvarChild->vt = VT_I4;
    pvarChild->lVal = 1;
    return S_OK;
}

void CQXPDockingPaneTabbedContainer::OnRButtonDown(UINT, CPoint point)
{
    RelayToToolTip();
    // A right press on a tab selects it first, so the manager's right-click notification sees the
    // pane under the mouse as selected.
    int nHit = HitTest(point);
    if (nHit >= 0 && nHit < (int)m_lstPanes.size())
        SelectPane(static_cast<CQXPDockingPane*>(m_lstPanes[nHit]), TRUE, FALSE);
    if (m_pSelectedPane)
        m_pSelectedPane->SetFocus();
    else
        ::SetFocus(m_hWnd);
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager()) {
        pManager->UpdateFocus();
        // The notification carries this container as a CPaneBase pointer.
        pManager->Notify(DOCKINGPANE_CONTAINER_RCLICK, (LPARAM) static_cast<CPaneBase*>(this));
    }
}

void CQXPDockingPaneTabbedContainer::RelayToToolTip()
{
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    // The message being handled is passed on unchanged, and only when the manager has a tool tip
    // context.
    if (pManager && pManager->GetToolTipContext()) {
        const MSG* pMsg = GetCurrentMessage();
        pManager->GetToolTipContext()->FilterMessage(this, pMsg->message, pMsg->wParam, pMsg->lParam);
    }
}

CString AFXAPI DockingCaptionButtonTip(int nID)
{
    static const char* const kTexts[] = {"Auto Hide", "Close", "Maximize", "Restore", "Menu"};
    // The fallback text is chosen by the id's offset from the auto-hide id, for offsets 0 to 4.
    // Any other id gets an empty fallback.
    const int nIndex = nID - QXP_IDS_DOCKINGPANE_AUTOHIDE;
    return ToolkitString(nID, nIndex >= 0 && nIndex < 5 ? kTexts[nIndex] : "");
}

INT_PTR CQXPDockingPaneTabbedContainer::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    // A caption button's tool id is its own id.
    if (CaptionButton* b = CaptionButtonAt(point)) {
        CString strText = DockingCaptionButtonTip(b->m_nID);
        // Without a TOOLINFO only the id is returned.
        return pTI ? FillToolHitInfo(pTI, m_hWnd, b->m_rc, b->m_nID, strText) : b->m_nID;
    }
    if (!IsTabsVisible())
        return -1;
    CString strText;
    RECT rc = {0, 0, 0, 0};
    // A tab's tool id is its index plus 1, so tab 0 is tool 1. Tabs without tip text give no tool.
    INT_PTR nHit = m_pTabs->OnToolHitTest(point, &strText, &rc, NULL);
    if (nHit < 0 || strText.IsEmpty())
        return -1;
    return pTI ? FillToolHitInfo(pTI, m_hWnd, rc, nHit + 1, strText) : nHit + 1;
}

// Help at a point: 0x20000 plus the help id (else the id) of the pane whose
// tab is there, else of the selected pane; 0 without a pane.
LRESULT CQXPDockingPaneTabbedContainer::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    CPoint point(lParam);
    int nHit = HitTest(point);
    // A tab under the point wins; anywhere else, including the caption, uses the selected pane.
    CQXPDockingPane* pPane = nHit >= 0 && nHit < (int)m_lstPanes.size()
                                 ? static_cast<CQXPDockingPane*>(m_lstPanes[nHit])
                                 : m_pSelectedPane;
    if (!pPane)
        return 0;
    return 0x20000 + (pPane->m_nHelpID ? pPane->m_nHelpID : pPane->GetID());
}

void CQXPDockingPaneTabbedContainer::OnPaint()
{
    CPaintDC dc(this);
    // All drawing goes through DrawContainer, shared with WM_PRINTCLIENT.
    DrawContainer(dc.GetSafeHdc());
}

LRESULT CQXPDockingPaneTabbedContainer::OnPrintClient(WPARAM wParam, LPARAM)
{
    // WM_PRINTCLIENT passes the target device context in wParam.
    DrawContainer((HDC)wParam);
    return 0;
}

BOOL CQXPDockingPaneTabbedContainer::OnEraseBkgnd(CDC*)
{
    // The background is never erased, because DrawContainer has the paint manager draw the whole
    // client rectangle.
    return TRUE;
}

void CQXPDockingPaneTabbedContainer::OnMouseMove(UINT, CPoint point)
{
    RelayToToolTip();
    // The tab (or strip button) under the mouse is hot.
    m_pTabs->TrackMouse(m_hWnd, IsTabsVisible() ? point : CPoint(-1, -1));
    // During a tab drag, moves only reorder or detach, and caption buttons stay as they were.
    if (m_pTrackingPane) {
        OnMouseMoveTabDrag(point);
        return;
    }
    // Caption buttons light up under the mouse (not while the pane's
    // actions are off).
    BOOL bActive = m_pSelectedPane && (m_pSelectedPane->GetEnabled() & 2);
    BOOL bChanged = FALSE, bAny = FALSE;
    for (CaptionButton* b : m_arrCaptionButtons) {
        // A button is hot only with a selected pane whose bit 1 is set, a visible caption and a
        // visible button under the point.
        BOOL bHot = bActive && IsCaptionVisible() && IsCaptionButtonVisible(b->m_nID) && ::PtInRect(&b->m_rc, point);
        bAny = bAny || bHot;
        if (bHot != b->m_bHot) {
            b->m_bHot = bHot;
            bChanged = TRUE;
        }
    }
    if (bChanged) {
        ::InvalidateRect(m_hWnd, NULL, FALSE);
        // A leave event is requested only while some button is hot, so OnMouseLeave can clear it.
        if (bAny) {
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&tme);
        }
    }
}

void CQXPDockingPaneTabbedContainer::OnMouseLeave()
{
    RelayToToolTip();
    // Leaving clears the hot tab and every hot caption button.
    m_pTabs->TrackMouse(m_hWnd, CPoint(-1, -1));
    ClearHotCaptionButtons();
}

void CQXPDockingPaneTabbedContainer::OnShowWindow(BOOL bShow, UINT)
{
    // A window being hidden drops any hover look so it does not reappear stale.
    if (!bShow)
        ClearHotCaptionButtons();
    Default();
}

void CQXPDockingPaneTabbedContainer::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    // Hiding by a position change clears hover state just as WM_SHOWWINDOW does.
    if (lpwndpos->flags & SWP_HIDEWINDOW)
        ClearHotCaptionButtons();
    Default();
}

void CQXPDockingPaneTabbedContainer::OnLButtonUp(UINT, CPoint)
{
    // Releasing the button ends a tab drag; reordering has already happened during the moves.
    if (m_pTrackingPane)
        EndTabDrag();
    Default();
}

void CQXPDockingPaneTabbedContainer::OnCaptureChanged(CWnd*)
{
    // Losing capture to another window also ends the drag.
    if (m_pTrackingPane)
        EndTabDrag();
    Default();
}

void CQXPDockingPaneTabbedContainer::OnSetFocus(CWnd*)
{
    // Focus given to the container is passed on to the selected pane when it has a window.
    // Otherwise it stays on the container.
    if (m_pSelectedPane && m_pSelectedPane->GetChild())
        m_pSelectedPane->SetFocus();
}

void CQXPDockingPaneTabbedContainer::OnNcDestroy()
{
    // The drag is dropped because the window it captured is going away.
    m_pTrackingPane = NULL;
    m_pDropTarget->Revoke(); // registered again with the next window

    CWnd::OnNcDestroy();
}

void CQXPDockingPaneTabbedContainer::DrawContainer(HDC hDC)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (CDockingPanePaintManager* pPaint = GetPaintManager())
        pPaint->DrawPane(hDC, this, rc);
}
