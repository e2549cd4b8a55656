// Themes 5 and 6 without windows of their own: the factory, where every
// colour key of the theme text lands, the frame skin's glyphs, region and
// borders, the ribbon's metrics and tab colours, the state tables of the
// image-drawn controls, and which images the painters ask for (a recording
// image source), checked against the module this program carries.
#include "PaintTestSupport.h"

#include <qx/office2007.h>
#include <qx/ribbonbar.h>
#include <qx/ribbonlayout.h>
#include <qx/tabpaint.h>
#include <qmtest/themetext.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace painttest;

namespace {

// A theme text of the given lines (CR LF), kept alive with its resources.
struct OwnText {
    // bytes is declared before res, so it is fully built before the body runs; the body then hands
    // res.m_text the UTF-16LE buffer and its size counted in bytes, not characters.
    explicit OwnText(const std::string& text) : bytes(qmtest::Utf16LE(text))
    {
        res.m_text.Set(bytes.data(), (DWORD)bytes.size());
    }
    std::vector<BYTE> bytes;
    ThemeResources res;
};

// The theme's image drawing, recorded (and still done).
template <class Base>
class Recording : public Base {
public:
    // One record per image request, holding the arguments a test compares; the device context and
    // the glass flags are not kept.
    struct Call {
        std::string name;
        int nState, nStates;
        CRect rc, rcMargins;
        COLORREF clrKey;
    };
    // Records are appended in drawing order, so tests index them by position and clear the vector
    // before each drawing they want to inspect.
    std::vector<Call> calls;
    // Overrides the theme's single image-drawing entry point, so every image a painter draws
    // through it passes here first.
    BOOL DrawThemeImage(CDC* pDC, LPCSTR lpszName, CRect rc, int nState, int nStates, CRect rcMargins,
                        COLORREF clrKey, int nGlassFlags) override
    {
        // Building the std::string copies the name at call time, so the record stays valid after
        // the caller's buffer is gone.
        calls.push_back({lpszName, nState, nStates, rc, rcMargins, clrKey});
        // Forwarding to Base keeps the real drawing, so pixel checks made after a recorded call
        // still see what the theme painted; the return value is passed through unchanged.
        return Base::DrawThemeImage(pDC, lpszName, rc, nState, nStates, rcMargins, clrKey, nGlassFlags);
    }
};

class Office2007 : public ::testing::Test {
protected:
    // Runs once before the first test of each suite that derives from this fixture, so every
    // ThemeHolder built in a test can find themes 5 and 6.
    static void SetUpTestSuite() { RegisterOffice2007Themes(); }
    // Each test holds the blue colour theme for its lifetime, the way the block-scoped FixedColors
    // objects in the tab-colour test hold olive and classic.
    FixedColors m_colors{qxColorThemeBlue};
};

// Both ids must report themselves and be COffice2007Theme objects; only the ribbon id is also
// checked as CRibbonStyleTheme, and theme 3 is checked to keep its own id.
TEST_F(Office2007, TheFactoryMakesThemesFiveAndSix)
{
    for (int n : {qxpThemeOffice2007, qxpThemeRibbon}) {
        ThemeHolder t(n);
        EXPECT_EQ(n, t->GetCurrentTheme());
        EXPECT_TRUE(dynamic_cast<COffice2007Theme*>(t.p) != NULL);
    }
    ThemeHolder ribbon(qxpThemeRibbon);
    EXPECT_TRUE(dynamic_cast<CRibbonStyleTheme*>(ribbon.p) != NULL);
    EXPECT_EQ(qxpThemeOffice2003, ThemeHolder(qxpThemeOffice2003)->GetCurrentTheme());
}

// Every key of the colour table gets its own colour; each must come out
// where the table says.
TEST_F(Office2007, EachColourKeyLandsInItsSlot)
{
    // nKeys receives the length of the colour-key table; the two loops below walk exactly that
    // many entries.
    int nKeys = 0;
    const QXPOffice2007ColorKey* keys = GetOffice2007ColorKeys(&nKeys);
    std::map<std::string, std::map<std::string, COLORREF>> given; // section -> key -> colour
    // i counts colours handed out so far, starting at 1 so the first colour is RGB(21, 7, 99).
    int i = 1;
    // Indexing the map creates a zero entry on first use; since blue is always 99, no given colour
    // is zero, so zero reliably means not yet given and a key met twice keeps its first colour.
    auto give = [&](const std::string& section, const std::string& key) {
        COLORREF& c = given[section][key];
        if (!c)
            c = RGB(i % 200 + 20, (i * 7) % 256, 99), ++i;
        return c;
    };
    for (int k = 0; k < nKeys; ++k) {
        // A positive factor marks a gradient key, which the text spells as two keys: the name with
        // "Dark" and with "Light" appended.
        if (keys[k].fFactor > 0) {
            give(keys[k].pszSection, std::string(keys[k].pszKey) + "Dark");
            give(keys[k].pszSection, std::string(keys[k].pszKey) + "Light");
        } else {
            give(keys[k].pszSection, keys[k].pszKey);
        }
    }
    // The text starts with a ';' line, then one "[section]" header per section in the map's sorted
    // order, each followed by "key = r g b" lines ending in CR LF.
    std::string text = "; distinct colours\r\n";
    for (auto& s : given) {
        text += "[" + s.first + "]\r\n";
        for (auto& k : s.second) {
            char line[128];
            // Each colour is written as three decimal components, e.g. RGB(21, 7, 99) becomes "21
            // 7 99".
            sprintf(line, "%s = %d %d %d\r\n", k.first.c_str(), GetRValue(k.second), GetGValue(k.second),
                    GetBValue(k.second));
            text += line;
        }
    }
    // own is declared before theme and so is destroyed after it, keeping the resources alive for
    // as long as the theme can read them.
    OwnText own(text);
    COffice2007Theme theme;
    // Pointing m_pResources at the test text makes RefreshMetrics read these distinct colours
    // instead of the module's own.
    theme.m_pResources = &own.res;
    theme.RefreshMetrics();
    for (int k = 0; k < nKeys; ++k) {
        const QXPOffice2007ColorKey& key = keys[k];
        SCOPED_TRACE(std::string(key.pszSection) + "/" + key.pszKey);
        // Gradient keys are looked up by member name: the Light colour must be the start, the Dark
        // colour the end, and the factor must match the table.
        if (key.fFactor > 0) {
            GradientColorValue* g = theme.FindGradientMember(key.pszMember);
            ASSERT_TRUE(g != NULL);
            EXPECT_EQ(given[key.pszSection][std::string(key.pszKey) + "Light"], g->GetStart());
            EXPECT_EQ(given[key.pszSection][std::string(key.pszKey) + "Dark"], g->GetEnd());
            EXPECT_FLOAT_EQ(key.fFactor, g->GetFactor());
            continue;
        }
        COLORREF want = given[key.pszSection][key.pszKey];
        // A plain key is checked in the first place it can live: a colour slot when nSlot is
        // non-negative, the status text member by name, a single-colour member, or a gradient
        // whose two ends both carry that colour.
        if (key.nSlot >= 0)
            EXPECT_EQ(want, theme.GetColor(key.nSlot));
        else if (std::string(key.pszMember) == "StatusBarText")
            EXPECT_EQ(want, theme.m_clrStatusTextColor);
        else if (ColorValue* p = theme.FindColorMember(key.pszMember))
            EXPECT_EQ(want, p->GetColor());
        else if (GradientColorValue* g = theme.FindGradientMember(key.pszMember)) {
            EXPECT_EQ(want, g->GetStart());
            EXPECT_EQ(want, g->GetEnd());
        } else
            ADD_FAILURE() << "no member " << key.pszMember;
    }
    // The fixed slots.
    EXPECT_EQ(RGB(246, 246, 246), theme.GetColor(qxpSlotPopupFace));
    // None of these fixed values has blue 99, so no colour from the text can match them; passing
    // shows these slots ignore the text.
    EXPECT_EQ(RGB(0, 0, 0), theme.GetColor(qxpSlotPopupText));
    EXPECT_EQ(RGB(0, 0, 0), theme.GetColor(qxpSlotHotText));
    EXPECT_EQ(RGB(0, 0, 0), theme.GetColor(qxpSlotBarText));
    EXPECT_EQ(RGB(141, 141, 141), theme.GetColor(qxpSlotDisabledText));
}

TEST_F(Office2007, MissingKeysLeaveTheBaseColours)
{
    // A text with one empty section gives the theme no keys at all.
    OwnText own("[Window]\r\n");
    COffice2007Theme theme;
    theme.m_pResources = &own.res;
    theme.RefreshMetrics();
    // The comparison theme comes from the factory with theme 3, so each listed slot must keep the
    // value that theme has.
    ThemeHolder base(qxpThemeOffice2003);
    for (int slot : {31, 32, 33, 36, 37, 38, 39, 43})
        EXPECT_EQ(base->GetColor(slot), theme.GetColor(slot)) << slot;
}

TEST_F(Office2007, TheRibbonThemeTakesItsTextColoursFromTheRibbonSection)
{
    // The [Toolbar] line gives the popup border a colour that the checks below expect the ribbon
    // theme not to use.
    OwnText own("[Ribbon]\r\nMenuPopupText = 1 2 3\r\nControlHighlightText = 4 5 6\r\nGroupClientText = 7 8 9\r\n"
                "RibbonFace = 10 11 12\r\n[Toolbar]\r\nMenuPopupBorder = 200 0 0\r\n");
    CRibbonStyleTheme theme;
    theme.m_pResources = &own.res;
    theme.RefreshMetrics();
    // The three text slots take the [Ribbon] keys MenuPopupText, ControlHighlightText and
    // GroupClientText in that order, and RibbonFace goes to m_clrRibbonFace.
    EXPECT_EQ(RGB(1, 2, 3), theme.GetColor(qxpSlotPopupText));
    EXPECT_EQ(RGB(4, 5, 6), theme.GetColor(qxpSlotHotText));
    EXPECT_EQ(RGB(7, 8, 9), theme.GetColor(qxpSlotBarText));
    EXPECT_EQ(RGB(10, 11, 12), theme.m_clrRibbonFace.GetColor());
    // Despite MenuPopupBorder = 200 0 0 in the text, the border is a fixed grey; the popup face
    // and disabled text are also fixed.
    EXPECT_EQ(RGB(134, 134, 134), theme.GetColor(qxpSlotPopupBorder));
    EXPECT_EQ(RGB(250, 250, 250), theme.GetColor(qxpSlotPopupFace));
    EXPECT_EQ(RGB(167, 167, 167), theme.GetColor(qxpSlotDisabledText));
    // The toolbar gradient must be flat: both ends carry the same fixed colour.
    EXPECT_EQ(RGB(233, 238, 238), theme.m_grcToolBar.GetStart());
    EXPECT_EQ(RGB(233, 238, 238), theme.m_grcToolBar.GetEnd());
}

// ---------------------------------------------------------------------------
// Frame skin

TEST(FrameSkin, CaptionGlyphsFitTheirButtons)
{
    // Glyph size by button width: up to 14 gives 13, 15 to 26 gives 17, 27 and more gives 23; the
    // rows sit on both sides of each boundary.
    const struct {
        int cx, size;
    } sizes[] = {{10, 13}, {14, 13}, {15, 17}, {16, 17}, {26, 17}, {27, 23}, {40, 23}};
    for (const auto& s : sizes)
        EXPECT_EQ(s.size, COffice2007Theme::GetCaptionGlyphSize(s.cx)) << s.cx;
    // The name is FRAMECAPTION, the command word and the glyph size, e.g. SC_CLOSE at width 16
    // gives size 17 and so FRAMECAPTIONCLOSE17.
    EXPECT_STREQ("FRAMECAPTIONCLOSE17", COffice2007Theme::GetCaptionGlyphName(SC_CLOSE, 16));
    EXPECT_STREQ("FRAMECAPTIONMINIMIZE13", COffice2007Theme::GetCaptionGlyphName(SC_MINIMIZE, 14));
    EXPECT_STREQ("FRAMECAPTIONMAXIMIZE23", COffice2007Theme::GetCaptionGlyphName(SC_MAXIMIZE, 27));
    EXPECT_STREQ("FRAMECAPTIONRESTORE17", COffice2007Theme::GetCaptionGlyphName(SC_RESTORE, 20));
    // An unknown command falls back to the restore glyph, giving the same name as SC_RESTORE at
    // the same width.
    EXPECT_STREQ("FRAMECAPTIONRESTORE17", COffice2007Theme::GetCaptionGlyphName(0x1234, 20));
    // States: inactive 3 whatever the pointer does.
    const struct {
        // Active rows: neither selected nor pressed gives 0, either one alone gives 1, both give
        // 2.
        BOOL sel, pressed, active;
        int state;
    } states[] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 2}, {1, 1, 0, 3}, {0, 0, 0, 3}};
    for (const auto& s : states)
        EXPECT_EQ(s.state, COffice2007Theme::GetCaptionGlyphState(s.sel, s.pressed, s.active));
}

TEST(FrameSkin, TheRegionRoundsTheCorners)
{
    // A default-constructed QXPFrameSkin is used, so only the two flags set below change the
    // region.
    COffice2007Theme theme;
    QXPFrameSkin frame;
    const int w = 100, h = 80;
    HRGN hRgn = theme.CalcFrameRegion(frame, w, h);
    ASSERT_TRUE(hRgn != NULL);
    const struct {
        int x, y;
        BOOL in;
    } square[] = {{3, 0, 0}, {4, 0, 1}, {95, 0, 1}, {96, 0, 0}, {1, 1, 0}, {2, 1, 1}, {97, 1, 1}, {98, 1, 0}, {0, 2, 0}, {1, 2, 1}, {0, 3, 0}, {99, 3, 0}, {98, 3, 1}, {0, 4, 1}, {99, 4, 1}, {0, 79, 1}, {99, 79, 1}};
    for (const auto& p : square)
        EXPECT_EQ(p.in, PtInRegion(hRgn, p.x, p.y)) << p.x << "," << p.y;
    // The region is the caller's to free once the checks are done.
    DeleteObject(hRgn);

    frame.bRoundedBottom = TRUE;
    hRgn = theme.CalcFrameRegion(frame, w, h);
    const struct {
        int x, y;
        BOOL in;
    } rounded[] = {{0, 75, 1}, {0, 76, 0}, {1, 76, 1}, {0, 77, 0}, {1, 78, 0}, {2, 78, 1}, {3, 79, 0}, {4, 79, 1}, {95, 79, 1}, {96, 79, 0}, {99, 76, 0}, {98, 77, 1}};
    for (const auto& p : rounded)
        EXPECT_EQ(p.in, PtInRegion(hRgn, p.x, p.y)) << p.x << "," << p.y;
    DeleteObject(hRgn);

    frame.bMaximized = TRUE;
    // A maximized frame gets no region at all.
    EXPECT_TRUE(theme.CalcFrameRegion(frame, w, h) == NULL);
}

class FrameBorders : public Office2007 {
protected:
    // Each test starts with metrics refreshed from the theme's default resources, since this
    // fixture sets no m_pResources.
    void SetUp() override { theme.RefreshMetrics(); }
    // Active(i) and Inactive(i) give the border colour of column i counted from the outer edge;
    // indexes 0..3 are used.
    COLORREF Active(int i) { return theme.m_clrBorderActive[i].GetColor(); }
    COLORREF Inactive(int i) { return theme.m_clrBorderInactive[i].GetColor(); }
    COffice2007Theme theme;
};

TEST_F(FrameBorders, ColumnsFromTheOuterEdgeInward)
{
    const COLORREF clrClient = RGB(1, 2, 3);
    // The DC is filled with a client colour no border uses, so any pixel the frame leaves alone is
    // recognisable.
    MemoryDC dc(120, 90, clrClient);
    QXPFrameSkin frame;
    frame.szWindow = CSize(120, 90);
    frame.nBorder = 5;
    frame.nCaption = 26;
    theme.DrawFrame(dc.dc(), frame);
    for (int i = 0; i < 4; ++i) {
        // Columns 0..3 on the left and 119..116 on the right carry the four colours from the
        // outside in.
        EXPECT_EQ(Active(i), dc.Pixel(i, 50)) << "left column " << i;
        EXPECT_EQ(Active(i), dc.Pixel(119 - i, 50)) << "right column " << i;
    }
    // A 5-pixel border has one column more than colours; the fifth column repeats the innermost
    // colour, and column 5 is left as client.
    EXPECT_EQ(Active(3), dc.Pixel(4, 50));
    EXPECT_EQ(clrClient, dc.Pixel(5, 50));
    EXPECT_EQ(clrClient, dc.Pixel(114, 50));
    // The bottom border works the same way: row 89 is outermost, row 86 (89 - 3) is the innermost
    // colour, and row 84 lies beyond the five border rows 85..89.
    EXPECT_EQ(Active(0), dc.Pixel(60, 89)) << "the last row";
    EXPECT_EQ(Active(3), dc.Pixel(60, 86));
    EXPECT_EQ(clrClient, dc.Pixel(60, 84));

    // Two pixels: only the two outer columns, nothing past them.
    MemoryDC thin(120, 90, clrClient);
    // Two pixels leave room for only the first two colours; the other two are not squeezed in.
    frame.nBorder = 2;
    theme.DrawFrame(thin.dc(), frame);
    EXPECT_EQ(Active(0), thin.Pixel(0, 50));
    EXPECT_EQ(Active(1), thin.Pixel(1, 50));
    EXPECT_EQ(clrClient, thin.Pixel(2, 50));
    EXPECT_EQ(clrClient, thin.Pixel(3, 50));
    EXPECT_EQ(Active(0), thin.Pixel(119, 50));
    EXPECT_EQ(Active(1), thin.Pixel(118, 50));
    EXPECT_EQ(clrClient, thin.Pixel(117, 50));
}

TEST_F(FrameBorders, AnInactiveFrameUsesItsOwnColoursAndSecondStates)
{
    MemoryDC active(120, 90), inactive(120, 90);
    QXPFrameSkin frame;
    frame.szWindow = CSize(120, 90);
    // A 4-pixel border lets each of the four inactive colours show once at x 0..3.
    frame.nBorder = 4;
    frame.nCaption = 30;
    theme.DrawFrame(active.dc(), frame);
    frame.bActive = FALSE;
    theme.DrawFrame(inactive.dc(), frame);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Inactive(i), inactive.Pixel(i, 50)) << i;
    EXPECT_EQ(Inactive(0), inactive.Pixel(60, 89));
    // The caption band's centre shows state 1 of FRAMETOPCENTER (same height
    // as the band, so its rows are copied as they are).
    ThemeBitmap* p = theme.GetImage("FRAMETOPCENTER");
    ASSERT_TRUE(p != NULL);
    MemoryDC img(p->GetWidth(), p->GetHeight(), RGB(0, 0, 0));
    // The image is drawn at its own size with zero margins, so each image pixel lands unscaled and
    // can be compared to the frame.
    p->DrawImage(img.dc(), CRect(0, 0, p->GetWidth(), p->GetHeight()), p->GetSource(), CRect(0, 0, 0, 0));
    EXPECT_EQ(img.Pixel(2, 15), active.Pixel(60, 15));
    // Image row 45 is row 15 of state 1, which the inactive caption must show at its row 15.
    EXPECT_EQ(img.Pixel(2, 30 + 15), inactive.Pixel(60, 15));
    // Guards the two checks above: if both states looked the same here, they could not tell the
    // states apart.
    EXPECT_NE(active.Pixel(60, 15), inactive.Pixel(60, 15));
}

TEST_F(FrameBorders, CaptionTextSplitsOffTheApplicationTitle)
{
    CFrameWnd* pFrame = new CFrameWnd;
    // With FWS_PREFIXTITLE the window text has the document first and the application title after
    // the separator; the frame window is the one the caption text is read from.
    ASSERT_TRUE(pFrame->Create(NULL, "Readme.txt - Quillmate", WS_OVERLAPPEDWINDOW | FWS_PREFIXTITLE,
                               CRect(0, 0, 400, 200)));
    pFrame->SetTitle("Quillmate");
    // Two unmistakable colours: red for the caption text, blue for the application-title part.
    theme.m_clrCaptionTextActive.Set(RGB(255, 0, 0));
    theme.m_clrCaptionTextActiveTitle.Set(RGB(0, 0, 255));
    LOGFONTA lf;
    theme.m_fontCaption.GetLogFont(&lf);
    // Non-antialiased quality makes glyph pixels exactly the text colour, which exact-colour
    // counting needs; the old font is deleted before the same CFont is recreated.
    lf.lfQuality = NONANTIALIASED_QUALITY;
    lf.lfHeight = -14;
    theme.m_fontCaption.DeleteObject();
    theme.m_fontCaption.CreateFontIndirect(&lf);

    auto count = [&](COLORREF clr) {
        // Each count starts from a fresh white DC, so colours from an earlier drawing cannot leak
        // into the next count.
        MemoryDC dc(300, 24, RGB(255, 255, 255));
        theme.DrawCaptionText(dc.dc(), CRect(0, 0, 300, 24), pFrame->GetSafeHwnd(), TRUE);
        return dc.Count(CRect(0, 0, 300, 24), clr);
    };
    EXPECT_GT(count(RGB(255, 0, 0)), 0);
    EXPECT_GT(count(RGB(0, 0, 255)), 0) << "the application title in its own colour";
    // Without FWS_PREFIXTITLE the caption is no longer split, so no pixel may take the title
    // colour.
    pFrame->ModifyStyle(FWS_PREFIXTITLE, 0);
    EXPECT_EQ(0, count(RGB(0, 0, 255)));
    // Destroying the window is enough for cleanup: an MFC CFrameWnd deletes its own C++ object
    // once its window is destroyed.
    pFrame->DestroyWindow();
}

TEST_F(FrameBorders, TheWorkspaceStartsWithItsImageThenTwoGradients)
{
    ThemeBitmap* p = theme.GetImage("WORKSPACETOPLEFT");
    ASSERT_TRUE(p != NULL);
    const COLORREF clrInner = RGB(1, 2, 3);
    MemoryDC dc(300, 200, clrInner);
    // The inner rectangle passed here is the part the fill must skip; it is pre-filled with
    // clrInner to show that.
    theme.FillWorkspace(dc.dc(), CRect(0, 0, 300, 200), CRect(100, 60, 200, 140));
    MemoryDC img(p->GetWidth(), p->GetHeight(), RGB(0, 0, 0));
    p->DrawImage(img.dc(), CRect(0, 0, p->GetWidth(), p->GetHeight()), p->GetSource(), CRect(0, 0, 0, 0));
    const int cxImage = p->GetWidth(), cyImage = p->GetHeight();
    // Within the image's own width the image shows unscaled at the top-left.
    EXPECT_EQ(img.Pixel(10, 5), dc.Pixel(10, 5));
    // Past the image's width its last column is stretched across to the right edge.
    EXPECT_EQ(img.Pixel(cxImage - 1, 5), dc.Pixel(250, 5)) << "the last column stretches";
    // Below the image the first gradient starts with the top colour at row cyImage.
    EXPECT_EQ(theme.m_clrWorkspaceTop.GetColor(), dc.Pixel(20, cyImage));
    // The middle colour sits two thirds of the way down the remaining height; for a 50-row image
    // that is row 50 + 150 * 2 / 3 = 150.
    EXPECT_EQ(theme.m_clrWorkspaceMiddle.GetColor(), dc.Pixel(20, cyImage + (200 - cyImage) * 2 / 3));
    COLORREF clrLast = dc.Pixel(20, 199), clrBottom = theme.m_clrWorkspaceBottom.GetColor();
    // Only blue is compared, within 3, since the last row need not hit the bottom colour exactly.
    EXPECT_NEAR(GetBValue(clrBottom), GetBValue(clrLast), 3);
    EXPECT_EQ(clrInner, dc.Pixel(150, 100)) << "the inner rectangle is left alone";
}

// ---------------------------------------------------------------------------
// Ribbon metrics and tab colours

BOOL AFXAPI MenuFont9(NONCLIENTMETRICSA* p)
{
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(*p), p, 0);
    // Keeps the real system metrics but forces a small menu font, so the results do not depend on
    // the machine's settings.
    p->lfMenuFont.lfHeight = -9;
    // Reports success so the theme uses the metrics as filled.
    return TRUE;
}

TEST(RibbonMetrics, FromTheMenuFontOrTheOverride)
{
    const struct {
        int nOverride, nMenu;
        // Expected values for the font height and each metric that derives from it.
        int font, control, row, tab, caption, split, large;
    } cases[] = {
        {0, -11, 13, 22, 22, 23, 17, 12, 27},
        {0, -9, 13, 22, 22, 23, 17, 12, 27},
        {0, 12, 13, 22, 22, 23, 17, 12, 27},
        {12, -20, 13, 22, 22, 23, 17, 12, 27},
        {16, -9, 20, 30, 32, 34, 24, 15, 43},
        {0, -16, 20, 30, 32, 34, 24, 15, 43},
    };
    for (const auto& c : cases) {
        // The result depends only on the two inputs, so each row checks every field.
        QXPRibbonMetrics m = ComputeRibbonMetrics(c.nOverride, c.nMenu);
        SCOPED_TRACE(testing::Message() << c.nOverride << " " << c.nMenu);
        EXPECT_EQ(c.font, m.nFontHeight);
        EXPECT_EQ(c.control, m.nControlHeight);
        EXPECT_EQ(c.row, m.nRowHeight);
        EXPECT_EQ(c.tab, m.nTabStripHeight);
        EXPECT_EQ(c.caption, m.nGroupCaption);
        EXPECT_EQ(c.split, m.nSplitDropDown);
        EXPECT_EQ(c.large, m.nLargeDropDown);
    }
    // The theme reads the menu font through its seam; the override wins.
    CRibbonStyleTheme theme;
    // The seam replaces the system call, so the theme sees a -9 menu font, which the table maps to
    // the 13-pixel set.
    theme.m_pfnNonClientMetrics = MenuFont9;
    theme.RefreshFonts();
    EXPECT_EQ(22, theme.m_metrics.nControlHeight);
    EXPECT_EQ(23, theme.m_metrics.nTabStripHeight);
    LOGFONTA lf;
    ASSERT_TRUE(theme.m_fontRibbon.GetLogFont(&lf));
    // The created ribbon font uses the derived height as a negative character height.
    EXPECT_EQ(-13, lf.lfHeight);
    theme.m_nFontHeightOverride = 16;
    // The test sets both the override and the recreate flag before refreshing, then checks that
    // the metrics and the font follow the override.
    theme.m_bRecreateRibbonFont = TRUE;
    theme.RefreshFonts();
    EXPECT_EQ(30, theme.m_metrics.nControlHeight);
    // The split drop-down width matches nSplitDropDown for a 20-pixel font in the table above.
    EXPECT_EQ(15, theme.m_nSplitButtonDropDownWidth);
    theme.m_fontRibbon.GetLogFont(&lf);
    EXPECT_EQ(-20, lf.lfHeight);
}

BOOL AFXAPI StatusFont15(NONCLIENTMETRICSA* p)
{
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(*p), p, 0);
    // A size, weight, quality and face that all differ from the usual system status font, so each
    // property can be traced.
    p->lfStatusFont.lfHeight = -15;
    p->lfStatusFont.lfWeight = FW_BOLD;
    p->lfStatusFont.lfQuality = DEFAULT_QUALITY;
    lstrcpynA(p->lfStatusFont.lfFaceName, "Courier New", LF_FACESIZE);
    return TRUE;
}

// The status font is the system's, in the overriding face when one is set,
// with natural ClearType quality; it follows the system's on each refresh.
TEST(RibbonMetrics, TheStatusFontIsTheSystemsInTheOverridingFace)
{
    const struct {
        BOOL bOverride;
        const char* face;
    } cases[] = {{TRUE, "Segoe UI"}, {FALSE, "Courier New"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        CRibbonStyleTheme theme;
        theme.m_pfnNonClientMetrics = StatusFont15;
        theme.m_bUseFaceOverride = c.bOverride;
        // m_bFollowStatusFont makes the theme build its status font from the seam's metrics.
        theme.m_bFollowStatusFont = TRUE;
        theme.RefreshFonts();
        LOGFONTA lf;
        ASSERT_TRUE(theme.GetStatusFont()->GetLogFont(&lf));
        EXPECT_EQ(-15, lf.lfHeight);
        EXPECT_EQ(FW_BOLD, lf.lfWeight);
        // Quality 6 is CLEARTYPE_NATURAL_QUALITY, set in place of the DEFAULT_QUALITY the seam
        // gave.
        EXPECT_EQ(6, lf.lfQuality);
        EXPECT_STREQ(c.face, lf.lfFaceName);
    }
}

TEST(RibbonTabColours, LunaValuesPerColourTheme)
{
    // Values per colour theme are taken from a fixed table; olive and silver differ from the blue
    // set.
    QXPRibbonTabLuna olive = GetRibbonTabLunaColors(qxColorThemeOlive);
    EXPECT_EQ(RGB(96, 128, 88), olive.clrFrame[0]);
    EXPECT_EQ(RGB(63, 93, 56), olive.clrDarkText);
    EXPECT_EQ(RGB(242, 241, 228), olive.clrGradient2Dark);
    QXPRibbonTabLuna silver = GetRibbonTabLunaColors(qxColorThemeSilver);
    EXPECT_EQ(RGB(118, 116, 146), silver.clrFrame[1]);
    EXPECT_EQ(RGB(255, 238, 194), silver.clrValue[2]);
    // Blue, royale and aero share one set of values.
    for (int n : {qxColorThemeBlue, qxColorThemeRoyale, qxColorThemeAero}) {
        QXPRibbonTabLuna blue = GetRibbonTabLunaColors(n);
        EXPECT_EQ(RGB(0, 53, 154), blue.clrFrame[1]);
        EXPECT_EQ(RGB(0, 0, 128), blue.clrDarkText);
        EXPECT_EQ(RGB(196, 218, 250), blue.clrGradientLight);
        EXPECT_EQ(RGB(252, 253, 254), blue.clrGradientDark);
        EXPECT_EQ(RGB(158, 190, 245), blue.clrGradient2Light);
    }
}

TEST(RibbonTabColours, TheRibbonTabPainterTakesTheLunaValuesAndTheTabTexts)
{
    {
        // Holds olive only for this block, so the painter is built from olive's values.
        FixedColors olive(qxColorThemeOlive);
        CRibbonStyleTheme theme;
        theme.RefreshMetrics();
        // The painter belongs to the theme and is built by RefreshMetrics.
        CQXPTabPainter* p = theme.GetRibbonTabPainter();
        ASSERT_TRUE(p != NULL);
        EXPECT_EQ(10, p->GetAppearance()) << "the theme's tab image";
        const TabColorSet& c = p->GetColors();
        // The border is olive's first frame colour and header[0] is its clrGradient2Dark, matching
        // the values checked in the test above.
        EXPECT_EQ(RGB(96, 128, 88), c.clrBorder);
        EXPECT_EQ(RGB(96, 119, 107), c.clrShape[tabShapeOutline]);
        EXPECT_EQ(RGB(242, 241, 228), c.clrHeader[0]);
        EXPECT_EQ(RGB(255, 194, 115), c.clrSelectedFace);
        EXPECT_EQ(RGB(217, 217, 167), c.clrClient[0]);
        // Tab text colours come from the theme's members, not from the Luna table.
        EXPECT_EQ(theme.m_clrTabNormalText.GetColor(), c.clrNormalText) << "TabNormalText of the theme text";
        EXPECT_EQ(theme.m_clrTabSelectedText.GetColor(), c.clrSelectedText);
    }
    {
        // The classic scheme: no Luna values, the button gradient from colour 15.
        FixedColors classic(qxColorThemeClassic);
        CRibbonStyleTheme theme;
        theme.RefreshMetrics();
        const TabColorSet& c = theme.GetRibbonTabPainter()->GetColors();
        // Classic has no Luna values: header[0] is the button face and header[1] the button face
        // mixed toward the window colour with weight 205.
        EXPECT_EQ(theme.GetColor(COLOR_BTNFACE), c.clrHeader[0]);
        EXPECT_EQ(MixColors(theme.GetColor(COLOR_BTNFACE), theme.GetColor(COLOR_WINDOW), 205), c.clrHeader[1]);
        EXPECT_EQ(theme.GetColor(qxColorCheckedFace), c.clrBorder);
    }
}

// ---------------------------------------------------------------------------
// State tables

TEST(RibbonStates, ToolbarButtonsGroupedButtonsAndSplitParts)
{
    // selected, pressed, enabled, checked, popped -> state of 4 (-1 none)
    const struct {
        // Enabled rows: popped gives 2; selected and checked gives 3; checked alone gives 2;
        // pressed values 2 and 3 give 1 without selection, while pressed 1 needs selection for 1;
        // selected alone gives 0; nothing gives -1.
        int s, p, e, c, o, state;
    } buttons[] = {{0, 0, 1, 0, 1, 2}, {1, 0, 1, 1, 0, 3}, {0, 0, 1, 1, 0, 2}, {1, 2, 1, 0, 0, 1}, {0, 3, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}, {1, 0, 1, 0, 0, 0}, {0, 1, 1, 0, 0, 0}, {0, 0, 1, 0, 0, -1}, {2, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, -1}};
    for (const auto& b : buttons)
        EXPECT_EQ(b.state, CRibbonStyleTheme::GetButtonImageState(b.s, b.p, b.e, b.c, b.o))
            << b.s << b.p << b.e << b.c << b.o;
    const struct {
        int s, p, e, c, o, state;
    } grouped[] = {{3, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 1, 3}, {0, 2, 1, 0, 0, 2}, {1, 1, 1, 0, 0, 2}, {1, 0, 1, 0, 0, 1}, {0, 1, 1, 0, 0, 1}, {0, 0, 1, 0, 0, 0}, {1, 0, 1, 1, 0, 4}, {0, 0, 1, 1, 0, 3}};
    for (const auto& g : grouped)
        EXPECT_EQ(g.state, CRibbonStyleTheme::GetGroupedButtonState(g.s, g.p, g.e, g.c, g.o))
            << g.s << g.p << g.e << g.c << g.o;
    // Split parts: enabled value, selected, pressed, popped, checked ->
    // main state (of 6), drop state (of 5); -1 draws nothing.
    const struct {
        int e, s, p, o, c, main, drop;
    } splits[] = {
        {0, 1, 0, 0, 0, -1, -1}, // disabled, not keyboard-selected: neither part
        {0, 2, 0, 0, 0, 5, 4},
        {0, 3, 0, 0, 0, 5, 4},
        {1, 3, 0, 0, 0, 0, 4},
        {1, 1, 0, 0, 0, 5, 4},
        {1, 1, 1, 0, 0, 1, 0},
        {1, 0, 0, 1, 0, 5, 2},
        {1, 0, 0, 0, 0, -1, -1},
        {1, 0, 0, 0, 1, 2, 2},
        {1, 1, 0, 0, 1, 3, 4},
        {4, 1, 0, 0, 0, 4, 4},
        {3, 1, 0, 0, 0, 5, 3},
        {1, 4, 0, 0, 0, 5, 0},
        {1, 0, 2, 0, 0, 1, 0},
    };
    for (const auto& r : splits) {
        // Both parts are computed from the same five inputs in the same order, so each row checks
        // the main and the drop state together.
        EXPECT_EQ(r.main, CRibbonStyleTheme::GetSplitMainState(r.e, r.s, r.p, r.o, r.c)) << r.e << r.s << r.p << r.o << r.c;
        EXPECT_EQ(r.drop, CRibbonStyleTheme::GetSplitDropState(r.e, r.s, r.p, r.o, r.c)) << r.e << r.s << r.p << r.o << r.c;
    }
}

// ---------------------------------------------------------------------------
// What the painters ask for

TEST_F(Office2007, PaintersAskForImagesTheModuleHolds)
{
    // Recording wraps the ribbon theme so each image name, state and rectangle asked for can be
    // checked afterwards.
    Recording<CRibbonStyleTheme> theme;
    theme.RefreshMetrics();
    MemoryDC dc(200, 120);
    TestBar popup;
    popup.nType = qxpBarTypePopup;
    popup.nPosition = qxpBarPopup;
    TestBar toolbar;
    // Menu items: checked, selected, selected disabled, tall.
    theme.DrawRectangle(dc.dc(), CRect(0, 0, 100, 22), 0, 0, 1, 1, 0, qxpBarTypePopup, qxpBarPopup);
    theme.DrawRectangle(dc.dc(), CRect(0, 0, 100, 22), 1, 0, 1, 0, 0, qxpBarTypePopup, qxpBarPopup);
    theme.DrawRectangle(dc.dc(), CRect(0, 0, 100, 22), 2, 0, 0, 0, 0, qxpBarTypePopup, qxpBarPopup);
    theme.DrawRectangle(dc.dc(), CRect(0, 0, 100, 40), 1, 0, 1, 0, 0, qxpBarTypePopup, qxpBarPopup);
    // Buttons, small and large.
    theme.DrawRectangle(dc.dc(), CRect(0, 0, 23, 22), 1, 0, 1, 0, 0, qxpBarTypeNormal, qxpBarTop);
    theme.DrawRectangle(dc.dc(), CRect(0, 0, 40, 50), 1, 1, 1, 0, 0, qxpBarTypeNormal, qxpBarTop);
    theme.DrawCheckBoxMark(dc.dc(), CRect(0, 0, 20, 20), TRUE, 1, 0, 2, 1);
    theme.DrawRadioButtonMark(dc.dc(), CRect(0, 0, 20, 20), TRUE, 0, 0, 1, 0);
    theme.FillCommandBar(dc.dc(), &popup);
    theme.FillCommandBar(dc.dc(), &toolbar);
    toolbar.nPosition = qxpBarLeft;
    theme.FillCommandBar(dc.dc(), &toolbar);
    TestPane pane;
    theme.DrawStatusPaneBorder(dc.dc(), CRect(0, 0, 50, 20), &pane, FALSE);
    QXPFrameSkin frame;
    frame.szWindow = CSize(200, 120);
    frame.nBorder = 4;
    frame.nCaption = 26;
    frame.nStatusBar = 22;
    // The frame is drawn once without a caption, then with one, the second time carrying an active
    // close button.
    frame.bCaption = FALSE;
    theme.DrawFrame(dc.dc(), frame);
    frame.bCaption = TRUE;
    frame.buttons.push_back({SC_CLOSE, CRect(170, 4, 195, 22), TRUE, FALSE, TRUE});
    theme.DrawFrame(dc.dc(), frame);

    // Each name that must be asked for, with the state it must be asked for in.
    const std::map<std::string, int> expected = {
        {"MENUCHECKEDITEM", 0},
        {"MENUSELECTEDITEM22", 0},
        {"MENUSELECTEDDISABLEDITEM22", 0},
        {"MENUSELECTEDITEM54", 0},
        {"TOOLBARBUTTONS22", 0},
        {"TOOLBARBUTTONS50", 1},
        {"TOOLBARBUTTONCHECKBOX", 9},
        {"TOOLBARBUTTONRADIOBUTTON", 7},
        {"POPUPBARFRAME", 0},
        {"TOOLBARFACEHORIZONTAL", 0},
        {"TOOLBARFACEVERTICAL", 0},
        {"STATUSBARSEPARATOR", 0},
        {"FRAMETOPLEFT", 0},
        {"FRAMETOPRIGHT", 0},
        {"STATUSBARLIGHT", 0},
        {"STATUSBARDARK", 0},
        {"FRAMEBOTTOMLEFT", 0},
        {"FRAMEBOTTOMRIGHT", 0},
        {"FRAMECAPTIONBUTTON", 0},
    };
    std::set<std::string> seen;
    // For every recorded call the image must exist, its height must divide evenly into the stated
    // state count, and the state index must lie below that count.
    for (const auto& c : theme.calls) {
        seen.insert(c.name);
        ThemeBitmap* p = theme.GetImage(c.name.c_str());
        ASSERT_TRUE(p != NULL) << c.name;
        EXPECT_EQ(0, p->GetHeight() % c.nStates) << c.name << " in " << c.nStates << " states";
        EXPECT_LT(c.nState, c.nStates) << c.name;
        auto it = expected.find(c.name);
        // The two top corners need only be asked for; their states are not compared.
        if (it != expected.end() && c.name != "FRAMETOPLEFT" && c.name != "FRAMETOPRIGHT") {
            EXPECT_EQ(it->second, c.nState) << c.name;
        }
    }
    // Every expected name must have been requested at least once by the drawing above.
    for (const auto& e : expected)
        EXPECT_TRUE(seen.count(e.first)) << e.first << " was not asked for";
    // Keys: the check and radio marks and the frame corners are keyed.
    for (const auto& c : theme.calls) {
        // The check mark, the bottom-left frame corner and the caption button are drawn with the
        // theme key colour; the small button and menu item have none.
        if (c.name == "TOOLBARBUTTONCHECKBOX" || c.name == "FRAMEBOTTOMLEFT" || c.name == "FRAMECAPTIONBUTTON") {
            EXPECT_EQ(QX_THEME_KEY_COLOR, c.clrKey) << c.name;
        } else if (c.name == "TOOLBARBUTTONS22" || c.name == "MENUSELECTEDITEM22") {
            EXPECT_EQ(QX_COLOR_NONE, c.clrKey) << c.name;
        }
    }
    // Margins as drawn.
    for (const auto& c : theme.calls) {
        if (c.name == "TOOLBARBUTTONS22") {
            // The small button image keeps 8-pixel margins on each side; the caption button keeps
            // 3.
            EXPECT_EQ(CRect(8, 8, 8, 8), c.rcMargins);
        }
        if (c.name == "FRAMECAPTIONBUTTON") {
            EXPECT_EQ(CRect(3, 3, 3, 3), c.rcMargins);
        }
    }
}

TEST_F(Office2007, SplitButtonsMenuPartsExpandButtonsAndGrippers)
{
    Recording<CRibbonStyleTheme> theme;
    theme.RefreshMetrics();
    MemoryDC dc(200, 120);
    TestBar toolbar;
    TestControl split(&toolbar, qxpControlSplitButtonPopup, "Paste");
    split.rc = CRect(10, 10, 50, 32);
    // Selected 1 with default enabled gives main 5 and drop 4, the row {1, 1, 0, 0, 0, 5, 4} of
    // the split table.
    split.nSelected = 1;
    theme.DrawSplitButtonFrame(dc.dc(), &split, split.rc);
    ASSERT_EQ(3u, theme.calls.size());
    EXPECT_EQ("TOOLBARBUTTONSSPLIT22", theme.calls[0].name);
    EXPECT_EQ(5, theme.calls[0].nState);
    EXPECT_EQ(6, theme.calls[0].nStates);
    // The main part is the button's rectangle minus the drop-down width on its right.
    EXPECT_EQ(CRect(10, 10, 50 - theme.m_nSplitButtonDropDownWidth, 32), theme.calls[0].rc);
    EXPECT_EQ("TOOLBARBUTTONSSPLITDROPDOWN22", theme.calls[1].name);
    EXPECT_EQ(4, theme.calls[1].nState);
    EXPECT_EQ(5, theme.calls[1].nStates);
    EXPECT_EQ(CRect(2, 2, 2, 2), theme.calls[1].rcMargins);
    EXPECT_EQ("TOOLBARBUTTONDROPDOWNGLYPH", theme.calls[2].name);
    // After the two parts the drop-down glyph is drawn, here in state 1.
    EXPECT_EQ(1, theme.calls[2].nState);
    // Disabled and not keyboard-selected: no parts, the arrow still drawn.
    theme.calls.clear();
    // Disabled with selected 1 is the split table's -1/-1 row: only the glyph is drawn, in state
    // 3.
    split.nEnabled = 0;
    theme.DrawSplitButtonFrame(dc.dc(), &split, split.rc);
    ASSERT_EQ(1u, theme.calls.size());
    EXPECT_EQ("TOOLBARBUTTONDROPDOWNGLYPH", theme.calls[0].name);
    EXPECT_EQ(3, theme.calls[0].nState);
    // Large: the "50" images, the drop part under the main one.
    theme.calls.clear();
    split.nEnabled = 1;
    // Caption-below style picks the 50-pixel images and stacks the drop part under the main part;
    // only two calls are made, so no separate glyph is drawn here.
    split.nStyle = qxpButtonIconAndCaptionBelow;
    split.rc = CRect(0, 0, 40, 66);
    theme.DrawSplitButtonFrame(dc.dc(), &split, split.rc);
    ASSERT_EQ(2u, theme.calls.size());
    EXPECT_EQ("TOOLBARBUTTONSSPLIT50", theme.calls[0].name);
    // The drop part is the bottom nLargeDropDown rows across the whole width.
    EXPECT_EQ(CRect(0, 66 - theme.m_metrics.nLargeDropDown, 40, 66), theme.calls[1].rc);

    // Menu items: the split part and the submenu arrow.
    theme.calls.clear();
    TestBar popup;
    popup.nType = qxpBarTypePopup;
    popup.nPosition = qxpBarPopup;
    TestControl item(&popup, qxpControlSplitButtonPopup, "Recent");
    item.rc = CRect(0, 0, 150, 22);
    item.nSelected = 1;
    item.bPopped = TRUE;
    // A popped menu split item draws its drop part in state 2, in the rightmost
    // m_nSplitButtonPopupWidth pixels.
    theme.DrawPopupSplitDivider(dc.dc(), &item, item.rc);
    theme.DrawPopupArrow(dc.dc(), &item, item.rc);
    ASSERT_EQ(2u, theme.calls.size());
    EXPECT_EQ("MENUSPLITDROPDOWN", theme.calls[0].name);
    EXPECT_EQ(2, theme.calls[0].nState);
    EXPECT_EQ(CRect(150 - theme.m_nSplitButtonPopupWidth, 0, 150, 22), theme.calls[0].rc);
    EXPECT_EQ("MENUPOPUPGLYPH", theme.calls[1].name);
    // The submenu arrow starts 14 pixels from the item's right edge.
    EXPECT_EQ(150 - 14, theme.calls[1].rc.left);

    // The chevron of a toolbar: the last 12 pixels, its hot state.
    theme.calls.clear();
    TestControl chevron(&toolbar, qxpControlButton);
    chevron.rc = CRect(0, 0, 300, 26);
    // A NULL DC with a size works as a layout pass: it places the chevron in the last 12 pixels
    // and draws nothing, as the single call counted below shows.
    theme.DrawExpandButton(NULL, qxpExpandToolbar, &chevron, &toolbar, FALSE, 300, 26);
    EXPECT_EQ(CRect(288, 0, 300, 26), chevron.rc);
    chevron.nSelected = 1;
    // The second call draws with the DC; the selected chevron is shown in state 1.
    theme.DrawExpandButton(dc.dc(), qxpExpandToolbar, &chevron, &toolbar, TRUE, 1, 0);
    ASSERT_EQ(1u, theme.calls.size());
    EXPECT_EQ("TOOLBAREXPANDBUTTONHORIZONTAL", theme.calls[0].name);
    EXPECT_EQ(1, theme.calls[0].nState);

    // Resize grippers.
    theme.calls.clear();
    theme.DrawPopupResizeGripper(dc.dc(), CRect(0, 100, 150, 110), 2);
    theme.DrawPopupResizeGripper(dc.dc(), CRect(0, 100, 150, 110), 1);
    // Gripper style 2 then style 1 give four calls; index 2 is not checked by name, but every
    // image must exist and divide into its states.
    ASSERT_EQ(4u, theme.calls.size());
    EXPECT_EQ("POPUPBARRESIZEGRIPPERFACE", theme.calls[0].name);
    EXPECT_EQ("POPUPBARRESIZEGRIPPERHEIGHT", theme.calls[1].name);
    EXPECT_EQ("POPUPBARRESIZEGRIPPERWIDTH", theme.calls[3].name);
    for (const auto& c : theme.calls) {
        ThemeBitmap* p = theme.GetImage(c.name.c_str());
        ASSERT_TRUE(p != NULL) << c.name;
        EXPECT_EQ(0, p->GetHeight() % c.nStates) << c.name;
    }
}

TEST_F(Office2007, PopupSeparatorsAndBands)
{
    CRibbonStyleTheme theme;
    theme.RefreshMetrics();
    MemoryDC dc(200, 100, RGB(255, 255, 255));
    TestBar popup;
    popup.nType = qxpBarTypePopup;
    popup.nPosition = qxpBarPopup;
    popup.rcClient = CRect(0, 0, 200, 100);
    TestControl item(&popup, qxpControlButton, "Save");
    item.rc = CRect(2, 40, 150, 62);
    // A popup separator reports a 2 x 2 size.
    EXPECT_EQ(CSize(2, 2), theme.DrawCommandBarSeparator(dc.dc(), &popup, &item, TRUE));
    // The line starts one pixel left of the item, past the icon column and the popup margin.
    const int x = 2 - 1 + theme.GetPopupIconColumnSize(popup.szIcon).cx + theme.m_nPopupMargin;
    // Two rows above the item's top at y 40: a dark row at 38 over a light row at 39.
    EXPECT_EQ(RGB(197, 197, 197), dc.Pixel(x + 10, 38));
    EXPECT_EQ(RGB(245, 245, 245), dc.Pixel(x + 10, 39));
    EXPECT_EQ(RGB(255, 255, 255), dc.Pixel(x - 1, 38)) << "the icon column stays clear";
    // Before a control that starts a new column: a line down the column.
    TestControl wrapped(&popup, qxpControlButton, "Recent");
    wrapped.rc = CRect(152, 4, 198, 26);
    wrapped.bWrapped = TRUE;
    // A wrapped control starts a new column; the line runs down at x 150, two pixels left of that
    // control.
    theme.DrawCommandBarSeparator(dc.dc(), &popup, &wrapped, TRUE);
    EXPECT_EQ(RGB(197, 197, 197), dc.Pixel(150, 80));
    // Label bands: colour 56 with a line at the bottom.
    theme.FillPopupLabel(dc.dc(), CRect(0, 70, 200, 90));
    // The band takes the label face colour, with the same grey line in its last row.
    EXPECT_EQ(theme.GetColor(qxColorLabelFace), dc.Pixel(100, 75));
    EXPECT_EQ(RGB(197, 197, 197), dc.Pixel(100, 89));
}

TEST_F(Office2007, EditAndComboFieldsFromTheImages)
{
    Recording<CRibbonStyleTheme> theme;
    theme.RefreshMetrics();
    TestBar toolbar;
    TestBar popup;
    popup.nType = qxpBarTypePopup;
    popup.nPosition = qxpBarPopup;
    // Field colours by state and bar.
    TestControl edit(&toolbar, qxpControlEdit, "");
    // A normal toolbar edit uses m_clrControlEditNormal; selected uses the window colour, disabled
    // the button face, and any edit in a popup the popup face slot.
    EXPECT_EQ(theme.m_clrControlEditNormal.GetColor(), theme.GetControlEditBackColor(&edit));
    edit.nSelected = 1;
    EXPECT_EQ(theme.GetColor(COLOR_WINDOW), theme.GetControlEditBackColor(&edit));
    edit.nSelected = 0;
    edit.nEnabled = 0;
    EXPECT_EQ(theme.GetColor(COLOR_BTNFACE), theme.GetControlEditBackColor(&edit));
    TestControl inPopup(&popup, qxpControlEdit, "");
    EXPECT_EQ(theme.GetColor(qxpSlotPopupFace), theme.GetControlEditBackColor(&inPopup));

    // A combo box: the field in its colour, the button image by state.
    MemoryDC dc(200, 40);
    TestControl combo(&toolbar, qxpControlComboBox, "");
    combo.rc = CRect(0, 0, 120, 22);
    // The combo's button is 14 pixels wide, taken from the layout.
    combo.layout.nButtonWidth = 14;
    const struct {
        int nEnabled, nSelected;
        BOOL bDropped;
        int nPart;
    } combos[] = {{1, 0, FALSE, 0}, {1, 1, FALSE, 2}, {1, 1, TRUE, 3}, {0, 0, FALSE, 4}};
    for (const auto& c : combos) {
        combo.nEnabled = c.nEnabled;
        combo.nSelected = c.nSelected;
        combo.bDropped = c.bDropped;
        theme.calls.clear();
        theme.DrawControlComboBox(dc.dc(), &combo, TRUE);
        ASSERT_FALSE(theme.calls.empty());
        EXPECT_EQ("TOOLBARBUTTONSCOMBODROPDOWN", theme.calls[0].name);
        EXPECT_EQ(c.nPart, theme.calls[0].nState);
        EXPECT_EQ(5, theme.calls[0].nStates);
        // The button sits in the rightmost 14 pixels, inset one pixel top and bottom: x 106..120,
        // y 1..21.
        EXPECT_EQ(CRect(106, 1, 120, 21), theme.calls[0].rc);
    }
    combo.nEnabled = 1;
    combo.nSelected = 0;
    combo.bDropped = FALSE;
    theme.DrawControlComboBox(dc.dc(), &combo, TRUE);
    // The field inside is filled with the normal edit colour, and row 0 is the field's frame.
    EXPECT_EQ(theme.m_clrControlEditNormal.GetColor(), dc.Pixel(50, 11));
    EXPECT_EQ(theme.GetColor(qxColorEditFrame), dc.Pixel(50, 0)) << "the field's frame";

    // Spin buttons: up 0-4, down 5-9.
    const struct {
        BOOL bUp, bEnabled;
        int nSelected, nPressed, nState;
    } spins[] = {{TRUE, TRUE, 0, 0, 0}, {TRUE, TRUE, 1, 0, 1}, {TRUE, TRUE, 1, 1, 3}, {TRUE, FALSE, 0, 0, 4}, {FALSE, TRUE, 0, 0, 5}, {FALSE, TRUE, 1, 1, 6}, {FALSE, TRUE, 1, 2, 8}, {FALSE, FALSE, 1, 2, 9}};
    for (const auto& sp : spins)
        EXPECT_EQ(sp.nState, CRibbonStyleTheme::GetSpinImageState(sp.bUp, sp.bEnabled, sp.nSelected, sp.nPressed));
    TestControl spin(&toolbar, qxpControlEdit, "");
    spin.rc = CRect(0, 0, 100, 22);
    spin.bSpin = TRUE;
    theme.calls.clear();
    theme.DrawControlEdit(dc.dc(), &spin, TRUE);
    ASSERT_EQ(2u, theme.calls.size());
    EXPECT_EQ("TOOLBARBUTTONSPIN", theme.calls[0].name);
    // The up button sits in the top half of the right edge, 17 pixels wide and inset one pixel.
    EXPECT_EQ(CRect(82, 1, 99, 11), theme.calls[0].rc);
    // The second call is the down half, keyed like the check marks.
    EXPECT_EQ(5, theme.calls[1].nState);
    EXPECT_EQ(QX_THEME_KEY_COLOR, theme.calls[1].clrKey);
}

// The half of the spin buttons under the pointer lights up (up 2, down 7)
// while the edit is selected; a pressed half shows pressed.
TEST_F(Office2007, SpinButtonsLightTheHalfUnderThePointer)
{
    Recording<CRibbonStyleTheme> theme;
    theme.RefreshMetrics();
    MemoryDC dc(120, 30);
    TestBar toolbar;
    TestControl spin(&toolbar, qxpControlEdit, "");
    spin.rc = CRect(0, 0, 100, 22);
    spin.bSpin = TRUE;
    const struct {
        int nEnabled, nSelected, nPressed, nHot;
        int nUp, nDown;
    } rows[] = {
        {1, 0, 0, 0, 0, 5}, // plain
        {1, 0, 0, 1, 0, 5}, // a hot half of an edit not selected: plain
        {1, 1, 0, 0, 1, 6}, // selected
        {1, 1, 0, 1, 2, 6}, // the pointer over the up half
        {1, 1, 0, 2, 1, 7}, // over the down half
        {1, 1, 1, 1, 3, 6}, // the up half pressed
        {1, 1, 2, 2, 1, 8}, // the down half pressed
        {0, 1, 0, 1, 4, 9}, // disabled
    };
    for (const auto& r : rows) {
        spin.nEnabled = r.nEnabled;
        spin.nSelected = r.nSelected;
        spin.nSpinPressed = r.nPressed;
        spin.nSpinHot = r.nHot;
        theme.calls.clear();
        theme.DrawControlEdit(dc.dc(), &spin, TRUE);
        ASSERT_EQ(2u, theme.calls.size());
        EXPECT_EQ("TOOLBARBUTTONSPIN", theme.calls[0].name);
        // Each row needs exactly two calls, the up half first and the down half second.
        EXPECT_EQ(r.nUp, theme.calls[0].nState) << "selected " << r.nSelected << " pressed " << r.nPressed << " hot " << r.nHot;
        EXPECT_EQ(r.nDown, theme.calls[1].nState) << "selected " << r.nSelected << " pressed " << r.nPressed << " hot " << r.nHot;
    }
}

// The status bar's light part reaches to 3 px inside the end of its panes
// (the stretching pane's when that ends first); the divider follows at its
// own width, the dark part takes the rest.
TEST_F(Office2007, TheStatusBarsLightPartEndsAtItsPanes)
{
    Recording<CRibbonStyleTheme> theme;
    theme.RefreshMetrics();
    // The divider name is spelled as the module holds it; its width sets where the dark part
    // starts.
    ThemeBitmap* pDivider = theme.GetImage("STATUSBARDEVIDER");
    ASSERT_TRUE(pDivider != NULL);
    const int w = pDivider->GetWidth();
    MemoryDC dc(500, 30);
    const struct {
        CRect rc;
        int xPanes, xLight;
    } rows[] = {
        {CRect(0, 0, 500, 23), 300, 297},
        {CRect(0, 0, 500, 23), 480, 477},
        {CRect(0, 0, 400, 23), 120, 117},
        {CRect(0, 0, 500, 23), -1, 500 - 23 - 3}, // the caller does not say
    };
    for (const auto& r : rows) {
        theme.calls.clear();
        theme.FillStatusBar(dc.dc(), r.rc, r.xPanes);
        ASSERT_EQ(3u, theme.calls.size()) << r.xPanes;
        EXPECT_EQ("STATUSBARLIGHT", theme.calls[0].name);
        EXPECT_EQ(CRect(0, 0, r.xLight, 23), theme.calls[0].rc) << r.xPanes;
        EXPECT_EQ("STATUSBARDEVIDER", theme.calls[1].name);
        // The three images tile the bar without a gap: light, then divider at its own width, then
        // dark to the right edge.
        EXPECT_EQ(CRect(r.xLight, 0, r.xLight + w, 23), theme.calls[1].rc) << r.xPanes;
        EXPECT_EQ("STATUSBARDARK", theme.calls[2].name);
        EXPECT_EQ(CRect(r.xLight + w, 0, r.rc.right, 23), theme.calls[2].rc) << r.xPanes;
    }
}

// The ribbon's tabs are one row taller than the tab strip: they stand one
// pixel below the strip's top and reach one pixel into the groups' band,
// whatever the font.
TEST_F(Office2007, RibbonTabsReachIntoTheirBand)
{
    const struct {
        int nFontHeight;
        int nStrip, nHeader;
    } rows[] = {{0, 23, 24}, {16, 34, 35}};
    for (const auto& r : rows) {
        CRibbonStyleTheme theme;
        theme.m_pfnNonClientMetrics = MenuFont9;
        theme.m_nFontHeightOverride = r.nFontHeight;
        theme.RefreshFonts();
        ASSERT_EQ(r.nStrip, theme.m_metrics.nTabStripHeight) << r.nFontHeight;
        CRibbonTabAppearance appearance(&theme);
        // The header's top margin of one pixel is what drops the tabs below the strip's top.
        EXPECT_EQ(1, appearance.GetHeaderMargin().top);
        EXPECT_EQ(r.nHeader, appearance.GetHeaderHeight(NULL)) << r.nFontHeight;
    }
}

// Every image the Office 2007 painters name, with its state count, and the
// cell sizes they draw at (0: any).
// A tab row of its own whose hot and pressed tabs a test sets.
class CTestTabRow : public CQXPRibbonControlTab {
public:
    // Both setters write the tab row's protected hot and pressed pointers directly, with no
    // pointer movement involved.
    void SetHot(CQXPTabManagerItem* p) { m_pHighlighted = p; }
    void SetPressedTab(CQXPTabManagerItem* p) { m_pPressed = p; }
};

// Each tab's face takes the part of its state; tabs squeezed below their
// caption's width are kept apart by a separator, and each run of
// contextual tabs (hidden tabs skipped) is closed at both ends.
TEST_F(Office2007, RibbonTabsDrawTheirStatePartsAndSeparators)
{
    Recording<CRibbonStyleTheme> theme;
    theme.RefreshMetrics();
    CRibbonTabAppearance appearance(&theme);
    CTestTabRow row;
    // Tabs with the same context caption and colour form one contextual run; a context colour
    // index of 0 marks an ordinary tab.
    struct TabDef {
        const char* caption;
        int nColor;
        const char* context;
        BOOL bVisible;
        int nContent; // the caption's full width (the tabs are 60 wide)
    } defs[] = {
        {"Home", 0, "", TRUE, 50},
        {"Insert", 0, "", TRUE, 70},
        {"Design", 1, "Table Tools", TRUE, 50},
        {"Layout", 1, "Table Tools", TRUE, 50},
        {"Hidden", 1, "Table Tools", FALSE, 50},
        {"Format", 3, "Picture", TRUE, 50},
    };
    std::vector<CQXPRibbonTab*> tabs;
    for (int i = 0; i < (int)(sizeof(defs) / sizeof(defs[0])); i++) {
        // Each tab is a heap object handed to the row; the row is cleared at the end of the test.
        CQXPRibbonTab* pTab = new CQXPRibbonTab;
        row.AddItem(i, pTab);
        pTab->SetCaption(defs[i].caption);
        pTab->m_nContextColor = defs[i].nColor;
        pTab->m_strContextCaption = defs[i].context;
        pTab->CQXPTabManagerItem::SetVisible(defs[i].bVisible); // no ribbon to tell
        // Tabs lie side by side, 60 pixels wide and 23 tall, tab i starting at x 60 * i.
        pTab->SetRect(CRect(i * 60, 0, i * 60 + 60, 23));
        pTab->m_nContentLength = defs[i].nContent;
        tabs.push_back(pTab);
    }
    MemoryDC dc(400, 30);
    // Each drawing clears the recording first, so calls holds only this tab's requests.
    auto draw = [&](int nTab) {
        theme.calls.clear();
        appearance.DrawSingleButton(dc.dc()->GetSafeHdc(), &row, tabs[(size_t)nTab]);
    };
    // Returns the first call of that name, or NULL; the pointer is only good until the next clear.
    auto find = [&](const std::string& name) -> const Recording<CRibbonStyleTheme>::Call* {
        for (const auto& c : theme.calls)
            if (c.name == name)
                return &c;
        return NULL;
    };
    const struct {
        int nTab;
        BOOL bSelected, bHot, bPressed;
        const char* face; // NULL: no face
        int nPart, nStates;
    } states[] = {
        {0, FALSE, FALSE, FALSE, NULL, 0, 0},
        {0, FALSE, TRUE, FALSE, "RIBBONTAB", 1, 6},
        {0, FALSE, TRUE, TRUE, "RIBBONTAB", 2, 6},
        {0, FALSE, FALSE, TRUE, "RIBBONTAB", 2, 6},
        {0, TRUE, FALSE, FALSE, "RIBBONTAB", 3, 6},
        {0, TRUE, TRUE, FALSE, "RIBBONTAB", 4, 6},
        {2, FALSE, FALSE, FALSE, NULL, 0, 0},
        {2, FALSE, TRUE, FALSE, "CONTEXTTABBLUE", 1, 5},
        {2, TRUE, FALSE, FALSE, "CONTEXTTABBLUE", 3, 5},
        {2, TRUE, TRUE, FALSE, "CONTEXTTABBLUE", 4, 5},
        {5, TRUE, FALSE, FALSE, "CONTEXTTABGREEN", 3, 5},
    };
    for (const auto& st : states) {
        SCOPED_TRACE(std::string(defs[st.nTab].caption) + (st.bSelected ? " selected" : "") + (st.bHot ? " hot" : "") +
                     (st.bPressed ? " pressed" : ""));
        // When the tab under test is not to be selected, tab 1 is, so some tab is always selected.
        row.CQXPTabManager::SetSelectedItem(st.bSelected ? tabs[(size_t)st.nTab] : tabs[1]);
        row.SetHot(st.bHot ? tabs[(size_t)st.nTab] : NULL);
        row.SetPressedTab(st.bPressed ? tabs[(size_t)st.nTab] : NULL);
        draw(st.nTab);
        const CRect rcTab(tabs[(size_t)st.nTab]->GetRect());
        const std::string prefix = st.nTab == 0 ? "RIBBONTAB" : "CONTEXTTAB";
        const Recording<CRibbonStyleTheme>::Call* pFace = NULL;
        for (const auto& c : theme.calls)
            if (c.name == prefix || c.name == std::string(st.face ? st.face : "-"))
                pFace = &c;
        if (!st.face) {
            EXPECT_TRUE(pFace == NULL) << "no face";
            continue;
        }
        ASSERT_TRUE(pFace != NULL);
        EXPECT_EQ(st.face, pFace->name);
        EXPECT_EQ(st.nPart, pFace->nState);
        EXPECT_EQ(st.nStates, pFace->nStates);
        // The face is inset one pixel at the top, right and bottom of the tab.
        EXPECT_EQ(CRect(rcTab.left, rcTab.top + 1, rcTab.right - 1, rcTab.bottom - 1), pFace->rc);
    }
    row.CQXPTabManager::SetSelectedItem(tabs[0]);
    row.SetHot(NULL);
    row.SetPressedTab(NULL);

    // Separators: Insert is squeezed; Design starts the blue run, Layout
    // ends it (the hidden tab after it does not count), Format is a run
    // of its own.
    const struct {
        int nTab;
        bool bTab, bLeft, bRight;
    } seps[] = {
        {0, false, false, false},
        {1, true, false, false},
        {2, false, true, false},
        {3, false, false, true},
        {5, false, true, true},
    };
    for (const auto& sp : seps) {
        SCOPED_TRACE(defs[sp.nTab].caption);
        draw(sp.nTab);
        const CRect rcTab(tabs[(size_t)sp.nTab]->GetRect());
        const CRect rc(rcTab.left, rcTab.top + 1, rcTab.right - 1, rcTab.bottom - 1);
        const auto* pTabSep = find("RIBBONTABSEPARATOR");
        EXPECT_EQ(sp.bTab, pTabSep != NULL);
        if (pTabSep)
            EXPECT_EQ(CRect(rc.right, rc.top, rc.right + 1, rc.bottom), pTabSep->rc);
        bool bLeft = false, bRight = false;
        for (const auto& c : theme.calls) {
            if (c.name != "CONTEXTTABSEPARATOR")
                continue;
            // Context separators are one pixel wide at the face's left or right edge and one pixel
            // shorter than the face.
            bLeft |= c.rc == CRect(rc.left, rc.top, rc.left + 1, rc.bottom - 1);
            bRight |= c.rc == CRect(rc.right, rc.top, rc.right + 1, rc.bottom - 1);
        }
        EXPECT_EQ(sp.bLeft, bLeft);
        EXPECT_EQ(sp.bRight, bRight);
    }
    // The separator is drawn: its line shows at the squeezed tab's edge.
    draw(1);
    const CRect rcInsert(tabs[1]->GetRect());
    // The separator's column is one pixel left of the tab's right edge (x 119 for Insert), where
    // the drawn line must show.
    EXPECT_NE(RGB(255, 255, 255), dc.Pixel(rcInsert.right - 1, 12));
    // Removes the tabs given to the row by AddItem.
    row.DeleteAllItems();
}

TEST_F(Office2007, EveryNamedImageHasItsStates)
{
    // cx and cyState are checked only when nonzero: the image's width and the height of one state.
    const struct {
        const char* name;
        int nStates, cx, cyState;
    } images[] = {
        {"FRAMETOPLEFT", 2, 0, 0},
        {"FRAMETOPCENTER", 2, 0, 0},
        {"FRAMETOPRIGHT", 2, 0, 0},
        {"FRAMEBOTTOMLEFT", 2, 0, 0},
        {"FRAMEBOTTOMRIGHT", 2, 0, 0},
        {"FRAMECAPTIONBUTTON", 2, 0, 0},
        {"FRAMESYSTEMBUTTON", 3, 0, 0},
        {"FRAMESYSTEMBUTTON52", 3, 0, 52},
        {"WORKSPACETOPLEFT", 1, 0, 0},
        {"STATUSBARLIGHT", 1, 0, 0},
        {"STATUSBARDARK", 1, 0, 0},
        {"STATUSBARDEVIDER", 1, 0, 0},
        {"STATUSBARSEPARATOR", 1, 0, 0},
        {"STATUSBARGRIPPER", 1, 0, 0},
        {"POPUPBARFRAME", 1, 0, 0},
        {"MOREPOPUPBARFRAME", 1, 0, 0},
        {"POPUPBARRESIZEGRIPPERFACE", 1, 0, 0},
        {"POPUPBARRESIZEGRIPPERHEIGHT", 1, 0, 0},
        {"POPUPBARRESIZEGRIPPERWIDTH", 1, 0, 0},
        {"MENUCHECKEDITEM", 2, 0, 0},
        {"MENUSELECTEDITEM22", 1, 0, 22},
        {"MENUSELECTEDITEM54", 1, 0, 54},
        {"MENUSELECTEDDISABLEDITEM22", 1, 0, 22},
        {"MENUSELECTEDDISABLEDITEM54", 1, 0, 54},
        {"MENUSPLITDROPDOWN", 3, 0, 0},
        {"MENUPOPUPGLYPH", 2, 0, 0},
        {"TOOLBARFACEHORIZONTAL", 1, 0, 0},
        {"TOOLBARFACEVERTICAL", 1, 0, 0},
        {"TOOLBARBUTTONS22", 4, 0, 22},
        {"TOOLBARBUTTONS50", 4, 0, 50},
        {"TOOLBARBUTTONSSPLIT22", 6, 0, 22},
        {"TOOLBARBUTTONSSPLITDROPDOWN22", 5, 0, 22},
        {"TOOLBARBUTTONSSPLIT50", 6, 0, 50},
        {"TOOLBARBUTTONSSPLITDROPDOWN50", 5, 0, 50},
        {"TOOLBARBUTTONSSPECIALSPLITLEFT", 7, 0, 22},
        {"TOOLBARBUTTONSSPECIALSPLITCENTER", 7, 0, 22},
        {"TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT", 6, 0, 22},
        {"TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER", 6, 0, 22},
        {"TOOLBARBUTTONSSPECIALSINGLE", 5, 22, 22},
        {"TOOLBARBUTTONSSPECIALLEFT", 5, 22, 22},
        {"TOOLBARBUTTONSSPECIALRIGHT", 5, 22, 22},
        {"TOOLBARBUTTONSSPECIALCENTER", 5, 22, 22},
        {"TOOLBARBUTTONCHECKBOX", 12, 13, 13},
        {"TOOLBARBUTTONRADIOBUTTON", 8, 13, 13},
        {"TOOLBARBUTTONDROPDOWNGLYPH", 4, 0, 0},
        {"TOOLBARBUTTONSCOMBODROPDOWN", 5, 0, 0},
        {"TOOLBARBUTTONSPIN", 10, 0, 0},
        {"TOOLBAREXPANDBUTTONHORIZONTAL", 3, 0, 0},
        {"TOOLBAREXPANDBUTTONVERTICAL", 3, 0, 0},
        {"RIBBONGROUPS", 1, 0, 0},
        {"RIBBONGROUPCLIENT", 2, 0, 0},
        {"RIBBONGROUPCAPTION", 2, 0, 0},
        {"RIBBONGROUPBUTTON", 3, 0, 0},
        {"RIBBONGROUPBUTTONICON", 1, 0, 0},
        {"RIBBONGROUPQUICKACCESS", 3, 0, 0},
        {"RIBBONOPTIONBUTTON", 4, 0, 0},
        {"RIBBONTAB", 6, 0, 0},
        {"RIBBONTABSEPARATOR", 1, 0, 0},
        {"RIBBONQUICKACCESSAREA", 1, 0, 0},
        {"RIBBONQUICKACCESSAREADWM", 1, 0, 0},
        {"RIBBONQUICKACCESSFRAME", 1, 0, 0},
        {"RIBBONQUICKACCESSBUTTON", 4, 0, 0},
        {"RIBBONQUICKACCESSMORE", 4, 0, 0},
        {"RIBBONGROUPSSCROLLLEFT", 3, 0, 0},
        {"RIBBONGROUPSSCROLLRIGHT", 3, 0, 0},
        {"RIBBONGROUPSSCROLLLEFTGLYPH", 3, 0, 0},
        {"RIBBONGROUPSSCROLLRIGHTGLYPH", 3, 0, 0},
        {"RIBBONSYSTEMMENU", 1, 0, 0},
        {"RIBBONSYSTEMMENUBUTTON", 2, 0, 0},
        {"CONTEXTTABGROUPCLIENT", 2, 0, 0},
        {"CONTEXTTABGROUPCAPTION", 2, 0, 0},
        {"CONTEXTTABSEPARATOR", 1, 0, 0},
        {"CONTROLGALLERYUP", 5, 15, 21},
        {"CONTROLGALLERYDOWN", 5, 15, 19},
        {"CONTROLGALLERYPOPUP", 5, 15, 0},
        {"CONTROLGALLERYSCROLLARROWGLYPHS", 16, 9, 9},
    };
    // The images come from the module's own resources, not from a theme text.
    ThemeResources* r = GetThemeResources();
    auto check = [r](const std::string& name, int nStates, int cx, int cyState) {
        ThemeBitmap* p = r->LoadImage(name.c_str());
        ASSERT_TRUE(p != NULL) << name;
        // A height that does not divide by the state count would mean a state boundary falls
        // mid-row.
        EXPECT_EQ(0, p->GetHeight() % nStates) << name << " in " << nStates << " states";
        if (cx)
            EXPECT_EQ(cx, p->GetWidth()) << name;
        if (cyState)
            EXPECT_EQ(cyState, p->GetHeight() / nStates) << name;
    };
    for (const auto& i : images)
        check(i.name, i.nStates, i.cx, i.cyState);
    // Each of the seven context colours needs four images; the header name is mixed case as the
    // module holds it.
    for (const char* colour : {"BLUE", "YELLOW", "GREEN", "RED", "PURPLE", "CYAN", "ORANGE"}) {
        check(std::string("CONTEXTTAB") + colour, 5, 0, 0);
        check(std::string("CONTEXTTAB") + colour + "CLIENT", 1, 0, 0);
        check(std::string("CONTEXTTAB") + colour + "GROUPBUTTON", 3, 0, 0);
        check(std::string("ContextTab") + colour + "Header", 1, 0, 0);
    }
    for (const char* dir : {"VERTICAL", "HORIZONTAL"}) {
        for (const char* shade : {"LIGHT", "DARK"}) {
            // Gallery scroll bars need a light and a dark track and arrow strip in each direction,
            // plus a thumb and its gripper.
            check(std::string("CONTROLGALLERYSCROLL") + dir + shade, 2, 0, 0);
            check(std::string("CONTROLGALLERYSCROLLARROWS") + dir + shade, 4, 0, 0);
        }
        check(std::string("CONTROLGALLERYSCROLLTHUMB") + dir, 3, 0, 0);
        check(std::string("CONTROLGALLERYSCROLLTHUMBGRIPPER") + dir, 1, 0, 0);
    }
}

// The system menu's background, stretched over the menu with the menu's
// borders as its fixed margins: the white panel under the columns fills all
// the inside, whatever the menu's size, and its thin border stays thin (no
// band of a stretched border across the first commands).
TEST_F(Office2007, TheSystemMenusPanelStretchesWithoutBands)
{
    ThemeBitmap* p = GetThemeResources()->LoadImage("RIBBONSYSTEMMENU");
    ASSERT_TRUE(p != NULL);
    for (CSize sz : {CSize(300, 140), CSize(420, 480)}) {
        MemoryDC dc(sz.cx, sz.cy, RGB(1, 2, 3));
        // The margins are left 6, top 18, right 6 and bottom 29; only the part between them
        // stretches.
        p->DrawImage(dc.dc(), CRect(0, 0, sz.cx, sz.cy), p->GetSource(), CRect(6, 18, 6, 29));
        const CRect rcInside(6, 18, sz.cx - 6, sz.cy - 29);
        // Every pixel inside the margins must be white, so no stretched border band may cross it.
        EXPECT_EQ(rcInside.Width() * rcInside.Height(), dc.Count(rcInside, RGB(255, 255, 255)))
            << "a menu of " << sz.cx << " x " << sz.cy;
        // The border row just above and the column just left of the inside must not be white.
        EXPECT_NE(RGB(255, 255, 255), dc.Pixel(sz.cx / 2, 17)) << "the panel's border above it";
        EXPECT_NE(RGB(255, 255, 255), dc.Pixel(5, sz.cy / 2)) << "and beside it";
    }
}

// The quick-access toolbar's customise button (a bar over an arrow) and its
// more button (an arrow), drawn at their size on the ribbon: each shows its
// glyph in its middle, plain, under the pointer and open alike, and the two
// are told apart.
TEST_F(Office2007, QuickAccessButtonsShowTheirGlyphInTheMiddle)
{
    CRibbonStyleTheme theme;
    theme.RefreshMetrics();
    // The button's size comes from the control height, so it is tested at the size it has on the
    // ribbon.
    const CSize sz = qxribbon::QuickAccessButtonSize(theme.m_metrics.nControlHeight);
    const COLORREF clrGlyph = RGB(0x15, 0x42, 0x8B);
    const struct {
        int nSelected;
        BOOL bPopped;
        const char* state;
    } states[] = {{0, FALSE, "plain"}, {1, FALSE, "hot"}, {0, TRUE, "open"}};
    // Filled from the customise button's plain glyph and compared to the more button's.
    std::string customise; // the customise button's glyph, as rows of '#' and '.'
    for (BOOL bMore : {FALSE, TRUE}) {
        std::vector<std::string> glyphs;
        for (const auto& s : states) {
            SCOPED_TRACE(std::string(bMore ? "more button, " : "customise button, ") + s.state);
            MemoryDC dc(sz.cx, sz.cy);
            theme.DrawRibbonQuickAccessButton(dc.dc(), CRect(CPoint(0, 0), sz), bMore, s.nSelected, s.bPopped, 0);
            int left = sz.cx, right = -1, top = sz.cy, bottom = -1;
            std::string glyph;
            for (int y = 0; y < sz.cy; y++)
                for (int x = 0; x < sz.cx; x++) {
                    // A pixel counts as glyph only when it is exactly the glyph colour; each row
                    // is appended to one string.
                    const bool bOn = dc.Pixel(x, y) == clrGlyph;
                    glyph += bOn ? '#' : '.';
                    if (bOn) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            glyphs.push_back(glyph);
            EXPECT_GE(right, 0) << "no glyph drawn";
            if (right < 0)
                continue;
            // The bounding box is centred when left + right + 1 equals the width, e.g. x 5..8 in
            // 14 pixels; up to 2 across and 4 down are allowed.
            EXPECT_LE(std::abs(left + right + 1 - sz.cx), 2) << "across: " << left << ".." << right;
            EXPECT_LE(std::abs(top + bottom + 1 - sz.cy), 4) << "down: " << top << ".." << bottom;
        }
        // Plain and hot must match pixel for pixel; the open state is checked only for centring.
        EXPECT_EQ(glyphs[0], glyphs[1]) << "the same glyph plain and hot";
        if (!bMore)
            customise = glyphs[0];
        else
            EXPECT_NE(customise, glyphs[0]) << "the customise and more buttons look the same";
    }
}

TEST_F(Office2007, EveryCaptionGlyphAndThemeKeyExists)
{
    ThemeResources* r = GetThemeResources();
    // Widths 14, 16 and 27 select the 13, 17 and 23 glyph sizes.
    for (UINT cmd : {SC_CLOSE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
        for (int cx : {14, 16, 27}) {
            CString name = COffice2007Theme::GetCaptionGlyphName(cmd, cx);
            ThemeBitmap* p = r->LoadImage(name);
            ASSERT_TRUE(p != NULL) << (LPCSTR)name;
            // Caption glyphs have 5 states, and each must be no wider than its button.
            EXPECT_EQ(0, p->GetHeight() % 5) << (LPCSTR)name;
            EXPECT_LE(p->GetWidth(), cx) << (LPCSTR)name << " fits its button";
        }
    int nKeys = 0;
    const QXPOffice2007ColorKey* keys = GetOffice2007ColorKeys(&nKeys);
    for (int k = 0; k < nKeys; ++k) {
        if (keys[k].fFactor > 0) {
            // QX_COLOR_NONE marks a key the module does not have; gradient keys need both Dark and
            // Light.
            EXPECT_NE(QX_COLOR_NONE, r->GetColor(keys[k].pszSection, CString(keys[k].pszKey) + "Dark")) << keys[k].pszKey;
            EXPECT_NE(QX_COLOR_NONE, r->GetColor(keys[k].pszSection, CString(keys[k].pszKey) + "Light")) << keys[k].pszKey;
        } else {
            EXPECT_NE(QX_COLOR_NONE, r->GetColor(keys[k].pszSection, keys[k].pszKey)) << keys[k].pszKey;
        }
    }
    // These [Ribbon] keys are read by the ribbon theme beyond the colour-key table.
    for (const char* key : {"RibbonFace", "TabNormalText", "TabSelectedText", "GroupCaptionText", "GroupClientText",
                            "MenuPopupText", "ControlHighlightText", "RibbonText", "ControlEditNormal",
                            "MinimizedFrameEdgeHighLight", "MinimizedFrameEdgeShadow"})
        EXPECT_NE(QX_COLOR_NONE, r->GetColor("Ribbon", key)) << key;
}

// ---------------------------------------------------------------------------
// Gallery painter and shadows

TEST_F(Office2007, GalleryButtonsScrollBarsAndBackgrounds)
{
    Recording<COffice2007Theme> theme;
    theme.RefreshMetrics();
    auto* paint = theme.GetOffice2007GalleryPainter();
    // The theme's gallery painter must be this module's kind, reached through the generic getter.
    ASSERT_TRUE(dynamic_cast<COffice2007GalleryPaint*>(theme.GetGalleryPainter()) != NULL);

    // Nothing to scroll up: the up button is disabled, the down one normal.
    QXPGalleryView g;
    g.rc = CRect(0, 0, 120, 64);
    g.bCanScrollUp = FALSE;
    // With nothing to scroll up the up button is disabled (4) and the down button normal (0); a
    // hot popup part shows 2, a pressed down part 3.
    EXPECT_EQ(4, COffice2007GalleryPaint::GetButtonState(g, qxpGalleryHitUp));
    EXPECT_EQ(0, COffice2007GalleryPaint::GetButtonState(g, qxpGalleryHitDown));
    g.nHotPart = qxpGalleryHitPopup;
    EXPECT_EQ(2, COffice2007GalleryPaint::GetButtonState(g, qxpGalleryHitPopup));
    EXPECT_EQ(1, COffice2007GalleryPaint::GetButtonState(g, qxpGalleryHitDown));
    g.nPressedPart = qxpGalleryHitDown;
    EXPECT_EQ(3, COffice2007GalleryPaint::GetButtonState(g, qxpGalleryHitDown));
    MemoryDC dc(200, 100);
    paint->DrawScrollButtons(dc.dc(), g);
    ASSERT_EQ(3u, theme.calls.size());
    EXPECT_EQ("CONTROLGALLERYUP", theme.calls[0].name);
    // The buttons take the rightmost 15 pixels: up 21 rows, down the next 19, popup the rest down
    // to 64.
    EXPECT_EQ(CRect(105, 0, 120, 21), theme.calls[0].rc);
    EXPECT_EQ(4, theme.calls[0].nState);
    EXPECT_EQ(CRect(105, 21, 120, 40), theme.calls[1].rc);
    EXPECT_EQ("CONTROLGALLERYPOPUP", theme.calls[2].name);
    EXPECT_EQ(CRect(105, 40, 120, 64), theme.calls[2].rc);
    for (const auto& c : theme.calls) {
        // All three buttons use 5 states and the theme key colour.
        EXPECT_EQ(5, c.nStates);
        EXPECT_EQ(QX_THEME_KEY_COLOR, c.clrKey);
    }

    // Thumbs of 10 pixels have no gripper, of 11 they have one.
    for (int nLength : {10, 11}) {
        theme.calls.clear();
        QXPGalleryScrollBarView bar;
        bar.rc = CRect(0, 0, 17, 100);
        bar.rcArrowBefore = CRect(0, 0, 17, 17);
        bar.rcArrowAfter = CRect(0, 83, 17, 100);
        // The thumb length is its height; 10 is the longest without a gripper.
        bar.rcThumb = CRect(0, 30, 17, 30 + nLength);
        paint->DrawScrollBar(dc.dc(), bar);
        bool bGripper = false;
        for (const auto& c : theme.calls)
            bGripper |= c.name == "CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL";
        EXPECT_EQ(nLength > 10, bGripper) << nLength;
        // The track is drawn first, in the light vertical strip.
        EXPECT_EQ("CONTROLGALLERYSCROLLVERTICALLIGHT", theme.calls[0].name);
    }
    // A disabled dark bar: track only, no thumb; another type draws nothing.
    theme.calls.clear();
    QXPGalleryScrollBarView dark;
    // Type 6 uses the dark strip; disabled, it draws the track only, while type 4 draws nothing.
    dark.nType = 6;
    dark.bEnabled = FALSE;
    dark.bVertical = FALSE;
    dark.rc = CRect(0, 0, 100, 17);
    dark.rcThumb = CRect(30, 0, 60, 17);
    paint->DrawScrollBar(dc.dc(), dark);
    ASSERT_EQ(1u, theme.calls.size());
    EXPECT_EQ("CONTROLGALLERYSCROLLHORIZONTALDARK", theme.calls[0].name);
    theme.calls.clear();
    dark.nType = 4;
    paint->DrawScrollBar(dc.dc(), dark);
    EXPECT_TRUE(theme.calls.empty());
    // Arrow glyph cells: up 1/2/4, down 5/6/8, left 9, right 13.
    EXPECT_EQ(1, COffice2007GalleryPaint::GetArrowGlyph(TRUE, TRUE, TRUE, FALSE));
    // The first argument picks the vertical cells (1 to 8) or the horizontal cells (9 and on).
    EXPECT_EQ(2, COffice2007GalleryPaint::GetArrowGlyph(TRUE, TRUE, TRUE, TRUE));
    EXPECT_EQ(4, COffice2007GalleryPaint::GetArrowGlyph(TRUE, TRUE, FALSE, FALSE));
    EXPECT_EQ(6, COffice2007GalleryPaint::GetArrowGlyph(TRUE, FALSE, TRUE, TRUE));
    EXPECT_EQ(8, COffice2007GalleryPaint::GetArrowGlyph(TRUE, FALSE, FALSE, TRUE));
    EXPECT_EQ(9, COffice2007GalleryPaint::GetArrowGlyph(FALSE, TRUE, TRUE, FALSE));
    EXPECT_EQ(16, COffice2007GalleryPaint::GetArrowGlyph(FALSE, FALSE, FALSE, FALSE));

    // Backgrounds: popup galleries take colour 41, a selected one its colour,
    // with a border and a divider two pixels above the bottom.
    MemoryDC bg(100, 50);
    QXPGalleryView back;
    back.bInPopupGallery = TRUE;
    paint->FillBackground(bg.dc(), back, CRect(0, 0, 100, 50));
    // A gallery inside a popup is filled with the menu face colour.
    EXPECT_EQ(theme.GetColor(qxColorMenuFace), bg.Pixel(50, 25));
    back.bInPopupGallery = FALSE;
    back.bSelected = TRUE;
    back.bBorders = TRUE;
    back.bBottomDivider = TRUE;
    paint->FillBackground(bg.dc(), back, CRect(0, 0, 100, 50));
    EXPECT_EQ(paint->m_clrSelected.GetColor(), bg.Pixel(50, 25));
    EXPECT_EQ(paint->m_clrBorder.GetColor(), bg.Pixel(0, 25));
    // The divider lies two rows above the bottom, at row 48 of 50.
    EXPECT_EQ(RGB(197, 197, 197), bg.Pixel(50, 48));
    paint->DrawGroupCaption(bg.dc(), "Recent", CRect(0, 0, 100, 20));
    // The group caption is a label band with a grey line in its last row.
    EXPECT_EQ(theme.GetColor(qxColorLabelFace), bg.Pixel(98, 2));
    EXPECT_EQ(RGB(197, 197, 197), bg.Pixel(50, 19));
}

TEST_F(Office2007, BothThemesShadowTheirPopups)
{
    for (int n : {qxpThemeOffice2007, qxpThemeRibbon}) {
        ThemeHolder t(n);
        // Both themes force shadows, leave them on, and use the light, clip-exclude options.
        EXPECT_TRUE(t->m_bForceShadows);
        EXPECT_FALSE(t->m_bShadowsOff);
        EXPECT_EQ(CQXPThemePainter::qxpShadowLight | CQXPThemePainter::qxpShadowClipExclude, t->m_nShadowOptions);
    }
}

} // namespace

// A tooltip window in the ribbon's look: its shape on request, else the
// module's gradient and border with the window's text over them.
TEST_F(Office2007, TooltipsTakeTheRibbonsShapeAndFace)
{
    ThemeResources* pRes = GetThemeResources();
    // Tooltip colours come from the module's [Window] section and must all exist for the checks
    // below.
    const COLORREF clrLight = pRes->GetColor("Window", "TooltipLight");
    const COLORREF clrDark = pRes->GetColor("Window", "TooltipDark");
    const COLORREF clrBorder = pRes->GetColor("Window", "TooltipBorder");
    ASSERT_NE(QX_COLOR_NONE, clrLight);
    ASSERT_NE(QX_COLOR_NONE, clrDark);
    ASSERT_NE(QX_COLOR_NONE, clrBorder);
    CRibbonStyleTheme theme;
    theme.RefreshMetrics();
    // A plain popup STATIC window gives the theme a window of known size and text to shape and
    // paint.
    HWND hTip = ::CreateWindowExA(0, "STATIC", "Paste", WS_POPUP, 0, 0, 80, 20, NULL, NULL,
                                  ::GetModuleHandle(NULL), NULL);
    ASSERT_TRUE(hTip != NULL);

    // With TRUE and no DC the theme sets the window's shape; GetWindowRgn then copies that region
    // out.
    theme.DrawToolTip(NULL, hTip, TRUE);
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(hTip, hRgn));
    const struct {
        int x, y;
        BOOL in;
    } points[] = {{0, 0, 0}, {79, 0, 0}, {0, 19, 0}, {79, 19, 0}, {1, 0, 1}, {0, 1, 1}, {78, 19, 1}, {40, 10, 1}};
    for (const auto& p : points)
        EXPECT_EQ(p.in, ::PtInRegion(hRgn, p.x, p.y)) << p.x << "," << p.y;
    ::DeleteObject(hRgn);

    // Magenta fills the DC first, so only what the theme paints can match the expected colours.
    MemoryDC dc(80, 20, RGB(255, 0, 255));
    theme.DrawToolTip(dc.dc(), hTip, FALSE);
    // The border runs along the top row and both side columns.
    EXPECT_EQ(clrBorder, dc.Pixel(2, 0));
    EXPECT_EQ(clrBorder, dc.Pixel(0, 10));
    EXPECT_EQ(clrBorder, dc.Pixel(79, 10));
    // Allows 4 per channel, since gradient rows need not hit the end colours exactly.
    auto Near = [](COLORREF a, COLORREF b) {
        return abs(GetRValue(a) - GetRValue(b)) <= 4 && abs(GetGValue(a) - GetGValue(b)) <= 4 &&
               abs(GetBValue(a) - GetBValue(b)) <= 4;
    };
    EXPECT_TRUE(Near(clrLight, dc.Pixel(2, 1))) << "the gradient starts light at the top";
    EXPECT_TRUE(Near(clrDark, dc.Pixel(2, 18))) << "and ends dark at the bottom";
    // Counts pixels in the middle area that are exactly the button text colour, where the window's
    // text is drawn.
    int nText = 0;
    for (int x = 20; x < 60; ++x)
        for (int y = 4; y < 16; ++y)
            nText += dc.Pixel(x, y) == theme.GetColor(COLOR_BTNTEXT);
    EXPECT_GT(nText, 10) << "the text in button text colour";
    ::DestroyWindow(hTip);
}
