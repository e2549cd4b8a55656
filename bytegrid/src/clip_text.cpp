#include "clip_text.h"

#include <windows.h>

#include <algorithm>

namespace bytegrid {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length of the well-formed UTF-8 letter at p (n bytes there), 0 when
// none starts there: no overlong form, no surrogate half, nothing past
// U+10FFFF.
size_t Utf8LetterLength(const uint8_t* p, size_t n)
{
    const uint8_t c = p[0];
    if (c < 0x80)
        return 1;
    size_t len = 0;
    if (c >= 0xC2 && c <= 0xDF)
        len = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        len = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        len = 4;
    if (len == 0 || n < len)
        return 0;
    for (size_t k = 1; k < len; ++k)
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0) || (c == 0xF0 && p[1] < 0x90) ||
        (c == 0xF4 && p[1] >= 0x90))
        return 0;
    return len;
}

// Reads n bytes in a code page into out (when not null); returns the count
// of units. A run the code page cannot read becomes U+FFFD, one a byte.
size_t Decode(unsigned codePage, const uint8_t* p, size_t n, wchar_t* out)
{
    const char* s = reinterpret_cast<const char*>(p);
    const int w = MultiByteToWideChar(codePage, 0, s, static_cast<int>(n), nullptr, 0);
    if (w <= 0) {
        if (out)
            std::fill(out, out + n, L'\xFFFD');
        return n;
    }
    if (out)
        MultiByteToWideChar(codePage, 0, s, static_cast<int>(n), out, w);
    return static_cast<size_t>(w);
}

} // namespace

std::string BytesToHexText(const uint8_t* bytes, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(n * 3 + n / 16 + 2);
    for (size_t i = 0; i < n; ++i) {
        if (i) {
            if (i % 16 == 0)
                s += "\r\n";
            else
                s += ' ';
        }
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

std::string BytesToCharText(const uint8_t* bytes, size_t n)
{
    std::string s(reinterpret_cast<const char*>(bytes), n);
    for (char& c : s)
        if (c == '\0')
            c = '.';
    return s;
}

size_t BytesToUnicode(const uint8_t* bytes, size_t n, unsigned legacyCodePage, wchar_t* out)
{
    size_t units = 0;
    size_t i = 0;
    while (i < n) {
        // A run of UTF-8 letters, or a run of bytes that start none.
        const size_t start = i;
        const bool utf8 = Utf8LetterLength(bytes + i, n - i) != 0;
        while (i < n) {
            const size_t len = Utf8LetterLength(bytes + i, n - i);
            if ((len != 0) != utf8)
                break;
            i += utf8 ? len : 1;
        }
        wchar_t* at = out ? out + units : nullptr;
        const size_t made = Decode(utf8 ? CP_UTF8 : legacyCodePage, bytes + start, i - start, at);
        if (at)
            std::replace(at, at + made, L'\0', L'.');
        units += made;
    }
    return units;
}

std::wstring BytesToUnicodeText(const uint8_t* bytes, size_t n, unsigned legacyCodePage)
{
    std::wstring out(BytesToUnicode(bytes, n, legacyCodePage, nullptr), L'\0');
    if (!out.empty())
        BytesToUnicode(bytes, n, legacyCodePage, &out[0]);
    return out;
}

bool HexTextToBytes(const char* text, size_t n, std::vector<uint8_t>* out)
{
    out->clear();
    size_t i = 0;
    while (i < n) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        // One word of digits: it must hold whole pairs.
        size_t start = out->size();
        size_t digits = 0;
        int high = 0;
        for (; i < n && !IsBlank(text[i]); ++i, ++digits) {
            int v = HexValue(text[i]);
            if (v < 0) {
                out->clear();
                return false;
            }
            if (digits % 2 == 0)
                high = v;
            else
                out->push_back(static_cast<uint8_t>(high << 4 | v));
        }
        if (digits % 2 != 0 || out->size() == start) {
            out->clear();
            return false;
        }
    }
    return !out->empty();
}

} // namespace bytegrid
