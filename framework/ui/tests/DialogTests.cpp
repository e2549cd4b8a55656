// Dialogs from resource templates, data exchange and validation, property
// sheets and the file dialog, driven through their real windows.
#include "UiTestSupport.h"
#include "ui_test.h"

#include <gtest/gtest.h>

#include <qmtest/files.h>

#include <functional>
#include <vector>

using uitest::Log;

namespace {

// Posted to a window to run its next script step; WM_APP + 51 is kept for the worker thread's
// message.
const UINT WM_STEP = WM_APP + 50;

// Runs a script of steps inside a window's modal loop, like a user would:
// each step comes from a timer, after the messages of the previous step and
// the idle time (the modal window is shown at its first idle time).
class Script {
public:
    // Steps run in order; next is the index of the step to run.
    std::vector<std::function<void()>> steps;
    size_t next = 0;
    // Arms a one-shot 60 ms timer; Tick posts WM_STEP, and the owner's WM_STEP handler calls
    // RunNext.
    void Start(HWND hWnd) { ::SetTimer(hWnd, kTimerId, 60, &Tick); }
    // Does nothing once every step has run; next is advanced before the step runs. The timer is
    // armed again only while steps remain and the window still exists, since a step may close it:
    // with two steps, step 0 re-arms and step 1 does not.
    void RunNext(HWND hWnd)
    {
        if (next >= steps.size())
            return;
        std::function<void()> step = steps[next++];
        step();
        if (next < steps.size() && ::IsWindow(hWnd))
            Start(hWnd);
    }

private:
    // One fixed timer ID, so a window has at most one pending script tick.
    static const UINT_PTR kTimerId = 0x5C;
    // Killing the timer makes each arming give a single tick; the posted WM_STEP then waits behind
    // the messages the previous step queued.
    static void CALLBACK Tick(HWND hWnd, UINT, UINT_PTR idEvent, DWORD)
    {
        ::KillTimer(hWnd, idEvent);
        ::PostMessageA(hWnd, WM_STEP, 0, 0);
    }
};

// Posted, not sent, so the click is handled by the dialog's loop after the current step returns,
// as a real click would be; lParam carries the button's handle.
void PressButton(HWND hDlg, int nID)
{
    ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, nID));
}

// --- a dialog with every kind of exchange ----------------------------------------

class CExchangeDlg : public CDialog {
public:
    // The members below are the starting values that the loading exchange puts into the
    // IDD_EXCHANGE controls.
    CExchangeDlg() : CDialog(IDD_EXCHANGE) {}

    CString m_strName = "Alice";
    int m_nCount = 12;
    UINT m_nSize = 7;
    double m_dRatio = 0.25;
    long m_lValue = -5;
    int m_bFlag = 1;
    // Radio index 2 is the third button, IDC_RADIO3; combo index 1 and list text "beta" select
    // entries of the lists filled in OnInitDialog.
    int m_nRadio = 2;
    int m_nCombo = 1;
    CString m_strList = "beta";
    CString m_strLimited = "abc";

    // Counts EN_CHANGE notifications of the name edit, and WM_APP + 51 messages from the worker
    // thread.
    int m_nNameChanges = 0;
    int m_nWorkerCalls = 0;
    Script m_script;

    // The lists are filled before the base OnInitDialog because that runs the loading exchange,
    // which selects combo index 1 and list entry "beta" and would find nothing to select in empty
    // lists.
    BOOL OnInitDialog() override
    {
        // Lists are filled before the data goes in.
        for (const char* s : {"red", "green", "blue"})
            SendDlgItemMessage(IDC_COMBO, CB_ADDSTRING, 0, (LPARAM)s);
        for (const char* s : {"alpha", "beta", "gamma"})
            SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, (LPARAM)s);
        CDialog::OnInitDialog();
        // Script steps start only after the controls hold the members' values.
        m_script.Start(m_hWnd);
        return TRUE;
    }

    // Runs both ways: loading on init, saving on OK. Each DDV follows its DDX, so a failed check
    // points at that control; DDV_MaxChars also sets the edit's limit to 5 on loading.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 0, 100);
        DDX_Text(pDX, IDC_UNITS, m_nSize);
        DDX_Text(pDX, IDC_RATIO, m_dRatio);
        DDX_Text(pDX, IDC_LONGVAL, m_lValue);
        DDX_Check(pDX, IDC_FLAG, m_bFlag);
        DDX_Radio(pDX, IDC_RADIO1, m_nRadio);
        DDX_CBIndex(pDX, IDC_COMBO, m_nCombo);
        DDX_LBString(pDX, IDC_LIST, m_strList);
        DDX_Text(pDX, IDC_LIMITED, m_strLimited);
        DDV_MaxChars(pDX, m_strLimited, 5);
    }

    // Window text of the control with that ID.
    std::string Text(int nID) { return uitest::TextOf(::GetDlgItem(m_hWnd, nID)); }

protected:
    afx_msg LRESULT OnStep(WPARAM, LPARAM)
    {
        m_script.RunNext(m_hWnd);
        return 0;
    }
    afx_msg LRESULT OnWorker(WPARAM, LPARAM)
    {
        ++m_nWorkerCalls;
        return 0;
    }
    afx_msg void OnNameChange() { ++m_nNameChanges; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExchangeDlg, CDialog)
    ON_MESSAGE(WM_STEP, OnStep)
    ON_MESSAGE(WM_APP + 51, OnWorker)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
END_MESSAGE_MAP()

TEST(DialogTest, DataRoundTripsThroughTheControls)
{
    CExchangeDlg dlg;
    std::string seen;
    // One step: read what loading put into the controls, change every control as a user would,
    // then post OK.
    dlg.m_script.steps = {[&] {
        // The members are in the controls.
        seen = dlg.Text(IDC_NAME) + "," + dlg.Text(IDC_COUNT) + "," + dlg.Text(IDC_UNITS) + "," +
               dlg.Text(IDC_RATIO) + "," + dlg.Text(IDC_LONGVAL) + "," + dlg.Text(IDC_LIMITED);
        EXPECT_EQ(BST_CHECKED, (int)dlg.IsDlgButtonChecked(IDC_FLAG));
        EXPECT_EQ(IDC_RADIO3, dlg.GetCheckedRadioButton(IDC_RADIO1, IDC_RADIO3));
        EXPECT_EQ(1, (int)dlg.SendDlgItemMessage(IDC_COMBO, CB_GETCURSEL));
        EXPECT_EQ(1, (int)dlg.SendDlgItemMessage(IDC_LIST, LB_GETCURSEL));
        // The limit of 5 comes from DDV_MaxChars.
        EXPECT_EQ(5, (int)dlg.SendDlgItemMessage(IDC_LIMITED, EM_GETLIMITTEXT));
        // Loading the controls is not a user change.
        EXPECT_EQ(0, dlg.m_nNameChanges);

        // The user changes everything.
        dlg.SetDlgItemText(IDC_NAME, "Bob");
        // The spaces around 42 are accepted; the saved count is 42.
        dlg.SetDlgItemText(IDC_COUNT, " 42 ");
        dlg.SetDlgItemText(IDC_UNITS, "9");
        dlg.SetDlgItemText(IDC_RATIO, "1.5");
        dlg.SetDlgItemText(IDC_LONGVAL, "-123456");
        dlg.CheckDlgButton(IDC_FLAG, BST_UNCHECKED);
        dlg.CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO1);
        dlg.SendDlgItemMessage(IDC_COMBO, CB_SETCURSEL, 2);
        dlg.SendDlgItemMessage(IDC_LIST, LB_SETCURSEL, 2);
        dlg.SetDlgItemText(IDC_LIMITED, "xy");
        // OK runs the saving exchange; the members are checked after DoModal returns.
        PressButton(dlg.m_hWnd, IDOK);
    }};
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("Alice,12,7,0.25,-5,abc", seen);
    // Only the step's own SetDlgItemText on the name counts as a change: 1.
    EXPECT_EQ(1, dlg.m_nNameChanges);
    EXPECT_STREQ("Bob", dlg.m_strName);
    EXPECT_EQ(42, dlg.m_nCount);
    EXPECT_EQ(9u, dlg.m_nSize);
    EXPECT_DOUBLE_EQ(1.5, dlg.m_dRatio);
    EXPECT_EQ(-123456, dlg.m_lValue);
    EXPECT_EQ(0, dlg.m_bFlag);
    // Radio index 0 is the first button, IDC_RADIO1.
    EXPECT_EQ(0, dlg.m_nRadio);
    EXPECT_EQ(2, dlg.m_nCombo);
    EXPECT_STREQ("gamma", dlg.m_strList);
    EXPECT_STREQ("xy", dlg.m_strLimited);
    EXPECT_EQ(NULL, dlg.m_hWnd);
}

// A value that fails validation keeps the dialog open with the focus on the
// control, after telling the user; the corrected value closes it.
TEST(DialogTest, ValidationFailureKeepsTheDialogOpen)
{
    struct Case {
        int nID;
        const char* text;
        const char* prompt;
    };
    // Each case makes exactly one control invalid; the prompt is the message the exchange shows
    // for it, and the last case exceeds the 5-character limit with 8.
    const Case cases[] = {
        {IDC_COUNT, "500", "Please enter an integer between 0 and 100."},
        {IDC_COUNT, "12abc", "Please enter an integer."},
        {IDC_UNITS, "-3", "Please enter a positive integer."},
        {IDC_RATIO, "one", "Please enter a number."},
        {IDC_LONGVAL, "99999999999999999999", "Please enter an integer."},
        {IDC_LIMITED, "abcdefgh", "Please enter no more than 5 characters."},
    };
    for (const Case& c : cases) {
        // A new recorder and dialog per case; the recorder takes the message box, so the prompt
        // never blocks the modal loop.
        qmtest::MessageBoxRecorder catcher;
        CExchangeDlg dlg;
        bool bStillOpen = false;
        int nFocusID = 0;
        DWORD dwSel = 0;
        int nTextLen = -1;
        // Step one enters the bad value and posts OK; step two runs only because the dialog is
        // still open after the failed check.
        dlg.m_script.steps = {
            [&] {
                dlg.SetDlgItemText(c.nID, c.text);
                PressButton(dlg.m_hWnd, IDOK);
            },
            [&] {
                // WF_CONTINUEMODAL still set means the failed validation did not end the modal
                // loop.
                bStillOpen = ::IsWindow(dlg.m_hWnd) && (dlg.m_nFlags & WF_CONTINUEMODAL);
                // The focus is on the bad value, all of it selected.
                HWND hFocus = ::GetFocus();
                nFocusID = ::GetDlgCtrlID(hFocus);
                // EM_GETSEL packs the start in the low word and the end in the high word; the
                // whole text selected is 0 to its length.
                dwSel = (DWORD)::SendMessageA(hFocus, EM_GETSEL, 0, 0);
                nTextLen = ::GetWindowTextLengthA(hFocus);
                // Every checked field gets a valid value, so the second OK closes the dialog with
                // a count of 50.
                dlg.SetDlgItemText(IDC_COUNT, "50");
                dlg.SetDlgItemText(IDC_UNITS, "1");
                dlg.SetDlgItemText(IDC_RATIO, "2");
                dlg.SetDlgItemText(IDC_LONGVAL, "3");
                dlg.SetDlgItemText(IDC_LIMITED, "ok");
                PressButton(dlg.m_hWnd, IDOK);
            }};
        EXPECT_EQ(IDOK, dlg.DoModal()) << c.text;
        EXPECT_TRUE(bStillOpen) << c.text;
        // Exactly one prompt per case, matched to the case's text.
        ASSERT_EQ(1u, catcher.Texts().size()) << c.text;
        EXPECT_EQ(c.prompt, catcher.Texts()[0]);
        EXPECT_EQ(c.nID, nFocusID) << c.text;
        EXPECT_EQ(0, LOWORD(dwSel)) << c.text;
        EXPECT_EQ(nTextLen, HIWORD(dwSel)) << c.text;
        EXPECT_EQ(50, dlg.m_nCount);
    }
}

TEST(DialogTest, CancelLeavesTheMembersAndFocusMovesBetweenControls)
{
    CExchangeDlg dlg;
    int nAfterGoto = 0, nAfterNext = 0, nAfterPrev = 0;
    dlg.m_script.steps = {
        [&] {
            dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_COUNT));
            nAfterGoto = ::GetDlgCtrlID(::GetFocus());
            // From the count box the next control in tab order is the units box, and PrevDlgCtrl
            // comes back.
            dlg.NextDlgCtrl();
            nAfterNext = ::GetDlgCtrlID(::GetFocus());
            dlg.PrevDlgCtrl();
            nAfterPrev = ::GetDlgCtrlID(::GetFocus());
            dlg.SetDlgItemText(IDC_NAME, "changed");
            // Cancel skips the saving exchange, so the name member stays "Alice".
            PressButton(dlg.m_hWnd, IDCANCEL);
        }};
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_STREQ("Alice", dlg.m_strName);
    EXPECT_EQ(IDC_COUNT, nAfterGoto);
    EXPECT_EQ(IDC_UNITS, nAfterNext); // the next control in the tab order
    EXPECT_EQ(IDC_COUNT, nAfterPrev);
}

// Shared with the worker thread; the handle is filled in once the dialog exists.
struct DialogWorkerArgs {
    HWND hDlg;
};

// Each SendMessageA from this thread blocks until the dialog's thread handles it, so the modal
// loop has to service cross-thread sends. Five counted messages, then a cancel command ends
// DoModal.
DWORD WINAPI DialogWorker(LPVOID p)
{
    HWND hDlg = static_cast<DialogWorkerArgs*>(p)->hDlg;
    for (int i = 0; i < 5; ++i)
        SendMessageA(hDlg, WM_APP + 51, 0, 0);
    // The worker closes the dialog too, through the UI thread.
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
}

TEST(DialogTest, ModalDialogServicesAWorkerThreadsSendMessage)
{
    CExchangeDlg dlg;
    DialogWorkerArgs args = {NULL};
    HANDLE hThread = NULL;
    // The thread is started from inside the modal loop, when the dialog's handle is known.
    dlg.m_script.steps = {[&] {
        args.hDlg = dlg.m_hWnd;
        hThread = CreateThread(NULL, 0, &DialogWorker, &args, 0, NULL);
    }};
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    ASSERT_TRUE(hThread != NULL);
    // The thread ends once its last send, the cancel, has been handled.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hThread, 10000));
    CloseHandle(hThread);
    EXPECT_EQ(5, dlg.m_nWorkerCalls);
}

TEST(DialogTest, ModelessDialog)
{
    CExchangeDlg dlg;
    // Modeless creation runs the loading exchange; the script has no steps, so its tick does
    // nothing.
    ASSERT_TRUE(dlg.Create(IDD_EXCHANGE));
    // Lets the messages queued by creation be handled before the controls are read.
    uitest::PumpMessages();
    EXPECT_EQ("Alice", dlg.Text(IDC_NAME));
    dlg.SetDlgItemText(IDC_NAME, "Carol");
    // TRUE saves the controls into the members.
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_STREQ("Carol", dlg.m_strName);
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(NULL, dlg.m_hWnd);
}

// An in-memory template: a caption and one OK button, at x, y.
std::vector<WORD> MemoryTemplate(short x = 10, short y = 10, DWORD dwExtraStyle = 0)
{
    // Builds a dialog template followed by one item template, word by word; each DWORD is pushed
    // low word first.
    std::vector<WORD> t;
    auto dword = [&](DWORD d) {
        t.push_back(LOWORD(d));
        t.push_back(HIWORD(d));
    };
    // Each string is written as UTF-16 characters with a terminating zero word.
    auto str = [&](const wchar_t* s) {
        for (; *s; ++s)
            t.push_back((WORD)*s);
        t.push_back(0);
    };
    // DS_SETFONT requires the point size and face name that follow the title.
    dword(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | dwExtraStyle); // style
    dword(0);                                                                 // extended style
    // The count of item templates that follow.
    t.push_back(1);                                                           // items
    // Position x, y and size 120 by 60, in dialog units.
    t.push_back((WORD)x);
    t.push_back((WORD)y);
    t.push_back(120);
    t.push_back(60);
    t.push_back(0); // no menu
    t.push_back(0); // default class
    str(L"Memory");
    t.push_back(8);
    str(L"MS Shell Dlg");
    // An odd word count means the item would not start on a DWORD, so one zero word pads it.
    if (t.size() % 2)
        t.push_back(0); // items start on a DWORD
    dword(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON);
    dword(0);
    // The button at 35, 35, size 50 by 14, with the ID IDOK.
    t.push_back(35);
    t.push_back(35);
    t.push_back(50);
    t.push_back(14);
    t.push_back(IDOK);
    // 0xFFFF followed by 0x0080 names the button class by its ordinal.
    t.push_back(0xFFFF);
    t.push_back(0x0080); // button
    str(L"OK");
    // Zero bytes of creation data end the item.
    t.push_back(0); // no creation data
    return t;
}

// A dialog with no template of its own; it gets one through InitModalIndirect and runs a script
// from its modal loop.
class CScriptDlg : public CDialog {
public:
    Script m_script;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_script.Start(m_hWnd);
        return TRUE;
    }

protected:
    afx_msg LRESULT OnStep(WPARAM, LPARAM)
    {
        m_script.RunNext(m_hWnd);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptDlg, CDialog)
    ON_MESSAGE(WM_STEP, OnStep)
END_MESSAGE_MAP()

TEST(DialogTest, ModalFromAnInMemoryTemplate)
{
    std::vector<WORD> tmpl = MemoryTemplate();
    CScriptDlg dlg;
    // Only the template's address is passed, so tmpl has to outlive DoModal.
    ASSERT_TRUE(dlg.InitModalIndirect((LPCDLGTEMPLATEA)tmpl.data()));
    std::string caption;
    dlg.m_script.steps = {[&] {
        caption = uitest::TextOf(dlg.m_hWnd);
        PressButton(dlg.m_hWnd, IDOK);
    }};
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("Memory", caption);
}

// A dialog whose template gives no place opens centred on its owner, modal
// or modeless; a template that places it keeps the dialog manager's place.
TEST(DialogTest, UnplacedDialogsOpenCentredOnTheirOwner)
{
    CWnd owner;
    // A visible owner at 300, 200 sized 600 by 450 that the dialogs are placed against.
    ASSERT_TRUE(owner.CreateEx(0, uitest::TestClass(), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 600, 450,
                               NULL, NULL));
    // Compares the centre points of owner and dialog; 1 pixel of slack allows for the integer
    // halving.
    auto expectCentred = [&](HWND hDlg, const char* what) {
        RECT rcOwner, rcDlg;
        ::GetWindowRect(owner.m_hWnd, &rcOwner);
        ::GetWindowRect(hDlg, &rcDlg);
        EXPECT_NEAR((rcOwner.left + rcOwner.right) / 2, (rcDlg.left + rcDlg.right) / 2, 1) << what;
        EXPECT_NEAR((rcOwner.top + rcOwner.bottom) / 2, (rcDlg.top + rcDlg.bottom) / 2, 1) << what;
    };

    // A template at 0, 0 counts as giving no place.
    std::vector<WORD> unplaced = MemoryTemplate(0, 0);
    {
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect((LPCDLGTEMPLATEA)unplaced.data(), &owner));
        expectCentred(dlg.m_hWnd, "modeless");
        dlg.DestroyWindow();
    }
    {
        CScriptDlg dlg;
        ASSERT_TRUE(dlg.InitModalIndirect((LPCDLGTEMPLATEA)unplaced.data(), &owner));
        dlg.m_script.steps = {[&] {
            expectCentred(dlg.m_hWnd, "modal");
            PressButton(dlg.m_hWnd, IDOK);
        }};
        EXPECT_EQ(IDOK, dlg.DoModal());
    }
    // Placed by its template (or by the dialog manager's own centring):
    // where the system puts it.
    for (const std::vector<WORD>& placed : {MemoryTemplate(40, 30), MemoryTemplate(0, 0, DS_CENTER)}) {
        HWND hPlain = ::CreateDialogIndirectParamA(AfxGetInstanceHandle(), (LPCDLGTEMPLATEA)placed.data(),
                                                   owner.m_hWnd, NULL, 0);
        ASSERT_NE(nullptr, hPlain);
        RECT rcPlain;
        ::GetWindowRect(hPlain, &rcPlain);
        ::DestroyWindow(hPlain);
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect((LPCDLGTEMPLATEA)placed.data(), &owner));
        RECT rcDlg;
        ::GetWindowRect(dlg.m_hWnd, &rcDlg);
        EXPECT_EQ(rcPlain.left, rcDlg.left);
        EXPECT_EQ(rcPlain.top, rcDlg.top);
        dlg.DestroyWindow();
    }
    owner.DestroyWindow();
}

TEST(DialogTest, MissingTemplateFails)
{
    // No dialog resource has ID 31999: DoModal returns -1 and Create returns FALSE.
    CDialog dlg(31999);
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_FALSE(dlg.Create(31999));
}

// --- property sheets --------------------------------------------------------------

class CTestPage : public CPropertyPage {
public:
    // Counts each notification it receives; m_bValidate adds a 0..10 check of the value, and
    // m_bAllowCancel is what OnQueryCancel answers.
    CTestPage(UINT nIDTemplate, int nValue, bool bValidate = false)
        : CPropertyPage(nIDTemplate), m_nValue(nValue), m_bValidate(bValidate)
    {
    }
    int m_nValue;
    bool m_bValidate;
    BOOL m_bAllowCancel = TRUE;
    int m_nInit = 0, m_nSetActive = 0, m_nKillActive = 0, m_nApply = 0, m_nOK = 0, m_nReset = 0, m_nQueryCancel = 0;

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_PAGE_VALUE, m_nValue);
        if (m_bValidate)
            DDV_MinMaxInt(pDX, m_nValue, 0, 10);
    }
    BOOL OnInitDialog() override
    {
        ++m_nInit;
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        ++m_nSetActive;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        ++m_nKillActive;
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        ++m_nApply;
        return CPropertyPage::OnApply();
    }
    // OnOK and OnReset only count, without calling the base.
    void OnOK() override { ++m_nOK; }
    void OnReset() override { ++m_nReset; }
    // Returning FALSE refuses the cancel and keeps the sheet open.
    BOOL OnQueryCancel() override
    {
        ++m_nQueryCancel;
        return m_bAllowCancel;
    }
};

class CTestSheet : public CPropertySheet {
public:
    // A sheet that runs a script from its modal loop and counts its WM_CREATE messages.
    explicit CTestSheet(LPCSTR pszCaption) : CPropertySheet(pszCaption) {}
    Script m_script;
    int m_nCreates = 0;

    BOOL OnInitDialog() override
    {
        // The script starts only once the sheet and its first page exist.
        CPropertySheet::OnInitDialog();
        m_script.Start(m_hWnd);
        return TRUE;
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs)
    {
        ++m_nCreates;
        return CPropertySheet::OnCreate(lpcs);
    }
    afx_msg LRESULT OnStep(WPARAM, LPARAM)
    {
        m_script.RunNext(m_hWnd);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestSheet, CPropertySheet)
    ON_WM_CREATE()
    ON_MESSAGE(WM_STEP, OnStep)
END_MESSAGE_MAP()

const int ID_APPLY_BUTTON = 0x3021;

// Text of tab nItem, at most 63 characters; buf starts empty, so a failed GetItem gives an empty
// string.
std::string TabText(CTabCtrl* pTab, int nItem)
{
    char buf[64] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = buf;
    item.cchTextMax = sizeof(buf);
    pTab->GetItem(nItem, &item);
    return buf;
}

TEST(PropertySheetTest, PagesAreMadeWhenShownAndOnlyVisitedPagesApply)
{
    CTestPage page1(IDD_PAGE1, 1), page2(IDD_PAGE2, 2), page3(IDD_PAGE3, 3);
    CTestSheet sheet("Options");
    sheet.AddPage(&page1);
    sheet.AddPage(&page2);
    sheet.AddPage(&page3);
    bool bPage2Before = true, bApplyEnabledAfterChange = false, bApplyEnabledBefore = true;
    int nTabs = 0;
    std::string strTab2;
    CPropertyPage* pActiveAfterSwitch = NULL;
    sheet.m_script.steps = {
        [&] {
            // Page 2's window does not exist until the page is first shown.
            bPage2Before = page2.m_hWnd != NULL;
            CTabCtrl* pTab = sheet.GetTabControl();
            nTabs = pTab->GetItemCount();
            strTab2 = TabText(pTab, 1);
            // Apply stays disabled until a page reports a change.
            bApplyEnabledBefore = ::IsWindowEnabled(::GetDlgItem(sheet.m_hWnd, ID_APPLY_BUTTON));
            // Switching creates page 2 and takes page 1 out of the active state.
            sheet.SetActivePage(1);
        },
        [&] {
            pActiveAfterSwitch = sheet.GetActivePage();
            ::SetDlgItemTextA(page2.m_hWnd, IDC_PAGE_VALUE, "7");
            // SetModified on page 2 is what enables Apply.
            page2.SetModified(TRUE);
            bApplyEnabledAfterChange = ::IsWindowEnabled(::GetDlgItem(sheet.m_hWnd, ID_APPLY_BUTTON));
            // OK applies only the pages that were created: pages 1 and 2, not page 3.
            sheet.PressButton(PSBTN_OK);
        }};
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(1, sheet.m_nCreates);
    EXPECT_FALSE(bPage2Before);
    EXPECT_EQ(3, nTabs);
    EXPECT_EQ("Extra", strTab2);
    EXPECT_EQ(&page2, pActiveAfterSwitch);
    EXPECT_FALSE(bApplyEnabledBefore);
    EXPECT_TRUE(bApplyEnabledAfterChange);
    EXPECT_EQ(1, page1.m_nInit);
    EXPECT_EQ(1, page2.m_nInit);
    EXPECT_EQ(0, page3.m_nInit);       // never shown, never made
    EXPECT_EQ(1, page1.m_nKillActive); // left for page 2
    EXPECT_EQ(1, page1.m_nApply);
    EXPECT_EQ(1, page2.m_nApply);
    EXPECT_EQ(0, page3.m_nApply);
    EXPECT_EQ(1, page2.m_nOK); // OnApply calls OnOK
    EXPECT_EQ(7, page2.m_nValue);
    EXPECT_EQ(NULL, sheet.m_hWnd);
    EXPECT_EQ(NULL, page1.m_hWnd);
    EXPECT_EQ(NULL, page2.m_hWnd);
}

TEST(PropertySheetTest, ValidationKeepsThePageAndCancelCanBeRefused)
{
    qmtest::MessageBoxRecorder catcher;
    // Only page 2 validates its value, against 0..10.
    CTestPage page1(IDD_PAGE1, 1), page2(IDD_PAGE2, 2, true), page3(IDD_PAGE3, 3);
    CTestSheet sheet("Options");
    sheet.AddPage(&page1);
    sheet.AddPage(&page2);
    sheet.AddPage(&page3);
    int nIndexAfterBadValue = -1;
    bool bOpenAfterRefusedCancel = false;
    sheet.m_script.steps = {
        [&] { sheet.SetActivePage(1); },
        [&] {
            ::SetDlgItemTextA(page2.m_hWnd, IDC_PAGE_VALUE, "99");
            sheet.SetActivePage(2);
        },
        [&] {
            nIndexAfterBadValue = sheet.GetActiveIndex();
            ::SetDlgItemTextA(page2.m_hWnd, IDC_PAGE_VALUE, "5");
            page2.m_bAllowCancel = FALSE;
            sheet.PressButton(PSBTN_CANCEL);
        },
        [&] {
            bOpenAfterRefusedCancel = sheet.GetActivePage() == &page2;
            page2.m_bAllowCancel = TRUE;
            // The second cancel is allowed, making two queries; OnReset then reaches the two pages
            // that were created, never page 3.
            sheet.PressButton(PSBTN_CANCEL);
        }};
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_EQ(1, nIndexAfterBadValue);
    ASSERT_EQ(1u, catcher.Texts().size());
    EXPECT_EQ("Please enter an integer between 0 and 10.", catcher.Texts()[0]);
    EXPECT_TRUE(bOpenAfterRefusedCancel);
    EXPECT_EQ(2, page2.m_nQueryCancel);
    EXPECT_EQ(0, page1.m_nApply + page2.m_nApply + page3.m_nApply);
    EXPECT_EQ(1, page1.m_nReset);
    EXPECT_EQ(1, page2.m_nReset);
    EXPECT_EQ(0, page3.m_nReset);
}

TEST(PropertySheetTest, NoApplyButtonAndStartPage)
{
    CTestPage page1(IDD_PAGE1, 1), page2(IDD_PAGE2, 2);
    CTestSheet sheet("Options");
    // PSH_NOAPPLYNOW leaves out Apply; setting the active page before DoModal makes page 2 the
    // start page, so page 1 is never created.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&page1);
    sheet.AddPage(&page2);
    sheet.SetActivePage(1);
    bool bApplyVisible = true;
    int nStart = -1;
    sheet.m_script.steps = {[&] {
        HWND hApply = ::GetDlgItem(sheet.m_hWnd, ID_APPLY_BUTTON);
        bApplyVisible = hApply != NULL && ::IsWindowVisible(hApply);
        nStart = sheet.GetActiveIndex();
        sheet.PressButton(PSBTN_OK);
    }};
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_FALSE(bApplyVisible);
    EXPECT_EQ(1, nStart);
    EXPECT_EQ(0, page1.m_nInit);
    EXPECT_EQ(1, page2.m_nApply);
}

TEST(PropertySheetTest, ModelessSheet)
{
    CTestPage page1(IDD_PAGE1, 4);
    CTestSheet sheet("Modeless");
    sheet.AddPage(&page1);
    // Create returns with the sheet and its first page in place.
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(&page1, sheet.GetActivePage());
    EXPECT_EQ("Modeless", uitest::TextOf(sheet.m_hWnd));
    // A page added later appears as a tab.
    CTestPage page2(IDD_PAGE2, 5);
    // A page added after creation gets its tab at once.
    sheet.AddPage(&page2);
    EXPECT_EQ(2, sheet.GetTabControl()->GetItemCount());
    sheet.PressButton(PSBTN_OK);
    // The modeless sheet handles OK through its messages; once it has, there is no active page.
    // Pumping waits up to 3000 ms.
    EXPECT_TRUE(uitest::PumpUntil([&] { return sheet.GetActivePage() == NULL; }, 3000));
    EXPECT_EQ(1, page1.m_nApply);
    sheet.DestroyWindow();
    EXPECT_EQ(NULL, page1.m_hWnd);
}

// --- the file dialog ------------------------------------------------------------------

const int ID_FILE_NAME_EDIT = 0x47c;  // the name box of the dialog
const int ID_FILE_TYPE_COMBO = 0x470; // the file type box

class CTestFileDialog : public CFileDialog {
public:
    // An open dialog, explorer style, with IDD_FILE_CHILD as a child template; this object's
    // window is that child, and the file dialog itself is its parent.
    CTestFileDialog(LPCSTR lpszFilter)
        : CFileDialog(TRUE, NULL, NULL, OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                      lpszFilter)
    {
        SetTemplate(0, IDD_FILE_CHILD);
    }
    Script m_script;
    int m_nInitDialog = 0;
    int m_nViewAsItems = 0;
    std::vector<DWORD> m_typeChanges;
    int m_nFileOK = 0;
    CString m_strPathInFileOK;
    HWND m_hWndDialog = NULL;

    BOOL OnInitDialog() override
    {
        ++m_nInitDialog;
        // The extra box is filled before the base OnInitDialog; three entries are counted.
        for (const char* s : {"Text", "Hex Editor (Binary)", "Auto"})
            SendDlgItemMessage(IDC_VIEW_AS, CB_ADDSTRING, 0, (LPARAM)s);
        m_nViewAsItems = (int)SendDlgItemMessage(IDC_VIEW_AS, CB_GETCOUNT);
        CFileDialog::OnInitDialog();
        m_hWndDialog = ::GetParent(m_hWnd);
        // Steps run once the dialog runs its own loop.
        SetTimer(1, 100, NULL);
        return TRUE;
    }

protected:
    // nFilterIndex is 1-based: the second filter is 2.
    void OnTypeChange() override { m_typeChanges.push_back(m_ofn.nFilterIndex); }

    // The first name is refused and the second accepted; GetPathName already gives the full path
    // at this point.
    BOOL OnFileNameOK() override
    {
        ++m_nFileOK;
        m_strPathInFileOK = GetPathName();
        return m_nFileOK == 1; // the first name is refused
    }
    // Re-arms the one-shot timer until every step has run.
    afx_msg void OnTimer(UINT_PTR)
    {
        KillTimer(1);
        m_script.RunNext(m_hWnd);
        if (m_script.next < m_script.steps.size())
            SetTimer(1, 100, NULL);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFileDialog, CFileDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(FileDialogTest, ChildTemplateTypeChangeAndFileNameOK)
{
    qmtest::MessageBoxRecorder catcher;
    qmtest::TempDir temp("fxfiledlg");
    const char* szDir = temp.Path().c_str();
    std::string strFile = std::string(szDir) + "\\pick.txt";
    FILE* f = fopen(strFile.c_str(), "wb");
    ASSERT_TRUE(f != NULL);
    fputs("x", f);
    fclose(f);

    // Filter pairs separated by |, ended with ||.
    CTestFileDialog dlg("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    dlg.m_ofn.lpstrInitialDir = szDir;
    bool bOpenAfterRefusal = false;
    dlg.m_script.steps = {
        [&] {
            // Another filter chosen in the dialog's type box.
            HWND hType = ::GetDlgItem(dlg.m_hWndDialog, ID_FILE_TYPE_COMBO);
            ::SendMessageA(hType, CB_SETCURSEL, 1, 0);
            // What the box tells its dialog when the user picks an entry.
            ::SendMessageA(dlg.m_hWndDialog, WM_COMMAND, MAKEWPARAM(ID_FILE_TYPE_COMBO, CBN_SELCHANGE), (LPARAM)hType);
            ::SendMessageA(dlg.m_hWndDialog, WM_COMMAND, MAKEWPARAM(ID_FILE_TYPE_COMBO, CBN_SELENDOK), (LPARAM)hType);
        },
        [&] {
            ::SetDlgItemTextA(dlg.m_hWndDialog, ID_FILE_NAME_EDIT, "pick.txt");
            // This OK is refused by OnFileNameOK, so the next step finds the dialog still open and
            // tries again.
            PressButton(dlg.m_hWndDialog, IDOK);
        },
        [&] {
            bOpenAfterRefusal = ::IsWindow(dlg.m_hWndDialog) != FALSE;
            ::SetDlgItemTextA(dlg.m_hWndDialog, ID_FILE_NAME_EDIT, "pick.txt");
            PressButton(dlg.m_hWndDialog, IDOK);
        }};
    INT_PTR nResult = dlg.DoModal();
    EXPECT_EQ(IDOK, nResult);
    EXPECT_EQ(1, dlg.m_nInitDialog);
    EXPECT_EQ(3, dlg.m_nViewAsItems);
    ASSERT_FALSE(dlg.m_typeChanges.empty());
    EXPECT_EQ(2u, dlg.m_typeChanges.back());
    EXPECT_EQ(2, dlg.m_nFileOK);
    EXPECT_TRUE(bOpenAfterRefusal);
    EXPECT_EQ(0, lstrcmpiA(strFile.c_str(), dlg.m_strPathInFileOK));
    EXPECT_EQ(0, lstrcmpiA(strFile.c_str(), dlg.GetPathName()));
    EXPECT_STREQ("pick.txt", dlg.GetFileName());
    EXPECT_STREQ("txt", dlg.GetFileExt());
    EXPECT_STREQ("pick", dlg.GetFileTitle());
    EXPECT_EQ(2u, dlg.m_ofn.nFilterIndex);
    // Refusing a name in OnFileNameOK shows no message box.
    EXPECT_TRUE(catcher.Texts().empty());
    EXPECT_EQ(NULL, dlg.m_hWnd);
}

class CScriptFileDialog : public CFileDialog {
public:
    // An open dialog with the given flags that runs a script from its child's timer.
    explicit CScriptFileDialog(DWORD dwFlags) : CFileDialog(TRUE, NULL, NULL, dwFlags) {}
    Script m_script;
    HWND m_hWndDialog = NULL;
    BOOL OnInitDialog() override
    {
        CFileDialog::OnInitDialog();
        m_hWndDialog = ::GetParent(m_hWnd);
        SetTimer(1, 100, NULL);
        return TRUE;
    }

protected:
    afx_msg void OnTimer(UINT_PTR)
    {
        KillTimer(1);
        m_script.RunNext(m_hWnd);
        if (m_script.next < m_script.steps.size())
            SetTimer(1, 100, NULL);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptFileDialog, CFileDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(FileDialogTest, SeveralFilesChosenInTheDialog)
{
    qmtest::TempDir temp("fxmulti");
    const char* szDir = temp.Path().c_str();
    // Two empty files for the dialog to pick together.
    std::vector<std::string> files = {std::string(szDir) + "\\one.txt", std::string(szDir) + "\\two.txt"};
    for (const std::string& file : files) {
        FILE* f = fopen(file.c_str(), "wb");
        ASSERT_TRUE(f != NULL);
        fclose(f);
    }

    CScriptFileDialog dlg(OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    dlg.m_ofn.lpstrInitialDir = szDir;
    dlg.m_script.steps = {[&] {
        ::SetDlgItemTextA(dlg.m_hWndDialog, ID_FILE_NAME_EDIT, "\"one.txt\" \"two.txt\"");
        PressButton(dlg.m_hWndDialog, IDOK);
    }};
    ASSERT_EQ(IDOK, dlg.DoModal());
    std::vector<std::string> got;
    // GetNextPathName returns each full path in turn and sets pos to NULL after the last.
    for (POSITION pos = dlg.GetStartPosition(); pos != NULL;)
        got.push_back(dlg.GetNextPathName(pos).GetString());
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(0, lstrcmpiA(files[0].c_str(), got[0].c_str()));
    EXPECT_EQ(0, lstrcmpiA(files[1].c_str(), got[1].c_str()));
    // Multiple selection has a file buffer of at least 4096 characters.
    EXPECT_GE(dlg.m_ofn.nMaxFile, 4096u); // room for many names
}

TEST(FileDialogTest, SeveralNamesComeBackAsFullPaths)
{
    struct Case {
        // A fixed array because the texts hold embedded nulls; size counts every byte including
        // the literal's own terminator. "C:\dir", null, "a.txt", null, "b.txt", null makes 19,
        // plus the terminator: 20.
        const char buffer[64];
        size_t size;
        DWORD flags;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"C:\\dir\0a.txt\0b.txt\0", 20, OFN_ALLOWMULTISELECT, {"C:\\dir\\a.txt", "C:\\dir\\b.txt"}},
        {"C:\\\0a.txt\0", 11, OFN_ALLOWMULTISELECT, {"C:\\a.txt"}},
        {"C:\\dir\\one.txt\0", 16, OFN_ALLOWMULTISELECT, {"C:\\dir\\one.txt"}},
        {"C:\\dir\\one.txt\0", 16, 0, {"C:\\dir\\one.txt"}},
        {"", 1, OFN_ALLOWMULTISELECT, {}},
    };
    for (const Case& c : cases) {
        CFileDialog dlg(TRUE, NULL, NULL, c.flags);
        std::vector<char> buf(c.buffer, c.buffer + c.size);
        // Two more nulls make sure the list always ends in a double null.
        buf.push_back('\0');
        buf.push_back('\0');
        dlg.m_ofn.lpstrFile = buf.data();
        dlg.m_ofn.nMaxFile = (DWORD)buf.size();
        std::vector<std::string> got;
        for (POSITION pos = dlg.GetStartPosition(); pos != NULL;)
            got.push_back(dlg.GetNextPathName(pos).GetString());
        EXPECT_EQ(c.paths, got) << c.buffer;
    }
}

// The colour and font dialogs come back with the values they started with
// when OK is pressed at once.
BOOL CALLBACK FindThreadDialog(HWND hWnd, LPARAM lParam)
{
    // "#32770" is the window class of standard dialogs; enumeration stops at the first visible
    // one.
    char szClass[16];
    GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (lstrcmpA(szClass, "#32770") == 0 && IsWindowVisible(hWnd)) {
        *(HWND*)lParam = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Fires on this thread while the common dialog's loop runs; keeps trying each tick until the
// dialog is visible, then kills its timer and posts OK.
void CALLBACK PressOkOfThreadDialog(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    HWND hDlg = NULL;
    EnumThreadWindows(GetCurrentThreadId(), &FindThreadDialog, (LPARAM)&hDlg);
    if (hDlg != NULL) {
        KillTimer(NULL, idEvent);
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDOK));
    }
}

TEST(CommonDialogTest, ColourAndFontDialogs)
{
    CColorDialog colour(RGB(10, 200, 30), CC_FULLOPEN);
    // KillTimer after DoModal covers a timer that never found the dialog.
    UINT_PTR t = SetTimer(NULL, 0, 150, &PressOkOfThreadDialog);
    EXPECT_EQ(IDOK, colour.DoModal());
    KillTimer(NULL, t);
    EXPECT_EQ(RGB(10, 200, 30), colour.GetColor());

    // A TrueType face this system has.
    LOGFONTA lfEnum = {};
    lfEnum.lfCharSet = DEFAULT_CHARSET;
    std::string strFace;
    HDC hdc = GetDC(NULL);
    // Takes the first TrueType face whose name does not start with '@'; returning 0 stops the
    // enumeration.
    EnumFontFamiliesExA(
        hdc, &lfEnum,
        [](const LOGFONTA* plf, const TEXTMETRICA*, DWORD type, LPARAM lParam) -> int {
            if (!(type & TRUETYPE_FONTTYPE) || plf->lfFaceName[0] == '@')
                return 1;
            *reinterpret_cast<std::string*>(lParam) = plf->lfFaceName;
            return 0;
        },
        (LPARAM)&strFace, 0);
    ReleaseDC(NULL, hdc);
    ASSERT_FALSE(strFace.empty());
    LOGFONTA lf = {};
    // A negative height is the character height; CF_INITTOLOGFONTSTRUCT makes the dialog start
    // from lf, so OK returns that face, bold and not italic.
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    lstrcpynA(lf.lfFaceName, strFace.c_str(), LF_FACESIZE);
    CFontDialog font(&lf, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
    t = SetTimer(NULL, 0, 150, &PressOkOfThreadDialog);
    INT_PTR nResult = font.DoModal();
    KillTimer(NULL, t);
    EXPECT_EQ(IDOK, nResult);
    EXPECT_STREQ(strFace.c_str(), font.GetFaceName());
    EXPECT_TRUE(font.IsBold());
    EXPECT_FALSE(font.IsItalic());
    EXPECT_GT(font.GetSize(), 0);
}

} // namespace

// A window's own message box goes through the same seam as AfxMessageBox,
// so code under test that asks the user never blocks a test on a real box.
TEST(DialogTest, WindowMessageBoxGoesThroughTheSeam)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "owner", WS_POPUP, CRect(0, 0, 10, 10), NULL, 0));
    {
        // The recorder answers IDRETRY for the box and keeps its text and type.
        qmtest::MessageBoxRecorder boxes(IDRETRY);
        EXPECT_EQ(IDRETRY, wnd.MessageBox("Write failed", "Save", MB_RETRYCANCEL | MB_ICONWARNING));
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ("Write failed", boxes.Texts()[0]);
        // MB_TYPEMASK keeps the button set and drops the icon flag.
        EXPECT_EQ((UINT)MB_RETRYCANCEL, boxes.Types()[0] & MB_TYPEMASK);
    }
    wnd.DestroyWindow();
}
