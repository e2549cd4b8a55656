// The default docking-pane paint manager: metrics and plain drawing.
#include <qx/panepaint.h>
#include <qx/dockingpane.h>
#include <qx/panemanager.h>
#include <qx/tabbedcontainer.h>
#include <qx/tabpaint.h>
#include <qx/colors.h>
#include <qx/themeres.h>
#include <qx/drawing.h>
#include <qx/fonts.h>
#include <qx/visualstyles.h>
#include "turnedcopy.h"
#include <vsstyle.h>
#include <vssym32.h>

#include <algorithm>

// Theme 5: the room around a pane's body on its stripe colour.
static const int kStripedInset = 3;

// The height of a space in a font (NULL: the desktop DC's own font).
static int MeasureTextHeight(HFONT hFont)
{
    // The desktop DC is borrowed only to measure. The inner block ends the FontSelector before
    // ReleaseDC, so the font is taken back out of the DC while the DC is still held.
    HDC hDC = ::GetDC(NULL);
    // Zeroed first, so a failed GetTextExtentPoint32A yields a height of 0. The callers then fall
    // back to their minimums: a 24-pixel tab strip, or 13 pixels of caption text.
    SIZE sz = {0, 0};
    {
        FontSelector font(hDC, hFont);
        ::GetTextExtentPoint32A(hDC, " ", 1, &sz);
    }
    ::ReleaseDC(NULL, hDC);
    // The cy of a single space is the font's line height, so no particular character shape affects
    // the result.
    return sz.cy;
}

int AFXAPI CDockingPanePaintManager::TabStripHeightForText(int nTextHeight)
{
    // Text of 14 pixels or more gets 10 pixels of room: 16 gives 26. Anything smaller gets the
    // fixed 24, which 14 + 10 also reaches, so the height never drops as the text grows.
    return nTextHeight >= 14 ? nTextHeight + 10 : 24;
}

// Takes every default from the WithoutMetrics constructor, then fills colours, fonts and heights
// for theme 0.
CDockingPanePaintManager::CDockingPanePaintManager() : CDockingPanePaintManager(WithoutMetrics())
{
    RefreshMetrics();
}

// Sets only plain defaults and builds the owned painters and style objects, without reading system
// colours or fonts. CreateTheme uses this form so that RefreshMetrics runs once, after the theme's
// choices are in place.
CDockingPanePaintManager::CDockingPanePaintManager(WithoutMetrics)
    : m_nTheme(0), m_nButtonStyle(0), m_nCaptionExtra(5), m_pTabPainter(new CQXPTabPainter()),
      m_pPanelTabPainter(new CQXPTabPainter()), m_nSplitterSize(4), m_nCaptionHeight(18), m_nTabStripHeight(22),
      m_nBorder(1), m_bShowCaption(TRUE), m_bAlwaysShowTabs(FALSE), m_hFont(NULL), m_bShowPanelIcons(TRUE), m_bDragSlidesOut(TRUE),
      m_clrActiveCaptionText(0), m_clrInactiveCaptionText(0), m_bGradientCaptions(FALSE), m_bHighlightActive(TRUE),
      m_nSplitterStyle(0), m_clrFace(0), m_clrBorder(0), m_bGradientButtons(FALSE), m_nLunaSelector(7)
{
    // One style object per visual-style class, owned here and deleted in the destructor.
    // RefreshMetrics opens their theme data later.
    for (CVisualStyleTheme*& pStyle : m_pStyles)
        pStyle = new CVisualStyleTheme();
    m_bShowCaptionIcon = FALSE;
    m_nCaptionTextHeight = 13;
    // Two pixels above the caption text and one below. CreateCaptionFonts adds these to the text
    // height to make m_nCaptionHeight.
    SetRect(&m_rcCaptionMargin, 0, 2, 0, 1);
    m_clrBackground[0] = m_clrBackground[1] = 0;
    m_clrActiveCaption[0] = m_clrActiveCaption[1] = m_clrInactiveCaption[0] = m_clrInactiveCaption[1] = 0;
    // Both ends start at all bits set. RefreshMetrics and RefreshThemeColors replace them with
    // theme colours.
    m_clrPanelBack[0] = m_clrPanelBack[1] = (COLORREF)-1;
    for (COLORREF& c : m_clrTable)
        c = 0;
    // Auto-hide tabs: only the selected tab of a group shows its caption;
    // no client frame, the header gradient turned round.
    m_pPanelTabPainter->SetLayout(tabLayoutCompressed);
    m_pPanelTabPainter->m_nClientFrame = 2;
    m_pPanelTabPainter->m_bInvertGradient = TRUE;
    // Pane tabs: one line on the tab side joins them to the pane.
    m_pTabPainter->m_nClientFrame = 1;
    // Pane tabs sit below the pane; a tab dragged over selects its pane.
    m_pTabPainter->SetPosition(tabPositionBottom);
    m_pTabPainter->SetLayout(tabLayoutSizeToFit);
    m_pTabPainter->m_bActivateOnDragOver = TRUE;
    // Neither takes the desktop scheme's Luna colours unless the theme is
    // themed.
    m_pTabPainter->m_bThemed = m_pPanelTabPainter->m_bThemed = FALSE;
}

// Builds a manager for a theme number. It applies the table row and the per-theme exceptions below
// to the two tab painters and the caption settings, then computes colours and fonts once at the
// end. The caller receives the new object.
CDockingPanePaintManager* AFXAPI CDockingPanePaintManager::CreateTheme(int nTheme)
{
    // One row per theme: the caption-button style, the extra caption height, and the appearance
    // and colour set of each tab painter.
    struct ThemeInfo {
        int buttonStyle;
        int captionExtra;
        int tabAppearance, tabColors; // -1: the appearance's default
        int panelAppearance, panelColors;
    };
    // Indexed directly by theme number, so the rows must stay in theme order from 0 to 10.
    static const ThemeInfo kThemes[11] = {
        {0, 5, 0, -1, 0, -1},   // 0 default
        {1, 5, 5, -1, 6, -1},   // 1 gradient
        {2, 7, 2, 4, 2, 4},     // 2 Luna
        {3, 7, 0, 8, 0, 8},     // 3 native
        {1, 5, 0, -1, 0, -1},   // 4 gripper
        {2, 2, 8, -1, 6, -1},   // 5 striped
        {1, 5, 2, -1, 2, -1},   // 6 scheme
        {2, 3, 2, 4, 2, 4},     // 7 icon font
        {5, 9, 5, -1, 6, -1},   // 8 rebar (no visual style)
        {1, 5, 2, -1, 2, -1},   // 9 bordered
        {2, 7, 10, -1, 10, -1}, // 10 resource
    };
    // Any number outside 1 to 10 falls back to the default theme: both 11 and -1 give theme 0.
    if (nTheme < 1 || nTheme > 10)
        nTheme = 0;
    // A reference into the static table, valid for the whole call.
    const ThemeInfo& t = kThemes[nTheme];
    // Its metrics are worked out once, at the end, with the theme's choices.
    CDockingPanePaintManager* p = new CDockingPanePaintManager(WithoutMetrics());
    // m_nTheme must be set before RefreshMetrics, which reads it to choose fonts, visual-style
    // classes and colours.
    p->m_nTheme = nTheme;
    p->m_nButtonStyle = t.buttonStyle;
    p->m_nCaptionExtra = t.captionExtra;
    p->m_pTabPainter->SetAppearance(t.tabAppearance);
    // A colour entry of -1, or 0, leaves the painter's colour set as SetAppearance left it.
    if (t.tabColors > 0)
        p->m_pTabPainter->SetColor(t.tabColors);
    p->m_pPanelTabPainter->SetAppearance(t.panelAppearance);
    if (t.panelColors > 0)
        p->m_pPanelTabPainter->SetColor(t.panelColors);
    // Theme 9 is theme 6 with its own flat box tabs: separators between the
    // pane tabs, rounded auto-hide tabs.
    if (nTheme == 9) {
        // Replaces the appearance set that SetAppearance picked from theme 9's row (2) with two
        // flat box sets: one for pane tabs, one for auto-hide tabs.
        p->m_pTabPainter->SetAppearanceSet(new CTabAppearanceFlatBox(FALSE, TRUE));
        p->m_pPanelTabPainter->SetAppearanceSet(new CTabAppearanceFlatBox(FALSE, FALSE));
    }
    // Theme 10's resource tabs keep 2 pixels at both ends and 1 above and
    // below.
    if (nTheme == 10) {
        for (CQXPTabPainter* pTabs : {p->m_pTabPainter, p->m_pPanelTabPainter}) {
            // Each painter receives its own appearance object, so the two painters never share
            // one.
            CTabAppearancePainter* pAppearance = new CTabAppearancePainter(10);
            SetRect(&pAppearance->m_rcHeaderMargin, 2, 1, 2, 1);
            pTabs->SetAppearanceSet(pAppearance);
        }
    }
    // Themes 6 and 9 (and 8): captions without margins, in the normal
    // weight; the auto-hide tabs of 6 and 9 each show their caption.
    if (nTheme == 6 || nTheme == 8 || nTheme == 9) {
        // With empty margins, the caption height becomes the text height plus the theme's extra
        // alone.
        SetRectEmpty(&p->m_rcCaptionMargin);
        // RefreshMetrics then forces the system small-caption font to normal weight for these
        // themes.
        p->m_bKeepCaptionWeight = FALSE;
    }
    if (nTheme == 6 || nTheme == 9)
        p->m_pPanelTabPainter->SetLayout(tabLayoutAutoSize);
    // The docking themes' own tab colour sets.
    if (nTheme == 1) {
        // Only the auto-hide painter gets the gradient docking set; theme 1's pane tabs keep the
        // table's colours.
        p->m_pPanelTabPainter->SetDockingColorSet(tabDockingSetGradient, TRUE);
    } else if (nTheme == 6 || nTheme == 9) {
        // Both painters use the same set; the flag passed differs between the pane tabs and the
        // auto-hide tabs.
        const int nSet = nTheme == 6 ? tabDockingSetScheme : tabDockingSetBordered;
        p->m_pTabPainter->SetDockingColorSet(nSet, FALSE);
        p->m_pPanelTabPainter->SetDockingColorSet(nSet, TRUE);
        // Theme 6's pane tabs draw no client frame: the panes reach the
        // header's client-side row.
        if (nTheme == 6)
            p->m_pTabPainter->m_nClientFrame = 2;
    }
    // The strip captions: theme 2 fills its caption and leads with gripper
    // dots, theme 10 edges its strip and leads with dots, theme 7 neither.
    p->m_bGripperDots = nTheme == 2 || nTheme == 10;
    // Read by DrawCaptionBar: a filled strip sits one pixel in from the caption's sides, and its
    // top corners are left in the face colour.
    p->m_bFilledCaption = nTheme == 2;
    // The Luna, icon-font, resource and native themes draw themed tabs
    // (theme 8 decides at each refresh).
    const BOOL bThemedTabs = nTheme == 2 || nTheme == 7 || nTheme == 10 || nTheme == 3;
    // Theme 8 is left unthemed here; RefreshMetrics sets its painters from whether a rebar visual
    // style is active.
    p->m_pTabPainter->m_bThemed = p->m_pPanelTabPainter->m_bThemed = bThemedTabs;
    // Striped panes show their tabs at the top.
    p->m_pTabPainter->SetPosition(nTheme == 5 ? tabPositionTop : tabPositionBottom);
    // This runs last, so fonts and heights use the margins, weight flag and theme number set
    // above.
    p->RefreshMetrics();
    return p;
}

// The manager owns both tab painters, every style object and both caption fonts. The fonts are
// deleted only when they were created.
CDockingPanePaintManager::~CDockingPanePaintManager()
{
    delete m_pTabPainter;
    delete m_pPanelTabPainter;
    for (CVisualStyleTheme* pStyle : m_pStyles)
        delete pStyle;
    // m_hFont can be NULL after CreateCaptionFonts(NULL), so it is checked before DeleteObject.
    if (m_hFont)
        ::DeleteObject(m_hFont);
    if (m_hFontVertical)
        ::DeleteObject(m_hFontVertical);
}

// Indices 0 to 62 read the colour table. Any other value comes back unchanged as a colour, so
// callers may pass either an index or a ready COLORREF: GetColor(5) reads entry 5, while a value
// above 62 is returned as it stands.
COLORREF CDockingPanePaintManager::GetColor(int nIndex) const
{
    if (nIndex < 0 || nIndex > 62)
        return (COLORREF)nIndex;
    return m_clrTable[nIndex];
}

// Indices outside 0 to 62 are ignored, so the table is never written out of bounds.
void CDockingPanePaintManager::SetColor(int nIndex, COLORREF clr)
{
    if (nIndex >= 0 && nIndex <= 62)
        m_clrTable[nIndex] = clr;
}

// The order matters. The table is copied from the shared colour manager, then RefreshThemeColors
// overrides it per theme, then the caption fonts are rebuilt. After that the visual-style classes
// are opened, theme 8's tab choice reads the rebar style just opened, and last the tab painters
// refresh and the strip height is measured from the tab font.
void CDockingPanePaintManager::RefreshMetrics()
{
    ToolkitColorManager* pColors = ToolkitColorManager::Instance();
    pColors->RefreshColors();
    // Copies every entry 0 to 62, so theme colours written by an earlier refresh are replaced
    // before RefreshThemeColors applies the current theme.
    for (int i = 0; i <= 62; ++i)
        m_clrTable[i] = pColors->GetColor(i);
    m_clrPanelBack[0] = m_clrPanelBack[1] = GetColor(COLOR_3DFACE);
    RefreshThemeColors();
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    LOGFONTA lfIconTitle = {};
    // The font branch is chosen by m_bUseSystemFont, which SetCaptionFont records. A program font
    // set through SetCaptionFont(..., FALSE) is kept. A new font is created only when none exists,
    // and from NULL it is left as NULL.
    if (!m_bUseSystemFont) {
        // A font of the program's own stays.
        if (!m_hFont)
            CreateCaptionFonts(NULL);
    } else if (m_nTheme == 7 &&
               ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lfIconTitle), &lfIconTitle, 0)) {
        // Theme 7 writes its captions in Arial at the icon titles' size
        // (whatever face the Tahoma preference would choose).
        lstrcpynA(lfIconTitle.lfFaceName, "Arial", LF_FACESIZE);
        // This calls CreateCaptionFonts directly, so m_bUseSystemFont stays TRUE and the Tahoma
        // preference in SetCaptionFont is skipped.
        CreateCaptionFonts(&lfIconTitle);
    } else if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
        // Themes 6, 8 and 9 clear m_bKeepCaptionWeight, which gives them a normal-weight caption
        // font.
        if (!m_bKeepCaptionWeight)
            ncm.lfSmCaptionFont.lfWeight = FW_NORMAL;
        // Passing TRUE keeps m_bUseSystemFont set, so the next refresh reads the system metrics
        // again.
        SetCaptionFont(&ncm.lfSmCaptionFont, TRUE);
    } else {
        // Taken when the system metrics cannot be read. A NULL log font leaves m_hFont NULL, and
        // text is then measured in the DC's default font.
        CreateCaptionFonts(NULL);
    }
    // Each class name is opened into m_pStyles at the same index, so this list must follow the
    // order of the visual-style class values (explorer bar, button, toolbar, window, rebar).
    static const LPCWSTR kClasses[vsCount] = {L"EXPLORERBAR", L"BUTTON", L"TOOLBAR", L"WINDOW", L"REBAR"};
    for (int i = 0; i < vsCount; ++i) {
        // Rebar theme data is opened only for theme 8, the one theme that draws rebar bands in its
        // captions.
        if (i != vsRebar || m_nTheme == 8)
            m_pStyles[i]->OpenThemeData(::GetDesktopWindow(), kClasses[i]);
    }
    // Theme 8 re-decides its tab look at every refresh, because visual styles can be switched on
    // or off while the program runs.
    if (m_nTheme == 8 && m_pTabPainter) {
        // Themed rebar captions go with visual-style tabs; the classic
        // ones with flat and box tabs.
        const BOOL bRebar = IsVisualStyleActive(vsRebar);
        struct {
            CQXPTabPainter* p;
            int classic;
        } tabs[] = {{m_pTabPainter, 5}, {m_pPanelTabPainter, 6}};
        for (auto& t : tabs) {
            // Classic appearances: 5 for pane tabs and 6 for auto-hide tabs. With a rebar style,
            // both use appearance 0 with colour set 8.
            const int nAppearance = bRebar ? 0 : t.classic;
            t.p->m_bThemed = bRebar;
            // The painter is reset only when its appearance or colour differs from the wanted one,
            // so a refresh that finds the same state changes nothing.
            if (t.p->GetAppearance() != nAppearance || (bRebar && t.p->GetColor() != 8)) {
                t.p->SetAppearance(nAppearance);
                if (bRebar)
                    t.p->SetColor(8);
            }
        }
    }
    if (m_pTabPainter) {
        m_pTabPainter->RefreshMetrics();
        m_pPanelTabPainter->RefreshMetrics();
        // Uses the pane-tab painter's normal font. Example: a 16-pixel text height gives a
        // 26-pixel strip.
        m_nTabStripHeight = TabStripHeightForText(MeasureTextHeight(m_pTabPainter->GetFont(FALSE, FALSE)));
    }
}

// Records whether the font follows the system, which RefreshMetrics reads on later refreshes.
void CDockingPanePaintManager::SetCaptionFont(const LOGFONTA* pLogFont, BOOL bUseSystem)
{
    m_bUseSystemFont = bUseSystem;
    // Replaces the face only for a system font in character sets 0 to 2 (ANSI, default, symbol),
    // and only when the preferred caption face is installed. The log font is copied, so the
    // caller's structure is never changed.
    if (pLogFont && bUseSystem && m_bPreferTahoma && pLogFont->lfCharSet <= 2 &&
        IsFontInstalled(m_strCaptionFaceName)) {
        LOGFONTA lf = *pLogFont;
        lstrcpynA(lf.lfFaceName, m_strCaptionFaceName, LF_FACESIZE);
        CreateCaptionFonts(&lf);
        return;
    }
    // Every other case, including a NULL log font, builds the fonts from what was given.
    CreateCaptionFonts(pLogFont);
}

// Rebuilds both caption fonts and both caption heights together, so the horizontal and vertical
// fonts always come from the same face.
void CDockingPanePaintManager::CreateCaptionFonts(const LOGFONTA* pLogFont)
{
    if (m_hFont)
        ::DeleteObject(m_hFont);
    // Without a log font, m_hFont is NULL, and measuring and drawing use the DC's own font.
    m_hFont = pLogFont ? ::CreateFontIndirectA(pLogFont) : NULL;
    // The caption: the margins, the text (at least 13 pixels) and the
    // theme's extra height.
    const int nTextHeight = MeasureTextHeight(m_hFont);
    // Example: 15 pixels of text and theme 0's extra 5 give 20. Any text of 12 pixels or less
    // counts as 13, giving 18.
    m_nCaptionTextHeight = (nTextHeight > 12 ? nTextHeight : 13) + m_nCaptionExtra;
    // The same face turned a quarter for vertical captions.
    if (m_hFontVertical)
        ::DeleteObject(m_hFontVertical);
    // Cleared right after deletion, so the destructor never deletes a handle that has already been
    // freed.
    m_hFontVertical = NULL;
    LOGFONTA lf = {};
    // The source of the vertical font is the given log font, else the horizontal font just made,
    // else the stock GUI font.
    if (pLogFont)
        lf = *pLogFont;
    else if (m_hFont)
        ::GetObjectA(m_hFont, sizeof(lf), &lf);
    else
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lstrcpynA(lf.lfFaceName, GetGlobalUIFonts()->GetVerticalFace(lf.lfFaceName, m_bPreferTahoma), LF_FACESIZE);
    // GDI angles are in tenths of a degree: an escapement of 2700 runs each line downward.
    lf.lfEscapement = 2700;
    lf.lfOrientation = 900;
    // Small character heights between -10 and -1 are raised to -11. Positive cell heights and 0
    // are left unchanged.
    if (lf.lfHeight > -11 && lf.lfHeight < 0)
        lf.lfHeight = -11;
    m_lfVertical = lf;
    m_hFontVertical = ::CreateFontIndirectA(&lf);
    // Uses the current margins, so the margins must be set before this runs. CreateTheme sets them
    // before calling RefreshMetrics.
    m_nCaptionHeight = m_rcCaptionMargin.top + m_rcCaptionMargin.bottom + m_nCaptionTextHeight;
}

// A hidden caption gives a zero-height rectangle at the top of rect. A vertical caption is a strip
// on the left, m_nCaptionHeight wide. Both are clamped to rect: for (0,0,200,100) with a 23-pixel
// caption, the result is (0,0,200,23).
RECT CDockingPanePaintManager::GetCaptionRect(const CQXPDockingPaneTabbedContainer* pPane, const RECT& rect) const
{
    RECT rc = rect;
    if (!pPane->IsCaptionVisible())
        rc.bottom = rc.top;
    else if (pPane->IsCaptionVertical())
        rc.right = std::min<LONG>(rc.left + m_nCaptionHeight, rect.right);
    else
        rc.bottom = std::min<LONG>(rc.top + m_nCaptionHeight, rect.bottom);
    return rc;
}

RECT CDockingPanePaintManager::GetCaptionGripperRect(const CQXPDockingPaneTabbedContainer* pPane,
                                                     const RECT& rect) const
{
    RECT rc = {0, 0, 0, 0};
    // Only themes 2 and 10 reserve gripper room; every other theme gets an empty rectangle.
    if ((m_nTheme != 2 && m_nTheme != 10) || !pPane->IsCaptionVisible())
        return rc;
    // The rectangle is built at the origin and then moved into the caption.
    const RECT rcCaption = GetCaptionRect(pPane, rect);
    // In a vertical caption the margins and the gripper turn with it.
    if (pPane->IsCaptionVertical())
        ::SetRect(&rc, 0, 0, m_nCaptionTextHeight, 10);
    else
        ::SetRect(&rc, 0, 0, 10, m_nCaptionTextHeight);
    // The margins swap axes with the caption. Example: for a horizontal caption at (0,0,200,23),
    // top margin 2 and text height 20, the gripper is (0,2,10,22).
    const BOOL bVertical = pPane->IsCaptionVertical();
    ::OffsetRect(&rc, rcCaption.left + (bVertical ? m_rcCaptionMargin.top : m_rcCaptionMargin.left),
                 rcCaption.top + (bVertical ? m_rcCaptionMargin.left : m_rcCaptionMargin.top));
    ::IntersectRect(&rc, &rc, &rcCaption);
    // Empty after clipping when the caption rectangle is itself empty.
    return rc;
}

RECT CDockingPanePaintManager::GetTabStripRect(const CQXPDockingPaneTabbedContainer* pPane, const RECT& rect) const
{
    // A pane without tabs gets a zero-height rectangle at the bottom of rect.
    RECT rc = rect;
    if (!pPane->IsTabsVisible()) {
        rc.top = rc.bottom;
    } else if (m_pTabPainter->GetAppearance() == 8) {
        // Stacked rows take the whole body; the pane shows between them.
        rc = GetBodyRect(pPane, rect);
    } else if (m_nTheme == 5) {
        // Theme 5 keeps a strip m_nTabStripHeight high at the bottom of rect, never above rect's
        // top. Example: a bottom of 300 with a 24-pixel strip gives a top of 276.
        rc.top = std::max<LONG>(rc.bottom - m_nTabStripHeight, rect.top);
    } else {
        // The tab control takes what the caption leaves: the header at its
        // tab side, the pane in its client rectangle.
        rc = GetBodyRect(pPane, rect);
    }
    // GetBodyRect never returns a negative size, so the strip from either of those branches has
    // none.
    return rc;
}

// The pane's body is rect less the caption. Theme 5 also takes kStripedInset from the sides and
// the bottom, and from the top when there is no caption.
RECT CDockingPanePaintManager::GetBodyRect(const CQXPDockingPaneTabbedContainer* pPane, const RECT& rect) const
{
    RECT rc = rect;
    if (pPane->IsCaptionVisible())
        (pPane->IsCaptionVertical() ? rc.left : rc.top) += m_nCaptionHeight;
    if (m_nTheme == 5) {
        // Striped panes sit inset on their stripe colour.
        if (!pPane->IsCaptionVisible())
            rc.top += kStripedInset;
        rc.left += kStripedInset;
        rc.right -= kStripedInset;
        rc.bottom -= kStripedInset;
    }
    // Clamped so that a pane smaller than its caption and insets gives an empty body, never an
    // inverted one.
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    if (rc.right < rc.left)
        rc.right = rc.left;
    return rc;
}

// Turns a pane's outer rectangle into the rectangle for its child windows, along three paths: the
// tab painter's client area, theme 5's inset body, or the caption and border removed.
void CDockingPanePaintManager::AdjustClientRect(const CQXPDockingPaneTabbedContainer* pPane, RECT& rect) const
{
    // Theme 5 with flat tabs skips this path, because its strip from GetTabStripRect covers only
    // the tabs, not a client area.
    if (pPane->IsTabsVisible() && (m_pTabPainter->GetAppearance() == 8 || m_nTheme != 5)) {
        // The tab painter's client rectangle of the tab control (stacked
        // rows: between them).
        rect = GetTabStripRect(pPane, rect);
        // The tab painter removes its header and client frame from the strip.
        m_pTabPainter->AdjustClientRect(pPane->GetTabManager(), rect);
        return;
    }
    if (m_nTheme == 5) {
        // Theme 5 frames a pane without tabs in its tab set's border.
        rect = GetBodyRect(pPane, rect);
        // A frame value of 2 means no frame. Otherwise one pixel is left all round for the frame
        // that DrawPane draws.
        if (!pPane->IsTabsVisible() && m_pTabPainter->m_nClientFrame != 2)
            ::InflateRect(&rect, -1, -1);
        else if (pPane->IsTabsVisible())
            rect.bottom -= m_nTabStripHeight;
        if (rect.bottom < rect.top)
            rect.bottom = rect.top;
        if (rect.right < rect.left)
            rect.right = rect.left;
        return;
    }
    // Default path. Example: (0,0,200,100) with a 23-pixel caption and a 1-pixel border gives
    // (1,24,199,99).
    if (pPane->IsCaptionVisible())
        (pPane->IsCaptionVertical() ? rect.left : rect.top) += m_nCaptionHeight;
    ::InflateRect(&rect, -m_nBorder, -m_nBorder);
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    if (rect.right < rect.left)
        rect.right = rect.left;
}

// Places the caption buttons from the caption's end inward without drawing them. Each button is a
// square the caption's depth minus 4, with 1 pixel between buttons.
void CDockingPanePaintManager::LayoutCaptionButtons(CQXPDockingPaneTabbedContainer* pPane, const RECT& rect)
{
    RECT rcCaption = GetCaptionRect(pPane, rect);
    const BOOL bVertical = pPane->IsCaptionVertical();
    // From the caption's end: its right end, or the bottom of a vertical one.
    int end = bVertical ? rcCaption.bottom - 2 : rcCaption.right - 2;
    // Never negative, so a caption 4 pixels deep or less gives zero-size buttons.
    int size = std::max<int>(0, (int)(bVertical ? rcCaption.right - rcCaption.left : rcCaption.bottom - rcCaption.top) - 4);
    for (CaptionButton* b : pPane->m_arrCaptionButtons) {
        if (!pPane->IsCaptionVisible() || !pPane->IsCaptionButtonVisible(b->m_nID)) {
            // Hidden buttons, and every button when the caption is hidden, get empty rectangles;
            // DrawCaption leaves empty ones where they are.
            SetRectEmpty(&b->m_rc);
            continue;
        }
        RECT rc = {end - size, rcCaption.top + 2, end, rcCaption.top + 2 + size};
        if (bVertical)
            rc = {rcCaption.left + 2, end - size, rcCaption.left + 2 + size, end};
        b->m_rc = rc;
        // Only visible buttons move the end, so hidden ones leave no gap.
        end -= size + 1;
    }
}

// The three desktop colour schemes of the Luna themes: the inactive caption
// gradient, the face, and the colour-table entries a scheme replaces.
struct LunaScheme {
    // The two ends of the inactive caption gradient, copied into m_clrInactiveCaption.
    COLORREF inactive[2];
    COLORREF face;
    COLORREF border;                        // also colour 38
    COLORREF c39, c40, c41, c43, dark, c30; // dark: colours 32, 37 and 50
};

namespace {

// Initialisers follow the field order: inactive pair, face, border, c39, c40, c41, c43, dark, c30.
const LunaScheme kLunaBlue = {{RGB(221, 236, 254), RGB(129, 169, 226)}, RGB(216, 231, 252), RGB(39, 65, 118), RGB(106, 140, 203), RGB(109, 150, 208), RGB(246, 246, 246), RGB(0, 45, 150), RGB(0, 0, 128), RGB(158, 190, 245)};
const LunaScheme kLunaOlive = {{RGB(244, 247, 222), RGB(183, 198, 145)}, RGB(226, 231, 191), RGB(81, 94, 51), RGB(96, 128, 88), RGB(159, 174, 122), RGB(244, 244, 238), RGB(117, 141, 94), RGB(63, 93, 56), RGB(217, 217, 167)};
const LunaScheme kLunaSilver = {{RGB(249, 249, 255), RGB(156, 155, 183)}, RGB(223, 223, 234), RGB(84, 84, 117), RGB(110, 109, 143), RGB(168, 167, 190), RGB(253, 250, 255), RGB(124, 124, 148), RGB(75, 75, 111), RGB(215, 215, 229)};

// Blue, Royale and Aero share the blue scheme. Any other scheme gives NULL, and the caller then
// keeps the Luna defaults.
const LunaScheme* LunaSchemeOf(int nScheme)
{
    switch (nScheme) {
    case qxColorThemeBlue:
    case qxColorThemeRoyale:
    case qxColorThemeAero: return &kLunaBlue;
    case qxColorThemeOlive: return &kLunaOlive;
    case qxColorThemeSilver: return &kLunaSilver;
    default: return NULL;
    }
}

} // namespace

// Themes 2 and 7 resolve m_nLunaSelector through the colour manager. Theme 10 is always blue, and
// every other theme follows the manager's current theme.
int CDockingPanePaintManager::GetColorScheme() const
{
    const ToolkitColorManager* pColors = ToolkitColorManager::Instance();
    if (m_nTheme == 2 || m_nTheme == 7)
        return pColors->ResolveColorTheme(m_nLunaSelector);
    if (m_nTheme == 10)
        return qxColorThemeBlue; // its own blue without the Office 2007 resources
    return pColors->GetCurrentTheme();
}

// Writes the caption, face, border and button colours of one scheme. It also sets
// m_bGradientButtons, which DrawCaptionButton and theme 7's caption colours read afterwards.
void CDockingPanePaintManager::ApplyLunaScheme(const LunaScheme& scheme)
{
    m_clrInactiveCaption[0] = scheme.inactive[0];
    m_clrInactiveCaption[1] = scheme.inactive[1];
    m_clrFace = scheme.face;
    // One colour serves as both the border and the gripper entry.
    m_clrTable[qxColorGripper] = m_clrBorder = scheme.border;
    m_clrTable[qxColorSeparator] = scheme.c39;
    m_clrTable[qxColorDisabledIcon] = scheme.c40;
    m_clrTable[qxColorMenuFace] = scheme.c41;
    m_clrTable[qxColorMenuBorder] = scheme.c43;
    // A single dark colour borders hot, pressed and checked buttons.
    m_clrTable[qxColorHotBorder] = m_clrTable[qxColorPressedBorder] = m_clrTable[qxColorCheckedBorder] = scheme.dark;
    m_clrTable[qxColorBarFace] = scheme.c30;
    m_clrTable[qxColorHotFace] = RGB(255, 238, 194);
    m_clrTable[qxColorPressedFace] = RGB(254, 128, 62);
    m_clrTable[qxColorCheckedFace] = RGB(255, 192, 111);
    m_clrTable[qxColorPressedText] = RGB(0, 0, 0);
    m_bGradientButtons = TRUE;
    m_clrActiveCaption[0] = RGB(255, 213, 140);
    m_clrActiveCaption[1] = RGB(255, 166, 76);
    // The background keeps its earlier value when the manager has no gradient 1.
    if (const GradientColorValue* g = ToolkitColorManager::Instance()->GetGradientColor(1)) {
        m_clrBackground[0] = g->m_start.GetColor();
        m_clrBackground[1] = g->m_end.GetColor();
    }
}

// Resets every theme colour and flag to the system defaults first, so a change of theme or scheme
// never leaves values from the previous one. The theme's overrides follow, and then the caption
// text colours are adjusted to stay readable.
void CDockingPanePaintManager::RefreshThemeColors()
{
    const COLORREF face = GetColor(COLOR_3DFACE), window = GetColor(COLOR_WINDOW);
    m_bHighlightActive = TRUE;
    m_nSplitterStyle = 0;
    m_bGradientCaptions = FALSE;
    m_bGradientButtons = FALSE;
    m_clrFace = face;
    m_clrBorder = GetColor(COLOR_BTNSHADOW);
    m_clrBackground[0] = face;
    // The second background end is a blend of face and window colour, used by the gradient
    // splitter styles.
    m_clrBackground[1] = MixColors(face, window, 205);
    // Default: the system caption colours.
    m_clrActiveCaption[0] = m_clrActiveCaption[1] = GetColor(COLOR_ACTIVECAPTION);
    m_clrInactiveCaption[0] = m_clrInactiveCaption[1] = GetColor(COLOR_INACTIVECAPTION);
    m_clrActiveCaptionText = GetColor(COLOR_CAPTIONTEXT);
    m_clrInactiveCaptionText = GetColor(COLOR_INACTIVECAPTIONTEXT);
    m_clrPanelBack[0] = m_clrPanelBack[1] = face;
    // Read once, so every branch below agrees on the scheme.
    const int nScheme = GetColorScheme();
    switch (m_nTheme) {
    case 1:
    case 3:
    case 5:
    case 6:
    case 9:
        // The gradient family.
        m_clrActiveCaption[0] = GetColor(COLOR_ACTIVECAPTION);
        m_clrActiveCaption[1] = GetColor(COLOR_GRADIENTACTIVECAPTION);
        m_clrInactiveCaption[0] = GetColor(COLOR_INACTIVECAPTION);
        m_clrInactiveCaption[1] = GetColor(COLOR_GRADIENTINACTIVECAPTION);
        m_clrInactiveCaptionText = GetColor(COLOR_BTNTEXT);
        m_clrActiveCaptionText = GetColor(COLOR_CAPTIONTEXT);
        // Themes 1 and 5 keep flat captions even though they load the gradient colours.
        m_bGradientCaptions = m_nTheme == 3 || m_nTheme == 6 || m_nTheme == 9;
        if (m_nTheme == 6 || m_nTheme == 9) {
            m_clrInactiveCaptionText = GetColor(COLOR_INACTIVECAPTIONTEXT);
            // Splitter style 4 draws one horizontal background gradient across the frame (see
            // DrawSplitter).
            m_nSplitterStyle = 4;
            if (nScheme == qxColorThemeOlive) {
                m_clrBackground[0] = RGB(229, 229, 215);
                m_clrBackground[1] = RGB(244, 241, 231);
                m_clrInactiveCaption[0] = RGB(216, 215, 198);
                m_clrInactiveCaption[1] = RGB(238, 239, 229);
                m_clrInactiveCaptionText = RGB(0, 0, 0);
            } else if (nScheme == qxColorThemeSilver) {
                m_clrBackground[0] = RGB(215, 215, 229);
                m_clrBackground[1] = RGB(243, 243, 247);
                m_clrInactiveCaption[0] = RGB(224, 224, 235);
                m_clrInactiveCaption[1] = RGB(242, 242, 246);
                m_clrActiveCaption[0] = RGB(160, 158, 186);
                m_clrActiveCaption[1] = RGB(224, 225, 235);
                m_clrInactiveCaptionText = RGB(0, 0, 0);
            }
            // The auto-hide panel follows the splitter background.
            m_clrPanelBack[0] = m_clrBackground[0];
            m_clrPanelBack[1] = m_clrBackground[1];
        }
        // Theme 9 overrides the gradients again with flat system colours, then with the bordered
        // table's colours when the scheme is listed.
        if (m_nTheme == 9) {
            m_clrInactiveCaption[0] = m_clrInactiveCaption[1] = GetColor(COLOR_INACTIVECAPTION);
            m_clrActiveCaption[0] = m_clrActiveCaption[1] = GetColor(COLOR_ACTIVECAPTION);
            m_clrBorder = GetColor(COLOR_BTNSHADOW);
            struct {
                int scheme;
                COLORREF inactive, active0, active1;
            } kBordered[] = {
                {qxColorThemeBlue, RGB(204, 199, 186), RGB(59, 128, 237), RGB(49, 106, 197)},
                {qxColorThemeOlive, RGB(204, 199, 186), RGB(182, 195, 146), RGB(145, 160, 117)},
                {qxColorThemeSilver, RGB(240, 240, 245), RGB(211, 212, 221), RGB(166, 165, 191)},
            };
            // With an unlisted scheme, the system colours set just above stay in place.
            for (const auto& b : kBordered)
                if (b.scheme == nScheme) {
                    m_clrInactiveCaption[0] = m_clrInactiveCaption[1] = b.inactive;
                    m_clrActiveCaption[0] = b.active0;
                    m_clrActiveCaption[1] = b.active1;
                    m_clrInactiveCaptionText = RGB(0, 0, 0);
                    if (nScheme == qxColorThemeSilver)
                        m_clrBorder = RGB(145, 155, 156);
                }
        }
        break;
    case 2:
    case 7:
    case 10:
        // Luna: a light gradient strip, an orange active one.
        m_clrInactiveCaption[0] = MixColors(face, window, 205);
        m_clrInactiveCaption[1] = face;
        m_clrActiveCaption[0] = m_clrActiveCaption[1] = GetColor(qxColorCheckedFace);
        m_clrActiveCaptionText = m_clrInactiveCaptionText = GetColor(COLOR_BTNTEXT);
        // In low colour, gradients give way to the face and the system highlight.
        if (ToolkitColorManager::Instance()->IsLowColor()) {
            m_clrInactiveCaption[0] = m_clrInactiveCaption[1] = face;
            m_clrActiveCaption[0] = m_clrActiveCaption[1] = GetColor(COLOR_HIGHLIGHT);
            m_clrActiveCaptionText = GetColor(COLOR_HIGHLIGHTTEXT);
        }
        if (m_nTheme == 10) {
            // The fixed blue look (no Office 2007 resources here).
            ApplyLunaScheme(kLunaBlue);
            m_clrTable[qxColorWindowFrame] = RGB(101, 147, 207);
            m_clrTable[qxColorButtonFace] = RGB(191, 219, 255);
            m_clrTable[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
            m_clrInactiveCaption[0] = RGB(227, 239, 255);
            m_clrInactiveCaption[1] = RGB(175, 210, 255);
            m_clrActiveCaption[0] = RGB(255, 231, 162);
            m_clrActiveCaption[1] = RGB(255, 166, 76);
            m_clrBackground[0] = RGB(190, 218, 254);
            m_clrBackground[1] = RGB(100, 143, 203);
            m_clrActiveCaptionText = m_clrInactiveCaptionText = RGB(8, 55, 114);
            // Splitter style 8 draws one vertical background gradient (see DrawSplitter).
            m_nSplitterStyle = 8;
            ApplyOffice2007PaneColors();
        } else if (const LunaScheme* pScheme = LunaSchemeOf(nScheme)) {
            ApplyLunaScheme(*pScheme);
        }
        // m_bGradientButtons is TRUE here only when ApplyLunaScheme ran for a known scheme. With
        // that scheme but no gradient 0, the Luna caption colours stay.
        if (m_nTheme == 7) {
            const GradientColorValue* g = ToolkitColorManager::Instance()->GetGradientColor(0);
            if (m_bGradientButtons && g) {
                m_clrInactiveCaption[0] = g->m_start.GetColor();
                m_clrInactiveCaption[1] = g->m_end.GetColor();
                m_clrInactiveCaptionText = RGB(255, 255, 255);
            } else if (!m_bGradientButtons) {
                m_clrInactiveCaption[0] = MixColors(GetColor(COLOR_BTNSHADOW), window, 205);
                m_clrInactiveCaption[1] = GetColor(COLOR_BTNSHADOW);
            }
        }
        // Uses m_clrFace, which the scheme may have replaced.
        m_clrPanelBack[0] = MixColors(m_clrFace, window, 205);
        m_clrPanelBack[1] = m_clrFace;
        break;
    default:
        break;
    }
    // Caption texts stay readable on what they are drawn on: system schemes
    // may pair light grey text with a grey caption. An inactive caption of
    // the plain gradient-family themes is only an outline on the face.
    BOOL bInactiveOnFace = (m_nTheme == 1 || m_nTheme == 5) && !m_bGradientCaptions;
    // The two ends mixed with weight 50 stand for the gradient's background when the text colour
    // is checked against it.
    COLORREF clrActiveBack = MixColors(m_clrActiveCaption[0], m_clrActiveCaption[1], 50);
    COLORREF clrInactiveBack = bInactiveOnFace ? face : MixColors(m_clrInactiveCaption[0], m_clrInactiveCaption[1], 50);
    // Runs after every branch, so it adjusts even resource and table colours.
    m_clrActiveCaptionText = ReadableTextColor(m_clrActiveCaptionText, clrActiveBack);
    m_clrInactiveCaptionText = ReadableTextColor(m_clrInactiveCaptionText, clrInactiveBack);
}

// Copies pane colours from loaded theme resources over the fixed theme 10 values. Nothing changes
// when no resources are loaded.
void CDockingPanePaintManager::ApplyOffice2007PaneColors()
{
    // Each ...Light key is a gradient's first end, each ...Dark its second.
    ThemeResources* pTheme = GetThemeResources();
    if (!pTheme->IsLoaded())
        return;
    // A key that yields QX_COLOR_NONE leaves its targets as they were, so missing keys keep the
    // earlier colours. A single key may fill several targets.
    auto take = [pTheme](LPCSTR lpszSection, LPCSTR lpszKey, std::initializer_list<COLORREF*> targets) {
        COLORREF clr = pTheme->GetColor(lpszSection, lpszKey);
        if (clr != QX_COLOR_NONE)
            for (COLORREF* p : targets)
                *p = clr;
    };
    // The window frame colour serves both the frame table entry and the pane border.
    take("Window", "WindowFrame", {&m_clrTable[qxColorWindowFrame], &m_clrBorder});
    take("Window", "ButtonFace", {&m_clrTable[qxColorButtonFace]});
    take("Window", "EdgeHighLightColor", {&m_clrTable[COLOR_BTNHIGHLIGHT]});
    take("DockingPane", "Splitter", {&m_clrFace});
    take("DockingPane", "SplitterLight", {&m_clrBackground[0]});
    take("DockingPane", "SplitterDark", {&m_clrBackground[1]});
    take("DockingPane", "NormalCaptionLight", {&m_clrInactiveCaption[0]});
    take("DockingPane", "NormalCaptionDark", {&m_clrInactiveCaption[1]});
    take("DockingPane", "NormalCaptionText", {&m_clrInactiveCaptionText});
    take("DockingPane", "ActiveCaptionLight", {&m_clrActiveCaption[0]});
    take("DockingPane", "ActiveCaptionDark", {&m_clrActiveCaption[1]});
    take("DockingPane", "ActiveCaptionText", {&m_clrActiveCaptionText});
    take("Toolbar", "ToolbarGripper", {&m_clrTable[qxColorGripper]});
    take("Toolbar", "MenuPopupBorder", {&m_clrTable[qxColorMenuBorder]});
}

// Draws a button's glyph centred on (x,y) with a pen, or for the menu glyph a brush, in clr. An ID
// it does not know draws nothing.
void AFXAPI CDockingPanePaintManager::DrawCaptionButtonGlyph(HDC hDC, int nID, int x, int y, COLORREF clr,
                                                             BOOL bHorizontalPin)
{
    CDC& dc = *CDC::FromHandle(hDC);
    // The pen stays selected for the whole switch, so every line below uses clr.
    PenSelector pen(hDC, clr);
    auto line = [&](int x1, int y1, int x2, int y2) {
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
    };
    auto rect = [&](int l, int t, int w, int h) { dc.FillSolidRect(l, t, w, h, clr); };
    switch (nID) {
    case QXP_IDS_DOCKINGPANE_CLOSE:
        // Two pairs of neighbouring diagonals make a two-pixel-wide cross.
        line(x - 4, y - 4, x + 4, y + 4);
        line(x - 3, y - 4, x + 5, y + 4);
        line(x - 4, y + 3, x + 4, y - 5);
        line(x - 3, y + 3, x + 5, y - 5);
        break;
    case QXP_IDS_DOCKINGPANE_AUTOHIDE:
        // A hidden pane's pin lies on its side. Otherwise the pin stands upright with its point
        // downward.
        if (bHorizontalPin) {
            line(x - 4, y - 1, x, y - 1);
            line(x - 1, y - 4, x - 1, y + 4);
            POINT head[] = {{x - 1, y + 1}, {x + 3, y + 1}, {x + 3, y - 3}, {x - 1, y - 3}};
            line(head[0].x, head[0].y, head[1].x, head[1].y);
            line(head[1].x, head[1].y, head[2].x, head[2].y);
            line(head[2].x, head[2].y, head[3].x, head[3].y);
            line(x - 1, y, x + 4, y);
        } else {
            line(x - 3, y, x + 5, y);
            line(x, y, x, y + 5);
            line(x - 2, y, x - 2, y - 5);
            line(x - 2, y - 5, x + 2, y - 5);
            line(x + 2, y - 5, x + 2, y);
            line(x + 1, y, x + 1, y - 5);
        }
        break;
    case QXP_IDS_DOCKINGPANE_MAXIMIZE:
        // The top bar is 2 pixels deep, like a window's title bar.
        rect(x - 5, y - 5, 9, 2);
        rect(x - 5, y - 5, 1, 9);
        rect(x + 3, y - 5, 1, 9);
        rect(x - 5, y + 3, 9, 1);
        break;
    case QXP_IDS_DOCKINGPANE_RESTORE:
        // The front window's top bar and outline.
        rect(x - 4, y - 2, 6, 2);
        rect(x - 4, y - 2, 1, 6);
        rect(x + 1, y - 2, 1, 6);
        rect(x - 4, y + 3, 6, 1);
        // The back window, up and to the right; only its visible edges are drawn.
        rect(x - 2, y - 5, 6, 2);
        rect(x - 2, y - 3, 1, 1);
        rect(x + 3, y - 3, 1, 4);
        rect(x + 2, y, 1, 1);
        break;
    case QXP_IDS_DOCKINGPANE_MENU: {
        // The triangle needs a brush to be filled; the block keeps the brush selected only for
        // this case.
        BrushSelector brush(hDC, clr);
        POINT pts[] = {{x - 4, y - 1}, {x - 1, y + 2}, {x, y + 2}, {x + 3, y - 1}};
        dc.Polygon(pts, 4);
        break;
    }
    }
}

// Draws one caption button. A visual-style part is tried first; otherwise the background comes
// from m_nButtonStyle, and the glyph goes on top. A pressed classic button moves its glyph one
// pixel down and right.
void CDockingPanePaintManager::DrawCaptionButton(HDC hDC, CaptionButton* pButton, COLORREF clrGlyph, BOOL bHidden)
{
    CDC& dc = *CDC::FromHandle(hDC);
    RECT rc = pButton->m_rc;
    int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
    BOOL bPressed = pButton->m_bPressed;
    BOOL bGlyph = TRUE;
    // Returns FALSE when the style has no visual-style form or the style is off, and the classic
    // drawing below is used instead.
    if (DrawThemedCaptionButton(hDC, pButton, &bGlyph, &clrGlyph)) {
        if (bGlyph)
            DrawCaptionButtonGlyph(hDC, pButton->m_nID, x, y, clrGlyph, bHidden);
        return;
    }
    switch (m_nButtonStyle) {
    case 0: {
        RECT r = rc;
        ::DrawFrameControl(hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (bPressed ? DFCS_PUSHED : 0));
        if (bPressed) {
            ++x;
            ++y;
        }
        break;
    }
    case 2:
        // Pressed wins over hot; Luna schemes light up in orange gradients.
        if (bPressed || pButton->m_bHot) {
            // m_bGradientButtons is set only by ApplyLunaScheme.
            if (m_bGradientButtons) {
                if (bPressed)
                    DrawHelpers::Instance()->FillGradient(hDC, &rc, RGB(254, 142, 75), RGB(255, 207, 139), FALSE);
                else
                    DrawHelpers::Instance()->FillGradient(hDC, &rc, RGB(255, 242, 200), RGB(255, 212, 151), FALSE);
                clrGlyph = RGB(0, 0, 0);
            } else {
                dc.FillSolidRect(&rc, GetColor(bPressed ? qxColorPressedFace : qxColorHotFace));
                clrGlyph = GetColor(bPressed ? qxColorPressedText : qxColorHotText);
            }
            // Hot and pressed both get the hot border.
            dc.Draw3dRect(&rc, GetColor(qxColorHotBorder), GetColor(qxColorHotBorder));
        }
        break;
    default:
        // Sunken edges when pressed and raised when hot. A button that is neither gets no frame.
        if (bPressed) {
            dc.Draw3dRect(&rc, GetColor(COLOR_BTNTEXT), GetColor(COLOR_3DHIGHLIGHT));
            ++x;
            ++y;
        } else if (pButton->m_bHot) {
            dc.Draw3dRect(&rc, GetColor(COLOR_3DHIGHLIGHT), GetColor(COLOR_BTNTEXT));
        }
        break;
    }
    // bHidden selects the lying pin for the auto-hide glyph.
    DrawCaptionButtonGlyph(hDC, pButton->m_nID, x, y, clrGlyph, bHidden);
}

// The small close button's state in an inactive caption.
static const int kCloseButtonInactive = 5;

// n must be a valid class index; its style object always exists after construction.
BOOL CDockingPanePaintManager::IsVisualStyleActive(VisualStyleClass n) const
{
    return m_pStyles[n]->IsAppThemed();
}

// Returns TRUE when it has drawn the button's background (or chose to draw nothing). It clears
// *pbGlyph when the themed part already includes the glyph, and it may change the glyph colour.
BOOL CDockingPanePaintManager::DrawThemedCaptionButton(HDC hDC, CaptionButton* pButton, BOOL* pbGlyph,
                                                       COLORREF* pclrGlyph)
{
    const RECT& rc = pButton->m_rc;
    const BOOL bPressed = pButton->m_bPressed, bHot = pButton->m_bHot;
    *pbGlyph = TRUE;
    switch (m_nButtonStyle) {
    case 3: {
        // Explorer-bar header buttons carry their own glyphs.
        if (!IsVisualStyleActive(vsExplorerBar))
            return FALSE;
        int nPart, nState;
        if (pButton->m_nID == QXP_IDS_DOCKINGPANE_CLOSE) {
            nPart = EBP_HEADERCLOSE;
            // The close button shows its hot state in an active caption even without the mouse.
            nState = bPressed ? EBHC_PRESSED : (bHot || m_bCaptionActive) ? EBHC_HOT
                                                                          : EBHC_NORMAL;
        } else if (pButton->m_nID == QXP_IDS_DOCKINGPANE_AUTOHIDE) {
            nPart = EBP_HEADERPIN;
            nState = bPressed ? EBHP_PRESSED : bHot ? EBHP_HOT
                                                    : EBHP_NORMAL;
            // With bit 2 of m_dwState clear, the selected pin states are used. The offset works
            // because the selected states follow the normal, hot and pressed states in the same
            // order.
            if (!(pButton->m_dwState & 2))
                nState += EBHP_SELECTEDNORMAL - EBHP_NORMAL;
        } else {
            return FALSE;
        }
        *pbGlyph = FALSE;
        // A failed draw returns FALSE, and the caller draws the classic button.
        return SUCCEEDED(m_pStyles[vsExplorerBar]->DrawThemeBackground(hDC, nPart, nState, &rc));
    }
    case 4:
        // A push button under the mouse; the glyph takes the part's text colour.
        if (!IsVisualStyleActive(vsButton))
            return FALSE;
        // In the normal state nothing is drawn, and the glyph keeps the caption's colour.
        if (bPressed || bHot) {
            const int nState = bPressed ? PBS_PRESSED : PBS_HOT;
            m_pStyles[vsButton]->DrawThemeBackground(hDC, BP_PUSHBUTTON, nState, &rc);
            COLORREF clr;
            if (SUCCEEDED(m_pStyles[vsButton]->GetThemeColor(BP_PUSHBUTTON, nState, TMT_TEXTCOLOR, &clr)))
                *pclrGlyph = clr;
        }
        // TRUE even when nothing was drawn, so no classic frame appears under a themed style.
        return TRUE;
    case 5:
        if (!IsVisualStyleActive(vsToolbar))
            return FALSE;
        if (bPressed || bHot)
            m_pStyles[vsToolbar]->DrawThemeBackground(hDC, TP_BUTTON, bPressed ? TS_PRESSED : TS_HOT, &rc);
        return TRUE;
    case 6:
        // The window's own small close button; other buttons stay classic.
        if (pButton->m_nID != QXP_IDS_DOCKINGPANE_CLOSE || !IsVisualStyleActive(vsWindow))
            return FALSE;
        *pbGlyph = FALSE;
        // Theme 6's window part includes the cross, so the glyph is not drawn again.
        return SUCCEEDED(m_pStyles[vsWindow]->DrawThemeBackground(
            hDC, WP_SMALLCLOSEBUTTON, bPressed ? CBS_PUSHED : bHot           ? CBS_HOT
                                                          : m_bCaptionActive ? CBS_NORMAL
                                                                             : kCloseButtonInactive,
            &rc));
    }
    return FALSE;
}

RECT CDockingPanePaintManager::RebarRectOf(CQXPDockingPaneTabbedContainer* pPane, const RECT& rcCaption) const
{
    // The picture spans the container's frame (a floating frame's window),
    // so that neighbouring captions show the slices of one band.
    HWND hWnd = pPane->GetSafeHwnd();
    // A pane without a window keeps the caption itself as the span.
    HWND hRoot = hWnd ? ::GetAncestor(hWnd, GA_ROOT) : NULL;
    RECT rcWhole = rcCaption;
    if (hRoot) {
        CQXPDockingPaneManager* pManager = pPane->GetDockingPaneManager();
        // When the root is the manager's site, its client area is used; any other root, such as a
        // floating frame, uses its whole window rectangle. Either is mapped into the pane's
        // coordinates.
        if (pManager && pManager->GetSite() == hRoot) {
            ::GetClientRect(hRoot, &rcWhole);
            ::MapWindowPoints(hRoot, hWnd, (POINT*)&rcWhole, 2);
        } else {
            ::GetWindowRect(hRoot, &rcWhole);
            ::MapWindowPoints(NULL, hWnd, (POINT*)&rcWhole, 2);
        }
    }
    return rcWhole;
}

// Lays out the owner's visible buttons from the band's right end leftward, draws them, and returns
// the left edge of the leftmost one. Example: band right 200, size 16 and gap 2 place buttons at x
// 182, then 164.
int CDockingPanePaintManager::DrawCaptionButtons(HDC hDC, const CaptionBarContent& content, const RECT& rcBand,
                                                 COLORREF clrGlyph, int nSize, int nGap)
{
    // Buttons of a pane whose enable flags block them are drawn grey.
    if (content.bButtonsInert)
        clrGlyph = GetColor(COLOR_GRAYTEXT);
    int x = rcBand.right - 2 - nSize;
    // Centred across the band: a band from 0 to 22 with size 16 gives a top of 3.
    int top = (rcBand.top + rcBand.bottom) / 2 - nSize / 2;
    int left = rcBand.right;
    // Without an owner no buttons exist, and the text may run to the band's end.
    if (!content.pOwner)
        return left;
    for (CaptionButton* b : content.pOwner->m_arrCaptionButtons) {
        if (!content.pOwner->IsCaptionButtonVisible(b->m_nID)) {
            // Hidden buttons get empty rectangles, so clicks and DrawCaption's turning skip them.
            SetRectEmpty(&b->m_rc);
            continue;
        }
        SetRect(&b->m_rc, x, top, x + nSize, top + nSize);
        DrawCaptionButton(hDC, b, clrGlyph, content.bHorizontalPin);
        left = x;
        x -= nSize + nGap;
    }
    return left;
}

void CDockingPanePaintManager::DrawCaption(HDC hDC, CQXPDockingPaneTabbedContainer* pPane, const RECT& rcCaption)
{
    if (!pPane->IsCaptionVertical()) {
        DrawCaptionBar(hDC, pPane, rcCaption, NULL);
        return;
    }
    // A vertical caption is the horizontal one with x and y swapped: drawn
    // upright without its text into a buffer, copied across the diagonal,
    // then the icon and the text run down it.
    const int cx = rcCaption.right - rcCaption.left, cy = rcCaption.bottom - rcCaption.top;
    // An empty caption draws nothing and leaves the button rectangles as they were.
    if (cx <= 0 || cy <= 0)
        return;
    VerticalText text;
    // The buffer's size has width and height swapped, and the point map swaps the axes back when
    // copying.
    DrawTurnedCopy(
        hDC, rcCaption, SIZE{cy, cx}, GetColor(COLOR_3DFACE), (COLORREF)-1,
        [&](HDC hdcUpright, const RECT& rcUpright) { DrawCaptionBar(hdcUpright, pPane, rcUpright, &text); },
        [](int u, int v) { return POINT{v, u}; });
    // Moves an upright rectangle to where it shows in the vertical caption by swapping its x and y
    // offsets. Example: for a caption at (10,20), (182,3,198,19) becomes (13,202,29,218).
    auto turn = [&rcCaption](const RECT& r) {
        RECT t = {rcCaption.left + r.top, rcCaption.top + r.left, rcCaption.left + r.bottom, rcCaption.top + r.right};
        return t;
    };
    // DrawCaptionButtons placed the buttons in upright coordinates. Hit testing needs them where
    // they show.
    for (CaptionButton* b : pPane->m_arrCaptionButtons)
        if (!::IsRectEmpty(&b->m_rc))
            b->m_rc = turn(b->m_rc);
    // text.rc was filled by DrawCaptionBar because a VerticalText was passed.
    RECT rcText = turn(text.rc);
    CQXPDockingPaneManager* pManager = pPane->GetDockingPaneManager();
    CQXPDockingPane* pSelected = pPane->GetSelected();
    HICON hIcon = m_bShowCaptionIcon && pManager ? pManager->GetPaneIcon(pSelected) : NULL;
    const SIZE szIcon = m_pTabPainter->m_szIcon;
    // The icon is drawn only when the text room is taller than it, centred across the strip.
    if (hIcon && rcText.bottom - rcText.top > szIcon.cy) {
        const int x = (rcText.left + rcText.right - szIcon.cx) / 2;
        if (text.bDisabled)
            ::DrawStateA(hDC, NULL, NULL, (LPARAM)hIcon, 0, x, rcText.top, szIcon.cx, szIcon.cy, DST_ICON | DSS_DISABLED);
        else
            ::DrawIconEx(hDC, x, rcText.top, hIcon, szIcon.cx, szIcon.cy, 0, NULL, DI_NORMAL);
        // A 3-pixel gap between the icon and the title.
        rcText.top += szIcon.cy + 3;
    }
    CString strTitle = pPane->GetTitle();
    if (strTitle.IsEmpty() || rcText.bottom <= rcText.top)
        return;
    // The vertical font turns the text a quarter: it runs down, the tops of
    // its letters to the right; shorter than the room, it is centred.
    FontSelector font(hDC, m_hFontVertical ? m_hFontVertical : m_hFont, text.clr);
    ::SetBkMode(hDC, TRANSPARENT);
    TEXTMETRICA tm;
    ::GetTextMetricsA(hDC, &tm);
    // Measured and drawn in the program's code page: the ANSI forms read the
    // title in the font's character set.
    CDC* pDC = CDC::FromHandle(hDC);
    const CSize sz = pDC->GetTextExtent(strTitle.GetString(), strTitle.GetLength());
    const int room = rcText.bottom - rcText.top;
    // The text runs downward with the tops of its letters to the right, so x is the right edge of
    // the letters: the strip's centre plus half a line. Example: left 13, right 29 and a height of
    // 14 give x 28.
    const int x = (rcText.left + rcText.right + tm.tmHeight) / 2;
    // Example: with 100 pixels of room and text 60 long, the text starts 20 below the top. Text
    // longer than the room starts at the top and is clipped.
    const int y = sz.cx < room ? rcText.top + (room - sz.cx) / 2 : rcText.top;
    pDC->ExtTextOut(x, y, ETO_CLIPPED, &rcText, strTitle.GetString(), (UINT)strTitle.GetLength(), NULL);
}

// Collects what a caption shows from the pane and its selected pane: the title, the icon, the
// active state and the enable flags.
CaptionBarContent CDockingPanePaintManager::ContentOf(CQXPDockingPaneTabbedContainer* pPane) const
{
    CaptionBarContent content;
    CQXPDockingPane* pSelected = pPane->GetSelected();
    CQXPDockingPaneManager* pManager = pPane->GetDockingPaneManager();
    content.pOwner = pPane;
    content.strTitle = pPane->GetTitle();
    content.hIcon = m_bShowCaptionIcon && pManager ? pManager->GetPaneIcon(pSelected) : NULL;
    // With m_bHighlightActive off, every caption draws as inactive.
    content.bActive = m_bHighlightActive && pPane->IsActive();
    // Enable bit 1 clear greys the text, and bit 2 clear greys the buttons. Without a selected
    // pane, neither flag is set.
    content.bDisabled = pSelected && !(pSelected->GetEnabled() & 1);
    content.bButtonsInert = pSelected && !(pSelected->GetEnabled() & 2);
    // A hidden (auto-hide) pane's pin is drawn lying down.
    content.bHorizontalPin = pPane->IsHidden();
    return content;
}

void CDockingPanePaintManager::DrawCaptionBar(HDC hDC, CQXPDockingPaneTabbedContainer* pPane,
                                              const RECT& rcCaption, VerticalText* pText)
{
    // Built fresh on every paint, so the title and states are always current.
    CaptionBarContent content = ContentOf(pPane);
    if (m_nTheme == 8 && IsVisualStyleActive(vsRebar))
        content.rcRebar = RebarRectOf(pPane, rcCaption);
    // The text band: the caption less its margins; the strip captions
    // take their own depth.
    RECT rcBand = rcCaption;
    rcBand.top += m_rcCaptionMargin.top;
    rcBand.bottom -= m_rcCaptionMargin.bottom;
    // Strip themes replace the margin band with the strip's own depth from the caption top.
    if (m_nTheme == 2 || m_nTheme == 7 || m_nTheme == 10)
        rcBand = GetCaptionStripRect(rcCaption);
    DrawCaptionBar(hDC, content, rcCaption, rcBand, pText);
}

// The strip is the text height plus 3, from the caption's top, no deeper than the caption.
// Example: a top of 0 and 20-pixel text give a bottom of 23.
RECT CDockingPanePaintManager::GetCaptionStripRect(const RECT& rcCaption) const
{
    RECT rc = rcCaption;
    rc.bottom = std::min<LONG>(rcCaption.bottom, rcCaption.top + m_nCaptionTextHeight + 3);
    return rc;
}

// Paints one caption bar. The theme chooses the background, the text and glyph colours, and the
// button size and gap. The buttons, icon and title follow, then theme 5's stripes or theme 4's
// grip bars in the space between the title and the buttons.
void CDockingPanePaintManager::DrawCaptionBar(HDC hDC, const CaptionBarContent& content, const RECT& rcCaption,
                                              const RECT& rcBandIn, VerticalText* pText)
{
    CDC& dc = *CDC::FromHandle(hDC);
    const BOOL bActive = content.bActive;
    const BOOL bDisabled = content.bDisabled;
    // Must be set before the buttons are drawn, because DrawThemedCaptionButton reads it to choose
    // the close button's state.
    m_bCaptionActive = bActive;
    const COLORREF face = m_clrFace;
    RECT rcBand = rcBandIn;
    COLORREF clrText, clrGlyph;
    // The defaults are 14-pixel buttons with no gap; themes override them below.
    int nSize = 14, nGap = 0;
    int nTextStart = 4;
    switch (m_nTheme) {
    case 2:
    case 7:
    case 10: {
        // A gradient strip, with gripper dots at its start where the theme
        // has them (a floating frame draws and places its strip itself).
        // A filled caption (theme 2): the strip one pixel in, its corners
        // on the face; else the strip's top and sides edged with the frame
        // colour, theme 10's lit inside its top and left edges.
        if (!content.bBackgroundDrawn) {
            const BOOL bFilled = m_bFilledCaption;
            // A filled strip moves one pixel in from each side.
            if (bFilled)
                ::InflateRect(&rcBand, -1, 0);
            dc.FillSolidRect(&rcCaption, face);
            const COLORREF* g = bActive ? m_clrActiveCaption : m_clrInactiveCaption;
            DrawHelpers::Instance()->FillGradient(hDC, &rcBand, g[0], g[1], FALSE);
            const int cx = rcBand.right - rcBand.left, cy = rcBand.bottom - rcBand.top;
            if (bFilled) {
                ::SetPixel(hDC, rcBand.left, rcBand.top, face);
                ::SetPixel(hDC, rcBand.right - 1, rcBand.top, face);
            } else if (cx > 2 && cy > 1) {
                const COLORREF frame = GetColor(qxColorWindowFrame);
                dc.FillSolidRect(rcBand.left, rcBand.top, cx, 1, frame);
                dc.FillSolidRect(rcBand.left, rcBand.top, 1, cy, frame);
                dc.FillSolidRect(rcBand.right - 1, rcBand.top, 1, cy, frame);
                if (m_nTheme == 10) {
                    const COLORREF light = GetColor(COLOR_BTNHIGHLIGHT);
                    dc.FillSolidRect(rcBand.left + 1, rcBand.top + 1, cx - 2, 1, light);
                    dc.FillSolidRect(rcBand.left + 1, rcBand.top + 1, 1, cy - 1, light);
                }
            }
        }
        // The content starts just inside the strip, 8 pixels later after
        // the dots.
        nTextStart = 2;
        // Dots need a strip more than 7 pixels deep; without dots, the text starts 2 pixels in.
        if (m_bGripperDots && rcBand.bottom - rcBand.top > 7) {
            nTextStart += 8;
            // Example: for a band from 0 to 23, dots sit at y 3, 7, 11, 15 and 19.
            for (int y = rcBand.top + 3; y + 2 < rcBand.bottom - 1; y += 4) {
                RECT d1 = {rcBand.left + 4, y + 1, rcBand.left + 6, y + 3};
                RECT d0 = {rcBand.left + 3, y, rcBand.left + 5, y + 2};
                // The light dot goes down one and right one pixel first, and the dark dot is drawn
                // over it, so the light one shows as a shadow.
                dc.FillSolidRect(&d1, GetColor(COLOR_WINDOW));
                dc.FillSolidRect(&d0, GetColor(qxColorGripper));
            }
        }
        nSize = 16;
        clrText = clrGlyph = bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText;
        break;
    }
    case 5: {
        // Striped: the caption on the pane's background, a face line above.
        if (!content.bBackgroundDrawn) {
            // An active caption takes the hot face colour; an inactive one, the bar face.
            dc.FillSolidRect(&rcCaption, GetColor(bActive ? qxColorHotFace : qxColorBarFace));
            dc.FillSolidRect(rcCaption.left, rcCaption.top, rcCaption.right - rcCaption.left, 1, face);
        }
        clrText = GetColor(COLOR_BTNTEXT);
        clrGlyph = RGB(0, 0, 0);
        nSize = 16;
        break;
    }
    case 3:
        if (IsVisualStyleActive(vsWindow)) {
            // The window's small caption.
            dc.FillSolidRect(&rcCaption, face);
            const int nState = bActive ? CS_ACTIVE : CS_INACTIVE;
            m_pStyles[vsWindow]->DrawThemeBackground(hDC, WP_SMALLCAPTION, nState, &rcBand);
            // The style's own caption text colour, where it names one.
            COLORREF clrStyle;
            // The system caption text colour is the fallback when the style names no colour.
            clrText = GetColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
            if (SUCCEEDED(m_pStyles[vsWindow]->GetThemeColor(WP_SMALLCAPTION, nState, TMT_TEXTCOLOR, &clrStyle)))
                clrText = clrStyle;
            // Styles draw captions of any colour: the text must stand out on
            // the part as drawn.
            const COLORREF clrPart = ::GetPixel(hDC, (rcBand.left + rcBand.right) / 2, (rcBand.top + rcBand.bottom) / 2);
            if (clrPart != CLR_INVALID)
                clrText = ReadableTextColor(clrText, clrPart);
            clrGlyph = clrText;
            nSize = 16;
            nGap = 3;
            break;
        }
        // Without visual styles: the gradient captions.
        [[fallthrough]];
    case 1:
    case 6:
    case 9: {
        dc.FillSolidRect(&rcCaption, face);
        if (m_bGradientCaptions) {
            // Along the caption; theme 9's across its depth.
            const COLORREF* g = bActive ? m_clrActiveCaption : m_clrInactiveCaption;
            DrawHelpers::Instance()->FillGradient(hDC, &rcBand, g[0], g[1], m_nTheme != 9);
        } else if (bActive) {
            dc.FillSolidRect(&rcBand, m_clrActiveCaption[0]);
        } else {
            // An outline with its corners left out.
            dc.FillSolidRect(rcBand.left + 1, rcBand.top, rcBand.right - rcBand.left - 2, 1, GetColor(qxColorControlBorder));
            dc.FillSolidRect(rcBand.left + 1, rcBand.bottom - 1, rcBand.right - rcBand.left - 2, 1, GetColor(qxColorControlBorder));
            dc.FillSolidRect(rcBand.left, rcBand.top + 1, 1, rcBand.bottom - rcBand.top - 2, GetColor(qxColorControlBorder));
            dc.FillSolidRect(rcBand.right - 1, rcBand.top + 1, 1, rcBand.bottom - rcBand.top - 2, GetColor(qxColorControlBorder));
        }
        if (m_nTheme == 9) {
            // Bordered captions: left, top and right in the border colour.
            dc.FillSolidRect(rcBand.left, rcBand.top, rcBand.right - rcBand.left, 1, m_clrBorder);
            dc.FillSolidRect(rcBand.left, rcBand.top, 1, rcBand.bottom - rcBand.top, m_clrBorder);
            dc.FillSolidRect(rcBand.right - 1, rcBand.top, 1, rcBand.bottom - rcBand.top, m_clrBorder);
        }
        clrText = bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText;
        // The glyphs in the caption-text colour when active, else the
        // button text; theme 9 writes them in its caption text colours.
        clrGlyph = bActive ? GetColor(COLOR_CAPTIONTEXT) : GetColor(COLOR_BTNTEXT);
        if (m_nTheme == 9)
            clrGlyph = clrText;
        nGap = 2;
        break;
    }
    case 8:
        // A face caption; the rebar's band shows through it when themed.
        dc.FillSolidRect(&rcCaption, face);
        if (IsVisualStyleActive(vsRebar))
            m_pStyles[vsRebar]->DrawThemeBackground(
                hDC, 0, 0, ::IsRectEmpty(&content.rcRebar) ? &rcCaption : &content.rcRebar, &rcCaption);
        clrText = clrGlyph = GetColor(COLOR_BTNTEXT);
        nSize = 16;
        nGap = 2;
        break;
    case 4: {
        // A face caption with two grip bars after the text.
        dc.FillSolidRect(&rcCaption, face);
        clrText = clrGlyph = GetColor(COLOR_BTNTEXT);
        nGap = 2;
        break;
    }
    // Theme 0: a flat band in the first caption colour on the face.
    default: {
        dc.FillSolidRect(&rcCaption, face);
        dc.FillSolidRect(&rcBand, bActive ? m_clrActiveCaption[0] : m_clrInactiveCaption[0]);
        clrText = bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText;
        clrGlyph = GetColor(COLOR_BTNTEXT);
        // Any button style other than 0 writes the glyphs in the text colour.
        if (m_nButtonStyle != 0)
            clrGlyph = clrText;
        break;
    }
    }
    // Applied after the theme's choice, so a disabled pane's title is always grey.
    if (bDisabled)
        clrText = GetColor(COLOR_GRAYTEXT);
    // The content's button size, when set, overrides the theme's.
    if (content.nButtonSize)
        nSize = content.nButtonSize;
    // The text stops 2 pixels before the leftmost button, or before the band's end when there are
    // no buttons.
    int right = DrawCaptionButtons(hDC, content, rcBand, clrGlyph, nSize, nGap);
    RECT rcText = rcBand;
    rcText.left += nTextStart;
    rcText.right = right - 2;
    if (pText) {
        // A vertical caption draws its icon and text itself.
        pText->rc = rcText;
        pText->clr = clrText;
        pText->bDisabled = bDisabled;
    }
    // The pane's icon before the title (greyed for a disabled pane) when
    // captions show icons and it fits.
    HICON hIcon = pText ? NULL : content.hIcon;
    const SIZE szIcon = m_pTabPainter->m_szIcon;
    // The icon needs room wider than itself and is centred across the band.
    if (hIcon && rcText.right - rcText.left > szIcon.cx) {
        const int y = (rcBand.top + rcBand.bottom - szIcon.cy) / 2;
        if (bDisabled)
            ::DrawStateA(hDC, NULL, NULL, (LPARAM)hIcon, 0, rcText.left, y, szIcon.cx, szIcon.cy, DST_ICON | DSS_DISABLED);
        else
            ::DrawIconEx(hDC, rcText.left, y, hIcon, szIcon.cx, szIcon.cy, 0, NULL, DI_NORMAL);
        rcText.left += szIcon.cx + 3;
    }
    const CString& strTitle = content.strTitle;
    if (!strTitle.IsEmpty() && rcText.right > rcText.left) {
        FontSelector font(hDC, m_hFont, clrText);
        ::SetBkMode(hDC, TRANSPARENT);
        // DT_CALCRECT on a copy measures where the title ends, for the stripes and grips, without
        // changing rcText. It is measured for vertical captions too.
        RECT rcCalc = rcText;
        ::DrawTextA(hDC, strTitle, strTitle.GetLength(), &rcCalc,
                    DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_CALCRECT);
        if (!pText)
            ::DrawTextA(hDC, strTitle, strTitle.GetLength(), &rcText,
                        DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        if (m_nTheme == 5) {
            // Four stripes from 10 pixels after the text to the buttons.
            int x1 = rcCalc.right + content.nStripeGap, x2 = right - 4;
            int mid = (rcBand.top + rcBand.bottom) / 2;
            if (x2 > x1)
                for (int y : {mid - 3, mid - 1, mid + 1, mid + 3})
                    dc.FillSolidRect(x1, y, x2 - x1, 1, GetColor(bActive ? COLOR_BTNTEXT : 38));
        }
        if (m_nTheme == 4) {
            // Grip bars from after the text to the buttons.
            int x1 = rcCalc.right + 4, x2 = right - 4;
            int mid = (rcBand.top + rcBand.bottom) / 2;
            if (x2 > x1)
                for (int y : {mid - 3, mid + 1}) {
                    RECT r = {x1, y, x2, y + 3};
                    dc.Draw3dRect(&r, GetColor(COLOR_3DHIGHLIGHT), GetColor(COLOR_3DSHADOW));
                }
        }
    }
}

// Paints a whole pane: the background, then the tab control or theme 5's frame, then the caption
// on top. Without a caption, the buttons still get their empty rectangles from
// LayoutCaptionButtons.
void CDockingPanePaintManager::DrawPane(HDC hDC, CQXPDockingPaneTabbedContainer* pPane, const RECT& rc)
{
    CDC& dc = *CDC::FromHandle(hDC);
    // Theme 5 lays its panes on the active or inactive stripe colour.
    const BOOL bActive = m_bHighlightActive && pPane->IsActive();
    // Theme 5's stripe colour shows around its inset body; every other theme fills with the face.
    dc.FillSolidRect(&rc, m_nTheme == 5 ? GetColor(bActive ? qxColorHotFace : qxColorBarFace) : GetColor(COLOR_3DFACE));
    ::SetBkMode(hDC, TRANSPARENT);
    if (pPane->IsTabsVisible() && pPane->GetTabManager()) {
        RECT rcStrip = GetTabStripRect(pPane, rc);
        m_pTabPainter->DrawTabControl(pPane->GetTabManager(), hDC, rcStrip);
    } else if (m_nTheme == 5 && m_pTabPainter->m_nClientFrame != 2) {
        // A one-pixel frame in the tab set's border colour, its corners
        // in the button face.
        RECT rcFrame = rc;
        // The frame surrounds the client area that AdjustClientRect gives, one pixel outside it.
        AdjustClientRect(pPane, rcFrame);
        ::InflateRect(&rcFrame, 1, 1);
        const COLORREF clrBorder = m_pTabPainter->GetColors().clrBorder;
        dc.Draw3dRect(&rcFrame, clrBorder, clrBorder);
        const COLORREF clrCorner = GetColor(qxColorButtonFace);
        for (POINT pt : {POINT{rcFrame.left, rcFrame.top}, POINT{rcFrame.right - 1, rcFrame.top},
                         POINT{rcFrame.left, rcFrame.bottom - 1}, POINT{rcFrame.right - 1, rcFrame.bottom - 1}})
            ::SetPixel(hDC, pt.x, pt.y, clrCorner);
    }
    if (pPane->IsCaptionVisible())
        DrawCaption(hDC, pPane, GetCaptionRect(pPane, rc));
    else
        LayoutCaptionButtons(pPane, rc);
}

// Margins use the face colour whatever their direction.
void CDockingPanePaintManager::DrawMargin(HDC hDC, const RECT& rc, BOOL /*bHorizontal*/)
{
    CDC::FromHandle(hDC)->FillSolidRect(&rc, m_clrFace);
}

// Fills a splitter bar by m_nSplitterStyle bits. Bit 1, bit 2, or bits 4 and 8 choose the base.
// Bits 0x100 and 0x200 add a centre mark and a dotted grip on top.
void CDockingPanePaintManager::DrawSplitter(HDC hDC, const RECT& rc, BOOL bHorizBar)
{
    CDC& dc = *CDC::FromHandle(hDC);
    const COLORREF face = m_clrFace;
    // Lines across the bar's depth: rows of a horizontal bar, columns of a
    // vertical one, counted from its top or left edge.
    const int depth = bHorizBar ? rc.bottom - rc.top : rc.right - rc.left;
    const int length = bHorizBar ? rc.right - rc.left : rc.bottom - rc.top;
    auto lines = [&](int from, int count, COLORREF clr) {
        // Lines are clipped to the bar's depth. Example: depth 4 allows rows 0 to 3, and a request
        // from row 3 for 2 rows draws one.
        if (count <= 0 || from < 0 || from >= depth)
            return;
        count = std::min(count, depth - from);
        if (bHorizBar)
            dc.FillSolidRect(rc.left, rc.top + from, length, count, clr);
        else
            dc.FillSolidRect(rc.left + from, rc.top, count, length, clr);
    };
    // A piece at (along, across) from the bar's start and top or left edge.
    auto piece = [&](int along, int across, int cAlong, int cAcross, COLORREF clr) {
        if (bHorizBar)
            dc.FillSolidRect(rc.left + along, rc.top + across, cAlong, cAcross, clr);
        else
            dc.FillSolidRect(rc.left + across, rc.top + along, cAcross, cAlong, clr);
    };
    if (m_nSplitterStyle & 1) {
        dc.FillSolidRect(&rc, face);
        lines(0, 1, GetColor(COLOR_BTNHIGHLIGHT));
        lines(depth - 2, 1, GetColor(qxColorControlBorder));
        lines(depth - 1, 1, GetColor(COLOR_BTNTEXT));
    } else if (m_nSplitterStyle & 2) {
        // Example: a splitter size of 4 gives half 2, so one window-coloured row at row 1.
        const int half = m_nSplitterSize / 2;
        dc.FillSolidRect(&rc, face);
        lines(1, half - 1, GetColor(COLOR_WINDOW));
        lines(0, 1, GetColor(COLOR_3DDKSHADOW));
        lines(depth - 1, 1, GetColor(COLOR_3DDKSHADOW));
    } else if (m_nSplitterStyle & (4 | 8)) {
        // One gradient over the frame window (across at least half the
        // screen's width), each bar showing its slice, so that neighbouring
        // bars join.
        const BOOL bHorzGradient = (m_nSplitterStyle & 4) != 0;
        RECT rcSpan = rc, rcFrame;
        // When no top-level rectangle is found, the gradient spans only this bar.
        if (GetTopLevelRectOfDC(hDC, &rcFrame)) {
            if (bHorzGradient) {
                rcSpan.left = rcFrame.left;
                // Example: a frame from 100 to 400 on a full-screen width of 1920 gives a right
                // end of 1060.
                rcSpan.right = std::max<LONG>(rcFrame.right, rcFrame.left + ::GetSystemMetrics(SM_CXFULLSCREEN) / 2);
            } else {
                rcSpan.top = rcFrame.top;
                rcSpan.bottom = rcFrame.bottom;
            }
        }
        // One gradient over the whole span, painted only inside rc.
        DrawHelpers::Instance()->FillGradientClipped(hDC, &rcSpan, m_clrBackground[0], m_clrBackground[1],
                                                     bHorzGradient, &rc);
    } else {
        dc.FillSolidRect(&rc, face);
    }
    if (m_nSplitterStyle & 0x100) {
        // A centre mark: two 11-pixel lines 2 and 4 pixels from the edge.
        const int start = length / 2 - 5;
        piece(start, 2, 11, 1, m_clrBorder);
        piece(start, 4, 11, 1, m_clrBorder);
    }
    if (m_nSplitterStyle & 0x200) {
        // A dotted grip about the middle, a dot every 4 pixels.
        const int reach = std::min(length / 2 - 10, 32);
        const int middle = length / 2, across = depth / 2 - 1;
        for (int along = middle - reach; along <= middle + reach; along += 4) {
            // The highlight sits one pixel down and right, and the border dot covers the rest of
            // it.
            piece(along + 1, across + 1, 2, 2, GetColor(COLOR_BTNHIGHLIGHT));
            piece(along, across, 2, 2, m_clrBorder);
        }
    }
}

// ---------------------------------------------------------------------------
// Caption buttons.

void CaptionButton::Redraw(HWND hWnd) const
{
    // Only the pane is invalidated when there is one, else the whole window without erasing.
    // UpdateWindow paints at once, so the press shows during the modal loop.
    if (m_pPane)
        m_pPane->Invalidate();
    else
        ::InvalidateRect(hWnd, NULL, FALSE);
    ::UpdateWindow(hWnd);
}

// Tracks the mouse in its own message loop after a press on the button. It redraws as the pointer
// leaves or re-enters, and returns TRUE only for a left-button release inside m_rc. It refuses at
// once when any window already holds the capture.
BOOL CaptionButton::Click(HWND hWnd, POINT pt, int nCoords)
{
    if (::GetCapture() != NULL || !::IsWindow(hWnd))
        return FALSE;
    ::SetCapture(hWnd);
    // Cleared on entry, so a cancel left from earlier does not end this click.
    m_bCancel = FALSE;
    BOOL bResult = FALSE;
    POINT ptLast = pt;
    auto pointOf = [&](const MSG& msg) {
        // Signed shorts keep negative coordinates, such as a captured pointer left of the window.
        POINT p = {(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
        // pt and m_rc must use the coordinates nCoords names. Client: hWnd's client area. Window:
        // relative to hWnd's window rectangle. Any other value: the screen.
        if (nCoords != clickClient) {
            ::ClientToScreen(msg.hwnd, &p);
            if (nCoords == clickWindow) {
                RECT rcWindow;
                ::GetWindowRect(hWnd, &rcWindow);
                p.x -= rcWindow.left;
                p.y -= rcWindow.top;
            }
        } else if (msg.hwnd != hWnd)
            ::MapWindowPoints(msg.hwnd, hWnd, &p, 1);
        return p;
    };
    for (;;) {
        // Checked before each message, so the first pass shows the pressed state at once.
        BOOL bPressed = ::PtInRect(&m_rc, ptLast);
        if (bPressed != m_bPressed) {
            m_bPressed = bPressed;
            Redraw(hWnd);
        }
        // The loop also ends if the capture passes to another window or the window is destroyed.
        if (m_bCancel || ::GetCapture() != hWnd || !::IsWindow(hWnd))
            break;
        MSG msg;
        int nGot = ::GetMessageA(&msg, NULL, 0, 0);
        // GetMessage returns 0 for WM_QUIT, which is posted again so the outer loop also ends; -1
        // is an error and just ends the click.
        if (nGot <= 0) {
            if (nGot == 0)
                ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            ptLast = pointOf(msg);
        } else if (msg.message == WM_LBUTTONUP) {
            // Released: over the button or not, wherever the release came.
            ptLast = pointOf(msg);
            // The result comes from the release point alone, wherever the pointer was before.
            bResult = ::PtInRect(&m_rc, ptLast);
            break;
        } else if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN) {
            // A cancel-mode message or a right press ends the click with FALSE.
            break;
        } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            if (msg.wParam == VK_ESCAPE)
                break;
        } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR ||
                   msg.message == WM_NCMOUSEMOVE) {
            // Swallowed while the button is held.
        } else {
            ::DispatchMessageA(&msg);
        }
    }
    // The capture is released only when it is still held.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    m_bCancel = FALSE;
    // Hot follows the last point, so a release over the button leaves it highlighted.
    m_bPressed = FALSE;
    m_bHot = ::PtInRect(&m_rc, ptLast);
    if (::IsWindow(hWnd))
        Redraw(hWnd);
    return bResult;
}
