// The splitter container: its size passes, tree operations and splitter bars.
#include <qx/splittercontainer.h>
#include <qx/drawing.h>
#include <qx/panelayout.h>
#include <qx/panemanager.h>
#include <qx/panepaint.h>
#include <qx/propexchange.h>
#include <qx/toolkitres.h>

#include <algorithm>
#include <cstdio>

namespace {

// The product is formed in 64 bits so large lengths times extents cannot overflow int. c must be
// nonzero, and callers check this before the call.
int MulDivFloor(int a, int b, int c)
{
    // a * b / c in 64 bits, truncated towards zero like the int division.
    return (int)((long long)a * (long long)b / (long long)c);
}

} // namespace

// Clamps each length into [nMin,nMax], gives the first client item whatever space the others
// leave, then fixes items whose proportional share would break a limit. Example: extent 204,
// splitter 4, A length 60 max 60, B length 40. Available is 200 and total is 100. A's share, 120,
// is above 60, so A is fixed at 60; available becomes 140 and total 40. B's share is 140, which is
// within its limits.
SplitterSizeResult SplitterSizePass(std::vector<SplitterSizeItem>& items, int nExtent, int nSplitter)
{
    SplitterSizeResult res;
    const int n = (int)items.size();
    for (SplitterSizeItem& it : items) {
        it.bFixed = FALSE;
        it.nLength = std::max(it.nMin, std::min(it.nLength, it.nMax));
    }
    // Only the first client item counts. Its length is zeroed so it takes only the slack computed
    // next.
    for (int i = 0; i < n; ++i)
        if (items[i].bClient) {
            res.nClient = i;
            items[i].nLength = 0;
            break;
        }
    long long total = 0;
    for (const SplitterSizeItem& it : items)
        total += it.nLength;
    // The space left after the bars between the n children. With n = 0 nothing is subtracted.
    int available = nExtent - (n > 0 ? n - 1 : 0) * nSplitter;
    if (res.nClient >= 0 && total < available) {
        items[res.nClient].nLength = (int)(available - total);
        total = available;
    }
    // Capped so a sum of many large lengths still fits in int.
    res.nTotal = (int)std::min<long long>(total, 0x7FFFFFFF);
    res.nAvailable = available;
    // With no space to share, nothing is fixed and every item stays free.
    if (available <= 0)
        return res;

    // Fix the children whose share would break a limit; each fix changes
    // the shares of the others, so the scan starts over.
    bool restart = true;
    while (restart) {
        restart = false;
        int nFree = 0;
        for (const SplitterSizeItem& it : items)
            if (!it.bFixed)
                ++nFree;
        for (int i = 0; i < n; ++i) {
            SplitterSizeItem& it = items[i];
            if (it.bFixed)
                continue;
            // Each free item's share is proportional to its length. If the remaining free lengths
            // sum to zero, the space is split evenly among the free items.
            int share = res.nTotal > 0 ? MulDivFloor(it.nLength, res.nAvailable, res.nTotal)
                                       : (nFree > 0 ? res.nAvailable / nFree : 0);
            int nFixed;
            if (share < it.nMin)
                nFixed = it.nMin;
            else if (share > it.nMax)
                nFixed = it.nMax;
            else
                continue;
            it.bFixed = TRUE;
            // The fixed item leaves both pools, so later shares are taken from what remains.
            res.nAvailable -= nFixed;
            res.nTotal -= it.nLength;
            it.nLength = nFixed;
            // The minimum sizes need more than the space available. The item is shortened by the
            // overshoot and the pass stops, leaving later items unfixed.
            if (res.nAvailable < 0) {
                it.nLength += res.nAvailable;
                res.nAvailable = 0;
                return res;
            }
            restart = true;
            break;
        }
    }
    return res;
}

// Lays the items out in order. Fixed items keep their length. Each free item takes a proportional
// part of the pool that remains, and the pool is recomputed after every item so rounding losses
// carry forward. Example: free lengths 1 and 2 with 100 available give 33, then 2*67/2 = 67.
std::vector<int> SplitterDistribute(const std::vector<SplitterSizeItem>& items, const SplitterSizeResult& res,
                                    int nExtent, int nSplitter)
{
    std::vector<int> out(items.size(), 0);
    int available = std::max(0, res.nAvailable);
    int total = res.nTotal;
    int nFree = 0;
    for (const SplitterSizeItem& it : items)
        if (!it.bFixed)
            ++nFree;
    int pos = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const SplitterSizeItem& it = items[i];
        int len;
        if (it.bFixed) {
            len = std::max(0, it.nLength);
        } else {
            len = total > 0 ? MulDivFloor(it.nLength, available, total) : (nFree > 0 ? available / nFree : 0);
            len = std::max(0, len);
            total -= it.nLength;
            available = std::max(0, available - len);
            --nFree;
        }
        // Whatever the arithmetic gave, the last child is stretched or cut so the run ends exactly
        // at nExtent. pos already includes the bars.
        if (i + 1 == items.size())
            len = std::max(0, nExtent - pos); // the last child reaches the far edge
        out[i] = len;
        pos += len + nSplitter;
    }
    return out;
}

// ---------------------------------------------------------------------------
CPaneSplitterContainer::CPaneSplitterContainer(DockingLayoutStore* pLayout)
    : CPaneContainerBase(paneTypeSplitterContainer, pLayout), m_bHoriz(FALSE), m_bRecalcLayout(FALSE)
{
}

CPaneSplitterContainer::~CPaneSplitterContainer()
{
    // Bar windows and their objects are owned by the container and go with it.
    DestroySplitters();
}

int CPaneSplitterContainer::GetSplitterSize() const
{
    CDockingPanePaintManager* pPaint = GetPaintManager();
    // Falls back to a 4-pixel bar when no paint manager is reachable.
    return pPaint ? pPaint->GetSplitterSize() : 4;
}

void CPaneSplitterContainer::Init(CPaneBase* pFirst, BOOL bHoriz, HWND hSite)
{
    // The container takes the first pane's docking size, so it occupies the place the pane had.
    m_bHoriz = bHoriz;
    m_hDockingSite = hSite;
    InsertPane(pFirst, NULL, TRUE);
    m_szDocking = pFirst->m_szDocking;
}

void CPaneSplitterContainer::AfterChildrenChanged()
{
    // Any change to the child list relayouts the frame first, then pairs the bars with the new
    // neighbours.
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->RecalcFrameLayout(this, TRUE);
    RebuildSplitters();
}

void CPaneSplitterContainer::InsertPane(CPaneBase* pPane, CPaneBase* pNeighbour, BOOL bAfter)
{
    if (!pPane || pPane == this)
        return;
    // Order matters here. The pane is linked and given this parent and site before the relayout,
    // then the ancestors are told, and the pane is told last.
    InsertChild(pPane, pNeighbour, bAfter);
    pPane->SetParentContainer(this);
    pPane->SetDockingSite(GetDockingSite());
    AfterChildrenChanged();
    if (m_pParentContainer)
        m_pParentContainer->OnChildContainerChanged(this);
    pPane->OnParentContainerChanged(this);
}

void CPaneSplitterContainer::ReplacePane(CPaneBase* pOld, CPaneBase* pNew)
{
    int i = IndexOfChild(pOld);
    if (i < 0 || !pNew)
        return;
    // The new pane takes the old one's slot, so the order of siblings is kept. The old pane is
    // only detached, neither notified nor released.
    m_lstPanes[i] = pNew;
    pOld->SetParentContainer(NULL);
    pNew->SetParentContainer(this);
    pNew->SetDockingSite(GetDockingSite());
    AfterChildrenChanged();
    if (m_pParentContainer)
        m_pParentContainer->OnChildContainerChanged(this);
    pNew->OnParentContainerChanged(this);
}

void CPaneSplitterContainer::RemovePane(CPaneBase* pPane)
{
    if (!UnlinkChild(pPane))
        return;
    pPane->SetParentContainer(NULL);
    AfterChildrenChanged();
    if (m_pParentContainer) {
        m_pParentContainer->OnChildContainerChanged(this);
        // A container left with no children removes itself from its parent. A root container
        // stays, even when empty.
        if (m_lstPanes.empty())
            m_pParentContainer->RemovePane(this);
    }
}

void CPaneSplitterContainer::OnChildContainerChanged(CPaneBase* /*pChild*/)
{
    // Ancestors are notified first, then this container repairs its bars and relayouts.
    if (m_pParentContainer)
        m_pParentContainer->OnChildContainerChanged(this);
    RebuildSplitters();
    if (CQXPDockingPaneManager* pManager = GetDockingPaneManager())
        pManager->RecalcFrameLayout(this, TRUE);
}

void CPaneSplitterContainer::OnParentContainerChanged(CPaneBase* pParent)
{
    // Adopts the new parent's site, then recurses so every nested splitter rebuilds its bars.
    if (pParent)
        SetDockingSite(pParent->GetDockingSite());
    RebuildSplitters();
    for (CPaneBase* p : m_lstPanes)
        p->OnParentContainerChanged(this);
}

void CPaneSplitterContainer::SetDockingSite(HWND hSite)
{
    CPaneBase::SetDockingSite(hSite);
    // Recursion pushes the site down through every descendant.
    for (CPaneBase* p : m_lstPanes)
        p->SetDockingSite(hSite);
}

void CPaneSplitterContainer::GetChildren(int nType, PaneObjectList& list) const
{
    // Only direct children are listed, and an empty child is never listed, whatever its type.
    for (CPaneBase* p : m_lstPanes)
        if (p->GetType() == nType && !p->IsEmpty())
            list.push_back(p);
}

BOOL CPaneSplitterContainer::IsChildBefore(const CPaneBase* pPane, const CPaneBase* pStop) const
{
    // TRUE only if pPane comes before pStop in the list. FALSE when pStop comes first or neither
    // is found.
    for (CPaneBase* p : m_lstPanes) {
        if (p == pStop)
            return FALSE;
        if (p == pPane)
            return TRUE;
    }
    return FALSE;
}

CPaneBase* CPaneSplitterContainer::Clone(DockingLayoutStore* pLayout, PaneCloneMap* pMap, DWORD dwIgnoredOptions)
{
    CPaneBase* pBase = CPaneBase::Clone(pLayout, pMap, dwIgnoredOptions);
    CPaneSplitterContainer* pClone = dynamic_cast<CPaneSplitterContainer*>(pBase);
    // When the manager created some other type, the base clone is returned without children.
    if (!pClone)
        return pBase;
    pClone->m_bHoriz = m_bHoriz;
    for (CPaneBase* p : m_lstPanes) {
        // Empty children are dropped unless a clone map is kept. With a map, every child is cloned
        // so the map covers them all.
        if (p->IsEmpty() && !pMap)
            continue;
        if (CPaneBase* pChild = p->Clone(pLayout, pMap, dwIgnoredOptions))
            pClone->InsertPane(pChild, NULL, TRUE);
    }
    pClone->m_szDocking = m_szDocking;
    pClone->m_rcWindow = m_rcWindow;
    return pClone;
}

PaneObjectList CPaneSplitterContainer::GetVisibleChildren() const
{
    PaneObjectList list;
    for (CPaneBase* p : m_lstPanes)
        if (!p->IsEmpty())
            list.push_back(p);
    return list;
}

void CPaneSplitterContainer::GetMinMaxInfo(MINMAXINFO* pMinMax) const
{
    CPaneBase::GetMinMaxInfo(pMinMax);
    PaneObjectList children = GetVisibleChildren();
    if (children.empty())
        return;
    // The references let one loop serve both orientations. "Along" is the axis the children are
    // stacked on.
    LONG& minAlong = m_bHoriz ? pMinMax->ptMinTrackSize.x : pMinMax->ptMinTrackSize.y;
    LONG& maxAlong = m_bHoriz ? pMinMax->ptMaxTrackSize.x : pMinMax->ptMaxTrackSize.y;
    LONG& minAcross = m_bHoriz ? pMinMax->ptMinTrackSize.y : pMinMax->ptMinTrackSize.x;
    LONG& maxAcross = m_bHoriz ? pMinMax->ptMaxTrackSize.y : pMinMax->ptMaxTrackSize.x;
    // Along the axis the children's limits are summed, so the base values are discarded first.
    minAlong = 0;
    maxAlong = 0;
    for (CPaneBase* p : children) {
        MINMAXINFO mmi;
        p->GetMinMaxInfo(&mmi);
        minAlong += m_bHoriz ? mmi.ptMinTrackSize.x : mmi.ptMinTrackSize.y;
        maxAlong += m_bHoriz ? mmi.ptMaxTrackSize.x : mmi.ptMaxTrackSize.y;
        // Across the axis the container needs the largest child minimum and allows the smallest
        // child maximum.
        minAcross = std::max<LONG>(minAcross, m_bHoriz ? mmi.ptMinTrackSize.y : mmi.ptMinTrackSize.x);
        maxAcross = std::min<LONG>(maxAcross, m_bHoriz ? mmi.ptMaxTrackSize.y : mmi.ptMaxTrackSize.x);
    }
    // Example: a horizontal container with child minimum widths 50 and 30 and 4-pixel bars gets
    // minAlong 84.
    LONG gaps = (LONG)(children.size() - 1) * GetSplitterSize();
    minAlong += gaps;
    maxAlong += gaps;
}

// Turns each child's docking size and limits into a size item along the axis, runs the size pass
// and distribution, and cuts rect into consecutive bands separated by bar-sized gaps. With bReset
// set, the client child's computed length is written back into its docking size.
void CPaneSplitterContainer::LayoutChildren(const PaneObjectList& children, const RECT& rect,
                                            std::vector<RECT>* pBands, BOOL bReset)
{
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    CPaneBase* pClient = m_pLayout ? (CPaneBase*)m_pLayout->GetClientContainer() : NULL;
    BOOL bHideClient = pManager && pManager->m_bHideClient;
    int nSplitter = GetSplitterSize();
    int nExtent = m_bHoriz ? rect.right - rect.left : rect.bottom - rect.top;

    std::vector<SplitterSizeItem> items(children.size());
    int nClientChild = -1;
    for (size_t i = 0; i < children.size(); ++i) {
        CPaneBase* p = children[i];
        MINMAXINFO mmi;
        p->GetMinMaxInfo(&mmi);
        items[i].nLength = m_bHoriz ? p->m_szDocking.cx : p->m_szDocking.cy;
        items[i].nMin = m_bHoriz ? mmi.ptMinTrackSize.x : mmi.ptMinTrackSize.y;
        items[i].nMax = m_bHoriz ? mmi.ptMaxTrackSize.x : mmi.ptMaxTrackSize.y;
        // The client child is the first child that holds the client area. While the client is
        // hidden, it is marked only if its docking size is 0x0.
        if (nClientChild < 0 && pClient && p->ContainsPane(pClient) &&
            (!bHideClient || (p->m_szDocking.cx == 0 && p->m_szDocking.cy == 0))) {
            items[i].bClient = TRUE;
            nClientChild = (int)i;
        }
    }
    SplitterSizeResult res = SplitterSizePass(items, nExtent, nSplitter);
    if (bReset && res.nClient >= 0) {
        CPaneBase* p = children[res.nClient];
        // Both axes are zeroed, then only the length along the axis is written.
        p->m_szDocking.cx = p->m_szDocking.cy = 0;
        if (m_bHoriz)
            p->m_szDocking.cx = items[res.nClient].nLength;
        else
            p->m_szDocking.cy = items[res.nClient].nLength;
    }
    std::vector<int> lengths = SplitterDistribute(items, res, nExtent, nSplitter);
    int pos = m_bHoriz ? rect.left : rect.top;
    pBands->clear();
    for (size_t i = 0; i < children.size(); ++i) {
        RECT band = rect;
        if (m_bHoriz) {
            band.left = pos;
            band.right = pos + lengths[i];
        } else {
            band.top = pos;
            band.bottom = pos + lengths[i];
        }
        pBands->push_back(band);
        pos += lengths[i] + nSplitter;
    }
}

// Sizes the visible children into their bands and positions the bars between them. A single
// visible child gets the whole rectangle and no bars.
void CPaneSplitterContainer::OnSizeParent(HWND hParent, const RECT& rect, AFX_SIZEPARENTPARAMS* lpParams)
{
    m_rcWindow = rect;
    PaneObjectList children = GetVisibleChildren();
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    // Every child that holds a hidden client, visible or not, is sent an empty rectangle, so the
    // client area occupies no space.
    if (pManager && pManager->m_bHideClient && m_pLayout && m_pLayout->GetClientContainer()) {
        CPaneBase* pClient = (CPaneBase*)m_pLayout->GetClientContainer();
        for (CPaneBase* p : m_lstPanes)
            if (p->ContainsPane(pClient)) {
                RECT rcEmpty = {0, 0, 0, 0};
                pClient->OnSizeParent(hParent, rcEmpty, NULL);
            }
    }
    if (children.empty())
        return;
    if (children.size() == 1) {
        children[0]->OnSizeParent(hParent, rect, lpParams);
        return;
    }
    // m_bRecalcLayout stops re-entry while children are sized. RebuildSplitters also checks it, so
    // the bar list cannot change during this loop.
    if (m_bRecalcLayout)
        return;
    m_bRecalcLayout = TRUE;
    std::vector<RECT> bands;
    LayoutChildren(children, rect, &bands, TRUE);
    int nSplitter = GetSplitterSize();
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->OnSizeParent(hParent, bands[i], lpParams);
        // Bars are placed only during a deferred-positioning pass, and only for bars that exist
        // for that gap.
        if (i + 1 < children.size() && lpParams && lpParams->hDWP && i < m_lstSpliters.size()) {
            RECT bar = rect;
            if (m_bHoriz) {
                bar.left = bands[i].right;
                bar.right = std::min<LONG>(bar.left + nSplitter, rect.right);
            } else {
                bar.top = bands[i].bottom;
                bar.bottom = std::min<LONG>(bar.top + nSplitter, rect.bottom);
            }
            CDockingSplitterWnd* pBar = m_lstSpliters[i];
            // A new bar gets its window here, on the first layout after RebuildSplitters created
            // it.
            if (!pBar->GetSafeHwnd())
                pBar->Create(this, pBar->m_pFirst, pBar->m_pSecond);
            if (pBar->GetSafeHwnd()) {
                // A bar already in its place is left alone: the layout runs
                // often and each move is a round trip to the server.
                RECT rcOld;
                ::GetWindowRect(pBar->m_hWnd, &rcOld);
                ::MapWindowPoints(HWND_DESKTOP, ::GetParent(pBar->m_hWnd), (LPPOINT)&rcOld, 2);
                if (!::EqualRect(&rcOld, &bar)) {
                    ::SetWindowPos(pBar->m_hWnd, HWND_BOTTOM, bar.left, bar.top, bar.right - bar.left,
                                   bar.bottom - bar.top, SWP_NOACTIVATE);
                    ::InvalidateRect(pBar->m_hWnd, NULL, FALSE);
                }
            }
        }
    }
    m_bRecalcLayout = FALSE;
}

RECT CPaneSplitterContainer::GetDockingRect(CPaneBase* pPane, int nDirection, CPaneBase* pNeighbour)
{
    PaneObjectList children;
    for (CPaneBase* p : GetVisibleChildren())
        if (p != pPane)
            children.push_back(p);
    // Right-of and bottom-of place the pane after its neighbour, any other direction before it. A
    // neighbour not among the visible children sends the pane to the end or the front.
    BOOL bAfter = nDirection == dockRightOf || nDirection == dockBottomOf;
    auto it = std::find(children.begin(), children.end(), pNeighbour);
    if (it == children.end())
        children.insert(bAfter ? children.end() : children.begin(), pPane);
    else
        children.insert(bAfter ? it + 1 : it, pPane);
    // Measure on copies of the sizes: nothing of the layout changes.
    std::vector<SIZE> saved;
    for (CPaneBase* p : children)
        saved.push_back(p->m_szDocking);
    std::vector<RECT> bands;
    // bReset FALSE means the client's docking size is not rewritten. The restore below puts back
    // any other change.
    LayoutChildren(children, m_rcWindow, &bands, FALSE);
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->m_szDocking = saved[i];
    RECT rc = {0, 0, 0, 0};
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == pPane)
            rc = bands[i];
    HWND hSite = GetDockingSite();
    if (hSite && ::IsWindow(hSite))
        ::MapWindowPoints(hSite, HWND_DESKTOP, (LPPOINT)&rc, 2);
    return rc;
}

// Splits the container's rectangle between the container and the incoming pane, ordered by
// direction, and returns the pane's part. Example: container width 300, pane docked left with cx
// 100, bar 4, container holding the client. Available is 296, the pane gets 100, and the client
// side gets 196.
RECT CPaneSplitterContainer::CalcInsideRect(CPaneBase* pContainer, CPaneBase* pPane, int nDirection, int nSplitter)
{
    RECT rc = pContainer->m_rcWindow;
    BOOL bHoriz = nDirection == dockLeftOf || nDirection == dockRightOf;
    BOOL bAfter = nDirection == dockRightOf || nDirection == dockBottomOf;
    std::vector<SplitterSizeItem> items(2);
    CPaneBase* order[2] = {bAfter ? pContainer : pPane, bAfter ? pPane : pContainer};
    // As in the layout pass, the side that holds the client area takes the
    // rest of the space, so the rectangle is the one the docked pane gets.
    DockingLayoutStore* pLayout = pContainer->GetLayout();
    CPaneBase* pClient = pLayout ? (CPaneBase*)pLayout->GetClientContainer() : NULL;
    CQXPDockingPaneManager* pManager = pContainer->GetDockingPaneManager();
    BOOL bHideClient = pManager && pManager->m_bHideClient;
    for (int i = 0; i < 2; ++i) {
        MINMAXINFO mmi;
        order[i]->GetMinMaxInfo(&mmi);
        items[i].nLength = bHoriz ? order[i]->m_szDocking.cx : order[i]->m_szDocking.cy;
        items[i].nMin = bHoriz ? mmi.ptMinTrackSize.x : mmi.ptMinTrackSize.y;
        items[i].nMax = bHoriz ? mmi.ptMaxTrackSize.x : mmi.ptMaxTrackSize.y;
        // Only one side may be the client; the second is skipped when the first already is.
        if (pClient && order[i]->ContainsPane(pClient) &&
            (!bHideClient || (order[i]->m_szDocking.cx == 0 && order[i]->m_szDocking.cy == 0)) &&
            !(i == 1 && items[0].bClient))
            items[i].bClient = TRUE;
    }
    int nExtent = bHoriz ? rc.right - rc.left : rc.bottom - rc.top;
    SplitterSizeResult res = SplitterSizePass(items, nExtent, nSplitter);
    std::vector<int> len = SplitterDistribute(items, res, nExtent, nSplitter);
    int idx = bAfter ? 1 : 0;
    // The after side starts past the first length plus one bar.
    int start = (bHoriz ? rc.left : rc.top) + (idx == 1 ? len[0] + nSplitter : 0);
    if (bHoriz) {
        rc.left = start;
        rc.right = start + len[idx];
    } else {
        rc.top = start;
        rc.bottom = start + len[idx];
    }
    return rc;
}

// Copies the current on-screen lengths along the axis into the docking sizes, so a drag starts
// from what is shown. Cross-axis sizes are untouched.
void CPaneSplitterContainer::NormalizeDockingSize()
{
    if (m_bHoriz)
        m_szDocking.cx = m_rcWindow.right - m_rcWindow.left;
    else
        m_szDocking.cy = m_rcWindow.bottom - m_rcWindow.top;
    for (CPaneBase* p : GetVisibleChildren()) {
        if (m_bHoriz)
            p->m_szDocking.cx = p->m_rcWindow.right - p->m_rcWindow.left;
        else
            p->m_szDocking.cy = p->m_rcWindow.bottom - p->m_rcWindow.top;
    }
}

// Computes the range for the bar's start between two neighbours. Each side keeps at least the
// manager's gap (22 without a manager) or its own minimum, and a maximum smaller than the union
// also bounds the range. Example: union 0..200, gap 22, bar 4, minB 50, minA 10 gives 50..178.
// FALSE means there is no room to drag.
BOOL CPaneSplitterContainer::GetSplitterLimits(CPaneBase* pBefore, CPaneBase* pAfter, int& nLow, int& nHigh) const
{
    if (!pBefore || !pAfter)
        return FALSE;
    CQXPDockingPaneManager* pManager = GetDockingPaneManager();
    int nGap = pManager ? pManager->m_nSplitterGap : 22;
    int nSplitter = GetSplitterSize();
    const RECT& a = pBefore->m_rcWindow;
    const RECT& b = pAfter->m_rcWindow;
    int start = m_bHoriz ? std::min(a.left, b.left) : std::min(a.top, b.top);
    int end = m_bHoriz ? std::max(a.right, b.right) : std::max(a.bottom, b.bottom);
    int extent = end - start;
    MINMAXINFO mb, ma;
    pBefore->GetMinMaxInfo(&mb);
    pAfter->GetMinMaxInfo(&ma);
    int minB = m_bHoriz ? mb.ptMinTrackSize.x : mb.ptMinTrackSize.y;
    int maxB = m_bHoriz ? mb.ptMaxTrackSize.x : mb.ptMaxTrackSize.y;
    int minA = m_bHoriz ? ma.ptMinTrackSize.x : ma.ptMinTrackSize.y;
    int maxA = m_bHoriz ? ma.ptMaxTrackSize.x : ma.ptMaxTrackSize.y;
    nLow = start + std::max(nGap, minB);
    nHigh = end - std::max(nGap, nSplitter + minA);
    if (maxB < extent)
        nHigh = std::min(nHigh, start + maxB);
    if (maxA < extent)
        nLow = std::max(nLow, end - (maxA + nSplitter));
    return nLow < nHigh;
}

void CPaneSplitterContainer::ApplySplitterPosition(CPaneBase* pBefore, CPaneBase* pAfter, int nBarStart,
                                                   int nUnionStart, int nUnionExtent, BOOL bRTL)
{
    if (!pBefore || !pAfter || nUnionExtent <= 0)
        return;
    LONG& wb = m_bHoriz ? pBefore->m_szDocking.cx : pBefore->m_szDocking.cy;
    LONG& wa = m_bHoriz ? pAfter->m_szDocking.cx : pAfter->m_szDocking.cy;
    int s = wb + wa;
    int w = GetSplitterSize();
    // Splits the pair's combined docking length in proportion to where the bar sits in their
    // union. Example: s = 196, w = 4, bar at 100 in union 0..200 gives 200*100/200 = 100 before
    // and 96 after. In right-to-left layout the split is mirrored.
    int before = (int)((double)(s + w) * (double)(nBarStart - nUnionStart) / (double)nUnionExtent);
    if (bRTL)
        before = s - before;
    wb = before;
    wa = s - before;
}

// ---------------------------------------------------------------------------
// Splitter bars.

CDockingSplitterWnd* CPaneSplitterContainer::CreateSplitterWnd()
{
    return new CDockingSplitterWnd();
}

void CPaneSplitterContainer::DestroySplitters()
{
    // The container owns the bar objects, so each is both un-windowed and deleted.
    for (CDockingSplitterWnd* p : m_lstSpliters) {
        if (p->GetSafeHwnd())
            p->DestroyWindow();
        delete p;
    }
    m_lstSpliters.clear();
}

void CPaneSplitterContainer::RebuildSplitters()
{
    // Nothing is rebuilt during a layout pass or while loading. A user layout, or a missing site
    // window, means no bars at all.
    if (m_bRecalcLayout || !m_pLayout || m_pLayout->IsLoading())
        return;
    HWND hSite = GetDockingSite();
    if (m_pLayout->m_bUserLayout || !hSite || !::IsWindow(hSite)) {
        DestroySplitters();
        return;
    }
    // The bars already there are paired again; only the missing ones are
    // added and only those left over destroyed. A new bar gets its window
    // from the next layout (OnSizeParent), so a bar that goes again before
    // that never costs one. Creating and destroying windows costs server
    // round trips, and the bars are rebuilt at every change of the children.
    std::vector<CDockingSplitterWnd*> reuse;
    for (CDockingSplitterWnd* p : m_lstSpliters) {
        // A bar is reusable if it has no window yet or its window is already a child of the
        // current site. Others are destroyed.
        if (!p->GetSafeHwnd() || ::GetParent(p->m_hWnd) == hSite) {
            reuse.push_back(p);
        } else {
            if (p->GetSafeHwnd())
                p->DestroyWindow();
            delete p;
        }
    }
    m_lstSpliters.clear();
    PaneObjectList children = GetVisibleChildren();
    size_t nNext = 0;
    // One bar per adjacent pair of visible children. Reused bars are paired first, in order, and
    // new ones are created only for the remaining gaps.
    for (size_t i = 0; i + 1 < children.size(); ++i) {
        if (nNext < reuse.size()) {
            CDockingSplitterWnd* pBar = reuse[nNext++];
            pBar->SetPair(this, children[i], children[i + 1]);
            m_lstSpliters.push_back(pBar);
            continue;
        }
        CDockingSplitterWnd* pBar = CreateSplitterWnd();
        pBar->SetPair(this, children[i], children[i + 1]);
        m_lstSpliters.push_back(pBar);
    }
    // Bars left over after pairing are destroyed and deleted.
    for (; nNext < reuse.size(); ++nNext) {
        if (reuse[nNext]->GetSafeHwnd())
            reuse[nNext]->DestroyWindow();
        delete reuse[nNext];
    }
}

CDockingSplitterWnd::CDockingSplitterWnd()
    : m_pContainer(NULL), m_pFirst(NULL), m_pSecond(NULL), m_bHoriz(FALSE), m_hCursor(NULL)
{
}

CDockingSplitterWnd::~CDockingSplitterWnd()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CDockingSplitterWnd::SetPair(CPaneSplitterContainer* pContainer, CPaneBase* pFirst, CPaneBase* pSecond)
{
    // A container laid out left to right has a bar that runs top to bottom, so the bar's
    // orientation is the container's inverted.
    const BOOL bHoriz = !pContainer->IsHorizontal();
    m_pContainer = pContainer;
    m_pFirst = pFirst;
    m_pSecond = pSecond;
    // The cursor is reloaded only the first time or when the orientation changes. The pair itself
    // is always updated.
    if (m_hCursor && bHoriz == m_bHoriz)
        return;
    m_bHoriz = bHoriz;
    m_hCursor = pContainer->IsHorizontal() ? ToolkitCursor(QX_IDC_SPLIT_LEFTRIGHT, IDC_SIZEWE)
                                           : ToolkitCursor(QX_IDC_SPLIT_UPDOWN, IDC_SIZENS);
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, NULL, FALSE);
}

BOOL CDockingSplitterWnd::Create(CPaneSplitterContainer* pContainer, CPaneBase* pFirst, CPaneBase* pSecond)
{
    SetPair(pContainer, pFirst, pSecond);
    RECT rc = {0, 0, 0, 0};
    // The window starts empty-sized as a child of the docking site. Its real rectangle comes from
    // the next OnSizeParent.
    return CreateEx(0, "QXPDockingPaneSplitter", "Splitter", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    rc, CWnd::FromHandle(pContainer->GetDockingSite()), 0);
}

BEGIN_MESSAGE_MAP(CDockingSplitterWnd, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CDockingSplitterWnd::DrawBar(HDC hDC)
{
    // Without a manager or paint manager nothing is drawn. The whole client area is given to
    // DrawSplitter.
    CQXPDockingPaneManager* pManager = m_pContainer ? m_pContainer->GetDockingPaneManager() : NULL;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (pManager && pManager->GetPaintManager())
        pManager->GetPaintManager()->DrawSplitter(hDC, rc, m_bHoriz);
}

void CDockingSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawBar(dc.GetSafeHdc());
}

LRESULT CDockingSplitterWnd::OnPrintClient(WPARAM wParam, LPARAM)
{
    // WM_PRINTCLIENT passes the target DC in wParam, so the bar renders the same as in WM_PAINT.
    DrawBar((HDC)wParam);
    return 0;
}

BOOL CDockingSplitterWnd::OnEraseBkgnd(CDC*)
{
    // Background erase is suppressed; DrawBar paints the bar.
    return TRUE;
}

BOOL CDockingSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CQXPDockingPaneManager* pManager = m_pContainer ? m_pContainer->GetDockingPaneManager() : NULL;
    int lo, hi;
    // The sizing cursor is shown only when splitters are unlocked and the pair has a non-empty
    // drag range. Otherwise the default cursor handling runs.
    if (pManager && !pManager->m_bLockSplitters && m_pContainer->GetSplitterLimits(m_pFirst, m_pSecond, lo, hi)) {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CDockingSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    TrackDrag(point);
}

// Live drag: the bar follows the mouse within its limits and the frame is laid
// out again at each move; Escape or the button going up ends it.
void CDockingSplitterWnd::TrackDrag(CPoint pt)
{
    CQXPDockingPaneManager* pManager = m_pContainer ? m_pContainer->GetDockingPaneManager() : NULL;
    if (!pManager || pManager->m_bLockSplitters)
        return;
    int lo, hi;
    if (!m_pContainer->GetSplitterLimits(m_pFirst, m_pSecond, lo, hi))
        return;
    HWND hSite = m_pContainer->GetDockingSite();
    // Docking sizes must match the shown lengths before the drag, because ApplySplitterPosition
    // splits their sum.
    m_pContainer->NormalizeDockingSize();
    BOOL bHorizContainer = m_pContainer->IsHorizontal();
    POINT ptSite = pt;
    ::MapWindowPoints(m_hWnd, hSite, &ptSite, 1);
    RECT rcBar;
    ::GetWindowRect(m_hWnd, &rcBar);
    ::MapWindowPoints(HWND_DESKTOP, hSite, (LPPOINT)&rcBar, 2);
    // The mouse's offset inside the bar, subtracted from later positions so the bar does not jump
    // to the pointer.
    int nGrab = bHorizContainer ? ptSite.x - rcBar.left : ptSite.y - rcBar.top;
    CPaneBase* pFirst = m_pFirst;
    CPaneBase* pSecond = m_pSecond;
    CPaneSplitterContainer* pContainer = m_pContainer;
    HWND hSelf = m_hWnd;
    // A mirrored site makes ApplySplitterPosition split the pair from the other side.
    BOOL bRTL = (::GetWindowLong(hSite, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    auto apply = [&](int pos) {
        const RECT& a = pFirst->m_rcWindow;
        const RECT& b = pSecond->m_rcWindow;
        int start = bHorizContainer ? std::min(a.left, b.left) : std::min(a.top, b.top);
        int end = bHorizContainer ? std::max(a.right, b.right) : std::max(a.bottom, b.bottom);
        pContainer->ApplySplitterPosition(pFirst, pSecond, pos, start, end - start, bRTL);
    };
    // lo and hi are in site-client coordinates. They are shifted by the site's screen origin, and
    // the limit rectangle is widened by the bar length, so the outline can reach hi.
    if (pManager->m_bSplitterTracking) {
        // An outline follows the mouse; the panes change once, on release.
        POINT origin = {0, 0};
        ::ClientToScreen(hSite, &origin);
        int o = bHorizContainer ? origin.x : origin.y;
        int barLength = bHorizContainer ? rcBar.right - rcBar.left : rcBar.bottom - rcBar.top;
        RECT rcTrack = rcBar;
        ::OffsetRect(&rcTrack, origin.x, origin.y);
        RECT rcLimits = rcTrack;
        if (bHorizContainer) {
            rcLimits.left = lo + o;
            rcLimits.right = hi + o + barLength;
        } else {
            rcLimits.top = lo + o;
            rcLimits.bottom = hi + o + barLength;
        }
        POINT ptStart = pt;
        ::ClientToScreen(hSelf, &ptStart);
        SplitterTracker tracker(hSelf);
        // Only an accepted track applies the clamped position and relayouts, once.
        if (tracker.Track(rcLimits, rcTrack, ptStart, bHorizContainer)) {
            int pos = (bHorizContainer ? rcTrack.left : rcTrack.top) - o;
            apply(std::max(lo, std::min(hi, pos)));
            pManager->RecalcFrameLayout(pContainer, TRUE);
        }
        return;
    }
    ::SetCapture(hSelf);
    // A modal message loop. It ends on WM_QUIT, loss of capture, button release or Escape. Moves
    // already applied are kept when it ends.
    for (;;) {
        MSG msg;
        if (!::GetMessage(&msg, NULL, 0, 0))
            break;
        if (::GetCapture() != hSelf)
            break;
        if (msg.message == WM_LBUTTONUP || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        if (msg.message == WM_MOUSEMOVE) {
            // With the capture the bar gets the moves, in its own coordinates.
            POINT p = msg.pt;
            // Messages for the bar carry bar-client coordinates in lParam; any other message uses
            // the screen point in msg.pt.
            if (msg.hwnd == hSelf) {
                p.x = (short)LOWORD(msg.lParam);
                p.y = (short)HIWORD(msg.lParam);
                ::MapWindowPoints(hSelf, hSite, &p, 1);
            } else {
                ::ScreenToClient(hSite, &p);
            }
            // The grab offset keeps the bar at the same spot under the pointer. The clamp keeps
            // both panes within their limits.
            int pos = (bHorizContainer ? p.x : p.y) - nGrab;
            apply(std::max(lo, std::min(hi, pos)));
            pManager->RecalcFrameLayout(pContainer, FALSE);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    // Capture is released only if this bar still holds it.
    if (::GetCapture() == hSelf)
        ::ReleaseCapture();
}

BOOL CPaneSplitterContainer::DoPropExchange(CQXPPropExchange* pPX, PaneExchangeContext& ctx)
{
    // A damaged base size rejects the whole container before any child is read.
    if (!CPaneBase::DoPropExchange(pPX, ctx))
        return FALSE;
    ExchangeBoolProp(pPX, "Horiz", &m_bHoriz, FALSE);
    int nCount = (int)m_lstPanes.size();
    ExchangeIntProp(pPX, "Panes", &nCount, 0);
    char szKey[32];
    // Children are stored as 1-based indices into the context's object list, under keys "Pane-1",
    // "Pane-2" and so on.
    if (pPX->IsStoring()) {
        for (int i = 0; i < nCount; ++i) {
            int nIndex = ctx.IndexOf(m_lstPanes[i]);
            snprintf(szKey, sizeof(szKey), "Pane-%d", i + 1);
            ExchangeIntProp(pPX, szKey, &nIndex, 0);
        }
        return TRUE;
    }
    // A negative count, or one larger than the objects loaded, is rejected before any child is
    // linked.
    if (nCount < 0 || nCount > (int)ctx.m_objects.size())
        return FALSE;
    for (int i = 0; i < nCount; ++i) {
        int nIndex = 0;
        snprintf(szKey, sizeof(szKey), "Pane-%d", i + 1);
        ExchangeIntProp(pPX, szKey, &nIndex, 0);
        CPaneBase* pChild = ctx.Lookup(nIndex);
        // Each index must name an existing object that passes the adoption rules. On failure FALSE
        // is returned, and children inserted earlier stay linked.
        if (!pChild || !ctx.CanAdopt(this, pChild))
            return FALSE;
        int t = pChild->GetType();
        // Only tabbed, splitter and client containers may sit directly in a splitter.
        if (t != paneTypeTabbedContainer && t != paneTypeSplitterContainer && t != paneTypeClientContainer)
            return FALSE;
        InsertPane(pChild, NULL, TRUE);
    }
    return TRUE;
}
