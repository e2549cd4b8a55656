// Gallery items, their layout in rows and the keyboard, mouse and scroll
// arithmetic over it, all without windows.
#include <qx/galleryitems.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Prints a CRect as (left,top,right,bottom) in googletest failure messages. It sits at global
// scope beside CRect so googletest's printer finds it by argument-dependent lookup.
void PrintTo(const CRect& rc, std::ostream* os)
{
    *os << "(" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << ")";
}

namespace {

// An item of its own size (width 0 fills the row).
class SizedItem : public GalleryItem {
public:
    // Reports a fixed size whatever size the list sets with SetItemSize, so a row can mix cell
    // widths and heights; width 0 asks for a cell as wide as the row.
    SizedItem(int cx, int cy) : m_size(cx, cy) {}
    CSize GetSize() const override { return m_size; }

private:
    CSize m_size;
};

// Label "A", three 40 x 30 items, a fourth that wraps, label "B", an item
// filling the row (height 25) and one more 40 x 30 item.
std::unique_ptr<GalleryItemList> SampleList()
{
    // Gives eight records, indices 0 to 7: label A, items 101 to 104 at indices 1 to 4, label B at
    // 5, the row-filling item 106 at 6 and item 107 at 7. The tests below name records by these
    // indices.
    std::unique_ptr<GalleryItemList> list(new GalleryItemList);
    list->SetItemSize(40, 30);
    list->AddLabel("A");
    for (int i = 1; i <= 4; ++i)
        list->AddItem(100 + i, ("Item " + std::to_string(i)).c_str());
    list->AddLabel("B");
    // This AddItem overload returns the item it was given, so the ID can be set on it afterwards.
    GalleryItem* pWide = list->AddItem(new SizedItem(0, 25));
    pWide->SetID(106);
    list->AddItem(107, "Item 7");
    return list;
}

// Gives a width of 130 and a height of 100. Three 40-wide cells fill 120 of the 130, so a fourth
// cell wraps to a new row, and one page is 100 high.
const CRect kItems(5, 10, 135, 110);

CRect Rec(const CQXPGalleryLayout& layout, int i)
{
    // Converts the record's rcItem to CRect so EXPECT_EQ can compare it and print it with PrintTo.
    return CRect(layout.GetAt(i).rcItem);
}

TEST(GalleryItemList, AddRemoveAndIndexes)
{
    GalleryItemList list;
    EXPECT_EQ(nullptr, list.GetItem(0));
    GalleryItem* a = list.AddItem(7, "Seven");
    GalleryItem* l = list.AddLabel("Group");
    // A NULL caption is read back as an empty string, as the check on b shows.
    GalleryItem* b = list.AddItem(8, NULL);
    ASSERT_EQ(3, list.GetItemCount());
    EXPECT_EQ(7, a->GetID());
    EXPECT_STREQ("Seven", a->GetCaption());
    EXPECT_FALSE(a->IsLabel());
    EXPECT_TRUE(l->IsLabel());
    EXPECT_STREQ("", b->GetCaption());
    EXPECT_EQ(&list, b->GetList());
    EXPECT_EQ(2, b->GetIndex());
    EXPECT_EQ(nullptr, list.GetItem(-1));
    EXPECT_EQ(nullptr, list.GetItem(3));

    list.SetItemSize(24, 18);
    EXPECT_EQ(CSize(24, 18), a->GetSize());
    // The label reports width 0, so it fills its row, and height 19. Its height stays 19 and does
    // not follow the 18 set for items.
    EXPECT_EQ(CSize(0, 19), l->GetSize());

    // Removing index 0 moves every later record down one place, and GetIndex reports the new
    // position.
    list.Remove(0);
    ASSERT_EQ(2, list.GetItemCount());
    EXPECT_EQ(l, list.GetItem(0));
    EXPECT_EQ(0, l->GetIndex());
    EXPECT_EQ(1, b->GetIndex());
    list.Remove(5); // out of range: nothing
    EXPECT_EQ(2, list.GetItemCount());
    list.RemoveAll();
    EXPECT_EQ(0, list.GetItemCount());
}

TEST(GalleryItemList, EveryChangeMakesTheLayoutStale)
{
    auto list = SampleList();
    CQXPGalleryLayout layout;
    layout.Layout(list.get(), kItems, TRUE);
    EXPECT_TRUE(layout.IsCurrent(list.get()));

    const struct {
        const char* name;
        void (*change)(GalleryItemList*);
    } changes[] = {
        {"add", [](GalleryItemList* p) { p->AddItem(1, "x"); }},
        {"add label", [](GalleryItemList* p) { p->AddLabel("x"); }},
        {"remove", [](GalleryItemList* p) { p->Remove(0); }},
        {"remove all", [](GalleryItemList* p) { p->RemoveAll(); }},
        {"item size", [](GalleryItemList* p) { p->SetItemSize(10, 10); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // Laying out again before each change puts every case back to a current layout, so each
        // change is judged alone and not by what the previous change left behind.
        layout.Layout(list.get(), kItems, TRUE);
        c.change(list.get());
        EXPECT_FALSE(layout.IsCurrent(list.get()));
    }

    GalleryItemList other;
    layout.Layout(list.get(), kItems, TRUE);
    // A layout is current only for the list it was made from; another list or NULL does not match.
    EXPECT_FALSE(layout.IsCurrent(&other));
    EXPECT_FALSE(layout.IsCurrent(NULL));
    // Laying out NULL counts as current for NULL and holds no records and no height.
    layout.Layout(NULL, kItems, TRUE);
    EXPECT_TRUE(layout.IsCurrent(NULL));
    EXPECT_EQ(0, layout.GetCount());
    EXPECT_EQ(0, layout.GetContentHeight());
}

TEST(GalleryLayout, RowsLabelsAndWrapping)
{
    auto list = SampleList();
    const struct {
        const char* name;
        BOOL bShowLabels;
        CRect rects[8];
        int rowStarts[8];
        int contentHeight;
    } cases[] = {
        {"labels shown",
         TRUE,
         {{5, 10, 135, 29}, {5, 30, 45, 60}, {45, 30, 85, 60}, {85, 30, 125, 60}, {5, 60, 45, 90}, {5, 90, 135, 109}, {5, 110, 135, 135}, {5, 135, 45, 165}},
         {1, 1, 0, 0, 1, 1, 1, 1},
         155},
        {"labels hidden",
         FALSE,
         {{0, 0, 0, 0}, {5, 10, 45, 40}, {45, 10, 85, 40}, {85, 10, 125, 40}, {5, 40, 45, 70}, {0, 0, 0, 0}, {5, 70, 135, 95}, {5, 95, 45, 125}},
         {0, 1, 0, 0, 1, 0, 1, 1},
         115},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQXPGalleryLayout layout;
        // With labels shown, label A takes 10 to 29 and its row ends one pixel lower, so items 1
        // to 3 run from 30 to 60 at x 5, 45 and 85. Item 4 wraps to 60..90, label B takes 90..109,
        // item 6 takes 110..135 and item 7 takes 135..165. That gives 165 - 10 = 155. With labels
        // hidden, the labels get empty rects and start no row, so the content is 125 - 10 = 115.
        layout.Layout(list.get(), kItems, c.bShowLabels);
        ASSERT_EQ(8, layout.GetCount());
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.rects[i], Rec(layout, i));
            // The first record of each row is marked. Hidden labels are not, so in the hidden case
            // item 1 is the first row start.
            EXPECT_EQ(c.rowStarts[i], layout.GetAt(i).bBeginRow);
            EXPECT_EQ(list->GetItem(i), layout.GetAt(i).pItem);
        }
        EXPECT_EQ(c.contentHeight, layout.GetContentHeight());
    }
}

TEST(GalleryLayout, TallestItemSetsTheRowHeight)
{
    GalleryItemList list;
    list.AddItem(new SizedItem(30, 20));
    list.AddItem(new SizedItem(30, 45));
    list.AddItem(new SizedItem(30, 10));
    list.AddLabel("after");
    CQXPGalleryLayout layout;
    // In a width of 60 two 30-wide cells fit per row, so the third item wraps.
    layout.Layout(&list, CRect(0, 0, 60, 200), TRUE);
    EXPECT_EQ(CRect(0, 0, 30, 20), Rec(layout, 0));
    EXPECT_EQ(CRect(30, 0, 60, 45), Rec(layout, 1));
    // The second row starts at 45, the bottom of the tallest cell in the first row, not at 20.
    EXPECT_EQ(CRect(0, 45, 30, 55), Rec(layout, 2));
    EXPECT_EQ(CRect(0, 55, 60, 74), Rec(layout, 3));
    // The label ends at 74, and the height of 75 includes the one pixel left below a label.
    EXPECT_EQ(75, layout.GetContentHeight());
}

TEST(GalleryLayout, Borders)
{
    const struct {
        const char* name;
        BOOL bBorders;
        int cxScroll;
        BOOL bGap;
        RECT margin;
        CRect expected;
    } cases[] = {
        {"nothing", FALSE, 0, FALSE, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"frame", TRUE, 0, FALSE, {0, 0, 0, 0}, {1, 1, 1, 1}},
        {"frame and column", TRUE, 16, FALSE, {0, 0, 0, 0}, {1, 1, 17, 1}},
        {"system bar and bottom gap", FALSE, 17, TRUE, {0, 0, 0, 0}, {0, 0, 17, 2}},
        {"margins add", TRUE, 16, FALSE, {2, 3, 4, 5}, {3, 4, 21, 6}},
        {"margins with gap", FALSE, 0, TRUE, {1, 1, 1, 1}, {1, 1, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result adds up per side. A frame adds 1 to every side, the scroll width adds to the
        // right, a bottom gap adds 2 to the bottom, and margins add side by side. For example,
        // margins {2,3,4,5} plus a frame and 16 give {3,4,21,6}.
        EXPECT_EQ(c.expected, QXPGalleryBorders(c.bBorders, c.cxScroll, c.bGap, c.margin));
    }
}

TEST(GalleryLayout, HitTestShiftsByTheOffsetAndStopsBelowTheItems)
{
    auto list = SampleList();
    CQXPGalleryLayout layout;
    layout.Layout(list.get(), kItems, TRUE);
    const struct {
        int x, y, offset, index;
        CRect rc;
    } cases[] = {
        {6, 31, 0, 1, {5, 30, 45, 60}},
        {84, 59, 0, 2, {45, 30, 85, 60}},
        {130, 40, 0, -1, {}}, // right of the last cell of the row
        {6, 15, 0, -1, {}},   // on the label
        {6, 11, 20, 1, {5, 10, 45, 40}},
        {6, 150, 0, -1, {}}, // a record below the items is never hit
        {6, 100, 45, 7, {5, 90, 45, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " @" << c.offset);
        RECT rc = {};
        // The offset is added to the point's y before the cells are searched. The point (6,11) at
        // offset 20 lies at content y 31, inside item 1, and the rect comes back moved up by 20 to
        // {5,10,45,40}. The point (6,150) gives -1 even though item 7 spans 135..165, because 150
        // is below kItems' bottom of 110.
        EXPECT_EQ(c.index, layout.HitTest({c.x, c.y}, c.offset, &rc));
        if (c.index >= 0) {
            // The rect is compared only on a hit, since a miss may leave rc as it was.
            EXPECT_EQ(c.rc, CRect(rc));
        }
    }
}

TEST(GalleryLayout, ClampAndEnsureVisible)
{
    auto list = SampleList();
    CQXPGalleryLayout layout;
    layout.Layout(list.get(), kItems, TRUE); // content 155, page 100
    // The content is 155 and the page is 100, so offsets are kept in 0..55.
    EXPECT_EQ(0, layout.ClampOffset(-5));
    EXPECT_EQ(55, layout.ClampOffset(1000));
    EXPECT_EQ(30, layout.ClampOffset(30));

    const struct {
        const char* name;
        int index, offset;
        BOOL bLabels;
        int expected;
    } cases[] = {
        {"shown", 1, 0, TRUE, 0},
        {"below", 7, 0, TRUE, 55},
        {"partly below", 6, 0, TRUE, 25},
        {"above, label fits", 1, 55, TRUE, 0},
        {"above, no labels", 1, 55, FALSE, 20},
        {"above, its label fits", 4, 55, TRUE, 0},
        {"shown at the end", 6, 55, TRUE, 55},
        {"bad index", 12, 30, TRUE, 30},
        {"no index", -1, 30, TRUE, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In content coordinates item 7 spans 125..155, so showing it needs offset 155 - 100 = 55.
        // Item 6 spans 100..125, which needs 25. Item 1 spans 20..50 and is above offset 55. With
        // labels it goes to 0 so label A at 0..19 shows too; without labels it goes to 20, the
        // item's own top. Item 4 spans 50..80, and its label at 0 fits on the same page of 100, so
        // it also gets 0. An index outside the records keeps the given offset.
        EXPECT_EQ(c.expected, layout.EnsureVisibleOffset(c.index, c.offset, c.bLabels));
    }

    // In a short gallery the label does not fit with the item: the item's
    // top goes to the top.
    CQXPGalleryLayout shortLayout;
    shortLayout.Layout(list.get(), CRect(5, 10, 135, 60), TRUE);
    // A page of 50 cannot hold label A (0) together with item 4's bottom (80), so the offset is
    // item 4's top, 50. The offsets then run up to 155 - 50 = 105.
    EXPECT_EQ(50, shortLayout.EnsureVisibleOffset(4, 60, TRUE));
    EXPECT_EQ(105, shortLayout.ClampOffset(500));

    // Content shorter than the items: never scrolled.
    GalleryItemList small;
    small.SetItemSize(40, 30);
    small.AddItem(1, "one");
    CQXPGalleryLayout smallLayout;
    smallLayout.Layout(&small, kItems, TRUE);
    // A single 30-high item in a page of 100 leaves nothing to scroll, so every offset clamps to
    // 0.
    EXPECT_EQ(0, smallLayout.ClampOffset(40));
}

// One keyboard case: the key, the Shift and right-to-left flags, the hot index before the key (-1
// for none), the hot index expected after it and whether the key counts as handled.
struct KeyCase {
    const char* name;
    UINT key;
    BOOL shift;
    BOOL rtl;
    int hot;
    int result;
    BOOL handled;
};

void RunKeys(const CQXPGalleryLayout& layout, const KeyCase* cases, size_t count, int cxItem)
{
    for (size_t i = 0; i < count; ++i) {
        const KeyCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // Both outputs start as -1, which is neither TRUE nor FALSE, so the checks below fail if
        // OnKey leaves either output unwritten.
        BOOL bHandled = -1, bExecute = -1;
        EXPECT_EQ(c.result, layout.OnKey(c.key, c.shift, c.rtl, c.hot, cxItem, &bHandled, &bExecute));
        EXPECT_EQ(c.handled, bHandled);
        // bExecute is TRUE only for Enter and is written as FALSE for every other key.
        EXPECT_EQ(c.key == VK_RETURN, bExecute);
    }
}

TEST(GalleryKeyboard, EveryKey)
{
    auto list = SampleList();
    CQXPGalleryLayout layout;
    // Items 1 and 4 both start at x 5, so Down from 1 lands on 4. Item 2 at x 45 has no cell under
    // it in the next row, so Down from 2 stays put and is not handled. Page Down from 1 (bottom
    // 60) reaches 6 (bottom 135, 75 below) but not 7 (bottom 165, 105 below, more than the page of
    // 100). Page Up from 7 (top 135) likewise reaches 4 (top 60) and not 1 (top 30).
    layout.Layout(list.get(), kItems, TRUE);
    // Rows: [A] [1 2 3] [4] [B] [6 full width] [7]
    const KeyCase cases[] = {
        {"tab from none", VK_TAB, FALSE, FALSE, -1, 1, TRUE},
        {"tab", VK_TAB, FALSE, FALSE, 3, 4, TRUE},
        {"tab skips a label", VK_TAB, FALSE, FALSE, 4, 6, TRUE},
        {"tab leaves at the end", VK_TAB, FALSE, FALSE, 7, 7, FALSE},
        {"shift tab", VK_TAB, TRUE, FALSE, 6, 4, TRUE},
        {"shift tab leaves at the start", VK_TAB, TRUE, FALSE, 1, 1, FALSE},
        {"shift tab from none", VK_TAB, TRUE, FALSE, -1, 7, TRUE},
        {"enter executes", VK_RETURN, FALSE, FALSE, 2, 2, FALSE},
        {"home", VK_HOME, FALSE, FALSE, 6, 1, TRUE},
        {"end", VK_END, FALSE, FALSE, 2, 7, TRUE},
        {"right", VK_RIGHT, FALSE, FALSE, 1, 2, TRUE},
        {"right wraps to the row start", VK_RIGHT, FALSE, FALSE, 3, 1, TRUE},
        {"right alone in its row", VK_RIGHT, FALSE, FALSE, 4, 4, TRUE},
        {"left", VK_LEFT, FALSE, FALSE, 2, 1, TRUE},
        {"left wraps to the row end", VK_LEFT, FALSE, FALSE, 1, 3, TRUE},
        {"right to left: right goes left", VK_RIGHT, FALSE, TRUE, 2, 1, TRUE},
        {"right to left: left goes right", VK_LEFT, FALSE, TRUE, 2, 3, TRUE},
        {"down, same column", VK_DOWN, FALSE, FALSE, 1, 4, TRUE},
        {"down past a label", VK_DOWN, FALSE, FALSE, 4, 6, TRUE},
        {"down at the bottom", VK_DOWN, FALSE, FALSE, 7, 7, FALSE},
        {"down with no column below", VK_DOWN, FALSE, FALSE, 2, 2, FALSE},
        {"up at the top", VK_UP, FALSE, FALSE, 1, 1, FALSE},
        {"up", VK_UP, FALSE, FALSE, 7, 6, TRUE},
        {"down from none", VK_DOWN, FALSE, FALSE, -1, 1, TRUE},
        {"up from none", VK_UP, FALSE, FALSE, -1, 7, TRUE},
        {"page down", VK_NEXT, FALSE, FALSE, 1, 6, TRUE},
        {"page up", VK_PRIOR, FALSE, FALSE, 7, 4, TRUE},
        {"page up at the top", VK_PRIOR, FALSE, FALSE, 1, 1, TRUE},
        {"page down from none", VK_NEXT, FALSE, FALSE, -1, 6, TRUE},
        {"other keys", VK_F2, FALSE, FALSE, 2, 2, FALSE},
        {"letters", 'A', FALSE, FALSE, 2, 2, FALSE},
    };
    RunKeys(layout, cases, sizeof(cases) / sizeof(cases[0]), 40);
}

TEST(GalleryKeyboard, NarrowGalleriesAndEmptyLists)
{
    auto list = SampleList();
    CQXPGalleryLayout narrow;
    // At width 70 only one 40-wide cell fits in a row, so Left and Right have no other cell to
    // reach. They leave the hot item in place but still count as handled.
    narrow.Layout(list.get(), CRect(0, 0, 70, 100), TRUE);
    const KeyCase narrowCases[] = {
        {"fewer than two cells", VK_RIGHT, FALSE, FALSE, 2, 2, TRUE},
        {"fewer than two cells left", VK_LEFT, FALSE, FALSE, 2, 2, TRUE},
    };
    RunKeys(narrow, narrowCases, 2, 40);

    CQXPGalleryLayout wide;
    wide.Layout(list.get(), kItems, TRUE);
    const KeyCase noWidth[] = {{"item width 0", VK_RIGHT, FALSE, FALSE, 1, 1, TRUE}};
    // An item width of 0 also keeps Right on the same item.
    RunKeys(wide, noWidth, 1, 0);

    GalleryItemList labels;
    labels.AddLabel("one");
    labels.AddLabel("two");
    CQXPGalleryLayout onlyLabels;
    // With no selectable record, Home, End and Page Down report handled with no hot item, while
    // Tab and Down report unhandled.
    onlyLabels.Layout(&labels, kItems, TRUE);
    CQXPGalleryLayout empty;
    empty.Layout(NULL, kItems, TRUE);
    const KeyCase none[] = {
        {"home", VK_HOME, FALSE, FALSE, -1, -1, TRUE},
        {"end", VK_END, FALSE, FALSE, -1, -1, TRUE},
        {"tab", VK_TAB, FALSE, FALSE, -1, -1, FALSE},
        {"down", VK_DOWN, FALSE, FALSE, -1, -1, FALSE},
        {"page down", VK_NEXT, FALSE, FALSE, -1, -1, TRUE},
    };
    RunKeys(onlyLabels, none, sizeof(none) / sizeof(none[0]), 40);
    RunKeys(empty, none, sizeof(none) / sizeof(none[0]), 40);
}

TEST(GalleryKeyboard, NextSelectableWrapsOnce)
{
    auto list = SampleList();
    CQXPGalleryLayout layout;
    layout.Layout(list.get(), kItems, TRUE);
    const struct {
        int from, dir, result;
    } cases[] = {
        {-1, 1, 1},
        {-1, -1, 7},
        {1, 1, 2},
        {4, 1, 6},
        {7, 1, 1},
        {1, -1, 7},
        {6, -1, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, layout.NextSelectable(c.from, c.dir)) << c.from << " " << c.dir;

    GalleryItemList single;
    single.AddLabel("x");
    single.AddItem(1, "only");
    single.AddLabel("y");
    CQXPGalleryLayout one;
    one.Layout(&single, kItems, TRUE);
    EXPECT_EQ(1, one.NextSelectable(1, 1)); // a full circle returns the start
    EXPECT_EQ(1, one.NextSelectable(1, -1));
}

TEST(GalleryFind, ExactAndPrefixWithWrapAround)
{
    GalleryItemList list;
    list.AddItem(1, "Apple");
    list.AddItem(2, "banana");
    list.AddItem(3, "Apricot");
    list.AddLabel("Fruit");
    list.AddItem(5, "apple");
    const struct {
        const char* name;
        int start;
        const char* text;
        BOOL exact;
        int result;
    } cases[] = {
        {"exact ignores case", -1, "APPLE", TRUE, 0},
        {"exact finds the next", 0, "apple", TRUE, 4},
        {"exact wraps", 4, "apple", TRUE, 0},
        {"exact is not a prefix", -1, "App", TRUE, -1},
        {"prefix", -1, "ap", FALSE, 0},
        {"prefix next", 0, "ap", FALSE, 2},
        {"prefix after that", 2, "AP", FALSE, 4},
        {"prefix wraps", 4, "ap", FALSE, 0},
        {"longer than every caption", -1, "Apples", FALSE, -1},
        {"whole caption as prefix", -1, "BANANA", FALSE, 1},
        {"start out of range", 99, "b", FALSE, 1},
        {"start below range", -7, "apple", TRUE, 0},
        {"empty text", -1, "", FALSE, -1},
        {"no match", -1, "cherry", FALSE, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Matching ignores case, and the search starts after the start index and wraps around.
        // With "ap" from 0 it finds 2, from 2 it finds 4, and from 4 it wraps back to 0. A start
        // outside the list acts like -1, so "b" from 99 finds 1. An exact search needs the whole
        // caption, so "App" finds nothing, and a prefix longer than every caption finds nothing.
        // Empty text never matches.
        EXPECT_EQ(c.result, QXPGalleryFindItem(&list, c.start, c.text, c.exact));
    }
    GalleryItemList empty;
    EXPECT_EQ(-1, QXPGalleryFindItem(&empty, -1, "a", FALSE));
    EXPECT_EQ(-1, QXPGalleryFindItem(NULL, -1, "a", FALSE));
    // An empty list, a NULL list or NULL text gives -1 rather than an index.
    EXPECT_EQ(-1, QXPGalleryFindItem(&list, -1, NULL, FALSE));
}

TEST(GalleryScrolling, ScrollCodes)
{
    const struct {
        int code, position, expected;
    } cases[] = {
        {SB_LINEUP, 0, 10},
        {SB_LINEDOWN, 0, 70},
        {SB_PAGEUP, 0, -60},
        {SB_PAGEDOWN, 0, 140},
        {SB_THUMBTRACK, 17, 17},
        {SB_TOP, 99, 0},
        {SB_BOTTOM, 0, 155},
        {SB_THUMBPOSITION, 99, 40},
        {SB_ENDSCROLL, 99, 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, QXPGalleryScrollValue(c.code, c.position, 40, 30, 100, 155)) << "code " << c.code;
}

TEST(GalleryScrolling, AnimationSteps)
{
    // For periods 100 and 200 the step is a third of the distance (90 / 3 = 30). For 300 and 500
    // it is an eighth (90 / 8 = 11.25), with the sign of the direction, and its size is never
    // under 1 (2 / 8 is raised to 1).
    EXPECT_DOUBLE_EQ(30.0, QXPGalleryAnimationStep(0, 90, 100));
    EXPECT_DOUBLE_EQ(30.0, QXPGalleryAnimationStep(0, 90, 200));
    EXPECT_DOUBLE_EQ(11.25, QXPGalleryAnimationStep(0, 90, 300));
    EXPECT_DOUBLE_EQ(-11.25, QXPGalleryAnimationStep(90, 0, 0 + 500));
    EXPECT_DOUBLE_EQ(1.0, QXPGalleryAnimationStep(0, 2, 300));
    EXPECT_DOUBLE_EQ(-1.0, QXPGalleryAnimationStep(10, 9, 300));

    // A smooth scroll moves by truncated steps and lands on the target.
    const struct {
        int from, to, period;
        std::vector<int> offsets;
    } runs[] = {
        {0, 90, 300, {11, 22, 33, 44, 55, 66, 77, 88, 90}},
        {0, 90, 100, {30, 60, 90}},
        {90, 0, 300, {78, 66, 54, 42, 30, 18, 6, 0}},
        {5, 7, 300, {6, 7}},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(testing::Message() << r.from << " to " << r.to);
        double step = QXPGalleryAnimationStep(r.from, r.to, r.period);
        int offset = r.from;
        std::vector<int> seen;
        BOOL bDone = FALSE;
        // The cap of 50 ticks ends the loop if bDone is never set, so the test fails on the
        // comparison instead of hanging.
        while (!bDone && seen.size() < 50) {
            // Each tick adds the step to the whole-number offset and truncates the sum: 0, 11.25
            // gives 11, 22.25 gives 22, and so on up to 88. Then 99.25 would pass 90, so the tick
            // lands on 90 and sets bDone. Going down, 90 - 11.25 = 78.75 gives 78, and the last
            // step to -5.25 stops at 0.
            offset = QXPGalleryAnimationTick(offset, r.to, step, &bDone);
            seen.push_back(offset);
        }
        EXPECT_EQ(r.offsets, seen);
    }
}

} // namespace

namespace {

// Thousands of items of many sizes in captioned groups: group g holds
// label "Group g" and 100 items cycling through 40 x 30, 60 x 30, 40 x 50
// and a row-filling 0 x 20.
std::unique_ptr<GalleryItemList> LargeList(int nGroups)
{
    // Each group is one label followed by 100 items. The items cycle through four sizes, the
    // fourth filling its row, so rows mix widths, heights and full-width cells.
    std::unique_ptr<GalleryItemList> list(new GalleryItemList);
    list->SetItemSize(40, 30);
    const CSize sizes[] = {{40, 30}, {60, 30}, {40, 50}, {0, 20}};
    int nId = 1;
    for (int g = 0; g < nGroups; ++g) {
        list->AddLabel(("Group " + std::to_string(g)).c_str());
        for (int i = 0; i < 100; ++i)
            list->AddItem(new SizedItem(sizes[i % 4].cx, sizes[i % 4].cy))->SetID(nId++);
    }
    return list;
}

} // namespace

// Every item of a long list of mixed sizes lies in its row without
// overlapping another, and the keys reach every end of it: End the last
// item, Home the first, Page Down and Page Up step through the whole list
// less than a page at a time, each item they reach shown whole after
// scrolling to it and hit where it is shown.
TEST(GalleryLayout, ThousandsOfItemsOfManySizesInGroups)
{
    // 40 groups of one label and 100 items give 40 × 101 = 4040 records.
    auto list = LargeList(40); // 4040 records
    const CRect rcItems(0, 0, 150, 200);
    CQXPGalleryLayout layout;
    layout.Layout(list.get(), rcItems, TRUE);
    ASSERT_EQ(4040, layout.GetCount());

    // These track the top of the current row and the lowest bottom seen so far, so each new row
    // can be checked to start at or below everything placed before it.
    int nRowTop = rcItems.top, nRowBottom = rcItems.top;
    for (int i = 0; i < layout.GetCount(); ++i) {
        SCOPED_TRACE(i);
        const CRect rc = Rec(layout, i);
        if (layout.GetAt(i).bBeginRow) {
            EXPECT_GE(rc.top, nRowBottom) << "a new row starts below the last";
            EXPECT_EQ(rcItems.left, rc.left);
            nRowTop = rc.top;
        } else {
            EXPECT_EQ(nRowTop, rc.top) << "in its row";
            // Cells within a row must touch end to end, each starting where the one before it
            // ends.
            EXPECT_EQ(Rec(layout, i - 1).right, rc.left) << "after its neighbour";
            EXPECT_LE(rc.right, rcItems.right) << "within the width";
        }
        nRowBottom = std::max(nRowBottom, (int)rc.bottom);
    }
    // The content height must equal the lowest bottom, measured from the top of the items.
    EXPECT_EQ(nRowBottom - rcItems.top, layout.GetContentHeight());

    BOOL bHandled = FALSE, bExecute = FALSE;
    const int nLast = layout.OnKey(VK_END, FALSE, FALSE, -1, 40, &bHandled, &bExecute);
    EXPECT_EQ(layout.GetCount() - 1, nLast);
    const int nFirst = layout.OnKey(VK_HOME, FALSE, FALSE, nLast, 40, &bHandled, &bExecute);
    // Home from the last item gives 1, because record 0 is the first group's label.
    EXPECT_EQ(1, nFirst);

    auto walk = [&](int nFrom, UINT nKey, int nTo) {
        // The walk starts with the offset that shows its first item, and each step scrolls on from
        // the offset before it, as a user paging through would.
        int nHot = nFrom, nSteps = 0, nOffset = layout.EnsureVisibleOffset(nFrom, 0, TRUE);
        // The step count is capped at the number of records, so a key that keeps moving but never
        // reaches the end still stops the loop.
        while (nHot != nTo && nSteps < layout.GetCount()) {
            const int nNext = layout.OnKey(nKey, FALSE, FALSE, nHot, 40, &bHandled, &bExecute);
            ASSERT_TRUE(bHandled);
            ASSERT_NE(nHot, nNext) << "a page key at " << nHot << " moved nowhere";
            ASSERT_FALSE(layout.IsLabel(nNext));
            // The distance is measured bottom to bottom for Page Down and top to top for Page Up.
            // It must stay under the 200 height of rcItems, so every page key moves less than one
            // page.
            const int nDistance = nKey == VK_NEXT ? Rec(layout, nNext).bottom - Rec(layout, nHot).bottom
                                                  : Rec(layout, nHot).top - Rec(layout, nNext).top;
            EXPECT_LT(nDistance, rcItems.Height()) << "less than a page";
            nOffset = layout.EnsureVisibleOffset(nNext, nOffset, TRUE);
            CRect rcShown = Rec(layout, nNext);
            rcShown.OffsetRect(0, -nOffset);
            EXPECT_GE(rcShown.top, rcItems.top) << nNext << " shown whole";
            EXPECT_LE(rcShown.bottom, rcItems.bottom) << nNext << " shown whole";
            // The item's centre, in shown coordinates with the same offset, must hit the item
            // itself, so drawing and hit testing agree after scrolling.
            EXPECT_EQ(nNext, layout.HitTest(rcShown.CenterPoint(), nOffset, NULL));
            nHot = nNext;
            ++nSteps;
        }
        EXPECT_EQ(nTo, nHot);
    };
    walk(nFirst, VK_NEXT, nLast);
    walk(nLast, VK_PRIOR, nFirst);
}

// Captions in other scripts (UTF-8, the program's code page) are found by
// prefix and whole, ignoring case, as the ASCII ones are.
TEST(GalleryFind, CaptionsInAnyLanguage)
{
    GalleryItemList list;
    list.AddItem(1, "\xC3\x84rger");                             // Ärger
    list.AddItem(2, "\xC3\xA4rmel");                             // ärmel
    list.AddItem(3, "\xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1"); // Σοφία
    list.AddItem(4, "\xE6\x97\xA5\xE6\x9C\xAC");                 // 日本
    const struct {
        const char* text;
        BOOL exact;
        int result;
    } cases[] = {
        {"\xC3\xA4", FALSE, 0},                                // ä finds Ärger first
        {"\xC3\x84RM", FALSE, 1},                              // ÄRM
        {"\xC3\xA4RGER", TRUE, 0},                             // äRGER
        {"\xCF\x83\xCE\xBF\xCF\x86", FALSE, 2},                // σοφ
        {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91", TRUE, 2}, // ΣΟΦΊΑ
        {"\xE6\x97\xA5", FALSE, 3},                            // 日
        {"\xE6\x97\xA5\xE6\x9C\xAC", TRUE, 3},                 // 日本
        {"\xE6\x9C\xAC", FALSE, -1},                           // 本 begins nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from -1, so the first item in list order that matches is expected, with
        // case ignored in these non-ASCII captions too.
        EXPECT_EQ(c.result, QXPGalleryFindItem(&list, -1, c.text, c.exact));
    }
}
