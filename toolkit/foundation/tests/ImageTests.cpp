// The image manager: store and lookup, strips and resources, generated
// images pixel by pixel, drawing and blending, persistence, the clipboard
// and the loaders (with damaged input).
#include <qx/images.h>
#include <qx/colors.h>
#include <qx/drawing.h>
#include <qx/propexchange.h>

#include "QxTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

using qxtest::Bytes;
using qxtest::TempDir;

namespace {

// Packs four channel values, each meant to be 0 to 255, into 0xAARRGGBB. For example, Argb(128,
// 255, 0, 0) gives 0x80FF0000, which is the half-transparent red that the alpha strip and loader
// checks expect.
DWORD Argb(int a, int r, int g, int b) { return ((DWORD)a << 24) | ((DWORD)r << 16) | ((DWORD)g << 8) | (DWORD)b; }
// Drops the alpha byte, so pixels read back from a canvas or icon compare by colour alone. Drawing
// onto a DIB can leave any value in the top byte.
DWORD Rgb(DWORD p) { return p & 0x00FFFFFF; }

// An alpha bitmap whose pixel (x, y) is fn(x, y) (0xAARRGGBB).
HBITMAP MakeAlpha(int cx, int cy, const std::function<DWORD(int, int)>& fn)
{
    // The callback is called once per pixel, in row order. Its result is stored unchanged, so the
    // alpha it gives is kept as it is, without premultiplying.
    DWORD* bits = NULL;
    // A 32-bit row needs no padding, so pixel (x, y) sits at index y * cx + x. For example, in a
    // 4x2 bitmap, (1, 1) is bits[5].
    HBITMAP h = qxtest::MakeDib32(cx, cy, &bits);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            bits[y * cx + x] = fn(x, y);
    // Finishes any GDI work still batched against the section before the handle is given to code
    // that reads it through GDI.
    GdiFlush();
    return h;
}

// A masked icon: colour fn(x, y) (RGB), transparent where opaque(x, y) is
// false.
HICON MakeIcon(
    int cx, int cy, const std::function<DWORD(int, int)>& color,
    const std::function<bool(int, int)>& opaque = [](int, int) { return true; })
{
    // The colour DIB gives the icon's colours, and the mask marks the transparent pixels. Both are
    // handed to CreateIconIndirect, which copies them, so both are deleted again below.
    DWORD* bits = NULL;
    HBITMAP hColor = qxtest::MakeDib32(cx, cy, &bits);
    // Monochrome bitmaps passed to CreateBitmap need rows padded to 16-bit words. A width of 4 or
    // 16 needs 2 bytes per row, and 32 needs 4. This is the same formula as stride on the next
    // line.
    std::vector<BYTE> mask((size_t)((cx + 15) / 16 * 2) * cy, 0);
    const int stride = (cx + 15) / 16 * 2;
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            bool o = opaque(x, y);
            // A transparent pixel gets colour 0 and a set mask bit. With AND mask 1 and XOR colour
            // 0, drawing leaves the target pixel unchanged.
            bits[y * cx + x] = o ? Rgb(color(x, y)) : 0;
            if (!o)
                mask[(size_t)y * stride + x / 8] |= (BYTE)(0x80 >> (x % 8));
        }
    }
    GdiFlush();
    HBITMAP hMask = CreateBitmap(cx, cy, 1, 1, mask.data());
    // fIcon TRUE with a zero hotspot makes an icon rather than a cursor. The mask comes before the
    // colour bitmap, in ICONINFO field order.
    ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
    HICON h = CreateIconIndirect(&ii);
    // CreateIconIndirect keeps its own copies of both bitmaps, so deleting these does not affect
    // the returned icon.
    DeleteObject(hColor);
    DeleteObject(hMask);
    return h;
}

// A white 32-bit canvas to draw on.
class Canvas {
public:
    // The default fill 0x00FFFFFF is white with alpha 0. Tests pass black or another colour to
    // check that transparent pixels show whatever lies below.
    Canvas(int cx, int cy, DWORD fill = 0x00FFFFFF) : m_cx(cx), m_cy(cy)
    {
        m_hbm = qxtest::MakeDib32(cx, cy, &m_bits);
        for (int i = 0; i < cx * cy; ++i)
            m_bits[i] = fill;
        m_hdc = CreateCompatibleDC(NULL);
        // The bitmap first selected into the DC is kept, so the destructor can put it back before
        // freeing the DIB. A bitmap still selected into a DC cannot be deleted.
        m_old = SelectObject(m_hdc, m_hbm);
    }
    ~Canvas()
    {
        // Restores the DC's first bitmap before DeleteDC and DeleteObject. This order lets the DIB
        // section actually be freed.
        SelectObject(m_hdc, m_old);
        DeleteDC(m_hdc);
        DeleteObject(m_hbm);
    }
    HDC dc() const { return m_hdc; }
    DWORD At(int x, int y) const
    {
        // Drawing through the DC may still be batched, so it is flushed before the bits are read
        // directly.
        GdiFlush();
        return m_bits[y * m_cx + x];
    }
    // This is public, so a test can poke source pixels without drawing, as the colour-keyed copy
    // does.
    DWORD* m_bits = NULL;
    int m_cx, m_cy;

private:
    HBITMAP m_hbm;
    HDC m_hdc;
    HGDIOBJ m_old;
};

// An alpha image is read straight from its bitmap. An icon is read through the colour bitmap that
// GetIconInfo gives. An empty handle, or a failing GetIconInfo, gives an empty vector.
std::vector<DWORD> PixelsOf(const CQXPIconHandle& h)
{
    if (h.GetBitmap())
        return qxtest::Pixels(h.GetBitmap());
    ICONINFO ii;
    std::vector<DWORD> px;
    if (h.GetIcon() && GetIconInfo(h.GetIcon(), &ii)) {
        px = qxtest::Pixels(ii.hbmColor);
        // GetIconInfo hands back new bitmaps that the caller must delete, so both the colour and
        // mask bitmaps are freed once read.
        DeleteObject(ii.hbmColor);
        DeleteObject(ii.hbmMask);
    }
    return px;
}

// The picture an image handle draws on white.
std::vector<DWORD> Rendered(CQXPIconImage* img, const CQXPIconHandle& h, int cx = 0, int cy = 0)
{
    // A zero size means the image's own width or height. The canvas is then exactly the picture,
    // and out holds w * hh colours in row order.
    int w = cx ? cx : img->GetWidth(), hh = cy ? cy : img->GetHeight();
    Canvas c(w, hh);
    // SIZE{cx, cy} is passed on unchanged, so a call with no size asks DrawImage for {0, 0}. That
    // is the same size every other unscaled draw here uses.
    img->DrawImage(c.dc(), POINT{0, 0}, h, SIZE{cx, cy});
    std::vector<DWORD> out;
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(Rgb(c.At(x, y)));
    return out;
}

// Each test gets a fresh manager, so ids, custom counters and sets never carry over between tests.
class ImageManager : public ::testing::Test {
protected:
    CQXPImageManager m;
};

} // namespace

// ---------------------------------------------------------------------------
// Store and lookup

TEST_F(ImageManager, StoresImagesByIdWidthAndState)
{
    // An empty handle cannot create a set, so SetIcon refuses it.
    CQXPIconHandle empty;
    EXPECT_FALSE(m.SetIcon(empty, 1));
    HICON h16 = MakeIcon(16, 16, [](int, int) { return 0xFF0000; });
    // A set must start with a normal image. A hot image for a new id is refused, and no set is
    // made, as the next line checks.
    EXPECT_FALSE(m.SetIcon(h16, 1, 0, 0, qxImageHot)) << "a set starts with a normal image";
    EXPECT_EQ(nullptr, m.GetIconSet(1));
    ASSERT_TRUE(m.SetIcon(h16, 1));
    CQXPIconImage* img = m.GetImage(1, 16);
    ASSERT_TRUE(img != NULL);
    EXPECT_EQ(16, img->GetWidth());
    EXPECT_EQ(16, img->GetHeight());
    // The manager stores its own handle rather than the caller's HICON. The caller's icon stays
    // usable and is destroyed by this test at the end.
    EXPECT_NE(h16, img->GetNormalIcon().GetIcon()) << "the image keeps its own copy";

    // A state image of a new width: the image starts 15 high.
    HBITMAP hot = MakeAlpha(24, 24, [](int, int) { return Argb(255, 1, 2, 3); });
    CQXPIconHandle hotHandle;
    hotHandle.SetBitmap(hot);
    // A second width of the same set may start with a state image alone. The 24-pixel image then
    // has an empty normal handle, and its height comes out as 15, as checked below.
    EXPECT_TRUE(m.SetIcon(hotHandle, 1, 24, 24, qxImageHot));
    // Giving a handle to the manager leaves it intact. The contrast comes two lines down:
    // CQXPIconImage::SetIcon empties an owning handle after copying it.
    EXPECT_FALSE(hotHandle.IsEmpty()) << "the manager copies; the caller keeps its handle";
    CQXPIconImage* img24 = m.GetIconSet(1)->GetIcon(24, FALSE);
    img24->SetIcon(hotHandle, qxImageChecked);
    EXPECT_TRUE(hotHandle.IsEmpty()) << "an owning handle given to an image is freed after copying";
    // The checked state now holds the copied alpha picture, even though the caller's handle has
    // been emptied.
    EXPECT_TRUE(img24->m_hChecked.IsAlpha());
    ASSERT_TRUE(img24 != NULL);
    EXPECT_EQ(15, img24->GetHeight());
    EXPECT_TRUE(img24->GetNormalIcon().IsEmpty());
    EXPECT_TRUE(img24->GetHotIcon().IsAlpha());

    // Not owning: the caller's icon stays valid.
    ICONINFO ii;
    // GetIconInfo still succeeds on h16, so the manager did not destroy the caller's icon. The two
    // bitmaps it returns are freed before the icon itself.
    EXPECT_TRUE(GetIconInfo(h16, &ii));
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    DestroyIcon(h16);

    // RemoveAll drops every set, so a later lookup of id 1 finds nothing.
    m.RemoveAll();
    EXPECT_EQ(nullptr, m.GetImage(1, 16));
}

TEST_F(ImageManager, LookupByWidthPrefersExactThenNearestFirstMet)
{
    // Set 1 gets 16 then 32 pixels, and set 2 gets them in the opposite order. A tie on distance
    // therefore shows which image the lookup meets first.
    HICON a16 = MakeIcon(16, 16, [](int, int) { return 0x000010; });
    HICON a32 = MakeIcon(32, 32, [](int, int) { return 0x000020; });
    m.SetIcon(a16, 1);
    m.SetIcon(a32, 1);
    m.SetIcon(a32, 2);
    m.SetIcon(a16, 2);
    struct Case {
        UINT id;
        int width;
        int expect;
    } cases[] = {{1, 16, 16}, {1, 32, 32}, {1, 24, 16}, {2, 24, 32}, {1, 0, 16}, {1, 1, 32}, {1, 20, 16}, {1, 28, 32}, {1, 64, 32}, {2, 0, 16}, {2, 1, 32}};
    for (const Case& c : cases) {
        CQXPIconImage* img = m.GetImage(c.id, c.width);
        ASSERT_TRUE(img != NULL) << c.id << "/" << c.width;
        EXPECT_EQ(c.expect, img->GetWidth()) << c.id << "/" << c.width;
    }
    // HasOwnImage needs an exact width in an existing set. It is true for 16, false for 24, which
    // only resolves by nearness, and false for id 3, which has no set.
    EXPECT_TRUE(m.HasOwnImage(1, 16));
    EXPECT_FALSE(m.HasOwnImage(1, 24));
    EXPECT_FALSE(m.HasOwnImage(3, 16));
    // GetIcon with FALSE does no nearest match, so a missing width gives NULL.
    EXPECT_EQ(nullptr, m.GetIconSet(1)->GetIcon(24, FALSE));
    DestroyIcon(a16);
    DestroyIcon(a32);
}

TEST_F(ImageManager, CustomIdsStartAt68267)
{
    HICON h = MakeIcon(16, 16, [](int, int) { return 0x123456; });
    // Custom ids are handed out in sequence: 68267 first, then 68268. Adding the same HICON twice
    // makes two separate sets.
    EXPECT_EQ(68267u, m.AddCustomIcon(CQXPIconHandle(h)));
    EXPECT_EQ(68268u, m.AddCustomIcon(CQXPIconHandle(h)));
    EXPECT_TRUE(m.GetImage(68268, 16) != NULL);
    DestroyIcon(h);
}

TEST_F(ImageManager, StateFallbacksAndGeneratedImagesAreDropped)
{
    HICON normal = MakeIcon(16, 16, [](int, int) { return 0x000080; });
    HICON hot = MakeIcon(16, 16, [](int, int) { return 0x008000; });
    m.SetIcon(normal, 5);
    CQXPIconImage* img = m.GetImage(5, 16);
    // With only a normal image, the hot, checked and pressed getters, and GetIcon for the normal
    // state, all return the very same handle object. The addresses are compared, not the pictures.
    const CQXPIconHandle* n = &img->GetNormalIcon();
    EXPECT_EQ(n, &img->GetHotIcon());
    EXPECT_EQ(n, &img->GetCheckedIcon());
    EXPECT_EQ(n, &img->GetPressedIcon());
    EXPECT_EQ(n, &img->GetIcon(qxImageNormal));
    // The faded and disabled looks are generated on demand from the normal image. The disabled
    // state resolves to the generated handle m_hDisabledGen.
    EXPECT_FALSE(img->GetFadedIcon().IsEmpty());
    EXPECT_FALSE(img->GetDisabledIcon().IsEmpty());
    EXPECT_EQ(&img->m_hDisabledGen, &img->GetIcon(qxImageDisabled));

    // Setting any state empties the cached faded and generated disabled looks, so they are rebuilt
    // from the new pictures. After a hot image is set, checked and pressed fall back to hot
    // instead of normal.
    m.SetIcon(hot, 5, 16, 16, qxImageHot);
    EXPECT_TRUE(img->m_hFaded.IsEmpty()) << "setting a state drops the generated images";
    EXPECT_TRUE(img->m_hDisabledGen.IsEmpty());
    EXPECT_EQ(&img->m_hHot, &img->GetHotIcon());
    EXPECT_EQ(&img->m_hHot, &img->GetCheckedIcon());
    EXPECT_EQ(&img->m_hHot, &img->GetPressedIcon());
    // An explicitly set disabled image takes precedence over the generated one.
    m.SetIcon(normal, 5, 16, 16, qxImageDisabled);
    EXPECT_EQ(&img->m_hDisabled, &img->GetDisabledIcon());
    DestroyIcon(normal);
    DestroyIcon(hot);
}

// ---------------------------------------------------------------------------
// Strips and resources

TEST_F(ImageManager, ToolbarResourceStoresTheButtonsUnderTheirIds)
{
    // Resource 128 as a toolbar gives ten 4x4 buttons under ids 100 to 109. The ids on either
    // side, 0 and 110, get no set.
    ASSERT_TRUE(m.SetIcons(128));
    for (UINT id = 100; id <= 109; ++id) {
        CQXPIconImage* img = m.GetImage(id, 4);
        ASSERT_TRUE(img != NULL) << id;
        EXPECT_EQ(4, img->GetWidth());
        EXPECT_EQ(4, img->GetHeight());
    }
    EXPECT_EQ(nullptr, m.GetIconSet(0));
    EXPECT_EQ(nullptr, m.GetIconSet(110));
    // Button k of the strip has red k * 20; magenta (the top-left pixel) is
    // transparent.
    for (UINT k = 0; k < 10; ++k) {
        CQXPIconImage* img = m.GetImage(100 + k, 4);
        std::vector<DWORD> px = Rendered(img, img->GetNormalIcon());
        EXPECT_EQ(0x00FFFFFFu, px[0]) << k;
        EXPECT_EQ(0x00FFFFFFu, px[5]) << k;
        EXPECT_EQ((k * 20) << 16 | 100 << 8 | 200, px[1]) << k;
        EXPECT_EQ((k * 20) << 16 | 100 << 8 | 200, px[15]) << k;
    }
    // SetIcons fails when a toolbar resource has no bitmap, or when the resource does not exist.
    // SetIconsFromResource fails on a missing resource, even with NULL ids.
    EXPECT_FALSE(m.SetIcons(160)) << "the toolbar's bitmap is missing";
    EXPECT_FALSE(m.SetIcons(999));
    EXPECT_FALSE(m.SetIconsFromResource(999, NULL, 1, 16, 16));
}

// The pieces of a masked strip stay in the strip's list until first asked
// for; whatever reads an image takes its piece out first, and the picture
// is the one the strip gave.
TEST_F(ImageManager, MaskedStripPiecesAreMadeOnFirstUse)
{
    ASSERT_TRUE(m.SetIcons(128));
    // The ten reads take ids 100 to 109 in order, so each reader meets an image that no one has
    // touched yet. For example, "stored" gets id 108 and "drawn" gets id 109.
    struct Read {
        const char* what;
        std::function<void(CQXPIconImage*)> fn;
    } reads[] = {
        {"normal", [](CQXPIconImage* img) { img->GetNormalIcon(); }},
        {"hot", [](CQXPIconImage* img) { img->GetHotIcon(); }},
        {"checked", [](CQXPIconImage* img) { img->GetCheckedIcon(); }},
        {"pressed", [](CQXPIconImage* img) { img->GetPressedIcon(); }},
        {"disabled", [](CQXPIconImage* img) { img->GetDisabledIcon(); }},
        {"faded", [](CQXPIconImage* img) { img->GetFadedIcon(); }},
        {"shadow", [](CQXPIconImage* img) { img->GetShadowIcon(); }},
        {"by state", [](CQXPIconImage* img) { img->GetIcon(qxImageHot); }},
        {"stored", [](CQXPIconImage* img) { qxtest::StoreBytes([&](CArchive& ar) { img->Serialize(ar); }); }},
        {"drawn", [](CQXPIconImage* img) { Canvas c(4, 4); img->Draw(c.dc(), POINT{0, 0}); }},
    };
    UINT id = 100;
    for (const Read& r : reads) {
        CQXPIconImage* img = m.GetImage(id++, 4);
        ASSERT_TRUE(img != NULL) << r.what;
        EXPECT_TRUE(img->HasPendingIcon()) << r.what;
        // Width and height come from the strip's piece size, so they are known before the piece is
        // made.
        EXPECT_EQ(4, img->GetWidth()) << "the size is known before: " << r.what;
        EXPECT_EQ(4, img->GetHeight()) << r.what;
        // Any one of these reads is enough to take the piece out of the pending list and fill
        // m_hNormal.
        r.fn(img);
        EXPECT_FALSE(img->HasPendingIcon()) << r.what;
        EXPECT_FALSE(img->m_hNormal.IsEmpty()) << r.what;
    }

    // A state strip over the same ids: its pieces are pending beside the
    // normal ones, and each lands in its state.
    const UINT ids[] = {108, 109};
    // Ids 108 and 109 were already resolved by the loop above. The hot strip gives them pending
    // pieces again, and GetHotIcon takes out only the hot piece while normal stays filled.
    ASSERT_TRUE(m.SetIconsFromResource(128, ids, 2, 4, 4, qxImageHot));
    CQXPIconImage* img = m.GetImage(108, 4);
    EXPECT_TRUE(img->HasPendingIcon());
    EXPECT_EQ(&img->m_hHot, &img->GetHotIcon());
    EXPECT_FALSE(img->m_hHot.IsEmpty());
    EXPECT_FALSE(img->m_hNormal.IsEmpty());

    // Setting a state drops its pending piece: the set picture stays.
    HICON blue = MakeIcon(4, 4, [](int, int) { return 0x0000FFu; });
    CQXPIconImage* other = m.GetImage(109, 4);
    ASSERT_TRUE(other->HasPendingIcon());
    // Setting the normal state of 109 by hand drops its pending normal piece, so the blue picture
    // survives. The hot piece is still pending and is made later.
    m.SetIcon(blue, 109, 4, 4, qxImageNormal);
    std::vector<DWORD> px = Rendered(other, other->GetNormalIcon());
    EXPECT_EQ(0x0000FFu, px[1]);
    EXPECT_FALSE(other->m_hHot.IsEmpty()) << "the hot piece is still made";
    DestroyIcon(blue);

    // Images outliving the manager's sets keep their list.
    ASSERT_TRUE(m.SetIcons(128));
    CQXPIconImage* kept = m.GetImage(105, 4);
    // The extra reference keeps image 105 alive after RemoveAll drops the sets. It still carries
    // its pending list, and the first render cuts button 5: red 100, giving 0x6464C8 at (1, 0).
    kept->InternalAddRef();
    m.RemoveAll();
    EXPECT_TRUE(kept->HasPendingIcon());
    px = Rendered(kept, kept->GetNormalIcon());
    EXPECT_EQ((5u * 20) << 16 | 100 << 8 | 200, px[1]);
    kept->InternalRelease();
}

// The pieces of a strip without alpha are icons held as their pictures:
// every look of them draws exactly as the icons that a 24-bit masked image
// list of the strip gives, on light and dark targets, and none of them
// makes an icon handle until one is asked for; the handle then made is the
// list's icon (the same archive form).
TEST_F(ImageManager, StripPiecesAreIconsHeldAsPicturesThatDrawAsTheListsIcons)
{
    const UINT ids[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
    // Loads the same ten buttons from resource 128 directly. The reference manager below receives
    // the icons of a 24-bit masked image list of the same strip, with magenta as the mask colour.
    ASSERT_TRUE(m.SetIconsFromResource(128, ids, 10, 4, 4));
    // The same strip through the list, its icons taken out at once.
    CQXPImageManager ref;
    HBITMAP strip = LoadBitmapFromResource(128);
    ASSERT_TRUE(strip != NULL);
    HIMAGELIST hList = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 0, 1);
    ImageList_AddMasked(hList, strip, RGB(255, 0, 255));
    // The reference takes all its icons at once, so the list and the strip can be freed straight
    // after.
    ASSERT_TRUE(ref.SetIcons(hList, ids, 10, 4, 4));
    ImageList_Destroy(hList);
    DeleteObject(strip);

    struct Look {
        const char* what;
        std::function<void(CQXPIconImage*, HDC)> draw;
    } looks[] = {
        {"normal", [](CQXPIconImage* i, HDC dc) { i->DrawImage(dc, POINT{1, 1}, i->GetNormalIcon()); }},
        {"hot", [](CQXPIconImage* i, HDC dc) { i->DrawImage(dc, POINT{1, 1}, i->GetHotIcon()); }},
        {"pressed", [](CQXPIconImage* i, HDC dc) { i->DrawImage(dc, POINT{1, 1}, i->GetPressedIcon()); }},
        {"disabled", [](CQXPIconImage* i, HDC dc) { i->DrawImage(dc, POINT{1, 1}, i->GetDisabledIcon(TRUE)); }},
        {"two-tone disabled",
         [](CQXPIconImage* i, HDC dc) {
             i->DrawImage(dc, POINT{1, 1}, i->GetDisabledIcon(RGB(250, 240, 230), RGB(10, 40, 90)));
         }},
        {"faded", [](CQXPIconImage* i, HDC dc) { i->DrawImage(dc, POINT{1, 1}, i->GetFadedIcon()); }},
        {"shadow", [](CQXPIconImage* i, HDC dc) { i->DrawImage(dc, POINT{1, 1}, i->GetShadowIcon()); }},
        {"one colour",
         [](CQXPIconImage* i, HDC dc) { i->DrawMono(dc, POINT{1, 1}, i->GetNormalIcon(), 0, 0, RGB(128, 0, 64)); }},
        {"above the target", [](CQXPIconImage* i, HDC dc) { i->DrawImage(dc, POINT{1, -2}, i->GetNormalIcon()); }},
    };
    // Each look is drawn at (1, 1) on a 6x6 canvas. The white, black and green fills show that
    // transparent and partly covered pixels match, not only opaque ones.
    auto picture = [](CQXPIconImage* img, const Look& look, DWORD fill) {
        Canvas c(6, 6, fill);
        look.draw(img, c.dc());
        std::vector<DWORD> px;
        for (int i = 0; i < 36; ++i)
            px.push_back(Rgb(c.At(i % 6, i / 6)));
        return px;
    };
    for (UINT id : ids) {
        CQXPIconImage* img = m.GetImage(id, 4);
        CQXPIconImage* old = ref.GetImage(id, 4);
        ASSERT_TRUE(img != NULL && old != NULL) << id;
        // The reference image must hold a real HICON, so the comparison is between a
        // picture-backed piece and a true image-list icon.
        ASSERT_TRUE(old->m_hNormal.GetIcon() != NULL);
        for (const Look& look : looks) {
            for (DWORD fill : {0x00FFFFFFu, 0x00000000u, 0x0033AA55u})
                EXPECT_EQ(picture(old, look, fill), picture(img, look, fill)) << look.what << " of " << id;
        }
        // Drawing every look, on three fills, must not have made an icon handle for the piece or
        // for its generated disabled look. The piece also stays an icon rather than becoming
        // alpha.
        EXPECT_TRUE(img->m_hNormal.GetIconPicture() != NULL) << id;
        EXPECT_EQ(NULL, img->m_hNormal.m_hIcon) << "no icon handle made for " << id;
        EXPECT_EQ(NULL, img->m_hDisabledGen.m_hIcon) << id;
        EXPECT_FALSE(img->m_hNormal.IsAlpha()) << "still an icon: " << id;
    }

    // Drawn scaled, colour keyed or mirrored, a piece is drawn as its icon.
    CQXPIconImage* img = m.GetImage(103, 4);
    CQXPIconImage* old = ref.GetImage(103, 4);
    // The scaled look is drawn at double size on an 8x8 canvas. The unscaled draws with SIZE{0, 0}
    // leave the rest of the canvas at its fill.
    auto scaled = [](CQXPIconImage* i, SIZE sz, DWORD fill) {
        Canvas c(8, 8, fill);
        i->DrawImage(c.dc(), POINT{0, 0}, i->GetNormalIcon(), sz);
        std::vector<DWORD> px;
        for (int k = 0; k < 64; ++k)
            px.push_back(Rgb(c.At(k % 8, k / 8)));
        return px;
    };
    EXPECT_EQ(scaled(old, SIZE{8, 8}, 0x00FFFFFF), scaled(img, SIZE{8, 8}, 0x00FFFFFF));
    // m_bDrawComposited is set on both images, and reset afterwards, so later draws in this test
    // take the ordinary route again.
    img->m_bDrawComposited = old->m_bDrawComposited = TRUE;
    EXPECT_EQ(scaled(old, SIZE{0, 0}, 0), scaled(img, SIZE{0, 0}, 0));
    img->m_bDrawComposited = old->m_bDrawComposited = FALSE;
    // Mode 1 mirrors on any target. It is then set to 2, under which a left-to-right canvas like
    // these draws unmirrored.
    m.m_nRTLMode = ref.m_nRTLMode = 1;
    EXPECT_EQ(scaled(old, SIZE{0, 0}, 0x00FFFFFF), scaled(img, SIZE{0, 0}, 0x00FFFFFF)) << "mirrored";
    m.m_nRTLMode = ref.m_nRTLMode = 2;

    // The icon handle made from the picture is the list's icon.
    img = m.GetImage(106, 4);
    old = ref.GetImage(106, 4);
    // Asking for the icon is what finally makes the handle. Its pixels and its archive bytes must
    // equal the list icon's.
    ASSERT_TRUE(img->m_hNormal.GetIcon() != NULL);
    EXPECT_EQ(PixelsOf(old->m_hNormal), PixelsOf(img->m_hNormal));
    EXPECT_EQ(qxtest::StoreBytes([&](CArchive& ar) { old->Serialize(ar); }),
              qxtest::StoreBytes([&](CArchive& ar) { img->Serialize(ar); }));
    // A copy of a piece is a picture too; a shared copy makes the owner's
    // icon first, so nothing it hands out is left unfreed.
    CQXPIconHandle copy;
    // CopyFrom gives an owning copy that is still only a picture, with no HICON.
    copy.CopyFrom(m.GetImage(107, 4)->m_hNormal);
    EXPECT_TRUE(copy.GetIconPicture() != NULL);
    EXPECT_EQ(NULL, copy.m_hIcon);
    // Copy-constructing a handle shares rather than owns. The source makes its own icon first, so
    // the shared m_hIcon is the owner's handle, and it is freed with the owner.
    CQXPIconHandle shared(m.GetImage(108, 4)->m_hNormal);
    EXPECT_FALSE(shared.IsOwning());
    EXPECT_EQ(m.GetImage(108, 4)->m_hNormal.m_hIcon, shared.m_hIcon);
    EXPECT_TRUE(shared.m_hIcon != NULL);
}

// Pieces 0 and 2 of three handed over under ids {x, 0, y}: pending until
// first drawn, 4 pixels wide, clear at (0, 0), colors[i] at (1, 0).
static void ExpectPiecesMadeOnFirstUse(CQXPImageManager& m, const UINT* ids, const DWORD* colors)
{
    // Id 0 in the list of ids means no set is made for that piece.
    EXPECT_EQ(nullptr, m.GetIconSet(0));
    for (int i : {0, 2}) {
        CQXPIconImage* img = m.GetImage(ids[i], 4);
        ASSERT_TRUE(img != NULL) << i;
        EXPECT_TRUE(img->HasPendingIcon()) << i;
        EXPECT_EQ(4, img->GetWidth()) << i;
        // Rendering is the first use, so the piece is pending before the call and made after it.
        // Column 0 was masked, so (0, 0) shows the white canvas.
        std::vector<DWORD> px = Rendered(img, img->GetNormalIcon());
        EXPECT_FALSE(img->HasPendingIcon()) << i;
        EXPECT_EQ(0x00FFFFFFu, px[0]) << "masked: " << i;
        EXPECT_EQ(colors[i], px[1]) << i;
    }
}

// An image list handed over: image i under ids[i] (an id 0 takes none),
// each made into its icon when first asked for, transparent where masked.
TEST_F(ImageManager, ImageListHandedOverIsMadeOnFirstUse)
{
    // Three 4x4 icons, each clear in column 0 and one of the colours elsewhere, become images 0 to
    // 2 of a masked 24-bit list.
    HIMAGELIST hList = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 3, 0);
    ASSERT_TRUE(hList != NULL);
    const DWORD colors[] = {0x00C81E32, 0x00112233, 0x000A64C8};
    for (DWORD color : colors) {
        HICON hIcon = MakeIcon(4, 4, [color](int, int) { return color; }, [](int x, int) { return x != 0; });
        const int nNext = ImageList_GetImageCount(hList);
        // ImageList_AddIcon must return the next index, so image i really carries colors[i].
        ASSERT_EQ(nNext, ImageList_AddIcon(hList, hIcon));
        DestroyIcon(hIcon);
    }
    // The duplicate supplies a second list for the second hand-over. Neither list is destroyed by
    // this test after SetPendingIcons.
    HIMAGELIST hCopy = ImageList_Duplicate(hList);
    const UINT ids[] = {5, 0, 7};
    m.SetPendingIcons(hList, ids, 3);
    EXPECT_EQ(nullptr, m.GetIconSet(0));
    ExpectPiecesMadeOnFirstUse(m, ids, colors);
    // Sets outliving the manager's keep the list they take their icon from.
    m.SetPendingIcons(hCopy, ids, 3);
    // Image 7 is kept alive past RemoveAll. Its first render still reaches the duplicate list and
    // shows colors[2].
    CQXPIconImage* kept = m.GetImage(7, 4);
    kept->InternalAddRef();
    m.RemoveAll();
    EXPECT_EQ(colors[2], Rendered(kept, kept->GetNormalIcon())[1]);
    kept->InternalRelease();
}

// A strip handed over with its mask colour: piece i under ids[i] (an id 0
// takes none), cut when first asked for into an icon held as its picture,
// drawn as the masked image list of the strip draws it.
TEST_F(ImageManager, MaskedStripHandedOverIsCutOnFirstUse)
{
    // Three 4x4 pieces; grey (192, 192, 192) marks the clear pixels.
    const DWORD colors[] = {0x00C81E32, 0x00112233, 0x000A64C8};
    // A 12x4 strip of three 4x4 pieces. Column x % 4 == 0 and row 3 are grey, and the rest of
    // piece i is colors[x / 4]. For example, (5, 0) is colors[1].
    HBITMAP strip = MakeAlpha(12, 4, [&](int x, int y) { return x % 4 == 0 || y == 3 ? 0x00C0C0C0u : colors[x / 4]; });
    const UINT ids[] = {5, 0, 7};
    // SetPendingIcons returns 3 for three ids, even though one of them is 0. The reference image
    // list below is built from the same strip with the same grey mask.
    EXPECT_EQ(3, m.SetPendingIcons(strip, RGB(192, 192, 192), SIZE{4, 4}, ids, 3));
    HIMAGELIST hList = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 3, 0);
    ImageList_AddMasked(hList, strip, RGB(192, 192, 192));
    CQXPImageManager ref;
    ref.SetPendingIcons(hList, ids, 3);
    ExpectPiecesMadeOnFirstUse(m, ids, colors);
    for (int i : {0, 2}) {
        CQXPIconImage* img = m.GetImage(ids[i], 4);
        CQXPIconImage* old = ref.GetImage(ids[i], 4);
        // The normal look and the disabled look must render exactly as the image list's icons do,
        // while the piece still holds only its picture.
        EXPECT_EQ(Rendered(old, old->GetNormalIcon()), Rendered(img, img->GetNormalIcon())) << i;
        EXPECT_EQ(Rendered(old, old->GetDisabledIcon()), Rendered(img, img->GetDisabledIcon())) << i;
        EXPECT_TRUE(img->m_hNormal.GetIconPicture() != NULL) << i;
        EXPECT_EQ(NULL, img->m_hNormal.m_hIcon) << "no icon handle made: " << i;
    }
    // With a NULL strip, nothing is taken and the call returns 0.
    EXPECT_EQ(0, m.SetPendingIcons(NULL, RGB(192, 192, 192), SIZE{4, 4}, ids, 3));
    DeleteObject(strip);
}

TEST_F(ImageManager, AlphaStripsAreCutIntoPieces)
{
    const UINT ids[] = {7, 8};
    // Resource 129 is an 8x4 alpha bitmap, cut into two 4x4 pieces under ids 7 and 8.
    ASSERT_TRUE(m.SetIconsFromResource(129, ids, 2, 4, 4));
    CQXPIconImage* a = m.GetImage(7, 4);
    CQXPIconImage* b = m.GetImage(8, 4);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->GetNormalIcon().IsAlpha());
    std::vector<DWORD> pa = PixelsOf(a->GetNormalIcon()), pb = PixelsOf(b->GetNormalIcon());
    ASSERT_EQ(16u, pa.size());
    // Pieces keep the resource's unpremultiplied values: (0, 0) of piece 7 is half-transparent
    // red. pb[7] is (3, 1) of the second piece.
    EXPECT_EQ(Argb(128, 255, 0, 0), pa[0]);
    EXPECT_EQ(Argb(255, 255, 0, 0), pa[1]);
    EXPECT_EQ(Argb(64, 0, 255, 0), pb[7]);

    const UINT more[] = {20, 21};
    // A strip 10 pixels wide does not divide into 4-pixel buttons. The whole load is refused, and
    // no set appears for id 20.
    EXPECT_FALSE(m.SetIconsFromResource(130, more, 2, 4, 4)) << "width 10 is not a whole number of buttons";
    EXPECT_EQ(nullptr, m.GetIconSet(20));
}

TEST_F(ImageManager, ImageListsWithSeparatorsAndRegisteredLists)
{
    // Three 8x8 icons are added with blue values 0x10, 0x20 and 0x30, in that order.
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 3, 1);
    for (int i = 0; i < 3; ++i) {
        HICON h = MakeIcon(8, 8, [i](int, int) { return (DWORD)(0x10 * (i + 1)); });
        ImageList_AddIcon(list, h);
        DestroyIcon(h);
    }
    // Four ids for three images make the 0 a separator, so 40, 41 and 42 take images 0, 1 and 2,
    // and id 0 gets no set.
    const UINT ids[] = {40, 0, 41, 42};
    EXPECT_TRUE(m.SetIcons(list, ids, 4, 0, 0));
    EXPECT_TRUE(m.GetImage(40, 8) && m.GetImage(41, 8) && m.GetImage(42, 8));
    EXPECT_EQ(nullptr, m.GetIconSet(0));
    const UINT same[] = {50, 0, 51};
    // With exactly three ids, nothing is treated as a separator, so id 0 takes image 1.
    EXPECT_TRUE(m.SetIcons(list, same, 3, 0, 0));
    EXPECT_TRUE(m.GetIconSet(0) != NULL) << "with as many ids as images, 0 is an id";

    // Registers the list with base 300, so id 301 resolves to image 1 at the list's width of 8. Id
    // 303 lies past the three images and gives NULL.
    m.AddImageList(list, 300);
    CQXPIconImage* fromList = m.GetImage(301, 0);
    ASSERT_TRUE(fromList != NULL);
    EXPECT_TRUE(m.HasOwnImage(301, 8));
    EXPECT_FALSE(m.HasOwnImage(301, 16));
    EXPECT_EQ(nullptr, m.GetImage(303, 0));
    // px[9] is (1, 1) of the 8-wide picture. It holds image 1's colour, 0x20.
    std::vector<DWORD> px = Rendered(fromList, fromList->GetNormalIcon(), 8, 8);
    EXPECT_EQ(0x20u, px[9]);
    ImageList_Destroy(list);
    // The list was destroyed above, so the manager's registration of it is cleared before the
    // fixture destroys the manager.
    m.m_imageLists.clear();
}

TEST_F(ImageManager, ExplicitMaskColour)
{
    // A strip of two 2x2 buttons; green marks transparent pixels.
    HBITMAP strip = MakeAlpha(4, 2, [](int x, int) { return x % 2 ? 0x0000FF00u : 0x00FF0000u; });
    // With m_clrMask set to green, green pixels become transparent. px[1] therefore shows the
    // white canvas, while px[0] stays red.
    m.m_clrMask = RGB(0, 255, 0);
    const UINT ids[] = {1, 2};
    ASSERT_TRUE(m.SetIconsFromBitmap(strip, ids, 2, 0, 0, 0, FALSE));
    CQXPIconImage* img = m.GetImage(1, 2);
    std::vector<DWORD> px = Rendered(img, img->GetNormalIcon());
    EXPECT_EQ(0x00FF0000u, px[0]);
    EXPECT_EQ(0x00FFFFFFu, px[1]);
    DeleteObject(strip);
}

// ---------------------------------------------------------------------------
// Generated images

TEST_F(ImageManager, GeneratedLooksFollowThePixelRules)
{
    // Alpha image: a row of black, white, grey (30, 60, 90) and a
    // half-transparent blue.
    const DWORD src[4] = {Argb(255, 0, 0, 0), Argb(255, 255, 255, 255), Argb(200, 30, 60, 90), Argb(128, 0, 0, 255)};
    CQXPIconHandle alpha;
    alpha.SetBitmap(MakeAlpha(4, 1, [&](int x, int) { return src[x]; }));
    m.SetIcon(alpha, 1);
    CQXPIconImage* img = m.GetImage(1, 4);

    // The faded look maps each channel c to (int)(c * 0.7 + 76.5) and keeps alpha. Black gives 76,
    // white gives exactly 255, and (30, 60, 90) gives (97, 118, 139) with alpha 200.
    std::vector<DWORD> faded = PixelsOf(img->GetFadedIcon());
    ASSERT_EQ(4u, faded.size());
    EXPECT_EQ(Argb(255, 76, 76, 76), faded[0]) << "black fades to 76";
    EXPECT_EQ(Argb(255, 255, 255, 255), faded[1]);
    EXPECT_EQ(Argb(200, (int)(30 * 0.7 + 76.5), (int)(60 * 0.7 + 76.5), (int)(90 * 0.7 + 76.5)), faded[2]);

    COLORREF c31 = ToolkitColorManager::Instance()->GetColor(qxColorHotFace);
    // The shadow is the hot face colour, scaled by 0.75 in each channel, with each source pixel's
    // alpha kept. The colour is the same whatever the source colour was, so it forms a silhouette.
    DWORD shade = Argb(0, (int)(GetRValue(c31) * 0.75), (int)(GetGValue(c31) * 0.75), (int)(GetBValue(c31) * 0.75));
    std::vector<DWORD> shadow = PixelsOf(img->GetShadowIcon());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shade | (src[i] & 0xFF000000), shadow[i]) << "silhouette, alpha kept: " << i;

    std::vector<DWORD> grey = PixelsOf(img->GetDisabledIcon(TRUE));
    // L is 0.299 R + 0.587 G + 0.114 B, scaled to 0 to 1, and the grey level is 255 * sqrt(L),
    // truncated. White gives 255, and (30, 60, 90) gives L of about 0.2135 and a grey of 117.
    // Alpha is kept.
    auto greyOf = [](DWORD p) {
        double L = (299.0 * ((p >> 16) & 0xFF) + 587.0 * ((p >> 8) & 0xFF) + 114.0 * (p & 0xFF)) / 255000.0;
        int g = (int)(255.0 * std::sqrt(L));
        return Argb(p >> 24, g, g, g);
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(greyOf(src[i]), grey[i]) << i;

    // Drops the cached generated looks, so the two-tone disabled look below is computed fresh
    // rather than served from the greyscale one.
    img->RefreshGenerated();
    const COLORREF light = RGB(250, 240, 230), dark = RGB(10, 20, 30);
    std::vector<DWORD> tone = PixelsOf(img->GetDisabledIcon(light, dark));
    // In the two-tone disabled look, black becomes the dark colour and white becomes the light
    // colour exactly.
    EXPECT_EQ(Argb(255, 10, 20, 30), tone[0]) << "black takes the dark colour";
    EXPECT_EQ(Argb(255, 250, 240, 230), tone[1]) << "white takes the light colour exactly";
}

// The shape of a picture (the disabled look of commands): opaque pixels
// darker than the light fills; all opaque pixels of an all-light picture;
// nothing for a picture without an opaque pixel. Icons and alpha bitmaps
// alike.
TEST_F(ImageManager, ShapesLeaveLightFillsAndClearPixelsOut)
{
    struct Case {
        const char* what;
        // Icons are built with a mask that makes every alpha-0 entry transparent. The alpha and
        // icon forms of a case therefore share their transparent pixels.
        DWORD px[4]; // 0xAARRGGBB; icons take alpha 0 as transparent
        BYTE expect[4];
        bool bAny;
    } cases[] = {
        {"dark outline, light fill", {Argb(255, 32, 80, 176), Argb(255, 200, 224, 248), Argb(255, 80, 80, 80), 0}, {1, 0, 1, 0}, true},
        {"white and face-grey are fills",
         {Argb(255, 255, 255, 255), Argb(255, 192, 192, 192), Argb(255, 191, 191, 191), 0},
         {0, 0, 1, 0},
         true},
        {"all light: the opaque pixels",
         {Argb(255, 255, 255, 255), 0, Argb(255, 230, 230, 230), 0},
         {1, 0, 1, 0},
         true},
        {"nothing opaque", {0, 0, 0, 0}, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        CQXPIconHandle alpha;
        alpha.SetBitmap(MakeAlpha(4, 1, [&](int x, int) { return c.px[x]; }));
        HICON hIcon = MakeIcon(
            4, 1, [&](int x, int) { return Rgb(c.px[x]); }, [&](int x, int) { return (c.px[x] >> 24) != 0; });
        CQXPIconHandle icon;
        icon.SetIcon(hIcon);
        for (const CQXPIconHandle* h : {&alpha, &icon}) {
            std::string what = std::string(c.what) + (h == &alpha ? " (alpha)" : " (icon)");
            std::vector<BYTE> shape;
            int cx = 0, cy = 0;
            // GetShape reports whether any pixel belongs to the shape. On success it gives one
            // byte per pixel, 1 for in and 0 for out, with the extent in cx and cy.
            EXPECT_EQ(c.bAny, !!CQXPIconImage::GetShape(*h, shape, cx, cy)) << what;
            if (!c.bAny)
                continue;
            ASSERT_EQ(4, cx) << what;
            ASSERT_EQ(1, cy) << what;
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(c.expect[x], shape[x]) << what << " at " << x;
            // Drawn at twice the size in one colour.
            m.SetIcon(*h, 7);
            CQXPIconImage* img = m.GetImage(7, 4);
            Canvas canvas(8, 2, 0x00FFFFFF);
            // Drawn at 8x2 from a 4x1 shape, each shape pixel covers two columns. Canvas column x
            // takes shape[x / 2], and in-shape pixels get exactly RGB(10, 20, 30), which reads
            // back as 0x0A141E.
            img->DrawMono(canvas.dc(), POINT{0, 0}, *h, 8, 2, RGB(10, 20, 30));
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(c.expect[x / 2] ? 0x000A141Eu : 0x00FFFFFFu, Rgb(canvas.At(x, 1)))
                    << what << " drawn at " << x;
        }
    }
    CQXPIconHandle empty;
    std::vector<BYTE> shape;
    int cx = 0, cy = 0;
    // An empty handle has no shape.
    EXPECT_FALSE(CQXPIconImage::GetShape(empty, shape, cx, cy));
}

// The one-colour shape is read once per picture: drawing again draws the
// same, a new picture draws its own shape.
TEST_F(ImageManager, MonoShapeIsKeptUntilThePictureChanges)
{
    auto left = [](int x, int) { return x < 2; };
    // Two 4x1 icons of one colour: one opaque on its left half, the other on its right half.
    HICON hLeft = MakeIcon(
        4, 1, [](int, int) { return 0x202020u; }, left);
    HICON hRight = MakeIcon(
        4, 1, [](int, int) { return 0x202020u; }, [](int x, int) { return x >= 2; });
    m.SetIcon(hLeft, 7);
    CQXPIconImage* img = m.GetImage(7, 4);
    auto draw = [&](COLORREF clr) {
        Canvas canvas(4, 1);
        img->DrawMono(canvas.dc(), POINT{0, 0}, img->GetNormalIcon(), 4, 1, clr);
        std::vector<DWORD> px;
        for (int x = 0; x < 4; ++x)
            px.push_back(Rgb(canvas.At(x, 0)));
        return px;
    };
    const std::vector<DWORD> first = draw(RGB(10, 20, 30));
    EXPECT_EQ(std::vector<DWORD>({0x0A141Eu, 0x0A141Eu, 0xFFFFFFu, 0xFFFFFFu}), first);
    EXPECT_EQ(first, draw(RGB(10, 20, 30))) << "drawn again";
    // A different colour over the same picture paints the same two pixels.
    EXPECT_EQ(std::vector<DWORD>({0x010203u, 0x010203u, 0xFFFFFFu, 0xFFFFFFu}), draw(RGB(1, 2, 3)))
        << "another colour, the same shape";
    // Replacing the picture makes DrawMono read the new shape instead of reusing the old one.
    m.SetIcon(hRight, 7);
    EXPECT_EQ(std::vector<DWORD>({0xFFFFFFu, 0xFFFFFFu, 0x0A141Eu, 0x0A141Eu}), draw(RGB(10, 20, 30)))
        << "a new picture";
    DestroyIcon(hLeft);
    DestroyIcon(hRight);
}

TEST_F(ImageManager, IconLooksChangeOnlyOpaquePixels)
{
    // A 4x1 icon: black at x = 0, 0x204060 at x = 1 and 2, and transparent at x = 3.
    HICON icon = MakeIcon(
        4, 1, [](int x, int) { return x == 0 ? 0x000000u : 0x204060u; },
        [](int x, int) { return x != 3; });
    m.SetIcon(icon, 1);
    CQXPIconImage* img = m.GetImage(1, 4);
    std::vector<DWORD> faded = PixelsOf(img->GetFadedIcon());
    ASSERT_EQ(4u, faded.size());
    EXPECT_EQ(0x4C4C4Cu, Rgb(faded[0]));
    // Faded 0x204060 traces as 32 * 0.7 + 76.5 = 98.9, 64 * 0.7 + 76.5 = 121.3 and 96 * 0.7 + 76.5
    // = 143.7, truncated to (98, 121, 143).
    EXPECT_EQ((DWORD)((int)(0x20 * 0.7 + 76.5) << 16 | (int)(0x40 * 0.7 + 76.5) << 8 | (int)(0x60 * 0.7 + 76.5)),
              Rgb(faded[1]));
    // The transparent pixel keeps colour 0, and the icon mask still covers it.
    EXPECT_EQ(0u, Rgb(faded[3])) << "a transparent pixel is left alone";
    // Drawn: the transparent pixel shows the background.
    std::vector<DWORD> drawn = Rendered(img, img->GetFadedIcon());
    EXPECT_EQ(0x00FFFFFFu, drawn[3]);
    EXPECT_EQ(0x4C4C4Cu, drawn[0]);

    std::vector<DWORD> shadow = PixelsOf(img->GetShadowIcon());
    COLORREF c31 = ToolkitColorManager::Instance()->GetColor(qxColorHotFace);
    DWORD shade = (DWORD)((int)(GetRValue(c31) * 0.75) << 16 | (int)(GetGValue(c31) * 0.75) << 8 |
                          (int)(GetBValue(c31) * 0.75));
    // Every opaque pixel takes the shade, and the transparent one keeps colour 0.
    EXPECT_EQ(shade, Rgb(shadow[0]));
    EXPECT_EQ(shade, Rgb(shadow[2]));
    EXPECT_EQ(0u, Rgb(shadow[3]));
    DestroyIcon(icon);
}

// ---------------------------------------------------------------------------
// Drawing

TEST_F(ImageManager, AlphaImagesBlendOntoTheTarget)
{
    CQXPIconHandle h;
    // A 2x2 checkerboard: (0, 0) and (1, 1) are opaque blue, and the other two pixels are red with
    // alpha 128.
    h.SetBitmap(MakeAlpha(2, 2, [](int x, int y) {
        return (x + y) % 2 ? Argb(128, 255, 0, 0) : Argb(255, 0, 0, 255);
    }));
    m.SetIcon(h, 1);
    CQXPIconImage* img = m.GetImage(1, 2);
    for (BOOL system : {TRUE, FALSE}) {
        SCOPED_TRACE(system ? "system blending" : "own blending");
        // The setting is static, so it lasts beyond this manager. Both blending routes must give
        // the same results, and system blending is switched back on at the end.
        CQXPImageManager::SetUseSystemBlending(system);
        Canvas c(4, 4, 0x00FFFFFF);
        // Drawn at (1, 1) on a 4x4 white canvas, so canvas (x, y) shows image (x - 1, y - 1).
        // Canvas (3, 3) lies outside the picture and stays white.
        img->DrawImage(c.dc(), POINT{1, 1}, img->GetNormalIcon());
        EXPECT_EQ(0x00FFFFFFu, Rgb(c.At(0, 0)));
        EXPECT_EQ(0x000000FFu, Rgb(c.At(1, 1)));
        // 255 * 128 / 255 + 255 * 127 / 255
        DWORD half = Rgb(c.At(2, 1));
        // Canvas (2, 1) is image (1, 0). Red is 255 * 128 / 255 + 255 * 127 / 255 = 255, and green
        // and blue are 0 + 127. A tolerance of 1 allows for rounding.
        EXPECT_NEAR(255, (int)((half >> 16) & 0xFF), 1);
        EXPECT_NEAR(127, (int)((half >> 8) & 0xFF), 1);
        EXPECT_NEAR(127, (int)(half & 0xFF), 1);
        EXPECT_EQ(0x00FFFFFFu, Rgb(c.At(3, 3)));

        // Negative y: only the visible rows, drawn from the top.
        Canvas top(2, 2, 0x00FFFFFF);
        // The picture starts one row above the canvas, so canvas row 0 shows image row 1 and
        // canvas row 1 stays white.
        img->DrawImage(top.dc(), POINT{0, -1}, img->GetNormalIcon());
        EXPECT_NEAR(127, (int)(Rgb(top.At(0, 0)) & 0xFF), 1) << "row 1 of the image at y 0";
        EXPECT_EQ(0x000000FFu, Rgb(top.At(1, 0)));
        EXPECT_EQ(0x00FFFFFFu, Rgb(top.At(0, 1)));
    }
    CQXPImageManager::SetUseSystemBlending(TRUE);
}

TEST_F(ImageManager, IconsAreMirroredOnlyForRightToLeftTargetsInMode2)
{
    // A 4x2 icon, red on its left half and blue on its right half, so mirroring is visible in the
    // first row.
    HICON icon = MakeIcon(4, 2, [](int x, int) { return x < 2 ? 0xFF0000u : 0x0000FFu; });
    m.SetIcon(icon, 1);
    CQXPIconImage* img = m.GetImage(1, 4);
    auto draw = [&](int mode, bool rtl, bool composited) {
        m.m_nRTLMode = mode;
        img->m_bDrawComposited = composited;
        Canvas c(8, 2, 0x00FFFFFF);
        if (rtl)
            SetDCLayout(c.dc(), LAYOUT_RTL);
        img->Draw(c.dc(), POINT{0, 0});
        std::vector<DWORD> row;
        for (int x = 0; x < 8; ++x)
            row.push_back(Rgb(c.At(x, 0)));
        return row;
    };
    std::vector<DWORD> ltr0 = draw(0, false, false), ltr2 = draw(2, false, false);
    EXPECT_EQ(ltr0, ltr2) << "mode 2 on a left-to-right target draws as mode 0";
    EXPECT_EQ(0xFF0000u, ltr0[0]);
    EXPECT_EQ(0x0000FFu, ltr0[3]);
    EXPECT_EQ(ltr0, draw(0, false, true)) << "the colour-keyed route draws the same picture";
    std::vector<DWORD> rtl0 = draw(0, true, false), rtl2 = draw(2, true, false);
    std::vector<DWORD> mirrored(rtl0.rbegin(), rtl0.rend());
    // In the right-to-left target, mode 2 flips the icon against mode 0.
    EXPECT_NE(rtl0, rtl2);
    // On a right-to-left DC, the icon may land in either half of the 8-wide canvas. Whichever half
    // column 7 shows to be drawn is compared.
    int iconStart = rtl0[7] != 0x00FFFFFFu ? 4 : 0;
    std::vector<DWORD> a(rtl0.begin() + iconStart, rtl0.begin() + iconStart + 4);
    std::vector<DWORD> b(rtl2.begin() + iconStart, rtl2.begin() + iconStart + 4);
    // Only the icon's four columns are reversed between mode 0 and mode 2 on the right-to-left
    // canvas.
    EXPECT_EQ(std::vector<DWORD>(a.rbegin(), a.rend()), b);
    // Mode 1 mirrors even on a left-to-right canvas, so column 0 shows blue.
    std::vector<DWORD> always = draw(1, false, false);
    EXPECT_EQ(0x0000FFu, always[0]) << "mode 1 mirrors everywhere";
    DestroyIcon(icon);
}

TEST_F(ImageManager, ColourKeyedCopy)
{
    for (BOOL system : {TRUE, FALSE}) {
        CQXPImageManager::SetUseSystemBlending(system);
        Canvas src(2, 1, 0);
        // The source pixel at x = 0 is the magenta key, and the one at x = 1 is an ordinary
        // colour.
        src.m_bits[0] = 0x00FF00FF;
        src.m_bits[1] = 0x00123456;
        Canvas dst(2, 1, 0x00FFFFFF);
        // TransparentBlt copies only pixels that differ from the key, so x = 0 keeps the white
        // destination. Both blending settings are checked.
        EXPECT_TRUE(m.TransparentBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 2, 1, RGB(255, 0, 255)));
        EXPECT_EQ(0x00FFFFFFu, Rgb(dst.At(0, 0))) << system;
        EXPECT_EQ(0x00123456u, Rgb(dst.At(1, 0))) << system;
    }
    CQXPImageManager::SetUseSystemBlending(TRUE);
}

// ---------------------------------------------------------------------------
// Persistence

namespace {

// A set with a normal icon, an alpha hot image and a derived (scaled) image.
void FillSet(CQXPImageManager& m, UINT id)
{
    // A 16x16 icon: green x * 16, blue y * 16, and clear on the diagonal.
    HICON icon = MakeIcon(
        16, 16, [](int x, int y) { return (DWORD)(x * 16 << 8 | y * 16); },
        [](int x, int y) { return x != y; });
    m.SetIcon(icon, id);
    CQXPIconHandle hot;
    // The hot image's alpha runs x * 16, from 0 at column 0. Red runs y * 16, and blue is 255.
    hot.SetBitmap(MakeAlpha(16, 16, [](int x, int y) { return Argb(x * 16, y * 16, 0, 255); }));
    m.SetIcon(hot, id, 16, 16, qxImageHot);
    HICON big = MakeIcon(32, 32, [](int, int) { return 0x445566u; });
    // A 32-pixel normal image is added as a second width of the same set.
    m.SetIcon(big, id);
    // A 48-pixel image made by the set and marked derived. It should not be stored, so the loaded
    // set has one image fewer.
    CQXPIconImage* derived = m.GetIconSet(id)->CreateIcon(48);
    derived->m_bDerived = TRUE;
    // The manager keeps copies, so the icons made here are destroyed straight away.
    DestroyIcon(icon);
    DestroyIcon(big);
}

void ExpectSameSet(CQXPImageManager& a, UINT idA, CQXPImageManager& b, UINT idB)
{
    CQXPIconSet* sa = a.GetIconSet(idA);
    CQXPIconSet* sb = b.GetIconSet(idB);
    ASSERT_TRUE(sa && sb);
    int own = 0;
    // Counts a's images that are not derived. That is how many images b must have after loading.
    for (int i = 0; i < sa->GetCount(); ++i)
        own += sa->GetAt(i)->IsDerived() ? 0 : 1;
    ASSERT_EQ(own, sb->GetCount()) << "derived images are not stored";
    for (int i = 0; i < sb->GetCount(); ++i) {
        CQXPIconImage* ib = sb->GetAt(i);
        // Each loaded image is matched by exact width. Height, the rendered normal look, whether
        // hot is empty and the hot pixels must all agree, and checked must stay empty.
        CQXPIconImage* ia = sa->GetIcon(ib->GetWidth(), FALSE);
        ASSERT_TRUE(ia != NULL);
        EXPECT_EQ(ia->GetHeight(), ib->GetHeight());
        EXPECT_EQ(Rendered(ia, ia->GetNormalIcon()), Rendered(ib, ib->GetNormalIcon()));
        EXPECT_EQ(ia->m_hHot.IsEmpty(), ib->m_hHot.IsEmpty());
        if (!ia->m_hHot.IsEmpty()) {
            EXPECT_EQ(PixelsOf(ia->m_hHot), PixelsOf(ib->m_hHot));
        }
        EXPECT_TRUE(ib->m_hChecked.IsEmpty());
    }
}

} // namespace

TEST_F(ImageManager, SetsRoundTripThroughTheArchive)
{
    FillSet(m, 500);
    // Only set 500 is stored. Loading it into a fresh manager is expected to leave GetNextCustomID
    // at 68266.
    Bytes bytes = qxtest::StoreBytes([&](CArchive& ar) { m.Serialize(500, ar); });
    CQXPImageManager other;
    qxtest::LoadBytes(bytes, [&](CArchive& ar) { other.Serialize(500, ar); });
    ExpectSameSet(m, 500, other, 500);
    EXPECT_EQ(68266u, other.GetNextCustomID());

    // All sets, into a manager that has other sets: they are removed first.
    FillSet(m, 70000);
    // Stores every set of m, which is 500 and 70000. Loading into third removes its set 9 first,
    // and raises its next custom id to the largest id loaded.
    Bytes all = qxtest::StoreBytes([&](CArchive& ar) { m.Serialize(ar); });
    CQXPImageManager third;
    FillSet(third, 9);
    qxtest::LoadBytes(all, [&](CArchive& ar) { third.Serialize(ar); });
    EXPECT_EQ(nullptr, third.GetIconSet(9));
    ExpectSameSet(m, 70000, third, 70000);
    EXPECT_EQ(70000u, third.GetNextCustomID()) << "raised to the largest id loaded";
}

TEST_F(ImageManager, ArchiveFormOfAnImageWithOnlyANormalIcon)
{
    HICON icon = MakeIcon(2, 2, [](int, int) { return 0x010203u; });
    m.SetIcon(icon, 3);
    Bytes bytes = qxtest::StoreBytes([&](CArchive& ar) { m.GetImage(3, 2)->Serialize(ar); });
    // height 2, schema 24
    ASSERT_GE(bytes.size(), 8u);
    // The first 8 bytes are two 32-bit little-endian values: the height, 2, then the schema, 24.
    EXPECT_EQ(Bytes({2, 0, 0, 0, 24, 0, 0, 0}), Bytes(bytes.begin(), bytes.begin() + 8));
    // The normal handle: colour bitmap (header count, header, pixel count,
    // pixels), then the mask bitmap; then four handles of two empty bitmaps.
    size_t at = 8;
    // Each of the two bitmaps is a WORD header length, that many header bytes, a WORD pixel length
    // and that many pixel bytes. The header length is always 40 + 12.
    for (int bitmap = 0; bitmap < 2; ++bitmap) {
        WORD headerLen = (WORD)(bytes[at] | bytes[at + 1] << 8);
        EXPECT_TRUE(headerLen == 40 + 3 * 4) << "a 16/24/32-bit or mono header keeps room for 3 entries";
        BITMAPINFOHEADER bih;
        memcpy(&bih, &bytes[at + 2], sizeof(bih));
        EXPECT_EQ(2, bih.biWidth);
        EXPECT_EQ(2, bih.biHeight);
        at += 2 + headerLen;
        WORD pixelLen = (WORD)(bytes[at] | bytes[at + 1] << 8);
        // The stored pixel length must equal the biSizeImage recorded in the header.
        EXPECT_EQ(bih.biSizeImage, pixelLen);
        at += 2 + pixelLen;
    }
    // Disabled, hot, checked and pressed each have two empty bitmaps. An empty bitmap is one zero
    // WORD, so the rest is 4 * 2 * 2 = 16 zero bytes.
    EXPECT_EQ(Bytes(16, 0), Bytes(bytes.begin() + (long)at, bytes.end())) << "disabled, hot, checked, pressed: empty";
    DestroyIcon(icon);
}

TEST_F(ImageManager, OlderSchemasReadFewerHandles)
{
    // Height 16, schema 7: normal, disabled, hot only; then a marker.
    Bytes old = {16, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAB, 0xCD};
    CQXPIconImage img(1, 16, 15);
    // If the image read a fourth or fifth handle, it would consume the marker. Reading the marker
    // back as the little-endian WORD 0xCDAB shows it did not.
    qxtest::LoadBytes(old, [&](CArchive& ar) {
        img.Serialize(ar);
        WORD marker = 0;
        ar >> marker;
        EXPECT_EQ(0xCDABu, marker) << "no checked and no pressed handle were read";
    });
    EXPECT_EQ(16, img.GetHeight());
}

TEST_F(ImageManager, DamagedImageDataIsRefused)
{
    auto header = [](int width, int height, int bits) {
        // 52 bytes: a BITMAPINFOHEADER followed by 12 zero bytes, the length that the archive form
        // uses.
        Bytes h(40 + 12, 0);
        BITMAPINFOHEADER bih = {};
        bih.biSize = 40;
        bih.biWidth = width;
        bih.biHeight = height;
        bih.biPlanes = 1;
        bih.biBitCount = (WORD)bits;
        memcpy(h.data(), &bih, sizeof(bih));
        return h;
    };
    auto image = [&](const Bytes& normalColour) {
        Bytes b = {16, 0, 0, 0, 24, 0, 0, 0};
        b.insert(b.end(), normalColour.begin(), normalColour.end());
        return b;
    };
    // Builds a bitmap record with the header's length as a WORD, the header, the declared pixel
    // count as a WORD, and pixelsPresent bytes of 0x11. The declared count and the bytes present
    // can then differ.
    auto withCounts = [](const Bytes& hdr, WORD pixelCount, size_t pixelsPresent) {
        Bytes b = {(BYTE)hdr.size(), (BYTE)(hdr.size() >> 8)};
        b.insert(b.end(), hdr.begin(), hdr.end());
        b.push_back((BYTE)pixelCount);
        b.push_back((BYTE)(pixelCount >> 8));
        b.insert(b.end(), pixelsPresent, 0x11);
        return b;
    };
    // The normal image's colour bitmap, then an empty mask and four empty
    // handles: nothing but the colour bitmap can be refused.
    auto whole = [&](const Bytes& normalColour) {
        Bytes b = image(normalColour);
        // Adds an empty mask, 2 bytes, and four empty handles, 4 * 2 * 2 bytes, so the image reads
        // to its end.
        b.insert(b.end(), 2 + 4 * 2 * 2, 0);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"header longer than any header", image(Bytes{0xFF, 0x7F})},
        {"header shorter than 40 bytes", image(Bytes{0x10, 0x00})},
        {"pixels missing", image(withCounts(header(4, 4, 32), 64, 10))},
        {"negative width", image(withCounts(header(-4, 4, 32), 64, 64))},
        {"absurd size", image(withCounts(header(100000, 4, 32), 64, 64))},
        {"bad depth", image(withCounts(header(4, 4, 7), 64, 64))},
        {"stream ends in the header", Bytes{16, 0, 0, 0, 24, 0, 0, 0, 52, 0, 40, 0}},
        {"bad height", Bytes{0, 0, 0, 0, 24, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQXPIconImage img(1, 16, 15);
        bool refused = false;
        try {
            qxtest::LoadBytes(c.bytes, [&](CArchive& ar) { img.Serialize(ar); });
        } catch (CArchiveException* e) {
            refused = true;
            e->Delete();
        }
        EXPECT_TRUE(refused);
    }
    // Fewer pixel bytes than the image needs, within the stream: the DIB is
    // made and only what is there is copied.
    CQXPIconImage img(1, 4, 15);
    // Declares 8 pixel bytes for a 4x4 32-bit picture that needs 64. The image is still made as an
    // alpha picture, from the 8 bytes present.
    qxtest::LoadBytes(whole(withCounts(header(4, 4, 32), 8, 8)), [&](CArchive& ar) { img.Serialize(ar); });
    EXPECT_TRUE(img.GetNormalIcon().IsAlpha());
    // So is a picture of 4096 x 4096, the largest one read. A larger one
    // (a few pixels under the header of a huge picture: a bitmap of a
    // quarter of a gigabyte made at start and premultiplied at every
    // paint) is read past and left empty, and the stream goes on after it.
    struct Large {
        int cx, cy;
        bool bRead;
    } large[] = {{4096, 4096, true}, {8192, 8192, false}, {4097, -4096, false}};
    for (const Large& c : large) {
        SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy);
        Bytes bytes = whole(withCounts(header(c.cx, c.cy, 32), 8, 8));
        bytes.push_back(0xAB);
        bytes.push_back(0xCD);
        CQXPIconImage img(1, 16, 15);
        // Whether the picture is read or skipped, exactly its record is consumed, so the marker
        // that follows still reads as 0xCDAB.
        qxtest::LoadBytes(bytes, [&](CArchive& ar) {
            img.Serialize(ar);
            WORD marker = 0;
            ar >> marker;
            EXPECT_EQ(0xCDABu, marker) << "what follows the image is read";
        });
        EXPECT_EQ(c.bRead, !img.GetNormalIcon().IsEmpty());
        if (c.bRead)
            EXPECT_EQ(c.cx, img.GetNormalIcon().GetExtent().cx);
    }
}

TEST_F(ImageManager, SetsRoundTripThroughRegistryAndIni)
{
    // The RegistryApp helper supplies a registry location for the exchange and is used for
    // KeyExists. The FALSE exchange below stores, and the TRUE one loads.
    qxtest::RegistryApp reg;
    FillSet(m, 600);
    {
        CQXPPropExchangeRegistry px(FALSE, NULL, "Icons");
        m.DoPropExchange(&px);
    }
    // A stored set appears under IconSet0, with its images under keys such as Icon1.
    EXPECT_TRUE(reg.KeyExists("Icons\\IconSet0\\Icon1"));
    CQXPImageManager back;
    {
        CQXPPropExchangeRegistry px(TRUE, NULL, "Icons");
        back.DoPropExchange(&px);
    }
    ExpectSameSet(m, 600, back, 600);

    TempDir dir;
    std::string ini = dir.Path("icons.ini");
    {
        CQXPPropExchangeIniFile px(FALSE, NULL, "Icons");
        px.AssignFile(ini.c_str());
        // The ini form stores and loads a single set by id rather than the whole manager.
        m.DoPropExchange(600, &px);
    }
    CQXPImageManager fromIni;
    {
        CQXPPropExchangeIniFile px(TRUE, NULL, "Icons");
        px.AssignFile(ini.c_str());
        fromIni.DoPropExchange(600, &px);
    }
    ExpectSameSet(m, 600, fromIni, 600);

    // A wrong check sum stops the load with an archive exception.
    WritePrivateProfileStringA("Icons", "CheckSum", "Something else", ini.c_str());
    CQXPImageManager bad;
    bool thrown = false;
    try {
        CQXPPropExchangeIniFile px(TRUE, NULL, "Icons");
        px.AssignFile(ini.c_str());
        bad.DoPropExchange(600, &px);
    } catch (CArchiveException* e) {
        thrown = e->m_cause == CArchiveException::badSchema;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST_F(ImageManager, ClipboardCarriesOneSet)
{
    FillSet(m, 700);
    // The clipboard is opened and emptied before the copy, then closed before pasting.
    ASSERT_TRUE(OpenClipboard(NULL));
    EmptyClipboard();
    EXPECT_TRUE(m.CopyToClipboard(700));
    CloseClipboard();
    // Pasting with a NULL data object reads the clipboard directly. The set gets the first custom
    // id, 68267, and must match set 700.
    UINT id = m.PasteFromClipboard((IDataObject*)NULL);
    EXPECT_EQ(68267u, id);
    ExpectSameSet(m, 700, m, id);

    COleDataObject data;
    // The paste through an OLE data object needs OLE initialised. It gives the next id, 68268.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(NULL)));
    data.AttachClipboard();
    UINT id2 = m.PasteFromClipboard(&data);
    EXPECT_EQ(68268u, id2);
    data.Release();
    OleUninitialize();

    // Damaged data: nothing is added, but the counter has moved on.
    const BYTE junk[] = {0x15, 0x43, 0x51, 0x58, 0x50, 0x00, 0xFF, 0xFF, 0xFF, 0x7F};
    HGLOBAL hg = GlobalAlloc(GMEM_MOVEABLE, sizeof(junk));
    memcpy(GlobalLock(hg), junk, sizeof(junk));
    GlobalUnlock(hg);
    ASSERT_TRUE(OpenClipboard(NULL));
    EmptyClipboard();
    SetClipboardData(CQXPImageManager::GetClipboardFormat(), hg);
    CloseClipboard();
    // A block in the manager's format whose content does not load gives 0 and adds no set. The
    // custom counter still advances to 68269.
    EXPECT_EQ(0u, m.PasteFromClipboard((IDataObject*)NULL));
    EXPECT_EQ(68269u, m.GetNextCustomID());
    EXPECT_EQ(nullptr, m.GetIconSet(68269));

    // Nothing in the format: 0, and the counter stays.
    ASSERT_TRUE(OpenClipboard(NULL));
    EmptyClipboard();
    CloseClipboard();
    // With nothing in the format, the result is 0 and the counter stays at 68269.
    EXPECT_EQ(0u, m.PasteFromClipboard((IDataObject*)NULL));
    EXPECT_EQ(68269u, m.GetNextCustomID());
}

// ---------------------------------------------------------------------------
// Loaders and bitmap helpers

TEST(ImageLoaders, ResourcesOfEveryKind)
{
    // Starts as TRUE, so the FALSE expected for the 24-bit resource below shows the loader writes
    // the flag.
    BOOL alpha = TRUE;
    HBITMAP h = LoadAlphaBitmapResource(129);
    ASSERT_TRUE(h != NULL);
    int cx = 0, cy = 0;
    std::vector<DWORD> px = qxtest::Pixels(h, &cx, &cy);
    EXPECT_EQ(8, cx);
    EXPECT_EQ(4, cy);
    // The alpha resource comes back unpremultiplied: (0, 0) is red at alpha 128.
    EXPECT_EQ(Argb(128, 255, 0, 0), px[0]);
    DeleteObject(h);
    // A 24-bit bitmap is not an alpha bitmap, so LoadAlphaBitmapResource refuses it. A resource
    // with missing pixels and a missing resource are refused too.
    EXPECT_EQ(nullptr, LoadAlphaBitmapResource(128)) << "24-bit";
    EXPECT_EQ(nullptr, LoadAlphaBitmapResource(150)) << "damaged: the pixels are missing";
    EXPECT_EQ(nullptr, LoadAlphaBitmapResource(999));

    struct Case {
        UINT id;
        bool ok;
        BOOL alpha;
        int cx;
    } cases[] = {{131, true, TRUE, 2}, {128, true, FALSE, 40}, {129, true, TRUE, 8}, {132, false, FALSE, 0}, {150, false, FALSE, 0}};
    for (const Case& c : cases) {
        h = LoadBitmapFromResource(MAKEINTRESOURCEA(c.id), &alpha);
        EXPECT_EQ(c.ok, h != NULL) << c.id;
        if (h) {
            EXPECT_EQ(c.alpha, alpha) << c.id;
            BITMAP bm;
            GetObjectA(h, sizeof(bm), &bm);
            EXPECT_EQ(c.cx, bm.bmWidth) << c.id;
            DeleteObject(h);
        }
    }

    CQXPIconHandle icon;
    // At 16 pixels, the icon resource's 32-bit image becomes an alpha bitmap of 256 pixels with
    // its alpha unchanged. px[15] is the last pixel of the first row.
    ASSERT_TRUE(icon.LoadFromResource(140, 16));
    EXPECT_TRUE(icon.IsAlpha()) << "a 32-bit icon image becomes an alpha bitmap";
    px = PixelsOf(icon);
    ASSERT_EQ(256u, px.size());
    EXPECT_EQ(Argb(0xFF, 0x30, 0x20, 0x10), px[0]);
    EXPECT_EQ(Argb(0x80, 0x60, 0x50, 0x40), px[15]);
    // At 32 pixels, the same resource gives an ordinary HICON. There is no 24-pixel image, so that
    // load fails.
    ASSERT_TRUE(icon.LoadFromResource(140, 32));
    EXPECT_TRUE(icon.GetIcon() != NULL);
    EXPECT_EQ(32, icon.GetExtent().cx);
    EXPECT_EQ(32, icon.GetExtent().cy);
    EXPECT_FALSE(icon.LoadFromResource(140, 24));
}

namespace {

Bytes IconFile(const std::vector<std::tuple<int, int, Bytes>>& entries) // width, dir bit count, image data
{
    // A 6-byte icon directory: reserved 0, type 1 for icons, then the entry count.
    Bytes f = {0, 0, 1, 0, (BYTE)entries.size(), 0};
    // Image data starts after the directory and one 16-byte entry per image. Each entry's offset
    // is this running total, which grows by that image's size.
    size_t offset = 6 + 16 * entries.size();
    for (const auto& e : entries) {
        const Bytes& data = std::get<2>(e);
        BYTE w = (BYTE)std::get<0>(e);
        // An entry's first 8 bytes are width, height (equal to width), 0 colours, reserved 0, 1
        // plane and the bit count. They are followed by the 32-bit little-endian data size and
        // offset.
        Bytes dir = {w, w, 0, 0, 1, 0, (BYTE)std::get<1>(e), 0};
        for (int i = 0; i < 4; ++i)
            dir.push_back((BYTE)(data.size() >> (8 * i)));
        for (int i = 0; i < 4; ++i)
            dir.push_back((BYTE)(offset >> (8 * i)));
        f.insert(f.end(), dir.begin(), dir.end());
        offset += data.size();
    }
    for (const auto& e : entries)
        f.insert(f.end(), std::get<2>(e).begin(), std::get<2>(e).end());
    return f;
}

Bytes IconImage(int w, int bits, BYTE fill)
{
    BITMAPINFOHEADER bih = {};
    bih.biSize = 40;
    bih.biWidth = w;
    // Icon image headers give double height, covering the colour rows and the mask rows. The
    // loader is expected to report half of it.
    bih.biHeight = w * 2;
    bih.biPlanes = 1;
    bih.biBitCount = (WORD)bits;
    Bytes b(sizeof(bih));
    memcpy(b.data(), &bih, sizeof(bih));
    b.insert(b.end(), (size_t)w * w * bits / 8, fill);
    // The 1-bit mask rows are padded to 4 bytes, so for the 16- and 32-pixel images used here the
    // mask is w rows of 4 bytes.
    b.insert(b.end(), (size_t)w * 4, 0); // mask
    return b;
}

} // namespace

TEST(ImageLoaders, IconFilesAreReadWithinTheirBounds)
{
    TempDir dir;
    auto load = [&](const Bytes& file, int width) {
        std::string path = dir.Path("i.ico");
        qxtest::WriteFileBytes(path, file.data(), file.size());
        return LoadAlphaIconFromFile(path.c_str(), width);
    };
    // Two 16-pixel entries, one of 8 bits and one of 32 bits, plus a 32-pixel 32-bit entry.
    Bytes good = IconFile({{16, 8, IconImage(16, 8, 0x11)}, {32, 32, IconImage(32, 32, 0x22)}, {16, 32, IconImage(16, 32, 0x33)}});
    struct Case {
        int width;
        int expectWidth;
        BYTE expectFill;
    } cases[] = {{16, 16, 0x33}, {0, 32, 0x22}, {32, 32, 0x22}, {48, 0, 0}};
    for (const Case& c : cases) {
        HBITMAP h = load(good, c.width);
        EXPECT_EQ(c.expectWidth != 0, h != NULL) << c.width;
        if (h) {
            int cx = 0, cy = 0;
            std::vector<DWORD> px = qxtest::Pixels(h, &cx, &cy);
            EXPECT_EQ(c.expectWidth, cx);
            EXPECT_EQ(c.expectWidth, cy) << "half the header height";
            // The fill byte repeats in all four bytes, so the first pixel comes back unchanged,
            // alpha included.
            EXPECT_EQ(0x01010101u * c.expectFill, px[0]);
            DeleteObject(h);
        }
    }

    Bytes pastEnd = good;
    // Bytes 34 and 35 are the upper half of the second entry's offset. Entries start at 6, each is
    // 16 bytes, and the offset field sits 12 bytes in.
    pastEnd[6 + 16 + 12] = 0xFF; // second entry's offset far beyond the file
    pastEnd[6 + 16 + 13] = 0xFF;
    // 20 bytes cannot hold the 6-byte header plus three 16-byte entries.
    Bytes shortDir = Bytes(good.begin(), good.begin() + 20);
    Bytes cursor = good;
    // Type 2 marks a cursor file.
    cursor[2] = 2;
    // The directory claims 32 bits, but the data holds a 24-bit image.
    Bytes lying = IconFile({{16, 32, IconImage(16, 24, 0x44)}});
    // Cutting 100 bytes removes part of the last, 1128-byte image: its 40-byte header, 1024 colour
    // bytes and 64 mask bytes.
    Bytes truncatedData = Bytes(good.begin(), good.end() - 100);
    struct Bad {
        const char* name;
        Bytes file;
        int width;
    } bad[] = {{"offset past the end", pastEnd, 32}, {"directory past the end", shortDir, 0}, {"cursor file", cursor, 0}, {"data is not 32-bit", lying, 16}, {"last image cut short", truncatedData, 16}, {"empty", Bytes(), 0}};
    for (const Bad& b : bad)
        EXPECT_EQ(nullptr, load(b.file, b.width)) << b.name;
    EXPECT_EQ(nullptr, LoadAlphaIconFromFile(dir.Path("none.ico").c_str(), 16));
}

TEST(ImageLoaders, BitmapFiles)
{
    TempDir dir;
    auto bmpFile = [](int bits) {
        BITMAPINFOHEADER bih = {};
        bih.biSize = 40;
        bih.biWidth = 2;
        bih.biHeight = 2;
        bih.biPlanes = 1;
        bih.biBitCount = (WORD)bits;
        // Rows are padded to 4 bytes: 8 bytes for 2 pixels at 32 bits, and 6 rounded up to 8 at 24
        // bits.
        size_t stride = (2 * bits / 8 + 3) / 4 * 4;
        Bytes pixels(stride * 2, 0x7F);
        BITMAPFILEHEADER bfh = {};
        // 0x4D42 is the little-endian "BM" signature. The pixels start right after the two
        // headers.
        bfh.bfType = 0x4D42;
        bfh.bfOffBits = sizeof(bfh) + sizeof(bih);
        bfh.bfSize = (DWORD)(bfh.bfOffBits + pixels.size());
        Bytes f(sizeof(bfh) + sizeof(bih));
        memcpy(f.data(), &bfh, sizeof(bfh));
        memcpy(f.data() + sizeof(bfh), &bih, sizeof(bih));
        f.insert(f.end(), pixels.begin(), pixels.end());
        return f;
    };
    struct Case {
        const char* name;
        Bytes file;
        BOOL alpha;
    } cases[] = {{"32-bit", bmpFile(32), TRUE}, {"24-bit", bmpFile(24), FALSE}};
    for (const Case& c : cases) {
        std::string path = dir.Path("b.bmp");
        qxtest::WriteFileBytes(path, c.file.data(), c.file.size());
        // Starts opposite to the expected value, so a matching result shows the loader wrote the
        // flag.
        BOOL alpha = !c.alpha;
        HBITMAP h = LoadBitmapFromFile(path.c_str(), &alpha);
        ASSERT_TRUE(h != NULL) << c.name;
        EXPECT_EQ(c.alpha, alpha) << c.name;
        DeleteObject(h);
    }
    // A PNG file: the bytes of the PNG resource.
    HRSRC r = FindResourceA(NULL, MAKEINTRESOURCEA(131), "PNG");
    const BYTE* p = (const BYTE*)LockResource(LoadResource(NULL, r));
    std::string path = dir.Path("p.png");
    qxtest::WriteFileBytes(path, p, SizeofResource(NULL, r));
    BOOL alpha = FALSE;
    HBITMAP h = LoadBitmapFromFile(path.c_str(), &alpha);
    ASSERT_TRUE(h != NULL);
    EXPECT_TRUE(alpha);
    DeleteObject(h);
    EXPECT_EQ(nullptr, LoadBitmapFromFile(dir.Path("missing.bmp").c_str(), &alpha));
}

// A user's bitmap file is checked before the system loader sees it: every
// damaged or cut-short file gives NULL (and no crash), the sound ones load.
TEST(ImageLoaders, DamagedBitmapFilesAreRefused)
{
    TempDir dir;
    // A bottom-up file of 2 x 2 pixels with a BITMAPINFOHEADER, a full
    // colour table for 8 bits or less, then the pixels.
    struct Header {
        int bits = 32, width = 2, height = 2, planes = 1;
        DWORD compression = BI_RGB, colorsUsed = 0, headerSize = sizeof(BITMAPINFOHEADER);
    };
    auto bmpFile = [](const Header& hd) {
        BITMAPINFOHEADER bih = {};
        bih.biSize = hd.headerSize;
        bih.biWidth = hd.width;
        bih.biHeight = hd.height;
        bih.biPlanes = (WORD)hd.planes;
        bih.biBitCount = (WORD)hd.bits;
        bih.biCompression = hd.compression;
        bih.biClrUsed = hd.colorsUsed;
        // Depths of 8 bits or less carry a colour table, colorsUsed entries or else 2 to the power
        // of bits, at 4 bytes each. For 8 bits with 257 colours, that is one more entry than 8
        // bits can index.
        const size_t table = hd.bits <= 8 ? (size_t)(hd.colorsUsed ? hd.colorsUsed : 1u << hd.bits) * 4 : 0;
        // Rows are padded to 32 bits: 1 bit at width 2 gives (2 + 31) / 32 * 4 = 4 bytes, and 32
        // bits give 8.
        const size_t stride = ((size_t)std::abs(hd.width) * hd.bits + 31) / 32 * 4;
        // The whole file, header bytes included, starts filled with 0x7F. A header size of 200
        // therefore leaves 0x7F in every byte past the 40 copied.
        Bytes f(sizeof(BITMAPFILEHEADER) + hd.headerSize + table + stride * std::abs(hd.height), 0x7F);
        BITMAPFILEHEADER bfh = {};
        bfh.bfType = 0x4D42;
        bfh.bfOffBits = (DWORD)(sizeof(bfh) + hd.headerSize + table);
        bfh.bfSize = (DWORD)f.size();
        memcpy(f.data(), &bfh, sizeof(bfh));
        memcpy(f.data() + sizeof(bfh), &bih, std::min<size_t>(sizeof(bih), hd.headerSize));
        return f;
    };
    auto cut = [](Bytes f, size_t n) {
        f.resize(n);
        return f;
    };
    auto with = [](std::function<void(Header&)> change) {
        Header h;
        change(h);
        return h;
    };
    // bfOffBits lies 10 bytes into BITMAPFILEHEADER, after the 2-byte type, the 4-byte size and
    // two 2-byte reserved fields.
    auto offBits = [](Bytes f, DWORD off) {
        memcpy(f.data() + 10, &off, sizeof(off));
        return f;
    };
    // The sound 32-bit file is 14 + 40 + 16 = 70 bytes. Cuts at 31 and 46 end inside the info
    // header, and a cut at 69 drops the last pixel byte.
    const Bytes sound32 = bmpFile(Header());
    struct Case {
        const char* name;
        Bytes file;
        bool loads;
    } cases[] = {
        {"32-bit", sound32, true},
        {"8-bit with a colour table", bmpFile(with([](Header& h) { h.bits = 8; })), true},
        {"1-bit", bmpFile(with([](Header& h) { h.bits = 1; })), true},
        {"top-down 24-bit", bmpFile(with([](Header& h) { h.bits = 24, h.height = -2; })), true},
        {"32-bit cut to 31 bytes", cut(sound32, 31), false},
        {"32-bit cut to 46 bytes", cut(sound32, 46), false},
        {"pixels one byte short", cut(sound32, sound32.size() - 1), false},
        {"only the file header", cut(sound32, sizeof(BITMAPFILEHEADER)), false},
        {"not BM", offBits(Bytes(sound32.size(), 'x'), 54), false},
        {"pixels start past the end", offBits(sound32, (DWORD)sound32.size() + 1), false},
        {"pixels start inside the header", offBits(sound32, 20), false},
        {"no width", bmpFile(with([](Header& h) { h.width = 0; })), false},
        {"negative width", bmpFile(with([](Header& h) { h.width = -2; })), false},
        {"no height", bmpFile(with([](Header& h) { h.height = 0; })), false},
        {"two planes", bmpFile(with([](Header& h) { h.planes = 2; })), false},
        {"7 bits per pixel", bmpFile(with([](Header& h) { h.bits = 7; })), false},
        {"more colours than 8 bits hold", bmpFile(with([](Header& h) { h.bits = 8, h.colorsUsed = 257; })), false},
        {"JPEG inside", bmpFile(with([](Header& h) { h.compression = BI_JPEG; })), false},
        {"header larger than any version", bmpFile(with([](Header& h) { h.headerSize = 200; })), false},
        {"empty", Bytes(), false},
    };
    for (const Case& c : cases) {
        std::string path = dir.Path("d.bmp");
        qxtest::WriteFileBytes(path, c.file.data(), c.file.size());
        BOOL alpha = TRUE;
        HBITMAP h = LoadBitmapFromFile(path.c_str(), &alpha);
        // Each failure must come back as NULL with alpha set to FALSE, even though alpha started
        // as TRUE.
        EXPECT_EQ(c.loads, h != NULL) << c.name;
        if (h)
            DeleteObject(h);
        else
            EXPECT_FALSE(alpha) << c.name << ": a failed load has no alpha";
    }
    // A height so large that its pixels would need gigabytes: refused
    // without reading past the small file.
    Bytes huge = bmpFile(Header());
    const LONG tall = 0x7FFFFFF0;
    // biHeight lies 8 bytes into the info header, after biSize and biWidth. A height of 0x7FFFFFF0
    // rows at 8 bytes per row would need gigabytes that the 70-byte file does not hold.
    memcpy(huge.data() + sizeof(BITMAPFILEHEADER) + 8, &tall, sizeof(tall));
    std::string path = dir.Path("huge.bmp");
    qxtest::WriteFileBytes(path, huge.data(), huge.size());
    EXPECT_EQ(nullptr, LoadBitmapFromFile(path.c_str()));
}

TEST(BitmapHelpers, PremultiplyFlipCopyAndResize)
{
    struct Case {
        const char* name;
        std::vector<DWORD> top_down; // 2 x 1
        BOOL used;
    } cases[] = {
        {"opaque", {Argb(255, 200, 100, 50), Argb(255, 1, 2, 3)}, FALSE},
        {"half", {Argb(128, 200, 100, 50), Argb(255, 1, 2, 3)}, TRUE},
        {"visible after transparent", {Argb(0, 9, 9, 9), Argb(255, 1, 2, 3)}, TRUE},
        {"transparent after visible", {Argb(255, 1, 2, 3), Argb(0, 9, 9, 9)}, FALSE},
    };
    for (const Case& c : cases) {
        HBITMAP src = MakeAlpha(2, 1, [&](int x, int) { return c.top_down[(size_t)x]; });
        // Premultiplying maps each colour channel c to c * a / 255, truncated, and keeps alpha.
        // For example, 200 at alpha 128 becomes 100.
        auto premultiplied = [](DWORD s) {
            DWORD a = s >> 24;
            return a << 24 | (((s >> 16) & 0xFF) * a / 255) << 16 | (((s >> 8) & 0xFF) * a / 255) << 8 |
                   ((s & 0xFF) * a / 255);
        };
        BOOL used = 99;
        // When used comes back FALSE, the returned pixels are the source unchanged. When it comes
        // back TRUE, they are premultiplied. Without the out-parameter, the result is always
        // premultiplied. The four cases give FALSE, TRUE, TRUE, FALSE.
        HBITMAP pre = PremultiplyAlphaBitmap(src, &used);
        EXPECT_EQ(c.used, used) << c.name;
        HBITMAP always = PremultiplyAlphaBitmap(src);
        std::vector<DWORD> px = qxtest::Pixels(pre), all = qxtest::Pixels(always);
        for (int i = 0; i < 2; ++i) {
            DWORD s = c.top_down[(size_t)i];
            EXPECT_EQ(c.used ? premultiplied(s) : s, px[(size_t)i]) << c.name << " " << i;
            EXPECT_EQ(premultiplied(s), all[(size_t)i]) << c.name << " " << i;
        }
        DeleteObject(pre);
        DeleteObject(always);
        DeleteObject(src);
    }

    // A 3x1 row whose red channel is 0, 1, 2, so a horizontal flip reads 2, 1, 0.
    HBITMAP src = MakeAlpha(3, 1, [](int x, int) { return Argb(255, x, 0, 0); });
    HBITMAP flipped = FlipBitmap32Horizontally(src);
    EXPECT_EQ((std::vector<DWORD>{Argb(255, 2, 0, 0), Argb(255, 1, 0, 0), Argb(255, 0, 0, 0)}), qxtest::Pixels(flipped));
    HBITMAP copy = CopyAlphaBitmap(src);
    EXPECT_NE(src, copy);
    EXPECT_EQ(qxtest::Pixels(src), qxtest::Pixels(copy));
    BITMAPINFO* bmi = NULL;
    BYTE* bits = NULL;
    UINT size = 0;
    // A 3x1 32-bit bitmap has 12 bytes of bits. The caller frees the BITMAPINFO as a BYTE array
    // and the bits with delete[].
    ASSERT_TRUE(GetBitmap32Bits(NULL, src, &bmi, &bits, &size));
    EXPECT_EQ(12u, size);
    delete[](BYTE*) bmi;
    delete[] bits;
    HDC screen = GetDC(NULL);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 2, 2);
    BITMAP bm;
    GetObjectA(ddb, sizeof(bm), &bm);
    // A screen-compatible bitmap is refused only when the screen is not 32 bits. A monochrome
    // bitmap is always refused.
    if (bm.bmBitsPixel != 32) {
        EXPECT_FALSE(GetBitmap32Bits(NULL, ddb, &bmi, &bits, &size));
    }
    HBITMAP mono = CreateBitmap(2, 2, 1, 1, NULL);
    EXPECT_FALSE(GetBitmap32Bits(NULL, mono, &bmi, &bits, &size));
    DeleteObject(mono);
    DeleteObject(ddb);
    ReleaseDC(NULL, screen);
    DeleteObject(flipped);
    DeleteObject(copy);
    DeleteObject(src);

    HICON icon = MakeIcon(16, 8, [](int, int) { return 0x00FF00u; });
    EXPECT_EQ(16, GetIconExtent(icon).cx);
    EXPECT_EQ(8, GetIconExtent(icon).cy);
    // Resizing a 16x8 icon to width 32 keeps its aspect, giving 32x16. A target width of 0, or a
    // zero source size, gives NULL.
    HICON bigger = ResizeIcon(icon, 16, 8, 32);
    ASSERT_TRUE(bigger != NULL);
    EXPECT_EQ(32, GetIconExtent(bigger).cx);
    EXPECT_EQ(16, GetIconExtent(bigger).cy);
    HICON same = ResizeIcon(icon, 16, 8, 16);
    EXPECT_EQ(16, GetIconExtent(same).cx);
    EXPECT_EQ(nullptr, ResizeIcon(icon, 16, 8, 0));
    EXPECT_EQ(nullptr, ResizeIcon(icon, 0, 0, 16));
    DestroyIcon(bigger);
    DestroyIcon(same);
    DestroyIcon(icon);
    // Made with a NULL DC, the section still reports 32 bits per pixel.
    HBITMAP dib = Create32BitDIBSection(NULL, 3, 2);
    DIBSECTION ds;
    ASSERT_TRUE(GetObjectA(dib, sizeof(ds), &ds));
    EXPECT_EQ(32, ds.dsBm.bmBitsPixel);
    DeleteObject(dib);
}
