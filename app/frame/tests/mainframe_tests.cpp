// The main frame as the program builds it: real windows, real messages, the
// profile read back from the registry.
#include "frametest.h"
#include <qmtest/qmatedriver.h>
#include "customizetools.h"
#include "mainframefixture.h"
#include "dialogtest.h"
#include "functionlist.h"
#include "mainframe.h"
#include "projtree.h"
#include "textdoc.h"
#include "textview.h"
#include "tooloutput.h"
#include "toolscontrol.h"
#include "apphelpers.h"
#include "textdoc.h"

#include <qx/barcontrols.h>
#include "resource.h"

#include <qx/drawing.h>
#include <qx/images.h>
#include <qx/paintmanager.h>
#include <qx/shortcuts.h>
#include <qx/panepaint.h>
#include <qx/tabbedcontainer.h>
#include <qx/themes.h>

#include <dlgs.h>
#include <qmtest/pump.h>
#include <qmtest/screen.h>

#include <algorithm>
#include <functional>

using namespace frametest;

namespace {

const int kAllPanes[] = {PANE_PROJECT_EXPLORER, PANE_FILE_EXPLORER, PANE_LIST_EXPLORER, PANE_TEMPLATE_EXPLORER,
                         PANE_FUNCTION_LIST, PANE_TOOL_WINDOW, PANE_FIND_IN_FILES};


TEST_F(MainFrameTest, StartsWithBarsPanesAndTheHandOverClass)
{
    Create();
    char szClass[64] = "";
    GetClassNameA(hFrame, szClass, sizeof(szClass));
    EXPECT_STREQ("FernbrightMainFrame", szClass);
    EXPECT_TRUE(IsWindowVisible(hFrame));
    ASSERT_NE(nullptr, frame->GetCommandBars());
    EXPECT_NE(nullptr, frame->GetCommandBars()->GetMenuBar());
    EXPECT_GE(frame->GetCommandBars()->GetCount(), 1);
    CQXPStatusBar* pStatus = frame->GetStatusBar();
    EXPECT_TRUE(IsWindowVisible(pStatus->GetSafeHwnd()));
    ASSERT_EQ(7, pStatus->GetPaneCount());
    EXPECT_EQ((UINT)ID_INDICATOR_PROGRESS, pStatus->GetItemID(6));
    EXPECT_EQ(150, pStatus->GetPaneWidth(6));
    // The progress control sits in its pane.
    CQXPStatusBarPane* pProgress = pStatus->FindPane(ID_INDICATOR_PROGRESS);
    ASSERT_NE(nullptr, pProgress);
    ASSERT_NE((HWND)NULL, pProgress->GetChildHwnd());
    char szProgress[64] = "";
    GetClassNameA(pProgress->GetChildHwnd(), szProgress, sizeof(szProgress));
    EXPECT_STREQ(PROGRESS_CLASSA, szProgress);
    // With no stored layout every pane exists.
    for (int nID : kAllPanes) {
        EXPECT_NE(nullptr, frame->GetPaneManager()->FindPane(nID)) << nID;
        EXPECT_TRUE(frame->IsPanePresent(nID)) << nID;
    }
    EXPECT_EQ(721, frame->GetSettings()->nTheme);
    EXPECT_EQ(qxpThemeWindowsXP, GetGlobalPaintManager()->GetCurrentTheme());
    // The program's path is where the Explorer extension starts it from.
    EXPECT_TRUE(GetEditorFrame() == frame);
}

TEST_F(MainFrameTest, NewOpenEditSaveAndCloseATextFile)
{
    qmtest::TempDir folder;
    std::string path = folder.WriteFile("notes.txt", "first line\r\nsecond line\r\n");
    Create();
    Command(ID_FILE_NEW);
    EXPECT_EQ(1, ChildCount());

    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    CDocument* pDoc = App().OpenFile(path.c_str());
    ASSERT_NE(nullptr, pDoc);
    Pump();
    EXPECT_EQ(2, ChildCount());
    // Opening it again activates its window and hands back its document
    // instead of a second copy (no document was taken for a failed open).
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    EXPECT_EQ(pDoc, App().OpenFile(path.c_str()));
    EXPECT_EQ(2, ChildCount());

    pDoc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(pDoc->DoFileSave());
    EXPECT_FALSE(pDoc->IsModified());
    std::vector<std::string> paths = OpenPaths();
    EXPECT_NE(paths.end(), std::find_if(paths.begin(), paths.end(), [&](const std::string& p) {
                  return _stricmp(p.c_str(), path.c_str()) == 0;
              }));
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    char buf[256] = "";
    DWORD n = 0;
    ReadFile(h, buf, sizeof(buf) - 1, &n, NULL);
    CloseHandle(h);
    EXPECT_EQ("first line\r\nsecond line\r\n", std::string(buf, n));
}

// A regular expression that would backtrack for hours on a long line is
// given up, and each of Find, Mark All, Replace and Replace All says so
// instead of "not found" or "0 replaced"; the text stays as it was.
TEST_F(MainFrameTest, SearchesGivenUpOnTheirPatternSaySo)
{
    qmtest::TempDir folder;
    const std::string text = "first\r\n" + std::string(65000, 'a') + "\r\nlast\r\n";
    std::string path = folder.WriteFile("long.txt", text);
    Create();
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    ASSERT_NE(nullptr, App().OpenFile(path.c_str()));
    Pump();
    qmtest::MessageBoxRecorder boxes(IDOK);
    const char* hard = ".*.*b$";
    EXPECT_FALSE(frame->FindInActiveDocument(hard, TRUE, FALSE, TRUE, FALSE, TRUE));
    EXPECT_FALSE(frame->MarkAllInActiveDocument(hard, TRUE, FALSE, TRUE));
    EXPECT_EQ(-1, frame->ReplaceInActiveDocument(hard, "x", TRUE, FALSE, TRUE, FALSE, FALSE, -1));
    frame->ReplaceInActiveDocument(hard, "x", TRUE, FALSE, TRUE, FALSE, TRUE, -1);
    ASSERT_EQ(4u, boxes.Texts().size());
    for (const std::string& shown : boxes.Texts())
        EXPECT_NE(std::string::npos, shown.find("pattern too complex")) << shown;
    EXPECT_EQ(0u, boxes.Texts()[3].find("0 occurrence(s) replaced."));
    // A search that merely finds nothing still says that.
    EXPECT_FALSE(frame->FindInActiveDocument("zz+y", TRUE, FALSE, TRUE, FALSE, TRUE));
    ASSERT_EQ(5u, boxes.Texts().size());
    EXPECT_EQ("The search text was not found", boxes.Texts()[4]);
    CDoodleView* pView = frame->GetActiveTextView();
    ASSERT_NE(nullptr, pView);
    EXPECT_EQ(text.size(), (size_t)pView->GetAllText().GetLength());
    EXPECT_EQ(text, std::string(pView->GetAllText().GetString()));
}

// A regular expression that is not valid ("\\(", "[a-") is neither a miss
// nor "0 occurrence(s) replaced": each of Find, Mark All, Replace and
// Replace All says the expression is not valid, naming it, and the text,
// the selection and the bookmarks stay as they were.
TEST_F(MainFrameTest, InvalidRegularExpressionsSaySo)
{
    qmtest::TempDir folder;
    const std::string text = "f(x) [a-z]\r\nsecond (line)\r\n";
    std::string path = folder.WriteFile("invalid.txt", text);
    Create();
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    ASSERT_NE(nullptr, App().OpenFile(path.c_str()));
    Pump();
    CDoodleView* pView = frame->GetActiveTextView();
    ASSERT_NE(nullptr, pView);
    qmtest::MessageBoxRecorder boxes(IDOK);
    for (const char* pattern : {"\\(", "[a-"}) {
        SCOPED_TRACE(pattern);
        const size_t before = boxes.Texts().size();
        pView->GetEditor().SetSel(1, 4);
        EXPECT_FALSE(frame->FindInActiveDocument(pattern, FALSE, FALSE, TRUE, FALSE, TRUE));
        EXPECT_FALSE(frame->MarkAllInActiveDocument(pattern, FALSE, FALSE, TRUE));
        EXPECT_EQ(-1, frame->ReplaceInActiveDocument(pattern, "x", FALSE, FALSE, TRUE, FALSE, FALSE, 0));
        EXPECT_EQ(-1, frame->ReplaceInActiveDocument(pattern, "x", FALSE, FALSE, TRUE, FALSE, TRUE, -1));
        EXPECT_EQ(-1, frame->ReplaceInActiveDocument(pattern, "x", FALSE, FALSE, TRUE, TRUE, TRUE, -1));
        const std::string want = std::string("The regular expression '") + pattern + "' is not valid.";
        ASSERT_EQ(before + 5, boxes.Texts().size());
        for (size_t i = before; i < boxes.Texts().size(); ++i)
            EXPECT_EQ(want, boxes.Texts()[i]);
        EXPECT_EQ(text, std::string(pView->GetAllText().GetString()));
        EXPECT_EQ(1, pView->GetEditor().GetSelectionStart());
        EXPECT_EQ(4, pView->GetEditor().GetSelectionEnd());
        EXPECT_EQ(-1, pView->GetEditor().Call(SCI_MARKERNEXT, 0, CMFCScintilla::BOOKMARK_MASK));
    }
    // A valid expression that finds nothing is still a miss.
    EXPECT_FALSE(frame->FindInActiveDocument("z\\(q\\)", FALSE, FALSE, TRUE, FALSE, TRUE));
    ASSERT_EQ(11u, boxes.Texts().size());
    EXPECT_EQ("The search text was not found", boxes.Texts()[10]);
}

// The Function List follows the active text view: a new document is
// scanned, Refresh Function List (6011) scans it again, and with the pane
// closed there is no list to refresh.
TEST_F(MainFrameTest, TheFunctionListScansTheActiveTextView)
{
    Create();
    Command(ID_FILE_NEW);
    CDoodleView* pView = frame->GetActiveTextView();
    ASSERT_NE(nullptr, pView);
    CFunctionList* pList = frame->GetFunctionList();
    ASSERT_NE(nullptr, pList);
    pView->GetEditor().AddText("int main(void)\n{\n}\n");
    DWORD dwStart = GetTickCount();
    while (pList->GetScanCount() == 0 && GetTickCount() - dwStart < 10000)
        Pump();
    int nScans = pList->GetScanCount();
    ASSERT_GT(nScans, 0);
    EXPECT_EQ(1, pList->GetCount());
    Command(ID_VIEW_REFRESH_FUNCTION_LIST);
    dwStart = GetTickCount();
    while (pList->GetScanCount() == nScans && GetTickCount() - dwStart < 10000)
        Pump();
    EXPECT_EQ(nScans + 1, pList->GetScanCount());

    Command(ID_VIEW_FUNCTION_LIST);
    EXPECT_EQ(nullptr, frame->GetFunctionList());
    Command(ID_VIEW_REFRESH_FUNCTION_LIST);
    Command(ID_VIEW_FUNCTION_LIST);
    ASSERT_NE(nullptr, frame->GetFunctionList());
}

namespace {
// The messages the status bar's progress control receives.
struct ProgressLog {
    WNDPROC pfnOld = NULL;
    std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> messages;
};
ProgressLog* g_pProgressLog = NULL;

LRESULT CALLBACK RecordProgress(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == PBM_SETRANGE32 || nMsg == PBM_SETPOS)
        g_pProgressLog->messages.push_back({nMsg, {wParam, lParam}});
    return CallWindowProcA(g_pProgressLog->pfnOld, hWnd, nMsg, wParam, lParam);
}
} // namespace

// Opening a file drives the progress bar in status pane 131: its range is
// the file's size, its position the bytes read; at the end it is empty.
TEST_F(MainFrameTest, OpeningAFileDrivesTheStatusBarProgress)
{
    qmtest::TempDir folder;
    std::string text;
    while (text.size() < 700000)
        text += "a line of text that fills the file a little faster than a short one would\r\n";
    std::string path = folder.WriteFile("large.txt", text);
    Create();
    HWND hProgress = frame->GetStatusBar()->FindPane(ID_INDICATOR_PROGRESS)->GetChildHwnd();
    ASSERT_NE((HWND)NULL, hProgress);
    ProgressLog log;
    g_pProgressLog = &log;
    log.pfnOld = (WNDPROC)SetWindowLongPtrA(hProgress, GWLP_WNDPROC, (LONG_PTR)&RecordProgress);

    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    ASSERT_NE(nullptr, App().OpenFile(path.c_str()));
    SetWindowLongPtrA(hProgress, GWLP_WNDPROC, (LONG_PTR)log.pfnOld);
    g_pProgressLog = NULL;

    // The range: 0 to the size; the positions rise to the size; then off.
    auto isRange = [](const std::pair<UINT, std::pair<WPARAM, LPARAM>>& m, LPARAM nHigh) {
        return m.first == PBM_SETRANGE32 && m.second.first == 0 && m.second.second == nHigh;
    };
    ASSERT_GE(log.messages.size(), 4u);
    EXPECT_TRUE(isRange(log.messages.front(), (LPARAM)text.size()));
    WPARAM nLastPos = 0;
    bool bReachedSize = false;
    for (size_t i = 1; i + 2 < log.messages.size(); i++) {
        ASSERT_EQ((UINT)PBM_SETPOS, log.messages[i].first) << i;
        EXPECT_GE(log.messages[i].second.first, nLastPos);
        nLastPos = log.messages[i].second.first;
        bReachedSize = bReachedSize || nLastPos == (WPARAM)text.size();
    }
    EXPECT_TRUE(bReachedSize);
    EXPECT_TRUE(isRange(log.messages[log.messages.size() - 2], 0));
    EXPECT_EQ((UINT)PBM_SETPOS, log.messages.back().first);
    EXPECT_EQ(0u, log.messages.back().second.first);
    EXPECT_EQ(0, SendMessageA(hProgress, PBM_GETRANGE, FALSE, 0));
    EXPECT_EQ(0, SendMessageA(hProgress, PBM_GETPOS, 0, 0));
}

// What one open detects in a file head stays with that document: the next
// open still detects, so an ANSI file after a UTF-16 one is not read as UTF-16.
TEST_F(MainFrameTest, DetectedEncodingDoesNotLeakIntoTheNextOpen)
{
    qmtest::TempDir folder;
    std::string wide = folder.WriteFile("wide.txt", std::string("\xFF\xFEh\0i\0\r\0\n\0", 10));
    std::string ansi = folder.WriteFile("plain.txt", "caf\xE9\r\n");
    Create();
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    ASSERT_NE(nullptr, App().OpenFile(wide.c_str()));
    EXPECT_EQ(4, App().GetOpenEncoding());
    EXPECT_EQ(0, App().GetOpenMarkLength());
    EXPECT_EQ(OPEN_FORMAT_DETECT, App().GetOpenFormat());
    CDocument* pDoc = App().OpenFile(ansi.c_str());
    ASSERT_NE(nullptr, pDoc);
    Pump();
    pDoc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(pDoc->DoFileSave());
    HANDLE h = CreateFileA(ansi.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    char buf[64] = "";
    DWORD n = 0;
    ReadFile(h, buf, sizeof(buf), &n, NULL);
    CloseHandle(h);
    EXPECT_EQ(std::string("caf\xE9\r\n"), std::string(buf, n)) << "saved back as it was read";
}

TEST_F(MainFrameTest, CloseWritesTheSettingsLayoutAndPlacement)
{
    SetDword("GenSettings", "RememberOpenFiles", 0);
    SetString("FilesToOpen", "stale", "C:\\nothing.txt");
    Create();
    // The close deletes the list whatever it holds.
    Command(ID_VIEW_WORD_WRAP);
    Command(ID_VIEW_LINE_NUMBERS);
    Command(ID_VIEW_LINE_NUMBERS);
    Command(ID_THEME_OFFICEXP);
    CloseFrame();
    ASSERT_FALSE(IsWindow(hFrame));

    DWORD value = 0;
    ASSERT_TRUE(GetDword("ViewSettings", "WordWrap", &value));
    EXPECT_EQ(1u, value);
    ASSERT_TRUE(GetDword("ViewSettings", "LineNumbers", &value));
    EXPECT_EQ(0u, value);
    ASSERT_TRUE(GetDword("ViewSettings", "Theme", &value));
    EXPECT_EQ(723u, value);
    ASSERT_TRUE(GetDword("BackupSettings", "Enabled", &value));
    EXPECT_EQ(1u, value);
    EXPECT_EQ(44u, GetBinary("Settings", "Window Position").size());
    EXPECT_TRUE(SectionExists("DockingPaneLayouts\\NormalLayout"));
    EXPECT_TRUE(SectionExists("CommandBars-Summary")) << "the command-bar layout";
    EXPECT_FALSE(GetBinary("CommandBars", "Accelerators").empty()) << "the keyboard shortcuts";
    // A first start keeps the two standard external tools.
    CToolList defaults;
    defaults.SetDefaults();
    std::vector<BYTE> expected = defaults.ToBytes();
    EXPECT_EQ(expected, GetBinary("TOOLS_CUSTOMIZATION", "Tools"));
    EXPECT_FALSE(SectionExists("FilesToOpen")) << "with remember open files off the key is gone";
}

TEST_F(MainFrameTest, RememberedFilesComeBackAtTheNextStart)
{
    qmtest::TempDir folder;
    std::string a = folder.WriteFile("a.txt", "\xEF\xBB\xBF"
                                              "alpha\r\n");
    std::string b = folder.WriteFile("b.txt", "beta\r\n");
    Create();
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    ASSERT_NE(nullptr, App().OpenFile(a.c_str()));
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    ASSERT_NE(nullptr, App().OpenFile(b.c_str()));
    Command(ID_FILE_NEW); // untitled: stores nothing
    Pump();
    CloseFrame();
    ASSERT_FALSE(IsWindow(hFrame));

    auto values = StringValues("FilesToOpen");
    ASSERT_EQ(2u, values.size());
    for (const auto& v : values)
        EXPECT_EQ(v.first, v.second) << "name and data are both the path";

    // The next start opens them and consumes the list.
    Create();
    ASSERT_TRUE(App().HasFilesToOpen());
    EXPECT_TRUE(App().OpenFilesToOpen());
    Pump();
    EXPECT_EQ(2u, OpenPaths().size());
    EXPECT_FALSE(SectionExists("FilesToOpen"));
}

TEST_F(MainFrameTest, HandOverMessageOpensListedFilesAndSkipsMissingOnes)
{
    qmtest::TempDir folder;
    std::string there = folder.WriteFile("there.txt", "here I am\r\n");
    std::string gone = folder.Path() + "\\gone.txt";
    // A name without its folder (damaged, or written by hand) is no file of
    // the current folder, whatever that is.
    folder.WriteFile("other.txt", "not asked for\r\n");
    char szCurrent[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, szCurrent);
    SetCurrentDirectoryA(folder.Path().c_str());
    Create();
    SetString("FilesToOpen", "1", there);
    SetString("FilesToOpen", "2", gone);
    SetString("FilesToOpen", "3", "");
    SetString("FilesToOpen", "4", "other.txt");
    qmtest::MessageBoxRecorder boxes(IDOK);
    EXPECT_EQ(0, SendMessageA(hFrame, WM_OPENFILESTOOPEN, 0, 0));
    Pump();
    SetCurrentDirectoryA(szCurrent);
    EXPECT_EQ(std::vector<std::string>{there}, OpenPaths());
    // One message names the missing files, once; the list is gone so it is
    // never offered again.
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::string::npos, boxes.Texts()[0].find(gone));
    EXPECT_NE(std::string::npos, boxes.Texts()[0].find("\nother.txt"));
    EXPECT_FALSE(SectionExists("FilesToOpen"));
    SendMessageA(hFrame, WM_OPENFILESTOOPEN, 0, 0);
    Pump();
    EXPECT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(1u, OpenPaths().size());
}

// A hand-over of more than nine files opens them in the order they were
// chosen ("1", "2", ... "12"), whatever order the registry lists the values
// in ("10" before "2"): the last one chosen is the active document. Files
// remembered from the last session (named by their paths, left beside the
// list when Explorer started the editor) open before them.
TEST_F(MainFrameTest, HandedOverFilesOpenInTheirNumberedOrder)
{
    qmtest::TempDir folder;
    Create();
    std::vector<std::string> remembered;
    for (const char* name : {"session one.cpp", "session two.h"}) {
        remembered.push_back(folder.WriteFile(name, "kept\r\n"));
        SetString("FilesToOpen", remembered.back().c_str(), remembered.back());
    }
    std::vector<std::string> chosen;
    for (int i = 1; i <= 12; ++i) {
        chosen.push_back(folder.WriteFile("f" + std::to_string(i) + ".txt", "file\r\n"));
        SetString("FilesToOpen", std::to_string(i).c_str(), chosen.back());
    }
    EXPECT_EQ(0, SendMessageA(hFrame, WM_OPENFILESTOOPEN, 0, 0));
    Pump();
    std::vector<std::string> opened = OpenPaths();
    ASSERT_EQ(opened.size(), remembered.size() + chosen.size());
    std::vector<std::string> first(opened.begin(), opened.begin() + remembered.size());
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, remembered);
    EXPECT_EQ(std::vector<std::string>(opened.begin() + remembered.size(), opened.end()), chosen);
    CMDIChildWnd* pActive = frame->MDIGetActive();
    ASSERT_NE(nullptr, pActive);
    ASSERT_NE(nullptr, pActive->GetActiveDocument());
    EXPECT_EQ(std::string(pActive->GetActiveDocument()->GetPathName()), chosen.back());
    EXPECT_FALSE(SectionExists("FilesToOpen"));
}

// Many missing hand-over files: the message names the first ones and counts
// the rest, so it never grows taller than the screen.
TEST_F(MainFrameTest, MissingHandOverFilesAreNamedThenCounted)
{
    struct Case {
        size_t missing;
        size_t named;
        const char* rest; // the closing count, or nullptr
    } cases[] = {
        {1, 1, nullptr}, {10, 10, nullptr}, {11, 10, "... and 1 more"}, {300, 10, "... and 290 more"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        std::vector<CString> missing;
        for (size_t i = 0; i < c.missing; ++i) {
            CString path;
            path.Format("C:\\gone\\file%03u.txt", (unsigned)i);
            missing.push_back(path);
        }
        std::string text = (LPCSTR)CQuillmateApp::FormatMissingFilesMessage(missing);
        for (size_t i = 0; i < c.missing; ++i)
            EXPECT_EQ(i < c.named, text.find((LPCSTR)missing[i]) != std::string::npos) << i;
        if (c.rest != nullptr) {
            EXPECT_NE(std::string::npos, text.find(c.rest)) << text;
        } else {
            EXPECT_EQ(std::string::npos, text.find("more")) << text;
        }
        EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 13) << text;
    }

    // Through the hand-over of a real frame: one box.
    Create();
    qmtest::TempDir folder;
    for (int i = 0; i < 300; ++i)
        SetString("FilesToOpen", std::to_string(i + 1).c_str(), folder.Path() + "\\gone" + std::to_string(i) + ".txt");
    qmtest::MessageBoxRecorder boxes(IDOK);
    SendMessageA(hFrame, WM_OPENFILESTOOPEN, 0, 0);
    Pump();
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::string::npos, boxes.Texts()[0].find("... and 290 more")) << boxes.Texts()[0];
    EXPECT_FALSE(SectionExists("FilesToOpen"));
}

// The Scintilla window of the active text view.
HWND ActiveEditor(CMainFrame* frame)
{
    CMDIChildWnd* pChild = frame->MDIGetActive();
    if (pChild == NULL || pChild->GetActiveView() == NULL)
        return NULL;
    HWND hView = pChild->GetActiveView()->GetSafeHwnd();
    return FindWindowExA(hView, NULL, "Scintilla", NULL);
}

TEST_F(MainFrameTest, ViewTogglesReachOpenDocumentsAndTheRecord)
{
    Create();
    Command(ID_FILE_NEW);
    HWND hEditor = ActiveEditor(frame);
    ASSERT_NE((HWND)NULL, hEditor);
    struct {
        UINT nID;
        UINT nQuery; // the editor's state message, 0: none
        int CViewSettings::*field;
    } table[] = {
        {ID_VIEW_WORD_WRAP, 2269 /* SCI_GETWRAPMODE */, &CViewSettings::nWordWrap},
        {ID_VIEW_WHITESPACE, 2020 /* SCI_GETVIEWWS */, &CViewSettings::nWhitespace},
        {ID_VIEW_LINE_ENDINGS, 2355 /* SCI_GETVIEWEOL */, &CViewSettings::nLineEndings},
        {ID_VIEW_BLOCK_SELECT, 0, &CViewSettings::nBlockSelect},
        {ID_VIEW_MATCH_BRACKET, 0, &CViewSettings::nMatchBracket},
        {ID_VIEW_CODE_FOLDING, 0, &CViewSettings::nCodeFolding},
    };
    for (const auto& row : table) {
        int before = frame->GetSettings()->*row.field;
        Command(row.nID);
        EXPECT_EQ(!before, frame->GetSettings()->*row.field) << row.nID;
        if (row.nQuery != 0) {
            EXPECT_EQ(!before, SendMessageA(hEditor, row.nQuery, 0, 0) != 0) << row.nID;
        }
        Command(row.nID);
        EXPECT_EQ(before, frame->GetSettings()->*row.field) << row.nID;
        if (row.nQuery != 0) {
            EXPECT_EQ(before, SendMessageA(hEditor, row.nQuery, 0, 0) != 0) << row.nID;
        }
    }
}

// Pixels of the brace colour (pure red, the default of both brace colours)
// that a window shows on the display.
int BraceColouredPixels(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    std::vector<BYTE> bits;
    if (!qmtest::CaptureScreenBits(rc, bits))
        return -1;
    int n = 0;
    for (size_t i = 0; i + 3 < bits.size(); i += 4)
        if (bits[i + 2] > 200 && bits[i + 1] < 60 && bits[i] < 60)
            ++n;
    return n;
}

// View > Match Bracket lights the braces at the caret as it is turned on, and
// turned off the lit braces go dark at once and stay dark wherever the caret
// goes (they stayed lit, the highlighted indentation guide with them, for as
// long as the document was open).
TEST_F(MainFrameTest, MatchBracketTurnedOffLeavesNoBraceLit)
{
    Create();
    Command(ID_FILE_NEW);
    HWND hEditor = ActiveEditor(frame);
    ASSERT_NE((HWND)NULL, hEditor);
    ASSERT_EQ(0, frame->GetSettings()->nMatchBracket);
    const char kText[] = "    call(x)\r\nnext";
    SendMessageA(hEditor, SCI_SETTEXT, 0, (LPARAM)kText);
    SendMessageA(hEditor, SCI_GOTOPOS, 9, 0); // after "("
    Pump();
    const int nDark = BraceColouredPixels(hEditor);
    ASSERT_EQ(0, nDark) << "nothing is lit with matching off";

    // Lit as the caret comes back after the braces.
    Command(ID_VIEW_MATCH_BRACKET);
    ASSERT_EQ(1, frame->GetSettings()->nMatchBracket);
    SendMessageA(hEditor, SCI_GOTOPOS, 0, 0);
    Pump();
    SendMessageA(hEditor, SCI_GOTOPOS, 9, 0);
    Pump();
    UpdateWindow(hEditor);
    EXPECT_EQ(8, SendMessageA(hEditor, SCI_GETHIGHLIGHTGUIDE, 0, 0)) << "the guide of the braces' column";
    EXPECT_GT(BraceColouredPixels(hEditor), 0) << "the braces are lit";

    Command(ID_VIEW_MATCH_BRACKET);
    ASSERT_EQ(0, frame->GetSettings()->nMatchBracket);
    UpdateWindow(hEditor);
    EXPECT_EQ(0, SendMessageA(hEditor, SCI_GETHIGHLIGHTGUIDE, 0, 0));
    EXPECT_EQ(0, BraceColouredPixels(hEditor));
    // The caret moving on leaves them dark.
    SendMessageA(hEditor, SCI_GOTOPOS, SendMessageA(hEditor, SCI_GETLENGTH, 0, 0), 0);
    Pump();
    UpdateWindow(hEditor);
    EXPECT_EQ(0, BraceColouredPixels(hEditor));

    // Turned on again with the caret after a brace, the braces light at once.
    SendMessageA(hEditor, SCI_GOTOPOS, 9, 0);
    Pump();
    Command(ID_VIEW_MATCH_BRACKET);
    UpdateWindow(hEditor);
    EXPECT_EQ(8, SendMessageA(hEditor, SCI_GETHIGHLIGHTGUIDE, 0, 0));
    EXPECT_GT(BraceColouredPixels(hEditor), 0);
    Command(ID_VIEW_MATCH_BRACKET);
}

TEST_F(MainFrameTest, AToolRunsWithTheActiveDocumentInItsArguments)
{
    qmtest::TempDir folder;
    std::string doc = folder.WriteFile("active.txt", "active\r\n");
    Create();
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    ASSERT_NE(nullptr, App().OpenFile(doc.c_str()));
    Pump();
    CToolRecord tool;
    tool.strMenuText = "Echo";
    tool.strCommand = "cmd.exe";
    tool.strArguments = "/c echo tool-marker-815 $FileName";
    ASSERT_TRUE(frame->RunTool(tool));
    HWND hOutput = frame->ShowToolWindow() ? frame->ShowToolWindow()->GetSafeHwnd() : NULL;
    ASSERT_NE((HWND)NULL, hOutput);
    std::string text;
    for (int i = 0; i < 300 && text.find("tool-marker-815 active.txt") == std::string::npos; ++i) {
        Pump(1);
        char buf[4096] = "";
        GetWindowTextA(hOutput, buf, sizeof(buf));
        text = buf;
    }
    EXPECT_NE(std::string::npos, text.find("tool-marker-815 active.txt")) << text;
}

// Output mode "Editor Window": the tool's output fills a new document; the
// start folder's "$AppDir" is the program's folder, not the current one.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return (char)tolower((unsigned char)c); });
    return s;
}

TEST_F(MainFrameTest, AToolWritesIntoANewDocument)
{
    Create();
    CMultiDocTemplate* pTemplate = App().GetTextTemplate();
    size_t nBefore = OpenPaths().size();
    qmtest::TempDir elsewhere;
    char szOld[MAX_PATH] = "", szBefore[MAX_PATH] = "", szAfter[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, szOld);
    SetCurrentDirectoryA(elsewhere.Path().c_str());
    GetCurrentDirectoryA(MAX_PATH, szBefore);
    CToolRecord tool;
    tool.strCommand = "cmd.exe";
    tool.strArguments = "/c echo hi& cd";
    tool.strFolder = "$AppDir";
    tool.nOutputMode = 1;
    ASSERT_TRUE(frame->RunTool(tool));
    GetCurrentDirectoryA(MAX_PATH, szAfter);
    SetCurrentDirectoryA(szOld);
    EXPECT_STREQ(szAfter, szBefore) << "the current folder comes back";
    ASSERT_EQ(OpenPaths().size(), nBefore + 1);
    CDoodleDoc* pDoc = NULL;
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != NULL;)
        pDoc = dynamic_cast<CDoodleDoc*>(pTemplate->GetNextDoc(pos));
    ASSERT_NE(nullptr, pDoc);
    CMFCScintilla* pEditor = pDoc->GetEditor();
    ASSERT_NE(nullptr, pEditor);
    std::string programFolder = Lower((LPCSTR)GetProgramFolder());
    std::string text;
    for (int i = 0; i < 300 && Lower(text).find(programFolder) == std::string::npos; ++i) {
        Pump(1);
        text.assign((size_t)pEditor->GetLength() + 1, '\0');
        pEditor->GetText((Sci_Position)text.size(), &text[0]);
        text.resize(text.size() - 1);
    }
    EXPECT_EQ(text.rfind("hi", 0), 0u) << text;
    EXPECT_NE(Lower(text).find(programFolder), std::string::npos) << "the tool ran in the program's folder: " << text;
    // Its end frees the Tools menu for the next tool.
    for (int i = 0; i < 200 && frame->m_bToolRunning != 0; ++i) {
        Pump(1);
        Sleep(50);
    }
    EXPECT_EQ(0, frame->m_bToolRunning) << "the tools stay locked after the tool ended";
}

// A tool whose start folder is gone does not run in whatever folder happens
// to be current (a "del *.obj" there would delete the wrong files), in any
// output mode ("Dos Prompt" too, which the shell would start there): the
// Tool Window names the folder, nothing starts and the Tools menu stays free.
TEST_F(MainFrameTest, AToolWhoseStartFolderIsMissingDoesNotRun)
{
    Create();
    qmtest::TempDir current;
    char szOld[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, szOld);
    const std::string missing = current.Path() + "\\gone\\away";
    for (int nMode : {2, 0, 1}) {
        SCOPED_TRACE(nMode);
        SetCurrentDirectoryA(current.Path().c_str());
        const size_t nDocuments = OpenPaths().size();
        CToolRecord tool;
        tool.strCommand = "cmd.exe";
        tool.strArguments = "/c echo ran";
        tool.strFolder = missing.c_str();
        tool.nOutputMode = nMode;
        EXPECT_FALSE(frame->RunTool(tool));
        char szAfter[MAX_PATH] = "";
        GetCurrentDirectoryA(MAX_PATH, szAfter);
        EXPECT_EQ(Lower(szAfter), Lower(current.Path())) << "the current folder comes back";
        EXPECT_EQ(0, frame->m_bToolRunning);
        EXPECT_EQ(OpenPaths().size(), nDocuments) << "no document for a tool that did not start";
        CProcessOutputView* pOutput = frame->ShowToolWindow();
        ASSERT_NE(nullptr, pOutput);
        char buf[1024] = "";
        GetWindowTextA(pOutput->GetSafeHwnd(), buf, sizeof(buf));
        EXPECT_NE(std::string(buf).find(missing), std::string::npos) << buf;
    }
    SetCurrentDirectoryA(szOld);
}

// The editor's current folder comes back after a tool started in its own
// folder, also when the current one is named beyond ASCII and longer in
// bytes than MAX_PATH (a tool without a start folder would otherwise run in
// the last tool's).
TEST_F(MainFrameTest, TheCurrentFolderComesBackAfterAToolInAnyLength)
{
    Create();
    qmtest::TempDir root, start;
    std::string deep = root.Path();
    for (int i = 0; i < 3; ++i) {
        deep += "\\";
        for (int j = 0; j < 30; ++j)
            deep += "\xE6\x97\xA5"; // 30 letters, 90 bytes
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), NULL)) << deep;
    }
    ASSERT_GT(deep.size(), (size_t)MAX_PATH);
    char szOld[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, szOld);
    ASSERT_TRUE(SetCurrentDirectoryA(deep.c_str()));
    CToolRecord tool;
    tool.strCommand = "cmd.exe";
    tool.strArguments = "/c cd";
    tool.strFolder = start.Path().c_str();
    const BOOL bStarted = frame->RunTool(tool);
    std::string after(4096, '\0');
    after.resize(GetCurrentDirectoryA((DWORD)after.size(), &after[0]));
    SetCurrentDirectoryA(szOld);
    EXPECT_TRUE(bStarted);
    EXPECT_EQ(Lower(after), Lower(deep));
    for (int i = 0; i < 300 && frame->m_bToolRunning != 0; ++i) {
        Pump(1);
        Sleep(20);
    }
}

// A start folder with blanks given in quotes, as Explorer's "Copy as path"
// gives it, is the folder inside them: the tool starts there.
TEST_F(MainFrameTest, AToolStartsInAFolderGivenInQuotes)
{
    Create();
    qmtest::TempDir root;
    const std::string folder = root.Path() + "\\My Tools";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL));
    for (const std::string& typed : {"\"" + folder + "\"", " \"" + folder + "\" "}) {
        SCOPED_TRACE(typed);
        CToolRecord tool;
        tool.strCommand = "cmd.exe";
        tool.strArguments = "/c cd";
        tool.strFolder = typed.c_str();
        ASSERT_TRUE(frame->RunTool(tool)) << "the tool did not start";
        CProcessOutputView* pOutput = frame->ShowToolWindow();
        ASSERT_NE(nullptr, pOutput);
        std::string text;
        for (int i = 0; i < 300 && frame->m_bToolRunning != 0; ++i) {
            Pump(1);
            Sleep(20);
        }
        char buf[4096] = "";
        GetWindowTextA(pOutput->GetSafeHwnd(), buf, sizeof(buf));
        text = buf;
        EXPECT_EQ(Lower(text), Lower(folder + "\r\n")) << text;
    }
}

// A tool whose program cannot be started says so in every output mode: the
// captured ones where their output would go, "Dos Prompt" (a console window
// of its own, which never opens) in the Tool Window, in the same words. The
// Tools menu stays free.
TEST_F(MainFrameTest, AToolWhoseProgramCannotStartSaysSoInEveryMode)
{
    Create();
    qmtest::TempDir folder;
    const std::string missing = folder.Path() + "\\no such folder\\qm_missing_tool.exe";
    for (int nMode : {0, 1, 2}) {
        SCOPED_TRACE(nMode);
        if (CProcessOutputView* pOutput = frame->ShowToolWindow())
            pOutput->ReplaceText("");
        const size_t nDocuments = OpenPaths().size();
        CToolRecord tool;
        tool.strMenuText = "Missing";
        tool.strCommand = missing.c_str();
        tool.strArguments = "/c echo ran";
        tool.nOutputMode = nMode;
        EXPECT_FALSE(frame->RunTool(tool));
        Pump();
        EXPECT_EQ(0, frame->m_bToolRunning);
        std::string shown;
        if (nMode == 1) {
            // The new document the output was to fill tells it.
            ASSERT_EQ(OpenPaths().size(), nDocuments + 1);
            CDoodleDoc* pDoc = LastTextDocument();
            ASSERT_NE(nullptr, pDoc);
            CMFCScintilla* pEditor = pDoc->GetEditor();
            ASSERT_NE(nullptr, pEditor);
            shown.assign((size_t)pEditor->GetLength() + 1, '\0');
            pEditor->GetText((Sci_Position)shown.size(), &shown[0]);
            shown.resize(shown.size() - 1);
        } else {
            EXPECT_EQ(OpenPaths().size(), nDocuments);
            CProcessOutputView* pOutput = frame->ShowToolWindow();
            ASSERT_NE(nullptr, pOutput);
            char buf[1024] = "";
            GetWindowTextA(pOutput->GetSafeHwnd(), buf, sizeof(buf));
            shown = buf;
        }
        // The system's code: the folder or the file is not found.
        EXPECT_TRUE(shown == "\r\nError message: Redirect console error: 2\r\n" ||
                    shown == "\r\nError message: Redirect console error: 3\r\n")
            << shown;
    }
}

// A list the user emptied stays empty at the next start; a missing one
// gives the two standard tools.
TEST_F(MainFrameTest, AnEmptyToolListStaysEmpty)
{
    CToolList none;
    ASSERT_TRUE(CCustomizePageTools::SaveTools(none));
    Create();
    EXPECT_EQ(0, frame->GetToolList()->GetCount());
    CloseFrame();
    std::vector<BYTE> stored = GetBinary("TOOLS_CUSTOMIZATION", "Tools");
    EXPECT_EQ(stored, none.ToBytes());
}

// A stored tool list that cannot be read (cut short, a count beyond its
// bytes, garbage, another registry type) gives the tools read before the
// damage and the two standard ones for the session, and is still there as
// it was after the close: the tools after the damage are not lost for good.
// Once the user changes the list, the new list is written.
TEST_F(MainFrameTest, ADamagedToolListIsKeptUntilTheListIsChanged)
{
    CToolList mine;
    for (const char* pszName : {"Build", "Lint", "Deploy"}) {
        CToolRecord tool;
        tool.strMenuText = pszName;
        tool.strCommand = "make.exe";
        tool.strArguments = "$FilePath";
        mine.Add(tool);
    }
    const std::vector<BYTE> whole = mine.ToBytes();
    const std::vector<BYTE> cut(whole.begin(), whole.end() - 3);
    const BYTE hugeCount[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 'x'};
    const char text[] = "Build;make.exe";
    const DWORD dwNumber = 3;
    const struct {
        const char* name;
        DWORD type;
        const void* data;
        DWORD size;
        int nExpected; // tools in the session
    } cases[] = {
        {"cut short", REG_BINARY, cut.data(), (DWORD)cut.size(), 2 + 2},
        {"count beyond its bytes", REG_BINARY, hugeCount, sizeof(hugeCount), 2},
        {"a string", REG_SZ, text, sizeof(text), 2},
        {"a number", REG_DWORD, &dwNumber, sizeof(dwNumber), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearProfile();
        SetRaw("TOOLS_CUSTOMIZATION", "Tools", c.type, c.data, c.size);
        Create();
        EXPECT_EQ(c.nExpected, frame->GetToolList()->GetCount());
        EXPECT_EQ("Command Prompt", std::string(frame->GetToolList()->GetAt(c.nExpected - 2).strMenuText));
        CloseFrame();
        DWORD dwType = 0;
        const std::vector<BYTE> stored = GetBinary("TOOLS_CUSTOMIZATION", "Tools", &dwType);
        EXPECT_EQ(c.type, dwType);
        EXPECT_EQ(std::vector<BYTE>((const BYTE*)c.data, (const BYTE*)c.data + c.size), stored);
    }

    // A change of the list in the session is the user's new list.
    ClearProfile();
    SetRaw("TOOLS_CUSTOMIZATION", "Tools", REG_BINARY, cut.data(), (DWORD)cut.size());
    Create();
    frame->GetToolList()->RemoveAll();
    CloseFrame();
    DWORD dwType = 0;
    EXPECT_EQ(CToolList().ToBytes(), GetBinary("TOOLS_CUSTOMIZATION", "Tools", &dwType));
    EXPECT_EQ((DWORD)REG_BINARY, dwType);
}

// Keyboard shortcuts stored in a table that cannot be read (cut inside an
// entry, an entry without a key, a string or a number in its place) leave
// the program's own shortcuts for the session, and the stored table is
// still there as it was after the close: the user's shortcuts are not
// written over with the program's. Once the user changes the shortcuts,
// the new table is written.
TEST_F(MainFrameTest, DamagedStoredShortcutsAreKeptUntilTheShortcutsChange)
{
    // Ctrl+Shift+K and Alt+F2 given to commands, as the Keyboard page does.
    const BYTE mine[] = {FVIRTKEY | FCONTROL | FSHIFT, 0, 'K', 0, 0x01, 0xE1,
                         FVIRTKEY | FALT, 0, VK_F2, 0, 0x02, 0xE1};
    const BYTE noKey[] = {FVIRTKEY | FCONTROL, 0, 0, 0, 0x01, 0xE1};
    const char text[] = "Ctrl+Shift+K";
    const DWORD dwNumber = 0x4B;
    const struct {
        const char* name;
        DWORD type;
        const void* data;
        DWORD size;
    } cases[] = {
        {"cut inside an entry", REG_BINARY, mine, sizeof(mine) - 2},
        {"an entry without a key", REG_BINARY, noKey, sizeof(noKey)},
        {"a string", REG_SZ, text, sizeof(text)},
        {"a number", REG_DWORD, &dwNumber, sizeof(dwNumber)},
    };
    std::vector<BYTE> own;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearProfile();
        SetRaw("CommandBars", "Accelerators", c.type, c.data, c.size);
        {
            // The user is told, once.
            qmtest::MessageBoxRecorder boxes(IDOK);
            Create();
            ASSERT_EQ(1u, boxes.Texts().size());
            EXPECT_NE(std::string::npos, boxes.Texts()[0].find("keyboard shortcuts stored in the profile cannot be read"))
                << boxes.Texts()[0];
            EXPECT_EQ((UINT)(MB_OK | MB_ICONWARNING), boxes.Types()[0]);
        }
        CQXPKeyboardShortcuts* pShortcuts = frame->GetShortcuts();
        ASSERT_NE(nullptr, pShortcuts);
        own = CQXPKeyboardShortcuts::Pack(pShortcuts->GetDefaultEntries());
        EXPECT_EQ(own, CQXPKeyboardShortcuts::Pack(pShortcuts->GetEntries())) << "the program's own for the session";
        CloseFrame();
        DWORD dwType = 0;
        const std::vector<BYTE> stored = GetBinary("CommandBars", "Accelerators", &dwType);
        EXPECT_EQ(c.type, dwType);
        EXPECT_EQ(std::vector<BYTE>((const BYTE*)c.data, (const BYTE*)c.data + c.size), stored);
    }

    // A shortcut changed in the session makes the user's new table.
    ClearProfile();
    SetRaw("CommandBars", "Accelerators", REG_BINARY, mine, sizeof(mine) - 2);
    {
        qmtest::MessageBoxRecorder boxes(IDOK);
        Create();
    }
    std::vector<ACCEL> entries = frame->GetShortcuts()->GetEntries();
    ASSERT_FALSE(entries.empty());
    entries.pop_back();
    frame->GetShortcuts()->SetAcceleratorTable(entries.data(), (int)entries.size());
    CloseFrame();
    DWORD dwType = 0;
    EXPECT_EQ(CQXPKeyboardShortcuts::Pack(entries), GetBinary("CommandBars", "Accelerators", &dwType));
    EXPECT_EQ((DWORD)REG_BINARY, dwType);

    // A sound table is read, and written back as it was; nothing is said.
    ClearProfile();
    SetRaw("CommandBars", "Accelerators", REG_BINARY, mine, sizeof(mine));
    qmtest::MessageBoxRecorder boxes(IDOK);
    Create();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    EXPECT_EQ(std::vector<BYTE>(mine, mine + sizeof(mine)), CQXPKeyboardShortcuts::Pack(frame->GetShortcuts()->GetEntries()));
    CloseFrame();
    EXPECT_EQ(std::vector<BYTE>(mine, mine + sizeof(mine)), GetBinary("CommandBars", "Accelerators"));
}

// The command bars' control notification shares its number with the
// ribbon's special command ("More Commands...", 9607, a menu control in
// lParam): the frame takes the notification of its tools entries by their
// id alone and reads nothing under another id, whatever lParam holds.
TEST_F(MainFrameTest, OnlyTheToolsEntriesIdMakesAToolNotification)
{
    Create();
    CQXPControlButton entry;
    entry.SetID(ID_TOOLS_LIST_ENTRY);
    entry.SetParameter("99"); // no such tool: nothing runs
    NMQXPCONTROL nm = {};
    nm.hdr.code = QXP_CN_EXECUTE;
    nm.pControl = &entry;
    const struct {
        WPARAM wParam;
        LRESULT lTaken;
    } cases[] = {
        {(WPARAM)ID_TOOLS_LIST_ENTRY, TRUE},
        {(WPARAM)9607, FALSE},
    };
    for (const auto& c : cases) {
        nm.hdr.idFrom = (UINT_PTR)c.wParam;
        EXPECT_EQ(c.lTaken, frame->SendMessage(WM_COMMANDBARS_CONTROLNOTIFY, c.wParam, (LPARAM)&nm)) << c.wParam;
    }
}

// A report for the tool window (Tidy, the XML check) replaces what the
// window held, with its line breaks shown as line breaks.
TEST_F(MainFrameTest, ToolOutputReportsReplaceTheToolWindowsText)
{
    Create();
    IEditorFrame* pEditorFrame = frame;
    pEditorFrame->ShowToolOutput("first report\n");
    Pump();
    ASSERT_NE(nullptr, frame->ShowToolWindow());
    HWND hOutput = frame->ShowToolWindow()->GetSafeHwnd();
    ASSERT_NE((HWND)NULL, hOutput);
    EXPECT_TRUE(frame->IsPanePresent(ID_VIEW_TOOL_WINDOW));
    pEditorFrame->ShowToolOutput("line one\nline two\n");
    Pump();
    char buf[256] = "";
    GetWindowTextA(hOutput, buf, sizeof(buf));
    EXPECT_EQ(std::string(buf), "line one\r\nline two\r\n");
}

// With the focus in the Tool Window, the edit keys work on its text: Ctrl+C
// copies what is selected there and Ctrl+A selects all of it, not the text
// of the document behind it; the document's selection stays as it was.
TEST_F(MainFrameTest, EditKeysInTheToolWindowWorkOnItsText)
{
    qmtest::TempDir folder;
    std::string doc = folder.WriteFile("behind.txt", "document text\r\n");
    Create();
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    ASSERT_NE(nullptr, App().OpenFile(doc.c_str()));
    Pump();
    HWND hEditor = ActiveEditor(frame);
    ASSERT_NE((HWND)NULL, hEditor);
    SendMessageA(hEditor, SCI_SETSEL, 0, 8);
    IEditorFrame* pEditorFrame = frame;
    pEditorFrame->ShowToolOutput("tool line one\ntool line two\n");
    Pump();
    ASSERT_NE(nullptr, frame->ShowToolWindow());
    HWND hOutput = frame->ShowToolWindow()->GetSafeHwnd();
    ASSERT_TRUE(qmtest::BringToForeground(hFrame));
    ::SetFocus(hOutput);
    Pump();
    ASSERT_EQ(hOutput, ::GetFocus());
    SendMessageA(hOutput, EM_SETSEL, 5, 13);
    ASSERT_TRUE(qmtest::EmptyTheClipboard());

    qmtest::SendChord({VK_CONTROL, 'C'});
    Pump();
    std::string copied;
    EXPECT_TRUE(qmtest::ClipboardText(copied));
    EXPECT_EQ(copied, "line one");

    qmtest::SendChord({VK_CONTROL, 'A'});
    Pump();
    DWORD dwStart = 0, dwEnd = 0;
    SendMessageA(hOutput, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    EXPECT_EQ(dwStart, 0u);
    EXPECT_EQ(dwEnd, (DWORD)GetWindowTextLengthA(hOutput));
    EXPECT_EQ(SendMessageA(hEditor, SCI_GETSELECTIONSTART, 0, 0), 0);
    EXPECT_EQ(SendMessageA(hEditor, SCI_GETSELECTIONEND, 0, 0), 8);
}

TEST_F(MainFrameTest, TheToolsMenuListsTheExternalTools)
{
    Create();
    CQXPControl* pPlaceholder = frame->GetCommandBars()->FindControl(qxpControlButton, 1227, FALSE, TRUE);
    ASSERT_NE(nullptr, pPlaceholder);
    ASSERT_NE(nullptr, dynamic_cast<CControlTools*>(pPlaceholder));
    // Laying the menu out puts one entry per tool after the placeholder.
    pPlaceholder->OnCalcDynamicSize(0);
    CQXPControls* pControls = pPlaceholder->GetControls();
    ASSERT_NE(nullptr, pControls);
    int nIndex = pPlaceholder->GetIndex();
    ASSERT_EQ(2, frame->GetToolList()->GetCount());
    for (int i = 0; i < 2; ++i) {
        CQXPControl* pEntry = pControls->GetAt(nIndex + 1 + i);
        ASSERT_NE(nullptr, pEntry);
        EXPECT_EQ(1229, pEntry->GetID());
        EXPECT_EQ(std::string(frame->GetToolList()->GetAt(i).strMenuText), std::string(pEntry->GetCaption()));
        // The programs' icons, although the frame has not been idle yet
        // (they wait for the first idle, or for the menu asking first).
        int nIconId = frame->GetToolList()->GetAt(i).nIconId;
        EXPECT_NE(0, nIconId) << "the shell's icon of " << frame->GetToolList()->GetAt(i).strCommand;
        EXPECT_EQ(nIconId, pEntry->GetIconId());
        EXPECT_NE(nullptr, GetGlobalImageManager()->GetImage((UINT)nIconId));
    }
    // Laid out again, it does not add them twice.
    pPlaceholder->OnCalcDynamicSize(0);
    CQXPControl* pAfter = pControls->GetAt(nIndex + 3);
    EXPECT_TRUE(pAfter == nullptr || pAfter->GetID() != 1229);
}

TEST_F(MainFrameTest, AltWithAMnemonicOpensThatMenu)
{
    Create();
    CQXPMenuBar* pMenuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_NE(nullptr, pMenuBar);
    int nTools = -1;
    for (int i = 0; i < pMenuBar->GetControls()->GetCount(); ++i)
        if (std::string(pMenuBar->GetControls()->GetAt(i)->GetCaption()) == "&Tools")
            nTools = i;
    ASSERT_GE(nTools, 0);
    SendMessageA(hFrame, WM_SYSCOMMAND, SC_KEYMENU, 't');
    EXPECT_EQ(nTools, pMenuBar->GetPopupedIndex());
    EXPECT_TRUE(pMenuBar->IsTrackingMode());
    frame->GetCommandBars()->ClosePopups();
    Pump();
    EXPECT_EQ(-1, pMenuBar->GetPopupedIndex());
}

// Records what an update handler decides.
class StateProbe : public CCmdUI {
public:
    int enabled = -1;
    int checked = -1;
    std::string text;
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        enabled = bOn ? 1 : 0;
    }
    void SetCheck(int nCheck) override { checked = nCheck; }
    void SetText(LPCSTR lpszText) override { text = lpszText ? lpszText : ""; }
};

StateProbe Probe(CMainFrame* frame, UINT nID)
{
    StateProbe probe;
    probe.m_nID = nID;
    frame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &probe, NULL);
    return probe;
}

// The help commands go to HTML Help on the program's help file with data 0
// (contents 1, index 2, search 3); with no help file installed each says
// so in a message. New and Open Workspace are always there; the others need
// an open workspace: the empty one the Project Explorer starts with, until
// it is closed.
TEST_F(MainFrameTest, HelpCommandsCallHtmlHelpAndWorkspaceCommandsNeedAWorkspace)
{
    Create();
    const UINT kNeedAWorkspace[] = {ID_WORKSPACE_SAVE, ID_WORKSPACE_CLOSE, ID_WORKSPACE_ADD_FOLDER,
                                    ID_WORKSPACE_DELETE_FOLDER, ID_WORKSPACE_RENAME_FOLDER};
    for (UINT nID : kNeedAWorkspace)
        EXPECT_EQ(1, Probe(frame, nID).enabled) << nID;
    Command(ID_WORKSPACE_CLOSE);
    for (UINT nID : kNeedAWorkspace)
        EXPECT_EQ(0, Probe(frame, nID).enabled) << nID;
    // The option sheets can always be opened.
    for (UINT nID : {ID_TOOLS_EDITOR_PROPERTIES, ID_TOOLS_TIDY_PROPERTIES, ID_TOOLS_XML_TIDY_PROPERTIES})
        EXPECT_EQ(1, Probe(frame, nID).enabled) << nID;
    for (UINT nID : {ID_FILE_NEW_WORKSPACE, ID_WORKSPACE_OPEN})
        EXPECT_NE(0, Probe(frame, nID).enabled) << nID;

    struct HelpCall {
        HWND owner;
        std::string file;
        UINT cmd;
        DWORD_PTR data;
    };
    std::vector<HelpCall> calls;
    fx::HelpHook pfnOld = fx::SetHelpHook(
        [](HWND hOwner, LPCSTR lpszFile, UINT nCmd, DWORD_PTR dwData, void* pContext) {
            static_cast<std::vector<HelpCall>*>(pContext)->push_back({hOwner, lpszFile, nCmd, dwData});
        },
        &calls);
    struct Case {
        UINT nID;
        UINT nCmd;
    } cases[] = {{ID_HELP_TOPICS, 1}, {ID_HELP_CONTENTS, 1}, {ID_HELP_INDEX, 2}, {ID_HELP_SEARCH, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        calls.clear();
        Command(c.nID);
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(c.nCmd, calls[0].cmd);
        EXPECT_EQ(0u, calls[0].data);
        EXPECT_EQ(hFrame, calls[0].owner);
        std::string file = calls[0].file;
        ASSERT_GT(file.size(), 4u);
        EXPECT_EQ(".chm", file.substr(file.size() - 4)) << file;
    }
    // F1 is help as well.
    calls.clear();
    Command(ID_HELP);
    EXPECT_EQ(1u, calls.size());
    fx::SetHelpHook(pfnOld);

    // No help file beside the program: each command says so, naming the
    // file, and opens no window.
    auto visibleWindows = [] {
        int n = 0;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM l) {
                if (IsWindowVisible(h))
                    ++*reinterpret_cast<int*>(l);
                return TRUE;
            },
            (LPARAM)&n);
        return n;
    };
    int nBefore = visibleWindows();
    qmtest::MessageBoxRecorder boxes(IDOK);
    for (const Case& c : cases)
        Command(c.nID);
    Command(ID_HELP);
    Pump();
    ASSERT_EQ(std::size(cases) + 1, boxes.Texts().size());
    const std::string file = AfxGetApp()->m_pszHelpFilePath;
    for (size_t i = 0; i < boxes.Texts().size(); ++i) {
        EXPECT_EQ("No help is installed: the help file \"" + file + "\" was not found.", boxes.Texts()[i]);
        EXPECT_EQ((UINT)(MB_OK | MB_ICONINFORMATION), boxes.Types()[i]);
    }
    EXPECT_EQ(nBefore, visibleWindows());
    EXPECT_TRUE(IsWindow(hFrame));
}

namespace {

// A child frame's answer to WM_COMMANDHELP, as a test sets it: each message
// is recorded; with bAnswer the child takes it (TRUE), else it declines.
struct ChildHelp {
    static WNDPROC s_pfnOld;
    static bool s_bAnswer;
    static std::vector<LPARAM> s_asked;
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == WM_COMMANDHELP) {
            s_asked.push_back(lParam);
            return s_bAnswer ? TRUE : FALSE;
        }
        return CallWindowProcA(s_pfnOld, hWnd, nMsg, wParam, lParam);
    }
};
WNDPROC ChildHelp::s_pfnOld = NULL;
bool ChildHelp::s_bAnswer = false;
std::vector<LPARAM> ChildHelp::s_asked;

} // namespace

// Context help (WM_COMMANDHELP, as Shift+F1 and F1 send it) goes first to
// the active document's frame; when that one does not take it, the main
// frame shows the topic in HTML Help in context mode. In Shift+F1 mode a
// request without a topic asks for the command under the help cursor.
TEST_F(MainFrameTest, ContextHelpGoesToTheActiveChildFirstThenToHtmlHelp)
{
    qmtest::TempDir folder;
    std::string path = folder.WriteFile("help.txt", "text\r\n");
    Create();
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    ASSERT_NE(nullptr, App().OpenFile(path.c_str()));
    Pump();
    CMDIChildWnd* pChild = frame->MDIGetActive();
    ASSERT_NE(nullptr, pChild);
    HWND hChild = pChild->GetSafeHwnd();

    struct HelpCall {
        HWND owner;
        UINT cmd;
        DWORD_PTR data;
    };
    std::vector<HelpCall> calls;
    fx::HelpHook pfnOld = fx::SetHelpHook(
        [](HWND hOwner, LPCSTR, UINT nCmd, DWORD_PTR dwData, void* pContext) {
            static_cast<std::vector<HelpCall>*>(pContext)->push_back({hOwner, nCmd, dwData});
        },
        &calls);
    ChildHelp::s_pfnOld = (WNDPROC)SetWindowLongPtrA(hChild, GWLP_WNDPROC, (LONG_PTR)&ChildHelp::Proc);

    const LPARAM kTopic = 0x10000 + ID_EDIT_FIND;
    struct Case {
        const char* name;
        bool bChildAnswers;
        bool bHelpMode;
        LPARAM lParam; // the request's topic
        LPARAM lAsked; // what the child is asked
        size_t nShown; // HTML Help calls
    } cases[] = {
        {"the child takes a topic", true, false, kTopic, kTopic, 0},
        {"the child declines a topic", false, false, kTopic, kTopic, 1},
        {"Shift+F1 mode, the child takes it", true, true, 0, kTopic, 0},
        {"Shift+F1 mode, the child declines", false, true, 0, kTopic, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        ChildHelp::s_asked.clear();
        ChildHelp::s_bAnswer = c.bChildAnswers;
        frame->m_bHelpMode = c.bHelpMode;
        frame->m_nIDTracking = c.bHelpMode ? ID_EDIT_FIND : 0;
        LRESULT lHandled = SendMessageA(hFrame, WM_COMMANDHELP, 0, c.lParam);
        frame->m_bHelpMode = FALSE;
        EXPECT_TRUE(lHandled);
        ASSERT_EQ(1u, ChildHelp::s_asked.size());
        EXPECT_EQ(c.lAsked, ChildHelp::s_asked[0]);
        ASSERT_EQ(c.nShown, calls.size());
        if (c.nShown > 0) {
            EXPECT_EQ(0x000Fu, calls[0].cmd) << "HH_HELP_CONTEXT";
            EXPECT_EQ((DWORD_PTR)kTopic, calls[0].data);
            EXPECT_EQ(hFrame, calls[0].owner);
        }
    }
    SetWindowLongPtrA(hChild, GWLP_WNDPROC, (LONG_PTR)ChildHelp::s_pfnOld);
    fx::SetHelpHook(pfnOld);
}

TEST_F(MainFrameTest, TabCommandsFollowTheTabState)
{
    Create();
    // Without tabs: no alignment, the window arrangements are there.
    EXPECT_EQ("Show Tabs", Probe(frame, ID_TABS_HIDE).text);
    for (UINT nID : {ID_TABS_ALIGN_LEFT, ID_TABS_ALIGN_RIGHT, ID_TABS_ALIGN_TOP, ID_TABS_ALIGN_BOTTOM})
        EXPECT_EQ(0, Probe(frame, nID).enabled) << nID;
    for (UINT nID : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        EXPECT_EQ(1, Probe(frame, nID).enabled) << nID;

    Command(ID_TABS_HIDE);
    EXPECT_EQ("Hide Tabs", Probe(frame, ID_TABS_HIDE).text);
    Command(ID_TABS_ALIGN_LEFT);
    EXPECT_EQ(1, Probe(frame, ID_TABS_ALIGN_LEFT).enabled);
    EXPECT_EQ(1, Probe(frame, ID_TABS_ALIGN_LEFT).checked);
    EXPECT_EQ(0, Probe(frame, ID_TABS_ALIGN_TOP).checked);
    for (UINT nID : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        EXPECT_EQ(0, Probe(frame, nID).enabled) << nID;
}

TEST_F(MainFrameTest, CloseAllButSelectedKeepsTheActiveDocument)
{
    Create();
    EXPECT_EQ(0, Probe(frame, ID_WINDOW_CLOSE_ALL_BUT).enabled);
    Command(ID_FILE_NEW);
    EXPECT_EQ(0, Probe(frame, ID_WINDOW_CLOSE_ALL_BUT).enabled) << "one document";
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    ASSERT_EQ(3, ChildCount());
    EXPECT_EQ(1, Probe(frame, ID_WINDOW_CLOSE_ALL_BUT).enabled);
    HWND hActive = frame->MDIGetActive()->GetSafeHwnd();
    Command(ID_WINDOW_CLOSE_ALL_BUT);
    Pump();
    ASSERT_EQ(1, ChildCount());
    EXPECT_EQ(hActive, GetWindow(frame->m_hWndMDIClient, GW_CHILD));
}

// Close All But Selected with changed documents: the windows are asked one
// after the other, and Cancel at a question keeps that window and every one
// after it (the closes used to be posted all at once, so each changed
// document asked in turn whatever the answer before, and on the screen the
// questions came one inside the other while the other windows closed).
TEST_F(MainFrameTest, CloseAllButSelectedStopsAtCancel)
{
    struct Case {
        const char* name;
        std::vector<int> answers;
        size_t questions;
        int windowsLeft;
    } cases[] = {
        {"Cancel at the first", {IDCANCEL}, 1, 4},
        {"No, then Cancel", {IDNO, IDCANCEL}, 2, 3},
        {"No to each", {IDNO, IDNO, IDNO}, 3, 1},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (ChildCount() < 4)
            Command(ID_FILE_NEW);
        ASSERT_EQ(4, ChildCount());
        HWND hActive = frame->MDIGetActive()->GetSafeHwnd();
        // Every document but the active one has changes.
        for (HWND h = GetWindow(frame->m_hWndMDIClient, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            CFrameWnd* pChild = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h));
            ASSERT_TRUE(pChild != NULL && pChild->GetActiveDocument() != NULL);
            pChild->GetActiveDocument()->SetModifiedFlag(h != hActive);
        }
        {
            qmtest::MessageBoxRecorder boxes(IDCANCEL);
            for (int n : c.answers)
                boxes.Answer(n);
            Command(ID_WINDOW_CLOSE_ALL_BUT);
            Pump();
            EXPECT_EQ(c.questions, boxes.Texts().size());
        }
        EXPECT_EQ(c.windowsLeft, ChildCount());
        EXPECT_EQ(hActive, frame->MDIGetActive()->GetSafeHwnd());
        for (HWND h = GetWindow(frame->m_hWndMDIClient, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h))->GetActiveDocument()->SetModifiedFlag(FALSE);
    }
}

TEST_F(MainFrameTest, PanesOutOfSightGetTheirWindowsAtTheFirstIdleOrWhenAskedFor)
{
    auto attached = [&](int nID) {
        CQXPDockingPane* pPane = frame->GetPaneManager()->FindPane(nID);
        return pPane != NULL && pPane->IsAttached() && IsWindow(pPane->GetChild());
    };
    auto make = [&]() {
        qmtest::ParkPointer();
        ASSERT_TRUE(App().CreateMainFrame());
        frame = App().GetMainFrame();
        hFrame = frame->GetSafeHwnd();
    };
    // Before any idle: the File Explorer's tab is in sight, the tabs behind
    // it are not made yet.
    make();
    EXPECT_TRUE(attached(PANE_FILE_EXPLORER));
    EXPECT_FALSE(attached(PANE_PROJECT_EXPLORER));
    EXPECT_FALSE(attached(PANE_TEMPLATE_EXPLORER));
    // Asking for a tree behind a tab makes its window at once.
    EXPECT_NE(nullptr, frame->GetProjectTree());
    EXPECT_TRUE(attached(PANE_PROJECT_EXPLORER));
    EXPECT_FALSE(attached(PANE_TEMPLATE_EXPLORER));
    EXPECT_NE(nullptr, frame->GetTemplateTree());
    EXPECT_TRUE(attached(PANE_TEMPLATE_EXPLORER));
    frame->ShowMainWindow();
    Pump();
    CloseFrame();

    // Otherwise the first idle makes every present pane's window, and a tab
    // chosen then shows its own window.
    make();
    frame->ShowMainWindow();
    Pump();
    for (int nID : kAllPanes)
        EXPECT_TRUE(attached(nID)) << nID;
    frame->GetPaneManager()->ShowPane(frame->GetPaneManager()->FindPane(PANE_LIST_EXPLORER), FALSE);
    Pump();
    EXPECT_TRUE(IsWindowVisible(frame->GetPaneManager()->FindPane(PANE_LIST_EXPLORER)->GetChild()));
    EXPECT_FALSE(IsWindowVisible(frame->GetPaneManager()->FindPane(PANE_FILE_EXPLORER)->GetChild()));
}

TEST_F(MainFrameTest, APaneMissingFromTheStoredLayoutStaysOffUntilShown)
{
    Create();
    Command(ID_VIEW_FUNCTION_LIST);
    ASSERT_FALSE(frame->IsPanePresent(PANE_FUNCTION_LIST));
    CloseFrame();
    Create();
    EXPECT_FALSE(frame->IsPanePresent(PANE_FUNCTION_LIST));
    EXPECT_EQ(0, Probe(frame, ID_VIEW_FUNCTION_LIST).checked);
    EXPECT_TRUE(frame->IsPanePresent(PANE_TOOL_WINDOW));
    Command(ID_VIEW_FUNCTION_LIST);
    EXPECT_TRUE(frame->IsPanePresent(PANE_FUNCTION_LIST));
    EXPECT_EQ(1, Probe(frame, ID_VIEW_FUNCTION_LIST).checked);
}

// The document area is made with both scroll bars. With a document that
// fits, they are gone by the time the window first shows, not one paint
// later (the first paint drew them, the next one took them away).
TEST_F(MainFrameTest, TheDocumentAreaShowsNoScrollBarsFromTheFirstShowWhenItsDocumentFits)
{
    auto barShown = [&](LONG idObject) {
        SCROLLBARINFO sbi = {};
        sbi.cbSize = sizeof(sbi);
        if (!GetScrollBarInfo(frame->m_hWndMDIClient, idObject, &sbi))
            return false;
        return !(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    };
    // Start-up's order: the frame, a new document, the show; no message
    // handled in between.
    qmtest::ParkPointer();
    ASSERT_TRUE(App().CreateMainFrame());
    frame = App().GetMainFrame();
    hFrame = frame->GetSafeHwnd();
    SendMessageA(hFrame, WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
    HWND hChild = GetWindow(frame->m_hWndMDIClient, GW_CHILD);
    ASSERT_NE((HWND)NULL, hChild);
    ASSERT_FALSE(IsZoomed(hChild));
    frame->ShowMainWindow();
    EXPECT_FALSE(barShown(OBJID_HSCROLL)) << "at the first show";
    EXPECT_FALSE(barShown(OBJID_VSCROLL)) << "at the first show";
    RECT rcArea, rcChild;
    GetClientRect(frame->m_hWndMDIClient, &rcArea);
    Pump();
    EXPECT_FALSE(barShown(OBJID_HSCROLL));
    EXPECT_FALSE(barShown(OBJID_VSCROLL));
    RECT rcAfter;
    GetClientRect(frame->m_hWndMDIClient, &rcAfter);
    EXPECT_TRUE(EqualRect(&rcArea, &rcAfter)) << "the area keeps the size it first showed at";
    GetWindowRect(hChild, &rcChild);
    MapWindowPoints(NULL, frame->m_hWndMDIClient, (POINT*)&rcChild, 2);
    RECT rcInside;
    EXPECT_TRUE(IntersectRect(&rcInside, &rcChild, &rcArea) && EqualRect(&rcInside, &rcChild)) << "the document fits";
}

TEST_F(MainFrameTest, EveryThemeCommandIsHandled)
{
    Create();
    struct {
        UINT nID;
        int nPaintTheme;
    } table[] = {{ID_THEME_WIN2000, qxpThemeWindows2000},
                 {ID_THEME_WINXP, qxpThemeWindowsXP},
                 {ID_THEME_WHIDBEY, qxpThemeWhidbey},
                 {ID_THEME_OFFICEXP, qxpThemeOfficeXP},
                 {ID_THEME_OFFICE2003, qxpThemeOffice2003}};
    for (const auto& row : table) {
        Command(row.nID);
        EXPECT_EQ((int)row.nID, frame->GetSettings()->nTheme) << row.nID;
        EXPECT_EQ(row.nPaintTheme, GetGlobalPaintManager()->GetCurrentTheme()) << row.nID;
    }
    // An id outside the range keeps the look.
    frame->ApplyTheme(725);
    EXPECT_EQ((int)ID_THEME_OFFICE2003, frame->GetSettings()->nTheme);
    EXPECT_EQ(qxpThemeOffice2003, GetGlobalPaintManager()->GetCurrentTheme());
}

// The bars and panes start in the stored theme's look (each made once,
// before them); choosing a theme later, the current one too, makes its
// look again.
TEST_F(MainFrameTest, BarsAndPanesStartInTheStoredThemesLook)
{
    SetDword("ViewSettings", "Theme", ID_THEME_WHIDBEY);
    // As at a program's start: no look is made yet.
    ReleaseGlobalPaintManager();
    Create();
    CQXPDockingPaneManager* pPanes = frame->GetPaneManager();
    ASSERT_EQ(6, pPanes->GetCurrentTheme());
    EXPECT_EQ(qxpThemeWhidbey, GetGlobalPaintManager()->GetCurrentTheme());
    std::unique_ptr<CDockingPanePaintManager> pWhidbey(CDockingPanePaintManager::CreateTheme(6));
    EXPECT_EQ(pWhidbey->GetCaptionHeight(), pPanes->GetPaintManager()->GetCaptionHeight());
    EXPECT_EQ(pWhidbey->GetTabStripHeight(), pPanes->GetPaintManager()->GetTabStripHeight());
    // A caption shown on screen has the theme's height.
    CQXPDockingPane* pPane = pPanes->FindPane(PANE_FUNCTION_LIST);
    ASSERT_NE(nullptr, pPane);
    auto* pContainer = dynamic_cast<CQXPDockingPaneTabbedContainer*>(pPane->GetContainer());
    ASSERT_NE(nullptr, pContainer);
    RECT rc;
    ::GetClientRect(pContainer->GetSafeHwnd(), &rc);
    RECT rcCaption = pPanes->GetPaintManager()->GetCaptionRect(pContainer, rc);
    EXPECT_EQ(pWhidbey->GetCaptionHeight(), rcCaption.bottom - rcCaption.top);

    // The same theme chosen again is made again: a changed setting of the
    // panes' look and of the bars' look goes.
    pPanes->GetPaintManager()->m_nSplitterSize = 9;
    const BOOL bFaded = GetGlobalPaintManager()->GetIconsInfo()->bUseFadedIcons;
    GetGlobalPaintManager()->GetIconsInfo()->bUseFadedIcons = !bFaded;
    Command(ID_THEME_WHIDBEY);
    EXPECT_EQ(6, pPanes->GetCurrentTheme());
    EXPECT_EQ(4, pPanes->GetPaintManager()->GetSplitterSize());
    EXPECT_EQ(qxpThemeWhidbey, GetGlobalPaintManager()->GetCurrentTheme());
    EXPECT_EQ(bFaded, GetGlobalPaintManager()->GetIconsInfo()->bUseFadedIcons);
    Command(ID_THEME_OFFICE2003);
    EXPECT_EQ(2, pPanes->GetCurrentTheme());
    EXPECT_EQ((int)ID_THEME_OFFICE2003, frame->GetSettings()->nTheme);
}

TEST_F(MainFrameTest, ADamagedProfileStartsWithDefaults)
{
    const BYTE junk[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    SetRaw("Settings", "Window Position", REG_BINARY, junk, sizeof(junk));
    SetString("ViewSettings", "Theme", "nonsense");
    SetDword("ViewSettings", "FontSize", 0);
    SetRaw("CommandBars", "Accelerators", REG_BINARY, junk, 7);
    SetDword("DockingPaneLayouts\\NormalLayout\\Summary", "Panes", 0x7FFFFFFF);
    SetString("DockingPaneLayouts\\NormalLayout\\Pane-1", "Type", "garbage");
    SetString("GenSettings", "MDITabsActive", "yes");
    // The shortcuts cut inside an entry are the one damage that is told.
    qmtest::MessageBoxRecorder boxes(IDOK);
    Create();
    EXPECT_EQ(1u, boxes.Texts().size());
    EXPECT_TRUE(IsWindowVisible(hFrame));
    EXPECT_FALSE(IsZoomed(hFrame));
    EXPECT_EQ(721, frame->GetSettings()->nTheme);
    EXPECT_EQ(10, frame->GetSettings()->nFontSize);
    EXPECT_FALSE(frame->AreTabsShown());
    for (int nID : kAllPanes)
        EXPECT_TRUE(frame->IsPanePresent(nID)) << nID;
}

// The editor has no command that shows the menu bar or the status bar
// again: a stored layout that hides them (the command bars' or the frame's
// own bar state) is not followed, and the next exit stores them shown. A toolbar the user hid (the toolbars' context menu
// shows it again) stays hidden.
TEST_F(MainFrameTest, AStoredLayoutThatHidesTheMenuBarOrTheStatusBarLeavesThemShown)
{
    const UINT kMenuBarId = 1, kToolBarId = 0xE800;
    struct Case {
        const char* what;
        bool menuHidden, statusHidden, toolbarHidden;
        bool frameStateHidesStatus; // the frame's own bar state hides the status bar
    } cases[] = {
        {"menu bar hidden", true, false, false, false},
        {"status bar hidden", false, true, false, false},
        {"menu bar, status bar and toolbar hidden", true, true, true, false},
        {"status bar hidden in the frame's bar state", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearProfile();
        SetDword("CommandBars-Summary", "Bars", 2);
        SetDword("CommandBars-Bar0", "BarID", kMenuBarId);
        SetDword("CommandBars-Bar0", "Visible", c.menuHidden ? 0 : 1);
        SetDword("CommandBars-Bar1", "BarID", kToolBarId);
        SetDword("CommandBars-Bar1", "Visible", c.toolbarHidden ? 0 : 1);
        SetDword("CommandBars", "StatusBar", c.statusHidden ? 0 : 1);
        if (c.frameStateHidesStatus) {
            SetDword("Control Bar State-Summary", "Bars", 1);
            SetDword("Control Bar State-Bar0", "BarID", AFX_IDW_STATUS_BAR);
            SetDword("Control Bar State-Bar0", "Visible", 0);
        }
        Create();
        CQXPCommandBars* pBars = frame->GetCommandBars();
        ASSERT_NE(nullptr, pBars->GetMenuBar());
        EXPECT_TRUE(pBars->GetMenuBar()->IsVisible());
        EXPECT_TRUE(IsWindowVisible(pBars->GetMenuBar()->GetSafeHwnd()));
        HWND hStatus = GetDlgItem(hFrame, AFX_IDW_STATUS_BAR);
        ASSERT_NE((HWND)NULL, hStatus);
        EXPECT_TRUE(IsWindowVisible(hStatus));
        ASSERT_NE(nullptr, pBars->GetToolBar(kToolBarId));
        EXPECT_EQ(!c.toolbarHidden, pBars->GetToolBar(kToolBarId)->IsVisible() != FALSE);
        CloseFrame();
        DWORD nValue = 0;
        EXPECT_FALSE(GetDword("CommandBars", "StatusBar", &nValue)) << "the status bar is stored shown";
        for (int i = 0; GetDword(("CommandBars-Bar" + std::to_string(i)).c_str(), "BarID", &nValue); i++) {
            if (nValue != kMenuBarId)
                continue;
            DWORD nVisible = 1;
            GetDword(("CommandBars-Bar" + std::to_string(i)).c_str(), "Visible", &nVisible);
            EXPECT_EQ(1u, nVisible) << "the menu bar is stored shown";
        }
    }
}

// The editor gives its panes no tracking limits; damaged ones in the stored
// layout are not taken: the documents and the panes come back where an
// undamaged layout puts them (a smallest size of 5000 pixels had the
// Function List take the whole frame, the documents a sliver beside it;
// a largest size of 0 left Find In Files no height).
TEST_F(MainFrameTest, StoredPaneTrackingLimitsAreNotTaken)
{
    auto placesNow = [&]() {
        std::vector<RECT> places;
        RECT rc;
        GetWindowRect(frame->m_hWndMDIClient, &rc);
        places.push_back(rc);
        for (int nID : {PANE_FILE_EXPLORER, PANE_FUNCTION_LIST, PANE_FIND_IN_FILES}) {
            CQXPDockingPane* pPane = frame->GetPaneManager()->FindPane(nID);
            RECT rcPane = {0, 0, 0, 0};
            if (pPane != NULL && pPane->GetChild() != NULL)
                GetWindowRect(pPane->GetChild(), &rcPane);
            places.push_back(rcPane);
        }
        return places;
    };
    auto same = [](const std::vector<RECT>& a, const std::vector<RECT>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); i++)
            if (!EqualRect(&a[i], &b[i]))
                return false;
        return true;
    };
    // The section of a pane of the stored layout.
    auto sectionOf = [](int nID) {
        std::string section;
        DWORD nStored = 0;
        for (int i = 1; i < 100; i++) {
            std::string name = "DockingPaneLayouts\\NormalLayout\\Pane-" + std::to_string(i);
            if (GetDword(name.c_str(), "ID", &nStored) && (int)nStored == nID)
                section = name;
        }
        return section;
    };
    struct Case {
        const char* what;
        int nID;
        const char* key;
        DWORD value;
    } cases[] = {
        {"Function List at least 5000 pixels wide", PANE_FUNCTION_LIST, "MinTrackX", 5000},
        {"Function List at least 5000 pixels high", PANE_FUNCTION_LIST, "MinTrackY", 5000},
        {"Find In Files at most 0 pixels high", PANE_FIND_IN_FILES, "MaxTrackY", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearProfile();
        Create();
        CloseFrame();
        Create();
        const std::vector<RECT> undamaged = placesNow();
        CloseFrame();
        const std::string section = sectionOf(c.nID);
        ASSERT_FALSE(section.empty());
        SetDword(section.c_str(), c.key, c.value);
        Create();
        EXPECT_TRUE(same(undamaged, placesNow()));
        CloseFrame();
    }
}

// A floating toolbar the user narrowed into rows comes back after a restart
// with the same rows and size (it was laid out once more for icons of 32
// pixels while the stored options turned large icons on, and kept those
// rows, taller than its 24-pixel icons need).
TEST_F(MainFrameTest, ANarrowedFloatingToolbarComesBackWithItsRows)
{
    const UINT kToolBarId = 0xE800;
    Create();
    ASSERT_NE(0, frame->GetSettings()->nLargeIcons) << "large icons, as the editor starts";
    CQXPToolBar* pBar = frame->GetCommandBars()->GetToolBar(kToolBarId);
    ASSERT_NE(nullptr, pBar);
    ASSERT_TRUE(pBar->SetFloating(CPoint(300, 380)));
    // Narrowed by its right border, as the resize tracker does it.
    CSize sz = pBar->CalcLayout(310, qxpLayoutCommit);
    SetWindowPos(pBar->GetSafeHwnd(), NULL, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pBar->m_nMRUWidth = sz.cx;
    Pump();
    RECT before;
    GetWindowRect(pBar->GetSafeHwnd(), &before);
    ASSERT_GT(before.bottom - before.top, 2 * 40) << "in rows";
    for (int nRestart = 1; nRestart <= 2; nRestart++) {
        SCOPED_TRACE(nRestart);
        CloseFrame();
        Create();
        pBar = frame->GetCommandBars()->GetToolBar(kToolBarId);
        ASSERT_NE(nullptr, pBar);
        ASSERT_TRUE(pBar->IsFloating());
        RECT after;
        GetWindowRect(pBar->GetSafeHwnd(), &after);
        EXPECT_EQ(before.left, after.left);
        EXPECT_EQ(before.top, after.top);
        EXPECT_EQ(before.right - before.left, after.right - after.left);
        EXPECT_EQ(before.bottom - before.top, after.bottom - after.top);
    }
}

TEST_F(MainFrameTest, PlacementSurvivesARestart)
{
    Create();
    ShowWindow(hFrame, SW_SHOWMAXIMIZED);
    Pump();
    CloseFrame();
    Create();
    EXPECT_TRUE(IsZoomed(hFrame)) << "closed maximised, comes back maximised";
    ShowWindow(hFrame, SW_MINIMIZE);
    Pump();
    CloseFrame();
    Create();
    EXPECT_FALSE(IsIconic(hFrame)) << "closed minimised, comes back normal";
    EXPECT_FALSE(IsZoomed(hFrame));
}

TEST_F(MainFrameTest, PaneTogglesAndDocumentTabs)
{
    Create();
    // Off destroys the pane, on creates it again.
    Command(ID_VIEW_FUNCTION_LIST);
    EXPECT_FALSE(frame->IsPanePresent(PANE_FUNCTION_LIST));
    EXPECT_EQ(nullptr, frame->GetPaneManager()->FindPane(PANE_FUNCTION_LIST));
    Command(ID_VIEW_FUNCTION_LIST);
    EXPECT_TRUE(frame->IsPanePresent(PANE_FUNCTION_LIST));
    ASSERT_NE(nullptr, frame->GetPaneManager()->FindPane(PANE_FUNCTION_LIST));
    // Show All with everything shown changes nothing.
    Command(ID_VIEW_SHOW_ALL_WINDOWS);
    for (int nID : kAllPanes)
        EXPECT_TRUE(frame->IsPanePresent(nID)) << nID;
    // The tool window holds the output view.
    EXPECT_NE(nullptr, frame->ShowToolWindow());

    EXPECT_FALSE(frame->AreTabsShown());
    Command(ID_TABS_HIDE);
    EXPECT_TRUE(frame->AreTabsShown());
    EXPECT_EQ(1, frame->GetEditorSettings()->nTabsActive);
    Command(ID_TABS_ALIGN_BOTTOM);
    EXPECT_EQ(tabPositionBottom, frame->GetTabClient()->GetPaintManager()->GetPosition());
    CloseFrame();
    DWORD value = 0;
    ASSERT_TRUE(GetDword("GenSettings", "MDITabsActive", &value));
    EXPECT_EQ(1u, value);
    Create();
    EXPECT_TRUE(frame->AreTabsShown()) << "tabs come back on";
}

} // namespace

// ---------------------------------------------------------------------------
// What a new user meets first.

namespace {

std::string PaneText(CMainFrame* frame, int nPane)
{
    return (LPCSTR)frame->GetStatusBar()->GetPaneText(nPane);
}

CDoodleView* TextViewOf(CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != NULL ? dynamic_cast<CDoodleView*>(pDoc->GetNextView(pos)) : NULL;
}

} // namespace

// The caret and mode panes show the active document's state after every
// switch, close and Insert key, and nothing once no document is open.
TEST_F(MainFrameTest, StatusBarFollowsTheActiveDocument)
{
    qmtest::TempDir folder;
    std::string a = folder.WriteFile("a.txt", "first line\r\nsecond line\r\nthird\r\n");
    std::string b = folder.WriteFile("b.txt", "other\r\n");
    Create();
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    CDocument* pA = App().OpenFile(a.c_str());
    ASSERT_NE(nullptr, pA);
    CDoodleView* pViewA = TextViewOf(pA);
    ASSERT_NE(nullptr, pViewA);
    pViewA->GetEditor().GotoPos(pViewA->GetEditor().FindColumn(2, 4));
    Pump();
    EXPECT_EQ("Ln  3 Col  4", PaneText(frame, STATUS_PANE_POSITION));
    EXPECT_EQ("INS", PaneText(frame, STATUS_PANE_MODE));

    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    CDocument* pB = App().OpenFile(b.c_str());
    ASSERT_NE(nullptr, pB);
    CDoodleView* pViewB = TextViewOf(pB);
    Pump();
    EXPECT_EQ("Ln  1 Col  0", PaneText(frame, STATUS_PANE_POSITION)) << "the new document's caret";

    // A caret that moves in the document behind does not speak.
    pViewA->GetEditor().GotoPos(0);
    Pump();
    EXPECT_EQ("Ln  1 Col  0", PaneText(frame, STATUS_PANE_POSITION));
    pViewB->GetEditor().GotoPos(3);
    Pump();
    EXPECT_EQ("Ln  1 Col  3", PaneText(frame, STATUS_PANE_POSITION));

    // The Insert key switches B to overtype: the mode pane empties.
    pViewB->GetEditor().SetFocus();
    pViewB->GetEditor().SendMessage(WM_KEYDOWN, VK_INSERT, 0x00520001);
    pViewB->GetEditor().SendMessage(WM_KEYUP, VK_INSERT, 0xC0520001);
    Pump();
    ASSERT_NE(0, (int)pViewB->GetEditor().Call(SCI_GETOVERTYPE));
    EXPECT_EQ("", PaneText(frame, STATUS_PANE_MODE));

    // Back to A: its caret and its insert mode.
    frame->MDIActivate(pViewA->GetParentFrame());
    Pump();
    EXPECT_EQ("Ln  1 Col  0", PaneText(frame, STATUS_PANE_POSITION));
    EXPECT_EQ("INS", PaneText(frame, STATUS_PANE_MODE));

    // Closing A shows B again; closing B leaves empty panes.
    pViewA->GetParentFrame()->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ("Ln  1 Col  3", PaneText(frame, STATUS_PANE_POSITION));
    EXPECT_EQ("", PaneText(frame, STATUS_PANE_MODE));
    pViewB->GetParentFrame()->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(0, ChildCount());
    EXPECT_EQ("", PaneText(frame, STATUS_PANE_POSITION));
    EXPECT_EQ("", PaneText(frame, STATUS_PANE_MODE));
}

// The caret at the end of a minified file's long line: the caret pane
// widens so that the whole column number shows (it was cut after four of
// its seven digits), and stays wide when the caret comes back.
TEST_F(MainFrameTest, ACaretPositionLongerThanItsPaneWidensThePane)
{
    qmtest::TempDir folder;
    std::string line;
    for (int i = 0; i < 25000; i++)
        line += "var a=1;";
    std::string path = folder.WriteFile("min.js", std::string(123455, '\n') + line + "\n");
    Create();
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    CDocument* pDoc = App().OpenFile(path.c_str());
    ASSERT_NE(nullptr, pDoc);
    CDoodleView* pView = TextViewOf(pDoc);
    ASSERT_NE(nullptr, pView);
    CQXPStatusBar* pStatus = frame->GetStatusBar();
    const int cxStart = pStatus->GetPaneWidth(STATUS_PANE_POSITION);

    pView->GetEditor().GotoPos(pView->GetEditor().GetLineEndPosition(123455));
    Pump();
    ASSERT_EQ("Ln 123456 Col 200000", PaneText(frame, STATUS_PANE_POSITION));
    const int cxText = pStatus->CalcPaneTextWidth(pStatus->GetPane(STATUS_PANE_POSITION));
    EXPECT_GT(cxText, cxStart) << "the case needs a text wider than the pane";
    EXPECT_GE(pStatus->GetPaneWidth(STATUS_PANE_POSITION), cxText) << "the whole text fits";

    pView->GetEditor().GotoPos(0);
    Pump();
    EXPECT_EQ("Ln  1 Col  0", PaneText(frame, STATUS_PANE_POSITION));
    EXPECT_GE(pStatus->GetPaneWidth(STATUS_PANE_POSITION), cxText) << "the pane keeps its width";
}

// With tabs stored on, the documents of the last session come back
// maximised under the tab strip, like every document opened later.
TEST_F(MainFrameTest, WithTabsOnDocumentsReopenMaximised)
{
    qmtest::TempDir folder;
    std::string a = folder.WriteFile("a.txt", "\xEF\xBB\xBF"
                                              "alpha\r\n");
    std::string b = folder.WriteFile("b.txt", "beta\r\n");
    SetDword("GenSettings", "MDITabsActive", 1);
    SetString("FilesToOpen", a.c_str(), a);
    SetString("FilesToOpen", b.c_str(), b);
    Create();
    ASSERT_TRUE(frame->AreTabsShown());
    ASSERT_TRUE(App().OpenFilesToOpen());
    Pump(10);
    ASSERT_EQ(2, ChildCount());
    // Each one, once active, fills the client under the strip.
    std::vector<HWND> children;
    for (HWND h = GetWindow(frame->m_hWndMDIClient, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        children.push_back(h);
    for (HWND h : children) {
        SendMessageA(frame->m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)h, 0);
        Pump();
        EXPECT_TRUE(IsZoomed(h)) << dlgtest::WindowText(h);
    }
}

// Window > New Window on a file: two windows, each with its tab, show one
// text; either can be closed first, the other keeps the text and the
// changes, and only the last one asks about them.
TEST_F(MainFrameTest, TwoWindowsOfOneDocumentCloseInEitherOrder)
{
    qmtest::TempDir folder;
    std::string path = folder.WriteFile("two.txt", "shared\r\n");
    SetDword("GenSettings", "MDITabsActive", 1);
    Create();
    for (int nFirst : {0, 1}) {
        SCOPED_TRACE(nFirst == 0 ? "the first window closed first" : "the new window closed first");
        App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
        CDocument* pDoc = App().OpenFile(path.c_str());
        ASSERT_NE(nullptr, pDoc);
        Pump();
        HWND hFirst = frame->MDIGetActive()->GetSafeHwnd();
        Command(ID_WINDOW_NEW);
        HWND hSecond = frame->MDIGetActive()->GetSafeHwnd();
        ASSERT_NE(hFirst, hSecond);
        ASSERT_EQ(2, ChildCount());
        CQXPTabWorkspace* pStrip = frame->GetTabClient()->GetWorkspace();
        ASSERT_NE(nullptr, pStrip);
        EXPECT_EQ(2, pStrip->GetItemCount());
        CDoodleView* pView = dynamic_cast<CDoodleView*>(dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hSecond))->GetActiveView());
        ASSERT_NE(nullptr, pView);
        pView->GetEditor().Call(SCI_DOCUMENTEND);
        pView->GetEditor().Call(SCI_REPLACESEL, 0, (sptr_t)"typed");
        Pump();
        EXPECT_TRUE(pDoc->IsModified());
        for (int i = 0; i < pStrip->GetItemCount(); ++i)
            EXPECT_EQ("two.txt*", std::string(pStrip->GetItem(i)->GetCaption())) << i;
        HWND hClose = nFirst == 0 ? hFirst : hSecond, hKeep = nFirst == 0 ? hSecond : hFirst;
        {
            qmtest::MessageBoxRecorder boxes(IDCANCEL);
            SendMessageA(hClose, WM_CLOSE, 0, 0);
            Pump();
            EXPECT_EQ(0u, boxes.Texts().size()) << "no question while another window shows the text";
        }
        ASSERT_FALSE(IsWindow(hClose));
        ASSERT_TRUE(IsWindow(hKeep));
        EXPECT_EQ(1, pStrip->GetItemCount());
        CDoodleView* pKept = dynamic_cast<CDoodleView*>(dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hKeep))->GetActiveView());
        ASSERT_NE(nullptr, pKept);
        char text[64] = "";
        pKept->GetEditor().GetText(sizeof(text), text);
        EXPECT_STREQ("shared\r\ntyped", text);
        EXPECT_TRUE(pDoc->IsModified());
        EXPECT_EQ(pDoc, pKept->GetDocument());
        ASSERT_TRUE(dynamic_cast<CDoodleDoc*>(pDoc)->DoFileSave());
        EXPECT_EQ("shared\r\ntyped", qmtest::ReadFileBytes(path));
        {
            qmtest::MessageBoxRecorder boxes(IDCANCEL);
            SendMessageA(hKeep, WM_CLOSE, 0, 0);
            Pump();
            EXPECT_EQ(0u, boxes.Texts().size());
        }
        EXPECT_EQ(0, ChildCount());
        ASSERT_TRUE(folder.WriteFile("two.txt", "shared\r\n").size() > 0);
    }
}

// While the question about a changed document's changes is open (its tab's
// close button, Close, closing the program), the document's tab keeps its
// changed mark: the title lost the mark for the time of the question, and
// the tabs, brought up to date meanwhile, showed the document unchanged.
TEST_F(MainFrameTest, AChangedDocumentsTabKeepsItsMarkWhileItsQuestionIsOpen)
{
    qmtest::TempDir folder;
    std::string path = folder.WriteFile("asked.txt", "text\r\n");
    SetDword("GenSettings", "MDITabsActive", 1);
    Create();
    for (bool bUntitled : {false, true}) {
        SCOPED_TRACE(bUntitled ? "untitled" : "a file");
        CDocument* pDoc = NULL;
        if (bUntitled) {
            Command(ID_FILE_NEW);
            pDoc = frame->MDIGetActive()->GetActiveDocument();
        } else {
            App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
            pDoc = App().OpenFile(path.c_str());
        }
        ASSERT_NE(nullptr, pDoc);
        pDoc->SetModifiedFlag(TRUE);
        Pump();
        HWND hChild = frame->MDIGetActive()->GetSafeHwnd();
        CQXPTabManagerItem* pItem = frame->GetTabClient()->FindItem(hChild);
        ASSERT_NE(nullptr, pItem);
        const std::string marked = (LPCSTR)pItem->GetCaption();
        ASSERT_EQ('*', marked.back()) << marked;

        // The real question; the tabs catch up as at idle time, then Cancel.
        std::string asked, shown;
        dlgtest::ModalScript script({
            [&] { return dlgtest::FindDialog("Quillmate") != NULL; },
            [&] {
                HWND hBox = dlgtest::FindDialog("Quillmate");
                asked = dlgtest::WindowText(GetDlgItem(hBox, 0xFFFF));
                SendMessageA(frame->m_hWndMDIClient, WM_IDLEUPDATECMDUI, 0, 0);
                shown = (LPCSTR)pItem->GetCaption();
                dlgtest::Click(hBox, IDCANCEL);
                return true;
            },
        });
        SendMessageA(hChild, WM_CLOSE, 0, 0);
        EXPECT_TRUE(script.Finished());
        const std::string name = marked.substr(0, marked.size() - 1);
        EXPECT_NE(std::string::npos, asked.find("Save changes to " + name + "?")) << asked;
        EXPECT_EQ(marked, shown);
        ASSERT_TRUE(IsWindow(hChild));
        EXPECT_TRUE(pDoc->IsModified());
        EXPECT_EQ(marked, (LPCSTR)pDoc->GetTitle());
        pDoc->SetModifiedFlag(FALSE);
        SendMessageA(hChild, WM_CLOSE, 0, 0);
        Pump();
    }
}

// The editors draw with a fixed-pitch face even when the configured one
// is not installed, and View > Font starts at the face in use.
TEST_F(MainFrameTest, MissingFontFallsBackToAFixedPitchFaceTheFontDialogShows)
{
    const char kMissing[] = "No Such Font Quillmate";
    SetString("ViewSettings", "FontStyle", kMissing);
    qmtest::TempDir folder;
    std::string a = folder.WriteFile("a.txt", "\xEF\xBB\xBF"
                                              "alpha\r\n");
    Create();
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    CDocument* pDoc = App().OpenFile(a.c_str());
    ASSERT_NE(nullptr, pDoc);
    Pump();
    char szFace[LF_FACESIZE * 2] = "";
    TextViewOf(pDoc)->GetEditor().Call(SCI_STYLEGETFONT, STYLE_DEFAULT, (sptr_t)szFace);
    std::string face = szFace;
    EXPECT_NE(face, kMissing);
    EXPECT_EQ(face, (LPCSTR)FixedPitchFontFace(kMissing));
    EXPECT_TRUE(IsFontInstalled(face.c_str())) << face;

    std::string shown;
    dlgtest::ModalScript script({
        [&] { return dlgtest::FindDialog("Font") != NULL; },
        [&] {
            HWND hDlg = dlgtest::FindDialog("Font");
            HWND hFace = GetDlgItem(hDlg, cmb1);
            char buf[LF_FACESIZE] = "";
            GetWindowTextA(hFace, buf, sizeof(buf));
            shown = buf;
            dlgtest::Click(hDlg, IDCANCEL);
            return true;
        },
    });
    Command(ID_VIEW_FONT);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(face, shown) << "the font dialog starts at the face the editor shows";
    EXPECT_STREQ(kMissing, frame->GetSettings()->pszFontFace) << "cancel keeps the setting";
}

// View > Font takes the sizes a start reads back (1 to 400 points): a
// larger size typed into the dialog is refused there, where it was taken
// and then lost at the next start, which read it as damage.
TEST_F(MainFrameTest, TheFontDialogRefusesASizeTheSettingsCannotKeep)
{
    Create();
    const int nBefore = frame->GetSettings()->nFontSize;
    // A message box of this thread over the font dialog, if one shows.
    auto otherDialog = [](HWND hFont) -> HWND {
        struct Find {
            HWND hFont, hFound;
        } find = {hFont, NULL};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM l) -> BOOL {
                Find* f = reinterpret_cast<Find*>(l);
                char cls[16] = "";
                GetClassNameA(h, cls, sizeof(cls));
                if (h != f->hFont && IsWindowVisible(h) && strcmp(cls, "#32770") == 0)
                    f->hFound = h;
                return f->hFound == NULL;
            },
            reinterpret_cast<LPARAM>(&find));
        return find.hFound;
    };
    HWND hFont = NULL;
    bool bRefused = false;
    dlgtest::ModalScript script({
        [&] { return (hFont = dlgtest::FindDialog("Font")) != NULL; },
        [&] {
            // Typed into the size box: no size of its list is chosen.
            HWND hSize = GetDlgItem(hFont, cmb3);
            SendMessageA(hSize, CB_SETCURSEL, (WPARAM)-1, 0);
            SetWindowTextA(hSize, "500");
            SendMessageA(hFont, WM_COMMAND, MAKEWPARAM(cmb3, CBN_EDITCHANGE), (LPARAM)hSize);
            dlgtest::Click(hFont, IDOK);
            return true;
        },
        [&] {
            if (!IsWindow(hFont))
                return true;
            HWND hBox = otherDialog(hFont);
            if (hBox == NULL)
                return false;
            bRefused = true;
            dlgtest::Click(hBox, IDOK);
            return true;
        },
        [&] {
            if (!IsWindow(hFont))
                return true;
            if (otherDialog(hFont) != NULL)
                return false;
            dlgtest::Click(hFont, IDCANCEL);
            return true;
        },
    });
    Command(ID_VIEW_FONT);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(bRefused) << "the dialog took 500 points";
    EXPECT_EQ(nBefore, frame->GetSettings()->nFontSize) << "font size now " << frame->GetSettings()->nFontSize;
}

// The first tool of a new installation, the command prompt, ends by itself
// when run captured: nothing waits for Stop.
TEST_F(MainFrameTest, CapturedCommandPromptEndsWithoutStop)
{
    Create();
    CToolRecord tool;
    tool.strMenuText = "Command Prompt";
    tool.strCommand = "cmd.exe";
    ASSERT_TRUE(frame->RunTool(tool));
    bool ended = false;
    for (int i = 0; i < 400 && !ended; ++i) {
        Pump(1);
        Sleep(50);
        ended = frame->m_bToolRunning == 0;
    }
    EXPECT_TRUE(ended) << "the tool is still running after 20 s";
    EXPECT_EQ(0, Probe(frame, ID_TOOLS_STOP_USER_TOOL).enabled);
}

// The console program the tool tests run: it sits beside the test program.
std::string RedirHelperPath()
{
    char szModule[MAX_PATH] = "";
    GetModuleFileNameA(NULL, szModule, MAX_PATH);
    const std::string module = szModule;
    return module.substr(0, module.find_last_of('\\') + 1) + "qmsci_redirhelper.exe";
}

// The tests' helper program as a tool with these arguments and output mode
// (0 the Tool Window, 1 a new document); false when the program is missing.
bool HelperTool(const char* lpszArguments, int nOutputMode, CToolRecord& tool)
{
    const std::string helper = RedirHelperPath();
    tool.strCommand = helper.c_str();
    tool.strArguments = lpszArguments;
    tool.nOutputMode = nOutputMode;
    return GetFileAttributesA(helper.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Stop User Tool stops a tool that writes into a document, not only one
// that writes into the Tool Window.
TEST_F(MainFrameTest, StopUserToolStopsAToolWritingIntoADocument)
{
    Create();
    CToolRecord tool;
    ASSERT_TRUE(HelperTool("sleep 60000", 1, tool)) << RedirHelperPath();
    ASSERT_TRUE(frame->RunTool(tool));
    CDoodleDoc* pDoc = LastTextDocument();
    ASSERT_NE(nullptr, pDoc);
    CMFCScintilla* pEditor = pDoc->GetEditor();
    ASSERT_NE(nullptr, pEditor);
    EXPECT_TRUE(pEditor->IsRunning());
    EXPECT_EQ(1, Probe(frame, ID_TOOLS_STOP_USER_TOOL).enabled);
    Command(ID_TOOLS_STOP_USER_TOOL);
    EXPECT_FALSE(pEditor->IsRunning()) << "the tool runs on after Stop User Tool";
    EXPECT_EQ(0, frame->m_bToolRunning);
}

// A tool that prints without pause leaves the editor answering the keys:
// the Tools menu opens (Alt, T) and "Stop User Tool" (S) ends the run before
// the tool ends by itself. What arrived is the tool's output, whole and in
// order. Output mode 1 writes into a new document (the one lastDocument
// gives once the tool runs), 0 into the Tool Window.
void StopUserToolByTheMenuDuringAFlood(CMainFrame* frame, HWND hFrame, int nOutputMode,
                                       const std::function<CDoodleDoc*()>& lastDocument)
{
    CToolRecord tool;
    // The helper ends by itself after a minute, with "flood end": a window
    // that takes no keys while it prints takes them only then.
    ASSERT_TRUE(HelperTool("flood 60000", nOutputMode, tool)) << RedirHelperPath();
    ASSERT_TRUE(frame->RunTool(tool));
    CProcessRedirector* pRun = NULL;
    std::function<std::string()> text;
    if (nOutputMode == 1) {
        CDoodleDoc* pDoc = lastDocument();
        ASSERT_NE(nullptr, pDoc);
        CMFCScintilla* pEditor = pDoc->GetEditor();
        ASSERT_NE(nullptr, pEditor);
        pRun = pEditor;
        text = [pEditor] {
            std::string s((size_t)pEditor->GetLength() + 1, '\0');
            pEditor->GetText((Sci_Position)s.size(), &s[0]);
            s.resize(s.size() - 1);
            return s;
        };
    } else {
        CProcessOutputView* pOutput = frame->ShowToolWindow();
        ASSERT_NE(nullptr, pOutput);
        pRun = pOutput;
        HWND hOutput = pOutput->GetSafeHwnd();
        text = [hOutput] {
            std::string s((size_t)GetWindowTextLengthA(hOutput) + 1, '\0');
            s.resize((size_t)GetWindowTextA(hOutput, &s[0], (int)s.size()));
            return s;
        };
    }
    // The text is looked at between messages, as the keys would be taken:
    // a window that is handed output without pause never has an empty
    // queue, and a pump that runs until the queue is empty would not
    // return before the tool ended.
    const auto preTranslate = [](MSG* pMsg) { return AfxGetApp()->PreTranslateMessage(pMsg) != FALSE; };
    qmtest::PumpUntilTranslated([&] { return text().size() >= 20000; }, preTranslate, 60000);
    ASSERT_TRUE(pRun->IsRunning()) << "the tool ended by itself before the keys could be sent: the window's "
                                      "thread took nothing but the tool's output while it printed";
    ASSERT_TRUE(qmtest::BringToForeground(hFrame));
    // The keys wait in the input in their order; should the menu stay open
    // (nothing to stop any more), the Escapes close it.
    qmtest::SendChord({VK_MENU});
    qmtest::SendChord({'T'});
    qmtest::SendChord({'S'});
    qmtest::SendChord({VK_ESCAPE});
    qmtest::SendChord({VK_ESCAPE});
    qmtest::PumpUntilTranslated([&] { return !pRun->IsRunning(); }, preTranslate, 120000);
    Pump();
    EXPECT_FALSE(pRun->IsRunning());
    EXPECT_EQ(0, frame->m_bToolRunning);
    const std::string shown = text();
    EXPECT_EQ(shown.find("flood end"), std::string::npos)
        << "the keys were taken only once the tool had ended by itself: Stop User Tool could not be reached";
    // Nothing lost or out of order: the tool's lines from the first, the
    // last one perhaps cut short by the stop.
    std::string expected;
    for (unsigned long i = 0; expected.size() < shown.size(); ++i)
        expected += "flood line " + std::to_string(i) + " with some text to fill the pipe quickly\r\n";
    EXPECT_GT(shown.size(), 20000u);
    EXPECT_TRUE(shown == expected.substr(0, shown.size())) << "the output differs from what the tool wrote";
}

TEST_F(MainFrameTest, StopUserToolIsReachedByTheMenuWhileAToolFloodsADocument)
{
    Create();
    StopUserToolByTheMenuDuringAFlood(frame, hFrame, 1, [this] { return LastTextDocument(); });
}

TEST_F(MainFrameTest, StopUserToolIsReachedByTheMenuWhileAToolFloodsTheToolWindow)
{
    Create();
    StopUserToolByTheMenuDuringAFlood(frame, hFrame, 0, [this] { return LastTextDocument(); });
}

// A tool that still runs when the window it writes into is closed (the Tool
// Window, the new document) ends with that window: the Tools menu is free
// again and Stop User Tool has nothing left to stop.
TEST_F(MainFrameTest, ClosingTheWindowOfARunningToolFreesTheToolsMenu)
{
    Create();
    for (int nMode : {0, 1}) {
        SCOPED_TRACE(nMode);
        CToolRecord tool;
        ASSERT_TRUE(HelperTool("sleep 60000", nMode, tool)) << RedirHelperPath();
        ASSERT_TRUE(frame->RunTool(tool));
        EXPECT_EQ(0, Probe(frame, ID_TOOLS_LIST_ENTRY).enabled);
        EXPECT_EQ(1, Probe(frame, ID_TOOLS_STOP_USER_TOOL).enabled);
        if (nMode == 0) {
            ASSERT_TRUE(frame->IsPanePresent(ID_VIEW_TOOL_WINDOW));
            Command(ID_VIEW_TOOL_WINDOW);
            EXPECT_FALSE(frame->IsPanePresent(ID_VIEW_TOOL_WINDOW));
        } else {
            CDoodleDoc* pDoc = LastTextDocument();
            ASSERT_NE(nullptr, pDoc);
            POSITION pos = pDoc->GetFirstViewPosition();
            CView* pView = pDoc->GetNextView(pos);
            ASSERT_NE(nullptr, pView);
            pView->GetParentFrame()->SendMessage(WM_CLOSE);
        }
        Pump();
        EXPECT_EQ(1, Probe(frame, ID_TOOLS_LIST_ENTRY).enabled) << "the Tools menu stays locked";
        EXPECT_EQ(0, Probe(frame, ID_TOOLS_STOP_USER_TOOL).enabled);
        EXPECT_EQ(0, frame->m_bToolRunning);
    }
}

// --- the workspace of the Project Explorer ---------------------------------------------

// Documents opened join the workspace (an unnamed one starts with the first);
// a ".dpf" opens as a workspace, no document; hiding the pane keeps it; an
// entry opens with plain options whatever the last Open chose.
TEST_F(MainFrameTest, DocumentsJoinTheWorkspaceAndAWorkspaceFileLoadsIntoThePane)
{
    qmtest::TempDir folder;
    std::string a = folder.WriteFile("a.txt", "\xEF\xBB\xBF"
                                              "alpha\r\n");
    std::string b = folder.WriteFile("b.txt", "beta\r\n");
    std::string ws = folder.Path("work.dpf");
    Create();
    CSolutionBarProjTree* pTree = frame->GetProjectTree();
    ASSERT_NE(nullptr, pTree);
    // The pane starts with an empty workspace, without a name.
    EXPECT_TRUE(pTree->IsOpen());
    EXPECT_EQ(std::string(pTree->GetItemText(pTree->GetRootItem())), "Project");
    EXPECT_EQ(nullptr, pTree->GetChildItem(pTree->GetRootItem()));
    EXPECT_TRUE(pTree->GetWorkspacePath().IsEmpty());
    EXPECT_FALSE(pTree->GetModified());
    App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
    ASSERT_NE(nullptr, App().OpenFile(a.c_str()));
    Pump();
    EXPECT_TRUE(pTree->IsOpen());
    HTREEITEM hA = pTree->FindItemByPath(a.c_str());
    ASSERT_NE(nullptr, hA);
    EXPECT_EQ(pTree->GetNode(hA)->encoding, 0) << "the document's encoding (UTF-8)";
    ASSERT_TRUE(pTree->SaveWorkspace(ws.c_str()));
    Command(ID_WORKSPACE_CLOSE);
    EXPECT_FALSE(pTree->IsOpen());

    EXPECT_EQ(nullptr, App().OpenFile(ws.c_str())) << "a workspace is no document";
    Pump();
    EXPECT_TRUE(pTree->IsOpen());
    EXPECT_EQ(std::string(pTree->GetItemText(pTree->GetRootItem())), "Project [work]");
    EXPECT_NE(nullptr, pTree->FindItemByPath(a.c_str()));

    // Hidden and shown again, the pane has the same workspace.
    Command(ID_VIEW_PROJECT_EXPLORER);
    EXPECT_FALSE(frame->IsPanePresent(PANE_PROJECT_EXPLORER));
    pTree->AddFile(b.c_str(), NULL, 0, 0);
    Command(ID_VIEW_PROJECT_EXPLORER);
    EXPECT_TRUE(frame->IsPanePresent(PANE_PROJECT_EXPLORER));
    ASSERT_EQ(pTree, frame->GetProjectTree());
    EXPECT_NE(nullptr, pTree->FindItemByPath(b.c_str()));
    EXPECT_TRUE(IsWindowVisible(pTree->GetSafeHwnd()));

    // The last Open chose hex, ANSI and read-only: an entry opens plainly.
    App().SetOpenOptions(OPEN_FORMAT_HEX, 3, 0, 1);
    frame->OpenWorkspaceEntry(b.c_str());
    Pump();
    CDoodleView* pView = frame->GetActiveTextView();
    ASSERT_NE(nullptr, pView);
    EXPECT_EQ(std::string(pView->GetDocument()->GetPathName()), b);
    EXPECT_FALSE(pView->GetEditor().GetReadOnly());

    // Closing the editor asks about the modified named workspace.
    {
        qmtest::MessageBoxRecorder boxes(IDYES);
        SendMessageA(hFrame, WM_CLOSE, 0, 0);
        Pump();
        ASSERT_FALSE(boxes.Texts().empty());
        EXPECT_EQ(boxes.Texts()[0], "Save workspace before closing?");
    }
    EXPECT_FALSE(IsWindow(hFrame));
    frame = NULL;
    App().m_pMainWnd = NULL;
    EXPECT_NE(std::string::npos, qmtest::ReadFileBytes(ws).find("b.txt"));
}

// On a fresh start Add Folder works at once: the Project Explorer's window
// starts an empty workspace when it is made.
TEST_F(MainFrameTest, AddFolderWorksOnAFreshStart)
{
    Create();
    EXPECT_EQ(1, Probe(frame, ID_WORKSPACE_ADD_FOLDER).enabled);
    Command(ID_WORKSPACE_ADD_FOLDER);
    CSolutionBarProjTree* pTree = frame->GetProjectTree();
    ASSERT_NE(nullptr, pTree);
    pTree->SendMessage(TVM_ENDEDITLABELNOW, FALSE, 0);
    Pump();
    HTREEITEM hFolder = pTree->GetChildItem(pTree->GetRootItem());
    ASSERT_NE(nullptr, hFolder);
    EXPECT_EQ(std::string(pTree->GetItemText(hFolder)), "New Folder");
    EXPECT_TRUE(IsWindowVisible(pTree->GetSafeHwnd())) << "the command shows the Project Explorer";
}

TEST_F(MainFrameTest, WorkspaceCommandsMakeAndSaveAWorkspace)
{
    qmtest::TempDir folder;
    Create();
    Command(ID_FILE_NEW_WORKSPACE);
    CSolutionBarProjTree* pTree = frame->GetProjectTree();
    ASSERT_NE(nullptr, pTree);
    EXPECT_TRUE(pTree->IsOpen());
    EXPECT_EQ(std::string(pTree->GetItemText(pTree->GetRootItem())), "Project");
    for (UINT nID : {ID_WORKSPACE_SAVE, ID_WORKSPACE_CLOSE, ID_WORKSPACE_ADD_FOLDER})
        EXPECT_EQ(1, Probe(frame, nID).enabled) << nID;
    pTree->SelectItem(pTree->GetRootItem());
    Command(ID_WORKSPACE_ADD_FOLDER);
    pTree->SendMessage(TVM_ENDEDITLABELNOW, TRUE, 0);
    Pump();
    HTREEITEM hFolder = pTree->GetChildItem(pTree->GetRootItem());
    ASSERT_NE(nullptr, hFolder);
    EXPECT_EQ(std::string(pTree->GetItemText(hFolder)), "New Folder");
    EXPECT_TRUE(pTree->GetModified());
}

// New From Template offers the installer's template folder; written as a
// value with variables ("%ProgramData%\\..."), it names the folder they
// stand for. A plain value is taken as it is written.
TEST_F(MainFrameTest, TheInstalledTemplateFolderExpandsItsVariables)
{
    const std::string word = "QmTemplates" + std::to_string(::GetCurrentProcessId());
    ASSERT_TRUE(::SetEnvironmentVariableA("QUILLMATE_REGISTRY_KEY", word.c_str()));
    ASSERT_TRUE(::SetEnvironmentVariableA("QM_TEMPLATE_ROOT", "C:\\Shared"));
    const std::string key = "Software\\" + word + "\\Quillmate\\TemplateSettings";
    HKEY h = NULL;
    std::vector<std::string> seen;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &h, NULL) == ERROR_SUCCESS) {
        const char expand[] = "%QM_TEMPLATE_ROOT%\\Templates";
        ::RegSetValueExA(h, "Directory", 0, REG_EXPAND_SZ, (const BYTE*)expand, sizeof(expand));
        seen.push_back(CQuillmateApp::GetInstalledTemplateFolder().GetString());
        const char plain[] = "C:\\100%\\Templates";
        ::RegSetValueExA(h, "Directory", 0, REG_SZ, (const BYTE*)plain, sizeof(plain));
        seen.push_back(CQuillmateApp::GetInstalledTemplateFolder().GetString());
        ::RegCloseKey(h);
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, ("Software\\" + word).c_str());
    }
    ::SetEnvironmentVariableA("QUILLMATE_REGISTRY_KEY", NULL);
    ::SetEnvironmentVariableA("QM_TEMPLATE_ROOT", NULL);
    EXPECT_EQ(seen, (std::vector<std::string>{"C:\\Shared\\Templates", "C:\\100%\\Templates"}));
}
