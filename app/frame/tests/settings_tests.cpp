// The main frame's settings record in the profile: defaults of a fresh
// profile, the round trip through the registry, and damaged values.
#include "frametest.h"
#include "settingsstore.h"
#include "customizetools.h"
#include "toollist.h"

#include <qx/images.h>
#include <qx/profile.h>

#include <cstring>
#include <functional>

using namespace frametest;

namespace {

// Fixture shared by the settings tests: each test starts and ends with an empty profile, a zeroed
// view record and a face buffer that the view record points into, so the loaders write the face
// name into memory the test owns.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first means no value left by an earlier test or run can stand in for a default.
        ClearProfile();
        // Zeroing the whole view record makes every field the loaders do not write a known zero,
        // which the byte comparison in the round-trip test depends on.
        memset(&view, 0, sizeof(view));
        // Filling the buffer with 'x' rather than zeros means a loader that forgets the
        // terminator, or writes nothing, shows up as a wrong string instead of passing by chance.
        memset(face, 'x', sizeof(face));
        view.pszFontFace = face;
    }
    // Clearing again keeps this fixture's writes out of tests that read the profile without it.
    void TearDown() override { ClearProfile(); }

    // Reads every section into view and editor in one go; pTabs is passed through to the view
    // loader, which reports the tab flag through it, and may be null when a test does not need it.
    void LoadAll(int* pTabs = nullptr)
    {
        LoadViewSettingsFromProfile(view, pTabs);
        LoadPrintSettingsFromProfile(editor);
        LoadBackupSettingsFromProfile(editor);
        LoadOutputSettingsFromProfile(editor);
        LoadEditSettingsFromProfile(editor);
        LoadGeneralSettingsFromProfile(editor);
    }

    CViewSettings view;
    char face[kFontFaceBufferSize];
    CEditorSettings editor;
};

TEST_F(SettingsTest, AFreshProfileGivesTheDefaults)
{
    // Starting at -1, a value no default has, proves the loader writes the tab flag rather than
    // leaving it as it was.
    int nTabs = -1;
    LoadAll(&nTabs);
    // Each row pairs the registry value name with the field read and its default, so a failure
    // message names the value.
    struct Expect {
        const char* name;
        int actual;
        int expected;
    };
    const Expect table[] = {
        {"WordWrap", view.nWordWrap, 0},
        {"Whitespace", view.nWhitespace, 0},
        {"LineEndings", view.nLineEndings, 0},
        {"CaretLine", view.nCaretLine, 0},
        {"LineNumbers", view.nLineNumbers, 0},
        {"FontItalic", view.nItalic, 0},
        {"FontBold", view.nBold, 0},
        {"CodeFolding", view.nCodeFolding, 0},
        {"FontSize", view.nFontSize, 10},
        {"TabGuides", view.nTabGuides, 0},
        {"TabAsSpaces", view.nTabsAsSpaces, 1},
        {"TabWidth", view.nTabWidth, 4},
        {"MatchBracket", view.nMatchBracket, 0},
        {"BraceBadColour", (int)view.clrBraceBad, 0x0000FF},
        {"BraceHighlight", (int)view.clrBrace, 0x0000FF},
        {"CaretLineColour", (int)view.clrCaretLine, 0xEED2C1},
        {"CaretLineTransparency", view.nCaretLineAlpha, 126},
        {"BlockSelect", view.nBlockSelect, 0},
        {"LargeTBIcons", view.nLargeIcons, 1},
        {"Theme", view.nTheme, 721},
        {"Rulers", view.nRulers, 0},
        {"MDITabsActive", nTabs, 0},
        {"PrintHeader", editor.nPrintHeader, 0},
        {"PrintFooter", editor.nPrintFooter, 0},
        {"PrintLineNumbers", editor.nPrintLineNumbers, 0},
        {"Enabled", editor.nBackupEnabled, 1},
        {"Versions", editor.nBackupVersions, 1},
        {"DeleteOnExit", editor.nDeleteBackupsOnExit, 0},
        {"ReuseWindows", editor.nReuseOutputWindows, 1},
        {"ResetUndoOnSave", editor.nResetUndoOnSave, 1},
        {"RememberOpenFiles", editor.nRememberOpenFiles, 1},
    };
    for (const Expect& e : table)
        EXPECT_EQ(e.expected, e.actual) << e.name;
    EXPECT_STREQ("Courier New", view.pszFontFace);
    // Comparing pointers checks that the loader copies the face name into the buffer set up in
    // SetUp and does not swap in a pointer of its own.
    EXPECT_EQ(view.pszFontFace, face) << "the frame's buffer is kept";
    EXPECT_EQ("", std::string(editor.strDictionaryPath));
    EXPECT_EQ("", std::string(editor.strDictionary));
    // Without a recorded program path the backups go to "backup" beside the
    // running program (never into the folder it was started from).
    char program[MAX_PATH] = "";
    // GetModuleFileNameA returns the number of characters copied, so zero means the program path
    // could not be found and the comparison below would mean nothing.
    ASSERT_GT(GetModuleFileNameA(NULL, program, MAX_PATH), 0u);
    std::string besideProgram = program;
    // Keeps everything up to and including the last backslash, so "C:\Dir\Qmate.exe" becomes
    // "C:\Dir\" and then "C:\Dir\backup"; a path with no backslash gives npos, and npos + 1 is
    // zero, leaving just "backup".
    besideProgram = besideProgram.substr(0, besideProgram.find_last_of('\\') + 1) + "backup";
    EXPECT_EQ(besideProgram, std::string(editor.strBackupFolder));
}

TEST_F(SettingsTest, TheBackupFolderDefaultsToBackupBesideTheProgram)
{
    // The empty section names the profile's top level; with a recorded program path the default
    // folder is derived from it, so "C:\Programs\Quillmate\Qmate.exe" yields its folder plus
    // "backup".
    SetString("", "QuillmatePath", "C:\\Programs\\Quillmate\\Qmate.exe");
    LoadBackupSettingsFromProfile(editor);
    EXPECT_EQ("C:\\Programs\\Quillmate\\backup", std::string(editor.strBackupFolder));

    // A stored folder that is a full path wins over the derived default.
    SetString("BackupSettings", "BackupFolder", "D:\\Keep");
    LoadBackupSettingsFromProfile(editor);
    EXPECT_EQ("D:\\Keep", std::string(editor.strBackupFolder));
}

// A stored folder that is not a full path would be found in the current
// directory, which follows wherever the program was started from: the copies
// (and what deleting them all removes) would land among the user's files.
TEST_F(SettingsTest, ABackupFolderThatIsNoFullPathGivesTheDefault)
{
    SetString("", "QuillmatePath", "C:\\Programs\\Quillmate\\Qmate.exe");
    const std::string kDefault = "C:\\Programs\\Quillmate\\backup";
    // Rows above the first full path are rejected: a bare name, dot-relative forms, a drive
    // without a root ("C:bak" is relative to that drive's current folder), a root without a drive,
    // and a lone double backslash with no server. The rest, with a drive and root or a server and
    // share, are kept, and forward slashes count as separators.
    const struct {
        const char* stored;
        std::string expected;
    } table[] = {
        {"backup", kDefault},
        {".\\bak", kDefault},
        {"..\\bak", kDefault},
        {"C:bak", kDefault},
        {"\\bak", kDefault},
        {"\\\\", kDefault},
        {"D:\\Keep", "D:\\Keep"},
        {"d:/keep/copies", "d:/keep/copies"},
        {"Z:\\", "Z:\\"},
        {"\\\\server\\share\\bak", "\\\\server\\share\\bak"},
    };
    for (const auto& c : table) {
        SetString("BackupSettings", "BackupFolder", c.stored);
        LoadBackupSettingsFromProfile(editor);
        EXPECT_EQ(c.expected, std::string(editor.strBackupFolder)) << "stored " << c.stored;
    }
}

// A count of versions below one would have every document's copies deleted
// when it opens, with backups still on: it is damage and keeps one copy. A
// count above the options page's 99 deletes nothing and is kept.
TEST_F(SettingsTest, BackupVersionsBelowOneKeepOneCopy)
{
    // The stored DWORD is read as a signed count, so (DWORD)-4 and 0x80000000 both come back
    // negative and give 1; 250 shows there is no upper cap.
    const struct {
        DWORD stored;
        int expected;
    } table[] = {{0, 1}, {(DWORD)-4, 1}, {0x80000000u, 1}, {1, 1}, {7, 7}, {99, 99}, {250, 250}};
    for (const auto& c : table) {
        SetDword("BackupSettings", "Versions", c.stored);
        LoadBackupSettingsFromProfile(editor);
        EXPECT_EQ(c.expected, editor.nBackupVersions) << "stored " << (int)c.stored;
    }
}

TEST_F(SettingsTest, WhatIsSavedLoadsBackTheSame)
{
    // Loading first fills every field with its default, so the fields not changed below also take
    // part in the round trip.
    LoadAll();
    view.nWordWrap = 1;
    view.nLineNumbers = 1;
    view.nBold = 1;
    view.nFontSize = 14;
    lstrcpynA(view.pszFontFace, "Consolas", kFontFaceBufferSize);
    view.nTabWidth = 8;
    view.clrBraceBad = RGB(1, 2, 3);
    view.clrBrace = RGB(4, 5, 6);
    view.clrCaretLine = RGB(7, 8, 9);
    view.nCaretLineAlpha = 40;
    view.nTheme = 724;
    view.nRulers = 1;
    editor.nPrintFooter = 1;
    editor.nBackupEnabled = 0;
    editor.strBackupFolder = "E:\\Backups";
    editor.nBackupVersions = 5;
    editor.nReuseOutputWindows = 0;
    editor.nResetUndoOnSave = 0;
    editor.nRememberOpenFiles = 0;
    editor.strDictionary = "en_GB";
    editor.nTabsActive = 1;
    // Copies taken before saving; the view copy also holds the pointer into face, which is pointed
    // elsewhere before the comparison below.
    CViewSettings saved = view;
    CEditorSettings savedEditor = editor;
    // One call writes both records, including the tab flag held in editor.nTabsActive.
    SaveSettingsToProfile(view, editor);

    // Stored kinds: integers and colours as REG_DWORD, strings as REG_SZ.
    DWORD value = 0, type = 0;
    // Colours go in as the DWORD of the RGB value, so RGB(1, 2, 3) reads back as exactly that
    // number.
    ASSERT_TRUE(GetDword("ViewSettings", "BraceBadColour", &value, &type));
    EXPECT_EQ((DWORD)REG_DWORD, type);
    EXPECT_EQ((DWORD)RGB(1, 2, 3), value);
    std::string text;
    // The face name is saved under the value name FontStyle.
    ASSERT_TRUE(GetString("ViewSettings", "FontStyle", &text));
    EXPECT_EQ("Consolas", text);
    ASSERT_TRUE(GetDword("GenSettings", "MDITabsActive", &value, &type));
    EXPECT_EQ(1u, value);

    char otherFace[kFontFaceBufferSize] = "";
    // Wiping the records and pointing the face at a second buffer makes sure everything checked
    // below came from the profile, not from memory left over from before the save.
    memset(&view, 0, sizeof(view));
    view.pszFontFace = otherFace;
    editor = CEditorSettings();
    int nTabs = 0;
    LoadAll(&nTabs);
    // The reloaded record points at otherFace, so the copy is made to point there too; otherwise
    // the byte comparison would fail on the pointer alone, while the text itself is checked
    // separately.
    saved.pszFontFace = otherFace;
    // Comparing the whole record byte for byte covers every view field at once, including those
    // not set above.
    EXPECT_EQ(0, memcmp(&saved, &view, sizeof(view)));
    EXPECT_STREQ("Consolas", otherFace);
    // The tab flag saved from editor.nTabsActive comes back through the view loader's out
    // parameter, not through the editor record.
    EXPECT_EQ(1, nTabs);
    EXPECT_EQ(savedEditor.nPrintFooter, editor.nPrintFooter);
    EXPECT_EQ(savedEditor.nBackupEnabled, editor.nBackupEnabled);
    EXPECT_EQ(std::string(savedEditor.strBackupFolder), std::string(editor.strBackupFolder));
    EXPECT_EQ(savedEditor.nBackupVersions, editor.nBackupVersions);
    EXPECT_EQ(savedEditor.nReuseOutputWindows, editor.nReuseOutputWindows);
    EXPECT_EQ(savedEditor.nResetUndoOnSave, editor.nResetUndoOnSave);
    EXPECT_EQ(savedEditor.nRememberOpenFiles, editor.nRememberOpenFiles);
    EXPECT_EQ(std::string(savedEditor.strDictionary), std::string(editor.strDictionary));
}

// A long face name is cut to the buffer's 31 bytes, never inside a
// character of a name in another script (UTF-8).
TEST_F(SettingsTest, ALongFaceNameIsCutToTheBuffer)
{
    // Repeats text n times, so a case's byte length is the unit's length times n.
    auto times = [](const std::string& text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += text;
        return out;
    };
    // The buffer holds 31 bytes plus the terminator. Sixty 'F's give 31. Twenty two-byte letters
    // are 40 bytes; 15 letters are 30, and a 16th would need 32. Eleven three-byte letters are 33
    // bytes; 10 make 30. "Mono " is 5 bytes, and 8 three-byte letters bring it to 29, while a 9th
    // would make 32.
    const struct {
        const char* what;
        std::string stored, read;
    } cases[] = {
        {"Latin", std::string(60, 'F'), std::string(31, 'F')},
        {"Greek, two bytes a letter", times("\xCE\xB1", 20), times("\xCE\xB1", 15)},
        {"Japanese, three bytes a letter", times("\xE3\x82\xB4", 11), times("\xE3\x82\xB4", 10)},
        {"a Latin head", "Mono " + times("\xE3\x82\xB4", 10), "Mono " + times("\xE3\x82\xB4", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetString("ViewSettings", "FontStyle", c.stored);
        // Putting 'x' back in the last byte before each load means each case must write its own
        // terminator; a terminator left by the previous case would otherwise hide a missing one.
        face[kFontFaceBufferSize - 1] = 'x';
        LoadViewSettingsFromProfile(view, nullptr);
        EXPECT_EQ(c.read, std::string(view.pszFontFace));
    }
}

// Values that are damaged in the registry: each gives its default and the
// rest of the record is read as usual.
struct Damage {
    // Names the case in failure messages and, through the generator below, in the test's name.
    const char* what;
    // Writes one damaged value into an otherwise cleared profile.
    std::function<void()> write;
    // Picks the field under test out of the loaded record as an int, so colours and face names fit
    // the same check (the face as a strcmp result, zero when equal).
    std::function<int(const CViewSettings&)> field;
    int expected;
};

// Derives from the fixture so every parameter gets a cleared profile and a fresh face buffer.
class DamagedSettings : public SettingsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSettings, GiveTheirDefault)
{
    // Written before the damage; checking it after the load shows that a bad value does not stop
    // the loader from reading the values around it.
    SetDword("ViewSettings", "LineNumbers", 1); // an intact neighbour
    GetParam().write();
    LoadViewSettingsFromProfile(view, nullptr);
    EXPECT_EQ(GetParam().expected, GetParam().field(view)) << GetParam().what;
    EXPECT_EQ(1, view.nLineNumbers) << GetParam().what;
}

// Binary values of two and eight bytes, neither the four bytes a DWORD takes, so a loader that
// reads a size it did not check fails these cases.
const BYTE kTwoBytes[2] = {1, 2};
const BYTE kEightBytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};

// One test per Damage row; rows cover a wrong registry type, a wrong size and numbers out of
// range, while the 500 row shows the tab width range reaches up to 999.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedSettings,
    ::testing::Values(
        Damage{"flag stored as text", [] { SetString("ViewSettings", "WordWrap", "1"); },
               [](const CViewSettings& s) { return s.nWordWrap; }, 0},
        Damage{"flag of two bytes", [] { SetRaw("ViewSettings", "TabAsSpaces", REG_BINARY, kTwoBytes, 2); },
               [](const CViewSettings& s) { return s.nTabsAsSpaces; }, 1},
        Damage{"font size zero", [] { SetDword("ViewSettings", "FontSize", 0); },
               [](const CViewSettings& s) { return s.nFontSize; }, 10},
        Damage{"negative font size", [] { SetDword("ViewSettings", "FontSize", (DWORD)-12); },
               [](const CViewSettings& s) { return s.nFontSize; }, 10},
        Damage{"huge font size", [] { SetDword("ViewSettings", "FontSize", 100000); },
               [](const CViewSettings& s) { return s.nFontSize; }, 10},
        Damage{"tab width zero", [] { SetDword("ViewSettings", "TabWidth", 0); },
               [](const CViewSettings& s) { return s.nTabWidth; }, 4},
        Damage{"tab width above the options page's 999", [] { SetDword("ViewSettings", "TabWidth", 1000); },
               [](const CViewSettings& s) { return s.nTabWidth; }, 4},
        Damage{"tab width of three digits is no damage", [] { SetDword("ViewSettings", "TabWidth", 500); },
               [](const CViewSettings& s) { return s.nTabWidth; }, 500},
        Damage{"theme outside 720-724", [] { SetDword("ViewSettings", "Theme", 999); },
               [](const CViewSettings& s) { return s.nTheme; }, 721},
        Damage{"theme stored as text", [] { SetString("ViewSettings", "Theme", "723"); },
               [](const CViewSettings& s) { return s.nTheme; }, 721},
        Damage{"colour of two bytes", [] { SetRaw("ViewSettings", "CaretLineColour", REG_BINARY, kTwoBytes, 2); },
               [](const CViewSettings& s) { return (int)s.clrCaretLine; }, 0xEED2C1},
        Damage{"colour of eight bytes",
               [] { SetRaw("ViewSettings", "BraceHighlight", REG_BINARY, kEightBytes, 8); },
               [](const CViewSettings& s) { return (int)s.clrBrace; }, 0x0000FF},
        Damage{"colour stored as text", [] { SetString("ViewSettings", "BraceBadColour", "#FF0000"); },
               [](const CViewSettings& s) { return (int)s.clrBraceBad; }, 0x0000FF},
        Damage{"transparency out of range", [] { SetDword("ViewSettings", "CaretLineTransparency", 5000); },
               [](const CViewSettings& s) { return s.nCaretLineAlpha; }, 126},
        Damage{"face stored as a number", [] { SetDword("ViewSettings", "FontStyle", 7); },
               [](const CViewSettings& s) { return strcmp(s.pszFontFace, "Courier New"); }, 0},
        Damage{"empty face", [] { SetString("ViewSettings", "FontStyle", ""); },
               [](const CViewSettings& s) { return strcmp(s.pszFontFace, "Courier New"); }, 0}),
    [](const ::testing::TestParamInfo<Damage>& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so every
        // other character of what becomes '_'; the names stay distinct because the what strings
        // differ even after that mapping.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += isalnum((unsigned char)*p) ? *p : '_';
        return name;
    });

// The print flags are on (1) or off (0); another number is damage and
// gives the default, off. It had printed the header, footer or line numbers
// while Options showed the box unchecked (or half checked, for 2).
TEST_F(SettingsTest, DamagedPrintFlagsGiveTheirDefault)
{
    // Each row writes the same number to all three flags; only 1 and 0 survive, so 2, 5 and
    // (DWORD)-1 all read as 0.
    const struct {
        const char* what;
        DWORD stored;
        int read;
    } cases[] = {
        {"on", 1, 1}, {"off", 0, 0}, {"two", 2, 0}, {"five", 5, 0}, {"minus one", (DWORD)-1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"PrintHeader", "PrintFooter", "PrintLineNumbers"})
            SetDword("PrintSettings", name, c.stored);
        LoadPrintSettingsFromProfile(editor);
        EXPECT_EQ(c.read, editor.nPrintHeader);
        EXPECT_EQ(c.read, editor.nPrintFooter);
        EXPECT_EQ(c.read, editor.nPrintLineNumbers);
    }
    // One damaged flag leaves the others as stored.
    SetDword("PrintSettings", "PrintHeader", 7);
    SetDword("PrintSettings", "PrintFooter", 1);
    // A flag stored as text is the wrong registry type and reads as off even though its text is
    // "1".
    SetString("PrintSettings", "PrintLineNumbers", "1");
    LoadPrintSettingsFromProfile(editor);
    EXPECT_EQ(0, editor.nPrintHeader);
    EXPECT_EQ(1, editor.nPrintFooter);
    EXPECT_EQ(0, editor.nPrintLineNumbers);
}

// Needs no fixture because it only fills a record in memory; TRUE selects the metric margins, 1500
// on each side checked, and FALSE the 600 margins, with nMetric following the flag.
TEST(LocaleMargins, FollowTheMeasurementSystem)
{
    CEditorSettings e;
    ApplyLocaleMargins(e, TRUE);
    EXPECT_EQ(1, e.nMetric);
    EXPECT_EQ(1500, e.rcMargins.left);
    EXPECT_EQ(1500, e.rcMargins.bottom);
    ApplyLocaleMargins(e, FALSE);
    EXPECT_EQ(0, e.nMetric);
    EXPECT_EQ(600, e.rcMargins.top);
    EXPECT_EQ(600, e.rcMargins.right);
}

} // namespace

// --- external tools ----------------------------------------------------------

namespace {

// Builds the string from iterators so zero bytes are kept, and a mismatch prints both sides.
std::string Bytes(const std::vector<BYTE>& v)
{
    return std::string(v.begin(), v.end());
}

TEST(ToolList, StoredFormIsTheArchiveOfCountAndFourStrings)
{
    CToolList tools;
    tools.SetDefaults();
    ASSERT_EQ(2, tools.GetCount());
    EXPECT_EQ("Command Prompt", std::string(tools.GetAt(0).strMenuText));
    EXPECT_EQ("explorer.exe", std::string(tools.GetAt(1).strCommand));
    // The length argument is needed because the literal holds a zero byte, where a plain char
    // constructor would stop; the same holds for each one-byte zero below. The list opens with its
    // count of two in two bytes, low byte first.
    std::string expected("\x02\x00", 2);
    // Each text is led by its length in one byte, such as seven before cmd.exe, and each lone zero
    // byte is the length of an empty string.
    expected += std::string("\x0E") + "Command Prompt" + std::string("\x00", 1) + "\x07" + "cmd.exe" +
                std::string("\x00", 1);
    expected += std::string("\x08") + "Explorer" + std::string("\x00", 1) + "\x0C" + "explorer.exe" +
                std::string("\x00", 1);
    EXPECT_EQ(expected, Bytes(tools.ToBytes()));

    // A long text takes the 0xFF marker and a 16-bit length.
    CToolList longOne;
    CToolRecord tool;
    // 300 bytes is more than one length byte can hold, forcing the long form.
    tool.strMenuText = CString(std::string(300, 'm').c_str());
    tool.strArguments = "/c echo $FileName";
    longOne.Add(tool);
    std::vector<BYTE> bytes = longOne.ToBytes();
    ASSERT_GE(bytes.size(), 5u);
    // Byte 2 is where the first text begins, right after the two count bytes.
    EXPECT_EQ(0xFF, bytes[2]);
    // The 16-bit length is low byte first, so 300 is stored as 0x2C then 0x01.
    EXPECT_EQ(300, bytes[3] | (bytes[4] << 8));
    CToolList back;
    // Reading the long form back restores all 300 bytes and the arguments after them, so writer
    // and reader agree on where the long text ends.
    ASSERT_TRUE(back.FromBytes(bytes.data(), (UINT)bytes.size()));
    ASSERT_EQ(1, back.GetCount());
    EXPECT_EQ(300, back.GetAt(0).strMenuText.GetLength());
    EXPECT_EQ("/c echo $FileName", std::string(back.GetAt(0).strArguments));
}

TEST(ToolList, DamagedDataKeepsWhatWasReadAndReportsIt)
{
    CToolList tools;
    tools.SetDefaults();
    // The valid stored form of the two default tools, from which the first damaged case is cut.
    std::vector<BYTE> whole = tools.ToBytes();
    // Each case gives bytes that FromBytes must reject and the number of tools it should still
    // hold. Dropping the last five bytes cuts into the second tool's command, so the first tool is
    // kept. The third row claims one tool whose text has the long-form length 0x7FFF after the
    // 0xFF marker, far more than the one byte that follows.
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int expectedCount;
    } cases[] = {
        {"cut inside the second tool", std::vector<BYTE>(whole.begin(), whole.end() - 5), 1},
        {"a huge count", std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 'a'}, 0},
        {"a string longer than the data", std::vector<BYTE>{1, 0, 0xFF, 0xFF, 0x7F, 'a'}, 0},
    };
    for (const Case& c : cases) {
        CToolList list;
        // FromBytes reports the damage by returning false but keeps the tools read before it.
        EXPECT_FALSE(list.FromBytes(c.bytes.data(), (UINT)c.bytes.size())) << c.what;
        EXPECT_EQ(c.expectedCount, list.GetCount()) << c.what;
    }
}

// Tools found on the search path get the shell's icon under 8000, 8001 ...
// in list order; one that is not found keeps its text and gets none.
TEST(ToolList, IconsTakeIdsFrom8000InListOrder)
{
    CToolList tools;
    // The second command is one that no search should find, placed between tools that are found.
    for (const char* command : {"cmd.exe", "no-such-tool-4711.exe", "notepad.exe", "regedit.exe"}) {
        CToolRecord tool;
        tool.strMenuText = command;
        tool.strCommand = command;
        tools.Add(tool);
    }
    CQXPImageManager images;
    tools.RefreshIcons(&images);
    std::vector<int> ids;
    for (int i = 0; i < tools.GetCount(); ++i)
        ids.push_back(tools.GetAt(i).nIconId);
    // Ids go only to found tools and in list order, so the missing tool gets 0 and the next found
    // one takes 8001, not 8002.
    EXPECT_EQ(ids, (std::vector<int>{8000, 0, 8001, 8002}));
    EXPECT_EQ("no-such-tool-4711.exe", std::string(tools.GetAt(1).strCommand));
    EXPECT_NE(nullptr, images.GetImage(8000)) << "the icon is in the image manager";
    // A second refresh after the first tool went gives the ids out again.
    CToolList fewer;
    fewer.Add(tools.GetAt(2));
    fewer.RefreshIcons(&images);
    EXPECT_EQ(8000, fewer.GetAt(0).nIconId);
}

TEST_F(SettingsTest, ToolsGoThroughTheProfile)
{
    CToolList none;
    // LoadTools returns false while the profile holds no tool list.
    EXPECT_FALSE(CCustomizePageTools::LoadTools(none)) << "nothing stored yet";
    CToolList tools;
    tools.SetDefaults();
    ASSERT_TRUE(CCustomizePageTools::SaveTools(tools));
    DWORD type = 0;
    // The list is stored as a binary value holding exactly what ToBytes gives, so the two byte
    // strings must match.
    std::vector<BYTE> stored = GetBinary("TOOLS_CUSTOMIZATION", "Tools", &type);
    EXPECT_EQ((DWORD)REG_BINARY, type);
    EXPECT_EQ(Bytes(tools.ToBytes()), Bytes(stored));
    CToolList back;
    ASSERT_TRUE(CCustomizePageTools::LoadTools(back));
    EXPECT_EQ(2, back.GetCount());
}

// Each tool's output mode (output window, editor window, a plain start)
// comes back after a restart as the Tools page set it; stored modes that do
// not fit the stored list (missing, another count, unknown) leave every tool
// in the output window.
TEST_F(SettingsTest, ToolOutputModesComeBackWithTheTools)
{
    CToolList tools;
    for (const char* name : {"Build", "Preprocess", "Open folder"}) {
        CToolRecord tool;
        tool.strMenuText = name;
        tool.strCommand = "cmd.exe";
        tools.Add(tool);
    }
    // Tool 1 keeps mode 0, so the three tools cover all three modes.
    tools.GetAt(0).nOutputMode = 1;
    tools.GetAt(2).nOutputMode = 2;
    ASSERT_TRUE(CCustomizePageTools::SaveTools(tools));
    CToolList back;
    ASSERT_TRUE(CCustomizePageTools::LoadTools(back));
    ASSERT_EQ(3, back.GetCount());
    EXPECT_EQ(1, back.GetAt(0).nOutputMode);
    EXPECT_EQ(0, back.GetAt(1).nOutputMode);
    EXPECT_EQ(2, back.GetAt(2).nOutputMode);
    // The stored list itself is as it always was.
    EXPECT_EQ(Bytes(tools.ToBytes()), Bytes(GetBinary("TOOLS_CUSTOMIZATION", "Tools", NULL)));

    // Modes are read as a comma-separated string with one number per stored tool. Any fault throws
    // away the whole string, not only the bad entry: too few or too many entries, the unknown 7,
    // an empty entry, or a trailing comma. Only "2,2,1" is used.
    const struct {
        const char* stored; // NULL: no value
        std::vector<int> modes;
    } rows[] = {
        {NULL, {0, 0, 0}}, {"", {0, 0, 0}},      {"1,0", {0, 0, 0}},   {"1,0,2,1", {0, 0, 0}},
        {"1,7,2", {0, 0, 0}}, {"1,,2", {0, 0, 0}}, {"1,0,", {0, 0, 0}}, {"2,2,1", {2, 2, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored != NULL ? row.stored : "(none)");
        // Each row rewrites or deletes the OutputModes value alone and leaves the stored tool list
        // from above in place.
        CQXProfileStore store;
        if (row.stored != NULL)
            store.WriteProfileString("TOOLS_CUSTOMIZATION", "OutputModes", row.stored);
        else
            store.DeleteProfileValue("TOOLS_CUSTOMIZATION", "OutputModes");
        CToolList read;
        // LoadTools still succeeds whatever the modes value holds; bad modes never make the tool
        // list unreadable.
        ASSERT_TRUE(CCustomizePageTools::LoadTools(read));
        ASSERT_EQ(3, read.GetCount());
        std::vector<int> modes;
        for (int i = 0; i < read.GetCount(); ++i)
            modes.push_back(read.GetAt(i).nOutputMode);
        EXPECT_EQ(row.modes, modes);
    }
}

TEST(ToolArguments, VariablesTakeThePartsOfTheActiveDocument)
{
    // $FileDir is the folder without its drive and with both backslashes, $FileExt keeps its dot,
    // $FileShortName drops the extension, and a variable used twice is replaced each time.
    const char* path = "C:\\work\\src\\main.cpp";
    struct {
        const char* args;
        const char* expected;
    } table[] = {
        {"$FilePath", "C:\\work\\src\\main.cpp"},
        {"$FileName", "main.cpp"},
        {"$FileExt", ".cpp"},
        {"$FileShortName", "main"},
        {"$FileDir", "\\work\\src\\"},
        {"/c \"$FilePath\" $FileName $FileName", "/c \"C:\\work\\src\\main.cpp\" main.cpp main.cpp"},
        {"no variables", "no variables"},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.expected, std::string(ExpandToolArguments(row.args, path))) << row.args;
    // With an empty document path every variable becomes empty and the text around them stays.
    EXPECT_EQ(" - ", std::string(ExpandToolArguments("$FileName - $FilePath", "")));

    // A path that holds a variable's name itself is handed over as it is.
    const char* odd = "C:\\$FileDir\\a$FileExt.cpp";
    struct {
        const char* args;
        const char* expected;
    } oddRows[] = {
        {"$FilePath", "C:\\$FileDir\\a$FileExt.cpp"},
        {"$FileName", "a$FileExt.cpp"},
        {"$FileShortName", "a$FileExt"},
        {"$FileDir", "\\$FileDir\\"},
        {"$FileDir$FileExt", "\\$FileDir\\.cpp"},
        {"$$FileExt $File", "$.cpp $File"},
    };
    for (const auto& row : oddRows)
        EXPECT_EQ(row.expected, std::string(ExpandToolArguments(row.args, odd))) << row.args;

    // A document named in any language: each part whole (UTF-8, the
    // process's char text).
    const char* named = "C:\\\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\\\xCE\x95\xCE\xBB\xCE\xBB.\xE8\xAA\x9E";
    struct {
        const char* args;
        const char* expected;
    } namedRows[] = {
        {"$FilePath", named},
        {"$FileName", "\xCE\x95\xCE\xBB\xCE\xBB.\xE8\xAA\x9E"},
        {"$FileExt", ".\xE8\xAA\x9E"},
        {"$FileShortName", "\xCE\x95\xCE\xBB\xCE\xBB"},
        {"$FileDir", "\\\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\\"},
        {"/c copy \"$FilePath\" \"$FileShortName\xCE\xB1$FileExt\"",
         "/c copy \"C:\\\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\\\xCE\x95\xCE\xBB\xCE\xBB.\xE8\xAA\x9E\" "
         "\"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB1.\xE8\xAA\x9E\""},
    };
    for (const auto& row : namedRows)
        EXPECT_EQ(row.expected, std::string(ExpandToolArguments(row.args, named))) << row.args;

    // Deep folders and a long name in Japanese: well within the path limit
    // in letters, but each part longer than 255 bytes. Each variable takes
    // its part whole, not cut off in the middle of a letter.
    std::string folder1, folder2, name;
    // Each repetition adds 12 bytes, so folder1 is 120 bytes; folder2 is 15 times 9, 135 bytes;
    // name is 30 times 9, 270 bytes.
    for (int i = 0; i < 10; ++i)
        folder1 += "\xE9\xA1\xA7\xE5\xAE\xA2\xE7\xAE\xA1\xE7\x90\x86"; // 40 letters
    for (int i = 0; i < 15; ++i)
        folder2 += "\xE6\x8E\xA5\xE7\xB6\x9A\xE5\x85\x88"; // 45 letters
    for (int i = 0; i < 30; ++i)
        name += "\xE8\xA8\xAD\xE5\xAE\x9A\xE5\x80\xA4"; // 90 letters
    // "\src\" adds 5 bytes and the two inner backslashes 2 more, so dir is 262 bytes.
    const std::string dir = "\\src\\" + folder1 + "\\" + folder2 + "\\";
    const std::string deep = "C:" + dir + name + ".cpp";
    // These hold the premise: if the data were shortened, the rows below would no longer test
    // parts longer than 255 bytes.
    ASSERT_GT(dir.size(), 255u);
    ASSERT_GT(name.size(), 255u);
    struct {
        const char* args;
        std::string expected;
    } deepRows[] = {
        {"$FilePath", deep},
        {"$FileDir", dir},
        {"$FileName", name + ".cpp"},
        {"$FileShortName", name},
        {"$FileExt", ".cpp"},
        {"\"$FileDir$FileShortName.obj\"", "\"" + dir + name + ".obj\""},
    };
    for (const auto& row : deepRows)
        EXPECT_EQ(row.expected, std::string(ExpandToolArguments(row.args, deep.c_str()))) << row.args;
}

// The program is quoted once in the command line, also when the user typed
// the quotes a path with blanks needs.
TEST(ToolArguments, CommandLineQuotesTheProgramOnce)
{
    // The program is trimmed of outer blanks, stripped of one pair of outer quotes and quoted
    // again, then followed by a space and the arguments, with the space kept when there are none.
    // A lone quote is no pair and is quoted as it is; an empty command still gives an empty pair
    // of quotes.
    struct {
        const char* command;
        const char* args;
        const char* expected;
    } table[] = {
        {"cmd.exe", "/c dir", "\"cmd.exe\" /c dir"},
        {"C:\\Program Files\\Tool\\t.exe", "-v", "\"C:\\Program Files\\Tool\\t.exe\" -v"},
        {"\"C:\\Program Files\\Tool\\t.exe\"", "-v", "\"C:\\Program Files\\Tool\\t.exe\" -v"},
        {"  \"C:\\Mes outils\\\xC3\xA9.bat\" ", "", "\"C:\\Mes outils\\\xC3\xA9.bat\" "},
        {"\"", "", "\"\"\" "},
        {"", "x", "\"\" x"},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.expected, std::string(ToolCommandLine(row.command, row.args))) << row.command;
}

} // namespace
