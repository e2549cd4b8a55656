// The tab manager and the tab paint manager: items, selection, keys,
// scrolling, layout; the click and drag loops with a tab removed meanwhile.
#include <qx/tabpaint.h>
#include <qx/themeres.h>
#include <qx/colors.h>

#include <gtest/gtest.h>
#include <qmtest/pump.h>
#include <qmtest/themetext.h>

#include "PaintTestSupport.h"
#include "TabTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tabtest::TestTabs;

// One row of the deletion table: a strip of count tabs with the tab at index selected chosen, the
// index passed to DeleteItem, whether DeleteItem must report success, and the caption Sel() must
// give afterwards ("none" once the strip holds no selection).
struct DeleteCase {
    int count;
    int selected;
    int deleted;
    bool ok;
    const char* expected;
};

class TabDelete : public ::testing::TestWithParam<DeleteCase> {};

// The deletion itself is checked through its return value and the resulting selection; the loop
// below then checks that the items left behind were renumbered.
TEST_P(TabDelete, SelectsTheNeighbour)
{
    const DeleteCase& c = GetParam();
    TestTabs t;
    t.Fill(c.count);
    t.SetCurSel(c.selected);
    // An index outside the strip (3 of 3, or -1) is refused, and the selection then stays exactly
    // as it was.
    EXPECT_EQ(c.ok, t.DeleteItem(c.deleted) != FALSE);
    EXPECT_EQ(c.expected, t.Sel());
    // Each item's stored index must match its position after the delete, so the items after the
    // gap have each moved down by one.
    for (int i = 0; i < t.GetItemCount(); ++i)
        EXPECT_EQ(i, t.GetItem(i)->GetIndex());
}

// Worked cases: of five tabs, deleting the selected index 2 selects "Tab 3", which now sits at
// index 2; deleting the selected last tab 4 falls back to "Tab 3" before it; deleting 3 while 1 is
// selected leaves "Tab 1"; deleting the only tab leaves no selection.
INSTANTIATE_TEST_SUITE_P(Table, TabDelete,
                         ::testing::Values(DeleteCase{5, 2, 2, true, "Tab 3"}, DeleteCase{5, 4, 4, true, "Tab 3"},
                                           DeleteCase{5, 1, 3, true, "Tab 1"}, DeleteCase{1, 0, 0, true, "none"},
                                           DeleteCase{3, 1, 3, false, "Tab 1"}, DeleteCase{3, 1, -1, false, "Tab 1"}));

// Nine tabs from Fill: the ninth takes the same default colour as the first, so the default
// colours repeat after eight items; an explicit SetColor then overrides the default for that one
// item only.
TEST(TabManager, ColoursRotateThroughEight)
{
    TestTabs t;
    t.Fill(9);
    EXPECT_EQ(t.GetItem(0)->GetColor(), t.GetItem(8)->GetColor());
    EXPECT_EQ(0xE4A88Au, t.GetItem(0)->GetColor());
    EXPECT_EQ(0xC0ABD8u, t.GetItem(7)->GetColor());
    t.GetItem(1)->SetColor(RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), t.GetItem(1)->GetColor());
    // The resolver hands 0x1000008 back unchanged.
    EXPECT_EQ(0x1000008u, QxpResolveTabColor(0x1000008));
}

// An empty strip: each Scroll(TRUE) moves the offset by -20 and each Scroll(FALSE) by +20, but the
// offset never rises above 0.
TEST(TabManager, ScrollingStopsAtTheStart)
{
    TestTabs t;
    t.Scroll(FALSE);
    EXPECT_EQ(0, t.GetScrollOffset());
    t.Scroll(TRUE);
    t.Scroll(TRUE);
    // Two forward steps from 0: 0 - 20 - 20 = -40.
    EXPECT_EQ(-40, t.GetScrollOffset());
    t.Scroll(FALSE);
    EXPECT_EQ(-20, t.GetScrollOffset());
    // A positive offset is clamped to 0, the start of the strip.
    t.SetScrollOffset(15);
    EXPECT_EQ(0, t.GetScrollOffset());
}

// One key case: the painter position, whether the window is laid out right to left, the selected
// index (-1 for none), the key sent, whether OnKeyDown must report it handled, and the caption
// selected afterwards.
struct KeyCase {
    int position;
    bool rtl;
    int selected;
    UINT key;
    bool handled;
    const char* expected;
};

class TabKeys : public ::testing::TestWithParam<KeyCase> {};

// Six tabs: 0 hidden, 3 disabled, 5 disabled.
TEST_P(TabKeys, StepOverHiddenAndDisabledTabs)
{
    const KeyCase& c = GetParam();
    TestTabs t;
    t.Fill(6);
    t.GetItem(0)->SetVisible(FALSE);
    t.GetItem(3)->SetEnabled(FALSE);
    t.GetItem(5)->SetEnabled(FALSE);
    t.painter.SetPosition(c.position);
    if (c.selected >= 0)
        t.SetCurSel(c.selected);
    // OnKeyDown takes the reading direction from this throwaway popup window, so its
    // WS_EX_LAYOUTRTL style decides whether Left and Right swap meanings; the window is destroyed
    // once the case is checked.
    HWND h = CreateWindowExA(c.rtl ? WS_EX_LAYOUTRTL : 0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    EXPECT_EQ(c.handled, t.OnKeyDown(h, c.key) != FALSE);
    EXPECT_EQ(c.expected, t.Sel());
    DestroyWindow(h);
}

// With tab 0 hidden and tabs 3 and 5 disabled: Home selects Tab 1 and End Tab 4, the first and
// last usable tabs; Right from 2 jumps over 3 to 4 and Left from 4 back to 2; Left from 1 stays,
// since 0 is hidden; Down does nothing on position 0 but moves on to Tab 4 on position 1; right to
// left, Left moves forward; with no selection Right is handled and selects nothing; Space is not
// handled.
INSTANTIATE_TEST_SUITE_P(Table, TabKeys,
                         ::testing::Values(KeyCase{0, false, 4, VK_HOME, true, "Tab 1"},
                                           KeyCase{0, false, 1, VK_END, true, "Tab 4"},
                                           KeyCase{0, false, 2, VK_RIGHT, true, "Tab 4"},
                                           KeyCase{0, false, 4, VK_LEFT, true, "Tab 2"},
                                           KeyCase{0, false, 1, VK_LEFT, true, "Tab 1"},
                                           KeyCase{0, false, 2, VK_DOWN, true, "Tab 2"},
                                           KeyCase{0, true, 2, VK_LEFT, true, "Tab 4"},
                                           KeyCase{0, true, 2, VK_HOME, true, "Tab 1"},
                                           KeyCase{1, false, 2, VK_DOWN, true, "Tab 4"},
                                           KeyCase{3, false, 2, VK_RIGHT, true, "Tab 2"},
                                           KeyCase{0, false, -1, VK_RIGHT, true, "none"},
                                           KeyCase{0, false, 2, VK_SPACE, false, "Tab 2"}));

// Hit testing on a fixed layout 400 wide: a disabled tab's own centre hits nothing, a hidden tab
// is given no length, and a point at y 99, below the header, hits no tab.
TEST(TabManager, HiddenAndDisabledTabsAreNeverHit)
{
    TestTabs t;
    t.Fill(3);
    t.painter.SetLayout(tabLayoutFixed);
    t.area = {0, 0, 400, 100};
    t.OnPropertyChanged();
    t.GetItem(1)->SetEnabled(FALSE);
    RECT r1 = t.GetItem(1)->GetRect();
    POINT p1 = {(r1.left + r1.right) / 2, (r1.top + r1.bottom) / 2};
    EXPECT_EQ(nullptr, t.HitTest(p1));
    t.GetItem(0)->SetVisible(FALSE);
    // A hidden tab's button length drops to 0, so the layout gives it no room at all.
    EXPECT_EQ(0, t.GetItem(0)->m_nButtonLength);
    RECT r2 = t.GetItem(2)->GetRect();
    POINT p2 = {(r2.left + r2.right) / 2, (r2.top + r2.bottom) / 2};
    EXPECT_EQ(t.GetItem(2), t.HitTest(p2));
    POINT outside = {p2.x, 99};
    EXPECT_EQ(nullptr, t.HitTest(outside));
}

// Tooltip modes, with the tab's given width (shown) against the width its caption needs: mode 0
// never shows a tip (-1), even when the caption is cut; mode 1 always shows one (0), even when it
// fits; mode 2 shows one only when needed is wider than shown, 200 against 70 but not 20.
TEST(TabManager, TooltipsByMode)
{
    TestTabs t;
    t.Fill(2);
    t.GetItem(0)->m_strToolTip = "C:\\docs\\Tab 0.txt";
    t.GetItem(1)->m_strToolTip = "C:\\docs\\Tab 1.txt";
    t.painter.SetLayout(tabLayoutFixed);
    t.area = {0, 0, 400, 60};
    t.OnPropertyChanged();
    RECT r = t.GetItem(0)->GetRect();
    POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    CString text, title;
    RECT rc;
    struct {
        int mode;
        int shown;  // width given
        int needed; // width the caption needs
        INT_PTR expected;
    } cases[] = {{0, 70, 200, -1}, {1, 70, 20, 0}, {2, 70, 20, -1}, {2, 70, 200, 0}};
    for (auto& c : cases) {
        t.painter.m_nToolTipMode = c.mode;
        t.GetItem(0)->m_nButtonLength = c.shown;
        t.GetItem(0)->m_nContentLength = c.needed;
        text.Empty();
        // When a tip is given, its text is the item's m_strToolTip and its title is the item's
        // caption.
        EXPECT_EQ(c.expected, t.OnToolHitTest(pt, &text, &rc, &title)) << c.mode << " " << c.needed;
        if (c.expected >= 0) {
            EXPECT_STREQ("C:\\docs\\Tab 0.txt", text);
            EXPECT_STREQ("Tab 0", title);
        }
    }
    // The scroll buttons name themselves.
    t.Fill(10);
    t.OnPropertyChanged();
    const RECT& b = t.FindNavigateButton(1)->m_rc;
    ASSERT_FALSE(IsRectEmpty(&b));
    POINT pb = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    EXPECT_EQ(1, t.OnToolHitTest(pb, &text, &rc));
    EXPECT_STREQ("Scroll Right", text);
}

// One shrink case: the wanted widths of the items, the room available, and the widths ShrinkItems
// must leave in the vector it is given.
struct ShrinkCase {
    std::vector<int> widths;
    int available;
    std::vector<int> expected;
};

class TabShrink : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(TabShrink, KeepsNarrowItemsAndSharesTheRest)
{
    std::vector<int> w = GetParam().widths;
    CQXPTabPainter::ShrinkItems(w, GetParam().available);
    EXPECT_EQ(GetParam().expected, w);
}

// Worked: {30, 80, 90} into 150 keeps the 30 and shares the remaining 120 evenly, 60 and 60, in
// any order of items; widths that already fit stay; a single 500 becomes 120; {50, 50, 50} into
// 100 gives 33, 33, 34, the rounding remainder going to the last; no room gives zeros; an empty
// list stays empty.
INSTANTIATE_TEST_SUITE_P(Table, TabShrink,
                         ::testing::Values(ShrinkCase{{30, 80, 90}, 150, {30, 60, 60}},
                                           ShrinkCase{{90, 30, 80}, 150, {60, 30, 60}},
                                           ShrinkCase{{30, 80, 90}, 300, {30, 80, 90}},
                                           ShrinkCase{{500}, 120, {120}},
                                           ShrinkCase{{50, 50, 50}, 100, {33, 33, 34}},
                                           ShrinkCase{{50, 50}, 0, {0, 0}},
                                           ShrinkCase{{}, 10, {}}));

// Fixed layout in the area {10, 20, 600, 200}: the tab at index i starts at 10 + the header's left
// margin + 70 * i, is 70 wide and one button height tall, and its top lies at 20 + the header's
// top margin.
TEST(TabPainter, FixedLayoutPlacesItemsFromTheMargin)
{
    TestTabs t;
    t.Fill(3);
    t.painter.SetLayout(tabLayoutFixed);
    t.area = {10, 20, 600, 200};
    t.OnPropertyChanged();
    RECT m = t.painter.GetHeaderMargin();
    for (int i = 0; i < 3; ++i) {
        const RECT& r = t.GetItem(i)->GetRect();
        EXPECT_EQ(10 + m.left + 70 * i, r.left) << i;
        EXPECT_EQ(70, r.right - r.left);
        EXPECT_EQ(20 + m.top, r.top);
        EXPECT_EQ(t.painter.GetButtonHeight(), r.bottom - r.top);
    }
    // The content lies below the header: the client takes the header's
    // last row, the 3-D client frame two pixels more.
    EXPECT_EQ(t.m_rcHeaderRect.bottom - 1 + 2, t.m_rcClient.top);
    // Bottom strips put the header at the bottom.
    t.painter.SetPosition(tabPositionBottom);
    // No OnPropertyChanged is needed after SetPosition: the painter tells its strips of the
    // change, as the PositionChanges test counts. At the bottom, the top margin is measured up
    // from the area's bottom edge, 200.
    EXPECT_EQ(200 - m.top, t.GetItem(0)->GetRect().bottom);
    EXPECT_EQ(t.m_rcHeaderRect.top + 1 - 2, t.m_rcClient.bottom);
    // Vertical strips run down the side.
    t.painter.SetPosition(tabPositionLeft);
    // On a left strip the tabs run down the side: tab 1's top is 20 + the left margin + 70, so the
    // start margin and the tab widths now lie along the vertical axis.
    EXPECT_EQ(20 + m.left + 70, t.GetItem(1)->GetRect().top);
}

// One case of AdjustRectByPosition: the tab position and the rectangle it must produce from {10,
// 20, 110, 60}.
struct TurnCase {
    int position;
    RECT expected; // {10, 20, 110, 60} grown by 1 along the start, 2 at the
                   // tab side, 3 along the end and 4 at the client side
};

class TabTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TabTurn, AmountsFollowTheTabSide)
{
    RECT rc = {10, 20, 110, 60};
    CTabAppearancePainter::AdjustRectByPosition(rc, 1, 2, 3, 4, GetParam().position);
    EXPECT_EQ(CRect(GetParam().expected), CRect(rc));
    // Negated amounts take the same room off again.
    CTabAppearancePainter::AdjustRectByPosition(rc, -1, -2, -3, -4, GetParam().position);
    EXPECT_EQ(CRect(10, 20, 110, 60), CRect(rc));
}

// Worked for the top: left 10 - 1 = 9 (start), top 20 - 2 = 18 (tab side), right 110 + 3 = 113
// (end), bottom 60 + 4 = 64 (client side). At the bottom the tab and client sides swap: top 20 - 4
// = 16, bottom 60 + 2 = 62. On the left the start is the top (19) and the end the bottom (63); the
// left edge is the tab side (8) and the right edge the client side (114). On the right, the left
// edge is the client side (6) and the right edge the tab side (112).
INSTANTIATE_TEST_SUITE_P(Table, TabTurn,
                         ::testing::Values(TurnCase{tabPositionTop, {9, 18, 113, 64}},
                                           TurnCase{tabPositionBottom, {9, 16, 113, 62}},
                                           TurnCase{tabPositionLeft, {8, 19, 114, 63}},
                                           TurnCase{tabPositionRight, {6, 19, 112, 63}}));

// A static frame takes one pixel at the tab side and two at the start, on every side of the area
// {0, 0, 300, 200}; the header's top margin is counted from the tab side and its left margin from
// the start, so on a vertical strip they turn with it.
TEST(TabPainter, StaticFrameLeavesOnePixelAtTheTabSide)
{
    TestTabs t;
    t.Fill(2);
    t.painter.SetLayout(tabLayoutFixed);
    t.painter.m_bStaticFrame = TRUE;
    EXPECT_TRUE(t.IsDrawStaticFrame());
    t.area = {0, 0, 300, 200};
    const RECT m = t.painter.GetHeaderMargin();
    struct {
        int position;
        LONG RECT::*tabSide;
        LONG expected;
        LONG RECT::*start;
        LONG expectedStart;
    } cases[] = {
        {tabPositionTop, &RECT::top, 1 + m.top, &RECT::left, 2 + m.left},
        {tabPositionBottom, &RECT::bottom, 200 - 1 - m.top, &RECT::left, 2 + m.left},
        {tabPositionLeft, &RECT::left, 1 + m.top, &RECT::top, 2 + m.left},
        {tabPositionRight, &RECT::right, 300 - 1 - m.top, &RECT::top, 2 + m.left},
    };
    // The area is set once; each SetPosition re-lays the strip through its change notice, so the
    // first tab's rectangle is read fresh for each side.
    for (auto& c : cases) {
        t.painter.SetPosition(c.position);
        const RECT& r = t.GetItem(0)->GetRect();
        EXPECT_EQ(c.expected, r.*c.tabSide) << c.position;
        EXPECT_EQ(c.expectedStart, r.*c.start) << c.position;
    }
    t.painter.m_bStaticFrame = FALSE;
    EXPECT_FALSE(t.IsDrawStaticFrame());
}

// The static frame: outside the colour set's frame colours (dark at the top
// and left, light at the bottom and right), which a host may override; inside
// its 3-D dark shadow and control face.
TEST(TabPainter, StaticFrameTakesItsColoursFromTheColourSet)
{
    TestTabs t;
    t.Fill(2);
    t.painter.SetLayout(tabLayoutFixed);
    t.painter.m_bStaticFrame = TRUE;
    const RECT kArea = {0, 0, 200, 80};
    ToolkitColorManager* pColors = ToolkitColorManager::Instance();
    struct {
        const char* name;
        // A dark or light value of (COLORREF)-1 means the frame colours are reset to their
        // defaults instead of set by the host.
        COLORREF dark, light; // -1: the standard
        int colorSet;
    } cases[] = {
        {"default set, standard colours", (COLORREF)-1, (COLORREF)-1, 1},
        {"default set, host's colours", RGB(200, 0, 0), RGB(0, 0, 200), 1},
        {"flat set, host's colours", RGB(0, 150, 0), RGB(150, 150, 0), 2},
        {"back to the standard", (COLORREF)-1, (COLORREF)-1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.painter.SetColor(c.colorSet);
        TabColorSet& colors = t.painter.GetColors();
        // SetDefault drops a host's colour so the colour set's own standard applies again; the
        // last row uses it to check that the host's earlier colours from the row before are really
        // gone.
        if (c.dark == (COLORREF)-1) {
            colors.clrFrameDark.SetDefault();
            colors.clrFrameLight.SetDefault();
        } else {
            colors.clrFrameDark = c.dark;
            colors.clrFrameLight = c.light;
        }
        t.painter.RefreshMetrics(); // a host's colours stay over a refresh
        // The standard frame colours are the colour manager's COLOR_3DSHADOW for the dark edges
        // and COLOR_3DHIGHLIGHT for the light ones.
        const COLORREF dark = c.dark == (COLORREF)-1 ? pColors->GetColor(COLOR_3DSHADOW) : c.dark;
        const COLORREF light = c.light == (COLORREF)-1 ? pColors->GetColor(COLOR_3DHIGHLIGHT) : c.light;
        EXPECT_EQ(dark, colors.clrFrameDark.GetColor());
        EXPECT_EQ(light, colors.clrFrameLight.GetColor());
        t.Reposition(NULL, kArea);
        // The picture starts filled with RGB(1, 2, 3), so any frame pixel the painter fails to
        // draw would show that colour instead.
        painttest::MemoryDC pic(kArea.right, kArea.bottom, RGB(1, 2, 3));
        t.painter.DrawTabControl(&t, pic.dc()->GetSafeHdc(), kArea);
        // The outer frame is read at the picture's own edges (column 0 and 199, row 0 and 79); the
        // inner frame one pixel inside, at columns 1 and 198.
        EXPECT_EQ(dark, pic.Pixel(0, 40)) << "left";
        EXPECT_EQ(dark, pic.Pixel(100, 0)) << "top";
        EXPECT_EQ(light, pic.Pixel(199, 40)) << "right";
        EXPECT_EQ(light, pic.Pixel(100, 79)) << "bottom";
        EXPECT_EQ(colors.clrDarkShadow3D, pic.Pixel(1, 40)) << "inner left";
        EXPECT_EQ(colors.clrControlFace, pic.Pixel(198, 40)) << "inner right";
    }
}

// Only a new selection and EnsureVisible scroll the strip: a resize or a
// longer caption keeps the offset the user left.
TEST(TabPainter, OnlyANewSelectionOrEnsureVisibleScrollsTheStrip)
{
    // Twelve tabs in 300 pixels do not fit, so selecting the last one must scroll the strip to a
    // negative offset.
    TestTabs t;
    t.Fill(12);
    t.area = {0, 0, 300, 60};
    t.OnPropertyChanged();
    t.SetCurSel(11);
    t.OnPropertyChanged();
    ASSERT_LT(t.GetScrollOffset(), 0);
    // The offset set back to 0 stands for a user's scroll; what follows must keep it.
    t.SetScrollOffset(0); // the user scrolled back to the start
    ASSERT_EQ(0, t.GetScrollOffset());
    CQXPTabManagerItem* pLast = t.GetItem(11);
    // A narrower area is laid out again but must not scroll toward the selected tab.
    t.area = {0, 0, 260, 60};
    t.OnPropertyChanged();
    EXPECT_EQ(0, t.GetScrollOffset()) << "after a resize";
    pLast->SetCaption("Tab 11 with a much longer caption");
    EXPECT_EQ(0, t.GetScrollOffset()) << "after a caption grew";
    // The grown caption pushes the last tab past the header's right edge, yet the offset stays
    // where the user left it.
    EXPECT_GT(pLast->GetRect().right, t.m_rcHeaderRect.right);
    // EnsureVisible scrolls only as far as needed to bring the whole tab inside the header, both
    // of its edges within it.
    t.EnsureVisible(pLast);
    EXPECT_LT(t.GetScrollOffset(), 0);
    EXPECT_LE(pLast->GetRect().right, t.m_rcHeaderRect.right);
    EXPECT_GE(pLast->GetRect().left, t.m_rcHeaderRect.left);
}

// An item moved to another strip (as between tab groups) keeps one close
// button, which serves the new strip in its mode; the old strip can go.
TEST(TabManager, AnItemMovedBetweenStripsKeepsOneCloseButton)
{
    // The same move is checked for each close mode of the target: 2, then 1, then 0.
    for (int nTargetMode : {2, 1, 0}) {
        SCOPED_TRACE("target mode " + std::to_string(nTargetMode));
        auto pSource = std::make_unique<TestTabs>();
        pSource->SetItemCloseMode(2);
        pSource->Fill(2);
        TestTabs target;
        target.SetItemCloseMode(nTargetMode);
        target.Fill(1);
        // The item is moved itself, not copied: the one object leaves the source strip and is
        // added to the target.
        CQXPTabManagerItem* pItem = pSource->GetItem(1);
        pItem->InternalAddRef(); // held while it moves; the target takes it over
        // The extra reference taken above keeps the item alive through DeleteItem; without it, the
        // item would not survive to be added to the target.
        ASSERT_TRUE(pSource->DeleteItem(1));
        target.AddItem(-1, pItem);
        pSource.reset(); // the source strip is gone (its group was removed)
        // The item still holds exactly one navigate button, with no second close button added by
        // the target; that button now names the target as its manager and carries the target's
        // mode.
        ASSERT_EQ(1u, pItem->m_arrNavigateButtons.size());
        CQXPTabManagerNavigateButton* pClose = pItem->m_arrNavigateButtons[0];
        EXPECT_EQ(&target, pClose->m_pManager);
        EXPECT_EQ(nTargetMode, pClose->m_nMode);
        // Laid out and drawn through the new strip.
        target.painter.SetLayout(tabLayoutAutoSize);
        target.SetCurSel(1);
        target.Reposition(NULL, RECT{0, 0, 400, 40});
        painttest::MemoryDC pic(400, 40);
        target.painter.DrawTabControl(&target, pic.dc()->GetSafeHdc(), RECT{0, 0, 400, 40});
        // After a layout and a draw through the target, the button has a rectangle only when the
        // target's mode is not 0.
        EXPECT_EQ(nTargetMode != 0, !IsRectEmpty(&pClose->m_rc));
    }
}

// The strip reads its item metrics from the painter: by default a fixed width of 70 with no
// minimum and no maximum; heights are reported as 0.
TEST(TabManager, ItemMetricsComeFromThePaintManager)
{
    TestTabs t;
    SIZE fixed = {-1, -1}, minimum = {-1, -1}, maximum = {-1, -1};
    t.GetItemMetrics(&fixed, &minimum, &maximum);
    EXPECT_EQ(CSize(70, 0), CSize(fixed));
    EXPECT_EQ(CSize(0, 0), CSize(minimum));
    EXPECT_EQ(CSize(0, 0), CSize(maximum));
    // SetItemMetrics(90, 40, 150) sets the fixed, minimum and maximum widths; a NULL out pointer
    // is simply not written, so each value can be read alone.
    t.painter.SetItemMetrics(90, 40, 150);
    t.GetItemMetrics(&fixed, NULL, &maximum);
    EXPECT_EQ(CSize(90, 0), CSize(fixed));
    EXPECT_EQ(CSize(150, 0), CSize(maximum));
    t.GetItemMetrics(NULL, &minimum, NULL);
    EXPECT_EQ(CSize(40, 0), CSize(minimum));
    // The widths the layout gives stay within them.
    t.Fill(3);
    t.GetItem(1)->SetCaption("A caption far longer than the widest tab may be");
    t.GetItem(2)->SetCaption("i");
    t.area = {0, 0, 900, 60};
    t.OnPropertyChanged();
    // On a layout 900 wide, the very long caption is cut to the maximum, 150, and the one-letter
    // caption grown to the minimum, 40.
    EXPECT_EQ(150, t.GetItem(1)->GetRect().right - t.GetItem(1)->GetRect().left);
    EXPECT_EQ(40, t.GetItem(2)->GetRect().right - t.GetItem(2)->GetRect().left);
}

// A host that names its scroll buttons itself.
class NamedButtonTabs : public TestTabs {
public:
    // The override names only the scroll-right button; every other button keeps the base class's
    // tooltip text.
    CString GetNavigateButtonTooltip(const CQXPTabManagerNavigateButton* pButton) const override
    {
        return pButton->m_nID == CQXPTabManagerNavigateButton::idRight
                   ? CString("Next documents")
                   : TestTabs::GetNavigateButtonTooltip(pButton);
    }
};

TEST(TabManager, NavigateButtonTooltipsComeFromTheManager)
{
    NamedButtonTabs t;
    t.Fill(12);
    t.area = {0, 0, 200, 40};
    t.OnPropertyChanged();
    CString text;
    RECT rc;
    // With twelve tabs in 200 pixels both scroll buttons have rectangles; a query at each button's
    // centre returns its number and sets rc to the button's own rectangle.
    const RECT& right = t.FindNavigateButton(CQXPTabManagerNavigateButton::idRight)->m_rc;
    ASSERT_FALSE(IsRectEmpty(&right));
    EXPECT_EQ(1, t.OnToolHitTest(POINT{(right.left + right.right) / 2, (right.top + right.bottom) / 2}, &text, &rc));
    EXPECT_STREQ("Next documents", text);
    EXPECT_EQ(CRect(right), CRect(rc));
    const RECT& left = t.FindNavigateButton(CQXPTabManagerNavigateButton::idLeft)->m_rc;
    EXPECT_EQ(0, t.OnToolHitTest(POINT{(left.left + left.right) / 2, (left.top + left.bottom) / 2}, &text, &rc));
    EXPECT_STREQ("Scroll Left", text);
}

// Selecting a tab that lies outside the strip scrolls it in: tab 11 to a negative offset with its
// right edge inside the header, and tab 0 back so its left edge is inside again.
TEST(TabPainter, SelectingAHiddenTabScrollsItIntoView)
{
    TestTabs t;
    t.Fill(12);
    t.painter.SetLayout(tabLayoutFixed);
    t.area = {0, 0, 300, 60};
    t.OnPropertyChanged();
    EXPECT_FALSE(IsRectEmpty(&t.FindNavigateButton(1)->m_rc)); // scroll right shows
    t.SetCurSel(11);
    t.OnPropertyChanged();
    EXPECT_LT(t.GetScrollOffset(), 0);
    EXPECT_LE(t.GetItem(11)->GetRect().right, t.m_rcHeaderRect.right);
    t.SetCurSel(0);
    t.OnPropertyChanged();
    EXPECT_GE(t.GetItem(0)->GetRect().left, t.m_rcHeaderRect.left);
}

// Each appearance picks a colour set and header margins {left, top, right, bottom}; unknown
// appearances, 42 and -1, fall back to appearance 0's set 1 and margins {2, 3, 6, 0}.
TEST(TabPainter, AppearancesAndColourSets)
{
    CQXPTabPainter p;
    struct {
        int appearance;
        int colors;
        RECT margins;
    } cases[] = {{0, 1, {2, 3, 6, 0}}, {4, 2, {2, 2, 4, 2}}, {8, 1, {0, 0, 0, 0}}, {10, 32, {4, 1, 0, 0}}, {42, 1, {2, 3, 6, 0}}, {-1, 1, {2, 3, 6, 0}}};
    for (auto& c : cases) {
        p.SetAppearance(c.appearance);
        EXPECT_EQ(c.colors, p.GetColor()) << c.appearance;
        RECT m = p.GetHeaderMargin();
        EXPECT_TRUE(EqualRect(&c.margins, &m)) << c.appearance;
    }
    // Colour set 3 is refused, and the painter keeps set 1 instead.
    p.SetColor(3);
    EXPECT_EQ(1, p.GetColor());
    // Slanted tabs start a button height further in; rounded ones half of it
    // at both ends.
    const int h = p.GetAppearanceSet()->m_nButtonHeight;
    // With button height h, appearance 3's left margin is 2 + h; appearance 7's left margin is 2 +
    // h / 2 and its right margin 4 + h / 2.
    p.SetAppearance(3);
    EXPECT_EQ(2 + h, p.GetHeaderMargin().left);
    p.SetAppearance(7);
    EXPECT_EQ(2 + h / 2, p.GetHeaderMargin().left);
    EXPECT_EQ(4 + h / 2, p.GetHeaderMargin().right);
    // GetSupportedColorSets returns a mask of the colour sets an appearance accepts; for
    // appearance 9 it must be 0x15.
    EXPECT_EQ(0x15, CQXPTabPainter::GetSupportedColorSets(9));
}

// A strip of three tabs, the second selected, at a side, drawn on white.
std::unique_ptr<painttest::MemoryDC> DrawStrip(int nAppearance, int nPosition, int cx, int cy, RECT* prcSelected)
{
    // The strip lives only inside this helper: the caller gets the picture, owned by the returned
    // pointer, and a copy of the selected tab's rectangle, read before the strip goes.
    TestTabs t;
    t.Fill(3);
    t.painter.SetAppearance(nAppearance);
    t.painter.SetPosition(nPosition);
    t.area = {0, 0, cx, cy};
    t.OnPropertyChanged();
    t.SetCurSel(1);
    auto pic = std::make_unique<painttest::MemoryDC>(cx, cy);
    t.painter.DrawTabControl(&t, pic->dc()->GetSafeHdc(), t.area);
    *prcSelected = t.GetItem(1)->GetRect();
    return pic;
}

// The reference colour is the top-centre pixel of the theme's tab image drawn alone, 23 rows high;
// on each side the selected tab's outermost pixel must match it, and the pictures are saved as PNG
// files to look at.
TEST(TabPainter, AppearanceTenDrawsTheThemesTabImageOnEverySide)
{
    ThemeBitmap* pImage = GetThemeResources()->LoadImage("RIBBONTAB");
    ASSERT_TRUE(pImage != NULL);
    // The image's outer edge (its top row) in the middle of the tab.
    painttest::MemoryDC img(pImage->GetWidth(), 23);
    pImage->DrawImage(img.dc(), CRect(0, 0, pImage->GetWidth(), 23), pImage->GetSource(3, 6), CRect(5, 5, 5, 5));
    const COLORREF clrEdge = img.Pixel(pImage->GetWidth() / 2, 0);

    const struct {
        int pos;
        const char* name;
    } sides[] = {{tabPositionTop, "tabs-appearance10-top.png"},
                 {tabPositionLeft, "tabs-appearance10-left.png"},
                 {tabPositionBottom, "tabs-appearance10-bottom.png"},
                 {tabPositionRight, "tabs-appearance10-right.png"}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.name);
        CRect rc;
        auto pic = DrawStrip(10, side.pos, 300, 200, &rc);
        POINT pt;
        // The outer side is the tab's top row on a top strip, its last row at the bottom, its
        // first column on the left and its last column on the right.
        switch (side.pos) {
        case tabPositionTop: pt = {rc.CenterPoint().x, rc.top}; break;
        case tabPositionBottom: pt = {rc.CenterPoint().x, rc.bottom - 1}; break;
        case tabPositionLeft: pt = {rc.left, rc.CenterPoint().y}; break;
        default: pt = {rc.right - 1, rc.CenterPoint().y}; break;
        }
        EXPECT_EQ(clrEdge, pic->Pixel(pt.x, pt.y)) << "the image's outer edge on the tab's outer side";
        EXPECT_TRUE(pic->SavePng(side.name));
    }
    // Without the theme's images: the plain look of the colour set.
    ThemeResources* pTheme = GetThemeResources();
    // The theme resources are loaded from kernel32.dll's module instead, which the following draw
    // treats as having none of the theme's images.
    pTheme->LoadTextResource(GetModuleHandleA("kernel32.dll"), NULL, FALSE);
    CRect rc;
    auto pic = DrawStrip(10, tabPositionTop, 300, 60, &rc);
    // The plain colour set is taken from a fresh strip with appearance 10, so its border colour is
    // what the tab's top edge must show without images.
    TabColorSet plain;
    {
        TestTabs t;
        t.painter.SetAppearance(10);
        plain = t.painter.GetColors();
    }
    EXPECT_EQ(plain.clrBorder, pic->Pixel(rc.CenterPoint().x, rc.top));
    EXPECT_TRUE(pic->SavePng("tabs-appearance10-without-theme.png"));
    // Loading with a NULL module afterwards must leave the resources loaded, so later tests see
    // the theme again.
    pTheme->LoadTextResource(NULL, NULL, FALSE);
    EXPECT_TRUE(pTheme->IsLoaded());
}

// The vertical font height: negative heights from -1 to -10 become -11, -12 stays -12, and 0 and
// positive 14 pass through unchanged, so a negative height is never smaller in size than 11; a
// vertical font handle exists in every case.
TEST(TabPainter, VerticalFontHeights)
{
    CQXPTabPainter p;
    struct {
        LONG height;
        LONG vertical;
    } cases[] = {{-8, -11}, {-1, -11}, {-10, -11}, {-12, -12}, {0, 0}, {14, 14}};
    for (auto& c : cases) {
        LOGFONTA lf = {};
        lf.lfHeight = c.height;
        lstrcpyA(lf.lfFaceName, "Tahoma");
        p.SetFontIndirect(&lf, FALSE);
        EXPECT_EQ(c.vertical, p.GetVerticalFontHeight()) << c.height;
        EXPECT_NE((HFONT)NULL, p.GetFont(TRUE, TRUE));
    }
}

// SetPosition raises the strip's change count, and an unknown position, 9, is stored as the top
// position.
TEST(TabPainter, PositionChangesReachTheStrips)
{
    TestTabs t;
    int before = t.changes;
    t.painter.SetPosition(tabPositionRight);
    EXPECT_GT(t.changes, before);
    EXPECT_EQ(tabPositionRight, t.GetPosition());
    t.painter.SetPosition(9);
    EXPECT_EQ(tabPositionTop, t.GetPosition());
}

// --- the mouse loops, with a window of their own -------------------------

const UINT WM_REMOVE_TAB = WM_APP + 1;

// A real window for the modal mouse loops: the loops read the messages posted to it, its window
// procedure finds this object through GWLP_USERDATA, and the strip is four fixed tabs in 480 by 60
// with tab 0 selected.
struct LoopHost {
    LoopHost()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandle(NULL);
        wc.lpszClassName = "QxTabLoopHost";
        // Once the class is registered, later registrations fail without harm; the window is
        // created from the class registered first, whose procedure is the same Proc.
        RegisterClassA(&wc);
        hWnd = CreateWindowExA(0, "QxTabLoopHost", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 200, NULL, NULL,
                               GetModuleHandle(NULL), NULL);
        // The pointer is stored only after creation, so messages sent while the window is being
        // made find no object; that is why Proc checks self before using it.
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, (LONG_PTR)this);
        tabs.Fill(4);
        tabs.painter.SetLayout(tabLayoutFixed);
        tabs.area = {0, 0, 480, 60};
        tabs.OnPropertyChanged();
        tabs.SetCurSel(0);
    }
    ~LoopHost() { DestroyWindow(hWnd); }
    POINT Centre(int i) const
    {
        RECT r = tabs.GetItem(i)->GetRect();
        POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        return pt;
    }
    // WM_REMOVE_TAB deletes the tab whose index is wParam from inside a running loop; WM_TIMER
    // calls onTimer when one is set; all else goes to DefWindowProcA.
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        LoopHost* self = (LoopHost*)GetWindowLongPtrA(h, GWLP_USERDATA);
        if (self && m == WM_REMOVE_TAB) {
            self->tabs.DeleteItem((int)w);
            return 0;
        }
        if (self && m == WM_TIMER && self->onTimer) {
            self->onTimer();
            return 0;
        }
        return DefWindowProcA(h, m, w, l);
    }
    // The middle of a navigate button.
    static POINT Centre(const CQXPTabManagerNavigateButton* b)
    {
        return POINT{(b->m_rc.left + b->m_rc.right) / 2, (b->m_rc.top + b->m_rc.bottom) / 2};
    }
    HWND hWnd;
    TestTabs tabs;
    std::function<void()> onTimer; // the window's timers, while a loop runs
};

// The button-up is posted before PerformClick, so the loop finds it at once and ends; with
// reordering off, the press is a plain click that selects Tab 2 and leaves no tab pressed.
TEST(TabLoops, ClickEndsOnRelease)
{
    LoopHost host;
    host.tabs.SetAllowReorder(FALSE);
    POINT pt = host.Centre(2);
    PostMessageA(host.hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_TRUE(host.tabs.PerformClick(host.hWnd, pt));
    EXPECT_EQ("Tab 2", host.tabs.Sel());
    EXPECT_EQ(nullptr, host.tabs.GetPressed());
}

// The removal is posted first, so the loop deletes tab 2 before it sees the move and the release;
// the click must then report no tab, keep Tab 0 selected and give the mouse capture back.
TEST(TabLoops, TabRemovedDuringTheClickIsNotUsed)
{
    LoopHost host;
    host.tabs.SetAllowReorder(FALSE);
    POINT pt = host.Centre(2);
    CQXPTabManagerItem* removed = host.tabs.GetItem(2);
    PostMessageA(host.hWnd, WM_REMOVE_TAB, 2, 0);
    PostMessageA(host.hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    PostMessageA(host.hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    host.tabs.PerformClick(host.hWnd, pt);
    EXPECT_EQ(3, host.tabs.GetItemCount());
    EXPECT_TRUE(host.tabs.clicked.empty());
    EXPECT_EQ("Tab 0", host.tabs.Sel());
    EXPECT_EQ(nullptr, host.tabs.GetPressed());
    EXPECT_NE(removed, host.tabs.GetSelectedItem());
    EXPECT_EQ(nullptr, GetCapture());
    // The remaining posted messages are pumped away so none leaks into the next test.
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// Reordering is on here, never turned off: dragging tab 0 onto tab 2's centre leaves "Tab 2" at
// index 0 and "Tab 0" at index 2, and the dragged tab stays selected.
TEST(TabLoops, DragReordersTabs)
{
    LoopHost host;
    POINT from = host.Centre(0), to = host.Centre(2);
    PostMessageA(host.hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    PostMessageA(host.hWnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    host.tabs.PerformClick(host.hWnd, from);
    EXPECT_STREQ("Tab 2", host.tabs.GetItem(0)->GetCaption());
    EXPECT_STREQ("Tab 0", host.tabs.GetItem(2)->GetCaption());
    EXPECT_EQ("Tab 0", host.tabs.Sel());
}

// Tab 1 is dragged but removed by the first posted message; the drag must not move or select it,
// the selection from the start (Tab 3) stays, and no click names the removed tab.
TEST(TabLoops, TabRemovedDuringTheDragIsNotUsed)
{
    LoopHost host;
    host.tabs.SetCurSel(3);
    POINT from = host.Centre(1), to = host.Centre(2);
    CQXPTabManagerItem* dragged = host.tabs.GetItem(1);
    PostMessageA(host.hWnd, WM_REMOVE_TAB, 1, 0);
    PostMessageA(host.hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    PostMessageA(host.hWnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    host.tabs.PerformClick(host.hWnd, from);
    EXPECT_EQ(3, host.tabs.GetItemCount());
    EXPECT_NE(dragged, host.tabs.GetSelectedItem());
    EXPECT_EQ("Tab 3", host.tabs.Sel()); // the selection of the start
    for (CQXPTabManagerItem* p : host.tabs.clicked)
        EXPECT_NE(dragged, p);
    EXPECT_EQ(nullptr, GetCapture());
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// A tab's own close button held while its tab leaves the strip (its
// document closed meanwhile): the press ends, and the button does not act
// for a tab that is gone.
TEST(TabLoops, TabRemovedWhileItsCloseButtonIsHeldIsNotClosedAgain)
{
    LoopHost host;
    host.tabs.SetItemCloseMode(2); // a close button on every tab
    host.tabs.OnPropertyChanged();
    // The tabs' own buttons take their places as the strip is drawn.
    painttest::MemoryDC pic(host.tabs.area.right, host.tabs.area.bottom);
    host.tabs.painter.DrawTabControl(&host.tabs, pic.dc()->GetSafeHdc(), host.tabs.area);
    CQXPTabManagerItem* pGone = host.tabs.GetItem(1);
    CQXPTabManagerNavigateButton* pClose = NULL;
    for (CQXPTabManagerNavigateButton* b : pGone->m_arrNavigateButtons)
        if (b->m_nID == CQXPTabManagerNavigateButton::idClose)
            pClose = b;
    ASSERT_NE(nullptr, pClose);
    ASSERT_FALSE(IsRectEmpty(&pClose->m_rc));
    const POINT on = LoopHost::Centre(pClose);
    // The test keeps the tab (and so its button) alive to look at them after.
    pGone->InternalAddRef();
    PostMessageA(host.hWnd, WM_REMOVE_TAB, 1, 0);
    PostMessageA(host.hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    PostMessageA(host.hWnd, WM_LBUTTONUP, 0, MAKELPARAM(on.x, on.y));
    host.tabs.PerformClick(host.hWnd, on);
    EXPECT_EQ(3, host.tabs.GetItemCount());
    // The close button must not report a click for the removed tab, must end unpressed, and the
    // mouse capture must be given back.
    EXPECT_TRUE(host.tabs.buttonClicks.empty());
    EXPECT_FALSE(pClose->m_bPressed);
    EXPECT_EQ(nullptr, GetCapture());
    // The test's own reference is dropped only after the button has been examined.
    pGone->InternalRelease();
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// When a loop ends, the hot tab and the hot navigate button are what lies
// under the last point, not what the press held or what was hot before it.
TEST(TabLoops, HoverIsTakenAgainWhereALoopEnds)
{
    // Which loop PerformClick runs: a plain click, a drag that reorders, or a held navigate
    // button.
    enum Loop {
        clickLoop,
        reorderLoop,
        buttonLoop
    };
    struct {
        const char* name;
        Loop loop;
        int pressed;  // the tab pressed (buttonLoop: the scroll-right button)
        int released; // the tab under the release, -1 off the strip
    } cases[] = {
        {"a click released over another tab", clickLoop, 1, 3},
        {"a click released off the strip", clickLoop, 1, -1},
        {"a reorder released off the strip", reorderLoop, 0, -1},
        {"a scroll button released over a tab", buttonLoop, -1, 0},
        {"a scroll button released off the strip", buttonLoop, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopHost host;
        host.tabs.painter.m_bHotTracking = TRUE;
        if (c.loop == buttonLoop) {
            // Eight more tabs from Fill overrun the 480-wide strip, so the scroll buttons get
            // rectangles.
            host.tabs.Fill(8); // longer than the strip: the scroll buttons show
            host.tabs.OnPropertyChanged();
        }
        host.tabs.SetAllowReorder(c.loop == reorderLoop);
        // Hover is taken only in the foreground.
        ASSERT_TRUE(qmtest::PumpUntilForeground(host.hWnd));
        CQXPTabManagerNavigateButton* pRight = host.tabs.FindNavigateButton(CQXPTabManagerNavigateButton::idRight);
        const POINT press = c.loop == buttonLoop ? LoopHost::Centre(pRight) : host.Centre(c.pressed);
        ASSERT_FALSE(c.loop == buttonLoop && IsRectEmpty(&pRight->m_rc));
        // Tracking the mouse at the press point first makes that tab or button hot, so the checks
        // below prove the hot state was taken again where the loop ended.
        host.tabs.TrackMouse(host.hWnd, press); // hot before the press
        CQXPTabManagerItem* pExpected = c.released >= 0 ? host.tabs.GetItem(c.released) : nullptr;
        // The point (250, 150) lies in the 500 by 200 window but below the 60-high strip, so it is
        // off every tab and button.
        const POINT release = c.released >= 0 ? host.Centre(c.released) : POINT{250, 150};
        PostMessageA(host.hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(release.x, release.y));
        PostMessageA(host.hWnd, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
        host.tabs.PerformClick(host.hWnd, press);
        EXPECT_EQ(nullptr, GetCapture());
        // After the loop, the hot tab is the one under the release point, or none off the strip;
        // no navigate button stays hot, nothing stays pressed.
        EXPECT_EQ(pExpected, host.tabs.GetHighlighted());
        EXPECT_EQ(nullptr, host.tabs.GetHighlightedNavigateButton());
        EXPECT_EQ(nullptr, host.tabs.GetPressed());
        EXPECT_FALSE(pRight->m_bPressed);
    }
}

// A held scroll button goes on scrolling every 20 ms also while the mouse
// is off it (shown unpressed then); released off it, it does not act.
TEST(TabLoops, ScrollingRepeatsWhileHeldAlsoOffTheButton)
{
    // Twenty-six tabs leave plenty of room to scroll right for three steps without reaching the
    // end.
    LoopHost host;
    host.tabs.Fill(26); // far longer than the strip
    host.tabs.OnPropertyChanged();
    CQXPTabManagerNavigateButton* pRight = host.tabs.FindNavigateButton(CQXPTabManagerNavigateButton::idRight);
    ASSERT_FALSE(IsRectEmpty(&pRight->m_rc));
    ASSERT_TRUE(pRight->m_bEnabled);
    // The mouse leaves the button at once; the window's timer looks on from
    // inside the loop and lets the button go once the strip has scrolled
    // three more steps (or, failing that, after 5 seconds).
    const POINT off = {250, 150};
    PostMessageA(host.hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(off.x, off.y));
    // Offsets are never above 0, so the starting 1 marks that the first timer tick has not yet
    // recorded the offset.
    int nOffsetOff = 1; // the offset when the move off the button was taken
    bool bShownPressedOff = true;
    const DWORD dwStart = GetTickCount();
    // The first tick runs after the loop has taken the move off the button: it records the offset
    // reached so far and whether the button is shown pressed; later ticks wait for three more
    // scroll steps.
    host.onTimer = [&] {
        if (nOffsetOff > 0) {
            nOffsetOff = host.tabs.GetScrollOffset();
            bShownPressedOff = pRight->m_bPressed != FALSE;
            return;
        }
        // Three steps past the recorded offset, or 5 seconds from the start, the timer stops and
        // the release is posted off the button.
        if (host.tabs.GetScrollOffset() <= nOffsetOff - 3 * host.tabs.m_nScrollStep || GetTickCount() - dwStart > 5000) {
            KillTimer(host.hWnd, 1);
            PostMessageA(host.hWnd, WM_LBUTTONUP, 0, MAKELPARAM(off.x, off.y));
        }
    };
    // A 10 ms timer checks more often than the scroll repeats, so a step is not missed.
    SetTimer(host.hWnd, 1, 10, NULL);
    host.tabs.PerformClick(host.hWnd, LoopHost::Centre(pRight));
    KillTimer(host.hWnd, 1);
    host.onTimer = nullptr;
    // A recorded offset of 0 or below shows that the first tick ran and the loop really saw the
    // mouse off the button.
    ASSERT_LE(nOffsetOff, 0);
    EXPECT_FALSE(bShownPressedOff);
    // The offset went at least three steps beyond the recorded one while the mouse was off the
    // button.
    EXPECT_LE(host.tabs.GetScrollOffset(), nOffsetOff - 3 * host.tabs.m_nScrollStep);
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_FALSE(pRight->m_bPressed);
}

} // namespace

namespace {

// One row split: the item widths, the strip's length, whether the rows are balanced, and the index
// of the first item of each row SplitRows must return.
struct RowCase {
    const char* name;
    std::vector<int> widths;
    int length;
    BOOL balance;
    std::vector<int> starts; // first item of each row
};

class TabRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(TabRows, SplitIntoRows)
{
    const RowCase& c = GetParam();
    EXPECT_EQ(c.starts, CQXPTabPainter::SplitRows(c.widths, c.length, c.balance)) << c.name;
}

// Worked: five items 60 wide in 200 fit three to a row, so the greedy split starts rows at {0, 3},
// while balancing keeps two rows and starts them at {0, 2}. Widths {100, 20, 20, 20, 100, 20} in
// 190 would greedily be 160 and 120; balanced, {0, 3} makes 140 and 140. Seven 40s in 100 keep the
// greedy four rows, but balanced as 1, 2, 2, 2.
INSTANTIATE_TEST_SUITE_P(
    Table, TabRows,
    ::testing::Values(
        RowCase{"all fit in one row", {50, 50, 50}, 200, TRUE, {0}},
        RowCase{"greedy rows leave the last one short", {60, 60, 60, 60, 60}, 200, FALSE, {0, 3}},
        RowCase{"balanced rows share the items", {60, 60, 60, 60, 60}, 200, TRUE, {0, 2}},
        RowCase{"balanced rows of unequal widths", {100, 20, 20, 20, 100, 20}, 190, TRUE, {0, 3}},
        RowCase{"an item wider than the strip has a row of its own", {300, 50, 50}, 200, TRUE, {0, 1}},
        RowCase{"as many rows as the greedy pass, shared evenly", {40, 40, 40, 40, 40, 40, 40}, 100, TRUE, {0, 1, 3, 5}},
        RowCase{"no items", {}, 100, TRUE, {}},
        RowCase{"a zero length still places every item", {10, 10}, 0, TRUE, {0, 1}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return "Case" + std::to_string(info.index); });

TEST(TabPainter, MultiRowStripKeepsTheSelectedRowNextToTheClient)
{
    TestTabs t;
    t.Fill(6);
    t.painter.SetLayout(tabLayoutMultiRow);
    t.painter.SetItemMetrics(80);
    t.painter.SetLayout(tabLayoutMultiRow);
    t.area = {0, 0, 260, 200};
    // Fixed widths through the minimum: every tab 80 wide.
    t.painter.m_nMinTabWidth = 80;
    t.painter.m_nMaxTabWidth = 80;
    t.SetCurSel(0);
    t.OnPropertyChanged();
    ASSERT_EQ(2u, t.m_arrRows.size());
    int h = t.painter.GetButtonHeight();
    RECT m = t.painter.GetHeaderMargin();
    // Two rows in the header, overlapping by 2 pixels; the client starts
    // below both (in the header's last row, inside its 3-D frame).
    EXPECT_EQ(-2, t.painter.GetAppearanceSet()->m_nRowSpacing);
    // Rows overlap by 2, so the header holds m.top + h + (h - 2) + m.bottom; the client enters the
    // header's last row by one pixel, then leaves two for the 3-D frame.
    EXPECT_EQ(t.m_rcHeaderRect.bottom - 1 + 2, t.m_rcClient.top);
    EXPECT_EQ(m.top + 2 * h - 2 + m.bottom, t.m_rcHeaderRect.bottom - t.m_rcHeaderRect.top);
    // The selected row lies next to the client, the other above it.
    EXPECT_EQ(0, t.GetItem(0)->m_nItemRow);
    // Row 0, the selected one, lies next to the client: tab 0's top is one row height less 2 below
    // tab 5's, and its bottom meets the header's bottom margin.
    EXPECT_EQ(t.GetItem(0)->GetRect().top, t.GetItem(5)->GetRect().top + h - 2);
    EXPECT_EQ(t.m_rcHeaderRect.bottom - m.bottom, t.GetItem(0)->GetRect().bottom);
    // Balanced: three tabs a row, stretched to the whole length.
    EXPECT_EQ(260 - m.right, t.GetItem(2)->GetRect().right);
    EXPECT_EQ(260 - m.right, t.GetItem(5)->GetRect().right);
    // Selecting a tab of the far row brings that row to the client.
    t.SetCurSel(4);
    t.OnPropertyChanged();
    EXPECT_EQ(0, t.GetItem(4)->m_nItemRow);
    EXPECT_GT(t.GetItem(4)->GetRect().top, t.GetItem(0)->GetRect().top);
    // A bottom strip stacks its rows downwards from the client.
    t.painter.SetPosition(tabPositionBottom);
    // At the bottom the client meets the header from above and the rows stack downward, so the
    // selected row of tab 4 now lies above tab 0's.
    EXPECT_EQ(t.m_rcHeaderRect.top + 1 - 2, t.m_rcClient.bottom);
    EXPECT_LT(t.GetItem(4)->GetRect().top, t.GetItem(0)->GetRect().top);
}

TEST(TabPainter, ColourSetsGiveTheirColours)
{
    CQXPTabPainter p;
    ToolkitColorManager* cm = ToolkitColorManager::Instance();
    p.SetAppearance(0);                                     // colour set 1
    EXPECT_EQ((COLORREF)-2, p.GetColors().clrStateFill[0]); // the checker pattern
    EXPECT_EQ(cm->GetColor(COLOR_3DFACE), p.GetColors().clrSelectedFace);
    // Appearance 5 chooses colour set 2, whose header face and normal text come from the colour
    // manager's tab colours.
    p.SetAppearance(5); // flat: its header face is colour 48
    EXPECT_EQ(2, p.GetColor());
    EXPECT_EQ(cm->GetColor(qxColorTabFace), p.GetColors().clrHeader[0]);
    EXPECT_EQ(cm->GetColor(qxColorTabText), p.GetColors().clrNormalText);
    // With theming off, colour set 4 takes its selected and pressed faces from the colour
    // manager's checked and pressed faces and is not marked Luna.
    p.m_bThemed = FALSE;
    p.SetAppearance(2);
    p.SetColor(4); // Luna without a Luna scheme
    EXPECT_EQ(cm->GetColor(qxColorCheckedFace), p.GetColors().clrSelectedFace);
    EXPECT_EQ(cm->GetColor(qxColorPressedFace), p.GetColors().clrPressedFace);
    EXPECT_FALSE(p.GetColors().bLuna);
    // Set 32 is marked Luna even with theming off.
    p.SetColor(32); // the resource set: fixed blues, or the theme's where it has them
    EXPECT_EQ(RGB(59, 97, 156), p.GetColors().clrBorder);
    EXPECT_TRUE(p.GetColors().bLuna);
    {
        // A theme text of other colours: the set takes them.
        qmtest::ScopedThemeText text("[TabManager]\r\nFrameBorder = 1 2 3\r\n[Ribbon]\r\nRibbonFace = 4 5 6\r\n"
                                     "TabSelectedText = 7 8 9\r\n[Window]\r\nHighlightSelected = 10 11 12\r\n");
        // Each key present in the theme text replaces the matching fixed colour: FrameBorder sets
        // the border and the selected outline, RibbonFace the header's first colour and the
        // client's second, TabSelectedText the selected text, HighlightSelected the hot face.
        p.SetColor(32);
        EXPECT_EQ(RGB(1, 2, 3), p.GetColors().clrBorder);
        EXPECT_EQ(RGB(1, 2, 3), p.GetColors().clrShape[tabShapeSelectedOutline]);
        EXPECT_EQ(RGB(4, 5, 6), p.GetColors().clrHeader[0]);
        EXPECT_EQ(RGB(4, 5, 6), p.GetColors().clrClient[1]);
        EXPECT_EQ(RGB(7, 8, 9), p.GetColors().clrSelectedText);
        EXPECT_EQ(RGB(10, 11, 12), p.GetColors().clrHotFace);
        EXPECT_EQ(RGB(0, 53, 154), p.GetColors().clrDarkShadow3D) << "a key the text lacks keeps its blue";
    }
    {
        // Without a theme text: the fixed blues.
        qmtest::ScopedThemeText none("");
        // An empty theme text gives set 32 back its fixed colours for border, header and client.
        p.SetColor(32);
        EXPECT_EQ(RGB(59, 97, 156), p.GetColors().clrBorder);
        EXPECT_EQ(RGB(196, 218, 250), p.GetColors().clrHeader[0]);
        EXPECT_EQ(RGB(158, 190, 245), p.GetColors().clrClient[0]);
        EXPECT_EQ(RGB(196, 218, 250), p.GetColors().clrClient[1]);
    }
    // Item colours only when the painter uses them.
    TestTabs t;
    t.Fill(2);
    t.GetItem(1)->SetColor(RGB(1, 2, 3));
    t.SetCurSel(0);
    // An item's own colour is ignored for its fill until m_bUseItemColors is set; until then the
    // fill is the set's normal face.
    EXPECT_EQ(t.painter.GetColors().clrNormalFace, t.painter.GetItemFill(&t, t.GetItem(1)));
    t.painter.m_bUseItemColors = TRUE;
    EXPECT_EQ(RGB(1, 2, 3), t.painter.GetItemFill(&t, t.GetItem(1)));
    // The text colours by state.
    t.GetItem(1)->SetEnabled(FALSE);
    // A disabled tab takes the disabled text colour; the selected tab takes the selected text
    // colour.
    EXPECT_EQ(t.painter.GetColors().clrDisabledText, t.painter.GetItemTextColor(&t, t.GetItem(1)));
    EXPECT_EQ(t.painter.GetColors().clrSelectedText, t.painter.GetItemTextColor(&t, t.GetItem(0)));
}

// The second Luna set (16) by the colour manager's scheme, with and without
// the painter allowing the Luna colours. Allowed, it takes the Luna set's
// colours whole (the base set's texts, the Luna faces, on a scheme the
// scheme's colours); else its own light headers on the blue, olive and
// silver schemes.
TEST(TabPainter, SecondLunaSetByScheme)
{
    // The negative codes are resolved by col() to the colour manager's colours under each row's
    // scheme; any other value in a row is compared as it is.
    const COLORREF kFace = (COLORREF)-3, kStyleBorder = (COLORREF)-4, kMix = (COLORREF)-5, kShadow = (COLORREF)-6,
                   kChecked = (COLORREF)-7, kWindow = (COLORREF)-8, kText = (COLORREF)-9, kWindowText = (COLORREF)-10,
                   kLunaSelected = RGB(255, 194, 115);
    struct Row {
        int scheme;
        BOOL allowLuna;
        COLORREF header0, header1, normal, client0, client1, border, selected, selectedText;
        BOOL luna, gradient;
    } rows[] = {
        {qxColorThemeBlue, TRUE, RGB(196, 218, 250), RGB(252, 253, 254), RGB(162, 192, 246), RGB(158, 190, 245),
         RGB(196, 218, 250), RGB(59, 97, 156), kLunaSelected, kText, TRUE, FALSE},
        {qxColorThemeOlive, TRUE, RGB(242, 241, 228), RGB(252, 254, 254), RGB(208, 222, 170), RGB(217, 217, 167),
         RGB(242, 241, 228), RGB(96, 128, 88), kLunaSelected, kText, TRUE, FALSE},
        {qxColorThemeClassic, TRUE, kFace, kMix, kFace, kFace, kMix, kShadow, kChecked, kText, FALSE, FALSE},
        {qxColorThemeBlue, FALSE, RGB(228, 226, 213), RGB(228, 226, 213), kFace, kFace, kFace, kStyleBorder, kWindow,
         kWindowText, FALSE, TRUE},
        {qxColorThemeOlive, FALSE, RGB(228, 226, 213), RGB(228, 226, 213), kFace, kFace, kFace, kStyleBorder, kWindow,
         kWindowText, FALSE, TRUE},
        {qxColorThemeSilver, FALSE, RGB(238, 238, 238), RGB(238, 238, 238), RGB(245, 245, 248), kFace, kFace,
         kStyleBorder, kWindow, kWindowText, FALSE, TRUE},
        {qxColorThemeClassic, FALSE, kFace, kFace, kFace, kFace, kFace, kStyleBorder, kWindow, kWindowText, FALSE,
         FALSE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "scheme " << r.scheme << (r.allowLuna ? " Luna allowed" : ""));
        // FixedColors sets the colour manager's scheme for this row, so every colour read below
        // belongs to that scheme.
        painttest::FixedColors colors(r.scheme);
        ToolkitColorManager* cm = ToolkitColorManager::Instance();
        auto col = [&](COLORREF c) {
            return c == kFace          ? cm->GetColor(COLOR_3DFACE)
                   : c == kStyleBorder ? cm->GetColor(qxColorStyleBorder)
                   : c == kMix         ? MixColors(cm->GetColor(COLOR_3DFACE), cm->GetColor(COLOR_WINDOW), 205)
                   : c == kShadow      ? cm->GetColor(COLOR_3DSHADOW)
                   : c == kChecked     ? cm->GetColor(qxColorCheckedFace)
                   : c == kWindow      ? cm->GetColor(COLOR_WINDOW)
                   : c == kText        ? cm->GetColor(COLOR_BTNTEXT)
                   : c == kWindowText  ? cm->GetColor(COLOR_WINDOWTEXT)
                                       : c;
        };
        CQXPTabPainter p;
        // m_bThemed decides whether colour set 16 may use the Luna colours.
        p.m_bThemed = r.allowLuna;
        p.SetAppearance(2);
        p.SetColor(16);
        // Set 16 must be the second Luna set class, whichever scheme and setting the row has.
        ASSERT_TRUE(dynamic_cast<CTabColorSetLuna2*>(p.GetColorSet()) != nullptr);
        const TabColorSet& c = p.GetColors();
        EXPECT_EQ(col(r.header0), c.clrHeader[0]);
        EXPECT_EQ(col(r.header1), c.clrHeader[1]);
        EXPECT_EQ(col(r.normal), c.clrNormalFace);
        EXPECT_EQ(col(r.client0), c.clrClient[0]);
        EXPECT_EQ(col(r.client1), c.clrClient[1]);
        EXPECT_EQ(col(r.border), c.clrBorder);
        EXPECT_EQ(col(r.border), c.clrShape[tabShapeSelectedOutline]);
        EXPECT_EQ(col(r.selected), c.clrSelectedFace);
        EXPECT_EQ(col(r.selectedText), c.clrSelectedText);
        EXPECT_EQ(r.luna, c.bLuna);
        EXPECT_EQ(r.gradient, c.bItemGradient);
        // Where the set is not Luna, its hot and pressed faces come from the colour manager's
        // checked and pressed faces.
        if (!r.luna) {
            EXPECT_EQ(cm->GetColor(qxColorCheckedFace), c.clrHotFace);
            EXPECT_EQ(cm->GetColor(qxColorPressedFace), c.clrPressedFace);
        }
    }
}

// The Luna sets' tabs by state: the first three tabs selected, hot and
// pressed. The Luna set shades every tab from white and gives the pressed
// tab its own face; the second Luna set shades only on the blue, olive and
// silver schemes and has no pressed face.
TEST(TabPainter, LunaSetsFillTabsByState)
{
    enum Face {
        selected,
        hotFace,
        pressedFace,
        normalFace
    };
    struct Row {
        const char* what;
        int colors, scheme;
        BOOL shaded;
        Face faces[3];
    } rows[] = {
        {"Luna set without the Luna colours", 4, qxColorThemeClassic, TRUE, {selected, hotFace, pressedFace}},
        {"second Luna set on the silver scheme", 16, qxColorThemeSilver, TRUE, {selected, hotFace, normalFace}},
        {"second Luna set without a scheme", 16, qxColorThemeClassic, FALSE, {selected, hotFace, normalFace}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        painttest::FixedColors colors(r.scheme);
        TestTabs t;
        t.Fill(3);
        t.painter.m_bThemed = FALSE;
        // SetCurSel, SetHot and SetPressed give the first three tabs the three states, one tab
        // each.
        t.painter.SetAppearance(6); // box tabs: each filled whole
        t.painter.SetColor(r.colors);
        t.area = {0, 0, 300, 60};
        t.OnPropertyChanged();
        t.SetCurSel(0);
        t.SetHot(1);
        t.SetPressed(2);
        const TabColorSet& c = t.painter.GetColors();
        const COLORREF faces[] = {c.clrSelectedFace, c.clrHotFace, c.clrPressedFace, c.clrNormalFace};
        for (int i = 0; i < 3; ++i) {
            const COLORREF face = faces[r.faces[i]];
            painttest::MemoryDC pic(300, 60);
            const RECT& rc = t.GetItem(i)->GetRect();
            // FillItem returns the face colour it used, which must be the one the row names for
            // that state.
            EXPECT_EQ(face, t.painter.GetColorSet()->FillItem(pic.dc()->GetSafeHdc(), rc, &t, t.GetItem(i))) << i;
            const int x = (rc.left + rc.right) / 2;
            const COLORREF top = pic.Pixel(x, rc.top), bottom = pic.Pixel(x, rc.bottom - 1);
            // An unshaded fill is one flat colour, the same at the tab's top and bottom rows.
            if (!r.shaded) {
                EXPECT_EQ(face, top) << i;
                EXPECT_EQ(face, bottom) << i;
                continue;
            }
            // From the face's mix with white at the outer edge to the face
            // at the client side.
            auto alike = [](COLORREF a, COLORREF b) {
                return std::abs(GetRValue(a) - GetRValue(b)) <= 4 && std::abs(GetGValue(a) - GetGValue(b)) <= 4 &&
                       std::abs(GetBValue(a) - GetBValue(b)) <= 4;
            };
            EXPECT_PRED2(alike, MixColors(face, RGB(255, 255, 255), 300), top) << i;
            EXPECT_PRED2(alike, face, bottom) << i;
        }
    }
}

// The face of a scroll button by colour set and state: its frame's top-left
// and bottom-right colours and the fill just inside the frame.
TEST(TabPainter, NavigateButtonFacesByColourSet)
{
    enum State {
        normal,
        hot,
        pressed
    };
    const COLORREF kNone = (COLORREF)-3, kLunaBorder = RGB(0, 0, 128);
    struct Row {
        const char* what;
        int scheme, appearance, colors;
        BOOL allowLuna;
        State state;
        // Colour numbers are colour manager indexes, read with GetColor under the row's scheme.
        int topLeft, bottomRight, fill; // colour numbers; -1: no frame or fill of its own
        COLORREF fixedFrame;            // a fixed frame colour instead
    } rows[] = {
        {"default set, hot", qxColorThemeClassic, 0, 1, TRUE, hot, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW, -1, kNone},
        {"default set, pressed", qxColorThemeClassic, 0, 1, TRUE, pressed, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT, -1,
         kNone},
        {"default set, normal", qxColorThemeClassic, 0, 1, TRUE, normal, -1, -1, -1, kNone},
        {"flat set, hot", qxColorThemeClassic, 5, 2, TRUE, hot, COLOR_3DFACE, COLOR_BTNTEXT, -1, kNone},
        {"flat set, pressed", qxColorThemeClassic, 5, 2, TRUE, pressed, COLOR_BTNTEXT, COLOR_3DFACE, -1, kNone},
        {"Luna set without Luna, hot", qxColorThemeClassic, 2, 4, FALSE, hot, qxColorHotBorder, qxColorHotBorder,
         qxColorHotFace, kNone},
        {"Luna set without Luna, pressed", qxColorThemeClassic, 2, 4, FALSE, pressed, qxColorCheckedBorder,
         qxColorCheckedBorder, qxColorPressedFace, kNone},
        {"second Luna set without Luna, hot", qxColorThemeClassic, 2, 16, FALSE, hot, qxColorHotBorder,
         qxColorHotBorder, qxColorHotFace, kNone},
        {"Luna set on the blue scheme, hot", qxColorThemeBlue, 2, 4, TRUE, hot, -1, -1, -1, kLunaBorder},
        {"Luna set on the blue scheme, pressed", qxColorThemeBlue, 2, 4, TRUE, pressed, -1, -1, -1, kLunaBorder},
        {"Luna set on the blue scheme, normal", qxColorThemeBlue, 2, 4, TRUE, normal, -1, -1, -1, kNone},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        painttest::FixedColors colors(r.scheme);
        ToolkitColorManager* cm = ToolkitColorManager::Instance();
        TestTabs t;
        t.Fill(12);
        t.painter.m_bThemed = r.allowLuna;
        t.painter.SetAppearance(r.appearance);
        t.painter.SetColor(r.colors);
        t.area = {0, 0, 200, 40};
        t.OnPropertyChanged();
        CQXPTabManagerNavigateButton* b = t.FindNavigateButton(CQXPTabManagerNavigateButton::idRight);
        ASSERT_FALSE(IsRectEmpty(&b->m_rc));
        // The button is put in the row's state: pressed through its flag, hot by making it the
        // strip's hot button; the normal state has neither.
        b->m_bPressed = r.state == pressed;
        t.SetHotButton(r.state == normal ? NULL : b);
        painttest::MemoryDC pic(200, 40);
        t.painter.DrawTabControl(&t, pic.dc()->GetSafeHdc(), t.area);
        const RECT rc = b->m_rc;
        // What lies under the button when it has no face: the header.
        painttest::MemoryDC plain(200, 40);
        b->m_bPressed = FALSE;
        t.SetHotButton(NULL);
        t.painter.DrawTabControl(&t, plain.dc()->GetSafeHdc(), t.area);
        const COLORREF under = plain.Pixel(rc.left + 1, rc.top);
        // A fixed frame colour must appear at the button's top-left and bottom-right, with a fill
        // inside that differs from the header.
        if (r.fixedFrame != kNone) {
            EXPECT_EQ(r.fixedFrame, pic.Pixel(rc.left + 1, rc.top));
            EXPECT_EQ(r.fixedFrame, pic.Pixel(rc.right - 1, rc.bottom - 2));
            EXPECT_NE(under, pic.Pixel(rc.left + 1, rc.top + 1)) << "a gradient inside";
        } else if (r.topLeft < 0) {
            EXPECT_EQ(under, pic.Pixel(rc.left + 1, rc.top)) << "no face";
        } else {
            EXPECT_EQ(cm->GetColor(r.topLeft), pic.Pixel(rc.left + 1, rc.top));
            EXPECT_EQ(cm->GetColor(r.bottomRight), pic.Pixel(rc.right - 1, rc.bottom - 2));
        }
        // Where the row names a fill, the pixel just inside the frame must be that colour.
        if (r.fill >= 0)
            EXPECT_EQ(cm->GetColor(r.fill), pic.Pixel(rc.left + 1, rc.top + 1));
    }
}

// The resource set's scroll buttons with the Office 2007 theme loaded: the
// theme's button picture when hot (state 0) or pressed (state 1), nothing
// otherwise.
TEST(TabPainter, ResourceSetNavigateButtonsShowTheThemesPicture)
{
    // The theme text sets only the normal tab text colour, so FillNavigateButton must return
    // RGB(1, 2, 3) in every state.
    qmtest::ScopedThemeText text("[Ribbon]\r\nTabNormalText = 1 2 3\r\n");
    ThemeBitmap* pImage = GetThemeResources()->LoadImage("TOOLBARBUTTONS22");
    ASSERT_TRUE(pImage != NULL);
    TestTabs t;
    t.Fill(12);
    t.painter.SetAppearance(10);
    // Appearance 10 chooses colour set 32, the resource set.
    ASSERT_EQ(32, t.painter.GetColor());
    t.area = {0, 0, 200, 40};
    t.OnPropertyChanged();
    CQXPTabManagerNavigateButton* b = t.FindNavigateButton(CQXPTabManagerNavigateButton::idRight);
    ASSERT_FALSE(IsRectEmpty(&b->m_rc));
    const RECT rc = b->m_rc;
    struct {
        const char* what;
        BOOL pressed, hot;
        int state; // -1: no picture
    } cases[] = {{"normal", FALSE, FALSE, -1}, {"hot", FALSE, TRUE, 0}, {"pressed", TRUE, TRUE, 1}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        b->m_bPressed = k.pressed;
        t.SetHotButton(k.hot ? b : NULL);
        painttest::MemoryDC alone(200, 40);
        RECT rcFace = rc;
        EXPECT_EQ(RGB(1, 2, 3), t.painter.GetColorSet()->FillNavigateButton(alone.dc()->GetSafeHdc(), &t, b, rcFace))
            << "the normal text colour";
        painttest::MemoryDC strip(200, 40);
        t.painter.DrawTabControl(&t, strip.dc()->GetSafeHdc(), t.area);
        // In the normal state the strip must match one drawn with an empty theme text, at both
        // inner corners of the button.
        if (k.state < 0) {
            // As without the theme: no face of its own.
            painttest::MemoryDC bare(200, 40);
            {
                qmtest::ScopedThemeText none("");
                t.painter.DrawTabControl(&t, bare.dc()->GetSafeHdc(), t.area);
            }
            EXPECT_EQ(bare.Pixel(rc.left + 1, rc.top + 1), strip.Pixel(rc.left + 1, rc.top + 1));
            EXPECT_EQ(bare.Pixel(rc.right - 2, rc.bottom - 2), strip.Pixel(rc.right - 2, rc.bottom - 2));
            continue;
        }
        // The picture drawn over the plain strip.
        painttest::MemoryDC ref(200, 40);
        b->m_bPressed = FALSE;
        t.SetHotButton(NULL);
        t.painter.DrawTabControl(&t, ref.dc()->GetSafeHdc(), t.area);
        pImage->DrawImage(ref.dc(), CRect(rc), pImage->GetSource(k.state, 4), CRect(8, 8, 8, 8));
        EXPECT_EQ(ref.Pixel(rc.left + 1, rc.top + 1), strip.Pixel(rc.left + 1, rc.top + 1));
        EXPECT_EQ(ref.Pixel(rc.right - 2, rc.bottom - 2), strip.Pixel(rc.right - 2, rc.bottom - 2));
    }
    // The button is left unpressed once all cases have run.
    b->m_bPressed = FALSE;
}

} // namespace
