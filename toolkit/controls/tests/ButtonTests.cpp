// The themed push button on real windows: the faces each theme draws for
// each state, the caption and image placement, the focus rectangle, and the
// button's own message handling.
#include "DialogTestSupport.h"
#include "PaintTestSupport.h"
#include "../../foundation/tests/QxTestSupport.h"

#include <qx/buttons.h>

#include <qmtest/qmatedriver.h>

#include <algorithm>
#include <climits>

using namespace dlgtest;
using namespace painttest;

namespace {

// The fixture gives each test a FixedColors member, a visible top-level parent window and a list
// that owns every button the test makes; TearDown destroys the button windows before the parent's.
struct ButtonTest : ::testing::Test {
    FixedColors colors;
    CWnd parent;
    std::vector<std::unique_ptr<CQXButton>> buttons;

    void SetUp() override
    {
        // COLOR_BTNFACE + 1 is the Win32 way of naming a system-colour brush, so the parent's
        // background is painted in the button-face colour, with the arrow cursor.
        LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
        // The parent is overlapped and visible so its children can be shown, hovered and focused;
        // if creation fails the test stops here, before any button is made.
        ASSERT_TRUE(parent.CreateEx(0, cls, "Buttons", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300, NULL, NULL));
        PumpMessages();
    }
    void TearDown() override
    {
        // Buttons go first, then the parent; GetSafeHwnd skips buttons whose windows a test has
        // already destroyed, as several loops do. The unique_ptrs free the C++ objects when the
        // fixture itself is destroyed.
        for (auto& b : buttons)
            if (b->GetSafeHwnd())
                b->DestroyWindow();
        parent.DestroyWindow();
        PumpMessages();
    }
    // Makes a visible child of the parent with the given style and rectangle; pFactory goes to the
    // CQXButton constructor. The default rectangle gives an 80 x 24 client, which the probes at x
    // 0..79 and row 12 depend on.
    CQXButton* Make(const char* caption, DWORD dwStyle = BS_PUSHBUTTON, CRect rc = CRect(10, 10, 90, 34),
                    CRuntimeClass* pFactory = NULL)
    {
        // The button is stored before Create so the fixture owns it even if creation fails.
        // EXPECT, not ASSERT, is used because gtest's ASSERT macros only work in functions
        // returning void.
        buttons.emplace_back(new CQXButton(pFactory));
        CQXButton* p = buttons.back().get();
        // Control IDs count up from 101 with the number of buttons made, so each button a test
        // makes has its own ID.
        EXPECT_TRUE(p->Create(caption, WS_CHILD | WS_VISIBLE | dwStyle, rc, &parent, 100 + (UINT)buttons.size()));
        return p;
    }
    // The button drawn into a memory DC of its size, pre-filled with a
    // colour no theme uses.
    std::unique_ptr<MemoryDC> Draw(CQXButton* p)
    {
        CRect rc;
        p->GetClientRect(&rc);
        std::unique_ptr<MemoryDC> mem(new MemoryDC(rc.Width(), rc.Height(), RGB(1, 2, 3)));
        // DrawButton paints straight into the memory DC instead of going through WM_PAINT, so the
        // pixels read back are the theme's drawing alone; any pixel still RGB(1, 2, 3) was left
        // untouched.
        p->DrawButton(mem->dc());
        return mem;
    }
    void Hover(CQXButton* p, bool bIn)
    {
        // Coordinates are client-relative: (5, 5) lies inside every button the tests make, and
        // (500, 500) lies outside all of them, which clears the hot state.
        p->SendMessage(WM_MOUSEMOVE, 0, bIn ? MAKELPARAM(5, 5) : MAKELPARAM(500, 500));
    }
};

// Reads the outer and inner border columns and the centre at row 12 for each combination of
// extended style and state in the base theme, then checks the extra frame of a default button.
TEST_F(ButtonTest, BaseThemeFacesByExtendedStyleAndState)
{
    CQXButton* b = Make("", BS_PUSHBUTTON);
    CButtonTheme* t = b->GetButtonTheme();
    ASSERT_NE(nullptr, t);
    // The expected colours come from the theme itself, so the rows hold for whatever colours the
    // theme picked.
    const COLORREF face = t->m_crBack, hl = t->m_crBorderHilite, sh = t->m_crBorderShadow, dk = t->m_crBorder3DShadow,
                   lt = t->m_crBorderLight;
    struct Row {
        const char* name;
        DWORD dwx;
        bool bHot, bPushed, bChecked;
        COLORREF left, right, innerLeft, innerRight;
    };
    // Flat buttons keep their face when idle, get a one-pixel raised edge when hot and a sunken
    // one when pushed or checked. Classic buttons have two rings that swap when pushed. For
    // example, "classic" expects highlight at x=0, dark shadow at x=79, light at x=1 and shadow at
    // x=78.
    const Row rows[] = {
        {"flat, normal", BXS_FLAT, false, false, false, face, face, face, face},
        {"flat, hot", BXS_FLAT, true, false, false, hl, sh, face, face},
        {"flat, hot and pushed", BXS_FLAT, true, true, false, sh, hl, face, face},
        {"flat, pushed", BXS_FLAT, false, true, false, sh, hl, face, face},
        {"flat, checked", BXS_FLAT, false, false, true, sh, hl, face, face},
        {"semi-flat", BXS_SEMIFLAT, false, false, false, hl, sh, face, face},
        {"semi-flat, pushed", BXS_SEMIFLAT, false, true, false, sh, hl, face, face},
        {"classic", 0, false, false, false, hl, dk, lt, sh},
        {"classic, pushed", 0, false, true, false, dk, hl, sh, lt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row sets the style, the check, the push and the hover state, so nothing from the
        // previous row carries over.
        b->SetExtendedStyle(r.dwx, FALSE);
        b->SetChecked(r.bChecked);
        b->SendMessage(BM_SETSTATE, r.bPushed, 0);
        Hover(b, r.bHot);
        // Makes sure the hover took effect before the pixels are judged; otherwise a hot row would
        // fail for the wrong reason.
        ASSERT_EQ(r.bHot, !!b->IsHot());
        auto mem = Draw(b);
        CButtonTheme* theme = b->GetButtonTheme();
        (void)theme;
        EXPECT_EQ(r.left, mem->Pixel(0, 12));
        EXPECT_EQ(r.right, mem->Pixel(79, 12));
        EXPECT_EQ(r.innerLeft, mem->Pixel(1, 12));
        EXPECT_EQ(r.innerRight, mem->Pixel(78, 12));
        EXPECT_EQ(face, mem->Pixel(40, 12));
    }
    // A default push button gets one more dark frame outside.
    CQXButton* def = Make("", BS_DEFPUSHBUTTON);
    def->SetExtendedStyle(0, FALSE);
    auto mem = Draw(def);
    // The extra dark frame pushes the classic rings in by one column: dark at x=0, highlight at
    // x=1, light at x=2.
    EXPECT_EQ(dk, mem->Pixel(0, 12));
    EXPECT_EQ(dk, mem->Pixel(79, 12));
    EXPECT_EQ(hl, mem->Pixel(1, 12));
    EXPECT_EQ(lt, mem->Pixel(2, 12));
}

// BXS_CHECKPATTERN changes only pushed faces. Idle, two neighbouring centre pixels are both the
// face. Pushed, horizontal neighbours differ while the diagonal pair (40,12) and (41,13) match,
// which is how a one-pixel checker looks.
TEST_F(ButtonTest, CheckPatternCoversPushedFaces)
{
    CQXButton* b = Make("", BS_PUSHBUTTON);
    b->SetExtendedStyle(BXS_FLAT | BXS_CHECKPATTERN, FALSE);
    COLORREF face = b->GetButtonTheme()->m_crBack;
    auto idle = Draw(b);
    EXPECT_EQ(face, idle->Pixel(40, 12));
    EXPECT_EQ(face, idle->Pixel(41, 12));
    b->SendMessage(BM_SETSTATE, TRUE, 0);
    auto pushed = Draw(b);
    EXPECT_NE(pushed->Pixel(40, 12), pushed->Pixel(41, 12)) << "a checker";
    EXPECT_EQ(pushed->Pixel(40, 12), pushed->Pixel(41, 13));
}

TEST_F(ButtonTest, FlatThemeFillsStatesAndHasNoFrameWhenIdle)
{
    CQXButton* b = Make("", BS_PUSHBUTTON);
    // BXS_FLATTHEME replaces the base theme with a CButtonThemeFlat, which the dynamic_cast below
    // checks; BXS_FOCUSRECT is set alongside it.
    b->SetExtendedStyle(BXS_FLATTHEME | BXS_FOCUSRECT, FALSE);
    auto* t = dynamic_cast<CButtonThemeFlat*>(b->GetButtonTheme());
    ASSERT_NE(nullptr, t);
    // The flat theme built for this style reports m_nTheme 1.
    EXPECT_EQ(1, t->m_nTheme);
    ToolkitColorManager* m = ToolkitColorManager::Instance();
    struct Row {
        const char* name;
        bool bHot, bPushed, bChecked;
        COLORREF edge, fill;
    };
    // Idle buttons have no frame, since their edge is the face colour. Hot, pushed and checked all
    // share the hot border and differ only in their fill. "Checked and hot" takes the pressed
    // fill, not the checked one.
    const Row rows[] = {
        {"idle", false, false, false, m->GetColor(COLOR_BTNFACE), m->GetColor(COLOR_BTNFACE)},
        {"hot", true, false, false, m->GetColor(qxColorHotBorder), m->GetColor(qxColorHotFace)},
        {"pushed", true, true, false, m->GetColor(qxColorHotBorder), m->GetColor(qxColorPressedFace)},
        {"checked", false, false, true, m->GetColor(qxColorHotBorder), m->GetColor(qxColorCheckedFace)},
        {"checked and hot", true, false, true, m->GetColor(qxColorHotBorder), m->GetColor(qxColorPressedFace)},
    };
    for (const Row& r : rows) {
        b->SetChecked(r.bChecked);
        b->SendMessage(BM_SETSTATE, r.bPushed, 0);
        Hover(b, r.bHot);
        auto mem = Draw(b);
        EXPECT_EQ(r.edge, mem->Pixel(0, 12)) << r.name;
        EXPECT_EQ(r.fill, mem->Pixel(40, 12)) << r.name;
    }
    // The toolbar look: a colour-30 face in a shadow frame.
    b->SetChecked(FALSE);
    b->SendMessage(BM_SETSTATE, FALSE, 0);
    Hover(b, false);
    t->SetToolbarLook(TRUE);
    auto mem = Draw(b);
    EXPECT_EQ(m->GetColor(COLOR_BTNSHADOW), mem->Pixel(0, 12));
    EXPECT_EQ(m->GetColor(qxColorBarFace), mem->Pixel(40, 12));
    // The flat colours of the caller.
    t->SetToolbarLook(FALSE);
    // As the probes show, the first colour is the hot border, the second the hot fill and the
    // third the pushed fill.
    b->SetFlatColors(RGB(9, 9, 9), RGB(8, 8, 8), RGB(7, 7, 7));
    Hover(b, true);
    auto hot = Draw(b);
    EXPECT_EQ(RGB(9, 9, 9), hot->Pixel(0, 12));
    EXPECT_EQ(RGB(8, 8, 8), hot->Pixel(40, 12));
    b->SendMessage(BM_SETSTATE, TRUE, 0);
    // Pushing while still hot swaps the fill to the third colour; the border is not checked here.
    EXPECT_EQ(RGB(7, 7, 7), Draw(b)->Pixel(40, 12));
}

// A default button under the flat theme built with TRUE has the highlight colour in its two outer
// columns and a different colour from x=2 inward.
TEST_F(ButtonTest, ToolbarLookDefaultButtonsGetTwoHighlightRings)
{
    CQXButton* b = Make("", BS_DEFPUSHBUTTON);
    b->GetThemeHolder().SetTheme(new CButtonThemeFlat(TRUE));
    COLORREF c13 = ToolkitColorManager::Instance()->GetColor(COLOR_HIGHLIGHT);
    auto mem = Draw(b);
    EXPECT_EQ(c13, mem->Pixel(0, 12));
    EXPECT_EQ(c13, mem->Pixel(1, 12));
    EXPECT_NE(c13, mem->Pixel(2, 12));
}

TEST_F(ButtonTest, GradientThemeFillsWithTheColourManagersGradients)
{
    CQXButton* b = Make("", BS_PUSHBUTTON);
    b->GetThemeHolder().SetTheme(new CButtonThemeGradient(FALSE));
    auto* t = dynamic_cast<CButtonThemeGradient*>(b->GetButtonTheme());
    ASSERT_NE(nullptr, t);
    ToolkitColorManager* m = ToolkitColorManager::Instance();
    // Built with FALSE, the gradient theme's text colour equals the manager's bar-text colour, and
    // its hot text is black.
    EXPECT_EQ(m->GetColor(qxColorBarText), (COLORREF)t->m_crText) << "colour theme 0 keeps the flat text colour";
    EXPECT_EQ(RGB(0, 0, 0), (COLORREF)t->m_crHotText);
    struct Row {
        const char* name;
        bool bHot, bPushed, bChecked;
        int nGradient;
    };
    // Each state is paired with a gradient index of the colour manager: hot 9, pushed 8, checked
    // 7.
    const Row rows[] = {{"hot", true, false, false, 9}, {"pushed", true, true, false, 8}, {"checked", false, false, true, 7}};
    for (const Row& r : rows) {
        b->SetChecked(r.bChecked);
        b->SendMessage(BM_SETSTATE, r.bPushed, 0);
        Hover(b, r.bHot);
        auto mem = Draw(b);
        const GradientColorValue* g = m->GetGradientColor(r.nGradient);
        // Rows 2 and 21 sit just inside the 24-pixel-high face. They must differ from each other
        // and fall within 24 per channel of the gradient's start and end, since they are not the
        // gradient's exact first and last rows.
        COLORREF top = mem->Pixel(40, 2), bottom = mem->Pixel(40, 21);
        EXPECT_NE(top, bottom) << r.name << ": top to bottom";
        // GetRValue and its siblings return BYTE values that are promoted to int, so the
        // subtraction can go negative and abs gives the distance.
        auto isNear = [](COLORREF a, COLORREF b) {
            return abs(GetRValue(a) - GetRValue(b)) < 24 && abs(GetGValue(a) - GetGValue(b)) < 24 &&
                   abs(GetBValue(a) - GetBValue(b)) < 24;
        };
        EXPECT_TRUE(isNear(top, g->GetStart())) << r.name;
        EXPECT_TRUE(isNear(bottom, g->GetEnd())) << r.name;
        // In every state that has a fill, the left column is the theme's light border colour.
        EXPECT_EQ((COLORREF)t->m_crBorderLight, mem->Pixel(0, 12)) << r.name;
    }
    b->SetChecked(FALSE);
    b->SendMessage(BM_SETSTATE, FALSE, 0);
    Hover(b, false);
    auto idle = Draw(b);
    // Idle faces are a solid button-face colour, and idle buttons have no frame either: the left
    // column is the same colour.
    EXPECT_EQ(m->GetColor(COLOR_BTNFACE), idle->Pixel(40, 12)) << "idle faces are solid";
    EXPECT_EQ(m->GetColor(COLOR_BTNFACE), idle->Pixel(0, 12));
}

TEST(ButtonGradientSchemes, BlueDesktopColoursAndBlackText)
{
    FixedColors blue(qxColorThemeBlue);
    // The theme is built without any window, and its colour members are read only after
    // RefreshMetrics. Under the blue scheme with the toolbar look (TRUE), they take the fixed
    // values checked below.
    CButtonThemeGradient g(TRUE);
    g.RefreshMetrics();
    EXPECT_EQ(RGB(169, 199, 240), (COLORREF)g.m_crBack);
    EXPECT_EQ(RGB(0, 0, 128), (COLORREF)g.m_crBorderLight);
    EXPECT_EQ(RGB(255, 238, 194), (COLORREF)g.m_crHotFace);
    EXPECT_EQ(RGB(0, 0, 0), (COLORREF)g.m_crText);
    CButtonThemeGradient plain(FALSE);
    plain.RefreshMetrics();
    // Without the toolbar look, the back colour is the manager's button face, even under the blue
    // scheme.
    EXPECT_EQ(ToolkitColorManager::Instance()->GetColor(COLOR_BTNFACE), (COLORREF)plain.m_crBack) << "no toolbar look: button face";
}

TEST_F(ButtonTest, VisualStyleFlagFallsBackToClassicWithoutStyles)
{
    // A flat button without the visual-style flag is the classic reference that both halves of the
    // test compare against.
    CQXButton* plain = Make("", BS_PUSHBUTTON);
    plain->SetExtendedStyle(BXS_FLAT, FALSE);
    auto classic = Draw(plain);
    {
        // While the NoVisualStyles object lives, a button with BXS_VISUALSTYLE must match the
        // reference at x 0, 1, 40 and 79, and UseVisualStyle must report FALSE.
        NoVisualStyles off;
        CQXButton* vs = Make("", BS_PUSHBUTTON);
        vs->SetExtendedStyle(BXS_FLAT | BXS_VISUALSTYLE, FALSE);
        auto mem = Draw(vs);
        for (int x : {0, 1, 40, 79})
            EXPECT_EQ(classic->Pixel(x, 12), mem->Pixel(x, 12)) << x;
        EXPECT_FALSE(vs->GetButtonTheme()->UseVisualStyle(vs));
        vs->DestroyWindow();
    }
    CQXButton* themed = Make("", BS_PUSHBUTTON);
    themed->SetExtendedStyle(BXS_VISUALSTYLE, FALSE);
    // The styled half runs only where visual styles are really in use. There, at least one pixel
    // of row 1 must differ from the classic face; elsewhere the check is skipped.
    if (themed->GetButtonTheme()->UseVisualStyle(themed)) {
        auto mem = Draw(themed);
        int nDiffer = 0;
        for (int x = 0; x < 80; ++x)
            if (mem->Pixel(x, 1) != classic->Pixel(x, 1))
                ++nDiffer;
        EXPECT_GT(nDiffer, 0) << "the style's push button";
    }
}

// A button with the visual-style flag whose visual-styles call fails (here:
// faults inside the library, which the wrapper turns into its failure
// value) draws the classic face, pixel for pixel the face of a button
// without visual styles, in its picture and on the screen. While the style
// works the library draws the face instead.
TEST_F(ButtonTest, AFailedVisualStylesCallDrawsTheClassicFace)
{
    qxtest::FakeUx fake;
    ASSERT_TRUE(fake.Loaded());
    fake.Set(L"fake.msstyles", L"NormalColor", true);
    qxtest::FakeUxInUse inUse(fake);
    // Both rectangles are 80 x 24, so cx and cy apply to both, and they do not overlap, so reading
    // one from the screen never picks up the other.
    const CRect rcClassic(10, 10, 90, 34), rcThemed(10, 50, 90, 74);
    CQXButton* plain = Make("Go", BS_PUSHBUTTON, rcClassic);
    plain->SetExtendedStyle(BXS_FLAT, FALSE);
    auto classic = Draw(plain);
    const int cx = rcClassic.Width(), cy = rcClassic.Height();
    // The pixels of a button window as the screen shows them.
    auto onScreen = [&](CQXButton* b) {
        b->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        std::vector<COLORREF> v;
        HDC hdc = ::GetDC(b->GetSafeHwnd());
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                v.push_back(::GetPixel(hdc, x, y));
        ::ReleaseDC(b->GetSafeHwnd(), hdc);
        return v;
    };
    // The parent is brought to the front first, since GetPixel on a window DC returns whatever is
    // visible there, including covering windows.
    ASSERT_TRUE(qmtest::BringToForeground(parent.GetSafeHwnd()));
    const std::vector<COLORREF> classicOnScreen = onScreen(plain);

    struct Row {
        const char* fault; // the entry point that faults; NULL: none
        bool bStyled;      // the library's face shows
    } rows[] = {
        {NULL, true},
        {"OpenThemeData", false},       // no handle: not themed
        {"IsAppThemed", false},         // FALSE: not themed
        {"DrawThemeBackground", false}, // E_FAIL: drawn the classic way after all
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fault ? r.fault : "no fault");
        // The count returned before the button exists is the baseline; Fault(NULL) reads it again
        // afterwards. A faulting row must see the count rise, proving the library was entered; the
        // fault-free row must see it unchanged.
        const LONG nFaults = fake.Fault(r.fault);
        // A fresh button is made after the fault is armed, so the visual-style calls made both at
        // creation and while drawing meet it.
        CQXButton* themed = Make("Go", BS_PUSHBUTTON, rcThemed);
        themed->SetExtendedStyle(BXS_FLAT | BXS_VISUALSTYLE, FALSE);
        auto face = Draw(themed);
        const std::vector<COLORREF> faceOnScreen = onScreen(themed);
        if (r.fault)
            EXPECT_GT(fake.Fault(NULL), nFaults) << "the library was entered and faulted";
        else
            EXPECT_EQ(nFaults, fake.Fault(NULL));
        // FirstDifference gives (-1, -1) when the two pictures match. The styled row expects a
        // real point; the faulting rows expect none.
        const CPoint ptDiffer = classic->FirstDifference(*face);
        if (r.bStyled) {
            EXPECT_NE(CPoint(-1, -1), ptDiffer) << "the library's face";
            // In the styled row the fake library's colour for part 1, state 1 shows at the bottom
            // centre, three rows up from the edge.
            EXPECT_EQ(fake.PartColor(1, 1), face->Pixel(cx / 2, cy - 3));
            EXPECT_NE(classicOnScreen, faceOnScreen) << "on the screen, too";
        } else {
            EXPECT_EQ(CPoint(-1, -1), ptDiffer) << "the classic face";
            EXPECT_EQ(classicOnScreen, faceOnScreen) << "the same on the screen";
        }
        // Each row's button is destroyed before the next, so only one window ever occupies
        // rcThemed.
        themed->DestroyWindow();
    }
}

TEST_F(ButtonTest, FocusRectangleOnlyWhenFlaggedAndNotHidden)
{
    CQXButton* b = Make("", BS_PUSHBUTTON);
    parent.SetForegroundWindow();
    b->SetFocus();
    PumpMessages();
    ASSERT_EQ(b->GetSafeHwnd(), ::GetFocus());
    // Counts non-face pixels in row 2 from x=3 to x=76. A focus rectangle inset by 2 puts its
    // dotted top line there, while the borders at x 0..1 and 78..79 stay outside the range.
    auto dots = [&](MemoryDC& mem) {
        int n = 0;
        COLORREF face = b->GetButtonTheme()->m_crBack;
        for (int x = 3; x < 77; ++x)
            if (mem.Pixel(x, 2) != face)
                ++n;
        return n;
    };
    b->SetExtendedStyle(BXS_FLAT | BXS_FOCUSRECT, FALSE);
    EXPECT_GT(dots(*Draw(b)), 10) << "inset by 2 on flat buttons";
    b->SetExtendedStyle(BXS_FLAT, FALSE);
    EXPECT_EQ(0, dots(*Draw(b)));
    b->SetExtendedStyle(BXS_FLAT | BXS_FOCUSRECT, FALSE);
    // The hidden-focus check runs only if WM_QUERYUISTATE reports that the window kept
    // UISF_HIDEFOCUS.
    b->SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    if (b->SendMessage(WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) {
        EXPECT_EQ(0, dots(*Draw(b))) << "hidden focus cues";
    }
}

TEST_F(ButtonTest, CaptionAndImagePlacement)
{
    const COLORREF red = RGB(255, 0, 0);
    HICON hIcon = MakeSquareIcon(red);
    struct Row {
        const char* name;
        const char* caption;
        DWORD dwStyle, dwx;
        CPoint image;
    };
    // The client is 100 x 30 and the icon 16 x 16. Left-aligned, or with a caption, the image
    // starts at x=4; caption-less centred or stacked buttons centre it at (100-16)/2 = 42. y is
    // (30-16)/2 = 7 in every row.
    const Row rows[] = {
        {"left aligned", "Go", BS_LEFT, BXS_FLAT, CPoint(4, 7)},
        {"centred caption", "Go", BS_CENTER, BXS_FLAT, CPoint(4, 7)},
        {"caption-less, centred", "", BS_CENTER, BXS_FLAT, CPoint(42, 7)},
        {"caption-less, default", "", 0, BXS_FLAT, CPoint(4, 7)},
        {"stacked, caption-less", "", 0, BXS_FLAT | BXS_STACKED, CPoint(42, 7)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CQXButton* b = Make(r.caption, BS_PUSHBUTTON | r.dwStyle, CRect(10, 50, 110, 80));
        b->SetExtendedStyle(r.dwx, FALSE);
        ASSERT_TRUE(b->SetImage(CSize(16, 16), hIcon, NULL, FALSE));
        auto mem = Draw(b);
        // The icon's red runs from offset 2 to 13 inside two transparent rings (the 12 x 12 count
        // later relies on the same), so offset 1 must not be red.
        EXPECT_EQ(red, mem->Pixel(r.image.x + 2, r.image.y + 2));
        EXPECT_EQ(red, mem->Pixel(r.image.x + 13, r.image.y + 13));
        EXPECT_NE(red, mem->Pixel(r.image.x + 1, r.image.y + 2));
        // BS_CENTER is BS_LEFT | BS_RIGHT, so masking with it and comparing to BS_LEFT singles out
        // left-aligned buttons with a caption.
        if (*r.caption && (r.dwStyle & BS_CENTER) == BS_LEFT) {
            // The caption starts after the border gap, the image and the gap.
            int nInk = 0;
            // The image ends at x=20, so columns 21..27 are the gap that must hold no black, and
            // the caption's ink must appear from x=28.
            for (int y = 0; y < 30; ++y)
                for (int x = 21; x < 28; ++x)
                    if (mem->Pixel(x, y) == RGB(0, 0, 0))
                        ++nInk;
            EXPECT_EQ(0, nInk);
            int nText = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 28; x < 60; ++x)
                    if (mem->Pixel(x, y) == b->GetButtonTheme()->m_crText)
                        ++nText;
            EXPECT_GT(nText, 0);
        }
    }
    // The base theme moves the image by one pixel when pushed; the flat
    // theme does not.
    CQXButton* b = Make("", BS_PUSHBUTTON | BS_CENTER, CRect(10, 90, 110, 120));
    b->SetImage(CSize(16, 16), hIcon, NULL, FALSE);
    b->SendMessage(BM_SETSTATE, TRUE, 0);
    auto pushed = Draw(b);
    // Pushed in the base theme, the centred image at (42,7) moves to (43,8), so red starts at
    // (45,10) and (44,9) falls in the transparent ring. The flat theme leaves the image at (42,7),
    // which puts red at (44,9).
    EXPECT_EQ(red, pushed->Pixel(45, 10));
    EXPECT_NE(red, pushed->Pixel(44, 9));
    b->SetExtendedStyle(BXS_FLATTHEME, FALSE);
    auto flat = Draw(b);
    EXPECT_EQ(red, flat->Pixel(44, 9));
    // Explicit positions win.
    b->SetImagePositions(CPoint(60, 2), CPoint(0, 0), FALSE);
    auto placed = Draw(b);
    EXPECT_EQ(red, placed->Pixel(62, 4));
    // Hidden images take no room.
    b->ToggleImage();
    EXPECT_EQ(CSize(0, 0), b->GetImageSize());
    EXPECT_EQ(0, Draw(b)->Count(CRect(0, 0, 100, 30), red));
    ::DestroyIcon(hIcon);
}

// A centred caption in any script stands in the middle of the button: it is
// measured as it is drawn (the program's text is UTF-8), not as two or three
// letters for each one beyond ASCII.
TEST_F(ButtonTest, ACentredCaptionInEveryScriptStandsInTheMiddle)
{
    const char* captions[] = {
        "Save",
        "\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB", // Cyrillic
        "\xCE\x8E\xCE\xBB\xCE\xB7",         // Greek
        "\xE4\xBF\x9D\xE5\xAD\x98",         // Japanese
        "Caf\xC3\xA9",                      // Latin-1 letters
    };
    for (const char* caption : captions) {
        SCOPED_TRACE(caption);
        CQXButton* b = Make(caption, BS_PUSHBUTTON | BS_CENTER, CRect(10, 50, 130, 80));
        b->SetExtendedStyle(BXS_FLAT, FALSE);
        auto mem = Draw(b);
        const COLORREF text = b->GetButtonTheme()->m_crText;
        // The starting values are sentinels that any text pixel replaces. If nRight is still -1
        // afterwards, no ink in the text colour was found.
        int nLeft = INT_MAX, nRight = -1;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x)
                if (mem->Pixel(x, y) == text) {
                    nLeft = std::min(nLeft, x);
                    nRight = std::max(nRight, x);
                }
        ASSERT_GE(nRight, 0) << "the caption is drawn";
        // In a 120-wide client, a centred caption leaves equal gaps on both sides: nLeft against
        // 119 - nRight. Three pixels of slack allow for rounding and glyph bearings.
        EXPECT_NEAR(nLeft, 119 - nRight, 3) << "ink from " << nLeft << " to " << nRight;
        // Its own letters: as wide as the caption in the button's font.
        CFont* pFont = b->GetButtonTheme()->GetFont(b);
        HDC hdc = mem->dc()->GetSafeHdc();
        // The stock GUI font stands in when the theme gives no font handle; the font is selected
        // into the very DC that was drawn.
        HGDIOBJ hOld = ::SelectObject(hdc, pFont && pFont->GetSafeHandle() ? pFont->GetSafeHandle()
                                                                           : ::GetStockObject(DEFAULT_GUI_FONT));
        // The UTF-8 caption is widened and measured with the W function, so the expected width
        // counts characters, not bytes.
        CStringW wide = fx::ToWide(caption);
        SIZE sz = {0, 0};
        ::GetTextExtentPoint32W(hdc, wide.GetString(), wide.GetLength(), &sz);
        ::SelectObject(hdc, hOld);
        EXPECT_NEAR(sz.cx, nRight - nLeft + 1, 3) << "ink from " << nLeft << " to " << nRight;
    }
}

TEST_F(ButtonTest, KeyboardCuesHiddenOrShownTheCaptionKeepsItsAmpersands)
{
    // The caption drawn with the cues shown and hidden (as a dialog opened
    // with the mouse has them), pixel for pixel.
    auto drawWith = [this](CQXButton* b, UINT nState) {
        std::unique_ptr<MemoryDC> mem(new MemoryDC(120, 30, RGB(1, 2, 3)));
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = nState;
        dis.hwndItem = b->GetSafeHwnd();
        dis.hDC = mem->dc()->GetSafeHdc();
        b->GetClientRect(&dis.rcItem);
        b->DrawItem(&dis);
        return mem;
    };
    auto differing = [](MemoryDC& a, MemoryDC& b) {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x)
                n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    };
    // Captions whose only ampersands are doubled have no access key, so both drawings must match.
    // A single & marks a key whose underline appears only when cues are shown.
    struct Row {
        const char* caption;
        bool bSame; // an access key is underlined only with the cues shown
    } rows[] = {
        {"Save && Close", true},
        {"R&&D", true},
        {"&Save", false},
        {"Tom && &Jerry", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        CQXButton* b = Make(r.caption, BS_PUSHBUTTON | BS_CENTER, CRect(10, 50, 130, 80));
        auto shown = drawWith(b, 0);
        auto hidden = drawWith(b, ODS_NOACCEL);
        // Checks that caption ink was drawn at all; otherwise two matching drawings would prove
        // nothing.
        ASSERT_LT(0, shown->Count(CRect(0, 0, 120, 30), b->GetButtonTheme()->m_crText));
        if (r.bSame)
            EXPECT_EQ(0, differing(*shown, *hidden));
        else
            EXPECT_LT(0, differing(*shown, *hidden));
    }
    // Without cues the text is the caption without its markers: the same
    // ink as "Tom & Jerry" written plainly.
    CQXButton* marked = Make("Tom && &Jerry", BS_PUSHBUTTON | BS_CENTER, CRect(10, 50, 130, 80));
    CQXButton* plain = Make("Tom && Jerry", BS_PUSHBUTTON | BS_CENTER, CRect(10, 50, 130, 80));
    auto a = drawWith(marked, ODS_NOACCEL);
    auto b = drawWith(plain, 0);
    EXPECT_EQ(0, differing(*a, *b));
}

TEST_F(ButtonTest, MessagesTheButtonHandlesItself)
{
    // Group boxes never become hot.
    CQXButton* group = Make("Group", BS_GROUPBOX, CRect(10, 130, 200, 200));
    Hover(group, true);
    EXPECT_FALSE(group->IsHot());

    // BM_SETSTATE: the themed pushed state, the window stays visible.
    CQXButton* b = Make("Push", BS_PUSHBUTTON);
    // BM_SETSTATE returns 0 and sets the themed pushed state, and the window keeps WS_VISIBLE.
    EXPECT_EQ(0, b->SendMessage(BM_SETSTATE, TRUE, 0));
    EXPECT_TRUE(b->IsPushed());
    EXPECT_TRUE(b->GetStyle() & WS_VISIBLE);
    b->SendMessage(BM_SETSTATE, FALSE, 0);
    EXPECT_FALSE(b->IsPushed());

    // BM_SETSTYLE goes to the system button.
    b->SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    // The low four bits of the style hold the button type, so this checks that BS_DEFPUSHBUTTON
    // was stored.
    EXPECT_EQ((DWORD)BS_DEFPUSHBUTTON, b->GetStyle() & 0xF);

    // WM_PRINTCLIENT draws only the client part when asked for it.
    MemoryDC mem(80, 24, RGB(1, 2, 3));
    // With PRF_CLIENT the button returns 1 and draws its face into the 80 x 24 DC; row 2 at the
    // centre must be the theme's back colour.
    EXPECT_EQ(1, b->SendMessage(WM_PRINTCLIENT, (WPARAM)mem.dc()->GetSafeHdc(), PRF_CLIENT));
    EXPECT_EQ(b->GetButtonTheme()->m_crBack, mem.Pixel(40, 2));
    // Without PRF_CLIENT the system button answers, as a plain one does.
    CButton system;
    ASSERT_TRUE(system.Create("Push", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(200, 10, 280, 34), &parent, 999));
    MemoryDC mine(80, 24, RGB(1, 2, 3)), theirs(80, 24, RGB(1, 2, 3));
    b->SendMessage(WM_PRINTCLIENT, (WPARAM)mine.dc()->GetSafeHdc(), PRF_NONCLIENT);
    system.SendMessage(WM_PRINTCLIENT, (WPARAM)theirs.dc()->GetSafeHdc(), PRF_NONCLIENT);
    EXPECT_EQ(theirs.Pixel(40, 12), mine.Pixel(40, 12));
    EXPECT_EQ(theirs.Pixel(2, 2), mine.Pixel(2, 2));
    system.DestroyWindow();

    // Owner-drawn buttons answer the dialog code themselves.
    CQXButton* od = Make("Owner", BS_OWNERDRAW, CRect(100, 10, 180, 34));
    // An owner-drawn button answers DLGC_BUTTON alone. Once it has the focus it adds
    // DLGC_DEFPUSHBUTTON; that check runs only if the focus really arrived, since the foreground
    // request can be refused.
    EXPECT_EQ((UINT)DLGC_BUTTON, (UINT)od->SendMessage(WM_GETDLGCODE, 0, 0));
    parent.SetForegroundWindow();
    od->SetFocus();
    PumpMessages();
    if (::GetFocus() == od->GetSafeHwnd()) {
        EXPECT_EQ((UINT)(DLGC_BUTTON | DLGC_DEFPUSHBUTTON), (UINT)od->SendMessage(WM_GETDLGCODE, 0, 0));
    }
    // The button paints itself: its face appears on the screen window.
    b->Invalidate();
    b->UpdateWindow();
    HDC hdc = ::GetDC(b->GetSafeHwnd());
    COLORREF onScreen = ::GetPixel(hdc, 40, 2);
    ::ReleaseDC(b->GetSafeHwnd(), hdc);
    EXPECT_EQ(b->GetButtonTheme()->m_crBack, onScreen);
}

// ---------------------------------------------------------------------------
// Pictures from resources (button_test.rc)

const UINT kAlphaBitmap = 501, kMaskedBitmap = 502, kGreenIcon = 511, kYellowIcon = 512, kMissing = 599;
// The colours the resource pictures are drawn in; every count below is of pixels in exactly one of
// these colours.
const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kMagenta = RGB(255, 0, 255), kGreen = RGB(0, 160, 0),
               kYellow = RGB(255, 220, 0);

TEST_F(ButtonTest, BitmapPicturesKeepTheirAlphaOrGoThroughTheMask)
{
    CQXButton* b = Make("", BS_PUSHBUTTON, CRect(10, 10, 60, 40));
    b->SetExtendedStyle(BXS_FLAT, FALSE);
    const CRect rcAll(0, 0, 50, 30);
    // A 32-bit bitmap: its alpha kept, only the opaque square shows.
    ASSERT_TRUE(b->SetBitmapImage(CSize(16, 16), kAlphaBitmap, FALSE));
    EXPECT_TRUE(b->GetImage()->GetNormalIcon().IsAlpha());
    auto alpha = Draw(b);
    // The opaque part gives exactly 64 red pixels, and no black appears where the bitmap is
    // transparent.
    EXPECT_EQ(64, alpha->Count(rcAll, kRed));
    EXPECT_EQ(0, alpha->Count(rcAll, RGB(0, 0, 0))) << "the transparent pixels stay transparent";
    // Any other bitmap: through a masked image list, the top-left colour out.
    ASSERT_TRUE(b->SetBitmapImage(CSize(16, 16), kMaskedBitmap, FALSE));
    EXPECT_FALSE(b->GetImage()->GetNormalIcon().IsAlpha());
    EXPECT_TRUE(b->GetImage()->GetNormalIcon().GetIcon() != NULL);
    auto masked = Draw(b);
    EXPECT_EQ(64, masked->Count(rcAll, kBlue));
    EXPECT_EQ(0, masked->Count(rcAll, kMagenta));
    // A bitmap that is not there: FALSE, the picture stays.
    CQXPIconImage* pBefore = b->GetImage();
    // A failed load returns FALSE, keeps the same image object and still draws the blue picture.
    EXPECT_FALSE(b->SetBitmapImage(CSize(16, 16), kMissing, FALSE));
    EXPECT_EQ(pBefore, b->GetImage());
    EXPECT_EQ(64, Draw(b)->Count(rcAll, kBlue));
}

TEST_F(ButtonTest, IconPicturesFromResourcesWithAHotPicture)
{
    CQXButton* b = Make("", BS_PUSHBUTTON, CRect(10, 10, 60, 40));
    b->SetExtendedStyle(BXS_FLAT, FALSE);
    const CRect rcAll(0, 0, 50, 30);
    ASSERT_TRUE(b->SetImageFromResource(CSize(16, 16), kGreenIcon, kYellowIcon, FALSE));
    // 256 is the full 16 x 16 square: the normal icon, and the hot one while hovered.
    EXPECT_EQ(256, Draw(b)->Count(rcAll, kGreen));
    Hover(b, true);
    EXPECT_EQ(256, Draw(b)->Count(rcAll, kYellow)) << "the hot picture";
    Hover(b, false);
    // A missing normal or a missing requested hot icon: FALSE, nothing changes.
    CQXPIconImage* pBefore = b->GetImage();
    // Both a missing normal icon and a missing hot icon that was asked for make the call fail; 0
    // as the hot ID means none was asked for.
    EXPECT_FALSE(b->SetImageFromResource(CSize(16, 16), kMissing, 0u, FALSE));
    EXPECT_FALSE(b->SetImageFromResource(CSize(16, 16), kYellowIcon, kMissing, FALSE));
    // The WORD casts pick the 16-bit overload, which must refuse a missing hot icon in the same
    // way.
    EXPECT_FALSE(b->SetImageFromResource(CSize(16, 16), (WORD)kYellowIcon, (WORD)kMissing, FALSE));
    EXPECT_FALSE(b->SetImageFromResource(CSize(32, 32), kGreenIcon, 0u, FALSE)) << "no icon of that size";
    EXPECT_EQ(pBefore, b->GetImage());
    EXPECT_EQ(256, Draw(b)->Count(rcAll, kGreen));
    // The 16-bit form takes the same icons.
    EXPECT_TRUE(b->SetImageFromResource(CSize(16, 16), (WORD)kYellowIcon, (WORD)0, FALSE));
    EXPECT_EQ(256, Draw(b)->Count(rcAll, kYellow));
}

// The browse button's look: normal, hot, pressed (and checked) pictures by
// state, the disabled one drawn from the normal picture.
TEST_F(ButtonTest, TheStateImageLookDrawsThePictureOfEachState)
{
    CQXButton* b = Make("", BS_PUSHBUTTON, CRect(10, 10, 60, 40));
    b->GetThemeHolder().SetTheme(new CButtonThemeStateImage);
    ASSERT_NE(nullptr, dynamic_cast<CButtonThemeStateImage*>(b->GetButtonTheme()));
    const COLORREF kNormal = RGB(0, 128, 0), kHot = RGB(200, 200, 0), kPressed = RGB(0, 200, 200);
    HICON hNormal = MakeSquareIcon(kNormal), hHot = MakeSquareIcon(kHot), hPressed = MakeSquareIcon(kPressed);
    ASSERT_TRUE(b->SetImageFromIcons(CSize(16, 16), hNormal, hHot, FALSE));
    // SetImageFromIcons takes only the normal and hot icons, so the pressed picture is set on the
    // image object afterwards.
    CQXPIconHandle pressed(hPressed);
    b->GetImage()->SetPressedIcon(pressed);
    const CRect rcAll(0, 0, 50, 30);
    const int nInside = 12 * 12; // the square without its two transparent rings
    // Pushed shows the pressed picture whether hot or not, and checked shows the hot one; each row
    // counts only the 12 x 12 opaque inside.
    struct Row {
        const char* name;
        bool bHot, bPushed, bChecked;
        COLORREF clr;
    } rows[] = {
        {"normal", false, false, false, kNormal},
        {"hot", true, false, false, kHot},
        {"pushed", false, true, false, kPressed},
        {"hot and pushed", true, true, false, kPressed},
        {"checked", false, false, true, kHot},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Hover(b, r.bHot);
        b->SendMessage(BM_SETSTATE, r.bPushed, 0);
        b->SetChecked(r.bChecked);
        EXPECT_EQ(nInside, Draw(b)->Count(rcAll, r.clr));
    }
    Hover(b, false);
    b->SendMessage(BM_SETSTATE, FALSE, 0);
    b->SetChecked(FALSE);
    // All states are cleared before disabling. Neither the normal nor the hot colour may remain,
    // and the picture shows the system's 3D-shadow colour, read with GetSysColor, not the colour
    // manager.
    b->EnableWindow(FALSE);
    auto disabled = Draw(b);
    EXPECT_EQ(0, disabled->Count(rcAll, kNormal));
    EXPECT_EQ(0, disabled->Count(rcAll, kHot));
    EXPECT_GT(disabled->Count(rcAll, ::GetSysColor(COLOR_3DSHADOW)), 0) << "the embossed disabled picture";
    ::DestroyIcon(hNormal);
    ::DestroyIcon(hHot);
    ::DestroyIcon(hPressed);
}

// Toolbar-look buttons draw the "TOOLBAR" visual style, in the states of a
// toolbar button; the focus is no state of theirs. Their pictures follow the
// state as the state-image look's do.
TEST_F(ButtonTest, TheToolbarLookDrawsTheToolbarStyleWithoutAFocusState)
{
    qxtest::FakeUx fake;
    ASSERT_TRUE(fake.Loaded());
    fake.Set(L"fake.msstyles", L"NormalColor", true);
    qxtest::FakeUxInUse inUse(fake);
    CQXButton* b = Make("Go", BS_PUSHBUTTON, CRect(10, 10, 90, 34));
    b->SetExtendedStyle(BXS_FLAT | BXS_VISUALSTYLE, FALSE);
    b->GetThemeHolder().SetTheme(new CButtonThemeToolbar);
    ASSERT_NE(nullptr, dynamic_cast<CButtonThemeToolbar*>(b->GetButtonTheme()));
    // The focused rows expect the same state as their unfocused twins, which is how the test shows
    // that focus never changes the state drawn.
    struct Row {
        const char* name;
        bool bHot, bPushed, bChecked, bFocus, bDisabled;
        int state;
    } rows[] = {
        {"normal", false, false, false, false, false, 1},
        {"focused", false, false, false, true, false, 1},
        {"hot", true, false, false, false, false, 2},
        {"hot and focused", true, false, false, true, false, 2},
        {"pushed", true, true, false, false, false, 3},
        {"checked", false, false, true, false, false, 5},
        {"checked and hot", true, false, true, false, false, 6},
        {"disabled", false, false, false, false, true, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        b->EnableWindow(!r.bDisabled);
        // Every row sets the focus explicitly, either on the button or back on the parent, so
        // focus from an earlier row does not linger.
        if (r.bFocus) {
            parent.SetForegroundWindow();
            b->SetFocus();
            PumpMessages();
            ASSERT_EQ(b->GetSafeHwnd(), ::GetFocus());
        } else {
            ::SetFocus(parent.GetSafeHwnd());
        }
        Hover(b, r.bHot);
        b->SendMessage(BM_SETSTATE, r.bPushed, 0);
        b->SetChecked(r.bChecked);
        // Recorded draws are cleared so that draws.back() is the last one made by this Draw call.
        fake.ResetDraws();
        auto mem = Draw(b);
        std::vector<qxtest::FakeUx::Drawn> draws = fake.Draws();
        ASSERT_FALSE(draws.empty()) << "not drawn through the visual style";
        EXPECT_EQ(L"TOOLBAR", draws.back().cls);
        EXPECT_EQ(1, draws.back().part);
        EXPECT_EQ(r.state, draws.back().state);
        // The fake's colour for part 1 in the expected state must appear in the bitmap, so the
        // state was not only recorded but drawn.
        EXPECT_EQ(fake.PartColor(1, r.state), mem->Pixel(40, 20));
    }
    b->EnableWindow(TRUE);
}

TEST_F(ButtonTest, ButtonsWithoutAThemeAnswerDefaults)
{
    // The button is built with a style-factory runtime class, and with it has no theme until an
    // extended style installs one.
    CQXButton* b = Make("Plain", BS_PUSHBUTTON, CRect(10, 10, 90, 34), RUNTIME_CLASS(CQXThemeManagerStyleFactory));
    EXPECT_FALSE(b->HasTheme());
    EXPECT_EQ(ToolkitColorManager::Instance()->GetColor(COLOR_BTNFACE), b->GetFaceColor());
    // Without a theme the colour setters change nothing visible, and DrawButton leaves the
    // pre-filled background untouched.
    b->SetFaceColor(RGB(1, 1, 1));
    b->SetFlatColors(1, 2, 3);
    MemoryDC mem(80, 24, RGB(1, 2, 3));
    b->DrawButton(mem.dc());
    EXPECT_EQ(RGB(1, 2, 3), mem.Pixel(40, 12)) << "nothing draws without a theme";
    b->SetExtendedStyle(BXS_FLAT, FALSE);
    EXPECT_TRUE(b->HasTheme()) << "BXS_FLAT installs a base theme of its own";
    // Colour setters reach the theme.
    b->SetFaceColor(RGB(10, 20, 30));
    EXPECT_EQ(RGB(10, 20, 30), b->GetFaceColor());
    CString str;
    b->SetWindowText("&Save && Close");
    // With TRUE, the access markers are removed: "&Save && Close" becomes "Save & Close".
    b->GetButtonText(str, TRUE);
    EXPECT_STREQ("Save & Close", str.GetString());
}

// The colours a user switches to while the program runs: a dark face with
// yellow text.
COLORREF AFXAPI ContrastSysColor(int n)
{
    // Only the face and the text colour are changed; every other index goes to ClassicSysColor.
    if (n == COLOR_BTNFACE)
        return RGB(0, 0, 0);
    if (n == COLOR_BTNTEXT)
        return RGB(255, 255, 0);
    return ClassicSysColor(n);
}

// Puts the system colours the test began with back, and tells the window,
// whatever the test's end.
struct SysColorChange {
    CWnd& wnd;
    // The constructor applies the given colours. The destructor puts back ClassicSysColor, and it
    // also runs when a failed ASSERT leaves the test early.
    explicit SysColorChange(CWnd& w, COLORREF(AFXAPI* pfn)(int)) : wnd(w) { Apply(pfn); }
    ~SysColorChange() { Apply(ClassicSysColor); }
    void Apply(COLORREF(AFXAPI* pfn)(int))
    {
        // The whole query set is replaced, the bits-per-pixel function included, so each Apply
        // sets both.
        ToolkitColorManager::SystemQueries q;
        q.pfnSysColor = pfn;
        q.pfnBitsPerPixel = TrueColorDepth;
        ToolkitColorManager::Instance()->SetSystemQueries(q);
        // As the system does: the top-level window alone is told.
        wnd.SendMessage(WM_SYSCOLORCHANGE, 0, 0);
    }
};

TEST_F(ButtonTest, ChangedSystemColoursReachButtonsThroughTheirWindow)
{
    CQXButton* b = Make("Colour");
    const CRect rcAll(0, 0, 80, 24);
    auto before = Draw(b);
    // The face and the absence of yellow are checked first, so later results are measured from a
    // known start.
    ASSERT_EQ(RGB(212, 208, 200), before->Pixel(40, 2));
    ASSERT_EQ(0, before->Count(rcAll, RGB(255, 255, 0)));
    {
        SysColorChange change(parent, ContrastSysColor);
        auto after = Draw(b);
        EXPECT_EQ(RGB(0, 0, 0), after->Pixel(40, 2)) << "the face keeps the colour of before the change";
        EXPECT_LT(0, after->Count(rcAll, RGB(255, 255, 0))) << "the caption keeps the text colour of before";
        // Another button takes the same shared look.
        CQXButton* other = Make("Other", BS_PUSHBUTTON, CRect(10, 40, 90, 64));
        // A button created after the change draws the new black face as well.
        EXPECT_EQ(RGB(0, 0, 0), Draw(other)->Pixel(40, 2));
    }
    // Once the scope ends, the destructor has restored the classic colours, and the first button
    // draws its old face again.
    EXPECT_EQ(RGB(212, 208, 200), Draw(b)->Pixel(40, 2));
}

} // namespace
