// filedialogs_tests.cpp - the open/save dialog with its extra choices and
// the file information dialog, on their real templates.
#include "coretest.h"
#include "tdtest.h"
#include "dialogtest.h"

#include "apphelpers.h"
#include "filedialogs.h"
#include "resource.h"

#include <gtest/gtest.h>
#include <qmtest/qmatedriver.h>

#include <dlgs.h>

#include <string>

using namespace dlgtest;
using coretest::WriteBytes;
using tdtest::FileDialogWindows;
using tdtest::FindFileDialogWindows;

namespace {

// Returns the selected index of a combo box in hDlg, or CB_ERR (-1) when nothing is selected.
int ComboSel(HWND hDlg, int nID)
{
    return (int)SendDlgItemMessageA(hDlg, nID, CB_GETCURSEL, 0, 0);
}
// Returns the number of entries in a combo box in hDlg; read by the tests to tell the save-mode
// list from the open-mode list.
int ComboCount(HWND hDlg, int nID)
{
    return (int)SendDlgItemMessageA(hDlg, nID, CB_GETCOUNT, 0, 0);
}
// Selects entry nSel as a user would, so the dialog's own selection handler runs.
void ChooseCombo(HWND hDlg, int nID, int nSel)
{
    SendDlgItemMessageA(hDlg, nID, CB_SETCURSEL, (WPARAM)nSel, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notice is posted by hand. Because it is posted,
    // the dialog handles it in its own loop after this step returns, so its effects can only be
    // read in a later step.
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), (LPARAM)GetDlgItem(hDlg, nID));
}

// A script step: the dialog and its extra controls are up, in w.
std::function<bool()> DialogUp(FileDialogWindows& w)
{
    // Captures w by reference, so w must outlive the script. Yields false while the dialog's extra
    // controls cannot be found yet, and true once they are.
    return [&w] {
        w = FindFileDialogWindows();
        return w.hExtra != NULL;
    };
}

// The file-name box (a combo box or an edit box, by the dialog's style).
HWND NameBox(const FileDialogWindows& w)
{
    // Uses cmb13 when the dialog has it and falls back to edt1 otherwise.
    return GetDlgItem(w.hDlg, cmb13) ? GetDlgItem(w.hDlg, cmb13) : GetDlgItem(w.hDlg, edt1);
}

class FileDialogTest : public ::testing::Test {
protected:
    // Clears the profile so no earlier run's settings decide the starting selections. Then writes
    // two filters under "FileFilter", keyed by pattern with the label as value.
    void SetUp() override
    {
        coretest::ClearProfile();
        CWinApp* pApp = AfxGetApp();
        pApp->WriteProfileString("FileFilter", "*.txt;*.log", "Text files");
        pApp->WriteProfileString("FileFilter", "*.cpp;*.h", "C++ files");
    }
    // Clears the profile again so these filters and any stored filter index do not reach other
    // tests.
    void TearDown() override { coretest::ClearProfile(); }
    // Temporary folder that each dialog starts in.
    qmtest::TempDir m_temp;
};

} // namespace

// Save As starts at the encoding and line ending it was given (the
// document's own) and hands back what the user chose.
TEST_F(FileDialogTest, SaveModeStartsAtTheDocumentsEncodingAndLineEnding)
{
    // FALSE selects save mode, with "out" as the default extension.
    CFileDialogEx dlg(FALSE, "out", NULL, m_temp.Path().c_str());
    // Encoding 1 and line ending 2 should become the starting combo selections, checked below as
    // nSelEncoding and nSelEol.
    dlg.SetEncoding(1);
    dlg.SetLineEnding(2);
    FileDialogWindows w;
    int nSelEncoding = -1, nSelEol = -1, nEncodings = -1, nEols = -1;
    ModalScript script({
        DialogUp(w),
        [&] {
            nSelEncoding = ComboSel(w.hExtra, IDC_FILE_ENCODING);
            nSelEol = ComboSel(w.hExtra, IDC_FILE_LINE_ENDING);
            nEncodings = ComboCount(w.hExtra, IDC_FILE_ENCODING);
            nEols = ComboCount(w.hExtra, IDC_FILE_LINE_ENDING);
            // Reads the starting state first, then makes new choices: encoding 0 and line ending
            // 1.
            ChooseCombo(w.hExtra, IDC_FILE_ENCODING, 0);
            ChooseCombo(w.hExtra, IDC_FILE_LINE_ENDING, 1);
            return true;
        },
        [&] {
            // Cancels, yet the choices made before it are still expected from GetEncoding and
            // GetLineEnding.
            Click(w.hDlg, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(nSelEncoding, 1);
    EXPECT_EQ(nSelEol, 2);
    // Save mode lists four encodings; open mode lists five (see the hex-view test).
    EXPECT_EQ(nEncodings, 4);
    EXPECT_EQ(nEols, 3);
    EXPECT_EQ(dlg.GetEncoding(), 0);
    EXPECT_EQ(dlg.GetLineEnding(), 1);
}

// A name in other scripts that fits the system's limit of characters but
// takes more bytes than that in the program's UTF-8 code page comes back
// whole, in both modes.
TEST_F(FileDialogTest, ALongNameInOtherScriptsComesBackWhole)
{
    // The narrow strings below hold UTF-8 bytes, so they only name the intended files when the
    // ANSI code page is UTF-8.
    ASSERT_EQ(GetACP(), (UINT)CP_UTF8) << "the test program's manifest sets the UTF-8 code page";
    std::string folder = m_temp.Path("");
    // 40 rounds of 4 bytes give a folder part of 160 bytes but only 80 characters.
    for (int i = 0; i < 40; ++i)
        folder += "\xCE\xB1\xCE\xB2"; // Greek alpha, beta
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL)) << folder;
    std::string name;
    // 25 rounds of 3 bytes plus ".txt" give a 79-byte name of 29 characters.
    for (int i = 0; i < 25; ++i)
        name += "\xE6\x97\xA5"; // a CJK letter
    name += ".txt";
    const std::string path = folder + "\\" + name;
    // Together with the temp path and the backslash, the path passes 260 bytes while staying well
    // under 260 characters; the check guards the case the test is about.
    ASSERT_GT(path.size(), (size_t)MAX_PATH);
    // Runs the same check in save mode (FALSE) and open mode (TRUE).
    for (BOOL bOpen : {FALSE, TRUE}) {
        SCOPED_TRACE(bOpen ? "open" : "save");
        CFileDialogEx dlg(bOpen, NULL, NULL, folder.c_str());
        FileDialogWindows w;
        ModalScript script({
            DialogUp(w),
            [&] {
                HWND hName = NameBox(w);
                // The whole path goes into the name box; the dialog must return it unshortened in
                // both GetPathName and GetFileName.
                SetWindowTextA(hName, path.c_str());
                Click(w.hDlg, IDOK);
                return true;
            },
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(std::string(dlg.GetPathName()), path);
        EXPECT_EQ(std::string(dlg.GetFileName()), name);
    }
}

// Confirming a name stores the filter index and takes the filter's first
// extension as the default extension.
TEST_F(FileDialogTest, ConfirmingANameStoresTheFilterAndItsExtension)
{
    // Stores filter index 2 so the dialog starts on the second filter.
    AfxGetApp()->WriteProfileInt("Settings", "FilterIndex", 2);
    CFileDialogEx dlg(FALSE, "out", NULL, m_temp.Path().c_str());
    FileDialogWindows w;
    ModalScript script({
        DialogUp(w),
        [&] {
            Click(w.hDlg, IDOK);
            return true;
        },
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.Finished());
    // The second filter of the list the dialog was given.
    CString strPattern = CFileDialogEx::GetFilterPart(BuildFileFilter(), 2, 1);
    ASSERT_TRUE(strPattern == "*.cpp;*.h" || strPattern == "*.txt;*.log") << (LPCSTR)strPattern;
    // The default extension is the first extension of that pattern, e.g. "*.cpp;*.h" gives "cpp".
    EXPECT_EQ(std::string(dlg.GetDefaultExtension()), strPattern == "*.cpp;*.h" ? "cpp" : "txt");
    EXPECT_EQ(AfxGetApp()->GetProfileInt("Settings", "FilterIndex", 0), 2u);
}

// In open mode "Hex Editor (Binary)" disables the encoding list and "Text"
// enables it again.
TEST_F(FileDialogTest, OpenModeDisablesTheEncodingForTheHexView)
{
    // TRUE selects open mode, which has the "View as" list.
    CFileDialogEx dlg(TRUE, NULL, NULL, m_temp.Path().c_str());
    FileDialogWindows w;
    int nViewAs = -1, nEncoding = -1, nEncodings = -1;
    BOOL bEnabledHex = TRUE, bEnabledText = FALSE;
    ModalScript script({
        DialogUp(w),
        [&] {
            nViewAs = ComboSel(w.hExtra, IDC_FILE_VIEW_AS);
            nEncoding = ComboSel(w.hExtra, IDC_FILE_ENCODING);
            nEncodings = ComboCount(w.hExtra, IDC_FILE_ENCODING);
            // VIEW_HEX is used directly as a list index, so the enum values must match the order
            // of the list entries.
            ChooseCombo(w.hExtra, IDC_FILE_VIEW_AS, CFileDialogEx::VIEW_HEX);
            return true;
        },
        [&] {
            // Read one step later, because the posted selection notice has only been handled by
            // then.
            bEnabledHex = IsWindowEnabled(GetDlgItem(w.hExtra, IDC_FILE_ENCODING));
            ChooseCombo(w.hExtra, IDC_FILE_VIEW_AS, CFileDialogEx::VIEW_TEXT);
            return true;
        },
        [&] {
            bEnabledText = IsWindowEnabled(GetDlgItem(w.hExtra, IDC_FILE_ENCODING));
            Click(w.hDlg, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(nViewAs, CFileDialogEx::VIEW_AUTO);
    // Open mode starts on encoding index 4 of its five entries.
    EXPECT_EQ(nEncoding, 4);
    EXPECT_EQ(nEncodings, 5);
    EXPECT_FALSE(bEnabledHex);
    EXPECT_TRUE(bEnabledText);
    // The last "View as" choice is kept even though the dialog was cancelled.
    EXPECT_EQ(dlg.GetViewAs(), CFileDialogEx::VIEW_TEXT);
}

// In the table, the pattern form takes the text after the first dot up to a semicolon, so "Text
// files (*.txt)" gives "txt)" and "*" gives "". The label form gives "log" for "*.txt;*.log" and
// drops the closing parenthesis.
TEST(FileDialogText, ExtensionsFromPatternsAndLabels)
{
    struct Case {
        const char* in;
        const char* pattern;
        const char* label;
    } cases[] = {
        {"*.txt;*.log", "txt", "log"},
        {"Text files (*.txt)", "txt)", "txt"},
        {"*.*", "*", "*"},
        {"*", "", "*"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(CFileDialogEx::ExtensionFromPattern(c.in)), c.pattern) << c.in;
        EXPECT_EQ(std::string(CFileDialogEx::ExtensionFromLabel(c.in)), c.label) << c.in;
    }
    // Parts are separated by '|'. Filters are counted from 1, with part 0 the label and part 1 the
    // pattern.
    const char* filter = "Text files (*.txt;*.log)|*.txt;*.log|C++ (*.cpp)|*.cpp|All Files (*.*)|*.*||";
    EXPECT_EQ(std::string(CFileDialogEx::GetFilterPart(filter, 2, 1)), "*.cpp");
    EXPECT_EQ(std::string(CFileDialogEx::GetFilterPart(filter, 1, 0)), "Text files (*.txt;*.log)");
    EXPECT_EQ(std::string(CFileDialogEx::GetFilterPart(filter, 3, 1)), "*.*");
}

namespace {

// Text of control nID in hDlg.
std::string ItemText(HWND hDlg, int nID)
{
    return WindowText(GetDlgItem(hDlg, nID));
}

} // namespace

TEST(FileInfoDialog, AMissingFileShowsUnknownEverywhere)
{
    qmtest::TempDir temp;
    std::string path = temp.Path("missing.txt");
    // The dialog is given a path that was never created.
    CFileInfoDialog dlg(path.c_str());
    HWND hDlg = NULL;
    std::vector<std::string> texts;
    ModalScript script({
        [&] { return (hDlg = FindDialog("File Properties")) != NULL; },
        [&] {
            // Collects all seven detail fields before closing with OK.
            for (int nID : {IDC_INFO_NAME, IDC_INFO_FOLDER, IDC_INFO_SIZE, IDC_INFO_CREATED, IDC_INFO_MODIFIED,
                            IDC_INFO_ACCESSED, IDC_INFO_TYPE})
                texts.push_back(ItemText(hDlg, nID));
            Click(hDlg, IDOK);
            return true;
        },
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(texts.size(), 7u);
    for (const std::string& t : texts)
        EXPECT_EQ(t, "Unknown");
    // Showing a missing file and pressing OK must not create it.
    EXPECT_FALSE(coretest::FileExists(path));
}

// The root of a drive (as the File Explorer's Properties gives it) and a
// folder named with its closing backslash are shown like any folder: their
// place, size, times and type, not "Unknown".
TEST(FileInfoDialog, ADriveRootAndAFolderPathShowTheirDetails)
{
    qmtest::TempDir temp;
    // Each case pairs the path handed to the dialog with the text expected in the folder field,
    // which is the path itself.
    const struct {
        std::string path, folder;
    } cases[] = {
        {"C:\\", "C:\\"},
        {temp.Path() + "\\", temp.Path() + "\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CFileInfoDialog dlg(c.path.c_str());
        HWND hDlg = NULL;
        std::vector<std::string> texts;
        ModalScript script({
            [&] { return (hDlg = FindDialog("File Properties")) != NULL; },
            [&] {
                for (int nID : {IDC_INFO_FOLDER, IDC_INFO_SIZE, IDC_INFO_CREATED, IDC_INFO_MODIFIED, IDC_INFO_ACCESSED,
                                IDC_INFO_TYPE})
                    texts.push_back(ItemText(hDlg, nID));
                Click(hDlg, IDOK);
                return true;
            },
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(script.Finished());
        ASSERT_EQ(texts.size(), 6u);
        EXPECT_EQ(texts[0], c.folder);
        // Folders show "00 (bytes)" as their size.
        EXPECT_EQ(texts[1], "00 (bytes)");
        for (size_t i = 2; i < texts.size(); ++i)
            EXPECT_NE(texts[i], "Unknown") << i;
        // Pressing OK must leave the path a directory.
        EXPECT_NE(GetFileAttributesA(c.path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u) << "OK left it a folder";
    }
}

// The read-only box flips the flag on each click; OK writes the attribute.
TEST(FileInfoDialog, ReadOnlyClicksFlipTheAttribute)
{
    qmtest::TempDir temp;
    std::string path = temp.Path("info.txt");
    // "twelve bytes" is 12 characters, hence the expected "12 (bytes)".
    WriteBytes(path, "twelve bytes");
    // One click should leave the file read-only; two clicks flip the flag back, so the file stays
    // writable.
    for (int nClicks : {1, 2}) {
        CFileInfoDialog dlg(path.c_str());
        HWND hDlg = NULL;
        std::string size, name;
        std::vector<Step> steps = {[&] { return (hDlg = FindDialog("File Properties")) != NULL; },
                                   [&] {
                                       size = ItemText(hDlg, IDC_INFO_SIZE);
                                       name = ItemText(hDlg, IDC_INFO_NAME);
                                       return true;
                                   }};
        // Each click is its own step, so each is handled before the next.
        for (int i = 0; i < nClicks; i++)
            steps.push_back([&] {
                Click(hDlg, IDC_INFO_READONLY);
                return true;
            });
        steps.push_back([&] {
            Click(hDlg, IDOK);
            return true;
        });
        ModalScript script(steps);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(size, "12 (bytes)");
        EXPECT_EQ(name, "info.txt");
        BOOL bReadOnly = (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
        EXPECT_EQ(bReadOnly, nClicks == 1) << nClicks;
        // Clears the attribute so the next round starts writable and the temp folder can be
        // removed.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A change the file does not take (the file went away while the dialog was
// open) is reported and the dialog stays open with the change still asked
// for; Cancel leaves. OK without a change closes as before.
TEST(FileInfoDialog, AnAttributeChangeThatFailsIsReported)
{
    qmtest::TempDir temp;
    std::string path = temp.Path("vanishing.txt");
    for (bool bChange : {true, false}) {
        SCOPED_TRACE(bChange ? "read-only ticked" : "nothing changed");
        // Recreated each round, because the previous round deleted it.
        WriteBytes(path, "text");
        CFileInfoDialog dlg(path.c_str());
        HWND hDlg = NULL;
        bool bStillOpen = false;
        // Answers every message box with IDOK and records its text.
        qmtest::MessageBoxRecorder boxes(IDOK);
        std::vector<Step> steps = {[&] { return (hDlg = FindDialog("File Properties")) != NULL; }};
        if (bChange)
            steps.push_back([&] {
                Click(hDlg, IDC_INFO_READONLY);
                return true;
            });
        steps.push_back([&] {
            // Deleting the file before OK makes the attribute write fail when read-only was
            // ticked.
            EXPECT_TRUE(DeleteFileA(path.c_str()));
            Click(hDlg, IDOK);
            return true;
        });
        if (bChange)
            steps.push_back([&] {
                bStillOpen = IsWindow(hDlg) && IsWindowVisible(hDlg);
                Click(hDlg, IDCANCEL);
                return true;
            });
        ModalScript script(steps);
        // With a change, OK fails and the later Cancel closes the dialog. Without one, OK closes
        // it directly.
        EXPECT_EQ(dlg.DoModal(), bChange ? IDCANCEL : IDOK);
        EXPECT_TRUE(script.Finished());
        if (bChange) {
            EXPECT_TRUE(bStillOpen);
            // The ticked read-only request survives the failed write.
            EXPECT_TRUE(dlg.m_bReadOnly);
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts()[0], "The attributes of \"" + path + "\" could not be changed.");
        } else {
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
        }
    }
}

// Files of 2 GB and more show their whole size.
TEST(FileInfoDialog, LargeFilesShowTheirWholeSize)
{
    qmtest::TempDir temp;
    const struct {
        ULONGLONG nSize;
        const char* text;
    } cases[] = {
        {3ull << 30, "3221225472 (bytes)"},
        {(5ull << 30) + 12, "5368709132 (bytes)"},
    };
    for (const auto& c : cases) {
        std::string path = temp.Path("big.img");
        // Setting the end of file gives the file its size without writing the data.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        // 3 << 30 is 3221225472, and (5 << 30) + 12 is 5368709132. Both exceed 2^31, so the size
        // must not pass through a 32-bit value.
        end.QuadPart = (LONGLONG)c.nSize;
        ASSERT_TRUE(SetFilePointerEx(h, end, NULL, FILE_BEGIN) && SetEndOfFile(h));
        CloseHandle(h);
        CFileInfoDialog dlg(path.c_str());
        HWND hDlg = NULL;
        std::string size;
        ModalScript script({
            [&] { return (hDlg = FindDialog("File Properties")) != NULL; },
            [&] {
                size = ItemText(hDlg, IDC_INFO_SIZE);
                Click(hDlg, IDCANCEL);
                return true;
            },
        });
        // The result is not checked; only the size text read before Cancel matters.
        dlg.DoModal();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(size, c.text);
        DeleteFileA(path.c_str());
    }
}

TEST(FileInfoDialog, FileTimesUseEnglishMonthNames)
{
    // Fields in order: year, month, day of week, day, hour, minute, second, milliseconds. This is
    // a local time of 5 March 2024, 14:07:09.
    SYSTEMTIME st = {2024, 3, 0, 5, 14, 7, 9, 0};
    FILETIME local, utc;
    SystemTimeToFileTime(&st, &local);
    // The dialog is handed UTC. Since the expected text shows the local time, FormatFileTime must
    // convert back to local time.
    LocalFileTimeToFileTime(&local, &utc);
    EXPECT_EQ(std::string(CFileInfoDialog::FormatFileTime(utc)), "05 March 2024, 14:07:09");
}

// The open dialog (Ctrl+O) starts with the focus in the file-name box: a
// name typed at once lands there, not in "View as".
TEST_F(FileDialogTest, OpenModeStartsWithTheFocusInTheFileName)
{
    CFileDialogEx dlg(TRUE, NULL, NULL, m_temp.Path().c_str());
    FileDialogWindows w;
    std::string typed, viewAs;
    ModalScript script({
        [&] {
            w = FindFileDialogWindows();
            // Also waits until the dialog is visible, because typed keys need a shown window.
            return w.hExtra != NULL && IsWindowVisible(w.hDlg);
        },
        [&] {
            // Brings the dialog to the front so the typed keys reach it and not another window.
            SetForegroundWindow(w.hDlg);
            qmtest::TypeText(L"typed.txt");
            return true;
        },
        [&] {
            // The keys arrive through the dialog's own loop.
            HWND hName = NameBox(w);
            typed = WindowText(hName);
            viewAs = WindowText(GetDlgItem(w.hExtra, IDC_FILE_VIEW_AS));
            // Yields true only once the whole name has arrived in the name box.
            return typed == "typed.txt";
        },
        [&] {
            Click(w.hDlg, IDCANCEL);
            return true;
        },
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Finished()) << "the name box holds [" << typed << "]";
    EXPECT_EQ(typed, "typed.txt");
    // The "View as" list must still read "Auto", showing that no typed key changed it.
    EXPECT_EQ(viewAs, "Auto") << "the view-as list got no keys";
}
