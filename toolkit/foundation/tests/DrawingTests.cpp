// Drawing helpers: gradients, buffered DCs, the memory DC, selectors, text
// and font helpers, right-to-left support, the halftone pattern, the
// splitter tracker and the in-place mouse hook (real windows, real input).
#include <qx/drawing.h>

#include "QxTestSupport.h"

#include <gmock/gmock.h>
#include <qmtest/pump.h>

namespace {

// Keeps only the low three bytes of a 32-bit DIB pixel, so colour comparisons ignore whatever the
// alpha byte holds.
DWORD Rgb(DWORD p) { return p & 0x00FFFFFF; }
// A COLORREF keeps red in its low byte, while a 32-bit DIB pixel keeps blue there. This reorders a
// COLORREF into pixel order so that expected colours can be compared with At: RGB(10, 20, 30)
// becomes 0x000A141E.
DWORD Bgr(COLORREF c) { return (DWORD)GetRValue(c) << 16 | (DWORD)GetGValue(c) << 8 | GetBValue(c); }

// A 32-bit DIB selected into its own memory DC, so GDI calls can draw on it and the test can read
// every pixel back.
class Canvas {
public:
    Canvas(int cx, int cy, DWORD fill = 0x00FFFFFF) : m_cx(cx)
    {
        // MakeDib32 also hands back a pointer to the pixel memory; the fill loop then writes that
        // memory directly, which sets the starting colour with no GDI call.
        m_hbm = qxtest::MakeDib32(cx, cy, &m_bits);
        for (int i = 0; i < cx * cy; ++i)
            m_bits[i] = fill;
        m_hdc = CreateCompatibleDC(NULL);
        // The bitmap that SelectObject replaces is kept, because the destructor has to put it back
        // before the DC and the bitmap can be deleted.
        m_old = SelectObject(m_hdc, m_hbm);
    }
    ~Canvas()
    {
        // A bitmap still selected into a DC cannot be deleted, so it is selected out first, then
        // the DC goes, then the bitmap.
        SelectObject(m_hdc, m_old);
        DeleteDC(m_hdc);
        DeleteObject(m_hbm);
    }
    HDC dc() const { return m_hdc; }
    // Reads pixel (x, y) with row 0 as the top row and the alpha byte removed; the row-by-row
    // gradient expectations below depend on that layout.
    DWORD At(int x, int y) const
    {
        // GDI may batch drawing calls, so the batch is flushed before the pixel memory is read;
        // without this, a read could miss drawing that is still pending.
        GdiFlush();
        return Rgb(m_bits[y * m_cx + x]);
    }
    // Public so tests can seed pixels or check the raw alpha byte, which At removes.
    DWORD* m_bits = NULL;

private:
    int m_cx;
    HBITMAP m_hbm;
    HDC m_hdc;
    HGDIOBJ m_old;
};

// Runs f with the system gradient switched off (band fills) and on.
template <class F>
void WithBothGradientPaths(F f)
{
    // The helper is a singleton, so changing its gradient function pointer affects every later
    // caller. It is restored before the second run, so the second run and every later test see the
    // system function again.
    DrawHelpers* h = DrawHelpers::Instance();
    DrawHelpers::PFNGRADIENTFILL saved = h->m_pfnGradientFill;
    // A null function pointer makes FillGradient take its own band-fill path in place of the
    // system gradient call.
    h->m_pfnGradientFill = NULL;
    f("band fill");
    h->m_pfnGradientFill = saved;
    f("system gradient");
}

void Pump()
{
    qmtest::PumpMessages();
}

} // namespace

TEST(Gradients, PlainFillsEmptyRectanglesAndBandColours)
{
    // Every check in the lambda runs once for each path; SCOPED_TRACE labels a failure with the
    // path it came from.
    WithBothGradientPaths([](const char* path) {
        SCOPED_TRACE(path);
        Canvas c(10, 4, 0x00ABCDEF);
        // A rectangle with zero width: left and right are both 3.
        RECT empty = {3, 3, 3, 4};
        DrawHelpers::Instance()->FillGradient(c.dc(), &empty, RGB(1, 2, 3), RGB(4, 5, 6), TRUE);
        // A null rectangle must be tolerated and draw nothing.
        DrawHelpers::Instance()->FillGradient(c.dc(), NULL, RGB(1, 2, 3), RGB(4, 5, 6), TRUE);
        EXPECT_EQ(0x00ABCDEFu, c.At(3, 3)) << "an empty rectangle draws nothing";

        RECT rc = {0, 0, 10, 4};
        // When the start and end colours are equal, the result must be an exact solid fill:
        // 0x000A141E in DIB order.
        DrawHelpers::Instance()->FillGradient(c.dc(), &rc, RGB(10, 20, 30), RGB(10, 20, 30), TRUE);
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(0x000A141Eu, c.At(x, 2)) << "one colour: a plain fill";

        // TRUE selects a left-to-right gradient. Only the red channel rises (0 to 200), so its
        // byte, at bits 16 to 23 of the pixel, is what the loop below compares.
        DrawHelpers::Instance()->FillGradient(c.dc(), &rc, RGB(0, 0, 0), RGB(200, 100, 0), TRUE);
        EXPECT_EQ(0u, c.At(0, 0));
        // Left to right, rising; the last column close to the end colour.
        for (int x = 1; x < 10; ++x)
            EXPECT_GE((c.At(x, 1) >> 16) & 0xFF, (c.At(x - 1, 1) >> 16) & 0xFF);
        // With 10 columns, the last one is expected within 20 of 180 (roughly 9/10 of 200), which
        // allows for the different rounding of the two paths.
        EXPECT_NEAR(180, (int)((c.At(9, 1) >> 16) & 0xFF), 20);
        EXPECT_EQ(c.At(5, 0), c.At(5, 3)) << "columns are uniform";
    });

    // The band fill's exact colours.
    DrawHelpers* h = DrawHelpers::Instance();
    // The exact band colours below hold only for the band path, so the system gradient is switched
    // off here and switched back on at the end.
    DrawHelpers::PFNGRADIENTFILL saved = h->m_pfnGradientFill;
    h->m_pfnGradientFill = NULL;
    Canvas c(4, 8);
    RECT rc = {0, 0, 4, 8};
    // FALSE gives a top-to-bottom gradient over 8 rows.
    h->FillGradient(c.dc(), &rc, RGB(0, 0, 0), RGB(160, 80, 240), FALSE);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(Bgr(BlendColors(RGB(0, 0, 0), RGB(160, 80, 240), 1.0 - y / 8.0)), c.At(2, y)) << y;
    h->m_pfnGradientFill = saved;
}

// Drawing the same gradient clipped must give exactly the pixels of the unclipped one inside the
// clip, so the colours are worked out from the whole rectangle and do not start again at the clip
// edge.
TEST(Gradients, ClippedGradientShowsThePartOfTheWhole)
{
    WithBothGradientPaths([](const char* path) {
        SCOPED_TRACE(path);
        RECT rc = {0, 0, 20, 2};
        // The half canvas starts black, so any pixel the clipped fill should not touch stays 0.
        Canvas full(20, 2), half(20, 2, 0x00000000);
        DrawHelpers::Instance()->FillGradient(full.dc(), &rc, RGB(255, 0, 0), RGB(0, 0, 255), TRUE);
        RECT clip = {10, 0, 20, 2};
        DrawHelpers::Instance()->FillGradientClipped(half.dc(), &rc, RGB(255, 0, 0), RGB(0, 0, 255), TRUE, &clip);
        for (int x = 0; x < 20; ++x) {
            if (x < 10)
                EXPECT_EQ(0u, half.At(x, 0)) << x;
            else
                EXPECT_EQ(full.At(x, 0), half.At(x, 0)) << x;
        }
        // A clip rectangle lying wholly outside the canvas and the gradient must draw nothing at
        // all.
        RECT away = {30, 0, 40, 2};
        Canvas none(20, 2, 0x00000000);
        DrawHelpers::Instance()->FillGradientClipped(none.dc(), &rc, RGB(255, 0, 0), RGB(0, 0, 255), TRUE, &away);
        EXPECT_EQ(0u, none.At(19, 1));
    });
}

// A factor other than 0.5 splits the gradient into two halves that meet at a middle colour: here
// 0.25 of the way from black to grey 200.
TEST(Gradients, GradientValueWithAFactorMeetsInTheMiddle)
{
    DrawHelpers* h = DrawHelpers::Instance();
    DrawHelpers::PFNGRADIENTFILL saved = h->m_pfnGradientFill;
    h->m_pfnGradientFill = NULL;
    GradientColorValue value;
    // Start black, end grey 200, factor 0.25.
    value.Set(RGB(0, 0, 0), RGB(200, 200, 200), 0.25f);
    Canvas c(2, 10);
    RECT rc = {0, 0, 2, 10};
    // The band path is forced, because the expected values below follow the band arithmetic
    // exactly.
    h->FillGradientValue(c.dc(), &rc, value, FALSE);
    COLORREF middle = BlendColors(RGB(0, 0, 0), RGB(200, 200, 200), 0.25);
    EXPECT_EQ(0u, c.At(0, 0));
    // Across 10 rows, the second half starts at row 5 with the middle colour.
    EXPECT_EQ(Bgr(middle), c.At(0, 5)) << "the second half starts at the middle colour";
    // Row 9 is the last of the second half's 5 rows, so its expected weight is 1 - 4/5 = 0.2
    // between the middle colour and the end colour.
    EXPECT_EQ(Bgr(BlendColors(middle, RGB(200, 200, 200), 1.0 - 4 / 5.0)), c.At(0, 9));
    // The system function is restored here, so the comparison below runs on the system path.
    h->m_pfnGradientFill = saved;

    // With a factor of 0.5 the two halves must add up to a plain gradient, pixel for pixel.
    value.Set(RGB(0, 0, 0), RGB(200, 200, 200), 0.5f);
    Canvas one(2, 10), direct(2, 10);
    h->FillGradientValue(one.dc(), &rc, value, FALSE);
    h->FillGradient(direct.dc(), &rc, RGB(0, 0, 0), RGB(200, 200, 200), FALSE);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(direct.At(1, y), one.At(1, y)) << y;
}

// The pairs array lists two points, (0, 0) and (1, 0), as one pair, and the count is 1.
TEST(Gradients, BlurPairs)
{
    Canvas c(2, 1);
    c.m_bits[0] = 0x00000000;
    c.m_bits[1] = 0x00C8C8C8;
    const int pairs[] = {0, 0, 1, 0};
    DrawHelpers::Instance()->BlurPixelPairs(c.dc(), pairs, 1);
    // The first point of the pair takes the average of the two: (0 + 200) / 2 = 100, or 0x64 in
    // each channel.
    EXPECT_EQ(0x00646464u, c.At(0, 0));
    // The second point keeps its own value.
    EXPECT_EQ(0x00C8C8C8u, c.At(1, 0));
}

// A buffered DC collects drawing off-screen and copies it to the target only when it is destroyed,
// and then only over its own rectangle.
TEST(BufferedDCs, CopyBackOnlyTheirRectangle)
{
    Canvas target(40, 40, 0x00111111);
    {
        RECT rc = {10, 10, 30, 30};
        BufferedDC buf(target.dc(), rc);
        ASSERT_TRUE(buf.GetSafeHdc() != NULL);
        RECT all = {0, 0, 40, 40};
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
        // The fill covers the whole 40x40 area, yet only the 10..30 square may reach the target.
        FillRect(buf, &all, b);
        DeleteObject(b);
        EXPECT_EQ(0x00111111u, target.At(15, 15)) << "nothing reaches the target before the end";
    }
    // The right and bottom edges are exclusive: 29 is inside, and 30 and 9 are outside.
    EXPECT_EQ(0x000000FFu, target.At(10, 10));
    EXPECT_EQ(0x000000FFu, target.At(29, 29));
    EXPECT_EQ(0x00111111u, target.At(9, 10));
    EXPECT_EQ(0x00111111u, target.At(30, 29));
    EXPECT_EQ(0x00111111u, target.At(20, 5));

    {
        RECT rc = {0, 0, 5, 5};
        BufferedDC buf(target.dc(), rc);
        PatBlt(buf, 0, 0, 5, 5, WHITENESS);
        // Discard drops the buffer, so destruction copies nothing back.
        buf.Discard();
    }
    EXPECT_EQ(0x00111111u, target.At(2, 2)) << "discarded";

    {
        RECT paint = {5, 5, 8, 8};
        PaintBufferDC buf(target.dc(), paint);
        // The PatBlt covers 40x40, but the paint rectangle limits the copy-back to 5..8, so pixel
        // 8 stays untouched.
        PatBlt(buf, 0, 0, 40, 40, BLACKNESS); // clipped to the paint rectangle
    }
    EXPECT_EQ(0u, target.At(6, 6));
    EXPECT_EQ(0x00111111u, target.At(4, 4));
    EXPECT_EQ(0x00111111u, target.At(8, 8));
}

// A memory DC uses its rectangle's top-left corner as its origin and is filled with the background
// gradient before any drawing.
TEST(BufferedDCs, MemoryDCCoversItsRectangleFromItsCorner)
{
    Canvas target(30, 30, 0x00222222);
    {
        RECT rc = {5, 5, 15, 15};
        GradientColorValue bk(RGB(0, 255, 0));
        CQXMemDC mem(target.dc(), rc, bk);
        ASSERT_TRUE(mem.IsValid());
        // (0, 0) in the memory DC lands on (5, 5) in the target.
        SetPixel(mem, 0, 0, RGB(255, 0, 0)); // the rectangle's corner
    }
    EXPECT_EQ(0x00FF0000u, target.At(5, 5));
    EXPECT_EQ(0x0000FF00u, target.At(14, 14)) << "started with the background gradient";
    // (15, 15) lies just outside the exclusive right and bottom edges.
    EXPECT_EQ(0x00222222u, target.At(15, 15));
    {
        // With no rectangle given, the DC's clip box is used: the whole 30x30 canvas.
        CQXMemDC mem(target.dc()); // empty rectangle: the clip box
        EXPECT_EQ(30, mem.GetRect().right);
        // FromDC copies the target's current pixels in first, so the pixels that are not drawn are
        // written back unchanged.
        mem.FromDC();
        SetPixel(mem, 29, 29, RGB(0, 0, 255));
    }
    EXPECT_EQ(0x000000FFu, target.At(29, 29));
    EXPECT_EQ(0x00FF0000u, target.At(5, 5)) << "FromDC kept what was there";
    {
        CQXMemDC mem(target.dc());
        PatBlt(mem, 0, 0, 30, 30, WHITENESS);
        mem.Discard();
    }
    EXPECT_EQ(0x00222222u, target.At(1, 1));
    // A null target DC gives an object that reports itself invalid.
    CQXMemDC none(NULL);
    EXPECT_FALSE(none.IsValid());
}

TEST(BufferedDCs, ScreenCaptureCopiesTheRectangleAndWritesBackUnlessCleared)
{
    Canvas source(30, 20, 0x00222222);
    for (int x = 0; x < 30; ++x)
        SetPixel(source.dc(), x, 12, RGB(0, 0, 200)); // a blue row
    const RECT rc = {4, 10, 24, 16};
    {
        // Captured, changed and written back over the rectangle.
        ScreenCaptureDC capture(source.dc(), rc);
        ASSERT_TRUE(capture.IsValid());
        // The capture is as large as the rectangle: 24 - 4 = 20 wide and 16 - 10 = 6 high.
        EXPECT_EQ(20, capture.Width());
        EXPECT_EQ(6, capture.Height());
        ASSERT_TRUE(capture.Capture());
        ::GdiFlush();
        // Bottom-up rows: the blue source row 12 is bitmap row 2 from the top.
        EXPECT_EQ(0x000000C8u, Rgb(capture.GetBits()[(6 - 1 - 2) * 20 + 5]));
        // Index (6 - 1 - 0) * 20 = 100 is column 0 of the rectangle's top row, which shows the
        // grey background.
        EXPECT_EQ(0x00222222u, Rgb(capture.GetBits()[(6 - 1 - 0) * 20]));
        // Drawing uses coordinates relative to the rectangle, so (0, 0) is written back to (4,
        // 10).
        SetPixel(capture, 0, 0, RGB(255, 0, 0)); // the rectangle's corner
    }
    EXPECT_EQ(0x00FF0000u, source.At(4, 10));
    EXPECT_EQ(0x000000C8u, source.At(10, 12)) << "the captured pixels went back unchanged";
    EXPECT_EQ(0x00222222u, source.At(3, 10)) << "nothing outside the rectangle";
    {
        // The write-back cleared: the source keeps what it shows.
        ScreenCaptureDC capture(source.dc(), rc);
        // With write-back off, destruction leaves the source as it is, so the WHITENESS fill never
        // reaches it.
        capture.SetWriteBack(FALSE);
        PatBlt(capture, 0, 0, 20, 6, WHITENESS);
    }
    EXPECT_EQ(0x00FF0000u, source.At(4, 10));
    HBITMAP hTaken = NULL;
    {
        // A bitmap taken by the caller outlives the DC and is not written back.
        ScreenCaptureDC capture(source.dc(), rc);
        capture.Capture();
        PatBlt(capture, 0, 0, 20, 6, BLACKNESS);
        // DetachBitmap hands the bitmap to the caller: the DC's bits pointer becomes null, nothing
        // is written back, and the caller must delete the bitmap.
        hTaken = capture.DetachBitmap();
        EXPECT_EQ(nullptr, capture.GetBits());
    }
    ASSERT_TRUE(hTaken != NULL);
    BITMAP bm = {};
    ASSERT_TRUE(GetObject(hTaken, sizeof(bm), &bm));
    EXPECT_EQ(20, bm.bmWidth);
    EXPECT_EQ(6, bm.bmHeight);
    EXPECT_EQ(0x00FF0000u, source.At(4, 10));
    DeleteObject(hTaken);
    // Nothing to copy: no source or an empty rectangle.
    EXPECT_FALSE(ScreenCaptureDC(NULL, rc).IsValid());
    // A zero-width rectangle (left equals right) gives an invalid capture whose Capture call
    // fails.
    ScreenCaptureDC empty(source.dc(), RECT{5, 5, 5, 9});
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.Capture());
}

TEST(Selectors, RestoreWhatTheyReplaced)
{
    Canvas c(4, 4);
    // The original pen, brush, font and text colour are recorded so the checks after the block can
    // show each selector put back what it replaced.
    HGDIOBJ pen0 = GetCurrentObject(c.dc(), OBJ_PEN), brush0 = GetCurrentObject(c.dc(), OBJ_BRUSH),
            font0 = GetCurrentObject(c.dc(), OBJ_FONT);
    HFONT f1 = (HFONT)GetStockObject(ANSI_FIXED_FONT), f2 = (HFONT)GetStockObject(ANSI_VAR_FONT);
    COLORREF text0 = GetTextColor(c.dc());
    {
        PenSelector pen(c.dc(), RGB(1, 2, 3));
        BrushSelector brush(c.dc(), RGB(4, 5, 6));
        FontSelector font(c.dc(), f1, RGB(7, 8, 9));
        // SetFont swaps the font while the original font is still the one to restore.
        font.SetFont(f2);
        EXPECT_NE(pen0, GetCurrentObject(c.dc(), OBJ_PEN));
        EXPECT_EQ((HGDIOBJ)f2, GetCurrentObject(c.dc(), OBJ_FONT));
        EXPECT_EQ(RGB(7, 8, 9), GetTextColor(c.dc()));
        // Declared last, so it is destroyed first; the brush selector then restores the original
        // brush under it.
        GdiObjectSelector sel(c.dc(), GetStockObject(NULL_BRUSH));
        EXPECT_EQ(GetStockObject(NULL_BRUSH), GetCurrentObject(c.dc(), OBJ_BRUSH));
    }
    EXPECT_EQ(pen0, GetCurrentObject(c.dc(), OBJ_PEN));
    EXPECT_EQ(brush0, GetCurrentObject(c.dc(), OBJ_BRUSH));
    EXPECT_EQ(font0, GetCurrentObject(c.dc(), OBJ_FONT));
    EXPECT_EQ(text0, GetTextColor(c.dc()));

    HBITMAP hbm = qxtest::MakeDib32(2, 2, NULL);
    {
        // A memory DC with the bitmap selected into it. Its destructor has to select the bitmap
        // out again, or the DeleteObject below would fail.
        GdiObjectDC mem(c.dc(), hbm);
        EXPECT_EQ((HGDIOBJ)hbm, GetCurrentObject(mem, OBJ_BITMAP));
    }
    // DeleteObject fails for a bitmap still selected into a DC, so success shows it was released.
    EXPECT_TRUE(DeleteObject(hbm)) << "the bitmap was selected out again";
}

TEST(Patterns, PatternRectAlternatesTwoColoursAndRestoresTheDC)
{
    Canvas c(16, 16, 0x00010203);
    CDC dc;
    // The CDC only borrows the canvas's DC and is detached at the end, so its destructor does not
    // delete a DC the Canvas owns.
    dc.Attach(c.dc());
    // Text and background colours are set first so the checks can show DrawPatternRect puts them
    // back after drawing with them.
    SetTextColor(c.dc(), RGB(9, 9, 9));
    SetBkColor(c.dc(), RGB(8, 8, 8));
    DrawPatternRect(&dc, CRect(2, 2, 12, 12));
    const COLORREF face = ToolkitColorManager::Instance()->GetColor(COLOR_BTNFACE);
    const COLORREF light = ToolkitColorManager::Instance()->GetColor(COLOR_BTNHIGHLIGHT);
    const DWORD a = c.At(4, 4), b = c.At(5, 4);
    // Neighbouring pixels must hold the two system colours in either order, and the diagonal
    // neighbour repeats the first: a checkerboard.
    EXPECT_TRUE((a == Bgr(face) && b == Bgr(light)) || (a == Bgr(light) && b == Bgr(face)));
    EXPECT_EQ(a, c.At(5, 5));
    EXPECT_EQ(0x00010203u, c.At(1, 1)) << "nothing outside the rectangle";
    EXPECT_EQ(RGB(9, 9, 9), GetTextColor(c.dc()));
    EXPECT_EQ(RGB(8, 8, 8), GetBkColor(c.dc()));
    dc.Detach();
}

TEST(Shapes, TrianglesOpaqueRectsCornersAndAnimation)
{
    Canvas c(10, 10);
    // The triangle covers the upper-left half, so (1, 1) is inside and (9, 9) is outside.
    DrawFilledTriangle(c.dc(), POINT{0, 0}, POINT{9, 0}, POINT{0, 9}, RGB(255, 0, 0));
    EXPECT_EQ(0x00FF0000u, c.At(1, 1));
    EXPECT_EQ(0x00FFFFFFu, c.At(9, 9));

    Canvas a(4, 4, 0x00102030);
    RECT rc = {1, 1, 3, 3};
    MakeRectOpaque(a.dc(), &rc);
    GdiFlush();
    // The raw pixel is read, because At removes the alpha byte: inside the rectangle the alpha is
    // set to 0xFF and the colour is kept.
    EXPECT_EQ(0xFF102030u, a.m_bits[1 * 4 + 1]);
    EXPECT_EQ(0x00102030u, a.m_bits[0]);

    Canvas e(4, 4, 0);
    RECT all = {0, 0, 4, 4};
    // The corner pixels are taken out of the DC's clip region, so the following WHITENESS fill
    // cannot reach them.
    ExcludeRectCorners(e.dc(), &all);
    PatBlt(e.dc(), 0, 0, 4, 4, WHITENESS);
    EXPECT_EQ(0u, e.At(0, 0));
    EXPECT_EQ(0u, e.At(3, 3));
    EXPECT_EQ(0x00FFFFFFu, e.At(1, 0));

    Canvas src(4, 4, 0x00445566), dst(4, 4, 0);
    DWORD start = GetTickCount();
    // Zero steps with a 100000 ms delay must return at once and still draw the final picture.
    AnimateStretch(dst.dc(), all, src.dc(), all, 0, 100000);
    EXPECT_LT(GetTickCount() - start, 5000u) << "zero steps return at once";
    EXPECT_EQ(0x00445566u, dst.At(3, 3)) << "with the final picture drawn";
    Canvas dst2(4, 4, 0);
    // Three steps with no delay finish quickly and also leave the final picture.
    AnimateStretch(dst2.dc(), all, src.dc(), all, 3, 0);
    EXPECT_EQ(0x00445566u, dst2.At(3, 3));
    EXPECT_TRUE(StretchBltDC(dst2.dc(), 0, 0, 2, 2, src.dc(), 0, 0, 4, 4));
}

TEST(Text, AcceleratorsAreStripped)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"&File", "File"}, {"&&", "&"}, {"Save &As", "Save As"}, {"trailing&", "trailing"}, {"A && B", "A & B"}, {"&&&x", "&x"}, {"", ""}, {"plain", "plain"}};
    for (const Case& c : cases) {
        CString s(c.in);
        StripAccelerator(s);
        EXPECT_STREQ(c.out, s) << c.in;
        char buf[32];
        strcpy(buf, c.in);
        StripAccelerator(buf);
        EXPECT_STREQ(c.out, buf) << c.in;
    }
    // The test passes only if both calls return, one with a null pointer and one with the all-ones
    // pointer value.
    StripAccelerator((LPSTR)NULL);
    StripAccelerator((LPSTR)(INT_PTR)-1);
}

TEST(Text, FontsFacesAndMnemonics)
{
    // A face the system has: the first family it lists.
    std::string first;
    LOGFONTA all = {};
    all.lfCharSet = DEFAULT_CHARSET;
    HDC screen = GetDC(NULL);
    // The callback copies the first family's face into the string passed through lParam and
    // returns 0, which stops the enumeration after that family.
    EnumFontFamiliesExA(
        screen, &all,
        [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM l) -> int {
            *reinterpret_cast<std::string*>(l) = lf->lfFaceName;
            return 0;
        },
        (LPARAM)&first, 0);
    ReleaseDC(NULL, screen);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(IsFontInstalled(first.c_str())) << first;
    std::string upper = first;
    for (char& ch : upper)
        ch = (char)toupper((unsigned char)ch);
    // The same face in upper case must still be found.
    EXPECT_TRUE(IsFontInstalled(upper.c_str())) << "faces compare without case";
    EXPECT_FALSE(IsFontInstalled("No Such Face Qx 1234"));
    EXPECT_FALSE(IsFontInstalled(""));
    CString face = DefaultGuiFontFace(FALSE);
    EXPECT_FALSE(face.IsEmpty());
    // Checked only where Tahoma is installed, so the test does not depend on the system's fonts.
    if (IsFontInstalled("Tahoma")) {
        EXPECT_STREQ("Tahoma", DefaultGuiFontFace(TRUE));
    }

    EXPECT_TRUE(MatchesMnemonicKey('a', 'A'));
    EXPECT_TRUE(MatchesMnemonicKey('A', 'A'));
    EXPECT_TRUE(MatchesMnemonicKey('1', '1'));
    EXPECT_FALSE(MatchesMnemonicKey('b', 'A'));
    // VK_F1 stands for a key with no character, so it never matches a mnemonic.
    EXPECT_FALSE(MatchesMnemonicKey('a', VK_F1)) << "a key without a character";
}

namespace {

// The pitch of a face as the system reports it for a font of that face.
bool IsFixedPitchFace(const CString& face)
{
    LOGFONTA lf = {};
    // A negative height asks for a character height of 13 units, not a cell height.
    lf.lfHeight = -13;
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    HFONT hFont = CreateFontIndirectA(&lf);
    HDC hdc = GetDC(NULL);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    TEXTMETRICA tm = {};
    GetTextMetricsA(hdc, &tm);
    char szUsed[LF_FACESIZE] = "";
    // The face GDI actually chose is read back; if the mapper put in a different face, the name
    // comparison below fails.
    GetTextFaceA(hdc, sizeof(szUsed), szUsed);
    SelectObject(hdc, hOld);
    ReleaseDC(NULL, hdc);
    DeleteObject(hFont);
    // TMPF_FIXED_PITCH set means variable pitch (the name is the wrong way round).
    return lstrcmpiA(szUsed, face) == 0 && !(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);
}

} // namespace

// Code is drawn with a fixed-pitch face: a missing one (Wine has no
// "Courier New") gives way to an installed fixed-pitch face; an installed
// one is kept, also when it is proportional (the user chose it).
TEST(Fonts, FixedPitchFaceFallsBackToAnInstalledOne)
{
    // An unknown face must fall back to a fixed-pitch face that is installed.
    CString fallback = FixedPitchFontFace("No Such Face Qx 1234");
    ASSERT_FALSE(fallback.IsEmpty());
    EXPECT_TRUE(IsFontInstalled(fallback)) << (LPCSTR)fallback;
    EXPECT_TRUE(IsFixedPitchFace(fallback)) << (LPCSTR)fallback << " draws proportionally";
    // A null face gets the same fallback.
    EXPECT_STREQ(fallback, FixedPitchFontFace(NULL));
    if (!IsFontInstalled("Courier New"))
        EXPECT_STREQ(fallback, FixedPitchFontFace("Courier New"));
    if (IsFontInstalled("Tahoma"))
        EXPECT_STREQ("Tahoma", FixedPitchFontFace("Tahoma")) << "an installed face is the user's choice";
    // Passing the fallback back in returns it unchanged, so repeated calls give the same face.
    EXPECT_STREQ(fallback, FixedPitchFontFace(fallback)) << "the fallback is stable";
}

TEST(Windows, RectanglesLayoutsAndClasses)
{
    // A null handle and a bogus handle both give an empty rectangle.
    EXPECT_TRUE(RectIsNull(GetWindowRectOf((HWND)NULL)));
    EXPECT_TRUE(RectIsNull(GetClientRectOf((HWND)(INT_PTR)0x12345)));
    RECT r = {1, 1, 1, 1};
    // A null window still overwrites the rectangle passed in with an empty one.
    GetWindowRectOfHwnd(&r, NULL);
    EXPECT_TRUE(RectIsNull(r));

    ASSERT_TRUE(RegisterToolkitWndClass("QxTestToolkitClass", CS_DBLCLKS));
    EXPECT_TRUE(RegisterToolkitWndClass("QxTestToolkitClass", CS_DBLCLKS)) << "twice is fine";
    HWND ltr = CreateWindowExA(0, "QxTestToolkitClass", "", WS_POPUP, 100, 50, 200, 100, NULL, NULL,
                               GetModuleHandleA(NULL), NULL);
    // Same position and size as the left-to-right window, but mirrored, so the two conversions can
    // be compared.
    HWND rtl = CreateWindowExA(WS_EX_LAYOUTRTL, "QxTestToolkitClass", "", WS_POPUP, 100, 50, 200, 100, NULL, NULL,
                               GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(ltr && rtl);
    RECT wr = GetWindowRectOf(ltr);
    EXPECT_EQ(200, wr.right - wr.left);
    EXPECT_EQ(100, GetClientRectOf(ltr).bottom);
    POINT pt = {110, 60};
    // The windows sit at (100, 50), so the screen point (110, 60) becomes (10, 10). In the
    // mirrored window, x is measured from the right edge: 200 - 10 = 190.
    POINT a = ScreenToWindowPoint(ltr, pt), b = ScreenToWindowPoint(rtl, pt);
    EXPECT_EQ(10, a.x);
    EXPECT_EQ(10, a.y);
    EXPECT_EQ(190, b.x) << "measured from the right edge";
    UINT key = VK_LEFT;
    AdjustArrowKeyForRTL(ltr, key);
    EXPECT_EQ((UINT)VK_LEFT, key);
    // The left arrow becomes the right arrow only for the mirrored window; the left-to-right
    // window left the key as it was.
    AdjustArrowKeyForRTL(rtl, key);
    EXPECT_EQ((UINT)VK_RIGHT, key);
    key = VK_UP;
    // Up and down are never mirrored.
    MirrorKeyForRtl(rtl, key);
    EXPECT_EQ((UINT)VK_UP, key);
    DestroyWindow(ltr);
    DestroyWindow(rtl);

    Canvas c(2, 2);
    EXPECT_FALSE(IsLayoutRTL(c.dc()));
    SetDCLayout(c.dc(), LAYOUT_RTL);
    EXPECT_TRUE(IsLayoutRTL(c.dc()));
    EXPECT_FALSE(IsLayoutRTL(NULL));
}

TEST(Windows, MaskedBitmapMakesAnIcon)
{
    HBITMAP hbm = qxtest::MakeDib32(3, 2, NULL);
    Canvas tmp(1, 1);
    // The canvas serves only for its DC: hbm is selected in for drawing and selected out again, so
    // MaskedBitmap gets a bitmap that no DC holds.
    HGDIOBJ old = SelectObject(tmp.dc(), hbm);
    PatBlt(tmp.dc(), 0, 0, 3, 2, BLACKNESS);
    // Magenta is placed at the top-left corner, and that colour becomes the transparent key; (2,
    // 1) gets the same colour to show that every pixel of the key colour turns transparent.
    SetPixel(tmp.dc(), 0, 0, RGB(255, 0, 255));
    SetPixel(tmp.dc(), 2, 1, RGB(255, 0, 255));
    SetPixel(tmp.dc(), 1, 1, RGB(0, 0, 200));
    SelectObject(tmp.dc(), old);
    MaskedBitmap mb(hbm);
    HICON icon = mb.CreateIcon();
    ASSERT_TRUE(icon != NULL);
    Canvas c(3, 2, 0x00FFFFFF);
    DrawIconEx(c.dc(), 0, 0, icon, 3, 2, 0, NULL, DI_NORMAL);
    EXPECT_EQ(0x00FFFFFFu, c.At(0, 0)) << "the top-left colour is transparent";
    EXPECT_EQ(0x00FFFFFFu, c.At(2, 1));
    EXPECT_EQ(0x000000C8u, c.At(1, 1));
    DestroyIcon(icon);
    DeleteObject(hbm);
    // A MaskedBitmap with no bitmap must give a null icon.
    EXPECT_EQ(nullptr, MaskedBitmap().CreateIcon());
}

// ---------------------------------------------------------------------------
// Modal and input-driven helpers on real windows.

TEST(Interactive, SplitterTrackerFollowsTheMouseWithinItsLimits)
{
    ASSERT_TRUE(RegisterToolkitWndClass("QxTestTrackOwner", 0));
    // WS_POPUP at (0, 0) with no border, so client and screen coordinates are the same.
    HWND owner = CreateWindowExA(0, "QxTestTrackOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL,
                                 GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(owner != NULL);
    Pump();
    struct Case {
        const char* name;
        int moveTo;      // client x of the mouse move
        // The end message decides the outcome: the button release accepts the move, and Escape
        // cancels it.
        UINT endMessage; // WM_LBUTTONUP accepts, Escape cancels
        BOOL accepted;
        int expectLeft;
    } cases[] = {{"accepted move", 120, WM_LBUTTONUP, TRUE, 120},
                 {"clamped to the maximum", 290, WM_LBUTTONUP, TRUE, 200},
                 {"clamped to the minimum", 2, WM_LBUTTONUP, TRUE, 20},
                 {"escape cancels", 120, WM_KEYDOWN, FALSE, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT rc = {50, 10, 54, 190};
        // The left edge may move from 20 to 200: the right limit of 204 minus the splitter's width
        // of 4.
        RECT limits = {20, 0, 204, 200}; // left edge from 20 to 200
        POINT start = {50, 100};         // screen = client for the window at 0, 0
        // The messages are posted before Track starts, so its modal loop finds them waiting in the
        // queue.
        PostMessageA(owner, WM_MOUSEMOVE, 0, MAKELPARAM(c.moveTo, 100));
        if (c.endMessage == WM_KEYDOWN)
            PostMessageA(owner, WM_KEYDOWN, VK_ESCAPE, 0);
        else
            PostMessageA(owner, WM_LBUTTONUP, 0, MAKELPARAM(c.moveTo, 100));
        SplitterTracker tracker(owner);
        // Escape makes Track return FALSE and puts the rectangle back at its start (left 50).
        // Moves to 290 and to 2 are clamped to 200 and 20.
        EXPECT_EQ(c.accepted, tracker.Track(limits, rc, start, TRUE));
        EXPECT_EQ(c.expectLeft, rc.left);
        EXPECT_EQ(4, rc.right - rc.left);
        EXPECT_EQ(nullptr, GetCapture()) << "the capture is released";
    }
    DestroyWindow(owner);
}

namespace {
// Button presses that reach the counting windows; with the hook active, a swallowed press never
// arrives.
int g_clicks = 0;
// Button releases seen by the test's windows: a click has been handled once
// its release arrives (the hook swallows only the press).
int g_releases = 0;
LRESULT CALLBACK CountClicks(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_LBUTTONDOWN)
        ++g_clicks;
    if (m == WM_LBUTTONUP)
        ++g_releases;
    return DefWindowProcA(h, m, w, l);
}
// The EDIT class's own procedure, saved so the subclass can pass every message on.
WNDPROC g_pfnEditProc = NULL;
// The edit is subclassed only to count releases, since its procedure is the system's and not
// CountClicks.
LRESULT CALLBACK CountEditReleases(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_LBUTTONUP)
        ++g_releases;
    return CallWindowProcA(g_pfnEditProc, h, m, w, l);
}
} // namespace

TEST(Interactive, MouseHookMovesFocusOnClicksOutsideTheTarget)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountClicks;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "QxTestClickCounter";
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, "QxTestClickCounter", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, NULL, NULL,
                                 GetModuleHandleA(NULL), NULL);
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 24, frame, NULL, NULL,
                                NULL);
    HWND other = CreateWindowExA(0, "QxTestClickCounter", "", WS_CHILD | WS_VISIBLE, 150, 100, 100, 60, frame, NULL,
                                 NULL, NULL);
    ASSERT_TRUE(frame && edit && other);
    g_pfnEditProc = (WNDPROC)SetWindowLongPtrA(edit, GWLP_WNDPROC, (LONG_PTR)CountEditReleases);
    SetForegroundWindow(frame);
    SetFocus(edit);
    Pump();

    // Sends a real press and release at a screen point, then pumps until a release is seen or 5000
    // ms pass; it returns whether the release arrived.
    auto click = [](int x, int y) {
        SetCursorPos(x, y);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        int nReleases = g_releases;
        SendInput(2, in, sizeof(INPUT));
        return qmtest::PumpUntil([&] { return g_releases > nReleases; }, 5000);
    };

    g_clicks = 0;
    // Frame origin (100, 100) plus (200, 130) falls inside the child other, which spans 150..250
    // by 100..160.
    click(100 + 200, 100 + 130);
    // A first click without the hook shows whether the display delivers synthesized input at all.
    int clicksWithoutHook = g_clicks;
    if (clicksWithoutHook == 0)
        GTEST_SKIP() << "platform limit: the display does not deliver synthesized clicks";

    SetFocus(edit);
    // From here on, a press outside the edit is swallowed and the focus moves to the edit's
    // parent.
    SetMouseHookTarget(edit);
    EXPECT_TRUE(IsMouseHookActive());
    g_clicks = 0;
    EXPECT_TRUE(click(100 + 200, 100 + 130));
    EXPECT_EQ(0, g_clicks) << "the click outside the target is swallowed";
    EXPECT_EQ(frame, GetFocus()) << "the focus went to the target's parent";

    SetFocus(edit);
    // (20, 20) lies inside the edit, which spans 10..110 by 10..34, so the click goes through and
    // the edit keeps the focus.
    EXPECT_TRUE(click(100 + 20, 100 + 20)); // inside the target
    EXPECT_EQ(edit, GetFocus());

    // A null target turns the hook off, so the next click counts again.
    SetMouseHookTarget(NULL);
    EXPECT_FALSE(IsMouseHookActive());
    g_clicks = 0;
    EXPECT_TRUE(click(100 + 200, 100 + 130));
    EXPECT_EQ(1, g_clicks);
    DestroyWindow(frame);
}

TEST(Interactive, TopLevelActivity)
{
    HWND top = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, NULL, NULL, NULL, NULL);
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, NULL, NULL, NULL);
    SetForegroundWindow(top);
    Pump();
    // Some displays give no foreground window; the activity checks would then fail for reasons
    // outside the helpers.
    if (GetForegroundWindow() != top)
        GTEST_SKIP() << "platform limit: no foreground window on this display";
    // A child counts as active when its top-level window is the foreground window.
    EXPECT_TRUE(IsTopLevelActive(child));
    EXPECT_TRUE(IsTopLevelActive(top));
    EXPECT_FALSE(IsTopLevelActive(NULL));
    // The window sits at (0, 0), so client x equals screen x.
    POINT pt = CursorPosInClient(top);
    POINT screen;
    GetCursorPos(&screen);
    EXPECT_EQ(screen.x, pt.x);
    DestroyWindow(top);
}
