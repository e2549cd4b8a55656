// customdrop.cpp - the customize drag: where a dropped control lands on a
// bar and the marker that shows it, and the manager's modal drag loop
// (CQXPCustomizeDropSource).
#include <qx/commandbars.h>
#include <qx/customize.h>
#include <qx/resourcemgr.h>

#include <cstdlib>

// ===========================================================================
// Drop position and marker

namespace {

// The coordinate controls are ordered by, and its centre.
int Along(CPoint pt, BOOL bVertical)
{
    return bVertical ? pt.y : pt.x;
}

int CentreAlong(const CRect& rc, BOOL bVertical)
{
    return bVertical ? (rc.top + rc.bottom) / 2 : (rc.left + rc.right) / 2;
}

} // namespace

// Picks the candidate whose centre along the bar's axis is nearest the pointer, then decides
// whether the drop goes before or after it and where the marker goes. For example, on a horizontal
// bar with centres at x 10, 30 and 50 and the pointer at x 34, the distances are 24, 4 and 16.
// Item 1 wins, and since 30 < 34, bAfter is set.
QXPDropPlace AFXAPI QxpFindDropPlace(const std::vector<QXPDropCandidate>& items, CPoint pt, BOOL bVertical,
                                     BOOL bColumnWrapped, const CRect& rcClient, BOOL bRibbon)
{
    QXPDropPlace place;
    int nBest = -1;
    int nBestDistance = 0;
    for (int i = 0; i < (int)items.size(); i++) {
        const QXPDropCandidate& item = items[(size_t)i];
        // In a wrapped vertical bar, only the items whose column contains pt.x are compared. Items
        // in other columns are skipped whatever their distance.
        if (bColumnWrapped && bVertical) {
            // Only the column under the pointer takes part.
            if (pt.x < item.rc.left || pt.x >= item.rc.right)
                continue;
        } else if (item.bWrap) {
            // A new row (column) before the pointer ends the search; one the
            // pointer has reached starts it again.
            BOOL bBeyond = bVertical ? pt.x < item.rc.left : pt.y < item.rc.top;
            if (bBeyond)
                break;
            // Forgetting the best item of earlier rows means only the pointer's own row competes.
            nBest = -1;
        }
        int nDistance = std::abs(CentreAlong(item.rc, bVertical) - Along(pt, bVertical));
        // The comparison is strict, so on a tie the earlier item keeps the place.
        if (nBest == -1 || nDistance < nBestDistance) {
            nBest = i;
            nBestDistance = nDistance;
        }
    }

    // No candidate was left, either because the list is empty or every item was filtered out. A
    // ribbon refuses the drop. Other bars get a marker at the start of the client area, inset by 2
    // pixels.
    if (nBest == -1) {
        if (bRibbon) {
            place.bAccepted = FALSE;
            return place;
        }
        place.rcMarker.SetRect(rcClient.left + 2, rcClient.top + 2, rcClient.left + 2 + QXP_DROPMARKER_SIZE,
                               rcClient.bottom - 2);
        return place;
    }

    const QXPDropCandidate& best = items[(size_t)nBest];
    place.nItem = nBest;
    // A pointer exactly on the centre counts as before the control.
    place.bAfter = CentreAlong(best.rc, bVertical) < Along(pt, bVertical);
    // Dropping a control onto its own place still reports nItem and bAfter, but leaves rcMarker as
    // constructed.
    if (best.bDragged)
        return place; // onto itself: no marker

    const CRect& rc = best.rc;
    // Before the control, the marker covers its leading edge, inside the control's rectangle.
    if (!place.bAfter) {
        place.rcMarker = bVertical ? CRect(rc.left, rc.top, rc.right, rc.top + QXP_DROPMARKER_SIZE)
                                   : CRect(rc.left, rc.top, rc.left + QXP_DROPMARKER_SIZE, rc.bottom);
        return place;
    }
    // After the control: inside it at the end of a group or row, else just
    // beyond it (in the gap before its neighbour).
    BOOL bInside = nBest + 1 >= (int)items.size();
    if (!bInside) {
        const QXPDropCandidate& next = items[(size_t)nBest + 1];
        bInside = next.bBeginGroup || (!bVertical && next.bWrap);
    }
    if (bVertical)
        place.rcMarker = bInside ? CRect(rc.left, rc.bottom - QXP_DROPMARKER_SIZE, rc.right, rc.bottom)
                                 : CRect(rc.left, rc.bottom, rc.right, rc.bottom + QXP_DROPMARKER_SIZE);
    else
        place.rcMarker = bInside ? CRect(rc.right - QXP_DROPMARKER_SIZE, rc.top, rc.right, rc.bottom)
                                 : CRect(rc.right, rc.top, rc.right + QXP_DROPMARKER_SIZE, rc.bottom);
    return place;
}

// Splits a marker rectangle into five bands: two full-length edge lines, two inner lines shortened
// by one pixel at each end, and a 2-pixel crossbar between them. Together they draw an I-beam
// across the bar.
void AFXAPI QxpDropMarkerBands(const CRect& rc, BOOL bVertical, CRect bands[5])
{
    if (bVertical) {
        // The marker lies across a vertical bar: |-| shape.
        bands[0].SetRect(rc.left, rc.top, rc.left + 1, rc.bottom);
        bands[1].SetRect(rc.left + 1, rc.top + 1, rc.left + 2, rc.bottom - 1);
        bands[2].SetRect(rc.left + 2, rc.top + 2, rc.right - 2, rc.top + 4);
        bands[3].SetRect(rc.right - 1, rc.top, rc.right, rc.bottom);
        bands[4].SetRect(rc.right - 2, rc.top + 1, rc.right - 1, rc.bottom - 1);
    } else {
        bands[0].SetRect(rc.left, rc.top, rc.right, rc.top + 1);
        bands[1].SetRect(rc.left + 1, rc.top + 1, rc.right - 1, rc.top + 2);
        bands[2].SetRect(rc.left + 2, rc.top + 2, rc.left + 4, rc.bottom - 2);
        bands[3].SetRect(rc.left, rc.bottom - 1, rc.right, rc.bottom);
        bands[4].SetRect(rc.left + 1, rc.bottom - 2, rc.right - 1, rc.bottom - 1);
    }
}

// Moves one edge of the rectangle by dx but keeps the width at least nMinWidth; a negative minimum
// counts as 0. For example, with left 10, right 50, the left edge, dx 45 and a minimum of 8, left
// would be 55 but is clamped to 42.
CRect AFXAPI QxpCustomizeResizeRect(const CRect& rcStart, BOOL bLeftEdge, int dx, int nMinWidth)
{
    CRect rc = rcStart;
    if (nMinWidth < 0)
        nMinWidth = 0;
    if (bLeftEdge) {
        rc.left = rcStart.left + dx;
        if (rc.left > rc.right - nMinWidth)
            rc.left = rc.right - nMinWidth;
    } else {
        rc.right = rcStart.right + dx;
        if (rc.right < rc.left + nMinWidth)
            rc.right = rc.left + nMinWidth;
    }
    return rc;
}

// Returns 1 within 3 pixels of the left edge, 2 within 2 pixels of the right edge, and 0 elsewhere
// or outside. The left edge is tested first, so on a control under 5 pixels wide the overlap goes
// to the left edge.
int AFXAPI QxpCustomizeResizeEdge(const CRect& rcControl, CPoint pt)
{
    if (!rcControl.PtInRect(pt))
        return 0;
    if (pt.x < rcControl.left + 3)
        return 1;
    if (pt.x >= rcControl.right - 2)
        return 2;
    return 0;
}

// ===========================================================================
// CQXPCustomizeDropSource

CQXPCustomizeDropSource::CQXPCustomizeDropSource(CQXPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars)
{
    // Each cursor falls back to a system cursor when the toolkit resource cannot be loaded. Both
    // move and copy fall back to the plain arrow.
    ToolkitResourceManager* pResources = ToolkitResourceManager::Instance();
    m_hCursorNoDrop = pResources->LoadCursor(QX_IDC_CUSTOMIZE_NODROP);
    m_hCursorMove = pResources->LoadCursor(QX_IDC_CUSTOMIZE_MOVE);
    m_hCursorCopy = pResources->LoadCursor(QX_IDC_CUSTOMIZE_COPY);
    if (!m_hCursorNoDrop)
        m_hCursorNoDrop = ::LoadCursorA(NULL, (LPCSTR)IDC_NO);
    if (!m_hCursorMove)
        m_hCursorMove = ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    if (!m_hCursorCopy)
        m_hCursorCopy = ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
}

CQXPCustomizeDropSource::~CQXPCustomizeDropSource() = default;

// Duplicates are ignored, so each bar is listed once, in registration order.
void CQXPCustomizeDropSource::RegisterBar(CQXPCommandBar* pBar)
{
    for (CQXPCommandBar* p : m_bars)
        if (p == pBar)
            return;
    m_bars.push_back(pBar);
}

void CQXPCustomizeDropSource::UnregisterBar(CQXPCommandBar* pBar)
{
    for (size_t i = 0; i < m_bars.size(); i++) {
        if (m_bars[i] == pBar) {
            m_bars.erase(m_bars.begin() + (ptrdiff_t)i);
            break;
        }
    }
    // A bar that goes away under the pointer (a submenu closing) is no
    // target any more.
    if (m_pTarget == pBar)
        m_pTarget = NULL;
}

// The first pass walks the list from the end, so where visible windows overlap, the most recently
// registered bar wins.
CQXPCommandBar* CQXPCustomizeDropSource::FindBarAt(CPoint ptScreen) const
{
    for (size_t i = m_bars.size(); i-- > 0;) {
        CQXPCommandBar* pBar = m_bars[i];
        HWND hWnd = pBar->GetSafeHwnd();
        if (!hWnd || !::IsWindowVisible(hWnd))
            continue;
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        if (rc.PtInRect(ptScreen))
            return pBar;
    }
    // Past the end of a docked bar, in the empty rest of its row of the dock
    // bar: the bar that row ends with takes the drop (at its end).
    HWND hUnder = ::WindowFromPoint(ptScreen);
    // The second pass covers the empty rest of a dock row. It only considers docked bars whose
    // parent is the window under the pointer, whose band across the dock contains the pointer, and
    // whose end the pointer has passed. For example, with top bars in one row ending at x 200 and
    // 400 and the pointer at x 500, the bar ending at 400 is chosen.
    CQXPCommandBar* pLast = NULL;
    int nLastEnd = 0;
    for (CQXPCommandBar* pBar : m_bars) {
        HWND hWnd = pBar->GetSafeHwnd();
        if (!hWnd || !::IsWindowVisible(hWnd) || hUnder == NULL || ::GetParent(hWnd) != hUnder)
            continue;
        const int nPosition = pBar->GetPosition();
        const BOOL bAcross = nPosition == qxpBarTop || nPosition == qxpBarBottom;
        if (!bAcross && nPosition != qxpBarLeft && nPosition != qxpBarRight)
            continue;
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        const BOOL bInRow = bAcross ? ptScreen.y >= rc.top && ptScreen.y < rc.bottom
                                    : ptScreen.x >= rc.left && ptScreen.x < rc.right;
        const int nEnd = bAcross ? rc.right : rc.bottom;
        if (bInRow && (bAcross ? ptScreen.x : ptScreen.y) >= nEnd && (pLast == NULL || nEnd > nLastEnd)) {
            pLast = pBar;
            nLastEnd = nEnd;
        }
    }
    return pLast;
}

// The old target is told to leave only when the target actually changes. Entering the new bar is
// left to the caller.
void CQXPCustomizeDropSource::SetTarget(CQXPCommandBar* pBar)
{
    if (m_pTarget && m_pTarget != pBar)
        m_pTarget->OnCustomizeDragLeave();
    m_pTarget = pBar;
}

// The current target gets a drag-over call. A different bar first causes the old target to leave,
// then gets a drag-enter call, and becomes the target only if that call returns nonzero. The
// cursor is refreshed after every update.
void CQXPCustomizeDropSource::UpdateTarget(CPoint ptScreen)
{
    CQXPCommandBar* pBar = FindBarAt(ptScreen);
    if (pBar) {
        CPoint pt = ptScreen;
        pBar->ScreenToClient(&pt);
        if (pBar == m_pTarget) {
            pBar->OnCustomizeDragOver(m_pControl, pt);
        } else {
            SetTarget(NULL);
            if (pBar->OnCustomizeDragEnter(m_pControl, pt))
                m_pTarget = pBar;
        }
    } else {
        SetTarget(NULL);
    }
    UpdateCursor();
}

void CQXPCustomizeDropSource::UpdateCursor()
{
    // With no target the no-drop cursor shows. Otherwise it is copy when Ctrl is held or a copy is
    // forced, and move in every other case.
    if (!m_pTarget)
        m_hCurrentCursor = m_hCursorNoDrop;
    else if (!m_bMove || m_bForceCopy)
        m_hCurrentCursor = m_hCursorCopy;
    else
        m_hCurrentCursor = m_hCursorMove;
    ::SetCursor(m_hCurrentCursor);
}

int CQXPCustomizeDropSource::DoDragDrop(CQXPControl* pControl, BOOL bForceCopy)
{
    // A nonzero m_pControl means a drag is already running, so a nested call is refused instead of
    // disturbing the first drag's state.
    if (!m_pCommandBars || !pControl || m_pControl)
        return qxpDropNone;
    CWnd* pHost = m_pCustomizeDialog ? m_pCustomizeDialog : m_pCommandBars->GetSite();
    HWND hWndHost = pHost ? pHost->GetSafeHwnd() : NULL;
    if (!hWndHost || !::IsWindow(hWndHost))
        return qxpDropNone;

    // The control is referenced for the whole loop and released only after every member that
    // points to it has been cleared.
    pControl->InternalAddRef();
    m_pControl = pControl;
    m_bForceCopy = bForceCopy;
    m_bMove = FALSE;
    m_pTarget = NULL;
    ::GetCursorPos(&m_ptStart);
    m_hWndCapture = hWndHost;
    ::SetCapture(hWndHost);

    int nResult = RunLoop(hWndHost);

    // The target is told to leave before capture is released. RunLoop clears m_pTarget after a
    // drop, so no leave call follows a drop.
    SetTarget(NULL);
    if (::GetCapture() == hWndHost)
        ::ReleaseCapture();
    m_hWndCapture = NULL;
    m_hCurrentCursor = NULL;
    ::SetCursor(::LoadCursorA(NULL, (LPCSTR)IDC_ARROW));
    m_pControl = NULL;
    pControl->InternalRelease();
    return nResult;
}

// Runs its own message loop until the left button is released or the drag is abandoned. Losing
// capture, pressing Escape, pressing the right button or receiving WM_QUIT all return
// qxpDropCancel. A drop with no target returns qxpDropNone if the mouse moved, or cancel
// otherwise. A drop on a target returns the move or copy effect.
int CQXPCustomizeDropSource::RunLoop(HWND hWndHost)
{
    int nResult = qxpDropCancel;
    BOOL bFirstMove = TRUE;
    CPoint ptDrop = m_ptStart;
    BOOL bDropped = FALSE;
    while (!bDropped) {
        // Capture is checked both before and after waiting for a message, since another window can
        // take it while the loop is blocked.
        if (::GetCapture() != hWndHost)
            return qxpDropCancel;
        MSG msg;
        // Bars repaint their markers before the next input is taken. (A
        // filtered peek still hands out WM_QUIT.)
        while (::PeekMessageA(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage((int)msg.wParam);
                return qxpDropCancel;
            }
            ::DispatchMessageA(&msg);
        }
        if (!::GetMessageA(&msg, NULL, 0, 0)) {
            // The application is quitting: the loop of the caller sees it too.
            ::PostQuitMessage((int)msg.wParam);
            return qxpDropCancel;
        }
        if (::GetCapture() != hWndHost)
            return qxpDropCancel;
        switch (msg.message) {
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                return qxpDropCancel;
            // Pressing Ctrl switches to copy and releasing it switches back to move. The cursor
            // changes at once, without waiting for a mouse move.
            if (msg.wParam == VK_CONTROL && m_bMove) {
                m_bMove = FALSE;
                UpdateCursor();
            }
            break;
        case WM_KEYUP:
            if (msg.wParam == VK_CONTROL && !m_bMove) {
                m_bMove = TRUE;
                UpdateCursor();
            }
            break;
        case WM_MOUSEMOVE: {
            CPoint pt = msg.pt;
            // On the first move only, the dragged control gets one drag-over call in its parent
            // bar's client coordinates, before any target is looked up.
            if (bFirstMove) {
                bFirstMove = FALSE;
                CQXPCommandBar* pBar = m_pControl->GetParent();
                if (pBar && ::IsWindow(pBar->GetSafeHwnd())) {
                    CPoint ptBar = pt;
                    pBar->ScreenToClient(&ptBar);
                    int nEffect = qxpDropMove;
                    m_pControl->OnCustomizeDragOver(m_pControl, ptBar, nEffect);
                }
            }
            // The effect is a move unless Ctrl appears in the message flags or GetKeyState reports
            // it down (a negative value).
            m_bMove = (msg.wParam & MK_CONTROL) == 0 && ::GetKeyState(VK_CONTROL) >= 0;
            UpdateTarget(pt);
            nResult = qxpDropNone;
            // A move without the left button means the release never reached this loop, so the
            // drop happens at this point.
            if (!(msg.wParam & MK_LBUTTON)) {
                ptDrop = pt;
                bDropped = TRUE;
            }
            break;
        }
        case WM_LBUTTONUP:
            ptDrop = msg.pt;
            bDropped = TRUE;
            break;
        case WM_RBUTTONDOWN:
            return qxpDropCancel;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            break;
        }
    }

    if (!m_pTarget)
        return nResult;
    // A forced copy (from the customize dialog's command list) is a copy
    // whatever the keys said.
    int nEffect = (m_bMove && !m_bForceCopy) ? qxpDropMove : qxpDropCopy;
    // The target is referenced around OnCustomizeDrop so that it stays alive even if the drop
    // unregisters it. m_pTarget is then cleared so that DoDragDrop's SetTarget(NULL) sends no
    // leave after the drop.
    CQXPCommandBar* pTarget = m_pTarget;
    CPoint pt = ptDrop, ptStart = m_ptStart;
    pTarget->ScreenToClient(&pt);
    pTarget->ScreenToClient(&ptStart);
    pTarget->InternalAddRef();
    pTarget->OnCustomizeDrop(m_pControl, nEffect, pt, ptStart);
    pTarget->InternalRelease();
    m_pTarget = NULL;
    return nEffect;
}
