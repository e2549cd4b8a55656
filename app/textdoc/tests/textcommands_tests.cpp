// The text view's commands on a real view under Wine/Xvfb: each command is
// sent to the MDI frame as a menu would send it and routed to the active
// view; the text, the selection and the bookmarks are read back.
#include "tdtest.h"

#include "apphelpers.h"
#include "dialogtest.h"
#include "macros.h"
#include "tidyrun.h"

#include <resource.h>

#include <fx/cmdui.h>
#include <qmtest/messageboxes.h>
#include <qmtest/walllimit.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tdtest;

namespace {

// Text with the selection written into it: "^" is the anchor and "|" the
// caret; without "^" the anchor is at the caret.
struct Marked {
    std::string text;
    Sci_Position anchor = 0;
    Sci_Position caret = 0;
};

Marked Parse(const std::string& marked)
{
    Marked m;
    bool bAnchor = false;
    for (char c : marked) {
        if (c == '^') {
            m.anchor = (Sci_Position)m.text.size();
            bAnchor = true;
        } else if (c == '|') {
            m.caret = (Sci_Position)m.text.size();
        } else {
            m.text += c;
        }
    }
    if (!bAnchor)
        m.anchor = m.caret;
    return m;
}

// The editing window's text with its selection marked the same way.
std::string Show(CMFCScintilla& ed)
{
    std::string text = EditorText(ed);
    Sci_Position nAnchor = ed.GetAnchor(), nCaret = ed.GetCurrentPos();
    std::string out;
    for (Sci_Position i = 0; i <= (Sci_Position)text.size(); ++i) {
        if (i == nAnchor && nAnchor != nCaret)
            out += '^';
        if (i == nCaret)
            out += '|';
        if (i < (Sci_Position)text.size())
            out += text[(size_t)i];
    }
    return out;
}

// Lines that carry a bookmark.
std::vector<int> Bookmarks(CMFCScintilla& ed)
{
    std::vector<int> lines;
    for (Sci_Position n = 0; n < ed.GetLineCount(); ++n)
        if (ed.Call(SCI_MARKERGET, (uptr_t)n) & CMFCScintilla::BOOKMARK_MASK)
            lines.push_back((int)n);
    return lines;
}

struct CommandCase {
    const char* name;
    const char* before; // marked text
    UINT id;            // command
    const char* after;  // marked text afterwards
    std::vector<int> marksBefore = {};
    std::vector<int> marksAfter = {};
};

// Every row runs in the C++ language (line comment "//") with tab width 4
// and blanks for tabs.
const CommandCase kCommands[] = {
    {"SelectAll", "ab|c\r\nd", ID_EDIT_SELECT_ALL, "|abc\r\nd^"},
    {"SelectWord", "hello wo|rld end", ID_EDIT_SELECT_WORD, "hello ^world| end"},
    {"SelectLine", "one\r\ntw|o\r\nthree", ID_EDIT_SELECT_LINE, "one\r\n^two|\r\nthree"},
    {"CutLine", "one\r\ntw|o\r\nthree", ID_EDIT_CUT_LINE, "one\r\n|three"},
    {"CopyLineKeepsTheText", "one\r\ntw|o", ID_EDIT_COPY_LINE, "one\r\ntw|o"},
    {"DeleteWord", "hello wo|rld end", ID_EDIT_DELETE_WORD, "hello | end"},
    {"DeleteToEndOfLine", "ab|cd\r\nef", ID_EDIT_DELETE_TO_EOL, "ab|\r\nef"},
    {"DeleteLine", "one\r\ntw|o\r\nthree", ID_EDIT_DELETE_LINE, "one\r\n|three"},
    {"SwapLines", "one\r\ntw|o\r\nthree", ID_EDIT_SWAP_LINES, "two\r\n|one\r\nthree"},
    {"UpperCase", "^abc| def", ID_EDIT_UPPER_CASE, "^ABC| def"},
    {"UpperCaseNonAscii", "^caf\xc3\xa9| x", ID_EDIT_UPPER_CASE, "^CAF\xc3\x89| x"},
    {"LowerCase", "^ABC| DEF", ID_EDIT_LOWER_CASE, "^abc| DEF"},
    {"IndentRightFromTheLineStart", "ab|c", ID_EDIT_INDENT_RIGHT, "    |abc"},
    {"IndentRightSelectedLines", "^one\r\ntwo|\r\n", ID_EDIT_INDENT_RIGHT, "^    one\r\n    two\r\n|"},
    {"IndentRightLeavesAnEmptyLineEmpty", "^one\r\n\r\ntwo|\r\n", ID_EDIT_INDENT_RIGHT, "^    one\r\n\r\n    two\r\n|"},
    {"IndentLeftFromTheLineStart", "    ab|c", ID_EDIT_INDENT_LEFT, "|abc"},
    {"IndentLeftSelectedLines", "^    one\r\n    two\r\n|", ID_EDIT_INDENT_LEFT, "^one\r\ntwo\r\n|"},
    {"IndentRightKeepsASelectedWord", "ab ^cd| ef", ID_EDIT_INDENT_RIGHT, "    ab ^cd| ef"},
    {"IndentRightKeepsASelectedLine", "^abc|\r\nx", ID_EDIT_INDENT_RIGHT, "    ^abc|\r\nx"},
    {"IndentRightKeepsABackwardSelection", "  ab |cd^", ID_EDIT_INDENT_RIGHT, "    ab |cd^"},
    {"IndentLeftWithASelectedWord", "        ab ^cd| ef", ID_EDIT_INDENT_LEFT, "    ab ^cd| ef"},
    {"IndentLeftWithTheSelectionInTheIndentation", "  ^      |ab", ID_EDIT_INDENT_LEFT, "  ^  |ab"},
    {"Comment", "ab|c", ID_EDIT_COMMENT, "// ab|c"},
    {"CommentSelectedLines", "^one\r\ntwo|\r\nthree", ID_EDIT_COMMENT, "^// one\r\n// two|\r\nthree"},
    {"Uncomment", "// ab|c", ID_EDIT_UNCOMMENT, "ab|c"},
    {"UncommentLeavesOtherLines", "^// one\r\ntwo|", ID_EDIT_UNCOMMENT, "^one\r\ntwo|"},
    {"TabsToSpacesEverywhere", "x\r\n\ta\tb|\t", ID_EDIT_TABS_TO_SPACES, "x\r\n|    a    b    "},
    {"SpacesToTabs", "        x\r\nab    c|", ID_EDIT_SPACES_TO_TABS, "\t\tx\r\n|ab\tc"},
    {"SpacesToTabsLeavesShortRuns", "a   b|", ID_EDIT_SPACES_TO_TABS, "|a   b"},
    {"TrimTrailingSpaces", "a  \r\nb|\t \r\nc\r\nd \t", ID_EDIT_TRIM_TRAILING, "a\r\n|b\r\nc\r\nd"},
    {"TrimKeepsCleanLines", "one\r\ntw|o", ID_EDIT_TRIM_TRAILING, "one\r\n|two"},
    {"ToggleBookmarkOn", "one\r\ntw|o", ID_BOOKMARK_TOGGLE, "one\r\ntw|o", {}, {1}},
    {"ToggleBookmarkOff", "one\r\ntw|o", ID_BOOKMARK_TOGGLE, "one\r\ntw|o", {0, 1}, {0}},
    {"NextBookmark", "o|ne\r\ntwo\r\nthree", ID_BOOKMARK_NEXT, "one\r\ntwo\r\n|three", {0, 2}, {0, 2}},
    {"NextBookmarkWraps", "one\r\ntwo\r\nth|ree", ID_BOOKMARK_NEXT, "|one\r\ntwo\r\nthree", {0, 2}, {0, 2}},
    {"PreviousBookmark", "one\r\ntwo\r\nth|ree", ID_BOOKMARK_PREVIOUS, "|one\r\ntwo\r\nthree", {0, 2}, {0, 2}},
    {"ClearBookmarks", "one\r\ntw|o", ID_BOOKMARK_CLEAR, "one\r\ntw|o", {0, 1}, {}},
};

class TextCommandsTest : public TextDocTest {
protected:
    void SetUp() override
    {
        TextDocTest::SetUp();
        LoadLexers();
        for (int i = 0; i < m_pFrame->m_lexers.GetCount(); ++i)
            if (m_pFrame->m_lexers.GetAt(i).GetMenuText() == "C++")
                m_nCpp = i;
    }

    // A new document with the text and selection of a marked text, viewed
    // as C++.
    CDoodleView* NewView(const std::string& marked)
    {
        CDoodleDoc* pDoc = NewDocument();
        EXPECT_NE(pDoc, nullptr);
        if (pDoc == nullptr)
            return nullptr;
        CDoodleView* pView = pDoc->GetTextView();
        EXPECT_GE(m_nCpp, 0);
        pView->SetLanguage(m_nCpp);
        Marked m = Parse(marked);
        CMFCScintilla& ed = pView->GetEditor();
        ed.ReplaceAllText(m.text.c_str());
        ed.EmptyUndoBuffer();
        ed.SetSel(m.anchor, m.caret);
        return pView;
    }

    // Closes the view's document without a question.
    static void CloseDiscarding(CDoodleView* pView)
    {
        pView->GetDocument()->SetModifiedFlag(FALSE);
        pView->GetDocument()->OnCloseDocument();
        PumpMessages();
    }

    // Plays the macro the view recorded last with the caret at nAt; the
    // text and caret after it, marked.
    static std::string PlayAt(CDoodleView* pView, Sci_Position nAt)
    {
        CMFCScintilla& ed = pView->GetEditor();
        ed.SetSel(nAt, nAt);
        pView->PlayMacro(pView->GetMacro());
        return Show(ed);
    }

    // The command as the menu sends it to the main frame.
    void Command(UINT id) { m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    // What the update handlers say about a command of the active view.
    CTestCmdUI State(CDoodleView* pView, UINT id)
    {
        CTestCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(pView, TRUE);
        return ui;
    }

    int m_nCpp = -1;
};

TEST_F(TextCommandsTest, EveryEditingLineCaseIndentCommentTabTrimAndBookmarkCommand)
{
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        CDoodleView* pView = NewView(c.before);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        for (int line : c.marksBefore)
            ed.Call(SCI_MARKERADD, (uptr_t)line, CMFCScintilla::BOOKMARK_MARKER);
        EXPECT_TRUE(State(pView, c.id).m_bEnabled);
        Command(c.id);
        EXPECT_EQ(Show(ed), c.after);
        EXPECT_EQ(Bookmarks(ed), c.marksAfter);
        CloseDiscarding(pView);
    }
}

// Indent Right and Left on a block (Block Select Mode, or Alt and the mouse):
// every line the block touches moves by one level, the block keeps its text
// (its corners move with the text of their lines), and one Undo takes it all
// back.
TEST_F(TextCommandsTest, IndentOfABlockMovesItsLinesAndKeepsItsText)
{
    struct BlockCase {
        const char* name;
        UINT id;
        const char* before;
        const char* after;
        const char* blockAfter; // the block's text afterwards, line by line
    };
    const BlockCase cases[] = {
        {"Right", ID_EDIT_INDENT_RIGHT, "abc\r\n  def\r\nghi\r\nlast", "    abc\r\n    def\r\n    ghi\r\nlast",
         "ab\r\nde\r\ngh\r\n"},
        {"Left", ID_EDIT_INDENT_LEFT, "    abc\r\n      def\r\n\tghi\r\nlast", "abc\r\n    def\r\nghi\r\nlast",
         "a\r\n \r\ng\r\n"},
        // An empty line gets no blanks, as when selected lines are indented.
        {"RightLeavesAnEmptyLineEmpty", ID_EDIT_INDENT_RIGHT, "abc\r\n\r\nghi\r\nlast", "    abc\r\n\r\n    ghi\r\nlast",
         "ab\r\n\r\ngh\r\n"},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDoodleView* pView = NewView(c.before);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        // Columns 0 to 2 of the first three lines.
        ed.Call(SCI_SETRECTANGULARSELECTIONANCHOR, (uptr_t)ed.PositionFromLine(0));
        ed.Call(SCI_SETRECTANGULARSELECTIONCARET, (uptr_t)ed.PositionFromLine(2) + 2);
        Command(c.id);
        EXPECT_EQ(EditorText(ed), c.after);
        EXPECT_TRUE(ed.Call(SCI_SELECTIONISRECTANGLE));
        EXPECT_EQ(std::string(ed.GetSelText()), c.blockAfter);
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(EditorText(ed), c.before);
        CloseDiscarding(pView);
    }
}

// Cut Line with a block selected (Block Select Mode, or Alt and the mouse)
// cuts the lines the block spans, as with any other selection, not only the
// block's text; the clipboard holds the lines and one Undo brings them back.
TEST_F(TextCommandsTest, CutLineOfABlockCutsItsLines)
{
    const char kBefore[] = "abc\r\n  def\r\nghi\r\nlast";
    CDoodleView* pView = NewView(kBefore);
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    // Columns 1 to 2 of the first three lines, made from the bottom up.
    ed.Call(SCI_SETRECTANGULARSELECTIONANCHOR, (uptr_t)ed.PositionFromLine(2) + 2);
    ed.Call(SCI_SETRECTANGULARSELECTIONCARET, (uptr_t)ed.PositionFromLine(0) + 1);
    ASSERT_TRUE(ed.Call(SCI_SELECTIONISRECTANGLE));
    Command(ID_EDIT_CUT_LINE);
    EXPECT_EQ(Show(ed), "|last");
    ed.SetSel(ed.GetLength(), ed.GetLength());
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(EditorText(ed), "lastabc\r\n  def\r\nghi\r\n");
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(EditorText(ed), kBefore);
    CloseDiscarding(pView);
}

// Cut Line, Copy Line and Delete Line take the lines of the selection. Lines
// selected with Shift and Down end at the start of the next line, which
// holds nothing selected: it stays (the three took it, and Delete Line took
// the caret line alone, the one after the selected lines). Delete Line takes
// every selected line, also of a block, in one undo step; Copy Line leaves
// the selection as it was. The last line goes onto the clipboard with a line
// end, as the others have.
TEST_F(TextCommandsTest, LineCommandsTakeTheSelectedLines)
{
    struct LinesCase {
        const char* name;
        const char* before;
        UINT id;
        const char* after;
        const char* clipboard; // what Cut or Copy Line put there, or null
    };
    const LinesCase cases[] = {
        {"CutLinesSelectedDownwards", "^one\r\ntwo\r\n|three\r\nfour", ID_EDIT_CUT_LINE, "|three\r\nfour",
         "one\r\ntwo\r\n"},
        {"CopyLinesSelectedDownwards", "^one\r\ntwo\r\n|three\r\nfour", ID_EDIT_COPY_LINE,
         "^one\r\ntwo\r\n|three\r\nfour", "one\r\ntwo\r\n"},
        {"CopyLinesSelectedUpwards", "|one\r\ntwo\r\n^three\r\nfour", ID_EDIT_COPY_LINE,
         "|one\r\ntwo\r\n^three\r\nfour", "one\r\ntwo\r\n"},
        {"DeleteLinesSelectedDownwards", "^one\r\ntwo\r\n|three\r\nfour", ID_EDIT_DELETE_LINE, "|three\r\nfour",
         nullptr},
        {"DeleteLinesSelectedUpwards", "one\r\n|two\r\nthree\r\n^four", ID_EDIT_DELETE_LINE, "one\r\n|four", nullptr},
        {"DeleteLinesOfASelectionInsideThem", "o^ne\r\ntwo\r\nth|ree\r\nfour", ID_EDIT_DELETE_LINE, "|four", nullptr},
        {"DeleteTheLastLines", "one\r\nt^wo\r\nthree|", ID_EDIT_DELETE_LINE, "one\r\n|", nullptr},
        // The last line, which has no line end, goes onto the clipboard
        // with one: pasted at a line start it is a line of its own.
        {"CopyTheLastLine", "one\r\ntw|o", ID_EDIT_COPY_LINE, "one\r\ntw|o", "two\r\n"},
        {"CopyLinesUpToTheLast", "^one\r\ntw|o", ID_EDIT_COPY_LINE, "^one\r\ntw|o", "one\r\ntwo\r\n"},
        {"CutTheLastLine", "one\r\ntw|o", ID_EDIT_CUT_LINE, "one\r\n|", "two\r\n"},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDoodleView* pView = NewView(c.before);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        Command(c.id);
        EXPECT_EQ(Show(ed), c.after);
        if (c.clipboard != nullptr) {
            const std::string text = EditorText(ed);
            ed.SetSel(ed.GetLength(), ed.GetLength());
            Command(ID_EDIT_PASTE);
            EXPECT_EQ(EditorText(ed), text + c.clipboard);
            Command(ID_EDIT_UNDO);
        }
        if (c.id != ID_EDIT_COPY_LINE) {
            Command(ID_EDIT_UNDO);
            EXPECT_EQ(EditorText(ed), Parse(c.before).text);
            EXPECT_FALSE(ed.CanUndo()) << "one step";
        }
        CloseDiscarding(pView);
    }

    // A block: every line it spans goes.
    CDoodleView* pView = NewView("abc\r\n  def\r\nghi\r\nlast");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    ed.Call(SCI_SETRECTANGULARSELECTIONANCHOR, (uptr_t)ed.PositionFromLine(2) + 2);
    ed.Call(SCI_SETRECTANGULARSELECTIONCARET, (uptr_t)ed.PositionFromLine(0) + 1);
    ASSERT_TRUE(ed.Call(SCI_SELECTIONISRECTANGLE));
    Command(ID_EDIT_DELETE_LINE);
    EXPECT_EQ(Show(ed), "|last");
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(EditorText(ed), "abc\r\n  def\r\nghi\r\nlast");
    CloseDiscarding(pView);
}

// Comment and UnComment on a block (Block Select Mode, or Alt and the
// mouse) take every line the block spans, also with a block of no width at
// the line starts (made to type on several lines at once), and the block
// stays a block over the same text; one Undo takes the change back.
TEST_F(TextCommandsTest, CommentOfABlockTakesEveryLineItSpans)
{
    struct BlockCase {
        const char* name;
        UINT id;
        const char* before;
        int column;       // of both corners
        int width;        // of the block
        const char* after;
        int columnAfter;  // of the block's left side
    };
    const BlockCase cases[] = {
        {"CommentAtTheLineStarts", ID_EDIT_COMMENT, "one\r\ntwo\r\nthree\r\nfour", 0, 0,
         "// one\r\n// two\r\n// three\r\nfour", 0},
        {"UncommentAtTheLineStarts", ID_EDIT_UNCOMMENT, "// one\r\n// two\r\n// three\r\n// four", 0, 0,
         "one\r\ntwo\r\nthree\r\n// four", 0},
        {"CommentInsideTheLines", ID_EDIT_COMMENT, "one\r\ntwo\r\nthree\r\nfour", 1, 2,
         "// one\r\n// two\r\n// three\r\nfour", 4},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDoodleView* pView = NewView(c.before);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        // From the first line down to the third, made from the bottom up.
        ed.Call(SCI_SETRECTANGULARSELECTIONANCHOR, (uptr_t)ed.PositionFromLine(2) + c.column + c.width);
        ed.Call(SCI_SETRECTANGULARSELECTIONCARET, (uptr_t)ed.PositionFromLine(0) + c.column);
        ASSERT_TRUE(ed.Call(SCI_SELECTIONISRECTANGLE));
        Command(c.id);
        EXPECT_EQ(EditorText(ed), c.after);
        ASSERT_TRUE(ed.Call(SCI_SELECTIONISRECTANGLE));
        EXPECT_EQ(ed.Call(SCI_GETRECTANGULARSELECTIONANCHOR), ed.PositionFromLine(2) + c.columnAfter + c.width);
        EXPECT_EQ(ed.Call(SCI_GETRECTANGULARSELECTIONCARET), ed.PositionFromLine(0) + c.columnAfter);
        EXPECT_EQ(ed.Call(SCI_GETSELECTIONS), 3);
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(EditorText(ed), c.before);
        EXPECT_FALSE(ed.CanUndo()) << "one step";
        CloseDiscarding(pView);
    }
}

// Upper Case and Lower Case over several lines keep the bookmarks of the
// lines (the component's own command took the lines out and put them back,
// and every bookmark inside the selection was lost, also after Undo); the
// selection stays over the text in its direction, one Undo takes the change
// back and Redo makes it again.
TEST_F(TextCommandsTest, CaseChangesOfSeveralLinesKeepTheirBookmarks)
{
    struct CaseCase {
        const char* name;
        UINT id;
        const char* before;
        const char* after;
    };
    const CaseCase cases[] = {
        // The ligature "fi" (three bytes) becomes "FI" (two).
        {"Upper", ID_EDIT_UPPER_CASE, "o^ne\r\n\xef\xac\x81x\r\n\xd0\xb4\xd0\xb0\r\nfour\r\nfi|ve",
         "o^NE\r\nFIX\r\n\xd0\x94\xd0\x90\r\nFOUR\r\nFI|ve"},
        {"LowerBackwards", ID_EDIT_LOWER_CASE, "|ONE\r\nTWO\r\n\xd0\x94\xd0\x90\r\nFOUR\r\nFIVE^",
         "|one\r\ntwo\r\n\xd0\xb4\xd0\xb0\r\nfour\r\nfive^"},
    };
    for (const CaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDoodleView* pView = NewView(c.before);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        for (int line : {1, 2, 3})
            ed.Call(SCI_MARKERADD, (uptr_t)line, CMFCScintilla::BOOKMARK_MARKER);
        const std::string text = EditorText(ed);
        Command(c.id);
        EXPECT_EQ(Show(ed), c.after);
        EXPECT_EQ(Bookmarks(ed), std::vector<int>({1, 2, 3}));
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(EditorText(ed), text);
        EXPECT_FALSE(ed.CanUndo()) << "one step";
        EXPECT_EQ(ed.GetCurrentLine(), 0) << "Undo shows the top of the change";
        EXPECT_EQ(Bookmarks(ed), std::vector<int>({1, 2, 3}));
        Command(ID_EDIT_REDO);
        EXPECT_EQ(EditorText(ed), Parse(c.after).text);
        EXPECT_EQ(Bookmarks(ed), std::vector<int>({1, 2, 3}));
        CloseDiscarding(pView);
    }
}

// A read-only document refuses every change; the commands that would have
// made one leave its text, caret and selection as they were.
TEST_F(TextCommandsTest, CommandsOnAReadOnlyDocumentLeaveTheSelection)
{
    struct ReadOnlyCase {
        const char* name;
        const char* text; // marked text, before and after
        UINT id;
    };
    const ReadOnlyCase cases[] = {
        {"Comment", "o^ne\r\ntw|o", ID_EDIT_COMMENT},
        {"Uncomment", "/^/ one\r\n// tw|o", ID_EDIT_UNCOMMENT},
        {"DeleteWord", "hello wo|rld", ID_EDIT_DELETE_WORD},
        {"IndentRight", "ab|c", ID_EDIT_INDENT_RIGHT},
        {"IndentRightOfAWord", "ab ^cd| ef", ID_EDIT_INDENT_RIGHT},
        {"IndentLeft", "    ab|c", ID_EDIT_INDENT_LEFT},
        {"UpperCase", "^abc|", ID_EDIT_UPPER_CASE},
        {"LowerCase", "|ABC^", ID_EDIT_LOWER_CASE},
        {"SwapLines", "one\r\ntw|o", ID_EDIT_SWAP_LINES},
        {"InsertFileNameOverASelection", "one\r\n^tw|o", ID_EDIT_INSERT_FILENAME},
        {"InsertDate", "one\r\ntw|o", ID_EDIT_INSERT_DATE},
        {"CutAppend", "one\r\n^tw|o", ID_EDIT_CUT_APPEND},
    };
    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDoodleView* pView = NewView(c.text);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        ed.SetReadOnly(TRUE);
        Command(c.id);
        EXPECT_EQ(Show(ed), c.text);
        EXPECT_FALSE(ed.CanUndo());
        ed.SetReadOnly(FALSE);
        CloseDiscarding(pView);
    }
}

// Undo, redo, cut, copy, paste and the append variants through the
// clipboard, with the states their update handlers give.
TEST_F(TextCommandsTest, ClipboardCommandsAndTheirStates)
{
    CDoodleView* pView = NewView("alpha |beta");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    EXPECT_FALSE(State(pView, ID_EDIT_UNDO).m_bEnabled);
    EXPECT_FALSE(State(pView, ID_EDIT_REDO).m_bEnabled);
    EXPECT_FALSE(State(pView, ID_EDIT_CUT).m_bEnabled);
    EXPECT_FALSE(State(pView, ID_EDIT_COPY).m_bEnabled);
    EXPECT_FALSE(State(pView, ID_EDIT_COPY_APPEND).m_bEnabled);
    EXPECT_FALSE(State(pView, ID_EDIT_CUT_APPEND).m_bEnabled);

    ed.SetSel(0, 5);
    EXPECT_TRUE(State(pView, ID_EDIT_COPY).m_bEnabled);
    EXPECT_TRUE(State(pView, ID_EDIT_CUT_APPEND).m_bEnabled);
    Command(ID_EDIT_COPY);
    EXPECT_TRUE(State(pView, ID_EDIT_PASTE).m_bEnabled);
    ed.SetSel(11, 11);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Show(ed), "alpha betaalpha|");
    EXPECT_TRUE(State(pView, ID_EDIT_UNDO).m_bEnabled);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(EditorText(ed), "alpha beta");
    EXPECT_TRUE(State(pView, ID_EDIT_REDO).m_bEnabled);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(EditorText(ed), "alpha betaalpha");

    // Copy Append adds " beta" to "alpha" on the clipboard; Cut Append adds
    // "alpha" again and removes it from the text.
    ed.SetSel(5, 10);
    Command(ID_EDIT_COPY_APPEND);
    ed.SetSel(10, 15);
    Command(ID_EDIT_CUT_APPEND);
    EXPECT_EQ(Show(ed), "alpha beta|");
    ed.SetSel(0, 0);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(EditorText(ed), "alpha betaalphaalpha beta");

    // Cut takes the selection away.
    ed.SetSel(0, 6);
    Command(ID_EDIT_CUT);
    EXPECT_EQ(EditorText(ed), "betaalphaalpha beta");
}

TEST_F(TextCommandsTest, InsertDateTimeAndFileName)
{
    std::string path = m_temp.Path("notes.txt");
    coretest::WriteBytes(path, "x");
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    CMFCScintilla& ed = Editor(pDoc);
    ed.SetSel(1, 1);
    Type(ed, "!");
    PumpMessages();
    // The title now carries the modified mark; the inserted name does not.
    ASSERT_EQ(std::string(pDoc->GetTitle()), "notes.txt*");
    // The caret ends after what was put in: typing goes on behind it.
    Command(ID_EDIT_INSERT_FILENAME);
    EXPECT_EQ(Show(ed), "x!notes.txt|");
    Type(ed, ";");
    EXPECT_EQ(EditorText(ed), "x!notes.txt;");

    char date[1024] = "", time[1024] = "";
    ASSERT_GT(GetDateFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, NULL, NULL, date, sizeof(date)), 0);
    ed.ReplaceAllText("");
    Command(ID_EDIT_INSERT_DATE);
    EXPECT_EQ(EditorText(ed), date);
    EXPECT_EQ(ed.GetCurrentPos(), ed.GetLength());
    // Inside a line, a second insertion follows the first.
    ed.ReplaceAllText("<>");
    ed.SetSel(1, 1);
    Command(ID_EDIT_INSERT_FILENAME);
    Command(ID_EDIT_INSERT_FILENAME);
    EXPECT_EQ(Show(ed), "<notes.txtnotes.txt|>");
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(EditorText(ed), "<notes.txt>") << "one undo step each";
    ed.ReplaceAllText("");
    ASSERT_GT(GetTimeFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, NULL, NULL, time, sizeof(time)), 0);
    Command(ID_EDIT_INSERT_TIME);
    // The clock may have moved on by a second; the form is the same.
    EXPECT_EQ(EditorText(ed).size(), strlen(time)) << EditorText(ed);
}

// Tabs to Spaces and back search with no flags, whatever the last search
// used; the flags of the last search are there again afterwards.
TEST_F(TextCommandsTest, TabConversionIgnoresTheLastSearchFlags)
{
    for (BOOL bToSpaces : {TRUE, FALSE}) {
        SCOPED_TRACE(bToSpaces ? "tabs to spaces" : "spaces to tabs");
        CDoodleView* pView = NewView(bToSpaces ? "ab\tcd\t|x" : "ab    cd    |x");
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        pView->SetSearchFlags(TRUE, TRUE, TRUE);
        const int nFlags = ed.GetSearchFlags();
        Command(bToSpaces ? ID_EDIT_TABS_TO_SPACES : ID_EDIT_SPACES_TO_TABS);
        EXPECT_EQ(EditorText(ed), bToSpaces ? "ab    cd    x" : "ab\tcd\tx");
        EXPECT_EQ(ed.GetSearchFlags(), nFlags);
    }
    // Trimming uses its regular expression and gives the flags back too.
    CDoodleView* pView = NewView("a \r\n|b");
    pView->SetSearchFlags(FALSE, TRUE, FALSE);
    Command(ID_EDIT_TRIM_TRAILING);
    EXPECT_EQ(EditorText(pView->GetEditor()), "a\r\nb");
    EXPECT_EQ(pView->GetEditor().GetSearchFlags(), SCFIND_WHOLEWORD);
}

// A read-only document takes no replacement, and the counts say so.
TEST_F(TextCommandsTest, ReplacementsInAReadOnlyDocumentReportNothingChanged)
{
    CDoodleView* pView = NewView("a\tb \r\nc|");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    ed.SetReadOnly(TRUE);
    EXPECT_EQ(ed.ReplaceAllMatches("a", "x", FALSE, FALSE), 0);
    EXPECT_EQ(pView->ConvertTabs(TRUE), 0);
    EXPECT_EQ(pView->TrimTrailingSpaces(), 0);
    EXPECT_EQ(EditorText(ed), "a\tb \r\nc");
    ed.SetReadOnly(FALSE);
    EXPECT_EQ(ed.ReplaceAllMatches("a", "x", FALSE, FALSE), 1);
    EXPECT_EQ(pView->ConvertTabs(TRUE), 1);
    EXPECT_EQ(pView->TrimTrailingSpaces(), 1);
    EXPECT_EQ(EditorText(ed), "x    b\r\nc");
}

// A whole-document replacement reports itself to the view once: the text
// changed, and the line-number margin fits the new line count.
TEST_F(TextCommandsTest, ABatchOfReplacementsIsReportedOnce)
{
    CDoodleView* pView = NewView("|");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    std::string text;
    for (int i = 0; i < 12000; ++i)
        text += "\tx,";
    ed.ReplaceAllText(text.c_str());
    PumpMessages();
    const int nWidthBefore = (int)ed.Call(SCI_GETMARGINWIDTHN, CMFCScintilla::LINENUMBER_MARGIN);
    const int nChangesBefore = m_pFrame->m_nTextChanged;
    EXPECT_EQ(ed.ReplaceAllMatches(",", "\r\n", FALSE, FALSE), 12000);
    EXPECT_EQ(ed.GetLineCount(), 12001);
    EXPECT_EQ(m_pFrame->m_nTextChanged, nChangesBefore + 1);
    EXPECT_GT((int)ed.Call(SCI_GETMARGINWIDTHN, CMFCScintilla::LINENUMBER_MARGIN), nWidthBefore)
        << "five digits need a wider margin than four";
    // The component reports changes as usual afterwards.
    Command(ID_EDIT_TABS_TO_SPACES);
    EXPECT_EQ(m_pFrame->m_nTextChanged, nChangesBefore + 2);
    EXPECT_EQ(EditorText(ed).substr(0, 9), "    x\r\n  ");
    Type(ed, "y");
    EXPECT_GT(m_pFrame->m_nTextChanged, nChangesBefore + 2);
}

// Comment and UnComment of a long text after Select All (whose caret is at
// the top): the owner hears of each command once, the view stays with the
// caret rather than jumping to the far end of the selection, and one Undo
// takes a command back.
TEST_F(TextCommandsTest, CommentOfManyLinesIsReportedOnceAndShowsTheCaret)
{
    std::string text, commented;
    for (int i = 0; i < 3000; ++i) {
        text += "x\r\n";
        commented += "// x\r\n";
    }
    CDoodleView* pView = NewView("|");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    ed.ReplaceAllText(text.c_str());
    ed.EmptyUndoBuffer();
    PumpMessages();
    const UINT ids[] = {ID_EDIT_COMMENT, ID_EDIT_UNCOMMENT};
    const std::string* results[] = {&commented, &text};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(ids[i] == ID_EDIT_COMMENT ? "Comment" : "UnComment");
        Command(ID_EDIT_SELECT_ALL);
        const int nChangesBefore = m_pFrame->m_nTextChanged;
        Command(ids[i]);
        EXPECT_EQ(EditorText(ed), *results[i]);
        EXPECT_EQ(m_pFrame->m_nTextChanged, nChangesBefore + 1);
        EXPECT_EQ(ed.GetCurrentPos(), 0);
        EXPECT_EQ(ed.GetAnchor(), ed.GetLength());
        EXPECT_EQ(ed.GetFirstVisibleLine(), 0);
    }
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(EditorText(ed), commented);
    CloseDiscarding(pView);
}

// The line-number margin fits the numbers at every zoom: zooming in (Ctrl
// and the wheel, Ctrl and +) widens it, zooming back narrows it again.
TEST_F(TextCommandsTest, TheLineNumberMarginFollowsTheZoom)
{
    CDoodleView* pView = NewView("|");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    std::string text;
    for (int i = 0; i < 12000; ++i)
        text += "x\r\n";
    ed.ReplaceAllText(text.c_str());
    PumpMessages();
    // Five digits of the line-number style at the zoom in force.
    auto fitting = [&]() {
        const int nNine = (int)ed.Call(SCI_TEXTWIDTH, STYLE_LINENUMBER, (sptr_t) "9");
        return std::max(36, 5 * nNine + 4);
    };
    const int nPlain = (int)ed.Call(SCI_GETMARGINWIDTHN, CMFCScintilla::LINENUMBER_MARGIN);
    EXPECT_EQ(nPlain, fitting());
    struct Step {
        UINT nMsg;
        int nZoom;
    } steps[] = {{SCI_ZOOMIN, 1}, {SCI_SETZOOM, 8}, {SCI_ZOOMOUT, 7}, {SCI_SETZOOM, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.nZoom);
        if (step.nMsg == SCI_SETZOOM)
            ed.Call(SCI_SETZOOM, (uptr_t)step.nZoom);
        else
            ed.Call(step.nMsg);
        PumpMessages();
        ASSERT_EQ((int)ed.Call(SCI_GETZOOM), step.nZoom);
        EXPECT_EQ((int)ed.Call(SCI_GETMARGINWIDTHN, CMFCScintilla::LINENUMBER_MARGIN), fitting());
    }
    EXPECT_EQ((int)ed.Call(SCI_GETMARGINWIDTHN, CMFCScintilla::LINENUMBER_MARGIN), nPlain);
}

// Trim Trailing Spaces trims every line, also next to a line whose blanks
// are too many for the regular expression to judge in time, in one undo
// step, keeping the caret line.
TEST_F(TextCommandsTest, TrimTrailingSpacesTrimsEveryLineWhateverItsBlanks)
{
    const std::string longBlanks(30000, ' ');
    const std::string longTabs(30000, '\t');
    const std::string before = "a \r\n" + longBlanks + "x\r\ny  \r\n" + longTabs + " \r\nz\t";
    CDoodleView* pView = NewView(before);
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    ed.GotoLine(2, FALSE);
    Command(ID_EDIT_TRIM_TRAILING);
    const std::string after = "a\r\n" + longBlanks + "x\r\ny\r\n\r\nz";
    EXPECT_TRUE(EditorText(ed) == after) << "length " << EditorText(ed).size() << " instead of " << after.size();
    EXPECT_EQ(ed.GetCurrentLine(), 2);
    ed.Undo();
    EXPECT_TRUE(EditorText(ed) == before);
    EXPECT_FALSE(ed.CanUndo());
}

// Go To Line on a line inside a folded block opens the fold: the caret is
// never left on a line the user cannot see (typing would change hidden text).
TEST_F(TextCommandsTest, GoToLineShowsALineInsideAFold)
{
    CDoodleView* pView = NewView("|int f()\r\n{\r\n    int a;\r\n    return a;\r\n}\r\nint b;\r\n");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    ed.SetFoldProperties(TRUE); // folding on, as the option turns it on
    ed.Call(SCI_COLOURISE, 0, -1);
    ASSERT_TRUE(ed.Call(SCI_GETFOLDLEVEL, 1) & SC_FOLDLEVELHEADERFLAG) << "the block is no fold";
    ed.Call(SCI_FOLDLINE, 1, SC_FOLDACTION_CONTRACT);
    ASSERT_FALSE(ed.Call(SCI_GETLINEVISIBLE, 3));
    for (const char* line : {"4", "6"}) {
        SCOPED_TRACE(line);
        dlgtest::ModalScript script({[&] {
            HWND h = dlgtest::FindDialog("Go To Line");
            if (h == NULL)
                return false;
            ::SetDlgItemTextA(h, IDC_GOTO_LINE, line);
            dlgtest::Click(h, IDOK);
            return true;
        }});
        Command(ID_SEARCH_GOTO);
        EXPECT_TRUE(script.Finished());
        const Sci_Position nLine = ed.GetCurrentLine();
        EXPECT_EQ(nLine, atoi(line) - 1);
        EXPECT_TRUE(ed.Call(SCI_GETLINEVISIBLE, (uptr_t)nLine));
    }
}

// Deleting the header line of a folded block (Delete Line, Cut Line, or Cut
// of the line with its line end) leaves the block's lines with no header to
// open them: they are shown, none stays hidden.
TEST_F(TextCommandsTest, DeletingTheHeaderOfAFoldedBlockShowsItsLines)
{
    struct FoldCase {
        const char* name;
        UINT id;
        bool selectLine; // the header line with its line end selected first
    };
    const FoldCase cases[] = {
        {"DeleteLine", ID_EDIT_DELETE_LINE, false},
        {"CutLine", ID_EDIT_CUT_LINE, false},
        {"CutOfTheSelectedLine", ID_EDIT_CUT, true},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDoodleView* pView = NewView("int f()\r\n|{\r\n    int a;\r\n    return a;\r\n}\r\nint b;\r\n");
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        pView->SetCodeFolding(TRUE);
        ed.Call(SCI_COLOURISE, 0, -1);
        ASSERT_TRUE(ed.Call(SCI_GETFOLDLEVEL, 1) & SC_FOLDLEVELHEADERFLAG) << "the block is no fold";
        ed.Call(SCI_FOLDLINE, 1, SC_FOLDACTION_CONTRACT);
        ASSERT_FALSE(ed.GetLineVisible(2));
        if (c.selectLine)
            ed.SetSel(ed.PositionFromLine(1), ed.PositionFromLine(2));
        Command(c.id);
        ed.Call(SCI_COLOURISE, 0, -1);
        EXPECT_EQ(EditorText(ed), "int f()\r\n    int a;\r\n    return a;\r\n}\r\nint b;\r\n");
        for (Sci_Position nLine = 0; nLine < ed.GetLineCount(); ++nLine)
            EXPECT_TRUE(ed.GetLineVisible(nLine)) << "line " << nLine << " hidden";
        CloseDiscarding(pView);
    }
}

// The other ways a place is reached (a search result or an error line
// opened at its line, a step back in the navigation history) open a fold
// around it in the same way.
TEST_F(TextCommandsTest, JumpsToAPlaceInsideAFoldShowIt)
{
    const std::string text = "int f()\r\n{\r\n    int a;\r\n    return a;\r\n}\r\nint b;\r\n";
    struct Jump {
        const char* name;
        void (*go)(CDoodleView* pView, Sci_Position nInside);
    };
    const Jump jumps[] = {
        {"line and position", [](CDoodleView* pView, Sci_Position) { pView->GetDocument()->GotoLinePosition(4, 2); }},
        {"line and column", [](CDoodleView* pView, Sci_Position) { pView->GetDocument()->GotoLineColumn(4, 2); }},
        {"position", [](CDoodleView* pView, Sci_Position nInside) { pView->GotoPosition(nInside); }},
    };
    for (const Jump& jump : jumps) {
        SCOPED_TRACE(jump.name);
        CDoodleView* pView = NewView("|" + text);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        ed.SetFoldProperties(TRUE);
        ed.Call(SCI_COLOURISE, 0, -1);
        ASSERT_TRUE(ed.Call(SCI_GETFOLDLEVEL, 1) & SC_FOLDLEVELHEADERFLAG) << "the block is no fold";
        ed.Call(SCI_FOLDLINE, 1, SC_FOLDACTION_CONTRACT);
        ASSERT_FALSE(ed.Call(SCI_GETLINEVISIBLE, 3));
        jump.go(pView, ed.PositionFromLine(3) + 2);
        EXPECT_EQ(ed.GetCurrentLine(), 3);
        EXPECT_TRUE(ed.Call(SCI_GETLINEVISIBLE, 3));
        EXPECT_EQ(EditorText(ed), text);
        pView->GetDocument()->SetModifiedFlag(FALSE);
        pView->GetDocument()->OnCloseDocument();
    }
}

TEST_F(TextCommandsTest, CopyFilePathAndStatesThatNeedAPath)
{
    CDoodleView* pView = NewView("x|");
    ASSERT_NE(pView, nullptr);
    EXPECT_FALSE(State(pView, ID_FILE_COPY_PATH).m_bEnabled);
    EXPECT_FALSE(State(pView, ID_FILE_OPEN_IN_EXPLORER).m_bEnabled);

    std::string path = m_temp.Path("caf\xc3\xa9.txt");
    coretest::WriteBytes(path, "text");
    CDoodleDoc* pDoc = Open(path);
    ASSERT_NE(pDoc, nullptr);
    CDoodleView* pOther = pDoc->GetTextView();
    EXPECT_TRUE(State(pOther, ID_FILE_COPY_PATH).m_bEnabled);
    EXPECT_TRUE(State(pOther, ID_FILE_OPEN_IN_EXPLORER).m_bEnabled);
    Command(ID_FILE_COPY_PATH);
    ASSERT_TRUE(OpenClipboard(NULL));
    HANDLE h = GetClipboardData(CF_TEXT);
    std::string clip = h != NULL ? (const char*)GlobalLock(h) : "";
    if (h != NULL)
        GlobalUnlock(h);
    CloseClipboard();
    EXPECT_EQ(clip, std::string(pDoc->GetPathName()));
}

// Spelling works on any text view (spelling_tests.cpp).
TEST_F(TextCommandsTest, SpellingIsEnabledOnAnyTextView)
{
    CDoodleView* pView = NewView("^abc|");
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(State(pView, ID_TOOLS_SPELLING).m_bEnabled);
}

// Create template from Selection hands the selected text to the template
// explorer through the frame; without a selection it is greyed.
TEST_F(TextCommandsTest, CreateTemplateFromSelectionHandsTheSelectionOn)
{
    CDoodleView* pView = NewView("one ^two\r\nthree| four");
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(State(pView, ID_EDIT_TEMPLATE_FROM_SELECTION).m_bEnabled);
    Command(ID_EDIT_TEMPLATE_FROM_SELECTION);
    EXPECT_EQ(m_pFrame->m_templates, (std::vector<std::string>{"two\r\nthree"}));

    pView->GetEditor().SetSel(2, 2);
    EXPECT_FALSE(State(pView, ID_EDIT_TEMPLATE_FROM_SELECTION).m_bEnabled);
    Command(ID_EDIT_TEMPLATE_FROM_SELECTION);
    EXPECT_EQ(m_pFrame->m_templates.size(), 1u);
}

// ---------------------------------------------------------------------------
// View As.

TEST_F(TextCommandsTest, ViewAsEntriesSwitchTheLanguage)
{
    CDoodleView* pView = NewView("int main() { return 0; }|");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    CDoodleFrame* pFrame = FrameOf(pView->GetDocument());
    const int nCount = m_pFrame->m_lexers.GetCount();
    int nText = -1;
    for (int i = 0; i < nCount; ++i)
        if (m_pFrame->m_lexers.GetAt(i).GetMenuText() == "Text")
            nText = i;
    ASSERT_GE(nText, 0);

    Command(ID_VIEW_AS_FIRST + nText);
    EXPECT_EQ(pFrame->GetViewAsIndex(), nText);
    EXPECT_EQ(LexerName(ed), "");
    EXPECT_EQ(State(pView, ID_VIEW_AS_FIRST + nText).m_nCheck, 1);
    EXPECT_EQ(State(pView, ID_VIEW_AS_FIRST + m_nCpp).m_nCheck, 0);

    Command(ID_VIEW_AS_FIRST + m_nCpp);
    EXPECT_EQ(pFrame->GetViewAsIndex(), m_nCpp);
    EXPECT_EQ(LexerName(ed), "cpp");
    EXPECT_EQ(State(pView, ID_VIEW_AS_FIRST + m_nCpp).m_nCheck, 1);
    // Entries past the list do nothing and are disabled.
    EXPECT_FALSE(State(pView, ID_VIEW_AS_FIRST + nCount + 1).m_bEnabled);
    Command(ID_VIEW_AS_FIRST + nCount + 1);
    EXPECT_EQ(pFrame->GetViewAsIndex(), m_nCpp);

    // Without languages the first entry says so and is disabled.
    m_pFrame->m_lexers.LoadAll((m_temp.Path("no-such-folder")).c_str());
    ASSERT_EQ(m_pFrame->m_lexers.GetCount(), 0);
    CTestCmdUI ui = State(pView, ID_VIEW_AS_FIRST);
    EXPECT_FALSE(ui.m_bEnabled);
    EXPECT_TRUE(ui.m_bTextSet);
}

// The panes of a split window show one text, so one language: a language
// chosen in one pane (View As, the languages reloaded after the colours
// changed, a save under another extension) colours every pane with it.
TEST_F(TextCommandsTest, ALanguageChosenInOnePaneColoursEveryPane)
{
    int nUpper = -1;
    for (int i = 0; i < m_pFrame->m_lexers.GetCount(); ++i)
        if (m_pFrame->m_lexers.GetAt(i).GetMenuText() == "Upper")
            nUpper = i;
    ASSERT_GE(nUpper, 0);
    const CLexerStyle upper = m_pFrame->m_lexers.GetAt(nUpper).GetStyle(0);
    struct Way {
        const char* name;
        std::function<void(CDoodleView* pView)> choose;
    } ways[] = {
        {"View As", [&](CDoodleView*) { Command(ID_VIEW_AS_FIRST + nUpper); }},
        {"languages reloaded",
         [&](CDoodleView* pView) {
             CDoodleFrame* pFrame = FrameOf(pView->GetDocument());
             pFrame->SetViewAsIndex(nUpper);
             pFrame->ApplyViewAs();
         }},
        {"another extension", [&](CDoodleView* pView) { pView->GetDocument()->ApplyLanguageForExtension(".up"); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        CDoodleView* pView = NewView("int main() { return 0; }|");
        ASSERT_NE(pView, nullptr);
        CSplitterWnd* pSplit = SplitInTwo(pView->GetDocument());
        ASSERT_NE(pSplit, nullptr);
        CDoodleView* pPanes[2] = {dynamic_cast<CDoodleView*>(pSplit->GetPane(0, 0)),
                                  dynamic_cast<CDoodleView*>(pSplit->GetPane(1, 0))};
        ASSERT_NE(pPanes[0], nullptr);
        ASSERT_NE(pPanes[1], nullptr);
        pPanes[1]->GetParentFrame()->SetActiveView(pPanes[1]);
        for (CDoodleView* pPane : pPanes)
            ASSERT_EQ(LexerName(pPane->GetEditor()), "cpp");

        way.choose(pPanes[1]);
        EXPECT_EQ(FrameOf(pView->GetDocument())->GetViewAsIndex(), nUpper);
        for (int i = 0; i < 2; ++i) {
            CMFCScintilla& ed = pPanes[i]->GetEditor();
            EXPECT_EQ(LexerName(ed), "") << "pane " << i;
            EXPECT_EQ((COLORREF)ed.Call(SCI_STYLEGETFORE, (uptr_t)upper.style), upper.fore) << "pane " << i;
            EXPECT_EQ((COLORREF)ed.Call(SCI_STYLEGETBACK, (uptr_t)upper.style), upper.back) << "pane " << i;
        }
        CloseDiscarding(pView);
    }
}

TEST_F(TextCommandsTest, ViewAsMoreOpensTheListAtTheCurrentLanguage)
{
    CDoodleView* pView = NewView("x|");
    ASSERT_NE(pView, nullptr);
    CDoodleFrame* pFrame = FrameOf(pView->GetDocument());
    int nText = -1;
    for (int i = 0; i < m_pFrame->m_lexers.GetCount(); ++i)
        if (m_pFrame->m_lexers.GetAt(i).GetMenuText() == "Text")
            nText = i;
    ASSERT_GE(nText, 0);

    std::vector<std::string> lines;
    int nShownSel = -2;
    {
        dlgtest::ModalScript script({[&] {
            HWND h = dlgtest::FindDialog("View As ...");
            if (h == NULL)
                return false;
            lines = dlgtest::ListLines(h, IDC_VIEW_AS_LIST);
            nShownSel = (int)SendDlgItemMessageA(h, IDC_VIEW_AS_LIST, LB_GETCURSEL, 0, 0);
            dlgtest::SelectLine(h, IDC_VIEW_AS_LIST, nText);
            dlgtest::Click(h, IDOK);
            return true;
        }});
        Command(ID_VIEW_AS_MORE);
        EXPECT_TRUE(script.Finished());
    }
    ASSERT_EQ((int)lines.size(), m_pFrame->m_lexers.GetCount());
    for (int i = 0; i < (int)lines.size(); ++i)
        EXPECT_EQ(lines[i], std::string(m_pFrame->m_lexers.GetAt(i).GetMenuText()));
    EXPECT_EQ(nShownSel, m_nCpp);
    EXPECT_EQ(pFrame->GetViewAsIndex(), nText);

    // Cancel keeps the language.
    {
        dlgtest::ModalScript script({[&] {
            HWND h = dlgtest::FindDialog("View As ...");
            if (h == NULL)
                return false;
            dlgtest::SelectLine(h, IDC_VIEW_AS_LIST, m_nCpp);
            dlgtest::Click(h, IDCANCEL);
            return true;
        }});
        Command(ID_VIEW_AS_MORE);
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(pFrame->GetViewAsIndex(), nText);

    // A double click below the entries keeps the dialog open; one on an
    // entry takes it.
    auto doubleClickAt = [](HWND hList, POINT pt) {
        POINT screen = pt;
        ClientToScreen(hList, &screen);
        SetCursorPos(screen.x, screen.y);
        PostMessageA(hList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        PostMessageA(hList, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        PostMessageA(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        PostMessageA(hList, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    };
    bool bOpenAfterEmptyClick = false;
    {
        HWND hDlg = NULL;
        DWORD dwClicked = 0;
        dlgtest::ModalScript script({[&] {
                                         hDlg = dlgtest::FindDialog("View As ...");
                                         if (hDlg == NULL)
                                             return false;
                                         HWND hList = GetDlgItem(hDlg, IDC_VIEW_AS_LIST);
                                         RECT rc;
                                         GetClientRect(hList, &rc);
                                         doubleClickAt(hList, POINT{10, rc.bottom - 5});
                                         dwClicked = GetTickCount();
                                         return true;
                                     },
                                     [&] {
                                         if (GetTickCount() - dwClicked < 500)
                                             return false;
                                         bOpenAfterEmptyClick = IsWindow(hDlg) && IsWindowVisible(hDlg);
                                         HWND hList = GetDlgItem(hDlg, IDC_VIEW_AS_LIST);
                                         RECT rcItem;
                                         SendMessageA(hList, LB_GETITEMRECT, (WPARAM)m_nCpp, (LPARAM)&rcItem);
                                         doubleClickAt(hList, POINT{rcItem.left + 5, (rcItem.top + rcItem.bottom) / 2});
                                         return true;
                                     }});
        Command(ID_VIEW_AS_MORE);
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_TRUE(bOpenAfterEmptyClick);
    EXPECT_EQ(pFrame->GetViewAsIndex(), m_nCpp);
}

// ---------------------------------------------------------------------------
// HTML Tidy and the XML check through the view: the shipped option files in
// the per-user Tidy folder, the report in the tool window.

class TidyViewTest : public TextCommandsTest {
protected:
    void SetUp() override
    {
        TextCommandsTest::SetUp();
        ASSERT_TRUE(EnsureAppDataFolders());
        std::string shipped = std::string(QM_SOURCE_DIR) + "\\resources\\tidy";
        for (char& c : shipped)
            if (c == '/')
                c = '\\';
        CopyMissingFiles(shipped.c_str(), GetAppDataFolder() + "\\Tidy", "*.tidy");
        ASSERT_TRUE(coretest::FileExists((GetAppDataFolder() + "\\Tidy\\html_clean.tidy").GetString()));
    }
};

TEST_F(TidyViewTest, HtmlCleanRepairsTheDocumentAndReportsInTheToolWindow)
{
    CDoodleView* pView = NewView("<title>Caf\xc3\xa9</title><p>\xe6\x97\xa5\xe6\x9c\xac <b>bold|");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    Command(ID_TOOLS_TIDY_HTML);
    std::string text = EditorText(ed);
    EXPECT_NE(text.find("<title>Caf\xc3\xa9</title>"), std::string::npos) << text;
    EXPECT_NE(text.find("\xe6\x97\xa5\xe6\x9c\xac <b>bold</b>"), std::string::npos) << text;
    EXPECT_NE(text.find("</html>"), std::string::npos) << text;
    // The document's CR LF line ends stay.
    EXPECT_NE(text.find("</head>\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("generator"), std::string::npos) << "the option file asks for no tidy mark:\n"
                                                         << text;
    EXPECT_NE(m_pFrame->m_toolOutput.find("missing </b>"), std::string::npos) << m_pFrame->m_toolOutput;
    // One undo gives the text back.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(EditorText(ed), "<title>Caf\xc3\xa9</title><p>\xe6\x97\xa5\xe6\x9c\xac <b>bold");
}

// A run from the end of a long line (the view scrolled to its right) shows
// the repaired text where the caret now is, not an empty stretch of window.
TEST_F(TidyViewTest, TheRepairedTextIsShownWhereTheCaretIs)
{
    CDoodleView* pView = NewView("<title>t</title><p>" + std::string(3000, 'x') + " end|");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    PumpMessages();
    ASSERT_GT(ed.Call(SCI_GETXOFFSET), 0) << "the caret at the end of the long line scrolls the view";
    Command(ID_TOOLS_TIDY_HTML);
    PumpMessages();
    ASSERT_NE(EditorText(ed).find("<!DOCTYPE html>"), std::string::npos);
    const Sci_Position nCaret = ed.GetCurrentPos();
    const int nX = (int)ed.Call(SCI_POINTXFROMPOSITION, 0, nCaret);
    CRect rc;
    ed.GetClientRect(&rc);
    EXPECT_GE(nX, 0) << "caret at " << nCaret << ", view scrolled by " << ed.Call(SCI_GETXOFFSET);
    EXPECT_LT(nX, rc.Width());
    const Sci_Position nLine = ed.Call(SCI_LINEFROMPOSITION, nCaret);
    const Sci_Position nFirst = ed.Call(SCI_GETFIRSTVISIBLELINE);
    EXPECT_GE(nLine, nFirst);
    EXPECT_LT(nLine, nFirst + ed.Call(SCI_LINESONSCREEN));
}

// The repaired text keeps the caret where the user was working: at the same
// text when what is before or after it did not change, else on the same
// line and column; one undo gives the page back.
TEST_F(TidyViewTest, TheCaretStaysWhereTheUserWasWorking)
{
    struct Case {
        const char* name;
        const char* marked;
        const char* before; // the text that ends at the caret ("" to skip)
        const char* after;  // the text that starts at the caret ("" to skip)
        int nLine;          // the caret's line when it lay in what changed (-1 to skip)
    } cases[] = {
        {"in the unchanged end", "<TITLE>t</TITLE>\r\n<p>one</p>\r\n<p>tw|o</p>\r\n</body>\r\n</html>\r\n", "",
         "o</p>\r\n</body>\r\n</html>", -1},
        {"in the unchanged start",
         "<!DOCTYPE html>\r\n<html>\r\n<he|ad>\r\n<title>t</title>\r\n</head>\r\n<body>\r\n<p>one<p>two\r\n</body>\r\n</"
         "html>\r\n",
         "<!DOCTYPE html>\r\n<html>\r\n<he", "", -1},
        {"in what changed", "<title>t</title><p>one\r\n<p>two\r\n<p>thr|ee\r\n", "", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDoodleView* pView = NewView(c.marked);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        const std::string original = EditorText(ed);
        const Sci_Position nColumn = ed.Call(SCI_GETCOLUMN, (uptr_t)ed.GetCurrentPos());
        Command(ID_TOOLS_TIDY_HTML);
        const std::string text = EditorText(ed);
        ASSERT_NE(text, original);
        ASSERT_NE(text.find("<!DOCTYPE html>"), std::string::npos) << text;
        const size_t nCaret = (size_t)ed.GetCurrentPos();
        EXPECT_EQ(ed.Call(SCI_GETANCHOR), (Sci_Position)nCaret);
        const std::string shown = text.substr(0, nCaret) + "|" + text.substr(nCaret);
        const std::string before = c.before, after = c.after;
        if (!before.empty()) {
            EXPECT_EQ(text.substr(0, nCaret), before) << shown;
        }
        if (!after.empty()) {
            EXPECT_EQ(text.compare(nCaret, after.size(), after), 0) << shown;
        }
        if (c.nLine >= 0) {
            EXPECT_EQ(ed.LineFromPosition((Sci_Position)nCaret), c.nLine) << shown;
            const Sci_Position nLineLength =
                ed.Call(SCI_GETLINEENDPOSITION, (uptr_t)c.nLine) - ed.Call(SCI_POSITIONFROMLINE, (uptr_t)c.nLine);
            EXPECT_EQ(ed.Call(SCI_GETCOLUMN, (uptr_t)nCaret), std::min(nColumn, nLineLength)) << shown;
        }
        // The repair is one step to undo.
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(EditorText(ed), original);
        EXPECT_FALSE(ed.Call(SCI_CANUNDO));
    }
}

// Bookmarks go with their lines too: a line of the unchanged end keeps its
// bookmark wherever the line now is, one in what changed stays on the same
// line number; none piles up on the first line.
TEST_F(TidyViewTest, BookmarksStayWithTheirLines)
{
    CDoodleView* pView = NewView("<TITLE>t</TITLE>\r\n<p>one</p>\r\n<p>two</p>\r\n</body>\r\n</html>\r\n|");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    for (int nLine : {1, 2, 3})
        ed.Call(SCI_MARKERADD, (uptr_t)nLine, CMFCScintilla::BOOKMARK_MARKER);
    Command(ID_TOOLS_TIDY_HTML);
    const std::string text = EditorText(ed);
    ASSERT_NE(text.find("<!DOCTYPE html>"), std::string::npos) << text;
    std::vector<std::string> marked;
    for (Sci_Position nLine = ed.Call(SCI_MARKERNEXT, 0, CMFCScintilla::BOOKMARK_MASK); nLine >= 0;
         nLine = ed.Call(SCI_MARKERNEXT, (uptr_t)nLine + 1, CMFCScintilla::BOOKMARK_MASK)) {
        const Sci_Position nStart = ed.Call(SCI_POSITIONFROMLINE, (uptr_t)nLine);
        const Sci_Position nEnd = ed.Call(SCI_GETLINEENDPOSITION, (uptr_t)nLine);
        marked.push_back(std::to_string(nLine) + ": " + text.substr((size_t)nStart, (size_t)(nEnd - nStart)));
    }
    EXPECT_EQ(marked, (std::vector<std::string>{"1: <html>", "7:   <p>two</p>", "8: </body>"})) << text;
}

TEST_F(TidyViewTest, XhtmlCleanWritesXhtml)
{
    CDoodleView* pView = NewView("<title>t</title><p>a<br>b|");
    ASSERT_NE(pView, nullptr);
    Command(ID_TOOLS_TIDY_XHTML);
    std::string text = EditorText(pView->GetEditor());
    EXPECT_NE(text.find("xmlns=\"http://www.w3.org/1999/xhtml\""), std::string::npos) << text;
    EXPECT_NE(text.find("<br />"), std::string::npos) << text;
}

TEST_F(TidyViewTest, XmlPrettyPrintIndentsXmlWithAndWithoutItsOptionFile)
{
    for (bool bWithFile : {true, false}) {
        SCOPED_TRACE(bWithFile ? "with the option file" : "without the option file");
        if (!bWithFile) {
            ASSERT_TRUE(DeleteFileA(GetTidyOptionFilePath(TIDY_XML_PRETTY)));
        }
        CDoodleView* pView = NewView("<a><b x=\"1\">\xc3\xa9</b><c/></a>|");
        ASSERT_NE(pView, nullptr);
        Command(ID_TOOLS_TIDY_XML);
        std::string text = EditorText(pView->GetEditor());
        // XML stays XML: no html, head or body is added.
        EXPECT_EQ(text.find("<html"), std::string::npos) << text;
        EXPECT_NE(text.find("<a>\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("<b x=\"1\">\xc3\xa9</b>"), std::string::npos) << text;
        EXPECT_NE(text.find("<c />"), std::string::npos) << text;
    }
}

TEST_F(TidyViewTest, FailedOrEmptyRunsLeaveTheDocumentAndSaySo)
{
    // Text Tidy cannot take whole (a NUL inside) and an empty XML document.
    struct Case {
        const char* name;
        std::string text;
        UINT id;
    } cases[] = {
        {"nul inside", std::string("<p>a\0b</p>", 10), ID_TOOLS_TIDY_HTML},
        {"empty xml", "", ID_TOOLS_TIDY_XML},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDoodleView* pView = NewView("");
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        ed.AddText(c.text.data(), (Sci_Position)c.text.size());
        ed.SetSavePoint();
        m_pFrame->m_toolOutput.clear();
        Command(c.id);
        EXPECT_EQ(EditorText(ed), c.text);
        EXPECT_FALSE(ed.Call(SCI_GETMODIFY));
        EXPECT_NE(m_pFrame->m_toolOutput.find("left as it was"), std::string::npos) << m_pFrame->m_toolOutput;
    }
    // A read-only document is not replaced either.
    CDoodleView* pView = NewView("<p>x|");
    pView->GetEditor().SetReadOnly(TRUE);
    Command(ID_TOOLS_TIDY_HTML);
    EXPECT_EQ(EditorText(pView->GetEditor()), "<p>x");
    EXPECT_NE(m_pFrame->m_toolOutput.find("read-only"), std::string::npos) << m_pFrame->m_toolOutput;
}

TEST_F(TidyViewTest, XmlCheckReportsInTheToolWindow)
{
    CDoodleView* pView = NewView("<a>\r\n<b></c>\r\n</a>|");
    ASSERT_NE(pView, nullptr);
    Command(ID_TOOLS_XML_CHECK);
    EXPECT_EQ(m_pFrame->m_toolOutput.rfind("Line: 2 Col: ", 0), 0u) << m_pFrame->m_toolOutput;
    pView->GetEditor().ReplaceAllText("<a><b/></a>");
    Command(ID_TOOLS_XML_CHECK);
    EXPECT_EQ(m_pFrame->m_toolOutput, "** document is well formed **");
}

// ---------------------------------------------------------------------------
// Macros: record through the naming dialog, stop (stored in macros.xml),
// play through the macro dialog.

TEST_F(TextCommandsTest, MacroRecordStopAndPlay)
{
    ASSERT_TRUE(EnsureAppDataFolders());
    ::DeleteFileA(GetMacroFilePath());
    qmtest::MessageBoxRecorder boxes;
    CDoodleView* pView = NewView("|");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    EXPECT_TRUE(State(pView, ID_MACRO_RECORD).m_bEnabled);
    EXPECT_TRUE(State(pView, ID_MACRO_PLAY).m_bEnabled);
    EXPECT_FALSE(State(pView, ID_MACRO_STOP).m_bEnabled);
    {
        dlgtest::ModalScript script({[&] {
            HWND h = dlgtest::FindDialog("New Macro");
            if (h == NULL)
                return false;
            SetDlgItemTextA(h, IDC_NEW_MACRO_NAME, "shout");
            dlgtest::Click(h, IDOK);
            return true;
        }});
        Command(ID_MACRO_RECORD);
        EXPECT_TRUE(script.Finished());
    }
    ASSERT_TRUE(pView->IsRecordingMacro());
    EXPECT_FALSE(State(pView, ID_MACRO_RECORD).m_bEnabled);
    EXPECT_FALSE(State(pView, ID_MACRO_PLAY).m_bEnabled);
    EXPECT_TRUE(State(pView, ID_MACRO_STOP).m_bEnabled);
    ed.SetFocus();
    Type(ed, "hey");
    Command(ID_EDIT_SELECT_ALL);
    Command(ID_EDIT_UPPER_CASE);
    Command(ID_MACRO_STOP);
    EXPECT_FALSE(pView->IsRecordingMacro());
    ASSERT_EQ(EditorText(ed), "HEY");
    std::vector<CString> names = CMacroStore::ListMacroNames(GetMacroFilePath());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(std::string(names[0]), "shout");

    // Played in a new document, the steps type and upper-case again.
    CDoodleView* pOther = NewView("|");
    ASSERT_NE(pOther, nullptr);
    {
        dlgtest::ModalScript script({[&] {
            HWND h = dlgtest::FindDialog("Macros");
            if (h == NULL)
                return false;
            dlgtest::SelectLine(h, IDC_MACRO_LIST, 0);
            dlgtest::Click(h, IDC_MACRO_RUN);
            return true;
        }});
        Command(ID_MACRO_PLAY);
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(EditorText(pOther->GetEditor()), "HEY");
    EXPECT_TRUE(boxes.Texts().empty());
}

// A document closed while its macro is still being recorded keeps the macro:
// it is stored as Stop Recording would have stored it, and plays elsewhere.
TEST_F(TextCommandsTest, MacroRecordingIsKeptWhenItsDocumentCloses)
{
    ASSERT_TRUE(EnsureAppDataFolders());
    ::DeleteFileA(GetMacroFilePath());
    qmtest::MessageBoxRecorder boxes;
    CDoodleView* pView = NewView("|");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    ed.SetFocus();
    pView->StartMacroRecording("unfinished");
    Type(ed, "hi");
    CloseDiscarding(pView);

    std::vector<CString> names = CMacroStore::ListMacroNames(GetMacroFilePath());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(std::string(names[0]), "unfinished");
    CMacroStore macro;
    ASSERT_TRUE(macro.LoadMacro("unfinished", GetMacroFilePath()));
    CDoodleView* pOther = NewView("x|");
    ASSERT_NE(pOther, nullptr);
    pOther->PlayMacro(macro);
    EXPECT_EQ(Show(pOther->GetEditor()), "xhi|");
    EXPECT_TRUE(boxes.Texts().empty());
    CloseDiscarding(pOther);
}

// Lines typed while recording are indented as typing indents them, and a
// played macro indents its lines the same way where it plays: the caret move
// of the indentation is not recorded as a place in the recorded text.
TEST_F(TextCommandsTest, MacroOfTypedLinesIndentsWhereItPlays)
{
    struct Case {
        const char* name;
        const char* before;   // marked text: the caret where recording starts
        const char* keys;     // typed ('\n' presses Enter)
        const char* recorded; // marked text after recording
        Sci_Position playAt;  // caret where the macro plays (in recorded)
        const char* played;   // marked text after playing
    } cases[] = {
        {"new line keeps the indentation", "void f()\r\n{\r\n    int a;|\r\n    int b;\r\n}", "\nx;",
         "void f()\r\n{\r\n    int a;\r\n    x;|\r\n    int b;\r\n}", 43,
         "void f()\r\n{\r\n    int a;\r\n    x;\r\n    int b;\r\n    x;|\r\n}"},
        {"new line after an opening brace nests", "if (a) {|\r\n}\r\n        while (b) {\r\n        }", "\nx;",
         "if (a) {\r\n    x;|\r\n}\r\n        while (b) {\r\n        }", 40,
         "if (a) {\r\n    x;\r\n}\r\n        while (b) {\r\n            x;|\r\n        }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::MessageBoxRecorder boxes;
        CDoodleView* pView = NewView(c.before);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        ed.SetFocus();
        pView->StartMacroRecording("lines");
        Type(ed, c.keys);
        pView->StopMacroRecording();
        ASSERT_EQ(Show(ed), c.recorded);

        EXPECT_EQ(PlayAt(pView, c.playAt), c.played);
        EXPECT_TRUE(boxes.Texts().empty());
        CloseDiscarding(pView);
    }
}

// Enter in a macro is recorded as the line end of the document it was
// pressed in; played in a document of the other kind it puts that document's
// line end, as Enter would there: a Windows file gets no bare "\n" line, a
// Unix one no "\r\n".
TEST_F(TextCommandsTest, MacroLineBreakTakesTheLineEndOfWhereItPlays)
{
    struct Case {
        const char* name;
        int recordEol;      // line ends of the document it is recorded in
        const char* before; // marked text it is recorded in
        int playEol;        // line ends of the document it plays in
        const char* playIn; // marked text it plays in
        const char* played; // marked text after playing
    } cases[] = {
        {"Unix to Windows", SC_EOL_LF, "x\n|", SC_EOL_CRLF, "y\r\n|", "y\r\na\r\nb|"},
        {"Windows to Unix", SC_EOL_CRLF, "x\r\n|", SC_EOL_LF, "y\n|", "y\na\nb|"},
        {"Windows to Windows", SC_EOL_CRLF, "x\r\n|", SC_EOL_CRLF, "y\r\n|", "y\r\na\r\nb|"},
        {"Unix to Unix", SC_EOL_LF, "x\n|", SC_EOL_LF, "y\n|", "y\na\nb|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::MessageBoxRecorder boxes;
        CDoodleView* pView = NewView(c.before);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        ed.SetEOLMode(c.recordEol);
        ed.SetFocus();
        pView->StartMacroRecording("eol");
        Type(ed, "a\nb");
        pView->StopMacroRecording();
        const std::string eol = c.recordEol == SC_EOL_LF ? "\n" : "\r\n";
        ASSERT_EQ(Show(ed), std::string(Parse(c.before).text) + "a" + eol + "b|");

        CDoodleView* pOther = NewView(c.playIn);
        ASSERT_NE(pOther, nullptr);
        pOther->GetEditor().SetEOLMode(c.playEol);
        pOther->PlayMacro(pView->GetMacro());
        EXPECT_EQ(Show(pOther->GetEditor()), c.played);
        EXPECT_TRUE(boxes.Texts().empty());
        CloseDiscarding(pOther);
        CloseDiscarding(pView);
    }
}

// A macro of a menu command acts on the line where it plays, as the command
// would there, not on the line where it was recorded.
TEST_F(TextCommandsTest, MacroOfALineCommandActsWhereItPlays)
{
    struct Case {
        const char* name;
        UINT id;
        const char* before;  // marked text: the caret where it is recorded
        Sci_Position playAt; // caret where the macro plays (after recording)
        const char* played;  // marked text after playing
    } cases[] = {
        {"Indent Right", ID_EDIT_INDENT_RIGHT, "on|e\r\ntwo\r\nthree", 16, "    one\r\ntwo\r\n    |three"},
        {"Indent Left", ID_EDIT_INDENT_LEFT, "    on|e\r\n    two\r\n    three", 20,
         "one\r\n    two\r\n|three"},
        {"Comment", ID_EDIT_COMMENT, "on|e\r\ntwo\r\nthree", 15, "// one\r\ntwo\r\n// th|ree"},
        {"Uncomment", ID_EDIT_UNCOMMENT, "// on|e\r\n// two\r\n// three", 18, "one\r\n// two\r\nth|ree"},
        {"Delete Word", ID_EDIT_DELETE_WORD, "al|pha beta\r\ngamma delta", 9, " beta\r\n| delta"},
        {"Select Word", ID_EDIT_SELECT_WORD, "al|pha beta\r\ngamma", 14, "alpha beta\r\n^gamma|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::MessageBoxRecorder boxes;
        CDoodleView* pView = NewView(c.before);
        ASSERT_NE(pView, nullptr);
        pView->StartMacroRecording("line");
        Command(c.id);
        pView->StopMacroRecording();

        EXPECT_EQ(PlayAt(pView, c.playAt), c.played);
        EXPECT_TRUE(boxes.Texts().empty());
        CloseDiscarding(pView);
    }
}

// Typing recorded in a macro plays as the typing was done: over a rectangular
// selection it goes into the caret's line alone and the other lines keep their
// text, and in overtype mode it writes over the characters after the caret (a
// line end stays). The played text is the one typing by hand gave.
TEST_F(TextCommandsTest, MacroOfTypingPlaysAsTyped)
{
    struct Case {
        const char* name;
        const char* before;         // marked text: the caret where it is recorded and played
        std::vector<int> commands;  // sent before typing
        const char* keys;           // typed
        std::vector<int> after;     // sent after typing
        const char* typed;          // marked text after typing by hand
    } cases[] = {
        {"over a rectangle", "|int a;\r\nint b;\r\nint c;",
         {SCI_CHARRIGHTRECTEXTEND, SCI_CHARRIGHTRECTEXTEND, SCI_CHARRIGHTRECTEXTEND, SCI_LINEDOWNRECTEXTEND,
          SCI_LINEDOWNRECTEXTEND},
         "long", {}, "int a;\r\nint b;\r\nlong| c;"},
        {"in a thin rectangle", "|int a;\r\nint b;\r\nint c;", {SCI_LINEDOWNRECTEXTEND, SCI_LINEDOWNRECTEXTEND},
         "X", {}, "int a;\r\nint b;\r\nX|int c;"},
        {"in overtype mode", "    |int gamma;", {SCI_EDITTOGGLEOVERTYPE}, "ZZ", {SCI_EDITTOGGLEOVERTYPE},
         "    ZZ|t gamma;"},
        {"in overtype mode at a line end", "ab|\r\ncd", {SCI_EDITTOGGLEOVERTYPE}, "xyz", {SCI_EDITTOGGLEOVERTYPE},
         "abxyz|\r\ncd"},
        {"in overtype mode over a selection", "^ab|cd", {SCI_EDITTOGGLEOVERTYPE}, "X", {SCI_EDITTOGGLEOVERTYPE},
         "X|cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::MessageBoxRecorder boxes;
        CDoodleView* pView = NewView(c.before);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        ed.SetFocus();
        pView->StartMacroRecording("typed");
        for (int nMsg : c.commands)
            ed.Call((UINT)nMsg);
        Type(ed, c.keys);
        for (int nMsg : c.after)
            ed.Call((UINT)nMsg);
        pView->StopMacroRecording();
        ASSERT_EQ(Show(ed), c.typed);

        // Played in another document with the same text.
        CDoodleView* pOther = NewView(c.before);
        ASSERT_NE(pOther, nullptr);
        pOther->PlayMacro(pView->GetMacro());
        EXPECT_EQ(Show(pOther->GetEditor()), c.typed);
        EXPECT_EQ(pOther->GetEditor().Call(SCI_GETOVERTYPE), 0);
        EXPECT_TRUE(boxes.Texts().empty());
        CloseDiscarding(pOther);
        CloseDiscarding(pView);
    }
}

// A search or replacement recorded in a macro (Find Next, Find Previous, the
// Find dialog with its options, the Replace dialog's Replace and Replace All)
// searches again where the macro plays, and what was typed over the match goes
// over the match found there. A search that finds nothing there says so and
// ends the playing: the typing meant for a match is not done at the caret.
TEST_F(TextCommandsTest, MacroOfASearchSearchesAgainWhereItPlays)
{
    enum How { FIND_NEXT, FIND_PREVIOUS, FIND_DIALOG, REPLACE, REPLACE_ALL, REPLACE_ALL_REGEX };
    struct Case {
        const char* name;
        How how;
        const char* before;   // marked text: the selection where recording starts
        const char* recorded; // marked text after the search and typing "2"
        const char* playIn;   // marked text the macro plays in
        const char* played;   // marked text after playing
        bool miss;            // the played search finds nothing
    } cases[] = {
        {"Find Next", FIND_NEXT, "one ^two|\r\none two\r\none two", "one two\r\none 2|\r\none two",
         "|one two\r\none 2\r\none two", "one 2|\r\none 2\r\none two", false},
        {"Find Previous", FIND_PREVIOUS, "one two\r\none two\r\none ^two|", "one two\r\none 2|\r\none two",
         "one two\r\none 2\r\none two|", "one two\r\none 2\r\none 2|", false},
        {"Find dialog, match case", FIND_DIALOG, "|Two two\r\ntwo Two", "2| two\r\ntwo Two", "2| two\r\ntwo Two",
         "2 two\r\ntwo 2|", false},
        {"Replace", REPLACE, "|one two\r\none two\r\none two", "one 2\r\none 2|\r\none two",
         "|ten two\r\nsix two\r\nten", "ten 2\r\nsix 2|\r\nten", false},
        {"Replace All", REPLACE_ALL, "|a-b-c", "a+b+2|c", "|x-y\r\n-", "x+y\r\n+2|", false},
        {"Replace All, regular expression", REPLACE_ALL_REGEX, "|a1b22", "a#b#2|", "|333c", "#2|c", false},
        {"nothing found", FIND_NEXT, "one ^two|", "one 2|", "|one 2", "|one 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::MessageBoxRecorder boxes;
        CDoodleView* pView = NewView(c.before);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        ed.SetFocus();
        pView->StartMacroRecording("search");
        // The keys run the view's commands; the dialogs ask the view as the
        // frame does for them.
        switch (c.how) {
        case FIND_NEXT:
            Command(ID_SEARCH_FIND_NEXT);
            break;
        case FIND_PREVIOUS:
            Command(ID_SEARCH_FIND_PREVIOUS);
            break;
        case FIND_DIALOG:
            pView->SetSearchFlags(TRUE, FALSE, FALSE);
            ASSERT_GE(pView->FindText("Two", FALSE, TRUE), 0);
            break;
        case REPLACE:
            pView->SetSearchFlags(FALSE, FALSE, FALSE);
            ASSERT_GE(pView->ReplaceAndFindNext("two", "2", FALSE, -1), 0);
            ASSERT_GE(pView->ReplaceAndFindNext("two", "2", FALSE, 0), 0);
            break;
        case REPLACE_ALL:
            pView->SetSearchFlags(FALSE, FALSE, FALSE);
            ASSERT_EQ(pView->ReplaceAll("-", "+", FALSE, FALSE), 2);
            break;
        case REPLACE_ALL_REGEX:
            pView->SetSearchFlags(FALSE, FALSE, TRUE);
            ASSERT_EQ(pView->ReplaceAll("[0-9]+", "#", FALSE, TRUE), 2);
            break;
        }
        Type(ed, "2");
        pView->StopMacroRecording();
        ASSERT_EQ(Show(ed), c.recorded);
        ASSERT_TRUE(boxes.Texts().empty());

        // Played in another text, with no search options of its own.
        Marked m = Parse(c.playIn);
        ed.ReplaceAllText(m.text.c_str());
        ed.SetSel(m.anchor, m.caret);
        pView->SetSearchFlags(FALSE, FALSE, FALSE);
        pView->PlayMacro(pView->GetMacro());
        EXPECT_EQ(Show(ed), c.played);
        EXPECT_EQ(boxes.Texts().size(), c.miss ? 1u : 0u);
        EXPECT_FALSE(pView->IsPlayingMacro());
        CloseDiscarding(pView);
    }
}

// Mark All recorded in a macro (the Find dialog's button) bookmarks the
// matches again where the macro plays, with the options it was recorded with;
// where nothing matches it marks nothing and the steps after it still play.
TEST_F(TextCommandsTest, MacroOfMarkAllMarksWhereItPlays)
{
    struct Case {
        const char* name;
        const char* playIn;          // marked text the macro plays in
        std::vector<int> bookmarks;  // lines marked after playing
        const char* played;          // marked text after playing
    } cases[] = {
        {"matches", "Two\r\nx\r\ntwo two|", {2}, "Two\r\nx\r\ntwo two!|"},
        {"no match", "none|", {}, "none!|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::MessageBoxRecorder boxes;
        CDoodleView* pView = NewView("one two\r\nTwo\r\ntwo|");
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        ed.SetFocus();
        pView->StartMacroRecording("mark");
        pView->SetSearchFlags(TRUE, FALSE, FALSE);
        ASSERT_EQ(pView->MarkAll("two"), 1);
        Type(ed, "!");
        pView->StopMacroRecording();
        ASSERT_EQ(Bookmarks(ed), (std::vector<int>{0, 2}));
        ASSERT_EQ(Show(ed), "one two\r\nTwo\r\ntwo!|");

        CDoodleView* pOther = NewView(c.playIn);
        ASSERT_NE(pOther, nullptr);
        pOther->SetSearchFlags(FALSE, FALSE, FALSE);
        pOther->PlayMacro(pView->GetMacro());
        EXPECT_EQ(Bookmarks(pOther->GetEditor()), c.bookmarks);
        EXPECT_EQ(Show(pOther->GetEditor()), c.played);
        EXPECT_TRUE(boxes.Texts().empty());
        CloseDiscarding(pOther);
        CloseDiscarding(pView);
    }
}

// Searches a macro plays go through the editor's guard: one with a regular
// expression that would run away on a long line ends the playing with
// "pattern too complex" (the text unchanged, the steps after it not played);
// others find what the component finds and select it as it does.
TEST_F(TextCommandsTest, MacroSearchesGoThroughTheGuard)
{
    const std::string longLine(30000, 'a');
    struct Case {
        const char* name;
        std::string text;
        UINT msg;          // SCI_SEARCHNEXT, SCI_SEARCHPREV or SCI_SEARCHINTARGET
        std::string pattern;
        bool tooComplex;
        Sci_Position caret, anchor; // the selection after a search that was not given up
    } cases[] = {
        {"runaway forward", longLine + "\r\nx", SCI_SEARCHNEXT, ".*.*.*b$", true, 0, 0},
        {"runaway backward", longLine + "\r\nx", SCI_SEARCHPREV, ".*.*.*b$", true, 0, 0},
        {"runaway in the target", longLine + "\r\nx", SCI_SEARCHINTARGET, ".*.*.*b$", true, 0, 0},
        {"found forward", "one two two", SCI_SEARCHNEXT, "t[a-z]o", false, 4, 7},
        {"nothing found", "one two", SCI_SEARCHNEXT, "z+", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::MessageBoxRecorder boxes;
        CDoodleView* pView = NewView("|");
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        ed.ReplaceAllText(c.text.c_str());
        ed.SetSel(0, 0);
        CMacroStore macro;
        if (c.msg == SCI_SEARCHINTARGET) {
            macro.AddStep(SCI_SETSEARCHFLAGS, SCFIND_REGEXP, 0);
            macro.AddStep(SCI_TARGETWHOLEDOCUMENT, 0, 0);
            macro.AddStep(SCI_SEARCHINTARGET, c.pattern.size(), (LPARAM)c.pattern.c_str());
        } else {
            if (c.msg == SCI_SEARCHPREV)
                macro.AddStep(SCI_DOCUMENTEND, 0, 0);
            macro.AddStep(SCI_SEARCHANCHOR, 0, 0);
            macro.AddStep(c.msg, SCFIND_REGEXP, (LPARAM)c.pattern.c_str());
        }
        macro.AddStep(SCI_REPLACESEL, 0, (LPARAM) "!");
        {
            qmtest::WallLimit limit(std::string("playing ") + c.name, std::chrono::seconds(120));
            pView->PlayMacro(macro);
        }
        EXPECT_FALSE(pView->IsPlayingMacro());
        if (c.tooComplex) {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts()[0], CMFCScintilla::kPatternTooComplex);
            EXPECT_EQ(EditorText(ed), c.text) << "the steps after it are not played";
            continue;
        }
        EXPECT_TRUE(boxes.Texts().empty());
        std::string expect = c.text;
        expect.replace((size_t)std::min(c.caret, c.anchor), (size_t)std::abs(c.anchor - c.caret), "!");
        EXPECT_EQ(EditorText(ed), expect);
    }
}

// A long macro plays on while the window answers: messages are handled
// during it, Stop is offered and ends it there.
TEST_F(TextCommandsTest, ALongMacroAnswersAndStops)
{
    qmtest::MessageBoxRecorder boxes;
    CDoodleView* pView = NewView("|");
    ASSERT_NE(pView, nullptr);
    const int kSteps = 100000;
    CMacroStore macro;
    for (int i = 0; i < kSteps; ++i)
        macro.AddStep(SCI_ADDTEXT, 1, (LPARAM) "x");
    static CDoodleView* s_pView;
    static bool s_bStopOffered, s_bAnswered;
    s_pView = pView;
    s_bStopOffered = s_bAnswered = false;
    const UINT_PTR nTimer = ::SetTimer(NULL, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
        if (s_bAnswered || !s_pView->IsPlayingMacro())
            return;
        s_bAnswered = true;
        CTestCmdUI state;
        state.m_nID = ID_MACRO_STOP;
        state.DoUpdate(s_pView, TRUE);
        s_bStopOffered = state.m_bEnabled != FALSE;
        s_pView->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MACRO_STOP, 0), 0);
    });
    {
        qmtest::WallLimit limit("playing a macro of 100,000 steps", std::chrono::seconds(300));
        pView->PlayMacro(macro);
    }
    ::KillTimer(NULL, nTimer);
    EXPECT_TRUE(s_bAnswered) << "no message was handled while the macro played";
    EXPECT_TRUE(s_bStopOffered);
    EXPECT_FALSE(pView->IsPlayingMacro());
    const size_t nPlayed = EditorText(pView->GetEditor()).size();
    EXPECT_GT(nPlayed, 0u);
    EXPECT_LT(nPlayed, (size_t)kSteps) << "Stop ended the playing";
    EXPECT_TRUE(boxes.Texts().empty());
}

// The editing component tells no position with its caret updates: the view
// reads the caret and reports the place for the navigation history.
TEST_F(TextCommandsTest, CaretUpdatesReportTheCaretPlace)
{
    CDoodleView* pView = NewView("one\r\ntwo|");
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    PumpMessages();
    m_pFrame->m_places.clear();
    ed.SetSel(2, 2);
    PumpMessages();
    ed.SetSel(6, 6);
    PumpMessages();
    std::vector<long long> places;
    for (const auto& place : m_pFrame->m_places) {
        EXPECT_EQ(place.first, pView->GetSafeHwnd());
        if (places.empty() || places.back() != place.second)
            places.push_back(place.second);
    }
    EXPECT_EQ(places, (std::vector<long long>{2, 6}));
}

} // namespace



// A macro stored in the macro file and read back plays as the recording went:
// letters beyond ASCII, Tab and Shift+Tab over selected lines, word moves,
// typed markup characters, a tab and Enter, and a regular-expression Replace
// All whose replacement holds a group and a tab.
TEST_F(TextCommandsTest, MacroReadBackFromItsFilePlaysAsRecorded)
{
    ASSERT_TRUE(EnsureAppDataFolders());
    const CString path = GetAppDataFolder() + "\\roundtrip_macros.xml";
    ::DeleteFileA(path);
    qmtest::MessageBoxRecorder boxes;
    const char* before = "|int a;\r\nint b;\r\nint c;\r\n";
    CDoodleView* pView = NewView(before);
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    ed.SetFocus();
    pView->StartMacroRecording("round trip");
    ::SendMessageW(ed.GetSafeHwnd(), WM_CHAR, 0x00E9, 1); // e acute
    ed.Call(SCI_REPLACESEL, 0, (sptr_t) "\xE4\xB8\xAD"); // a CJK letter, as typing records it
    ed.Call(SCI_LINEDOWNEXTEND);
    ed.Call(SCI_LINEDOWNEXTEND);
    ed.Call(SCI_TAB);
    ed.Call(SCI_BACKTAB);
    ed.Call(SCI_TAB);
    ed.Call(SCI_WORDRIGHT);
    Type(ed, "x<&\"'\t y\n");
    pView->SetSearchFlags(FALSE, FALSE, TRUE);
    ASSERT_EQ(pView->ReplaceAll("\\(i\\)nt", "\\1N\tT", FALSE, TRUE), 3);
    pView->StopMacroRecording();
    const std::string recorded = Show(ed);
    ASSERT_NE(recorded.find("\xC3\xA9\xE4\xB8\xAD"), std::string::npos) << recorded;
    ASSERT_TRUE(pView->GetMacro().SaveMacro(path, NULL));

    CMacroStore loaded;
    ASSERT_TRUE(loaded.LoadMacro("round trip", path));
    CDoodleView* pOther = NewView(before);
    ASSERT_NE(pOther, nullptr);
    pOther->PlayMacro(loaded);
    EXPECT_EQ(Show(pOther->GetEditor()), recorded);
    EXPECT_TRUE(boxes.Texts().empty());
    CloseDiscarding(pOther);
    CloseDiscarding(pView);
    ::DeleteFileA(path);
}

// A macro played in a read-only document changes nothing there: typing, the
// line, case, indentation, comment, tab and trailing-blank commands, the
// insertions, Tab over selected lines and Replace All.
TEST_F(TextCommandsTest, MacroPlayedInAReadOnlyDocumentChangesNothing)
{
    qmtest::MessageBoxRecorder boxes;
    const char* before = "|int a;  \r\n\tint b;\r\nint    c;\r\n";
    CDoodleView* pView = NewView(before);
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    ed.SetFocus();
    pView->StartMacroRecording("edits");
    Type(ed, "q");
    for (UINT id : {ID_EDIT_COMMENT, ID_EDIT_UNCOMMENT, ID_EDIT_INDENT_RIGHT, ID_EDIT_INDENT_LEFT, ID_EDIT_TABS_TO_SPACES,
                    ID_EDIT_SPACES_TO_TABS, ID_EDIT_TRIM_TRAILING, ID_EDIT_INSERT_DATE, ID_EDIT_INSERT_FILENAME,
                    ID_EDIT_DELETE_WORD, ID_EDIT_UPPER_CASE, ID_EDIT_DELETE_LINE, ID_EDIT_CUT_APPEND})
        Command(id);
    ed.Call(SCI_LINEDOWNEXTEND);
    ed.Call(SCI_TAB);
    pView->SetSearchFlags(FALSE, FALSE, FALSE);
    pView->ReplaceAll("int", "long", FALSE, FALSE);
    pView->StopMacroRecording();
    ASSERT_NE(EditorText(ed), Parse(before).text);

    CDoodleView* pOther = NewView(before);
    ASSERT_NE(pOther, nullptr);
    pOther->GetEditor().SetReadOnly(TRUE);
    pOther->PlayMacro(pView->GetMacro());
    EXPECT_EQ(EditorText(pOther->GetEditor()), Parse(before).text);
    EXPECT_FALSE(pOther->IsPlayingMacro());
    pOther->GetEditor().SetReadOnly(FALSE);
    CloseDiscarding(pOther);
    CloseDiscarding(pView);
}

// Go To Line recorded in a macro, played where the line lies inside a folded
// block, opens the fold as the command does: the caret is not left on a line
// the user cannot see (a bookmark toggled or a line deleted there next would
// be out of sight).
TEST_F(TextCommandsTest, MacroOfGoToLineShowsTheLineWhereItPlays)
{
    const char* before = "|int f()\r\n{\r\n    int a;\r\n    return a;\r\n}\r\nint b;\r\n";
    qmtest::MessageBoxRecorder boxes;
    CDoodleView* pView = NewView(before);
    ASSERT_NE(pView, nullptr);
    CMFCScintilla& ed = pView->GetEditor();
    ed.SetFocus();
    pView->StartMacroRecording("go to");
    {
        dlgtest::ModalScript script({[&] {
            HWND h = dlgtest::FindDialog("Go To Line");
            if (h == NULL)
                return false;
            ::SetDlgItemTextA(h, IDC_GOTO_LINE, "4");
            dlgtest::Click(h, IDOK);
            return true;
        }});
        Command(ID_SEARCH_GOTO);
        EXPECT_TRUE(script.Finished());
    }
    pView->StopMacroRecording();
    const std::string typed = "int f()\r\n{\r\n    int a;\r\n|    return a;\r\n}\r\nint b;\r\n";
    ASSERT_EQ(Show(ed), typed);

    CDoodleView* pOther = NewView(before);
    ASSERT_NE(pOther, nullptr);
    CMFCScintilla& other = pOther->GetEditor();
    other.SetFoldProperties(TRUE);
    other.Call(SCI_COLOURISE, 0, -1);
    ASSERT_TRUE(other.Call(SCI_GETFOLDLEVEL, 1) & SC_FOLDLEVELHEADERFLAG) << "the block is no fold";
    other.Call(SCI_FOLDLINE, 1, SC_FOLDACTION_CONTRACT);
    ASSERT_FALSE(other.Call(SCI_GETLINEVISIBLE, 3));
    pOther->PlayMacro(pView->GetMacro());
    EXPECT_EQ(Show(other), typed);
    EXPECT_TRUE(other.Call(SCI_GETLINEVISIBLE, 3));
    EXPECT_TRUE(boxes.Texts().empty());
    CloseDiscarding(pOther);
    CloseDiscarding(pView);
}

// Cut Line and Copy Line recorded in a macro over lines selected by Shift and
// Down (the selection ends at the start of the next line) play as the command
// does: they take the selected lines, not the unselected line after them too.
TEST_F(TextCommandsTest, MacroOfCutOrCopyLineTakesTheSelectedLines)
{
    struct Case {
        const char* name;
        UINT id;
        const char* after; // the text after recording, and after playing
    } cases[] = {
        {"Cut Line", ID_EDIT_CUT_LINE, "three\r\nfour"},
        {"Copy Line", ID_EDIT_COPY_LINE, "one\r\ntwo\r\nthree\r\nfour"},
    };
    const char* before = "|one\r\ntwo\r\nthree\r\nfour";
    auto clipboard = [] {
        std::string text;
        if (!OpenClipboard(NULL))
            return std::string("(not opened)");
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            text = (const char*)GlobalLock(h);
            GlobalUnlock(h);
        }
        CloseClipboard();
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::MessageBoxRecorder boxes;
        CDoodleView* pView = NewView(before);
        ASSERT_NE(pView, nullptr);
        CMFCScintilla& ed = pView->GetEditor();
        ed.SetFocus();
        pView->StartMacroRecording("lines");
        ed.Call(SCI_LINEDOWNEXTEND);
        ed.Call(SCI_LINEDOWNEXTEND);
        Command(c.id);
        pView->StopMacroRecording();
        ASSERT_EQ(EditorText(ed), c.after);
        const std::string recordedClip = clipboard();
        ASSERT_EQ(recordedClip, "one\r\ntwo\r\n");

        ASSERT_TRUE(OpenClipboard(NULL));
        EmptyClipboard();
        CloseClipboard();
        CDoodleView* pOther = NewView(before);
        ASSERT_NE(pOther, nullptr);
        pOther->PlayMacro(pView->GetMacro());
        EXPECT_EQ(EditorText(pOther->GetEditor()), c.after);
        EXPECT_EQ(clipboard(), recordedClip);
        EXPECT_TRUE(boxes.Texts().empty());
        CloseDiscarding(pOther);
        CloseDiscarding(pView);
    }
}
