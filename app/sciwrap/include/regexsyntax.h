// regexsyntax.h - pieces of the editing component's regular-expression
// syntax shared by the models of it: the wrapper's search guard
// (regexguard.cpp) and whole-character rewrite (wholechars.cpp), and the
// function list's matcher of long lines (funcmatch.cpp).
#pragma once

#include <cstdint>

namespace regexsyntax {

// The component's word characters: letters, digits, '_' and every byte of a
// character beyond ASCII.
inline bool IsWordByte(uint8_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

// The value of a hexadecimal digit, -1 for any other character.
inline int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte an escape "\c" stands for when it names one; else c itself.
inline uint8_t EscapedByte(char c)
{
    switch (c) {
    case 'a':
        return 7;
    case 'b':
        return 8;
    case 'f':
        return 12;
    case 'n':
        return 10;
    case 'r':
        return 13;
    case 't':
        return 9;
    case 'v':
        return 11;
    default:
        return static_cast<uint8_t>(c);
    }
}

} // namespace regexsyntax
