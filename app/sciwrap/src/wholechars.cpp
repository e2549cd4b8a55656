// wholechars.cpp - the component's regular expression made to match whole
// UTF-8 characters (see wholechars.h).
#include "wholechars.h"
#include "regexsyntax.h"

#include <Scintilla.h>

#include <bitset>
#include <cstdint>

namespace {

typedef std::bitset<256> ByteSet;

// The component's program holds 4096 bytes and refuses a pattern once it
// has compiled more than that less a class and a margin.
const size_t kProgramLimit = 4096 - 32 - 10;
const size_t kClassSize = 33; // code and a 256-bit set

using regexsyntax::EscapedByte;
using regexsyntax::HexValue;
using regexsyntax::IsWordByte;

void SetWithCase(ByteSet& set, uint8_t c, bool matchCase)
{
    set.set(c);
    if (!matchCase) {
        if (c >= 'a' && c <= 'z')
            set.set(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            set.set(c - 'A' + 'a');
    }
}

class Rewriter {
public:
    Rewriter(const char* pattern, size_t length, int flags)
        : p_(pattern), n_(length), matchCase_((flags & SCFIND_MATCHCASE) != 0), posix_((flags & SCFIND_POSIX) != 0)
    {
    }

    // False when the rewritten program would not fit.
    bool Run(std::string& out);
    bool Changed() const { return changed_; }

private:
    // The byte at i, 0 past the end (the component reads the pattern's
    // terminating zero there).
    uint8_t At(size_t i) const { return i < n_ ? static_cast<uint8_t>(p_[i]) : 0; }

    // The escape whose letter is at i: a byte (>= 0) or, for \d \D \s \S
    // \w \W, -1 with its set added to set. incr: further pattern bytes taken.
    int Escape(size_t i, size_t& incr, ByteSet& set) const;
    // The class whose '[' is at i: its set and the index of its ']' (n_ when
    // it has none, which the component refuses).
    size_t Class(size_t i, ByteSet& set) const;

    void Emit(size_t from, size_t to) { out_->append(p_ + from, to - from); }
    void EmitLead(const ByteSet& set);

    const char* p_;
    size_t n_;
    bool matchCase_;
    bool posix_;
    bool changed_ = false;
    std::string* out_ = nullptr;
};

int Rewriter::Escape(size_t i, size_t& incr, ByteSet& set) const
{
    incr = 0;
    const uint8_t c = At(i);
    switch (c) {
    case 0: return '\\';
    case 'x': {
        const int hi = HexValue(static_cast<char>(At(i + 1)));
        const int lo = HexValue(static_cast<char>(At(i + 2)));
        if (hi < 0 || lo < 0)
            return 'x';
        incr = 2;
        return hi * 16 + lo;
    }
    case 'd':
        for (int b = '0'; b <= '9'; ++b)
            set.set(b);
        return -1;
    case 'D':
        for (int b = 0; b < 256; ++b)
            if (b < '0' || b > '9')
                set.set(b);
        return -1;
    case 's':
        for (int b : {' ', '\t', '\n', '\r', '\f', '\v'})
            set.set(b);
        return -1;
    case 'S':
        for (int b = 0; b < 256; ++b)
            if (b != ' ' && !(b >= 9 && b <= 13))
                set.set(b);
        return -1;
    case 'w':
    case 'W':
        for (int b = 0; b < 256; ++b)
            if (IsWordByte(static_cast<uint8_t>(b)) == (c == 'w'))
                set.set(b);
        return -1;
    default:
        return EscapedByte(static_cast<char>(c));
    }
}

size_t Rewriter::Class(size_t i, ByteSet& set) const
{
    // As the component compiles a class, quirks included.
    ByteSet bits;
    bool negated = false;
    int prev = 0;
    ++i;
    if (At(i) == '^') {
        negated = true;
        ++i;
    }
    if (At(i) == '-') {
        prev = '-';
        bits.set('-');
        ++i;
    }
    if (At(i) == ']') {
        prev = ']';
        bits.set(']');
        ++i;
    }
    while (i < n_ && At(i) != ']') {
        const uint8_t c = At(i);
        if (c == '-') {
            if (prev < 0) {
                prev = '-';
                bits.set('-');
            } else if (At(i + 1) == 0) {
                return n_;
            } else if (At(i + 1) != ']') {
                int from = prev + 1;
                ++i;
                int to = At(i);
                if (to == '\\') {
                    if (At(i + 1) == 0)
                        return n_;
                    ++i;
                    size_t incr = 0;
                    to = Escape(i, incr, bits);
                    i += incr;
                    if (to >= 0) {
                        bits.set(static_cast<size_t>(to));
                        prev = to;
                    } else {
                        prev = -1;
                    }
                }
                if (prev < 0) {
                    prev = '-';
                    bits.set('-');
                } else {
                    while (from <= to)
                        SetWithCase(bits, static_cast<uint8_t>(from++), matchCase_);
                }
            } else {
                prev = '-';
                bits.set('-');
            }
        } else if (c == '\\' && At(i + 1) != 0) {
            ++i;
            size_t incr = 0;
            const int e = Escape(i, incr, bits);
            i += incr;
            if (e >= 0) {
                bits.set(static_cast<size_t>(e));
                prev = e;
            } else {
                prev = -1;
            }
        } else {
            prev = c;
            SetWithCase(bits, c, matchCase_);
        }
        ++i;
    }
    if (i >= n_)
        return n_;
    set = negated ? ~bits : bits;
    return i;
}

void Rewriter::EmitLead(const ByteSet& set)
{
    // The set without the bytes that continue a character, as ranges of
    // escaped bytes (taken as they are, whatever the case option).
    static const char kHex[] = "0123456789ABCDEF";
    auto hex = [&](int b) {
        out_->append("\\x");
        out_->push_back(kHex[b >> 4]);
        out_->push_back(kHex[b & 15]);
    };
    out_->push_back('[');
    for (int b = 0; b < 256;) {
        if (!set.test(static_cast<size_t>(b)) || (b >= 0x80 && b <= 0xBF)) {
            ++b;
            continue;
        }
        int e = b;
        while (e + 1 < 256 && set.test(static_cast<size_t>(e + 1)) && !(e + 1 >= 0x80 && e + 1 <= 0xBF))
            ++e;
        hex(b);
        if (e > b) {
            out_->push_back('-');
            hex(e);
        }
        b = e + 1;
    }
    out_->push_back(']');
}

bool Rewriter::Run(std::string& out)
{
    out_ = &out;
    size_t program = 0; // bytes of the component's program
    ByteSet high;
    for (int b = 0x80; b < 256; ++b)
        high.set(static_cast<size_t>(b));
    static const char kContinuation[] = "[\\x80-\\xBF]";
    for (size_t i = 0; i < n_; ++i) {
        const uint8_t c = At(i);
        const size_t start = i;
        // One atom that matches one byte of a set, or something else.
        bool isSet = false;
        ByteSet set;
        size_t atomSize = 2;
        switch (c) {
        case '.':
            isSet = true;
            set.set();
            atomSize = 1;
            break;
        case '[':
            i = Class(i, set);
            if (i >= n_) {
                Emit(start, n_); // refused by the component as it is
                return true;
            }
            isSet = true;
            atomSize = kClassSize;
            break;
        case '\\': {
            const uint8_t d = At(i + 1);
            ++i;
            if (d == '<' || d == '>') {
                atomSize = 1;
            } else if ((d >= '1' && d <= '9') || (!posix_ && (d == '(' || d == ')'))) {
                atomSize = 2;
            } else {
                size_t incr = 0;
                const int e = Escape(i, incr, set);
                i += incr;
                if (e < 0) {
                    isSet = true;
                    atomSize = kClassSize;
                }
            }
            if (i >= n_)
                i = n_ - 1;
            break;
        }
        default:
            // A character; without case its word bytes become a class.
            atomSize = !matchCase_ && IsWordByte(c) ? kClassSize : 2;
            if (c == '^' || c == '$')
                atomSize = (c == '^' && i == 0) || (c == '$' && i + 1 == n_) ? 1 : 2;
            break;
        }
        const size_t atomEnd = i + 1;
        // Its repetition: "", "*", "+", "?", "*?" or "+?" (anything else
        // stays as it is written).
        size_t q = atomEnd;
        if (At(q) == '*' || At(q) == '+' || At(q) == '?') {
            ++q;
            if (At(q - 1) != '?' && At(q) == '?')
                ++q;
        }
        const bool plainRepeat = !(At(q) == '*' || At(q) == '+' || At(q) == '?');
        const uint8_t repeat = q > atomEnd ? At(atomEnd) : 0;
        const bool whole = isSet && (set & high) == high && plainRepeat;
        if (!whole || repeat == '*') {
            // As written: the atom, or a repetition of it over bytes.
            Emit(start, atomEnd);
            program += atomSize;
            if (q > atomEnd && plainRepeat) {
                Emit(atomEnd, q);
                program += 3;
                i = q - 1;
            }
        } else if (repeat == 0) {
            EmitLead(set);
            out.append(kContinuation);
            out.push_back('*');
            program += 2 * kClassSize + 3;
            changed_ = true;
        } else if (repeat == '+') {
            EmitLead(set);
            Emit(start, atomEnd);
            out.push_back('*');
            if (q - atomEnd == 2)
                out.push_back('?');
            program += kClassSize + atomSize + 3;
            i = q - 1;
            changed_ = true;
        } else { // '?'
            EmitLead(set);
            out.append("?");
            out.append(kContinuation);
            out.push_back('*');
            program += 2 * kClassSize + 6;
            i = q - 1;
            changed_ = true;
        }
        if (program > kProgramLimit)
            return false;
    }
    return true;
}

} // namespace

std::string WholeCharacterPattern(const char* pattern, size_t length, int flags)
{
    std::string original(pattern != nullptr ? pattern : "", pattern != nullptr ? length : 0);
    if (pattern == nullptr || length == 0)
        return original;
    Rewriter rewriter(pattern, length, flags);
    std::string out;
    if (!rewriter.Run(out) || !rewriter.Changed())
        return original;
    return out;
}
