// docstest.cpp - the test program of the document tests.
#include "docstest.h"

#include "resource.h"

#include <algorithm>
#include <fstream>

namespace docstest {

TestMainFrame::TestMainFrame() {}

// Keeps the text of panes 0 to 2 in m_status instead of drawing it, so tests can read it back; any
// other pane number is ignored, and a null text is stored as an empty string.
void TestMainFrame::SetStatusText(int nPane, LPCSTR lpszText)
{
    if (nPane >= 0 && nPane < 3)
        m_status[nPane] = lpszText != NULL ? lpszText : "";
}

void TestMainFrame::FindNextInActiveDocument(LPCSTR lpszText, BOOL bSearchUp, BOOL bMatchCase, BOOL bAscii)
{
    // Each call is counted so a test can check that a find request reached the frame, and the
    // request is then handed to the hex search together with this frame.
    m_nFindCalls++;
    // The editor routes text views elsewhere; here only hex views exist.
    HexFindInActiveDocument(this, lpszText, bSearchUp, bMatchCase, bAscii);
}

void TestMainFrame::RemoveChildFrame(CFrameWnd* pFrame)
{
    // Erase-remove drops every entry equal to pFrame, so a frame listed twice is removed entirely;
    // the current frame is cleared as well, so it never points at a removed frame.
    m_childFrames.erase(std::remove(m_childFrames.begin(), m_childFrames.end(), pFrame), m_childFrames.end());
    if (m_pCurrentFrame == pFrame)
        m_pCurrentFrame = nullptr;
}

namespace {
// These handles outlive each test: SetUp loads a library only while its handle is null, so both
// stay loaded from test to test unless UnloadBytegrid frees one.
HMODULE g_hPairview = NULL;
HMODULE g_hBytegrid = NULL;
} // namespace

void DocsTest::SetUp()
{
    coretest::ClearProfile();
    ::OleInitialize(NULL);
    // The program loads the two window libraries at start.
    if (g_hPairview == NULL)
        g_hPairview = ::LoadLibraryA(QM_BIN_DIR "/pairview.dll");
    if (g_hBytegrid == NULL)
        g_hBytegrid = ::LoadLibraryA(QM_BIN_DIR "/bytegrid.dll");
    // ASSERT_TRUE returns from SetUp on failure, so no document manager, templates or main frame
    // are made when either library is missing.
    ASSERT_TRUE(g_hPairview != NULL);
    ASSERT_TRUE(g_hBytegrid != NULL);

    // The manager is registered through fx::SetDocManager before the three templates are added,
    // and TearDown unregisters it with null before deleting it.
    m_pDocManager = new CDocManager;
    fx::SetDocManager(m_pDocManager, NULL);
    m_pCompareTemplate = new CMultiDocTemplate(IDR_COMPARETYPE, RUNTIME_CLASS(CCompareDocument),
                                               RUNTIME_CLASS(CCompareFrame), RUNTIME_CLASS(CCompareView));
    m_pDocManager->AddDocTemplate(m_pCompareTemplate);
    m_pHexTemplate = new CMultiDocTemplate(IDR_HEXTYPE, RUNTIME_CLASS(CHexDocument), RUNTIME_CLASS(CHexFrame),
                                           RUNTIME_CLASS(CHexEditView));
    m_pDocManager->AddDocTemplate(m_pHexTemplate);
    m_pPreviewTemplate = new CMultiDocTemplate(IDR_PREVIEWTYPE, RUNTIME_CLASS(CHTMLPreviewDoc),
                                               RUNTIME_CLASS(CHTMLPreviewFrame), RUNTIME_CLASS(CHTMLPreviewView));
    m_pDocManager->AddDocTemplate(m_pPreviewTemplate);

    m_pMain = new TestMainFrame;
    ASSERT_TRUE(m_pMain->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        << "the main frame was not made; system error " << ::GetLastError();
    // TearDown clears m_pMainWnd only while it still points at this frame.
    AfxGetApp()->m_pMainWnd = m_pMain;
    m_pMain->SetWindowPos(NULL, 10, 10, 900, 650, SWP_NOZORDER);
    m_pMain->ShowWindow(SW_SHOW);
    m_pMain->UpdateWindow();
}

void DocsTest::UnloadBytegrid()
{
    // The handle is reset even when it was already null, so a later LoadBytegrid always sees the
    // library as unloaded.
    if (g_hBytegrid != NULL)
        ::FreeLibrary(g_hBytegrid);
    g_hBytegrid = NULL;
}

void DocsTest::LoadBytegrid()
{
    if (g_hBytegrid == NULL)
        g_hBytegrid = ::LoadLibraryA(QM_BIN_DIR "/bytegrid.dll");
}

void DocsTest::TearDown()
{
    // Teardown order: reload bytegrid, destroy any open hex find dialog, close every document,
    // then detach and destroy the main frame, then drop and delete the manager, then drain the
    // queue, and finally uninitialise OLE.
    LoadBytegrid();
    if (CHexFindDialog* pFind = CHexFindDialog::GetOpen())
        pFind->DestroyWindow();
    {
        // The recorder lives only in this block, so IDNO is the answer to any message box raised
        // while the documents close.
        qmtest::MessageBoxRecorder boxes(IDNO);
        if (m_pDocManager != NULL)
            m_pDocManager->CloseAllDocuments(TRUE);
    }
    CWinApp* pApp = AfxGetApp();
    if (pApp->m_pMainWnd == m_pMain)
        pApp->m_pMainWnd = NULL;
    if (m_pMain != NULL && ::IsWindow(m_pMain->m_hWnd))
        m_pMain->DestroyWindow();
    m_pMain = NULL;
    fx::SetDocManager(NULL, NULL);
    delete m_pDocManager;
    m_pDocManager = NULL;
    MSG msg;
    // Messages left by the destroyed windows are dispatched here, but WM_QUIT is dropped so it
    // never reaches a window.
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT)
            ::DispatchMessageA(&msg);
    }
    ::OleUninitialize();
}

CFrameWnd* DocsTest::FrameOf(CDocument* pDoc)
{
    // Only the first view counts, so a document with no views gives a null frame.
    CView* pView = ViewOf(pDoc);
    return pView != NULL ? pView->GetParentFrame() : NULL;
}

CView* DocsTest::ViewOf(CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != NULL ? pDoc->GetNextView(pos) : NULL;
}

int DocsTest::CountDocs(CDocTemplate* pTemplate)
{
    int n = 0;
    // GetNextDoc advances pos, and the document it returns is discarded, so this loop only counts.
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != NULL; pTemplate->GetNextDoc(pos))
        n++;
    return n;
}

void DocsTest::Pump(DWORD dwMs)
{
    DWORD dwStart = ::GetTickCount();
    // Do-while gives at least one pass even for dwMs 0. The unsigned subtraction stays correct
    // when the tick count wraps, and each pass waits up to 10 ms for new input.
    do {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue;
            // Messages go through the application's PreTranslateMessage first, as in the MFC loop,
            // so accelerators and dialog keys behave as in the running program.
            if (!AfxGetApp()->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    } while (::GetTickCount() - dwStart < dwMs);
}

bool IsCommandEnabled(CCmdTarget* pTarget, UINT nID)
{
    CTestCmdUI ui;
    ui.m_nID = nID;
    // The TRUE argument makes a command with no update handler count as disabled.
    ui.DoUpdate(pTarget, TRUE);
    return ui.m_bEnabled != FALSE;
}

std::string ClipboardText()
{
    std::string s;
    // Opening is retried up to 20 times, 20 ms apart, about 400 ms in all, while another window
    // holds the clipboard.
    for (int i = 0; i < 20 && !::OpenClipboard(NULL); i++)
        ::Sleep(20);
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
            // The text is copied while the handle is locked, and an empty string comes back when
            // no CF_TEXT data exists.
            s = p;
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    return s;
}

void SetClipboardText(const std::string& text)
{
    for (int i = 0; i < 20 && !::OpenClipboard(NULL); i++)
        ::Sleep(20);
    ::EmptyClipboard();
    // Empty text leaves the clipboard emptied with no CF_TEXT data. Otherwise size plus one bytes
    // are copied to include the terminator, and after SetClipboardData the system owns the memory.
    if (!text.empty()) {
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        memcpy(::GlobalLock(h), text.c_str(), text.size() + 1);
        ::GlobalUnlock(h);
        ::SetClipboardData(CF_TEXT, h);
    }
    ::CloseClipboard();
}

Capture::Capture(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    m_cx = rc.right - rc.left;
    m_cy = rc.bottom - rc.top;
    // Copies the window's area from the screen, including anything covering it, so the coordinates
    // used by Pixel and CountColour are relative to the window's top-left corner.
    HDC hScreen = ::GetDC(NULL);
    m_hdc = ::CreateCompatibleDC(hScreen);
    m_hbm = ::CreateCompatibleBitmap(hScreen, m_cx, m_cy);
    m_hOld = ::SelectObject(m_hdc, m_hbm);
    ::BitBlt(m_hdc, 0, 0, m_cx, m_cy, hScreen, rc.left, rc.top, SRCCOPY);
    ::ReleaseDC(NULL, hScreen);
}

Capture::~Capture()
{
    ::SelectObject(m_hdc, m_hOld);
    ::DeleteObject(m_hbm);
    ::DeleteDC(m_hdc);
}

COLORREF Capture::Pixel(int x, int y) const { return ::GetPixel(m_hdc, x, y); }

int Capture::CountColour(const RECT& rc, COLORREF clr) const
{
    int n = 0;
    // The rectangle is half-open: rc {0,0,2,3} checks 6 pixels.
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            if (::GetPixel(m_hdc, x, y) == clr)
                n++;
    return n;
}

bool Capture::SaveBmp(const std::string& path) const
{
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = m_cx;
    bih.biHeight = m_cy;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    // BMP rows are padded to 4 bytes: m_cx 10 gives 30 bytes, rounded up to 32.
    const int nStride = ((m_cx * 3 + 3) / 4) * 4;
    std::vector<char> bits((size_t)nStride * m_cy);
    ::SelectObject(m_hdc, m_hOld);
    // The bitmap must not be selected into a DC during GetDIBits, so the old object is swapped
    // back for the call; a positive biHeight gives bottom-up rows, as BMP files store them.
    int nLines = ::GetDIBits(m_hdc, m_hbm, 0, m_cy, bits.data(), (BITMAPINFO*)&bih, DIB_RGB_COLORS);
    ::SelectObject(m_hdc, m_hbm);
    if (nLines != m_cy)
        return false;
    BITMAPFILEHEADER bfh = {};
    // 0x4D42 is the "BM" signature of BMP files, written little-endian.
    bfh.bfType = 0x4D42;
    bfh.bfOffBits = sizeof(bfh) + sizeof(bih);
    bfh.bfSize = bfh.bfOffBits + (DWORD)bits.size();
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)&bfh, sizeof(bfh));
    out.write((const char*)&bih, sizeof(bih));
    out.write(bits.data(), (std::streamsize)bits.size());
    return out.good();
}


// The items of the context menu the window shows, read while it is open;
// then the last item is chosen with the keyboard.
std::vector<UINT> RightClickAndChooseLast(HWND hWnd)
{
    std::vector<UINT> ids;
    dlgtest::ModalScript script({
                                    [&] {
                                        // Returns false until the popup menu window of class
                                        // #32768 is visible, then records every item ID and posts
                                        // Up and Enter, which select and choose the last item.
                                        HWND hMenuWnd = ::FindWindowA("#32768", NULL);
                                        if (hMenuWnd == NULL || !::IsWindowVisible(hMenuWnd))
                                            return false;
                                        HMENU hMenu = (HMENU)::SendMessageA(hMenuWnd, 0x01E1 /* MN_GETHMENU */, 0, 0);
                                        for (int i = 0; hMenu != NULL && i < ::GetMenuItemCount(hMenu); i++)
                                            ids.push_back(::GetMenuItemID(hMenu, i));
                                        ::PostMessageA(hMenuWnd, WM_KEYDOWN, VK_UP, 0);
                                        ::PostMessageA(hMenuWnd, WM_KEYDOWN, VK_RETURN, 0);
                                        return true;
                                    },
                                },
                                5000);
    ::SendMessageA(hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    ::SendMessageA(hWnd, WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(script.Finished());
    // The chosen command is posted to the active child frame.
    MSG msg;
    // This drains the queue so the posted command is handled before the IDs are returned.
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return ids;
}

} // namespace docstest
