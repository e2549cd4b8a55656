// galleryscroll.cpp - geometry, hit codes and position arithmetic of the
// gallery's windowless scroll bar.
#include <qx/galleryscroll.h>

#include <qx/mousemanager.h>

#include <string.h>

namespace {

// Resets the geometry from a rectangle and scroll info, mapping the bar's long axis onto
// pxStart/pxEnd and its cross axis onto pxCross*.
void StartGeometry(const RECT& rc, const QXPScrollInfo& info, ScrollBarGeometry* pGeo)
{
    // The axis and the state of a running tracking survive a recompute.
    BOOL bVertical = pGeo->bVertical;
    int nTrackedPart = pGeo->nTrackedPart, pxSavedThumbStart = pGeo->pxSavedThumbStart;
    BOOL bPressedInside = pGeo->bPressedInside;
    // Zeroing also clears pxPopupStart, which QXPScrollBarHitTest reads as having no popup part.
    memset(pGeo, 0, sizeof(*pGeo));
    pGeo->bVertical = bVertical;
    pGeo->nTrackedPart = nTrackedPart;
    pGeo->pxSavedThumbStart = pxSavedThumbStart;
    pGeo->bPressedInside = bPressedInside;
    pGeo->rcBar = rc;
    pGeo->nMin = info.nMin;
    pGeo->nMax = info.nMax;
    pGeo->nPage = info.nPage;
    pGeo->nPos = info.nPos;
    if (bVertical) {
        pGeo->pxStart = rc.top;
        pGeo->pxEnd = rc.bottom;
        pGeo->pxCrossStart = rc.left;
        pGeo->pxCrossEnd = rc.right;
    } else {
        pGeo->pxStart = rc.left;
        pGeo->pxEnd = rc.right;
        pGeo->pxCrossStart = rc.top;
        pGeo->pxCrossEnd = rc.bottom;
    }
}

} // namespace

// Arrows at both ends and a thumb proportional to the page. With length 200, arrows 16, range
// 0..99 and page 20, the thumb is MulDiv(168, 20, 100) = 34 (MulDiv rounds) and the free track is
// 134. Position 40 then puts the thumb start 16 + MulDiv(40, 134, 80) = 83 pixels from the bar
// start.
void AFXAPI QXPCalcStandardScrollBar(const RECT& rc, const QXPScrollInfo& info, int nArrowSize,
                                     ScrollBarGeometry* pGeo)
{
    StartGeometry(rc, info, pGeo);
    const int nLength = pGeo->pxEnd - pGeo->pxStart;
    int nArrow = nArrowSize;
    // Without a page or range, the thumb is as long as an arrow.
    pGeo->pxThumbLength = nArrowSize;

    // A bar shorter than two arrows splits its length between them.
    if (nArrow > nLength / 2)
        nArrow = nLength / 2;
    pGeo->pxFirstArrowEnd = pGeo->pxStart + nArrow;
    pGeo->pxSecondArrowStart = pGeo->pxEnd - nArrow;

    const int nRange = info.nMax + 1 - info.nMin;
    if (info.nPage != 0 && nRange != 0) {
        pGeo->pxThumbLength = MulDiv(nLength - 2 * nArrow, info.nPage, nRange);
        // The thumb never gets shorter than half an arrow, so it stays grabbable on long ranges.
        if (pGeo->pxThumbLength < nArrowSize / 2)
            pGeo->pxThumbLength = nArrowSize / 2;
    }

    pGeo->pxTrackStart = pGeo->pxStart + nArrow;
    pGeo->pxFreeTrack = pGeo->pxEnd - nArrow - pGeo->pxTrackStart - pGeo->pxThumbLength;

    // A zero page counts as 1 in the position maths.
    const int nPage = info.nPage != 0 ? info.nPage : 1;
    // A page covering the whole range would divide by zero below. The thumb instead starts one
    // pixel before the track.
    if (nRange == nPage) {
        pGeo->pxThumbStart = pGeo->pxTrackStart - 1;
        pGeo->pxThumbEnd = pGeo->pxTrackStart + pGeo->pxThumbLength - 1;
    } else {
        pGeo->pxThumbStart =
            pGeo->pxTrackStart + MulDiv(info.nPos - info.nMin, pGeo->pxFreeTrack, nRange - nPage);
        pGeo->pxThumbEnd = pGeo->pxThumbStart + pGeo->pxThumbLength;
    }
}

// No thumb: a first arrow nUp long, then a second arrow starting right after it, then a popup part
// from nUp + nDown onward. With nUp and nDown both 10, pixels 0–9 hit the first arrow, 10–20 the
// second, and beyond 20 the popup.
void AFXAPI QXPCalcThreeButtonScrollBar(const RECT& rc, const QXPScrollInfo& info, ScrollBarGeometry* pGeo, int nUp,
                                        int nDown)
{
    StartGeometry(rc, info, pGeo);
    pGeo->pxFirstArrowEnd = pGeo->pxStart + nUp;
    pGeo->pxSecondArrowStart = pGeo->pxFirstArrowEnd;
    pGeo->pxTrackStart = pGeo->pxFirstArrowEnd;
    pGeo->pxPopupStart = pGeo->pxStart + nUp + nDown;
}

// Tests run in order along the axis, so the popup test precedes the second-arrow test that would
// otherwise swallow it.
int AFXAPI QXPScrollBarHitTest(const ScrollBarGeometry& geo, POINT pt)
{
    if (!PtInRect(&geo.rcBar, pt))
        return qxpScrollHitNone;
    const int v = geo.bVertical ? pt.y : pt.x;
    if (v < geo.pxFirstArrowEnd)
        return qxpScrollHitArrowBefore;
    if (geo.pxPopupStart > 0 && v > geo.pxPopupStart)
        return qxpScrollHitPopup;
    if (v >= geo.pxSecondArrowStart)
        return qxpScrollHitArrowAfter;
    if (v < geo.pxThumbStart)
        return qxpScrollHitPageBefore;
    if (v < geo.pxThumbEnd)
        return qxpScrollHitThumb;
    return qxpScrollHitPageAfter;
}

// Inverse of the thumb placement. Before the track gives nMin, within the free track gives a
// proportional position, and past it gives the last position at which a full page still fits. With
// range 0..99, page 20 and a free track of 134, offset 67 gives MulDiv(80, 67, 134) = 40.
int AFXAPI QXPScrollPosFromThumb(const ScrollBarGeometry& geo, int px)
{
    int nPos;
    if (px < geo.pxTrackStart) {
        nPos = geo.nMin;
    } else if (px - geo.pxTrackStart <= geo.pxFreeTrack) {
        // With no free track at all the thumb stands for the start only.
        const int nSpan = geo.nMax - geo.nMin - (geo.nPage ? geo.nPage - 1 : 0);
        nPos = geo.pxFreeTrack > 0 ? geo.nMin + MulDiv(nSpan, px - geo.pxTrackStart, geo.pxFreeTrack) : geo.nMin;
    } else {
        nPos = geo.nPage ? geo.nMax - geo.nPage + 1 : geo.nMax;
    }
    if (nPos > geo.nMax)
        nPos = geo.nMax;
    if (nPos < geo.nMin)
        nPos = geo.nMin;
    return nPos;
}

// ---------------------------------------------------------------------------
// Tracking

namespace {

// State of one press–drag–release on the bar, shared by the message handlers below.
struct ScrollTrack {
    GalleryScrollHelper* pOwner;
    HWND hWnd;
    ScrollBarGeometry* pGeo;
    int* pnRepeatPeriod;
    int nPart;
    int nAction; // scroll code of an arrow or page part
    BOOL bThumb;
    // Whether the pointer is now over the pressed arrow or page part. Changes trigger a redraw.
    BOOL bInside;
    BOOL bDone;
    int nGrab; // thumb start minus the pointer
    // nStartPos is the position at the press. nLastPos is the last one sent to the owner, so equal
    // positions are not resent.
    int nStartPos;
    int nLastPos;
    RECT rcTrack; // thumb drags snap back outside it
};

// A thumb at the end of the track follows an owner whose content grows on
// a thumb track at most this many times for one mouse message.
const int kMaxSettleRounds = 16;

int Along(const ScrollBarGeometry& geo, POINT pt)
{
    return geo.bVertical ? pt.y : pt.x;
}

// The area of the tracked arrow or page part now (page areas end at the
// thumb), as a rectangle.
RECT PartRect(const ScrollTrack& t)
{
    // The default covers the first arrow. Page areas are rebuilt from the current thumb, so they
    // shrink as the thumb scrolls toward the pointer.
    const ScrollBarGeometry& g = *t.pGeo;
    int a = g.pxStart, b = g.pxFirstArrowEnd;
    switch (t.nPart) {
    case qxpScrollHitArrowAfter:
        a = g.pxSecondArrowStart;
        b = g.pxEnd;
        break;
    case qxpScrollHitPageBefore:
        a = g.pxFirstArrowEnd;
        b = g.pxThumbStart;
        break;
    case qxpScrollHitPageAfter:
        a = g.pxThumbEnd;
        b = g.pxSecondArrowStart;
        break;
    default:
        break;
    }
    RECT rc;
    if (g.bVertical)
        SetRect(&rc, g.pxCrossStart, a, g.pxCrossEnd, b);
    else
        SetRect(&rc, a, g.pxCrossStart, b, g.pxCrossEnd);
    return rc;
}

// Only entering the part scrolls at once and rearms the repeat timer. Leaving just redraws, and
// OnRepeatTimer then stops scrolling because bInside is FALSE.
void RepeatStep(ScrollTrack& t, POINT pt, UINT nDelay)
{
    RECT rc = PartRect(t);
    BOOL bInside = PtInRect(&rc, pt);
    BOOL bEntered = bInside && !t.bInside;
    if (bInside != t.bInside) {
        t.bInside = bInside;
        t.pGeo->bPressedInside = bInside;
        t.pOwner->RedrawScrollBar();
    }
    if (bEntered) {
        *t.pnRepeatPeriod = (int)nDelay;
        ::SetTimer(t.hWnd, QXP_TID_GALLERY_REPEAT, nDelay, NULL);
        t.pOwner->DoScroll(t.nAction, 0);
    }
}

void OnArrowMessage(ScrollTrack& t, UINT message, POINT pt)
{
    if (message == WM_LBUTTONUP) {
        t.bDone = TRUE;
        return;
    }
    UINT nDelay;
    // The first repeat waits four fifths of the double-click time, and re-entries a tenth. With
    // 500 ms that is 400 ms, then 50 ms.
    if (message == WM_LBUTTONDOWN)
        nDelay = ::GetDoubleClickTime() * 4 / 5;
    else if (message == WM_MOUSEMOVE)
        nDelay = ::GetDoubleClickTime() / 10;
    else
        return;
    RepeatStep(t, pt, nDelay);
}

// Timer messages carry no point, so the cursor is read and mapped into the client area. The timer
// is not killed outside the part, so scrolling resumes on a later tick once the pointer is back.
void OnRepeatTimer(ScrollTrack& t)
{
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(t.hWnd, &pt);
    RECT rc = PartRect(t);
    t.bInside = PtInRect(&rc, pt);
    t.pGeo->bPressedInside = t.bInside;
    if (t.bInside) {
        UINT nDelay = ::GetDoubleClickTime() / 10;
        *t.pnRepeatPeriod = (int)nDelay;
        ::SetTimer(t.hWnd, QXP_TID_GALLERY_REPEAT, nDelay, NULL);
        t.pOwner->DoScroll(t.nAction, 0);
    }
}

// Inside rcTrack the thumb follows the pointer, keeping the grab offset and clamped to the track.
// Outside it snaps back to where the drag began. SB_THUMBTRACK is sent only when the position
// changes.
void MoveThumb(ScrollTrack& t, POINT pt)
{
    ScrollBarGeometry& g = *t.pGeo;
    int nStart = g.pxSavedThumbStart;
    if (PtInRect(&t.rcTrack, pt)) {
        nStart = Along(g, pt) + t.nGrab;
        if (nStart < g.pxTrackStart)
            nStart = g.pxTrackStart;
        if (nStart > g.pxTrackStart + g.pxFreeTrack)
            nStart = g.pxTrackStart + g.pxFreeTrack;
    }
    // At the end of the track the owner may grow its content on a thumb
    // track (more items to show): the end then stands for a later position,
    // which is sent in turn until it settles.
    BOOL bAtEnd = nStart >= g.pxTrackStart + g.pxFreeTrack;
    // The thumb where the drag began (back from far away, or not moved yet)
    // stands for the position it began at, not for the one its pixel
    // rounds to.
    int nPos = nStart == g.pxSavedThumbStart ? t.nStartPos : QXPScrollPosFromThumb(g, nStart);
    // At the track's end, each scroll may let the owner grow its content and recompute the
    // geometry. The end pixel is then mapped again, until the position stops changing or
    // kMaxSettleRounds is reached.
    for (int nRound = 0; nPos != t.nLastPos && nRound < kMaxSettleRounds; ++nRound) {
        t.nLastPos = nPos;
        t.pOwner->DoScroll(SB_THUMBTRACK, nPos);
        if (!bAtEnd)
            break;
        nStart = g.pxTrackStart + (g.pxFreeTrack > 0 ? g.pxFreeTrack : 0);
        nPos = QXPScrollPosFromThumb(g, nStart);
    }
    // The thumb is drawn at the pixel the pointer chose, not one recomputed from the rounded
    // position.
    g.pxThumbStart = nStart;
    g.pxThumbEnd = nStart + g.pxThumbLength;
    t.pOwner->RedrawScrollBar();
}

// GetKeyState's sign shows the button is already up even when the release message never reached
// this loop, which also ends the drag.
void OnThumbMessage(ScrollTrack& t, UINT message, POINT pt)
{
    if (message == WM_LBUTTONUP || ::GetKeyState(VK_LBUTTON) >= 0) {
        t.bDone = TRUE;
        return;
    }
    MoveThumb(t, pt);
}

} // namespace

// Runs a modal loop for one press on the bar, with mouse capture and its own message pump. The
// press point picks a part. Arrows and pages repeat on a timer, and the thumb drags through
// SB_THUMBTRACK. Repeat and animation timers are handled inline, mouse messages go to the part's
// handler, and everything else is dispatched. At the end it sends SB_THUMBPOSITION for a drag and
// SB_ENDSCROLL, then waits for any smooth scroll to finish.
void AFXAPI QXPTrackScrollBar(GalleryScrollHelper* pOwner, HWND hWnd, POINT pt, ScrollBarGeometry* pGeo, BOOL bShift,
                              int* pnRepeatPeriod)
{
    if (!pOwner || !pGeo || !::IsWindow(hWnd))
        return;
    // Lets the handlers store the repeat period without checking for a NULL pointer.
    int nDummyPeriod = 0;
    ScrollTrack t = {};
    t.pOwner = pOwner;
    t.hWnd = hWnd;
    t.pGeo = pGeo;
    t.pnRepeatPeriod = pnRepeatPeriod ? pnRepeatPeriod : &nDummyPeriod;
    t.nAction = -1;

    ScrollBarGeometry& g = *pGeo;
    const int v = Along(g, pt);
    // Uses the same pixel bounds as QXPScrollBarHitTest, minus the popup test.
    if (v < g.pxFirstArrowEnd) {
        t.nPart = qxpScrollHitArrowBefore;
        t.nAction = SB_LINEUP;
    } else if (v < g.pxSecondArrowStart) {
        if (v < g.pxThumbStart) {
            t.nPart = qxpScrollHitPageBefore;
            t.nAction = SB_PAGEUP;
        } else if (v < g.pxThumbEnd) {
            t.nPart = qxpScrollHitThumb;
        } else {
            t.nPart = qxpScrollHitPageAfter;
            t.nAction = SB_PAGEDOWN;
        }
    } else {
        t.nPart = qxpScrollHitArrowAfter;
        t.nAction = SB_LINEDOWN;
    }
    // Keeps the pointer's offset inside the thumb, so a drag does not make it jump.
    t.nGrab = g.pxThumbStart - v;
    if (bShift && (t.nPart == qxpScrollHitPageBefore || t.nPart == qxpScrollHitPageAfter)) {
        t.nPart = qxpScrollHitThumb;
        // Shift+click on a page part drags the thumb centred on the pointer. A 34-pixel thumb gets
        // a grab of -17.
        t.nGrab = -g.pxThumbLength / 2;
    }
    if (t.nPart == qxpScrollHitThumb) {
        // Returns before capturing anything when the thumb fills the track or has no room to move.
        if (g.pxThumbLength >= g.pxSecondArrowStart - g.pxFirstArrowEnd || g.pxFreeTrack <= 0)
            return; // a thumb that cannot move
        t.bThumb = TRUE;
        t.nAction = SB_THUMBPOSITION;
        const int nWidth = g.pxCrossEnd - g.pxCrossStart;
        // Drags stay live within eight bar widths across and two system thumb sizes along. Beyond
        // that the thumb snaps back.
        const int nAlong = 2 * ::GetSystemMetrics(g.bVertical ? SM_CYVTHUMB : SM_CXHTHUMB);
        t.rcTrack = g.rcBar;
        if (g.bVertical)
            InflateRect(&t.rcTrack, 8 * nWidth, nAlong);
        else
            InflateRect(&t.rcTrack, nAlong, 8 * nWidth);
        g.pxSavedThumbStart = g.pxThumbStart;
        t.nStartPos = t.nLastPos = g.nPos;
        pOwner->DoScroll(SB_THUMBTRACK, g.nPos);
    }
    g.nTrackedPart = t.nPart;
    g.bPressedInside = t.bThumb;

    ::SetCapture(hWnd);
    // The thread's mouse manager keeps out of the loop: a release beyond
    // the popup the bar is in does not close it.
    ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
    pMouse->EnterBarLoop();
    if (t.bThumb)
        MoveThumb(t, pt);
    else
        OnArrowMessage(t, WM_LBUTTONDOWN, pt);

    MSG msg;
    while (!t.bDone && ::GetCapture() == hWnd) {
        // GetMessage returns 0 on WM_QUIT. Reposting lets the outer loop see it too.
        if (!::GetMessageA(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (!::IsWindow(hWnd))
            break;
        if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == QXP_TID_GALLERY_REPEAT) {
            if (!t.bThumb)
                OnRepeatTimer(t);
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == QXP_TID_GALLERY_ANIMATE) {
            pOwner->AnimationStep();
            continue;
        }
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSEWHEEL) {
            // Coordinates are signed shorts so negative positions survive. Wheel messages carry
            // screen points, and other windows' points are mapped into hWnd's client area.
            POINT ptMsg = {(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
            if (msg.message == WM_MOUSEWHEEL)
                ::ScreenToClient(hWnd, &ptMsg);
            else if (msg.hwnd != hWnd)
                ::MapWindowPoints(msg.hwnd, hWnd, &ptMsg, 1);
            if (t.bThumb)
                OnThumbMessage(t, msg.message, ptMsg);
            else
                OnArrowMessage(t, msg.message, ptMsg);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }

    pMouse->LeaveBarLoop();
    BOOL bWindow = ::IsWindow(hWnd);
    if (bWindow) {
        ::KillTimer(hWnd, QXP_TID_GALLERY_REPEAT);
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
    }
    // Clears the pressed state before the final redraw so the bar draws unpressed.
    g.nTrackedPart = 0;
    g.bPressedInside = FALSE;
    if (t.bThumb)
        pOwner->DoScroll(SB_THUMBPOSITION, t.nLastPos);
    pOwner->DoScroll(SB_ENDSCROLL, 0);
    if (bWindow)
        pOwner->RedrawScrollBar();

    // A smooth scroll started by the tracking finishes before returning.
    while (bWindow && ::IsWindow(hWnd) && pOwner->IsScrollAnimating()) {
        if (!::GetMessageA(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == QXP_TID_GALLERY_ANIMATE) {
            pOwner->AnimationStep();
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
