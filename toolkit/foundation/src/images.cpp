// The image manager: icon handles, images, icon sets, the store and lookup,
// generated images and drawing.
#include <qx/images.h>
#include <qx/drawing.h>
#include <qx/sysutil.h>

#include "bitmaps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

using namespace qx::detail;

namespace {

// File-wide switch read by AlphaBlend and TransparentBlt. When TRUE they call the system routines
// held by DrawHelpers, if those are present. SetUseSystemBlending sets it, so it applies to every
// manager at once.
BOOL g_bUseSystemBlending = TRUE;

// A new icon whose opaque pixels (mask 0) went through the function; NULL
// when the icon cannot be read.
HICON TransformIcon(HICON hIcon, const std::function<void(BYTE* bgra)>& fn)
{
    // GetIconInfo hands back copies of the icon's colour and mask bitmaps, which the caller must
    // delete. The end of the function frees both on every path that gets past this check.
    ICONINFO ii;
    if (!hIcon || !::GetIconInfo(hIcon, &ii))
        return NULL;
    HICON hNew = NULL;
    if (ii.hbmColor) {
        std::vector<DWORD> color, mask;
        int cx = 0, cy = 0, mx = 0, my = 0;
        // Each colour pixel i is tested against mask[i], so the mask must be as wide as the colour
        // bitmap and at least as tall. If any read or size check fails, hNew stays NULL and the
        // function returns NULL after freeing the bitmaps.
        if (ReadPixels(ii.hbmColor, color, cx, cy) && ReadPixels(ii.hbmMask, mask, mx, my) && mx == cx && my >= cy) {
            for (size_t i = 0; i < color.size(); ++i) {
                // A 0 in the AND mask marks a pixel that covers the target. White mask pixels let
                // the screen show through, so they keep their colour unchanged.
                if ((mask[i] & 0x00FFFFFF) == 0)
                    fn(reinterpret_cast<BYTE*>(&color[i]));
            }
            // The new icon keeps the old mask (ni copies ii) and gets only the transformed colour
            // bitmap. CreateIconIndirect makes its own copies of the bitmaps, so hColor is deleted
            // straight after.
            HBITMAP hColor = MakeBitmap(color, cx, cy);
            if (hColor) {
                ICONINFO ni = ii;
                ni.hbmColor = hColor;
                hNew = ::CreateIconIndirect(&ni);
                ::DeleteObject(hColor);
            }
        }
    } else {
        // An icon with no colour bitmap is monochrome and has no pixels to transform. It is copied
        // unchanged, so the caller still gets a new icon of its own to destroy.
        hNew = ::CopyIcon(hIcon);
    }
    if (ii.hbmColor)
        ::DeleteObject(ii.hbmColor);
    if (ii.hbmMask)
        ::DeleteObject(ii.hbmMask);
    return hNew;
}

// A new alpha bitmap whose every pixel went through the function.
HBITMAP TransformBitmap(HBITMAP hBitmap, const std::function<void(BYTE* bgra)>& fn)
{
    std::vector<DWORD> px;
    int cx = 0, cy = 0;
    if (!ReadPixels(hBitmap, px, cx, cy))
        return NULL;
    // Each DWORD is stored little-endian, so fn sees its bytes as blue, green, red, alpha,
    // matching the bgra parameter.
    for (DWORD& p : px)
        fn(reinterpret_cast<BYTE*>(&p));
    return MakeBitmap(px, cx, cy);
}

// Applies a pixel rule to a handle: into an owning result handle. An icon
// held as its picture stays one; as in an icon, only its opaque pixels
// change.
void Transform(const CQXPIconHandle& src, CQXPIconHandle& dst, const std::function<void(BYTE* bgra)>& fn)
{
    // dst is emptied first, so a read that fails leaves it empty. The checks go bitmap, then icon
    // picture, then icon, and only the first form found is transformed.
    dst.Clear();
    if (src.GetBitmap())
        dst.SetBitmap(TransformBitmap(src.GetBitmap(), fn));
    else if (src.GetIconPicture())
        dst.SetIconPicture(TransformBitmap(src.GetIconPicture(), [&](BYTE* p) {
            // A picture's alpha-0 pixels are its clear ones. Skipping them keeps them black and
            // fully clear, so IconFromPicture can still rebuild the same mask from the alpha
            // later.
            if (p[3] != 0)
                fn(p);
        }));
    else if (src.GetIcon())
        dst.SetIcon(TransformIcon(src.GetIcon(), fn));
}

// The icon of a picture (opaque pixels alpha 255, clear ones 0): its colours
// with the clear pixels black and no alpha, and the mask of its clear pixels.
HICON IconFromPicture(HBITMAP hPicture)
{
    std::vector<DWORD> px;
    int cx = 0, cy = 0;
    if (!ReadPixels(hPicture, px, cx, cy))
        return NULL;
    // Rows of a 1-bit bitmap passed to CreateBitmap are padded to whole 16-bit words. For cx = 20
    // this gives (20 + 15) / 16 = 2 words, so 4 bytes per row.
    const int nStride = ((cx + 15) / 16) * 2;
    std::vector<BYTE> mask((size_t)nStride * cy, 0);
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            DWORD& p = px[(size_t)y * cx + x];
            // A clear pixel becomes black in the colour bitmap and sets its mask bit, so the
            // screen shows through. Bits run from the high end: x = 9 lands in byte 1 with bit
            // 0x80 >> 1 = 0x40.
            if ((p >> 24) == 0) {
                p = 0;
                mask[(size_t)y * nStride + x / 8] |= (BYTE)(0x80 >> (x % 8));
            } else {
                // Opaque pixels lose their alpha, so the finished icon is shaped only by its mask.
                p &= 0x00FFFFFF;
            }
        }
    }
    HBITMAP hColor = MakeBitmap(px, cx, cy);
    HBITMAP hMask = ::CreateBitmap(cx, cy, 1, 1, mask.data());
    HICON hIcon = NULL;
    if (hColor && hMask) {
        // The fields are fIcon TRUE, the two hotspot values (unused for an icon), the mask and
        // then the colour bitmap. CreateIconIndirect copies both bitmaps, which is why they are
        // deleted below whether or not it succeeded.
        ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
        hIcon = ::CreateIconIndirect(&ii);
    }
    if (hColor)
        ::DeleteObject(hColor);
    if (hMask)
        ::DeleteObject(hMask);
    return hIcon;
}

// Width and height of a bitmap. Gives {0, 0} for a NULL or unreadable handle, and callers treat
// that as nothing to measure.
SIZE BitmapExtent(HBITMAP hBitmap)
{
    BITMAP bm;
    if (hBitmap && ::GetObjectA(hBitmap, sizeof(bm), &bm))
        return SIZE{bm.bmWidth, bm.bmHeight};
    return SIZE{0, 0};
}

// The screen's colour depth, asked once: each ask takes a device context of
// the whole screen and gives it back (several round trips to the window
// server under Wine), and a toolbar fades each of its icons at its first
// paint.
int ScreenBitsPerPixel()
{
    // A function-local static is set up once, on the first call, and C++11 makes that setup
    // thread-safe. A later change of display depth is therefore never seen.
    static const int s_nBits = [] {
        HDC hdc = ::GetDC(NULL);
        int n = ::GetDeviceCaps(hdc, BITSPIXEL);
        ::ReleaseDC(NULL, hdc);
        return n;
    }();
    return s_nBits;
}

} // namespace

// ---------------------------------------------------------------------------
// Icon handle

CQXPIconHandle::CQXPIconHandle()
    : m_hIcon(NULL), m_hBitmap(NULL), m_hCached(NULL), m_hIconPicture(NULL), m_bOwns(TRUE)
{
}

// A handle wrapped around a raw HICON does not own it. Clear and the destructor leave it alone,
// and the caller stays responsible for destroying it.
CQXPIconHandle::CQXPIconHandle(HICON hIcon)
    : m_hIcon(hIcon), m_hBitmap(NULL), m_hCached(NULL), m_hIconPicture(NULL), m_bOwns(FALSE)
{
}

// A shared copy of an icon held as its picture makes the icon in its owner
// first: the copy never makes one that nobody frees.
CQXPIconHandle::CQXPIconHandle(const CQXPIconHandle& other)
    : m_hIcon(other.GetIcon()), m_hBitmap(other.m_hBitmap), m_hCached(NULL), m_hIconPicture(other.m_hIconPicture),
      m_bOwns(FALSE)
{
}

// Assignment first frees what this handle owned, then shares other's handles without owning them.
// The cached premultiplied bitmap is not shared: each handle builds and frees its own. The shared
// handles must outlive this copy.
CQXPIconHandle& CQXPIconHandle::operator=(const CQXPIconHandle& other)
{
    if (this != &other) {
        Clear();
        m_hIcon = other.GetIcon();
        m_hBitmap = other.m_hBitmap;
        m_hIconPicture = other.m_hIconPicture;
        m_bOwns = FALSE;
    }
    return *this;
}

CQXPIconHandle::~CQXPIconHandle() { Clear(); }

// Ownership covers only the three source handles. m_hCached is always this handle's own, so it is
// freed either way. Resetting m_bOwns to TRUE lets a following Set* call take ownership without
// another step.
void CQXPIconHandle::Clear()
{
    if (m_bOwns) {
        if (m_hIcon)
            ::DestroyIcon(m_hIcon);
        if (m_hBitmap)
            ::DeleteObject(m_hBitmap);
        if (m_hIconPicture)
            ::DeleteObject(m_hIconPicture);
    }
    if (m_hCached)
        ::DeleteObject(m_hCached);
    m_hIcon = NULL;
    m_hBitmap = NULL;
    m_hCached = NULL;
    m_hIconPicture = NULL;
    m_bOwns = TRUE;
}

// Frees the old contents, then takes ownership of hIcon. The same pattern holds for SetBitmap and
// SetIconPicture below.
void CQXPIconHandle::SetIcon(HICON hIcon)
{
    Clear();
    m_hIcon = hIcon;
    m_bOwns = TRUE;
}

void CQXPIconHandle::SetBitmap(HBITMAP hBitmap)
{
    Clear();
    m_hBitmap = hBitmap;
    m_bOwns = TRUE;
}

void CQXPIconHandle::SetIconPicture(HBITMAP hPicture)
{
    Clear();
    m_hIconPicture = hPicture;
    m_bOwns = TRUE;
}

HICON CQXPIconHandle::GetIcon() const
{
    // The icon for a picture-held image is built on first request and kept next to the picture. An
    // owning handle frees both in Clear. m_hIcon is changed here inside a const method.
    if (!m_hIcon && m_hIconPicture)
        m_hIcon = IconFromPicture(m_hIconPicture);
    return m_hIcon;
}

// The handle owns the copy. If the copy fails it ends up empty and the call returns FALSE.
BOOL CQXPIconHandle::CopyHandle(HBITMAP hBitmap)
{
    HBITMAP hCopy = ::CopyAlphaBitmap(hBitmap);
    SetBitmap(hCopy);
    return hCopy != NULL;
}

// Deep copy of the first form other holds, checked in the order bitmap, picture, icon, into an
// owning handle. For a picture only the picture is copied; its icon is rebuilt later by GetIcon
// when needed. An empty source clears this handle and still returns TRUE.
BOOL CQXPIconHandle::CopyFrom(const CQXPIconHandle& other)
{
    if (&other == this)
        return TRUE;
    if (other.m_hBitmap)
        return CopyHandle(other.m_hBitmap);
    if (other.m_hIconPicture) {
        HBITMAP hCopy = ::CopyAlphaBitmap(other.m_hIconPicture);
        SetIconPicture(hCopy);
        return hCopy != NULL;
    }
    if (other.m_hIcon) {
        HICON h = ::CopyIcon(other.m_hIcon);
        SetIcon(h);
        return h != NULL;
    }
    Clear();
    return TRUE;
}

HBITMAP CQXPIconHandle::GetPremultipliedBitmap() const
{
    // Built once and kept until Clear. For an icon only the colour bitmap is premultiplied and the
    // mask is ignored. A monochrome icon, or a picture whose icon has not been built yet, gets
    // NULL.
    if (!m_hCached) {
        if (m_hBitmap) {
            m_hCached = PremultiplyAlphaBitmap(m_hBitmap, NULL);
        } else if (m_hIcon) {
            ICONINFO ii;
            if (::GetIconInfo(m_hIcon, &ii)) {
                if (ii.hbmColor)
                    m_hCached = PremultiplyAlphaBitmap(ii.hbmColor, NULL);
                if (ii.hbmColor)
                    ::DeleteObject(ii.hbmColor);
                if (ii.hbmMask)
                    ::DeleteObject(ii.hbmMask);
            }
        }
    }
    return m_hCached;
}

HBITMAP CQXPIconHandle::CopyAlphaBitmap() const { return m_hBitmap ? ::CopyAlphaBitmap(m_hBitmap) : NULL; }

// Picture first, then icon, then bitmap. An empty handle falls through to BitmapExtent(NULL) and
// measures {0, 0}.
SIZE CQXPIconHandle::GetExtent() const
{
    if (m_hIconPicture)
        return BitmapExtent(m_hIconPicture);
    if (m_hIcon)
        return GetIconExtent(m_hIcon);
    return BitmapExtent(m_hBitmap);
}

BOOL CQXPIconHandle::LoadFromResource(HMODULE hModule, LPCSTR lpszName, int cx, int cy)
{
    // Reads the icon group directory: a 6-byte header whose bytes 4 and 5 hold the entry count,
    // then 14-byte entries. The size check just below stops a bad count from reading past the
    // resource.
    HRSRC hGroup = ::FindResourceA(hModule, lpszName, RT_GROUP_ICON);
    HGLOBAL hg = hGroup ? ::LoadResource(hModule, hGroup) : NULL;
    const BYTE* p = hg ? static_cast<const BYTE*>(::LockResource(hg)) : NULL;
    size_t n = hGroup ? ::SizeofResource(hModule, hGroup) : 0;
    if (!p || n < 6)
        return FALSE;
    size_t count = (size_t)(p[4] | (p[5] << 8));
    const size_t kEntry = 14;
    if (6 + count * kEntry > n)
        return FALSE;
    // The entries are searched from last to first, so when several entries have the requested
    // size, the one listed last is used. Once a size matches, any failure loading that entry
    // returns FALSE; no other entry is tried.
    for (size_t i = count; i-- > 0;) {
        const BYTE* e = p + 6 + i * kEntry;
        // A width or height byte of 0 stands for 256, so an entry for a 256×256 image matches cx =
        // cy = 256.
        int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        if (w != cx || h != cy)
            continue;
        WORD id = (WORD)(e[12] | (e[13] << 8));
        HRSRC hIconRes = ::FindResourceA(hModule, MAKEINTRESOURCEA(id), RT_ICON);
        HGLOBAL hi = hIconRes ? ::LoadResource(hModule, hIconRes) : NULL;
        const BYTE* q = hi ? static_cast<const BYTE*>(::LockResource(hi)) : NULL;
        size_t m = hIconRes ? ::SizeofResource(hModule, hIconRes) : 0;
        if (!q || m < sizeof(BITMAPINFOHEADER))
            return FALSE;
        BITMAPINFOHEADER bih;
        memcpy(&bih, q, sizeof(bih));
        // A 32-bit image with a plain info header is kept as an alpha bitmap, so its per-pixel
        // alpha survives. Every other format is loaded as an ordinary icon handle.
        if (bih.biSize == sizeof(BITMAPINFOHEADER) && bih.biBitCount == 32) {
            HBITMAP hbm = AlphaBitmapFromDib(q, m, 2);
            if (!hbm)
                return FALSE;
            SetBitmap(hbm);
            return TRUE;
        }
        HICON hIcon = ::CreateIconFromResourceEx(const_cast<BYTE*>(q), (DWORD)m, TRUE, 0x00030000, cx, cy,
                                                 LR_DEFAULTCOLOR);
        if (!hIcon)
            return FALSE;
        SetIcon(hIcon);
        return TRUE;
    }
    return FALSE;
}

BOOL CQXPIconHandle::LoadFromResource(UINT nID, int cx, int cy)
{
    LPCSTR name = MAKEINTRESOURCEA(nID);
    // The module is found through AfxFindResourceHandle. A cy of 0 asks for a square icon the same
    // height as cx.
    return LoadFromResource(AfxFindResourceHandle(name, RT_GROUP_ICON), name, cx, cy ? cy : cx);
}

// ---------------------------------------------------------------------------
// Shared strip list

CQXPSharedImageList::~CQXPSharedImageList()
{
    // The strip's image list is destroyed together with the shared list, so a list handed to
    // SetPendingIcons becomes this object's to free.
    if (m_hImageList)
        ::ImageList_Destroy(m_hImageList);
}

void CQXPSharedImageList::Release()
{
    // When the last reference goes, the object deletes itself. A caller must not touch the pointer
    // after its own Release.
    if (--m_nRefs == 0)
        delete this;
}

int CQXPSharedImageList::GetCount() const
{
    if (m_hImageList)
        return ::ImageList_GetImageCount(m_hImageList);
    // Counts whole pieces only. A strip 100 pixels wide with 16-pixel pieces gives 6; the 4
    // columns left over are ignored.
    return m_szPiece.cx > 0 ? m_cxStrip / m_szPiece.cx : 0;
}

void CQXPSharedImageList::MakePiece(int nIndex, CQXPIconHandle& handle) const
{
    if (m_hImageList) {
        // ImageList_GetIcon returns a new icon, and the handle takes ownership of it. A bad index
        // gives NULL, which leaves the handle empty.
        handle.SetIcon(::ImageList_GetIcon(m_hImageList, nIndex, ILD_NORMAL));
        return;
    }
    if (nIndex < 0 || nIndex >= GetCount())
        return handle.Clear();
    // Rows below the strip are clear, as in a list of that height.
    const int cx = m_szPiece.cx, cy = m_szPiece.cy, nRows = std::min(cy, m_cyStrip);
    // The buffer starts all zeros (clear). Piece nIndex begins at column nIndex × cx of each strip
    // row. For example, with 16-pixel pieces in a 96-wide strip, piece 2's row y starts at y × 96
    // + 32.
    std::vector<DWORD> piece((size_t)cx * cy, 0);
    for (int y = 0; y < nRows; ++y)
        memcpy(&piece[(size_t)y * cx], &m_pixels[(size_t)y * m_cxStrip + (size_t)nIndex * cx], (size_t)cx * 4);
    // The piece is stored as an icon picture, so DrawImage can draw it straight from its pixels
    // and builds an icon only when mirroring, scaling or keying.
    handle.SetIconPicture(MakeBitmap(piece, cx, cy));
}

// ---------------------------------------------------------------------------
// Icon image

CQXPIconImage::CQXPIconImage(UINT nID, int nWidth, int nHeight)
    : m_nID(nID),
      m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_bDerived(FALSE),
      m_bDrawComposited(FALSE),
      m_pIconSet(NULL),
      m_pImageManager(NULL),
      m_hImageList(NULL),
      m_nImageListIndex(-1),
      m_pending(),
      m_nPending(0),
      m_hMonoIcon(NULL),
      m_hMonoBitmap(NULL),
      m_hMonoPicture(NULL),
      m_cxMono(0),
      m_cyMono(0)
{
}

CQXPIconImage::~CQXPIconImage()
{
    // Gives back any strip references still held for the five states. The state handles themselves
    // are freed by their own destructors.
    for (int nState = 0; nState < 5; ++nState)
        DropPendingIcon(nState);
}

SIZE CQXPIconImage::GetExtent() const
{
    SIZE sz = {m_nWidth, m_nHeight};
    return sz;
}

const CQXPIconHandle& CQXPIconImage::GetHotIcon() const
{
    MakePendingIcon();
    // A missing hot picture falls back to the normal one. The checked and pressed getters below
    // fall back to this result, so they end up at the normal picture too.
    return !m_hHot.IsEmpty() ? m_hHot : m_hNormal;
}

const CQXPIconHandle& CQXPIconImage::GetCheckedIcon() const
{
    MakePendingIcon();
    if (!m_hChecked.IsEmpty())
        return m_hChecked;
    return GetHotIcon();
}

const CQXPIconHandle& CQXPIconImage::GetPressedIcon() const
{
    MakePendingIcon();
    if (!m_hPressed.IsEmpty())
        return m_hPressed;
    return GetHotIcon();
}

const CQXPIconHandle& CQXPIconImage::GetDisabledIcon(BOOL bGenerate)
{
    MakePendingIcon();
    // With bGenerate FALSE nothing is made: the call returns the set disabled picture, or else one
    // generated earlier, which may be empty.
    if (!m_hDisabled.IsEmpty() || !bGenerate)
        return m_hDisabled.IsEmpty() && !m_hDisabledGen.IsEmpty() ? m_hDisabledGen : m_hDisabled;
    return GetDisabledIcon((COLORREF)-1, (COLORREF)-1);
}

const CQXPIconHandle& CQXPIconImage::GetDisabledIcon(COLORREF clrLight, COLORREF clrDark)
{
    MakePendingIcon();
    if (!m_hDisabled.IsEmpty())
        return m_hDisabled;
    // A generated picture is built once. Later calls with other colours get the same result until
    // RefreshGenerated clears it.
    if (m_hDisabledGen.IsEmpty() && !m_hNormal.IsEmpty()) {
        const bool bTwoTone = clrLight != (COLORREF)-1 && clrDark != (COLORREF)-1;
        const double kBrightness = 0.5, kAlphaDivisor = 1.0;
        Transform(m_hNormal, m_hDisabledGen, [&](BYTE* p) {
            // Luminance from integer weights: white is exactly 1.
            double L = (299.0 * p[2] + 587.0 * p[1] + 114.0 * p[0]) / 255000.0;
            // Two-tone mode blends from clrDark at L = 0 to clrLight at L = 1. For a pure red
            // pixel L = 299 × 255 / 255000 = 0.299, so the result is about 70% dark and 30% light.
            if (bTwoTone) {
                p[2] = (BYTE)((1 - L) * GetRValue(clrDark) + L * GetRValue(clrLight));
                p[1] = (BYTE)((1 - L) * GetGValue(clrDark) + L * GetGValue(clrLight));
                p[0] = (BYTE)((1 - L) * GetBValue(clrDark) + L * GetBValue(clrLight));
            } else {
                // Single-tone grey is 255 × L^0.5, which lifts dark tones. For the same red pixel,
                // sqrt(0.299) ≈ 0.547, giving a grey of 139. Dividing alpha by 1.0 leaves it
                // unchanged.
                BYTE grey = (BYTE)(255.0 * std::pow(L, kBrightness));
                p[0] = p[1] = p[2] = grey;
                p[3] = (BYTE)(p[3] / kAlphaDivisor);
            }
        });
    }
    return m_hDisabledGen;
}

const CQXPIconHandle& CQXPIconImage::GetIcon(int nState)
{
    MakePendingIcon();
    switch (nState) {
    case qxImageDisabled: return GetDisabledIcon(TRUE);
    case qxImageHot: return GetHotIcon();
    case qxImageChecked: return GetCheckedIcon();
    case qxImagePressed: return GetPressedIcon();
    // Any value other than the four named states gives the normal picture, with no fallback.
    default: return m_hNormal;
    }
}

const CQXPIconHandle& CQXPIconImage::GetFadedIcon()
{
    MakePendingIcon();
    if (m_hFaded.IsEmpty() && !m_hNormal.IsEmpty()) {
        auto fade = [](BYTE* p) {
            for (int i = 0; i < 3; ++i)
                p[i] = (BYTE)(p[i] * 0.7 + 76.5);
        };
        // A picture without alpha on a display of 8 bits per pixel or fewer is copied unfaded
        // instead.
        if (!m_hNormal.IsAlpha() && ScreenBitsPerPixel() <= 8)
            m_hFaded.CopyFrom(m_hNormal);
        else
            Transform(m_hNormal, m_hFaded, fade);
    }
    return m_hFaded;
}

const CQXPIconHandle& CQXPIconImage::GetShadowIcon()
{
    MakePendingIcon();
    if (m_hShadow.IsEmpty()) {
        const CQXPIconHandle& src = !m_hHot.IsEmpty() ? m_hHot : m_hNormal;
        if (!src.IsEmpty()) {
            COLORREF c = ToolkitColorManager::Instance()->GetColor(qxColorHotFace);
            // The shadow is the hot-face colour at 75% strength. For example, (200, 100, 40)
            // becomes (150, 75, 30). Transform repaints only the opaque pixels, so the outline of
            // the hot (or normal) picture is kept.
            BYTE r = (BYTE)(GetRValue(c) * 0.75), g = (BYTE)(GetGValue(c) * 0.75), b = (BYTE)(GetBValue(c) * 0.75);
            Transform(src, m_hShadow, [&](BYTE* p) {
                p[0] = b;
                p[1] = g;
                p[2] = r;
            });
        }
    }
    return m_hShadow;
}

void CQXPIconImage::RefreshGenerated()
{
    // Drops every generated picture, and clears the saved handles that DrawMono compares against,
    // so the next DrawMono reads the shape again. Pictures set explicitly for each state are kept.
    m_hFaded.Clear();
    m_hShadow.Clear();
    m_hDisabledGen.Clear();
    m_hMonoIcon = NULL;
    m_hMonoBitmap = NULL;
    m_hMonoPicture = NULL;
    m_monoShape.clear();
}

namespace {

// The handle that holds an image's picture for a state.
CQXPIconHandle& StateHandle(CQXPIconImage& image, int nState)
{
    // The four named states have their own handles. Every other value maps to m_hNormal, which
    // DropPendingIcon mirrors.
    switch (nState) {
    case qxImageDisabled: return image.m_hDisabled;
    case qxImageHot: return image.m_hHot;
    case qxImageChecked: return image.m_hChecked;
    case qxImagePressed: return image.m_hPressed;
    default: return image.m_hNormal;
    }
}

// The size of a newly set normal picture: szKnown, else measured.
void TakeNormalSize(CQXPIconImage& image, SIZE szKnown)
{
    // A size known to the caller saves measuring the picture. If neither gives a positive size,
    // the image keeps its old width and height.
    SIZE sz = szKnown.cx > 0 && szKnown.cy > 0 ? szKnown : image.m_hNormal.GetExtent();
    if (sz.cx > 0 && sz.cy > 0) {
        image.m_nWidth = sz.cx;
        image.m_nHeight = sz.cy;
    }
}

} // namespace

void CQXPIconImage::DropPendingIcon(int nState)
{
    // Any other state stands for the normal picture, as in StateHandle.
    if (nState < qxImageNormal || nState > qxImagePressed)
        nState = qxImageNormal;
    PendingIcon& p = m_pending[nState];
    if (!p.pList)
        return;
    // Release may delete the shared strip if this image held the last reference to it.
    p.pList->Release();
    p.pList = NULL;
    --m_nPending;
}

void CQXPIconImage::SetPendingIcon(CQXPSharedImageList* pList, int nIndex, int nState, SIZE szKnown)
{
    if (!pList || nState < qxImageNormal || nState > qxImagePressed)
        return;
    // The old pending piece is dropped before the new reference is taken. That reference keeps the
    // strip alive until MakePendingIcon cuts the piece out or the image is destroyed.
    RefreshGenerated();
    StateHandle(*this, nState).Clear();
    DropPendingIcon(nState);
    pList->AddRef();
    m_pending[nState] = PendingIcon{pList, nIndex};
    ++m_nPending;
    // Only the normal state sets the image's size, and only when both dimensions are known.
    if (nState == qxImageNormal && szKnown.cx > 0 && szKnown.cy > 0) {
        m_nWidth = szKnown.cx;
        m_nHeight = szKnown.cy;
    }
}

void CQXPIconImage::MakePendingIcon() const
{
    // A const getter can run this, so the cast lets it fill in the state handles. Every pending
    // state is built at once, not only the one asked for.
    if (m_nPending == 0)
        return;
    CQXPIconImage& self = const_cast<CQXPIconImage&>(*this);
    for (int nState = qxImageNormal; nState <= qxImagePressed; ++nState) {
        PendingIcon& p = self.m_pending[nState];
        if (!p.pList)
            continue;
        // If MakePiece leaves the handle empty, the pending entry is still dropped on the next
        // line, so that state is never tried again.
        p.pList->MakePiece(p.nIndex, StateHandle(self, nState));
        self.DropPendingIcon(nState);
    }
}

void CQXPIconImage::SetIcon(const CQXPIconHandle& handle, int nState)
{
    // Setting any state throws away the generated pictures, because they may have been derived
    // from the old one. It also cancels any pending piece for that state.
    RefreshGenerated();
    DropPendingIcon(nState);
    StateHandle(*this, nState).CopyFrom(handle);
    if (nState == qxImageNormal)
        TakeNormalSize(*this, SIZE{0, 0});
}

void CQXPIconImage::SetIcon(CQXPIconHandle& handle, int nState, SIZE szKnown)
{
    // A non-owning or empty handle is copied instead. An owning empty handle is just cleared, so
    // the caller's handle ends up empty either way.
    if (!handle.IsOwning() || handle.IsEmpty()) {
        SetIcon(static_cast<const CQXPIconHandle&>(handle), nState);
        if (handle.IsOwning())
            handle.Clear();
        return;
    }
    // An owning handle gives its image over: no copy is made and freed.
    RefreshGenerated();
    DropPendingIcon(nState);
    CQXPIconHandle& target = StateHandle(*this, nState);
    target.Clear();
    // Only the three source handles move across. The handle's cached premultiplied bitmap is freed
    // by the Clear below, and the target builds its own when first drawn.
    target.m_hIcon = handle.m_hIcon;
    target.m_hBitmap = handle.m_hBitmap;
    target.m_hIconPicture = handle.m_hIconPicture;
    handle.m_hIcon = NULL;
    handle.m_hBitmap = NULL;
    handle.m_hIconPicture = NULL;
    handle.Clear();
    if (nState == qxImageNormal)
        TakeNormalSize(*this, szKnown);
}

namespace {

// Draws an icon into a colour-keyed 32-bit buffer and blends it onto the DC;
// bMirror flips the picture left to right.
void DrawIconComposited(CQXPImageManager* pManager, HDC hdc, int x, int y, HICON hIcon, int cx, int cy, bool bMirror)
{
    if (cx <= 0 || cy <= 0)
        return;
    // The buffer is pre-filled with one key colour. Pixels still holding it after DrawIconEx are
    // taken as not drawn and become clear. An icon pixel drawn in exactly that colour is cleared
    // too, and every other pixel comes out fully opaque.
    std::vector<DWORD> px((size_t)cx * cy, 0x00FF00FF);
    HBITMAP hbm = MakeBitmap(px, cx, cy);
    if (!hbm)
        return;
    HDC hMem = ::CreateCompatibleDC(hdc);
    HGDIOBJ hOld = ::SelectObject(hMem, hbm);
    ::DrawIconEx(hMem, 0, 0, hIcon, cx, cy, 0, NULL, DI_NORMAL);
    ::SelectObject(hMem, hOld);
    int rx = 0, ry = 0;
    ReadPixels(hbm, px, rx, ry);
    for (DWORD& p : px)
        p = (p & 0x00FFFFFF) == 0x00FF00FF ? 0 : (p | 0xFF000000);
    // Mirroring reverses each row on its own, so the picture flips left to right without moving up
    // or down.
    if (bMirror) {
        for (int row = 0; row < cy; ++row)
            std::reverse(px.begin() + (size_t)row * cx, px.begin() + (size_t)(row + 1) * cx);
    }
    ::DeleteObject(hbm);
    hbm = MakeBitmap(px, cx, cy);
    hOld = ::SelectObject(hMem, hbm);
    // The buffer is read back and rebuilt, so the blend sees the keyed alpha. Colours of opaque
    // pixels equal their premultiplied values, since alpha is 255.
    pManager->AlphaBlend(hdc, x, y, cx, cy, hMem, 0, 0, cx, cy);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::DeleteObject(hbm);
}

} // namespace

void CQXPIconImage::DrawImage(HDC hdc, POINT pt, const CQXPIconHandle& handle, SIZE sz)
{
    CQXPImageManager* pManager = m_pImageManager ? m_pImageManager : GetGlobalImageManager();
    // A zero height is derived from the width while keeping the image's proportions. With a 16×15
    // image and cx = 32, cy = MulDiv(32, 15, 16) = 30.
    int cx = sz.cx ? sz.cx : m_nWidth;
    int cy = sz.cy ? sz.cy : (m_nWidth ? ::MulDiv(cx, m_nHeight, m_nWidth) : m_nHeight);
    // An image backed by an image list is always drawn from the list, and the handle passed in is
    // ignored.
    if (m_hImageList) {
        ::ImageList_DrawEx(m_hImageList, m_nImageListIndex, hdc, pt.x, pt.y, cx, cy, CLR_NONE, CLR_NONE,
                           ILD_TRANSPARENT);
        return;
    }
    if (handle.IsEmpty())
        return;
    // An icon held as its picture is drawn from it at its own size: the
    // picture's opaque pixels cover and its clear ones leave the target as
    // the icon's mask would. Mirrored, scaled or colour keyed it is drawn
    // as an icon.
    HBITMAP hPicture = handle.IsAlpha() ? NULL : handle.GetIconPicture();
    if (!handle.IsAlpha()) {
        // An m_nRTLMode of 1 always mirrors, and 2 mirrors only when the DC's layout is right to
        // left. The manager starts in mode 2.
        bool bMirror = pManager->m_nRTLMode == 1 || (pManager->m_nRTLMode == 2 && IsLayoutRTL(hdc));
        SIZE szPicture = BitmapExtent(hPicture);
        // The picture is drawn from its pixels only at exactly its own size and with no keying or
        // mirroring. Every other case needs the icon.
        if (!hPicture || m_bDrawComposited || bMirror || szPicture.cx != cx || szPicture.cy != cy) {
            HICON hIcon = handle.GetIcon();
            if (!hIcon)
                return;
            if (m_bDrawComposited || bMirror)
                DrawIconComposited(pManager, hdc, pt.x, pt.y, hIcon, cx, cy, bMirror);
            else
                ::DrawIconEx(hdc, pt.x, pt.y, hIcon, cx, cy, 0, NULL, DI_NORMAL);
            return;
        }
    }
    // An alpha bitmap is drawn premultiplied, which is the form the blend expects for per-pixel
    // alpha.
    HBITMAP hPre = hPicture ? hPicture : handle.GetPremultipliedBitmap();
    SIZE szBitmap = handle.GetExtent();
    if (!hPre || szBitmap.cx <= 0 || szBitmap.cy <= 0)
        return;
    POINT ptSrc = {0, 0};
    SIZE szSrc = szBitmap;
    POINT ptDest = pt;
    SIZE szDest = {cx, cy};
    // Rows above the DC are trimmed only when the height is not scaled. For cy = 16 and pt.y = −4,
    // rows 4 to 15 are drawn at y = 0. With pt.y ≤ −16 nothing is drawn.
    if (cy == szBitmap.cy && pt.y < 0) {
        // Only the visible rows.
        if (-pt.y >= cy)
            return;
        ptSrc.y = -pt.y;
        szSrc.cy = cy + pt.y;
        szDest.cy = szSrc.cy;
        ptDest.y = 0;
    }
    pManager->DrawAlphaBitmap(hdc, hPre, ptDest, szDest, ptSrc, szSrc);
}

BOOL AFXAPI CQXPIconImage::GetShape(const CQXPIconHandle& handle, std::vector<BYTE>& shape, int& cx, int& cy)
{
    // The opaque pixels, in straight (not premultiplied) colours.
    std::vector<DWORD> color;
    std::vector<BYTE> opaque;
    if (HBITMAP hBitmap = handle.GetBitmap() ? handle.GetBitmap() : handle.GetIconPicture()) {
        if (!ReadPixels(hBitmap, color, cx, cy))
            return FALSE;
        // An alpha of 128 or more counts as opaque. Half-transparent edges therefore join the
        // shape and fainter ones do not.
        for (DWORD p : color)
            opaque.push_back((p >> 24) >= 128);
    } else if (HICON hIcon = handle.GetIcon()) {
        ICONINFO ii;
        if (!::GetIconInfo(hIcon, &ii))
            return FALSE;
        std::vector<DWORD> mask;
        int mx = 0, my = 0;
        bool bRead = ReadPixels(ii.hbmMask, mask, mx, my);
        if (bRead && ii.hbmColor) {
            bRead = ReadPixels(ii.hbmColor, color, cx, cy) && mx == cx && my >= cy;
        } else if (bRead) {
            // A monochrome icon: the AND mask above the XOR (colour) mask.
            cx = mx;
            cy = my / 2;
            color.assign(mask.begin() + (size_t)cx * cy, mask.begin() + (size_t)cx * cy * 2);
        }
        if (ii.hbmColor)
            ::DeleteObject(ii.hbmColor);
        if (ii.hbmMask)
            ::DeleteObject(ii.hbmMask);
        if (!bRead || cx <= 0 || cy <= 0)
            return FALSE;
        // A 32-bit icon with an alpha channel has its shape there.
        bool bAlpha = std::any_of(color.begin(), color.end(), [](DWORD p) { return (p >> 24) != 0; });
        for (size_t i = 0; i < color.size(); ++i)
            opaque.push_back((mask[i] & 0x00FFFFFF) == 0 && (!bAlpha || (color[i] >> 24) >= 128));
    } else {
        return FALSE;
    }
    // Pixels at least as light as the classic button face (192 of 255) are
    // the fills and highlights inside the outline, not the shape.
    const double kLightFill = 192.0 / 255.0;
    shape.assign(opaque.size(), 0);
    bool bAny = false;
    for (size_t i = 0; i < color.size(); ++i) {
        DWORD p = color[i];
        double L = (299.0 * ((p >> 16) & 0xFF) + 587.0 * ((p >> 8) & 0xFF) + 114.0 * (p & 0xFF)) / 255000.0;
        // A light grey of (200, 200, 200) has L ≈ 0.784, which is not below 0.753, so it stays out
        // of the shape even though it is opaque.
        shape[i] = opaque[i] && L < kLightFill;
        bAny = bAny || shape[i];
    }
    // If every opaque pixel is light, the whole opaque area is used, so a pale icon still shows.
    // The result is FALSE only when no pixel is opaque.
    if (!bAny)
        shape = opaque;
    return std::find(shape.begin(), shape.end(), 1) != shape.end();
}

void CQXPIconImage::DrawMono(HDC hdc, POINT pt, const CQXPIconHandle& handle, int cx, int cy, COLORREF clr)
{
    if (cx <= 0)
        cx = m_nWidth;
    if (cy <= 0)
        cy = m_nWidth ? ::MulDiv(cx, m_nHeight, m_nWidth) : m_nHeight;
    if (cx <= 0 || cy <= 0 || handle.IsEmpty())
        return;
    // The shape is read once per picture (reading it takes the picture's
    // bitmaps apart); the pictures changing drops it (RefreshGenerated).
    if (m_hMonoIcon != handle.m_hIcon || m_hMonoBitmap != handle.GetBitmap() ||
        m_hMonoPicture != handle.GetIconPicture()) {
        m_hMonoIcon = handle.m_hIcon;
        m_hMonoBitmap = handle.GetBitmap();
        m_hMonoPicture = handle.GetIconPicture();
        if (!GetShape(handle, m_monoShape, m_cxMono, m_cyMono))
            m_monoShape.clear();
    }
    const std::vector<BYTE>& shape = m_monoShape;
    const int w = m_cxMono, h = m_cyMono;
    if (shape.empty())
        return;
    // The shape as an opaque-or-clear alpha bitmap, stretched to the size.
    const DWORD dwColor = 0xFF000000 | ((DWORD)GetRValue(clr) << 16) | ((DWORD)GetGValue(clr) << 8) | GetBValue(clr);
    std::vector<DWORD> px(shape.size());
    for (size_t i = 0; i < shape.size(); ++i)
        px[i] = shape[i] ? dwColor : 0;
    HBITMAP hbm = MakeBitmap(px, w, h);
    if (!hbm)
        return;
    CQXPImageManager* pManager = m_pImageManager ? m_pImageManager : GetGlobalImageManager();
    // The w × h shape is stretched to cx × cy by the blend.
    pManager->DrawAlphaBitmap(hdc, hbm, pt, SIZE{cx, cy}, POINT{0, 0}, SIZE{w, h});
    ::DeleteObject(hbm);
}

// ---------------------------------------------------------------------------
// Icon set

CQXPIconSet::CQXPIconSet(UINT nID, CQXPImageManager* pManager) : m_nID(nID), m_pManager(pManager) {}

CQXPIconSet::~CQXPIconSet() { RemoveAll(); }

void CQXPIconSet::RemoveAll()
{
    // Each image's back pointer is cleared before its reference is given up, so an image that
    // lives on does not point at this set.
    for (auto& e : m_images) {
        e.second->m_pIconSet = NULL;
        e.second->InternalRelease();
    }
    m_images.clear();
}

CQXPIconImage* CQXPIconSet::GetIcon(int nWidth, BOOL bScaled) const
{
    // A width of 0 asks for the smallest image and 1 for the largest. Derived images are skipped,
    // and the set's key is compared with the best image's own width.
    if (nWidth == 0 || nWidth == 1) {
        CQXPIconImage* pBest = NULL;
        for (const auto& e : m_images) {
            if (e.second->m_bDerived)
                continue;
            if (!pBest || (nWidth == 0 ? e.first < pBest->m_nWidth : e.first > pBest->m_nWidth))
                pBest = e.second;
        }
        return pBest;
    }
    for (const auto& e : m_images) {
        if (e.first == nWidth)
            return e.second;
    }
    if (!bScaled)
        return NULL;
    // With no exact width, the closest width wins, derived images included. Ties go to the first
    // one in the list: asking 20 among 16 and 24 returns whichever comes first.
    CQXPIconImage* pNearest = NULL;
    int nBest = 0;
    for (const auto& e : m_images) {
        int d = std::abs(e.first - nWidth);
        if (!pNearest || d < nBest) {
            pNearest = e.second;
            nBest = d;
        }
    }
    return pNearest;
}

CQXPIconImage* CQXPIconSet::CreateIcon(int nWidth)
{
    // An existing width is returned as it is, so calling this twice never makes duplicates.
    for (const auto& e : m_images) {
        if (e.first == nWidth)
            return e.second;
    }
    // The height given here is replaced once a normal picture is set through SetIcon with a size
    // that can be measured.
    CQXPIconImage* pImage = new CQXPIconImage(m_nID, nWidth, 15);
    pImage->m_pIconSet = this;
    pImage->m_pImageManager = m_pManager;
    m_images.emplace_back(nWidth, pImage);
    return pImage;
}

void CQXPIconSet::SetIconImage(int nWidth, CQXPIconImage* pImage)
{
    // The set takes over the caller's reference. A different image already filed at that width is
    // detached and released, and passing the image already there changes nothing.
    pImage->m_pIconSet = this;
    pImage->m_pImageManager = m_pManager;
    for (auto& e : m_images) {
        if (e.first == nWidth) {
            if (e.second != pImage) {
                e.second->m_pIconSet = NULL;
                e.second->InternalRelease();
                e.second = pImage;
            }
            return;
        }
    }
    m_images.emplace_back(nWidth, pImage);
}

void CQXPIconSet::RefreshAll()
{
    for (auto it = m_images.begin(); it != m_images.end();) {
        // Derived images are removed from the set entirely. Images set directly only drop their
        // generated pictures.
        if (it->second->m_bDerived) {
            it->second->m_pIconSet = NULL;
            it->second->InternalRelease();
            it = m_images.erase(it);
        } else {
            it->second->RefreshGenerated();
            ++it;
        }
    }
}

// ---------------------------------------------------------------------------
// Image manager: store and lookup

CQXPImageManager::CQXPImageManager() : m_clrMask((COLORREF)-1), m_nNextCustomID(68266), m_nRTLMode(2) {}

CQXPImageManager::~CQXPImageManager()
{
    RemoveAll();
    for (ImageListEntry& e : m_imageLists) {
        // Only the images made for each list are released. The image lists themselves are not
        // destroyed here.
        for (auto& img : *e.pImages)
            img.second->InternalRelease();
        delete e.pImages;
    }
}

CQXPImageManager* AFXAPI GetGlobalImageManager()
{
    // A function-local static, built on first use and destroyed at program exit.
    static CQXPImageManager s_manager;
    return &s_manager;
}

// Sets the file-wide switch, so the change applies to every manager, not only this one.
void AFXAPI CQXPImageManager::SetUseSystemBlending(BOOL bUse) { g_bUseSystemBlending = bUse; }

namespace {

// The icon set of a command, made when missing for a normal image.
CQXPIconSet* IconSetFor(CQXPImageManager* pManager, UINT nID, int nState)
{
    CQXPIconSet* pSet = pManager->GetIconSet(nID);
    // Only a normal picture creates a missing set. Setting any other state for an unknown command
    // returns NULL, and callers then store nothing.
    if (!pSet && nState == qxImageNormal) {
        pSet = new CQXPIconSet(nID, pManager);
        pManager->m_mapImages[nID] = pSet;
    }
    return pSet;
}

// One piece of a strip (of size szPiece) filed under its command and width:
// the owning handle hands its image over, which need not be measured.
BOOL StorePiece(CQXPImageManager* pManager, CQXPIconHandle& piece, SIZE szPiece, UINT nID, int nWidth, int nState)
{
    // A zero or negative piece size or width files nothing. When the piece is handed over, the
    // given size is used and the picture is not measured.
    if (piece.IsEmpty() || szPiece.cx <= 0 || szPiece.cy <= 0 || nWidth <= 0)
        return FALSE;
    CQXPIconSet* pSet = IconSetFor(pManager, nID, nState);
    if (!pSet)
        return FALSE;
    pSet->CreateIcon(nWidth)->SetIcon(piece, nState, szPiece);
    return TRUE;
}

// Walks the commands of a strip of nPieces pieces: fn(nID, nPiece) for each
// command of pIDs (or 0 .. nCount - 1) in order. When pIDs holds more
// entries than there are pieces, a 0 is a separator and takes no piece.
template <class Fn>
void ForEachPiece(const UINT* pIDs, int nCount, int nPieces, Fn fn)
{
    int nNext = 0;
    for (int i = 0; i < nCount; ++i) {
        const UINT nID = pIDs ? pIDs[i] : (UINT)i;
        // A 0 is a separator only when the counts differ. For ids {10, 0, 11} with 2 pieces, 10
        // gets piece 0, the 0 is skipped, and 11 gets piece 1.
        if (pIDs && nCount != nPieces && nID == 0)
            continue;
        // Commands left over after the last piece get no picture.
        if (nNext >= nPieces)
            break;
        fn(nID, nNext++);
    }
}

// The pieces of a strip the manager takes over (an image list or masked
// pixels), filed under their ids (ForEachPiece; with bSkipNoId an id 0
// takes none): each makes its picture when it is first asked for, and the
// strip goes with the last of them.
void FilePendingPieces(CQXPImageManager* pManager, CQXPSharedImageList* pShared, const UINT* pIDs, int nCount,
                       int nState, SIZE szPiece, bool bSkipNoId)
{
    ForEachPiece(pIDs, nCount, pShared->GetCount(), [&](UINT nID, int nIndex) {
        // With bSkipNoId, when the counts are equal, a 0 id still uses up its piece but files
        // nothing.
        if (bSkipNoId && nID == 0)
            return;
        if (CQXPIconSet* pSet = IconSetFor(pManager, nID, nState))
            pSet->CreateIcon(szPiece.cx)->SetPendingIcon(pShared, nIndex, nState, szPiece);
    });
    // Gives up the hold taken for filing. From then on the strip lives only as long as the images
    // still pending on it.
    pShared->Release();
}

// A strip without alpha masked as a 24-bit masked image list masks it: the
// pixels of the mask colour ((COLORREF)-1: the top-left pixel's) clear and
// black, the others opaque in their colours. NULL when it cannot be read.
CQXPSharedImageList* MaskedStrip(HBITMAP hBitmap, COLORREF clrMask, SIZE szPiece)
{
    std::vector<DWORD> px;
    int cx = 0, cy = 0;
    if (szPiece.cx <= 0 || szPiece.cy <= 0 || !ReadPixels(hBitmap, px, cx, cy))
        return NULL;
    // A clrMask of RGB(255, 0, 255) becomes the key 0x00FF00FF, because red sits in bits 16 to 23
    // of each pixel.
    DWORD dwKey = px[0] & 0x00FFFFFF;
    if (clrMask != (COLORREF)-1)
        dwKey = ((DWORD)GetRValue(clrMask) << 16) | ((DWORD)GetGValue(clrMask) << 8) | GetBValue(clrMask);
    for (DWORD& p : px)
        p = (p & 0x00FFFFFF) == dwKey ? 0 : (p | 0xFF000000);
    return new CQXPSharedImageList(std::move(px), cx, cy, szPiece);
}

} // namespace

BOOL CQXPImageManager::SetIcon(const CQXPIconHandle& image, UINT nID, int nWidth, int nHeight, int nState)
{
    SIZE ext = image.GetExtent();
    if (ext.cx <= 0 || ext.cy <= 0)
        return FALSE;
    // Width and height of 0 take the picture's measured size. Beyond that test, nHeight is not
    // used, and the stored image's size comes from the picture (TakeNormalSize).
    if (nWidth == 0 && nHeight == 0) {
        nWidth = ext.cx;
        nHeight = ext.cy;
    }
    if (nWidth <= 0)
        return FALSE;
    CQXPIconSet* pSet = IconSetFor(this, nID, nState);
    if (!pSet)
        return FALSE;
    CQXPIconImage* pImage = pSet->CreateIcon(nWidth);
    // The image copies the picture, so the caller keeps whatever it owns in image.
    pImage->SetIcon(image, nState);
    return TRUE;
}

BOOL CQXPImageManager::SetIcon(HICON hIcon, UINT nID, int nWidth, int nHeight, int nState)
{
    // The temporary handle does not own hIcon and the image stores a copy, so the caller still
    // destroys hIcon.
    return SetIcon(CQXPIconHandle(hIcon), nID, nWidth, nHeight, nState);
}

BOOL CQXPImageManager::SetIcons(HIMAGELIST hImageList, const UINT* pIDs, int nCount, int nWidth, int nHeight,
                                int nState)
{
    if (!hImageList)
        return FALSE;
    const int nImages = ::ImageList_GetImageCount(hImageList);
    // With no ids and a count of 0, every image in the list is filed under ids 0 to n − 1.
    if (nCount == 0 && !pIDs)
        nCount = nImages;
    if (nWidth == 0 && nHeight == 0 && nImages > 0) {
        IMAGEINFO info;
        if (::ImageList_GetImageInfo(hImageList, 0, &info)) {
            // Width and height of 0 are taken from the first image's rectangle. If that fails,
            // each icon is measured one by one below.
            nWidth = info.rcImage.right - info.rcImage.left;
            nHeight = info.rcImage.bottom - info.rcImage.top;
        }
    }
    // Every icon the list gives out has the list's size.
    SIZE szPiece = {0, 0};
    int cxList = 0, cyList = 0;
    if (::ImageList_GetIconSize(hImageList, &cxList, &cyList))
        szPiece = SIZE{cxList, cyList};
    ForEachPiece(pIDs, nCount, nImages, [&](UINT nID, int nIndex) {
        CQXPIconHandle handle;
        // ImageList_GetIcon makes a new icon, and the owning handle hands it over (StorePiece) or
        // frees it after the copy.
        handle.SetIcon(::ImageList_GetIcon(hImageList, nIndex, ILD_NORMAL));
        if (nWidth == 0 && nHeight == 0)
            SetIcon(handle, nID, 0, 0, nState);
        else
            StorePiece(this, handle, szPiece, nID, nWidth, nState);
    });
    // TRUE even if no piece was stored.
    return TRUE;
}

void CQXPImageManager::SetPendingIcons(HIMAGELIST hImageList, const UINT* pIDs, int nCount, int nState)
{
    if (!hImageList)
        return;
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(hImageList, &cx, &cy);
    // The list is wrapped, not copied: its images are taken out only when first asked for, and it
    // is destroyed with the last pending piece. The caller must not destroy it.
    FilePendingPieces(this, new CQXPSharedImageList(hImageList), pIDs, nCount, nState, SIZE{cx, cy}, true);
}

int CQXPImageManager::SetPendingIcons(HBITMAP hBitmap, COLORREF clrMask, SIZE szIcon, const UINT* pIDs, int nCount,
                                      int nState)
{
    // The pixels are copied into memory, so the caller keeps hBitmap and may free it. The count
    // returned is the number of whole pieces in the strip, or 0 if it could not be read.
    CQXPSharedImageList* pStrip = hBitmap ? MaskedStrip(hBitmap, clrMask, szIcon) : NULL;
    if (!pStrip)
        return 0;
    const int nPieces = pStrip->GetCount();
    FilePendingPieces(this, pStrip, pIDs, nCount, nState, szIcon, true);
    return nPieces;
}

BOOL CQXPImageManager::SetIconsFromBitmap(HBITMAP hBitmap, const UINT* pIDs, int nCount, int nWidth, int nHeight,
                                          int nState, BOOL bAlpha)
{
    BITMAP bm;
    if (!hBitmap || !::GetObjectA(hBitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FALSE;
    // A 160-pixel strip with nCount 10 and no size gives 16-pixel pieces. With nCount 0 and width
    // 16, the count becomes 10.
    if (nWidth == 0 && nHeight == 0 && nCount > 0) {
        nWidth = bm.bmWidth / nCount;
        nHeight = bm.bmHeight;
    } else if (nCount == 0 && nWidth > 0) {
        nCount = bm.bmWidth / nWidth;
    }
    if (nWidth <= 0)
        return FALSE;
    if (nHeight <= 0)
        nHeight = bm.bmHeight;

    if (bAlpha) {
        // An alpha strip must split evenly into pieces. Each piece takes the bitmap's full height,
        // whatever nHeight is.
        if (bm.bmWidth % nWidth != 0)
            return FALSE;
        std::vector<DWORD> px;
        int cx = 0, cy = 0;
        if (!ReadPixels(hBitmap, px, cx, cy))
            return FALSE;
        const int nPieces = cx / nWidth;
        ForEachPiece(pIDs, nCount, nPieces, [&](UINT nID, int nPiece) {
            std::vector<DWORD> piece((size_t)nWidth * cy);
            for (int y = 0; y < cy; ++y)
                memcpy(&piece[(size_t)y * nWidth], &px[(size_t)y * cx + (size_t)nPiece * nWidth], (size_t)nWidth * 4);
            CQXPIconHandle handle;
            handle.SetBitmap(MakeBitmap(piece, nWidth, cy));
            StorePiece(this, handle, SIZE{nWidth, cy}, nID, nWidth, nState);
        });
        return TRUE;
    }

    // The pieces stay in the strip, shared, until each is first asked for.
    CQXPSharedImageList* pStrip = MaskedStrip(hBitmap, m_clrMask, SIZE{nWidth, nHeight});
    if (!pStrip)
        return FALSE;
    // A strip without alpha is keyed with the manager's m_clrMask and filed with bSkipNoId false,
    // so an id of 0 gets a piece.
    FilePendingPieces(this, pStrip, pIDs, nCount, nState, SIZE{nWidth, nHeight}, false);
    return TRUE;
}

BOOL CQXPImageManager::SetIconsFromResource(UINT nIDResource, const UINT* pIDs, int nCount, int nWidth, int nHeight,
                                            int nState)
{
    BOOL bAlpha = FALSE;
    // The bitmap is freed after filing, which is possible because every path copies its pixels.
    HBITMAP hbm = LoadBitmapFromResource(MAKEINTRESOURCEA((WORD)nIDResource), &bAlpha);
    if (!hbm)
        return FALSE;
    BOOL bOk = SetIconsFromBitmap(hbm, pIDs, nCount, nWidth, nHeight, nState, bAlpha);
    ::DeleteObject(hbm);
    return bOk;
}

BOOL CQXPImageManager::SetIcons(UINT nIDToolBar, UINT nIDBitmap, int nState)
{
    LPCSTR name = MAKEINTRESOURCEA(nIDToolBar);
    LPCSTR type = MAKEINTRESOURCEA(241);
    HMODULE hModule = AfxFindResourceHandle(name, type);
    HRSRC hRes = ::FindResourceA(hModule, name, type);
    HGLOBAL hg = hRes ? ::LoadResource(hModule, hRes) : NULL;
    const BYTE* p = hg ? static_cast<const BYTE*>(::LockResource(hg)) : NULL;
    size_t n = hRes ? ::SizeofResource(hModule, hRes) : 0;
    if (!p || n < 8)
        return FALSE;
    // Reads a 16-bit item count at bytes 6 and 7, then one 16-bit id per item from byte 8 on. The
    // size check keeps the loop inside the resource.
    size_t nItems = (size_t)(p[6] | (p[7] << 8));
    if (8 + nItems * 2 > n)
        return FALSE;
    std::vector<UINT> ids;
    for (size_t i = 0; i < nItems; ++i) {
        UINT id = (UINT)(p[8 + 2 * i] | (p[9 + 2 * i] << 8));
        // Zero ids are dropped, so the bitmap is split into as many pieces as there are real ids.
        // For example, four ids and a 64-pixel bitmap give 16-pixel pieces.
        if (id)
            ids.push_back(id);
    }
    if (ids.empty())
        return FALSE;
    return SetIconsFromResource(nIDBitmap, ids.data(), (int)ids.size(), 0, 0, nState);
}

UINT CQXPImageManager::AddCustomIcon(const CQXPIconHandle& image, BOOL bOwns)
{
    // Pre-increment, so the first id given out is one above the starting value, and each call gets
    // a new one.
    UINT nID = ++m_nNextCustomID;
    CQXPIconSet* pSet = new CQXPIconSet(nID, this);
    m_mapImages[nID] = pSet;
    SIZE ext = image.GetExtent();
    // Width comes from the picture's extent, with 16 when it cannot be measured.
    CQXPIconImage* pImage = pSet->CreateIcon(ext.cx > 0 ? ext.cx : 16);
    pImage->SetIcon(image, qxImageNormal);
    // With bOwns the image has taken its own copy, so the caller's handle, and anything it owned,
    // is cleared.
    if (bOwns)
        const_cast<CQXPIconHandle&>(image).Clear();
    return nID;
}

void CQXPImageManager::RemoveIcon(UINT nID)
{
    auto it = m_mapImages.find(nID);
    if (it != m_mapImages.end()) {
        // The set is released, not deleted outright, so images held elsewhere follow its reference
        // counting.
        it->second->InternalRelease();
        m_mapImages.erase(it);
    }
}

void CQXPImageManager::RemoveAll()
{
    for (auto& e : m_mapImages)
        e.second->InternalRelease();
    m_mapImages.clear();
}

void CQXPImageManager::AddImageList(HIMAGELIST hImageList, UINT nBaseID)
{
    if (hImageList)
        m_imageLists.push_back(ImageListEntry{hImageList, nBaseID, new std::map<UINT, CQXPIconImage*>});
}

CQXPIconSet* CQXPImageManager::GetIconSet(UINT nID) const
{
    auto it = m_mapImages.find(nID);
    return it != m_mapImages.end() ? it->second : NULL;
}

CQXPIconImage* CQXPImageManager::GetImage(UINT nID, int nWidth) const
{
    if (CQXPIconSet* pSet = GetIconSet(nID))
        return pSet->GetIcon(nWidth, TRUE);
    for (const ImageListEntry& e : m_imageLists) {
        int n = ::ImageList_GetImageCount(e.hImageList);
        // An image list covers the ids from nBaseID up to, but not including, nBaseID + count.
        // With a base of 1000 and 20 images, id 1005 is index 5.
        if (nID < e.nBaseID || nID >= e.nBaseID + (UINT)std::max(n, 0))
            continue;
        auto it = e.pImages->find(nID);
        if (it != e.pImages->end())
            return it->second;
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(e.hImageList, &cx, &cy);
        // Images for list entries are made on first request and kept in the entry's map, so later
        // calls return the same pointer.
        CQXPIconImage* pImage = new CQXPIconImage(nID, cx, cy);
        pImage->m_hImageList = e.hImageList;
        pImage->m_nImageListIndex = (int)(nID - e.nBaseID);
        pImage->m_pImageManager = const_cast<CQXPImageManager*>(this);
        (*e.pImages)[nID] = pImage;
        return pImage;
    }
    return NULL;
}

BOOL CQXPImageManager::HasOwnImage(UINT nID, int nWidth) const
{
    if (CQXPIconSet* pSet = GetIconSet(nID)) {
        CQXPIconImage* pImage = pSet->GetIcon(nWidth, FALSE);
        // An image made to fit, a derived one, does not count as the command's own picture.
        if (pImage && !pImage->m_bDerived && pImage->m_nWidth == nWidth)
            return TRUE;
        for (const auto& e : pSet->m_images) {
            if (e.first == nWidth && !e.second->m_bDerived)
                return TRUE;
        }
    }
    for (const ImageListEntry& e : m_imageLists) {
        int n = ::ImageList_GetImageCount(e.hImageList);
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(e.hImageList, &cx, &cy);
        // The first list whose id range holds nID decides, by its icon width alone.
        if (nID >= e.nBaseID && nID < e.nBaseID + (UINT)std::max(n, 0))
            return cx == nWidth;
    }
    return FALSE;
}

void CQXPImageManager::RefreshAll()
{
    // Sets drop their derived images and their generated pictures. List-backed images have only
    // generated pictures to drop.
    for (auto& e : m_mapImages)
        e.second->RefreshAll();
    for (ImageListEntry& e : m_imageLists) {
        for (auto& img : *e.pImages)
            img.second->RefreshGenerated();
    }
}

// ---------------------------------------------------------------------------
// Blending

BOOL CQXPImageManager::AlphaBlend(HDC hdcDest, int x, int y, int cx, int cy, HDC hdcSrc, int xSrc, int ySrc,
                                  int cxSrc, int cySrc)
{
    if (cx <= 0 || cy <= 0 || cxSrc <= 0 || cySrc <= 0)
        return FALSE;
    DrawHelpers* pHelpers = DrawHelpers::Instance();
    // Blending is done here when system blending is turned off or unavailable, or when an older
    // system is given a source offset other than zero.
    bool bOwn = !g_bUseSystemBlending || !pHelpers->m_pfnAlphaBlend ||
                (!GetOSVersionInfo()->IsWin2KOrGreater() && (xSrc != 0 || ySrc != 0));
    if (!bOwn) {
        // AC_SRC_ALPHA with a constant alpha of 255 blends by each source pixel's own alpha, which
        // expects premultiplied colours.
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        return pHelpers->m_pfnAlphaBlend(hdcDest, x, y, cx, cy, hdcSrc, xSrc, ySrc, cxSrc, cySrc, bf);
    }

    // Own blending: source and destination into two 32-bit buffers.
    std::vector<DWORD> none((size_t)cx * cy, 0);
    HBITMAP hSrc = MakeBitmap(none, cx, cy), hDst = MakeBitmap(none, cx, cy);
    if (!hSrc || !hDst) {
        if (hSrc)
            ::DeleteObject(hSrc);
        if (hDst)
            ::DeleteObject(hDst);
        return FALSE;
    }
    HDC hMem = ::CreateCompatibleDC(hdcDest);
    HGDIOBJ hOld = ::SelectObject(hMem, hSrc);
    // A scaled source is first stretched with HALFTONE into a buffer of the destination's size, so
    // the blend below is always one to one.
    if (cx == cxSrc && cy == cySrc) {
        ::BitBlt(hMem, 0, 0, cx, cy, hdcSrc, xSrc, ySrc, SRCCOPY);
    } else {
        ::SetStretchBltMode(hMem, HALFTONE);
        ::StretchBlt(hMem, 0, 0, cx, cy, hdcSrc, xSrc, ySrc, cxSrc, cySrc, SRCCOPY);
    }
    ::SelectObject(hMem, hDst);
    ::BitBlt(hMem, 0, 0, cx, cy, hdcDest, x, y, SRCCOPY);
    ::SelectObject(hMem, hOld);
    std::vector<DWORD> src, dst;
    int w = 0, h = 0;
    ReadPixels(hSrc, src, w, h);
    ReadPixels(hDst, dst, w, h);
    for (size_t i = 0; i < dst.size(); ++i) {
        DWORD s = src[i], d = dst[i];
        DWORD inv = 255 - (s >> 24);
        DWORD out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            // Source-over with premultiplied source: out = s + d × (255 − a) / 255, capped at 255.
            // For a = 128, s = 100 and d = 200, this gives 100 + 200 × 127 / 255 = 199.
            DWORD c = ((s >> shift) & 0xFF) + ((d >> shift) & 0xFF) * inv / 255;
            out |= std::min<DWORD>(c, 255) << shift;
        }
        // The destination's own alpha byte is kept.
        dst[i] = out | (d & 0xFF000000);
    }
    ::DeleteObject(hSrc);
    ::DeleteObject(hDst);
    HBITMAP hOut = MakeBitmap(dst, cx, cy);
    hOld = ::SelectObject(hMem, hOut);
    // On a right-to-left DC, NOMIRRORBITMAP stops the result from being flipped a second time as
    // it is copied back.
    DWORD rop = IsLayoutRTL(hdcDest) ? (SRCCOPY | NOMIRRORBITMAP) : SRCCOPY;
    ::BitBlt(hdcDest, x, y, cx, cy, hMem, 0, 0, rop);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hOut);
    ::DeleteDC(hMem);
    return TRUE;
}

BOOL CQXPImageManager::TransparentBlt(HDC hdcDest, int x, int y, int cx, int cy, HDC hdcSrc, int xSrc, int ySrc,
                                      int cxSrc, int cySrc, COLORREF clrTransparent)
{
    if (cx <= 0 || cy <= 0 || cxSrc <= 0 || cySrc <= 0)
        return FALSE;
    DrawHelpers* pHelpers = DrawHelpers::Instance();
    // The system routine is used whenever it is allowed and present. The code below builds the
    // same effect from a mask.
    if (g_bUseSystemBlending && pHelpers->m_pfnTransparentBlt)
        return pHelpers->m_pfnTransparentBlt(hdcDest, x, y, cx, cy, hdcSrc, xSrc, ySrc, cxSrc, cySrc, clrTransparent);

    COLORREF clrOldBk = ::GetBkColor(hdcDest), clrOldText = ::GetTextColor(hdcDest);
    HDC hCopy = ::CreateCompatibleDC(hdcDest);
    HBITMAP hbmCopy = ::CreateCompatibleBitmap(hdcDest, cxSrc, cySrc);
    HGDIOBJ hOldCopy = ::SelectObject(hCopy, hbmCopy);
    ::BitBlt(hCopy, 0, 0, cxSrc, cySrc, hdcSrc, xSrc, ySrc, SRCCOPY);
    HDC hMask = ::CreateCompatibleDC(hdcDest);
    HBITMAP hbmMask = ::CreateBitmap(cxSrc, cySrc, 1, 1, NULL);
    HGDIOBJ hOldMask = ::SelectObject(hMask, hbmMask);
    // Key colour -> white in the mask.
    ::SetBkColor(hCopy, clrTransparent);
    ::BitBlt(hMask, 0, 0, cxSrc, cySrc, hCopy, 0, 0, SRCCOPY);
    // Key pixels of the copy -> black (mask 1 -> white -> inverted -> black).
    ::SetBkColor(hCopy, RGB(255, 255, 255));
    ::SetTextColor(hCopy, RGB(0, 0, 0));
    ::BitBlt(hCopy, 0, 0, cxSrc, cySrc, hMask, 0, 0, 0x00220326 /* DSna */);
    ::SetBkColor(hdcDest, RGB(255, 255, 255));
    ::SetTextColor(hdcDest, RGB(0, 0, 0));
    // Painting the 1-bit mask onto a colour DC turns 1 into the background colour (white) and 0
    // into the text colour (black). AND keeps the target only under key pixels, and OR then adds
    // the copy, which is black there.
    if (cx == cxSrc && cy == cySrc) {
        ::BitBlt(hdcDest, x, y, cx, cy, hMask, 0, 0, SRCAND);
        ::BitBlt(hdcDest, x, y, cx, cy, hCopy, 0, 0, SRCPAINT);
    } else {
        ::StretchBlt(hdcDest, x, y, cx, cy, hMask, 0, 0, cxSrc, cySrc, SRCAND);
        ::StretchBlt(hdcDest, x, y, cx, cy, hCopy, 0, 0, cxSrc, cySrc, SRCPAINT);
    }
    ::SetBkColor(hdcDest, clrOldBk);
    ::SetTextColor(hdcDest, clrOldText);
    ::SelectObject(hMask, hOldMask);
    ::SelectObject(hCopy, hOldCopy);
    ::DeleteObject(hbmMask);
    ::DeleteObject(hbmCopy);
    ::DeleteDC(hMask);
    ::DeleteDC(hCopy);
    return TRUE;
}

BOOL CQXPImageManager::DrawAlphaBitmap(HDC hdc, HBITMAP hBitmap, POINT ptDest, SIZE szDest, POINT ptSrc, SIZE szSrc)
{
    if (!hdc || !hBitmap)
        return FALSE;
    GdiObjectDC mem(hdc, hBitmap);
    // The bitmap goes to AlphaBlend as it is, so a bitmap with partly clear pixels must already be
    // premultiplied to blend correctly.
    return AlphaBlend(hdc, ptDest.x, ptDest.y, szDest.cx, szDest.cy, mem, ptSrc.x, ptSrc.y, szSrc.cx, szSrc.cy);
}
