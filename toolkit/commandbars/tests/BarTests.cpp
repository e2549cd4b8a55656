// Command bars on real windows: a frame with a menu bar and a toolbar,
// clicks that send commands, update handlers that grey buttons, popups and
// bars removed by their own commands.
#include <qx/commandbars.h>
#include <qx/controledit.h>
#include <qx/custom.h>
#include <qx/listcontrols.h>
#include <qx/images.h>
#include <qx/mousemanager.h>
#include <qx/popup.h>
#include <qx/tooltips.h>
#include <qx/themes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "cbtest_ids.h"
#include <qmtest/barsite.h>
#include <qmtest/accessible.h>
#include <qmtest/bartips.h>
#include <qmtest/mouse.h>
#include <qmtest/offscreen.h>
#include <qmtest/pump.h>
#include <qmtest/screenshot.h>
#include <qmtest/script.h>

namespace {

// Drives a command-bar toolkit through Google Test on real windows: a fixture builds a frame, a
// manager, a menu bar and a toolbar, and each test posts mouse or key messages, injects real input
// or calls bar methods directly, then pumps the message loop until a condition holds and checks
// the bars, controls, popups and the frame's records. CTestFrame is the bars' site: it records
// what reaches it, and its public fields steer its update handlers and its answers to the toolkit.
// Tests share the thread-wide mouse manager's list of tracked bars and the keyboard hook's count,
// and many of them check both back to zero. Modal calls such as TrackPopupMenu block, so a test
// posts its clicks or keys before the call and the frame's WM_APP handlers carry them out inside
// the loop.
const UINT WM_TEST_CLICKPOPUP = WM_APP + 5;
// wParam: item index, lParam: the button-up message posted to the newest
// tracked bar at that item (then Esc, which ends a loop the item left open).
const UINT WM_TEST_CLICKNEWEST = WM_APP + 6;
// Closes all popups of the thread with no manager object at hand.
const UINT WM_TEST_CLOSEPOPUPS = WM_APP + 7;

using qmtest::PumpUntil;

// Thin wrapper over qmtest::PumpMessages. The tests call it after posting messages, laying out,
// removing bars or destroying windows, so that the queued work is done before they look at the
// result.
void PumpPending()
{
    qmtest::PumpMessages();
}

// The site window of every bar in the fixture. It records in public vectors each command, status
// text, key, pre-translated key and window-menu request that reaches it. Tests set the m_ fields
// beforehand to choose what the update handlers report and what the frame answers to the toolkit's
// notifications.
class CTestFrame : public qmtest::CBarSiteWnd {
public:
    // Ids of the commands handled, in arrival order. An empty vector after a pump is how a test
    // shows that a click or a key ran nothing.
    std::vector<UINT> commands;
    // What OnUpdateSave reports: FALSE greys each Save control whose update is routed to the
    // frame.
    BOOL m_bSaveEnabled = TRUE;
    // What OnUpdateExit reports as the check state of Exit controls.
    BOOL m_bExitChecked = FALSE;
    // The manager OnExit removes bars through; TearDown clears it before releasing the manager so
    // no handler can reach a released object.
    CQXPCommandBars* m_pCommandBars = NULL;
    // A toolbar that the Exit handler removes from inside its own command; NULL leaves Exit a
    // plain recording handler.
    CQXPToolBar* m_pRemoveOnExit = NULL;
    // The popup that OnClickPopup clicks; NULL makes WM_TEST_CLICKPOPUP do nothing.
    CQXPPopupBar* m_pPopupToClick = NULL;
    // Index of the item OnClickPopup releases the button over; an index with no control posts
    // nothing.
    int m_nPopupItemToClick = 0;
    // Counts WM_COMMANDBARS_CONTROLNOTIFY messages; the click test expects exactly one before the
    // command.
    int m_nNotifications = 0;
    // The status line as the bars set it ("<idle>" for the idle text).
    std::vector<std::string> statusTexts;
    // Counts WM_QXP_CONTROLRBUTTONUP notifications, one per right-button release over an item.
    int m_nRButtonUps = 0;
    // Returned to the toolkit for each right-button release; the right-button test shows that 1
    // stops the item from running and 0 lets it.
    LRESULT m_lRButtonUpAnswer = 0;
    // Virtual-key codes of the WM_KEYDOWN messages that reached the frame itself, as opposed to
    // those a tracking bar consumed.
    std::vector<UINT> keys;
    // Keys the bars showed before processing them, and what the site does
    // with each (the answer; it may also remove a bar).
    std::vector<QXP_KEYRECORD> preKeys;
    // The bar each record came from, kept in step with preKeys so index i of both describes one
    // key.
    std::vector<CQXPCommandBar*> preKeyBars;
    // Optional test hook called for each pre-translated key; its result is the frame's answer, and
    // an empty function answers 0.
    std::function<LRESULT(QXP_KEYRECORD*, CQXPCommandBar*)> onPreKey;
    // Window-menu requests (SC_KEYMENU) that reached the frame itself.
    std::vector<LPARAM> keyMenus;

    // Registers a class with CS_DBLCLKS so the bars can receive double clicks, then creates a
    // visible 640 by 400 overlapped window at the screen origin. WS_CLIPCHILDREN keeps the frame's
    // painting out of the bars.
    BOOL CreateFrame()
    {
        LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(NULL, IDC_ARROW));
        return CreateEx(0, lpszClass, "Command bar test", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                        640, 400, NULL, NULL);
    }
    // Left empty so that destroying the window never deletes the object; the frame lives as a
    // member of the fixture.
    void PostNcDestroy() override {}

protected:
    // Each command handler only records its id, so the tests see which command arrived and in what
    // order.
    afx_msg void OnOpen() { commands.push_back(ID_TEST_OPEN); }
    afx_msg void OnSave() { commands.push_back(ID_TEST_SAVE); }
    afx_msg void OnUndo() { commands.push_back(ID_TEST_UNDO); }
    afx_msg void OnUtf8() { commands.push_back(ID_TEST_UTF8); }
    // Records Exit, then removes the chosen bar while that bar is still inside its own click
    // handling; ACommandThatRemovesItsOwnBarIsSafe checks the bar is gone and nothing else broke.
    afx_msg void OnExit()
    {
        commands.push_back(ID_TEST_EXIT);
        if (m_pRemoveOnExit && m_pCommandBars)
            m_pCommandBars->Remove(m_pRemoveOnExit);
    }
    // Enables or greys every Save control updated through the frame, following m_bSaveEnabled.
    afx_msg void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bSaveEnabled); }
    // Checks or clears Exit controls following m_bExitChecked.
    afx_msg void OnUpdateExit(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bExitChecked); }
    // Counts the control notification and returns 0; as the click test shows, with that answer the
    // command still runs afterwards.
    afx_msg LRESULT OnControlNotify(WPARAM wParam, LPARAM lParam)
    {
        (void)wParam;
        (void)lParam;
        m_nNotifications++;
        return 0;
    }
    // lParam, when set, points at the text to show and is copied. Otherwise wParam is a string id:
    // AFX_IDS_IDLEMESSAGE is recorded as "<idle>" and any other id as "<id N>", so an id of 42
    // becomes "<id 42>". The tests read only the last entry.
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam)
    {
        if (lParam)
            statusTexts.push_back((LPCSTR)lParam);
        else
            statusTexts.push_back(wParam == AFX_IDS_IDLEMESSAGE ? "<idle>" : "<id " + std::to_string(wParam) + ">");
        return 0;
    }
    // Popping the message string is recorded the same way as setting it, so the idle text that
    // returns on close shows as "<idle>".
    afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam)
    {
        return OnSetMessageString(wParam, lParam);
    }
    // Counts the release and returns the answer the test chose in m_lRButtonUpAnswer.
    afx_msg LRESULT OnControlRButtonUp(WPARAM, LPARAM)
    {
        m_nRButtonUps++;
        return m_lRButtonUpAnswer;
    }
    // Only the key code is kept; repeat count and flags are ignored.
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { keys.push_back(nChar); }
    // wParam points at the key record and lParam names the bar. The record is copied by value into
    // preKeys so it survives the call; the answer comes from onPreKey, or 0 when none is set.
    afx_msg LRESULT OnPreTranslateKey(WPARAM wParam, LPARAM lParam)
    {
        QXP_KEYRECORD* pRecord = (QXP_KEYRECORD*)wParam;
        preKeys.push_back(*pRecord);
        preKeyBars.push_back((CQXPCommandBar*)lParam);
        return onPreKey ? onPreKey(pRecord, (CQXPCommandBar*)lParam) : 0;
    }
    afx_msg LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam)
    {
        // The window menu is only recorded: its modal loop would hold the test.
        if ((wParam & 0xFFF0) == SC_KEYMENU) {
            // lParam keeps the character that came with the request: the Space test expects ' '
            // here. Alt alone, which the menu bar takes, never reaches this record, as that test
            // shows by counting exactly one entry.
            keyMenus.push_back(lParam);
            return 0;
        }
        // Every other system command gets the default window handling.
        return Default();
    }
    // WM_TEST_CLICKNEWEST handler, run inside a modal popup loop because it was posted before the
    // loop started. It takes the newest tracked bar (index count - 1), finds the control at index
    // wParam and posts the message in lParam at that control's centre, in the bar's client
    // coordinates. A missing bar or control posts nothing.
    afx_msg LRESULT OnClickNewest(WPARAM wParam, LPARAM lParam)
    {
        ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
        CQXPCommandBar* pBar = pMouse->GetTrackedBar(pMouse->GetTrackedCount() - 1);
        CQXPControl* pControl = pBar ? pBar->GetControl((int)wParam) : NULL;
        if (pControl) {
            CPoint pt = pControl->GetRect().CenterPoint();
            ::PostMessageA(pBar->GetSafeHwnd(), (UINT)lParam, 0, MAKELPARAM(pt.x, pt.y));
        }
        // Posted after the click, so it is queued behind it; if the item ran and closed the menu,
        // Esc reaches the frame, and if the loop is still open, Esc ends it with no command.
        PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        return 0;
    }
    // WM_TEST_CLOSEPOPUPS handler: calls the static ClosePopups from inside a popup's modal loop,
    // with no manager object involved.
    afx_msg LRESULT OnClosePopups(WPARAM, LPARAM)
    {
        CQXPCommandBars::ClosePopups();
        return 0;
    }
    // WM_TEST_CLICKPOPUP handler: posts only a left-button release at the centre of item
    // m_nPopupItemToClick of m_pPopupToClick, since popup items run their command on the release.
    // With no popup or no such item it does nothing, so the loop keeps waiting for another key.
    afx_msg LRESULT OnClickPopup(WPARAM, LPARAM)
    {
        CQXPPopupBar* pBar = m_pPopupToClick;
        CQXPControl* pControl = pBar ? pBar->GetControl(m_nPopupItemToClick) : NULL;
        if (pControl) {
            CPoint pt = pControl->GetRect().CenterPoint();
            ::PostMessageA(pBar->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Routes the five command ids, the two update handlers, the toolkit's notifications, the three
// test messages, WM_KEYDOWN and WM_SYSCOMMAND to the handlers above.
BEGIN_MESSAGE_MAP(CTestFrame, CWnd)
    ON_COMMAND(ID_TEST_OPEN, OnOpen)
    ON_COMMAND(ID_TEST_SAVE, OnSave)
    ON_COMMAND(ID_TEST_UNDO, OnUndo)
    ON_COMMAND(ID_TEST_UTF8, OnUtf8)
    ON_COMMAND(ID_TEST_EXIT, OnExit)
    ON_UPDATE_COMMAND_UI(ID_TEST_SAVE, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_TEST_EXIT, OnUpdateExit)
    ON_MESSAGE(WM_COMMANDBARS_CONTROLNOTIFY, OnControlNotify)
    ON_MESSAGE(WM_TEST_CLICKPOPUP, OnClickPopup)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE(WM_QXP_CONTROLRBUTTONUP, OnControlRButtonUp)
    ON_MESSAGE(WM_TEST_CLICKNEWEST, OnClickNewest)
    ON_MESSAGE(WM_TEST_CLOSEPOPUPS, OnClosePopups)
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_QXP_PRETRANSLATEKEY, OnPreTranslateKey)
    ON_MESSAGE(WM_SYSCOMMAND, OnSysCommand)
END_MESSAGE_MAP()

class BarTest : public ::testing::Test {
protected:
    // Builds the scene each test starts from: the frame, its manager, a menu bar loaded from
    // IDR_TEST_MENU and a toolbar at the top loaded from IDR_TEST_TOOLBAR. A failed ASSERT returns
    // from SetUp early; TearDown still runs and copes with the missing parts.
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateFrame());
        pBars = CQXPCommandBars::CreateCommandBars(&frame);
        ASSERT_NE(nullptr, pBars);
        // Lets OnExit remove bars through the same manager.
        frame.m_pCommandBars = pBars;
        pMenuBar = pBars->SetMenu("Menu Bar", IDR_TEST_MENU);
        ASSERT_NE(nullptr, pMenuBar);
        pToolBar = pBars->Add("Toolbar", qxpBarTop);
        ASSERT_NE(nullptr, pToolBar);
        ASSERT_TRUE(pToolBar->LoadToolBar(IDR_TEST_TOOLBAR));
        // Lays out the dock bars so every control has its rectangle before a test measures or
        // clicks it; the pump then carries out the work this posted.
        pBars->RecalcFrameLayout();
        PumpPending();
    }
    // Clears the frame's pointer before releasing the manager, then destroys the frame only if its
    // window still exists, since SetUp may have failed before creating it.
    void TearDown() override
    {
        frame.m_pCommandBars = NULL;
        // NULL when SetUp failed before the manager existed.
        if (pBars)
            pBars->InternalRelease();
        // IsWindow guards against a frame that was never created or is already gone.
        if (::IsWindow(frame.GetSafeHwnd()))
            frame.DestroyWindow();
        PumpPending();
    }

    // A drop-down button of the toolbar (nType: a popup kind, id Undo) whose
    // list holds Save; the frame is laid out again.
    CQXPControlPopup* AddDropDown(int nType)
    {
        // dynamic_cast yields NULL when nType does not make a popup control; the callers assert on
        // that.
        CQXPControlPopup* pDrop = dynamic_cast<CQXPControlPopup*>(pToolBar->GetControls()->Add(nType, ID_TEST_UNDO));
        if (!pDrop)
            return NULL;
        // The list belongs to the same manager, so it shares the frame's look, options and
        // tooltips.
        CQXPPopupBar* pList = CQXPPopupBar::CreateForOwner(pBars);
        pList->GetControls()->Add(qxpControlButton, ID_TEST_SAVE)->SetCaption("Save");
        pDrop->SetCommandBar(pList);
        // The creator's reference is given up right after the hand-over; the tests keep reaching
        // the list through pDrop->GetCommandBar(), so the drop-down keeps it alive.
        pList->InternalRelease();
        // The new control has no rectangle until the frame is laid out again.
        pBars->RecalcFrameLayout();
        PumpPending();
        return pDrop;
    }

    // Presses and releases the mouse over a control of a bar.
    void Click(CQXPCommandBar* pBar, CQXPControl* pControl)
    {
        // The centre in the bar's client coordinates, which is what mouse messages carry in
        // lParam.
        CPoint pt = pControl->GetRect().CenterPoint();
        // A screen copy for the real cursor, so code that reads the actual position sees it over
        // the same control.
        CPoint ptScreen = pt;
        ::ClientToScreen(pBar->GetSafeHwnd(), &ptScreen);
        ::SetCursorPos(ptScreen.x, ptScreen.y);
        // Both messages are posted, not sent: nothing happens until the test pumps, which lets a
        // test check the state between the press and its results.
        HWND hWnd = pBar->GetSafeHwnd();
        ::PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }

    // The frame is a member, not a heap object, which is why its PostNcDestroy does nothing.
    CTestFrame frame;
    // Owned by the fixture and given up in TearDown with InternalRelease.
    CQXPCommandBars* pBars = NULL;
    // Created by the manager from the menu resource; never released separately.
    CQXPMenuBar* pMenuBar = NULL;
    // Tests that remove the toolbar set this to NULL so nothing later touches the removed bar.
    CQXPToolBar* pToolBar = NULL;
};

// Checks what the two resources produce: two menu titles, the File popup with its three items,
// shortcut text and group start, and a toolbar of three buttons plus its expand button. It then
// checks how the top dock bar stacks the two rows.
TEST_F(BarTest, MenuBarAndToolbarAreBuiltFromResources)
{
    // File and Edit, the two titles of IDR_TEST_MENU.
    ASSERT_EQ(2, pMenuBar->GetControlCount());
    // The menu bar is the first bar of the manager and gets bar id 1.
    EXPECT_EQ(1u, pMenuBar->GetBarID());
    EXPECT_EQ(qxpBarTypeMenuBar, pMenuBar->GetType());
    CQXPControl* pFile = pMenuBar->GetControl(0);
    EXPECT_EQ(qxpControlPopup, pFile->GetType());
    EXPECT_EQ(std::string("&File"), std::string(pFile->GetCaption()));
    // A popup title owns the popup bar it opens.
    CQXPCommandBar* pPopup = pFile->GetCommandBar();
    ASSERT_NE(nullptr, pPopup);
    ASSERT_EQ(3, pPopup->GetControlCount());
    EXPECT_EQ(ID_TEST_OPEN, (UINT)pPopup->GetControl(0)->GetID());
    // The shortcut text comes from the menu resource's item text after the tab.
    EXPECT_EQ(std::string("Ctrl+O"), std::string(pPopup->GetControl(0)->GetShortcutText()));
    // The third item, Exit, starts a group, so a separator stands before it.
    EXPECT_TRUE(pPopup->GetControl(2)->GetBeginGroup());

    // The three buttons of the resource, then the expand button the bar
    // keeps at its end while docked.
    ASSERT_EQ(4, pToolBar->GetControlCount());
    // The expand button is the last control, at index 3, after the three resource buttons.
    EXPECT_EQ(pToolBar->GetExpandButton(), pToolBar->GetControl(3));
    EXPECT_EQ(ID_TEST_SAVE, (UINT)pToolBar->GetControl(1)->GetID());
    EXPECT_TRUE(pToolBar->GetControl(1)->GetBeginGroup());
    EXPECT_EQ(std::string("Open"), std::string(pToolBar->GetControl(0)->GetTooltip()));
    // Loading the toolbar registered its pictures in the global image manager under their command
    // ids, at 16 pixels.
    EXPECT_NE(nullptr, GetGlobalImageManager()->GetImage(ID_TEST_OPEN, 16));
    EXPECT_NE(nullptr, pToolBar->GetControl(0)->GetImage(16));
    // Open has a picture and uses the automatic style, so only the picture shows.
    EXPECT_FALSE(pToolBar->GetControl(0)->IsCaptionVisible()) << "a button with an image shows no caption";
    EXPECT_TRUE(pFile->IsCaptionVisible());
    // Controls loaded from a resource do not count as a user change.
    EXPECT_FALSE(pToolBar->GetControls()->IsChanged());

    // Both bars sit in the top dock bar: the menu bar first, the toolbar in
    // the row below; the dock bar is as tall as both rows.
    CRect rcMenu, rcTool, rcDock;
    ::GetWindowRect(pMenuBar->GetSafeHwnd(), &rcMenu);
    ::GetWindowRect(pToolBar->GetSafeHwnd(), &rcTool);
    ::GetWindowRect(pBars->GetDockBar(qxpBarTop)->GetSafeHwnd(), &rcDock);
    // Both bars got a real height from the layout.
    EXPECT_GT(rcMenu.Height(), 0);
    EXPECT_GT(rcTool.Height(), 0);
    // The toolbar's row begins exactly where the menu bar's row ends, with no gap.
    EXPECT_EQ(rcMenu.bottom, rcTool.top);
    // The dock bar is exactly as tall as the two rows it holds, with nothing added between or
    // around them.
    EXPECT_EQ(rcDock.Height(), rcMenu.Height() + rcTool.Height());
    CRect rcClient;
    frame.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Width(), rcMenu.Width()) << "the menu bar stretches over its row";
    // Controls lie inside their bar.
    for (int i = 0; i < pToolBar->GetControlCount(); i++) {
        CRect rc = pToolBar->GetControl(i)->GetRect();
        EXPECT_GT(rc.Width(), 0);
        EXPECT_LE(rc.bottom, rcTool.Height());
    }
}

// Whether a control shows its picture: in a menu whenever it has one, on a
// toolbar by its style.
TEST_F(BarTest, ImagesShowInMenusWheneverThereIsOneAndOnToolbarsByStyle)
{
    // A popup bar that never opens serves as the menu; only its controls are asked about.
    CQXPPopupBar* pMenu = CQXPPopupBar::CreateForOwner(pBars);
    // An id with no picture, checked just below so the table's FALSE rows have no picture to show.
    const UINT kNoImage = ID_TEST_ANSI;
    ASSERT_NE(nullptr, GetGlobalImageManager()->GetImage(ID_TEST_OPEN, 16));
    ASSERT_EQ(nullptr, GetGlobalImageManager()->GetImage(kNoImage, 16));
    // One row per kind of bar, control type and button style. A menu shows any picture it has,
    // whatever the style; a toolbar hides it for the caption style and for a popup control in the
    // automatic style, and shows it for the icon styles.
    struct Case {
        BOOL bMenu;
        int nType, nStyle;
        BOOL bImage, bExpected;
    } cases[] = {
        {TRUE, qxpControlButton, qxpButtonAutomatic, TRUE, TRUE},
        {TRUE, qxpControlButton, qxpButtonCaption, TRUE, TRUE},
        {TRUE, qxpControlPopup, qxpButtonAutomatic, TRUE, TRUE},
        {TRUE, qxpControlButton, qxpButtonAutomatic, FALSE, FALSE},
        {FALSE, qxpControlButton, qxpButtonAutomatic, TRUE, TRUE},
        {FALSE, qxpControlButton, qxpButtonCaption, TRUE, FALSE},
        {FALSE, qxpControlButton, qxpButtonIcon, TRUE, TRUE},
        {FALSE, qxpControlButton, qxpButtonIconAndCaption, TRUE, TRUE},
        {FALSE, qxpControlButton, qxpButtonIconAndCaptionBelow, TRUE, TRUE},
        {FALSE, qxpControlPopup, qxpButtonAutomatic, TRUE, FALSE},
        {FALSE, qxpControlPopup, qxpButtonIconAndCaption, TRUE, TRUE},
        {FALSE, qxpControlButton, qxpButtonIcon, FALSE, FALSE},
    };
    // Each case adds its own control and removes it afterwards, so every row starts from the same
    // two bars.
    for (const Case& c : cases) {
        CQXPCommandBar* pBar = c.bMenu ? (CQXPCommandBar*)pMenu : (CQXPCommandBar*)pToolBar;
        // The id alone decides whether the control has a picture: Open has one, kNoImage has none.
        CQXPControl* pControl = pBar->GetControls()->Add(c.nType, c.bImage ? ID_TEST_OPEN : kNoImage);
        pControl->SetTemporary(TRUE);
        // The style is written straight into the field, so no layout or redraw runs between cases.
        pControl->m_buttonStyle = c.nStyle;
        EXPECT_EQ(c.bExpected, pControl->IsImageVisible())
            << (c.bMenu ? "menu" : "toolbar") << " type " << c.nType << " style " << c.nStyle;
        // Removes the case's control again so the next case meets the bar unchanged.
        pBar->GetControls()->Remove(pControl);
    }
    // Gives up the test's reference to the menu.
    pMenu->InternalRelease();
}

// A real press and release over Open runs ID_TEST_OPEN after one control notification to the site,
// and the button does not stay pressed.
TEST_F(BarTest, ClickOnAToolbarButtonSendsItsCommand)
{
    // Control 0 is Open, the first resource button.
    Click(pToolBar, pToolBar->GetControl(0));
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    EXPECT_EQ(ID_TEST_OPEN, frame.commands[0]);
    EXPECT_EQ(1, frame.m_nNotifications) << "the site is asked first";
    // The release clears the pressed state the press set.
    EXPECT_EQ(0, pToolBar->GetControl(0)->GetPressed());
}

// The frame's update handlers grey Save and check Exit, a greyed button ignores a click, and after
// re-enabling, the click runs Save.
TEST_F(BarTest, UpdateHandlerGreysAndChecksButtons)
{
    frame.m_bSaveEnabled = FALSE;
    frame.m_bExitChecked = TRUE;
    ::SendMessageA(pToolBar->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    // Control 1 is Save.
    CQXPControl* pSave = pToolBar->GetControl(1);
    EXPECT_EQ(0, pSave->GetEnabled());
    // Control 2 is Exit, checked by OnUpdateExit.
    EXPECT_EQ(1, pToolBar->GetControl(2)->GetChecked());

    // A greyed button ignores clicks.
    Click(pToolBar, pSave);
    // Waits up to 500 ms; the result is ignored, because the check is that no command arrives in
    // that time.
    PumpUntil([&] { return !frame.commands.empty(); }, 500);
    EXPECT_TRUE(frame.commands.empty());

    frame.m_bSaveEnabled = TRUE;
    // The manager-wide update reaches the toolbar too, re-enabling Save before it is clicked
    // again.
    pBars->UpdateCommandBars();
    EXPECT_EQ(1, pSave->GetEnabled());
    Click(pToolBar, pSave);
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    EXPECT_EQ(ID_TEST_SAVE, frame.commands[0]);
}

// An id with no update handler stays enabled unless the update asks to disable such commands; ids
// with handlers are not affected.
TEST_F(BarTest, CommandsWithoutHandlerAreDisabledOnRequest)
{
    // 40000 is an id the frame has no handler for.
    CQXPControl* pOther = pToolBar->GetControls()->Add(qxpControlButton, 40000);
    ::SendMessageA(pToolBar->GetSafeHwnd(), WM_IDLEUPDATECMDUI, FALSE, 0);
    // wParam FALSE: a command without a handler keeps its state.
    EXPECT_EQ(1, pOther->GetEnabled());
    ::SendMessageA(pToolBar->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    // wParam TRUE: the same command is greyed, as the framework's disable-if-no-handler rule says.
    EXPECT_EQ(0, pOther->GetEnabled());
    // Open has a handler and stays enabled either way.
    EXPECT_EQ(1, pToolBar->GetControl(0)->GetEnabled());
}

// The Exit handler removes the very toolbar whose button was clicked, and the test checks that the
// removal completes and the bar is gone from the manager.
TEST_F(BarTest, ACommandThatRemovesItsOwnBarIsSafe)
{
    // The manager's bar count before the click, to show that exactly one bar goes.
    int nBefore = pBars->GetCount();
    // The handle is taken now, because the bar object is gone after the click.
    HWND hWndBar = pToolBar->GetSafeHwnd();
    // OnExit removes this bar when Exit runs.
    frame.m_pRemoveOnExit = pToolBar;
    // Control 2 is Exit.
    Click(pToolBar, pToolBar->GetControl(2));
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    // Another pump carries out work the removal posted, such as the frame's new layout.
    PumpPending();
    EXPECT_EQ(ID_TEST_EXIT, frame.commands[0]);
    EXPECT_EQ(nBefore - 1, pBars->GetCount());
    EXPECT_FALSE(::IsWindow(hWndBar));
    // No toolbar is found under that id any more.
    EXPECT_EQ(nullptr, pBars->GetToolBar(0xE801));
    // Keeps TearDown and later code from touching the removed bar.
    pToolBar = NULL;
}

// A toolbar hosting a window through a custom control takes it as its child; removing the toolbar
// hands the window back to the frame, hidden but not destroyed.
TEST_F(BarTest, RemovingAToolbarGivesItsHostedWindowBackToTheFrame)
{
    // The edit starts as a child of the frame, the parent it returns to.
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "find", WS_CHILD | WS_VISIBLE, 0, 0, 120, 20, frame.GetSafeHwnd(),
                                   NULL, NULL, NULL);
    ASSERT_NE((HWND)NULL, hEdit);
    // The custom control is added with its own id and then given the window.
    CQXPControlCustom* pCustom = new CQXPControlCustom;
    pToolBar->GetControls()->AddControl(pCustom, 35100);
    pCustom->SetControl(hEdit);
    // The layout moves the hosted window into the control's place.
    pBars->RecalcFrameLayout();
    EXPECT_EQ(pToolBar->GetSafeHwnd(), ::GetParent(hEdit));
    // The edit's screen rectangle mapped to the toolbar's client coordinates must start where the
    // control starts.
    EXPECT_EQ(pCustom->GetRect().left, [&] {
        CRect rc;
        ::GetWindowRect(hEdit, &rc);
        ::MapWindowPoints(NULL, pToolBar->GetSafeHwnd(), (LPPOINT)&rc, 2);
        return (int)rc.left;
    }());

    // Removing the toolbar releases it; the pointer is cleared at once.
    pBars->Remove(pToolBar);
    pToolBar = NULL;
    // The hosted window outlives the bar that held it.
    ASSERT_TRUE(::IsWindow(hEdit)) << "the hosted window is not destroyed";
    EXPECT_EQ(frame.GetSafeHwnd(), ::GetParent(hEdit));
    EXPECT_FALSE(::IsWindowVisible(hEdit));
    ::DestroyWindow(hEdit);
}

// A click on File opens its popup under the title; a release over an item runs its command, closes
// the menus and marks the command as used.
TEST_F(BarTest, MenuTitleOpensItsPopupAndAnItemSendsItsCommand)
{
    CQXPControl* pFile = pMenuBar->GetControl(0);
    Click(pMenuBar, pFile);
    CQXPCommandBar* pPopup = pFile->GetCommandBar();
    // Waits until the popup's window exists and is shown, since both happen while the click is
    // handled.
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindow(pPopup->GetSafeHwnd()) && ::IsWindowVisible(pPopup->GetSafeHwnd()); }));
    EXPECT_TRUE(pFile->GetPopuped());
    // The menu bar's open index is the title's index, 0 for File.
    EXPECT_EQ(0, pMenuBar->GetPopupedIndex());

    // The popup opens below its title, inside the work area; the default
    // ("Windows 2000") theme leaves one pixel between them.
    CRect rcTitle = pFile->GetRect();
    ::MapWindowPoints(pMenuBar->GetSafeHwnd(), NULL, (LPPOINT)&rcTitle, 2);
    CRect rcPopup;
    ::GetWindowRect(pPopup->GetSafeHwnd(), &rcPopup);
    // One pixel of space between title and popup with the default theme, as the comment above
    // says.
    EXPECT_EQ(rcTitle.bottom + 1, rcPopup.top);
    EXPECT_EQ(rcTitle.left, rcPopup.left);
    // Three items at more than 10 pixels each.
    EXPECT_GT(rcPopup.Height(), 3 * 10);

    // Items run their command on the release.
    CQXPControl* pSave = pPopup->GetControl(1);
    CPoint pt = pSave->GetRect().CenterPoint();
    ::PostMessageA(pPopup->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    EXPECT_EQ(ID_TEST_SAVE, frame.commands[0]);
    EXPECT_FALSE(::IsWindowVisible(pPopup->GetSafeHwnd())) << "executing closes the menus";
    EXPECT_FALSE(pFile->GetPopuped());
    EXPECT_EQ(-1, pMenuBar->GetPopupedIndex());
    // Running a command records it as used in the manager.
    EXPECT_TRUE(pBars->IsCommandUsed(ID_TEST_SAVE));
}

// Closing all popups needs no manager object: the thread's mouse manager
// knows every bar that tracks, and each popup that leaves tracking clears
// its opener's open index and ends the opener's tracking.
TEST_F(BarTest, ClosePopupsWorksThroughTheMouseManagerAlone)
{
    // A drop-down button on the toolbar that opens a list holding Save.
    CQXPControlPopup* pDrop = AddDropDown(qxpControlButtonPopup);
    ASSERT_NE(nullptr, pDrop);
    // The thread's mouse manager, the only object ClosePopups uses.
    ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
    // Two openers: the menu bar, which must be in menu mode first, and the toolbar drop-down,
    // which opens without any tracking set beforehand.
    struct Case {
        const char* name;
        CQXPCommandBar* pOpener;
        CQXPControlPopup* pControl;
        BOOL bTracking; // the opener tracks as a menu does
    } cases[] = {
        {"menu bar in menu mode", pMenuBar, dynamic_cast<CQXPControlPopup*>(pMenuBar->GetControl(0)), TRUE},
        {"toolbar drop-down", pToolBar, pDrop, FALSE},
    };
    for (const Case& c : cases) {
        ASSERT_NE(nullptr, c.pControl) << c.name;
        if (c.bTracking) {
            // The same call TrackWithSelection uses to start keyboard tracking.
            ASSERT_TRUE(c.pOpener->SetTrackingMode(TRUE, FALSE, TRUE)) << c.name;
        }
        // SetPopuped opens the popup of the control at that index.
        ASSERT_TRUE(c.pOpener->SetPopuped(c.pControl->GetIndex())) << c.name;
        CQXPCommandBar* pPopup = c.pControl->GetCommandBar();
        ASSERT_TRUE(::IsWindowVisible(pPopup->GetSafeHwnd())) << c.name;
        // An open popup makes the mouse manager list at least one tracked bar.
        ASSERT_GT(pMouse->GetTrackedCount(), 0) << c.name;

        // Static call, with no manager object in hand.
        CQXPCommandBars::ClosePopups();
        EXPECT_EQ(0, pMouse->GetTrackedCount()) << c.name;
        EXPECT_FALSE(pPopup->IsTrackingMode()) << c.name;
        EXPECT_FALSE(::IsWindowVisible(pPopup->GetSafeHwnd())) << c.name;
        EXPECT_FALSE(c.pControl->GetPopuped()) << c.name;
        EXPECT_EQ(-1, c.pOpener->GetPopupedIndex()) << c.name;
        EXPECT_FALSE(c.pOpener->IsTrackingMode()) << c.name;
        // Lets the work posted while closing finish before the next case.
        PumpPending();
    }

    // A popup of no manager, in its own modal loop, ends with no command.
    CQXPPopupBar* pLoose = CQXPPopupBar::CreateForOwner(NULL);
    pLoose->GetControls()->Add(qxpControlButton, ID_TEST_SAVE)->SetCaption("Save");
    ASSERT_EQ(nullptr, pLoose->GetCommandBars());
    // Posted before the modal call, so the frame's handler runs inside the loop and closes the
    // popup.
    frame.PostMessage(WM_TEST_CLOSEPOPUPS);
    // Closed from outside, the tracking returns no command.
    EXPECT_EQ(0, pLoose->TrackPopupReturnCmd(&frame, 100, 100));
    EXPECT_EQ(0, pMouse->GetTrackedCount());
    EXPECT_FALSE(::IsWindowVisible(pLoose->GetSafeHwnd()));
    EXPECT_TRUE(frame.commands.empty());
    // Gives up the test's reference to the loose popup.
    pLoose->InternalRelease();
}

// A popup tracked for a result returns the chosen id without sending it, clears its result pointer
// when tracking ends, sends commands normally when an item is executed later, and returns 0 on
// Escape.
TEST_F(BarTest, PopupTrackedForAResultReturnsTheCommandAndSendsNothing)
{
    // No manager: the popup is built from the raw menu resource.
    CQXPPopupBar* pPopup = CQXPPopupBar::CreateForOwner(NULL);
    CMenu menu;
    ASSERT_TRUE(menu.Attach(::LoadMenuA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TEST_MENU))));
    CMenu sub;
    sub.Attach(::GetSubMenu(menu.GetSafeHmenu(), 0));
    ASSERT_TRUE(pPopup->LoadMenu(&sub));
    // Detached so the CMenu destructor does not destroy a submenu that belongs to menu.
    sub.Detach();

    // Item 2 is Exit; the frame clicks it once the loop runs.
    frame.m_pPopupToClick = pPopup;
    frame.m_nPopupItemToClick = 2;
    frame.PostMessage(WM_TEST_CLICKPOPUP);
    // Blocks until the posted click chooses an item.
    int nResult = pPopup->TrackPopupReturnCmd(&frame, 100, 100);
    EXPECT_EQ((int)ID_TEST_EXIT, nResult);
    EXPECT_TRUE(frame.commands.empty()) << "a returned command is not sent";
    // The pointer to the caller's result is cleared when tracking ends.
    EXPECT_EQ(nullptr, pPopup->m_pReturnCmd) << "the result pointer ends with the tracking";
    EXPECT_FALSE(::IsWindowVisible(pPopup->GetSafeHwnd()));

    // Executed later (the caller's variable is gone), the item sends its
    // command instead of writing through a stale pointer.
    pPopup->GetControl(0)->OnExecute();
    PumpPending();
    ASSERT_EQ(1u, frame.commands.size());
    EXPECT_EQ(ID_TEST_OPEN, frame.commands[0]);

    // Escape ends the tracking with no command.
    frame.m_pPopupToClick = NULL;
    ::PostMessageA(frame.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(0, pPopup->TrackPopupReturnCmd(&frame, 100, 100));
    // Escape also leaves no result pointer behind.
    EXPECT_EQ(nullptr, pPopup->m_pReturnCmd);

    frame.m_pPopupToClick = NULL;
    pPopup->InternalRelease();
    // The submenu was detached earlier, so destroying the top menu frees both.
    menu.DestroyMenu();
}

// Hiding the toolbar shrinks the top dock bar to the menu bar's row; showing it gives the row
// back.
TEST_F(BarTest, HiddenToolbarGivesUpItsRowAndTellsTheSite)
{
    CRect rcDockBefore;
    ::GetWindowRect(pBars->GetDockBar(qxpBarTop)->GetSafeHwnd(), &rcDockBefore);
    // Hidden bars give up their row at the next layout, which the pump carries out.
    pToolBar->SetVisible(FALSE);
    PumpPending();
    CRect rcDock, rcMenu;
    ::GetWindowRect(pBars->GetDockBar(qxpBarTop)->GetSafeHwnd(), &rcDock);
    ::GetWindowRect(pMenuBar->GetSafeHwnd(), &rcMenu);
    EXPECT_EQ(rcMenu.Height(), rcDock.Height());
    EXPECT_LT(rcDock.Height(), rcDockBefore.Height());
    // The height is read right after SetVisible(TRUE) without a pump, so the test expects the row
    // back within the call.
    pToolBar->SetVisible(TRUE);
    ::GetWindowRect(pBars->GetDockBar(qxpBarTop)->GetSafeHwnd(), &rcDock);
    EXPECT_EQ(rcDockBefore.Height(), rcDock.Height());
}

// Whether a bar shows, asked through the bar itself: a toolbar answers its
// own visibility (a temporary hide of its window leaves it visible), a
// popup whether its window is on screen, the plain bar never.
TEST_F(BarTest, EachKindOfBarAnswersIsVisibleItsOwnWay)
{
    // Calls go through the base pointer, so each answer is the kind-specific one the comment above
    // describes.
    CQXPCommandBar* pBar = pToolBar;
    EXPECT_TRUE(pBar->IsVisible());
    // A temporary hide hides the window only; the bar still counts as visible.
    pToolBar->SetTemporarilyHidden(TRUE);
    EXPECT_FALSE(::IsWindowVisible(pToolBar->GetSafeHwnd()));
    EXPECT_TRUE(pBar->IsVisible()) << "hidden for a while, still a visible bar";
    pToolBar->SetTemporarilyHidden(FALSE);
    // A real hide makes the bar invisible as a bar.
    pToolBar->SetVisible(FALSE);
    EXPECT_FALSE(pBar->IsVisible());
    pToolBar->SetVisible(TRUE);
    EXPECT_TRUE(pBar->IsVisible());

    // A popup of the manager, not yet shown.
    CQXPPopupBar* pPopup = CQXPPopupBar::CreateForOwner(pBars);
    pPopup->GetControls()->Add(qxpControlButton, ID_TEST_OPEN)->SetCaption("Open");
    pBar = pPopup;
    EXPECT_FALSE(pBar->IsVisible()) << "no window yet";
    // Opening it at a screen point makes it visible.
    ASSERT_TRUE(pPopup->PopupAt(60, 60, NULL));
    EXPECT_TRUE(pBar->IsVisible());
    // Ending tracking closes the popup.
    pPopup->SetTrackingMode(FALSE);
    EXPECT_FALSE(pBar->IsVisible()) << "closed";
    pPopup->InternalRelease();

    // A plain bar has no window and never reports visible.
    CQXPCommandBar* pPlain = new CQXPCommandBar;
    EXPECT_FALSE(pPlain->IsVisible());
    // Released through its reference count, not deleted.
    pPlain->InternalRelease();
    PumpPending();
}

// A delayed redraw waits for the bar's idle update; a popup, which has no
// idle time while it tracks, redraws at once (the redraw lock still holds
// it back until it is released).
TEST_F(BarTest, APopupRedrawsAtOnceWhereOtherBarsWaitForIdleTime)
{
    // The handle is kept to read the window's update region directly.
    const HWND hBar = pToolBar->GetSafeHwnd();
    // Paints whatever was pending first, so the update region reflects only what DelayRedraw does.
    pToolBar->UpdateWindow();
    // Marks the redraw as pending instead of invalidating the window.
    pToolBar->DelayRedraw();
    EXPECT_TRUE(pToolBar->GetPending() & qxpPendingRedraw);
    EXPECT_FALSE(::GetUpdateRect(hBar, NULL, FALSE)) << "waits";
    // Sent with TRUE, the idle update carries out the pending redraw and invalidates the window.
    pToolBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(pToolBar->GetPending() & qxpPendingRedraw);
    EXPECT_TRUE(::GetUpdateRect(hBar, NULL, FALSE)) << "redrawn at idle time";
    // Paints now so the toolbar adds nothing to the next checks.
    pToolBar->UpdateWindow();

    // A popup of the manager with one item, opened at a screen point.
    CQXPPopupBar* pPopup = CQXPPopupBar::CreateForOwner(pBars);
    pPopup->GetControls()->Add(qxpControlButton, ID_TEST_OPEN)->SetCaption("Open");
    ASSERT_TRUE(pPopup->PopupAt(60, 60, NULL));
    const HWND hPopup = pPopup->GetSafeHwnd();
    pPopup->UpdateWindow();
    // A clean window first, so an update region later can only come from DelayRedraw.
    ASSERT_FALSE(::GetUpdateRect(hPopup, NULL, FALSE));
    CQXPCommandBar* pBar = pPopup;
    // Through the base pointer: the popup's own DelayRedraw invalidates at once and keeps no
    // pending flag.
    pBar->DelayRedraw();
    EXPECT_FALSE(pPopup->GetPending() & qxpPendingRedraw);
    EXPECT_TRUE(::GetUpdateRect(hPopup, NULL, FALSE)) << "at once";
    pPopup->UpdateWindow();
    {
        // The lock holds the redraw back for its scope, so the flag is pending meanwhile.
        CQXPBarRedrawLock lock(pPopup);
        pBar->DelayRedraw();
        EXPECT_TRUE(pPopup->GetPending() & qxpPendingRedraw);
        EXPECT_FALSE(::GetUpdateRect(hPopup, NULL, FALSE)) << "held back by the lock";
    }
    // Leaving the scope releases the lock, which carries out the held redraw.
    EXPECT_FALSE(pPopup->GetPending() & qxpPendingRedraw);
    EXPECT_TRUE(::GetUpdateRect(hPopup, NULL, FALSE)) << "done when the lock goes";
    pPopup->UpdateWindow();
    pPopup->SetTrackingMode(FALSE);
    // Ending tracking and releasing the reference close and free the popup.
    pPopup->InternalRelease();
    PumpPending();
}

// A popup hidden for a while (as while its tear-off strip is dragged away)
// draws nothing meanwhile and, shown again, paints its present state, not
// the copy its paint cache held from before.
TEST_F(BarTest, APopupShownAgainPaintsItsPresentState)
{
    // A popup of two items, drawn through a paint buffer whose cache the test inspects.
    CQXPPopupBar* pPopup = CQXPPopupBar::CreateForOwner(pBars);
    CQXPControl* pOpen = pPopup->GetControls()->Add(qxpControlButton, ID_TEST_OPEN);
    pOpen->SetCaption("Open");
    pPopup->GetControls()->Add(qxpControlButton, ID_TEST_SAVE)->SetCaption("Save");
    // Buffered drawing is what fills the animation cache after the first paint.
    pPopup->SetBuffered(TRUE);
    ASSERT_TRUE(pPopup->PopupAt(60, 60, NULL));
    pPopup->UpdateWindow();
    ASSERT_TRUE(pPopup->GetAnimationCache()->HasCache());
    const CRect rcOpen = pOpen->GetRect();
    // The pixels of Open on screen, taken after the first paint.
    const std::vector<COLORREF> before = qmtest::ScreenPictureOf(pPopup, rcOpen);
    // The bar's own drawing of Open must match the screen before anything changes.
    ASSERT_EQ(qmtest::BarPictureOf(pPopup, rcOpen), before);

    // Hidden as a dragged tear-off strip would hide it.
    pPopup->ShowWindow(SW_HIDE);
    EXPECT_FALSE(pPopup->IsVisible());
    // The check mark is set on the field directly, so no update handler is involved.
    pOpen->m_bChecked = TRUE;
    // The redraw requests while hidden are what drop the cached copy, which the next check expects
    // gone.
    pPopup->Redraw(rcOpen);
    pPopup->DelayRedraw();
    EXPECT_FALSE(pPopup->GetAnimationCache()->HasCache()) << "the copy of before is dropped";
    // What the bar draws now, with the check mark.
    const std::vector<COLORREF> now = qmtest::BarPictureOf(pPopup, rcOpen);
    ASSERT_NE(before, now) << "the check mark shows";

    // SW_SHOWNA shows the window again without activating it.
    pPopup->ShowWindow(SW_SHOWNA);
    pPopup->UpdateWindow();
    // The first paint after showing must equal the present drawing, not the cached one.
    EXPECT_EQ(now, qmtest::ScreenPictureOf(pPopup, rcOpen));
    pPopup->SetTrackingMode(FALSE);
    // Ends tracking and gives up the reference.
    pPopup->InternalRelease();
    PumpPending();
}

// Controls that change under a bar close its open popup and leave nothing
// selected, though the open control's index moved; the bar lays out again
// at idle time, a shown popup at once.
TEST_F(BarTest, ChangedControlsCloseTheOpenPopupAndClearTheSelection)
{
    // File and its menu; the test opens that menu and then inserts a title before File.
    CQXPControl* pFile = pMenuBar->GetControl(0);
    CQXPCommandBar* pFileMenu = pFile->GetCommandBar();
    ASSERT_NE(nullptr, pFileMenu);
    // Menu mode first, as the menu bar needs it to open a popup here.
    pMenuBar->SetTrackingMode(TRUE, FALSE, TRUE);
    ASSERT_TRUE(pMenuBar->SetPopuped(0));
    ASSERT_TRUE(::IsWindowVisible(pFileMenu->GetSafeHwnd()));
    ASSERT_EQ(0, pMenuBar->GetSelectedIndex());
    // Carries out the opening's posted work so the next change meets a settled bar.
    PumpPending();
    // The pending layout flag is cleared by hand so that its return after the insert can only come
    // from the insert.
    pMenuBar->m_nPending &= ~qxpPendingLayout;

    // A title inserted before the open one: File moves to index 1.
    CQXPControl* pFirst = pMenuBar->GetControls()->Add(qxpControlButton, ID_TEST_UNDO, CString(), 0);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(1, pFile->GetIndex());
    // The open index is cleared instead of following File to its new index.
    EXPECT_EQ(-1, pMenuBar->GetPopupedIndex());
    EXPECT_EQ(-1, pMenuBar->GetSelectedIndex());
    EXPECT_FALSE(pFile->GetPopuped());
    EXPECT_FALSE(pFileMenu->IsTrackingMode());
    EXPECT_FALSE(::IsWindowVisible(pFileMenu->GetSafeHwnd()));
    // Only marked: the menu bar lays out at its next idle update.
    EXPECT_EQ(qxpPendingLayout, pMenuBar->GetPending() & qxpPendingLayout) << "laid out at idle time";
    // Ends menu mode and takes the inserted title out again.
    pMenuBar->SetTrackingMode(FALSE);
    pMenuBar->GetControls()->Remove(pFirst);

    // A shown popup that gets one more item grows at once.
    CQXPPopupBar* pPopup = CQXPPopupBar::CreateForOwner(pBars);
    pPopup->GetControls()->Add(qxpControlButton, ID_TEST_OPEN)->SetCaption("Open");
    ASSERT_TRUE(pPopup->PopupAt(60, 60, NULL));
    CRect rcBefore;
    ::GetWindowRect(pPopup->GetSafeHwnd(), &rcBefore);
    // Adding an item to the shown popup lays it out at once.
    pPopup->GetControls()->Add(qxpControlButton, ID_TEST_SAVE);
    CRect rcAfter;
    ::GetWindowRect(pPopup->GetSafeHwnd(), &rcAfter);
    EXPECT_GT(rcAfter.Height(), rcBefore.Height());
    // Nothing is left pending: the popup grew inside Add.
    EXPECT_EQ(0, pPopup->GetPending() & qxpPendingLayout);
    pPopup->SetTrackingMode(FALSE);
    // The window is destroyed before the last reference goes.
    pPopup->DestroyWindow();
    pPopup->InternalRelease();
    PumpPending();
}

// A bar tracks with mode 2 while a popup of it is open. The hover timer
// over a plain control closes the open popup; a bar that tracked with the
// popup open (mode 2) then leaves menu mode, one whose mode was set back
// to 1 meanwhile, or a bar shown as a popup, keeps tracking.
TEST_F(BarTest, HoverClosingTheOpenPopupEndsTrackingOnlyFromModeTwo)
{
    // A split button whose arrow opens a list holding Save.
    CQXPControlPopup* pDrop = AddDropDown(qxpControlSplitButtonPopup);
    ASSERT_NE(nullptr, pDrop);
    CQXPCommandBar* pList = pDrop->GetCommandBar();
    // Open is a plain control, whose hover should close the open list.
    CQXPControl* pOpen = pToolBar->GetControl(0);
    ASSERT_EQ((int)ID_TEST_OPEN, pOpen->GetID());

    // Three setups before the hover, with the tracking mode expected after it: 0 when the bar
    // tracked only for the list, 1 when the mode was set back, 2 for a bar shown as a popup.
    const struct {
        const char* name;
        BOOL bBackToModeOne;
        int nPosition;
        int nTrackingAfter;
    } cases[] = {
        {"tracking for the popup", FALSE, qxpBarTop, 0},
        {"tracking set back to mode 1", TRUE, qxpBarTop, 1},
        {"a bar shown as a popup", FALSE, qxpBarPopup, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bar position decides the third case; each case restores qxpBarTop at the end.
        pToolBar->SetBarPosition(c.nPosition);
        // Opening the list makes the bar track in mode 2.
        ASSERT_TRUE(pToolBar->SetPopuped(pDrop->GetIndex()));
        ASSERT_TRUE(::IsWindowVisible(pList->GetSafeHwnd()));
        EXPECT_EQ(2, pToolBar->IsTrackingMode());
        if (c.bBackToModeOne) {
            // Already tracking, the call returns FALSE and only stores mode 1.
            EXPECT_FALSE(pToolBar->SetTrackingMode(TRUE)) << "already tracking: only the mode is stored";
            EXPECT_EQ(1, pToolBar->IsTrackingMode());
        }
        // Called directly instead of waiting for the hover timer.
        pOpen->OnMouseHover();
        EXPECT_EQ(-1, pToolBar->GetPopupedIndex());
        EXPECT_FALSE(::IsWindowVisible(pList->GetSafeHwnd()));
        EXPECT_EQ(c.nTrackingAfter, pToolBar->IsTrackingMode());
        // Ends tracking and puts the bar back so each case starts alike.
        pToolBar->SetTrackingMode(FALSE);
        pToolBar->SetBarPosition(qxpBarTop);
    }
    // A list that does not open (the split button's drop-down half is
    // disabled) leaves the mode as it was.
    pToolBar->SetTrackingMode(TRUE, FALSE, TRUE);
    // 3 disables the split button's drop-down half.
    pDrop->SetEnabled(3);
    // SetPopuped fails, and the mode and open index stay as they were.
    EXPECT_FALSE(pToolBar->SetPopuped(pDrop->GetIndex()));
    EXPECT_EQ(1, pToolBar->IsTrackingMode());
    EXPECT_EQ(-1, pToolBar->GetPopupedIndex());
    pToolBar->SetTrackingMode(FALSE);
    // Enabled again for the rest of the fixture's use.
    pDrop->SetEnabled(TRUE);
    PumpPending();
}

TEST_F(BarTest, ToolbarDockedLeftLaysOutInAColumn)
{
    // A toolbar docked on the left edge.
    CQXPToolBar* pLeft = pBars->Add("Left", qxpBarLeft);
    ASSERT_NE(nullptr, pLeft);
    // A 0 starts a group instead of adding a control, as the rows test shows, so Exit begins a
    // group.
    const UINT ids[] = {ID_TEST_OPEN, ID_TEST_SAVE, 0, ID_TEST_EXIT};
    pLeft->SetButtons(ids, 4);
    pBars->RecalcFrameLayout();
    CRect rcLeft;
    ::GetWindowRect(pLeft->GetSafeHwnd(), &rcLeft);
    // Docked at the side, the bar is taller than wide.
    EXPECT_GT(rcLeft.Height(), rcLeft.Width());
    EXPECT_EQ(qxpBarLeft, pLeft->GetPosition());
    CRect rc0 = pLeft->GetControl(0)->GetRect();
    CRect rc1 = pLeft->GetControl(1)->GetRect();
    // The buttons share a left edge and stack with no gap.
    EXPECT_EQ(rc0.left, rc1.left);
    EXPECT_EQ(rc0.bottom, rc1.top);
    // Each bar gets its own id.
    EXPECT_NE(pLeft->GetBarID(), pToolBar->GetBarID()) << "bar ids are unique";

    // Icon sizes and text below icons fall back to the manager.
    CSize sz;
    // TRUE asks for the large button size, 32 by 32 when nothing is set on the bar or the manager.
    pLeft->GetButtonSize(&sz, TRUE);
    EXPECT_EQ(CSize(32, 32), sz);
    // The bar has no size of its own and follows a change of the manager's large icon size.
    pBars->GetOptions()->m_szLargeIcons = CSize(24, 24);
    pLeft->GetButtonSize(&sz, TRUE);
    EXPECT_EQ(CSize(24, 24), sz);
    // FALSE gives the small size, 16 by 16.
    pLeft->GetButtonSize(&sz, FALSE);
    EXPECT_EQ(CSize(16, 16), sz);
    EXPECT_FALSE(pLeft->IsTextBelowIcons());
    // The manager's option reaches the bar until the bar sets its own.
    pBars->GetOptions()->m_bShowTextBelowIcons = TRUE;
    EXPECT_TRUE(pLeft->IsTextBelowIcons());
    // 0 set on the bar overrides the manager's TRUE.
    pLeft->SetShowTextBelowIcons(0);
    EXPECT_FALSE(pLeft->IsTextBelowIcons());
}

// ---------------------------------------------------------------------------
// The mouse manager

TEST_F(BarTest, ClickOutsideAnOpenMenuClosesIt)
{
    // The thread's mouse manager, whose hook decides what a press outside the menus does.
    ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
    CQXPControl* pFile = pMenuBar->GetControl(0);
    CQXPCommandBar* pPopup = pFile->GetCommandBar();
    // A real File click opens the menu, so the manager lists two tracked bars.
    Click(pMenuBar, pFile);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(pPopup->GetSafeHwnd()); }));
    // The menu bar tracks with the menu it opened.
    ASSERT_EQ(2, pMouse->GetTrackedCount());
    EXPECT_EQ(pMenuBar, pMouse->GetTrackedBar(0));
    EXPECT_EQ(pPopup, pMouse->GetTrackedBar(1));

    CRect rcPopup;
    ::GetWindowRect(pPopup->GetSafeHwnd(), &rcPopup);
    // A click over the popup itself, or inside an excluded window, keeps it.
    pMouse->OnMouseHook(WM_LBUTTONDOWN, rcPopup.CenterPoint());
    EXPECT_EQ(2, pMouse->GetTrackedCount());
    CRect rcTool;
    ::GetWindowRect(pToolBar->GetSafeHwnd(), &rcTool);
    // Excluded windows are treated like tracked bars for presses.
    pMouse->AddExcludedWindow(pToolBar->GetSafeHwnd());
    // Two pixels in from the toolbar's top right corner, inside the excluded window.
    pMouse->OnMouseHook(WM_LBUTTONDOWN, CPoint(rcTool.right - 2, rcTool.top + 2));
    EXPECT_EQ(2, pMouse->GetTrackedCount());
    // Removed again, so the toolbar counts as outside for the rest of the fixture.
    pMouse->RemoveExcludedWindow(pToolBar->GetSafeHwnd());

    // A click anywhere else closes the menu.
    CRect rcFrame;
    frame.GetWindowRect(&rcFrame);
    // A non-client press 5 pixels below the top of the frame's window rectangle and 40 in from its
    // right edge, outside every tracked bar.
    pMouse->OnMouseHook(WM_NCLBUTTONDOWN, CPoint(rcFrame.right - 40, rcFrame.top + 5));
    EXPECT_EQ(0, pMouse->GetTrackedCount());
    EXPECT_FALSE(::IsWindowVisible(pPopup->GetSafeHwnd()));
    EXPECT_FALSE(pFile->GetPopuped());
    EXPECT_EQ(-1, pMenuBar->GetPopupedIndex());
    EXPECT_FALSE(pMenuBar->IsTrackingMode());
    // Closing from outside runs no command.
    EXPECT_TRUE(frame.commands.empty());
}

// A real press, injected with SendInput, reaches the mouse hook and closes the open menu like a
// hook call does.
TEST_F(BarTest, RealClickOutsideReachesTheHookAndTheWindow)
{
    ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
    CQXPControl* pFile = pMenuBar->GetControl(0);
    CQXPCommandBar* pPopup = pFile->GetCommandBar();
    Click(pMenuBar, pFile);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(pPopup->GetSafeHwnd()); }));
    // Carries out the rest of the click that opened the menu.
    PumpPending();

    // Press and release over the frame's client area, below the bars and
    // away from the popup.
    CRect rcClient;
    frame.GetClientRect(&rcClient);
    // 20 pixels in from the client's bottom right corner, below the bars and away from the popup.
    CPoint pt(rcClient.right - 20, rcClient.bottom - 20);
    frame.ClientToScreen(&pt);
    ::SetCursorPos(pt.x, pt.y);
    // Zero-initialised: with no move flag and no coordinates, both events act at the cursor set
    // just before.
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // SendInput returns how many events it queued; both must be in.
    ASSERT_EQ(2u, ::SendInput(2, inputs, sizeof(INPUT)));
    // The hook closes the menu once the pump delivers the press.
    EXPECT_TRUE(PumpUntil([&] { return pMouse->GetTrackedCount() == 0; }));
    EXPECT_FALSE(::IsWindowVisible(pPopup->GetSafeHwnd()));
}

// A child window that only counts WM_MOUSELEAVE, so the test sees whether the manager's emulated
// leave arrives.
class CLeaveProbe : public CWnd {
public:
    // Leaves received so far.
    int m_nLeaves = 0;
    // Empty because the probes live on the stack.
    void PostNcDestroy() override {}

protected:
    afx_msg void OnMouseLeave() { m_nLeaves++; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLeaveProbe, CWnd)
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

TEST_F(BarTest, MouseLeaveEmulationReachesTheWatchedWindow)
{
    // The probes know nothing of the leave timer: the check must run
    // anyway and the message must reach the probe.
    CLeaveProbe a, b;
    // Probe a is 50 pixels square at (300, 200) in the frame's client area; b sits 100 pixels to
    // its right.
    ASSERT_TRUE(a.CreateEx(0, AfxRegisterWndClass(0), "a", WS_CHILD | WS_VISIBLE, 300, 200, 50, 50,
                           frame.GetSafeHwnd(), NULL));
    ASSERT_TRUE(b.CreateEx(0, AfxRegisterWndClass(0), "b", WS_CHILD | WS_VISIBLE, 400, 200, 50, 50,
                           frame.GetSafeHwnd(), NULL));
    ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
    // The centre of a, in screen coordinates for the real cursor.
    CPoint ptIn(25, 25);
    a.ClientToScreen(&ptIn);
    ::SetCursorPos(ptIn.x, ptIn.y);
    // The manager watches a from now on.
    pMouse->TrackMouseLeave(a.GetSafeHwnd());
    // Waits 300 ms with the cursor inside a; no leave must arrive.
    PumpUntil([&] { return a.m_nLeaves > 0; }, 300);
    EXPECT_EQ(0, a.m_nLeaves) << "the cursor is still inside";
    // a is the window being watched.
    EXPECT_EQ(a.GetSafeHwnd(), pMouse->GetMouseLeaveWindow());

    // Watching another window tells the first one at once.
    pMouse->TrackMouseLeave(b.GetSafeHwnd());
    // Switching the watch tells a at once, before any tick.
    EXPECT_EQ(1, a.m_nLeaves);

    // The cursor leaves b: b hears of it on the next tick.
    CPoint ptOut(5, 5);
    frame.ClientToScreen(&ptOut);
    ::SetCursorPos(ptOut.x, ptOut.y);
    // Up to 2000 ms for the timer tick that notices the cursor left b.
    ASSERT_TRUE(PumpUntil([&] { return b.m_nLeaves > 0; }, 2000));
    EXPECT_EQ(1, b.m_nLeaves);
    // After the leave, no window is watched.
    EXPECT_EQ((HWND)NULL, pMouse->GetMouseLeaveWindow());
    // a hears nothing more.
    EXPECT_EQ(1, a.m_nLeaves);
    a.DestroyWindow();
    b.DestroyWindow();
}

// ---------------------------------------------------------------------------
// The window list

TEST(ListControls, FormatItemTextTable)
{
    // Each case: text, number, expected caption. 0 adds no prefix; 1 to 9 give "&n " with the
    // digit as mnemonic; 10 marks its second digit, "1&0 "; 11 gets no mnemonic. Any & in the text
    // is doubled, so "R&D" with 9 becomes "&9 R&&D".
    struct Case {
        const char* text;
        int n;
        const char* out;
    } cases[] = {{"a.txt", 0, "a.txt"}, {"a.txt", 1, "&1 a.txt"}, {"R&D", 9, "&9 R&&D"}, {"x", 10, "1&0 x"}, {"x", 11, "11 x"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.out), std::string(QxpFormatItemText(c.text, c.n))) << c.text << " " << c.n;
}

// The window list placeholder in a popup builds one temporary item per visible MDI child at each
// layout, checks the active one, keeps a real item whose id falls in the child range, and shrinks
// when a child goes.
TEST_F(BarTest, WindowListRebuildsItsEntriesAndKeepsRealMenuItems)
{
    // No window menu; the MDI client numbers its children from 0xFF00 upward.
    CLIENTCREATESTRUCT ccs = {NULL, 0xFF00};
    CRect rcClient;
    frame.GetClientRect(&rcClient);
    // Placed at y = 80 in the frame's client area, below the two bars.
    HWND hClient = ::CreateWindowExA(0, "MDICLIENT", NULL, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 80, 400, 200,
                                     frame.GetSafeHwnd(), (HMENU)(UINT_PTR)0xE900, NULL, &ccs);
    ASSERT_NE((HWND)NULL, hClient);
    // The children use DefMDIChildProcA directly, with no code of their own.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefMDIChildProcA;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "QxCbTestMdiChild";
    ::RegisterClassA(&wc);
    // The last one a file name of 100 letters in Japanese, 300 bytes long.
    std::string strLong;
    // 50 rounds of 6 bytes each give the 300 bytes the comment above states.
    for (int i = 0; i < 50; i++)
        strLong += "\xE6\x97\xA5\xE6\x9C\xAC"; // two letters a round
    const char* const titles[] = {"Doc&1", "Notes", "Hidden", strLong.c_str()};
    HWND hChildren[4];
    for (int i = 0; i < 4; i++) {
        MDICREATESTRUCTA mcs = {};
        mcs.szClass = "QxCbTestMdiChild";
        mcs.szTitle = titles[i];
        mcs.hOwner = ::GetModuleHandleA(NULL);
        mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
        // The third child is created without WS_VISIBLE and hidden below, so the list must skip
        // it.
        mcs.style = i == 2 ? 0 : WS_VISIBLE;
        hChildren[i] = (HWND)::SendMessageA(hClient, WM_MDICREATE, 0, (LPARAM)&mcs);
        ASSERT_NE((HWND)NULL, hChildren[i]);
    }
    ::ShowWindow(hChildren[2], SW_HIDE);
    ::SendMessageA(hClient, WM_MDIACTIVATE, (WPARAM)hChildren[1], 0);

    // A menu: the placeholder, then a real item whose id lies in the range
    // of the window ids.
    CQXPPopupBar* pPopup = CQXPPopupBar::CreateForOwner(pBars);
    // The frame that holds the MDI client is set as the popup's owner site.
    pPopup->SetOwnerSite(&frame);
    CQXPControls* pControls = pPopup->GetControls();
    // This id makes Add create a window list control, as the next check proves.
    CQXPControl* pList = pControls->Add(qxpControlButton, QXP_ID_WINDOWLIST);
    ASSERT_NE(nullptr, dynamic_cast<CQXPControlWindowList*>(pList));
    // 0xFF10 is 16 above the first child id, inside the range the list uses for its windows.
    CQXPControl* pReal = pControls->Add(qxpControlButton, 0xFF10);
    pReal->SetCaption("More windows");

    // Two layouts must give the same result, so a rebuild replaces its entries instead of adding
    // more.
    for (int nRun = 0; nRun < 2; nRun++) {
        pPopup->CalcDynamicLayout(0, 0);
        // The placeholder, three entries for the visible children, and the real item: 5.
        ASSERT_EQ(5, pControls->GetCount()) << "run " << nRun;
        // The placeholder itself is never shown.
        EXPECT_FALSE(pList->IsVisible());
        std::vector<std::string> captions;
        // Entries sit at indices 1 to 3, after the placeholder.
        for (int i = 1; i <= 3; i++) {
            CQXPControl* pItem = pControls->GetAt(i);
            EXPECT_TRUE(pItem->IsTemporary());
            captions.push_back(std::string(pItem->GetCaption()));
            // Only the entry whose id is that of the active child, Notes, is checked.
            EXPECT_EQ(pItem->GetID() == ::GetDlgCtrlID(hChildren[1]) ? 1 : 0, pItem->GetChecked());
        }
        // Doc&1 is numbered 1 with its & doubled, Notes is 2, and the 300-byte title is shown in
        // full after its number.
        EXPECT_EQ((std::vector<std::string>{"&1 Doc&&1", "&2 Notes", "&3 " + strLong}), captions);
        // The first entry starts a group.
        EXPECT_TRUE(pControls->GetAt(1)->GetBeginGroup());
        // The real item stays the same object behind the entries.
        EXPECT_EQ(pReal, pControls->GetAt(4)) << "the real item survives every rebuild";
    }
    // Closing a child shortens the list at the next layout.
    ::SendMessageA(hClient, WM_MDIDESTROY, (WPARAM)hChildren[3], 0);
    pPopup->CalcDynamicLayout(0, 0);
    EXPECT_EQ(4, pControls->GetCount());
    EXPECT_EQ(pReal, pControls->GetAt(3));
    pPopup->InternalRelease();
    ::DestroyWindow(hClient);
}

// ---------------------------------------------------------------------------
// Context menus

TEST_F(BarTest, TrackPopupMenuFromTheKeyboard)
{
    // The whole menu resource, whose File submenu is tracked three times.
    CMenu menu;
    ASSERT_TRUE(menu.Attach(::LoadMenuA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TEST_MENU))));
    CMenu sub;
    // A handle of the File submenu, detached at the end so the CMenu destructor leaves it to the
    // top menu.
    sub.Attach(::GetSubMenu(menu.GetSafeHmenu(), 0));

    // Down, down, Enter: the second item, returned and not sent.
    for (UINT key : {VK_DOWN, VK_DOWN, VK_RETURN})
        frame.PostMessage(WM_KEYDOWN, key, 0);
    // TPM_RETURNCMD returns the chosen id instead of sending it.
    EXPECT_EQ((int)ID_TEST_SAVE, pBars->TrackPopupMenu(&sub, TPM_RETURNCMD, 200, 200));
    EXPECT_TRUE(frame.commands.empty());

    // Up from nothing wraps to the last item; without TPM_RETURNCMD the
    // command is sent.
    for (UINT key : {VK_UP, VK_RETURN})
        frame.PostMessage(WM_KEYDOWN, key, 0);
    // Without TPM_RETURNCMD the call returns TRUE and sends the command.
    EXPECT_EQ(TRUE, pBars->TrackPopupMenu(&sub, 0, 200, 200));
    // The command reaches the frame once the pump runs.
    PumpPending();
    ASSERT_EQ(1u, frame.commands.size());
    EXPECT_EQ(ID_TEST_EXIT, frame.commands[0]);

    // Escape: nothing chosen, nothing tracked afterwards.
    frame.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    // Escape picks nothing and returns 0.
    EXPECT_EQ(0, pBars->TrackPopupMenu(&sub, TPM_RETURNCMD, 200, 200));
    // The loop leaves no bar tracked.
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
    sub.Detach();
    // The submenu was detached first, so this frees both menus.
    menu.DestroyMenu();
}

TEST_F(BarTest, OpenMenuFollowsTheMouseAcrossTitlesAndASecondClickClosesIt)
{
    // The mouse manager, used for a direct hook press later.
    ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
    CQXPControl* pFile = pMenuBar->GetControl(0);
    CQXPControl* pEdit = pMenuBar->GetControl(1);
    Click(pMenuBar, pFile);
    // The real click opens File and starts menu mode.
    ASSERT_TRUE(PumpUntil([&] { return pFile->GetPopuped() != FALSE; }));
    EXPECT_TRUE(pMenuBar->IsTrackingMode());

    CPoint ptEdit = pEdit->GetRect().CenterPoint();
    ::PostMessageA(pMenuBar->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(ptEdit.x, ptEdit.y));
    ASSERT_TRUE(PumpUntil([&] { return pEdit->GetPopuped() != FALSE; }));
    EXPECT_FALSE(pFile->GetPopuped());
    EXPECT_FALSE(::IsWindowVisible(pFile->GetCommandBar()->GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(pEdit->GetCommandBar()->GetSafeHwnd()));
    // The open index moved to Edit, 1.
    EXPECT_EQ(1, pMenuBar->GetPopupedIndex());

    // A press on the menu bar is not a click outside the menu.
    CPoint ptScreen = ptEdit;
    ::ClientToScreen(pMenuBar->GetSafeHwnd(), &ptScreen);
    // A press fed to the hook over the menu bar is no click outside, so Edit's menu stays.
    pMouse->OnMouseHook(WM_LBUTTONDOWN, ptScreen);
    EXPECT_TRUE(pEdit->GetPopuped());
    // The press reaches the title, which closes its menu.
    Click(pMenuBar, pEdit);
    ASSERT_TRUE(PumpUntil([&] { return !pEdit->GetPopuped(); }));
    // Carries out the close's posted work before the checks.
    PumpPending();
    EXPECT_EQ(-1, pMenuBar->GetPopupedIndex());
    EXPECT_FALSE(pMenuBar->IsTrackingMode());
    EXPECT_EQ(0, pMouse->GetTrackedCount());
}

// ---------------------------------------------------------------------------
// Keyboard menu mode

TEST_F(BarTest, AltAloneEntersMenuModeAndArrowsWalkTheMenus)
{
    // File and Edit, walked from the keyboard.
    CQXPControl* pFile = pMenuBar->GetControl(0);
    CQXPControl* pEdit = pMenuBar->GetControl(1);
    // SC_KEYMENU with lParam 0 is Alt alone; the menu bar takes it and enters menu mode before the
    // frame's record sees it.
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    ASSERT_TRUE(pMenuBar->IsTrackingMode());
    EXPECT_EQ(0, pMenuBar->GetSelectedIndex());
    // Selection state 2 marks a keyboard selection.
    EXPECT_EQ(2, pFile->GetSelected()) << "selected from the keyboard";

    // ProcessHookKeyDown returns 1 for a key the bar handled.
    EXPECT_EQ(1, pMenuBar->ProcessHookKeyDown(VK_RIGHT));
    EXPECT_EQ(1, pMenuBar->GetSelectedIndex());
    EXPECT_EQ(1, pMenuBar->ProcessHookKeyDown(VK_RIGHT));
    // With two titles, Right from index 1 wraps to 0.
    EXPECT_EQ(0, pMenuBar->GetSelectedIndex()) << "wraps around";
    pMenuBar->ProcessHookKeyDown(VK_LEFT);
    EXPECT_EQ(1, pMenuBar->GetSelectedIndex());

    // Down opens the menu with its first item selected; Esc in the menu
    // goes back to the title.
    pMenuBar->ProcessHookKeyDown(VK_DOWN);
    ASSERT_TRUE(pEdit->GetPopuped());
    CQXPCommandBar* pEditMenu = pEdit->GetCommandBar();
    EXPECT_EQ(0, pEditMenu->GetSelectedIndex());
    // Esc in the menu returns 1, closes it and leaves the menu bar tracking on the same title.
    EXPECT_EQ(1, pEditMenu->ProcessHookKeyDown(VK_ESCAPE));
    EXPECT_FALSE(pEdit->GetPopuped());
    EXPECT_TRUE(pMenuBar->IsTrackingMode());
    EXPECT_EQ(1, pMenuBar->GetSelectedIndex());

    // Left then Enter opens File; Down and Enter run Save.
    pMenuBar->ProcessHookKeyDown(VK_LEFT);
    pMenuBar->ProcessHookKeyDown(VK_RETURN);
    ASSERT_TRUE(pFile->GetPopuped());
    CQXPCommandBar* pFileMenu = pFile->GetCommandBar();
    // In an open menu, Right moves the menu bar to the next menu.
    EXPECT_EQ(0, pFileMenu->ProcessHookKeyDown(VK_RIGHT)) << "the menu lets the menu bar have it";
    // Down from item 0 selects Save at 1.
    pFileMenu->ProcessHookKeyDown(VK_DOWN);
    EXPECT_EQ(1, pFileMenu->GetSelectedIndex());
    pFileMenu->ProcessHookKeyDown(VK_RETURN);
    // Enter runs Save; the pump delivers the command.
    PumpPending();
    ASSERT_EQ(1u, frame.commands.size());
    EXPECT_EQ(ID_TEST_SAVE, frame.commands[0]);
    EXPECT_FALSE(pFile->GetPopuped());
    EXPECT_FALSE(pMenuBar->IsTrackingMode());
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
}

TEST_F(BarTest, AltLetterOpensTheMenuOfThatMnemonicAndEscLeaves)
{
    CQXPControl* pEdit = pMenuBar->GetControl(1);
    // lParam 'e' is Alt+E: the title with that mnemonic opens at once.
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 'e');
    ASSERT_TRUE(pEdit->GetPopuped());
    EXPECT_TRUE(pMenuBar->IsTrackingMode());
    // A letter inside the menu runs the item of that mnemonic.
    CQXPCommandBar* pEditMenu = pEdit->GetCommandBar();
    // 'U' is the mnemonic of Undo in the Edit menu; the key returns 1 and runs it.
    EXPECT_EQ(1, pEditMenu->ProcessHookKeyDown('U'));
    PumpPending();
    ASSERT_EQ(1u, frame.commands.size());
    EXPECT_EQ(ID_TEST_UNDO, frame.commands[0]);

    // Alt alone again, after the Undo closed everything.
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    ASSERT_TRUE(pMenuBar->IsTrackingMode());
    // Esc on the menu bar alone leaves menu mode and clears the selection.
    EXPECT_EQ(1, pMenuBar->ProcessHookKeyDown(VK_ESCAPE));
    EXPECT_FALSE(pMenuBar->IsTrackingMode());
    EXPECT_EQ(-1, pMenuBar->GetSelectedIndex());
}

// Real key presses injected with SendInput reach the newest tracking bar through the keyboard
// hook; Right in the open File menu is handed to the menu bar, which opens Edit.
TEST_F(BarTest, RealKeysReachTheNewestTrackingBarThroughTheKeyboardHook)
{
    ::SetForegroundWindow(frame.GetSafeHwnd());
    ::SetActiveWindow(frame.GetSafeHwnd());
    ::SetFocus(frame.GetSafeHwnd());
    // Lets the activation and focus changes settle.
    PumpPending();
    // One key press and release; zero-initialised fields leave the scan code and flags at 0 except
    // for the release flag.
    auto press = [](WORD vk) {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = vk;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, in, sizeof(INPUT));
    };
    CQXPControl* pFile = pMenuBar->GetControl(0);
    CQXPControl* pEdit = pMenuBar->GetControl(1);
    // Enters menu mode so the hook starts listening.
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    ASSERT_TRUE(pMenuBar->IsTrackingMode());
    // Down opens File through the hook.
    press(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return pFile->GetPopuped() != FALSE; }));
    // Right in the open File menu is passed to the menu bar: Edit opens.
    press(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return pEdit->GetPopuped() != FALSE; }));
    EXPECT_FALSE(pFile->GetPopuped());
    // Enter runs the first item of Edit, Undo.
    press(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    EXPECT_EQ(ID_TEST_UNDO, frame.commands[0]);
    EXPECT_FALSE(pMenuBar->IsTrackingMode());
    // Leaving menu mode took every bar off the keyboard hook.
    EXPECT_EQ(0, CKeyboardHook::Instance()->GetCount()) << "no bar listens any more";
}

// A shortcut typed while the menus have the keyboard (Ctrl+Shift+F after
// Esc left a menu, Ctrl+U in an open menu) is no mnemonic: it opens no menu
// and runs no item, and the letter alone still does.
TEST_F(BarTest, CtrlWithALetterInMenuModeOpensNoMenuAndRunsNoItem)
{
    ::SetForegroundWindow(frame.GetSafeHwnd());
    ::SetActiveWindow(frame.GetSafeHwnd());
    ::SetFocus(frame.GetSafeHwnd());
    // Lets activation settle so the injected keys go to this thread.
    PumpPending();
    CQXPControl* pEdit = pMenuBar->GetControl(1);
    // Menu mode on File, index 0.
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    ASSERT_TRUE(pMenuBar->IsTrackingMode());
    ASSERT_EQ(0, pMenuBar->GetSelectedIndex());
    // Ctrl+E: the letter of Edit's mnemonic with a modifier.
    qmtest::KeyStrokeWith(VK_CONTROL, 'E');
    // Waits until the injected input has been handled, since nothing visible marks that here.
    ASSERT_TRUE(qmtest::PumpUntilInputHandled());
    EXPECT_FALSE(pEdit->GetPopuped()) << "Ctrl+E opened the Edit menu";
    // The selection stays on File, and menu mode goes on.
    EXPECT_EQ(0, pMenuBar->GetSelectedIndex());
    EXPECT_TRUE(pMenuBar->IsTrackingMode());

    // Right moves to Edit and Down opens it.
    qmtest::KeyStroke(VK_RIGHT);
    qmtest::KeyStroke(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return pEdit->GetPopuped() != FALSE; }));
    // Ctrl+U: Undo's mnemonic with a modifier.
    qmtest::KeyStrokeWith(VK_CONTROL, 'U');
    ASSERT_TRUE(qmtest::PumpUntilInputHandled());
    // Lets a command that Ctrl+U might have posted arrive before checking none did.
    PumpPending();
    EXPECT_TRUE(frame.commands.empty()) << "Ctrl+U ran the item of mnemonic U";
    EXPECT_TRUE(pEdit->GetPopuped());

    // U alone runs Undo and ends menu mode.
    qmtest::KeyStroke('U');
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    EXPECT_EQ(ID_TEST_UNDO, frame.commands[0]);
    EXPECT_FALSE(pMenuBar->IsTrackingMode());
}

// Resting on Encoding in the Edit menu opens its submenu beside it, level with the item; moving to
// a plain item closes it; a click in the submenu runs the command and closes every menu.
TEST_F(BarTest, RestingOnASubmenuItemOpensItBesideTheMenu)
{
    CQXPControl* pEdit = pMenuBar->GetControl(1);
    Click(pMenuBar, pEdit);
    CQXPCommandBar* pEditMenu = pEdit->GetCommandBar();
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(pEditMenu->GetSafeHwnd()) != FALSE; }));
    // Undo and Encoding, the two items of the Edit menu.
    ASSERT_EQ(2, pEditMenu->GetControlCount());
    CQXPControl* pEncoding = pEditMenu->GetControl(1);
    // Encoding is a popup control, so it owns a submenu.
    ASSERT_EQ(qxpControlPopup, pEncoding->GetType());
    CQXPCommandBar* pSub = pEncoding->GetCommandBar();
    ASSERT_NE(nullptr, pSub);

    CPoint pt = pEncoding->GetRect().CenterPoint();
    ::PostMessageA(pEditMenu->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindow(pSub->GetSafeHwnd()) && ::IsWindowVisible(pSub->GetSafeHwnd()); }));
    EXPECT_TRUE(pEdit->GetPopuped()) << "the parent menu stays open";
    // The item's rectangle in screen coordinates, to compare with the submenu's window.
    CRect rcItem = pEncoding->GetRect();
    ::MapWindowPoints(pEditMenu->GetSafeHwnd(), NULL, (LPPOINT)&rcItem, 2);
    CRect rcSub;
    ::GetWindowRect(pSub->GetSafeHwnd(), &rcSub);
    // The submenu's top lines up with its item's top.
    EXPECT_EQ(rcItem.top, rcSub.top);
    // Beside its item, overlapping the menu's one-pixel edge as the
    // default theme has it.
    EXPECT_TRUE(rcSub.left == rcItem.right - 1 || rcSub.right == rcItem.left + 1) << "beside its item";
    // Three tracked bars: the menu bar, the Edit menu and the submenu.
    EXPECT_EQ(3, ToolkitMouseManager::GetInstance()->GetTrackedCount());

    // Resting on a plain item closes the submenu again.
    CPoint ptUndo = pEditMenu->GetControl(0)->GetRect().CenterPoint();
    ::PostMessageA(pEditMenu->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(ptUndo.x, ptUndo.y));
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(pSub->GetSafeHwnd()); }));
    EXPECT_TRUE(::IsWindowVisible(pEditMenu->GetSafeHwnd()));

    // Back on the submenu item, then a click in the submenu runs the command
    // and closes every menu.
    ::PostMessageA(pEditMenu->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(pSub->GetSafeHwnd()) != FALSE; }));
    // Item 1 of the submenu is the one the test expects to run ID_TEST_UTF8.
    CPoint ptUtf8 = pSub->GetControl(1)->GetRect().CenterPoint();
    ::PostMessageA(pSub->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(ptUtf8.x, ptUtf8.y));
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    EXPECT_EQ(ID_TEST_UTF8, frame.commands[0]);
    // Lets the closing finish before checking every window is hidden.
    PumpPending();
    EXPECT_FALSE(::IsWindowVisible(pSub->GetSafeHwnd()));
    EXPECT_FALSE(::IsWindowVisible(pEditMenu->GetSafeHwnd()));
    EXPECT_FALSE(pMenuBar->IsTrackingMode());
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
}

} // namespace

namespace {

// Each Esc goes back one level: submenu, then Edit menu, then menu mode.
TEST_F(BarTest, EscapeWalksBackFromASubmenuOneLevelAtATime)
{
    ::SetForegroundWindow(frame.GetSafeHwnd());
    ::SetActiveWindow(frame.GetSafeHwnd());
    ::SetFocus(frame.GetSafeHwnd());
    // Lets activation settle before real keys are injected.
    PumpPending();
    // Same press-and-release helper as in the test above.
    auto press = [](WORD vk) {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = vk;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, in, sizeof(INPUT));
    };
    CQXPControl* pEdit = pMenuBar->GetControl(1);
    Click(pMenuBar, pEdit);
    CQXPCommandBar* pEditMenu = pEdit->GetCommandBar();
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(pEditMenu->GetSafeHwnd()) != FALSE; }));
    CQXPControl* pEncoding = pEditMenu->GetControl(1);
    CQXPCommandBar* pSub = pEncoding->GetCommandBar();
    // The submenu opens from the hover over Encoding.
    CPoint pt = pEncoding->GetRect().CenterPoint();
    ::PostMessageA(pEditMenu->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindow(pSub->GetSafeHwnd()) && ::IsWindowVisible(pSub->GetSafeHwnd()); }));

    // The first Esc closes the submenu only.
    press(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(pSub->GetSafeHwnd()); }));
    PumpPending();
    EXPECT_TRUE(::IsWindowVisible(pEditMenu->GetSafeHwnd()));
    EXPECT_TRUE(pEdit->GetPopuped());
    // The next closes the Edit menu; the bar stays in menu mode on Edit.
    press(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(pEditMenu->GetSafeHwnd()); }));
    PumpPending();
    EXPECT_TRUE(frame.commands.empty()) << "Esc runs no command";
    ASSERT_TRUE(pMenuBar->IsTrackingMode());
    // The selection stays on Edit, index 1.
    EXPECT_EQ(1, pMenuBar->GetSelectedIndex());
    // The last leaves menu mode.
    press(VK_ESCAPE);
    // The third Esc ends menu mode and tracking.
    ASSERT_TRUE(PumpUntil([&] { return !pMenuBar->IsTrackingMode(); }));
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
}

} // namespace

// ---------------------------------------------------------------------------
// Status line, tooltips, the right button, hot tracking and bar lifetime

namespace {

// The frame in front, so that its bars count as active.
void Activate(CWnd* pFrame)
{
    ::SetForegroundWindow(pFrame->GetSafeHwnd());
    ::SetActiveWindow(pFrame->GetSafeHwnd());
    ::SetFocus(pFrame->GetSafeHwnd());
    // Lets the activation and focus messages settle.
    PumpPending();
}

// Injects one press and one release of the key; the zeroed fields leave the scan code at 0 and let
// the system stamp the time.
void PressKey(WORD vk)
{
    // Zero-initialised so only the fields set below differ.
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
}

// Moves the real cursor and posts a move message to the same spot, so code that reads the actual
// cursor agrees with the posted point.
void MoveOver(CQXPCommandBar* pBar, CQXPControl* pControl)
{
    // The centre in the bar's client coordinates, for the message's lParam.
    CPoint pt = pControl->GetRect().CenterPoint();
    CPoint ptScreen = pt;
    ::ClientToScreen(pBar->GetSafeHwnd(), &ptScreen);
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    ::PostMessageA(pBar->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
}

// Each hot item of an open menu puts its prompt on the status line and its help id where F1 finds
// it; closing the menu restores the idle text and forgets the help id.
TEST_F(BarTest, HotItemDescriptionGoesToTheStatusLineAndTheIdleTextComesBack)
{
    CQXPControl* pFile = pMenuBar->GetControl(0);
    CQXPCommandBar* pPopup = pFile->GetCommandBar();
    // A real click opens File.
    Click(pMenuBar, pFile);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(pPopup->GetSafeHwnd()) != FALSE; }));
    // Lets the opening's posted work finish before the first move.
    PumpPending();

    // Each hot item puts its prompt on the status line and its help id
    // where F1 finds it.
    struct Case {
        int nItem;
        const char* text;
        UINT nHelpId;
    } cases[] = {{0, "Opens an existing document", ID_TEST_OPEN},
                 {1, "Saves the document", ID_TEST_SAVE},
                 {2, "Quits the program", ID_TEST_EXIT}};
    for (const Case& c : cases) {
        // Cleared per case so back() is this item's prompt.
        frame.statusTexts.clear();
        MoveOver(pPopup, pPopup->GetControl(c.nItem));
        // Waits until the move has made the item hot.
        ASSERT_TRUE(PumpUntil([&] { return pPopup->GetSelectedIndex() == c.nItem; })) << c.text;
        ASSERT_FALSE(frame.statusTexts.empty()) << c.text;
        EXPECT_EQ(std::string(c.text), frame.statusTexts.back());
        // The help id of the hot item is its command id.
        EXPECT_EQ((int)c.nHelpId, pPopup->GetHotHelpId());
    }

    // Closing the menu brings the idle text back and forgets the help id.
    frame.statusTexts.clear();
    // Called through the instance, though ClosePopups is static.
    pBars->ClosePopups();
    PumpPending();
    ASSERT_FALSE(frame.statusTexts.empty());
    // The idle text comes back when the menu closes.
    EXPECT_EQ(std::string("<idle>"), frame.statusTexts.back());
    // No hot item, so no help id.
    EXPECT_EQ(0, pPopup->GetHotHelpId());
}

using qmtest::ShownBarTip;
using qmtest::ShownBarTipText;

// The window classes of the toolkit's own tooltip window (style 2): with
// the system's drop shadow, or plain where there is none.
bool IsToolkitTipClass(HWND hWnd)
{
    // Zero-initialised so a failed GetClassNameA compares as an empty name.
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    // Either class name counts as the toolkit's own tooltip window.
    return std::string(szClass) == "QXPToolTipShadow" || std::string(szClass) == "QXPToolTip";
}

TEST_F(BarTest, HoveringAToolbarButtonShowsItsTooltip)
{
    // Ctrl+O for Open, so the accelerator tip adds it in parentheses.
    ACCEL accel = {FVIRTKEY | FCONTROL, 'O', ID_TEST_OPEN};
    // The manager's table of one accelerator.
    pBars->GetKeyboardShortcuts()->SetAcceleratorTable(&accel, 1);
    // The two tip options and the text each pair gives: screen tips alone give the tooltip, with
    // accelerator tips the shortcut is added, and with screen tips off no tip shows at all.
    struct Case {
        BOOL bScreenTips;
        BOOL bAccelTips;
        const char* expected; // NULL: no tip
    } cases[] = {{TRUE, FALSE, "Open"}, {TRUE, TRUE, "Open (Ctrl+O)"}, {FALSE, TRUE, NULL}};
    // Control 0 is Open, whose tooltip text is "Open".
    CQXPControl* pOpen = pToolBar->GetControl(0);
    // A toolbar of a manager shows its tips through the manager's context.
    ASSERT_NE(nullptr, pToolBar->GetToolTipContext()) << "a bar of a manager shows its tips through the manager";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "tips off");
        pBars->GetOptions()->m_bToolBarScreenTips = c.bScreenTips;
        pBars->GetOptions()->m_bToolBarAccelTips = c.bAccelTips;
        // Starts each case with no tip window from the case before.
        pToolBar->GetToolTipContext()->DestroyToolTip();
        // Bars of an inactive window do not go hot, so the frame is brought in front.
        Activate(&frame);
        MoveOver(pToolBar, pOpen);
        if (!c.expected) {
            // Waits 1500 ms; the result is ignored because the check is that nothing appears.
            PumpUntil([&] { return ShownBarTip(pToolBar) != NULL; }, 1500);
            EXPECT_EQ((HWND)NULL, ShownBarTip(pToolBar));
            continue;
        }
        // Up to 4000 ms for the hover delay and the tip to appear.
        ASSERT_TRUE(PumpUntil([&] { return ShownBarTip(pToolBar) != NULL; }, 4000)) << "no tooltip window appeared";
        HWND hTip = ShownBarTip(pToolBar);
        // The manager's tooltip window: the toolkit's own, owned by the frame.
        EXPECT_TRUE(IsToolkitTipClass(hTip));
        // The tip window is owned by the frame.
        EXPECT_EQ(frame.GetSafeHwnd(), ::GetWindow(hTip, GW_OWNER));
        EXPECT_EQ(std::string(c.expected), ShownBarTipText(pToolBar));
    }
    // Away from the buttons the tip goes.
    CPoint ptAway(5, 300);
    ::PostMessageA(frame.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(ptAway.x, ptAway.y));
    // Destroys the tip so it does not outlive the test.
    pToolBar->GetToolTipContext()->DestroyToolTip();
}

// The screen point at the centre of a control.
CPoint ScreenCenterOf(CQXPCommandBar* pBar, CQXPControl* pControl)
{
    // The control's centre in the bar's client coordinates, then mapped to the screen.
    CPoint pt = pControl->GetRect().CenterPoint();
    ::ClientToScreen(pBar->GetSafeHwnd(), &pt);
    return pt;
}

// The toolkit tooltip windows of this thread (shown or not).
std::vector<HWND> ThreadTipWindows()
{
    // Top-level windows of this thread whose class is a toolkit tip class.
    std::vector<HWND> tips;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            // The vector travels through lParam into the capture-free callback.
            if (IsToolkitTipClass(hWnd))
                ((std::vector<HWND>*)lParam)->push_back(hWnd);
            // TRUE keeps the enumeration going over every window.
            return TRUE;
        },
        (LPARAM)&tips);
    return tips;
}

// Every bar of a manager shows its tips in the one window of the manager's
// tooltip context: the real pointer resting on a button of one toolbar and
// then of another brings up the same window with the other text.
TEST_F(BarTest, TwoToolbarsShowTheirTipsInTheManagersOneWindow)
{
    // A second toolbar in the top dock, holding Save and Exit.
    CQXPToolBar* pSecond = pBars->Add("Second", qxpBarTop);
    ASSERT_NE(nullptr, pSecond);
    const UINT ids[] = {ID_TEST_SAVE, ID_TEST_EXIT};
    ASSERT_TRUE(pSecond->SetButtons(ids, 2));
    pBars->RecalcFrameLayout();
    PumpPending();

    // The manager's one tooltip context.
    CQXPToolTipContext* pContext = pBars->GetToolTipContext();
    ASSERT_NE(nullptr, pContext);
    // Style 2 is the toolkit's own tooltip window, as the comment on IsToolkitTipClass says.
    EXPECT_EQ(2, pContext->GetStyle()) << "the toolkit's own tooltip window";
    // The menu bar and both toolbars use the manager's context, not one of their own.
    for (CQXPCommandBar* pBar : {(CQXPCommandBar*)pMenuBar, (CQXPCommandBar*)pToolBar, (CQXPCommandBar*)pSecond})
        EXPECT_EQ(pContext, pBar->GetToolTipContext()) << pBar->GetTitle();

    // Plain screen tips, without the shortcut text.
    pBars->GetOptions()->m_bToolBarScreenTips = TRUE;
    pBars->GetOptions()->m_bToolBarAccelTips = FALSE;
    Activate(&frame);
    struct Step {
        CQXPCommandBar* pBar;
        int nId;
        const char* text;
    } steps[] = {{pToolBar, ID_TEST_OPEN, "Open"}, {pSecond, ID_TEST_SAVE, "Save"}, {pToolBar, ID_TEST_OPEN, "Open"}};
    HWND hFirst = NULL;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        CQXPControl* pButton = step.pBar->GetControls()->FindControl(step.nId);
        ASSERT_NE(nullptr, pButton);
        // Off the buttons first, then resting on this one.
        qmtest::MouseEventAt(CPoint(ScreenCenterOf(step.pBar, pButton).x, 380), MOUSEEVENTF_MOVE);
        // Waits for the tip to go; the result is ignored.
        PumpUntil([&] { return ShownBarTip(step.pBar) == NULL; }, 1500);
        qmtest::MouseEventAt(ScreenCenterOf(step.pBar, pButton), MOUSEEVENTF_MOVE);
        // Up to 5000 ms for this button's text to show.
        ASSERT_TRUE(PumpUntil([&] { return ShownBarTipText(step.pBar) == step.text; }, 5000))
            << "shown: \"" << ShownBarTipText(step.pBar) << "\"";
        HWND hTip = ShownBarTip(step.pBar);
        ASSERT_NE((HWND)NULL, hTip);
        // The first window seen is the one every later step must reuse.
        if (!hFirst)
            hFirst = hTip;
        EXPECT_EQ(hFirst, hTip) << "one window for all bars";
        EXPECT_EQ(frame.GetSafeHwnd(), ::GetWindow(hTip, GW_OWNER));
        // The thread has no toolkit tip window besides the shown one.
        EXPECT_EQ(std::vector<HWND>{hTip}, ThreadTipWindows()) << "no tooltip window of a bar's own";
    }
    // Moves the real pointer out of the way for the tests that follow.
    qmtest::ParkPointer();
    PumpPending();
}

// A bar without a manager has no tooltip context: a toolbar shows the
// framework's tooltips of its own window, a popup none.
TEST(BarWithoutManager, ShowsTheTooltipsOfItsOwnWindowUnlessItIsAPopup)
{
    // A hidden host window; the bars only need a parent, not a screen.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL));
    // A toolbar with no manager.
    CQXPToolBar* pBar = new CQXPToolBar;
    // Made without CBRS_TOOLTIPS, yet the next checks find the framework's tooltips on.
    ASSERT_TRUE(pBar->CreateToolBar(WS_CHILD | WS_VISIBLE, &host, AFX_IDW_TOOLBAR)) << "made without CBRS_TOOLTIPS";
    EXPECT_EQ(nullptr, pBar->GetToolTipContext());
    // The framework's tooltip flag is set on the toolbar's window.
    EXPECT_NE(0u, pBar->m_nFlags & WF_TOOLTIPS);

    // NULL owner: a popup with no manager either.
    CQXPPopupBar* pPopup = CQXPPopupBar::CreateForOwner(NULL);
    const UINT ids[] = {ID_TEST_OPEN};
    pPopup->GetControls()->Add(qxpControlButton, (int)ids[0]);
    ASSERT_TRUE(pPopup->PopupAt(50, 50, NULL));
    EXPECT_EQ(nullptr, pPopup->GetToolTipContext());
    // The popup, unlike the toolbar, has no framework tooltips.
    EXPECT_EQ(0u, pPopup->m_nFlags & WF_TOOLTIPS);
    // Ends tracking, destroys the window, then gives up the reference.
    pPopup->SetTrackingMode(FALSE);
    pPopup->DestroyWindow();
    pPopup->InternalRelease();

    pBar->DestroyWindow();
    pBar->InternalRelease();
    // Destroyed last, after the bar that was its child.
    host.DestroyWindow();
    PumpPending();
}

// Opening a drop-down takes its button's tooltip down.
TEST_F(BarTest, OpeningADropDownTakesDownItsButtonsTooltip)
{
    // A drop-down whose whole button opens a list holding Save.
    CQXPControlPopup* pDrop = AddDropDown(qxpControlButtonPopup);
    ASSERT_NE(nullptr, pDrop);
    pDrop->SetCaption("Undo");
    pDrop->SetTooltip("Undo the last change");
    CQXPCommandBar* pList = pDrop->GetCommandBar();
    // The caption changed the button's size, so the frame is laid out again.
    pBars->RecalcFrameLayout();
    PumpPending();
    pBars->GetOptions()->m_bToolBarScreenTips = TRUE;
    // No tip from an earlier test.
    pToolBar->GetToolTipContext()->DestroyToolTip();
    Activate(&frame);
    MoveOver(pToolBar, pDrop);
    auto tip = [&] { return ShownBarTip(pToolBar); };
    // Up to 4000 ms for the drop-down's tip.
    ASSERT_TRUE(PumpUntil([&] { return tip() != NULL; }, 4000)) << "no tooltip window appeared";
    // Opening the list must take the tip down at once, without a pump.
    pToolBar->SetPopuped(pDrop->GetIndex());
    EXPECT_TRUE(::IsWindowVisible(pList->GetSafeHwnd()));
    EXPECT_EQ((HWND)NULL, tip()) << "the tip does not stay over the open list";
    pBars->ClosePopups();
    PumpPending();
    // Destroys the tip window so it does not outlive the test.
    pToolBar->GetToolTipContext()->DestroyToolTip();
}

// A toolbar offers a tool for the control under the point, and none while any bar tracks,
// including the menu bar with its open menu.
TEST_F(BarTest, ToolbarHitTestOffersNoTipWhileAMenuIsOpen)
{
    CQXPControl* pOpen = pToolBar->GetControl(0);
    CPoint pt = pOpen->GetRect().CenterPoint();
    // With NULL TOOLINFO the hit test still answers; 1 for Open.
    EXPECT_EQ(1, pToolBar->OnToolHitTest(pt, NULL));
    Click(pMenuBar, pMenuBar->GetControl(0));
    ASSERT_TRUE(PumpUntil([&] { return pMenuBar->GetControl(0)->GetPopuped() != FALSE; }));
    // -1: the toolbar offers no tip while the menu bar tracks.
    EXPECT_EQ(-1, pToolBar->OnToolHitTest(pt, NULL)) << "another bar tracks";
    EXPECT_EQ(-1, pMenuBar->OnToolHitTest(pMenuBar->GetControl(1)->GetRect().CenterPoint(), NULL))
        << "the bar with the open menu";
    pBars->ClosePopups();
    // After closing, the toolbar offers its tip again.
    EXPECT_EQ(1, pToolBar->OnToolHitTest(pt, NULL));
}

// A right-button release over an item runs it only when the popup was opened with TPM_RIGHTBUTTON
// and the site answered 0; the site is told of every release first.
TEST_F(BarTest, RightButtonReleaseRunsTheItemOnlyInARightButtonPopup)
{
    CMenu menu;
    ASSERT_TRUE(menu.Attach(::LoadMenuA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TEST_MENU))));
    CMenu sub;
    sub.Attach(::GetSubMenu(menu.GetSafeHmenu(), 0));
    // The flags, the site's answer and whether Save runs: TPM_RIGHTBUTTON with answer 0 runs it,
    // no flag or answer 1 does not.
    struct Case {
        UINT nFlags;
        LRESULT lSiteAnswer;
        BOOL bRuns;
    } cases[] = {{TPM_RIGHTBUTTON, 0, TRUE}, {0, 0, FALSE}, {TPM_RIGHTBUTTON, 1, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.nFlags << " site answer " << c.lSiteAnswer);
        frame.commands.clear();
        frame.m_nRButtonUps = 0;
        frame.m_lRButtonUpAnswer = c.lSiteAnswer;
        // Posted before the modal call: item 1 (Save) of the newest tracked bar gets a
        // right-button release, then Esc ends the loop if still open.
        frame.PostMessage(WM_TEST_CLICKNEWEST, 1, WM_RBUTTONUP);
        // Blocks until the item runs or Esc ends the loop.
        int nResult = pBars->TrackPopupMenu(&sub, c.nFlags, 200, 200);
        // Delivers a sent command before the checks.
        PumpPending();
        // Each case counts exactly one release reported to the site.
        EXPECT_EQ(1, frame.m_nRButtonUps) << "the site hears of the release first";
        if (c.bRuns) {
            ASSERT_EQ(1u, frame.commands.size());
            EXPECT_EQ(ID_TEST_SAVE, frame.commands[0]);
            // Without TPM_RETURNCMD a chosen item makes the call return non-zero.
            EXPECT_TRUE(nResult) << "an item was chosen";
        } else {
            EXPECT_TRUE(frame.commands.empty());
            // Ended by Esc, the call returns 0.
            EXPECT_EQ(0, nResult);
        }
        // Each loop ends with no bar tracked.
        EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
    }
    sub.Detach();
    menu.DestroyMenu();
}

// The toolbar gives no hot control while another bar's menu is open, nor while the mouse manager
// is locked unless the bar ignores the lock; free again, the button under the mouse goes hot.
TEST_F(BarTest, ToolbarIsNotHotWhileAMenuOfTheMenuBarIsOpen)
{
    // An active frame, so only the menu decides whether the toolbar goes hot.
    Activate(&frame);
    CQXPControl* pOpen = pToolBar->GetControl(0);
    Click(pMenuBar, pMenuBar->GetControl(0));
    ASSERT_TRUE(PumpUntil([&] { return pMenuBar->GetControl(0)->GetPopuped() != FALSE; }));
    // Real cursor and posted move over Open while File is open.
    MoveOver(pToolBar, pOpen);
    PumpPending();
    // No hot control on the toolbar.
    EXPECT_EQ(-1, pToolBar->GetSelectedIndex()) << "another bar's menu is open";
    EXPECT_TRUE(pMenuBar->GetControl(0)->GetPopuped());

    // Locked by the mouse manager: no hot control either.
    pBars->ClosePopups();
    PumpPending();
    Activate(&frame);
    // 300 pixels down the client area, away from the toolbar.
    CPoint ptAway(20, 300);
    frame.ClientToScreen(&ptAway);
    ::SetCursorPos(ptAway.x, ptAway.y);
    PumpPending();
    // No hot control before the locked part starts.
    pToolBar->SetSelected(-1, 0);
    ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
    // Locks the tracked bars in the mouse manager.
    pMouse->LockTrackedBars(TRUE);
    MoveOver(pToolBar, pOpen);
    PumpPending();
    EXPECT_EQ(-1, pToolBar->GetSelectedIndex()) << "the mouse manager is locked";
    // Only this bar ignores the lock, and Save goes hot.
    pToolBar->m_bIgnoreMouseLock = TRUE;
    MoveOver(pToolBar, pToolBar->GetControl(1));
    PumpPending();
    EXPECT_EQ(1, pToolBar->GetSelectedIndex()) << "a bar that ignores the lock";
    pToolBar->m_bIgnoreMouseLock = FALSE;
    // Both settings are undone before the last part.
    pMouse->LockTrackedBars(FALSE);

    // Free again, the button under the mouse becomes hot.
    MoveOver(pToolBar, pOpen);
    ASSERT_TRUE(PumpUntil([&] { return pToolBar->GetSelectedIndex() == 0; }));
    // The manager remembers the toolbar as the last bar with a selection.
    EXPECT_EQ(pToolBar, pMouse->GetLastSelectedBar());
}

// A disabled title can be selected from the keyboard, but neither arrows nor SetPopuped open its
// menu; enabled again, it opens.
TEST_F(BarTest, DisabledMenuTitleIsNotOpenedByArrowKeys)
{
    CQXPControl* pFile = pMenuBar->GetControl(0);
    CQXPControl* pEdit = pMenuBar->GetControl(1);
    // Edit is greyed before menu mode starts.
    pEdit->SetEnabled(FALSE);
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    ASSERT_TRUE(pMenuBar->IsTrackingMode());
    // Down opens File.
    pMenuBar->ProcessHookKeyDown(VK_DOWN);
    ASSERT_TRUE(pFile->GetPopuped());

    // Right with File open moves to Edit, whose menu stays shut.
    pMenuBar->ProcessHookKeyDown(VK_RIGHT);
    EXPECT_EQ(1, pMenuBar->GetSelectedIndex());
    EXPECT_FALSE(pEdit->GetPopuped());
    EXPECT_FALSE(::IsWindowVisible(pEdit->GetCommandBar()->GetSafeHwnd()));
    EXPECT_EQ(-1, pMenuBar->GetPopupedIndex());
    // SetPopuped returns FALSE for a disabled control.
    EXPECT_FALSE(pMenuBar->SetPopuped(1)) << "a disabled control opens nothing";
    EXPECT_FALSE(pEdit->GetPopuped());

    // Enabled again it opens.
    pEdit->SetEnabled(TRUE);
    // Enabled again, the same call opens Edit's menu.
    EXPECT_TRUE(pMenuBar->SetPopuped(1));
    EXPECT_TRUE(pEdit->GetPopuped());
    pBars->ClosePopups();
}

// Menu mode hides the focused window's caret and shows it again when the menus close; the focus
// stays on that window.
TEST_F(BarTest, CaretIsHiddenWhileTheMenuBarTracksAndShownAfter)
{
    // An edit in the frame's client area, away from the bars.
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "text", WS_CHILD | WS_VISIBLE | WS_BORDER, 300, 250, 150, 24,
                                   frame.GetSafeHwnd(), NULL, NULL, NULL);
    ASSERT_NE((HWND)NULL, hEdit);
    Activate(&frame);
    ::SetFocus(hEdit);
    PumpPending();
    ASSERT_EQ(hEdit, ::GetFocus());

    // Alt alone: menu mode starts.
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    ASSERT_TRUE(pMenuBar->IsTrackingMode());
    // The menu bar remembers which window's caret it hid.
    EXPECT_EQ(hEdit, pMenuBar->GetHiddenCaretWindow()) << "the focused window's caret is hidden";
    // Opening a menu hides nothing more (the popup tracks without a caret).
    pMenuBar->ProcessHookKeyDown(VK_DOWN);
    CQXPCommandBar* pPopup = pMenuBar->GetControl(0)->GetCommandBar();
    ASSERT_TRUE(pMenuBar->GetControl(0)->GetPopuped());
    // The popup reports the same window instead of hiding a caret of its own.
    EXPECT_EQ(hEdit, pPopup->GetHiddenCaretWindow());

    pBars->ClosePopups();
    PumpPending();
    EXPECT_FALSE(pMenuBar->IsTrackingMode());
    // Both report none once the caret is shown again.
    EXPECT_EQ((HWND)NULL, pMenuBar->GetHiddenCaretWindow()) << "shown again";
    EXPECT_EQ((HWND)NULL, pPopup->GetHiddenCaretWindow());
    EXPECT_EQ(hEdit, ::GetFocus()) << "the focus stays where it was";
    ::DestroyWindow(hEdit);
}

// Destroying the menu bar's window while it tracks ends the tracking, takes it off the keyboard
// hook and the mouse manager, and lets keys reach the frame again.
TEST_F(BarTest, BarDestroyedWhileTrackingLeavesNoKeyboardSink)
{
    Activate(&frame);
    // Menu mode puts the menu bar on the keyboard hook.
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    ASSERT_TRUE(pMenuBar->IsTrackingMode());
    ASSERT_GE(CKeyboardHook::Instance()->GetCount(), 1);

    // Only the window goes; the bar object stays with the manager.
    pMenuBar->DestroyWindow();
    EXPECT_FALSE(pMenuBar->IsTrackingMode());
    EXPECT_EQ(-1, pMenuBar->GetSelectedIndex());
    EXPECT_EQ(0, CKeyboardHook::Instance()->GetCount());
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());

    // A later key reaches the frame.
    Activate(&frame);
    frame.keys.clear();
    // A real Down arrow with the focus on the frame.
    PressKey(VK_DOWN);
    // The key reaches the frame's own WM_KEYDOWN handler.
    ASSERT_TRUE(PumpUntil([&] { return !frame.keys.empty(); }));
    EXPECT_EQ((UINT)VK_DOWN, frame.keys[0]);
}

// Removing a toolbar that tracks with a selection leaves nothing of it on the hook, the mouse
// manager or the last-selected record, and the next menu opens normally.
TEST_F(BarTest, RemovedToolbarIsForgottenByTheThread)
{
    ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
    HWND hWndBar = pToolBar->GetSafeHwnd();
    // Tracking with three TRUE arguments selects the first control, as the next line checks.
    ASSERT_TRUE(pToolBar->SetTrackingMode(TRUE, TRUE, TRUE));
    ASSERT_EQ(0, pToolBar->GetSelectedIndex());
    // The manager records the toolbar as the last bar with a selection.
    ASSERT_EQ(pToolBar, pMouse->GetLastSelectedBar());
    // Only this toolbar is on the keyboard hook.
    ASSERT_EQ(1, CKeyboardHook::Instance()->GetCount());

    // Removes and releases the tracking bar; the pointer is cleared at once.
    pBars->Remove(pToolBar);
    pToolBar = NULL;
    EXPECT_FALSE(::IsWindow(hWndBar));
    EXPECT_EQ(0, CKeyboardHook::Instance()->GetCount());
    EXPECT_EQ(0, pMouse->GetTrackedCount());
    EXPECT_EQ(nullptr, pMouse->GetLastSelectedBar());

    // The next menu starts tracking without touching the removed bar.
    Click(pMenuBar, pMenuBar->GetControl(0));
    ASSERT_TRUE(PumpUntil([&] { return pMenuBar->GetControl(0)->GetPopuped() != FALSE; }));
    pBars->ClosePopups();
    // Closing leaves no bar tracked.
    EXPECT_EQ(0, pMouse->GetTrackedCount());
}

// A control linked to an action greys through its command's update handler; enabled again, it
// follows the action.
TEST_F(BarTest, ActionLinkedControlGreysThroughItsUpdateHandler)
{
    // An action for the Save command in the manager's action list.
    CQXPControlAction* pAction = pBars->GetActions()->Add(ID_TEST_SAVE);
    ASSERT_NE(nullptr, pAction);
    CQXPControl* pSave = pToolBar->GetControl(1);
    // Save on the toolbar takes its state from the action.
    pSave->SetAction(pAction);

    frame.m_bSaveEnabled = FALSE;
    ::SendMessageA(pToolBar->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(0, pSave->GetEnabled());
    Click(pToolBar, pSave);
    // 500 ms for a command that must not come; the result is ignored.
    PumpUntil([&] { return !frame.commands.empty(); }, 500);
    EXPECT_TRUE(frame.commands.empty()) << "a greyed button ignores clicks";

    // Enabled again, the control follows its action.
    frame.m_bSaveEnabled = TRUE;
    ::SendMessageA(pToolBar->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    // The field holds -1 while GetEnabled answers 1: the state is left to the action, as the next
    // lines show by switching the action.
    EXPECT_EQ(-1, pSave->m_bEnabled);
    EXPECT_EQ(1, pSave->GetEnabled());
    // The action alone greys the control.
    pAction->SetEnabled(FALSE);
    EXPECT_EQ(0, pSave->GetEnabled());
    pAction->SetEnabled(TRUE);
    // The action re-enabled, the click runs Save.
    Click(pToolBar, pSave);
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    EXPECT_EQ(ID_TEST_SAVE, frame.commands[0]);
}

// A window other than the frame that receives the commands of a menu.
class CCommandSink : public CWnd {
public:
    // Commands the sink handled, in order.
    std::vector<UINT> commands;
    // The mouse manager's tracked count when Exit ran; -1 means Exit has not run.
    int m_nTrackedAtCommand = -1;
    // Empty because sinks live on the stack.
    void PostNcDestroy() override {}

protected:
    // A handler, so the item is enabled by the menu's update.
    afx_msg void OnExit()
    {
        commands.push_back(ID_TEST_EXIT);
        // Taken while the command runs, to show whether the menu closed first.
        m_nTrackedAtCommand = ToolkitMouseManager::GetInstance()->GetTrackedCount();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandSink, CWnd)
    ON_COMMAND(ID_TEST_EXIT, OnExit)
END_MESSAGE_MAP()

TEST_F(BarTest, MenuShownForAnotherWindowClosesAfterItsItemRuns)
{
    // A hidden child of the frame, used only as the command receiver.
    CCommandSink sink;
    ASSERT_TRUE(sink.CreateEx(0, AfxRegisterWndClass(0), "sink", WS_CHILD, 0, 0, 10, 10, frame.GetSafeHwnd(), NULL));
    CMenu menu;
    ASSERT_TRUE(menu.Attach(::LoadMenuA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TEST_MENU))));
    CMenu sub;
    // A handle of the File submenu, detached at the end.
    sub.Attach(::GetSubMenu(menu.GetSafeHmenu(), 0));

    // Posted before the modal call: item 2 (Exit) gets a left-button release, then Esc follows in
    // case the loop is still open.
    frame.PostMessage(WM_TEST_CLICKNEWEST, 2, WM_LBUTTONUP);
    // The last argument is the window that receives the commands.
    int nResult = pBars->TrackPopupMenu(&sub, 0, 200, 200, &sink);
    PumpPending();
    ASSERT_EQ(1u, sink.commands.size());
    EXPECT_EQ(ID_TEST_EXIT, sink.commands[0]);
    // 0 tracked bars when Exit ran: the menu closed before the command.
    EXPECT_EQ(0, sink.m_nTrackedAtCommand) << "the menu closed before its command ran";
    EXPECT_TRUE(frame.commands.empty());
    // Without TPM_RETURNCMD a chosen item returns TRUE.
    EXPECT_EQ(TRUE, nResult);
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
    sub.Detach();
    menu.DestroyMenu();
    // The submenu was detached before the menu was destroyed.
    sink.DestroyWindow();
}


// A command target takes the commands of a menu while the owner stays its
// site: the popup keeps its manager (the frame's look, options and tooltips)
// and its commands still reach the target alone.
TEST_F(BarTest, CommandTargetTakesTheCommandsOfAMenuThatKeepsItsManager)
{
    // A hidden child of the frame that takes the commands.
    CCommandSink sink;
    ASSERT_TRUE(sink.CreateEx(0, AfxRegisterWndClass(0), "sink", WS_CHILD, 0, 0, 10, 10, frame.GetSafeHwnd(), NULL));
    CMenu menu;
    ASSERT_TRUE(menu.Attach(::LoadMenuA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TEST_MENU))));
    // A popup of the manager, loaded from the File submenu.
    CQXPPopupBar* pPopup = CQXPPopupBar::CreateForOwner(pBars);
    // FromHandle wraps the submenu in a temporary CMenu, so no Detach is needed.
    ASSERT_TRUE(pPopup->LoadMenu(CMenu::FromHandle(::GetSubMenu(menu.GetSafeHmenu(), 0))));

    // Item 2, Exit, is clicked inside the modal loop.
    frame.PostMessage(WM_TEST_CLICKNEWEST, 2, WM_LBUTTONUP);
    // &frame as the owner and &sink as the command target, as the comment above names them.
    int nResult = CQXPCommandBars::TrackPopupMenu(pPopup, 0, 200, 200, &frame, NULL, &sink);
    PumpPending();
    EXPECT_EQ(TRUE, nResult);
    // Exit reached the sink, and only once.
    EXPECT_EQ(std::vector<UINT>{ID_TEST_EXIT}, sink.commands);
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_EQ(pBars, pPopup->GetCommandBars());
    // The frame stays the site for notifications.
    EXPECT_EQ(frame.GetSafeHwnd(), pPopup->GetSite()->GetSafeHwnd());
    // The sink is the owner site, where commands go.
    EXPECT_EQ(sink.GetSafeHwnd(), pPopup->GetOwnerSite()->GetSafeHwnd());
    // The popup kept the manager's tooltip context.
    EXPECT_EQ(pBars->GetToolTipContext(), pPopup->GetToolTipContext());

    // Shown again without a target, the owner takes the commands.
    frame.PostMessage(WM_TEST_CLICKNEWEST, 2, WM_LBUTTONUP);
    nResult = CQXPCommandBars::TrackPopupMenu(pPopup, 0, 200, 200, &sink);
    PumpPending();
    EXPECT_EQ(TRUE, nResult);
    // The second Exit also went to the sink, now as the owner.
    EXPECT_EQ((std::vector<UINT>{ID_TEST_EXIT, ID_TEST_EXIT}), sink.commands);
    EXPECT_TRUE(frame.commands.empty());

    // The window may already be gone after tracking; IsWindow guards the destroy.
    if (::IsWindow(pPopup->GetSafeHwnd()))
        pPopup->DestroyWindow();
    pPopup->InternalRelease();
    menu.DestroyMenu();
    sink.DestroyWindow();
}

// Where a bar's notifications (its site) and commands (its owner site) go,
// along the chain of open popups: the manager's frame first for the site; a
// command target anywhere up the chain, else an explicit site window, for
// the commands. A bar without a manager belongs to its explicit site
// window, else to its parent.
TEST_F(BarTest, SiteAndOwnerSiteFollowThePopupChain)
{
    // A hidden child of the frame used as command target and explicit site.
    CCommandSink sink;
    ASSERT_TRUE(sink.CreateEx(0, AfxRegisterWndClass(0), "sink", WS_CHILD, 0, 0, 10, 10, frame.GetSafeHwnd(), NULL));
    HWND hFrame = frame.GetSafeHwnd(), hSink = sink.GetSafeHwnd();
    // A NULL window gives a NULL handle, so missing sites compare cleanly.
    auto hwndOf = [](CWnd* pWnd) { return pWnd ? pWnd->GetSafeHwnd() : (HWND)NULL; };

    CQXPControl* pFile = pMenuBar->GetControl(0);
    CQXPCommandBar* pFileMenu = pFile->GetCommandBar();
    // A real click opens File, whose menu is the popup asked about.
    Click(pMenuBar, pFile);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(pFileMenu->GetSafeHwnd()) != FALSE; }));
    PumpPending(); // the rest of the click
    EXPECT_EQ(pMenuBar, pFileMenu->GetParentCommandBar());
    EXPECT_EQ(hFrame, hwndOf(pFileMenu->GetSite()));
    // Both site and owner site of the open menu are the frame.
    EXPECT_EQ(hFrame, hwndOf(pFileMenu->GetOwnerSite()));
    // A command target of the menu bar routes its open menu's commands too.
    pMenuBar->SetCommandTarget(&sink);
    EXPECT_EQ(hSink, hwndOf(pFileMenu->GetOwnerSite()));
    EXPECT_EQ(hFrame, hwndOf(pFileMenu->GetSite()));
    // Cleared again before the next check.
    pMenuBar->SetCommandTarget(NULL);
    // The open menu finds the manager through the bar that opened it.
    pFileMenu->SetCommandBars(NULL);
    EXPECT_EQ(pBars, pFileMenu->GetCommandBars());
    EXPECT_EQ(pBars->GetToolTipContext(), pFileMenu->GetToolTipContext());
    // Restores the manager before closing.
    pFileMenu->SetCommandBars(pBars);
    pBars->ClosePopups();
    // Moves the real pointer off the bars so a hover cannot reopen a menu.
    qmtest::ParkPointer();
    PumpPending();

    // Three fresh popups: of the manager, of the manager with an explicit site, and without a
    // manager with an explicit site, and the site and owner site each should have.
    struct Case {
        const char* name;
        BOOL bManager;
        BOOL bExplicitSite;
        HWND hSite;
        HWND hOwnerSite;
    } cases[] = {{"of the manager", TRUE, FALSE, hFrame, hFrame},
                 {"of the manager, shown for a window", TRUE, TRUE, hFrame, hSink},
                 {"without a manager, shown for a window", FALSE, TRUE, hSink, hSink}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // NULL owner for the case without a manager.
        CQXPPopupBar* pPopup = CQXPPopupBar::CreateForOwner(c.bManager ? pBars : NULL);
        // The explicit site window for the cases that have one.
        if (c.bExplicitSite)
            pPopup->SetOwnerSite(&sink);
        EXPECT_EQ(c.hSite, hwndOf(pPopup->GetSite()));
        EXPECT_EQ(c.hOwnerSite, hwndOf(pPopup->GetOwnerSite()));
        pPopup->InternalRelease();
    }

    // A toolbar standing alone belongs to its parent window.
    CQXPToolBar* pAlone = new CQXPToolBar;
    ASSERT_TRUE(pAlone->CreateToolBar(WS_CHILD | WS_VISIBLE, &sink, AFX_IDW_TOOLBAR));
    EXPECT_EQ(hSink, hwndOf(pAlone->GetSite()));
    // Its commands go to its parent too.
    EXPECT_EQ(hSink, hwndOf(pAlone->GetOwnerSite()));
    pAlone->DestroyWindow();
    pAlone->InternalRelease();
    sink.DestroyWindow();
}

// Only a popup bar opens as the popup of a control; opened from the
// keyboard its first item is selected, opened by the mouse none is.
TEST_F(BarTest, OnlyAPopupBarOpensForAControlAndTheKeyboardSelectsItsFirstItem)
{
    // File, a popup control.
    CQXPControl* pFile = pMenuBar->GetControl(0);
    CQXPControlPopup* pFilePopup = dynamic_cast<CQXPControlPopup*>(pFile);
    ASSERT_NE(nullptr, pFilePopup);
    // Asked to open as a control's popup, the toolbar refuses.
    EXPECT_FALSE(pToolBar->Popup(pFilePopup, TRUE)) << "a toolbar is no popup";

    CQXPCommandBar* pFileMenu = pFile->GetCommandBar();
    // Once by mouse, once from the keyboard, to show the keyboard selects the first item and the
    // mouse none.
    for (BOOL bKeyboard : {FALSE, TRUE}) {
        SCOPED_TRACE(bKeyboard ? "keyboard" : "mouse");
        pMenuBar->SetTrackingMode(TRUE, FALSE, bKeyboard);
        // The selection state is 2 for the keyboard and 1 for the mouse.
        pMenuBar->SetSelected(pFile->GetIndex(), bKeyboard ? 2 : 1);
        // The second argument says the popup opens from the keyboard.
        ASSERT_TRUE(pMenuBar->SetPopuped(pFile->GetIndex(), bKeyboard));
        ASSERT_TRUE(::IsWindowVisible(pFileMenu->GetSafeHwnd()));
        // 0 after the keyboard, -1 after the mouse.
        EXPECT_EQ(bKeyboard ? 0 : -1, pFileMenu->GetSelectedIndex());
        pBars->ClosePopups();
        PumpPending();
    }
}

// A bar of any kind loads a toolbar resource: its buttons with their group
// starts, the pictures only when asked for.
TEST_F(BarTest, AnyBarLoadsAToolbarResource)
{
    // A popup toolbar of the manager, which loads a toolbar resource like any bar.
    CQXPPopupToolBar* pPopup = CQXPPopupToolBar::CreatePopupToolBar(pBars);
    ASSERT_NE(nullptr, pPopup);
    // Zero icon size for this bar.
    pPopup->SetIconSize(CSize(0, 0));
    // FALSE asks for no pictures, as the comment above says.
    ASSERT_TRUE(pPopup->LoadToolBar(IDR_TEST_TOOLBAR, FALSE));
    // Three buttons and no expand button.
    ASSERT_EQ(3, pPopup->GetControlCount());
    const UINT ids[] = {ID_TEST_OPEN, ID_TEST_SAVE, ID_TEST_EXIT};
    for (int i = 0; i < 3; i++)
        EXPECT_EQ((int)ids[i], pPopup->GetControl(i)->GetID());
    // Save starts a group, as on the docked toolbar.
    EXPECT_TRUE(pPopup->GetControl(1)->GetBeginGroup());
    // 59999 is an id with no toolbar resource; the load fails.
    EXPECT_FALSE(pPopup->LoadToolBar(59999, FALSE)) << "no such resource";
    pPopup->InternalRelease();
}

// A theme that notes before which controls it draws separators.
class CSeparatorSpyTheme : public ToolkitPaintThemeD {
public:
    std::vector<int> separatorsBefore;
    // Records the id of the control before which a separator is drawn; measuring passes, with
    // bDraw FALSE, are not recorded. The default theme still draws.
    CSize DrawCommandBarSeparator(CDC* pDC, CQXPBarView* pBar, CQXPControlView* pControl, BOOL bDraw) override
    {
        if (bDraw)
            separatorsBefore.push_back(static_cast<CQXPControl*>(pControl)->GetID());
        return ToolkitPaintThemeD::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
    }
};

TEST_F(BarTest, NoSeparatorIsDrawnBeforeTheFirstShownControl)
{
    // A spy theme made the custom paint manager for the toolbar's drawing.
    CSeparatorSpyTheme* pSpy = new CSeparatorSpyTheme;
    SetCustomPaintManager(pSpy);
    // A DC compatible with the toolbar's window, to draw into memory.
    CClientDC dcWindow(pToolBar);
    CDC dc;
    dc.CreateCompatibleDC(&dcWindow);
    CBitmap bmp;
    // A 400 by 100 bitmap is enough for the toolbar's row.
    bmp.CreateCompatibleBitmap(&dcWindow, 400, 100);
    CBitmap* pOld = dc.SelectObject(&bmp);
    // A rectangle larger than the bar so every control is drawn.
    CRect rcAll(-1000, -1000, 1000, 1000);

    // Open, then Save starting a group: the separator stands before Save.
    pToolBar->DrawCommandBar(&dc, rcAll);
    // Only Save, which starts a group, gets a separator.
    EXPECT_EQ(std::vector<int>{(int)ID_TEST_SAVE}, pSpy->separatorsBefore);

    // With Open hidden, Save is the first control shown: no separator.
    pSpy->separatorsBefore.clear();
    // Open hidden: Save becomes the first control shown.
    pToolBar->GetControl(0)->SetHideFlags(qxpHideGeneric);
    pToolBar->DrawCommandBar(&dc, rcAll);
    EXPECT_TRUE(pSpy->separatorsBefore.empty());

    // The old bitmap goes back into the DC before the CBitmap is destroyed with it selected.
    dc.SelectObject(pOld);
    // Open is shown again for the fixture.
    pToolBar->GetControl(0)->SetHideFlags(0);
    // Drops the custom paint manager again.
    ReleaseGlobalPaintManager();
}

TEST_F(BarTest, ControlsFollowTheActiveDocumentMenu)
{
    // IDR_TEST_MENU is the menu bar's current menu.
    CQXPControl* pOpen = pToolBar->GetControl(0);
    // Control 1 is Save, control 2 Exit.
    CQXPControl* pSave = pToolBar->GetControl(1);
    CQXPControl* pExit = pToolBar->GetControl(2);
    // Open is assigned to the active menu, so it shows.
    pOpen->m_mapDocTemplatesAssigned[IDR_TEST_MENU] = TRUE;
    // Save is assigned only to another menu id, so it hides.
    pSave->m_mapDocTemplatesAssigned[IDR_TEST_MENU + 1] = TRUE;
    // Exit is excluded from the active menu, so it hides.
    pExit->m_mapDocTemplatesExcluded[IDR_TEST_MENU] = TRUE;
    ::SendMessageA(pToolBar->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(pOpen->IsVisible()) << "shown for the active menu";
    EXPECT_FALSE(pSave->IsVisible()) << "shown only for another menu";
    EXPECT_FALSE(pExit->IsVisible()) << "hidden for the active menu";
    // Save is hidden by the document template rule alone.
    EXPECT_EQ((DWORD)qxpHideDocTemplate, pSave->GetHideFlags());

    // Save's list emptied, and Exit excluded only from another menu.
    pSave->m_mapDocTemplatesAssigned.clear();
    pExit->m_mapDocTemplatesExcluded.clear();
    pExit->m_mapDocTemplatesExcluded[IDR_TEST_MENU + 1] = TRUE;
    ::SendMessageA(pToolBar->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    // With no assigned list a control shows for every menu.
    EXPECT_TRUE(pSave->IsVisible()) << "no list: always shown";
    EXPECT_TRUE(pExit->IsVisible());
}


TEST_F(BarTest, KeyboardSelectionWhileTrackingRaisesFocusEvents)
{
    // Records accessibility focus events while it lives.
    qmtest::FocusEventRecorder events;
    // The recorder's hook is in place, or the test cannot see anything.
    ASSERT_TRUE(events.Hooked());
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    ASSERT_TRUE(pMenuBar->IsTrackingMode());
    // Right from File moves the selection to Edit.
    pMenuBar->ProcessHookKeyDown(VK_RIGHT);
    ASSERT_EQ(1, pMenuBar->GetSelectedIndex());
    // Child ids count from 1, with 0 the object itself, so selection index 0 is child 1 and index
    // 1 is child 2.
    auto seen = [&](LONG idChild) { return events.Seen(pMenuBar->GetSafeHwnd(), OBJID_MENU, idChild); };
    // Up to 2000 ms for both focus events, of File and of Edit.
    EXPECT_TRUE(PumpUntil([&] { return seen(1) && seen(2); }, 2000)) << "titles 1 and 2 of the menu bar";
    // Esc leaves menu mode for the fixture.
    pMenuBar->ProcessHookKeyDown(VK_ESCAPE);
}


// A toolbar of an inactive window gives no hot control; once the frame is active, the button under
// the mouse goes hot.
TEST_F(BarTest, ToolbarOfAnInactiveWindowIsNotHot)
{
    CWnd other;
    // A second top-level window at (700, 500), which takes the activation.
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 500, 200,
                               150, NULL, NULL));
    Activate(&other);
    ASSERT_EQ(other.GetSafeHwnd(), ::GetForegroundWindow());
    // No hot control before the move.
    pToolBar->SetSelected(-1, 0);
    MoveOver(pToolBar, pToolBar->GetControl(0));
    PumpPending();
    // The frame is inactive, so the toolbar stays cold.
    EXPECT_EQ(-1, pToolBar->GetSelectedIndex()) << "the frame is not the active window";

    // The frame active again: the button under the mouse is hot.
    Activate(&frame);
    MoveOver(pToolBar, pToolBar->GetControl(0));
    // Active again, Open goes hot.
    EXPECT_TRUE(PumpUntil([&] { return pToolBar->GetSelectedIndex() == 0; }));
    other.DestroyWindow();
}

} // namespace

namespace {

// A button that wants the keys (and the wheel) while it is selected.
class CKeyTakingButton : public CQXPControlButton {
public:
    // Returned by OnHookKeyDown: 0 lets the bar act on the key, 1 eats it, 2 hands it to the
    // window, as the test's cases name them.
    int m_nAnswer = 0;
    // Keys the bar passed to this control, in order.
    std::vector<UINT> m_keys;
    // Wheel deltas the bar passed on.
    std::vector<short> m_wheel;
    // Records the key and gives the test's chosen answer.
    int OnHookKeyDown(UINT nKey, LPARAM lKeyData) override
    {
        (void)lKeyData;
        m_keys.push_back(nKey);
        return m_nAnswer;
    }
    // Records the delta and returns TRUE for every wheel message.
    BOOL OnHookMouseWheel(UINT nFlags, short zDelta, CPoint pt) override
    {
        (void)nFlags;
        (void)pt;
        m_wheel.push_back(zDelta);
        return TRUE;
    }
};

// Starts keyboard tracking on a bar with one control selected.
void TrackWithSelection(CQXPCommandBar* pBar, int nSelected)
{
    // Only when not yet tracking: on a tracking bar SetTrackingMode only stores the mode, as the
    // hover test shows.
    if (!pBar->IsTrackingMode())
        pBar->SetTrackingMode(TRUE, FALSE, TRUE);
    // State 2 marks the selection as made from the keyboard.
    pBar->SetSelected(nSelected, 2);
}

TEST_F(BarTest, SiteSeesEachKeyFirstAndMayTakeItOrRemoveTheBar)
{
    // The site's answer, whether it removes the bar, the expected result and the selection after:
    // letting Right pass moves from 1 to 2, taking it keeps 1.
    struct Case {
        const char* name;
        LRESULT lAnswer;
        bool bRemoveBar;
        int nResult;
        int nSelectedAfter; // -2: not checked (the bar is gone)
    } cases[] = {
        {"site lets the key pass", 0, false, 1, 2},
        {"site takes the key", 1, false, 1, 1},
        {"site removes the bar", 0, true, 1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bar per case, since the third case removes it.
        CQXPToolBar* pBar = pBars->Add("Keys", qxpBarTop);
        ASSERT_NE(nullptr, pBar);
        const UINT ids[] = {ID_TEST_OPEN, ID_TEST_SAVE, ID_TEST_EXIT};
        // Open, Save and Exit.
        pBar->SetButtons(ids, 3);
        pBars->RecalcFrameLayout();
        // Tracking with Save, index 1, selected.
        TrackWithSelection(pBar, 1);
        frame.preKeys.clear();
        frame.preKeyBars.clear();
        // Captures the case by reference; in the third case the bar is removed from inside the
        // site's answer.
        frame.onPreKey = [&](QXP_KEYRECORD*, CQXPCommandBar* pFrom) -> LRESULT {
            if (c.bRemoveBar)
                pBars->Remove(static_cast<CQXPToolBar*>(pFrom));
            return c.lAnswer;
        };
        // A distinct value the record must carry unchanged.
        pBar->m_lHookKeyData = 0x4D0001;
        // Every case returns 1, even when the site took the key or removed the bar.
        EXPECT_EQ(c.nResult, pBar->ProcessHookKeyDown(VK_RIGHT));
        // Cleared before the ASSERT below, so a failure cannot leave the callback for the next
        // case.
        frame.onPreKey = nullptr;
        ASSERT_EQ(1u, frame.preKeys.size());
        EXPECT_EQ((UINT)VK_RIGHT, frame.preKeys[0].nKey);
        EXPECT_EQ((LPARAM)0x4D0001, frame.preKeys[0].lKeyData);
        EXPECT_EQ(pBar, frame.preKeyBars[0]);
        // The removed bar is not touched again, only the manager's count.
        if (c.nSelectedAfter == -2) {
            EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount()) << "the removed bar tracks no more";
            continue;
        }
        // The selection shows whether the bar acted on the key.
        EXPECT_EQ(c.nSelectedAfter, pBar->GetSelectedIndex());
        pBar->SetTrackingMode(FALSE);
        // Each remaining bar is taken out so the next case starts alike.
        pBars->Remove(pBar);
    }
    // No bar is left on the keyboard hook.
    EXPECT_EQ(0, CKeyboardHook::Instance()->GetCount());
}

TEST_F(BarTest, SelectedControlTakesKeysAndTheWheelBeforeTheBar)
{
    // The control's answer, the result expected and where the selection ends: the next control
    // when the control lets the bar go on, the key taker otherwise.
    struct Case {
        const char* name;
        int nAnswer;
        int nResult;
        int nSelectedAfter; // -1: the next control, else the key taker
    } cases[] = {
        {"control lets the bar move on", 0, 1, -1},
        {"control eats the key", 1, 1, 0},
        {"control passes the key to the window", 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new key-taking button per case; removing it ends each case.
        CKeyTakingButton* pButton = new CKeyTakingButton;
        // Added with Undo's id, then laid out.
        pToolBar->GetControls()->AddControl(pButton, ID_TEST_UNDO);
        pBars->RecalcFrameLayout();
        const int nButton = pButton->GetIndex();
        // -1: the control the bar steps to next; 0: the key taker stays.
        const int nExpected = c.nSelectedAfter == -1 ? pToolBar->GetControls()->GetNext(nButton, +1) : nButton;
        // The button must have a different next control, or the first case proves nothing.
        ASSERT_NE(nButton, pToolBar->GetControls()->GetNext(nButton, +1));
        // The answer this case's control gives.
        pButton->m_nAnswer = c.nAnswer;
        TrackWithSelection(pToolBar, nButton);
        frame.preKeys.clear();
        // Answer 2 comes back as the result; answers 0 and 1 give 1.
        EXPECT_EQ(c.nResult, pToolBar->ProcessHookKeyDown(VK_RIGHT));
        ASSERT_EQ(1u, pButton->m_keys.size());
        EXPECT_EQ((UINT)VK_RIGHT, pButton->m_keys[0]);
        // The site still sees each key first.
        EXPECT_EQ(1u, frame.preKeys.size()) << "the site still saw the key first";
        EXPECT_EQ(nExpected, pToolBar->GetSelectedIndex());

        // While the bar tracks, the wheel goes to the selected control.
        pToolBar->SetSelected(nButton, 2);
        // One notch downwards, -120 in the high word of wParam; the selected control gets it while
        // the bar tracks.
        CKeyboardHook::Instance()->NotifyHooks(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), MAKELPARAM(5, 5));
        ASSERT_EQ(1u, pButton->m_wheel.size());
        EXPECT_EQ(-120, pButton->m_wheel[0]);
        pToolBar->SetTrackingMode(FALSE);
        // Removes the button from the toolbar again.
        pToolBar->GetControls()->Remove(pButton);
    }
}

TEST_F(BarTest, SpaceOnTheMenuBarClosesTheMenusAndOpensTheWindowMenu)
{
    // Which bar gets Space and how many window-menu requests must reach the frame: one from the
    // menu bar, none from a toolbar.
    struct Case {
        const char* name;
        bool bMenuBar;
        size_t nKeyMenus;
    } cases[] = {
        {"menu bar", true, 1},
        {"toolbar", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.keyMenus.clear();
        // Menu mode with File open, then Space.
        if (c.bMenuBar) {
            frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
            ASSERT_TRUE(pMenuBar->IsTrackingMode());
            pMenuBar->ProcessHookKeyDown(VK_DOWN);
            ASSERT_TRUE(pMenuBar->GetControl(0)->GetPopuped());
            // Space closes the menu and ends menu mode.
            EXPECT_EQ(1, pMenuBar->ProcessHookKeyDown(VK_SPACE));
            EXPECT_FALSE(pMenuBar->GetControl(0)->GetPopuped());
            EXPECT_FALSE(pMenuBar->IsTrackingMode());
            EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
        } else {
            // A toolbar handles Space with no window-menu request.
            TrackWithSelection(pToolBar, 0);
            EXPECT_EQ(1, pToolBar->ProcessHookKeyDown(VK_SPACE));
            pToolBar->SetTrackingMode(FALSE);
        }
        // The requests are counted after a pump.
        PumpPending();
        ASSERT_EQ(c.nKeyMenus, frame.keyMenus.size());
        if (c.nKeyMenus) {
            // The request carries a space, the character of the window menu.
            EXPECT_EQ((LPARAM)' ', frame.keyMenus[0]);
        }
    }
}

TEST_F(BarTest, RightToLeftLayoutSwapsLeftAndRight)
{
    // Toolbar buttons: Open, Save, Exit; Save selected. The Edit menu:
    // Undo, Encoding (a submenu); Encoding selected.
    struct Case {
        // Each case: name, which bar, right-to-left or not, the key, the result, the toolbar
        // selection after, and whether the submenu opens on the vertical bar.
        const char* name;
        bool bVertical;
        bool bRTL;
        UINT nKey;
        int nResult;
        int nSelectedAfter; // horizontal bar
        bool bSubmenuOpen;  // vertical bar
    } cases[] = {
        {"horizontal, Right goes on", false, false, VK_RIGHT, 1, 2, false},
        {"horizontal, Left goes back", false, false, VK_LEFT, 1, 0, false},
        {"horizontal RTL, Right goes back", false, true, VK_RIGHT, 1, 0, false},
        {"horizontal RTL, Left goes on", false, true, VK_LEFT, 1, 2, false},
        {"vertical, Right opens", true, false, VK_RIGHT, 1, 1, true},
        {"vertical, Left is left to the menu bar", true, false, VK_LEFT, 0, 1, false},
        {"vertical RTL, Left opens", true, true, VK_LEFT, 1, 1, true},
        {"vertical RTL, Right is left to the menu bar", true, true, VK_RIGHT, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQXPCommandBar* pBar = pToolBar;
        CQXPControl* pEncoding = NULL;
        if (c.bVertical) {
            // Alt alone, Right, Down: the Edit menu opens.
            frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
            pMenuBar->ProcessHookKeyDown(VK_RIGHT);
            pMenuBar->ProcessHookKeyDown(VK_DOWN);
            // The vertical bar is the Edit menu.
            pBar = pMenuBar->GetControl(1)->GetCommandBar();
            ASSERT_TRUE(pMenuBar->GetControl(1)->GetPopuped());
            // Encoding, at 1, selected from the keyboard.
            pBar->SetSelected(1, 2);
            pEncoding = pBar->GetControl(1);
        } else {
            // The toolbar with Save, index 1, selected.
            TrackWithSelection(pToolBar, 1);
        }
        HWND hWnd = pBar->GetSafeHwnd();
        // The extended style is kept to be restored after the case.
        LONG_PTR nExStyle = ::GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
        if (c.bRTL)
            ::SetWindowLongPtrA(hWnd, GWL_EXSTYLE, nExStyle | WS_EX_LAYOUTRTL);
        // The bar reads right-to-left from its window's style.
        EXPECT_EQ(c.bRTL, pBar->IsLayoutRTL() != FALSE);
        // The key that points away from the menu's side is left to the menu bar, returning 0.
        EXPECT_EQ(c.nResult, pBar->ProcessHookKeyDown(c.nKey));
        EXPECT_EQ(c.nSelectedAfter, pBar->GetSelectedIndex());
        if (pEncoding) {
            EXPECT_EQ(c.bSubmenuOpen, pEncoding->GetPopuped() != FALSE);
        }
        ::SetWindowLongPtrA(hWnd, GWL_EXSTYLE, nExStyle);
        // Closes the menus and ends the toolbar's tracking.
        pBars->ClosePopups();
        pToolBar->SetTrackingMode(FALSE);
    }
}

TEST_F(BarTest, UpAndDownMoveBetweenTheRowsOfAFloatingToolbar)
{
    // Seven buttons, three to a row; the group that begins at index 4
    // starts a row of its own, so Undo (3) is alone in the middle row.
    CQXPToolBar* pRows = pBars->Add("Rows", qxpBarTop);
    ASSERT_NE(nullptr, pRows);
    // Eight entries give seven buttons, the 0 starting a group at index 4: 0 Open, 1 Save, 2 Exit,
    // 3 Undo, 4 Exit, 5 Save, 6 Open.
    const UINT ids[] = {ID_TEST_OPEN, ID_TEST_SAVE, ID_TEST_EXIT, ID_TEST_UNDO, 0,
                        ID_TEST_EXIT, ID_TEST_SAVE, ID_TEST_OPEN};
    pRows->SetButtons(ids, 8);
    // The width of one button.
    int nButton = pRows->GetButtonSize().cx;
    // Three buttons plus 12 pixels make the floating width fit three to a row.
    pRows->m_nMRUWidth = 3 * nButton + 12;
    // Floats the bar at a screen point.
    ASSERT_TRUE(pRows->SetFloating(CPoint(200, 200)));
    PumpPending();
    ASSERT_GE(pRows->GetControlCount(), 7);
    for (int i = 0; i < 7; i++)
        ASSERT_FALSE(pRows->GetControl(i)->m_bTemporary) << "the buttons come first";
    // Rows are compared by their row rectangle's top.
    auto top = [&](int i) { return pRows->GetControl(i)->GetRowRect().top; };
    // Columns are compared by the control's left edge.
    auto left = [&](int i) { return pRows->GetControl(i)->GetRect().left; };
    ASSERT_TRUE(top(0) == top(1) && top(1) == top(2)) << "row 1: 0 1 2";
    ASSERT_TRUE(top(3) > top(2) && top(4) > top(3)) << "row 2: 3";
    ASSERT_TRUE(top(4) == top(5) && top(5) == top(6)) << "row 3: 4 5 6";
    // Undo sits under Open, and the third row lines up with the first.
    ASSERT_TRUE(left(0) == left(3) && left(3) == left(4) && left(1) == left(5) && left(2) == left(6));

    // Each case: the selected index, the key and the index it moves to; -1 means nothing selected.
    struct Case {
        int nFrom;
        UINT nKey;
        int nTo;
    } cases[] = {
        {0, VK_DOWN, 3}, // straight down
        {2, VK_DOWN, 3}, // the row's only control, left of Exit
        {3, VK_DOWN, 4},
        {6, VK_DOWN, 2}, // wraps to the first row, under the same column
        {5, VK_DOWN, 1},
        {1, VK_UP, 5}, // wraps to the last row: the control not right of Save
        {6, VK_UP, 3},
        {3, VK_UP, 0},
        {-1, VK_DOWN, 0}, // nothing selected: the first button
        {-1, VK_UP, 6},   // ... or the last, never a caption button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.nFrom << (c.nKey == VK_DOWN ? " down" : " up"));
        // Each case starts fresh tracking with its own selection.
        pRows->SetTrackingMode(TRUE, FALSE, TRUE);
        pRows->SetSelected(c.nFrom, 2);
        // Up and Down are handled, returning 1.
        EXPECT_EQ(1, pRows->ProcessHookKeyDown(c.nKey));
        EXPECT_EQ(c.nTo, pRows->GetSelectedIndex());
        // Ends tracking so the next case starts anew.
        pRows->SetTrackingMode(FALSE);
    }
}

TEST_F(BarTest, ToolbarStylePopupMapsTheKeysOfItsOpenControl)
{
    // A toolbar shown as a drop-down (position popup, type toolbar): Open,
    // a menu button, Save.
    CQXPToolBar* pDrop = pBars->Add("Drop", qxpBarTop);
    // A toolbar shown later as a drop-down.
    ASSERT_NE(nullptr, pDrop);
    pDrop->GetControls()->Add(qxpControlButton, ID_TEST_OPEN);
    // A menu button with no command id and the caption "Menu".
    CQXPControlPopup* pMenu =
        static_cast<CQXPControlPopup*>(pDrop->GetControls()->Add(qxpControlButtonPopup, 0, "Menu"));
    ASSERT_NE(nullptr, pMenu);
    CQXPControl* pSave = pDrop->GetControls()->Add(qxpControlButton, ID_TEST_SAVE);
    // The list the menu button opens, holding Undo.
    CQXPPopupBar* pItems = CQXPPopupBar::CreateForOwner(pBars);
    pItems->GetControls()->Add(qxpControlButton, ID_TEST_UNDO);
    pMenu->SetCommandBar(pItems);
    // The menu button keeps the list alive after this release.
    pItems->InternalRelease();
    pBars->RecalcFrameLayout();
    PumpPending();
    const int nMenu = pMenu->GetIndex();
    const int nSave = pSave->GetIndex();
    // The menu button and Save are neighbours.
    ASSERT_EQ(nMenu + 1, nSave);

    // Each case: the bar position, whether the menu button is enabled and open, the special key
    // action, the result, the selection and whether the list is open after.
    struct Case {
        const char* name;
        int nPosition;
        BOOL bMenuEnabled;
        BOOL bOpen;
        int nAction;
        int nResult;
        int nSelectedAfter;
        bool bOpenAfter;
    } cases[] = {
        {"next stays on the open control", qxpBarPopup, TRUE, TRUE, 0, 0, nMenu, true},
        {"previous closes the open control", qxpBarPopup, TRUE, TRUE, 1, 1, nMenu, false},
        {"close on a closed menu button opens it", qxpBarPopup, TRUE, FALSE, 2, 1, nMenu, true},
        {"a disabled menu button does not open", qxpBarPopup, FALSE, FALSE, 2, 1, nMenu, false},
        {"docked: next moves on while a control is open", qxpBarTop, TRUE, TRUE, 0, 1, nSave, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Enabled state per case.
        pMenu->SetEnabled(c.bMenuEnabled);
        // Keyboard tracking on the menu button.
        TrackWithSelection(pDrop, nMenu);
        if (c.bOpen) {
            // Opens the list when the case starts with it open.
            pDrop->SetPopuped(nMenu);
            ASSERT_TRUE(pMenu->GetPopuped());
        }
        // The position is set after opening, so only the key handling sees it.
        pDrop->SetBarPosition(c.nPosition);
        // The action codes 0, 1 and 2 are the next, previous and close keys named in the cases.
        EXPECT_EQ(c.nResult, pDrop->ProcessSpecialKey(c.nAction));
        EXPECT_EQ(c.nSelectedAfter, pDrop->GetSelectedIndex());
        EXPECT_EQ(c.bOpenAfter, pMenu->GetPopuped() != FALSE);
        // The open index agrees with the open state.
        EXPECT_EQ(c.bOpenAfter ? nMenu : -1, pDrop->GetPopupedIndex());
        // Every case ends docked, not tracking and with no popup open.
        pDrop->SetBarPosition(qxpBarTop);
        pDrop->SetTrackingMode(FALSE);
        pBars->ClosePopups();
    }
    // Enabled again after the last case.
    pMenu->SetEnabled(TRUE);
}

TEST_F(BarTest, ButtonSizeIsTheIconSizePlusSixEachWay)
{
    // Each case: icon size, explicit button size and the button size expected. With no explicit
    // size the button is the icon plus 6 each way, 16 by 16 standing in for a zero icon size: 20
    // by 16 gives 26 by 22. An explicit size wins.
    struct Case {
        CSize szIcons;
        CSize szButtons;
        CSize expected;
    } cases[] = {
        {CSize(0, 0), CSize(0, 0), CSize(22, 22)},
        {CSize(24, 24), CSize(0, 0), CSize(30, 30)},
        {CSize(20, 16), CSize(0, 0), CSize(26, 22)},
        {CSize(24, 24), CSize(40, 30), CSize(40, 30)},
    };
    for (const Case& c : cases) {
        // Icon size first, then the button size, read back in the same case.
        pToolBar->SetIconSize(c.szIcons);
        pToolBar->SetButtonSize(c.szButtons);
        EXPECT_EQ(c.expected, pToolBar->GetButtonSize()) << c.szIcons.cx << "x" << c.szIcons.cy;
    }
    // Both back to 0, the sizes the fixture began with.
    pToolBar->SetIconSize(CSize(0, 0));
    pToolBar->SetButtonSize(CSize(0, 0));
    pBars->RecalcFrameLayout();
    PumpPending();
    // After layout, a button with a default icon is 16 + 6 = 22 pixels wide.
    EXPECT_EQ(22, pToolBar->GetControl(0)->GetRect().Width()) << "a laid-out icon button";
}

TEST_F(BarTest, PrintClientDrawsWhatPaintShows)
{
    // The frame is active, so the toolbar draws as for an active window.
    Activate(&frame);
    ::SetCursorPos(630, 390);
    // No selection, so painting and printing draw the same state.
    pToolBar->SetSelected(-1, 0);
    HWND hWnd = pToolBar->GetSafeHwnd();
    ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpPending();
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    ASSERT_FALSE(rc.IsRectEmpty());
    // The window's DC and two memory DCs with bitmaps of the client size.
    HDC hdcWnd = ::GetDC(hWnd);
    HDC hdcPaint = ::CreateCompatibleDC(hdcWnd);
    HDC hdcPrint = ::CreateCompatibleDC(hdcWnd);
    HBITMAP hbmPaint = ::CreateCompatibleBitmap(hdcWnd, rc.Width(), rc.Height());
    HBITMAP hbmPrint = ::CreateCompatibleBitmap(hdcWnd, rc.Width(), rc.Height());
    HGDIOBJ hOldPaint = ::SelectObject(hdcPaint, hbmPaint);
    HGDIOBJ hOldPrint = ::SelectObject(hdcPrint, hbmPrint);
    ::BitBlt(hdcPaint, 0, 0, rc.Width(), rc.Height(), hdcWnd, 0, 0, SRCCOPY);
    // Magenta shows any place WM_PRINTCLIENT leaves undrawn.
    HBRUSH hbr = ::CreateSolidBrush(RGB(255, 0, 255));
    ::FillRect(hdcPrint, &rc, hbr);
    ::DeleteObject(hbr);
    ::SendMessageA(hWnd, WM_PRINTCLIENT, (WPARAM)hdcPrint, PRF_CLIENT);
    // Counts the pixels where the painted copy and the printed image differ.
    int nDiffer = 0;
    for (int y = 0; y < rc.Height(); y++)
        for (int x = 0; x < rc.Width(); x++)
            if (::GetPixel(hdcPaint, x, y) != ::GetPixel(hdcPrint, x, y))
                nDiffer++;
    // Reports the count against the total pixel count.
    EXPECT_EQ(0, nDiffer) << "of " << rc.Width() * rc.Height() << " pixels";
    ::SelectObject(hdcPaint, hOldPaint);
    ::SelectObject(hdcPrint, hOldPrint);
    ::DeleteObject(hbmPaint);
    ::DeleteObject(hbmPrint);
    ::DeleteDC(hdcPaint);
    ::DeleteDC(hdcPrint);
    ::ReleaseDC(hWnd, hdcWnd);
}

// WM_HELPHITTEST gives HID_BASE_COMMAND plus the control's own help id, else its command id, for a
// control under the point; off every control, HID_BASE_CONTROL plus the bar's window id, else 0.
TEST_F(BarTest, HelpHitTestGivesTheHelpIdUnderThePoint)
{
    CQXPControl* pSave = pToolBar->GetControl(1);
    HWND hWnd = pToolBar->GetSafeHwnd();
    // Sends the point in the bar's client coordinates, packed into lParam.
    auto hit = [&](CPoint pt) { return ::SendMessageA(hWnd, WM_HELPHITTEST, 0, MAKELPARAM(pt.x, pt.y)); };
    CPoint ptOpen = pToolBar->GetControl(0)->GetRect().CenterPoint();
    CPoint ptSave = pSave->GetRect().CenterPoint();
    // A point outside the bar, over no control.
    CPoint ptNone(-20, -20);
    // Each case: the point, Save's help id, the bar's window id and the expected result.
    struct Case {
        const char* name;
        CPoint pt;
        int nHelpId;
        int nWindowId;
        LRESULT expected;
    } cases[] = {
        {"a control's command id", ptOpen, 0, 0, HID_BASE_COMMAND + ID_TEST_OPEN},
        {"a control's own help id", ptSave, 77, 0, HID_BASE_COMMAND + 77},
        {"no control, the bar's window id", ptNone, 0, 0xE81B, HID_BASE_CONTROL + 0xE81B},
        {"no control and no window id", ptNone, 0, 0, 0},
    };
    // The bar's window id, restored after the cases.
    LONG_PTR nOldId = ::GetWindowLongPtrA(hWnd, GWLP_ID);
    for (const Case& c : cases) {
        // Only Save's help id changes between cases.
        pSave->m_nHelpId = c.nHelpId;
        ::SetWindowLongPtrA(hWnd, GWLP_ID, c.nWindowId);
        EXPECT_EQ(c.expected, hit(c.pt)) << c.name;
    }
    ::SetWindowLongPtrA(hWnd, GWLP_ID, nOldId);
    // Save's help id goes back to 0.
    pSave->m_nHelpId = 0;
}

// Clone copies the bar's properties and its own controls as new controls parented to the clone;
// Copy replaces the controls, and a popup's clone stays a popup.
TEST_F(BarTest, CloneCopiesTheBarAndItsControls)
{
    // Values of every kind are set before cloning so each can be compared.
    pToolBar->SetFlags(qxpFlagHideWrap);
    pToolBar->SetTitle("Standard");
    pToolBar->SetIconSize(CSize(20, 20));
    pToolBar->SetButtonSize(CSize(28, 26));
    pToolBar->SetDefaultButtonStyle(3);
    pToolBar->m_nMRUWidth = 123;
    pToolBar->m_bCustomizable = FALSE;
    // TRUE is the argument both clones in this test are made with.
    CQXPCommandBar* pClone = pToolBar->Clone(TRUE);
    ASSERT_NE(nullptr, pClone);
    EXPECT_EQ(pToolBar->GetRuntimeClass(), pClone->GetRuntimeClass());
    EXPECT_EQ(pToolBar->GetType(), pClone->GetType());
    EXPECT_EQ(pToolBar->GetPosition(), pClone->GetPosition());
    EXPECT_EQ(pToolBar->GetBarID(), pClone->GetBarID());
    EXPECT_EQ(pToolBar->GetFlags(), pClone->GetFlags());
    EXPECT_EQ(std::string("Standard"), std::string(pClone->GetTitle()));
    EXPECT_EQ(CSize(20, 20), pClone->m_szIcons);
    EXPECT_EQ(CSize(28, 26), pClone->GetButtonSize());
    EXPECT_EQ(3, pClone->GetDefaultButtonStyle());
    EXPECT_EQ(123, pClone->m_nMRUWidth);
    EXPECT_FALSE(pClone->IsCustomizable());
    // The clone belongs to the same manager.
    EXPECT_EQ(pBars, pClone->GetCommandBars());
    // The bar's own controls are copied; temporary ones (the expand
    // button) belong to the window and are not.
    std::vector<CQXPControl*> own;
    // The bar's own controls are those not marked temporary.
    for (int i = 0; i < pToolBar->GetControlCount(); i++)
        if (!pToolBar->GetControl(i)->m_bTemporary)
            own.push_back(pToolBar->GetControl(i));
    ASSERT_EQ((int)own.size(), pClone->GetControlCount());
    for (int i = 0; i < pClone->GetControlCount(); i++) {
        EXPECT_EQ(own[i]->GetID(), pClone->GetControl(i)->GetID());
        // Each control is a new object.
        EXPECT_NE(own[i], pClone->GetControl(i)) << "copies, not shared controls";
        // Each copy's parent is the clone.
        EXPECT_EQ(pClone, pClone->GetControl(i)->GetParent());
    }

    // Copying over a bar replaces its controls rather than adding to them.
    pClone->Copy(pToolBar, FALSE);
    EXPECT_EQ((int)own.size(), pClone->GetControlCount());
    pClone->InternalRelease();

    // A popup's clone stays a popup of the same menu.
    CQXPCommandBar* pFileMenu = pMenuBar->GetControl(0)->GetCommandBar();
    // The File menu's clone.
    CQXPCommandBar* pMenuClone = pFileMenu->Clone(TRUE);
    ASSERT_NE(nullptr, pMenuClone);
    EXPECT_TRUE(pMenuClone->IsPopupBar());
    EXPECT_EQ(pFileMenu->GetControlCount(), pMenuClone->GetControlCount());
    pMenuClone->InternalRelease();
}

// The popup chain and kind queries on the fixture's bars.
TEST_F(BarTest, PopupChainQueries)
{
    CQXPCommandBar* pFileMenu = pMenuBar->GetControl(0)->GetCommandBar();
    ASSERT_NE(nullptr, pFileMenu);
    // The File menu's parent is the menu bar, which has none.
    EXPECT_EQ(pMenuBar, pFileMenu->GetParentCommandBar());
    EXPECT_EQ(nullptr, pMenuBar->GetParentCommandBar());
    EXPECT_TRUE(pFileMenu->IsPopupBar());
    EXPECT_FALSE(pMenuBar->IsPopupBar());
    EXPECT_FALSE(pToolBar->IsPopupBar());
    EXPECT_FALSE(pFileMenu->IsRibbonBar());
    // A docked toolbar has no resize flags.
    EXPECT_EQ(0, pToolBar->GetResizeFlags());
    // The menu bar is not tracking, and F previews nothing though File has that mnemonic.
    EXPECT_FALSE(pMenuBar->PreviewMnemonic('F'));
}

TEST_F(BarTest, KeysGoToAWindowOfTheBarThatHasTheFocus)
{
    // An active frame, so the edit can take the focus.
    Activate(&frame);
    CWnd edit;
    // An edit window as a child of the toolbar.
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, pToolBar->GetSafeHwnd(), NULL));
    // Keyboard tracking with Open selected.
    TrackWithSelection(pToolBar, 0);
    ::SetFocus(edit.GetSafeHwnd());
    ASSERT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    // With a window of the bar focused, a letter returns 2 and goes to that window.
    EXPECT_EQ(2, pToolBar->ProcessHookKeyDown('A'));
    // Right goes to the window too, and the selection stays.
    EXPECT_EQ(2, pToolBar->ProcessHookKeyDown(VK_RIGHT));
    EXPECT_EQ(0, pToolBar->GetSelectedIndex());
    // Tab returns 1 and moves the selection.
    EXPECT_EQ(1, pToolBar->ProcessHookKeyDown(VK_TAB)) << "Tab still steps through the bar";
    EXPECT_EQ(1, pToolBar->GetSelectedIndex());
    pToolBar->SetTrackingMode(FALSE);
    edit.DestroyWindow();
}

TEST_F(BarTest, TabOntoAnEditBoxGivesItTheFocus)
{
    Activate(&frame);
    // An edit box control 100 pixels wide.
    CQXPControlEdit* pBox = new CQXPControlEdit;
    pBox->SetWidth(100);
    // Inserted at index 1, after Open.
    pToolBar->GetControls()->AddControl(pBox, ID_TEST_UNDO, CString(), 1);
    pBars->RecalcFrameLayout();
    PumpPending();
    ASSERT_EQ(1, pBox->GetIndex());
    // After the layout the box has its edit window.
    ASSERT_NE(nullptr, pBox->GetEditCtrl());
    TrackWithSelection(pToolBar, 0);
    // Tab from Open selects the box and gives its edit the focus.
    EXPECT_EQ(1, pToolBar->ProcessHookKeyDown(VK_TAB));
    EXPECT_EQ(1, pToolBar->GetSelectedIndex());
    EXPECT_TRUE(pBox->IsFocused());
    EXPECT_EQ(pBox->GetEditCtrl()->GetSafeHwnd(), ::GetFocus());
    // Taking the focus away ends tracking.
    pBox->SetFocused(FALSE);
    EXPECT_FALSE(pToolBar->IsTrackingMode());

    // An arrow key only selects the box; the focus stays where it was.
    TrackWithSelection(pToolBar, 0);
    // The focus before the arrow.
    HWND hWndFocus = ::GetFocus();
    // Right only selects the box; the focus does not move.
    EXPECT_EQ(1, pToolBar->ProcessHookKeyDown(VK_RIGHT));
    EXPECT_EQ(1, pToolBar->GetSelectedIndex());
    EXPECT_EQ(hWndFocus, ::GetFocus());
    EXPECT_FALSE(pBox->IsFocused());
    // Ends tracking for the fixture.
    pToolBar->SetTrackingMode(FALSE);
}

TEST_F(BarTest, TabLeavesAStandaloneBarForTheNextTabStop)
{
    // An active frame so the focus can move.
    Activate(&frame);
    CWnd before, after;
    // Created before the toolbar, so it comes before it in tab order.
    ASSERT_TRUE(before.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 300, 60, 20, frame.GetSafeHwnd(),
                                NULL));
    CQXPToolBar* pAlone = new CQXPToolBar;
    // WS_VISIBLE without WS_CHILD, as the bar is made here.
    ASSERT_TRUE(pAlone->CreateToolBar(WS_VISIBLE, &frame, 0x1234));
    // Created after the toolbar, so it comes after it in tab order.
    ASSERT_TRUE(after.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 200, 300, 60, 20, frame.GetSafeHwnd(),
                               NULL));
    const UINT ids[] = {ID_TEST_OPEN, ID_TEST_SAVE};
    pAlone->SetButtons(ids, 2);
    ::SetWindowPos(pAlone->GetSafeHwnd(), NULL, 80, 300, 100, 24, SWP_NOZORDER | SWP_NOACTIVATE);
    // No manager: the bar stands alone.
    ASSERT_EQ(nullptr, pAlone->GetCommandBars());

    struct Case {
        const char* name;
        bool bShift;
        HWND hExpected;
    } cases[] = {
        {"Tab", false, after.GetSafeHwnd()},
        {"Shift+Tab", true, before.GetSafeHwnd()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::SetFocus(pAlone->GetSafeHwnd());
        pAlone->SetTrackingMode(TRUE, TRUE, TRUE);
        // The thread's keyboard state, changed to fake Shift.
        BYTE state[256];
        ::GetKeyboardState(state);
        BYTE oldShift = state[VK_SHIFT];
        // 0x80 marks the key as down.
        state[VK_SHIFT] = c.bShift ? 0x80 : 0;
        ::SetKeyboardState(state);
        // Tab is handled, returning 1.
        EXPECT_EQ(1, pAlone->ProcessHookKeyDown(VK_TAB));
        // Shift goes back as it was before the checks.
        state[VK_SHIFT] = oldShift;
        ::SetKeyboardState(state);
        // Tab reached the next tab stop, Shift+Tab the one before.
        EXPECT_EQ(c.hExpected, ::GetFocus());
        // Leaving the bar ends its tracking.
        EXPECT_FALSE(pAlone->IsTrackingMode());
    }
    pAlone->DestroyWindow();
    pAlone->InternalRelease();
    before.DestroyWindow();
    after.DestroyWindow();
}

} // namespace

// --- popup controls ---

namespace {

// A toolbar that answers some of its controls' updates itself: its own
// update entry for Save, and (when asked) a reflected entry that checks
// every control before the site is asked.
class CSelfUpdatingBar : public CQXPToolBar {
    // Dynamic creation lets the manager make the bar from its runtime class.
    DECLARE_DYNCREATE(CSelfUpdatingBar)
public:
    // Off, the reflected entry hands each control on.
    BOOL m_bReflectAll = FALSE;
    // How many controls the reflected entry took.
    int m_nReflected = 0;

protected:
    // Greys Save on this bar whatever the frame says.
    afx_msg void OnUpdateSaveHere(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateReflected(CCmdUI* pCmdUI)
    {
        // Off: ContinueRouting lets the control's update go on to the other handlers.
        if (!m_bReflectAll) {
            pCmdUI->ContinueRouting();
            return;
        }
        // Counts and checks every control it takes.
        m_nReflected++;
        pCmdUI->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

// The reflected entry and the bar's own entry for Save are the two entries of this bar's map.
IMPLEMENT_DYNCREATE(CSelfUpdatingBar, CQXPToolBar)

BEGIN_MESSAGE_MAP(CSelfUpdatingBar, CQXPToolBar)
    ON_UPDATE_COMMAND_UI_REFLECT(OnUpdateReflected)
    ON_UPDATE_COMMAND_UI(ID_TEST_SAVE, OnUpdateSaveHere)
END_MESSAGE_MAP()

// A menu item that counts the bar's hover notifications.
class CHoverCountingButton : public CQXPControlButton {
public:
    // Counts the hover notifications this item received.
    int m_nHovers = 0;
    // Counts, then behaves as a plain button.
    void OnMouseHover() override
    {
        m_nHovers++;
        CQXPControlButton::OnMouseHover();
    }
};

// The toolbar of the fixture with a split button (Open on its face, the
// File menu on its arrow) before the expand button.
class SplitButtonTest : public BarTest {
protected:
    // The fixture's scene plus a split button whose popup comes from the File menu.
    void SetUp() override
    {
        BarTest::SetUp();
        // An ASSERT in the base SetUp only returned from it; this stops the rest.
        if (HasFatalFailure())
            return;
        // The index of the expand button, the last control, so the split goes before it.
        int nBefore = pToolBar->GetControlCount() - 1;
        pSplit = dynamic_cast<CQXPControlPopup*>(
            pToolBar->GetControls()->Add(qxpControlSplitButtonPopup, ID_TEST_OPEN, CString(), nBefore));
        ASSERT_NE(nullptr, pSplit);
        ASSERT_EQ(qxpControlSplitButtonPopup, pSplit->GetType());
        CMenu menu;
        ASSERT_TRUE(menu.Attach(::LoadMenuA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TEST_MENU))));
        CMenu sub;
        sub.Attach(::GetSubMenu(menu.GetSafeHmenu(), 0));
        // The split's popup is built from the submenu; the menu is destroyed right after, and the
        // next line shows the popup remains.
        pSplit->SetCommandBar(&sub);
        sub.Detach();
        menu.DestroyMenu();
        // The popup survives the menu it was built from.
        ASSERT_NE(nullptr, pSplit->GetCommandBar());
        pBars->RecalcFrameLayout();
        PumpPending();
        // Wide enough for distinct face and arrow points.
        ASSERT_GT(pSplit->GetRect().Width(), 12);
    }
    void TearDown() override
    {
        // Ends tracking before the base tears the bars down.
        if (pToolBar && pToolBar->IsTrackingMode())
            pToolBar->SetTrackingMode(FALSE);
        BarTest::TearDown();
    }
    // The centre of the face, the part the paint manager says runs the command.
    CPoint FacePoint() const
    {
        return pToolBar->GetPaintManager()->GetSplitCommandRect(pSplit).CenterPoint();
    }
    // Three pixels in from the right edge, on the arrow, at mid height.
    CPoint ArrowPoint() const
    {
        CRect rc = pSplit->GetRect();
        return CPoint(rc.right - 3, rc.CenterPoint().y);
    }
    // A posted press and release at a point in the toolbar's client coordinates, with the real
    // cursor there too.
    void PressAt(CPoint pt)
    {
        CPoint ptScreen = pt;
        ::ClientToScreen(pToolBar->GetSafeHwnd(), &ptScreen);
        ::SetCursorPos(ptScreen.x, ptScreen.y);
        ::PostMessageA(pToolBar->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::PostMessageA(pToolBar->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    // Shown only when the popup's window exists and is visible.
    BOOL PopupShown() const
    {
        HWND hWnd = pSplit->GetCommandBar()->GetSafeHwnd();
        return ::IsWindow(hWnd) && ::IsWindowVisible(hWnd);
    }

    CQXPControlPopup* pSplit = NULL;
};

TEST_F(SplitButtonTest, FaceRunsTheCommandAndTheArrowOpensThePopup)
{
    // Each case: the enabled state, face or arrow, and whether the command runs or the popup
    // opens. 1 enables both parts, 3 disables the drop-down half, 4 leaves only the drop-down
    // working.
    struct Case {
        int nEnabled;
        bool bFace;
        bool bRuns;
        bool bOpens;
    } cases[] = {
        {1, true, true, false}, {1, false, false, true}, // both parts work
        {3, true, true, false},
        {3, false, false, false}, // the drop-down is disabled
        {4, true, false, false},
        {4, false, false, true}, // only the drop-down works
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Enabled " << c.nEnabled << (c.bFace ? " face" : " arrow"));
        frame.commands.clear();
        // The state goes straight into the field, without an update handler.
        pSplit->m_bEnabled = c.nEnabled;
        PressAt(c.bFace ? FacePoint() : ArrowPoint());
        if (c.bRuns) {
            ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
            EXPECT_EQ(ID_TEST_OPEN, frame.commands[0]);
        } else if (c.bOpens) {
            ASSERT_TRUE(PumpUntil([&] { return PopupShown() != FALSE; }));
            EXPECT_TRUE(pSplit->GetPopuped());
            EXPECT_EQ(pSplit->GetIndex(), pToolBar->GetPopupedIndex());
        } else {
            // Nothing visible happens, so the test waits until the input is handled.
            ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the press was handled";
        }
        if (!c.bRuns) {
            EXPECT_TRUE(frame.commands.empty()) << "the command did not run";
        }
        if (!c.bOpens) {
            EXPECT_FALSE(PopupShown()) << "the popup stayed closed";
            EXPECT_FALSE(pSplit->GetPopuped());
        }
        // Ends tracking and lets the close finish.
        pToolBar->SetTrackingMode(FALSE);
        PumpPending();
        EXPECT_FALSE(PopupShown());
    }
}

TEST_F(SplitButtonTest, KeyboardRunsTheFaceUnlessOnlyTheDropDownWorks)
{
    // Both parts enabled.
    pSplit->m_bEnabled = 1;
    // TRUE marks a keyboard click, which runs the face.
    pSplit->OnClick(TRUE, CPoint(0, 0));
    PumpPending();
    ASSERT_EQ(1u, frame.commands.size());
    EXPECT_FALSE(PopupShown());

    frame.commands.clear();
    // 4: only the drop-down works.
    pSplit->m_bEnabled = 4;
    pSplit->OnClick(TRUE, CPoint(0, 0));
    // The keyboard click now opens the popup instead.
    EXPECT_TRUE(PumpUntil([&] { return PopupShown() != FALSE; }));
    EXPECT_TRUE(frame.commands.empty());
    pToolBar->SetTrackingMode(FALSE);

    // With the drop-down disabled no way opens it.
    pSplit->m_bEnabled = 3;
    // OnSetPopup(TRUE) fails.
    EXPECT_FALSE(pSplit->OnSetPopup(TRUE));
    // SetPopuped fails too, leaving no open index.
    pToolBar->SetPopuped(pSplit->GetIndex());
    EXPECT_EQ(-1, pToolBar->GetPopupedIndex());
    EXPECT_FALSE(pSplit->GetPopuped());
    EXPECT_FALSE(PopupShown());
}

TEST_F(SplitButtonTest, MouseOverTheSplitButtonMarksTheHotPart)
{
    // Selected with the mouse.
    pToolBar->SetSelected(pSplit->GetIndex(), 1);
    CPoint ptFace = FacePoint(), ptArrow = ArrowPoint();
    pSplit->OnMouseMove(ptArrow);
    // 4 marks the arrow as the hot part.
    EXPECT_EQ(4, pSplit->GetSelected()) << "the arrow is hot";
    pSplit->OnMouseMove(ptFace);
    // 3 marks the face.
    EXPECT_EQ(3, pSplit->GetSelected()) << "the face is hot";
    pToolBar->SetSelected(-1, 0);
    // Unselected, the control has no hot part.
    EXPECT_EQ(0, pSplit->GetSelected());
}

TEST_F(BarTest, HoverTimerWaitsWhileTheMenuIsLockedAndAsksTheSelectedControl)
{
    // Edit and its menu, with an added item.
    CQXPControl* pEdit = pMenuBar->GetControl(1);
    CQXPCommandBar* pEditMenu = pEdit->GetCommandBar();
    // A counting item with the ANSI id appended to the Edit menu.
    CHoverCountingButton* pCounting = new CHoverCountingButton;
    pEditMenu->GetControls()->AddControl(pCounting, ID_TEST_ANSI);
    pCounting->SetCaption("Counting");

    // A real click opens Edit.
    Click(pMenuBar, pEdit);
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(pEditMenu->GetSafeHwnd()) != FALSE; }));
    CQXPControl* pEncoding = pEditMenu->GetControl(1);
    CQXPCommandBar* pSub = pEncoding->GetCommandBar();
    ASSERT_NE(nullptr, pSub);

    // The plain item hears the hover itself.
    CPoint ptCounting = pCounting->GetRect().CenterPoint();
    ::PostMessageA(pEditMenu->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(ptCounting.x, ptCounting.y));
    // Up to 2000 ms for the hover timer to reach the item.
    EXPECT_TRUE(PumpUntil([&] { return pCounting->m_nHovers > 0; }, 2000));

    // Locked (a modal popup on top) while the mouse rests on the submenu
    // item: nothing opens until the lock ends.
    CPoint pt = pEncoding->GetRect().CenterPoint();
    ::PostMessageA(pEditMenu->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    ASSERT_TRUE(PumpUntil([&] { return pEditMenu->GetSelectedIndex() == pEncoding->GetIndex(); }, 2000));
    // Lock set straight on the field.
    pEditMenu->m_nLockTracking = 1;
    // Longer than the hover delay that would open the submenu: nothing to
    // wait for, the check is that nothing opens meanwhile.
    qmtest::PumpFor(800);
    EXPECT_EQ(pEncoding->GetIndex(), pEditMenu->GetSelectedIndex());
    // The submenu stayed closed during the lock.
    EXPECT_FALSE(::IsWindow(pSub->GetSafeHwnd()) && ::IsWindowVisible(pSub->GetSafeHwnd()));
    // Unlocked, the hover opens the submenu.
    pEditMenu->m_nLockTracking = 0;
    EXPECT_TRUE(
        PumpUntil([&] { return ::IsWindow(pSub->GetSafeHwnd()) && ::IsWindowVisible(pSub->GetSafeHwnd()); }, 2000));

    // Ends menu mode.
    pMenuBar->SetTrackingMode(FALSE);
    PumpPending();
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
}

TEST_F(BarTest, IdleUpdateReachesWindowsOnTheBarAndTheBarsOwnHandlers)
{
    // A push button hosted on the toolbar follows the Save command.
    HWND hButton = ::CreateWindowExA(0, "BUTTON", "Save", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 200, 0, 50, 20,
                                     pToolBar->GetSafeHwnd(), (HMENU)(UINT_PTR)ID_TEST_SAVE, NULL, NULL);
    ASSERT_NE((HWND)NULL, hButton);
    frame.m_bSaveEnabled = FALSE;
    ::SendMessageA(pToolBar->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(::IsWindowEnabled(hButton));
    frame.m_bSaveEnabled = TRUE;
    ::SendMessageA(pToolBar->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(::IsWindowEnabled(hButton));
    ::DestroyWindow(hButton);

    // The first update (WM_INITIALUPDATE) refreshes the controls as well.
    frame.m_bSaveEnabled = FALSE;
    ::SendMessageA(pToolBar->GetSafeHwnd(), WM_INITIALUPDATE, 0, 0);
    EXPECT_EQ(0, pToolBar->GetControl(1)->GetEnabled());

    // A bar's own update entries answer before the site.
    frame.m_bSaveEnabled = TRUE;
    // A bar of the subclass, made from its runtime class.
    CQXPToolBar* pOwn = pBars->Add("Own", qxpBarTop, RUNTIME_CLASS(CSelfUpdatingBar));
    ASSERT_NE(nullptr, pOwn);
    // Loaded from the same resource: Open, Save, Exit.
    ASSERT_TRUE(pOwn->LoadToolBar(IDR_TEST_TOOLBAR));
    pBars->RecalcFrameLayout();
    CSelfUpdatingBar* pSelf = static_cast<CSelfUpdatingBar*>(pOwn);
    CQXPControl* pOwnSave = pOwn->GetControls()->FindControl(ID_TEST_SAVE);
    CQXPControl* pOwnOpen = pOwn->GetControls()->FindControl(ID_TEST_OPEN);
    ASSERT_NE(nullptr, pOwnSave);
    ASSERT_NE(nullptr, pOwnOpen);
    ::SendMessageA(pOwn->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    // The bar's own entry greys Save before the frame's handler is asked.
    EXPECT_EQ(0, pOwnSave->GetEnabled()) << "the bar's entry wins over the frame's";
    EXPECT_EQ(1, pOwnOpen->GetEnabled());
    // Open is left unchecked: the reflected entry handed it on.
    EXPECT_EQ(0, pOwnOpen->GetChecked());

    // On, the reflected entry takes every control.
    pSelf->m_bReflectAll = TRUE;
    ::SendMessageA(pOwn->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0);
    // At least the three resource buttons.
    EXPECT_GE(pSelf->m_nReflected, 3);
    EXPECT_EQ(1, pOwnOpen->GetChecked()) << "the reflected entry took every control";
}

TEST_F(SplitButtonTest, KeyboardSelectionMovesTheOpenDropDown)
{
    // A drop-down button (the whole button opens) right after the split one.
    CQXPControlPopup* pDrop = dynamic_cast<CQXPControlPopup*>(
        pToolBar->GetControls()->Add(qxpControlButtonPopup, 0, CString(), pSplit->GetIndex() + 1));
    // A drop-down button right after the split one.
    ASSERT_NE(nullptr, pDrop);
    pDrop->SetCaption("More");
    // The second SetCommandBar replaces this one.
    pDrop->SetCommandBar(pSplit->GetCommandBar());
    // A list of its own, holding Save.
    CQXPPopupBar* pOwnBar = CQXPPopupBar::CreateForOwner(pBars);
    pOwnBar->GetControls()->Add(qxpControlButton, ID_TEST_SAVE);
    pDrop->SetCommandBar(pOwnBar);
    pOwnBar->InternalRelease();
    pBars->RecalcFrameLayout();
    PumpPending();

    // The split button's popup opens.
    ASSERT_TRUE(pToolBar->SetPopuped(pSplit->GetIndex()));
    ASSERT_TRUE(pSplit->GetPopuped());
    // The mouse passing over the other button leaves the open popup alone.
    pToolBar->SetSelected(pDrop->GetIndex(), 1);
    EXPECT_TRUE(pSplit->GetPopuped());
    EXPECT_FALSE(pDrop->GetPopuped());
    // The keyboard moves it.
    pToolBar->SetSelected(pSplit->GetIndex(), 2);
    pToolBar->SetSelected(pDrop->GetIndex(), 2);
    EXPECT_FALSE(pSplit->GetPopuped());
    EXPECT_TRUE(pDrop->GetPopuped());
    EXPECT_EQ(pDrop->GetIndex(), pToolBar->GetPopupedIndex());
    // The new popup's window is shown.
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(pOwnBar->GetSafeHwnd()) != FALSE; }));
    pToolBar->SetTrackingMode(FALSE);
    PumpPending();
    // Ending tracking closed it.
    EXPECT_FALSE(pDrop->GetPopuped());
}

TEST_F(BarTest, MenuTitleLosingTheSelectionClosesItsMenu)
{
    // File's menu opens from a real click.
    CQXPControl* pFile = pMenuBar->GetControl(0);
    Click(pMenuBar, pFile);
    ASSERT_TRUE(PumpUntil([&] { return pFile->GetPopuped() != FALSE; }));
    ASSERT_TRUE(pMenuBar->IsTrackingMode());
    // The pointer leaves the title first: resting on it while the bar
    // tracks would open the menu again.
    qmtest::ParkPointer();
    PumpPending();
    // Clearing the selection closes the menu.
    pMenuBar->SetSelected(-1, 0);
    EXPECT_FALSE(pFile->GetPopuped());
    EXPECT_EQ(-1, pMenuBar->GetPopupedIndex());
    PumpPending();
    EXPECT_FALSE(::IsWindowVisible(pFile->GetCommandBar()->GetSafeHwnd()));
    // Ends menu mode.
    pMenuBar->SetTrackingMode(FALSE);
    PumpPending();
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
}

TEST_F(BarTest, SplitItemInAMenuRunsOnItsFaceAndOpensFromItsArrow)
{
    // Edit and its menu, which gets a split item.
    CQXPControl* pEdit = pMenuBar->GetControl(1);
    CQXPCommandBar* pEditMenu = pEdit->GetCommandBar();
    // A split item with Save's id in the Edit menu.
    CQXPControlPopup* pSplitItem = dynamic_cast<CQXPControlPopup*>(
        pEditMenu->GetControls()->Add(qxpControlSplitButtonPopup, ID_TEST_SAVE));
    ASSERT_NE(nullptr, pSplitItem);
    pSplitItem->SetCaption("Save as");
    // Its state is set here, not by the frame's update handler for Save.
    pSplitItem->SetFlags(qxpFlagManualUpdate);
    // A submenu holding UTF8, given to the split item.
    CQXPPopupBar* pSub = CQXPPopupBar::CreateForOwner(pBars);
    pSub->GetControls()->Add(qxpControlButton, ID_TEST_UTF8);
    pSplitItem->SetCommandBar(pSub);
    // The split item keeps the submenu alive after this release.
    pSub->InternalRelease();

    // The enabled state, face or arrow, and whether the command runs or the submenu opens.
    struct Case {
        int nEnabled;
        bool bFace;
        bool bRuns;
        bool bOpens;
    } cases[] = {
        {1, true, true, false},
        {1, false, false, true},
        {4, true, false, false},
        {3, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Enabled " << c.nEnabled << (c.bFace ? " face" : " arrow"));
        frame.commands.clear();
        // The state goes straight into the field.
        pSplitItem->m_bEnabled = c.nEnabled;
        // Each case opens the Edit menu anew.
        Click(pMenuBar, pEdit);
        ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(pEditMenu->GetSafeHwnd()) != FALSE; }));
        CRect rc = pSplitItem->GetRect();
        // 8 pixels from the left for the face, 4 from the right for the arrow.
        CPoint pt(c.bFace ? rc.left + 8 : rc.right - 4, rc.CenterPoint().y);
        HWND hWndMenu = pEditMenu->GetSafeHwnd();
        ::PostMessageA(hWndMenu, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::PostMessageA(hWndMenu, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        if (c.bRuns) {
            ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
            EXPECT_EQ(ID_TEST_SAVE, frame.commands[0]);
            PumpPending();
            EXPECT_FALSE(::IsWindowVisible(hWndMenu)) << "running the item closes the menus";
        } else if (c.bOpens) {
            EXPECT_TRUE(PumpUntil([&] { return ::IsWindow(pSub->GetSafeHwnd()) && ::IsWindowVisible(pSub->GetSafeHwnd()); }));
        } else {
            // Nothing visible happens, so the test waits for the input to be handled.
            ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the click was handled";
        }
        if (!c.bRuns) {
            EXPECT_TRUE(frame.commands.empty());
        }
        if (!c.bOpens) {
            EXPECT_FALSE(pSplitItem->GetPopuped());
        }
        // Ends menu mode after every case.
        pMenuBar->SetTrackingMode(FALSE);
        PumpPending();
        EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
    }
}

} // namespace

// --- a toolbar standing alone in a frame ---

namespace {

// A real frame window, so RecalcLayout places its bars and pane through the framework's layout.
class CStandaloneFrame : public CFrameWnd {
public:
    // Commands that reached the frame.
    std::vector<UINT> commands;
    // Empty, so destroying the window does not delete the stack object.
    void PostNcDestroy() override {}

protected:
    // Records Open, the command the standalone bar sends.
    afx_msg void OnOpen() { commands.push_back(ID_TEST_OPEN); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStandaloneFrame, CFrameWnd)
    ON_COMMAND(ID_TEST_OPEN, OnOpen)
END_MESSAGE_MAP()

CRect ChildRect(CWnd& parent, HWND hChild)
{
    // A child's window rectangle in the parent's client coordinates.
    CRect rc;
    ::GetWindowRect(hChild, &rc);
    parent.ScreenToClient(&rc);
    return rc;
}

} // namespace

// A toolbar without a manager stands alone in a window: it keeps the bar
// style it was made with, has no tracker, can neither dock nor float, takes
// a band along the top of its frame through WM_SIZEPARENT (the whole width
// when stretched, none while hidden), sends its commands to its site and
// shows tooltips of its own.
TEST(StandaloneToolBar, LaysOutAlongItsFrameAndNeitherDocksNorFloats)
{
    // A frame on the stack, destroyed at the end.
    CStandaloneFrame frame;
    ASSERT_TRUE(frame.Create(NULL, "Standalone bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 560, 360)));
    CWnd pane;
    // The pane with the first pane id fills the space the bars leave.
    ASSERT_TRUE(pane.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame.GetSafeHwnd(),
                              (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST));
    CQXPToolBar* pBar = new CQXPToolBar;
    // Tooltips and the top position are asked for at creation.
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_TOP;
    ASSERT_TRUE(pBar->CreateToolBar(dwStyle, &frame, AFX_IDW_TOOLBAR));
    // No manager, so the bar stands alone.
    EXPECT_TRUE(pBar->IsStandalone());
    EXPECT_EQ(nullptr, pBar->GetTracker());
    // None of the docking or floating flags are set.
    EXPECT_EQ(0u, pBar->GetFlags() & 0x3Fu) << "no docking, no floating";
    // The bar style is the creation style under the mask the bar keeps.
    EXPECT_EQ(dwStyle & 0x40FFFFu, pBar->GetBarStyle());
    EXPECT_FALSE(pBar->HasGripper());
    EXPECT_EQ(qxpBarTop, pBar->GetPosition());
    EXPECT_NE(0u, pBar->GetStyle() & WS_CHILD);
    EXPECT_NE(0u, pBar->m_nFlags & WF_TOOLTIPS);
    const UINT ids[] = {ID_TEST_OPEN, ID_TEST_SAVE, ID_TEST_EXIT};
    ASSERT_TRUE(pBar->SetButtons(ids, 3));

    // The framework's layout places the bar and the pane.
    frame.RecalcLayout();
    PumpPending();
    CRect rcClient;
    frame.GetClientRect(&rcClient);
    CRect rcBar = ChildRect(frame, pBar->GetSafeHwnd());
    CRect rcPane = ChildRect(frame, pane.GetSafeHwnd());
    // At the top left of the client area.
    EXPECT_EQ(CPoint(0, 0), rcBar.TopLeft());
    EXPECT_GT(rcBar.Height(), 16);
    // Not stretched, the bar is only as wide as its buttons.
    EXPECT_LT(rcBar.Width(), rcClient.Width()) << "as wide as its buttons";
    EXPECT_EQ(rcBar.bottom, rcPane.top) << "the pane below the bar";
    // The pane reaches down to the bottom of the client area.
    EXPECT_EQ(rcClient.bottom, rcPane.bottom);
    CQXPControl* pOpen = pBar->GetControls()->FindControl(ID_TEST_OPEN);
    ASSERT_NE(nullptr, pOpen);
    EXPECT_FALSE(pOpen->GetRect().IsRectEmpty());

    // Stretched, it spans the frame.
    pBar->SetFlags(qxpFlagStretched);
    frame.RecalcLayout();
    rcBar = ChildRect(frame, pBar->GetSafeHwnd());
    EXPECT_EQ(rcClient.Width(), rcBar.Width());

    // Hidden, it takes no room; shown, it takes its band again.
    pBar->SetVisible(FALSE);
    frame.RecalcLayout();
    EXPECT_EQ(0, ChildRect(frame, pane.GetSafeHwnd()).top);
    pBar->SetVisible(TRUE);
    frame.RecalcLayout();
    // Shown, the pane starts under the bar's band again.
    EXPECT_EQ(rcBar.Height(), ChildRect(frame, pane.GetSafeHwnd()).top);

    // Neither a double click off the buttons nor a drag moves it anywhere.
    EXPECT_FALSE(pBar->ToggleDocking());
    // A spot three pixels in from the bar's right edge, off the buttons.
    CPoint ptEmpty(rcBar.Width() - 3, rcBar.Height() / 2);
    // A double click there does not float the bar.
    pBar->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(ptEmpty.x, ptEmpty.y));
    // A drag from there moves nothing.
    pBar->TrackMove(ptEmpty);
    PumpPending();
    EXPECT_FALSE(pBar->IsFloating());
    EXPECT_EQ(frame.GetSafeHwnd(), ::GetParent(pBar->GetSafeHwnd()));
    EXPECT_EQ(CPoint(0, 0), ChildRect(frame, pBar->GetSafeHwnd()).TopLeft());

    // Its own tooltips: the button under the mouse names itself.
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    // The hit test finds a tool over Open.
    EXPECT_GE(pBar->OnToolHitTest(pOpen->GetRect().CenterPoint(), &ti), 0);
    EXPECT_EQ(pBar->GetSafeHwnd(), ti.hwnd);
    // Text the hit test allocated is freed, unless it is absent or the callback marker.
    if (ti.lpszText != NULL && ti.lpszText != LPSTR_TEXTCALLBACKA)
        free(ti.lpszText);

    // Its commands go to its site, the frame.
    pOpen->OnExecute();
    PumpPending();
    EXPECT_EQ(std::vector<UINT>{ID_TEST_OPEN}, frame.commands);

    pBar->DestroyWindow();
    pBar->InternalRelease();
    pane.DestroyWindow();
    frame.DestroyWindow();
}

namespace {

// A window that stands a toolbar in it without being a frame, and counts
// the WM_SIZE it gets: the client size each carried and how deeply they
// nested. With m_pAskAgain set it asks that bar for a re-layout from inside
// its own WM_SIZE, as a careless host would.
class CCountingBarSite : public qmtest::CBarSiteWnd {
public:
    // The client size each WM_SIZE carried, in order.
    std::vector<CSize> sizes;
    // How many WM_SIZE calls are running inside each other now.
    int m_nDepth = 0;
    // The deepest nesting seen; 1 means none.
    int m_nMaxDepth = 0;
    // When set, a bar asked to lay out again from inside each WM_SIZE.
    CQXPToolBar* m_pAskAgain = NULL;

    // Records width (low word) and height (high word) of each WM_SIZE and counts the nesting. The
    // base handles the message first, then the host asks the bar again.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_SIZE)
            return CBarSiteWnd::WindowProc(message, wParam, lParam);
        sizes.push_back(CSize(LOWORD(lParam), HIWORD(lParam)));
        m_nMaxDepth = std::max(m_nMaxDepth, ++m_nDepth);
        // The base handler runs, then the optional request back to the bar.
        LRESULT lResult = CBarSiteWnd::WindowProc(message, wParam, lParam);
        if (m_pAskAgain)
            m_pAskAgain->OnRecalcLayout();
        // Decremented after the request back, so a nested WM_SIZE counts as depth 2.
        m_nDepth--;
        return lResult;
    }
};

} // namespace

// A toolbar without a manager whose controls change width asks the window it
// stands in for its band again: one WM_SIZE with that window's client size
// per re-layout, never nested, even when the window asks the bar back. The
// same goes to that window, not to the site of the bar's commands, when the
// bar hides.
TEST(StandaloneToolBar, ARelayoutSendsItsHostOneWmSizeWithTheClientSize)
{
    // Two counting windows: the host the bar stands in, and a hidden one for its commands.
    CCountingBarSite host, commands;
    // A class with the arrow cursor and the button face background.
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    ASSERT_TRUE(host.CreateEx(0, lpszClass, "Standalone host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 520, 240,
                              NULL, NULL));
    ASSERT_TRUE(commands.CreateEx(0, lpszClass, "Command site", WS_OVERLAPPEDWINDOW, 60, 320, 200, 100, NULL, NULL));
    CQXPToolBar* pBar = new CQXPToolBar;
    // The command site is set before the bar is created.
    pBar->SetOwnerSite(&commands);
    ASSERT_TRUE(pBar->CreateToolBar(WS_CHILD | WS_VISIBLE, &host, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(pBar->IsStandalone());
    // The window the bar lays out through is the host, its parent.
    EXPECT_EQ(host.GetSafeHwnd(), pBar->GetLayoutHost()->GetSafeHwnd());
    const UINT ids[] = {ID_TEST_OPEN, ID_TEST_SAVE};
    ASSERT_TRUE(pBar->SetButtons(ids, 2));
    // An edit box 80 pixels wide after the buttons.
    CQXPControl* pBox = pBar->GetControls()->Add(qxpControlEdit, ID_TEST_UNDO);
    ASSERT_NE(nullptr, pBox);
    pBox->SetWidth(80);
    CRect rcClient;
    host.GetClientRect(&rcClient);
    // A WM_SIZE sent by hand gives the bar its first band.
    host.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcClient.Width(), rcClient.Height()));
    PumpPending();
    // The bar's width with the 80-pixel box.
    const int nNarrow = ChildRect(host, pBar->GetSafeHwnd()).Width();
    ASSERT_GT(nNarrow, 80) << "the host gave the bar its band";

    // The new box width and whether the host asks the bar back from inside its WM_SIZE.
    struct Case {
        const char* name;
        int nWidth;
        BOOL bHostAsksAgain;
    } cases[] = {{"wider", 200, FALSE}, {"narrower", 120, FALSE}, {"wider, the host asking back", 160, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records are cleared per case.
        host.sizes.clear();
        host.m_nMaxDepth = 0;
        commands.sizes.clear();
        host.m_pAskAgain = c.bHostAsksAgain ? pBar : NULL;
        // Changing the width marks the layout pending.
        pBox->SetWidth(c.nWidth);
        // The bar's idle update carries its pending layout out.
        pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        // Exactly one WM_SIZE, carrying the host's client size.
        EXPECT_EQ(std::vector<CSize>{rcClient.Size()}, host.sizes) << "one WM_SIZE with the host's client size";
        EXPECT_EQ(1, host.m_nMaxDepth) << "no nesting";
        EXPECT_TRUE(commands.sizes.empty()) << "the commands' site lays nothing out";
        // The band grows by the width change: 200 gives nNarrow + 120, 120 gives nNarrow + 40.
        EXPECT_EQ(nNarrow + c.nWidth - 80, ChildRect(host, pBar->GetSafeHwnd()).Width())
            << "the band follows the control";
    }
    // The host stops asking the bar back.
    host.m_pAskAgain = NULL;

    // Hiding gives the band back through the host as well.
    host.sizes.clear();
    // Hiding sends the host one WM_SIZE as well.
    pBar->SetVisible(FALSE);
    EXPECT_EQ(std::vector<CSize>{rcClient.Size()}, host.sizes);
    EXPECT_TRUE(commands.sizes.empty());
    // A hidden bar is not laid out.
    host.sizes.clear();
    // A hidden bar sends nothing.
    pBar->OnRecalcLayout();
    EXPECT_TRUE(host.sizes.empty());

    pBar->DestroyWindow();
    pBar->InternalRelease();
    commands.DestroyWindow();
    host.DestroyWindow();
}

// A standalone toolbar too long for its frame wraps into further rows; with
// the hide-wrap flag it keeps one row instead, hides what does not fit and
// shows the expand button, whose popup offers the hidden controls. With
// room enough both keep one row and hide nothing.
TEST(StandaloneToolBar, WithTheHideWrapFlagANarrowFrameHidesInsteadOfWrapping)
{
    // Six ids for six edit boxes of 100 pixels.
    const UINT ids[] = {ID_TEST_OPEN, ID_TEST_SAVE, ID_TEST_EXIT, ID_TEST_UNDO, ID_TEST_ANSI, ID_TEST_UTF8};
    // Hide-wrap flag, frame width, and whether the bar wraps or hides.
    struct Case {
        const char* name;
        BOOL bHideWrap;
        int cxFrame;
        bool bWraps, bHides;
    } cases[] = {
        {"wide", FALSE, 900, false, false},
        {"wide, hide-wrap", TRUE, 900, false, false},
        {"narrow", FALSE, 360, true, false},
        {"narrow, hide-wrap", TRUE, 360, false, true},
    };
    // The height of the first, wide case.
    int nOneRow = 0; // the height of the bar in one row
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStandaloneFrame frame;
        // A frame of the case's width, 320 pixels high.
        ASSERT_TRUE(frame.Create(NULL, "Standalone bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 40 + c.cxFrame, 360)));
        CWnd pane;
        ASSERT_TRUE(pane.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame.GetSafeHwnd(),
                                  (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST));
        CQXPToolBar* pBar = new CQXPToolBar;
        // A toolbar at the top with no manager.
        ASSERT_TRUE(pBar->CreateToolBar(WS_CHILD | WS_VISIBLE | CBRS_TOP, &frame, AFX_IDW_TOOLBAR));
        // Six boxes of 100 pixels: three fit beside each other in the
        // narrow frame, all of them in the wide one.
        for (UINT nID : ids) {
            CQXPControl* pBox = pBar->GetControls()->Add(qxpControlEdit, nID);
            ASSERT_NE(nullptr, pBox);
            pBox->SetWidth(100);
        }
        // Only the hide-wrap cases set the flag.
        if (c.bHideWrap)
            pBar->SetFlags(qxpFlagHideWrap);
        // The framework's layout places the bar and pane.
        frame.RecalcLayout();
        PumpPending();

        CRect rcClient;
        frame.GetClientRect(&rcClient);
        // The bar within the frame's client area.
        const CRect rcBar = ChildRect(frame, pBar->GetSafeHwnd());
        EXPECT_LE(rcBar.right, rcClient.right);
        EXPECT_EQ(rcBar.bottom, ChildRect(frame, pane.GetSafeHwnd()).top) << "the pane below the bar";
        // Rows in order: a control that starts below the row so far starts
        // the next (controls of one row may differ in height).
        int nRows = 0;
        LONG nRowBottom = LONG_MIN;
        std::vector<UINT> hidden;
        for (UINT nID : ids) {
            CQXPControl* pBox = pBar->GetControls()->FindControl(nID);
            // A box hidden by the wrap rule is not in any row.
            if (pBox->GetHideFlags() == qxpHideWrap) {
                hidden.push_back(nID);
                continue;
            }
            // Shown boxes have no hide flags.
            EXPECT_EQ(0u, pBox->GetHideFlags()) << nID;
            EXPECT_LE(pBox->GetRect().right, rcBar.Width()) << nID << " lies inside the bar";
            const CRect rc = pBox->GetRect();
            if (rc.top >= nRowBottom)
                nRows++;
            nRowBottom = rc.top >= nRowBottom ? rc.bottom : std::max(nRowBottom, rc.bottom);
        }
        EXPECT_EQ(c.bWraps ? 2 : 1, nRows) << "rows";
        // Set by the first case, the wide one, which keeps one row.
        if (nOneRow == 0)
            nOneRow = rcBar.Height();
        if (c.bWraps)
            EXPECT_GT(rcBar.Height(), nOneRow) << "wrapped rows make the band deeper";
        else
            EXPECT_EQ(nOneRow, rcBar.Height());
        CQXPControl* pExpand = pBar->GetExpandButton();
        // Visible with a non-empty rectangle.
        const bool bExpandShown = pExpand && pExpand->IsVisible() && !pExpand->GetRect().IsRectEmpty();
        if (!c.bHides) {
            EXPECT_TRUE(hidden.empty());
            EXPECT_FALSE(bExpandShown) << "nothing hidden, nothing to expand";
        } else {
            // The first three fit; the rest wait behind the expand button.
            EXPECT_EQ((std::vector<UINT>{ID_TEST_UNDO, ID_TEST_ANSI, ID_TEST_UTF8}), hidden);
            ASSERT_TRUE(bExpandShown);
            EXPECT_LE(pExpand->GetRect().right, rcBar.Width());
            pBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
            // Saves a picture of the bar to the binary directory.
            qmtest::SaveWindowShot(pBar->GetSafeHwnd(), QM_BIN_DIR, "standalone-hide-wrap-bar.png");
            // Opens the expand button's popup.
            ASSERT_TRUE(pExpand->OnSetPopup(TRUE));
            CQXPCommandBar* pPopup = pExpand->GetCommandBar();
            ASSERT_NE(nullptr, pPopup);
            EXPECT_TRUE(::IsWindowVisible(pPopup->GetSafeHwnd()));
            std::vector<UINT> offered;
            for (int i = 0; i < pPopup->GetControlCount(); i++)
                offered.push_back((UINT)pPopup->GetControl(i)->GetID());
            // The popup offers the hidden boxes in their order.
            EXPECT_EQ(hidden, offered) << "the popup offers the hidden controls";
            // Closes the popup.
            pExpand->OnSetPopup(FALSE);
        }

        // Each case destroys its own bar and frame.
        pBar->DestroyWindow();
        pBar->InternalRelease();
        pane.DestroyWindow();
        frame.DestroyWindow();
        PumpPending();
    }
}
