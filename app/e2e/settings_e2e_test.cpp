// The editor's settings across a start and a close: the defaults it writes
// into a fresh profile, the files it reopens, and the window placement and
// pane layout it restores.
#include "qmate_fixture.h"

#include <cstring>

namespace {

using e2e::QmateTest;

// One registry value a fresh profile must hold: its section below the program's key, its name and
// its type. The loop in the first test reads only number for REG_DWORD entries and only text for
// REG_SZ entries.
struct Default {
    const char* section;
    const char* name;
    DWORD type;
    DWORD number;     // REG_DWORD
    const char* text; // REG_SZ
};

// Every value of a fresh profile, as the main frame writes it on close.
const Default kDefaults[] = {
    {"ViewSettings", "WordWrap", REG_DWORD, 0, nullptr},
    {"ViewSettings", "Whitespace", REG_DWORD, 0, nullptr},
    {"ViewSettings", "LineEndings", REG_DWORD, 0, nullptr},
    {"ViewSettings", "CaretLine", REG_DWORD, 0, nullptr},
    {"ViewSettings", "LineNumbers", REG_DWORD, 0, nullptr},
    {"ViewSettings", "FontSize", REG_DWORD, 10, nullptr},
    {"ViewSettings", "FontBold", REG_DWORD, 0, nullptr},
    {"ViewSettings", "FontItalic", REG_DWORD, 0, nullptr},
    {"ViewSettings", "CodeFolding", REG_DWORD, 0, nullptr},
    {"ViewSettings", "BlockSelect", REG_DWORD, 0, nullptr},
    {"ViewSettings", "LargeTBIcons", REG_DWORD, 1, nullptr},
    {"ViewSettings", "FontStyle", REG_SZ, 0, "Courier New"},
    {"ViewSettings", "TabAsSpaces", REG_DWORD, 1, nullptr},
    {"ViewSettings", "TabGuides", REG_DWORD, 0, nullptr},
    {"ViewSettings", "TabWidth", REG_DWORD, 4, nullptr},
    {"ViewSettings", "MatchBracket", REG_DWORD, 0, nullptr},
    {"ViewSettings", "BraceBadColour", REG_DWORD, 0x0000FF, nullptr},
    {"ViewSettings", "BraceHighlight", REG_DWORD, 0x0000FF, nullptr},
    {"ViewSettings", "CaretLineColour", REG_DWORD, 0xEED2C1, nullptr},
    {"ViewSettings", "CaretLineTransparency", REG_DWORD, 126, nullptr},
    {"ViewSettings", "Theme", REG_DWORD, 721, nullptr},
    {"ViewSettings", "Rulers", REG_DWORD, 0, nullptr},
    {"PrintSettings", "PrintHeader", REG_DWORD, 0, nullptr},
    {"PrintSettings", "PrintFooter", REG_DWORD, 0, nullptr},
    {"PrintSettings", "PrintLineNumbers", REG_DWORD, 0, nullptr},
    {"BackupSettings", "DeleteOnExit", REG_DWORD, 0, nullptr},
    {"BackupSettings", "Enabled", REG_DWORD, 1, nullptr},
    {"BackupSettings", "Versions", REG_DWORD, 1, nullptr},
    {"OutputSettings", "ReuseWindows", REG_DWORD, 1, nullptr},
    {"EditSettings", "ResetUndoOnSave", REG_DWORD, 1, nullptr},
    {"GenSettings", "RememberOpenFiles", REG_DWORD, 1, nullptr},
    {"GenSettings", "DictionaryPath", REG_SZ, 0, ""},
    {"GenSettings", "Dictionary", REG_SZ, 0, ""},
    {"GenSettings", "MDITabsActive", REG_DWORD, 0, nullptr},
};

// Joins the program's key and a section with one backslash, so "GenSettings" gives QM_REGKEY_APP
// followed by "\GenSettings".
std::string Key(const char* section) { return std::string(QM_REGKEY_APP) + "\\" + section; }

// Reads a value as text. present is true only when the read succeeds and the type is REG_SZ or
// REG_EXPAND_SZ. The text is built from whatever data came back even when present is false, so
// callers must test present themselves.
std::string StringValue(const std::string& key, const char* name, bool& present)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    present = qmtest::ReadRegistryValue(HKEY_CURRENT_USER, key, name, type, data) &&
              (type == REG_SZ || type == REG_EXPAND_SZ);
    // Registry string data can carry its terminator, so trailing NULs are dropped: the bytes
    // "abc\0" come back as "abc".
    std::string s(data.begin(), data.end());
    while (!s.empty() && s.back() == '\0')
        s.pop_back();
    return s;
}

// One start and close on an empty profile, then every value the close should have left: the
// program's path, each entry of kDefaults, the backup folder and the window placement.
TEST_F(QmateTest, StartAndCloseWritesEveryDefaultIntoAFreshProfile)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Close());
    EXPECT_EQ(m_prog.ExitCode(), 0u);

    // The program records where it lives at every start.
    bool present = false;
    std::string exePath = StringValue(QM_REGKEY_APP, QM_REGVAL_QUILLMATEPATH, present);
    ASSERT_TRUE(present) << QM_REGVAL_QUILLMATEPATH << " is missing";
    // Both paths go through the same LongPath and Lower steps, so they are compared in one form.
    EXPECT_EQ(e2e::Lower(e2e::LongPath(exePath)), e2e::Lower(e2e::LongPath(m_exe)));

    // SCOPED_TRACE puts section\name into each failure. A missing value is reported and the loop
    // goes on, so one run lists every missing or wrong default.
    for (const Default& d : kDefaults) {
        SCOPED_TRACE(std::string(d.section) + "\\" + d.name);
        DWORD type = 0;
        std::vector<BYTE> data;
        if (!qmtest::ReadRegistryValue(HKEY_CURRENT_USER, Key(d.section), d.name, type, data)) {
            ADD_FAILURE() << "missing";
            continue;
        }
        EXPECT_EQ(type, d.type);
        if (d.type == REG_DWORD) {
            // The test stops here unless the data is exactly four bytes, before memcpy reads four
            // bytes from it.
            ASSERT_EQ(data.size(), sizeof(DWORD));
            DWORD v;
            memcpy(&v, data.data(), sizeof(v));
            // The message is printed in hex because colour values such as 0xEED2C1 are written
            // that way in kDefaults.
            EXPECT_EQ(v, d.number) << std::hex << "0x" << v << " instead of 0x" << d.number;
        } else {
            // String entries lose their trailing NULs as StringValue does, so a stored terminator
            // does not break the match.
            std::string s(data.begin(), data.end());
            while (!s.empty() && s.back() == '\0')
                s.pop_back();
            EXPECT_EQ(s, d.text);
        }
    }

    // With no folder stored, backups go to "backup" beside the program.
    std::string folder = StringValue(Key("BackupSettings"), "BackupFolder", present);
    EXPECT_TRUE(present) << "BackupSettings\\BackupFolder is missing";
    // The folder keeps its last backslash, because find_last_of gives that backslash's index and
    // one more is taken. "X:\dir\Qmate.exe" gives "X:\dir\", so the backup folder expected is
    // "X:\dir\backup". A path with no backslash gives npos + 1, which is 0, so only "backup" is
    // expected.
    std::string exeFolder = exePath.substr(0, exePath.find_last_of('\\') + 1);
    EXPECT_EQ(e2e::Lower(folder), e2e::Lower(exeFolder + "backup"));

    // The window placement is stored; no hand-over list is left behind.
    DWORD type = 0;
    std::vector<BYTE> placement;
    EXPECT_TRUE(qmtest::ReadRegistryValue(HKEY_CURRENT_USER, Key("Settings"), "Window Position", type, placement))
        << "Settings\\Window Position is missing";
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    // 44 bytes is the size of a WINDOWPLACEMENT: three UINTs, two POINTs and a RECT.
    EXPECT_EQ(placement.size(), 44u);
    // No document was opened in this run, so the close must leave no FILESTOOPEN key at all.
    EXPECT_FALSE(qmtest::RegistryKeyExists(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN));
}

// One file comes from the command line and one through the hand-over key. After the close the key
// lists both, and the next start reopens both and removes the key.
TEST_F(QmateTest, RememberedOpenFilesComeBackAfterARestart)
{
    std::string a = WriteFile("first.txt", "first file\r\n");
    std::string b = WriteFile("second.cpp", "int second;\r\n");
    ASSERT_TRUE(Start("\"" + a + "\""));
    auto edA = EditorHolding("first file\r\n");
    E2E_REQUIRE_EDITOR(edA);
    // The second file arrives through the hand-over, as from Explorer.
    ASSERT_TRUE(qmtest::WriteRegistryString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, "1", b));
    // The post's result is not checked; the EditorHolding on the next line is what waits for the
    // second document to appear.
    PostMessageA(Main(), WM_OPENFILESTOOPEN, 0, 0);
    ASSERT_TRUE(EditorHolding("int second;\r\n"));
    ASSERT_TRUE(Close());

    // Each open document left its path (name and data) for the next start.
    std::vector<std::string> names = qmtest::RegistryValueNames(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN);
    // The names are lowered and sorted on both sides, so neither case nor the order in which the
    // program wrote them can fail the match.
    std::vector<std::string> lowered;
    for (auto& n : names)
        lowered.push_back(e2e::Lower(n));
    std::sort(lowered.begin(), lowered.end());
    std::vector<std::string> expected = {e2e::Lower(a), e2e::Lower(b)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lowered, expected);
    // Each value's data must be the same path as its name.
    for (auto& n : names) {
        bool present = false;
        EXPECT_EQ(e2e::Lower(StringValue(QM_REGKEY_FILESTOOPEN, n.c_str(), present)), e2e::Lower(n));
    }

    // The next start opens both and deletes the list; no empty document is made.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(EditorHolding("first file\r\n"));
    EXPECT_TRUE(EditorHolding("int second;\r\n"));
    // The key's removal is polled for up to 10000 ms rather than checked once, since it may come
    // after the documents are already showing.
    EXPECT_TRUE(qmtest::WaitUntil([] { return !qmtest::RegistryKeyExists(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN); },
                                  10000));
    // Exactly the two reopened editors: a start that also made an empty document would fail here
    // or on the "Untitled" check.
    EXPECT_EQ(Editors().size(), 2u) << CaptionList();
    EXPECT_FALSE(AnyCaptionContains("Untitled")) << CaptionList();
    ASSERT_TRUE(Close());
}

// RememberOpenFiles is set to 0 before the start. The close must then leave no list, even with a
// document open.
TEST_F(QmateTest, RememberOpenFilesOffLeavesNoListAfterTheClose)
{
    ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, Key("GenSettings"), "RememberOpenFiles", 0));
    std::string a = WriteFile("kept.txt", "kept\r\n");
    ASSERT_TRUE(Start("\"" + a + "\""));
    E2E_REQUIRE_EDITOR(EditorHolding("kept\r\n"));
    ASSERT_TRUE(Close());
    EXPECT_FALSE(qmtest::RegistryKeyExists(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN));
}

// What a layout is made of, as seen from outside: the visible windows below
// the main frame that are not documents, with their class, text and place
// relative to the frame's client area.
std::vector<std::string> LayoutOf(HWND main)
{
    std::vector<std::string> out;
    // Windows inside the MDI client are the documents and are skipped. When there is no client,
    // nothing is skipped on that ground.
    HWND client = qmtest::FirstDescendantOfClass(main, "MDIClient");
    for (HWND h : qmtest::DescendantsOfClass(main, "", true)) {
        if (client && (h == client || IsChild(client, h)))
            continue;
        std::string cls = qmtest::WindowClassOf(h);
        // Editing and tooltip windows are left out wherever they sit, whether or not they are
        // inside the client.
        if (cls == "Scintilla" || cls == "tooltips_class32")
            continue;
        RECT r;
        GetWindowRect(h, &r);
        // With a null source window, the RECT's two corners are mapped from screen to the frame's
        // client coordinates, so the entries do not depend on where the frame sits on the screen.
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
        // The status line's text is the prompt of whatever the pointer rests
        // on, not part of the layout.
        std::string text = cls == "msctls_statusbar32" ? std::string() : qmtest::WindowTextOf(h);
        char buf[512];
        // An entry reads like `msctls_statusbar32 "" 0,560 812x22`. Text that would run past 511
        // characters is cut off by snprintf.
        snprintf(buf, sizeof(buf), "%s \"%s\" %ld,%ld %ldx%ld", cls.c_str(), text.c_str(), r.left,
                 r.top, r.right - r.left, r.bottom - r.top);
        out.push_back(buf);
    }
    // Sorting makes two layouts compare equal whatever order the windows were listed in.
    std::sort(out.begin(), out.end());
    return out;
}

// Puts each entry on its own indented line for failure messages. An empty list gives an empty
// string.
std::string Join(const std::vector<std::string>& v)
{
    std::string s;
    for (auto& x : v)
        s += "\n  " + x;
    return s;
}

TEST_F(QmateTest, WindowPlacementAndPaneLayoutSurviveARestart)
{
    HWND main = Start();
    ASSERT_TRUE(main);
    std::vector<std::string> fresh = LayoutOf(main);
    // A place and size of our own, and the output pane toggled.
    ShowWindow(main, SW_RESTORE);
    ASSERT_TRUE(SetWindowPos(main, nullptr, 40, 30, 820, 610, SWP_NOZORDER | SWP_NOACTIVATE));
    // The wait's result is not asserted. It only lets the move take effect, checking left, top and
    // width but not height.
    qmtest::WaitUntil(
        [&] {
            RECT r;
            GetWindowRect(main, &r);
            return r.left == 40 && r.top == 30 && r.right - r.left == 820;
        },
        5000);
    // The output pane is toggled, and Answered waits until the frame responds, so the layout is
    // read after the command has been handled.
    PostCommand(e2e::kCmdToolWindow);
    ASSERT_TRUE(qmtest::Answered(main));
    std::vector<std::string> before = LayoutOf(main);
    WINDOWPLACEMENT wpBefore = {};
    wpBefore.length = sizeof(wpBefore);
    ASSERT_TRUE(GetWindowPlacement(main, &wpBefore));
    // Taken before the close but checked only at the end with EXPECT, so the layout comparison
    // still runs when the toggle changed nothing.
    bool paneToggled = before != fresh;
    ASSERT_TRUE(Close());
    DWORD type = 0;
    std::vector<BYTE> stored;
    ASSERT_TRUE(qmtest::ReadRegistryValue(HKEY_CURRENT_USER, Key("Settings"), "Window Position", type, stored))
        << "Qmate.exe stored no window placement when it closed";

    main = Start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(qmtest::Answered(main));
    WINDOWPLACEMENT wpAfter = {};
    wpAfter.length = sizeof(wpAfter);
    ASSERT_TRUE(GetWindowPlacement(main, &wpAfter));
    // Only the show state and the four edges of the normal rectangle are compared; the rest of the
    // structure is not.
    EXPECT_EQ(wpAfter.showCmd, wpBefore.showCmd);
    EXPECT_EQ(wpAfter.rcNormalPosition.left, wpBefore.rcNormalPosition.left);
    EXPECT_EQ(wpAfter.rcNormalPosition.top, wpBefore.rcNormalPosition.top);
    EXPECT_EQ(wpAfter.rcNormalPosition.right, wpBefore.rcNormalPosition.right);
    EXPECT_EQ(wpAfter.rcNormalPosition.bottom, wpBefore.rcNormalPosition.bottom);
    std::vector<std::string> after = LayoutOf(main);
    EXPECT_EQ(after, before) << "before the close:" << Join(before) << "\nafter the restart:" << Join(after);
    ASSERT_TRUE(Close());
    EXPECT_TRUE(paneToggled) << "the output pane command changed nothing in the layout, so the pane layout was "
                                "compared unchanged:"
                             << Join(fresh);
}

TEST_F(QmateTest, MaximizedWindowComesBackMaximized)
{
    HWND main = Start();
    ASSERT_TRUE(main);
    ShowWindow(main, SW_MAXIMIZE);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return IsZoomed(main) != FALSE; }, 5000));
    ASSERT_TRUE(Close());
    DWORD type = 0;
    std::vector<BYTE> stored;
    ASSERT_TRUE(qmtest::ReadRegistryValue(HKEY_CURRENT_USER, Key("Settings"), "Window Position", type, stored))
        << "Qmate.exe stored no window placement when it closed";
    main = Start();
    ASSERT_TRUE(main);
    // Polled because the frame may be maximised only after Start has returned.
    EXPECT_TRUE(qmtest::WaitUntil([&] { return IsZoomed(main) != FALSE; }, 5000));
    ASSERT_TRUE(Close());
}

} // namespace

namespace {

// The view settings as the editing window of a document shows them.
struct ViewState {
    // Each field is 0 or 1, except tabWidth which is a column count. The fields are in the order
    // the ViewCase initialisers below list them.
    int caretLine, whitespace, lineEnds, useTabs, tabWidth, guides, wrap, numberMargin;
};

// Turns a state into one labelled line, so a mismatch in a single EXPECT_EQ names every field.
std::string Describe(const ViewState& v)
{
    char buf[200];
    snprintf(buf, sizeof(buf),
             "caret line %d, whitespace %d, line ends %d, use tabs %d, tab width %d, guides %d, wrap %d, "
             "number margin %d",
             v.caretLine, v.whitespace, v.lineEnds, v.useTabs, v.tabWidth, v.guides, v.wrap, v.numberMargin);
    return buf;
}

// Asks the live editor for each setting. Whitespace, guides and wrap are folded to 1 when
// non-zero, while the other replies are kept as they come.
ViewState ReadViewState(const qmtest::RemoteScintilla& ed)
{
    ViewState v;
    v.caretLine = static_cast<int>(ed.Send(2095)); // SCI_GETCARETLINEVISIBLE
    v.whitespace = ed.Send(2020) != 0 ? 1 : 0;     // SCI_GETVIEWWS
    v.lineEnds = static_cast<int>(ed.Send(2355));  // SCI_GETVIEWEOL
    v.useTabs = static_cast<int>(ed.Send(2125));   // SCI_GETUSETABS
    v.tabWidth = static_cast<int>(ed.Send(2121));  // SCI_GETTABWIDTH
    v.guides = ed.Send(2133) != 0 ? 1 : 0;         // SCI_GETINDENTATIONGUIDES
    v.wrap = ed.Send(2269) != 0 ? 1 : 0;           // SCI_GETWRAPMODE
    v.numberMargin = 0;
    // The number margin counts as on when any of margins 0 to 4 has type 1 (SC_MARGIN_NUMBER) and
    // a width above zero. A zero-width number margin leaves it off.
    for (WPARAM m = 0; m < 5; ++m) // SCI_GETMARGINTYPEN / WIDTHN
        if (ed.Send(2241, m) == 1 && ed.Send(2243, m) > 0)
            v.numberMargin = 1;
    return v;
}

struct ViewCase {
    const char* name;
    bool store; // write the settings below before the start
    ViewState expected;
};

// Lets gtest print a case by its name instead of as raw bytes.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ViewSettingsTest : public QmateTest, public ::testing::WithParamInterface<ViewCase> {
};

// In a stored case the expected values are written into ViewSettings before the start. Every case
// then checks what the document's editor shows.
TEST_P(ViewSettingsTest, SettingsReachTheEditingWindowOfADocument)
{
    const ViewCase& c = GetParam();
    if (c.store) {
        std::string key = Key("ViewSettings");
        const ViewState& e = c.expected;
        ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, key, "CaretLine", e.caretLine));
        ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, key, "Whitespace", e.whitespace));
        ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, key, "LineEndings", e.lineEnds));
        // TabAsSpaces is the inverse of using tabs, so useTabs 1 is stored as 0.
        ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, key, "TabAsSpaces", !e.useTabs));
        ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, key, "TabWidth", e.tabWidth));
        ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, key, "TabGuides", e.guides));
        ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, key, "WordWrap", e.wrap));
        ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, key, "LineNumbers", e.numberMargin));
    }
    std::string path = WriteFile("view.cpp", "int view;\r\n");
    ASSERT_TRUE(Start("\"" + path + "\""));
    qmtest::RemoteScintilla ed = EditorHolding("int view;\r\n");
    E2E_REQUIRE_EDITOR(ed);
    EXPECT_EQ(Describe(ReadViewState(ed)), Describe(c.expected));
    ASSERT_TRUE(Close());
}

// fresh_profile expects what kDefaults says a fresh profile holds: TabAsSpaces 1, so no tabs, and
// tab width 4. stored_settings turns every flag on with width 8. The name function makes test
// names such as E2E/ViewSettingsTest.SettingsReachTheEditingWindowOfADocument/fresh_profile.
INSTANTIATE_TEST_SUITE_P(E2E, ViewSettingsTest,
                         ::testing::Values(ViewCase{"fresh_profile", false, {0, 0, 0, 0, 4, 0, 0, 0}},
                                           ViewCase{"stored_settings", true, {1, 1, 1, 1, 8, 1, 1, 1}}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

} // namespace
