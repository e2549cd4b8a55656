// fx/codepage.h - the system's legacy ANSI and OEM code pages.
//
// The programs of this system run with the UTF-8 process code page (their
// manifest says so): inside them CP_ACP, GetACP() and every A function mean
// UTF-8, which is what file names, window texts and settings want. Text that
// users call "ANSI" - a document in that encoding, the character column of
// the hex view, a searched or compared file without a mark - is in the code
// page of the system locale instead, the one a process without that manifest
// gets. LegacyAnsiCodePage() names it.
//
// Header only, with nothing but <windows.h>, so the stand-alone libraries
// (find in files, compare, hex view) use the same rule as the editor.
#pragma once

#include <windows.h>

namespace fx {

// The code page the system locale names for one kind of text (its
// LOCALE_IDEFAULT... value), or the fallback when it names none (a locale
// whose text is Unicode only) or one this system cannot convert.
inline UINT SystemLocaleCodePage(LCTYPE nType, UINT nFallback)
{
    WCHAR szValue[8] = L"";
    UINT nCodePage = 0;
    if (::GetLocaleInfoW(::GetSystemDefaultLCID(), nType, szValue, 8) > 0) {
        for (const WCHAR* p = szValue; *p >= L'0' && *p <= L'9'; ++p)
            nCodePage = nCodePage * 10 + (UINT)(*p - L'0');
    }
    return nCodePage > 1 && ::IsValidCodePage(nCodePage) ? nCodePage : nFallback;
}

// The default ANSI code page of the system locale (1252 on a Western
// system, the fallback).
inline UINT LegacyAnsiCodePage()
{
    static const UINT s_nCodePage = SystemLocaleCodePage(LOCALE_IDEFAULTANSICODEPAGE, 1252u);
    return s_nCodePage;
}

// The OEM code page of the system locale (437 on a US system, the fallback;
// 850 in much of Western Europe): the code page of a console window, the one
// a console program's output is written in (cmd, the platform's compilers
// and build tools).
inline UINT LegacyOemCodePage()
{
    static const UINT s_nCodePage = SystemLocaleCodePage(LOCALE_IDEFAULTCODEPAGE, 437u);
    return s_nCodePage;
}

// Whether the legacy code page spells some characters with two bytes.
inline bool LegacyAnsiIsDoubleByte()
{
    CPINFO info;
    return ::GetCPInfo(LegacyAnsiCodePage(), &info) && info.MaxCharSize > 1;
}

} // namespace fx
