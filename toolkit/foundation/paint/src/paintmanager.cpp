// paintmanager.cpp - the paint manager base: construction, fonts, metrics,
// the colour table, the global paint manager and the base drawing of bars,
// status panes, marks, glyphs and animations.
#include "paintinternal.h"

#include "imageaccess.h"

#include <qx/drawing.h>
#include <qx/fonts.h>
#include <qx/images.h>
#include <qx/sysutil.h>
#include <qx/themes.h>

#include <algorithm>

#include <cmath>
#include <vector>

using namespace qxpaint;

namespace qxpaint {

// Width comes from the device context's extent of the whole string, and only when the string is
// non-empty; height is then replaced by the selected font's full cell height. An empty string
// therefore still measures one line tall with zero width.
CSize TextSize(CDC* pDC, const CString& str)
{
    // Starting from zero means an empty string on a DC whose text metrics cannot be read comes
    // back as 0 by 0.
    SIZE sz = {0, 0};
    HDC hdc = pDC->GetSafeHdc();
    // Measured as the text is drawn, in the program's code page (the
    // device context's measure reads text beyond ASCII so).
    if (!str.IsEmpty())
        sz = pDC->GetTextExtent(str.GetString(), str.GetLength());
    // The cell height replaces the extent's height so that every caller gets the same line height
    // for a font, whatever characters the string holds.
    TEXTMETRICA tm;
    if (::GetTextMetricsA(hdc, &tm))
        sz.cy = tm.tmHeight;
    return CSize(sz.cx, sz.cy);
}

// Measures the height of one space in the given font on a throwaway memory DC compatible with the
// screen. Callers add 6 to this to get their row heights.
int SpaceHeight(HFONT hFont)
{
    HDC hdc = ::CreateCompatibleDC(NULL);
    // A NULL font leaves the memory DC's default font selected, and hOld stays NULL so nothing is
    // reselected afterwards.
    HGDIOBJ hOld = hFont ? ::SelectObject(hdc, hFont) : NULL;
    SIZE sz = {0, 0};
    ::GetTextExtentPoint32A(hdc, " ", 1, &sz);
    // The DC's original font goes back in before DeleteDC, so the caller's font is no longer
    // selected into a DC that is being destroyed.
    if (hOld)
        ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    // Only the height is used; the width of the space is discarded.
    return sz.cy;
}

// Draws the string at x,y with no rotation of its own. The vertical look comes from whichever font
// the caller has already selected, such as the rotated command fonts built in SetFontIndirect.
void DrawVerticalText(CDC* pDC, int x, int y, const CString& str)
{
    HDC hdc = pDC->GetSafeHdc();
    // TA_NOUPDATECP keeps output at x,y no matter where an earlier MoveTo left the current
    // position. The old alignment and background mode are put back afterwards.
    UINT nOldAlign = ::SetTextAlign(hdc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    int nOldMode = ::SetBkMode(hdc, TRANSPARENT);
    pDC->TextOut(x, y, str.GetString(), str.GetLength());
    ::SetBkMode(hdc, nOldMode);
    ::SetTextAlign(hdc, nOldAlign);
}

} // namespace qxpaint

// ---------------------------------------------------------------------------
// Control view defaults.

BOOL CQXPControlView::IsImageVisible() const
{
    // A control on a popup bar shows its image in any style. Elsewhere the style must be one of
    // the icon styles, or automatic for a control that is not a popup.
    CQXPBarView* pBar = GetParentBar();
    if (!IsPopupBar(pBar)) {
        int nStyle = GetStyle();
        BOOL bStyleAllows = nStyle == qxpButtonIcon || nStyle == qxpButtonIconAndCaption ||
                            nStyle == qxpButtonIconAndCaptionBelow ||
                            (nStyle == qxpButtonAutomatic && GetType() != qxpControlPopup);
        if (!bStyleAllows)
            return FALSE;
    }
    // Icon id 0 means the control has no icon, so no image lookup is made.
    if (GetIconId() == 0)
        return FALSE;
    // The image is requested at the bar's icon width, or at 16 when there is no parent bar. A
    // missing image hides it just as a wrong style does.
    return GetImage(pBar ? pBar->GetIconSize().cx : 16) != NULL;
}

// ---------------------------------------------------------------------------
// CRect defaults of the bar view.

CRect CQXPBarView::GetBarClientRect() const
{
    // Both rectangles are read from the bar's window handle; the client rectangle has its origin
    // at 0,0 of the client area.
    return CRect(GetClientRectOf(GetBarHwnd()));
}

CRect CQXPBarView::GetBarWindowRect() const
{
    return CRect(GetWindowRectOf(GetBarHwnd()));
}

// ---------------------------------------------------------------------------
// Gallery painter.

CGalleryPainter::CGalleryPainter(CQXPThemePainter* pPaintManager)
    : m_pPaintManager(pPaintManager), m_nUpHeight(19), m_nDownHeight(19), m_nColumnWidth(16)
{
    // The system scroll-bar sizes are cached here and read again in RefreshMetrics. The scroll-bar
    // theme is opened only there, so until the first refresh the system look falls back to
    // DrawFrameControl.
    m_cxHScroll = ::GetSystemMetrics(SM_CXHSCROLL);
    m_cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    m_cyVScroll = ::GetSystemMetrics(SM_CYVSCROLL);
    m_cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
}

CGalleryPainter::~CGalleryPainter() {}

// Fills the label face and draws a one-pixel border line on its last row. The caption then goes on
// top in the bold command font, vertically centred.
void CGalleryPainter::DrawLabel(CDC* pDC, CRect rc, LPCSTR lpszText)
{
    pDC->FillSolidRect(rc, m_pPaintManager->GetColor(qxColorLabelFace));
    m_pPaintManager->HorizontalLine(pDC, rc.left, rc.bottom - 1, rc.right,
                                    m_pPaintManager->GetColor(qxColorControlBorder));
    // A null or empty caption leaves only the face and the bottom line.
    if (!lpszText || !*lpszText)
        return;
    CRect rcText(rc);
    // The text keeps 10 pixels clear at each side; longer text ends in an ellipsis.
    rcText.DeflateRect(10, 0, 10, 0);
    // ScopedFont puts the previous font back when it leaves scope, after the text colour and
    // background mode have been restored below.
    ScopedFont font(pDC, m_pPaintManager->GetRegularBoldFont());
    int nMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF clrOld = pDC->SetTextColor(m_pPaintManager->GetColor(qxColorMenuText));
    pDC->DrawText(lpszText, -1, rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nMode);
}

// Fills the gallery with the menu face. A full border takes precedence over the bottom divider, so
// a gallery with both flags set gets only the border.
void CGalleryPainter::DrawBackground(CDC* pDC, const QXPGalleryView& g)
{
    pDC->FillSolidRect(g.rc, m_pPaintManager->GetColor(qxColorMenuFace));
    if (g.bBorders) {
        COLORREF clr = m_pPaintManager->GetColor(qxColorControlBorder);
        pDC->Draw3dRect(g.rc, clr, clr);
    } else if (g.bBottomDivider) {
        // The divider goes on the second-to-last row, which leaves a one-pixel gap of face colour
        // along the bottom edge.
        m_pPaintManager->HorizontalLine(pDC, g.rc.left, g.rc.bottom - 2, g.rc.right,
                                        m_pPaintManager->GetColor(qxColorSeparator));
    }
}

// Splits the scroll column from the top into an up button and a down button, each up to
// m_nUpHeight or m_nDownHeight tall, with the popup button taking the rest. With rc from 0 to 50
// that gives 0-19, 19-38 and 38-50. With a height of 30 it gives 0-19, 19-30 and an empty popup
// button, which is skipped.
void CGalleryPainter::DrawPopupScrollColumn(CDC* pDC, const QXPGalleryView& g)
{
    const CRect& rc = g.rcScrollBar;
    if (rc.IsRectEmpty())
        return;
    pDC->FillSolidRect(rc, m_pPaintManager->GetColor(qxColorBarFace));
    CRect rcUp(rc.left, rc.top, rc.right, std::min(rc.bottom, rc.top + m_nUpHeight));
    CRect rcDown(rc.left, rcUp.bottom, rc.right, std::min(rc.bottom, rcUp.bottom + m_nDownHeight));
    CRect rcPopup(rc.left, rcDown.bottom, rc.right, rc.bottom);
    // A pressed part wins over the hot part, so a held button stays highlighted while the mouse
    // moves elsewhere.
    const int nActive = g.nPressedPart ? g.nPressedPart : g.nHotPart;
    const struct {
        CRect rc;
        int nPart;
        BOOL bEnabled;
    } buttons[] = {{rcUp, qxpGalleryHitUp, g.bEnabled && g.bCanScrollUp},
                   {rcDown, qxpGalleryHitDown, g.bEnabled && g.bCanScrollDown},
                   {rcPopup, qxpGalleryHitPopup, g.bEnabled}};
    for (const auto& b : buttons) {
        if (b.rc.IsRectEmpty())
            continue;
        // A disabled button never highlights. It looks pressed only when it is both the active
        // part and the pressed part.
        const BOOL bHot = b.bEnabled && nActive == b.nPart;
        const BOOL bPressed = bHot && g.nPressedPart == b.nPart;
        // bPressed is passed both as the pressed state and as the checked state, so a held button
        // gets the checked face as well.
        m_pPaintManager->DrawRectangle(pDC, b.rc, bHot, bPressed, b.bEnabled, bPressed, FALSE, qxpBarTypeNormal,
                                       qxpBarTop);
        COLORREF clr = m_pPaintManager->GetRectangleTextColor(bHot, bPressed, b.bEnabled, bPressed, FALSE,
                                                              qxpBarTypeNormal, qxpBarTop);
        const CPoint c = b.rc.CenterPoint();
        // Each triangle is 8 pixels wide and centred on the button. The up arrow has its apex
        // above the centre and the down arrow has it below.
        if (b.nPart == qxpGalleryHitUp) {
            m_pPaintManager->DrawTriangle(pDC, CPoint(c.x - 4, c.y + 2), CPoint(c.x + 4, c.y + 2),
                                          CPoint(c.x, c.y - 2), clr);
        } else if (b.nPart == qxpGalleryHitDown) {
            m_pPaintManager->DrawTriangle(pDC, CPoint(c.x - 4, c.y - 2), CPoint(c.x + 4, c.y - 2),
                                          CPoint(c.x, c.y + 2), clr);
        } else {
            // The popup button shows a down triangle one pixel lower than the scroll arrow, with a
            // 9-by-2 bar above it.
            m_pPaintManager->DrawTriangle(pDC, CPoint(c.x - 4, c.y - 1), CPoint(c.x + 4, c.y - 1),
                                          CPoint(c.x, c.y + 3), clr);
            pDC->FillSolidRect(c.x - 4, c.y - 4, 9, 2, clr);
        }
    }
}

// A non-zero override is returned unchanged. Otherwise the look follows the current theme, and any
// theme not listed gets the system look.
int CGalleryPainter::GetScrollBarLook(int nOverride) const
{
    if (nOverride)
        return nOverride;
    switch (m_pPaintManager->GetCurrentTheme()) {
    case qxpThemeWindows2000:
        return qxpGalleryBarFlat;
    case qxpThemeOffice2007:
    case qxpThemeRibbon:
        return qxpGalleryBarImages;
    default:
        return qxpGalleryBarSystem;
    }
}

// Draws a Marlett arrow scaled to the smaller side of rc; the font is 4 pixels shorter than that
// side. Rectangles narrower or shorter than 6 pixels get no glyph.
void AFXAPI CGalleryPainter::DrawArrowGlyph(CDC* pDC, CRect rc, BOOL bHorizontal, BOOL bBackward, BOOL bEnabled)
{
    const int nSide = std::min(rc.Width(), rc.Height());
    if (nSide < 6)
        return;
    // The font is a local object; it is deselected before the function returns so it can be
    // destroyed at scope end.
    CFont font;
    font.CreateFontA(nSide - 4, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "MARLETT");
    CFont* pOld = pDC->SelectObject(&font);
    int nMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF clrOld = pDC->SetTextColor(bEnabled ? RGB(0, 0, 0) : ::GetSysColor(COLOR_BTNSHADOW));
    // Marlett: 3 left, 4 right, 5 up, 6 down.
    const char* pszGlyph = bHorizontal ? (bBackward ? "3" : "4") : (bBackward ? "5" : "6");
    // The glyph box is centred and then shifted by 2 on both axes. For a 16-by-20 rect, nSide is
    // 16 and the font height 12, so text starts at left+2, top+4.
    pDC->TextOut((rc.Width() - nSide) / 2 + rc.left + 2, (rc.Height() - nSide) / 2 + rc.top + 2, pszGlyph, 1);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nMode);
    pDC->SelectObject(pOld);
}

// The look comes from bar.nType as given. The themed path is used only for the system look with
// the scroll-bar theme open; otherwise flat or classic drawing follows.
void CGalleryPainter::DrawScrollBar(CDC* pDC, const QXPGalleryScrollBarView& bar)
{
    if (bar.rc.IsRectEmpty())
        return;
    const int nLook = bar.nType;
    // Index 0 is the before arrow (up or left) and index 1 the after arrow (down or right); the
    // two-element arrays below all use this order.
    const BOOL bPressed[2] = {bar.nPressedPart == qxpGalleryHitUp, bar.nPressedPart == qxpGalleryHitDown};
    const BOOL bHot[2] = {bar.nHotPart == qxpGalleryHitUp, bar.nHotPart == qxpGalleryHitDown};
    const CRect rcArrows[2] = {bar.rcArrowBefore, bar.rcArrowAfter};
    // A disabled bar gets an empty thumb, so both paths skip drawing it.
    const CRect rcThumb = bar.bEnabled ? bar.rcThumb : CRect(0, 0, 0, 0);
    HDC hdc = pDC->GetSafeHdc();

    if (nLook == qxpGalleryBarSystem && m_themeScrollBar.IsOpen()) {
        CVisualStyleTheme& theme = const_cast<CVisualStyleTheme&>(m_themeScrollBar);
        for (int i = 0; i < 2; ++i) {
            if (rcArrows[i].IsRectEmpty())
                continue;
            // Arrow states: up 1-4, down 5-8, left 9-12, right 13-16.
            int nFirst = bar.bVertical ? (i == 0 ? 1 : 5) : (i == 0 ? 9 : 13);
            // The offset added to the first state id is 3 when disabled, 2 when pressed, 1 when
            // hot and 0 otherwise. For example, a pressed down arrow on a vertical bar gives 5 + 2
            // = 7.
            int nState = !bar.bEnabled ? 3 : bPressed[i] ? 2
                                         : bHot[i]       ? 1
                                                         : 0;
            theme.DrawThemeBackground(hdc, 1, nFirst + nState, rcArrows[i]);
        }
        const struct {
            CRect rc;
            int nPart, nVertical, nHorizontal;
        } parts[] = {{bar.rcPageBefore, qxpGalleryHitPageBefore, 6, 4},
                     {bar.rcPageAfter, qxpGalleryHitPageAfter, 7, 5},
                     {rcThumb, qxpGalleryHitThumb, 3, 2}};
        for (const auto& p : parts) {
            if (p.rc.IsRectEmpty())
                continue;
            // Page areas and the thumb use states 1 to 4, in the same order of precedence as the
            // arrows. The part id depends on orientation.
            int nState = !bar.bEnabled ? 4 : bar.nPressedPart == p.nPart ? 3
                                         : bar.nHotPart == p.nPart       ? 2
                                                                         : 1;
            theme.DrawThemeBackground(hdc, bar.bVertical ? p.nVertical : p.nHorizontal, nState, p.rc);
        }
        // The thumb's length along the bar decides whether an extra part is drawn over it. Thumbs
        // of 13 pixels or less get none.
        const int nThumb = bar.bVertical ? rcThumb.Height() : rcThumb.Width();
        if (!rcThumb.IsRectEmpty() && nThumb > 13)
            theme.DrawThemeBackground(hdc, bar.bVertical ? 9 : 8, 1, rcThumb);
        // The themed path draws no track between the page areas and the thumb; the returned parts
        // cover it.
        return;
    }

    // Anything other than the flat look, including the system look without an open theme, draws
    // with DrawFrameControl below.
    const BOOL bFlat = nLook == qxpGalleryBarFlat;
    for (int i = 0; i < 2; ++i) {
        CRect rc = rcArrows[i];
        if (rc.IsRectEmpty())
            continue;
        if (bFlat) {
            pDC->FillSolidRect(rc, ::GetSysColor(COLOR_3DFACE));
            COLORREF clrLight = ::GetSysColor(COLOR_3DHIGHLIGHT), clrDark = ::GetSysColor(COLOR_3DSHADOW);
            // A pressed arrow swaps the light and dark edges, giving a sunken look.
            pDC->Draw3dRect(rc, bPressed[i] ? clrDark : clrLight, bPressed[i] ? clrLight : clrDark);
            DrawArrowGlyph(pDC, rc, !bar.bVertical, i == 0, bar.bEnabled);
        } else {
            // Direction flags come from orientation and side, with pushed and inactive added as
            // needed.
            UINT nKind = bar.bVertical ? (i == 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN)
                                       : (i == 0 ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT);
            if (bPressed[i])
                nKind |= DFCS_PUSHED;
            if (!bar.bEnabled)
                nKind |= DFCS_INACTIVE;
            ::DrawFrameControl(hdc, rc, DFC_SCROLL, nKind);
        }
    }
    // The track in the brush the owner window gives scroll bars.
    CRect rcTrack(bar.rc);
    // The track spans from the end of the before arrow to the start of the after arrow along the
    // bar, and keeps the bar's full width across it.
    if (bar.bVertical) {
        rcTrack.top = bar.rcArrowBefore.bottom;
        rcTrack.bottom = bar.rcArrowAfter.top;
    } else {
        rcTrack.left = bar.rcArrowBefore.right;
        rcTrack.right = bar.rcArrowAfter.left;
    }
    if (!rcTrack.IsRectEmpty()) {
        // The owner's brush is asked for through the default window procedure's
        // WM_CTLCOLORSCROLLBAR handling. Without a window, or when no brush comes back, the system
        // scroll-bar brush is used.
        HBRUSH hBrush = bar.hWnd ? (HBRUSH)::DefWindowProcA(bar.hWnd, WM_CTLCOLORSCROLLBAR, (WPARAM)hdc,
                                                            (LPARAM)bar.hWnd)
                                 : NULL;
        ::FillRect(hdc, rcTrack, hBrush ? hBrush : ::GetSysColorBrush(COLOR_SCROLLBAR));
    }
    // A pressed page area is shown by inverting it, and only on an enabled bar.
    if (bar.bEnabled) {
        if (bar.nPressedPart == qxpGalleryHitPageBefore && !bar.rcPageBefore.IsRectEmpty())
            ::InvertRect(hdc, bar.rcPageBefore);
        if (bar.nPressedPart == qxpGalleryHitPageAfter && !bar.rcPageAfter.IsRectEmpty())
            ::InvertRect(hdc, bar.rcPageAfter);
    }
    if (rcThumb.IsRectEmpty())
        return;
    // The thumb is filled with the face colour in both looks and then edged: a plain 3D frame when
    // flat, a raised edge when classic.
    pDC->FillSolidRect(rcThumb, ::GetSysColor(COLOR_3DFACE));
    if (bFlat) {
        pDC->Draw3dRect(rcThumb, ::GetSysColor(COLOR_3DHIGHLIGHT), ::GetSysColor(COLOR_3DSHADOW));
    } else {
        // DrawEdge with BF_ADJUST shrinks the rectangle it is given, so a copy is passed.
        CRect rc(rcThumb);
        ::DrawEdge(hdc, rc, EDGE_RAISED, BF_RECT | BF_ADJUST);
    }
}

// Reads the system scroll-bar metrics again and reopens the scroll-bar theme with no window. It
// also resets the popup column sizes to their constructor values, discarding any change made
// since.
void CGalleryPainter::RefreshMetrics()
{
    m_cxHScroll = ::GetSystemMetrics(SM_CXHSCROLL);
    m_cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    m_cyVScroll = ::GetSystemMetrics(SM_CYVSCROLL);
    m_cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    m_themeScrollBar.OpenThemeData(NULL, L"SCROLLBAR");
    m_nUpHeight = 19;
    m_nDownHeight = 19;
    m_nColumnWidth = 16;
}

// ---------------------------------------------------------------------------
// Construction.

CQXPThemePainter::CQXPThemePainter()
{
    // Everything here is a default. Fonts and colours are built only by RefreshMetrics, so
    // m_nTextHeight stays 0 until then and GetControlHeight returns its floor of 22.
    m_pfnSetLayeredWindowAttributes = NULL;
    m_clrStatusTextColor = 0;
    m_bThemedStatusBar = FALSE;
    m_bThemedCheckBox = FALSE;
    m_bClearTypeTextQuality = FALSE;
    m_bUseGlobalCharset = FALSE;
    m_nPopupMargin = 4;
    m_bLabelIconColumn = TRUE;
    m_bEnableAnimation = TRUE;
    m_bFollowSmCaptionFont = TRUE;
    m_bFollowIconFont = TRUE;
    m_bFollowIconBoldFont = TRUE;
    m_bFollowStatusFont = TRUE;
    m_nSplitButtonDropDownWidth = 11;
    m_nSplitButtonPopupWidth = 20;
    m_bAutoResizeIcons = FALSE;
    // The gallery painter is owned by this object and deleted in the destructor.
    m_pGalleryPainter = new CGalleryPainter(this);
    // SetLayeredWindowAttributes is looked up at run time. The pointer stays NULL when USER32 is
    // not loaded or does not export the function.
    HMODULE hUser = ::GetModuleHandleA("USER32");
    if (hUser)
        m_pfnSetLayeredWindowAttributes =
            (PFNSETLAYEREDWINDOWATTRIBUTES)(void*)::GetProcAddress(hUser, "SetLayeredWindowAttributes");
    m_nTextHeight = 0;
    m_bUseConfiguredFace = FALSE;
    // This face is substituted for system fonts once a font with the same face name has passed
    // through SetFontIndirect.
    m_strConfiguredFace = "Tahoma";
    m_bUseSystemFont = TRUE;
    m_bEmbossedDisabledText = TRUE;
    m_nThemeNumber = 7;
    m_iconsInfo.bUseFadedIcons = FALSE;
    m_iconsInfo.bUseDisabledIcons = FALSE;
    m_iconsInfo.bIconsWithShadow = FALSE;
    m_iconsInfo.bOfficeStyleDisabledIcons = FALSE;
    m_nAnimationSteps = 10;
    m_nAnimationDuration = 100;
    // A negative value defers to each bar; 0 or a positive value forces cues off or on, as read in
    // IsKeyboardCuesVisible.
    m_nShowKeyboardCues = -1;
    // The stored value may be the auto setting; GetColorTheme resolves it on every call and never
    // writes the result back.
    m_nStoredColorTheme = qxColorThemeAuto;
    m_bThickCheckMark = FALSE;
    m_bTightCaptionSpacing = FALSE;
    m_bSplitCaption = TRUE;
    m_nFixedControlHeight = 0;
    m_bFlatMenuBar = FALSE;
    m_bFlatToolBar = FALSE;
    m_nPopupBarFrame = 0;
    m_nBarFrame = 0;
    m_pfnNonClientMetrics = NULL;
    m_nShadowOptions = qxpShadowClipExclude;
    m_bForceShadows = TRUE;
    m_bShadowsOff = FALSE;
    m_bShadowNoSaveBits = FALSE;

    // The generated icon looks depend on the theme's colours.
    GetGlobalImageManager()->RefreshAll();
}

CQXPThemePainter::~CQXPThemePainter()
{
    // The pointer is cleared after the delete, and both theme handles opened in RefreshMetrics are
    // closed.
    delete m_pGalleryPainter;
    m_pGalleryPainter = NULL;
    m_themeStatusBar.CloseThemeData();
    m_themeButton.CloseThemeData();
}

int CQXPThemePainter::GetColorTheme() const
{
    // Resolution is left to the colour manager each time, so a change there shows without touching
    // this object.
    return ToolkitColorManager::Instance()->ResolveColorTheme(m_nStoredColorTheme);
}

// ---------------------------------------------------------------------------
// Fonts and metrics.

BOOL CQXPThemePainter::IsFlatBar(CQXPBarView* pBar) const
{
    // Menu bars follow the menu-bar flag and every other bar type the toolbar flag; a null bar is
    // never flat.
    if (!pBar)
        return FALSE;
    return pBar->GetType() == qxpBarTypeMenuBar ? m_bFlatMenuBar : m_bFlatToolBar;
}

BOOL CQXPThemePainter::IsBarFrameDrawn(CQXPBarView* pBar)
{
    if (!pBar)
        return FALSE;
    // Popup bars and other bars each have their own setting. A frame is drawn only when that
    // setting is 0 and at least one of the bar's low four flag bits is set.
    int nSetting = pBar->GetPosition() == qxpBarPopup ? m_nPopupBarFrame : m_nBarFrame;
    return nSetting == 0 && (pBar->GetBarFlags() & 0x0F) != 0;
}

BOOL CQXPThemePainter::IsKeyboardCuesVisible(CQXPBarView* pBar) const
{
    // A forced value of 0 hides the cues and a positive value shows them. Otherwise the bar
    // decides, and with no bar the cues show.
    if (m_nShowKeyboardCues >= 0)
        return m_nShowKeyboardCues != 0;
    return pBar ? pBar->IsKeyboardCuesVisible() : TRUE;
}

CFont* CQXPThemePainter::GetCommandFont(CQXPBarView* pBar, BOOL bBold)
{
    // Bars laid out vertically get the rotated fonts built in SetFontIndirect; all others get the
    // upright pair.
    if (IsVerticalBar(pBar))
        return bBold ? &m_fontVertBold : &m_fontVert;
    return bBold ? &m_fontRegularBold : &m_fontRegular;
}

static BOOL SupportsClearType()
{
    // ClearType qualities are applied only on Windows XP or later.
    return GetOSVersionInfo()->IsWinXPOrGreater();
}

// Any old handle is deleted first so the CFont can take the newly created one.
static void RecreateFont(CFont& font, const LOGFONTA& lf)
{
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
}

void CQXPThemePainter::RefreshFonts()
{
    NONCLIENTMETRICSA ncm;
    ZeroMemory(&ncm, sizeof(ncm));
    // An installed metrics function overrides the built-in NonClientMetrics.
    BOOL bRead = m_pfnNonClientMetrics ? m_pfnNonClientMetrics(&ncm) : NonClientMetrics(&ncm);
    // When neither source can read metrics, every font in the structure is filled from the stock
    // GUI font.
    if (!bRead) {
        // Without metrics the stock GUI font stands in for every font.
        LOGFONTA lf;
        ZeroMemory(&lf, sizeof(lf));
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        ncm.lfMenuFont = ncm.lfSmCaptionFont = ncm.lfStatusFont = ncm.lfCaptionFont = ncm.lfMessageFont = lf;
    }

    // The character set comes from the menu font. When the global charset option is on and the
    // global UI font can be read, that font's charset is used instead. This one charset goes into
    // every font built below.
    BYTE nCharSet = ncm.lfMenuFont.lfCharSet;
    if (m_bUseGlobalCharset) {
        LOGFONTA lfGlobal;
        HFONT hGlobal = GetGlobalUIFonts()->GetNormalFont();
        if (hGlobal && ::GetObjectA(hGlobal, sizeof(lfGlobal), &lfGlobal))
            nCharSet = lfGlobal.lfCharSet;
    }

    // Command fonts follow the system menu font only while m_bUseSystemFont is set. A direct
    // SetFontIndirect call with bFromRefresh FALSE clears that flag, so later refreshes leave a
    // custom font alone.
    if (m_bUseSystemFont) {
        LOGFONTA lf;
        ZeroMemory(&lf, sizeof(lf));
        // Only height, weight, italic, charset and face are copied; every other field stays zero.
        lf.lfHeight = ncm.lfMenuFont.lfHeight;
        // Very small menu fonts are raised to 11 pixels.
        if (lf.lfHeight < 0 && lf.lfHeight >= -10)
            lf.lfHeight = -11;
        lf.lfWeight = ncm.lfMenuFont.lfWeight;
        lf.lfItalic = ncm.lfMenuFont.lfItalic;
        lf.lfCharSet = nCharSet;
        lstrcpynA(lf.lfFaceName, ncm.lfMenuFont.lfFaceName, LF_FACESIZE);
        // Segoe UI gets a ClearType-natural quality only when ClearType is supported and the face
        // is installed.
        if (lstrcmpiA(lf.lfFaceName, "Segoe UI") == 0 && SupportsClearType() && IsFontInstalled(lf.lfFaceName))
            lf.lfQuality = 6; // ClearType natural
        SetFontIndirect(&lf, TRUE);
    }

    LOGFONTA lfIcon;
    ZeroMemory(&lfIcon, sizeof(lfIcon));
    // The icon-title font comes from SystemParametersInfo, falling back to the message font when
    // that call fails.
    if (!::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lfIcon), &lfIcon, 0))
        lfIcon = ncm.lfMessageFont;
    LOGFONTA lfSmCaption = ncm.lfSmCaptionFont;
    LOGFONTA lfStatus = ncm.lfStatusFont;
    // The ClearType option changes quality only for the caption, icon and status fonts. The
    // command fonts get it in SetFontIndirect.
    if (m_bClearTypeTextQuality && SupportsClearType()) {
        lfSmCaption.lfQuality = 6;
        lfIcon.lfQuality = 6;
        lfStatus.lfQuality = 6;
    }
    lfSmCaption.lfCharSet = nCharSet;
    lfIcon.lfCharSet = nCharSet;
    lfStatus.lfCharSet = nCharSet;

    // With a follow flag off, a font that already exists survives the refresh. It is still created
    // when missing, for example on the first refresh.
    if (m_bFollowSmCaptionFont || !m_fontSmCaption.GetSafeHandle())
        RecreateFont(m_fontSmCaption, lfSmCaption);
    if (m_bFollowIconFont || !m_fontIcon.GetSafeHandle())
        RecreateFont(m_fontIcon, lfIcon);
    // The bold icon font is the icon font with only its weight changed to bold.
    if (m_bFollowIconBoldFont || !m_fontIconBold.GetSafeHandle()) {
        LOGFONTA lfBold = lfIcon;
        lfBold.lfWeight = FW_BOLD;
        RecreateFont(m_fontIconBold, lfBold);
    }
    if (m_bFollowStatusFont || !m_fontStatus.GetSafeHandle())
        RecreateFont(m_fontStatus, lfStatus);
}

// Rebuilds the four command fonts and the bold icon font from one LOGFONT, and sets m_nTextHeight
// from the result. A null pointer changes nothing.
void CQXPThemePainter::SetFontIndirect(LOGFONTA* pLogFont, BOOL bFromRefresh)
{
    if (!pLogFont)
        return;
    // bFromRefresh TRUE marks the font as following the system; FALSE marks it as set by the
    // caller and stops RefreshFonts from replacing it.
    m_bUseSystemFont = bFromRefresh;
    LOGFONTA lf = *pLogFont;
    // With the ClearType option on, this quality replaces the one passed in, including the one
    // RefreshFonts sets for Segoe UI.
    if (m_bClearTypeTextQuality && SupportsClearType())
        lf.lfQuality = 5; // ClearType

    // The bold icon font is deleted along with the command fonts and rebuilt from the icon font
    // further down.
    m_fontRegular.DeleteObject();
    m_fontRegularBold.DeleteObject();
    m_fontVert.DeleteObject();
    m_fontVertBold.DeleteObject();
    m_fontIconBold.DeleteObject();

    // The match is sticky: once a font with the configured face name passes through here,
    // m_bUseConfiguredFace stays TRUE for good.
    if (lstrcmpiA(m_strConfiguredFace.GetString(), lf.lfFaceName) == 0)
        m_bUseConfiguredFace = TRUE;
    // After that, fonts coming from a system refresh take the configured face if it is installed.
    // Fonts set directly by a caller keep their own face.
    if (m_bUseConfiguredFace && bFromRefresh && IsFontInstalled(m_strConfiguredFace.GetString()))
        lstrcpynA(lf.lfFaceName, m_strConfiguredFace.GetString(), LF_FACESIZE);

    m_fontRegular.CreateFontIndirect(&lf);
    LOGFONTA lfBold = lf;
    lfBold.lfWeight = FW_BOLD;
    m_fontRegularBold.CreateFontIndirect(&lfBold);

    LOGFONTA lfVert = lf;
    // LOGFONT angles are in tenths of a degree, so the text runs at 270 degrees with its
    // characters at 90 degrees.
    lfVert.lfEscapement = 2700;
    lfVert.lfOrientation = 900;
    // The vertical fonts use a face chosen by the global UI fonts for the upright face, and keep
    // the same height and charset.
    CString strVertFace = GetGlobalUIFonts()->GetVerticalFace(lf.lfFaceName, TRUE);
    lstrcpynA(lfVert.lfFaceName, strVertFace.GetString(), LF_FACESIZE);
    m_fontVert.CreateFontIndirect(&lfVert);
    lfVert.lfWeight = FW_BOLD;
    m_fontVertBold.CreateFontIndirect(&lfVert);

    // The bold icon-title font goes with the command fonts; it comes back
    // from the icon-title font at once rather than at the next refresh.
    LOGFONTA lfIcon;
    // When the icon font does not exist yet, the bold icon font stays empty here. RefreshFonts
    // creates it afterwards because its handle is then missing.
    if (m_fontIcon.GetSafeHandle() && m_fontIcon.GetLogFont(&lfIcon)) {
        lfIcon.lfWeight = FW_BOLD;
        m_fontIconBold.CreateFontIndirect(&lfIcon);
    }

    // Row height is the space height plus 6; a space height of 13 gives 19, which GetControlHeight
    // raises to 22.
    m_nTextHeight = SpaceHeight((HFONT)m_fontRegular.GetSafeHandle()) + 6;
}

int CQXPThemePainter::GetControlHeight() const { return max(m_nTextHeight, 22); }

// With auto-resize off the sizes are fixed at 16 and 32. Otherwise they are built from the row
// height h (at least 22) and rounded down to a multiple of 8, never below 16. h = 22 gives
// (22-4)/8 = 2, so 16, and large (44-8)/8 = 4, so 32. h = 30 gives 24 and 48.
CSize CQXPThemePainter::GetAutoIconSize(BOOL bLarge) const
{
    if (!m_bAutoResizeIcons)
        return bLarge ? CSize(32, 32) : CSize(16, 16);
    int h = max(m_nTextHeight, 22);
    int n = (bLarge ? 2 * h - 8 : h - 4) / 8;
    if (n < 2)
        n = 2;
    return CSize(n * 8, n * 8);
}

int CQXPThemePainter::GetStatusBarMinHeight() const
{
    // Based on the status font's space height plus 6, with a floor of 20 pixels.
    int h = SpaceHeight((HFONT)m_fontStatus.GetSafeHandle()) + 6;
    return max(h, 20);
}

void CQXPThemePainter::RefreshMetrics()
{
    // Fonts come first, then the colour manager is refreshed and copied. The derived colours below
    // read through GetColor, so they must follow the copy into m_colors.
    RefreshFonts();
    ToolkitColorManager::Refresh();
    m_colors.RefreshFrom(*ToolkitColorManager::Instance());

    // The neutral gradient sits halfway (factor 0.5) between the button face and its shadow.
    m_grcNeutral.Set(GetColor(COLOR_BTNFACE), GetColor(COLOR_BTNSHADOW), 0.5f);
    // This is the default status text colour. It is replaced only when a themed status bar opens
    // and reports a colour.
    m_clrStatusTextColor = GetColor(COLOR_BTNTEXT);
    m_clrFloatingGripper.SetStandard(GetColor(COLOR_BTNSHADOW));
    m_clrFloatingGripperText.SetStandard(GetColor(COLOR_BTNHIGHLIGHT));
    m_clrShadow.SetStandard(ToolkitColorManager::Instance()->GetColor(qxColorShadow));

    // The theme is closed before any reopen, so turning the themed option off releases the handle
    // on the next refresh.
    m_themeStatusBar.CloseThemeData();
    if (m_bThemedStatusBar && m_themeStatusBar.OpenThemeData(NULL, L"STATUS")) {
        COLORREF clr;
        if (SUCCEEDED(m_themeStatusBar.GetThemeColor(1, 0, 3803, &clr)))
            m_clrStatusTextColor = clr;
    }
    m_themeButton.CloseThemeData();
    if (m_bThemedCheckBox)
        m_themeButton.OpenThemeData(NULL, L"BUTTON");

    // The gallery painter refreshes last; it reopens its own scroll-bar theme.
    m_pGalleryPainter->RefreshMetrics();
}

// ---------------------------------------------------------------------------
// Simple drawing.

void CQXPThemePainter::Rectangle(CDC* pDC, CRect rc, int nPen, int nBrush)
{
    // -1 skips the fill or the frame. A pen equal to the brush is also skipped, since the frame
    // would match the fill.
    if (nBrush != -1)
        pDC->FillSolidRect(rc, GetColor(nBrush));
    if (nPen != -1 && nPen != nBrush) {
        COLORREF clr = GetColor(nPen);
        pDC->Draw3dRect(rc, clr, clr);
    }
}

void CQXPThemePainter::Draw3dRect(CDC* pDC, CRect rc, int nTopLeft, int nBottomRight)
{
    pDC->Draw3dRect(rc, GetColor(nTopLeft), GetColor(nBottomRight));
}

// The end coordinate is exclusive, so x0 to x1 covers x1 - x0 pixels; a zero or negative length
// draws nothing.
void CQXPThemePainter::HorizontalLine(CDC* pDC, int x0, int y, int x1, COLORREF clr)
{
    if (x1 > x0)
        pDC->FillSolidRect(x0, y, x1 - x0, 1, clr);
}

void CQXPThemePainter::VerticalLine(CDC* pDC, int x, int y0, int y1, COLORREF clr)
{
    if (y1 > y0)
        pDC->FillSolidRect(x, y0, 1, y1 - y0, clr);
}

void CQXPThemePainter::DrawTriangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr)
{
    DrawFilledTriangle(pDC->GetSafeHdc(), pt0, pt1, pt2, clr);
}

void CQXPThemePainter::FillGradient(CDC* pDC, CRect rc, COLORREF clrA, COLORREF clrB, BOOL bHorz)
{
    DrawHelpers::Instance()->FillGradient(pDC->GetSafeHdc(), rc, clrA, clrB, bHorz);
}

void CQXPThemePainter::FillGradient(CDC* pDC, CRect rc, const GradientColorValue& value, BOOL bHorz, LPCRECT lpClip)
{
    DrawHelpers::Instance()->FillGradientValue(pDC->GetSafeHdc(), rc, value, bHorz, lpClip);
}

void CQXPThemePainter::Line(CDC* pDC, int x0, int y0, int x1, int y1, int nColor)
{
    // PenSelector keeps the coloured pen selected only for the scope of this call.
    PenSelector pen(pDC->GetSafeHdc(), GetColor(nColor));
    DrawLine(pDC, x0, y0, x1, y1);
}

void CQXPThemePainter::DrawLine(CDC* pDC, int x0, int y0, int x1, int y1)
{
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}

void AFXAPI CQXPThemePainter::StripAccelerator(CString& str) { ::StripAccelerator(str); }

// Breaks a caption at the space nearest its middle, checking the left side first at each distance.
// Captions shorter than 4 characters, or with no space after index 0, stay on one line.
void AFXAPI CQXPThemePainter::SplitCaption(const CString& strCaption, CString& strFirstLine, CString& strSecondLine)
{
    strFirstLine = strCaption;
    strSecondLine.Empty();
    int n = strCaption.GetLength();
    if (n < 4 || strCaption.Find(' ', 1) < 0)
        return;
    int nMid = n / 2;
    // For "Insert Page Break" (17 characters, middle 8): distance 0 finds 'a', distance 1 finds
    // 'P' and 'g', and distance 2 finds the space at 6. That gives "Insert" and "Page Break".
    for (int d = 0; d <= n; ++d) {
        int nLeft = nMid - d;
        int nRight = nMid + d;
        int nAt = -1;
        // Index 0 is never a split point, so a leading space cannot produce an empty first line.
        if (nLeft >= 1 && strCaption[nLeft] == ' ')
            nAt = nLeft;
        else if (nRight >= 1 && nRight < n && strCaption[nRight] == ' ')
            nAt = nRight;
        if (nAt >= 0) {
            strFirstLine = strCaption.Left(nAt);
            strSecondLine = strCaption.Mid(nAt + 1);
            return;
        }
        // The search ends once both sides have left the string.
        if (nLeft < 1 && nRight >= n)
            break;
    }
}

// Blends c towards the existing pixel by f, as c + (e - c) * f: f = 0 keeps c and f = 1 keeps the
// pixel. A negative f blends towards clrB by -f instead. For a red of 200 over 100 at f = 0.25,
// the result is 175.
void AFXAPI CQXPThemePainter::MixPixel(CDC* pDC, int x, int y, COLORREF c, COLORREF clrB, double f)
{
    COLORREF e;
    if (f >= 0)
        e = pDC->GetPixel(x, y);
    else {
        e = clrB;
        f = -f;
    }
    auto mix = [f](int a, int b) { return (int)(a + (b - a) * f) & 0xFF; };
    COLORREF r = RGB(mix(GetRValue(c), GetRValue(e)), mix(GetGValue(c), GetGValue(e)), mix(GetBValue(c), GetBValue(e)));
    pDC->SetPixelV(x, y, r);
}

// ---------------------------------------------------------------------------
// Controls: dispatch, state colours, backgrounds.

CSize CQXPThemePainter::DrawControl(CDC* pDC, CQXPControlView* pControl, BOOL bDraw)
{
    // A null control measures 0 by 0. With bDraw FALSE the handlers only measure.
    if (!pControl)
        return CSize(0, 0);
    // Edit and combo controls have their own handlers whatever bar they sit on; every other type
    // is sent by the kind of its parent bar.
    switch (pControl->GetType()) {
    case qxpControlEdit:
        return DrawControlEdit(pDC, pControl, bDraw);
    case qxpControlComboBox:
        return DrawControlComboBox(pDC, pControl, bDraw);
    default:
        break;
    }
    if (IsPopupBar(pControl->GetParentBar()))
        return DrawControlPopupParent(pDC, pControl, bDraw);
    return DrawControlToolBarParent(pDC, pControl, bDraw);
}

COLORREF CQXPThemePainter::GetControlStateColor(CQXPControlView* pControl)
{
    return GetColor(IsControlEnabled(pControl) ? 5 : 15);
}

void CQXPThemePainter::DrawControlBackground(CDC* pDC, CQXPControlView* pControl)
{
    CQXPBarView* pBar = pControl->GetParentBar();
    // The rectangle's state comes straight from the control's selected, pressed, checked and
    // popped flags, with enablement from IsControlEnabled.
    DrawRectangle(pDC, pControl->GetRect(), pControl->GetSelected(), pControl->GetPressed(),
                  IsControlEnabled(pControl), pControl->GetChecked(), pControl->GetPopped(), BarType(pBar),
                  BarPosition(pBar));
}

COLORREF CQXPThemePainter::GetControlTextColor(CQXPControlView* pControl)
{
    CQXPBarView* pBar = pControl->GetParentBar();
    int nType = pControl->GetType();
    BOOL bEnabled = IsControlEnabled(pControl);
    // Check boxes and radio buttons outside popup bars take the colour of an idle rectangle, with
    // selection, press, check and popped all passed as off.
    if ((nType == qxpControlCheckBox || nType == qxpControlRadioButton) && !IsPopupBar(pBar))
        return GetRectangleTextColor(0, FALSE, bEnabled, 0, FALSE, BarType(pBar), BarPosition(pBar));
    return GetRectangleTextColor(pControl->GetSelected(), pControl->GetPressed(), bEnabled, pControl->GetChecked(),
                                 pControl->GetPopped(), BarType(pBar), BarPosition(pBar));
}

// ---------------------------------------------------------------------------
// Bars.

CSize CQXPThemePainter::DrawCommandBarGripper(CDC* pDC, CQXPBarView* pBar, BOOL bDraw)
{
    // Only floating bars get a caption; any other bar, or a null bar, measures 0 by 0.
    if (!pBar || pBar->GetPosition() != qxpBarFloating)
        return CSize(0, 0);
    CRect rcClient = pBar->GetBarClientRect();
    // The caption ends at 18 pixels unless the small-caption font is at least 15 pixels tall. Then
    // it ends 3 below the font height; a height of 16 ends it at 19, giving a caption 16 tall from
    // top 3.
    int nBottom = 18;
    {
        HDC hdc = ::CreateCompatibleDC(NULL);
        HGDIOBJ hOld = ::SelectObject(hdc, m_fontSmCaption.GetSafeHandle() ? m_fontSmCaption.GetSafeHandle()
                                                                           : ::GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICA tm;
        if (::GetTextMetricsA(hdc, &tm) && tm.tmHeight >= 15)
            nBottom = tm.tmHeight + 3;
        ::SelectObject(hdc, hOld);
        ::DeleteDC(hdc);
    }
    // The caption is client-relative and inset 3 pixels on the top, left and right.
    CRect rcCaption(3, 3, rcClient.Width() - 3, nBottom);
    if (bDraw && pDC) {
        pDC->FillSolidRect(rcCaption, GetColor(m_clrFloatingGripper));
        // The title stops two caption-heights short of the right edge, leaving room for the float
        // buttons; a 15-pixel caption reserves 30 pixels.
        CRect rcText(5, rcCaption.top, rcCaption.right - 2 * rcCaption.Height(), rcCaption.bottom);
        ScopedFont font(pDC, &m_fontSmCaption);
        int nMode = pDC->SetBkMode(TRANSPARENT);
        COLORREF clrOld = pDC->SetTextColor(GetColor(m_clrFloatingGripperText));
        CString strTitle = pBar->GetTitle();
        pDC->DrawText(strTitle, rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        pDC->SetTextColor(clrOld);
        pDC->SetBkMode(nMode);
    }
    return CSize(rcCaption.Width(), rcCaption.Height());
}

// The base manager gives every bar a 2-pixel border on each side.
CRect CQXPThemePainter::GetCommandBarBorders(CQXPBarView* /*pBar*/) { return CRect(2, 2, 2, 2); }

void CQXPThemePainter::FillDockBar(CDC* pDC, CWnd* pDockBar)
{
    // Only the size of the dock bar's window rectangle is used; the fill starts at 0,0 of the DC.
    CRect rc = GetWindowRectOf(pDockBar);
    pDC->FillSolidRect(CRect(0, 0, rc.Width(), rc.Height()), GetColor(COLOR_BTNFACE));
}

void CQXPThemePainter::SetBarRegion(CQXPBarView* pBar)
{
    HWND hWnd = pBar ? pBar->GetBarHwnd() : NULL;
    // A null region removes any shaping from the bar window and redraws it.
    if (hWnd && ::IsWindow(hWnd))
        ::SetWindowRgn(hWnd, NULL, TRUE);
}

// ---------------------------------------------------------------------------
// Status bar.

void CQXPThemePainter::FillStatusBar(CDC* pDC, CRect rcClient, int xPanesRight)
{
    (void)xPanesRight;
    // Themed drawing is tried first; the button face is the fallback when the app is not themed or
    // the theme call fails.
    if (m_themeStatusBar.IsAppThemed() &&
        SUCCEEDED(m_themeStatusBar.DrawThemeBackground(pDC->GetSafeHdc(), 0, 0, rcClient)))
        return;
    pDC->FillSolidRect(rcClient, GetColor(COLOR_BTNFACE));
}

void CQXPThemePainter::DrawStatusBarPane(CDC* pDC, CRect& rc, CQXPStatusPaneView* pPane)
{
    if (!pPane)
        return;
    COLORREF clrBack = pPane->GetBackgroundColor();
    // -1 means the pane has no background colour. Any other value goes through GetColor, and panes
    // with borders keep a one-pixel ring unfilled for them.
    if (clrBack != (COLORREF)-1) {
        CRect rcFill(rc);
        if (!(pPane->GetStyle() & CQXPStatusPaneView::styleNoBorders))
            rcFill.DeflateRect(1, 1);
        pDC->FillSolidRect(rcFill, GetColor((int)clrBack));
    }
    // The button face is drawn after the background and before the text so the text stays on top.
    if (pPane->IsButton())
        DrawStatusBarPaneButton(pDC, rc, pPane);

    CString strText = pPane->GetText();
    if (strText.IsEmpty())
        return;
    CRect rcText(rc);
    rcText.DeflateRect(pPane->GetMargins());
    HFONT hFont = pPane->GetFont();
    // The pane's own font wins; otherwise the status font is used.
    ScopedFont font(pDC->GetSafeHdc(), hFont ? hFont : (HFONT)m_fontStatus.GetSafeHandle());
    COLORREF clrText = pPane->GetTextColor();
    // -1 means the default text colour: the status colour, or grey text when the pane is disabled.
    if (clrText == (COLORREF)-1)
        clrText = pPane->IsEnabled() ? m_clrStatusTextColor : GetColor(COLOR_GRAYTEXT);
    COLORREF clrOld = pDC->SetTextColor(clrText);
    int nMode = pDC->SetBkMode(TRANSPARENT);
    // The pane's alignment flags are added to single-line, vertically centred text with no prefix
    // handling.
    pDC->DrawText(strText, rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | pPane->GetTextAlignment());
    pDC->SetBkMode(nMode);
    pDC->SetTextColor(clrOld);
}

void CQXPThemePainter::DrawStatusBarPaneButton(CDC* pDC, CRect rc, CQXPStatusPaneView* pPane)
{
    if (!pPane)
        return;
    // A button face appears only while the pane is current or pressed, or when its style asks for
    // a face. It is inset by the status-bar margins.
    if (pPane->IsCurrent() || pPane->IsPressed() || (pPane->GetStyle() & CQXPStatusPaneView::styleButtonFace)) {
        rc.DeflateRect(m_rcStatusBarMargins);
        DrawRectangle(pDC, rc, pPane->IsCurrent(), pPane->IsPressed(), pPane->IsEnabled(), FALSE, FALSE,
                      qxpBarTypeNormal, qxpBarBottom);
    }
}

void CQXPThemePainter::DrawStatusPaneBorder(CDC* pDC, CRect rc, CQXPStatusPaneView* pPane, BOOL bLastPane)
{
    // Only a pane styled without borders is skipped; a null pane still gets a border.
    if (pPane && (pPane->GetStyle() & CQXPStatusPaneView::styleNoBorders))
        return;
    // The last pane uses a different theme part from the others; without a theme, all panes get a
    // sunken 3D frame.
    if (m_themeStatusBar.IsAppThemed() &&
        SUCCEEDED(m_themeStatusBar.DrawThemeBackground(pDC->GetSafeHdc(), bLastPane ? 2 : 1, 0, rc)))
        return;
    Draw3dRect(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

void CQXPThemePainter::DrawStatusGripper(CDC* pDC, CRect rcGripper)
{
    // The theme's gripper part goes in the corner box, not the whole bar (the
    // theme centres the part in the rectangle it is given).
    if (m_themeStatusBar.IsAppThemed()) {
        CRect rcCorner(std::max(rcGripper.left, rcGripper.right - ::GetSystemMetrics(SM_CXVSCROLL)), rcGripper.top,
                       rcGripper.right, rcGripper.bottom);
        if (SUCCEEDED(m_themeStatusBar.DrawThemeBackground(pDC->GetSafeHdc(), 3, 0, rcCorner)))
            return;
    }
    // Three groups of diagonals in the bottom-right corner, 4 pixels apart:
    // two shadow lines and one highlight line each.
    int r = rcGripper.right - 1;
    int b = rcGripper.bottom - 1;
    for (int i = 0; i < 3; ++i) {
        int d = 4 * i;
        Line(pDC, r - d - 1, b, r + 1, b - d - 2, COLOR_BTNSHADOW);
        Line(pDC, r - d - 2, b, r + 1, b - d - 3, COLOR_BTNSHADOW);
        Line(pDC, r - d - 3, b, r + 1, b - d - 4, COLOR_BTNHIGHLIGHT);
    }
}

// ---------------------------------------------------------------------------
// Expand buttons.

static void DrawStrokes(CDC* pDC, const POINT* pts, int n)
{
    // Draws a connected polyline through n points; pts must hold at least one point.
    pDC->MoveTo(pts[0].x, pts[0].y);
    for (int i = 1; i < n; ++i)
        pDC->LineTo(pts[i].x, pts[i].y);
}

// Has three modes: a layout pass for the toolbar expand button, the draw passes for toolbar and
// popup expand buttons, and drawing of the float close and menu buttons.
CSize CQXPThemePainter::DrawExpandButton(CDC* pDC, int nKind, CQXPControlView* pControl, CQXPBarView* pBar,
                                         BOOL bDraw, int nParam1, int nParam2)
{
    int nPosition = BarPosition(pBar);
    // Left, right and popup bars all lay the button out along the bottom; top, bottom and floating
    // bars put it at the right end.
    BOOL bVertKind = nPosition == qxpBarLeft || nPosition == qxpBarRight || nPosition == qxpBarPopup;

    if (nKind == qxpExpandToolbar) {
        if (!bDraw) {
            // In the layout pass nParam1 and nParam2 are the bar's width and height. A horizontal
            // bar 200 by 26 places the button at (187, 2, 198, 24): 11 pixels wide with 2-pixel
            // margins.
            int w = nParam1, h = nParam2;
            if (pControl) {
                if (bVertKind)
                    pControl->SetRect(CRect(2, h - 13, w - 2, h - 2));
                else
                    pControl->SetRect(CRect(w - 13, 2, w - 2, h - 2));
            }
            return CSize(0, 0);
        }
        // Drawing needs both a DC and a control; without either nothing is drawn.
        if (!pDC || !pControl)
            return CSize(0, 0);
        DrawControlBackground(pDC, pControl);
        COLORREF clr = GetControlTextColor(pControl);
        CRect rc = pControl->GetRect();
        PenSelector pen(pDC->GetSafeHdc(), clr);
        if (bVertKind) {
            DrawTriangle(pDC, CPoint(rc.left + 6, rc.top + 3), CPoint(rc.left + 6, rc.top + 7),
                         CPoint(rc.left + 4, rc.top + 5), clr);
            // In the draw pass a non-zero nParam1 adds chevrons beside the triangle.
            if (nParam1) {
                // The offsets make two chevrons, each drawn as two strokes one pixel apart, with
                // the chevrons 4 pixels apart.
                const int ks[] = {2, 3, 6, 7};
                for (int k : ks) {
                    POINT pts[] = {{rc.right - 8, rc.top + k}, {rc.right - 6, rc.top + k + 2}, {rc.right - 3, rc.top + k - 1}};
                    DrawStrokes(pDC, pts, 3);
                }
            }
        } else {
            int cx = rc.CenterPoint().x;
            DrawTriangle(pDC, CPoint(cx - 2, rc.bottom - 7), CPoint(cx + 2, rc.bottom - 7), CPoint(cx, rc.bottom - 5),
                         clr);
            if (nParam1) {
                const int js[] = {2, 3, 6, 7};
                for (int j : js) {
                    POINT pts[] = {{rc.left + j, rc.top + 4}, {rc.left + j + 2, rc.top + 6}, {rc.left + j - 1, rc.top + 9}};
                    DrawStrokes(pDC, pts, 3);
                }
            }
        }
        return CSize(0, 0);
    }

    // The popup expand button always draws its chevrons in black and reports a height of 12 in
    // both passes.
    if (nKind == qxpExpandPopup) {
        if (bDraw && pDC && pControl) {
            DrawControlBackground(pDC, pControl);
            CRect rc = pControl->GetRect();
            int cx = rc.CenterPoint().x;
            PenSelector pen(pDC->GetSafeHdc(), RGB(0, 0, 0));
            const int ks[] = {2, 3, 6, 7};
            for (int k : ks) {
                POINT pts[] = {{cx - 2, rc.top + k}, {cx, rc.top + k + 2}, {cx + 3, rc.top + k - 1}};
                DrawStrokes(pDC, pts, 3);
            }
        }
        return CSize(0, 12);
    }

    // The float buttons have no layout pass; they only draw.
    if (!bDraw || !pDC || !pControl)
        return CSize(0, 0);

    CRect rc = pControl->GetRect();
    if (nKind == qxpExpandFloatClose) {
        CFont font;
        int nDpi = pDC->GetDeviceCaps(LOGPIXELSY);
        // CreatePointFont scales points by the DC's vertical DPI, so passing 80 * 96 / dpi keeps
        // the glyph the same pixel size at any DPI. A DC that reports 0 is treated as 96.
        font.CreatePointFont(MulDiv(80, 96, nDpi ? nDpi : 96), "Marlett", pDC);
        DrawControlBackground(pDC, pControl);
        // The close glyph takes the control's text colour while pressed or hovered, and the
        // floating caption's text colour otherwise.
        COLORREF clr = (pControl->GetPressed() || pControl->GetSelected()) ? GetControlTextColor(pControl)
                                                                           : GetColor(m_clrFloatingGripperText);
        ScopedFont sel(pDC, &font);
        COLORREF clrOld = pDC->SetTextColor(clr);
        int nMode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText("r", 1, rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        pDC->SetBkMode(nMode);
        pDC->SetTextColor(clrOld);
    } else if (nKind == qxpExpandFloatMenu) {
        DrawControlBackground(pDC, pControl);
        // The menu button takes the control's text colour while hovered or popped, and shows a
        // 6-pixel-wide down triangle.
        COLORREF clr = (pControl->GetSelected() || pControl->GetPopped()) ? GetControlTextColor(pControl)
                                                                          : GetColor(m_clrFloatingGripperText);
        CPoint c = rc.CenterPoint();
        DrawTriangle(pDC, CPoint(c.x - 3, c.y - 2), CPoint(c.x + 3, c.y - 2), CPoint(c.x, c.y + 1), clr);
    }
    (void)nParam2;
    return CSize(0, 0);
}

void CQXPThemePainter::DrawSpecialControl(CSize* pSize, CDC* pDC, int nKind, CQXPControlView* pControl,
                                          CQXPBarView* pBar, BOOL bDraw, int nParam1, int nParam2)
{
    // Drawing is turned off when there is no DC, so the call then only measures.
    CSize sz = DrawExpandButton(pDC, nKind, pControl, pBar, bDraw && pDC, nParam1, nParam2);
    if (pSize)
        *pSize = sz;
}

void CQXPThemePainter::DrawTearOffStrip(CSize* pSize, CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw)
{
    CSize sz = DrawTearOffGripper(pDC, rc, bSelected, bDraw && pDC);
    if (pSize)
        *pSize = sz;
}

// ---------------------------------------------------------------------------
// Marks and glyphs.

static int CheckBoxState(int nSelected, BOOL bPressed, int nChecked, BOOL bEnabled)
{
    // The base state is 1 to 4 (normal, hot, pressed, disabled). A check state of 1 adds 4 and 2
    // adds 8, so a hot, checked, enabled box gives 6.
    int nState = !bEnabled ? 4 : (bPressed ? 3 : (nSelected ? 2 : 1));
    if (nChecked == 1)
        nState += 4;
    else if (nChecked == 2)
        nState += 8;
    return nState;
}

CSize CQXPThemePainter::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, int nSelected, BOOL bPressed, int nChecked,
                                         BOOL bEnabled)
{
    if (bDraw && pDC) {
        // The themed mark is tried first; the flat frame-control box is the fallback when the app
        // is not themed or drawing fails.
        if (!(m_themeButton.IsAppThemed() &&
              SUCCEEDED(m_themeButton.DrawThemeBackground(pDC->GetSafeHdc(), 3,
                                                          CheckBoxState(nSelected, bPressed, nChecked, bEnabled), rc)))) {
            // The fallback treats any non-zero check state as checked, so state 2 draws like state
            // 1.
            UINT nState = DFCS_BUTTONCHECK | DFCS_FLAT;
            if (nChecked)
                nState |= DFCS_CHECKED;
            if (bPressed)
                nState |= DFCS_PUSHED;
            if (!bEnabled)
                nState |= DFCS_INACTIVE;
            CRect r(rc);
            pDC->DrawFrameControl(r, DFC_BUTTON, nState);
        }
    }
    // The mark always reports 13 by 13, whether or not it draws.
    return CSize(13, 13);
}

CSize CQXPThemePainter::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, int nSelected, BOOL bPressed,
                                            int nChecked, BOOL bEnabled)
{
    if (bDraw && pDC) {
        // Radio buttons use the same base states as check boxes, but any non-zero check state adds
        // 4.
        int nState = !bEnabled ? 4 : (bPressed ? 3 : (nSelected ? 2 : 1));
        if (nChecked)
            nState += 4;
        if (!(m_themeButton.IsAppThemed() &&
              SUCCEEDED(m_themeButton.DrawThemeBackground(pDC->GetSafeHdc(), 2, nState, rc)))) {
            UINT nFlags = DFCS_BUTTONRADIO | DFCS_FLAT;
            if (nChecked)
                nFlags |= DFCS_CHECKED;
            if (bPressed)
                nFlags |= DFCS_PUSHED;
            if (!bEnabled)
                nFlags |= DFCS_INACTIVE;
            CRect r(rc);
            pDC->DrawFrameControl(r, DFC_BUTTON, nFlags);
        }
    }
    return CSize(13, 13);
}

// The base manager draws no popup gutter.
void CQXPThemePainter::FillPopupGutter(CDC*, CRect, BOOL) {}

void CQXPThemePainter::DrawCheckMark(CDC* pDC, CRect rc, COLORREF clr)
{
    CPoint c = rc.CenterPoint();
    PenSelector pen(pDC->GetSafeHdc(), clr);
    // Right-to-left layouts get a mirrored pair of strokes.
    BOOL bRTL = IsLayoutRTL(pDC->GetSafeHdc());
    // The thick option adds a second pass one pixel lower. Each pass draws two strokes one pixel
    // apart.
    int nPasses = m_bThickCheckMark ? 2 : 1;
    for (int pass = 0; pass < nPasses; ++pass) {
        int dy = pass;
        if (bRTL) {
            POINT a[] = {{c.x - 4, c.y - 3 + dy}, {c.x, c.y + 1 + dy}, {c.x + 3, c.y - 2 + dy}};
            POINT b[] = {{c.x - 4, c.y - 2 + dy}, {c.x, c.y + 2 + dy}, {c.x + 3, c.y - 1 + dy}};
            DrawStrokes(pDC, a, 3);
            DrawStrokes(pDC, b, 3);
        } else {
            POINT a[] = {{c.x - 4, c.y - 1 + dy}, {c.x - 2, c.y + 1 + dy}, {c.x + 3, c.y - 4 + dy}};
            POINT b[] = {{c.x - 4, c.y + dy}, {c.x - 2, c.y + 2 + dy}, {c.x + 3, c.y - 3 + dy}};
            DrawStrokes(pDC, a, 3);
            DrawStrokes(pDC, b, 3);
        }
    }
}

void CQXPThemePainter::DrawDot(CDC* pDC, CRect rc, COLORREF clr)
{
    // The incoming colour goes through GetColor before drawing.
    clr = GetColor((int)clr);
    const int nSize = 6;
    CPoint c = rc.CenterPoint();
    int x0 = c.x - nSize / 2, y0 = c.y - nSize / 2;
    // The dot is a 6-pixel square with radius 2.25 measured from pixel centres. Pixels closer than
    // 1.25 are set solid; pixels up to 3.25 away are blended.
    double r = (nSize - 1) / 2.0 - 0.25;
    double cx = x0 + nSize / 2.0, cy = y0 + nSize / 2.0;
    for (int y = y0; y < y0 + nSize; ++y) {
        for (int x = x0; x < x0 + nSize; ++x) {
            double d = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy));
            // The corner pixel lies about 3.54 away and is left untouched. The pixel one step in
            // along the top edge lies about 2.92 away, giving f near 0.67, so it shows mostly the
            // existing colour.
            if (d < r - 1)
                pDC->SetPixelV(x, y, clr);
            else if (d <= r + 1) {
                // From r outwards the existing pixel shows through in
                // proportion d - r; inside r the colour stays whole.
                double f = d - r;
                if (f > 1)
                    f = 1;
                // Between r - 1 and r, f is negative, so MixPixel blends towards clr itself and
                // the pixel stays solid.
                MixPixel(pDC, x, y, clr, clr, f);
            }
        }
    }
}

void CQXPThemePainter::DrawDownArrow(CDC* pDC, CRect rc, COLORREF clr)
{
    // For width 16, w is 8 and k is 4: an 8-wide, 4-tall triangle whose top sits 2 above the
    // vertical centre. A half-width of 5 or less uses k = 2.
    int w = (rc.right - rc.left) / 2;
    int k = w > 5 ? w - 4 : 2;
    int cx = (rc.left + rc.right) / 2;
    int y = (rc.top + rc.bottom) / 2 - k / 2;
    DrawTriangle(pDC, CPoint(cx - k, y), CPoint(cx + k, y), CPoint(cx, y + k), GetColor((int)clr));
}

void CQXPThemePainter::DrawDropDownGlyph(CDC* pDC, CQXPControlView*, CPoint pt, int, BOOL, BOOL, BOOL bVert)
{
    // The glyph uses the DC's current text colour, so callers set that colour first. Vertical bars
    // get a left-pointing triangle.
    COLORREF clr = pDC->GetTextColor();
    if (bVert)
        DrawTriangle(pDC, CPoint(pt.x + 1, pt.y - 2), CPoint(pt.x + 1, pt.y + 2), CPoint(pt.x - 1, pt.y), clr);
    else
        DrawSmallDownTriangle(pDC, pt, clr);
}

void CQXPThemePainter::DrawSmallDownTriangle(CDC* pDC, CPoint c, COLORREF clr)
{
    DrawTriangle(pDC, CPoint(c.x - 2, c.y - 1), CPoint(c.x + 2, c.y - 1), CPoint(c.x, c.y + 1), clr);
}

void CQXPThemePainter::DrawSpinArrows(CDC* pDC, CRect rcUp, CRect rcDown, COLORREF clr)
{
    // The two arrows are 4 pixels wide and point away from each other, each centred in its own
    // rectangle.
    CPoint u = rcUp.CenterPoint(), d = rcDown.CenterPoint();
    DrawTriangle(pDC, CPoint(u.x - 2, u.y + 1), CPoint(u.x + 2, u.y + 1), CPoint(u.x, u.y - 1), clr);
    DrawTriangle(pDC, CPoint(d.x - 2, d.y - 1), CPoint(d.x + 2, d.y - 1), CPoint(d.x, d.y + 1), clr);
}

CRect CQXPThemePainter::GetFieldRect(CQXPControlView* pControl)
{
    CRect rc = pControl->GetRect();
    CQXPControlView::EditLayout* pLayout = pControl->GetEditLayout();
    // Without an edit layout the field covers the whole control; otherwise the label width is
    // taken off the left.
    if (pLayout)
        rc.left += pLayout->nLabelWidth;
    return rc;
}

void CQXPThemePainter::DrawFieldText(CDC* pDC, CQXPControlView* pControl, CRect rcText, BOOL bEnabled)
{
    CString strText = pControl->GetEditText();
    // Empty text draws nothing; grey text marks a disabled field.
    if (!strText.IsEmpty())
        DrawSingleLineText(pDC, strText, rcText, bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
}

void CQXPThemePainter::DrawSingleLineText(CDC* pDC, const CString& strText, CRect rcText, int nColor)
{
    // The colour index goes through GetColor, and the text is drawn in the regular command font
    // with an ellipsis when it overflows.
    ScopedFont font(pDC, &m_fontRegular);
    COLORREF clrOld = pDC->SetTextColor(GetColor(nColor));
    int nMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(strText, rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SetBkMode(nMode);
    pDC->SetTextColor(clrOld);
}

// ---------------------------------------------------------------------------
// Animations.

void CQXPThemePainter::AnimatePopup(CDC* pDestDC, CDC* pSrcDC, CRect rc, int nAnimationType)
{
    int nSteps = m_nAnimationSteps;
    // No steps, a missing DC or an empty rectangle draws nothing here.
    if (nSteps <= 0 || !pDestDC || !pSrcDC || rc.IsRectEmpty())
        return;
    // Integer division sets the pause per step: 100 ms over 10 steps is 10 ms.
    int nStepTime = m_nAnimationDuration / nSteps;
    int w = rc.Width(), h = rc.Height();

    // Unfold grows a copy from the top-left corner, taken from the bottom-right of the source. For
    // 100 by 60 in 10 steps, step 3 copies 30 by 18 from (right-30, bottom-18).
    if (nAnimationType == qxpAnimateUnfold) {
        for (int i = 1; i <= nSteps; ++i) {
            int cw = w * i / nSteps, ch = h * i / nSteps;
            pDestDC->BitBlt(rc.left, rc.top, cw, ch, pSrcDC, rc.right - cw, rc.bottom - ch, SRCCOPY);
            ::Sleep(nStepTime);
        }
    } else if (nAnimationType == qxpAnimateSlide) {
        // Slide copies the full width, growing downward, from the bottom strip of the source.
        for (int i = 1; i <= nSteps; ++i) {
            int ch = h * i / nSteps;
            pDestDC->BitBlt(rc.left, rc.top, w, ch, pSrcDC, rc.left, rc.bottom - ch, SRCCOPY);
            ::Sleep(nStepTime);
        }
    } else if (nAnimationType == qxpAnimateFade) {
        // Fade captures the current screen and the new image into two 32-bit DIB sections and
        // blends them byte by byte into a third, which is then copied to the screen.
        BYTE* pOld = NULL;
        BYTE* pNew = NULL;
        BYTE* pOut = NULL;
        HBITMAP hOld = Create32BitDIBSection(pDestDC->GetSafeHdc(), w, h, &pOld);
        HBITMAP hNew = Create32BitDIBSection(pDestDC->GetSafeHdc(), w, h, &pNew);
        HBITMAP hOut = Create32BitDIBSection(pDestDC->GetSafeHdc(), w, h, &pOut);
        if (hOld && hNew && hOut && pOld && pNew && pOut) {
            HDC hdcMem = ::CreateCompatibleDC(pDestDC->GetSafeHdc());
            HGDIOBJ hPrev = ::SelectObject(hdcMem, hOld);
            ::BitBlt(hdcMem, 0, 0, w, h, pDestDC->GetSafeHdc(), rc.left, rc.top, SRCCOPY);
            ::SelectObject(hdcMem, hNew);
            ::BitBlt(hdcMem, 0, 0, w, h, pSrcDC->GetSafeHdc(), rc.left, rc.top, SRCCOPY);
            ::GdiFlush();
            ::SelectObject(hdcMem, hOut);
            size_t nBytes = (size_t)w * (size_t)h * 4;
            // Frames run from k = 1 to nSteps - 1, so this loop alone never shows the fully opaque
            // new image.
            for (int k = 1; k < nSteps; ++k) {
                DWORD dwStart = ::GetTickCount();
                // For 10 steps, k = 3 gives a weight of 76 for the new image. The shift by 8
                // divides by 256.
                int a = 255 * k / nSteps;
                for (size_t i = 0; i < nBytes; ++i)
                    pOut[i] = (BYTE)((pNew[i] * a + pOld[i] * (255 - a)) >> 8);
                ::BitBlt(pDestDC->GetSafeHdc(), rc.left, rc.top, w, h, hdcMem, 0, 0, SRCCOPY);
                DWORD dwSpent = ::GetTickCount() - dwStart;
                // Only the time the blend did not use is slept, so slow frames are not padded
                // further.
                if ((int)dwSpent < nStepTime)
                    ::Sleep(nStepTime - dwSpent);
            }
            ::SelectObject(hdcMem, hPrev);
            ::DeleteDC(hdcMem);
        }
        // Each bitmap that was created is deleted, even when another failed and no frames were
        // drawn.
        if (hOld)
            ::DeleteObject(hOld);
        if (hNew)
            ::DeleteObject(hNew);
        if (hOut)
            ::DeleteObject(hOut);
    }
}

void CQXPThemePainter::AnimateStretch(CDC* pDestDC, CRect rcDest, CDC* pSrcDC, CRect rcSrc)
{
    ::AnimateStretch(pDestDC->GetSafeHdc(), rcDest, pSrcDC->GetSafeHdc(), rcSrc, m_nAnimationSteps,
                     m_nAnimationDuration);
}

void CQXPThemePainter::AnimateExpand(CQXPBarView* pBar, CDC* pWindowDC, CDC* pBufferDC, BOOL bGrewDownward)
{
    if (!pBar || !pWindowDC || !pBufferDC)
        return;
    // The buffer DC holds the finished bar at the same client coordinates as the window DC.
    CRect rc = pBar->GetBarClientRect();
    // With animation off, nSteps is 0 and only the final full copy runs.
    int nSteps = m_bEnableAnimation ? m_nAnimationSteps : 0;
    if (nSteps > 0) {
        int nStepTime = m_nAnimationDuration / nSteps;
        for (int i = 1; i < nSteps; ++i) {
            int ch = rc.Height() * i / nSteps;
            // A bar that grew downward is revealed from the top; otherwise from the bottom up. In
            // 10 steps over a 100-pixel bar, step 4 shows 40 rows.
            int y = bGrewDownward ? rc.top : rc.bottom - ch;
            pWindowDC->BitBlt(rc.left, y, rc.Width(), ch, pBufferDC, rc.left, y, SRCCOPY);
            ::Sleep(nStepTime);
        }
    }
    // The full copy always runs, so the bar ends complete whether or not it was animated.
    pWindowDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), pBufferDC, rc.left, rc.top, SRCCOPY);
}

// ---------------------------------------------------------------------------
// Popup bars and small boxes.

int CQXPThemePainter::GetSplitDropDownWidth(CQXPBarView* pBar)
{
    if (!IsPopupBar(pBar))
        return 0;
    // Popup bars only. The icon column width is doubled for double columns, plus one pixel: a row
    // height of 22 with 16-pixel icons gives 26, so 27 or 53.
    int nColumn = GetPopupIconColumnSize(pBar->GetIconSize()).cx;
    return nColumn * (pBar->IsDoubleIconColumn() ? 2 : 1) + 1;
}

void CQXPThemePainter::FillShadedRect(CDC* pDC, CRect rc) { pDC->FillSolidRect(rc, GetColor(COLOR_APPWORKSPACE)); }

void CQXPThemePainter::FillWorkspace(CDC* pDC, CRect rcClient, CRect rcInner)
{
    if (!pDC)
        return;
    // The DC state is saved so the excluded inner rectangle clips only this fill.
    int nSaved = pDC->SaveDC();
    if (!rcInner.IsRectEmpty())
        pDC->ExcludeClipRect(&rcInner);
    pDC->FillSolidRect(rcClient, GetColor(COLOR_APPWORKSPACE));
    pDC->RestoreDC(nSaved);
}

void CQXPThemePainter::DrawListBoxControl(CDC* pDC, CRect rc, BOOL bSelected)
{
    // The entries draw their own selection over the window colour.
    (void)bSelected;
    pDC->FillSolidRect(rc, GetColor(COLOR_WINDOW));
}

void CQXPThemePainter::DrawFramedCaption(CDC* pDC, CRect rc, LPCSTR lpszCaption, int nSelected, BOOL bEnabled)
{
    // The caption is drawn in whatever font the DC already has. Its colour is that of an idle
    // rectangle, hot when nSelected is set.
    pDC->FillSolidRect(rc, GetColor(COLOR_INFOBK));
    COLORREF clrFrame = ::GetSysColor(COLOR_BTNSHADOW);
    pDC->Draw3dRect(rc, clrFrame, clrFrame);
    if (lpszCaption && *lpszCaption) {
        COLORREF clrOld = pDC->SetTextColor(
            GetRectangleTextColor(nSelected, FALSE, bEnabled, 0, FALSE, qxpBarTypeNormal, qxpBarTop));
        int nMode = pDC->SetBkMode(TRANSPARENT);
        CRect rcText(rc);
        pDC->DrawText(lpszCaption, -1, rcText, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        pDC->SetBkMode(nMode);
        pDC->SetTextColor(clrOld);
    }
}

CSize CQXPThemePainter::GetPopupIconColumnSize(CSize szIcon)
{
    // Width is the larger of row height and icon width, plus 4. Height is the larger of row height
    // and icon height plus 6. A row height of 22 with 16-pixel icons gives 26 by 22.
    return CSize(max(m_nTextHeight, (int)szIcon.cx) + 4, max(m_nTextHeight, (int)szIcon.cy + 6));
}

void CQXPThemePainter::DrawKeyboardTip(CDC* pDC, CWnd* pTipWnd, BOOL bSkip)
{
    if (bSkip || !pDC || !pTipWnd)
        return;
    // The tip's window text is drawn centred in the regular command font on the info colours,
    // inside a shadow-coloured frame.
    CRect rc = GetClientRectOf(pTipWnd);
    pDC->FillSolidRect(rc, GetColor(COLOR_INFOBK));
    COLORREF clrFrame = GetColor(COLOR_BTNSHADOW);
    pDC->Draw3dRect(rc, clrFrame, clrFrame);
    CString strText;
    pTipWnd->GetWindowText(strText);
    ScopedFont font(pDC, &m_fontRegular);
    COLORREF clrOld = pDC->SetTextColor(GetColor(COLOR_INFOTEXT));
    int nMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(strText, rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    pDC->SetBkMode(nMode);
    pDC->SetTextColor(clrOld);
}

// ---------------------------------------------------------------------------
// The global paint manager.

static CQXPThemePainter* s_pGlobalPaintManager = NULL;

// The first request with no manager installed creates one for theme 0.
CQXPThemePainter* AFXAPI GetGlobalPaintManager()
{
    if (!s_pGlobalPaintManager)
        SetGlobalPaintManager(0);
    return s_pGlobalPaintManager;
}

BOOL AFXAPI HasGlobalPaintManager() { return s_pGlobalPaintManager != NULL; }

void AFXAPI SetGlobalPaintManager(int nTheme)
{
    // The new manager is installed before the old one is released. If creation returns NULL, the
    // global manager becomes NULL and the old one is still released.
    CQXPThemePainter* pNew = CreateThemePainter(nTheme);
    CQXPThemePainter* pOld = s_pGlobalPaintManager;
    s_pGlobalPaintManager = pNew;
    if (pOld)
        pOld->InternalRelease();
    if (pNew) {
        // The theme number is held at 7 while metrics refresh, then set to the requested theme.
        pNew->m_nThemeNumber = 7;
        pNew->RefreshMetrics();
        pNew->m_nThemeNumber = nTheme;
    }
}

void AFXAPI SetGlobalPaintManager(CQXPThemePainter* pPaintManager)
{
    // A null pointer only ensures some manager exists; a manager already installed is kept.
    if (!pPaintManager) {
        if (!s_pGlobalPaintManager)
            SetGlobalPaintManager(0);
        return;
    }
    SetCustomPaintManager(pPaintManager);
}

void AFXAPI SetCustomPaintManager(CQXPThemePainter* pPaintManager)
{
    // The passed manager becomes the global one as given. Passing the one already installed
    // releases nothing.
    CQXPThemePainter* pOld = s_pGlobalPaintManager;
    s_pGlobalPaintManager = pPaintManager;
    if (pOld && pOld != pPaintManager)
        pOld->InternalRelease();
    if (pPaintManager) {
        // Unlike the themed path, the theme number is left at 7 after the refresh.
        pPaintManager->m_nThemeNumber = 7;
        pPaintManager->RefreshMetrics();
    }
}

void AFXAPI ReleaseGlobalPaintManager()
{
    // The global pointer is cleared before the release, so GetGlobalPaintManager called afterwards
    // creates a fresh manager.
    CQXPThemePainter* pOld = s_pGlobalPaintManager;
    s_pGlobalPaintManager = NULL;
    if (pOld)
        pOld->InternalRelease();
}
