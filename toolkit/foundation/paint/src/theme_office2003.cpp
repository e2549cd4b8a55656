// theme_office2003.cpp - the "Office 2003" and "Whidbey" themes: gradient
// bars and buttons, the Luna colour schemes, the expand glyph; and the theme
// factory with the main frame's theme commands.
#include "paintinternal.h"

#include <qx/drawing.h>
#include <qx/themes.h>

#include <cmath>

using namespace qxpaint;

// Split factors as the schemes store them.
static const float kFactorThird = 0.3f;          // 0x3E99999A
// ApplyScheme maps its table factors onto these three constants. RefreshMetrics and the
// constructor use kFactorHalf.
static const float kFactorHalf = 0.5f;           // 0x3F000000
static const float kFactorThreeQuarters = 0.75f; // 0x3F400000

// The checked, pressed and hot gradients are set only here, and RefreshMetrics and ApplyScheme
// never reset them. Every other gradient is filled in by RefreshMetrics.
ToolkitPaintThemeB::ToolkitPaintThemeB() : m_hExpandGlyph(NULL), m_bLunaColors(FALSE), m_bSingleLineSeparators(FALSE)
{
    m_iconsInfo.bUseFadedIcons = FALSE;
    m_iconsInfo.bIconsWithShadow = FALSE;
    m_grcChecked.Set(0x008CD5FF, 0x0055ADFF, kFactorHalf);
    m_grcPressed.Set(0x004B8EFE, 0x008BCFFF, kFactorHalf);
    m_grcHot.Set(0x00C8F2FF, 0x0097D4FF, kFactorHalf);
}

// The glyph image list belongs to this object and is rebuilt by CreateExpandGlyph.
ToolkitPaintThemeB::~ToolkitPaintThemeB()
{
    if (m_hExpandGlyph)
        ImageList_Destroy(m_hExpandGlyph);
}

// The effective colour of a colour-manager number (override, else computed).
static COLORREF ManagerColor(int n) { return ToolkitColorManager::Instance()->GetColor(n); }

// Rebuilds the theme in order. First come the mixes of the base colours, then flat colours on
// low-colour displays, then the fixed tables of a Luna colour theme. The glyph is rebuilt last
// because it is drawn from m_grcExpandGlyph, which each step before may change.
void ToolkitPaintThemeB::RefreshMetrics()
{
    ToolkitPaintThemeA::RefreshMetrics();

    CWnd* pMain = AfxGetMainWnd();
    // With no main window the status theme is opened without a window.
    m_themeStatusBar.OpenThemeData(pMain ? pMain->GetSafeHwnd() : NULL, L"STATUS");

    auto C = [this](int n) { return GetColor(n); };
    m_grcExpandedGutter.Set(MixColors(C(5), C(42), 550), C(42), kFactorHalf);
    m_grcToolBar.Set(MixColors(C(15), C(5), 205), C(15), kFactorHalf);
    m_grcDockBar.Set(C(15), MixColors(C(5), C(15), 205), kFactorHalf);
    m_clrTearOffGripper.SetStandard(C(30));
    m_clrToolbarBottomLine.SetStandard(C(30));
    m_clrFloatingGripper.SetStandard(C(16));
    m_grcPopped.Set(MixColors(C(5), C(15), 550), C(41), kFactorHalf);
    m_grcExpandButton.Set(MixColors(C(51), C(16), 51), C(16), kFactorHalf);
    // Cleared here so that a colour theme outside the Luna range leaves it FALSE. Only ApplyScheme
    // sets it TRUE.
    m_bLunaColors = FALSE;
    m_grcExpandGlyph.Set(MixColors(C(5), C(15), 550), C(41), kFactorHalf);
    m_clrStatusPaneBorder.SetStandard(MixColors(C(15), C(5), 70));
    m_colors.GetAt(qxColorSystemMenuText)->SetStandard(ManagerColor(COLOR_MENUTEXT));

    // On a low-colour display the four gradients get a single standard colour each.
    if (IsLowColorDisplay()) {
        m_grcToolBar.SetStandard(C(15));
        m_grcDockBar.SetStandard(C(15));
        m_grcPopped.SetStandard(C(15));
        m_grcExpandButton.SetStandard(C(15));
    }

    int nTheme = GetColorTheme();
    // Only the themes from blue to aero get the fixed scheme colours.
    if (nTheme >= qxColorThemeBlue && nTheme <= qxColorThemeAero)
        ApplyScheme(nTheme);

    // The fixed greys and the floating frame apply only once ApplyScheme has run.
    if (m_bLunaColors) {
        m_colors.GetAt(qxColorDisabledBorder)->SetStandard(0x008D8D8D);
        m_colors.GetAt(qxColorBarDisabledText)->SetStandard(0x008D8D8D);
        m_colors.GetAt(qxColorDisabledText)->SetStandard(0x008D8D8D);
        m_colors.GetAt(qxColorFloatingFrame)->SetStandard(m_clrFloatingGripper.GetColor());
    }
    // Always rebuilt, because the glyph gradient may have changed above.
    CreateExpandGlyph();
}

// Uses column k of every table: olive is 1, silver is 2, and every other theme, blue included, is
// 0. Gradients, fixed colours, standard colours and overrides all come from the same column, so
// adding a scheme means adding a column to every table.
void ToolkitPaintThemeB::ApplyScheme(int nColorTheme)
{
    // Columns: blue (1, 4, 5), olive (2), silver (3).
    int k = nColorTheme == qxColorThemeOlive ? 1 : (nColorTheme == qxColorThemeSilver ? 2 : 0);
    struct Grad {
        COLORREF a, b;
        float f;
    };
    static const Grad kDock[3] = {{0x00F5BE9E, 0x00FADAC4, 0.5f}, {0x00A7D9D9, 0x00E4F1F2, 0.5f}, {0x00E5D7D7, 0x00F7F3F3, 0.5f}};
    static const Grad kToolBar[3] = {{0x00FEECDD, 0x00E2A981, 0.75f}, {0x00DEF7F4, 0x0091C6B7, 0.3f}, {0x00FFF9F9, 0x00B79B9C, 0.75f}};
    static const COLORREF kBottomLine[3] = {0x009C613B, 0x00588060, 0x00947C7C};
    static const COLORREF kFloatingCaption[3] = {0x00C9662A, 0x005E8674, 0x0099797A};
    static const Grad kPopped[3] = {{0x00FFEFE3, 0x00E7B593, 0.5f}, {0x00D5F0EC, 0x009FCEC2, 0.5f}, {0x00F1E7E9, 0x00CDB9BA, 0.5f}};
    static const Grad kExpandButton[3] = {{0x00F1A675, 0x00913500, 0.75f}, {0x008CC2B0, 0x006B7760, 0.3f}, {0x00C8B2B3, 0x00927476, 0.75f}};
    static const Grad kExpandedGutter[3] = {{0x00F6DDCB, 0x00DCA179, 0.5f}, {0x00D1E6E6, 0x0078B4A4, 0.3f}, {0x00E2D7D7, 0x00A28385, 0.5f}};
    static const Grad kExpandGlyph[3] = {{0x00FEEFE3, 0x00E2A981, 0.5f}, {0x00D5F0EC, 0x0093C6B8, 0.5f}, {0x00F1E8E8, 0x00C5AEB0, 0.5f}};
    static const Grad kNeutral[3] = {{0x00F2ECE9, 0x00AC7A61, 0.5f}, {0x00F0F4F3, 0x00719083, 0.5f}, {0x00F9F5F7, 0x0099797A, 0.5f}};
    static const COLORREF kStatusBorder[3] = {0x00D3D3D3, 0x00D3D3D3, 0x00DAEAEC};
    static const COLORREF kTearOff[3] = {0x00F0C7A9, 0x009FD4C5, 0x00D3C0C0};
    static const COLORREF k53[3] = {0x00FCE1CB, 0x00B6E3D8, 0x00E7D3D6};
    static const COLORREF k51[3] = {0x00FCE7D8, 0x00BFE7E2, 0x00EADFDF};
    static const COLORREF k52[3] = {0x00F5BE9E, 0x008AC0AB, 0x00C3B0B1};
    static const COLORREF k12[3] = {0x00AE9990, 0x007BA097, 0x00B39A9B};
    static const COLORREF k56[3] = {0x00F7D3BD, 0x00BDE3DE, 0x00E7D7D6};
    static const COLORREF k38[3] = {0x00764127, 0x00335E51, 0x00755454};
    static const COLORREF k39[3] = {0x00CB8C6A, 0x00588060, 0x008F6D6E};
    static const COLORREF k40[3] = {0x00D0966D, 0x007AAE9F, 0x00BEA7A8};
    static const COLORREF k41[3] = {0x00F6F6F6, 0x00EEF4F4, 0x00FFFAFD};
    static const COLORREF k43[3] = {0x00962D00, 0x005E8D75, 0x00947C7C};
    static const COLORREF kSelection[3] = {0x00800000, 0x00385D3F, 0x006F4B4B};
    static const COLORREF k30[3] = {0x00F9DBC4, 0x00ADDED1, 0x00E4DADB};

    // Maps each table factor onto the shared constants by exact float comparison. Any value other
    // than 0.3f or 0.75f becomes kFactorHalf.
    auto set = [](GradientColorValue& g, const Grad& v) {
        float f = v.f == 0.3f ? kFactorThird : (v.f == 0.75f ? kFactorThreeQuarters : kFactorHalf);
        g.Set(v.a, v.b, f);
    };
    set(m_grcDockBar, kDock[k]);
    set(m_grcToolBar, kToolBar[k]);
    m_clrToolbarBottomLine.SetStandard(kBottomLine[k]);
    m_clrFloatingGripper.SetStandard(kFloatingCaption[k]);
    set(m_grcPopped, kPopped[k]);
    set(m_grcExpandButton, kExpandButton[k]);
    set(m_grcExpandedGutter, kExpandedGutter[k]);
    set(m_grcExpandGlyph, kExpandGlyph[k]);
    set(m_grcNeutral, kNeutral[k]);
    m_clrStatusPaneBorder.SetStandard(kStatusBorder[k]);
    m_clrTearOffGripper.SetStandard(kTearOff[k]);

    // Standard colours: a user's override still wins.
    const int nStdIndexes[] = {53, 51, 52, 12, 56};
    const COLORREF clrStd[] = {k53[k], k51[k], k52[k], k12[k], k56[k]};
    // Written as standard colours, so a user's override still wins over them.
    m_colors.SetColors(5, nStdIndexes, clrStd);

    // The paint manager's own overrides.
    const int nOverrides[] = {38, 39, 40, 41, 43, 31, 32, 37, 50, 33, 36, 30, 47};
    const COLORREF clrOverrides[] = {k38[k], k39[k], k40[k], k41[k], k43[k],
                                     0x00C2EEFF, kSelection[k], kSelection[k], kSelection[k],
                                     0x003E80FE, 0x006FC0FF, k30[k], 0};
    for (int i = 0; i < 13; ++i)
        m_colors.GetAt(nOverrides[i])->Set(clrOverrides[i]);
    // From now on DrawRectangle, FillCommandBar and the expand button use the Luna gradients.
    m_bLunaColors = TRUE;
}

// ---------------------------------------------------------------------------
// The expand glyph: a small rounded button with a shade growing downwards.

BYTE AFXAPI ToolkitPaintThemeB::ExpandGlyphShade(int i)
{
    // i runs column by column over the 16x16 glyph, with x = i / 16 and y = i % 16. The value 255
    // marks a transparent pixel. Inside the face, the shade grows with y. Example: i 37 gives x 2
    // and y 5, which is not a corner, so 5 * 255 / 15 = 85.
    if (i < 0 || i >= 256)
        return 255;
    int x = i / 16, y = i % 16;
    // The button face covers x 2..13 and y 1..14 with its corners cut.
    if (x < 2 || x > 13 || y < 1 || y > 14)
        return 255;
    BOOL bCornerX = x == 2 || x == 13;
    BOOL bCornerY = y == 1 || y == 14;
    if (bCornerX && bCornerY)
        return 255;
    // Inside the face y is at most 14, so the shade tops out at 238 and never collides with the
    // transparent marker.
    return (BYTE)(y * 255 / 15);
}

// Paints the 16x16 glyph pixel by pixel, blending from the glyph gradient's start to its end by
// the shade. Pure green stands for transparent, and the bitmap goes into a masked image list with
// green as the mask colour.
void ToolkitPaintThemeB::CreateExpandGlyph()
{
    if (m_hExpandGlyph) {
        ImageList_Destroy(m_hExpandGlyph);
        m_hExpandGlyph = NULL;
    }
    COLORREF a = m_grcExpandGlyph.GetStart();
    COLORREF b = m_grcExpandGlyph.GetEnd();
    HDC hdcScreen = ::GetDC(NULL);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hdcScreen, 16, 16);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    for (int i = 0; i < 256; ++i) {
        int s = ExpandGlyphShade(i);
        COLORREF clr;
        if (s == 255)
            clr = 0x0000FF00;
        else {
            // A shade of 0 gives the start channel and 255 the end. Example: start 240, end 120,
            // shade 85 gives 240 - 120 * 85 / 255 = 200.
            auto ch = [s](int p, int q) { return p - (p - q) * s / 255; };
            clr = RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
        }
        ::SetPixelV(hdc, i / 16, i % 16, clr);
    }
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    ::ReleaseDC(NULL, hdcScreen);
    // A list of exactly one 16x16 image that never grows.
    m_hExpandGlyph = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0);
    if (m_hExpandGlyph)
        ImageList_AddMasked(m_hExpandGlyph, hBitmap, 0x0000FF00);
    ::DeleteObject(hBitmap);
}

// ---------------------------------------------------------------------------
// State rectangles and bars.

void ToolkitPaintThemeB::DrawRectangle(CDC* pDC, CRect rc, int nSelected, BOOL bPressed, BOOL bEnabled, int nChecked,
                                       BOOL bPopped, int nBarType, int nBarPosition)
{
    // A popped control gets the popped gradient inside a menu border, whatever its other state.
    if (bPopped) {
        FillGradient(pDC, rc, m_grcPopped, FALSE);
        Draw3dRect(pDC, rc, qxColorMenuBorder, qxColorMenuBorder);
        return;
    }
    // Without the Luna colours, and on popup bars, the Office XP look of the base class is used.
    if (!m_bLunaColors || nBarType == qxpBarTypePopup || nBarPosition == qxpBarPopup) {
        ToolkitPaintThemeA::DrawRectangle(pDC, rc, nSelected, bPressed, bEnabled, nChecked, bPopped, nBarType,
                                          nBarPosition);
        return;
    }
    BOOL bHorz = IsVerticalPosition(nBarPosition); // left to right on vertical bars
    const GradientColorValue* pGrad = NULL;
    int nBorder = -1;
    // The order of checks matters. Checked and selected comes first, then the nChecked value 2
    // with a flat rectangle, then plain checked, then pressed, where bPressed may also be 2 or 3,
    // and last hot. A state that matches nothing draws no rectangle.
    if (bEnabled) {
        if (nChecked && nSelected && !bPressed) {
            pGrad = &m_grcPressed;
            nBorder = 50;
        } else if (nChecked == 2 && !nSelected && !bPressed) {
            Rectangle(pDC, rc, qxColorCheckedBorder, qxColorButtonFace);
            return;
        } else if (nChecked && !nSelected && !bPressed) {
            pGrad = &m_grcChecked;
            nBorder = 37;
        } else if (bPressed == 2 || bPressed == 3 || (nSelected && bPressed)) {
            pGrad = &m_grcPressed;
            nBorder = 50;
        } else if (nSelected || bPressed) {
            pGrad = &m_grcHot;
            nBorder = 32;
        }
    } else {
        // A disabled control is drawn only when nSelected is 2 or 3, or when it is checked.
        if (nSelected == 2 || nSelected == 3) {
            pGrad = nChecked ? &m_grcPressed : &m_grcHot;
            nBorder = 50;
        } else if (nChecked) {
            pGrad = &m_grcChecked;
            nBorder = 58;
        }
    }
    if (!pGrad)
        return;
    FillGradient(pDC, rc, *pGrad, bHorz);
    Draw3dRect(pDC, rc, nBorder, nBorder);
}

// Moves the dock bar's screen rectangle into the bar's window coordinates, so that one gradient
// spread over the whole dock lines up across the bars in it. Without a live dock window, the bar's
// client rectangle is returned.
CRect ToolkitPaintThemeB::GetDockBarRectInBar(CQXPBarView* pBar)
{
    HWND hDock = pBar->GetDockBarHwnd();
    CRect rcClient = pBar->GetBarClientRect();
    if (!hDock || !::IsWindow(hDock))
        return rcClient;
    CRect rcDock = GetWindowRectOf(hDock);
    CRect rcBar = pBar->GetBarWindowRect();
    return CRect(rcDock.left - rcBar.left, rcDock.top - rcBar.top, rcDock.right - rcBar.left, rcDock.bottom - rcBar.top);
}

// Returns -1 when no control is visible. Otherwise it returns the greatest right edge (bVert) or
// bottom edge.
int ToolkitPaintThemeB::GetLastControlEdge(CQXPBarView* pBar, BOOL bVert)
{
    int nEdge = -1;
    for (int i = 0; i < pBar->GetControlCount(); ++i) {
        CQXPControlView* p = pBar->GetControlAt(i);
        if (!p || !p->IsVisible())
            continue;
        CRect rc = p->GetRect();
        nEdge = max(nEdge, (int)(bVert ? rc.right : rc.bottom));
    }
    return nEdge;
}

static BOOL DockBarHasPlainStyle(HWND hDock)
{
    // Any of the bits in 0x4100 in the dock window's style makes callers fill flat with the dock
    // gradient's end colour instead of the gradient.
    return hDock && ::IsWindow(hDock) && (::GetWindowLongPtrA(hDock, GWL_STYLE) & 0x4100);
}

// Takes one path per bar position: popup, flat bar, docked top or bottom, docked left or right,
// and floating with a caption. Anything else goes to the base class.
void ToolkitPaintThemeB::FillCommandBar(CDC* pDC, CQXPBarView* pBar)
{
    CRect rc = pBar->GetBarClientRect();
    int w = rc.Width(), h = rc.Height();
    int nPosition = pBar->GetPosition();

    if (nPosition == qxpBarPopup) {
        Rectangle(pDC, rc, qxColorMenuBorder, qxColorMenuFace);
        CRect rcOverlap;
        CRect rcOpener;
        // The overlap between the popup and the control that opened it is refilled with the menu
        // face, so the border is gone along the shared edge. The overlap is shrunk by one pixel on
        // each axis that has room, then moved into window coordinates.
        if (pBar->GetOpenerRect(&rcOpener)) {
            CRect rcWindow = pBar->GetBarWindowRect();
            if (::IntersectRect(&rcOverlap, &rcWindow, &rcOpener)) {
                if (rcOverlap.Width() > 1)
                    rcOverlap.DeflateRect(1, 0);
                if (rcOverlap.Height() > 1)
                    rcOverlap.DeflateRect(0, 1);
                rcOverlap.OffsetRect(-rcWindow.left, -rcWindow.top);
                pDC->FillSolidRect(rcOverlap, GetColor(qxColorMenuFace));
            }
        }
        return;
    }

    if (IsFlatBar(pBar)) {
        // Without a dock window, the gradient spans the full screen width so that its colours do
        // not depend on the bar's width.
        CRect rcGrad = pBar->GetDockBarHwnd() ? GetDockBarRectInBar(pBar)
                                              : CRect(0, 0, ::GetSystemMetrics(SM_CXFULLSCREEN), h);
        rcGrad.top = 0;
        rcGrad.bottom = h;
        FillGradient(pDC, rcGrad, m_grcDockBar, TRUE, rc);
        // Floating flat bars get a frame, and their corner pixels are set to round it.
        if (nPosition == qxpBarFloating) {
            Rectangle(pDC, rc, 61, -1);
            COLORREF clr = GetColor(qxColorFloatingFrame);
            pDC->SetPixelV(2, 2, clr);
            pDC->SetPixelV(w - 3, 2, clr);
            pDC->SetPixelV(2, h - 3, clr);
            pDC->SetPixelV(w - 3, h - 3, clr);
        }
        return;
    }

    if (nPosition == qxpBarTop || nPosition == qxpBarBottom) {
        pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
        CRect rcDock = GetDockBarRectInBar(pBar);
        rcDock.top = 0;
        rcDock.bottom = h;
        if (DockBarHasPlainStyle(pBar->GetDockBarHwnd()))
            pDC->FillSolidRect(rc, m_grcDockBar.GetEnd());
        else
            FillGradient(pDC, rcDock, m_grcDockBar, TRUE, rc);
        // The face starts 3 pixels in from the left and leaves one pixel at the top and one at the
        // bottom.
        CRect rcFace(3, 1, w, h - 1);
        int nSaved = pDC->SaveDC();
        // The rounded corners are clipped out, and RestoreDC brings the clip back once the face is
        // painted.
        ExcludeRectCorners(pDC->GetSafeHdc(), rcFace);
        int nLast = GetLastControlEdge(pBar, FALSE);
        // The gradient ends one pixel below the lowest visible control, and below that the end
        // colour goes on flat. Example: a face bottom of 25 and a last control bottom of 22 give a
        // gradient to 23 and a flat band from 23 to 25. With no controls the gradient fills the
        // whole face.
        int nGradBottom = nLast < 0 ? rcFace.bottom : min((int)rcFace.bottom, nLast + 1);
        FillGradient(pDC, CRect(rcFace.left, rcFace.top, rcFace.right, nGradBottom), m_grcToolBar, FALSE);
        if (nGradBottom < rcFace.bottom)
            pDC->FillSolidRect(CRect(rcFace.left, nGradBottom, rcFace.right, rcFace.bottom), m_grcToolBar.GetEnd());
        pDC->RestoreDC(nSaved);
        // The line runs from x 5 to w - 2, on the face's last row.
        HorizontalLine(pDC, 5, rcFace.bottom - 1, 5 + w - 7, m_clrToolbarBottomLine.GetColor());
        return;
    }

    if (nPosition == qxpBarLeft || nPosition == qxpBarRight) {
        pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
        CRect rcDock = GetDockBarRectInBar(pBar);
        rcDock.left = 0;
        rcDock.right = w;
        if (DockBarHasPlainStyle(pBar->GetDockBarHwnd()))
            pDC->FillSolidRect(rc, m_grcDockBar.GetEnd());
        else
            FillGradient(pDC, rcDock, m_grcDockBar, FALSE, rc);
        CRect rcFace(1, 3, w - 1, h);
        int nSaved = pDC->SaveDC();
        ExcludeRectCorners(pDC->GetSafeHdc(), rcFace);
        int nLast = GetLastControlEdge(pBar, TRUE);
        // The same rule across: the gradient stops one pixel past the rightmost visible control.
        int nGradRight = nLast < 0 ? rcFace.right : min((int)rcFace.right, nLast + 1);
        FillGradient(pDC, CRect(rcFace.left, rcFace.top, nGradRight, rcFace.bottom), m_grcToolBar, TRUE);
        if (nGradRight < rcFace.right)
            pDC->FillSolidRect(CRect(nGradRight, rcFace.top, rcFace.right, rcFace.bottom), m_grcToolBar.GetEnd());
        pDC->RestoreDC(nSaved);
        VerticalLine(pDC, rcFace.right - 1, 5, 5 + h - 7, m_clrToolbarBottomLine.GetColor());
        return;
    }

    // Floating command bars with a caption, but not popups, get one gradient band per row of
    // controls under the caption.
    if (nPosition == qxpBarFloating && pBar->IsCaptionShown() && pBar->GetType() != qxpBarTypePopup) {
        Rectangle(pDC, rc, qxColorFloatingFrame, qxColorBarFace);
        // The caption is 17 pixels tall, or the text height plus 2 once the text is 15 pixels or
        // more.
        int nCaption = m_nTextHeight < 15 ? 17 : m_nTextHeight + 2;
        // One gradient band under each row of controls.
        int nRowTop = -1, nRowBottom = -1;
        // Paints the row being collected, if there is one. It runs before each new row starts and
        // once after the loop.
        auto flush = [&]() {
            if (nRowTop >= 0)
                FillGradient(pDC, CRect(1, nRowTop, w - 1, nRowBottom), m_grcToolBar, FALSE);
        };
        for (int i = 0; i < pBar->GetControlCount(); ++i) {
            CQXPControlView* p = pBar->GetControlAt(i);
            if (!p || !p->IsVisible())
                continue;
            CRect r = p->GetRect();
            // The first visible control, or one marked as wrapped, starts a row. A row's top never
            // goes above 3 pixels below the caption.
            if (nRowTop < 0 || p->IsWrapped()) {
                flush();
                nRowTop = max((int)r.top, nCaption + 3);
                nRowBottom = r.bottom;
            } else {
                nRowTop = min(nRowTop, (int)r.top);
                nRowBottom = max(nRowBottom, (int)r.bottom);
            }
        }
        flush();
        COLORREF clr = GetColor(qxColorFloatingFrame);
        pDC->SetPixelV(1, 1, clr);
        pDC->SetPixelV(w - 2, 1, clr);
        pDC->SetPixelV(1, h - 2, clr);
        pDC->SetPixelV(w - 2, h - 2, clr);
        return;
    }
    ToolkitPaintThemeA::FillCommandBar(pDC, pBar);
}

// A dock narrower than half the screen still gets a gradient half a screen wide, clipped to the
// dock, so short docks show only its first part.
void ToolkitPaintThemeB::FillDockBar(CDC* pDC, CWnd* pDockBar)
{
    CRect rcWindow = GetWindowRectOf(pDockBar);
    CRect rc(0, 0, rcWindow.Width(), rcWindow.Height());
    if (DockBarHasPlainStyle(pDockBar->GetSafeHwnd())) {
        pDC->FillSolidRect(rc, m_grcDockBar.GetEnd());
        return;
    }
    CRect rcGrad(rc);
    int nHalfScreen = ::GetSystemMetrics(SM_CXFULLSCREEN) / 2;
    if (rcGrad.Width() < nHalfScreen)
        rcGrad.right = rcGrad.left + nHalfScreen;
    FillGradient(pDC, rcGrad, m_grcDockBar, TRUE, rc);
}

// The gripper takes 9 pixels along the bar's direction. Floating bars use the base painter, and
// popups have none.
CSize ToolkitPaintThemeB::DrawCommandBarGripper(CDC* pDC, CQXPBarView* pBar, BOOL bDraw)
{
    int nPosition = pBar->GetPosition();
    if (nPosition == qxpBarFloating)
        return CQXPThemePainter::DrawCommandBarGripper(pDC, pBar, bDraw);
    if (nPosition == qxpBarPopup)
        return CSize(0, 0);
    BOOL bVert = IsVerticalPosition(nPosition);
    if (!bDraw || !pDC)
        return bVert ? CSize(0, 9) : CSize(9, 0);
    CRect rc = pBar->GetBarClientRect();
    if (!bVert) {
        // Dots every 4 pixels, each with a highlight one pixel down and right, ending 7 pixels
        // before the far edge.
        for (int y = 8; y - 3 < rc.Height() - 7; y += 4) {
            pDC->FillSolidRect(7, y - 2, 2, 2, GetColor(COLOR_WINDOW));
            pDC->FillSolidRect(6, y - 3, 2, 2, GetColor(qxColorGripper));
        }
    } else {
        for (int x = 8; x - 3 < rc.Width() - 7; x += 4) {
            pDC->FillSolidRect(x - 2, 7, 2, 2, GetColor(COLOR_WINDOW));
            pDC->FillSolidRect(x - 3, 6, 2, 2, GetColor(qxColorGripper));
        }
    }
    return CSize(0, 0);
}

// Separators on popup bars use the base class. All others take 6 pixels, though a floating bar
// that is only being measured gives back 6 by 0.
CSize ToolkitPaintThemeB::DrawCommandBarSeparator(CDC* pDC, CQXPBarView* pBar, CQXPControlView* pControl, BOOL bDraw)
{
    if (pBar->GetType() == qxpBarTypePopup)
        return ToolkitPaintThemeA::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
    if (pBar->GetPosition() == qxpBarFloating && !bDraw)
        return CSize(6, 0);
    if (bDraw && pDC && pControl) {
        CRect rc = pControl->GetRect();
        if (IsVerticalBar(pBar)) {
            HorizontalLine(pDC, rc.left + 4, rc.top - 4, rc.right - 4, GetColor(qxColorSeparator));
            // The Whidbey theme turns this on and draws only the dark line.
            if (!m_bSingleLineSeparators)
                HorizontalLine(pDC, rc.left + 5, rc.top - 3, rc.right - 3, GetColor(COLOR_BTNHIGHLIGHT));
        } else {
            VerticalLine(pDC, rc.left - 4, rc.top + 4, rc.bottom - 4, GetColor(qxColorSeparator));
            if (!m_bSingleLineSeparators)
                VerticalLine(pDC, rc.left - 3, rc.top + 5, rc.bottom - 3, GetColor(COLOR_BTNHIGHLIGHT));
        }
    }
    return CSize(6, 6);
}

// Rarely used commands get the expanded gutter gradient. The others share the toolbar gradient.
void ToolkitPaintThemeB::FillPopupGutter(CDC* pDC, CRect rcGutter, BOOL bRarelyUsed)
{
    FillGradient(pDC, rcGutter, bRarelyUsed ? m_grcExpandedGutter : m_grcToolBar, TRUE);
}

// The grip dots stay within 32 pixels of the centre on each side and are left out when the strip
// is too narrow. The height given back is always 9.
CSize ToolkitPaintThemeB::DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw)
{
    if (bDraw && pDC) {
        if (bSelected)
            return ToolkitPaintThemeA::DrawTearOffGripper(pDC, rc, bSelected, bDraw);
        pDC->FillSolidRect(rc, GetColor(qxColorMenuFace));
        rc.DeflateRect(1, 1);
        pDC->FillSolidRect(rc, m_clrTearOffGripper.GetColor());
        int cx = rc.CenterPoint().x;
        int nReach = min(rc.Width() / 2 - 10, 32);
        if (nReach > 0)
            for (int x = cx - nReach + 2; x <= cx + nReach; x += 4) {
                pDC->FillSolidRect(x - 2, rc.top + 5, 2, 2, GetColor(COLOR_BTNHIGHLIGHT));
                pDC->FillSolidRect(x - 3, rc.top + 4, 2, 2, GetColor(qxColorGripper));
            }
    }
    return CSize(0, 9);
}

CSize ToolkitPaintThemeB::DrawExpandButton(CDC* pDC, int nKind, CQXPControlView* pControl, CQXPBarView* pBar,
                                           BOOL bDraw, int nParam1, int nParam2)
{
    // The popup expand item draws the glyph with two double-width chevrons over it and takes 18
    // pixels of height.
    if (nKind == qxpExpandPopup) {
        if (bDraw && pDC && pControl) {
            DrawControlBackground(pDC, pControl);
            CRect rc = pControl->GetRect();
            int cx = rc.CenterPoint().x;
            if (m_hExpandGlyph)
                ImageList_Draw(m_hExpandGlyph, 0, pDC->GetSafeHdc(), cx - 7, rc.top + 1, ILD_TRANSPARENT);
            PenSelector pen(pDC->GetSafeHdc(), RGB(0, 0, 0));
            // Each pair of k values one pixel apart draws a chevron two lines thick.
            for (int k : {4, 5, 8, 9}) {
                pDC->MoveTo(cx - 2, rc.top + k);
                pDC->LineTo(cx, rc.top + k + 2);
                pDC->LineTo(cx + 3, rc.top + k - 1);
            }
        }
        return CSize(0, 18);
    }
    // Every kind except the toolbar expand button, and every measuring call, goes to the base
    // painter.
    if (nKind != qxpExpandToolbar || !bDraw || !pDC || !pControl)
        return CQXPThemePainter::DrawExpandButton(pDC, nKind, pControl, pBar, bDraw, nParam1, nParam2);

    CRect rc = pControl->GetRect();
    int nPosition = BarPosition(pBar);
    // Left, right and popup positions lay the button out vertically, which turns the gradient and
    // the arrow.
    BOOL bVertKind = nPosition == qxpBarLeft || nPosition == qxpBarRight || nPosition == qxpBarPopup;
    int nSaved = pDC->SaveDC();
    if (bVertKind) {
        // Leaves two corner pixels unpainted, which rounds the button's outer end.
        pDC->ExcludeClipRect(rc.left, rc.bottom - 1, rc.left + 1, rc.bottom);
        pDC->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
    } else {
        pDC->ExcludeClipRect(rc.right - 1, rc.top, rc.right, rc.top + 1);
        pDC->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
    }
    if (pControl->GetPopped()) {
        if (m_bLunaColors)
            FillGradient(pDC, rc, m_grcPressed, bVertKind);
        else
            pDC->FillSolidRect(rc, GetColor(qxColorCheckedFace));
    } else if (pControl->GetSelected()) {
        if (m_bLunaColors)
            FillGradient(pDC, rc, m_grcHot, bVertKind);
        else
            pDC->FillSolidRect(rc, GetColor(qxColorHotFace));
    } else {
        FillGradient(pDC, rc, m_grcExpandButton, bVertKind);
    }
    pDC->RestoreDC(nSaved);

    // The arrows twice: a highlight one pixel down and right, then the glyph.
    for (int pass = 0; pass < 2; ++pass) {
        int d = pass == 0 ? 1 : 0;
        COLORREF clr = pass == 0 ? GetColor(COLOR_BTNHIGHLIGHT)
                                 : GetColor(pControl->GetPopped() || !pControl->GetSelected() ? 46 : 45);
        if (!bVertKind) {
            int cx = rc.CenterPoint().x + d;
            int y = rc.bottom - 9 + d;
            HorizontalLine(pDC, cx - 2, y, cx + 3, clr);
            DrawTriangle(pDC, CPoint(cx - 2, y + 2), CPoint(cx + 2, y + 2), CPoint(cx, y + 4), clr);
            // A non-zero nParam1 adds the double chevrons beside the arrow.
            if (nParam1) {
                PenSelector pen(pDC->GetSafeHdc(), clr);
                for (int j : {2, 3, 6, 7}) {
                    pDC->MoveTo(rc.left + j + d, rc.top + 4 + d);
                    pDC->LineTo(rc.left + j + 2 + d, rc.top + 6 + d);
                    pDC->LineTo(rc.left + j - 1 + d, rc.top + 9 + d);
                }
            }
        } else {
            int cy = rc.CenterPoint().y + d;
            int x = rc.left + 4 + d;
            VerticalLine(pDC, x, cy - 2, cy + 3, clr);
            DrawTriangle(pDC, CPoint(x + 4, cy - 2), CPoint(x + 4, cy + 2), CPoint(x + 2, cy), clr);
            if (nParam1) {
                PenSelector pen(pDC->GetSafeHdc(), clr);
                for (int k : {2, 3, 6, 7}) {
                    pDC->MoveTo(rc.right - 8 + d, rc.top + k + d);
                    pDC->LineTo(rc.right - 6 + d, rc.top + k + 2 + d);
                    pDC->LineTo(rc.right - 3 + d, rc.top + k - 1 + d);
                }
            }
        }
    }
    return CSize(0, 0);
}

void ToolkitPaintThemeB::DrawStatusPaneBorder(CDC* pDC, CRect rc, CQXPStatusPaneView* pPane, BOOL bLastPane)
{
    // Panes styled with no borders get no border at all.
    if (pPane && (pPane->GetStyle() & CQXPStatusPaneView::styleNoBorders))
        return;
    // The system's status bar look applies only when it is both asked for and available.
    if (m_bThemedStatusBar && m_themeStatusBar.IsAppThemed()) {
        CQXPThemePainter::DrawStatusPaneBorder(pDC, rc, pPane, bLastPane);
        return;
    }
    COLORREF clr = m_clrStatusPaneBorder.GetColor();
    pDC->Draw3dRect(rc, clr, clr);
}

void ToolkitPaintThemeB::DrawStatusGripper(CDC* pDC, CRect rcGripper)
{
    if (m_themeStatusBar.IsAppThemed()) {
        CRect rc(rcGripper.right - 18, rcGripper.top, rcGripper.right, rcGripper.bottom);
        // Draws theme part 3 in an 18-pixel-wide area at the right edge. If that fails, the lines
        // below are drawn instead.
        if (SUCCEEDED(m_themeStatusBar.DrawThemeBackground(pDC->GetSafeHdc(), 3, 0, rc)))
            return;
    }
    int r = rcGripper.right - 1;
    int b = rcGripper.bottom - 1;
    for (int i = 0; i < 3; ++i) {
        // Three diagonal stripes 5 pixels apart. Each is three shadow lines and one highlight
        // line.
        int d = 5 * i;
        Line(pDC, r - d - 1, b, r + 1, b - d - 2, COLOR_BTNSHADOW);
        Line(pDC, r - d - 2, b, r + 1, b - d - 3, COLOR_BTNSHADOW);
        Line(pDC, r - d - 3, b, r + 1, b - d - 4, COLOR_BTNSHADOW);
        Line(pDC, r - d - 4, b, r + 1, b - d - 5, COLOR_BTNHIGHLIGHT);
    }
}

// Docked top and bottom command bars, apart from popups, have a wider left border of 4 pixels.
CRect ToolkitPaintThemeB::GetCommandBarBorders(CQXPBarView* pBar)
{
    if (pBar && pBar->GetType() != qxpBarTypePopup &&
        (pBar->GetPosition() == qxpBarTop || pBar->GetPosition() == qxpBarBottom))
        return CRect(4, 2, 2, 2);
    return ToolkitPaintThemeA::GetCommandBarBorders(pBar);
}

CSize ToolkitPaintThemeB::DrawDialogBarGripper(CDC* pDC, CQXPBarView* pBar, BOOL bDraw)
{
    // The caption is the text height plus 6, but never less than 25 pixels.
    int h = max(m_nTextHeight + 6, 25);
    if (bDraw && pDC && pBar) {
        CRect rc = pBar->GetBarClientRect();
        rc.DeflateRect(3, 3);
        rc.bottom = rc.top + h;
        // Hot while the focus is in the bar: the checked controls' gradient
        // (their plain colour without the luna colours).
        if (!pBar->IsBarActive())
            FillGradient(pDC, rc, m_grcToolBar, FALSE);
        else if (m_bLunaColors)
            FillGradient(pDC, rc, m_grcChecked, FALSE);
        else
            pDC->FillSolidRect(rc, GetColor(qxColorCheckedFace));
        // Grip dots run down the caption every 4 pixels, with a 4-pixel margin at the top and
        // bottom.
        for (int y = rc.top + 4; y < rc.bottom - 4; y += 4)
            DrawDotPair(pDC, rc.left + 2, y, 5, 38);
    }
    return CSize(8, h);
}

// ---------------------------------------------------------------------------
// "Whidbey"

ToolkitPaintThemeC::ToolkitPaintThemeC()
{
    // Whidbey starts from the classic colour theme and draws single-line separators.
    m_nStoredColorTheme = qxColorThemeClassic;
    m_bSingleLineSeparators = TRUE;
}

ToolkitPaintThemeC::~ToolkitPaintThemeC() {}

// Runs the Office 2003 refresh first, then overlays the Whidbey colours. The glyph is built again
// at the end because m_grcExpandGlyph may change here.
void ToolkitPaintThemeC::RefreshMetrics()
{
    ToolkitPaintThemeB::RefreshMetrics();

    auto C = [this](int n) { return GetColor(n); };
    m_grcExpandButton.Set(MixColors(C(5), C(15), 550), C(16), kFactorHalf);
    if (IsLowColorDisplay())
        m_grcExpandButton.SetStandard(C(15));

    // The theme is taken from the colour manager here, whereas the base class uses GetColorTheme.
    switch (ToolkitColorManager::Instance()->GetCurrentTheme()) {
    case qxColorThemeBlue:
    case qxColorThemeOlive:
        m_grcToolBar.Set(0x00F5F9FA, 0x00A8C0C0, kFactorThreeQuarters);
        m_grcExpandButton.Set(0x00EAEDEE, 0x007E9898, kFactorThreeQuarters);
        m_grcDockBar.Set(0x00D7E5E5, 0x00E7F1F4, kFactorHalf);
        m_clrToolbarBottomLine.SetStandard(0x007CA3A3);
        m_grcExpandedGutter.SetStandard(0x00BAC7CC);
        // In the blue and olive themes the glyph gradient copies the toolbar gradient.
        m_grcExpandGlyph.SetStandardValue(m_grcToolBar);
        m_grcNeutral.Set(0x00F9F5F7, 0x0099797A, kFactorHalf);
        // Olive starts from the blue values and then replaces some of them.
        if (ToolkitColorManager::Instance()->GetCurrentTheme() == qxColorThemeOlive) {
            m_grcExpandButton.Set(0x00EAEDEE, 0x009EACB0, kFactorThreeQuarters);
            m_grcNeutral.Set(0x00D8E9EC, 0x0099A8AC, kFactorHalf);
            m_colors.GetAt(qxColorHotFace)->SetStandard(0x008DC6B6);
            m_colors.GetAt(qxColorCheckedFace)->SetStandard(0x008DC6B6);
            m_colors.GetAt(qxColorPressedFace)->SetStandard(0x0070A093);
            m_colors.GetAt(qxColorPressedText)->SetStandard(0x00FFFFFF);
        }
        break;
    case qxColorThemeSilver: {
        m_grcToolBar.Set(0x00FAF4F3, 0x00B59799, kFactorThreeQuarters);
        m_grcExpandButton.Set(0x00C8B2B3, 0x00927476, kFactorThreeQuarters);
        m_grcDockBar.Set(0x00E5D7D7, 0x00F7F3F3, kFactorHalf);
        m_grcExpandedGutter.Set(0x00E2D7D7, 0x00A28385, kFactorHalf);
        m_grcExpandGlyph.Set(0x00F1E8E8, 0x00C5AEB0, kFactorHalf);
        m_clrToolbarBottomLine.SetStandard(0x00947C7C);
        m_grcNeutral.Set(0x00F9F5F7, 0x0099797A, kFactorHalf);
        m_colors.GetAt(qxColorBarDisabledText)->SetStandard(0x008D8D8D);
        m_colors.GetAt(qxColorDisabledText)->SetStandard(0x008D8D8D);
        m_colors.GetAt(qxColorSeparator)->SetStandard(0x008F6D6E);
        m_colors.GetAt(qxColorGripper)->SetStandard(0x00755454);
        m_colors.GetAt(qxColorBarFace)->SetStandard(0x00E4DADB);
        m_clrTearOffGripper.SetStandard(0x00D3C0C0);
        m_clrFloatingGripper.SetStandard(0x0099797A);
        m_colors.GetAt(qxColorFloatingFrame)->SetStandard(0x0099797A);
        // The same override slots that ApplyScheme sets, with the silver selection colour.
        const int nIndexes[] = {31, 32, 37, 50, 33, 36, 47};
        const COLORREF clrs[] = {0x00C2EEFF, 0x006F4B4B, 0x006F4B4B, 0x006F4B4B, 0x003E80FE, 0x006FC0FF, 0};
        for (int i = 0; i < 7; ++i)
            m_colors.GetAt(nIndexes[i])->Set(clrs[i]);
        break;
    }
    default:
        break;
    }
    CreateExpandGlyph();
}

// ---------------------------------------------------------------------------
// The factory.

static PFNQXPTHEMECREATOR s_pfnCreators[2] = {NULL, NULL};

// Only the Office 2007 and Ribbon ids have a slot, and any other id is ignored. A NULL creator
// clears its slot.
void AFXAPI RegisterThemeCreator(int nTheme, PFNQXPTHEMECREATOR pfnCreator)
{
    if (nTheme == qxpThemeOffice2007 || nTheme == qxpThemeRibbon)
        s_pfnCreators[nTheme - qxpThemeOffice2007] = pfnCreator;
}

// Each branch allocates a new painter. For Office 2007 and Ribbon, a missing creator or one that
// returns NULL falls back to the Office 2003 painter. Unlisted ids get ToolkitPaintThemeD.
CQXPThemePainter* AFXAPI CreateThemePainter(int nTheme)
{
    CQXPThemePainter* p = NULL;
    switch (nTheme) {
    case qxpThemeOfficeXP:
        p = new ToolkitPaintThemeA;
        break;
    case qxpThemeOffice2003:
        p = new ToolkitPaintThemeB;
        break;
    case qxpThemeWindowsXP:
        p = new ToolkitPaintThemeE;
        break;
    case qxpThemeWhidbey:
        p = new ToolkitPaintThemeC;
        break;
    case qxpThemeOffice2007:
    case qxpThemeRibbon: {
        PFNQXPTHEMECREATOR pfn = s_pfnCreators[nTheme - qxpThemeOffice2007];
        p = pfn ? pfn() : NULL;
        if (!p)
            p = new ToolkitPaintThemeB;
        break;
    }
    default:
        p = new ToolkitPaintThemeD;
        break;
    }
    // The painter is stamped with the id that was asked for, even when a fallback was built.
    p->m_nThemeNumber = nTheme;
    return p;
}

// Maps five themes onto commands 720 to 724, and ThemeIdFromCommand maps them back. Every other
// theme, Office 2007 and Ribbon included, gives -1.
int AFXAPI ThemeCommandFromId(int nTheme)
{
    switch (nTheme) {
    case qxpThemeWindows2000:
        return 720;
    case qxpThemeWindowsXP:
        return 721;
    case qxpThemeWhidbey:
        return 722;
    case qxpThemeOfficeXP:
        return 723;
    case qxpThemeOffice2003:
        return 724;
    default:
        return -1;
    }
}

int AFXAPI ThemeIdFromCommand(UINT nCommand)
{
    switch (nCommand) {
    case 720:
        return qxpThemeWindows2000;
    case 721:
        return qxpThemeWindowsXP;
    case 722:
        return qxpThemeWhidbey;
    case 723:
        return qxpThemeOfficeXP;
    case 724:
        return qxpThemeOffice2003;
    default:
        return -1;
    }
}
