// The test application of the document/view tests.
#include "DocViewTestApp.h"

#include <shlobj.h>

namespace dvtest {

// ---------------------------------------------------------------------------
// The application

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRouteCmd)
    ON_COMMAND(ID_TEST_APPCMD, OnAppCmd)
    ON_COMMAND(ID_FILE_NEW, OnAppFileNew)
END_MESSAGE_MAP()

CDocument* TestApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    // Only the part after the last backslash is logged, so log text does not depend on the
    // temporary folder. A name without a backslash is logged whole.
    const char* pszName = strrchr(lpszFileName, '\\');
    Log::Add("app open %s", pszName != NULL ? pszName + 1 : lpszFileName);
    return CWinApp::OpenDocumentFile(lpszFileName);
}

void TestApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    // Recent-list additions are trimmed and logged the same way before the base list takes the
    // full path.
    const char* pszName = strrchr(lpszPathName, '\\');
    Log::Add("app recent %s", pszName != NULL ? pszName + 1 : lpszPathName);
    CWinApp::AddToRecentFileList(lpszPathName);
}

void TestApp::OnAppFileNew()
{
    Log::Add("app file new");
    // The program's own File New: a new document of the first template.
    CDocManager* pManager = AfxGetDocManager();
    // With no document manager installed, File New only writes its log entry.
    if (pManager != NULL)
        pManager->OnFileNew();
}

BOOL TestApp::OnRouteCmd(UINT)
{
    Log::Add("app");
    // FALSE tells command routing that the command was not handled, so the log records the
    // application's turn without claiming the command.
    return FALSE;
}

void TestApp::OnAppCmd()
{
    Log::Add("app command");
}

TestApp& App()
{
    // The function-local static is built on the first call. s_appAtStart forces that call during
    // static initialisation.
    static TestApp s_app;
    return s_app;
}

// The application object exists before any test runs.
static TestApp& s_appAtStart = App();

// ---------------------------------------------------------------------------
// Documents

IMPLEMENT_DYNCREATE(TextDoc, CDocument)
IMPLEMENT_DYNCREATE(DataDoc, TextDoc)

int TextDoc::s_nFailSaveAfter = -1;
// s_nAlive rises in the constructor and falls in the destructor, so it counts live TextDoc and
// DataDoc objects. s_nFailSaveAfter at -1 means saving never fails.
int TextDoc::s_nAlive = 0;

BEGIN_MESSAGE_MAP(TextDoc, CDocument)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRouteCmd)
    ON_COMMAND(ID_TEST_DOCCMD, OnDocCmd)
END_MESSAGE_MAP()

TextDoc::TextDoc() { s_nAlive++; }
TextDoc::~TextDoc() { s_nAlive--; }

void TextDoc::Serialize(CArchive& ar)
{
    CFile* pFile = ar.GetFile();
    if (ar.IsLoading()) {
        // Loading does not use an archived format. It reads the whole file length into a string
        // with one Read, and an empty file skips the Read. Assigning through c_str() stops the
        // text at the first NUL byte.
        ULONGLONG n = pFile->GetLength();
        std::string s((size_t)n, '\0');
        if (n != 0)
            ar.Read(&s[0], (UINT)n);
        m_text = s.c_str();
    } else {
        int nLen = m_text.GetLength();
        // Example: with s_nFailSaveAfter 3 and text "changed" (length 7), only "cha" is written
        // before a diskFull exception. A value of 7 or more, or -1, saves everything.
        if (s_nFailSaveAfter >= 0 && s_nFailSaveAfter < nLen) {
            // Part of the data goes out, then the disk is full.
            ar.Write((LPCSTR)m_text, (UINT)s_nFailSaveAfter);
            // Flushing before the throw makes the partial bytes reach the file.
            ar.Flush();
            AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, pFile->GetFilePath());
        }
        ar.Write((LPCSTR)m_text, (UINT)nLen);
    }
}

BOOL TextDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    // The text is cleared and logged only after the base new-document step succeeds. A failure
    // returns FALSE without a log entry.
    m_text.Empty();
    Log::Add("new document");
    return TRUE;
}

BOOL TextDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    // The entry is logged before the base open, so it appears even when opening fails.
    Log::Add("open document");
    return CDocument::OnOpenDocument(lpszPathName);
}

BOOL TextDoc::OnRouteCmd(UINT)
{
    Log::Add("document");
    return FALSE;
}

void TextDoc::OnDocCmd()
{
    Log::Add("document command");
}

// ---------------------------------------------------------------------------
// Views and frames

IMPLEMENT_DYNCREATE(TextView, CView)
IMPLEMENT_DYNCREATE(DataView, TextView)

BEGIN_MESSAGE_MAP(TextView, CView)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRouteCmd)
    ON_COMMAND(ID_TEST_VIEWCMD, OnViewCmd)
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

void TextView::OnDraw(CDC* pDC)
{
    TextDoc* pDoc = GetDoc();
    // A view without a document draws nothing. Otherwise the whole text is drawn at the top-left
    // corner.
    if (pDoc != NULL)
        pDC->TextOut(0, 0, pDoc->m_text, pDoc->m_text.GetLength());
}

void TextView::OnInitialUpdate()
{
    // The base call goes on to the virtual OnUpdate, so each initial update adds one to m_nUpdates
    // as well as to m_nInitialUpdates.
    m_nInitialUpdates++;
    Log::Add("initial update");
    CView::OnInitialUpdate();
}

void TextView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    m_nUpdates++;
    CView::OnUpdate(pSender, lHint, pHint);
}

void TextView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

BOOL TextView::OnRouteCmd(UINT)
{
    Log::Add("view");
    return FALSE;
}

void TextView::OnViewCmd()
{
    Log::Add("view command");
}

void TextView::OnHScroll(UINT, UINT, CScrollBar*)
{
    // Horizontal scroll messages are only counted. Nothing scrolls.
    m_nHScrolls++;
}

LRESULT TextView::OnHelpHitTest(WPARAM, LPARAM)
{
    // The same value is returned for every point, and both parameters are ignored.
    return 0x20000 + 4242;
}

IMPLEMENT_DYNCREATE(TextFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(TextFrame, CMDIChildWnd)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRouteCmd)
    ON_COMMAND(ID_TEST_CHILDACCEL, OnChildAccel)
END_MESSAGE_MAP()

BOOL TextFrame::OnRouteCmd(UINT)
{
    Log::Add("child frame");
    return FALSE;
}

void TextFrame::OnChildAccel()
{
    Log::Add("child accelerator");
}

IMPLEMENT_DYNCREATE(SplitFrame, CMDIChildWnd)

BOOL SplitFrame::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext)
{
    // Two rows, one column and a minimum pane of 10x10. The splitter owns both scroll bars, and
    // the context goes on to the panes it creates.
    return m_wndSplitter.Create(this, 2, 1, CSize(10, 10), pContext,
                                WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT);
}

IMPLEMENT_DYNCREATE(MainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWnd)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRouteCmd)
    ON_COMMAND(ID_TEST_FRAMECMD, OnFrameCmd)
    ON_COMMAND(ID_TEST_ACCEL, OnAccelCmd)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

BOOL MainFrame::OnRouteCmd(UINT)
{
    Log::Add("main frame");
    return FALSE;
}

void MainFrame::OnFrameCmd()
{
    Log::Add("frame command");
}

void MainFrame::OnAccelCmd()
{
    Log::Add("accelerator");
}

void MainFrame::WinHelp(DWORD_PTR dwData, UINT)
{
    // Help requests are recorded instead of starting help, so tests can check each dwData that was
    // asked for.
    m_helpCalls.push_back(dwData);
}

FileDialogTypist::FileDialogTypist(const std::string& strName) : m_strName(strName)
{
    DWORD dwProcess = GetCurrentProcessId();
    // The thread uses this object. The destructor sets m_bStop and joins, so the thread never
    // outlives it. The loop gives up after 300 passes of 100 ms, which is thirty seconds.
    m_thread = std::thread([this, dwProcess] {
        for (int i = 0; i < 300 && !m_bStop; i++) {
            Sleep(100);
            // "#32770" is the dialog window class. Only a visible dialog owned by this process is
            // answered.
            HWND hDlg = FindWindowA("#32770", NULL);
            DWORD dwOwner = 0;
            // A dialog not yet shown may still be setting its own starting
            // name, over the one typed: wait until it shows.
            if (hDlg == NULL || (GetWindowThreadProcessId(hDlg, &dwOwner), dwOwner != dwProcess) ||
                !IsWindowVisible(hDlg))
                continue;
            // The file-name box: the combo box of the Explorer form, else
            // the edit box.
            HWND hName = GetDlgItem(hDlg, 0x47C);
            if (hName == NULL)
                hName = GetDlgItem(hDlg, 0x480);
            if (hName == NULL)
                continue;
            SendMessageA(hName, WM_SETTEXT, 0, (LPARAM)m_strName.c_str());
            char szTyped[1024] = "";
            SendMessageA(hName, WM_GETTEXT, sizeof(szTyped), (LPARAM)szTyped);
            // The name is read back. If the box did not take it yet, the next pass tries again.
            if (m_strName != szTyped)
                continue;
            // OK is posted rather than sent, so this thread does not wait on the dialog's thread.
            // m_bTyped is set only after OK is posted.
            PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
            m_bTyped = true;
            return;
        }
    });
}

FileDialogTypist::~FileDialogTypist()
{
    // Setting m_bStop ends the loop at its next check. The join then waits for the thread to
    // finish.
    m_bStop = true;
    m_thread.join();
}

HGLOBAL MakeDrop(const std::vector<std::string>& files)
{
    // The size is the header, each name with its NUL, and one more NUL that ends the list. For
    // example, the single name "a.dat" needs sizeof(DROPFILES) + 1 + 6 bytes.
    size_t cb = sizeof(DROPFILES) + 1;
    for (const std::string& f : files)
        cb += f.size() + 1;
    // GMEM_ZEROINIT leaves the final terminator and any header fields not set here as zero.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cb);
    DROPFILES* p = static_cast<DROPFILES*>(GlobalLock(h));
    // The names start right after the header and are single-byte strings, since fWide is FALSE.
    p->pFiles = sizeof(DROPFILES);
    p->fWide = FALSE;
    char* psz = reinterpret_cast<char*>(p + 1);
    for (const std::string& f : files) {
        memcpy(psz, f.c_str(), f.size() + 1);
        psz += f.size() + 1;
    }
    GlobalUnlock(h);
    return h;
}

// ---------------------------------------------------------------------------
// The fixture

void DocViewTest::SetUp()
{
    Log::Clear();
    // The log and the save failure are reset so one test's settings never reach the next.
    TextDoc::s_nFailSaveAfter = -1;
    char szKey[96];
    // The key name is built from the process id and tick count, so separate runs do not share
    // stored settings.
    snprintf(szKey, sizeof(szKey), "FxDocViewTest_%lu_%lu", GetCurrentProcessId(), GetTickCount());
    m_regKey = szKey;
    CWinApp& app = App();
    // Any previous key string is freed and cleared before SetRegistryKey installs this test's key.
    if (app.m_pszRegistryKey != NULL) {
        free(const_cast<char*>(app.m_pszRegistryKey));
        app.m_pszRegistryKey = NULL;
    }
    app.SetRegistryKey(m_regKey.c_str());

    m_pDocManager = new CDocManager;
    // The list holds four entries, is read from the new key and is installed with the manager.
    // TearDown uninstalls both before deleting them.
    m_pRecent = new CRecentFileList(0, "Recent File List", "File%d", 4);
    m_pRecent->ReadList();
    fx::SetDocManager(m_pDocManager, m_pRecent);
    m_pTextTemplate = new CMultiDocTemplate(IDR_TEXTTYPE, RUNTIME_CLASS(TextDoc), RUNTIME_CLASS(TextFrame),
                                            RUNTIME_CLASS(TextView));
    m_pDocManager->AddDocTemplate(m_pTextTemplate);
    m_pDataTemplate = new CMultiDocTemplate(IDR_DATATYPE, RUNTIME_CLASS(DataDoc), RUNTIME_CLASS(TextFrame),
                                            RUNTIME_CLASS(DataView));
    m_pDocManager->AddDocTemplate(m_pDataTemplate);

    m_pMain = new MainFrame;
    ASSERT_TRUE(m_pMain->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app.m_pMainWnd = m_pMain;
    // A fixed position and size of 800x600 keeps window layouts the same in every test.
    m_pMain->SetWindowPos(NULL, 10, 10, 800, 600, SWP_NOZORDER);
    m_pMain->ShowWindow(SW_SHOW);
    m_pMain->UpdateWindow();
}

void DocViewTest::TearDown()
{
    CWinApp& app = App();
    // Nothing asks to save while the test's windows go.
    {
        // Eight IDNO answers cover any save prompts while every document closes.
        qmtest::MessageBoxRecorder boxes({IDNO, IDNO, IDNO, IDNO, IDNO, IDNO, IDNO, IDNO});
        if (m_pDocManager != NULL)
            m_pDocManager->CloseAllDocuments(TRUE);
    }
    // The main window is cleared only if it is still this test's frame.
    if (app.m_pMainWnd == m_pMain)
        app.m_pMainWnd = NULL;
    if (m_pMain != NULL && ::IsWindow(m_pMain->m_hWnd))
        m_pMain->DestroyWindow();
    m_pMain = NULL;
    fx::SetDocManager(NULL, NULL);
    delete m_pDocManager;
    delete m_pRecent;
    m_pDocManager = NULL;
    m_pRecent = NULL;
    // Quit messages of destroyed main windows are not for the next test.
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT)
            ::DispatchMessageA(&msg);
    }
    // The whole registry key this test created is removed.
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_regKey).c_str());
}

TextDoc* DocViewTest::Open(const std::string& path)
{
    return static_cast<TextDoc*>(m_pDocManager->OpenDocumentFile(path.c_str()));
}

TextDoc* DocViewTest::New(CDocTemplate* pTemplate)
{
    // A NULL path makes the template create a new, untitled document.
    return static_cast<TextDoc*>(pTemplate->OpenDocumentFile(NULL));
}

CFrameWnd* DocViewTest::FrameOf(CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    // A document with no views gives NULL.
    return pos != NULL ? pDoc->GetNextView(pos)->GetParentFrame() : NULL;
}

TextView* DocViewTest::ViewOf(CDocument* pDoc, int nIndex)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    CView* pView = NULL;
    // The loop steps through up to nIndex + 1 views. An index past the end returns the last view,
    // so nIndex 5 with two views gives the second. No views gives NULL.
    for (int i = 0; i <= nIndex && pos != NULL; i++)
        pView = pDoc->GetNextView(pos);
    return static_cast<TextView*>(pView);
}

std::string DocViewTest::Caption(CWnd* pWnd)
{
    CString s;
    pWnd->GetWindowText(s);
    return (LPCSTR)s;
}

std::string DocViewTest::File(const char* name, const std::string& content)
{
    std::string path = m_dir.Path(name);
    fxtest::WriteRaw(path, content);
    return path;
}

int DocViewTest::CountDocuments()
{
    // The count comes from the fixture's document manager.
    return m_pDocManager->GetDocumentCount();
}

} // namespace dvtest
