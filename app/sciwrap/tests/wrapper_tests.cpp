// CMFCScintilla against real Scintilla windows: the default look, languages,
// search and replace, comments, braces, indentation, bookmarks, the
// clipboard, the find seed and the routing of the component's notifications.
#include "scitest.h"

#include <SciLexer.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "apphelpers.h"
#include <qmtest/mouse.h>
#include <qmtest/qmatedriver.h>
#include <qmtest/walllimit.h>
#include "lexerconfig.h"
#include "regexguard.h"

using scitest::CHostWnd;
using scitest::IDC_EDITOR;

namespace {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateHost());
        CRect rc(0, 0, 600, 340);
        ASSERT_TRUE(editor.Create(CMFCScintilla::kWindowClass, "Editor", WS_CHILD | WS_VISIBLE, rc, &host, IDC_EDITOR));
        editor.SetDefaultLook();
        editor.SetEOLMode(SC_EOL_LF);
        editor.SetTabWidth(4);
        editor.SetUseTabs(FALSE);
    }
    void TearDown() override
    {
        editor.DestroyWindow();
        host.DestroyWindow();
    }

    void SetText(const std::string& text) { editor.Call(SCI_SETTEXT, 0, (sptr_t)text.c_str()); }
    std::string Text()
    {
        Sci_Position n = editor.GetLength();
        std::vector<char> buf((size_t)n + 1, '\0');
        editor.GetText(n + 1, buf.data());
        return std::string(buf.data(), (size_t)n);
    }
    std::string Selected() { return editor.GetSelText().GetString(); }
    std::vector<Sci_Position> Bookmarked()
    {
        std::vector<Sci_Position> lines;
        for (Sci_Position nLine = editor.Call(SCI_MARKERNEXT, 0, CMFCScintilla::BOOKMARK_MASK); nLine >= 0;
             nLine = editor.Call(SCI_MARKERNEXT, (uptr_t)(nLine + 1), CMFCScintilla::BOOKMARK_MASK))
            lines.push_back(nLine);
        return lines;
    }
    // Replace All over a text with bookmarks on the given lines gives the
    // text wanted, keeps the line count and the marks, ends with the caret
    // after the last replacement, and is undone in one step.
    void ReplaceAllKeepingMarks(const std::string& text, const std::vector<Sci_Position>& marks, const char* find,
                                const char* replace, int flags, const std::string& want, int count)
    {
        SetText(text);
        const Sci_Position nLines = editor.GetLineCount();
        for (Sci_Position nLine : marks)
            editor.Call(SCI_MARKERADD, (uptr_t)nLine, CMFCScintilla::BOOKMARK_MARKER);
        editor.EmptyUndoBuffer();
        editor.SetSearchFlags(flags);
        ASSERT_EQ(editor.ReplaceAllMatches(find, replace, FALSE, FALSE), count);
        EXPECT_TRUE(Text() == want) << "the replaced text differs";
        EXPECT_EQ(editor.GetLineCount(), nLines);
        EXPECT_EQ(editor.GetCurrentPos(), (Sci_Position)(want.rfind(replace) + strlen(replace)));
        EXPECT_EQ(Bookmarked(), marks);
        editor.Undo();
        EXPECT_TRUE(Text() == text) << "the undone text differs";
        EXPECT_FALSE(editor.Call(SCI_CANUNDO));
        editor.Call(SCI_MARKERDELETEALL, (uptr_t)-1);
    }

    CHostWnd host;
    CMFCScintilla editor;
};

// --- creation and the default look ---------------------------------------------

TEST_F(EditorTest, CreationFetchesTheDirectFunctionAndHooksTheRuler)
{
    ASSERT_NE(editor.GetDirectFunction(), (SciFnDirect)NULL);
    // The pointer is kept whole on 64-bit (no truncation through a 32-bit type).
    EXPECT_EQ(editor.GetDirectPointer(), (sptr_t)::SendMessageA(editor.m_hWnd, SCI_GETDIRECTPOINTER, 0, 0));
    EXPECT_EQ(COXHookWnd::FindFirstHook(editor.m_hWnd), &editor.GetRuler());
    EXPECT_TRUE(editor.GetRuler().IsHorizontalShown());
    EXPECT_EQ(editor.Call(SCI_GETINDICATORCURRENT), 1);
}

TEST_F(EditorTest, CreationFailsWithoutTheComponentClass)
{
    CMFCScintilla missing;
    CRect rc(0, 0, 10, 10);
    EXPECT_FALSE(missing.Create("NoSuchScintillaClass", "Editor", WS_CHILD, rc, &host, 1));
    EXPECT_EQ(missing.Call(SCI_GETLENGTH), 0); // never reaches a component
}

TEST_F(EditorTest, DefaultLookSetsMarginsMarkersAndColours)
{
    struct Margin {
        int type, width;
        unsigned mask;
        int sensitive;
        COLORREF back;
    };
    const Margin expected[5] = {
        // Marker margins with a background of their own are colour margins.
        {SC_MARGIN_COLOUR, 16, 0x01FFFFFFu, 1, ::GetSysColor(COLOR_BTNFACE)},
        {SC_MARGIN_COLOUR, 1, 0, 0, 0xC0C0C0},
        {SC_MARGIN_NUMBER, 0, 0, 0, 0xFFFFFF},
        {SC_MARGIN_COLOUR, 0, 0, 0, 0xB4B4B4},
        {SC_MARGIN_SYMBOL, 16, 0xFE000000u, 0, 0xFFFFFF},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(editor.Call(SCI_GETMARGINTYPEN, i), expected[i].type);
        EXPECT_EQ(editor.Call(SCI_GETMARGINWIDTHN, i), expected[i].width);
        EXPECT_EQ((unsigned)editor.Call(SCI_GETMARGINMASKN, i), expected[i].mask);
        EXPECT_EQ(editor.Call(SCI_GETMARGINSENSITIVEN, i), expected[i].sensitive);
        EXPECT_EQ((COLORREF)editor.Call(SCI_GETMARGINBACKN, i), expected[i].back);
    }
    EXPECT_EQ(editor.Call(SCI_MARKERSYMBOLDEFINED, 1), SC_MARK_ROUNDRECT);
    EXPECT_EQ(editor.Call(SCI_MARKERSYMBOLDEFINED, 15), SC_MARK_EMPTY);
    EXPECT_EQ((COLORREF)editor.Call(SCI_STYLEGETFORE, STYLE_LINENUMBER), RGB(0, 128, 128));
    EXPECT_EQ((COLORREF)editor.Call(SCI_STYLEGETBACK, STYLE_LINENUMBER), RGB(255, 255, 255));
    EXPECT_EQ(editor.Call(SCI_GETELEMENTCOLOUR, SC_ELEMENT_SELECTION_BACK) & 0xFFFFFF, RGB(0x31, 0x6A, 0xC5));
    EXPECT_EQ(editor.Call(SCI_GETELEMENTCOLOUR, SC_ELEMENT_SELECTION_TEXT) & 0xFFFFFF, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(editor.Call(SCI_GETMODEVENTMASK), 0x6FFF);
    EXPECT_EQ(editor.GetCodePage(), 0);
    EXPECT_EQ(editor.Call(SCI_GETINDICATORCURRENT), 1);
}

// Turning the caret line off stays off even though its colour is set in the
// same call (the component shows the line whenever it is given a colour).
TEST_F(EditorTest, CaretLineFollowsItsSwitchWhateverTheColour)
{
    struct Case {
        BOOL bVisible;
        COLORREF clr;
    } cases[] = {{TRUE, RGB(0xC1, 0xD2, 0xEE)}, {FALSE, RGB(0xC1, 0xD2, 0xEE)}, {FALSE, RGB(1, 2, 3)}, {TRUE, RGB(1, 2, 3)}};
    for (const Case& c : cases) {
        editor.SetCaretLine(c.bVisible, c.clr, 126);
        EXPECT_EQ(c.bVisible ? 1 : 0, (int)editor.Call(SCI_GETCARETLINEVISIBLE)) << c.bVisible;
        if (c.bVisible) {
            EXPECT_EQ((sptr_t)c.clr, editor.Call(SCI_GETCARETLINEBACK));
        }
    }
}

TEST_F(EditorTest, LineNumberMarginGrowsWithTheDigitsOfTheLineCount)
{
    const int nine = (int)editor.Call(SCI_TEXTWIDTH, STYLE_LINENUMBER, (sptr_t) "9");
    struct Case {
        int lines;
        int digits;
    } cases[] = {{1, 4}, {9999, 4}, {10000, 5}, {123456, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        SetText(std::string((size_t)c.lines - 1, '\n'));
        ASSERT_EQ(editor.GetLineCount(), c.lines);
        editor.SetLineNumberMargin(1, 2);
        int want = c.digits * nine + 4;
        EXPECT_EQ(editor.Call(SCI_GETMARGINWIDTHN, 2), want < 36 ? 36 : want);
        EXPECT_EQ(editor.Call(SCI_GETMARGINWIDTHN, 3), 1);
    }
    editor.SetLineNumberMargin(0, 2);
    EXPECT_EQ(editor.Call(SCI_GETMARGINWIDTHN, 2), 0);
    EXPECT_EQ(editor.Call(SCI_GETMARGINWIDTHN, 3), 0);
}

// --- languages ------------------------------------------------------------------

CLexerConfig CppConfig()
{
    CLexerConfig config(1);
    config.SetLexerName("cpp");
    config.AddKeywords("int return");
    config.AddStyle("Keyword", SCE_C_WORD, "#0000FF", "", FALSE);
    config.AddStyle("Number", SCE_C_NUMBER, "#FF0000", "#FFFFE0", TRUE);
    return config;
}

TEST_F(EditorTest, ApplyingALanguageColoursItsKeywords)
{
    SetText("int main() { return 42; }");
    CLexerApplyOptions options;
    options.braceBadColour = RGB(1, 2, 3);
    options.braceColour = RGB(4, 5, 6);
    options.tabAsSpaces = 1;
    options.tabWidth = 3;
    options.tabGuides = 1;
    editor.ApplyLexerSettings(CppConfig(), options);

    EXPECT_EQ(editor.GetLexer(), SCLEX_CPP);
    EXPECT_EQ(editor.GetStyleAt(0), SCE_C_WORD);       // int
    EXPECT_EQ(editor.GetStyleAt(13), SCE_C_WORD);      // return
    EXPECT_EQ(editor.GetStyleAt(20), SCE_C_NUMBER);    // 42
    EXPECT_EQ(editor.GetStyleAt(4), SCE_C_IDENTIFIER); // main
    EXPECT_EQ((COLORREF)editor.Call(SCI_STYLEGETFORE, SCE_C_WORD), RGB(0, 0, 255));
    EXPECT_EQ((COLORREF)editor.Call(SCI_STYLEGETBACK, SCE_C_WORD), GetDefaultHexColour());
    EXPECT_EQ((COLORREF)editor.Call(SCI_STYLEGETBACK, SCE_C_NUMBER), RGB(0xFF, 0xFF, 0xE0));
    EXPECT_EQ(editor.Call(SCI_STYLEGETEOLFILLED, SCE_C_NUMBER), 1);
    EXPECT_EQ((COLORREF)editor.Call(SCI_STYLEGETFORE, STYLE_BRACEBAD), RGB(1, 2, 3));
    EXPECT_EQ((COLORREF)editor.Call(SCI_STYLEGETFORE, STYLE_BRACELIGHT), RGB(4, 5, 6));
    EXPECT_EQ(editor.Call(SCI_STYLEGETBOLD, STYLE_BRACELIGHT), 1);
    EXPECT_EQ(editor.Call(SCI_GETUSETABS), 0);
    EXPECT_EQ(editor.Call(SCI_GETTABWIDTH), 3);
    EXPECT_EQ(editor.Call(SCI_GETINDENT), 3);
    EXPECT_EQ(editor.Call(SCI_GETINDENTATIONGUIDES), 1);
}

// What the languages need their lexers told: Go's raw strings and the
// template strings of JavaScript are strings to their closing back quote,
// over lines too, with the code after them code again; the comments of
// JSON files (.jsonc, .json5, and the ones the comment command writes) are
// comments, not errors; escape sequences take the style the languages list
// for them.
TEST_F(EditorTest, LexersColourWhatTheirLanguagesHold)
{
    struct Mark {
        const char* word;
        int style;
    };
    struct Case {
        const char* lexer;
        std::string text;
        std::vector<Mark> marks;
    } cases[] = {
        {"cpp", "p := `http://x/\"q\" /* no */\nline`\nreturn \"a\\tb\" + 42", {{"`http", SCE_C_STRINGRAW}, {"//x", SCE_C_STRINGRAW}, {"\"q\"", SCE_C_STRINGRAW}, {"/* no", SCE_C_STRINGRAW}, {"line`", SCE_C_STRINGRAW}, {"return", SCE_C_WORD}, {"\\t", SCE_C_ESCAPESEQUENCE}, {"b\"", SCE_C_STRING}, {"42", SCE_C_NUMBER}}},
        {"json", "{\n  // note\n  \"a\": 1, /* old */ \"b\": \"x\\ny\"\n}", {{"// note", SCE_JSON_LINECOMMENT}, {"/* old", SCE_JSON_BLOCKCOMMENT}, {"\"b\"", SCE_JSON_PROPERTYNAME}, {"1", SCE_JSON_NUMBER}, {"\\n", SCE_JSON_ESCAPESEQUENCE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lexer);
        SetText(c.text);
        CLexerConfig config = CppConfig();
        config.SetLexerName(c.lexer);
        editor.ApplyLexerSettings(config, CLexerApplyOptions());
        for (const Mark& m : c.marks) {
            const size_t at = c.text.find(m.word);
            ASSERT_NE(at, std::string::npos) << m.word;
            EXPECT_EQ(editor.GetStyleAt((Sci_Position)at), m.style) << m.word;
        }
    }
}

// Keywords a user lists in capitals, or capitalised, in a language file of a
// language whose words are the same in any case ("QUALIFY" in SQL, "Dim" in
// Visual Basic) colour the word however the text writes it; in a language
// where case matters a keyword stays as it is listed.
TEST_F(EditorTest, KeywordsListedInAnyCaseColourCaseInsensitiveLanguages)
{
    struct Case {
        const char* lexer;
        std::vector<std::string> sets; // keyword sets 0, 1, ...
        std::string text;
        const char* word; // first place of the word in the text
        int style;
    } cases[] = {
        {"sql", {"select QUALIFY"}, "select a from t QUALIFY x", "QUALIFY", SCE_SQL_WORD},
        {"sql", {"select QUALIFY"}, "select a from t qualify x", "qualify", SCE_SQL_WORD},
        {"vb", {"Dim As"}, "DIM x AS Integer", "DIM", SCE_B_KEYWORD},
        {"vbscript", {"Dim"}, "dim x", "dim", SCE_B_KEYWORD},
        {"fortran", {"INTEGER"}, "integer :: n", "integer", SCE_F_WORD},
        {"f77", {"Program"}, "      PROGRAM p", "PROGRAM", SCE_F_WORD},
        {"pascal", {"Begin End"}, "begin end.", "begin", SCE_PAS_WORD},
        {"batch", {"ECHO"}, "echo hello", "echo", SCE_BAT_WORD},
        {"vhdl", {"ENTITY"}, "entity e is", "entity", SCE_VHDL_KEYWORD},
        {"powershell", {"Function"}, "function f {}", "function", SCE_POWERSHELL_KEYWORD},
        {"asm", {"MOV"}, "mov eax, 1", "mov", SCE_ASM_CPUINSTRUCTION},
        {"css", {"Color"}, "p { color: red; }", "color", SCE_CSS_IDENTIFIER},
        // HTML's tags and attributes, and its VBScript, in any case; its
        // JavaScript as listed.
        {"hypertext", {"Table Border"}, "<TABLE border=1>", "TABLE", SCE_H_TAG},
        {"hypertext", {"Table Border"}, "<TABLE border=1>", "border", SCE_H_ATTRIBUTE},
        {"hypertext", {"table script language", "var", "Dim"}, "<script language=\"vbscript\">dim x</script>", "dim", SCE_HB_WORD},
        {"hypertext", {"table script", "Var"}, "<script>var x;</script>", "var", SCE_HJ_WORD},
        {"hypertext", {"", "", "", "", "ECHO"}, "<?php echo 1; ?>", "echo", SCE_HPHP_WORD},
        // Case matters in C: "Int" listed is not the keyword int.
        {"cpp", {"Int"}, "int Int;", "int", SCE_C_IDENTIFIER},
        {"cpp", {"Int"}, "int Int;", "Int", SCE_C_WORD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lexer << " [" << c.sets.back() << "] " << c.text);
        SetText(c.text);
        CLexerConfig config(1);
        config.SetLexerName(c.lexer);
        for (const std::string& set : c.sets)
            config.AddKeywords(set.c_str());
        config.AddStyle("Default", 0, "#000000", "", FALSE);
        editor.ApplyLexerSettings(config, CLexerApplyOptions());
        const size_t at = c.text.find(c.word);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(editor.GetStyleAt((Sci_Position)at), c.style);
    }
}

// The font chosen for the documents (face, size, bold, italic) is the font
// of every style a lexer colours, chosen again and after another language.
TEST_F(EditorTest, TheDocumentFontReachesEveryStyleOfTheLanguage)
{
    SetText("int x = 42;");
    editor.ApplyLexerSettings(CppConfig(), CLexerApplyOptions());
    const auto face = [this](int nStyle) {
        char sz[128] = {};
        editor.Call(SCI_STYLEGETFONT, (uptr_t)nStyle, (sptr_t)sz);
        return std::string(sz);
    };
    struct Case {
        int size;
        BOOL bold, italic;
        bool otherLanguage; // View As another language after the font
    } cases[] = {{14, TRUE, TRUE, false}, {9, FALSE, TRUE, false}, {11, TRUE, FALSE, true}, {10, FALSE, FALSE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bold " << c.bold << " italic " << c.italic);
        editor.SetFont("Courier New", c.size, c.bold, c.italic);
        if (c.otherLanguage) {
            CLexerConfig python(1);
            python.SetLexerName("python");
            python.AddStyle("Comment", 1, "#008000", "", FALSE);
            editor.ApplyLexerSettings(python, CLexerApplyOptions());
        }
        const std::string defaultFace = face(STYLE_DEFAULT);
        ASSERT_FALSE(defaultFace.empty());
        for (int nStyle : {0, (int)SCE_C_WORD, (int)SCE_C_NUMBER, (int)SCE_C_IDENTIFIER, 64 + SCE_C_WORD, STYLE_MAX}) {
            SCOPED_TRACE(nStyle);
            EXPECT_EQ(face(nStyle), defaultFace);
            EXPECT_EQ(editor.Call(SCI_STYLEGETSIZE, (uptr_t)nStyle), c.size);
            EXPECT_EQ(editor.Call(SCI_STYLEGETBOLD, (uptr_t)nStyle), c.bold ? 1 : 0);
            EXPECT_EQ(editor.Call(SCI_STYLEGETITALIC, (uptr_t)nStyle), c.italic ? 1 : 0);
        }
        // A matched brace stands out in bold whatever the font.
        EXPECT_EQ(editor.Call(SCI_STYLEGETSIZE, STYLE_BRACELIGHT), c.size);
        EXPECT_EQ(editor.Call(SCI_STYLEGETBOLD, STYLE_BRACELIGHT), 1);
    }
}

TEST_F(EditorTest, UnknownLexerNameLeavesTheTextUncoloured)
{
    SetText("int x;");
    editor.ApplyLexerSettings(CppConfig(), CLexerApplyOptions());
    ASSERT_EQ(editor.GetStyleAt(0), SCE_C_WORD);
    CLexerConfig config = CppConfig();
    config.SetLexerName("nosuchlexer");
    editor.ApplyLexerSettings(config, CLexerApplyOptions());
    EXPECT_EQ(editor.GetLexer(), 0);
    EXPECT_EQ(editor.GetStyleAt(0), 0);
}

TEST_F(EditorTest, OldLexerByNameMessageIsMapped)
{
    EXPECT_EQ(editor.Send(CMFCScintilla::MSG_SETLEXERLANGUAGE, 0, (sptr_t) "python"), 1);
    EXPECT_EQ(editor.GetLexer(), SCLEX_PYTHON);
    editor.Send(CMFCScintilla::MSG_MARGIN_BACK, 1, RGB(9, 8, 7));
    EXPECT_EQ((COLORREF)editor.Call(SCI_GETMARGINBACKN, 1), RGB(9, 8, 7));
    editor.Send(CMFCScintilla::MSG_SETTING_2900, 5, 0);
    EXPECT_EQ(editor.GetSetting2900(), 5);
}

TEST_F(EditorTest, FoldPropertiesSurviveALanguageChange)
{
    editor.SetFoldProperties(TRUE);
    EXPECT_EQ((unsigned)editor.Call(SCI_GETMARGINMASKN, 4), (unsigned)SC_MASK_FOLDERS);
    EXPECT_EQ(editor.Call(SCI_GETMARGINSENSITIVEN, 4), 1);
    const int markers[] = {SC_MARKNUM_FOLDEROPEN, SC_MARKNUM_FOLDER, SC_MARKNUM_FOLDERSUB, SC_MARKNUM_FOLDERTAIL,
                           SC_MARKNUM_FOLDEREND, SC_MARKNUM_FOLDEROPENMID, SC_MARKNUM_FOLDERMIDTAIL};
    const int shapes[] = {SC_MARK_BOXMINUS, SC_MARK_BOXPLUS, SC_MARK_VLINE, SC_MARK_LCORNER,
                          SC_MARK_BOXPLUSCONNECTED, SC_MARK_BOXMINUSCONNECTED, SC_MARK_TCORNER};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(editor.Call(SCI_MARKERSYMBOLDEFINED, markers[i]), shapes[i]) << markers[i];

    // The language is chosen after folding was turned on (the view's order):
    // the new lexer must still fold.
    SetText("int f() {\n    return 1;\n}\n");
    editor.ApplyLexerSettings(CppConfig(), CLexerApplyOptions());
    char value[8] = "";
    editor.Call(SCI_GETPROPERTY, (uptr_t) "fold", (sptr_t)value);
    EXPECT_STREQ(value, "1");
    EXPECT_TRUE(editor.GetFoldLevel(0) & SC_FOLDLEVELHEADERFLAG);
    // With "fold.compact" the blank line after the block belongs to it.
    EXPECT_EQ(editor.GetLastChild(0, -1), 3);

    editor.SetFoldProperties(FALSE);
    EXPECT_EQ(editor.Call(SCI_GETMARGINMASKN, 4), 5);
    EXPECT_EQ(editor.Call(SCI_GETMARGINSENSITIVEN, 4), 0);
}

// --- find ----------------------------------------------------------------------

TEST_F(EditorTest, FindTextMovesThroughMatchesAndWraps)
{
    //               0     6    11    17
    SetText("alpha beta Alpha beta");
    editor.SetSel(0, 0);
    editor.SetSearchFlags(0);
    EXPECT_EQ(editor.FindText("beta", FALSE, FALSE), 6);
    EXPECT_EQ(editor.GetSelectionStart(), 6);
    EXPECT_EQ(editor.GetSelectionEnd(), 10);
    EXPECT_EQ(editor.FindText("beta", FALSE, FALSE), 17);
    EXPECT_EQ(editor.FindText("beta", FALSE, FALSE), -1);
    EXPECT_EQ(editor.GetSelectionStart(), 17); // the selection stays
    EXPECT_EQ(editor.FindText("beta", FALSE, TRUE), 6);
    // Backward from the selection start, case ignored.
    editor.SetSel(17, 21);
    EXPECT_EQ(editor.FindText("alpha", TRUE, FALSE), 11);
    EXPECT_EQ(editor.FindText("alpha", TRUE, FALSE), 0);
    EXPECT_EQ(editor.FindText("alpha", TRUE, FALSE), -1);
    EXPECT_EQ(editor.FindText("alpha", TRUE, TRUE), 11);

    struct Case {
        const char* text;
        int flags;
        Sci_Position want;
    } cases[] = {
        {"Alpha", SCFIND_MATCHCASE, 11},
        {"alph", SCFIND_WHOLEWORD, -1},
        {"b[a-z]+a", SCFIND_REGEXP, 6},
        {"(B\\w+)", SCFIND_REGEXP | SCFIND_POSIX, 6},
        {"", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        editor.SetSel(0, 0);
        editor.SetSearchFlags(c.flags);
        EXPECT_EQ(editor.FindText(c.text, FALSE, TRUE), c.want);
    }
}

TEST_F(EditorTest, FindTextMovesPastAnEmptyMatchAtTheCaret)
{
    SetText("ab\ncd\n");
    editor.SetSel(0, 0);
    editor.SetSearchFlags(SCFIND_REGEXP);
    EXPECT_EQ(editor.FindText("^", FALSE, FALSE), 3);
    EXPECT_EQ(editor.FindText("^", FALSE, FALSE), 6);
    // Searching up moves on as well, and wraps round from the top.
    EXPECT_EQ(editor.FindText("^", TRUE, FALSE), 3);
    EXPECT_EQ(editor.FindText("^", TRUE, FALSE), 0);
    EXPECT_EQ(editor.FindText("^", TRUE, FALSE), -1);
    EXPECT_EQ(editor.GetCurrentPos(), 0);
    EXPECT_EQ(editor.FindText("^", TRUE, TRUE), 6);
    editor.SetSel(6, 6);
    EXPECT_EQ(editor.FindText("$", TRUE, FALSE), 5);
    EXPECT_EQ(editor.FindText("$", TRUE, FALSE), 2);
    EXPECT_EQ(editor.FindText("$", TRUE, TRUE), 6);
    // Over a CR LF pair, up and down.
    SetText("ab\r\ncd\r\n");
    editor.SetSel(4, 4);
    EXPECT_EQ(editor.FindText("$", TRUE, FALSE), 2);
    EXPECT_EQ(editor.FindText("$", FALSE, FALSE), 6);
    // At the very end, down goes round to the top (or misses without wrap).
    editor.SetSel(8, 8);
    EXPECT_EQ(editor.FindText("$", FALSE, FALSE), -1);
    EXPECT_EQ(editor.FindText("$", FALSE, TRUE), 2);
}

// Searching the target in runs of lines (as the wrapper does for regular
// expressions) finds what one search of the whole target finds, forward and
// backward, from the middle of a line, with long lines among short ones.
TEST_F(EditorTest, RegexSearchInRunsOfLinesFindsWhatOneSearchFinds)
{
    std::string text;
    const std::string lines[] = {"int a = 1;", std::string(3000, 'a') + "b = 22;", "",
                                 "xa b", std::string(2500, 'q') + " aqb", "return 0;",
                                 "a" + std::string(1800, ' ') + "b", "end"};
    for (const std::string& line : lines)
        text += line + "\r\n";
    // Enough short lines that the target is searched in several runs, and
    // in the middle lines about as long as the shortest costly line of these
    // patterns, which are passed over unprobed or probed by their length.
    for (int i = 0; i < 4000; ++i) {
        text += "x = " + std::to_string(i % 10) + ";\r\n";
        if (i == 2000)
            for (size_t nLength : {100, 200, 220, 221, 222, 223, 224, 230, 240, 247, 248, 249, 250, 260, 300, 500}) {
                text += "a" + std::string(nLength - 2, ' ') + "b\r\n";
                text += std::string(nLength, 'q') + "\r\n";
            }
    }
    text += "last b";
    SetText(text);
    const Sci_Position n = editor.GetLength();
    const char* patterns[] = {"a.*b", "^x", "$", "[0-9]+;$", "q*a", "b", "\\<a\\>", "^$", "a[ ]*b", "zzz"};
    const Sci_Position starts[] = {0, 5, 3003, 3020, n / 2, n};
    for (const char* pattern : patterns) {
        for (Sci_Position from : starts) {
            for (Sci_Position to : {Sci_Position(0), n, Sci_Position(3015)}) {
                SCOPED_TRACE(std::string(pattern) + " " + std::to_string(from) + ".." + std::to_string(to));
                editor.SetSearchFlags(SCFIND_REGEXP);
                editor.SetTargetStart(from);
                editor.SetTargetEnd(to);
                const Sci_Position want = editor.Call(SCI_SEARCHINTARGET, strlen(pattern), (sptr_t)pattern);
                const Sci_Position wantEnd = editor.GetTargetEnd();
                const Sci_Position got = editor.SearchRangeBounded(pattern, (Sci_Position)strlen(pattern), from, to);
                EXPECT_EQ(want, got);
                if (want >= 0) {
                    EXPECT_EQ(wantEnd, editor.GetTargetEnd());
                }
                EXPECT_FALSE(editor.SearchWasTooComplex());
            }
        }
    }
}

// Patterns whose backtracking would run for hours on a long line: every way
// of searching gives them up with "pattern too complex", within a generous
// wall limit, and leaves text and selection as they were; the same patterns
// are found where a match comes at once.
TEST_F(EditorTest, RegexSearchesThatWouldRunAwayAreGivenUp)
{
    const std::string as(65000, 'a');
    struct Case {
        const char* pattern;
        std::string text;
        Sci_Position want; // -1: given up
    } cases[] = {
        {".*.*b$", "x\n" + as + "\nb", -1},
        {"a*a*a*a*a*a*a*a*c", "x\n" + as + "\n", -1},
        {"\\(a\\).*.*.*.*.*.*.*.*\\1c", std::string(62, 'a'), -1},
        {".*.*b$", "head\n" + as + "b\n", 5},
        {"q.*z", as + "\nq z", 65001},
        {"tail", as + "\ntail", 65001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        SetText(c.text);
        editor.SetSearchFlags(SCFIND_REGEXP | SCFIND_MATCHCASE);
        qmtest::WallLimit limit(std::string("regular expression search ") + c.pattern, std::chrono::seconds(120));
        editor.SetSel(0, 0);
        EXPECT_EQ(c.want, editor.FindText(c.pattern, FALSE, TRUE));
        EXPECT_EQ(c.want < 0, editor.SearchWasTooComplex() != FALSE);
        if (c.want >= 0)
            continue;
        EXPECT_EQ(0, editor.GetSelectionStart());
        EXPECT_EQ(0, editor.GetSelectionEnd());
        editor.SetSel(editor.GetLength(), editor.GetLength());
        EXPECT_EQ(-1, editor.FindText(c.pattern, TRUE, TRUE));
        EXPECT_TRUE(editor.SearchWasTooComplex());
        EXPECT_EQ(0, editor.ReplaceAllMatches(c.pattern, "x", FALSE, TRUE));
        EXPECT_TRUE(editor.SearchWasTooComplex());
        EXPECT_EQ(c.text, Text());
        EXPECT_EQ(0, editor.BookmarkMatches(c.pattern));
        EXPECT_TRUE(editor.SearchWasTooComplex());
        // The next search starts afresh.
        editor.SetSearchFlags(0);
        editor.SetSel(0, 0);
        EXPECT_GE(editor.FindText("a", FALSE, TRUE), 0);
        EXPECT_FALSE(editor.SearchWasTooComplex());
    }
}

// The patterns the wrapper takes as not valid are those the component
// refuses to compile: on a text that holds a match of each valid one, the
// component finds it, and it finds nothing for the others.
TEST_F(EditorTest, InvalidPatternsAreThoseTheComponentRefuses)
{
    struct Row {
        const char* pattern;
        const char* text;
        int flags; // besides SCFIND_REGEXP
        bool valid;
    } rows[] = {
        {"\\(", "(", 0, false},
        {"a\\(b", "a(b ab", 0, false},
        {"a\\)", "a)", 0, false},
        {"[a-", "[a-", 0, false},
        {"[abc", "[abc", 0, false},
        {"[a\\", "[a\\", 0, false},
        {"*a", "*a", 0, false},
        {"?", "?", 0, false},
        {"+x", "+x", 0, false},
        {"^*", "^*", 0, false},
        {"\\(\\)", "()", 0, false},
        {"\\<\\>", "<>", 0, false},
        {"\\1", "1", 0, false},
        {"\\(a\\1\\)", "aa", 0, false},
        {"\\(a\\)*", "aa", 0, false},
        {"\\<*", "<a", 0, false},
        {"\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)", "aaaaaaaaaa", 0, false},
        {"(a", "(a", SCFIND_POSIX, false},
        {"a\\(b\\)\\1", "abb", 0, true},
        {"\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)\\(a\\)", "aaaaaaaaa", 0, true},
        {"[]a]", "x]", 0, true},
        {"[^]]", "]x", 0, true},
        {"[-a]", "-", 0, true},
        {"[a-]", "-", 0, true},
        {"[a\\]]", "]", 0, true},
        {"[\\x5d]x", "]x", 0, true},
        {"[a-\\x7a]", "q", 0, true},
        {"a**", "aaa", 0, true},
        {"a*?b", "aab", 0, true},
        {"x?y", "y", 0, true},
        {"$a", "$a", 0, true},
        {"a^", "a^", 0, true},
        {"a$", "xa", 0, true},
        {"\\<a\\>", "b a c", 0, true},
        {"a\\", "a\\b", 0, true},
        {"\\(", "(", SCFIND_POSIX, true},
        {"(a)\\1", "aa", SCFIND_POSIX, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(row.valid, CRegexGuard::CompileError(row.pattern, strlen(row.pattern), SCFIND_REGEXP | row.flags) ==
                                 nullptr);
        SetText(row.text);
        editor.SetSearchFlags(SCFIND_REGEXP | SCFIND_MATCHCASE | row.flags);
        editor.SetTargetStart(0);
        editor.SetTargetEnd(editor.GetLength());
        const Sci_Position found = editor.Call(SCI_SEARCHINTARGET, strlen(row.pattern), (sptr_t)row.pattern);
        EXPECT_EQ(row.valid, found >= 0) << "the component";
    }
}

// Regular expressions the component cannot compile: every way of searching
// finds nothing, changes nothing (text, selection, bookmarks) and says the
// pattern is not valid, on short lines and on a line long enough for the
// runaway guard to look at it first; a valid pattern that finds nothing is
// a plain miss, and the next search starts afresh.
TEST_F(EditorTest, InvalidRegularExpressionsAreReportedNotMissed)
{
    const std::string text = "a(b [a- c\\( x) y\n" + std::string(30000, 'a') + "(\nlast ab\n";
    const char* patterns[] = {"\\(", "[a-", "a\\)", "x\\(y", "a*a*\\(", "[", "\\(a\\)\\2"};
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        SetText(text);
        editor.EmptyUndoBuffer();
        editor.SetSearchFlags(SCFIND_REGEXP);
        editor.SetSel(3, 5);
        EXPECT_EQ(-1, editor.FindText(pattern, FALSE, TRUE));
        EXPECT_TRUE(editor.SearchPatternWasInvalid());
        EXPECT_FALSE(editor.SearchWasTooComplex());
        EXPECT_EQ(-1, editor.FindText(pattern, TRUE, FALSE));
        EXPECT_TRUE(editor.SearchPatternWasInvalid());
        EXPECT_EQ(3, editor.GetSelectionStart());
        EXPECT_EQ(5, editor.GetSelectionEnd());
        EXPECT_EQ(-1, editor.SearchRangeBounded(pattern, (Sci_Position)strlen(pattern), 0, editor.GetLength()));
        EXPECT_TRUE(editor.SearchPatternWasInvalid());
        EXPECT_EQ(-1, editor.ReplaceMatchingSelection(pattern, "z", TRUE));
        EXPECT_TRUE(editor.SearchPatternWasInvalid());
        EXPECT_EQ(0, editor.ReplaceAllMatches(pattern, "z", FALSE, TRUE));
        EXPECT_TRUE(editor.SearchPatternWasInvalid());
        EXPECT_EQ(0, editor.ReplaceAllMatches(pattern, "z", TRUE, TRUE));
        EXPECT_TRUE(editor.SearchPatternWasInvalid());
        EXPECT_EQ(0, editor.BookmarkMatches(pattern));
        EXPECT_TRUE(editor.SearchPatternWasInvalid());
        EXPECT_TRUE(Bookmarked().empty());
        EXPECT_EQ(text, Text());
        EXPECT_FALSE(editor.CanUndo());
        // A valid pattern that matches nothing is a miss, not an error.
        EXPECT_EQ(-1, editor.FindText("zz\\(q\\)", FALSE, TRUE));
        EXPECT_FALSE(editor.SearchPatternWasInvalid());
        EXPECT_EQ(-1, editor.FindText(pattern, FALSE, TRUE));
        editor.SetSel(0, 0);
        EXPECT_EQ(1, editor.FindText("(", FALSE, TRUE)) << "a valid pattern right after";
        EXPECT_FALSE(editor.SearchPatternWasInvalid());
    }
}

// Many lines that each cost a search much, but less than a search may
// spend: one search finds each, but Replace All and Mark All share one
// budget for the whole command and end with "pattern too complex" once it
// is spent, with what they did before kept (and one undo step for it).
TEST_F(EditorTest, ReplaceAllAndMarkAllShareOneBudget)
{
    // ".*.*.*X" finds the X at the start of a line of n letters only after
    // trying every split of the line: the model says what one such line costs.
    const char* pattern = ".*.*.*X";
    CRegexGuard guard;
    guard.Compile(pattern, strlen(pattern), SCFIND_REGEXP | SCFIND_MATCHCASE);
    size_t nLine = 0;
    int64_t nCost = 0;
    for (size_t n : {60, 100, 150, 200, 300, 400, 600, 800}) {
        const std::string line = "X" + std::string(n, 'a');
        int64_t budget = int64_t(1) << 40;
        const int64_t before = budget + CRegexGuard::kStepsPerByte * (int64_t)line.size();
        ASSERT_EQ(CRegexGuard::Matched, guard.Probe(line.data(), line.size(), false, &budget));
        const int64_t cost = before - budget;
        if (!guard.MayRunAway(line.size()) || cost > CRegexGuard::kSearchBudget / 4)
            continue;
        nLine = n;
        nCost = cost;
    }
    ASSERT_GT(nLine, 0u) << "no line length costs a search much and less than its budget";
    const int nLines = (int)(2 * CRegexGuard::kSearchBudget / std::max<int64_t>(nCost, 1)) + 8;
    std::string text;
    for (int i = 0; i < nLines; ++i)
        text += "X" + std::string(nLine, 'a') + "\n";
    SCOPED_TRACE(std::to_string(nLines) + " lines of " + std::to_string(nLine + 1));

    SetText(text);
    editor.SetSearchFlags(SCFIND_REGEXP | SCFIND_MATCHCASE);
    {
        qmtest::WallLimit limit("one costly line", std::chrono::seconds(120));
        editor.SetSel(0, 0);
        EXPECT_EQ(0, editor.FindText(pattern, FALSE, FALSE)) << "one search is within its budget";
        EXPECT_FALSE(editor.SearchWasTooComplex());
    }
    int nReplaced = 0;
    {
        qmtest::WallLimit limit("Replace All over many costly lines", std::chrono::seconds(120));
        nReplaced = editor.ReplaceAllMatches(pattern, "Y", FALSE, TRUE);
    }
    EXPECT_TRUE(editor.SearchWasTooComplex());
    EXPECT_GE(nReplaced, 1);
    EXPECT_LT(nReplaced, nLines);
    const std::string after = Text();
    EXPECT_EQ(std::count(after.begin(), after.end(), 'Y'), nReplaced);
    editor.Undo();
    EXPECT_EQ(Text(), text);

    int nMarked = 0;
    {
        qmtest::WallLimit limit("Mark All over many costly lines", std::chrono::seconds(120));
        nMarked = editor.BookmarkMatches(pattern);
    }
    EXPECT_TRUE(editor.SearchWasTooComplex());
    EXPECT_GE(nMarked, 1);
    EXPECT_LT(nMarked, nLines);
    // The next command has a budget of its own again.
    editor.SetSel(0, 0);
    EXPECT_EQ(0, editor.FindText(pattern, FALSE, FALSE));
    EXPECT_FALSE(editor.SearchWasTooComplex());
}

// --- replace all ------------------------------------------------------------------

struct ReplaceCase {
    const char* name;
    const char* text;
    const char* find;
    const char* replace;
    int flags;
    bool regex;
    bool inSelection;
    int selStart, selEnd;
    const char* want;
    int count;
};

void PrintTo(const ReplaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplaceAllTest : public EditorTest, public ::testing::WithParamInterface<ReplaceCase> {
protected:
    void Check(const ReplaceCase& c);
};

TEST_P(ReplaceAllTest, ReplacesAndCounts)
{
    Check(GetParam());
}

// The same in a UTF-8 document, as the text view holds it.
class Utf8ReplaceAllTest : public ReplaceAllTest {
protected:
    void SetUp() override
    {
        ReplaceAllTest::SetUp();
        editor.SetCodePage(SC_CP_UTF8);
    }
};

TEST_P(Utf8ReplaceAllTest, ReplacesAndCounts)
{
    Check(GetParam());
}

void ReplaceAllTest::Check(const ReplaceCase& c)
{
    SetText(c.text);
    editor.SetSel(c.selStart, c.selEnd);
    editor.SetSearchFlags(c.flags);
    EXPECT_EQ(editor.ReplaceAllMatches(c.find, c.replace, c.inSelection, c.regex), c.count);
    EXPECT_EQ(Text(), c.want);
    // One undo step takes the whole replacement back.
    if (c.count > 0) {
        editor.Undo();
        EXPECT_EQ(Text(), c.text);
    }
}

const int RE = SCFIND_REGEXP;
const int POSIX = SCFIND_REGEXP | SCFIND_POSIX;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(
        ReplaceCase{"plain", "cat hat cat", "cat", "dog", 0, false, false, 0, 0, "dog hat dog", 2},
        ReplaceCase{"match_at_range_end_counted", "x x x", "x", "yy", 0, false, false, 0, 0, "yy yy yy", 3},
        ReplaceCase{"single_match_at_end", "abc foo", "foo", "bar", 0, false, false, 0, 0, "abc bar", 1},
        ReplaceCase{"whole_word", "cat concat cat", "cat", "dog", SCFIND_WHOLEWORD, false, false, 0, 0,
                    "dog concat dog", 2},
        ReplaceCase{"match_case", "Cat cat CAT", "cat", "dog", SCFIND_MATCHCASE, false, false, 0, 0, "Cat dog CAT", 1},
        ReplaceCase{"ignore_case", "Cat cat CAT", "cat", "dog", 0, false, false, 0, 0, "dog dog dog", 3},
        ReplaceCase{"regex_posix_groups", "a=1\nb=2\n", "(\\w+)=(\\w+)", "\\2=\\1", POSIX, true, false, 0, 0,
                    "1=a\n2=b\n", 2},
        ReplaceCase{"regex_tagged_groups", "ab-12 cd-34", "\\([a-z]+\\)-\\([0-9]+\\)", "\\2:\\1", RE, true, false, 0,
                    0, "12:ab 34:cd", 2},
        ReplaceCase{"regex_text_without_re_replace", "a1 b2", "[0-9]", "\\0", RE, false, false, 0, 0, "a\\0 b\\0", 2},
        ReplaceCase{"caret_prefixes_lines_lf", "one\n\ntwo\n", "^", "> ", RE, true, false, 0, 0, "> one\n> \n> two\n", 3},
        ReplaceCase{"caret_prefixes_lines_crlf", "one\r\n\r\ntwo", "^", "> ", RE, true, false, 0, 0,
                    "> one\r\n> \r\n> two", 3},
        ReplaceCase{"dollar_empty_match_before_break", "a\nb\n", "$", ";", RE, true, false, 0, 0, "a;\nb;\n", 2},
        ReplaceCase{"dollar_at_document_end", "a\nb", "$", ";", RE, true, false, 0, 0, "a;\nb;", 2},
        ReplaceCase{"trim_trailing_blanks", "a  \nb\t\nc", "[ \t]+$", "", RE, true, false, 0, 0, "a\nb\nc", 2},
        ReplaceCase{"empty_matches_terminate", "ab", "x*", "-", RE, true, false, 0, 0, "-a-b", 2},
        ReplaceCase{"no_match", "abc", "zzz", "y", 0, false, false, 0, 0, "abc", 0},
        ReplaceCase{"empty_find_text", "abc", "", "y", 0, false, false, 0, 0, "abc", 0},
        ReplaceCase{"selection_covers_whole_lines", "x\nx\nx\n", "x", "y", 0, false, true, 2, 3, "x\ny\nx\n", 1},
        ReplaceCase{"selection_caret_stops_at_next_line", "a\nb\nc\n", "^", "> ", RE, true, true, 0, 3,
                    "> a\n> b\nc\n", 2},
        ReplaceCase{"selection_growing_replacement", "aa\naa\naa\n", "a", "aaa", 0, false, true, 0, 4,
                    "aaaaaa\naaaaaa\naa\n", 4},
        ReplaceCase{"selection_ending_at_a_line_start", "x\nx\nx\n", "x", "y", 0, false, true, 0, 4, "y\ny\nx\n", 2},
        ReplaceCase{"selection_on_last_line", "q\nab", "b", "c", 0, false, true, 3, 4, "q\nac", 1},
        ReplaceCase{"empty_selection", "abc", "b", "x", 0, false, true, 1, 1, "abc", -2},
        // Several matches on one line, across lines.
        ReplaceCase{"tabs_on_every_line", "\ta\tb\r\n\tc\t\r\n\r\nd\t", "\t", "  ", 0, false, false, 0, 0,
                    "  a  b\r\n  c  \r\n\r\nd  ", 5},
        ReplaceCase{"adjacent_matches", "xxxx\nx\n", "x", "yz", 0, false, false, 0, 0, "yzyzyzyz\nyz\n", 5},
        ReplaceCase{"replacement_holds_the_find_text", "abab ab\nab", "ab", "aab", 0, false, false, 0, 0,
                    "aabaab aab\naab", 4},
        ReplaceCase{"overlapping_candidates", "aaaaa\naaa", "aa", "b", 0, false, false, 0, 0, "bba\nba", 3},
        ReplaceCase{"shrinking_to_nothing", "a-b-c\n-\n", "-", "", 0, false, false, 0, 0, "abc\n\n", 3},
        ReplaceCase{"selection_several_per_line", "a a\na a\na a\n", "a", "bb", 0, false, true, 0, 5,
                    "bb bb\nbb bb\na a\n", 4},
        ReplaceCase{"whole_word_several_per_line", "cat cat concat\ncat", "cat", "a", SCFIND_WHOLEWORD, false, false,
                    0, 0, "a a concat\na", 3},
        ReplaceCase{"replacement_with_line_end", "a a\nb", "a", "x\ny", 0, false, false, 0, 0, "x\ny x\ny\nb", 2},
        ReplaceCase{"trim_many_lines", "a \r\nb\t\r\nc\r\n \r\nd  ", "[ \t]+$", "", RE, true, false, 0, 0,
                    "a\r\nb\r\nc\r\n\r\nd", 4},
        ReplaceCase{"regex_search_plain_replacement_many_lines", "a1 b2\nc3\n\nd4", "[0-9]", "#", RE, false, false, 0,
                    0, "a# b#\nc#\n\nd#", 4},
        ReplaceCase{"caret_pattern_many_lines", "ab\nab\nb", "^a", "", RE, true, false, 0, 0, "b\nb\nb", 2}));

// Regular expressions in a UTF-8 text take whole characters: a match never
// begins or ends inside a letter, "." takes a letter of any length, and a tag
// holds whole letters (the component took bytes: ".x" replaced the second
// byte of "é" and the x, leaving its first byte alone in the text).
INSTANTIATE_TEST_SUITE_P(
    Letters, Utf8ReplaceAllTest,
    ::testing::Values(
        ReplaceCase{"utf8_any_before_a_letter", "\xC3\xA9x \xE6\x97\xA5x", ".x", "Y", RE, true, false, 0, 0, "Y Y", 2},
        ReplaceCase{"utf8_tags_swap_letters", "\xC3\xA9"
                                              "a\n\xE6\x97\xA5\xE6\x9C\xAC",
                    "\\(.\\)\\(.\\)", "\\2\\1", RE,
                    true, false, 0, 0, "a\xC3\xA9\n\xE6\x9C\xAC\xE6\x97\xA5", 2},
        ReplaceCase{"utf8_any_within_a_word", "a\xC3\xA9"
                                              "b a\xF0\x9F\x98\x80"
                                              "b",
                    "a.b", "<>", RE, true, false, 0, 0,
                    "<> <>", 2},
        ReplaceCase{"utf8_optional_letter", "a\xD0\xB6"
                                            "b ab",
                    "a.?b", "-", RE, true, false, 0, 0, "- -", 2},
        ReplaceCase{"utf8_negated_class", "\xD0\x9F\xD1\x80\xD0\xB8,x", "[^,]", "-", RE, true, false, 0, 0, "---,-", 4},
        ReplaceCase{"utf8_two_non_blanks", "\xE6\x97\xA5\xE6\x9C\xAC", "\\S\\S", "X", RE, true, false, 0, 0, "X", 1},
        ReplaceCase{"utf8_tagged_run", "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xAE;", "\\(.+\\);", "[\\1]", RE, true, false, 0,
                    0, "[\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xAE]", 1},
        ReplaceCase{"utf8_class_of_ascii", "\xC3\xA9"
                                           "1\xE2\x82\xAC"
                                           "2",
                    "[0-9]", "#", RE, true, false, 0, 0,
                    "\xC3\xA9#\xE2\x82\xAC#", 2},
        ReplaceCase{"utf8_plain_text", "\xC3\x89T\xC3\x89 \xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "x", 0, false, false,
                    0, 0, "x x", 2}));

// Trimming line ends without a search: blanks and tabs before every kind of
// line end and at the very end go, in one undo step; bookmarks stay on their
// lines; a read-only document is left alone.
TEST_F(EditorTest, TrimLineEndsTrimsEveryLineInOneStep)
{
    struct Case {
        const char* before;
        const char* after;
        int lines;
    } cases[] = {
        {"a \r\nb\t\r\nc", "a\r\nb\r\nc", 2},
        {"a \rb \t\r \n\t", "a\rb\r\n", 4},
        {"  \r\n\r\nx y", "\r\n\r\nx y", 1},
        {"clean\nlines", "clean\nlines", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        SetText(c.before);
        editor.EmptyUndoBuffer();
        editor.Call(SCI_MARKERADD, 1, CMFCScintilla::BOOKMARK_MARKER);
        EXPECT_EQ(editor.TrimLineEnds(), c.lines);
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(editor.Call(SCI_MARKERNEXT, 0, CMFCScintilla::BOOKMARK_MASK), 1);
        if (c.lines > 0) {
            editor.Undo();
            EXPECT_EQ(Text(), c.before);
            EXPECT_FALSE(editor.CanUndo());
        }
    }
    SetText("a \r\n");
    editor.SetReadOnly(TRUE);
    EXPECT_EQ(editor.TrimLineEnds(), 0);
    EXPECT_EQ(Text(), "a \r\n");
    editor.SetReadOnly(FALSE);
}

TEST_F(EditorTest, ReplaceAllInSelectionSelectsTheAdjustedRange)
{
    SetText("aa\naa\naa\n");
    editor.SetSel(0, 4);
    editor.SetSearchFlags(0);
    ASSERT_EQ(editor.ReplaceAllMatches("a", "aaa", TRUE, FALSE), 4);
    EXPECT_EQ(editor.GetSelectionStart(), 0);
    EXPECT_EQ(editor.GetSelectionEnd(), 14); // "aaaaaa\naaaaaa\n"
    SetText("one two");
    editor.SetSel(0, 0);
    ASSERT_EQ(editor.ReplaceAllMatches("one", "1", FALSE, FALSE), 1);
    EXPECT_EQ(editor.GetCurrentPos(), 1); // after the last replacement
    SetText("a a\na a\nz");
    editor.SetSel(0, 0);
    ASSERT_EQ(editor.ReplaceAllMatches("a", "bbb", FALSE, FALSE), 4);
    EXPECT_EQ(editor.GetCurrentPos(), 15); // "bbb bbb\nbbb bbb|"
}

TEST_F(EditorTest, ReplaceAllKeepsTheBookmarksOfItsLines)
{
    // Bookmarks on lines with matches, on lines between them and on the
    // last line; a plain search and a regular expression.
    struct Case {
        const char* find;
        const char* replace;
        int flags;
        BOOL regex;
        std::vector<Sci_Position> marks;
        const char* want;
        int count;
    };
    const Case cases[] = {
        {"a", "xy", 0, FALSE, {0, 2, 3}, "xy xy\nb\nxy xy xy\nxy\nb\nxy", 7},
        {"a", "xy", 0, FALSE, {1, 4}, "xy xy\nb\nxy xy xy\nxy\nb\nxy", 7},
        {"a", "", 0, FALSE, {5}, " \nb\n  \n\nb\n", 7},
        {"a+ *$", "", SCFIND_REGEXP, TRUE, {1, 3}, "a \nb\na a \n\nb\n", 4},
    };
    for (const Case& c : cases) {
        SetText("a a\nb\na a a\na\nb\na");
        for (Sci_Position nLine : c.marks)
            editor.Call(SCI_MARKERADD, (uptr_t)nLine, CMFCScintilla::BOOKMARK_MARKER);
        editor.SetSearchFlags(c.flags);
        ASSERT_EQ(editor.ReplaceAllMatches(c.find, c.replace, FALSE, c.regex), c.count) << c.find;
        EXPECT_EQ(Text(), c.want) << c.find;
        EXPECT_EQ(Bookmarked(), c.marks) << c.find;
        editor.Undo();
        EXPECT_EQ(Text(), "a a\nb\na a a\na\nb\na") << c.find;
        editor.Call(SCI_MARKERDELETEALL, (uptr_t)-1);
    }
}

TEST_F(EditorTest, ReplaceAllOfALargeTextKeepsItsMarksAndLines)
{
    // Several megabytes of lines ending in LF, CR LF and CR alone, matches on
    // most of them: the replacement is made in many changes. Marks near the
    // start only (the rest of the text has none), or also on the last lines.
    std::string text;
    const char* const kLines[] = {"a b a\n", "b b\r\n", "a\r", "bab\n"};
    for (int i = 0; text.size() < 3 * 1000 * 1000; ++i)
        text += kLines[i % 4];
    std::string want;
    int nMatches = 0;
    for (char ch : text) {
        if (ch == 'a') {
            want += "xyz";
            ++nMatches;
        } else {
            want += ch;
        }
    }
    SetText(text);
    const Sci_Position nLines = editor.GetLineCount();
    const std::vector<std::vector<Sci_Position>> cases = {{0, 1, 6}, {2, 5, nLines - 3, nLines - 1}};
    for (const std::vector<Sci_Position>& marks : cases)
        ReplaceAllKeepingMarks(text, marks, "a", "xyz", 0, want, nMatches);
}

// Matches close together and far apart (the text between far ones stays
// in place, the rest is changed in stretches), with bookmarks on lines with
// matches, between them and in the long runs without: the text, the line
// count, the marks, the caret and one undo step.
TEST_F(EditorTest, ReplaceAllOfMatchesCloseAndFarApartKeepsTheMarks)
{
    std::string text, want;
    for (int i = 0; i < 3000; ++i) {
        const bool bMatch = i % 40 < 4 || i % 97 == 0;
        const std::string line = std::string("line ") + std::to_string(i) + (bMatch ? " has a match" : " has none");
        text += line + (i % 3 == 0 ? "\r\n" : "\n");
        want += (bMatch ? line.substr(0, line.size() - 7) + "the pick" : line) + (i % 3 == 0 ? "\r\n" : "\n");
    }
    const int nMatches = (int)(std::count(want.begin(), want.end(), 'k') - std::count(text.begin(), text.end(), 'k'));
    ReplaceAllKeepingMarks(text, {}, "a match", "the pick", SCFIND_MATCHCASE, want, nMatches);
    ReplaceAllKeepingMarks(text, {1, 2, 20, 41, 97, 1500, 2999}, "a match", "the pick", SCFIND_MATCHCASE, want,
                           nMatches);
}

TEST_F(EditorTest, ReplaceAllKeepsFoldedLinesFolded)
{
    // Hand-made fold levels: line 1 heads lines 2-3, folded.
    SetText("a\na {\na\na\n}\na\n");
    const int kBase = SC_FOLDLEVELBASE;
    const int levels[] = {kBase, kBase | SC_FOLDLEVELHEADERFLAG, kBase + 1, kBase + 1, kBase + 1, kBase, kBase};
    for (int i = 0; i < 7; ++i)
        editor.Call(SCI_SETFOLDLEVEL, (uptr_t)i, levels[i]);
    editor.Call(SCI_FOLDLINE, 1, SC_FOLDACTION_CONTRACT);
    ASSERT_FALSE(editor.Call(SCI_GETLINEVISIBLE, 2));
    editor.SetSearchFlags(0);
    ASSERT_EQ(editor.ReplaceAllMatches("a", "bb", FALSE, FALSE), 5);
    EXPECT_EQ(Text(), "bb\nbb {\nbb\nbb\n}\nbb\n");
    EXPECT_FALSE(editor.Call(SCI_GETFOLDEXPANDED, 1));
    EXPECT_FALSE(editor.Call(SCI_GETLINEVISIBLE, 2));
    EXPECT_FALSE(editor.Call(SCI_GETLINEVISIBLE, 3));
    EXPECT_TRUE(editor.Call(SCI_GETLINEVISIBLE, 5));
}

// UTF-8 characters: the long s (folds to "s"), the sharp s (to "ss"), the
// Kelvin sign (to "k"), e acute (to itself).
const std::string kLongS = "\xc5\xbf";
const std::string kSharpS = "\xc3\x9f";
const std::string kKelvin = "\xe2\x84\xaa";
const std::string kEAcute = "\xc3\xa9";

// The component's own search and replacement, one match after another over
// the whole document: what Replace All must give for a plain pattern. The
// replacement count.
int ReplaceMatchByMatch(CMFCScintilla& ed, const std::string& find, const std::string& replace)
{
    Sci_Position nPos = 0;
    Sci_Position nEnd = ed.GetLength();
    int nCount = 0;
    for (;;) {
        ed.Call(SCI_SETTARGETRANGE, (uptr_t)nPos, nEnd);
        const Sci_Position nFound = ed.Call(SCI_SEARCHINTARGET, find.size(), (sptr_t)find.data());
        if (nFound < 0)
            break;
        const Sci_Position nFoundEnd = ed.GetTargetEnd();
        ed.Call(SCI_REPLACETARGET, replace.size(), (sptr_t)replace.data());
        nEnd += (Sci_Position)replace.size() - (nFoundEnd - nFound);
        nPos = nFound + (Sci_Position)replace.size();
        ++nCount;
    }
    return nCount;
}

// The lines Mark All must mark: those where the component's own search,
// going on from the next line after each match, finds a match.
std::vector<Sci_Position> LinesWithMatches(CMFCScintilla& ed, const std::string& find)
{
    std::vector<Sci_Position> lines;
    const Sci_Position nEnd = ed.GetLength();
    Sci_Position nPos = 0;
    while (nPos <= nEnd) {
        ed.Call(SCI_SETTARGETRANGE, (uptr_t)nPos, nEnd);
        const Sci_Position nFound = ed.Call(SCI_SEARCHINTARGET, find.size(), (sptr_t)find.data());
        if (nFound < 0)
            break;
        const Sci_Position nLine = ed.LineFromPosition(nFound);
        lines.push_back(nLine);
        if (nLine + 1 >= ed.GetLineCount())
            break;
        nPos = std::max(ed.GetTargetEnd(), ed.PositionFromLine(nLine + 1));
    }
    return lines;
}

void SetTextOf(CMFCScintilla& ed, const std::string& text)
{
    ed.Call(SCI_SETTEXT, 0, (sptr_t)text.c_str());
}

std::string TextOf(CMFCScintilla& ed)
{
    const Sci_Position n = ed.GetLength();
    std::vector<char> buf((size_t)n + 1, '\0');
    ed.GetText(n + 1, buf.data());
    return std::string(buf.data(), (size_t)n);
}

// Replace All and Mark All in UTF-8 (the text view's code page) against the
// component's own search match by match.
class ReplaceLikeTheComponentTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        editor.SetCodePage(SC_CP_UTF8);
    }
    // Replace All of the text gives what the component gives match by match,
    // and one undo step gives the text back; Mark All marks the lines the
    // component finds.
    void Check(const std::string& text, const char* find, const char* replace, int flags, int wantCount)
    {
        CMFCScintilla& ed = editor;
        ed.SetSearchFlags(flags);
        SetTextOf(ed, text);
        const std::vector<Sci_Position> lines = LinesWithMatches(ed, find);
        ed.Call(SCI_MARKERDELETEALL, (uptr_t)-1);
        ASSERT_EQ((int)lines.size(), ed.BookmarkMatches(find));
        ASSERT_EQ(lines, Bookmarked()) << "Mark All marked other lines";
        ed.Call(SCI_MARKERDELETEALL, (uptr_t)-1);
        const int nWant = ReplaceMatchByMatch(ed, find, replace);
        const std::string want = TextOf(ed);
        if (wantCount >= 0) {
            EXPECT_EQ(wantCount, nWant) << "the component's own count";
        }
        SetTextOf(ed, text);
        ed.EmptyUndoBuffer();
        ASSERT_EQ(nWant, ed.ReplaceAllMatches(find, replace, FALSE, FALSE));
        ASSERT_TRUE(want == TextOf(ed)) << "the replaced text differs";
        ed.Undo();
        ASSERT_TRUE(text == TextOf(ed)) << "the undone text differs";
        EXPECT_FALSE(ed.CanUndo());
    }
};

// Case folded or not, whole words and word starts, UTF-8 characters that
// fold to ASCII letters (the sharp s to "ss", the long s to "s"), other
// characters and stray bytes, long runs of them, line ends; regular
// expressions beside them.
TEST_F(ReplaceLikeTheComponentTest, Patterns)
{
    const int CASE = SCFIND_MATCHCASE;
    std::string longRun;
    for (int i = 0; i < 300; ++i)
        longRun += kEAcute; // past the bytes one look of the component takes
    // 256 bytes of e acute and a few ASCII letters, then a match of four
    // Kelvin signs (twelve bytes for "kkkk") that begins in the component's
    // look at the e acutes and ends past it: the next look finds it.
    const std::string straddling =
        longRun.substr(0, 256) + "abbbbbbbb" + kKelvin + kKelvin + kKelvin + kKelvin + std::string(40, 'z');
    struct Case {
        const char* name;
        std::string text;
        const char* find;
        const char* replace;
        int flags;
        int count; // -1: as the component finds
    } cases[] = {
        {"folded_case", "Needle needle NEEDLE nee\r\ndle", "needle", "<>", 0, 3},
        {"case_matters", "Needle needle NEEDLE nee\r\ndle", "needle", "<>", CASE, 1},
        {"pattern_in_capitals", "Needle needle", "NEEDLE", "x", 0, 2},
        {"whole_word", "cat concat cat_ cat\r\ncat", "cat", "dog", SCFIND_WHOLEWORD, 3},
        {"word_start", "cat concat catalog Cat", "cat", "dog", SCFIND_WORDSTART, 3},
        {"whole_word_case", "Cat cat CAT", "cat", "dog", SCFIND_WHOLEWORD | CASE, 1},
        {"whole_word_beside_accents", kEAcute + "cat cat" + kEAcute + " cat", "cat", "dog", SCFIND_WHOLEWORD, -1},
        {"sharp_s_folds_to_ss", "Stra" + kSharpS + "e strasse STRASSE", "strasse", "road", 0, 3},
        {"sharp_s_when_case_matters", "Stra" + kSharpS + "e strasse STRASSE", "strasse", "road", CASE, 1},
        {"long_s_folds_to_s", kLongS + " s S", "s", "z", 0, 3},
        {"kelvin_sign", kKelvin + " k K", "k", "z", 0, -1},
        {"stray_bytes", "a\x80needle\xff needle\xc3", "needle", "pin", 0, 2},
        {"matches_in_long_runs", longRun + "needles" + longRun + "NEEDLE" + kLongS + longRun + "Needles", "needles",
         "pin", 0, 3},
        {"folded_match_past_a_looks_end", straddling, "kkkk", "4k", 0, 1},
        {"line_ends_found", "a\r\nb\r\nc\nd", "\r\n", "<>", 0, 2},
        // A regular expression is the component's to search throughout.
        {"regular_expression", "Stra" + kSharpS + "e strasse\r\nSTRASSE", "s+", "S", SCFIND_REGEXP, -1},
        {"regular_expression_case", "Stra" + kSharpS + "e strasse\r\nSTRASSE", "[a-z]+e", "w", SCFIND_REGEXP | CASE,
         1},
        {"line_end_in_the_replacement", "a b a", "a", "x\r\ny", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Check(c.text, c.find, c.replace, c.flags, c.count);
    }
}

// Random texts of ASCII letters in both cases, characters that fold to ASCII
// letters, other characters, stray bytes, line ends of every kind and long
// runs of two-byte characters; random plain patterns under every flag.
TEST_F(ReplaceLikeTheComponentTest, RandomTexts)
{
    std::string longRun;
    for (int i = 0; i < 140; ++i)
        longRun += kEAcute;
    const std::vector<std::string> pieces = {"a", "b", "A", "B", "s", "S", "k",
                                             "K", " ", "_", "\r\n", "\n", "\r", "ab",
                                             "needle", "NEEDLE", kEAcute, kSharpS, kLongS, kKelvin, "\x80",
                                             "\xff", "\xc3", longRun};
    const char* const finds[] = {"a", "ab", "AB", "s", "ss", "sS", "k", "needle", "b a", "a\r\nb", "\n"};
    const char* const replaces[] = {"", "<>", "x\r\ny"};
    const int flagSets[] = {0, SCFIND_MATCHCASE, SCFIND_WHOLEWORD, SCFIND_WORDSTART,
                            SCFIND_WHOLEWORD | SCFIND_MATCHCASE};
    std::mt19937 rng(20261212);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int nPieces = (int)(rng() % 400);
        for (int i = 0; i < nPieces; ++i)
            text += pieces[rng() % pieces.size()];
        const char* find = finds[rng() % std::size(finds)];
        const char* replace = replaces[rng() % std::size(replaces)];
        const int flags = flagSets[rng() % std::size(flagSets)];
        SCOPED_TRACE("round " + std::to_string(round) + ": find \"" + find + "\" flags " + std::to_string(flags));
        Check(text, find, replace, flags, -1);
        if (HasFatalFailure())
            return;
    }
}

// Several megabytes of UTF-8 lines with folding characters spread over
// them: the replacement is made in many changes, with matches on both sides
// of where one change ends and the next begins.
TEST_F(ReplaceLikeTheComponentTest, ALargeUtf8Text)
{
    const std::string kLines[] = {"Stra" + kSharpS + "e und Gasse\r\n", "s S " + kLongS + "\n",
                                  "caf" + kEAcute + " ss\r\n", "plain line without\r"};
    std::string text;
    for (int i = 0; text.size() < 3 * 1000 * 1000; ++i)
        text += kLines[i % 4];
    Check(text, "ss", kSharpS.c_str(), 0, -1);
    Check(text, "s", "", 0, -1);
}

// --- comments ---------------------------------------------------------------------

struct CommentCase {
    const char* name;
    const char* marker;
    bool comment;
    const char* text;
    int anchor, caret;
    const char* want;
    int wantAnchor, wantCaret;
};

void PrintTo(const CommentCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommentTest : public EditorTest, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(CommentTest, ChangesTheSelectedLines)
{
    const CommentCase& c = GetParam();
    SetText(c.text);
    editor.SetSel(c.anchor, c.caret);
    if (c.comment)
        editor.CommentLines(c.marker);
    else
        editor.UncommentLines(c.marker);
    EXPECT_EQ(Text(), c.want);
    EXPECT_EQ(editor.GetAnchor(), c.wantAnchor);
    EXPECT_EQ(editor.GetCurrentPos(), c.wantCaret);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommentTest,
    ::testing::Values(
        CommentCase{"caret_line_cpp", "//", true, "int a;\nint b;\n", 2, 2, "// int a;\nint b;\n", 5, 5},
        CommentCase{"lines_but_not_the_one_the_selection_ends_at", "//", true, "int a;\nint b;\nc\n", 0, 14,
                    "// int a;\n// int b;\nc\n", 0, 20},
        CommentCase{"selection_inside_lines", "#", true, "ab\ncd\n", 1, 4, "# ab\n# cd\n", 3, 8},
        CommentCase{"caret_before_anchor_kept", "--", true, "ab\ncd\n", 4, 1, "-- ab\n-- cd\n", 10, 4},
        CommentCase{"empty_marker_does_nothing", "", true, "ab\n", 0, 2, "ab\n", 0, 2},
        CommentCase{"uncomment_marker_and_blank", "//", false, "// a\n//b\nc\n", 0, 9, "a\nb\nc\n", 0, 4},
        CommentCase{"uncomment_only_at_line_start", "//", false, "  // a\n", 0, 0, "  // a\n", 0, 0},
        CommentCase{"uncomment_basic_quote", "'", false, "' x = 1\n", 3, 3, "x = 1\n", 1, 1},
        CommentCase{"uncomment_caret_inside_marker", "//", false, "// a\n", 1, 1, "a\n", 0, 0},
        // A marker that is a word (batch files' "rem") is one in any case,
        // and only as a whole word.
        CommentCase{"uncomment_word_marker_in_any_case", "rem", false, "REM echo a\nRem b\nrem\n", 0, 21,
                    "echo a\nb\n\n", 0, 10},
        CommentCase{"uncomment_word_marker_as_a_whole_word", "rem", false, "remote.exe\nrem x\nremark\n", 0, 24,
                    "remote.exe\nx\nremark\n", 0, 20}));

// A line of a thousand characters or more (a long literal, a generated
// table) is commented out and back in with the others: left as code among
// the commented lines, it would still be compiled.
TEST_F(EditorTest, CommentTakesLinesOfAThousandCharactersAndMore)
{
    for (size_t nLength : {999u, 1000u, 5000u}) {
        SCOPED_TRACE(nLength);
        const std::string longLine(nLength, 'x');
        const std::string plain = "a\n" + longLine + "\nb\n";
        SetText(plain);
        editor.SetSel(0, (int)editor.GetLength());
        editor.CommentLines("//");
        EXPECT_EQ(Text(), "// a\n// " + longLine + "\n// b\n");
        editor.Undo();
        EXPECT_EQ(Text(), plain); // one undo step

        SetText("// a\n// " + longLine + "\n// b\n");
        editor.SetSel(0, (int)editor.GetLength());
        editor.UncommentLines("//");
        EXPECT_EQ(Text(), plain);
    }
}

// --- braces --------------------------------------------------------------------------

TEST_F(EditorTest, FindBracesBeforeAndAfterTheCaret)
{
    //       01234567
    SetText("f(a[b]c) (");
    struct Case {
        int caret;
        BOOL allowAfter;
        BOOL found;
        Sci_Position brace, match;
    } cases[] = {
        {2, FALSE, TRUE, 1, 7},    // after "("
        {6, FALSE, TRUE, 5, 3},    // after "]"
        {8, FALSE, TRUE, 7, 1},    // after ")"
        {1, FALSE, FALSE, -1, -1}, // after "f"
        {1, TRUE, TRUE, 1, 7},     // "(" after the caret
        {10, FALSE, TRUE, 9, -1},  // unmatched
        {0, FALSE, FALSE, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caret);
        editor.GotoPos(c.caret);
        Sci_Position brace = 99, match = 99;
        EXPECT_EQ(editor.FindBraces(brace, match, c.allowAfter), c.found);
        EXPECT_EQ(brace, c.brace);
        EXPECT_EQ(match, c.match);
    }
}

TEST_F(EditorTest, HighlightBracesSetsTheIndentationGuide)
{
    SetText("  {\n    x;\n  }\n");
    editor.GotoPos(3); // after "{"
    editor.HighlightBraces();
    EXPECT_EQ(editor.Call(SCI_GETHIGHLIGHTGUIDE), 2);
    editor.GotoPos(6); // no brace
    editor.HighlightBraces();
    EXPECT_EQ(editor.Call(SCI_GETHIGHLIGHTGUIDE), 0);
    SetText("  { (\n");
    editor.GotoPos(5); // unmatched "("
    editor.HighlightBraces();
    EXPECT_EQ(editor.Call(SCI_GETHIGHLIGHTGUIDE), 0);
}

TEST_F(EditorTest, LongTextIsColouredAsItIsNeeded)
{
    // Past the first megabyte a language leaves the colouring to the
    // component; a brace test that needs a style there colours up to it.
    CLexerConfig python(1);
    python.SetLexerName("python");
    python.AddKeywords("if");
    python.AddStyle("Default", 0, "#000000", "", FALSE);
    std::string text;
    while (text.size() < 3u * CMFCScintilla::EAGER_COLOUR_BYTES)
        text += "# a comment line that only fills the text up\n";
    const Sci_Position colon = (Sci_Position)text.size() + 4;
    text += "if x:\n    y = 1\nw = 3\n";
    SetText(text);
    editor.ApplyLexerSettings(python, CLexerApplyOptions());
    EXPECT_EQ(editor.GetStyleAt(0), SCE_P_COMMENTLINE);
    EXPECT_LT(editor.Call(SCI_GETENDSTYLED), colon) << "the whole text was coloured at once";
    editor.GotoPos(colon + 1); // after ":"
    Sci_Position brace = 0, match = 0;
    ASSERT_TRUE(editor.FindBraces(brace, match, FALSE));
    EXPECT_EQ(brace, colon);
    EXPECT_EQ(editor.GetStyleAt(colon), SCE_P_OPERATOR);
}

TEST_F(EditorTest, AFirstLineLongerThanTheEagerPartIsColouredWhole)
{
    // The caret's line is laid out when the editor takes the focus: a first
    // line coloured only in part would be laid out again once coloured. The
    // lines after it still wait until they are shown.
    CLexerConfig python(1);
    python.SetLexerName("python");
    python.AddStyle("Default", 0, "#000000", "", FALSE);
    std::string text;
    while (text.size() < 2u * CMFCScintilla::EAGER_COLOUR_BYTES)
        text += "y = 'a'; ";
    text += "w = 2\n";
    while (text.size() < 4u * CMFCScintilla::EAGER_COLOUR_BYTES)
        text += "# a comment line that only fills the text up\n";
    SetText(text);
    editor.ApplyLexerSettings(python, CLexerApplyOptions());
    const Sci_Position lineEnd = editor.GetLineEndPosition(0);
    EXPECT_GE(editor.Call(SCI_GETENDSTYLED), lineEnd);
    EXPECT_EQ(editor.GetStyleAt(lineEnd - 1), SCE_P_NUMBER);
    EXPECT_LT(editor.Call(SCI_GETENDSTYLED), editor.GetLength()) << "the whole text was coloured at once";
}

TEST_F(EditorTest, BracesInCommentsAndStringsPastTheColouredPartAreNotMatched)
{
    // Past the first megabyte the text is coloured as it is shown: the
    // brace of a long namespace or class is matched beyond that all the
    // same, past the braces its comments and strings hold, from either end.
    const char* hiding[] = {
        "/* } */ const char* s = \"}\"; char c = '}';\n", // a match too early
        "/* { */ const char* s = \"{\"; // {\n",          // no match at all
    };
    for (const char* line : hiding) {
        SCOPED_TRACE(line);
        std::string text = "namespace n {\n";
        while (text.size() < 3u * CMFCScintilla::EAGER_COLOUR_BYTES)
            text += "int f() { return 1; } // a line that only fills the text up\n";
        text += line;
        const Sci_Position close = (Sci_Position)text.size();
        text += "}\n";
        SetText(text);
        editor.ApplyLexerSettings(CppConfig(), CLexerApplyOptions());
        EXPECT_LT(editor.Call(SCI_GETENDSTYLED), close) << "the whole text was coloured at once";
        editor.GotoPos(13); // after "{"
        Sci_Position brace = 0, match = 0;
        ASSERT_TRUE(editor.FindBraces(brace, match, FALSE));
        EXPECT_EQ(brace, 12);
        EXPECT_EQ(match, close);

        // The opening brace found from the end of a text never shown.
        SetText(text);
        editor.ApplyLexerSettings(CppConfig(), CLexerApplyOptions());
        editor.GotoPos(close + 1); // after the last "}"
        ASSERT_TRUE(editor.FindBraces(brace, match, FALSE));
        EXPECT_EQ(brace, close);
        EXPECT_EQ(match, 12);
    }
}

TEST_F(EditorTest, PythonColonMatchesTheEndOfItsBlock)
{
    editor.SetFoldProperties(TRUE);
    CLexerConfig python(1);
    python.SetLexerName("python");
    python.AddKeywords("if");
    python.AddStyle("Default", 0, "#000000", "", FALSE);
    SetText("if x:\n    y = 1\n    z = 2\nw = 3\n");
    editor.ApplyLexerSettings(python, CLexerApplyOptions());
    ASSERT_EQ(editor.GetStyleAt(4), SCE_P_OPERATOR);
    editor.GotoPos(5); // after ":"
    Sci_Position brace = 0, match = 0;
    ASSERT_TRUE(editor.FindBraces(brace, match, FALSE));
    EXPECT_EQ(brace, 4);
    EXPECT_EQ(match, editor.GetLineEndPosition(2));
    editor.HighlightBraces();
    // The block is one level in: the guide marks the "if" line's indentation.
    EXPECT_EQ(editor.Call(SCI_GETHIGHLIGHTGUIDE), 0);
    SetText("def f():\n    if x:\n        y = 1\n            z = 2\n");
    editor.ApplyLexerSettings(python, CLexerApplyOptions());
    editor.GotoPos(editor.GetLineEndPosition(1)); // after the second ":"
    editor.HighlightBraces();
    EXPECT_EQ(editor.Call(SCI_GETHIGHLIGHTGUIDE), 4);
    editor.GotoPos(editor.GetLineEndPosition(0));
    editor.HighlightBraces();
    EXPECT_EQ(editor.Call(SCI_GETHIGHLIGHTGUIDE), 0);
}

// --- auto-indent ---------------------------------------------------------------------

struct IndentCase {
    const char* name;
    const char* text; // caret at the end; a line break is typed
    int eolMode;
    int ch;
    BOOL smart;
    const char* want;
};

void PrintTo(const IndentCase& c, std::ostream* os)
{
    *os << c.name;
}

class AutoIndentTest : public EditorTest, public ::testing::WithParamInterface<IndentCase> {};

TEST_P(AutoIndentTest, IndentsTheNewLine)
{
    const IndentCase& c = GetParam();
    editor.SetEOLMode(c.eolMode);
    SetText(c.text);
    editor.GotoPos(editor.GetLength());
    if (c.ch == '}')
        editor.AddText("}");
    else
        editor.Call(SCI_NEWLINE);
    editor.AutoIndent(c.ch, c.smart);
    EXPECT_EQ(Text(), c.want);
    if (c.ch != '}') {
        EXPECT_EQ(editor.GetCurrentPos(), editor.GetLength());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoIndentTest,
    ::testing::Values(IndentCase{"keeps_indentation", "    foo", SC_EOL_LF, '\n', FALSE, "    foo\n    "},
                      IndentCase{"smart_after_open_brace", "    if (x) {", SC_EOL_LF, '\n', TRUE, "    if (x) {\n        "},
                      IndentCase{"not_smart_after_open_brace", "    if (x) {", SC_EOL_LF, '\n', FALSE,
                                 "    if (x) {\n    "},
                      IndentCase{"smart_closed_brace", "  f() {}", SC_EOL_LF, '\n', TRUE, "  f() {}\n  "},
                      IndentCase{"no_indentation", "foo", SC_EOL_LF, '\n', TRUE, "foo\n"},
                      IndentCase{"crlf_on_lf", "  a", SC_EOL_CRLF, '\n', FALSE, "  a\r\n  "},
                      IndentCase{"cr_mode_ignores_lf", "  a", SC_EOL_CR, '\n', FALSE, "  a\r"},
                      IndentCase{"cr_mode_on_cr", "  a", SC_EOL_CR, '\r', FALSE, "  a\r  "},
                      IndentCase{"closing_brace_aligns", "    if (x) {\n        y;\n        ", SC_EOL_LF, '}', FALSE,
                                 "    if (x) {\n        y;\n    }"}));

// In a coloured language the brace just typed is not coloured yet when the
// editor indents it; its opening brace is.
TEST_F(EditorTest, AClosingBraceTypedInColouredCodeAligns)
{
    SetText("int f()\n{\n    if (x) {\n        y;\n        ");
    editor.ApplyLexerSettings(CppConfig(), CLexerApplyOptions());
    editor.Call(SCI_COLOURISE, 0, -1);
    editor.GotoPos(editor.GetLength());
    editor.AddText("}");
    editor.AutoIndent('}', FALSE);
    EXPECT_EQ(Text(), "int f()\n{\n    if (x) {\n        y;\n    }");
}

// --- bookmarks -----------------------------------------------------------------------

TEST_F(EditorTest, BookmarksToggleAndCycle)
{
    SetText("l0\nl1\nl2\nl3\nl4\n");
    editor.ToggleBookmark(1);
    editor.ToggleBookmark(3);
    EXPECT_TRUE(editor.Call(SCI_MARKERGET, 1) & CMFCScintilla::BOOKMARK_MASK);
    EXPECT_TRUE(editor.Call(SCI_MARKERGET, 3) & CMFCScintilla::BOOKMARK_MASK);
    EXPECT_TRUE(editor.ToggleBookmarkAt(editor.PositionFromLine(2) + 1));
    EXPECT_TRUE(editor.Call(SCI_MARKERGET, 2) & CMFCScintilla::BOOKMARK_MASK);
    editor.ToggleBookmark(2);
    EXPECT_FALSE(editor.Call(SCI_MARKERGET, 2) & CMFCScintilla::BOOKMARK_MASK);

    qmtest::MessageBoxRecorder boxes;
    editor.GotoPos(0);
    editor.GotoBookmark(TRUE, FALSE);
    EXPECT_EQ(editor.GetCurrentLine(), 1);
    editor.GotoBookmark(TRUE, FALSE);
    EXPECT_EQ(editor.GetCurrentLine(), 3);
    editor.GotoBookmark(TRUE, FALSE); // wraps to the top
    EXPECT_EQ(editor.GetCurrentLine(), 1);
    editor.GotoBookmark(FALSE, FALSE); // wraps to the bottom
    EXPECT_EQ(editor.GetCurrentLine(), 3);
    editor.GotoBookmark(FALSE, FALSE);
    EXPECT_EQ(editor.GetCurrentLine(), 1);
    EXPECT_TRUE(boxes.Texts().empty());

    // Extending keeps the anchor: the selection reaches the bookmark.
    editor.GotoPos(1);
    editor.GotoBookmark(TRUE, TRUE);
    EXPECT_EQ(editor.GetAnchor(), 1);
    EXPECT_EQ(editor.GetCurrentPos(), editor.PositionFromLine(1));

    editor.MarkerDeleteAll();
    EXPECT_FALSE(editor.Call(SCI_MARKERGET, 1) & CMFCScintilla::BOOKMARK_MASK);
}

// A case change over several lines, by the wrapper or as a macro step of
// the component's own message, keeps the bookmarks of the lines.
TEST_F(EditorTest, CaseChangesOverLinesKeepTheBookmarks)
{
    for (int nWay = 0; nWay < 2; ++nWay) {
        SCOPED_TRACE(nWay == 0 ? "UpperCase" : "macro step");
        SetText("one\ntwo\nthree\nfour");
        for (int line : {1, 2})
            editor.Call(SCI_MARKERADD, (uptr_t)line, CMFCScintilla::BOOKMARK_MARKER);
        editor.SetSel(1, 16);
        if (nWay == 0)
            editor.UpperCase();
        else
            EXPECT_TRUE(editor.PlayMacroStep(SCI_UPPERCASE, 0, 0));
        EXPECT_EQ(Text(), "oNE\nTWO\nTHREE\nFOur");
        EXPECT_EQ(Selected(), "NE\nTWO\nTHREE\nFO");
        EXPECT_EQ(editor.Call(SCI_MARKERNEXT, 0, CMFCScintilla::BOOKMARK_MASK), 1);
        EXPECT_EQ(editor.Call(SCI_MARKERNEXT, 2, CMFCScintilla::BOOKMARK_MASK), 2);
        EXPECT_EQ(editor.Call(SCI_MARKERNEXT, 3, CMFCScintilla::BOOKMARK_MASK), -1);
        editor.Call(SCI_MARKERDELETEALL, (uptr_t)-1);
    }
}

TEST_F(EditorTest, NoOtherBookmarkShowsTheMessage)
{
    SetText("a\nb\nc\n");
    struct Case {
        int bookmark; // -1: none
        BOOL next;
    } cases[] = {{1, TRUE}, {1, FALSE}, {-1, TRUE}, {-1, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bookmark);
        editor.MarkerDeleteAll();
        if (c.bookmark >= 0)
            editor.ToggleBookmark(c.bookmark);
        editor.GotoLine(1);
        qmtest::MessageBoxRecorder boxes;
        editor.GotoBookmark(c.next, FALSE);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.HelpIds()[0], (UINT)CMFCScintilla::IDS_NO_OTHER_BOOKMARK);
        EXPECT_TRUE(boxes.Types()[0] & MB_ICONEXCLAMATION);
        EXPECT_EQ(editor.GetCurrentLine(), 1);
    }
}

// --- editing helpers -----------------------------------------------------------------------

TEST_F(EditorTest, TemplatesWordsLinesAndIndent)
{
    SetText("hello world");
    editor.SetSel(6, 11);
    editor.InsertTemplateText("[<%REPLACE%>|<%REPLACE%>]");
    EXPECT_EQ(Text(), "hello [world|world]");
    EXPECT_EQ(editor.GetCurrentPos(), 19) << "after the text put in";
    editor.GotoPos(0);
    editor.InsertTemplateText("<%REPLACE%>>>");
    EXPECT_EQ(Text(), ">>hello [world|world]");
    EXPECT_EQ(editor.GetCurrentPos(), 2) << "after the text put in";
    EXPECT_EQ(editor.GetAnchor(), 2);

    SetText("alpha beta\ngamma\n");
    editor.SelectWord(7);
    EXPECT_EQ(Selected(), "beta");
    editor.SelectLine(1);
    EXPECT_EQ(Selected(), "gamma");
    editor.GotoPos(8); // inside "beta"
    editor.DeleteWord();
    EXPECT_EQ(Text(), "alpha \ngamma\n");

    editor.GotoPos(editor.PositionFromLine(1) + 3);
    editor.IndentRight();
    EXPECT_EQ(Text(), "alpha \n    gamma\n");

    SetText("abc");
    editor.SetSel(0, 3);
    editor.ReplaceSelectedText("xy");
    EXPECT_EQ(Text(), "xy");
    editor.SetSel(1, 1);
    editor.ReplaceSelectedText("zz");
    EXPECT_EQ(Text(), "xy");
    editor.ReplaceAllText("new text");
    EXPECT_EQ(Text(), "new text");
    char range[5];
    EXPECT_EQ(editor.GetTextRange(4, 8, range), 4);
    EXPECT_STREQ(range, "text");
}

TEST_F(EditorTest, SelectedTextOfARectangularSelectionIsWhole)
{
    // A rectangle over three lines: the text has more bytes than the
    // distance between selection start and end.
    SetText("abXY\ncdXY\nefXY\n");
    editor.Call(SCI_SETRECTANGULARSELECTIONANCHOR, 0);
    editor.Call(SCI_SETRECTANGULARSELECTIONCARET, 12); // line 2, column 2
    ASSERT_EQ(editor.Call(SCI_GETSELECTIONS), 3);
    EXPECT_EQ(Selected(), "ab\ncd\nef\n");
    editor.InsertTemplateText("[<%REPLACE%>]");
    EXPECT_NE(Text().find("[ab\ncd\nef\n]"), std::string::npos);
}

// A template's lines end as the document's lines do, so that a template
// written with other line ends never mixes them into the document; the
// selection it wraps is kept as it is.
TEST_F(EditorTest, TemplateLinesTakeTheLineEndsOfTheDocument)
{
    struct Case {
        const char* name;
        int eolMode;
        const char* text;     // the document, with its selection between [ and ]
        const char* tmpl;     // the template
        const char* inserted; // the document afterwards
    } cases[] = {
        {"into Windows lines", SC_EOL_CRLF, "a\r\n[]", "one\ntwo\r\nthree\rfour", "a\r\none\r\ntwo\r\nthree\r\nfour"},
        {"into Unix lines", SC_EOL_LF, "a\n[]", "one\r\ntwo\r\n", "a\none\ntwo\n"},
        {"into old Mac lines", SC_EOL_CR, "a\r[]", "one\r\ntwo\n", "a\rone\rtwo\r"},
        {"around a selection", SC_EOL_LF, "[x\ny]", "{\r\n<%REPLACE%>\r\n}", "{\nx\ny\n}"},
        {"one line", SC_EOL_LF, "a[b]c", "<B><%REPLACE%></B>", "a<B>b</B>c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        const size_t nStart = text.find('[');
        text.erase(nStart, 1);
        const size_t nEnd = text.find(']');
        text.erase(nEnd, 1);
        SetText(text.c_str());
        editor.SetEOLMode(c.eolMode);
        editor.SetSel((Sci_Position)nStart, (Sci_Position)nEnd);
        editor.InsertTemplateText(c.tmpl);
        EXPECT_EQ(Text(), c.inserted);
    }
}

TEST_F(EditorTest, TemplateAroundASelectionHoldingNulBytesKeepsItWhole)
{
    // A log padded with NUL bytes (a program that stopped while writing it)
    // is text too: a template or a tag put around a selection holding them
    // keeps every byte of the selection, in one undo step.
    const std::string original("ab\0\0cd\nrest", 11);
    editor.Call(SCI_CLEARALL);
    editor.Call(SCI_ADDTEXT, (uptr_t)original.size(), (sptr_t)original.data());
    editor.Call(SCI_EMPTYUNDOBUFFER);
    editor.SetSel(0, 6);
    editor.InsertTemplateText("<B><%REPLACE%></B>");
    EXPECT_EQ(Text(), std::string("<B>ab\0\0cd</B>\nrest", 18));
    EXPECT_EQ(editor.GetCurrentPos(), 13) << "after the text put in";
    EXPECT_EQ(editor.GetAnchor(), 13);
    editor.Undo();
    EXPECT_EQ(Text(), original);
    EXPECT_FALSE(editor.CanUndo());
}

TEST_F(EditorTest, InsertDateUsesTheSystemFormat)
{
    char want[256];
    ASSERT_GT(GetDateFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, NULL, NULL, want, sizeof(want)), 0);
    SetText("");
    editor.InsertDate();
    EXPECT_EQ(Text(), want);
}

TEST_F(EditorTest, SharedDocumentPointerReachesTheSameText)
{
    CMFCScintilla second;
    CRect rc(0, 0, 200, 100);
    ASSERT_TRUE(second.Create(CMFCScintilla::kWindowClass, "Editor", WS_CHILD, rc, &host, 1));
    SetText("shared");
    sptr_t doc = editor.GetDocPointer();
    ASSERT_NE(doc, 0);
    editor.Call(SCI_ADDREFDOCUMENT, 0, doc);
    second.SetDocPointer(doc);
    second.GotoPos(second.GetLength());
    second.AddText(" text");
    EXPECT_EQ(Text(), "shared text");
    second.DestroyWindow();
    editor.Call(SCI_RELEASEDOCUMENT, 0, doc);
}

// --- find seed -------------------------------------------------------------------------

TEST_F(EditorTest, FindSeedTakesAtMostNinetyNineOfALongSelection)
{
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += (char)('a' + i % 26);
    SetText(text);
    struct Case {
        int length;
        int want;
    } cases[] = {{5, 5}, {99, 99}, {100, 100}, {101, 99}, {150, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        editor.SetSel(0, c.length);
        CString seed = editor.GetFindSeed(TRUE);
        EXPECT_EQ(seed.GetLength(), c.want);
        EXPECT_EQ(std::string(seed.GetString()), text.substr(0, (size_t)c.want));
        EXPECT_EQ(scitest::ReadAppString("FindReplace", "LastSelectedValue"), text.substr(0, (size_t)c.want));
    }
}

TEST_F(EditorTest, FindSeedFallsBackToTheStoredValue)
{
    SetText("needle in a haystack");
    editor.SetSel(0, 6);
    EXPECT_EQ(std::string(editor.GetFindSeed(TRUE).GetString()), "needle");
    editor.SetSel(3, 3);
    EXPECT_EQ(std::string(editor.GetFindSeed(TRUE).GetString()), "needle"); // read back
    EXPECT_EQ(std::string(editor.GetFindSeed(FALSE).GetString()), "");      // stores the empty selection
    EXPECT_EQ(scitest::ReadAppString("FindReplace", "LastSelectedValue"), "");
    EXPECT_EQ(std::string(editor.GetFindSeed(TRUE).GetString()), "");
}

// --- clipboard --------------------------------------------------------------------------

void PutClipboardText(HWND owner, const char* text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    if (text != NULL) {
        size_t n = strlen(text) + 1;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
        memcpy(GlobalLock(h), text, n);
        GlobalUnlock(h);
        SetClipboardData(CF_TEXT, h);
    }
    CloseClipboard();
}

std::wstring ClipboardUnicode(HWND owner)
{
    std::wstring result;
    if (!OpenClipboard(owner))
        return L"<no clipboard>";
    HANDLE h = GetClipboardData(CF_UNICODETEXT);
    if (h != NULL) {
        result = (const wchar_t*)GlobalLock(h);
        GlobalUnlock(h);
    }
    CloseClipboard();
    return result;
}

std::string ClipboardAnsi(HWND owner)
{
    std::string result;
    if (!OpenClipboard(owner))
        return "<no clipboard>";
    HANDLE h = GetClipboardData(CF_TEXT);
    if (h != NULL) {
        result = (const char*)GlobalLock(h);
        GlobalUnlock(h);
    }
    CloseClipboard();
    return result;
}

TEST_F(EditorTest, CopyAppendAddsTheSelectionToTheClipboardText)
{
    SetText("first second");
    PutClipboardText(host.m_hWnd, "one ");
    editor.SetSel(6, 12);
    EXPECT_TRUE(editor.CopyAppend());
    EXPECT_EQ(ClipboardAnsi(host.m_hWnd), "one second");
    EXPECT_TRUE(editor.CopyAppend());
    EXPECT_EQ(ClipboardAnsi(host.m_hWnd), "one secondsecond");

    // Nothing selected: the clipboard stays as it is.
    editor.SetSel(3, 3);
    EXPECT_FALSE(editor.CopyAppend());
    EXPECT_EQ(ClipboardAnsi(host.m_hWnd), "one secondsecond");

    // An empty clipboard gets the selection alone.
    PutClipboardText(host.m_hWnd, NULL);
    editor.SetSel(0, 5);
    EXPECT_TRUE(editor.CopyAppend());
    EXPECT_EQ(ClipboardAnsi(host.m_hWnd), "first");
}

TEST_F(EditorTest, CopyAppendKeepsNonAsciiTextOfAUtf8Document)
{
    editor.SetCodePage(SC_CP_UTF8);
    SetText("caf\xC3\xA9 \xE2\x82\xAC"); // "café €"
    PutClipboardText(host.m_hWnd, "x=");
    editor.SetSel(0, (int)editor.GetLength());
    EXPECT_TRUE(editor.CopyAppend());
    EXPECT_EQ(ClipboardUnicode(host.m_hWnd), L"x=caf\u00E9 \u20AC");
}

// --- context menu -------------------------------------------------------------------------

void CALLBACK CloseMenuSoon(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(NULL, id);
    EndMenu();
}

TEST_F(EditorTest, RightButtonShowsTheEditorMenuForTheDocumentWindow)
{
    host.m_popupFirstIds.clear();
    UINT_PTR timer = SetTimer(NULL, 0, 150, CloseMenuSoon);
    ASSERT_NE(timer, 0u);
    // Returns when the menu closes.
    ::SendMessageA(editor.m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
    // Without a frame the commands go to the window holding the editor.
    ASSERT_EQ(host.m_popupFirstIds.size(), 1u);
    EXPECT_EQ(host.m_popupFirstIds[0], (UINT)IDC_EDITOR);
    EXPECT_EQ(host.m_nDeleteLineCommands, 0);
}

// The keyboard asks for the same menu as the right button: Shift+F10 and
// the context-menu key, pressed for real in the focused editor, open it
// just below the caret.
HWND g_hwndMenuSeen = NULL;
RECT g_rcMenuSeen = {};
int g_nMenuTicks = 0;

// Ticks until a menu shows, notes where, and closes it; after two seconds
// without one it ends whatever menu mode the keys started and gives up.
void CALLBACK NoteAndCloseMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND hwndMenu = FindWindowA("#32768", NULL);
    if (hwndMenu != NULL && IsWindowVisible(hwndMenu)) {
        g_hwndMenuSeen = hwndMenu;
        GetWindowRect(hwndMenu, &g_rcMenuSeen);
    } else if (++g_nMenuTicks < 20) {
        return;
    }
    KillTimer(NULL, id);
    g_nMenuTicks = -1;
    EndMenu();
}

TEST_F(EditorTest, TheKeyboardOpensTheEditorMenuBelowTheCaret)
{
    SetText("first line\nsecond line\nthird");
    editor.SetSel(14, 14); // in "second"
    host.SetForegroundWindow();
    ASSERT_TRUE(qmtest::PumpUntilForeground(host.m_hWnd));
    editor.SetFocus();
    scitest::PumpMessages();
    ASSERT_EQ(GetFocus(), editor.m_hWnd);
    POINT ptCaret = {(int)editor.Call(SCI_POINTXFROMPOSITION, 0, 14),
                     (int)editor.Call(SCI_POINTYFROMPOSITION, 0, 14) + (int)editor.Call(SCI_TEXTHEIGHT, 1)};
    ClientToScreen(editor.m_hWnd, &ptCaret);

    struct Case {
        const char* name;
        void (*press)();
    };
    const Case cases[] = {{"Shift+F10", [] { qmtest::SendChord({VK_SHIFT, VK_F10}); }},
                          {"the context-menu key", [] { qmtest::SendChord({VK_APPS}); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.m_popupFirstIds.clear();
        g_hwndMenuSeen = NULL;
        g_nMenuTicks = 0;
        ASSERT_NE(SetTimer(NULL, 0, 100, NoteAndCloseMenu), 0u);
        ASSERT_TRUE(qmtest::InputFromAnotherThread(c.press));
        ASSERT_TRUE(qmtest::PumpUntil([] { return g_nMenuTicks < 0; }, 10000));
        ASSERT_EQ(host.m_popupFirstIds.size(), 1u) << "one context menu, once";
        EXPECT_EQ(host.m_popupFirstIds[0], (UINT)IDC_EDITOR);
        ASSERT_NE(g_hwndMenuSeen, (HWND)NULL);
        EXPECT_EQ(g_rcMenuSeen.left, ptCaret.x);
        EXPECT_EQ(g_rcMenuSeen.top, ptCaret.y);
        EXPECT_EQ(Text(), "first line\nsecond line\nthird") << "the keys reached the text";
    }
}

// --- notifications of the component --------------------------------------------------

TEST_F(EditorTest, ComponentNotificationsNeverRunTheCommandOfTheSameId)
{
    host.m_notifyCodes.clear();
    editor.SetFocus();
    editor.AddText("typed");
    ::SendMessageA(editor.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    ::SendMessageA(editor.m_hWnd, WM_CHAR, 'x', 0);
    scitest::PumpMessages();
    host.SetFocus();
    scitest::PumpMessages();
    // The component did report (SCEN_CHANGE, focus changes) with its id...
    EXPECT_NE(std::find(host.m_notifyCodes.begin(), host.m_notifyCodes.end(), (UINT)SCEN_CHANGE),
              host.m_notifyCodes.end());
    // ...and none of that reached Delete Line.
    EXPECT_EQ(host.m_nDeleteLineCommands, 0);
    EXPECT_NE(Text().find("typed"), std::string::npos);

    // The menu command itself still arrives.
    ::SendMessageA(host.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_EDITOR, 0), 0);
    EXPECT_EQ(host.m_nDeleteLineCommands, 1);
}

} // namespace
