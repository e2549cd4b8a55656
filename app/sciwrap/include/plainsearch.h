// plainsearch.h - CPlainSearch, the editing component's search for a plain
// (not regular-expression) pattern, made over the text's bytes where the
// bytes alone decide what the component would find.
//
// A command that goes from match to match (Replace All, Tabs to Spaces,
// Mark All) searches the text once from end to end. The component's search folds
// every character it passes when case does not matter, and each of its
// calls costs a round trip; over text of plain ASCII letters neither is
// needed: a pattern of ASCII characters matches at an ASCII position exactly
// where its bytes, compared as the component compares them (ASCII letters
// folded to lower case unless case matters), are there. Where a byte of 128
// or more could take part in a match (a character the component folds to an
// ASCII letter, such as the Kelvin sign to "k"), the scan stops and says so:
// the component decides there (CMFCScintilla::SearchForCommand).
//
// Used only where that is exact: the pattern is all ASCII and no regular
// expression, and the document is UTF-8 (the text view's code page: there
// every ASCII byte is a character of its own, and the component lowers
// ASCII letters alone). Whole-word and word-start searches use the scan to
// find candidates and leave each to the component to confirm.
//
// No windows: the class works on bytes and is tested as a table.
#pragma once

#include <cstddef>
#include <string>

class CPlainSearch {
public:
    enum Kind {
        NONE,  // no match starts from the position on
        MATCH, // the bytes match here (to be confirmed when NeedsWordCheck)
        UNSURE // a byte of 128 or more may take part in a match from here on
    };
    struct Step {
        Kind kind;
        size_t pos; // where, for MATCH and UNSURE
    };

    // Takes the pattern (length bytes) and the component's search flags and
    // code page; false when the bytes cannot decide (a regular expression, a
    // byte of 128 or more in the pattern, an empty pattern, a code page
    // other than UTF-8): the component searches alone.
    bool Prepare(const char* pattern, size_t length, int flags, int codePage);
    bool Usable() const { return m_length > 0; }

    // The first position from 'from' of text[0, n) (n: where the search
    // range ends) that holds a match or needs the component; 'from' is the
    // start of a character. NONE: no match starts in [from, n).
    Step Scan(const char* text, size_t n, size_t from) const;

    // After an UNSURE step at pos: the first ASCII byte at least kUnsureSpan
    // bytes on (n when none). The component searching from pos to at least
    // Resume() + LongestMatch() - 1 decides every position before it.
    size_t Resume(const char* text, size_t n, size_t pos) const;

    size_t Length() const { return m_length; }
    // The most bytes a match can take: a folded character may be longer than
    // the ASCII letter it matches (four bytes for one).
    size_t LongestMatch() const { return m_longest; }
    // Whole word or word start: each MATCH is confirmed by the component.
    bool NeedsWordCheck() const { return m_bWordCheck; }

    // At least this many bytes go to the component with each UNSURE step, so
    // text of other scripts costs one call per stretch, not per character.
    static const size_t kUnsureSpan = 256;

private:
    std::string m_pattern; // folded as the component compares it
    size_t m_length = 0;   // 0: not usable
    size_t m_longest = 0;
    bool m_bFold = false; // case does not matter: ASCII letters folded, other bytes unsure
    bool m_bWordCheck = false;
    unsigned char m_fold[256] = {}; // byte -> byte as compared
};
