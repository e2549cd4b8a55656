// Menus and drop-downs following the real pointer (SendInput) on a test
// frame: a drop-down closes after a rest on a plain button and another one
// opens only after a rest on it; a menu bar in menu mode keeps its title
// over its free part; the pointer crossing an item on its way into an open
// submenu keeps that submenu; a click on the item of an open submenu keeps
// it open; a press in a toolbar-style popup closes another control's
// drop-down; boxes do not open or close anything by resting on them while a
// box is typed into; a combo box in a menu drops nothing by a rest. Also
// what starting menu mode does to the pointer's shape, the letters a
// tracking toolbar hands to the manager first, and the popup window's
// activation and reading order.
#include <qx/commandbars.h>
#include <qx/controlcombo.h>
#include <qx/controledit.h>
#include <qx/framehost.h>
#include <qx/images.h>
#include <qx/mousemanager.h>
#include <qx/popup.h>

#include <gtest/gtest.h>
#include <qmtest/cbframe.h>
#include <qmtest/mouse.h>
#include <qmtest/popupbar.h>
#include <qmtest/pump.h>

#include <vector>

#include "cbtest_ids.h"

namespace {

using qmtest::PumpUntil;

// Commands of the test's own drop-downs and boxes.
enum : UINT {
    ID_DROP_A = 41001,
    ID_DROP_B = 41002,
    ID_DROP_OUTER = 41003,
    ID_DROP_INNER = 41004,
    ID_BOX = 41005,
    ID_MENU_COMBO = 41006,
};

class CPointerFrame : public qmtest::CommandBarTestFrame {
public:
    CPointerFrame()
        : CommandBarTestFrame(IDR_TEST_MENU, &m_pMenuBar, {{"Drops", &m_pDrops, 0, {ID_TEST_OPEN, ID_TEST_SAVE}}})
    {
    }
    CQXPMenuBar* m_pMenuBar = NULL;
    CQXPToolBar* m_pDrops = NULL;
};

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qmtest::ParkPointer();
        pBars = qmtest::ShowActiveFrame(frame, "Pointer test", CRect(20, 20, 700, 460));
        ASSERT_NE(nullptr, pBars);
        // Two drop-down buttons after Open and Save, each with two items.
        pDropA = AddDropDown(frame.m_pDrops, ID_DROP_A);
        pDropB = AddDropDown(frame.m_pDrops, ID_DROP_B);
        frame.RecalcLayout();
        qmtest::PumpMessages();
    }
    void TearDown() override
    {
        qmtest::CloseFrame(frame);
        qmtest::ParkPointer();
        qmtest::PumpMessages();
    }
    // A drop-down button (type 3) of a bar with a popup of two buttons.
    CQXPControlPopup* AddDropDown(CQXPCommandBar* pBar, UINT nId, CQXPPopupBar* pPopup = NULL)
    {
        CQXPControlPopup* pControl =
            dynamic_cast<CQXPControlPopup*>(pBar->GetControls()->Add(qxpControlButtonPopup, (int)nId));
        if (!pControl)
            return NULL;
        pControl->SetCaption("Drop");
        pControl->SetFlags(pControl->GetFlags() | qxpFlagManualUpdate);
        if (pPopup) {
            pControl->SetCommandBar(pPopup);
            return pControl;
        }
        pPopup = qmtest::GiveDropDown(pControl, pBars);
        pPopup->GetControls()->Add(qxpControlButton, ID_TEST_ANSI);
        pPopup->GetControls()->Add(qxpControlButton, ID_TEST_UTF8);
        return pControl;
    }
    // The centre of a control in screen coordinates, moved by dx, dy.
    static CPoint On(CQXPControl* pControl, int dx = 0, int dy = 0)
    {
        CPoint pt = pControl->GetRect().CenterPoint() + CPoint(dx, dy);
        ::ClientToScreen(pControl->GetParent()->GetSafeHwnd(), &pt);
        return pt;
    }
    static void MoveTo(CPoint pt) { qmtest::MouseEventAt(pt, MOUSEEVENTF_MOVE); }
    static void ClickOn(CQXPControl* pControl) { qmtest::ClickAt(On(pControl)); }
    // The pointer rests on a control until its bar has made it the hot one.
    static bool RestOn(CQXPControl* pControl)
    {
        MoveTo(On(pControl));
        CQXPCommandBar* pBar = pControl->GetParent();
        return PumpUntil([&] { return pBar->GetSelectedIndex() == pControl->GetIndex(); });
    }
    // Something expected not to happen within a while (longer than any
    // rest the bars wait for): true when it did happen.
    static bool HappensWithin(const std::function<bool()>& pred, DWORD dwMs) { return PumpUntil(pred, dwMs); }
    // A control of the menu bar's Edit menu.
    CQXPCommandBar* EditMenu() const { return frame.m_pMenuBar->GetControl(1)->GetCommandBar(); }
    // Opens the Edit menu by a click on its title and its Encoding submenu
    // by a rest on that item: the item, or null when something failed.
    CQXPControl* OpenEncoding()
    {
        CQXPCommandBar* pEditMenu = EditMenu();
        ClickOn(frame.m_pMenuBar->GetControl(1));
        if (!PumpUntil([&] { return ::IsWindowVisible(pEditMenu->GetSafeHwnd()) != FALSE; }))
            return NULL;
        CQXPControl* pEncoding = pEditMenu->GetControls()->FindControl(qxpControlPopup, -1, TRUE, FALSE);
        if (!pEncoding || !RestOn(pEncoding) || !PumpUntil([&] { return pEncoding->GetPopuped() != FALSE; }))
            return NULL;
        return pEncoding;
    }

    CPointerFrame frame;
    CQXPCommandBars* pBars = NULL;
    CQXPControlPopup* pDropA = NULL;
    CQXPControlPopup* pDropB = NULL;
};

// With a drop-down open, resting on a plain button of the bar closes it and
// ends the bar's menu mode; moving over it alone closes nothing.
TEST_F(PointerTest, ARestOnAPlainButtonClosesTheOpenDropDown)
{
    ClickOn(pDropA);
    ASSERT_TRUE(PumpUntil([&] { return pDropA->GetPopuped() != FALSE; }));
    CQXPControl* pOpen = frame.m_pDrops->GetControls()->FindControl(ID_TEST_OPEN);
    ASSERT_TRUE(RestOn(pOpen)) << "moves select while a drop-down is open";
    EXPECT_TRUE(pDropA->GetPopuped()) << "not closed at once";
    ASSERT_TRUE(PumpUntil([&] { return !pDropA->GetPopuped(); }));
    EXPECT_FALSE(frame.m_pDrops->IsTrackingMode());
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
}

// With a drop-down open, moving onto another drop-down button opens nothing
// at once; resting there opens that one in place of the first.
TEST_F(PointerTest, AnotherDropDownOpensOnlyAfterARestOnIt)
{
    ClickOn(pDropA);
    ASSERT_TRUE(PumpUntil([&] { return pDropA->GetPopuped() != FALSE; }));
    ASSERT_TRUE(RestOn(pDropB));
    EXPECT_TRUE(pDropA->GetPopuped()) << "the first stays open for now";
    EXPECT_FALSE(pDropB->GetPopuped()) << "nothing opens at once";
    ASSERT_TRUE(PumpUntil([&] { return pDropB->GetPopuped() != FALSE; }));
    EXPECT_FALSE(pDropA->GetPopuped());
    EXPECT_EQ(2, frame.m_pDrops->IsTrackingMode());
}

// In menu mode from the keyboard (Alt), the pointer on the free part of the
// menu bar leaves File selected; off the bar too.
TEST_F(PointerTest, AMenuBarInMenuModeKeepsItsTitleOverItsFreePart)
{
    CQXPMenuBar* pMenuBar = frame.m_pMenuBar;
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    ASSERT_TRUE(pMenuBar->IsTrackingMode());
    ASSERT_EQ(0, pMenuBar->GetSelectedIndex());
    CRect rcBar;
    pMenuBar->GetWindowRect(&rcBar);
    MoveTo(CPoint(rcBar.right - 20, rcBar.CenterPoint().y));
    EXPECT_FALSE(HappensWithin([&] { return pMenuBar->GetSelectedIndex() != 0; }, 800));
    MoveTo(CPoint(rcBar.right - 20, rcBar.bottom + 60));
    EXPECT_FALSE(HappensWithin([&] { return pMenuBar->GetSelectedIndex() != 0; }, 800));
    EXPECT_TRUE(pMenuBar->IsTrackingMode());
    pMenuBar->SetTrackingMode(FALSE);
}

// The pointer leaves a submenu's item downwards over the next item and goes
// on into the open submenu: the submenu stays open, its item selected.
TEST_F(PointerTest, CrossingAnItemOnTheWayIntoASubmenuKeepsItOpen)
{
    CQXPCommandBar* pEditMenu = EditMenu();
    CQXPControl* pBelow = pEditMenu->GetControls()->Add(qxpControlButton, ID_TEST_EXIT);
    ASSERT_NE(nullptr, pBelow);
    pBelow->SetFlags(pBelow->GetFlags() | qxpFlagManualUpdate);
    CQXPControl* pEncoding = OpenEncoding();
    ASSERT_NE(nullptr, pEncoding);
    CQXPCommandBar* pSub = pEncoding->GetCommandBar();
    CRect rcSub;
    pSub->GetWindowRect(&rcSub);

    ASSERT_TRUE(RestOn(pBelow)) << "the item below is crossed";
    MoveTo(CPoint(rcSub.left + 12, On(pBelow).y));
    ASSERT_TRUE(PumpUntil([&] { return pEditMenu->GetSelectedIndex() == pEncoding->GetIndex(); }))
        << "the submenu's opener is selected again";
    EXPECT_FALSE(HappensWithin([&] { return !pEncoding->GetPopuped(); }, 900)) << "the submenu stays open";
    EXPECT_EQ(pEncoding->GetIndex(), pEditMenu->GetSelectedIndex());
}

// A click, or Enter, on the item whose submenu is open leaves it open.
TEST_F(PointerTest, AClickOrEnterOnTheItemOfAnOpenSubmenuLeavesItOpen)
{
    CQXPCommandBar* pEditMenu = EditMenu();
    CQXPControl* pEncoding = OpenEncoding();
    ASSERT_NE(nullptr, pEncoding);
    ClickOn(pEncoding);
    EXPECT_FALSE(HappensWithin([&] { return !pEncoding->GetPopuped(); }, 600)) << "a click";
    EXPECT_EQ(1, pEditMenu->ProcessHookKeyDown(VK_RETURN));
    qmtest::PumpMessages();
    EXPECT_TRUE(pEncoding->GetPopuped()) << "Enter";
    EXPECT_TRUE(::IsWindowVisible(pEncoding->GetCommandBar()->GetSafeHwnd()));
}

// In a popup laid out as a toolbar, a press on another of its controls
// closes the drop-down one of them has open.
TEST_F(PointerTest, APressInAToolbarPopupClosesAnotherControlsDropDown)
{
    // A plain button, then a drop-down whose popup opens beside it, away
    // from the button. The button is disabled: an enabled one would hold
    // the pointer until the release (its press loop), and the release would
    // run it and close the whole panel.
    CQXPPopupToolBar* pPanel = CQXPPopupToolBar::CreatePopupToolBar(pBars);
    CQXPControl* pPlain = pPanel->GetControls()->Add(qxpControlButton, ID_TEST_UNDO);
    pPlain->SetFlags(pPlain->GetFlags() | qxpFlagManualUpdate);
    pPlain->SetEnabled(FALSE);
    CQXPControlPopup* pInner = AddDropDown(pPanel, ID_DROP_INNER);
    ASSERT_NE(nullptr, pInner);
    CQXPControlPopup* pOuter = AddDropDown(frame.m_pDrops, ID_DROP_OUTER, pPanel);
    pPanel->InternalRelease();
    frame.RecalcLayout();
    qmtest::PumpMessages();
    ClickOn(pOuter);
    ASSERT_TRUE(PumpUntil([&] { return pOuter->GetPopuped() != FALSE; }));
    ClickOn(pInner);
    ASSERT_TRUE(PumpUntil([&] { return pInner->GetPopuped() != FALSE; }));
    qmtest::MouseEventAt(On(pPlain), MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(PumpUntil([&] { return !pInner->GetPopuped(); })) << "the press closes the inner drop-down";
    EXPECT_TRUE(pOuter->GetPopuped()) << "the panel itself stays";
    qmtest::MouseEventAt(On(pPlain), MOUSEEVENTF_LEFTUP);
    qmtest::PumpMessages();
}

// While a text box has the keyboard focus, resting on another box closes
// no open drop-down; without one the rest closes it as on a button.
TEST_F(PointerTest, ARestOnATextBoxClosesNothingWhileABoxHasTheFocus)
{
    CQXPControl* pBox = frame.m_pDrops->GetControls()->Add(qxpControlEdit, ID_BOX);
    ASSERT_NE(nullptr, pBox);
    pBox->SetWidth(80);
    frame.RecalcLayout();
    qmtest::PumpMessages();
    for (bool bFocused : {true, false}) {
        SCOPED_TRACE(bFocused ? "a box has the focus" : "no box has it");
        ClickOn(pDropA);
        ASSERT_TRUE(PumpUntil([&] { return pDropA->GetPopuped() != FALSE; }));
        if (bFocused)
            QxpAddFocusedEdit(+1);
        ASSERT_TRUE(RestOn(pBox));
        bool bClosed = HappensWithin([&] { return !pDropA->GetPopuped(); }, 900);
        if (bFocused)
            QxpAddFocusedEdit(-1);
        EXPECT_EQ(!bFocused, bClosed);
        pBars->ClosePopups();
        qmtest::ParkPointer();
        qmtest::PumpMessages();
    }
}

// A combo box in a menu drops its list on a click, never by a rest on it.
TEST_F(PointerTest, ARestOnAComboBoxInAMenuDropsNothing)
{
    CQXPCommandBar* pEditMenu = EditMenu();
    CQXPControlComboBox* pCombo =
        dynamic_cast<CQXPControlComboBox*>(pEditMenu->GetControls()->Add(qxpControlComboBox, ID_MENU_COMBO));
    ASSERT_NE(nullptr, pCombo);
    pCombo->SetDropDown(FALSE);
    pCombo->AddString("one");
    pCombo->AddString("two");
    ClickOn(frame.m_pMenuBar->GetControl(1));
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(pEditMenu->GetSafeHwnd()) != FALSE; }));
    ASSERT_TRUE(RestOn(pCombo));
    EXPECT_FALSE(HappensWithin([&] { return pCombo->IsDroppedDown() != FALSE; }, 900));
    EXPECT_TRUE(::IsWindowVisible(pEditMenu->GetSafeHwnd()));
}

// Starting menu mode shows the arrow, whatever shape the pointer had.
TEST_F(PointerTest, MenuModeStartsWithTheArrow)
{
    HCURSOR hArrow = ::LoadCursorA(NULL, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    ::SetCursor(::LoadCursorA(NULL, MAKEINTRESOURCEA(32513)));      // IDC_IBEAM
    ASSERT_NE(hArrow, ::GetCursor());
    frame.m_pMenuBar->SetTrackingMode(TRUE, TRUE, TRUE);
    EXPECT_EQ(hArrow, ::GetCursor());
    frame.m_pMenuBar->SetTrackingMode(FALSE);
}

// A toolbar tracked from the keyboard hands a typed letter to the
// manager's search first: Alt-less "E" opens the menu bar's Edit menu.
TEST_F(PointerTest, ATrackingToolbarHandsALetterToTheManagersSearch)
{
    CQXPToolBar* pDrops = frame.m_pDrops;
    pDrops->SetTrackingMode(TRUE, TRUE, TRUE);
    ASSERT_TRUE(pDrops->IsTrackingMode());
    EXPECT_EQ(1, pDrops->ProcessHookKeyDown('E'));
    qmtest::PumpMessages();
    CQXPControl* pEdit = frame.m_pMenuBar->GetControl(1);
    EXPECT_TRUE(pEdit->GetPopuped()) << "the Edit menu opened";
    pBars->ClosePopups();
}

// A popup answers WM_NCACTIVATE as a toolbar does: activation draws
// nothing (0), deactivation is the system's. Without a manager a popup
// reads right to left as the image settings it draws with say.
TEST_F(PointerTest, PopupWindowsAnswerActivationAndTakeTheirReadingOrder)
{
    ClickOn(pDropA);
    ASSERT_TRUE(PumpUntil([&] { return pDropA->GetPopuped() != FALSE; }));
    HWND hPopup = pDropA->GetCommandBar()->GetSafeHwnd();
    EXPECT_EQ(0, ::SendMessageA(hPopup, WM_NCACTIVATE, TRUE, 0));
    pBars->ClosePopups();
    qmtest::PumpMessages();

    struct Case {
        int nRTLMode;
        bool bRTL;
    } cases[] = {{1, true}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRTLMode);
        CQXPPopupBar* pPopup = CQXPPopupBar::CreateForOwner(NULL);
        CQXPImageManager* pImages = new CQXPImageManager;
        pImages->m_nRTLMode = c.nRTLMode;
        pPopup->SetImageManager(pImages); // the popup takes the reference
        pPopup->GetControls()->Add(qxpControlButton, ID_TEST_OPEN);
        pPopup->SetOwnerSite(&frame);
        ASSERT_TRUE(pPopup->PopupAt(200, 200, NULL));
        LONG_PTR nExStyle = ::GetWindowLongPtrA(pPopup->GetSafeHwnd(), GWL_EXSTYLE);
        EXPECT_EQ(c.bRTL, (nExStyle & WS_EX_LAYOUTRTL) != 0);
        pPopup->SetTrackingMode(FALSE);
        pPopup->InternalRelease();
        qmtest::PumpMessages();
    }
}

} // namespace
