// What callers hang on the property grid and how it shows: tooltips of rows
// and buttons (the real pointer resting on them), pictures of the grid's
// image manager beside captions, values, buttons and drop-down rows (pixel
// probes), in-place controls bound to an item, the sort toolbar's
// background, and the in-place buttons in the three looks.
#include "PropGridTestSupport.h"

#include <qx/images.h>
#include <qx/tooltips.h>

#include <memory>
#include <string>
#include <vector>

using namespace gridtest;

namespace {

// ---------------------------------------------------------------------------
// Tooltips

struct GridTipTest : GridPageTest {
    HWND Tip()
    {
        CWnd* p = grid.GetToolTipContext()->GetToolTip();
        return p ? p->GetSafeHwnd() : NULL;
    }
    bool TipShown() { return Tip() && ::IsWindowVisible(Tip()); }
    // Rests the pointer on a point of the view.
    void RestAt(POINT ptScreen)
    {
        qmtest::MouseEventAt(ptScreen, 0);
        EXPECT_TRUE(qmtest::PumpUntilInputHandled()) << "the move was handled";
    }
    int InitialDelay()
    {
        // Asks the tooltip control for its initial delay. When no tip window exists yet, it falls
        // back to the double-click time, which Windows uses as that delay by default.
        return Tip() ? (int)::SendMessageA(Tip(), TTM_GETDELAYTIME, TTDT_INITIAL, 0) : (int)::GetDoubleClickTime();
    }
};

TEST_F(GridTipTest, ARowWithATooltipShowsItInsteadOfTheCutTextTip)
{
    pText->SetCaption("A name far too long for the name column of this grid");
    pText->SetTooltip("The name the document is saved under");
    RestAt(ScreenOf(pText->GetItemRect(), 30, 4));
    // Waits up to 5000 ms for the row's tip to become visible before any text is compared.
    ASSERT_TRUE(qmtest::PumpUntil([&] { return TipShown(); }, 5000)) << "no tooltip over the row";
    EXPECT_EQ("The name the document is saved under", TipText(Tip()));
    HWND hCutTip = View().GetToolTipWindow();
    // The view may never have created its truncated-text tip window. A NULL handle counts as not
    // shown, just as a hidden window does.
    EXPECT_FALSE(hCutTip && ::IsWindowVisible(hCutTip)) << "the truncated-text tip showed too";
    // The same caption without a tooltip gets the truncated-text tip.
    pText->SetTooltip("");
    // The pointer leaves for another row and comes back two pixels from the first spot. The view
    // then sees a fresh hover on the text row instead of a pointer that never moved.
    RestAt(ScreenOf(pNumber->GetItemRect(), 30, 4));
    RestAt(ScreenOf(pText->GetItemRect(), 32, 4));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return View().GetToolTipWindow() && ::IsWindowVisible(View().GetToolTipWindow()); }));
    EXPECT_EQ("A name far too long for the name column of this grid", qmtest::WindowTextOf(View().GetToolTipWindow()));
    // A click on the name under the tip reaches the row.
    ASSERT_FALSE(pText->IsSelected());
    // The click lands on the same point the cut tip covers. Selection of the row and focus on the
    // view show that the click reached the row beneath the tip.
    Click(ScreenOf(pText->GetItemRect(), 32, 4));
    EXPECT_TRUE(pText->IsSelected());
    EXPECT_EQ(View().m_hWnd, ::GetFocus());
}

// The list made again with other row heights shows cut names as before.
TEST_F(GridTipTest, CutNamesShowTheirTipAfterTheListIsMadeAgain)
{
    pText->SetCaption("A name far too long for the name column of this grid");
    // Visibility alone is not enough here. The tip must also carry the full caption, so a tip left
    // over from another row does not pass.
    auto cutTipShown = [&] {
        HWND h = View().GetToolTipWindow();
        return h && ::IsWindowVisible(h) && qmtest::WindowTextOf(h) == pText->GetCaption().GetString();
    };
    RestAt(ScreenOf(pText->GetItemRect(), 30, 4));
    ASSERT_TRUE(qmtest::PumpUntil(cutTipShown));
    // Turning variable heights off makes the list again. The leave-and-return moves after it force
    // a new hover over the remade rows.
    grid.SetVariableItemsHeight(FALSE);
    RestAt(ScreenOf(pNumber->GetItemRect(), 30, 4));
    RestAt(ScreenOf(pText->GetItemRect(), 32, 4));
    EXPECT_TRUE(qmtest::PumpUntil(cutTipShown));
}

TEST_F(GridTipTest, TheSelectedRowsButtonShowsItsOwnTooltip)
{
    pChoice->SetTooltip("The document type");
    // The button's own tooltip is set apart from the row's tooltip, so the test can tell which of
    // the two texts the tip shows.
    CQXPPropertyGridButton* pButton = pChoice->GetInplaceButtons()->Find(QXP_GRID_BUTTON_COMBO);
    ASSERT_NE(nullptr, pButton);
    pButton->m_strTooltip = "Choose from the list";
    pChoice->Select();
    View().UpdateWindow();
    // The button only gets a non-empty rect once the selected row has been laid out and painted.
    // That is why UpdateWindow runs first and the test then waits.
    ASSERT_TRUE(qmtest::PumpUntil([&] { return !pButton->GetRect().IsRectEmpty(); }));
    const CRect rc = pButton->GetRect();
    // ScreenOf turns the centre of the button's view-relative rect into screen coordinates for the
    // pointer.
    RestAt(ScreenOf(rc, rc.Width() / 2, rc.Height() / 2));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return TipShown(); }, 5000)) << "no tooltip over the button";
    EXPECT_EQ("Choose from the list", TipText(Tip()));
    // On the value beside it, the row's tooltip.
    RestAt(ScreenOf(pChoice->GetValueRect(), 10, 4));
    // The tip has to switch its text while staying shown. The failure message prints whatever text
    // is up at the time.
    EXPECT_TRUE(qmtest::PumpUntil([&] { return TipShown() && TipText(Tip()) == "The document type"; }, 5000))
        << TipText(Tip());
}

TEST_F(GridTipTest, ARowWithoutATooltipShowsNone)
{
    RestAt(ScreenOf(pNumber->GetItemRect(), 30, 4));
    RestAt(ScreenOf(pNumber->GetItemRect(), 31, 4));
    // Nothing can be waited for: three times the delay a tip would take.
    qmtest::PumpFor((DWORD)(3 * InitialDelay()));
    EXPECT_FALSE(TipShown()) << TipText(Tip());
}

// ---------------------------------------------------------------------------
// Pictures

const COLORREF kPicture = RGB(30, 160, 90);
// Three distinct image ids. The first is registered in the grid's manager by SetUp. The second is
// put in the process-wide manager only by the test that needs it. The third is never registered.
const UINT kImage = 4711, kGlobalImage = 4712, kMissingImage = 4713;

struct GridImageTest : GridPageTest {
    HICON hIcon = NULL;

    void SetUp() override
    {
        GridPageTest::SetUp();
        hIcon = qmtest::SolidIcon(kPicture);
        // Registers the solid icon under kImage in the grid's own manager. If that fails, the test
        // stops before any pixel probe.
        ASSERT_TRUE(grid.GetImageManager()->SetIcon(hIcon, kImage));
    }
    void TearDown() override
    {
        // The process-wide id is removed on every teardown, whether or not the test registered it.
        // So no test leaves the shared manager changed for the next one.
        GetGlobalImageManager()->RemoveIcon(kGlobalImage);
        GridPageTest::TearDown();
        ::DestroyIcon(hIcon);
    }
    // The item's row, as the painter draws it (selected or not).
    std::unique_ptr<MemoryDC> Row(CQXPPropertyGridItem* pItem, UINT state = 0)
    {
        CRect rc = pItem->GetItemRect();
        // The memory DC is exactly the row's size, so probe coordinates are relative to the row: x
        // from its left edge, y from its top.
        std::unique_ptr<MemoryDC> mem(new MemoryDC(rc.Width(), rc.Height()));
        // The state is passed as an owner-draw state. ODS_SELECTED paints the selected look, which
        // the button tests need because in-place buttons belong to the selected row.
        DrawRow(grid, pItem, mem->dc()->GetSafeHdc(), state);
        return mem;
    }
    // A drop-down row of a constraint, 18 pixels high.
    std::unique_ptr<MemoryDC> ListRow(CQXPPropertyGridItemConstraint* pConstraint)
    {
        std::unique_ptr<MemoryDC> mem(new MemoryDC(120, 18));
        // Fills in the owner-draw call the in-place list would make: a whole-item draw of a 120 by
        // 18 item. Its item data carries the constraint pointer for DrawInplaceListItem to read.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hDC = mem->dc()->GetSafeHdc();
        dis.rcItem = CRect(0, 0, 120, 18);
        dis.itemData = (ULONG_PTR)pConstraint;
        grid.GetPaintManager()->DrawInplaceListItem(&dis);
        return mem;
    }
    int Height(CQXPPropertyGridItem* pItem) { return pItem->GetItemRect().Height(); }
};

TEST_F(GridImageTest, TheGridHasItsOwnManagerAndTheProcessWideOneWithout)
{
    CQXPImageManager* pOwn = grid.GetImageManager();
    ASSERT_NE(nullptr, pOwn);
    EXPECT_NE(GetGlobalImageManager(), pOwn);
    // A manager set on the grid replaces its own. Setting NULL afterwards does not leave the grid
    // without one; GetImageManager then returns the process-wide manager.
    CQXPImageManager* pOther = new CQXPImageManager();
    grid.SetImageManager(pOther);
    EXPECT_EQ(pOther, grid.GetImageManager());
    grid.SetImageManager(NULL);
    EXPECT_EQ(GetGlobalImageManager(), grid.GetImageManager());
}

TEST_F(GridImageTest, ACaptionPictureSitsTwoPixelsLeftOfTheTextCentredInTheRow)
{
    // GetMetrics(FALSE) is used for the caption's picture and GetMetrics(TRUE) for the value's, as
    // the tests below rely on.
    pText->GetMetrics(FALSE)->m_nImage = kImage;
    auto mem = Row(pText);
    // An item of level 1: the caption text would start at 17.
    const int yMid = Height(pText) / 2;
    // The picture covers x 15 to 30: 16 columns starting two pixels before the text start of 17.
    // The probes at 14 and 31 fence both edges.
    EXPECT_EQ(kPicture, mem->Pixel(15, yMid));
    EXPECT_EQ(kPicture, mem->Pixel(30, yMid));
    EXPECT_NE(kPicture, mem->Pixel(14, yMid));
    EXPECT_NE(kPicture, mem->Pixel(31, yMid));
    // No taller than the row, centred in it.
    const int n = mem->Count(CRect(15, 0, 16, Height(pText)), kPicture);
    EXPECT_EQ(std::min(16, Height(pText)), n);
    EXPECT_EQ(kPicture, mem->Pixel(15, (Height(pText) - n) / 2));
}

TEST_F(GridImageTest, AValuePictureMovesTheValueAndItsEditBy21Pixels)
{
    const CRect rcPlain = pText->GetValueRect();
    pText->GetMetrics(TRUE)->m_nImage = kImage;
    const CRect rcPictured = pText->GetValueRect();
    // The value loses 21 pixels on the left: the 16 picture columns probed below plus a gap. Its
    // right edge stays put, so the width shrinks by the same 21.
    EXPECT_EQ(rcPlain.left + 21, rcPictured.left);
    EXPECT_EQ(rcPlain.Width() - 21, rcPictured.Width());
    auto mem = Row(pText);
    // The value text would start at the divider + 4.
    const int xImage = View().GetDividerPos() + 2, yMid = Height(pText) / 2;
    EXPECT_EQ(kPicture, mem->Pixel(xImage, yMid));
    EXPECT_EQ(kPicture, mem->Pixel(xImage + 15, yMid));
    EXPECT_NE(kPicture, mem->Pixel(xImage - 1, yMid));
    EXPECT_NE(kPicture, mem->Pixel(xImage + 16, yMid));
    // The in-place edit lies beside the picture.
    pText->Select();
    CRect rcEdit;
    ::GetWindowRect(EditHwnd(), &rcEdit);
    View().ScreenToClient(&rcEdit);
    // The edit window is placed on the pictured value rect, not the plain one. Selecting the row
    // therefore keeps the picture visible beside the edit.
    EXPECT_EQ(rcPictured, rcEdit);
}

TEST_F(GridImageTest, AButtonPictureIsDrawnCentredInsteadOfTheDots)
{
    pText->SetFlags(ItemHasEdit | ItemHasExpandButton);
    CQXPPropertyGridButton* pButton = pText->GetInplaceButtons()->Find(QXP_GRID_BUTTON_EXPAND);
    ASSERT_NE(nullptr, pButton);
    // Drawn selected, because the expand button is laid out and painted for the selected row.
    auto dots = Row(pText, ODS_SELECTED);
    const CRect rc = pButton->GetRect();
    const CPoint mid = rc.CenterPoint();
    // With no picture set, the button holds no picture-coloured pixel. The probe three pixels
    // below the centre lands on the middle dot.
    EXPECT_EQ(0, dots->Count(rc, kPicture));
    EXPECT_EQ(C(18), dots->Pixel(mid.x, mid.y + 3)) << "the middle dot";
    pButton->m_nImage = (int)kImage;
    auto pictured = Row(pText, ODS_SELECTED);
    EXPECT_EQ(kPicture, pictured->Pixel(mid.x, mid.y));
    // A 16-wide picture centred in the button starts at rc.left + (width - 16) / 2. For a 17-wide
    // button that is rc.left + 0 with integer division.
    EXPECT_EQ(kPicture, pictured->Pixel(rc.left + (rc.Width() - 16) / 2, mid.y));
    EXPECT_NE(C(18), pictured->Pixel(mid.x, mid.y + 3)) << "no dots over the picture";
}

TEST_F(GridImageTest, ADropDownRowDrawsItsPictureBeforeTheText)
{
    // Uses the choice row's third constraint, so pChoice must hold at least three.
    CQXPPropertyGridItemConstraint* pConstraint = pChoice->GetConstraints()->GetConstraintAt(2);
    auto plain = ListRow(pConstraint);
    pConstraint->m_nImage = (int)kImage;
    auto pictured = ListRow(pConstraint);
    // The picture spans x 2 to 17 at the vertical middle of the 18-pixel row, with x 1 still
    // background.
    EXPECT_EQ(kPicture, pictured->Pixel(2, 9));
    EXPECT_EQ(kPicture, pictured->Pixel(17, 9));
    EXPECT_NE(kPicture, pictured->Pixel(1, 9));
    EXPECT_EQ(C(5), pictured->Pixel(18, 9)) << "5 pixels between picture and text";
    // The text moved right by the picture and the gap.
    int xPlain = -1, xPictured = -1;
    for (int x = 0; x < 120 && (xPlain < 0 || xPictured < 0); x++)
        for (int y = 0; y < 18; y++) {
            if (xPlain < 0 && plain->Pixel(x, y) != C(5))
                xPlain = x;
            if (xPictured < 0 && x > 17 && pictured->Pixel(x, y) != C(5))
                xPictured = x;
        }
    ASSERT_GE(xPlain, 0);
    // The text moves by the picture's 16 columns plus the 5-pixel gap, making 21, the same shift
    // the value rect showed.
    EXPECT_EQ(xPlain + 21, xPictured);
}

TEST_F(GridImageTest, AnIdTheManagerLacksDrawsAndMovesNothing)
{
    // The rendering and value rect are taken before the missing id is set, so any change at all,
    // even outside the probed points, is caught.
    auto before = Row(pText, ODS_SELECTED);
    const CRect rcBefore = pText->GetValueRect();
    pText->GetMetrics(FALSE)->m_nImage = (int)kMissingImage;
    pText->GetMetrics(TRUE)->m_nImage = (int)kMissingImage;
    EXPECT_EQ(rcBefore, pText->GetValueRect());
    auto after = Row(pText, ODS_SELECTED);
    // FirstDifference returns (-1, -1) only when the two images match pixel for pixel.
    EXPECT_EQ(CPoint(-1, -1), before->FirstDifference(*after));
    CQXPPropertyGridItemConstraint* pConstraint = pChoice->GetConstraints()->GetConstraintAt(0);
    auto plain = ListRow(pConstraint);
    pConstraint->m_nImage = (int)kMissingImage;
    EXPECT_EQ(CPoint(-1, -1), plain->FirstDifference(*ListRow(pConstraint)));
}

TEST_F(GridImageTest, AGridWithoutItsOwnManagerDrawsFromTheProcessWideOne)
{
    // Only this test registers kGlobalImage; TearDown removes it again.
    ASSERT_TRUE(GetGlobalImageManager()->SetIcon(hIcon, kGlobalImage));
    pText->GetMetrics(TRUE)->m_nImage = (int)kGlobalImage;
    const int xImage = View().GetDividerPos() + 2, yMid = Height(pText) / 2;
    // Probes the middle column of where the picture would lie. The grid still uses its own manager
    // here, which has no such id.
    EXPECT_NE(kPicture, Row(pText)->Pixel(xImage + 8, yMid)) << "the grid's own manager has no such picture";
    grid.SetImageManager(NULL);
    EXPECT_EQ(kPicture, Row(pText)->Pixel(xImage + 8, yMid));
}

// ---------------------------------------------------------------------------
// In-place controls

// A control that sits in the last 30 pixels of the value.
class SideControl : public CQXPPropertyGridInplaceControl {
public:
    // Each value the control is told of, in the order it arrives.
    std::vector<std::string> values;
    // Counts destructions across all instances. The test that checks it resets it first.
    static int s_nReleased;
    ~SideControl() override { ++s_nReleased; }
    void OnValueChanged(const CString& strValue) override { values.push_back(strValue.GetString()); }
    // Takes 30 pixels off the right of the value rect; the grid gives that room to the control.
    void OnAdjustValueRect(CQXPPropertyGridItem*, CRect& rcValue) override { rcValue.right -= 30; }
};
int SideControl::s_nReleased = 0;

// Returns a child window's rect in the view's client coordinates, the same space as GetValueRect
// and GetItemRect.
CRect ChildRect(CWnd& view, HWND hChild)
{
    CRect rc;
    ::GetWindowRect(hChild, &rc);
    view.ScreenToClient(&rc);
    return rc;
}

TEST_F(GridPageTest, AnInplaceControlTakesItsRoomFollowsTheValueAndTheRow)
{
    SideControl::s_nReleased = 0;
    const CRect rcPlain = pText->GetValueRect();
    SideControl* pControl = new SideControl();
    // A zero-size static child of the view. The grid, not the test, moves it into place and shows
    // it.
    ASSERT_TRUE(pControl->CreateEx(0, "STATIC", "", WS_CHILD | SS_GRAYRECT, CRect(0, 0, 0, 0), &View(), 0));
    const HWND hControl = pControl->m_hWnd;
    // The item's control list now holds the pointer. The test never deletes it; its destruction is
    // checked through s_nReleased when the item goes.
    pText->GetInplaceControls().push_back(pControl);
    const CRect rcValue = pText->GetValueRect();
    EXPECT_EQ(rcPlain.left, rcValue.left);
    EXPECT_EQ(rcPlain.right - 30, rcValue.right);
    EXPECT_FALSE(::IsWindowVisible(hControl)) << "hidden until its row is selected";

    // Selected: the control shows in its room, the edit beside it.
    ClickCaption(pText);
    ASSERT_TRUE(::IsWindowVisible(hControl));
    // The control fills exactly the 30 pixels cut from the value: from the value's new right edge
    // to the plain right edge.
    EXPECT_EQ(CRect(rcValue.right, rcValue.top, rcPlain.right, rcValue.bottom), ChildRect(View(), hControl));
    ASSERT_TRUE(::IsWindowVisible(EditHwnd()));
    EXPECT_EQ(rcValue, ChildRect(View(), EditHwnd()));

    // Told of every value: one set by the program, one typed by the user.
    pText->SetValue("beta");
    ClickValue(pText);
    ASSERT_EQ(EditHwnd(), ::GetFocus());
    Press({VK_END});
    Type("x");
    Press({VK_RETURN});
    EXPECT_STREQ("betax", pText->GetValue());
    EXPECT_EQ(std::vector<std::string>({"beta", "betax"}), pControl->values);

    // Another row selected: hidden; back: shown again.
    ClickCaption(pNumber);
    EXPECT_FALSE(::IsWindowVisible(hControl));
    ClickCaption(pText);
    EXPECT_TRUE(::IsWindowVisible(hControl));

    // The list made again (fixed row heights): the control lives on in it.
    grid.SetVariableItemsHeight(FALSE);
    ASSERT_TRUE(::IsWindow(hControl));
    EXPECT_EQ(View().m_hWnd, ::GetParent(hControl));
    pText->Select();
    EXPECT_TRUE(::IsWindowVisible(hControl));
    EXPECT_EQ(pText->GetValueRect().right, ChildRect(View(), hControl).left);

    // The item removed: the control goes with its window.
    grid.GetCategories()->GetAt(0)->GetChilds()->Clear();
    EXPECT_EQ(1, SideControl::s_nReleased);
    EXPECT_FALSE(::IsWindow(hControl));
}

// A control with no room of its own lies over the value.
TEST_F(GridPageTest, AnInplaceControlThatTakesNoRoomLiesOverTheValue)
{
    // The base control does not adjust the value rect. The value keeps its full width and the
    // control is laid over all of it.
    CQXPPropertyGridInplaceControl* pControl = new CQXPPropertyGridInplaceControl();
    ASSERT_TRUE(pControl->CreateEx(0, "STATIC", "", WS_CHILD | SS_GRAYRECT, CRect(0, 0, 0, 0), &View(), 0));
    pNumber->GetInplaceControls().push_back(pControl);
    pNumber->Select();
    EXPECT_TRUE(pControl->IsWindowVisible());
    EXPECT_EQ(pNumber->GetValueRect(), ChildRect(View(), pControl->m_hWnd));
}

// ---------------------------------------------------------------------------
// The sort toolbar's background

TEST_F(GridPageTest, TheSortToolbarStandsOnTheParentsStaticBackground)
{
    const COLORREF kParent = RGB(10, 150, 60);
    HBRUSH hbr = ::CreateSolidBrush(kParent);
    // The page answers the static-colour request with hbr while bAnswerStatic is set.
    page.bAnswerStatic = true;
    page.hbrStatic = hbr;
    grid.ShowToolBar(TRUE);
    CToolBarCtrl& bar = grid.GetToolBar();
    ASSERT_TRUE(bar.m_hWnd && bar.IsWindowVisible());
    // Forces a full erase and repaint, then reads a pixel six pixels in from the right at
    // mid-height, on the toolbar's empty part.
    auto emptyPart = [&] {
        bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        CRect rc;
        bar.GetClientRect(&rc);
        HDC hdc = ::GetDC(bar.m_hWnd);
        const COLORREF clr = ::GetPixel(hdc, rc.right - 6, rc.Height() / 2);
        ::ReleaseDC(bar.m_hWnd, hdc);
        return clr;
    };
    EXPECT_EQ(kParent, emptyPart());
    // A parent that gives no brush: the button face.
    page.hbrStatic = NULL;
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), emptyPart());
    // The brush is deleted only after the page stops answering with it and the toolbar is hidden.
    page.bAnswerStatic = false;
    grid.ShowToolBar(FALSE);
    ::DeleteObject(hbr);
}

// ---------------------------------------------------------------------------
// In-place buttons

TEST_F(GridPageTest, TheDotsButtonSendsButtonDownAndNeverOpensAList)
{
    pText->SetFlags(ItemHasEdit | ItemHasExpandButton);
    // Even with a list of values the dots button only notifies; neither the list nor an edit
    // request may follow.
    pText->GetConstraints()->AddConstraint("alpha");
    pText->GetConstraints()->AddConstraint("beta");
    CQXPPropertyGridButton* pButton = pText->GetInplaceButtons()->Find(QXP_GRID_BUTTON_EXPAND);
    ASSERT_NE(nullptr, pButton);
    ClickCaption(pText);
    View().UpdateWindow();
    ASSERT_FALSE(pButton->GetRect().IsRectEmpty());
    // Clears the recorded notifications, so the counts below start from zero after the selecting
    // click.
    page.Clear();
    const CRect rc = pButton->GetRect();
    ClickQueued(ScreenOf(rc, rc.Width() / 2, rc.Height() / 2));
    EXPECT_EQ(1, page.Count(GRIDN_BUTTON_DOWN));
    // The notification's argument is the button's own pointer.
    EXPECT_EQ((LPARAM)pButton, page.LastArg(GRIDN_BUTTON_DOWN));
    HWND hList = grid.GetInplaceList().m_hWnd;
    EXPECT_FALSE(hList && ::IsWindowVisible(hList));
    EXPECT_EQ(0, page.Count(GRIDN_REQUEST_EDIT));
    // By key too.
    View().SetFocusedButton(pButton);
    Press({VK_RETURN});
    EXPECT_EQ(2, page.Count(GRIDN_BUTTON_DOWN));
    hList = grid.GetInplaceList().m_hWnd;
    EXPECT_FALSE(hList && ::IsWindowVisible(hList));
}

// The button faces in each look: the classic frames, look 1 drawn by hand
// where the visual styles are not open, and the flat look's fills and
// frames for normal, hot and pressed.
TEST_F(GridPageTest, InplaceButtonFacesInTheThreeLooks)
{
    CQXPPropertyGridPainter* pPainter = grid.GetPaintManager();
    CQXPPropertyGridButton* pButton = pChoice->GetInplaceButtons()->Find(QXP_GRID_BUTTON_COMBO);
    ASSERT_NE(nullptr, pButton);
    enum { kNormal, kHot, kPressed };
    // Each number is a colour index passed to C. The fill is probed at (4, 4), the outer frame at
    // columns 0 and 16, and the inner frame at columns 1 and 15, all on row 5.
    struct Row {
        int look, state;
        int fill, outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    } rows[] = {
        {qxpGridLookClassic, kNormal, 15, 15, 21, 5, 16},
        {qxpGridLookClassic, kHot, 15, 15, 21, 5, 16},
        {qxpGridLookClassic, kPressed, 15, 16, 16, 15, 15},
        {qxpGridLookVisualStyles, kNormal, 15, 15, 21, 5, 16},
        {qxpGridLookVisualStyles, kPressed, 15, 16, 16, 15, 15},
        {qxpGridLookFlat, kNormal, 30, 16, 16, 30, 30},
        {qxpGridLookFlat, kHot, 31, 32, 32, 31, 31},
        {qxpGridLookFlat, kPressed, 33, 50, 50, 33, 33},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "look " << r.look << ", state " << r.state);
        grid.SetLook(r.look);
        // By hand: no visual style is open.
        pPainter->m_themeButton.CloseThemeData();
        pPainter->m_themeCombo.CloseThemeData();
        // A 17 by 18 button in a DC of the same size, so columns 0 and 16 are its outer edges.
        pButton->m_rcButton = CRect(0, 0, 17, 18);
        pButton->m_bPressed = r.state == kPressed;
        // Both hot and pressed make the button hot; only the normal state clears it.
        View().SetHotButton(r.state == kNormal ? NULL : pButton);
        // Pixels the painter leaves untouched keep RGB(1, 2, 3).
        MemoryDC mem(17, 18, RGB(1, 2, 3));
        pPainter->DrawInplaceButton(mem.dc(), pButton);
        EXPECT_EQ(C(r.fill), mem.Pixel(4, 4));
        EXPECT_EQ(C(r.outerTopLeft), mem.Pixel(0, 5));
        EXPECT_EQ(C(r.outerBottomRight), mem.Pixel(16, 5));
        EXPECT_EQ(C(r.innerTopLeft), mem.Pixel(1, 5));
        EXPECT_EQ(C(r.innerBottomRight), mem.Pixel(15, 5));
        // The drop-down triangle in the glyph colour.
        EXPECT_EQ(C(18), mem.Pixel(8, 10));
    }
    // Puts the shared button back to not pressed and not hot for later tests.
    pButton->m_bPressed = FALSE;
    View().SetHotButton(NULL);
}

} // namespace
