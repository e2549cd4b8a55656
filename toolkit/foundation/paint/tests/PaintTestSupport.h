// Helpers of the paint tests: stand-ins for a bar and a control, a 32-bit
// memory DC whose pixels can be read, fixed system colours, test icons and
// BMP output for screenshots.
#pragma once

#include <fx/fx.h>
#include <fx/ui.h>

#include <qx/colors.h>
#include <qx/images.h>
#include <qx/paintmanager.h>
#include <qx/themes.h>
#include <qx/visualstyles.h>

#include <gtest/gtest.h>
#include <qmtest/screenshot.h>

#include "PrintSupport.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace painttest {

// Plain int helpers; on a tie each returns b.
inline int max(int a, int b) { return a > b ? a : b; }
inline int min(int a, int b) { return a < b ? a : b; }

// ---------------------------------------------------------------------------
// A bar drawn without a window.
class TestBar : public CQXPBarView {
public:
    // The defaults describe a normal bar docked at the top with a caption, whose 300 x 26 window
    // sits at (100, 100) on screen, so rcWindow is rcClient moved by (100, 100).
    int nType = qxpBarTypeNormal;
    int nPosition = qxpBarTop;
    CString strTitle = "Standard";
    CRect rcClient = CRect(0, 0, 300, 26);
    CRect rcWindow = CRect(100, 100, 400, 126);
    CSize szIcon = CSize(16, 16);
    CSize szLargeIcon = CSize(32, 32);
    CSize szButton = CSize(23, 22);
    BOOL bTextBelowIcons = FALSE;
    BOOL bCues = TRUE;
    BOOL bDoubleColumn = FALSE;
    BOOL bCaption = TRUE;
    HWND hWndDock = NULL;
    BOOL bHasOpener = FALSE;
    // Only reported through GetOpenerRect when bHasOpener is set; otherwise its contents are never
    // read.
    CRect rcOpener;
    DWORD dwFlags = 0;
    // The bar keeps these pointers without deleting them, so a test keeps each control alive as
    // long as the bar is painted.
    std::vector<CQXPControlView*> controls;

    DWORD GetBarFlags() const override { return dwFlags; }
    int GetType() const override { return nType; }
    int GetPosition() const override { return nPosition; }
    CString GetTitle() const override { return strTitle; }
    CRect GetBarClientRect() const override { return rcClient; }
    CRect GetBarWindowRect() const override { return rcWindow; }
    CSize GetIconSize() const override { return szIcon; }
    CSize GetLargeIconSize() const override { return szLargeIcon; }
    CSize GetButtonSize() const override { return szButton; }
    BOOL IsTextBelowIcons() const override { return bTextBelowIcons; }
    BOOL IsKeyboardCuesVisible() const override { return bCues; }
    BOOL IsDoubleIconColumn() const override { return bDoubleColumn; }
    BOOL IsCaptionShown() const override { return bCaption; }
    int GetControlCount() const override { return (int)controls.size(); }
    // Any index outside the vector gives NULL instead of reading past it, so GetControlAt(-1) and
    // GetControlAt(GetControlCount()) both return NULL.
    CQXPControlView* GetControlAt(int n) const override
    {
        return n >= 0 && n < (int)controls.size() ? controls[(size_t)n] : NULL;
    }
    HWND GetDockBarHwnd() const override { return hWndDock; }
    // The result tells whether an opener exists even when pRect is NULL; the rectangle is written
    // only when both an opener and a target exist.
    BOOL GetOpenerRect(CRect* pRect) const override
    {
        if (bHasOpener && pRect)
            *pRect = rcOpener;
        return bHasOpener;
    }
};

// A control with settable properties.
class TestControl : public CQXPControlView {
public:
    // pBar may be NULL; GetParentBar then returns NULL unchanged.
    TestControl(TestBar* pBar = NULL, int type = qxpControlButton, LPCSTR caption = "") : pParent(pBar), nType(type)
    {
        strCaption = caption;
    }
    TestBar* pParent;
    int nType;
    CRect rc;
    CString strCaption;
    CString strShortcut;
    CString strDescription;
    CString strEditText;
    int nStyle = qxpButtonAutomatic;
    int nIconId = 0;
    CQXPIconImage* pImage = NULL;
    BOOL bCaptionVisible = TRUE;
    BOOL bDefault = FALSE;
    BOOL bVisible = TRUE;
    BOOL bWrapped = FALSE;
    BOOL bBeginGroup = FALSE;
    int nSelected = 0;
    BOOL bPressed = FALSE;
    int nEnabled = 1;
    int nChecked = 0;
    BOOL bPopped = FALSE;
    BOOL bRarelyUsed = FALSE;
    int nWidth = 0;
    int nHeight = 0;
    BOOL bLargeDropDown = FALSE;
    BOOL bSpin = FALSE;
    int nSpinPressed = 0;
    int nSpinHot = 0;
    BOOL bDropped = FALSE;
    // Handed out by GetEditLayout only for edit and combo-box controls; other types get NULL.
    EditLayout layout;
    // Counts GetImage calls so a test can check whether painting asked for the image; the const
    // getter raises it through const_cast.
    int nImageRequests = 0;

    int GetType() const override { return nType; }
    CQXPBarView* GetParentBar() const override { return pParent; }
    CRect GetRect() const override { return rc; }
    void SetRect(const CRect& r) override { rc = r; }
    CString GetCaption() const override { return strCaption; }
    CString GetShortcutText() const override { return strShortcut; }
    CString GetDescription() const override { return strDescription; }
    int GetStyle() const override { return nStyle; }
    int GetIconId() const override { return nIconId; }
    // The index argument is ignored: every request gets the same pImage, which may be NULL.
    CQXPIconImage* GetImage(int) const override
    {
        ++const_cast<TestControl*>(this)->nImageRequests;
        return pImage;
    }
    // A caption counts as visible only when the flag is set and the text is non-empty, so an empty
    // caption hides itself.
    BOOL IsCaptionVisible() const override { return bCaptionVisible && !strCaption.IsEmpty(); }
    BOOL IsDefaultItem() const override { return bDefault; }
    BOOL IsVisible() const override { return bVisible; }
    BOOL IsWrapped() const override { return bWrapped; }
    BOOL GetBeginGroup() const override { return bBeginGroup; }
    int GetSelected() const override { return nSelected; }
    BOOL GetPressed() const override { return bPressed; }
    int GetEnabled() const override { return nEnabled; }
    int GetChecked() const override { return nChecked; }
    BOOL GetPopped() const override { return bPopped; }
    BOOL IsRarelyUsed() const override { return bRarelyUsed; }
    int GetWidth() const override { return nWidth; }
    int GetHeight() const override { return nHeight; }
    BOOL HasLargeDropDown() const override { return bLargeDropDown; }
    EditLayout* GetEditLayout() override
    {
        return nType == qxpControlEdit || nType == qxpControlComboBox ? &layout : NULL;
    }
    BOOL HasSpinButtons() const override { return bSpin; }
    int GetSpinPressed() const override { return nSpinPressed; }
    int GetSpinHot() const override { return nSpinHot; }
    BOOL IsDroppedDown() const override { return bDropped; }
    CString GetEditText() const override { return strEditText; }
};

// A status pane.
class TestPane : public CQXPStatusPaneView {
public:
    CString strText = "Ready";
    UINT nStyle = 0;
    // The default (COLORREF)-1 has its high byte set, so no RGB value equals it.
    COLORREF clrBack = (COLORREF)-1;
    BOOL bButton = FALSE;
    BOOL bPressed = FALSE;
    BOOL bCurrent = FALSE;
    CString GetText() const override { return strText; }
    UINT GetStyle() const override { return nStyle; }
    COLORREF GetBackgroundColor() const override { return clrBack; }
    BOOL IsButton() const override { return bButton; }
    BOOL IsPressed() const override { return bPressed; }
    BOOL IsCurrent() const override { return bCurrent; }
};

// ---------------------------------------------------------------------------
// A 32-bit top-down DIB selected into a memory DC, pre-filled.
class MemoryDC {
public:
    // The negative height makes the DIB top-down, so row y of the picture is row y in memory and
    // Pixel can index y * cx + x directly.
    MemoryDC(int cx, int cy, COLORREF clrFill = RGB(255, 255, 255)) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi;
        ZeroMemory(&bmi, sizeof(bmi));
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        // m_pBits points into memory owned by the DIB section; it stays valid until the bitmap is
        // deleted in the destructor.
        m_hBitmap = ::CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, (void**)&m_pBits, NULL, 0);
        m_dc.CreateCompatibleDC(NULL);
        // The DC's previous bitmap is kept so the destructor can select it back before the DIB is
        // deleted.
        m_hOld = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
        m_dc.FillSolidRect(0, 0, cx, cy, clrFill);
    }
    // Order matters: the DIB is deselected and the DC deleted before the bitmap itself is deleted.
    ~MemoryDC()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
        m_dc.DeleteDC();
        ::DeleteObject(m_hBitmap);
    }
    CDC* dc() { return &m_dc; }
    // GdiFlush pushes batched GDI drawing into the bits before they are read. A point outside the
    // picture returns (COLORREF)-1, which matches no RGB colour.
    COLORREF Pixel(int x, int y)
    {
        ::GdiFlush();
        if (x < 0 || y < 0 || x >= m_cx || y >= m_cy)
            return (COLORREF)-1;
        // Each 32-bit pixel holds 0x00RRGGBB, while COLORREF holds 0x00BBGGRR, so the bytes are
        // swapped back; a stored 0x00FF0000 reads as RGB(255, 0, 0). The top byte is ignored.
        DWORD v = ((DWORD*)m_pBits)[(size_t)y * (size_t)m_cx + (size_t)x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Number of pixels of a colour inside a rectangle.
    int Count(const CRect& rc, COLORREF clr)
    {
        // Points outside the picture never match, so they are not counted; an empty or inverted
        // rectangle gives 0.
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (Pixel(x, y) == clr)
                    ++n;
        return n;
    }
    // The first pixel, row by row, where another picture of the same size
    // differs; (-1, -1) when none does.
    CPoint FirstDifference(MemoryDC& other)
    {
        // When other is smaller, its Pixel returns (COLORREF)-1 past its edge, so the first such
        // point is reported as a difference.
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                if (Pixel(x, y) != other.Pixel(x, y))
                    return CPoint(x, y);
        return CPoint(-1, -1);
    }
    // Writes the picture as a 24-bit BMP file.
    bool SaveBmp(const std::string& path)
    {
        ::GdiFlush();
        // BMP rows are padded to a multiple of 4 bytes: cx = 5 needs 15 bytes, and (15 + 3) & ~3
        // gives 16; cx = 300 needs 900, already aligned.
        int stride = (m_cx * 3 + 3) & ~3;
        BITMAPFILEHEADER bf;
        BITMAPINFOHEADER bi;
        ZeroMemory(&bf, sizeof(bf));
        ZeroMemory(&bi, sizeof(bi));
        bi.biSize = sizeof(bi);
        bi.biWidth = m_cx;
        // A positive height makes the file bottom-up, which is why the loop below writes the last
        // memory row first.
        bi.biHeight = m_cy;
        bi.biPlanes = 1;
        bi.biBitCount = 24;
        bf.bfType = 0x4D42;
        // A 24-bit BMP has no palette, so the pixels follow the two headers directly.
        bf.bfOffBits = sizeof(bf) + sizeof(bi);
        // Gives the whole file size, headers plus padded rows.
        bf.bfSize = bf.bfOffBits + (DWORD)(stride * m_cy);
        FILE* f = fopen(path.c_str(), "wb");
        // Returns false when the file cannot be opened; nothing is written then.
        if (!f)
            return false;
        fwrite(&bf, sizeof(bf), 1, f);
        fwrite(&bi, sizeof(bi), 1, f);
        // The row buffer is zeroed once and only its first cx * 3 bytes are overwritten, so the
        // padding bytes stay zero in every row.
        std::vector<BYTE> row((size_t)stride, 0);
        for (int y = m_cy - 1; y >= 0; --y) {
            for (int x = 0; x < m_cx; ++x) {
                DWORD v = ((DWORD*)m_pBits)[(size_t)y * (size_t)m_cx + (size_t)x];
                // BMP stores blue, green, red, in that order; the fourth byte of each pixel is
                // dropped.
                row[(size_t)x * 3] = (BYTE)(v & 0xFF);
                row[(size_t)x * 3 + 1] = (BYTE)((v >> 8) & 0xFF);
                row[(size_t)x * 3 + 2] = (BYTE)((v >> 16) & 0xFF);
            }
            fwrite(row.data(), 1, row.size(), f);
        }
        fclose(f);
        return true;
    }

    // Writes the picture as <build>/screenshots/<name> (PNG) and names the
    // file on stdout.
    bool SavePng(const std::string& name)
    {
        ::GdiFlush();
        // The directory comes from qmtest::ScreenshotDir for this build's binary directory.
        std::string path = qmtest::ScreenshotDir(QM_BIN_DIR) + "/" + name;
        FILE* fp = fopen(path.c_str(), "wb");
        if (!fp)
            return false;
        // The 32-bit top-down bits go to the PNG writer as they are, with the picture's width and
        // height.
        bool bOk = qmtest::WritePngRgb(fp, m_pBits, m_cx, m_cy);
        fclose(fp);
        // The path is printed whether or not writing succeeded; the result tells which.
        printf("screenshot: %s\n", path.c_str());
        return bOk;
    }

private:
    int m_cx, m_cy;
    CDC m_dc;
    HBITMAP m_hBitmap = NULL;
    HGDIOBJ m_hOld = NULL;
    BYTE* m_pBits = NULL;
};

// ---------------------------------------------------------------------------
// Fixed system colours: the classic Windows palette, whatever the desktop
// says, so that every colour the themes derive is known.
inline COLORREF AFXAPI ClassicSysColor(int n)
{
    // Indexed by the COLOR_* system-colour index, 0 to 30.
    static const COLORREF k[31] = {
        RGB(212, 208, 200), RGB(58, 110, 165), RGB(10, 36, 106), RGB(128, 128, 128), RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106), RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0), RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(64, 64, 64), RGB(212, 208, 200), RGB(0, 0, 0), RGB(255, 255, 225),
        RGB(181, 181, 181), RGB(0, 0, 128), RGB(166, 202, 240), RGB(192, 192, 192), RGB(49, 106, 197),
        RGB(236, 233, 216)};
    // An index outside the table gives black (0).
    return n >= 0 && n < 31 ? k[n] : 0;
}

// The system colours of a high-contrast scheme: white text on black, the
// rest classic.
inline COLORREF AFXAPI HighContrastSysColor(int n)
{
    // Only these indices differ from the classic palette; COLOR_3DFACE and COLOR_WINDOW become
    // black, and the text and highlight colours become white.
    switch (n) {
    case COLOR_3DFACE:
    case COLOR_WINDOW:
        return RGB(0, 0, 0);
    case COLOR_BTNTEXT:
    case COLOR_WINDOWTEXT:
    case COLOR_3DHILIGHT:
        return RGB(255, 255, 255);
    case COLOR_3DSHADOW:
        return RGB(128, 128, 128);
    }
    return ClassicSysColor(n);
}

// Fixed colour depths whatever the device, so code that depends on bits per pixel sees a known
// value; 8 selects the low-colour case.
inline int AFXAPI TrueColorDepth(HDC) { return 32; }
inline int AFXAPI LowColorDepth(HDC) { return 8; }

// Installs the fixed colours (and a colour theme) in the process-wide colour
// manager for the life of the object.
class FixedColors {
public:
    // Only the previous theme is saved. The system queries are installed before the theme is set
    // and the colours refreshed, so the refresh derives everything from the fixed palette and
    // depth.
    explicit FixedColors(int nTheme = qxColorThemeClassic, BOOL bLowColor = FALSE)
    {
        ToolkitColorManager* p = ToolkitColorManager::Instance();
        m_nOldTheme = p->GetChosenTheme();
        ToolkitColorManager::SystemQueries q;
        q.pfnSysColor = ClassicSysColor;
        q.pfnBitsPerPixel = bLowColor ? LowColorDepth : TrueColorDepth;
        p->SetSystemQueries(q);
        p->SetCurrentTheme(nTheme);
        p->RefreshColors();
    }
    // The queries go back to a default-constructed set, not to any set that was installed before;
    // the theme goes back to the one saved.
    ~FixedColors()
    {
        ToolkitColorManager* p = ToolkitColorManager::Instance();
        p->SetSystemQueries(ToolkitColorManager::SystemQueries());
        p->SetCurrentTheme(m_nOldTheme);
        p->RefreshColors();
    }

private:
    int m_nOldTheme;
};

// Visual styles switched off for the life of the object: the wrapper binds
// a library that does not exist, so every themed call fails.
struct NoVisualStyles {
    // The library name is meant not to exist, so loading it fails.
    NoVisualStyles() { CVisualStyleTheme::SetLibrary("qm-no-such-uxtheme.dll"); }
    // Resets the wrapper's library with NULL at the end of the object's life.
    ~NoVisualStyles() { CVisualStyleTheme::SetLibrary(NULL); }
};

// A theme object made by the factory and refreshed; released at the end.
struct ThemeHolder {
    // Metrics are refreshed at once so the painter is ready to use; the destructor releases it
    // through InternalRelease.
    explicit ThemeHolder(int nTheme) : p(CreateThemePainter(nTheme)) { p->RefreshMetrics(); }
    ~ThemeHolder() { p->InternalRelease(); }
    // Lets the holder be used like the painter pointer itself.
    CQXPThemePainter* operator->() const { return p; }
    CQXPThemePainter* p;
};

// ---------------------------------------------------------------------------
// A 16 x 16 test icon: a filled square of one colour with a transparent
// border of two pixels.
inline HICON MakeSquareIcon(COLORREF clr, int cx = 16)
{
    // The colour bitmap is compatible with the screen, so it has the display's format.
    HDC hdcScreen = ::GetDC(NULL);
    HBITMAP hColor = ::CreateCompatibleBitmap(hdcScreen, cx, cx);
    // A 1-bit monochrome bitmap serves as the AND mask.
    HBITMAP hMask = ::CreateBitmap(cx, cx, 1, 1, NULL);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOld = ::SelectObject(hdc, hColor);
    // The colour image is black outside the inner square; black is what the masked-out part of an
    // icon's colour bitmap needs.
    RECT rcAll = {0, 0, cx, cx};
    ::FillRect(hdc, &rcAll, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    // With cx = 16 the inner square runs from 2 to 14, so 12 x 12 pixels are coloured.
    RECT rcIn = {2, 2, cx - 2, cx - 2};
    ::FillRect(hdc, &rcIn, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hdc, hMask);
    ::FillRect(hdc, &rcAll, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    ::FillRect(hdc, &rcIn, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    ::ReleaseDC(NULL, hdcScreen);
    ICONINFO ii;
    ZeroMemory(&ii, sizeof(ii));
    ii.fIcon = TRUE;
    ii.hbmColor = hColor;
    ii.hbmMask = hMask;
    // CreateIconIndirect copies the bitmaps, so both are deleted right after; the caller owns the
    // returned icon.
    HICON hIcon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    return hIcon;
}

// An image of the image manager holding a square icon.
inline CQXPIconImage* MakeSquareImage(UINT nID, COLORREF clr, int cx = 16)
{
    // The image is allocated with new and handed to the caller, who owns it; it is cx pixels
    // square.
    CQXPIconImage* pImage = new CQXPIconImage(nID, cx, cx);
    HICON hIcon = MakeSquareIcon(clr, cx);
    CQXPIconHandle handle;
    handle.SetIcon(hIcon);
    pImage->SetNormalIcon(handle);
    return pImage;
}

// Where screenshots go: <build>/artifacts (created on demand).
inline std::string ArtifactPath(const char* name)
{
    // The folder sits beside the binary directory.
    std::string dir = std::string(QM_BIN_DIR) + "/../artifacts";
    ::CreateDirectoryA(dir.c_str(), NULL);
    return dir + "/" + name;
}

// Width and height of a text in a font.
inline CSize TextExtent(HFONT hFont, const char* text)
{
    // A memory DC is enough to measure text without a window.
    HDC hdc = ::CreateCompatibleDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    SIZE sz = {0, 0};
    ::GetTextExtentPoint32A(hdc, text, (int)strlen(text), &sz);
    TEXTMETRICA tm;
    ::GetTextMetricsA(hdc, &tm);
    // The height is the font's full tmHeight, not the extent's height.
    sz.cy = tm.tmHeight;
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    return CSize(sz.cx, sz.cy);
}

} // namespace painttest
