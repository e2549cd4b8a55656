// buttons.cpp - the themed push button and its themes.
#include <qx/buttons.h>

#include <qx/drawing.h>
#include <qx/images.h>

namespace {

// Used by GetImageBase so that an image larger than the client area is pinned to the edge at 0
// instead of getting a negative offset.
inline int max(int a, int b) { return a > b ? a : b; }

// Reads the shared colour manager at call time, so a cached value goes stale after a palette
// change until RefreshMetrics runs again.
COLORREF ManagerColor(int n) { return ToolkitColorManager::Instance()->GetColor(n); }

// A one-pixel frame in two colours.
void Frame(CDC* pDC, CRect rc, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // Draw3dRect paints the top and left edges in the first colour and the bottom and right edges
    // in the second. Passing one colour twice gives a plain border. The rectangle is not shrunk,
    // so callers deflate it themselves before drawing nested frames.
    pDC->Draw3dRect(rc, clrTopLeft, clrBottomRight);
}

} // namespace

// ---------------------------------------------------------------------------
// CButtonTheme

CButtonTheme::CButtonTheme() : m_bShowImage(TRUE), m_bOffsetHiliteText(TRUE), m_pFont(NULL), m_bThemeOpened(FALSE)
{
    // 0 marks the plain theme. The derived constructors overwrite it, and SetFlatColors only acts
    // when the value is 1.
    m_nTheme = 0;
}

CButtonTheme::~CButtonTheme() { m_themeButton.CloseThemeData(); }

void CButtonTheme::RefreshMetrics()
{
    m_crBack.SetStandard(ManagerColor(COLOR_BTNFACE));
    m_crText.SetStandard(ManagerColor(COLOR_BTNTEXT));
    m_crTextDisabled.SetStandard(ManagerColor(COLOR_GRAYTEXT));
    m_crBorderLight.SetStandard(ManagerColor(COLOR_BTNFACE));
    m_crBorderShadow.SetStandard(ManagerColor(COLOR_BTNSHADOW));
    m_crBorderHilite.SetStandard(ManagerColor(COLOR_BTNHIGHLIGHT));
    m_crBorder3DShadow.SetStandard(ManagerColor(COLOR_3DDKSHADOW));
    // The visual style is (re)opened on its next use.
    m_themeButton.CloseThemeData();
    // Together with the CloseThemeData call, this makes the next UseVisualStyle reopen the theme
    // data for the button that asks, picking up the new system theme.
    m_bThemeOpened = FALSE;
}

BOOL CButtonTheme::IsFlatLook(CQXButton* pButton)
{
    // True when the visual style is in use or either flat bit is set. A button with neither counts
    // as 3D.
    return UseVisualStyle(pButton) || (pButton->GetExtendedStyle() & (BXS_FLAT | BXS_SEMIFLAT));
}

BOOL CButtonTheme::UseVisualStyle(CQXButton* pButton)
{
    // Without BXS_VISUALSTYLE the theme data is never opened, and DrawButton falls back to the
    // classic background.
    if (!(pButton->GetExtendedStyle() & BXS_VISUALSTYLE))
        return FALSE;
    // Opened lazily, once per theme object, with the window of the first button that asks. The
    // flag is set even when opening fails, so no reopen is tried until RefreshMetrics clears it.
    if (!m_bThemeOpened) {
        m_themeButton.OpenThemeData(pButton->GetSafeHwnd(), L"BUTTON");
        m_bThemeOpened = TRUE;
    }
    return m_themeButton.IsAppThemed();
}

CFont* CButtonTheme::GetFont(CQXButton* pButton)
{
    // An explicit font wins only while it still owns a GDI handle. Otherwise the font the window
    // reports through WM_GETFONT is used.
    if (m_pFont && m_pFont->GetSafeHandle())
        return m_pFont;
    return CFont::FromHandle((HFONT)pButton->SendMessage(WM_GETFONT, 0, 0));
}

void CButtonTheme::SetFont(CFont* pFont)
{
    // A null font, or one without a handle, leaves the current choice unchanged. Only the pointer
    // is kept, so the caller must keep the font alive while the theme uses it.
    if (pFont && pFont->GetSafeHandle())
        m_pFont = pFont;
}

// Only face, light, shadow and text are replaced. The highlight, 3D-shadow and disabled-text
// colours keep their system values.
void CButtonTheme::SetColors(COLORREF clrFace, COLORREF clrLight, COLORREF clrShadow, COLORREF clrText)
{
    m_crBack.Set(clrFace);
    m_crBorderLight.Set(clrLight);
    m_crBorderShadow.Set(clrShadow);
    m_crText.Set(clrText);
}

CSize CButtonTheme::GetCaptionSize(CDC* pDC, CQXButton* pButton)
{
    CString str;
    // TRUE asks for the text with accelerator markers removed, so the markers add no width.
    pButton->GetButtonText(str, TRUE);
    // A 0x0 size is what GetImageOrigin reads as an image-only button, and it then centres the
    // image.
    if (str.IsEmpty())
        return CSize(0, 0);
    CFont* pFont = GetFont(pButton);
    // The font is selected only when it has a handle, and the previous object is restored after
    // measuring.
    HGDIOBJ hOld = pFont && pFont->GetSafeHandle() ? ::SelectObject(pDC->GetSafeHdc(), pFont->GetSafeHandle()) : NULL;
    // Measured in the program's code page, as the caption is drawn.
    SIZE sz = pDC->GetTextExtent(str.GetString(), str.GetLength());
    if (hOld)
        ::SelectObject(pDC->GetSafeHdc(), hOld);
    return CSize(sz.cx, sz.cy);
}

// x starts at the border gap, or is centred when stacked; y is always centred. For example, with a
// 100x30 client area, a 16x16 image and a border gap of 4, this gives (4,7), or (42,7) when
// stacked.
CPoint CButtonTheme::GetImageBase(CSize szImage, CQXButton* pButton)
{
    CRect rc;
    pButton->GetClientRect(&rc);
    int x = pButton->m_nBorderGap;
    if (pButton->GetExtendedStyle() & BXS_STACKED)
        x = max(0, (rc.Width() - (int)szImage.cx) / 2);
    int y = max(0, (rc.Height() - (int)szImage.cy) / 2);
    return CPoint(x, y);
}

// Positions are relative to rc. Explicit positions skip the layout and are returned unchanged,
// without adding rc's offset.
CPoint CButtonTheme::GetCaptionOrigin(CRect rc, CSize szCaption, CQXButton* pButton)
{
    if (pButton->IsExplicitPositions())
        return pButton->GetCaptionOrigin();
    CSize szImage = pButton->GetImageSize();
    BOOL bStacked = (pButton->GetExtendedStyle() & BXS_STACKED) != 0;
    int w = rc.Width(), h = rc.Height();
    int nBorder = pButton->m_nBorderGap, nGap = pButton->m_nImageGap;
    // Worked example, centred and not stacked: rc is 100x24, caption 40x14, image 16x16, border 4,
    // gap 8. Then y=(24-14)/2=5, nStart=4+16+8=28, and x=28+(100-4-28-40)/2=42.
    int y = (h - szCaption.cy) / 2;
    // Stacked layout pushes the caption down by half the gap plus half the image height, while
    // GetImageOrigin lifts the image by half the caption height plus half the gap. For a height of
    // 60, a 16-high image, a 14-high caption and a gap of 8, the image spans 11..27 and the
    // caption 35..49, so the block is centred.
    if (bStacked && szCaption.cx > 0)
        y += nGap / 2 + szImage.cy / 2;
    int x;
    // BS_CENTER is BS_LEFT|BS_RIGHT, so the masked value is left, right, both or neither. Both and
    // neither fall through to the centring branch.
    DWORD dwAlign = pButton->GetStyle() & BS_CENTER;
    // Left-aligned text follows the image, unless the layout is stacked or there is no image.
    if (dwAlign == BS_LEFT)
        x = bStacked || szImage.cx == 0 ? nBorder : nBorder + szImage.cx + nGap;
    else if (dwAlign == BS_RIGHT)
        x = w - szCaption.cx - nBorder;
    else {
        int nStart = nBorder + (bStacked || szImage.cx == 0 ? 0 : szImage.cx + nGap);
        // Centres the caption in the span between nStart and the right border gap.
        x = nStart + (w - nBorder - nStart - szCaption.cx) / 2;
    }
    return CPoint(rc.left + x, rc.top + y);
}

CPoint CButtonTheme::GetImageOrigin(CRect rc, CSize szCaption, CQXButton* pButton)
{
    if (pButton->IsExplicitPositions())
        return pButton->GetImageOrigin();
    CSize szImage = pButton->GetImageSize();
    CPoint pt = GetImageBase(szImage, pButton);
    DWORD dwStyle = pButton->GetStyle();
    // With no caption, the image is centred on an axis only when both bits of that alignment are
    // set and the image fits. Otherwise the GetImageBase position stays.
    if (szCaption.cx == 0) {
        if ((dwStyle & BS_CENTER) == BS_CENTER && szImage.cx <= rc.Width())
            pt.x = (rc.Width() - szImage.cx) / 2;
        if ((dwStyle & BS_VCENTER) == BS_VCENTER && szImage.cy <= rc.Height())
            pt.y = (rc.Height() - szImage.cy) / 2;
    } else if (pButton->GetExtendedStyle() & BXS_STACKED) {
        // Lifts the image by the same amounts that GetCaptionOrigin pushes the caption down,
        // keeping the pair centred.
        pt.y -= szCaption.cy / 2 + pButton->m_nImageGap / 2;
    }
    return CPoint(rc.left + pt.x, rc.top + pt.y);
}

int CButtonTheme::GetPushButtonState(UINT nItemState, CQXButton* pButton)
{
    // Precedence: disabled gives 4, then selected or checked gives 3, then hot gives 2, then a
    // default push button gives 5, else 1. For example, a hot, checked, enabled button yields 3.
    // The result is passed as the state to the theme calls.
    int nState = pButton->IsHot() ? 2 : ((pButton->GetStyle() & 0xF) == BS_DEFPUSHBUTTON ? 5 : 1);
    if ((nItemState & ODS_SELECTED) || pButton->GetChecked())
        nState = 3;
    if (nItemState & ODS_DISABLED)
        nState = 4;
    return nState;
}

COLORREF CButtonTheme::GetTextColor(UINT nItemState, CQXButton* pButton)
{
    if (UseVisualStyle(pButton)) {
        COLORREF clr;
        // If the theme has no colour for this state, m_crText is returned, even for a disabled
        // button.
        if (SUCCEEDED(m_themeButton.GetThemeColor(1, GetPushButtonState(nItemState, pButton), 3803, &clr)))
            return clr;
        return m_crText;
    }
    // Classic drawing greys only disabled text. Pressed and hot states keep m_crText.
    return (nItemState & ODS_DISABLED) ? m_crTextDisabled : m_crText;
}

void CButtonTheme::DrawCaption(CDC* pDC, UINT nItemState, CRect rc, CQXButton* pButton)
{
    CString strText;
    pButton->GetButtonText(strText, FALSE);
    if (strText.IsEmpty())
        return;
    CString strStripped = strText;
    StripAccelerator(strStripped);
    CFont* pFont = GetFont(pButton);
    HGDIOBJ hOld = pFont && pFont->GetSafeHandle() ? ::SelectObject(pDC->GetSafeHdc(), pFont->GetSafeHandle()) : NULL;
    SIZE sz = {0, 0};
    // The measurement uses the stripped wide text, and the origin is derived from it. The size is
    // also the box handed to DrawStateW.
    CStringW wide = fx::ToWide(strStripped.GetString(), CP_ACP, strStripped.GetLength());
    ::GetTextExtentPoint32W(pDC->GetSafeHdc(), wide.GetString(), wide.GetLength(), &sz);
    CPoint pt = GetCaptionOrigin(rc, CSize(sz.cx, sz.cy), pButton);
    // The pressed or checked look moves the caption one pixel down and right. The flat and
    // gradient themes turn this off.
    if ((pButton->GetChecked() || (nItemState & ODS_SELECTED)) && m_bOffsetHiliteText)
        pt.Offset(1, 1);
    COLORREF clrOld = pDC->SetTextColor(GetTextColor(nItemState, pButton));
    // Alignment 0 makes pt the text's top-left corner, matching how GetCaptionOrigin computed it.
    // The old alignment is restored after drawing.
    UINT nOldAlign = ::SetTextAlign(pDC->GetSafeHdc(), 0);
    // Drawn in the wide form, as measured: the ANSI form draws the
    // program's text (UTF-8) in the font's character set.
    // With the keyboard cues hidden the stripped text is drawn as it
    // stands: read for markers again, the "&" left of a "&&" would vanish
    // and underline the character after it.
    BOOL bNoAccel = (nItemState & ODS_NOACCEL) != 0;
    const CString& strDrawn = bNoAccel ? strStripped : strText;
    // DrawStateW is given no brush and no callback, so the text is drawn in the DC's current
    // colour and font, as selected above.
    CStringW wideDrawn = fx::ToWide(strDrawn.GetString(), CP_ACP, strDrawn.GetLength());
    ::DrawStateW(pDC->GetSafeHdc(), NULL, NULL, (LPARAM)wideDrawn.GetString(), (WPARAM)wideDrawn.GetLength(), pt.x, pt.y, sz.cx,
                 sz.cy, DSS_NORMAL | (bNoAccel ? DST_TEXT : DST_PREFIXTEXT));
    ::SetTextAlign(pDC->GetSafeHdc(), nOldAlign);
    pDC->SetTextColor(clrOld);
    // The font is restored only if one was selected above.
    if (hOld)
        ::SelectObject(pDC->GetSafeHdc(), hOld);
}

void CButtonTheme::DrawImage(CDC* pDC, UINT nItemState, CRect rc, CQXButton* pButton)
{
    CQXPIconImage* pImage = pButton->GetImage();
    if (!pImage || !GetShowImage())
        return;
    // The caption size decides the layout: with no caption the image is centred, and when stacked
    // it is lifted above the caption.
    CPoint pt = GetImageOrigin(rc, GetCaptionSize(pDC, pButton), pButton);
    BOOL bPushed = (nItemState & ODS_SELECTED) != 0;
    BOOL bChecked = pButton->GetChecked();
    // Same one-pixel shift as DrawCaption, so image and caption move together.
    if ((bPushed || bChecked) && m_bOffsetHiliteText)
        pt.Offset(1, 1);
    // Precedence: disabled, then checked, then pressed, then hot. A hot checked button uses the
    // checked image.
    int nState = qxImageNormal;
    if (nItemState & ODS_DISABLED)
        nState = qxImageDisabled;
    else if (pButton->IsHot() || bPushed || bChecked)
        nState = bChecked ? qxImageChecked : (bPushed ? qxImagePressed : qxImageHot);
    pImage->DrawImage(pDC->GetSafeHdc(), pt, pImage->GetIcon(nState), pButton->GetImageSize());
}

// Returns FALSE when the visual style is off or the theme draw fails, and DrawButton then paints
// the classic background over this area.
BOOL CButtonTheme::DrawBackgroundThemed(LPDRAWITEMSTRUCT lpDIS, CQXButton* pButton)
{
    if (!UseVisualStyle(pButton))
        return FALSE;
    CRect rc(lpDIS->rcItem);
    HBRUSH hBrush = NULL;
    HWND hParent = ::GetParent(pButton->GetSafeHwnd());
    // The parent's WM_CTLCOLORBTN brush fills the rectangle first, so any area the theme leaves
    // undrawn shows the parent's background. Without a brush, the button face colour is used.
    if (hParent)
        hBrush = (HBRUSH)::SendMessageA(hParent, WM_CTLCOLORBTN, (WPARAM)lpDIS->hDC, (LPARAM)pButton->GetSafeHwnd());
    if (hBrush)
        ::FillRect(lpDIS->hDC, &rc, hBrush);
    else
        CDC::FromHandle(lpDIS->hDC)->FillSolidRect(rc, ManagerColor(COLOR_BTNFACE));
    return SUCCEEDED(
        m_themeButton.DrawThemeBackground(lpDIS->hDC, 1, GetPushButtonState(lpDIS->itemState, pButton), rc));
}

void CButtonTheme::DrawBackgroundClassic(LPDRAWITEMSTRUCT lpDIS, CQXButton* pButton)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    BOOL bChecked = pButton->GetChecked();
    // Checked buttons are drawn sunken like pressed ones.
    BOOL bPressed = bChecked || (lpDIS->itemState & ODS_SELECTED);
    BOOL bHot = pButton->IsHot();
    DWORD dwx = pButton->GetExtendedStyle();
    pDC->FillSolidRect(rc, m_crBack);
    // The pattern fills a pressed button, or a checked button while it is not hot.
    if ((dwx & BXS_CHECKPATTERN) && ((lpDIS->itemState & ODS_SELECTED) || (bChecked && !bHot)))
        DrawPatternRect(pDC, rc);
    COLORREF hl = m_crBorderHilite, sh = m_crBorderShadow, dk = m_crBorder3DShadow, lt = m_crBorderLight;
    // Flat buttons get a one-pixel frame only when hot or pressed. Pressed swaps the colours to
    // look sunken.
    if (dwx & BXS_FLAT) {
        if (bHot)
            Frame(pDC, rc, bPressed ? sh : hl, bPressed ? hl : sh);
        else if (bPressed)
            Frame(pDC, rc, sh, hl);
        return;
    }
    if (dwx & BXS_SEMIFLAT) {
        Frame(pDC, rc, bPressed ? sh : hl, bPressed ? hl : sh);
        return;
    }
    // A default push button gets an extra dark outer frame. The two bevel frames then sit one
    // pixel further in, for three rings in all.
    if ((pButton->GetStyle() & 0xF) == BS_DEFPUSHBUTTON) {
        Frame(pDC, rc, dk, dk);
        rc.DeflateRect(1, 1);
    }
    // The outer bevel uses highlight and dark shadow, and the inner one light and shadow. Pressed
    // swaps each pair so the button looks sunken.
    Frame(pDC, rc, bPressed ? dk : hl, bPressed ? hl : dk);
    rc.DeflateRect(1, 1);
    Frame(pDC, rc, bPressed ? sh : lt, bPressed ? lt : sh);
}

void CButtonTheme::DrawFocus(CDC* pDC, UINT, CRect rc, CQXButton* pButton)
{
    COLORREF clrOld = pDC->SetTextColor(m_crText);
    // Inset 2 for the one-pixel flat borders and 4 for the 3D bevels, so the focus rectangle stays
    // inside the frame drawn by DrawBackgroundClassic.
    int n = (pButton->GetExtendedStyle() & (BXS_FLAT | BXS_SEMIFLAT)) ? 2 : 4;
    rc.DeflateRect(n, n);
    pDC->DrawFocusRect(rc);
    pDC->SetTextColor(clrOld);
}

// Layers are drawn in order: background, caption, image, then focus rectangle, so each later layer
// covers the earlier ones.
void CButtonTheme::DrawButton(LPDRAWITEMSTRUCT lpDIS, CQXButton* pButton)
{
    // Nothing is drawn when no draw structure is given.
    if (!lpDIS)
        return;
    if (!DrawBackgroundThemed(lpDIS, pButton))
        DrawBackgroundClassic(lpDIS, pButton);
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    // Transparent mode keeps the caption from painting a box over the background. The old mode is
    // restored at the end.
    int nMode = pDC->SetBkMode(TRANSPARENT);
    CRect rc(lpDIS->rcItem);
    DrawCaption(pDC, lpDIS->itemState, rc, pButton);
    DrawImage(pDC, lpDIS->itemState, rc, pButton);
    // The focus rectangle needs BXS_FOCUSRECT, keyboard focus, and the focus cue not being hidden
    // by the UI state.
    if ((pButton->GetExtendedStyle() & BXS_FOCUSRECT) && (lpDIS->itemState & ODS_FOCUS) &&
        !(lpDIS->itemState & ODS_NOFOCUSRECT))
        DrawFocus(pDC, lpDIS->itemState, rc, pButton);
    pDC->SetBkMode(nMode);
}

// ---------------------------------------------------------------------------
// CButtonThemeFlat

CButtonThemeFlat::CButtonThemeFlat(BOOL bToolbarLook) : m_bToolbarLook(bToolbarLook), m_bFadedImages(TRUE), m_bShadowEffect(TRUE)
{
    // Value 1 is the flat theme that SetFlatColors accepts. Hot and pressed content stays in place
    // instead of shifting.
    m_nTheme = 1;
    m_bOffsetHiliteText = FALSE;
}

void CButtonThemeFlat::RefreshMetrics()
{
    CButtonTheme::RefreshMetrics();
    // The toolbar look takes its face from the bar colour, otherwise the button face.
    // m_crBorderLight becomes the single frame colour for hot, pressed and checked states.
    m_crBack.SetStandard(ManagerColor(m_bToolbarLook ? qxColorBarFace : COLOR_BTNFACE));
    m_crPushedFace.SetStandard(ManagerColor(qxColorPressedFace));
    m_crHotFace.SetStandard(ManagerColor(qxColorHotFace));
    m_crBorderShadow.SetStandard(ManagerColor(COLOR_BTNSHADOW));
    m_crBorderLight.SetStandard(ManagerColor(qxColorHotBorder));
    m_crText.SetStandard(ManagerColor(qxColorBarText));
    m_crHotText.SetStandard(ManagerColor(qxColorHotText));
    m_crPushedText.SetStandard(ManagerColor(qxColorPressedText));
    m_crCheckedFace.SetStandard(ManagerColor(qxColorCheckedFace));
}

void CButtonThemeFlat::SetToolbarLook(BOOL bToolbarLook)
{
    m_bToolbarLook = bToolbarLook;
    // The colours are reread so the face colour follows the new look.
    RefreshMetrics();
}

COLORREF CButtonThemeFlat::GetTextColor(UINT nItemState, CQXButton* pButton)
{
    // Precedence: disabled, then selected, then hot. Checked buttons keep the normal text colour,
    // and the visual style is not consulted.
    if (nItemState & ODS_DISABLED)
        return ManagerColor(COLOR_GRAYTEXT);
    if (nItemState & ODS_SELECTED)
        return m_crPushedText;
    if (pButton->IsHot())
        return m_crHotText;
    return m_crText;
}

void CButtonThemeFlat::DrawImage(CDC* pDC, UINT nItemState, CRect rc, CQXButton* pButton)
{
    CQXPIconImage* pImage = pButton->GetImage();
    if (!pImage || !GetShowImage())
        return;
    CPoint pt = GetImageOrigin(rc, GetCaptionSize(pDC, pButton), pButton);
    HDC hdc = pDC->GetSafeHdc();
    CSize sz = pButton->GetImageSize();
    if (nItemState & ODS_DISABLED)
        pImage->DrawImage(hdc, pt, pImage->GetDisabledIcon(TRUE), sz);
    else if (nItemState & ODS_SELECTED)
        pImage->DrawImage(hdc, pt, pImage->GetPressedIcon(), sz);
    else if (pButton->IsHot()) {
        // The shadow icon is drawn one pixel down-right and the hot icon one pixel up-left, so the
        // icon appears raised two pixels over its shadow.
        if (m_bShadowEffect) {
            pImage->DrawImage(hdc, CPoint(pt.x + 1, pt.y + 1), pImage->GetShadowIcon(), sz);
            pImage->DrawImage(hdc, CPoint(pt.x - 1, pt.y - 1), pImage->GetHotIcon(), sz);
        } else {
            pImage->DrawImage(hdc, pt, pImage->GetHotIcon(), sz);
        }
    } else if (m_bFadedImages)
        pImage->DrawImage(hdc, pt, pImage->GetFadedIcon(), sz);
    else
        pImage->DrawImage(hdc, pt, pImage->GetNormalIcon(), sz);
}

void CButtonThemeFlat::DrawBackgroundClassic(LPDRAWITEMSTRUCT lpDIS, CQXButton* pButton)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    BOOL bChecked = pButton->GetChecked();
    BOOL bHot = pButton->IsHot();
    COLORREF clrFill;
    BOOL bNormal = FALSE;
    // Selected uses the pushed face. Hot uses the pushed face if checked and the hot face
    // otherwise. Checked alone uses the checked face. Anything else uses the plain face and counts
    // as the normal state.
    if (lpDIS->itemState & ODS_SELECTED)
        clrFill = m_crPushedFace;
    else if (bHot)
        clrFill = bChecked ? m_crPushedFace : m_crHotFace;
    else if (bChecked)
        clrFill = m_crCheckedFace;
    else {
        clrFill = m_crBack;
        bNormal = TRUE;
    }
    pDC->FillSolidRect(rc, clrFill);
    // In the normal state only the toolbar look gets a shadow frame. Every other state is framed
    // in m_crBorderLight.
    if (bNormal) {
        if (m_bToolbarLook)
            Frame(pDC, rc, m_crBorderShadow, m_crBorderShadow);
    } else {
        Frame(pDC, rc, m_crBorderLight, m_crBorderLight);
    }
    // A default push button in the toolbar look gets a two-pixel highlight ring, drawn over the
    // frame above.
    if (m_bToolbarLook && (pButton->GetStyle() & 0xF) == BS_DEFPUSHBUTTON) {
        COLORREF clr = ManagerColor(COLOR_HIGHLIGHT);
        Frame(pDC, rc, clr, clr);
        CRect rcInner(rc);
        rcInner.DeflateRect(1, 1);
        Frame(pDC, rcInner, clr, clr);
    }
}

// ---------------------------------------------------------------------------
// CButtonThemeGradient

CButtonThemeGradient::CButtonThemeGradient(BOOL bToolbarLook) : CButtonThemeFlat(bToolbarLook)
{
    // Value 2 keeps SetFlatColors from acting on this theme, even though it derives from the flat
    // theme. Hot images are drawn plainly, without fade or shadow.
    m_nTheme = 2;
    m_bOffsetHiliteText = FALSE;
    m_bFadedImages = FALSE;
    m_bShadowEffect = FALSE;
}

void CButtonThemeGradient::RefreshMetrics()
{
    // The flat colours are read first and then selectively overridden. The order matters, because
    // each later SetStandard replaces the earlier value.
    CButtonThemeFlat::RefreshMetrics();
    m_crBack.SetStandard(ManagerColor(COLOR_BTNFACE));
    int nTheme = ToolkitColorManager::Instance()->GetCurrentTheme();
    // Every colour scheme except the classic one gets fixed hot, pushed and checked faces and
    // black text.
    if (nTheme != qxColorThemeClassic) {
        m_crHotFace.SetStandard(RGB(255, 238, 194));
        m_crPushedFace.SetStandard(RGB(254, 128, 62));
        m_crCheckedFace.SetStandard(RGB(255, 192, 111));
        m_crText.SetStandard(RGB(0, 0, 0));
    }
    // Hot and pushed text is black in every scheme, including the classic one.
    m_crHotText.SetStandard(RGB(0, 0, 0));
    m_crPushedText.SetStandard(RGB(0, 0, 0));
    // Olive, silver and the blue family each set their own face and border colours. Other schemes
    // keep the flat theme's borders.
    if (nTheme == qxColorThemeOlive) {
        m_crBack.SetStandard(RGB(197, 212, 159));
        m_crBorderShadow.SetStandard(RGB(164, 185, 127));
        m_crBorderLight.SetStandard(RGB(63, 93, 56));
    } else if (nTheme == qxColorThemeSilver) {
        m_crBack.SetStandard(RGB(192, 192, 211));
        m_crBorderShadow.SetStandard(RGB(165, 172, 178));
        m_crBorderLight.SetStandard(RGB(75, 75, 11));
    } else if (nTheme == qxColorThemeBlue || nTheme == qxColorThemeRoyale || nTheme == qxColorThemeAero) {
        m_crBack.SetStandard(RGB(169, 199, 240));
        m_crBorderShadow.SetStandard(RGB(127, 157, 185));
        m_crBorderLight.SetStandard(RGB(0, 0, 128));
    }
    // Outside the toolbar look, the per-scheme face is undone and the button face is used.
    if (!m_bToolbarLook)
        m_crBack.SetStandard(ManagerColor(COLOR_BTNFACE));
}

void CButtonThemeGradient::DrawImage(CDC* pDC, UINT nItemState, CRect rc, CQXButton* pButton)
{
    CQXPIconImage* pImage = pButton->GetImage();
    if (!pImage || !GetShowImage())
        return;
    CPoint pt = GetImageOrigin(rc, GetCaptionSize(pDC, pButton), pButton);
    CSize sz = pButton->GetImageSize();
    // Only the disabled and pressed images differ here. Hot and checked buttons show the normal
    // icon.
    if (nItemState & ODS_DISABLED)
        pImage->DrawImage(pDC->GetSafeHdc(), pt, pImage->GetDisabledIcon(TRUE), sz);
    else if (nItemState & ODS_SELECTED)
        pImage->DrawImage(pDC->GetSafeHdc(), pt, pImage->GetPressedIcon(), sz);
    else
        pImage->DrawImage(pDC->GetSafeHdc(), pt, pImage->GetNormalIcon(), sz);
}

void CButtonThemeGradient::DrawBackgroundClassic(LPDRAWITEMSTRUCT lpDIS, CQXButton* pButton)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    BOOL bChecked = pButton->GetChecked();
    BOOL bHot = pButton->IsHot();
    ToolkitColorManager* pManager = ToolkitColorManager::Instance();
    const GradientColorValue* pGrad = NULL;
    // A normal button, or a state whose gradient the manager cannot supply, leaves pGrad null and
    // takes the plain path below.
    if (lpDIS->itemState & ODS_SELECTED)
        pGrad = pManager->GetGradientColor(8); // pressed
    else if (bHot)
        pGrad = pManager->GetGradientColor(9); // hot
    else if (bChecked)
        pGrad = pManager->GetGradientColor(7); // checked
    // The plain path matches the flat theme's normal state: a solid fill, framed only in the
    // toolbar look.
    if (!pGrad) {
        pDC->FillSolidRect(rc, m_crBack);
        if (m_bToolbarLook)
            Frame(pDC, rc, m_crBorderShadow, m_crBorderShadow);
        return;
    }
    DrawHelpers::Instance()->FillGradientValue(pDC->GetSafeHdc(), rc, *pGrad, FALSE);
    Frame(pDC, rc, m_crBorderLight, m_crBorderLight);
}

// ---------------------------------------------------------------------------
// Toolbar look and state images.

BOOL CButtonThemeToolbar::UseVisualStyle(CQXButton* pButton)
{
    // Same lazy opening as the base class, but for the TOOLBAR class. It shares m_bThemeOpened, so
    // RefreshMetrics resets it too.
    if (!(pButton->GetExtendedStyle() & BXS_VISUALSTYLE))
        return FALSE;
    if (!m_bThemeOpened) {
        m_themeButton.OpenThemeData(pButton->GetSafeHwnd(), L"TOOLBAR");
        m_bThemeOpened = TRUE;
    }
    return m_themeButton.IsAppThemed();
}

BOOL CButtonThemeToolbar::DrawBackgroundThemed(LPDRAWITEMSTRUCT lpDIS, CQXButton* pButton)
{
    if (!UseVisualStyle(pButton))
        return FALSE;
    UINT nState = lpDIS->itemState & ~ODS_FOCUS;
    int nPart = 1;
    // Precedence: disabled 4, selected 3, checked 5, or 6 when also hot, hot 2, else 1. For
    // example, a checked button that is not hot yields 5.
    int nVs = (nState & ODS_DISABLED)   ? 4
              : (nState & ODS_SELECTED) ? 3
              : pButton->GetChecked()   ? (pButton->IsHot() ? 6 : 5)
              : pButton->IsHot()        ? 2
                                        : 1;
    CRect rc(lpDIS->rcItem);
    // Filled with the button face instead of the parent's WM_CTLCOLORBTN brush, as the base class
    // uses.
    CDC::FromHandle(lpDIS->hDC)->FillSolidRect(rc, ManagerColor(COLOR_BTNFACE));
    return SUCCEEDED(m_themeButton.DrawThemeBackground(lpDIS->hDC, nPart, nVs, rc));
}

static void DrawStateImage(CDC* pDC, UINT nItemState, CPoint pt, CQXButton* pButton)
{
    // The image is not null-checked here. Both callers return early when the button has no image.
    CQXPIconImage* pImage = pButton->GetImage();
    CSize sz = pButton->GetImageSize();
    // When disabled, the normal HICON is drawn by the system in its disabled style if one exists.
    // Otherwise the image's own disabled variant is drawn.
    if (nItemState & ODS_DISABLED) {
        HICON hIcon = pImage->GetNormalIcon().GetIcon();
        if (hIcon)
            pDC->DrawState(pt, sz, hIcon, DSS_DISABLED, (HBRUSH)NULL);
        else
            pImage->DrawImage(pDC->GetSafeHdc(), pt, pImage->GetDisabledIcon(TRUE), sz);
        return;
    }
    const CQXPIconHandle* pHandle = &pImage->GetNormalIcon();
    // Selected picks the pressed icon. Hot or checked picks the hot icon. Anything else keeps the
    // normal icon.
    if (pButton->IsHot() || (nItemState & ODS_SELECTED) || pButton->GetChecked())
        pHandle = (nItemState & ODS_SELECTED) ? &pImage->GetPressedIcon() : &pImage->GetHotIcon();
    // Handles that hold an HICON go through DrawState. Others are drawn by the image object
    // itself.
    if (pHandle->GetIcon())
        pDC->DrawState(pt, sz, pHandle->GetIcon(), DSS_NORMAL, (HBRUSH)NULL);
    else
        pImage->DrawImage(pDC->GetSafeHdc(), pt, *pHandle, sz);
}

void CButtonThemeToolbar::DrawImage(CDC* pDC, UINT nItemState, CRect rc, CQXButton* pButton)
{
    if (!pButton->GetImage() || !GetShowImage())
        return;
    DrawStateImage(pDC, nItemState, GetImageOrigin(rc, GetCaptionSize(pDC, pButton), pButton), pButton);
}

void CButtonThemeStateImage::DrawImage(CDC* pDC, UINT nItemState, CRect rc, CQXButton* pButton)
{
    if (!pButton->GetImage() || !GetShowImage())
        return;
    DrawStateImage(pDC, nItemState, GetImageOrigin(rc, GetCaptionSize(pDC, pButton), pButton), pButton);
}

// ---------------------------------------------------------------------------
// The factory.

IMPLEMENT_DYNCREATE(CQXButtonThemeFactory, CQXThemeManagerStyleFactory)

ThemeStyle* CQXButtonThemeFactory::CreateTheme(int nTheme)
{
    // 1 gives the flat theme, 2 the gradient theme, and any other number the plain theme, all
    // without the toolbar look. m_nTheme then takes the requested number, so for example 7 gives a
    // plain theme with m_nTheme 7.
    CButtonTheme* p;
    if (nTheme == 1)
        p = new CButtonThemeFlat(FALSE);
    else if (nTheme == 2)
        p = new CButtonThemeGradient(FALSE);
    else
        p = new CButtonTheme;
    p->m_nTheme = nTheme;
    return p;
}

// ---------------------------------------------------------------------------
// CQXButton

IMPLEMENT_DYNAMIC(CQXButton, CButton)

BEGIN_MESSAGE_MAP(CQXButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_PAINT()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(BM_SETSTYLE, OnDefaultAndRedraw)
    ON_MESSAGE(BM_SETCHECK, OnDefaultAndRedraw)
    ON_MESSAGE(WM_CAPTURECHANGED, OnDefaultAndRedraw)
    ON_WM_ENABLE()
    ON_MESSAGE(WM_UPDATEUISTATE, OnDefWindowAndRedraw)
    ON_MESSAGE(BM_SETSTATE, OnSetState)
    ON_MESSAGE(WM_SETTEXT, OnDefWindowAndRedraw)
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CQXButton::CQXButton(CRuntimeClass* pFactoryClass)
    : m_nBorderGap(4), m_nImageGap(8),
      m_themeHolder(pFactoryClass ? pFactoryClass : RUNTIME_CLASS(CQXButtonThemeFactory)), m_bInitOnSubclass(TRUE),
      m_bExplicitPositions(FALSE), m_bChecked(FALSE), m_dwxStyle(BXS_FLAT | BXS_FOCUSRECT), m_szImage(0, 0),
      m_ptImageOrigin(0, 0), m_ptCaptionOrigin(0, 0), m_pImage(NULL), m_bHot(FALSE), m_bPushed(FALSE),
      m_bOwnerDrawStyle(FALSE)
{
}

CQXButton::~CQXButton()
{
    // The state handles are cleared before the reference is dropped.
    if (m_pImage) {
        ReleaseImage();
        m_pImage->InternalRelease();
        m_pImage = NULL;
    }
}

// Null when the holder has no theme or its theme is not a CButtonTheme. Every caller in this class
// checks for that.
CButtonTheme* CQXButton::GetButtonTheme() { return dynamic_cast<CButtonTheme*>(m_themeHolder.GetTheme()); }

void CQXButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (CButtonTheme* pTheme = GetButtonTheme())
        pTheme->DrawButton(lpDrawItemStruct, this);
}

// Builds the draw structure itself, so painting goes through the theme whatever the window's
// button style. The hot and checked states are not put in itemState; the themes read them from the
// button.
void CQXButton::DrawButton(CDC* pDC)
{
    DRAWITEMSTRUCT dis;
    ZeroMemory(&dis, sizeof(dis));
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = (UINT)GetDlgCtrlID();
    dis.itemAction = ODA_DRAWENTIRE;
    if (::GetFocus() == m_hWnd)
        dis.itemState |= ODS_FOCUS;
    // ODS_SELECTED comes from m_bPushed, which OnSetState records from BM_SETSTATE.
    if (m_bPushed)
        dis.itemState |= ODS_SELECTED;
    // The window's UI state maps to ODS_NOACCEL, which DrawCaption uses to hide underlines, and
    // ODS_NOFOCUSRECT, which DrawButton uses to skip the focus rectangle.
    LRESULT ui = SendMessage(WM_QUERYUISTATE, 0, 0);
    if (ui & UISF_HIDEACCEL)
        dis.itemState |= ODS_NOACCEL;
    if (ui & UISF_HIDEFOCUS)
        dis.itemState |= ODS_NOFOCUSRECT;
    if (!IsWindowEnabled())
        dis.itemState |= ODS_DISABLED;
    dis.hwndItem = m_hWnd;
    dis.hDC = pDC->GetSafeHdc();
    GetClientRect(&dis.rcItem);
    DrawItem(&dis);
}

BOOL CQXButton::SetImage(CSize size, const CQXPIconHandle& normal, const CQXPIconHandle* pHot, BOOL bRedraw)
{
    // An empty normal icon fails and leaves the current image untouched.
    if (normal.IsEmpty())
        return FALSE;
    // Only a 0x0 size is replaced by the normal icon's extent. A size such as 16x0 is kept as
    // given.
    if (size.cx == 0 && size.cy == 0) {
        SIZE s = normal.GetExtent();
        size = CSize(s.cx, s.cy);
    }
    CQXPIconImage* pImage = new CQXPIconImage(0, size.cx, size.cy);
    pImage->SetNormalIcon(normal);
    if (pHot && !pHot->IsEmpty())
        pImage->SetHotIcon(*pHot);
    // The new image is built before the old one is cleared and released.
    if (m_pImage) {
        ReleaseImage();
        m_pImage->InternalRelease();
    }
    m_pImage = pImage;
    m_szImage = size;
    // Repainting needs both a window and bRedraw. The image is stored either way.
    if (m_hWnd && bRedraw)
        Invalidate(TRUE);
    return TRUE;
}

BOOL CQXButton::SetImage(CSize size, HICON hNormal, HICON hHot, BOOL bRedraw)
{
    CQXPIconHandle normal(hNormal);
    CQXPIconHandle hot(hHot);
    // A hot handle is passed only when hHot is non-null.
    return SetImage(size, normal, hHot ? &hot : NULL, bRedraw);
}

BOOL CQXButton::SetImageFromIcons(CSize size, HICON hNormal, HICON hHot, BOOL bRedraw)
{
    return SetImage(size, hNormal, hHot, bRedraw);
}

BOOL CQXButton::SetImageFromResource(CSize size, UINT nNormalID, UINT nHotID, BOOL bRedraw)
{
    CQXPIconHandle normal, hot;
    // If either load fails, FALSE is returned with the current image unchanged. A hot ID of 0
    // means no hot image.
    if (!normal.LoadFromResource(nNormalID, size.cx, size.cy))
        return FALSE;
    if (nHotID && !hot.LoadFromResource(nHotID, size.cx, size.cy))
        return FALSE;
    return SetImage(size, normal, nHotID ? &hot : NULL, bRedraw);
}

BOOL CQXButton::SetImageFromResource(CSize size, WORD wNormalID, WORD wHotID, BOOL bRedraw)
{
    return SetImageFromResource(size, (UINT)wNormalID, (UINT)wHotID, bRedraw);
}

BOOL CQXButton::SetBitmapImage(CSize size, UINT nBitmapID, BOOL bRedraw)
{
    BOOL bAlpha = FALSE;
    HBITMAP hBitmap = LoadBitmapFromResource(MAKEINTRESOURCEA(nBitmapID), &bAlpha);
    if (!hBitmap)
        return FALSE;
    CQXPIconHandle handle;
    // A bitmap with alpha is used directly. Otherwise it is turned into a masked icon through a
    // one-image list, and the bitmap is deleted afterwards.
    if (bAlpha) {
        handle.SetBitmap(hBitmap);
    } else {
        BITMAP bm;
        ::GetObjectA(hBitmap, sizeof(bm), &bm);
        COLORREF clrMask = GetGlobalImageManager()->m_clrMask;
        // When the manager's mask is (COLORREF)-1, the bitmap's top-left pixel becomes the
        // transparent colour.
        if (clrMask == (COLORREF)-1) {
            HDC hdc = ::CreateCompatibleDC(NULL);
            HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
            clrMask = ::GetPixel(hdc, 0, 0);
            ::SelectObject(hdc, hOld);
            ::DeleteDC(hdc);
        }
        HIMAGELIST hList = ImageList_Create(bm.bmWidth, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 1, 0);
        if (hList) {
            ImageList_AddMasked(hList, hBitmap, clrMask);
            HICON hIcon = ImageList_GetIcon(hList, 0, ILD_NORMAL);
            ImageList_Destroy(hList);
            if (hIcon)
                handle.SetIcon(hIcon);
        }
        ::DeleteObject(hBitmap);
    }
    // An empty handle, for example when the image list could not be created, fails without
    // touching the current image.
    if (handle.IsEmpty())
        return FALSE;
    return SetImage(size, handle, NULL, bRedraw);
}

// Once set, both origins bypass all layout until the button is destroyed, since nothing here
// clears m_bExplicitPositions. They are used as given, not offset by the drawing rectangle.
BOOL CQXButton::SetImagePositions(CPoint ptImage, CPoint ptCaption, BOOL bRedraw)
{
    m_ptImageOrigin = ptImage;
    m_ptCaptionOrigin = ptCaption;
    m_bExplicitPositions = TRUE;
    if (m_hWnd && bRedraw)
        Invalidate(TRUE);
    return TRUE;
}

DWORD CQXButton::SetExtendedStyle(DWORD dwStyle, BOOL bRedraw)
{
    DWORD dwOld = m_dwxStyle;
    // The whole extended style is replaced, not merged. The old value is returned.
    m_dwxStyle = dwStyle;
    // BXS_FLATTHEME installs a new flat theme, else BXS_FLAT installs a new plain theme. Without
    // either, the current theme is kept.
    if (dwStyle & BXS_FLATTHEME)
        m_themeHolder.SetTheme(new CButtonThemeFlat(FALSE));
    else if (dwStyle & BXS_FLAT)
        m_themeHolder.SetTheme(new CButtonTheme);
    if (m_hWnd && bRedraw)
        Invalidate(TRUE);
    return dwOld;
}

void CQXButton::SetColors(COLORREF clrFace, COLORREF clrLight, COLORREF clrShadow, COLORREF clrText)
{
    // The colour setters only change the theme's values. None of them invalidates the window, so
    // the caller must repaint.
    if (CButtonTheme* p = GetButtonTheme())
        p->SetColors(clrFace, clrLight, clrShadow, clrText);
}

void CQXButton::SetFaceColor(COLORREF clr)
{
    if (CButtonTheme* p = GetButtonTheme())
        p->SetFaceColor(clr);
}

COLORREF CQXButton::GetFaceColor()
{
    CButtonTheme* p = GetButtonTheme();
    // Without a button theme, the system button face is reported.
    return p ? p->GetFaceColor() : ManagerColor(COLOR_BTNFACE);
}

void CQXButton::SetLightColor(COLORREF clr)
{
    if (CButtonTheme* p = GetButtonTheme())
        p->SetLightColor(clr);
}

void CQXButton::SetShadowColor(COLORREF clr)
{
    if (CButtonTheme* p = GetButtonTheme())
        p->SetShadowColor(clr);
}

void CQXButton::SetTextColor(COLORREF clr)
{
    if (CButtonTheme* p = GetButtonTheme())
        p->SetTextColor(clr);
}

void CQXButton::SetFlatColors(COLORREF clrBorder, COLORREF clrHotFace, COLORREF clrPushedFace)
{
    CButtonTheme* p = GetButtonTheme();
    CButtonThemeFlat* pFlat = dynamic_cast<CButtonThemeFlat*>(p);
    // Only a flat theme with m_nTheme 1 is changed. Gradient and plain themes ignore the call.
    if (!pFlat || p->m_nTheme != 1)
        return;
    // The border colour goes to both the light colour, which frames hot and pressed states, and
    // the shadow colour, which frames the toolbar look's normal state.
    pFlat->SetLightColor(clrBorder);
    pFlat->SetShadowColor(clrBorder);
    pFlat->SetHotFaceColor(clrHotFace);
    pFlat->SetPushedFaceColor(clrPushedFace);
}

void CQXButton::ToggleImage()
{
    // With the image hidden, GetImageSize reports 0x0, so the layout ignores the image.
    if (CButtonTheme* p = GetButtonTheme())
        p->SetShowImage(!p->GetShowImage());
    if (m_hWnd)
        Invalidate(TRUE);
}

CFont* CQXButton::SetButtonFont(CFont* pFont)
{
    CFont* pOld = CFont::FromHandle((HFONT)SendMessage(WM_GETFONT, 0, 0));
    // TRUE asks the control to redraw with the new font. A font set on the theme with SetFont
    // still takes precedence in GetFont.
    SendMessage(WM_SETFONT, (WPARAM)(pFont ? pFont->GetSafeHandle() : NULL), TRUE);
    return pOld;
}

BOOL CQXButton::Init()
{
    // Records whether the window has the owner-draw type. OnGetDlgCode depends on it.
    m_bOwnerDrawStyle = m_hWnd && (GetStyle() & 0xF) == BS_OWNERDRAW;
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

void CQXButton::ReleaseImage()
{
    if (!m_pImage)
        return;
    // Every state handle is cleared before RefreshGenerated runs on the image.
    m_pImage->m_hNormal.Clear();
    m_pImage->m_hHot.Clear();
    m_pImage->m_hChecked.Clear();
    m_pImage->m_hPressed.Clear();
    m_pImage->m_hDisabled.Clear();
    m_pImage->RefreshGenerated();
}

void CQXButton::GetButtonText(CString& str, BOOL bStrip) const
{
    GetWindowText(str);
    if (bStrip)
        StripAccelerator(str);
}

CSize CQXButton::GetImageSize()
{
    CButtonTheme* p = GetButtonTheme();
    // Reports 0x0 when the theme hides images or no image is set. The layout code then treats the
    // button as having no image.
    if ((p && !p->GetShowImage()) || !m_pImage)
        return CSize(0, 0);
    return m_szImage;
}

CPoint CQXButton::GetImageOrigin()
{
    CButtonTheme* p = GetButtonTheme();
    // A hidden image also zeroes the explicit origins, and the same applies to the caption origin
    // below.
    return p && !p->GetShowImage() ? CPoint(0, 0) : m_ptImageOrigin;
}

CPoint CQXButton::GetCaptionOrigin()
{
    CButtonTheme* p = GetButtonTheme();
    return p && !p->GetShowImage() ? CPoint(0, 0) : m_ptCaptionOrigin;
}

HICON CQXButton::GetNormalIcon() const { return m_pImage ? m_pImage->GetNormalIcon().GetIcon() : NULL; }

// The button stays hot while it holds the mouse capture, even after the pointer leaves it, for
// example while a pressed button is dragged off.
BOOL CQXButton::IsHot() const { return m_bHot || (m_hWnd && ::GetCapture() == m_hWnd); }

// Only a repaint follows. Drawing reads m_bChecked, and no message is sent to the control.
void CQXButton::SetChecked(BOOL bChecked)
{
    m_bChecked = bChecked;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CQXButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // Init runs here only when an existing control is subclassed. The Create path clears the flag
    // in PreCreateWindow and runs Init from OnCreate instead, so Init runs once either way.
    if (m_bInitOnSubclass)
        Init();
}

BOOL CQXButton::PreCreateWindow(CREATESTRUCTA& cs)
{
    m_bInitOnSubclass = FALSE;
    return CButton::PreCreateWindow(cs);
}

LRESULT CQXButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handled before the message map. The palette is rebuilt only on a colour change, but the
    // theme's colours are reread for both messages.
    if (message == WM_SETTINGCHANGE || message == WM_SYSCOLORCHANGE) {
        // The window that holds the button may pass the change on before
        // anything else in the program has read the new system colours:
        // the theme's colours are taken from the palette made from them.
        if (message == WM_SYSCOLORCHANGE)
            ToolkitColorManager::Refresh();
        if (CButtonTheme* p = GetButtonTheme())
            p->RefreshMetrics();
        if (m_hWnd)
            Invalidate(FALSE);
    }
    return CButton::WindowProc(message, wParam, lParam);
}

// Background erasing is skipped. OnPaint fills the whole client area through the buffer, so
// erasing would only add flicker.
BOOL CQXButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CQXButton::OnMouseMove(UINT nFlags, CPoint point)
{
    // Group boxes never become hot.
    if ((GetStyle() & 0xF) == BS_GROUPBOX)
        return;
    // (-1,-1) marks the synthetic call from OnMouseLeave, which skips default handling. The point
    // lies outside the client area, so the hot state is cleared.
    if (point.x != -1 || point.y != -1)
        Default();
    CRect rc;
    GetClientRect(&rc);
    // For example, with a 75x23 client area, (10,5) is inside and the button becomes hot, while
    // (-1,-1) is not.
    BOOL bHot = rc.PtInRect(point);
    if (bHot != m_bHot) {
        m_bHot = bHot;
        Invalidate(FALSE);
        // Leave tracking is requested only when the button turns hot, giving one WM_MOUSELEAVE per
        // entry.
        if (bHot) {
            TRACKMOUSEEVENT tme;
            ZeroMemory(&tme, sizeof(tme));
            tme.cbSize = sizeof(tme);
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = m_hWnd;
            tme.dwHoverTime = HOVER_DEFAULT;
            ::TrackMouseEvent(&tme);
        }
    }
    (void)nFlags;
}

void CQXButton::OnMouseLeave() { OnMouseMove(0, CPoint(-1, -1)); }

int CQXButton::OnCreate(LPCREATESTRUCTA)
{
    // The control is created first, so that Init can read the window's style.
    if (Default() == -1)
        return -1;
    Init();
    return 0;
}

void CQXButton::OnSetFocus(CWnd*)
{
    // The repaint shows or removes the focus rectangle.
    Default();
    Invalidate(FALSE);
}

void CQXButton::OnKillFocus(CWnd*)
{
    Default();
    Invalidate(FALSE);
}

LRESULT CQXButton::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    // Without PRF_CLIENT, the request goes to default handling. Otherwise the button paints
    // straight into the given DC, without a buffer.
    if (!(lParam & PRF_CLIENT))
        return Default();
    DrawButton(CDC::FromHandle((HDC)wParam));
    return 1;
}

void CQXButton::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CRect rc;
    GetClientRect(&rc);
    {
        // The inner scope ends the buffer before EndPaint releases hdc, which the buffer was built
        // on.
        BufferedDC buffer(hdc, rc);
        DrawButton(CDC::FromHandle(buffer.GetSafeHdc()));
    }
    ::EndPaint(m_hWnd, &ps);
}

// The theme's colours have already been refreshed in WindowProc.
void CQXButton::OnSysColorChange() { Default(); }

// DrawButton reads the enabled state as ODS_DISABLED.
void CQXButton::OnEnable(BOOL) { Invalidate(FALSE); }

UINT CQXButton::OnGetDlgCode()
{
    // An owner-draw button reports itself as the default push button while it has focus, and as a
    // plain button otherwise.
    if (m_bOwnerDrawStyle)
        return ::GetFocus() == m_hWnd ? (DLGC_BUTTON | DLGC_DEFPUSHBUTTON) : DLGC_BUTTON;
    return (UINT)Default();
}

LRESULT CQXButton::OnSetState(WPARAM wParam, LPARAM)
{
    // WS_VISIBLE is cleared while the default handler runs, which keeps the control's own state
    // drawing off the screen. It is set again afterwards, and the button repaints itself from
    // m_bPushed.
    BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
    if (bVisible)
        ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, (LONG_PTR)(GetStyle() & ~WS_VISIBLE));
    Default();
    if (bVisible)
        ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, (LONG_PTR)(GetStyle() | WS_VISIBLE));
    m_bPushed = wParam != 0;
    Invalidate(FALSE);
    return 0;
}

LRESULT CQXButton::OnDefaultAndRedraw(WPARAM, LPARAM)
{
    // Style, check and capture changes keep their default handling, and then the button redraws.
    LRESULT lr = Default();
    Invalidate(FALSE);
    return lr;
}

LRESULT CQXButton::OnDefWindowAndRedraw(WPARAM wParam, LPARAM lParam)
{
    // Goes to DefWindowProc with the current message. If there is none, message 0 is used. Text
    // and UI-state changes then repaint, so the new caption or keyboard cues show.
    const MSG* pMsg = GetCurrentMessage();
    LRESULT lr = DefWindowProc(pMsg ? pMsg->message : 0, wParam, lParam);
    Invalidate(FALSE);
    return lr;
}
