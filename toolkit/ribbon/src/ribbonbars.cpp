// ribbonbars.cpp - CRibbonStyleTheme: split buttons, menu split parts and
// submenu arrows, drop-down glyphs, expand buttons, popup resize grippers
// and tooltips, drawn from the theme's images.
#include <qx/drawing.h>
#include <qx/images.h>
#include <qx/office2007.h>
#include <qx/ribbonpopups.h>
#include <qx/ribbonsystem.h>

// The grey of dividers in popups.
static const COLORREF kRibbonDivider = RGB(197, 197, 197);

// Only an enabled value of exactly 1 counts as enabled; any other value, including other nonzero
// states, reads as disabled to every caller here.
static BOOL IsEnabledControl(const CQXPControlView* pControl) { return pControl->GetEnabled() == 1; }

// The ribbon a control sits on directly (NULL for any other bar).
static CQXPRibbonBar* RibbonOf(CQXPControlView* pControl)
{
    // The dynamic_cast gives NULL for views that are not CQXPControl, and DYNAMIC_DOWNCAST gives
    // NULL when the parent is not itself a CQXPRibbonBar, so controls on popups or other bars get
    // no ribbon.
    CQXPControl* p = dynamic_cast<CQXPControl*>(pControl);
    return p ? DYNAMIC_DOWNCAST(CQXPRibbonBar, p->GetParent()) : NULL;
}

// Yields kThemeImageOnGlass only for a control sitting directly on a ribbon whose rect lies in the
// caption; the flag is passed to DrawThemeImage and tested by MakeOpaqueOnGlass.
int AFXAPI CRibbonStyleTheme::GetGlassFlags(CQXPControlView* pControl)
{
    CQXPRibbonBar* pRibbon = pControl ? RibbonOf(pControl) : NULL;
    return pRibbon && pRibbon->IsRectInCaption(pControl->GetRect()) ? kThemeImageOnGlass : 0;
}

COLORREF CRibbonStyleTheme::GetControlTextColor(CQXPControlView* pControl)
{
    CQXPRibbonBar* pRibbon = pControl ? RibbonOf(pControl) : NULL;
    CQXPControl* p = dynamic_cast<CQXPControl*>(pControl);
    // Controls off any ribbon, and those the ribbon finds inside a group, keep the base theme's
    // colour; only ribbon controls outside groups go on to the rules below.
    if (!pRibbon || pRibbon->FindControlGroup(p))
        return COffice2007Theme::GetControlTextColor(pControl);
    // Collapsed groups' buttons and check or radio controls take the base
    // colour only when disabled; the others in any state but the plain one.
    const int nType = pControl->GetType();
    const BOOL bMarked = dynamic_cast<CQXPRibbonGroupControlPopup*>(p) != NULL || nType == qxpControlCheckBox ||
                         nType == qxpControlRadioButton;
    const BOOL bDisabled = pControl->GetEnabled() != 1;
    // Example: an enabled, checked checkbox is marked and not disabled, so it falls through to the
    // ribbon text colour, while an enabled, checked plain button takes the base colour.
    if (bMarked ? bDisabled
                : (bDisabled || pControl->GetSelected() || pControl->GetPressed() || pControl->GetChecked() ||
                   pControl->GetPopped()))
        return COffice2007Theme::GetControlTextColor(pControl);
    // On the glass caption: white on a maximized frame, else black.
    const BOOL bCaptionControl =
        pRibbon->IsQuickAccessControl(p) || p == (CQXPControl*)pRibbon->GetSystemButton();
    if (bCaptionControl && pRibbon->IsRectInCaption(pControl->GetRect())) {
        CWnd* pSite = pRibbon->GetOwnerSite();
        return pSite && ::IsZoomed(pSite->GetSafeHwnd()) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    // Every other ungrouped ribbon control, and caption controls lying outside the caption, use
    // the theme's ribbon text colour.
    return m_clrRibbonText.GetColor();
}

void CRibbonStyleTheme::DrawSplitButtonFrame(CDC* pDC, CQXPControlView* pButton, CRect rc)
{
    // In a run of grouped controls the split button takes the run's end
    // pieces, whose images have one extra leading state.
    BOOL bStarts = FALSE, bEnds = FALSE;
    const BOOL bGrouped = GetGroupedRun(pButton, &bStarts, &bEnds);
    // The offset shifts both the frame index and the frame count for grouped pieces, so main state
    // 2 becomes frame 3 of 7.
    const int o = bGrouped ? 1 : 0;
    // Only ungrouped buttons with the caption below use the tall images, whose two parts are
    // stacked rather than side by side.
    const BOOL bLarge = !bGrouped && pButton->GetStyle() == qxpButtonIconAndCaptionBelow;
    LPCSTR pszMain = bGrouped ? (bStarts ? "TOOLBARBUTTONSSPECIALSPLITLEFT" : "TOOLBARBUTTONSSPECIALSPLITCENTER")
                     : bLarge ? "TOOLBARBUTTONSSPLIT50"
                              : "TOOLBARBUTTONSSPLIT22";
    LPCSTR pszDrop = bGrouped ? (bEnds ? "TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT"
                                       : "TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER")
                     : bLarge ? "TOOLBARBUTTONSSPLITDROPDOWN50"
                              : "TOOLBARBUTTONSSPLITDROPDOWN22";
    ThemeBitmap* pMain = GetImage(pszMain);
    ThemeBitmap* pDrop = GetImage(pszDrop);
    // If either image is missing, nothing is drawn and there is no fall-back to the base theme.
    if (!pMain || !pDrop)
        return;
    const int E = pButton->GetEnabled(), S = pButton->GetSelected(), P = pButton->GetPressed();
    const BOOL O = pButton->GetPopped();
    const int Ck = pButton->GetChecked();
    const int w = m_nSplitButtonDropDownWidth;
    CRect rcMain, rcDrop;
    if (bLarge) {
        // Large: the drop part is a bottom strip m_metrics.nLargeDropDown high, and the main part
        // fills the space above it.
        rcMain = CRect(rc.left, rc.top, rc.right, rc.bottom - m_metrics.nLargeDropDown);
        rcDrop = CRect(rc.left, rc.bottom - m_metrics.nLargeDropDown, rc.right, rc.bottom);
    } else {
        // Small: the drop part is the rightmost w pixels; with rc.left 0, rc.right 40 and w 12,
        // main spans 0..28 and drop spans 28..40.
        rcMain = CRect(rc.left, rc.top, rc.right - w, rc.bottom);
        rcDrop = CRect(rc.right - w, rc.top, rc.right, rc.bottom);
    }
    // A negative state from either helper leaves that part undrawn, so one half can show while the
    // other stays plain.
    int m = GetSplitMainState(E, S, P, O, Ck), v = GetSplitDropState(E, S, P, O, Ck);
    const int nGlass = GetGlassFlags(pButton);
    if (m >= 0)
        DrawThemeImage(pDC, pszMain, rcMain, m + o, 6 + o, CRect(2, 2, 2, 2), QX_THEME_KEY_COLOR, nGlass);
    if (v >= 0)
        DrawThemeImage(pDC, pszDrop, rcDrop, v + o, 5 + o, CRect(2, 2, 2, 2), QX_THEME_KEY_COLOR, nGlass);
    // The glyph is centred in the drop strip: for rc.right 40 and w 12, x = 40 - 6 - 1 = 33.
    // Enabled state 3 is passed as 0, so DrawDropDownGlyph draws its disabled frame.
    if (!bLarge)
        DrawDropDownGlyph(pDC, pButton, CPoint(rc.right - w / 2 - 1, (rc.top + rc.bottom) / 2), S, O,
                          E == 3 ? 0 : E, FALSE);
}

void CRibbonStyleTheme::DrawDropDownGlyph(CDC* pDC, CQXPControlView* pControl, CPoint pt, int nSelected,
                                          BOOL bPopped, BOOL bEnabled, BOOL bVert)
{
    // Vertical glyphs, and themes without the glyph image, are drawn by the base theme.
    if (bVert || !GetImage("TOOLBARBUTTONDROPDOWNGLYPH")) {
        COffice2007Theme::DrawDropDownGlyph(pDC, pControl, pt, nSelected, bPopped, bEnabled, bVert);
        return;
    }
    // Four frames: 0 normal, 1 selected, 3 disabled.
    int nState = bEnabled ? (nSelected ? 1 : 0) : 3;
    // The destination is a 5 by 4 box around pt, from pt.x - 2 to pt.x + 3 and pt.y - 2 to pt.y +
    // 2.
    DrawThemeImage(pDC, "TOOLBARBUTTONDROPDOWNGLYPH", CRect(pt.x - 2, pt.y - 2, pt.x + 3, pt.y + 2), nState, 4,
                   CRect(0, 0, 0, 0), QX_THEME_KEY_COLOR, GetGlassFlags(pControl));
}

void CRibbonStyleTheme::DrawPopupSplitDivider(CDC* pDC, CQXPControlView* pControl, CRect rc)
{
    const BOOL bEnabled = IsEnabledControl(pControl);
    // Three frames: 0 plain or disabled, 1 hot, 2 hot while its submenu is open.
    int nState = pControl->GetSelected() && bEnabled ? (pControl->GetPopped() ? 2 : 1) : 0;
    // The image covers the item's rightmost m_nSplitButtonPopupWidth pixels; when DrawThemeImage
    // reports failure, the base divider is drawn instead.
    if (!DrawThemeImage(pDC, "MENUSPLITDROPDOWN", CRect(rc.right - m_nSplitButtonPopupWidth, rc.top, rc.right, rc.bottom),
                        nState, 3, CRect(2, 2, 2, 2), QX_THEME_KEY_COLOR))
        COffice2007Theme::DrawPopupSplitDivider(pDC, pControl, rc);
}

void CRibbonStyleTheme::DrawPopupArrow(CDC* pDC, CQXPControlView* pControl, CRect rc)
{
    ThemeBitmap* p = GetImage("MENUPOPUPGLYPH");
    if (!p) {
        COffice2007Theme::DrawPopupArrow(pDC, pControl, rc);
        return;
    }
    // The chosen frame's source size sets the destination, so the arrow keeps its natural size, 14
    // pixels from the right edge and centred vertically; with a row 22 high and a glyph 7 high,
    // the top offset is (22 - 7) / 2 = 7.
    CRect rcSrc = p->GetSource(IsEnabledControl(pControl) ? 0 : 1, 2);
    CPoint pt(rc.right - 14, rc.top + (rc.Height() - rcSrc.Height()) / 2);
    DrawThemeImage(pDC, "MENUPOPUPGLYPH", CRect(pt, rcSrc.Size()), IsEnabledControl(pControl) ? 0 : 1, 2,
                   CRect(0, 0, 0, 0), QX_THEME_KEY_COLOR);
}

CSize CRibbonStyleTheme::DrawExpandButton(CDC* pDC, int nKind, CQXPControlView* pControl, CQXPBarView* pBar,
                                          BOOL bDraw, int nParam1, int nParam2)
{
    // Only toolbar expand buttons with a known bar are themed here; every other kind goes to the
    // base theme.
    if (nKind != qxpExpandToolbar || !pBar)
        return COffice2007Theme::DrawExpandButton(pDC, nKind, pControl, pBar, bDraw, nParam1, nParam2);
    const int nPos = pBar->GetPosition();
    // Bars docked left or right, and popup bars, count as vertical and use the vertical image.
    const BOOL bVert = nPos == qxpBarLeft || nPos == qxpBarRight || nPos == qxpBarPopup;
    LPCSTR pszImage = bVert ? "TOOLBAREXPANDBUTTONVERTICAL" : "TOOLBAREXPANDBUTTONHORIZONTAL";
    if (!GetImage(pszImage))
        return COffice2007Theme::DrawExpandButton(pDC, nKind, pControl, pBar, bDraw, nParam1, nParam2);
    // In a layout pass, or without a DC or control, only the control's rect is set; for a
    // horizontal bar 200 by 24 it becomes (188, 0, 200, 24). The returned size is zero in both
    // passes.
    if (!bDraw || !pDC || !pControl) {
        // The chevron takes the last 12 pixels of the bar (nParam1 x nParam2).
        if (pControl)
            pControl->SetRect(bVert ? CRect(0, nParam2 - 12, nParam1, nParam2)
                                    : CRect(nParam1 - 12, 0, nParam1, nParam2));
        return CSize(0, 0);
    }
    const int S = pControl->GetSelected();
    const BOOL O = pControl->GetPopped();
    CRect rc = pControl->GetRect();
    // Frames: 2 popped, 1 hot, 0 normal; the 3-pixel borders keep their size while the middle
    // stretches.
    DrawThemeImage(pDC, pszImage, rc, O ? 2 : (S ? 1 : 0), 3, CRect(3, 3, 3, 3));
    // The glyph: a shadow one pixel off in colour 20, then in place.
    CPoint c = rc.CenterPoint();
    // The hot text colour applies only while hovered and not popped.
    COLORREF clr = GetColor(S && !O ? qxColorHotText : qxColorBarText);
    // Each glyph is a 5-pixel bar 4 rows above a small downward triangle whose apex sits at y + 1,
    // with y set 2 below centre.
    auto glyph = [&](int dx, int dy, COLORREF clrGlyph) {
        int x = c.x + dx, y = c.y + 2 + dy;
        HorizontalLine(pDC, x - 2, y - 4, x + 2, clrGlyph);
        DrawTriangle(pDC, CPoint(x - 2, y - 1), CPoint(x + 2, y - 1), CPoint(x, y + 1), clrGlyph);
    };
    // The shadow goes one pixel left on vertical bars and one down on horizontal ones; it is drawn
    // first so the real glyph covers it where they overlap.
    if (bVert)
        glyph(-1, 0, GetColor(COLOR_BTNHIGHLIGHT));
    else
        glyph(0, 1, GetColor(COLOR_BTNHIGHLIGHT));
    glyph(0, 0, clr);
    return CSize(0, 0);
}

void CRibbonStyleTheme::DrawPopupResizeGripper(CDC* pDC, CRect rc, int nFlags)
{
    // The face fills the whole gripper rect; if it cannot be drawn, the base theme draws the
    // entire gripper.
    if (!DrawThemeImage(pDC, "POPUPBARRESIZEGRIPPERFACE", rc, 0, 1, CRect(1, 1, 1, 1), QX_THEME_KEY_COLOR)) {
        COffice2007Theme::DrawPopupResizeGripper(pDC, rc, nFlags);
        return;
    }
    // Both ways (a corner): the height grip centred on the bottom edge,
    // else the width grip in the bottom-right corner.
    LPCSTR pszGrip = nFlags == 2 ? "POPUPBARRESIZEGRIPPERHEIGHT" : "POPUPBARRESIZEGRIPPERWIDTH";
    ThemeBitmap* p = GetImage(pszGrip);
    // Without the grip image only the face is left.
    if (!p)
        return;
    CSize sz(p->GetWidth(), p->GetHeight());
    // Example: for rc 0..100 by 0..20 and a 9 by 5 grip, the height grip's top-left is (50 - 4, 20
    // - 5 - 1) = (46, 14); both grips stay one pixel above the bottom edge.
    CRect rcGrip = nFlags == 2 ? CRect(CPoint(rc.CenterPoint().x - sz.cx / 2, rc.bottom - sz.cy - 1), sz)
                               : CRect(CPoint(rc.right - sz.cx - 1, rc.bottom - sz.cy - 1), sz);
    DrawThemeImage(pDC, pszGrip, rcGrip, 0, 1, CRect(0, 0, 0, 0), QX_THEME_KEY_COLOR);
}

CSize CRibbonStyleTheme::DrawCommandBarSeparator(CDC* pDC, CQXPBarView* pBar, CQXPControlView* pControl, BOOL bDraw)
{
    // Separators on non-popup bars are drawn by the base theme.
    if (pBar->GetType() != qxpBarTypePopup)
        return COffice2007Theme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
    // Layout passes only take the size, so a separator reserves 2 by 2 pixels whether or not it is
    // drawn.
    if (bDraw && pDC && pControl) {
        CRect rc = pControl->GetRect();
        if (pControl->IsWrapped()) {
            // Between two columns: one line down the column.
            CRect rcBar = pBar->GetBarClientRect();
            // The column line sits 2 pixels left of the wrapped control and spans the bar's client
            // height, less one pixel at each end.
            VerticalLine(pDC, rc.left - 2, rcBar.top + 1, rcBar.bottom - 1, kRibbonDivider);
        } else {
            // The horizontal divider starts past the icon column plus m_nPopupMargin, so it runs
            // only under the text area; its grey and light lines fill the 2 reserved pixels above
            // the control.
            int x = rc.left - 1 + GetPopupItemIconColumn(pControl, pBar) + m_nPopupMargin;
            HorizontalLine(pDC, x, rc.top - 2, rc.right, kRibbonDivider);
            HorizontalLine(pDC, x, rc.top - 1, rc.right, RGB(245, 245, 245));
        }
    }
    return CSize(2, 2);
}

void CRibbonStyleTheme::FillPopupLabel(CDC* pDC, CRect rc)
{
    // Labels get a solid face with a divider along their bottom row.
    pDC->FillSolidRect(rc, GetColor(qxColorLabelFace));
    HorizontalLine(pDC, rc.left, rc.bottom - 1, rc.right, kRibbonDivider);
}

// ---------------------------------------------------------------------------
// Edit and combo fields

COLORREF CRibbonStyleTheme::GetControlStateColor(CQXPControlView* pControl)
{
    // Order matters: disabled wins over hot, hot fields show the window colour, fields on popups
    // match the popup face, and the rest take the theme's edit colour, or the window colour when
    // that is QX_COLOR_NONE.
    if (!IsEnabledControl(pControl))
        return GetColor(COLOR_BTNFACE);
    if (pControl->GetSelected())
        return GetColor(COLOR_WINDOW);
    CQXPBarView* pBar = pControl->GetParentBar();
    if (pBar && pBar->GetType() == qxpBarTypePopup)
        return GetColor(qxpSlotPopupFace);
    COLORREF clr = m_clrControlEditNormal.GetColor();
    return clr != QX_COLOR_NONE ? clr : GetColor(COLOR_WINDOW);
}

CSize CRibbonStyleTheme::DrawControlComboBox(CDC* pDC, CQXPControlView* pControl, BOOL bDraw)
{
    // Layout passes, a missing DC or a missing combo image leave the whole control to the base
    // theme.
    if (!bDraw || !pDC || !GetImage("TOOLBARBUTTONSCOMBODROPDOWN"))
        return COffice2007Theme::DrawControlComboBox(pDC, pControl, bDraw);
    // The label as every theme draws it; the field and its button here.
    CSize sz = CQXPThemePainter::DrawControlComboBox(pDC, pControl, bDraw);
    CRect rcField = GetFieldRect(pControl);
    CQXPControlView::EditLayout* pLayout = pControl->GetEditLayout();
    // The button width comes from the edit layout and is 15 when there is none or its width is not
    // positive.
    const int nButton = pLayout && pLayout->nButtonWidth > 0 ? pLayout->nButtonWidth : 15;
    CRect rcButton(rcField.right - nButton, rcField.top + 1, rcField.right, rcField.bottom - 1);
    const BOOL bEnabled = IsEnabledControl(pControl);
    const int nSelected = pControl->GetSelected();
    const BOOL bDropped = pControl->IsDroppedDown();
    // Five frames: 4 disabled, 3 dropped, 2 hot, 0 normal; frame 1 is never chosen here.
    const int nPart = !bEnabled ? 4 : (bDropped ? 3 : (nSelected ? 2 : 0));
    pDC->FillSolidRect(rcField, GetControlStateColor(pControl));
    Draw3dRect(pDC, rcField, 53, 53);
    DrawThemeImage(pDC, "TOOLBARBUTTONSCOMBODROPDOWN", rcButton, nPart, 5, CRect(2, 2, 2, 2));
    // Field text runs from 3 pixels inside the left edge up to the button's left edge.
    DrawFieldText(pDC, pControl, CRect(rcField.left + 3, rcField.top + 1, rcButton.left, rcField.bottom - 1), bEnabled);
    DrawDropDownGlyph(pDC, pControl, rcButton.CenterPoint(), nSelected, bDropped, bEnabled, FALSE);
    // Called last, so the finished field and button are what gets made opaque on glass.
    MakeOpaqueOnGlass(pDC, pControl);
    return sz;
}

int AFXAPI CRibbonStyleTheme::GetSpinImageState(BOOL bUp, BOOL bEnabled, int nSelected, int nSpinPressed,
                                                 int nSpinHot)
{
    // The spin image holds 10 frames, 0 to 4 for up and 5 to 9 for down; nHalf is the value
    // nSpinPressed and nSpinHot take for this half, 1 for up and 2 for down.
    const int nFirst = bUp ? 0 : 5;
    const int nHalf = bUp ? 1 : 2;
    if (!bEnabled)
        return nFirst + 4;
    if (!nSelected)
        return nFirst;
    if (nSpinPressed == nHalf)
        return nFirst + 3;
    // Example: an enabled, selected control with the down half hot but not pressed gets 5 + 2 = 7.
    return nSpinHot == nHalf ? nFirst + 2 : nFirst + 1;
}

void CRibbonStyleTheme::MakeOpaqueOnGlass(CDC* pDC, CQXPControlView* pControl)
{
    // Only controls on the caption glass need this pass.
    if (!(GetGlassFlags(pControl) & kThemeImageOnGlass))
        return;
    // What was drawn goes through a buffer whose every pixel is opaque:
    // blended back, it covers the glass under the control.
    const CRect rc = pControl->GetRect();
    const int cx = rc.Width(), cy = rc.Height();
    if (cx <= 0 || cy <= 0)
        return;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    // A negative height makes the DIB top-down, so pBits[0] is the top-left pixel, the same row
    // order BitBlt copies.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    DWORD* pBits = NULL;
    HBITMAP hbm = ::CreateDIBSection(pDC->GetSafeHdc(), &bmi, DIB_RGB_COLORS, (void**)&pBits, NULL, 0);
    HDC hdcMem = hbm ? ::CreateCompatibleDC(pDC->GetSafeHdc()) : NULL;
    if (hdcMem && pBits) {
        HGDIOBJ hOld = ::SelectObject(hdcMem, hbm);
        ::BitBlt(hdcMem, 0, 0, cx, cy, pDC->GetSafeHdc(), rc.left, rc.top, SRCCOPY);
        ::GdiFlush();
        // Setting the high byte sets alpha to 255 in each 32-bit pixel, so blending the copy back
        // covers the glass fully.
        for (int i = 0; i < cx * cy; i++)
            pBits[i] |= 0xFF000000;
        GetGlobalImageManager()->AlphaBlend(pDC->GetSafeHdc(), rc.left, rc.top, cx, cy, hdcMem, 0, 0, cx, cy);
        ::SelectObject(hdcMem, hOld);
    }
    // Cleanup is split so that a DIB created without a memory DC is still deleted.
    if (hdcMem)
        ::DeleteDC(hdcMem);
    if (hbm)
        ::DeleteObject(hbm);
}

CSize CRibbonStyleTheme::DrawControlEdit(CDC* pDC, CQXPControlView* pControl, BOOL bDraw)
{
    if (!bDraw || !pDC)
        return COffice2007Theme::DrawControlEdit(pDC, pControl, bDraw);
    CSize sz = CQXPThemePainter::DrawControlEdit(pDC, pControl, bDraw);
    CRect rcField = GetFieldRect(pControl);
    const BOOL bEnabled = IsEnabledControl(pControl);
    const int nSelected = pControl->GetSelected();
    if (!bEnabled) {
        CRect rc(rcField.left + 1, rcField.top, rcField.right, rcField.bottom);
        // Disabled fields get a rectangle inset one pixel at the left, using border value 32 when
        // nSelected is 2 or 3 and 53 otherwise.
        Rectangle(pDC, rc, (nSelected == 2 || nSelected == 3) ? 32 : 53, COLOR_BTNFACE);
    } else {
        pDC->FillSolidRect(rcField, GetControlStateColor(pControl));
        Draw3dRect(pDC, rcField, 53, 53);
    }
    // The spin buttons are two halves 17 pixels wide at the field's right edge, split at yMiddle,
    // each picking its own frame of the 10.
    if (pControl->HasSpinButtons() && GetImage("TOOLBARBUTTONSPIN")) {
        const int yMiddle = (rcField.top + rcField.bottom) / 2;
        const int nPressed = pControl->GetSpinPressed(), nHot = pControl->GetSpinHot();
        DrawThemeImage(pDC, "TOOLBARBUTTONSPIN", CRect(rcField.right - 18, rcField.top + 1, rcField.right - 1, yMiddle),
                       GetSpinImageState(TRUE, bEnabled, nSelected, nPressed, nHot), 10, CRect(0, 0, 0, 0),
                       QX_THEME_KEY_COLOR);
        DrawThemeImage(pDC, "TOOLBARBUTTONSPIN", CRect(rcField.right - 18, yMiddle, rcField.right - 1, rcField.bottom - 1),
                       GetSpinImageState(FALSE, bEnabled, nSelected, nPressed, nHot), 10, CRect(0, 0, 0, 0),
                       QX_THEME_KEY_COLOR);
    } else if (pControl->HasSpinButtons()) {
        return sz; // no spin image: the drawing ends
    }
    MakeOpaqueOnGlass(pDC, pControl);
    return sz;
}
