/*
 * Compiles a small regular-expression dialect over UTF-16 code units into a flat program of 16-bit
 * units and runs it against one line. CompileProgram turns the pattern into operations for
 * characters, any unit, 256-bit classes with sorted wide ranges, line anchors, word bounds, tags,
 * back-references and greedy closures. Search wraps the line and calls Execute, which tries a
 * memoised backtracking matcher first and falls back to a breadth-first thread simulation with the
 * same order of preference when a per-call step limit runs out. Programs with back-references are
 * never simulated; they spend a separate step budget and end with TooComplex when it is gone, and
 * both matchers poll the stop flag and end with Stopped. LeadingSets and RequiredLiteral read the
 * compiled program so callers can tell which characters a match must begin with or contain.
 */
#include "RegExpW.h"

#include "CharTables.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>

namespace filescan {

namespace {

// Operation codes of the program. OpChar, OpOpenTag, OpCloseTag and OpBackRef take one operand
// unit, OpClass takes 32 set units, and OpClosure is followed by its atom and an OpEnd unit, so it
// spans 1 + atom length + 1 units; an OpEnd at the top level ends the program.
enum Op : uint16_t {
    OpEnd = 0,
    OpChar = 1,
    OpAny = 2,
    OpClass = 3,
    OpLineBegin = 4,
    OpLineEnd = 5,
    OpOpenTag = 6,
    OpCloseTag = 7,
    OpWordBegin = 8,
    OpWordEnd = 9,
    OpBackRef = 10,
    OpClosure = 11,
};

// Units of a class operation: the code, 32 set units.  Each set unit keeps its
// member bits in the low 8 bits; the high byte of the first unit holds the
// index (plus one) of the class's members above 255, the high byte of the
// second unit the negation flag.
const int ClassUnits = 33;

// Maps the letter after a backslash to the control character of the matching C escape (n to 10, t
// to 9 and so on); any other character stands for itself, so an escaped '.' or backslash is a
// literal.
wchar_t EscapeValue(wchar_t c)
{
    switch (c) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return c;
    }
}

bool IsAsciiLetter(wchar_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Sorts the ranges and joins, in place, those that overlap or touch; e.g. (0x100,0x10F) and
// (0x110,0x120) become (0x100,0x120) because 0x110 is one past 0x10F. InClass relies on the result
// being sorted and disjoint for its binary search.
void MergeRanges(std::vector<std::pair<uint16_t, uint16_t>>& r)
{
    if (r.empty())
        return;
    std::sort(r.begin(), r.end());
    // out indexes the last merged range; each later range either widens it or is copied in as the
    // next one.
    size_t out = 0;
    for (size_t i = 1; i < r.size(); ++i) {
        if (static_cast<int>(r[i].first) <= static_cast<int>(r[out].second) + 1)
            r[out].second = std::max(r[out].second, r[i].second);
        else
            r[++out] = r[i];
    }
    r.resize(out + 1);
}

} // namespace

// m_program is zeroed so its first unit is OpEnd, and m_compiled is false, so Execute finds
// nothing until a Compile succeeds.
CRegExpW::CRegExpW()
    : m_searchStart(0), m_compiled(false), m_caseSensitive(true), m_matchStart(-1), m_matchLength(-1),
      m_useMemo(false), m_closureCount(0), m_memoWidth(0), m_memoGeneration(0), m_hasBackRef(false),
      m_strategy(Auto), m_outcome(NoMatch), m_stepBudget(DefaultStepBudget), m_stepsLeft(DefaultStepBudget),
      m_executeSteps(LLONG_MAX), m_abort(false), m_stepCount(0), m_stop(nullptr), m_visitGeneration(0)
{
    for (int i = 0; i < MaxTags; ++i) {
        m_tagStart[i] = -1;
        m_tagEnd[i] = -1;
        m_tagStack[i] = 0;
    }
    std::memset(m_program, 0, sizeof(m_program));
    std::memset(m_classSet, 0, sizeof(m_classSet));
}

// Leaves an empty program and no class extensions so that a failed compile cannot be run; the
// caller gets the error text back.
const wchar_t* CRegExpW::Fail(const wchar_t* error)
{
    m_program[0] = OpEnd;
    m_compiled = false;
    m_classExt.clear();
    return error;
}

// Units an atom takes inside a closure: OpChar is code plus character, OpClass code plus 32 set
// units, every other operation one unit.
int CRegExpW::AtomLength(uint16_t op)
{
    switch (op) {
    case OpChar: return 2;
    case OpAny: return 1;
    case OpClass: return ClassUnits;
    default: return 1;
    }
}

// Adds c, and with withCase every variant CaseVariants returns (at most 8), to the class being
// built: a variant below 256 sets bit v&7 of byte v>>3 in m_classSet, a higher one becomes a
// one-unit wide range that emitClass later merges.
void CRegExpW::AddClassMember(wchar_t c, bool withCase, std::vector<std::pair<uint16_t, uint16_t>>& wide)
{
    wchar_t variants[8];
    int n = 1;
    variants[0] = c;
    if (withCase)
        n = CaseVariants(c, variants, 8);
    for (int i = 0; i < n; ++i) {
        const uint16_t v = static_cast<uint16_t>(variants[i]);
        if (v < 256)
            m_classSet[v >> 3] = static_cast<uint8_t>(m_classSet[v >> 3] | (1u << (v & 7)));
        else
            wide.push_back(std::make_pair(v, v));
    }
}

// Units below 256 are looked up directly in the bitmap, which for a negated class was already
// inverted when emitted; only units of 256 and above consult the extension ranges and then apply
// the negation flag. Example: 'A' (0x41) reads set unit 8, bit 1.
bool CRegExpW::InClass(int pc, wchar_t c) const
{
    // pc is the first of the 32 set units.
    const uint16_t v = static_cast<uint16_t>(c);
    if (v < 256)
        return (m_program[pc + (v >> 3)] >> (v & 7) & 1) != 0;
    const bool negated = (m_program[pc + 1] >> 8) != 0;
    const int ext = m_program[pc] >> 8;
    bool in = false;
    if (ext) {
        const auto& r = m_classExt[ext - 1].ranges;
        // upper_bound with (v, 0xFFFF) finds the first range starting above v, so the range just
        // before it is the only one that can hold v.
        auto it = std::upper_bound(r.begin(), r.end(), std::make_pair(v, static_cast<uint16_t>(0xFFFF)));
        if (it != r.begin()) {
            --it;
            in = v >= it->first && v <= it->second;
        }
    }
    return in != negated;
}

// Tests one unit against a single consuming atom at pc; every other operation fails.
bool CRegExpW::AtomMatches(int pc, wchar_t c) const
{
    switch (m_program[pc]) {
    case OpChar: return c == static_cast<wchar_t>(m_program[pc + 1]);
    case OpAny: return true;
    case OpClass: return InClass(pc + 1, c);
    default: return false;
    }
}

// An empty or null pattern keeps the previous program when there is one, so a repeated search can
// pass no pattern.
const wchar_t* CRegExpW::Compile(const wchar_t* pattern, int length, int caseSensitive)
{
    if (!pattern || length <= 0 || !*pattern)
        return m_compiled ? nullptr : L"No previous regular expression";
    // A pattern whose whole characters make its program too long takes them
    // unit by unit, as it did.
    const wchar_t* error = CompileProgram(pattern, length, caseSensitive, true);
    if (error != nullptr && std::wcscmp(error, L"Pattern too long") == 0)
        error = CompileProgram(pattern, length, caseSensitive, false);
    return error;
}

// Compiles in one left-to-right pass; lp tracks the start of the last atom so a following '*' or
// '+' can wrap it. Tags are numbered from 1 in the order of their opening, and m_tagStack holds
// the numbers of the groups still open.
const wchar_t* CRegExpW::CompileProgram(const wchar_t* pattern, int length, int caseSensitive, bool wholeChars)
{
    m_caseSensitive = caseSensitive != 0;
    m_compiled = false;
    m_classExt.clear();
    int mp = 0;       // next free unit
    int lp = -1;      // start of the last operation
    int tagCount = 1; // next tag number
    int tagDepth = 0; // open tags

    auto emit = [&](uint16_t u) { m_program[mp++] = u; };
    // Writes OpClass and the 32 bytes of m_classSet (inverted when negated), puts the 1-based
    // index of the merged wide ranges in the high byte of the first set unit and the negation flag
    // in the high byte of the second, then clears m_classSet for the next class.
    auto emitClass = [&](bool negated, std::vector<std::pair<uint16_t, uint16_t>>& wide) {
        lp = mp;
        emit(OpClass);
        for (int k = 0; k < 32; ++k) {
            uint8_t bits = m_classSet[k];
            if (negated)
                bits = static_cast<uint8_t>(~bits);
            emit(bits);
        }
        if (!wide.empty()) {
            MergeRanges(wide);
            m_classExt.push_back(ClassExt{wide});
            m_program[lp + 1] = static_cast<uint16_t>(m_program[lp + 1] | (m_classExt.size() << 8));
        }
        if (negated)
            m_program[lp + 2] = static_cast<uint16_t>(m_program[lp + 2] | 0x100);
        std::memset(m_classSet, 0, sizeof(m_classSet));
    };
    // A character beyond U+FFFF is two units, a high and a low surrogate.
    // An atom that takes any unit ('.', a negated class) takes a whole
    // character when it is written as the unit that begins one (any unit but
    // a low surrogate) followed by the low surrogates that end it: a match
    // then never begins or ends between the two halves of a character.
    const std::pair<uint16_t, uint16_t> lowHalves(0xDC00, 0xDFFF);
    // Room for a whole character's atoms and what follows them.
    const int wholeRoom = 2 * ClassUnits + 6;
    // Emits the negated class of the current set, the low surrogates taken
    // out of it.
    auto emitFirstUnit = [&](std::vector<std::pair<uint16_t, uint16_t>> wide) {
        // The low surrogates join the members before negation, so the emitted class matches no low
        // surrogate.
        wide.push_back(lowHalves);
        emitClass(true, wide);
    };
    // Emits a repetition of the low surrogates; it becomes the last operation.
    auto emitLowHalves = [&]() {
        // Emits OpClosure, a class of only the low surrogates, and OpEnd; lp moves to the closure
        // so that the pair is treated as the last atom.
        const int at = mp;
        emit(OpClosure);
        std::vector<std::pair<uint16_t, uint16_t>> wide(1, lowHalves);
        std::memset(m_classSet, 0, sizeof(m_classSet));
        emitClass(false, wide);
        emit(OpEnd);
        lp = at;
    };

    for (int i = 0; i < length; ++i) {
        // Checked before each pattern character; whole-character forms, which emit two atoms,
        // check wholeRoom on top of this.
        if (mp > ProgramLimit)
            return Fail(L"Pattern too long");
        const wchar_t c = pattern[i];
        switch (c) {
        case '.': {
            const wchar_t next = i + 1 < length ? pattern[i + 1] : 0;
            // Without whole characters, or when '*' follows, '.' is a single OpAny unit that the
            // next '*' then wraps.
            if (!wholeChars || next == '*') {
                // A run of any units ends where a character ends.
                lp = mp;
                emit(OpAny);
                break;
            }
            if (mp + wholeRoom > ProgramLimit)
                return Fail(L"Pattern too long");
            // The first-unit class starts from an empty set, so its negation takes every unit but
            // the low surrogates. Example: ".x" compiles to that class, a closure of low
            // surrogates, then 'x'.
            std::memset(m_classSet, 0, sizeof(m_classSet));
            emitFirstUnit(std::vector<std::pair<uint16_t, uint16_t>>());
            // Here the '+' is consumed (++i), so the closure branch below never sees it; lp points
            // at the OpAny closure.
            if (next == '+') {
                // One whole character, then a run of any units.
                const int at = mp;
                emit(OpClosure);
                emit(OpAny);
                emit(OpEnd);
                lp = at;
                ++i;
            } else {
                emitLowHalves();
            }
            break;
        }
        // '^' is a line anchor only as the first pattern character and '$' only as the last;
        // anywhere else each is a literal.
        case '^':
            lp = mp;
            if (i == 0) {
                emit(OpLineBegin);
            } else {
                emit(OpChar);
                emit('^');
            }
            break;
        case '$':
            lp = mp;
            if (i == length - 1) {
                emit(OpLineEnd);
            } else {
                emit(OpChar);
                emit('$');
            }
            break;
        // Class syntax: an optional '^' negates, a leading '-' and then a leading ']' are literal
        // members, and members, escapes and ranges follow up to the closing ']'. Without case,
        // every member adds its case variants.
        case '[': {
            std::memset(m_classSet, 0, sizeof(m_classSet));
            std::vector<std::pair<uint16_t, uint16_t>> wide;
            const bool fold = !m_caseSensitive;
            bool negated = false;
            ++i;
            if (i < length && pattern[i] == '^') {
                negated = true;
                ++i;
            }
            if (i < length && pattern[i] == '-') {
                AddClassMember('-', false, wide);
                ++i;
            }
            if (i < length && pattern[i] == ']') {
                AddClassMember(']', false, wide);
                ++i;
            }
            bool haveLast = false;
            wchar_t last = 0;
            while (i < length && pattern[i] != ']') {
                const wchar_t m = pattern[i];
                // A '-' is a range only between a member and a character other than ']'; just
                // before ']' it is a literal. The low end was already added as a member, so the
                // range adds from last + 1.
                if (m == '-' && haveLast && i + 1 < length && pattern[i + 1] != ']') {
                    wchar_t hi = pattern[i + 1];
                    i += 2;
                    if (hi == '\\' && i < length) {
                        hi = EscapeValue(pattern[i]);
                        ++i;
                    }
                    // Example: "a-e" adds 'a' as a member, then 'b' to 'e' here. A reversed range
                    // such as "z-a" adds nothing beyond 'z', because from > to.
                    const int from = static_cast<int>(last) + 1;
                    const int to = static_cast<int>(hi);
                    for (int v = from; v <= to && v < 256; ++v)
                        AddClassMember(static_cast<wchar_t>(v), fold, wide);
                    // Units from 256 on are stored as one range rather than bits; with folding
                    // each of them also adds its case variants, which may lie outside the range,
                    // so the list is merged again.
                    if (to >= 256 && from <= to) {
                        const int wideFrom = std::max(256, from);
                        wide.push_back(std::make_pair(static_cast<uint16_t>(wideFrom), static_cast<uint16_t>(to)));
                        if (fold) {
                            for (int v = wideFrom; v <= to; ++v)
                                AddClassMember(static_cast<wchar_t>(v), true, wide);
                            MergeRanges(wide);
                        }
                    }
                    // After a range, a following '-' cannot start another range from its high end.
                    haveLast = false;
                    continue;
                }
                wchar_t member = m;
                if (m == '\\' && i + 1 < length) {
                    ++i;
                    member = EscapeValue(pattern[i]);
                }
                AddClassMember(member, fold, wide);
                last = member;
                haveLast = true;
                ++i;
            }
            if (i >= length)
                return Fail(L"Missing ]");
            const wchar_t next = i + 1 < length ? pattern[i + 1] : 0;
            bool namesHalves = false;
            for (const auto& r : wide)
                namesHalves = namesHalves || (r.second >= 0xD800 && r.first <= 0xDFFF);
            // A plain class is emitted when whole characters are off, the class is not negated, a
            // member is a surrogate half, or '*' follows; otherwise the negated class becomes a
            // whole-character atom like '.'.
            if (!wholeChars || !negated || namesHalves || next == '*') {
                emitClass(negated, wide);
                break;
            }
            if (mp + wholeRoom > ProgramLimit)
                return Fail(L"Pattern too long");
            // emitClass clears m_classSet, so the members are saved for the '+' case, which emits
            // the class a second time.
            uint8_t set[sizeof(m_classSet)];
            std::memcpy(set, m_classSet, sizeof(set));
            emitFirstUnit(wide);
            // Example: "[^x]+" becomes a class of neither 'x' nor low surrogates followed by a
            // closure of [^x]; the '+' is consumed here.
            if (next == '+') {
                // One whole character, then a run of the class.
                const int at = mp;
                emit(OpClosure);
                std::memcpy(m_classSet, set, sizeof(set));
                emitClass(true, wide);
                emit(OpEnd);
                lp = at;
                ++i;
            } else {
                emitLowHalves();
            }
            break;
        }
        case '*':
        case '+': {
            if (i == 0)
                return Fail(L"Empty closure");
            // Only character, any and class atoms can be repeated: anchors, tags, word bounds and
            // back-references are rejected, and a second '*' or '+' right after a closure is
            // ignored.
            const uint16_t lastOp = m_program[lp];
            if (lastOp == OpLineBegin || lastOp == OpOpenTag || lastOp == OpCloseTag || lastOp == OpWordBegin ||
                lastOp == OpWordEnd || lastOp == OpBackRef)
                return Fail(L"Illegal closure");
            if (lastOp == OpClosure)
                break; // "a**" acts as "a*"
            if (lastOp == OpLineEnd)
                return Fail(L"Illegal closure");
            // '+' is the atom followed by its closure: the atom's units are copied behind it and
            // the copy is then wrapped. Example: "ab+" gives 'a', 'b', then OpClosure 'b' OpEnd.
            if (c == '+') {
                // The atom once, then its closure.
                const int len = mp - lp;
                for (int k = 0; k < len; ++k)
                    m_program[mp + k] = m_program[lp + k];
                lp = mp;
                mp += len;
            }
            // Shifts the atom one unit right to make room for OpClosure at lp, then closes it with
            // OpEnd; lp still points at the closure.
            for (int k = mp; k > lp; --k)
                m_program[k] = m_program[k - 1];
            m_program[lp] = OpClosure;
            ++mp;
            emit(OpEnd);
            break;
        }
        case '\\': {
            const int prev = lp;
            ++i;
            lp = mp;
            // A trailing backslash compiles to a match of the character 0.
            if (i >= length) {
                emit(OpChar);
                emit(0);
                break;
            }
            const wchar_t d = pattern[i];
            // A back-reference names a tag already opened; one naming the innermost group still
            // open is rejected, and one beyond the tags opened so far is undetermined.
            if (d >= '1' && d <= '9') {
                const int n = d - '0';
                if (tagDepth > 0 && m_tagStack[tagDepth - 1] == n)
                    return Fail(L"Cyclical reference");
                if (n >= tagCount)
                    return Fail(L"Undetermined reference");
                emit(OpBackRef);
                emit(static_cast<uint16_t>(n));
            } else if (d == '<') {
                emit(OpWordBegin);
            } else if (d == '>') {
                // "\<\>" with nothing between is rejected: the last atom is then a lone
                // OpWordBegin exactly one unit before mp.
                if (prev >= 0 && prev == mp - 1 && m_program[prev] == OpWordBegin)
                    return Fail(L"Null pattern inside \\<\\>");
                emit(OpWordEnd);
            } else if (d == '(') {
                if (tagCount >= MaxTags)
                    return Fail(L"Too many \\(\\) pairs");
                m_tagStack[tagDepth++] = tagCount;
                emit(OpOpenTag);
                emit(static_cast<uint16_t>(tagCount));
                ++tagCount;
            } else if (d == ')') {
                if (tagDepth == 0)
                    return Fail(L"Unmatched \\)");
                // Rejects an empty group: the last operation is the OpOpenTag of the very group
                // now being closed.
                if (prev >= 0 && prev == mp - 2 && m_program[prev] == OpOpenTag &&
                    m_program[prev + 1] == m_tagStack[tagDepth - 1])
                    return Fail(L"Null pattern inside \\(\\)");
                emit(OpCloseTag);
                emit(static_cast<uint16_t>(m_tagStack[--tagDepth]));
            } else {
                // Any other escaped character is a literal after EscapeValue, also when case is
                // ignored, since no case variants are added here.
                emit(OpChar);
                emit(static_cast<uint16_t>(EscapeValue(d)));
            }
            break;
        }
        default:
            lp = mp;
            // Without case a plain character becomes a class of its case variants, so neither
            // matcher folds case at run time.
            if (m_caseSensitive) {
                emit(OpChar);
                emit(static_cast<uint16_t>(c));
            } else {
                std::memset(m_classSet, 0, sizeof(m_classSet));
                std::vector<std::pair<uint16_t, uint16_t>> wide;
                AddClassMember(c, true, wide);
                emitClass(false, wide);
            }
            break;
        }
    }
    if (tagDepth > 0)
        return Fail(L"Unmatched \\(");
    emit(OpEnd);
    m_compiled = true;

    // Closure numbering and whether failed repetitions may be memoised.
    m_closureIndex.assign(mp, -1);
    m_closureCount = 0;
    bool hasBackRef = false;
    for (int pc = 0; m_program[pc] != OpEnd;) {
        const uint16_t op = m_program[pc];
        switch (op) {
        case OpChar:
        case OpOpenTag:
        case OpCloseTag:
            pc += 2;
            break;
        case OpBackRef:
            hasBackRef = true;
            pc += 2;
            break;
        case OpClass:
            pc += ClassUnits;
            break;
        case OpClosure:
            m_closureIndex[pc] = m_closureCount++;
            // A closure is skipped as a whole; its atom is never scanned on its own, and closures
            // do not nest.
            pc += 1 + AtomLength(m_program[pc + 1]) + 1;
            break;
        default:
            pc += 1;
            break;
        }
    }
    // Memoised failure needs the rest of a match to depend only on the position: a back-reference
    // depends on captures made earlier in the attempt, so the same closure at the same position
    // could fail once and succeed later.
    m_useMemo = !hasBackRef && m_closureCount > 0;
    m_hasBackRef = hasBackRef;
    m_stepsLeft = m_stepBudget;
    return nullptr;
}

// Called once per Match call. m_executeSteps, set per Execute, only hands the attempt to the
// simulation and leaves the outcome alone; m_stepsLeft, spent only by programs with
// back-references, gives TooComplex; the stop flag gives Stopped. m_abort stays set so every
// pending Match unwinds with -1.
bool CRegExpW::SpendStep()
{
    if (m_abort)
        return false;
    if (--m_executeSteps < 0) {
        m_abort = true; // the simulation takes over
        return false;
    }
    if (m_hasBackRef && --m_stepsLeft < 0) {
        m_abort = true;
        m_outcome = TooComplex;
        return false;
    }
    // The low 12 bits of the counter are zero once per 4096 steps, so the atomic flag is read only
    // that often.
    if ((++m_stepCount & 4095u) == 0 && m_stop && m_stop->load(std::memory_order_relaxed)) {
        m_abort = true;
        m_outcome = Stopped;
        return false;
    }
    return true;
}

int CRegExpW::Execute(const CWideLineIndexer& text, int start, int end)
{
    return Execute(text, start, start, end);
}

// anchor is the position that '^' and the word tests take as the line start; start is where
// candidate matches may begin, and end bounds what they may consume. On success tag 0 holds the
// match span.
int CRegExpW::Execute(const CWideLineIndexer& text, int anchor, int start, int end)
{
    m_searchStart = anchor;
    m_outcome = NoMatch;
    for (int i = 0; i < MaxTags; ++i) {
        m_tagStart[i] = -1;
        m_tagEnd[i] = -1;
    }
    if (!m_compiled || start < 0)
        return 0;
    if (m_stop && m_stop->load(std::memory_order_relaxed)) {
        m_outcome = Stopped;
        return 0;
    }
    const uint16_t first = m_program[0];
    if (first == OpEnd)
        return 0;
    // '$' is an OpLineEnd only as the last pattern character, so this first operation means the
    // pattern is "$" alone: an empty match at end unless the line goes on in another piece.
    if (first == OpLineEnd) {
        // The program is a lone '$'.
        if (m_lineGoesOn)
            return 0;
        m_tagStart[0] = end;
        m_tagEnd[0] = end;
        m_outcome = Matched;
        return 1;
    }
    // Programs with back-references always backtrack; the Simulate strategy skips backtracking for
    // all others.
    if (!m_hasBackRef && m_strategy == Simulate)
        return RunSimulation(text, anchor, start, end);

    // Backtracking is quick on ordinary patterns; a program that may be
    // simulated gets a few steps per character before that takes over.
    m_abort = false;
    // Auto allows 4096 steps plus 32 per position; e.g. end - start + 1 = 100 gives 4096 + 3200 =
    // 7296 steps before the simulation takes over. Every other case is unbounded here,
    // back-references being limited by m_stepsLeft instead.
    m_executeSteps = !m_hasBackRef && m_strategy == Auto ? 4096 + 32LL * (end - start + 1) : LLONG_MAX;
    const int found = RunBacktracking(text, anchor, start, end);
    const bool aborted = m_abort;
    m_abort = false;
    m_executeSteps = LLONG_MAX;
    if (!aborted) {
        m_outcome = found ? Matched : NoMatch;
        return found;
    }
    // Captures left by the abandoned backtracking are cleared before the simulation or the caller
    // reads them.
    for (int i = 0; i < MaxTags; ++i) {
        m_tagStart[i] = -1;
        m_tagEnd[i] = -1;
    }
    // Stopped and TooComplex end the search; only the per-call limit of Auto leads on to the
    // simulation.
    if (m_outcome == Stopped || m_outcome == TooComplex)
        return 0;
    return RunSimulation(text, anchor, start, end);
}

int CRegExpW::RunBacktracking(const CWideLineIndexer& text, int anchor, int start, int end)
{
    // The memo holds one row of text.Length() + 1 cells per closure; a cell equal to
    // m_memoGeneration means that closure already failed from that position in this Execute. It is
    // reallocated when the width changes or it is too small, and zeroed before the generation
    // could wrap to a value still stored in it.
    if (m_useMemo) {
        // A new generation invalidates every mark of the previous Execute.
        const int width = text.Length() + 1;
        const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(m_closureCount);
        if (width != m_memoWidth || m_memo.size() < cells || m_memoGeneration == 0xFFFFFFFFu) {
            m_memoWidth = width;
            m_memo.assign(cells, 0);
            m_memoGeneration = 0;
        }
        ++m_memoGeneration;
    }

    auto found = [&](int pos, int stop) {
        m_tagStart[0] = pos;
        m_tagEnd[0] = stop;
        return 1;
    };

    const uint16_t first = m_program[0];
    switch (first) {
    // An anchored program is tried at start only, and only when start is the anchor, so a search
    // resumed behind an earlier match cannot match '^'.
    case OpLineBegin: {
        if (start != anchor)
            return 0;
        const int e = Match(text, start, end, 0);
        return e >= 0 ? found(start, e) : 0;
    }
    case OpChar: {
        // Skip straight to each occurrence of the first character.
        const wchar_t c = static_cast<wchar_t>(m_program[1]);
        const wchar_t* line = text.Data();
        for (int p = start; p < end && !m_abort; ++p) {
            if (line[p] != c)
                continue;
            const int e = Match(text, p, end, 0);
            if (e >= 0)
                return found(p, e);
        }
        return 0;
    }
    // A leading class is tested with InClass before an attempt is started, as the leading
    // character is above.
    case OpClass: {
        const wchar_t* line = text.Data();
        for (int p = start; p < end && !m_abort; ++p) {
            if (!InClass(1, line[p]))
                continue;
            const int e = Match(text, p, end, 0);
            if (e >= 0)
                return found(p, e);
        }
        return 0;
    }
    default:
        // Any other first operation tries each start from start to end - 1; m_abort ends the scan
        // as soon as a limit or the stop flag trips.
        for (int p = start; p < end && !m_abort; ++p) {
            const int e = Match(text, p, end, 0);
            if (e >= 0)
                return found(p, e);
        }
        return 0;
    }
}

// tags is scratch shared down the recursion; each thread takes its own copy when it is added.
void CRegExpW::AddThread(std::vector<Thread>& list, const CWideLineIndexer& text, int pc, int pos, int end,
                         int* tags)
{
    // Follows the zero-width operations from pc in the order backtracking
    // would try them; a place already reached at this position by a thread
    // of higher preference has the same future and is left to that one.
    for (;;) {
        // A pc marked with the current generation was already reached at this step by a thread of
        // higher preference.
        if (m_visited[pc] == m_visitGeneration)
            return;
        m_visited[pc] = m_visitGeneration;
        const uint16_t op = m_program[pc];
        switch (op) {
        case OpEnd:
        case OpChar:
        case OpAny:
        case OpClass: {
            list.emplace_back();
            Thread& t = list.back();
            t.pc = pc;
            std::memcpy(t.tags, tags, sizeof(t.tags));
            return;
        }
        case OpClosure: {
            // One more repetition first, then what follows the repetition.
            list.emplace_back();
            Thread& t = list.back();
            t.pc = pc;
            std::memcpy(t.tags, tags, sizeof(t.tags));
            // The thread just added sits on the OpClosure and so tries the atom next; the loop
            // then goes on behind the closure's OpEnd, which gives the greedy order.
            pc += 1 + AtomLength(m_program[pc + 1]) + 1;
            break;
        }
        case OpLineBegin:
            if (pos != m_searchStart)
                return;
            ++pc;
            break;
        case OpLineEnd:
            if (pos < end || m_lineGoesOn)
                return;
            ++pc;
            break;
        case OpOpenTag:
        case OpCloseTag: {
            // Tag n's start is slot 2n and its end 2n + 1. The slot holds pos only for the threads
            // added from here and is restored afterwards, so threads of lower preference keep the
            // old value.
            int& slot = tags[2 * m_program[pc + 1] + (op == OpCloseTag ? 1 : 0)];
            const int saved = slot;
            slot = pos;
            AddThread(list, text, pc + 2, pos, end, tags);
            slot = saved;
            return;
        }
        case OpWordBegin:
            // The word tests match those of Match: at the anchor no character before the position
            // is looked at.
            if ((pos != m_searchStart && IsWordChar(text[pos - 1])) || pos >= end || !IsWordChar(text[pos]))
                return;
            ++pc;
            break;
        case OpWordEnd:
            if (pos == m_searchStart || pos < 0 || !IsWordChar(text[pos - 1]) || (pos < end && IsWordChar(text[pos])))
                return;
            ++pc;
            break;
        default:
            return; // back-references are never simulated
        }
    }
}

int CRegExpW::RunSimulation(const CWideLineIndexer& text, int anchor, int start, int end)
{
    // Breadth first over the line: every live thread advances one character
    // per step, in the order of preference of the backtracking, so the first
    // thread to reach the end of the program, once no thread of higher
    // preference is left, holds the match backtracking would find.
    m_outcome = NoMatch;
    // One mark per program unit; the array is grown once to ProgramSize and reused by later calls.
    if (m_visited.size() < static_cast<size_t>(ProgramSize))
        m_visited.assign(ProgramSize, 0);
    std::vector<Thread>& now = m_threads;
    std::vector<Thread>& next = m_nextThreads;
    now.clear();
    next.clear();
    const uint16_t first = m_program[0];
    const bool anchored = first == OpLineBegin;
    const wchar_t* line = text.Data();
    // A new generation invalidates every visited mark at once; when it wraps to 0 the marks are
    // zeroed so no old mark equals the new one.
    auto newStep = [&]() {
        if (++m_visitGeneration == 0) {
            std::fill(m_visited.begin(), m_visited.end(), 0u);
            m_visitGeneration = 1;
        }
    };
    // The next position from p on where a match may begin, or end.
    auto nextSeed = [&](int p) {
        if (first == OpChar) {
            const wchar_t c = static_cast<wchar_t>(m_program[1]);
            while (p < end && line[p] != c)
                ++p;
        } else if (first == OpClass) {
            while (p < end && !InClass(1, line[p]))
                ++p;
        }
        return p;
    };
    // A seed is a thread at pc 0 with no captures and tag 0 starting at p; seeds are added behind
    // the threads already running, so earlier starts keep preference and the leftmost match wins.
    auto seed = [&](std::vector<Thread>& list, int p) {
        int tags[2 * MaxTags];
        for (int& t : tags)
            t = -1;
        tags[0] = p;
        AddThread(list, text, 0, p, end, tags);
    };

    bool matched = false;
    int best[2 * MaxTags];
    int matchEnd = -1;
    int p = start;
    if (anchored) {
        // One place only, where an empty match may stand even at the end.
        if (start != anchor || start > end)
            return 0;
    } else {
        // Unanchored, the first seed needs a character at which a match may begin; with none
        // before end nothing is tried.
        p = nextSeed(start);
        if (p >= end)
            return 0;
    }
    newStep();
    seed(now, p);
    for (;;) {
        if (now.empty()) {
            // Every thread died; the seed at p has been tried already.
            if (matched || anchored)
                break;
            // Jumps to the next place the leading character or class allows, as the backtracking
            // scan does.
            p = nextSeed(p + 1);
            if (p >= end)
                break;
            newStep();
            seed(now, p);
            continue;
        }
        // The stop flag is read only at positions that are multiples of 1024.
        if (m_stop && (p & 1023) == 0 && m_stop->load(std::memory_order_relaxed)) {
            m_outcome = Stopped;
            return 0;
        }
        newStep();
        next.clear();
        // At p == end no character is consumed: the pass only lets a thread already at OpEnd
        // report its match, which is how matches ending at end are found.
        const wchar_t c = p < end ? line[p] : 0;
        for (Thread& t : now) {
            const uint16_t op = m_program[t.pc];
            if (op == OpEnd) {
                // Threads of lower preference can only give a worse match.
                matched = true;
                matchEnd = p;
                std::memcpy(best, t.tags, sizeof(best));
                break;
            }
            if (p >= end)
                continue;
            // A closure thread that takes one more atom returns to the closure at p + 1, where
            // AddThread again offers another repetition before the rest.
            if (op == OpClosure) {
                if (AtomMatches(t.pc + 1, c))
                    AddThread(next, text, t.pc, p + 1, end, t.tags);
            } else if (AtomMatches(t.pc, c)) {
                AddThread(next, text, t.pc + AtomLength(op), p + 1, end, t.tags);
            }
        }
        if (p >= end)
            break;
        ++p;
        // New starts are seeded only until some thread has matched, and never at end.
        if (!matched && !anchored && p < end)
            seed(next, p);
        // now and next are references to m_threads and m_nextThreads, so swapping reuses both
        // buffers from call to call.
        now.swap(next);
    }
    if (!matched)
        return 0;
    for (int i = 0; i < MaxTags; ++i) {
        m_tagStart[i] = best[2 * i];
        m_tagEnd[i] = best[2 * i + 1];
    }
    // The match ends where the OpEnd thread was seen; tag 0's end is never written by a close tag.
    m_tagEnd[0] = matchEnd;
    m_outcome = Matched;
    return 1;
}

// Returns where a match of the program from pc at pos ends, or -1. It runs straight through
// operations that do not repeat and hands each closure to MatchClosure, which calls back here for
// the rest; captures are written to m_tagStart and m_tagEnd as it goes.
int CRegExpW::Match(const CWideLineIndexer& text, int pos, int end, int pc)
{
    if (!SpendStep())
        return -1;
    int p = pos;
    for (;;) {
        const uint16_t op = m_program[pc];
        switch (op) {
        case OpEnd:
            return p;
        case OpChar:
            if (p >= end || text[p] != static_cast<wchar_t>(m_program[pc + 1]))
                return -1;
            ++p;
            pc += 2;
            break;
        case OpAny:
            if (p >= end)
                return -1;
            ++p;
            ++pc;
            break;
        case OpClass:
            if (p >= end || !InClass(pc + 1, text[p]))
                return -1;
            ++p;
            pc += ClassUnits;
            break;
        case OpLineBegin:
            if (p != m_searchStart)
                return -1;
            ++pc;
            break;
        // '$' holds only at end and only when the range ends the line.
        case OpLineEnd:
            if (p < end || m_lineGoesOn)
                return -1;
            ++pc;
            break;
        case OpOpenTag:
            m_tagStart[m_program[pc + 1]] = p;
            pc += 2;
            break;
        case OpCloseTag:
            m_tagEnd[m_program[pc + 1]] = p;
            pc += 2;
            break;
        case OpWordBegin:
            if ((p != m_searchStart && IsWordChar(text[p - 1])) || p >= end || !IsWordChar(text[p]))
                return -1;
            ++pc;
            break;
        case OpWordEnd:
            if (p == m_searchStart || p < 0 || !IsWordChar(text[p - 1]) || (p < end && IsWordChar(text[p])))
                return -1;
            ++pc;
            break;
        case OpBackRef: {
            const int tag = m_program[pc + 1];
            const int s = m_tagStart[tag];
            const int e = m_tagEnd[tag];
            // An unset or empty capture matches the empty string, so the back-reference is passed
            // over.
            if (s >= 0 && e > s) {
                const int n = e - s;
                if (p + n > end)
                    return -1;
                // Example: a capture of 64 units costs 64 / 16 = 4 budget steps on top of the step
                // of this call.
                m_stepsLeft -= n / 16; // comparing a long capture is work too
                for (int k = 0; k < n; ++k)
                    if (text[s + k] != text[p + k])
                        return -1;
                p += n;
            }
            pc += 2;
            break;
        }
        case OpClosure:
            return MatchClosure(text, p, end, pc);
        default:
            return -1;
        }
    }
}

// Greedy repetition: runs the atom as far as it goes, then tries the rest of the program from the
// longest run down to zero repetitions and returns the first end found.
int CRegExpW::MatchClosure(const CWideLineIndexer& text, int pos, int end, int pc)
{
    const int atom = pc + 1;
    const int rest = atom + AtomLength(m_program[atom]) + 1; // behind the atom's end unit
    uint32_t* memo = nullptr;
    // With memoising on, a closure already known to fail from pos in this Execute fails at once
    // without trying the atom again.
    if (m_useMemo && pos <= text.Length()) {
        memo = m_memo.data() + static_cast<size_t>(m_closureIndex[pc]) * static_cast<size_t>(m_memoWidth);
        if (memo[pos] == m_memoGeneration)
            return -1; // already failed from here in this Execute
    }

    // Longest run of the atom first.
    int q = pos;
    const uint16_t atomOp = m_program[atom];
    if (atomOp == OpAny) {
        // A closure of '.' takes every remaining unit, up to end.
        q = end > pos ? end : pos;
    } else if (atomOp == OpChar) {
        const wchar_t c = static_cast<wchar_t>(m_program[atom + 1]);
        while (q < end && text[q] == c)
            ++q;
    } else {
        while (q < end && InClass(atom + 1, text[q]))
            ++q;
    }

    // Each try calls Match on the rest, which spends a step, so a run of length n may cost n + 1
    // steps here.
    for (int k = q; k >= pos; --k) {
        const int e = Match(text, k, end, rest);
        if (e >= 0)
            return e;
        if (m_abort)
            return -1; // nothing learnt: the memo stays as it was
    }
    if (memo) {
        // An entry anywhere further along the same run tries a subset of the
        // rests that just failed, so it fails too.
        const int last = q < text.Length() ? q : text.Length();
        for (int k = pos; k <= last; ++k) {
            if (memo[k] == m_memoGeneration)
                break; // the rest of the run is marked already
            memo[k] = m_memoGeneration;
        }
    }
    return -1;
}

// A negative start is read as 0, and the anchor is the start itself, so '^' can match where the
// search begins.
int CRegExpW::Search(const wchar_t* line, int length, int start)
{
    return Search(line, length, start < 0 ? 0 : start, start < 0 ? 0 : start);
}

// Returns where the match begins and records its length for GetMatchLength, or -1; LastOutcome
// then tells no match, a stop and a too complex pattern apart.
int CRegExpW::Search(const wchar_t* line, int length, int anchor, int start)
{
    m_matchStart = -1;
    m_matchLength = -1;
    m_outcome = NoMatch;
    if (!line || length < 0 || start < 0 || start > length)
        return -1;
    CWideLineIndexer text(line, length, m_charBefore);
    if (!Execute(text, anchor, start, length))
        return -1;
    m_matchStart = m_tagStart[0];
    m_matchLength = m_tagEnd[0] - m_tagStart[0];
    return m_matchStart;
}

// Fills up to max descriptions of the units a match may have at each position from its start and
// returns how many are known. Example: "ab[0-9]x*" gives the three sets {a}, {b} and the digits,
// stopping at the closure; "x*y" gives the one set {x, y}, since the repetition may be empty.
int CRegExpW::LeadingSets(CharSetDesc* sets, int max) const
{
    if (!m_compiled || max <= 0)
        return 0;
    auto clear = [](CharSetDesc& d) {
        for (bool& b : d.ascii)
            b = false;
        d.nonAscii = false;
    };
    // Adds what one atom can match; false for "anything".
    auto addAtom = [&](int pc, CharSetDesc& d) -> bool {
        switch (m_program[pc]) {
        case OpChar: {
            const uint16_t c = m_program[pc + 1];
            if (c < 128)
                d.ascii[c] = true;
            else
                d.nonAscii = true;
            return true;
        }
        case OpClass:
            for (int v = 0; v < 256; ++v) {
                if (!(m_program[pc + 1 + (v >> 3)] >> (v & 7) & 1))
                    continue;
                if (v < 128)
                    d.ascii[v] = true;
                else
                    d.nonAscii = true;
            }
            // Members above 255 or a negation may put non-ASCII units in the class, so nonAscii is
            // set without reading the ranges.
            if ((m_program[pc + 1] >> 8) || (m_program[pc + 2] >> 8))
                d.nonAscii = true; // members above 255, or negated
            return true;
        case OpAny:
            for (bool& b : d.ascii)
                b = true;
            d.nonAscii = true;
            return true;
        default:
            return false;
        }
    };
    // Anchors, word bounds and tags take no character, so they are passed over when positions are
    // counted.
    auto skipZeroWidth = [&](int pc) {
        for (;;) {
            const uint16_t op = m_program[pc];
            if (op == OpLineBegin || op == OpWordBegin || op == OpWordEnd)
                pc += 1;
            else if (op == OpOpenTag || op == OpCloseTag)
                pc += 2;
            else
                return pc;
        }
    };

    // Fixed positions first.
    int count = 0;
    int pc = skipZeroWidth(0);
    while (count < max) {
        const uint16_t op = m_program[pc];
        if (op != OpChar && op != OpClass && op != OpAny)
            break;
        clear(sets[count]);
        addAtom(pc, sets[count]);
        ++count;
        pc = skipZeroWidth(pc + AtomLength(op));
    }
    if (count > 0) {
        // A leading '.' says nothing: drop wildcard positions at the end.
        while (count > 0 && sets[count - 1].nonAscii) {
            bool all = true;
            for (bool b : sets[count - 1].ascii)
                all = all && b;
            if (!all)
                break;
            --count;
        }
        if (count > 0)
            return count;
        // Only wildcards: try the repetition rule below from the start.
    }

    // Repetitions first: the first character is the atom of a repetition,
    // or whatever may follow it.
    CharSetDesc& d = sets[0];
    // Every closure's atom may start the match, and so may whatever follows it, so atoms are
    // collected until a plain character or class ends the chain; a '.' closure, the end, '$' or a
    // back-reference could let anything start, which gives 0.
    clear(d);
    for (pc = skipZeroWidth(0);;) {
        const uint16_t op = m_program[pc];
        if (op == OpChar || op == OpClass) {
            addAtom(pc, d);
            return 1;
        }
        if (op != OpClosure || m_program[pc + 1] == OpAny)
            return 0; // end (empty match), '.', end of line, back-reference
        addAtom(pc + 1, d);
        pc = skipZeroWidth(pc + 1 + AtomLength(m_program[pc + 1]) + 1);
    }
}

// Returns the longest run of consecutive single-character steps of the program, as LiteralChar
// values whose flag allows either ASCII case. Closures, back-references, '.', '$' and wider
// classes end a run; zero-width operations do not. Example: "ab*cd" gives "cd", since the closure
// ends the run "a".
std::vector<LiteralChar> CRegExpW::RequiredLiteral() const
{
    std::vector<LiteralChar> best, run;
    if (!m_compiled)
        return best;
    auto flush = [&]() {
        if (run.size() > best.size())
            best = run;
        run.clear();
    };
    for (int pc = 0; m_program[pc] != OpEnd;) {
        const uint16_t op = m_program[pc];
        switch (op) {
        case OpChar: {
            const wchar_t c = static_cast<wchar_t>(m_program[pc + 1]);
            // Surrogate halves end a run, as in the plain-text searcher.
            if (c >= 0xD800 && c <= 0xDFFF)
                flush();
            else
                run.push_back(LiteralChar{c, false});
            pc += 2;
            break;
        }
        case OpClass: {
            // A class stands for a literal when it holds one character, or one
            // ASCII letter in both cases.
            int count = 0;
            // Only the first three members below 256 are collected, which is enough to tell one,
            // two and more apart.
            int members[3] = {0, 0, 0};
            for (int v = 0; v < 256 && count < 3; ++v)
                if (m_program[pc + 1 + (v >> 3)] >> (v & 7) & 1)
                    members[count++] = v;
            const bool negated = (m_program[pc + 2] >> 8) != 0;
            const int ext = m_program[pc + 1] >> 8;
            int wideCount = 0;
            uint16_t wideChar = 0;
            if (ext) {
                for (const auto& r : m_classExt[ext - 1].ranges) {
                    wideCount += r.second - r.first + 1;
                    wideChar = r.first;
                }
            }
            if (!negated && count == 1 && wideCount == 0) {
                run.push_back(LiteralChar{static_cast<wchar_t>(members[0]), false});
            } else if (!negated && count == 0 && wideCount == 1 && !(wideChar >= 0xD800 && wideChar <= 0xDFFF)) {
                run.push_back(LiteralChar{static_cast<wchar_t>(wideChar), false});
            } else if (!negated && count == 2 && wideCount == 0 && IsAsciiLetter(static_cast<wchar_t>(members[0])) &&
                       members[1] == members[0] + 32) {
                run.push_back(LiteralChar{static_cast<wchar_t>(members[1]), true});
            } else {
                flush();
            }
            pc += ClassUnits;
            break;
        }
        case OpOpenTag:
        case OpCloseTag:
            pc += 2; // zero width
            break;
        case OpLineBegin:
        case OpWordBegin:
        case OpWordEnd:
            pc += 1; // zero width
            break;
        // A repeated atom may occur zero times, so it ends the run.
        case OpClosure:
            flush();
            pc += 1 + AtomLength(m_program[pc + 1]) + 1;
            break;
        case OpBackRef:
            flush();
            pc += 2;
            break;
        default:
            flush();
            pc += 1;
            break;
        }
    }
    flush();
    return best;
}

} // namespace filescan
