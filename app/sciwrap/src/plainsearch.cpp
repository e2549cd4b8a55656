// plainsearch.cpp - CPlainSearch: a plain pattern's matches found over the
// text's bytes, as the editing component would find them.
#include "plainsearch.h"

#include <Scintilla.h>

#include <emmintrin.h>

namespace {

bool IsAscii(unsigned char ch)
{
    return ch < 0x80;
}

int LowestBit(unsigned int bits)
{
    return __builtin_ctz(bits);
}

} // namespace

bool CPlainSearch::Prepare(const char* pattern, size_t length, int flags, int codePage)
{
    m_length = 0;
    m_pattern.clear();
    if (pattern == nullptr || length == 0 || (flags & SCFIND_REGEXP) != 0 || codePage != SC_CP_UTF8)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (!IsAscii((unsigned char)pattern[i]) || pattern[i] == '\0')
            return false;
    m_bFold = (flags & SCFIND_MATCHCASE) == 0;
    m_bWordCheck = (flags & (SCFIND_WHOLEWORD | SCFIND_WORDSTART)) != 0;
    // The component lowers ASCII letters alone, in the pattern and in the
    // text; a character beyond ASCII may fold to more bytes than it has
    // (never more than four of its own per folded one).
    for (int ch = 0; ch < 256; ++ch)
        m_fold[ch] = (unsigned char)(m_bFold && ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    m_pattern.resize(length);
    for (size_t i = 0; i < length; ++i)
        m_pattern[i] = (char)m_fold[(unsigned char)pattern[i]];
    m_longest = m_bFold ? 4 * length : length;
    m_length = length;
    return true;
}

CPlainSearch::Step CPlainSearch::Scan(const char* text, size_t n, size_t from) const
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char first = (unsigned char)m_pattern[0];
    // Sixteen bytes at a time: the first byte of the pattern (either case of
    // a letter when case does not matter: a letter's cases differ in 0x20
    // alone), and when folding any byte of 128 or more.
    const bool bLetter = m_bFold && first >= 'a' && first <= 'z';
    const __m128i caseBit = _mm_set1_epi8(bLetter ? 0x20 : 0);
    const __m128i wanted = _mm_set1_epi8((char)first);
    size_t q = from;
    for (;;) {
        // The next candidate.
        for (;;) {
            if (q + 16 > n) {
                while (q < n && m_fold[s[q]] != first && (!m_bFold || IsAscii(s[q])))
                    ++q;
                break;
            }
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + q));
            unsigned int bits = (unsigned int)_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(block, caseBit), wanted));
            if (m_bFold)
                bits |= (unsigned int)_mm_movemask_epi8(block);
            if (bits != 0) {
                q += (size_t)LowestBit(bits);
                break;
            }
            q += 16;
        }
        if (q >= n)
            return {NONE, n};
        if (!IsAscii(s[q]))
            return {UNSURE, q};
        size_t k = 1;
        for (; k < m_length; ++k) {
            if (q + k >= n)
                return {NONE, n}; // every byte from q to the end is ASCII: nothing fits
            const unsigned char ch = s[q + k];
            if (!IsAscii(ch)) {
                if (m_bFold)
                    return {UNSURE, q};
                break;
            }
            if (m_fold[ch] != (unsigned char)m_pattern[k])
                break;
        }
        if (k == m_length)
            return {MATCH, q};
        ++q;
    }
}

size_t CPlainSearch::Resume(const char* text, size_t n, size_t pos) const
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    size_t q = n - pos > kUnsureSpan ? pos + kUnsureSpan : n;
    while (q < n && !IsAscii(s[q]))
        ++q;
    return q;
}
