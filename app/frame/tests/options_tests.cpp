// The options sheet "Document Properties" and the "Tidy Properties" sheet
// opened by the main frame's commands: a script drives each modal sheet
// from inside its loop (its pages, their controls, OK); the frame's
// settings, the registry, the files written and the open documents are read
// back afterwards.
#include "frametest.h"
#include "mainframefixture.h"
#include "dialogtest.h"

#include <qmtest/qmatedriver.h>

#include "apphelpers.h"
#include "backup.h"
#include "optionssheet.h"
#include "settingsstore.h"
#include "spellcheckdlg.h"
#include "textdoc.h"
#include "textframe.h"
#include "textview.h"
#include "tidysheet.h"
#include "resource.h"

#include <qx/colorselector.h>

#include <commctrl.h>
#include <prsht.h>
#include <stdio.h>

#include <algorithm>
#include <functional>

using namespace frametest;
using namespace dlgtest;

namespace {

// Zero-based page indices in the order the sheet adds its pages. PSM_SETCURSEL takes them as tab
// positions. The first test checks the tab captions in this same order, so a page that is moved or
// added must be moved here as well.
enum {
    PAGE_GENERAL,
    PAGE_FILTERS,
    PAGE_SYNTAX,
    PAGE_BACKUP,
    PAGE_MORE,
    PAGE_DICTIONARY
};

// The fixture path is built from QM_SOURCE_DIR, which is fixed at build time. Every forward slash
// in that directory or in the name is then turned into a backslash, so the whole path uses one
// separator. For example, "syntax\\beta.config" becomes
// <source>\app\frame\tests\fixtures\syntax\beta.config.
std::string FixturePath(const std::string& name)
{
    std::string path = std::string(QM_SOURCE_DIR) + "\\app\\frame\\tests\\fixtures\\" + name;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool Exists(const std::string& path)
{
    // Both files and folders count as existing. A path whose attributes cannot be read, for any
    // reason, counts as absent.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Steps that run after a button press use this instead of ShowPage, so that they read the page the
// sheet is on without changing the selection.
HWND CurrentPage(HWND hSheet)
{
    return (HWND)SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0);
}

// Shows page n and returns its window.
HWND ShowPage(HWND hSheet, int n)
{
    // Property sheet pages are created when they are first shown. Their controls only exist after
    // this selection, so every step selects a page before it calls GetDlgItem on it.
    SendMessageA(hSheet, PSM_SETCURSEL, (WPARAM)n, 0);
    return CurrentPage(hSheet);
}

// Captions are read in tab order from the sheet's own tab control. The tab strip shows a literal
// "&" as "&&", and a later expectation is written in that form.
std::vector<std::string> TabTexts(HWND hSheet)
{
    std::vector<std::string> texts;
    HWND hTabs = (HWND)SendMessageA(hSheet, PSM_GETTABCONTROL, 0, 0);
    int n = (int)SendMessageA(hTabs, TCM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        // The buffer and item are reset on each pass, so a failed TCM_GETITEM pushes an empty
        // caption rather than the previous one. Captions are cut to 127 characters.
        char text[128] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        SendMessageA(hTabs, TCM_GETITEMA, (WPARAM)i, (LPARAM)&item);
        texts.push_back(text);
    }
    return texts;
}

// For a combo box this is the text of its edit or selection part. The dictionary and syntax checks
// rely on that.
std::string ItemText(HWND hPage, int nID)
{
    return WindowText(GetDlgItem(hPage, nID));
}

// Types a whole text into an edit (the page sees EN_CHANGE).
void SetItemText(HWND hPage, int nID, const char* text)
{
    SetWindowTextA(GetDlgItem(hPage, nID), text);
}

// A combo selection as the user makes it.
void ChooseCombo(HWND hPage, int nID, int nIndex)
{
    // CB_SETCURSEL changes the selection without notifying the parent. The CBN_SELCHANGE is
    // therefore sent to the page by hand, so it reacts as it would to a user's choice.
    HWND hCombo = GetDlgItem(hPage, nID);
    SendMessageA(hCombo, CB_SETCURSEL, (WPARAM)nIndex, 0);
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), (LPARAM)hCombo);
}

// A check box or radio button clicked as the user does (state, then the
// notification).
void ClickButton(HWND hPage, int nID)
{
    // For an auto radio button that is already checked, a BM_CLICK leaves it checked. The
    // icon-size test relies on this.
    SendMessageA(GetDlgItem(hPage, nID), BM_CLICK, 0, 0);
}

// A colour chosen in a picker: the picker takes it and tells its page.
void ChooseColour(HWND hPage, int nID, COLORREF clr)
{
    // FromHandlePermanent yields a CWnd only for a window MFC attached permanently. The
    // dynamic_cast yields null when the control is not a CQXColorPicker. In either case the ASSERT
    // returns from this helper before anything is sent.
    HWND hPicker = GetDlgItem(hPage, nID);
    CQXColorPicker* pPicker = dynamic_cast<CQXColorPicker*>(CWnd::FromHandlePermanent(hPicker));
    ASSERT_NE(nullptr, pPicker) << "control " << nID << " is no colour picker";
    // SetColor changes only the picker. The page learns of the new colour only from the
    // CPN_SELCHANGE sent next, so both steps are needed for the page to store it.
    pPicker->SetColor(clr);
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(nID, CPN_SELCHANGE), (LPARAM)hPicker);
}

// A filter typed into the page and added.
void AddFilter(HWND hPage, const char* label, const char* pattern)
{
    // Label and pattern go through their edits first, so the page reads them when the Add button's
    // BN_CLICKED arrives. The message carries no control handle.
    SetItemText(hPage, IDC_FILTER_LABEL, label);
    SetItemText(hPage, IDC_FILTER_EXTENSION, pattern);
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_FILTER_ADD, BN_CLICKED), 0);
}

// Tests call Create() before they use frame. Registry values that the frame must read at start are
// written before Create.
class OptionsTest : public MainFrameTest {
protected:
    // Runs a command that opens a modal sheet with this caption; each step
    // gets the sheet's window. The last step should press OK or Cancel.
    bool RunSheet(UINT nCommand, const char* caption, std::vector<std::function<bool(HWND)>> steps,
                  DWORD dwTimeout = 15000)
    {
        // Sending the command does not return until the modal sheet has closed. The script is
        // therefore armed first, and its steps run from inside the sheet's loop.
        std::vector<Step> script;
        // The step lambdas are copied into the script. The handle lives in shared storage so that
        // every copy reads the handle the first step found.
        auto hSheet = std::make_shared<HWND>((HWND)NULL);
        // This first step returns false while no window has the caption, and stores the handle
        // once one does.
        script.push_back([hSheet, caption] { return (*hSheet = FindDialog(caption)) != NULL; });
        // Each caller step is wrapped so that it receives the stored sheet handle rather than
        // looking the sheet up again.
        for (auto& step : steps)
            script.push_back([hSheet, step] { return step(*hSheet); });
        ModalScript run(script, dwTimeout);
        SendMessageA(hFrame, WM_COMMAND, MAKEWPARAM(nCommand, 0), 0);
        // Messages left after the sheet closed, such as work posted by OK, are handled before the
        // result is read.
        Pump();
        // The result says whether the script reached its end. A caller's ASSERT_TRUE fails when
        // the sheet never opened or a step was not reached.
        return run.Finished();
    }

    // PSBTN_OK presses OK as the user would. Whether the sheet closes is up to its pages, which
    // may refuse the values shown. Returning true lets the script go on.
    static bool Ok(HWND hSheet)
    {
        SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        return true;
    }

    CDoodleDoc* OpenText(const std::string& path)
    {
        // The open options are set before every open, so each document is opened the same way
        // whatever an earlier test set.
        App().SetOpenOptions(OPEN_FORMAT_DETECT, 4, 0, 0);
        // The result is null when the open fails or the document is not a CDoodleDoc. Callers
        // assert on that.
        return dynamic_cast<CDoodleDoc*>(App().OpenFile(path.c_str()));
    }

    // Language files are read from this per-user folder when the frame reloads its languages.
    std::string ConfigFolder() const { return std::string((LPCSTR)GetAppDataFolder()) + "\\Config"; }
    std::string TidyFile(const char* name) const
    {
        return std::string((LPCSTR)GetAppDataFolder()) + "\\Tidy\\" + name;
    }

    // The per-user Config folder holds exactly the named fixture files.
    void UseLanguages(std::initializer_list<const char*> names)
    {
        // The folder is created if needed. Only its *.config files are removed, so other files in
        // it are kept.
        std::string folder = ConfigFolder();
        CreateFolder(folder.c_str());
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((folder + "\\*.config").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do
                DeleteFileA((folder + "\\" + fd.cFileName).c_str());
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        // CopyFileA with FALSE overwrites a file of the same name. A failed copy makes the ASSERT
        // return from this helper, so the reload below is then skipped.
        for (const char* name : names)
            ASSERT_TRUE(CopyFileA(FixturePath(std::string("syntax\\") + name).c_str(), (folder + "\\" + name).c_str(),
                                  FALSE));
        // The reload makes the frame's language list match the folder. An empty list of names
        // leaves the frame with no language at all.
        frame->ReloadLanguages();
    }

    // A language file written into the per-user Config folder: the beta
    // fixture under another name, menu text and extension.
    void AddLanguage(const char* fileName, const char* menu, const char* extension, bool isDefault = false)
    {
        // Each replace changes the first occurrence of a tag in the beta fixture and records a
        // failure when the tag is missing. Unlike UseLanguages, nothing is reloaded here, so
        // callers decide whether the frame sees the new file before the sheet opens.
        std::string text = qmtest::ReadWholeFile(FixturePath("syntax\\beta.config"));
        const auto replace = [&text](const std::string& from, const std::string& to) {
            size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        };
        replace("<MENU>Beta</MENU>", std::string("<MENU>") + menu + "</MENU>");
        replace("<EXTENSION>.beta</EXTENSION>", std::string("<EXTENSION>") + extension + "</EXTENSION>");
        // Only a true isDefault marks the copy as default. Otherwise it keeps the fixture's "N".
        if (isDefault)
            replace("<DEFAULT>N</DEFAULT>", "<DEFAULT>Y</DEFAULT>");
        ASSERT_TRUE(qmtest::WriteWholeFile(ConfigFolder() + "\\" + fileName, text));
    }
};

// ---------------------------------------------------------------------------

TEST_F(OptionsTest, SixPagesInOrderAndTheNumbersTheyKeep)
{
    Create();
    qmtest::TempDir folder;
    // The document is opened so that the last checks can show that a changed tab width reaches
    // views already open.
    CDoodleDoc* pDoc = OpenText(folder.WriteFile("open.txt", "\tx\r\n"));
    ASSERT_NE(nullptr, pDoc);
    // Values are set directly in the settings, so the sheet's pages must show them when they fill
    // their controls.
    frame->GetSettings()->nTabWidth = 4;
    frame->GetSettings()->nTheme = 721;
    std::vector<std::string> tabs;
    std::vector<std::string> tabTexts, versionTexts;
    int nThemeSel = -1;
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              tabs = TabTexts(hSheet);
                              HWND hPage = ShowPage(hSheet, PAGE_GENERAL);
                              EXPECT_EQ(ItemText(hPage, IDC_GENERAL_TAB_WIDTH), "4");
                              // Each typed value is read back after the page handled its
                              // EN_CHANGE. According to the expectations below, "0" comes back as
                              // "1" and "1234" leaves the "123" typed before it.
                              SetItemText(hPage, IDC_GENERAL_TAB_WIDTH, "0");
                              tabTexts.push_back(ItemText(hPage, IDC_GENERAL_TAB_WIDTH));
                              SetItemText(hPage, IDC_GENERAL_TAB_WIDTH, "123");
                              tabTexts.push_back(ItemText(hPage, IDC_GENERAL_TAB_WIDTH));
                              SetItemText(hPage, IDC_GENERAL_TAB_WIDTH, "1234");
                              tabTexts.push_back(ItemText(hPage, IDC_GENERAL_TAB_WIDTH));
                              // The value that stays before OK is 6, which the settings and the
                              // open document must then both show.
                              SetItemText(hPage, IDC_GENERAL_TAB_WIDTH, "6");
                              hPage = ShowPage(hSheet, PAGE_BACKUP);
                              // The backup count keeps two digits: "42" stays, and "421" leaves
                              // the "42" before it.
                              SetItemText(hPage, IDC_BACKUP_VERSIONS, "42");
                              versionTexts.push_back(ItemText(hPage, IDC_BACKUP_VERSIONS));
                              SetItemText(hPage, IDC_BACKUP_VERSIONS, "421");
                              versionTexts.push_back(ItemText(hPage, IDC_BACKUP_VERSIONS));
                              hPage = ShowPage(hSheet, PAGE_MORE);
                              // The selection is read before it changes. With nTheme 721 the
                              // expectations below want selection 1, and choosing selection 4 must
                              // leave nTheme at 724.
                              nThemeSel = (int)SendDlgItemMessageA(hPage, IDC_MORE_THEME, CB_GETCURSEL, 0, 0);
                              ChooseCombo(hPage, IDC_MORE_THEME, 4);
                              return true;
                          },
                          Ok}));
    EXPECT_EQ(tabs, (std::vector<std::string>{"General Settings", "File Dialog Filters", "Syntax Coloring",
                                              "Backup Manager", "General Settings More", "Spell Checker"}));
    EXPECT_EQ(tabTexts, (std::vector<std::string>{"1", "123", "123"}));
    EXPECT_EQ(versionTexts, (std::vector<std::string>{"42", "42"}));
    EXPECT_EQ(nThemeSel, 1);
    EXPECT_EQ(frame->GetSettings()->nTabWidth, 6);
    EXPECT_EQ(frame->GetEditorSettings()->nBackupVersions, 42);
    EXPECT_EQ(frame->GetSettings()->nTheme, 724);
    // The open document follows.
    EXPECT_EQ(pDoc->GetEditor()->Call(SCI_GETTABWIDTH), 6);
    // And the settings survive the frame (they are written at close).
    CloseFrame();
    DWORD value = 0;
    // The frame has closed at this point, so these values come from the registry and not from the
    // settings in memory.
    ASSERT_TRUE(GetDword("ViewSettings", "TabWidth", &value));
    EXPECT_EQ(value, 6u);
    ASSERT_TRUE(GetDword("ViewSettings", "Theme", &value));
    EXPECT_EQ(value, 724u);
}

// The Explorer menu box loads the shell library, or starts the set-up tool
// elevated, from the folder of the program the installer recorded; a
// recorded path without a folder on a drive names none, and nothing is
// taken from the root of the current drive or the search path.
// The count edits share their width with their up-down control: the
// largest count each takes is shown whole, not scrolled to its last digits.
TEST_F(OptionsTest, CountEditsShowTheirLargestValueWhole)
{
    // For each count edit, the largest value is put in whole. The width of the edit's formatting
    // rectangle is then compared with the width of that text in the edit's own font.
    Create();
    struct Case {
        int page;
        int edit;
        const char* largest;
    } cases[] = {{PAGE_GENERAL, IDC_GENERAL_TAB_WIDTH, "999"}, {PAGE_BACKUP, IDC_BACKUP_VERSIONS, "99"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        int nShown = 0, nNeeded = 0;
        std::string text;
        ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                             {[&](HWND hSheet) {
                                  HWND hEdit = GetDlgItem(ShowPage(hSheet, c.page), c.edit);
                                  // The value is set directly rather than typed digit by digit.
                                  // The check of the text afterwards shows the page kept it
                                  // unchanged.
                                  SetWindowTextA(hEdit, c.largest);
                                  text = WindowText(hEdit);
                                  RECT rc = {};
                                  SendMessageA(hEdit, EM_GETRECT, 0, (LPARAM)&rc);
                                  nShown = rc.right - rc.left;
                                  HDC hdc = GetDC(hEdit);
                                  // A fresh DC holds the system font, so the edit's font is
                                  // selected before measuring. The old object is selected back
                                  // before the DC is released.
                                  HGDIOBJ hOld = SelectObject(hdc, (HGDIOBJ)SendMessageA(hEdit, WM_GETFONT, 0, 0));
                                  SIZE size = {};
                                  GetTextExtentPoint32A(hdc, c.largest, (int)strlen(c.largest), &size);
                                  SelectObject(hdc, hOld);
                                  ReleaseDC(hEdit, hdc);
                                  nNeeded = size.cx;
                                  return true;
                              },
                              Ok}));
        EXPECT_EQ(text, c.largest);
        // The formatting rectangle must be at least as wide as the text. Otherwise the edit would
        // scroll and show only the last digits.
        EXPECT_GE(nShown, nNeeded);
    }
}

// A plain TEST with no frame: InstalledFile is called as a static member. A full path with a drive
// and folder gives the named file beside it, and a path ending in a backslash is taken as the
// folder itself. An empty path, a bare name, a relative path, a rooted path without a drive, a
// drive-relative path and a UNC path all give an empty result.
TEST(ShellMenuFiles, OnlyBesideAProgramNamedInFull)
{
    const struct {
        const char* appPath;
        const char* expected;
    } cases[] = {
        {"C:\\Apps\\Q\\Qmate.exe", "C:\\Apps\\Q\\Quillmate_Setuptool.exe"},
        {"d:\\Q\\", "d:\\Q\\Quillmate_Setuptool.exe"},
        {"", ""},
        {"Qmate.exe", ""},
        {"Apps\\Qmate.exe", ""},
        {"\\Apps\\Qmate.exe", ""},
        {"C:Qmate.exe", ""},
        {"\\\\server\\share\\Qmate.exe", ""},
    };
    // Each case names its input in the failure message, so a failing row can be told apart among
    // the eight.
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CPageGeneralMore::InstalledFile(c.appPath, "Quillmate_Setuptool.exe")), c.expected)
            << "AppPath \"" << c.appPath << "\"";
}

TEST_F(OptionsTest, OkWithoutChangesKeepsTheTheme)
{
    Create();
    // 723 is set after Create, so the More page is filled with it when the sheet opens.
    frame->GetSettings()->nTheme = 723;
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[](HWND hSheet) {
                              // The page is only shown, so its theme combo is filled but never
                              // chosen. OK must then leave the theme as it was.
                              ShowPage(hSheet, PAGE_MORE);
                              return true;
                          },
                          Ok}));
    EXPECT_EQ(frame->GetSettings()->nTheme, 723);
}

// The icon size follows the checked radio button: a click on the button
// already checked changes nothing.
TEST_F(OptionsTest, IconSizeFollowsTheCheckedButton)
{
    Create();
    // The first run starts with large icons already chosen. Its click hits the checked button, and
    // the count must stay 1.
    frame->GetSettings()->nLargeIcons = 1;
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_MORE);
                              ClickButton(hPage, IDC_MORE_LARGE_ICONS);
                              return true;
                          },
                          Ok}));
    EXPECT_EQ(frame->GetSettings()->nLargeIcons, 1);
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_MORE);
                              // The second click on the same button finds it checked already, so
                              // the setting must still read 0 afterwards. The command bars must
                              // follow the setting.
                              ClickButton(hPage, IDC_MORE_SMALL_ICONS);
                              ClickButton(hPage, IDC_MORE_SMALL_ICONS);
                              return true;
                          },
                          Ok}));
    EXPECT_EQ(frame->GetSettings()->nLargeIcons, 0);
    EXPECT_FALSE(frame->GetCommandBars()->IsLargeIcons());
}

TEST_F(OptionsTest, FiltersAreWrittenAtOnceAndDeletedTogether)
{
    Create();
    // The stored filter is written before Create, so the page lists it as its first row.
    SetString("FileFilter", "*.old", "Old files");
    // The recorder collects the text of every message box shown while it lives. The last checks
    // count on exactly two boxes.
    qmtest::MessageBoxRecorder boxes;
    std::vector<std::pair<std::string, std::string>> afterAdd;
    int nRowsAfterAdd = 0, nRowsAfterDelete = -1;
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_FILTERS);
                              AddFilter(hPage, "QM files", "*.qmx");
                              // A "|" would shift every later filter of the dialogs.
                              AddFilter(hPage, "Bad|label", "*.bad");
                              // The registry is read while the sheet is still open. It shows the
                              // new filter was written by Add itself, not by OK. The refused
                              // "Bad|label" filter is missing from it.
                              afterAdd = StringValues("FileFilter");
                              HWND hList = GetDlgItem(hPage, IDC_FILTER_LIST);
                              nRowsAfterAdd = ListView_GetItemCount(hList);
                              // Nothing selected: a hint.
                              SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_FILTER_DELETE, BN_CLICKED), 0);
                              // Both rows are selected before the second Delete, so one press
                              // removes the old filter and the added one together.
                              ListView_SetItemState(hList, 0, LVIS_SELECTED, LVIS_SELECTED);
                              ListView_SetItemState(hList, 1, LVIS_SELECTED, LVIS_SELECTED);
                              SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_FILTER_DELETE, BN_CLICKED), 0);
                              nRowsAfterDelete = ListView_GetItemCount(hList);
                              return true;
                          },
                          [](HWND hSheet) {
                              // Cancel is pressed on purpose. The expectations below check that
                              // the deleted values stay deleted, because Delete wrote them at
                              // once.
                              SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                              return true;
                          }}));
    // The order of the values read from the registry is not relied on, so they are sorted before
    // the comparison.
    std::sort(afterAdd.begin(), afterAdd.end());
    EXPECT_EQ(afterAdd, (std::vector<std::pair<std::string, std::string>>{{"*.old", "Old files"},
                                                                          {"*.qmx", "QM files"}}));
    EXPECT_EQ(nRowsAfterAdd, 2);
    EXPECT_EQ(nRowsAfterDelete, 0);
    EXPECT_TRUE(StringValues("FileFilter").empty()) << "both rows' values are gone, even after Cancel";
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_NE(boxes.Texts()[0].find("|"), std::string::npos) << boxes.Texts()[0];
    EXPECT_EQ(boxes.Texts()[1], "Please select one or more filters before pressing Delete.");
}

// The extension names the stored value: adding one that is listed already
// (in any case) gives it the new label, in its own row, and deleting that
// row leaves no filter behind.
TEST_F(OptionsTest, AFilterAddedAgainTakesTheNewLabelInItsRow)
{
    Create();
    // The stored filter uses a lower-case extension. The page is then given the same extension in
    // upper case.
    SetString("FileFilter", "*.txt", "Text files");
    std::vector<std::string> labels;
    std::vector<std::pair<std::string, std::string>> afterAdd;
    int nRowsAfterDelete = -1;
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_FILTERS);
                              // "*.TXT" matches the stored "*.txt" in any case, so the add keeps
                              // one value and one row, now carrying the new label.
                              AddFilter(hPage, "Plain text", "*.TXT");
                              afterAdd = StringValues("FileFilter");
                              HWND hList = GetDlgItem(hPage, IDC_FILTER_LIST);
                              for (int i = 0; i < ListView_GetItemCount(hList); ++i) {
                                  char text[64] = "";
                                  ListView_GetItemText(hList, i, 0, text, sizeof(text));
                                  labels.push_back(text);
                              }
                              // Deleting that single row must remove the one stored value, so no
                              // filter under either spelling is left behind.
                              ListView_SetItemState(hList, 0, LVIS_SELECTED, LVIS_SELECTED);
                              SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_FILTER_DELETE, BN_CLICKED), 0);
                              nRowsAfterDelete = ListView_GetItemCount(hList);
                              return true;
                          },
                          Ok}));
    ASSERT_EQ(afterAdd.size(), 1u);
    EXPECT_EQ(afterAdd[0].second, "Plain text");
    EXPECT_EQ(labels, std::vector<std::string>{"Plain text"});
    EXPECT_EQ(nRowsAfterDelete, 0);
    EXPECT_TRUE(StringValues("FileFilter").empty());
}

// Turning backups off deletes the map and the numbered folders under the
// root the copies were made in; a folder typed in the same Apply keeps its
// own numbered folders.
TEST_F(OptionsTest, BackupsOffDeletesOnlyUnderTheOldRoot)
{
    qmtest::TempDir oldRoot, newRoot;
    // Each root gets a numbered folder "1" holding a copy "1\\1". The old root is the one the
    // registry names, so only its copy should go.
    for (const qmtest::TempDir* root : {&oldRoot, &newRoot}) {
        CreateFolder((root->Path() + "\\1").c_str());
        root->WriteFile("1\\1", "copy");
    }
    // The backup map, the next folder number and the root are written before Create, so the frame
    // starts with backups that it made in oldRoot.
    SetString("BackupFolders", "C:\\doc.txt", "1");
    SetString("BackupFolders", "1", "2");
    SetDword("BackupSettings", "NextFolderId", 2);
    SetString("BackupSettings", "BackupFolder", oldRoot.Path());
    Create();
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_BACKUP);
                              EXPECT_EQ(ItemText(hPage, IDC_BACKUP_FOLDER), oldRoot.Path());
                              // The new folder is typed first and backups are turned off after it,
                              // in the same sheet. The page must delete under the root the copies
                              // were made in, not the one typed.
                              SetItemText(hPage, IDC_BACKUP_FOLDER, newRoot.Path().c_str());
                              // Backups start enabled, so this click unchecks the box. The folder
                              // edit must then be disabled.
                              ClickButton(hPage, IDC_BACKUP_ENABLE);
                              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hPage, IDC_BACKUP_FOLDER)));
                              return true;
                          },
                          Ok}));
    EXPECT_EQ(frame->GetEditorSettings()->nBackupEnabled, 0);
    EXPECT_FALSE(SectionExists("BackupFolders"));
    EXPECT_FALSE(Exists(oldRoot.Path() + "\\1\\1"));
    EXPECT_TRUE(Exists(newRoot.Path() + "\\1\\1"));
}

// "Delete Files..." with a copy that another program has open: the user is
// told that copies were left, and the same button, once the program let go
// of it, deletes it.
TEST_F(OptionsTest, DeleteFilesSaysWhenACopyIsLeft)
{
    // The same backup state as in the test above: one copy under folder 1 of the root, recorded in
    // the map before Create.
    qmtest::TempDir root;
    CreateFolder((root.Path() + "\\1").c_str());
    root.WriteFile("1\\1", "copy");
    SetString("BackupFolders", "C:\\doc.txt", "1");
    SetString("BackupFolders", "1", "2");
    SetDword("BackupSettings", "NextFolderId", 2);
    SetString("BackupSettings", "BackupFolder", root.Path());
    Create();
    const std::string copy = root.Path("1\\1");
    // The first pass holds the copy open and expects it to stay. The second pass lets go and
    // expects it to be deleted. The order matters, because the second pass needs the copy the
    // first pass left.
    for (bool bHeld : {true, false}) {
        SCOPED_TRACE(bHeld ? "held open" : "let go");
        // The handle shares only reading and not deletion, so a delete of the file fails while it
        // is open.
        HANDLE hViewer = bHeld ? CreateFileA(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL)
                               : INVALID_HANDLE_VALUE;
        if (bHeld) {
            ASSERT_NE(hViewer, INVALID_HANDLE_VALUE);
        }
        std::vector<std::string> texts;
        {
            // The recorder answers Yes to the confirmation. Its scope ends before the handle is
            // closed, so each pass records only its own boxes.
            qmtest::MessageBoxRecorder boxes(IDYES);
            ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                                 {[&](HWND hSheet) {
                                      HWND hPage = ShowPage(hSheet, PAGE_BACKUP);
                                      ClickButton(hPage, IDC_BACKUP_DELETE_FILES);
                                      return true;
                                  },
                                  Ok}));
            texts = boxes.Texts();
        }
        if (hViewer != INVALID_HANDLE_VALUE)
            CloseHandle(hViewer);
        // A held copy adds a second box after the confirmation. It names the root, so the user
        // knows where the copies were left.
        ASSERT_EQ(texts.size(), bHeld ? 2u : 1u);
        EXPECT_EQ(texts[0], "Delete all file backups?");
        if (bHeld) {
            EXPECT_NE(texts[1].find("could not be deleted"), std::string::npos) << texts[1];
            EXPECT_NE(texts[1].find(root.Path()), std::string::npos) << texts[1];
        }
        EXPECT_EQ(Exists(copy), bHeld);
    }
}

// A backup folder that cannot serve is refused on OK with a message, and
// nothing changes: one typed without its drive (it would be made, and later
// emptied, in the current directory, wherever that is), and one that cannot
// be made (a file in its way, or a file of that name), which would fail the
// copy of every save.
TEST_F(OptionsTest, ABackupFolderThatCannotServeIsRefused)
{
    qmtest::TempDir root, current;
    // A plain file sits in the directory that becomes current. One case types a folder beneath it,
    // and one types the file's own path.
    current.WriteFile("notes", "a file");
    const std::string blocked = current.Path() + "\\notes";
    // Three refused folders: a name without a drive, a folder under a file, and the file itself.
    // The last has nothing to check for not being made, because the path is the existing file.
    struct Case {
        std::string typed;
        std::string message; // a part of the message shown
        std::string notMade; // a folder that must not be made
    } cases[] = {
        {"copies", "full path", current.Path() + "\\copies"},
        {blocked + "\\copies", "\"" + blocked + "\\copies\" cannot be made", blocked + "\\copies"},
        {blocked, "\"" + blocked + "\" cannot be made", ""},
    };
    SetString("BackupSettings", "BackupFolder", root.Path());
    Create();
    char before[MAX_PATH] = "";
    // The current directory is moved into a temporary folder, so a folder typed without its drive
    // would appear there and could be checked. It is put back after the loop.
    GetCurrentDirectoryA(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryA(current.Path().c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        qmtest::MessageBoxRecorder boxes;
        bool bStillOpen = false;
        std::string shown;
        const bool bRan = RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                                   {[&](HWND hSheet) {
                                        HWND hPage = ShowPage(hSheet, PAGE_BACKUP);
                                        SetItemText(hPage, IDC_BACKUP_FOLDER, c.typed.c_str());
                                        // OK is pressed from inside a step, so the next step can
                                        // look at the sheet after the page has refused the folder.
                                        SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
                                        return true;
                                    },
                                    [&](HWND hSheet) {
                                        // A sheet that is still visible after OK means OK was
                                        // refused. Cancel then closes it without a change.
                                        bStillOpen = IsWindow(hSheet) && IsWindowVisible(hSheet);
                                        shown = ItemText(CurrentPage(hSheet), IDC_BACKUP_FOLDER);
                                        SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                                        return true;
                                    }});
        EXPECT_TRUE(bRan);
        EXPECT_TRUE(bStillOpen);
        EXPECT_EQ(shown, c.typed) << "the typed folder stays for correcting";
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_NE(boxes.Texts()[0].find(c.message), std::string::npos) << boxes.Texts()[0];
        // The stored folder is still the root from before Create, whichever folder was refused.
        EXPECT_EQ(std::string(frame->GetEditorSettings()->strBackupFolder), root.Path());
        if (!c.notMade.empty()) {
            EXPECT_FALSE(Exists(c.notMade));
        }
    }
    SetCurrentDirectoryA(before);
    // The blocked file must still hold its text, so the refusal neither removed nor overwrote it.
    EXPECT_EQ(qmtest::ReadFileBytes(blocked), "a file");
}

TEST_F(OptionsTest, DictionaryPageListsTheFolder)
{
    Create();
    // Dictionaries are listed from the aspell folder of the build's output directory. The
    // separators are made uniform as in FixturePath.
    std::string dictionaries = QM_BIN_DIR "\\aspell";
    std::replace(dictionaries.begin(), dictionaries.end(), '/', '\\');
    struct Case {
        const char* stored;
        const char* selected;
    } cases[] = {{"", "en"}, {"en_GB", "en_GB"},
                 // A name the folder does not hold is not shown as if it were
                 // the first one listed (which the speller is not given).
                 {"xx_no_such", ""}};
    // An empty stored name shows "en". A stored name the folder holds shows that name. A name it
    // lacks shows an empty selection. OK after only looking must leave the stored name as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        frame->GetEditorSettings()->strDictionaryPath = dictionaries.c_str();
        frame->GetEditorSettings()->strDictionary = c.stored;
        std::string selected;
        BOOL bEnabled = FALSE;
        int nCount = 0;
        ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                             {[&](HWND hSheet) {
                                  HWND hPage = ShowPage(hSheet, PAGE_DICTIONARY);
                                  HWND hCombo = GetDlgItem(hPage, IDC_DICT_NAME);
                                  nCount = (int)SendMessageA(hCombo, CB_GETCOUNT, 0, 0);
                                  selected = WindowText(hCombo);
                                  bEnabled = IsWindowEnabled(hCombo);
                                  return true;
                              },
                              Ok}));
        // The folder is expected to hold at least three dictionaries, so the checks run against a
        // real list.
        EXPECT_GE(nCount, 3);
        EXPECT_TRUE(bEnabled);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(std::string(frame->GetEditorSettings()->strDictionary), c.stored) << "nothing was chosen";
    }
    // A folder without dictionaries leaves the list empty and disabled.
    frame->GetEditorSettings()->strDictionaryPath = "C:\\no\\such\\aspell";
    int nCount = -1;
    BOOL bEnabled = TRUE;
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_DICTIONARY);
                              nCount = (int)SendDlgItemMessageA(hPage, IDC_DICT_NAME, CB_GETCOUNT, 0, 0);
                              bEnabled = IsWindowEnabled(GetDlgItem(hPage, IDC_DICT_NAME));
                              return true;
                          },
                          Ok}));
    EXPECT_EQ(nCount, 0);
    EXPECT_FALSE(bEnabled);
    // Emptying the folder turns back to the folder beside the program (here
    // the test's, which holds none): its dictionaries are listed, not those
    // of the folder stored before.
    frame->GetEditorSettings()->strDictionaryPath = dictionaries.c_str();
    // The folder beside the program is listed by passing an empty path. The assertion that its
    // count differs from the aspell folder's lets the count read in the sheet show which folder
    // was listed.
    const int nBeside = (int)ListAspellDictionaries("").size();
    ASSERT_NE(nBeside, (int)ListAspellDictionaries(dictionaries.c_str()).size());
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_DICTIONARY);
                              // Emptying the folder edit makes the page list again during its
                              // EN_CHANGE. The count is read right after that, while the sheet is
                              // still open.
                              SetItemText(hPage, IDC_DICT_FOLDER, "");
                              nCount = (int)SendDlgItemMessageA(hPage, IDC_DICT_NAME, CB_GETCOUNT, 0, 0);
                              bEnabled = IsWindowEnabled(GetDlgItem(hPage, IDC_DICT_NAME));
                              return true;
                          },
                          Ok}));
    EXPECT_EQ(nCount, nBeside);
    EXPECT_EQ(bEnabled, nBeside > 0);
    // OK stores the empty folder as typed, not the folder the list came from.
    EXPECT_EQ(std::string(frame->GetEditorSettings()->strDictionaryPath), "");
}

// ---------------------------------------------------------------------------
// Syntax Coloring.

TEST_F(OptionsTest, SyntaxPageWithoutLanguagesIsDisabled)
{
    Create();
    // The Config folder is emptied and reloaded, so the frame has no language when the sheet
    // opens.
    UseLanguages({});
    std::vector<int> enabled;
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_SYNTAX);
                              // The language and style lists, both colour pickers, the default
                              // box, the language label and the sample are all checked. All seven
                              // must be disabled.
                              for (int nID : {IDC_SYNTAX_TYPE, IDC_SYNTAX_STYLES, IDC_SYNTAX_FORE, IDC_SYNTAX_BACK,
                                              IDC_SYNTAX_DEFAULT, IDC_SYNTAX_TYPE_LABEL, IDC_SYNTAX_SAMPLE})
                                  enabled.push_back(IsWindowEnabled(GetDlgItem(hPage, nID)) ? 1 : 0);
                              return true;
                          },
                          Ok}));
    EXPECT_EQ(enabled, std::vector<int>(7, 0));
}

// A style name wider than the list scrolls sideways into view: cut at the
// list's edge, two long names that differ only at their ends read alike. A
// language of short names shows no scroll bar.
TEST_F(OptionsTest, SyntaxStyleNamesWiderThanTheListScrollIntoView)
{
    Create();
    // Only alpha is left in the folder and loaded. The long language is written after that reload,
    // yet the step expects the sheet to list it second.
    UseLanguages({"alpha.config"});
    const std::string longName = "Inactive preprocessor documentation comment keyword in a long name";
    qmtest::WriteFileBytes(ConfigFolder() + "\\long.config",
                           "<PROPERTIES><MENU>Long</MENU><EXTENSION>.long</EXTENSION><LEXER>cpp</LEXER><COLOURS>"
                           "<COLOUR STYLE=\"32\" HEXFORE=\"#000000\">Default</COLOUR>"
                           "<COLOUR STYLE=\"1\" HEXFORE=\"#008000\">" + longName + "</COLOUR>"
                           "</COLOURS></PROPERTIES>");
    struct Seen {
        int extent = 0, width = 0, text = 0;
        bool bar = false;
    } shortNames, longNames;
    // Records the list's horizontal extent, its client width and the width of the widest name
    // measured in the list's font. It also records whether the horizontal scroll bar is visible.
    // STATE_SYSTEM_INVISIBLE in the bar's first state entry marks it hidden.
    const auto look = [](HWND hPage, Seen& seen, const std::string& widest) {
        HWND hList = GetDlgItem(hPage, IDC_SYNTAX_STYLES);
        seen.extent = (int)SendMessageA(hList, LB_GETHORIZONTALEXTENT, 0, 0);
        RECT rc = {};
        GetClientRect(hList, &rc);
        seen.width = rc.right - rc.left;
        HDC hDC = GetDC(hList);
        HGDIOBJ hOld = SelectObject(hDC, (HFONT)SendMessageA(hList, WM_GETFONT, 0, 0));
        SIZE size = {};
        GetTextExtentPoint32A(hDC, widest.c_str(), (int)widest.size(), &size);
        SelectObject(hDC, hOld);
        ReleaseDC(hList, hDC);
        seen.text = size.cx;
        SCROLLBARINFO info = {sizeof(info)};
        seen.bar = GetScrollBarInfo(hList, OBJID_HSCROLL, &info) && !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    };
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_SYNTAX);
                              EXPECT_EQ(ItemText(hPage, IDC_SYNTAX_TYPE), "Alpha");
                              look(hPage, shortNames, "Keyword");
                              ChooseCombo(hPage, IDC_SYNTAX_TYPE, 1);
                              EXPECT_EQ(ItemText(hPage, IDC_SYNTAX_TYPE), "Long");
                              look(hPage, longNames, longName);
                              return true;
                          },
                          Ok}));
    // This first expectation checks the precondition. Unless the long name is wider than the list,
    // the other checks would prove nothing.
    EXPECT_GT(longNames.text, longNames.width) << "the name must be wider than the list";
    EXPECT_GE(longNames.extent, longNames.text);
    EXPECT_TRUE(longNames.bar);
    // Short names must not widen the list beyond its client area, and so must show no bar.
    EXPECT_LE(shortNames.extent, shortNames.width);
    EXPECT_FALSE(shortNames.bar);
}

TEST_F(OptionsTest, SyntaxDefaultMovesAndIsWrittenToTheFilesConcerned)
{
    Create();
    // Alpha is loaded as the default and beta is not, so the box starts checked for the first
    // language.
    UseLanguages({"alpha.config", "beta.config"});
    std::string alpha = ConfigFolder() + "\\alpha.config", beta = ConfigFolder() + "\\beta.config";
    // Beta becomes the default: Alpha is written "N", Beta "Y".
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_SYNTAX);
                              EXPECT_EQ(IsDlgButtonChecked(hPage, IDC_SYNTAX_DEFAULT), (UINT)BST_CHECKED);
                              // Choosing Beta shows Beta's own flag, so the box turns unchecked
                              // before the click that makes Beta the default.
                              ChooseCombo(hPage, IDC_SYNTAX_TYPE, 1);
                              EXPECT_EQ(IsDlgButtonChecked(hPage, IDC_SYNTAX_DEFAULT), (UINT)BST_UNCHECKED);
                              ClickButton(hPage, IDC_SYNTAX_DEFAULT);
                              return true;
                          },
                          Ok}));
    EXPECT_NE(qmtest::ReadWholeFile(alpha).find("<DEFAULT>N</DEFAULT>"), std::string::npos) << qmtest::ReadWholeFile(alpha);
    EXPECT_NE(qmtest::ReadWholeFile(beta).find("<DEFAULT>Y</DEFAULT>"), std::string::npos) << qmtest::ReadWholeFile(beta);
    // FindDefaultIndex reads the frame's list after OK. An index of 1 shows the frame reloaded the
    // rewritten files.
    EXPECT_EQ(frame->GetLexerConfigs()->FindDefaultIndex(), 1) << "the frame reloaded its languages";

    // Unchecking the default language writes "N" to its file only.
    std::string alphaBefore = qmtest::ReadWholeFile(alpha);
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_SYNTAX);
                              ChooseCombo(hPage, IDC_SYNTAX_TYPE, 1);
                              ClickButton(hPage, IDC_SYNTAX_DEFAULT);
                              return true;
                          },
                          Ok}));
    EXPECT_EQ(qmtest::ReadWholeFile(alpha), alphaBefore);
    EXPECT_NE(qmtest::ReadWholeFile(beta).find("<DEFAULT>N</DEFAULT>"), std::string::npos) << qmtest::ReadWholeFile(beta);
}

// Language files edited by hand may mark two languages as the default: the
// one chosen on the page becomes the only default, not the second marked.
TEST_F(OptionsTest, SyntaxDefaultChosenClearsEveryOtherMarkedLanguage)
{
    Create();
    UseLanguages({"alpha.config"}); // marked the default
    // Gamma is written already marked default, so two files claim the default before the sheet
    // opens. The reload lets the frame see both.
    AddLanguage("gamma.config", "Gamma", ".gamma", true);
    AddLanguage("zeta.config", "Zeta", ".zeta");
    frame->ReloadLanguages();
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_SYNTAX);
                              // Index 2 is expected to be Zeta, as the check of the combo text
                              // right after confirms.
                              ChooseCombo(hPage, IDC_SYNTAX_TYPE, 2);
                              EXPECT_EQ(ItemText(hPage, IDC_SYNTAX_TYPE), "Zeta");
                              ClickButton(hPage, IDC_SYNTAX_DEFAULT);
                              return true;
                          },
                          Ok}));
    // Both languages that were marked before must now read "N", so the chosen Zeta is the only
    // default.
    for (const char* name : {"alpha.config", "gamma.config"}) {
        const std::string text = qmtest::ReadWholeFile(ConfigFolder() + "\\" + name);
        EXPECT_NE(text.find("<DEFAULT>N</DEFAULT>"), std::string::npos) << name << "\n" << text;
    }
    const CLexerConfigList& list = *frame->GetLexerConfigs();
    EXPECT_EQ(std::string(list.GetAt(list.FindDefaultIndex()).GetMenuText()), "Zeta");
}

TEST_F(OptionsTest, SyntaxColourReachesTheFileAndTheOpenDocument)
{
    Create();
    UseLanguages({"alpha.config", "beta.config"});
    qmtest::TempDir folder;
    // The document is named with Alpha's extension, so it uses Alpha's styles and can show the
    // colour change below.
    CDoodleDoc* pDoc = OpenText(folder.WriteFile("x.alpha", "int x;\r\n"));
    ASSERT_NE(nullptr, pDoc);
    std::string alpha = ConfigFolder() + "\\alpha.config";
    COLORREF sampleFore = 0;
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_SYNTAX);
                              EXPECT_EQ(ItemText(hPage, IDC_SYNTAX_TYPE), "Alpha");
                              // The style line is selected in its own step. The colours are chosen
                              // in the next step on the page as it is then.
                              SelectLine(hPage, IDC_SYNTAX_STYLES, 1);
                              return true;
                          },
                          [&](HWND hSheet) {
                              HWND hPage = CurrentPage(hSheet);
                              // Two colours are chosen in turn. Only the last may reach the
                              // language file, the sample and the document, and the first must
                              // appear nowhere in the file.
                              ChooseColour(hPage, IDC_SYNTAX_FORE, RGB(0x11, 0x22, 0x33));
                              ChooseColour(hPage, IDC_SYNTAX_FORE, RGB(0xAB, 0xCD, 0xEF));
                              CWnd* pSample = CWnd::FromHandlePermanent(GetDlgItem(hPage, IDC_SYNTAX_SAMPLE));
                              CSampleWnd* pSampleWnd = dynamic_cast<CSampleWnd*>(pSample);
                              EXPECT_NE(nullptr, pSampleWnd);
                              if (pSampleWnd != nullptr)
                                  sampleFore = pSampleWnd->GetFore();
                              return true;
                          },
                          Ok}));
    EXPECT_EQ(sampleFore, RGB(0xAB, 0xCD, 0xEF));
    std::string text = qmtest::ReadWholeFile(alpha);
    EXPECT_NE(text.find("#ABCDEF"), std::string::npos) << text;
    EXPECT_EQ(text.find("#112233"), std::string::npos) << text;
    // SCI_STYLEGETFORE reads the colour from the open document's Scintilla editor, so the change
    // reached the view and not just the file.
    EXPECT_EQ((COLORREF)pDoc->GetEditor()->Call(SCI_STYLEGETFORE, 5), RGB(0xAB, 0xCD, 0xEF));
}

// Language files added to the folder or taken from it while the editor
// runs: after a colour is applied, each open document still shows its own
// language (the places in the list moved), and one whose file is gone the
// language its name asks for.
TEST_F(OptionsTest, OpenDocumentsKeepTheirLanguageWhenLanguageFilesComeAndGo)
{
    Create();
    UseLanguages({"alpha.config", "beta.config"});
    qmtest::TempDir folder;
    // Beta's document is opened before Alpha's, while both files are loaded, so each starts with
    // its own language.
    CDoodleDoc* pBeta = OpenText(folder.WriteFile("x.beta", "int x;\r\n"));
    CDoodleDoc* pAlpha = OpenText(folder.WriteFile("y.alpha", "int y;\r\n"));
    ASSERT_NE(nullptr, pBeta);
    ASSERT_NE(nullptr, pAlpha);
    // The alpha file taken away, and a new default language listed last.
    AddLanguage("zed.config", "Zed", ".zed", true);
    ASSERT_TRUE(DeleteFileA((ConfigFolder() + "\\alpha.config").c_str()));
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_SYNTAX);
                              // With alpha.config gone, the sheet's first entry is Beta, as the
                              // check right after expects.
                              ChooseCombo(hPage, IDC_SYNTAX_TYPE, 0);
                              EXPECT_EQ(ItemText(hPage, IDC_SYNTAX_TYPE), "Beta");
                              SelectLine(hPage, IDC_SYNTAX_STYLES, 1);
                              return true;
                          },
                          [&](HWND hSheet) {
                              ChooseColour(CurrentPage(hSheet), IDC_SYNTAX_FORE, RGB(0x12, 0x34, 0x56));
                              return true;
                          },
                          Ok}));
    const CLexerConfigList& list = *frame->GetLexerConfigs();
    // GetViewAsIndex is a position in the frame's list, so the check goes through the list. This
    // shows the document follows its language when positions move.
    EXPECT_EQ(std::string(list.GetAt(pBeta->GetTextFrame()->GetViewAsIndex()).GetMenuText()), "Beta");
    EXPECT_EQ((COLORREF)pBeta->GetEditor()->Call(SCI_STYLEGETFORE, 1), RGB(0x12, 0x34, 0x56));
    // Alpha is gone and nothing claims ".alpha": the default language.
    EXPECT_EQ(std::string(list.GetAt(pAlpha->GetTextFrame()->GetViewAsIndex()).GetMenuText()), "Zed");
}

// Documents opened while the Config folder held no language are shown as
// plain text; languages put into the folder and a colour applied later give
// each the language its name asks for.
TEST_F(OptionsTest, DocumentsOpenedWithoutLanguagesTakeTheirsOnceLanguagesCome)
{
    Create();
    // The folder is emptied before the document is opened, so it is opened without any language.
    UseLanguages({});
    qmtest::TempDir folder;
    CDoodleDoc* pBeta = OpenText(folder.WriteFile("x.beta", "int x;\r\n"));
    ASSERT_NE(nullptr, pBeta);
    // Both languages are written without a reload. The sheet's OK, after a colour change, is what
    // brings them to the frame.
    AddLanguage("alpha.config", "Alpha", ".alpha");
    AddLanguage("beta.config", "Beta", ".beta");
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_SYNTAX);
                              SelectLine(hPage, IDC_SYNTAX_STYLES, 1);
                              ChooseColour(hPage, IDC_SYNTAX_FORE, RGB(0x12, 0x34, 0x56));
                              return true;
                          },
                          Ok}));
    const CLexerConfigList& list = *frame->GetLexerConfigs();
    // Two languages must be loaded, and the beta document must take Beta by its extension.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(std::string(list.GetAt(pBeta->GetTextFrame()->GetViewAsIndex()).GetMenuText()), "Beta");
}

// A language file added while the page is open: after Apply the page's
// entries still name the languages they edit, so a second change of Beta
// goes to beta.config and no other file.
TEST_F(OptionsTest, SyntaxEntriesFollowLanguageFilesAddedWhileThePageIsOpen)
{
    Create();
    UseLanguages({"alpha.config", "beta.config"});
    const std::string alpha = ConfigFolder() + "\\alpha.config", beta = ConfigFolder() + "\\beta.config";
    const std::string alphaBefore = qmtest::ReadWholeFile(alpha);
    // Beta is found by its text and not by a fixed index, because adding aaa.config can move the
    // positions in the combo. CB_FINDSTRINGEXACT with -1 searches the whole list.
    const auto chooseBeta = [](HWND hPage) {
        HWND hCombo = GetDlgItem(hPage, IDC_SYNTAX_TYPE);
        ChooseCombo(hPage, IDC_SYNTAX_TYPE, (int)SendMessageA(hCombo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Beta"));
        SelectLine(hPage, IDC_SYNTAX_STYLES, 1);
    };
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              chooseBeta(ShowPage(hSheet, PAGE_SYNTAX));
                              return true;
                          },
                          [&](HWND hSheet) {
                              ChooseColour(CurrentPage(hSheet), IDC_SYNTAX_FORE, RGB(0x11, 0x11, 0x11));
                              // The new language file is written while the sheet is open, and
                              // Apply follows at once. This step changes Beta's colour before that
                              // Apply.
                              AddLanguage("aaa.config", "Aaa", ".aaa");
                              SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
                              return true;
                          },
                          [&](HWND hSheet) {
                              // After Apply the page must still show Beta. The second colour must
                              // then go to beta.config, not to whichever file now sits at Beta's
                              // old place.
                              HWND hPage = CurrentPage(hSheet);
                              EXPECT_EQ(ItemText(hPage, IDC_SYNTAX_TYPE), "Beta");
                              chooseBeta(hPage);
                              ChooseColour(hPage, IDC_SYNTAX_FORE, RGB(0x22, 0x22, 0x22));
                              return true;
                          },
                          Ok}));
    const std::string text = qmtest::ReadWholeFile(beta);
    EXPECT_NE(text.find("#222222"), std::string::npos) << text;
    EXPECT_EQ(qmtest::ReadWholeFile(alpha), alphaBefore);
    // The added file and alpha.config must both be free of the second colour. Alpha must match its
    // text from before byte for byte.
    EXPECT_EQ(qmtest::ReadWholeFile(ConfigFolder() + "\\aaa.config").find("#222222"), std::string::npos);
}

// A language file that cannot be written: the page says so and the sheet
// stays open with the edit; the file is as it was.
TEST_F(OptionsTest, SyntaxColourThatCannotBeSavedIsReported)
{
    Create();
    UseLanguages({"alpha.config"});
    std::string alpha = ConfigFolder() + "\\alpha.config";
    std::string before = qmtest::ReadWholeFile(alpha);
    // The read-only attribute makes writing the language file fail when OK is pressed.
    ASSERT_TRUE(SetFileAttributesA(alpha.c_str(), FILE_ATTRIBUTE_READONLY));
    qmtest::MessageBoxRecorder boxes;
    bool bStillOpen = false;
    ASSERT_TRUE(RunSheet(ID_TOOLS_EDITOR_PROPERTIES, "Document Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = ShowPage(hSheet, PAGE_SYNTAX);
                              ChooseColour(hPage, IDC_SYNTAX_BACK, RGB(1, 2, 3));
                              // OK is pressed from within a step, so the next step can see that
                              // the page kept the sheet open after the failure.
                              SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
                              return true;
                          },
                          [&](HWND hSheet) {
                              bStillOpen = IsWindow(hSheet) && IsWindowVisible(hSheet);
                              SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                              return true;
                          }}));
    // The attribute is cleared before the checks, which may return early. A read-only file could
    // not be deleted by a later UseLanguages.
    SetFileAttributesA(alpha.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(bStillOpen);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("alpha.config"), std::string::npos) << boxes.Texts()[0];
    EXPECT_EQ(qmtest::ReadWholeFile(alpha), before);
}

// ---------------------------------------------------------------------------
// Tidy Properties.

struct GridRow {
    std::string caption;
    int id;
    bool category;
};

// Walks the categories in order, each followed by its children in order. The list is empty when
// the window is not a CPageTidy.
std::vector<GridRow> GridRows(HWND hPage)
{
    std::vector<GridRow> rows;
    CPageTidy* pPage = dynamic_cast<CPageTidy*>(CWnd::FromHandlePermanent(hPage));
    if (pPage == nullptr)
        return rows;
    PropertyGridItems* pCategories = pPage->GetGrid().GetCategories();
    for (int c = 0; c < pCategories->GetCount(); ++c) {
        CQXPPropertyGridItem* pCategory = pCategories->GetAt(c);
        rows.push_back({(LPCSTR)pCategory->GetCaption(), pCategory->GetID(), true});
        for (int i = 0; i < pCategory->GetChilds()->GetCount(); ++i) {
            CQXPPropertyGridItem* pItem = pCategory->GetChilds()->GetAt(i);
            rows.push_back({(LPCSTR)pItem->GetCaption(), pItem->GetID(), false});
        }
    }
    return rows;
}

// Returns the first option, searching category by category, whose caption equals the name exactly.
// CString comparison is case-sensitive. The result is null when no option matches or the window is
// not a Tidy page.
CQXPPropertyGridItem* GridItem(HWND hPage, const char* caption)
{
    CPageTidy* pPage = dynamic_cast<CPageTidy*>(CWnd::FromHandlePermanent(hPage));
    if (pPage == nullptr)
        return nullptr;
    PropertyGridItems* pCategories = pPage->GetGrid().GetCategories();
    for (int c = 0; c < pCategories->GetCount(); ++c)
        for (int i = 0; i < pCategories->GetAt(c)->GetChilds()->GetCount(); ++i) {
            CQXPPropertyGridItem* pItem = pCategories->GetAt(c)->GetChilds()->GetAt(i);
            if (pItem->GetCaption() == caption)
                return pItem;
        }
    return nullptr;
}

TEST_F(OptionsTest, TidyPagesWriteOnlyTheFilesOfPagesShown)
{
    Create();
    // The shipped files, as start-up copies them into the per-user folder.
    std::string shipped = std::string(QM_SOURCE_DIR) + "\\resources\\tidy";
    std::replace(shipped.begin(), shipped.end(), '/', '\\');
    std::string folder = std::string((LPCSTR)GetAppDataFolder()) + "\\Tidy";
    CreateFolder(folder.c_str());
    // The three shipped files are copied over any earlier per-user copies, so each run starts from
    // the shipped text.
    for (const char* name : {"html_clean.tidy", "xhtml_clean.tidy", "xml_pretty_print.tidy"}) {
        DeleteFileA(TidyFile(name).c_str());
        ASSERT_TRUE(CopyFileA((shipped + "\\" + name).c_str(), TidyFile(name).c_str(), FALSE)) << name;
    }
    // The two files whose pages are never shown are kept as read. They must still match byte for
    // byte after OK.
    std::string xhtmlBefore = qmtest::ReadWholeFile(TidyFile("xhtml_clean.tidy"));
    std::string xmlBefore = qmtest::ReadWholeFile(TidyFile("xml_pretty_print.tidy"));
    std::vector<std::string> tabs;
    std::vector<GridRow> rows;
    bool bApplyOffered = false;
    ASSERT_TRUE(RunSheet(ID_TOOLS_TIDY_PROPERTIES, "Tidy Properties",
                         {[&](HWND hSheet) {
                              tabs = TabTexts(hSheet);
                              // Only the first page is shown, so only its grid is read and only
                              // its file should be written.
                              rows = GridRows(CurrentPage(hSheet));
                              // A shown page always writes its file: Apply is
                              // offered before anything is edited.
                              bApplyOffered = ::IsWindowEnabled(::GetDlgItem(hSheet, 0x3021 /* Apply */)) != FALSE;
                              return true;
                          },
                          Ok}));
    EXPECT_TRUE(bApplyOffered);
    // "&&" is how the tab strip shows "HTML Clean & Repair".
    EXPECT_EQ(tabs, (std::vector<std::string>{"HTML Clean && Repair", "XHTML Clean && Repair", "XML Pretty Print"}));
    std::string html = qmtest::ReadWholeFile(TidyFile("html_clean.tidy"));
    // The shipped text holds "//" lines. The page writes none, so their absence shows the file was
    // written by the page.
    EXPECT_EQ(html.find("//"), std::string::npos) << "written by the page, not the shipped text: " << html;
    EXPECT_NE(html.find("indent: auto"), std::string::npos) << html;
    EXPECT_NE(html.find("tidy-mark: no"), std::string::npos) << html;
    EXPECT_EQ(qmtest::ReadWholeFile(TidyFile("xhtml_clean.tidy")), xhtmlBefore);
    EXPECT_EQ(qmtest::ReadWholeFile(TidyFile("xml_pretty_print.tidy")), xmlBefore);

    // Pretty Print first, then Markup, Diagnostics, Encoding and
    // Miscellaneous, each sorted by caption; doctype-mode is never listed.
    std::vector<std::string> categories;
    std::vector<std::string> names;
    bool bSorted = true;
    // A category row starts a new comparison. Names are compared only with the previous option in
    // the same category, by std::string ordering, which puts upper case before lower case.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].category) {
            categories.push_back(rows[i].caption);
            // Every category row carries the same id, CPageTidy::CATEGORY_ITEM_ID, which sets
            // category rows apart from option rows.
            EXPECT_EQ(rows[i].id, CPageTidy::CATEGORY_ITEM_ID);
            continue;
        }
        names.push_back(rows[i].caption);
        if (i > 0 && !rows[i - 1].category && rows[i - 1].caption > rows[i].caption)
            bSorted = false;
    }
    EXPECT_EQ(categories,
              (std::vector<std::string>{"Pretty Print", "Markup", "Diagnostics", "Encoding", "Miscellaneous"}));
    EXPECT_TRUE(bSorted);
    EXPECT_NE(std::find(names.begin(), names.end(), "doctype"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "doctype-mode"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "indent"), names.end());
}

TEST_F(OptionsTest, XmlTidyPageWritesItsFile)
{
    Create();
    std::string xml = TidyFile("xml_pretty_print.tidy");
    CreateFolder((std::string((LPCSTR)GetAppDataFolder()) + "\\Tidy").c_str());
    // The file is written in binary mode, so its lines end with a bare newline as given.
    FILE* f = fopen(xml.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fputs("doctype: strict\nindent: no\n", f);
    fclose(f);
    std::string doctypeShown;
    ASSERT_TRUE(RunSheet(ID_TOOLS_XML_TIDY_PROPERTIES, "Tidy Properties",
                         {[&](HWND hSheet) {
                              HWND hPage = CurrentPage(hSheet);
                              CQXPPropertyGridItem* pDoctype = GridItem(hPage, "doctype");
                              CQXPPropertyGridItem* pIndent = GridItem(hPage, "indent-spaces");
                              EXPECT_NE(nullptr, pDoctype);
                              EXPECT_NE(nullptr, pIndent);
                              if (pDoctype == nullptr || pIndent == nullptr)
                                  return true;
                              // The value shown is read before any change, so the check shows the
                              // page read "strict" from the file.
                              doctypeShown = (LPCSTR)pDoctype->GetValue();
                              // OnValueChanged is called on the grid items directly, in place of
                              // editing in the grid. Two options change before OK.
                              pDoctype->OnValueChanged("transitional");
                              pIndent->OnValueChanged("7");
                              return true;
                          },
                          Ok}));
    EXPECT_EQ(doctypeShown, "strict");
    std::string text = qmtest::ReadWholeFile(xml);
    EXPECT_NE(text.find("indent-spaces: 7"), std::string::npos) << text;
    EXPECT_NE(text.find("doctype: transitional"), std::string::npos) << text;
    // The written file must hold the changed values and no doctype-mode line, which the page never
    // lists.
    EXPECT_EQ(text.find("doctype-mode"), std::string::npos) << text;
}

// An option file HTML Tidy cannot read (UTF-16 without its byte-order
// mark, or not text at all), or one with a line it does not take (a value
// none of the option's, a name it does not know), shows Tidy's defaults
// with a warning that says why; OK keeps the file as it was, until an
// option is changed on the page. UTF-16 with its mark is read as its text:
// no warning, and OK keeps its option.
TEST_F(OptionsTest, ATidyFileTidyCannotReadIsKeptUntilAnOptionChanges)
{
    Create();
    CreateFolder((std::string((LPCSTR)GetAppDataFolder()) + "\\Tidy").c_str());
    const std::string xml = TidyFile("xml_pretty_print.tidy");
    const struct {
        const char* kind;
        std::string bytes;
        const char* said; // what the warning says, none when there is none
    } files[] = {
        {"UTF-16 LE without a mark", std::string("w\0r\0a\0p\0:\0 \0" "4\0" "0\0\r\0\n\0", 20),
         "not text that HTML Tidy can read"},
        {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "not text that HTML Tidy can read"},
        {"a value Tidy refuses", "wrap: 40\r\nindent: sometimes\r\n", "option: indent"},
        {"a name Tidy does not know", "wrap: 40\r\nwrapp: 60\r\n", "wrapp"},
        {"UTF-16 LE", std::string("\xFF\xFEw\0r\0a\0p\0:\0 \0" "4\0" "0\0\r\0\n\0", 22), nullptr},
        {"UTF-16 BE", std::string("\xFE\xFF\0w\0r\0a\0p\0:\0 \0" "4\0" "0\0\r\0\n", 22), nullptr},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.kind);
        // Each kind is written over the same file. The sheet is then opened and closed with OK at
        // once, without anything edited.
        qmtest::WriteFileBytes(xml, f.bytes);
        qmtest::MessageBoxRecorder boxes;
        ASSERT_TRUE(RunSheet(ID_TOOLS_XML_TIDY_PROPERTIES, "Tidy Properties", {Ok}));
        if (f.said != nullptr) {
            // A refused file must be left as it was. The one warning must say why and must name
            // the file.
            EXPECT_EQ(qmtest::ReadWholeFile(xml), f.bytes) << "OK replaced the file with the defaults it showed";
            ASSERT_EQ(1u, boxes.Texts().size());
            EXPECT_NE(boxes.Texts()[0].find(f.said), std::string::npos) << boxes.Texts()[0];
            EXPECT_NE(boxes.Texts()[0].find("xml_pretty_print.tidy"), std::string::npos) << boxes.Texts()[0];
        } else {
            // The message operand is only built when the expectation fails, so the first text is
            // read only when there is one.
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
            const std::string text = qmtest::ReadWholeFile(xml);
            EXPECT_NE(text.find("wrap: 40"), std::string::npos) << "OK lost the file's option: " << text;
        }
    }
    // A change made on the page is the user's choice: the file is written.
    qmtest::MessageBoxRecorder boxes;
    // The file still holds the last kind written. Changing one option on the page makes OK write
    // the page's values.
    ASSERT_TRUE(RunSheet(ID_TOOLS_XML_TIDY_PROPERTIES, "Tidy Properties",
                         {[&](HWND hSheet) {
                              CQXPPropertyGridItem* pIndent = GridItem(CurrentPage(hSheet), "indent-spaces");
                              EXPECT_NE(nullptr, pIndent);
                              if (pIndent != nullptr)
                                  pIndent->OnValueChanged("7");
                              return true;
                          },
                          Ok}));
    const std::string text = qmtest::ReadWholeFile(xml);
    EXPECT_NE(text.find("indent-spaces: 7"), std::string::npos) << text;
}

} // namespace
