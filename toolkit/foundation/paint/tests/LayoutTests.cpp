// Control layout: what each kind of control measures on toolbars, vertical
// bars and popups, and where icons, marks and captions are drawn.
#include "PaintTestSupport.h"

#include <climits>

using namespace painttest;

namespace {

// A font whose cell (the height of a space) is exactly n pixels.
bool CreateFontWithCell(CFont& font, int n)
{
    // Tries each face, then heights from n - 6 to n + 6, each first as a positive and then as a
    // negative height; GDI reads a positive height as the cell height and a negative one as the
    // character height, so one of them can land on n where the other does not. The first font
    // whose space measures n pixels high is kept.
    for (const char* face : {"Tahoma", "Arial", "Courier New", "System"})
        for (int h = n - 6; h <= n + 6; ++h)
            for (int sign : {1, -1}) {
                // A CFont holds one GDI object at a time, so the previous attempt is deleted
                // before the next CreateFont.
                font.DeleteObject();
                font.CreateFont(sign * h, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
                // Returning here leaves the matching font in the caller's CFont.
                if (TextExtent((HFONT)font.GetSafeHandle(), " ").cy == n)
                    return true;
            }
    // On failure the CFont still holds the last font it tried, so callers must check the result;
    // the edit test asserts on it.
    return false;
}

// Each test gets a fresh fixture: a Windows 2000 theme, a 200 x 200 memory DC for measuring, a
// toolbar and one shared red square image. Members are built in declaration order, so pImage is
// created after the theme and the bar exist.
struct LayoutTest : ::testing::Test {
    FixedColors colors;
    ThemeHolder theme{qxpThemeWindows2000};
    MemoryDC mem{200, 200};
    TestBar bar;
    // The drawing tests expect this image to show red inside a two-pixel border, with id 1001 as
    // Make attaches it.
    CQXPIconImage* pImage = MakeSquareImage(1001, RGB(255, 0, 0));

    // The destructor body runs before the members are destroyed, so the image reference is dropped
    // while the theme still exists.
    ~LayoutTest() override { pImage->InternalRelease(); }

    // Expected sizes are built from these measurements, so the tests hold for whatever metrics the
    // installed fonts give.
    CSize Regular(const char* text) { return TextExtent((HFONT)theme->m_fontRegular.GetSafeHandle(), text); }
    CSize Vertical(const char* text) { return TextExtent((HFONT)theme->m_fontVert.GetSafeHandle(), text); }
    // With FALSE the call is used only for the size it returns; the drawing tests pass TRUE and
    // then inspect pixels.
    CSize Measure(TestControl& c) { return theme->DrawControl(mem.dc(), &c, FALSE); }
    // Builds a control on the fixture's bar. The icon id and image are attached only when bIcon is
    // set, and the caption is visible unless bCaption says otherwise.
    TestControl Make(int nType, const char* caption, int nStyle, BOOL bIcon, BOOL bCaption = TRUE)
    {
        TestControl c(&bar, nType, caption);
        c.nStyle = nStyle;
        c.bCaptionVisible = bCaption;
        if (bIcon) {
            c.nIconId = 1001;
            c.pImage = pImage;
        }
        return c;
    }
};

// Each expected size is an offset from the measured caption, so one table covers every font. For
// example, if "Open" measures 30 x 13, H is 22, "icon and caption" expects 56 x 22 and "check box"
// expects 56 x 22.
TEST_F(LayoutTest, ToolbarControlsMeasureByTypeStyleAndCaption)
{
    // The caption is "&Open", but widths come from "Open": the access-key marker adds no width.
    const CSize t = Regular("Open");
    const int w = t.cx, h = t.cy;
    // Captioned toolbar controls are at least 22 high and otherwise text height plus 6; h = 18
    // gives H = 24.
    const int H = max(22, h + 6);
    struct Row {
        const char* name;
        int nType, nStyle;
        BOOL bIcon, bCaption;
        CSize expected;
    };
    // Each split-button row is the matching plain button row plus 11 in width. Icon-only rows do
    // not depend on the caption, and a custom control measures 0 x 0.
    const Row rows[] = {
        {"icon button, hidden caption", qxpControlButton, qxpButtonAutomatic, TRUE, FALSE, CSize(23, 22)},
        {"icon and caption", qxpControlButton, qxpButtonIconAndCaption, TRUE, TRUE, CSize(23 + w + 3, H)},
        {"caption only", qxpControlButton, qxpButtonCaption, TRUE, TRUE, CSize(w + 8, H)},
        {"no image", qxpControlButton, qxpButtonIconAndCaption, FALSE, TRUE, CSize(w + 8, H)},
        {"label", qxpControlLabel, qxpButtonAutomatic, FALSE, TRUE, CSize(w + 8, H)},
        {"popup without icon", qxpControlPopup, qxpButtonAutomatic, TRUE, TRUE, CSize(w + 10 + 6, h + 6)},
        {"popup icon and caption", qxpControlPopup, qxpButtonIconAndCaption, TRUE, TRUE,
         CSize(23 + w + 10 + 3, H)},
        {"icon-only popup", qxpControlPopup, qxpButtonIcon, TRUE, FALSE, CSize(29, 22)},
        {"split, no icon, hidden caption", qxpControlSplitButtonPopup, qxpButtonCaption, FALSE, FALSE,
         CSize(22 + 11, 22)},
        {"split, icon, hidden caption", qxpControlSplitButtonPopup, qxpButtonIcon, TRUE, FALSE, CSize(23 + 11, 22)},
        {"split, icon and caption", qxpControlSplitButtonPopup, qxpButtonIconAndCaption, TRUE, TRUE,
         CSize(23 + w + 3 + 11, H)},
        {"split, caption", qxpControlSplitButtonPopup, qxpButtonCaption, FALSE, TRUE, CSize(w + 8 + 11, H)},
        {"check box", qxpControlCheckBox, qxpButtonCaption, FALSE, TRUE, CSize(w + 8 + 13 + 5, H)},
        {"radio button", qxpControlRadioButton, qxpButtonCaption, FALSE, TRUE, CSize(w + 8 + 13 + 5, H)},
        {"custom control", qxpControlCustom, qxpButtonCaption, FALSE, TRUE, CSize(0, 0)},
    };
    // The row name goes into the failure message, so a failure names its case.
    for (const Row& r : rows) {
        TestControl c = Make(r.nType, "&Open", r.nStyle, r.bIcon, r.bCaption);
        EXPECT_EQ(r.expected, Measure(c)) << r.name;
    }
}

// A caption beyond ASCII (the program's text is UTF-8) measures as wide as
// it is drawn, on a toolbar and in a menu: no gap after it, no cut-off.
TEST_F(LayoutTest, CaptionsInEveryScriptMeasureAsWideAsTheyAreDrawn)
{
    // The drawn width: the caption as the system draws the program's text.
    auto Drawn = [&](const char* text) {
        // The UTF-8 caption is converted to wide text before it is measured.
        CStringW wide = fx::ToWide(text);
        HDC hdc = mem.dc()->GetSafeHdc();
        // The theme's regular font is selected so DrawTextW measures with the font the control
        // uses; the old object is put back afterwards so the shared DC is left as it was.
        HGDIOBJ hOld = ::SelectObject(hdc, theme->m_fontRegular.GetSafeHandle());
        RECT rc = {0, 0, 0, 0};
        ::DrawTextW(hdc, wide.GetString(), wide.GetLength(), &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(hdc, hOld);
        // DT_CALCRECT only fills the rectangle and draws nothing, so its width is the drawn width.
        return (int)(rc.right - rc.left);
    };
    // The captions are UTF-8 byte strings. The label only uses them as input, so nothing here
    // depends on what they spell.
    const char* captions[] = {
        "Save",
        "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\xD1\x8C", // Cyrillic
        "\xE4\xBF\x9D\xE5\xAD\x98",                                                 // CJK
        "Caf\xC3\xA9 \xC3\xBC\xC3\xB1",                                                  // Latin-1 letters
    };
    for (const char* caption : captions) {
        TestControl c = Make(qxpControlButton, caption, qxpButtonCaption, TRUE, TRUE);
        // Caption-only buttons add 8 to the caption width, as in the toolbar table; a caption that
        // measured by bytes instead of characters would miss this.
        EXPECT_EQ(Drawn(caption) + 8, Measure(c).cx) << caption;
    }
}

// On a menu bar a popup with no icon measures caption plus 16 wide and text height plus 6 high.
// Unlike captioned buttons, there is no floor of 22.
TEST_F(LayoutTest, MenuBarPopupsMeasureTheirArrowToo)
{
    bar.nType = qxpBarTypeMenuBar;
    TestControl c = Make(qxpControlPopup, "&File", qxpButtonAutomatic, FALSE);
    CSize t = Regular("File");
    EXPECT_EQ(CSize(t.cx + 10 + 6, t.cy + 6), Measure(c));
}

// With tight spacing the popup adds 8 instead of 10 to its caption width. The icon-and-caption
// button adds 4 after the icon, where the toolbar table expects 3.
TEST_F(LayoutTest, TightCaptionSpacingNarrowsArrowsAndIconGaps)
{
    CSize t = Regular("Open");
    theme->m_bTightCaptionSpacing = TRUE;
    TestControl popup = Make(qxpControlPopup, "Open", qxpButtonAutomatic, FALSE);
    EXPECT_EQ(CSize(t.cx + 8 + 6, t.cy + 6), Measure(popup));
    TestControl button = Make(qxpControlButton, "Open", qxpButtonIconAndCaption, TRUE);
    EXPECT_EQ(CSize(23 + t.cx + 4, max(22, (int)t.cy + 6)), Measure(button));
    // Clearing the flag and measuring the same control again gives the wide form back, so the
    // result follows the theme's current flag.
    theme->m_bTightCaptionSpacing = FALSE;
    EXPECT_EQ(CSize(t.cx + 10 + 6, t.cy + 6), Measure(popup));
}

// On a left bar the caption is measured in the vertical font: its cy runs across the bar and its
// cx along it, so width and height swap roles. If v is 30 x 13, "caption only" expects max(22, 19)
// x 38 = 22 x 38.
TEST_F(LayoutTest, VerticalBarsTurnCaptionsAndSizes)
{
    bar.nPosition = qxpBarLeft;
    CSize v = Vertical("Open");
    const int across = v.cy, along = v.cx;
    struct Row {
        const char* name;
        int nType, nStyle;
        BOOL bIcon;
        CSize expected;
    };
    const Row rows[] = {
        {"icon and caption", qxpControlButton, qxpButtonIconAndCaption, TRUE,
         CSize(max(23, across + 6), along + 23 + 3)},
        {"caption only", qxpControlButton, qxpButtonCaption, FALSE, CSize(max(22, across + 6), along + 8)},
        {"popup without icon", qxpControlPopup, qxpButtonAutomatic, FALSE, CSize(across + 6, along + 10 + 6)},
        {"check box", qxpControlCheckBox, qxpButtonCaption, FALSE, CSize(max(23, across + 6), along + 8 + 13 + 5)},
    };
    for (const Row& r : rows) {
        TestControl c = Make(r.nType, "Open", r.nStyle, r.bIcon);
        EXPECT_EQ(r.expected, Measure(c)) << r.name;
    }
}

// nWidth and nHeight replace the computed size one axis at a time; any value of 0 or less leaves
// that axis automatic.
TEST_F(LayoutTest, FixedSizesReplaceComputedOnesAndTurnOnVerticalBars)
{
    TestControl c = Make(qxpControlButton, "Open", qxpButtonIconAndCaption, TRUE);
    CSize natural = Measure(c);
    c.nWidth = 0;
    c.nHeight = 0;
    EXPECT_EQ(natural, Measure(c));
    c.nWidth = 100;
    EXPECT_EQ(CSize(100, natural.cy), Measure(c));
    c.nHeight = 30;
    EXPECT_EQ(CSize(100, 30), Measure(c));
    c.nWidth = -5;
    EXPECT_EQ(CSize(natural.cx, 30), Measure(c)) << "0 or less is automatic";

    // On a right bar the fixed width sets the height and the fixed height sets the width, matching
    // how the bar turns its controls.
    bar.nPosition = qxpBarRight;
    TestControl v = Make(qxpControlButton, "Open", qxpButtonIconAndCaption, TRUE);
    CSize vNatural = Measure(v);
    v.nWidth = 100;
    EXPECT_EQ(CSize(vNatural.cx, 100), Measure(v)) << "the fixed width sets the height";
    v.nHeight = 40;
    EXPECT_EQ(CSize(40, 100), Measure(v)) << "the fixed height sets the width";
}

// With text below icons, the height is 22 plus the text height. The width is at least 23, the
// caption plus 10, and never less than the height. If t is 30 x 13, height 35 and width max(40,
// 35) = 40.
TEST_F(LayoutTest, TextBelowIcons)
{
    bar.bTextBelowIcons = TRUE;
    CSize t = Regular("Open");
    TestControl c = Make(qxpControlButton, "Open", qxpButtonAutomatic, TRUE);
    int height = 22 + t.cy;
    int width = max(max(23, (int)t.cx + 10), height);
    EXPECT_EQ(CSize(width, height), Measure(c));
    TestControl split = Make(qxpControlSplitButtonPopup, "Open", qxpButtonAutomatic, TRUE);
    // A split button adds 11 to the inner width before that width is compared with the height.
    EXPECT_EQ(CSize(max(max(23, (int)t.cx + 10) + 11, height), height), Measure(split));
    // Without an icon the normal layout applies.
    TestControl plain = Make(qxpControlButton, "Open", qxpButtonAutomatic, FALSE);
    EXPECT_EQ(CSize(t.cx + 8, max(22, (int)t.cy + 6)), Measure(plain));
}

// The caption band depends on the text height and on any fixed control height. The table pins the
// values: text 16, 20 and 30 give 27, 29 and 49, and a fixed height of 10 gives 15 and 23.
TEST_F(LayoutTest, LargeButtonsAndTheirCaptionBand)
{
    struct Row {
        int nTextHeight, nFixed;
        int nBand;
    };
    const Row rows[] = {{16, 0, 27}, {20, 0, 29}, {30, 0, 49}, {16, 10, 15}, {20, 10, 23}};
    for (const Row& r : rows) {
        theme->m_nTextHeight = r.nTextHeight;
        theme->m_nFixedControlHeight = r.nFixed;
        EXPECT_EQ(r.nBand, theme->GetLargeCaptionHeight()) << r.nTextHeight << " " << r.nFixed;
    }

    theme->m_nTextHeight = 16;
    theme->m_nFixedControlHeight = 0;
    TestControl c = Make(qxpControlButton, "Save As", qxpButtonIconAndCaptionBelow, TRUE);
    int cw = max((int)Regular("Save").cx, (int)Regular("As").cx);
    // R = 22, S = 42, band 27: icon height (32) + 34.
    EXPECT_EQ(CSize(max(42, cw + 5), 32 + 34), Measure(c));
    c.strCaption = "Properties of the Document";
    CString a, b;
    // The expected width uses SplitCaption itself, so it follows whichever two lines the painter
    // chooses for this caption.
    CQXPThemePainter::SplitCaption(c.strCaption, a, b);
    int cw2 = max((int)Regular(a).cx, (int)Regular(b).cx);
    EXPECT_EQ(CSize(max(42, cw2 + 5), 66), Measure(c));

    // The caption is still the long one; a fixed control height of 10 makes the whole button 30
    // high.
    theme->m_nFixedControlHeight = 10;
    EXPECT_EQ(30, Measure(c).cy) << "three times the fixed control height";

    theme->m_nFixedControlHeight = 0;
    theme->m_nTextHeight = 30; // R = 30, S = 57
    c.strCaption = "Go";
    // A short caption such as "Go" is narrower than the floor, so the width is the floor of 57 for
    // text height 30.
    EXPECT_EQ(57, Measure(c).cx);

    // Vertical bars: the band runs along the left side.
    theme->m_nTextHeight = 16;
    // On a left bar the 66 becomes the width, and the height is the wider vertical line plus 6,
    // with a floor of 42.
    bar.nPosition = qxpBarLeft;
    TestControl v = Make(qxpControlButton, "Save As", qxpButtonIconAndCaptionBelow, TRUE);
    int vw = max((int)Vertical("Save").cx, (int)Vertical("As").cx);
    EXPECT_EQ(CSize(66, max(42, vw + 6)), Measure(v));
}

// DrawControlText2Lines, called to measure, reports 24 across the lines whatever font the DC
// holds. With the vertical flag set, that 24 appears as cx.
TEST_F(LayoutTest, TwoLineCaptionsAreAlways24High)
{
    TestControl c = Make(qxpControlButton, "Save All Files", qxpButtonIconAndCaptionBelow, TRUE);
    CSize sz = theme->DrawControlText2Lines(mem.dc(), &c, CRect(), FALSE, FALSE, FALSE);
    EXPECT_EQ(24, sz.cy);
    CFont big;
    big.CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    // The 40-pixel font is selected into the DC, and the width check below shows the measurement
    // follows the DC's font.
    HGDIOBJ hOld = ::SelectObject(mem.dc()->GetSafeHdc(), big.GetSafeHandle());
    CSize szBig = theme->DrawControlText2Lines(mem.dc(), &c, CRect(), FALSE, FALSE, TRUE);
    ::SelectObject(mem.dc()->GetSafeHdc(), hOld);
    EXPECT_EQ(24, szBig.cy);
    CSize w1 = TextExtent((HFONT)big.GetSafeHandle(), "Save All");
    CSize w2 = TextExtent((HFONT)big.GetSafeHandle(), "Files");
    // "Save All Files" is expected to split into "Save All" and "Files", and the arrow adds 8 to
    // the second line only. If the lines measured 150 and 95, the width is max(150, 103) = 150.
    EXPECT_EQ(max((int)w1.cx, (int)w2.cx + 8), szBig.cx) << "the arrow widens the second line by 8";
    CSize szVert = theme->DrawControlText2Lines(mem.dc(), &c, CRect(), FALSE, TRUE, FALSE);
    EXPECT_EQ(24, szVert.cx);
}

// For each icon-title cell height, an edit is cell plus 7 high. A combo is the same but at least
// 20, so cells 10, 11 and 13 all give 20. Its button width is read from the layout after
// measuring.
TEST_F(LayoutTest, EditAndComboHeightsButtonsAndLabels)
{
    // Icon-title fonts of chosen cell heights.
    struct Row {
        int nCell;
        int nEdit, nCombo, nButton;
    };
    const Row rows[] = {{10, 17, 20, 15}, {11, 18, 20, 15}, {13, 20, 20, 15}, {16, 23, 23, 16}, {20, 27, 27, 18}, {30, 37, 37, 25}};
    for (const Row& r : rows) {
        // ASSERT ends the test if no installed font has the needed cell, so later rows never run
        // with the wrong font.
        ASSERT_TRUE(CreateFontWithCell(theme->m_fontIcon, r.nCell)) << r.nCell;
        ASSERT_EQ(r.nCell, TextExtent((HFONT)theme->m_fontIcon.GetSafeHandle(), " ").cy);
        TestControl edit = Make(qxpControlEdit, "", qxpButtonAutomatic, FALSE, FALSE);
        edit.nWidth = 120;
        EXPECT_EQ(CSize(120, r.nEdit), Measure(edit)) << r.nCell;
        TestControl combo = Make(qxpControlComboBox, "", qxpButtonAutomatic, FALSE, FALSE);
        combo.nWidth = 150;
        EXPECT_EQ(CSize(150, r.nCombo), Measure(combo)) << r.nCell;
        // layout.nButtonWidth is filled in as a side effect of measuring.
        EXPECT_EQ(r.nButton, combo.layout.nButtonWidth) << r.nCell;
    }
    // A fixed control height overrides the font-based height. The button width then follows
    // MulDiv(25, 9, 14) + 1: 225 / 14 rounds to 16, giving 17.
    theme->m_nFixedControlHeight = 25;
    TestControl fixed = Make(qxpControlComboBox, "Find", qxpButtonAutomatic, FALSE, TRUE);
    EXPECT_EQ(25, Measure(fixed).cy);
    EXPECT_EQ(MulDiv(25, 9, 14) + 1, fixed.layout.nButtonWidth);
}

// The label width is 16 + 4 + the caption width + 5 when an icon is present; a caption 25 wide
// gives 50. The control keeps the fixed width of 160 as its total.
TEST_F(LayoutTest, EditLabelWidthAndTheLayoutChangedFlag)
{
    TestControl edit = Make(qxpControlEdit, "&Find:", qxpButtonAutomatic, TRUE, TRUE);
    edit.nWidth = 160;
    CSize sz = Measure(edit);
    int w = Regular("Find:").cx;
    EXPECT_EQ(160, sz.cx);
    EXPECT_EQ(16 + 4 + w + 5, edit.layout.nLabelWidth);
    EXPECT_GE(sz.cy, 22) << "an icon raises the height to the button height";
    // Measuring sets bLayoutChanged when the label or button values change.
    EXPECT_TRUE(edit.layout.bLayoutChanged);

    // The flag is cleared by hand. Measuring again with the same inputs leaves it FALSE, so
    // measuring only ever sets it.
    edit.layout.bLayoutChanged = FALSE;
    Measure(edit);
    EXPECT_FALSE(edit.layout.bLayoutChanged) << "unchanged values leave the flag alone";

    edit.bCaptionVisible = FALSE;
    Measure(edit);
    // With the caption hidden the label width falls to 20, and the change sets the flag again.
    EXPECT_EQ(20, edit.layout.nLabelWidth);
    EXPECT_TRUE(edit.layout.bLayoutChanged);

    // On popups the label starts after the icon column and the margin.
    TestBar popup;
    // On a popup the label is offset by the split drop-down width, and the same width is added to
    // the fixed 100 of the whole item.
    popup.nType = qxpBarTypePopup;
    popup.nPosition = qxpBarPopup;
    TestControl menuEdit(&popup, qxpControlEdit, "Find:");
    menuEdit.nWidth = 100;
    CSize szMenu = Measure(menuEdit);
    int nColumn = theme->GetSplitDropDownWidth(&popup);
    EXPECT_EQ(nColumn + 4 + w + 5, menuEdit.layout.nLabelWidth);
    EXPECT_EQ(nColumn + 100, szMenu.cx);
}

// A popup button measures 4 + icon column + caption + shortcut + 32 wide and is as high as the
// column. With column 24 x 22, caption 40 and shortcut 35, that is 135 x 22.
TEST_F(LayoutTest, PopupItemsMeasureMarginColumnCaptionAndShortcut)
{
    TestBar popup;
    popup.nType = qxpBarTypePopup;
    popup.nPosition = qxpBarPopup;
    CSize column = theme->GetPopupIconColumnSize(CSize(16, 16));
    CSize t = Regular("Open...");
    CSize s = Regular("Ctrl+O");

    TestControl item(&popup, qxpControlButton, "&Open...");
    item.strShortcut = "Ctrl+O";
    EXPECT_EQ(CSize(4 + column.cx + t.cx + s.cx + 32, column.cy), Measure(item));

    TestControl sub(&popup, qxpControlPopup, "&Open...");
    sub.strShortcut = "Ctrl+O";
    // A popup-type control ignores strShortcut, so its width has no shortcut term.
    EXPECT_EQ(CSize(4 + column.cx + t.cx + 32, column.cy), Measure(sub)) << "only buttons show shortcuts";

    item.nWidth = 250;
    item.nHeight = 30;
    // Fixed sizes replace both axes of a popup item, as on toolbars.
    EXPECT_EQ(CSize(250, 30), Measure(item));

    TestControl label(&popup, qxpControlLabel, "Open...");
    EXPECT_EQ(4 + column.cx + t.cx + 32, Measure(label).cx);
    theme->m_bLabelIconColumn = FALSE;
    // The theme flag is read at each measure, so the same label control drops the column once it
    // is cleared.
    EXPECT_EQ(4 + t.cx + 32, Measure(label).cx) << "labels may give up the icon column";

    popup.bDoubleColumn = TRUE;
    TestControl wide(&popup, qxpControlButton, "Open...");
    // A double-column popup reserves the icon column twice.
    EXPECT_EQ(4 + 2 * column.cx + t.cx + 32, Measure(wide).cx);

    // Office XP uses a wider margin.
    ThemeHolder office(qxpThemeOfficeXP);
    popup.bDoubleColumn = FALSE;
    TestControl officeItem(&popup, qxpControlButton, "Open...");
    CSize officeColumn = office->GetPopupIconColumnSize(CSize(16, 16));
    CSize ot = TextExtent((HFONT)office->m_fontRegular.GetSafeHandle(), "Open...");
    EXPECT_EQ(CSize(8 + officeColumn.cx + ot.cx + 32, officeColumn.cy), office->DrawControl(mem.dc(), &officeItem, FALSE));
}

// With a description, the width is the larger of two rules: the plain item rule, or half the
// description's width plus the margin, column and 32. For wd = 300, column 22 and caption 50, that
// is max(208, 108) = 208.
TEST_F(LayoutTest, TwoPartPopupItemsWithDescriptions)
{
    TestBar popup;
    popup.nType = qxpBarTypePopup;
    popup.nPosition = qxpBarPopup;
    CSize column = theme->GetPopupIconColumnSize(CSize(16, 16));
    TestControl item(&popup, qxpControlButton, "Compare");
    item.nStyle = qxpButtonCaptionAndDescription;
    item.strDescription = "Compare two files and show the differences side by side";
    CSize sz = Measure(item);
    int wd = Regular(item.strDescription).cx;
    int rule5 = 4 + column.cx + Regular("Compare").cx + 32;
    EXPECT_EQ(max(4 + wd / 2 + column.cx + 32, rule5), sz.cx);
    // The height exceeds the caption band of text height plus 10, plus 39 more.
    EXPECT_GT(sz.cy, theme->GetTextHeight() + 10 + 39) << "caption band, description lines and padding";
    item.strDescription.Empty();
    // Emptying the description makes the item measure exactly like a plain popup button.
    EXPECT_EQ(CSize(rule5, column.cy), Measure(item)) << "without a description a plain item";
}

// Split command rectangles for the control rectangle (10, 10, 100, 50): on a popup the right edge
// moves in by 20, and on a top toolbar by 12. With the caption below, a band of 27 is taken from
// the bottom on a top bar and from the left on a left bar; 27 is the band the table lists for text
// height 16 without a fixed height.
TEST_F(LayoutTest, SplitCommandRectangles)
{
    theme->m_nTextHeight = 16;
    TestBar popup;
    popup.nType = qxpBarTypePopup;
    popup.nPosition = qxpBarPopup;
    struct Row {
        TestBar* pBar;
        int nPosition;
        int nStyle;
        CRect expected;
    };
    const Row rows[] = {
        {&popup, qxpBarPopup, qxpButtonAutomatic, CRect(10, 10, 80, 50)},
        {&bar, qxpBarTop, qxpButtonAutomatic, CRect(10, 10, 88, 50)},
        {&bar, qxpBarTop, qxpButtonIconAndCaptionBelow, CRect(10, 10, 100, 23)},
        {&bar, qxpBarLeft, qxpButtonIconAndCaptionBelow, CRect(37, 10, 100, 50)},
    };
    for (const Row& r : rows) {
        // The rows share two bars, so each row sets its bar's position before building its
        // control.
        r.pBar->nPosition = r.nPosition;
        TestControl c(r.pBar, qxpControlSplitButtonPopup, "Undo");
        c.nStyle = r.nStyle;
        c.rc = CRect(10, 10, 100, 50);
        EXPECT_EQ(r.expected, theme->GetSplitCommandRect(&c)) << r.nPosition << " " << r.nStyle;
    }
}

// --- drawing -----------------------------------------------------------------

TEST_F(LayoutTest, IconPlacementFollowsTypeCaptionAndBar)
{
    // For each layout the test draws the control and looks for the red icon. Centring a 16 x 16
    // icon in a 30 x 30 rectangle puts it at (30 - 16) / 2 = 7 on both axes.
    const COLORREF red = RGB(255, 0, 0);
    struct Row {
        const char* name;
        int nPosition, nType, nStyle;
        BOOL bCaption;
        CRect rc;
        CPoint icon; // where the 16 x 16 icon's top-left lands
    };
    const Row rows[] = {
        {"hidden caption: centred", qxpBarTop, qxpControlButton, qxpButtonAutomatic, FALSE, CRect(0, 0, 30, 30),
         CPoint(7, 7)},
        {"caption: left + 3", qxpBarTop, qxpControlButton, qxpButtonIconAndCaption, TRUE, CRect(0, 0, 80, 30),
         CPoint(3, 7)},
        {"vertical: top + 3", qxpBarLeft, qxpControlButton, qxpButtonIconAndCaption, TRUE, CRect(0, 0, 30, 80),
         CPoint(7, 3)},
        {"vertical icon popup: left + 3", qxpBarLeft, qxpControlPopup, qxpButtonIcon, FALSE, CRect(0, 0, 30, 40),
         CPoint(3, 3)},
        {"split: left + 3", qxpBarTop, qxpControlSplitButtonPopup, qxpButtonIcon, FALSE, CRect(0, 0, 40, 30),
         CPoint(3, 7)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row gets a fresh DC filled with the button face colour, so no pixels carry over
        // from an earlier row.
        MemoryDC out(100, 100, theme->GetColor(COLOR_BTNFACE));
        bar.nPosition = r.nPosition;
        TestControl c = Make(r.nType, "Open", r.nStyle, TRUE, r.bCaption);
        c.rc = r.rc;
        theme->DrawControl(out.dc(), &c, TRUE);
        // The icon is red inside its two-pixel transparent border.
        EXPECT_EQ(red, out.Pixel(r.icon.x + 2, r.icon.y + 2));
        EXPECT_EQ(red, out.Pixel(r.icon.x + 13, r.icon.y + 13));
        EXPECT_NE(red, out.Pixel(r.icon.x + 1, r.icon.y + 2));
        EXPECT_NE(red, out.Pixel(r.icon.x + 14, r.icon.y + 13));
    }
}

// The check box is drawn once for each of the two nSelected values. Its mark is expected as a 13 x
// 13 box from (3, 4) to (15, 16) in the border colour, using the hot border colour when nSelected
// is non-zero, with white left of it.
TEST_F(LayoutTest, CheckBoxMarkSitsLeftAndCentredWithAFocusRectangleFromTheKeyboard)
{
    ThemeHolder office(qxpThemeOfficeXP);
    COLORREF border = office->GetColor(qxColorControlBorder);
    for (int nSelected : {0, 2}) {
        MemoryDC out(100, 30, RGB(255, 255, 255));
        TestControl c(&bar, qxpControlCheckBox, "Wrap");
        c.nStyle = qxpButtonCaption;
        c.rc = CRect(0, 0, 80, 22);
        c.nSelected = nSelected;
        office->DrawControl(out.dc(), &c, TRUE);
        // The mark: 13 x 13 at (3, 4).
        COLORREF expectedBorder = nSelected ? office->GetColor(qxColorHotBorder) : border;
        EXPECT_EQ(expectedBorder, out.Pixel(3, 4)) << nSelected;
        EXPECT_EQ(expectedBorder, out.Pixel(15, 16)) << nSelected;
        EXPECT_EQ(RGB(255, 255, 255), out.Pixel(2, 4));
        // The focus rectangle runs along the caption area's top edge.
        int nDotted = 0;
        for (int x = 21; x < 79; ++x)
            if (out.Pixel(x, 0) != RGB(255, 255, 255))
                ++nDotted;
        if (nSelected) {
            EXPECT_GT(nDotted, 10);
        } else {
            EXPECT_EQ(0, nDotted);
        }
    }
}

// A disabled caption is drawn, and button-highlight pixels are counted. Windows 2000 must give
// more than 5, from its emboss, and Office XP none at all.
TEST_F(LayoutTest, DisabledCaptionsAreEmbossedOnlyWhereTheThemeSaysSo)
{
    ThemeHolder office(qxpThemeOfficeXP);
    struct Row {
        CQXPThemePainter* p;
        bool bEmbossed;
    };
    const Row rows[] = {{theme.p, true}, {office.p, false}};
    for (const Row& r : rows) {
        MemoryDC out(120, 30, r.p->GetColor(COLOR_BTNFACE));
        TestControl c(&bar, qxpControlButton, "Disabled");
        c.nStyle = qxpButtonCaption;
        c.nEnabled = 0;
        c.rc = CRect(0, 0, 100, 22);
        r.p->DrawControl(out.dc(), &c, TRUE);
        int nHighlight = out.Count(CRect(0, 0, 120, 30), r.p->GetColor(COLOR_BTNHIGHLIGHT));
        if (r.bEmbossed) {
            EXPECT_GT(nHighlight, 5) << r.p->GetCurrentTheme();
        } else {
            EXPECT_EQ(0, nHighlight) << r.p->GetCurrentTheme();
        }
    }
}

// The image is drawn at (10, 10) with every flag FALSE. The red area, at 12 to 23 inside the
// two-pixel border, comes out in the shadow colour, and a highlight copy shifted one pixel down
// and right shows at (24, 24). No red remains anywhere.
TEST_F(LayoutTest, DisabledIconsAreEmbossedInWindows2000)
{
    MemoryDC out(40, 40, theme->GetColor(COLOR_BTNFACE));
    theme->DrawImage(out.dc(), CPoint(10, 10), CSize(16, 16), pImage, FALSE, FALSE, FALSE, FALSE, FALSE);
    EXPECT_EQ(theme->GetColor(COLOR_BTNSHADOW), out.Pixel(12, 12)) << "the shape in the shadow colour";
    EXPECT_EQ(theme->GetColor(COLOR_BTNHIGHLIGHT), out.Pixel(24, 24)) << "its highlight one pixel down and right";
    EXPECT_EQ(theme->GetColor(COLOR_BTNFACE), out.Pixel(11, 11));
    EXPECT_EQ(0, out.Count(CRect(0, 0, 40, 40), RGB(255, 0, 0)));
}

// A picture like "Select All": a light square with a dark frame and two
// dark lines, a transparent pixel all around; as an alpha bitmap or an icon.
COLORREF SelectAllPixel(int x, int y, bool* pOpaque)
{
    *pOpaque = x > 0 && y > 0 && x < 15 && y < 15;
    // The frame sits on columns and rows 2 and 13. Opaque pixels outside it, on ring 1 and ring
    // 14, are white.
    if (x == 2 || x == 13 || y == 2 || y == 13)
        return RGB(0x20, 0x50, 0xB0);
    // The two dark lines run along rows 5 and 8, from column 4 to 11.
    if ((y == 5 || y == 8) && x >= 4 && x <= 11)
        return RGB(0x50, 0x50, 0x50);
    return x > 2 && x < 13 && y > 2 && y < 13 ? RGB(0xC8, 0xE0, 0xF8) : RGB(255, 255, 255);
}

// Builds a 16 x 16 picture from a pixel function, either as a 32-bit alpha bitmap or as an icon
// with a mask, so both kinds can be tested with one shape.
CQXPIconImage* MakePictureImage(UINT nID, bool bAlpha, COLORREF (*pixel)(int, int, bool*))
{
    CQXPIconHandle handle;
    if (bAlpha) {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 16;
        // A negative height makes the DIB top-down, so row y of the function is row y of bits.
        bmi.bmiHeader.biHeight = -16;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        DWORD* bits = NULL;
        HBITMAP hbm = ::CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, (void**)&bits, NULL, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                bool bOpaque = false;
                COLORREF c = pixel(x, y, &bOpaque);
                // Each DWORD is written as 0xAARRGGBB, with full alpha for opaque pixels.
                // Transparent pixels are all zero, so the colour never needs scaling by alpha.
                bits[y * 16 + x] = bOpaque ? 0xFF000000 | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c) : 0;
            }
        handle.SetBitmap(hbm);
    } else {
        HDC hdcScreen = ::GetDC(NULL);
        HBITMAP hColor = ::CreateCompatibleBitmap(hdcScreen, 16, 16);
        HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, NULL);
        HDC hdc = ::CreateCompatibleDC(hdcScreen);
        // The first pass paints the colour bitmap, with black where transparent. The second paints
        // the mask: black where opaque and white where transparent, which is how an icon mask
        // marks the pixels the screen shows through.
        for (int pass = 0; pass < 2; ++pass) {
            ::SelectObject(hdc, pass == 0 ? hColor : hMask);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    bool bOpaque = false;
                    COLORREF c = pixel(x, y, &bOpaque);
                    ::SetPixel(hdc, x, y, pass == 0 ? (bOpaque ? c : 0) : (bOpaque ? 0 : RGB(255, 255, 255)));
                }
        }
        ::DeleteDC(hdc);
        ::ReleaseDC(NULL, hdcScreen);
        // TRUE makes an icon rather than a cursor. CreateIconIndirect copies both bitmaps, which
        // is why they are deleted right after.
        ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
        handle.SetIcon(::CreateIconIndirect(&ii));
        ::DeleteObject(hColor);
        ::DeleteObject(hMask);
    }
    // The image takes the handle as its normal icon; the caller owns the returned reference and
    // releases it.
    CQXPIconImage* pImage = new CQXPIconImage(nID, 16, 16);
    pImage->SetNormalIcon(handle);
    return pImage;
}

// A disabled command shows its picture's shape: the dark frame and lines,
// not a block where the light fill was; a picture with nothing opaque, or
// none at all, shows nothing, enabled or not.
TEST_F(LayoutTest, DisabledPicturesShowTheirShapeAndMissingOnesNothing)
{
    ThemeHolder office(qxpThemeOfficeXP);
    for (CQXPThemePainter* p : {theme.p, office.p}) {
        const bool bClassic = p == theme.p;
        // Windows 2000 draws the shape in the button shadow colour and Office XP in its own
        // disabled-icon colour.
        const COLORREF back = p->GetColor(COLOR_BTNFACE), shape = p->GetColor(bClassic ? COLOR_BTNSHADOW : qxColorDisabledIcon);
        for (bool bAlpha : {true, false}) {
            std::string what = std::string(bClassic ? "Windows 2000" : "Office XP") + (bAlpha ? ", alpha" : ", icon");
            CQXPIconImage* pPicture = MakePictureImage(2001, bAlpha, SelectAllPixel);
            MemoryDC out(40, 40, back);
            p->DrawImage(out.dc(), CPoint(10, 10), CSize(16, 16), pPicture, FALSE, FALSE, FALSE, FALSE, FALSE);
            EXPECT_EQ(shape, out.Pixel(12, 12)) << what << ": the frame";
            EXPECT_EQ(shape, out.Pixel(17, 15)) << what << ": a line";
            EXPECT_EQ(back, out.Pixel(17, 17)) << what << ": the light fill is not shape";
            EXPECT_EQ(back, out.Pixel(20, 21)) << what;
            EXPECT_EQ(back, out.Pixel(10, 10)) << what << ": the transparent edge";
            // Fewer than 128 shape pixels, half the picture, rules out filling every opaque pixel.
            EXPECT_LT(out.Count(CRect(10, 10, 26, 26), shape), 16 * 16 / 2) << what << ": no block";
            // The light fill colour must not appear anywhere; a disabled picture keeps none of its
            // colours.
            EXPECT_EQ(0, out.Count(CRect(0, 0, 40, 40), RGB(0xC8, 0xE0, 0xF8))) << what << ": no colour";
            pPicture->InternalRelease();

            // Nothing opaque in the picture.
            CQXPIconImage* pBlank = MakePictureImage(2002, bAlpha, [](int, int, bool* pOpaque) {
                *pOpaque = false;
                return RGB(0, 0, 0);
            });
            // This image never gets an icon, which covers drawing an image with nothing set.
            CQXPIconImage* pNone = new CQXPIconImage(2003, 16, 16);
            for (CQXPIconImage* pMissing : {pBlank, pNone})
                for (BOOL bEnabled : {TRUE, FALSE}) {
                    MemoryDC blank(40, 40, back);
                    p->DrawImage(blank.dc(), CPoint(10, 10), CSize(16, 16), pMissing, FALSE, FALSE, bEnabled, FALSE,
                                 FALSE);
                    // All 1600 pixels must keep the background, whether the image is enabled or
                    // not.
                    EXPECT_EQ(40 * 40, blank.Count(CRect(0, 0, 40, 40), back))
                        << what << (pMissing == pNone ? ": no picture" : ": a blank picture")
                        << (bEnabled ? ", enabled" : ", disabled");
                }
            pBlank->InternalRelease();
            pNone->InternalRelease();
        }
    }
}

// A hot Office XP icon is drawn one pixel up and left, so red appears at (11, 11), inside the
// usual transparent border. A colour that is neither red nor white at (24, 24) is its shadow,
// offset down and right.
TEST_F(LayoutTest, OfficeXPHotIconsCastAShadow)
{
    ThemeHolder office(qxpThemeOfficeXP);
    MemoryDC out(40, 40, RGB(255, 255, 255));
    office->DrawImage(out.dc(), CPoint(10, 10), CSize(16, 16), pImage, TRUE, FALSE, TRUE, FALSE, FALSE);
    EXPECT_EQ(RGB(255, 0, 0), out.Pixel(11, 11)) << "the hot icon one pixel up and left";
    EXPECT_EQ(RGB(255, 0, 0), out.Pixel(22, 22));
    COLORREF shadow = out.Pixel(24, 24);
    EXPECT_NE(RGB(255, 0, 0), shadow);
    EXPECT_NE(RGB(255, 255, 255), shadow) << "the shadow one pixel down and right";
}

// The box of the pixels where two pictures of the same size differ, and the
// rows of it that a range of its columns reach; empty when none differ.
CRect DifferenceBox(MemoryDC& a, MemoryDC& b, const CRect& area, int xFrom = INT_MIN, int xTo = INT_MAX)
{
    // The box starts empty. The first differing pixel becomes the box, and each later one grows
    // it.
    CRect box(0, 0, 0, 0);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = max(area.left, xFrom); x < min(area.right, xTo); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                if (box.IsRectEmpty())
                    box = CRect(x, y, x + 1, y + 1);
                box.UnionRect(box, CRect(x, y, x + 1, y + 1));
            }
    return box;
}

// An 80-letter caption with access key "1" is drawn in a 240-wide popup item for every theme, with
// and without a shortcut. Then pixel differences between renders show where the caption, underline
// and shortcut landed.
TEST_F(LayoutTest, PopupCaptionsTooLongForTheItemEndWithAnEllipsis)
{
    // A window list entry with a long path, in a popup capped narrower than
    // it: the caption ends with "..." before the shortcut (or the arrow's
    // room), keeps its access-key underline, and the shortcut stays at the
    // right; in every theme.
    const int themes[] = {qxpThemeWindows2000, qxpThemeWindowsXP, qxpThemeWhidbey, qxpThemeOfficeXP,
                          qxpThemeOffice2003};
    const char* const shortcuts[] = {"", "Ctrl+F6"};
    CString strLong = "&1 ";
    for (int i = 0; i < 80; ++i)
        strLong += "H";
    // Mid(1) drops the "&", giving the same text without an access key; the only pixel difference
    // left is the underline.
    CString strPlain = strLong.Mid(1);
    TestBar popup;
    popup.nType = qxpBarTypePopup;
    popup.nPosition = qxpBarPopup;
    const CRect rc(0, 2, 240, 24);
    const CRect area(0, 0, 260, 26);

    for (int nTheme : themes)
        for (const char* shortcut : shortcuts) {
            ThemeHolder p(nTheme);
            std::string what = "theme " + std::to_string(p->GetCurrentTheme()) + (*shortcut ? ", with a shortcut" : "");
            COLORREF back = p->GetColor(COLOR_BTNFACE);
            HFONT hFont = (HFONT)p->m_fontRegular.GetSafeHandle();
            int nShortcut = *shortcut ? TextExtent(hFont, shortcut).cx : 0;
            auto Draw = [&](MemoryDC& out, const CString& caption, const char* keys) {
                TestControl c(&popup, qxpControlButton, caption);
                c.strShortcut = keys;
                c.rc = rc;
                p->DrawControl(out.dc(), &c, TRUE);
            };
            // The four renders are: the full item; no caption; caption without access key; and
            // neither caption nor shortcut. Comparing pairs isolates each part.
            MemoryDC whole(260, 26, back), noCaption(260, 26, back), plain(260, 26, back), bare(260, 26, back);
            Draw(whole, strLong, shortcut);
            Draw(noCaption, "", shortcut);
            Draw(plain, strPlain, shortcut);
            Draw(bare, "", "");

            CRect text = DifferenceBox(whole, noCaption, area);
            ASSERT_FALSE(text.IsRectEmpty()) << what;
            // The caption must end before rc.right - 19, and before the shortcut plus 13 when
            // there is one. With a shortcut 45 wide, that is 240 - 19 - 58 = 163.
            int nRoom = rc.right - 19 - (nShortcut ? nShortcut + 13 : 0);
            EXPECT_LE(text.right, nRoom) << what << ": the caption stops short of the shortcut and the arrow";
            // Leaving less than the width of "HH..." unused shows the text was cut at the last
            // letter that fits, not early.
            EXPECT_GT(text.right, nRoom - TextExtent(hFont, "HH...").cx) << what << ": and fills its room";

            // The last columns hold the dots of the ellipsis, low on the
            // line, where a cut letter "H" would stand the full height.
            int nDots = TextExtent(hFont, "...").cx;
            // The tail holds the last nDots - 1 columns of the caption, and letters holds its
            // first 40 columns. Their heights are compared to tell dots from the letter H.
            CRect tail = DifferenceBox(whole, noCaption, area, text.right - nDots + 1, text.right);
            CRect letters = DifferenceBox(whole, noCaption, area, text.left, text.left + 40);
            ASSERT_FALSE(tail.IsRectEmpty()) << what;
            EXPECT_LE(tail.Height() * 3, letters.Height()) << what << ": dots, not a cut letter";
            EXPECT_GE(tail.top, letters.top + letters.Height() / 2) << what << ": dots sit low";

            // The access key "1" is underlined: the only difference from the
            // caption without it lies under the first letter.
            CRect underline = DifferenceBox(whole, plain, area);
            EXPECT_FALSE(underline.IsRectEmpty()) << what << ": the access key is underlined";
            // The underline must end within one pixel of the first character's width.
            EXPECT_LE(underline.right, text.left + TextExtent(hFont, "1").cx + 1) << what;

            if (*shortcut) {
                // With the caption absent on both sides, the difference is the shortcut alone; its
                // right edge must lie within 3 pixels left of rc.right - 19.
                CRect keys = DifferenceBox(noCaption, bare, area);
                ASSERT_FALSE(keys.IsRectEmpty()) << what;
                EXPECT_LE(keys.right, rc.right - 19) << what << ": the shortcut at the right";
                EXPECT_GE(keys.right, rc.right - 19 - 3) << what;
                EXPECT_GE(keys.left, text.right) << what << ": the caption does not run into the shortcut";
            }

            // An item as wide as it measures shows its whole caption.
            CString strShort = "&1 HHHHHHHHHH";
            TestControl item(&popup, qxpControlButton, strShort);
            item.strShortcut = shortcut;
            // The short caption is measured first, then drawn in exactly the measured size. The
            // extra 20 pixels of DC width leave room to see any overflow.
            CSize sz = p->DrawControl(mem.dc(), &item, FALSE);
            MemoryDC fits(sz.cx + 20, 26, back), fitsBare(sz.cx + 20, 26, back);
            for (MemoryDC* out : {&fits, &fitsBare}) {
                TestControl c(&popup, qxpControlButton, out == &fits ? strShort : CString());
                c.strShortcut = shortcut;
                c.rc = CRect(0, 2, sz.cx, 2 + sz.cy);
                p->DrawControl(out->dc(), &c, TRUE);
            }
            CRect shown = DifferenceBox(fits, fitsBare, CRect(0, 0, sz.cx + 20, 26));
            CRect shownTail = DifferenceBox(fits, fitsBare, CRect(0, 0, sz.cx + 20, 26), shown.right - 3, shown.right);
            // In the last 3 columns, a whole H stands more than half the caption's height, where
            // dots would not.
            EXPECT_GT(shownTail.Height() * 2, shown.Height()) << what << ": no ellipsis when it fits, the last H stands whole";
            EXPECT_LE(shown.right, sz.cx - 19 - (nShortcut ? nShortcut + 13 : 0)) << what;
        }
}

// The same ellipsis checks apply to a bold caption over a description, with a 90-high item and a
// caption band of text height plus 10.
TEST_F(LayoutTest, TwoPartCaptionsTooLongForTheItemEndWithAnEllipsis)
{
    // A bold caption over a description, in a popup narrower than the
    // caption: it ends with "..." in its own bold font, short of the
    // shortcut (or the arrow's room); the description is drawn as before.
    const int themes[] = {qxpThemeWindows2000, qxpThemeWindowsXP, qxpThemeWhidbey, qxpThemeOfficeXP,
                          qxpThemeOffice2003};
    const char* const shortcuts[] = {"", "Ctrl+F6"};
    CString strLong = "&Compare ";
    for (int i = 0; i < 60; ++i)
        strLong += "H";
    TestBar popup;
    popup.nType = qxpBarTypePopup;
    popup.nPosition = qxpBarPopup;
    const CRect rc(0, 2, 240, 90);
    const CRect area(0, 0, 260, 92);

    for (int nTheme : themes)
        for (const char* shortcut : shortcuts) {
            ThemeHolder p(nTheme);
            std::string what = "theme " + std::to_string(p->GetCurrentTheme()) + (*shortcut ? ", with a shortcut" : "");
            COLORREF back = p->GetColor(COLOR_BTNFACE);
            HFONT hBold = (HFONT)p->m_fontRegularBold.GetSafeHandle();
            int nShortcut = *shortcut ? TextExtent((HFONT)p->m_fontRegular.GetSafeHandle(), shortcut).cx : 0;
            const int nBand = p->GetTextHeight() + 10;
            auto Draw = [&](MemoryDC& out, const CString& caption, const char* description) {
                TestControl c(&popup, qxpControlButton, caption);
                c.nStyle = qxpButtonCaptionAndDescription;
                c.strDescription = description;
                c.strShortcut = shortcut;
                c.rc = rc;
                p->DrawControl(out.dc(), &c, TRUE);
            };
            const char* description = "Compare two files";
            MemoryDC whole(260, 92, back), noCaption(260, 92, back), other(260, 92, back);
            Draw(whole, strLong, description);
            Draw(noCaption, "", description);
            Draw(other, strLong, "Compare two other files");

            CRect text = DifferenceBox(whole, noCaption, area);
            ASSERT_FALSE(text.IsRectEmpty()) << what;
            // Only the caption changes between these two renders, so every difference must stay
            // inside the band at the top of the item.
            EXPECT_LE(text.bottom, rc.top + nBand) << what << ": only the caption band differs";
            int nRoom = rc.right - 19 - (nShortcut ? nShortcut + 13 : 0);
            EXPECT_LE(text.right, nRoom) << what << ": the caption stops short of the shortcut and the arrow";
            EXPECT_GT(text.right, nRoom - TextExtent(hBold, "HH...").cx) << what << ": and fills its room";
            int nDots = TextExtent(hBold, "...").cx;
            CRect tail = DifferenceBox(whole, noCaption, area, text.right - nDots + 1, text.right);
            // The letters box starts after the bold width of "Compare ", so it measures H's rather
            // than lower-case letters.
            CRect letters = DifferenceBox(whole, noCaption, area, text.left + TextExtent(hBold, "Compare ").cx,
                                          text.left + TextExtent(hBold, "Compare ").cx + 40);
            ASSERT_FALSE(tail.IsRectEmpty()) << what;
            EXPECT_LE(tail.Height() * 3, letters.Height()) << what << ": dots, not a cut letter";
            EXPECT_GE(tail.top, letters.top + letters.Height() / 2) << what << ": dots sit low";

            // The description keeps its place under the caption band.
            CRect lines = DifferenceBox(whole, other, area);
            ASSERT_FALSE(lines.IsRectEmpty()) << what;
            EXPECT_GE(lines.top, rc.top + nBand - 2) << what;

            // Measured, the item has room for its whole bold caption.
            TestControl item(&popup, qxpControlButton, strLong);
            item.nStyle = qxpButtonCaptionAndDescription;
            item.strDescription = description;
            item.strShortcut = shortcut;
            CString strStripped = strLong.Mid(1);
            // The measured width, minus the bold caption, the shortcut and 32, must leave at least
            // an icon column. A width of 400 with caption 300 and shortcut 45 leaves 23 for the
            // column.
            int nColumn = p->DrawControl(mem.dc(), &item, FALSE).cx - TextExtent(hBold, strStripped).cx - nShortcut - 32;
            EXPECT_GE(nColumn, p->GetPopupIconColumnSize(CSize(16, 16)).cx) << what << ": the bold caption fits";
        }
}

} // namespace
