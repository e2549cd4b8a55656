// One tool pane and the window it hosts.
#include <qx/dockingpane.h>
#include <qx/panelayout.h>
#include <qx/panemanager.h>
#include <qx/propexchange.h>
#include <qx/tabbedcontainer.h>

#include <string>

CQXPDockingPane::CQXPDockingPane(DockingLayoutStore* pLayout)
    : CPaneBase(paneTypeDockingPane, pLayout), m_hwndChild(NULL), m_nID(0), m_nIconID(-1), m_dwOptions(0),
      m_nHelpID(0), m_nTag(0), m_clrTab((COLORREF)-1), m_dwEnabled(3)
{
    m_ptMinTrackSize.x = m_ptMinTrackSize.y = 0;
    m_ptMaxTrackSize.x = m_ptMaxTrackSize.y = 32000;
    m_nLoadedHolders[0] = m_nLoadedHolders[1] = m_nLoadedHolders[2] = 0;
}

CQXPDockingPane::~CQXPDockingPane() {}

// Only ids from 1 to 0xFFFF are tried as string resources of the current resource module. When a
// string loads, it becomes the title through SetTitle, so the parent container is refreshed as
// well. Any other id, or an id with no string, leaves the title as it is. LoadStringA truncates
// strings longer than the 511 characters the buffer holds.
void CQXPDockingPane::SetID(int nID)
{
    m_nID = nID;
    char sz[512];
    if (nID > 0 && nID < 0x10000 && ::LoadStringA(AfxGetResourceHandle(), (UINT)nID, sz, sizeof(sz)) > 0)
        SetTitle(sz);
}

void CQXPDockingPane::SetTitle(LPCSTR lpszTitle)
{
    // A null title is stored as an empty string, so GetTitle and GetShortTitle never see a null.
    m_strTitle = lpszTitle ? lpszTitle : "";
    if (m_pParentContainer)
        m_pParentContainer->UpdatePanes(FALSE);
}

CString CQXPDockingPane::GetTitle() const
{
    // The title may hold two parts split at the first newline: "Output\nOut" gives "Output" here
    // and "Out" from GetShortTitle. With no newline, both return the whole string.
    int n = m_strTitle.Find('\n');
    return n < 0 ? m_strTitle : m_strTitle.Left(n);
}

CString CQXPDockingPane::GetShortTitle() const
{
    int n = m_strTitle.Find('\n');
    return n < 0 ? m_strTitle : m_strTitle.Mid(n + 1);
}

DWORD CQXPDockingPane::GetOptions() const
{
    // The manager's default options are ORed in, so a bit set there is set for every pane and
    // cannot be cleared through m_dwOptions.
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    return m_dwOptions | (pManager ? pManager->m_dwDefaultPaneOptions : 0);
}

COLORREF AFXAPI CQXPDockingPane::DefaultTabColor(int nID)
{
    // The remainder of a negative id is negative: fold it into 0..7.
    int n = ((nID % 8) + 8) % 8;
    return 0x1000000 + (COLORREF)n;
}

COLORREF CQXPDockingPane::GetTabColor() const
{
    // (COLORREF)-1 means no color was set. Next the child window may answer WM_QX_GETTABCOLOR,
    // where zero means no answer. Last comes the value derived from the id.
    if (m_clrTab != (COLORREF)-1)
        return m_clrTab;
    if (m_hwndChild && ::IsWindow(m_hwndChild)) {
        LRESULT lr = ::SendMessage(m_hwndChild, WM_QX_GETTABCOLOR, 0, 0);
        if (lr != 0)
            return (COLORREF)lr;
    }
    return DefaultTabColor(m_nID);
}

BOOL CQXPDockingPane::IsSelected() const
{
    // Only a tabbed container keeps a selected pane; with any other parent, or none, the result is
    // FALSE.
    CQXPDockingPaneTabbedContainer* p = dynamic_cast<CQXPDockingPaneTabbedContainer*>(m_pParentContainer);
    return p && p->GetSelected() == this;
}

BOOL CQXPDockingPane::IsHidden() const
{
    return m_pParentContainer && m_pParentContainer->IsHidden();
}

BOOL CQXPDockingPane::IsFloating() const
{
    // A pane counts as floating only while its container is shown and the layout reports direction
    // 4 for it.
    if (!m_pParentContainer || m_pParentContainer->IsHidden())
        return FALSE;
    return m_pLayout && m_pLayout->GetPaneDirection(this) == 4;
}

HWND CQXPDockingPane::GetHostWindow() const
{
    // The host is the parent container's window. The result is NULL when there is no container or
    // its window has been destroyed.
    HWND h = m_pParentContainer ? m_pParentContainer->GetPaneHwnd() : NULL;
    return h && ::IsWindow(h) ? h : NULL;
}

void CQXPDockingPane::Attach(HWND hWnd)
{
    m_hwndChild = hWnd;
    // The frame layout is recalculated before the host is looked up, so GetHostWindow can return
    // the host window that goes with this pane.
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    if (pManager)
        pManager->RecalcFrameLayout(this, TRUE);
    // The child is moved under the host only when its parent differs, which avoids a needless
    // SetParent on repeated attaches.
    HWND hHost = GetHostWindow();
    if (hWnd && hHost && ::GetParent(hWnd) != hHost)
        ::SetParent(hWnd, hHost);
    if (m_pParentContainer)
        m_pParentContainer->UpdatePanes(TRUE);
    // A window attached after the frame's initial update had its share of
    // it: it gets it now, and so do its descendants.
    if (hWnd && ::IsWindow(hWnd) && pManager && pManager->IsInitialUpdateDone()) {
        ::SendMessage(hWnd, WM_INITIALUPDATE, 0, 0);
        // The last two arguments ask for the whole descendant tree and leave out
        // permanent-map-only handling, as CWnd::SendMessageToDescendants defines them.
        CWnd::SendMessageToDescendants(hWnd, WM_INITIALUPDATE, 0, 0, TRUE, FALSE);
    }
}

HWND CQXPDockingPane::Detach()
{
    // The handle is returned even when its window is gone. Such a window is not touched, and the
    // caller takes over the returned window.
    HWND h = m_hwndChild;
    if (h && ::IsWindow(h)) {
        ::ShowWindow(h, SW_HIDE);
        // A live window is hidden and moved under the manager's site, so it no longer sits in the
        // pane's host window. Without a manager or site it keeps its parent.
        CQXPDockingPaneManager* pManager = GetDockingPaneManager();
        if (pManager && pManager->GetSite())
            ::SetParent(h, pManager->GetSite());
    }
    // The handle is cleared before the layout is recalculated, so the recalculation sees a pane
    // with no window.
    m_hwndChild = NULL;
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->RecalcFrameLayout(this, TRUE);
    return h;
}

void CQXPDockingPane::SetParentContainer(CPaneBase* pContainer)
{
    // The container pointer is stored even when there is no live child. Only the window's parent
    // and visibility depend on the child.
    m_pParentContainer = pContainer;
    if (!m_hwndChild || !::IsWindow(m_hwndChild))
        return;
    // Joining a container reparents the child to that container's host. Leaving every container
    // hides the child and parks it under the manager's site, as Detach does.
    if (pContainer) {
        HWND hHost = GetHostWindow();
        if (hHost && ::GetParent(m_hwndChild) != hHost)
            ::SetParent(m_hwndChild, hHost);
    } else {
        ::ShowWindow(m_hwndChild, SW_HIDE);
        CQXPDockingPaneManager* pManager = GetDockingPaneManager();
        if (pManager && pManager->GetSite())
            ::SetParent(m_hwndChild, pManager->GetSite());
    }
}

void CQXPDockingPane::OnSizeParent(HWND hParent, const RECT& rect, AFX_SIZEPARENTPARAMS* lpParams)
{
    // The rectangle is recorded on every call. The child is moved only when size parameters come
    // with the call and the child window is alive.
    m_rcWindow = rect;
    if (!lpParams || !m_hwndChild || !::IsWindow(m_hwndChild))
        return;
    HWND hHost = GetHostWindow();
    if (hHost && ::GetParent(m_hwndChild) != hHost)
        ::SetParent(m_hwndChild, hHost);
    SetWindowRect(hParent, rect);
}

void CQXPDockingPane::SetWindowRect(HWND hContainer, const RECT& rect, BOOL bRecord)
{
    if (bRecord)
        m_rcWindow = rect;
    if (!m_hwndChild || !::IsWindow(m_hwndChild))
        return;
    // The rectangle is in hContainer's client coordinates. MapWindowPoints converts both corners
    // into the child's real parent. Example: if the container's client origin lies 100,50 inside
    // the host, {0,0,200,100} becomes {100,50,300,150}.
    RECT rc = rect;
    HWND hHost = ::GetParent(m_hwndChild);
    if (hContainer && hHost && hContainer != hHost)
        ::MapWindowPoints(hContainer, hHost, (LPPOINT)&rc, 2);
    ::MoveWindow(m_hwndChild, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
    ::EnableWindow(m_hwndChild, (m_dwEnabled & 1) != 0);
}

void CQXPDockingPane::ShowChild(BOOL bShow)
{
    if (m_hwndChild && ::IsWindow(m_hwndChild))
        ::ShowWindow(m_hwndChild, bShow ? SW_SHOW : SW_HIDE);
}

void CQXPDockingPane::Show(BOOL bSetFocus)
{
    // Showing goes through the manager, which decides where the pane appears. Without a manager
    // nothing happens. Select always asks for focus.
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->ShowPane(this, bSetFocus);
}

void CQXPDockingPane::Select()
{
    Show(TRUE);
}

void CQXPDockingPane::SetFocus()
{
    if (!m_hwndChild || !::IsWindow(m_hwndChild))
        return;
    // The call is skipped when focus is already inside the child, so a focused descendant keeps
    // the focus instead of it moving to the child.
    if (!IsFocus())
        ::SetFocus(m_hwndChild);
}

BOOL CQXPDockingPane::IsFocus() const
{
    HWND hFocus = ::GetFocus();
    // Focus on the child itself or on any descendant counts.
    return m_hwndChild && hFocus && (hFocus == m_hwndChild || ::IsChild(m_hwndChild, hFocus));
}

void CQXPDockingPane::Close()
{
    // Closing and hiding are the manager's work; a pane with no manager ignores both calls.
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->ClosePane(this);
}

void CQXPDockingPane::Hide()
{
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->HidePane(this);
}

void CQXPDockingPane::GetMinMaxInfo(MINMAXINFO* pMinMax) const
{
    // Only the track sizes are filled; ptMaxSize and ptMaxPosition stay zero.
    ZeroMemory(pMinMax, sizeof(MINMAXINFO));
    pMinMax->ptMinTrackSize = m_ptMinTrackSize;
    pMinMax->ptMaxTrackSize = m_ptMaxTrackSize;
}

void CQXPDockingPane::Copy(const CQXPDockingPane* pOther)
{
    m_szDocking = pOther->m_szDocking;
    m_strTitle = pOther->m_strTitle;
    m_nIconID = pOther->m_nIconID;
    m_dwOptions = pOther->m_dwOptions;
    m_nTag = pOther->m_nTag;
    m_nID = pOther->m_nID;
    m_dwEnabled = pOther->m_dwEnabled;
    m_ptMinTrackSize = pOther->m_ptMinTrackSize;
    m_ptMaxTrackSize = pOther->m_ptMaxTrackSize;
    m_clrTab = pOther->m_clrTab;
    m_nHelpID = pOther->m_nHelpID;
    // The window handle is never copied, so a copy starts without a child and two panes never
    // share one window. The parent container, the recorded rectangle and the loaded holders are
    // left alone too.
    m_hwndChild = NULL;
}

CPaneBase* CQXPDockingPane::Clone(DockingLayoutStore* pLayout, PaneCloneMap* pMap, DWORD dwIgnoredOptions)
{
    // The base class creates the clone and records it in pMap. Settings are copied only when the
    // clone is a CQXPDockingPane.
    CPaneBase* pBase = CPaneBase::Clone(pLayout, pMap, dwIgnoredOptions);
    if (CQXPDockingPane* pClone = dynamic_cast<CQXPDockingPane*>(pBase))
        pClone->Copy(this);
    return pBase;
}

BOOL CQXPDockingPane::DoPropExchange(CQXPPropExchange* pPX, PaneExchangeContext& ctx)
{
    // The same sequence runs for storing and loading. The base class goes first, and its failure
    // stops the exchange before any pane field is touched.
    if (!CPaneBase::DoPropExchange(pPX, ctx))
        return FALSE;
    ExchangeTextProp(pPX, "Title", &m_strTitle);
    ExchangeIntProp(pPX, "ID", &m_nID, 0);
    ExchangeIntProp(pPX, "IconID", &m_nIconID, -1);
    ExchangeIntProp(pPX, "Options", (UINT*)&m_dwOptions, 0u);
    int holders[3] = {0, 0, 0};
    // While storing, the layout record's three holders are turned into context indexes. Without a
    // record all three stay 0, which means none. While loading, the values read land in the same
    // local array.
    if (pPX->IsStoring()) {
        if (DockingPaneRecord* pRec = m_pLayout ? m_pLayout->FindRecord(this) : NULL) {
            holders[0] = ctx.IndexOf(pRec->pDockingHolder);
            holders[1] = ctx.IndexOf(pRec->pFloatingHolder);
            holders[2] = ctx.IndexOf(pRec->pLastHolder);
        }
    }
    ExchangeIntProp(pPX, "DockingHolder", &holders[0], 0);
    ExchangeIntProp(pPX, "FloatingHolder", &holders[1], 0);
    ExchangeIntProp(pPX, "LastHolder", &holders[2], 0);
    ExchangeIntProp(pPX, "MinTrackX", &m_ptMinTrackSize.x, 0L);
    ExchangeIntProp(pPX, "MinTrackY", &m_ptMinTrackSize.y, 0L);
    ExchangeIntProp(pPX, "MaxTrackX", &m_ptMaxTrackSize.x, 32000L);
    ExchangeIntProp(pPX, "MaxTrackY", &m_ptMaxTrackSize.y, 32000L);
    // Schemas up to 9 have no color, help id or tag, so on loading those fields keep their current
    // values. The color travels as an int, so (COLORREF)-1 round-trips as -1.
    if (pPX->GetSchema() > 9) {
        int nColor = (int)m_clrTab;
        ExchangeIntProp(pPX, "TabColor", &nColor, -1);
        m_clrTab = (COLORREF)nColor;
        ExchangeIntProp(pPX, "HelpId", &m_nHelpID, 0);
        ExchangeIntProp(pPX, "Tag", &m_nTag, 0);
    }
    if (pPX->IsLoading()) {
        // Loading rejects a pane whose id is not positive. The loop can stop part way, leaving
        // earlier holder indexes in m_nLoadedHolders.
        if (m_nID <= 0)
            return FALSE;
        for (int i = 0; i < 3; ++i) {
            m_nLoadedHolders[i] = holders[i];
            // A holder names an object of this layout (0: none).
            if (holders[i] != 0 && !ctx.Lookup(holders[i]))
                return FALSE;
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Accessibility.

namespace {

BSTR ToBstr(const CString& s)
{
    // The count n includes the terminating null, so "Out" gives 4. If conversion fails, n is 0 and
    // a one-character zeroed buffer yields an empty BSTR.
    int n = ::MultiByteToWideChar(CP_ACP, 0, s, -1, NULL, 0);
    std::wstring w(n > 0 ? n : 1, L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, s, -1, &w[0], n);
    return ::SysAllocString(w.c_str());
}

} // namespace

HRESULT CQXPDockingPane::get_accParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_POINTER;
    *ppdispParent = NULL;
    HWND hHost = GetHostWindow();
    if (!hHost)
        return E_FAIL;
    // The accessible parent is the client object of the host window.
    return AccessibleObjectFromWindow(hHost, (DWORD)OBJID_CLIENT, IID_IDispatch, (void**)ppdispParent);
}

HRESULT CQXPDockingPane::get_accChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = IsAttached() ? 1 : 0;
    return S_OK;
}

HRESULT CQXPDockingPane::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = NULL;
    // Only child index 1 is valid, and only while a window is attached. It resolves to that
    // window's own accessible object.
    if (GetChildIndex(&varChild) != 1 || !IsAttached())
        return E_INVALIDARG;
    return AccessibleObjectFromWindow(m_hwndChild, (DWORD)OBJID_WINDOW, IID_IDispatch, (void**)ppdispChild);
}

HRESULT CQXPDockingPane::get_accName(VARIANT varChild, BSTR* pszName)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszName = ToBstr(GetShortTitle());
    return S_OK;
}

HRESULT CQXPDockingPane::get_accDescription(VARIANT varChild, BSTR* pszDescription)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszDescription = ToBstr(GetTitle());
    return S_OK;
}

HRESULT CQXPDockingPane::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_PAGETAB;
    return S_OK;
}

HRESULT CQXPDockingPane::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarState->vt = VT_I4;
    // Every pane is selectable. It is invisible while closed and selected while it is its tabbed
    // container's current pane.
    pvarState->lVal = STATE_SYSTEM_SELECTABLE | (IsClosed() ? STATE_SYSTEM_INVISIBLE : 0) |
                      (IsSelected() ? STATE_SYSTEM_SELECTED : 0);
    return S_OK;
}

HRESULT CQXPDockingPane::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszDefaultAction = ::SysAllocString(L"Switch");
    return S_OK;
}

HRESULT CQXPDockingPane::accSelect(long /*flagsSelect*/, VARIANT varChild)
{
    // The selection flags are ignored, so any selection request shows the pane exactly as the
    // default action does.
    return accDoDefaultAction(varChild);
}

HRESULT CQXPDockingPane::accDoDefaultAction(VARIANT varChild)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    // The pane is shown through the manager; the call returns S_OK even without a manager.
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->ShowPane(this);
    return S_OK;
}

HRESULT CQXPDockingPane::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    HWND hHost = GetHostWindow();
    RECT rc = {0, 0, 0, 0};
    if (hHost) {
        ::GetWindowRect(hHost, &rc);
        // Several panes share the place: the location is this pane's tab.
        CQXPDockingPaneTabbedContainer* t = dynamic_cast<CQXPDockingPaneTabbedContainer*>(m_pParentContainer);
        // The tab rectangles are taken as relative to the host window's top-left corner. Example:
        // a host at 200,100 and a tab {10,5,60,25} give left 210, top 105, width 50, height 20.
        int n = t ? t->IndexOfChild(this) : -1;
        // With a single pane the whole host window is reported. Without a host, all four values
        // are zero.
        if (t && t->GetPaneCount() > 1 && n >= 0 && n < (int)t->GetTabRects().size()) {
            RECT tab = t->GetTabRects()[n];
            ::OffsetRect(&tab, rc.left, rc.top);
            rc = tab;
        }
    }
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.right - rc.left;
    *pcyHeight = rc.bottom - rc.top;
    return S_OK;
}

HRESULT CQXPDockingPane::accHitTest(long /*xLeft*/, long /*yTop*/, VARIANT* pvarChild)
{
    // Every point reports the pane itself; children are never returned by hit testing.
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    return S_OK;
}
