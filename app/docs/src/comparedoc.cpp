// comparedoc.cpp - the compare document, frame and view.
#include "comparedoc.h"

#include "apphelpers.h"
#include "editorframe.h"

// Background colours of the header areas behind the first and the second file names.
const COLORREF CCompareView::kFirstColour = RGB(248, 133, 118);
const COLORREF CCompareView::kSecondColour = RGB(247, 243, 121);

// ---------------------------------------------------------------------------
// CCompareDocument

IMPLEMENT_DYNCREATE(CCompareDocument, CDocument)

BEGIN_MESSAGE_MAP(CCompareDocument, CDocument)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSave)
END_MESSAGE_MAP()

BOOL CCompareDocument::DoSave(LPCSTR, BOOL) { return FALSE; }

// Registered for both Save and Save As, so both stay grayed. DoSave returns FALSE for any save
// that gets through anyway.
void CCompareDocument::OnUpdateFileSave(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

// Hands the paths to the document's first view. Without a CCompareView that has a live window, the
// user is told why and FALSE comes back.
BOOL CCompareDocument::CompareFiles(LPCSTR lpszFirst, LPCSTR lpszSecond)
{
    POSITION pos = GetFirstViewPosition();
    CView* pView = pos != NULL ? GetNextView(pos) : NULL;
    CCompareView* pCompareView = DYNAMIC_DOWNCAST(CCompareView, pView);
    if (pCompareView == NULL || !::IsWindow(pCompareView->m_hWnd)) {
        AfxMessageBox("The files cannot be compared: the compare document has no window to show them in.",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return pCompareView->CompareFiles(lpszFirst, lpszSecond);
}

// ---------------------------------------------------------------------------
// CCompareFrame

IMPLEMENT_DYNCREATE(CCompareFrame, CExtraDocFrame)

// ---------------------------------------------------------------------------
// CCompareView

IMPLEMENT_DYNCREATE(CCompareView, CView)

BEGIN_MESSAGE_MAP(CCompareView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
END_MESSAGE_MAP()

CCompareView::CCompareView()
    : m_rcHeader(0, 0, 0, 0), m_nHeaderHeight(20), m_bLayoutHeader(TRUE), m_rcFirst(0, 0, 0, 0),
      m_rcSecond(0, 0, 0, 0)
{
}

// OnDestroy deletes the file and empties the name, so after it ran the string is empty and nothing
// is deleted twice here.
CCompareView::~CCompareView()
{
    // A view whose window never got as far as WM_DESTROY still owns its file.
    if (!m_strResultFile.IsEmpty() && !::IsWindow(m_wndCompare.m_hWnd))
        DeleteResultFile(m_strResultFile);
}

// Returning -1 when the compare window cannot be made aborts creation of the view itself. The
// window starts with a zero rectangle, and PlaceCompareWnd sizes it on WM_SIZE.
int CCompareView::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndCompare.Create(COMPAREWIN_CLASSNAME, "CompareWin", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                             CRect(0, 0, 0, 0), this, kCompareID))
        return -1;
    return 0;
}

// The compare window fills the client area below the header and its separating line. Example: with
// a 20-pixel header the top is 22, so a 300-pixel client gives a height of 278, while a 10-pixel
// client gives -12, which is clamped to 0. The early return covers calls made while the compare
// window does not exist.
void CCompareView::PlaceCompareWnd()
{
    if (!::IsWindow(m_wndCompare.m_hWnd))
        return;
    CRect rc;
    GetClientRect(&rc);
    int nTop = m_nHeaderHeight + 2;
    int nHeight = rc.Height() - nTop;
    if (nHeight < 0)
        nHeight = 0;
    m_wndCompare.MoveWindow(0, nTop, rc.Width(), nHeight);
}

void CCompareView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // The header text is centred on the width, so its areas are measured again at the next paint.
    m_bLayoutHeader = TRUE;
    PlaceCompareWnd();
}

void CCompareView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    if (IEditorFrame* pFrame = GetEditorFrame())
        pFrame->SetCurrentViewWnd(this);
    // The keys are the compare window's: the view itself takes none.
    if (::IsWindow(m_wndCompare.m_hWnd))
        m_wndCompare.SetFocus();
}

void CCompareView::OnDestroy()
{
    // The main frame's current view is another one's while another child
    // frame is active (Save All stayed off for the hex document left in
    // front); only the view of the last one goes.
    CExtraDocFrame* pOwnFrame = DYNAMIC_DOWNCAST(CExtraDocFrame, GetParentFrame());
    // Read before the base class runs, while the frame and its MDI client are still intact.
    const BOOL bOtherActive = pOwnFrame != NULL && pOwnFrame->IsAnotherChildActive();
    CView::OnDestroy();
    IEditorFrame* pFrame = GetEditorFrame();
    if (pFrame != NULL && !bOtherActive)
        pFrame->SetCurrentViewWnd(NULL);
    // The compare window holds the result file open while it shows it: it
    // goes first, then the file.
    if (::IsWindow(m_wndCompare.m_hWnd))
        m_wndCompare.DestroyWindow();
    // Runs after the window is destroyed, so the file is no longer held open when it is deleted.
    DeleteResultFile(m_strResultFile);
}

// Empties the name even when the delete fails, so each path is tried at most once through here. A
// file that could not be deleted stays on disk.
void CCompareView::DeleteResultFile(CString& strPath)
{
    if (!strPath.IsEmpty())
        ::DeleteFileA(strPath);
    strPath.Empty();
}

// Each call gets a new unique temporary file for the result. GetTempFileNameA with a unique value
// of 0 creates that empty file.
BOOL CCompareView::CompareFiles(LPCSTR lpszFirst, LPCSTR lpszSecond)
{
    char szTempDir[MAX_PATH + 1] = "";
    char szTempFile[MAX_PATH + 1] = "";
    DWORD n = ::GetTempPathA(sizeof(szTempDir), szTempDir);
    // GetTempPathA returns 0 on failure, and returns the size it needs when the buffer is too
    // small; either way there is no usable folder.
    if (n == 0 || n >= sizeof(szTempDir) || ::GetTempFileNameA(szTempDir, "wdf", 0, szTempFile) == 0) {
        AfxMessageBox("The files cannot be compared: no temporary file could be made for the result.",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }

    // The header names are set before comparing, so they show even when the compare fails.
    CPathParts first(lpszFirst), second(lpszSecond);
    m_strFirstName = first.GetBaseName();
    m_strFirstExt = first.GetExtension();
    m_strSecondName = second.GetBaseName();
    m_strSecondExt = second.GetExtension();
    m_strHeader = m_strFirstName + m_strFirstExt + " : " + m_strSecondName + m_strSecondExt;
    m_bLayoutHeader = TRUE;
    if (::IsWindow(m_hWnd))
        Invalidate();

    // The old result is deleted only after the compare window has taken the new one. The new path
    // is recorded first, so OnDestroy or the destructor removes it if this call fails.
    CString strOld = m_strResultFile;
    m_strResultFile = szTempFile;
    for (;;) {
        BOOL bShown = m_wndCompare.Compare(lpszFirst, lpszSecond, szTempFile) != 0;
        // The window let go of the previous result when it took the new one.
        DeleteResultFile(strOld);
        // On failure the new temporary file stays in m_strResultFile until the next compare or
        // until the view is destroyed.
        if (bShown)
            return TRUE;
        // An empty window would pass for two empty files: the user learns
        // why there is no result, and may try again once the cause is gone.
        CompareWinFailure failure;
        m_wndCompare.GetFailure(failure);
        UINT nType = 0;
        CString strMsg = FailureMessage(failure, lpszFirst, lpszSecond, szTempFile, nType);
        // Retry runs the same compare into the same temporary file. strOld is already empty then,
        // so nothing more is deleted. With the MB_OK of an unknown reason the answer is IDOK, so
        // FALSE comes back.
        if (AfxMessageBox(strMsg, nType) != IDRETRY)
            return FALSE;
    }
}

// Builds the message and its box style for a failure. Side 2 names the second file, and any other
// side names the first. The three result-file reasons all name the temporary file. Only an unknown
// reason offers no Retry. A nonzero error code appends the system's text for it.
CString CCompareView::FailureMessage(const CompareWinFailure& failure, LPCSTR lpszFirst, LPCSTR lpszSecond,
                                     LPCSTR lpszResult, UINT& nType)
{
    CString strMsg;
    nType = MB_RETRYCANCEL | MB_ICONEXCLAMATION;
    switch (failure.reason) {
    case COMPAREWIN_FAILED_UNREADABLE:
        strMsg.Format("The files cannot be compared: \"%s\" could not be read.",
                      failure.side == 2 ? lpszSecond : lpszFirst);
        break;
    case COMPAREWIN_FAILED_OUTOFMEMORY:
        strMsg.Format("The files cannot be compared: there is not enough memory to compare \"%s\" with \"%s\".\n\n"
                      "Close other documents or programs to free memory, then choose Retry.",
                      lpszFirst, lpszSecond);
        nType = MB_RETRYCANCEL | MB_ICONERROR;
        break;
    case COMPAREWIN_FAILED_RESULTNOTCREATED:
    case COMPAREWIN_FAILED_RESULTWRITE:
    case COMPAREWIN_FAILED_RESULTREAD:
        strMsg.Format("The files cannot be compared: the result could not be written to \"%s\".", lpszResult);
        break;
    default:
        strMsg = "The files cannot be compared.";
        nType = MB_OK | MB_ICONEXCLAMATION;
        break;
    }
    if (failure.error != 0)
        strMsg += "\n\n" + fx::SystemErrorText(failure.error);
    return strMsg;
}

// Measures the header with the font already selected in pDC. The height is the font height plus 2,
// and the text is centred. Example: client 400 wide, header text 200 wide gives x = 100. With the
// first name 80 wide, the first area runs from 2 to 180. With "first : " 95 wide, the second area
// runs from 195 to 398. Both areas are inset 2 pixels at top and bottom.
void CCompareView::LayoutHeader(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CString strFirst = m_strFirstName + m_strFirstExt;
    CString strSecond = m_strSecondName + m_strSecondExt;
    m_strHeader = strFirst + " : " + strSecond;

    TEXTMETRICA tm;
    pDC->GetTextMetrics(&tm);
    int nOldHeight = m_nHeaderHeight;
    m_nHeaderHeight = tm.tmHeight + 2;
    m_rcHeader.SetRect(0, 0, rcClient.Width(), m_nHeaderHeight);

    CSize szText = pDC->GetTextExtent(m_strHeader);
    int x = (rcClient.Width() - szText.cx) / 2;
    int nFirstEnd = x + pDC->GetTextExtent(strFirst).cx;
    int nSecondStart = x + pDC->GetTextExtent(strFirst + " : ").cx;
    m_rcFirst.SetRect(2, 2, nFirstEnd, m_nHeaderHeight - 2);
    m_rcSecond.SetRect(nSecondStart, 2, rcClient.Width() - 2, m_nHeaderHeight - 2);
    m_bLayoutHeader = FALSE;
    // The compare window's top depends on m_nHeaderHeight, so it moves only when the height
    // changed.
    if (nOldHeight != m_nHeaderHeight)
        PlaceCompareWnd();
}

void CCompareView::OnDraw(CDC* pDC)
{
    // LayoutHeader must measure with the same stock GUI font that is drawn with, so the layout is
    // done here, after the font is selected.
    CFont* pOldFont = (CFont*)pDC->SelectStockObject(DEFAULT_GUI_FONT);
    if (m_bLayoutHeader)
        LayoutHeader(pDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    pDC->FillSolidRect(&m_rcFirst, kFirstColour);
    pDC->FillSolidRect(&m_rcSecond, kSecondColour);
    // Transparent background, so the coloured areas show behind the text.
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CSize szText = pDC->GetTextExtent(m_strHeader);
    // The same centring as in LayoutHeader, so the text lines up with the coloured areas.
    pDC->TextOut((rcClient.Width() - szText.cx) / 2, 1, m_strHeader);
    pDC->SetBkMode(nOldMode);
    pDC->MoveTo(0, m_nHeaderHeight);
    pDC->LineTo(rcClient.right, m_nHeaderHeight);
    if (pOldFont != NULL)
        pDC->SelectObject(pOldFont);
}

void CCompareView::OnEditCopy() { m_wndCompare.Copy(); }
void CCompareView::OnEditSelectAll() { m_wndCompare.SelectAll(); }
void CCompareView::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(m_wndCompare.CanCopy() != 0); }
