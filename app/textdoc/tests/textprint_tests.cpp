// textprint_tests.cpp - printing a text view through the framework's print
// loop on a memory DC (no printer, no file): page counts, the page table
// past 999 pages, pages too small for a line, margins and headers.
#include "tdtest.h"

#include "previewview.h"

#include <qmtest/messageboxes.h>
#include <qmtest/mouse.h>
#include <qmtest/script.h>

#include <qx/commandbars.h>
#include <qx/themes.h>

using namespace tdtest;

namespace {

// A print device that prints on a memory DC and counts the pages.
class MemoryPrintDevice : public fx::PrintDevice {
public:
    int nStartPage = 0;
    int nEndDoc = 0;
    std::string strDocName; // the last job's name
    HDC CreatePrinterDC(BOOL) override { return CreateCompatibleDC(NULL); }
    BOOL ProvidesDC() const override { return TRUE; }
    int StartDoc(HDC, const DOCINFOA* pDocInfo) override
    {
        strDocName = pDocInfo->lpszDocName != NULL ? pDocInfo->lpszDocName : "";
        return 1;
    }
    int StartPage(HDC) override { return ++nStartPage; }
    int EndPage(HDC) override { return 1; }
    int EndDoc(HDC) override { return ++nEndDoc; }
    int AbortDoc(HDC) override { return 1; }
};

class TextPrintTest : public TextDocTest {
protected:
    void SetUp() override
    {
        TextDocTest::SetUp();
        m_pOld = fx::SetPrintDevice(&m_device);
    }
    void TearDown() override
    {
        fx::SetPrintDevice(m_pOld);
        TextDocTest::TearDown();
    }
    // A new document holding nLines numbered lines.
    CDoodleDoc* DocumentWithLines(int nLines)
    {
        CDoodleDoc* pDoc = NewDocument();
        if (pDoc == NULL)
            return NULL;
        std::string text;
        char line[32];
        for (int i = 1; i <= nLines; i++) {
            wsprintfA(line, "line %d\r\n", i);
            text += line;
        }
        Editor(pDoc).ReplaceAllText(text.c_str());
        return pDoc;
    }
    // A print job of a view on a memory device context standing for the
    // printer (begun when made, ended when gone); its pages are recorded
    // into enhanced metafiles.
    struct MetafileJob {
        explicit MetafileJob(CDoodleView* pView) : m_pView(pView)
        {
            m_ref.Attach(CreateCompatibleDC(NULL));
            m_pView->OnBeginPrinting(&m_ref, &m_info);
            m_rectPage.SetRect(0, 0, m_ref.GetDeviceCaps(HORZRES), m_ref.GetDeviceCaps(VERTRES));
        }
        ~MetafileJob()
        {
            m_pView->OnEndPrinting(&m_ref, &m_info);
            DeleteDC(m_ref.Detach());
        }
        UINT Pages() const { return m_info.GetMaxPage(); }
        // Pages nFirst to nLast drawn one after the other on one metafile,
        // as the print loop draws them; NULL when none could be made.
        HENHMETAFILE Print(UINT nFirst, UINT nLast)
        {
            HDC hEmf = CreateEnhMetaFileA(m_ref.GetSafeHdc(), NULL, NULL, NULL);
            if (hEmf == NULL)
                return NULL;
            CDC dc;
            dc.Attach(hEmf);
            dc.SetAttribDC(m_ref.GetSafeHdc());
            for (UINT nPage = nFirst; nPage <= nLast; nPage++) {
                m_info.m_nCurPage = nPage;
                m_info.m_rectDraw = m_rectPage;
                m_pView->OnPrint(&dc, &m_info);
            }
            dc.ReleaseAttribDC();
            dc.Detach();
            return CloseEnhMetaFile(hEmf);
        }
        CDoodleView* m_pView;
        CDC m_ref;
        CPrintInfo m_info;
        CRect m_rectPage;
    };
    void PrintDirect(CDoodleView* pView)
    {
        pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
        PumpMessages();
    }
    MemoryPrintDevice m_device;
    fx::PrintDevice* m_pOld = NULL;
};

} // namespace

// Thousands of pages print one after the other; every page starts where the
// one before ended and the last one reaches the end of the text.
TEST_F(TextPrintTest, MoreThan999PagesPrint)
{
    CDoodleDoc* pDoc = DocumentWithLines(100000);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    HDC hDC = CreateCompatibleDC(NULL);
    CDC dc;
    dc.Attach(hDC);
    UINT nPages = pView->CountPages(&dc);
    dc.Detach();
    DeleteDC(hDC);
    ASSERT_GT(nPages, 999u);

    PrintDirect(pView);
    EXPECT_EQ(m_device.nStartPage, (int)nPages);
    EXPECT_EQ(m_device.nEndDoc, 1);
    // The print state is cleared after the job.
    EXPECT_EQ(pView->GetPrintState().pageStarts.size(), 1u);
}

// Pages shown out of order (a preview jumping ahead) find their start by
// measuring the pages before them.
TEST_F(TextPrintTest, APageFarAheadFindsItsStart)
{
    CDoodleDoc* pDoc = DocumentWithLines(100000);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    HDC hDC = CreateCompatibleDC(NULL);
    CDC dc;
    dc.Attach(hDC);
    CPrintInfo info;
    pView->OnBeginPrinting(&dc, &info);
    UINT nPages = info.GetMaxPage();
    ASSERT_GT(nPages, 1200u);
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    info.m_nCurPage = 1200;
    pView->OnPrint(&dc, &info);
    const std::vector<Sci_Position>& starts = pView->GetPrintState().pageStarts;
    ASSERT_EQ(starts.size(), 1201u);
    for (size_t i = 1; i < starts.size(); i++)
        ASSERT_GT(starts[i], starts[i - 1]) << i;
    info.m_nCurPage = nPages;
    pView->OnPrint(&dc, &info);
    EXPECT_EQ(pView->GetPrintState().pageStarts.back(), pView->GetEditor().GetLength());
    pView->OnEndPrinting(&dc, &info);
    dc.Detach();
    DeleteDC(hDC);
}

// Margins that leave less than one line end the count at one page, and the
// job prints that page and ends.
TEST_F(TextPrintTest, APageTooSmallForALineEndsThePageCount)
{
    CDoodleDoc* pDoc = DocumentWithLines(200);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    HDC hDC = CreateCompatibleDC(NULL);
    int nVert = GetDeviceCaps(hDC, VERTRES);
    int nDpi = GetDeviceCaps(hDC, LOGPIXELSY);
    DeleteDC(hDC);
    HDC hMeasure = CreateCompatibleDC(NULL);
    CDC dc;
    dc.Attach(hMeasure);
    pView->CountPages(&dc);
    int nLine = pView->GetPrintState().nLineHeight;
    dc.Detach();
    DeleteDC(hMeasure);
    ASSERT_GT(nLine, 4);
    // Top and bottom margins leave two pixels (thousandths of an inch); with
    // header and footer, the bands take all but half a line.
    int nMargin = MulDiv(nVert / 2 - 1, 1000, nDpi);
    int nBandMargin = MulDiv((nVert - 4 * nLine - nLine / 2) / 2, 1000, nDpi);
    struct Case {
        int header, footer;
        RECT margins;
    } cases[] = {
        {0, 0, {0, nMargin, 0, nMargin}},
        {1, 1, {0, nBandMargin, 0, nBandMargin}},
        {0, 0, {MulDiv(GetSystemMetrics(SM_CXSCREEN), 1000, nDpi), 100, 0, 100}},
    };
    for (const Case& c : cases) {
        m_pFrame->m_editor.nPrintHeader = c.header;
        m_pFrame->m_editor.nPrintFooter = c.footer;
        m_pFrame->m_editor.rcMargins = c.margins;
        m_device.nStartPage = 0;
        DWORD dwStart = GetTickCount();
        PrintDirect(pView);
        EXPECT_EQ(m_device.nStartPage, 1);
        EXPECT_LT(GetTickCount() - dwStart, 20000u);
    }
}

TEST_F(TextPrintTest, PageCountFollowsLinesPerPageAndHeaderBands)
{
    CDoodleDoc* pDoc = DocumentWithLines(1000);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    HDC hDC = CreateCompatibleDC(NULL);
    CDC dc;
    dc.Attach(hDC);
    UINT nPlain = pView->CountPages(&dc);
    int nLinesPlain = pView->GetPrintState().nLinesPerPage;
    int nLine = pView->GetPrintState().nLineHeight;
    EXPECT_EQ(nLinesPlain, dc.GetDeviceCaps(VERTRES) / nLine);
    EXPECT_GE(nPlain, (UINT)(1000 / nLinesPlain));
    EXPECT_LE(nPlain, (UINT)(1000 / std::max(1, nLinesPlain - 2) + 1));

    m_pFrame->m_editor.nPrintHeader = 1;
    m_pFrame->m_editor.nPrintFooter = 1;
    UINT nBands = pView->CountPages(&dc);
    EXPECT_EQ(pView->GetPrintState().nLinesPerPage, nLinesPlain - 4);
    EXPECT_GT(nBands, nPlain);

    // An empty text is one page.
    Editor(pDoc).ReplaceAllText("");
    EXPECT_EQ(pView->CountPages(&dc), 1u);
    dc.Detach();
    DeleteDC(hDC);
}

TEST_F(TextPrintTest, MarginsConvertFromInchesOrMillimetres)
{
    CDoodleDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    HDC hDC = CreateCompatibleDC(NULL);
    CDC dc;
    dc.Attach(hDC);
    int dpiX = dc.GetDeviceCaps(LOGPIXELSX), dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    struct Case {
        int metric;
        RECT margins;
        RECT expected;
    } cases[] = {
        {0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {0, {1000, 500, 2000, 250}, {dpiX, dpiY / 2, 2 * dpiX, dpiY / 4}},
        {1, {2540, 1270, 0, 5080}, {dpiX, dpiY / 2, 0, 2 * dpiY}},
    };
    for (const Case& c : cases) {
        m_pFrame->m_editor.nMetric = c.metric;
        m_pFrame->m_editor.rcMargins = c.margins;
        CRect rc = pView->GetDeviceMargins(&dc);
        EXPECT_EQ(rc, CRect(c.expected)) << c.metric << " " << c.margins.left;
    }
    dc.Detach();
    DeleteDC(hDC);
}

TEST(TextPrintHeader, PathsOf69CharactersOrMoreOrNoPathPrintTheTitle)
{
    std::string path68 = "C:\\" + std::string(61, 'a') + ".txt";
    ASSERT_EQ(path68.size(), 68u);
    EXPECT_EQ(std::string(CDoodleView::MakeHeaderText(path68.c_str(), "title")), path68);
    std::string path69 = "C:\\" + std::string(62, 'a') + ".txt";
    EXPECT_EQ(std::string(CDoodleView::MakeHeaderText(path69.c_str(), "title")), "title");

    // Characters are counted, not the bytes of their UTF-8 spelling; the
    // names come back whole.
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";          // 3 characters, 9 bytes
    const std::string greek = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1"; // 6 characters, 12 bytes
    const std::string smile = "\xF0\x9F\x98\x80";                                 // 1 character, 4 bytes
    const struct {
        std::string path, expected;
    } cases[] = {
        {"C:\\" + japanese + "\\" + greek + "\\" + smile + ".txt", "C:\\" + japanese + "\\" + greek + "\\" + smile + ".txt"},
        // 68 characters (80 bytes), then 69.
        {"C:\\" + std::string(51, 'a') + "\\" + japanese + greek + ".cpp", "C:\\" + std::string(51, 'a') + "\\" + japanese + greek + ".cpp"},
        {"C:\\" + std::string(52, 'a') + "\\" + japanese + greek + ".cpp", "title " + smile},
        // A document never saved has no path: the title, not an empty header.
        {"", "title " + smile},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CDoodleView::MakeHeaderText(c.path.c_str(), ("title " + smile).c_str())), c.expected)
            << c.path;
}

// The header names the document as the user knows it: a title printed in
// place of a path leaves out the marks the window's caption adds for a
// document changed since it was saved ("*") or open read-only. So does the
// job's name (it was "changed.cpp*" and "locked.txt [Read Only]").
TEST_F(TextPrintTest, TheHeaderTitleAndTheJobNameHaveNoCaptionMarks)
{
    m_pFrame->m_editor.nPrintHeader = 1;
    // A folder name long enough that the path is not printed.
    const std::string folder = m_temp.Path(std::string(70, 'f'));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL));
    const std::string changedPath = folder + "\\changed.cpp", lockedPath = folder + "\\locked.txt";
    coretest::WriteBytes(changedPath, "int main() { return 0; }\r\n");
    coretest::WriteBytes(lockedPath, "read only\r\n");
    ASSERT_TRUE(SetFileAttributesA(lockedPath.c_str(), FILE_ATTRIBUTE_READONLY));

    CDoodleDoc* pNew = NewDocument();
    ASSERT_NE(pNew, nullptr);
    const std::string newTitle = (LPCSTR)pNew->GetTitle();
    CDoodleDoc* pChanged = Open(changedPath);
    ASSERT_NE(pChanged, nullptr);
    CDoodleDoc* pLocked = Open(lockedPath);
    ASSERT_NE(pLocked, nullptr);
    const struct {
        CDoodleDoc* pDoc;
        bool bEdit;
        std::string header;
    } cases[] = {
        {pNew, true, newTitle},
        {pChanged, true, "changed.cpp"},
        {pLocked, false, "locked.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        CDoodleView* pView = c.pDoc->GetTextView();
        if (c.bEdit) {
            Editor(c.pDoc).AddText("// changed\r\n");
            PumpMessages();
            ASSERT_TRUE(c.pDoc->IsModified());
        }
        HDC hDC = CreateCompatibleDC(NULL);
        CDC dc;
        dc.Attach(hDC);
        CPrintInfo info;
        pView->OnBeginPrinting(&dc, &info);
        EXPECT_EQ(std::string(pView->GetPrintState().strHeader), c.header) << "title " << (LPCSTR)c.pDoc->GetTitle();
        pView->OnEndPrinting(&dc, &info);
        dc.Detach();
        DeleteDC(hDC);
        // The job, in the spooler's queue and the Printing box, is named so too.
        m_device.strDocName.clear();
        PrintDirect(pView);
        EXPECT_EQ(m_device.strDocName, c.header) << "title " << (LPCSTR)c.pDoc->GetTitle();
    }
    SetFileAttributesA(lockedPath.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Line numbers asked for the print job only are there while it runs and
// gone afterwards.
TEST_F(TextPrintTest, PrintLineNumbersAreForTheJobOnly)
{
    m_pFrame->m_settings.nLineNumbers = 0;
    m_pFrame->m_editor.nPrintLineNumbers = 1;
    CDoodleDoc* pDoc = DocumentWithLines(50);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    CMFCScintilla& ed = pView->GetEditor();
    EXPECT_EQ(ed.Call(SCI_GETMARGINWIDTHN, CMFCScintilla::LINENUMBER_MARGIN), 0);
    HDC hDC = CreateCompatibleDC(NULL);
    CDC dc;
    dc.Attach(hDC);
    CPrintInfo info;
    pView->OnBeginPrinting(&dc, &info);
    EXPECT_GT(ed.Call(SCI_GETMARGINWIDTHN, CMFCScintilla::LINENUMBER_MARGIN), 0);
    pView->OnEndPrinting(&dc, &info);
    EXPECT_EQ(ed.Call(SCI_GETMARGINWIDTHN, CMFCScintilla::LINENUMBER_MARGIN), 0);
    dc.Detach();
    DeleteDC(hDC);
}

namespace {

BOOL CALLBACK FindPreview(HWND hWnd, LPARAM lParam)
{
    if (CQXPPreviewView* p = dynamic_cast<CQXPPreviewView*>(CWnd::FromHandlePermanent(hWnd))) {
        *reinterpret_cast<CQXPPreviewView**>(lParam) = p;
        return FALSE;
    }
    return TRUE;
}

} // namespace

namespace {

int CALLBACK CollectRecordTypes(HDC, HANDLETABLE*, const ENHMETARECORD* pRec, int, LPARAM lParam)
{
    reinterpret_cast<std::vector<DWORD>*>(lParam)->push_back(pRec->iType);
    return 1;
}

} // namespace

// Blanks, tabs and line ends shown on the screen (View > Whitespace, View >
// Line Endings) are not printed: the page is drawn as it is with them off
// (it carried a dot for every blank, an arrow for every tab and a "CRLF"
// box at every line's end), and the view shows them again after the job.
TEST_F(TextPrintTest, WhitespaceAndLineEndMarksAreNotPrinted)
{
    CDoodleDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    std::string text;
    for (int i = 1; i <= 40; i++)
        text += "int f" + std::to_string(i) + "(int a)\t{ return a; }  // row\r\n";
    Editor(pDoc).ReplaceAllText(text.c_str());
    CDoodleView* pView = pDoc->GetTextView();
    CMFCScintilla& editor = pView->GetEditor();
    auto printPage = [&] {
        std::vector<DWORD> records;
        MetafileJob job(pView);
        HENHMETAFILE hMeta = job.Print(1, 1);
        EXPECT_NE(hMeta, (HENHMETAFILE)NULL);
        if (hMeta != NULL) {
            EnumEnhMetaFile(NULL, hMeta, &CollectRecordTypes, &records, NULL);
            DeleteEnhMetaFile(hMeta);
        }
        return records;
    };
    const std::vector<DWORD> plain = printPage();
    ASSERT_FALSE(plain.empty());

    m_pFrame->m_settings.nWhitespace = 1;
    m_pFrame->m_settings.nLineEndings = 1;
    pView->SetWhitespace(TRUE);
    pView->SetLineEndings(TRUE);
    const std::vector<DWORD> marked = printPage();
    EXPECT_EQ(marked.size(), plain.size());
    EXPECT_TRUE(marked == plain) << "the page printed with the marks differs from the page without them";
    EXPECT_EQ(editor.Call(SCI_GETVIEWWS), 1);
    EXPECT_EQ(editor.Call(SCI_GETVIEWEOL), 1);
}

// Print Preview shows the editor's preview view with its toolbar in the
// main frame; Close gives the frame back. The toolbar is a command-bar
// toolbar standing alone in the frame: themed like the other bars, Print and
// Close with caption and icon, the page button with the picture of what it
// does, its own tooltips.
TEST_F(TextPrintTest, PrintPreviewShowsThePreviewViewWithItsToolbar)
{
    CDoodleDoc* pDoc = DocumentWithLines(300);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    PumpUntil([&] { return m_pFrame->IsInPreviewMode() != FALSE; });
    PumpMessages();
    ASSERT_TRUE(m_pFrame->IsInPreviewMode());
    CQXPPreviewView* pPreview = NULL;
    EnumChildWindows(m_pFrame->GetSafeHwnd(), &FindPreview, (LPARAM)&pPreview);
    ASSERT_NE(pPreview, nullptr);
    CQXPToolBar* pBar = pPreview->GetToolBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_TRUE(pBar->IsWindowVisible());
    char szClass[32] = "";
    GetClassNameA(pBar->GetSafeHwnd(), szClass, sizeof(szClass));
    EXPECT_STREQ(szClass, "QXPToolBar");
    EXPECT_TRUE(pBar->IsStandalone());
    EXPECT_EQ(::GetParent(pBar->GetSafeHwnd()), m_pFrame->GetSafeHwnd());
    EXPECT_EQ(pBar->GetDlgCtrlID(), (int)CQXPPreviewView::ID_TOOLBAR_BAR);
    // It takes the place of the framework's plain preview bar.
    HWND hPlain = ::GetDlgItem(m_pFrame->GetSafeHwnd(), AFX_IDW_PREVIEW_BAR);
    EXPECT_TRUE(hPlain == NULL || !::IsWindowVisible(hPlain));

    // The buttons of the preview toolbar resource; the two page pictures
    // are no buttons of their own.
    CQXPControls* pControls = pBar->GetControls();
    for (int nID : {(int)CQXPPreviewView::ID_PRINT, (int)AFX_ID_PREVIEW_NEXT, (int)AFX_ID_PREVIEW_PREV,
                    (int)CQXPPreviewView::ID_NUMPAGE, (int)AFX_ID_PREVIEW_ZOOMIN, (int)AFX_ID_PREVIEW_ZOOMOUT,
                    (int)CQXPPreviewView::ID_CLOSE}) {
        CQXPControl* pControl = pControls->FindControl(nID);
        ASSERT_NE(pControl, nullptr) << nID;
        EXPECT_TRUE(pControl->IsVisible()) << nID;
        EXPECT_FALSE(pControl->GetRect().IsRectEmpty()) << nID;
    }
    for (int nID : {(int)CQXPPreviewView::ID_ONEPAGE_ICON, (int)CQXPPreviewView::ID_TWOPAGE_ICON}) {
        CQXPControl* pControl = pControls->FindControl(nID);
        ASSERT_NE(pControl, nullptr) << nID;
        EXPECT_FALSE(pControl->IsVisible()) << nID;
    }
    for (int nID : {(int)CQXPPreviewView::ID_PRINT, (int)CQXPPreviewView::ID_CLOSE}) {
        CQXPControl* pControl = pControls->FindControl(nID);
        EXPECT_EQ(pControl->GetStyle(), (int)qxpButtonIconAndCaption) << nID;
        EXPECT_FALSE(CString(pControl->GetCaption()).IsEmpty()) << nID;
        // Caption beside the icon: wider than an icon button.
        EXPECT_GT(pControl->GetRect().Width(), pControls->FindControl(AFX_ID_PREVIEW_NEXT)->GetRect().Width()) << nID;
    }
    // One page shown: the button offers two.
    EXPECT_EQ(pPreview->GetPagesShown(), 1u);
    EXPECT_EQ(pPreview->GetPageButtonIcon(), (UINT)CQXPPreviewView::ID_TWOPAGE_ICON);
    EXPECT_EQ(pControls->FindControl(CQXPPreviewView::ID_NUMPAGE)->GetIconId(),
              (int)CQXPPreviewView::ID_TWOPAGE_ICON);
    EXPECT_GT(pView->GetPrintPageCount(), 1u);
    // The buttons talk to the preview: Next Page is there while pages follow.
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(pControls->FindControl(AFX_ID_PREVIEW_NEXT)->GetEnabled());
    EXPECT_FALSE(pControls->FindControl(AFX_ID_PREVIEW_PREV)->GetEnabled());
    // The bar follows the theme in force: the empty end of its band, and
    // the whole frame as a picture, under two themes.
    struct Look {
        int nTheme;
        const char* pszShot;
        COLORREF clrBand;
    } looks[] = {{qxpThemeOffice2003, "textdoc-preview-office2003.bmp", 0},
                 {qxpThemeWindows2000, "textdoc-preview-win2000.bmp", 0}};
    const int nThemeBefore = GetGlobalPaintManager()->GetCurrentTheme();
    for (Look& look : looks) {
        SetGlobalPaintManager(look.nTheme);
        pBar->Redraw();
        m_pFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpMessages();
        qmtest::WaitForStillWindow(m_pFrame->GetSafeHwnd());
        SaveScreenshot(m_pFrame, look.pszShot);
        CRect rcBand;
        pBar->GetWindowRect(&rcBand);
        HDC hScreen = ::GetDC(NULL);
        look.clrBand = ::GetPixel(hScreen, rcBand.right - 4, rcBand.CenterPoint().y);
        ::ReleaseDC(NULL, hScreen);
    }
    EXPECT_NE(looks[0].clrBand, looks[1].clrBand) << "the toolbar looks the same in both themes";
    SetGlobalPaintManager(nThemeBefore);
    m_pFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    qmtest::WaitForStillWindow(m_pFrame->GetSafeHwnd());
    SaveScreenshot(m_pFrame, "textdoc-preview.bmp");

    // The toolbar lies along the top of the frame, above the preview, as
    // wide as the preview.
    CRect rcBar, rcPreview;
    pBar->GetWindowRect(&rcBar);
    pPreview->GetWindowRect(&rcPreview);
    EXPECT_LE(rcBar.bottom, rcPreview.top);
    EXPECT_GT(rcBar.Height(), 16);
    EXPECT_EQ(rcBar.left, rcPreview.left);
    EXPECT_EQ(rcBar.right, rcPreview.right);
    // Tooltips of its own (no manager shows them).
    CQXPControl* pClose = pControls->FindControl(CQXPPreviewView::ID_CLOSE);
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    EXPECT_GE(pBar->OnToolHitTest(pClose->GetRect().CenterPoint(), &ti), 0);
    if (ti.lpszText != NULL && ti.lpszText != LPSTR_TEXTCALLBACKA)
        free(ti.lpszText);
    HWND hBar = pBar->GetSafeHwnd();

    // Two pages: the button's picture follows.
    pPreview->SendMessage(WM_COMMAND, CQXPPreviewView::ID_NUMPAGE, 0);
    PumpMessages();
    pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(pPreview->GetPagesShown(), 2u);
    EXPECT_EQ(pPreview->GetPageButtonIcon(), (UINT)CQXPPreviewView::ID_ONEPAGE_ICON);

    // Close on the toolbar ends the preview.
    pClose->OnExecute();
    PumpUntil([&] { return !m_pFrame->IsInPreviewMode(); });
    PumpMessages();
    EXPECT_FALSE(m_pFrame->IsInPreviewMode());
    EXPECT_FALSE(IsWindow(hBar));
}

// The wheel in the preview: zoomed out, each notch turns a page (towards
// the user the next, away the one before; half notches add up); zoomed in
// on a page taller than the window, it scrolls the page and stays on it.
// The wheel did nothing at all in the preview.
TEST_F(TextPrintTest, TheWheelTurnsPagesAndScrollsAZoomedPage)
{
    CDoodleDoc* pDoc = DocumentWithLines(300);
    ASSERT_NE(pDoc, nullptr);
    pDoc->GetTextView()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    PumpUntil([&] { return m_pFrame->IsInPreviewMode() != FALSE; });
    PumpMessages();
    CQXPPreviewView* pPreview = NULL;
    EnumChildWindows(m_pFrame->GetSafeHwnd(), &FindPreview, (LPARAM)&pPreview);
    ASSERT_NE(pPreview, nullptr);
    ASSERT_TRUE(qmtest::PumpUntilForeground(m_pFrame->GetSafeHwnd()));
    // The preview has the focus as it opens: the wheel goes to it.
    auto wheel = [&](int nDelta) {
        CRect rc;
        pPreview->GetWindowRect(&rc);
        qmtest::WheelAt(rc.CenterPoint(), nDelta);
        qmtest::PumpUntilInputHandled();
    };
    const struct {
        int nDelta;
        UINT nPage;
    } turns[] = {{-WHEEL_DELTA, 2}, {-WHEEL_DELTA, 3}, {WHEEL_DELTA, 2}, {-WHEEL_DELTA / 2, 2}, {-WHEEL_DELTA / 2, 3}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.nDelta);
        wheel(t.nDelta);
        EXPECT_EQ(pPreview->GetCurrentPage(), t.nPage);
    }

    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN, 0);
    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN, 0);
    CRect rcClient;
    pPreview->GetClientRect(&rcClient);
    const CRect rcTop = pPreview->GetPageRect(0);
    ASSERT_GT(rcTop.Height(), rcClient.Height());
    wheel(-WHEEL_DELTA);
    EXPECT_EQ(pPreview->GetCurrentPage(), 3u);
    const int nDown = rcTop.top - pPreview->GetPageRect(0).top;
    EXPECT_GT(nDown, 0) << "the zoomed page did not scroll";
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    ASSERT_TRUE(pPreview->GetScrollInfo(SB_VERT, &si));
    EXPECT_EQ(si.nPos, nDown);
    wheel(WHEEL_DELTA);
    EXPECT_EQ(pPreview->GetPageRect(0).top, rcTop.top);
    EXPECT_EQ(pPreview->GetCurrentPage(), 3u);

    pPreview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    PumpUntil([&] { return !m_pFrame->IsInPreviewMode(); });
}

namespace {

int CALLBACK CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* pRec, int, LPARAM lParam)
{
    std::vector<std::string>* pTexts = reinterpret_cast<std::vector<std::string>*>(lParam);
    if (pRec->iType == EMR_EXTTEXTOUTW) {
        const EMREXTTEXTOUTW* p = reinterpret_cast<const EMREXTTEXTOUTW*>(pRec);
        const WCHAR* pText = reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(p) + p->emrtext.offString);
        std::string s;
        for (DWORD i = 0; i < p->emrtext.nChars; i++)
            s += (char)pText[i];
        pTexts->push_back(s);
    } else if (pRec->iType == EMR_EXTTEXTOUTA) {
        const EMREXTTEXTOUTA* p = reinterpret_cast<const EMREXTTEXTOUTA*>(pRec);
        const char* pText = reinterpret_cast<const char*>(p) + p->emrtext.offString;
        pTexts->push_back(std::string(pText, p->emrtext.nChars));
    }
    return 1;
}

} // namespace

// The header of a page holds the document's path, the footer "Page <n>";
// the page's own text follows the page before.
TEST_F(TextPrintTest, HeaderAndFooterOfThePageDrawn)
{
    m_pFrame->m_editor.nPrintHeader = 1;
    m_pFrame->m_editor.nPrintFooter = 1;
    std::string path = m_temp.Path("printed.txt");
    std::string text;
    for (int i = 1; i <= 400; i++)
        text += "row " + std::to_string(i) + "\r\n";
    coretest::WriteBytes(path, text);
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();

    std::vector<std::string> texts;
    int nLinesPerPage = 0;
    {
        MetafileJob job(pView);
        ASSERT_GE(job.Pages(), 3u);
        nLinesPerPage = pView->GetPrintState().nLinesPerPage;
        // Pages 1 and 2 first, as a job prints them; then page 3 read.
        HENHMETAFILE hFirst = job.Print(1, 2);
        ASSERT_NE(hFirst, (HENHMETAFILE)NULL);
        DeleteEnhMetaFile(hFirst);
        HENHMETAFILE hMeta = job.Print(3, 3);
        ASSERT_NE(hMeta, (HENHMETAFILE)NULL);
        EnumEnhMetaFile(NULL, hMeta, &CollectText, &texts, NULL);
        DeleteEnhMetaFile(hMeta);
    }

    auto has = [&](const std::string& s) {
        for (const std::string& t : texts)
            if (t.find(s) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has(path)) << "header";
    EXPECT_TRUE(has("Page 3")) << "footer";
    EXPECT_FALSE(has("Page 2"));
    // Page 3 starts after two pages of lines (give or take the last line
    // of a page).
    EXPECT_TRUE(has("row " + std::to_string(2 * nLinesPerPage + 1)) || has("row " + std::to_string(2 * nLinesPerPage)));
    for (const std::string& t : texts)
        EXPECT_NE(t, "row 1");
}

// With no printer at all (Wine has none) Print and Print Preview say so
// once and open nothing: no second box, no empty preview.
TEST_F(TextDocTest, WithoutAPrinterPrintAndPreviewSaySoOnce)
{
    if (fx::IsPrintingAvailable())
        GTEST_SKIP() << "platform limit: this machine has a printer, so the no-printer path cannot be reached";
    CDoodleDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    for (UINT nID : {(UINT)ID_FILE_PRINT_PREVIEW, (UINT)ID_FILE_PRINT, (UINT)ID_FILE_PRINT_DIRECT}) {
        SCOPED_TRACE(nID);
        qmtest::MessageBoxRecorder boxes;
        pView->SendMessage(WM_COMMAND, nID, 0);
        PumpMessages();
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], "No printers are installed. Install a printer, then try again.");
        EXPECT_FALSE(m_pFrame->IsInPreviewMode());
    }
}

namespace {

// The texts of a printed page with where they start.
struct PrintedText {
    std::string text;
    POINT pt;
};

int CALLBACK CollectPlacedText(HDC, HANDLETABLE*, const ENHMETARECORD* pRec, int, LPARAM lParam)
{
    std::vector<PrintedText>* pTexts = reinterpret_cast<std::vector<PrintedText>*>(lParam);
    if (pRec->iType == EMR_EXTTEXTOUTW || pRec->iType == EMR_EXTTEXTOUTA) {
        const EMREXTTEXTOUTA* p = reinterpret_cast<const EMREXTTEXTOUTA*>(pRec);
        const BYTE* pChars = reinterpret_cast<const BYTE*>(p) + p->emrtext.offString;
        std::string s;
        for (DWORD i = 0; i < p->emrtext.nChars; i++)
            s += pRec->iType == EMR_EXTTEXTOUTW ? (char)reinterpret_cast<const WCHAR*>(pChars)[i] : (char)pChars[i];
        pTexts->push_back({s, {p->emrtext.ptlReference.x, p->emrtext.ptlReference.y}});
    }
    return 1;
}

} // namespace

// The page number lies below the text, on the sheet, whatever the bottom
// margin: none at all, or a common one.
TEST_F(TextPrintTest, ThePageNumberStaysOnTheSheet)
{
    m_pFrame->m_editor.nPrintHeader = 1;
    m_pFrame->m_editor.nPrintFooter = 1;
    CDoodleDoc* pDoc = DocumentWithLines(200);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    for (LONG nMargin : {0L, 600L}) {
        SCOPED_TRACE(nMargin);
        SetRect(&m_pFrame->m_editor.rcMargins, nMargin, nMargin, nMargin, nMargin);
        std::vector<PrintedText> texts;
        CRect rectPage;
        int nLine = 0, nTextBottom = 0;
        {
            MetafileJob job(pView);
            rectPage = job.m_rectPage;
            nLine = pView->GetPrintState().nLineHeight;
            // The text ends above the margin and the footer's band.
            nTextBottom =
                rectPage.bottom - MulDiv(nMargin, job.m_ref.GetDeviceCaps(LOGPIXELSY), 1000) - 2 * nLine;
            HENHMETAFILE hMeta = job.Print(1, 1);
            ASSERT_NE(hMeta, (HENHMETAFILE)NULL);
            EnumEnhMetaFile(NULL, hMeta, &CollectPlacedText, &texts, NULL);
            DeleteEnhMetaFile(hMeta);
        }

        const PrintedText* pFooter = NULL;
        for (const PrintedText& t : texts)
            if (t.text == "Page 1")
                pFooter = &t;
        ASSERT_NE(pFooter, nullptr);
        EXPECT_GE(pFooter->pt.y, nTextBottom);
        EXPECT_LE(pFooter->pt.y + nLine, rectPage.bottom);
    }
}

namespace {

// A text of a page with the alignment and colour it is drawn with: the
// metafile is played back and the device context asked at each text.
struct DrawnText {
    std::string text;
    UINT nAlign;
    COLORREF clrText;
};

int CALLBACK PlayAndCollectText(HDC hDC, HANDLETABLE* pTable, const ENHMETARECORD* pRec, int nObjects, LPARAM lParam)
{
    std::vector<DrawnText>* pTexts = reinterpret_cast<std::vector<DrawnText>*>(lParam);
    if (pRec->iType == EMR_EXTTEXTOUTW) {
        const EMREXTTEXTOUTW* p = reinterpret_cast<const EMREXTTEXTOUTW*>(pRec);
        const WCHAR* pText = reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(p) + p->emrtext.offString);
        std::string s;
        for (DWORD i = 0; i < p->emrtext.nChars; i++)
            s += (char)pText[i];
        pTexts->push_back({s, GetTextAlign(hDC), GetTextColor(hDC)});
    }
    PlayEnhMetaFileRecord(hDC, pTable, pRec, nObjects);
    return 1;
}

} // namespace

// The header and the page number are written from the top of their bands
// in the page's own colour on every page of a job, whatever the editing
// component left in the printer's device context after drawing the text
// (it draws on the baseline, in the colours of the styles): drawn on the
// baseline, the page number fell above its clipping band and only the tail
// of the "g" of "Page" was printed, and from the second page on the header
// went the same way.
TEST_F(TextPrintTest, HeaderAndPageNumberAreWholeOnEveryPage)
{
    m_pFrame->m_editor.nPrintHeader = 1;
    m_pFrame->m_editor.nPrintFooter = 1;
    SetRect(&m_pFrame->m_editor.rcMargins, 600, 600, 600, 600);
    std::string path = m_temp.Path("printed.cpp");
    std::string text;
    for (int i = 1; i <= 300; i++)
        text += "int row" + std::to_string(i) + "; // row " + std::to_string(i) + "\r\n";
    coretest::WriteBytes(path, text);
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();

    std::string header;
    std::vector<DrawnText> texts;
    UINT nAlignBefore = 0;
    COLORREF clrBefore = 0;
    {
        MetafileJob job(pView);
        ASSERT_GE(job.Pages(), 2u);
        // What a device context draws with before anything is printed on it.
        HDC hFresh = CreateEnhMetaFileA(job.m_ref.GetSafeHdc(), NULL, NULL, NULL);
        ASSERT_NE(hFresh, (HDC)NULL);
        nAlignBefore = GetTextAlign(hFresh);
        clrBefore = GetTextColor(hFresh);
        DeleteEnhMetaFile(CloseEnhMetaFile(hFresh));
        // Two pages on one device context, as the print loop draws them.
        HENHMETAFILE hMeta = job.Print(1, 2);
        ASSERT_NE(hMeta, (HENHMETAFILE)NULL);
        header = (LPCSTR)pView->GetPrintState().strHeader;
        HDC hPlay = CreateCompatibleDC(job.m_ref.GetSafeHdc());
        HBITMAP hBitmap =
            CreateCompatibleBitmap(job.m_ref.GetSafeHdc(), job.m_rectPage.Width(), job.m_rectPage.Height());
        HGDIOBJ hOld = SelectObject(hPlay, hBitmap);
        EnumEnhMetaFile(hPlay, hMeta, &PlayAndCollectText, &texts, &job.m_rectPage);
        SelectObject(hPlay, hOld);
        DeleteObject(hBitmap);
        DeleteDC(hPlay);
        DeleteEnhMetaFile(hMeta);
    }

    ASSERT_EQ(header, path);
    int nHeaders = 0, nFooters = 0;
    for (const DrawnText& t : texts) {
        if (t.text != header && t.text != "Page 1" && t.text != "Page 2")
            continue;
        (t.text == header ? nHeaders : nFooters)++;
        SCOPED_TRACE(t.text);
        EXPECT_EQ(t.nAlign, nAlignBefore);
        EXPECT_EQ(t.clrText, clrBefore);
    }
    EXPECT_EQ(nHeaders, 2);
    EXPECT_EQ(nFooters, 2);
}

namespace {

int CALLBACK CollectWideText(HDC, HANDLETABLE*, const ENHMETARECORD* pRec, int, LPARAM lParam)
{
    std::wstring* pText = reinterpret_cast<std::wstring*>(lParam);
    if (pRec->iType == EMR_EXTTEXTOUTW) {
        const EMREXTTEXTOUTW* p = reinterpret_cast<const EMREXTTEXTOUTW*>(pRec);
        const WCHAR* pChars = reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(p) + p->emrtext.offString);
        pText->append(pChars, p->emrtext.nChars);
    }
    return 1;
}

std::wstring WithoutBlanks(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text)
        if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n')
            out += c;
    return out;
}

} // namespace

// Every letter of the text is printed once, in order, over the pages: lines
// far longer than a page (a file kept on one line) wrap over several pages
// and the next page goes on where the one before stopped (a page that began
// inside such a line returned a start too far on, and the text in between
// was never printed), beside short lines, tabs and text in other scripts.
TEST_F(TextPrintTest, EveryLetterIsPrintedOnceOverThePages)
{
    const std::string cyrillic = "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"; // 6 letters
    std::string oneLine;
    for (int i = 0; oneLine.size() < 60000; i++)
        oneLine += "word" + std::to_string(i) + " ";
    std::string mixed;
    for (int i = 0; i < 150; i++) {
        mixed += "row" + std::to_string(i) + "\tcol\t" + cyrillic;
        if (i % 9 == 0)
            mixed += " " + std::string(700, 'x');
        mixed += "\r\n";
    }
    const struct {
        const char* pszWhat;
        std::string text;
    } cases[] = {
        {"one line of many pages", oneLine},
        {"long lines between short ones", mixed + oneLine + "\r\n" + mixed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CDoodleDoc* pDoc = NewDocument();
        ASSERT_NE(pDoc, nullptr);
        Editor(pDoc).ReplaceAllText(c.text.c_str());
        CDoodleView* pView = pDoc->GetTextView();
        std::wstring printed;
        std::vector<Sci_Position> starts;
        UINT nPages = 0;
        {
            MetafileJob job(pView);
            nPages = job.Pages();
            for (UINT nPage = 1; nPage <= nPages; nPage++) {
                HENHMETAFILE hMeta = job.Print(nPage, nPage);
                ASSERT_NE(hMeta, (HENHMETAFILE)NULL);
                EnumEnhMetaFile(NULL, hMeta, &CollectWideText, &printed, NULL);
                DeleteEnhMetaFile(hMeta);
            }
            starts = pView->GetPrintState().pageStarts;
        }

        ASSERT_EQ(starts.size(), (size_t)nPages + 1);
        for (size_t i = 1; i < starts.size(); i++)
            EXPECT_GT(starts[i], starts[i - 1]) << "page " << i;
        EXPECT_EQ(starts.back(), (Sci_Position)c.text.size()) << "the last page ends where the text does";
        const std::wstring expected = WithoutBlanks(std::wstring(fx::ToWide(c.text.c_str()).GetString()));
        const std::wstring got = WithoutBlanks(printed);
        EXPECT_EQ(got.size(), expected.size()) << nPages << " pages";
        EXPECT_TRUE(got == expected) << "the printed text differs from the document";
    }
}

// The preview's keys, typed: Page Down and Page Up turn the pages, Escape
// closes the preview and gives the keyboard back to the document.
TEST_F(TextPrintTest, ThePreviewsKeysTurnPagesAndEscapeClosesIt)
{
    CDoodleDoc* pDoc = DocumentWithLines(300);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    PumpUntil([&] { return m_pFrame->IsInPreviewMode() != FALSE; });
    PumpMessages();
    CQXPPreviewView* pPreview = NULL;
    EnumChildWindows(m_pFrame->GetSafeHwnd(), &FindPreview, (LPARAM)&pPreview);
    ASSERT_NE(pPreview, nullptr);
    ASSERT_TRUE(qmtest::PumpUntilForeground(m_pFrame->GetSafeHwnd()));
    ASSERT_GT(pView->GetPrintPageCount(), 2u);
    const struct {
        WORD vk;
        UINT nPage;
    } keys[] = {{VK_NEXT, 2}, {VK_NEXT, 3}, {VK_PRIOR, 2}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.vk);
        qmtest::KeyStroke(k.vk);
        qmtest::PumpUntilInputHandled();
        EXPECT_EQ(pPreview->GetCurrentPage(), k.nPage);
    }
    qmtest::KeyStroke(VK_ESCAPE);
    qmtest::PumpUntilInputHandled();
    PumpUntil([&] { return !m_pFrame->IsInPreviewMode(); });
    EXPECT_FALSE(m_pFrame->IsInPreviewMode());
    EXPECT_EQ(::GetFocus(), pView->GetEditor().GetSafeHwnd());
}

namespace {

// A printer whose device context records the whole job into one enhanced
// metafile; the job's pages are read back from it.
class MetafilePrintDevice : public fx::PrintDevice {
public:
    int nStartPage = 0;
    int nStartDoc = 0;
    HDC CreatePrinterDC(BOOL) override
    {
        HDC hRef = CreateCompatibleDC(NULL);
        HDC hDC = CreateEnhMetaFileA(hRef, NULL, NULL, NULL);
        DeleteDC(hRef);
        return hDC;
    }
    BOOL ProvidesDC() const override { return TRUE; }
    int StartDoc(HDC, const DOCINFOA*) override { return ++nStartDoc; }
    int StartPage(HDC) override { return ++nStartPage; }
    int EndPage(HDC) override { return 1; }
    int EndDoc(HDC) override { return 1; }
    int AbortDoc(HDC) override { return 1; }
};

// The page numbers of the footers a job printed, in order.
std::vector<std::string> FooterPages(CPrintInfo& info)
{
    std::vector<PrintedText> texts;
    HENHMETAFILE hMeta = CloseEnhMetaFile(info.m_pPD->m_pd.hDC);
    info.m_pPD->m_pd.hDC = NULL;
    if (hMeta != NULL) {
        EnumEnhMetaFile(NULL, hMeta, &CollectPlacedText, &texts, NULL);
        DeleteEnhMetaFile(hMeta);
    }
    std::vector<std::string> pages;
    for (const PrintedText& t : texts)
        if (t.text.compare(0, 5, "Page ") == 0)
            pages.push_back(t.text.substr(5));
    return pages;
}

} // namespace

// The pages chosen in the print dialog (answered before the view counts its
// pages) print as far as the document has them: pages 5-8 of a three-page
// document printed page 3, now they print nothing and the user is told.
TEST_F(TextPrintTest, AChosenRangePrintsThePagesTheDocumentHas)
{
    m_pFrame->m_editor.nPrintFooter = 1;
    CDoodleDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pView = pDoc->GetTextView();
    // Lines enough for two pages and a part of a third.
    UINT nLinesPerPage = 0;
    {
        MetafileJob job(pView);
        nLinesPerPage = (UINT)pView->GetPrintState().nLinesPerPage;
    }
    ASSERT_GT(nLinesPerPage, 3u);
    std::string text;
    for (UINT i = 1; i <= 2 * nLinesPerPage + nLinesPerPage / 2; i++)
        text += "line " + std::to_string(i) + "\r\n";
    Editor(pDoc).ReplaceAllText(text.c_str());
    {
        MetafileJob job(pView);
        ASSERT_EQ(3u, job.Pages());
    }

    const struct {
        const char* pszWhat;
        UINT nFrom, nTo;
        std::vector<std::string> pages;
        size_t nBoxes;
    } cases[] = {
        {"pages 2-3", 2, 3, {"2", "3"}, 0},
        {"pages 2-8, partly past the end", 2, 8, {"2", "3"}, 0},
        {"pages 5-8, wholly past the end", 5, 8, {}, 1},
        {"pages 0-1", 0, 1, {"1"}, 0},
        {"pages 3-1, from after to", 3, 1, {"3", "2", "1"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        MetafilePrintDevice device;
        fx::SetPrintDevice(&device);
        CPrintInfo info;
        info.m_pPD->m_pd.Flags |= PD_PAGENUMS;
        info.m_pPD->m_pd.nFromPage = (WORD)c.nFrom;
        info.m_pPD->m_pd.nToPage = (WORD)c.nTo;
        ASSERT_TRUE(pView->OnPreparePrinting(&info));
        qmtest::MessageBoxRecorder boxes;
        fx::RunPrintJob(pView, &info);
        fx::SetPrintDevice(&m_device);
        EXPECT_EQ(c.pages, FooterPages(info));
        EXPECT_EQ((int)c.pages.size(), device.nStartPage);
        EXPECT_EQ(c.pages.empty() ? 0 : 1, device.nStartDoc);
        ASSERT_EQ(c.nBoxes, boxes.Texts().size());
        if (c.nBoxes > 0)
            EXPECT_EQ("Nothing was printed: the pages chosen are past the end of the document, whose last page is 3.",
                      boxes.Texts()[0]);
        // The view is back as it was for editing.
        EXPECT_EQ(1u, pView->GetPrintState().pageStarts.size());
    }
}

// A document of one empty line, or of an empty line and its line end,
// prints one page.
TEST_F(TextPrintTest, ADocumentOfOneEmptyLinePrintsOnePage)
{
    m_pFrame->m_editor.nPrintFooter = 1;
    for (const char* pszText : {"", "\r\n"}) {
        SCOPED_TRACE(std::string("\"") + (*pszText ? "\\r\\n" : "") + "\"");
        CDoodleDoc* pDoc = NewDocument();
        ASSERT_NE(pDoc, nullptr);
        Editor(pDoc).ReplaceAllText(pszText);
        CDoodleView* pView = pDoc->GetTextView();
        MetafilePrintDevice device;
        fx::SetPrintDevice(&device);
        CPrintInfo info;
        ASSERT_TRUE(pView->OnPreparePrinting(&info));
        EXPECT_TRUE(fx::RunPrintJob(pView, &info));
        fx::SetPrintDevice(&m_device);
        EXPECT_EQ(std::vector<std::string>({"1"}), FooterPages(info));
        EXPECT_EQ(1, device.nStartPage);
    }
}
