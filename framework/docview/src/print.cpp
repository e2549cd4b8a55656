// Printing: CPrintInfo, the printing device, the printer selection, the
// print dialog and the print loop with its "Printing" box.
#include "dvimpl.h"

#include "fx/commdlg.h"

// ---------------------------------------------------------------------------
// CPrintInfo

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)), m_bDirect(FALSE),
      m_bPreview(FALSE), m_bContinuePrinting(TRUE), m_nCurPage(1), m_nNumPreviewPages(0), m_lpUserData(NULL),
      m_nMinPage(1), m_nMaxPage(kUnknownPages)
{
    m_pPD->m_pd.nMinPage = 1;
    m_pPD->m_pd.nMaxPage = 0xFFFF;
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
    m_rectDraw.SetRectEmpty();
    CString strDesc;
    if (strDesc.LoadString(AFX_IDS_PREVIEWPAGEDESC) && !strDesc.IsEmpty())
        m_strPageDesc = strDesc;
    else
        m_strPageDesc = "Page %u\nPages %u-%u\n";
}

CPrintInfo::~CPrintInfo()
{
    if (m_pPD->m_pd.hDC != NULL) {
        ::DeleteDC(m_pPD->m_pd.hDC);
        m_pPD->m_pd.hDC = NULL;
    }
    // The printer selection belongs to the application; handles the dialog
    // made beyond it are freed here.
    if (m_pPD->m_pd.hDevMode != NULL && m_pPD->m_pd.hDevMode != fx::dv::DevModeHandle())
        ::GlobalFree(m_pPD->m_pd.hDevMode);
    if (m_pPD->m_pd.hDevNames != NULL && m_pPD->m_pd.hDevNames != fx::dv::DevNamesHandle())
        ::GlobalFree(m_pPD->m_pd.hDevNames);
    delete m_pPD;
}

namespace {

// A page number as the print dialog's 16-bit fields can hold it.
WORD DialogPage(UINT nPage)
{
    return (WORD)std::min(nPage, (UINT)0xFFFF);
}

} // namespace

void CPrintInfo::SetMinPage(UINT nMinPage)
{
    m_nMinPage = nMinPage;
    m_pPD->m_pd.nMinPage = DialogPage(nMinPage);
}

void CPrintInfo::SetMaxPage(UINT nMaxPage)
{
    m_nMaxPage = nMaxPage;
    m_pPD->m_pd.nMaxPage = DialogPage(nMaxPage);
}

UINT CPrintInfo::GetMinPage() const { return m_nMinPage; }
UINT CPrintInfo::GetMaxPage() const { return m_nMaxPage; }
UINT CPrintInfo::GetOffsetPage() const { return m_pPD->m_pd.nFromPage - m_pPD->m_pd.nMinPage; }

UINT CPrintInfo::GetFromPage() const
{
    return (m_pPD->m_pd.Flags & PD_PAGENUMS) ? (UINT)m_pPD->m_pd.nFromPage : GetMinPage();
}

UINT CPrintInfo::GetToPage() const
{
    return (m_pPD->m_pd.Flags & PD_PAGENUMS) ? (UINT)m_pPD->m_pd.nToPage : GetMaxPage();
}

// ---------------------------------------------------------------------------
// The printing device

namespace {

fx::PrintDevice& DefaultDevice()
{
    static fx::PrintDevice s_device;
    return s_device;
}

fx::PrintDevice* g_pDevice = NULL;

} // namespace

HDC fx::PrintDevice::CreatePrinterDC(BOOL) { return NULL; }
int fx::PrintDevice::StartDoc(HDC hDC, const DOCINFOA* pDocInfo) { return ::StartDocA(hDC, pDocInfo); }
int fx::PrintDevice::StartPage(HDC hDC) { return ::StartPage(hDC); }
int fx::PrintDevice::EndPage(HDC hDC) { return ::EndPage(hDC); }
int fx::PrintDevice::EndDoc(HDC hDC) { return ::EndDoc(hDC); }
int fx::PrintDevice::AbortDoc(HDC hDC) { return ::AbortDoc(hDC); }

fx::PrintDevice* fx::SetPrintDevice(PrintDevice* pDevice)
{
    PrintDevice* pOld = g_pDevice;
    g_pDevice = pDevice;
    return pOld;
}

fx::PrintDevice* fx::GetPrintDevice()
{
    return g_pDevice != NULL ? g_pDevice : &DefaultDevice();
}

// ---------------------------------------------------------------------------
// Printer selection

namespace {

BOOL HasAnyPrinter()
{
    // The spooler is loaded when printing is first asked about.
    auto pfnEnum = fx::LateEntry<decltype(&::EnumPrintersA)>("winspool.drv", "EnumPrintersA");
    DWORD cbNeeded = 0, nReturned = 0;
    if (pfnEnum != NULL)
        pfnEnum(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, NULL, 4, NULL, 0, &cbNeeded, &nReturned);
    return cbNeeded > 0;
}

} // namespace

BOOL fx::IsPrintingAvailable()
{
    return GetPrintDevice()->ProvidesDC() || HasAnyPrinter();
}

BOOL fx::dv::GetPrinterDefaults(PRINTDLGA* pPrintDlg)
{
    HGLOBAL& hDevMode = DevModeHandle();
    HGLOBAL& hDevNames = DevNamesHandle();
    if (hDevNames == NULL) {
        // Ask the system for its default printer, without showing anything
        // (and without its own message when there is none).
        if (!HasAnyPrinter())
            return FALSE;
        PRINTDLGA pd;
        ZeroMemory(&pd, sizeof(pd));
        pd.lStructSize = sizeof(pd);
        pd.Flags = PD_RETURNDEFAULT;
        if (!fx::RunCommonDialog("PrintDlgA", &pd) || pd.hDevNames == NULL)
            return FALSE;
        hDevMode = pd.hDevMode;
        hDevNames = pd.hDevNames;
    }
    pPrintDlg->hDevMode = hDevMode;
    pPrintDlg->hDevNames = hDevNames;
    return TRUE;
}

INT_PTR fx::dv::RunPrintDialog(CPrintDialog* pPD)
{
    if (!HasAnyPrinter()) {
        fx::PromptMessage(AFX_IDP_NO_PRINTER, MB_OK | MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    HGLOBAL& hDevMode = DevModeHandle();
    HGLOBAL& hDevNames = DevNamesHandle();
    pPD->m_pd.hDevMode = hDevMode;
    pPD->m_pd.hDevNames = hDevNames;
    INT_PTR nResponse = pPD->DoModal();
    // The dialog may have replaced the handles: they become the selection.
    hDevMode = pPD->m_pd.hDevMode;
    hDevNames = pPD->m_pd.hDevNames;
    return nResponse;
}

// ---------------------------------------------------------------------------
// Preparing a job

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    PRINTDLGA& pd = pInfo->m_pPD->m_pd;
    fx::PrintDevice* pDevice = fx::GetPrintDevice();
    if (pDevice->ProvidesDC()) {
        // The installed device gives the DC: no dialog.
        if (pd.hDC == NULL)
            pd.hDC = pDevice->CreatePrinterDC(pInfo->m_bPreview);
        if (pd.hDC == NULL)
            return FALSE;
        if (!(pd.Flags & PD_PAGENUMS)) {
            pd.nFromPage = DialogPage(pInfo->GetMinPage());
            pd.nToPage = DialogPage(pInfo->GetMaxPage());
        }
    } else if (pInfo->m_bPreview || pInfo->m_bDirect) {
        // The selected (or default) printer, without a dialog.
        if (pd.hDC == NULL) {
            if (!fx::dv::GetPrinterDefaults(&pd)) {
                fx::PromptMessage(AFX_IDP_NO_PRINTER, MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
            if (pInfo->m_pPD->CreatePrinterDC() == NULL) {
                fx::PromptMessage(AFX_IDP_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
        }
        pd.nFromPage = DialogPage(pInfo->GetMinPage());
        pd.nToPage = DialogPage(pInfo->GetMaxPage());
    } else {
        pd.nFromPage = DialogPage(pInfo->GetMinPage());
        pd.nToPage = DialogPage(pInfo->GetMaxPage());
        if (fx::dv::AppDoPrintDialog(pInfo->m_pPD) != IDOK)
            return FALSE;
        if (pd.hDC == NULL && pInfo->m_pPD->CreatePrinterDC() == NULL)
            return FALSE;
    }
    pInfo->m_nNumPreviewPages = fx::dv::AppPreviewPages();
    return pd.hDC != NULL;
}

// ---------------------------------------------------------------------------
// The "Printing" box and the abort procedure

namespace {

const char kAbortClass[] = "FxPrintingBox";
HWND g_hWndAbort = NULL;
BOOL g_bUserAbort = FALSE;

LRESULT CALLBACK AbortBoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            g_bUserAbort = TRUE;
            ::EnableWindow(::GetDlgItem(hWnd, IDCANCEL), FALSE);
            return 0;
        }
        break;
    case WM_CLOSE:
        g_bUserAbort = TRUE;
        return 0;
    case WM_DESTROY:
        if (g_hWndAbort == hWnd)
            g_hWndAbort = NULL;
        break;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

HWND CreateAbortBox(HWND hWndOwner, LPCSTR lpszDocName, LPCSTR lpszPrinter)
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof(wc));
    wc.lpfnWndProc = &AbortBoxProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = kAbortClass;
    AfxRegisterClass(&wc);

    CString strCaption = fx::dv::LoadStr(AFX_IDS_PRINTCAPTION);
    if (strCaption.IsEmpty())
        strCaption = "Printing";
    HWND hWnd = ::CreateWindowExA(WS_EX_DLGMODALFRAME, kAbortClass, strCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  0, 0, 300, 150, hWndOwner, NULL, AfxGetInstanceHandle(), NULL);
    if (hWnd == NULL)
        return NULL;
    HFONT hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    struct Item {
        const char* cls;
        const char* text;
        int id;
        int x, y, cx, cy;
        DWORD style;
    } items[] = {
        {"STATIC", lpszDocName, AFX_IDC_PRINT_DOCNAME, 10, 10, 270, 18, SS_CENTER | SS_NOPREFIX},
        {"STATIC", lpszPrinter, AFX_IDC_PRINT_PRINTERNAME, 10, 30, 270, 18, SS_CENTER | SS_NOPREFIX},
        {"STATIC", "", AFX_IDC_PRINT_PAGENUM, 10, 50, 270, 18, SS_CENTER | SS_NOPREFIX},
        {"BUTTON", "Cancel", IDCANCEL, 110, 80, 80, 24, BS_DEFPUSHBUTTON | WS_TABSTOP},
    };
    for (const Item& it : items) {
        HWND hCtl = ::CreateWindowExA(0, it.cls, it.text, WS_CHILD | WS_VISIBLE | it.style, it.x, it.y, it.cx, it.cy,
                                      hWnd, (HMENU)(UINT_PTR)it.id, AfxGetInstanceHandle(), NULL);
        ::SendMessageA(hCtl, WM_SETFONT, (WPARAM)hFont, FALSE);
    }
    // Centred over its owner.
    RECT rcOwner, rcBox;
    if (hWndOwner != NULL && ::GetWindowRect(hWndOwner, &rcOwner) && ::GetWindowRect(hWnd, &rcBox)) {
        int x = (rcOwner.left + rcOwner.right) / 2 - (rcBox.right - rcBox.left) / 2;
        int y = (rcOwner.top + rcOwner.bottom) / 2 - (rcBox.bottom - rcBox.top) / 2;
        ::SetWindowPos(hWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::ShowWindow(hWnd, SW_SHOWNORMAL);
    ::UpdateWindow(hWnd);
    return hWnd;
}

// Keeps the program alive while the spooler works; FALSE ends the job.
BOOL CALLBACK PrintAbortProc(HDC, int)
{
    MSG msg;
    while (!g_bUserAbort && ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT)
            break; // left for the program's loop
        ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE);
        if (g_hWndAbort != NULL && ::IsDialogMessageA(g_hWndAbort, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return !g_bUserAbort;
}

} // namespace

HWND fx::GetPrintAbortWindow()
{
    return g_hWndAbort;
}

// ---------------------------------------------------------------------------
// The print loop

BOOL fx::RunPrintJob(CView* pView, CPrintInfo* pInfo)
{
    PRINTDLGA& pd = pInfo->m_pPD->m_pd;
    if (pd.hDC == NULL)
        return FALSE;

    // Print to file: the output file.
    CString strOutput;
    if (pd.Flags & PD_PRINTTOFILE) {
        strOutput = pInfo->m_strPrintToFile;
        if (strOutput.IsEmpty()) {
            CString strFilter = fx::dv::LoadStr(AFX_IDS_PRINTFILTER);
            if (strFilter.IsEmpty())
                strFilter = "Printer Files (*.prn)|*.prn|All Files (*.*)|*.*||";
            CFileDialog dlg(FALSE, "prn", "Output.prn", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, strFilter,
                            AfxGetMainWnd());
            if (dlg.DoModal() != IDOK)
                return FALSE;
            strOutput = dlg.GetPathName();
        }
    }

    // The job's name: the document as the user knows it, as the question
    // to save it names it (its file's name, or its title without a file),
    // not a title a program has marked for the caption ("name.txt*"). The
    // spooler keeps 31 characters.
    CString strTitle;
    CDocument* pDoc = pView->GetDocument();
    if (pDoc != NULL)
        strTitle = pDoc->GetSaveModifiedName();
    if (strTitle.IsEmpty() && AfxGetAppName() != NULL)
        strTitle = AfxGetAppName();
    // Letters, not bytes: a title in another script takes several bytes a
    // letter, and a cut among them would leave a broken one.
    CStringW strWide = fx::ToWide(strTitle);
    if (strWide.GetLength() > 31) {
        int nKeep = 31;
        if (IS_HIGH_SURROGATE(strWide[nKeep - 1]))
            nKeep--;
        strTitle = fx::ToNarrow(strWide.Left(nKeep));
    }
    DOCINFOA di;
    ZeroMemory(&di, sizeof(di));
    di.cbSize = sizeof(di);
    di.lpszDocName = strTitle;
    di.lpszOutput = strOutput.IsEmpty() ? NULL : (LPCSTR)strOutput;

    CDC dcPrint;
    dcPrint.Attach(pd.hDC);
    dcPrint.m_bPrinting = TRUE;
    HDC hDC = pd.hDC;
    fx::PrintDevice* pDevice = fx::GetPrintDevice();

    pView->OnBeginPrinting(&dcPrint, pInfo);

    // The pages to print, forwards (or backwards when "to" is before
    // "from"). The print dialog was answered before the view counted its
    // pages: a range partly past the end prints the pages that exist, one
    // wholly past the end prints nothing and says so.
    UINT nMin = pInfo->GetMinPage(), nMax = pInfo->GetMaxPage();
    UINT nFrom = pInfo->GetFromPage(), nTo = pInfo->GetToPage();
    BOOL bBackwards = nTo < nFrom;
    UINT nLow = std::max(nMin, std::min(nFrom, nTo));
    UINT nHigh = std::min(nMax, std::max(nFrom, nTo));
    BOOL bRangeChosen = (pInfo->m_pPD->m_pd.Flags & PD_PAGENUMS) != 0;
    if (!bRangeChosen)
        nHigh = std::max(nHigh, nLow); // a view that counted no pages still prints one
    if (nLow > nHigh) {
        pView->OnEndPrinting(&dcPrint, pInfo);
        dcPrint.Detach();
        CString strLast;
        strLast.Format("%u", nMax);
        fx::PromptMessage(AFX_IDP_PRINT_NO_PAGES, MB_OK | MB_ICONEXCLAMATION, strLast);
        return FALSE;
    }

    // The "Printing" box with its Cancel button; the main window waits.
    CWnd* pMain = AfxGetMainWnd();
    HWND hWndMain = pMain->GetSafeHwnd();
    g_bUserAbort = FALSE;
    CString strPrinter = pInfo->m_pPD->GetDeviceName();
    g_hWndAbort = CreateAbortBox(hWndMain, strTitle, strPrinter);
    BOOL bMainEnabled = hWndMain != NULL && ::IsWindowEnabled(hWndMain);
    if (bMainEnabled)
        ::EnableWindow(hWndMain, FALSE);
    ::SetAbortProc(hDC, &PrintAbortProc);

    BOOL bOk = TRUE;
    int nFailure = 0; // what the device said when a page or the job failed
    if (pDevice->StartDoc(hDC, &di) <= 0) {
        bOk = FALSE;
        if (bMainEnabled)
            ::EnableWindow(hWndMain, TRUE);
        if (g_hWndAbort != NULL)
            ::DestroyWindow(g_hWndAbort);
        pView->OnEndPrinting(&dcPrint, pInfo);
        dcPrint.Detach();
        fx::PromptMessage(AFX_IDP_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }

    // While the count is unknown the view ends the job from OnPrepareDC.
    const unsigned long long nCount = (unsigned long long)nHigh - nLow + 1;
    for (unsigned long long i = 0; i < nCount; i++) {
        pInfo->m_nCurPage = bBackwards ? (UINT)(nHigh - i) : (UINT)(nLow + i);
        pView->OnPrepareDC(&dcPrint, pInfo);
        if (!pInfo->m_bContinuePrinting)
            break;
        if (g_hWndAbort != NULL) {
            char szPage[64];
            wsprintfA(szPage, "Page %u", pInfo->m_nCurPage);
            ::SetDlgItemTextA(g_hWndAbort, AFX_IDC_PRINT_PAGENUM, szPage);
        }
        pInfo->m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
        dcPrint.DPtoLP(&pInfo->m_rectDraw);

        int nStarted = pDevice->StartPage(hDC);
        if (nStarted <= 0) {
            nFailure = nStarted;
            bOk = FALSE;
            break;
        }
        // A new page resets the DC: the view prepares it again.
        pView->OnPrepareDC(&dcPrint, pInfo);
        pView->OnPrint(&dcPrint, pInfo);
        int nEnded = pDevice->EndPage(hDC);
        if (nEnded <= 0) {
            nFailure = nEnded;
            bOk = FALSE;
            break;
        }
        if (!PrintAbortProc(hDC, 0)) {
            bOk = FALSE;
            break;
        }
    }
    if (!bOk) {
        pDevice->AbortDoc(hDC);
    } else {
        int nEnded = pDevice->EndDoc(hDC);
        if (nEnded <= 0) {
            nFailure = nEnded != 0 ? nEnded : SP_ERROR;
            bOk = FALSE;
        }
    }

    if (bMainEnabled)
        ::EnableWindow(hWndMain, TRUE);
    if (g_hWndAbort != NULL)
        ::DestroyWindow(g_hWndAbort);
    g_hWndAbort = NULL;

    pView->OnEndPrinting(&dcPrint, pInfo);
    dcPrint.Detach(); // deleted with the print information
    // Cancel, in the Printing box or the spooler's window, ends the job
    // quietly; a failure of the printer or the spooler is said, or the job
    // would seem printed.
    if (nFailure != 0 && !g_bUserAbort && nFailure != SP_APPABORT && nFailure != SP_USERABORT)
        fx::PromptMessage(AFX_IDP_PRINT_FAILED, MB_OK | MB_ICONEXCLAMATION);
    return bOk;
}

void CView::OnFilePrint()
{
    CPrintInfo printInfo;
    const MSG* pMsg = GetCurrentMessage();
    if (pMsg->message == WM_COMMAND && LOWORD(pMsg->wParam) == ID_FILE_PRINT_DIRECT)
        printInfo.m_bDirect = TRUE;
    if (OnPreparePrinting(&printInfo))
        fx::RunPrintJob(this, &printInfo);
}

void CView::OnFilePrintDirect()
{
    CPrintInfo printInfo;
    printInfo.m_bDirect = TRUE;
    if (OnPreparePrinting(&printInfo))
        fx::RunPrintJob(this, &printInfo);
}
