// WholeCharacterPattern without windows: which atoms of the component's
// regular expressions are rewritten to match whole UTF-8 characters, what
// they become, and what stays as it is written.
#include "wholechars.h"

#include "regexguard.h"

#include <Scintilla.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const int RE = SCFIND_REGEXP;
const int CASE = SCFIND_REGEXP | SCFIND_MATCHCASE;
const int POSIX = SCFIND_REGEXP | SCFIND_POSIX;

// The first byte of any character, and the bytes that continue one.
#define LEAD "[\\x00-\\x7F\\xC0-\\xFF]"
#define MORE "[\\x80-\\xBF]"

struct RewriteCase {
    const char* pattern;
    int flags;
    const char* want;
};

TEST(WholeCharacters, RewritesTheAtomsThatTakeAByteOfACharacter)
{
    const RewriteCase cases[] = {
        // Nothing that matches a byte beyond ASCII by itself.
        {"abc", RE, "abc"},
        {"[a-z]+", RE, "[a-z]+"},
        {"\\d\\s\\W", RE, "\\d\\s\\W"},
        {"\\(ab\\)\\1", RE, "\\(ab\\)\\1"},
        {"^caf\xC3\xA9$", RE, "^caf\xC3\xA9$"},
        // Any character.
        {".", RE, LEAD MORE "*"},
        {"a.b", CASE, "a" LEAD MORE "*b"},
        {"\\(.\\)\\(.\\)", RE, "\\(" LEAD MORE "*\\)\\(" LEAD MORE "*\\)"},
        {"(.)", POSIX, "(" LEAD MORE "*)"},
        // Repetitions: over bytes, with a whole first character for '+'.
        {".*", RE, ".*"},
        {".*?x", RE, ".*?x"},
        {".+", RE, LEAD ".*"},
        {".+?;", RE, LEAD ".*?;"},
        {"a.?b", RE, "a" LEAD "?" MORE "*b"},
        // Negated classes and the escapes that take every byte beyond ASCII.
        {"[^,]", RE, "[\\x00-\\x2B\\x2D-\\x7F\\xC0-\\xFF]" MORE "*"},
        {"[^a]", RE, "[\\x00-\\x40\\x42-\\x60\\x62-\\x7F\\xC0-\\xFF]" MORE "*"},
        {"[^a]", CASE, "[\\x00-\\x60\\x62-\\x7F\\xC0-\\xFF]" MORE "*"},
        {"[^,]*,", RE, "[^,]*,"},
        {"\\S\\S", RE, "[\\x00-\\x08\\x0E-\\x1F\\x21-\\x7F\\xC0-\\xFF]" MORE "*[\\x00-\\x08\\x0E-\\x1F\\x21-\\x7F\\xC0-\\xFF]" MORE "*"},
        {"\\w", RE, "[\\x30-\\x39\\x41-\\x5A\\x5F\\x61-\\x7A\\xC0-\\xFF]" MORE "*"},
        {"\\D", RE, "[\\x00-\\x2F\\x3A-\\x7F\\xC0-\\xFF]" MORE "*"},
        // A class that names letters beyond ASCII stays as it is written.
        {"[\xC3\xA9\xC3\xA8]", RE, "[\xC3\xA9\xC3\xA8]"},
        // What the component refuses is left for it to refuse.
        {"a[^", RE, "a[^"},
        // Several repetitions in a row stay as they are written.
        {".*+", RE, ".*+"},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(WholeCharacterPattern(c.pattern, strlen(c.pattern), c.flags), std::string(c.want));
    }
}

TEST(WholeCharacters, KeepsWhatTheComponentAccepts)
{
    // Every rewritten pattern compiles where its original does.
    const char* patterns[] = {".", "a.b", "\\(.\\)\\2", ".+", "a.?b", "[^,]", "\\w+", "\\S\\S", "\\<.\\>", "^.$"};
    for (const char* p : patterns) {
        SCOPED_TRACE(p);
        const std::string rewritten = WholeCharacterPattern(p, strlen(p), RE);
        EXPECT_EQ(CRegexGuard::CompileError(p, strlen(p), RE) == nullptr,
                  CRegexGuard::CompileError(rewritten.data(), rewritten.size(), RE) == nullptr);
    }
    // A pattern whose rewritten program would not fit in the component's is
    // searched as it is written.
    const std::string dots(120, '.');
    EXPECT_EQ(WholeCharacterPattern(dots.data(), dots.size(), RE), dots);
    const std::string some(20, '.');
    EXPECT_NE(WholeCharacterPattern(some.data(), some.size(), RE), some);
}

} // namespace
