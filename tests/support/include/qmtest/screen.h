// What the test display shows: screen areas as pixels, and waiting until
// what a program drew has reached the display. Needs only user32 and gdi32.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>
#include <qmtest/pump.h>

namespace qmtest {

// What the display shows in a screen rectangle, as top-down 32-bit BGRA
// pixels; false on failure.
inline bool CaptureScreenBits(const RECT& rcScreen, std::vector<BYTE>& bits)
{
    const int cx = rcScreen.right - rcScreen.left, cy = rcScreen.bottom - rcScreen.top;
    if (cx <= 0 || cy <= 0)
        return false;
    HDC hdcScreen = ::GetDC(NULL);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = NULL;
    HBITMAP hbm = ::CreateDIBSection(hdcScreen, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    bool bOk = false;
    if (hbm && pBits) {
        HGDIOBJ hOld = ::SelectObject(hdc, hbm);
        bOk = ::BitBlt(hdc, 0, 0, cx, cy, hdcScreen, rcScreen.left, rcScreen.top, SRCCOPY) != FALSE;
        ::GdiFlush();
        if (bOk)
            bits.assign((const BYTE*)pBits, (const BYTE*)pBits + (size_t)cx * cy * 4);
        ::SelectObject(hdc, hOld);
    }
    if (hbm)
        ::DeleteObject(hbm);
    ::DeleteDC(hdc);
    ::ReleaseDC(NULL, hdcScreen);
    return bOk;
}

// Waits until a screen rectangle shows the same picture twice in a row,
// quietMs apart: what a program drew has reached the display. False when it
// still changed after timeoutMs (a caret or an animation), which callers may
// take as good enough for a picture. pause (default: Sleep) spends each
// quietMs: a test whose own windows draw handles its messages meanwhile.
inline bool WaitForStillScreen(const RECT& rcScreen, DWORD timeoutMs = 3000, DWORD quietMs = 50,
                               const std::function<void(DWORD)>& pause = nullptr)
{
    std::vector<BYTE> before, now;
    if (!CaptureScreenBits(rcScreen, before))
        return false;
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (pause)
            pause(quietMs);
        else
            ::Sleep(quietMs);
        if (!CaptureScreenBits(rcScreen, now))
            return false;
        if (now == before)
            return true;
        if (::GetTickCount64() >= end)
            return false;
        before.swap(now);
    }
}

// The same for the screen area of a window.
inline bool WaitForStillWindow(HWND hWnd, DWORD timeoutMs = 3000, DWORD quietMs = 50)
{
    RECT rc;
    return ::GetWindowRect(hWnd, &rc) && WaitForStillScreen(rc, timeoutMs, quietMs);
}

// WaitForStillWindow for a window of this thread: its messages are handled
// while the picture settles (it paints, animates and reaches the display
// only then).
inline bool PumpUntilStillWindow(HWND hWnd, DWORD timeoutMs = 3000, DWORD quietMs = 50)
{
    RECT rc;
    PumpMessages();
    return ::GetWindowRect(hWnd, &rc) && WaitForStillScreen(rc, timeoutMs, quietMs, PumpFor);
}

} // namespace qmtest
