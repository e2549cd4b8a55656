// dialogbar.cpp - the dialog bar: a toolbar hosting one child window.
#include <qx/dialogbar.h>

#include <qx/barcontrols.h>
#include <qx/commandbars.h>
#include <qx/paintmanager.h>
#include <qx/popup.h>

#include <algorithm>

namespace {
// The close button's side, and its glyph box in the caption.
const int kCloseSize = 16;
// The border of the window that answers sizing hit codes.
const int kSizingBorder = 3;

// Left, right and popup positions run the bar's long side vertically; DialogBarHitTest uses this
// so that, when its flag bit is set, a vertically docked bar offers no bottom sizing edge.
BOOL IsVerticalPosition(int nPosition)
{
    return nPosition == qxpBarLeft || nPosition == qxpBarRight || nPosition == qxpBarPopup;
}
} // namespace

// Computes the bar's outer size and the caption control rectangles from the metrics alone,
// touching no window. Margins go around the client size first. With a caption, the text height is
// added, stretch modes grow the docked length up to nLength, and the horizontal or vertical extent
// is then capped at nLength.
QXPDialogBarLayout AFXAPI CalcDialogBarLayout(const QXPDialogBarMetrics& m, CSize szClient, int nLength,
                                              DWORD dwMode)
{
    QXPDialogBarLayout layout = {};
    // Example: a 200x200 client with 3-pixel margins gives 206x206 before any caption is added.
    CSize sz(szClient.cx + m.rcMargins.left + m.rcMargins.right, szClient.cy + m.rcMargins.top + m.rcMargins.bottom);
    // Without a caption, the caption height and both rectangles stay zero; PlaceCaptionControls
    // hides both controls in that case.
    if (!m.bShowCaption) {
        layout.szBar = sz;
        return layout;
    }
    int h = m.nTextHeight;
    // The caption height includes the top margin, so OnSize can place the hosted window directly
    // at that offset.
    layout.nCaptionHeight = m.rcMargins.top + h;
    sz.cy += h;
    // Stretch only grows the bar: a 206-wide bar in a 500-long horizontal dock becomes 500 wide.
    if (dwMode & qxpLayoutStretch) {
        if (dwMode & qxpLayoutVertDock)
            sz.cy = std::max((int)sz.cy, nLength);
        else
            sz.cx = std::max((int)sz.cx, nLength);
    }
    // The cap applies whether or not stretch ran; the callers in this file pass 32000 when no real
    // limit exists.
    if (dwMode & qxpLayoutHorz)
        sz.cx = std::min((int)sz.cx, nLength);
    else
        sz.cy = std::min((int)sz.cy, nLength);

    // Each 16-pixel box is centred on the text line: a top margin of 3 and text height 13 give
    // nTop = 3 + 6 - 8 = 1.
    int nTop = m.rcMargins.top + h / 2 - kCloseSize / 2;
    // Taken after the size adjustments, so the close button sits at the right edge of the final
    // width.
    int nRight = sz.cx - m.rcMargins.right;
    if (m.bCloseable) {
        layout.rcClose = CRect(nRight - kCloseSize, nTop, nRight, nTop + kCloseSize);
        nRight -= kCloseSize;
    }
    // The caption gets the span between the grip and the close button, or the right margin when
    // there is no close button.
    layout.rcCaption = CRect(m.rcMargins.left + m.nGripWidth, nTop, nRight, nTop + kCloseSize);
    layout.szBar = sz;
    return layout;
}

// Returns a sizing hit code for a point in the outer border band, or 0 so the caller falls back to
// the toolbar's hit test.
int AFXAPI DialogBarHitTest(const CRect& rcWindow, CPoint pt, BOOL bFloating, int nPosition, DWORD dwFlags)
{
    CRect rcInner(rcWindow);
    // Points within kSizingBorder pixels of the window edge fall outside rcInner and are sizing
    // candidates.
    rcInner.DeflateRect(kSizingBorder, kSizingBorder);
    if (rcInner.PtInRect(pt))
        return 0;
    if (bFloating)
        return FloatingEdgeHitTest(rcInner, pt);
    // When this flag bit is set, the edge that would change the bar's length along its dock is not
    // offered.
    BOOL bFixedAlongDock = (dwFlags & 0x40) != 0;
    // A bottom-docked bar sizes from its top edge. Other docked positions size from the bottom,
    // except vertical positions with the flag set.
    if (nPosition == qxpBarBottom) {
        if (pt.y <= rcInner.top)
            return HTTOP;
    } else if (pt.y >= rcInner.bottom && !(bFixedAlongDock && IsVerticalPosition(nPosition))) {
        return HTBOTTOM;
    }
    // Width sizes from the right edge, except on a right-docked bar, which sizes from its left
    // edge; the flag blocks this for top and bottom docks.
    if (nPosition != qxpBarRight && pt.x >= rcInner.right &&
        !(bFixedAlongDock && (nPosition == qxpBarTop || nPosition == qxpBarBottom)))
        return HTRIGHT;
    if (nPosition == qxpBarRight && pt.x <= rcInner.left)
        return HTLEFT;
    return 0;
}

// ---------------------------------------------------------------------------
// CQXPDialogBar

IMPLEMENT_DYNCREATE(CQXPDialogBar, CQXPToolBar)

// ---------------------------------------------------------------------------
// The caption controls

IMPLEMENT_DYNCREATE(CQXPDialogBarCaption, CQXPControlPopup)
IMPLEMENT_DYNCREATE(CQXPDialogBarClose, CQXPControlButton)

namespace {
// Returns NULL when the control has no parent bar; both Draw methods then fall back to system
// colours.
CQXPThemePainter* PainterOf(CQXPControl* pControl)
{
    return pControl->GetParent() ? pControl->GetParent()->GetPaintManager() : NULL;
}
} // namespace

// Under a dialog bar, shows that bar's text, which falls back to the bar title; under any other
// parent, shows the popup control's own caption.
CString CQXPDialogBarCaption::GetCaption() const
{
    if (const CQXPDialogBar* pBar = dynamic_cast<const CQXPDialogBar*>(GetParent()))
        return pBar->GetCaptionText();
    return CQXPControlPopup::GetCaption();
}

// Draws the text with an end ellipsis and, when there is a popup, a small down triangle at the
// right. Every font, colour, mode, pen and brush changed here is restored before returning.
void CQXPDialogBarCaption::Draw(CDC* pDC)
{
    CQXPThemePainter* pPainter = PainterOf(this);
    CFont* pOldFont = pPainter ? pDC->SelectObject(pPainter->GetSmCaptionFont()) : NULL;
    COLORREF clrText =
        m_bHasPopup && pPainter ? pPainter->GetControlTextColor(this) : ::GetSysColor(COLOR_BTNTEXT);
    CRect rc = GetRect();
    // With a popup, 15 pixels at the right are kept free for the triangle; otherwise only 2.
    CRect rcText(rc.left + 2, rc.top, rc.right - (m_bHasPopup ? 15 : 2), rc.bottom);
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF clrOld = pDC->SetTextColor(clrText);
    pDC->DrawText(GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (m_bHasPopup) {
        int nMid = rc.top + rc.Height() / 2;
        // The triangle is 8 pixels wide, starts 13 pixels from the right edge, and spans 4 pixels
        // around the vertical middle.
        POINT pts[3] = {{rc.right - 13, nMid - 2}, {rc.right - 5, nMid - 2}, {rc.right - 9, nMid + 2}};
        CBrush brush(clrText);
        CPen pen(PS_SOLID, 1, clrText);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        CPen* pOldPen = pDC->SelectObject(&pen);
        ::Polygon(pDC->GetSafeHdc(), pts, 3);
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
    }
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
    if (pOldFont != NULL)
        pDC->SelectObject(pOldFont);
}

// Opening a caption that has no popup content returns TRUE without passing the request to the
// popup base.
BOOL CQXPDialogBarCaption::OnSetPopup(BOOL bPopup)
{
    if (bPopup && !m_bHasPopup)
        return TRUE;
    return CQXPControlPopup::OnSetPopup(bPopup);
}

// After the base copy, the popup flag is copied too when the source is also a dialog bar caption,
// so the copy draws the same.
void CQXPDialogBarCaption::Copy(CQXPControl* pControl, BOOL bRecursive)
{
    CQXPControlPopup::Copy(pControl, bRecursive);
    if (CQXPDialogBarCaption* pFrom = dynamic_cast<CQXPDialogBarCaption*>(pControl))
        m_bHasPopup = pFrom->m_bHasPopup;
}

// Draws the theme background when a painter exists, then one Marlett glyph centred in the
// control's rectangle.
void CQXPDialogBarClose::Draw(CDC* pDC)
{
    CQXPThemePainter* pPainter = PainterOf(this);
    if (pPainter != NULL)
        pPainter->DrawControlBackground(pDC, this);
    CFont font;
    // Tenths of a point that keep the glyph's pixel size at the DC's dpi.
    int nPointSize = ::MulDiv(80, 96, std::max(1, pDC->GetDeviceCaps(LOGPIXELSX)));
    font.CreatePointFont(nPointSize, "Marlett", pDC);
    CFont* pOldFont = pDC->SelectObject(&font);
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF clrOld = pDC->SetTextColor(pPainter ? pPainter->GetControlTextColor(this) : ::GetSysColor(COLOR_BTNTEXT));
    CRect rc = GetRect();
    pDC->DrawText(CString("r"), rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
}

// Hides the parent bar; with no parent, the click does nothing.
void CQXPDialogBarClose::OnExecute()
{
    if (CQXPCommandBar* pBar = GetParent())
        pBar->SetVisible(FALSE);
}

// ---------------------------------------------------------------------------
// CQXPDialogBar

BEGIN_MESSAGE_MAP(CQXPDialogBar, CQXPToolBar)
    ON_WM_NCHITTEST()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CQXPDialogBar::CQXPDialogBar()
    : m_rcMargins(3, 3, 3, 3), m_bResizable(TRUE), m_szMin(QXP_DIALOGBAR_MIN_SIZE, QXP_DIALOGBAR_MIN_SIZE),
      m_bShowCaption(TRUE), m_bCaptionPopup(TRUE), m_nCaptionHeight(0), m_szDockingClient(200, 200),
      m_szFloatingClient(200, 200), m_hWndChild(NULL), m_pCaptionPopup(new CQXPPopupBar), m_bActive(FALSE)
{
}

// The caption popup created in the constructor is given up with InternalRelease, not deleted.
CQXPDialogBar::~CQXPDialogBar()
{
    if (m_pCaptionPopup != NULL)
        m_pCaptionPopup->InternalRelease();
}

// The handle is always stored, but reparenting and sizing happen only when both windows exist.
// Calling OnSize directly places the child under the caption at once.
void CQXPDialogBar::SetHostedWindow(HWND hWnd)
{
    m_hWndChild = hWnd;
    if (m_hWnd != NULL && hWnd != NULL) {
        ::SetParent(hWnd, m_hWnd);
        CRect rc;
        GetClientRect(&rc);
        OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
    }
}

// A NULL argument is stored as an empty string, which makes GetCaptionText show the bar title.
void CQXPDialogBar::SetCaption(LPCSTR lpszCaption)
{
    m_strCaption = lpszCaption ? lpszCaption : "";
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        Redraw();
}

CString CQXPDialogBar::GetCaptionText() const { return m_strCaption.IsEmpty() ? GetTitle() : m_strCaption; }

// The grip is drawn only for a docked bar that shows a caption.
BOOL CQXPDialogBar::ShowsGrip() const
{
    return m_bShowCaption && HasGripper() && !IsFloating();
}

// Gathers the margins, the flags, the caption text height measured with the small caption font,
// and, when docked, the grip width, all for CalcDialogBarLayout.
QXPDialogBarMetrics CQXPDialogBar::GetMetrics(BOOL bDocked)
{
    QXPDialogBarMetrics m;
    m.rcMargins = m_rcMargins;
    m.bShowCaption = m_bShowCaption;
    m.bCloseable = m_bCloseable;
    if (m_bShowCaption) {
        // Without a live window, the DC belongs to the screen, so the text can be measured before
        // the bar is created.
        CClientDC dc(m_hWnd && ::IsWindow(m_hWnd) ? this : NULL);
        CQXPThemePainter* pPainter = GetPaintManager();
        CFont* pOld = pPainter ? dc.SelectObject(pPainter->GetSmCaptionFont()) : NULL;
        // "Ag" spans both ascent and descent, so the measured height covers a full line.
        m.nTextHeight = dc.GetTextExtent(CString("Ag")).cy;
        if (pOld != NULL)
            dc.SelectObject(pOld);
        // The caption starts after the grip, which it would cover.
        if (bDocked && HasGripper() && pPainter != NULL)
            m.nGripWidth = pPainter->DrawBarGripper(NULL, this, FALSE).cx;
    }
    return m;
}

// Stores the caption height on every call, because OnSize, OnSizing and HitTestBar read it. The
// controls move only when dwMode includes qxpLayoutCommit.
CSize CQXPDialogBar::Layout(CSize szClient, int nLength, DWORD dwMode, BOOL bDocked)
{
    QXPDialogBarLayout layout = CalcDialogBarLayout(GetMetrics(bDocked), szClient, nLength, dwMode);
    m_nCaptionHeight = layout.nCaptionHeight;
    if (dwMode & qxpLayoutCommit)
        PlaceCaptionControls(layout);
    return layout.szBar;
}

CSize CQXPDialogBar::CalcLayout(int nLength, DWORD dwMode)
{
    (void)nLength;
    // Only the bar's own caption strip: no toolbar caption above it and no
    // second close button.
    return Layout(m_szFloatingClient, 32000, qxpLayoutHorz | (dwMode & qxpLayoutCommit), FALSE);
}

CSize CQXPDialogBar::CalcDockingLayout(int nLength, DWORD dwMode, int nWidth)
{
    (void)nWidth;
    // Either dock mode bit means docked. A docked bar uses the docking client size and the dock
    // length; otherwise the floating size is used with no effective cap.
    BOOL bDocked = (dwMode & (qxpLayoutHorzDock | qxpLayoutVertDock)) != 0;
    CSize sz = Layout(bDocked ? m_szDockingClient : m_szFloatingClient, bDocked ? nLength : 32000, dwMode, bDocked);
    if (bDocked)
        KeepEdgeInFrame(sz);
    return sz;
}

void CQXPDialogBar::KeepEdgeInFrame(CSize& szBar) const
{
    // A bar sized in a large frame would reach past a frame made smaller,
    // taking the rest of it and its sizing edge out of reach: across its
    // dock it ends at the frame's client area (its own size stays, for a
    // frame made large again).
    CWnd* pSite = m_pCommandBars != NULL ? m_pCommandBars->GetSite() : NULL;
    // Trimming needs a visible bar window and a live site; otherwise the size is left as computed.
    if (m_hWnd == NULL || !::IsWindow(m_hWnd) || !::IsWindowVisible(m_hWnd) || pSite == NULL ||
        !::IsWindow(pSite->GetSafeHwnd()))
        return;
    CRect rcBar, rcClient;
    ::GetWindowRect(m_hWnd, &rcBar);
    pSite->GetClientRect(&rcClient);
    pSite->ClientToScreen(&rcClient);
    if (rcBar.IsRectEmpty() || rcClient.IsRectEmpty())
        return;
    int nRoom;
    // Example: a top-docked bar at screen y 100 over a frame client bottom of 400 gets room 300,
    // so a 350-high bar is cut to 300.
    switch (GetPosition()) {
    case qxpBarTop:
        nRoom = rcClient.bottom - rcBar.top;
        break;
    case qxpBarBottom:
        nRoom = rcBar.bottom - rcClient.top;
        break;
    case qxpBarLeft:
        nRoom = rcClient.right - rcBar.left;
        break;
    case qxpBarRight:
        nRoom = rcBar.right - rcClient.left;
        break;
    // Positions other than the four docks keep their computed size.
    default:
        return;
    }
    const BOOL bSide = GetPosition() == qxpBarLeft || GetPosition() == qxpBarRight;
    // The room never drops below the minimum size across the dock.
    nRoom = std::max(nRoom, (int)(bSide ? m_szMin.cx : m_szMin.cy));
    if (bSide)
        szBar.cx = std::min((int)szBar.cx, nRoom);
    else
        szBar.cy = std::min((int)szBar.cy, nRoom);
}

// Fills through the toolbar first, then draws the grip clipped to the caption strip; SaveDC and
// RestoreDC undo the clip.
void CQXPDialogBar::FillCommandBarEntry(CDC* pDC)
{
    CQXPToolBar::FillCommandBarEntry(pDC);
    if (!ShowsGrip() || m_nCaptionHeight <= 0)
        return;
    // The grip belongs to the caption strip; the hosted window lies below.
    CRect rc;
    GetClientRect(&rc);
    int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(0, 0, rc.right, m_nCaptionHeight);
    GetPaintManager()->DrawBarGripper(pDC, this, TRUE);
    pDC->RestoreDC(nSaved);
}

void CQXPDialogBar::DrawCommandBar(CDC* pDC, CRect rcClip)
{
    // The command bar's drawing: background (with the grip) and controls.
    CQXPCommandBar::DrawCommandBar(pDC, rcClip);
}

// Returns 1 when the screen point lies in the caption strip at the top of the window. It returns
// -2 otherwise, or when there is no caption.
BOOL CQXPDialogBar::HitTestBar(CPoint point) const
{
    if (m_hWnd == NULL || !::IsWindow(m_hWnd) || !m_bShowCaption)
        return -2;
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    rc.bottom = rc.top + m_nCaptionHeight;
    return rc.PtInRect(point) ? 1 : -2;
}

void CQXPDialogBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    CQXPControl* pControl = m_pControls->HitTest(point);
    const DWORD dwDockAndFloat =
        qxpFlagAlignTop | qxpFlagAlignBottom | qxpFlagAlignLeft | qxpFlagAlignRight | qxpFlagFloating;
    // A drag starts only on a press on the caption control when: its popup is not open, customize
    // mode is off, the bar may dock or float, and the point is in the caption strip. If TrackMove
    // returns FALSE, the press goes on to the base.
    if (pControl != NULL && pControl->GetID() == QXP_ID_DIALOGBAR_CAPTION && !pControl->GetPopuped() &&
        m_pCommandBars != NULL && !IsCustomizeMode() && (m_dwFlags & dwDockAndFloat) && HitTestBar(ptScreen) == 1) {
        // The caption strip is the bar's handle: a press that moves drags
        // the bar; a click (released before the mouse moved) is the caption
        // control's.
        if (TrackMove(point))
            return;
    }
    CQXPToolBar::OnLButtonDown(nFlags, point);
}

// Example: with a minimum of 50, dragging the left edge to width 30 with right at 300 sets left to
// 250.
void CQXPDialogBar::MoveAndSize(const CRect& rcWindow, int nBorder)
{
    // The dragged edge stops where the window would become smaller than the
    // sizing accepts; the opposite edge stays.
    CRect rc = rcWindow;
    if (rc.Width() < m_szMin.cx) {
        if (nBorder == HTLEFT || nBorder == HTTOPLEFT || nBorder == HTBOTTOMLEFT)
            rc.left = rc.right - m_szMin.cx;
        else
            rc.right = rc.left + m_szMin.cx;
    }
    if (rc.Height() < m_szMin.cy) {
        if (nBorder == HTTOP || nBorder == HTTOPLEFT || nBorder == HTTOPRIGHT)
            rc.top = rc.bottom - m_szMin.cy;
        else
            rc.bottom = rc.top + m_szMin.cy;
    }
    // OnSizing can still reject the clamped rectangle through DialogBarSizeAllowed.
    OnSizing(rc, nBorder);
}

// Creates the close and caption controls on first use and finds them by ID afterwards. A control
// is hidden rather than removed when switched off, so repeated layouts reuse the same controls.
void CQXPDialogBar::PlaceCaptionControls(const QXPDialogBarLayout& layout)
{
    CQXPControl* pClose = m_pControls->FindControl(QXP_ID_DIALOGBAR_CLOSE);
    if (m_bCloseable && m_bShowCaption) {
        if (pClose == NULL)
            pClose = m_pControls->AddControl(new CQXPDialogBarClose, QXP_ID_DIALOGBAR_CLOSE);
        if (pClose != NULL) {
            pClose->SetFlags(0x1A);
            pClose->SetHideFlags(pClose->GetHideFlags() & ~(DWORD)qxpHideGeneric);
            pClose->SetRect(layout.rcClose);
        }
    } else if (pClose != NULL) {
        pClose->SetHideFlags(pClose->GetHideFlags() | qxpHideGeneric);
    }
    CQXPControl* pCaption = m_pControls->FindControl(QXP_ID_DIALOGBAR_CAPTION);
    if (!m_bShowCaption) {
        if (pCaption != NULL)
            pCaption->SetHideFlags(pCaption->GetHideFlags() | qxpHideGeneric);
        return;
    }
    if (pCaption == NULL)
        pCaption = m_pControls->AddControl(new CQXPDialogBarCaption, QXP_ID_DIALOGBAR_CAPTION);
    if (CQXPDialogBarCaption* pOwn = dynamic_cast<CQXPDialogBarCaption*>(pCaption)) {
        if (pOwn->GetCommandBar() != m_pCaptionPopup)
            pOwn->SetCommandBar(m_pCaptionPopup);
        // The popup arrow shows only when the popup bar has controls, matching what OnSetPopup
        // lets open.
        pOwn->SetHasPopup(m_bCaptionPopup && m_pCaptionPopup != NULL && m_pCaptionPopup->GetControlCount() > 0);
    }
    if (pCaption != NULL) {
        pCaption->SetFlags(0x1E);
        pCaption->SetCaption(GetCaptionText());
        pCaption->SetHideFlags(pCaption->GetHideFlags() & ~(DWORD)qxpHideGeneric);
        pCaption->SetRect(layout.rcCaption);
    }
}

// Turns the proposed window rectangle back into a client size. The caption height already includes
// the top margin, so it replaces that margin instead of adding to it. Example: margins of 3 and
// caption 16 give nBordersY = 3 + 3 + 13 = 19, so a 200-high window gives a 181-high client.
BOOL CQXPDialogBar::OnSizing(CRect rcProposed, int nHitCode)
{
    int nBordersX = m_rcMargins.left + m_rcMargins.right;
    int nBordersY = m_rcMargins.top + m_rcMargins.bottom + (m_nCaptionHeight ? m_nCaptionHeight - m_rcMargins.top : 0);
    if (!DialogBarSizeAllowed(rcProposed.Size()))
        return FALSE;
    // A floating bar stores both dimensions, then lays out, moves and repaints at once.
    if (IsFloating()) {
        m_szFloatingClient = CSize(rcProposed.Width() - nBordersX, rcProposed.Height() - nBordersY);
        if (m_hWnd != NULL) {
            CalcLayout(32000, qxpLayoutHorz | qxpLayoutCommit);
            MoveWindow(rcProposed);
            Invalidate();
        }
        return TRUE;
    }
    // A docked bar changes only the dimension across the dragged edge; OnRecalcLayout then lays
    // the frame out again.
    if (nHitCode == HTLEFT || nHitCode == HTRIGHT)
        m_szDockingClient.cx = rcProposed.Width() - nBordersX;
    else
        m_szDockingClient.cy = rcProposed.Height() - nBordersY;
    OnRecalcLayout();
    return TRUE;
}

LRESULT CQXPDialogBar::OnNcHitTest(CPoint point)
{
    // Border hits apply only to a resizable bar; inner points and other bars get the toolbar's hit
    // test.
    if (m_bResizable && m_hWnd != NULL) {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        int nHit = DialogBarHitTest(rcWindow, point, IsFloating(), GetPosition(), GetFlags());
        if (nHit != 0)
            return nHit;
    }
    return CQXPToolBar::OnNcHitTest(point);
}

void CQXPDialogBar::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_hWndChild == NULL || !::IsWindow(m_hWndChild))
        return;
    // The child fills the client area below the caption strip, or below the top margin, inside the
    // other margins. Sizes are clamped at 0 for very small bars.
    int nTop = m_bShowCaption && m_nCaptionHeight > 0 ? m_nCaptionHeight : m_rcMargins.top;
    int nWidth = cx - m_rcMargins.left - m_rcMargins.right;
    int nHeight = cy - nTop - m_rcMargins.bottom;
    ::SetWindowPos(m_hWndChild, NULL, m_rcMargins.left, nTop, std::max(0, nWidth), std::max(0, nHeight),
                   SWP_NOACTIVATE | SWP_NOZORDER);
    ::InvalidateRect(m_hWndChild, NULL, FALSE);
}

void CQXPDialogBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    HWND hFocus = ::GetFocus();
    BOOL bActive = FALSE;
    if (m_hWnd != NULL && hFocus != NULL) {
        // The bar is active when focus is in it or its children, or in a window whose owner (or,
        // lacking one, whose parent) is a child of the bar. It redraws only when this state
        // changes.
        bActive = hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus);
        HWND hOwner = ::GetWindow(hFocus, GW_OWNER);
        if (!bActive && hOwner == NULL)
            hOwner = ::GetParent(hFocus);
        if (!bActive && hOwner != NULL)
            bActive = ::IsChild(m_hWnd, hOwner);
    }
    if (bActive != m_bActive) {
        m_bActive = bActive;
        // The grip shows the state: drawn again, not from the bar's copy.
        if (m_hWnd != NULL)
            Redraw();
    }
    CQXPToolBar::OnIdleUpdateCmdUI(wParam, lParam);
}

BOOL CQXPDialogBar::IsInHostedDialog(HWND hWnd) const
{
    // Counts only when the hosted window has the "#32770" class name and the target is that window
    // or one of its descendants.
    if (m_hWndChild == NULL || !::IsWindow(m_hWndChild) || hWnd == NULL ||
        (hWnd != m_hWndChild && !::IsChild(m_hWndChild, hWnd)))
        return FALSE;
    char szClass[16] = "";
    ::GetClassNameA(m_hWndChild, szClass, sizeof(szClass));
    return lstrcmpA(szClass, "#32770") == 0;
}

namespace {
// Passed to FindMnemonic through EnumChildWindows' lParam; ch is already upper-cased.
struct MnemonicSearch {
    UINT ch;
    BOOL bFound;
};

// Returns FALSE to stop the enumeration once a match is found; visible, enabled static controls
// without SS_NOPREFIX and buttons are checked.
BOOL CALLBACK FindMnemonic(HWND hWnd, LPARAM lParam)
{
    MnemonicSearch* pSearch = reinterpret_cast<MnemonicSearch*>(lParam);
    if (!::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd))
        return TRUE;
    // Labels and buttons carry the underlined letters; an edit's text is
    // the user's.
    char szClass[16] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    const BOOL bStatic = lstrcmpiA(szClass, "Static") == 0;
    if (!bStatic && lstrcmpiA(szClass, "Button") != 0)
        return TRUE;
    if (bStatic && (::GetWindowLongA(hWnd, GWL_STYLE) & SS_NOPREFIX))
        return TRUE;
    char szText[256] = "";
    ::GetWindowTextA(hWnd, szText, sizeof(szText));
    // Only the first single ampersand marks a mnemonic, and "&&" is a literal ampersand. For
    // example, "Save && E&xit" skips the "&&" and yields X.
    for (const char* p = szText; *p; ++p) {
        if (*p != '&')
            continue;
        ++p;
        if (*p == '\0')
            break;
        if (*p == '&')
            continue;
        if ((UINT)(UINT_PTR)::CharUpperA((LPSTR)(UINT_PTR)(BYTE)*p) == pSearch->ch) {
            pSearch->bFound = TRUE;
            return FALSE;
        }
        // After the first mnemonic letter that does not match, the rest of the text is ignored.
        break;
    }
    return TRUE;
}
} // namespace

BOOL CQXPDialogBar::HostedDialogHasMnemonic(UINT ch) const
{
    // EnumChildWindows also visits grandchildren, so labels in nested child windows count.
    MnemonicSearch search = {(UINT)(UINT_PTR)::CharUpperA((LPSTR)(UINT_PTR)(BYTE)ch), FALSE};
    ::EnumChildWindows(m_hWndChild, FindMnemonic, reinterpret_cast<LPARAM>(&search));
    return search.bFound;
}

BOOL CQXPDialogBar::PreTranslateMessage(MSG* pMsg)
{
    // Key messages aimed at the hosted dialog are handled here; all other messages go to the
    // toolbar.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST || !IsInHostedDialog(pMsg->hwnd))
        return CQXPToolBar::PreTranslateMessage(pMsg);
    // Alt with a letter of one of the dialog's labels is the dialog's, even
    // where a menu of the frame has the same letter.
    const BOOL bAlt = (HIWORD(pMsg->lParam) & KF_ALTDOWN) != 0;
    BOOL bMnemonic = FALSE;
    if (bAlt && pMsg->message == WM_SYSCHAR)
        bMnemonic = HostedDialogHasMnemonic((UINT)pMsg->wParam);
    else if (bAlt && pMsg->message == WM_SYSKEYDOWN &&
             ((pMsg->wParam >= 'A' && pMsg->wParam <= 'Z') || (pMsg->wParam >= '0' && pMsg->wParam <= '9')))
        bMnemonic = HostedDialogHasMnemonic((UINT)pMsg->wParam);
    // If the dialog has no matching label, the frame's PreTranslateMessage gets the key first; the
    // rest goes to IsDialogMessage for the dialog's own navigation.
    if (!bMnemonic) {
        // The frame's keys first: its shortcuts and its menus' letters.
        CWnd* pSite = m_pCommandBars != NULL ? m_pCommandBars->GetSite() : NULL;
        if (pSite != NULL && ::IsWindow(pSite->GetSafeHwnd()) && pSite->PreTranslateMessage(pMsg))
            return TRUE;
    }
    return ::IsDialogMessageA(m_hWndChild, pMsg);
}

void CQXPDialogBar::OnSetFocus(CWnd* pOldWnd)
{
    // Focus passes on to the hosted window only when it is live, visible and enabled and the bar
    // is not tracking; otherwise the toolbar handles it.
    if (m_bTracking || m_hWndChild == NULL || !::IsWindow(m_hWndChild) || !::IsWindowVisible(m_hWndChild) ||
        !::IsWindowEnabled(m_hWndChild)) {
        CQXPToolBar::OnSetFocus(pOldWnd);
        return;
    }
    CWnd::OnSetFocus(pOldWnd);
    ::SetFocus(m_hWndChild);
}

void CQXPDialogBar::SetVisible(BOOL bVisible)
{
    // Focus is read before hiding, because hiding can move it.
    const HWND hFocus = ::GetFocus();
    const BOOL bFocusInside = !bVisible && m_hWnd != NULL && hFocus != NULL &&
                              (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
    CQXPToolBar::SetVisible(bVisible);
    // Nothing more happens unless focus was inside the bar and has not already moved to some other
    // visible window.
    if (!bFocusInside || (::GetFocus() != NULL && ::GetFocus() != hFocus && ::IsWindowVisible(::GetFocus())))
        return;
    // The keyboard goes back to the frame (which hands it to its view).
    CWnd* pSite = m_pCommandBars != NULL ? m_pCommandBars->GetSite() : NULL;
    if (pSite == NULL || !::IsWindow(pSite->GetSafeHwnd()))
        return;
    // The frame's top-level window is activated first, then the frame receives focus if it still
    // has no usable focus window.
    HWND hTop = ::GetAncestor(pSite->GetSafeHwnd(), GA_ROOT);
    if (::GetActiveWindow() != hTop)
        ::SetActiveWindow(hTop);
    if (::GetFocus() == NULL || ::GetFocus() == hFocus || !::IsWindowVisible(::GetFocus()))
        ::SetFocus(pSite->GetSafeHwnd());
}

// Clones through the toolbar, then copies the dialog-bar settings. The hosted window, caption
// height and active state are not copied.
CQXPCommandBar* CQXPDialogBar::Clone(BOOL bRecursive)
{
    CQXPDialogBar* pClone = DYNAMIC_DOWNCAST(CQXPDialogBar, CQXPToolBar::Clone(bRecursive));
    if (pClone != NULL) {
        pClone->m_rcMargins = m_rcMargins;
        pClone->m_bResizable = m_bResizable;
        pClone->m_bShowCaption = m_bShowCaption;
        pClone->m_bCaptionPopup = m_bCaptionPopup;
        pClone->m_szDockingClient = m_szDockingClient;
        pClone->m_szFloatingClient = m_szFloatingClient;
        pClone->m_strCaption = m_strCaption;
    }
    return pClone;
}
