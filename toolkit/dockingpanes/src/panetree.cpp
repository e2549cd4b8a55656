// The base of every layout object and the list-holding container base.
#include <qx/panetree.h>
#include <qx/panelayout.h>
#include <qx/panemanager.h>
#include <qx/panepaint.h>
#include <qx/propexchange.h>

#include <algorithm>

namespace {
// The largest width or height a pane is tracked to (its default limit).
const int kMaxDockedSize = 32000;
} // namespace

// Indices are 1-based, the same numbering IndexOf produces. Zero or any value past the end yields
// NULL, so a stored 0 reads back as "no object". With three objects, index 3 gives m_objects[2]
// and index 4 gives NULL.
CPaneBase* PaneExchangeContext::Lookup(int nIndex) const
{
    if (nIndex < 1 || nIndex > (int)m_objects.size())
        return NULL;
    return m_objects[nIndex - 1];
}

// This is the inverse of Lookup. It searches linearly and returns the 1-based position of the
// first match, or 0 for a null or unlisted object.
int PaneExchangeContext::IndexOf(const CPaneBase* pObject) const
{
    if (!pObject)
        return 0;
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i] == pObject)
            return (int)i + 1;
    return 0;
}

// Decides whether a loaded child may be linked under pParent. It refuses null or identical
// objects, children that already have a parent, floating mini-window and auto-hide objects, and
// any link that would make the tree cyclic.
BOOL PaneExchangeContext::CanAdopt(const CPaneBase* pParent, const CPaneBase* pChild) const
{
    if (!pParent || !pChild || pParent == pChild)
        return FALSE;
    // A parent pointer already set means an earlier container in the saved layout claimed this
    // child.
    if (pChild->m_pParentContainer != NULL)
        return FALSE; // listed twice
    if (pChild->m_nType == paneTypeMiniWnd || pChild->m_nType == paneTypeAutoHidePanel)
        return FALSE;
    // A child that (through links already made) holds the parent would close
    // a loop.
    if (pChild->ContainsPane(pParent))
        return FALSE;
    // Walks upward from the parent. If the child is one of the parent's ancestors, linking it
    // below would close a loop that the downward ContainsPane check cannot see.
    for (const CPaneBase* p = pParent; p; p = p->m_pParentContainer)
        if (p == pChild)
            return FALSE;
    return TRUE;
}

// ---------------------------------------------------------------------------
CPaneBase::CPaneBase(int nType, DockingLayoutStore* pLayout)
    : m_pLayout(pLayout), m_pParentContainer(NULL), m_hDockingSite(NULL), m_nType(nType), m_nRef(1)
{
    m_szDocking.cx = m_szDocking.cy = 0;
    SetRectEmpty(&m_rcWindow);
    // Without a layout the object is neither registered nor given a docking site. With a layout it
    // registers itself, and takes its site from the manager when there is one.
    if (pLayout) {
        if (pLayout->GetManager())
            m_hDockingSite = pLayout->GetManager()->GetSite();
        pLayout->AddObject(this);
    }
}

// Caption buttons are owned by the pane and deleted with it.
CPaneBase::~CPaneBase()
{
    for (CaptionButton* p : m_arrCaptionButtons)
        delete p;
    m_arrCaptionButtons.clear();
}

// The count starts at 1 in the constructor, and the release that brings it to zero deletes the
// object.
void CPaneBase::InternalRelease()
{
    if (--m_nRef == 0)
        delete this;
}

void CPaneBase::Invalidate()
{
    // Nothing is repainted when the pane has no live window.
    HWND hWnd = GetPaneHwnd();
    if (hWnd && ::IsWindow(hWnd))
        ::InvalidateRect(hWnd, NULL, FALSE);
}

BOOL CPaneBase::ContainsPane(const CPaneBase* pPane) const
{
    // A leaf holds only itself. Container classes override this to search their children
    // recursively.
    return pPane == this;
}

void CPaneBase::FindPane(int nType, PaneObjectList& list)
{
    // A leaf adds itself when its type matches. Containers override this to also search their
    // children.
    if (m_nType == nType)
        list.push_back(this);
}

void CPaneBase::GetMinMaxInfo(MINMAXINFO* pMinMax) const
{
    // The defaults are a zero minimum and kMaxDockedSize as the maximum on both axes. Containers
    // narrow these from their children.
    ZeroMemory(pMinMax, sizeof(MINMAXINFO));
    pMinMax->ptMaxTrackSize.x = pMinMax->ptMaxTrackSize.y = kMaxDockedSize;
}

BOOL CPaneBase::IsEmpty() const
{
    return FALSE;
}

void CPaneBase::OnSizeParent(HWND /*hParent*/, const RECT& rect, AFX_SIZEPARENTPARAMS* lpParams)
{
    // A leaf takes the whole rectangle and reports the same rectangle back to the caller as
    // consumed.
    m_rcWindow = rect;
    if (lpParams)
        lpParams->rect = rect;
}

void CPaneBase::UpdatePanes(BOOL bRelayout)
{
    // The request climbs the parent chain until a container that overrides UpdatePanes handles it.
    // With no parent it does nothing.
    if (m_pParentContainer)
        m_pParentContainer->UpdatePanes(bRelayout);
}

BOOL CPaneBase::DoPropExchange(CQXPPropExchange* pPX, PaneExchangeContext& /*ctx*/)
{
    // A missing property loads as 0, which passes the range check below.
    ExchangeIntProp(pPX, "DockingCX", &m_szDocking.cx, 0);
    ExchangeIntProp(pPX, "DockingCY", &m_szDocking.cy, 0);
    // A size below nothing, or beyond the largest a pane may be tracked
    // to, is a damaged layout: laid out, it would leave its panes (or its
    // neighbours) no room at all and no splitter to pull them back by.
    return pPX->IsStoring() || (m_szDocking.cx >= 0 && m_szDocking.cy >= 0 && m_szDocking.cx <= kMaxDockedSize &&
                                m_szDocking.cy <= kMaxDockedSize);
}

// Creates a fresh object of the same type through the manager and copies only the docking size and
// rectangle. Container overrides clone the children. Without a layout or manager the result is
// NULL and nothing is recorded in the map.
CPaneBase* CPaneBase::Clone(DockingLayoutStore* pLayout, PaneCloneMap* pMap, DWORD /*dwIgnoredOptions*/)
{
    CQXPDockingPaneManager* pManager = pLayout ? pLayout->GetManager() : NULL;
    CPaneBase* pClone = pManager ? pManager->CreatePaneObject(m_nType, pLayout) : NULL;
    if (pClone) {
        pClone->m_szDocking = m_szDocking;
        pClone->m_rcWindow = m_rcWindow;
        if (pMap)
            pMap->Add(this, pClone);
    }
    return pClone;
}

CQXPDockingPaneManager* CPaneBase::GetDockingPaneManager() const
{
    return m_pLayout ? m_pLayout->GetManager() : NULL;
}

CDockingPanePaintManager* CPaneBase::GetPaintManager() const
{
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    return pManager ? pManager->GetPaintManager() : NULL;
}

void CPaneBase::GetWindowRect(LPRECT lpRect) const
{
    *lpRect = m_rcWindow;
    // m_rcWindow is in docking-site client coordinates. If the site window is gone, the rectangle
    // is returned unconverted rather than in screen coordinates.
    HWND hSite = GetDockingSite();
    if (hSite && ::IsWindow(hSite))
        ::MapWindowPoints(hSite, HWND_DESKTOP, (LPPOINT)lpRect, 2);
}

CPaneBase* CPaneBase::GetRoot() const
{
    const CPaneBase* p = this;
    // Climbs parent links to the topmost container, which may be this object itself.
    while (p->m_pParentContainer)
        p = p->m_pParentContainer;
    return const_cast<CPaneBase*>(p);
}

// ---------------------------------------------------------------------------
BOOL CPaneContainerBase::ContainsPane(const CPaneBase* pPane) const
{
    // A container counts as holding itself, then every descendant through each child's own
    // ContainsPane.
    if (pPane == this)
        return TRUE;
    for (CPaneBase* p : m_lstPanes)
        if (p->ContainsPane(pPane))
            return TRUE;
    return FALSE;
}

void CPaneContainerBase::FindPane(int nType, PaneObjectList& list)
{
    if (m_nType == nType) {
        // A matching container that is empty is skipped together with its whole subtree. A
        // container of another type still has its children searched.
        if (IsEmpty())
            return;
        list.push_back(this);
    }
    for (CPaneBase* p : m_lstPanes)
        p->FindPane(nType, list);
}

BOOL CPaneContainerBase::IsEmpty() const
{
    // A container with no children, or with only empty children, is empty.
    for (CPaneBase* p : m_lstPanes)
        if (!p->IsEmpty())
            return FALSE;
    return TRUE;
}

int CPaneContainerBase::IndexOfChild(const CPaneBase* pPane) const
{
    for (size_t i = 0; i < m_lstPanes.size(); ++i)
        if (m_lstPanes[i] == pPane)
            return (int)i;
    return -1;
}

void CPaneContainerBase::InsertChild(CPaneBase* pPane, CPaneBase* pNeighbour, BOOL bAfter)
{
    // A null or unlisted neighbour places the pane at the end when bAfter is set, otherwise at the
    // front. With [A,B], neighbour B and bAfter FALSE, the list becomes [A,P,B].
    int i = pNeighbour ? IndexOfChild(pNeighbour) : -1;
    if (i < 0)
        m_lstPanes.insert(bAfter ? m_lstPanes.end() : m_lstPanes.begin(), pPane);
    else
        m_lstPanes.insert(m_lstPanes.begin() + (bAfter ? i + 1 : i), pPane);
}

BOOL CPaneContainerBase::UnlinkChild(CPaneBase* pPane)
{
    int i = IndexOfChild(pPane);
    if (i < 0)
        return FALSE;
    // Only the list entry goes; the pane's parent pointer is left for the caller to clear.
    m_lstPanes.erase(m_lstPanes.begin() + i);
    return TRUE;
}

// ---------------------------------------------------------------------------
void CPaneClientContainer::GetMinMaxInfo(MINMAXINFO* pMinMax) const
{
    CPaneBase::GetMinMaxInfo(pMinMax);
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    // The manager's client minimum applies only while the client area is shown. With no manager,
    // the base limits stand.
    if (pManager && !pManager->m_bHideClient) {
        pMinMax->ptMinTrackSize.x = pManager->m_szClientMin.cx;
        pMinMax->ptMinTrackSize.y = pManager->m_szClientMin.cy;
    }
}

BOOL CPaneClientContainer::IsEmpty() const
{
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    // Without a manager the client container is never empty. With one, it is empty exactly while
    // the client area is hidden.
    return pManager && pManager->m_bHideClient;
}
