// Print preview: CPreviewDC, CPreviewView, the preview's bar, and
// CView::DoPrintPreview / OnEndPrintPreview.
#include "dvimpl.h"

#include "fx/ctrls.h"
#include "fx/commdlg.h"

#include <algorithm>
#include <vector>

// ---------------------------------------------------------------------------
// CPreviewDC

IMPLEMENT_DYNAMIC(CPreviewDC, CDC)

namespace {

// Euclid's algorithm on the absolute values. A zero result, which happens only when both inputs
// are zero, becomes 1, so FitExtents can always divide by it.
LONGLONG Gcd(LONGLONG a, LONGLONG b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    while (b != 0) {
        LONGLONG t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? 1 : a;
}

// Brings a ratio of 64-bit extents into the range GDI takes.
void FitExtents(LONGLONG& a, LONGLONG& b)
{
    // Example: a window extent of 1000·5100 = 5,100,000 and a viewport extent of 1000·600 =
    // 600,000 share 300,000. That leaves 17 and 2, and no halving is needed.
    LONGLONG g = Gcd(a, b);
    a /= g;
    b /= g;
    const LONGLONG kMax = 0x3FFFFFF;
    // Halving both sides keeps the ratio roughly the same while bringing each value within ±kMax.
    // Integer division can drop a small side to zero, which the checks below turn into 1, so
    // neither extent is ever zero.
    while (a > kMax || a < -kMax || b > kMax || b < -kMax) {
        a /= 2;
        b /= 2;
    }
    if (a == 0)
        a = 1;
    if (b == 0)
        b = 1;
}

} // namespace

// A unit ratio and a zero offset map printer device points onto the same screen points until a
// sheet is set. m_bPrinting marks the DC as printing for the code that draws into it.
CPreviewDC::CPreviewDC() : m_sizeNum(1, 1), m_sizeDen(1, 1), m_sizeTopLeft(0, 0)
{
    m_bPrinting = TRUE;
}

CPreviewDC::~CPreviewDC()
{
    m_saveLevels.clear();
    // Neither DC belongs to this object.
    m_hDC = NULL;
    m_hAttribDC = NULL;
}

// Every setter ends with MirrorMapping, which does nothing until both DCs are set, so SetAttribDC
// and SetOutputDC may come in either order.
void CPreviewDC::SetAttribDC(HDC hDC)
{
    m_hAttribDC = hDC;
    MirrorMapping();
}

void CPreviewDC::SetOutputDC(HDC hDC)
{
    m_hDC = hDC;
    // Save levels recorded against an earlier output DC mean nothing for the new one, so the
    // pairing list starts over.
    m_saveLevels.clear();
    MirrorMapping();
}

// Only forgets the output DC; releasing the screen DC stays with the caller that got it.
void CPreviewDC::ReleaseOutputDC()
{
    m_saveLevels.clear();
    m_hDC = NULL;
}

// num/den is the sheet's screen size over the printer page size, per axis. A zero denominator
// becomes 1, so MulDiv and the extent products never divide by zero.
void CPreviewDC::SetScaleRatio(CSize num, CSize den)
{
    m_sizeNum = num;
    m_sizeDen = den;
    if (m_sizeDen.cx == 0)
        m_sizeDen.cx = 1;
    if (m_sizeDen.cy == 0)
        m_sizeDen.cy = 1;
    MirrorMapping();
}

void CPreviewDC::SetTopLeftOffset(CSize sizeTopLeft)
{
    m_sizeTopLeft = sizeTopLeft;
    MirrorMapping();
}

// Intersects (RGN_AND) with the clip region already on the output DC, so the view's drawing cannot
// spill past the sheet. The region is deleted right away because selecting it gives the DC its own
// copy.
void CPreviewDC::ClipToPage(const CRect& rectScreenPage)
{
    if (m_hDC == NULL)
        return;
    HRGN hRgn = ::CreateRectRgnIndirect(&rectScreenPage);
    ::ExtSelectClipRgn(m_hDC, hRgn, RGN_AND);
    ::DeleteObject(hRgn);
}

// Scales a printer device point by num/den and shifts it to the sheet's corner. Example: a
// 600-pixel-wide sheet at left 20, showing a 5100-pixel printer page, turns x 2550 into
// MulDiv(2550, 600, 5100) + 20 = 320.
void CPreviewDC::PrinterDPtoScreenDP(LPPOINT lpPoint) const
{
    lpPoint->x = ::MulDiv(lpPoint->x, m_sizeNum.cx, m_sizeDen.cx) + m_sizeTopLeft.cx;
    lpPoint->y = ::MulDiv(lpPoint->y, m_sizeNum.cy, m_sizeDen.cy) + m_sizeTopLeft.cy;
}

// Copies the printer DC's current mapping onto the output DC, composed with the screen scaling. It
// runs after every mapping change so that drawing on the output DC lands where the printer DC
// measured it.
void CPreviewDC::MirrorMapping()
{
    if (m_hDC == NULL || m_hAttribDC == NULL)
        return;
    SIZE wExt, vExt;
    POINT wOrg, vOrg;
    ::GetWindowExtEx(m_hAttribDC, &wExt);
    ::GetViewportExtEx(m_hAttribDC, &vExt);
    ::GetWindowOrgEx(m_hAttribDC, &wOrg);
    ::GetViewportOrgEx(m_hAttribDC, &vOrg);

    // Printer device units scaled to the page on the screen: the printer's
    // mapping followed by num/den.
    LONGLONG wx = (LONGLONG)wExt.cx * m_sizeDen.cx, vx = (LONGLONG)vExt.cx * m_sizeNum.cx;
    LONGLONG wy = (LONGLONG)wExt.cy * m_sizeDen.cy, vy = (LONGLONG)vExt.cy * m_sizeNum.cy;
    // The products can exceed 32 bits, hence LONGLONG and the reduction before they are handed to
    // GDI as int.
    FitExtents(wx, vx);
    FitExtents(wy, vy);
    ::SetMapMode(m_hDC, MM_ANISOTROPIC);
    ::SetWindowExtEx(m_hDC, (int)wx, (int)wy, NULL);
    ::SetViewportExtEx(m_hDC, (int)vx, (int)vy, NULL);
    ::SetWindowOrgEx(m_hDC, wOrg.x, wOrg.y, NULL);
    // The window origin is in logical units and is copied unchanged. The viewport origin is in
    // printer device units, so it is moved onto the screen sheet like any other device point.
    POINT pt = vOrg;
    PrinterDPtoScreenDP(&pt);
    ::SetViewportOrgEx(m_hDC, pt.x, pt.y, NULL);
}

// Records which output-DC level belongs to each printer-DC level, so RestoreDC can bring both back
// together. It returns the printer DC's level (0 without a printer DC). Nothing is recorded when
// there is no output DC.
int CPreviewDC::SaveDC()
{
    int nAttrib = m_hAttribDC != NULL ? ::SaveDC(m_hAttribDC) : 0;
    if (m_hDC != NULL) {
        int nOut = ::SaveDC(m_hDC);
        m_saveLevels.push_back({nAttrib, nOut});
    }
    return nAttrib;
}

// For a positive level, drops the pairs saved after it, since the printer DC discards those too,
// and restores the output DC to the matching level. When no pair matches, or for a relative level,
// the output DC goes back one save with -1.
BOOL CPreviewDC::RestoreDC(int nSavedDC)
{
    BOOL bResult = m_hAttribDC != NULL ? ::RestoreDC(m_hAttribDC, nSavedDC) : TRUE;
    if (m_hDC != NULL) {
        auto& levels = m_saveLevels;
        int nOut = -1;
        if (nSavedDC > 0) {
            while (!levels.empty() && levels.back().first > nSavedDC)
                levels.pop_back();
            if (!levels.empty() && levels.back().first == nSavedDC) {
                nOut = levels.back().second;
                levels.pop_back();
            }
        } else if (!levels.empty()) {
            levels.pop_back();
        }
        ::RestoreDC(m_hDC, nOut);
    }
    // The printer DC's restored mapping may differ from the one that was active, so it is mirrored
    // again.
    MirrorMapping();
    return bResult;
}

// Mapping calls go to the printer DC, which the view measures with. The output DC only follows,
// through MirrorMapping; the wrappers below work the same way.
int CPreviewDC::SetMapMode(int nMapMode)
{
    int nOld = ::SetMapMode(m_hAttribDC, nMapMode);
    MirrorMapping();
    return nOld;
}

CPoint CPreviewDC::SetViewportOrg(int x, int y)
{
    // Zeroed so that a failing GDI call reports (0, 0) as the old value.
    POINT pt = {0, 0};
    ::SetViewportOrgEx(m_hAttribDC, x, y, &pt);
    MirrorMapping();
    return pt;
}

CPoint CPreviewDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT pt = {0, 0};
    ::OffsetViewportOrgEx(m_hAttribDC, nWidth, nHeight, &pt);
    MirrorMapping();
    return pt;
}

CSize CPreviewDC::SetViewportExt(int cx, int cy)
{
    SIZE size = {0, 0};
    ::SetViewportExtEx(m_hAttribDC, cx, cy, &size);
    MirrorMapping();
    return size;
}

CSize CPreviewDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE size = {0, 0};
    ::ScaleViewportExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &size);
    MirrorMapping();
    return size;
}

CSize CPreviewDC::SetWindowExt(int cx, int cy)
{
    SIZE size = {0, 0};
    ::SetWindowExtEx(m_hAttribDC, cx, cy, &size);
    MirrorMapping();
    return size;
}

CSize CPreviewDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE size = {0, 0};
    ::ScaleWindowExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &size);
    MirrorMapping();
    return size;
}

// ---------------------------------------------------------------------------
// The built-in bar of the preview (when the program has no dialog template
// for it)

namespace {

// A top-docked row of push buttons used as the preview's bar. Once its window exists, the window
// owns the object, since PostNcDestroy deletes it.
class PreviewButtonBar : public CControlBar {
public:
    PreviewButtonBar()
    {
        // The borders also place the buttons: the first one sits at x 4, y 3.
        m_cxLeftBorder = m_cxRightBorder = 4;
        m_cyTopBorder = m_cyBottomBorder = 3;
    }

    BOOL Create(CWnd* pParentWnd, UINT nID)
    {
        m_dwStyle = CBRS_TOP;
        LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW),
                                               (HBRUSH)(COLOR_BTNFACE + 1));
        if (!CWnd::Create(lpszClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParentWnd, nID))
            return FALSE;
        struct Button {
            UINT nID;
            const char* pszText;
            int cx;
        } buttons[] = {
            {AFX_ID_PREVIEW_PRINT, "&Print...", 70},
            {AFX_ID_PREVIEW_NEXT, "&Next Page", 80},
            {AFX_ID_PREVIEW_PREV, "Pre&v Page", 80},
            {AFX_ID_PREVIEW_NUMPAGE, "&Two Page", 80},
            {AFX_ID_PREVIEW_ZOOMIN, "Zoom &In", 70},
            {AFX_ID_PREVIEW_ZOOMOUT, "Zoom &Out", 70},
            {AFX_ID_PREVIEW_CLOSE, "&Close", 60},
        };
        // Buttons run left to right with 4-pixel gaps. The widths sum to 510, plus six gaps of 4,
        // so the last button ends at x 538, inside the 560 the bar asks for when not stretched.
        HFONT hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
        int x = m_cxLeftBorder;
        for (const Button& b : buttons) {
            HWND hWnd = ::CreateWindowExA(0, "BUTTON", b.pszText, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x,
                                          m_cyTopBorder, b.cx, kButtonHeight, m_hWnd, (HMENU)(UINT_PTR)b.nID,
                                          AfxGetInstanceHandle(), NULL);
            ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)hFont, FALSE);
            x += b.cx + 4;
        }
        return TRUE;
    }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
    {
        (void)bHorz;
        // Height is the button height plus both borders, 24 + 3 + 3 = 30. When stretched, the
        // width takes the whole side.
        return CSize(bStretch ? 32767 : 560, kButtonHeight + m_cyTopBorder + m_cyBottomBorder);
    }

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override
    {
        // Passes the update through pTarget, so the command handlers reachable from the frame
        // decide each button's state.
        UpdateDialogControls(pTarget, bDisableIfNoHndler);
    }

    static const int kButtonHeight = 24;

protected:
    void PostNcDestroy() override { delete this; }
};

// The frame's WM_CLOSE during a preview closes the preview.
BOOL CALLBACK PreviewCloseProc(CFrameWnd* pFrameWnd)
{
    // AFX_IDW_PANE_FIRST is the slot DoPrintPreview gives the preview view. FromHandlePermanent
    // yields only a window that has an attached object, and the IsKindOf check leaves any other
    // view alone.
    CWnd* pWnd = pFrameWnd->GetDlgItem(AFX_IDW_PANE_FIRST);
    CWnd* pView = CWnd::FromHandlePermanent(pWnd->GetSafeHwnd());
    if (pView != NULL && pView->IsKindOf(RUNTIME_CLASS(CPreviewView)))
        static_cast<CPreviewView*>(pView)->OnPreviewClose();
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------------------
// CView: starting and ending a preview

BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState)
{
    // Fails without changing any state when an argument is missing or the class cannot make a
    // CPreviewView.
    if (pPrintView == NULL || pState == NULL || pPreviewViewClass == NULL ||
        !pPreviewViewClass->IsDerivedFrom(RUNTIME_CLASS(CPreviewView)))
        return FALSE;
    // The preview takes the place of the main frame's client.
    CFrameWnd* pParent = fx::dv::MainFrame();
    if (pParent == NULL)
        pParent = GetTopLevelFrame();
    // A frame that is already previewing is refused, so previews never nest.
    if (pParent == NULL || pParent->IsInPreviewMode())
        return FALSE;

    CPreviewView* pView = static_cast<CPreviewView*>(pPreviewViewClass->CreateObject());
    if (pView == NULL)
        return FALSE;

    // A close proc given by the caller is kept; only an empty one gets the default.
    if (pState->lpfnCloseProc == NULL)
        pState->lpfnCloseProc = &PreviewCloseProc;
    // The frame enters preview mode before the bar is created, and each failure path below leaves
    // it again with the same state.
    pParent->OnSetPreviewMode(TRUE, pState);

    // The bar: the program's dialog template, else the built-in buttons.
    CControlBar* pBar = NULL;
    // The dialog bar is tried only when the template resource exists. If its Create fails it is
    // deleted here, because no window holds it.
    if (fx::dv::HasResource(MAKEINTRESOURCEA(nIDResource), (LPCSTR)RT_DIALOG)) {
        CDialogBar* pDialogBar = new CDialogBar;
        pDialogBar->m_bAutoDelete = TRUE;
        if (pDialogBar->Create(pParent, nIDResource, WS_VISIBLE | CBRS_TOP, AFX_IDW_PREVIEW_BAR))
            pBar = pDialogBar;
        else
            delete pDialogBar;
    }
    if (pBar == NULL) {
        PreviewButtonBar* pButtons = new PreviewButtonBar;
        // The built-in bar is deleted only while it has no window; once its window exists,
        // PostNcDestroy deletes it.
        if (pButtons->Create(pParent, AFX_IDW_PREVIEW_BAR))
            pBar = pButtons;
        else if (pButtons->m_hWnd == NULL)
            delete pButtons;
    }
    if (pBar == NULL) {
        pParent->OnSetPreviewMode(FALSE, pState);
        // The view has no window yet, so it is deleted directly.
        delete pView;
        return FALSE;
    }
    pBar->SetOwner(pParent);

    // The view, in the pane's place; it shows the document without joining
    // its views.
    CCreateContext context;
    // With m_pCurrentDoc NULL, creation does not add the view to the document. m_pDocument is set
    // by hand instead, so GetDocument still works in the preview.
    context.m_pCurrentFrame = pParent;
    context.m_pCurrentDoc = NULL;
    context.m_pLastView = this;
    pView->m_pPreviewState = NULL; // the caller keeps the state until the preview runs
    pView->m_pOrigView = this;
    pView->m_pToolBar = pBar;
    pView->m_pDocument = GetDocument();
    if (!pView->Create(NULL, NULL, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), pParent, AFX_IDW_PANE_FIRST, &context)) {
        // A view that got its window is gone with it.
        pBar->DestroyWindow();
        pParent->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    if (!pView->SetPrintView(pPrintView)) {
        // The bar is destroyed here, so its pointer is cleared first and the view's destructor
        // does not touch it again.
        pView->m_pToolBar = NULL;
        pBar->DestroyWindow();
        pView->DestroyWindow();
        pParent->OnSetPreviewMode(FALSE, pState);
        if (pState->pViewActiveOld != NULL)
            pParent->SetActiveView(pState->pViewActiveOld);
        return FALSE;
    }
    // The view takes the state only now. Its destructor deletes m_pPreviewState, so on the failure
    // paths above, with the pointer still NULL, the caller keeps and frees the state, as
    // OnFilePrintPreview does.
    pView->m_pPreviewState = pState;
    pParent->SetActiveView(pView);
    // RecalcLayout places the new bar and pane; UpdateWindow paints the first pages at once.
    pParent->RecalcLayout();
    pView->UpdateWindow();
    return TRUE;
}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView)
{
    // Runs first, while the preview DC and the print info still exist; both are deleted together
    // with the view below.
    OnEndPrinting(pDC, pInfo);
    CFrameWnd* pParent = pView->GetParentFrame();
    // The frame and the state are read before DestroyWindow, whose destructor deletes the state.
    // pView itself must not be used after that call.
    CPrintPreviewState* pState = pView->m_pPreviewState;
    if (pParent != NULL && pState != NULL) {
        pParent->OnSetPreviewMode(FALSE, pState);
        // The earlier active view may have been closed during the preview, so it is checked to
        // still be a window.
        if (pState->pViewActiveOld != NULL && ::IsWindow(pState->pViewActiveOld->m_hWnd))
            pParent->SetActiveView(pState->pViewActiveOld);
    }
    pView->DestroyWindow(); // deletes the view and the preview's state
    if (pParent != NULL) {
        // Relayout fills the space the bar left, and the idle message replaces the page number on
        // the status line.
        pParent->RecalcLayout();
        pParent->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        pParent->UpdateWindow();
    }
    // The printed view takes the focus back in its own frame.
    if (m_hWnd != NULL) {
        CFrameWnd* pFrame = GetParentFrame();
        if (pFrame != NULL && pFrame->GetActiveView() != this)
            pFrame->SetActiveView(this);
        else if (::IsWindowVisible(m_hWnd))
            SetFocus();
    }
}

void CView::OnFilePrintPreview()
{
    // The state passes to the preview on success and is freed here only when DoPrintPreview fails.
    CPrintPreviewState* pState = new CPrintPreviewState;
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), pState)) {
        fx::PromptMessage(AFX_IDP_COMMAND_FAILURE, MB_OK | MB_ICONEXCLAMATION);
        delete pState;
    }
}

// ---------------------------------------------------------------------------
// CPreviewView

IMPLEMENT_DYNCREATE(CPreviewView, CView)

namespace {

// The pages in sight: those shown, or the one zoomed in on.
UINT PagesInView(const CPreviewView* pView)
{
    // In either zoomed state only the current page is in view, whatever m_nPages holds.
    return pView->m_nZoomState == CPreviewView::ZOOM_OUT ? pView->m_nPages : 1;
}

// "Page 3", or "Pages 3-4" with two pages shown.
CString PageText(const CPreviewView* pView)
{
    CString strText;
    if (pView->m_pPreviewInfo == NULL)
        return strText;
    CString strFormat;
    // Zoomed in, one page of two is in sight.
    const UINT nInView = PagesInView(pView);
    // m_strPageDesc holds newline-separated formats: substring 0 takes one page number and
    // substring 1 takes two. Example: page 3 with two pages in view formats 3 and 4 through the
    // second substring.
    AfxExtractSubString(strFormat, pView->m_pPreviewInfo->m_strPageDesc, nInView == 1 ? 0 : 1);
    if (nInView == 1)
        strText.Format(strFormat, pView->m_nCurrentPage);
    else
        strText.Format(strFormat, pView->m_nCurrentPage, pView->m_nCurrentPage + 1);
    return strText;
}

} // namespace

CString fx::dv::PreviewPageText(HWND hWndFrame)
{
    // Finds the frame's pane window. When the pane is not a preview, the result is an empty
    // string.
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetDlgItem(hWndFrame, AFX_IDW_PANE_FIRST));
    if (pWnd == NULL || !pWnd->IsKindOf(RUNTIME_CLASS(CPreviewView)))
        return CString();
    return PageText(static_cast<CPreviewView*>(pWnd));
}

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

CPreviewView::CPreviewView()
    : m_nZoomState(ZOOM_OUT), m_pPreviewDC(NULL), m_pPreviewInfo(NULL), m_pPreviewState(NULL), m_pOrigView(NULL),
      m_pPrintView(NULL), m_pToolBar(NULL), m_nPages(1), m_nMaxPages(2), m_nCurrentPage(1), m_hPrinterDC(NULL),
      m_ptScroll(0, 0), m_sizeTotal(0, 0)
{
    // Both slots start empty. m_nMaxPages, 2, matches the two page rectangles.
    m_rectPage[0].SetRectEmpty();
    m_rectPage[1].SetRectEmpty();
}

CPreviewView::~CPreviewView()
{
    // The bar goes with the preview.
    if (m_pToolBar != NULL && m_pToolBar->m_hWnd != NULL)
        m_pToolBar->DestroyWindow();
    m_pToolBar = NULL;
    // m_pPreviewDC only borrows its DCs, so deleting it leaves the printer DC to m_pPreviewInfo.
    delete m_pPreviewDC;
    delete m_pPreviewInfo; // deletes the printer DC
    delete m_pPreviewState;
    // Not one of the document's views.
    m_pDocument = NULL;
}

// Returns -1 only when the window's own creation fails.
int CPreviewView::OnCreate(LPCREATESTRUCTA lpcs)
{
    // Not CView's: the preview does not join the document.
    return CWnd::OnCreate(lpcs) == -1 ? -1 : 0;
}

// Fails when OnPreparePrinting refuses or yields no printer DC. In both cases m_pPreviewInfo stays
// allocated and is freed by the destructor.
BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    m_pPrintView = pPrintView;
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_bPreview = TRUE;
    if (!pPrintView->OnPreparePrinting(m_pPreviewInfo))
        return FALSE;
    m_hPrinterDC = m_pPreviewInfo->m_pPD->m_pd.hDC;
    if (m_hPrinterDC == NULL)
        return FALSE;

    m_pPreviewDC = new CPreviewDC;
    m_pPreviewDC->SetAttribDC(m_hPrinterDC);
    // The view measures its pages with the printer (the screen receives
    // nothing yet).
    HDC hScreen = ::GetDC(m_hWnd);
    // Giving the preview DC an output DC lets MirrorMapping run while OnBeginPrinting changes
    // mappings. The screen DC is released right after.
    m_pPreviewDC->SetOutputDC(hScreen);
    pPrintView->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo);
    m_pPreviewDC->ReleaseOutputDC();
    ::ReleaseDC(m_hWnd, hScreen);

    m_nPages = m_pPreviewInfo->m_nNumPreviewPages;
    // A count of 0, or one above the two slots, falls back to 1, and so does a document with at
    // most one page. Example: two preview pages asked for a one-page document give 1.
    if (m_nPages == 0 || m_nPages > m_nMaxPages)
        m_nPages = 1;
    if (m_pPreviewInfo->GetMaxPage() < 2)
        m_nPages = 1;
    m_nZoomState = ZOOM_OUT;
    // Starting at the first printable page also lays out the sheets and sets the status text.
    SetCurrentPage(m_pPreviewInfo->GetMinPage(), TRUE);
    return TRUE;
}

// Printer page size in device pixels, never below 1 on either axis, so the scale divisions stay
// defined. Without a printer DC, a fixed size is used.
CSize CPreviewView::PrinterPageSize() const
{
    if (m_hPrinterDC == NULL)
        return CSize(850, 1100);
    return CSize(std::max(1, ::GetDeviceCaps(m_hPrinterDC, HORZRES)), std::max(1, ::GetDeviceCaps(m_hPrinterDC, VERTRES)));
}

CSize CPreviewView::PrinterDpi() const
{
    if (m_hPrinterDC == NULL)
        return CSize(100, 100);
    return CSize(std::max(1, ::GetDeviceCaps(m_hPrinterDC, LOGPIXELSX)),
                 std::max(1, ::GetDeviceCaps(m_hPrinterDC, LOGPIXELSY)));
}

void CPreviewView::PositionPages()
{
    if (m_hWnd == NULL)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    const int nGap = 8;
    CSize sizePrinter = PrinterPageSize();
    CSize dpi = PrinterDpi();
    // The page's shape in screen pixels at 100%.
    HDC hScreen = ::GetDC(NULL);
    // Example: a 5100×6600 printer page at 600 dpi, on a 96-dpi screen, is 816×1056 pixels at
    // 100%.
    int nScreenX = ::GetDeviceCaps(hScreen, LOGPIXELSX), nScreenY = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    ::ReleaseDC(NULL, hScreen);
    double cxFull = (double)sizePrinter.cx * nScreenX / dpi.cx;
    double cyFull = (double)sizePrinter.cy * nScreenY / dpi.cy;

    UINT nPages = m_nPages;
    double scale;
    if (m_nZoomState == ZOOM_OUT) {
        // All shown pages fit the window.
        double cxAvail = std::max(1.0, (double)(rectClient.Width() - (int)(nPages + 1) * nGap) / nPages);
        double cyAvail = std::max(1.0, (double)(rectClient.Height() - 2 * nGap));
        scale = std::min(cxAvail / cxFull, cyAvail / cyFull);
    } else {
        // One page, twice the fitted size or at its real size.
        nPages = 1;
        double cxAvail = std::max(1.0, (double)(rectClient.Width() - 2 * nGap));
        double cyAvail = std::max(1.0, (double)(rectClient.Height() - 2 * nGap));
        double fit = std::min(cxAvail / cxFull, cyAvail / cyFull);
        // ZOOM_IN triples the fitted size but never goes below real size (scale 1); the middle
        // zoom only doubles it.
        scale = m_nZoomState == ZOOM_MIDDLE ? fit * 2 : std::max(1.0, fit * 3);
    }
    int cxPage = std::max(1, (int)(cxFull * scale));
    int cyPage = std::max(1, (int)(cyFull * scale));
    // The total covers every sheet plus the gaps on both sides. In the example it is 2·(488+8)+8 =
    // 1000 wide, the full client.
    m_sizeTotal = CSize((int)nPages * (cxPage + nGap) + nGap, cyPage + 2 * nGap);
    // The sheets are centred when they fit; a larger total starts at the gap and is reached by
    // scrolling.
    int xStart = std::max(nGap, (int)(rectClient.Width() - m_sizeTotal.cx) / 2 + nGap);
    int yStart = std::max(nGap, (rectClient.Height() - cyPage) / 2);
    // Unused slots are emptied, so DrawPage and the click hit test skip them.
    for (UINT i = 0; i < 2; i++) {
        if (i < nPages)
            m_rectPage[i].SetRect(xStart + (int)i * (cxPage + nGap), yStart, xStart + (int)i * (cxPage + nGap) + cxPage,
                                  yStart + cyPage);
        else
            m_rectPage[i].SetRectEmpty();
    }
    UpdateScrollBars();
}

// Scroll bars appear only when zoomed and the content is larger than the client. Example: a total
// width of 2000 in a 1000-wide client allows x up to 1000, so a stored 1500 becomes 1000.
void CPreviewView::UpdateScrollBars()
{
    CRect rectClient;
    GetClientRect(&rectClient);
    BOOL bHorz = m_nZoomState != ZOOM_OUT && m_sizeTotal.cx > rectClient.Width();
    BOOL bVert = m_nZoomState != ZOOM_OUT && m_sizeTotal.cy > rectClient.Height();
    // A smaller zoom (or a larger window) leaves less to scroll: the
    // position stays within what there is, else the page is pushed out of
    // sight.
    m_ptScroll.x = bHorz ? std::max(0, std::min((int)m_ptScroll.x, (int)m_sizeTotal.cx - (int)rectClient.Width())) : 0;
    m_ptScroll.y = bVert ? std::max(0, std::min((int)m_ptScroll.y, (int)m_sizeTotal.cy - (int)rectClient.Height())) : 0;
    SCROLLINFO si;
    ZeroMemory(&si, sizeof(si));
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    // nMax is the last pixel and nPage the visible width, so the thumb shows the visible share.
    si.nMax = bHorz ? m_sizeTotal.cx - 1 : 0;
    si.nPage = bHorz ? (UINT)rectClient.Width() : 0;
    si.nPos = m_ptScroll.x;
    ::ShowScrollBar(m_hWnd, SB_HORZ, bHorz);
    if (bHorz)
        ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
    si.nMax = bVert ? m_sizeTotal.cy - 1 : 0;
    si.nPage = bVert ? (UINT)rectClient.Height() : 0;
    si.nPos = m_ptScroll.y;
    ::ShowScrollBar(m_hWnd, SB_VERT, bVert);
    if (bVert)
        ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

CRect CPreviewView::GetPageRect(UINT nIndex) const
{
    // Returns the stored rectangle shifted by the scroll position, which puts it in client
    // coordinates. An index past the two slots gives an empty rectangle.
    if (nIndex >= 2)
        return CRect(0, 0, 0, 0);
    CRect rect = m_rectPage[nIndex];
    rect.OffsetRect(-m_ptScroll.x, -m_ptScroll.y);
    return rect;
}

void CPreviewView::SetCurrentPage(UINT nPage, BOOL)
{
    if (nPage < 1)
        nPage = 1;
    if (m_pPreviewInfo != NULL) {
        // Two pages at the end show the last two, not the last beside an
        // empty sheet past the end.
        UINT nMax = m_pPreviewInfo->GetMaxPage();
        UINT nInView = PagesInView(this);
        // Example: seven pages with two in view, asking for page 7, shows pages 6 and 7. While the
        // last page is not yet known, no clamping applies.
        if (m_pPreviewInfo->IsMaxPageKnown() && nPage + nInView - 1 > nMax)
            nPage = nMax >= nInView ? nMax - nInView + 1 : 1;
    }
    m_nCurrentPage = nPage;
    // Pages are laid out before invalidating, so the repaint uses the new layout.
    PositionPages();
    if (m_hWnd != NULL)
        Invalidate(TRUE);
    // The page number on the status line.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != NULL && m_pPreviewInfo != NULL)
        pFrame->SetMessageText(PageText(this));
}

void CPreviewView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pInfo;
    // The preview's own drawing is in client pixels.
    pDC->SetMapMode(MM_TEXT);
    // The preview paints its sheets directly in client pixels; only DrawPage switches to printer
    // mapping, through the preview DC.
    pDC->SetViewportOrg(0, 0);
}

void CPreviewView::OnDraw(CDC* pDC)
{
    // When zoomed, only slot 0 is drawn.
    for (UINT i = 0; i < m_nPages && i < 2; i++) {
        if (m_nZoomState != ZOOM_OUT && i > 0)
            break;
        DrawPage(pDC, i);
    }
}

void CPreviewView::DrawPage(CDC* pDC, UINT nIndex)
{
    CRect rect = GetPageRect(nIndex);
    if (rect.IsRectEmpty())
        return;
    HDC hDC = pDC->GetSafeHdc();
    // The sheet with its shadow.
    CRect rectShadow = rect;
    rectShadow.OffsetRect(3, 3);
    ::FillRect(hDC, &rectShadow, ::GetSysColorBrush(COLOR_BTNSHADOW));
    ::FillRect(hDC, &rect, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    ::FrameRect(hDC, &rect, (HBRUSH)::GetStockObject(BLACK_BRUSH));

    if (m_pPreviewDC == NULL || m_pPreviewInfo == NULL || m_pPrintView == NULL)
        return;
    // Slot 1 shows the page after the current one.
    UINT nPage = m_nCurrentPage + nIndex;
    UINT nMax = m_pPreviewInfo->GetMaxPage();
    if (m_pPreviewInfo->IsMaxPageKnown() && nPage > nMax)
        return;

    // Both DCs are saved. The clipping and mapping set on the screen DC, and whatever the view's
    // OnPrepareDC sets on the printer DC, are undone after each page, so the next page starts from
    // the same state.
    int nSavedOut = ::SaveDC(hDC);
    CSize sizePrinter = PrinterPageSize();
    m_pPreviewDC->SetOutputDC(hDC);
    // num/den is sheet size over printer page size, e.g. 488/5100 across, so printer pixels shrink
    // onto the sheet.
    m_pPreviewDC->SetScaleRatio(CSize(rect.Width(), rect.Height()), sizePrinter);
    m_pPreviewDC->SetTopLeftOffset(CSize(rect.left, rect.top));
    m_pPreviewDC->ClipToPage(rect);
    int nSavedAttrib = ::SaveDC(m_hPrinterDC);

    m_pPreviewInfo->m_nCurPage = nPage;
    m_pPreviewInfo->m_bContinuePrinting = TRUE;
    // The view prepares the DC as it would for printing. If it clears m_bContinuePrinting, this
    // page does not exist and nothing is drawn on the sheet.
    m_pPrintView->OnPrepareDC(m_pPreviewDC, m_pPreviewInfo);
    if (m_pPreviewInfo->m_bContinuePrinting) {
        // Makes sure the output DC carries the printer DC's final mapping before the view draws.
        m_pPreviewDC->MirrorMapping();
        // m_rectDraw is the whole printer page, converted from device units to the view's logical
        // units.
        m_pPreviewInfo->m_rectDraw.SetRect(0, 0, sizePrinter.cx, sizePrinter.cy);
        ::DPtoLP(m_hPrinterDC, (LPPOINT)&m_pPreviewInfo->m_rectDraw, 2);
        m_pPrintView->OnPrint(m_pPreviewDC, m_pPreviewInfo);
    } else if (!m_pPreviewInfo->IsMaxPageKnown() && nPage > 1) {
        // The view stopped: the last page is now known.
        m_pPreviewInfo->SetMaxPage(nPage - 1);
    }

    ::RestoreDC(m_hPrinterDC, nSavedAttrib);
    m_pPreviewDC->ReleaseOutputDC();
    ::RestoreDC(hDC, nSavedOut);
}

void CPreviewView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

BOOL CPreviewView::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    ::FillRect(pDC->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    return TRUE;
}

void CPreviewView::OnSize(UINT, int, int)
{
    // Default lets the window process the size first; the sheets are then laid out again for the
    // new client size.
    Default();
    PositionPages();
    Invalidate(TRUE);
}

// Each click moves the zoom one step: out, middle, in, then back out.
void CPreviewView::OnLButtonDown(UINT, CPoint point)
{
    // A click on a page zooms in one step (and out again after the last).
    for (UINT i = 0; i < 2; i++) {
        CRect rectBefore = GetPageRect(i);
        if (rectBefore.PtInRect(point)) {
            // Where on the sheet the click fell.
            double fx = (double)(point.x - rectBefore.left) / std::max(1, rectBefore.Width());
            double fy = (double)(point.y - rectBefore.top) / std::max(1, rectBefore.Height());
            // In the two-page view, a click on the right sheet zooms onto the page after the
            // current one.
            UINT nPage = i == 1 && m_nZoomState == ZOOM_OUT ? m_nCurrentPage + 1 : m_nCurrentPage;
            m_nZoomState = m_nZoomState == (UINT)ZOOM_IN ? (UINT)ZOOM_OUT : m_nZoomState + 1;
            SetCurrentPage(nPage, TRUE);
            if (m_nZoomState != ZOOM_OUT) {
                // The place clicked stays under the pointer, as far as the
                // page can scroll: zoomed from its top left corner, a
                // click near the foot of the page showed its head.
                const CRect& rectAfter = m_rectPage[0];
                // Example: zoomed sheet top 8 and 1000 high, fy 0.75, pointer at y 400: scroll y =
                // 8 + 750 − 400 = 358. UpdateScrollBars then clamps it to what can scroll.
                m_ptScroll.x = rectAfter.left + (int)(fx * rectAfter.Width()) - point.x;
                m_ptScroll.y = rectAfter.top + (int)(fy * rectAfter.Height()) - point.y;
                UpdateScrollBars();
            }
            Invalidate(TRUE);
            return;
        }
    }
}

void CPreviewView::OnKeyDown(UINT nChar, UINT, UINT)
{
    switch (nChar) {
    // Escape closes the preview; Page Down and Page Up step through the pages.
    case VK_ESCAPE: OnPreviewClose(); break;
    case VK_NEXT: OnNextPage(); break;
    case VK_PRIOR: OnPrevPage(); break;
    default: Default(); break;
    }
}

void CPreviewView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    // A line is 16 pixels and a page is the client width. Other codes, such as SB_ENDSCROLL,
    // change nothing.
    int x = m_ptScroll.x;
    switch (nSBCode) {
    case SB_LINELEFT: x -= 16; break;
    case SB_LINERIGHT: x += 16; break;
    case SB_PAGELEFT: x -= rectClient.Width(); break;
    case SB_PAGERIGHT: x += rectClient.Width(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = (int)nPos; break;
    default: return;
    }
    // Clamped to the scrollable range; when the content is narrower than the client, the range is
    // just 0.
    m_ptScroll.x = std::max(0, std::min(x, (int)m_sizeTotal.cx - (int)rectClient.Width()));
    UpdateScrollBars();
    Invalidate(TRUE);
}

void CPreviewView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    int y = m_ptScroll.y;
    // Same steps as OnHScroll, vertically, with the client height as the page.
    switch (nSBCode) {
    case SB_LINEUP: y -= 16; break;
    case SB_LINEDOWN: y += 16; break;
    case SB_PAGEUP: y -= rectClient.Height(); break;
    case SB_PAGEDOWN: y += rectClient.Height(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: y = (int)nPos; break;
    default: return;
    }
    m_ptScroll.y = std::max(0, std::min(y, (int)m_sizeTotal.cy - (int)rectClient.Height()));
    UpdateScrollBars();
    Invalidate(TRUE);
}

void CPreviewView::OnPreviewClose()
{
    // The bar is destroyed first and its pointer cleared, so the destructor does not destroy it
    // again. With a print view, OnEndPrintPreview ends printing and destroys this view; otherwise
    // the window is destroyed directly. This object must not be used afterwards.
    if (m_pToolBar != NULL) {
        if (m_pToolBar->m_hWnd != NULL)
            m_pToolBar->DestroyWindow();
        m_pToolBar = NULL;
    }
    if (m_pPrintView != NULL)
        m_pPrintView->OnEndPrintPreview(m_pPreviewDC, m_pPreviewInfo, CPoint(0, 0), this);
    else
        DestroyWindow();
}

void CPreviewView::OnNextPage()
{
    UINT nMax = m_pPreviewInfo != NULL ? m_pPreviewInfo->GetMaxPage() : 1;
    // Moving on is allowed while the last page is unknown or the last page in view is before it.
    // Example: five pages, two in view from page 4: 4 + 2 − 1 = 5 is not below 5, so nothing
    // happens.
    if ((m_pPreviewInfo != NULL && !m_pPreviewInfo->IsMaxPageKnown()) || m_nCurrentPage + PagesInView(this) - 1 < nMax) {
        // A page taller than the window shows from its top: kept where the
        // page before was scrolled to, its first lines were out of sight.
        m_ptScroll.y = 0;
        SetCurrentPage(m_nCurrentPage + 1, TRUE);
    }
}

void CPreviewView::OnPrevPage()
{
    if (m_nCurrentPage > 1) {
        // The scroll is reset, as for the next page.
        m_ptScroll.y = 0;
        SetCurrentPage(m_nCurrentPage - 1, TRUE);
    }
}

void CPreviewView::OnNumPageChange()
{
    // Toggling also resets the zoom, and SetCurrentPage clamps again. Example: on page 7 of 7,
    // switching to two pages shows 6 and 7.
    m_nPages = m_nPages == 1 ? 2 : 1;
    m_nZoomState = ZOOM_OUT;
    SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState < ZOOM_IN) {
        m_nZoomState++;
        SetCurrentPage(m_nCurrentPage, TRUE);
    }
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState > ZOOM_OUT) {
        m_nZoomState--;
        SetCurrentPage(m_nCurrentPage, TRUE);
    }
}

void CPreviewView::OnPreviewPrint()
{
    // The previewed view prints, also when another document became the
    // active one meanwhile (a file opened while the preview showed).
    HWND hWndOrig = m_pOrigView != NULL ? m_pOrigView->GetSafeHwnd() : NULL;
    // The original view's handle is taken first because closing deletes this object. IsWindow
    // checks that the view outlived the preview.
    OnPreviewClose(); // this object is gone now
    if (hWndOrig != NULL && ::IsWindow(hWndOrig)) {
        ::SendMessageA(hWndOrig, WM_COMMAND, ID_FILE_PRINT, 0);
        return;
    }
    // Otherwise through the normal command routing.
    CWnd* pMain = AfxGetMainWnd();
    // Without the original view, the print command goes to the main window.
    if (pMain != NULL && pMain->m_hWnd != NULL)
        pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    UINT nMax = m_pPreviewInfo != NULL ? m_pPreviewInfo->GetMaxPage() : 1;
    // The same rule as OnNextPage, so the button and the key always agree.
    pCmdUI->Enable((m_pPreviewInfo != NULL && !m_pPreviewInfo->IsMaxPageKnown()) || m_nCurrentPage + PagesInView(this) - 1 < nMax);
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nCurrentPage > 1);
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    // The button names what it does: the other number of pages.
    UINT nID = m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE;
    // Falls back to built-in text when the string resource is empty.
    CString strText = fx::dv::LoadStr(nID);
    if (strText.IsEmpty())
        strText = m_nPages == 1 ? "&Two Page" : "&One Page";
    pCmdUI->SetText(strText);
    UINT nMax = m_pPreviewInfo != NULL ? m_pPreviewInfo->GetMaxPage() : 1;
    // Two pages are offered only when both slots exist and the document has more than one page.
    pCmdUI->Enable(m_nMaxPages > 1 && nMax > 1);
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    // Enabled until the deepest zoom; OnUpdateZoomOut below mirrors this until fully zoomed out.
    pCmdUI->Enable(m_nZoomState < ZOOM_IN);
}

void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoomState > ZOOM_OUT);
}
