// The docking-pane manager: factory, pane states, notifications and the
// frame layout pass.
#include <qx/panemanager.h>
#include <qx/dragcontext.h>
#include <qx/images.h>
#include <qx/autohide.h>
#include <qx/miniwnd.h>
#include <qx/panepaint.h>
#include <qx/splittercontainer.h>
#include <qx/tabbedcontainer.h>
#include <qx/tooltips.h>

#include <fx/frame.h>

#include <algorithm>
#include <cstring>

namespace {

// The id of the manager window among the frame's bars: inside the control
// bar range, so the frame's layout pass offers it the space.
const UINT kManagerWindowID = 0xE8F0;

// Registers the window classes that the docking windows are created with. The static flag makes
// every later call return at once, and a class the instance already knows is skipped instead of
// being registered again. Each class uses DefWindowProcA as its procedure. The tabbed container
// and floating frame classes add CS_DBLCLKS so their windows receive double-click messages.
void RegisterDockingClasses()
{
    static bool s_done = false;
    if (s_done)
        return;
    s_done = true;
    struct {
        LPCSTR name;
        UINT style;
    } classes[] = {
        {"QXPDockingPaneSplitter", 0},
        {"QXPDockingPaneTabbedContainer", CS_DBLCLKS},
        {"QXPDockingPaneManager", 0},
        {"QXPDockingPaneAutoHidePanel", 0},
        {"QXPDockingPaneMiniWnd", CS_DBLCLKS},
    };
    for (auto& c : classes) {
        WNDCLASSA wc = {};
        // A class already registered under this name in the instance is left as it is, whoever
        // registered it.
        if (::GetClassInfoA(AfxGetInstanceHandle(), c.name, &wc))
            continue;
        wc.style = c.style;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = c.name;
        AfxRegisterClass(&wc);
    }
}

// The managers of this thread that see its keys before they are
// dispatched, through one WH_GETMESSAGE hook.
thread_local std::vector<CQXPDockingPaneManager*> t_keyManagers;
thread_local HHOOK t_hKeyHook = NULL;

// Runs for each message the thread takes out of its queue (wParam PM_REMOVE). Only Alt key-downs
// and Alt characters are offered to the managers, first to last, until one of them takes the key.
// The loop runs over a copy, so a manager can join or leave t_keyManagers during TranslateSiteKey
// without breaking the loop. The hook sees the MSG before dispatch, so a manager can rewrite it in
// place. Every message still goes on through CallNextHookEx.
LRESULT CALLBACK PaneKeyHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && wParam == PM_REMOVE && lParam) {
        MSG* pMsg = reinterpret_cast<MSG*>(lParam);
        if (pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_SYSCHAR) {
            std::vector<CQXPDockingPaneManager*> managers = t_keyManagers;
            for (CQXPDockingPaneManager* p : managers)
                if (p->TranslateSiteKey(pMsg))
                    break;
        }
    }
    return ::CallNextHookEx(t_hKeyHook, nCode, wParam, lParam);
}

// Adds or removes a manager in the thread's list without making duplicates, then keeps the hook in
// step with the list. The first manager in the list installs a WH_GETMESSAGE hook for the current
// thread, and removing the last one unhooks it. Calling with bWatch FALSE for a manager that is
// not in the list only checks the hook again.
void WatchKeys(CQXPDockingPaneManager* pManager, BOOL bWatch)
{
    auto it = std::find(t_keyManagers.begin(), t_keyManagers.end(), pManager);
    if (bWatch && it == t_keyManagers.end())
        t_keyManagers.push_back(pManager);
    else if (!bWatch && it != t_keyManagers.end())
        t_keyManagers.erase(it);
    if (!t_keyManagers.empty() && !t_hKeyHook)
        t_hKeyHook = ::SetWindowsHookExA(WH_GETMESSAGE, PaneKeyHookProc, NULL, ::GetCurrentThreadId());
    else if (t_keyManagers.empty() && t_hKeyHook) {
        ::UnhookWindowsHookEx(t_hKeyHook);
        t_hKeyHook = NULL;
    }
}

} // namespace

// Construction leaves the manager with no window and no layout. InstallDockingPanes must run
// before panes can be created, because CreatePane and the layout methods return early while
// m_pLayout is NULL. The drag context, tooltip context and image manager are created here and
// released in the destructor.
CQXPDockingPaneManager::CQXPDockingPaneManager()
    : m_bHideGroup(TRUE), m_dwDefaultPaneOptions(0), m_nClientMargin(0), m_bHideClient(FALSE),
      m_bLockSplitters(FALSE), m_bAllowMaximize(FALSE), m_bCloseGroupOnButtonClick(FALSE), m_bLayoutCreated(FALSE),
      m_nSplitterGap(22), m_hOwner(NULL), m_bTheme9(FALSE), m_bShowAutoHideButton(TRUE),
      m_bOutlineTracking(TRUE), m_bSplitterTracking(TRUE), m_bNoResize(FALSE), m_bManualTimers(FALSE), m_hSite(NULL), m_pLayout(NULL), m_pPaintManager(NULL), m_pActivePane(NULL)
{
    m_szClientMin.cx = m_szClientMin.cy = 60;
    m_bAlphaDockingContext = m_bShowDockingGuides = m_bShowContentsWhileDragging = m_bDragCursor = FALSE;
    m_nDockingGuideStyle = 0;
    m_bSnapFloatingFrames = m_bThemedFloatingFrames = m_bDockingInProgress = FALSE;
    m_nSnapDistance = 15;
    m_bSyncActiveFloatingFrames = TRUE;
    m_nFloatingFrameAlpha = 255;
    m_pDragContext = new CDockingDragContext(this);
    m_pToolTipContext = new CQXPToolTipContext();
    m_pImageManager = new CQXPImageManager();
    RegisterDockingClasses();
    // Drop targets and drag sources of the panes need OLE on this thread.
    m_bOleInitialized = SUCCEEDED(::OleInitialize(NULL));
}

// The key hook list drops this manager first, so the hook can no longer call into it. Then the
// reference held on the active pane is released before the layout that holds the panes is deleted.
// The tooltip context and image manager are released through InternalRelease, not deleted.
// OleUninitialize runs only when the constructor's OleInitialize succeeded.
CQXPDockingPaneManager::~CQXPDockingPaneManager()
{
    WatchKeys(this, FALSE);
    if (m_pActivePane) {
        m_pActivePane->InternalRelease();
        m_pActivePane = NULL;
    }
    delete m_pLayout;
    m_pLayout = NULL;
    delete m_pDragContext;
    m_pDragContext = NULL;
    delete m_pPaintManager;
    if (m_pToolTipContext)
        m_pToolTipContext->InternalRelease();
    m_pImageManager->InternalRelease();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (m_bOleInitialized)
        ::OleUninitialize();
}

// Each call returns a new store bound to this manager. InstallDockingPanes keeps the store it gets
// here in m_pLayout, and the destructor deletes it.
DockingLayoutStore* CQXPDockingPaneManager::CreateLayout()
{
    return new DockingLayoutStore(this);
}

// Maps a pane-type constant to a new object of the matching class, bound to the given layout. An
// unknown type yields NULL. Callers cast the result to the class that matches the type they
// passed.
CPaneBase* CQXPDockingPaneManager::CreatePaneObject(int nType, DockingLayoutStore* pLayout)
{
    switch (nType) {
    case paneTypeDockingPane: return new CQXPDockingPane(pLayout);
    case paneTypeTabbedContainer: return new CQXPDockingPaneTabbedContainer(pLayout);
    case paneTypeSplitterContainer: return new CPaneSplitterContainer(pLayout);
    case paneTypeMiniWnd: return new CQXPDockingPaneMiniWnd(pLayout);
    case paneTypeClientContainer: return new CPaneClientContainer(pLayout);
    case paneTypeAutoHidePanel: return new AutoHidePanel(pLayout);
    }
    return NULL;
}

// Notifications go to the owner window when one is set, otherwise to the site. With neither, or
// with a window that no longer exists, nothing is sent and the result is 0. SendMessage is
// synchronous, so the receiver can change data behind the LPARAM before this returns.
LRESULT CQXPDockingPaneManager::Notify(WPARAM wParam, LPARAM lParam)
{
    HWND hTarget = m_hOwner ? m_hOwner : m_hSite;
    if (!hTarget || !::IsWindow(hTarget))
        return 0;
    return ::SendMessage(hTarget, WM_DOCKINGPANE_NOTIFY, wParam, lParam);
}

// Builds an action record on the stack and sends it with DOCKINGPANE_ACTION. The receiver may set
// bCancel, and the value left there is returned, so a nonzero result means the action is refused.
// The record starts cancelled when the pane's GetEnabled() lacks the bit with value 2. For
// example, GetEnabled() == 1 gives bCancel TRUE unless the receiver clears it. The record's
// address is valid only while the message is being sent.
int CQXPDockingPaneManager::NotifyAction(int nAction, CQXPDockingPane* pPane, CPaneBase* pContainer, void* pExtra,
                                         int nDirection)
{
    DockingPaneAction_t rec;
    rec.action = nAction;
    rec.bCancel = (pPane && !(pPane->GetEnabled() & 2)) ? TRUE : FALSE;
    rec.pPane = pPane;
    rec.pContainer = pContainer;
    rec.pExtra = pExtra;
    rec.nDirection = nDirection;
    Notify(DOCKINGPANE_ACTION, (LPARAM)&rec);
    return rec.bCancel;
}

// Only turns the CWnd into a handle. A NULL CWnd becomes a NULL handle, which the HWND overload
// rejects.
BOOL CQXPDockingPaneManager::InstallDockingPanes(CWnd* pSite, BOOL bClipChildren)
{
    return InstallDockingPanes(pSite ? pSite->GetSafeHwnd() : (HWND)NULL, bClipChildren);
}

// Attaches the manager to a site window once; while m_hSite is set, another call returns FALSE.
// The manager window is created as a zero-sized child with kManagerWindowID and moved to the
// bottom of the Z order. m_hSite and the layout are set only after CreateEx succeeds, so a failed
// creation leaves the manager uninstalled. The layout starts marked as not a user layout, and the
// key hook starts watching for this manager.
BOOL CQXPDockingPaneManager::InstallDockingPanes(HWND hSite, BOOL bClipChildren)
{
    if (!hSite || !::IsWindow(hSite) || m_hSite)
        return FALSE;
    LONG_PTR style = ::GetWindowLongPtr(hSite, GWL_STYLE);
    // The site's style is rewritten only when at least one of the two clip styles is missing.
    if (bClipChildren && (style & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS)) != (WS_CLIPCHILDREN | WS_CLIPSIBLINGS))
        ::SetWindowLongPtr(hSite, GWL_STYLE, style | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    // The frame's own children (the MDI client among them) must not paint
    // over the panes and slide-out windows laid above them.
    if (bClipChildren)
        for (HWND h = ::GetWindow(hSite, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            LONG_PTR s = ::GetWindowLongPtr(h, GWL_STYLE);
            if ((s & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS)) != (WS_CLIPCHILDREN | WS_CLIPSIBLINGS))
                ::SetWindowLongPtr(h, GWL_STYLE, s | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
        }
    RECT rc = {0, 0, 0, 0};
    if (!CreateEx(0, "QXPDockingPaneManager", "", WS_CHILD, rc, CWnd::FromHandle(hSite), kManagerWindowID))
        return FALSE;
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_hSite = hSite;
    m_pLayout = CreateLayout();
    m_pLayout->m_bUserLayout = FALSE;
    WatchKeys(this, TRUE);
    // The Move text as the site's system menu names it.
    m_strMove = "&Move";
    // GetSystemMenu with FALSE returns the site's current system menu without resetting it. If the
    // menu has no SC_MOVE item, the default "&Move" text stays. The copied text is limited to the
    // 128-character buffer.
    if (HMENU hSys = ::GetSystemMenu(hSite, FALSE)) {
        char sz[128] = "";
        if (::GetMenuStringA(hSys, SC_MOVE, sz, sizeof(sz), MF_BYCOMMAND) > 0) {
            // Without its shortcut text.
            if (char* tab = strchr(sz, '\t'))
                *tab = 0;
            m_strMove = sz;
        }
    }
    return TRUE;
}

// Creates a docking pane with the given ID, records it in the layout, then docks it on the side of
// pNeighbour that nDirection names. The width and height of rc become the pane's docking size: rc
// {10, 20, 210, 320} gives 200 by 300. Returns NULL before InstallDockingPanes has created the
// layout. UpdateHolders runs after docking, once the pane has a container.
CQXPDockingPane* CQXPDockingPaneManager::CreatePane(int nID, const RECT& rc, int nDirection, CPaneBase* pNeighbour)
{
    if (!m_pLayout)
        return NULL;
    CQXPDockingPane* pPane = static_cast<CQXPDockingPane*>(CreatePaneObject(paneTypeDockingPane, m_pLayout));
    if (!pPane)
        return NULL;
    pPane->SetID(nID);
    pPane->m_rcWindow = rc;
    pPane->m_szDocking.cx = rc.right - rc.left;
    pPane->m_szDocking.cy = rc.bottom - rc.top;
    DockingPaneRecord rec;
    rec.pPane = pPane;
    m_pLayout->AddRecord(rec);
    DockPane(pPane, nDirection, pNeighbour);
    m_pLayout->UpdateHolders();
    return pPane;
}

// Searches the layout's records in order, and the first ID that matches wins, so with duplicate
// IDs the later panes are never found. Returns NULL when there is no layout or no match.
CQXPDockingPane* CQXPDockingPaneManager::FindPane(int nID) const
{
    if (!m_pLayout)
        return NULL;
    for (const DockingPaneRecord& r : m_pLayout->GetRecords())
        if (r.pPane->GetID() == nID)
            return r.pPane;
    return NULL;
}

// Returns the layout's pane list by value, or an empty list before installation. CyclePanes and
// the accessibility methods index into what this returns.
std::vector<CQXPDockingPane*> CQXPDockingPaneManager::GetPaneList() const
{
    return m_pLayout ? m_pLayout->GetPanes() : std::vector<CQXPDockingPane*>();
}

// Places pObject next to pNeighbour inside a splitter whose orientation matches bHoriz; bAfter
// puts it to the right of or below the neighbour. A neighbour inside a tabbed container is
// replaced by that container, so a tab group is never split apart here. There are three cases. If
// the parent splitter already runs the right way, it takes the object directly. If it runs the
// other way, a new splitter takes the neighbour's place and holds both the neighbour and the
// object. If there is no splitter parent, the object goes to the top container.
void CQXPDockingPaneManager::InsertBeside(CPaneBase* pObject, BOOL bHoriz, BOOL bAfter, CPaneBase* pNeighbour)
{
    CPaneSplitterContainer* pTop = m_pLayout->GetTopContainer();
    if (pNeighbour != pTop) {
        CPaneBase* pParent = pNeighbour->GetContainer();
        if (pParent && pParent->GetType() == paneTypeTabbedContainer) {
            pNeighbour = pParent;
            pParent = pParent->GetContainer();
        }
        CPaneSplitterContainer* pSplitter = dynamic_cast<CPaneSplitterContainer*>(pParent);
        if (!pSplitter)
            pNeighbour = pTop;
        else if (pSplitter->IsHorizontal() == bHoriz) {
            pSplitter->InsertPane(pObject, pNeighbour, bAfter);
            return;
        } else {
            // Example: docking to the left of a tab group inside a vertical splitter wraps that
            // group in a new horizontal splitter that has the group's docking size.
            CPaneSplitterContainer* pNew =
                static_cast<CPaneSplitterContainer*>(CreatePaneObject(paneTypeSplitterContainer, m_pLayout));
            pNew->SetHorizontal(bHoriz);
            pNew->m_szDocking = pNeighbour->m_szDocking;
            pSplitter->ReplacePane(pNeighbour, pNew);
            pNew->InsertPane(pNeighbour, NULL, TRUE);
            pNew->InsertPane(pObject, pNeighbour, bAfter);
            return;
        }
    }
    // At the top level, the object goes to one end of the top container when the orientations
    // match. Otherwise a new splitter built around the old top container becomes the top, and the
    // object is inserted before or after the old top.
    if (pTop->IsHorizontal() == bHoriz) {
        pTop->InsertPane(pObject, NULL, bAfter);
        return;
    }
    CPaneSplitterContainer* pNew =
        static_cast<CPaneSplitterContainer*>(CreatePaneObject(paneTypeSplitterContainer, m_pLayout));
    pNew->Init(pTop, bHoriz, m_hSite);
    pNew->InsertPane(pObject, pTop, bAfter);
    m_pLayout->SetTopContainer(pNew);
}

void CQXPDockingPaneManager::DockPane(CPaneBase* pObject, int nDirection, CPaneBase* pNeighbour)
{
    // A neighbour that is not docked in the frame (closed, auto-hidden,
    // floating) gives way to the whole layout.
    DockBeside(pObject, nDirection, pNeighbour, FALSE);
}

// Keeps the neighbour only when it is a real place to dock. With bInFloatingFrame set, a pane
// nested at least two levels inside a floating frame qualifies. Otherwise the neighbour must have
// a container, not be hidden, not have layout direction 4, and have the top container as its root.
// Anything else falls back to the top container, so the object lands at an edge of the whole
// docked area. A bare docking pane is first wrapped in a new tabbed container, so the splitter
// receives a tab group.
void CQXPDockingPaneManager::DockBeside(CPaneBase* pObject, int nDirection, CPaneBase* pNeighbour,
                                        BOOL bInFloatingFrame)
{
    if (!m_pLayout || !m_pLayout->GetTopContainer() || !pObject)
        return;
    CPaneBase* pRoot = pNeighbour ? pNeighbour->GetRoot() : NULL;
    BOOL bFloatingNeighbour = bInFloatingFrame && pRoot && pRoot->GetType() == paneTypeMiniWnd &&
                              pNeighbour->GetContainer() && pNeighbour != pRoot && pNeighbour->GetContainer() != pRoot;
    if (!bFloatingNeighbour &&
        (!pNeighbour || !pNeighbour->GetContainer() || pNeighbour->IsHidden() ||
         m_pLayout->GetPaneDirection(pNeighbour) == 4 || pRoot != m_pLayout->GetTopContainer()))
        pNeighbour = m_pLayout->GetTopContainer();
    // dockLeftOf and dockRightOf give a horizontal split; dockRightOf and dockBottomOf insert
    // after the neighbour.
    BOOL bHoriz = nDirection == dockLeftOf || nDirection == dockRightOf;
    BOOL bAfter = nDirection == dockRightOf || nDirection == dockBottomOf;
    if (pObject->GetType() == paneTypeDockingPane) {
        CQXPDockingPaneTabbedContainer* pTabbed =
            static_cast<CQXPDockingPaneTabbedContainer*>(CreatePaneObject(paneTypeTabbedContainer, m_pLayout));
        pTabbed->Init(static_cast<CQXPDockingPane*>(pObject), m_hSite);
        pObject = pTabbed;
    }
    InsertBeside(pObject, bHoriz, bAfter, pNeighbour);
    // The layout request uses the neighbour as chosen above, which decides whether a floating
    // frame or the site lays out again.
    RecalcFrameLayout(pNeighbour, TRUE);
}

// Takes an object out of its current container, if it has one, and does not destroy it. A pane
// moved out this way has no container, which is the state ClosePane leaves and SelectPane checks
// for.
void CQXPDockingPaneManager::MoveOut(CPaneBase* pObject)
{
    if (CPaneBase* pContainer = pObject ? pObject->GetContainer() : NULL)
        pContainer->RemovePane(pObject);
}

// Moves pObject's panes into a tab group: pNeighbour itself if it is a tabbed container, otherwise
// the tabbed container that holds it. A container passed as pObject gives up every docking pane
// found inside it, so attaching a floating frame or a splitter merges all its panes into that one
// group. Nothing happens when no target is found or the target is the object itself. Holders are
// updated before empty containers are dropped, and then the target's host window lays out again.
void CQXPDockingPaneManager::AttachPane(CPaneBase* pObject, CPaneBase* pNeighbour)
{
    if (!m_pLayout || !pObject || !pNeighbour || pObject == pNeighbour)
        return;
    CQXPDockingPaneTabbedContainer* pTarget = dynamic_cast<CQXPDockingPaneTabbedContainer*>(pNeighbour);
    if (!pTarget)
        pTarget = dynamic_cast<CQXPDockingPaneTabbedContainer*>(pNeighbour->GetContainer());
    if (!pTarget || pTarget == pObject)
        return;
    std::vector<CQXPDockingPane*> panes;
    if (pObject->GetType() == paneTypeDockingPane)
        panes.push_back(static_cast<CQXPDockingPane*>(pObject));
    else if (CPaneContainerBase* c = dynamic_cast<CPaneContainerBase*>(pObject)) {
        PaneObjectList list;
        c->FindPane(paneTypeDockingPane, list);
        for (CPaneBase* p : list)
            panes.push_back(static_cast<CQXPDockingPane*>(p));
    }
    for (CQXPDockingPane* p : panes) {
        MoveOut(p);
        pTarget->AddPane(p, FALSE);
    }
    m_pLayout->UpdateHolders();
    // The places the panes left stay only while they hold closed panes.
    m_pLayout->DropEmptyContainers();
    RecalcFrameLayout(pTarget, TRUE);
}

// Closing takes the pane out of the layout tree but keeps the object, so SelectPane can bring it
// back later. The extra reference keeps the pane alive while the notification runs. A result of -1
// from the receiver refuses the close. An active pane is deactivated before it leaves its
// container.
void CQXPDockingPaneManager::ClosePane(CQXPDockingPane* pPane)
{
    if (!pPane || !pPane->GetContainer())
        return;
    pPane->InternalAddRef();
    if (Notify(DOCKINGPANE_PANECLOSING, (LPARAM)pPane) != -1) {
        if (m_pActivePane == pPane)
            SetActivePane(NULL, pPane);
        MoveOut(pPane);
        RecalcFrameLayout(NULL, TRUE);
    }
    pPane->InternalRelease();
}

// Destroys only a pane that the layout has a record for. The manager's reference on an active pane
// is dropped directly, without the deactivation notice that SetActivePane would send. Detach runs
// before the layout removes the pane.
void CQXPDockingPaneManager::DestroyPane(CQXPDockingPane* pPane)
{
    if (!pPane || !m_pLayout || !m_pLayout->FindRecord(pPane))
        return;
    if (m_pActivePane == pPane) {
        m_pActivePane->InternalRelease();
        m_pActivePane = NULL;
    }
    pPane->Detach();
    m_pLayout->RemovePane(pPane);
    RecalcFrameLayout(NULL, TRUE);
}

// Brings a pane into view from one of three states: closed (no container), auto-hidden (in a
// hidden container), or docked or floating. A closed pane is restored first. An auto-hidden one
// either slides out, once the frame has laid out and the panel has a window, or is docked back
// where it was. Finally the pane becomes the selected tab, and its window is shown. Until
// m_bLayoutCreated is set, no show notification or layout request is sent from here.
void CQXPDockingPaneManager::SelectPane(CQXPDockingPane* pPane, BOOL bSetFocus)
{
    if (!pPane || !m_pLayout)
        return;
    CPaneBase* pContainer = pPane->GetContainer();
    if (!pContainer) {
        // A closed pane goes back where it was last held; without a holder
        // it docks at the left of the whole layout.
        if (!ReturnToLastHolder(pPane))
            DockPane(pPane, dockLeftOf, NULL);
        m_pLayout->UpdateHolders();
        pContainer = pPane->GetContainer();
    }
    if (pContainer && pContainer->IsHidden()) {
        AutoHidePanel* pPanel = static_cast<AutoHidePanel*>(pContainer->GetContainer());
        if (m_bLayoutCreated && pPanel->GetSafeHwnd()) {
            // An auto-hidden pane asked for slides out of its panel.
            if (CQXPDockingPaneTabbedContainer* pTabbed = dynamic_cast<CQXPDockingPaneTabbedContainer*>(pContainer))
                pTabbed->SelectPane(pPane, FALSE, TRUE);
            Notify(DOCKINGPANE_SHOWWINDOW, (LPARAM)pPane);
            pPanel->ShowPane(pPane, bSetFocus);
            return;
        }
        // Before the frame has its panels laid out it comes back docked
        // where it was.
        ToggleDockingGroup(pContainer, FALSE);
        // The container is read again after the toggle, which can give the pane a different
        // container.
        pContainer = pPane->GetContainer();
    }
    if (CQXPDockingPaneTabbedContainer* pTabbed = dynamic_cast<CQXPDockingPaneTabbedContainer*>(pContainer))
        pTabbed->SelectPane(pPane, FALSE, TRUE);
    // RecalcFrameLayout with bDelay FALSE lays out at once, so the pane's window already has its
    // place when ShowChild shows it.
    if (m_bLayoutCreated) {
        Notify(DOCKINGPANE_SHOWWINDOW, (LPARAM)pPane);
        RecalcFrameLayout(NULL, FALSE);
        pPane->ShowChild(TRUE);
    }
    if (bSetFocus)
        pPane->SetFocus();
}

// Puts a closed pane back in the place recorded as its last holder. A tabbed holder takes the pane
// as a tab even when the holder itself has left the tree; in that case the holder is docked at the
// left. A splitter, a floating frame (through its top splitter) or an auto-hide panel receives a
// new tab group that holds only this pane. Returns FALSE when no holder is recorded, the holder is
// of another kind, or the holder is a splitter outside the tree; the caller then picks a default
// place.
BOOL CQXPDockingPaneManager::ReturnToLastHolder(CQXPDockingPane* pPane)
{
    DockingPaneRecord* pRec = m_pLayout->FindRecord(pPane);
    CPaneBase* pHolder = pRec ? pRec->pLastHolder : NULL;
    if (!pHolder)
        return FALSE;
    if (CQXPDockingPaneTabbedContainer* pTabbed = dynamic_cast<CQXPDockingPaneTabbedContainer*>(pHolder)) {
        pTabbed->AddPane(pPane, FALSE);
        // A holder left outside the tree docks again with its pane.
        if (!pTabbed->GetContainer())
            DockPane(pTabbed, dockLeftOf, NULL);
        return TRUE;
    }
    CPaneSplitterContainer* pSplitter = dynamic_cast<CPaneSplitterContainer*>(pHolder);
    if (CQXPDockingPaneMiniWnd* pFrame = dynamic_cast<CQXPDockingPaneMiniWnd*>(pHolder))
        pSplitter = pFrame->GetTopContainer();
    AutoHidePanel* pPanel = dynamic_cast<AutoHidePanel*>(pHolder);
    // Only a place that is part of the layout takes the pane back.
    if (pSplitter && pSplitter != m_pLayout->GetTopContainer() && !pSplitter->GetContainer())
        pSplitter = NULL;
    if (!pSplitter && !pPanel)
        return FALSE;
    CQXPDockingPaneTabbedContainer* pTabbed =
        static_cast<CQXPDockingPaneTabbedContainer*>(CreatePaneObject(paneTypeTabbedContainer, m_pLayout));
    pTabbed->Init(pPane, m_hSite);
    // In a panel the new group becomes one more auto-hidden group. In a splitter it is inserted
    // with no neighbour and bAfter TRUE.
    if (pPanel)
        pPanel->AddGroup(pTabbed);
    else
        pSplitter->InsertPane(pTabbed, NULL, TRUE);
    RecalcFrameLayout(pTabbed, TRUE);
    return TRUE;
}

// Hides a pane by moving it into auto-hide. With m_bHideGroup set, a pane in a tab group hides its
// whole group. If the object already sits in an auto-hide panel, only the slide-out window closes.
// A pane with no container is left alone.
void CQXPDockingPaneManager::HidePane(CQXPDockingPane* pPane)
{
    if (!pPane || !m_pLayout)
        return;
    CPaneBase* pObject = pPane;
    if (m_bHideGroup && pPane->GetContainer() && pPane->GetContainer()->GetType() == paneTypeTabbedContainer)
        pObject = pPane->GetContainer();
    CPaneBase* pContainer = pObject->GetContainer();
    if (!pContainer)
        return;
    if (pContainer->GetType() == paneTypeAutoHidePanel) {
        static_cast<AutoHidePanel*>(pContainer)->CloseSlideOut(FALSE);
        return;
    }
    m_pLayout->AutoHidePane(pObject);
    m_pLayout->DropEmptyContainers();
    RecalcFrameLayout(NULL, TRUE);
}

// Undoes auto-hide. The object or its group leaves the auto-hide panel and docks on the side the
// panel reports from GetDirection. A pane with bWholeGroup FALSE in a group of two or more leaves
// alone; in a group of one, the whole group moves. A nonzero result from the paneActionAttaching
// notice stops everything before anything moves, and FALSE is returned. The pane reported is the
// one leaving alone, otherwise the group's selected tab, otherwise the object itself.
BOOL CQXPDockingPaneManager::DockAutoHidden(CPaneBase* pObject, BOOL bWholeGroup)
{
    if (!m_pLayout || !pObject)
        return FALSE;
    // A pane stands for its group, unless it goes alone.
    CQXPDockingPane* pAlone = NULL;
    if (pObject->GetType() == paneTypeDockingPane && pObject->GetContainer()) {
        if (!bWholeGroup && static_cast<CPaneContainerBase*>(pObject->GetContainer())->GetPaneCount() > 1)
            pAlone = static_cast<CQXPDockingPane*>(pObject);
        pObject = pObject->GetContainer();
    }
    AutoHidePanel* pPanel = dynamic_cast<AutoHidePanel*>(pObject->GetContainer());
    if (!pPanel)
        return FALSE;
    CQXPDockingPaneTabbedContainer* pTabbed = dynamic_cast<CQXPDockingPaneTabbedContainer*>(pObject);
    CQXPDockingPane* pPane = pAlone ? pAlone : pTabbed ? pTabbed->GetSelected()
                                                       : dynamic_cast<CQXPDockingPane*>(pObject);
    if (NotifyAction(paneActionAttaching, pPane, pObject))
        return FALSE;
    // The side is read while the object is still in the panel.
    int nSide = pPanel->GetDirection();
    if (pAlone) {
        MoveOut(pAlone);
        pObject = pAlone;
    } else {
        pPanel->RemovePane(pObject);
    }
    // A NULL neighbour docks the object at the edge of the whole layout on that side.
    DockPane(pObject, nSide, NULL);
    m_pLayout->UpdateHolders();
    NotifyAction(paneActionAttached, pPane);
    return TRUE;
}

// Tracks the active pane and holds one reference on it. With a window handle, activation moves to
// the new pane. The old pane is cleared from m_pActivePane before its deactivation notice, so
// handlers see no active pane, and only then is it released. The new pane is referenced before it
// is stored and announced. Passing the current pane again does nothing. With hWnd NULL, the given
// pane is deactivated only if it is the active one, so SetActivePane(NULL, NULL) does nothing.
void CQXPDockingPaneManager::SetActivePane(HWND hWnd, CQXPDockingPane* pPane)
{
    if (hWnd) {
        if (pPane == m_pActivePane)
            return;
        if (m_pActivePane) {
            CQXPDockingPane* pOld = m_pActivePane;
            m_pActivePane = NULL;
            NotifyAction(paneActionDeactivated, pOld);
            pOld->InternalRelease();
        }
        if (pPane) {
            pPane->InternalAddRef();
            m_pActivePane = pPane;
            NotifyAction(paneActionActivated, pPane);
        }
    } else if (pPane && pPane == m_pActivePane) {
        m_pActivePane = NULL;
        NotifyAction(paneActionDeactivated, pPane);
        pPane->InternalRelease();
    }
}

// Asks the window that hosts pPane to lay out again, at once (bDelay FALSE) or at the next idle
// update. For a pane in a floating frame, that frame lays out. Otherwise the site lays out,
// through CFrameWnd's layout when the site is a frame window, or else through a WM_SIZE carrying
// the client size. For example, an 800 by 600 client area gives MAKELPARAM(800, 600).
void CQXPDockingPaneManager::RecalcFrameLayout(CPaneBase* pPane, BOOL bDelay)
{
    // Nothing to lay out until the layout exists (its own construction adds
    // the first containers) or while one is being loaded.
    if (!m_hSite || !::IsWindow(m_hSite) || !m_pLayout || m_pLayout->IsLoading())
        return;
    // A pane in a floating frame: that frame lays out.
    CPaneBase* pRoot = pPane ? pPane->GetRoot() : NULL;
    if (pRoot && pRoot->GetType() == paneTypeMiniWnd) {
        CQXPDockingPaneMiniWnd* pFrame = static_cast<CQXPDockingPaneMiniWnd*>(pRoot);
        if (pFrame->GetSafeHwnd()) {
            if (bDelay) {
                // The idle message is posted only when no layout was pending before, so repeated
                // requests post it once.
                BOOL bPending = (pFrame->m_nIdleFlags & CFrameWnd::idleLayout) != 0;
                pFrame->DelayRecalcLayout();
                if (!bPending)
                    ::PostMessage(pFrame->GetSafeHwnd(), WM_IDLEUPDATECMDUI, 0, 0);
            } else
                pFrame->RecalcLayout();
        }
        return;
    }
    CWnd* pSite = CWnd::FromHandlePermanent(m_hSite);
    if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(pSite)) {
        if (bDelay) {
            // The frame lays out at its next idle update, asked for here: a
            // drag ends inside a mouse move, which starts no idle work, and
            // the panes would keep their old places until the next click.
            BOOL bPending = (pFrame->m_nIdleFlags & CFrameWnd::idleLayout) != 0;
            pFrame->DelayRecalcLayout();
            if (!bPending)
                ::PostMessage(m_hSite, WM_IDLEUPDATECMDUI, 0, 0);
        } else
            pFrame->RecalcLayout();
        return;
    }
    // A site that is not a frame window gets WM_SIZE. It is sent at once, or posted only when no
    // WM_SIZE for the site is already queued, so several delayed requests become one message.
    RECT rc;
    ::GetClientRect(m_hSite, &rc);
    LPARAM lp = MAKELPARAM(rc.right, rc.bottom);
    if (!bDelay) {
        ::SendMessage(m_hSite, WM_SIZE, SIZE_RESTORED, lp);
        return;
    }
    MSG msg;
    if (!::PeekMessage(&msg, m_hSite, WM_SIZE, WM_SIZE, PM_NOREMOVE))
        ::PostMessage(m_hSite, WM_SIZE, SIZE_RESTORED, lp);
}

// Refreshes everything after a theme or metric change. Floating frames are told about the change
// first. Then every pane's host window gets a delayed layout and every container a repaint. The
// last call covers the site even when there are no panes. Repeated delayed requests merge through
// the checks in RecalcFrameLayout.
void CQXPDockingPaneManager::RedrawPanes()
{
    if (!m_pLayout || !m_hWnd)
        return;
    // Floating frames follow the theme and the themed-frames option: their
    // borders and caption height change at once.
    PaneObjectList objects = m_pLayout->GetObjects();
    for (CPaneBase* p : objects)
        if (p->GetType() == paneTypeMiniWnd)
            static_cast<CQXPDockingPaneMiniWnd*>(p)->OnThemeChanged();
    // Every pane's window (the site, or the floating frame holding it) lays
    // out again at idle time with the new metrics.
    for (CQXPDockingPane* p : m_pLayout->GetPanes()) {
        RecalcFrameLayout(p, TRUE);
        if (p->GetContainer())
            p->GetContainer()->Invalidate();
    }
    RecalcFrameLayout(NULL, TRUE);
}

// Moves activation to the next pane, or to the previous one with bNext FALSE, by reversing the
// list. The search starts just after the active pane and wraps around, so the active pane is tried
// last; with no active pane it starts at the first. Panes whose GetEnabled() lacks the bit with
// value 1 are skipped. Example: with panes A, B, C, B active and all enabled, bNext TRUE starts at
// index 2 and selects C. bNext FALSE reverses the list to C, B, A, starts at index 2 and selects
// A.
CQXPDockingPane* CQXPDockingPaneManager::CyclePanes(BOOL bNext)
{
    std::vector<CQXPDockingPane*> panes = GetPaneList();
    if (panes.empty())
        return NULL;
    if (!bNext)
        std::reverse(panes.begin(), panes.end());
    size_t n = panes.size();
    size_t start = 0;
    auto it = std::find(panes.begin(), panes.end(), m_pActivePane);
    if (it != panes.end())
        start = (size_t)(it - panes.begin()) + 1; // the active pane comes last
    for (size_t k = 0; k < n; ++k) {
        CQXPDockingPane* p = panes[(start + k) % n];
        if (p->GetEnabled() & 1) {
            SelectPane(p, TRUE);
            return p;
        }
    }
    return NULL;
}

// A cheap poll: the containers are told only when the focus window differs from the one seen last
// time. OnIdleUpdateCmdUI, OnInitialUpdate and OnSysCommand call it.
void CQXPDockingPaneManager::CheckFocus()
{
    HWND hFocus = ::GetFocus();
    if (hFocus == m_hLastFocus)
        return;
    m_hLastFocus = hFocus;
    UpdateFocus();
}

// Every tabbed container and floating frame is told, whichever one gained or lost the focus.
void CQXPDockingPaneManager::UpdateFocus()
{
    if (!m_pLayout)
        return;
    PaneObjectList objects = m_pLayout->GetObjects();
    for (CPaneBase* p : objects)
        if (p->GetType() == paneTypeTabbedContainer || p->GetType() == paneTypeMiniWnd)
            p->OnFocusChanged();
}

// Runs while the frame lays out its bars through WM_SIZEPARENT; the layout places itself within
// rect. m_bLayoutCreated is set only by a pass that has a deferred-position handle, meaning a pass
// that moves windows rather than one that only measures.
void CQXPDockingPaneManager::LayoutInRect(RECT& rect, HDWP hDWP)
{
    if (!m_pLayout || !m_pLayout->GetTopContainer())
        return;
    m_pLayout->RepositionInFrame(m_hSite, rect, hDWP);
    m_pLayout->UpdateHolders();
    if (hDWP)
        m_bLayoutCreated = TRUE;
}

// The paint manager is created on first use, so a manager that never had SetTheme still paints.
// GetCurrentTheme reads the pointer directly and reports 0 until it exists.
CDockingPanePaintManager* CQXPDockingPaneManager::GetPaintManager() const
{
    if (!m_pPaintManager)
        m_pPaintManager = new CDockingPanePaintManager();
    return m_pPaintManager;
}

// Replaces the paint manager with one built for nTheme, notes in m_bTheme9 whether that number is
// 9, and redraws.
void CQXPDockingPaneManager::SetTheme(int nTheme)
{
    delete m_pPaintManager;
    m_pPaintManager = CDockingPanePaintManager::CreateTheme(nTheme);
    m_bTheme9 = nTheme == 9;
    RedrawPanes();
}

// Opens a one-item Move menu at the top-left corner of the group's caption and starts the move if
// the item is chosen. With TPM_RETURNCMD, TrackPopupMenu returns the chosen command instead of
// posting it, or 0 when the menu is dismissed. Returns 0 when the pane is not in a tabbed
// container that has a window.
UINT CQXPDockingPaneManager::ShowMovePopup(CQXPDockingPane* pPane)
{
    CQXPDockingPaneTabbedContainer* pContainer =
        pPane ? dynamic_cast<CQXPDockingPaneTabbedContainer*>(pPane->GetContainer()) : NULL;
    if (!pContainer || !pContainer->GetSafeHwnd() || !m_hSite)
        return 0;
    RECT rc;
    ::GetClientRect(pContainer->GetSafeHwnd(), &rc);
    RECT rcCaption = GetPaintManager()->GetCaptionRect(pContainer, rc);
    POINT pt = {rcCaption.left, rcCaption.top};
    ::ClientToScreen(pContainer->GetSafeHwnd(), &pt);
    HMENU hMenu = ::CreatePopupMenu();
    if (!hMenu)
        return 0;
    ::AppendMenuA(hMenu, MF_STRING, SC_MOVE, m_strMove);
    // The popup opens with its item selected, as a menu opened from the
    // keyboard does: Enter chooses it.
    ::PostMessage(m_hSite, WM_KEYDOWN, VK_DOWN, 0);
    UINT nCmd = (UINT)::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, pt.x,
                                       pt.y, 0, m_hSite, NULL);
    ::DestroyMenu(hMenu);
    // A popup that closed at once left that key unread.
    MSG msg;
    // Removes only the leftover VK_DOWN key-downs with lParam 0 at the front of the queue; the
    // loop stops at the first other key.
    while (::PeekMessage(&msg, m_hSite, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && msg.wParam == VK_DOWN &&
           msg.lParam == 0)
        ::PeekMessage(&msg, m_hSite, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
    if (nCmd == SC_MOVE)
        OnMoveContainer(pContainer);
    return nCmd;
}

// A window counts as floating when its top-level ancestor is the window of one of the layout's
// floating frame objects.
BOOL CQXPDockingPaneManager::IsInFloatingFrame(HWND hWnd) const
{
    HWND hRoot = hWnd ? ::GetAncestor(hWnd, GA_ROOT) : NULL;
    if (!hRoot || !m_pLayout)
        return FALSE;
    for (CPaneBase* p : m_pLayout->GetObjects())
        if (p->GetType() == paneTypeMiniWnd && p->GetPaneHwnd() == hRoot)
            return TRUE;
    return FALSE;
}

// Filters Alt keystrokes for the key hook. Returning TRUE stops other managers from seeing the
// message, and the message may have been rewritten in place. Bit 29 of lParam is the context code,
// which is set while Alt is held, so keys without Alt are ignored.
BOOL CQXPDockingPaneManager::TranslateSiteKey(MSG* pMsg)
{
    if (!m_hWnd || !m_hSite || !pMsg->hwnd || !(pMsg->lParam & (1 << 29)))
        return FALSE;
    // Keys of the site's windows and of the floating frames only; none while
    // a menu is open.
    const BOOL bFloating = IsInFloatingFrame(pMsg->hwnd);
    if (!bFloating && pMsg->hwnd != m_hSite && !::IsChild(m_hSite, pMsg->hwnd))
        return FALSE;
    GUITHREADINFO gti = {};
    gti.cbSize = sizeof(gti);
    if (::GetGUIThreadInfo(::GetCurrentThreadId(), &gti) &&
        (gti.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)))
        return FALSE;
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_F6) {
        // Alt+F6 and Alt+Shift+F6 cycle the panes. The key itself goes on,
        // so that the Alt key's release does not open the menu bar.
        const BOOL bBack = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        ::PostMessage(m_hWnd, WM_SYSCOMMAND, bBack ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
        return TRUE;
    }
    if (pMsg->message == WM_SYSCHAR && pMsg->wParam == '-') {
        // Alt+minus from inside a docked container or a floating frame is
        // the pane's Move popup instead of a system menu.
        BOOL bInPane = bFloating;
        // Walks up from the key's window to the site, looking for a tabbed container that is not
        // hidden.
        for (HWND h = pMsg->hwnd; h && h != m_hSite && !bInPane; h = ::GetParent(h)) {
            CPaneBase* pContainer = dynamic_cast<CQXPDockingPaneTabbedContainer*>(CWnd::FromHandlePermanent(h));
            if (pContainer && !pContainer->IsHidden())
                bInPane = TRUE;
        }
        if (!bInPane)
            return FALSE;
        // Becomes WM_SYSCOMMAND SC_KEYMENU with '-' in lParam for the manager window; OnSysCommand
        // recognizes this and opens the Move popup.
        pMsg->hwnd = m_hWnd;
        pMsg->message = WM_SYSCOMMAND;
        pMsg->wParam = SC_KEYMENU;
        pMsg->lParam = '-';
        return TRUE;
    }
    return FALSE;
}

int CQXPDockingPaneManager::GetCurrentTheme() const
{
    return m_pPaintManager ? m_pPaintManager->m_nTheme : 0;
}

// A NULL icon is ignored; otherwise the icon is stored in the image manager under nID.
void CQXPDockingPaneManager::SetIcon(int nID, HICON hIcon)
{
    if (!hIcon)
        return;
    CQXPIconHandle handle;
    handle.SetIcon(hIcon);
    m_pImageManager->SetIcon(handle, (UINT)nID);
}

HICON CQXPDockingPaneManager::GetIcon(int nID, int nWidth) const
{
    CQXPIconImage* pImage = nID > 0 ? m_pImageManager->GetImage((UINT)nID, nWidth) : NULL;
    return pImage ? pImage->GetNormalIcon().GetIcon() : NULL;
}

// Tells whether a pane has an icon, and draws it when bDraw is set. The pane's icon ID wins when
// it is positive, otherwise the pane's own ID is used: icon ID 0 and pane ID 42 look up image 42.
// With bDraw FALSE only presence is reported, so callers can measure before drawing. nState
// chooses the icon variant.
BOOL CQXPDockingPaneManager::DrawPaneIcon(HDC hDC, POINT pt, const CQXPDockingPane* pPane, SIZE szIcon, int nState,
                                          BOOL bDraw) const
{
    if (!pPane)
        return FALSE;
    const int nID = pPane->GetIconID() > 0 ? pPane->GetIconID() : pPane->GetID();
    CQXPIconImage* pImage = nID > 0 ? m_pImageManager->GetImage((UINT)nID, szIcon.cx) : NULL;
    if (!pImage || pImage->GetNormalIcon().IsEmpty())
        return FALSE;
    if (bDraw)
        pImage->DrawImage(hDC, pt, pImage->GetIcon(nState), szIcon);
    return TRUE;
}

// Loads a strip of 16-pixel icons and hands it to the image manager. The strip's width divided by
// 16, in integer division, must equal nCount: a 160-pixel strip passes for 10 IDs, while a
// 150-pixel one gives 9 and fails. Negative IDs become 0. The bitmap is deleted here after the
// handoff. The result is TRUE only when every piece was taken.
BOOL CQXPDockingPaneManager::SetIcons(UINT nIDBitmap, const int* pIDs, int nCount, COLORREF clrMask)
{
    if (!pIDs || nCount <= 0)
        return FALSE;
    HBITMAP hBmp = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDBitmap));
    BITMAP bm;
    if (!hBmp || !::GetObject(hBmp, sizeof(bm), &bm) || bm.bmWidth / 16 != nCount) {
        if (hBmp)
            ::DeleteObject(hBmp);
        return FALSE;
    }
    // Each icon is cut from the strip when a tab or caption first draws it.
    std::vector<UINT> ids(pIDs, pIDs + nCount);
    for (UINT& nID : ids)
        if ((int)nID < 0)
            nID = 0;
    int nPieces = m_pImageManager->SetPendingIcons(hBmp, clrMask, SIZE{16, 16}, ids.data(), nCount);
    ::DeleteObject(hBmp);
    return nPieces == nCount;
}

// Floating frames left empty are dropped from the live layout before copying, even when pLayout is
// NULL.
void CQXPDockingPaneManager::GetLayout(DockingLayoutStore* pLayout) const
{
    if (m_pLayout)
        m_pLayout->DropEmptyFrames();
    if (pLayout && m_pLayout)
        pLayout->CopyFrom(m_pLayout);
}

// Replaces the live layout with a copy of a valid stored one. The active pane's reference is
// dropped without a notice, and every current pane is detached before the copy overwrites the
// layout. Nothing happens for an invalid store or before installation. After copying, each
// splitter is bound to the site and rebuilds its splitters, and then comes an immediate layout and
// a redraw.
void CQXPDockingPaneManager::SetLayout(const DockingLayoutStore* pLayout)
{
    if (!pLayout || !pLayout->IsValid() || !m_pLayout)
        return;
    if (m_pActivePane) {
        m_pActivePane->InternalRelease();
        m_pActivePane = NULL;
    }
    for (CQXPDockingPane* p : m_pLayout->GetPanes())
        p->Detach();
    m_pLayout->CopyFrom(pLayout);
    ForgetFocus();
    // The copies get their windows now that the layout is live.
    for (CPaneBase* p : m_pLayout->GetObjects())
        if (CPaneSplitterContainer* s = dynamic_cast<CPaneSplitterContainer*>(p)) {
            s->SetDockingSite(m_hSite);
            s->RebuildSplitters();
        }
    RecalcFrameLayout(NULL, FALSE);
    RedrawPanes();
}

int CQXPDockingPaneManager::GetPaneDirection(const CPaneBase* pPane) const
{
    // Before installation the answer is dockTopOf.
    if (!m_pLayout)
        return dockTopOf;
    int n = m_pLayout->GetPaneDirection(pPane);
    return n;
}

BEGIN_MESSAGE_MAP(CQXPDockingPaneManager, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdate)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
    ON_WM_SYSCOMMAND()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

LRESULT CQXPDockingPaneManager::OnSizeParent(WPARAM, LPARAM lParam)
{
    // Routes the frame's layout rectangle and deferred-position handle into LayoutInRect; a NULL
    // parameter pointer is ignored.
    AFX_SIZEPARENTPARAMS* lp = (AFX_SIZEPARENTPARAMS*)lParam;
    if (lp)
        LayoutInRect(lp->rect, lp->hDWP);
    return 0;
}

// Each idle pass drops empty floating frames, raises the floating frames and polls the focus.
// Default still runs the window's default processing.
LRESULT CQXPDockingPaneManager::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_pLayout) {
        m_pLayout->DropEmptyFrames();
        RaiseFloatingFrames();
    }
    CheckFocus();
    return Default();
}

// Runs any layout still pending on the site before the focus is polled. Each floating frame with a
// window runs its own pending layout and then passes WM_INITIALUPDATE to all of its descendants
// that have permanent CWnd objects.
LRESULT CQXPDockingPaneManager::OnInitialUpdate(WPARAM, LPARAM)
{
    if (CFrameWnd* pSite = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_hSite)))
        if (pSite->m_nIdleFlags & CFrameWnd::idleLayout)
            pSite->RecalcLayout();
    CheckFocus();
    // Floating frames are no children of the site: their windows hear of
    // the initial update from here.
    if (m_pLayout) {
        PaneObjectList objects = m_pLayout->GetObjects();
        for (CPaneBase* p : objects) {
            if (p->GetType() != paneTypeMiniWnd)
                continue;
            CQXPDockingPaneMiniWnd* pFrame = static_cast<CQXPDockingPaneMiniWnd*>(p);
            if (!pFrame->GetSafeHwnd())
                continue;
            if (pFrame->m_nIdleFlags & CFrameWnd::idleLayout)
                pFrame->RecalcLayout();
            pFrame->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        }
    }
    m_bInitialUpdateDone = TRUE;
    return 0;
}

// Only the client object is answered with the manager's IAccessible; other requests go to Default.
LRESULT CQXPDockingPaneManager::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    if ((LONG)lParam == (LONG)OBJID_CLIENT)
        return LresultFromObject(IID_IAccessible, wParam, GetAccessible());
    return Default();
}

void CQXPDockingPaneManager::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The active pane is the one the focus is in now.
    CheckFocus();
    // The mask 0xFFF0 clears the four low bits that Windows reserves in system command IDs. When
    // no pane can be cycled to, the command falls through to Default.
    if ((nID & 0xFFF0) == SC_NEXTWINDOW || (nID & 0xFFF0) == SC_PREVWINDOW) {
        if (CyclePanes((nID & 0xFFF0) == SC_NEXTWINDOW))
            return;
    }
    // Reached through the Alt+minus rewrite. The popup opens only for an active pane that has a
    // container and is not hidden.
    if ((nID & 0xFFF0) == SC_KEYMENU && lParam == '-' && m_pActivePane && m_pActivePane->GetContainer() &&
        !m_pActivePane->IsHidden()) {
        ShowMovePopup(m_pActivePane);
        return;
    }
    Default();
}

void CQXPDockingPaneManager::OnSysColorChange()
{
    RefreshLook();
    Default();
}

void CQXPDockingPaneManager::OnSettingChange(UINT, LPCSTR)
{
    RefreshLook();
    Default();
}

// Called on system color and setting changes: metrics are reloaded only if a paint manager exists,
// and then everything redraws.
void CQXPDockingPaneManager::RefreshLook()
{
    if (m_pPaintManager)
        m_pPaintManager->RefreshMetrics();
    RedrawPanes();
}

// ---------------------------------------------------------------------------
// Accessibility.

HRESULT CQXPDockingPaneManager::get_accChildCount(long* pcountChildren)
{
    // Children are the panes from GetPaneList, counted at the moment of the call.
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = (long)GetPaneList().size();
    return S_OK;
}

HRESULT CQXPDockingPaneManager::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = NULL;
    std::vector<CQXPDockingPane*> panes = GetPaneList();
    // Child IDs start at 1: ID 1 maps to the first pane in GetPaneList. The interface gets an
    // AddRef for the caller.
    long n = GetChildIndex(&varChild);
    if (n < 1 || n > (long)panes.size())
        return E_INVALIDARG;
    IAccessible* pAcc = panes[n - 1]->GetAccessible();
    pAcc->AddRef();
    *ppdispChild = pAcc;
    return S_OK;
}

HRESULT CQXPDockingPaneManager::get_accName(VARIANT varChild, BSTR* pszName)
{
    // Only the manager itself (CHILDID_SELF) answers name, role, state and location; panes are
    // reached through get_accChild.
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszName = ::SysAllocString(L"QXPDockingPaneManager");
    return S_OK;
}

HRESULT CQXPDockingPaneManager::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_PROPERTYPAGE;
    return S_OK;
}

HRESULT CQXPDockingPaneManager::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarState->vt = VT_I4;
    pvarState->lVal = 0;
    return S_OK;
}

HRESULT CQXPDockingPaneManager::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                            VARIANT varChild)
{
    // The reported location is a fixed 10 by 10 box at 0, 0.
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pxLeft = 0;
    *pyTop = 0;
    *pcxWidth = 10;
    *pcyHeight = 10;
    return S_OK;
}
