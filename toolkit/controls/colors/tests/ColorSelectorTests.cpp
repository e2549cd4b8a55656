// The colour selector on real windows: its three themes and how they draw
// a cell, its cells for each style, its keys, and the results it sends its
// listeners, recent colours included.
#include "ColorTestSupport.h"
#include "PaintTestSupport.h"

#include <qx/colorselector.h>
#include <qx/drawing.h>
#include <qx/fonts.h>

using namespace colortest;
using namespace painttest;

namespace {

// ---------------------------------------------------------------------------
// Themes.

TEST(ColorSelectorThemes, ColoursOfEachThemeId)
{
    FixedColors colors;
    ToolkitColorManager* m = ToolkitColorManager::Instance();
    CQXColorSelectorCtrlThemeFactory factory;
    // Each row gives, per theme id, the colour index the manager is asked for on each member; -1
    // marks a member the theme must leave as QX_COLOR_NONE.
    const struct {
        int id;
        int light, shadow, back, pressed, hot, checked, text;
    } rows[] = {
        {0, COLOR_3DHILIGHT, COLOR_3DSHADOW, COLOR_3DFACE, -1, -1, -1, COLOR_BTNTEXT},
        {1, 32, 32, 41, 33, 31, 36, COLOR_BTNTEXT},
        {2, 32, 32, 41, 33, 31, 36, COLOR_BTNTEXT},
        {7, COLOR_3DHILIGHT, COLOR_3DSHADOW, COLOR_3DFACE, -1, -1, -1, COLOR_BTNTEXT},
    };
    // Expected values come from the manager at run time, not from fixed RGB values, so the rows
    // hold whatever scheme the FixedColors fixture installs; a negative index short-circuits to
    // QX_COLOR_NONE without a lookup.
    auto colour = [&](int n) { return n < 0 ? QX_COLOR_NONE : m->GetColor(n); };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        // The dynamic_cast yields null both when the factory returns nothing and when it returns
        // another theme type, and ASSERT_TRUE then ends the whole test, so later rows are not
        // checked.
        std::unique_ptr<CColorSelectorTheme> t(dynamic_cast<CColorSelectorTheme*>(factory.CreateTheme(r.id)));
        ASSERT_TRUE(t);
        EXPECT_EQ(r.id, t->m_nTheme);
        EXPECT_EQ(colour(r.light), t->m_clrLight);
        EXPECT_EQ(colour(r.shadow), t->m_clrShadow);
        EXPECT_EQ(colour(r.back), t->m_clrBackground);
        EXPECT_EQ(colour(r.pressed), t->m_clrPressed);
        EXPECT_EQ(colour(r.hot), t->m_clrHot);
        EXPECT_EQ(colour(r.checked), t->m_clrChecked);
        EXPECT_EQ(colour(r.text), t->m_clrText);
    }
    // The custom theme takes the custom layer of numbers 30 to 62.
    ASSERT_TRUE(m->SetCustomColor(qxColorPressedFace, RGB(1, 2, 3)));
    // Both themes are built after SetCustomColor. The table lists index 33 for the pressed colour
    // of themes 1 and 2 alike, yet only theme 2 is expected to show the custom RGB(1, 2, 3).
    std::unique_ptr<CColorSelectorTheme> custom(dynamic_cast<CColorSelectorTheme*>(factory.CreateTheme(2)));
    std::unique_ptr<CColorSelectorTheme> flat(dynamic_cast<CColorSelectorTheme*>(factory.CreateTheme(1)));
    EXPECT_EQ(RGB(1, 2, 3), custom->m_clrPressed);
    EXPECT_NE(RGB(1, 2, 3), flat->m_clrPressed);
    // Puts the custom layer back to QX_COLOR_NONE so later tests see no override; it is not
    // reached when the ASSERT on SetCustomColor fails.
    m->SetCustomColor(qxColorPressedFace, QX_COLOR_NONE);
}

struct CellDrawing : ::testing::Test {
    FixedColors colors;
    CQXColorSelectorCtrlThemeFactory factory;
    std::unique_ptr<CColorSelectorTheme> Theme(int id)
    {
        return std::unique_ptr<CColorSelectorTheme>(dynamic_cast<CColorSelectorTheme*>(factory.CreateTheme(id)));
    }
    // The cell spans (2,2)-(20,20) with exclusive right and bottom edges, so its outer frame lies
    // on columns 2 and 19; the checks probe row 10, where column 3 is inside the frame and column
    // 10 is in the sample.
    static ColorCell ColourCell(COLORREF clr, BOOL bChecked = FALSE)
    {
        ColorCell c;
        c.rect.SetRect(2, 2, 20, 20);
        c.dwKind = ColorCell::kindColor;
        c.bFramed = TRUE;
        c.bSelected = bChecked;
        c.clr = clr;
        return c;
    }
};

TEST_F(CellDrawing, CheckedDefaultCellShowsTheHalftoneAroundItsSample)
{
    auto t = Theme(0);
    MemoryDC mem(24, 24, RGB(9, 9, 9));
    ColorCell c = ColourCell(RGB(255, 0, 0), TRUE);
    // The last two arguments are hot and pressed (see the hot-only case below); here both are
    // FALSE, so the sunken frame and halftone come from bSelected alone.
    t->DrawCell(&c, mem.dc(), FALSE, FALSE);
    // Sunken frame: shadow top-left, light bottom-right.
    EXPECT_EQ(t->m_clrShadow, mem.Pixel(2, 10));
    EXPECT_EQ(t->m_clrLight, mem.Pixel(19, 10));
    // Between frame and sample: a checker of two colours.
    EXPECT_NE(mem.Pixel(3, 10), mem.Pixel(3, 11));
    EXPECT_EQ(mem.Pixel(3, 10), mem.Pixel(4, 11));
    // The sample: framed in the shadow colour, filled with the colour.
    EXPECT_EQ(t->m_clrShadow, mem.Pixel(5, 10));
    EXPECT_EQ(RGB(255, 0, 0), mem.Pixel(10, 10));
}

TEST_F(CellDrawing, PressedHotCellIsSunkenAndFilled)
{
    for (int id : {0, 1}) {
        SCOPED_TRACE(id);
        auto t = Theme(id);
        MemoryDC mem(24, 24, RGB(9, 9, 9));
        ColorCell c = ColourCell(RGB(0, 0, 255));
        t->DrawCell(&c, mem.dc(), TRUE, TRUE);
        EXPECT_EQ(t->m_clrShadow, mem.Pixel(2, 10)) << "top-left in the shadow colour";
        EXPECT_EQ(t->m_clrLight, mem.Pixel(19, 10)) << "bottom-right in the light colour";
        // Theme 0 has no pressed colour (index -1 in the table), so column 3 keeps the memory DC's
        // RGB(9, 9, 9); theme 1 fills it with m_clrPressed.
        EXPECT_EQ(id == 0 ? RGB(9, 9, 9) : t->m_clrPressed, mem.Pixel(3, 10)) << "the pressed fill, when set";
        EXPECT_EQ(RGB(0, 0, 255), mem.Pixel(10, 10));
    }
    // Hot but not pressed: the flat theme's hot fill and a raised frame.
    auto flat = Theme(1);
    MemoryDC mem(24, 24, RGB(9, 9, 9));
    ColorCell c = ColourCell(RGB(0, 0, 255));
    // Hot TRUE, pressed FALSE.
    flat->DrawCell(&c, mem.dc(), TRUE, FALSE);
    EXPECT_EQ(flat->m_clrHot, mem.Pixel(3, 10));
}

TEST_F(CellDrawing, SentinelColoursLeaveTheSampleEmpty)
{
    auto t = Theme(0);
    // QX_COLOR_UNSET and QX_COLOR_NOFILL are not painted as colours: the sample's frame at column
    // 5 is still drawn, but its inside at column 10 keeps the background.
    for (COLORREF clr : {QX_COLOR_UNSET, QX_COLOR_NOFILL}) {
        MemoryDC mem(24, 24, RGB(9, 9, 9));
        ColorCell c = ColourCell(clr);
        t->DrawCell(&c, mem.dc(), FALSE, FALSE);
        EXPECT_EQ(t->m_clrShadow, mem.Pixel(5, 10)) << "the box is drawn";
        EXPECT_EQ(RGB(9, 9, 9), mem.Pixel(10, 10)) << "nothing in it";
    }
    // The automatic button with no default colour: an empty 12 x 11 box.
    MemoryDC mem(150, 24, RGB(9, 9, 9));
    // A top-button-sized cell, 144 by 23 like cell 0 of a real selector; dwKind keeps its default.
    // (7, 6) probes the box's frame and (11, 10) its inside.
    ColorCell top;
    top.rect.SetRect(0, 0, 144, 23);
    top.strText = "Automatic Color";
    top.clr = QX_COLOR_UNSET;
    t->DrawCell(&top, mem.dc(), FALSE, FALSE);
    EXPECT_EQ(t->m_clrShadow, mem.Pixel(7, 6));
    EXPECT_EQ(RGB(9, 9, 9), mem.Pixel(11, 10));
    // Drawn again on the same DC: the box that stayed empty is now filled with the default colour.
    top.clr = RGB(0, 128, 0);
    t->DrawCell(&top, mem.dc(), FALSE, FALSE);
    EXPECT_EQ(RGB(0, 128, 0), mem.Pixel(11, 10));
}

// The text button of the current choice ("More Colors...", "Automatic
// Color") lies on the halftone and stays legible: in the usual scheme the
// checker runs on under the dark text; in a high-contrast scheme the white
// text on a black and white checker gets a black backing.
TEST_F(CellDrawing, CheckedTextButtonStaysLegibleInEveryScheme)
{
    // Each scheme pairs a system-colour query with whether the text is expected to get a solid
    // backing.
    const struct {
        COLORREF(AFXAPI* pfnSysColor)
        (int);
        bool bBacked;
    } kSchemes[] = {{ClassicSysColor, false}, {HighContrastSysColor, true}};
    for (const auto& scheme : kSchemes) {
        SCOPED_TRACE(scheme.bBacked ? "high contrast" : "classic");
        // The queries are installed and the colours refreshed before the theme is created, so the
        // theme is built from that scheme's colours; the scheme is not restored when the loop
        // ends.
        ToolkitColorManager::SystemQueries q;
        q.pfnSysColor = scheme.pfnSysColor;
        q.pfnBitsPerPixel = TrueColorDepth;
        ToolkitColorManager::Instance()->SetSystemQueries(q);
        ToolkitColorManager::Instance()->RefreshColors();
        auto t = Theme(0);
        MemoryDC mem(150, 24, RGB(9, 9, 9));
        ColorCell more;
        more.rect.SetRect(0, 0, 144, 23);
        more.dwKind = ColorCell::kindText;
        more.strText = "More Colors...";
        more.clr = RGB(0, 0, 255);
        more.bSelected = TRUE;
        t->DrawCell(&more, mem.dc(), FALSE, FALSE);
        // Just before the first letter, on the text's middle row.
        CRect rcText(more.rect);
        {
            // DT_CALCRECT only measures: it sets rcText to the text's size in the normal UI font
            // and draws nothing. The block ends the FontSelector before any pixel is read.
            FontSelector font(mem.dc()->GetSafeHdc(), GetGlobalUIFonts()->m_fontNormal);
            mem.dc()->DrawText(more.strText, rcText, DT_CALCRECT | DT_SINGLELINE);
        }
        // One pixel left of the centred text, on the middle row. For example, text 80 pixels wide
        // gives x = (144 - 80) / 2 - 1 = 31, and y = 23 / 2 = 11.
        const int x = (more.rect.Width() - rcText.Width()) / 2 - 1, y = more.rect.Height() / 2;
        const COLORREF clrFace = ToolkitColorManager::Instance()->GetColor(COLOR_3DFACE);
        // With a backing, two vertically adjacent pixels beside the text are both the face colour,
        // while column 4 still alternates. Without one, those two pixels differ because the
        // checker continues.
        if (scheme.bBacked) {
            EXPECT_EQ(RGB(255, 255, 255), t->m_clrText);
            EXPECT_EQ(clrFace, mem.Pixel(x, y)) << "the text stands on black";
            EXPECT_EQ(clrFace, mem.Pixel(x, y + 1));
            EXPECT_NE(mem.Pixel(4, y), mem.Pixel(4, y + 1)) << "the checker beside the text";
        } else {
            EXPECT_NE(mem.Pixel(x, y), mem.Pixel(x, y + 1)) << "the checker runs on under the text";
        }
    }
}

// ---------------------------------------------------------------------------
// The control.

// Records what a selector sends.
class Listener : public CWnd {
public:
    // wParam is read as the chosen colour and lParam is kept as sent.
    struct Result {
        UINT nMessage;
        COLORREF clr;
        LPARAM lParam;
    };
    std::vector<Result> results;
    BOOL Make()
    {
        // Class brushes take a system colour index plus one, so the host is painted in the face
        // colour.
        LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW), (HBRUSH)(COLOR_3DFACE + 1));
        return CreateEx(0, cls, "Selector host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 400, 360, NULL, NULL);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Every selector result the tests check (CPN_SELCHANGE, CPN_SELCANCEL, CPN_SELUNCHANGED,
        // CPN_SELNOFILL) falls in this range. Each one is recorded and answered with 0; anything
        // else takes the normal path.
        if (message >= CPN_SELUNCHANGED && message <= CPN_SELNOFILL) {
            results.push_back({message, (COLORREF)wParam, lParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A selector whose colour dialog answers at once.
class ScriptedSelector : public CQXColorSelectorCtrl {
public:
    // bAnswer FALSE acts as a cancelled dialog; clrAnswer is written to clr either way, and nRuns
    // counts how often the dialog was asked.
    BOOL bAnswer = TRUE;
    COLORREF clrAnswer = RGB(1, 2, 3);
    int nRuns = 0;

protected:
    // Stands in for the modal dialog so Select on "More Colors..." returns at once with the
    // scripted answer.
    BOOL RunColorDialog(COLORREF& clr) override
    {
        ++nRuns;
        clr = clrAnswer;
        return bAnswer;
    }
};

struct SelectorTest : ::testing::Test {
    FixedColors colors;
    Listener host;
    // CQXRecentColors is a shared instance whose count changes the cell layout, so it is emptied
    // before and after each test.
    void SetUp() override
    {
        CQXRecentColors::Instance()->RemoveAll();
        ASSERT_TRUE(host.Make());
    }
    void TearDown() override
    {
        host.DestroyWindow();
        CQXRecentColors::Instance()->RemoveAll();
        // Handles messages still queued by the destroyed windows before the next test starts.
        qmtest::PumpMessages();
    }
    // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function returning a
    // value; the pointer is returned even when Create fails. The zero-width rect does not set the
    // control's size, which is expected to be 144 wide.
    std::unique_ptr<ScriptedSelector> Make(DWORD dwStyle, COLORREF clrCurrent, COLORREF clrDefault = QX_COLOR_UNSET)
    {
        std::unique_ptr<ScriptedSelector> p(new ScriptedSelector);
        EXPECT_TRUE(p->Create(CRect(10, 0, 10, 10), &host, dwStyle, clrCurrent, clrDefault));
        return p;
    }
};

TEST_F(SelectorTest, CellsAndSizesForEachStyle)
{
    // Per style and number of preloaded recent colours: the expected cell count, window height and
    // top of cell 1. Style 0, for example, gives 1 top button + 16 colours = 17 cells and 85
    // pixels.
    const struct {
        DWORD dwStyle;
        int nRecent;
        int nCells, cy;
        int yFirstColour;
    } rows[] = {
        {0, 0, 1 + 16, 85, 49},
        {QXCS_EXTENDED, 0, 1 + 40, 117, 27},
        {QXCS_MORECOLORS, 0, 1 + 16 + 1, 112, 49},
        {QXCS_MORECOLORS, 2, 1 + 16 + 2 + 1, 134, 49},
        {0x26, 0, 1 + 40 + 1, 144, 27},
        {0x26, 9, 1 + 40 + 8 + 1, 166, 27},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << "style " << r.dwStyle << ", recent " << r.nRecent);
        CQXRecentColors::Instance()->RemoveAll();
        // Distinct colours RGB(10 + i, 20, 30). Nine are added with a last argument of 8, and that
        // row expects only 8 recent cells; 2 and 8 recent colours both add 22 pixels of height.
        for (int i = 0; i < r.nRecent; i++)
            CQXRecentColors::Instance()->Add(RGB(10 + i, 20, 30), FALSE, 8);
        auto p = Make(r.dwStyle, RGB(0xFF, 0, 0));
        CRect rc;
        p->GetWindowRect(&rc);
        EXPECT_EQ(144, rc.Width());
        EXPECT_EQ(r.cy, rc.Height());
        ASSERT_EQ(r.nCells, p->GetCellCount());
        // Cell 0 is the full-width top button 23 pixels high; cell 1 is the first 18 x 18 swatch
        // at the left edge.
        EXPECT_EQ(CRect(0, 0, 144, 23), p->GetCell(0)->rect);
        EXPECT_EQ(CRect(0, r.yFirstColour, 18, r.yFirstColour + 18), p->GetCell(1)->rect);
        // Red is the current colour: its table cell is selected.
        int nSelected = 0;
        for (int i = 0; i < p->GetCellCount(); i++)
            nSelected += p->GetCell(i)->bSelected ? 1 : 0;
        EXPECT_EQ(1, nSelected);
        if (r.dwStyle & QXCS_MORECOLORS) {
            const ColorCell* more = p->GetCell(p->GetCellCount() - 1);
            EXPECT_STREQ("More Colors...", more->strText.GetString());
            EXPECT_EQ(r.cy - 23, more->rect.top);
            EXPECT_EQ(r.cy, more->rect.bottom);
        }
        // -1: no cell is hot after creation.
        EXPECT_EQ(-1, p->GetHot());
    }
}

TEST_F(SelectorTest, TopButtonTextsAndSelection)
{
    auto automatic = Make(0, RGB(0, 0, 128), RGB(0, 0, 128));
    EXPECT_STREQ("Automatic Color", automatic->GetCell(0)->strText.GetString());
    // Current equals default, so the top button carries the check; under QXCS_NOFILL the same
    // colours check the navy swatch at cell 7 instead.
    EXPECT_TRUE(automatic->GetCell(0)->bSelected) << "the current colour is the default";
    auto nofill = Make(QXCS_NOFILL, RGB(0, 0, 128), RGB(0, 0, 128));
    EXPECT_STREQ("No Fill", nofill->GetCell(0)->strText.GetString());
    EXPECT_FALSE(nofill->GetCell(0)->bSelected);
    EXPECT_STREQ("Navy", nofill->GetCell(7)->strTip.GetString());
    EXPECT_TRUE(nofill->GetCell(7)->bSelected);
    // An unknown colour: "More Colors..." carries the check.
    auto unknown = Make(0x26, RGB(1, 2, 3));
    // RGB(1, 2, 3) is in no table, so the last cell, "More Colors...", is selected.
    EXPECT_TRUE(unknown->GetCell(unknown->GetCellCount() - 1)->bSelected);
}

TEST_F(SelectorTest, KeysMoveTheHotCellAndChoose)
{
    auto p = Make(0x26, RGB(1, 2, 3));
    const int nLast = p->GetCellCount() - 1;
    auto key = [&](UINT vk) { p->SendMessage(WM_KEYDOWN, vk, 0); };
    // Hot starts at -1, and the first down arrow lands on cell 0.
    key(VK_DOWN);
    EXPECT_EQ(0, p->GetHot());
    key(VK_DOWN);
    EXPECT_EQ(1, p->GetHot());
    key(VK_UP);
    EXPECT_EQ(0, p->GetHot()) << "clamped to the top button";
    key(VK_UP);
    // Up from the top button wraps to the last cell.
    EXPECT_EQ(nLast, p->GetHot()) << "from the top button up to the last cell";
    key(VK_UP);
    EXPECT_EQ(nLast - 1, p->GetHot());
    key(VK_LEFT);
    // With style 0x26 and no recent colours there are 42 cells and nLast is 41. Up reaches 40,
    // left reaches 39, and table entries sit one index below their cells, so entry 38 is sent.
    key(VK_RETURN);
    ASSERT_EQ(1u, host.results.size());
    EXPECT_EQ((UINT)CPN_SELCHANGE, host.results[0].nMessage);
    EXPECT_EQ(g_qxExtendedColors[38].clr, host.results[0].clr);
    // Keys are still handled after a choice, and Escape reports the colour the selector was
    // created with.
    key(VK_ESCAPE);
    ASSERT_EQ(2u, host.results.size());
    EXPECT_EQ((UINT)CPN_SELCANCEL, host.results[1].nMessage);
    EXPECT_EQ(RGB(1, 2, 3), host.results[1].clr);
}

TEST_F(SelectorTest, ResultsOfEachCell)
{
    const COLORREF red = RGB(255, 0, 0);
    struct Row {
        const char* name;
        DWORD dwStyle;
        COLORREF clrCurrent, clrDefault;
        // -1 selects no cell; -2 is translated at the Select call below.
        int nCell; // -2: "More Colors..."
        UINT nMessage;
        COLORREF clr;
    };
    const Row rows[] = {
        {"a new colour", QXCS_EXTENDED, red, QX_COLOR_UNSET, 1, CPN_SELCHANGE, RGB(0, 0, 0)},
        {"the same colour", QXCS_EXTENDED, red, QX_COLOR_UNSET, 17, CPN_SELUNCHANGED, red},
        {"automatic colour", 0, red, RGB(0, 0, 255), 0, CPN_SELCHANGE, RGB(0, 0, 255)},
        {"automatic, the same", 0, red, red, 0, CPN_SELUNCHANGED, red},
        // With no automatic colour nothing is handed on: the colour stays.
        {"automatic, none set", 0, red, QX_COLOR_UNSET, 0, CPN_SELUNCHANGED, red},
        {"no fill", QXCS_NOFILL, red, QX_COLOR_UNSET, 0, CPN_SELNOFILL, QX_COLOR_NOFILL},
        {"no cell", 0, red, QX_COLOR_UNSET, -1, CPN_SELCANCEL, red},
        {"more colours", 0x26, red, QX_COLOR_UNSET, -2, CPN_SELCHANGE, RGB(1, 2, 3)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        host.results.clear();
        auto p = Make(r.dwStyle, r.clrCurrent, r.clrDefault);
        // Select(-1) yields CPN_SELCANCEL with the current colour.
        p->Select(r.nCell == -2 ? p->GetCellCount() - 1 : r.nCell);
        ASSERT_EQ(1u, host.results.size());
        EXPECT_EQ(r.nMessage, host.results[0].nMessage);
        EXPECT_EQ(r.clr, host.results[0].clr);
    }
    // An index with no cell sends nothing.
    host.results.clear();
    auto p = Make(0, red);
    // An index past the last cell sends nothing, unlike -1.
    p->Select(500);
    EXPECT_TRUE(host.results.empty());
}

TEST_F(SelectorTest, MoreColorsKeepsRecentColoursAndTellsEveryLiveListener)
{
    Listener second;
    ASSERT_TRUE(second.Make());
    auto p = Make(0x26, RGB(255, 0, 0));
    p->AddListener(second.GetSafeHwnd());
    p->clrAnswer = RGB(1, 2, 3);
    // Runs the scripted dialog once; RGB(1, 2, 3) is in no table, so it becomes the current colour
    // and the first recent colour.
    p->Select(p->GetCellCount() - 1);
    EXPECT_EQ(1, p->nRuns);
    ASSERT_EQ(1, CQXRecentColors::Instance()->GetCount());
    EXPECT_EQ(RGB(1, 2, 3), p->GetCurrentColor());
    EXPECT_EQ(1u, second.results.size());
    // The same custom colour again: unchanged, not added twice.
    p->Select(p->GetCellCount() - 1);
    // results.back() is the newest message the host received.
    EXPECT_EQ((UINT)CPN_SELUNCHANGED, host.results.back().nMessage);
    EXPECT_EQ(1, CQXRecentColors::Instance()->GetCount());
    // A table colour is known: not added.
    p->clrAnswer = g_qxExtendedColors[5].clr;
    p->Select(p->GetCellCount() - 1);
    EXPECT_EQ(1, CQXRecentColors::Instance()->GetCount());
    // Cancelled: 10029 with the current colour.
    p->bAnswer = FALSE;
    p->Select(p->GetCellCount() - 1);
    EXPECT_EQ((UINT)CPN_SELCANCEL, host.results.back().nMessage);
    // A listener destroyed before the end is skipped.
    second.DestroyWindow();
    p->bAnswer = TRUE;
    p->clrAnswer = RGB(4, 5, 6);
    const size_t n = host.results.size();
    p->Select(p->GetCellCount() - 1);
    EXPECT_EQ(n + 1, host.results.size());
    // A new selector shows the recent row.
    auto q = Make(0x26, RGB(4, 5, 6));
    EXPECT_EQ(1 + 40 + 2 + 1, q->GetCellCount());
    EXPECT_EQ(RGB(1, 2, 3), q->GetCell(41)->clr);
    EXPECT_STREQ("Hex= 010203", q->GetCell(41)->strTip.GetString());
    EXPECT_TRUE(q->GetCell(42)->bSelected) << "the recent colour that is current";
}

TEST_F(SelectorTest, MouseClickChoosesTheCellUnderIt)
{
    auto p = Make(QXCS_EXTENDED, RGB(255, 0, 0));
    const CRect rc = p->GetCell(3)->rect;
    // Five pixels inside cell 3, which holds table entry 2.
    const LPARAM at = MAKELPARAM(rc.left + 5, rc.top + 5);
    p->SendMessage(WM_MOUSEMOVE, 0, at);
    EXPECT_EQ(3, p->GetHot());
    p->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_EQ(3, p->GetPressed());
    p->SendMessage(WM_LBUTTONUP, 0, at);
    ASSERT_EQ(1u, host.results.size());
    EXPECT_EQ(g_qxExtendedColors[2].clr, host.results[0].clr);
    EXPECT_EQ(-1, p->GetPressed());
    // Released elsewhere: nothing chosen.
    p->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    // Thirty pixels right of the press lies outside the 18-pixel-wide cell, so the release chooses
    // nothing.
    p->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 30, rc.top + 5));
    EXPECT_EQ(1u, host.results.size());
    EXPECT_EQ(p->GetCellCount(), p->GetToolTip().GetToolCount()) << "one tool per cell";
}

} // namespace
