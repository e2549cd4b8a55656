// The command bars of the running editor as the user meets them: the
// toolbar keeps one row when the window narrows (the rest behind its expand
// button) while the menu bar wraps; a menu opened with its Alt key selects
// its first item and Enter acts on it, never on the frame's system menu; a
// customized toolbar whose buttons this version changed is not reset
// unasked. What a bar shows is read from the status line, which names the
// command under the pointer.
#include "qmate_fixture.h"

#include <qx/commandbars.h>

#include <qmtest/cbframe.h>
#include <qmtest/mouse.h>
#include <qmtest/screen.h>
#include <qmtest/screenshot.h>

namespace {

using e2e::PromptOf;
using e2e::QmateTest;

// Commands of the program the tests name.
enum : UINT {
    kCmdFileNew = 0xE100,
    kCmdFileOpen = 0xE101,
    kCmdFileSave = 0xE103,
    kCmdViewProjectExplorer = 59586,
    kFindBox = 5000, // the find box on the toolbar (a window, not a button)
    kMainToolbarResource = 311,
    kProgramToolbarId = 0xE800, // the first toolbar the program adds
    kCmdThemeWin2000 = 720,     // View > Theme > Windows 2000
    kCmdThemeOffice2003 = 724,  // View > Theme > Office 2003
};

// A bar of the program by its title ("Toolbar", "Menu Bar").
HWND ProgramBar(HWND main, const char* title)
{
    for (HWND h : qmtest::DescendantsOfClass(main, "QXPToolBar", true))
        if (qmtest::WindowTextOf(h) == title)
            return h;
    return nullptr;
}

RECT RectOf(HWND h)
{
    RECT rc = {0, 0, 0, 0};
    GetWindowRect(h, &rc);
    return rc;
}

// The button ids of a toolbar resource of the program, in order (0 for a
// group start left out).
std::vector<UINT> ToolbarIds(const std::string& exe, UINT nResource)
{
    std::vector<UINT> ids;
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return ids;
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(nResource), MAKEINTRESOURCEA(241));
    HGLOBAL data = res ? LoadResource(module, res) : nullptr;
    const WORD* words = data ? static_cast<const WORD*>(LockResource(data)) : nullptr;
    if (words)
        for (WORD i = 0; i < words[3]; ++i)
            if (words[4 + i] != 0)
                ids.push_back(words[4 + i]);
    FreeLibrary(module);
    return ids;
}

class ToolbarsTest : public QmateTest {
protected:
    void TearDown() override
    {
        QmateTest::TearDown();
        qmtest::ParkPointer();
    }
    // The prompts the status line shows while the real pointer crosses a
    // line of the screen from left to right, each once, in order; the idle
    // text and the prompts to skip are left out.
    std::vector<std::string> PromptsAlong(POINT from, int xTo, const std::vector<std::string>& skip)
    {
        std::vector<std::string> seen;
        std::string last;
        for (int x = from.x; x <= xTo; x += 3) {
            qmtest::MouseEventAt(POINT{x, from.y}, MOUSEEVENTF_MOVE);
            // The bar hears the move and tells the status line, or the
            // pointer is still over the same button.
            std::string text;
            qmtest::WaitUntil([&] { return (text = StatusPane(0)) != last; }, 120, 10);
            last = text;
            if (text.empty() || text == "Ready" || std::find(skip.begin(), skip.end(), text) != skip.end())
                continue;
            if (std::find(seen.begin(), seen.end(), text) == seen.end())
                seen.push_back(text);
        }
        return seen;
    }
    // Resizes the restored main window and waits for its bars to follow.
    void SizeMain(HWND main, int cx, int cy)
    {
        ShowWindow(main, SW_RESTORE);
        SetWindowPos(main, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        HWND bar = ProgramBar(main, "Toolbar");
        qmtest::WaitUntil([&] { return bar && RectOf(bar).right <= cx; }, 10000);
        WaitForPaint();
    }
    // The program has handled what the last change asked of it.
    void WaitForPaint() { m_prog.WaitForInputIdle(10000); }
    // Drags the docked toolbar by its gripper into the middle of a window
    // of 900 by 700 pixels; the toolbar, or null when it did not float.
    HWND FloatTheToolbar(HWND main)
    {
        if (!qmtest::BringToForeground(main))
            return nullptr;
        SizeMain(main, 900, 700);
        HWND bar = ProgramBar(main, "Toolbar");
        if (!bar)
            return nullptr;
        RECT rcBar = RectOf(bar);
        qmtest::DragFromTo(POINT{rcBar.left + 3, (rcBar.top + rcBar.bottom) / 2}, POINT{300, 400},
                           [](DWORD ms) { Sleep(ms); });
        if (!qmtest::WaitUntil([&] { return !(GetWindowLongA(bar, GWL_STYLE) & WS_CHILD); }, 5000))
            return nullptr;
        WaitForPaint();
        return bar;
    }
    // The program's toolbar when it floats (a window of its own).
    HWND FloatingToolbar()
    {
        for (HWND h : qmtest::TopLevelWindowsOf(m_prog.Pid()))
            if (qmtest::WindowClassOf(h) == "QXPToolBar" && qmtest::WindowTextOf(h) == "Toolbar")
                return h;
        return nullptr;
    }
};

// At 300 pixels the toolbar stays one row high and hides what does not fit;
// its expand button offers exactly the hidden buttons, in their order on
// the bar; the menu bar wraps its titles onto a second row instead.
TEST_F(ToolbarsTest, ANarrowWindowKeepsTheToolbarOneRowAndItsExpandButtonOffersTheRest)
{
    HWND main = Start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(qmtest::BringToForeground(main));
    HWND toolbar = ProgramBar(main, "Toolbar");
    HWND menuBar = ProgramBar(main, "Menu Bar");
    ASSERT_TRUE(toolbar && menuBar);
    SizeMain(main, 1200, 600);
    const int nToolbarRow = RectOf(toolbar).bottom - RectOf(toolbar).top;
    const int nMenuRow = RectOf(menuBar).bottom - RectOf(menuBar).top;

    SizeMain(main, 300, 600);
    qmtest::SaveWindowShot(main, QM_BIN_DIR, "toolbars-narrow.png");
    RECT rcBar = RectOf(toolbar);
    EXPECT_EQ(nToolbarRow, rcBar.bottom - rcBar.top) << "one row, however narrow";
    EXPECT_GT(RectOf(menuBar).bottom - RectOf(menuBar).top, nMenuRow) << "the menu bar grows a row";

    // What the bar still shows, and so what it hides, in the resource's
    // order. The find box is a window of its own: the pointer over it names
    // nothing.
    std::vector<std::string> skip = {PromptOf(m_exe, kFindBox)};
    const int y = (rcBar.top + rcBar.bottom) / 2;
    std::vector<std::string> shown = PromptsAlong(POINT{rcBar.left + 2, y}, rcBar.right - 14, skip);
    std::vector<std::string> hidden;
    for (UINT id : ToolbarIds(m_exe, kMainToolbarResource)) {
        std::string prompt = PromptOf(m_exe, id);
        if (id != kFindBox && std::find(shown.begin(), shown.end(), prompt) == shown.end())
            hidden.push_back(prompt);
    }
    ASSERT_GE(shown.size(), 3u) << "the first buttons fit";
    ASSERT_GE(hidden.size(), 3u) << "at 300 pixels some do not";

    // The expand button at the bar's end opens the rest: one row of them,
    // then "Add or Remove Buttons" below.
    qmtest::ClickAt(POINT{rcBar.right - 5, y});
    HWND popup = nullptr;
    ASSERT_TRUE(qmtest::WaitUntil([&] { return (popup = m_prog.FindOtherWindow("QXPPopupBar")) != nullptr; }, 5000));
    WaitForPaint();
    qmtest::SaveWindowShot(popup, QM_BIN_DIR, "toolbars-expand.png");
    RECT rcPopup = RectOf(popup);
    EXPECT_LE(rcPopup.right - rcPopup.left, GetSystemMetrics(SM_CXSCREEN)) << "as wide as its buttons";
    std::vector<std::string> offered =
        PromptsAlong(POINT{rcPopup.left + 3, rcPopup.top + 14}, rcPopup.right - 3, skip);
    EXPECT_EQ(hidden, offered);
    qmtest::SendChord({VK_ESCAPE});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(popup) || !IsWindowVisible(popup); }, 5000));
    EXPECT_TRUE(Close());
}

// Alt+V opens View with its first item selected (its prompt in the status
// line); Enter runs that item and the frame's system menu never opens, nor
// does the maximised frame come back to its normal size.
TEST_F(ToolbarsTest, AMenuOpenedByItsAltKeySelectsItsFirstItemAndEnterRunsIt)
{
    HWND main = Start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(qmtest::BringToForeground(main));
    ShowWindow(main, SW_MAXIMIZE);
    WaitForPaint();
    // The pointer rests where no button names itself.
    RECT rc = RectOf(main);
    SetCursorPos((rc.left + rc.right) / 2, rc.bottom - 10);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return StatusPane(0) == "Ready"; }, 10000));

    qmtest::SendChord({VK_MENU, 'V'});
    HWND popup = nullptr;
    ASSERT_TRUE(qmtest::WaitUntil([&] { return (popup = m_prog.FindOtherWindow("QXPPopupBar")) != nullptr; }, 5000));
    const std::string first = PromptOf(m_exe, kCmdViewProjectExplorer);
    std::string text;
    EXPECT_TRUE(qmtest::WaitUntil([&] { return (text = StatusPane(0)) == first; }, 5000))
        << "the status line shows [" << text << "], not the first item's [" << first << "]";

    qmtest::SendChord({VK_RETURN});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(popup) || !IsWindowVisible(popup); }, 5000));
    EXPECT_TRUE(qmtest::WaitUntil([&] { return StatusPane(0) == "Ready"; }, 5000)) << StatusPane(0);
    WaitForPaint();
    EXPECT_EQ(nullptr, m_prog.FindOtherWindow("#32768")) << "no system menu";
    EXPECT_TRUE(IsZoomed(main));
    EXPECT_TRUE(Close());
}

// The layout a user saved with an older version: its "Toolbar" had New,
// Open and Save (with the texts the program gives them), and the user took
// Open off it.
void WriteOlderCustomizedToolbar(const std::string& exe)
{
    CWinApp app("Quillmate");
    app.SetRegistryKey("Fernbright");
    qmtest::CommandBarTestFrame frame(0, NULL);
    frame.m_bCustomizeAllowed = TRUE; // as the editor, which keeps the bars' contents
    ASSERT_TRUE(frame.Create(NULL, "Layout", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 480)));
    CQXPToolBar* pBar = frame.GetCommandBars()->Add("Toolbar", qxpBarTop);
    ASSERT_NE(nullptr, pBar);
    ASSERT_EQ(static_cast<UINT>(kProgramToolbarId), pBar->GetBarID());
    const UINT older[] = {kCmdFileNew, kCmdFileOpen, kCmdFileSave};
    ASSERT_TRUE(pBar->SetButtons(older, 3));
    for (UINT id : older)
        pBar->GetControls()->FindControl((int)id)->SetDescription(PromptOf(exe, id).c_str());
    pBar->GetControls()->CreateOriginalControls();
    pBar->GetControls()->Remove(pBar->GetControls()->FindControl(kCmdFileOpen));
    frame.GetCommandBars()->SaveBarState("CommandBars");
    frame.DestroyWindow();
    qmtest::PumpMessages();
}

// The program's own toolbar changed since: starting asks once whether to
// take the new one. "No" keeps the user's two buttons; "Yes" (at the next
// start with the same saved layout) gives the program's toolbar.
TEST_F(ToolbarsTest, AToolbarChangedByAnUpdateIsKeptOrResetAsTheUserAnswers)
{
    struct Answer {
        int id;
        bool userButtons;
    } answers[] = {{IDNO, true}, {IDYES, false}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.id == IDNO ? "No" : "Yes");
        WriteOlderCustomizedToolbar(m_exe);
        ASSERT_TRUE(m_prog.Start(m_exe, std::string(), m_work));
        HWND box = nullptr;
        ASSERT_TRUE(qmtest::WaitUntil(
            [&] {
                for (HWND h : qmtest::TopLevelWindowsOf(m_prog.Pid()))
                    if (qmtest::WindowClassOf(h) == "#32770") {
                        box = h;
                        return true;
                    }
                return false;
            },
            60000))
            << "no question at the start";
        std::string text = DialogText(box);
        EXPECT_NE(std::string::npos, text.find("the toolbar 'Toolbar' has changed")) << text;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(a.id, BN_CLICKED), 0);
        HWND main = m_prog.WaitForMainWindow(QM_MAINFRAME_CLASS, 60000);
        ASSERT_TRUE(main);
        m_prog.WaitForInputIdle(30000);
        ASSERT_TRUE(qmtest::BringToForeground(main));
        HWND toolbar = ProgramBar(main, "Toolbar");
        ASSERT_TRUE(toolbar);
        RECT rcBar = RectOf(toolbar);
        if (a.userButtons) {
            const int y = (rcBar.top + rcBar.bottom) / 2;
            std::vector<std::string> shown = PromptsAlong(POINT{rcBar.left + 2, y}, rcBar.right - 2, {});
            EXPECT_EQ((std::vector<std::string>{PromptOf(m_exe, kCmdFileNew), PromptOf(m_exe, kCmdFileSave)}), shown);
        } else {
            EXPECT_GT(rcBar.right - rcBar.left, 300) << "the program's toolbar, not the user's two buttons";
        }
        EXPECT_EQ(nullptr, m_prog.FindOtherWindow("#32770")) << "asked once";
        EXPECT_TRUE(Close());
        qmtest::DeleteRegistryTree(HKEY_CURRENT_USER, QM_REGKEY_APP);
    }
}

// The toolbar dragged off its row floats; after a restart it floats at the
// same place, in front of the main window (the pointer over its first
// button names it in the status line).
TEST_F(ToolbarsTest, AToolbarDraggedOffFloatsAndComesBackInFrontAfterARestart)
{
    HWND main = Start();
    ASSERT_TRUE(main);
    HWND bar = FloatTheToolbar(main);
    ASSERT_TRUE(bar) << "floating";
    const RECT rcFloating = RectOf(bar);
    EXPECT_TRUE(Close());

    main = Start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(qmtest::BringToForeground(main));
    bar = FloatingToolbar();
    ASSERT_TRUE(bar) << "the toolbar floats again";
    RECT rc = RectOf(bar);
    EXPECT_EQ(rcFloating.left, rc.left);
    EXPECT_EQ(rcFloating.top, rc.top);
    EXPECT_EQ(main, GetWindow(bar, GW_OWNER));
    // In front of the window it belongs to.
    EXPECT_TRUE(qmtest::WaitUntil(
        [&] {
            for (HWND h = GetWindow(bar, GW_HWNDPREV); h; h = GetWindow(h, GW_HWNDPREV))
                if (h == main)
                    return false;
            return true;
        },
        5000));
    qmtest::SaveWindowShot(main, QM_BIN_DIR, "toolbars-floating-after-restart.png");
    // The pointer over its first button (below its caption) reaches it.
    std::vector<std::string> shown =
        PromptsAlong(POINT{rc.left + 6, rc.bottom - 12}, rc.left + 40, {PromptOf(m_exe, kFindBox)});
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(PromptOf(m_exe, kCmdFileNew), shown.front());
    EXPECT_TRUE(Close());
}

// A theme chosen while the toolbar floats reaches the floating toolbar at
// once: what the screen shows of it is what it paints afresh in the new
// look (before, it kept the caption and buttons of the old theme until
// something else made it paint again).
TEST_F(ToolbarsTest, AFloatingToolbarTakesANewThemeAtOnce)
{
    HWND main = Start();
    ASSERT_TRUE(main);
    HWND bar = FloatTheToolbar(main);
    ASSERT_TRUE(bar) << "floating";
    qmtest::ParkPointer();
    for (UINT theme : {kCmdThemeOffice2003, kCmdThemeWin2000}) {
        SCOPED_TRACE(::testing::Message() << "theme command " << theme);
        ASSERT_TRUE(PostMessageA(main, WM_COMMAND, theme, 0));
        WaitForPaint();
        qmtest::WaitForStillWindow(bar, 5000, 250);
        const RECT rc = RectOf(bar);
        std::vector<BYTE> shown, fresh;
        ASSERT_TRUE(qmtest::CaptureScreenBits(rc, shown));
        RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        WaitForPaint();
        qmtest::WaitForStillWindow(bar, 5000, 250);
        ASSERT_TRUE(qmtest::CaptureScreenBits(rc, fresh));
        size_t differing = 0;
        for (size_t i = 0; i + 3 < shown.size() && i + 3 < fresh.size(); i += 4)
            differing += shown[i] != fresh[i] || shown[i + 1] != fresh[i + 1] || shown[i + 2] != fresh[i + 2];
        EXPECT_EQ(0u, differing) << "pixels of the floating toolbar still in the old look";
        qmtest::SaveWindowShot(bar, QM_BIN_DIR, "toolbars-floating-theme-" + std::to_string(theme) + ".png");
    }
    EXPECT_TRUE(Close());
}

// A stored placement whose count of bars is damaged is refused at the start
// (the toolbar stays in its own docked place); a close that follows keeps
// the stored placement as it is (before, it wrote the program's own places
// over the records of the user's). Once the user moves a bar, the close
// stores the bars as they are again.
TEST_F(ToolbarsTest, ARefusedStoredPlacementIsKeptUntilTheUserMovesABar)
{
    const std::string summary = e2e::SettingsKey("CommandBars-Summary");
    // The records of the bars, a text of names and values each.
    auto storedBars = [] {
        std::vector<std::string> records;
        for (int i = 0; i < 16; i++) {
            const std::string section = "CommandBars-Bar" + std::to_string(i);
            std::string record;
            for (const char* name : {"BarID", "Visible", "Floating", "XPos", "YPos"})
                record += std::string(name) + "=" +
                          std::to_string(e2e::ReadSettingDword(section.c_str(), name, 0xBADBAD)) + " ";
            records.push_back(record);
        }
        return records;
    };

    HWND main = Start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(FloatTheToolbar(main)) << "floating";
    ASSERT_TRUE(Close());
    const std::vector<std::string> stored = storedBars();
    ASSERT_NE(std::string::npos, (stored[0] + stored[1] + stored[2]).find("Floating=1 ")) << "no floating bar stored";

    struct Case {
        const char* what;
        DWORD bars;
    };
    const Case cases[] = {
        {"too many bars", 100000},
        {"a count below nothing", static_cast<DWORD>(-3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, summary, "Bars", c.bars));
        main = Start();
        ASSERT_TRUE(main);
        WaitForPaint();
        EXPECT_EQ(nullptr, FloatingToolbar()) << "the refused placement was applied";
        EXPECT_TRUE(ProgramBar(main, "Toolbar")) << "the toolbar is not in its docked place";
        ASSERT_TRUE(Close());
        EXPECT_EQ(c.bars, e2e::ReadSettingDword("CommandBars-Summary", "Bars", 0xBADBAD))
            << "the stored placement was written over";
        EXPECT_EQ(stored, storedBars()) << "the records of the bars were written over";
    }

    // The user moves the toolbar: its new place is stored and comes back.
    main = Start();
    ASSERT_TRUE(main);
    ASSERT_TRUE(FloatTheToolbar(main)) << "floating";
    const RECT rcFloating = RectOf(FloatingToolbar());
    ASSERT_TRUE(Close());
    EXPECT_LT(e2e::ReadSettingDword("CommandBars-Summary", "Bars", 0xBADBAD), 256u);
    main = Start();
    ASSERT_TRUE(main);
    HWND bar = nullptr;
    EXPECT_TRUE(qmtest::WaitUntil([&] { return (bar = FloatingToolbar()) != nullptr; }, 10000))
        << "the place the user gave the toolbar was not stored";
    if (bar) {
        EXPECT_EQ(rcFloating.left, RectOf(bar).left);
        EXPECT_EQ(rcFloating.top, RectOf(bar).top);
    }
    ASSERT_TRUE(Close());
}

} // namespace
