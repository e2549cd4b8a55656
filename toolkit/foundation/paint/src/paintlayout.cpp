// paintlayout.cpp - layout and drawing of controls: menu items on popups, and
// buttons, popups, split buttons, check boxes, radio buttons, edits and
// combo boxes on toolbars, menu bars and floating bars. One routine serves
// measuring and drawing, so what is drawn fits what was measured.
#include "paintinternal.h"

#include "imageaccess.h"

#include <qx/images.h>

#include <qx/drawing.h>
#include <qx/visualstyles.h>

using namespace qxpaint;

// ---------------------------------------------------------------------------
// Captions.

void CQXPThemePainter::DrawCaptionText(CDC* pDC, CQXPControlView* pControl, CRect rc, const CString& strText,
                                       UINT nFormat)
{
    // A null pControl, or one outside the bar rect, always takes the plain DrawText path at the
    // end. The themed path also falls back to it when the "GLOBALS" theme data can't be opened, no
    // paint buffer is created, or DrawThemeTextEx fails.
    if (pControl && pControl->IntersectsBarRect()) {
        // Text on a composited frame goes through the visual style so that
        // it keeps its alpha.
        CVisualStyleTheme theme(FALSE);
        if (theme.OpenThemeData(NULL, L"GLOBALS")) {
            HDC hdcBuffer = NULL;
            HPAINTBUFFER hBuffer =
                theme.BeginBufferedPaint(pDC->GetSafeHdc(), rc, BPBF_TOPDOWNDIB, NULL, &hdcBuffer);
            if (hBuffer && hdcBuffer) {
                ::BitBlt(hdcBuffer, rc.left, rc.top, rc.Width(), rc.Height(), pDC->GetSafeHdc(), rc.left, rc.top,
                         SRCCOPY);
                DTTOPTS opts;
                ZeroMemory(&opts, sizeof(opts));
                opts.dwSize = sizeof(opts);
                opts.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR;
                // The colour comes from the DC, so callers choose it with SetTextColor. The
                // embossed pass in DrawControlCaption relies on this to draw its highlight copy.
                opts.crText = pDC->GetTextColor();
                ::SelectObject(hdcBuffer, ::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT));
                CStringW strWide(CA2W(strText.GetString()));
                CRect r(rc);
                // A length of -1 makes DrawThemeTextEx read up to the terminating null of the wide
                // copy.
                HRESULT hr = theme.DrawThemeTextEx(hdcBuffer, 0, 0, strWide.GetString(), -1, nFormat, r, &opts);
                // The buffer is copied back only when the text was drawn. On failure the target is
                // left as it was, and the function falls through to DrawText.
                theme.EndBufferedPaint(hBuffer, SUCCEEDED(hr));
                if (SUCCEEDED(hr))
                    return;
            }
        }
    }
    CRect r(rc);
    pDC->DrawText(strText, r, nFormat);
}

void CQXPThemePainter::DrawControlCaption(CDC* pDC, CQXPControlView* pControl, CRect rc, const CString& strCaption,
                                          UINT nFormat)
{
    CQXPBarView* pBar = pControl ? pControl->GetParentBar() : NULL;
    CString strText = strCaption;
    // With keyboard cues shown, '&' prefixes are rendered as underlines. Otherwise the accelerator
    // is stripped from the text and DT_NOPREFIX keeps any remaining '&' literal.
    if (IsKeyboardCuesVisible(pBar))
        nFormat &= ~DT_NOPREFIX;
    else {
        StripAccelerator(strText);
        nFormat |= DT_NOPREFIX;
    }
    int nMode = pDC->SetBkMode(TRANSPARENT);
    // Disabled text on an embossed theme is drawn twice. First comes a highlight-coloured copy one
    // pixel down and right, then the normal text over it.
    if (pControl && !IsControlEnabled(pControl) && m_bEmbossedDisabledText) {
        COLORREF clrOld = pDC->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
        CRect rcShadow(rc);
        rcShadow.OffsetRect(1, 1);
        DrawCaptionText(pDC, pControl, rcShadow, strText, nFormat);
        // The caller's colour is restored before the main pass, so the top copy keeps the colour
        // set by the caller.
        pDC->SetTextColor(clrOld);
    }
    DrawCaptionText(pDC, pControl, rc, strText, nFormat);
    pDC->SetBkMode(nMode);
}

// Vertical captions have no prefix processing: the stripped text is drawn.
static void DrawVerticalCaption(CQXPThemePainter* pPaint, CDC* pDC, CQXPControlView* pControl, int x, int y,
                                const CString& strStripped)
{
    int nMode = pDC->SetBkMode(TRANSPARENT);
    // This is the same two-pass emboss as DrawControlCaption, offset by (1,1), for text drawn
    // along the vertical axis.
    if (pControl && !IsControlEnabled(pControl) && pPaint->m_bEmbossedDisabledText) {
        COLORREF clrOld = pDC->SetTextColor(pPaint->GetColor(COLOR_BTNHIGHLIGHT));
        DrawVerticalText(pDC, x + 1, y + 1, strStripped);
        pDC->SetTextColor(clrOld);
    }
    DrawVerticalText(pDC, x, y, strStripped);
    pDC->SetBkMode(nMode);
}

static int FontHeight(CDC* pDC)
{
    TEXTMETRICA tm;
    // This returns 0 when the text metrics can't be read, which shifts vertical text placement by
    // the full rect width.
    return ::GetTextMetricsA(pDC->GetSafeHdc(), &tm) ? tm.tmHeight : 0;
}

CSize CQXPThemePainter::DrawControlText(CDC* pDC, CQXPControlView* pControl, CRect rcText, BOOL bDraw, BOOL bVert,
                                        BOOL bCentered, BOOL bTriangled)
{
    CString strCaption = pControl->GetCaption();
    CString strStripped = strCaption;
    StripAccelerator(strStripped);
    CSize szText = TextSize(pDC, strStripped);

    // The measuring pass returns the stripped text size, plus 8 (tight spacing) or 10 for a
    // drop-down triangle. On vertical bars the size is swapped, so cx is the cross-bar extent.
    if (!bDraw) {
        CSize sz = szText;
        if (bTriangled)
            sz.cx += m_bTightCaptionSpacing ? 8 : 10;
        return bVert ? CSize(sz.cy, sz.cx) : sz;
    }

    // t is the drawn run: the text plus 5 for the glyph, which sits at left + t. For example,
    // 40-pixel text with a triangle, centred in a 100-wide rect, gives left += (100 - 45) / 2 =
    // 27.
    int t = szText.cx + (bTriangled ? 5 : 0);
    if (!bVert) {
        CRect rc(rcText);
        if (bCentered)
            rc.left += (rc.Width() - t) / 2;
        // The unstripped caption is passed so DrawControlCaption can decide between underlined
        // prefixes and stripped text.
        DrawControlCaption(pDC, pControl, rc, strCaption, DT_SINGLELINE | DT_VCENTER);
        if (bTriangled)
            DrawDropDownGlyph(pDC, pControl, CPoint(rc.left + t, (rc.top + rc.bottom) / 2), pControl->GetSelected(),
                              pControl->GetPopped(), IsControlEnabled(pControl), FALSE);
    } else {
        int nHeight = FontHeight(pDC);
        // Vertical text is centred across the rect from its right edge. For example, a 24-wide
        // rect and a 16-pixel font give x = right - (24 - 16 + 1) / 2 = right - 4.
        int x = rcText.right - (rcText.Width() - nHeight + 1) / 2;
        int y = rcText.top;
        if (bCentered)
            y += (rcText.Height() - t + 1) / 2;
        DrawVerticalCaption(this, pDC, pControl, x, y, strStripped);
        if (bTriangled)
            DrawDropDownGlyph(pDC, pControl, CPoint((rcText.left + rcText.right) / 2, y + t - 1),
                              pControl->GetSelected(), pControl->GetPopped(), IsControlEnabled(pControl), TRUE);
    }
    // The drawing pass returns an empty size; only the measuring pass reports an extent.
    return CSize(0, 0);
}

CSize CQXPThemePainter::DrawControlText2Lines(CDC* pDC, CQXPControlView* pControl, CRect rcText, BOOL bDraw,
                                              BOOL bVert, BOOL bTriangled)
{
    CString strCaption = pControl->GetCaption();
    CString strLine1, strLine2;
    // Without m_bSplitCaption the whole caption goes on the first line, and the second line stays
    // empty.
    if (m_bSplitCaption)
        SplitCaption(strCaption, strLine1, strLine2);
    else
        strLine1 = strCaption;
    CString strPlain1 = strLine1, strPlain2 = strLine2;
    StripAccelerator(strPlain1);
    StripAccelerator(strPlain2);
    int w1 = TextSize(pDC, strPlain1).cx;
    int w2 = TextSize(pDC, strPlain2).cx;

    if (!bDraw) {
        // The cross size is fixed at 24. The run is the wider of the two lines, with 8 added to
        // the second line for the arrow. For example, w1 = 50 and w2 = 30 with a triangle give
        // max(50, 38) = 50.
        int w = max(w1, w2 + (bTriangled ? 8 : 0));
        return bVert ? CSize(24, w) : CSize(w, 24);
    }

    int nHeight = FontHeight(pDC);
    if (!bVert) {
        // mid splits the rect into two bands. The first line's band reaches mid + 1 so both bands
        // share the middle row.
        int mid = (rcText.top + rcText.bottom) / 2;
        DrawControlCaption(pDC, pControl, CRect(rcText.left, rcText.top, rcText.right, mid + 1), strLine1,
                           DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        // The second line is centred together with 9 pixels for the arrow, so that line and glyph
        // are centred as one unit.
        int x2 = rcText.left + (rcText.Width() - (w2 + (bTriangled ? 9 : 0))) / 2;
        if (!strLine2.IsEmpty())
            DrawControlCaption(pDC, pControl, CRect(x2, mid, rcText.right, rcText.bottom), strLine2,
                               DT_SINGLELINE | DT_VCENTER);
        if (bTriangled) {
            int y = (mid + rcText.bottom) / 2;
            // With no second line, the arrow is centred in the lower band. Otherwise it sits 5
            // pixels past the end of the second line.
            CPoint pt = strLine2.IsEmpty() ? CPoint((rcText.left + rcText.right) / 2 - 1, y) : CPoint(x2 + w2 + 5, y);
            DrawDropDownGlyph(pDC, pControl, pt, pControl->GetSelected(), pControl->GetPopped(),
                              IsControlEnabled(pControl), FALSE);
        }
    } else {
        int mx = (rcText.left + rcText.right) / 2;
        // Vertically, the first line goes in the right half (right - 1 down to mx) and the second
        // in the left half. Each line is centred across its half by font height and along the rect
        // by its width.
        int x1 = (rcText.right - 1) - (rcText.right - 1 - mx - nHeight + 1) / 2;
        int y1 = rcText.top + (rcText.Height() - w1 + 1) / 2;
        DrawVerticalCaption(this, pDC, pControl, x1, y1, strPlain1);
        // As in the measuring pass, the second line's run includes 8 for the arrow, so y2 centres
        // text and glyph together.
        int t2 = w2 + (bTriangled ? 8 : 0);
        int x2 = (mx + 1) - (mx + 1 - nHeight - (rcText.left + 1) + 1) / 2;
        int y2 = rcText.top + (rcText.Height() - t2 + 1) / 2;
        if (!strPlain2.IsEmpty())
            DrawVerticalCaption(this, pDC, pControl, x2, y2, strPlain2);
        if (bTriangled)
            DrawDropDownGlyph(pDC, pControl, CPoint((rcText.left + 1 + mx + 1) / 2 - 2, y2 + t2 - 4),
                              pControl->GetSelected(), pControl->GetPopped(), IsControlEnabled(pControl), TRUE);
    }
    return CSize(0, 0);
}

CSize CQXPThemePainter::DrawButtonCaption(CDC* pDC, CQXPControlView* pControl, CRect rcButton, BOOL bDraw,
                                          BOOL bTriangled, int nButtonWidth, int nButtonHeight, BOOL bHasIcon)
{
    BOOL bVert = IsVerticalBar(pControl->GetParentBar());
    // The caption is always measured first, in the bar's orientation, so w and h are already
    // swapped on vertical bars.
    CSize szText = DrawControlText(pDC, pControl, CRect(0, 0, 0, 0), FALSE, bVert, FALSE, bTriangled);
    int w = szText.cx, h = szText.cy;
    CRect rc(rcButton);
    if (bVert) {
        if (bHasIcon) {
            // On vertical bars the caption goes below the icon. The size is at least the button
            // width across, and the caption plus button width plus 3 along the bar.
            rc.top += nButtonHeight;
            if (bDraw)
                DrawControlText(pDC, pControl, rc, TRUE, TRUE, FALSE, bTriangled);
            return CSize(max(nButtonWidth, w + 6), h + nButtonWidth + 3);
        }
        if (bDraw)
            DrawControlText(pDC, pControl, rc, TRUE, TRUE, TRUE, bTriangled);
        return CSize(max(nButtonWidth, w + 6), h + 8);
    }
    if (bHasIcon) {
        // The caption starts right of the icon, one pixel inside it unless tight spacing is on.
        // For example, a 22-pixel button with 40-pixel text and no tight spacing measures 22 + 40
        // + 3 = 65 wide.
        rc.left += nButtonWidth - (m_bTightCaptionSpacing ? 0 : 1);
        if (bDraw)
            DrawControlText(pDC, pControl, rc, TRUE, FALSE, FALSE, bTriangled);
        return CSize(nButtonWidth + w + 3 + (m_bTightCaptionSpacing ? 1 : 0), max(nButtonHeight, h + 6));
    }
    if (bDraw)
        DrawControlText(pDC, pControl, rc, TRUE, FALSE, TRUE, bTriangled);
    // With no icon the caption is centred with 4 pixels either side, and the height is at least
    // the button height.
    return CSize(w + 8, max(nButtonHeight, h + 6));
}

// ---------------------------------------------------------------------------
// Sizes.

CSize CQXPThemePainter::ApplyCustomSize(CSize sz, CQXPControlView* pControl)
{
    int nWidth = pControl->GetWidth();
    int nHeight = pControl->GetHeight();
    // Only positive sizes override the measured ones. On a vertical bar the control is turned, so
    // its width sets cy and its height sets cx.
    if (IsVerticalBar(pControl->GetParentBar())) {
        if (nWidth > 0)
            sz.cy = nWidth;
        if (nHeight > 0)
            sz.cx = nHeight;
    } else {
        if (nWidth > 0)
            sz.cx = nWidth;
        if (nHeight > 0)
            sz.cy = nHeight;
    }
    return sz;
}

CSize CQXPThemePainter::GetControlIconSize(CQXPControlView* pControl)
{
    CQXPBarView* pBar = pControl->GetParentBar();
    if (!pBar)
        return GetAutoIconSize(FALSE);
    // Large icons are used only for the caption-below style off popups. Without a parent bar the
    // automatic small icon size is used.
    if (pControl->GetStyle() == qxpButtonIconAndCaptionBelow && !IsPopupBar(pBar))
        return pBar->GetLargeIconSize();
    return pBar->GetIconSize();
}

int CQXPThemePainter::GetLargeCaptionHeight() const
{
    // For example, m_nTextHeight = 16 with no fixed height gives 2 * max(19, 22) - 17 = 27. With a
    // fixed control height it gives 2 * 16 - 17 = 15.
    if (m_nFixedControlHeight > 0)
        return 2 * m_nTextHeight - 17;
    return 2 * max(m_nTextHeight + 3, 22) - 17;
}

CQXPIconImage* CQXPThemePainter::GetShownImage(CQXPControlView* pControl, CSize szIcon)
{
    if (!pControl->IsImageVisible())
        return NULL;
    // The image is chosen by the icon width. NULL means no icon is drawn, and the caller lays the
    // control out as text only.
    return pControl->GetImage(szIcon.cx);
}

// The drawn height of an icon: the icon width scaled by the image's aspect.
static int DrawnIconHeight(CQXPIconImage* pImage, CSize szIcon)
{
    CSize szImage = qxpimage::Extent(pImage);
    // A zero or negative image width falls back to the icon height, which keeps the division below
    // from dividing by zero.
    if (szImage.cx <= 0)
        return szIcon.cy;
    // For example, a 16-wide icon slot and a 32x24 image give 16 * 24 / 32 = 12.
    return szIcon.cx * szImage.cy / szImage.cx;
}

// ---------------------------------------------------------------------------
// Controls on toolbars, menu bars and floating bars.

CSize CQXPThemePainter::DrawControlToolBarParent(CDC* pDC, CQXPControlView* pControl, BOOL bDraw)
{
    CQXPBarView* pBar = pControl->GetParentBar();
    BOOL bVert = IsVerticalBar(pBar);
    // The font is selected for both passes, so every measurement below is taken in the font the
    // control is drawn with.
    ScopedFont font(pDC, GetCommandFont(pBar, pControl->IsDefaultItem()));
    // The measuring pass lays out against an empty rect, and its drawing offsets are unused.
    CRect rc = bDraw ? pControl->GetRect() : CRect(0, 0, 0, 0);

    CSize szIcon = GetControlIconSize(pControl);
    CSize szButton = pBar ? pBar->GetButtonSize() : CSize(22, 22);
    CQXPIconImage* pImage = GetShownImage(pControl, szIcon);
    BOOL bHasIcon = pImage != NULL;
    int nType = pControl->GetType();

    // Check boxes and radio buttons are handled before any background is painted. They get no
    // button background, and their size skips ApplyCustomSize.
    if (nType == qxpControlCheckBox || nType == qxpControlRadioButton)
        return DrawToolBarCheckOrRadio(pDC, pControl, bDraw, bVert);

    if (bDraw) {
        // A split button draws its own two-part frame in place of the ordinary control background.
        if (nType == qxpControlSplitButtonPopup)
            DrawSplitButtonFrame(pDC, pControl, rc);
        else if (!pControl->IsCustomBackground())
            DrawControlBackground(pDC, pControl);
        pDC->SetTextColor(GetControlTextColor(pControl));
    }

    CSize sz;
    // The layout is chosen in priority order: the caption-below style wins, then bars showing text
    // below icons (only when an icon is shown), then the ordinary side-by-side layout.
    if (pControl->GetStyle() == qxpButtonIconAndCaptionBelow)
        sz = DrawLargeButton(pDC, pControl, rc, bDraw, bVert, bHasIcon, szIcon, pImage);
    else if (pBar && pBar->IsTextBelowIcons() && bHasIcon)
        sz = DrawTextBelowIcon(pDC, pControl, rc, bDraw, szIcon, szButton, pImage);
    else
        sz = DrawNormalLayout(pDC, pControl, rc, bDraw, bVert, bHasIcon, szIcon, szButton, pImage);
    // Positive custom width and height from the control replace the measured extent of any of the
    // three layouts.
    return ApplyCustomSize(sz, pControl);
}

CSize CQXPThemePainter::DrawToolBarCheckOrRadio(CDC* pDC, CQXPControlView* pControl, BOOL bDraw, BOOL bVert)
{
    BOOL bRadio = pControl->GetType() == qxpControlRadioButton;
    CQXPBarView* pBar = pControl->GetParentBar();
    CSize szButton = pBar ? pBar->GetButtonSize() : CSize(22, 22);
    int nSelected = pControl->GetSelected();
    BOOL bPressed = pControl->GetPressed();
    int nChecked = pControl->GetChecked();
    BOOL bEnabled = IsControlEnabled(pControl);
    // The mark's size comes from calling the mark painter in measuring mode with an empty rect.
    CSize szMark = bRadio ? DrawRadioButtonMark(pDC, CRect(), FALSE, nSelected, bPressed, nChecked, bEnabled)
                          : DrawCheckBoxMark(pDC, CRect(), FALSE, nSelected, bPressed, nChecked, bEnabled);

    if (!bDraw) {
        // The caption is measured as an icon-less button at the bar's button size. The mark and a
        // 5-pixel gap are then added along the bar's direction.
        CSize szCaption =
            DrawButtonCaption(pDC, pControl, CRect(0, 0, 0, 0), FALSE, FALSE, szButton.cx, szButton.cy, FALSE);
        if (bVert)
            return CSize(szCaption.cx, szCaption.cy + szMark.cy + 5);
        return CSize(szCaption.cx + szMark.cx + 5, szCaption.cy);
    }

    CRect rc = pControl->GetRect();
    pDC->SetTextColor(GetControlTextColor(pControl));
    CRect rcMark, rcCaption(rc);
    if (!bVert) {
        // The mark is centred across the control, 3 pixels in from the leading edge. The caption
        // begins after the mark plus 5.
        int y = (rc.top + rc.bottom - szMark.cy) / 2;
        rcMark = CRect(CPoint(rc.left + 3, y), szMark);
        rcCaption.left = rc.left + szMark.cx + 5;
    } else {
        int x = (rc.left + rc.right) / 2 - szMark.cx / 2;
        rcMark = CRect(CPoint(x, rc.top + 3), szMark);
        rcCaption.top = rc.top + szMark.cy + 5;
    }
    if (bRadio)
        DrawRadioButtonMark(pDC, rcMark, TRUE, nSelected, bPressed, nChecked, bEnabled);
    else
        DrawCheckBoxMark(pDC, rcMark, TRUE, nSelected, bPressed, nChecked, bEnabled);
    DrawButtonCaption(pDC, pControl, rcCaption, TRUE, FALSE, szButton.cx, szButton.cy, FALSE);
    // Selection states 2 and 3 get a focus rectangle around the caption. DrawFocusRect's result
    // depends on the text and background colours, so both are set first.
    if (nSelected == 2 || nSelected == 3) {
        pDC->SetTextColor(GetColor(COLOR_BTNTEXT));
        pDC->SetBkColor(GetColor(COLOR_BTNFACE));
        pDC->DrawFocusRect(rcCaption);
    }
    return CSize(0, 0);
}

CSize CQXPThemePainter::DrawLargeButton(CDC* pDC, CQXPControlView* pControl, CRect rc, BOOL bDraw, BOOL bVert,
                                        BOOL bHasIcon, CSize szIcon, CQXPIconImage* pImage)
{
    // S is the minimum length of the button across its caption. For example, a text height of 16
    // gives R = 22 and S = max(41, 42) = 42.
    int R = max(m_nTextHeight, 22);
    int S = max(2 * R - 3, 42);
    int nBand = GetLargeCaptionHeight();
    // Q is the extent along the icon-then-caption axis. A fixed control height triples it.
    // Otherwise, a 32-pixel icon with a 27-pixel band gives 32 + 27 + 7 = 66.
    int Q = m_nFixedControlHeight > 0 ? 3 * m_nFixedControlHeight : szIcon.cy + nBand + 7;
    BOOL bArrow = pControl->HasLargeDropDown();

    if (bDraw) {
        if (bHasIcon) {
            // Horizontally the icon is centred 3 pixels below the top. Vertically it sits 4 pixels
            // past the caption band, centred along the bar.
            CPoint pt = !bVert ? CPoint(rc.CenterPoint().x - szIcon.cx / 2, rc.top + 3)
                               : CPoint(rc.left + nBand + 4, rc.CenterPoint().y - szIcon.cy / 2);
            DrawImage(pDC, pt, szIcon, pImage, pControl->GetSelected(), pControl->GetPressed(),
                      IsControlEnabled(pControl), pControl->GetChecked(), pControl->GetPopped());
        }
        // The caption band is the bottom strip, ending a pixel above the bottom, on horizontal
        // bars. On vertical bars it is the left strip.
        CRect rcBand = !bVert ? CRect(rc.left, rc.bottom - 1 - nBand, rc.right, rc.bottom - 1)
                              : CRect(rc.left, rc.top, rc.left + nBand, rc.bottom);
        DrawControlText2Lines(pDC, pControl, rcBand, TRUE, bVert, bArrow);
        return CSize(0, 0);
    }
    CSize szCaption = DrawControlText2Lines(pDC, pControl, CRect(0, 0, 0, 0), FALSE, bVert, bArrow);
    // The caption width gains 5 pixels (6 on vertical bars) and is never narrower than S.
    if (!bVert)
        return CSize(max(S, (int)szCaption.cx + 5), Q);
    return CSize(Q, max(S, (int)szCaption.cy + 6));
}

CSize CQXPThemePainter::DrawTextBelowIcon(CDC* pDC, CQXPControlView* pControl, CRect rc, BOOL bDraw, CSize szIcon,
                                          CSize szButton, CQXPIconImage* pImage)
{
    // The regular or bold font is selected here, in place of the command font chosen by the
    // caller.
    ScopedFont font(pDC, pControl->IsDefaultItem() ? &m_fontRegularBold : &m_fontRegular);
    int nType = pControl->GetType();
    BOOL bArrow = nType == qxpControlPopup;
    if (bDraw) {
        // A split button's drop-down part is taken off the right, so icon and text centre over the
        // command part only.
        if (nType == qxpControlSplitButtonPopup)
            rc.right -= m_nSplitButtonDropDownWidth;
        DrawImage(pDC, CPoint(rc.CenterPoint().x - szIcon.cx / 2, rc.top + 4), szIcon, pImage,
                  pControl->GetSelected(), pControl->GetPressed(), IsControlEnabled(pControl),
                  pControl->GetChecked(), pControl->GetPopped());
        // The text starts 4 pixels above the bottom of a button-height band that holds the icon.
        DrawControlText(pDC, pControl, CRect(rc.left, rc.top + szButton.cy - 4, rc.right, rc.bottom), TRUE, FALSE,
                        TRUE, bArrow);
        return CSize(0, 0);
    }
    CSize szText = DrawControlText(pDC, pControl, CRect(0, 0, 0, 0), FALSE, FALSE, TRUE, bArrow);
    // For example, a 22x22 button with 30x16 text gives h = 38 and w = max(22, 40) = 40. The
    // result, max(40, 38) by 38, is kept at least square.
    int h = szButton.cy + szText.cy;
    int w = max((int)szButton.cx, (int)szText.cx + 10);
    if (nType == qxpControlSplitButtonPopup)
        w += 11;
    return CSize(max(w, h), h);
}

CSize CQXPThemePainter::DrawNormalLayout(CDC* pDC, CQXPControlView* pControl, CRect rc, BOOL bDraw, BOOL bVert,
                                         BOOL bHasIcon, CSize szIcon, CSize szButton, CQXPIconImage* pImage)
{
    int nType = pControl->GetType();
    BOOL bCaption = pControl->IsCaptionVisible();
    CQXPBarView* pBar = pControl->GetParentBar();
    int nBarType = BarType(pBar);

    if (bDraw && bHasIcon) {
        int h = DrawnIconHeight(pImage, szIcon);
        CPoint c = rc.CenterPoint();
        CPoint pt = !bVert ? CPoint(rc.left + 3, c.y - h / 2) : CPoint(c.x - szIcon.cx / 2, rc.top + 3);
        // Split buttons and captionless popups keep the icon at the left, leaving room on the
        // right for the drop-down. Captionless buttons centre it both ways.
        if (nType == qxpControlSplitButtonPopup || (nType == qxpControlPopup && !bCaption))
            pt.x = rc.left + 3;
        else if ((nType == qxpControlButton || nType == qxpControlButtonPopup) && !bCaption)
            pt = CPoint(c.x - szIcon.cx / 2, c.y - h / 2);
        // On a composited frame the icon keeps its alpha: the image is
        // drawn composited there, and only there.
        pImage->m_bDrawComposited = pControl->IntersectsBarRect();
        DrawImage(pDC, pt, CSize(szIcon.cx, h), pImage, pControl->GetSelected(), pControl->GetPressed(),
                  IsControlEnabled(pControl), pControl->GetChecked(), pControl->GetPopped());
        pImage->m_bDrawComposited = FALSE;
    }

    switch (nType) {
    case qxpControlPopup:
        // An icon with a caption lays out like a button. A drop-down triangle is added everywhere
        // except on menu bars.
        if (bHasIcon && bCaption)
            return DrawButtonCaption(pDC, pControl, rc, bDraw, nBarType != qxpBarTypeMenuBar, szButton.cx,
                                     szButton.cy, TRUE);
        if (bHasIcon) {
            if (bDraw) {
                int cy = rc.CenterPoint().y;
                // This draws a small triangle, 4 pixels wide and 2 high, about 7 pixels in from
                // the right edge.
                DrawTriangle(pDC, CPoint(rc.right - 9, cy - 1), CPoint(rc.right - 5, cy - 1),
                             CPoint(rc.right - 7, cy + 1), pDC->GetTextColor());
            }
            // The size is square on the button height, plus 7 pixels for the arrow.
            return CSize(szButton.cy + 7, szButton.cy);
        }
        {
            // The measuring pass always reserves the arrow's room. The drawing pass draws the
            // arrow only off menu bars.
            BOOL bArrow = bDraw ? nBarType != qxpBarTypeMenuBar : TRUE;
            CSize sz = DrawControlText(pDC, pControl, rc, bDraw, bVert, TRUE, bArrow);
            return CSize(sz.cx + 6, sz.cy + 6);
        }

    case qxpControlSplitButtonPopup: {
        // Without an icon the command part is sized as 22x22, whatever the bar's button size.
        if (!bHasIcon)
            szButton = CSize(22, 22);
        if (!bCaption)
            return CSize(szButton.cx + m_nSplitButtonDropDownWidth, szButton.cy);
        CRect rcCaption(rc);
        // The caption is laid out in the command part only, and the drop-down width is added back
        // to the result. For example, a 65-wide caption with a 12-wide drop-down measures 77.
        rcCaption.right -= m_nSplitButtonDropDownWidth;
        CSize sz = DrawButtonCaption(pDC, pControl, rcCaption, bDraw, FALSE, szButton.cx, szButton.cy, bHasIcon);
        return CSize(sz.cx + m_nSplitButtonDropDownWidth, sz.cy);
    }

    case qxpControlButton:
    case qxpControlButtonPopup:
    case qxpControlLabel:
    case qxpControlGallery:
        if (!bCaption)
            return szButton;
        // Without an icon, 22 is passed as the button width. It matters only on vertical bars, as
        // the minimum cross size.
        return DrawButtonCaption(pDC, pControl, rc, bDraw, FALSE, bHasIcon ? szButton.cx : 22, szButton.cy,
                                 bHasIcon);

    // Any other control type measures as nothing and draws only its icon.
    default:
        return CSize(0, 0);
    }
}

CRect CQXPThemePainter::GetSplitCommandRect(CQXPControlView* pButton)
{
    CRect rc = pButton->GetRect();
    CQXPBarView* pBar = pButton->GetParentBar();
    // The command part excludes the popup arrow column on popups. For the caption-below style it
    // excludes the caption band. Elsewhere it excludes the drop-down plus one pixel.
    if (IsPopupBar(pBar)) {
        rc.right -= m_nSplitButtonPopupWidth;
    } else if (pButton->GetStyle() == qxpButtonIconAndCaptionBelow) {
        if (IsVerticalBar(pBar))
            rc.left += GetLargeCaptionHeight();
        else
            rc.bottom -= GetLargeCaptionHeight();
    } else {
        rc.right -= m_nSplitButtonDropDownWidth + 1;
    }
    return rc;
}

// ---------------------------------------------------------------------------
// Edit and combo-box controls.

CSize CQXPThemePainter::DrawControlEdit(CDC* pDC, CQXPControlView* pControl, BOOL bDraw)
{
    return LayoutEditOrCombo(pDC, pControl, bDraw, FALSE);
}

CSize CQXPThemePainter::DrawControlComboBox(CDC* pDC, CQXPControlView* pControl, BOOL bDraw)
{
    return LayoutEditOrCombo(pDC, pControl, bDraw, TRUE);
}

CSize CQXPThemePainter::LayoutEditOrCombo(CDC* pDC, CQXPControlView* pControl, BOOL bDraw, BOOL bCombo)
{
    CQXPBarView* pBar = pControl->GetParentBar();
    BOOL bPopup = IsPopupBar(pBar);
    CSize szIcon = GetControlIconSize(pControl);
    CQXPIconImage* pImage = GetShownImage(pControl, szIcon);

    if (bDraw) {
        // On a popup the item's caption and icon column are drawn by the menu-item layout. The
        // field itself is not drawn here.
        if (bPopup) {
            DrawControlPopupParent(pDC, pControl, TRUE);
            return CSize(0, 0);
        }
        CRect rc = pControl->GetRect();
        // The caption begins 2 pixels in, or 6 pixels past an icon that is centred vertically 3
        // pixels from the left.
        int nCaptionLeft = rc.left + 2;
        if (pImage) {
            int h = DrawnIconHeight(pImage, szIcon);
            DrawImage(pDC, CPoint(rc.left + 3, (rc.top + rc.bottom) / 2 - h / 2), CSize(szIcon.cx, h), pImage, FALSE,
                      FALSE, IsControlEnabled(pControl), FALSE, FALSE);
            nCaptionLeft = rc.left + szIcon.cx + 6;
        }
        if (pControl->IsCaptionVisible()) {
            ScopedFont font(pDC, &m_fontRegular);
            pDC->SetTextColor(GetRectangleTextColor(0, FALSE, IsControlEnabled(pControl), 0, FALSE, BarType(pBar),
                                                    BarPosition(pBar)));
            DrawControlText(pDC, pControl, CRect(nCaptionLeft, rc.top, rc.right, rc.bottom), TRUE, FALSE, FALSE,
                            FALSE);
        }
        return CSize(0, 0);
    }

    // Height.
    int nHeight;
    int nButtonWidth = 0;
    if (m_nFixedControlHeight > 0) {
        nHeight = m_nFixedControlHeight;
    } else {
        // The height is the icon font's space height plus 7. A combo box is at least 20 high: a
        // space height of 12 gives 20, and 15 gives 22.
        int nSpace = SpaceHeight((HFONT)m_fontIcon.GetSafeHandle());
        if (!bCombo)
            nHeight = nSpace + 7;
        else
            nHeight = nSpace >= 13 ? nSpace + 7 : 20;
    }
    if (bCombo) {
        // The combo button is 9/14 of the height, plus one, with a minimum of 15. For example,
        // height 22 gives MulDiv = 14, so 15; height 28 gives 18, so 19.
        int n = MulDiv(nHeight, 9, 14);
        nButtonWidth = n >= 14 ? n + 1 : 15;
    }
    BOOL bCaption = pControl->IsCaptionVisible();
    // A visible caption in the regular font can only raise the height, and only when no fixed
    // height is set.
    if (bCaption && m_nFixedControlHeight == 0) {
        int h = SpaceHeight((HFONT)m_fontRegular.GetSafeHandle()) + 7;
        if (h >= nHeight)
            nHeight = h;
    }

    // Width and the label.
    CString strCaption = pControl->GetCaption();
    StripAccelerator(strCaption);
    int nCaptionWidth = 0;
    // With no DC the caption width counts as 0.
    if (pDC) {
        ScopedFont font(pDC, &m_fontRegular);
        nCaptionWidth = TextSize(pDC, strCaption).cx;
    }
    int nLabel, nWidth;
    // On popups the label spans the icon column, the margin, the caption and 5 more. The field
    // width is added to the column.
    if (bPopup) {
        int nColumn = GetSplitDropDownWidth(pBar);
        nLabel = nColumn + m_nPopupMargin + nCaptionWidth + 5;
        nWidth = nColumn + pControl->GetWidth();
    } else {
        nLabel = 0;
        // An icon adds its width plus 4 to the label and raises the height to the bar's button
        // height.
        if (pImage) {
            nLabel = szIcon.cx + 4;
            int nButtonHeight = pBar ? pBar->GetButtonSize().cy : 22;
            if (nButtonHeight >= nHeight)
                nHeight = nButtonHeight;
        }
        if (bCaption)
            nLabel += nCaptionWidth + 5;
        nWidth = pControl->GetWidth();
    }

    CQXPControlView::EditLayout* pLayout = pControl->GetEditLayout();
    if (pLayout) {
        // bLayoutChanged is only ever set here, never cleared. It is set when the label width, or
        // a combo's button width, differs from the stored one.
        if (pLayout->nLabelWidth != nLabel || (bCombo && pLayout->nButtonWidth != nButtonWidth))
            pLayout->bLayoutChanged = TRUE;
        pLayout->nLabelWidth = nLabel;
        if (bCombo)
            pLayout->nButtonWidth = nButtonWidth;
    }
    return CSize(nWidth, nHeight);
}

// ---------------------------------------------------------------------------
// Menu items.

int CQXPThemePainter::GetPopupItemIconColumn(CQXPControlView* pControl, CQXPBarView* pBar)
{
    // Labels get no icon column unless m_bLabelIconColumn is set. Double-column bars double the
    // width.
    if (pControl->GetType() == qxpControlLabel && !m_bLabelIconColumn)
        return 0;
    CSize szIcon = pBar ? pBar->GetIconSize() : GetAutoIconSize(FALSE);
    int nColumn = GetPopupIconColumnSize(szIcon).cx;
    if (pBar && pBar->IsDoubleIconColumn())
        nColumn *= 2;
    return nColumn;
}

CSize CQXPThemePainter::DrawControlPopupParent(CDC* pDC, CQXPControlView* pControl, BOOL bDraw)
{
    return LayoutPopupItem(pDC, pControl, bDraw);
}

CSize CQXPThemePainter::LayoutPopupItem(CDC* pDC, CQXPControlView* pControl, BOOL bDraw)
{
    CQXPBarView* pBar = pControl->GetParentBar();
    CSize szIcon = pBar ? pBar->GetIconSize() : GetAutoIconSize(FALSE);
    // szColumn supplies the default item height. nColumn can be 0 for labels, moving the text to
    // the left margin.
    CSize szColumn = GetPopupIconColumnSize(szIcon);
    int nColumn = GetPopupItemIconColumn(pControl, pBar);
    CRect rc = bDraw ? pControl->GetRect() : CRect(0, 0, 0, 0);

    BOOL bBold = pControl->IsDefaultItem();
    ScopedFont font(pDC, GetCommandFont(pBar, bBold));
    if (bDraw)
        pDC->SetTextColor(GetControlTextColor(pControl));

    CString strCaption = pControl->GetCaption();
    CString strStripped = strCaption;
    StripAccelerator(strStripped);
    int nCaptionWidth = TextSize(pDC, strStripped).cx;

    CRect rcText(rc.left + m_nPopupMargin + nColumn, rc.top, rc.right, rc.bottom);
    // Shortcut text is right-aligned, ending 19 pixels from the right, which leaves room for a
    // submenu arrow.
    CRect rcShortcut(rc.left + nColumn + 8, rc.top, rc.right - 19, rc.bottom);
    int nShortcutWidth = 0;
    CString strShortcut = pControl->GetShortcutText();
    // Only buttons with non-empty shortcut text reserve shortcut room. The caption area then loses
    // the shortcut width plus 19.
    if (pControl->GetType() == qxpControlButton && !strShortcut.IsEmpty()) {
        nShortcutWidth = TextSize(pDC, strShortcut).cx;
        rcText.right -= nShortcutWidth + 19;
        if (bDraw) {
            int nMode = pDC->SetBkMode(TRANSPARENT);
            if (!IsControlEnabled(pControl) && m_bEmbossedDisabledText) {
                COLORREF clrOld = pDC->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
                CRect r(rcShortcut);
                r.OffsetRect(1, 1);
                pDC->DrawText(strShortcut, r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
                pDC->SetTextColor(clrOld);
            }
            pDC->DrawText(strShortcut, rcShortcut, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
            pDC->SetBkMode(nMode);
        }
    }

    CString strDescription = pControl->GetDescription();
    // Positive control sizes win. Otherwise, for example, margin 10, column 24, caption 60 and
    // shortcut 40 give 10 + 24 + 60 + 40 + 32 = 166 wide, with the column's height.
    CSize szRule5(pControl->GetWidth() > 0 ? pControl->GetWidth()
                                           : m_nPopupMargin + nColumn + nCaptionWidth + nShortcutWidth + 32,
                  pControl->GetHeight() > 0 ? pControl->GetHeight() : szColumn.cy);

    if (pControl->GetStyle() == qxpButtonCaptionAndDescription && !strDescription.IsEmpty()) {
        // A two-part item: the caption in bold, the description under it.
        int nCaptionHeight = m_nTextHeight + 10;
        int nDescriptionWidth = TextSize(pDC, strDescription).cx;
        if (bDraw) {
            {
                // A caption wider than the item (the popup capped at a
                // third of the screen) ends with "..." short of the shortcut
                // or the submenu arrow, as a plain caption does; measured in
                // the bold font it is drawn in.
                ScopedFont bold(pDC, &m_fontRegularBold);
                // The bold caption band is the text height plus 10 tall. Its right edge leaves 19
                // pixels, and the shortcut plus 13 when there is one.
                CRect rcCaption(rcText.left, rc.top, rc.right - 19 - (nShortcutWidth > 0 ? nShortcutWidth + 13 : 0),
                                rc.top + nCaptionHeight);
                DrawControlCaption(pDC, pControl, rcCaption, strCaption,
                                   DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
            }
            // The description starts 2 pixels inside the caption band's bottom and word-wraps to
            // 10 pixels from the right.
            CRect rcDescription(rcText.left, rc.top + nCaptionHeight - 2, rc.right - 10, rc.bottom);
            int nMode = pDC->SetBkMode(TRANSPARENT);
            pDC->DrawText(strDescription, rcDescription, DT_WORDBREAK | DT_NOPREFIX);
            pDC->SetBkMode(nMode);
            return CSize(0, 0);
        }
        // The description is wrapped to half its one-line width, at least 1 pixel, and DT_CALCRECT
        // reports the wrapped height.
        CRect rcCalc(0, 0, max(nDescriptionWidth / 2, 1), 0);
        pDC->DrawText(strDescription, rcCalc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        // The width is the larger of the half-width description plus margin, column and 32, and
        // the plain item width.
        int w = max(m_nPopupMargin + nDescriptionWidth / 2 + nColumn + 32, (int)szRule5.cx);
        // The caption's room is measured in its own bold font.
        if (pControl->GetWidth() <= 0) {
            ScopedFont bold(pDC, &m_fontRegularBold);
            w = max(w, m_nPopupMargin + nColumn + (int)TextSize(pDC, strStripped).cx + nShortcutWidth + 32);
        }
        // For example, text height 16 and a 32-pixel wrapped description give 26 + 32 + 20 + 19 =
        // 97, never less than the column height.
        int h = max((int)szColumn.cy, nCaptionHeight + rcCalc.Height() + 20 + 19);
        return CSize(w, h);
    }

    if (bDraw) {
        // An item narrower than its caption (popups are at most a third of
        // the screen wide, and a window list shows whole paths) ends the
        // caption with "..." short of the shortcut, or of the submenu arrow,
        // rather than cutting it through a letter at the item's edge. The
        // room is what the measure above gave the caption.
        CRect rcCaption(rcText);
        // The caption's right edge uses the same 19-pixel and shortcut-plus-13 allowances as the
        // description style.
        rcCaption.right = rc.right - 19 - (nShortcutWidth > 0 ? nShortcutWidth + 13 : 0);
        DrawControlCaption(pDC, pControl, rcCaption, strCaption, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        return CSize(0, 0);
    }
    // The measuring pass of a plain item returns the width and height worked out before the
    // branch.
    return szRule5;
}
