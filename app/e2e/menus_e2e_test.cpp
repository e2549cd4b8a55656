// The menu bar of the running editor and its status line: the hot menu
// item's prompt shows in the status bar while the menu is open, and the
// idle text comes back once it closes; Enter runs the item the keyboard
// chose in a menu the mouse opened. The frame's commands as the user
// meets them: help, Block Select, the print preview and its toolbar, the
// progress bar of the status line.
#include "qmate_fixture.h"

#include <commctrl.h>

#include <qmtest/mouse.h>
#include <qmtest/screenshot.h>

namespace {

using e2e::PromptOf;
using e2e::QmateTest;
using e2e::RemoteScintilla;

// Command ids of the menu items and the windows the tests reach.
enum : UINT {
    kCmdFileOpen = 0xE101,
    kCmdFileOpenHex = 32790,
    kCmdHelpTopics = 32827,
    kCmdHelpContents = 32828,
    kCmdHelpIndex = 0xE142,
    kCmdHelpSearch = 32830,
    kCmdBlockSelect = 9008,
    kCmdTidyProperties = 1302,
    kCmdPrintPreview = 0xE109,
    kCmdPreviewClose = 0xE300,
    kPreviewToolBarId = 0xE800,
    kPreviewPane = 0xE900,
    kProgressPane = 131,
};

// Editing-component messages the tests read.
enum : UINT {
    kSciSelectionIsRectangle = 2372,
    kSciGetSelections = 2570,
    kSciGotoPos = 2025
};

void PressKey(WORD vk)
{
    qmtest::SendChord({vk});
}

TEST_F(QmateTest, HotMenuItemPromptShowsInTheStatusBarUntilTheMenuCloses)
{
    std::string openPrompt = PromptOf(m_exe, kCmdFileOpen);
    std::string hexPrompt = PromptOf(m_exe, kCmdFileOpenHex);
    ASSERT_FALSE(openPrompt.empty());
    ASSERT_FALSE(hexPrompt.empty());
    ASSERT_NE(openPrompt, hexPrompt);

    HWND main = Start();
    ASSERT_TRUE(main);
    HWND status = StatusBar();
    ASSERT_TRUE(status) << "the main frame has no status bar";
    ASSERT_TRUE(qmtest::BringToForeground(main));
    // The pointer rests over the document area, not over a button whose
    // description would fill the status line.
    RECT rc = {};
    HWND client = qmtest::FirstDescendantOfClass(main, "MDIClient");
    GetWindowRect(client ? client : main, &rc);
    SetCursorPos((rc.left + rc.right) / 2, rc.bottom - 10);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(status) == "Ready"; }, 10000))
        << "status line before the menu: [" << qmtest::WindowTextOf(status) << "]";

    // Alt+F opens the File menu; Down walks its items until Open is hot.
    PostMessageA(main, WM_SYSCOMMAND, SC_KEYMENU, 'f');
    std::string text;
    bool reached = false;
    for (int i = 0; i < 5 && !reached; ++i) {
        PressKey(VK_DOWN);
        reached = qmtest::WaitUntil([&] { return (text = qmtest::WindowTextOf(status)) == openPrompt; }, 1500);
    }
    ASSERT_TRUE(reached) << "the status line shows [" << text << "], not [" << openPrompt << "]";

    // The next item brings its own prompt.
    PressKey(VK_DOWN);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return (text = qmtest::WindowTextOf(status)) == hexPrompt; }, 3000))
        << "the status line shows [" << text << "], not [" << hexPrompt << "]";

    // Esc closes the menu, then leaves the menu bar: the idle text is back.
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return (text = qmtest::WindowTextOf(status)) == "Ready"; }, 5000))
        << "the status line shows [" << text << "] after the menu closed";
    EXPECT_TRUE(Close());
}

// Enter runs the item the keyboard chose in a menu the mouse opened: Tools
// by a click on its title, Up twice (from no item to the last, then the one
// above it) to "Tidy Properties", Enter. The menu goes, the Tidy
// Properties sheet opens and stays until it is answered (the Enter that
// chose it is not its own), once, and no menu comes back after it.
TEST_F(QmateTest, EnterOnAnItemOfAMenuOpenedByTheMouseOpensItsDialog)
{
    std::string tidyPrompt = PromptOf(m_exe, kCmdTidyProperties);
    ASSERT_FALSE(tidyPrompt.empty());
    HWND main = Start();
    ASSERT_TRUE(main);
    HWND status = StatusBar();
    ASSERT_TRUE(status) << "the main frame has no status bar";

    // Where the Tools title is: its menu, opened from the keyboard, hangs
    // below it from its left edge.
    HWND popup = OpenMenuFromKeyboard('T');
    ASSERT_TRUE(popup) << "Alt+T opened no menu";
    RECT rcMenu = {};
    GetWindowRect(popup, &rcMenu);
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return m_prog.FindOtherWindow() == nullptr; }, 5000));
    const POINT title = {rcMenu.left + 12, rcMenu.top - 8};
    ASSERT_EQ(qmtest::WindowTextOf(WindowFromPoint(title)), "Menu Bar");

    qmtest::ClickAt(title);
    HWND menu = nullptr;
    ASSERT_TRUE(qmtest::WaitUntil([&] { return (menu = m_prog.FindOtherWindow()) != nullptr; }, 5000))
        << "a click on Tools opened no menu";
    PressKey(VK_UP);
    PressKey(VK_UP);
    std::string text;
    ASSERT_TRUE(qmtest::WaitUntil([&] { return (text = qmtest::WindowTextOf(status)) == tidyPrompt; }, 5000))
        << "the status line shows [" << text << "], not the prompt of Tidy Properties";
    PressKey(VK_RETURN);

    HWND sheet = WaitDialog("Tidy Properties", 15000);
    ASSERT_TRUE(sheet) << "Enter opened no Tidy Properties sheet";
    ASSERT_TRUE(qmtest::Answered(sheet));
    EXPECT_TRUE(IsWindowVisible(sheet)) << "the sheet closed by itself";
    EXPECT_FALSE(IsWindow(menu) && IsWindowVisible(menu)) << "the menu stayed open";
    qmtest::SaveWindowShot(main, QM_BIN_DIR, "menus-enter-tidy-sheet.png");

    PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(sheet); }, 10000));
    ASSERT_TRUE(qmtest::Answered(main));
    HWND other = m_prog.FindOtherWindow();
    EXPECT_EQ(other, nullptr) << "after the sheet: \"" << qmtest::WindowTextOf(other) << "\"";
    EXPECT_TRUE(Close());
}

// The help commands with no help file installed say so, naming the file,
// in a message of the editor; nothing else shows, and the editor goes on.
TEST_F(QmateTest, HelpCommandsWithoutAHelpFileSaySo)
{
    HWND main = Start();
    ASSERT_TRUE(main);
    auto takeTheMessage = [&] {
        HWND box = WaitDialog("Quillmate", 10000);
        if (!box)
            return std::string("<no message>");
        EXPECT_EQ(GetWindow(box, GW_OWNER), main);
        return TakeMessage();
    };
    for (UINT id : {kCmdHelpTopics, kCmdHelpContents, kCmdHelpIndex, kCmdHelpSearch}) {
        SCOPED_TRACE(id);
        PostCommand(id);
        const std::string said = takeTheMessage();
        EXPECT_NE(said.find("No help is installed: the help file \""), std::string::npos) << said;
        EXPECT_NE(said.find("Qmate.chm\" was not found."), std::string::npos) << said;
        ASSERT_TRUE(qmtest::Answered(main));
        HWND other = m_prog.FindOtherWindow();
        EXPECT_EQ(other, nullptr) << "a window stayed: \"" << qmtest::WindowTextOf(other) << "\"";
        if (other)
            PostMessageA(other, WM_CLOSE, 0, 0);
    }
    // F1 as well.
    ASSERT_TRUE(qmtest::BringToForeground(main));
    PressKey(VK_F1);
    EXPECT_NE(takeTheMessage().find("Qmate.chm"), std::string::npos);
    EXPECT_TRUE(m_prog.Running());
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result)) << "the editor hangs";
    EXPECT_TRUE(Close());
}

// Block Select Mode: Shift with the arrow keys selects a rectangle while it
// is on, and a stream of text again once it is off.
TEST_F(QmateTest, BlockSelectModeMakesShiftArrowsSelectARectangle)
{
    const std::string text = "abcd\r\nabcd\r\nabcd\r\n";
    std::string path = WriteFile("block.txt", text);
    ASSERT_TRUE(Start("\"" + path + "\""));
    RemoteScintilla ed = EditorHolding(text);
    E2E_REQUIRE_EDITOR(ed);
    ASSERT_TRUE(FocusEditor(ed));

    struct Case {
        const char* what;
        bool blockSelect;
        LRESULT rectangle;
        LRESULT ranges;
    } cases[] = {{"on", true, 1, 3}, {"off", false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostCommand(kCmdBlockSelect);
        ASSERT_TRUE(qmtest::Answered(Main()));
        ASSERT_TRUE(FocusEditor(ed));
        ed.Send(kSciGotoPos, 0);
        // Each key once the one before has moved the caret.
        auto pressAndWait = [&](std::initializer_list<WORD> keys) {
            LRESULT before = ed.Send(RemoteScintilla::kGetCurrentPos);
            qmtest::SendChord(keys);
            EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Send(RemoteScintilla::kGetCurrentPos) != before; }, 3000));
        };
        pressAndWait({VK_RIGHT});
        pressAndWait({VK_SHIFT, VK_DOWN});
        pressAndWait({VK_SHIFT, VK_DOWN});
        pressAndWait({VK_SHIFT, VK_RIGHT});
        EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Send(kSciSelectionIsRectangle) == c.rectangle; }, 3000))
            << "rectangle: " << ed.Send(kSciSelectionIsRectangle);
        EXPECT_EQ(ed.Send(kSciGetSelections), c.ranges);
    }
    EXPECT_TRUE(CloseDiscarding());
}

// Opening a file drives the progress bar of the status line; once the file
// is open the bar is empty again (range and position 0).
TEST_F(QmateTest, TheProgressBarIsEmptyOnceAFileIsOpen)
{
    std::string text;
    while (text.size() < 2000000)
        text += "a line of a larger file, read in several pieces by the editor\r\n";
    std::string path = WriteFile("large.txt", text);
    HWND main = Start();
    ASSERT_TRUE(main);
    HWND status = StatusBar();
    ASSERT_TRUE(status);
    HWND progress = qmtest::FirstDescendantOfClass(status, "msctls_progress32");
    ASSERT_TRUE(progress) << "no progress bar in the status line";
    ASSERT_TRUE(qmtest::WriteRegistryString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, "1", path));
    ASSERT_TRUE(PostMessageA(main, WM_OPENFILESTOOPEN, 0, 0));
    RemoteScintilla ed = EditorHolding(text, 60000);
    E2E_REQUIRE_EDITOR(ed);
    // A bar that was never driven keeps the control's own range, 0 to 100.
    EXPECT_EQ(SendMessageA(progress, PBM_GETRANGE, FALSE, 0), 0);
    EXPECT_EQ(SendMessageA(progress, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), 0);
    EXPECT_TRUE(IsWindowVisible(progress));
    EXPECT_TRUE(Close());
}

// The print preview in the running editor shows its command-bar toolbar in
// the frame, above the preview, as wide as it; Close on it ends the
// preview. The preview needs a printer: without one (Wine here has none) the
// editor says so and the test stops there.
TEST_F(QmateTest, PrintPreviewShowsItsCommandBarToolbar)
{
    std::string text;
    for (int i = 1; i <= 120; ++i)
        text += "preview line " + std::to_string(i) + "\r\n";
    std::string path = WriteFile("preview.txt", text);
    HWND main = Start("\"" + path + "\"");
    ASSERT_TRUE(main);
    E2E_REQUIRE_EDITOR(EditorHolding(text));

    PostCommand(kCmdPrintPreview);
    HWND box = nullptr;
    if (qmtest::WaitUntil([&] { return (box = m_prog.FindOtherWindow("#32770")) != nullptr; }, 3000)) {
        std::string said = DialogText(box);
        ASSERT_NE(said.find("No printers are installed"), std::string::npos) << said;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(box); }, 5000));
        // The editor is back as it was: no toolbar of a preview is left (the
        // File and Project Explorer panes hold toolbars of their own).
        ASSERT_TRUE(qmtest::Answered(main));
        for (HWND h : qmtest::DescendantsOfClass(main, "QXPToolBar", false)) {
            int nPane = GetDlgCtrlID(GetParent(h));
            if (nPane != 59585 && nPane != 59586)
                EXPECT_EQ(qmtest::WindowClassOf(GetParent(h)), "QXPDockBar");
        }
        EXPECT_TRUE(Close());
        GTEST_SKIP() << "platform limit: no printer under Wine, and the print preview needs one";
    }
    HWND bar = nullptr;
    ASSERT_TRUE(qmtest::WaitUntil(
        [&] {
            // Not the frame's own toolbar, which sits in a dock bar.
            for (HWND h : qmtest::DescendantsOfClass(main, "QXPToolBar", true))
                if (static_cast<UINT>(GetDlgCtrlID(h)) == kPreviewToolBarId &&
                    qmtest::WindowClassOf(GetParent(h)) != "QXPDockBar")
                    bar = h;
            return bar != nullptr;
        },
        15000))
        << "the print preview shows no command-bar toolbar";
    // The preview view stands in the pane's place (the MDI client, which has
    // the same id, is hidden meanwhile).
    HWND preview = nullptr;
    for (HWND h = GetWindow(GetParent(bar), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (static_cast<UINT>(GetDlgCtrlID(h)) == kPreviewPane && IsWindowVisible(h) &&
            qmtest::WindowClassOf(h) != "MDIClient")
            preview = h;
    ASSERT_TRUE(preview) << "no preview view beside the toolbar";
    RECT rc, rcPreview;
    GetWindowRect(bar, &rc);
    GetWindowRect(preview, &rcPreview);
    EXPECT_GT(rc.bottom - rc.top, 16);
    EXPECT_LE(rc.bottom, rcPreview.top);
    EXPECT_EQ(rc.left, rcPreview.left);
    EXPECT_EQ(rc.right, rcPreview.right);
    RECT shot = rc;
    shot.bottom = std::min<LONG>(rc.bottom + 120, rcPreview.bottom);
    std::string file = qmtest::ScreenshotDir(QM_BIN_DIR) + "/preview-toolbar-qmate.png";
    EXPECT_TRUE(qmtest::SaveScreenPng(shot, file)) << file;
    // Close, as the toolbar's button sends it to the preview.
    PostMessageA(preview, WM_COMMAND, kCmdPreviewClose, 0);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(bar); }, 10000)) << "Close left the preview open";
    EXPECT_TRUE(Close());
}

} // namespace
