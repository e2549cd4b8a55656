// colorselector.cpp - the colour selector, its themes and its drop-down
// popup.
#include <qx/colorselector.h>

#include <qx/colordialog.h>
#include <qx/colors.h>
#include <qx/drawing.h>
#include <qx/fonts.h>
#include <qx/sysutil.h>
#include <qx/toolkitres.h>
#include <qx/wndshadow.h>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Themes.

namespace {

// The colour manager numbers of light, shadow, background, pressed, hot,
// checked and text.
const int kDefaultThemeColors[7] = {COLOR_3DHILIGHT, COLOR_3DSHADOW, COLOR_3DFACE, -1, -1, -1, COLOR_BTNTEXT};
// Shared by the flat and custom themes; the custom theme reads its first six entries through
// GetColorEx and the text entry through GetColor, the flat theme reads all seven through GetColor.
const int kFlatThemeColors[7] = {32, 32, 41, 33, 31, 36, COLOR_BTNTEXT};

// The text before and after the line break of a "text\ntooltip" string.
void SplitButtonText(const CString& str, CString& strText, CString& strTip)
{
    // With no line break, both parts get the whole string: "Abc" gives text "Abc" and tip "Abc";
    // "No Fill\nNo Fill" gives "No Fill" twice.
    int n = str.Find('\n');
    strText = n < 0 ? str : str.Left(n);
    strTip = n < 0 ? str : str.Mid(n + 1);
}

} // namespace

// Every colour but the text starts as none, so nothing but text is drawn until RefreshMetrics
// fills the fields; the factory calls it right after construction.
CColorSelectorTheme::CColorSelectorTheme()
    : m_clrLight(QX_COLOR_NONE), m_clrShadow(QX_COLOR_NONE), m_clrBackground(QX_COLOR_NONE),
      m_clrPressed(QX_COLOR_NONE), m_clrHot(QX_COLOR_NONE), m_clrChecked(QX_COLOR_NONE),
      m_clrText(::GetSysColor(COLOR_BTNTEXT))
{
}

// Each index fills the field at the same position. A negative index leaves that field as
// QX_COLOR_NONE, which the drawing code skips. In the default table, pressed, hot and checked are
// -1, so a default-themed cell shows bevels only and a checked cell falls back to the halftone
// pattern. With bCustom, only indexes 0 to 5 go through GetColorEx; the text always uses GetColor.
void CColorSelectorTheme::SetColorsFrom(const int nIndexes[7], BOOL bCustom)
{
    ToolkitColorManager* pColors = ToolkitColorManager::Instance();
    COLORREF* pFields[7] = {&m_clrLight, &m_clrShadow, &m_clrBackground, &m_clrPressed,
                            &m_clrHot, &m_clrChecked, &m_clrText};
    for (int i = 0; i < 7; i++) {
        const int n = nIndexes[i];
        *pFields[i] = n < 0 ? QX_COLOR_NONE : (bCustom && i < 6 ? pColors->GetColorEx(n) : pColors->GetColor(n));
    }
}

// The three themes differ only in the table they read and in whether the custom lookup is used.
void CColorSelectorTheme::RefreshMetrics() { SetColorsFrom(kDefaultThemeColors, FALSE); }
void CColorSelectorThemeFlat::RefreshMetrics() { SetColorsFrom(kFlatThemeColors, FALSE); }
void CColorSelectorThemeCustom::RefreshMetrics() { SetColorsFrom(kFlatThemeColors, TRUE); }

void CColorSelectorTheme::FillBackground(CDC* pDC, const CRect& rc)
{
    // Leaves the area untouched when the theme has no background colour.
    if (QxIsDrawableColor(m_clrBackground))
        pDC->FillSolidRect(rc, m_clrBackground);
}

void CColorSelectorTheme::BackTextOnPattern(CDC* pDC, const CString& strText, const CRect& rc)
{
    // The halftone mixes the face and highlight colours. In the usual schemes
    // the text stands out from both; in a high-contrast one the text is as
    // light as the highlight and was lost in the checker ("More Colors..."
    // and "Automatic Color" while they are the current choice): there the
    // text gets a backing of the pattern colour it stands out from.
    ToolkitColorManager* pColors = ToolkitColorManager::Instance();
    const COLORREF clrFace = pColors->GetColor(COLOR_BTNFACE), clrLight = pColors->GetColor(COLOR_BTNHIGHLIGHT);
    // Each distance is the brightness gap between the text and one half of the checker. With text
    // 250, face 40 and highlight 240, nFace is 210 and nLight is 10, so a face-coloured backing is
    // drawn.
    const double nText = QxColorBrightness(m_clrText);
    const double nFace = std::fabs(QxColorBrightness(clrFace) - nText);
    const double nLight = std::fabs(QxColorBrightness(clrLight) - nText);
    const double kLegible = 96;
    if (nFace >= kLegible && nLight >= kLegible)
        return;
    CRect rcText = rc;
    // DT_CALCRECT only measures: rcText keeps rc's top-left and takes the text's size. The offset
    // then centres it, so a 100x20 cell with 60x14 text moves it by 20 and 3.
    pDC->DrawText(strText, rcText, DT_CALCRECT | DT_SINGLELINE);
    rcText.OffsetRect((rc.Width() - rcText.Width()) / 2, (rc.Height() - rcText.Height()) / 2);
    rcText.InflateRect(2, 1);
    // The 2x1 padding is clipped back to the cell, so the backing never spills past the cell's
    // edges.
    rcText.IntersectRect(rcText, rc);
    pDC->FillSolidRect(rcText, nFace >= nLight ? clrFace : clrLight);
}

// Layers are drawn in this order: hot, checked or pattern fill; pressed fill and bevel; text;
// colour sample. Later layers cover earlier ones.
void CColorSelectorTheme::DrawCell(const ColorCell* pCell, CDC* pDC, BOOL bHighlighted, BOOL bPressed)
{
    if (!pCell || !pDC)
        return;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    FontSelector font(pDC->GetSafeHdc(), GetGlobalUIFonts()->m_fontNormal);
    CRect rc = pCell->rect;
    const BOOL bChecked = pCell->bSelected;

    // Hot wins over checked. A checked cell whose theme has no checked colour gets the halftone
    // pattern, and that is the only case where the pattern is drawn.
    if ((bChecked || bHighlighted) && !bPressed) {
        if (bHighlighted) {
            if (QxIsDrawableColor(m_clrHot))
                pDC->FillSolidRect(rc, m_clrHot);
        } else if (QxIsDrawableColor(m_clrChecked)) {
            pDC->FillSolidRect(rc, m_clrChecked);
        } else {
            DrawPatternRect(pDC, rc);
        }
    }
    if (bChecked || bHighlighted || bPressed) {
        if (bPressed && QxIsDrawableColor(m_clrPressed))
            pDC->FillSolidRect(rc, m_clrPressed);
        // Pressed or checked cells get a sunken bevel (shadow on the top-left); a cell that is
        // only hot gets a raised one.
        if (bPressed || bChecked)
            pDC->Draw3dRect(rc, m_clrShadow, m_clrLight);
        else
            pDC->Draw3dRect(rc, m_clrLight, m_clrShadow);
    }
    if (!pCell->strText.IsEmpty()) {
        // This is exactly the condition under which the pattern was painted above, so the text
        // backing appears only over the checker.
        const BOOL bOnPattern = bChecked && !bHighlighted && !bPressed && !QxIsDrawableColor(m_clrChecked);
        if (bOnPattern)
            BackTextOnPattern(pDC, pCell->strText, rc);
        const COLORREF clrOld = pDC->SetTextColor(m_clrText);
        CRect rcText = rc;
        pDC->DrawText(pCell->strText, rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetTextColor(clrOld);
    }

    // The colour sample.
    CRect rcSample = rc;
    BOOL bSample = TRUE;
    // On a text cell the sample is a box 12 pixels wide at the right end, shown only while the
    // cell is checked. For a cell 150 wide, after the 5-pixel inset it runs from 133 to 145.
    if (pCell->dwKind & ColorCell::kindText) {
        bSample = bChecked;
        rcSample.DeflateRect(5, 6);
        rcSample.left = rcSample.right - 12;
        if (bSample)
            pDC->Draw3dRect(rcSample, m_clrShadow, m_clrShadow);
    } else {
        rcSample.DeflateRect(3, 3);
        if (pCell->bFramed)
            pDC->Draw3dRect(rcSample, m_clrShadow, m_clrShadow);
        // A cell that is not kindColor is the top button. For No Fill it shows no sample; for
        // Automatic it shows a 12x11 framed box at its left.
        if (!(pCell->dwKind & ColorCell::kindColor)) {
            if (pCell->dwKind & QXCS_NOFILL) {
                bSample = FALSE;
            } else {
                rcSample.DeflateRect(3, 3);
                rcSample = CRect(rcSample.left + 1, rcSample.top, rcSample.left + 13, rcSample.top + 11);
                pDC->Draw3dRect(rcSample, m_clrShadow, m_clrShadow);
            }
        }
    }
    // A sentinel (no colour, no fill) leaves the box empty.
    if (bSample && QxIsDrawableColor(pCell->clr)) {
        // The fill stays inside the 1-pixel frame drawn above.
        rcSample.DeflateRect(1, 1);
        pDC->FillSolidRect(rcSample, pCell->clr);
    }
    pDC->SetBkMode(nOldMode);
}

IMPLEMENT_DYNCREATE(CQXColorSelectorCtrlThemeFactory, CQXThemeManagerStyleFactory)

ThemeStyle* CQXColorSelectorCtrlThemeFactory::CreateTheme(int nTheme)
{
    CColorSelectorTheme* pTheme;
    // Theme 1 is flat and theme 2 is custom; any other number gets the default colours. m_nTheme
    // keeps the requested number anyway, so for example theme 5 draws default colours but counts
    // as flat in IsFlatLook.
    if (nTheme == 1)
        pTheme = new CColorSelectorThemeFlat;
    else if (nTheme == 2)
        pTheme = new CColorSelectorThemeCustom;
    else
        pTheme = new CColorSelectorTheme;
    pTheme->m_nTheme = nTheme;
    // Refreshed here so the colours are set before the first paint.
    pTheme->RefreshMetrics();
    return pTheme;
}

// ---------------------------------------------------------------------------
// The selector.

IMPLEMENT_DYNAMIC(CQXColorSelectorCtrl, CWnd)

BEGIN_MESSAGE_MAP(CQXColorSelectorCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_NCHITTEST()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CQXColorSelectorCtrl::CQXColorSelectorCtrl()
    : m_themeHolder(RUNTIME_CLASS(CQXColorSelectorCtrlThemeFactory)), m_nColumns(kQxColorColumns), m_nHot(-1),
      m_nPressed(-1), m_pOwnerWnd(NULL), m_szCell(kQxColorCellSize, kQxColorCellSize), m_rcMargins(0, 0, 0, 0),
      m_dwStyle(0), m_ptLastMouse(0, 0), m_clrCurrent(QX_COLOR_UNSET), m_clrDefault(QX_COLOR_UNSET), m_pDialog(NULL)
{
}

CQXColorSelectorCtrl::~CQXColorSelectorCtrl()
{
    if (m_hWnd)
        DestroyWindow();
}

CColorSelectorTheme* CQXColorSelectorCtrl::GetTheme()
{
    // Gives NULL when the holder's theme is not a selector theme; OnPaint then paints nothing.
    return dynamic_cast<CColorSelectorTheme*>(m_themeHolder.GetTheme());
}

void CQXColorSelectorCtrl::AddListener(HWND hWnd)
{
    // Null handles and duplicates are ignored, so each listener gets each result once.
    if (hWnd && std::find(m_listeners.begin(), m_listeners.end(), hWnd) == m_listeners.end())
        m_listeners.push_back(hWnd);
}

void CQXColorSelectorCtrl::RemoveListener(HWND hWnd)
{
    // Removes every copy of the handle; an absent handle is a no-op.
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), hWnd), m_listeners.end());
}

void CQXColorSelectorCtrl::SetColors(const COLORREF* pColors, int nCount, int nColumns)
{
    // A null pointer or a count of zero or less clears the list. Size and cells are computed in
    // Create and OnCreate, so the list only shapes the layout when set before Create.
    m_customColors.assign(pColors, pColors + (pColors && nCount > 0 ? nCount : 0));
    if (!m_customColors.empty())
        m_dwStyle |= QXCS_EXTENDED;
    // A column count of zero or less keeps the current one.
    if (nColumns > 0)
        m_nColumns = nColumns;
}

BOOL CQXColorSelectorCtrl::Create(const CRect& rect, CWnd* pParent, DWORD dwStyle, COLORREF clrCurrent,
                                  COLORREF clrDefault)
{
    // The parent becomes a listener and receives each result from SendResult.
    AddListener(pParent->GetSafeHwnd());
    m_pOwnerWnd = pParent;
    m_dwStyle = dwStyle | (m_customColors.empty() ? 0 : QXCS_EXTENDED);
    m_clrCurrent = clrCurrent;
    m_clrDefault = clrDefault;
    CQXRecentColors* pRecent = CQXRecentColors::Instance();
    // At most one row of recent colours is counted: with 12 recent colours and 8 columns, 8 are
    // used. BuildCells applies the same cap, so the window size matches the cells.
    const int nRecent = pRecent->GetCount() < m_nColumns ? pRecent->GetCount() : m_nColumns;
    const CSize sz = QxColorSelectorSize(m_dwStyle, (int)m_customColors.size(), nRecent, m_rcMargins, m_nColumns,
                                         m_szCell);
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW));
    const BOOL bPopup = (m_dwStyle & QXCS_POPUP) != 0;
    // The window's top-left is placed at the bottom-left of rect, so it opens just below that
    // rectangle.
    if (!CreateEx(0, lpszClass, "", bPopup ? WS_POPUP : WS_CHILD, rect.left, rect.bottom, sz.cx, sz.cy,
                  pParent->GetSafeHwnd(), (HMENU)NULL))
        return FALSE;
    // Shown without activation, so the window that had focus keeps it.
    ShowWindow(SW_SHOWNA);
    SendMessage(WM_SETFONT, (WPARAM)GetGlobalUIFonts()->m_fontNormal, FALSE);
    return TRUE;
}

int CQXColorSelectorCtrl::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The tooltip is created before BuildCells, which adds one tool per cell only when the tooltip
    // window exists.
    if (m_wndTip.Create(this))
        m_wndTip.Activate(TRUE);
    BuildCells();
    return 0;
}

// Cells go into m_cells in order: top button, colour table, recent colours, then More Colors. Each
// cell's nIndex equals its position. EndSelection relies on this, treating index 0 as the top
// button and the last index as More Colors when QXCS_MORECOLORS is set. At most one cell is marked
// selected, the first match in that order.
void CQXColorSelectorCtrl::BuildCells()
{
    m_cells.clear();
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    const int cxWindow = rcWindow.Width();
    const CRect& m = m_rcMargins;
    ToolkitColorManager* pColors = ToolkitColorManager::Instance();
    (void)pColors;

    // The top button.
    ColorCell top;
    const BOOL bNoFill = (m_dwStyle & QXCS_NOFILL) != 0;
    top.nID = bNoFill ? QX_IDS_NO_FILL : QX_IDS_AUTOMATIC_COLOR;
    SplitButtonText(bNoFill ? ToolkitString(QX_IDS_NO_FILL, "No Fill\nNo Fill")
                            : ToolkitString(QX_IDS_AUTOMATIC_COLOR, "Automatic Color\nAutomatic Color"),
                    top.strText, top.strTip);
    // The top button spans the window width less the side margins.
    top.rect.SetRect(m.left, m.top, cxWindow - m.right, m.top + kQxColorButtonHeight);
    top.dwKind = m_dwStyle & QXCS_NOFILL;
    top.clr = m_clrDefault;
    // The No Fill button is never drawn as checked.
    top.bSelected = !bNoFill && m_clrCurrent == m_clrDefault;
    m_cells.push_back(top);
    BOOL bAnySelected = top.bSelected;

    // The colour table.
    const BOOL bExtended = (m_dwStyle & QXCS_EXTENDED) != 0;
    std::vector<ColorCell> table;
    if (!m_customColors.empty()) {
        for (COLORREF clr : m_customColors) {
            ColorCell c;
            c.clr = clr;
            // Custom colours get a hex tip; a colour that cannot be drawn gets an empty one.
            c.strTip = QxIsDrawableColor(clr) ? FormatHexColor(clr) : CString();
            table.push_back(c);
        }
    } else {
        const QxNamedColor* pTable = bExtended ? g_qxExtendedColors : g_qxStandardColors;
        const int nCount = bExtended ? kQxExtendedColorCount : kQxStandardColorCount;
        for (int i = 0; i < nCount; i++) {
            ColorCell c;
            c.nID = pTable[i].nNameID;
            c.clr = pTable[i].clr;
            c.strTip = ToolkitString(c.nID, "");
            table.push_back(c);
        }
    }
    // The table starts below the button row. The standard table also leaves room for the caption
    // that OnPaint writes.
    const int y0 = m.top + kQxColorButtonRow + (bExtended ? 0 : kQxColorCaptionRow);
    int yBottom = y0;
    for (size_t i = 0; i < table.size(); i++) {
        ColorCell& c = table[i];
        // Cells are laid out row by row: with 8 columns, entry 10 goes to column 2, row 1.
        const int col = (int)i % m_nColumns, row = (int)i / m_nColumns;
        c.rect.SetRect(m.left + col * m_szCell.cx, y0 + row * m_szCell.cy, m.left + (col + 1) * m_szCell.cx,
                       y0 + (row + 1) * m_szCell.cy);
        c.dwKind = ColorCell::kindColor;
        c.bFramed = TRUE;
        c.nIndex = (int)m_cells.size();
        if (!bAnySelected && c.clr == m_clrCurrent) {
            c.bSelected = TRUE;
            bAnySelected = TRUE;
            m_nHot = c.nIndex;
        }
        yBottom = c.rect.bottom;
        m_cells.push_back(c);
    }

    if (m_dwStyle & QXCS_MORECOLORS) {
        CQXRecentColors* pRecent = CQXRecentColors::Instance();
        const int nRecent = pRecent->GetCount() < m_nColumns ? pRecent->GetCount() : m_nColumns;
        // The recent row appears only when there are recent colours; otherwise More Colors sits
        // right under the table.
        if (nRecent > 0) {
            const int y = yBottom + kQxColorRecentGap;
            for (int i = 0; i < nRecent; i++) {
                ColorCell c;
                c.clr = pRecent->GetAt(i);
                c.strTip = FormatHexColor(c.clr);
                c.rect.SetRect(m.left + i * m_szCell.cx, y, m.left + (i + 1) * m_szCell.cx, y + m_szCell.cy);
                c.dwKind = ColorCell::kindColor;
                c.bFramed = TRUE;
                c.nIndex = (int)m_cells.size();
                if (c.clr == m_clrCurrent && !bAnySelected) {
                    c.bSelected = TRUE;
                    bAnySelected = TRUE;
                }
                m_cells.push_back(c);
            }
            yBottom = y + m_szCell.cy;
        }
        ColorCell more;
        more.nID = QX_IDS_MORE_COLORS;
        more.strText = ToolkitString(QX_IDS_MORE_COLORS, "More Colors...");
        more.strTip = more.strText;
        more.rect.SetRect(m.left, yBottom + 4, cxWindow - m.right, yBottom + kQxColorButtonRow);
        more.dwKind = ColorCell::kindText;
        // The More Colors sample shows the current colour. The cell is checked only when no other
        // cell matched and the current colour is not the no-fill value.
        more.clr = m_clrCurrent;
        more.bSelected = !bAnySelected && m_clrCurrent != QX_COLOR_NOFILL;
        more.nIndex = (int)m_cells.size();
        m_cells.push_back(more);
    }

    if (m_wndTip.GetSafeHwnd())
        for (const ColorCell& c : m_cells)
            m_wndTip.AddTool(this, c.strTip, c.rect, (UINT_PTR)c.nIndex + 1);
    m_nHot = -1;
}

const ColorCell* CQXColorSelectorCtrl::GetCell(int nIndex) const
{
    // Gives NULL for any index outside the cells, including -1.
    return nIndex >= 0 && nIndex < (int)m_cells.size() ? &m_cells[(size_t)nIndex] : NULL;
}

void CQXColorSelectorCtrl::SetHot(int nIndex)
{
    const int nLast = (int)m_cells.size() - 1;
    // The index is clamped into range: with 5 cells, 9 becomes 4 and -3 becomes 0. With no cells
    // the result is -1.
    m_nHot = nIndex < 0 ? (nLast >= 0 ? 0 : -1) : (nIndex > nLast ? nLast : nIndex);
    if (m_hWnd)
        Invalidate(FALSE);
}

// True only while the modal dialog opened by RunColorDialog has a window; the mouse and key
// handlers ignore input during that time.
BOOL CQXColorSelectorCtrl::IsDialogOpen() const { return m_pDialog && m_pDialog->GetSafeHwnd(); }

BOOL CQXColorSelectorCtrl::IsColorKnown(COLORREF clr) const
{
    // Recent colours are checked first. Then, if custom colours are set, only they are searched,
    // not the built-in tables.
    if (CQXRecentColors::Instance()->Contains(clr))
        return TRUE;
    if (!m_customColors.empty())
        return std::find(m_customColors.begin(), m_customColors.end(), clr) != m_customColors.end();
    const BOOL bExtended = (m_dwStyle & QXCS_EXTENDED) != 0;
    const QxNamedColor* pTable = bExtended ? g_qxExtendedColors : g_qxStandardColors;
    const int nCount = bExtended ? kQxExtendedColorCount : kQxStandardColorCount;
    for (int i = 0; i < nCount; i++)
        if (pTable[i].clr == clr)
            return TRUE;
    return FALSE;
}

int CQXColorSelectorCtrl::HitTest(CPoint pt) const
{
    // Gives the first cell containing the point, or -1 for margins and gaps.
    for (const ColorCell& c : m_cells)
        if (c.rect.PtInRect(pt))
            return c.nIndex;
    return -1;
}

// Background erasing is skipped; OnPaint covers the whole client area through a buffered DC.
BOOL CQXColorSelectorCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CQXColorSelectorCtrl::OnPaint()
{
    CPaintDC dcPaint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    BufferedDC dc(dcPaint.GetSafeHdc(), rcClient);
    CColorSelectorTheme* pTheme = GetTheme();
    if (!pTheme)
        return;
    pTheme->FillBackground(&dc, rcClient);
    // The caption is drawn at a fixed position and only for the standard table, which BuildCells
    // offsets by a caption row.
    if (!(m_dwStyle & QXCS_EXTENDED)) {
        const int nOldMode = dc.SetBkMode(TRANSPARENT);
        FontSelector font(dc.GetSafeHdc(), GetGlobalUIFonts()->m_fontNormal, pTheme->m_clrText);
        dc.TextOut(6, 31, ToolkitString(QX_IDS_STANDARD_COLORS, "Standard Colors"));
        dc.SetBkMode(nOldMode);
    }
    for (const ColorCell& c : m_cells) {
        // During a press, only the pressed cell is shown as hot, and it is drawn sunken only while
        // the pointer is still over it. Pressing cell 3 and dragging to cell 5 shows 3 raised and
        // 5 plain.
        const BOOL bHot = (c.nIndex == m_nHot && m_nPressed == -1) || c.nIndex == m_nPressed;
        const BOOL bPressed = c.nIndex == m_nPressed && c.nIndex == m_nHot;
        pTheme->DrawCell(&c, &dc, bHot, bPressed);
    }
}

void CQXColorSelectorCtrl::OnMouseMove(UINT, CPoint point)
{
    // Moves to the same point are dropped, so repeated move messages neither repaint nor re-arm
    // tracking.
    if (IsDialogOpen() || point == m_ptLastMouse)
        return;
    m_ptLastMouse = point;
    const int nHot = HitTest(point);
    if (nHot != m_nHot) {
        m_nHot = nHot;
        Invalidate(FALSE);
    }
    if (nHot != -1) {
        // Leave tracking is requested only while over a cell, so that OnMouseLeave can clear the
        // hot cell.
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
    }
}

void CQXColorSelectorCtrl::OnMouseLeave()
{
    if (IsDialogOpen())
        return;
    // Leaving also drops a press in progress, so a later release outside chooses nothing.
    m_nHot = m_nPressed = -1;
    Invalidate(FALSE);
}

void CQXColorSelectorCtrl::OnLButtonDown(UINT, CPoint point)
{
    if (IsDialogOpen())
        return;
    CRect rc;
    GetClientRect(&rc);
    // Points outside the client area are left to the popup's override. A press on a gap sets both
    // the hot and pressed cells to -1.
    if (rc.PtInRect(point)) {
        m_nHot = HitTest(point);
        m_nPressed = m_nHot;
        Invalidate(FALSE);
    }
}

void CQXColorSelectorCtrl::OnLButtonUp(UINT, CPoint point)
{
    if (IsDialogOpen())
        return;
    m_nHot = HitTest(point);
    // A click counts only when it is released over the cell where it was pressed: pressing 3 and
    // releasing on 3 selects 3, while pressing 3 and releasing on 4 selects nothing.
    const int nChosen = m_nHot == m_nPressed ? m_nHot : -1;
    m_nHot = m_nPressed = -1;
    Invalidate(FALSE);
    if (nChosen != -1)
        Select(nChosen);
}

void CQXColorSelectorCtrl::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (IsDialogOpen())
        return;
    switch (nChar) {
    case VK_RETURN:
    case VK_SPACE:
        Select(m_nHot);
        return;
    case VK_ESCAPE:
        EndSelection(-1, 0);
        return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        // Arrow movement is worked out by QxColorSelectorKey from the cell count, the column count
        // and whether a More Colors cell exists.
        m_nHot = QxColorSelectorKey(nChar, m_nHot, (int)m_cells.size(), m_nColumns, (m_dwStyle & QXCS_MORECOLORS) != 0);
        Invalidate(FALSE);
        return;
    }
    Default();
}

// Asks for arrows, characters and all keys, so dialog navigation does not take Enter, Escape or
// arrows away from the selector.
UINT CQXColorSelectorCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS; }

LRESULT CQXColorSelectorCtrl::OnNcHitTest(CPoint point)
{
    if (m_wndTip.GetSafeHwnd())
        m_wndTip.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return CWnd::OnNcHitTest(point);
}

void CQXColorSelectorCtrl::OnSysColorChange()
{
    // Theme colours are re-read from the colour manager, then the control is repainted; a settings
    // change does the same.
    if (CColorSelectorTheme* pTheme = GetTheme())
        pTheme->RefreshMetrics();
    Invalidate(FALSE);
}

void CQXColorSelectorCtrl::OnSettingChange(UINT, LPCSTR) { OnSysColorChange(); }

BOOL CQXColorSelectorCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Only mouse messages are relayed, which is what the tooltip needs to show and hide tips.
    if (m_wndTip.GetSafeHwnd() && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_wndTip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CQXColorSelectorCtrl::RunColorDialog(COLORREF& clr)
{
    CQXColorDialog dlg(m_clrCurrent, m_clrCurrent, m_dwStyle & QXCS_DIALOGFLAGS,
                       CWnd::FromHandle(::GetParent(m_hWnd)));
    // m_pDialog points to this stack object only for the length of DoModal and is cleared right
    // after, so IsDialogOpen is never true once the object is gone.
    m_pDialog = &dlg;
    const INT_PTR nResult = dlg.DoModal();
    m_pDialog = NULL;
    // Any result but IDOK leaves clr unchanged and returns FALSE.
    if (nResult != IDOK)
        return FALSE;
    clr = dlg.GetNewColor();
    return TRUE;
}

void CQXColorSelectorCtrl::SendResult(UINT nMessage, COLORREF clr, LPARAM lParam)
{
    // Works on a copy, so listeners added or removed while a message is being handled do not
    // disturb the loop; windows already destroyed are skipped.
    const std::vector<HWND> listeners = m_listeners;
    for (HWND hWnd : listeners)
        if (::IsWindow(hWnd))
            ::SendMessageA(hWnd, nMessage, (WPARAM)clr, lParam);
}

void CQXColorSelectorCtrl::EndSelection(int nIndex, LPARAM lParam)
{
    const int nLast = (int)m_cells.size() - 1;
    // More Colors is the last cell only when QXCS_MORECOLORS is set. Without that flag the last
    // cell is an ordinary colour and falls through to the cases below.
    if (nIndex >= 0 && nIndex == nLast && (m_dwStyle & QXCS_MORECOLORS)) {
        COLORREF clr = m_clrCurrent;
        if (!RunColorDialog(clr)) {
            SendResult(CPN_SELCANCEL, m_clrCurrent, lParam);
            return;
        }
        // The chosen colour goes into the recent list before listeners are told, flagged by
        // whether the table already holds it. m_clrCurrent is updated only on this path.
        CQXRecentColors::Instance()->Add(clr, IsColorKnown(clr), m_nColumns);
        const UINT nMessage = clr == m_clrCurrent ? CPN_SELUNCHANGED : CPN_SELCHANGE;
        m_clrCurrent = clr;
        SendResult(nMessage, clr, lParam);
    } else if (nIndex == 0) {
        // The top button sends the no-fill value, or the automatic colour. Without an automatic
        // colour it reports no change.
        if (m_dwStyle & QXCS_NOFILL)
            SendResult(CPN_SELNOFILL, QX_COLOR_NOFILL, lParam);
        else if (m_clrDefault == QX_COLOR_UNSET)
            SendResult(CPN_SELUNCHANGED, m_clrCurrent, lParam); // no automatic colour to hand on
        else
            SendResult(m_clrDefault == m_clrCurrent ? CPN_SELUNCHANGED : CPN_SELCHANGE, m_clrDefault, lParam);
    } else if (nIndex == -1) {
        SendResult(CPN_SELCANCEL, m_clrCurrent, lParam);
    } else if (const ColorCell* pCell = GetCell(nIndex)) {
        const COLORREF clr = pCell->clr;
        SendResult(clr == m_clrCurrent ? CPN_SELUNCHANGED : CPN_SELCHANGE, clr, lParam);
    }
}

// ---------------------------------------------------------------------------
// The popup.

IMPLEMENT_DYNAMIC(CQXColorPopup, CQXColorSelectorCtrl)

BEGIN_MESSAGE_MAP(CQXColorPopup, CQXColorSelectorCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CQXColorPopup::CQXColorPopup(BOOL bAutoDelete, LPARAM lOwnerData)
    : m_bAutoDelete(bAutoDelete), m_bShadow(TRUE), m_lOwnerData(lOwnerData), m_hWndNotify(NULL), m_bDropped(FALSE),
      m_bEnded(FALSE)
{
}

BOOL CQXColorPopup::IsFlatLook()
{
    CColorSelectorTheme* pTheme = GetTheme();
    // Any non-zero theme number counts as flat; with no theme the popup uses the framed look.
    return pTheme && pTheme->m_nTheme != 0;
}

BOOL CQXColorPopup::Create(const CRect& rcAnchor, CWnd* pOwner, DWORD dwStyle, COLORREF clrCurrent,
                           COLORREF clrDefault)
{
    // Margins are set before the base Create, which sizes the window from them.
    if (IsFlatLook())
        SetMargins(4, 4, 6, 6);
    else
        SetMargins(4, 4, 10, 10);
    // The anchor is kept for the drop shadow that OnCreate attaches.
    m_rcAnchor = rcAnchor;
    m_hWndNotify = pOwner->GetSafeHwnd();
    // A popup that fails is the caller's to free: no deletion on the way.
    const BOOL bAutoDelete = m_bAutoDelete;
    // Auto-delete is off for the duration of the base Create, so a window destroyed inside it does
    // not delete this object through PostNcDestroy.
    m_bAutoDelete = FALSE;
    const BOOL bCreated = CQXColorSelectorCtrl::Create(rcAnchor, pOwner, dwStyle | QXCS_POPUP, clrCurrent, clrDefault);
    m_bAutoDelete = bAutoDelete;
    if (!bCreated && m_hWnd)
        DestroyWindow();
    return bCreated;
}

// The frame style depends on the look. The window is then held inside its monitor's work area,
// capture is taken and CPN_DROPDOWN is sent to the owner.
int CQXColorPopup::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CQXColorSelectorCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (IsFlatLook()) {
        ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
        ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, 0, SWP_FRAMECHANGED);
    } else {
        ModifyStyle(0, WS_DLGFRAME, SWP_FRAMECHANGED);
    }

    // Held on the work area of its monitor.
    CRect rc;
    GetWindowRect(&rc);
    const CRect rcWork = GetMultiMonitorHelper()->GetWorkAreaFromRect(&rc);
    CPoint pt = rc.TopLeft();
    // Left overflow snaps to the work-area edge; right overflow shifts the window left by the
    // overflow. Vertically only the bottom is checked: with a 300-high popup whose top is at 900
    // and a work-area bottom of 1040, the top moves to 740.
    if (rc.left < rcWork.left)
        pt.x = rcWork.left;
    else if (rc.right > rcWork.right)
        pt.x = rcWork.right - rc.Width();
    if (rc.bottom > rcWork.bottom)
        pt.y = rcWork.bottom - rc.Height();
    if (pt != rc.TopLeft())
        SetWindowPos(NULL, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The shadow needs the flat look, the popup's own flag and the global popup-shadow setting.
    if (IsFlatLook() && m_bShadow && GetGlobalUIFonts()->IsPopupShadowEnabled())
        GetWndShadowManager()->SetShadow(this, m_rcAnchor);
    // Capture sends clicks outside the popup here, where OnLButtonDown treats them as a cancel.
    SetCapture();
    // Set whether or not the owner window still exists, so OnDestroy pairs CPN_CLOSEUP with the
    // drop-down.
    m_bDropped = TRUE;
    if (::IsWindow(m_hWndNotify))
        ::SendMessageA(m_hWndNotify, CPN_DROPDOWN, (WPARAM)m_clrCurrent, m_lOwnerData);
    return 0;
}

void CQXColorPopup::OnDestroy()
{
    CQXColorSelectorCtrl::OnDestroy();
    // CPN_CLOSEUP goes out only for a popup whose OnCreate got as far as dropping down.
    if (m_bDropped && ::IsWindow(m_hWndNotify))
        ::SendMessageA(m_hWndNotify, CPN_CLOSEUP, (WPARAM)m_clrCurrent, m_lOwnerData);
}

void CQXColorPopup::PostNcDestroy()
{
    // Auto-deleting popups free themselves once the window is fully gone; others are the caller's
    // to free.
    if (m_bAutoDelete)
        delete this;
}

void CQXColorPopup::EndSelection(int nIndex, LPARAM)
{
    // m_bEnded makes this run once, whichever of a click, key, deactivation or app switch comes
    // first.
    if (m_bEnded)
        return;
    m_bEnded = TRUE;
    // Capture is released before the base call, which may open the modal colour dialog, so that
    // the dialog gets the mouse.
    if (GetCapture() == this)
        ReleaseCapture();
    // The caller's lParam is replaced by the owner data given at construction.
    CQXColorSelectorCtrl::EndSelection(nIndex, m_lOwnerData);
    if (m_hWnd)
        PostMessage(WM_CLOSE);
}

void CQXColorPopup::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CQXColorSelectorCtrl::OnActivate(nState, pWndOther, bMinimized);
    // A popup that has ended closes by itself once its result is out.
    if (nState == WA_INACTIVE && !IsDialogOpen() && !m_bEnded)
        PostMessage(WM_CLOSE);
}

void CQXColorPopup::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    CQXColorSelectorCtrl::OnActivateApp(bActive, dwThreadID);
    // Switching to another application cancels the choice, unless the colour dialog is what took
    // over.
    if (!bActive && !IsDialogOpen())
        EndSelection(-1, 0);
}

void CQXColorPopup::OnKillFocus(CWnd* pNewWnd)
{
    // A focus change to the popup itself is ignored; otherwise capture is dropped with the focus.
    if (pNewWnd != this) {
        CQXColorSelectorCtrl::OnKillFocus(pNewWnd);
        if (GetCapture() == this)
            ReleaseCapture();
    }
}

void CQXColorPopup::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect rc;
    GetClientRect(&rc);
    // With capture held, a click outside the client area reaches this handler and cancels the
    // selection. Clicks inside, or any click while the dialog is open, go to the base handling.
    if (rc.PtInRect(point) || IsDialogOpen())
        CQXColorSelectorCtrl::OnLButtonDown(nFlags, point);
    else
        EndSelection(-1, 0);
}

BOOL CQXColorPopup::PreTranslateMessage(MSG* pMsg)
{
    // Capture is taken back whenever it has been lost, until the selection ends or while the
    // dialog is open.
    if (!m_bEnded && GetCapture() != this && !IsDialogOpen())
        SetCapture();
    // Escape is handled before dispatch and the message is marked as handled, so the base
    // OnKeyDown never sees it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        EndSelection(-1, 0);
        return TRUE;
    }
    return CQXColorSelectorCtrl::PreTranslateMessage(pMsg);
}

void CQXColorPopup::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    if (!IsFlatLook()) {
        CQXColorSelectorCtrl::OnNcCalcSize(bCalcValidRects, lpncsp);
        return;
    }
    ::InflateRect(&lpncsp->rgrc[0], -1, -1);
}

void CQXColorPopup::OnNcPaint()
{
    if (!IsFlatLook()) {
        Default();
        return;
    }
    CWindowDC dc(this);
    CRect rc;
    GetWindowRect(&rc);
    // Moves to window-DC coordinates, whose origin is the window's top-left corner.
    rc.OffsetRect(-rc.left, -rc.top);
    const COLORREF clr = ToolkitColorManager::Instance()->GetColor(qxColorMenuBorder);
    // A single-colour 1-pixel border fills the inset reserved by OnNcCalcSize.
    dc.Draw3dRect(rc, clr, clr);
}
