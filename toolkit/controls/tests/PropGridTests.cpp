// The property grid on real windows (the test page of PropGridTestSupport.h):
// items and rows, sorting, colours, pixel probes of rows, the looks, and
// editing through SendInput.
#include "PropGridTestSupport.h"

#include <qmtest/anylanguage.h>
#include <qmtest/programpump.h>
#include <qmtest/qmatedriver.h>
#include <qmtest/screenshot.h>

#include <fx/clipboard.h>

#include <oleacc.h>

#include <string>
#include <vector>

using namespace gridtest;

namespace {

// ---------------------------------------------------------------------------
// Items and rows, without input

TEST_F(GridPageTest, ThePageBuildsTheGridAsTheTidyPageDoes)
{
    // Build created the grid with id kGrid and turned variable row heights on, so the view is
    // expected to be an owner-draw list of variable height.
    EXPECT_EQ(kGrid, ::GetDlgCtrlID(grid.m_hWnd));
    EXPECT_TRUE(View().GetStyle() & LBS_OWNERDRAWVARIABLE);
    ASSERT_EQ(2, grid.GetCategories()->GetCount());
    // With two categories, indices 2 and -1 both fall outside the range and must return null.
    EXPECT_EQ(nullptr, grid.GetCategories()->GetAt(2));
    EXPECT_EQ(nullptr, grid.GetCategories()->GetAt(-1));
    CQXPPropertyGridItem* pPretty = grid.GetCategories()->GetAt(0);
    // The ID that Build gave "Pretty Print" is still on the first category, which shows the
    // category order is the order of AddCategory.
    EXPECT_EQ(9999, pPretty->GetID());
    // Sorted by caption, case-sensitive.
    const char* order[] = {"Doctype", "Indent", "Name", "Wrap"};
    // Build added Name, Indent, Wrap and Doctype in that order, so this order can only come from
    // the Sort call.
    for (int i = 0; i < 4; i++)
        EXPECT_STREQ(order[i], pPretty->GetChilds()->GetAt(i)->GetCaption()) << i;
    // There are seven rows: two category rows, four items under "Pretty Print" and "Break" under
    // "Markup", since Build expanded both categories.
    EXPECT_EQ(7, Rows());
    EXPECT_STREQ("2", pNumber->GetValue());
    EXPECT_STREQ("True", pBool->GetValue());
    // Build gave the boolean item no flags and no constraints, so the edit and combo-button flags
    // and the two constraints come from the item type itself.
    EXPECT_EQ(ItemHasEdit | ItemHasComboButton, pBool->GetFlags());
    EXPECT_EQ(2, pBool->GetConstraints()->GetCount());
}

TEST_F(GridPageTest, SetValueIsSilentAndTheUserPathSendsValueChanged)
{
    // SetValue is the program's path and sends no code to the page. OnValueChanged is the user's
    // path: it sends exactly one GRIDN_VALUE_CHANGED, and CGridPage::WindowProc sets modified when
    // it sees that code.
    pText->SetValue("beta");
    EXPECT_TRUE(page.codes.empty());
    EXPECT_STREQ("beta", pText->GetValue());
    pText->OnValueChanged("gamma");
    ASSERT_EQ(1u, page.codes.size());
    EXPECT_EQ(GRIDN_VALUE_CHANGED, page.codes[0]);
    EXPECT_TRUE(page.modified);
    // Number and boolean items parse what they are given.
    pNumber->SetValue("12abc");
    // Parsing stops at the first non-digit, so "12abc" gives 12. Text with no leading digit gives
    // "0", and a value too big for a LONG is clamped to 2147483647 instead of wrapping.
    EXPECT_EQ(12, pNumber->GetNumber());
    pNumber->SetValue("letters");
    EXPECT_STREQ("0", pNumber->GetValue());
    pNumber->SetValue("99999999999");
    EXPECT_EQ(2147483647L, pNumber->GetNumber());
    // The boolean compares without regard to case, and any text other than the true word reads as
    // false.
    pBool->SetValue("fALSE");
    EXPECT_FALSE(pBool->GetBool());
    pBool->SetValue("tRuE");
    EXPECT_TRUE(pBool->GetBool());
    pBool->SetValue("maybe");
    EXPECT_FALSE(pBool->GetBool());
}

TEST_F(GridPageTest, ExpandingTwiceSendsOneExpandChanged)
{
    // Collapsing "Markup" removes its one child row, so 7 rows become 6.
    pMarkup->Collapse();
    EXPECT_EQ(6, Rows());
    page.Clear();
    // The second Expand finds the category already open and sends nothing. Selection codes are
    // filtered out because a change of rows may move the selection.
    pMarkup->Expand();
    pMarkup->Expand();
    EXPECT_EQ(7, Rows());
    EXPECT_EQ(std::vector<int>({GRIDN_EXPAND_CHANGED}), CodesWithout({GRIDN_SELECTION_CHANGED}));
}

TEST_F(GridPageTest, FindConstraintIgnoresCaseAndCaptionsOutOfRangeAreEmpty)
{
    // Build added five constraints with data 0 to 4 in the order omit, auto, strict, loose,
    // transitional. FindConstraint matches without regard to case, so "STRICT" gives 2, while
    // unknown text or empty text gives -1. GetAt outside 0 to 4 returns an empty string, not null.
    CQXPPropertyGridItemConstraints* p = pChoice->GetConstraints();
    struct Case {
        const char* text;
        int index;
    } cases[] = {{"omit", 0}, {"STRICT", 2}, {"Transitional", 4}, {"none", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.index, p->FindConstraint(c.text)) << c.text;
    EXPECT_STREQ("", p->GetAt(5));
    EXPECT_STREQ("", p->GetAt(-1));
}

// Returns the captions of the view's rows from top to bottom, category rows included, so that a
// whole layout can be compared in one expectation.
std::vector<std::string> RowCaptions(CQXPPropertyGridView& v)
{
    std::vector<std::string> out;
    for (int i = 0; i < v.GetCount(); i++)
        out.push_back(v.GetItem(i)->GetCaption().GetString());
    return out;
}

TEST_F(GridPageTest, RowsInEachSortModeLeaveHiddenCategoriesOut)
{
    // Adding a third category with one expanded child makes 7 + 2 = 9 rows. Hiding it then takes
    // out both of its rows, which leaves the original seven.
    CQXPPropertyGridItem* pHidden = View().AddCategory("Secret");
    pHidden->AddChildItem(new CQXPPropertyGridItem("Apple", "1"));
    pHidden->Expand();
    EXPECT_EQ(9, Rows());
    pHidden->SetHidden(TRUE);
    using V = std::vector<std::string>;
    EXPECT_EQ(V({"Pretty Print", "Doctype", "Indent", "Name", "Wrap", "Markup", "Break"}), RowCaptions(View()));
    page.Clear();
    // In alphabetical mode the category rows go away and the items of the visible categories are
    // merged in caption order; "Apple" stays out because its category is hidden. Only an actual
    // change of mode sends GRIDN_SORT_ORDER_CHANGED.
    View().SetPropertySort(qxpGridSortAlphabetical);
    EXPECT_EQ(V({"Break", "Doctype", "Indent", "Name", "Wrap"}), RowCaptions(View()));
    EXPECT_EQ(std::vector<int>({GRIDN_SORT_ORDER_CHANGED}), CodesWithout({GRIDN_SELECTION_CHANGED}));
    View().SetPropertySort(qxpGridSortNoSort);
    // With no sorting the rows still have no category rows, but the items keep their category
    // order and then their order inside each category: the Pretty Print items as Build sorted
    // them, then Break.
    EXPECT_EQ(V({"Doctype", "Indent", "Name", "Wrap", "Break"}), RowCaptions(View()));
    // The mode already set, without reset: nothing at all.
    page.Clear();
    View().SetPropertySort(qxpGridSortNoSort);
    EXPECT_TRUE(page.codes.empty());
}

TEST_F(GridPageTest, AddingACategoryWhileAlphabeticalReturnsToCategories)
{
    // Adding a category while the view is alphabetical puts it back into categorized mode. This
    // sends one sort-order code, and the new category becomes the last row.
    View().SetPropertySort(qxpGridSortAlphabetical);
    page.Clear();
    View().AddCategory("Encoding");
    EXPECT_EQ(qxpGridSortCategorized, View().GetPropertySort());
    EXPECT_EQ(std::vector<int>({GRIDN_SORT_ORDER_CHANGED}), CodesWithout({GRIDN_SELECTION_CHANGED}));
    EXPECT_EQ("Encoding", RowCaptions(View()).back());
}

// These are globals because a hook procedure gets no context pointer. g_hView limits the count to
// the view window, and g_resets counts the LB_RESETCONTENT messages it receives.
int g_resets = 0;
HWND g_hView = NULL;
// In a WH_CALLWNDPROC hook, lParam points at a CWPSTRUCT that describes a message sent to a window
// procedure on this thread. The procedure only counts, then passes every call on through
// CallNextHookEx.
LRESULT CALLBACK CountResets(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* p = (const CWPSTRUCT*)lParam;
    if (code == HC_ACTION && p->hwnd == g_hView && p->message == LB_RESETCONTENT)
        ++g_resets;
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

TEST_F(GridPageTest, ClearingUnderTheUpdateLockRebuildsOnce)
{
    g_hView = View().m_hWnd;
    g_resets = 0;
    // The hook takes no module and this thread's id, so it sees only the messages sent on the test
    // thread, where the view lives.
    HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, CountResets, NULL, ::GetCurrentThreadId());
    // While the update lock is held, clearing the children of both categories must not reset the
    // list. UnlockUpdate then rebuilds the list once, which leaves just the two category rows.
    View().LockUpdate();
    grid.GetCategories()->GetAt(0)->GetChilds()->Clear();
    grid.GetCategories()->GetAt(1)->GetChilds()->Clear();
    EXPECT_EQ(0, g_resets);
    View().UnlockUpdate();
    ::UnhookWindowsHookEx(hHook);
    // The count is read after unhooking. One reset shows that the two clears were batched into a
    // single rebuild.
    EXPECT_EQ(1, g_resets);
    EXPECT_EQ(2, Rows());
}

// The view's list is made again with the other owner-draw style and its rows
// refilled; the same value twice keeps the same list window.
TEST_F(GridPageTest, VariableHeightSwitchRemakesTheListOnlyOnAChange)
{
    // Each step gives the value to set, the expected low 12 bits of the view's style, and whether
    // the view must now be a different window. Build already set TRUE, so the first TRUE keeps the
    // window, the first FALSE remakes it, a repeated FALSE keeps it, and TRUE remakes it again.
    struct Step {
        BOOL bVariable;
        DWORD dwLowStyle;
        bool bNewWindow;
    } steps[] = {{TRUE, 0x121, false}, {FALSE, 0x111, true}, {FALSE, 0x111, false}, {TRUE, 0x121, true}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.bVariable ? "variable" : "fixed");
        HWND hBefore = View().m_hWnd;
        grid.SetVariableItemsHeight(st.bVariable);
        EXPECT_EQ(st.bVariable, grid.IsVariableItemsHeight());
        EXPECT_EQ(st.dwLowStyle, View().GetStyle() & 0xFFF);
        EXPECT_EQ(st.bNewWindow, hBefore != View().m_hWnd);
        EXPECT_TRUE(::IsChild(grid.m_hWnd, View().m_hWnd));
        EXPECT_EQ(7, Rows());
        // After each remake the rows are refilled, and pText's index still leads back to pText.
        EXPECT_EQ(pText, View().GetItem(pText->GetIndex()));
    }
}

TEST_F(GridPageTest, AVerbClickWithABadIndexIsIgnored)
{
    // With one verb only index 0 is valid. Indices 5 and -1 send nothing, and 0 sends exactly one
    // GRIDN_VERB_CLICK.
    grid.GetVerbs()->Add("Reset", 1);
    grid.OnVerbClick(5, CPoint(1, 1));
    grid.OnVerbClick(-1, CPoint(1, 1));
    EXPECT_TRUE(page.codes.empty());
    grid.OnVerbClick(0, CPoint(1, 1));
    EXPECT_EQ(std::vector<int>({GRIDN_VERB_CLICK}), page.codes);
}

TEST_F(GridPageTest, ColoursAndFontsResolveFromItemMetricsThenDefaults)
{
    CQXPPropertyGridPainter* p = grid.GetPaintManager();
    CQXPPropertyGridItem* pCategory = grid.GetCategories()->GetAt(0);
    // An editable item uses colour 8, and both a category and a read-only item use colour 17. An
    // item's own metrics override the defaults only for the flag they were fetched with: m_clrFore
    // set on the TRUE metrics changes the TRUE query but not the FALSE one.
    EXPECT_EQ(C(8), p->GetItemTextColor(pText, FALSE));
    EXPECT_EQ(C(17), p->GetItemTextColor(pCategory, FALSE));
    pText->SetReadOnly(TRUE);
    EXPECT_EQ(C(17), p->GetItemTextColor(pText, FALSE));
    pText->GetMetrics(TRUE)->m_clrFore = RGB(1, 2, 3);
    EXPECT_EQ(RGB(1, 2, 3), p->GetItemTextColor(pText, TRUE));
    EXPECT_EQ(C(17), p->GetItemTextColor(pText, FALSE));
    EXPECT_EQ(C(5), p->GetItemBackColor(pText, TRUE));
    pText->GetMetrics(FALSE)->m_clrBack = RGB(9, 9, 9);
    EXPECT_EQ(RGB(9, 9, 9), p->GetItemBackColor(pText, FALSE));
    // A category uses the bold font and an item the normal one. A changed value turns bold only
    // after HighlightChangedItems(TRUE).
    EXPECT_EQ(p->GetBoldFont(), p->GetItemFont(pCategory, FALSE));
    EXPECT_EQ(p->GetNormalFont(), p->GetItemFont(pText, TRUE));
    pText->OnValueChanged("changed");
    EXPECT_EQ(p->GetNormalFont(), p->GetItemFont(pText, TRUE));
    grid.HighlightChangedItems(TRUE);
    EXPECT_EQ(p->GetBoldFont(), p->GetItemFont(pText, TRUE));
}

// ---------------------------------------------------------------------------
// Pixel probes on a memory DC

TEST_F(GridPageTest, PixelProbesOfRows)
{
    // The memory DC is the size of pText's row, and DrawRow draws at the origin, so every probe
    // coordinate is relative to the row.
    const int cx = pText->GetItemRect().Width(), cy = pText->GetItemRect().Height();
    const COLORREF clrLine = grid.GetPaintManager()->GetDefaultMetrics()->m_clrLine;
    MemoryDC mem(cx, cy);
    // A selected row while another window has the focus: the line colour.
    ::SetFocus(page.GetDlgItem(kNext)->m_hWnd);
    DrawRow(grid, pText, mem.dc()->GetSafeHdc(), ODS_SELECTED);
    EXPECT_EQ(clrLine, mem.Pixel(30, 2));
    // With the focus in the view: the highlight.
    View().SetFocus();
    // The focus is set without pumping messages, because the painter reads the focus when it
    // draws.
    DrawRow(grid, pText, mem.dc()->GetSafeHdc(), ODS_SELECTED);
    EXPECT_EQ(C(13), mem.Pixel(30, 2));
    // A read-only caption in colour 17.
    pText->SetReadOnly(TRUE);
    DrawRow(grid, pText, mem.dc()->GetSafeHdc(), 0);
    // Instead of probing one pixel of a glyph, this counts pixels of colour 17 across the left
    // half of the row from x 17 on. At least one caption pixel in that colour is enough.
    int n17 = 0;
    for (int x = 17; x < cx / 2; x++)
        for (int y = 0; y < cy; y++)
            n17 += mem.Pixel(x, y) == C(17);
    EXPECT_GT(n17, 0);
    // Expand boxes: a category at level 0 at x 2, an item at level 2 at 2 + 14.
    CQXPPropertyGridItem* pCategory = grid.GetCategories()->GetAt(0);
    DrawRow(grid, pCategory, mem.dc()->GetSafeHdc(), 0);
    // The frame colour must be at x 2 but not at x 1, which puts the box's left edge exactly at 2.
    // An item at indent 2 moves it by 14, to 16.
    const int yMid = cy / 2;
    const COLORREF clrFrame = grid.GetPaintManager()->GetDefaultMetrics()->m_clrFore;
    EXPECT_EQ(clrFrame, mem.Pixel(2, yMid));
    EXPECT_NE(clrFrame, mem.Pixel(1, yMid));
    // Adding children posts a refresh, so messages are pumped before the indent and visibility are
    // read.
    CQXPPropertyGridItem* pSub = pText->AddChildItem(new CQXPPropertyGridItem("Part", "x"));
    pSub->AddChildItem(new CQXPPropertyGridItem("Leaf", "y"));
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the posted refresh was handled";
    ASSERT_EQ(2, pSub->GetIndent());
    // If the new row is not shown yet, the comma expression expands pText and then checks again.
    ASSERT_TRUE(pSub->IsVisible() || (pText->Expand(), pSub->IsVisible()));
    DrawRow(grid, pSub, mem.dc()->GetSafeHdc(), 0);
    EXPECT_EQ(clrFrame, mem.Pixel(16, yMid));
    EXPECT_NE(clrFrame, mem.Pixel(15, yMid));
}

TEST_F(GridPageTest, ScreenshotsOfTheThreeLooks)
{
    ::SetForegroundWindow(page.m_hWnd);
    pChoice->Select();
    grid.GetVerbs()->Add("Reset all values", 1);
    grid.GetVerbs()->Add("Apply", 2);
    // Each of the three looks is set and read back, then the page is left until it stops changing
    // and is saved to a PNG. Nothing compares these images; they are for looking at by eye.
    for (int look = 0; look < 3; look++) {
        grid.SetLook(look);
        EXPECT_EQ(look, grid.GetLook());
        EXPECT_TRUE(qmtest::PumpUntilStillWindow(page.m_hWnd)) << "the new look reached the display";
        CRect rc;
        ::GetWindowRect(page.m_hWnd, &rc);
        std::string path = qmtest::ScreenshotDir(QM_BIN_DIR) + "/propgrid-look" + std::to_string(look) + ".png";
        EXPECT_TRUE(qmtest::SaveScreenPng(rc, path)) << path;
    }
}

// ---------------------------------------------------------------------------
// Input

TEST_F(GridPageTest, TypingAndEnterEditTheValueAndKeepThePageOpen)
{
    // The click opens the in-place edit with the focus in it. End moves the caret past "alpha", so
    // the typed keys are appended.
    ClickValue(pText);
    ASSERT_EQ(EditHwnd(), ::GetFocus());
    Press({VK_END});
    Type("xy");
    Press({VK_RETURN});
    EXPECT_STREQ("alphaxy", pText->GetValue());
    EXPECT_TRUE(::IsWindowVisible(page.m_hWnd));
    std::vector<int> codes = CodesWithout({GRIDN_SELECTION_CHANGED});
    // REQUEST_EDIT comes first, and the first typed key brings EDIT_CHANGED. AFTER_EDIT and
    // VALUE_CHANGED come last. The count in between depends on how many EDIT_CHANGED codes the
    // typing sends, so only the ends are checked.
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(GRIDN_REQUEST_EDIT, codes.front());
    EXPECT_EQ(GRIDN_EDIT_CHANGED, codes[1]);
    EXPECT_EQ(GRIDN_AFTER_EDIT, codes[codes.size() - 2]);
    EXPECT_EQ(GRIDN_VALUE_CHANGED, codes.back());
    // The edit is put away; keys typed on the row edit it again.
    Type("beta");
    Press({VK_RETURN});
    EXPECT_STREQ("beta", pText->GetValue());
}

// Lines copied from a document and pasted into a value keep every word: the
// one-line edit would keep the first line and drop the rest unannounced.
TEST_F(GridPageTest, LinesPastedIntoAValueAreJoinedIntoOne)
{
    // Each case gives the clipboard text, the paste chord and the single-line value that should
    // result. CRLF and LF breaks, and runs of them, become one space, and a trailing break adds
    // nothing. The third case has multi-byte text that must come through whole.
    const struct {
        const char* clipboard;
        std::initializer_list<WORD> keys;
        const char* value;
    } cases[] = {
        {"div, \r\nspan\r\n", {VK_CONTROL, 'V'}, "div, span"},
        {"id\nname\r\n\r\nclass", {VK_SHIFT, VK_INSERT}, "id name class"},
        {"\xC3\xA9t\xC3\xA9\r\n\xE5\xA4\x8F", {VK_CONTROL, 'V'}, "\xC3\xA9t\xC3\xA9 \xE5\xA4\x8F"},
        {"one line", {VK_CONTROL, 'V'}, "one line"},
    };
    int dx = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(fx::SetClipboardText(NULL, c.clipboard));
        // Each click a little further right: the last one is no double click.
        Click(ScreenOf(pText->GetValueRect(), dx, 3));
        // With SM_CXDOUBLECLK of 4, for example, the clicks land at x 10, 18, 26 and 34, each
        // outside the double-click rectangle of the click before.
        dx += 2 * ::GetSystemMetrics(SM_CXDOUBLECLK);
        ASSERT_EQ(EditHwnd(), ::GetFocus());
        ::SendMessage(EditHwnd(), EM_SETSEL, 0, -1);
        // Before this, EM_SETSEL 0 to -1 selected all of the edit's text, so the paste replaces
        // "alpha" instead of adding to it.
        Press(c.keys);
        EXPECT_EQ(c.value, EditText());
        Press({VK_RETURN});
        EXPECT_STREQ(c.value, pText->GetValue());
    }
}

// A letter of any script typed on a selected row starts the row's edit with
// that letter, whole: never a '?' or half a letter.
TEST_F(GridPageTest, ALetterOfAnyScriptTypedOnARowStartsItsEditWithTheLetter)
{
    // Each sample text is typed on the focused row, not in an edit, and must open the row's edit
    // holding exactly that text within 3000 ms. Escape then has to leave the stored value as
    // "alpha".
    for (const qmtest::TextInAnyLanguage& t : qmtest::kTextsInAnyLanguage) {
        SCOPED_TRACE(t.utf8);
        FocusRow(pText);
        ASSERT_EQ(View().m_hWnd, ::GetFocus());
        qmtest::TypeText(t.utf16);
        EXPECT_TRUE(qmtest::PumpLikeTheProgramUntil([&] { return EditText() == t.utf8; }, 3000))
            << "the edit holds " << EditText();
        Press({VK_ESCAPE});
        EXPECT_STREQ("alpha", pText->GetValue());
    }
}

// '+' and '-' fold a row with children (KeysFoldRows); typed on a row
// without, they start its edit like any character, the rest following.
TEST_F(GridPageTest, APlusOrMinusTypedOnARowWithoutChildrenStartsItsEdit)
{
    const struct {
        CQXPPropertyGridItem* row;
        const char* typed;
    } cases[] = {{pNumber, "-3"}, {pNumber, "+5"}, {pText, "-x-"}, {pText, "+"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        FocusRow(c.row);
        ASSERT_EQ(View().m_hWnd, ::GetFocus());
        const int rows = Rows();
        Type(c.typed);
        EXPECT_EQ(c.typed, EditText());
        // An unchanged row count shows that no row was folded.
        EXPECT_EQ(rows, Rows());
        Press({VK_ESCAPE});
    }
}

TEST_F(GridPageTest, EscapeRestoresTheValueAndSendsCancelEdit)
{
    ClickValue(pText);
    ASSERT_EQ(EditHwnd(), ::GetFocus());
    // The codes are cleared after typing, so only what Escape sends is left. That should be
    // CANCEL_EDIT alone, apart from the selection and edit-changed codes.
    Type("zz");
    page.Clear();
    Press({VK_ESCAPE});
    EXPECT_STREQ("alpha", pText->GetValue());
    EXPECT_EQ(std::vector<int>({GRIDN_CANCEL_EDIT}), CodesWithout({GRIDN_SELECTION_CHANGED, GRIDN_EDIT_CHANGED}));
    EXPECT_TRUE(::IsWindowVisible(page.m_hWnd));
    // Keys typed on the row after Escape edit it again, none lost.
    Type("gamma");
    Press({VK_RETURN});
    EXPECT_STREQ("gamma", pText->GetValue());
}

TEST_F(GridPageTest, DropDownListOpensUnderItsRowAndApplies)
{
    // pChoice has ItemHasComboButton, so a click on its value opens the in-place list. The list
    // must be topmost and have the focus.
    ClickValue(pChoice);
    HWND hList = grid.GetInplaceList().m_hWnd;
    ASSERT_TRUE(hList && ::IsWindowVisible(hList));
    EXPECT_TRUE(::GetWindowLongA(hList, GWL_EXSTYLE) & WS_EX_TOPMOST);
    CRect rcList, rcRow = pChoice->GetItemRect();
    ::GetWindowRect(hList, &rcList);
    // The row rectangle is in view client coordinates and is moved to the screen before it is
    // compared with the list's window rectangle.
    View().ClientToScreen(&rcRow);
    EXPECT_EQ(rcRow.bottom, rcList.top);
    EXPECT_EQ(rcRow.right, rcList.right);
    // The list sits flush under the row and against its right edge, and it is at least 14 pixels
    // narrower than the row.
    EXPECT_LE(rcList.Width(), rcRow.Width() - 14);
    EXPECT_EQ(hList, ::GetFocus());
    page.Clear();
    // The value starts as "auto", at index 1. Down moves to index 2, "strict", and Enter applies
    // it with AFTER_EDIT and then VALUE_CHANGED.
    Press({VK_DOWN});
    Press({VK_RETURN});
    EXPECT_STREQ("strict", pChoice->GetValue());
    EXPECT_EQ(std::vector<int>({GRIDN_AFTER_EDIT, GRIDN_VALUE_CHANGED}),
              CodesWithout({GRIDN_SELECTION_CHANGED}));
    EXPECT_FALSE(::IsWindowVisible(hList));
    EXPECT_TRUE(::IsWindowVisible(page.m_hWnd));
}

TEST_F(GridPageTest, AClickOutsideTheListSendsOneCancel)
{
    ClickValue(pChoice);
    HWND hList = grid.GetInplaceList().m_hWnd;
    ASSERT_TRUE(hList && ::IsWindowVisible(hList));
    page.Clear();
    // A click on another row's caption while the list is open closes the list with exactly one
    // CANCEL_EDIT and keeps "auto".
    ClickCaption(pText);
    EXPECT_FALSE(::IsWindowVisible(hList));
    EXPECT_EQ(std::vector<int>({GRIDN_CANCEL_EDIT}), CodesWithout({GRIDN_SELECTION_CHANGED}));
    EXPECT_STREQ("auto", pChoice->GetValue());
}

TEST_F(GridPageTest, F4AndAltDownOpenTheList)
{
    pChoice->Select();
    View().SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return ::GetFocus() == View().m_hWnd; }));
    // F4 opens the list on the focused row. After Escape the focus is put back on the view, and
    // Alt+Down must open the same list window again.
    Press({VK_F4});
    HWND hList = grid.GetInplaceList().m_hWnd;
    ASSERT_TRUE(hList && ::IsWindowVisible(hList));
    Press({VK_ESCAPE});
    EXPECT_FALSE(::IsWindowVisible(hList));
    View().SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return ::GetFocus() == View().m_hWnd; }));
    Press({VK_MENU, VK_DOWN});
    EXPECT_TRUE(::IsWindowVisible(hList));
}

TEST_F(GridPageTest, UpAndDownStepConstraintsWithoutWrappingADoubleClickWraps)
{
    ClickValue(pBool);
    ASSERT_EQ(EditHwnd(), ::GetFocus());
    EXPECT_EQ("True", EditText());
    // Up and Down step through the two constraints and stop at the ends: a second Down at False
    // stays False.
    Press({VK_DOWN});
    EXPECT_EQ("False", EditText());
    Press({VK_DOWN});
    EXPECT_EQ("False", EditText());
    Press({VK_UP});
    Press({VK_UP});
    EXPECT_EQ("True", EditText());
    // A double click steps forward with wrapping and applies at once.
    Press({VK_DOWN});
    Press({VK_RETURN});
    EXPECT_FALSE(pBool->GetBool());
    // Waiting longer than the double-click time keeps one click from pairing with the next. The
    // four queued events at the end form a double click, which wraps from False to True and
    // applies it.
    qmtest::PumpFor(::GetDoubleClickTime() + 100); // this press is no double click with the first
    ClickValue(pBool);
    qmtest::PumpFor(::GetDoubleClickTime() + 100); // the next press is no double click
    POINT pt = ScreenOf(pBool->GetValueRect(), 10, 3);
    qmtest::MouseEventAt(pt, MOUSEEVENTF_LEFTDOWN);
    qmtest::MouseEventAt(pt, MOUSEEVENTF_LEFTUP);
    qmtest::MouseEventAt(pt, MOUSEEVENTF_LEFTDOWN);
    qmtest::MouseEventAt(pt, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the double click was handled";
    EXPECT_TRUE(pBool->GetBool());
}

TEST_F(GridPageTest, KeysFoldRows)
{
    // With the category row selected, Left collapses it to 3 rows (7 minus its 4 children) and
    // Right expands it again. Typing '-' and '+' does the same, and Enter toggles it each time.
    CQXPPropertyGridItem* pPretty = grid.GetCategories()->GetAt(0);
    pPretty->Select();
    View().SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return ::GetFocus() == View().m_hWnd; }));
    struct Step {
        WORD key;
        int rows;
    } steps[] = {{VK_LEFT, 3}, {VK_RIGHT, 7}, {VK_SUBTRACT, 3}, {VK_ADD, 7}, {VK_RETURN, 3}, {VK_RETURN, 7}};
    for (const Step& s : steps) {
        // VK_SUBTRACT and VK_ADD only mark the step. The characters are typed through the keyboard
        // layout's keys, by way of VkKeyScanA.
        if (s.key == VK_SUBTRACT || s.key == VK_ADD)
            Type(s.key == VK_SUBTRACT ? "-" : "+");
        else
            Press({s.key});
        EXPECT_EQ(s.rows, Rows()) << s.key;
    }
    EXPECT_TRUE(::IsWindowVisible(page.m_hWnd));
}

TEST_F(GridPageTest, HelpSplitterDragMovesThePaneAndEscapeLeavesIt)
{
    CRect rc;
    grid.GetClientRect(&rc);
    const int nHelp = grid.GetHelpHeight();
    // This point is 2 pixels above the top of the help pane, halfway across the grid, and must hit
    // the splitter. pt2 is 30 pixels higher.
    POINT pt = {rc.Width() / 2, rc.bottom - nHelp - 2};
    ASSERT_EQ(qxpGridHitHelpSplitter, grid.HitTest(pt));
    grid.ClientToScreen(&pt);
    const POINT pt2 = {pt.x, pt.y - 30};
    // The drag is a modal loop on this thread: the input is queued first.
    // Escape while the band is held: a timer of the loop's own thread
    // presses it once the drag has moved; the button comes up afterwards.
    static HWND s_hGrid;
    // The timer callback is a lambda that captures nothing, so it can convert to a TIMERPROC. That
    // is why it reaches the grid and the flag through statics.
    static bool s_bEscaped;
    s_hGrid = grid.m_hWnd;
    s_bEscaped = false;
    // A timer with no window is dispatched by this thread's pump, including the drag's own modal
    // loop. That lets Escape arrive while the button is still down.
    UINT_PTR idTimer = ::SetTimer(NULL, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(NULL, id);
        ::PostMessageA(s_hGrid, WM_KEYDOWN, VK_ESCAPE, 0);
        s_bEscaped = true;
    });
    qmtest::MouseEventAt(pt, MOUSEEVENTF_LEFTDOWN);
    qmtest::MouseEventAt(pt2, MOUSEEVENTF_MOVE);
    ASSERT_TRUE(qmtest::PumpUntil([] { return s_bEscaped; })) << "the timer pressed Escape";
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the Escape was handled";
    ::KillTimer(NULL, idTimer);
    qmtest::MouseEventAt(pt2, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the release was handled";
    // The cancelled drag leaves the height as it was. The drag after it, with no Escape, makes the
    // help pane 30 pixels taller.
    EXPECT_EQ(nHelp, grid.GetHelpHeight());
    // Waiting out the double-click time keeps the next press from being taken as a double click.
    qmtest::PumpFor(::GetDoubleClickTime()); // the next press is no double click
    qmtest::MouseEventAt(pt, MOUSEEVENTF_LEFTDOWN);
    qmtest::MouseEventAt(pt2, MOUSEEVENTF_MOVE);
    qmtest::MouseEventAt(pt2, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the drag was handled";
    EXPECT_EQ(nHelp + 30, grid.GetHelpHeight());
}

TEST_F(GridPageTest, TabVisitsViewEditButtonsThenTheNextPageControl)
{
    pBool->Select();
    View().SetFocus();
    ASSERT_TRUE(qmtest::PumpUntil([&] { return ::GetFocus() == View().m_hWnd; }));
    ASSERT_EQ(View().m_hWnd, ::GetFocus());
    // Tab goes from the view to the in-place edit, then back to the view with the combo button of
    // the boolean row focused, then out of the grid.
    Press({VK_TAB});
    EXPECT_EQ(EditHwnd(), ::GetFocus());
    Press({VK_TAB});
    EXPECT_EQ(View().m_hWnd, ::GetFocus());
    EXPECT_EQ(pBool->GetInplaceButtons()->Find(QXP_GRID_BUTTON_COMBO), View().GetFocusedButton());
    Press({VK_TAB});
    // Build placed the grid right after the placeholder in the Z order, and the placeholder comes
    // before Next in the template, so Next is the following tab stop.
    EXPECT_EQ(page.GetDlgItem(kNext)->m_hWnd, ::GetFocus());
}

TEST_F(GridPageTest, TheWheelKeepsTheInplaceEditOnItsRow)
{
    // Thirty more rows under "Markup" give the view room to scroll. Messages are pumped so the
    // posted refresh runs first.
    for (int i = 0; i < 30; i++)
        pMarkup->AddChildItem(new CQXPPropertyGridItem(CString("Option ") + CString(std::to_string(i).c_str()), "v"));
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the posted refresh was handled";
    pText->Select();
    qmtest::PumpUntil([&] { return ::IsWindowVisible(EditHwnd()) != FALSE; });
    ASSERT_TRUE(::IsWindowVisible(EditHwnd()));
    POINT pt = ScreenOf(pText->GetItemRect(), 20, 3);
    ::SetCursorPos(pt.x, pt.y);
    // WM_MOUSEWHEEL carries screen coordinates in lParam, and the cursor is put at that same
    // point. One notch down must scroll the top row away from 0.
    View().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(pt.x, pt.y));
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "what the wheel posted was handled";
    ASSERT_GT(View().GetTopIndex(), 0);
    CRect rcEdit, rcValue = pText->GetValueRect();
    ::GetWindowRect(EditHwnd(), &rcEdit);
    View().ScreenToClient(&rcEdit);
    // The edit's top, in view client coordinates, must match the value rectangle's top, which
    // shows the edit moved with its row.
    EXPECT_EQ(rcValue.top, rcEdit.top);
}

// The wheel turned with the pointer over the open in-place edit scrolls the
// rows as it does over the names, the edit on its row with what was typed.
TEST_F(GridPageTest, TheWheelOverTheInplaceEditScrollsTheRows)
{
    for (int i = 0; i < 30; i++)
        pMarkup->AddChildItem(new CQXPPropertyGridItem(CString("Option ") + CString(std::to_string(i).c_str()), "v"));
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the posted refresh was handled";
    ClickValue(pText);
    ASSERT_EQ(EditHwnd(), ::GetFocus());
    Type("zz");
    CRect rcEdit;
    ::GetWindowRect(EditHwnd(), &rcEdit);
    // This wheel turn is real input over the open edit. The rows must scroll, the focus must stay
    // in the edit, and the typed "zz" must be kept.
    qmtest::WheelAt(rcEdit.CenterPoint(), -WHEEL_DELTA);
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "what the wheel posted was handled";
    EXPECT_GT(View().GetTopIndex(), 0) << "the wheel over the edit did not scroll the rows";
    EXPECT_EQ(EditHwnd(), ::GetFocus());
    CRect rcValue = pText->GetValueRect();
    ::GetWindowRect(EditHwnd(), &rcEdit);
    View().ScreenToClient(&rcEdit);
    EXPECT_EQ(rcValue.top, rcEdit.top);
    EXPECT_NE(std::string::npos, EditText().find("zz"));
}

// The wheel turned over the rows while a drop-down list is open: the rows
// scroll and the list, which would stay where it was over other rows,
// closes as a click elsewhere closes it, the value as it was.
TEST_F(GridPageTest, TheWheelClosesAnOpenDropDownList)
{
    for (int i = 0; i < 30; i++)
        pMarkup->AddChildItem(new CQXPPropertyGridItem(CString("Option ") + CString(std::to_string(i).c_str()), "v"));
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the posted refresh was handled";
    ClickValue(pChoice);
    HWND hList = grid.GetInplaceList().m_hWnd;
    ASSERT_TRUE(hList && ::IsWindowVisible(hList));
    page.Clear();
    CRect rcView;
    View().GetClientRect(&rcView);
    // The wheel turns 40 pixels in and 10 pixels above the bottom of the view, over rows and not
    // over the list. The list must close with one CANCEL_EDIT, and the focus and the old value
    // must stay.
    qmtest::WheelAt(ScreenOf(rcView, 40, rcView.Height() - 10), -WHEEL_DELTA);
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "what the wheel posted was handled";
    ASSERT_GT(View().GetTopIndex(), 0) << "the rows did not scroll";
    EXPECT_FALSE(::IsWindowVisible(hList)) << "the list stayed open, away from its row";
    EXPECT_EQ(View().m_hWnd, ::GetFocus());
    EXPECT_EQ(std::vector<int>({GRIDN_CANCEL_EDIT}), CodesWithout({GRIDN_SELECTION_CHANGED}));
    EXPECT_STREQ("auto", pChoice->GetValue());
    // The next click on a row selects it: no list is left to swallow it.
    CQXPPropertyGridItem* pShown = View().GetItem(View().GetTopIndex() + 1);
    ASSERT_TRUE(pShown);
    Sleep(::GetDoubleClickTime() + 50);
    ClickCaption(pShown);
    EXPECT_EQ(pShown, grid.GetSelectedItem());
}

TEST_F(GridPageTest, AccessibilityShowsATableOfRows)
{
    ::CoInitialize(NULL);
    IAccessible* pAcc = NULL;
    // The accessible object of the view's client area must be named "Properties Window", have the
    // table role, and have one child for each of the seven rows.
    ASSERT_EQ(S_OK, ::AccessibleObjectFromWindow(View().m_hWnd, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&pAcc));
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = NULL;
    ASSERT_EQ(S_OK, pAcc->get_accName(self, &name));
    EXPECT_STREQ(L"Properties Window", name);
    ::SysFreeString(name);
    VARIANT role;
    ASSERT_EQ(S_OK, pAcc->get_accRole(self, &role));
    EXPECT_EQ(ROLE_SYSTEM_TABLE, role.lVal);
    long n = 0;
    ASSERT_EQ(S_OK, pAcc->get_accChildCount(&n));
    EXPECT_EQ(7, n);
    VARIANT child;
    child.vt = VT_I4;
    // Child ids start at 1 because 0 is CHILDID_SELF, so a row's id is its index plus 1.
    child.lVal = pText->GetIndex() + 1;
    IDispatch* pDisp = NULL;
    ASSERT_EQ(S_OK, pAcc->get_accChild(child, &pDisp));
    IAccessible* pRow = NULL;
    ASSERT_EQ(S_OK, pDisp->QueryInterface(IID_IAccessible, (void**)&pRow));
    ASSERT_EQ(S_OK, pRow->get_accRole(self, &role));
    EXPECT_EQ(ROLE_SYSTEM_ROW, role.lVal);
    BSTR s = NULL;
    // The row's name is the caption, its value is the item's value, and its description is the
    // text set in Build.
    ASSERT_EQ(S_OK, pRow->get_accName(self, &s));
    EXPECT_STREQ(L"Name", s);
    ::SysFreeString(s);
    ASSERT_EQ(S_OK, pRow->get_accValue(self, &s));
    EXPECT_STREQ(L"alpha", s);
    ::SysFreeString(s);
    ASSERT_EQ(S_OK, pRow->get_accDescription(self, &s));
    EXPECT_STREQ(L"The name of the thing.", s);
    ::SysFreeString(s);
    // The interfaces are released in the reverse order they were obtained, before CoUninitialize.
    pRow->Release();
    pDisp->Release();
    pAcc->Release();
    ::CoUninitialize();
}

// A character beyond ASCII (as the framework's pump hands it on) fits no
// position of a mask and is refused; without a mask the edit takes it.
TEST(MaskedEditWindow, LettersBeyondAsciiAreRefusedByTheMask)
{
    // This test makes its own popup parent with a masked edit and a plain edit, and uses no grid
    // page.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, 0, 0, 200, 60, NULL, NULL));
    CMaskedEdit masked, plain;
    ASSERT_TRUE(masked.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 190, 20), &parent, 1));
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 190, 50), &parent, 2));
    // The mask is active with a placeholder at every position. Each character is sent to both
    // edits as WM_UNICHAR.
    ASSERT_TRUE(masked.SetEditMask("000", "___"));
    ASSERT_TRUE(masked.IsMaskActive());
    CString before;
    masked.GetWindowText(before);
    for (UINT cp : {0x3B1u, 0x65E5u, 0x1F600u}) {
        masked.SendMessage(WM_UNICHAR, cp, 1);
        plain.SendMessage(WM_UNICHAR, cp, 1);
    }
    CString after, typed;
    masked.GetWindowText(after);
    plain.GetWindowText(typed);
    // The masked edit's text is unchanged, while the plain edit took all three characters in
    // order.
    EXPECT_STREQ(before, after);
    EXPECT_STREQ("\xCE\xB1\xE6\x97\xA5\xF0\x9F\x98\x80", typed);
    parent.DestroyWindow();
}

} // namespace
