// The property grid's window-less rules: item texts, layout and hit test,
// splitter and divider limits, verb wrapping and the masked-input engine.
#include <qx/propgridcore.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(PropGridTexts, CaptionAndDescriptionSplitAtTheFirstLineFeed)
{
    struct Case {
        const char* text;
        const char* caption;
        const char* description;
        BOOL hasDescription;
    } cases[] = {
        {"indent\nIndents block-level content.", "indent", "Indents block-level content.", TRUE},
        {"wrap", "wrap", "", FALSE},
        {"a\nb\nc", "a", "b\nc", TRUE},
        {"\nonly text", "", "only text", TRUE},
        {"", "", "", FALSE},
    };
    for (const Case& c : cases) {
        CString caption, description;
        // -1 is neither TRUE nor FALSE, so a call that never writes the flag fails every case.
        BOOL b = -1;
        // Only the first line feed splits: "a\nb\nc" keeps "b\nc" as its description. The flag is
        // TRUE whenever a line feed is present, even when the caption is empty.
        SplitPropertyCaption(c.text, caption, description, &b);
        EXPECT_STREQ(c.caption, caption) << c.text;
        EXPECT_STREQ(c.description, description) << c.text;
        EXPECT_EQ(c.hasDescription, b) << c.text;
    }
}

// Leading spaces and one sign are skipped, digits are read up to the first non-digit, and the
// result is clamped to the int range. "2147483648", one past INT_MAX, gives INT_MAX; no digits at
// all gives 0.
TEST(PropGridTexts, NumbersReadLeadingDigitsAndHoldTheNearestLimit)
{
    struct Case {
        const char* text;
        long value;
    } cases[] = {
        {"42", 42},
        {"  -17", -17},
        {"+8", 8},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, ParsePropertyNumber(c.text)) << c.text;
    EXPECT_EQ(0, ParsePropertyNumber(NULL));
}

TEST(PropGridTexts, TrueTextMatchesInAnyCaseOnly)
{
    // The whole text must equal the true text, ignoring case; a trailing space or a different word
    // fails.
    EXPECT_TRUE(ParsePropertyBool("True", "True"));
    EXPECT_TRUE(ParsePropertyBool("tRUE", "True"));
    EXPECT_FALSE(ParsePropertyBool("Yes", "True"));
    EXPECT_FALSE(ParsePropertyBool("True ", "True"));
    EXPECT_FALSE(ParsePropertyBool("", "True"));
}

TEST(PropGridTexts, PasswordViewHasOneMarkPerCharacter)
{
    EXPECT_STREQ("***", PasswordViewOf("abc", '*'));
    // One mark is written per UTF-8 character, not per byte.
    EXPECT_STREQ("##", PasswordViewOf("\xC3\xA9\xE6\x97\xA5", '#')); // two characters in UTF-8
    EXPECT_STREQ("", PasswordViewOf("", '*'));
}

// ---------------------------------------------------------------------------
// Layout

TEST(PropGridLayout, ViewAndPanesForEachCombination)
{
    // Worked row: with cy 300 and help 58, the view ends at 300 - 58 - 3 = 239, the 3 being the
    // splitter rows. A toolbar moves the top to 25, and verbs take another 28 rows (239 down to
    // 211). When space is short the help shrinks so the view keeps 20 rows below its top: 60 - 3 -
    // 20 = 37, with a toolbar 80 - 3 - 45 = 32, and at cy 22 the help stops at 0.
    struct Case {
        const char* name;
        int cy;
        BOOL toolbar, help, splitter;
        int helpHeight, verbs;
        RECT view;
        int helpAfter;
        BOOL verbsVisible;
    } cases[] = {
        {"help only", 300, FALSE, TRUE, TRUE, 58, 0, {0, 0, 200, 239}, 58, FALSE},
        {"no help", 300, FALSE, FALSE, TRUE, 58, 0, {0, 0, 200, 300}, 58, FALSE},
        {"toolbar", 300, TRUE, TRUE, TRUE, 58, 0, {0, 25, 200, 239}, 58, FALSE},
        {"verbs", 300, FALSE, TRUE, TRUE, 58, 2, {0, 0, 200, 211}, 58, TRUE},
        {"all", 300, TRUE, TRUE, TRUE, 58, 1, {0, 25, 200, 211}, 58, TRUE},
        {"small: help shrinks to keep 20", 60, FALSE, TRUE, TRUE, 58, 0, {0, 0, 200, 20}, 37, FALSE},
        {"small with toolbar keeps 45", 80, TRUE, TRUE, TRUE, 58, 0, {0, 25, 200, 45}, 32, FALSE},
        {"tiny: help never below 0", 22, FALSE, TRUE, TRUE, 58, 0, {0, 0, 200, 19}, 0, FALSE},
        {"no splitter: help keeps its height", 60, FALSE, TRUE, FALSE, 58, 0, {0, 0, 200, 0}, 58, FALSE},
    };
    for (const Case& c : cases) {
        PropertyGridPanes p;
        p.cx = 200;
        p.cy = c.cy;
        p.bToolBar = c.toolbar;
        p.bHelp = c.help;
        p.bHelpSplitter = c.splitter;
        p.nHelpHeight = c.helpHeight;
        p.nVerbs = c.verbs;
        PropertyGridLayout l = CalcPropertyGridLayout(p);
        EXPECT_EQ(c.view.left, l.rcView.left) << c.name;
        EXPECT_EQ(c.view.top, l.rcView.top) << c.name;
        EXPECT_EQ(c.view.right, l.rcView.right) << c.name;
        EXPECT_EQ(c.view.bottom, l.rcView.bottom) << c.name;
        EXPECT_EQ(c.helpAfter, l.nHelpHeight) << c.name;
        EXPECT_EQ(c.verbsVisible, l.bVerbsVisible) << c.name;
        // The toolbar band is 25 rows when shown and empty otherwise.
        EXPECT_EQ(c.toolbar ? 25 : 0, l.rcToolBar.bottom) << c.name;
    }
}

TEST(PropGridLayout, HitTestFindsSplittersAndVerbsOnlyWhereTheyAre)
{
    const RECT rc = {0, 0, 200, 300};
    // Stands in for the verb pieces: x below 50 is verb 0, below 100 is verb 1, and anything
    // further right is no verb.
    auto verbAt = [](POINT pt) { return pt.x < 50 ? 0 : pt.x < 100 ? 1
                                                                   : -1; };
    PropertyGridPanes p;
    p.cx = 200;
    p.cy = 300;
    // Help pane 58 high: its splitter is rows 239..241.
    struct Case {
        const char* name;
        int verbs;
        BOOL splitter;
        POINT pt;
        int hit;
    } cases[] = {
        {"help splitter top", 0, TRUE, {10, 239}, qxpGridHitHelpSplitter},
        {"help splitter bottom", 0, TRUE, {10, 241}, qxpGridHitHelpSplitter},
        {"help pane itself", 0, TRUE, {10, 242}, qxpGridHitNone},
        {"above the splitter", 0, TRUE, {10, 238}, qxpGridHitNone},
        {"disabled splitter", 0, FALSE, {10, 240}, qxpGridHitNone},
        {"no verbs: no verbs splitter", 0, TRUE, {10, 212}, qxpGridHitNone},
        {"verbs splitter", 2, TRUE, {10, 212}, qxpGridHitVerbsSplitter},
        {"verb 0", 2, TRUE, {10, 220}, qxpGridHitVerb + 0},
        {"verb 1", 2, TRUE, {60, 220}, qxpGridHitVerb + 1},
        {"verbs pane beside the verbs", 2, TRUE, {150, 220}, qxpGridHitNone},
    };
    for (const Case& c : cases) {
        // The same panes are reused; only the verb count and the splitter flag change from case to
        // case.
        p.nVerbs = c.verbs;
        p.bHelpSplitter = c.splitter;
        // Rows 239 to 241 are the help splitter; row 212 is the verbs splitter only when verbs
        // exist, and row 220 is inside the verbs pane, where verbAt decides the hit.
        EXPECT_EQ(c.hit, PropertyGridHitTest(rc, p, c.pt, verbAt)) << c.name;
    }
}

TEST(PropGridLayout, SplitterBandAndDividerLimits)
{
    // The splitter top is held between 45 and 280 for a height of 300; the help pane then gets the
    // rest below it: 300 - 150 - 2 = 148.
    EXPECT_EQ(45, ClampSplitterTop(10, 300));
    EXPECT_EQ(280, ClampSplitterTop(299, 300));
    EXPECT_EQ(150, ClampSplitterTop(150, 300));
    EXPECT_EQ(148, PaneHeightForSplitterTop(150, 300));

    // In the proportional mode (TRUE) the position is a fraction held between 0.1 and 0.85: 5 /
    // 200 gives 0.1, 199 / 200 gives 0.85, and a zero width gives 0.5. In pixel mode it is held
    // between 1 and the width.
    EXPECT_DOUBLE_EQ(0.1, ClampDividerPos(TRUE, 5, 200));
    EXPECT_DOUBLE_EQ(0.85, ClampDividerPos(TRUE, 199, 200));
    EXPECT_DOUBLE_EQ(0.5, ClampDividerPos(TRUE, 100, 200));
    EXPECT_DOUBLE_EQ(0.5, ClampDividerPos(TRUE, 30, 0));
    EXPECT_DOUBLE_EQ(1, ClampDividerPos(FALSE, -5, 200));
    EXPECT_DOUBLE_EQ(200, ClampDividerPos(FALSE, 500, 200));
    EXPECT_DOUBLE_EQ(77, ClampDividerPos(FALSE, 77, 200));
    // Converts back to pixels: 0.5 of 200 is 100.
    EXPECT_EQ(100, DividerPixels(TRUE, 0.5, 200));
    EXPECT_EQ(77, DividerPixels(FALSE, 77, 200));
    // A divider put at x reads back x, at every width (Ctrl+arrow steps of 3
    // pixels, a drag that follows the pointer).
    int nMisses = 0;
    // Tries every width from 50 to 1200 and every x strictly inside the proportional band; only
    // the first four misses are reported, but all of them are counted.
    for (int w = 50; w <= 1200; w++)
        for (int x = w / 10 + 1; x < w * 85 / 100; x++)
            if (DividerPixels(TRUE, ClampDividerPos(TRUE, x, w), w) != x && ++nMisses < 5)
                ADD_FAILURE() << x << " of " << w << " reads back " << DividerPixels(TRUE, ClampDividerPos(TRUE, x, w), w);
    EXPECT_EQ(0, nMisses);

    // The hit zone: 3 pixels left of the divider up to 2 right of it.
    int hits = 0;
    // IsOnDivider(x, 100) holds for x from 97 to 102: six columns.
    for (int x = 90; x <= 110; x++)
        if (IsOnDivider(x, 100)) {
            ++hits;
            EXPECT_TRUE(x >= 97 && x <= 102) << x;
        }
    EXPECT_EQ(6, hits);
}

// ---------------------------------------------------------------------------
// Verbs: every character is 6 pixels wide, lines 10 high.

int Measure(LPCSTR, int n) { return n * 6; }

std::string Pieces(const std::vector<CString>& verbs, int width, int height = 100)
{
    std::vector<VerbPiece> pieces;
    LayoutVerbs({0, 0, width, height}, verbs, 10, 8, Measure, pieces);
    std::string out;
    for (const VerbPiece& p : pieces) {
        if (!out.empty())
            out += "|";
        // nStart and nLength index into the verb's own text.
        out += std::to_string(p.nVerb) + "@" + std::to_string(p.rc.left) + "," + std::to_string(p.rc.top) + ":" +
               std::string(verbs[(size_t)p.nVerb].GetString() + p.nStart, (size_t)p.nLength);
    }
    return out;
}

// Worked cut: "Left-aligned" is 72 px in 45, so the estimate is 12 * 45 / 72 = 7, and the cut
// backs up to the hyphen, giving "Left-". "Properties" in 40 has no break, so it is cut at 10 * 40
// / 60 = 6, giving "Proper". With a height of 15 the second line would need rows 10 to 19, so
// nothing more is drawn.
TEST(PropGridVerbs, WrapAtTheLastSpaceCommaOrHyphenThatFits)
{
    // Fits on one line with a comma of 8 between the verbs.
    EXPECT_EQ("0@0,0:Add|1@26,0:Remove", Pieces({"Add", "Remove"}, 200));
    // "Reset all values" (96 px) in 60: estimate (15 * 60) / 96 = 9, back to the space at 9.
    EXPECT_EQ("0@0,0:Reset all |0@0,10:values", Pieces({"Reset all values"}, 60));
    // A hyphen breaks too.
    EXPECT_EQ("0@0,0:Left-|0@0,10:aligned", Pieces({"Left-aligned"}, 45));
    // A verb without a break that does not start a line moves to the next.
    EXPECT_EQ("0@0,0:Edit|1@32,0:Properties", Pieces({"Edit", "Properties"}, 93));
    // At 93 the second verb ends at 24 + 8 + 60 = 92 and fits; at 60 it does not, and having no
    // break it moves whole to y 10.
    EXPECT_EQ("0@0,0:Edit|1@0,10:Properties", Pieces({"Edit", "Properties"}, 60));
    // One that starts a line is cut at the estimate.
    EXPECT_EQ("0@0,0:Proper|0@0,10:ties", Pieces({"Properties"}, 40));
    // No line left: drawing stops.
    EXPECT_EQ("0@0,0:Reset all ", Pieces({"Reset all values"}, 60, 15));
}

// A verb in a script written without spaces is cut where it does not fit,
// between two letters, never inside one (the text is UTF-8): every piece is
// whole letters and the pieces are the verb, at every width.
TEST(PropGridVerbs, AVerbCutToFitIsCutBetweenLetters)
{
    // 6 pixels a letter, whatever its length in bytes.
    auto Letters = [](LPCSTR p, int n) {
        // Adds 6 for each byte that is not a UTF-8 continuation byte (10xxxxxx), so every letter
        // is 6 wide whatever its byte length.
        int cx = 0;
        for (int i = 0; i < n; i++)
            if (((BYTE)p[i] & 0xC0) != 0x80)
                cx += 6;
        return cx;
    };
    const char* verbs[] = {
        "\xE3\x83\x97\xE3\x83\xAD\xE3\x83\x91\xE3\x83\x86\xE3\x82\xA3\xE8\xA8\xAD\xE5\xAE\x9A", // Japanese
        "\xD0\x9F\xD0\xB0\xD1\x80\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x82\xD1\x80\xD1\x8B",             // Cyrillic
        "\xF0\x9F\x94\xA7\xF0\x9F\x94\xA8\xF0\x9F\x94\xA9\xF0\x9F\x94\xAA",                     // emoji
    };
    for (const char* verb : verbs) {
        // Starting at 7, one pixel more than a letter, every line has room for at least one
        // letter.
        for (int width = 7; width <= 60; width++) {
            SCOPED_TRACE(std::string(verb) + " in " + std::to_string(width));
            std::vector<CString> list = {CString(verb)};
            std::vector<VerbPiece> pieces;
            // A height of 1000 leaves room for every line, so the joined pieces must give the
            // whole verb.
            LayoutVerbs({0, 0, width, 1000}, list, 10, 8, Letters, pieces);
            std::string joined;
            for (const VerbPiece& piece : pieces) {
                ASSERT_GT(piece.nLength, 0);
                EXPECT_NE(0x80, (BYTE)verb[piece.nStart] & 0xC0) << "a piece starts inside a letter";
                // At the end of the verb this is the terminating zero, which is not a continuation
                // byte.
                const BYTE next = (BYTE)verb[piece.nStart + piece.nLength];
                EXPECT_NE(0x80, next & 0xC0) << "a piece ends inside a letter";
                joined.append(verb + piece.nStart, (size_t)piece.nLength);
            }
            EXPECT_EQ(std::string(verb), joined);
        }
    }
}

TEST(PropGridVerbs, HitTestFindsThePieceAndNothingBelow)
{
    std::vector<VerbPiece> pieces;
    std::vector<CString> verbs = {"Reset all values", "Apply"};
    // The first verb becomes "Reset all " (x 0 to 60, y 0) and "values" (x 0 to 36, y 10). "Apply"
    // would end at 36 + 8 + 30 = 74 > 60, so it starts y 20.
    LayoutVerbs({0, 0, 60, 100}, verbs, 10, 8, Measure, pieces);
    EXPECT_EQ(0, VerbFromPoint(pieces, {5, 5}));
    EXPECT_EQ(0, VerbFromPoint(pieces, {5, 15}));
    // "values" ends at 36; "Apply" does not fit after the comma: next line.
    EXPECT_EQ(-1, VerbFromPoint(pieces, {50, 15}));
    EXPECT_EQ(1, VerbFromPoint(pieces, {5, 25}));
    // Nothing is laid out at y 45, so the hit test returns -1.
    EXPECT_EQ(-1, VerbFromPoint(pieces, {5, 45}));
}

// ---------------------------------------------------------------------------
// The masked-input engine: a telephone number "(___) ___-____" of digits.

const char kMask[] = "(000) 000-0000";
// The literal has the same length as the mask and holds the prompt at each input position.
const char kLiteral[] = "(___) ___-____";

struct Mask : ::testing::Test {
    MaskEngine e;
    void SetUp() override { ASSERT_TRUE(e.SetEditMask(kMask, kLiteral, NULL)); }
    // The window shows the engine's text with a selection.
    void Sel(int start, int end) { e.SetShown(e.GetShown(), start, end); }
    std::string Shown() const { return e.GetShown().GetString(); }
    // Sends each character through Char, like typed keys.
    void Type(const char* s)
    {
        for (; *s; ++s)
            e.Char(*s);
    }
};

TEST_F(Mask, DigitsFillInputPositionsAndSkipLiterals)
{
    Sel(0, 0);
    // The digits skip the literals: the '4' lands at 10, so the caret ends at 11.
    Type("5551234");
    EXPECT_EQ("(555) 123-4___", Shown());
    EXPECT_EQ(11, e.GetSelStart());
}

TEST_F(Mask, EditingKeysAsATable)
{
    struct Case {
        const char* name;
        const char* start;
        int selStart, selEnd;
        std::function<BOOL(MaskEngine&)> op;
        const char* shown;
        BOOL ok;
    } cases[] = {
        {"a letter is refused", "(555) 123-4___", 11, 11, [](MaskEngine& m) { return m.Char('x'); },
         "(555) 123-4___", FALSE},
        {"typing inserts and shifts", "(555) 123-4___", 1, 1, [](MaskEngine& m) { return m.Char('9'); },
         "(955) 512-34__", TRUE},
        {"backspace pulls the later digits left", "(555) 123-4___", 2, 2,
         [](MaskEngine& m) { return m.Backspace(); }, "(551) 234-____", TRUE},
        {"backspace at the start fails", "(555) 123-4___", 0, 0, [](MaskEngine& m) { return m.Backspace(); },
         "(555) 123-4___", FALSE},
        {"delete removes one digit", "(555) 123-4___", 6, 6,
         [](MaskEngine& m) { return m.Delete(FALSE, NULL); }, "(555) 234-____", TRUE},
        {"delete a selection across a literal", "(555) 123-4___", 3, 7,
         [](MaskEngine& m) { return m.Delete(FALSE, NULL); }, "(552) 34_-____", TRUE},
        {"space types a prompt where spaces are refused", "(555) 123-4___", 1, 1,
         [](MaskEngine& m) { return m.Space(); }, "(_55) 512-34__", TRUE},
        {"typing past the end fails", "(555) 123-4567", 14, 14, [](MaskEngine& m) { return m.Char('1'); },
         "(555) 123-4567", FALSE},
    };
    // One engine serves every case; SetShown resets its text and selection first.
    for (Case& c : cases) {
        // Worked case: deleting 3 to 7 covers "5) 1", two digits, so the remaining digits 55, 234
        // close up to "(552) 34_-____".
        e.SetShown(c.start, c.selStart, c.selEnd);
        EXPECT_EQ(c.ok, c.op(e)) << c.name;
        EXPECT_EQ(c.shown, Shown()) << c.name;
    }
}

TEST_F(Mask, CopyLeavesTheLiteralsOut)
{
    e.SetShown("(555) 123-4567", 0, 14);
    // Only input positions are copied: the selection 3 to 8 covers "5) 12", giving "512".
    EXPECT_STREQ("5551234567", e.Copy());
    e.SetShown("(555) 123-4567", 3, 8);
    EXPECT_STREQ("512", e.Copy());
}

TEST_F(Mask, PasteSkipsRefusedCharactersAndTypesTheRest)
{
    e.SetShown(kLiteral, 0, 0);
    // Brackets, spaces and letters are refused and skipped; the digits go to the input positions,
    // and the caret ends at 10, past the '-' that follows the last digit.
    e.Paste("(555) abc 123");
    EXPECT_EQ("(555) 123-____", Shown());
    EXPECT_EQ(10, e.GetSelStart());
}

// Text copied from a document brings its line end or a tab along; no field
// holds one, and the digits already in the field stay.
TEST_F(Mask, PastedLineEndsAndTabsAreSkippedAndTheLaterDigitsStay)
{
    struct Case {
        const char* name;
        const char* start;
        int selStart, selEnd;
        const char* pasted;
        const char* shown;
    } cases[] = {
        {"a line with its line end over the area code", "(555) 123-4567", 1, 4, "800\r\n", "(800) 123-4567"},
        {"a line end alone before the digits", "(555) 123-4___", 1, 1, "\n", "(555) 123-4___"},
        {"fields split by a tab", "(___) ___-____", 0, 0, "555\t123\t4567", "(555) 123-4567"},
    };
    for (Case& c : cases) {
        // A pasted line end or tab is skipped and does not shift the digits that were already
        // there: "800\r\n" over 1 to 4 replaces only the area code.
        e.SetShown(c.start, c.selStart, c.selEnd);
        e.Paste(c.pasted);
        EXPECT_EQ(c.shown, Shown()) << c.name;
    }
}

TEST_F(Mask, ALiteralOfAnotherLengthFailsAndTheTextStays)
{
    e.SetShown("(555) 123-4567", 0, 0);
    MaskEngine other;
    // "000" is 3 long and "____" is 4, so both a new engine and one already set refuse the mask.
    EXPECT_FALSE(other.SetEditMask("000", "____", NULL));
    EXPECT_FALSE(e.SetEditMask("000", "____", NULL));
    EXPECT_EQ("(555) 123-4567", Shown());
}

TEST_F(Mask, PromptChangeReplacesItInLiteralAndText)
{
    e.SetShown("(555) 1__-____", 0, 0);
    // The prompt changes in the stored literal and in the shown text; input positions stay input
    // positions.
    e.SetPromptChar('*', TRUE);
    EXPECT_EQ("(555) 1**-****", Shown());
    EXPECT_STREQ("(***) ***-****", e.m_strLiteral);
    EXPECT_TRUE(e.IsInputPos(1));
}

TEST_F(Mask, UndoTwiceReturnsToTheTextBeforeTheFirstUndo)
{
    Sel(0, 0);
    Type("12");
    e.Backspace();
    const std::string before = Shown();
    // The first Undo goes back before the Backspace, and the second undoes that Undo.
    e.Undo();
    EXPECT_NE(before, Shown());
    e.Undo();
    EXPECT_EQ(before, Shown());
}

TEST(MaskLanguage, EachMaskCharacterAcceptsItsClass)
{
    struct Case {
        char mask;
        const char* accepted;
        const char* refused;
    } cases[] = {
        {'0', "0189", "a -+"},
        {'9', "09 ", "a-"},
        {'#', "09 +-", "a.,"},
        {'d', "09 +,-.", "a#"},
        {'L', "azAZ", "0 _"},
        {'?', "aZ ", "0-"},
        {'A', "a0Z9", " -"},
        {'a', "a0 ", "-."},
        {'H', "09afAF", "gG "},
        {'X', "0fF ", "g-"},
        {'>', "aB", "1 "},
        {'<', "aB", "1 "},
        {'&', "#$%&'(.a0 ", ""},
        {'x', "", "a0 "},
    };
    for (const Case& c : cases) {
        MaskEngine m;
        // A one-character mask with the literal "_" tests each class at position 0 on its own.
        char mask[2] = {c.mask, 0};
        ASSERT_TRUE(m.SetEditMask(mask, "_", NULL));
        for (const char* p = c.accepted; *p; ++p)
            EXPECT_TRUE(m.IsInputChar(*p, 0)) << c.mask << " accepts '" << *p << "'";
        for (const char* p = c.refused; *p; ++p)
            EXPECT_FALSE(m.IsInputChar(*p, 0)) << c.mask << " refuses '" << *p << "'";
    }
}

TEST(MaskLanguage, PunctuationTheKeyCodesShareIsTypedWhereTheMaskAllowsIt)
{
    // '#', '$', '%', '&', apostrophe, '(' and '.' have the numbers of the
    // End, Home, arrow and Delete keys; as characters they are typed.
    MaskEngine m;
    ASSERT_TRUE(m.SetEditMask("&&&&&&&", "_______", NULL));
    m.SetShown("_______", 0, 0);
    // Each of these characters shares its code with a key, so Char must take it as a character;
    // '&' accepts all of them.
    for (const char* p = "#$%&'(."; *p; ++p)
        EXPECT_TRUE(m.Char(*p)) << *p;
    EXPECT_STREQ("#$%&'(.", m.GetShown());
}

TEST(MaskLanguage, CaseMasksStoreTheirCase)
{
    MaskEngine m;
    ASSERT_TRUE(m.SetEditMask(">><<", "____", NULL));
    m.SetShown("____", 0, 0);
    // At each position, '>' stores an upper-case letter and '<' a lower-case one.
    for (const char* p = "abCD"; *p; ++p)
        m.Char(*p);
    EXPECT_STREQ("ABcd", m.GetShown());
}

TEST(MaskLanguage, DefaultTextIsTypedThroughTheMask)
{
    MaskEngine m;
    // Bare digits fill the input positions in order; a text that already matches the literals
    // comes out unchanged.
    ASSERT_TRUE(m.SetEditMask(kMask, kLiteral, "5551234"));
    EXPECT_STREQ("(555) 123-4___", m.GetShown());
    ASSERT_TRUE(m.SetEditMask(kMask, kLiteral, "(999) 888-7777"));
    EXPECT_STREQ("(999) 888-7777", m.GetShown());
}

} // namespace
