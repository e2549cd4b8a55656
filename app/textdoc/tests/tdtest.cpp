// tdtest.cpp - support for the text document tests.
#include "tdtest.h"

#include <resource.h>


#include <stdio.h>

namespace tdtest {

namespace {

// Module handle for the component; set once by SciEnvironment::SetUp and kept loaded for the life
// of the test process.
HMODULE g_scilexer = NULL;

// Registered as a googletest global environment, so SetUp runs once before the first test and
// every test can assume the component's window classes exist.
class SciEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Unbuffered stdout makes printed output appear at once, in order with googletest's own
        // output, even if the process dies mid-test.
        setvbuf(stdout, NULL, _IONBF, 0);
        // The program loads the component at start-up; so do the tests.
        g_scilexer = LoadLibraryA("scilexer.dll");
        ASSERT_NE(g_scilexer, (HMODULE)NULL) << "scilexer.dll must be in the bin folder";
    }
};

::testing::Environment* const g_sciEnvironment = ::testing::AddGlobalTestEnvironment(new SciEnvironment);

} // namespace

// Routes the IDC_EDITOR command to a counter, so tests can check how many times that command
// reached the main frame.
BEGIN_MESSAGE_MAP(CTestMainFrame, CEditorFrameStub)
    ON_COMMAND(CDoodleView::IDC_EDITOR, OnDeleteLine)
END_MESSAGE_MAP()

CTestMainFrame::CTestMainFrame()
{
    // Zeroing first gives every settings field not set below a value of zero; pszFontFace points
    // into the frame's own m_szFace buffer, so it stays valid as long as the frame does.
    ZeroMemory(&m_settings, sizeof(m_settings));
    lstrcpyA(m_szFace, "Courier New");
    m_settings.pszFontFace = m_szFace;
    m_settings.nFontSize = 10;
    m_settings.nTabWidth = 4;
    m_settings.nTabsAsSpaces = 1;
    m_settings.clrBrace = RGB(0, 0, 255);
    m_settings.clrBraceBad = RGB(255, 0, 0);
    m_settings.clrCaretLine = RGB(255, 255, 200);
    m_settings.nCaretLineAlpha = 256;
    m_settings.nLineNumbers = 1;
    // Editor defaults keep tests from printing headers, writing backups or restoring files unless
    // a test turns them on, as KeepBackups does.
    m_editor.nPrintHeader = 0;
    m_editor.nPrintFooter = 0;
    m_editor.nMetric = 0;
    m_editor.nPrintLineNumbers = 0;
    SetRectEmpty(&m_editor.rcMargins);
    m_editor.nBackupEnabled = 0;
    m_editor.nBackupVersions = 1;
    m_editor.nDeleteBackupsOnExit = 0;
    m_editor.nReuseOutputWindows = 0;
    m_editor.nResetUndoOnSave = 0;
    m_editor.nRememberOpenFiles = 0;
    m_editor.nTabsActive = 0;
}

CTestMainFrame::~CTestMainFrame() = default;

// Only counts; the command has no other effect in the test frame.
void CTestMainFrame::OnDeleteLine()
{
    m_nDeleteLineCommands++;
}

// The frame becomes the application's main window and gets a fixed 900x650 size, so layout and
// scroll measurements are the same in every test; the template is built only after the frame has
// loaded.
void TextDocTest::SetUp()
{
    m_pFrame = new CTestMainFrame;
    ASSERT_TRUE(m_pFrame->LoadFrame(IDR_MAINFRAME));
    AfxGetApp()->m_pMainWnd = m_pFrame;
    m_pFrame->SetWindowPos(NULL, 0, 0, 900, 650, SWP_NOZORDER);
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->UpdateWindow();
    m_pTemplate = new CMultiDocTemplate(IDR_TEXTTYPE, RUNTIME_CLASS(CDoodleDoc), RUNTIME_CLASS(CDoodleFrame),
                                        RUNTIME_CLASS(CDoodleView));
    m_pTemplate->LoadTemplate();
}

// Static document state is reset first so nothing leaks into the next test; documents are closed
// and messages pumped before the frame is destroyed, and pointers are cleared so a second TearDown
// does nothing.
void TextDocTest::TearDown()
{
    CDoodleDoc::SetSaveAsPrompt(NULL);
    CDoodleDoc::SetOpenOptions(CTextOpenOptions());
    if (m_pTemplate != NULL)
        m_pTemplate->CloseAllDocuments(TRUE);
    PumpMessages();
    if (m_pFrame != NULL && m_pFrame->GetSafeHwnd() != NULL)
        m_pFrame->DestroyWindow();
    AfxGetApp()->m_pMainWnd = NULL;
    delete m_pTemplate;
    m_pTemplate = NULL;
    m_pFrame = NULL;
}

// Options passed here stay in force for later opens until TearDown resets them; the result is NULL
// if opening fails or the document is not a CDoodleDoc.
CDoodleDoc* TextDocTest::Open(const std::string& path, const CTextOpenOptions* pOptions)
{
    if (pOptions != NULL)
        CDoodleDoc::SetOpenOptions(*pOptions);
    CDocument* pDoc = m_pTemplate->OpenDocumentFile(path.c_str());
    PumpMessages();
    return dynamic_cast<CDoodleDoc*>(pDoc);
}

CDoodleDoc* TextDocTest::OpenNumberedLines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string path = m_temp.Path("lines.txt");
    coretest::WriteBytes(path, text);
    return Open(path);
}

CSplitterWnd* TextDocTest::OpenWideSplitInTwo()
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + " " + std::string(400, (char)('a' + i % 26)) + "\n";
    const std::string path = m_temp.Path("wide.txt");
    coretest::WriteBytes(path, text);
    CDoodleDoc* pDoc = Open(path);
    CSplitterWnd* pSplit = pDoc != NULL ? SplitInTwo(pDoc) : NULL;
    if (pSplit == NULL)
        return NULL;
    FrameOf(pDoc)->SetWordWrap(FALSE);
    FrameOf(pDoc)->SetRuler(TRUE);
    return pSplit;
}

CDoodleDoc* TextDocTest::NewDocument()
{
    // A NULL path makes the template create a new untitled document.
    CDocument* pDoc = m_pTemplate->OpenDocumentFile(NULL);
    PumpMessages();
    return dynamic_cast<CDoodleDoc*>(pDoc);
}

int TextDocTest::DocumentCount()
{
    int n = 0;
    POSITION pos = m_pTemplate->GetFirstDocPosition();
    while (pos != NULL) {
        m_pTemplate->GetNextDoc(pos);
        n++;
    }
    return n;
}

// Backups go to a folder under the test's temp directory, so each test starts with none.
void TextDocTest::KeepBackups(int nVersions)
{
    m_pFrame->m_editor.nBackupEnabled = 1;
    m_pFrame->m_editor.nBackupVersions = nVersions;
    m_pFrame->m_editor.strBackupFolder = m_temp.Path("backups").c_str();
}

CDoodleDoc* TextDocTest::OpenKeepingBackups(int nVersions, std::string& path, std::string& original)
{
    KeepBackups(nVersions);
    path = m_temp.Path("utf8-nobom-lf.txt");
    // Working on a copy keeps the fixture unchanged; original holds the bytes before opening, for
    // comparison after a save.
    EXPECT_TRUE(CopyFileA(coretest::FixturePath("text/utf8-nobom-lf.txt").c_str(), path.c_str(), FALSE));
    original = coretest::ReadBytes(path);
    return Open(path);
}

void TextDocTest::LoadLexers()
{
    // ASSERT in a void helper only leaves the helper, so callers must check for fatal failures
    // themselves; more than one lexer must load.
    ASSERT_TRUE(m_pFrame->m_lexers.LoadAll(coretest::FixturePath("config/set1").c_str()));
    ASSERT_GT(m_pFrame->m_lexers.GetCount(), 1);
}

std::string EditorText(CMFCScintilla& editor)
{
    Sci_Position n = editor.GetLength();
    // One extra byte holds the terminator GetTextRange writes, then is cut off; an empty editor
    // gives n = 0 and an empty string.
    std::string s((size_t)n + 1, '\0');
    editor.GetTextRange(0, n, &s[0]);
    s.resize((size_t)n);
    return s;
}

CMFCScintilla& Editor(CDoodleDoc* pDoc)
{
    return *pDoc->GetEditor();
}

CDoodleFrame* FrameOf(CDoodleDoc* pDoc)
{
    return dynamic_cast<CDoodleFrame*>(pDoc->GetTextFrame());
}

std::string LexerName(CMFCScintilla& editor)
{
    char buf[128] = "";
    // The first call only asks for the name length; names that are empty or do not fit in 128
    // bytes yield an empty string.
    sptr_t n = editor.Call(SCI_GETLEXERLANGUAGE, 0, 0);
    if (n <= 0 || n >= (sptr_t)sizeof(buf))
        return std::string();
    editor.Call(SCI_GETLEXERLANGUAGE, 0, (sptr_t)buf);
    return buf;
}

static BOOL CALLBACK FindFileDialog(HWND hWnd, LPARAM lParam)
{
    char cls[32] = "";
    GetClassNameA(hWnd, cls, sizeof(cls));
    // Hidden windows and windows of any other class are skipped; returning TRUE keeps the
    // enumeration going.
    if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(hWnd))
        return TRUE;
    FileDialogWindows* p = reinterpret_cast<FileDialogWindows*>(lParam);
    for (HWND hChild = FindWindowExA(hWnd, NULL, "#32770", NULL); hChild != NULL;
         hChild = FindWindowExA(hWnd, hChild, "#32770", NULL)) {
        // The file dialog is recognised by a child dialog holding the encoding control; returning
        // FALSE stops the search at the first match.
        if (GetDlgItem(hChild, IDC_FILE_ENCODING) != NULL) {
            p->hDlg = hWnd;
            p->hExtra = hChild;
            return FALSE;
        }
    }
    return TRUE;
}

FileDialogWindows FindFileDialogWindows()
{
    FileDialogWindows w;
    // Only windows of the calling thread are searched, so the dialog must belong to the test's UI
    // thread.
    EnumThreadWindows(GetCurrentThreadId(), &FindFileDialog, (LPARAM)&w);
    return w;
}

std::string SaveScreenshot(CWnd* pWnd, const char* name)
{
    CRect rc;
    pWnd->GetWindowRect(&rc);
    HDC hScreen = GetDC(NULL);
    HDC hMem = CreateCompatibleDC(hScreen);
    HBITMAP hBmp = CreateCompatibleBitmap(hScreen, rc.Width(), rc.Height());
    HGDIOBJ hOld = SelectObject(hMem, hBmp);
    // Copies from the screen, not the window, so anything covering the window is captured too.
    BitBlt(hMem, 0, 0, rc.Width(), rc.Height(), hScreen, rc.left, rc.top, SRCCOPY);
    SelectObject(hMem, hOld);

    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = rc.Width();
    bih.biHeight = rc.Height();
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    // BMP rows are padded to four bytes; a width of 5 needs 15 bytes, rounded up to 16.
    int nStride = ((rc.Width() * 3 + 3) / 4) * 4;
    std::string pixels((size_t)nStride * rc.Height(), '\0');
    // A positive biHeight makes rows come back bottom-up, the order a BMP file stores them; the
    // bitmap was deselected first, as GetDIBits requires.
    GetDIBits(hMem, hBmp, 0, rc.Height(), &pixels[0], (BITMAPINFO*)&bih, DIB_RGB_COLORS);
    DeleteObject(hBmp);
    DeleteDC(hMem);
    ReleaseDC(NULL, hScreen);

    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42;
    bfh.bfOffBits = sizeof(bfh) + sizeof(bih);
    bfh.bfSize = bfh.bfOffBits + (DWORD)pixels.size();
    std::string file((const char*)&bfh, sizeof(bfh));
    file.append((const char*)&bih, sizeof(bih));
    file += pixels;
    // The file is written next to the binary folder, and its path is returned for the test to
    // report.
    std::string out = std::string(QM_BIN_DIR) + "/../" + name;
    coretest::WriteBytes(out, file);
    return out;
}

CSplitterWnd* SplitInTwo(CDoodleDoc* pDoc)
{
    CDoodleFrame* pFrame = pDoc != NULL ? FrameOf(pDoc) : NULL;
    // Splits at 120 pixels; NULL unless the split succeeds and exactly two rows exist after
    // pending messages are handled.
    if (pFrame == NULL || !pFrame->GetSplitter().SplitRow(120))
        return NULL;
    PumpMessages();
    return pFrame->GetSplitter().GetRowCount() == 2 ? &pFrame->GetSplitter() : NULL;
}

CDoodleView* SplitTopPane(CDoodleDoc* pDoc)
{
    CSplitterWnd* pSplit = SplitInTwo(pDoc);
    return pSplit != NULL ? dynamic_cast<CDoodleView*>(pSplit->GetPane(0, 0)) : NULL;
}

SCROLLINFO ScrollBarInfo(CScrollBar* pBar)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ::GetScrollInfo(pBar->m_hWnd, SB_CTL, &si);
    return si;
}

void Type(CMFCScintilla& editor, const std::string& text)
{
    for (char ch : text) {
        if (ch == '\n') {
            // Newlines are sent as Return key presses rather than characters, so the editor
            // handles them as the Enter key.
            editor.SendMessage(WM_KEYDOWN, VK_RETURN, 0x001C0001);
            editor.SendMessage(WM_KEYUP, VK_RETURN, 0xC01C0001);
        } else {
            // Casting through BYTE keeps bytes above 127 from sign-extending into a wrong WPARAM.
            editor.SendMessage(WM_CHAR, (WPARAM)(BYTE)ch, 1);
        }
    }
}

} // namespace tdtest
