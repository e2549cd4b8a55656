// End to end: find, replace, go to, the toolbar find box and navigation in
// the real Qmate.exe on a fresh key and folder.
#include "qmate_fixture.h"

#include <qmtest/screenshot.h>

using namespace e2e;

namespace {

enum : UINT {
    kSciSetSel = 2160,
    kSciGetSelStart = 2143,
    kSciGetSelEnd = 2145,
    kSciGotoPos = 2025,
    kSciGetCurrentPos = 2008,
    kSciNewLine = 2329,
    kSciDeleteRange = 2645,
    kSciLineFromPos = 2166,
    kSciMarkerGet = 2046,
    kCmdFind = 57636,
    kCmdReplace = 57641,
    kCmdGoto = 161,
    kCmdSave = 57603,
    kCmdNavigateForward = 9002,
    kCmdNavigateBackward = 9003,
};

class SearchTest : public QmateTest {
protected:
    void Click(HWND dlg, int id) { PostMessageA(GetDlgItem(dlg, id), BM_CLICK, 0, 0); }
    void SetText(HWND h, const std::string& text) { SendMessageA(h, WM_SETTEXT, 0, (LPARAM)text.c_str()); }
    void Shot(HWND h, const char* name) { EXPECT_TRUE(qmtest::SaveWindowShot(h, QM_BIN_DIR, name)) << name; }
    std::pair<LRESULT, LRESULT> Sel(const RemoteScintilla& ed) { return {ed.Send(kSciGetSelStart), ed.Send(kSciGetSelEnd)}; }
    bool WaitSel(const RemoteScintilla& ed, LRESULT a, LRESULT b)
    {
        return qmtest::WaitUntil([&] { return Sel(ed) == std::make_pair(a, b); }, 5000);
    }
    // The active document's caption ends with this name.
    bool AnyActiveCaptionIs(const std::string& name)
    {
        HWND client = qmtest::FirstDescendantOfClass(Main(), "MDIClient");
        HWND active = client ? (HWND)SendMessageA(client, WM_MDIGETACTIVE, 0, 0) : nullptr;
        std::string caption = active ? qmtest::WindowTextOf(active) : std::string();
        return caption.find(name) != std::string::npos;
    }
    // Starts the program on a new file of this name and text: the file's
    // editing window (none when the program or the window did not come).
    RemoteScintilla StartOn(const std::string& name, const std::string& text, std::string* pPath = nullptr)
    {
        const std::string path = WriteFile(name, text);
        if (pPath != nullptr)
            *pPath = path;
        return Start("\"" + path + "\"") ? EditorHolding(text) : RemoteScintilla();
    }
};

} // namespace

TEST_F(SearchTest, FindReplaceGoToAndTheFindBox)
{
    const std::string text = "alpha beta\r\nbeta gamma\r\nalpha\r\nline four\r\n";
    std::string path;
    RemoteScintilla ed = StartOn("search.txt", text, &path);
    ASSERT_TRUE(ed);

    // Ctrl+F's command seeds the dialog with the selection.
    ed.Send(kSciSetSel, 6, 10);
    PostCommand(kCmdFind);
    HWND find = WaitDialog("Find");
    ASSERT_TRUE(find) << "no Find dialog";
    HWND findBox = GetDlgItem(find, 1018);
    EXPECT_EQ(qmtest::WindowTextOf(findBox), "beta");
    Shot(find, "search-find-dialog.png");

    // Match case on, Find Next selects the next "beta".
    Click(find, 1008);
    Click(find, 5080);
    EXPECT_TRUE(WaitSel(ed, 12, 16)) << Sel(ed).first << "," << Sel(ed).second;
    // A miss says so and leaves the selection.
    SetText(findBox, "zzz");
    Click(find, 5080);
    EXPECT_NE(TakeMessage().find("The search text was not found"), std::string::npos);
    EXPECT_EQ(Sel(ed), std::make_pair((LRESULT)12, (LRESULT)16));

    // Mark All bookmarks the lines with "alpha".
    SetText(findBox, "alpha");
    Click(find, 1011);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return (ed.Send(kSciMarkerGet, 2) & 2) != 0; }, 5000));
    EXPECT_TRUE(ed.Send(kSciMarkerGet, 0) & 2);
    EXPECT_FALSE(ed.Send(kSciMarkerGet, 1) & 2);
    Click(find, IDCANCEL);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(find); }, 5000));
    EXPECT_EQ(ReadSettingDword("FindReplace", "MatchCase", 7), 1u);
    EXPECT_EQ(ReadSettingDword("FindReplace", "WrapAround", 7), 1u);

    // Replace All, then the saved bytes.
    PostCommand(kCmdReplace);
    HWND repl = WaitDialog("Replace");
    ASSERT_TRUE(repl) << "no Replace dialog";
    SetText(GetDlgItem(repl, 5081), "alpha");
    SetText(GetDlgItem(repl, 5082), "omega");
    Shot(repl, "search-replace-dialog.png");
    Click(repl, 5088);
    EXPECT_NE(TakeMessage().find("2 occurrence(s) replaced"), std::string::npos);
    // "Selected text" greys Find Next and Replace.
    Click(repl, 1019);
    // The program greys the buttons one after the other: wait for both.
    EXPECT_TRUE(qmtest::WaitUntil(
        [&] { return !IsWindowEnabled(GetDlgItem(repl, 5080)) && !IsWindowEnabled(GetDlgItem(repl, 5087)); }, 5000));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(repl, 5088)));
    Click(repl, 1018);
    Click(repl, IDCANCEL);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(repl); }, 5000));
    EXPECT_EQ(ReadSettingString("ReplaceHistory", "0"), "omega");
    PostCommand(kCmdSave);
    const std::string replaced = "omega beta\r\nbeta gamma\r\nomega\r\nline four\r\n";
    EXPECT_EQ(WaitForFile(path, replaced), replaced);

    // Go To Line: OK greyed while empty; "4" goes to the fourth line.
    PostCommand(kCmdGoto);
    HWND go = WaitDialog("Go To Line");
    ASSERT_TRUE(go) << "no Go To Line dialog";
    SetText(GetDlgItem(go, 1001), "");
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindowEnabled(GetDlgItem(go, IDOK)); }, 5000));
    SetText(GetDlgItem(go, 1001), "4");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(go, IDOK)));
    Click(go, IDOK);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Send(kSciLineFromPos, ed.Send(kSciGetCurrentPos)) == 3; }, 5000));

    // The toolbar box finds on Enter and keeps its text.
    HWND box = ToolbarFindBox();
    ASSERT_TRUE(box) << "no find box on the toolbar";
    HWND boxEdit = GetWindow(box, GW_CHILD);
    SetText(box, "gamma");
    PostMessageA(boxEdit, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(boxEdit, WM_KEYUP, VK_RETURN, 0xC0000001);
    EXPECT_TRUE(WaitSel(ed, 17, 22)) << Sel(ed).first << "," << Sel(ed).second;
    EXPECT_EQ(ReadSettingString("SearchHistory", "0"), "gamma");
    RECT rcBox;
    GetWindowRect(box, &rcBox);
    RECT rcShot = {rcBox.left - 40, rcBox.top - 10, rcBox.right + 120, rcBox.bottom + 10};
    std::string shot = qmtest::ScreenshotDir(QM_BIN_DIR) + "/search-find-box.png";
    EXPECT_TRUE(qmtest::SaveScreenPng(rcShot, shot));
    ASSERT_TRUE(Close());

    // After a restart the options and the box's texts are there.
    EXPECT_EQ(ReadSettingString("SearchHistory", "0"), "gamma");
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadSettingDword("FindReplace", "MatchCase", 7), 1u);
    box = ToolbarFindBox();
    ASSERT_TRUE(box);
    std::vector<std::string> items;
    int n = (int)SendMessageA(box, CB_GETCOUNT, 0, 0);
    // Each entry read through the box's text (list texts do not cross
    // processes).
    for (int i = 0; i < n; ++i) {
        SendMessageA(box, CB_SETCURSEL, i, 0);
        items.push_back(qmtest::WindowTextOf(box));
    }
    EXPECT_NE(std::find(items.begin(), items.end(), "gamma"), items.end()) << n << " " << (items.empty() ? "" : items[0]);
    EXPECT_NE(std::find(items.begin(), items.end(), "alpha"), items.end());
    EXPECT_TRUE(Close());
}

// Escape in the toolbar find box gives the keyboard back to the document,
// the box keeping its text; with the box's list open, Escape first closes
// the list only.
TEST_F(SearchTest, EscapeInTheFindBoxGoesBackToTheDocument)
{
    RemoteScintilla ed = StartOn("escape.txt", "alpha beta\r\nbeta gamma\r\n");
    ASSERT_TRUE(ed);
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    HWND box = ToolbarFindBox();
    ASSERT_TRUE(box) << "no find box on the toolbar";
    HWND boxEdit = GetWindow(box, GW_CHILD);
    ASSERT_TRUE(boxEdit);
    SetText(box, "gamma");
    ASSERT_TRUE(ClickIntoFindBox(box));

    qmtest::SendChord({VK_F4});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 5000));
    qmtest::SendChord({VK_ESCAPE});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 5000));
    EXPECT_EQ(qmtest::FocusOnThreadOf(box), boxEdit) << "the first Escape only closes the list";

    qmtest::SendChord({VK_ESCAPE});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return qmtest::FocusOnThreadOf(box) == ed.Handle(); }, 10000))
        << qmtest::WindowClassOf(qmtest::FocusOnThreadOf(box));
    EXPECT_EQ(qmtest::WindowTextOf(box), "gamma");
    EXPECT_TRUE(IsWindow(Main()));
    EXPECT_TRUE(Close());
}

// Ctrl+Z in the toolbar find box, with real keys, gives back what the box
// held just before its last change: after an undo and a redo and typing on,
// after a completion from the history, after the box took the document's
// selection; never a text from an earlier search.
TEST_F(SearchTest, UndoInTheFindBoxGivesBackTheTextBeforeItsLastChange)
{
    RemoteScintilla ed = StartOn("undo.txt", "int abc = 1;\r\nint zzzzzz = 2;\r\nint abd = 3;\r\n");
    ASSERT_TRUE(ed);
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    HWND box = ToolbarFindBox();
    ASSERT_TRUE(box) << "no find box on the toolbar";
    HWND boxEdit = GetWindow(box, GW_CHILD);
    ASSERT_TRUE(boxEdit);
    ASSERT_TRUE(ClickIntoFindBox(box));
    auto shows = [&](const char* text) {
        return qmtest::WaitUntil([&] { return qmtest::WindowTextOf(box) == text; }, 5000);
    };
    auto searched = [&](const char* text) {
        return qmtest::WaitUntil([&] { return ReadSettingString("SearchHistory", "0") == text; }, 5000);
    };

    qmtest::TypeText(L"zzzzzz\n");
    ASSERT_TRUE(searched("zzzzzz"));
    qmtest::SendChord({VK_CONTROL, 'A'});
    qmtest::TypeText(L"abc\n");
    ASSERT_TRUE(searched("abc"));
    qmtest::SendChord({VK_CONTROL, 'Z'});
    EXPECT_TRUE(shows("zzzzzz")) << qmtest::WindowTextOf(box);
    qmtest::SendChord({VK_CONTROL, 'Z'});
    EXPECT_TRUE(shows("abc")) << qmtest::WindowTextOf(box);
    qmtest::SendChord({VK_END});
    qmtest::TypeText(L"d");
    ASSERT_TRUE(shows("abcd")) << qmtest::WindowTextOf(box);
    qmtest::SendChord({VK_CONTROL, 'Z'});
    EXPECT_TRUE(shows("abc")) << "typing on after an undo and a redo: " << qmtest::WindowTextOf(box);

    // "z" completes to the search before.
    qmtest::SendChord({VK_CONTROL, 'A'});
    qmtest::TypeText(L"z");
    ASSERT_TRUE(shows("zzzzzz")) << qmtest::WindowTextOf(box);
    qmtest::SendChord({VK_CONTROL, 'Z'});
    EXPECT_TRUE(shows("abc")) << "a completion: " << qmtest::WindowTextOf(box);

    // F3 on a selection puts it into the box.
    qmtest::SendChord({VK_ESCAPE});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return qmtest::FocusOnThreadOf(box) == ed.Handle(); }, 10000));
    ed.Send(kSciSetSel, 35, 38); // "abd"
    qmtest::SendChord({VK_F3});
    ASSERT_TRUE(shows("abd")) << qmtest::WindowTextOf(box);
    EXPECT_EQ(WaitDialog("Quillmate", 1000), (HWND)NULL) << TakeMessage();
    // (The view may take the keyboard back once more after its search.)
    ASSERT_TRUE(ClickIntoFindBox(box));
    qmtest::SendChord({VK_CONTROL, 'Z'});
    EXPECT_TRUE(shows("abc")) << "the document's selection: " << qmtest::WindowTextOf(box);
    EXPECT_TRUE(Close());
}

// Replace after Find Next replaces the match Find Next selected, then
// selects the next one; Replace alone first finds, then replaces.
TEST_F(SearchTest, ReplaceAfterFindNextReplacesTheMatchItSelected)
{
    const std::string text = "foo x foo y foo\r\n";
    RemoteScintilla ed = StartOn("replace.txt", text);
    ASSERT_TRUE(ed);
    ed.Send(kSciSetSel, 1, 1);
    PostCommand(kCmdReplace);
    HWND repl = WaitDialog("Replace");
    ASSERT_TRUE(repl) << "no Replace dialog";
    SetText(GetDlgItem(repl, 5081), "foo");
    SetText(GetDlgItem(repl, 5082), "bar");
    Click(repl, 5080);
    EXPECT_TRUE(WaitSel(ed, 6, 9)) << Sel(ed).first << "," << Sel(ed).second;
    Click(repl, 5087);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Text() == "foo x bar y foo\r\n"; }, 5000)) << ed.Text();
    EXPECT_TRUE(WaitSel(ed, 12, 15)) << Sel(ed).first << "," << Sel(ed).second;
    Click(repl, 5087);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Text() == "foo x bar y bar\r\n"; }, 5000)) << ed.Text();
    EXPECT_TRUE(WaitSel(ed, 0, 3)) << Sel(ed).first << "," << Sel(ed).second;
    Click(repl, IDCANCEL);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(repl); }, 5000));
    EXPECT_TRUE(CloseDiscarding());
}

// A regular expression that is not valid, typed into the Find and Replace
// dialogs with "Use regular expressions" on, is reported as such (naming
// it) by Find Next, Mark All, Replace and Replace All, instead of "not
// found" or "0 occurrence(s) replaced"; the document stays as it was.
TEST_F(SearchTest, AnInvalidRegularExpressionIsReportedAsSuch)
{
    const std::string text = "call(a, b) [a-z]\r\nsecond (line)\r\n";
    std::string path;
    RemoteScintilla ed = StartOn("regex.txt", text, &path);
    ASSERT_TRUE(ed);
    ed.Send(kSciSetSel, 0, 0);
    PostCommand(kCmdFind);
    HWND find = WaitDialog("Find");
    ASSERT_TRUE(find) << "no Find dialog";
    Click(find, 1010);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SendMessageA(GetDlgItem(find, 1010), BM_GETCHECK, 0, 0) == BST_CHECKED; }, 5000));
    SetText(GetDlgItem(find, 1018), "call\\(");
    Click(find, 5080);
    EXPECT_NE(TakeMessage().find("The regular expression 'call\\(' is not valid."), std::string::npos);
    Click(find, 1011);
    EXPECT_NE(TakeMessage().find("The regular expression 'call\\(' is not valid."), std::string::npos);
    EXPECT_EQ(Sel(ed), std::make_pair((LRESULT)0, (LRESULT)0));
    // A valid one still finds.
    SetText(GetDlgItem(find, 1018), "(a, [a-z]");
    Click(find, 5080);
    EXPECT_TRUE(WaitSel(ed, 4, 9)) << Sel(ed).first << "," << Sel(ed).second;
    Click(find, IDCANCEL);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(find); }, 5000));

    PostCommand(kCmdReplace);
    HWND repl = WaitDialog("Replace");
    ASSERT_TRUE(repl) << "no Replace dialog";
    EXPECT_EQ(SendMessageA(GetDlgItem(repl, 1008), BM_GETCHECK, 0, 0), BST_CHECKED);
    SetText(GetDlgItem(repl, 5081), "[a-");
    SetText(GetDlgItem(repl, 5082), "X");
    Click(repl, 5087);
    EXPECT_NE(TakeMessage().find("The regular expression '[a-' is not valid."), std::string::npos);
    Click(repl, 5088);
    EXPECT_NE(TakeMessage().find("The regular expression '[a-' is not valid."), std::string::npos);
    Click(repl, IDCANCEL);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(repl); }, 5000));
    EXPECT_EQ(ed.Text(), text);
    EXPECT_EQ(ed.Send(kSciMarkerGet, 0) & 2, 0);
    EXPECT_TRUE(Close());
}

// F3 and Shift+F3 typed in a document search for the selection, or for the
// toolbar box's text when nothing is selected, ignoring case; forward wraps
// around, backward stops at the top.
TEST_F(SearchTest, F3AndShiftF3SearchForTheSelectionOrTheFindBoxText)
{
    const std::string text = "beta one\r\nBeta two\r\nbeta three\r\n";
    RemoteScintilla ed = StartOn("keys.txt", text);
    ASSERT_TRUE(ed);
    ASSERT_TRUE(FocusEditor(ed));
    ed.Send(kSciSetSel, 0, 4);
    const struct {
        LRESULT start, end;
    } steps[] = {
        {10, 14}, // the next one, whatever its case
        {20, 24}, // searching for "Beta" now
        {0, 4},   // round from the top
    };
    for (const auto& step : steps) {
        qmtest::SendChord({VK_F3});
        EXPECT_TRUE(WaitSel(ed, step.start, step.end)) << Sel(ed).first << "," << Sel(ed).second;
    }
    // Backward stops at the top: a miss says so and leaves the selection.
    qmtest::SendChord({VK_SHIFT, VK_F3});
    EXPECT_NE(TakeMessage().find("The search text was not found"), std::string::npos);
    EXPECT_EQ(Sel(ed), std::make_pair((LRESULT)0, (LRESULT)4));
    // (The click that focuses the editor moves the caret: the selection
    // is made after it.)
    ASSERT_TRUE(FocusEditor(ed));
    ed.Send(kSciSetSel, 20, 24);
    qmtest::SendChord({VK_SHIFT, VK_F3});
    EXPECT_TRUE(WaitSel(ed, 10, 14)) << Sel(ed).first << "," << Sel(ed).second;

    // Nothing selected: the toolbar box's text is searched for and goes
    // into its history.
    HWND box = ToolbarFindBox();
    ASSERT_TRUE(box) << "no find box on the toolbar";
    SetText(box, "THREE");
    ASSERT_TRUE(FocusEditor(ed));
    ed.Send(kSciGotoPos, 2);
    qmtest::SendChord({VK_F3});
    EXPECT_TRUE(WaitSel(ed, 25, 30)) << Sel(ed).first << "," << Sel(ed).second;
    EXPECT_TRUE(qmtest::WaitUntil([&] { return ReadSettingString("SearchHistory", "0") == "THREE"; }, 5000))
        << ReadSettingString("SearchHistory", "0");
    EXPECT_TRUE(Close());
}

// The editor reports the caret to its view after a move, as work queued
// behind the move, and when it paints; a message sent by the test would
// overtake that report. Each move is painted before the next one, so that
// each place is taken.
TEST_F(SearchTest, NavigateBackwardAndForwardAcrossDocuments)
{
    const std::string one = "first document line one\r\nline two\r\n";
    const std::string two = "second document\r\n";
    std::string pathTwo = WriteFile("two.txt", two);
    RemoteScintilla edOne = StartOn("one.txt", one);
    ASSERT_TRUE(edOne);
    auto moveTo = [&](const RemoteScintilla& ed, LRESULT pos) {
        ed.Send(kSciGotoPos, pos);
        EXPECT_TRUE(ed.PaintNow());
    };
    ASSERT_TRUE(edOne.PaintNow());
    moveTo(edOne, 5);
    moveTo(edOne, 20);
    // The second document comes through the Explorer hand-over.
    ASSERT_TRUE(qmtest::WriteRegistryString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, "1", pathTwo));
    ASSERT_TRUE(PostMessageA(Main(), WM_OPENFILESTOOPEN, 0, 0));
    RemoteScintilla edTwo = EditorHolding(two);
    ASSERT_TRUE(edTwo);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return AnyActiveCaptionIs("two.txt"); }, 5000));
    ASSERT_TRUE(edTwo.PaintNow());
    moveTo(edTwo, 3);

    // Back: the place before in the same document, then the other
    // document; the two steps follow each other at once.
    PostCommand(kCmdNavigateBackward);
    PostCommand(kCmdNavigateBackward);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return AnyActiveCaptionIs("one.txt"); }, 5000));
    EXPECT_EQ(edOne.Send(kSciGetCurrentPos), 20);
    EXPECT_EQ(edTwo.Send(kSciGetCurrentPos), 0);
    PostCommand(kCmdNavigateForward);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return AnyActiveCaptionIs("two.txt"); }, 5000));

    // Closing the second document drops its places: Back stays in the first.
    PostMessageA(GetParent(GetParent(edTwo.Handle())), WM_CLOSE, 0, 0);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(edTwo.Handle()); }, 5000));
    PostCommand(kCmdNavigateBackward);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return edOne.Send(kSciGetCurrentPos) == 5; }, 5000))
        << edOne.Send(kSciGetCurrentPos);
    EXPECT_TRUE(Close());
}

// Back into a document the user has minimised: its window comes back up,
// as it does when the document is opened again, so that the place and the
// keys typed there are in sight (the caret moved in an icon, and what was
// typed next went into a text no one could see).
TEST_F(SearchTest, NavigateBackwardRestoresAMinimisedDocument)
{
    const std::string one = "first document line one\r\nline two\r\n";
    const std::string two = "second document\r\n";
    std::string pathTwo = WriteFile("two.txt", two);
    RemoteScintilla edOne = StartOn("one.txt", one);
    ASSERT_TRUE(edOne);
    ASSERT_TRUE(edOne.PaintNow());
    edOne.Send(kSciGotoPos, 20);
    ASSERT_TRUE(edOne.PaintNow());
    ASSERT_TRUE(qmtest::WriteRegistryString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, "1", pathTwo));
    ASSERT_TRUE(PostMessageA(Main(), WM_OPENFILESTOOPEN, 0, 0));
    RemoteScintilla edTwo = EditorHolding(two);
    ASSERT_TRUE(edTwo);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return AnyActiveCaptionIs("two.txt"); }, 5000));
    ASSERT_TRUE(edTwo.PaintNow());
    edTwo.Send(kSciGotoPos, 3);
    ASSERT_TRUE(edTwo.PaintNow());

    // The first document's window goes down to an icon by its Minimize box.
    HWND client = qmtest::FirstDescendantOfClass(Main(), "MDIClient");
    ASSERT_TRUE(client);
    HWND frameOne = edOne.Handle();
    while (frameOne != nullptr && GetParent(frameOne) != client)
        frameOne = GetParent(frameOne);
    ASSERT_TRUE(frameOne);
    SendMessageA(frameOne, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return IsIconic(frameOne) != FALSE; }, 5000));
    ASSERT_TRUE(AnyActiveCaptionIs("two.txt"));

    // Back steps over the second document's places (its start may be one)
    // to the last place of the first.
    for (int i = 0; i < 3 && !AnyActiveCaptionIs("one.txt"); ++i) {
        PostCommand(kCmdNavigateBackward);
        qmtest::WaitUntil([&] { return AnyActiveCaptionIs("one.txt"); }, 3000);
    }
    ASSERT_TRUE(AnyActiveCaptionIs("one.txt"));
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsIconic(frameOne); }, 5000))
        << "Back went into a document that stays an icon";
    EXPECT_TRUE(IsWindowVisible(edOne.Handle()));
    EXPECT_EQ(edOne.Send(kSciGetCurrentPos), 20);
    EXPECT_TRUE(Close());
}

// Back at once after a jump, before the editor has painted the caret at
// its new place: the place is reported all the same (the report is queued
// right behind the move, ahead of the next command), so Back returns to the
// place the jump left and Forward to the place it went to.
TEST_F(SearchTest, BackAtOnceAfterAJumpReturnsToThePlaceItLeft)
{
    const std::string text = "a line to jump about in\r\nand a second line\r\n";
    RemoteScintilla ed = StartOn("jump.txt", text);
    ASSERT_TRUE(ed);
    ASSERT_TRUE(ed.PaintNow());
    ed.Send(kSciGotoPos, 7);
    ASSERT_TRUE(ed.PaintNow());
    // The jump is made while the editor does not paint at all.
    ed.Send(WM_SETREDRAW, FALSE);
    ed.Send(kSciGotoPos, 30);
    PostCommand(kCmdNavigateBackward);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Send(kSciGetCurrentPos) != 30; }, 5000));
    EXPECT_EQ(ed.Send(kSciGetCurrentPos), 7);
    ed.Send(WM_SETREDRAW, TRUE);
    InvalidateRect(ed.Handle(), nullptr, TRUE);
    ASSERT_TRUE(ed.PaintNow());
    PostCommand(kCmdNavigateForward);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Send(kSciGetCurrentPos) == 30; }, 5000))
        << ed.Send(kSciGetCurrentPos);
    EXPECT_TRUE(Close());
}

// The places of the history stay on their text when the text before them
// changes: a line break added at the top, then the first two lines deleted,
// and Back and Forward still lead to the same words.
TEST_F(SearchTest, NavigationPlacesFollowTheirTextThroughEdits)
{
    // "int third;" starts at 25, "int fourth;" at 37.
    const std::string text = "int first;\r\nint second;\r\nint third;\r\nint fourth;\r\n";
    RemoteScintilla ed = StartOn("places.cpp", text);
    ASSERT_TRUE(ed);
    ASSERT_TRUE(ed.PaintNow());
    auto moveTo = [&](LRESULT pos) {
        ed.Send(kSciGotoPos, pos);
        EXPECT_TRUE(ed.PaintNow());
    };
    moveTo(30); // the "h" of "third"
    moveTo(40); // the "f" of "fourth"
    moveTo(0);
    ed.Send(kSciNewLine);
    ASSERT_TRUE(ed.PaintNow());
    ASSERT_EQ(ed.Text(), "\r\n" + text);
    PostCommand(kCmdNavigateBackward);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Send(kSciGetCurrentPos) == 32; }, 5000))
        << "Back after the new line should reach the h of \"third\" (32), the caret is at "
        << ed.Send(kSciGetCurrentPos);

    // The new line and "int first;" go: "int second;" starts the text.
    ed.Send(kSciDeleteRange, 0, 14);
    ASSERT_TRUE(ed.PaintNow());
    ASSERT_EQ(ed.Text(), text.substr(12));
    PostCommand(kCmdNavigateForward);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Send(kSciGetCurrentPos) == 28; }, 5000))
        << "Forward should reach the f of \"fourth\" (28), the caret is at " << ed.Send(kSciGetCurrentPos);
    PostCommand(kCmdNavigateBackward);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Send(kSciGetCurrentPos) == 18; }, 5000))
        << "Back should reach the h of \"third\" (18), the caret is at " << ed.Send(kSciGetCurrentPos);
    EXPECT_TRUE(CloseDiscarding());
}
