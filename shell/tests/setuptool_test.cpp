// The registration tool run as the installer and the options page run it: a
// console program with one argument, reading AppPath from the editor's
// Settings key. Its output lines and the registration state are checked.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <qmtest/anylanguage.h>

#include "../include/qmate_handover.h"
#include "qmateshell_ids.h"
#include "test_support.h"
#include "wide_text.h"

using namespace qmtest;

namespace {

// Registry key under HKEY_CLASSES_ROOT whose presence stands for the registration state; it is
// checked after the regsvr32 setup step and again after the tool has run.
const char kHandler[] = "*\\shellex\\ContextMenuHandlers\\Quillmate";

enum class AppPathSetting {
    BinFolder,
    NamedInAnyLanguage, // a folder named in Japanese and Greek, holding the library
    DeepInJapanese,     // folders named in Japanese, more bytes in UTF-8 than MAX_PATH, holding the library
    NoSettingsKey,
    EmptyFolder,
    BareName
};

// One row of the table: the tool's argument, the AppPath setting, the handler state forced before
// the run, the state required after it, and the exact output lines.
struct ToolCase {
    const char* what;
    const char* args; // nullptr: no argument
    AppPathSetting setting;
    bool registeredBefore;
    bool registeredAfter;
    std::vector<std::string> lines; // "<AppPath>" stands for the value written
};

void PrintTo(const ToolCase& c, std::ostream* os)
{
    *os << c.what;
}

// Lines printed once the tool has opened the key and read AppPath; the missing-key case stops
// before them, so it spells out its own lines instead of using this block.
const std::vector<std::string> kOpened = {"In RegContext", "Successfully opened quillmate location key",
                                          "Location is:", "<AppPath>"};

// Concatenates the groups in order: {{"true", "Doing Registration"}, kOpened, {"Finished"}} gives
// seven lines with kOpened's four in the middle.
std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Each case that expects a change starts in the opposite state, so it is visible; the first
// expected line is the argument as the tool echoes it, lower-cased for TRUE and empty when none is
// given.
const ToolCase kCases[] = {
    {"true registers", "true", AppPathSetting::BinFolder, false, true,
     Lines({{"true", "Doing Registration"}, kOpened, {"Calling Dll function", "Finished RegContext", "Finished"}})},
    {"registers from a folder named in Japanese and Greek", "true", AppPathSetting::NamedInAnyLanguage, false, true,
     Lines({{"true", "Doing Registration"}, kOpened, {"Calling Dll function", "Finished RegContext", "Finished"}})},
    {"registers from deep folders named in Japanese", "true", AppPathSetting::DeepInJapanese, false, true,
     Lines({{"true", "Doing Registration"}, kOpened, {"Calling Dll function", "Finished RegContext", "Finished"}})},
    {"TRUE is lower-cased and registers", "TRUE", AppPathSetting::BinFolder, false, true,
     Lines({{"true", "Doing Registration"}, kOpened, {"Calling Dll function", "Finished RegContext", "Finished"}})},
    {"false unregisters", "false", AppPathSetting::BinFolder, true, false,
     Lines({{"false", "Unregistering"}, kOpened, {"Calling Dll function", "Calling UnRegister function", "Finished RegContext", "Finished"}})},
    {"any other word unregisters", "yes", AppPathSetting::BinFolder, true, false,
     Lines({{"yes", "Unregistering"}, kOpened, {"Calling Dll function", "Calling UnRegister function", "Finished RegContext", "Finished"}})},
    {"no argument unregisters", nullptr, AppPathSetting::BinFolder, true, false,
     Lines({{"", "Unregistering"}, kOpened, {"Calling Dll function", "Calling UnRegister function", "Finished RegContext", "Finished"}})},
    {"missing Settings key", "true", AppPathSetting::NoSettingsKey, false, false, {"true", "Doing Registration", "In RegContext", "Failed to open quillmate path key", "Finished"}},
    {"folder without the library", "true", AppPathSetting::EmptyFolder, false, false,
     Lines({{"true", "Doing Registration"}, kOpened, {"QmateShell.dll Load Library failed", "Finished RegContext", "Finished"}})},
    // A bare name would let the library be found by a search of the path
    // (here: the build's bin folder). The tool refuses it.
    {"bare program name", "true", AppPathSetting::BareName, false, false,
     Lines({{"true", "Doing Registration"}, kOpened, {"AppPath is not a full path; QmateShell.dll is not loaded", "Finished RegContext", "Finished"}})},
};

class SetupToolTest : public ::testing::TestWithParam<ToolCase> {
protected:
    void SetUp() override
    {
        // The snapshot saves and removes the application key so each case starts without stored
        // settings, and resetting it in TearDown puts the saved key back.
        m_settings = std::make_unique<RegistrySnapshot>(HKEY_CURRENT_USER, QM_REGKEY_APP);
        m_dir = std::make_unique<TempDir>("setuptool");
    }
    void TearDown() override
    {
        // Unregisters the bin folder's library whatever the case left, then releases the folder
        // and the snapshot in the reverse of SetUp's order.
        RunProcess("regsvr32.exe /s /u \"" + BinPath("QmateShell.dll") + "\"");
        m_dir.reset();
        m_settings.reset();
    }

    std::unique_ptr<RegistrySnapshot> m_settings;
    std::unique_ptr<TempDir> m_dir;
};

TEST_P(SetupToolTest, PrintsItsStepsAndRegistersOrNot)
{
    const ToolCase& c = GetParam();
    std::string appPath;
    // Turns the setting into the string written as AppPath and substituted for "<AppPath>"; the
    // made-up folders get a copy of the built library, but no Qmate.exe is created in them.
    switch (c.setting) {
    case AppPathSetting::BinFolder: appPath = BinPath("Qmate.exe"); break;
    case AppPathSetting::NamedInAnyLanguage: {
        const std::string folder =
            m_dir->Path(std::string(kTextsInAnyLanguage[1].utf8) + " " + kTextsInAnyLanguage[2].utf8);
        ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr));
        ASSERT_TRUE(CopyFileW(WideFromUtf8(BinPath("QmateShell.dll")).c_str(),
                              WideFromUtf8(folder + "\\QmateShell.dll").c_str(), FALSE));
        appPath = folder + "\\Qmate.exe";
        break;
    }
    case AppPathSetting::DeepInJapanese: {
        // Three folders of 36 characters each: far fewer characters than
        // MAX_PATH, but more bytes in UTF-8.
        std::string level;
        // Four copies of the nine-character name make one level: 36 characters, each three bytes
        // in UTF-8, so 108 bytes per level.
        for (int i = 0; i < 4; ++i)
            level += "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80"
                     "\xE5\x90\x8D"; // 日本語のフォルダ名
        std::string folder = m_dir->Path();
        for (int i = 0; i < 3; ++i) {
            folder += "\\" + level;
            ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr));
        }
        // Three levels add 324 bytes plus separators, so the UTF-8 path always exceeds MAX_PATH
        // (260) bytes while its character count stays far smaller; this check guards that premise.
        ASSERT_GT(folder.size(), static_cast<size_t>(MAX_PATH));
        ASSERT_TRUE(CopyFileW(WideFromUtf8(BinPath("QmateShell.dll")).c_str(),
                              WideFromUtf8(folder + "\\QmateShell.dll").c_str(), FALSE));
        appPath = folder + "\\Qmate.exe";
        break;
    }
    case AppPathSetting::EmptyFolder: appPath = m_dir->Path("Qmate.exe"); break;
    case AppPathSetting::BareName: appPath = "Qmate.exe"; break;
    case AppPathSetting::NoSettingsKey: break;
    }
    if (c.setting != AppPathSetting::NoSettingsKey) {
        ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_SETTINGS, "AppPath", appPath));
    }
    std::string module = BinPath("QmateShell.dll");
    // Forces the starting state: /s suppresses regsvr32's dialogs and /u, added when the case
    // starts unregistered, removes the registration; a non-zero exit or the wrong key state stops
    // the case before the tool runs.
    ProcessResult setup = RunProcess("regsvr32.exe /s " + std::string(c.registeredBefore ? "" : "/u ") + "\"" +
                                     module + "\"");
    ASSERT_EQ(setup.exitCode, 0u);
    ASSERT_EQ(KeyExists(HKEY_CLASSES_ROOT, kHandler), c.registeredBefore);

    std::string cmd = "\"" + BinPath("Quillmate_Setuptool.exe") + "\"";
    if (c.args)
        cmd += std::string(" ") + c.args;
    // Run from the temporary folder, so nothing is found beside the caller.
    ProcessResult run = RunProcess(cmd, 60000, m_dir->Path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);

    // Puts the path actually written in place of the placeholder, so the tool must echo AppPath
    // byte for byte once SplitLines has removed the line endings.
    std::vector<std::string> expected = c.lines;
    for (std::string& line : expected)
        if (line == "<AppPath>")
            line = appPath;
    EXPECT_EQ(SplitLines(run.output), expected);
    // Every line ends with CR LF.
    ASSERT_GE(run.output.size(), 2u);
    // SplitLines accepts a last line with no line ending, so this checks separately that the
    // output ends with CR LF.
    EXPECT_EQ(run.output.substr(run.output.size() - 2), "\r\n");
    EXPECT_EQ(KeyExists(HKEY_CLASSES_ROOT, kHandler), c.registeredAfter);
    if (c.registeredAfter) {
        // The server is the library beside AppPath, named whole.
        std::string server;
        EXPECT_TRUE(ReadString(HKEY_CLASSES_ROOT, std::string("CLSID\\") + QMATESHELL_CLSID_STR + "\\InprocServer32",
                               "", server));
        // AppPath up to and including its last backslash plus the library name, e.g.
        // C:\t\Qmate.exe gives C:\t\QmateShell.dll; only cases that end registered reach this.
        std::wstring expected = WideFromUtf8(appPath.substr(0, appPath.rfind('\\') + 1) + "QmateShell.dll");
        std::wstring actual = WideFromUtf8(server);
        // Both sides are lower-cased so that a difference only in letter case between the stored
        // and the expected path does not fail the comparison.
        CharLowerBuffW(&expected[0], static_cast<DWORD>(expected.size()));
        if (!actual.empty())
            CharLowerBuffW(&actual[0], static_cast<DWORD>(actual.size()));
        EXPECT_EQ(actual, expected);
    }
}

// Test names may hold only letters, digits and underscores, so every other character of the
// description becomes an underscore: "bare program name" gives "bare_program_name".
INSTANTIATE_TEST_SUITE_P(Arguments, SetupToolTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ToolCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
