// The manager's floating and drag-docking operations: float, dock an object
// that is placed already, bring to front, toggle between the two homes, and
// the rectangle a dock would give.
#include <qx/dragcontext.h>
#include <qx/miniwnd.h>
#include <qx/panemanager.h>
#include <qx/panepaint.h>
#include <qx/splittercontainer.h>
#include <qx/tabbedcontainer.h>

#include <algorithm>

namespace {

// Implements the manager's moves between docked places and floating frames. FloatPane puts a pane,
// or a clone of a container, into a new mini frame. MoveAndDockPane docks an object beside a
// neighbour. ToggleDocking and ToggleDockingGroup switch panes between their docked and floating
// holders through notifications that can veto. CalcDockingRect gives the screen rectangle a dock
// would take. FloatingFrameOf reports whether an object's root is a floating frame; FloatPane,
// MoveAndDockPane and ToggleDockingGroup end by dropping emptied containers, updating holders and
// forgetting the focus.
CQXPDockingPaneMiniWnd* FloatingFrameOf(const CPaneBase* pObject)
{
    CPaneBase* pRoot = pObject ? pObject->GetRoot() : NULL;
    return pRoot && pRoot->GetType() == paneTypeMiniWnd ? static_cast<CQXPDockingPaneMiniWnd*>(pRoot) : NULL;
}

} // namespace

BOOL CQXPDockingPaneManager::IsLayoutRTL() const
{
    // FALSE without a site; otherwise taken from the site's extended style.
    return m_hSite && (::GetWindowLongA(m_hSite, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

int CQXPDockingPaneManager::MirrorDirection(int nDirection) const
{
    // Under a right-to-left layout, left and right swap; every other direction is returned as it
    // is.
    if (!IsLayoutRTL())
        return nDirection;
    return nDirection == dockLeftOf ? dockRightOf : nDirection == dockRightOf ? dockLeftOf
                                                                              : nDirection;
}

// A visible floating frame is raised, without activation, only when the site's root window lies
// above it in the z-order; frames already above the root are left alone.
void CQXPDockingPaneManager::RaiseFloatingFrames()
{
    if (!m_pLayout || !m_hSite || !::IsWindowVisible(m_hSite))
        return;
    HWND hTop = ::GetAncestor(m_hSite, GA_ROOT);
    for (CPaneBase* p : m_pLayout->GetObjects()) {
        HWND hFrame = p->GetType() == paneTypeMiniWnd ? p->GetPaneHwnd() : NULL;
        if (!hFrame || !::IsWindowVisible(hFrame))
            continue;
        for (HWND h = ::GetWindow(hFrame, GW_HWNDPREV); h; h = ::GetWindow(h, GW_HWNDPREV))
            if (h == hTop) {
                ::SetWindowPos(hFrame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                break;
            }
    }
}

void CQXPDockingPaneManager::OnMoveContainer(CPaneBase* pContainer)
{
    // The drag starts with -1, -1 instead of a mouse point.
    if (m_pDragContext && pContainer)
        m_pDragContext->Drag(pContainer, -1, -1);
}

// Returns the new frame, or NULL without a layout or object, when cloning fails or when the frame
// cannot be created.
CQXPDockingPaneMiniWnd* CQXPDockingPaneManager::FloatPane(CPaneBase* pObject, const RECT& rcScreen)
{
    if (!m_pLayout || !pObject)
        return NULL;
    if (pObject->GetType() == paneTypeDockingPane) {
        MoveOut(pObject);
    } else {
        // A container leaves its place as a clone; the original empties.
        // An emptied tabbed container stays where it is: it is the place
        // its panes dock back to (the layout drops it once no pane needs
        // it).
        CPaneBase* pClone = pObject->Clone(m_pLayout, NULL, 0);
        if (!pClone)
            return NULL;
        // Other containers leave their place, so only the clone remains in the layout.
        if (pObject->GetType() != paneTypeTabbedContainer)
            MoveOut(pObject);
        pObject = pClone;
    }
    CQXPDockingPaneMiniWnd* pFrame =
        static_cast<CQXPDockingPaneMiniWnd*>(CreatePaneObject(paneTypeMiniWnd, m_pLayout));
    if (!pFrame)
        return NULL;
    pFrame->SetDockingSite(m_hSite);
    pFrame->Init(pObject, rcScreen);
    m_pLayout->DropEmptyContainers();
    m_pLayout->UpdateHolders();
    ForgetFocus();
    RecalcFrameLayout(NULL, TRUE);
    return pFrame;
}

// Unlike FloatPane, every container is moved out after cloning, tabbed ones included.
void CQXPDockingPaneManager::MoveAndDockPane(CPaneBase* pObject, int nDirection, CPaneBase* pNeighbour)
{
    if (!m_pLayout || !pObject)
        return;
    // A splitter with exactly one pane is handled as that pane, so the pane moves itself instead
    // of through a clone.
    if (pObject->GetType() == paneTypeSplitterContainer) {
        CPaneSplitterContainer* pSplitter = static_cast<CPaneSplitterContainer*>(pObject);
        PaneObjectList panes;
        pSplitter->FindPane(paneTypeDockingPane, panes);
        if (panes.size() == 1)
            pObject = panes[0];
    }
    if (pObject->GetType() == paneTypeDockingPane) {
        MoveOut(pObject);
    } else {
        CPaneBase* pClone = pObject->Clone(m_pLayout, NULL, 0);
        if (!pClone)
            return;
        MoveOut(pObject);
        pObject = pClone;
    }
    // Dropped beside a floating container it stays in that floating frame.
    DockBeside(pObject, nDirection, pNeighbour, TRUE);
    m_pLayout->DropEmptyContainers();
    m_pLayout->UpdateHolders();
    ForgetFocus();
}

void CQXPDockingPaneManager::BringPaneToFront(CPaneBase* pObject)
{
    if (!pObject)
        return;
    if (pObject->GetType() == paneTypeDockingPane) {
        CQXPDockingPane* pPane = static_cast<CQXPDockingPane*>(pObject);
        // A pane in a tabbed container is selected there, and the container is handled from then
        // on.
        if (CQXPDockingPaneTabbedContainer* pTab = dynamic_cast<CQXPDockingPaneTabbedContainer*>(pPane->GetContainer())) {
            pTab->SelectPane(pPane, FALSE);
            pObject = pTab;
        }
    }
    if (CQXPDockingPaneTabbedContainer* pTab = dynamic_cast<CQXPDockingPaneTabbedContainer*>(pObject))
        if (pTab->GetSelected())
            pTab->ShowPane(pTab->GetSelected(), FALSE);
    // The frame's window is raised only when the object's root is a floating frame with a window.
    if (CQXPDockingPaneMiniWnd* pFrame = FloatingFrameOf(pObject))
        if (pFrame->GetPaneHwnd())
            ::BringWindowToTop(pFrame->GetPaneHwnd());
}

BOOL CQXPDockingPaneManager::ToggleDocking(CQXPDockingPane* pPane, CPaneBase* pTarget)
{
    if (!m_pLayout || !pPane)
        return FALSE;
    // Into the container that holds it already: nothing moves, nothing is
    // reported.
    if (pTarget && pTarget == pPane->GetContainer())
        return FALSE;
    // Hidden panes skip both option checks. A docked, visible pane with paneNoFloatable cannot
    // float, and a floating pane with paneNoDockable cannot dock.
    BOOL bFloating = FloatingFrameOf(pPane) != NULL;
    BOOL bHidden = pPane->IsHidden();
    DWORD dwOptions = pPane->GetOptions();
    if (!bFloating && !bHidden && (dwOptions & paneNoFloatable))
        return FALSE;
    if (bFloating && (dwOptions & paneNoDockable))
        return FALSE;
    // Hidden panes attach, floating panes dock and the rest float; a nonzero reply to the matching
    // action cancels with FALSE.
    int nBefore = bHidden ? paneActionAttaching : bFloating ? paneActionDocking
                                                            : paneActionFloating;
    if (NotifyAction(nBefore, pPane, pTarget))
        return FALSE;
    if (pTarget) {
        // m_bDockingInProgress is set only for the duration of the attach.
        m_bDockingInProgress = TRUE;
        AttachPane(pPane, pTarget);
        m_pLayout->UpdateHolders();
        m_bDockingInProgress = FALSE;
    } else {
        // The new frame takes the container's window rectangle, or the pane's own when the
        // container has no window.
        RECT rc;
        pPane->GetWindowRect(&rc);
        if (CPaneBase* pContainer = pPane->GetContainer()) {
            if (HWND hWnd = pContainer->GetPaneHwnd())
                ::GetWindowRect(hWnd, &rc);
        }
        FloatPane(pPane, rc);
    }
    int nAfter = bHidden ? paneActionAttached : bFloating ? paneActionDocked
                                                          : paneActionFloated;
    NotifyAction(nAfter, pPane);
    return TRUE;
}

void CQXPDockingPaneManager::ToggleDockingGroup(CPaneBase* pObject, BOOL bSetFocus)
{
    if (!m_pLayout || !pObject)
        return;
    // Passes TRUE only for a pane that is docked and not hidden.
    auto holderOf = [&](CQXPDockingPane* pPane) -> CPaneBase* {
        BOOL bFloating = FloatingFrameOf(pPane) != NULL;
        return m_pLayout->GetHolder(pPane, !(bFloating || pPane->IsHidden()));
    };
    // The holder must still be a live container of the layout.
    auto usable = [&](CPaneBase* pHolder) -> CPaneBase* {
        if (!pHolder)
            return NULL;
        const PaneObjectList& objects = m_pLayout->GetObjects();
        if (std::find(objects.begin(), objects.end(), pHolder) == objects.end())
            return NULL;
        CQXPDockingPaneTabbedContainer* pTab = dynamic_cast<CQXPDockingPaneTabbedContainer*>(pHolder);
        if (!pTab || !pTab->GetContainer() || pTab->IsHidden())
            return NULL;
        // It must also still hang in the frame or in a floating frame: a
        // floating frame's panes docked by a drag leave their old splitter
        // and its emptied containers out of every window, and panes moved
        // there would vanish.
        CPaneBase* pRoot = pTab->GetRoot();
        if (pRoot != m_pLayout->GetTopContainer() && !FloatingFrameOf(pTab))
            return NULL;
        return pHolder;
    };
    PaneObjectList list;
    // Nothing happens when the object holds no docking pane.
    pObject->FindPane(paneTypeDockingPane, list);
    if (list.empty())
        return;
    // Auto-hidden panes whose docked place is gone dock at the outer edge of
    // their side instead.
    CQXPDockingPane* pFirst = static_cast<CQXPDockingPane*>(list[0]);
    // Only the first pane decides whether the group docks at the outer edge of its side.
    if (pFirst->IsHidden() && !usable(holderOf(pFirst))) {
        DockAutoHidden(pObject, pObject->GetType() != paneTypeDockingPane);
    } else if (pObject->GetType() == paneTypeDockingPane) {
        CQXPDockingPane* pPane = static_cast<CQXPDockingPane*>(pObject);
        ToggleDocking(pPane, usable(holderOf(pPane)));
    } else {
        // The first selected pane found and the last pane whose child holds the focus are
        // remembered, so the group's selection survives the move.
        CQXPDockingPane* pSelected = NULL;
        CQXPDockingPane* pFocused = NULL;
        HWND hFocus = ::GetFocus();
        for (CPaneBase* p : list) {
            CQXPDockingPane* pPane = static_cast<CQXPDockingPane*>(p);
            CQXPDockingPaneTabbedContainer* pTab = dynamic_cast<CQXPDockingPaneTabbedContainer*>(pPane->GetContainer());
            if (pTab && pTab->GetSelected() == pPane && !pSelected)
                pSelected = pPane;
            HWND hChild = pPane->GetChild();
            if (hFocus && hChild && (hFocus == hChild || ::IsChild(hChild, hFocus)))
                pFocused = pPane;
        }
        CPaneBase* pPrevious = NULL;
        BOOL bFirst = TRUE;
        // The first moved pane goes to its own holder, and each later one goes to the container of
        // the previous moved pane, so the group stays together. A NULL holder floats the first
        // pane, and the rest follow it into the new frame. Panes that do not move are skipped and
        // are never selected.
        for (CPaneBase* p : list) {
            CQXPDockingPane* pPane = static_cast<CQXPDockingPane*>(p);
            CPaneBase* pTarget = bFirst ? usable(holderOf(pPane)) : pPrevious;
            if (!ToggleDocking(pPane, pTarget)) {
                if (pPane == pSelected)
                    pSelected = NULL;
                if (pPane == pFocused)
                    pFocused = NULL;
                continue;
            }
            bFirst = FALSE;
            pPrevious = pPane->GetContainer();
        }
        if (pFocused)
            SelectPane(pFocused, bSetFocus);
        else if (pSelected)
            SelectPane(pSelected, bSetFocus);
    }
    m_pLayout->DropEmptyContainers();
    m_pLayout->UpdateHolders();
    ForgetFocus();
    RecalcFrameLayout(NULL, TRUE);
}

// Returns an empty rectangle without a layout or top container, with a neighbour that has no
// parent or with no object; the neighbour defaults to the top container.
RECT CQXPDockingPaneManager::CalcDockingRect(CPaneBase* pObject, int nDirection, CPaneBase* pNeighbour)
{
    RECT rcEmpty = {0, 0, 0, 0};
    if (!m_pLayout || !m_pLayout->GetTopContainer())
        return rcEmpty;
    CPaneSplitterContainer* pTop = m_pLayout->GetTopContainer();
    if (!pNeighbour)
        pNeighbour = pTop;
    // Left and right need a splitter whose panes sit side by side; the splitter width defaults to
    // 4.
    BOOL bHoriz = nDirection == dockLeftOf || nDirection == dockRightOf;
    int nSplitter = m_pPaintManager ? m_pPaintManager->GetSplitterSize() : 4;
    RECT rc;
    if (pNeighbour != pTop) {
        CPaneBase* pParent = pNeighbour->GetContainer();
        // A pane inside a tabbed container is measured through that container.
        if (pParent && pParent->GetType() == paneTypeTabbedContainer) {
            pNeighbour = pParent;
            pParent = pParent->GetContainer();
        }
        if (!pParent)
            return rcEmpty;
        CPaneSplitterContainer* pSplitter = dynamic_cast<CPaneSplitterContainer*>(pParent);
        // A parent splitter on the same axis computes the rectangle itself; otherwise the
        // neighbour's inside rectangle is used.
        if (pSplitter && pSplitter->IsHorizontal() == bHoriz && pObject)
            return pSplitter->GetDockingRect(pObject, nDirection, pNeighbour);
    }
    if (!pObject)
        return rcEmpty;
    rc = CPaneSplitterContainer::CalcInsideRect(pNeighbour, pObject, nDirection, nSplitter);
    // The inside rectangle is mapped from the neighbour's docking site to the screen; without a
    // valid site it stays unmapped.
    HWND hSite = pNeighbour->GetDockingSite();
    if (hSite && ::IsWindow(hSite))
        ::MapWindowPoints(hSite, HWND_DESKTOP, (LPPOINT)&rc, 2);
    return rc;
}
