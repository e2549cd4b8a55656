// RibbonDemo.exe driven from this process as a person drives it: real
// clicks, double clicks, the wheel and keys through SendInput, and what it
// shows read back from outside (its title, the ribbon's accessible objects,
// its popups and keytips as windows, screenshots). Each row of the table is
// a gesture on a freshly started program and the outcome it must have.
#include <qmtest/mouse.h>
#include <qmtest/qmatedriver.h>
#include <qmtest/remoteribbon.h>
#include <qmtest/screenshot.h>

#include "../demo/ribbondemo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using qmtest::RemoteRibbon;

// Matched as a prefix of the main window's title, and stripped together with " - " to read the
// last command run; sizeof counts the terminating null, so sizeof(kTitle) - 1 is the 11 visible
// characters.
const char kTitle[] = "Ribbon Demo";

using namespace qmtest::ribbongestures;

// The program under test, started fresh for each gesture.
class DemoProgram {
public:
    // Runs at the end of each case's loop iteration, so the next gesture meets a freshly started
    // program even when a case stopped early on a failed ASSERT.
    ~DemoProgram() { m_prog.Kill(); }

    // Starts the program and waits until its ribbon answers and it is in
    // front; false (with a failure) when it does not.
    bool Start()
    {
        qmtest::ParkPointer();
        const std::string exe = QM_BIN_DIR "/RibbonDemo.exe";
        // A program that cannot be started ends the case with a failure; the caller then skips the
        // gesture and its screenshot.
        if (!m_prog.Start(exe)) {
            ADD_FAILURE() << "cannot start " << exe;
            return false;
        }
        // The lambda stores each lookup in m_main, so after the wait m_main holds the window or
        // null; a process that exits ends the wait at once instead of after the full 60 seconds.
        qmtest::WaitUntil([&] { return (m_main = MainWindow()) != nullptr || !m_prog.Running(); }, 60000);
        if (!m_main) {
            ADD_FAILURE() << "RibbonDemo.exe showed no window titled \"" << kTitle << "\"";
            return false;
        }
        m_prog.WaitForInputIdle(30000);
        // Looks the ribbon up again on each poll, because it may not answer right after the frame
        // appears; m_ribbon tests false until a lookup succeeds.
        qmtest::WaitUntil([&] { return (m_ribbon = RemoteRibbon(RemoteRibbon::Find(m_main))) ? true : false; }, 30000);
        if (!m_ribbon) {
            ADD_FAILURE() << "no ribbon answers in RibbonDemo.exe";
            return false;
        }
        // Keys sent through SendInput reach only the foreground window, so a program left behind
        // another window would miss the keytip gestures.
        if (!qmtest::BringToForeground(m_main)) {
            ADD_FAILURE() << "RibbonDemo.exe did not come to the front";
            return false;
        }
        // Shown and painted (an animation may go on: good enough).
        qmtest::WaitForStillWindow(m_main, 10000);
        return true;
    }
    // Returns the first top-level window of the process whose title starts with kTitle; a prefix
    // match still finds the frame after a command has appended " - Cut (1)" to its title.
    HWND MainWindow() const
    {
        for (HWND h : qmtest::TopLevelWindowsOf(m_prog.Pid()))
            if (qmtest::WindowTextOf(h).compare(0, sizeof(kTitle) - 1, kTitle) == 0)
                return h;
        return nullptr;
    }
    // "Paste (3)" from the title "Ribbon Demo - Paste (3)"; "" before the
    // first command.
    std::string LastCommand() const
    {
        const std::string title = qmtest::WindowTextOf(m_main);
        const std::string prefix = std::string(kTitle) + " - ";
        // With the title "Ribbon Demo - Paste (3)" the 14-character prefix matches and "Paste (3)"
        // is returned; a bare "Ribbon Demo" is shorter than the prefix, so the comparison fails
        // and "" is returned.
        return title.compare(0, prefix.size(), prefix) == 0 ? title.substr(prefix.size()) : std::string();
    }
    bool WaitForCommand(const std::string& what) const
    {
        // Needs an exact match of name and count, so "Cut (1)" is not satisfied by "Cut (2)";
        // false after 10 seconds without it.
        return qmtest::WaitUntil([&] { return LastCommand() == what; }, 10000);
    }
    // An empty rectangle stands for a control the ribbon does not show now, such as one on another
    // tab or inside a collapsed group; the cases test for absence this way.
    RECT Control(const std::string& name) const { return m_ribbon.ControlRect(name); }
    void ClickControl(const std::string& name) const
    {
        const RECT rc = Control(name);
        // An ASSERT in a void method returns only from this method: the click is skipped, but the
        // calling case goes on and fails at its next check.
        ASSERT_FALSE(Empty(rc)) << "no control \"" << name << "\" on the ribbon: "
                                << Join(RemoteRibbon::ControlNames(m_ribbon.Window()));
        qmtest::ClickAt(Centre(rc));
    }
    void ClickTab(const std::string& name) const
    {
        const RECT rc = m_ribbon.TabRect(name);
        ASSERT_FALSE(Empty(rc)) << "no tab \"" << name << "\"";
        qmtest::ClickAt(Centre(rc));
    }
    RECT RibbonRect() const
    {
        RECT rc = {};
        ::GetWindowRect(m_ribbon.Window(), &rc);
        return rc;
    }
    // A picture of the frame with whatever the program shows over it.
    void Shot(const std::string& name) const
    {
        // Starts from the frame and adds every other top-level window of the process, so open
        // popups, menus and keytip windows are in the picture; the union is then clipped to the
        // primary screen so that no area off screen is grabbed.
        RECT rc = {};
        ::GetWindowRect(m_main, &rc);
        for (HWND h : qmtest::TopLevelWindowsOf(m_prog.Pid())) {
            RECT r = {};
            if (h != m_main && ::GetWindowRect(h, &r))
                ::UnionRect(&rc, &rc, &r);
        }
        RECT screen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        ::IntersectRect(&rc, &rc, &screen);
        // Waits for the area to stop changing, so an animation that is still running does not
        // leave a half-drawn frame in the file.
        qmtest::WaitForStillScreen(rc);
        const std::string path = qmtest::ScreenshotDir(QM_BIN_DIR) + "/" + name;
        EXPECT_TRUE(qmtest::SaveScreenPng(rc, path)) << path;
        printf("screenshot: %s\n", path.c_str());
    }
    DWORD Pid() const { return m_prog.Pid(); }

    // Fields are public because the case lambdas read the ribbon and the frame directly.
    qmtest::ProgramUnderTest m_prog;
    HWND m_main = nullptr;
    RemoteRibbon m_ribbon;
};

// One row of the table: gesture names the case in failure traces, shot is the file written after
// run returns, and run holds the gesture with its checks.
struct Case {
    const char* gesture;
    const char* shot;
    std::function<void(DemoProgram&)> run; // the gesture and its outcome
};

class RibbonDemoTest : public ::testing::Test {
protected:
    // COM is initialised on the test thread for the whole run and released in TearDown, one call
    // paired with the other.
    void SetUp() override { ::CoInitialize(NULL); }
    void TearDown() override { ::CoUninitialize(); }
};

TEST_F(RibbonDemoTest, GesturesAndWhatTheyDo)
{
    const Case cases[] = {
        {"a click on a tab selects it", "ribbon-demo-tab-click.png",
         [&](DemoProgram& t) {
             // Home is index 0 and Insert index 1; an ASSERT here returns only from the lambda,
             // and the loop still takes the case's screenshot.
             ASSERT_EQ(0, t.m_ribbon.SelectedTab());
             t.ClickTab("Insert");
             EXPECT_TRUE(qmtest::WaitUntil([&] { return t.m_ribbon.SelectedTab() == 1; }, 10000));
             EXPECT_FALSE(Empty(t.Control("Chart"))) << "the Insert tab's groups show";
             // The controls of a tab that is not selected have empty rectangles.
             EXPECT_TRUE(Empty(t.Control("Cut"))) << "the Home tab's do not";
         }},
        {"a click on a command runs it", "ribbon-demo-command.png",
         [&](DemoProgram& t) {
             t.ClickControl("Cut");
             EXPECT_TRUE(t.WaitForCommand("Cut (1)")) << t.LastCommand();
             t.ClickControl("Bold");
             EXPECT_TRUE(t.WaitForCommand("Bold (2)")) << t.LastCommand();
         }},
        {"the wheel over the ribbon steps the tabs both ways", "ribbon-demo-wheel.png",
         [&](DemoProgram& t) {
             // Each call turns the wheel by one notch of 120 over the Home tab: -120 moves to the
             // next tab and 120 to the previous one, so the index goes 0, 1, 2 and back to 1.
             const POINT pt = Centre(t.m_ribbon.TabRect("Home"));
             WheelAt(pt, -120);
             EXPECT_TRUE(qmtest::WaitUntil([&] { return t.m_ribbon.SelectedTab() == 1; }, 10000))
                 << "turned back: the next tab";
             WheelAt(pt, -120);
             EXPECT_TRUE(qmtest::WaitUntil([&] { return t.m_ribbon.SelectedTab() == 2; }, 10000));
             WheelAt(pt, 120);
             EXPECT_TRUE(qmtest::WaitUntil([&] { return t.m_ribbon.SelectedTab() == 1; }, 10000))
                 << "turned forward: the previous tab";
         }},
        {"Alt shows the tabs' keytips, a tab's key its groups', Escape steps back", "ribbon-demo-keytips.png",
         [&](DemoProgram& t) {
             // Alt pressed and released alone brings up the first level of keytips; the wait ends
             // when the "I" tip has appeared.
             qmtest::SendChord({VK_MENU});
             ASSERT_TRUE(qmtest::WaitUntil([&] { return Has(RemoteRibbon::KeyTips(t.Pid()), "I"); }, 10000))
                 << Join(RemoteRibbon::KeyTips(t.Pid()));
             std::vector<std::string> level1 = RemoteRibbon::KeyTips(t.Pid());
             for (const char* tip : {"H", "I", "V", "D", "F", "1", "2"})
                 EXPECT_TRUE(Has(level1, tip)) << tip << " in " << Join(level1);
             t.Shot("ribbon-demo-keytips-1.png");
             // Insert's key both selects that tab (index 1) and replaces the tabs' tips with the
             // tips of its controls, checked by the presence of "C" and the absence of "H".
             qmtest::SendChord({'I'});
             ASSERT_TRUE(qmtest::WaitUntil([&] { return Has(RemoteRibbon::KeyTips(t.Pid()), "C"); }, 10000))
                 << Join(RemoteRibbon::KeyTips(t.Pid()));
             EXPECT_EQ(1, t.m_ribbon.SelectedTab());
             std::vector<std::string> level2 = RemoteRibbon::KeyTips(t.Pid());
             for (const char* tip : {"P", "T", "C"})
                 EXPECT_TRUE(Has(level2, tip)) << tip << " in " << Join(level2);
             EXPECT_FALSE(Has(level2, "H")) << "the tabs' tips are gone: " << Join(level2);
             t.Shot("ribbon-demo-keytips-2.png");
             // The first Escape steps back from the controls' tips to the tabs' tips; the second
             // removes the keytips entirely.
             qmtest::SendChord({VK_ESCAPE});
             EXPECT_TRUE(qmtest::WaitUntil([&] { return Has(RemoteRibbon::KeyTips(t.Pid()), "H"); }, 10000))
                 << "back at the tabs: " << Join(RemoteRibbon::KeyTips(t.Pid()));
             qmtest::SendChord({VK_ESCAPE});
             EXPECT_TRUE(qmtest::WaitUntil([&] { return RemoteRibbon::KeyTips(t.Pid()).empty(); }, 10000))
                 << "no tips left: " << Join(RemoteRibbon::KeyTips(t.Pid()));
         }},
        {"a double click on the selected tab minimises the ribbon", "ribbon-demo-minimised.png",
         [&](DemoProgram& t) {
             // The height of the full ribbon is taken before the double click; once minimised, the
             // ribbon must lose more than 50 pixels of it.
             const int nFull = t.RibbonRect().bottom - t.RibbonRect().top;
             qmtest::DoubleClickAt(Centre(t.m_ribbon.TabRect("Home")));
             // A SelectedTab of -1 means no tab is selected, which is how the minimised ribbon
             // reports itself.
             EXPECT_TRUE(qmtest::WaitUntil([&] { return t.m_ribbon.SelectedTab() == -1; }, 10000));
             EXPECT_TRUE(qmtest::WaitUntil([&] { return t.RibbonRect().bottom - t.RibbonRect().top < nFull - 50; }, 10000))
                 << "the groups' band is gone";
             EXPECT_TRUE(Empty(t.Control("Cut")));
         }},
        {"a tab click on the minimised ribbon opens its popup, whose command runs and closes it",
         "ribbon-demo-tab-popup.png",
         [&](DemoProgram& t) {
             qmtest::DoubleClickAt(Centre(t.m_ribbon.TabRect("Home")));
             ASSERT_TRUE(qmtest::WaitUntil([&] { return t.m_ribbon.SelectedTab() == -1; }, 10000));
             // A moment past the double-click time: the next click is a
             // click of its own.
             ::Sleep(::GetDoubleClickTime() + 100);
             // On the minimised ribbon this click opens the tab's popup instead of selecting the
             // tab.
             t.ClickTab("Home");
             HWND popup = nullptr;
             // PopupWith finds a window of the process that holds a control named "Cut", which
             // identifies the Home tab's popup.
             ASSERT_TRUE(qmtest::WaitUntil([&] { return (popup = RemoteRibbon::PopupWith(t.Pid(), "Cut")) != nullptr; }, 10000))
                 << "no popup with the Home tab's commands";
             RECT rcPopup = {}, rcTab = t.m_ribbon.TabRect("Home"), rcRibbon = t.RibbonRect();
             ::GetWindowRect(popup, &rcPopup);
             // The popup must start below the middle of the tab row, no lower than the ribbon's
             // bottom, and at the ribbon's left edge.
             EXPECT_GT(rcPopup.top, Centre(rcTab).y) << "under the tab row";
             EXPECT_LE(rcPopup.top, rcRibbon.bottom);
             EXPECT_EQ(rcRibbon.left, rcPopup.left);
             t.Shot("ribbon-demo-tab-popup-open.png");
             qmtest::ClickAt(Centre(RemoteRibbon::ControlRect(popup, "Cut")));
             EXPECT_TRUE(t.WaitForCommand("Cut (1)")) << t.LastCommand();
             // IsWindowVisible also reports false once the window has been destroyed, so either
             // outcome counts as closed.
             EXPECT_TRUE(qmtest::WaitUntil([&] { return !::IsWindowVisible(popup); }, 10000)) << "the popup closed";
         }},
        {"a narrowed frame collapses a group whose popup runs its command", "ribbon-demo-collapsed.png",
         [&](DemoProgram& t) {
             RECT rc = {};
             ::GetWindowRect(t.m_main, &rc);
             // Narrower step by step until the Editing group stands as its
             // button (a control named as the group).
             int cx = rc.right - rc.left;
             // Narrows the frame by 40 pixels per step, allowing up to a second per step for the
             // group button to appear; because the width is checked before it is cut, a frame 1000
             // wide stops at 240 at the latest.
             while (Empty(t.Control("Editing")) && cx > 260) {
                 cx -= 40;
                 ::SetWindowPos(t.m_main, NULL, 0, 0, cx, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
                 qmtest::Answered(t.m_main);
                 qmtest::WaitUntil([&] { return !Empty(t.Control("Editing")); }, 1000);
             }
             ASSERT_FALSE(Empty(t.Control("Editing"))) << "the group never collapsed: " << Join(RemoteRibbon::ControlNames(t.m_ribbon.Window()));
             // Once the group has collapsed, Find is no longer on the ribbon itself.
             EXPECT_TRUE(Empty(t.Control("Find"))) << "its commands are in its popup only";
             t.Shot("ribbon-demo-collapsed-group.png");
             t.ClickControl("Editing");
             HWND popup = nullptr;
             ASSERT_TRUE(qmtest::WaitUntil([&] { return (popup = RemoteRibbon::PopupWith(t.Pid(), "Find")) != nullptr; }, 10000));
             t.Shot("ribbon-demo-collapsed-popup.png");
             qmtest::ClickAt(Centre(RemoteRibbon::ControlRect(popup, "Find")));
             EXPECT_TRUE(t.WaitForCommand("Find (1)")) << t.LastCommand();
             EXPECT_TRUE(qmtest::WaitUntil([&] { return !::IsWindowVisible(popup); }, 10000));
         }},
        {"the system button opens the system menu", "ribbon-demo-system-menu.png",
         [&](DemoProgram& t) {
             t.ClickControl("Application Menu");
             HWND menu = nullptr;
             // The application menu is recognised as the popup that holds "Open".
             ASSERT_TRUE(qmtest::WaitUntil([&] { return (menu = RemoteRibbon::PopupWith(t.Pid(), "Open")) != nullptr; }, 10000));
             std::vector<std::string> names = RemoteRibbon::ControlNames(menu);
             for (const char* item : {"New", "Open", "Save", "Print", "Options", "Exit"})
                 EXPECT_TRUE(Has(names, item)) << item << " in " << Join(names);
             t.Shot("ribbon-demo-system-menu-open.png");
             qmtest::ClickAt(Centre(RemoteRibbon::ControlRect(menu, "Print")));
             EXPECT_TRUE(t.WaitForCommand("Print (1)")) << t.LastCommand();
         }},
        {"the arrow of the split button drops its menu below it", "ribbon-demo-split-menu.png",
         [&](DemoProgram& t) {
             const RECT rc = t.Control("Paste");
             ASSERT_FALSE(Empty(rc));
             // The arrow is the lower part of a large button, the right end
             // of a small one.
             const bool bLarge = rc.bottom - rc.top > 40;
             // A button taller than 40 pixels is hit 6 pixels above its bottom edge, half way
             // across; for example, top 10 and bottom 76 give a click at y 70. A smaller button is
             // hit 5 pixels in from its right edge at mid height.
             qmtest::ClickAt(bLarge ? POINT{Centre(rc).x, rc.bottom - 6} : POINT{rc.right - 5, Centre(rc).y});
             HWND menu = nullptr;
             ASSERT_TRUE(qmtest::WaitUntil([&] { return (menu = RemoteRibbon::PopupWith(t.Pid(), "Paste Special")) != nullptr; }, 10000));
             RECT rcMenu = {};
             ::GetWindowRect(menu, &rcMenu);
             // Below the button, its top border over the button's last row
             // as the theme lays a toolbar's menus.
             EXPECT_EQ(rc.bottom - 1, rcMenu.top);
             // The menu must be left-aligned with the button.
             EXPECT_EQ(rc.left, rcMenu.left);
             t.Shot("ribbon-demo-split-menu-open.png");
             qmtest::ClickAt(Centre(RemoteRibbon::ControlRect(menu, "Paste as Text")));
             EXPECT_TRUE(t.WaitForCommand("Paste as Text (1)")) << t.LastCommand();
         }},
        {"the spin buttons step the edit's number", "ribbon-demo-spin.png",
         [&](DemoProgram& t) {
             // The edit's window (a rich edit) on the ribbon.
             HWND edit = qmtest::FirstDescendantOfClass(t.m_ribbon.Window(), "RichEdit20A");
             ASSERT_TRUE(edit != nullptr);
             // The edit starts at 11; the spin case and the keytip case below both rely on that
             // value.
             ASSERT_EQ("11", qmtest::WindowTextOf(edit));
             RECT rcEdit = {};
             ::GetWindowRect(edit, &rcEdit);
             // The spin buttons sit right of the edit window, up above down.
             const int x = rcEdit.right + 9, yMid = Centre(rcEdit).y;
             qmtest::ClickAt(POINT{x, yMid - 4});
             EXPECT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(edit) == "12"; }, 10000))
                 << qmtest::WindowTextOf(edit);
             // Two clicks on the down arrow take the value from 12 to 10.
             qmtest::ClickAt(POINT{x, yMid + 4});
             qmtest::ClickAt(POINT{x, yMid + 4});
             EXPECT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(edit) == "10"; }, 10000))
                 << qmtest::WindowTextOf(edit);
         }},
        {"the edit's keytip puts the caret in it; what is typed there runs on Enter", "ribbon-demo-edit-keytip.png",
         [&](DemoProgram& t) {
             HWND edit = qmtest::FirstDescendantOfClass(t.m_ribbon.Window(), "RichEdit20A");
             ASSERT_TRUE(edit != nullptr);
             ASSERT_EQ("11", qmtest::WindowTextOf(edit));
             qmtest::SendChord({VK_MENU});
             ASSERT_TRUE(qmtest::WaitUntil([&] { return Has(RemoteRibbon::KeyTips(t.Pid()), "H"); }, 10000))
                 << Join(RemoteRibbon::KeyTips(t.Pid()));
             // H selects Home and shows its controls' tips; S is the edit's tip, which moves the
             // caret into the box without running a command.
             qmtest::SendChord({'H'});
             ASSERT_TRUE(qmtest::WaitUntil([&] { return Has(RemoteRibbon::KeyTips(t.Pid()), "S"); }, 10000))
                 << Join(RemoteRibbon::KeyTips(t.Pid()));
             qmtest::SendChord({'S'});
             // The box's whole text is selected on focus: the digits replace it.
             qmtest::SendChord({'1'});
             qmtest::SendChord({'4'});
             EXPECT_TRUE(qmtest::WaitUntil([&] { return qmtest::WindowTextOf(edit) == "14"; }, 10000))
                 << "typed into the box: " << qmtest::WindowTextOf(edit);
             // Typing alone runs no command: the title still carries no command.
             EXPECT_EQ("", t.LastCommand()) << "the keytip itself runs nothing";
             qmtest::SendChord({VK_RETURN});
             // Only Enter sends the typed size as a command, and the box keeps the "14" that was
             // typed.
             EXPECT_TRUE(t.WaitForCommand("Font Size (1)")) << t.LastCommand();
             EXPECT_EQ("14", qmtest::WindowTextOf(edit));
         }},
    };
    // Each case gets its own freshly started program. SCOPED_TRACE adds the gesture's text to
    // every failure in that case. A case whose start fails is skipped, and its failure has already
    // been reported.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        DemoProgram t;
        if (t.Start()) {
            c.run(t);
            t.Shot(c.shot);
        }
    }
}

} // namespace
