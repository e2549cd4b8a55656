// Folder browsing, the browse edit and the edit list box on real dialogs:
// paths that do not fit, the button's placement and notifications, and the
// command sequences of the edit list box.
#include "DialogTestSupport.h"

#include <qmtest/messageboxes.h>
#include <qmtest/mouse.h>
#include <qmtest/qmatedriver.h>

#include <qx/browse.h>

#include <qmtest/screenshot.h>

#include <algorithm>
#include <functional>

using namespace dlgtest;

namespace {

enum {
    IDC_EDIT = 100,
    IDC_LIST = 300
};

// A dialog that records the notifications it gets.
class HostDialog : public CDialog {
public:
    std::vector<std::pair<UINT, UINT>> log; // (control id, code)
    std::function<void(HostDialog*)> init;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (init)
            init(this);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Only codes from 10000 up and LBN_SELCHANGE are kept. The other list and edit
        // notifications lie below 10000 and stay out of the log, so tests can compare whole
        // sequences such as {QXN_ELB_PRE_NEW_ITEM, QXN_ELB_NEW_ITEM} exactly.
        if (HIWORD(wParam) >= 10000)
            log.push_back({LOWORD(wParam), HIWORD(wParam)});
        else if (HIWORD(wParam) == LBN_SELCHANGE)
            log.push_back({LOWORD(wParam), LBN_SELCHANGE});
        // The base class still runs after logging, so the dialog's usual command handling goes on.
        return CDialog::OnCommand(wParam, lParam);
    }
    // Filters the log to one control id and keeps arrival order. An id that sent nothing gives an
    // empty vector.
    std::vector<UINT> Codes(UINT nID) const
    {
        std::vector<UINT> v;
        for (const auto& e : log)
            if (e.first == nID)
                v.push_back(e.second);
        return v;
    }
};

// Builds a modeless host in memory with one edit (IDC_EDIT) and one owner-drawn, variable-height
// list (IDC_LIST). The list keeps LBS_HASSTRINGS so GetText still returns its texts.
// dwExtraListStyle adds styles to the list only, as the multi-column test does.
std::unique_ptr<HostDialog> OpenHost(std::function<void(HostDialog*)> init, DWORD dwExtraListStyle = 0)
{
    std::unique_ptr<HostDialog> dlg(new HostDialog);
    dlg->init = init;
    // The caller's init hook is stored before creation, so OnInitDialog can run it while
    // CreateIndirect is still under way.
    DialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10, 240, 160, "Host");
    t.Add(0x81, IDC_EDIT, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 8, 150, 12);
    t.Add(0x83, IDC_LIST,
          WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE |
              LBS_NOINTEGRALHEIGHT | dwExtraListStyle,
          8, 40, 150, 100);
    // EXPECT rather than ASSERT, so a failed creation is reported and the object is still returned
    // to the caller.
    EXPECT_TRUE(dlg->CreateIndirect(t.Get(), NULL));
    // Bringing the host forward and pumping lets it finish showing before a test checks focus or
    // sends real input.
    dlg->SetForegroundWindow();
    PumpMessages();
    return dlg;
}

// Destroys the window only when there is a pointer and a live window. The pump runs in every case
// so messages from the destruction are handled; the object itself stays owned by the pointer.
void CloseHost(std::unique_ptr<HostDialog>& dlg)
{
    if (dlg && dlg->GetSafeHwnd())
        dlg->DestroyWindow();
    PumpMessages();
}

// --- folder browse dialog ------------------------------------------------------

std::string g_chosen;
int g_nBrowseCalls = 0;
std::string g_seenInitial;
// Replaces the shell's folder picker through s_pfnBrowseForFolder. It reads the dialog from
// lpbi->lParam and records the path that dialog held when the picker opened. g_chosen decides the
// outcome: "<cancel>" returns no item, "<computer>" returns the drives virtual folder, which has
// no file-system path, and any other text returns the item for that path.
PIDLIST_ABSOLUTE WINAPI FakeBrowse(LPBROWSEINFOW lpbi)
{
    ++g_nBrowseCalls;
    g_seenInitial = ((FolderBrowseDialog*)lpbi->lParam)->GetSelPath();
    if (g_chosen == "<cancel>")
        return NULL;
    if (g_chosen == "<computer>") {
        PIDLIST_ABSOLUTE pidl = NULL;
        ::SHGetSpecialFolderLocation(NULL, CSIDL_DRIVES, &pidl);
        return pidl;
    }
    return ::ILCreateFromPathW(fx::ToWide(g_chosen.c_str()));
}

// A path in CJK letters of the given count (three UTF-8 bytes each), in
// folders of at most 50 letters (a Unix file name holds 255 bytes).
std::string CjkPath(const std::string& base, int nLetters)
{
    static const char* const kLetters[] = {"\xE6\x97\xA5", "\xE6\x9C\xAC", "\xE8\xAA\x9E", "\xE6\xBC\xA2",
                                           "\xE5\xAD\x97"}; // 日本語漢字
    std::string path = base;
    for (int i = 0; i < nLetters; ++i) {
        if (i % 50 == 0)
            path += "\\";
        // The letters cycle through the five entries of the table, so each name repeats with a
        // period of five.
        path += kLetters[i % 5];
    }
    return path;
}

TEST(FolderBrowse, PathsThatDoNotFitAreRefused)
{
    // Default-constructed; its flags and title are checked at the end of the test.
    FolderBrowseDialog dlg;
    EXPECT_TRUE(dlg.SetSelPath("C:\\Work"));
    // 260 characters leave no room for the terminator in a MAX_PATH buffer, so SetSelPath returns
    // FALSE. 259 characters are the most that fit.
    std::string longPath(MAX_PATH, 'x');
    EXPECT_FALSE(dlg.SetSelPath(longPath.c_str()));
    EXPECT_STREQ("C:\\Work", dlg.GetSelPath()) << "the buffer is unchanged";
    std::string fits(MAX_PATH - 1, 'y');
    EXPECT_TRUE(dlg.SetSelPath(fits.c_str()));
    EXPECT_EQ(fits, dlg.GetSelPath());
    // Letters are counted as the picker's buffers count them, in UTF-16
    // units, not in bytes: "C:" and 257 CJK letters (and 6 separators) take
    // 780 bytes and still fit; one more letter does not.
    const std::string cjk = CjkPath("C:", MAX_PATH - 1 - 2 - 6);
    // CjkPath("C:", 251) puts a backslash before letters 0, 50, 100, 150, 200 and 250, six in all.
    // Its wide form is then 2 + 6 + 251 = 259 units, one under MAX_PATH, while the UTF-8 form is 2
    // + 6 + 753 = 761 bytes.
    EXPECT_EQ(MAX_PATH - 1, fx::ToWide(cjk.c_str()).GetLength());
    EXPECT_TRUE(dlg.SetSelPath(cjk.c_str()));
    EXPECT_EQ(cjk, dlg.GetSelPath());
    // One more letter makes 260 units, refused just like the 260-character ASCII path, and the
    // stored path stays as it was.
    EXPECT_FALSE(dlg.SetSelPath((cjk + "\xE6\x97\xA5").c_str()));
    EXPECT_EQ(cjk, dlg.GetSelPath());
    // The defaults when nothing else is set: file-system folders and their ancestors only, in the
    // new dialog style, with this title.
    EXPECT_EQ((UINT)(BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_NEWDIALOGSTYLE), dlg.m_bi.ulFlags);
    EXPECT_STREQ("Select Directory:", dlg.m_strTitle.GetString());
}

// Makes a folder with the folders above it; TRUE when it is there.
BOOL MakeFolders(const std::string& path)
{
    // SHCreateDirectoryEx makes every missing folder along the path. An existing folder also
    // counts as success, so reruns over the same folders pass.
    int rc = ::SHCreateDirectoryExW(NULL, fx::ToWide(path.c_str()), NULL);
    return rc == ERROR_SUCCESS || rc == ERROR_ALREADY_EXISTS;
}

TEST(FolderBrowse, ResultsOfThePicker)
{
    ::CoInitialize(NULL);
    qmtest::TempDir temp("qxbrowse");
    std::string folder = temp.Path();
    const std::string cjk = CjkPath(folder, 100);
    ASSERT_TRUE(MakeFolders(cjk));
    // Every DoModal in this test goes to FakeBrowse instead of the shell. The hook is cleared at
    // the end so later tests reach the real picker.
    FolderBrowseDialog::s_pfnBrowseForFolder = FakeBrowse;
    struct Row {
        const char* name;
        std::string initial, chosen;
        INT_PTR result;
        std::string path;
    };
    // Each row gives the path set before opening, what the fake picker returns, the expected
    // DoModal result and the path afterwards. A cancel or a virtual folder gives IDCANCEL and
    // keeps the old path; a real folder, even one 100 CJK letters deep, gives IDOK and becomes the
    // path.
    const Row rows[] = {
        {"cancelled", "C:\\Before", "<cancel>", IDCANCEL, "C:\\Before"},
        {"a folder", "C:\\Before", folder, IDOK, folder},
        {"a virtual folder", "C:\\Before", "<computer>", IDCANCEL, "C:\\Before"},
        {"a folder 100 CJK letters deep", "C:\\Before", cjk, IDOK, cjk},
        {"from a CJK folder, cancelled", cjk, "<cancel>", IDCANCEL, cjk},
    };
    for (const Row& r : rows) {
        FolderBrowseDialog dlg;
        ASSERT_TRUE(dlg.SetSelPath(r.initial.c_str())) << r.name;
        g_chosen = r.chosen;
        EXPECT_EQ(r.result, dlg.DoModal()) << r.name;
        // Compared without case, so a change of letter case alone in the path read back from the
        // item does not fail the row.
        EXPECT_STRCASEEQ(r.path.c_str(), dlg.GetSelPath()) << r.name;
        // The fake saw the preset path, which shows DoModal hands the dialog itself, holding its
        // current path, to the picker before it opens.
        EXPECT_EQ(r.initial, g_seenInitial) << r.name;
    }
    FolderBrowseDialog::s_pfnBrowseForFolder = NULL;
    ::CoUninitialize();
}

// A window that records what the picker's callback tells it.
std::string g_selection;
std::string g_status;
// Window procedure for a plain window used as the picker's hwnd, so the messages
// BrowseCallbackProc sends land here. The wide strings they carry are converted to UTF-8 and kept
// for the test.
LRESULT CALLBACK RecorderProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == BFFM_SETSELECTIONW)
        g_selection = fx::ToNarrow((LPCWSTR)l).GetString();
    else if (m == BFFM_SETSTATUSTEXTW)
        g_status = fx::ToNarrow((LPCWSTR)l).GetString();
    // All messages, the recorded ones included, still get the default handling.
    return ::DefWindowProcA(h, m, w, l);
}

TEST(FolderBrowse, TheCallbackPreselectsTheFolderOrTheCurrentDirectory)
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof(wc));
    wc.lpfnWndProc = RecorderProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "QxpBrowseRecorder";
    ::RegisterClassA(&wc);
    // The window stands in for the picker, so the callback can be driven directly without opening
    // any dialog.
    HWND h = ::CreateWindowA("QxpBrowseRecorder", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, NULL);
    ASSERT_NE(nullptr, h);
    FolderBrowseDialog dlg;
    g_selection.clear();
    // With no path set, BFFM_INITIALIZED selects the process's current directory, which the next
    // lines read to compare. The callback returns 0.
    EXPECT_EQ(0, FolderBrowseDialog::BrowseCallbackProc(h, BFFM_INITIALIZED, 0, (LPARAM)&dlg));
    char cwd[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, cwd);
    EXPECT_EQ(cwd, g_selection) << "no initial path: the current directory";
    dlg.SetSelPath("C:\\Somewhere");
    FolderBrowseDialog::BrowseCallbackProc(h, BFFM_INITIALIZED, 0, (LPARAM)&dlg);
    EXPECT_EQ("C:\\Somewhere", g_selection);
    // A 100-letter CJK path checks that non-ASCII text reaches the wide selection message
    // unchanged.
    const std::string cjk = CjkPath("C:", 100);
    dlg.SetSelPath(cjk.c_str());
    FolderBrowseDialog::BrowseCallbackProc(h, BFFM_INITIALIZED, 0, (LPARAM)&dlg);
    EXPECT_EQ(cjk, g_selection);

    ::CoInitialize(NULL);
    // COM is started before making the item list for the current directory, which BFFM_SELCHANGED
    // passes in the callback's third argument.
    PIDLIST_ABSOLUTE pidl = ::ILCreateFromPathA(cwd);
    g_status.clear();
    FolderBrowseDialog::BrowseCallbackProc(h, BFFM_SELCHANGED, (LPARAM)pidl, (LPARAM)&dlg);
    // Without BIF_STATUSTEXT the callback sends no status text, so g_status stays empty.
    EXPECT_TRUE(g_status.empty()) << "no status text without BIF_STATUSTEXT";
    dlg.m_bi.ulFlags |= BIF_STATUSTEXT;
    FolderBrowseDialog::BrowseCallbackProc(h, BFFM_SELCHANGED, (LPARAM)pidl, (LPARAM)&dlg);
    // With the flag set, the status text is the selected folder's path, compared without case.
    EXPECT_STRCASEEQ(cwd, g_status.c_str());
    ::ILFree(pidl);
    ::CoUninitialize();
    ::DestroyWindow(h);
}

// The folder the picker must show before OK is pressed.
std::string g_expectedFolder;
// Tick count when the picker was opened; PressOk measures its ten-second limit from here.
DWORD g_dwPickerStart = 0;
// A screenshot of the picker showing that folder, when named.
std::string g_pickerShot;

// Presses OK in the thread's folder picker once it shows the expected folder
// in its status line (the picker selects the initial folder some time after
// it appears; on a loaded machine that can be late). After ten seconds OK is
// pressed anyway, so a picker that never gets there fails the test instead
// of hanging it.
void CALLBACK PressOk(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    // Enumeration helpers. Each returns FALSE to stop at its first match and writes the result
    // through the LPARAM pointer.
    struct Finder {
        static BOOL CALLBACK Each(HWND h, LPARAM l)
        {
            char cls[32] = {0};
            ::GetClassNameA(h, cls, sizeof(cls));
            // The first visible window of class "#32770" on this thread is taken as the picker.
            if (lstrcmpA(cls, "#32770") == 0 && ::IsWindowVisible(h)) {
                *(HWND*)l = h;
                return FALSE;
            }
            return TRUE;
        }
        static BOOL CALLBACK ShowsFolder(HWND h, LPARAM l)
        {
            // Every child's text is compared without case to the expected folder; the status line
            // is the child expected to show it.
            char text[MAX_PATH * 4] = {0};
            ::GetWindowTextA(h, text, sizeof(text));
            if (lstrcmpiA(text, g_expectedFolder.c_str()) == 0) {
                *(BOOL*)l = TRUE;
                return FALSE;
            }
            return TRUE;
        }
    };
    HWND hDialog = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), Finder::Each, (LPARAM)&hDialog);
    // No picker yet: the timer fires again after its next 100 ms and looks again.
    if (!hDialog)
        return;
    BOOL bShows = FALSE;
    ::EnumChildWindows(hDialog, Finder::ShowsFolder, (LPARAM)&bShows);
    // Unsigned subtraction of tick counts gives the elapsed time even across a wrap of
    // GetTickCount. Either way out kills the timer first, so OK is posted once. The screenshot is
    // taken only when the folder really showed.
    if (bShows || ::GetTickCount() - g_dwPickerStart > 10000) {
        ::KillTimer(NULL, idEvent);
        if (bShows && !g_pickerShot.empty())
            qmtest::SaveWindowShot(hDialog, QM_BIN_DIR, g_pickerShot);
        ::PostMessageA(hDialog, WM_COMMAND, IDOK, 0);
    }
}

// The real picker, opened at a folder, shows it and gives it back: a plain
// one, and one 100 CJK letters deep.
TEST(FolderBrowse, TheRealPickerOpensAtTheInitialFolder)
{
    ::OleInitialize(NULL);
    qmtest::TempDir temp("qxbrowse");
    const std::string cjk = CjkPath(temp.Path(), 100);
    ASSERT_TRUE(MakeFolders(cjk));
    // Two runs, the temp folder itself and the deep CJK folder. Only the CJK run names a
    // screenshot.
    for (const std::string& folder : {temp.Path(), cjk}) {
        g_pickerShot = folder == cjk ? "folder-picker-cjk.png" : "";
        // Wine's picker now and then drops a selection made while it is still
        // filling its tree; a second opening shows whether our preselection
        // works, without letting that race fail the test.
        INT_PTR nResult = 0;
        CString strPicked;
        // At most two openings. The loop ends early once one returns IDOK with the expected
        // folder, and the checks after it see the last attempt's result.
        for (int nTry = 0; nTry < 2; ++nTry) {
            FolderBrowseDialog dlg;
            ASSERT_TRUE(dlg.SetSelPath(folder.c_str()));
            // The status line names the selected folder: the test waits for it.
            dlg.m_bi.ulFlags |= BIF_STATUSTEXT;
            g_expectedFolder = folder;
            g_dwPickerStart = ::GetTickCount();
            // A thread timer with no window. Its callback runs from the message loop DoModal runs,
            // every 100 ms, until PressOk kills it.
            UINT_PTR nTimer = ::SetTimer(NULL, 0, 100, PressOk);
            nResult = dlg.DoModal();
            ::KillTimer(NULL, nTimer);
            strPicked = dlg.GetSelPath();
            if (nResult == IDOK && lstrcmpiA(strPicked, folder.c_str()) == 0)
                break;
        }
        EXPECT_EQ(IDOK, nResult) << folder;
        EXPECT_STRCASEEQ(folder.c_str(), strPicked) << folder;
    }
    g_pickerShot.clear();
    ::OleUninitialize();
}

// --- browse edit ----------------------------------------------------------------

std::string g_folderStart;
INT_PTR g_folderAnswer = IDOK;
std::string g_folderChosen;
int g_nFolderDialogs = 0;
// Replaces CQXBrowseEdit's folder dialog. It records the path the edit set up before opening and,
// on IDOK, stores g_folderChosen as the pick, the way a real chooser would.
INT_PTR AFXAPI FakeFolderDialog(FolderBrowseDialog& dlg)
{
    ++g_nFolderDialogs;
    g_folderStart = dlg.GetSelPath();
    if (g_folderAnswer == IDOK)
        dlg.SetSelPath(g_folderChosen.c_str());
    return g_folderAnswer;
}

struct BrowseEditTest : ::testing::Test {
    // An application object for MFC. As the first member it is built before the edit and destroyed
    // after it.
    CWinApp app{"QxpBrowseApp"};
    CQXBrowseEdit edit;
    std::unique_ptr<HostDialog> host;

    void Open(DWORD dwStyle)
    {
        // Initialize runs inside OnInitDialog through the host's init hook. An ASSERT that fails
        // there leaves only the lambda, so the test goes on with no button.
        host = OpenHost([&](HostDialog* d) { ASSERT_TRUE(edit.Initialize(d, (UINT)IDC_EDIT, dwStyle)); });
    }
    void TearDown() override
    {
        // Puts back a hook that opens the real dialog, so a fake set by one test does not carry
        // into the next.
        CQXBrowseEdit::s_pfnFolderDialog = [](FolderBrowseDialog& d) { return d.DoModal(); };
        CloseHost(host);
    }
};

TEST_F(BrowseEditTest, TheButtonSitsRightOfTheShortenedEdit)
{
    CRect before;
    {
        auto plain = OpenHost(nullptr);
        // The edit's width as designed, taken from a host without the browse edit, to compare with
        // the shortened edit.
        before = ChildRect(plain->GetSafeHwnd(), IDC_EDIT);
        CloseHost(plain);
    }
    Open(qxBrowseNotify);
    HWND h = host->GetSafeHwnd();
    CRect rcEdit = ChildRect(h, IDC_EDIT);
    CRect rcButton = ChildRect(h, QX_IDC_BROWSE_BUTTON);
    int nWidth = CQXBrowseButton::GetButtonWidth();
    int nGap = ::GetSystemMetrics(SM_CXEDGE);
    // The edit gives up the button's width plus one SM_CXEDGE gap. For example, a 225-pixel edit
    // with a 20-pixel button and a 2-pixel edge becomes 203 wide, and the button starts 2 pixels
    // after the edit's right side.
    EXPECT_EQ(before.Width() - nWidth - nGap, rcEdit.Width());
    EXPECT_EQ(rcEdit.right + nGap, rcButton.left);
    EXPECT_EQ(nWidth, rcButton.Width());
    EXPECT_EQ(rcEdit.top, rcButton.top);
    EXPECT_EQ(rcEdit.Height(), rcButton.Height());
    CString caption;
    ASSERT_NE(nullptr, edit.GetBrowseButton());
    edit.GetBrowseButton()->GetWindowText(caption);
    // In the notify style without a menu, the button's caption is "...".
    EXPECT_STREQ("...", caption.GetString());

    // The button follows the edit's state and place.
    edit.EnableWindow(FALSE);
    EXPECT_FALSE(edit.GetBrowseButton()->IsWindowEnabled());
    edit.EnableWindow(TRUE);
    EXPECT_TRUE(edit.GetBrowseButton()->IsWindowEnabled());
    edit.ShowWindow(SW_HIDE);
    EXPECT_FALSE(edit.GetBrowseButton()->IsWindowVisible());
    edit.ShowWindow(SW_SHOW);
    EXPECT_TRUE(edit.GetBrowseButton()->IsWindowVisible());
    // Moving the edit moves its button. At x 20 with width 100, the button's left is 120 plus the
    // gap, with the edit's top and height.
    edit.SetWindowPos(NULL, 20, 30, 100, rcEdit.Height(), SWP_NOZORDER);
    EXPECT_EQ(CRect(20 + 100 + nGap, 30, 20 + 100 + nGap + nWidth, 30 + rcEdit.Height()),
              ChildRect(h, QX_IDC_BROWSE_BUTTON));
}

TEST_F(BrowseEditTest, NotifyStyleTellsTheParentAndFocusesTheText)
{
    Open(qxBrowseNotify);
    edit.SetWindowText("C:\\Temp");
    // BM_CLICK clicks the button directly; the pump then delivers anything the click posted.
    edit.GetBrowseButton()->SendMessage(BM_CLICK, 0, 0);
    PumpMessages();
    // Exactly one note from the edit's id. QXN_BROWSE reaches the parent through WM_COMMAND under
    // the edit's id, not the button's.
    ASSERT_EQ(1u, host->Codes(IDC_EDIT).size());
    EXPECT_EQ((UINT)QXN_BROWSE, host->Codes(IDC_EDIT)[0]);
    EXPECT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    // Start and end are seeded with wrong values so the check proves EM_GETSEL wrote them.
    // "C:\\Temp" is 7 characters, so a full selection runs from 0 to 7.
    DWORD dwStart = 1, dwEnd = 0;
    edit.SendMessage(EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    EXPECT_EQ(0u, dwStart);
    EXPECT_EQ(7u, dwEnd) << "all of the text is selected";
}

TEST_F(BrowseEditTest, EnterAndSpaceOnTheFocusedButtonBrowse)
{
    Open(qxBrowseNotify);
    // Real key input goes to the foreground window, so the host must be there first.
    ASSERT_TRUE(qmtest::BringToForeground(host->GetSafeHwnd()));
    const UINT keys[] = {VK_RETURN, VK_SPACE};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(keys[i]);
        edit.GetBrowseButton()->SetFocus();
        ASSERT_EQ(edit.GetBrowseButton()->GetSafeHwnd(), ::GetFocus());
        // Each real key adds one browse note, i + 1 in all after pass i. The focus then returns to
        // the text, which is why each pass puts it back on the button.
        qmtest::SendChord({keys[i]});
        EXPECT_TRUE(qmtest::PumpUntil([&] { return host->Codes(IDC_EDIT).size() == i + 1; }));
        EXPECT_EQ((UINT)QXN_BROWSE, host->Codes(IDC_EDIT).back());
        EXPECT_TRUE(qmtest::PumpUntil([&] { return ::GetFocus() == edit.GetSafeHwnd(); }))
            << "the text has the focus after browsing";
    }
    // A last pump would catch a late extra note from either key before the total is checked.
    PumpMessages();
    EXPECT_EQ(2u, host->Codes(IDC_EDIT).size()) << "one browse per key";
}

// Tab from the text goes to its browse button, and from there on to the
// next control of the dialog: the button follows its edit in the tab order,
// not after every other control.
TEST_F(BrowseEditTest, TabGoesFromTheTextToItsButtonThenOn)
{
    Open(qxBrowseFolder);
    ASSERT_TRUE(qmtest::BringToForeground(host->GetSafeHwnd()));
    edit.SetFocus();
    ASSERT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    HWND hButton = edit.GetBrowseButton()->GetSafeHwnd();
    HWND hList = ::GetDlgItem(host->GetSafeHwnd(), IDC_LIST);
    // The dialog's own keys, as the loop of a modeless dialog handles them.
    auto focusComesTo = [&](HWND hWanted) {
        return qmtest::PumpUntilTranslated([&] { return ::GetFocus() == hWanted; },
                                           [&](MSG* pMsg) { return ::IsDialogMessageA(host->GetSafeHwnd(), pMsg) != 0; });
    };
    qmtest::SendChord({VK_TAB});
    EXPECT_TRUE(focusComesTo(hButton)) << "Tab from the text";
    qmtest::SendChord({VK_TAB});
    EXPECT_TRUE(focusComesTo(hList)) << "Tab from the button";
    qmtest::SendChord({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(focusComesTo(hButton)) << "Shift+Tab from the list";
}

TEST_F(BrowseEditTest, StyleZeroHasNoButton)
{
    // Style 0 creates no button: there is neither a child window nor an object.
    Open(0);
    EXPECT_EQ(nullptr, ::GetDlgItem(host->GetSafeHwnd(), QX_IDC_BROWSE_BUTTON));
    EXPECT_EQ(nullptr, edit.GetBrowseButton());
}

TEST_F(BrowseEditTest, TheFolderChooserStartsWhereTheTextOrTheInitialFolderPoints)
{
    qmtest::TempDir temp("qxbrowse");
    std::string folder = temp.Path();
    // A file inside the temp folder, to see how the chooser's start point treats a text that names
    // a file rather than a folder.
    std::string file = folder + "\\note.txt";
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fclose(f);
    const std::string cjk = CjkPath(folder, 100);
    ASSERT_TRUE(MakeFolders(cjk));
    Open(qxBrowseFolder);
    CQXBrowseEdit::s_pfnFolderDialog = FakeFolderDialog;
    struct Row {
        const char* name;
        std::string text, initial, start;
    };
    // Each row gives the edit's text, the initial folder and where the chooser must start. A
    // folder in the text wins. A file yields to the initial folder, or is passed as it stands when
    // there is none. An empty text starts at the initial folder.
    const Row rows[] = {
        {"an existing folder", folder, "C:\\Initial", folder},
        {"a folder 100 CJK letters deep", cjk, "C:\\Initial", cjk},
        {"a file, initial folder set", file, "C:\\Initial", "C:\\Initial"},
        {"a file, no initial folder", file, "", file},
        {"nothing yet", "", "C:\\Initial", "C:\\Initial"},
    };
    for (const Row& r : rows) {
        edit.SetWindowText(r.text.c_str());
        edit.SetDlgInitialDir(r.initial.c_str());
        g_folderAnswer = IDOK;
        g_folderChosen = "C:\\Chosen";
        // OnBrowse is called directly instead of clicking the button. Each pass ends with the
        // chosen path as the edit's text.
        edit.OnBrowse();
        EXPECT_EQ(r.start, g_folderStart) << r.name;
        CString text;
        edit.GetWindowText(text);
        EXPECT_STREQ("C:\\Chosen", text.GetString()) << r.name;
    }
    // With IDCANCEL, FakeFolderDialog sets nothing, and the edit's text must not change.
    g_folderAnswer = IDCANCEL;
    edit.SetWindowText("C:\\Kept");
    edit.OnBrowse();
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ("C:\\Kept", text.GetString()) << "a cancelled chooser changes nothing";
    ::DeleteFileA(file.c_str());
}

TEST_F(BrowseEditTest, ATypedPathThatDoesNotFitIsRefusedWithAMessage)
{
    Open(qxBrowseFolder);
    CQXBrowseEdit::s_pfnFolderDialog = FakeFolderDialog;
    qmtest::MessageBoxRecorder boxes;
    // Reset here, since earlier tests in the same process also counted chooser openings.
    g_nFolderDialogs = 0;
    // 3 + 400 = 403 characters, far above MAX_PATH.
    std::string longPath = "C:\\" + std::string(400, 'a');
    edit.SetWindowText(longPath.c_str());
    edit.OnBrowse();
    EXPECT_EQ(0, g_nFolderDialogs) << "no chooser for a path that does not fit";
    // The recorder collects the texts of message boxes shown. Exactly one appears, with
    // kQXPathTooLong.
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(kQXPathTooLong, boxes.Texts()[0]);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(longPath, text.GetString()) << "the text stays for the user to shorten";
    // An initial folder that does not fit is refused the same way.
    edit.SetWindowText("");
    edit.SetDlgInitialDir(longPath.c_str());
    edit.OnBrowse();
    EXPECT_EQ(0, g_nFolderDialogs);
    // A second box appears, and the chooser is still never opened.
    EXPECT_EQ(2u, boxes.Texts().size());
}

// The pictures of the toolkit's resources, which this test program carries as
// the program does: the arrow of a browse button that opens a menu, and the
// edit list's strip. A screenshot of both goes to <build>/screenshots.
TEST_F(BrowseEditTest, PicturesOfTheToolkitsResources)
{
    CQXEditListBox list;
    host = OpenHost([&](HostDialog* d) {
        // qxBrowsePopupMenu gives the button an icon in place of its caption.
        ASSERT_TRUE(edit.Initialize(d, (UINT)IDC_EDIT, qxBrowsePopupMenu));
        ASSERT_TRUE(list.SubclassDlgItem(IDC_LIST, d));
        list.SetListEditStyle("Folders:", qxBrowseFolder);
        list.Initialize();
    });
    CQXBrowseButton* button = edit.GetBrowseButton();
    ASSERT_NE(nullptr, button);
    // The arrow in place of the "..." caption.
    EXPECT_TRUE(button->GetStyle() & BS_ICON);
    CString caption;
    button->GetWindowText(caption);
    EXPECT_STREQ("", caption.GetString());
    ASSERT_NE(nullptr, button->m_icon.GetIcon());
    // The arrow icon is 10 by 10; each of the four strip buttons shows a 14 by 12 picture.
    EXPECT_EQ(CSize(10, 10), button->GetImageSize());
    // Each strip button shows its picture.
    ASSERT_NE(nullptr, list.GetStrip());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CSize(14, 12), list.GetStrip()->GetButton(i)->GetImageSize()) << i;

    // Forces a full paint of the host and all its children before the screen pixels are read.
    host->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    // On screen the arrow points right: the columns of dark pixels in the
    // button narrow to a single pixel at its tip.
    CRect rc;
    button->GetWindowRect(&rc);
    HDC hdc = ::GetDC(NULL);
    std::vector<int> dark;
    // For each pixel column inside a 2-pixel margin, counts pixels whose three channels are all
    // under 64. Columns with none are dropped. A right-pointing arrow gives counts such as 7, 5,
    // 3, 1.
    for (int x = rc.left + 2; x < rc.right - 2; ++x) {
        int n = 0;
        for (int y = rc.top + 2; y < rc.bottom - 2; ++y) {
            COLORREF c = ::GetPixel(hdc, x, y);
            n += GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64;
        }
        if (n > 0)
            dark.push_back(n);
    }
    ::ReleaseDC(NULL, hdc);
    ASSERT_GE(dark.size(), 3u);
    EXPECT_EQ(1, dark.back());
    EXPECT_GT(dark.front(), dark.back());
    // Sorted ascending in reverse means the counts never grow from left to right. With the last
    // count 1 and the first larger, the shape narrows to a tip. GetPixel reads the screen, so the
    // host must be on top and uncovered.
    EXPECT_TRUE(std::is_sorted(dark.rbegin(), dark.rend()));

    CRect rcHost;
    host->GetWindowRect(&rcHost);
    EXPECT_TRUE(qmtest::SaveScreenPng(rcHost, qmtest::ScreenshotDir(QM_BIN_DIR) + "/browse-controls.png"));
}

// --- edit list box ------------------------------------------------------------------

struct EditListTest : ::testing::Test {
    CQXEditListBox list;
    std::unique_ptr<HostDialog> host;
    // The list's rectangle as designed, taken in the init hook before Initialize moves the list
    // down to make room for the strip.
    CRect rcDesigned;

    void Open(DWORD dwStyle, const char* defaultText = "", DWORD dwExtraListStyle = 0)
    {
        host = OpenHost(
            [&](HostDialog* d) {
                rcDesigned = ChildRect(d->GetSafeHwnd(), IDC_LIST);
                ASSERT_TRUE(list.SubclassDlgItem(IDC_LIST, d));
                list.SetListEditStyle("Folders:", dwStyle);
                list.SetNewItemDefaultText(defaultText);
                list.Initialize();
            },
            dwExtraListStyle);
        // Tests begin with the focus on the list, which later GetFocus checks compare against.
        list.SetFocus();
        PumpMessages();
    }
    void TearDown() override { CloseHost(host); }
    std::vector<UINT> Codes() const { return host->Codes(IDC_LIST); }
    std::vector<std::string> Items()
    {
        std::vector<std::string> v;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString s;
            list.GetText(i, s);
            v.push_back(s.GetString());
        }
        return v;
    }
    // Three items carrying data 100, 101 and 102, so tests can follow an item's data through moves
    // and edits. The log is cleared so only the test's own notifications are compared.
    void Fill()
    {
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            int n = list.AddString(names[i]);
            list.SetItemData(n, 100 + i);
        }
        host->log.clear();
    }
    // Only a key release is sent, so the list must act on Insert and Delete at WM_KEYUP. The
    // lParam sets the previous-state and transition bits with a repeat count of 1, as a real
    // release has.
    void KeyUp(UINT vk) { list.SendMessage(WM_KEYUP, vk, 0xC0000001); }
    // Bit 29 of lParam marks Alt as held; Alt+Up and Alt+Down move the selected item.
    void AltKey(UINT vk) { list.SendMessage(WM_SYSKEYDOWN, vk, 0x20000001); }
    // Null when no item edit is open; tests use that to see an edit has ended.
    CQXItemEdit* Edit() { return list.GetItemEdit(); }
    // Sets the text, then sends Enter straight to the edit to end it and commit. The pump lets any
    // posted follow-up run.
    void TypeAndEnter(const char* text)
    {
        ASSERT_NE(nullptr, Edit());
        Edit()->SetWindowText(text);
        Edit()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        PumpMessages();
    }
    void Escape()
    {
        ASSERT_NE(nullptr, Edit());
        Edit()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        PumpMessages();
    }
};

TEST_F(EditListTest, TheStripSitsAboveTheListWithItsButtons)
{
    Open(qxBrowseFolder);
    HWND h = host->GetSafeHwnd();
    CQXEditListBoxToolBar* strip = list.GetStrip();
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(QX_IDC_EDIT_LIST_STRIP, strip->GetDlgCtrlID());
    CRect rcStrip = ChildRect(h, QX_IDC_EDIT_LIST_STRIP);
    CRect rcList = ChildRect(h, IDC_LIST);
    int nEdge = ::GetSystemMetrics(SM_CXEDGE);
    // The strip takes the designed top and is 22 pixels high. The list starts one SM_CXEDGE below
    // the strip and keeps its designed bottom, so the pair fills the designed rectangle.
    EXPECT_EQ(rcDesigned.top, rcStrip.top);
    EXPECT_EQ(22, rcStrip.Height());
    EXPECT_EQ(rcDesigned.top + 22 + nEdge, rcList.top);
    EXPECT_EQ(rcDesigned.bottom, rcList.bottom);
    CString title;
    strip->GetWindowText(title);
    EXPECT_STREQ("Folders:", title.GetString());
    // Move Down rightmost, then Move Up, Delete, New; 22 pixels each.
    CRect rcClient;
    strip->GetClientRect(&rcClient);
    // Buttons are right-aligned, 22 pixels each. Index 3 starts 22 pixels from the right edge, 2
    // at 44, 1 at 66 and 0 at 88.
    for (int i = 3; i >= 0; --i) {
        CRect r = strip->GetButtonRect(i);
        EXPECT_EQ(rcClient.right - 22 * (4 - i), r.left) << i;
        EXPECT_EQ(22, r.Width());
    }
    // The strip follows the list.
    list.EnableWindow(FALSE);
    EXPECT_FALSE(strip->IsWindowEnabled());
    EXPECT_FALSE(strip->GetButton(0)->IsWindowEnabled());
    list.EnableWindow(TRUE);
    list.SetWindowPos(NULL, 20, 120, 200, 60, SWP_NOZORDER);
    // Moving the list to y 120 puts the strip 22 plus the edge above it, at the same left.
    EXPECT_EQ(120 - 22 - nEdge, ChildRect(h, QX_IDC_EDIT_LIST_STRIP).top);
    EXPECT_EQ(20, ChildRect(h, QX_IDC_EDIT_LIST_STRIP).left);
}

TEST_F(EditListTest, StylesDropButtonsOrTheWholeStrip)
{
    struct Row {
        DWORD dwStyle;
        bool bStrip, bNewDelete, bMove;
    };
    // Each style flag drops its pair of buttons; qxBrowseNoToolbar drops the strip and with it
    // every button.
    const Row rows[] = {{qxBrowseFolder | qxBrowseNoMove, true, true, false},
                        {qxBrowseFolder | qxBrowseNoNewDelete, true, false, true},
                        {qxBrowseFolder | qxBrowseNoToolbar, false, false, false}};
    for (const Row& r : rows) {
        CQXEditListBox other;
        auto dlg = OpenHost([&](HostDialog* d) {
            other.SubclassDlgItem(IDC_LIST, d);
            other.SetListEditStyle("T", r.dwStyle);
            other.Initialize();
        });
        HWND h = dlg->GetSafeHwnd();
        EXPECT_EQ(r.bStrip, ::GetDlgItem(h, QX_IDC_EDIT_LIST_STRIP) != NULL) << r.dwStyle;
        HWND hStrip = ::GetDlgItem(h, QX_IDC_EDIT_LIST_STRIP);
        // has() is false whenever there is no strip, so rows without one expect no buttons.
        auto has = [&](int id) { return hStrip && ::GetDlgItem(hStrip, id) != NULL; };
        EXPECT_EQ(r.bNewDelete, has(QX_IDC_ELB_NEW)) << r.dwStyle;
        EXPECT_EQ(r.bNewDelete, has(QX_IDC_ELB_DELETE)) << r.dwStyle;
        EXPECT_EQ(r.bMove, has(QX_IDC_ELB_UP)) << r.dwStyle;
        EXPECT_EQ(r.bMove, has(QX_IDC_ELB_DOWN)) << r.dwStyle;
        CloseHost(dlg);
    }
}

TEST_F(EditListTest, InsertOnAnEmptyListThenEscapeLeavesNothing)
{
    Open(qxBrowseFolder);
    // Insert on an empty list adds a temporary item 0, selects it and opens the item edit over it.
    KeyUp(VK_INSERT);
    ASSERT_NE(nullptr, Edit());
    EXPECT_EQ(QX_IDC_ITEM_EDIT, Edit()->GetDlgCtrlID());
    EXPECT_EQ(1, list.GetCount()) << "a temporary item while editing";
    EXPECT_EQ(0, list.GetCurSel());
    Escape();
    EXPECT_EQ(nullptr, Edit());
    EXPECT_EQ(0, list.GetCount());
    // Escape removes the temporary item. The parent gets the pre-new note, then an unchanged
    // label, and no new-item note.
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_PRE_NEW_ITEM, QXN_ELB_LABEL_UNCHANGED}), Codes());
    EXPECT_EQ(nullptr, ::GetDlgItem(list.GetSafeHwnd(), QX_IDC_ITEM_EDIT)) << "the edit window is gone";
}

TEST_F(EditListTest, CancellingANewItemWithDefaultTextDoesNotAddIt)
{
    Open(qxBrowseFolder, "New Folder");
    KeyUp(VK_INSERT);
    CString text;
    ASSERT_NE(nullptr, Edit());
    Edit()->GetWindowText(text);
    // The edit opens holding the default text.
    EXPECT_STREQ("New Folder", text.GetString());
    Escape();
    EXPECT_EQ(0, list.GetCount());
    // Escape still drops the new item, even though its text is not empty.
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_PRE_NEW_ITEM, QXN_ELB_LABEL_UNCHANGED}), Codes());
    // Accepted, the default text is added.
    host->log.clear();
    KeyUp(VK_INSERT);
    // Enter with the same default text adds the item and sends NEW_ITEM.
    TypeAndEnter("New Folder");
    EXPECT_EQ(std::vector<std::string>{"New Folder"}, Items());
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_PRE_NEW_ITEM, QXN_ELB_NEW_ITEM}), Codes());
}

TEST_F(EditListTest, NewItemsFromTheStripAndEmptyTexts)
{
    Open(qxBrowseFolder);
    Fill();
    // Strip button 0 is New. The new item lands at the end, index 3, selected, and the focus goes
    // back to the list.
    list.GetStrip()->GetButton(0)->SendMessage(BM_CLICK, 0, 0);
    PumpMessages();
    ASSERT_NE(nullptr, Edit());
    TypeAndEnter("C:\\Work");
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "C:\\Work"}), Items());
    EXPECT_EQ(3, list.GetCurSel());
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_PRE_NEW_ITEM, QXN_ELB_NEW_ITEM}), Codes());
    EXPECT_EQ(list.GetSafeHwnd(), ::GetFocus());
    // A new item left empty is dropped.
    host->log.clear();
    KeyUp(VK_INSERT);
    // An empty text on Enter drops the new item and is reported as unchanged, so the count stays
    // 4.
    TypeAndEnter("");
    EXPECT_EQ(4, list.GetCount());
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_PRE_NEW_ITEM, QXN_ELB_LABEL_UNCHANGED}), Codes());
}

TEST_F(EditListTest, EditingAnItemToTheSameOrAnotherText)
{
    Open(qxBrowseFolder);
    Fill();
    list.SetCurSel(1);
    // The point is 2 pixels into the second row. With 16-pixel items, y is 18, inside item 1's
    // band from 16 to 31.
    list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, (int)list.SendMessage(LB_GETITEMHEIGHT, 0, 0) * 1 + 2));
    ASSERT_NE(nullptr, Edit()) << "a double click edits the selected item";
    CString text;
    Edit()->GetWindowText(text);
    EXPECT_STREQ("B", text.GetString());
    TypeAndEnter("B");
    // Entering the same text gives only LABEL_UNCHANGED and no change note.
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_LABEL_UNCHANGED}), Codes());
    host->log.clear();
    list.SetCurSel(1);
    // EditItem(FALSE) opens the edit on the selected item without any click.
    list.EditItem(FALSE);
    TypeAndEnter("Beta");
    EXPECT_EQ((std::vector<std::string>{"A", "Beta", "C"}), Items());
    // The text changes in place, and data 101 stays with item 1.
    EXPECT_EQ(101u, (unsigned)list.GetItemData(1)) << "the item keeps its data";
    EXPECT_EQ(1, list.GetCurSel());
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_LABEL_CHANGED}), Codes());
}

TEST_F(EditListTest, DeletingTheLastItemSelectsTheNewLast)
{
    Open(qxBrowseFolder);
    Fill();
    list.SetCurSel(2);
    // Deleting the last of three items selects the new last, index 1. PRE_DELETE comes before
    // DELETE_ITEM.
    KeyUp(VK_DELETE);
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), Items());
    EXPECT_EQ(1, list.GetCurSel());
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_PRE_DELETE, QXN_ELB_DELETE_ITEM}), Codes());
    host->log.clear();
    list.SetCurSel(0);
    // Strip button 1 is Delete. Removing index 0 of two leaves B alone, selected at 0.
    list.GetStrip()->GetButton(1)->SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(std::vector<std::string>{"B"}, Items());
    EXPECT_EQ(0, list.GetCurSel());
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_PRE_DELETE, QXN_ELB_DELETE_ITEM}), Codes());
}

TEST_F(EditListTest, MovingItemsKeepsTheirDataAndEdgesStillNotify)
{
    Open(qxBrowseFolder);
    Fill();
    list.SetCurSel(0);
    // A move at an edge changes nothing but still sends its note.
    AltKey(VK_UP);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), Items()) << "the first item cannot move up";
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_MOVE_UP}), Codes());
    host->log.clear();
    AltKey(VK_DOWN);
    EXPECT_EQ((std::vector<std::string>{"B", "A", "C"}), Items());
    EXPECT_EQ(1, list.GetCurSel());
    // Data moves with its item: A, with 100, is now at 1, and B, with 101, is at 0.
    EXPECT_EQ(100u, (unsigned)list.GetItemData(1));
    EXPECT_EQ(101u, (unsigned)list.GetItemData(0));
    list.SetCurSel(2);
    // Button 3 is Move Down, which does nothing at the last item. Button 2 is Move Up, which moves
    // C above A.
    list.GetStrip()->GetButton(3)->SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"B", "A", "C"}), Items()) << "the last item cannot move down";
    list.GetStrip()->GetButton(2)->SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"B", "C", "A"}), Items());
    // Since the clear: the Alt+Down move, the refused move down, then the move up.
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_MOVE_DOWN, QXN_ELB_MOVE_DOWN, QXN_ELB_MOVE_UP}), Codes());
}

TEST_F(EditListTest, TheInPlaceBrowseButtonMovesTheItemDownThenAsksTheParent)
{
    // qxBrowseNotify gives the item edit its own browse button.
    Open(qxBrowseNotify);
    Fill();
    list.SetCurSel(0);
    list.EditItem(FALSE);
    ASSERT_NE(nullptr, Edit());
    Edit()->SetWindowText("Alpha");
    CQXBrowseButton* pButton = Edit()->GetBrowseButton();
    ASSERT_NE(nullptr, pButton);
    ASSERT_TRUE(qmtest::BringToForeground(host->GetSafeHwnd()));
    Edit()->SetFocus();
    ASSERT_EQ(Edit()->GetSafeHwnd(), ::GetFocus());
    CRect rcButton;
    pButton->GetWindowRect(&rcButton);
    qmtest::ClickAt(rcButton.CenterPoint());
    // Keeps only codes from 10000 up, which drops LBN_SELCHANGE from the comparison.
    auto notes = [&] {
        std::vector<UINT> v;
        for (UINT n : Codes())
            if (n >= 10000)
                v.push_back(n);
        return v;
    };
    // Waits until both notes have arrived after the real click.
    EXPECT_TRUE(qmtest::PumpUntil([&] { return notes().size() >= 2; }));
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_MOVE_DOWN, QXN_BROWSE}), notes()) << "moved down, then the parent browses";
    // The item under edit, A, moved from 0 to 1 with its data and the selection. The typed "Alpha"
    // is not committed yet.
    EXPECT_EQ((std::vector<std::string>{"B", "A", "C"}), Items());
    EXPECT_EQ(1, list.GetCurSel());
    EXPECT_EQ(100u, (unsigned)list.GetItemData(1)) << "the item keeps its data";

    // The edit is still open, over the item at its new place, with the focus.
    ASSERT_NE(nullptr, Edit());
    EXPECT_EQ(Edit()->GetSafeHwnd(), ::GetFocus());
    CRect rcEdit, rcItem;
    Edit()->GetWindowRect(&rcEdit);
    list.ScreenToClient(&rcEdit);
    list.GetItemRect(1, &rcItem);
    // The edit sits 2 pixels above the item's top and 2 pixels right of its left, in the list's
    // client coordinates.
    EXPECT_EQ(rcItem.top - 2, rcEdit.top);
    EXPECT_EQ(rcItem.left + 2, rcEdit.left);

    // Enter puts the text into that item; its neighbour stays as it was.
    host->log.clear();
    qmtest::SendChord({VK_RETURN});
    EXPECT_TRUE(qmtest::PumpUntil([&] { return Edit() == nullptr; }));
    EXPECT_EQ((std::vector<std::string>{"B", "Alpha", "C"}), Items());
    // Enter commits into the moved item at 1. B, at 0, keeps its data 101.
    EXPECT_EQ(101u, (unsigned)list.GetItemData(0));
    EXPECT_EQ(100u, (unsigned)list.GetItemData(1));
    EXPECT_EQ(1, list.GetCurSel());
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_LABEL_CHANGED}), notes());

    // The last item cannot move: the list still says so, then asks.
    list.SetCurSel(2);
    list.EditItem(FALSE);
    ASSERT_NE(nullptr, Edit());
    host->log.clear();
    Edit()->GetBrowseButton()->SendMessage(BM_CLICK, 0, 0);
    PumpMessages();
    EXPECT_EQ((std::vector<UINT>{QXN_ELB_MOVE_DOWN, QXN_BROWSE}), notes());
    EXPECT_EQ((std::vector<std::string>{"B", "Alpha", "C"}), Items());
    // Escape ends this edit and leaves the items as they were.
    Escape();
    EXPECT_EQ((std::vector<std::string>{"B", "Alpha", "C"}), Items());
}

TEST_F(EditListTest, WithoutInPlaceEditingTheParentIsAsked)
{
    // With qxBrowseNoEdit, EditItem opens nothing and sends QXN_BROWSE to the parent instead.
    Open(qxBrowseFolder | qxBrowseNoEdit);
    Fill();
    list.SetCurSel(1);
    list.EditItem(FALSE);
    EXPECT_EQ(nullptr, Edit());
    EXPECT_EQ((std::vector<UINT>{QXN_BROWSE}), Codes());
}

TEST_F(EditListTest, AClickBelowTheLastItemSelectsIt)
{
    Open(qxBrowseFolder);
    Fill();
    list.SetCurSel(0);
    // The height of item 0, used here as every row's height.
    int h = (int)list.SendMessage(LB_GETITEMHEIGHT, 0, 0);
    // y is 3h + 10, below the three rows. With 16-pixel items the rows end at 48 and the click
    // lands at 58. The list selects the last item and sends LBN_SELCHANGE.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 3 * h + 10));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 3 * h + 10));
    EXPECT_EQ(2, list.GetCurSel());
    std::vector<UINT> codes = Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)LBN_SELCHANGE), codes.end());
}

TEST_F(EditListTest, AClickBesideTheItemsClearsTheSelection)
{
    // Two columns of items: the second column's empty rows lie beside the
    // items, not below the last one.
    Open(qxBrowseFolder, "", LBS_MULTICOLUMN);
    // 60-pixel columns and fifteen items, more than one column's height holds, so the items wrap
    // into later columns.
    list.SetColumnWidth(60);
    Fill();
    for (int i = 0; i < 12; ++i)
        list.AddString("more");
    CRect rcClient, rcLast;
    list.GetClientRect(&rcClient);
    list.GetItemRect(list.GetCount() - 1, &rcLast);
    ASSERT_GT(rcLast.left, 0) << "the last item sits in a later column";
    list.SetCurSel(1);
    host->log.clear();
    // Right of the last column, level with the first row.
    CRect rcFirst;
    list.GetItemRect(0, &rcFirst);
    // x is 10 pixels right of the last item, held 2 pixels inside the client area; y is 2 pixels
    // into the first row. The asserts after it check that such a point exists before clicking.
    const CPoint pt(std::min<int>(rcLast.right + 10, rcClient.right - 2), rcFirst.top + 2);
    ASSERT_LT(pt.y, rcLast.bottom);
    ASSERT_GT(pt.x, rcLast.right) << "room right of the last column";
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    // The click clears the selection to LB_ERR and still sends LBN_SELCHANGE.
    EXPECT_EQ(LB_ERR, list.GetCurSel());
    std::vector<UINT> codes = Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)LBN_SELCHANGE), codes.end());

    // A click on an item keeps the list box's own choice.
    list.GetItemRect(4, &rcFirst);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcFirst.left + 3, rcFirst.top + 2));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcFirst.left + 3, rcFirst.top + 2));
    EXPECT_EQ(4, list.GetCurSel());
}

TEST_F(EditListTest, TabInAnItemEditReturnsToTheListKeepingTheText)
{
    Open(qxBrowseFolder);
    Fill();
    list.SetCurSel(1);
    list.EditItem(FALSE);
    ASSERT_NE(nullptr, Edit());
    Edit()->SetWindowText("Beta");
    ASSERT_TRUE(qmtest::BringToForeground(host->GetSafeHwnd()));
    Edit()->SetFocus();
    ASSERT_EQ(Edit()->GetSafeHwnd(), ::GetFocus());
    // Tab in the item edit commits "Beta", ends the edit and puts the focus on the list, not on
    // the dialog's next control.
    qmtest::SendChord({VK_TAB});
    EXPECT_TRUE(qmtest::PumpUntil([&] { return Edit() == nullptr; }));
    EXPECT_EQ(list.GetSafeHwnd(), ::GetFocus()) << "the focus is back on the list, not on the next control";
    EXPECT_EQ((std::vector<std::string>{"A", "Beta", "C"}), Items());
    EXPECT_EQ(1, list.GetCurSel());
    std::vector<UINT> codes = Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)QXN_ELB_LABEL_CHANGED), codes.end());
}

TEST_F(EditListTest, AClickOnAnotherFieldEndsTheEditAndThatFieldKeepsTheFocus)
{
    Open(qxBrowseFolder);
    Fill();
    list.SetCurSel(1);
    list.EditItem(FALSE);
    ASSERT_NE(nullptr, Edit());
    Edit()->SetWindowText("Beta");
    ASSERT_TRUE(qmtest::BringToForeground(host->GetSafeHwnd()));
    Edit()->SetFocus();
    ASSERT_EQ(Edit()->GetSafeHwnd(), ::GetFocus());
    HWND hField = ::GetDlgItem(host->GetSafeHwnd(), IDC_EDIT);
    CRect rcField;
    ::GetWindowRect(hField, &rcField);
    // A real click on the dialog's edit field ends the item edit and commits its text.
    qmtest::ClickAt(rcField.CenterPoint());
    EXPECT_TRUE(qmtest::PumpUntil([&] { return Edit() == nullptr; }));
    PumpMessages();
    EXPECT_EQ(hField, ::GetFocus()) << "the field the user clicked has the focus, not the list";
    EXPECT_EQ((std::vector<std::string>{"A", "Beta", "C"}), Items());
    EXPECT_EQ(1, list.GetCurSel());
    // What is typed next goes into the field, not to the list's letter
    // search (which would move the selection).
    qmtest::SendChord({'C'});
    // Waits until the key has reached the field; the list's selection must still be item 1.
    EXPECT_TRUE(qmtest::PumpUntil([&] { return ::GetWindowTextLengthA(hField) > 0; }));
    EXPECT_EQ(1, list.GetCurSel());
}

TEST_F(EditListTest, ResizingEndsAnOpenEditKeepingItsText)
{
    Open(qxBrowseFolder);
    Fill();
    list.SetCurSel(0);
    list.EditItem(FALSE);
    ASSERT_NE(nullptr, Edit());
    Edit()->SetWindowText("Alpha");
    // Resizing the list to 180 by 90 ends the open edit and commits "Alpha" into item 0.
    list.SetWindowPos(NULL, 0, 0, 180, 90, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    EXPECT_EQ(nullptr, Edit());
    EXPECT_EQ((std::vector<std::string>{"Alpha", "B", "C"}), Items());
}

TEST_F(EditListTest, TheWheelAndAClickOnTheFrameEndAnOpenEditKeepingItsText)
{
    struct Row {
        const char* name;
        UINT msg;
        WPARAM wParam;
    } rows[] = {{"wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-WHEEL_DELTA)},
                {"click on the border", WM_NCLBUTTONDOWN, HTBORDER}};
    Open(qxBrowseFolder);
    Fill();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        list.SetCurSel(0);
        list.EditItem(FALSE);
        ASSERT_NE(nullptr, Edit());
        Edit()->SetWindowText(r.name);
        CRect rc;
        list.GetWindowRect(&rc);
        list.SendMessage(r.msg, r.wParam, MAKELPARAM(rc.left + 1, rc.top + 1));
        PumpMessages();
        EXPECT_EQ(nullptr, Edit());
        CString text;
        list.GetText(0, text);
        EXPECT_STREQ(r.name, text.GetString());
        EXPECT_EQ(nullptr, ::GetDlgItem(list.GetSafeHwnd(), QX_IDC_ITEM_EDIT)) << "the edit window is gone";
    }
}

} // namespace
