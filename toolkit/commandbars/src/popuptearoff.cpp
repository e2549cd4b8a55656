// Popup bars: tearing a popup off as a toolbar, and the resize gripper.

#include <qx/commandbars.h>
#include <qx/keytips.h>
#include <qx/mousemanager.h>
#include <qx/popup.h>
#include <qx/barshadow.h>
#include <qx/sysutil.h>
#include <qx/soundthread.h>
#include <qx/toolbar.h>

#include <algorithm>
#include <functional>
#include <cstdlib>


// One step of a popup's modal drag (tear-off strip, resize gripper) while
// hWnd holds the capture: pending paints first, then messages that are not
// the drag's own are dispatched until the mouse moves over hWnd to a new
// screen point (qxpDragMoved, *pPt), the button is released or WM_QUIT
// arrives (re-posted; qxpDragEnded), Esc is pressed (qxpDragEscaped) or the
// window loses the capture (qxpDragLost).
enum QxpDragStep {
    qxpDragMoved,
    qxpDragEnded,
    qxpDragEscaped,
    qxpDragLost
};
static int QxpNextDragStep(HWND hWnd, const CPoint& ptLast, CPoint* pPt)
{
    for (;;) {
        // The capture is checked before every wait. If a dispatched message takes the capture
        // away, the step ends as qxpDragLost instead of blocking on a window that no longer gets
        // the mouse.
        if (::GetCapture() != hWnd)
            return qxpDragLost;
        MSG msg;
        // When the pending paints cannot be dispatched, the step ends as if the button had been
        // released.
        if (!QxpDispatchPendingPaint())
            return qxpDragEnded;
        // GetMessageA returns zero for WM_QUIT and removes it from the queue; posting it again
        // with its exit code lets the outer message loop still see it after the drag.
        if (!::GetMessageA(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            return qxpDragEnded;
        }
        if (msg.message == WM_LBUTTONUP)
            return qxpDragEnded;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            return qxpDragEscaped;
        // Mouse moves over other windows and every other message are dispatched normally, so
        // timers, paints and other windows keep working during the drag.
        if (msg.message != WM_MOUSEMOVE || msg.hwnd != hWnd) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            continue;
        }
        // The coordinates go through short first because, while hWnd holds the capture, a pointer
        // left of or above the client area gives negative values.
        CPoint pt((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
        ::ClientToScreen(hWnd, &pt);
        // A move to the point already reported is swallowed, so callers never see a zero delta.
        if (pt == ptLast)
            continue;
        *pPt = pt;
        return qxpDragMoved;
    }
}

// ===========================================================================
// Tear-off

// The site learns about a toolbar made by tearing a popup off.
#define QXP_WM_TEAROFF 0x2867

CQXPToolBar* CQXPPopupBar::TrackTearOff(CPoint ptClient)
{
    HWND hWnd = m_hWnd;
    CQXPCommandBars* pBars = GetCommandBars();
    // No drag starts while another window holds the capture; a missing command bars object or
    // window also gives NULL.
    if (!pBars || !hWnd || (::GetCapture() && ::GetCapture() != hWnd))
        return NULL;
    ::SetCursor(::LoadCursor(NULL, IDC_SIZEALL));
    CRect rcStrip = m_rcTearOff;
    ClientToScreen(&rcStrip);
    CRect rcInside = rcStrip;
    // The popup counts as still held until the pointer leaves the strip by more than 10 pixels: a
    // strip spanning x=100 to x=300 becomes 90 to 310, so x=95 is still inside and x=310 or x=89
    // is outside.
    rcInside.InflateRect(10, 10);
    CPoint ptLast = ptClient;
    ClientToScreen(&ptLast);
    // The drag starts on the strip, so the first change can only be leaving it.
    BOOL bInside = TRUE;
    CQXPToolBar* pTorn = NULL;
    CSize szTorn(0, 0);
    // The drag may close this popup; keep it alive until the loop is over.
    InternalAddRef();
    m_bTearOffTracking = TRUE;
    ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
    pMouse->EnterBarLoop();
    ::SetCapture(hWnd);
    for (;;) {
        CPoint pt;
        int nStep = QxpNextDragStep(hWnd, ptLast, &pt);
        // While the pointer is inside, the popup is visible and a lost capture simply ends the
        // drag, as does a destroyed window.
        if (nStep == qxpDragLost) {
            // A hidden popup may lose the capture to the system; take it back
            // while a toolbar follows the mouse.
            if (bInside || !::IsWindow(hWnd))
                break;
            ::SetCapture(hWnd);
            if (::GetCapture() != hWnd)
                break;
            continue;
        }
        // Release, WM_QUIT and Esc all end the loop the same way: Esc does not take back a toolbar
        // that is already out.
        if (nStep != qxpDragMoved)
            break;
        ptLast = pt;
        BOOL bNowInside = rcInside.PtInRect(pt);
        if (bNowInside != bInside) {
            bInside = bNowInside;
            // Back inside, the popup reappears and the toolbar is only hidden, not removed;
            // leaving again calls MakeTornOffBar once more.
            if (bInside) {
                ::ShowWindow(hWnd, SW_SHOWNA);
                if (pTorn)
                    pTorn->SetVisible(FALSE);
                pTorn = NULL;
            } else {
                ::ShowWindow(hWnd, SW_HIDE);
                // The popup is hidden rather than closed, so it can come back if the pointer
                // returns.
                pTorn = MakeTornOffBar(pBars, pt);
                if (pTorn) {
                    CRect rcBar;
                    ::GetWindowRect(pTorn->GetSafeHwnd(), &rcBar);
                    // The size is read once, when the bar is made, and used to centre every later
                    // move.
                    szTorn = rcBar.Size();
                }
            }
        }
        // The bar is centred horizontally on the pointer with its top 10 pixels above it: a
        // 200-pixel-wide bar at pointer (500, 300) goes to (400, 290).
        if (pTorn && ::IsWindow(pTorn->GetSafeHwnd())) {
            ::SetWindowPos(pTorn->GetSafeHwnd(), NULL, pt.x - szTorn.cx / 2, pt.y - 10, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            // m_ptFloating records the same point the window was moved to.
            pTorn->m_ptFloating = CPoint(pt.x - szTorn.cx / 2, pt.y - 10);
        }
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    pMouse->LeaveBarLoop();
    m_bTearOffTracking = FALSE;
    // A bar that is out at the end closes every popup and ends tracking. Otherwise the popup is
    // shown again if it is still tracking, since it stays hidden when the drag ended outside and
    // no bar could be made.
    if (pTorn) {
        pTorn->Redraw();
        pBars->ClosePopups();
        if (m_bTracking)
            SetTrackingMode(FALSE);
    } else if (::IsWindow(hWnd) && m_bTracking) {
        ::ShowWindow(hWnd, SW_SHOWNA);
    }
    // This release may destroy the popup, so only locals are used after it.
    InternalRelease();
    return pTorn;
}

CQXPToolBar* CQXPPopupBar::MakeTornOffBar(CQXPCommandBars* pBars, CPoint ptScreen)
{
    // With a tear-off id set, an existing toolbar of that id is reused: it is shown, floated at
    // the pointer if docked, and its controls are left as they are.
    CQXPToolBar* pBar = m_nTearOffId ? pBars->GetToolBar((UINT)m_nTearOffId) : NULL;
    if (pBar) {
        pBar->SetVisible(TRUE);
        if (!pBar->IsFloating())
            pBar->SetFloating(ptScreen);
    } else {
        // Otherwise a new bar is added, captioned from the popup, and gets copies of the controls.
        pBar = pBars->Add(m_strTearOffCaption, qxpBarTop);
        if (!pBar)
            return NULL;
        // A bar torn off a menu: closing it removes it.
        pBar->m_bTearOff = TRUE;
        if (m_nTearOffId)
            pBar->SetBarID((UINT)m_nTearOffId);
        if (m_nTearOffWidth > 0)
            pBar->m_nMRUWidth = m_nTearOffWidth;
        for (int i = 0; i < m_pControls->GetCount(); i++) {
            CQXPControl* pControl = m_pControls->GetAt(i);
            // Only controls whose parent is this popup are copied; the expand button is left out.
            if (pControl->GetParent() != this || IsExpandButton(pControl))
                continue;
            CQXPControl* pCopy = pBar->GetControls()->AddCopy(pControl);
            // The copies drop the scroll and expand hide flags they may carry from the popup's
            // layout.
            if (pCopy)
                pCopy->SetHideFlag(qxpHideScroll | qxpHideExpand, FALSE);
        }
        pBar->SetFloating(ptScreen);
    }
    // The site hears of the bar in both cases, reused or new, with the bar in wParam and the popup
    // in lParam.
    if (m_hWndSite && ::IsWindow(m_hWndSite))
        ::SendMessageA(m_hWndSite, QXP_WM_TEAROFF, (WPARAM)pBar, (LPARAM)this);
    return pBar;
}

// ===========================================================================
// Resize gripper

CQXPControl* CQXPPopupBar::GetResizableControl() const
{
    // Returns the first gallery owned by this popup, or NULL; only that control is resized by the
    // gripper.
    for (int i = 0; i < m_pControls->GetCount(); i++) {
        CQXPControl* pControl = m_pControls->GetAt(i);
        if (pControl->GetParent() == this && pControl->GetType() == qxpControlGallery)
            return pControl;
    }
    return NULL;
}

CRect CQXPPopupBar::GetResizeHitRect() const
{
    CRect rc = m_rcResizeGripper;
    // No resize flags or an empty gripper give an empty rectangle, which no point hits.
    if (m_nResizeFlags == 0 || rc.IsRectEmpty())
        return CRect(0, 0, 0, 0);
    // For every value but 2, the hit area is cut to a square at the right end: a gripper from (0,
    // 200) to (150, 210) is 10 high, so it is hit only from x=140.
    if (m_nResizeFlags != 2)
        rc.left = std::max((int)rc.left, (int)rc.right - rc.Height());
    return rc;
}

BOOL CQXPPopupBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT && m_nResizeFlags) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        // Value 2 shows the up-down cursor; any other nonzero value shows the diagonal one.
        if (GetResizeHitRect().PtInRect(pt)) {
            ::SetCursor(::LoadCursor(NULL, m_nResizeFlags == 2 ? IDC_SIZENS : IDC_SIZENWSE));
            return TRUE;
        }
    }
    return CQXPCommandBar::OnSetCursor(pWnd, nHitTest, message);
}

void CQXPPopupBar::ResizeInPlace()
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    CRect rcOld;
    ::GetWindowRect(m_hWnd, &rcOld);
    // Only the resizable control's size changed: the menu keeps its state.
    CSize sz = CalcDynamicLayout(0, qxpLayoutKeepState);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, sz.cx, sz.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    if (CQXPThemePainter* pPaintManager = GetPaintManager())
        pPaintManager->SetBarRegion(this);
    // The window keeps its top-left corner, so the shadows are offset by the size change: from 200
    // by 300 to 220 by 300 they shift by (20, 0).
    OffsetPopupShadows(sz.cx - rcOld.Width(), sz.cy - rcOld.Height());
    Redraw();
}

BOOL CQXPPopupBar::TrackResize(CPoint ptClient)
{
    HWND hWnd = m_hWnd;
    CQXPControl* pControl = GetResizableControl();
    // Refused with FALSE when there is no window, when no gallery allows width (bit 1) or height
    // (bit 2) resizing, or while a resize is already running.
    if (!hWnd || !::IsWindow(hWnd) || !pControl || !(pControl->GetResizeFlags() & 3) || m_bResizeTracking)
        return FALSE;
    HWND hWndCapture = ::GetCapture();
    // Also refused while another window holds the capture.
    if (hWndCapture && hWndCapture != hWnd)
        return FALSE;
    int nFlags = pControl->GetResizeFlags() & 3;
    int nWidth = pControl->GetWidth(), nHeight = pControl->GetHeight();
    int nMinWidth = pControl->GetCustomizeMinWidth(), nMinHeight = pControl->GetCustomizeMinHeight();
    // The loop may close the popup or remove the control: both stay alive
    // until it is over.
    InternalAddRef();
    pControl->InternalAddRef();
    SetPopuped(-1);
    SetSelected(-1, 0);
    ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
    pMouse->EnterBarLoop();
    m_bResizeTracking = TRUE;
    ::SetCapture(hWnd);
    CPoint ptLast = ptClient;
    ::ClientToScreen(hWnd, &ptLast);
    // The tracked size follows the pointer unclamped; only the applied size is clamped. With width
    // 100 and minimum 80, moving 30 pixels left tracks 70 and applies 80; moving 5 right then
    // tracks 75 and still applies 80, so the pointer must come back past the minimum before the
    // control grows.
    int nTrackWidth = nWidth, nTrackHeight = nHeight;
    BOOL bCancel = FALSE;
    for (;;) {
        CPoint pt;
        int nStep = QxpNextDragStep(hWnd, ptLast, &pt);
        // Only Esc cancels; a release, WM_QUIT or a lost capture keep the last size.
        if (nStep == qxpDragEscaped)
            bCancel = TRUE;
        if (nStep != qxpDragMoved)
            break;
        nTrackWidth += pt.x - ptLast.x;
        nTrackHeight += pt.y - ptLast.y;
        ptLast = pt;
        if (nFlags & 1)
            pControl->SetWidth(std::max(nMinWidth, nTrackWidth));
        if (nFlags & 2)
            pControl->SetHeight(std::max(nMinHeight, nTrackHeight));
        ResizeInPlace();
    }
    // The old size comes back only if the control still belongs to this popup.
    if (bCancel && pControl->GetParent() == this) {
        pControl->SetWidth(nWidth);
        pControl->SetHeight(nHeight);
        ResizeInPlace();
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    m_bResizeTracking = FALSE;
    pMouse->LeaveBarLoop();
    pControl->InternalRelease();
    InternalRelease();
    // TRUE means a drag ran, whether it was kept or cancelled.
    return TRUE;
}
