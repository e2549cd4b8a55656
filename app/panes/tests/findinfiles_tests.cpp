// findinfiles_tests.cpp - the find-in-files rows and records, and the dialog
// running the real engine (filescan.dll) on real windows with a frame that
// records what the results ask of it.
#include "coretest.h"
#include "dialogtest.h"
#include "panetest.h"

#include "apphelpers.h"
#include "findinfiles.h"

#include <gtest/gtest.h>
#include <qmtest/script.h>
#include <qx/browse.h>

#include <algorithm>

#include "resource.h"

using panetest::CRecordingFrame;

namespace {

// True when at least one row holds part anywhere inside it. The scripts use it to wait for a
// summary row whose counts they do not know in advance. An empty list gives false.
bool Contains(const std::vector<std::string>& rows, const std::string& part)
{
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(part) != std::string::npos; });
}

// Puts each row on its own indented line between brackets, so a failed expectation prints the
// whole list and shows any leading or trailing blanks. No rows give an empty string.
std::string Joined(const std::vector<std::string>& rows)
{
    std::string all;
    for (const std::string& r : rows)
        all += "\n  [" + r + "]";
    return all;
}

// Deletes the application's registry subtrees for the dialog's options, histories, filters and
// dialog state, so each test starts from defaults. Deleting a section that is not there just
// fails, and the result is ignored.
void ClearSections()
{
    // GetAppRegistryKey hands back an open key that the caller must close, hence the RegCloseKey
    // after the loop.
    HKEY hApp = AfxGetApp()->GetAppRegistryKey();
    for (const char* section : {"FindReplace", "SearchHistory", "DirectoryHistory", "Settings", "FileFilter",
                                "FindInFilesDialog"})
        ::RegDeleteTreeA(hApp, section);
    ::RegCloseKey(hApp);
}

// Each test runs on the recording frame from panetest::FrameTest; the tests read its results list
// (m_results) and what the rows asked of it (m_opened, m_nHistoryReloads).
class FindInFilesTest : public panetest::FrameTest {
protected:
    void SetUp() override
    {
        // The registry is cleared before the base setup, so neither that setup nor the dialog
        // finds values left by an earlier test.
        ClearSections();
        panetest::FrameTest::SetUp();
    }
    // Runs the dialog with a script; its DoModal result.
    INT_PTR RunDialog(std::vector<dlgtest::Step> steps, DWORD dwTimeoutMs = 30000)
    {
        // The script is set up before DoModal because that call returns only once the dialog
        // closes; the steps then drive the dialog while it is modal, and dwTimeoutMs bounds how
        // long they may take.
        CFindInFilesDlg dlg(m_pFrame);
        dlgtest::ModalScript script(std::move(steps), dwTimeoutMs);
        INT_PTR nResult = dlg.DoModal();
        // A step that never returned true leaves the script unfinished; this is reported, but the
        // DoModal result is still returned for the caller's own checks.
        EXPECT_TRUE(script.Finished()) << "the script did not finish";
        return nResult;
    }
    // Looked up by caption; this stays null until the modal dialog shows, which is why every
    // script's first step polls it.
    static HWND Dialog() { return dlgtest::FindDialog("Find in Files"); }
    // Sets the control's text directly. Nothing is typed, so no keystroke handlers run.
    static void SetBox(HWND hDlg, int nID, const std::string& text)
    {
        ::SetWindowTextA(::GetDlgItem(hDlg, nID), text.c_str());
    }
    // "needle" in every file of the folder, started through a sent click.
    static void StartSearch(HWND hDlg, const std::string& folder)
    {
        // The boxes are filled before the click. Because the click is sent, the Find handler has
        // run by the time this call returns.
        SetBox(hDlg, IDC_FIF_TEXT, "needle");
        SetBox(hDlg, IDC_FIF_TYPES, "*.*");
        SetBox(hDlg, IDC_FIF_FOLDER, folder);
        ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FIF_FIND, BN_CLICKED), 0);
    }
    // IsWindowEnabled returns a BOOL, so it is compared with FALSE to give a plain bool.
    static bool Enabled(HWND hDlg, int nID) { return ::IsWindowEnabled(::GetDlgItem(hDlg, nID)) != FALSE; }
    // One string per row of the frame's results list window, in display order.
    std::vector<std::string> Rows() const { return panetest::ListRows(m_pFrame->m_results.m_hWnd); }
};

} // namespace

// ---------------------------------------------------------------------------
// Rows

TEST(FindInFilesRows, RowTextsLoseTheirLineEndsOnly)
{
    // Each case pairs a wide input with the UTF-8 narrow text expected back.
    struct Case {
        const wchar_t* in;
        const char* out;
    } cases[] = {
        {L"plain", "plain"},
        {L"with crlf\r\n", "with crlf"},
        {L"with lf\n", "with lf"},
        {L"with cr\r", "with cr"},
        {L"two ends\r\n\r\n", "two ends"},
        {L"\r\n", ""},
        {L"", ""},
        {L"inner\r\nkept\r\n", "inner\r\nkept"},
        {L"  blanks stay  \r\n", "  blanks stay  "},
        {L"\x03A9\x03BC\x03AD\x03B3\x03B1 \x65E5\x672C\r\n", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE6\x97\xA5\xE6\x9C\xAC"},
    };
    // RowText drops only the trailing CR and LF characters, any number of them in any mix. Inner
    // line ends and blanks stay, and the last case expects the wide characters turned into their
    // UTF-8 bytes.
    for (const Case& c : cases)
        EXPECT_EQ(std::string(fif::RowText(c.in)), c.out) << "case " << (const char*)CString(c.out);
    // A null input gives an empty string rather than a failure.
    EXPECT_EQ(std::string(fif::RowText(NULL)), "");
    // CutLineEnd does the same trimming on narrow text; a lone "\n" leaves nothing.
    EXPECT_EQ(std::string(fif::CutLineEnd("text\r\n")), "text");
    EXPECT_EQ(std::string(fif::CutLineEnd("\n")), "");
}

TEST(FindInFilesRows, MatchRowsKeepWholePathsOfAnyLength)
{
    EXPECT_EQ(std::string(fif::FormatMatchRow("C:\\a\\b.txt", 12, "the line")), "C:\\a\\b.txt (12): the line");
    // An empty line text still leaves the ": " separator.
    EXPECT_EQ(std::string(fif::FormatMatchRow("C:\\x.c", 1, "")), "C:\\x.c (1): ");
    // A percent sign in a path or text is no format.
    EXPECT_EQ(std::string(fif::FormatMatchRow("C:\\100%s\\f.txt", 3, "50%d")), "C:\\100%s\\f.txt (3): 50%d");

    // Each segment is 24 characters, so 42 of them take the length from 2 to 1010, the first value
    // of at least 1000. With "\end.txt" the path is 1018 characters, all of which must reach the
    // row.
    std::string longPath = "C:";
    while (longPath.size() < 1000)
        longPath += "\\folder-with-a-long-name";
    longPath += "\\end.txt";
    std::string row = (const char*)fif::FormatMatchRow(longPath.c_str(), 7, "text");
    EXPECT_EQ(row, longPath + " (7): text");

    // NewRow builds a record holding the path, line and position, and the caller owns it: the test
    // releases it with CoTaskMemFree. The whole 1018-character path must be kept in szPath.
    CFindInFilesRow* pRow = fif::NewRow(longPath.c_str(), 7, 3);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(std::string(pRow->szPath), longPath);
    EXPECT_EQ(pRow->nLine, 7);
    EXPECT_EQ(pRow->nPosition, 3);
    ::CoTaskMemFree(pRow);

    // A path made of non-ASCII UTF-8 bytes must be stored byte for byte.
    const char* greek = "C:\\\xCE\xB1\xCE\xB2\\\xE6\x97\xA5.txt";
    pRow = fif::NewRow(greek, 1, 0);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(std::string(pRow->szPath), greek);
    ::CoTaskMemFree(pRow);
}

// RemoveBlanks drops every space wherever it stands, but keeps separators and empty entries, as
// ";;" shows.
TEST(FindInFilesRows, FileTypesLoseEveryBlank)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"*.c; *.h", "*.c;*.h"},
        {" *.txt ", "*.txt"},
        {"*.cpp ;  *.h;;*.rc ", "*.cpp;*.h;;*.rc"},
        {"*.*", "*.*"},
        {"   ", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(fif::RemoveBlanks(c.in)), c.out) << "[" << c.in << "]";
}

// A stored index is kept only when it lies in [0, count); anything else selects 0. With four
// entries, 4 is one past the last index 3 and gives 0, and with one entry a stored 2 gives 0.
TEST(FindInFilesRows, StoredFileTypeIndexOutsideTheListSelectsTheFirst)
{
    struct Case {
        int stored, count, selected;
    } cases[] = {
        {-2, 4, 0},
        {-1, 4, 0},
        {0, 4, 0},
        {1, 4, 1},
        {3, 4, 3},
        {4, 4, 0},
        {99, 4, 0},
        {2, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fif::FileTypeIndexToSelect(c.stored, c.count), c.selected) << c.stored << " of " << c.count;
}

// ---------------------------------------------------------------------------
// The results list

TEST_F(FindInFilesTest, ListRowsCarryNoLineEndsAndMatchRowsTheirRecord)
{
    CFindInFilesResults& list = m_pFrame->m_results;
    // A line that is only a line end adds no row. That is why the match row lands at index 2 and
    // not 3.
    list.AddLine("header");
    list.AddLine("\r\n");
    list.AddLine("error line\r\n");
    // "C:\long" is 7 characters and each "\segment" adds 8, so 50 segments give 407, the first
    // length past 400; "\file.txt" makes it 416.
    std::string longPath = "C:\\long";
    while (longPath.size() < 400)
        longPath += "\\segment";
    longPath += "\\file.txt";
    // The match text keeps its leading blanks and loses only its line end, so the row reads "(42):
    // found here" with the separator's space plus the text's two.
    list.AddMatch(longPath.c_str(), "  found here\r\n", 42, 2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"header", "error line", longPath + " (42):   found here"}));
    // Plain rows carry no record; only match rows do.
    EXPECT_EQ(list.GetRow(0), nullptr);
    const CFindInFilesRow* pRow = list.GetRow(2);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(std::string(pRow->szPath), longPath);
    EXPECT_EQ(pRow->nLine, 42);
    EXPECT_EQ(pRow->nPosition, 2);

    // Opening: plain lines do nothing, a match row asks the frame.
    EXPECT_FALSE(list.OpenRow(0));
    EXPECT_TRUE(list.OpenRow(2));
    ASSERT_EQ(m_pFrame->m_opened.size(), 1u);
    EXPECT_EQ(m_pFrame->m_opened[0].path, longPath);
    EXPECT_EQ(m_pFrame->m_opened[0].line, 42);
    EXPECT_EQ(m_pFrame->m_opened[0].position, 2);

    // A double-click below the last row does nothing; on the row it opens.
    CRect rc;
    // Row 2 is the last row. A double-click 5 pixels in and 2 down from its top hits it, while one
    // 40 pixels below its bottom hits no row.
    list.GetItemRect(2, &rc);
    list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(rc.left + 5, rc.top + 2));
    EXPECT_EQ(m_pFrame->m_opened.size(), 2u);
    list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(rc.left + 5, rc.bottom + 40));
    EXPECT_EQ(m_pFrame->m_opened.size(), 2u);

    // Clear removes every row, plain and match alike.
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

// ---------------------------------------------------------------------------
// The dialog with the engine

namespace {

// A fixture tree: names in several languages, a path longer than the old
// 263-character record, a subfolder.
struct FixtureTree {
    // The tree's top folder, removed with everything under it by the destructor.
    std::string root;
    std::string deepFile; // over 300 characters
    std::string greekFile;
    FixtureTree()
    {
        // dir only supplies a unique path and goes out of scope when the constructor ends. The
        // tree lives at that path with "_tree" added, and this struct's destructor removes it.
        qmtest::TempDir dir("fifdlg");
        root = dir.Path() + "_tree";
        panetest::MakeFolder(root);
        panetest::WriteBytes(root + "\\plain.txt", "first line\r\nneedle in the second line\r\nthird\r\n");
        panetest::WriteBytes(root + "\\other.c", "int needle = 1;\r\n");
        std::string greekFolder = root + "\\\xCE\xB1\xCE\xBB\xCF\x86\xCE\xB1";
        panetest::MakeFolder(greekFolder);
        greekFile = greekFolder + "\\\xE6\x97\xA5\xE6\x9C\xAC.txt";
        panetest::WriteBytes(greekFile, "\xEF\xBB\xBFno\r\nyes needle\r\n");
        std::string deep = root;
        // Each level is created as soon as it is named, since the next folder needs its parent;
        // each step adds 26 characters until the path is at least 300.
        while (deep.size() < 300) {
            deep += "\\a-rather-long-folder-name";
            panetest::MakeFolder(deep);
        }
        deepFile = deep + "\\deep.txt";
        // This file ends its line with LF alone; the needle follows "deep ", so it is at position
        // 5.
        panetest::WriteBytes(deepFile, "deep needle\n");
    }
    ~FixtureTree() { qmtest::RemoveTree(panetest::Wide(root)); }
};

} // namespace

TEST_F(FindInFilesTest, FindListsHeaderMatchesAndSummaryWithWholePaths)
{
    FixtureTree tree;
    ASSERT_GT(tree.deepFile.size(), 300u);
    // SubFolders is stored as 1 before the dialog opens; the first step expects the box checked,
    // so the dialog reads this value.
    AfxGetApp()->WriteProfileInt("FindReplace", "SubFolders", 1);
    HWND hDlg = NULL;
    INT_PTR nResult = RunDialog({
        [&] { return (hDlg = Dialog()) != NULL; },
        [&] {
            EXPECT_TRUE(::IsDlgButtonChecked(hDlg, IDC_FIF_SUBFOLDERS));
            EXPECT_FALSE(Enabled(hDlg, IDC_FIF_STOP));
            SetBox(hDlg, IDC_FIF_TEXT, "needle");
            SetBox(hDlg, IDC_FIF_TYPES, "*.txt; *.c");
            SetBox(hDlg, IDC_FIF_FOLDER, tree.root);
            dlgtest::Click(hDlg, IDC_FIF_FIND);
            return true;
        },
        [&] { return Contains(Rows(), "Total found:") && Enabled(hDlg, IDCANCEL); },
        [&] {
            EXPECT_FALSE(Enabled(hDlg, IDC_FIF_STOP));
            EXPECT_TRUE(Enabled(hDlg, IDC_FIF_FIND));
            dlgtest::Click(hDlg, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(nResult, IDCANCEL);
    std::vector<std::string> rows = Rows();
    ASSERT_FALSE(rows.empty());
    // The header shows the types with their blanks removed, "*.txt;*.c", and two spaces after
    // "Subfolders".
    EXPECT_EQ(rows.front(), "Find all \"needle\", Subfolders  \"*.txt;*.c\" in \"" + tree.root + "\"") << Joined(rows);
    // Each of the four files holds one needle, giving 4 found in 4 files. The searched-file count
    // is taken from the row's own last word, so only the first two counts are checked.
    EXPECT_EQ(rows.back(), "Total found: 4 Matching files: 4 Total Files searched: " +
                               rows.back().substr(rows.back().rfind(' ') + 1))
        << Joined(rows);
    // No row keeps a CR or LF, whether header, match or summary.
    for (const std::string& r : rows)
        EXPECT_EQ(r.find_first_of("\r\n"), std::string::npos) << "[" << r << "]";

    // Every match row has its record with the whole path.
    struct Want {
        std::string path;
        int line, position;
        std::string text;
    } wants[] = {
        {tree.root + "\\plain.txt", 2, 0, "needle in the second line"},
        {tree.root + "\\other.c", 1, 4, "int needle = 1;"},
        {tree.greekFile, 2, 4, "yes needle"},
        {tree.deepFile, 1, 5, "deep needle"},
    };
    CFindInFilesResults& list = m_pFrame->m_results;
    // Each expected row is rebuilt from path, line and text, then found in the list. The record at
    // that same index must hold the whole path, including the one over 300 characters.
    for (const Want& w : wants) {
        std::string rowText = w.path + " (" + std::to_string(w.line) + "): " + w.text;
        auto it = std::find(rows.begin(), rows.end(), rowText);
        ASSERT_NE(it, rows.end()) << rowText << Joined(rows);
        const CFindInFilesRow* pRow = list.GetRow((int)(it - rows.begin()));
        ASSERT_NE(pRow, nullptr) << rowText;
        EXPECT_EQ(std::string(pRow->szPath), w.path);
        EXPECT_EQ(pRow->nLine, w.line);
        EXPECT_EQ(pRow->nPosition, w.position);
    }

    // Closing kept the options, the type list and the texts' histories.
    EXPECT_EQ(AfxGetApp()->GetProfileInt("FindReplace", "SubFolders", 7), 1);
    EXPECT_EQ(AfxGetApp()->GetProfileInt("FindReplace", "MatchCase", 7), 0);
    // m_nHistoryReloads counts the frame's requests to reread the search history.
    EXPECT_GE(m_pFrame->m_nHistoryReloads, 1) << "the toolbar box reads the search list again";
}

TEST_F(FindInFilesTest, StoredTypeIndexSelectsItsFileTypeOrTheFirst)
{
    // The "*.skip" filter has an empty label and is not listed, so the combo holds "*.*" plus the
    // two labelled filters: 3 entries.
    AfxGetApp()->WriteProfileString("FileFilter", "*.txt", "Text files");
    AfxGetApp()->WriteProfileString("FileFilter", "*.cpp", "C++ files");
    AfxGetApp()->WriteProfileString("FileFilter", "*.skip", "");
    struct Case {
        int stored;
        int selected;
    } cases[] = {{-2, 0}, {0, 0}, {2, 2}, {3, 0}, {40, 0}};
    for (const Case& c : cases) {
        SetFindInFilesTypeIndex(c.stored);
        // Values of -5 would show that the step never ran.
        int nSelected = -5, nCount = -5;
        std::string first;
        RunDialog({
            [&] { return Dialog() != NULL; },
            [&] {
                HWND hTypes = ::GetDlgItem(Dialog(), IDC_FIF_TYPES);
                nSelected = (int)::SendMessageA(hTypes, CB_GETCURSEL, 0, 0);
                nCount = (int)::SendMessageA(hTypes, CB_GETCOUNT, 0, 0);
                char sz[32] = "";
                ::SendMessageA(hTypes, CB_GETLBTEXT, 0, (LPARAM)sz);
                first = sz;
                dlgtest::Click(Dialog(), IDCANCEL);
                return true;
            },
        });
        EXPECT_EQ(nCount, 3) << "\"*.*\" and the two filters with a label";
        EXPECT_EQ(first, "*.*");
        EXPECT_EQ(nSelected, c.selected) << "stored " << c.stored;
        // Closing stores the selection, so an out-of-range stored index is replaced by 0.
        EXPECT_EQ(GetFindInFilesTypeIndex(), c.selected) << "Close stores the selection";
    }
}

TEST_F(FindInFilesTest, RefusedStartSaysWhyAndLeavesTheDialogIdleAndClosable)
{
    // Collects the texts of the message boxes shown during the test, which are checked after the
    // run.
    qmtest::MessageBoxRecorder boxes;
    HWND hDlg = NULL;
    // One character past CFindInFiles::MaxArgumentLength; the expected second box names a limit of
    // 4095 characters.
    std::string tooLong(CFindInFiles::MaxArgumentLength + 1, 'x');
    INT_PTR nResult = RunDialog({
        [&] { return (hDlg = Dialog()) != NULL; },
        [&] {
            // An empty text to find with a folder given is the first refusal.
            SetBox(hDlg, IDC_FIF_TEXT, "");
            SetBox(hDlg, IDC_FIF_FOLDER, "C:\\");
            ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FIF_FIND, BN_CLICKED), 0);
            // After a refusal the dialog is idle: Cancel and Find are enabled and Stop is not.
            EXPECT_TRUE(Enabled(hDlg, IDCANCEL));
            EXPECT_TRUE(Enabled(hDlg, IDC_FIF_FIND));
            EXPECT_FALSE(Enabled(hDlg, IDC_FIF_STOP));
            SetBox(hDlg, IDC_FIF_TEXT, tooLong);
            ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FIF_FIND, BN_CLICKED), 0);
            EXPECT_TRUE(Enabled(hDlg, IDCANCEL));
            dlgtest::Click(hDlg, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(nResult, IDCANCEL) << "the dialog closed";
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0], "Type the text to find.");
    EXPECT_EQ(boxes.Texts()[1], "The text to find is too long: it may have at most 4095 characters.");
    // A refused start writes no header or any other row.
    EXPECT_TRUE(Rows().empty()) << "no search ran" << Joined(Rows());
}

// Browse with a folder typed that is too long for the picker says so and
// opens no picker elsewhere, leaving the typed folder as it was.
int g_nPickerCalls = 0;
// Counts its calls and returns no item list, as a picker does when nothing is chosen.
PIDLIST_ABSOLUTE WINAPI CountingPicker(LPBROWSEINFOW)
{
    ++g_nPickerCalls;
    return NULL;
}

TEST_F(FindInFilesTest, BrowseRefusesATypedFolderTooLongForThePicker)
{
    qmtest::MessageBoxRecorder boxes;
    g_nPickerCalls = 0;
    // Through this hook any picker call is counted rather than shown; it is set back to NULL after
    // the run.
    FolderBrowseDialog::s_pfnBrowseForFolder = CountingPicker;
    // "C:\" plus 300 characters is 303 in all.
    const std::string tooLong = "C:\\" + std::string(300, 'd');
    HWND hDlg = NULL;
    std::string left;
    INT_PTR nResult = RunDialog({
        [&] { return (hDlg = Dialog()) != NULL; },
        [&] {
            SetBox(hDlg, IDC_FIF_FOLDER, tooLong);
            ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FIF_BROWSE, BN_CLICKED), 0);
            // 400 bytes hold all 303 characters and the terminator, so a truncated read cannot
            // pass by accident.
            char sz[400] = {0};
            ::GetWindowTextA(::GetDlgItem(hDlg, IDC_FIF_FOLDER), sz, sizeof(sz));
            left = sz;
            dlgtest::Click(hDlg, IDCANCEL);
            return true;
        },
    });
    FolderBrowseDialog::s_pfnBrowseForFolder = NULL;
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(g_nPickerCalls, 0) << "no picker opened somewhere else";
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], kQXPathTooLong);
    // The folder box still holds exactly what was typed.
    EXPECT_EQ(left, tooLong);
}

TEST_F(FindInFilesTest, NoWayOfClosingWorksWhileSearching)
{
    FixtureTree tree;
    HWND hDlg = NULL;
    bool bStillThere = false;
    INT_PTR nResult = RunDialog({
        [&] { return (hDlg = Dialog()) != NULL; },
        [&] {
            // Sent, not posted: the worker cannot finish before this step
            // ends, since the search's rows wait for this thread.
            StartSearch(hDlg, tree.root);
            // While the search runs, Cancel is disabled and Stop is enabled.
            EXPECT_FALSE(Enabled(hDlg, IDCANCEL));
            EXPECT_TRUE(Enabled(hDlg, IDC_FIF_STOP));
            ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); // Esc
            ::SendMessageA(hDlg, WM_CLOSE, 0, 0);                         // caption, Alt+F4
            ::SendMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
            // After Esc, WM_CLOSE and SC_CLOSE have all been sent, the window must still exist and
            // be visible.
            bStillThere = ::IsWindow(hDlg) && ::IsWindowVisible(hDlg);
            return true;
        },
        [&] { return Enabled(hDlg, IDCANCEL); },
        [&] {
            ::SendMessageA(hDlg, WM_CLOSE, 0, 0);
            return true;
        },
    });
    EXPECT_TRUE(bStillThere);
    // A WM_CLOSE sent once the search is idle ends DoModal with IDCANCEL.
    EXPECT_EQ(nResult, IDCANCEL) << "WM_CLOSE closes an idle dialog";
    // Only the root's two files, plain.txt and other.c, are counted. The trailing space keeps a
    // count such as 20 from passing.
    EXPECT_TRUE(Contains(Rows(), "Total found: 2 ")) << Joined(Rows());
}

// Find and Stop turn themselves off when pressed. The focus they had goes
// to the button that takes over (Stop during the search, Find after it) or,
// after Stop, to the text to find, so Tab and Esc work once the search is
// over. The dialog used to be left with no focus, and no key reached it
// until the mouse chose a control.
TEST_F(FindInFilesTest, FindAndStopHandTheirFocusOn)
{
    FixtureTree tree;
    // Each pass runs a fresh dialog: once the search ends by itself after Find, once it is ended
    // by Stop.
    for (bool bStop : {false, true}) {
        SCOPED_TRACE(bStop ? "Stop pressed" : "Find pressed");
        HWND hDlg = NULL, hFocusAfterStop = NULL, hFocusAfterSearch = NULL, hText = NULL, hFind = NULL;
        bool bFocusInText = false;
        INT_PTR nResult = RunDialog({
            [&] { return (hDlg = Dialog()) != NULL; },
            [&] {
                hText = ::GetDlgItem(hDlg, IDC_FIF_TEXT);
                hFind = ::GetDlgItem(hDlg, IDC_FIF_FIND);
                if (!bStop) {
                    SetBox(hDlg, IDC_FIF_TEXT, "needle");
                    SetBox(hDlg, IDC_FIF_TYPES, "*.*");
                    SetBox(hDlg, IDC_FIF_FOLDER, tree.root);
                    ::SetFocus(::GetDlgItem(hDlg, IDC_FIF_FIND));
                    qmtest::KeyStroke(VK_SPACE);
                    return true;
                }
                // Sent: the search cannot end before this step does.
                StartSearch(hDlg, tree.root);
                // As a click does: the focus on Stop, then the press.
                HWND hStop = ::GetDlgItem(hDlg, IDC_FIF_STOP);
                ::SetFocus(hStop);
                EXPECT_EQ(::GetFocus(), hStop);
                ::SendMessageA(hStop, BM_CLICK, 0, 0);
                hFocusAfterStop = ::GetFocus();
                // The focus may land on the text box itself or on a child window inside it, hence
                // IsChild.
                bFocusInText = hFocusAfterStop != NULL &&
                               (hFocusAfterStop == hText || ::IsChild(hText, hFocusAfterStop));
                return true;
            },
            [&] {
                // Either ending row will do, as long as Cancel is enabled again.
                return (Contains(Rows(), "Total found:") || Contains(Rows(), "Search stopped.")) &&
                       Enabled(hDlg, IDCANCEL);
            },
            [&] {
                // Pending messages are handled first, so any focus change queued at the end of the
                // search has taken place before the focus is read.
                qmtest::PumpMessages();
                hFocusAfterSearch = ::GetFocus();
                // The next step repeats until the focus has moved off the control found here,
                // which proves the Tab reached the dialog.
                qmtest::KeyStroke(VK_TAB);
                return true;
            },
            [&] {
                HWND hNow = ::GetFocus();
                if (hNow == NULL || hNow == hFocusAfterSearch)
                    return false;
                dlgtest::Click(hDlg, IDCANCEL);
                return true;
            },
        });
        EXPECT_EQ(nResult, IDCANCEL);
        if (bStop) {
            EXPECT_TRUE(bFocusInText) << "Stop hands its focus to the text to find";
        } else {
            EXPECT_EQ(hFocusAfterSearch, hFind) << "the focus is back on Find";
        }
    }
}

TEST_F(FindInFilesTest, DialogDestroyedWhileSearchingWaitsForItsWorker)
{
    FixtureTree tree;
    HWND hDlg = NULL;
    RunDialog({
        [&] { return (hDlg = Dialog()) != NULL; },
        [&] {
            // The search starts through a sent click, and the window is destroyed while it runs.
            StartSearch(hDlg, tree.root);
            // As when its owner goes: the window is destroyed under it.
            ::DestroyWindow(hDlg);
            return true;
        },
    });
    // The worker finished before the engine went: its last line is there.
    std::vector<std::string> rows = Rows();
    ASSERT_FALSE(rows.empty());
    // rfind at position 0 tests whether the row starts with "Total found:".
    EXPECT_TRUE(rows.back() == "Search stopped." || rows.back().rfind("Total found:", 0) == 0) << Joined(rows);
}

namespace {

// The message box a dialog of this thread owns; null when none shows.
HWND BoxOwnedBy(HWND hOwner)
{
    // The search state travels as the LPARAM to a lambda without captures, which converts to the
    // callback pointer EnumThreadWindows expects.
    struct Search {
        HWND hOwner, hBox;
    } search = {hOwner, NULL};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM l) -> BOOL {
            Search* p = reinterpret_cast<Search*>(l);
            // "#32770" is the dialog class that message boxes use; 16 bytes hold it, and a longer
            // class name is cut short and still fails to match.
            char cls[16] = "";
            ::GetClassNameA(h, cls, sizeof(cls));
            if (::GetWindow(h, GW_OWNER) == p->hOwner && ::IsWindowVisible(h) && lstrcmpA(cls, "#32770") == 0)
                p->hBox = h;
            // Returning FALSE stops the enumeration at the first matching box.
            return p->hBox == NULL;
        },
        (LPARAM)&search);
    return search.hBox;
}

// The text of a message box (its longest static).
std::string BoxText(HWND hBox)
{
    // Message boxes may hold other statics, such as the icon, with shorter or no text, so the
    // longest static text is taken as the message.
    std::string text;
    for (HWND h = ::GetWindow(hBox, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char cls[16] = "";
        ::GetClassNameA(h, cls, sizeof(cls));
        std::string t = dlgtest::WindowText(h);
        if (lstrcmpiA(cls, "Static") == 0 && t.size() > text.size())
            text = t;
    }
    return text;
}

} // namespace

// The engine's questions come as boxes of the dialog: captioned "Find in
// Files", modal to it, naming the whole path. How the search ends shows in
// the last row: a summary only when it ran to its end.
TEST_F(FindInFilesTest, QuestionsAreTheDialogsAndTheLastRowSaysHowTheSearchEnded)
{
    qmtest::TempDir dir("fifask");
    const std::string root = dir.Path();
    const std::string big = root + "\\a-big.log";
    // A file of 5024001 bytes of 'x' holds no needle and is the one the question asks about; b.log
    // holds one needle.
    panetest::WriteBytes(big, std::string(5024001, 'x'));
    panetest::WriteBytes(root + "\\b.log", "needle\r\n");
    // The expected question carries the file's size and its whole path, followed by three spaces
    // and a period.
    const std::string question = "File size is 5024001 bytes for file: " + big + "   .\r\nDo you want to search the file?";
    enum Action { kAnswerNo, kAnswerCancel, kStop, kAnswerOk };
    struct Case {
        const char* name;
        const char* text;
        bool regex;
        std::string asked;
        Action action;
        std::string lastRow;
    } cases[] = {
        {"No to the large file", "needle", false, question, kAnswerNo, "Total found: 1 Matching files: 1 Total Files searched: 1"},
        {"Cancel to the large file", "needle", false, question, kAnswerCancel, "Search stopped."},
        {"Stop while the question is open", "needle", false, question, kStop, "Search stopped."},
        {"a pattern error", "[needle", true, "Error in the regular expression \"[needle\": Missing ]", kAnswerOk,
         "Error in the regular expression \"[needle\": Missing ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hDlg = NULL, hBox = NULL;
        RunDialog({
            [&] { return (hDlg = Dialog()) != NULL; },
            [&] {
                SetBox(hDlg, IDC_FIF_TEXT, c.text);
                SetBox(hDlg, IDC_FIF_TYPES, "*.log");
                SetBox(hDlg, IDC_FIF_FOLDER, root);
                // The regex option is stored between runs, so the box is clicked only when its
                // state differs from what the case needs.
                if (c.regex != (::IsDlgButtonChecked(hDlg, IDC_FIF_REGEX) == BST_CHECKED))
                    ::SendMessageA(::GetDlgItem(hDlg, IDC_FIF_REGEX), BM_CLICK, 0, 0);
                dlgtest::Click(hDlg, IDC_FIF_FIND);
                return true;
            },
            [&] { return (hBox = BoxOwnedBy(hDlg)) != NULL; },
            [&] {
                EXPECT_EQ(dlgtest::WindowText(hBox), "Find in Files");
                EXPECT_EQ(BoxText(hBox), c.asked);
                // The dialog is disabled while its box shows.
                EXPECT_FALSE(::IsWindowEnabled(hDlg)) << "the box is modal to the dialog";
                switch (c.action) {
                case kAnswerNo: dlgtest::Click(hBox, IDNO); break;
                case kAnswerCancel: dlgtest::Click(hBox, IDCANCEL); break;
                case kAnswerOk: dlgtest::Click(hBox, IDOK); break;
                // A sent WM_COMMAND reaches the dialog's handler even though the window is
                // disabled, so Stop acts while the question is still open.
                case kStop: ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FIF_STOP, BN_CLICKED), 0); break;
                }
                return true;
            },
            [&] { return !::IsWindow(hBox) && Enabled(hDlg, IDCANCEL); },
            [&] {
                dlgtest::Click(hDlg, IDCANCEL);
                return true;
            },
        });
        std::vector<std::string> rows = Rows();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back(), c.lastRow) << Joined(rows);
    }
    // The regex option is set back to 0 so no later run starts with it on.
    AfxGetApp()->WriteProfileInt("FindReplace", "RegExp", 0);
}

// A dialog that goes while its question shows (its owner is destroyed)
// takes the question back: the worker ends and nothing hangs.
TEST_F(FindInFilesTest, ADialogDestroyedUnderItsQuestionLetsTheWorkerEnd)
{
    qmtest::TempDir dir("fifgone");
    panetest::WriteBytes(dir.Path() + "\\big.log", std::string(5024001, 'x'));
    HWND hDlg = NULL;
    RunDialog({
        [&] { return (hDlg = Dialog()) != NULL; },
        [&] {
            // With "*.*" the only file is big.log, so the search stops at the size question.
            StartSearch(hDlg, dir.Path());
            return true;
        },
        [&] { return BoxOwnedBy(hDlg) != NULL; },
        [&] {
            ::DestroyWindow(hDlg);
            return true;
        },
    });
    std::vector<std::string> rows = Rows();
    ASSERT_FALSE(rows.empty());
    // With the dialog gone, the worker ends as stopped rather than waiting for an answer.
    EXPECT_EQ(rows.back(), "Search stopped.") << Joined(rows);
}

namespace {
// One help request: the command and the data passed with it.
struct HelpCall {
    UINT nCmd;
    DWORD_PTR dwData;
};
// pContext is the vector given to SetHelpHook; each call appends one entry to it.
void RecordHelp(HWND, LPCSTR, UINT nCmd, DWORD_PTR dwData, void* pContext)
{
    static_cast<std::vector<HelpCall>*>(pContext)->push_back({nCmd, dwData});
}
} // namespace

TEST_F(FindInFilesTest, HelpAsksForTheDialogsTopic)
{
    std::vector<HelpCall> calls;
    // SetHelpHook returns the previous hook, which is put back after the run so later tests get
    // the earlier behaviour.
    fx::HelpHook pfnOld = fx::SetHelpHook(&RecordHelp, &calls);
    RunDialog({
        [&] { return Dialog() != NULL; },
        [&] {
            ::SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_FIF_HELP, BN_CLICKED), 0);
            dlgtest::Click(Dialog(), IDCANCEL);
            return true;
        },
    });
    fx::SetHelpHook(pfnOld);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].nCmd, 15u) << "HH_HELP_CONTEXT";
    // 0x20000 is 131072, and adding 140 gives 131212.
    EXPECT_EQ(calls[0].dwData, (DWORD_PTR)131212) << "the help base 0x20000 plus the dialog's 140";
}
