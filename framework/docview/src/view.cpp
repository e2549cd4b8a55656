// CView: joining the document, painting, activation, command routing and
// the scroll bars shared with a splitter.
#include "dvimpl.h"

#include "fx/ctrls.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMsg)
END_MESSAGE_MAP()

CView::CView() : m_pDocument(NULL) {}

// A view that is still joined to a document takes itself off that document's view list, so the
// document is not left holding a pointer to a deleted view.
CView::~CView()
{
    if (m_pDocument != NULL)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs)
{
    // With no class name given, the shared frame-or-view window class is registered on first use
    // and then used.
    if (cs.lpszClass == NULL) {
        AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_CLASS);
        cs.lpszClass = AFX_WNDFRAMEORVIEW_CLASS;
    }
    // A sunken client edge instead of a flat border.
    if (cs.style & WS_BORDER) {
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    // WS_CLIPSIBLINGS stops this view from painting over sibling windows, such as other panes that
    // share a splitter with it.
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

void CView::PostNcDestroy()
{
    // Views are made with new and go with their window.
    delete this;
}

int CView::OnCreate(LPCREATESTRUCTA lpcs)
{
    // A failed base OnCreate returns -1 before anything else runs, so a view whose window could
    // not be created never joins a document.
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // The create parameters are read as a CCreateContext. A NULL context, or one with no current
    // document, leaves m_pDocument as the constructor set it (NULL).
    CCreateContext* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (pContext != NULL && pContext->m_pCurrentDoc != NULL)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    CFrameWnd* pFrame = GetParentFrame();
    // A frame that still names this view as its active view is told to have none, so it never
    // keeps a view that PostNcDestroy is about to delete.
    if (pFrame != NULL && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(NULL);
    Default();
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // OnPrepareDC runs before OnDraw with no print info, so its printing check is skipped when
    // painting the screen.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM)
{
    // WM_INITIALUPDATE ignores its parameters and calls the virtual OnInitialUpdate, so overrides
    // such as TextView's are reached through the message.
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate()
{
    // By default the first update is one OnUpdate with no sender and no hint.
    OnUpdate(NULL, 0, NULL);
}

void CView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    (void)pSender;
    (void)lHint;
    (void)pHint;
    // Every change, whatever its sender or hint, invalidates the whole client area and erases the
    // background.
    Invalidate(TRUE);
}

BOOL CView::IsSelected(const CObject*) const
{
    // The base view has no selection, so it reports every object as not selected.
    return FALSE;
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    // Only the view being activated does anything here. Deactivation, a call about another view,
    // and a view without a window all return at once.
    if (!bActivate || pActivateView != this || m_hWnd == NULL)
        return;
    // The focus follows the active view while its window is active.
    CWnd* pTop = GetTopLevelParent();
    HWND hWndActive = ::GetActiveWindow();
    // The focus moves only when the active window is this view's top-level parent or a window that
    // parent owns.
    if (pTop != NULL && hWndActive != NULL &&
        (hWndActive == pTop->m_hWnd || fx::dv::IsOwnedBy(hWndActive, pTop->m_hWnd))) {
        HWND hWndFocus = ::GetFocus();
        // If the focus is already on the view or on one of its child windows, it is left where it
        // is.
        if (hWndFocus != m_hWnd && !::IsChild(m_hWnd, hWndFocus))
            SetFocus();
    }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    (void)pDesktopWnd;
    (void)nHitTest;
    (void)message;
    // Default handling gives its mouse-activation answer first. When that answer refuses
    // activation, the view does not become active either.
    int nResult = (int)Default();
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    // A click makes this the frame's active view (or gives it the focus
    // back when it is already).
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != NULL) {
        CView* pActive = pFrame->GetActiveView();
        HWND hWndFocus = ::GetFocus();
        if (pActive == this) {
            // The view is already active, so only the focus is restored. OnActivateView applies
            // its own checks on the active window before it moves the focus.
            if (m_hWnd != hWndFocus && !::IsChild(m_hWnd, hWndFocus))
                OnActivateView(TRUE, this, this);
        } else {
            pFrame->SetActiveView(this);
        }
    }
    // The answer from Default is returned unchanged.
    return nResult;
}

// pDC is not touched here. Worked example with an unknown page count: on page 1
// m_bContinuePrinting becomes TRUE, on page 2 it becomes FALSE, so printing stops after the first
// page.
void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pDC;
    // With an unknown page count only the first page is printed.
    if (pInfo != NULL && !pInfo->IsMaxPageKnown())
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage == 1;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Routing order: the view's own message map is searched first, then the document's. With no
    // document the view returns FALSE.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != NULL && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- scroll bars --------------------------------------------------------------------

CSplitterWnd* PASCAL CView::GetParentSplitter(const CWnd* pWnd, BOOL)
{
    // The BOOL parameter is ignored. With no window there is no parent to ask.
    if (pWnd == NULL || pWnd->m_hWnd == NULL)
        return NULL;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(pWnd->m_hWnd));
    // Only a permanent CWnd object counts as a parent. A parent that is not a CSplitterWnd gives
    // NULL.
    if (pParent == NULL || !pParent->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
        return NULL;
    return static_cast<CSplitterWnd*>(pParent);
}

// A NULL result tells callers to use the window's own scroll bar. For example, a view with
// WS_VSCROLL asked for SB_VERT gets NULL. The same view asked for SB_HORZ, without WS_HSCROLL and
// inside a splitter, gets the splitter's bar for this pane.
CScrollBar* CView::GetScrollBarCtrl(int nBar) const
{
    // A bar of the view's own wins.
    DWORD dwStyle = GetStyle();
    if ((nBar == SB_HORZ && (dwStyle & WS_HSCROLL)) || (nBar == SB_VERT && (dwStyle & WS_VSCROLL)))
        return NULL;
    CSplitterWnd* pSplitter = GetParentSplitter();
    if (pSplitter == NULL)
        return NULL;
    return pSplitter->GetScrollBarCtrl(const_cast<CView*>(this), nBar);
}

// Every scroll accessor below follows the same pattern: use the splitter's shared bar when
// GetScrollBarCtrl finds one, else use the window's own bar through CWnd. Scrolling code therefore
// works wherever the bars live.
BOOL CView::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    CScrollBar* pBar = GetScrollBarCtrl(nBar);
    if (pBar != NULL)
        return pBar->GetScrollInfo(lpScrollInfo, nMask);
    return CWnd::GetScrollInfo(nBar, lpScrollInfo, nMask);
}

BOOL CView::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    CScrollBar* pBar = GetScrollBarCtrl(nBar);
    if (pBar != NULL)
        return pBar->SetScrollInfo(lpScrollInfo, bRedraw);
    return CWnd::SetScrollInfo(nBar, lpScrollInfo, bRedraw);
}

int CView::GetScrollPos(int nBar) const
{
    CScrollBar* pBar = GetScrollBarCtrl(nBar);
    return pBar != NULL ? pBar->GetScrollPos() : CWnd::GetScrollPos(nBar);
}

int CView::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    CScrollBar* pBar = GetScrollBarCtrl(nBar);
    return pBar != NULL ? pBar->SetScrollPos(nPos, bRedraw) : CWnd::SetScrollPos(nBar, nPos, bRedraw);
}

void CView::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    CScrollBar* pBar = GetScrollBarCtrl(nBar);
    if (pBar != NULL)
        pBar->GetScrollRange(lpMinPos, lpMaxPos);
    else
        CWnd::GetScrollRange(nBar, lpMinPos, lpMaxPos);
}

void CView::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    CScrollBar* pBar = GetScrollBarCtrl(nBar);
    if (pBar != NULL)
        pBar->SetScrollRange(nMinPos, nMaxPos, bRedraw);
    else
        CWnd::SetScrollRange(nBar, nMinPos, nMaxPos, bRedraw);
}

// The scroll limit comes from the same bar the other accessors would choose.
int CView::GetScrollLimit(int nBar)
{
    CScrollBar* pBar = GetScrollBarCtrl(nBar);
    return pBar != NULL ? pBar->GetScrollLimit() : CWnd::GetScrollLimit(nBar);
}
