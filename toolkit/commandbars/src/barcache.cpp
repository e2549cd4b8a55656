// The command bars' off-screen copy and fades.

#include <qx/barcache.h>
#include <qx/commandbar.h>

#include <algorithm>
#include <cstring>

namespace {

// A 32-bit top-down DIB section; its pixels through *ppBits.
HBITMAP CreateDib(HDC hdc, int cx, int cy, BYTE** ppBits)
{
    // The header is zeroed first and both sides are clamped to at least 1, so an empty area still
    // gets a bitmap. The negative height makes rows run top-down, so byte order matches screen
    // order for BlendPixels and memcmp. At 32 bits a pixel is 4 bytes and rows have no padding, so
    // cx*cy*4 is the whole buffer.
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = std::max(1, cx);
    bmi.bmiHeader.biHeight = -std::max(1, cy);
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = NULL;
    // pBits stays NULL when creation fails, so callers check both the handle and *ppBits.
    HBITMAP hbm = ::CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    *ppBits = (BYTE*)pBits;
    return hbm;
}

// Copies an area of one DC into a bitmap at (0, 0).
void CopyInto(HBITMAP hbm, HDC hdcSrc, int x, int y, int cx, int cy)
{
    // The bitmap is selected only for the copy, and the previous object is put back before the DC
    // is deleted, so the bitmap is free to be selected elsewhere afterwards.
    HDC hdc = ::CreateCompatibleDC(hdcSrc);
    HGDIOBJ hOld = ::SelectObject(hdc, hbm);
    ::BitBlt(hdc, 0, 0, cx, cy, hdcSrc, x, y, SRCCOPY);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
}

} // namespace

// Frees both pixel snapshots; pNew and pOld point into these DIB sections and are invalid once
// they are gone.
CQXPBarAnimationCache::BarFade::~BarFade()
{
    if (hNew)
        ::DeleteObject(hNew);
    if (hOld)
        ::DeleteObject(hOld);
}

// Starts with no copy and m_bInvalid TRUE, so the first PaintCached paints the whole bar.
CQXPBarAnimationCache::CQXPBarAnimationCache(CQXPCommandBar* pBar)
    : m_bAnimation(FALSE), m_bBuffered(FALSE), m_pBar(pBar), m_hCache(NULL), m_szCache(0, 0), m_pCachePainter(NULL),
      m_bInvalid(TRUE), m_nTimer(0)
{
}

CQXPBarAnimationCache::~CQXPBarAnimationCache()
{
    // Reset runs ClearFades first, so the animation timer is killed while the bar window may still
    // exist.
    Reset();
}

HWND CQXPBarAnimationCache::BarWindow() const
{
    // Every GDI path here returns early on NULL, so a destroyed bar window is never drawn to.
    HWND hWnd = m_pBar->GetSafeHwnd();
    return hWnd && ::IsWindow(hWnd) ? hWnd : NULL;
}

BOOL CQXPBarAnimationCache::IsFadeEnabled() const
{
    // Fades need both this object's switch and the paint manager's flag; a bar without a paint
    // manager never fades.
    if (!m_bAnimation)
        return FALSE;
    CQXPThemePainter* pPaintManager = m_pBar->GetPaintManager();
    return pPaintManager && pPaintManager->m_bEnableAnimation;
}

void CQXPBarAnimationCache::DeleteCache()
{
    // Size and painter are cleared too, so later checks see no copy at all rather than a stale
    // one.
    if (m_hCache)
        ::DeleteObject(m_hCache);
    m_hCache = NULL;
    m_szCache = CSize(0, 0);
    m_pCachePainter = NULL;
}

void CQXPBarAnimationCache::DropStaleCache(const CRect& rcClient)
{
    // The copy is kept only while it matches the client size and the same paint manager object.
    // For example, a resize from 200x24 to 220x24 drops it together with the fades taken from it,
    // and marks it invalid so the next PaintCached repaints everything.
    if (m_hCache && (m_szCache != rcClient.Size() || m_pCachePainter != m_pBar->GetPaintManager())) {
        DeleteCache();
        ClearFades();
        m_bInvalid = TRUE;
    }
}

void CQXPBarAnimationCache::ClearFades()
{
    // The fades are owned by m_fades and deleted here.
    for (BarFade* pFade : m_fades)
        delete pFade;
    m_fades.clear();
    HWND hWnd = BarWindow();
    // The timer is killed only if one was started and the window still exists, but m_nTimer is
    // reset either way.
    if (m_nTimer && hWnd)
        ::KillTimer(hWnd, QXP_TID_ANIMATION);
    m_nTimer = 0;
}

void CQXPBarAnimationCache::Reset()
{
    // Fades go first because they take their pixels from the copy and ClearFades needs the window
    // to kill the timer.
    ClearFades();
    DeleteCache();
    m_bInvalid = TRUE;
}

void CQXPBarAnimationCache::PaintBar(HDC hdc, const CRect& rcClip)
{
    CDC* pDC = CDC::FromHandle(hdc);
    // SaveDC and RestoreDC keep the clip set for this drawing out of the caller's DC.
    int nSaved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, rcClip.left, rcClip.top, rcClip.right, rcClip.bottom);
    m_pBar->DrawCommandBar(pDC, rcClip);
    ::RestoreDC(hdc, nSaved);
}

void AFXAPI CQXPBarAnimationCache::BlendPixels(BYTE* pDest, const BYTE* pNew, const BYTE* pOld, size_t nBytes,
                                               int nAlpha)
{
    for (size_t i = 0; i < nBytes; i++)
        pDest[i] = (BYTE)(((int)pNew[i] * nAlpha + (int)pOld[i] * (255 - nAlpha)) >> 8);
}

void CQXPBarAnimationCache::RedrawRect(LPCRECT lpRect, BOOL bAnimate)
{
    // Brings one area up to date in the copy and on screen, either at once or as a fade from the
    // old pixels.
    HWND hWnd = BarWindow();
    if (!hWnd)
        return;
    // A NULL area means the whole bar: the copy is dropped so that the next paint rebuilds it.
    if (!lpRect) {
        DeleteCache();
        m_bInvalid = TRUE;
        ::InvalidateRect(hWnd, NULL, FALSE);
        return;
    }
    CRect rcClient;
    ::GetClientRect(hWnd, &rcClient);
    CRect rc;
    // The request is clamped to the client area; an area wholly outside it does nothing.
    if (!rc.IntersectRect(lpRect, rcClient))
        return;
    // A copy of another look: the whole bar is painted at the next paint.
    if (m_hCache && m_pCachePainter != m_pBar->GetPaintManager()) {
        DropStaleCache(rcClient);
        ::InvalidateRect(hWnd, NULL, FALSE);
        return;
    }
    // Without a usable copy the area is only invalidated. With a copy but fades switched off it is
    // updated at once. Otherwise it fades.
    if (!m_hCache || !IsCaching() || m_szCache != rcClient.Size() || (bAnimate && !IsFadeEnabled())) {
        if (!m_hCache || !IsCaching() || m_szCache != rcClient.Size()) {
            m_bInvalid = TRUE;
            ::InvalidateRect(hWnd, &rc, FALSE);
            return;
        }
        bAnimate = FALSE;
    }

    // The new look of the area, painted off screen.
    HDC hdcWindow = ::GetDC(hWnd);
    // The bitmap covers the whole client area so that rc's coordinates apply unchanged; PaintBar
    // clips drawing to rc only.
    HDC hdcFresh = ::CreateCompatibleDC(hdcWindow);
    HBITMAP hFresh = ::CreateCompatibleBitmap(hdcWindow, rcClient.Width(), rcClient.Height());
    HGDIOBJ hOldFresh = ::SelectObject(hdcFresh, hFresh);
    PaintBar(hdcFresh, rc);
    HDC hdcCache = ::CreateCompatibleDC(hdcWindow);
    HGDIOBJ hOldCache = ::SelectObject(hdcCache, m_hCache);

    // Snapshots of the area's new pixels and of its old pixels from the copy feed the blend. The
    // copy itself is updated at once, so later paints already show the final look.
    if (bAnimate) {
        BarFade* pFade = new BarFade;
        pFade->rc = rc;
        pFade->hNew = CreateDib(hdcWindow, rc.Width(), rc.Height(), &pFade->pNew);
        pFade->hOld = CreateDib(hdcWindow, rc.Width(), rc.Height(), &pFade->pOld);
        if (pFade->hNew && pFade->hOld && pFade->pNew && pFade->pOld) {
            CopyInto(pFade->hNew, hdcFresh, rc.left, rc.top, rc.Width(), rc.Height());
            CopyInto(pFade->hOld, hdcCache, rc.left, rc.top, rc.Width(), rc.Height());
            ::GdiFlush();
            ::BitBlt(hdcCache, rc.left, rc.top, rc.Width(), rc.Height(), hdcFresh, rc.left, rc.top, SRCCOPY);
            // Each 32-bit top-down row has no padding, so the two snapshots can be compared as one
            // block.
            size_t nBytes = (size_t)rc.Width() * rc.Height() * 4;
            if (memcmp(pFade->pNew, pFade->pOld, nBytes) == 0) {
                delete pFade; // nothing changed there
            } else {
                ::SelectObject(hdcCache, hOldCache);
                // A bitmap can be selected into only one DC at a time, so the copy is taken out of
                // hdcCache around AddFade, which may select it elsewhere, and put back afterwards.
                AddFade(pFade);
                hOldCache = ::SelectObject(hdcCache, m_hCache);
            }
        } else {
            // The snapshots could not be made, so the area is updated at once in the copy and on
            // screen.
            delete pFade;
            ::BitBlt(hdcCache, rc.left, rc.top, rc.Width(), rc.Height(), hdcFresh, rc.left, rc.top, SRCCOPY);
            ::BitBlt(hdcWindow, rc.left, rc.top, rc.Width(), rc.Height(), hdcFresh, rc.left, rc.top, SRCCOPY);
        }
    } else {
        // Running fades would paint over this area later: fades lying wholly inside it are
        // dropped, and the others clip it out of their later frames.
        ExcludeRect(rc, TRUE);
        ::BitBlt(hdcCache, rc.left, rc.top, rc.Width(), rc.Height(), hdcFresh, rc.left, rc.top, SRCCOPY);
        ::BitBlt(hdcWindow, rc.left, rc.top, rc.Width(), rc.Height(), hdcFresh, rc.left, rc.top, SRCCOPY);
    }
    ::SelectObject(hdcCache, hOldCache);
    ::DeleteDC(hdcCache);
    ::SelectObject(hdcFresh, hOldFresh);
    ::DeleteObject(hFresh);
    ::DeleteDC(hdcFresh);
    ::ReleaseDC(hWnd, hdcWindow);
}

void CQXPBarAnimationCache::ExcludeRect(const CRect& rc, BOOL bKeep)
{
    // The index moves on only when nothing was erased, so the element that moves into slot i is
    // checked next.
    for (size_t i = 0; i < m_fades.size();) {
        BarFade* pFade = m_fades[i];
        CRect rcInter;
        if (!rcInter.IntersectRect(pFade->rc, rc)) {
            i++;
            continue;
        }
        // A fade lying wholly inside rc is deleted. With bKeep set, one that only partly overlaps
        // records rc as an exclusion; otherwise it is left as it is.
        if (rcInter == pFade->rc) {
            delete pFade;
            m_fades.erase(m_fades.begin() + (long)i);
            continue;
        }
        if (bKeep)
            pFade->exclusions.push_back(rc);
        i++;
    }
}

void CQXPBarAnimationCache::AddFade(BarFade* pFade)
{
    // Older fades that the new area covers completely are dropped. The partly overlapping ones
    // keep their clip, but the new fade is appended last, so each timer tick draws it over them.
    ExcludeRect(pFade->rc, FALSE);
    m_fades.push_back(pFade);
    HWND hWnd = BarWindow();
    // One timer serves all fades; it is started only when none is running.
    if (!m_nTimer && hWnd)
        m_nTimer = ::SetTimer(hWnd, QXP_TID_ANIMATION, QXP_FADE_INTERVAL, NULL);
    if (hWnd) {
        HDC hdc = ::GetDC(hWnd);
        // The first frame is drawn at once: step 0 means alpha 0, so it shows the old look, and
        // nStep becomes 1.
        DrawFadeFrame(hdc, pFade);
        ::ReleaseDC(hWnd, hdc);
    }
}

void CQXPBarAnimationCache::DrawFadeFrame(HDC hdc, BarFade* pFade)
{
    CRect rc = pFade->rc;
    // Steps below QXP_FADE_STEPS blend; at or beyond it, the exact final pixels are copied from
    // the copy. nStep rises on every call, so a fade draws its final frame once and then passes
    // QXP_FADE_STEPS, and the timer removes it.
    if (pFade->nStep >= QXP_FADE_STEPS) {
        if (m_hCache) {
            HDC hdcCache = ::CreateCompatibleDC(hdc);
            HGDIOBJ hOld = ::SelectObject(hdcCache, m_hCache);
            ::BitBlt(hdc, rc.left, rc.top, rc.Width(), rc.Height(), hdcCache, rc.left, rc.top, SRCCOPY);
            ::SelectObject(hdcCache, hOld);
            ::DeleteDC(hdcCache);
        }
    } else {
        // Alpha rises linearly from 0. For example, with 10 steps, step 5 gives 5*255/10 = 127.
        int nAlpha = pFade->nStep * 255 / QXP_FADE_STEPS;
        BYTE* pBits = NULL;
        // A DIB is made for each frame; GdiFlush lets pending GDI work finish before the CPU
        // writes its pixels.
        HBITMAP hFrame = CreateDib(hdc, rc.Width(), rc.Height(), &pBits);
        if (hFrame && pBits) {
            ::GdiFlush();
            BlendPixels(pBits, pFade->pNew, pFade->pOld, (size_t)rc.Width() * rc.Height() * 4, nAlpha);
            HDC hdcFrame = ::CreateCompatibleDC(hdc);
            HGDIOBJ hOld = ::SelectObject(hdcFrame, hFrame);
            ::BitBlt(hdc, rc.left, rc.top, rc.Width(), rc.Height(), hdcFrame, 0, 0, SRCCOPY);
            ::SelectObject(hdcFrame, hOld);
            ::DeleteDC(hdcFrame);
        }
        if (hFrame)
            ::DeleteObject(hFrame);
    }
    pFade->nStep++;
}

void CQXPBarAnimationCache::OnAnimationTimer()
{
    // The bar window is gone, so all fades and the timer are dropped.
    HWND hWnd = BarWindow();
    if (!hWnd) {
        ClearFades();
        return;
    }
    HDC hdc = ::GetDC(hWnd);
    // Animations switched off while fades run: every area shows its final
    // look now (the copy already holds it).
    BOOL bFinish = !IsFadeEnabled();
    for (BarFade* pFade : m_fades) {
        if (bFinish && pFade->nStep < QXP_FADE_STEPS)
            pFade->nStep = QXP_FADE_STEPS;
        // Each fade's exclusions clip only its own frame; restoring the DC keeps them from
        // applying to the next fade.
        int nSaved = ::SaveDC(hdc);
        for (const CRect& rcOut : pFade->exclusions)
            ::ExcludeClipRect(hdc, rcOut.left, rcOut.top, rcOut.right, rcOut.bottom);
        DrawFadeFrame(hdc, pFade);
        ::RestoreDC(hdc, nSaved);
    }
    ::ReleaseDC(hWnd, hdc);
    // A fade whose nStep is beyond QXP_FADE_STEPS has already drawn its final frame from the copy.
    for (size_t i = 0; i < m_fades.size();) {
        if (m_fades[i]->nStep > QXP_FADE_STEPS) {
            delete m_fades[i];
            m_fades.erase(m_fades.begin() + (long)i);
        } else {
            i++;
        }
    }
    // The timer stops once the last fade is gone.
    if (m_fades.empty() && m_nTimer) {
        ::KillTimer(hWnd, QXP_TID_ANIMATION);
        m_nTimer = 0;
    }
}

void CQXPBarAnimationCache::PaintCached(CDC* pPaintDC, const CRect& rcPaint)
{
    // Serves a window paint, either from the copy or straight through a temporary buffer.
    HWND hWnd = BarWindow();
    if (!hWnd)
        return;
    CRect rcClient;
    ::GetClientRect(hWnd, &rcClient);
    HDC hdc = pPaintDC->GetSafeHdc();
    // A copy taken at another size or with another paint manager is dropped before it could be
    // shown.
    DropStaleCache(rcClient);
    // Without caching, the whole client area is painted into a temporary bitmap and only rcPaint
    // is copied out. No copy is kept, so no fade can finish and all fades are cleared.
    if (!IsCaching()) {
        // Painted straight through a buffer.
        DeleteCache();
        HDC hdcMem = ::CreateCompatibleDC(hdc);
        HBITMAP hbm = ::CreateCompatibleBitmap(hdc, std::max(1, rcClient.Width()), std::max(1, rcClient.Height()));
        HGDIOBJ hOld = ::SelectObject(hdcMem, hbm);
        PaintBar(hdcMem, rcClient);
        ::BitBlt(hdc, rcPaint.left, rcPaint.top, rcPaint.Width(), rcPaint.Height(), hdcMem, rcPaint.left,
                 rcPaint.top, SRCCOPY);
        ::SelectObject(hdcMem, hOld);
        ::DeleteObject(hbm);
        ::DeleteDC(hdcMem);
        ClearFades();
        m_bInvalid = FALSE;
        return;
    }
    HDC hdcCache = ::CreateCompatibleDC(hdc);
    // A new copy is painted over the whole client area. An existing copy that is marked invalid is
    // repainted only within rcPaint.
    if (m_bInvalid || !m_hCache) {
        CRect rcDraw = rcPaint;
        if (!m_hCache) {
            m_hCache = ::CreateCompatibleBitmap(hdc, std::max(1, rcClient.Width()), std::max(1, rcClient.Height()));
            m_szCache = rcClient.Size();
            m_pCachePainter = m_pBar->GetPaintManager();
            rcDraw = rcClient;
        }
        HGDIOBJ hOld = ::SelectObject(hdcCache, m_hCache);
        PaintBar(hdcCache, rcDraw);
        ::BitBlt(hdc, rcDraw.left, rcDraw.top, rcDraw.Width(), rcDraw.Height(), hdcCache, rcDraw.left, rcDraw.top,
                 SRCCOPY);
        ::SelectObject(hdcCache, hOld);
        // Running fades are dropped because the copy now holds freshly painted pixels.
        ClearFades();
    } else {
        // A valid copy is shown as it is, without calling DrawCommandBar.
        HGDIOBJ hOld = ::SelectObject(hdcCache, m_hCache);
        ::BitBlt(hdc, 0, 0, rcClient.Width(), rcClient.Height(), hdcCache, 0, 0, SRCCOPY);
        ::SelectObject(hdcCache, hOld);
    }
    ::DeleteDC(hdcCache);
    m_bInvalid = FALSE;
}
