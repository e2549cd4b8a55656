// 32-bit DIB sections for tests that draw into memory and read the pixels
// back. Needs only gdi32.
#pragma once

#include <windows.h>

namespace qmtest {

// A 32-bit DIB section (top-down unless asked otherwise) with its bits.
inline HBITMAP MakeDib32(int cx, int cy, DWORD** ppBits, bool bTopDown = true)
{
    BITMAPINFO bmi;
    ZeroMemory(&bmi, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = bTopDown ? -cy : cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pv = NULL;
    HBITMAP h = CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, &pv, NULL, 0);
    if (ppBits)
        *ppBits = static_cast<DWORD*>(pv);
    return h;
}

} // namespace qmtest
