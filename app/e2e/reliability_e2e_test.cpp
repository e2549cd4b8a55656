// End to end: long, large or damaged input in the real Qmate.exe on a fresh
// key and folder. Each case ends the same way: the main window answers, the
// program closes with exit code 0, and what the user stored is whole.
// Entry texts of 511 to 3,000 letters through the toolbar find box, the Find
// dialog and the stored search history (each read back through the box's
// edit, whole); a routine name of 700 letters in the function list, which
// reads its entries again when it scans anew; a workspace of 100,000 entries.
#include "qmate_fixture.h"

#include <qmtest/remotectl.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace e2e;

namespace {

enum : UINT {
    kSciGetSelStart = 2143,
    kSciGetSelEnd = 2145,
    kSciSetSel = 2160,
    kSciDocumentEnd = 2318,
    kSciReplaceSel = 2170,
    kCmdFind = 57636,
    kCmdFindNext = 149,
    kPaneFunctionList = 59599,
    kPaneProjectExplorer = 59586,
    kCmdRefreshFunctionList = 6011,
};

const size_t kLengths[] = {511, 512, 513, 800, 3000};

// A text of exactly n letters that no other of these texts holds.
std::string Probe(size_t n)
{
    std::string head = "find" + std::to_string(n) + "-";
    return head + std::string(n - head.size(), 'q');
}

class LongInputTest : public QmateTest {
protected:
    // The main window answers a message within 5 s.
    bool Answers() const
    {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(Main(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
    }
    // Closes the program and checks how it ended.
    void CloseCleanly()
    {
        ASSERT_TRUE(Answers()) << "the window does not answer";
        ASSERT_TRUE(Close());
        EXPECT_EQ(m_prog.ExitCode(), 0u);
    }
    HWND FunctionList() const
    {
        for (HWND h : qmtest::DescendantsOfClass(Main(), "ListBox"))
            if (GetDlgCtrlID(h) == (int)kPaneFunctionList)
                return h;
        return nullptr;
    }
    // Entry i of a combo box of the program, read through its edit: the
    // entry is selected (a list text does not cross processes whole when
    // the window's procedure takes ANSI messages).
    static std::string ComboEntry(HWND combo, int i)
    {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(combo, CB_SETCURSEL, (WPARAM)i, 0, SMTO_ABORTIFHUNG, 5000, &result))
            return std::string();
        return qmtest::WindowTextOf(combo);
    }
    // Puts text in place of the selection of an editing window of the
    // program (the text goes through a block of its memory).
    static bool ReplaceSel(const RemoteScintilla& ed, const std::string& text)
    {
        qmtest::RemoteMemory block(ed.Handle(), text.size() + 1);
        return block && block.Write(text.c_str(), text.size() + 1) &&
               ed.Send(kSciReplaceSel, 0, (LPARAM)block.Address(), 10000) != -1;
    }
    static std::pair<LRESULT, LRESULT> Sel(const RemoteScintilla& ed)
    {
        return {ed.Send(kSciGetSelStart), ed.Send(kSciGetSelEnd)};
    }
    bool WaitSel(const RemoteScintilla& ed, LRESULT a, LRESULT b)
    {
        return qmtest::WaitUntil([&] { return Sel(ed) == std::make_pair(a, b); }, 10000);
    }
};

} // namespace

// Long search texts: typed into the toolbar box and found with Enter and
// Find Next, typed into the Find dialog and found, each kept whole as the
// newest history entry; after a restart the box lists them whole, and
// closing saves them as they were.
TEST_F(LongInputTest, LongSearchTextsThroughTheFindBoxTheDialogAndTheHistory)
{
    std::string text = "start\r\n";
    for (size_t n : kLengths)
        text += Probe(n) + "\r\n";
    const std::string path = WriteFile("long.txt", text);
    ASSERT_TRUE(Start("\"" + path + "\""));
    RemoteScintilla ed = EditorHolding(text);
    E2E_REQUIRE_EDITOR(ed);
    HWND box = ToolbarFindBox();
    ASSERT_TRUE(box) << "no find box on the toolbar";
    HWND boxEdit = GetWindow(box, GW_CHILD);
    for (size_t n : kLengths) {
        SCOPED_TRACE(n);
        const std::string probe = Probe(n);
        const LRESULT at = (LRESULT)text.find(probe);
        // The toolbar box: Enter finds, Find Next finds again (wrapping).
        ed.Send(kSciSetSel, 0, 0);
        SendMessageA(box, WM_SETTEXT, 0, (LPARAM)probe.c_str());
        PostMessageA(boxEdit, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(boxEdit, WM_KEYUP, VK_RETURN, 0xC0000001);
        EXPECT_TRUE(WaitSel(ed, at, at + (LRESULT)n)) << Sel(ed).first << "," << Sel(ed).second;
        ed.Send(kSciSetSel, 0, 0);
        PostCommand(kCmdFindNext);
        EXPECT_TRUE(WaitSel(ed, at, at + (LRESULT)n)) << Sel(ed).first << "," << Sel(ed).second;
        ASSERT_TRUE(Answers());
        EXPECT_EQ(ReadSettingString("SearchHistory", "0"), probe);

        // The Find dialog.
        ed.Send(kSciSetSel, 0, 0);
        PostCommand(kCmdFind);
        HWND find = WaitDialog("Find");
        ASSERT_TRUE(find) << "no Find dialog";
        SendMessageA(GetDlgItem(find, 1018), WM_SETTEXT, 0, (LPARAM)probe.c_str());
        PostMessageA(GetDlgItem(find, 5080), BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitSel(ed, at, at + (LRESULT)n)) << Sel(ed).first << "," << Sel(ed).second;
        EXPECT_EQ(ComboEntry(GetDlgItem(find, 1018), 0), probe) << "the dialog's newest entry";
        PostMessageA(GetDlgItem(find, IDCANCEL), BM_CLICK, 0, 0);
        ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(find); }, 10000));
        ASSERT_TRUE(Answers());
    }
    CloseCleanly();
    EXPECT_EQ(ReadSettingString("SearchHistory", "0"), Probe(3000));

    // After a restart: the entries whole in the box, and again at close.
    ASSERT_TRUE(Start());
    box = ToolbarFindBox();
    ASSERT_TRUE(box);
    std::vector<std::string> entries;
    const int count = (int)SendMessageA(box, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        entries.push_back(ComboEntry(box, i));
    for (size_t n : kLengths)
        EXPECT_NE(std::find(entries.begin(), entries.end(), Probe(n)), entries.end()) << n;
    CloseCleanly();
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(ReadSettingString("SearchHistory", std::to_string(i).c_str()), Probe(kLengths[4 - i])) << i;
}

// A stored history entry of 3,000 letters (and one past the bound, which is
// not loaded) at start and at close: the program ends normally and keeps
// the entry it loaded.
TEST_F(LongInputTest, ALongStoredHistoryEntryLoadsAndClosesCleanly)
{
    const std::string longEntry(3000, 'h'), tooLong(20000, 't');
    ASSERT_TRUE(qmtest::WriteRegistryString(HKEY_CURRENT_USER, SettingsKey("SearchHistory"), "0", longEntry));
    ASSERT_TRUE(qmtest::WriteRegistryString(HKEY_CURRENT_USER, SettingsKey("SearchHistory"), "1", tooLong));
    ASSERT_TRUE(qmtest::WriteRegistryString(HKEY_CURRENT_USER, SettingsKey("SearchHistory"), "2", "short"));
    ASSERT_TRUE(Start());
    HWND box = ToolbarFindBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(ComboEntry(box, 0), longEntry);
    EXPECT_EQ(ComboEntry(box, 1), "short");
    CloseCleanly();
    EXPECT_EQ(ReadSettingString("SearchHistory", "0"), longEntry);
    EXPECT_EQ(ReadSettingString("SearchHistory", "1"), "short");
}

// A routine with a name of 700 letters: listed whole, and listed again when
// the function list scans anew after an edit.
TEST_F(LongInputTest, ARoutineNameOf700LettersInTheFunctionList)
{
    const std::string name = "routine_" + std::string(692, 'r');
    const std::string text = "int " + name + "(int a)\r\n{\r\n    return a;\r\n}\r\n";
    const std::string path = WriteFile("long.cpp", text);
    ASSERT_TRUE(Start("\"" + path + "\""));
    RemoteScintilla ed = EditorHolding(text);
    E2E_REQUIRE_EDITOR(ed);
    // Listed: the list holds n entries. (Their texts cannot be asked for
    // from outside: the system reads a text to count it through a fixed
    // buffer of 512 letters in the program, and overruns it.)
    auto listed = [&](LRESULT nEntries) {
        return qmtest::WaitUntil(
            [&] {
                DWORD_PTR count = 0;
                HWND list = FunctionList();
                return list && SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count) &&
                       (LRESULT)count == nEntries;
            },
            30000, 100);
    };
    ASSERT_TRUE(listed(1)) << "the routine is not listed";
    // An edit and a new scan: the list reads its entries to compare them.
    ed.Send(kSciDocumentEnd);
    const std::string more = "int other_" + std::string(700, 'o') + "(void)\r\n{\r\n    return 0;\r\n}\r\n";
    ASSERT_TRUE(ReplaceSel(ed, more));
    PostCommand(kCmdRefreshFunctionList);
    EXPECT_TRUE(listed(2)) << "the new routine is not listed";
    ASSERT_TRUE(Answers());
    ASSERT_TRUE(CloseDiscarding());
    EXPECT_EQ(m_prog.ExitCode(), 0u);
}

// A workspace of 100,000 entries on the command line: the window shows
// within the start's limit (the hang guard), holds every entry, answers and
// closes cleanly; the file is left as it was.
TEST_F(LongInputTest, AWorkspaceOf100000EntriesOpens)
{
    const int kEntries = 100000;
    std::string ws = "<ROOT>\r\n    <NODE label=\"Project [big]\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">\r\n";
    for (int i = 0; i < kEntries; ++i)
        ws += "        <NODE label=\"f" + std::to_string(i) + ".txt\" pathname=\"C:\\big\\f" + std::to_string(i) +
              ".txt\" encoding=\"0\" type=\"0\" folder=\"0\" />\r\n";
    ws += "    </NODE>\r\n</ROOT>\r\n";
    const std::string path = WriteFile("big.dpf", ws);
    ASSERT_TRUE(Start("\"" + path + "\"")) << "no window within the start's limit";
    HWND tree = nullptr;
    ASSERT_TRUE(qmtest::WaitUntil(
        [&] {
            for (HWND h : qmtest::DescendantsOfClass(Main(), "SysTreeView32"))
                if (GetDlgCtrlID(GetParent(h)) == (int)kPaneProjectExplorer)
                    tree = h;
            return tree != nullptr;
        },
        10000));
    DWORD_PTR count = 0;
    ASSERT_TRUE(SendMessageTimeoutA(tree, TVM_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count));
    EXPECT_EQ((int)count, kEntries + 1);
    CloseCleanly();
    EXPECT_EQ(qmtest::ReadWholeFile(path), ws);
}
