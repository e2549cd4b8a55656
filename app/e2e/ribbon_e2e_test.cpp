// The ribbon in the editor: the program offers none, but a saved
// command-bar layout that names "CQXPRibbonBar" brings one in. The layout is
// the fixture here: it is made by the toolkit in this process, as a frame
// holding a ribbon saves it, under the editor's settings key. The editor
// then shows the ribbon beside its own menu bar, still edits and saves,
// keeps the ribbon across a restart, and its ribbon works under real input
// as the toolkit's program's does: a table of gestures and what they do,
// each on a freshly started editor, read back from outside (the ribbon's
// accessible objects, windows, the status bar, screenshots).
#include "qmate_fixture.h"

#include <qx/office2007.h>
#include <qx/ribbonbar.h>
#include <qmtest/cbframe.h>
#include <qmtest/mouse.h>
#include <qmtest/pump.h>
#include <qmtest/remoteribbon.h>
#include <qmtest/screenshot.h>

#include <algorithm>
#include <functional>

namespace {

// The editor's command-bar profile (its layout sections "CommandBars-...").
const char kLayoutProfile[] = "CommandBars";
const UINT kRibbonBarId = 0x7E00;

// Saves the layout of a frame holding one ribbon (three tabs, one QAT
// command) where the editor keeps its own.
void WriteRibbonLayout()
{
    CWinApp app("Quillmate");
    app.SetRegistryKey("Fernbright");
    qmtest::CommandBarTestFrame frame(0, NULL);
    ASSERT_TRUE(frame.Create(NULL, "Layout", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 480)));
    CQXPToolBar* pBar = frame.GetCommandBars()->Add("Ribbon", qxpBarTop, RUNTIME_CLASS(CQXPRibbonBar));
    CQXPRibbonBar* pRibbon = DYNAMIC_DOWNCAST(CQXPRibbonBar, pBar);
    ASSERT_TRUE(pRibbon != NULL);
    pRibbon->SetBarID(kRibbonBarId);
    pRibbon->m_bBuiltIn = FALSE;
    pRibbon->SetCustomizable(TRUE); // its tabs are stored
    const UINT kFileNew = 57600, kFileOpen = 57601, kFileSave = 57603, kEditCut = 57635, kEditCopy = 57634,
               kEditPaste = 57637;
    CQXPRibbonGroup* pFile = pRibbon->AddTab("&Home", 1)->AddGroup("File", 100);
    pFile->Add(qxpControlButton, kFileNew, "New");
    pFile->Add(qxpControlButton, kFileOpen, "Open");
    pFile->Add(qxpControlButton, kFileSave, "Save");
    CQXPRibbonGroup* pClip = pRibbon->GetTab(0)->AddGroup("Clipboard", 101);
    pClip->Add(qxpControlButton, kEditPaste, "Paste");
    pClip->Add(qxpControlButton, kEditCut, "Cut");
    pClip->Add(qxpControlButton, kEditCopy, "Copy");
    pRibbon->AddTab("&View", 2)->AddGroup("Window", 200)->Add(qxpControlButton, 59393, "Status Bar");
    pRibbon->AddQuickAccessControl(qxpControlButton, kFileSave)->SetCaption("Save");
    frame.GetCommandBars()->SaveBarState(kLayoutProfile);
    frame.DestroyWindow();
    qmtest::PumpMessages();
}

// The editor's ribbon window: a toolbar window taller than any toolbar.
HWND RibbonWindow(HWND main)
{
    for (HWND h : qmtest::DescendantsOfClass(main, "QXPToolBar")) {
        RECT rc;
        if (IsWindowVisible(h) && GetWindowRect(h, &rc) && rc.bottom - rc.top > 100)
            return h;
    }
    return nullptr;
}

using qmtest::RemoteRibbon;

using namespace qmtest::ribbongestures;

class RibbonLayoutTest : public e2e::QmateTest {
protected:
    void SetUp() override
    {
        e2e::QmateTest::SetUp();
        ::CoInitialize(NULL);
    }
    void TearDown() override
    {
        e2e::QmateTest::TearDown();
        ::CoUninitialize();
    }
};

// What a gesture on the editor's ribbon works on: the editor with one long
// document, its ribbon and its editing window.
struct EditorRibbon {
    RibbonLayoutTest* test;
    HWND main;
    RemoteRibbon ribbon;
    e2e::RemoteScintilla editor;
};

// The visible command bars of the editor offering a control of that name.
int BarsOffering(HWND main, const std::string& name)
{
    int n = 0;
    for (HWND h : qmtest::DescendantsOfClass(main, "QXPToolBar", true))
        if (Has(RemoteRibbon::ControlNames(h), name))
            n++;
    return n;
}

TEST_F(RibbonLayoutTest, ASavedLayoutNamingTheRibbonShowsItAndItStays)
{
    WriteRibbonLayout();
    ASSERT_FALSE(HasFatalFailure());
    std::string path = WriteFile("ribbon.txt", "alpha");
    HWND main = Start("\"" + path + "\"");
    ASSERT_TRUE(main);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return RibbonWindow(main) != nullptr; }, 10000))
        << "no ribbon in the editor";
    EXPECT_TRUE(qmtest::SaveWindowShot(main, QM_BIN_DIR, "ribbon-in-qmate.png"));

    // The editor still edits and saves.
    e2e::RemoteScintilla ed = EditorHolding("alpha");
    ASSERT_TRUE(ed);
    ASSERT_TRUE(FocusEditor(ed));
    ed.Send(e2e::RemoteScintilla::kDocumentEnd);
    qmtest::TypeText(L" beta");
    ASSERT_TRUE(qmtest::WaitUntil([&] { return ed.Text() == "alpha beta"; }, 5000)) << ed.Text();
    qmtest::SendChord({VK_CONTROL, 'S'});
    EXPECT_EQ("alpha beta", WaitForFile(path, "alpha beta"));
    ASSERT_TRUE(Close());

    // Its own layout, saved on closing, keeps the ribbon.
    main = Start();
    ASSERT_TRUE(main);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return RibbonWindow(main) != nullptr; }, 10000))
        << "the ribbon did not come back after a restart";
    ASSERT_TRUE(Close());
}

// The editor's ribbon under real input: each row a gesture on a freshly
// started editor holding a long document, and what it must do.
TEST_F(RibbonLayoutTest, TheRibbonInTheEditorUnderRealInput)
{
    WriteRibbonLayout();
    ASSERT_FALSE(HasFatalFailure());
    std::string text;
    for (int i = 1; i <= 400; i++)
        text += "line " + std::to_string(i) + "\r\n";
    const std::string path = WriteFile("long.txt", text);
    auto statusShown = [&] { return StatusBar() != nullptr; };
    struct Case {
        const char* gesture;
        const char* shot;
        std::function<void(EditorRibbon&)> run;
    };
    const Case cases[] = {
        {"the View tab's Status Bar hides and shows the status bar", "ribbon-qmate-status-bar.png",
         [&](EditorRibbon& e) {
             ASSERT_TRUE(statusShown());
             qmtest::ClickAt(Centre(e.ribbon.TabRect("View")));
             ASSERT_TRUE(qmtest::WaitUntil([&] { return e.ribbon.SelectedTab() == 1; }, 10000));
             ASSERT_FALSE(Empty(e.ribbon.ControlRect("Status Bar")));
             qmtest::ClickAt(Centre(e.ribbon.ControlRect("Status Bar")));
             EXPECT_TRUE(qmtest::WaitUntil([&] { return !statusShown(); }, 10000)) << "the status bar hides";
             EXPECT_TRUE(qmtest::SaveWindowShot(e.main, QM_BIN_DIR, "ribbon-qmate-status-bar-hidden.png"));
             qmtest::ClickAt(Centre(e.ribbon.ControlRect("Status Bar")));
             EXPECT_TRUE(qmtest::WaitUntil([&] { return statusShown(); }, 10000)) << "and shows again";
         }},
        {"the wheel over the ribbon steps the tabs, over the document scrolls it", "ribbon-qmate-wheel.png",
         [&](EditorRibbon& e) {
             const int kFirstVisibleLine = 2152; // SCI_GETFIRSTVISIBLELINE
             const LRESULT nTop = e.editor.Send(kFirstVisibleLine);
             const POINT pt = Centre(e.ribbon.TabRect("Home"));
             WheelAt(pt, -120);
             EXPECT_TRUE(qmtest::WaitUntil([&] { return e.ribbon.SelectedTab() == 1; }, 10000))
                 << "turned back: the next tab";
             WheelAt(pt, 120);
             EXPECT_TRUE(qmtest::WaitUntil([&] { return e.ribbon.SelectedTab() == 0; }, 10000))
                 << "turned forward: the previous tab";
             EXPECT_TRUE(qmtest::Answered(e.main));
             EXPECT_EQ(nTop, e.editor.Send(kFirstVisibleLine)) << "the document did not move";
             RECT rcEditor = {};
             ::GetWindowRect(e.editor.Handle(), &rcEditor);
             WheelAt(Centre(rcEditor), -120);
             EXPECT_TRUE(qmtest::WaitUntil([&] { return e.editor.Send(kFirstVisibleLine) > nTop; }, 10000))
                 << "the wheel over the document scrolls it";
             EXPECT_EQ(0, e.ribbon.SelectedTab());
         }},
        {"Alt shows the tabs' keytips, V the View tab's, Escape steps back", "ribbon-qmate-keytips.png",
         [&](EditorRibbon& e) {
             const DWORD pid = m_prog.Pid();
             qmtest::SendChord({VK_MENU});
             ASSERT_TRUE(qmtest::WaitUntil([&] { return Has(RemoteRibbon::KeyTips(pid), "V"); }, 10000))
                 << Join(RemoteRibbon::KeyTips(pid));
             EXPECT_TRUE(Has(RemoteRibbon::KeyTips(pid), "H"));
             EXPECT_TRUE(qmtest::SaveWindowShot(e.main, QM_BIN_DIR, "ribbon-qmate-keytips-1.png"));
             qmtest::SendChord({'V'});
             ASSERT_TRUE(qmtest::WaitUntil([&] { return Has(RemoteRibbon::KeyTips(pid), "S"); }, 10000))
                 << "Status Bar's tip: " << Join(RemoteRibbon::KeyTips(pid));
             EXPECT_EQ(1, e.ribbon.SelectedTab());
             EXPECT_FALSE(Has(RemoteRibbon::KeyTips(pid), "H"));
             EXPECT_TRUE(qmtest::SaveWindowShot(e.main, QM_BIN_DIR, "ribbon-qmate-keytips-2.png"));
             qmtest::SendChord({VK_ESCAPE});
             EXPECT_TRUE(qmtest::WaitUntil([&] { return Has(RemoteRibbon::KeyTips(pid), "H"); }, 10000))
                 << "back at the tabs: " << Join(RemoteRibbon::KeyTips(pid));
             qmtest::SendChord({VK_ESCAPE});
             EXPECT_TRUE(qmtest::WaitUntil([&] { return RemoteRibbon::KeyTips(pid).empty(); }, 10000));
             EXPECT_TRUE(RemoteRibbon::Popups(pid).empty()) << "no menu opened";
         }},
        {"the minimised ribbon's View popup runs Status Bar", "ribbon-qmate-minimised.png",
         [&](EditorRibbon& e) {
             const DWORD pid = m_prog.Pid();
             qmtest::DoubleClickAt(Centre(e.ribbon.TabRect("Home")));
             ASSERT_TRUE(qmtest::WaitUntil([&] { return e.ribbon.SelectedTab() == -1; }, 10000)) << "minimised";
             // Past the double-click time: the next click is one of its own.
             ::Sleep(::GetDoubleClickTime() + 100);
             qmtest::ClickAt(Centre(e.ribbon.TabRect("View")));
             HWND popup = nullptr;
             ASSERT_TRUE(qmtest::WaitUntil([&] { return (popup = RemoteRibbon::PopupWith(pid, "Status Bar")) != nullptr; }, 10000));
             EXPECT_TRUE(qmtest::SaveWindowShot(e.main, QM_BIN_DIR, "ribbon-qmate-minimised-popup.png"));
             qmtest::ClickAt(Centre(RemoteRibbon::ControlRect(popup, "Status Bar")));
             EXPECT_TRUE(qmtest::WaitUntil([&] { return !statusShown(); }, 10000)) << "the status bar hides";
             EXPECT_TRUE(qmtest::WaitUntil([&] { return !::IsWindowVisible(popup); }, 10000)) << "the popup closed";
         }},
        {"Alt+F opens the menu bar's File menu", "ribbon-qmate-alt-f.png",
         [&](EditorRibbon& e) {
             const DWORD pid = m_prog.Pid();
             qmtest::SendChord({VK_MENU, 'F'});
             HWND menu = nullptr;
             EXPECT_TRUE(qmtest::WaitUntil([&] { return (menu = RemoteRibbon::PopupWith(pid, "Exit")) != nullptr; }, 10000))
                 << "no File menu; keytips: " << Join(RemoteRibbon::KeyTips(pid));
             EXPECT_TRUE(RemoteRibbon::KeyTips(pid).empty()) << "the ribbon showed its keytips: "
                                                              << Join(RemoteRibbon::KeyTips(pid));
             EXPECT_TRUE(qmtest::SaveWindowShot(e.main, QM_BIN_DIR, "ribbon-qmate-file-menu.png"));
             qmtest::SendChord({VK_ESCAPE});
             qmtest::SendChord({VK_ESCAPE});
         }},
        {"a maximised document's window buttons show once, on the menu bar", "ribbon-qmate-maximised.png",
         [&](EditorRibbon& e) {
             HWND client = qmtest::FirstDescendantOfClass(e.main, "MDIClient");
             ASSERT_TRUE(client != nullptr);
             HWND child = (HWND)::SendMessageA(client, WM_MDIGETACTIVE, 0, 0);
             ASSERT_TRUE(child != nullptr);
             ::SendMessageA(client, WM_MDIMAXIMIZE, (WPARAM)child, 0);
             EXPECT_TRUE(qmtest::WaitUntil([&] { return BarsOffering(e.main, "Close Window") >= 1; }, 10000));
             EXPECT_TRUE(qmtest::Answered(e.main));
             EXPECT_EQ(1, BarsOffering(e.main, "Close Window")) << "exactly one bar offers Close Window";
             EXPECT_FALSE(Has(RemoteRibbon::ControlNames(e.ribbon.Window()), "Close Window")) << "not the ribbon";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        HWND main = Start("\"" + path + "\"");
        ASSERT_TRUE(main);
        EditorRibbon e{this, main, RemoteRibbon(), e2e::RemoteScintilla()};
        ASSERT_TRUE(qmtest::WaitUntil([&] { return (e.ribbon = RemoteRibbon(RemoteRibbon::Find(main))) ? true : false; }, 20000))
            << "no ribbon answers in the editor";
        e.editor = EditorHolding(text);
        ASSERT_TRUE(e.editor);
        ASSERT_TRUE(FocusEditor(e.editor));
        ASSERT_EQ(0, e.ribbon.SelectedTab());
        qmtest::WaitForStillWindow(main, 10000);
        c.run(e);
        EXPECT_TRUE(qmtest::SaveWindowShot(main, QM_BIN_DIR, c.shot));
        ASSERT_TRUE(CloseDiscarding());
        // The next run starts from the fixture's settings, not from those
        // this run saved on closing (a minimised ribbon, a hidden status bar).
        qmtest::DeleteRegistryTree(HKEY_CURRENT_USER, QM_REGKEY_APP);
        WriteRibbonLayout();
    }
}

} // namespace
