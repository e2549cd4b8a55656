// CPlainSearch without windows: which patterns and code pages it takes, and
// what its scan says at each kind of byte (one row per rule). That its
// answers are the component's is checked against the component itself in
// the wrapper's tests (ReplaceAllFindsWhatTheComponentFinds).
#include "plainsearch.h"

#include <Scintilla.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const int CASE = SCFIND_MATCHCASE;
const int UTF8 = SC_CP_UTF8;

// UTF-8 characters: the long s (folds to "s"), the sharp s (to "ss"), the
// Kelvin sign (to "k"), e acute (to itself).
const std::string kLongS = "\xc5\xbf";
const std::string kSharpS = "\xc3\x9f";
const std::string kKelvin = "\xe2\x84\xaa";
const std::string kEAcute = "\xc3\xa9";

TEST(PlainSearch, TakesPlainAsciiPatternsInUtf8Text)
{
    struct Case {
        const char* pattern;
        int flags;
        int codePage;
        bool usable;
        size_t longest;
    } cases[] = {
        {"needle", 0, UTF8, true, 24}, // a folded character may take four bytes per letter
        {"needle", CASE, UTF8, true, 6},
        {"\t", 0, UTF8, true, 4},
        {"cat", SCFIND_WHOLEWORD, UTF8, true, 12},
        {"cat", SCFIND_WORDSTART | CASE, UTF8, true, 3},
        {"", 0, UTF8, false, 0},
        {"ca[t]", SCFIND_REGEXP, UTF8, false, 0},
        {"caf\303\251", 0, UTF8, false, 0}, // cafe with e acute
        {"needle", 0, 0, false, 0},         // single bytes: the system's code page folds them
        {"needle", 0, 932, false, 0},       // Shift-JIS: an ASCII byte may end a character
        {"needle", 0, 1252, false, 0},      // another search path of the component
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " flags " + std::to_string(c.flags) + " code page " +
                     std::to_string(c.codePage));
        CPlainSearch plain;
        EXPECT_EQ(c.usable, plain.Prepare(c.pattern, strlen(c.pattern), c.flags, c.codePage));
        EXPECT_EQ(c.usable, plain.Usable());
        if (c.usable) {
            EXPECT_EQ(c.longest, plain.LongestMatch());
            EXPECT_EQ((c.flags & (SCFIND_WHOLEWORD | SCFIND_WORDSTART)) != 0, plain.NeedsWordCheck());
        }
    }
}

TEST(PlainSearch, ScanStopsAtAMatchOrWhereTheComponentMustDecide)
{
    using P = CPlainSearch;
    const std::string lead = std::string(40, 'x'); // past the first sixteen-byte block
    struct Case {
        const char* name;
        const char* pattern;
        int flags;
        std::string text;
        size_t from;
        P::Kind kind;
        size_t pos;
    } cases[] = {
        {"first_byte", "needle", 0, "needle", 0, P::MATCH, 0},
        {"either_case", "needle", 0, lead + "a NeEdLe", 0, P::MATCH, 42},
        {"case_matters", "needle", CASE, lead + "NEEDLE needle", 0, P::MATCH, 47},
        {"pattern_in_capitals", "NEEDLE", 0, "a needle", 0, P::MATCH, 2},
        {"from_past_a_match", "ab", 0, "ab ab", 1, P::MATCH, 3},
        {"overlapping_candidates", "aab", 0, "aaab", 0, P::MATCH, 1},
        {"non_letter_first", "[x]", 0, lead + "{x] [x]", 0, P::MATCH, 44}, // '{' is no case of '['
        {"at_the_range_end", "end", 0, lead + "end", 0, P::MATCH, 40},
        {"cut_by_the_range_end", "end", 0, lead + "en", 0, P::NONE, 42},
        {"none", "needle", 0, lead + lead, 0, P::NONE, 80},
        {"empty_range", "a", 0, "", 0, P::NONE, 0},
        {"line_ends_are_bytes", "\r\n", CASE, "a\nb\r\n", 0, P::MATCH, 3},
        // Bytes of 128 or more: a character the component folds may match
        // an ASCII letter when case does not matter.
        {"folded_character_first", "s", 0, lead + kLongS + "s", 0, P::UNSURE, 40},
        {"folded_character_inside", "ss", 0, lead + "Stra" + kSharpS + "e", 0, P::UNSURE, 44},
        {"folded_character_after_a_start", "kilo", 0, "ki" + kKelvin + "lo", 0, P::UNSURE, 0},
        {"other_bytes_before_a_match", "a", 0, kEAcute + "a", 0, P::UNSURE, 0},
        {"a_mismatch_decides_first", "kilo", 0, "kx" + kKelvin, 0, P::UNSURE, 2},
        // When case matters they never match an ASCII pattern.
        {"case_matters_skips_them", "s", CASE, lead + kLongS + kSharpS + "s", 0, P::MATCH, 44},
        {"case_matters_inside", "ab", CASE, "a" + kEAcute + "ab", 0, P::MATCH, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P plain;
        ASSERT_TRUE(plain.Prepare(c.pattern, strlen(c.pattern), c.flags, UTF8));
        const P::Step step = plain.Scan(c.text.data(), c.text.size(), c.from);
        EXPECT_EQ(c.kind, step.kind);
        if (c.kind != P::NONE) {
            EXPECT_EQ(c.pos, step.pos);
        }
    }
}

TEST(PlainSearch, AfterAnUnsureStepTheScanGoesOnFromAnAsciiByteFarEnoughOn)
{
    CPlainSearch plain;
    ASSERT_TRUE(plain.Prepare("a", 1, 0, UTF8));
    const size_t kSpan = CPlainSearch::kUnsureSpan;
    // Two-byte characters: the span ends inside one whose next byte is ASCII
    // only after it.
    std::string text;
    while (text.size() < kSpan + 11)
        text += kEAcute;
    text += "a";
    const size_t nAscii = text.size() - 1;
    EXPECT_EQ(nAscii, plain.Resume(text.data(), text.size(), 0));
    EXPECT_EQ(nAscii, plain.Resume(text.data(), text.size(), nAscii - kSpan));
    // Near the end: the end.
    EXPECT_EQ(text.size(), plain.Resume(text.data(), text.size(), text.size() - 3));
    // No ASCII byte after the span: the end.
    text.pop_back();
    EXPECT_EQ(text.size(), plain.Resume(text.data(), text.size(), 0));
}

} // namespace
