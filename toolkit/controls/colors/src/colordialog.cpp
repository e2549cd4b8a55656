// colordialog.cpp - the "Colors" dialog: the sheet with its swatch and hex
// field, the standard page with its honeycomb, and the custom page with its
// hue/saturation field, luminance bar and numeric fields.
#include <qx/colordialog.h>

#include <qx/colors.h>
#include <qx/drawing.h>
#include <qx/toolkitres.h>

#include <algorithm>

namespace {

// Looks up colour nIndex through the ToolkitColorManager singleton, so every fill in this file
// follows the manager's colours rather than reading the system colours directly.
COLORREF ManagerColor(int nIndex) { return ToolkitColorManager::Instance()->GetColor(nIndex); }

// The brush the parent gives a static control, else colour 15.
void FillStaticBackground(CWnd* pWnd, CDC* pDC, const CRect& rc)
{
    HWND hParent = ::GetParent(pWnd->GetSafeHwnd());
    // The message carries this control's DC and handle, just as when a static control paints
    // itself, so a parent that recolours its statics gives this control the same background.
    HBRUSH hBrush = hParent ? (HBRUSH)::SendMessageA(hParent, WM_CTLCOLORSTATIC, (WPARAM)pDC->GetSafeHdc(),
                                                     (LPARAM)pWnd->GetSafeHwnd())
                            : NULL;
    // With no parent, or a parent that returns no brush, the fallback is the manager's
    // COLOR_3DFACE.
    if (hBrush)
        ::FillRect(pDC->GetSafeHdc(), &rc, hBrush);
    else
        pDC->FillSolidRect(rc, ManagerColor(COLOR_3DFACE));
}

void AddNotifyStyle(CWnd* pWnd)
{
    // Without SS_NOTIFY a static control lets mouse input pass through to its parent, so the
    // honeycomb and the custom fields would never get their clicks; a control with no window yet
    // is left alone.
    if (pWnd->GetSafeHwnd())
        pWnd->ModifyStyle(0, SS_NOTIFY);
}

} // namespace

// ---------------------------------------------------------------------------
// The honeycomb.

BEGIN_MESSAGE_MAP(CColorHexagonCtrl, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CColorHexagonCtrl::CColorHexagonCtrl()
    : m_bTracking(FALSE), m_bMarkerSmall(TRUE), m_ptMarker(0, 0), m_clrSelected(QX_COLOR_NONE), m_pDialog(NULL)
{
}

CColorHexagonCtrl::~CColorHexagonCtrl() {}

void CColorHexagonCtrl::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // Adds SS_NOTIFY when DDX_Control subclasses the dialog template's static as the honeycomb.
    AddNotifyStyle(this);
}

// Can be called before the window exists (the dialog calls it from OnCreate): the colour is
// stored, and PaintCells finds the marker later. Until then the cell list is empty and the marker
// stays where it was.
void CColorHexagonCtrl::SetSelectedColor(COLORREF clr)
{
    m_clrSelected = clr;
    // The first cell of that colour wins; a colour found in no cell leaves the marker where it
    // was.
    for (const QxHoneycombCell& c : m_cells) {
        if (c.clr == clr) {
            m_ptMarker = c.Origin();
            m_bMarkerSmall = c.bSmall;
            break;
        }
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

// Besides returning the hit colour, this moves the marker to the hit cell even if the caller then
// ignores the result; a miss returns QX_COLOR_NONE and leaves the marker alone.
COLORREF CColorHexagonCtrl::HitTest(int x, int y)
{
    const int n = HoneycombHitTest(m_cells, x, y);
    if (n < 0)
        return QX_COLOR_NONE;
    const QxHoneycombCell& c = m_cells[(size_t)n];
    m_ptMarker = c.Origin();
    m_bMarkerSmall = c.bSmall;
    return c.clr;
}

void CColorHexagonCtrl::SelectAt(int x, int y)
{
    const COLORREF clr = HitTest(x, y);
    // A miss, or the colour already selected, does nothing, so a drag that stays inside one cell
    // sends only one update.
    if (clr == QX_COLOR_NONE || clr == m_clrSelected)
        return;
    m_clrSelected = clr;
    // The page gets the colour in wParam with lParam 0; CColorPageStandard::OnUpdateColor passes
    // it on to the dialog.
    if (HWND hPage = ::GetParent(m_hWnd))
        ::SendMessageA(hPage, QXWM_UPDATECOLOR, (WPARAM)clr, 0);
    Invalidate(FALSE);
    // Repaints at once so the marker keeps up with a drag.
    UpdateWindow();
}

// Returns the cell the arrow keys start from. White sits in two cells, so the current marker size
// picks between them. Any other colour uses its first cell. A colour that is in no cell, such as
// one set on the custom page, starts from the first black cell. The result is -1 only when no
// black cell exists either.
int CColorHexagonCtrl::GetKeyCell() const
{
    if (m_clrSelected == RGB(255, 255, 255))
        return m_bMarkerSmall ? kQxHoneycombCentreWhite : kQxHoneycombLargeWhite;
    for (size_t i = 0; i < m_cells.size(); i++)
        if (m_cells[i].clr == m_clrSelected)
            return (int)i;
    for (size_t i = 0; i < m_cells.size(); i++)
        if (m_cells[i].clr == RGB(0, 0, 0))
            return (int)i;
    return -1;
}

BOOL CColorHexagonCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Keys are handled only when they go to the honeycomb itself and after the cells have been
    // built by a paint.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && !m_cells.empty()) {
        switch (pMsg->wParam) {
        case VK_RETURN:
        case VK_SPACE:
            if (m_pDialog)
                m_pDialog->EndDialog(IDOK);
            // Enter and Space are consumed even when no dialog is set.
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            const int nCell = GetKeyCell();
            if (nCell < 0)
                break;
            const QxHoneycombCell& c = m_cells[(size_t)nCell];
            // Each cell stores the index of its neighbour in each direction; a negative index
            // means there is no cell that way, and the key then does nothing.
            const int nNext = pMsg->wParam == VK_LEFT    ? c.nLeft
                              : pMsg->wParam == VK_UP    ? c.nUp
                              : pMsg->wParam == VK_RIGHT ? c.nRight
                                                         : c.nDown;
            if (nNext >= 0) {
                // Moving through the next cell's origin makes SelectAt do the same hit test,
                // marker move and notification as a click there.
                const POINT pt = m_cells[(size_t)nNext].Origin();
                SelectAt(pt.x, pt.y);
            }
            // The arrow key is not consumed here; it goes on to the base class, and OnGetDlgCode
            // keeps the dialog from turning it into a focus move.
            break;
        }
        }
    }
    return CStatic::PreTranslateMessage(pMsg);
}

// Rebuilds the cell bitmap at the given size. The cell layout comes from BuildHoneycomb and
// depends only on the width cx. The same pass also places the marker on the first cell of the
// selected colour.
void CColorHexagonCtrl::PaintCells(int cx, int cy)
{
    // Frees any earlier bitmap before making a new one.
    m_bmpCells.DeleteObject();
    CClientDC dcClient(this);
    if (!m_bmpCells.CreateCompatibleBitmap(&dcClient, cx, cy))
        return;
    CDC dc;
    dc.CreateCompatibleDC(&dcClient);
    CBitmap* pOld = dc.SelectObject(&m_bmpCells);
    // The gaps between the hexagons take the page's static background.
    FillStaticBackground(this, &dc, CRect(0, 0, cx, cy));
    m_cells = BuildHoneycomb(cx);
    BOOL bMarked = FALSE;
    for (const QxHoneycombCell& c : m_cells) {
        for (const POINT& pt : c.pixels)
            ::SetPixelV(dc.GetSafeHdc(), pt.x, pt.y, c.clr);
        if (!bMarked && c.clr == m_clrSelected) {
            m_ptMarker = c.Origin();
            m_bMarkerSmall = c.bSmall;
            bMarked = TRUE;
        }
    }
    // Deselects the bitmap so it is free for DrawState in OnPaint.
    dc.SelectObject(pOld);
}

void CColorHexagonCtrl::DrawMarker(CDC* pDC, CPoint ptOrigin, BOOL bSmall)
{
    // A ring: black just outside the cell, a white band inside its edge.
    const std::vector<POINT> pixels = HoneycombCellPixels(ptOrigin, bSmall);
    // The bounding box of a small or large cell, and the width of the white band.
    const int cx = bSmall ? 14 : 29, cy = bSmall ? 15 : 31, nBand = bSmall ? 2 : 3;
    const int x0 = ptOrigin.x, y0 = ptOrigin.y - (bSmall ? 3 : 7);
    auto inside = [&](int x, int y) {
        return std::any_of(pixels.begin(), pixels.end(), [&](const POINT& p) { return p.x == x && p.y == y; });
    };
    // The mask is padded by nBand+1 pixels on every side, so at() can read any neighbour within
    // the band of any pixel the loop visits. For example, x = x0-1 with dx = -nBand maps to column
    // 0.
    std::vector<char> mask((size_t)(cx + 2 * nBand + 2) * (cy + 2 * nBand + 2), 0);
    const int w = cx + 2 * nBand + 2;
    auto at = [&](int x, int y) -> char& { return mask[(size_t)(y - y0 + nBand + 1) * w + (x - x0 + nBand + 1)]; };
    for (const POINT& p : pixels)
        at(p.x, p.y) = 1;
    (void)inside;
    // For each pixel of the box plus a one-pixel frame, finds the nearest pixel of the other kind
    // (inside versus outside the cell) within the band, measured as max(|dx|,|dy|). An outside
    // pixel next to the cell turns black; an inside pixel at most nBand from the edge turns white.
    // For a small cell that gives a one-pixel black ring and a two-pixel white band.
    for (int y = y0 - 1; y <= y0 + cy; y++) {
        for (int x = x0 - 1; x <= x0 + cx; x++) {
            // 99 stands for no pixel of the other kind within the band.
            int nNearestOut = 99;
            for (int dy = -nBand; dy <= nBand; dy++)
                for (int dx = -nBand; dx <= nBand; dx++) {
                    const int xx = x + dx, yy = y + dy;
                    const BOOL bIn = xx >= x0 && xx < x0 + cx && yy >= y0 && yy < y0 + cy && at(xx, yy);
                    const int d = std::max(std::abs(dx), std::abs(dy));
                    if (at(x, y) ? !bIn : bIn)
                        nNearestOut = std::min(nNearestOut, d);
                }
            if (!at(x, y) && nNearestOut == 1)
                ::SetPixelV(pDC->GetSafeHdc(), x, y, RGB(0, 0, 0));
            else if (at(x, y) && nNearestOut <= nBand)
                ::SetPixelV(pDC->GetSafeHdc(), x, y, RGB(255, 255, 255));
        }
    }
}

// Draws nothing while the dialog's new colour differs from the honeycomb's, for example after the
// custom page changed it. White marks both white cells. Black always gets the large marker. Other
// standard colours get a marker sized to their cell. A colour not in the standard set gets no
// marker.
void CColorHexagonCtrl::DrawMarkers(CDC* pDC)
{
    if (!m_pDialog || m_pDialog->GetNewColor() != m_clrSelected || m_cells.empty())
        return;
    if (m_clrSelected == RGB(255, 255, 255)) {
        DrawMarker(pDC, m_cells[kQxHoneycombCentreWhite].Origin(), TRUE);
        DrawMarker(pDC, m_cells[kQxHoneycombLargeWhite].Origin(), FALSE);
    } else if (m_clrSelected == RGB(0, 0, 0)) {
        DrawMarker(pDC, m_ptMarker, FALSE);
    } else if (IsStandardColor(m_clrSelected)) {
        DrawMarker(pDC, m_ptMarker, m_bMarkerSmall);
    }
}

// The whole client area is covered by the bitmap in OnPaint, so erasing first would only cause
// flicker.
BOOL CColorHexagonCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CColorHexagonCtrl::OnPaint()
{
    CPaintDC dcPaint(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    // The bitmap is built on the first paint and then kept as long as its handle exists.
    if (!m_bmpCells.GetSafeHandle())
        PaintCells(rc.Width(), rc.Height());
    BufferedDC dc(dcPaint.GetSafeHdc(), rc);
    if (m_bmpCells.GetSafeHandle())
        dc.DrawState(CPoint(0, 0), rc.Size(), &m_bmpCells, DST_BITMAP);
    DrawMarkers(&dc);
}

void CColorHexagonCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Takes the focus so the arrow keys act on the honeycomb after a click.
    SetFocus();
    SelectAt(point.x, point.y);
    m_bTracking = TRUE;
    CStatic::OnLButtonDown(nFlags, point);
    // The button may come up outside: the control hears of it and stops
    // tracking, else the pointer merely passing over the cells afterwards
    // went on choosing their colours.
    SetCapture();
}

void CColorHexagonCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // A button released where the control did not hear it ends tracking at the next move without
    // MK_LBUTTON.
    if (m_bTracking && !(nFlags & MK_LBUTTON))
        m_bTracking = FALSE;
    if (m_bTracking)
        SelectAt(point.x, point.y);
    CStatic::OnMouseMove(nFlags, point);
}

void CColorHexagonCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bTracking = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
    CStatic::OnLButtonUp(nFlags, point);
}

void CColorHexagonCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The first click of the pair has already selected the cell. A double-click on a cell closes
    // the dialog with IDOK; one on a gap only takes the focus.
    CStatic::OnLButtonDblClk(nFlags, point);
    SetFocus();
    if (HoneycombHitTest(m_cells, point.x, point.y) >= 0) {
        SelectAt(point.x, point.y);
        if (m_pDialog)
            m_pDialog->EndDialog(IDOK);
    }
}

// Without DLGC_WANTARROWS the dialog would use the arrows to move the focus instead of passing
// them to the honeycomb.
UINT CColorHexagonCtrl::OnGetDlgCode() { return DLGC_WANTARROWS; }

// ---------------------------------------------------------------------------
// The custom page's controls.

int CColorTrackCtrl::s_nFocusOwner = 0;

BEGIN_MESSAGE_MAP(CColorTrackCtrl, CStatic)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_ERASEBKGND()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CColorTrackCtrl::CColorTrackCtrl(int nFocusId)
    : m_nFocusId(nFocusId), m_dHue(0), m_dSaturation(0), m_dLuminance(0), m_ptMarker(0, 0), m_pDialog(NULL)
{
}

BOOL CColorTrackCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Keys count only while this control's id is the one OnSetFocus recorded and the message is
    // addressed to its window.
    if (pMsg->message == WM_KEYDOWN && s_nFocusOwner == m_nFocusId && pMsg->hwnd == m_hWnd) {
        switch (pMsg->wParam) {
        case VK_RETURN:
        case VK_SPACE:
            EndDialogOK();
            return TRUE;
        case VK_LEFT:
            // MoveMarker's result decides whether the key is consumed; the luminance bar returns
            // FALSE for left and right.
            return MoveMarker(-1, 0);
        case VK_RIGHT:
            return MoveMarker(1, 0);
        case VK_UP:
            return MoveMarker(0, -1);
        case VK_DOWN:
            return MoveMarker(0, 1);
        }
    }
    return CStatic::PreTranslateMessage(pMsg);
}

void CColorTrackCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CStatic::OnSetFocus(pOldWnd);
    // Recording the owner lets PreTranslateMessage tell which of the track controls has the focus;
    // the repaint switches the marker to its focus colour.
    s_nFocusOwner = m_nFocusId;
    Invalidate(FALSE);
}

void CColorTrackCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CStatic::OnKillFocus(pNewWnd);
    // Cleared on losing the focus, so no track control claims keys until one is focused again.
    s_nFocusOwner = 0;
    Invalidate(FALSE);
}

void CColorTrackCtrl::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // Covers controls subclassed from the dialog template; OnCreate covers controls created in
    // code.
    AddNotifyStyle(this);
}

int CColorTrackCtrl::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CStatic::OnCreate(lpCreateStruct) == -1)
        return -1;
    AddNotifyStyle(this);
    return 0;
}

void CColorTrackCtrl::NotifyPage()
{
    // Sends its own handle in lParam with wParam 0, so CColorPageCustom::OnUpdateColor can tell
    // which control moved and read its value back.
    if (HWND hPage = ::GetParent(m_hWnd))
        ::SendMessageA(hPage, QXWM_UPDATECOLOR, 0, (LPARAM)m_hWnd);
}

void CColorTrackCtrl::EndDialogOK()
{
    if (m_pDialog)
        m_pDialog->EndDialog(IDOK);
}

void CColorTrackCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CStatic::OnLButtonDown(nFlags, point);
    // The capture keeps a drag tracking outside the control; SetPoint clamps the point to the
    // control.
    SetCapture();
    SetPoint(point.x, point.y);
    SetFocus();
}

void CColorTrackCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // Moves count only while the left button is held.
    if (nFlags & MK_LBUTTON) {
        SetPoint(point.x, point.y);
        SetFocus();
    }
}

void CColorTrackCtrl::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() == this)
        ReleaseCapture();
}

void CColorTrackCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    // Sets the point first, so the dialog closes with the colour under the double-click.
    SetPoint(point.x, point.y);
    EndDialogOK();
}

BOOL CColorTrackCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

UINT CColorTrackCtrl::OnGetDlgCode() { return DLGC_WANTARROWS; }

BEGIN_MESSAGE_MAP(CColorHueSatCtrl, CColorTrackCtrl)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CColorHueSatCtrl::SetHue(double dHue)
{
    CRect rc;
    GetClientRect(&rc);
    m_dHue = dHue;
    // Hue 0..1 maps across the width. This path does not notify the page, so the page can call it
    // without starting a loop.
    m_ptMarker.x = (int)(dHue * rc.Width());
    Invalidate(FALSE);
}

void CColorHueSatCtrl::SetSaturation(double dSaturation)
{
    CRect rc;
    GetClientRect(&rc);
    m_dSaturation = dSaturation;
    // Saturation runs from 1 at the top to 0 at the bottom: with a height of 100, saturation 0.25
    // gives y = 75.
    m_ptMarker.y = rc.Height() - (int)(dSaturation * rc.Height());
    Invalidate(FALSE);
}

void CColorHueSatCtrl::SetHueSat(double dHue, double dSaturation)
{
    SetHue(dHue);
    SetSaturation(dSaturation);
}

void CColorHueSatCtrl::SetPoint(int x, int y)
{
    CRect rc;
    GetClientRect(&rc);
    // The clamp includes the right and bottom edges, so x equal to the width gives a hue of
    // exactly 1. With a width of 200 and a height of 100, the point (50, 20) gives hue 0.25 and
    // saturation 0.8.
    x = std::max(0, std::min(x, (int)rc.right));
    y = std::max(0, std::min(y, (int)rc.bottom));
    m_ptMarker = CPoint(x, y);
    // A field of no size has no hue or saturation to give.
    m_dHue = rc.Width() > 0 ? (double)x / rc.Width() : 0;
    m_dSaturation = rc.Height() > 0 ? (double)(rc.Height() - y) / rc.Height() : 0;
    NotifyPage();
    Invalidate(FALSE);
}

void CColorHueSatCtrl::OnPaint()
{
    CPaintDC dcPaint(this);
    CRect rc;
    GetClientRect(&rc);
    const int cx = rc.Width(), cy = rc.Height();
    if (cx <= 0 || cy <= 0)
        return;
    // The field bitmap is built once. Column i has hue i/cx, row j counted from the bottom has
    // saturation j/cy, and every pixel has luminance 0.5.
    if (!m_bmpField.GetSafeHandle()) {
        CClientDC dcClient(this);
        if (m_bmpField.CreateCompatibleBitmap(&dcClient, cx, cy)) {
            CDC dc;
            dc.CreateCompatibleDC(&dcClient);
            CBitmap* pOld = dc.SelectObject(&m_bmpField);
            for (int i = 0; i < cx; i++)
                for (int j = 0; j < cy; j++)
                    ::SetPixelV(dc.GetSafeHdc(), i, cy - 1 - j, HslToRgb((double)i / cx, (double)j / cy, 0.5));
            dc.SelectObject(pOld);
        }
    }
    BufferedDC dc(dcPaint.GetSafeHdc(), rc);
    if (m_bmpField.GetSafeHandle())
        dc.DrawState(CPoint(0, 0), rc.Size(), &m_bmpField, DST_BITMAP);
    // White while focused, else black.
    PenSelector pen(dc.GetSafeHdc(), ::GetFocus() == m_hWnd ? RGB(255, 255, 255) : RGB(0, 0, 0));
    const int x = m_ptMarker.x, y = m_ptMarker.y;
    // Draws a cross of four arms, each three pixels thick and running 5 to 10 pixels from the
    // point, leaving the centre clear so the colour under it shows.
    for (int d = -1; d <= 1; d++) {
        dc.MoveTo(x - 5, y + d);
        dc.LineTo(x - 10, y + d);
        dc.MoveTo(x + 5, y + d);
        dc.LineTo(x + 10, y + d);
        dc.MoveTo(x + d, y - 5);
        dc.LineTo(x + d, y - 10);
        dc.MoveTo(x + d, y + 5);
        dc.LineTo(x + d, y + 10);
    }
}

BOOL CColorHueSatCtrl::MoveMarker(int dx, int dy)
{
    SetPoint(m_ptMarker.x + dx, m_ptMarker.y + dy);
    // Steps one pixel and always consumes the key.
    return TRUE;
}

BEGIN_MESSAGE_MAP(CColorLumBar, CColorTrackCtrl)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CRect CColorLumBar::GetBarRect() const
{
    // The bar is a 14-pixel column at the left, inset 4 pixels top and bottom.
    // CColorPageCustom::OnInitDialog enlarges the window by the same 4 pixels, so the bar spans
    // the height the window had in the template.
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(0, 4);
    rc.right = rc.left + 14;
    return rc;
}

void CColorLumBar::SetHueSat(double dHue, double dSaturation)
{
    // Only recolours the gradient; it does not move the arrow or notify the page.
    m_dHue = dHue;
    m_dSaturation = dSaturation;
    Invalidate(FALSE);
}

void CColorLumBar::SetLuminance(double dLuminance)
{
    const CRect rc = GetBarRect();
    m_dLuminance = dLuminance;
    // Luminance runs from 1 at the top to 0 at the bottom: with the bar at 4..104, luminance 0.3
    // gives y = 104 - 30 = 74.
    m_ptMarker.y = rc.bottom - (int)(dLuminance * rc.Height());
    Invalidate(FALSE);
}

void CColorLumBar::SetPoint(int, int y)
{
    const CRect rc = GetBarRect();
    // The x coordinate is ignored and y is clamped into the bar. Taking y = 74 on the bar at
    // 4..104 gives (100 - 70) / 100 = 0.3.
    y = std::max((int)rc.top, std::min(y, (int)rc.bottom));
    // A bar of no height has no luminance to give.
    m_dLuminance = rc.Height() > 0 ? (double)(rc.Height() - (y - rc.top)) / rc.Height() : 0;
    m_ptMarker = CPoint(0, y);
    NotifyPage();
    Invalidate(FALSE);
}

void CColorLumBar::OnPaint()
{
    CPaintDC dcPaint(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    BufferedDC dc(dcPaint.GetSafeHdc(), rcClient);
    FillStaticBackground(this, &dc, rcClient);
    const CRect rc = GetBarRect();
    const int cy = rc.Height();
    for (int i = 0; i < cy; i++) {
        // Row i gets luminance (cy-i)/cy with the page's hue and saturation, and the top row is
        // drawn pure white.
        const COLORREF clr = i == 0 ? RGB(255, 255, 255) : HslToRgb(m_dHue, m_dSaturation, (double)(cy - i) / cy);
        dc.FillSolidRect(rc.left, rc.top + i, rc.Width(), 1, clr);
    }
    // The arrow pointing at the bar: solid while the bar has the focus, black
    // on the usual light page, white on a dark one (a fixed black vanished on
    // the black page of a high-contrast scheme, just while the arrow keys
    // moved it).
    const int y = std::max((int)rc.top, std::min((int)m_ptMarker.y, (int)rc.bottom));
    const BOOL bFocus = ::GetFocus() == m_hWnd;
    POINT pts[3] = {{rc.left + 17, y}, {rc.left + 26, y - 4}, {rc.left + 26, y + 4}};
    // The pixel is sampled from the background where the arrow is about to go; if it cannot be
    // read, the arrow is black.
    const COLORREF clrPage = dc.GetPixel(rc.left + 22, y);
    const COLORREF clrFocus = clrPage == CLR_INVALID ? RGB(0, 0, 0) : QxContrastColor(clrPage);
    PenSelector pen(dc.GetSafeHdc(), bFocus ? clrFocus : RGB(0, 0, 0));
    BrushSelector brush(dc.GetSafeHdc(), bFocus ? clrFocus : ManagerColor(COLOR_3DSHADOW));
    dc.Polygon(pts, 3);
}

BOOL CColorLumBar::MoveMarker(int dx, int dy)
{
    // Left and right are not handled, so those keys go on to normal processing; up and down move
    // one pixel.
    if (dx != 0)
        return FALSE;
    SetPoint(0, m_ptMarker.y + dy);
    return TRUE;
}

// ---------------------------------------------------------------------------
// The standard page.

BEGIN_MESSAGE_MAP(CColorPageStandard, CPropertyPage)
    ON_MESSAGE(QXWM_UPDATECOLOR, OnUpdateColor)
END_MESSAGE_MAP()

CColorPageStandard::CColorPageStandard(CQXColorDialog* pDialog)
    : CPropertyPage(QX_IDD_COLOR_STANDARD), m_pDialog(pDialog)
{
    // Removes the Help button for this page.
    m_psp.dwFlags &= ~PSP_HASHELP;
    // The honeycomb needs the dialog to compare its colour with the dialog's new colour and to
    // close the dialog on Enter or a double-click.
    m_wndHexagon.SetDialog(pDialog);
}

void CColorPageStandard::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Subclasses the template's static as the honeycomb, which runs its PreSubclassWindow.
    DDX_Control(pDX, QX_CID_COLOR_HONEYCOMB, m_wndHexagon);
}

BOOL CColorPageStandard::OnSetActive()
{
    // The custom page changes the colour without the honeycomb: shown again,
    // it goes on from the dialog's colour. Else its marker and arrow keys
    // stayed on the cell it held before, and a click on that cell, taken for
    // no change, left the custom colour in the dialog.
    if (m_pDialog && m_wndHexagon.GetSelectedColor() != m_pDialog->GetNewColor())
        m_wndHexagon.SetSelectedColor(m_pDialog->GetNewColor());
    return CPropertyPage::OnSetActive();
}

LRESULT CColorPageStandard::OnUpdateColor(WPARAM wParam, LPARAM)
{
    if (m_pDialog)
        m_pDialog->SetNewColor((COLORREF)wParam, FALSE);
    return 0;
}

// ---------------------------------------------------------------------------
// The custom page.

namespace {
// Pairs each up-down control with the edit it writes into.
const struct {
    int nSpin, nEdit;
} kSpins[] = {
    {QX_CID_COLOR_HUE_SPIN, QX_CID_COLOR_HUE},
    {QX_CID_COLOR_SAT_SPIN, QX_CID_COLOR_SAT},
    {QX_CID_COLOR_LUM_SPIN, QX_CID_COLOR_LUM},
    {QX_CID_COLOR_RED_SPIN, QX_CID_COLOR_RED},
    {QX_CID_COLOR_GREEN_SPIN, QX_CID_COLOR_GREEN},
    {QX_CID_COLOR_BLUE_SPIN, QX_CID_COLOR_BLUE},
};
} // namespace

BEGIN_MESSAGE_MAP(CColorPageCustom, CPropertyPage)
    ON_MESSAGE(QXWM_UPDATECOLOR, OnUpdateColor)
END_MESSAGE_MAP()

CColorPageCustom::CColorPageCustom(CQXColorDialog* pDialog)
    : CPropertyPage(QX_IDD_COLOR_CUSTOM), m_nRed(0), m_nBlue(0), m_nGreen(0), m_nHue(0), m_nLum(0), m_nSat(0),
      m_pDialog(pDialog), m_bWriting(FALSE)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
    // Both track controls need the dialog so Enter or a double-click can close it with IDOK.
    m_wndHueSat.SetDialog(pDialog);
    m_wndLum.SetDialog(pDialog);
}

void CColorPageCustom::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, QX_CID_COLOR_HUESAT, m_wndHueSat);
    DDX_Control(pDX, QX_CID_COLOR_LUMBAR, m_wndLum);
    struct {
        int nID;
        int* pValue;
    } fields[] = {{QX_CID_COLOR_RED, &m_nRed}, {QX_CID_COLOR_BLUE, &m_nBlue}, {QX_CID_COLOR_GREEN, &m_nGreen}, {QX_CID_COLOR_HUE, &m_nHue}, {QX_CID_COLOR_LUM, &m_nLum}, {QX_CID_COLOR_SAT, &m_nSat}};
    for (auto& f : fields) {
        DDX_Text(pDX, f.nID, *f.pValue);
        // Every field must hold 0..255; when a field is out of range, UpdateData(TRUE) returns
        // FALSE and OnEditChange changes nothing.
        DDV_MinMaxInt(pDX, *f.pValue, 0, 255);
    }
}

BOOL CColorPageCustom::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The up-down controls write their numbers into their edits: no user
    // change either.
    m_bWriting = TRUE;
    for (const auto& s : kSpins) {
        // The range is given high value first (LOWORD 255, HIWORD 0), so the up arrow raises the
        // number.
        HWND hSpin = ::GetDlgItem(m_hWnd, s.nSpin);
        ::SendMessageA(hSpin, UDM_SETBUDDY, (WPARAM)::GetDlgItem(m_hWnd, s.nEdit), 0);
        ::SendMessageA(hSpin, UDM_SETRANGE, 0, MAKELPARAM(255, 0));
    }
    m_bWriting = FALSE;
    CRect rc;
    m_wndLum.GetWindowRect(&rc);
    ScreenToClient(&rc);
    // Grows the bar's window 4 pixels up and down to match the inset in GetBarRect. MoveWindow is
    // told not to repaint.
    rc.InflateRect(0, 4);
    m_wndLum.MoveWindow(rc, FALSE);
    return TRUE;
}

// TRUE when a field's text is the number written in decimal digits.
static BOOL ShowsNumber(LPCSTR lpszText, int nValue)
{
    // Accepts only plain decimal digits and stops once the running value passes 0xFFFF, so long
    // input cannot overflow. For example "007" shows 7, while "" and "7a" do not.
    if (!*lpszText)
        return FALSE;
    int n = 0;
    for (LPCSTR p = lpszText; *p; ++p) {
        if (*p < '0' || *p > '9' || n > 0xFFFF)
            return FALSE;
        n = n * 10 + (*p - '0');
    }
    return n == nValue;
}

// Scales the 0..255 fields to the 0..1 range that HslToRgb takes.
COLORREF CColorPageCustom::ColorFromHsl() const { return HslToRgb(m_nHue / 255.0, m_nSat / 255.0, m_nLum / 255.0); }

void CColorPageCustom::WriteEdits()
{
    // Before the page has a window there are no edits to write.
    if (!m_hWnd)
        return;
    const struct {
        int nID;
        int nValue;
    } fields[] = {{QX_CID_COLOR_RED, m_nRed}, {QX_CID_COLOR_BLUE, m_nBlue}, {QX_CID_COLOR_GREEN, m_nGreen}, {QX_CID_COLOR_HUE, m_nHue}, {QX_CID_COLOR_LUM, m_nLum}, {QX_CID_COLOR_SAT, m_nSat}};
    // The flag makes OnEditChange ignore the EN_CHANGE that each write below sends.
    m_bWriting = TRUE;
    for (const auto& f : fields) {
        CString strNew;
        strNew.Format("%d", f.nValue);
        char szOld[16] = "";
        ::GetDlgItemTextA(m_hWnd, f.nID, szOld, sizeof(szOld));
        // An edit that already shows the number keeps its text and caret,
        // leading zeros too: "07" written back as "7" put the caret before
        // the 7, and the next digit typed went in front of it (0, then 1
        // and 2 typed after it, read 21).
        if (!ShowsNumber(szOld, f.nValue))
            ::SetDlgItemTextA(m_hWnd, f.nID, strNew);
    }
    m_bWriting = FALSE;
}

BOOL CColorPageCustom::OnSetActive()
{
    // Reloads from the dialog each time, because changes made on the standard page reach the
    // dialog but not this page.
    const COLORREF clr = m_pDialog ? m_pDialog->GetNewColor() : RGB(0, 0, 0);
    const QxHsl hsl = RgbToHsl(clr);
    m_nHue = hsl.nHue;
    m_nSat = hsl.nSaturation;
    m_nLum = hsl.nLuminance;
    m_wndHueSat.SetHueSat(m_nHue / 255.0, m_nSat / 255.0);
    m_wndLum.SetHueSat(m_nHue / 255.0, m_nSat / 255.0);
    m_wndLum.SetLuminance(m_nLum / 255.0);
    m_nRed = GetRValue(clr);
    m_nGreen = GetGValue(clr);
    m_nBlue = GetBValue(clr);
    WriteEdits();
    return CPropertyPage::OnSetActive();
}

BOOL CColorPageCustom::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nID = LOWORD(wParam);
    // Loading the edits (UpdateData) is no user change either.
    const BOOL bLoading = AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd;
    if (HIWORD(wParam) == EN_CHANGE && !bLoading &&
        (nID == QX_CID_COLOR_HUE || nID == QX_CID_COLOR_SAT || nID == QX_CID_COLOR_LUM || nID == QX_CID_COLOR_RED ||
         nID == QX_CID_COLOR_GREEN || nID == QX_CID_COLOR_BLUE)) {
        // EN_CHANGE from the six number fields is handled here and consumed; other commands go to
        // the base class.
        OnEditChange(nID);
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CColorPageCustom::OnEditChange(int nID)
{
    // The page's own writes are no user change.
    if (m_bWriting || !m_wndHueSat.GetSafeHwnd())
        return;
    // A field emptied to type a new number is no number yet: nothing
    // changes, and no message interrupts the typing.
    if (::GetWindowTextLengthA(::GetDlgItem(m_hWnd, nID)) == 0)
        return;
    // Reads all six fields at once, so a field typed in earlier but left out of range refuses
    // every later change too.
    if (!UpdateData(TRUE))
        return; // refused by the range check: nothing changes
    COLORREF clr;
    switch (nID) {
    // A changed hue or saturation moves the field's marker and recolours the bar's gradient. A
    // changed luminance moves only the bar's arrow. In each case the colour is recomputed from the
    // three HSL fields.
    case QX_CID_COLOR_HUE:
        m_wndHueSat.SetHue(m_nHue / 255.0);
        clr = ColorFromHsl();
        m_wndLum.SetHueSat(m_nHue / 255.0, m_nSat / 255.0);
        break;
    case QX_CID_COLOR_SAT:
        m_wndHueSat.SetSaturation(m_nSat / 255.0);
        clr = ColorFromHsl();
        m_wndLum.SetHueSat(m_nHue / 255.0, m_nSat / 255.0);
        break;
    case QX_CID_COLOR_LUM:
        m_wndLum.SetLuminance(m_nLum / 255.0);
        clr = ColorFromHsl();
        break;
    default:
        // An RGB field goes through the external-colour path, which converts the colour to HSL and
        // moves both controls to match.
        OnUpdateColor(RGB(m_nRed, m_nGreen, m_nBlue), 0);
        return;
    }
    // The edited field already shows its own number, so WriteEdits leaves its text and caret
    // alone.
    UpdateFromColor(clr);
}

LRESULT CColorPageCustom::OnUpdateColor(WPARAM wParam, LPARAM lParam)
{
    COLORREF clr;
    // The three sources are the hue/saturation field, the luminance bar (each known by the handle
    // in lParam), and any other sender with the colour in wParam. The last covers the RGB fields
    // and the dialog's broadcast.
    if (lParam != 0 && (HWND)lParam == m_wndHueSat.GetSafeHwnd()) {
        // The value is truncated: a hue of 0.5 becomes 127, not 128.
        m_nHue = (int)(m_wndHueSat.GetHue() * 255);
        m_nSat = (int)(m_wndHueSat.GetSaturation() * 255);
        clr = ColorFromHsl();
        m_wndLum.SetHueSat(m_nHue / 255.0, m_nSat / 255.0);
    } else if (lParam != 0 && (HWND)lParam == m_wndLum.GetSafeHwnd()) {
        m_nLum = (int)(m_wndLum.GetLuminance() * 255);
        clr = ColorFromHsl();
    } else {
        clr = (COLORREF)wParam;
        const QxHsl hsl = RgbToHsl(clr);
        m_nHue = hsl.nHue;
        m_nSat = hsl.nSaturation;
        m_nLum = hsl.nLuminance;
        m_wndHueSat.SetHueSat(m_nHue / 255.0, m_nSat / 255.0);
        m_wndLum.SetHueSat(m_nHue / 255.0, m_nSat / 255.0);
        m_wndLum.SetLuminance(m_nLum / 255.0);
    }
    UpdateFromColor(clr);
    return 0;
}

void CColorPageCustom::UpdateFromColor(COLORREF clr)
{
    // Passes the colour on only when it differs, and with bNotify FALSE so nothing is sent back to
    // this page.
    if (m_pDialog && clr != m_pDialog->GetNewColor())
        m_pDialog->SetNewColor(clr, FALSE);
    m_nRed = GetRValue(clr);
    m_nGreen = GetGValue(clr);
    m_nBlue = GetBValue(clr);
    WriteEdits();
}

// ---------------------------------------------------------------------------
// The dialog.

IMPLEMENT_DYNAMIC(CQXColorDialog, CPropertySheet)

BEGIN_MESSAGE_MAP(CQXColorDialog, CPropertySheet)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CQXColorDialog::CQXColorDialog(COLORREF clrNew, COLORREF clrCurrent, DWORD dwStyle, CWnd* pParent)
    : CPropertySheet(ToolkitString(QX_IDS_COLORS, "Colors"), pParent, 0), m_dwStyle(dwStyle), m_rcNew(0, 0, 0, 0),
      m_rcCurrent(0, 0, 0, 0), m_clrNew(clrNew), m_clrCurrent(clrCurrent)
{
    // No Help or Apply button on the sheet.
    m_psh.dwFlags &= ~PSH_HASHELP;
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // The dialog owns both pages and deletes them in its destructor. They are added in this order,
    // so the standard page is index 0 and the custom page index 1.
    m_pPageStandard = new CColorPageStandard(this);
    m_pPageCustom = new CColorPageCustom(this);
    AddPage(m_pPageStandard);
    AddPage(m_pPageCustom);
}

CQXColorDialog::~CQXColorDialog()
{
    // The sheet's window is destroyed before the page objects its pages belong to.
    if (m_hWnd)
        DestroyWindow();
    delete m_pPageStandard;
    delete m_pPageCustom;
}

BOOL CQXColorDialog::CreateHexField()
{
    // Safe to call twice: OnCreate and OnInitDialog both call it, and the second call only
    // confirms that the field exists. The field is created read-only and has no size until Layout.
    if (m_wndHex.GetSafeHwnd())
        return TRUE;
    return m_wndHex.CreateEx(WS_EX_STATICEDGE, "EDIT", FormatHexColor(m_clrNew), WS_CHILD | WS_VISIBLE | ES_READONLY,
                             CRect(0, 0, 0, 0), this, QX_CID_COLOR_HEX);
}

int CQXColorDialog::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CPropertySheet::OnCreate(lpCreateStruct) == -1)
        return -1;
    // If the hex field is wanted but cannot be created, the sheet's creation fails.
    if ((m_dwStyle & CDS_SHOWHEX) && !CreateHexField())
        return -1;
    // The honeycomb accepts this before it has a window and places its marker on its first paint.
    m_pPageStandard->GetHoneycomb().SetSelectedColor(m_clrNew);
    return 0;
}

BOOL CQXColorDialog::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    if (m_dwStyle & CDS_SHOWHEX)
        CreateHexField();
    m_pPageStandard->GetHoneycomb().SetSelectedColor(m_clrNew);
    // Layout needs the hex field to exist, and the font is set only once the field exists.
    Layout();
    SetActivePage(0);
    if (m_wndHex.GetSafeHwnd())
        m_wndHex.SetFont(GetFont());
    return TRUE;
}

// Moves Cancel 15 pixels left and ends the tabs 5 pixels to its left and 15 pixels above its top.
// OK goes just under the height of the first tab header, Cancel 5 pixels below OK, and the hex
// field 5 pixels below Cancel. The window is then narrowed by 15 pixels.
void CQXColorDialog::Layout()
{
    CTabCtrl* pTab = GetTabControl();
    CWnd* pOK = GetDlgItem(IDOK);
    CWnd* pCancel = GetDlgItem(IDCANCEL);
    // Nothing moves until the tab control and both buttons exist.
    if (!pTab || !pTab->GetSafeHwnd() || !pOK || !pCancel)
        return;
    auto childRect = [this](CWnd* pWnd) {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        ScreenToClient(&rc);
        return rc;
    };
    CRect rcTab = childRect(pTab), rcOK = childRect(pOK), rcCancel = childRect(pCancel), rcItem(0, 0, 0, 0);
    pTab->GetItemRect(0, &rcItem);
    rcCancel.OffsetRect(-15, 0);
    rcTab.right = rcCancel.left - 5;
    rcTab.bottom = rcCancel.top - 15;
    pTab->MoveWindow(rcTab);
    rcOK = CRect(CPoint(rcCancel.left, rcTab.top + rcItem.Height() + 1), rcCancel.Size());
    pOK->MoveWindow(rcOK);
    rcCancel = CRect(CPoint(rcOK.left, rcOK.bottom + 5), rcOK.Size());
    pCancel->MoveWindow(rcCancel);
    if (m_wndHex.GetSafeHwnd())
        m_wndHex.MoveWindow(rcCancel.left, rcCancel.bottom + 5, rcCancel.Width(), 18);
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    // The new bottom is the client top on screen, plus the tab's bottom in client coordinates,
    // plus a 10-pixel margin, plus the window's bottom border. For example, 100 + 250 + 10 + 8 =
    // 368.
    const int nBottom = rcClient.top + rcTab.bottom + 10 + (rcWindow.bottom - rcClient.bottom);
    SetWindowPos(NULL, 0, 0, rcWindow.Width() - 15, nBottom - rcWindow.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQXColorDialog::FillSwatch(CDC* pDC, const CRect& rc, COLORREF clr)
{
    // A sentinel colour (none set, no fill) shows an empty box.
    pDC->FillSolidRect(rc, QxIsDrawableColor(clr) ? clr : ManagerColor(COLOR_3DFACE));
}

void CQXColorDialog::SetNewColor(COLORREF clr, BOOL bNotify)
{
    m_clrNew = clr;
    // Until OnPaint has run, m_rcNew is empty, so the swatch waits for that paint.
    if (m_hWnd && IsWindowVisible()) {
        if (!m_rcNew.IsRectEmpty()) {
            CClientDC dc(this);
            FillSwatch(&dc, m_rcNew, clr);
        }
        if ((m_dwStyle & CDS_SHOWHEX) && m_wndHex.GetSafeHwnd())
            m_wndHex.SetWindowText(FormatHexColor(clr));
    }
    // Sends the colour in wParam with lParam 0 to each page that has a window. The custom page
    // takes it as an outside colour, and the standard page hands it back with bNotify FALSE, so no
    // loop forms.
    if (bNotify && m_hWnd && GetTabControl() && GetTabControl()->GetSafeHwnd()) {
        for (int i = 0; i < GetPageCount(); i++)
            if (CPropertyPage* pPage = GetPage(i))
                if (pPage->GetSafeHwnd())
                    pPage->SendMessage(QXWM_UPDATECOLOR, (WPARAM)clr, 0);
    }
}

void CQXColorDialog::OnPaint()
{
    CPaintDC dc(this);
    CWnd* pCancel = GetDlgItem(IDCANCEL);
    if (!pCancel)
        return;
    CRect rcCancel, rcClient;
    pCancel->GetWindowRect(&rcCancel);
    ScreenToClient(&rcCancel);
    GetClientRect(&rcClient);
    // The swatch sits under Cancel, from 98 to 32 pixels above the client bottom. With a bottom of
    // 300 it spans 202..268, and its 64-pixel interior splits into New at 203..235 and Current at
    // 235..267.
    CRect rcSwatch(rcCancel.left, rcClient.bottom - 98, rcCancel.right, rcClient.bottom - 32);

    const COLORREF clrOldText = dc.SetTextColor(ManagerColor(COLOR_WINDOWTEXT));
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    CFont* pOldFont = dc.SelectObject(GetFont());
    if (m_dwStyle & CDS_3DSWATCH) {
        CRect rcOuter = rcSwatch;
        rcOuter.InflateRect(3, 3);
        dc.Draw3dRect(rcOuter, ManagerColor(COLOR_3DHILIGHT), ManagerColor(COLOR_3DDKSHADOW));
        dc.Draw3dRect(rcSwatch, ManagerColor(COLOR_3DSHADOW), ManagerColor(COLOR_3DHILIGHT));
    } else {
        dc.Draw3dRect(rcSwatch, ManagerColor(COLOR_WINDOWFRAME), ManagerColor(COLOR_WINDOWFRAME));
    }
    CRect rcNewText(rcSwatch.left, rcSwatch.top - 22, rcSwatch.right, rcSwatch.top);
    CRect rcCurrentText(rcSwatch.left, rcSwatch.bottom, rcSwatch.right, rcSwatch.bottom + 22);
    dc.DrawText(ToolkitString(QX_IDS_NEW_COLOR, "New"), rcNewText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.DrawText(ToolkitString(QX_IDS_CURRENT_COLOR, "Current"), rcCurrentText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CRect rcInner = rcSwatch;
    rcInner.DeflateRect(1, 1);
    // The halves are kept in m_rcNew and m_rcCurrent so SetNewColor can refill the New half
    // without a full paint.
    m_rcNew = CRect(rcInner.left, rcInner.top, rcInner.right, rcInner.top + rcInner.Height() / 2);
    m_rcCurrent = CRect(rcInner.left, m_rcNew.bottom, rcInner.right, rcInner.bottom);
    FillSwatch(&dc, m_rcNew, m_clrNew);
    FillSwatch(&dc, m_rcCurrent, m_clrCurrent);
    // Restores the font, background mode and text colour changed above.
    dc.SelectObject(pOldFont);
    dc.SetBkMode(nOldMode);
    dc.SetTextColor(clrOldText);
}
