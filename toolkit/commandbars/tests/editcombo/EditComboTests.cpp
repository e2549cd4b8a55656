// Text boxes and combo boxes on a toolbar of a test frame: what the frame
// hears while the user types, presses Enter or Esc, spins and picks items
// from the drop-down list, with real windows, messages and key presses.
#include <qx/commandbars.h>
#include <qx/controlcombo.h>
#include <qx/controledit.h>
#include <qx/mousemanager.h>
#include <qx/propexchange.h>

#include <gtest/gtest.h>

#include "PaintTestSupport.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <qmtest/barsite.h>
#include <qmtest/bartips.h>
#include <qmtest/icons.h>
#include <qmtest/mouse.h>
#include <qmtest/popupbar.h>
#include <qmtest/programpump.h>
#include <qmtest/qmatedriver.h>
#include <qmtest/pump.h>
#include <qmtest/screenshot.h>

namespace {

// Command ids of the three controls SetUp puts on the toolbar. CTestFrame::OnCommand records only
// commands carrying one of these ids, and notices are matched against them as the control id that
// arrives in wParam.
const int ID_FIND_EDIT = 40101;
const int ID_FIND_COMBO = 40102;
const int ID_LIST_COMBO = 40103;

using qmtest::PumpUntil;

// Wrapper over qmtest::PumpMessages. It is called after each step that posts or sends messages, so
// that their effects (layout, focus, notifications) are in place before the next check.
void PumpPending()
{
    qmtest::PumpMessages();
}

// Real key presses through the system's input queue.
void PressKey(WORD vk)
{
    // Two keyboard events for one virtual key: a press followed by a release. Zero-initialising
    // the array leaves the scan code, time and extra info at zero, and leaves the first event's
    // flags at zero, which makes it a key-down.
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    // Only the second event carries KEYEVENTF_KEYUP, so SendInput delivers the press before the
    // release.
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
    // The press travels through the hooks and the window.
    EXPECT_TRUE(qmtest::PumpUntilInputHandled()) << "the key was handled";
}

// Turns each character into a virtual key. Lowercase a to z are moved to their uppercase codes,
// because letter keys use the uppercase ASCII values. Other characters pass unchanged, so digits
// and uppercase letters map to their own keys. No Shift is pressed, so "12x" sends '1', '2' and
// 'X', and the box receives the lowercase x the tests then expect.
void TypeText(const char* psz)
{
    // The loop stops at the terminating zero, so an empty string sends no key.
    for (; *psz; ++psz)
        PressKey((WORD)(*psz >= 'a' && *psz <= 'z' ? *psz - 'a' + 'A' : *psz));
}

// One control notification as the frame received it: the control id taken from wParam, and the
// code from the NMQXPCONTROL header, or 0 when lParam was null.
struct Notice {
    int nId;
    UINT nCode;
};

// Frame window that hosts the command bars and records what reaches it. It keeps notifications in
// order, keeps executed command ids together with the control's text and selection read inside the
// handler, counts popup-opening messages, and answers spin notifications with lSpinAnswer.
class CTestFrame : public qmtest::CBarSiteWnd {
public:
    std::vector<Notice> notices;
    std::vector<UINT> commands;
    std::vector<CString> textAtCommand; // the control's text as the handler reads it
    // Parallel to textAtCommand: the combo's current selection when its command arrived, or -1 for
    // the text box, so both vectors keep the same index for one command.
    std::vector<int> selAtCommand;
    // Raised by OnPopupOpening for each WM_QXP_INITCOMMANDSPOPUP. Tests compare it before and
    // after a drop to see exactly one opening.
    int nPopupOpening = 0;
    // Returned by OnControlNotify for spin up and spin down only. A nonzero value lets a test
    // check that the owner can take the spin over.
    LRESULT lSpinAnswer = 0;
    // Set by the fixture after the bars exist and cleared in TearDown. While it is null, OnCommand
    // still records the command id but pushes no text or selection.
    CQXPCommandBars* pCommandBars = NULL;

    // Registers a class with double clicks and the arrow cursor, then makes a visible overlapped
    // window, 640 by 400 at (20, 20), with no parent. SetUp asserts on the result of CreateEx.
    BOOL CreateFrame()
    {
        LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(NULL, IDC_ARROW));
        return CreateEx(0, lpszClass, "Edit and combo test", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 20,
                        20, 640, 400, NULL, NULL);
    }
    // Overrides the base with nothing, so destroying the window does not touch the object. The
    // frame is a fixture member and ends with the fixture.
    void PostNcDestroy() override {}
    // Counts the recorded notices that match both the id and the code. It is 0 when none match or
    // after a test clears notices.
    int Count(int nId, UINT nCode) const
    {
        return (int)std::count_if(notices.begin(), notices.end(),
                                  [&](const Notice& n) { return n.nId == nId && n.nCode == nCode; });
    }
    // The codes one control sent, in order.
    std::vector<UINT> Codes(int nId) const
    {
        std::vector<UINT> codes;
        for (const Notice& n : notices)
            if (n.nId == nId)
                codes.push_back(n.nCode);
        return codes;
    }

protected:
    // Consumes only commands that come from the three test controls with lParam zero, meaning not
    // from a child window's notification. The control's text without its hint, and for a combo its
    // selection, are read at that moment, so a test sees what a real handler would read. Anything
    // else goes on to CWnd::OnCommand.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The command id is the low word of wParam.
        UINT nId = LOWORD(wParam);
        if (lParam == 0 && (nId == (UINT)ID_FIND_EDIT || nId == (UINT)ID_FIND_COMBO || nId == (UINT)ID_LIST_COMBO)) {
            commands.push_back(nId);
            // Looks the control up by id through the bars. With no bars pointer nothing is found,
            // and only the id is recorded.
            CQXPControl* pControl = pCommandBars ? pCommandBars->FindControl(0, (int)nId, FALSE, FALSE) : NULL;
            // The dynamic_cast picks the reading by the control's real type. A text box has no
            // selection, so -1 is pushed to keep selAtCommand aligned with textAtCommand.
            if (CQXPControlEdit* pEdit = dynamic_cast<CQXPControlEdit*>(pControl)) {
                textAtCommand.push_back(pEdit->GetEditTextWithoutHint());
                selAtCommand.push_back(-1);
            } else if (CQXPControlComboBox* pCombo = dynamic_cast<CQXPControlComboBox*>(pControl)) {
                textAtCommand.push_back(pCombo->GetEditTextWithoutHint());
                selAtCommand.push_back(pCombo->GetCurSel());
            }
            // TRUE tells MFC that the command was handled, so it does not route the command
            // further.
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    // wParam is the control id and lParam the notification block. Each notice is appended in
    // arrival order, which is what Codes relies on to give the sequence one control sent.
    afx_msg LRESULT OnControlNotify(WPARAM wParam, LPARAM lParam)
    {
        NMQXPCONTROL* pNM = (NMQXPCONTROL*)lParam;
        notices.push_back(Notice{(int)wParam, pNM ? pNM->hdr.code : 0u});
        // Only the two spin codes get lSpinAnswer back; every other code, and a null block, gets
        // 0.
        if (pNM && (pNM->hdr.code == QXP_CN_SPINUP || pNM->hdr.code == QXP_CN_SPINDOWN))
            return lSpinAnswer;
        return 0;
    }
    // Does not touch the popup and returns 0. It only counts how often the site is told that a
    // popup opens.
    afx_msg LRESULT OnPopupOpening(WPARAM, LPARAM)
    {
        nPopupOpening++;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Maps the two library messages to the recording handlers. Other messages fall through to CWnd's
// map.
BEGIN_MESSAGE_MAP(CTestFrame, CWnd)
    ON_MESSAGE(WM_COMMANDBARS_CONTROLNOTIFY, OnControlNotify)
    ON_MESSAGE(WM_QXP_INITCOMMANDSPOPUP, OnPopupOpening)
END_MESSAGE_MAP()

class EditComboTest : public ::testing::Test {
protected:
    // Builds the frame first, then command bars on it, then a top toolbar. It adds the text box,
    // the drop-down combo and the drop-down-list combo in that order, lays them out, and gives the
    // frame the foreground and the focus, so every test starts from the same state.
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateFrame());
        pBars = CQXPCommandBars::CreateCommandBars(&frame);
        ASSERT_NE(nullptr, pBars);
        // Set before any control exists, so a command that arrives during setup can already be
        // looked up.
        frame.pCommandBars = pBars;
        pToolBar = pBars->Add("Find", qxpBarTop);
        ASSERT_NE(nullptr, pToolBar);

        // Controls are made with new and handed to the collection. The fixture keeps raw pointers
        // without references of its own, so a test that removes a control and still needs it must
        // add a reference first, as the first edit test does.
        pEdit = new CQXPControlEdit;
        pEdit->SetWidth(120);
        pToolBar->GetControls()->AddControl(pEdit, ID_FIND_EDIT);
        pCombo = new CQXPControlComboBox;
        pCombo->SetWidth(140);
        pToolBar->GetControls()->AddControl(pCombo, ID_FIND_COMBO);
        pListCombo = new CQXPControlComboBox;
        // Drop-down-list style: the tests expect no edit window for this control, so its field
        // shows only the selected item.
        pListCombo->SetDropDown(FALSE);
        pListCombo->SetWidth(120);
        pToolBar->GetControls()->AddControl(pListCombo, ID_LIST_COMBO);
        // Gives the controls their rectangles and windows before any test reads GetRect or clicks.
        Relayout();

        ::SetForegroundWindow(frame.GetSafeHwnd());
        ::SetActiveWindow(frame.GetSafeHwnd());
        ::SetFocus(frame.GetSafeHwnd());
        // Lets the activation and focus messages run before the test body starts.
        PumpPending();
    }
    // Clears the frame's bars pointer before releasing the bars, so a command that arrives during
    // teardown is not looked up in bars that are gone. It then destroys the window if it still
    // exists and pumps the destruction messages.
    void TearDown() override
    {
        frame.pCommandBars = NULL;
        if (pBars)
            pBars->InternalRelease();
        if (::IsWindow(frame.GetSafeHwnd()))
            frame.DestroyWindow();
        PumpPending();
    }
    // Recalculates the frame layout and pumps, so bar and box windows are moved before positions
    // are read.
    void Relayout()
    {
        pBars->RecalcFrameLayout();
        PumpPending();
    }
    // A mouse press and release on a point of the toolbar.
    void ClickBar(CPoint pt)
    {
        // Puts the real cursor on the same point as the posted coordinates, so code that reads the
        // cursor position agrees with the message. The button messages are posted, not sent, so
        // they run on the caller's next pump.
        CPoint ptScreen = pt;
        ::ClientToScreen(pToolBar->GetSafeHwnd(), &ptScreen);
        ::SetCursorPos(ptScreen.x, ptScreen.y);
        HWND hWnd = pToolBar->GetSafeHwnd();
        ::PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    // The drop-down button of a combo control.
    CPoint DropButton(CQXPControlComboBox* pControl)
    {
        // Five pixels in from the control's right edge at mid-height, where the drop-down button
        // sits, in toolbar client coordinates. For a rectangle from (300, 2) to (420, 24) this
        // gives (415, 13).
        CRect rc = pControl->GetRect();
        return CPoint(rc.right - 5, rc.CenterPoint().y);
    }
    // Gives the box the focus directly, without a click, and pumps so that the focus notifications
    // reach the frame.
    void FocusEdit(HWND hWndEdit)
    {
        ::SetFocus(hWndEdit);
        PumpPending();
    }
    // Appends the strings in the order given, so the first string is item 0, the next item 1, and
    // so on.
    void AddItems(CQXPControlComboBox* pControl, std::initializer_list<const char*> items)
    {
        for (const char* p : items)
            pControl->AddString(p);
    }

    // Created in SetUp and destroyed in TearDown; the bars and the toolbar are built on it.
    CTestFrame frame;
    // Released in TearDown; the toolbar and control pointers below are not released separately.
    CQXPCommandBars* pBars = NULL;
    CQXPToolBar* pToolBar = NULL;
    CQXPControlEdit* pEdit = NULL;
    CQXPControlComboBox* pCombo = NULL;
    CQXPControlComboBox* pListCombo = NULL;
};

// ---------------------------------------------------------------------------
// The text box

TEST_F(EditComboTest, EditWindowIsMadeOnTheBarInsideTheControl)
{
    // The control makes a real edit window, which must exist, be a child of the toolbar, and be
    // visible.
    CQXPEdit* pWnd = pEdit->GetEditCtrl();
    ASSERT_NE(nullptr, pWnd);
    ASSERT_TRUE(::IsWindow(pWnd->GetSafeHwnd()));
    EXPECT_EQ(pToolBar->GetSafeHwnd(), ::GetParent(pWnd->GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(pWnd->GetSafeHwnd()));
    EXPECT_TRUE(pWnd->IsKindOf(RUNTIME_CLASS(CQXPEdit)));
    CRect rcWnd;
    ::GetWindowRect(pWnd->GetSafeHwnd(), &rcWnd);
    ::MapWindowPoints(NULL, pToolBar->GetSafeHwnd(), (LPPOINT)&rcWnd, 2);
    CRect rcControl = pEdit->GetRect();
    // The window sits inside the control's rectangle, inset by 4 pixels on the left and 3 on the
    // other sides, in toolbar coordinates. A control from (100, 2) to (220, 24) gives a window
    // from (104, 5) to (217, 21).
    EXPECT_EQ(rcControl.left + 4, rcWnd.left);
    EXPECT_EQ(rcControl.top + 3, rcWnd.top);
    EXPECT_EQ(rcControl.right - 3, rcWnd.right);
    EXPECT_EQ(rcControl.bottom - 3, rcWnd.bottom);
    // Tooltips of the bar work over the box.
    EXPECT_EQ(1, ::SendMessageA(pWnd->GetSafeHwnd(), WM_TOOLTIP_FORWARDTOPARENT, 0, 0));

    // Hidden with the control, destroyed when it leaves its bar (the text
    // stays with the control).
    pEdit->SetEditText("kept");
    // A hide flag on the control hides its window, and clearing the flags with 0 shows it again.
    pEdit->SetHideFlags(qxpHideGeneric);
    EXPECT_FALSE(::IsWindowVisible(pWnd->GetSafeHwnd()));
    pEdit->SetHideFlags(0);
    EXPECT_TRUE(::IsWindowVisible(pWnd->GetSafeHwnd()));
    // The handle is kept so that the test can check the window after the control has left the bar.
    HWND hWnd = pWnd->GetSafeHwnd();
    // The extra reference keeps the control alive through Remove, so its text can be read
    // afterwards. It is dropped at the end and the pointer is cleared, so the test does not use
    // the control again.
    pEdit->InternalAddRef();
    pToolBar->GetControls()->Remove(pEdit);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_STREQ("kept", pEdit->GetEditText().GetString());
    pEdit->InternalRelease();
    pEdit = NULL;
}

// The box's tooltip is its control's: the real pointer resting on the edit
// window itself (not on the bar around it) brings the control's tip up in
// the manager's one tooltip window, and a key typed into the box takes it
// down again.
TEST_F(EditComboTest, RestingOnTheTextBoxShowsItsControlsTooltip)
{
    // Both controls get tooltips, so the loop can check that each box shows its own control's
    // text.
    pEdit->SetTooltip("Find text");
    pCombo->SetTooltip("Find in list");
    // With screen tips on and accelerator tips off, the test expects the shown text to equal the
    // tooltip exactly.
    pBars->GetOptions()->m_bToolBarScreenTips = TRUE;
    pBars->GetOptions()->m_bToolBarAccelTips = FALSE;
    // Both controls convert to CQXPEditBox, so one loop can drive the text box and the combo
    // alike.
    const struct {
        CQXPEditBox* pBox;
        const char* text;
    } boxes[] = {{pEdit, "Find text"}, {pCombo, "Find in list"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.text);
        // Takes the box's edit window, or null when there is none; the visibility assert then
        // fails at once for a missing window.
        HWND hWndEdit = b.pBox->GetEditCtrl() ? b.pBox->GetEditCtrl()->GetSafeHwnd() : NULL;
        ASSERT_TRUE(::IsWindowVisible(hWndEdit));
        ::SetForegroundWindow(frame.GetSafeHwnd());
        ::SetFocus(frame.GetSafeHwnd());
        PumpPending();
        CRect rcEdit;
        ::GetWindowRect(hWndEdit, &rcEdit);
        CPoint ptEdit = rcEdit.CenterPoint();
        // Off the bar first, then resting on the text box.
        qmtest::MouseEventAt(CPoint(ptEdit.x, rcEdit.bottom + 200), MOUSEEVENTF_MOVE);
        PumpUntil([&] { return qmtest::ShownBarTip(pToolBar) == NULL; }, 1500);
        qmtest::MouseEventAt(ptEdit, MOUSEEVENTF_MOVE);
        // Makes sure the edit window itself is topmost at that point, so the tip comes from
        // hovering the box and not the bar around it.
        ASSERT_EQ(hWndEdit, ::WindowFromPoint(ptEdit)) << "the pointer is over the edit window";
        ASSERT_TRUE(PumpUntil([&] { return qmtest::ShownBarTipText(pToolBar) == b.text; }, 5000))
            << "shown: \"" << qmtest::ShownBarTipText(pToolBar) << "\"";
        // Returns the toolbar's shown tip window, whose owner is expected to be the frame.
        HWND hTip = qmtest::ShownBarTip(pToolBar);
        EXPECT_EQ(frame.GetSafeHwnd(), ::GetWindow(hTip, GW_OWNER)) << "the manager's tooltip window";
        // A screenshot is taken for the text box only. It covers the union of the bar and the tip,
        // inflated by 4 pixels, and is saved in a screenshots folder beside the binary folder.
        // CreateDirectoryA failing because the folder exists is not checked.
        if (b.pBox == pEdit) {
            // For review: the bar with the tip under the pointer.
            CRect rcShot, rcTip;
            ::GetWindowRect(pToolBar->GetSafeHwnd(), &rcShot);
            ::GetWindowRect(hTip, &rcTip);
            rcShot.UnionRect(rcShot, rcTip);
            rcShot.InflateRect(4, 4);
            std::string strDir = std::string(QM_BIN_DIR) + "/../screenshots";
            ::CreateDirectoryA(strDir.c_str(), NULL);
            EXPECT_TRUE(qmtest::SaveScreenPng(rcShot, strDir + "/commandbars-edit-tooltip.png"));
        }

        // A key typed into the box puts the tip away.
        FocusEdit(hWndEdit);
        ASSERT_EQ(hWndEdit, ::GetFocus());
        PressKey('A');
        EXPECT_TRUE(PumpUntil([&] { return qmtest::ShownBarTip(pToolBar) == NULL; }, 1500));
        ::SetFocus(frame.GetSafeHwnd());
        PumpPending();
    }
    // The pointer was moved for real, so it is parked with the test helper after both boxes.
    qmtest::ParkPointer();
    PumpPending();
}

TEST_F(EditComboTest, TypingNotifiesTheFrameAndEnterExecutesWithTheText)
{
    // A click on the control's centre is posted to the toolbar; the focus must then reach the
    // box's own window within the pump's wait.
    HWND hWndEdit = pEdit->GetEditCtrl()->GetSafeHwnd();
    // A click on the control puts the focus into its box.
    ClickBar(pEdit->GetRect().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == hWndEdit; }));
    EXPECT_TRUE(pEdit->IsFocused());
    // While the box has the focus, the toolbar is in tracking mode, and exactly one box counts as
    // focused.
    EXPECT_TRUE(pToolBar->IsTrackingMode());
    EXPECT_EQ(1, frame.Count(ID_FIND_EDIT, EN_SETFOCUS));
    EXPECT_EQ(1, QxpGetFocusedEditCount());

    // "12" is two separate key presses, which is why exactly two EN_CHANGE notices are expected.
    TypeText("12");
    ASSERT_TRUE(PumpUntil([&] { return pEdit->GetEditText() == "12"; }));
    EXPECT_EQ(2, frame.Count(ID_FIND_EDIT, EN_CHANGE)) << "one change per key";
    // Letters are typed, not taken as the bar's mnemonics.
    TypeText("x");
    ASSERT_TRUE(PumpUntil([&] { return pEdit->GetEditText() == "12x"; }));
    // Backspace removes the x, so the text is back to "12" before Enter.
    PressKey(VK_BACK);
    ASSERT_TRUE(PumpUntil([&] { return pEdit->GetEditText() == "12"; }));

    // Enter runs the command. The handler reads "12", after which the box gives up the focus,
    // tracking mode ends and no keyboard hook stays installed.
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    ASSERT_EQ(1u, frame.commands.size());
    EXPECT_EQ((UINT)ID_FIND_EDIT, frame.commands[0]);
    EXPECT_STREQ("12", frame.textAtCommand[0].GetString()) << "the handler reads the typed text";
    EXPECT_EQ(1, frame.Count(ID_FIND_EDIT, QXP_CN_EXECUTE));
    // The box let the focus go back and the bar stopped taking keys.
    EXPECT_FALSE(pEdit->IsFocused());
    EXPECT_NE(hWndEdit, ::GetFocus());
    EXPECT_EQ(1, frame.Count(ID_FIND_EDIT, EN_KILLFOCUS));
    EXPECT_FALSE(pToolBar->IsTrackingMode());
    EXPECT_EQ(0, CKeyboardHook::Instance()->GetCount());
    EXPECT_EQ(0, QxpGetFocusedEditCount());
    EXPECT_STREQ("12", pEdit->GetEditText().GetString());
}

// Letters of any script typed into the box are what the box holds and what
// the frame reads (the process speaks UTF-8): never question marks.
TEST_F(EditComboTest, LettersOfEveryScriptAreTypedIntoTheBox)
{
    // The box is focused by a click, as a user would focus it, before the wide strings are typed.
    HWND hWndEdit = pEdit->GetEditCtrl()->GetSafeHwnd();
    ClickBar(pEdit->GetRect().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == hWndEdit; }));
    const struct {
        const wchar_t* typed;
        const char* utf8;
    } cases[] = {
        {L"\u0412\u0441\u0451", "\xD0\x92\xD1\x81\xD1\x91"}, // Cyrillic
        {L"\u65E5\u672C", "\xE6\x97\xA5\xE6\x9C\xAC"},       // CJK
        {L"a\u00E9\u03A9", "a\xC3\xA9\xCE\xA9"},             // Latin-1 and Greek
    };
    for (const auto& c : cases) {
        // Each case starts from an empty box, and the whole text is selected, so the typed text
        // replaces whatever is there.
        pEdit->SetEditText("");
        PumpPending();
        ::SendMessageA(hWndEdit, EM_SETSEL, 0, -1);
        // qmtest::TypeText takes a wide string and types the characters themselves. This differs
        // from the local TypeText, which only maps characters to key codes.
        qmtest::TypeText(c.typed);
        // Pumps the way the program does until the box's UTF-8 text equals the expected bytes. The
        // trailing message prints both sides when they differ.
        EXPECT_TRUE(qmtest::PumpLikeTheProgramUntil([&] { return pEdit->GetEditText() == c.utf8; }))
            << "typed " << c.utf8 << ", the box holds " << pEdit->GetEditText().GetString();
    }
    // After the loop the box holds the last case, so the handler is expected to read that case's
    // bytes.
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    EXPECT_STREQ(cases[2].utf8, frame.textAtCommand[0].GetString()) << "the handler reads the typed text";
}

TEST_F(EditComboTest, EscRestoresTheTextOfTheFocusAndTheHintComesBack)
{
    // The hint is set and laid out; while the box is empty, GetEditText reports the hint and
    // GetEditTextWithoutHint reports "".
    pEdit->SetEditHint("Find text");
    Relayout();
    HWND hWndEdit = pEdit->GetEditCtrl()->GetSafeHwnd();
    EXPECT_STREQ("Find text", pEdit->GetEditText().GetString()) << "the empty box shows its hint";
    EXPECT_STREQ("", pEdit->GetEditTextWithoutHint().GetString());
    EXPECT_TRUE(pEdit->IsHintShown());

    // Focusing the box removes the hint from its text, so typing starts from an empty field.
    FocusEdit(hWndEdit);
    ASSERT_TRUE(pEdit->IsFocused());
    EXPECT_STREQ("", pEdit->GetEditText().GetString()) << "focus clears the hint";
    TypeText("ab");
    ASSERT_TRUE(PumpUntil([&] { return pEdit->GetEditText() == "ab"; }));
    // Esc restores the text the box had when it got the focus. That text was empty here, so the
    // hint shows again and no command runs.
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !pEdit->IsFocused(); }));
    EXPECT_TRUE(pEdit->IsHintShown()) << "the text at focus was empty";
    EXPECT_STREQ("", pEdit->GetEditTextWithoutHint().GetString());
    EXPECT_TRUE(frame.commands.empty()) << "Esc executes nothing";
    EXPECT_FALSE(pToolBar->IsTrackingMode());

    // With text at focus, Esc brings that text back.
    pEdit->SetEditText("keep");
    FocusEdit(hWndEdit);
    TypeText("zz");
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !pEdit->IsFocused(); }));
    EXPECT_STREQ("keep", pEdit->GetEditText().GetString());

    // Losing the focus executes nothing and keeps the typed text.
    FocusEdit(hWndEdit);
    TypeText("q");
    ::SetFocus(frame.GetSafeHwnd());
    PumpPending();
    EXPECT_FALSE(pEdit->IsFocused());
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_EQ(0, CKeyboardHook::Instance()->GetCount());
}

TEST_F(EditComboTest, RightClickMenuCutsCopiesAndPastes)
{
    pEdit->SetEditText("hello");
    HWND hWndEdit = pEdit->GetEditCtrl()->GetSafeHwnd();
    FocusEdit(hWndEdit);
    ASSERT_TRUE(pEdit->IsFocused());
    // Down and Enter in the menu: its first item, Cut.
    frame.PostMessage(WM_KEYDOWN, VK_DOWN, 0);
    frame.PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    frame.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0); // ends a menu that did not close
    ::SendMessageA(hWndEdit, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    PumpPending();
    // The whole text is expected to have been selected before the cut, so the box becomes empty.
    EXPECT_STREQ("", pEdit->GetEditText().GetString()) << "the whole text was selected and cut";
    EXPECT_TRUE(pEdit->IsFocused()) << "the menu does not end the editing";
    EXPECT_EQ(1, QxpGetFocusedEditCount());
    EXPECT_TRUE(pEdit->GetEditCtrl()->IsEditCommandEnabled(57637)) << "the cut text is on the clipboard";
    EXPECT_FALSE(pEdit->GetEditCtrl()->IsEditCommandEnabled(57634)) << "nothing left to copy";

    // Up from nothing and Enter: the last item, Paste.
    frame.PostMessage(WM_KEYDOWN, VK_UP, 0);
    frame.PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    frame.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0); // ends a menu that did not close
    ::SendMessageA(hWndEdit, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    PumpPending();
    EXPECT_STREQ("hello", pEdit->GetEditText().GetString());
    // The menu's commands are handled inside the box and none reaches the frame's OnCommand.
    EXPECT_TRUE(frame.commands.empty()) << "the menu's commands stay in the box";
}

TEST_F(EditComboTest, TheBoxTakesTheFramesEditCommands)
{
    CQXPEdit* pWnd = pEdit->GetEditCtrl();
    pEdit->SetEditText("hello world");
    // Routes a command id through the box's own OnCmdMsg and returns whether the box handled it.
    // This is how the frame's edit commands reach a focused box.
    auto run = [&](UINT nID) { return pWnd->OnCmdMsg(nID, CN_COMMAND, NULL, NULL); };
    // Reads the box's selection as a start and end pair through EM_GETSEL.
    auto sel = [&]() {
        DWORD s = 0, e = 0;
        pWnd->SendMessage(EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
        return std::make_pair((int)s, (int)e);
    };
    pWnd->SendMessage(EM_SETSEL, 0, 0);
    EXPECT_FALSE(pWnd->IsEditCommandEnabled(57634)) << "copy needs a selection";
    EXPECT_TRUE(run(57642)); // select all
    // 11 is the length of "hello world", so the selection runs from 0 to 11.
    EXPECT_EQ(std::make_pair(0, 11), sel());
    EXPECT_TRUE(pWnd->IsEditCommandEnabled(57634));
    // Selecting 0 to 6 covers "hello " with its space, so deleting it leaves "world". Undo then
    // restores the whole text.
    pWnd->SendMessage(EM_SETSEL, 0, 6);
    EXPECT_TRUE(run(57632)); // delete
    EXPECT_STREQ("world", pEdit->GetEditText().GetString());
    EXPECT_TRUE(pWnd->IsEditCommandEnabled(57643));
    EXPECT_TRUE(run(57643)); // undo
    EXPECT_STREQ("hello world", pEdit->GetEditText().GetString());
    // A read-only box offers copy only.
    pEdit->SetReadOnly(TRUE);
    pWnd->SendMessage(EM_SETSEL, 0, 5);
    EXPECT_TRUE(pWnd->IsEditCommandEnabled(57634));
    EXPECT_FALSE(pWnd->IsEditCommandEnabled(57635));
    EXPECT_FALSE(pWnd->IsEditCommandEnabled(57632));
    EXPECT_FALSE(pWnd->IsEditCommandEnabled(57637));
    // An id the box does not know returns FALSE, leaving the command for the frame.
    EXPECT_FALSE(run(40000)) << "other commands go on to the frame";
}

TEST_F(EditComboTest, SettingTheSameTextTwiceChangesTheWindowOnce)
{
    // The box is focused first, and the notices are cleared after that, so only the changes made
    // by SetEditText are counted.
    FocusEdit(pEdit->GetEditCtrl()->GetSafeHwnd());
    frame.notices.clear();
    pEdit->SetEditText("alpha");
    PumpPending();
    EXPECT_EQ(1, frame.Count(ID_FIND_EDIT, EN_CHANGE));
    // Setting identical text again is expected to leave the window alone, so the EN_CHANGE count
    // stays at 1.
    pEdit->SetEditText("alpha");
    PumpPending();
    EXPECT_EQ(1, frame.Count(ID_FIND_EDIT, EN_CHANGE));
}

TEST_F(EditComboTest, TextQueriesReturnExactlyTheTextsLength)
{
    // The cases cover an empty text, one character, inner spaces, trailing spaces and multibyte
    // UTF-8 texts, where the byte count is larger than the character count.
    struct Case {
        const char* text;
    } cases[] = {{""},
                 {"a"},
                 {"find me"},
                 {"a rather longer text with spaces at the end   "},
                 // Letters beyond ASCII: more bytes than characters.
                 {"\xD0\x92\xD1\x81\xD1\x91 \xD1\x81\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\xD1\x8C"},
                 {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
                 {"caf\xC3\xA9 \xF0\x9F\x98\x80"}};
    for (const Case& c : cases) {
        pEdit->SetEditText(c.text);
        // Read back from the window, not the cache.
        pEdit->m_bTextDirty = TRUE;
        CString str = pEdit->GetEditText();
        // The length is compared in bytes: strlen counts UTF-8 bytes, and the CString must hold
        // exactly that many, with nothing in front of its terminator.
        EXPECT_EQ((int)strlen(c.text), str.GetLength()) << c.text;
        EXPECT_EQ((size_t)str.GetLength(), strlen(str.GetString())) << "no characters past the text";
        EXPECT_STREQ(c.text, str.GetString());
    }
}

TEST_F(EditComboTest, SpinButtonsStepToTheNextMultipleOfTheCount)
{
    // Spinning up adds the count and rounds up to a multiple of it, and spinning down subtracts
    // and rounds down. 12 by 5 up gives 17, rounded up to 20; down gives 7, rounded down to 5; -3
    // up gives 2, rounded to 5; 7 by 20 up gives 27, rounded to 40. Text that is not a number
    // counts as 0, so "abc" up by 1 gives 1. Past the int range the value stops at the last
    // multiple inside it: 2147483630 + 20 stops at 2147483640, and 99999999999 by 5 stops at
    // 2147483645.
    struct Case {
        const char* start;
        int count;
        int direction;
        const char* result;
    } cases[] = {
        {"12", 5, +1, "20"},
        {"12", 5, -1, "5"},
        {"abc", 1, +1, "1"},
        {"0", 1, -1, "-1"},
        {"-3", 5, +1, "5"},
        {"7", 20, +1, "40"},
        // At the ends of the number range the value stops there (at the last
        // multiple of the step inside it) instead of running over to the
        // other end.
        {"2147483647", 1, +1, "2147483647"},
        {"-2147483648", 1, -1, "-2147483648"},
        {"2147483000", 1000, +1, "2147483000"},
        {"2147483630", 20, +1, "2147483640"},
        {"-2147483000", 1000, -1, "-2147483000"},
        {"99999999999", 5, +1, "2147483645"},
    };
    for (const Case& c : cases) {
        pEdit->SetEditText(c.start);
        frame.notices.clear();
        // Spin is called directly, and each call must send exactly two notices: the spin direction
        // first, then the execute.
        pEdit->Spin(c.count, c.direction);
        EXPECT_STREQ(c.result, pEdit->GetEditText().GetString()) << c.start << " by " << c.count;
        std::vector<UINT> codes = frame.Codes(ID_FIND_EDIT);
        ASSERT_EQ(2u, codes.size());
        EXPECT_EQ((UINT)(c.direction > 0 ? QXP_CN_SPINUP : QXP_CN_SPINDOWN), codes[0]);
        EXPECT_EQ((UINT)QXP_CN_EXECUTE, codes[1]);
    }
    // The owner may take the spin over.
    frame.lSpinAnswer = 1;
    pEdit->SetEditText("3");
    pEdit->Spin(1, +1);
    EXPECT_STREQ("3", pEdit->GetEditText().GetString());
}

TEST_F(EditComboTest, SpinButtonsAnswerTheMouseAndTheArrowKeys)
{
    // Turning the spin buttons on changes the layout, so the bar is laid out again before
    // rectangles are read.
    pEdit->ShowSpinButtons(TRUE);
    Relayout();
    ASSERT_TRUE(pEdit->HasSpinButtons());
    CRect rcWnd;
    ::GetWindowRect(pEdit->GetEditCtrl()->GetSafeHwnd(), &rcWnd);
    ::MapWindowPoints(NULL, pToolBar->GetSafeHwnd(), (LPPOINT)&rcWnd, 2);
    // The edit window ends 20 pixels short of the control's right edge, which is the room the spin
    // buttons take.
    EXPECT_EQ(pEdit->GetRect().right - 20, rcWnd.right) << "the box leaves room for the buttons";

    pEdit->SetEditText("10");
    CRect rcSpin = pEdit->GetSpinRect();
    // A click two pixels inside the top of the spin area steps up by 1 (10 to 11), and one two
    // pixels inside the bottom steps down again.
    ClickBar(CPoint(rcSpin.CenterPoint().x, rcSpin.top + 2));
    ASSERT_TRUE(PumpUntil([&] { return pEdit->GetEditText() == "11"; }));
    ClickBar(CPoint(rcSpin.CenterPoint().x, rcSpin.bottom - 2));
    ASSERT_TRUE(PumpUntil([&] { return pEdit->GetEditText() == "10"; }));
    PumpPending();
    // After the clicks no button stays pressed and no window keeps the mouse capture.
    EXPECT_EQ(0, pEdit->GetSpinPressed());
    EXPECT_EQ(nullptr, ::GetCapture());

    // With the box focused, Up twice and Down once step 10 to 12 and then to 11. The focus stays
    // in the box.
    FocusEdit(pEdit->GetEditCtrl()->GetSafeHwnd());
    PressKey(VK_UP);
    PressKey(VK_UP);
    ASSERT_TRUE(PumpUntil([&] { return pEdit->GetEditText() == "12"; }));
    PressKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return pEdit->GetEditText() == "11"; }));
    EXPECT_TRUE(pEdit->IsFocused()) << "the arrows spin, they do not leave the box";
}

// ---------------------------------------------------------------------------
// The combo box

TEST_F(EditComboTest, DropDownListOpensAsAPopupSizedByItsRows)
{
    // The list is fetched once and used for every case, and ResetContent empties it before each
    // case is refilled.
    CQXPControlComboBoxList* pList = pListCombo->GetComboList();
    ASSERT_NE(nullptr, pList);
    struct Case {
        int items;
        int rowsShown;
    } cases[] = {{0, 1}, {3, 3}, {15, 12}};
    for (const Case& c : cases) {
        pListCombo->ResetContent();
        for (int i = 0; i < c.items; i++) {
            CString s;
            s.Format("item %d", i);
            pListCombo->AddString(s);
        }
        frame.notices.clear();
        // The counter is remembered, so the check expects exactly one more opening per drop.
        int nOpening = frame.nPopupOpening;
        ClickBar(DropButton(pListCombo));
        ASSERT_TRUE(PumpUntil([&] { return pListCombo->IsDroppedDown() != FALSE; })) << c.items;
        HWND hWndList = pList->GetSafeHwnd();
        EXPECT_TRUE(::IsWindowVisible(hWndList));
        EXPECT_EQ(nOpening + 1, frame.nPopupOpening) << "the site hears the popup open";
        char szClass[32] = "";
        ::GetClassNameA(hWndList, szClass, sizeof(szClass));
        EXPECT_STREQ("ListBox", szClass);
        CRect rcList;
        ::GetWindowRect(hWndList, &rcList);
        // Height is the item height times the rows shown plus 4. With 16-pixel items and three
        // rows that is 52.
        EXPECT_EQ(pList->GetItemHeight() * c.rowsShown + 4, rcList.Height()) << c.items;
        EXPECT_EQ(pListCombo->GetRect().Width(), rcList.Width());
        CRect rcControl = pListCombo->GetRect();
        ::MapWindowPoints(pToolBar->GetSafeHwnd(), NULL, (LPPOINT)&rcControl, 2);
        EXPECT_EQ(rcControl.bottom, rcList.top) << "placed under the control";
        EXPECT_EQ(1, frame.Count(ID_LIST_COMBO, CBN_DROPDOWN));

        // A second click on the button closes it.
        ClickBar(DropButton(pListCombo));
        ASSERT_TRUE(PumpUntil([&] { return !pListCombo->IsDroppedDown(); }));
        EXPECT_FALSE(::IsWindowVisible(hWndList));
        EXPECT_EQ(1, frame.Count(ID_LIST_COMBO, CBN_SELENDCANCEL));
        EXPECT_EQ(1, frame.Count(ID_LIST_COMBO, CBN_CLOSEUP));
        EXPECT_TRUE(frame.commands.empty());
    }
    // No mouse tracking is left behind after all the cases.
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
}

// Docked at a side the text and combo boxes hide (their windows too) and
// the bar stays as narrow as its buttons; back across the top they show.
TEST_F(EditComboTest, OnASideBarTheBoxesHideAndTheBarStaysNarrow)
{
    AddItems(pListCombo, {"ANSI", "UTF-8"});
    // Two plain buttons are added after the boxes (ids 40111 and 40112), so the side bar has
    // something to size to once the boxes are hidden.
    const UINT ids[] = {ID_FIND_EDIT + 10, ID_FIND_EDIT + 11};
    for (UINT nId : ids)
        pToolBar->GetControls()->Add(qxpControlButton, (int)nId);
    Relayout();
    HWND hWndEdit = pEdit->GetEditCtrl()->GetSafeHwnd();
    HWND hWndCombo = pCombo->GetEditCtrl()->GetSafeHwnd();
    ASSERT_TRUE(::IsWindowVisible(hWndEdit));
    ASSERT_TRUE(::IsWindowVisible(hWndCombo));

    // Docking on the left sets the docking-position hide flag on all three box controls, and their
    // windows disappear as well.
    ASSERT_TRUE(pToolBar->DockTo(qxpBarLeft));
    Relayout();
    for (CQXPControl* pControl : {(CQXPControl*)pEdit, (CQXPControl*)pCombo, (CQXPControl*)pListCombo}) {
        EXPECT_EQ((DWORD)qxpHideDockingPosition, pControl->GetHideFlags() & qxpHideDockingPosition);
        EXPECT_FALSE(pControl->IsVisible(0));
    }
    EXPECT_FALSE(::IsWindowVisible(hWndEdit));
    EXPECT_FALSE(::IsWindowVisible(hWndCombo));
    CRect rcBar;
    ::GetWindowRect(pToolBar->GetSafeHwnd(), &rcBar);
    int nButton = pToolBar->GetControls()->FindControl(ID_FIND_EDIT + 10)->GetRect().Width();
    // The bar must come out narrower than one button's width plus 20 pixels, which a box's width
    // would exceed.
    EXPECT_LT(rcBar.Width(), nButton + 20) << "as narrow as a button, not as wide as a box";

    // Docking back on top clears that flag, and the controls and their windows show again.
    ASSERT_TRUE(pToolBar->DockTo(qxpBarTop));
    Relayout();
    for (CQXPControl* pControl : {(CQXPControl*)pEdit, (CQXPControl*)pCombo, (CQXPControl*)pListCombo}) {
        EXPECT_EQ(0u, pControl->GetHideFlags() & qxpHideDockingPosition);
        EXPECT_TRUE(pControl->IsVisible(0));
    }
    EXPECT_TRUE(::IsWindowVisible(hWndEdit));
    EXPECT_TRUE(::IsWindowVisible(hWndCombo));
}

// A combo box made by its type through the collection keeps the list its
// constructor made: the items go into it and a click drops them.
TEST_F(EditComboTest, AComboAddedByItsTypeKeepsItsList)
{
    // An id used by no other control in the fixture, so its command and notices stay apart from
    // the others.
    const int ID_TYPED_COMBO = 40104;
    CQXPControlComboBox* pTyped =
        dynamic_cast<CQXPControlComboBox*>(pToolBar->GetControls()->Add(qxpControlComboBox, ID_TYPED_COMBO));
    ASSERT_NE(nullptr, pTyped);
    pTyped->SetDropDown(FALSE);
    ASSERT_NE(nullptr, pTyped->GetComboList());
    // The combo's command bar is the same object as its list, which is what makes the drop open
    // that list.
    EXPECT_EQ(pTyped->GetComboList(), pTyped->GetCommandBar()) << "its drop-down is its list";
    // AddString returns each new item's index, counting up from 0 in the order the items are
    // added.
    EXPECT_EQ(0, pTyped->AddString("first"));
    EXPECT_EQ(1, pTyped->AddString("second"));
    EXPECT_EQ(2, pTyped->AddString("third"));
    Relayout();
    ASSERT_TRUE(pTyped->IsVisible(0));

    // The drop button point is turned into screen coordinates, because qmtest::ClickAt clicks with
    // the real mouse.
    CPoint pt = DropButton(pTyped);
    ::ClientToScreen(pToolBar->GetSafeHwnd(), &pt);
    qmtest::ClickAt(pt);
    ASSERT_TRUE(PumpUntil([&] { return pTyped->IsDroppedDown() != FALSE; }));
    HWND hWndList = pTyped->GetComboList()->GetSafeHwnd();
    ASSERT_TRUE(::IsWindowVisible(hWndList));
    ASSERT_EQ(3, (int)::SendMessageA(hWndList, LB_GETCOUNT, 0, 0));
    const char* expected[] = {"first", "second", "third"};
    for (int i = 0; i < 3; i++) {
        char sz[32] = "";
        ::SendMessageA(hWndList, LB_GETTEXT, i, (LPARAM)sz);
        EXPECT_STREQ(expected[i], sz);
    }
    CRect rcList;
    ::GetWindowRect(hWndList, &rcList);
    // Three items are three rows: item height times 3 plus the 4 pixels of edge.
    EXPECT_EQ(pTyped->GetComboList()->GetItemHeight() * 3 + 4, rcList.Height()) << "three rows dropped";
    // A second real click on the same point closes the list.
    qmtest::ClickAt(pt);
    ASSERT_TRUE(PumpUntil([&] { return !pTyped->IsDroppedDown(); }));
}

// The colour the display shows at a screen point.
COLORREF ScreenPixel(CPoint pt)
{
    // Captures a one-pixel rectangle of the screen. The first pixel's bytes are read as blue,
    // green and red, in that order. It returns CLR_INVALID when the capture fails or gives fewer
    // than 4 bytes.
    std::vector<BYTE> bits;
    RECT rc = {pt.x, pt.y, pt.x + 1, pt.y + 1};
    if (!qmtest::CaptureScreenBits(rc, bits) || bits.size() < 4)
        return CLR_INVALID;
    return RGB(bits[2], bits[1], bits[0]);
}

// An owner-drawn list is made on the frame and becomes a popup it owns;
// each item shows its picture (ListIconId + its index) before the text,
// the selected one on the menus' selection colour.
TEST_F(EditComboTest, AnOwnerDrawnListShowsThePictureOfEachItem)
{
    // The first picture id; item i draws the picture registered as kFirstIcon plus i, so item 0 is
    // red and item 1 is blue.
    const int kFirstIcon = 47000;
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 0, 200)};
    for (int i = 0; i < 2; i++) {
        // Each solid-colour icon is registered at 16 by 16 under its id, and the local handle is
        // destroyed after SetIcon.
        HICON hIcon = qmtest::SolidIcon(colours[i]);
        ASSERT_TRUE(pBars->GetImageManager()->SetIcon(hIcon, kFirstIcon + i, 16, 16));
        ::DestroyIcon(hIcon);
    }
    CQXPControlComboBoxList* pList = pListCombo->GetComboList();
    ASSERT_NE(nullptr, pList);
    // Owner-drawn fixed-height rows are what make the list draw pictures before the text.
    pList->SetListStyle(LBS_OWNERDRAWFIXED);
    pList->SetListIconId(kFirstIcon);
    AddItems(pListCombo, {"red", "blue"});
    // Item 1 is selected before the drop, so the list opens with the blue row selected.
    pListCombo->SetCurSel(1);
    Relayout();
    CPoint pt = DropButton(pListCombo);
    ::ClientToScreen(pToolBar->GetSafeHwnd(), &pt);
    qmtest::ClickAt(pt);
    ASSERT_TRUE(PumpUntil([&] { return pListCombo->IsDroppedDown() != FALSE; }));
    HWND hWndList = pList->GetSafeHwnd();
    ASSERT_TRUE(::IsWindowVisible(hWndList));
    EXPECT_TRUE(::GetWindowLongPtrA(hWndList, GWL_STYLE) & LBS_OWNERDRAWFIXED);
    EXPECT_TRUE(::GetWindowLongPtrA(hWndList, GWL_STYLE) & WS_POPUP);
    // The list is a popup window whose owner is the frame, not a child of the toolbar.
    EXPECT_EQ(frame.GetSafeHwnd(), ::GetWindow(hWndList, GW_OWNER));
    ASSERT_EQ(2, (int)::SendMessageA(hWndList, LB_GETCOUNT, 0, 0));
    ::SendMessageA(hWndList, LB_SETCURSEL, 1, 0);
    ::RedrawWindow(hWndList, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The new popup reaches the display after a while: until then it shows
    // nothing of its own (white, or black before its first picture). Wait
    // for the first row's background, then for a still picture while the
    // list's own messages are handled (it reaches the display only then).
    const COLORREF clrWindow = pToolBar->GetPaintManager()->GetColor(COLOR_WINDOW);
    CRect rcFirst;
    ::SendMessageA(hWndList, LB_GETITEMRECT, 0, (LPARAM)&rcFirst);
    // A point 4 pixels inside the first row's right edge at mid-height lies on the row's
    // background, away from the picture and the text.
    CPoint ptFirstBack(rcFirst.right - 4, rcFirst.CenterPoint().y);
    ::ClientToScreen(hWndList, &ptFirstBack);
    // Waits until that point shows the window colour, meaning the list's own drawing has reached
    // the screen; the result is not checked. Then it waits until the picture stops changing.
    PumpUntil([&] { return ScreenPixel(ptFirstBack) == clrWindow; });
    qmtest::PumpUntilStillWindow(hWndList);
    COLORREF backs[2];
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        CRect rcItem;
        ::SendMessageA(hWndList, LB_GETITEMRECT, i, (LPARAM)&rcItem);
        // Each row is 20 pixels high: a 16-pixel icon plus 4.
        EXPECT_EQ(20, rcItem.Height()) << "an icon and 4 pixels";
        // Two pixels of margin and then half of a 16-pixel icon lands in the middle of the item's
        // picture.
        CPoint ptIcon(rcItem.left + 2 + 8, rcItem.CenterPoint().y);
        CPoint ptBack(rcItem.right - 4, rcItem.CenterPoint().y);
        ::ClientToScreen(hWndList, &ptIcon);
        ::ClientToScreen(hWndList, &ptBack);
        COLORREF clrIcon = ScreenPixel(ptIcon);
        backs[i] = ScreenPixel(ptBack);
        EXPECT_EQ(colours[i], clrIcon) << "the item's picture";
    }
    // Row 0 is not selected and shows the window colour, and the selected row 1 must show a
    // different background.
    EXPECT_NE(backs[0], backs[1]) << "the selected item stands out";
    EXPECT_EQ(clrWindow, backs[0]);
    qmtest::SaveWindowShot(hWndList, QM_BIN_DIR, "combo-owner-drawn-list.png");
    qmtest::ClickAt(pt);
    ASSERT_TRUE(PumpUntil([&] { return !pListCombo->IsDroppedDown(); }));
}

// The list reads as the frame: right to left with its scroll bar on the
// left when the frame is laid out right to left, else not.
TEST_F(EditComboTest, TheListReadsAsTheFrame)
{
    AddItems(pListCombo, {"one", "two"});
    // The three extended-style bits that make a list box read right to left and put its scroll bar
    // on the left.
    const LONG_PTR kRTLBits = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
    // Right to left is tried first, so the second pass also checks that the bits go away once the
    // frame's layout bit is removed.
    for (bool bRTL : {true, false}) {
        SCOPED_TRACE(bRTL ? "right to left" : "left to right");
        if (bRTL)
            frame.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        else
            frame.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
        Relayout();
        // Opening the drop by index, without a click, makes the list take its extended style from
        // the frame's current layout.
        ASSERT_TRUE(pToolBar->SetPopuped(pListCombo->GetIndex()));
        ASSERT_TRUE(PumpUntil([&] { return pListCombo->IsDroppedDown() != FALSE; }));
        LONG_PTR nExStyle = ::GetWindowLongPtrA(pListCombo->GetComboList()->GetSafeHwnd(), GWL_EXSTYLE);
        EXPECT_EQ(bRTL ? kRTLBits : 0, nExStyle & kRTLBits);
        // An index of -1 closes the open drop before the next pass.
        pToolBar->SetPopuped(-1);
        PumpPending();
    }
}

TEST_F(EditComboTest, PickingAnItemChangesTheSelectionAndExecutes)
{
    AddItems(pListCombo, {"ANSI", "UTF-8", "UTF-16", "Latin-1"});
    ClickBar(DropButton(pListCombo));
    ASSERT_TRUE(PumpUntil([&] { return pListCombo->IsDroppedDown() != FALSE; }));
    HWND hWndList = pListCombo->GetComboList()->GetSafeHwnd();
    frame.notices.clear();

    // The item under the mouse is selected; the release picks it.
    RECT rcItem;
    ::SendMessageA(hWndList, LB_GETITEMRECT, 2, (LPARAM)&rcItem);
    CPoint pt((rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2);
    ::SendMessageA(hWndList, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(2, (int)::SendMessageA(hWndList, LB_GETCURSEL, 0, 0));
    ::PostMessageA(hWndList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::PostMessageA(hWndList, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    PumpPending();

    ASSERT_EQ(1u, frame.commands.size());
    EXPECT_EQ((UINT)ID_LIST_COMBO, frame.commands[0]);
    EXPECT_EQ(2, frame.selAtCommand[0]) << "the handler sees the picked index";
    EXPECT_STREQ("UTF-16", frame.textAtCommand[0].GetString());
    EXPECT_EQ(2, pListCombo->GetCurSel());
    EXPECT_FALSE(pListCombo->IsDroppedDown());
    EXPECT_FALSE(::IsWindowVisible(hWndList));
    // Keeps only the codes of interest, in order, and ignores any other notices the combo sends.
    std::vector<UINT> codes = frame.Codes(ID_LIST_COMBO);
    std::vector<UINT> expected = {CBN_SELCHANGE, CBN_SELENDOK, QXP_CN_EXECUTE, CBN_CLOSEUP};
    std::vector<UINT> seen;
    for (UINT n : codes)
        if (std::find(expected.begin(), expected.end(), n) != expected.end())
            seen.push_back(n);
    // The close-up may come before or after the command reaches the frame;
    // the selection is always announced and accepted first.
    ASSERT_GE(seen.size(), 3u);
    // The selection change and its acceptance come first. Only the close-up and the execute may
    // change order.
    EXPECT_EQ((UINT)CBN_SELCHANGE, seen[0]);
    EXPECT_EQ((UINT)CBN_SELENDOK, seen[1]);
    EXPECT_EQ(1, frame.Count(ID_LIST_COMBO, CBN_CLOSEUP));
    EXPECT_EQ(0, frame.Count(ID_LIST_COMBO, CBN_SELENDCANCEL));
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
    EXPECT_EQ(0, CKeyboardHook::Instance()->GetCount());
}

// A list picked from opens again and works: it keeps its window and items
// (only hidden while closed), belongs to its control while open and to none
// while closed, and the next pick reaches the frame too.
TEST_F(EditComboTest, AListOpensAgainAfterAPickWithItsWindowAndItems)
{
    // Both combos are tested: the drop-down-list style and the drop-down with an edit window.
    for (CQXPControlComboBox* pControl : {pListCombo, pCombo}) {
        SCOPED_TRACE(pControl == pListCombo ? "drop-down list" : "drop-down");
        AddItems(pControl, {"ANSI", "UTF-8", "UTF-16", "Latin-1"});
        CQXPControlComboBoxList* pList = pControl->GetComboList();
        ASSERT_NE(nullptr, pList);
        // The list's handle is read once, so each reopening can be checked to use the same window.
        const HWND hWndList = pList->GetSafeHwnd();
        frame.commands.clear();
        frame.selAtCommand.clear();
        // Picking 2 and then 1 makes the second pick a real change of selection.
        for (int nPick : {2, 1}) {
            SCOPED_TRACE(nPick);
            ClickBar(DropButton(pControl));
            ASSERT_TRUE(PumpUntil([&] { return pControl->IsDroppedDown() != FALSE; }));
            EXPECT_EQ(hWndList, pList->GetSafeHwnd()) << "the same list window";
            EXPECT_TRUE(::IsWindowVisible(hWndList));
            EXPECT_EQ(4, (int)::SendMessageA(hWndList, LB_GETCOUNT, 0, 0));
            // While the list is open it points back to its control, and that pointer is null once
            // the list has closed.
            EXPECT_EQ(pControl, pList->m_pControlPopup);
            RECT rcItem;
            ::SendMessageA(hWndList, LB_GETITEMRECT, nPick, (LPARAM)&rcItem);
            CPoint pt((rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2);
            ::SendMessageA(hWndList, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
            ::PostMessageA(hWndList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
            ::PostMessageA(hWndList, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
            // Waits for both the list closing and the handler having run, since either may come
            // first.
            ASSERT_TRUE(PumpUntil([&] { return !pControl->IsDroppedDown() && !frame.selAtCommand.empty(); }));
            PumpPending();
            EXPECT_EQ(nPick, frame.selAtCommand.back());
            EXPECT_EQ(nPick, pControl->GetCurSel());
            ASSERT_TRUE(::IsWindow(hWndList)) << "closing keeps the list's window";
            EXPECT_FALSE(::IsWindowVisible(hWndList));
            EXPECT_EQ(nullptr, pList->m_pControlPopup) << "a closed list belongs to no control";
        }
        // Each control sent exactly one command per pick, two in all.
        EXPECT_EQ(2u, frame.commands.size());
        // Tracking mode is ended and the focus goes back to the frame, so the second control
        // starts like the first.
        pToolBar->SetTrackingMode(FALSE);
        ::SetFocus(frame.GetSafeHwnd());
        PumpPending();
    }
}

TEST_F(EditComboTest, SetCurSelWritesTheItemIntoTheFieldOnce)
{
    AddItems(pCombo, {"one", "two", "three"});
    // The notices are cleared after the items are added, so only what SetCurSel sends is counted.
    frame.notices.clear();
    // SetCurSel writes the item's text into both the control and its edit window. It sends a
    // selection change but no edit change.
    pCombo->SetCurSel(1);
    EXPECT_STREQ("two", pCombo->GetEditText().GetString());
    EXPECT_STREQ("two", pCombo->GetEditCtrl()->GetEditWindowText().GetString());
    EXPECT_EQ(1, frame.Count(ID_FIND_COMBO, CBN_SELCHANGE));
    EXPECT_EQ(0, frame.Count(ID_FIND_COMBO, CBN_EDITCHANGE)) << "the control's own write is no typing";
    // The same index again changes nothing and sends nothing.
    pCombo->SetCurSel(1);
    EXPECT_EQ(1, frame.Count(ID_FIND_COMBO, CBN_SELCHANGE)) << "unchanged selection, no notification";
    // Indexes outside the list select nothing and write an empty field.
    pCombo->SetCurSel(7);
    EXPECT_EQ(-1, pCombo->GetCurSel());
    EXPECT_STREQ("", pCombo->GetEditText().GetString());
}

TEST_F(EditComboTest, AnEmptyComboNeverAsksForItemMinusOne)
{
    // With no items, every query is answered with an empty string or -1, and no lookup asks for
    // item -1. The index arguments -1 and 0 both come back empty.
    EXPECT_EQ(0, pCombo->GetCount());
    EXPECT_EQ(-1, pCombo->GetCurSel());
    EXPECT_STREQ("", pCombo->GetListSelectedText().GetString());
    EXPECT_STREQ("", pCombo->GetLBText(-1).GetString());
    EXPECT_STREQ("", pCombo->GetLBText(0).GetString());
    EXPECT_EQ(-1, pCombo->FindString(-1, "a"));
    // Setting -1 and then 0 on an empty list leaves the selection at -1.
    pCombo->SetCurSel(-1);
    pCombo->SetCurSel(0);
    EXPECT_EQ(-1, pCombo->GetCurSel());

    // Keys and typing in an empty combo change nothing and crash nothing.
    FocusEdit(pCombo->GetEditCtrl()->GetSafeHwnd());
    ASSERT_TRUE(pCombo->IsFocused());
    // Arrow keys in a focused empty combo change nothing, and typing still reaches the field.
    PressKey(VK_DOWN);
    PressKey(VK_UP);
    TypeText("zz");
    ASSERT_TRUE(PumpUntil([&] { return pCombo->GetEditText() == "zz"; }));
    EXPECT_EQ(-1, pCombo->GetCurSel());
}

TEST_F(EditComboTest, AutoCompletionFillsAndSelectsTheTailWithoutReenteringItself)
{
    // With auto-completion on, typing a prefix fills in the first item that starts with it, in
    // list order.
    pCombo->SetAutoComplete(TRUE);
    AddItems(pCombo, {"abc", "abd", "xyz"});
    HWND hWndEdit = pCombo->GetEditCtrl()->GetSafeHwnd();
    FocusEdit(hWndEdit);
    ASSERT_TRUE(pCombo->IsFocused());
    frame.notices.clear();
    auto sel = [&]() {
        DWORD s = 0, e = 0;
        ::SendMessageA(hWndEdit, EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
        return std::make_pair((int)s, (int)e);
    };

    // Typing "a" completes to "abc", the first of "abc" and "abd", and selects "bc" from 1 to 3.
    PressKey('A');
    ASSERT_TRUE(PumpUntil([&] { return pCombo->GetEditText() == "abc"; }));
    EXPECT_EQ(std::make_pair(1, 3), sel()) << "the completed tail is selected";
    // Typing 'b' replaces the selected tail, leaving "ab", which is completed to "abc" again with
    // only "c" selected (2 to 3). The list follows with item 0.
    PressKey('B');
    ASSERT_TRUE(PumpUntil([&] { return pCombo->GetEditText() == "abc" && sel().first == 2; }));
    EXPECT_EQ(std::make_pair(2, 3), sel());
    EXPECT_EQ(0, pCombo->GetComboList()->GetCurSel()) << "the list follows the text";
    // One change notification per key: the completion's own edit change
    // does not run the completion (or the notification) again.
    EXPECT_EQ(2, frame.Count(ID_FIND_COMBO, CBN_EDITCHANGE));

    // Backspace removes the completed tail and does not complete again.
    PressKey(VK_BACK);
    ASSERT_TRUE(PumpUntil([&] { return pCombo->GetEditText() == "ab"; }));
    PumpPending();
    EXPECT_STREQ("ab", pCombo->GetEditText().GetString());
    EXPECT_EQ(-1, pCombo->GetComboList()->GetCurSel()) << "no exact match";
    EXPECT_EQ(3, frame.Count(ID_FIND_COMBO, CBN_EDITCHANGE));

    // A prefix without an item stays as typed.
    PressKey('Q');
    ASSERT_TRUE(PumpUntil([&] { return pCombo->GetEditText() == "abq"; }));
    EXPECT_EQ(std::make_pair(3, 3), sel());

    // Enter runs the command with the text.
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    EXPECT_STREQ("abq", frame.textAtCommand[0].GetString());
    EXPECT_EQ(0, CKeyboardHook::Instance()->GetCount());
}

// What a focused combo box answers a key with: 1 it took the key, 2 the
// text field's, 0 the bar's. Alt with a letter the manager finds on the
// bars (here a drop-down "Go") is taken, and opens Go.
TEST_F(EditComboTest, TheKeysAFocusedComboBoxTakes)
{
    // An id used by no other control in the fixture, for the "Go" popup button.
    const int ID_GO = 40105;
    CQXPControlPopup* pGo =
        dynamic_cast<CQXPControlPopup*>(pToolBar->GetControls()->Add(qxpControlButtonPopup, ID_GO));
    ASSERT_NE(nullptr, pGo);
    // The ampersand makes G the button's mnemonic, which the Alt+G case expects the manager to
    // find.
    pGo->SetCaption("&Go");
    pGo->SetStyle(qxpButtonCaption);
    pGo->SetFlags(pGo->GetFlags() | qxpFlagManualUpdate);
    // Gives "Go" a drop-down holding one button, so that opening it can be seen through
    // GetPopuped.
    qmtest::GiveDropDown(pGo, pBars)->GetControls()->Add(qxpControlButton, ID_GO + 1);
    AddItems(pCombo, {"red", "green"});
    Relayout();
    HWND hWndEdit = pCombo->GetEditCtrl()->GetSafeHwnd();
    struct Case {
        const char* name;
        bool bAlt, bCtrl;
        UINT nKey;
        int nAnswer;
        bool bGoOpens, bListOpens;
    } cases[] = {
        {"Alt+G, the manager finds Go", true, false, 'G', 1, true, false},
        {"Alt+Down opens the list", true, false, VK_DOWN, 1, false, true},
        {"F4 opens the list", false, false, VK_F4, 1, false, true},
        {"Ctrl+Alt+G is no mnemonic", true, true, 'G', 2, false, false},
        {"Alt+Q, nothing has it", true, false, 'Q', 2, false, false},
        {"G alone is typed", false, false, 'G', 2, false, false},
        {"Tab is the bar's", false, false, VK_TAB, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusEdit(hWndEdit);
        ASSERT_TRUE(pCombo->IsFocused());
        // The thread's key state is copied, Alt and Ctrl are set or cleared through the 0x80 bit,
        // and ProcessKey is called directly. The saved state is then put back, so no key stays
        // held for later cases.
        BYTE keys[256];
        ASSERT_TRUE(::GetKeyboardState(keys));
        BYTE saved[256];
        memcpy(saved, keys, sizeof(keys));
        keys[VK_MENU] = c.bAlt ? 0x80 : 0;
        keys[VK_CONTROL] = c.bCtrl ? 0x80 : 0;
        ::SetKeyboardState(keys);
        int nAnswer = pCombo->ProcessKey(c.nKey, 0);
        ::SetKeyboardState(saved);
        PumpPending();
        // The answer is 1 when the combo took the key, 2 when it belongs to the text field, and 0
        // when it belongs to the bar.
        EXPECT_EQ(c.nAnswer, nAnswer);
        EXPECT_EQ(c.bGoOpens, pGo->GetPopuped() != FALSE);
        EXPECT_EQ(c.bListOpens, pCombo->IsDroppedDown() != FALSE);
        // Every case closes any open popup and moves the focus back to the frame, so the next case
        // starts from the same state.
        pBars->ClosePopups();
        ::SetFocus(frame.GetSafeHwnd());
        PumpPending();
    }
}

TEST_F(EditComboTest, ArrowKeysWalkTheListAndEscBringsBackTheStart)
{
    AddItems(pCombo, {"red", "green", "blue"});
    // Item 0, "red", is the selection and the text at the moment the field gets the focus, and it
    // is what Esc must bring back.
    pCombo->SetCurSel(0);
    HWND hWndEdit = pCombo->GetEditCtrl()->GetSafeHwnd();
    FocusEdit(hWndEdit);
    ASSERT_TRUE(pCombo->IsFocused());
    EXPECT_EQ(1, frame.Count(ID_FIND_COMBO, CBN_SETFOCUS));

    // F4 opens the list; Down moves its selection into the field.
    PressKey(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return pCombo->IsDroppedDown() != FALSE; }));
    EXPECT_EQ(hWndEdit, ::GetFocus()) << "the field keeps the focus while the list is open";
    PressKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return pCombo->GetCurSel() == 1; }));
    EXPECT_STREQ("green", pCombo->GetEditText().GetString());
    PressKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return pCombo->GetCurSel() == 2; }));

    // With the list closed the wheel steps the selection too.
    ::SendMessageA(hWndEdit, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    EXPECT_EQ(2, pCombo->GetCurSel()) << "the list is open: the wheel is the list's own";
    PressKey(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return !pCombo->IsDroppedDown(); }));
    ::SendMessageA(hWndEdit, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)120), 0);
    EXPECT_EQ(1, pCombo->GetCurSel());
    EXPECT_STREQ("green", pCombo->GetEditText().GetString());
    ::SendMessageA(hWndEdit, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    EXPECT_EQ(2, pCombo->GetCurSel());

    // Esc closes the list and brings back the selection and the text the
    // field had when it got the focus.
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !pCombo->IsFocused(); }));
    EXPECT_FALSE(pCombo->IsDroppedDown());
    EXPECT_EQ(0, pCombo->GetCurSel());
    EXPECT_STREQ("red", pCombo->GetEditText().GetString());
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_GE(frame.Count(ID_FIND_COMBO, CBN_SELENDCANCEL), 1);
    EXPECT_EQ(1, frame.Count(ID_FIND_COMBO, CBN_KILLFOCUS));
    EXPECT_EQ(0, CKeyboardHook::Instance()->GetCount());
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());

    // Enter in the open list commits the selected item.
    FocusEdit(hWndEdit);
    PressKey(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return pCombo->IsDroppedDown() != FALSE; }));
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !frame.commands.empty(); }));
    EXPECT_EQ(1, frame.selAtCommand[0]);
    EXPECT_STREQ("green", frame.textAtCommand[0].GetString());
    EXPECT_EQ(1, frame.Count(ID_FIND_COMBO, CBN_SELENDOK));
    PumpPending();
    EXPECT_FALSE(pCombo->IsDroppedDown());
}

TEST_F(EditComboTest, DropDownListStyleTakesLettersAndArrowsAndEscUndoes)
{
    AddItems(pListCombo, {"ANSI", "UTF-8", "UTF-16", "Latin-1"});
    pListCombo->SetCurSel(0);
    frame.notices.clear();
    // The drop-down-list style has no edit window, so the focus is kept by the control itself.
    ASSERT_EQ(nullptr, pListCombo->GetEditCtrl());
    // From the keyboard the control takes the focus without an edit window.
    pListCombo->OnClick(TRUE);
    ASSERT_TRUE(pListCombo->IsFocused());
    EXPECT_TRUE(pToolBar->IsTrackingMode());
    EXPECT_EQ(1, frame.Count(ID_LIST_COMBO, CBN_SETFOCUS));

    // Letters jump to items, arrows step, each announced.
    EXPECT_EQ(1, pListCombo->ProcessKey('L'));
    EXPECT_EQ(3, pListCombo->GetCurSel());
    EXPECT_STREQ("Latin-1", pListCombo->GetEditText().GetString());
    EXPECT_EQ(1, pListCombo->ProcessKey(VK_UP));
    EXPECT_EQ(2, pListCombo->GetCurSel());
    EXPECT_EQ(2, frame.Count(ID_LIST_COMBO, CBN_SELCHANGE));
    EXPECT_TRUE(frame.commands.empty()) << "stepping does not execute";

    // Esc goes back to the selection the control had when it got the focus.
    EXPECT_EQ(0, pListCombo->ProcessKey(VK_ESCAPE)) << "the toolbar gets Esc too";
    EXPECT_FALSE(pListCombo->IsFocused());
    EXPECT_EQ(0, pListCombo->GetCurSel());
    EXPECT_STREQ("ANSI", pListCombo->GetEditText().GetString());

    // Enter commits what was chosen.
    pListCombo->OnClick(TRUE);
    pListCombo->ProcessKey(VK_DOWN);
    EXPECT_EQ(1, pListCombo->ProcessKey(VK_RETURN));
    PumpPending();
    ASSERT_EQ(1u, frame.commands.size());
    EXPECT_EQ(1, frame.selAtCommand[0]);
    EXPECT_EQ(1, frame.Count(ID_LIST_COMBO, CBN_SELENDOK));
    EXPECT_EQ(0, CKeyboardHook::Instance()->GetCount());
}

TEST_F(EditComboTest, RemovingAFocusedComboWithItsListOpenLetsEverythingGo)
{
    AddItems(pCombo, {"one", "two"});
    FocusEdit(pCombo->GetEditCtrl()->GetSafeHwnd());
    PressKey(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return pCombo->IsDroppedDown() != FALSE; }));
    HWND hWndList = pCombo->GetComboList()->GetSafeHwnd();
    // The combo is removed while it has the focus and its list is open. The test keeps no
    // reference, so the pointer is cleared and never used again.
    pToolBar->GetControls()->Remove(pCombo);
    pCombo = NULL;
    PumpPending();
    // The list's window may be destroyed or only hidden, but it must no longer be shown.
    EXPECT_FALSE(::IsWindow(hWndList) && ::IsWindowVisible(hWndList));
    EXPECT_EQ(0, CKeyboardHook::Instance()->GetCount());
    EXPECT_EQ(0, ToolkitMouseManager::GetInstance()->GetTrackedCount());
    EXPECT_EQ(0, QxpGetFocusedEditCount());
    EXPECT_FALSE(pToolBar->IsTrackingMode());
    // The bar still works: typing into the text box.
    FocusEdit(pEdit->GetEditCtrl()->GetSafeHwnd());
    TypeText("ok");
    ASSERT_TRUE(PumpUntil([&] { return pEdit->GetEditText() == "ok"; }));
}

TEST_F(EditComboTest, CopyTakesOverTheItemsAndOptions)
{
    AddItems(pCombo, {"one", "two"});
    pCombo->SetAutoComplete(TRUE);
    pCombo->SetEditHint("Search");
    pCombo->SetDropDownItemCount(5);
    // Clone makes a new combo control that carries the items, the auto-completion, the hint and
    // the drop-down row count.
    CQXPControlComboBox* pCopy = dynamic_cast<CQXPControlComboBox*>(pCombo->Clone());
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(2, pCopy->GetCount());
    EXPECT_STREQ("two", pCopy->GetLBText(1).GetString());
    EXPECT_TRUE(pCopy->GetAutoComplete());
    EXPECT_STREQ("Search", pCopy->GetEditHint().GetString());
    EXPECT_EQ(5, pCopy->GetDropDownItemCount());
    // The copy's list is a separate object, so changing one control's items leaves the other's
    // alone.
    EXPECT_NE(pCombo->GetComboList(), pCopy->GetComboList()) << "each control owns its list";
    // The copy was never added to a bar, so its reference is released here.
    pCopy->InternalRelease();
}

TEST_F(EditComboTest, ToolbarPictureShowsTheBoxesAndTheOpenList)
{
    AddItems(pListCombo, {"ANSI", "UTF-8", "UTF-16"});
    pListCombo->SetCurSel(1);
    AddItems(pCombo, {"alpha", "beta"});
    pEdit->SetEditHint("Find");
    // The hint, the spin buttons, typed text and a selected item are all set, so the picture shows
    // each kind of field.
    pEdit->ShowSpinButtons(TRUE);
    pCombo->SetEditText("typed");
    Relayout();
    ClickBar(DropButton(pListCombo));
    ASSERT_TRUE(PumpUntil([&] { return pListCombo->IsDroppedDown() != FALSE; }));
    ::RedrawWindow(pToolBar->GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HWND hWndList = pListCombo->GetComboList()->GetSafeHwnd();
    ::RedrawWindow(hWndList, NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpPending();

    // The frame's client area from the screen: the bar, its boxes and the
    // list that hangs below it.
    CRect rcClient;
    frame.GetClientRect(&rcClient);
    // The bitmap is the frame's client width by 160 rows, deep enough to hold the bar and the list
    // hanging below it. It is copied from the screen at the frame's client origin.
    painttest::MemoryDC shot(rcClient.Width(), 160);
    HDC hdcScreen = ::GetDC(NULL);
    CPoint ptOrigin(0, 0);
    frame.ClientToScreen(&ptOrigin);
    ::BitBlt(shot.dc()->GetSafeHdc(), 0, 0, rcClient.Width(), 160, hdcScreen, ptOrigin.x, ptOrigin.y, SRCCOPY);
    ::ReleaseDC(NULL, hdcScreen);
    EXPECT_TRUE(shot.SaveBmp(painttest::ArtifactPath("editcombo-toolbar.bmp")));

    // The list's two-pixel edge is drawn in the bars' colours.
    CRect rcList;
    ::GetWindowRect(hWndList, &rcList);
    // The list's screen rectangle is moved into frame client coordinates, which are also the
    // bitmap's coordinates.
    rcList.OffsetRect(-ptOrigin.x, -ptOrigin.y);
    CQXPThemePainter* pPaintManager = pToolBar->GetPaintManager();
    // Five pixels below the top keeps away from the corners. The outermost column must be the menu
    // border colour, and the next column in must be the window colour.
    EXPECT_EQ(pPaintManager->GetColor(qxColorMenuBorder), shot.Pixel(rcList.left, rcList.top + 5));
    EXPECT_EQ(pPaintManager->GetColor(COLOR_WINDOW), shot.Pixel(rcList.left + 1, rcList.top + 5));
}

// ---------------------------------------------------------------------------
// Saved layouts

// Stores with one exchange and loads with another over the same bytes.
template <class T>
void RoundTrip(T* pFrom, T* pTo)
{
    // The inner block ends the storing archive before the file is rewound, so its buffered bytes
    // are in the memory file when the loading archive reads them.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CQXPPropExchangeArchive px(ar);
        // Both sides exchange the schema first, in the same order, so the loader reads the values
        // the saver wrote.
        px.SchemaProp();
        pFrom->DoPropExchange(&px);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CQXPPropExchangeArchive px(ar);
    px.SchemaProp();
    pTo->DoPropExchange(&px);
}

TEST_F(EditComboTest, EditAndComboOptionsSurviveASavedLayout)
{
    pEdit->ShowLabel(TRUE);
    pEdit->SetReadOnly(TRUE);
    pEdit->SetEditHint("Line");
    pEdit->SetEditStyle(ES_NUMBER);
    pEdit->ShowSpinButtons(TRUE);
    CQXPControlEdit* pEditCopy = new CQXPControlEdit;
    // Instantiated with the base class, so DoPropExchange runs through a base-class pointer, as it
    // would for a saved bar layout.
    RoundTrip<CQXPControl>(pEdit, pEditCopy);
    EXPECT_TRUE(pEditCopy->IsLabelShown());
    EXPECT_TRUE(pEditCopy->GetReadOnly());
    EXPECT_STREQ("Line", pEditCopy->GetEditHint().GetString());
    EXPECT_EQ((DWORD)ES_NUMBER, pEditCopy->GetEditStyle());
    EXPECT_TRUE(pEditCopy->IsSpinButtonsShown());
    // The width of 120 and the id come from SetUp, which shows that they travel with the other
    // options.
    EXPECT_EQ(120, pEditCopy->GetWidth());
    EXPECT_EQ(ID_FIND_EDIT, pEditCopy->GetID());
    pEditCopy->InternalRelease();

    pCombo->SetAutoComplete(TRUE);
    pCombo->SetEditHint("Search");
    pCombo->SetDropDownItemCount(7);
    pCombo->SetComboStyle(1);
    CQXPControlComboBox* pComboCopy = new CQXPControlComboBox;
    RoundTrip<CQXPControl>(pCombo, pComboCopy);
    // The drop-down setting is saved as well: the drop-down combo loads as a drop-down.
    EXPECT_TRUE(pComboCopy->GetDropDown());
    EXPECT_TRUE(pComboCopy->GetAutoComplete());
    EXPECT_STREQ("Search", pComboCopy->GetEditHint().GetString());
    EXPECT_EQ(7, pComboCopy->GetDropDownItemCount());
    EXPECT_EQ(1, pComboCopy->GetComboStyle());
    pComboCopy->InternalRelease();

    pListCombo->SetDropDownItemCount(4);
    CQXPControlComboBox* pListCopy = new CQXPControlComboBox;
    RoundTrip<CQXPControl>(pListCombo, pListCopy);
    // The drop-down-list combo loads as the same style, and its copy makes no edit window.
    EXPECT_FALSE(pListCopy->GetDropDown());
    EXPECT_EQ(nullptr, pListCopy->GetEditCtrl()) << "drop-down-list style has no edit window";
    pListCopy->InternalRelease();
}

TEST_F(EditComboTest, ListItemsSurviveASavedLayout)
{
    AddItems(pCombo, {"first", "second", "third"});
    CQXPControlComboBoxList* pCopy = new CQXPControlComboBoxList;
    // The list is exchanged as a command bar, and its items are expected to come back in order,
    // with "third" at index 2.
    RoundTrip<CQXPCommandBar>(pCombo->GetComboList(), pCopy);
    ASSERT_EQ(3, pCopy->GetCount());
    CString str;
    pCopy->GetText(2, str);
    EXPECT_STREQ("third", str.GetString());
    pCopy->InternalRelease();

    // A list whose window does not exist stores no items.
    CQXPControlComboBoxList* pNoWindow = new CQXPControlComboBoxList;
    CQXPControlComboBoxList* pLoaded = new CQXPControlComboBoxList;
    // The target already holds an item, so the check shows that loading an empty list leaves the
    // target with no items.
    pLoaded->AddString("stale");
    RoundTrip<CQXPCommandBar>(pNoWindow, pLoaded);
    EXPECT_EQ(0, pLoaded->GetCount());
    pNoWindow->InternalRelease();
    pLoaded->InternalRelease();
}

} // namespace
