// The documents beside the text documents, in the running program: comparing
// two files, editing and saving a binary file in the hex view, and the web
// preview of a text document.
#include "qmate_fixture.h"
#include <fx/codepage.h>
#include <qmtest/screenshot.h>

#include <iostream>

namespace {

using e2e::QmateTest;
using e2e::RemoteScintilla;

// Commands and controls the tests drive.
enum : UINT {
    kCmdFileSave = 0xE103,
    kCmdEditCopy = 0xE122,
    kCmdEditSelectAll = 0xE12A,
    kCmdFileCompare = 32831,
    kCmdPreviewInBrowser = 521,
    kCmdEditFind = 0xE124,
    kCmdFileOpenHex = 32790,
};
enum {
    kHexFindText = 59592
};
enum {
    kCompareFirstEdit = 1020,
    kCompareSecondEdit = 1021,
    kCompareBrowseSecond = 1023
};

// Messages of the hex window.
enum : UINT {
    kBgmSetPosition = 2120,
    kBgmGetLength = 2156,
    kBgmIsModified = 2136,
    kBgmSetPane = 2145,
    kBgmSetModeFlag = 2143,
    kBgmGetSelStart = 2124,
    kBgmGetSelLength = 2125,
    kBgmGetPosition = 2116,
};
// Message of the compare window: 1 while a selection exists.
enum : UINT {
    kCompareCanCopy = 56001
};

// The marker colours of the compare header: first file, second file.
const COLORREF kFirstMarker = RGB(248, 133, 118);
const COLORREF kSecondMarker = RGB(247, 243, 121);

// The MDI child frames of the main frame.
std::vector<HWND> MdiChildren(HWND main)
{
    std::vector<HWND> out;
    HWND client = main ? qmtest::FirstDescendantOfClass(main, "MDIClient") : nullptr;
    if (client)
        for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (IsWindowVisible(child))
                out.push_back(child);
    return out;
}

// The preview frames among them: the child frames without an editing window.
std::vector<HWND> PreviewFrames(HWND main)
{
    std::vector<HWND> out;
    for (HWND f : MdiChildren(main))
        if (!qmtest::FirstDescendantOfClass(f, "Scintilla"))
            out.push_back(f);
    return out;
}

// The MDI child frame that holds window inner.
HWND ChildFrameOf(HWND inner)
{
    for (HWND h = inner; h; h = GetParent(h)) {
        HWND parent = GetParent(h);
        if (parent && qmtest::WindowClassOf(parent) == "MDIClient")
            return h;
    }
    return nullptr;
}

bool HasColour(const qmtest::Picture& pic, int top, int bottom, COLORREF c)
{
    for (int y = std::max(0, top); y < std::min(bottom, pic.height); ++y)
        for (int x = 0; x < pic.width; ++x) {
            const BYTE* p = &pic.rgb[(static_cast<size_t>(y) * pic.width + x) * 3];
            if (p[0] == GetRValue(c) && p[1] == GetGValue(c) && p[2] == GetBValue(c))
                return true;
        }
    return false;
}

// A string value of the program's "Settings" key, empty when missing.
std::string SettingsString(const char* name)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!qmtest::ReadRegistryValue(HKEY_CURRENT_USER, QM_REGKEY_SETTINGS, name, type, data) || type != REG_SZ)
        return std::string();
    return std::string(data.begin(), data.end()).c_str();
}

class DocsTest : public QmateTest {
protected:
    // Select All and Copy of the Edit menu, asked again until the clipboard
    // holds the expected text (a compare fills its window after it shows) or
    // 15 s passed; text is what the clipboard held last.
    bool CopyAllUntil(const std::string& expected, std::string& text)
    {
        auto copyAll = [&] {
            if (!qmtest::EmptyTheClipboard())
                return false;
            PostCommand(kCmdEditSelectAll);
            PostCommand(kCmdEditCopy);
            return qmtest::WaitUntil([&] { return qmtest::ClipboardText(text) && text == expected; }, 1000, 100);
        };
        return qmtest::WaitUntil(copyAll, 15000, 0);
    }

    // Writes the two files, remembers them as the paths of the Compare
    // dialog, starts the program and opens the dialog; the dialog or nullptr.
    HWND OpenCompareDialogWith(const char* first, const std::string& firstBytes, const char* second,
                               const std::string& secondBytes)
    {
        WriteFile(first, firstBytes);
        WriteFile(second, secondBytes);
        if (!qmtest::WriteRegistryString(HKEY_CURRENT_USER, QM_REGKEY_SETTINGS, "CompareFirstFile", File(first)) ||
            !qmtest::WriteRegistryString(HKEY_CURRENT_USER, QM_REGKEY_SETTINGS, "CompareSecondFile", File(second)) ||
            !Start())
            return nullptr;
        PostCommand(kCmdFileCompare);
        return WaitForDialog();
    }

    // A top-level dialog of the program other than the ones in skip.
    HWND WaitForDialog(const std::vector<HWND>& skip = {}, DWORD timeoutMs = 10000) const
    {
        HWND found = nullptr;
        qmtest::WaitUntil(
            [&] {
                for (HWND h : qmtest::TopLevelWindowsOf(m_prog.Pid()))
                    if (qmtest::WindowClassOf(h) == "#32770" &&
                        std::find(skip.begin(), skip.end(), h) == skip.end()) {
                        found = h;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found;
    }

    static void Click(HWND dlg, int id)
    {
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
    }

    // Dismisses a message box; returns its text.
    std::string Dismiss(HWND box) const
    {
        std::string said = DialogText(box);
        Click(box, IDOK);
        qmtest::WaitUntil([&] { return !IsWindow(box); }, 5000);
        return said;
    }

    std::vector<HWND> Visible(const char* cls) const
    {
        HWND client = Main() ? qmtest::FirstDescendantOfClass(Main(), "MDIClient") : nullptr;
        return client ? qmtest::DescendantsOfClass(client, cls, true) : std::vector<HWND>();
    }

    HWND WaitForVisible(const char* cls, DWORD timeoutMs = 15000) const
    {
        HWND found = nullptr;
        qmtest::WaitUntil(
            [&] {
                std::vector<HWND> all = Visible(cls);
                found = all.empty() ? nullptr : all.front();
                return found != nullptr;
            },
            timeoutMs);
        return found;
    }
};

// ---------------------------------------------------------------------------
// Compare Files: the dialog, the compare child and its text.

struct CompareCase {
    const char* name;
    const char* first; // file name in the test folder, "" for none
    const char* second;
    const char* message; // part of the message OK shows; nullptr when the compare opens
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

// Japanese and Greek with a character outside the basic plane (UTF-8).
const char kNamedFirst[] = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E a.txt";
const char kNamedSecond[] = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xF0\x9F\x98\x80 b.txt";

class CompareDialogTest : public DocsTest, public ::testing::WithParamInterface<CompareCase> {
};

TEST_P(CompareDialogTest, OkComparesTwoFilesOrNamesWhatIsMissing)
{
    const CompareCase& c = GetParam();
    WriteFile("a.txt", "a\r\nb\r\nc");
    WriteFile("b.txt", "a\r\nB\r\nc");
    // The same texts under names in any language.
    WriteFile(kNamedFirst, "a\r\nb\r\nc");
    WriteFile(kNamedSecond, "a\r\nB\r\nc");
    ASSERT_TRUE(Start());
    // A fresh start opens its untitled document once the frame is up: count
    // from there, not from a frame that is still empty.
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !MdiChildren(Main()).empty(); }, 10000))
        << "no document after the start; windows: " << CaptionList();
    const size_t childrenBefore = MdiChildren(Main()).size();

    PostCommand(kCmdFileCompare);
    HWND dlg = WaitForDialog();
    ASSERT_TRUE(dlg) << "Compare Files showed no dialog";
    EXPECT_EQ(qmtest::WindowTextOf(dlg), "Compare Files");
    HWND firstEdit = GetDlgItem(dlg, kCompareFirstEdit), secondEdit = GetDlgItem(dlg, kCompareSecondEdit);
    ASSERT_TRUE(firstEdit && secondEdit) << "the dialog has no path boxes";
    std::string first = *c.first ? File(c.first) : std::string();
    std::string second = *c.second ? File(c.second) : std::string();
    SendMessageA(firstEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(first.c_str()));
    SendMessageA(secondEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(second.c_str()));
    Click(dlg, IDOK);

    if (c.message) {
        HWND box = WaitForDialog({dlg});
        ASSERT_TRUE(box) << "OK with a missing file showed no message";
        std::string said = Dismiss(box);
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        // The dialog stays for a correction and nothing opened.
        EXPECT_TRUE(IsWindow(dlg) && IsWindowVisible(dlg));
        EXPECT_TRUE(Visible("CompareWin").empty());
        EXPECT_EQ(MdiChildren(Main()).size(), childrenBefore);
        Click(dlg, IDCANCEL);
        EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(dlg); }, 5000));
        ASSERT_TRUE(Close());
        return;
    }

    EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(dlg); }, 10000)) << "the dialog stayed open";
    HWND win = WaitForVisible("CompareWin");
    ASSERT_TRUE(win) << "no compare window opened; windows: " << CaptionList();
    HWND frame = ChildFrameOf(win);
    ASSERT_TRUE(frame);
    EXPECT_EQ(MdiChildren(Main()).size(), childrenBefore + 1) << CaptionList();
    EXPECT_NE(qmtest::WindowTextOf(frame).find("Compare"), std::string::npos) << qmtest::WindowTextOf(frame);

    // The paths are remembered for the next time.
    EXPECT_EQ(e2e::Lower(SettingsString("CompareFirstFile")), e2e::Lower(first));
    EXPECT_EQ(e2e::Lower(SettingsString("CompareSecondFile")), e2e::Lower(second));

    // Select All and Copy of the Edit menu put the whole result on the clipboard
    // (asked again until the compare, which runs after the window shows, is done).
    std::string text;
    const std::string expected = "    a\r\n <! b\r\n !> B\r\n    c";
    CopyAllUntil(expected, text);
    EXPECT_EQ(text, expected);

    // The header above the compare window carries the two marker colours.
    HWND view = GetParent(win);
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    RECT vr, wr;
    GetWindowRect(view, &vr);
    GetWindowRect(win, &wr);
    const int headerBottom = wr.top - vr.top;
    ASSERT_GT(headerBottom, 2) << "the compare window leaves no room for the header";
    bool markers = qmtest::WaitUntil(
        [&] {
            RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            qmtest::Picture pic = qmtest::CaptureWindow(view);
            return HasColour(pic, 0, headerBottom, kFirstMarker) && HasColour(pic, 0, headerBottom, kSecondMarker);
        },
        5000, 200);
    EXPECT_TRUE(markers) << "the header shows no marker of the first and the second file";
    if (std::string(c.name) == "names_in_any_language") {
        // The header names both files: a picture to look at.
        std::string shot = qmtest::ScreenshotDir(QM_BIN_DIR) + "/qmate-compare-names.png";
        EXPECT_TRUE(qmtest::SaveScreenPng(vr, shot)) << shot;
        printf("screenshot: %s\n", shot.c_str());
    }


    // The same once the program was brought to the front again.
    CopyAllUntil(expected, text);
    EXPECT_EQ(text, expected) << "Copy after the program came to the front";
    ASSERT_TRUE(Close());
}

INSTANTIATE_TEST_SUITE_P(
    E2E, CompareDialogTest,
    ::testing::Values(CompareCase{"both_files", "a.txt", "b.txt", nullptr},
                      CompareCase{"names_in_any_language", kNamedFirst, kNamedSecond, nullptr},
                      CompareCase{"no_first_file", "", "b.txt", "Please select a file to compare"},
                      CompareCase{"missing_first_file", "gone.txt", "b.txt", "File does not exist"},
                      CompareCase{"no_second_file", "a.txt", "", "Please select a second file to compare"},
                      CompareCase{"missing_second_file", "a.txt", "gone.txt", "The second file does not exist"}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// Browse with an empty box starts in the folder of the file the program
// opened last (here a folder named in Japanese and Greek): a bare name typed
// into the file dialog is found there.
TEST_F(DocsTest, CompareBrowseStartsInTheFolderOfTheLastFileOpened)
{
    const std::string folder = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1";
    ASSERT_TRUE(CreateDirectoryA(File(folder).c_str(), nullptr));
    WriteFile(folder + "\\opened.txt", "one\r\n");
    WriteFile(folder + "\\other.txt", "two\r\n");
    ASSERT_TRUE(Start("\"" + File(folder + "\\opened.txt") + "\""));
    ASSERT_TRUE(qmtest::WaitUntil([&] { return CaptionList().find("opened.txt") != std::string::npos; }, 15000))
        << "the file did not open; windows: " << CaptionList();

    PostCommand(kCmdFileCompare);
    HWND dlg = WaitForDialog();
    ASSERT_TRUE(dlg) << "Compare Files showed no dialog";
    HWND secondEdit = GetDlgItem(dlg, kCompareSecondEdit);
    ASSERT_EQ(qmtest::WindowTextOf(secondEdit), "") << "a fresh profile remembers no second file";
    Click(dlg, kCompareBrowseSecond);
    HWND open = WaitForDialog({dlg});
    ASSERT_TRUE(open) << "Browse showed no file dialog";
    HWND name = GetDlgItem(open, 0x47C); // the file name box (a combo box)
    if (!name)
        name = GetDlgItem(open, 0x480); // (an edit)
    ASSERT_TRUE(name) << "the file dialog has no name box";
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("other.txt"));
    PostMessageA(open, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !qmtest::WindowTextOf(secondEdit).empty(); }, 10000));
    EXPECT_EQ(e2e::Lower(qmtest::WindowTextOf(secondEdit)), e2e::Lower(File(folder + "\\other.txt")));
    Click(dlg, IDCANCEL);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(dlg); }, 5000));
    ASSERT_TRUE(Close());
}

TEST_F(DocsTest, SelectAllAndCopyOfACompareKeepTheFinalLineEnd)
{
    // The dialog starts with the remembered paths.
    HWND dlg = OpenCompareDialogWith("a.txt", "one\r\ntwo\r\n", "b.txt", "one\r\nthree\r\n");
    ASSERT_TRUE(dlg);
    EXPECT_EQ(qmtest::WindowTextOf(GetDlgItem(dlg, kCompareFirstEdit)), File("a.txt"));
    EXPECT_EQ(qmtest::WindowTextOf(GetDlgItem(dlg, kCompareSecondEdit)), File("b.txt"));
    Click(dlg, IDOK);
    ASSERT_TRUE(WaitForVisible("CompareWin")) << CaptionList();
    std::string text;
    const std::string expected = "    one\r\n <! two\r\n !> three\r\n";
    CopyAllUntil(expected, text);
    EXPECT_EQ(text, expected);
    ASSERT_TRUE(Close());
}

// Keys reach the compare window as soon as it shows: Shift+Down selects
// there, without a click into the window first.
TEST_F(DocsTest, KeysMoveInTheCompareWindowWithoutAClickFirst)
{
    HWND dlg = OpenCompareDialogWith("a.txt", "one\r\ntwo\r\nthree\r\n", "b.txt", "one\r\n2\r\nthree\r\n");
    ASSERT_TRUE(dlg);
    Click(dlg, IDOK);
    HWND win = WaitForVisible("CompareWin");
    ASSERT_TRUE(win) << CaptionList();
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    EXPECT_TRUE(qmtest::WaitUntil([&] { return qmtest::FocusOnThreadOf(win) == win; }, 10000))
        << "the keyboard focus is on " << qmtest::WindowClassOf(qmtest::FocusOnThreadOf(win))
        << ", not on the compare window";
    EXPECT_EQ(SendMessageA(win, kCompareCanCopy, 0, 0), 0) << "a selection before any key";
    // The compare fills the window after it shows: pressed again until it took.
    EXPECT_TRUE(qmtest::WaitUntil(
        [&] {
            qmtest::SendChord({VK_SHIFT, VK_DOWN});
            return qmtest::WaitUntil([&] { return SendMessageA(win, kCompareCanCopy, 0, 0) != 0; }, 500, 50);
        },
        10000, 0))
        << "Shift+Down selected nothing in the compare window";
    ASSERT_TRUE(Close());
}

// An ANSI file's letters come from the system's legacy code page: compared
// with a UTF-8 file, both sides show "café", and the same line in both
// encodings is common.
TEST_F(DocsTest, CompareShowsTheLettersOfAnAnsiFile)
{
    if (fx::LegacyAnsiCodePage() != 1252)
        GTEST_SKIP() << "platform limit: the system's ANSI code page is not 1252, the fixture's";
    HWND dlg = OpenCompareDialogWith("ansi.txt", "caf\xE9 au lait\r\nth\xE9\r\n", "utf8.txt",
                                     "caf\xC3\xA9 noir\r\nth\xC3\xA9\r\n");
    ASSERT_TRUE(dlg);
    Click(dlg, IDOK);
    HWND win = WaitForVisible("CompareWin");
    ASSERT_TRUE(win) << CaptionList();
    std::string text;
    const std::string expected = " <! caf\xC3\xA9 au lait\r\n !> caf\xC3\xA9 noir\r\n    th\xC3\xA9\r\n";
    CopyAllUntil(expected, text);
    EXPECT_EQ(e2e::Hex(text), e2e::Hex(expected));
    // A picture to look at: the letters as drawn.
    RECT rc;
    GetWindowRect(win, &rc);
    rc.bottom = std::min(rc.bottom, rc.top + 80);
    std::string shot = qmtest::ScreenshotDir(QM_BIN_DIR) + "/qmate-compare-ansi.png";
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    EXPECT_TRUE(qmtest::SaveScreenPng(rc, shot)) << shot;
    printf("screenshot: %s\n", shot.c_str());
    ASSERT_TRUE(Close());
}

// The system's words for an error code, without the closing line break.
std::string SystemText(DWORD error)
{
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = text ? text : "";
    if (text)
        LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out;
}

// The files of a folder and of its sub-folders, all the way down.
std::vector<std::string> FilesBelow(const std::string& folder)
{
    std::vector<std::string> out;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            for (const std::string& inner : FilesBelow(folder + "\\" + name))
                out.push_back(inner);
        } else {
            out.push_back(folder + "\\" + name);
        }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return out;
}

// Comparing with a backup copy that another program holds open without
// sharing: the user is told which file could not be read, no empty compare
// window (which would read as two files without text) stays behind, and
// Retry compares once the other program let go of the file.
TEST_F(DocsTest, ACompareThatCannotReadAFileSaysWhichAndRetryComparesOnceItIsFree)
{
    const std::string backups = File("backups");
    ASSERT_TRUE(CreateDirectoryA(backups.c_str(), nullptr));
    ASSERT_TRUE(qmtest::WriteRegistryString(HKEY_CURRENT_USER, QM_REGKEY_BACKUPSETTINGS, "BackupFolder", backups));
    const std::string path = WriteFile("notes.txt", "one\r\n");
    ASSERT_TRUE(Start("\"" + path + "\""));
    RemoteScintilla ed = EditorHolding("one\r\n");
    E2E_REQUIRE_EDITOR(ed);
    ASSERT_TRUE(qmtest::FocusEditingWindow(Main(), ed));
    ed.Send(2318); // to the end of the text
    qmtest::TypeText(L"two");
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    qmtest::SendChord({VK_CONTROL, 'S'});
    EXPECT_EQ(WaitForFile(path, "one\r\ntwo"), "one\r\ntwo");
    std::vector<std::string> copies;
    qmtest::WaitUntil([&] { return (copies = FilesBelow(backups)).size() == 1; }, 10000);
    ASSERT_EQ(copies.size(), 1u) << "no backup copy in " << backups;
    const std::string copy = copies[0];
    const std::string copyName = copy.substr(copy.rfind('\\') + 1);

    HANDLE holder = CreateFileA(copy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE) << copy;
    // View > Document History, the current text and the copy, Compare.
    auto compareWithTheCopy = [&] {
        PostCommand(7500);
        HWND dlg = WaitDialog("Document Backups");
        if (!dlg)
            return false;
        SendMessageA(GetDlgItem(dlg, 1026), LB_SETSEL, TRUE, -1);
        Click(dlg, IDOK);
        return true;
    };
    ASSERT_TRUE(compareWithTheCopy()) << CaptionList();
    HWND box = WaitDialog("Quillmate");
    ASSERT_TRUE(box) << CaptionList();
    std::string said = DialogText(box);
    EXPECT_NE(said.find("The files cannot be compared"), std::string::npos) << said;
    EXPECT_NE(said.find(copyName + "\" could not be read"), std::string::npos) << said;
    EXPECT_NE(said.find(SystemText(ERROR_SHARING_VIOLATION)), std::string::npos) << said;
    EXPECT_TRUE(GetDlgItem(box, IDRETRY) && GetDlgItem(box, IDCANCEL)) << "Retry and Cancel are offered";
    Click(box, IDCANCEL);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(box); }, 5000));
    // Given up: the compare document is gone, the text document stays.
    EXPECT_TRUE(qmtest::WaitUntil([&] { return MdiChildren(Main()).size() == 1; }, 5000)) << CaptionList();
    EXPECT_TRUE(Visible("CompareWin").empty());

    // Asked again, the file is let go while the message is up, then Retry.
    ASSERT_TRUE(compareWithTheCopy()) << CaptionList();
    box = WaitDialog("Quillmate");
    ASSERT_TRUE(box) << CaptionList();
    CloseHandle(holder);
    Click(box, IDRETRY);
    HWND win = WaitForVisible("CompareWin");
    ASSERT_TRUE(win) << CaptionList();
    std::string text;
    const std::string expected = "    one\r\n <! two";
    CopyAllUntil(expected, text);
    EXPECT_EQ(e2e::Hex(text), e2e::Hex(expected));
    EXPECT_EQ(MdiChildren(Main()).size(), 2u);
    ASSERT_TRUE(Close());
}

// No temporary folder to write the result in: the user is told, and no empty
// compare window is left behind to pass for two files without text.
TEST_F(DocsTest, ACompareWithoutATemporaryFolderSaysSoAndLeavesNoEmptyWindow)
{
    const std::string missing = File("no-temporary-folder");
    std::string tmp(MAX_PATH, '\0'), temp(MAX_PATH, '\0');
    tmp.resize(GetEnvironmentVariableA("TMP", &tmp[0], MAX_PATH));
    temp.resize(GetEnvironmentVariableA("TEMP", &temp[0], MAX_PATH));
    // The program takes the test's environment when it starts.
    SetEnvironmentVariableA("TMP", missing.c_str());
    SetEnvironmentVariableA("TEMP", missing.c_str());
    HWND dlg = OpenCompareDialogWith("a.txt", "one\r\n", "b.txt", "two\r\n");
    SetEnvironmentVariableA("TMP", tmp.empty() ? nullptr : tmp.c_str());
    SetEnvironmentVariableA("TEMP", temp.empty() ? nullptr : temp.c_str());
    ASSERT_TRUE(dlg) << CaptionList();
    Click(dlg, IDOK);
    HWND box = WaitDialog("Quillmate");
    ASSERT_TRUE(box) << CaptionList();
    std::string said = Dismiss(box);
    EXPECT_NE(said.find("The files cannot be compared: no temporary file could be made"), std::string::npos)
        << said;
    // The compare child closed; the untitled text document of the start stays.
    EXPECT_TRUE(qmtest::WaitUntil([&] { return Visible("CompareWin").empty(); }, 5000)) << CaptionList();
    std::vector<HWND> children = MdiChildren(Main());
    ASSERT_EQ(children.size(), 1u) << CaptionList();
    EXPECT_TRUE(qmtest::FirstDescendantOfClass(children[0], "Scintilla")) << CaptionList();
    ASSERT_TRUE(Close());
}

// ---------------------------------------------------------------------------
// The hex view: a binary file opens in it, an edit is saved byte-exact, and
// a save that cannot write keeps the file and the modified mark.

std::string BinaryBytes()
{
    std::string bytes;
    for (int i = 0; i < 40; ++i)
        bytes += static_cast<char>((i * 37) & 0xFF);
    bytes[5] = '\0';
    return bytes;
}

class HexTest : public DocsTest {
protected:
    // Opens the binary file, types "AB" over its third byte and returns the
    // hex window; the file's bytes with that change in expected.
    // Starts the editor on "data.bin" holding these bytes (its path in
    // path): the hex window it opened in, or null.
    HWND StartOnBinaryFile(const std::string& bytes, std::string& path)
    {
        path = WriteFile("data.bin", bytes);
        return StartOnHexFile(path);
    }
    HWND StartOnHexFile(const std::string& path)
    {
        if (!Start("\"" + path + "\""))
            return nullptr;
        HWND grid = WaitForVisible("BytegridWin");
        if (!grid)
            ADD_FAILURE() << "the binary file opened in no hex window; windows: " << CaptionList();
        return grid;
    }

    HWND OpenAndEdit(const std::string& path, const std::string& original, std::string& expected)
    {
        HWND grid = StartOnHexFile(path);
        if (!grid)
            return nullptr;
        EXPECT_EQ(SendMessageA(grid, kBgmGetLength, 0, 0), static_cast<LRESULT>(original.size()));
        EXPECT_EQ(SendMessageA(grid, kBgmIsModified, 0, 0), 0);
        EXPECT_TRUE(Visible("Scintilla").empty()) << "the binary file also opened as text";
        SendMessageA(grid, kBgmSetPane, 0, 0);     // hex digits
        SendMessageA(grid, kBgmSetModeFlag, 0, 0); // overwrite
        SendMessageA(grid, kBgmSetPosition, 2, 0);
        SendMessageA(grid, WM_CHAR, 'A', 0);
        SendMessageA(grid, WM_CHAR, 'b', 0);
        expected = original;
        expected[2] = static_cast<char>(0xAB);
        EXPECT_EQ(SendMessageA(grid, kBgmGetLength, 0, 0), static_cast<LRESULT>(original.size()));
        EXPECT_NE(SendMessageA(grid, kBgmIsModified, 0, 0), 0) << "typing hex digits changed nothing";
        // Whether the title marks a changed hex document.
        m_marks = qmtest::WaitUntil([&] { return AnyCaptionContains("data.bin*"); }, 3000);
        return grid;
    }

    // The number of files (not folders) in the test folder.
    int FilesInWork() const
    {
        WIN32_FIND_DATAA fd;
        int files = 0;
        HANDLE h = FindFirstFileA(File("*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do
                files += (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        return files;
    }

    // Ctrl+S with the program in front.
    void PressCtrlS() const
    {
        ASSERT_TRUE(qmtest::BringToForeground(Main()));
        qmtest::SendChord({VK_CONTROL, 'S'});
    }

    bool m_marks = false;
};

TEST_F(HexTest, BinaryFileOpensInTheHexViewAndCtrlSSavesTheEditByteExact)
{
    const std::string original = BinaryBytes();
    std::string path = WriteFile("data.bin", original);
    std::string expected;
    HWND grid = OpenAndEdit(path, original, expected);
    ASSERT_TRUE(grid);
    PressCtrlS();
    std::string got = WaitForFile(path, expected);
    EXPECT_EQ(e2e::Hex(got), e2e::Hex(expected));
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(grid, kBgmIsModified, 0, 0) == 0; }, 5000));
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !AnyCaptionContains("data.bin*"); }, 5000)) << CaptionList();
    EXPECT_TRUE(AnyCaptionContains("data.bin")) << CaptionList();
    if (!m_marks)
        std::cout << "note: the title of a changed hex document carries no modified mark\n";
    // No temporary file is left beside the saved one.
    EXPECT_EQ(FilesInWork(), 1);
    ASSERT_TRUE(Close());
    EXPECT_EQ(e2e::Hex(qmtest::ReadWholeFile(path)), e2e::Hex(expected));
}

// Ctrl+A selects every byte of the hex view: the frame took the key as its
// Select All, which the hex view did not handle, so nothing was selected.
TEST_F(HexTest, CtrlASelectsEveryByte)
{
    const std::string original = BinaryBytes();
    std::string path;
    HWND grid = StartOnBinaryFile(original, path);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    ASSERT_TRUE(qmtest::WaitUntil([&] { return qmtest::FocusOnThreadOf(grid) == grid; }, 10000));
    qmtest::SendChord({VK_CONTROL, 'A'});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(grid, kBgmGetSelLength, 0, 0) != 0; }, 5000))
        << "Ctrl+A selected nothing";
    EXPECT_EQ(SendMessageA(grid, kBgmGetSelStart, 0, 0), 0);
    EXPECT_EQ(SendMessageA(grid, kBgmGetSelLength, 0, 0), static_cast<LRESULT>(original.size()));
    EXPECT_EQ(SendMessageA(grid, kBgmGetPosition, 0, 0), static_cast<LRESULT>(original.size()));
    ASSERT_TRUE(Close());
    EXPECT_EQ(e2e::Hex(qmtest::ReadWholeFile(path)), e2e::Hex(original));
}

// Save All (Ctrl+Shift+S) saves a changed hex document too: it saved the
// text documents only, and left the hex one changed without a word.
TEST_F(HexTest, SaveAllSavesAChangedHexDocument)
{
    const std::string original = BinaryBytes();
    std::string path = WriteFile("data.bin", original);
    std::string expected;
    HWND grid = OpenAndEdit(path, original, expected);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    qmtest::SendChord({VK_CONTROL, VK_SHIFT, 'S'});
    EXPECT_EQ(e2e::Hex(WaitForFile(path, expected)), e2e::Hex(expected));
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(grid, kBgmIsModified, 0, 0) == 0; }, 5000))
        << "the hex document is still changed";
    EXPECT_EQ(FilesInWork(), 1);
    ASSERT_TRUE(Close());
    EXPECT_EQ(e2e::Hex(qmtest::ReadWholeFile(path)), e2e::Hex(expected));
}

// Save All after the hex document in front was closed (Ctrl+F4) saves the
// changed one that came to the front: closing forgot the editor's current
// view whatever it was, so with no text document open Save All did nothing.
TEST_F(HexTest, SaveAllSavesTheHexDocumentLeftWhenAnotherCloses)
{
    const std::string original = BinaryBytes();
    const std::string first = WriteFile("first.bin", original);
    const std::string second = WriteFile("second.bin", original);
    ASSERT_TRUE(Start("\"" + first + "\" \"" + second + "\""));
    ASSERT_TRUE(qmtest::WaitUntil([&] { return Visible("BytegridWin").size() == 2; }, 15000)) << CaptionList();
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    qmtest::SendChord({VK_CONTROL, VK_F4});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return Visible("BytegridWin").size() == 1; }, 5000)) << CaptionList();
    HWND grid = Visible("BytegridWin").front();
    ASSERT_TRUE(qmtest::WaitUntil([&] { return qmtest::FocusOnThreadOf(grid) == grid; }, 10000))
        << "the keyboard focus is on " << qmtest::WindowClassOf(qmtest::FocusOnThreadOf(grid));
    qmtest::TypeText(L"ab");
    ASSERT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(grid, kBgmIsModified, 0, 0) != 0; }, 5000));
    qmtest::SendChord({VK_CONTROL, VK_SHIFT, 'S'});
    std::string expected = original;
    expected[0] = static_cast<char>(0xAB);
    EXPECT_EQ(e2e::Hex(WaitForFile(first, expected)), e2e::Hex(expected));
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(grid, kBgmIsModified, 0, 0) == 0; }, 5000))
        << "the hex document is still changed";
    ASSERT_TRUE(Close());
    EXPECT_EQ(e2e::Hex(qmtest::ReadWholeFile(second)), e2e::Hex(original));
}

// Keys typed after a binary file opened reach the hex window, without a
// click into it first: the arrows move, digits overwrite a byte.
TEST_F(HexTest, KeysMoveAndTypeInTheHexViewWithoutAClickFirst)
{
    const std::string original = BinaryBytes();
    std::string path;
    HWND grid = StartOnBinaryFile(original, path);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    EXPECT_TRUE(qmtest::WaitUntil([&] { return qmtest::FocusOnThreadOf(grid) == grid; }, 10000))
        << "the keyboard focus is on " << qmtest::WindowClassOf(qmtest::FocusOnThreadOf(grid))
        << ", not on the hex window";
    qmtest::SendChord({VK_RIGHT});
    qmtest::SendChord({VK_RIGHT});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(grid, kBgmGetPosition, 0, 0) == 2; }, 5000))
        << "the arrows left the caret at " << SendMessageA(grid, kBgmGetPosition, 0, 0);
    qmtest::TypeText(L"c4");
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(grid, kBgmGetPosition, 0, 0) == 3; }, 5000))
        << "the typed digits left the caret at " << SendMessageA(grid, kBgmGetPosition, 0, 0);
    EXPECT_NE(SendMessageA(grid, kBgmIsModified, 0, 0), 0) << "the typed digits changed nothing";
    PressCtrlS();
    std::string expected = original;
    expected[2] = static_cast<char>(0xC4);
    EXPECT_EQ(e2e::Hex(WaitForFile(path, expected)), e2e::Hex(expected));
    ASSERT_TRUE(Close());
}

// The toolbar's find box searches a hex document for the bytes typed into
// it: a click puts the caret into the box and Enter finds (it used to stay
// disabled, so the typed digits went into the bytes instead).
TEST_F(HexTest, TheToolbarFindBoxFindsBytesInTheHexView)
{
    const std::string original = BinaryBytes();
    std::string path;
    HWND grid = StartOnBinaryFile(original, path);
    ASSERT_TRUE(grid);
    HWND box = ToolbarFindBox();
    ASSERT_TRUE(box) << "no find box on the toolbar";
    HWND boxEdit = GetWindow(box, GW_CHILD);
    ASSERT_TRUE(boxEdit);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return IsWindowEnabled(box) != FALSE; }, 5000))
        << "the find box is disabled while a hex document is active";
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    EXPECT_TRUE(ClickIntoFindBox(box)) << "a click into the find box left the focus on "
        << qmtest::WindowClassOf(qmtest::FocusOnThreadOf(box));
    qmtest::TypeText(L"E4 09 2E\n");
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(grid, kBgmGetSelStart, 0, 0) == 20; }, 5000))
        << "the find box found nothing: the selection starts at " << SendMessageA(grid, kBgmGetSelStart, 0, 0);
    EXPECT_EQ(SendMessageA(grid, kBgmIsModified, 0, 0), 0) << "the typed search text went into the bytes";
    for (HWND h : qmtest::TopLevelWindowsOf(m_prog.Pid()))
        EXPECT_FALSE(qmtest::WindowClassOf(h) == "#32770") << "a message: " << DialogText(h);
    ASSERT_TRUE(Close());
    EXPECT_EQ(e2e::Hex(qmtest::ReadWholeFile(path)), e2e::Hex(original));
}

// "Open as read-only" ticked in the Open as Hex dialog: the bytes cannot be
// changed, so nothing can be saved over the file.
TEST_F(HexTest, OpenAsHexReadOnlyRefusesChanges)
{
    const std::string original = BinaryBytes();
    std::string path = WriteFile("data.bin", original);
    ASSERT_TRUE(Start());
    PostCommand(kCmdFileOpenHex);
    HWND open = nullptr;
    ASSERT_TRUE(qmtest::WaitUntil([&] { return (open = m_prog.FindOtherWindow("#32770")) != nullptr; }, 15000));
    HWND readOnly = GetDlgItem(open, 1040); // the dialog's read-only box
    ASSERT_TRUE(readOnly && IsWindowVisible(readOnly)) << "the Open as Hex dialog shows no read-only box";
    SendMessageA(readOnly, BM_SETCHECK, BST_CHECKED, 0);
    HWND name = FileNameBox(open);
    ASSERT_TRUE(name);
    SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
    PostMessageA(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(open, IDOK));
    HWND grid = WaitForVisible("BytegridWin");
    ASSERT_TRUE(grid) << CaptionList();
    SendMessageA(grid, kBgmSetPane, 0, 0);
    SendMessageA(grid, kBgmSetModeFlag, 0, 0);
    SendMessageA(grid, kBgmSetPosition, 2, 0);
    SendMessageA(grid, WM_CHAR, 'A', 0);
    SendMessageA(grid, WM_CHAR, 'b', 0);
    EXPECT_EQ(SendMessageA(grid, kBgmIsModified, 0, 0), 0) << "the read-only hex view took the typed digits";
    ASSERT_TRUE(Close());
    EXPECT_EQ(e2e::Hex(qmtest::ReadWholeFile(path)), e2e::Hex(original));
}

// A binary file whose name and folder the legacy code page cannot spell.
TEST_F(HexTest, BinaryFileNamedInAnyLanguageOpensEditsAndSaves)
{
    ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)) << "the test program's manifest sets the UTF-8 code page";
    const std::string folder = File("\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string name = "\xCE\xB4\xCE\xB5\xCE\xB4\xCE\xBF\xCE\xBC\xCE\xAD\xCE\xBD\xCE\xB1 \xF0\x9F\x98\x80.bin";
    const std::string original = BinaryBytes();
    const std::string path = folder + "\\" + name;
    ASSERT_TRUE(qmtest::WriteWholeFile(path, original));
    std::string expected;
    HWND grid = OpenAndEdit(path, original, expected);
    ASSERT_TRUE(grid);
    EXPECT_TRUE(AnyCaptionContains(name)) << CaptionList();
    PressCtrlS();
    EXPECT_EQ(e2e::Hex(WaitForFile(path, expected)), e2e::Hex(expected));
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(grid, kBgmIsModified, 0, 0) == 0; }, 5000));
    ASSERT_TRUE(Close());
}

// F3 in the Hex Find dialog searches, as its Find button does: the dialog
// takes the key from the keyboard shortcuts the editor's command bars use.
TEST_F(HexTest, F3InTheHexFindDialogFindsTheNextMatch)
{
    const std::string original = BinaryBytes();
    std::string path;
    HWND grid = StartOnBinaryFile(original, path);
    ASSERT_TRUE(grid);
    PostCommand(kCmdEditFind);
    HWND dlg = nullptr;
    ASSERT_TRUE(qmtest::WaitUntil(
        [&] { return (dlg = m_prog.FindOtherWindow("#32770")) != nullptr && qmtest::WindowTextOf(dlg) == "Hex Find"; },
        10000))
        << "Ctrl+F opened no Hex Find dialog";
    HWND box = GetDlgItem(dlg, kHexFindText);
    ASSERT_TRUE(box);
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("E4 09 2E"));
    SendMessageA(grid, kBgmSetPosition, 0, 0);
    ASSERT_EQ(SendMessageA(grid, kBgmGetSelStart, 0, 0), 0);

    // The key goes to the dialog's find box, as when the user types there.
    ASSERT_TRUE(qmtest::BringToForeground(dlg));
    PostMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
    ASSERT_TRUE(qmtest::WaitUntil(
        [&] {
            GUITHREADINFO gti = {};
            gti.cbSize = sizeof(gti);
            return GetGUIThreadInfo(GetWindowThreadProcessId(dlg, nullptr), &gti) && gti.hwndFocus &&
                   (gti.hwndFocus == box || GetParent(gti.hwndFocus) == box);
        },
        5000))
        << "the find box has no focus";
    qmtest::SendChord({VK_F3});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(grid, kBgmGetSelStart, 0, 0) == 20; }, 5000))
        << "F3 found nothing: the selection starts at " << SendMessageA(grid, kBgmGetSelStart, 0, 0);
    for (HWND h : qmtest::TopLevelWindowsOf(m_prog.Pid()))
        EXPECT_FALSE(h != dlg && qmtest::WindowClassOf(h) == "#32770") << "a message: " << DialogText(h);
    Click(dlg, IDCANCEL);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(dlg); }, 5000));
    ASSERT_TRUE(Close());
}

struct FailedSaveCase {
    const char* name;
    bool readOnly; // else another program holds the file open
    bool asksName; // a read-only file is saved under another name: the Save As dialog
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.name; }

class HexFailedSaveTest : public HexTest, public ::testing::WithParamInterface<FailedSaveCase> {
};

TEST_P(HexFailedSaveTest, SaveThatCannotWriteKeepsFileAndChanges)
{
    const FailedSaveCase& c = GetParam();
    const std::string original = BinaryBytes();
    std::string path = WriteFile("data.bin", original);
    std::string expected;
    HWND grid = OpenAndEdit(path, original, expected);
    ASSERT_TRUE(grid);

    HANDLE lock = INVALID_HANDLE_VALUE;
    if (c.readOnly) {
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    } else {
        // Another program reads the file and lets no one write, rename or
        // delete it.
        lock = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE) << GetLastError();
    }
    PressCtrlS();
    HWND box = WaitForDialog();
    ASSERT_TRUE(box) << (c.asksName ? "no Save As dialog for the read-only file" : "no message about the failed save");
    if (c.asksName) {
        EXPECT_TRUE(qmtest::FirstDescendantOfClass(box, "ComboBox") || qmtest::FirstDescendantOfClass(box, "Edit"))
            << "not a file dialog: " << DialogText(box);
        Click(box, IDCANCEL);
        EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(box); }, 5000));
    } else {
        std::string said = Dismiss(box);
        EXPECT_NE(said.find("data.bin"), std::string::npos) << said;
    }
    if (lock != INVALID_HANDLE_VALUE)
        CloseHandle(lock);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(e2e::Hex(qmtest::ReadWholeFile(path)), e2e::Hex(original));
    EXPECT_EQ(FilesInWork(), 1) << "the failed save left a file behind";
    EXPECT_NE(SendMessageA(grid, kBgmIsModified, 0, 0), 0);
    if (m_marks) {
        EXPECT_TRUE(AnyCaptionContains("data.bin*")) << CaptionList();
    }
    EXPECT_TRUE(AnyCaptionContains("data.bin")) << CaptionList();

    // With the obstacle gone the same document saves.
    PressCtrlS();
    EXPECT_EQ(e2e::Hex(WaitForFile(path, expected)), e2e::Hex(expected));
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(grid, kBgmIsModified, 0, 0) == 0; }, 5000));
    ASSERT_TRUE(Close());
}

INSTANTIATE_TEST_SUITE_P(E2E, HexFailedSaveTest,
                         ::testing::Values(FailedSaveCase{"read_only", true, true},
                                           FailedSaveCase{"locked", false, false}),
                         [](const ::testing::TestParamInfo<FailedSaveCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// The web preview: one preview frame per text frame, reused.

TEST_F(DocsTest, PreviewTwiceKeepsOnePreviewFrame)
{
    const std::string text = "<html><body><p>Hello</p></body></html>\r\n";
    std::string path = WriteFile("page.html", text);
    ASSERT_TRUE(Start("\"" + path + "\""));
    qmtest::RemoteScintilla ed = EditorHolding(text);
    E2E_REQUIRE_EDITOR(ed);
    HWND textFrame = ChildFrameOf(ed.Handle());
    ASSERT_TRUE(textFrame);
    HWND client = GetParent(textFrame);

    auto previews = [&] { return PreviewFrames(Main()); };
    ASSERT_TRUE(previews().empty());

    PostCommand(kCmdPreviewInBrowser);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !previews().empty(); }, 8000))
        << "Qmate.exe opened no preview frame; windows: " << CaptionList();
    HWND preview = previews().front();

    // Back to the text frame, preview again: the same frame comes to the front.
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(textFrame), 0);
    ASSERT_TRUE(qmtest::WaitUntil(
        [&] { return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) == textFrame; }, 5000));
    PostCommand(kCmdPreviewInBrowser);
    EXPECT_TRUE(qmtest::WaitUntil(
        [&] { return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) == preview; }, 8000))
        << "the preview frame did not come to the front; windows: " << CaptionList();
    qmtest::WaitUntil([&] { return previews().size() > 1; }, 1500);
    std::vector<HWND> now = previews();
    ASSERT_EQ(now.size(), 1u) << CaptionList();
    EXPECT_EQ(now.front(), preview);
    EXPECT_EQ(MdiChildren(Main()).size(), 2u) << CaptionList();
    ASSERT_TRUE(Close());
}

// Each page keeps a preview of its own: after the first page's preview was
// closed and the second page opened one, previewing the first page again
// opens a new preview. The new one took the closed frame's place in memory,
// and the first page took it for the preview it remembered and showed its
// text there, in place of the second page's.
TEST_F(DocsTest, APreviewClosedAndAnotherOpenedLeavesEachPageItsOwn)
{
    const std::string first = "<html><body><p>First</p></body></html>\r\n";
    const std::string second = "<html><body><p>Second</p></body></html>\r\n";
    std::string firstPath = WriteFile("first.html", first);
    std::string secondPath = WriteFile("second.html", second);
    ASSERT_TRUE(Start("\"" + firstPath + "\" \"" + secondPath + "\""));
    qmtest::RemoteScintilla firstEd = EditorHolding(first);
    E2E_REQUIRE_EDITOR(firstEd);
    qmtest::RemoteScintilla secondEd = EditorHolding(second);
    E2E_REQUIRE_EDITOR(secondEd);
    HWND firstFrame = ChildFrameOf(firstEd.Handle());
    HWND secondFrame = ChildFrameOf(secondEd.Handle());
    ASSERT_TRUE(firstFrame && secondFrame);
    HWND client = GetParent(firstFrame);

    auto previews = [&] { return PreviewFrames(Main()); };
    auto activate = [&](HWND frame) {
        SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame), 0);
        return qmtest::WaitUntil(
            [&] { return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) == frame; }, 5000);
    };
    // Previews the page of frame and returns the preview then in front.
    auto preview = [&](HWND frame, size_t expectedCount) -> HWND {
        if (!activate(frame))
            return nullptr;
        PostCommand(kCmdPreviewInBrowser);
        qmtest::WaitUntil([&] { return previews().size() >= expectedCount; }, 8000);
        HWND active = nullptr;
        qmtest::WaitUntil(
            [&] {
                active = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
                return active != frame;
            },
            5000);
        return active;
    };

    HWND firstPreview = preview(firstFrame, 1);
    ASSERT_TRUE(firstPreview) << CaptionList();
    ASSERT_EQ(previews().size(), 1u) << CaptionList();
    SendMessageA(firstPreview, WM_CLOSE, 0, 0);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return previews().empty(); }, 5000)) << CaptionList();

    HWND secondPreview = preview(secondFrame, 1);
    ASSERT_TRUE(secondPreview) << CaptionList();
    ASSERT_EQ(previews().size(), 1u) << CaptionList();

    HWND again = preview(firstFrame, 2);
    EXPECT_EQ(previews().size(), 2u) << "the first page took over the second page's preview; " << CaptionList();
    EXPECT_NE(again, secondPreview);

    // Each page goes on with its own: the second page's preview is reused.
    EXPECT_EQ(preview(secondFrame, 2), secondPreview);
    EXPECT_EQ(previews().size(), 2u) << CaptionList();
    ASSERT_TRUE(Close());
}

} // namespace
