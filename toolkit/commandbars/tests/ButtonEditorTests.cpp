// The picture model of the button image editor, without windows: strokes
// and their undo steps, the pencil that erases, picking a colour, shapes,
// fills, moves that lose what leaves the picture, and the drawing area's
// cells. Then pictures to icons and back, picture files (good ones of
// each kind, and damaged ones that change nothing) and the preview.
#include <qx/buttoneditor.h>
#include <qx/resourcemgr.h>

#include <gtest/gtest.h>
#include <qmtest/files.h>
#include <qmtest/messageboxes.h>
#include <qmtest/screen.h>
#include <qmtest/screenshot.h>
#include <qxresource.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kT = QXP_EDITOR_TRANSPARENT;

void Dot(CQXPImageEditorModel& model, int x, int y)
{
    model.BeginStroke(x, y);
    model.EndStroke();
}

TEST(ButtonEditorModel, SeventeenStrokesKeepSixteenUndoSteps)
{
    CQXPImageEditorModel model;
    model.SetColor(kRed);
    for (int i = 0; i < 17; i++)
        Dot(model, i % 16, i / 16);
    EXPECT_EQ(16, model.GetUndoCount());
    for (int i = 0; i < 17; i++)
        model.Undo(); // the seventeenth does nothing
    // Back to the picture after the first stroke, not the empty one.
    EXPECT_EQ(kRed, model.GetPicture().Get(0, 0));
    EXPECT_EQ(kT, model.GetPicture().Get(1, 0));
    EXPECT_FALSE(model.CanUndo());
    EXPECT_TRUE(model.CanRedo());
    model.Redo();
    EXPECT_EQ(kRed, model.GetPicture().Get(1, 0));
    // A new stroke empties the redo list.
    Dot(model, 5, 5);
    EXPECT_FALSE(model.CanRedo());
    model.Redo();
    EXPECT_EQ(kT, model.GetPicture().Get(2, 0));
}

TEST(ButtonEditorModel, APencilDragPaintsATrailAndErasesPixelsOfItsColour)
{
    CQXPImageEditorModel model;
    model.SetColor(kRed);
    model.BeginStroke(1, 1);
    model.StrokeTo(2, 1);
    model.StrokeTo(3, 1);
    model.EndStroke();
    EXPECT_EQ(kRed, model.GetPicture().Get(2, 1));
    EXPECT_EQ(1, model.GetUndoCount()) << "one stroke, one step";
    // Starting on a red pixel with red: the stroke erases.
    model.BeginStroke(2, 1);
    model.StrokeTo(3, 1);
    model.EndStroke();
    EXPECT_EQ(kT, model.GetPicture().Get(2, 1));
    EXPECT_EQ(kT, model.GetPicture().Get(3, 1));
    EXPECT_EQ(kRed, model.GetPicture().Get(1, 1));
}

TEST(ButtonEditorModel, PickingAColourReturnsToTheToolBefore)
{
    CQXPImageEditorModel model;
    model.SetColor(kBlue);
    Dot(model, 4, 4);
    model.SetColor(kRed);
    model.SetTool(qxpToolLine);
    model.SetTool(qxpToolPick);
    model.BeginStroke(4, 4);
    EXPECT_EQ(kBlue, model.GetColor());
    EXPECT_EQ(qxpToolLine, model.GetTool());
    EXPECT_EQ(1, model.GetUndoCount()) << "a pick is no edit";
}

TEST(ButtonEditorModel, ShapesAreDrawnAfreshFromTheStartCell)
{
    CQXPImageEditorModel model;
    model.SetColor(kRed);
    model.SetTool(qxpToolLine);
    model.BeginStroke(0, 0);
    model.StrokeTo(15, 0);
    model.StrokeTo(3, 3); // the first line goes again
    model.EndStroke();
    EXPECT_EQ(kRed, model.GetPicture().Get(2, 2));
    EXPECT_EQ(kT, model.GetPicture().Get(15, 0));

    model.SetTool(qxpToolRectangle);
    model.BeginStroke(12, 12); // corners in any order
    model.StrokeTo(8, 8);
    model.EndStroke();
    EXPECT_EQ(kRed, model.GetPicture().Get(8, 10));
    EXPECT_EQ(kRed, model.GetPicture().Get(12, 12));
    EXPECT_EQ(kT, model.GetPicture().Get(10, 10)) << "a frame, not filled";

    model.SetTool(qxpToolEllipse);
    model.BeginStroke(0, 6);
    model.StrokeTo(6, 12);
    model.EndStroke();
    EXPECT_EQ(kRed, model.GetPicture().Get(3, 6));
    EXPECT_EQ(kT, model.GetPicture().Get(3, 9));
    EXPECT_EQ(kT, model.GetPicture().Get(0, 6)) << "the corner lies outside";
}

TEST(ButtonEditorModel, FillReplacesTheRegionOfTheCellsColour)
{
    CQXPImageEditorModel model(8, 8);
    model.SetColor(kRed);
    model.SetTool(qxpToolRectangle);
    model.BeginStroke(2, 2);
    model.StrokeTo(5, 5);
    model.EndStroke();
    model.SetColor(kBlue);
    model.SetTool(qxpToolFill);
    model.BeginStroke(3, 3);
    EXPECT_EQ(kBlue, model.GetPicture().Get(4, 4));
    EXPECT_EQ(kRed, model.GetPicture().Get(2, 2));
    EXPECT_EQ(kT, model.GetPicture().Get(0, 0)) << "the outside is another region";
    EXPECT_EQ(2, model.GetUndoCount());
}

TEST(ButtonEditorModel, MovesLoseWhatLeavesThePictureAndClearEmptiesIt)
{
    CQXPImageEditorModel model;
    model.SetColor(kRed);
    model.SetTool(qxpToolFill);
    model.BeginStroke(0, 0); // all red
    for (int i = 0; i < 4; i++)
        model.Move(-1, 0);
    for (int i = 0; i < 4; i++)
        model.Move(1, 0);
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 4; x++)
            ASSERT_EQ(kT, model.GetPicture().Get(x, y)) << x << "," << y;
        ASSERT_EQ(kRed, model.GetPicture().Get(4, y));
    }
    model.Move(0, 1);
    EXPECT_EQ(kT, model.GetPicture().Get(8, 0));
    model.Clear();
    EXPECT_EQ(QXPEditorPicture(16, 16), model.GetPicture());
    model.Undo();
    EXPECT_EQ(kRed, model.GetPicture().Get(8, 1));
}

TEST(ButtonEditorModel, APictureLargerThanTheAreaKeepsOnePixelPerCell)
{
    const struct {
        int nArea, nPicture, nCell;
    } cases[] = {{144, 16, 9}, {145, 16, 9}, {16, 16, 1}, {100, 128, 1}, {0, 16, 1}, {144, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.nCell, QxpEditorCellSize(c.nArea, c.nPicture)) << c.nArea << " / " << c.nPicture;
}

TEST(ButtonEditorModel, AReplacedPictureIsOneEditAtTheTopLeft)
{
    CQXPImageEditorModel model(4, 4);
    QXPEditorPicture big(6, 2);
    big.Set(3, 1, kBlue);
    big.Set(5, 0, kBlue); // beyond the picture: dropped
    model.Replace(big);
    EXPECT_EQ(kBlue, model.GetPicture().Get(3, 1));
    EXPECT_EQ(4, model.GetPicture().nWidth);
    EXPECT_EQ(1, model.GetUndoCount());
    model.Undo();
    EXPECT_EQ(QXPEditorPicture(4, 4), model.GetPicture());
}

// ---------------------------------------------------------------------------
// Icons and files

// Little-endian fields for hand-made files.
void Put16(std::string& s, int v)
{
    s += (char)(v & 0xFF);
    s += (char)((v >> 8) & 0xFF);
}
void Put32(std::string& s, long v)
{
    Put16(s, (int)(v & 0xFFFF));
    Put16(s, (int)((v >> 16) & 0xFFFF));
}

// A 24-bit BMP of cx x cy: red, with a blue top-left pixel.
std::string Bmp24(int cx, int cy)
{
    const int nStride = (cx * 3 + 3) & ~3;
    std::string s = "BM";
    Put32(s, 54 + nStride * cy);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, cx);
    Put32(s, cy);
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, BI_RGB);
    for (int i = 0; i < 5; i++)
        Put32(s, 0);
    for (int y = cy - 1; y >= 0; y--) { // bottom-up
        std::string row;
        for (int x = 0; x < cx; x++)
            row += (x == 0 && y == 0) ? std::string("\xFF\x00\x00", 3) : std::string("\x00\x00\xFF", 3);
        row.resize((size_t)nStride, '\0');
        s += row;
    }
    return s;
}

// A 16 x 16 32-bit icon: green, half-transparent in the top row, its
// bottom-right pixel clear.
std::string Ico32()
{
    std::string image;
    Put32(image, 40);
    Put32(image, 16);
    Put32(image, 32);
    Put16(image, 1);
    Put16(image, 32);
    Put32(image, BI_RGB);
    for (int i = 0; i < 5; i++)
        Put32(image, 0);
    for (int y = 15; y >= 0; y--)
        for (int x = 0; x < 16; x++) {
            if (x == 15 && y == 15)
                Put32(image, 0);
            else
                image += std::string("\x00\xC0\x00", 3) + (char)(y == 0 ? 0x80 : 0xFF);
        }
    image += std::string(16 * 4, '\0'); // the AND mask
    std::string s;
    Put16(s, 0);
    Put16(s, 1);
    Put16(s, 1);
    s += (char)16;
    s += (char)16;
    s += std::string("\x00\x00", 2);
    Put16(s, 1);
    Put16(s, 32);
    Put32(s, (long)image.size());
    Put32(s, 22);
    return s + image;
}

// A 1 x 1 GIF of one red pixel.
std::string Gif1()
{
    return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00"
                       "\xFF\x00\x00\x00\x00\x00"
                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                       "\x02\x02\x44\x01\x00;",
                       35);
}

// The start of a JPEG: markers without an image.
std::string JpegStart()
{
    return std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
                       "\xFF\xDB\x00\x43\x00",
                       25) +
           std::string(64, '\x10');
}

// A whole 1 x 1 grey JPEG: one quantisation table of ones, one Huffman table
// of a single code each for DC and AC, and a block whose DC difference is 0.
std::string Jpeg1()
{
    std::string s("\xFF\xD8", 2);
    s += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    s += std::string("\xFF\xC0\x00\x0B\x08\x00\x01\x00\x01\x01\x01\x11\x00", 13);
    s += std::string("\xFF\xC4\x00\x14\x00\x01", 6) + std::string(15, '\0') + std::string(1, '\0');
    s += std::string("\xFF\xC4\x00\x14\x10\x01", 6) + std::string(15, '\0') + std::string(1, '\0');
    s += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    s += std::string("\x3F\xFF\xD9", 3);
    return s;
}

// A metafile of one red rectangle over its whole frame, as the system
// writes it: enhanced, or old-style behind the placeable header.
std::string Emf16()
{
    RECT frame = {0, 0, 423, 423}; // 16 pixels at 96 per inch, in 0.01 mm
    HDC hdc = ::CreateEnhMetaFileA(NULL, NULL, &frame, NULL);
    HBRUSH hRed = ::CreateSolidBrush(kRed);
    RECT rc = {0, 0, 16, 16};
    ::FillRect(hdc, &rc, hRed);
    ::DeleteObject(hRed);
    HENHMETAFILE hEmf = ::CloseEnhMetaFile(hdc);
    std::string bytes(::GetEnhMetaFileBits(hEmf, 0, NULL), '\0');
    ::GetEnhMetaFileBits(hEmf, (UINT)bytes.size(), (BYTE*)&bytes[0]);
    ::DeleteEnhMetaFile(hEmf);
    return bytes;
}

// Its units are hundredths of a millimetre (2,540 to the inch), the units the
// picture object maps a metafile's frame in.
std::string Wmf16()
{
    HDC hdc = ::CreateMetaFileA(NULL);
    HBRUSH hRed = ::CreateSolidBrush(kRed);
    HGDIOBJ hOld = ::SelectObject(hdc, hRed);
    ::SelectObject(hdc, ::GetStockObject(NULL_PEN));
    ::Rectangle(hdc, 0, 0, 1001, 1001);
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hRed);
    HMETAFILE hWmf = ::CloseMetaFile(hdc);
    std::string bytes(::GetMetaFileBitsEx(hWmf, 0, NULL), '\0');
    ::GetMetaFileBitsEx(hWmf, (UINT)bytes.size(), &bytes[0]);
    ::DeleteMetaFile(hWmf);
    std::string head;
    Put32(head, (long)0x9AC6CDD7);
    Put16(head, 0); // handle
    Put16(head, 0); // frame: left, top, right, bottom
    Put16(head, 0);
    Put16(head, 1000);
    Put16(head, 1000);
    Put16(head, 2540); // units per inch
    Put32(head, 0);
    WORD sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= (WORD)((BYTE)head[i] | ((BYTE)head[i + 1] << 8));
    Put16(head, sum);
    return head + bytes;
}

// Ico32 as a cursor (type 2, the hot spot where an icon has planes and bits).
std::string Cur32()
{
    std::string s = Ico32();
    s[2] = 2;
    return s;
}

// The little-endian DWORD at pos.
size_t Dword32(const std::string& bytes, size_t pos)
{
    return (size_t)(BYTE)bytes[pos] | ((size_t)(BYTE)bytes[pos + 1] << 8) | ((size_t)(BYTE)bytes[pos + 2] << 16) |
           ((size_t)(BYTE)bytes[pos + 3] << 24);
}

// The bytes with n bytes at pos set to value (little-endian).
std::string Patched(std::string bytes, size_t pos, unsigned long value, int n = 4)
{
    for (int i = 0; i < n && pos + i < bytes.size(); i++)
        bytes[pos + i] = (char)((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A 3 x 2 RGB PNG: yellow, with a black bottom-right pixel.
std::string Png3x2(const qmtest::TempDir& dir)
{
    std::vector<BYTE> bgra(3 * 2 * 4, 0);
    for (int i = 0; i < 6; i++) {
        BYTE* p = &bgra[(size_t)i * 4];
        p[0] = 0;
        p[1] = i == 5 ? 0 : 255;
        p[2] = i == 5 ? 0 : 255;
    }
    std::string path = dir.Path() + "\\made.png";
    FILE* fp = fopen(path.c_str(), "wb");
    if (!fp)
        return std::string();
    qmtest::WritePngRgb(fp, bgra.data(), 3, 2);
    fclose(fp);
    return qmtest::ReadFileBytes(path);
}

TEST(ButtonEditorPictures, IconsComeBackAsTheyWentIn)
{
    // Without alpha: colours and transparent pixels survive the masked icon.
    QXPEditorPicture plain(16, 16);
    plain.Set(0, 0, kRed);
    plain.Set(15, 15, kBlue);
    plain.Set(7, 3, RGB(1, 2, 3));
    CQXPIconHandle icon;
    ASSERT_TRUE(QxpIconFromPicture(plain, icon));
    EXPECT_FALSE(icon.IsAlpha());
    QXPEditorPicture back;
    ASSERT_TRUE(QxpPictureFromIcon(icon, back));
    EXPECT_EQ(plain, back);

    // With alpha: an alpha bitmap with the opacity of each pixel.
    QXPEditorPicture alpha(20, 18, TRUE);
    alpha.Set(1, 1, kRed);
    alpha.Set(2, 1, kBlue, 0x40);
    ASSERT_TRUE(QxpIconFromPicture(alpha, icon));
    ASSERT_TRUE(icon.IsAlpha());
    EXPECT_EQ(20, icon.GetExtent().cx);
    ASSERT_TRUE(QxpPictureFromIcon(icon, back));
    EXPECT_EQ(alpha, back);

    EXPECT_FALSE(QxpPictureFromIcon(CQXPIconHandle(), back));
    EXPECT_FALSE(QxpIconFromPicture(QXPEditorPicture(), icon));
}

// An alpha picture whose clear pixels hide colours, as pictures from other
// programs often do: every clear pixel is the editor's transparent colour,
// so a fill of the clear background reaches all of it and the pick takes
// the transparent swatch's colour.
TEST(ButtonEditorPictures, ClearPixelsAreTransparentWhateverColourTheyHide)
{
    BYTE* pBits = NULL;
    HBITMAP hBitmap = Create32BitDIBSection(NULL, 4, 4, &pBits);
    ASSERT_NE(nullptr, hBitmap);
    DWORD* px = (DWORD*)pBits;
    for (int i = 0; i < 16; i++)
        px[i] = (i % 4) < 2 ? 0x00FFFFFF : 0x00000000; // clear, white or black underneath
    px[0] = 0xFFFF0000;                                  // one opaque red pixel (bottom-left)
    ::GdiFlush();
    QXPEditorPicture picture;
    ASSERT_TRUE(QxpPictureFromBitmap(hBitmap, TRUE, 4, 4, picture));
    ::DeleteObject(hBitmap);
    EXPECT_EQ(kRed, picture.Get(0, 3));
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) {
            if (x == 0 && y == 3)
                continue;
            EXPECT_EQ(kT, picture.Get(x, y)) << x << "," << y;
            EXPECT_EQ(0, picture.GetAlpha(x, y)) << x << "," << y;
        }

    CQXPImageEditorModel model(4, 4);
    model.SetPicture(picture);
    model.SetColor(kBlue);
    model.SetTool(qxpToolFill);
    model.BeginStroke(0, 0);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(x == 0 && y == 3 ? kRed : kBlue, model.GetPicture().Get(x, y)) << x << "," << y;
}

TEST(ButtonEditorPictures, GoodFilesOfEachKindLoadAtThePictureSize)
{
    qmtest::TempDir dir("qxbe");
    // Bitmaps at the top left, the rest transparent.
    QXPEditorPicture picture;
    ASSERT_TRUE(QxpLoadPictureFile(dir.WriteFile("red.bmp", Bmp24(4, 3)).c_str(), 16, 16, picture));
    EXPECT_EQ(16, picture.nWidth);
    EXPECT_EQ(kBlue, picture.Get(0, 0));
    EXPECT_EQ(kRed, picture.Get(3, 2));
    EXPECT_EQ(kT, picture.Get(4, 0));
    EXPECT_EQ(kT, picture.Get(0, 3));

    std::string png = Png3x2(dir);
    ASSERT_FALSE(png.empty());
    ASSERT_TRUE(QxpLoadPictureFile(dir.WriteFile("yellow.PNG", png).c_str(), 16, 16, picture));
    EXPECT_EQ(RGB(255, 255, 0), picture.Get(0, 0));
    EXPECT_EQ(RGB(0, 0, 0), picture.Get(2, 1));
    EXPECT_EQ(kT, picture.Get(3, 0));

    // The bitmap loader goes by the bytes, not by the name.
    ASSERT_TRUE(QxpLoadPictureFile(dir.WriteFile("named.png", Bmp24(2, 2)).c_str(), 16, 16, picture));
    EXPECT_EQ(kBlue, picture.Get(0, 0));

    // An alpha icon keeps its alpha.
    ASSERT_TRUE(QxpLoadPictureFile(dir.WriteFile("green.ico", Ico32()).c_str(), 16, 16, picture));
    EXPECT_TRUE(picture.bAlpha);
    EXPECT_EQ(RGB(0, 0xC0, 0), picture.Get(4, 4));
    EXPECT_EQ(255, picture.GetAlpha(4, 4));
    EXPECT_EQ(0x80, picture.GetAlpha(4, 0));
    EXPECT_EQ(kT, picture.Get(15, 15));

    // The system's loader, scaled to the picture.
    ASSERT_TRUE(QxpLoadPictureFile(dir.WriteFile("dot.gif", Gif1()).c_str(), 16, 16, picture));
    EXPECT_EQ(kRed, picture.Get(0, 0));
    EXPECT_EQ(kRed, picture.Get(15, 15));
}

// Every format the system's loader reads: a whole file loads; one whose
// header or any size it declares does not fit its bytes is refused before
// the loader sees it.
TEST(ButtonEditorPictures, EachFormatIsCheckedBeforeTheLoaderSeesIt)
{
    qmtest::TempDir dir("qxbe");
    const std::string gif = Gif1(), jpg = Jpeg1(), wmf = Wmf16(), emf = Emf16(), cur = Cur32(), dib = Bmp24(4, 3);
    const size_t kEmfBytes = 48, kIcoBytes = 6 + 8, kIcoOffset = 6 + 12;
    const struct {
        const char* name;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"good.gif", gif, true},
        {"good.jpg", jpg, true},
        {"good.wmf", wmf, true},
        {"good.emf", emf, true},
        {"good.cur", cur, true},
        {"good.dib", dib, true},
        {"gif screen of 0", Patched(gif, 6, 0, 2), false},
        {"gif image past the screen", Patched(gif, 13 + 6 + 5, 9, 2), false},
        {"gif colour table past the end", Patched(gif, 10, 0x87, 1), false},
        {"gif block past the end", Patched(gif, 13 + 6 + 11, 0x7F, 1), false},
        {"gif code size 12", Patched(gif, 13 + 6 + 10, 12, 1), false},
        {"gif without a trailer", gif.substr(0, gif.size() - 1), false},
        {"jpeg frame of width 0", Patched(jpg, 2 + 69 + 7, 0, 2), false},
        {"jpeg frame of 9 components", Patched(jpg, 2 + 69 + 9, 9, 1), false},
        {"jpeg segment past the end", Patched(jpg, 2 + 2, 0xFFFF, 2), false},
        {"jpeg scan before a frame", jpg.substr(0, 2 + 69) + jpg.substr(2 + 69 + 13), false},
        {"jpeg cut in its data", jpg.substr(0, jpg.size() - 2), false},
        {"wmf checksum wrong", Patched(wmf, 20, 0x1234, 2), false},
        {"wmf empty frame", Patched(wmf, 10, 0, 2), false},
        {"wmf size past the end", Patched(wmf, 22 + 6, 0x10000), false},
        {"wmf record past the end", Patched(wmf, 22 + 18, 0x7FFFFF), false},
        {"wmf record of no size", Patched(wmf, 22 + 18, 0), false},
        {"wmf cut", wmf.substr(0, wmf.size() - 8), false},
        {"emf header past the end", Patched(emf, 4, 0x7FFFFFF0), false},
        {"emf size past the end", Patched(emf, kEmfBytes, (unsigned long)emf.size() + 4), false},
        {"emf record past the end", Patched(emf, Dword32(emf, 4) + 4, 0x7FFFFFF0), false},
        {"emf empty frame", Patched(emf, 32, 0), false},
        {"emf cut", emf.substr(0, emf.size() - 20), false},
        {"cur image past the end", Patched(cur, kIcoBytes, 0x100000), false},
        {"cur image before the directory", Patched(cur, kIcoOffset, 2), false},
        {"cur image of width 0", Patched(cur, 22 + 4, 0), false},
        {"cur image of 3 bits", Patched(cur, 22 + 14, 3, 2), false},
        {"cur mask cut", Patched(cur.substr(0, cur.size() - 8), kIcoBytes, (unsigned long)cur.size() - 22 - 8), false},
        {"cur no images", Patched(cur, 4, 0, 2), false},
        {"dib pixels past the end", dib.substr(0, dib.size() - 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsWholePictureFile((const BYTE*)c.bytes.data(), c.bytes.size()), c.whole ? TRUE : FALSE);
        QXPEditorPicture picture(16, 16);
        picture.Set(5, 5, kBlue);
        const QXPEditorPicture before = picture;
        // Named by the first word of the case ("gif ...") or the good file's name.
        std::string ext = c.name;
        ext = ext.find('.') != std::string::npos ? ext.substr(ext.find('.') + 1) : ext.substr(0, 3);
        if (ext == "jpe")
            ext = "jpg";
        const std::string path = dir.WriteFile("picture." + ext, c.bytes);
        EXPECT_EQ(QxpLoadPictureFile(path.c_str(), 16, 16, picture), c.whole ? TRUE : FALSE) << path;
        if (!c.whole) {
            EXPECT_EQ(before, picture);
        }
    }
    // What the good ones show.
    QXPEditorPicture picture;
    ASSERT_TRUE(QxpLoadPictureFile(dir.WriteFile("grey.jpg", jpg).c_str(), 16, 16, picture));
    const COLORREF grey = picture.Get(8, 8);
    EXPECT_TRUE(GetRValue(grey) == GetGValue(grey) && GetGValue(grey) == GetBValue(grey) && GetRValue(grey) > 100 &&
                GetRValue(grey) < 156)
        << std::hex << grey;
    // The old-style metafile draws its red. (The enhanced one loads; what
    // Wine's picture object draws of it is not checked here.)
    ASSERT_TRUE(QxpLoadPictureFile(dir.WriteFile("red.wmf", wmf).c_str(), 16, 16, picture));
    EXPECT_EQ(kRed, picture.Get(8, 8));
}

TEST(ButtonEditorPictures, DamagedFilesAreRefusedAndChangeNothing)
{
    qmtest::TempDir dir("qxbe");
    const std::string bmp = Bmp24(16, 16), ico = Ico32(), gif = Gif1(), png = Png3x2(dir);
    ASSERT_FALSE(png.empty());
    const std::string garbage = std::string(300, '\xA5') + "not a picture at all";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"half.bmp", bmp.substr(0, bmp.size() / 2)},
        {"header.bmp", bmp.substr(0, 20)},
        {"garbage.bmp", garbage},
        {"empty.bmp", std::string()},
        {"half.ico", ico.substr(0, ico.size() / 2)},
        {"directory.ico", ico.substr(0, 22)},
        {"garbage.ico", garbage},
        {"half.png", png.substr(0, png.size() / 2)},
        {"signature.png", png.substr(0, 8)},
        {"garbage.png", garbage},
        {"text.png", std::string("hello, world\r\n")},
        {"half.gif", gif.substr(0, gif.size() - 6)},
        {"header.gif", gif.substr(0, 13)},
        {"garbage.gif", garbage},
        {"start.jpg", JpegStart()},
        {"signature.jpg", JpegStart().substr(0, 3)},
        {"garbage.jpg", garbage},
        {"text.jpg", std::string("hello, world\r\n")},
        {"empty.jpg", std::string()},
    };
    QXPEditorPicture before(16, 16);
    before.Set(5, 5, kRed);
    for (const auto& c : cases) {
        QXPEditorPicture picture = before;
        EXPECT_FALSE(QxpLoadPictureFile(dir.WriteFile(c.name, c.bytes).c_str(), 16, 16, picture)) << c.name;
        EXPECT_EQ(before, picture) << c.name;
    }
    QXPEditorPicture picture = before;
    EXPECT_FALSE(QxpLoadPictureFile((dir.Path() + "\\missing.bmp").c_str(), 16, 16, picture));
    EXPECT_FALSE(QxpLoadPictureFile((dir.Path() + "\\missing.gif").c_str(), 16, 16, picture));
    EXPECT_EQ(before, picture);

    // In the editor: a message naming the file, no edit recorded.
    CQXPImageEditorDlg dlg(NULL, FALSE);
    dlg.SetPictureSize(16, 16);
    dlg.GetModel().BeginStroke(5, 5);
    dlg.GetModel().EndStroke();
    const QXPEditorPicture edited = dlg.GetModel().GetPicture();
    qmtest::MessageBoxRecorder boxes;
    std::string damaged = dir.WriteFile("again.png", png.substr(0, png.size() / 2));
    EXPECT_FALSE(dlg.ImportFile(damaged.c_str()));
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::string::npos, boxes.Texts()[0].find(damaged)) << boxes.Texts()[0];
    EXPECT_NE(std::string::npos, boxes.Texts()[0].find("cannot be read")) << boxes.Texts()[0];
    EXPECT_EQ(edited, dlg.GetModel().GetPicture());
    EXPECT_EQ(1, dlg.GetModel().GetUndoCount());
    // A good file is one edit.
    EXPECT_TRUE(dlg.ImportFile(dir.WriteFile("good.bmp", bmp).c_str()));
    EXPECT_EQ(2, dlg.GetModel().GetUndoCount());
    EXPECT_EQ(kRed, dlg.GetModel().GetPicture().Get(5, 5));
    EXPECT_EQ(1u, boxes.Texts().size());
}

} // namespace

namespace {

// Where a window shows pixels of a colour on the screen: their count and
// the box around them, in the window's coordinates, and the window's size.
struct Shown {
    int nCount = 0;
    CRect box{0, 0, 0, 0};
    CSize size{0, 0};
};

Shown ShownIn(HWND hWnd, COLORREF clr)
{
    Shown shown;
    RECT rc;
    std::vector<BYTE> bits;
    if (!::GetWindowRect(hWnd, &rc) || !qmtest::CaptureScreenBits(rc, bits))
        return shown;
    shown.size = CSize(rc.right - rc.left, rc.bottom - rc.top);
    for (int y = 0; y < shown.size.cy; y++)
        for (int x = 0; x < shown.size.cx; x++) {
            const BYTE* p = &bits[((size_t)y * shown.size.cx + x) * 4];
            if (RGB(p[2], p[1], p[0]) != clr)
                continue;
            CRect pixel(x, y, x + 1, y + 1);
            shown.box = shown.nCount++ ? shown.box | pixel : pixel;
        }
    return shown;
}

} // namespace

// The preview shows the picture whole, at real size, with its margin and
// frame, at every button size the editor is opened for: small icons, large
// icons (24 pixels) and 32.
TEST(ButtonEditorDialog, ThePreviewShowsTheWholePictureAtEachSize)
{
    for (int n : {16, 24, 32}) {
        SCOPED_TRACE(n);
        CQXPImageEditorDlg dlg(NULL, FALSE);
        QXPEditorPicture picture(n, n);
        for (int y = 0; y < n; y++)
            for (int x = 0; x < n; x++)
                picture.Set(x, y, kRed);
        dlg.GetModel().SetPicture(picture);
        LPCDLGTEMPLATEA pTemplate = ToolkitResourceManager::Instance()->LoadDialogTemplate(QX_IDD_BUTTON_EDITOR);
        ASSERT_NE(nullptr, pTemplate);
        ASSERT_TRUE(dlg.CreateIndirect(pTemplate, NULL));
        dlg.ShowWindow(SW_SHOWNORMAL);
        CWnd* pPreview = dlg.GetDlgItem(QX_CID_EDITOR_PREVIEW);
        ASSERT_NE(nullptr, pPreview);
        qmtest::PumpUntilStillWindow(dlg.GetSafeHwnd());
        // The canvas shows the picture magnified: only the preview is counted.
        Shown shown = ShownIn(pPreview->GetSafeHwnd(), kRed);
        EXPECT_EQ(n * n, shown.nCount) << "the preview cuts the picture";
        // Its 3-pixel margin and the frame around it are shown whole too.
        EXPECT_GE(shown.box.top, 4) << "the frame above is cut";
        EXPECT_GE(shown.size.cy - shown.box.bottom, 4) << "the frame below is cut";
        dlg.DestroyWindow();
    }
}
