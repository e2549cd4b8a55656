// customimage.cpp - button pictures in and out of the button editor: icons
// and alpha bitmaps of the image manager, bitmaps, and picture files (.ico,
// .bmp, .png, and what the system's picture loader reads: .dib, .gif, .jpg,
// metafiles, .cur). Damaged files are refused before any loader sees them
// and before anything is changed.
#include <qx/buttoneditor.h>

#include <ole2.h>
#include <olectl.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A 32-bit DIB section of cx x cy (bottom-up rows); *ppBits its pixels.
HBITMAP CreateDib(int cx, int cy, DWORD** ppBits)
{
    BYTE* pBits = NULL;
    // On failure *ppBits is set to NULL along with the returned handle.
    HBITMAP hBitmap = Create32BitDIBSection(NULL, cx, cy, &pBits);
    *ppBits = hBitmap ? (DWORD*)pBits : NULL;
    return hBitmap;
}

// The pixel (x, y) of a bottom-up DIB.
DWORD& PixelAt(DWORD* pBits, int cx, int cy, int x, int y) { return pBits[(size_t)(cy - 1 - y) * cx + x]; }

// The pixels of any bitmap as 32-bit B, G, R, A, copied into a new DIB
// (the caller deletes it).
HBITMAP ReadPixels(HBITMAP hBitmap, int& cx, int& cy, DWORD** ppBits)
{
    // Null, unreadable, zero-width and zero-height bitmaps are refused. A negative height (a
    // top-down bitmap) is made positive, so -16 gives a cy of 16.
    BITMAP bm = {};
    if (!hBitmap || !::GetObjectA(hBitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight == 0)
        return NULL;
    cx = bm.bmWidth;
    cy = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    if (QxpPictureTooLarge(cx, cy))
        return NULL;
    HBITMAP hCopy = CreateDib(cx, cy, ppBits);
    if (!hCopy)
        return NULL;
    HDC hdcSource = ::CreateCompatibleDC(NULL), hdcCopy = ::CreateCompatibleDC(NULL);
    HGDIOBJ hOldSource = ::SelectObject(hdcSource, hBitmap);
    HGDIOBJ hOldCopy = ::SelectObject(hdcCopy, hCopy);
    // Blitting into a fresh 32-bit DIB turns any source format into the layout that PixelAt reads.
    BOOL bOk = hOldSource && ::BitBlt(hdcCopy, 0, 0, cx, cy, hdcSource, 0, 0, SRCCOPY);
    ::GdiFlush();
    if (hOldSource)
        ::SelectObject(hdcSource, hOldSource);
    ::SelectObject(hdcCopy, hOldCopy);
    ::DeleteDC(hdcSource);
    ::DeleteDC(hdcCopy);
    if (!bOk) {
        ::DeleteObject(hCopy);
        return NULL;
    }
    return hCopy;
}

// DIB pixels keep blue in the low byte, while a COLORREF keeps red there. For example, 0x80FF2010
// gives red 0xFF, green 0x20 and blue 0x10, and the alpha byte is dropped. BgrOf reverses the swap
// and leaves alpha 0.
COLORREF ColorOf(DWORD bgra) { return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF); }
DWORD BgrOf(COLORREF clr) { return (DWORD)GetBValue(clr) | ((DWORD)GetGValue(clr) << 8) | ((DWORD)GetRValue(clr) << 16); }

// Draws with a callback onto a cx x cy bitmap filled with the transparent
// colour and reads the result as a picture without alpha.
template <class Draw>
BOOL DrawnPicture(int cx, int cy, QXPEditorPicture& picture, Draw draw)
{
    if (cx <= 0 || cy <= 0)
        return FALSE;
    DWORD* pBits = NULL;
    HBITMAP hBitmap = CreateDib(cx, cy, &pBits);
    if (!hBitmap)
        return FALSE;
    HDC hdc = ::CreateCompatibleDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    HBRUSH hBrush = ::CreateSolidBrush(QXP_EDITOR_TRANSPARENT);
    RECT rc = {0, 0, cx, cy};
    ::FillRect(hdc, &rc, hBrush);
    ::DeleteObject(hBrush);
    // The picture is replaced only when the callback succeeds; otherwise it is left unchanged. Any
    // alpha that the drawing produced is discarded.
    BOOL bDrawn = draw(hdc);
    ::GdiFlush();
    if (bDrawn) {
        QXPEditorPicture result(cx, cy);
        for (int y = 0; y < cy; y++)
            for (int x = 0; x < cx; x++)
                result.Set(x, y, ColorOf(PixelAt(pBits, cx, cy, x, y)));
        picture = result;
    }
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    ::DeleteObject(hBitmap);
    return bDrawn;
}

// Returns an empty string when there is no dot, or when the last dot comes before the last slash.
// So "C:\a.b\file" gives "", while "x.PNG" gives "png".
std::string LowerExtension(LPCSTR lpszPath)
{
    std::string path(lpszPath ? lpszPath : "");
    size_t nDot = path.find_last_of('.');
    size_t nSlash = path.find_last_of("\\/");
    if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash))
        return std::string();
    std::string ext = path.substr(nDot + 1);
    for (char& c : ext)
        c = (char)::tolower((unsigned char)c);
    return ext;
}

BOOL ReadWholeFile(LPCSTR lpszPath, std::string& bytes)
{
    HANDLE hFile = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER size = {};
    // Empty files and files of 64 MiB or more are refused. The whole file must arrive in one
    // ReadFile call.
    BOOL bOk = ::GetFileSizeEx(hFile, &size) && size.QuadPart > 0 && size.QuadPart < 64LL * 1024 * 1024;
    if (bOk) {
        bytes.resize((size_t)size.QuadPart);
        DWORD dwRead = 0;
        bOk = ::ReadFile(hFile, &bytes[0], (DWORD)bytes.size(), &dwRead, NULL) && dwRead == bytes.size();
    }
    ::CloseHandle(hFile);
    return bOk;
}

BOOL LoadSystemPicture(LPCSTR lpszPath, int cx, int cy, QXPEditorPicture& picture)
{
    // The loader trusts the sizes a file declares: it only gets files whose
    // headers and sizes were checked against their bytes.
    std::string bytes;
    if (!ReadWholeFile(lpszPath, bytes) || !IsWholePictureFile((const BYTE*)bytes.data(), bytes.size()))
        return FALSE;
    // OleLoadPicturePath takes a wide path, so the ANSI path is converted with the active code
    // page.
    int nChars = ::MultiByteToWideChar(CP_ACP, 0, lpszPath, -1, NULL, 0);
    if (nChars <= 0)
        return FALSE;
    std::vector<WCHAR> wide((size_t)nChars);
    ::MultiByteToWideChar(CP_ACP, 0, lpszPath, -1, wide.data(), nChars);
    // COM is uninitialised only when this call succeeded, which keeps the initialise and
    // uninitialise calls balanced.
    const HRESULT hrInit = ::CoInitialize(NULL);
    IPicture* pPicture = NULL;
    HRESULT hr = ::OleLoadPicturePath(wide.data(), NULL, 0, 0, IID_IPicture, (void**)&pPicture);
    BOOL bOk = FALSE;
    if (SUCCEEDED(hr) && pPicture) {
        OLE_XSIZE_HIMETRIC nWidth = 0;
        OLE_YSIZE_HIMETRIC nHeight = 0;
        pPicture->get_Width(&nWidth);
        pPicture->get_Height(&nHeight);
        if (nWidth > 0 && nHeight > 0) {
            bOk = DrawnPicture(cx, cy, picture, [&](HDC hdc) {
                // Starting the source at nHeight with a negative height flips the picture's upward
                // HIMETRIC axis so that it renders upright.
                return SUCCEEDED(pPicture->Render(hdc, 0, 0, cx, cy, 0, nHeight, nWidth, -nHeight, NULL));
            });
        }
        pPicture->Release();
    }
    if (SUCCEEDED(hrInit))
        ::CoUninitialize();
    return bOk;
}

} // namespace

BOOL AFXAPI QxpPictureFromBitmap(HBITMAP hBitmap, BOOL bAlpha, int cx, int cy, QXPEditorPicture& picture)
{
    int cxSource = 0, cySource = 0;
    DWORD* pBits = NULL;
    // The source keeps its own size. Only the overlap with cx x cy is copied into the top-left of
    // the result, so a larger source is cropped and a smaller one leaves the rest as the new
    // picture was constructed.
    HBITMAP hCopy = cx > 0 && cy > 0 ? ReadPixels(hBitmap, cxSource, cySource, &pBits) : NULL;
    if (!hCopy)
        return FALSE;
    QXPEditorPicture result(cx, cy, bAlpha);
    for (int y = 0; y < cy && y < cySource; y++)
        for (int x = 0; x < cx && x < cxSource; x++) {
            const DWORD bgra = PixelAt(pBits, cxSource, cySource, x, y);
            if (bAlpha) {
                // A clear pixel is transparent, whatever colour it hides:
                // pictures from other programs keep one under their clear
                // background, which would split it into regions for the fill
                // and give the pick a colour nobody sees.
                if ((bgra >> 24) == 0)
                    result.Set(x, y, QXP_EDITOR_TRANSPARENT, 0);
                else
                    result.Set(x, y, ColorOf(bgra), (BYTE)(bgra >> 24));
            } else {
                result.Set(x, y, ColorOf(bgra));
            }
        }
    ::DeleteObject(hCopy);
    picture = result;
    return TRUE;
}

BOOL AFXAPI QxpPictureFromIcon(const CQXPIconHandle& icon, QXPEditorPicture& picture)
{
    // Alpha icons are read as bitmaps. Other icons are drawn over the transparent colour, so their
    // clear areas come out as QXP_EDITOR_TRANSPARENT.
    if (icon.IsAlpha()) {
        SIZE sz = icon.GetExtent();
        return QxpPictureFromBitmap(icon.GetBitmap(), TRUE, sz.cx, sz.cy, picture);
    }
    if (!icon.GetIcon())
        return FALSE;
    SIZE sz = icon.GetExtent();
    return DrawnPicture(sz.cx, sz.cy, picture, [&](HDC hdc) {
        return ::DrawState(hdc, NULL, NULL, (LPARAM)icon.GetIcon(), 0, 0, 0, sz.cx, sz.cy, DST_ICON | DSS_NORMAL);
    });
}

BOOL AFXAPI QxpIconFromPicture(const QXPEditorPicture& picture, CQXPIconHandle& icon)
{
    const int cx = picture.nWidth, cy = picture.nHeight;
    // A picture whose pixel count does not match its width times its height is refused.
    if (cx <= 0 || cy <= 0 || picture.pixels.size() != (size_t)cx * (size_t)cy)
        return FALSE;
    DWORD* pBits = NULL;
    HBITMAP hBitmap = CreateDib(cx, cy, &pBits);
    if (!hBitmap)
        return FALSE;
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++) {
            const COLORREF clr = picture.Get(x, y);
            DWORD& px = PixelAt(pBits, cx, cy, x, y);
            if (picture.bAlpha)
                px = clr == QXP_EDITOR_TRANSPARENT ? 0 : (BgrOf(clr) | ((DWORD)picture.GetAlpha(x, y) << 24));
            else
                px = BgrOf(clr);
        }
    ::GdiFlush();
    if (picture.bAlpha) {
        // The icon takes the bitmap on this path, and the bitmap is not deleted here.
        icon.SetBitmap(hBitmap);
        return TRUE;
    }
    // Through a masked image list: the transparent colour becomes the mask.
    BOOL bOk = FALSE;
    HIMAGELIST hList = ImageList_Create(cx, cy, ILC_COLOR24 | ILC_MASK, 1, 1);
    if (hList) {
        // Exactly one image must come out of the masked add; otherwise the icon is left unchanged.
        if (ImageList_AddMasked(hList, hBitmap, QXP_EDITOR_TRANSPARENT) >= 0 && ImageList_GetImageCount(hList) == 1) {
            HICON hIcon = ImageList_GetIcon(hList, 0, ILD_NORMAL);
            if (hIcon) {
                icon.SetIcon(hIcon);
                bOk = TRUE;
            }
        }
        ImageList_Destroy(hList);
    }
    ::DeleteObject(hBitmap);
    return bOk;
}

BOOL AFXAPI QxpLoadPictureFile(LPCSTR lpszPath, int cx, int cy, QXPEditorPicture& picture)
{
    if (!lpszPath || !*lpszPath || cx <= 0 || cy <= 0)
        return FALSE;
    const std::string ext = LowerExtension(lpszPath);
    // Icons are tried with the alpha loader first. Only when that fails is the whole file checked
    // before LoadImageA reads it.
    if (ext == "ico") {
        if (HBITMAP hAlpha = LoadAlphaIconFromFile(lpszPath, cx)) {
            BOOL bOk = QxpPictureFromBitmap(hAlpha, TRUE, cx, cy, picture);
            ::DeleteObject(hAlpha);
            return bOk;
        }
        std::string bytes;
        if (!ReadWholeFile(lpszPath, bytes) || !IsWholePictureFile((const BYTE*)bytes.data(), bytes.size()))
            return FALSE;
        HICON hIcon = (HICON)::LoadImageA(NULL, lpszPath, IMAGE_ICON, cx, cy, LR_LOADFROMFILE);
        if (!hIcon)
            return FALSE;
        BOOL bOk = DrawnPicture(cx, cy, picture, [&](HDC hdc) {
            return ::DrawIconEx(hdc, 0, 0, hIcon, cx, cy, 0, NULL, DI_NORMAL);
        });
        ::DestroyIcon(hIcon);
        return bOk;
    }
    if (ext == "bmp" || ext == "png") {
        BOOL bAlpha = FALSE;
        HBITMAP hBitmap = LoadBitmapFromFile(lpszPath, &bAlpha);
        if (!hBitmap)
            return FALSE;
        BOOL bOk = QxpPictureFromBitmap(hBitmap, bAlpha, cx, cy, picture);
        ::DeleteObject(hBitmap);
        return bOk;
    }
    // Every other extension goes through the system loader, which checks the file's bytes first.
    return LoadSystemPicture(lpszPath, cx, cy, picture);
}

UINT AFXAPI QxpAlphaBitmapClipboardFormat()
{
    // The format is registered once, on the first call, and the same identifier is returned after
    // that.
    static UINT s_format = ::RegisterClipboardFormatA("Alpha Bitmap Image");
    return s_format;
}

BOOL AFXAPI QxpOpenClipboardWithPicture(HWND hOwner, HBITMAP hBitmap, BOOL bAlpha)
{
    if (!hBitmap)
        return FALSE;
    // The bitmap is deleted on every failure. After a successful SetClipboardData it belongs to
    // the clipboard.
    if (!::OpenClipboard(hOwner)) {
        ::DeleteObject(hBitmap);
        return FALSE;
    }
    ::EmptyClipboard();
    if (!::SetClipboardData(CF_BITMAP, hBitmap)) {
        ::DeleteObject(hBitmap);
        ::CloseClipboard();
        return FALSE;
    }
    if (bAlpha) {
        // A one-byte block under the alpha format only marks the bitmap as alpha. It is freed if
        // the clipboard does not accept it.
        if (HGLOBAL hMarker = ::GlobalAlloc(GMEM_MOVEABLE, 1)) {
            if (!::SetClipboardData(QxpAlphaBitmapClipboardFormat(), hMarker))
                ::GlobalFree(hMarker);
        }
    }
    // The clipboard stays open on success, so the caller must close it.
    return TRUE;
}
