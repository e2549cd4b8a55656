// Control wrappers on real controls, menus from resources and image lists.
#include "UiTestSupport.h"
#include "ui_test.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh 400x300 popup parent made with the test window class; SetUp asserts the
// creation, so no control is made on a missing parent, and TearDown destroys the parent after the
// test body.
class CtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without WS_VISIBLE the parent is never shown; the controls below are driven without
        // being visible.
        ASSERT_TRUE(m_parent.CreateEx(0, uitest::TestClass(), "parent", WS_POPUP, 0, 0, 400, 300, NULL, NULL));
    }
    void TearDown() override { m_parent.DestroyWindow(); }
    CWnd m_parent;
};

TEST_F(CtrlTest, ListCtrlItemsTextsAndSelection)
{
    CListCtrl list;
    // Report view is needed for the columns and subitem texts used below; ID 10 is unused
    // elsewhere in this test.
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 200), &m_parent, 10));
    // The checkbox style is what lets SetCheck and GetCheck keep a per-item state later on.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    EXPECT_EQ(0, list.InsertColumn(0, "Name", LVCFMT_LEFT, 100));
    EXPECT_EQ(1, list.InsertColumn(1, "Value", LVCFMT_LEFT, 100));
    // 700 characters is more than a small first buffer would hold, so GetItemText has to grow its
    // buffer to return the text whole.
    std::string strLong(700, 'x');
    // InsertItem returns the index it used; appending at 0, 1 and 2 gives exactly those indexes.
    EXPECT_EQ(0, list.InsertItem(0, "first"));
    EXPECT_EQ(1, list.InsertItem(1, "second"));
    EXPECT_EQ(2, list.InsertItem(2, strLong.c_str()));
    EXPECT_TRUE(list.SetItemText(1, 1, "two"));
    EXPECT_EQ(3, list.GetItemCount());
    EXPECT_STREQ("second", list.GetItemText(1, 0));
    EXPECT_STREQ("two", list.GetItemText(1, 1));
    EXPECT_EQ(strLong, list.GetItemText(2, 0).GetString()); // longer than any first guess
    // Item data is pointer-sized; the value set is read back unchanged.
    EXPECT_TRUE(list.SetItemData(2, 0xABCDEF));
    EXPECT_EQ((DWORD_PTR)0xABCDEF, list.GetItemData(2));

    // The mask limits the change to the selected bit, so only items 0 and 2 end up selected.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
    // GetNextSelectedItem returns the current index and advances pos, which becomes NULL after the
    // last selected item; the order is ascending, so {0, 2}.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != NULL;)
        selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ((std::vector<int>{0, 2}), selected);
    EXPECT_EQ(2u, list.GetSelectedCount());

    // Only item 1 is checked; item 0 stays unchecked.
    list.SetCheck(1, TRUE);
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_FALSE(list.GetCheck(0));
    // Deleting row 0 shifts the rest up, so the old row 1 "second" is now at index 0.
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_STREQ("second", list.GetItemText(0, 0));
    // Deleting rows leaves the two header columns in place.
    EXPECT_EQ(2, list.GetHeaderCtrl()->GetItemCount());
}

TEST_F(CtrlTest, TreeCtrlHierarchy)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | TVS_HASLINES | TVS_EDITLABELS, CRect(0, 0, 200, 200), &m_parent, 11));
    // With no parent the item goes to the root level.
    HTREEITEM hRoot = tree.InsertItem("root");
    HTREEITEM hA = tree.InsertItem("a", hRoot);
    // This overload sets image 1 and selected image 2, which GetItemImage reads back below.
    HTREEITEM hB = tree.InsertItem("b", 1, 2, hRoot);
    HTREEITEM hA1 = tree.InsertItem("a1", hA);
    ASSERT_TRUE(hRoot && hA && hB && hA1);
    EXPECT_EQ(hRoot, tree.GetRootItem());
    EXPECT_EQ(hA, tree.GetChildItem(hRoot));
    EXPECT_EQ(hB, tree.GetNextSiblingItem(hA));
    EXPECT_EQ(NULL, tree.GetNextSiblingItem(hB));
    // The grandparent of a1 is compared with the root only when a1's parent is a; otherwise the
    // expectation compares the root with NULL and fails.
    EXPECT_EQ(hRoot, tree.GetParentItem(hA1) == hA ? tree.GetParentItem(hA) : NULL);
    EXPECT_TRUE(tree.ItemHasChildren(hA));
    EXPECT_FALSE(tree.ItemHasChildren(hB));
    EXPECT_STREQ("a1", tree.GetItemText(hA1));
    int nImage = -1, nSelected = -1;
    EXPECT_TRUE(tree.GetItemImage(hB, nImage, nSelected));
    EXPECT_EQ(1, nImage);
    EXPECT_EQ(2, nSelected);
    EXPECT_TRUE(tree.SetItemData(hB, 77));
    EXPECT_EQ((DWORD_PTR)77, tree.GetItemData(hB));
    EXPECT_TRUE(tree.SetItemText(hB, "renamed"));
    EXPECT_STREQ("renamed", tree.GetItemText(hB));
    // GetCount counts items on every level: root, a, b and a1 make 4.
    EXPECT_EQ(4u, tree.GetCount());
    EXPECT_TRUE(tree.Expand(hRoot, TVE_EXPAND));
    EXPECT_TRUE(tree.SelectItem(hB));
    EXPECT_EQ(hB, tree.GetSelectedItem());
    // Deleting a removes its child a1 with it, so 4 becomes 2.
    EXPECT_TRUE(tree.DeleteItem(hA));
    EXPECT_EQ(2u, tree.GetCount());
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(0u, tree.GetCount());
}

TEST_F(CtrlTest, ListAndComboBoxes)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 100, 100), &m_parent, 12));
    combo.AddString("one");
    combo.AddString("two");
    // No sort style, so AddString appends; inserting at 0 moves "one" to index 1 and "two" to
    // index 2.
    combo.InsertString(0, "zero");
    EXPECT_EQ(3, combo.GetCount());
    CString str;
    combo.GetLBText(2, str);
    EXPECT_STREQ("two", str);
    // Start -1 searches the whole list; "on" matches no whole entry exactly, but FindString
    // matches it as the start of "one".
    EXPECT_EQ(1, combo.FindStringExact(-1, "one"));
    EXPECT_EQ(CB_ERR, combo.FindStringExact(-1, "on"));
    EXPECT_EQ(1, combo.FindString(-1, "on"));
    int nData = 5;
    // The combo stores the address of a local; it stays valid because the combo is used only
    // inside this test.
    combo.SetItemDataPtr(1, &nData);
    EXPECT_EQ(&nData, combo.GetItemDataPtr(1));
    combo.SetCurSel(2);
    EXPECT_EQ(2, combo.GetCurSel());
    combo.ResetContent();
    EXPECT_EQ(0, combo.GetCount());

    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_NOTIFY, CRect(0, 0, 100, 100), &m_parent, 13));
    list.AddString("alpha");
    list.AddString("beta");
    list.GetText(1, str);
    EXPECT_STREQ("beta", str);
    // The length excludes the terminator: "alpha" is 5.
    EXPECT_EQ(5, list.GetTextLen(0));
    EXPECT_EQ(0, list.FindStringExact(-1, "alpha"));
    list.SetItemData(0, 99);
    EXPECT_EQ((DWORD_PTR)99, list.GetItemData(0));
    // DeleteString returns the number of entries left, here 1.
    EXPECT_EQ(1, list.DeleteString(0));
    str = "unchanged";
    // str is preset so the check proves that reading a missing index clears it rather than leaving
    // the old text.
    list.GetText(5, str); // no such item
    EXPECT_TRUE(str.IsEmpty());
}

// Entry texts of every length come back whole: past 511 characters the
// ANSI messages would pass them through a fixed buffer and overrun it.
TEST_F(CtrlTest, LongEntriesOfListsAndComboBoxesComeBackWhole)
{
    const std::string e_acute = "\xC3\xA9"; // "é": two bytes, one letter
    // Each case is named for SCOPED_TRACE; 511, 512 and 513 lie on both sides of the 511-character
    // boundary named above.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"511", std::string(511, 'a')},     {"512", std::string(512, 'b')},
        {"513", std::string(513, 'c')},     {"800", std::string(800, 'd')},
        {"3,000", std::string(3000, 'e')},  {"empty", std::string()},
        {"800 letters beyond ASCII", [&] {
             // 800 two-byte letters: 1,600 bytes but 800 characters, so a count in characters and
             // one in bytes differ.
             std::string s;
             for (int i = 0; i < 800; ++i)
                 s += e_acute;
             return s;
         }()},
    };
    // IDs 15 and 16 are what the dialog exchange below looks the controls up by on the parent.
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &m_parent, 15));
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_NOTIFY, CRect(0, 0, 100, 100), &m_parent, 16));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are emptied for each case, so "before" is always at 0 and the case text at 1.
        combo.ResetContent();
        list.ResetContent();
        combo.AddString("before");
        // AddString returns the index of the new entry; without sorting it lands after "before".
        ASSERT_EQ(1, combo.AddString(c.text.c_str()));
        list.AddString("before");
        ASSERT_EQ(1, list.AddString(c.text.c_str()));

        // Preset to "stale" so the empty case shows the read clears the string.
        CString got = "stale";
        combo.GetLBText(1, got);
        EXPECT_EQ(c.text, got.GetString());
        got = "stale";
        list.GetText(1, got);
        EXPECT_EQ(c.text, got.GetString());
        // ListEntryText reads entry 1 by window handle and list kind, and must agree with the
        // member functions above.
        EXPECT_EQ(c.text, fx::ListEntryText(combo.m_hWnd, 1, fx::COMBO_BOX).GetString());
        EXPECT_EQ(c.text, fx::ListEntryText(list.m_hWnd, 1, fx::LIST_BOX).GetString());

        // The dialog exchange reads the selected entry the same way.
        combo.SetCurSel(1);
        list.SetCurSel(1);
        // TRUE is the saving direction: DDX_CBString and DDX_LBString read the selected entry into
        // the strings.
        CDataExchange dx(&m_parent, TRUE);
        CString fromCombo = "stale", fromList = "stale";
        DDX_CBString(&dx, 15, fromCombo);
        DDX_LBString(&dx, 16, fromList);
        EXPECT_EQ(c.text, fromCombo.GetString());
        EXPECT_EQ(c.text, fromList.GetString());
    }
    // An index the list does not hold reads as empty.
    EXPECT_TRUE(fx::ListEntryText(combo.m_hWnd, 7, fx::COMBO_BOX).IsEmpty());
    // A negative index and a NULL window read as empty too.
    EXPECT_TRUE(fx::ListEntryText(list.m_hWnd, -1, fx::LIST_BOX).IsEmpty());
    EXPECT_TRUE(fx::ListEntryText(NULL, 0, fx::LIST_BOX).IsEmpty());
}

TEST_F(CtrlTest, EditAndRichEdit)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL, CRect(0, 0, 200, 100), &m_parent, 14));
    // The CRLF pair splits the text into two lines.
    edit.SetWindowText("first line\r\nsecond");
    EXPECT_EQ(2, edit.GetLineCount());
    char buf[32] = "";
    // GetLine copies without a terminator and returns the count; the limit of sizeof - 1 leaves
    // room for the null written next.
    int nLen = edit.GetLine(1, buf, sizeof(buf) - 1);
    buf[nLen] = '\0';
    EXPECT_STREQ("second", buf);
    // Selects characters 0 to 5, end exclusive: "first".
    edit.SetSel(0, 5);
    int nStart = -1, nEnd = -1;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(0, nStart);
    EXPECT_EQ(5, nEnd);
    edit.ReplaceSel("FIRST");
    CString str;
    edit.GetWindowText(str);
    EXPECT_STREQ("FIRST line\r\nsecond", str);
    // The limit applies to further input; the existing text is kept, and GetLimitText reports 8.
    edit.LimitText(8);
    EXPECT_EQ(8u, edit.GetLimitText());

    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 100), &m_parent, 15));
    rich.SetWindowText("rich text");
    // "rich text" is 9 characters.
    EXPECT_EQ(9, rich.GetTextLength());
    rich.SetSel(0, 4);
    rich.ReplaceSel("poor");
    rich.GetWindowText(str);
    EXPECT_STREQ("poor text", str);
}

TEST_F(CtrlTest, SpinProgressSliderTabsAndTips)
{
    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_CHILD, CRect(0, 0, 50, 20), &m_parent, 16));
    CSpinButtonCtrl spin;
    // UDS_SETBUDDYINT makes the spin write its position into the buddy edit.
    ASSERT_TRUE(spin.Create(WS_CHILD | UDS_SETBUDDYINT, CRect(50, 0, 70, 20), &m_parent, 17));
    spin.SetBuddy(&buddy);
    EXPECT_EQ(buddy.m_hWnd, spin.GetBuddy()->m_hWnd);
    // A range wider than 16 bits; the position 70000 must come back whole from GetPos.
    spin.SetRange32(-100, 100000);
    spin.SetPos(70000);
    EXPECT_EQ(70000, spin.GetPos());
    int lo = 0, hi = 0;
    spin.GetRange32(lo, hi);
    EXPECT_EQ(-100, lo);
    EXPECT_EQ(100000, hi);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD, CRect(0, 30, 100, 40), &m_parent, 18));
    progress.SetRange32(0, 500);
    progress.SetPos(250);
    // One step of 10 from 250 gives 260.
    progress.SetStep(10);
    progress.StepIt();
    EXPECT_EQ(260, progress.GetPos());
    // GetRange fills both bounds; only the upper bound 500 is checked.
    progress.GetRange(lo, hi);
    EXPECT_EQ(500, hi);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD, CRect(0, 50, 100, 70), &m_parent, 19));
    slider.SetRange(5, 50);
    slider.SetPos(20);
    EXPECT_EQ(20, slider.GetPos());
    // 99 is above the range 5..50, so the slider keeps it at 50.
    slider.SetPos(99);
    EXPECT_EQ(50, slider.GetPos()); // kept in range

    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD, CRect(0, 80, 200, 120), &m_parent, 20));
    tabs.InsertItem(0, "General");
    tabs.InsertItem(1, "Colours");
    EXPECT_EQ(2, tabs.GetItemCount());
    char buf[32] = "";
    // The tab text is read into a caller buffer; cchTextMax gives its 32-byte size.
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = buf;
    item.cchTextMax = sizeof(buf);
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_STREQ("Colours", buf);

    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&m_parent));
    // The buddy window is registered as a tool with its tip text, giving a tool count of 1.
    EXPECT_TRUE(tips.AddTool(&buddy, "The buddy"));
    EXPECT_EQ(1, tips.GetToolCount());
    CString str;
    tips.GetText(str, &buddy);
    EXPECT_STREQ("The buddy", str);
    tips.UpdateTipText("Changed", &buddy);
    tips.GetText(str, &buddy);
    EXPECT_STREQ("Changed", str);
    // After DelTool the count is 0; the tip window is destroyed explicitly before the test ends.
    tips.DelTool(&buddy);
    EXPECT_EQ(0, tips.GetToolCount());
    tips.DestroyWindow();
}

TEST(ResourceTest, MenusAndImageLists)
{
    CMenu menu;
    // The menu resource's first submenu has four items, with IDM_APP_SHEET at position 1 and a
    // separator, whose ID reads as 0, at position 2.
    ASSERT_TRUE(menu.LoadMenu(IDR_APP_MENU));
    CMenu* pFile = menu.GetSubMenu(0);
    ASSERT_TRUE(pFile != NULL);
    EXPECT_EQ(4u, pFile->GetMenuItemCount());
    EXPECT_EQ((UINT)IDM_APP_SHEET, pFile->GetMenuItemID(1));
    EXPECT_EQ(0u, pFile->GetMenuItemID(2)); // separator
    CString str;
    // Looked up by command ID; the returned text keeps the mnemonic ampersand.
    pFile->GetMenuString(IDM_APP_EXIT, str, MF_BYCOMMAND);
    EXPECT_STREQ("E&xit", str);
    CMenu missing;
    // No menu resource has ID 31999, so loading fails.
    EXPECT_FALSE(missing.LoadMenu(31999));

    CImageList images;
    // 16x16 images, 24-bit with a mask, starting room for 2 and growing by 2.
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2));
    CClientDC screen(NULL);
    CBitmap bmp;
    // A bitmap 32 wide holds two 16-wide images; Add returns the index of the first, 0, and
    // magenta becomes the mask colour.
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 32, 16));
    EXPECT_EQ(0, images.Add(&bmp, RGB(255, 0, 255))); // two images of 16
    EXPECT_EQ(2, images.GetImageCount());
    // The icon made from image 1 is added back as image 2, giving 3; the icon handle is destroyed
    // here since the list keeps its own image.
    HICON hIcon = images.ExtractIcon(1);
    EXPECT_TRUE(hIcon != NULL);
    EXPECT_EQ(2, images.Add(hIcon));
    DestroyIcon(hIcon);
    // While attached, FromHandle finds the wrapping object itself.
    EXPECT_EQ(&images, CImageList::FromHandle(images.m_hImageList));
    // After Detach the handle has no permanent wrapper, so FromHandle makes a temporary one,
    // different from images.
    HIMAGELIST h = images.Detach();
    CImageList* pTemp = CImageList::FromHandle(h);
    EXPECT_NE(&images, pTemp);
    EXPECT_EQ(3, pTemp->GetImageCount());
    // Idle processing frees temporary wrappers; the image list handle must outlive its wrapper,
    // and is destroyed by hand afterwards.
    AfxInternalOnIdle(1);
    EXPECT_EQ(3, ImageList_GetImageCount(h)); // the temporary did not destroy it
    ImageList_Destroy(h);
}

} // namespace
