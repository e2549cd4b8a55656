// The "Macros" dialog and the macro naming dialog on their real templates:
// the list from a macros.xml, Run, Delete and Rename changing the file, the
// duplicate-name check, the layout and the kept placement.
#include "coretest.h"
#include "dialogtest.h"

#include "macrodlg.h"
#include "macros.h"
#include "resource.h"

#include <gtest/gtest.h>
#include <qmtest/script.h>

#include <string>
#include <vector>

using namespace dlgtest;
using coretest::ClearProfile;
using coretest::ReadBytes;
using coretest::WriteBytes;

namespace {

typedef std::vector<std::string> Lines;

std::string FixtureText()
{
    // The fixture is read from the source tree on every call, so each test, and each round of a
    // looped test, can put the temp copy back to its exact starting bytes.
    std::string path = std::string(QM_SOURCE_DIR) + "/app/dialogs/tests/fixtures/macros.xml";
    // Every forward slash in the path, including any inside QM_SOURCE_DIR, becomes a backslash
    // before the file is read.
    for (char& c : path)
        if (c == '/')
            c = '\\';
    std::string text = ReadBytes(path);
    // A missing or empty fixture is reported here with its path, but the empty text is still
    // returned, so the later list checks fail as well.
    EXPECT_FALSE(text.empty()) << path;
    return text;
}

// Reads the names straight from the file through CMacroStore, apart from the dialog, so a test can
// compare what the list showed with what was stored.
Lines NamesInFile(const std::string& path)
{
    Lines names;
    for (const CString& name : CMacroStore::ListMacroNames(path.c_str()))
        names.push_back((LPCSTR)name);
    return names;
}

bool Enabled(HWND hDlg, int nID)
{
    // IsWindowEnabled returns a BOOL that can be any nonzero value, so it is compared with FALSE
    // rather than with TRUE.
    return IsWindowEnabled(GetDlgItem(hDlg, nID)) != FALSE;
}

// A step that types a name into the Rename Macro dialog and closes it
// with the button.
Step RenameTo(const char* name, int nButton = IDOK)
{
    // The name and button are captured by value because the step runs later, inside the dialog's
    // modal loop, after RenameTo has returned. The name pointer must still be valid then, which
    // holds for the literals the tests pass.
    return [name, nButton] {
        HWND h = FindDialog("Rename Macro");
        // While the naming dialog is not open yet, the step returns false and so does not count as
        // done.
        if (!h)
            return false;
        SetDlgItemTextA(h, IDC_NEW_MACRO_NAME, name);
        Click(h, nButton);
        return true;
    };
}

// A step that, once `ready` says so (when given), reads the Macros
// dialog's list into `lines` and closes the dialog.
Step ListAndClose(Lines& lines, std::function<bool()> ready = nullptr)
{
    // The lines are captured by reference, so the caller's vector must outlive the Show call that
    // runs this step.
    return [&lines, ready] {
        // The ready check comes before the search for the dialog, so the list is not read while a
        // confirmation or the naming dialog is still being handled. Without it, the old list could
        // be read.
        if (ready && !ready())
            return false;
        HWND h = FindDialog("Macros");
        if (!h)
            return false;
        // The list is read before Cancel, because once the dialog is gone there is no list box to
        // read.
        lines = ListLines(h, IDC_MACRO_LIST);
        Click(h, IDCANCEL);
        return true;
    };
}

// The text of the first step of the first macro of that name.
std::string FirstStepText(const std::string& path, const char* name)
{
    CMacroStore store;
    if (!store.LoadMacro(name, path.c_str()) || store.GetSteps().empty())
        return "<none>";
    return (LPCSTR)store.GetSteps()[0].sparam;
}

// The names in file order, with "Upper" twice. This lets the tests see that Delete and Rename act
// on the first stored macro of a name, whichever list line was picked.
const Lines kFixtureNames = {"Upper", "Delete line", "Upper", "tabs"};

class MacroDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The profile is cleared so that a placement or history saved by an earlier test does not
        // carry into this one.
        ClearProfile();
        // Each test gets its own writable copy of the fixture, so changes made by Delete and
        // Rename never touch the source file.
        path = temp.Path("macros.xml");
        WriteBytes(path, FixtureText());
    }

    template <class Dialog>
    INT_PTR Show(Dialog& dlg, std::vector<Step> steps)
    {
        // The script is built before DoModal, so its steps run while the dialog's modal loop is
        // running. DoModal returns only after some step closes the dialog.
        ModalScript script(std::move(steps));
        INT_PTR result = dlg.DoModal();
        // A step that never found its window would leave the script unfinished, and that is
        // reported here even if the dialog was closed.
        EXPECT_TRUE(script.Finished()) << "the script did not run to its end";
        return result;
    }

    // temp is declared before path. SetUp builds path inside temp's directory.
    qmtest::TempDir temp;
    std::string path;
};

} // namespace

TEST_F(MacroDialogTest, ListsTheNamedMacrosInFileOrderWithNothingSelected)
{
    CMacroDialog dlg;
    dlg.SetMacroFilePath(path.c_str());
    Lines lines;
    std::string caption;
    int nSel = 0;
    // Each flag starts at the opposite of the expected value, so the checks also fail if the step
    // never read the dialog.
    bool bRun = true, bDelete = true, bRename = true, bClose = false;
    INT_PTR result = Show(dlg, {[&] {
                              HWND h = FindDialog("Macros");
                              if (!h)
                                  return false;
                              caption = WindowText(h);
                              lines = ListLines(h, IDC_MACRO_LIST);
                              nSel = (int)SendDlgItemMessageA(h, IDC_MACRO_LIST, LB_GETCURSEL, 0, 0);
                              bRun = Enabled(h, IDC_MACRO_RUN);
                              bDelete = Enabled(h, IDC_MACRO_DELETE);
                              bRename = Enabled(h, IDC_MACRO_RENAME);
                              bClose = Enabled(h, IDCANCEL);
                              Click(h, IDCANCEL);
                              return true;
                          }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(caption, "Macros");
    EXPECT_EQ(lines, kFixtureNames);
    // LB_ERR from LB_GETCURSEL means the list has no selection.
    EXPECT_EQ(nSel, LB_ERR);
    EXPECT_FALSE(bRun);
    EXPECT_FALSE(bDelete);
    EXPECT_FALSE(bRename);
    EXPECT_TRUE(bClose);
}

// Files that hold no macro to list leave the list empty; one that is there
// but cannot be read as macros is named in a message (the user would
// otherwise think the macros gone), and left as it was.
TEST_F(MacroDialogTest, MissingOrDamagedFilesGiveAnEmptyList)
{
    // The length 13 is given explicitly because the bytes contain NULs, which would end a C string
    // early.
    const std::string garbage("\x00\x01\xFF\xFEmacro\x00<\x80\x90", 13);
    const struct {
        const char* what;
        const char* content; // NULL: no file at all
        // A size of 0 means the content is taken as a NUL-terminated string. A nonzero size keeps
        // the embedded NULs.
        size_t size;
        bool told;
    } cases[] = {
        {"missing", NULL, 0, false},
        {"not well-formed", "<macros><macro name=\"x\">", 0, true},
        {"other root", "<?xml version=\"1.0\" ?><things><macro name=\"x\" /></things>", 0, true},
        {"empty root", "<?xml version=\"1.0\" ?><macros />", 0, false},
        {"empty file", "", 0, true},
        {"binary", garbage.data(), garbage.size(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's file is removed first, so the "missing" case really has no file.
        DeleteFileA(path.c_str());
        // NULL content leaves the file absent, a nonzero size copies that many bytes, and
        // otherwise the C string is copied up to its NUL.
        const std::string content = c.content == NULL ? std::string()
                                    : c.size > 0      ? std::string(c.content, c.size)
                                                      : std::string(c.content);
        if (c.content)
            WriteBytes(path, content);
        // Each message box shown is recorded, with its text and type, and answered with IDOK.
        qmtest::MessageBoxRecorder boxes(IDOK);
        CMacroDialog dlg;
        dlg.SetMacroFilePath(path.c_str());
        // The list starts with a sentinel line, so a step that never read the dialog cannot pass
        // the empty check.
        Lines lines = {"<not read>"};
        Show(dlg, {ListAndClose(lines)});
        EXPECT_TRUE(lines.empty());
        if (c.told) {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            // rfind(prefix, 0) returns 0 only when the text starts with the prefix. The reason
            // given inside the parentheses is left open.
            EXPECT_EQ(boxes.Texts()[0].rfind("The macro file \"" + path + "\" cannot be read (", 0), 0u)
                << boxes.Texts()[0];
            EXPECT_EQ(boxes.Types()[0] & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
        } else {
            EXPECT_TRUE(boxes.Texts().empty());
        }
        // Even a file that could not be read keeps its exact bytes: opening the dialog does not
        // rewrite it.
        if (c.content)
            EXPECT_EQ(ReadBytes(path), content);
    }
}

TEST_F(MacroDialogTest, SelectingEnablesTheButtonsAndRunReturnsTheName)
{
    CMacroDialog dlg;
    dlg.SetMacroFilePath(path.c_str());
    bool bRun = false, bDelete = false, bRename = false;
    INT_PTR result = Show(dlg, {[&] {
                              HWND h = FindDialog("Macros");
                              if (!h)
                                  return false;
                              SelectLine(h, IDC_MACRO_LIST, 1);
                              bRun = Enabled(h, IDC_MACRO_RUN);
                              bDelete = Enabled(h, IDC_MACRO_DELETE);
                              bRename = Enabled(h, IDC_MACRO_RENAME);
                              Click(h, IDC_MACRO_RUN);
                              return true;
                          }});
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(bRun);
    EXPECT_TRUE(bDelete);
    EXPECT_TRUE(bRename);
    EXPECT_EQ(std::string(dlg.GetSelectedName()), "Delete line");
    // Run only returns the name; the macro file is left as it was.
    EXPECT_EQ(NamesInFile(path), kFixtureNames);
}

// Delete asks first; Yes removes the first macro of the name from the file
// and fills the list again, No changes nothing.
TEST_F(MacroDialogTest, DeleteAsksThenRemovesTheFirstMacroOfTheName)
{
    const struct {
        int answer;
        int line;
        const char* question;
        Lines after;
    } cases[] = {
        {IDYES, 0, "Are you sure that you want to delete Upper?", {"Delete line", "Upper", "tabs"}},
        {IDYES, 2, "Are you sure that you want to delete Upper?", {"Delete line", "Upper", "tabs"}},
        {IDYES, 3, "Are you sure that you want to delete tabs?", {"Upper", "Delete line", "Upper"}},
        {IDNO, 1, "Are you sure that you want to delete Delete line?", kFixtureNames},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        // Each case rewrites the fixture, since an earlier case deleted a macro from it.
        WriteBytes(path, FixtureText());
        // The recorder gives the case's answer to the confirmation question.
        qmtest::MessageBoxRecorder boxes(c.answer);
        CMacroDialog dlg;
        dlg.SetMacroFilePath(path.c_str());
        Lines lines;
        bool bRun = true;
        Show(dlg, {[&] {
                       HWND h = FindDialog("Macros");
                       if (!h)
                           return false;
                       SelectLine(h, IDC_MACRO_LIST, c.line);
                       Click(h, IDC_MACRO_DELETE);
                       return true;
                   },
                   [&] {
                       // A recorded text means the question was asked and answered, so the list
                       // may already have been refilled.
                       if (boxes.Texts().empty())
                           return false;
                       HWND h = FindDialog("Macros");
                       lines = ListLines(h, IDC_MACRO_LIST);
                       bRun = Enabled(h, IDC_MACRO_RUN);
                       Click(h, IDCANCEL);
                       return true;
                   }});
        EXPECT_EQ(boxes.Texts(), Lines{c.question});
        EXPECT_EQ(NamesInFile(path), c.after);
        EXPECT_EQ(lines, c.after);
        if (c.answer == IDYES) {
            // Only a Yes refills the list. After No, the selection and Run stay as they were and
            // are not checked.
            EXPECT_FALSE(bRun) << "a refilled list has no selection";
        }
    }
    // Deleting an "Upper" removes the first one stored: the one left plays "B".
    WriteBytes(path, FixtureText());
    // CMacroStore is called directly to show which "Upper" survives: the second stored one, whose
    // first step is "B". The first stored one plays "A".
    ASSERT_TRUE(CMacroStore::DeleteMacro(path.c_str(), "Upper"));
    EXPECT_EQ(FirstStepText(path, "Upper"), "B");
}

// A macro file that cannot be written (read-only here) keeps its macros
// through Delete and Rename: each says "Failed to delete macro" (the text
// both use), and the list and the file stay as they were.
TEST_F(MacroDialogTest, DeleteAndRenameOfAFileThatCannotBeWrittenSaySo)
{
    // The fixture is read once, and the same bytes are rewritten and compared in both rounds.
    const std::string before = FixtureText();
    for (bool bRename : {false, true}) {
        SCOPED_TRACE(bRename ? "Rename" : "Delete");
        // The read-only flag from the previous round is cleared first, or rewriting the fixture
        // would be refused.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        WriteBytes(path, before);
        // With the file read-only, the dialog's write fails, and both buttons take that failing
        // path.
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        // IDYES answers Delete's confirmation. The failure message takes the same answer.
        qmtest::MessageBoxRecorder boxes(IDYES);
        CMacroDialog dlg;
        dlg.SetMacroFilePath(path.c_str());
        Lines lines;
        std::vector<Step> steps = {[&] {
            HWND h = FindDialog("Macros");
            if (!h)
                return false;
            SelectLine(h, IDC_MACRO_LIST, 3); // "tabs"
            Click(h, bRename ? IDC_MACRO_RENAME : IDC_MACRO_DELETE);
            return true;
        }};
        if (bRename)
            steps.push_back(RenameTo("spaces"));
        steps.push_back(ListAndClose(
            lines, [&] { return boxes.Texts().size() >= (bRename ? 1u : 2u) && !FindDialog("Rename Macro"); }));
        Show(dlg, std::move(steps));
        const Lines expected = bRename ? Lines{"Failed to delete macro"}
                                       : Lines{"Are you sure that you want to delete tabs?", "Failed to delete macro"};
        EXPECT_EQ(boxes.Texts(), expected);
        EXPECT_EQ(lines, kFixtureNames);
        EXPECT_EQ(ReadBytes(path), before);
    }
    // The attribute is cleared so the file can be removed or rewritten after the test.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(MacroDialogTest, DeletingTheLastMacroLeavesAnEmptyRoot)
{
    // A file with a single macro, so deleting it leaves no macro in the file.
    WriteBytes(path, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<macros>\n<macro name=\"only\" />\n</macros>\n");
    qmtest::MessageBoxRecorder boxes(IDYES);
    CMacroDialog dlg;
    dlg.SetMacroFilePath(path.c_str());
    Lines lines = {"<not read>"};
    Show(dlg, {[&] {
                   HWND h = FindDialog("Macros");
                   if (!h)
                       return false;
                   SelectLine(h, IDC_MACRO_LIST, 0);
                   Click(h, IDC_MACRO_DELETE);
                   return true;
               },
               ListAndClose(lines, [&] { return !boxes.Texts().empty(); })});
    EXPECT_TRUE(lines.empty());
    std::string text = ReadBytes(path);
    // The root element stays in the file while the deleted macro's name is gone from it.
    EXPECT_NE(text.find("<macros"), std::string::npos) << text;
    EXPECT_EQ(text.find("only"), std::string::npos) << text;
}

// Delete and Rename refill the list and turn off the buttons, the one just
// pressed among them. The focus it had goes to the list: it used to be left
// with no focus at all, and neither Esc nor Tab reached the dialog until the
// mouse chose a control.
TEST_F(MacroDialogTest, DeleteAndRenameLeaveTheFocusInTheList)
{
    const struct {
        const char* what;
        int button;
        Lines after;
    } cases[] = {
        {"Delete", IDC_MACRO_DELETE, {"Upper", "Upper", "tabs"}},
        {"Rename", IDC_MACRO_RENAME, {"Upper", "Shout", "Upper", "tabs"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, FixtureText());
        qmtest::MessageBoxRecorder boxes(IDYES);
        CMacroDialog dlg;
        dlg.SetMacroFilePath(path.c_str());
        HWND hList = NULL, hFocus = NULL;
        Lines lines;
        // "Delete line" selected, the button focused and pressed with Space.
        std::vector<Step> steps = {[&] {
                                       HWND h = FindDialog("Macros");
                                       if (!h)
                                           return false;
                                       // The list's handle is kept to compare with the focus after
                                       // the refill.
                                       hList = GetDlgItem(h, IDC_MACRO_LIST);
                                       SelectLine(h, IDC_MACRO_LIST, 1);
                                       ::SetFocus(GetDlgItem(h, c.button));
                                       return true;
                                   },
                                   [&] {
                                       HWND h = FindDialog("Macros");
                                       // Space is pressed only once the focus has reached the
                                       // button. SetFocus in the previous step might not have
                                       // taken effect yet.
                                       if (::GetFocus() != GetDlgItem(h, c.button))
                                           return false;
                                       // A Space keystroke on the focused button presses it as the
                                       // user would, rather than sending a click message to it.
                                       qmtest::KeyStroke(VK_SPACE);
                                       return true;
                                   }};
        if (c.button == IDC_MACRO_RENAME)
            steps.push_back(RenameTo("Shout"));
        // Once the list is refilled, Tab moves the focus on.
        steps.push_back([&] {
            HWND h = FindDialog("Macros");
            // The step waits until the naming dialog is gone and the list shows the expected
            // names, so the refill has finished.
            if (!h || FindDialog("Rename Macro") || ListLines(h, IDC_MACRO_LIST) != c.after)
                return false;
            // Messages still queued are handled first, so a focus change sent with the refill has
            // landed before GetFocus is read.
            qmtest::PumpMessages();
            lines = ListLines(h, IDC_MACRO_LIST);
            hFocus = ::GetFocus();
            // Tab is sent after the focus is read. The next step sees the focus move only if the
            // keyboard reaches the dialog.
            qmtest::KeyStroke(VK_TAB);
            return true;
        });
        steps.push_back([&] {
            HWND hNow = ::GetFocus();
            // The step waits until the focus has moved somewhere other than where it was before
            // Tab.
            if (hNow == NULL || hNow == hFocus)
                return false;
            Click(FindDialog("Macros"), IDCANCEL);
            return true;
        });
        EXPECT_EQ(Show(dlg, std::move(steps)), IDCANCEL);
        EXPECT_EQ(lines, c.after);
        EXPECT_EQ(NamesInFile(path), c.after);
        EXPECT_EQ(hFocus, hList) << "the focus is in the list";
    }
}

// Rename shows the naming dialog preset with the name; a name already
// stored is refused and the dialog stays; a new one is written to the file.
TEST_F(MacroDialogTest, RenameRefusesAStoredNameThenRenamesTheFirstMacro)
{
    // IDOK answers the "already a macro named" message.
    qmtest::MessageBoxRecorder boxes(IDOK);
    CMacroDialog dlg;
    dlg.SetMacroFilePath(path.c_str());
    std::string preset, caption, selectedText;
    bool bRenameOpenAfterRefusal = false;
    Lines lines;
    Show(dlg, {[&] {
                   HWND h = FindDialog("Macros");
                   if (!h)
                       return false;
                   // The second "Upper" is selected, but the check on the file shows the first
                   // stored one is renamed.
                   SelectLine(h, IDC_MACRO_LIST, 2); // the second "Upper"
                   Click(h, IDC_MACRO_RENAME);
                   return true;
               },
               [&] {
                   HWND h = FindDialog("Rename Macro");
                   if (!h)
                       return false;
                   caption = WindowText(h);
                   preset = WindowText(GetDlgItem(h, IDC_NEW_MACRO_NAME));
                   DWORD dwStart = 0, dwEnd = 0;
                   // EM_GETSEL fills in the selection's start and end. For "Upper" selected whole
                   // these are 0 and 5, so substr gives "Upper".
                   SendDlgItemMessageA(h, IDC_NEW_MACRO_NAME, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
                   selectedText = preset.substr(dwStart, dwEnd - dwStart);
                   // "Delete line" is already in the file, so this name must be refused.
                   SetDlgItemTextA(h, IDC_NEW_MACRO_NAME, "Delete line");
                   Click(h, IDOK);
                   return true;
               },
               [&] {
                   if (boxes.Texts().empty())
                       return false;
                   HWND h = FindDialog("Rename Macro");
                   // If the naming dialog closed on refusal, the step still ends, so the script
                   // finishes and the flag stays false.
                   bRenameOpenAfterRefusal = h != NULL;
                   if (!h)
                       return true;
                   SetDlgItemTextA(h, IDC_NEW_MACRO_NAME, "Shout");
                   Click(h, IDOK);
                   return true;
               },
               ListAndClose(lines, [] { return FindDialog("Rename Macro") == NULL; })});
    EXPECT_EQ(caption, "Rename Macro");
    EXPECT_EQ(preset, "Upper");
    EXPECT_EQ(selectedText, "Upper") << "the preset name is selected";
    EXPECT_EQ(boxes.Texts(), Lines{"There is already a macro named Delete line"});
    EXPECT_TRUE(bRenameOpenAfterRefusal);
    // The first macro of the selected name is the one renamed.
    const Lines after = {"Shout", "Delete line", "Upper", "tabs"};
    EXPECT_EQ(NamesInFile(path), after);
    EXPECT_EQ(lines, after);
    // "A" is the first step of the first stored "Upper", so the rename hit that macro.
    EXPECT_EQ(FirstStepText(path, "Shout"), "A");
}

TEST_F(MacroDialogTest, CancelledRenameLeavesTheFile)
{
    // The bytes are kept to show that a cancelled rename writes nothing.
    std::string before = ReadBytes(path);
    CMacroDialog dlg;
    dlg.SetMacroFilePath(path.c_str());
    Show(dlg, {[&] {
                   HWND h = FindDialog("Macros");
                   if (!h)
                       return false;
                   SelectLine(h, IDC_MACRO_LIST, 3);
                   Click(h, IDC_MACRO_RENAME);
                   return true;
               },
               RenameTo("spaces", IDCANCEL),
               [&] {
                   // The step waits until the naming dialog has closed before closing the Macros
                   // dialog.
                   if (FindDialog("Rename Macro"))
                       return false;
                   HWND h = FindDialog("Macros");
                   if (!h)
                       return false;
                   Click(h, IDCANCEL);
                   return true;
               }});
    EXPECT_EQ(ReadBytes(path), before);
}

// The list stretches with the dialog, the action buttons keep their distance
// from the right edge and Close from the bottom-right corner.
TEST_F(MacroDialogTest, ControlsFollowTheDialogSize)
{
    CMacroDialog dlg;
    dlg.SetMacroFilePath(path.c_str());
    RECT before[4], after[4];
    // The list, two action buttons and Close, one for each way a control follows the size.
    const int ids[4] = {IDC_MACRO_LIST, IDC_MACRO_RUN, IDC_MACRO_RENAME, IDCANCEL};
    Show(dlg, {[&] {
                   HWND h = FindDialog("Macros");
                   if (!h)
                       return false;
                   for (int i = 0; i < 4; ++i) {
                       GetWindowRect(GetDlgItem(h, ids[i]), &before[i]);
                       // The two screen corners of each rectangle are mapped into dialog client
                       // coordinates, so they can be compared before and after the resize.
                       MapWindowPoints(NULL, h, (LPPOINT)&before[i], 2);
                   }
                   RECT rc;
                   GetWindowRect(h, &rc);
                   // The dialog grows 40 pixels wider and 30 taller. SWP_NOMOVE keeps its top-left
                   // in place.
                   SetWindowPos(h, NULL, 0, 0, rc.right - rc.left + 40, rc.bottom - rc.top + 30,
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                   return true;
               },
               [&] {
                   // The new positions are read in a later step, after the dialog has handled the
                   // size change.
                   HWND h = FindDialog("Macros");
                   for (int i = 0; i < 4; ++i) {
                       GetWindowRect(GetDlgItem(h, ids[i]), &after[i]);
                       MapWindowPoints(NULL, h, (LPPOINT)&after[i], 2);
                   }
                   Click(h, IDCANCEL);
                   return true;
               }});
    // list: stretches both ways
    EXPECT_EQ(after[0].left, before[0].left);
    EXPECT_EQ(after[0].top, before[0].top);
    // The list's right and bottom edges move by exactly the 40 and 30 the dialog grew.
    EXPECT_EQ(after[0].right, before[0].right + 40);
    EXPECT_EQ(after[0].bottom, before[0].bottom + 30);
    // Run and Rename: move right only
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(after[i].left, before[i].left + 40) << ids[i];
        EXPECT_EQ(after[i].top, before[i].top) << ids[i];
        // The buttons keep their width: they move rather than stretch.
        EXPECT_EQ(after[i].right - after[i].left, before[i].right - before[i].left) << ids[i];
    }
    // Close: moves with the corner
    EXPECT_EQ(after[3].left, before[3].left + 40);
    EXPECT_EQ(after[3].top, before[3].top + 30);
}

// The placement is saved under "MacroDialog" when the dialog goes and
// restored when it is shown again.
TEST_F(MacroDialogTest, PlacementIsKeptUnderMacroDialog)
{
    // The rectangles start at zero, so a step that never ran shows up as a mismatch.
    RECT moved = {0, 0, 0, 0}, reopened = {0, 0, 0, 0};
    {
        CMacroDialog dlg;
        dlg.SetMacroFilePath(path.c_str());
        Show(dlg, {[&] {
                       HWND h = FindDialog("Macros");
                       if (!h)
                           return false;
                       RECT rc;
                       GetWindowRect(h, &rc);
                       // The dialog is moved to 37,41 and grown by 60 by 20, so the saved
                       // placement differs from the template's.
                       SetWindowPos(h, NULL, 37, 41, rc.right - rc.left + 60, rc.bottom - rc.top + 20,
                                    SWP_NOZORDER | SWP_NOACTIVATE);
                       return true;
                   },
                   [&] {
                       HWND h = FindDialog("Macros");
                       // The rectangle is read in a later step, once the move and resize have been
                       // applied.
                       GetWindowRect(h, &moved);
                       Click(h, IDCANCEL);
                       return true;
                   }});
    }
    BYTE* pData = NULL;
    UINT cb = 0;
    // GetProfileBinary allocates the buffer with new[], and the caller frees it.
    ASSERT_TRUE(AfxGetApp()->GetProfileBinary("MacroDialog", "WindowPlacement", &pData, &cb));
    delete[] pData;
    // 44 bytes is the size of a Win32 WINDOWPLACEMENT: three UINTs (12), two POINTs (16) and a
    // RECT (16).
    EXPECT_EQ(cb, 44u);
    {
        CMacroDialog dlg;
        dlg.SetMacroFilePath(path.c_str());
        Show(dlg, {[&] {
                 HWND h = FindDialog("Macros");
                 if (!h)
                     return false;
                 GetWindowRect(h, &reopened);
                 Click(h, IDCANCEL);
                 return true;
             }});
    }
    // The reopened dialog comes back at the same screen rectangle it had when closed.
    EXPECT_EQ(reopened.left, moved.left);
    EXPECT_EQ(reopened.top, moved.top);
    EXPECT_EQ(reopened.right, moved.right);
    EXPECT_EQ(reopened.bottom, moved.bottom);
}

// The naming dialog on its own: defaults, the OK button following the
// name, and the duplicate check (exact case; no file never blocks).
TEST_F(MacroDialogTest, NewMacroDialogRefusesOnlyAnExactStoredName)
{
    // The name check matches case exactly and skips a macro with no name. A file that is not
    // well-formed, or is missing, blocks no name.
    const struct {
        const char* file; // NULL: no file
        const char* name;
        bool accepted;
    } cases[] = {
        {"<macros><macro name=\"Macro\" /></macros>", "Macro", false},
        {"<macros><macro name=\"macro\" /></macros>", "Macro", true},
        {"<macros><macro name=\"a\" /><macro /><macro name=\"Macro\" /></macros>", "Macro", false},
        {"<macros><macro name=\"Macro\">", "Macro", true},
        {NULL, "Macro", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // The previous case's file is removed, so the NULL case really has no file.
        DeleteFileA(path.c_str());
        if (c.file)
            WriteBytes(path, c.file);
        qmtest::MessageBoxRecorder boxes(IDOK);
        CNewMacroDialog dlg;
        dlg.SetMacroFilePath(path.c_str());
        std::string caption, preset;
        // The flags start opposite to the expected values, so a step that never ran fails the
        // checks.
        bool bOkWhenEmpty = true, bOkWithName = false, bStillOpen = false;
        std::vector<Step> steps = {[&] {
            HWND h = FindDialog("New Macro");
            if (!h)
                return false;
            caption = WindowText(h);
            preset = WindowText(GetDlgItem(h, IDC_NEW_MACRO_NAME));
            // The box is emptied to see OK grey out, then filled with the name to see it come
            // back.
            SetDlgItemTextA(h, IDC_NEW_MACRO_NAME, "");
            bOkWhenEmpty = Enabled(h, IDOK);
            SetDlgItemTextA(h, IDC_NEW_MACRO_NAME, c.name);
            bOkWithName = Enabled(h, IDOK);
            Click(h, IDOK);
            return true;
        }};
        // A refused name leaves the dialog open: look, then cancel.
        if (!c.accepted)
            steps.push_back([&] {
                // The step waits until the refusal message has been recorded before looking for
                // the dialog.
                if (boxes.Texts().empty())
                    return false;
                HWND h = FindDialog("New Macro");
                bStillOpen = h != NULL;
                if (h)
                    Click(h, IDCANCEL);
                return true;
            });
        INT_PTR result = Show(dlg, steps);
        EXPECT_EQ(caption, "New Macro");
        EXPECT_EQ(preset, "Macro");
        EXPECT_FALSE(bOkWhenEmpty);
        EXPECT_TRUE(bOkWithName);
        if (c.accepted) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.Texts().empty());
            EXPECT_EQ(std::string(dlg.GetMacroName()), c.name);
        } else {
            // A refused name keeps the dialog open until the script cancels it, so the result is
            // IDCANCEL.
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(bStillOpen);
            EXPECT_EQ(boxes.Texts(), Lines{std::string("There is already a macro named ") + c.name});
        }
    }
}
