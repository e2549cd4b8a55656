// picturecheck.cpp - the checks a picture file passes before the system's
// picture loader sees it: for each format the loader reads, the header and
// every size the file declares against the bytes it has.
#include <qx/images.h>

#include "bitmaps.h"

#include <cstring>

namespace {

WORD Word(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
DWORD Dword(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }
WORD BigWord(const BYTE* p) { return (WORD)((p[0] << 8) | p[1]); }

// No side of a picture beyond this, and no more pixels than a square of it:
// the loaders make a bitmap of the whole picture before it is scaled.
const unsigned long long kMaxSide = QXP_MAX_PICTURE_SIDE;

bool SizeFits(unsigned long long cx, unsigned long long cy)
{
    return cx > 0 && cy > 0 && cx <= kMaxSide && cy <= kMaxSide;
}

// GIF: the screen, the colour tables, every block and image inside the
// file and the screen, and the trailer.
bool IsWholeGif(const BYTE* p, size_t n)
{
    if (n < 14 || (memcmp(p, "GIF87a", 6) != 0 && memcmp(p, "GIF89a", 6) != 0))
        return false;
    const unsigned cxScreen = Word(p + 6), cyScreen = Word(p + 8);
    if (!SizeFits(cxScreen, cyScreen))
        return false;
    size_t pos = 13;
    if (p[10] & 0x80)
        pos += (size_t)3 << ((p[10] & 7) + 1);
    auto skipBlocks = [&]() {
        for (;;) {
            if (pos >= n)
                return false;
            const size_t nLength = p[pos++];
            if (nLength == 0)
                return true;
            if (nLength > n - pos)
                return false;
            pos += nLength;
        }
    };
    int nImages = 0;
    while (pos < n) {
        const BYTE kind = p[pos++];
        if (kind == 0x3B) // the trailer
            return nImages > 0;
        if (kind == 0x21) { // an extension: its label, then blocks
            if (pos >= n)
                return false;
            ++pos;
            if (!skipBlocks())
                return false;
        } else if (kind == 0x2C) { // an image
            if (n - pos < 9)
                return false;
            const unsigned x = Word(p + pos), y = Word(p + pos + 2), cx = Word(p + pos + 4), cy = Word(p + pos + 6);
            const BYTE flags = p[pos + 8];
            pos += 9;
            if (cx == 0 || cy == 0 || x + cx > cxScreen || y + cy > cyScreen)
                return false;
            if (flags & 0x80)
                pos += (size_t)3 << ((flags & 7) + 1);
            if (pos >= n || p[pos] < 2 || p[pos] > 8) // the LZW code size
                return false;
            ++pos;
            if (!skipBlocks())
                return false;
            ++nImages;
        } else {
            return false;
        }
    }
    return false;
}

// JPEG: every segment inside the file, one frame of a sane size and
// component count before the first scan, and the end-of-image marker.
bool IsWholeJpeg(const BYTE* p, size_t n)
{
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return false;
    size_t pos = 2;
    bool bFrame = false, bScan = false;
    for (;;) {
        if (n - pos < 2 || p[pos] != 0xFF)
            return false;
        const BYTE marker = p[pos + 1];
        pos += 2;
        if (marker == 0xFF) { // a fill byte
            --pos;
            continue;
        }
        if (marker == 0xD9)
            return bScan;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0xD8)
            return false; // no segment of its own stands here
        if (n - pos < 2)
            return false;
        const size_t nLength = BigWord(p + pos);
        if (nLength < 2 || nLength > n - pos)
            return false;
        const BYTE* seg = p + pos;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (bFrame || nLength < 8)
                return false;
            const unsigned nComponents = seg[7];
            if (seg[2] != 8 || !SizeFits(BigWord(seg + 5), BigWord(seg + 3)) || nComponents < 1 || nComponents > 4 ||
                nLength != 8 + 3 * nComponents)
                return false;
            for (unsigned i = 0; i < nComponents; ++i) {
                const BYTE sampling = seg[8 + 3 * i + 1], table = seg[8 + 3 * i + 2];
                if ((sampling >> 4) < 1 || (sampling >> 4) > 4 || (sampling & 15) < 1 || (sampling & 15) > 4 || table > 3)
                    return false;
            }
            bFrame = true;
        } else if (marker == 0xDA) {
            const unsigned nComponents = nLength >= 3 ? seg[2] : 0;
            if (!bFrame || nComponents < 1 || nComponents > 4 || nLength != 6 + 2 * nComponents)
                return false;
            bScan = true;
            pos += nLength;
            // The coded data up to the next marker (0xFF 0x00 is a byte of
            // data, restart markers belong to it).
            while (pos + 1 < n && !(p[pos] == 0xFF && p[pos + 1] != 0 && !(p[pos + 1] >= 0xD0 && p[pos + 1] <= 0xD7)))
                ++pos;
            continue;
        }
        pos += nLength;
    }
}

// A placeable Windows metafile: its key, checksum and frame, the metafile
// header, and every record inside the size it declares, up to the end record.
bool IsWholeWmf(const BYTE* p, size_t n)
{
    if (n < 22 + 18 || Dword(p) != 0x9AC6CDD7)
        return false;
    WORD sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= Word(p + 2 * i);
    const short left = (short)Word(p + 6), top = (short)Word(p + 8), right = (short)Word(p + 10),
                bottom = (short)Word(p + 12);
    if (sum != Word(p + 20) || right <= left || bottom <= top || Word(p + 14) == 0)
        return false;
    const BYTE* h = p + 22;
    const WORD type = Word(h), headerWords = Word(h + 2), version = Word(h + 4);
    const unsigned long long nBytes = (unsigned long long)Dword(h + 6) * 2;
    const DWORD nMaxRecord = Dword(h + 12);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x100 && version != 0x300) || nBytes < 18 ||
        nBytes > n - 22)
        return false;
    for (size_t pos = 18; pos + 6 <= nBytes;) {
        const unsigned long long nRecord = (unsigned long long)Dword(h + pos) * 2;
        if (nRecord < 6 || nRecord > nBytes - pos || nRecord > (unsigned long long)nMaxRecord * 2)
            return false;
        if (Word(h + pos + 4) == 0) // the end record
            return true;
        pos += (size_t)nRecord;
    }
    return false;
}

// An enhanced metafile: its header, and every record inside the size the
// header declares, up to the end-of-file record.
bool IsWholeEmf(const BYTE* p, size_t n)
{
    if (n < 88 || Dword(p) != 1 || Dword(p + 40) != 0x464D4520) // EMR_HEADER, " EMF"
        return false;
    const DWORD nHeader = Dword(p + 4), nBytes = Dword(p + 48);
    const LONG left = (LONG)Dword(p + 24), top = (LONG)Dword(p + 28), right = (LONG)Dword(p + 32),
               bottom = (LONG)Dword(p + 36);
    if (nHeader < 88 || nHeader % 4 != 0 || nHeader > nBytes || nBytes > n || right <= left || bottom <= top)
        return false;
    for (size_t pos = 0; pos + 8 <= nBytes;) {
        const DWORD type = Dword(p + pos), nRecord = Dword(p + pos + 4);
        if (nRecord < 8 || nRecord % 4 != 0 || nRecord > nBytes - pos)
            return false;
        if (type == 14) // EMR_EOF
            return true;
        pos += nRecord;
    }
    return false;
}

// An icon or cursor file: the directory inside the file, each image inside
// the file at its place, as a PNG or as a bitmap whose colours, pixels and
// mask fit in the bytes the directory gives it.
bool IsWholeIconFile(const BYTE* p, size_t n)
{
    if (n < 6 || Word(p) != 0 || (Word(p + 2) != 1 && Word(p + 2) != 2))
        return false;
    const size_t nCount = Word(p + 4);
    if (nCount == 0 || 6 + nCount * 16 > n)
        return false;
    for (size_t i = 0; i < nCount; ++i) {
        const BYTE* e = p + 6 + i * 16;
        const size_t nBytes = Dword(e + 8), nOffset = Dword(e + 12);
        if (nOffset < 6 + nCount * 16 || nOffset > n || nBytes > n - nOffset || nBytes < 8)
            return false;
        const BYTE* img = p + nOffset;
        if (img[0] == 0x89 && memcmp(img + 1, "PNG", 3) == 0)
            continue; // the PNG reader checks its own sizes
        if (nBytes < sizeof(BITMAPINFOHEADER) || Dword(img) != sizeof(BITMAPINFOHEADER))
            return false;
        const LONG cx = (LONG)Dword(img + 4), cy2 = (LONG)Dword(img + 8);
        const WORD planes = Word(img + 12), bits = Word(img + 14);
        const DWORD compression = Dword(img + 16), nColors = Dword(img + 32);
        if (cx <= 0 || cx > 256 || cy2 <= 0 || cy2 > 512 || planes != 1 || compression != BI_RGB)
            return false;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return false;
        if (bits <= 8 ? nColors > (1u << bits) : nColors > 256)
            return false;
        const unsigned long long nTable = (bits <= 8 && nColors == 0 ? (1u << bits) : nColors) * 4ull;
        const unsigned long long cy = (unsigned long long)cy2 / 2;
        const unsigned long long nColorRow = ((unsigned long long)cx * bits + 31) / 32 * 4;
        const unsigned long long nMaskRow = ((unsigned long long)cx + 31) / 32 * 4;
        if (sizeof(BITMAPINFOHEADER) + nTable + (nColorRow + nMaskRow) * cy > nBytes)
            return false;
    }
    return true;
}

} // namespace

BOOL AFXAPI IsWholePictureFile(const BYTE* pData, size_t nSize)
{
    if (pData == NULL || nSize < 4)
        return FALSE;
    if (pData[0] == 'B' && pData[1] == 'M')
        return qx::detail::IsWholeBitmapFile(pData, nSize) ? TRUE : FALSE;
    if (pData[0] == 'G' && pData[1] == 'I' && pData[2] == 'F')
        return IsWholeGif(pData, nSize) ? TRUE : FALSE;
    if (pData[0] == 0xFF && pData[1] == 0xD8)
        return IsWholeJpeg(pData, nSize) ? TRUE : FALSE;
    if (Dword(pData) == 0x9AC6CDD7)
        return IsWholeWmf(pData, nSize) ? TRUE : FALSE;
    if (Dword(pData) == 1)
        return IsWholeEmf(pData, nSize) ? TRUE : FALSE;
    if (Word(pData) == 0)
        return IsWholeIconFile(pData, nSize) ? TRUE : FALSE;
    return FALSE;
}
