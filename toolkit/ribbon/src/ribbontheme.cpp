// ribbontheme.cpp - CRibbonStyleTheme: fonts and metrics of the ribbon,
// colours from the "Ribbon" section, and the bars drawn from theme images
// (buttons, menu items, check and radio marks, popups, status bar).
#include <qx/drawing.h>
#include <qx/office2007.h>
#include <qx/tabpaint.h>

// ---------------------------------------------------------------------------
// Metrics and tab colours

QXPRibbonMetrics AFXAPI ComputeRibbonMetrics(int nOverride, int nMenuFontHeight)
{
    QXPRibbonMetrics m;
    // The height comes from nOverride when it is 12 or more, else from the magnitude of the menu
    // font's height, so a negative LOGFONT height counts as positive. Any result of 12 or less
    // becomes 11, so an override of exactly 12 also ends up as 11.
    int h = nOverride >= 12 ? nOverride : (nMenuFontHeight < 0 ? -nMenuFontHeight : nMenuFontHeight);
    if (h <= 12)
        h = 11;
    m.nBaseHeight = h;
    // Each division truncates. With h = 11 the results are font 13, e 16, control 22, row 22, tab
    // strip 23, group caption 17, split drop-down 12 and large drop-down 27. With h = 16 they are
    // font 20, e 24, control 30, row 32, tab strip 34, caption 24, split 15 and large 43.
    m.nFontHeight = h * 120 / 96;
    const int e = h * 144 / 96;
    // Control height and row height never fall below 22 and the group caption never below 17, so
    // every small font gives the same layout.
    m.nControlHeight = e + 6 > 22 ? e + 6 : 22;
    const int nRow = h * 195 / 96;
    m.nRowHeight = nRow > 22 ? nRow : 22;
    // A minimal 22 px row gets a 23 px strip; any taller row gets a strip two pixels taller than
    // itself.
    m.nTabStripHeight = m.nRowHeight == 22 ? 23 : m.nRowHeight + 2;
    m.nGroupCaption = e > 17 ? e : 17;
    m.nSplitDropDown = m.nControlHeight / 2 > 12 ? m.nControlHeight / 2 : 12;
    // This is derived from the clamped control height, so it is never below 27.
    m.nLargeDropDown = 2 * m.nControlHeight - 17;
    return m;
}

// Returns a copy of one of three fixed tables. Olive and Silver are matched exactly; every other
// value, Aero included, gets the Blue table.
QXPRibbonTabLuna AFXAPI GetRibbonTabLunaColors(int nColorTheme)
{
    static const QXPRibbonTabLuna kOlive = {{RGB(96, 128, 88), RGB(96, 119, 107), RGB(176, 194, 140)},
                                            RGB(63, 93, 56),
                                            RGB(242, 241, 228),
                                            RGB(252, 254, 254),
                                            {RGB(208, 222, 170), RGB(255, 194, 115), RGB(255, 240, 199)},
                                            RGB(217, 217, 167),
                                            RGB(242, 241, 228)};
    static const QXPRibbonTabLuna kSilver = {{RGB(124, 124, 148), RGB(118, 116, 146), RGB(186, 185, 206)},
                                             RGB(75, 75, 111),
                                             RGB(243, 243, 247),
                                             RGB(252, 254, 254),
                                             {RGB(217, 217, 230), RGB(255, 194, 115), RGB(255, 238, 194)},
                                             RGB(215, 215, 229),
                                             RGB(243, 243, 247)};
    static const QXPRibbonTabLuna kBlue = {{RGB(59, 97, 156), RGB(0, 53, 154), RGB(117, 166, 241)},
                                           RGB(0, 0, 128),
                                           RGB(196, 218, 250),
                                           RGB(252, 253, 254),
                                           {RGB(162, 192, 246), RGB(255, 194, 115), RGB(255, 240, 201)},
                                           RGB(158, 190, 245),
                                           RGB(196, 218, 250)};
    return nColorTheme == qxColorThemeOlive ? kOlive : (nColorTheme == qxColorThemeSilver ? kSilver : kBlue);
}

// ---------------------------------------------------------------------------

CRibbonStyleTheme::CRibbonStyleTheme()
    : m_bRecreateRibbonFont(TRUE), m_nFontHeightOverride(0), m_bHotGroups(TRUE), m_bUseFaceOverride(TRUE), m_strFaceOverride("Segoe UI"),
      m_pTabPainter(NULL)
{
    // These are the metrics for an 11 px base until RefreshFonts reads the system settings. The 12
    // set below equals the nSplitDropDown they give.
    m_metrics = ComputeRibbonMetrics(0, 11);
    m_bClearTypeTextQuality = TRUE;
    m_nSplitButtonDropDownWidth = 12;
    m_nSplitButtonPopupWidth = 26;
    // The painter is owned by this theme and deleted in the destructor.
    m_pTabPainter = CreateRibbonTabPainter();
}

CRibbonStyleTheme::~CRibbonStyleTheme() { delete m_pTabPainter; }

CQXPTabPainter* CRibbonStyleTheme::CreateRibbonTabPainter()
{
    CQXPTabPainter* p = new CQXPTabPainter;
    // The appearance set is given this theme, so drawing the tabs can reach the ribbon's colours
    // and fonts.
    p->SetAppearanceSet(new CRibbonTabAppearance(this));
    p->SetColor(32);
    // Tabs light up under the mouse and are chosen as the button goes
    // down; each is its caption and 10 px on either side wide.
    p->m_bHotTracking = TRUE;
    p->m_bSelectOnButtonDown = TRUE;
    p->m_bShowIcons = FALSE;
    ::SetRect(&p->m_rcContentInset, 10, 0, 10, 0);
    return p;
}

void CRibbonStyleTheme::ApplyRibbonTabColors(TabColorSet& c)
{
    // System colours go in first. The Luna block and the text overrides below overwrite parts of
    // them, so the later assignments win.
    c.clrHeader[0] = GetColor(COLOR_BTNFACE);
    c.clrHeader[1] = MixColors(GetColor(COLOR_BTNFACE), GetColor(COLOR_WINDOW), 205);
    c.clrBorder = GetColor(qxColorCheckedFace);
    c.clrButtonHighlight = GetColor(qxColorPressedBorder);
    c.clrSelectedFace = GetColor(qxColorCheckedFace);
    c.clrPressedFace = GetColor(qxColorPressedFace);
    c.clrNormalText = GetColor(COLOR_BTNTEXT);
    ToolkitColorManager* pColors = ToolkitColorManager::Instance();
    const int nTheme = pColors->GetCurrentTheme();
    // Luna colours apply only when they are not disabled and the current theme lies between
    // qxColorThemeBlue and qxColorThemeAero inclusive. Any other theme keeps the system colours
    // set above.
    if (!pColors->IsLunaColorsDisabled() && nTheme >= qxColorThemeBlue && nTheme <= qxColorThemeAero) {
        const QXPRibbonTabLuna luna = GetRibbonTabLunaColors(nTheme);
        c.clrBorder = c.clrShape[tabShapeSelectedOutline] = luna.clrFrame[0];
        c.clrDarkShadow3D = c.clrShape[tabShapeOutline] = luna.clrFrame[1];
        c.clrShadow3D = c.clrShape[tabShapeInner] = luna.clrFrame[2];
        c.clrStateFrame[0] = c.clrStateFrame[1] = luna.clrDarkText;
        c.clrHeader[0] = luna.clrGradientLight;
        c.clrHeader[1] = luna.clrGradientDark;
        c.clrNormalFace = luna.clrValue[0];
        c.clrSelectedFace = luna.clrValue[1];
        c.clrHotFace = luna.clrValue[2];
        c.clrClient[0] = luna.clrGradient2Light;
        c.clrClient[1] = luna.clrGradient2Dark;
        c.bLuna = TRUE;
    }
    // The tab text colours loaded in RefreshMetrics override both the system and the Luna choices.
    // QX_COLOR_NONE means the resources gave no colour, and the earlier value stays. The normal
    // text colour also serves for hot tabs.
    if (m_clrTabNormalText.GetColor() != QX_COLOR_NONE)
        c.clrNormalText = c.clrHotText = m_clrTabNormalText.GetColor();
    if (m_clrTabSelectedText.GetColor() != QX_COLOR_NONE)
        c.clrSelectedText = m_clrTabSelectedText.GetColor();
}

void CRibbonStyleTheme::RefreshFonts()
{
    NONCLIENTMETRICSA ncm;
    ZeroMemory(&ncm, sizeof(ncm));
    ncm.cbSize = sizeof(ncm);
    // When a metrics hook is set it replaces the system call, so the sizes can be driven without
    // touching the system settings.
    if (m_pfnNonClientMetrics)
        m_pfnNonClientMetrics(&ncm);
    else
        ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    // Every metric is recomputed from the override or the menu font height, and the split-button
    // drop-down width follows the new value.
    m_metrics = ComputeRibbonMetrics(m_nFontHeightOverride, ncm.lfMenuFont.lfHeight);
    m_nSplitButtonDropDownWidth = m_metrics.nSplitDropDown;

    LOGFONTA lf = ncm.lfMenuFont;
    // A negative height asks GDI for that character height rather than that cell height.
    lf.lfHeight = -m_metrics.nFontHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = FALSE;
    if (m_bClearTypeTextQuality)
        lf.lfQuality = 5; // CLEARTYPE_QUALITY
    // This copy is taken before the face override is applied, so lfMenuFace keeps the menu font's
    // face while lf may take the override.
    LOGFONTA lfMenuFace = lf;
    // The ribbon and tab fonts get the override face only when that font is installed; otherwise
    // they keep the menu face.
    if (m_bUseFaceOverride && IsFontInstalled(m_strFaceOverride))
        lstrcpynA(lf.lfFaceName, m_strFaceOverride, LF_FACESIZE);

    // The base fonts follow the ribbon font, in the menu font's face.
    SetFontIndirect(&lfMenuFace, TRUE);
    if (m_pTabPainter)
        m_pTabPainter->SetFontIndirect(&lf);
    // The ribbon font is rebuilt only when flagged or not yet created. The flag is then cleared,
    // so later refreshes keep the font until something sets the flag again.
    if (m_bRecreateRibbonFont || !m_fontRibbon.GetSafeHandle()) {
        m_fontRibbon.DeleteObject();
        m_fontRibbon.CreateFontIndirect(&lf);
        m_bRecreateRibbonFont = FALSE;
    }
    // The system's small-caption font: the groups' captions are measured in
    // it.
    if (m_bFollowSmCaptionFont || !m_fontSmCaption.GetSafeHandle()) {
        // While following is on, this font is rebuilt on every refresh; otherwise it is created
        // only once.
        LOGFONTA lfSmCaption = ncm.lfSmCaptionFont;
        if (m_bClearTypeTextQuality)
            lfSmCaption.lfQuality = 5; // CLEARTYPE_QUALITY
        m_fontSmCaption.DeleteObject();
        m_fontSmCaption.CreateFontIndirect(&lfSmCaption);
    }
    // The system's status font (status bar and tooltips), in the overriding
    // face when one is set, always drawn with natural ClearType.
    if (m_bFollowStatusFont || !m_fontStatus.GetSafeHandle()) {
        LOGFONTA lfStatus = ncm.lfStatusFont;
        // Unlike the ribbon font, the status font takes the override face whenever the face is
        // non-empty, without checking that the font is installed.
        if (m_bUseFaceOverride && !m_strFaceOverride.IsEmpty())
            lstrcpynA(lfStatus.lfFaceName, m_strFaceOverride, LF_FACESIZE);
        lfStatus.lfQuality = 6; // CLEARTYPE_NATURAL_QUALITY
        m_fontStatus.DeleteObject();
        m_fontStatus.CreateFontIndirect(&lfStatus);
    }
}

void CRibbonStyleTheme::RefreshMetrics()
{
    // The base theme runs first, because the ribbon values set below replace some of what it
    // loads.
    COffice2007Theme::RefreshMetrics();
    // Fonts come before colours. RefreshFonts also resets m_metrics and the split-button width.
    RefreshFonts();
    // The members keep whatever GetColor returns, QX_COLOR_NONE included. Those read in this file
    // are checked against QX_COLOR_NONE before use.
    ThemeResources* r = m_pResources;
    m_clrRibbonFace.Set(r->GetColor("Ribbon", "RibbonFace"));
    m_clrTabNormalText.Set(r->GetColor("Ribbon", "TabNormalText"));
    m_clrTabSelectedText.Set(r->GetColor("Ribbon", "TabSelectedText"));
    m_clrGroupCaptionText.Set(r->GetColor("Ribbon", "GroupCaptionText"));
    m_colors.GetAt(qxpSlotBarText)->Set(r->GetColor("Ribbon", "GroupClientText"));
    m_colors.GetAt(qxpSlotPopupText)->Set(r->GetColor("Ribbon", "MenuPopupText"));
    m_colors.GetAt(qxpSlotHotText)->Set(r->GetColor("Ribbon", "ControlHighlightText"));
    m_clrRibbonText.Set(r->GetColor("Ribbon", "RibbonText"));
    m_clrControlEditNormal.Set(r->GetColor("Ribbon", "ControlEditNormal"));
    m_clrMinimizedFrameEdgeHighLight.Set(r->GetColor("Ribbon", "MinimizedFrameEdgeHighLight"));
    m_clrMinimizedFrameEdgeShadow.Set(r->GetColor("Ribbon", "MinimizedFrameEdgeShadow"));
    // Fixed values in place of the command-bar theme's.
    m_colors.GetAt(qxpSlotPopupBorder)->Set(RGB(134, 134, 134));
    // This popup face is the 250,250,250 that the frame test expects on an open menu in the ribbon
    // theme.
    m_colors.GetAt(qxpSlotPopupFace)->Set(RGB(250, 250, 250));
    m_colors.GetAt(qxpSlotDisabledText)->Set(RGB(167, 167, 167));
    // Both ends of the gradient are the same colour, so the toolbar fill is flat.
    m_grcToolBar.Set(RGB(233, 238, 238), RGB(233, 238, 238), 0.5f);
    if (m_pTabPainter) {
        // The painter's own colours are reset first and the ribbon colours are laid on top; in the
        // other order the reset would undo them. ApplyRibbonTabColors also needs the text colours
        // loaded above.
        m_pTabPainter->RefreshColors();
        ApplyRibbonTabColors(m_pTabPainter->GetColors());
    }
}

// ---------------------------------------------------------------------------
// States

int AFXAPI CRibbonStyleTheme::GetButtonImageState(int nSelected, BOOL bPressed, BOOL bEnabled, int nChecked,
                                                  BOOL bPopped)
{
    // Maps the state to a frame of the four-frame TOOLBARBUTTONS image, or to -1 when nothing is
    // drawn. A disabled button draws frame 0 only when nSelected is 2 or 3, and popped wins over
    // every other flag. For example, enabled with nSelected 1, not pressed and unchecked gives 0;
    // the same with nothing selected gives -1.
    if (!bEnabled)
        return (nSelected == 2 || nSelected == 3) ? 0 : -1;
    if (bPopped)
        return 2;
    // A checked button that is not pressed gives 3 when selected and 2 otherwise.
    if (nChecked && !bPressed)
        return nSelected ? 3 : 2;
    // bPressed is compared with 2 and 3 as well as with TRUE, so those values select frame 1
    // whatever the selection.
    if (bPressed == 2 || bPressed == 3)
        return 1;
    if (nSelected)
        return bPressed ? 1 : 0;
    return bPressed ? 0 : -1;
}

// Returns an image state, or -1 when nothing is drawn. E equal to 4 with any of S, P or O set wins
// over everything, and E of 0 draws 5 only when S is 2 or 3. For example, E 1, S 1, P 0, O false
// and unchecked reaches the last line and gives 5; with S 3 it gives 0.
int AFXAPI CRibbonStyleTheme::GetSplitMainState(int E, int S, int P, BOOL O, int Ck)
{
    if (E == 4 && (S || P || O))
        return 4;
    if (E == 0)
        return (S == 2 || S == 3) ? 5 : -1;
    // Checked: O gives 5, idle gives 2 and selected without P gives 3. P of 2 or 3 gives 1, and
    // any other P gives 1 when selected and 2 when not.
    if (Ck) {
        if (O)
            return 5;
        if (S == 0 && P == 0)
            return 2;
        if (S != 0 && P == 0)
            return 3;
        if (P == 2 || P == 3)
            return 1;
        return S == 0 ? 2 : 1;
    }
    if (O)
        return 5;
    if (P == 2 || P == 3)
        return 1;
    if (S == 0)
        return P == 0 ? -1 : 5;
    if (P != 0)
        return 1;
    return S == 3 ? 0 : 5;
}

// The drop-down part follows the same pattern, with 3 as the special E value. Unchecked: O gives
// 2, P of 2 or 3 gives 0, idle gives -1 and P without S gives 4; otherwise S of 4 gives 0 and any
// other S gives 4. For example, E 1, S 1, P 0 and unchecked gives 4.
int AFXAPI CRibbonStyleTheme::GetSplitDropState(int E, int S, int P, BOOL O, int Ck)
{
    if (E == 3 && (S || P || O))
        return 3;
    if (E == 0)
        return (S == 2 || S == 3) ? 4 : -1;
    // Checked differs from unchecked only when S and P are both 0: it draws 2 there instead of
    // nothing.
    if (Ck) {
        if (O)
            return 2;
        if (S == 0 && P == 0)
            return 2;
        if (P == 2 || P == 3)
            return 0;
        if (S != 0)
            return P != 0 ? 0 : (S == 4 ? 0 : 4);
        return 4;
    }
    if (O)
        return 2;
    if (P == 2 || P == 3)
        return 0;
    if (S == 0)
        return P == 0 ? -1 : 4;
    if (P != 0)
        return 0;
    return S == 4 ? 0 : 4;
}

int AFXAPI CRibbonStyleTheme::GetGroupedButtonState(int nSelected, BOOL bPressed, BOOL bEnabled, int nChecked,
                                                    BOOL bPopped)
{
    // This never returns a negative value, because the states run from 0 to 4, so every grouped
    // button draws something. Disabled gives 1 for nSelected 2 or 3 and 0 otherwise; popped gives
    // 3; checked and not pressed gives 4 when selected and 3 when not. For example, enabled with
    // nSelected 1, not pressed and unchecked gives 1.
    if (!bEnabled)
        return (nSelected == 2 || nSelected == 3) ? 1 : 0;
    if (bPopped)
        return 3;
    if (!nChecked || bPressed) {
        if (bPressed == 2 || bPressed == 3)
            return 2;
        if (nSelected)
            return bPressed ? 2 : 1;
        return bPressed ? 1 : 0;
    }
    return nSelected ? 4 : 3;
}

// ---------------------------------------------------------------------------
// Drawing

COLORREF CRibbonStyleTheme::GetRectangleTextColor(int nSelected, BOOL bPressed, BOOL bEnabled, int nChecked,
                                                  BOOL bPopped, int nBarType, int nBarPosition)
{
    // The menu bar's own text colour applies only to an item that is idle and enabled (not
    // selected, pressed, checked or popped), and only when such a colour is set.
    if (!nSelected && !bPressed && !nChecked && !bPopped && bEnabled && nBarType == qxpBarTypeMenuBar &&
        m_clrMenuBarText.GetColor() != QX_COLOR_NONE)
        return m_clrMenuBarText.GetColor();
    // Items on a popup-type bar or at popup position take the menu colours; all others take the
    // bar colours.
    if (nBarType == qxpBarTypePopup || nBarPosition == qxpBarPopup)
        return GetColor(bEnabled ? qxColorMenuText : qxColorDisabledText);
    return GetColor(bEnabled ? qxColorBarText : qxColorBarDisabledText);
}

void CRibbonStyleTheme::DrawRectangle(CDC* pDC, CRect rc, int nSelected, BOOL bPressed, BOOL bEnabled, int nChecked,
                                      BOOL bPopped, int nBarType, int nBarPosition)
{
    // Only an item of a popup-type bar at popup position gets the menu images; everything else
    // goes through the toolbar button images below.
    if (nBarType == qxpBarTypePopup && nBarPosition == qxpBarPopup) {
        if (nChecked) {
            // Checked wins over selection: frame 0 of 2 when enabled, frame 1 when disabled.
            DrawThemeImage(pDC, "MENUCHECKEDITEM", rc, bEnabled ? 0 : 1, 2, CRect(4, 4, 4, 4));
            return;
        }
        // A disabled item is highlighted only when nSelected is 2 or 3. Rows 33 px or taller take
        // the 54 images and shorter rows the 22 images, so a 32 px row uses MENUSELECTEDITEM22.
        if (nSelected && (bEnabled || nSelected == 2 || nSelected == 3)) {
            const BOOL bTall = rc.Height() >= 33;
            LPCSTR name = bEnabled ? (bTall ? "MENUSELECTEDITEM54" : "MENUSELECTEDITEM22")
                                   : (bTall ? "MENUSELECTEDDISABLEDITEM54" : "MENUSELECTEDDISABLEDITEM22");
            DrawThemeImage(pDC, name, rc, 0, 1, CRect(4, 4, 4, 4));
            return;
        }
        COffice2007Theme::DrawRectangle(pDC, rc, nSelected, bPressed, bEnabled, nChecked, bPopped, nBarType,
                                        nBarPosition);
        return;
    }
    int nState = GetButtonImageState(nSelected, bPressed, bEnabled, nChecked, bPopped);
    if (nState < 0)
        return;
    // The same 33 px threshold applies: a 32 px button uses the 22 image, 33 px and taller the 50
    // image.
    DrawThemeImage(pDC, rc.Height() < 33 ? "TOOLBARBUTTONS22" : "TOOLBARBUTTONS50", rc, nState, 4,
                   CRect(8, 8, 8, 8));
}

void CRibbonStyleTheme::FillCommandBar(CDC* pDC, CQXPBarView* pBar)
{
    const int nPos = pBar->GetPosition();
    CRect rc = pBar->GetBarClientRect();
    // Each themed branch falls back to the base fill when DrawThemeImage returns false.
    if (nPos == qxpBarPopup) {
        if (DrawThemeImage(pDC, "POPUPBARFRAME", rc, 0, 1, CRect(4, 4, 4, 4)))
            return;
    } else if (pBar->GetType() == qxpBarTypeNormal && nPos <= qxpBarRight) {
        LPCSTR name = nPos <= qxpBarBottom ? "TOOLBARFACEHORIZONTAL" : "TOOLBARFACEVERTICAL";
        if (DrawThemeImage(pDC, name, rc, 0, 1, CRect(5, 5, 5, 5)))
            return;
    } else if (pBar->GetType() == qxpBarTypeMenuBar && m_clrRibbonFace.GetColor() != QX_COLOR_NONE) {
        // A menu bar is filled flat with the ribbon face when the resources give one; without it,
        // control falls through to the base.
        pDC->FillSolidRect(rc, m_clrRibbonFace.GetColor());
        return;
    }
    COffice2007Theme::FillCommandBar(pDC, pBar);
}

CSize CRibbonStyleTheme::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, int nSelected, BOOL bPressed,
                                          int nChecked, BOOL bEnabled)
{
    if (bDraw && pDC) {
        // The base frame runs 0 to 3: disabled 3, selected and pressed 2, selected 1, otherwise 0.
        // nChecked 1 adds 4 and nChecked 2 adds 8, for twelve frames in all. For example, enabled,
        // selected, not pressed with nChecked 1 gives frame 5.
        int b = !bEnabled ? 3 : (nSelected && bPressed ? 2 : (nSelected ? 1 : 0));
        if (nChecked == 1)
            b += 4;
        else if (nChecked == 2)
            b += 8;
        // The 13 px mark is centred, so in a 20 px wide box its left edge is rc.left + 3.
        CRect rcMark(CPoint(rc.left + (rc.Width() - 13) / 2, rc.top + (rc.Height() - 13) / 2), CSize(13, 13));
        DrawThemeImage(pDC, "TOOLBARBUTTONCHECKBOX", rcMark, b, 12, CRect(0, 0, 0, 0), QX_THEME_KEY_COLOR);
    }
    // The size is returned even when nothing is drawn, so the same call also measures the mark.
    return CSize(13, 13);
}

CSize CRibbonStyleTheme::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, int nSelected, BOOL bPressed,
                                             int nChecked, BOOL bEnabled)
{
    if (bDraw && pDC) {
        int b = !bEnabled ? 3 : (nSelected && bPressed ? 2 : (nSelected ? 1 : 0));
        // Any non-zero nChecked adds 4 within the eight-frame radio image; there is no third
        // state.
        if (nChecked)
            b += 4;
        CRect rcMark(CPoint(rc.left + (rc.Width() - 13) / 2, rc.top + (rc.Height() - 13) / 2), CSize(13, 13));
        DrawThemeImage(pDC, "TOOLBARBUTTONRADIOBUTTON", rcMark, b, 8, CRect(0, 0, 0, 0), QX_THEME_KEY_COLOR);
    }
    return CSize(13, 13);
}

void CRibbonStyleTheme::FillPopupGutter(CDC* pDC, CRect rc, BOOL bRarelyUsed)
{
    (void)bRarelyUsed;
    // The fill leaves one pixel on each side. The darker line then covers the right-hand pixel,
    // and a light line follows at rc.right.
    pDC->FillSolidRect(CRect(rc.left + 1, rc.top, rc.right - 1, rc.bottom), RGB(233, 238, 238));
    VerticalLine(pDC, rc.right - 1, rc.top, rc.bottom, RGB(197, 197, 197));
    VerticalLine(pDC, rc.right, rc.top, rc.bottom, RGB(245, 245, 245));
}

void CRibbonStyleTheme::FillStatusBar(CDC* pDC, CRect rc, int xPanesRight)
{
    // The light part over the panes, the divider, and the dark end where the
    // size gripper sits.
    ThemeBitmap* pLight = GetImage("STATUSBARLIGHT");
    ThemeBitmap* pDivider = GetImage("STATUSBARDEVIDER");
    ThemeBitmap* pDark = GetImage("STATUSBARDARK");
    // All three images are required; if any one is missing, the whole bar falls back to the base
    // theme.
    if (!pLight || !pDivider || !pDark) {
        COffice2007Theme::FillStatusBar(pDC, rc, xPanesRight);
        return;
    }
    // The light part ends 3 px inside the panes' end (without panes, one bar
    // height before the bar's end).
    const int xLight = StatusBarLightEnd(rc, xPanesRight);
    // The divider keeps its image width and the dark part takes the rest of the bar.
    const int xDark = xLight + pDivider->GetWidth();
    DrawThemeImage(pDC, "STATUSBARLIGHT", CRect(rc.left, rc.top, xLight, rc.bottom), 0, 1, CRect(0, 0, 0, 0));
    DrawThemeImage(pDC, "STATUSBARDEVIDER", CRect(xLight, rc.top, xDark, rc.bottom), 0, 1, CRect(0, 0, 0, 0));
    DrawThemeImage(pDC, "STATUSBARDARK", CRect(xDark, rc.top, rc.right, rc.bottom), 0, 1, CRect(0, 0, 0, 0));
}

int AFXAPI CRibbonStyleTheme::StatusBarLightEnd(const CRect& rc, int xPanesRight)
{
    // A negative xPanesRight means there are no panes. For example, rc 0..600 and 22 high with no
    // panes gives 600 - 22 - 3 = 575; panes ending at 400 give 397.
    return (xPanesRight >= 0 ? xPanesRight : rc.right - rc.Height()) - 3;
}

void CRibbonStyleTheme::DrawStatusPaneBorder(CDC* pDC, CRect rc, CQXPStatusPaneView* pPane, BOOL bLastPane)
{
    (void)pPane;
    // The last pane gets no separator, so none is drawn at the bar's right end.
    if (bLastPane)
        return;
    // The separator is a 2 px strip on the pane's right edge, starting 2 px above the pane's top.
    DrawThemeImage(pDC, "STATUSBARSEPARATOR", CRect(rc.right - 2, rc.top - 2, rc.right, rc.bottom), 0, 1,
                   CRect(0, 2, 0, 2));
}

void CRibbonStyleTheme::DrawStatusGripper(CDC* pDC, CRect rc)
{
    ThemeBitmap* p = GetImage("STATUSBARGRIPPER");
    if (!p)
        return;
    const int cx = p->GetWidth(), cy = p->GetHeight();
    // The gripper is drawn at its image size in the bottom-right corner, raised 4 px off the
    // bottom.
    p->DrawImageOnColor(pDC, CRect(rc.right - cx, rc.bottom - cy - 4, rc.right, rc.bottom - 4), p->GetSource(),
                        CRect(0, 0, 0, 0), QX_THEME_KEY_COLOR);
}

void CRibbonStyleTheme::DrawToolTip(CDC* pDC, HWND hTip, BOOL bRegion)
{
    // This runs in two modes: with bRegion only the window shape is set, without it the tooltip is
    // painted.
    if (!hTip || !::IsWindow(hTip))
        return;
    CRect rc;
    if (bRegion) {
        ::GetWindowRect(hTip, &rc);
        ::SetWindowRgn(hTip, CreateCornerCutRegion(rc.Width(), rc.Height()), FALSE);
        return;
    }
    if (!pDC)
        return;
    ::GetClientRect(hTip, &rc);
    ThemeResources* pTheme = GetThemeResources();
    COLORREF clrLight = pTheme->GetColor("Window", "TooltipLight");
    COLORREF clrDark = pTheme->GetColor("Window", "TooltipDark");
    COLORREF clrBorder = pTheme->GetColor("Window", "TooltipBorder");
    // The gradient and the border are drawn only when the Window section supplies their colours.
    if (clrLight != QX_COLOR_NONE && clrDark != QX_COLOR_NONE)
        DrawHelpers::Instance()->FillGradient(pDC->GetSafeHdc(), rc, clrLight, clrDark, FALSE);
    if (clrBorder != QX_COLOR_NONE)
        pDC->Draw3dRect(rc, clrBorder, clrBorder);
    // Text longer than the buffer is cut to 511 characters.
    char text[512] = "";
    ::GetWindowTextA(hTip, text, sizeof(text));
    // The status font and the background mode are swapped in and restored afterwards, so the
    // caller's DC is left as it was.
    HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), GetStatusFont()->GetSafeHandle());
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetColor(::IsWindowEnabled(hTip) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    pDC->DrawText(text, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(nOldMode);
    ::SelectObject(pDC->GetSafeHdc(), hOld);
}

void CRibbonStyleTheme::SetBarRegion(CQXPBarView* pBar)
{
    HWND hWnd = pBar ? pBar->GetBarHwnd() : NULL;
    // Only popup bars that have a window get the corner-cut region; every other bar, and a null
    // bar, goes to the base theme.
    if (!hWnd || pBar->GetPosition() != qxpBarPopup) {
        COffice2007Theme::SetBarRegion(pBar);
        return;
    }
    // The four corner pixels cut.
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::SetWindowRgn(hWnd, CreateCornerCutRegion(rc.Width(), rc.Height()), FALSE);
}
