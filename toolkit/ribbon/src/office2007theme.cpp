// office2007theme.cpp - COffice2007Theme: colours from the theme text, the
// status bar, the workspace and the control text of the menu bar.
#include <qx/drawing.h>
#include <qx/office2007.h>
#include <qx/ribbonframehook.h>

#include <cstring>
#include <utility>

// ---------------------------------------------------------------------------
// The colour table: each key of the theme text and where it lands.

static const QXPOffice2007ColorKey kColorKeys[] = {
    {"StatusBar", "StatusBarText", -1, "StatusBarText", 0},
    {"StatusBar", "StatusBarShadow", -1, "StatusBarShadow", 0},
    {"StatusBar", "StatusBarFaceTop", -1, "StatusBarFaceTop", 0.5f},
    {"StatusBar", "StatusBarFaceBottom", -1, "StatusBarFaceBottom", 0.5f},
    {"Toolbar", "DockBarFace", -1, "DockBarFace", 0},
    {"Toolbar", "ToolbarFace", -1, "ToolBarGradient", 0.75f},
    {"Toolbar", "ToolbarFaceShadow", -1, "ToolbarBottomLine", 0},
    {"Toolbar", "ControlToolbarExpand", -1, "ExpandButton", 0.75f},
    {"Toolbar", "ControlHighlightPopuped", -1, "Popped", 0.5f},
    {"Toolbar", "MenuPopupExpandedGripper", -1, "ExpandedGutter", 0.5f},
    {"Toolbar", "MenuPopupTearOffGripper", -1, "TearOffGripper", 0},
    {"Toolbar", "MenuBarText", -1, "MenuBarText", 0},
    {"Toolbar", "MenuPopupBorder", qxpSlotPopupBorder, NULL, 0},
    {"Toolbar", "ToolbarGripper", 38, NULL, 0},
    {"Toolbar", "WindowFrame", 54, NULL, 0},
    {"Toolbar", "FloatingBarGripper", -1, "FloatingGripper", 0},
    {"Toolbar", "FloatingBarGripperText", -1, "FloatingGripperText", 0},
    {"Toolbar", "FloatingBarBorder", -1, "FloatingBarBorder", 0},
    {"Workspace", "AppWorkspace", COLOR_APPWORKSPACE, NULL, 0},
    {"Window", "ButtonFace", COLOR_BTNFACE, NULL, 0},
    {"Toolbar", "ToolbarFace", 30, NULL, 0},
    {"Toolbar", "ToolbarSeparator", 39, NULL, 0},
    {"Toolbar", "ControlDisabledIcon", -1, "DisabledIcon", 0},
    {"Workspace", "WorkspaceClientTop", -1, "WorkspaceTop", 0},
    {"Workspace", "WorkspaceClientMiddle", -1, "WorkspaceMiddle", 0},
    {"Workspace", "WorkspaceClientBottom", -1, "WorkspaceBottom", 0},
    {"Window", "HighlightSelected", 31, NULL, 0},
    {"Window", "HighlightSelectedBorder", 32, NULL, 0},
    {"Window", "HighlightPressed", 33, NULL, 0},
    {"Window", "HighlightPressedBorder", 50, NULL, 0},
    {"Window", "HighlightChecked", 36, NULL, 0},
    {"Window", "HighlightCheckedBorder", 37, NULL, 0},
    {"Window", "HighlightSelected", -1, "HotGradient", 0.5f},
    {"Window", "HighlightChecked", -1, "CheckedGradient", 0.5f},
    {"Window", "HighlightPressed", -1, "PressedGradient", 0.5f},
    {"Window", "BorderActive0", -1, "BorderActive0", 0},
    {"Window", "BorderActive1", -1, "BorderActive1", 0},
    {"Window", "BorderActive2", -1, "BorderActive2", 0},
    {"Window", "BorderActive3", -1, "BorderActive3", 0},
    {"Window", "BorderInactive0", -1, "BorderInactive0", 0},
    {"Window", "BorderInactive1", -1, "BorderInactive1", 0},
    {"Window", "BorderInactive2", -1, "BorderInactive2", 0},
    {"Window", "BorderInactive3", -1, "BorderInactive3", 0},
    {"Window", "CaptionTextActiveTitle", -1, "CaptionTextActiveTitle", 0},
    {"Window", "CaptionTextInActive", -1, "CaptionTextInactive", 0},
    {"Window", "CaptionTextActive", -1, "CaptionTextActive", 0},
    {"Toolbar", "ControlLabel", -1, "ControlLabel", 0},
    {"Toolbar", "ControlEditBorder", -1, "ControlEditBorder", 0},
    {"Toolbar", "ControlDisabledIcon", -1, "DisabledIconGradient", 0.5f},
};

// Hands out the theme's colour table; RefreshMetrics walks the same table, so a caller sees
// exactly the keys the theme reads, 49 entries in table order.
const QXPOffice2007ColorKey* AFXAPI GetOffice2007ColorKeys(int* pnCount)
{
    // The count is optional: a caller that only wants the table passes NULL.
    if (pnCount)
        *pnCount = (int)(sizeof(kColorKeys) / sizeof(kColorKeys[0]));
    return kColorKeys;
}

// The entry of a name in a table of (name, member) pairs; NULL when none.
template <class T, size_t N>
static T* FindNamed(const std::pair<const char*, T*> (&entries)[N], const char* pszName)
{
    // A NULL name matches nothing rather than reaching strcmp.
    if (!pszName)
        return NULL;
    // Linear scan, first match wins, and the comparison is case-sensitive, so the member name in
    // the colour table must match the entry here exactly.
    for (const auto& e : entries)
        if (strcmp(e.first, pszName) == 0)
            return e.second;
    return NULL;
}

ColorValue* COffice2007Theme::FindColorMember(const char* pszMember)
{
    // Built on every call because the pointers are into this object's own members; a static table
    // would point into one instance only.
    const std::pair<const char*, ColorValue*> entries[] = {
        {"StatusBarShadow", &m_clrStatusBarShadow},
        {"ToolbarBottomLine", &m_clrToolbarBottomLine},
        {"TearOffGripper", &m_clrTearOffGripper},
        {"MenuBarText", &m_clrMenuBarText},
        {"FloatingGripper", &m_clrFloatingGripper},
        {"FloatingGripperText", &m_clrFloatingGripperText},
        {"FloatingBarBorder", &m_clrFloatingBarBorder},
        {"DisabledIcon", &m_clrDisabledIcon},
        {"WorkspaceTop", &m_clrWorkspaceTop},
        {"WorkspaceMiddle", &m_clrWorkspaceMiddle},
        {"WorkspaceBottom", &m_clrWorkspaceBottom},
        {"BorderActive0", &m_clrBorderActive[0]},
        {"BorderActive1", &m_clrBorderActive[1]},
        {"BorderActive2", &m_clrBorderActive[2]},
        {"BorderActive3", &m_clrBorderActive[3]},
        {"BorderInactive0", &m_clrBorderInactive[0]},
        {"BorderInactive1", &m_clrBorderInactive[1]},
        {"BorderInactive2", &m_clrBorderInactive[2]},
        {"BorderInactive3", &m_clrBorderInactive[3]},
        {"CaptionTextActiveTitle", &m_clrCaptionTextActiveTitle},
        {"CaptionTextInactive", &m_clrCaptionTextInactive},
        {"CaptionTextActive", &m_clrCaptionTextActive},
        {"ControlLabel", &m_clrControlLabel},
        {"ControlEditBorder", &m_clrControlEditBorder},
    };
    // NULL for names kept elsewhere, such as "StatusBarText" (handled by RefreshMetrics itself) or
    // any gradient member.
    return FindNamed(entries, pszMember);
}

GradientColorValue* COffice2007Theme::FindGradientMember(const char* pszMember)
{
    const std::pair<const char*, GradientColorValue*> entries[] = {
        {"StatusBarFaceTop", &m_grcStatusBarTop},
        {"StatusBarFaceBottom", &m_grcStatusBarBottom},
        {"DockBarFace", &m_grcDockBar},
        {"ToolBarGradient", &m_grcToolBar},
        {"ExpandButton", &m_grcExpandButton},
        {"Popped", &m_grcPopped},
        {"ExpandedGutter", &m_grcExpandedGutter},
        {"HotGradient", &m_grcHot},
        {"CheckedGradient", &m_grcChecked},
        {"PressedGradient", &m_grcPressed},
        {"DisabledIconGradient", &m_grcDisabledIcon},
    };
    // NULL lets RefreshMetrics fall through to its next branch or skip the entry.
    return FindNamed(entries, pszMember);
}

// ---------------------------------------------------------------------------

COffice2007Theme::COffice2007Theme()
    : m_pResources(::GetThemeResources()), m_nBorderMetric(1), m_nCaptionHeight(17), m_nCaptionHeight2(18)
{
    // Replaces whatever gallery painter the base constructor left; deleting NULL is harmless.
    delete m_pGalleryPainter;
    m_pGalleryPainter = new COffice2007GalleryPaint(this);
    // Light shadows under popups and expanded controls, cut where the
    // opening control is.
    m_bForceShadows = TRUE;
    // Shadows are forced on whatever the base theme would choose.
    m_nShadowOptions = qxpShadowLight | qxpShadowClipExclude;
}

COffice2007Theme::~COffice2007Theme() {}

void COffice2007Theme::RefreshMetrics()
{
    // The base runs first so that its colours are the defaults: every key below that the theme
    // text lacks leaves them in place.
    ToolkitPaintThemeB::RefreshMetrics();

    // The caption font: the system's, regular weight, at least 11 pixels.
    NONCLIENTMETRICSA ncm;
    // cbSize must be set before SystemParametersInfo fills the structure; the zeroing leaves no
    // stray fields if the call fails.
    ZeroMemory(&ncm, sizeof(ncm));
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    LOGFONTA lf = ncm.lfCaptionFont;
    lf.lfWeight = FW_NORMAL;
    // A negative height is a character height in pixels: -9 becomes -11, while -12, zero and
    // positive (cell) heights are kept.
    if (lf.lfHeight >= -10 && lf.lfHeight <= -1)
        lf.lfHeight = -11;
    if (m_bClearTypeTextQuality)
        lf.lfQuality = 6; // CLEARTYPE_NATURAL_QUALITY
    // The configured face is used only when installed; lstrcpynA cuts it to fit LF_FACESIZE with
    // its terminator.
    if (m_bUseConfiguredFace && !m_strConfiguredFace.IsEmpty() && IsFontInstalled(m_strConfiguredFace))
        lstrcpynA(lf.lfFaceName, m_strConfiguredFace, LF_FACESIZE);
    // RefreshMetrics can run again (a system colour change), so the previous font is dropped
    // before the new one is made.
    m_fontCaption.DeleteObject();
    m_fontCaption.CreateFontIndirect(&lf);

    int nBorder = 1;
    // If the query fails the previous border metric stays.
    if (::SystemParametersInfoA(SPI_GETBORDER, 0, &nBorder, 0))
        m_nBorderMetric = nBorder;
    const int cyCaption = ::GetSystemMetrics(SM_CYCAPTION);
    // Lower bounds of 17 and 18: a system caption of 22 gives 22 and 23, one of 15 gives 17 and
    // 18.
    m_nCaptionHeight = cyCaption > 17 ? cyCaption : 17;
    m_nCaptionHeight2 = cyCaption + 1 > 18 ? cyCaption + 1 : 18;

    // The theme's colours, in the table's order.
    for (const QXPOffice2007ColorKey& k : kColorKeys) {
        // A positive factor marks a gradient: the key gets "Dark" and "Light" appended, so
        // "StatusBarFaceTop" reads "StatusBarFaceTopDark" and "StatusBarFaceTopLight" from section
        // "StatusBar"; both must be present or the gradient keeps its value.
        if (k.fFactor > 0) {
            CString stem = k.pszKey;
            COLORREF clrDark = m_pResources->GetColor(k.pszSection, stem + "Dark");
            COLORREF clrLight = m_pResources->GetColor(k.pszSection, stem + "Light");
            GradientColorValue* g = FindGradientMember(k.pszMember);
            if (g && clrDark != QX_COLOR_NONE && clrLight != QX_COLOR_NONE)
                g->Set(clrLight, clrDark, k.fFactor);
            // Gradient entries never reach the single-colour branches below.
            continue;
        }
        COLORREF clr = m_pResources->GetColor(k.pszSection, k.pszKey);
        // Some keys appear twice, e.g. "ToolbarFace" and "HighlightSelected", each feeding a
        // gradient in one entry and a slot in another, so one theme colour sets both.
        if (k.nSlot >= 0) {
            if (clr != QX_COLOR_NONE) // none: the base theme's colour stays
                m_colors.GetAt(k.nSlot)->Set(clr);
        } else if (strcmp(k.pszMember, "StatusBarText") == 0) {
            if (clr != QX_COLOR_NONE)
                m_clrStatusTextColor = clr;
        } else if (ColorValue* p = FindColorMember(k.pszMember)) {
            // Set even when the key is missing: the member then holds QX_COLOR_NONE, which
            // FillStatusBar, FillWorkspace and GetControlTextColor take as a cue to draw the base
            // theme's way.
            p->Set(clr);
        } else if (GradientColorValue* g = FindGradientMember(k.pszMember)) {
            // A single colour for a gradient member, as with "DockBarFace", becomes a flat
            // gradient with both ends equal.
            if (clr != QX_COLOR_NONE)
                g->Set(clr, clr, 0.5f);
        }
    }
    // Fixed slots: the popup face, and the texts that the ribbon theme
    // takes from its own keys.
    m_colors.GetAt(qxpSlotPopupFace)->Set(RGB(246, 246, 246));
    // Set after the loop so that these fixed colours win over anything the table put in the same
    // slots.
    m_colors.GetAt(qxpSlotPopupText)->Set(RGB(0, 0, 0));
    m_colors.GetAt(qxpSlotHotText)->Set(RGB(0, 0, 0));
    m_colors.GetAt(qxpSlotBarText)->Set(RGB(0, 0, 0));
    m_colors.GetAt(qxpSlotDisabledText)->Set(RGB(141, 141, 141));
    m_bLunaColors = TRUE;
    CreateExpandGlyph();
}

COLORREF COffice2007Theme::GetControlTextColor(CQXPControlView* pControl)
{
    // A NULL control, or one with no parent bar, goes straight to the base theme.
    CQXPBarView* pBar = pControl ? pControl->GetParentBar() : NULL;
    // Only an enabled menu-bar control at rest gets the menu-bar text colour; selected, pressed,
    // checked, popped or disabled ones, and a theme without that key, use the base colour.
    if (pBar && pBar->GetType() == qxpBarTypeMenuBar && pControl->GetEnabled() && !pControl->GetSelected() &&
        !pControl->GetPressed() && !pControl->GetChecked() && !pControl->GetPopped() &&
        m_clrMenuBarText.GetColor() != QX_COLOR_NONE)
        return m_clrMenuBarText.GetColor();
    return ToolkitPaintThemeB::GetControlTextColor(pControl);
}

BOOL COffice2007Theme::DrawThemeImage(CDC* pDC, LPCSTR lpszName, CRect rc, int nState, int nStates, CRect rcMargins,
                                      COLORREF clrKey, int nGlassFlags)
{
    ThemeBitmap* p = GetImage(lpszName);
    // FALSE when the theme has no image of that name, so the caller can draw something else.
    if (!p)
        return FALSE;
    // nState picks one of nStates slices of the image as its source.
    p->DrawImageGlassAware(pDC, rc, p->GetSource(nState, nStates), rcMargins, clrKey, nGlassFlags);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Status bar and workspace

void COffice2007Theme::FillStatusBar(CDC* pDC, CRect rc, int xPanesRight)
{
    // All three colours are needed for the themed look; missing any one of them, the base theme
    // fills the whole bar.
    if (m_grcStatusBarTop.IsEmpty() || m_grcStatusBarBottom.IsEmpty() ||
        m_clrStatusBarShadow.GetColor() == QX_COLOR_NONE) {
        ToolkitPaintThemeB::FillStatusBar(pDC, rc, xPanesRight);
        return;
    }
    // One shadow line at the top, an 8 px upper gradient, then the lower one to the bottom: for
    // rc.top 0 and rc.bottom 22, the line is at y 0, the upper band covers 1–9 and the lower 9–22.
    HorizontalLine(pDC, rc.left, rc.top, rc.right, m_clrStatusBarShadow.GetColor());
    FillGradient(pDC, CRect(rc.left, rc.top + 1, rc.right, rc.top + 9), m_grcStatusBarTop, FALSE);
    FillGradient(pDC, CRect(rc.left, rc.top + 9, rc.right, rc.bottom), m_grcStatusBarBottom, FALSE);
}

void COffice2007Theme::DrawStatusPaneBorder(CDC* pDC, CRect rc, CQXPStatusPaneView* pPane, BOOL bLastPane)
{
    (void)pPane;
    // The last pane gets no separator.
    if (bLastPane)
        return;
    // A separator after the pane: a dark line and a white one beside it.
    const int x = rc.right;
    // Both lines stop 2 px above the bottom.
    VerticalLine(pDC, x - 1, rc.top, rc.bottom - 2, GetColor(qxColorSeparator));
    VerticalLine(pDC, x, rc.top, rc.bottom - 2, RGB(255, 255, 255));
}

void COffice2007Theme::DrawStatusGripper(CDC* pDC, CRect rc)
{
    // Squares in three rows (3, 2, 1 from the bottom), each with a white one
    // offset under it, aligned 3 pixels inside the bottom-right corner.
    const COLORREF clrDark = GetColor(qxColorSeparator);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3 - row; ++col) {
            // Row 0, column 0 puts the dark square at right-7, bottom-7; each column steps 4 px
            // left and each row 4 px up, so rows of 3, 2 and 1 squares form a triangle in the
            // corner.
            int x = rc.right - 3 - 2 - col * 4 - 1;
            int y = rc.bottom - 3 - 2 - row * 4 - 1;
            // White first, one pixel down and right, then the dark square over it, so only the
            // white's lower-right edge shows as a highlight.
            pDC->FillSolidRect(x + 1, y + 1, 2, 2, RGB(255, 255, 255));
            pDC->FillSolidRect(x, y, 2, 2, clrDark);
        }
    }
}

void COffice2007Theme::FillWorkspace(CDC* pDC, CRect rcClient, CRect rcInner)
{
    ThemeBitmap* p = GetImage("WORKSPACETOPLEFT");
    // Without the top-left image nothing is painted, gradients included.
    if (!p)
        return;
    int nSaved = pDC->SaveDC();
    CRgn rgnOuter, rgnInner;
    rgnOuter.CreateRectRgnIndirect(&rcClient);
    rgnInner.CreateRectRgnIndirect(&rcInner);
    // The clip is the client area minus rcInner, so only the band around the inner area is
    // painted.
    rgnOuter.CombineRgn(&rgnOuter, &rgnInner, RGN_DIFF);
    pDC->SelectClipRgn(&rgnOuter);

    const int cxImage = p->GetWidth(), cyImage = p->GetHeight();
    // The image rectangle is at least as wide as the client area and exactly as tall as the image.
    CRect rcImage(rcClient.left, rcClient.top, rcClient.left + (cxImage > rcClient.Width() ? cxImage : rcClient.Width()),
                  rcClient.top + cyImage);
    p->DrawImage(pDC, rcImage, p->GetSource(), CRect(cxImage - 1, 0, 0, 0));
    const int yTop = rcImage.bottom;
    // The gradients split the space under the image at two thirds: yTop 100 and bottom 400 give
    // yMiddle 300.
    const int yMiddle = yTop + (rcClient.bottom - yTop) * 2 / 3;
    // All three workspace colours must be present; otherwise only the image is drawn.
    if (m_clrWorkspaceTop.GetColor() != QX_COLOR_NONE && m_clrWorkspaceMiddle.GetColor() != QX_COLOR_NONE &&
        m_clrWorkspaceBottom.GetColor() != QX_COLOR_NONE) {
        FillGradient(pDC, CRect(rcClient.left, yTop, rcClient.right, yMiddle), m_clrWorkspaceTop,
                     m_clrWorkspaceMiddle, FALSE);
        FillGradient(pDC, CRect(rcClient.left, yMiddle, rcClient.right, rcClient.bottom), m_clrWorkspaceMiddle,
                     m_clrWorkspaceBottom, FALSE);
    }
    // Restoring drops the clip region selected above.
    pDC->RestoreDC(nSaved);
}

// ---------------------------------------------------------------------------

static CQXPThemePainter* AFXAPI CreateOffice2007Theme() { return new COffice2007Theme; }
// Each creator makes a new theme object on every call.
static CQXPThemePainter* AFXAPI CreateRibbonStyleTheme() { return new CRibbonStyleTheme; }

// Links each theme id to its creator and installs the ribbon's frame hook registration along with
// them.
void AFXAPI RegisterOffice2007Themes()
{
    RegisterThemeCreator(qxpThemeOffice2007, CreateOffice2007Theme);
    RegisterThemeCreator(qxpThemeRibbon, CreateRibbonStyleTheme);
    RegisterRibbonFrameHook();
}
