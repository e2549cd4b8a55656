// regexguard.cpp - CRegexGuard: the step-counted model of the editing
// component's regular-expression search (see regexguard.h).
#include "regexguard.h"
#include "regexsyntax.h"

#include <Scintilla.h>

#include <cstring>

namespace {

using regexsyntax::EscapedByte;
using regexsyntax::HexValue;
using regexsyntax::IsWordByte;

// The blank bytes are the space and the control bytes 9 to 13 (tab through carriage return); the
// classes \s and \S are built from this test.
bool IsBlank(uint8_t c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

} // namespace

// Walks the pattern once and keeps only two things: the kind of item compiled last and the stack
// of tags still open. It returns the message of the first rule broken, or nullptr when the pattern
// passes. A tag left open is reported only after the whole pattern has been read.
const char* CRegexGuard::CompileError(const char* pattern, size_t length, int flags)
{
    // With SCFIND_POSIX, bare parentheses open and close tags and an escaped parenthesis is an
    // ordinary escape; without it, the roles swap.
    const bool posix = (flags & SCFIND_POSIX) != 0;
    // What the component compiled last, as far as its rules look back.
    enum Last { kNone, kAtom, kClosure, kLineStart, kTagOpen, kTagClose, kWordStart, kWordEnd, kReference };
    Last last = kNone;
    int nextTag = 1;             // the component numbers its tags from 1 and has 9
    std::vector<int> open;       // tags opened and not yet closed
    // The escape at pattern[i] (a backslash): the index of its last byte.
    auto escapeEnd = [&](size_t i) {
        // For example, "\x4A" gives i + 3 when both digits are hex, "\xZ" gives i + 1 (the x
        // alone), and a backslash as the last byte gives i itself.
        if (i + 1 < length && pattern[i + 1] == 'x' && i + 3 < length && HexValue(pattern[i + 2]) >= 0 &&
            HexValue(pattern[i + 3]) >= 0)
            return i + 3;
        return i + 1 < length ? i + 1 : i;
    };
    auto openTag = [&]() -> const char* {
        // Tag numbers are never reused: after nine opens nextTag is 10, so a tenth opening fails
        // even if earlier pairs were closed.
        if (nextTag >= 10)
            return "Too many \\(\\) pairs";
        open.push_back(nextTag++);
        last = kTagOpen;
        return nullptr;
    };
    auto closeTag = [&]() -> const char* {
        // An opening followed at once by a closing, "\(\)", encloses nothing.
        if (last == kTagOpen)
            return "Null pattern inside \\(\\)";
        if (open.empty())
            return "Unmatched \\)";
        open.pop_back();
        last = kTagClose;
        return nullptr;
    };
    for (size_t i = 0; i < length; ++i) {
        const char c = pattern[i];
        const char* error = nullptr;
        switch (c) {
        case '*':
        case '+':
        case '?':
            // A mark as the first byte has nothing to repeat. A mark right after another one is
            // accepted, so "a**" passes.
            if (i == 0)
                return "Empty closure";
            if (last == kClosure)
                break; // a second mark changes nothing
            // Only a plain atom takes a mark: after "^", a tag, "\<", "\>" or a reference the mark
            // is illegal, so "\(a\)*" fails here.
            if (last != kAtom)
                return "Illegal closure";
            last = kClosure;
            break;
        case '^':
            // Only a "^" at index 0 anchors; anywhere else it counts as an ordinary atom.
            last = i == 0 ? kLineStart : kAtom;
            break;
        case '[': {
            // A leading '^' negates; a leading '-' and then a leading ']'
            // are members; the class runs to the next ']' that no backslash
            // escapes. A range's end may be an escape as well.
            size_t j = i + 1;
            // For "[]a]", j starts at the first ']', which is taken as a member. The loop then
            // reads 'a' and stops at the second ']'.
            if (j < length && pattern[j] == '^')
                ++j;
            if (j < length && pattern[j] == '-')
                ++j;
            if (j < length && pattern[j] == ']')
                ++j;
            while (j < length && pattern[j] != ']') {
                // A '-' as the very last byte leaves no room for the closing bracket.
                if (pattern[j] == '-' && j + 1 >= length)
                    return "Missing ]";
                // A '-' before ']' is a member; any other '-' consumes the range end. If that end
                // is an escape, the whole escape is skipped, so in "[a-\]]" the escaped ']' does
                // not close the class.
                if (pattern[j] == '-' && pattern[j + 1] != ']') {
                    ++j;
                    if (pattern[j] == '\\') {
                        if (j + 1 >= length)
                            return "Missing ]";
                        j = escapeEnd(j);
                    }
                } else if (pattern[j] == '\\' && j + 1 < length) {
                    j = escapeEnd(j);
                }
                ++j;
            }
            if (j >= length)
                return "Missing ]";
            // i lands on the closing ']', so the loop's increment resumes just after the class.
            i = j;
            last = kAtom;
            break;
        }
        case '\\': {
            if (i + 1 >= length) {
                last = kAtom; // a backslash at the end stands for itself
                break;
            }
            const char e = pattern[i + 1];
            if (e == '<') {
                last = kWordStart;
                ++i;
            } else if (e == '>') {
                // "\<\>" with nothing between the two is refused, as an empty tag pair is.
                if (last == kWordStart)
                    return "Null pattern inside \\<\\>";
                last = kWordEnd;
                ++i;
            } else if (e >= '1' && e <= '9') {
                const int n = e - '0';
                // Only the innermost open tag is checked: in "\(a\1\)" the reference points into
                // its own group.
                if (!open.empty() && open.back() == n)
                    return "Cyclical reference";
                // n >= nextTag means tag n has not been opened yet. "\1" before any opening fails;
                // after one opening nextTag is 2, so "\1" passes.
                if (n >= nextTag)
                    return "Undetermined reference";
                last = kReference;
                ++i;
            } else if (!posix && e == '(') {
                error = openTag();
                ++i;
            } else if (!posix && e == ')') {
                error = closeTag();
                ++i;
            } else {
                // Any other escape is one atom; escapeEnd also swallows the two digits of "\xHH".
                i = escapeEnd(i);
                last = kAtom;
            }
            break;
        }
        default:
            if (posix && c == '(')
                error = openTag();
            else if (posix && c == ')')
                error = closeTag();
            else
                last = kAtom;
            break;
        }
        // Only the tag branches set error; the other cases return their messages directly.
        if (error != nullptr)
            return error;
    }
    return open.empty() ? nullptr : "Unmatched \\(";
}

// Builds the node list that Match walks. There is one Node per atom, anchor, tag or reference. A
// repetition mark is folded into the rep of the atom before it, and a class is stored in sets_ and
// found by its index in arg. It also counts repeats, optionals and references, then finds the
// shortest line length that MayRunAway rates costly.
void CRegexGuard::Compile(const char* pattern, size_t length, int flags)
{
    // Every piece of compiled state is reset, so the same guard can compile a new pattern.
    nodes_.clear();
    sets_.clear();
    repeats_ = optionals_ = 0;
    refs_ = false;
    const bool matchCase = (flags & SCFIND_MATCHCASE) != 0;
    const bool posix = (flags & SCFIND_POSIX) != 0;
    int nextTag = 1;
    std::vector<int> open;

    auto addSet = [&](const Set& s) {
        sets_.push_back(s);
        nodes_.push_back(Node{kSet, kOnce, 0, static_cast<int>(sets_.size() - 1)});
    };
    auto addChar = [&](uint8_t c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        // Without SCFIND_MATCHCASE an ASCII letter becomes a two-member set; every other byte is
        // matched exactly.
        if (matchCase || !letter) {
            nodes_.push_back(Node{kChar, kOnce, c, 0});
            return;
        }
        Set s = {};
        s.Add(c);
        // XOR with 0x20 flips the case of an ASCII letter: 'a' (0x61) and 'A' (0x41).
        s.Add(static_cast<uint8_t>(c ^ 0x20));
        addSet(s);
    };
    // The classes \d, \s, \w and their complements.
    auto namedClass = [&](char c, Set* s) {
        *s = {};
        // OR with 0x20 lowers the letter, so 'D' is tested as 'd'; an upper-case letter asks for
        // the complement.
        const char lower = static_cast<char>(c | 0x20);
        if (lower != 'd' && lower != 's' && lower != 'w')
            return false;
        for (int b = 0; b < 256; ++b) {
            const uint8_t u = static_cast<uint8_t>(b);
            const bool in = lower == 'd' ? (u >= '0' && u <= '9') : lower == 's' ? IsBlank(u)
                                                                                 : IsWordByte(u);
            // For 'd', c equals lower and a byte is added when it is a digit; for 'D' the test
            // flips and every non-digit is added.
            if (in != (c != lower))
                s->Add(u);
        }
        return true;
    };

    for (size_t i = 0; i < length; ++i) {
        const char c = pattern[i];
        const bool atomBefore = !nodes_.empty() && nodes_.back().rep == kOnce &&
                                (nodes_.back().op == kChar || nodes_.back().op == kAny || nodes_.back().op == kSet);
        // An atom already marked keeps its first mark, so "a*+" stays a star and the counts are
        // unchanged.
        if ((c == '*' || c == '+' || c == '?') && !nodes_.empty() && nodes_.back().rep != kOnce &&
            (nodes_.back().op == kChar || nodes_.back().op == kAny || nodes_.back().op == kSet))
            continue; // a second repetition mark changes nothing here
        // A mark after anything but an unmarked char, any or set node falls through and is
        // compiled as a literal byte.
        if ((c == '*' || c == '+' || c == '?') && atomBefore) {
            nodes_.back().rep = c == '*' ? kStar : c == '+' ? kPlus
                                                            : kOptional;
            // '?' counts as an optional and '*' or '+' as a repeat; MayRunAway prices these
            // differently.
            if (c == '?')
                ++optionals_;
            else
                ++repeats_;
            continue;
        }
        // '^' anchors only as the first byte and '$' only as the last; elsewhere both are
        // literals.
        if (c == '^' && i == 0) {
            nodes_.push_back(Node{kBol, kOnce, 0, 0});
        } else if (c == '$' && i + 1 == length) {
            nodes_.push_back(Node{kEol, kOnce, 0, 0});
        } else if (c == '.') {
            nodes_.push_back(Node{kAny, kOnce, 0, 0});
        } else if (posix && c == '(') {
            open.push_back(nextTag);
            // Tags past 9 share slot 0, which keeps every index within the ten slots that Probe
            // resets.
            nodes_.push_back(Node{kOpen, kOnce, 0, nextTag < 10 ? nextTag : 0});
            ++nextTag;
        } else if (posix && c == ')') {
            // A closing with no open tag also uses slot 0.
            nodes_.push_back(Node{kClose, kOnce, 0, open.empty() ? 0 : (open.back() < 10 ? open.back() : 0)});
            if (!open.empty())
                open.pop_back();
        } else if (c == '[') {
            Set s = {};
            size_t j = i + 1;
            const bool negate = j < length && pattern[j] == '^';
            if (negate)
                ++j;
            // first lets a ']' right after "[" or "[^" be a member instead of the end.
            bool first = true;
            int previous = -1;
            for (; j < length && (pattern[j] != ']' || first); ++j) {
                first = false;
                uint8_t b = static_cast<uint8_t>(pattern[j]);
                if (b == '\\' && j + 1 < length) {
                    Set named;
                    if (namedClass(pattern[j + 1], &named)) {
                        // A class is 8 words of 32 bits, one bit for each of the 256 byte values.
                        for (int k = 0; k < 8; ++k)
                            s.bits[k] |= named.bits[k];
                        ++j;
                        // Reset so that a following '-' cannot start a range from a named class.
                        previous = -1;
                        continue;
                    }
                    b = EscapedByte(pattern[++j]);
                } else if (b == '-' && previous >= 0 && j + 1 < length && pattern[j + 1] != ']') {
                    const uint8_t last = static_cast<uint8_t>(pattern[++j]);
                    for (int k = previous; k <= last; ++k)
                        s.Add(static_cast<uint8_t>(k));
                    previous = -1;
                    continue;
                }
                s.Add(b);
                previous = b;
            }
            // i moves to the ']' or, when there is none, to the last byte, so the outer loop ends.
            i = j < length ? j : length - 1;
            // Case folding comes before negation, so "[^a]" without match-case excludes both 'a'
            // and 'A'.
            if (!matchCase)
                for (int k = 'a'; k <= 'z'; ++k)
                    if (s.Has(static_cast<uint8_t>(k)) || s.Has(static_cast<uint8_t>(k - 32))) {
                        s.Add(static_cast<uint8_t>(k));
                        s.Add(static_cast<uint8_t>(k - 32));
                    }
            if (negate)
                for (uint32_t& w : s.bits)
                    w = ~w;
            addSet(s);
        } else if (c == '\\' && i + 1 < length) {
            const char e = pattern[++i];
            Set named;
            if (e >= '1' && e <= '9') {
                nodes_.push_back(Node{kRef, kOnce, 0, e - '0'});
                // refs_ makes MayRunAway multiply its bound by the line length once more.
                refs_ = true;
            } else if (!posix && e == '(') {
                open.push_back(nextTag);
                nodes_.push_back(Node{kOpen, kOnce, 0, nextTag < 10 ? nextTag : 0});
                ++nextTag;
            } else if (!posix && e == ')') {
                nodes_.push_back(Node{kClose, kOnce, 0, open.empty() ? 0 : (open.back() < 10 ? open.back() : 0)});
                if (!open.empty())
                    open.pop_back();
            } else if (e == '<') {
                nodes_.push_back(Node{kWordBegin, kOnce, 0, 0});
            } else if (e == '>') {
                nodes_.push_back(Node{kWordEnd, kOnce, 0, 0});
            } else if (namedClass(e, &named)) {
                addSet(named);
            } else if (e == 'x' && i + 2 < length && HexValue(pattern[i + 1]) >= 0 && HexValue(pattern[i + 2]) >= 0) {
                // A hex escape goes through addChar, so a letter it produces is case-folded like a
                // typed one.
                addChar(static_cast<uint8_t>(HexValue(pattern[i + 1]) * 16 + HexValue(pattern[i + 2])));
                i += 2;
            } else {
                nodes_.push_back(Node{kChar, kOnce, EscapedByte(e), 0});
            }
        } else {
            addChar(static_cast<uint8_t>(c));
        }
    }
    // MayRunAway grows with the length: find where it turns true.
    size_t low = 0, high = size_t(1) << 40;
    // If even a line of 2^40 bytes stays under the bound, SIZE_MAX marks the pattern as never
    // costly.
    if (!MayRunAway(high)) {
        shortestCostly_ = SIZE_MAX;
        return;
    }
    // high always rates costly and the bound only grows with n. When high - low reaches 1, high is
    // the shortest costly length, found in at most 40 halvings.
    while (high - low > 1) {
        const size_t mid = low + (high - low) / 2;
        if (MayRunAway(mid))
            high = mid;
        else
            low = mid;
    }
    shortestCostly_ = high;
}

bool CRegexGuard::MayRunAway(size_t n) const
{
    // Backtracking tries every start position, and from each one every way
    // of sharing the rest of the line among the repetitions: about
    // n * C(n + k, k) for k repetitions, doubled for each optional atom, and
    // n times more with back-references (each compares up to the line).
    if (repeats_ == 0 && optionals_ < 8)
        return false; // a few steps per byte at most
    // The loops stop once bound passes kCheap: every later factor is at least 1, so the answer is
    // already settled.
    const double kCheap = 250000.0;
    double bound = static_cast<double>(n) + 1.0;
    for (int k = 1; k <= repeats_ && bound <= kCheap; ++k)
        bound *= (static_cast<double>(n) + k) / k;
    for (int k = 0; k < optionals_ && bound <= kCheap; ++k)
        bound *= 2.0;
    if (refs_)
        bound *= static_cast<double>(n) + 1.0;
    bound *= static_cast<double>(nodes_.size()) + 1.0;
    return bound > kCheap;
}

bool CRegexGuard::AtomMatches(const Node& node, size_t p) const
{
    // Past the end nothing matches, so every repeated run stops at the line end.
    if (p >= length_)
        return false;
    switch (node.op) {
    case kChar:
        return text_[p] == node.c;
    case kAny:
        return true;
    case kSet:
        return sets_[static_cast<size_t>(node.arg)].Has(text_[p]);
    default:
        return false;
    }
}

// Returns the end of a match of nodes_[at..] starting at p, -1 when there is none, or -2 once the
// shared budget is spent. Each node visited costs one step, and a repeated node tries the rest of
// the pattern by recursion.
long long CRegexGuard::Match(size_t at, size_t p)
{
    for (; at < nodes_.size(); ++at) {
        if (--*budget_ < 0)
            return -2;
        const Node& node = nodes_[at];
        if (node.rep != kOnce) {
            // Count the longest run, then try the rest from its end, giving
            // back one character at a time.
            const size_t most = node.rep == kOptional ? 1 : length_ - p;
            size_t run = 0;
            while (run < most && AtomMatches(node, p + run)) {
                ++run;
                // Long runs are charged 64 steps for every 64 bytes, so reading a run costs about
                // its length.
                if ((run & 63) == 0 && (*budget_ -= 64) < 0)
                    return -2;
            }
            const size_t least = node.rep == kPlus ? 1 : 0;
            if (run < least)
                return -1;
            // k runs from run down to least inclusive, longest first: for a plus with run 3 it
            // tries 3, 2 and 1. A -2 from deeper stops the loop.
            for (size_t k = run + 1; k-- > least;) {
                const long long end = Match(at + 1, p + k);
                if (end != -1)
                    return end;
            }
            return -1;
        }
        switch (node.op) {
        case kChar:
        case kAny:
        case kSet:
            if (!AtomMatches(node, p))
                return -1;
            ++p;
            break;
        case kBol:
            if (p != 0)
                return -1;
            break;
        case kEol:
            if (p != length_)
                return -1;
            break;
        case kOpen:
            tagStart_[node.arg] = static_cast<long long>(p);
            break;
        case kClose:
            tagEnd_[node.arg] = static_cast<long long>(p);
            break;
        case kRef: {
            const long long s = tagStart_[node.arg], e = tagEnd_[node.arg];
            if (s < 0 || e < s)
                break; // an unset tag matches the empty text
            const size_t n = static_cast<size_t>(e - s);
            // Comparing n bytes costs n steps.
            if ((*budget_ -= static_cast<int64_t>(n)) < 0)
                return -2;
            // Checking the length first keeps memcmp within the line.
            if (n > length_ - p || std::memcmp(text_ + s, text_ + p, n) != 0)
                return -1;
            p += n;
            break;
        }
        case kWordBegin:
            // A word starts at p when the byte at p is a word byte and the byte before it, if any,
            // is not.
            if (p >= length_ || !IsWordByte(text_[p]) || (p > 0 && IsWordByte(text_[p - 1])))
                return -1;
            break;
        case kWordEnd:
            if (p == 0 || !IsWordByte(text_[p - 1]) || (p < length_ && IsWordByte(text_[p])))
                return -1;
            break;
        }
    }
    return static_cast<long long>(p);
}

// Tries the compiled pattern at successive start positions of one line. The budget is shared
// through the pointer across calls; a spent budget ends the probe with TooComplex. allStarts keeps
// trying after the first match, so the whole line is charged.
CRegexGuard::Outcome CRegexGuard::Probe(const char* line, size_t n, bool allStarts, int64_t* budget)
{
    text_ = reinterpret_cast<const uint8_t*>(line);
    length_ = n;
    budget_ = budget;
    *budget_ += kStepsPerByte * static_cast<int64_t>(n);
    bool matched = false;
    // A pattern that begins with a plain character is tried only where that
    // character stands; one that begins at the line's start only there.
    const bool literalFirst = !nodes_.empty() && nodes_[0].op == kChar && nodes_[0].rep == kOnce;
    const bool anchored = !nodes_.empty() && nodes_[0].op == kBol;
    for (size_t p = 0; p <= n; ++p) {
        if (literalFirst) {
            // memchr jumps straight to the next place the first byte stands; when none is left,
            // the loop ends.
            const void* next = p < n ? std::memchr(text_ + p, nodes_[0].c, n - p) : nullptr;
            if (!next)
                break;
            p = static_cast<size_t>(static_cast<const uint8_t*>(next) - text_);
        }
        // Every start position begins with all ten tags unset.
        for (int t = 0; t < 10; ++t)
            tagStart_[t] = tagEnd_[t] = -1;
        const long long end = Match(0, p);
        if (end == -2)
            return TooComplex;
        if (end >= 0) {
            matched = true;
            if (!allStarts)
                break;
        }
        // An anchored pattern is tried only at position 0.
        if (anchored)
            break;
        // Each start position costs one step of its own.
        if (--*budget_ < 0)
            return TooComplex;
    }
    return matched ? Matched : NoMatch;
}
