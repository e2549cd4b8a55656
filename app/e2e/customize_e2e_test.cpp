// The customize sheet of the running editor: each Tools command opens it on
// its page, one at a time, with Close for Cancel; its Commands and Keyboard
// pages offer every command of the text document's menus; a new toolbar, a shortcut,
// large icons and a new external tool survive a restart in the profile; the
// Tools page's command is chosen through its browse button; a command
// dragged from the Commands list shows at once, opens the customize menu on
// a right click and stays on the toolbar after a restart; a button copied
// to the menu bar with Ctrl and a name given in the customize menu stay
// after a restart; the editor's context menu edited on the Menus page is
// what the editor shows, also after a restart. A shortcut removed or taken
// over, tools moved and deleted, a toolbar renamed or hidden, and a
// toolbar reset after a button was dragged off it stay so after a restart;
// the shortcut box shows the keys pressed, tab mnemonics included.
#include "qmate_fixture.h"

#include <qmtest/mouse.h>
#include <qmtest/remotectl.h>
#include <qmtest/screenshot.h>

#include <qxresource.h>

namespace {

using e2e::QmateTest;
using qmtest::RemoteScintilla;

// The commands that open the sheet, and the page each opens on.
enum : UINT {
    kCmdExternalWizard = 34000,
    kCmdCreateToolbars = 34020,
    kCmdEditMenus = 34021,
    kCmdKeyboard = 34022,
    kCmdPresentation = 34023,
    kCmdCustomize = 35001,
};
// The Tools page's list of tools and its command edit.
enum {
    IDC_TOOLS_LIST = 1228,
    IDC_TOOLS_COMMAND = 1233,
    IDC_TOOLS_ARGS = 1234,
    IDC_TOOLS_FOLDER = 1235,
    QX_IDC_BROWSE_BUTTON = 9224, // the browse button beside an edit
    QX_IDC_EDIT_LIST_STRIP = 200, // the edit list's title strip
};

// A bar of the program by its title ("Toolbar", "Menu Bar"; in the frame's
// top dock).
HWND ProgramBar(HWND main, const char* title)
{
    for (HWND h : qmtest::DescendantsOfClass(main, "QXPToolBar", true))
        if (qmtest::WindowTextOf(h) == title)
            return h;
    return nullptr;
}

// What the screen shows of a window, with the pointer out of the way (no
// button lit up under it) and the program done with what it had to do (the
// buttons' states taken at its idle time): the window has drawn the same
// picture for a quarter of a second.
qmtest::Picture ShotOf(HWND hwnd)
{
    qmtest::ParkPointer();
    qmtest::Answered(hwnd);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    qmtest::WaitForStillWindow(hwnd, 5000, 250);
    return qmtest::CaptureWindow(hwnd);
}

// Two pictures of one size with the same pixels.
bool SamePicture(const qmtest::Picture& a, const qmtest::Picture& b)
{
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

class CustomizeTest : public QmateTest {
protected:
    void TearDown() override
    {
        QmateTest::TearDown();
        // The clicks of a test leave the pointer on the program's windows.
        qmtest::ParkPointer();
    }
    HWND OpenSheet(UINT command)
    {
        PostCommand(command);
        HWND sheet = WaitDialog("Customize", 15000);
        EXPECT_TRUE(sheet) << "command " << command << " showed no sheet";
        return sheet;
    }
    // The sheet a command opens, moved below a toolbar, which it covers
    // where it opens.
    HWND OpenSheetBelow(UINT command, HWND toolbar)
    {
        HWND sheet = OpenSheet(command);
        RECT rcBar;
        if (sheet && GetWindowRect(toolbar, &rcBar))
            SetWindowPos(sheet, nullptr, rcBar.left + 40, rcBar.bottom + 60, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return sheet;
    }
    // After a restart a bar of the program looks as expected (once it has
    // painted).
    // A loaded machine can take many seconds from the start to the first
    // idle, which gives the buttons their states.
    bool RestartShows(const char* title, const qmtest::Picture& expected)
    {
        HWND main = Start();
        HWND bar = main ? ProgramBar(main, title) : nullptr;
        return bar && qmtest::WaitUntil([&] { return SamePicture(ShotOf(bar), expected); }, 30000);
    }
    // Starts the editor and finds its "Toolbar": false when either is
    // missing.
    bool StartOnToolbar(HWND& main, HWND& toolbar)
    {
        main = Start();
        toolbar = main ? ProgramBar(main, "Toolbar") : nullptr;
        return toolbar != nullptr;
    }
    static HWND Page(HWND sheet) { return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
    // The sheet opened on its Keyboard page with a command of a category
    // chosen: the page, or null when the sheet, the category or the
    // command is missing.
    HWND KeyboardPageOn(const char* category, const char* command, HWND& sheet)
    {
        sheet = OpenSheet(kCmdKeyboard);
        HWND page = sheet ? Page(sheet) : nullptr;
        if (!page || !ChooseComboText(page, QX_CID_KEYBOARD_CATEGORY, category))
            return nullptr;
        return ChooseListText(page, QX_CID_KEYBOARD_COMMANDS, command) ? page : nullptr;
    }
    static int PageIndex(HWND sheet)
    {
        return static_cast<int>(SendMessageA(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(Page(sheet)), 0));
    }
    static void Press(HWND dialog, int id)
    {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    static bool CloseSheet(HWND sheet)
    {
        Press(sheet, IDCANCEL);
        return qmtest::WaitUntil([&] { return !IsWindow(sheet); }, 15000);
    }
    // Starts the editor and opens the Customize sheet, which shows its Tools
    // page first; false when the sheet, the page or the tool list is missing.
    bool OpenToolsPage(HWND& sheet, HWND& page, HWND& list)
    {
        if (!Start() || !(sheet = OpenSheet(kCmdCustomize)))
            return false;
        page = Page(sheet);
        list = GetDlgItem(page, IDC_TOOLS_LIST);
        return list != nullptr;
    }
    // The stored tool list (value "Tools"), as bytes.
    static std::string StoredTools()
    {
        DWORD type = 0;
        std::vector<BYTE> data;
        qmtest::ReadRegistryValue(HKEY_CURRENT_USER, e2e::SettingsKey("TOOLS_CUSTOMIZATION").c_str(), "Tools", type,
                                  data);
        return std::string(data.begin(), data.end());
    }
    static int FindListText(HWND list, const char* text)
    {
        return static_cast<int>(
            SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
    }
    // Selects the entry of the tool list that reads text with a click and
    // starts editing its name with a double click: the in-place edit, with
    // the focus and the name in it, or null. nItem: the entry's index.
    static HWND EditNameInPlace(HWND list, const char* text, int& nItem)
    {
        nItem = FindListText(list, text);
        RECT rc = {};
        if (nItem < 0 || SendMessageA(list, LB_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rc)) == LB_ERR)
            return nullptr;
        qmtest::ClickInWindow(list, POINT{rc.left + 8, (rc.top + rc.bottom) / 2});
        if (!qmtest::WaitUntil([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == nItem; }, 5000))
            return nullptr;
        qmtest::ClickInWindow(list, POINT{rc.left + 8, (rc.top + rc.bottom) / 2}, true);
        HWND itemEdit = nullptr;
        qmtest::WaitUntil(
            [&] {
                HWND focus = qmtest::FocusOnThreadOf(list);
                itemEdit = focus != nullptr && GetDlgCtrlID(focus) == 101 ? focus : nullptr;
                return itemEdit != nullptr && qmtest::WindowTextOf(itemEdit) == text;
            },
            5000);
        return itemEdit != nullptr && qmtest::WindowTextOf(itemEdit) == text ? itemEdit : nullptr;
    }
    // The question box the program shows: its text; answered with nAnswer.
    std::string Answer(int nAnswer)
    {
        HWND box = WaitDialog("Quillmate", 10000);
        if (!box)
            return "<no message>";
        std::string text = DialogText(box);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(nAnswer, BN_CLICKED), 0);
        qmtest::WaitUntil([&] { return !IsWindow(box); }, 5000);
        return text;
    }
    // Every "Customize" dialog of the program.
    int SheetCount()
    {
        int n = 0;
        for (HWND h : qmtest::TopLevelWindowsOf(m_prog.Pid()))
            n += qmtest::WindowClassOf(h) == "#32770" && qmtest::WindowTextOf(h) == "Customize" && IsWindowVisible(h);
        return n;
    }
    // The BarID of every saved toolbar ("CommandBars-Bar0" ... as many as
    // "CommandBars-Summary" counts).
    static std::vector<DWORD> SavedBarIds()
    {
        std::vector<DWORD> ids;
        DWORD type = 0;
        std::vector<BYTE> data;
        if (!qmtest::ReadRegistryValue(HKEY_CURRENT_USER, e2e::SettingsKey("CommandBars-Summary").c_str(), "Bars",
                                       type, data) ||
            data.size() != 4)
            return ids;
        DWORD nBars = *reinterpret_cast<const DWORD*>(data.data());
        for (DWORD i = 0; i < nBars; ++i) {
            std::string key = e2e::SettingsKey(("CommandBars-Bar" + std::to_string(i)).c_str());
            if (qmtest::ReadRegistryValue(HKEY_CURRENT_USER, key.c_str(), "BarID", type, data) && data.size() == 4)
                ids.push_back(*reinterpret_cast<const DWORD*>(data.data()));
        }
        return ids;
    }
};

TEST_F(CustomizeTest, EachCommandOpensTheSheetOnItsPage)
{
    ASSERT_TRUE(Start());
    const std::pair<UINT, int> cases[] = {{kCmdCustomize, 4}, {kCmdExternalWizard, 4}, {kCmdCreateToolbars, 0}, {kCmdKeyboard, 2}, {kCmdEditMenus, 3}, {kCmdPresentation, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("command " + std::to_string(c.first));
        HWND sheet = OpenSheet(c.first);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(PageIndex(sheet), c.second);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, IDOK)));
        EXPECT_EQ(qmtest::WindowTextOf(GetDlgItem(sheet, IDCANCEL)), "Close");
        // A second request while the sheet runs returns at once and shows
        // nothing (a second sheet would keep the message from returning).
        DWORD_PTR result = 0;
        EXPECT_NE(SendMessageTimeoutA(Main(), WM_COMMAND, MAKEWPARAM(kCmdCustomize, 0), 0, SMTO_NORMAL, 10000,
                                      &result),
                  0);
        EXPECT_EQ(SheetCount(), 1);
        ASSERT_TRUE(CloseSheet(sheet));
    }
    ASSERT_TRUE(Close());
}

TEST_F(CustomizeTest, PagesLookRight)
{
    ASSERT_TRUE(Start());
    HWND sheet = OpenSheet(kCmdCreateToolbars);
    ASSERT_TRUE(sheet);
    const char* const names[] = {"toolbars", "commands", "keyboard", "menus", "tools", "options"};
    for (int i = 0; i < 6; ++i) {
        ShowPage(sheet, i);
        ASSERT_TRUE(qmtest::WaitUntil([&] { return PageIndex(sheet) == i; }, 5000));
        qmtest::SaveWindowShot(sheet, QM_BIN_DIR, std::string("qmate-customize-") + names[i] + ".png");
    }
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());
}

TEST_F(CustomizeTest, ANewToolbarSurvivesARestartAndDeleteAsks)
{
    ASSERT_TRUE(Start());
    HWND sheet = OpenSheet(kCmdCreateToolbars);
    ASSERT_TRUE(sheet);
    Press(Page(sheet), QX_CID_TOOLBARS_NEW);
    HWND dlg = WaitDialog("New Toolbar");
    ASSERT_TRUE(dlg);
    EXPECT_EQ(qmtest::WindowTextOf(GetDlgItem(dlg, QX_CID_NEW_TOOLBAR_NAME)), "Custom 1");
    Press(dlg, IDOK);
    HWND list = GetDlgItem(Page(sheet), QX_CID_TOOLBARS_LIST);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return FindListText(list, "Custom 1") >= 0; }, 10000));
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());
    // The program's "Toolbar" holds 59392; the new one takes the next id.
    std::vector<DWORD> ids = SavedBarIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 59392u), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 59393u), ids.end());

    ASSERT_TRUE(Start());
    sheet = OpenSheet(kCmdCreateToolbars);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(ChooseListText(Page(sheet), QX_CID_TOOLBARS_LIST, "Custom 1"));
    Press(Page(sheet), QX_CID_TOOLBARS_DELETE);
    EXPECT_NE(Answer(IDOK).find("Are you sure you want to delete the 'Custom 1' toolbar?"), std::string::npos);
    list = GetDlgItem(Page(sheet), QX_CID_TOOLBARS_LIST);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return FindListText(list, "Custom 1") < 0; }, 10000));
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());
    ids = SavedBarIds();
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 59393u), ids.end());
}

TEST_F(CustomizeTest, AShortcutIsStoredByteForByteAndWorksAfterARestart)
{
    ASSERT_TRUE(Start());
    HWND sheet = nullptr;
    HWND page = KeyboardPageOn("Tools", "Customize...", sheet);
    ASSERT_TRUE(page);
    HWND edit = GetDlgItem(page, QX_CID_KEYBOARD_SHORTCUT);

    // A shortcut of another command asks first; No keeps the table.
    qmtest::ClickInWindow(edit, POINT{5, 5});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return GetFocus() == edit || qmtest::WindowTextOf(edit).empty(); }, 5000));
    qmtest::SendChord({VK_CONTROL, 'N'});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(edit) == "Ctrl+N"; }, 5000));
    Press(page, QX_CID_KEYBOARD_ASSIGN);
    EXPECT_NE(Answer(IDNO).find("This shortcut is currently assigned."), std::string::npos);

    qmtest::ClickInWindow(edit, POINT{5, 5});
    qmtest::SendChord({VK_CONTROL, VK_SHIFT, VK_F11});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(edit) == "Ctrl+Shift+F11"; }, 5000));
    Press(page, QX_CID_KEYBOARD_ASSIGN);
    HWND keys = GetDlgItem(page, QX_CID_KEYBOARD_KEYS);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return FindListText(keys, "Ctrl+Shift+F11") >= 0; }, 5000));
    // Reset All asks; No keeps the new shortcut.
    Press(page, QX_CID_KEYBOARD_RESET_ALL);
    EXPECT_NE(Answer(IDNO).find("Are you sure you want to reset the key assignments?"), std::string::npos);
    EXPECT_GE(FindListText(keys, "Ctrl+Shift+F11"), 0);
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());

    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(qmtest::ReadRegistryValue(HKEY_CURRENT_USER, e2e::SettingsKey("CommandBars").c_str(), "Accelerators",
                                          type, data));
    EXPECT_EQ(type, (DWORD)REG_BINARY);
    ASSERT_EQ(data.size() % 6, 0u);
    // Ctrl+Shift+F11 (virtual key) for 35001: 0D, padding, 7A 00, B9 88.
    bool found = false;
    int nCtrlN = 0;
    for (size_t i = 0; i < data.size(); i += 6) {
        found |= data[i] == 0x0D && data[i + 2] == 0x7A && data[i + 3] == 0 && data[i + 4] == 0xB9 && data[i + 5] == 0x88;
        nCtrlN += (data[i] & ~0x02) == 0x09 && data[i + 2] == 'N' && data[i + 3] == 0;
    }
    EXPECT_TRUE(found) << e2e::Hex(std::string(data.begin(), data.end()), 600);
    EXPECT_EQ(nCtrlN, 1) << "Ctrl+N keeps its one command";

    // After a restart the shortcut opens the sheet.
    HWND main = Start();
    ASSERT_TRUE(main);
    SetForegroundWindow(main);
    qmtest::WaitUntil([&] { return GetForegroundWindow() == main; }, 5000);
    qmtest::SendChord({VK_CONTROL, VK_SHIFT, VK_F11});
    HWND again = WaitDialog("Customize", 15000);
    ASSERT_TRUE(again) << "Ctrl+Shift+F11 did not open the sheet";
    EXPECT_EQ(PageIndex(again), 4);
    ASSERT_TRUE(CloseSheet(again));
    ASSERT_TRUE(Close());
}

TEST_F(CustomizeTest, LargeIconsAreStoredInBothSettings)
{
    // Small icons to start with: the check turns them large.
    ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, e2e::SettingsKey("ViewSettings"), "LargeTBIcons", 0));
    ASSERT_TRUE(Start());
    HWND sheet = OpenSheet(kCmdPresentation);
    ASSERT_TRUE(sheet);
    HWND page = Page(sheet);
    HWND check = GetDlgItem(page, QX_CID_OPTIONS_LARGE_ICONS);
    ASSERT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    const bool wasLarge = false;
    SendMessageA(check, BM_CLICK, 0, 0);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(check, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 5000));
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(qmtest::ReadRegistryValue(HKEY_CURRENT_USER, e2e::SettingsKey("ViewSettings").c_str(), "LargeTBIcons",
                                          type, data));
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(*reinterpret_cast<const DWORD*>(data.data()), wasLarge ? 0u : 1u);
    ASSERT_TRUE(qmtest::ReadRegistryValue(HKEY_CURRENT_USER, e2e::SettingsKey("CommandBars-Options").c_str(),
                                          "LargeIcons", type, data));
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(*reinterpret_cast<const DWORD*>(data.data()), wasLarge ? 0u : 1u);
}

TEST_F(CustomizeTest, AToolAddedOnTheToolsPageIsStored)
{
    HWND sheet = nullptr, page = nullptr, list = nullptr;
    ASSERT_TRUE(OpenToolsPage(sheet, page, list));
    // The strip's New button: an in-place edit for the new entry's text.
    HWND strip = GetDlgItem(page, QX_IDC_EDIT_LIST_STRIP);
    ASSERT_TRUE(strip);
    PostMessageA(strip, WM_COMMAND, MAKEWPARAM(QX_IDS_EDITLIST_NEW, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(strip, QX_IDS_EDITLIST_NEW)));
    HWND itemEdit = nullptr;
    ASSERT_TRUE(qmtest::WaitUntil(
        [&] {
            itemEdit = qmtest::FirstDescendantOfClass(page, "Edit");
            for (HWND h : qmtest::DescendantsOfClass(page, "Edit", true))
                if (GetDlgCtrlID(h) == 101)
                    itemEdit = h;
            return itemEdit != nullptr && GetDlgCtrlID(itemEdit) == 101;
        },
        5000));
    SendMessageA(itemEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Notepad"));
    PostMessageA(itemEdit, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return FindListText(list, "Notepad") >= 0; }, 5000));
    ASSERT_TRUE(qmtest::WaitUntil([&] { return IsWindowEnabled(GetDlgItem(page, IDC_TOOLS_COMMAND)) != FALSE; }, 5000));
    SendMessageA(GetDlgItem(page, IDC_TOOLS_COMMAND), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("notepad.exe"));
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());

    // Three tools now: the two of a first start and the new one, whose four
    // strings come last.
    std::string bytes = StoredTools();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 3);
    const std::string tail = std::string("\x07Notepad", 8) + std::string("\x00", 1) + "\x0bnotepad.exe" +
                             std::string("\x00", 1);
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail) << e2e::Hex(bytes, 200);
}

// A double click on an entry edits its name in place; the new name is the
// tool's menu text from then on.
TEST_F(CustomizeTest, AToolRenamedOnTheToolsPageKeepsItsNewName)
{
    HWND sheet = nullptr, page = nullptr, list = nullptr;
    ASSERT_TRUE(OpenToolsPage(sheet, page, list));
    int nExplorer = -1;
    HWND itemEdit = EditNameInPlace(list, "Explorer", nExplorer);
    ASSERT_GE(nExplorer, 0) << "the second tool of a first start";
    ASSERT_NE(itemEdit, nullptr) << "no in-place edit";
    SendMessageA(itemEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Files"));
    PostMessageA(itemEdit, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return FindListText(list, "Files") == nExplorer; }, 5000));
    // The entry keeps its tool: the command shown is still the Explorer's.
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == nExplorer; }, 5000));
    EXPECT_EQ(qmtest::WindowTextOf(GetDlgItem(page, IDC_TOOLS_COMMAND)), "explorer.exe");
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());

    std::string bytes = StoredTools();
    ASSERT_GE(bytes.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 2) << "still two tools";
    // Each string is stored after its length.
    const std::string renamed = std::string(1, '\x05') + "Files", old = std::string(1, '\x08') + "Explorer";
    EXPECT_NE(bytes.find(renamed), std::string::npos) << e2e::Hex(bytes, 200);
    EXPECT_EQ(bytes.find(old), std::string::npos) << e2e::Hex(bytes, 200);
}

// Every entry of a list box of another process, in order.
std::vector<std::string> ListTexts(HWND list)
{
    std::vector<std::string> texts;
    for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
        // Another process's list: its text comes over as UTF-16.
        wchar_t text[512] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < 512)
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(std::string(text, text + wcslen(text)));
    }
    return texts;
}

// A tool's name emptied in place (selected, Delete, Enter) would be a
// blank line in the list and a blank command on the Tools menu: the entry
// keeps its name, as a new entry left empty is not added.
TEST_F(CustomizeTest, AToolNameEmptiedInPlaceIsKept)
{
    HWND sheet = nullptr, page = nullptr, list = nullptr;
    ASSERT_TRUE(OpenToolsPage(sheet, page, list));
    int nExplorer = -1;
    HWND itemEdit = EditNameInPlace(list, "Explorer", nExplorer);
    ASSERT_GE(nExplorer, 0) << "the second tool of a first start";
    ASSERT_NE(itemEdit, nullptr) << "no in-place edit";
    qmtest::SendChord({VK_HOME});
    qmtest::SendChord({VK_SHIFT, VK_END});
    qmtest::SendChord({VK_DELETE});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(itemEdit).empty(); }, 5000));
    qmtest::SendChord({VK_RETURN});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(itemEdit); }, 5000));
    EXPECT_EQ((std::vector<std::string>{"Command Prompt", "Explorer"}), ListTexts(list));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), nExplorer);
    EXPECT_EQ(qmtest::WindowTextOf(GetDlgItem(page, IDC_TOOLS_COMMAND)), "explorer.exe") << "still its tool";
    ASSERT_TRUE(IsWindow(sheet)) << "Enter ended the edit, not the dialog";
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());

    std::string bytes = StoredTools();
    ASSERT_GE(bytes.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 2) << "still two tools";
    EXPECT_NE(bytes.find(std::string(1, '\x08') + "Explorer"), std::string::npos) << e2e::Hex(bytes, 200);
}

// Insert starts a new entry and Escape takes it away again, leaving no
// entry selected: the fields then belong to no tool, so they show nothing
// and take no typing (before, they went on showing the tool selected
// before, and what was typed into them was lost).
TEST_F(CustomizeTest, ANewToolCancelledWithEscapeLeavesTheFieldsEmpty)
{
    HWND sheet = nullptr, page = nullptr, list = nullptr;
    ASSERT_TRUE(OpenToolsPage(sheet, page, list));
    const int nExplorer = FindListText(list, "Explorer");
    ASSERT_GE(nExplorer, 0) << "the second tool of a first start";
    RECT rc = {};
    ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, nExplorer, reinterpret_cast<LPARAM>(&rc)), LB_ERR);
    qmtest::ClickInWindow(list, POINT{rc.left + 8, (rc.top + rc.bottom) / 2});
    HWND command = GetDlgItem(page, IDC_TOOLS_COMMAND);
    ASSERT_TRUE(qmtest::WaitUntil(
        [&] { return qmtest::FocusOnThreadOf(list) == list && qmtest::WindowTextOf(command) == "explorer.exe"; }, 5000));
    auto itemEdit = [&] {
        for (HWND h : qmtest::DescendantsOfClass(page, "Edit", true))
            if (GetDlgCtrlID(h) == 101)
                return h;
        return HWND(nullptr);
    };
    qmtest::SendChord({VK_INSERT});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return itemEdit() != nullptr; }, 5000)) << "no in-place edit";
    qmtest::SendChord({VK_ESCAPE});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return itemEdit() == nullptr; }, 5000));
    EXPECT_TRUE(IsWindow(sheet)) << "Escape ended the edit, not the dialog";
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindowEnabled(command); }, 5000)) << "no tool to type into";
    EXPECT_EQ(qmtest::WindowTextOf(command), "");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_TOOLS_ARGS)));
    // The tool chosen again shows its own fields (the click away from the
    // first one, so that the two make no double click).
    qmtest::ClickInWindow(list, POINT{rc.left + 40, (rc.top + rc.bottom) / 2});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(command) == "explorer.exe"; }, 5000));
    EXPECT_TRUE(IsWindowEnabled(command));
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());
}

// The browse button beside an edit of the page: level with it, after it.
HWND BrowseButtonOf(HWND page, int editId)
{
    RECT rcEdit;
    GetWindowRect(GetDlgItem(page, editId), &rcEdit);
    for (HWND h = GetWindow(page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        RECT rc;
        GetWindowRect(h, &rc);
        if (GetDlgCtrlID(h) == QX_IDC_BROWSE_BUTTON && rc.top == rcEdit.top && rc.left >= rcEdit.right)
            return h;
    }
    return nullptr;
}

TEST_F(CustomizeTest, TheToolsCommandIsChosenThroughItsBrowseButton)
{
    ASSERT_TRUE(Start());
    HWND sheet = OpenSheet(kCmdCustomize);
    ASSERT_TRUE(sheet);
    HWND page = Page(sheet);
    // The first tool of a first start is selected; each edit has its button.
    for (int id : {IDC_TOOLS_COMMAND, IDC_TOOLS_ARGS, IDC_TOOLS_FOLDER}) {
        HWND button = BrowseButtonOf(page, id);
        ASSERT_TRUE(button) << "edit " << id;
        EXPECT_TRUE(IsWindowVisible(button) && IsWindowEnabled(button)) << "edit " << id;
    }
    HWND command = GetDlgItem(page, IDC_TOOLS_COMMAND);
    ASSERT_EQ(qmtest::WindowTextOf(command), "cmd.exe");

    qmtest::ClickInWindow(BrowseButtonOf(page, IDC_TOOLS_COMMAND), POINT{4, 4});
    HWND open = WaitDialog("Open", 15000);
    ASSERT_TRUE(open) << "the button opened no file dialog";
    // The file name box of the dialog takes the program's path.
    HWND name = nullptr;
    for (HWND h : qmtest::DescendantsOfClass(open, "Edit", true))
        if (IsWindowVisible(h))
            name = h;
    ASSERT_TRUE(name);
    const char kPath[] = "C:\\windows\\notepad.exe";
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kPath));
    PostMessageA(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(open); }, 10000));
    EXPECT_TRUE(qmtest::WaitUntil(
        [&] {
            std::string text = qmtest::WindowTextOf(command);
            std::transform(text.begin(), text.end(), text.begin(), ::tolower);
            return text == "c:\\windows\\notepad.exe";
        },
        10000))
        << qmtest::WindowTextOf(command);
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());
}

// The customize context menu a right click at a point of the screen opens
// (null when none opens).
HWND OpenContextMenu(DWORD pid, POINT pt)
{
    qmtest::RightClickAt(pt);
    HWND menu = nullptr;
    qmtest::WaitUntil(
        [&] {
            for (HWND h : qmtest::TopLevelWindowsOf(pid))
                if (qmtest::WindowClassOf(h) == "QXPPopupBar")
                    menu = h;
            return menu != nullptr;
        },
        10000);
    return menu;
}

// The toolbar runs the width of the frame and wraps; what it holds shows in
// its picture: a dropped command changes it, and after a restart the
// toolbar looks as it did when the sheet closed.
TEST_F(CustomizeTest, ACommandDroppedOnTheToolbarStaysAfterARestart)
{
    HWND main = nullptr, toolbar = nullptr;
    ASSERT_TRUE(StartOnToolbar(main, toolbar));
    const qmtest::Picture before = ShotOf(toolbar);
    HWND sheet = OpenSheetBelow(kCmdCreateToolbars, toolbar);
    ASSERT_TRUE(sheet);
    RECT rcBar;
    GetWindowRect(toolbar, &rcBar);
    HWND page = ShowPage(sheet, 1);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return PageIndex(sheet) == 1; }, 5000));
    HWND commands = GetDlgItem(page, QX_CID_COMMANDS_LIST);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(commands, LB_GETCOUNT, 0, 0) > 1; }, 5000));

    // "Open..." (the second command of File) goes after the first row.
    RECT rcItem = qmtest::RemoteListItemRect(commands, 1);
    POINT from = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
    ClientToScreen(commands, &from);
    POINT end = {rcBar.right - 3, rcBar.top + 12};
    qmtest::DragFromTo(from, end, [](DWORD ms) { Sleep(ms); });
    // The new button shows at once, in the toolbar's second row, while the
    // sheet still runs: the screen as the toolbar left it, not redrawn.
    ASSERT_TRUE(qmtest::WaitUntil(
        [&] {
            qmtest::ParkPointer();
            return !SamePicture(qmtest::CaptureWindow(toolbar), before);
        },
        10000))
        << "the toolbar shows no dropped command";


    // A right click on the dropped button, the first of the second row,
    // opens the customize menu: the frame takes clicks while the sheet runs.
    GetWindowRect(toolbar, &rcBar);
    POINT dropped = {rcBar.left + 22, rcBar.top + (rcBar.bottom - rcBar.top) * 3 / 4};
    HWND menu = OpenContextMenu(m_prog.Pid(), dropped);
    ASSERT_TRUE(menu) << "no context menu on the toolbar";
    qmtest::SaveWindowShot(menu, QM_BIN_DIR, "qmate-customize-context-menu.png");
    qmtest::SendChord({VK_ESCAPE});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindowVisible(menu); }, 5000));
    ASSERT_TRUE(CloseSheet(sheet));
    const qmtest::Picture closed = ShotOf(toolbar);
    qmtest::SaveWindowShot(toolbar, QM_BIN_DIR, "qmate-customize-dropped.png");
    ASSERT_TRUE(Close());

    EXPECT_TRUE(RestartShows("Toolbar", closed)) << "the toolbar lost its new buttons in the restart";
    EXPECT_FALSE(SamePicture(closed, before));
    ASSERT_TRUE(Close());
}

// The rightmost column of a bar's picture, within the rows top..bottom, that
// holds a control: a pixel that differs from the bar's own colour in its
// row (taken near the bar's far end, which no control reaches; the end
// itself may hold the bar's chevron). -1 when there is none.
int LastInkColumn(const qmtest::Picture& pic, int top, int bottom)
{
    auto at = [&](int x, int y) {
        const BYTE* p = &pic.rgb[((size_t)y * pic.width + x) * 3];
        return RGB(p[0], p[1], p[2]);
    };
    const int nEnd = pic.width - 24;
    for (int x = nEnd - 1; x >= 0; --x)
        for (int y = std::max(0, top); y < std::min(pic.height, bottom); ++y)
            if (at(x, y) != at(nEnd, y))
                return x;
    return -1;
}

// The last row of a bar's controls: its top and bottom in the picture.
void LastRow(const qmtest::Picture& pic, int& top, int& bottom)
{
    auto inkInRow = [&](int y) { return LastInkColumn(pic, y, y + 1) > 4; };
    bottom = pic.height - 1;
    while (bottom > 0 && !inkInRow(bottom))
        --bottom;
    top = bottom;
    while (top > 0 && inkInRow(top - 1))
        --top;
    ++bottom;
}

// A command dropped past the last control of a bar, on its last row, lands
// there: the bar shows it after that control, also after a restart; in a
// maximised frame that place lies beyond the toolbar's window, in the
// dock. On the toolbar the new button is the Search menu's Goto (a command
// of the text document's menu bar), and a click on it opens its dialog.
TEST_F(CustomizeTest, ACommandDroppedPastTheLastControlOfABarLandsThere)
{
    const std::string path = WriteFile("drop.txt", "one\r\ntwo\r\n");
    for (const char* title : {"Toolbar", "Menu Bar"}) {
        SCOPED_TRACE(title);
        const bool bToolbar = std::string(title) == "Toolbar";
        // A document for the toolbar's Goto; none for the menu bar, which
        // then ends with its last menu (a maximised document would add its
        // window buttons).
        HWND main = Start(bToolbar ? "\"" + path + "\"" : std::string());
        ASSERT_TRUE(main);
        if (bToolbar)
            E2E_REQUIRE_EDITOR(EditorHolding("one\r\ntwo\r\n"));
        PostMessageA(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(qmtest::WaitUntil([&] { return IsZoomed(main) != FALSE; }, 10000));
        HWND bar = ProgramBar(main, title);
        ASSERT_TRUE(bar);
        HWND toolbar = ProgramBar(main, "Toolbar");
        // The buttons take their states at the first idle.
        qmtest::Picture before = ShotOf(bar);
        qmtest::WaitUntil(
            [&] {
                Sleep(200);
                const qmtest::Picture now = ShotOf(bar);
                const bool bSettled = SamePicture(now, before);
                before = now;
                return bSettled;
            },
            10000);
        int top = 0, bottom = 0;
        LastRow(before, top, bottom);
        const int lastInk = LastInkColumn(before, top, bottom);
        ASSERT_GT(lastInk, 0);
        RECT rcBar;
        GetWindowRect(bar, &rcBar);
        // The toolbar of a maximised frame ends before its row of the dock
        // does: the drop goes into the dock, beyond the bar's window. The
        // menu bar runs the width of the frame: the drop goes into it.
        POINT drop = {rcBar.left + lastInk + 30, rcBar.top + (top + bottom) / 2};
        if (bToolbar) {
            RECT rcFrame;
            GetClientRect(main, &rcFrame);
            MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&rcFrame), 2);
            drop.x = rcBar.right + 40;
            ASSERT_LT(drop.x, rcFrame.right) << "the toolbar runs the width of the frame";
        } else {
            ASSERT_LT(lastInk + 80, before.width) << "no room after the last menu";
        }

        HWND sheet = OpenSheetBelow(kCmdCreateToolbars, toolbar);
        ASSERT_TRUE(sheet);
        HWND page = ShowPage(sheet, 1);
        ASSERT_TRUE(qmtest::WaitUntil([&] { return PageIndex(sheet) == 1; }, 5000));
        ASSERT_TRUE(ChooseListText(page, QX_CID_COMMANDS_CATEGORIES, "Search"));
        HWND commands = GetDlgItem(page, QX_CID_COMMANDS_LIST);
        // Find, Replace, Find Next, Find Previous, Find in Files, Goto.
        ASSERT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(commands, LB_GETCOUNT, 0, 0) > 5; }, 5000));
        RECT rcItem = qmtest::RemoteListItemRect(commands, 5);
        POINT from = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
        ClientToScreen(commands, &from);
        qmtest::DragFromTo(from, drop, [](DWORD ms) { Sleep(ms); });
        ASSERT_TRUE(CloseSheet(sheet));
        const qmtest::Picture after = ShotOf(bar);
        qmtest::SaveWindowShot(bar, QM_BIN_DIR, std::string("qmate-customize-dropped-past-") + title + ".png");
        EXPECT_GT(LastInkColumn(after, top, bottom), lastInk + 8) << "nothing landed after the last control";

        if (bToolbar) {
            // The new button is the last one: a click on it runs Goto.
            const POINT button = {rcBar.left + LastInkColumn(after, top, bottom) - 6, drop.y};
            qmtest::ClickAt(button);
            HWND dlg = WaitDialog("Go To Line", 15000);
            EXPECT_TRUE(dlg) << "the dropped button did not run Goto";
            if (dlg) {
                PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                qmtest::WaitUntil([&] { return !IsWindow(dlg); }, 5000);
            }
        }
        ASSERT_TRUE(Close());
        EXPECT_TRUE(RestartShows(title, after)) << "the dropped command went in the restart";
        ASSERT_TRUE(Close());
        m_settings.reset();
        m_settings = std::make_unique<qmtest::ScopedRegistryTree>(HKEY_CURRENT_USER, QM_REGKEY_APP);
    }
}

// A key given on the Keyboard page to a command of the text document's
// menus (View > Block Select Mode) works in a document at once and after a
// restart: Shift with the arrows selects a rectangle.
TEST_F(CustomizeTest, AKeyGivenToBlockSelectModeWorksInADocumentAndAfterARestart)
{
    const std::string text = "abcd\r\nabcd\r\nabcd\r\n";
    const std::string path = WriteFile("block.txt", text);
    auto startOnFile = [&] {
        if (!Start("\"" + path + "\""))
            return RemoteScintilla();
        return EditorHolding(text);
    };
    // From the document's start: Right, then Shift+Down and Shift+Right;
    // 1 when that selects a rectangle.
    auto rectangle = [&](const RemoteScintilla& ed) -> LRESULT {
        if (!FocusEditor(ed))
            return -1;
        ed.Send(2025 /* SCI_GOTOPOS */, 0);
        for (std::initializer_list<WORD> keys : {std::initializer_list<WORD>{VK_RIGHT}, {VK_SHIFT, VK_DOWN},
                                                  {VK_SHIFT, VK_RIGHT}}) {
            const LRESULT before = ed.Send(RemoteScintilla::kGetCurrentPos);
            qmtest::SendChord(keys);
            qmtest::WaitUntil([&] { return ed.Send(RemoteScintilla::kGetCurrentPos) != before; }, 3000);
        }
        return ed.Send(2372 /* SCI_SELECTIONISRECTANGLE */);
    };
    // The chord, once the editor has the focus.
    auto press = [&](const RemoteScintilla& ed) {
        if (FocusEditor(ed))
            qmtest::SendChord({VK_CONTROL, VK_SHIFT, VK_F12});
    };

    RemoteScintilla ed = startOnFile();
    E2E_REQUIRE_EDITOR(ed);
    ASSERT_EQ(0, rectangle(ed));
    HWND sheet = nullptr;
    HWND page = KeyboardPageOn("View", "Block Select Mode", sheet);
    ASSERT_TRUE(page);
    HWND edit = GetDlgItem(page, QX_CID_KEYBOARD_SHORTCUT);
    qmtest::ClickInWindow(edit, POINT{5, 5});
    qmtest::SendChord({VK_CONTROL, VK_SHIFT, VK_F12});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(edit) == "Ctrl+Shift+F12"; }, 5000))
        << qmtest::WindowTextOf(edit);
    Press(page, QX_CID_KEYBOARD_ASSIGN);
    HWND keys = GetDlgItem(page, QX_CID_KEYBOARD_KEYS);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return FindListText(keys, "Ctrl+Shift+F12") >= 0; }, 5000));
    ASSERT_TRUE(CloseSheet(sheet));

    // On, then off again (the mode is a setting that outlives the run).
    press(ed);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return rectangle(ed) == 1; }, 10000)) << "the key did not turn the mode on";
    press(ed);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return rectangle(ed) == 0; }, 10000)) << "the key did not turn the mode off";
    ASSERT_TRUE(CloseDiscarding());

    ed = startOnFile();
    E2E_REQUIRE_EDITOR(ed);
    ASSERT_EQ(0, rectangle(ed));
    press(ed);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return rectangle(ed) == 1; }, 10000)) << "the key did nothing after the restart";
    ASSERT_TRUE(CloseDiscarding());
}

// Find Next given F9 in place of F3 on the Keyboard page: F9 finds the
// next match from the toolbar's find box as it does in the document, and
// F3 no longer does, without a restart.
TEST_F(CustomizeTest, FindNextMovedToAnotherKeyMovesInTheFindBoxAtOnce)
{
    const std::string text = "beta one\r\nbeta two\r\nbeta three\r\n";
    const std::string path = WriteFile("keys.txt", text);
    ASSERT_TRUE(Start("\"" + path + "\""));
    RemoteScintilla ed = EditorHolding(text);
    E2E_REQUIRE_EDITOR(ed);

    HWND sheet = nullptr;
    HWND page = KeyboardPageOn("Search", "Find Next", sheet);
    ASSERT_TRUE(page);
    HWND keys = GetDlgItem(page, QX_CID_KEYBOARD_KEYS);
    ASSERT_EQ((std::vector<std::string>{"F3"}), ListTexts(keys));
    SendMessageA(keys, LB_SETCURSEL, 0, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(QX_CID_KEYBOARD_KEYS, LBN_SELCHANGE), reinterpret_cast<LPARAM>(keys));
    Press(page, QX_CID_KEYBOARD_REMOVE);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return ListTexts(keys).empty(); }, 5000));
    HWND edit = GetDlgItem(page, QX_CID_KEYBOARD_SHORTCUT);
    qmtest::ClickInWindow(edit, POINT{5, 5});
    qmtest::SendChord({VK_F9});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(edit) == "F9"; }, 5000))
        << qmtest::WindowTextOf(edit);
    Press(page, QX_CID_KEYBOARD_ASSIGN);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return ListTexts(keys) == std::vector<std::string>{"F9"}; }, 5000))
        << ::testing::PrintToString(ListTexts(keys));
    ASSERT_TRUE(CloseSheet(sheet));

    // "beta" typed into the find box; Enter finds the first.
    HWND box = ToolbarFindBox();
    ASSERT_TRUE(box) << "no find box on the toolbar";
    HWND boxEdit = GetWindow(box, GW_CHILD);
    ASSERT_TRUE(boxEdit);
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    ASSERT_TRUE(ClickIntoFindBox(box));
    qmtest::TypeText(L"beta\n");
    auto selStart = [&] { return ed.Send(2143 /* SCI_GETSELECTIONSTART */); };
    ASSERT_TRUE(qmtest::WaitUntil([&] { return selStart() == 0 && ed.Send(2145 /* SCI_GETSELECTIONEND */) == 4; },
                                  5000))
        << selStart();
    ASSERT_EQ(qmtest::FocusOnThreadOf(box), boxEdit);

    qmtest::SendChord({VK_F9});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return selStart() == 10; }, 5000))
        << "F9 in the find box left the selection at " << selStart();
    // F3 is nobody's now: it finds nothing (the letter typed after it shows
    // that the box has had the key).
    qmtest::SendChord({VK_F3});
    qmtest::TypeText(L"x");
    ASSERT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(box) == "betax"; }, 5000))
        << qmtest::WindowTextOf(box);
    EXPECT_EQ(10, selStart()) << "F3 still found the next match";
    EXPECT_EQ(qmtest::FocusOnThreadOf(box), boxEdit);
    ASSERT_TRUE(CloseDiscarding());
}

// The first button of a toolbar, in screen coordinates.
POINT FirstButtonOf(HWND toolbar)
{
    RECT rc;
    GetWindowRect(toolbar, &rc);
    return POINT{rc.left + 22, rc.top + 15};
}

// A top-level window of the program of that class and title, visible.
HWND TopWindowTitled(DWORD pid, const std::string& cls, const std::string& title)
{
    for (HWND h : qmtest::TopLevelWindowsOf(pid))
        if (qmtest::WindowClassOf(h) == cls && qmtest::WindowTextOf(h) == title)
            return h;
    return nullptr;
}

// The customize menu of a right click at a point, then its Name box given
// a new text and Enter: the control under the point takes the name.
::testing::AssertionResult RenameAt(DWORD pid, POINT pt, const char* name)
{
    HWND menu = OpenContextMenu(pid, pt);
    if (!menu)
        return ::testing::AssertionFailure() << "no customize menu";
    HWND box = nullptr;
    bool found = qmtest::WaitUntil(
        [&] {
            for (HWND h : qmtest::DescendantsOfClass(menu, "", true))
                box = h;
            return box != nullptr;
        },
        5000);
    if (!found)
        return ::testing::AssertionFailure() << "no name box";
    // A click in the box, a new text and Enter. A click that comes while
    // the menu is still taking over the mouse may be lost: click again.
    auto focus = [&] {
        GUITHREADINFO gti = {sizeof(gti)};
        return GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &gti) ? gti.hwndFocus : nullptr;
    };
    bool focused = false;
    for (int attempt = 0; attempt < 3 && !focused; ++attempt) {
        qmtest::ClickInWindow(box, POINT{5, 5});
        focused = qmtest::WaitUntil([&] { return focus() == box; }, 2000);
    }
    if (!focused)
        return ::testing::AssertionFailure() << "the name box took no focus: " << qmtest::WindowClassOf(box) << " focus "
                                             << qmtest::WindowClassOf(focus()) << " " << qmtest::WindowTextOf(focus());
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
    qmtest::SendChord({VK_RETURN});
    if (!qmtest::WaitUntil([&] { return !IsWindowVisible(menu); }, 5000))
        return ::testing::AssertionFailure() << "the menu stayed";
    return ::testing::AssertionSuccess();
}

} // namespace

namespace {

using qmtest::RemoteScintilla;

// A toolbar button dragged with Ctrl onto the menu bar is copied: the
// toolbar keeps it and the menu bar shows it too, also after a restart.
TEST_F(CustomizeTest, ACtrlDragCopiesAButtonToAnotherBarAndBothStayAfterARestart)
{
    HWND main = Start();
    ASSERT_TRUE(main);
    HWND toolbar = ProgramBar(main, "Toolbar");
    HWND menubar = ProgramBar(main, "Menu Bar");
    ASSERT_TRUE(toolbar && menubar);
    const qmtest::Picture toolBefore = ShotOf(toolbar);
    const qmtest::Picture menuBefore = ShotOf(menubar);
    HWND sheet = OpenSheetBelow(kCmdCreateToolbars, toolbar);
    ASSERT_TRUE(sheet);
    RECT rcMenu;
    GetWindowRect(menubar, &rcMenu);

    // Down on the first button and over to the menu bar's free end; then
    // Ctrl (after the moves: a pointer entering another window takes the
    // display's keyboard state again), which the drag shows with its copy
    // cursor, and up where the pointer is.
    const POINT from = FirstButtonOf(toolbar);
    const POINT to = {rcMenu.right - 40, (rcMenu.top + rcMenu.bottom) / 2};
    auto cursor = [] {
        CURSORINFO info = {sizeof(info)};
        return GetCursorInfo(&info) ? info.hCursor : nullptr;
    };
    qmtest::MouseEventAt(from, MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 12; ++i) {
        Sleep(30);
        qmtest::MouseEventAt(POINT{from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12},
                             MOUSEEVENTF_MOVE);
    }
    // A loaded program may still be working through the moves: take the
    // drag's cursor once it has stayed the same for a while, so the change
    // looked for below is the one Ctrl makes. The program's answers come
    // after the display's pointer events have reached it too (it reads
    // them before it looks at its messages): none of them then comes after
    // Ctrl to take the keyboard state back.
    HCURSOR moving = cursor();
    qmtest::WaitUntil(
        [&] {
            Sleep(300);
            const HCURSOR now = cursor();
            const bool bSettled = now == moving;
            moving = now;
            return bSettled;
        },
        10000);
    ASSERT_TRUE(qmtest::Answered(main));
    moving = cursor();
    INPUT input = qmtest::KeyInput(VK_CONTROL, false);
    SendInput(1, &input, sizeof(INPUT));
    EXPECT_TRUE(qmtest::WaitUntil([&] { return cursor() != moving; }, 5000)) << "no copy cursor";
    ASSERT_TRUE(qmtest::Answered(main));
    EXPECT_NE(cursor(), moving) << "the copy cursor went back to the drag's";
    input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof(INPUT));
    qmtest::WaitUntil([&] { return !SamePicture(ShotOf(menubar), menuBefore); }, 10000);
    input = qmtest::KeyInput(VK_CONTROL, true);
    SendInput(1, &input, sizeof(INPUT));
    ASSERT_TRUE(CloseSheet(sheet));

    const qmtest::Picture menuCopied = ShotOf(menubar);
    EXPECT_FALSE(SamePicture(menuCopied, menuBefore)) << "the menu bar shows no copy";
    EXPECT_TRUE(SamePicture(ShotOf(toolbar), toolBefore)) << "the toolbar lost its button";
    qmtest::SaveWindowShot(menubar, QM_BIN_DIR, "qmate-customize-copied.png");
    ASSERT_TRUE(Close());

    if (!RestartShows("Menu Bar", menuCopied)) {
        ADD_FAILURE() << "the menu bar lost the copy in the restart";
        qmtest::SaveWindowShot(ProgramBar(Main(), "Menu Bar"), QM_BIN_DIR, "qmate-customize-copied-restarted.png");
    }
    toolbar = ProgramBar(Main(), "Toolbar");
    ASSERT_TRUE(toolbar);
    // The buttons take their states at the program's first idle: wait for it.
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SamePicture(ShotOf(toolbar), toolBefore); }, 30000))
        << "the toolbar lost its button in the restart";
    ASSERT_TRUE(Close());
}

// A button renamed through the Name box of the customize menu, shown with
// its caption ("Image and Text"), keeps the name after a restart.
TEST_F(CustomizeTest, ANameGivenInTheCustomizeMenuSurvivesARestart)
{
    HWND main = nullptr, toolbar = nullptr;
    ASSERT_TRUE(StartOnToolbar(main, toolbar));
    HWND sheet = OpenSheetBelow(kCmdCreateToolbars, toolbar);
    ASSERT_TRUE(sheet);
    const POINT button = FirstButtonOf(toolbar);
    const qmtest::Picture iconOnly = ShotOf(toolbar);
    HWND menu = OpenContextMenu(m_prog.Pid(), button);
    ASSERT_TRUE(menu);
    qmtest::SendChord({'A'}); // Image &and Text
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !SamePicture(ShotOf(toolbar), iconOnly); }, 10000))
        << "the button shows no caption";
    const qmtest::Picture captioned = ShotOf(toolbar);
    // Beside the first click: two at one place would make a double click.
    ASSERT_TRUE(RenameAt(m_prog.Pid(), POINT{button.x + 10, button.y}, "Renamed"));
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !SamePicture(ShotOf(toolbar), captioned); }, 10000))
        << "the caption did not change";
    ASSERT_TRUE(CloseSheet(sheet));
    const qmtest::Picture renamed = ShotOf(toolbar);
    qmtest::SaveWindowShot(toolbar, QM_BIN_DIR, "qmate-customize-renamed.png");
    ASSERT_TRUE(Close());

    EXPECT_TRUE(RestartShows("Toolbar", renamed)) << "the name did not survive the restart";
    ASSERT_TRUE(Close());
}


// The editor's context menu as the user edits it on the Menus page: shown
// in a floating bar beside the sheet, its first item renamed through the
// customize menu and its last one dropped off the bars. The editor then
// pops up the edited menu, and does so after a restart.
TEST_F(CustomizeTest, AContextMenuEditedOnTheMenusPageIsWhatTheEditorShows)
{
    const std::string path = WriteFile("context.txt", "abc");
    auto startOnFile = [&] {
        if (!Start("\"" + path + "\""))
            return RemoteScintilla();
        return EditorHolding("abc");
    };
    // The editor's menu after an "x" typed before "abc": its window, or null.
    auto openEditorMenu = [&](const RemoteScintilla& ed) -> HWND {
        if (!FocusEditor(ed) || ed.Text() != "abc")
            return nullptr;
        qmtest::TypeText(L"x");
        if (!qmtest::WaitUntil([&] { return ed.Text() == "xabc"; }, 5000))
            return nullptr;
        PostMessageA(ed.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(60, 8));
        HWND menu = nullptr;
        qmtest::WaitUntil([&] { return (menu = TopWindowTitled(m_prog.Pid(), "QXPPopupBar", "Editor")) != nullptr; },
                          10000);
        return menu;
    };
    auto heightOf = [](HWND h) {
        RECT rc;
        GetWindowRect(h, &rc);
        return rc.bottom - rc.top;
    };

    RemoteScintilla ed = startOnFile();
    E2E_REQUIRE_EDITOR(ed);
    HWND menu = openEditorMenu(ed);
    ASSERT_TRUE(menu) << "the editor showed no command-bar menu titled Editor";
    const int nProgramHeight = heightOf(menu);
    // Its Undo takes the "x" back.
    qmtest::SendChord({'U'});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return ed.Text() == "abc"; }, 5000)) << "[" << ed.Text() << "]";

    HWND sheet = OpenSheet(kCmdEditMenus);
    ASSERT_TRUE(sheet);
    HWND page = Page(sheet);
    // The application menus: the default one, then the text document's,
    // named and described by its document template ("Untitled", the name
    // new text documents get, and "Text Document"); it is the one shown.
    HWND show = GetDlgItem(page, QX_CID_MENUS_SHOW);
    std::vector<std::string> menus;
    for (LRESULT i = 0; i < SendMessageA(show, CB_GETCOUNT, 0, 0); ++i) {
        // Another process's list: its text comes over as UTF-16.
        wchar_t text[256] = {};
        SendMessageW(show, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        menus.push_back(std::string(text, text + wcslen(text)));
    }
    EXPECT_EQ((std::vector<std::string>{"Default menu", "Untitled"}), menus);
    EXPECT_EQ(1, SendMessageA(show, CB_GETCURSEL, 0, 0));
    EXPECT_EQ("Text Document", qmtest::WindowTextOf(GetDlgItem(page, QX_CID_MENUS_DESCRIPTION)));
    // The sheet opens at the screen's left edge: the bar stands beside its
    // right edge then.
    RECT rcSheet, rcBar;
    GetWindowRect(sheet, &rcSheet);
    ASSERT_TRUE(ChooseComboText(page, QX_CID_MENUS_CONTEXT, "Editor"));
    HWND bar = nullptr;
    ASSERT_TRUE(qmtest::WaitUntil([&] { return (bar = TopWindowTitled(m_prog.Pid(), "QXPToolBar", "Editor")) != nullptr; },
                                  10000))
        << "no floating bar shows the editor's menu";
    GetWindowRect(bar, &rcBar);
    EXPECT_EQ(rcBar.top, rcSheet.top);
    EXPECT_TRUE(rcBar.right == rcSheet.left || rcBar.left == rcSheet.right)
        << rcBar.left << ".." << rcBar.right << " beside " << rcSheet.left << ".." << rcSheet.right;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, QX_CID_MENUS_CONTEXT_RESET)));
    qmtest::SaveWindowShot(bar, QM_BIN_DIR, "qmate-customize-context-bar.png");

    // Undo, the first item, becomes "&Go back".
    const qmtest::Picture shown = ShotOf(bar);
    ASSERT_TRUE(RenameAt(m_prog.Pid(), POINT{rcBar.left + 40, rcBar.top + 31}, "&Go back"));
    ASSERT_TRUE(IsWindowVisible(sheet) && IsWindowVisible(bar)) << "the sheet or the bar closed";
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !SamePicture(ShotOf(bar), shown); }, 5000)) << "the name did not change";
    qmtest::SaveWindowShot(bar, QM_BIN_DIR, "qmate-customize-context-bar-renamed.png");
    // The last item goes: dropped on the document, off every bar.
    RECT rcEditor;
    GetWindowRect(ed.Handle(), &rcEditor);
    const int nBarHeight = heightOf(bar);
    qmtest::DragFromTo(POINT{rcBar.left + 40, rcBar.bottom - 36},
                       POINT{(rcEditor.left + rcEditor.right) / 2, rcEditor.bottom - 20}, [](DWORD ms) { Sleep(ms); });
    ASSERT_TRUE(qmtest::WaitUntil([&] { return IsWindowVisible(bar) && heightOf(bar) < nBarHeight; }, 5000))
        << "the last item stayed";
    qmtest::SaveWindowShot(bar, QM_BIN_DIR, "qmate-customize-context-bar-edited.png");
    ASSERT_TRUE(CloseSheet(sheet));

    // The editor shows the edited menu: one item less, and G undoes.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "before the restart" : "after the restart");
        if (run == 1) {
            ASSERT_TRUE(CloseDiscarding());
            ed = startOnFile();
            E2E_REQUIRE_EDITOR(ed);
        }
        menu = openEditorMenu(ed);
        ASSERT_TRUE(menu);
        EXPECT_LT(heightOf(menu), nProgramHeight);
        qmtest::SendChord({'G'});
        EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Text() == "abc"; }, 5000)) << "[" << ed.Text() << "]";
    }
    ASSERT_TRUE(CloseDiscarding());
}

// The stored shortcut table (value "Accelerators", six bytes an entry);
// empty when it is missing or not whole entries.
std::vector<ACCEL> StoredShortcuts()
{
    DWORD type = 0;
    std::vector<BYTE> data;
    std::vector<ACCEL> entries;
    if (!qmtest::ReadRegistryValue(HKEY_CURRENT_USER, e2e::SettingsKey("CommandBars").c_str(), "Accelerators", type,
                                   data) ||
        type != REG_BINARY || data.size() % 6 != 0)
        return entries;
    for (size_t i = 0; i < data.size(); i += 6)
        entries.push_back(ACCEL{data[i], static_cast<WORD>(data[i + 2] | data[i + 3] << 8),
                                static_cast<WORD>(data[i + 4] | data[i + 5] << 8)});
    return entries;
}

// An entry for Ctrl and the key (FNOINVERT aside).
bool IsCtrl(const ACCEL& entry, WORD key)
{
    return (entry.fVirt & ~FNOINVERT) == (FVIRTKEY | FCONTROL) && entry.key == key;
}

// A shortcut taken off a command on the Keyboard page stays off: the stored
// table no longer has it, and the page shows none after a restart.
TEST_F(CustomizeTest, AShortcutRemovedOnTheKeyboardPageStaysRemovedAfterARestart)
{
    ASSERT_TRUE(Start());
    HWND sheet = nullptr;
    HWND page = KeyboardPageOn("File", "Save", sheet);
    ASSERT_TRUE(page) << "commands: " << ::testing::PrintToString(sheet ? ListTexts(GetDlgItem(Page(sheet), QX_CID_KEYBOARD_COMMANDS)) : std::vector<std::string>());
    HWND keys = GetDlgItem(page, QX_CID_KEYBOARD_KEYS);
    ASSERT_EQ((std::vector<std::string>{"Ctrl+S"}), ListTexts(keys));
    SendMessageA(keys, LB_SETCURSEL, 0, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(QX_CID_KEYBOARD_KEYS, LBN_SELCHANGE), reinterpret_cast<LPARAM>(keys));
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(page, QX_CID_KEYBOARD_REMOVE)));
    Press(page, QX_CID_KEYBOARD_REMOVE);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return ListTexts(keys).empty(); }, 5000));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, QX_CID_KEYBOARD_REMOVE)));
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());

    const std::vector<ACCEL> stored = StoredShortcuts();
    ASSERT_FALSE(stored.empty());
    // Save is 57603; Ctrl+S stays nobody's.
    for (const ACCEL& entry : stored) {
        EXPECT_NE(57603, entry.cmd) << "Save keeps a shortcut";
        EXPECT_FALSE(IsCtrl(entry, 'S')) << "Ctrl+S for " << entry.cmd;
    }

    ASSERT_TRUE(Start());
    page = KeyboardPageOn("File", "Save", sheet);
    ASSERT_TRUE(page);
    EXPECT_TRUE(ListTexts(GetDlgItem(page, QX_CID_KEYBOARD_KEYS)).empty());
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());
}


// Keys pressed in the shortcut box are what it shows, also those that are
// the mnemonics of the sheet's tabs (the sheet stays on its Keyboard page),
// and one already taken replaces its old command when the user says so.
TEST_F(CustomizeTest, TheShortcutBoxTakesTheKeysTheUserPresses)
{
    ASSERT_TRUE(Start());
    HWND sheet = nullptr;
    HWND page = KeyboardPageOn("File", "Save", sheet);
    ASSERT_TRUE(page);
    const int nKeyboardPage = PageIndex(sheet);
    HWND edit = GetDlgItem(page, QX_CID_KEYBOARD_SHORTCUT);
    struct Case {
        std::initializer_list<WORD> chord;
        const char* shown;
    };
    const Case cases[] = {
        {{VK_MENU, 'C'}, "Alt+C"},
        {{VK_MENU, 'O'}, "Alt+O"},
        {{VK_MENU, 'K'}, "Alt+K"},
        {{VK_CONTROL, VK_MENU, 'T'}, "Ctrl+Alt+T"},
        {{VK_SHIFT, VK_ESCAPE}, "Shift+Esc"},
        {{VK_F12}, "F12"},
        {{VK_ESCAPE}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        qmtest::ClickInWindow(edit, POINT{5, 5});
        ASSERT_TRUE(qmtest::WaitUntil([&] { return GetFocus() == edit || qmtest::Answered(sheet); }, 5000));
        qmtest::SendChord(c.chord);
        qmtest::Answered(sheet);
        EXPECT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(edit) == c.shown; }, 5000))
            << "[" << qmtest::WindowTextOf(edit) << "]";
        EXPECT_EQ(nKeyboardPage, PageIndex(sheet));
        EXPECT_TRUE(IsWindowVisible(sheet));
    }

    // Ctrl+N, New's, goes to Save after a Yes.
    qmtest::ClickInWindow(edit, POINT{5, 5});
    qmtest::SendChord({VK_CONTROL, 'N'});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(edit) == "Ctrl+N"; }, 5000));
    Press(page, QX_CID_KEYBOARD_ASSIGN);
    EXPECT_NE(Answer(IDYES).find("This shortcut is currently assigned."), std::string::npos);
    HWND keys = GetDlgItem(page, QX_CID_KEYBOARD_KEYS);
    // In table order: the new entry took the place of New's.
    ASSERT_TRUE(qmtest::WaitUntil([&] { return ListTexts(keys) == std::vector<std::string>{"Ctrl+N", "Ctrl+S"}; }, 5000))
        << ::testing::PrintToString(ListTexts(keys));
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());

    // One Ctrl+N in the stored table, Save's (57603).
    std::vector<int> ctrlN;
    for (const ACCEL& entry : StoredShortcuts())
        if (IsCtrl(entry, 'N'))
            ctrlN.push_back(entry.cmd);
    EXPECT_EQ(std::vector<int>{57603}, ctrlN);
}


// A new toolbar renamed (a taken name is refused) and hidden by its check
// box keeps its name and stays hidden after a restart; so does the
// program's own toolbar.
TEST_F(CustomizeTest, ToolbarsRenamedAndHiddenOnTheToolbarsPageStaySoAfterARestart)
{
    HWND main = Start();
    ASSERT_TRUE(main);
    HWND sheet = OpenSheet(kCmdCreateToolbars);
    ASSERT_TRUE(sheet);
    HWND page = Page(sheet);
    HWND list = GetDlgItem(page, QX_CID_TOOLBARS_LIST);
    Press(page, QX_CID_TOOLBARS_NEW);
    HWND dlg = WaitDialog("New Toolbar");
    ASSERT_TRUE(dlg);
    Press(dlg, IDOK);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return FindListText(list, "Custom 1") >= 0; }, 10000));

    ASSERT_TRUE(ChooseListText(page, QX_CID_TOOLBARS_LIST, "Custom 1"));
    Press(page, QX_CID_TOOLBARS_RENAME);
    dlg = WaitDialog("Rename Toolbar");
    ASSERT_TRUE(dlg);
    SendMessageA(GetDlgItem(dlg, QX_CID_NEW_TOOLBAR_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Toolbar"));
    Press(dlg, IDOK);
    EXPECT_NE(Answer(IDOK).find("A toolbar named 'Toolbar' already exists."), std::string::npos);
    ASSERT_TRUE(IsWindow(dlg)) << "the dialog stays";
    SendMessageA(GetDlgItem(dlg, QX_CID_NEW_TOOLBAR_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Mine"));
    Press(dlg, IDOK);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return FindListText(list, "Mine") >= 0 && FindListText(list, "Custom 1") < 0; },
                                  10000));

    // Each check box clicked off: the bar goes from the frame.
    for (const char* title : {"Mine", "Toolbar"}) {
        SCOPED_TRACE(title);
        const int nItem = FindListText(list, title);
        ASSERT_GE(nItem, 0);
        RECT rc = {};
        ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rc)), LB_ERR);
        qmtest::ClickInWindow(list, POINT{rc.left + 2 + (rc.bottom - rc.top) / 2, (rc.top + rc.bottom) / 2});
        EXPECT_TRUE(qmtest::WaitUntil(
            [&] {
                HWND bar = ProgramBar(main, title);
                return bar == nullptr || !IsWindowVisible(bar);
            },
            10000))
            << "the bar still shows";
    }
    qmtest::SaveWindowShot(sheet, QM_BIN_DIR, "qmate-customize-toolbars-hidden.png");
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());

    main = Start();
    ASSERT_TRUE(main);
    for (const char* title : {"Mine", "Toolbar"}) {
        HWND bar = ProgramBar(main, title);
        EXPECT_TRUE(bar == nullptr || !IsWindowVisible(bar)) << title << " shows again";
    }
    sheet = OpenSheet(kCmdCreateToolbars);
    ASSERT_TRUE(sheet);
    list = GetDlgItem(Page(sheet), QX_CID_TOOLBARS_LIST);
    EXPECT_GE(FindListText(list, "Mine"), 0) << ::testing::PrintToString(ListTexts(list));
    EXPECT_LT(FindListText(list, "Custom 1"), 0);
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());
}


// A button dragged off the program's toolbar onto the document goes; the
// Toolbars page's Reset brings the toolbar back as the program made it,
// and so it stays after a restart.
TEST_F(CustomizeTest, AButtonDraggedOffTheToolbarGoesAndResetBringsItBack)
{
    HWND main = nullptr, toolbar = nullptr;
    ASSERT_TRUE(StartOnToolbar(main, toolbar));
    const qmtest::Picture original = ShotOf(toolbar);
    HWND sheet = OpenSheetBelow(kCmdCreateToolbars, toolbar);
    ASSERT_TRUE(sheet);
    RECT rcMain, rcSheet;
    GetWindowRect(main, &rcMain);
    GetWindowRect(sheet, &rcSheet);
    // A point of the frame's client area beside the sheet.
    const POINT drop{(rcSheet.right + rcMain.right) / 2, (rcMain.top + rcMain.bottom) / 2};
    qmtest::DragFromTo(FirstButtonOf(toolbar), drop, [](DWORD ms) { Sleep(ms); });
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !SamePicture(ShotOf(toolbar), original); }, 10000))
        << "the button stayed";
    qmtest::SaveWindowShot(toolbar, QM_BIN_DIR, "qmate-customize-button-dropped.png");

    HWND page = Page(sheet);
    ASSERT_TRUE(ChooseListText(page, QX_CID_TOOLBARS_LIST, "Toolbar"));
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(page, QX_CID_TOOLBARS_RESET)));
    Press(page, QX_CID_TOOLBARS_RESET);
    EXPECT_NE(Answer(IDOK).find("Are you sure you want to reset the changes made to the 'Toolbar' toolbar?"),
              std::string::npos);
    ASSERT_TRUE(CloseSheet(sheet));
    // Out of customize mode (which lays out every button, enabled).
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SamePicture(ShotOf(toolbar), original); }, 10000))
        << "Reset did not bring the button back";
    qmtest::SaveWindowShot(toolbar, QM_BIN_DIR, "qmate-customize-toolbar-reset.png");
    ASSERT_TRUE(Close());

    EXPECT_TRUE(RestartShows("Toolbar", original)) << "the reset toolbar changed in the restart";
    ASSERT_TRUE(Close());
}

// Tools moved and deleted on the Tools page: the stored list keeps the
// page's order, and each entry keeps its own command through the move.
TEST_F(CustomizeTest, ToolsMovedAndDeletedOnTheToolsPageAreStoredInTheirNewOrder)
{
    HWND sheet = nullptr, page = nullptr, list = nullptr;
    ASSERT_TRUE(OpenToolsPage(sheet, page, list));
    ASSERT_EQ((std::vector<std::string>{"Command Prompt", "Explorer"}), ListTexts(list));
    HWND strip = GetDlgItem(page, QX_IDC_EDIT_LIST_STRIP);
    ASSERT_TRUE(strip);
    auto pressStrip = [&](int id) {
        PostMessageA(strip, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(strip, id)));
    };
    ASSERT_TRUE(ChooseListText(page, IDC_TOOLS_LIST, "Command Prompt"));
    pressStrip(QX_IDS_EDITLIST_DOWN);
    ASSERT_TRUE(qmtest::WaitUntil(
        [&] { return ListTexts(list) == std::vector<std::string>{"Explorer", "Command Prompt"}; }, 5000));
    EXPECT_EQ(1, SendMessageA(list, LB_GETCURSEL, 0, 0));
    EXPECT_EQ("cmd.exe", qmtest::WindowTextOf(GetDlgItem(page, IDC_TOOLS_COMMAND)));
    // Arguments longer than a one-byte length can say.
    const std::string args = "/k echo $FileName " + std::string(300, 'x');
    SendMessageA(GetDlgItem(page, IDC_TOOLS_ARGS), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args.c_str()));
    ASSERT_TRUE(ChooseListText(page, IDC_TOOLS_LIST, "Explorer"));
    EXPECT_EQ("explorer.exe", qmtest::WindowTextOf(GetDlgItem(page, IDC_TOOLS_COMMAND)));
    EXPECT_EQ("", qmtest::WindowTextOf(GetDlgItem(page, IDC_TOOLS_ARGS)));
    pressStrip(QX_IDS_EDITLIST_DELETE);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return ListTexts(list) == std::vector<std::string>{"Command Prompt"}; }, 5000));
    EXPECT_EQ("cmd.exe", qmtest::WindowTextOf(GetDlgItem(page, IDC_TOOLS_COMMAND)));
    EXPECT_EQ(args, qmtest::WindowTextOf(GetDlgItem(page, IDC_TOOLS_ARGS)));
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());

    // One tool: menu text, arguments, command, folder.
    const std::string expected = std::string("\x01\x00", 2) + "\x0e" "Command Prompt" + "\xff" +
                                 static_cast<char>(args.size() & 0xFF) + static_cast<char>(args.size() >> 8) + args +
                                 "\x07" "cmd.exe" + std::string("\x00", 1);
    EXPECT_EQ(expected, StoredTools()) << e2e::Hex(StoredTools(), 200);

    ASSERT_TRUE(OpenToolsPage(sheet, page, list));
    EXPECT_EQ((std::vector<std::string>{"Command Prompt"}), ListTexts(list));
    EXPECT_EQ(args, qmtest::WindowTextOf(GetDlgItem(page, IDC_TOOLS_ARGS)));
    ASSERT_TRUE(CloseSheet(sheet));
    ASSERT_TRUE(Close());
}

} // namespace
