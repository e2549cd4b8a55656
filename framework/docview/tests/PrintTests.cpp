// Printing and print preview of a view: the page loop on a metafile
// printer, print to file, page ranges, cancelling, missing printers, and
// the preview's pages, commands and return to the frame.
#include "DocViewTestApp.h"

#include <functional>

using namespace dvtest;

namespace {

// A printer that records the job: the DC is an enhanced metafile.
class RecordingPrinter : public fx::PrintDevice {
public:
    HDC CreatePrinterDC(BOOL bPreview) override
    {
        m_nDCs++;
        m_bLastForPreview = bPreview;
        HDC hScreen = ::GetDC(NULL);
        HDC hDC = ::CreateEnhMetaFileA(hScreen, NULL, NULL, NULL);
        ::ReleaseDC(NULL, hScreen);
        return hDC;
    }
    BOOL ProvidesDC() const override { return TRUE; }
    int StartDoc(HDC, const DOCINFOA* pDocInfo) override
    {
        if (m_bFailStart)
            return 0;
        m_strDocName = pDocInfo->lpszDocName != NULL ? pDocInfo->lpszDocName : "";
        m_strOutput = pDocInfo->lpszOutput != NULL ? pDocInfo->lpszOutput : "";
        m_nStartDocs++;
        return 1;
    }
    int StartPage(HDC) override
    {
        m_nPages++;
        return m_nPages == m_nFailStartPage ? m_nFailure : 1;
    }
    int EndPage(HDC) override { return m_nPages == m_nFailEndPage ? m_nFailure : 1; }
    int EndDoc(HDC) override
    {
        m_nEndDocs++;
        return m_bFailEndDoc ? SP_ERROR : 1;
    }
    int AbortDoc(HDC) override
    {
        m_nAborts++;
        return 1;
    }

    int m_nDCs = 0, m_nStartDocs = 0, m_nPages = 0, m_nEndDocs = 0, m_nAborts = 0;
    BOOL m_bLastForPreview = FALSE;
    BOOL m_bFailStart = FALSE;
    // A page whose start or end fails with m_nFailure, a job whose end fails.
    int m_nFailStartPage = 0, m_nFailEndPage = 0, m_nFailure = SP_ERROR;
    BOOL m_bFailEndDoc = FALSE;
    std::string m_strDocName, m_strOutput;
};

// A text view that prints a known number of pages.
class PrintView : public TextView {
    DECLARE_DYNCREATE(PrintView)
public:
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_events.push_back("begin");
        m_bBeginHadAttribDC = pDC->m_hAttribDC != NULL;
        if (s_nPages > 0)
            pInfo->SetMaxPage((UINT)s_nPages);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_pages.push_back(pInfo->m_nCurPage);
        m_lastDraw = pInfo->m_rectDraw;
        m_bPreviewPrint = pInfo->m_bPreview;
        if (s_nCancelAtPage == (int)pInfo->m_nCurPage && fx::GetPrintAbortWindow() != NULL)
            ::PostMessageA(fx::GetPrintAbortWindow(), WM_COMMAND, IDCANCEL, 0);
        if (!s_bCountOnly)
            TextView::OnPrint(pDC, pInfo);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { m_events.push_back("end"); }

    std::vector<UINT> m_pages;
    std::vector<std::string> m_events;
    CRect m_lastDraw;
    BOOL m_bPreviewPrint = FALSE;
    BOOL m_bBeginHadAttribDC = FALSE;
    static int s_nPages;
    static int s_nCancelAtPage;
    static BOOL s_bCountOnly; // pages are counted, not drawn
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(PrintView, TextView)
int PrintView::s_nPages = 3;
int PrintView::s_nCancelAtPage = 0;
BOOL PrintView::s_bCountOnly = FALSE;

BEGIN_MESSAGE_MAP(PrintView, TextView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

class PrintTest : public DocViewTest {
protected:
    void SetUp() override
    {
        DocViewTest::SetUp();
        PrintView::s_nPages = 3;
        PrintView::s_nCancelAtPage = 0;
        PrintView::s_bCountOnly = FALSE;
        m_pPrintTemplate = new CMultiDocTemplate(IDR_TEXTTYPE, RUNTIME_CLASS(TextDoc), RUNTIME_CLASS(TextFrame),
                                                 RUNTIME_CLASS(PrintView));
        m_pDocManager->AddDocTemplate(m_pPrintTemplate);
        m_pDoc = New(m_pPrintTemplate);
        ASSERT_TRUE(m_pDoc != NULL);
        m_pDoc->SetTitle("Printed");
        m_pView = static_cast<PrintView*>(ViewOf(m_pDoc));
        m_pOldDevice = fx::SetPrintDevice(&m_printer);
    }
    void TearDown() override
    {
        fx::SetPrintDevice(m_pOldDevice);
        DocViewTest::TearDown();
    }
    CPreviewView* Preview()
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(::GetDlgItem(m_pMain->m_hWnd, AFX_IDW_PANE_FIRST));
        return pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CPreviewView)) ? static_cast<CPreviewView*>(pWnd) : NULL;
    }
    BOOL Enabled(UINT nID)
    {
        CTestCmdUI state;
        state.m_nID = nID;
        m_pMain->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, NULL);
        return state.m_bEnabled;
    }

    RecordingPrinter m_printer;
    fx::PrintDevice* m_pOldDevice = NULL;
    CMultiDocTemplate* m_pPrintTemplate = NULL;
    TextDoc* m_pDoc = NULL;
    PrintView* m_pView = NULL;
};

} // namespace

// ---------------------------------------------------------------------------
// Printing

TEST_F(PrintTest, ThePrintCommandPrintsEveryPageOnce)
{
    m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(std::vector<UINT>({1, 2, 3}), m_pView->m_pages);
    EXPECT_EQ(std::vector<std::string>({"begin", "end"}), m_pView->m_events);
    EXPECT_EQ(1, m_printer.m_nStartDocs);
    EXPECT_EQ(3, m_printer.m_nPages);
    EXPECT_EQ(1, m_printer.m_nEndDocs);
    EXPECT_EQ(0, m_printer.m_nAborts);
    EXPECT_EQ("Printed", m_printer.m_strDocName);
    EXPECT_EQ("", m_printer.m_strOutput);
    EXPECT_FALSE(m_pView->m_bPreviewPrint);
    // The drawing rectangle is the printable page.
    HDC hScreen = GetDC(NULL);
    EXPECT_EQ(CRect(0, 0, GetDeviceCaps(hScreen, HORZRES), GetDeviceCaps(hScreen, VERTRES)), m_pView->m_lastDraw);
    ReleaseDC(NULL, hScreen);
    EXPECT_EQ(NULL, fx::GetPrintAbortWindow());
    EXPECT_TRUE(m_pMain->IsWindowEnabled());
}

TEST_F(PrintTest, PrintToFileNamesTheOutputAndPageRangesAreKept)
{
    std::string out = m_dir.Path("job.prn");
    CPrintInfo info;
    info.m_pPD->m_pd.Flags |= PD_PRINTTOFILE | PD_PAGENUMS;
    info.m_strPrintToFile = out.c_str();
    ASSERT_TRUE(m_pView->OnPreparePrinting(&info));
    // The range is chosen after the view knows its pages.
    info.m_pPD->m_pd.nFromPage = 2;
    info.m_pPD->m_pd.nToPage = 3;
    EXPECT_TRUE(fx::RunPrintJob(m_pView, &info));
    EXPECT_EQ(out, m_printer.m_strOutput);
    EXPECT_EQ(std::vector<UINT>({2, 3}), m_pView->m_pages);
    EXPECT_EQ(2, m_printer.m_nPages);
}

// The job's name, in the spooler's queue and the Printing box, is the
// document's title up to 31 letters; a long title in another script was cut
// after 31 bytes, inside a letter, and the name ended in a broken one.
TEST_F(PrintTest, ALongTitleNamesTheJobInWholeLetters)
{
    const struct {
        const char* pszWhat;
        std::wstring title, name;
    } cases[] = {
        {"short", L"Printed", L"Printed"},
        {"31 letters", std::wstring(31, L'a'), std::wstring(31, L'a')},
        {"Latin, long", std::wstring(40, L'b'), std::wstring(31, L'b')},
        {"Cyrillic, long", std::wstring(40, L'\x0416'), std::wstring(31, L'\x0416')},
        {"Chinese, long", std::wstring(40, L'\x6587'), std::wstring(31, L'\x6587')},
        {"a letter beyond the BMP at the cut", std::wstring(30, L'c') + L"\xD83D\xDE00" + L"tail",
         std::wstring(30, L'c')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_pDoc->SetTitle(fx::WideToUtf8(c.title.c_str()));
        m_printer.m_strDocName.clear();
        m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        EXPECT_EQ(fx::WideToUtf8(c.name.c_str()).GetString(), m_printer.m_strDocName);
    }
}

TEST_F(PrintTest, AnUnknownPageCountPrintsOnePage)
{
    PrintView::s_nPages = 0;
    m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(std::vector<UINT>({1}), m_pView->m_pages);
    EXPECT_EQ(1, m_printer.m_nPages);
    EXPECT_EQ(1, m_printer.m_nEndDocs);
}

// The print dialog is answered before the view counts its pages: the
// pages chosen there are kept to the pages that exist once they are known.
// A range wholly past the end printed the last page instead; now it prints
// nothing, starts no job and says so.
TEST_F(PrintTest, AChosenRangeKeepsToThePagesThatExist)
{
    const struct {
        const char* pszWhat;
        UINT nFrom, nTo;
        std::vector<UINT> pages;
        int nStartDocs;
        size_t nBoxes;
    } cases[] = {
        {"within the document", 2, 3, {2, 3}, 1, 0},
        {"one page", 2, 2, {2}, 1, 0},
        {"partly past the end", 2, 8, {2, 3}, 1, 0},
        {"wholly past the end", 5, 8, {}, 0, 1},
        {"one page past the end", 4, 4, {}, 0, 1},
        {"from page 0", 0, 2, {1, 2}, 1, 0},
        {"from after to prints backwards", 3, 1, {3, 2, 1}, 1, 0},
        {"backwards from past the end", 8, 2, {3, 2}, 1, 0},
        {"backwards wholly past the end", 9, 5, {}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_pView->m_pages.clear();
        m_pView->m_events.clear();
        m_printer.m_nStartDocs = 0;
        CPrintInfo info;
        info.m_pPD->m_pd.Flags |= PD_PAGENUMS;
        info.m_pPD->m_pd.nFromPage = (WORD)c.nFrom;
        info.m_pPD->m_pd.nToPage = (WORD)c.nTo;
        ASSERT_TRUE(m_pView->OnPreparePrinting(&info));
        qmtest::MessageBoxRecorder boxes;
        EXPECT_EQ(c.nBoxes == 0, !!fx::RunPrintJob(m_pView, &info));
        EXPECT_EQ(c.pages, m_pView->m_pages);
        EXPECT_EQ(c.nStartDocs, m_printer.m_nStartDocs);
        EXPECT_EQ(std::vector<std::string>({"begin", "end"}), m_pView->m_events);
        ASSERT_EQ(c.nBoxes, boxes.Texts().size());
        if (c.nBoxes > 0)
            EXPECT_EQ("Nothing was printed: the pages chosen are past the end of the document, whose last page is 3.", boxes.Texts()[0]);
        EXPECT_EQ(NULL, fx::GetPrintAbortWindow());
        EXPECT_TRUE(m_pMain->IsWindowEnabled());
    }
}

// The page count is the framework's own, wider than the print dialog's
// 16-bit page fields: a document of 65,535 pages or more prints every page
// (it printed one page, or its count modulo 65,536).
TEST_F(PrintTest, EveryPageOfAVeryLongDocumentPrints)
{
    PrintView::s_bCountOnly = TRUE;
    for (int nPages : {65535, 65537}) {
        SCOPED_TRACE(nPages);
        PrintView::s_nPages = nPages;
        m_pView->m_pages.clear();
        m_printer.m_nPages = 0;
        m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        EXPECT_EQ(nPages, m_printer.m_nPages);
        ASSERT_EQ((size_t)nPages, m_pView->m_pages.size());
        EXPECT_EQ(1u, m_pView->m_pages.front());
        EXPECT_EQ((UINT)nPages, m_pView->m_pages.back());
    }
}

TEST_F(PrintTest, CancelInThePrintingBoxEndsTheJobAfterThatPage)
{
    PrintView::s_nPages = 5;
    PrintView::s_nCancelAtPage = 2;
    m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(std::vector<UINT>({1, 2}), m_pView->m_pages);
    EXPECT_EQ(1, m_printer.m_nAborts);
    EXPECT_EQ(0, m_printer.m_nEndDocs);
    EXPECT_EQ(std::vector<std::string>({"begin", "end"}), m_pView->m_events);
    EXPECT_EQ(NULL, fx::GetPrintAbortWindow());
    EXPECT_TRUE(m_pMain->IsWindowEnabled());
}

TEST_F(PrintTest, AJobThatCannotStartIsReported)
{
    m_printer.m_bFailStart = TRUE;
    qmtest::MessageBoxRecorder boxes;
    m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ("Could not start print job.", boxes.Texts()[0]);
    EXPECT_TRUE(m_pView->m_pages.empty());
    EXPECT_EQ(std::vector<std::string>({"begin", "end"}), m_pView->m_events);
}

// A printer or spooler that fails the job on its way (a page that cannot
// start or end, an end of the job that fails: out of paper, a full disk, a
// spooler error) is reported; the job had ended without a word, as if it
// had printed. A job the user cancels in the spooler's window ends quietly.
TEST_F(PrintTest, AJobThePrinterFailsIsReported)
{
    const struct {
        const char* pszWhat;
        int nStartPage, nEndPage, nFailure;
        BOOL bEndDoc;
        std::vector<UINT> pages;
        int nAborts, nEndDocs;
        size_t nBoxes;
    } cases[] = {
        {"the second page does not start", 2, 0, SP_ERROR, FALSE, {1}, 1, 0, 1},
        {"the second page does not end", 0, 2, SP_OUTOFDISK, FALSE, {1, 2}, 1, 0, 1},
        {"the job does not end", 0, 0, SP_ERROR, TRUE, {1, 2, 3}, 0, 1, 1},
        {"the user cancels in the spooler", 0, 2, SP_USERABORT, FALSE, {1, 2}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_pView->m_pages.clear();
        m_printer.m_nPages = m_printer.m_nAborts = m_printer.m_nEndDocs = 0;
        m_printer.m_nFailStartPage = c.nStartPage;
        m_printer.m_nFailEndPage = c.nEndPage;
        m_printer.m_nFailure = c.nFailure;
        m_printer.m_bFailEndDoc = c.bEndDoc;
        qmtest::MessageBoxRecorder boxes;
        m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        EXPECT_EQ(c.pages, m_pView->m_pages);
        EXPECT_EQ(c.nAborts, m_printer.m_nAborts);
        EXPECT_EQ(c.nEndDocs, m_printer.m_nEndDocs);
        ASSERT_EQ(c.nBoxes, boxes.Texts().size());
        if (c.nBoxes > 0)
            EXPECT_EQ("Printing failed: the printer or the print spooler stopped the job, so the document may not "
                      "have printed whole.",
                      boxes.Texts()[0]);
        EXPECT_EQ(NULL, fx::GetPrintAbortWindow());
        EXPECT_TRUE(m_pMain->IsWindowEnabled());
    }
}

TEST_F(PrintTest, WithoutAPrinterNothingPrintsAndTheUserIsTold)
{
    fx::SetPrintDevice(NULL);
    DWORD cbNeeded = 0, nReturned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, NULL, 4, NULL, 0, &cbNeeded, &nReturned);
    if (cbNeeded > 0)
        GTEST_SKIP() << "platform limit: a printer is installed, so the no-printer path cannot be reached";
    {
        qmtest::MessageBoxRecorder boxes;
        m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_NE(std::string::npos, boxes.Texts()[0].find("No printers are installed"));
    }
    // The preview cannot start either: the command's failure is reported.
    {
        qmtest::MessageBoxRecorder boxes;
        m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
        ASSERT_EQ(2u, boxes.Texts().size());
        EXPECT_EQ("Command failed.", boxes.Texts()[1]);
    }
    EXPECT_TRUE(m_pView->m_pages.empty());
    EXPECT_EQ(NULL, Preview());
    EXPECT_FALSE(m_pMain->IsInPreviewMode());
    EXPECT_EQ(m_pPrintTemplate->m_hMenuShared, GetMenu(m_pMain->m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(m_pMain->m_hWndMDIClient));
}

// ---------------------------------------------------------------------------
// Print preview

TEST_F(PrintTest, ThePreviewTakesTheFramesPlaceAndGivesItBack)
{
    HMENU hMenuBefore = GetMenu(m_pMain->m_hWnd);
    CFrameWnd* pChild = FrameOf(m_pDoc);
    m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);

    CPreviewView* pPreview = Preview();
    ASSERT_TRUE(pPreview != NULL);
    EXPECT_TRUE(m_pMain->IsInPreviewMode());
    EXPECT_EQ(pPreview, m_pMain->GetActiveView());
    EXPECT_TRUE(m_printer.m_bLastForPreview);
    EXPECT_TRUE(m_pView->m_bBeginHadAttribDC);
    // The MDI client steps aside, the menu goes, the preview's bar comes.
    EXPECT_FALSE(::IsWindowVisible(m_pMain->m_hWndMDIClient));
    EXPECT_EQ(AFX_IDW_PANE_SAVE, ::GetDlgCtrlID(m_pMain->m_hWndMDIClient));
    EXPECT_EQ(NULL, GetMenu(m_pMain->m_hWnd));
    HWND hBar = ::GetDlgItem(m_pMain->m_hWnd, AFX_IDW_PREVIEW_BAR);
    ASSERT_TRUE(hBar != NULL);
    for (UINT nID : {AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_PREV, AFX_ID_PREVIEW_NUMPAGE,
                     AFX_ID_PREVIEW_ZOOMIN, AFX_ID_PREVIEW_ZOOMOUT, AFX_ID_PREVIEW_CLOSE})
        EXPECT_TRUE(::GetDlgItem(hBar, (int)nID) != NULL) << nID;
    // The bar sits above the preview.
    CRect rectBar, rectPreview;
    ::GetWindowRect(hBar, &rectBar);
    pPreview->GetWindowRect(&rectPreview);
    EXPECT_EQ(rectBar.bottom, rectPreview.top);

    // Painting shows the first page, drawn by the view's own printing.
    m_pView->m_pages.clear();
    pPreview->RedrawWindow();
    EXPECT_EQ(std::vector<UINT>({1}), m_pView->m_pages);
    EXPECT_TRUE(m_pView->m_bPreviewPrint);
    EXPECT_EQ(1u, pPreview->GetPagesShown());
    EXPECT_FALSE(pPreview->GetPageRect(0).IsRectEmpty());

    // Next, Prev and the page count follow the pages there are.
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_PREV));
    EXPECT_TRUE(Enabled(AFX_ID_PREVIEW_NEXT));
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(3u, pPreview->GetCurrentPage());
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_NEXT));
    EXPECT_TRUE(Enabled(AFX_ID_PREVIEW_PREV));
    // Two pages at the end show the last two.
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(2u, pPreview->GetPagesShown());
    EXPECT_EQ(2u, pPreview->GetCurrentPage());
    m_pView->m_pages.clear();
    pPreview->RedrawWindow();
    EXPECT_EQ(std::vector<UINT>({2, 3}), m_pView->m_pages);
    // Zoom: in until the last step, out again.
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_ZOOMOUT));
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_ZOOMIN));
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_TRUE(Enabled(AFX_ID_PREVIEW_ZOOMIN));

    // Close: everything comes back.
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(NULL, Preview());
    EXPECT_FALSE(m_pMain->IsInPreviewMode());
    EXPECT_EQ(NULL, ::GetDlgItem(m_pMain->m_hWnd, AFX_IDW_PREVIEW_BAR));
    EXPECT_TRUE(::IsWindowVisible(m_pMain->m_hWndMDIClient));
    EXPECT_EQ(AFX_IDW_PANE_FIRST, ::GetDlgCtrlID(m_pMain->m_hWndMDIClient));
    EXPECT_EQ(hMenuBefore, GetMenu(m_pMain->m_hWnd));
    EXPECT_EQ(NULL, m_pMain->GetActiveView());
    EXPECT_EQ(pChild, m_pMain->MDIGetActive());
    EXPECT_EQ(m_pView, pChild->GetActiveView());
    EXPECT_EQ("end", m_pView->m_events.back());
    // The preview did not join the document's views.
    int nViews = 0;
    for (POSITION pos = m_pDoc->GetFirstViewPosition(); pos != NULL; m_pDoc->GetNextView(pos))
        nViews++;
    EXPECT_EQ(1, nViews);
}

// The status bar stays while the preview shows, and names the page in view
// ("Page 2", "Pages 2-3"), also when the frame comes to rest after another
// prompt; the other bars step aside and come back. The status bar was
// hidden with them, so nothing told which page was shown.
TEST_F(PrintTest, TheStatusBarStaysAndNamesThePageInView)
{
    CToolBar status, tools;
    ASSERT_TRUE(status.Create(m_pMain, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(tools.Create(m_pMain, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    m_pMain->RecalcLayout();
    auto text = [&] {
        CString str;
        status.GetWindowText(str);
        return std::string(str);
    };

    m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(Preview() != NULL);
    EXPECT_TRUE(status.IsWindowVisible());
    EXPECT_FALSE(tools.IsWindowVisible());
    EXPECT_EQ("Page 1", text());
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ("Page 2", text());
    // A button's prompt while the pointer is on it, then the frame at rest.
    m_pMain->SendMessage(WM_SETMESSAGESTRING, AFX_ID_PREVIEW_NEXT);
    m_pMain->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ("Page 2", text());
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ("Pages 2-3", text());
    m_pMain->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ("Pages 2-3", text());

    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(NULL, Preview());
    EXPECT_TRUE(status.IsWindowVisible());
    EXPECT_TRUE(tools.IsWindowVisible());
    EXPECT_EQ("Ready", text());
    tools.DestroyWindow();
    status.DestroyWindow();
    m_pMain->RecalcLayout();
}

// The preview of a document of 65,535 pages or more goes to its last page
// and shows it: it stopped after page 1 (a count of 65,535 was taken for an
// unknown one), or at the count modulo 65,536.
TEST_F(PrintTest, ThePreviewReachesTheLastPageOfAVeryLongDocument)
{
    for (int nPages : {65535, 65537}) {
        SCOPED_TRACE(nPages);
        PrintView::s_nPages = nPages;
        m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
        CPreviewView* pPreview = Preview();
        ASSERT_TRUE(pPreview != NULL);
        pPreview->SetCurrentPage((UINT)nPages - 1, TRUE);
        pPreview->UpdateWindow();
        EXPECT_EQ((UINT)nPages - 1, pPreview->GetCurrentPage());
        EXPECT_TRUE(Enabled(AFX_ID_PREVIEW_NEXT));
        m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
        m_pView->m_pages.clear();
        pPreview->UpdateWindow();
        EXPECT_EQ((UINT)nPages, pPreview->GetCurrentPage());
        EXPECT_EQ(std::vector<UINT>({(UINT)nPages}), m_pView->m_pages);
        EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_NEXT));
        m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        EXPECT_EQ(NULL, Preview());
    }
}

// Scrolled to the far corner of a page at full zoom, one step out keeps the
// page in sight: the scroll position shrinks with what there is to scroll.
TEST_F(PrintTest, ZoomingOutAfterScrollingKeepsThePageInSight)
{
    m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    CPreviewView* pPreview = Preview();
    ASSERT_TRUE(pPreview != NULL);
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    CRect rectClient;
    pPreview->GetClientRect(&rectClient);
    ASSERT_GT(pPreview->GetPageRect(0).Height(), rectClient.Height());
    for (int i = 0; i < 20; i++) {
        pPreview->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        pPreview->SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0);
    }
    EXPECT_LE(pPreview->GetPageRect(0).bottom, rectClient.bottom);

    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
    CRect rectPage = pPreview->GetPageRect(0);
    ASSERT_GT(rectPage.Height(), rectClient.Height()) << "still taller than the window";
    // The end stays in view: the page fills the window down to its bottom
    // edge and the margin below it, and the scroll bar shows where the view
    // is.
    EXPECT_LT(rectPage.top, rectClient.top) << rectPage.top << ".." << rectPage.bottom;
    EXPECT_LE(rectPage.bottom, rectClient.bottom);
    EXPECT_GE(rectPage.bottom, rectClient.bottom - 20);
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    ASSERT_TRUE(pPreview->GetScrollInfo(SB_VERT, &si));
    EXPECT_EQ(si.nPos, si.nMax - (int)si.nPage + 1);
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

// A click on a page zooms in around the place clicked: it stays under the
// pointer (the zoomed page showed its top left corner, however far from the
// click), on the first page or the second of two, as far as the page scrolls.
TEST_F(PrintTest, AClickZoomsInAroundThePlaceClicked)
{
    m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    CPreviewView* pPreview = Preview();
    ASSERT_TRUE(pPreview != NULL);
    const struct {
        const char* pszWhere;
        UINT nPages;
        UINT nIndex;
        double fx, fy;
        UINT nPage;
    } clicks[] = {
        {"near the foot of a page", 1, 0, 0.75, 0.8, 1},
        {"the middle of the second of two pages", 2, 1, 0.5, 0.5, 2},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.pszWhere);
        pPreview->SetCurrentPage(1, TRUE);
        if (pPreview->GetPagesShown() != c.nPages)
            m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
        ASSERT_EQ(c.nPages, pPreview->GetPagesShown());
        CRect rectPage = pPreview->GetPageRect(c.nIndex);
        CPoint pt(rectPage.left + (int)(c.fx * rectPage.Width()), rectPage.top + (int)(c.fy * rectPage.Height()));
        pPreview->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        pPreview->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        EXPECT_EQ(c.nPage, pPreview->GetCurrentPage());
        CRect rectZoomed = pPreview->GetPageRect(0), rectClient;
        pPreview->GetClientRect(&rectClient);
        ASSERT_GT(rectZoomed.Height(), rectClient.Height());
        EXPECT_NEAR(rectZoomed.top + c.fy * rectZoomed.Height(), pt.y, 2.0);
        // Sideways only when the zoomed page is wider than the window.
        if (rectZoomed.Width() > rectClient.Width())
            EXPECT_NEAR(rectZoomed.left + c.fx * rectZoomed.Width(), pt.x, 2.0);
        // Back out to the whole page.
        m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
    }
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

// At full zoom a page is taller than the window: going to the next or the
// previous page shows that page from its top, wherever the page before was
// scrolled to (its first lines were out of sight), by the toolbar's buttons
// and by the keys.
TEST_F(PrintTest, AnotherPageAtFullZoomShowsFromItsTop)
{
    m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    CPreviewView* pPreview = Preview();
    ASSERT_TRUE(pPreview != NULL);
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    CRect rectClient;
    pPreview->GetClientRect(&rectClient);
    ASSERT_GT(pPreview->GetPageRect(0).Height(), rectClient.Height());
    const CRect rectTop = pPreview->GetPageRect(0);
    const struct {
        const char* pszHow;
        std::function<void()> turn;
        UINT nPage;
    } turns[] = {
        {"Next Page", [&] { m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT); }, 2},
        {"Page Down", [&] { pPreview->SendMessage(WM_KEYDOWN, VK_NEXT, 0); }, 3},
        {"Previous Page", [&] { m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV); }, 2},
        {"Page Up", [&] { pPreview->SendMessage(WM_KEYDOWN, VK_PRIOR, 0); }, 1},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.pszHow);
        for (int i = 0; i < 20; i++)
            pPreview->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        ASSERT_LT(pPreview->GetPageRect(0).top, rectClient.top);
        t.turn();
        EXPECT_EQ(pPreview->GetCurrentPage(), t.nPage);
        EXPECT_EQ(pPreview->GetPageRect(0).top, rectTop.top);
        SCROLLINFO si = {sizeof(si), SIF_POS};
        ASSERT_TRUE(pPreview->GetScrollInfo(SB_VERT, &si));
        EXPECT_EQ(si.nPos, 0);
    }
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

// A document opened while the preview shows (from a pane, or handed over
// by the shell) becomes the active one; Print on the preview still prints
// the previewed document.
TEST_F(PrintTest, PrintOnThePreviewPrintsThePreviewedDocument)
{
    m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(Preview() != NULL);
    TextDoc* pOther = New(m_pPrintTemplate);
    ASSERT_TRUE(pOther != NULL);
    PrintView* pOtherView = static_cast<PrintView*>(ViewOf(pOther));
    ASSERT_EQ(FrameOf(pOther), m_pMain->MDIGetActive());

    m_pView->m_pages.clear();
    Preview()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT);
    EXPECT_EQ(NULL, Preview());
    EXPECT_EQ(std::vector<UINT>({1, 2, 3}), m_pView->m_pages);
    EXPECT_TRUE(pOtherView->m_pages.empty());
}

TEST_F(PrintTest, ClosingTheFrameDuringThePreviewClosesOnlyThePreview)
{
    m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(Preview() != NULL);
    qmtest::MessageBoxRecorder boxes;
    m_pMain->SendMessage(WM_CLOSE);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(::IsWindow(m_pMain->m_hWnd));
    EXPECT_EQ(NULL, Preview());
    EXPECT_EQ(1, CountDocuments());
}

TEST_F(PrintTest, ThePreviewUsesTheProgramsBarTemplateAndItsPrintButtonPrints)
{
    CPrintPreviewState* pState = new CPrintPreviewState;
    ASSERT_TRUE(m_pView->DoPrintPreview(IDD_TEST_PREVIEWBAR, m_pView, RUNTIME_CLASS(CPreviewView), pState));
    CWnd* pBar = CWnd::FromHandlePermanent(::GetDlgItem(m_pMain->m_hWnd, AFX_IDW_PREVIEW_BAR));
    ASSERT_TRUE(pBar != NULL);
    EXPECT_TRUE(pBar->IsKindOf(RUNTIME_CLASS(CDialogBar)));
    EXPECT_EQ(pBar, Preview()->m_pToolBar);
    EXPECT_TRUE(pBar->GetStyle() & WS_CHILD);

    // The bar's buttons are enabled through the frame's routing at idle time.
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pBar->m_hWnd, AFX_ID_PREVIEW_PREV)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(pBar->m_hWnd, AFX_ID_PREVIEW_NEXT)));
    char szText[64];
    ::GetDlgItemTextA(pBar->m_hWnd, AFX_ID_PREVIEW_NUMPAGE, szText, sizeof(szText));
    EXPECT_STREQ("&Two Page", szText);

    // Print: the preview closes and the job runs.
    m_pView->m_pages.clear();
    ::SendMessageA(pBar->m_hWnd, WM_COMMAND, MAKEWPARAM(AFX_ID_PREVIEW_PRINT, BN_CLICKED),
                   (LPARAM)::GetDlgItem(pBar->m_hWnd, AFX_ID_PREVIEW_PRINT));
    EXPECT_EQ(NULL, Preview());
    EXPECT_EQ(std::vector<UINT>({1, 2, 3}), m_pView->m_pages);
}

// Two pages shown at the end of an odd number of pages (3): a click on a
// page zooms in on it alone, and zooming out again shows the last two
// pages. The preview drew an empty sheet for a fourth page beside the last
// one and named it on the status bar ("Pages 3-4"); zoomed in on the first
// of two pages, it said "Pages 2-3" and the page after it could not be
// turned to.
TEST_F(PrintTest, TwoPagesZoomedInAndOutStayWithinThePages)
{
    CToolBar status;
    ASSERT_TRUE(status.Create(m_pMain, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    m_pMain->RecalcLayout();
    auto text = [&] {
        CString str;
        status.GetWindowText(str);
        return std::string(str);
    };
    m_pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    CPreviewView* pPreview = Preview();
    ASSERT_TRUE(pPreview != NULL);
    auto click = [&](UINT nIndex) {
        CRect rectPage = pPreview->GetPageRect(nIndex);
        ASSERT_FALSE(rectPage.IsRectEmpty()) << nIndex;
        CPoint pt = rectPage.CenterPoint();
        pPreview->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        pPreview->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    };
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    ASSERT_EQ(2u, pPreview->GetCurrentPage());
    ASSERT_EQ("Pages 2-3", text());
    ASSERT_FALSE(Enabled(AFX_ID_PREVIEW_NEXT));

    // Zoomed in on the first of the two: one page, and the next one follows.
    click(0);
    EXPECT_EQ(2u, pPreview->GetCurrentPage());
    EXPECT_EQ("Page 2", text());
    EXPECT_TRUE(Enabled(AFX_ID_PREVIEW_NEXT)) << "the last page cannot be reached while zoomed in";
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(3u, pPreview->GetCurrentPage());
    EXPECT_EQ("Page 3", text());
    EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_NEXT));
    const struct {
        const char* pszHow;
        std::function<void()> zoomOut;
    } ways[] = {
        {"Zoom Out twice",
         [&] {
             m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
             m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
         }},
        {"two more clicks",
         [&] {
             click(0);
             click(0);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.pszHow);
        // On the last page, zoomed in (the second way: by a click on it).
        if (pPreview->GetCurrentPage() != 3u)
            click(1);
        ASSERT_EQ(3u, pPreview->GetCurrentPage());
        EXPECT_EQ("Page 3", text());
        w.zoomOut();
        EXPECT_EQ(2u, pPreview->GetCurrentPage()) << "two pages shown past the last";
        EXPECT_EQ("Pages 2-3", text());
        EXPECT_FALSE(pPreview->GetPageRect(1).IsRectEmpty());
        EXPECT_FALSE(Enabled(AFX_ID_PREVIEW_NEXT));
        EXPECT_TRUE(Enabled(AFX_ID_PREVIEW_PREV));
    }
    m_pMain->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    status.DestroyWindow();
    m_pMain->RecalcLayout();
}
