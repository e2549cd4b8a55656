// The registrar applies scripts to a private key of the current user:
// HKCU\Software\QuillmateTests\<unique>.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include <qmtest/anylanguage.h>

#include "registrar.h"
#include "test_support.h"
#include "wide_text.h"

using namespace qmtest;

namespace {

class RegistrarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter lives for the whole process and is shared by every test in it, so
        // InterlockedIncrement gives 1, 2, 3 and so on. Joined with the process id this yields
        // names such as "Registrar-4120-3", which differ between tests and between processes
        // running at once.
        static LONG counter = 0;
        char name[64];
        std::snprintf(name, sizeof(name), "Registrar-%lu-%ld", GetCurrentProcessId(), InterlockedIncrement(&counter));
        m_name = name;
        m_path = "Software\\QuillmateTests\\" + m_name;
        // Clears anything a previous run with the same process id and counter left behind, so each
        // test starts from an empty key.
        DeleteTree(HKEY_CURRENT_USER, m_path);
    }
    void TearDown() override
    {
        DeleteTree(HKEY_CURRENT_USER, m_path);
        // RegDeleteKeyA refuses a key that still has sub-keys, so the shared parent survives while
        // another process's test key is still in it.
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\QuillmateTests"); // only when empty
    }

    // The script's entries go inside the private key.
    std::string Wrap(const std::string& body) const
    {
        // Each ancestor is marked NoRemove so that Unregister never deletes Software,
        // QuillmateTests or the test's own key. Only the entries in the body are ever removed.
        return "HKCU\n{\n NoRemove Software\n {\n  NoRemove QuillmateTests\n  {\n   NoRemove '" + m_name +
               "'\n   {\n" + body + "\n   }\n  }\n }\n}\n";
    }
    std::string Key(const std::string& sub = std::string()) const
    {
        // Key() gives the private key itself, and Key("A\\B") gives m_path + "\\A\\B".
        return sub.empty() ? m_path : m_path + "\\" + sub;
    }
    // Creates the private key before any script runs, so the NoRemove ancestors in Wrap already
    // exist.
    void Prepare() { ASSERT_TRUE(SetString(HKEY_CURRENT_USER, m_path, "", "")); }

    std::string m_name;
    std::string m_path;
};

// Covers each supported value type: s for strings, d written both in decimal and as '0x10', and e
// for expandable strings, where %% stands for a single percent sign. It also mixes ForceRemove,
// NoRemove and plain keys, and a key literally named *.
const char kClassScript[] = R"(
    QmateShell.Load = s 'Load Class'
    {
        CLSID = s '{9B2B3E60-45D2-4038-A0FE-09DF570449DD}'
        CurVer = s 'QmateShell.Load.1'
    }
    NoRemove CLSID
    {
        ForceRemove {9B2B3E60-45D2-4038-A0FE-09DF570449DD} = s 'Load Class'
        {
            ForceRemove 'Programmable'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            val AppID = s '%APPID%'
            val Count = d '42'
            val Mask = d '0x10'
            val Expand = e '%%SystemRoot%%\x'
        }
    }
    NoRemove *
    {
        NoRemove ShellEx
        {
            NoRemove ContextMenuHandlers
            {
                ForceRemove Quillmate = s '{9B2B3E60-45D2-4038-A0FE-09DF570449DD}'
            }
        }
    }
)";

const char kGuidKey[] = "CLSID\\{9B2B3E60-45D2-4038-A0FE-09DF570449DD}";

TEST_F(RegistrarTest, RegisterWritesEveryKeyAndValueWithItsType)
{
    Prepare();
    CRegistryScript script;
    std::string error;
    // The module path holds characters that mean something in the script:
    // they are data, never syntax.
    const std::string module = "C:\\O'Brien {x} = s\\Qmate%Shell.dll";
    // MODULE and APPID are replaced inside quoted data. The module's quote, braces, equals sign
    // and percent sign must come through as they are.
    ASSERT_TRUE(script.Parse(Wrap(kClassScript), {{"MODULE", module}, {"APPID", "{APP}"}}, &error)) << error;
    ASSERT_EQ(script.Register(), S_OK);

    std::string v;
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, Key("QmateShell.Load"), "", v));
    EXPECT_EQ(v, "Load Class");
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, Key("QmateShell.Load\\CurVer"), "", v));
    EXPECT_EQ(v, "QmateShell.Load.1");
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, Key(std::string(kGuidKey) + "\\InprocServer32"), "", v));
    EXPECT_EQ(v, module);
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, Key(std::string(kGuidKey) + "\\InprocServer32"), "ThreadingModel", v));
    EXPECT_EQ(v, "Apartment");
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, Key(kGuidKey), "AppID", v));
    EXPECT_EQ(v, "{APP}");
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key(std::string(kGuidKey) + "\\Programmable")));
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, Key("*\\ShellEx\\ContextMenuHandlers\\Quillmate"), "", v));
    EXPECT_EQ(v, "{9B2B3E60-45D2-4038-A0FE-09DF570449DD}");

    // size must be reset before each RegGetValueA call, because the call overwrites it with the
    // number of bytes it returned.
    DWORD type = 0, dword = 0, size = sizeof(dword);
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, Key(kGuidKey).c_str(), "Count", RRF_RT_ANY, &type, &dword, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(dword, 42u);
    size = sizeof(dword);
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, Key(kGuidKey).c_str(), "Mask", RRF_RT_ANY, &type, &dword, &size),
              ERROR_SUCCESS);
    // '0x10' is read as hexadecimal, so the stored DWORD is 16, not 10 or 0.
    EXPECT_EQ(dword, 16u);
    char text[64] = {};
    size = sizeof(text);
    // RRF_NOEXPAND returns the stored text unexpanded. So '%%SystemRoot%%\x' in the script must
    // read back as "%SystemRoot%\x".
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, Key(kGuidKey).c_str(), "Expand", RRF_RT_ANY | RRF_NOEXPAND, &type,
                           text, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_STREQ(text, "%SystemRoot%\\x");
}

// This program runs with the system's legacy code page, as the hosts of a
// registration do: keys, value names and data in any language are written
// whole, and unregistration finds them again.
TEST_F(RegistrarTest, NamesAndDataInAnyLanguageAreWrittenWhole)
{
    Prepare();
    // Each language sample gets its own script, register and unregister cycle. SCOPED_TRACE names
    // the sample in any failure.
    for (const TextInAnyLanguage& text : kTextsInAnyLanguage) {
        SCOPED_TRACE(text.utf8);
        const std::string name = text.utf8;
        const std::string module = "C:\\" + name + "\\" + name + ".dll";
        CRegistryScript script;
        std::string error;
        ASSERT_TRUE(script.Parse(Wrap("ForceRemove '%NAME%' = s '%MODULE%'\n{\n val '%NAME%' = s '%MODULE%'\n}"),
                                 {{"MODULE", module}, {"NAME", name}}, &error))
            << error;
        ASSERT_EQ(script.Register(), S_OK);
        std::string v;
        EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, Key(name), "", v));
        // Both sides are compared as UTF-16, so a character lost in a code-page round trip shows
        // up as a mismatch.
        EXPECT_EQ(WideFromUtf8(v), WideFromUtf8(module));
        EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, Key(name), name, v));
        EXPECT_EQ(WideFromUtf8(v), WideFromUtf8(module));
        // The key's name as the registry holds it, in UTF-16.
        HKEY key = nullptr;
        // Opening the key by its UTF-16 name checks the name the registry actually stored, not
        // just one that reads back the same through the ANSI functions.
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (WideFromUtf8(m_path) + L"\\" + text.utf16).c_str(), 0, KEY_READ,
                                &key),
                  ERROR_SUCCESS);
        if (key)
            RegCloseKey(key);
        // Unregistering inside the loop leaves the private key empty for the next sample. The
        // ForceRemove key must be gone afterwards.
        ASSERT_EQ(script.Unregister(), S_OK);
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key(name)));
    }
}

TEST_F(RegistrarTest, ForceRemoveClearsStaleContentOnRegisterAndRegisteringTwiceIsHarmless)
{
    Prepare();
    // Puts a stale sub-tree, two levels deep, under the class's ForceRemove key before the first
    // registration.
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, Key(std::string(kGuidKey) + "\\Stale\\Deeper"), "", "old"));
    CRegistryScript script;
    ASSERT_TRUE(script.Parse(Wrap(kClassScript), {{"MODULE", "m.dll"}, {"APPID", "a"}}));
    ASSERT_EQ(script.Register(), S_OK);
    // The second Register must succeed and leave the same result as the first, with no duplicates.
    ASSERT_EQ(script.Register(), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key(std::string(kGuidKey) + "\\Stale")));
    std::vector<std::string> sub = SubKeys(HKEY_CURRENT_USER, Key(kGuidKey));
    std::sort(sub.begin(), sub.end());
    // Sorting makes the check independent of the order in which sub-keys are enumerated. Only the
    // script's two sub-keys may remain.
    EXPECT_EQ(sub, (std::vector<std::string>{"InprocServer32", "Programmable"}));
    EXPECT_EQ(SubKeys(HKEY_CURRENT_USER, Key("*\\ShellEx\\ContextMenuHandlers")), std::vector<std::string>{"Quillmate"});
}

TEST_F(RegistrarTest, UnregisterKeepsNoRemoveKeysAndWhatOthersAddedAndIsHarmlessTwice)
{
    Prepare();
    CRegistryScript script;
    ASSERT_TRUE(script.Parse(Wrap(kClassScript), {{"MODULE", "m.dll"}, {"APPID", "a"}}));
    ASSERT_EQ(script.Register(), S_OK);
    // Things another program put next to ours, and inside a ForceRemove key.
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, Key("*\\ShellEx\\ContextMenuHandlers\\OtherTool"), "", "{other}"));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, Key("QmateShell.Load\\Foreign"), "", "x"));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, Key(std::string(kGuidKey) + "\\Foreign"), "", "x"));

    ASSERT_EQ(script.Unregister(), S_OK);
    // A second Unregister runs over keys that are already gone and must still return S_OK.
    ASSERT_EQ(script.Unregister(), S_OK);

    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key(kGuidKey))); // ForceRemove: whole tree
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key("*\\ShellEx\\ContextMenuHandlers\\Quillmate")));
    // CLSID is NoRemove in the script, so it stays even after its only script child has been
    // deleted.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key("CLSID"))); // NoRemove
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key("*\\ShellEx\\ContextMenuHandlers\\OtherTool")));
    // A plain key with someone else's sub-key stays, but our entries in it go.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key("QmateShell.Load\\Foreign")));
    // CurVer and CLSID under QmateShell.Load are plain script keys, so they go. Their parent stays
    // only because of the Foreign sub-key.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key("QmateShell.Load\\CurVer")));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key("QmateShell.Load\\CLSID")));
}

TEST_F(RegistrarTest, UnregisterRemovesEmptiedPlainKeysAndListedValues)
{
    Prepare();
    const char body[] = R"(
        Plain = s 'p'
        {
            Inner = s 'i'
            val Named = s 'n'
        }
        NoRemove Kept
        {
            val Listed = s 'l'
        }
    )";
    CRegistryScript script;
    ASSERT_TRUE(script.Parse(Wrap(body), {}));
    ASSERT_EQ(script.Register(), S_OK);
    // A value the script does not list, added to a NoRemove key after registration.
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, Key("Kept"), "Unlisted", "u"));
    ASSERT_EQ(script.Unregister(), S_OK);
    // Plain loses Inner and Named on Unregister. Once it is empty it is deleted as well.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key("Plain")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key("Kept")));
    // Unregister removes only the value the script names inside the kept key. Unlisted stays.
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, Key("Kept"), "Listed"));
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, Key("Kept"), "Unlisted"));
}

TEST(RegistrarParseTest, MalformedScriptsAreRefusedWithTheLine)
{
    struct Case {
        const char* what;
        const char* script;
        const char* message;
    };
    // Each case gives a script and a fragment that must appear in the error text. Matching a
    // fragment lets the message carry more, such as a line number.
    const Case cases[] = {
        {"missing closing brace", "HKCR\n{\n  A = s 'x'\n", "missing '}'"},
        {"unknown root", "HKXX\n{\n}\n", "unknown root key 'HKXX'"},
        {"root without block", "HKCR A", "expected '{'"},
        {"value without data", "HKCR\n{\n  A\n  {\n    val V\n  }\n}\n", "line 6: value 'V' has no data"},
        {"value with a block", "HKCR\n{\n  val V = s 'x' { }\n}\n", "cannot hold entries"},
        {"unterminated quote", "HKCR\n{\n  A = s 'x\n}\n", "unterminated quoted string"},
        {"unknown variable", "HKCR\n{\n  A = s '%NOPE%'\n}\n", "unknown variable %NOPE%"},
        {"unsupported type", "HKCR\n{\n  A = b '0102'\n}\n", "unsupported type 'b'"},
        {"bad number", "HKCR\n{\n  val N = d 'ten'\n}\n", "bad number 'ten'"},
        {"delete entries", "HKCR\n{\n  Delete A\n}\n", "not supported"},
        {"stray equals", "HKCR\n{\n  = s 'x'\n}\n", "line 3"},
    };
    for (const Case& c : cases) {
        CRegistryScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.script, {}, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
        // A refused script leaves no roots behind, so Register has nothing to apply.
        EXPECT_TRUE(script.Roots().empty()) << c.what;
    }
}

TEST(RegistrarParseTest, ShippedScriptsParse)
{
    // Both shipped scripts are read from the source tree. They must parse with the same two
    // variables the library supplies.
    for (const char* file : {"shell/qmateshell/Load.rgs", "shell/qmateshell/QmateShellApp.rgs"}) {
        std::string text;
        ASSERT_TRUE(ReadTextFile(SourcePath(file), text)) << file;
        CRegistryScript script;
        std::string error;
        EXPECT_TRUE(script.Parse(text, {{"MODULE", "C:\\q\\QmateShell.dll"}, {"APPID", "{A}"}}, &error))
            << file << ": " << error;
        ASSERT_EQ(script.Roots().size(), 1u) << file;
        // Each shipped script has exactly one root, the classes root.
        EXPECT_EQ(script.Roots()[0].key, HKEY_CLASSES_ROOT) << file;
    }
}

} // namespace
