// A docking layout: its tree, pane records, copying, cleaning and its saved
// form in the profile.
#include <qx/panelayout.h>
#include <qx/autohide.h>
#include <qx/dockingpane.h>
#include <qx/miniwnd.h>
#include <qx/panepaint.h>
#include <qx/panemanager.h>
#include <qx/propexchange.h>
#include <qx/splittercontainer.h>
#include <qx/tabbedcontainer.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// Profile section that holds every named layout; LoadFromRegistry opens it for reading and
// SaveToRegistry for writing, and each layout is a subsection of it named by the caller.
const char kLayoutsSection[] = "DockingPaneLayouts";

// A pane is held by containers only: a saved holder naming a pane holds
// nothing.
CPaneBase* LoadedHolder(CPaneBase* p)
{
    // A null lookup result passes through as NULL too, so a missing or out-of-range saved index
    // leaves the record without that holder rather than failing the load.
    return p && p->GetType() != paneTypeDockingPane ? p : NULL;
}

// Section of the object at a 1-based index, e.g. 3 gives "Pane-3"; SaveTo and LoadObjects both
// walk 1..nCount, so object i-1 of the exchange context always lives in section i.
CString SectionName(int nIndex)
{
    CString s;
    s.Format("Pane-%d", nIndex);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// Margin windows.

BEGIN_MESSAGE_MAP(DockingMarginWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

DockingMarginWnd::DockingMarginWnd(CQXPDockingPaneManager* pManager, BOOL bHorizontal)
    : m_pManager(pManager), m_bHorizontal(bHorizontal)
{
}

// Starts at zero size; RepositionInFrame places it with SetWindowPos right after creation and
// deletes the object again when this returns FALSE.
BOOL DockingMarginWnd::Create(HWND hSite)
{
    RECT rc = {0, 0, 0, 0};
    return CreateEx(0, "QXPDockingPaneSplitter", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc,
                    CWnd::FromHandle(hSite), 0);
}

// Drawing is left to the manager's paint manager; with no manager or no paint manager the paint DC
// still validates the area, but nothing is drawn.
void DockingMarginWnd::OnPaint()
{
    CPaintDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    if (CDockingPanePaintManager* pPaint = m_pManager ? m_pManager->GetPaintManager() : NULL)
        pPaint->DrawMargin(dc.GetSafeHdc(), rc, m_bHorizontal);
}

// Reports the background as erased so that nothing is filled before OnPaint draws the whole client
// rectangle.
BOOL DockingMarginWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// ---------------------------------------------------------------------------

DockingLayoutStore::DockingLayoutStore(CQXPDockingPaneManager* pManager)
    : m_bUserLayout(TRUE), m_pTopContainer(NULL), m_pClient(NULL), m_pManager(pManager), m_bLoading(FALSE),
      m_bClearing(FALSE)
{
    // Both arrays are indexed by side 0..3, the same index RepositionInFrame switches on.
    m_pPanels[0] = m_pPanels[1] = m_pPanels[2] = m_pPanels[3] = NULL;
    m_pMargins[0] = m_pMargins[1] = m_pMargins[2] = m_pMargins[3] = NULL;
    // Without a manager the store stays empty and IsValid reports FALSE.
    if (!pManager)
        return;
    // The starting tree is a splitter whose only child is the client container, which is the shape
    // IsValid and CheckLoadedTree expect.
    m_pClient = static_cast<CPaneClientContainer*>(pManager->CreatePaneObject(paneTypeClientContainer, this));
    m_pTopContainer =
        static_cast<CPaneSplitterContainer*>(pManager->CreatePaneObject(paneTypeSplitterContainer, this));
    m_pTopContainer->Init(m_pClient, TRUE, pManager->GetSite());
}

DockingLayoutStore::~DockingLayoutStore()
{
    // Teardown goes through Clear, so slide-outs close and application windows are handed back to
    // the site here as well.
    Clear();
}

void DockingLayoutStore::Clear()
{
    // Raised for the whole teardown and lowered only at the end.
    m_bClearing = TRUE;
    // Open slide-out windows go first: they hold containers of this layout.
    for (int i = 0; i < 4; ++i)
        if (m_pPanels[i] && m_pPanels[i]->GetSlideOut())
            m_pPanels[i]->GetSlideOut()->CloseNow(TRUE);
    // The application's windows live on: hand them back to the site before
    // the containers' windows go.
    for (CPaneBase* p : m_lstObjects)
        if (p->GetType() == paneTypeDockingPane) {
            CQXPDockingPane* pPane = static_cast<CQXPDockingPane*>(p);
            // Only windows that still exist are touched; they are hidden first so they do not show
            // on the site while they are reparented.
            if (pPane->m_hwndChild && ::IsWindow(pPane->m_hwndChild)) {
                ::ShowWindow(pPane->m_hwndChild, SW_HIDE);
                if (m_pManager && m_pManager->GetSite())
                    ::SetParent(pPane->m_hwndChild, m_pManager->GetSite());
            }
        }
    // The pointers are dropped before any release, and the object list is swapped out, so during
    // the releases m_lstObjects is already empty and the top and client pointers never point at
    // released objects.
    m_pTopContainer = NULL;
    m_pClient = NULL;
    PaneObjectList objects;
    objects.swap(m_lstObjects);
    // Objects are released in the reverse of their order in the list.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->InternalRelease();
    // Records and panel slots are reset only after the objects are released; they held no
    // references of their own.
    m_lstRecords.clear();
    for (int i = 0; i < 4; ++i)
        m_pPanels[i] = NULL;
    // Margin windows are plain windows owned by the store rather than pane objects, so the release
    // loop does not reach them.
    DestroyMargins();
    m_bClearing = FALSE;
}

void DockingLayoutStore::DestroyMargins()
{
    // Empty slots are skipped, so this may run repeatedly; each slot ends NULL.
    for (DockingMarginWnd*& p : m_pMargins) {
        if (p && p->GetSafeHwnd())
            p->DestroyWindow();
        delete p;
        p = NULL;
    }
}

BOOL DockingLayoutStore::IsValid() const
{
    // A store counts as usable only with a top splitter, a client of the client type, and a
    // manager.
    return m_pTopContainer && m_pClient && m_pClient->GetType() == paneTypeClientContainer && m_pManager;
}

void DockingLayoutStore::ForgetObject(CPaneBase* pObject)
{
    // Only the first matching entry is removed, and the object is not released; the caller does
    // that.
    auto it = std::find(m_lstObjects.begin(), m_lstObjects.end(), pObject);
    if (it != m_lstObjects.end())
        m_lstObjects.erase(it);
    // No record may keep pointing at an object that leaves the layout.
    for (DockingPaneRecord& r : m_lstRecords) {
        // The record's own pane pointer is left as it is; only holder pointers are cleared.
        if (r.pFloatingHolder == pObject)
            r.pFloatingHolder = NULL;
        if (r.pDockingHolder == pObject)
            r.pDockingHolder = NULL;
        if (r.pLastHolder == pObject)
            r.pLastHolder = NULL;
    }
    // A panel that leaves the layout also frees its side slot, so AutoHidePane creates a new one
    // for that side.
    for (int i = 0; i < 4; ++i)
        if (m_pPanels[i] == pObject)
            m_pPanels[i] = NULL;
}

void DockingLayoutStore::SetPanel(int nSide, AutoHidePanel* pPanel)
{
    // A side outside 0..3 is ignored.
    if (nSide >= 0 && nSide < 4)
        m_pPanels[nSide] = pPanel;
}

DockingPaneRecord* DockingLayoutStore::FindRecord(const CQXPDockingPane* pPane)
{
    // Linear search by pane pointer; a pane without a record gives NULL.
    for (DockingPaneRecord& r : m_lstRecords)
        if (r.pPane == pPane)
            return &r;
    return NULL;
}

std::vector<CQXPDockingPane*> DockingLayoutStore::GetPanes() const
{
    // Only panes that have a record are listed, in record order.
    std::vector<CQXPDockingPane*> v;
    for (const DockingPaneRecord& r : m_lstRecords)
        v.push_back(r.pPane);
    return v;
}

// Records where a pane now sits. A pane with no container, inside an auto-hide panel, or in a
// hidden container is skipped, so the place it had before hiding stays remembered. Example: a pane
// tabbed in a floating frame gets direction 4, so its last and floating holders move to that
// tabbed container while its docking holder keeps the docked place.
void DockingLayoutStore::UpdateHolders()
{
    for (DockingPaneRecord& r : m_lstRecords) {
        CPaneBase* pContainer = r.pPane->GetContainer();
        if (!pContainer || pContainer->GetType() == paneTypeAutoHidePanel || pContainer->IsHidden())
            continue;
        r.pLastHolder = pContainer;
        if (GetPaneDirection(r.pPane) == 4)
            r.pFloatingHolder = pContainer;
        else
            r.pDockingHolder = pContainer;
    }
}

CPaneBase* DockingLayoutStore::GetHolder(const CQXPDockingPane* pPane, BOOL bFloating)
{
    DockingPaneRecord* rec = FindRecord(pPane);
    if (!rec)
        return NULL;
    // NULL for a pane without a record, as well as for a record that has no such holder.
    return bFloating ? rec->pFloatingHolder : rec->pDockingHolder;
}

void DockingLayoutStore::RemovePane(CQXPDockingPane* pPane)
{
    if (!pPane)
        return;
    // The pane is detached from its container first, so the container never keeps a pointer to the
    // released pane.
    if (CPaneBase* pContainer = pPane->GetContainer())
        pContainer->RemovePane(pPane);
    for (auto it = m_lstRecords.begin(); it != m_lstRecords.end(); ++it)
        if (it->pPane == pPane) {
            m_lstRecords.erase(it);
            break;
        }
    auto it = std::find(m_lstObjects.begin(), m_lstObjects.end(), static_cast<CPaneBase*>(pPane));
    // The pane is released only if the layout listed it; its record goes either way.
    if (it != m_lstObjects.end()) {
        m_lstObjects.erase(it);
        pPane->InternalRelease();
    }
    // Removing the pane may leave its tabbed container or splitter empty; that container is pruned
    // here.
    DropEmptyContainers();
}

void DockingLayoutStore::CopyFrom(const DockingLayoutStore* pSource)
{
    // The store is emptied before copying; with no source it stays empty.
    Clear();
    if (!pSource)
        return;
    PaneCloneMap map;
    PaneObjectList roots;
    // Only roots, the objects with no container, are cloned; each clone call is given the same
    // map, which DropEmptyContainers-style lookups below use to translate every source pointer
    // into its copy.
    for (CPaneBase* p : pSource->m_lstObjects)
        if (!p->GetContainer())
            roots.push_back(p);
    for (CPaneBase* p : roots)
        p->Clone(this, &map, 0);
    // The top, client, panels and holders are translated through the map, so the copy's pointers
    // lead only into the copy.
    m_pTopContainer = static_cast<CPaneSplitterContainer*>(map.Lookup(pSource->m_pTopContainer));
    m_pClient = static_cast<CPaneClientContainer*>(map.Lookup(pSource->m_pClient));
    for (int i = 0; i < 4; ++i)
        m_pPanels[i] = static_cast<AutoHidePanel*>(map.Lookup(pSource->m_pPanels[i]));
    for (const DockingPaneRecord& r : pSource->m_lstRecords) {
        DockingPaneRecord rec;
        rec.pPane = static_cast<CQXPDockingPane*>(map.Lookup(r.pPane));
        // A record whose pane has no clone is dropped rather than kept with a null pane.
        if (!rec.pPane)
            continue;
        rec.pFloatingHolder = map.Lookup(r.pFloatingHolder);
        rec.pDockingHolder = map.Lookup(r.pDockingHolder);
        rec.pLastHolder = map.Lookup(r.pLastHolder);
        m_lstRecords.push_back(rec);
    }
}

void DockingLayoutStore::DropEmptyContainers()
{
    // A splitter that hangs nowhere and holds no pane is left over from a
    // move (the panes of a floating frame docked by a drag leave the frame's
    // old splitter behind): the places in it are gone, so no pane keeps them
    // and they go below with the rest of it (a saved layout carrying them
    // could not be read back).
    for (CPaneBase* p : m_lstObjects) {
        // Only parentless splitters other than the top are looked at, and only those holding no
        // docking pane.
        if (p->GetType() != paneTypeSplitterContainer || p == m_pTopContainer || p->GetContainer())
            continue;
        PaneObjectList panes;
        p->FindPane(paneTypeDockingPane, panes);
        if (!panes.empty())
            continue;
        // A holder inside such a splitter (ContainsPane also matches the splitter itself) is
        // cleared, so it does not reach inUse below and can be pruned with the splitter.
        for (DockingPaneRecord& r : m_lstRecords)
            for (CPaneBase** ppHolder : {&r.pFloatingHolder, &r.pDockingHolder, &r.pLastHolder})
                if (*ppHolder && p->ContainsPane(*ppHolder))
                    *ppHolder = NULL;
    }
    // Containers that must stay even when empty: each pane's current container and its floating
    // and docking holders. Last holders are not protected. inUse is built once, before any
    // pruning.
    std::set<CPaneBase*> inUse;
    for (const DockingPaneRecord& r : m_lstRecords) {
        if (r.pPane->GetContainer())
            inUse.insert(r.pPane->GetContainer());
        if (r.pFloatingHolder)
            inUse.insert(r.pFloatingHolder);
        if (r.pDockingHolder)
            inUse.insert(r.pDockingHolder);
    }
    // Detaches p from its parent, unlists it, clears every pointer to it, and releases it.
    auto drop = [this](CPaneBase* p) {
        if (CPaneBase* pParent = p->GetContainer())
            pParent->RemovePane(p);
        ForgetObject(p);
        p->InternalRelease();
    };
    // Each pass removes at most one object and then rescans from the start, because a removal can
    // make a parent empty or single-child. Each pass that changes something unlists one object, so
    // the loop ends.
    bool changed = true;
    while (changed) {
        changed = false;
        PaneObjectList objects = m_lstObjects;
        for (CPaneBase* p : objects) {
            // The scan runs over a snapshot; entries no longer listed are skipped.
            if (std::find(m_lstObjects.begin(), m_lstObjects.end(), p) == m_lstObjects.end())
                continue;
            int t = p->GetType();
            // An empty tabbed container goes only when no pane currently sits in it or keeps it as
            // a holder; e.g. the docking holder of an auto-hidden pane stays, empty, in the tree.
            if (t == paneTypeTabbedContainer && !inUse.count(p) &&
                static_cast<CPaneContainerBase*>(p)->GetPaneCount() == 0) {
                drop(p);
                changed = true;
                break;
            }
            // Any splitter but the top goes once it is empty.
            if (t == paneTypeSplitterContainer && p != m_pTopContainer) {
                CPaneSplitterContainer* s = static_cast<CPaneSplitterContainer*>(p);
                if (s->GetPaneCount() == 0) {
                    drop(p);
                    changed = true;
                    break;
                }
                CPaneSplitterContainer* pParent = dynamic_cast<CPaneSplitterContainer*>(s->GetContainer());
                // A chain of single-child splitters collapses: with parent P holding only S and S
                // holding only C, C takes S's place in P and S is released; a later pass can
                // collapse P the same way.
                if (s->GetPaneCount() == 1 && pParent && pParent->GetPaneCount() == 1) {
                    CPaneBase* pChild = s->GetFirstPane();
                    s->UnlinkPane(pChild);
                    pParent->ReplacePane(s, pChild);
                    ForgetObject(s);
                    s->InternalRelease();
                    changed = true;
                    break;
                }
            }
            // A floating frame with a window may be inside one of its own
            // handlers now: it only hides here and goes at DropEmptyFrames.
            if (t == paneTypeMiniWnd && static_cast<CQXPDockingPaneMiniWnd*>(p)->GetTopContainer() == NULL &&
                !p->GetPaneHwnd()) {
                // Only windowless empty frames are released here.
                drop(p);
                changed = true;
                break;
            }
        }
    }
}

void DockingLayoutStore::DropEmptyFrames()
{
    PaneObjectList objects = m_lstObjects;
    for (CPaneBase* p : objects)
        if (p->GetType() == paneTypeMiniWnd && static_cast<CQXPDockingPaneMiniWnd*>(p)->GetTopContainer() == NULL) {
            ForgetObject(p);
            p->InternalRelease();
        }
}

int DockingLayoutStore::GetPaneDirection(const CPaneBase* pObject) const
{
    // Walks up from the object through its containers until one rule decides the side.
    const CPaneBase* p = pObject;
    while (p) {
        // Anything inside a floating frame reports 4, which is no side index; AutoHidePane maps it
        // to side 0.
        if (p->GetType() == paneTypeMiniWnd)
            return 4;
        // The client itself, or an object whose chain ends without reaching a floating frame,
        // panel or deciding splitter, reports -1.
        if (p == m_pClient)
            return -1;
        CPaneBase* pParent = p->GetContainer();
        if (!pParent)
            return -1;
        // Inside an auto-hide panel, the panel's own direction is the answer.
        if (pParent->GetType() == paneTypeAutoHidePanel)
            return static_cast<AutoHidePanel*>(pParent)->GetDirection();
        // The side is decided at the first ancestor splitter that contains the client while p does
        // not: the side is given by p's position relative to the child holding the client.
        // Example: a horizontal splitter [A, B], where B holds the client and p is A, gives
        // dockLeftOf.
        if (pParent->GetType() == paneTypeSplitterContainer && m_pClient && pParent->ContainsPane(m_pClient) &&
            !p->ContainsPane(m_pClient)) {
            CPaneSplitterContainer* s = static_cast<CPaneSplitterContainer*>(pParent);
            CPaneBase* pClientChild = NULL;
            // Finds the child of s that contains the client; if more than one matched, the last
            // one is kept.
            for (CPaneBase* c : s->GetPanes())
                if (c->ContainsPane(m_pClient))
                    pClientChild = c;
            BOOL bBefore = s->IsChildBefore(p, pClientChild);
            if (s->IsHorizontal())
                return bBefore ? dockLeftOf : dockRightOf;
            return bBefore ? dockTopOf : dockBottomOf;
        }
        p = pParent;
    }
    return -1;
}

void DockingLayoutStore::AutoHidePane(CPaneBase* pObject)
{
    if (!pObject || !m_pManager)
        return;
    // Floating (4) or undecided (-1) objects fall back to side 0.
    int nSide = GetPaneDirection(pObject);
    if (nSide < 0 || nSide > 3)
        nSide = 0;
    // Panels are created lazily, one per side, and kept in their slot until ForgetObject or Clear.
    if (!m_pPanels[nSide]) {
        AutoHidePanel* pPanel =
            static_cast<AutoHidePanel*>(m_pManager->CreatePaneObject(paneTypeAutoHidePanel, this));
        pPanel->SetDirection(nSide);
        m_pPanels[nSide] = pPanel;
    }
    // The places the panes leave are their docking holders: they stay in
    // the tree, empty, and take them back when they dock again.
    UpdateHolders();
    // When an existing group on that side already holds panes from the same docking place, the
    // panes join it instead of forming a new group.
    if (JoinAutoHideGroup(pObject, m_pPanels[nSide]))
        return;
    CPaneBase* pGroup = pObject;
    // A lone pane is detached and wrapped in a new tabbed container, because the panel takes
    // groups rather than bare panes.
    if (pObject->GetType() == paneTypeDockingPane) {
        if (CPaneBase* pContainer = pObject->GetContainer())
            pContainer->RemovePane(pObject);
        CQXPDockingPaneTabbedContainer* pTabbed = static_cast<CQXPDockingPaneTabbedContainer*>(
            m_pManager->CreatePaneObject(paneTypeTabbedContainer, this));
        pTabbed->Init(static_cast<CQXPDockingPane*>(pObject), m_pManager->GetSite());
        pGroup = pTabbed;
    } else if (pObject->GetType() == paneTypeTabbedContainer) {
        // The container moves out as its clone, which takes the panes; the
        // original keeps its place.
        pGroup = pObject->Clone(this, NULL, 0);
        if (!pGroup)
            return;
    } else if (CPaneBase* pParent = pObject->GetContainer()) {
        pParent->RemovePane(pObject);
    }
    m_pPanels[nSide]->AddGroup(pGroup);
}

BOOL DockingLayoutStore::JoinAutoHideGroup(CPaneBase* pObject, AutoHidePanel* pPanel)
{
    // The docking panes to hide: the object itself, or every pane found inside a container. An
    // object that is neither gives an empty list, and then no group matches.
    std::vector<CQXPDockingPane*> panes;
    if (pObject->GetType() == paneTypeDockingPane) {
        panes.push_back(static_cast<CQXPDockingPane*>(pObject));
    } else if (CPaneContainerBase* c = dynamic_cast<CPaneContainerBase*>(pObject)) {
        PaneObjectList list;
        c->FindPane(paneTypeDockingPane, list);
        for (CPaneBase* p : list)
            panes.push_back(static_cast<CQXPDockingPane*>(p));
    }
    // The group whose first pane was docked where these panes were: panes
    // tabbed together hide together.
    CQXPDockingPaneTabbedContainer* pGroup = NULL;
    for (CPaneBase* g : pPanel->GetPanes()) {
        CQXPDockingPaneTabbedContainer* pTabbed = dynamic_cast<CQXPDockingPaneTabbedContainer*>(g);
        CQXPDockingPane* pFirst = pTabbed ? dynamic_cast<CQXPDockingPane*>(pTabbed->GetFirstPane()) : NULL;
        // A group is matched by its first pane's docking holder, compared with the docking holder
        // of each pane being hidden; the first group that matches wins.
        CPaneBase* pHolder = pFirst ? GetHolder(pFirst, FALSE) : NULL;
        if (!pHolder)
            continue;
        for (CQXPDockingPane* p : panes)
            if (GetHolder(p, FALSE) == pHolder)
                pGroup = pTabbed;
        if (pGroup)
            break;
    }
    // FALSE tells AutoHidePane to build a new group.
    if (!pGroup)
        return FALSE;
    CQXPDockingPane* pSelected = pGroup->GetSelected();
    for (CQXPDockingPane* p : panes) {
        // Panes flagged paneNoHideable stay where they are.
        if (p->GetOptions() & paneNoHideable)
            continue;
        if (CPaneBase* pContainer = p->GetContainer())
            pContainer->RemovePane(p);
        pGroup->AddPane(p, FALSE);
    }
    // Adding panes may change the group's selection; the pane selected before is selected again if
    // it is still in the group.
    if (pSelected && pSelected->GetContainer() == pGroup)
        pGroup->SelectPane(pSelected, FALSE, TRUE);
    // Only the panel's strip is repainted; the layout is not recalculated here.
    if (pPanel->GetSafeHwnd())
        ::InvalidateRect(pPanel->GetSafeHwnd(), NULL, FALSE);
    return TRUE;
}

void DockingLayoutStore::RepositionInFrame(HWND hSite, RECT& rect, HDWP hDWP)
{
    // The size-parent parameters carry the deferred-position handle to each child's OnSizeParent.
    AFX_SIZEPARENTPARAMS params = {};
    params.hDWP = hDWP;
    // Each existing panel takes its strip off the matching edge, in slot order; any slot not
    // matched by a case trims the bottom.
    for (int i = 0; i < 4; ++i) {
        if (!m_pPanels[i])
            continue;
        m_pPanels[i]->OnSizeParent(hSite, rect, &params);
        int n = m_pPanels[i]->GetStripSize();
        switch (i) {
        case dockLeftOf: rect.left += n; break;
        case dockRightOf: rect.right -= n; break;
        case dockTopOf: rect.top += n; break;
        default: rect.bottom -= n; break;
        }
    }
    // A margin of zero or less removes any margin windows, and the rectangle is not shrunk.
    int m = m_pManager ? m_pManager->m_nClientMargin : 0;
    if (m <= 0) {
        DestroyMargins();
    } else if (hDWP && hSite) {
        // Left and right strips full height, top and bottom between them.
        const RECT places[4] = {{rect.left, rect.top, rect.left + m, rect.bottom},
                                {rect.right - m, rect.top, rect.right, rect.bottom},
                                {rect.left + m, rect.top, rect.right - m, rect.top + m},
                                {rect.left + m, rect.bottom - m, rect.right - m, rect.bottom}};
        for (int i = 0; i < 4; ++i) {
            if (!m_pMargins[i]) {
                // Slots 2 and 3, top and bottom, are the horizontal strips; a margin whose window
                // cannot be created is deleted, and creation is tried again on the next call.
                m_pMargins[i] = new DockingMarginWnd(m_pManager, i >= 2);
                if (!m_pMargins[i]->Create(hSite)) {
                    delete m_pMargins[i];
                    m_pMargins[i] = NULL;
                    continue;
                }
            }
            // Margins are moved at once with SetWindowPos rather than through the
            // deferred-position handle.
            const RECT& r = places[i];
            ::SetWindowPos(m_pMargins[i]->GetSafeHwnd(), NULL, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
            ::InvalidateRect(m_pMargins[i]->GetSafeHwnd(), NULL, FALSE);
        }
    }
    ::InflateRect(&rect, -std::max(m, 0), -std::max(m, 0));
    // The client and top container lay out inside the rectangle left after strips and margins;
    // whatever params.rect holds afterwards is returned through rect.
    params.rect = rect;
    if (m_pClient)
        m_pClient->OnSizeParent(hSite, rect, &params);
    if (m_pTopContainer)
        m_pTopContainer->OnSizeParent(hSite, rect, &params);
    rect = params.rect;
}

// ---------------------------------------------------------------------------
// Saved form.

BOOL DockingLayoutStore::LoadFromRegistry(LPCSTR lpszName)
{
    // Opened in read mode; if the profile section or the named layout cannot be opened, the store
    // is cleared, so a failed load never leaves an old layout behind.
    PropExchangeSectionPtr layouts;
    layouts.OpenProfile(TRUE, kLayoutsSection);
    if (!layouts.get() || !layouts->Prepare()) {
        Clear();
        return FALSE;
    }
    PropExchangeSectionPtr section(layouts.get(), lpszName);
    if (!section.get()) {
        Clear();
        return FALSE;
    }
    return LoadFrom(section.get());
}

void DockingLayoutStore::SaveToRegistry(LPCSTR lpszName)
{
    // Saving with no profile section to write to does nothing and reports nothing.
    PropExchangeSectionPtr layouts;
    layouts.OpenProfile(FALSE, kLayoutsSection);
    if (!layouts.get() || !layouts->Prepare())
        return;
    PropExchangeSectionPtr section(layouts.get(), lpszName);
    if (section.get())
        SaveTo(section.get());
}

BOOL DockingLayoutStore::DoPropExchange(CQXPPropExchange* pPX)
{
    if (pPX->IsLoading())
        return LoadFrom(pPX);
    SaveTo(pPX);
    return TRUE;
}

void DockingLayoutStore::Serialize(CArchive& ar)
{
    // The same LoadFrom and SaveTo run over an archive.
    CQXPPropExchangeArchive px(ar);
    if (ar.IsLoading()) {
        BOOL bOK = FALSE;
        try {
            // An exception from the read resets the loading flag that LoadFrom would have reset
            // and clears the store before passing the exception on.
            bOK = LoadFrom(&px);
        } catch (CException*) {
            // A short or damaged archive: nothing half-read stays behind.
            m_bLoading = FALSE;
            Clear();
            throw;
        }
        // A read that fails without throwing becomes an archive exception, so callers of Serialize
        // see only exceptions.
        if (!bOK)
            AfxThrowArchiveException(CArchiveException::badIndex);
    } else {
        SaveTo(&px);
    }
}

void DockingLayoutStore::SaveTo(CQXPPropExchange* pPX)
{
    // The target section is emptied first, so entries of a larger earlier layout do not remain.
    pPX->ClearSection();
    PaneExchangeContext ctx;
    ctx.m_pLayout = this;
    // The panes of the records first (a pane without a record is not
    // saved), then the containers.
    for (const DockingPaneRecord& r : m_lstRecords)
        ctx.m_objects.push_back(r.pPane);
    for (CPaneBase* p : m_lstObjects)
        if (p->GetType() != paneTypeDockingPane)
            ctx.m_objects.push_back(p);

    // Indices are 1-based positions in ctx.m_objects; objects store links to one another as these
    // indices.
    int nCount = (int)ctx.m_objects.size();
    int nSchema = (int)CQXPPropExchange::kDefaultSchema;
    {
        PropExchangeSectionPtr summary(pPX, "Summary");
        ExchangeIntPropNoDefault(summary.get(), "Panes", &nCount);
        ExchangeIntPropNoDefault(summary.get(), "Schema", &nSchema);
    }
    // The schema goes onto the exchange before the objects write, so each object's DoPropExchange
    // sees it.
    pPX->m_nSchema = nSchema;
    // Every type is written before any object writes its properties, so a loader can create all
    // objects first and resolve links in a second pass.
    for (int i = 1; i <= nCount; ++i) {
        PropExchangeSectionPtr sec(pPX, SectionName(i));
        int nType = ctx.m_objects[i - 1]->GetType();
        ExchangeIntPropNoDefault(sec.get(), "Type", &nType);
    }
    for (int i = 1; i <= nCount; ++i) {
        PropExchangeSectionPtr sec(pPX, SectionName(i));
        if (sec.get())
            ctx.m_objects[i - 1]->DoPropExchange(sec.get(), ctx);
    }
    // Top and client indices are added to the summary last.
    PropExchangeSectionPtr summary(pPX, "Summary");
    int nTop = ctx.IndexOf(m_pTopContainer);
    int nClient = ctx.IndexOf(m_pClient);
    ExchangeIntPropNoDefault(summary.get(), "TopContainer", &nTop);
    ExchangeIntPropNoDefault(summary.get(), "Client", &nClient);
}

BOOL DockingLayoutStore::LoadFrom(CQXPPropExchange* pPX)
{
    // The store is emptied even when the arguments are unusable.
    Clear();
    if (!m_pManager || !pPX)
        return FALSE;
    // The flag is up only while objects are read.
    m_bLoading = TRUE;
    BOOL bOK = LoadObjects(pPX);
    m_bLoading = FALSE;
    // A failed read leaves no half-built objects.
    if (!bOK) {
        Clear();
        return FALSE;
    }
    return TRUE;
}

BOOL DockingLayoutStore::LoadObjects(CQXPPropExchange* pPX)
{
    int nCount = 0;
    int nSchema = (int)CQXPPropExchange::kDefaultSchema;
    {
        PropExchangeSectionPtr summary(pPX, "Summary");
        if (!summary.get())
            return FALSE;
        ExchangeIntProp(summary.get(), "Panes", &nCount, 0);
        ExchangeIntProp(summary.get(), "Schema", &nSchema, (int)CQXPPropExchange::kDefaultSchema);
    }
    // A layout needs at least a top splitter and a client, so fewer than two objects is rejected.
    if (nCount <= 1)
        return FALSE;
    pPX->m_nSchema = (UINT)nSchema;

    PaneExchangeContext ctx;
    ctx.m_pLayout = this;
    // First pass: one object per section, built from its saved type; a missing section or a type
    // the manager cannot create fails the load.
    for (int i = 1; i <= nCount; ++i) {
        PropExchangeSectionPtr sec(pPX, SectionName(i));
        int nType = -1;
        if (!sec.get())
            return FALSE;
        ExchangeIntProp(sec.get(), "Type", &nType, -1);
        CPaneBase* p = m_pManager->CreatePaneObject(nType, this);
        if (!p)
            return FALSE;
        ctx.m_objects.push_back(p);
    }
    // Second pass: objects read their properties and resolve their links by index through ctx,
    // which now holds every object; any object that refuses fails the load.
    for (int i = 1; i <= nCount; ++i) {
        PropExchangeSectionPtr sec(pPX, SectionName(i));
        if (!sec.get() || !ctx.m_objects[i - 1]->DoPropExchange(sec.get(), ctx))
            return FALSE;
    }
    // Records are rebuilt for every loaded docking pane from the holder indices the pane read:
    // slot 0 docking, 1 floating, 2 last.
    for (CPaneBase* p : ctx.m_objects) {
        if (p->GetType() != paneTypeDockingPane)
            continue;
        CQXPDockingPane* pPane = static_cast<CQXPDockingPane*>(p);
        DockingPaneRecord rec;
        rec.pPane = pPane;
        rec.pDockingHolder = LoadedHolder(ctx.Lookup(pPane->m_nLoadedHolders[0]));
        rec.pFloatingHolder = LoadedHolder(ctx.Lookup(pPane->m_nLoadedHolders[1]));
        rec.pLastHolder = LoadedHolder(ctx.Lookup(pPane->m_nLoadedHolders[2]));
        m_lstRecords.push_back(rec);
    }
    int nTop = 0, nClient = 0;
    {
        PropExchangeSectionPtr summary(pPX, "Summary");
        ExchangeIntProp(summary.get(), "TopContainer", &nTop, 0);
        ExchangeIntProp(summary.get(), "Client", &nClient, 0);
    }
    CPaneBase* pTop = ctx.Lookup(nTop);
    CPaneBase* pClient = ctx.Lookup(nClient);
    // The top must be a splitter that hangs nowhere, and the client must have the client type.
    if (!pTop || pTop->GetType() != paneTypeSplitterContainer || pTop->GetContainer())
        return FALSE;
    if (!pClient || pClient->GetType() != paneTypeClientContainer)
        return FALSE;
    m_pTopContainer = static_cast<CPaneSplitterContainer*>(pTop);
    m_pClient = static_cast<CPaneClientContainer*>(pClient);
    return CheckLoadedTree();
}

// The links are all made: the client sits in the frame's tree and no
// splitter stands outside every root. What the saved form allows but no
// frame shows is mended: panes of a tabbed container outside every root are
// closed (the container stays their holder), and a second, unplaced client
// goes.
BOOL DockingLayoutStore::CheckLoadedTree()
{
    // A client outside the top's tree would never be laid out, so the layout is rejected.
    if (!m_pTopContainer->ContainsPane(m_pClient))
        return FALSE;
    // Only roots, objects with no container, are examined, over a snapshot because a stray client
    // is unlisted during the loop.
    PaneObjectList objects = m_lstObjects;
    for (CPaneBase* p : objects) {
        if (p->GetContainer())
            continue;
        switch (p->GetType()) {
        case paneTypeClientContainer:
            if (p != m_pClient) {
                ForgetObject(p);
                p->InternalRelease();
            }
            break;
        case paneTypeSplitterContainer:
            if (p != m_pTopContainer)
                return FALSE;
            break;
        case paneTypeTabbedContainer:
            // The loop relies on RemovePane detaching the first pane, so GetFirstPane moves on; a
            // record keeps an existing last holder and takes this container only when it has none.
            while (CPaneBase* pPane = static_cast<CPaneContainerBase*>(p)->GetFirstPane()) {
                p->RemovePane(pPane);
                DockingPaneRecord* pRec = FindRecord(static_cast<CQXPDockingPane*>(pPane));
                if (pRec && !pRec->pLastHolder)
                    pRec->pLastHolder = p;
            }
            break;
        // Other roots, such as floating frames and auto-hide panels, stay as they are.
        default:
            break;
        }
    }
    // Another client inside the tree would be a second document area.
    for (CPaneBase* p : m_lstObjects)
        if (p->GetType() == paneTypeClientContainer && p != m_pClient)
            return FALSE;
    return TRUE;
}
