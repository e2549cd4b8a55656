// The tooltip context on real windows: delays with an injected clock,
// clicks and held buttons, titles, record sizes, placement, callbacks and
// the standard control's title rule.
#include "DialogTestSupport.h"
#include "PaintTestSupport.h"

#include <qx/colors.h>
#include <qx/richtexthost.h>
#include <qx/sysutil.h>
#include <qx/themeres.h>
#include <qx/tooltips.h>

#include <qmtest/pump.h>
#include <qmtest/screenshot.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace dlgtest;

namespace {

// Fake clock in milliseconds, read through FakeNow. Tests advance it in place of waiting; SetUp
// resets it to 10000.
DWORD g_now = 10000;
DWORD AFXAPI FakeNow() { return g_now; }
// Installed as s_pfnIsOwnerActive; SetUp always installs AlwaysActive. The inactive-owner test
// swaps in NeverActive and puts AlwaysActive back itself.
BOOL AFXAPI AlwaysActive(HWND) { return TRUE; }
BOOL AFXAPI NeverActive(HWND) { return FALSE; }

// A tool: its rectangle in owner client coordinates, its ID, its text (or LPSTR_TEXTCALLBACKA) and
// its title, which may be NULL.
struct ToolDef {
    CRect rc;
    INT_PTR id;
    const char* text;
    const char* title;
};

// A top-level window whose tools come from the test.
class OwnerWnd : public CWnd {
public:
    // Searched in order by OnToolHitTest, so the first rectangle that holds the point wins. Tests
    // replace the list freely between moves.
    std::vector<ToolDef> tools;
    // mutable because OnToolHitTest is const. These hold the cbSize and lParam of the last record
    // the context passed in.
    mutable UINT nLastRecordSize = 0;
    mutable LPARAM lLastExtra = 0;
    // Answered to TTN_NEEDTEXTA. The & marker shows whether the tip strips prefixes.
    CString strCallbackText = "Callback &Text";

    BOOL Open()
    {
        LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        if (!CreateEx(0, cls, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 420, 200, NULL, NULL))
            return FALSE;
        EnableToolTips(TRUE);
        return TRUE;
    }
    // The record's size and lParam are noted before the search, so even a miss is recorded. On a
    // hit, FillToolHitInfoEx fills pTI and returns the tool's ID; otherwise the result is -1.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override
    {
        nLastRecordSize = pTI ? pTI->cbSize : 0;
        lLastExtra = pTI ? pTI->lParam : 0;
        for (const ToolDef& t : tools)
            if (t.rc.PtInRect(point))
                return FillToolHitInfoEx(pTI, m_hWnd, t.rc, t.id, t.text, t.title);
        return -1;
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // For TTN_NEEDTEXTA the tip gets a pointer into strCallbackText, which lives as long as
        // the owner. TRUE with a result of 0 marks the notification handled.
        NMHDR* p = (NMHDR*)lParam;
        if (p->code == TTN_NEEDTEXTA) {
            ((NMTTDISPINFOA*)p)->lpszText = (LPSTR)strCallbackText.GetString();
            *pResult = 0;
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

// The toolkit's window, recording the messages it gets.
class SpyTip : public CQXPToolTipContextToolTip {
public:
    using CQXPToolTipContextToolTip::CQXPToolTipContextToolTip;
    // Only messages from WM_USER to WM_USER+0xFF are logged, with their lParam; this is the range
    // the TTM_ messages fall in.
    std::vector<std::pair<UINT, LPARAM>> log;
    std::vector<CString> titles;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER && message < WM_USER + 0x100) {
            log.push_back({message, lParam});
            if (message == TTM_SETTITLEA)
                titles.push_back(lParam ? (LPCSTR)lParam : "<none>");
        }
        return CQXPToolTipContextToolTip::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const
    {
        return (int)std::count_if(log.begin(), log.end(), [&](const std::pair<UINT, LPARAM>& e) { return e.first == message; });
    }
};

// The standard control, recording the messages it gets.
class SpyStandard : public CWnd {
public:
    std::vector<UINT> log;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER && message < WM_USER + 0x100)
            log.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SpyContext : public CQXPToolTipContext {
public:
    // For style 2 and above, SpyContext makes a plain SpyTip, never a rich or HTML window. The
    // style 3 and style 6 tests therefore use a real CQXPToolTipContext. Styles 0 and 1 get
    // SpyStandard, which the title test shows to be the standard tooltip class.
    CWnd* CreateToolTipWindow(CWnd* pParent) override
    {
        if (m_nStyle >= 2)
            return new SpyTip(this, m_nStyle);
        return new SpyStandard;
        (void)pParent;
    }
    // nullptr when there is no window or it is not a SpyTip.
    SpyTip* Tip() const { return dynamic_cast<SpyTip*>(m_pToolTip); }
};

struct ToolTipTest : ::testing::Test {
    OwnerWnd owner;
    SpyContext ctx;

    // The clock and the activity check are installed before the owner opens. Tool 1 has a title
    // different from its text "&Open"; tool 2's title equals its text.
    void SetUp() override
    {
        CQXPToolTipContextToolTip::s_pfnTickCount = FakeNow;
        CQXPToolTipContext::s_pfnIsOwnerActive = AlwaysActive;
        g_now = 10000;
        ASSERT_TRUE(owner.Open());
        owner.tools = {{CRect(0, 0, 50, 30), 1, "&Open", "Open a file"}, {CRect(60, 0, 110, 30), 2, "Save", "Save"}};
        ctx.SetStyle(2);
        PumpMessages();
    }
    // The tip goes before the owner. A NULL s_pfnTickCount sends the next test back to the real
    // clock until its SetUp installs FakeNow again.
    void TearDown() override
    {
        ctx.DestroyToolTip();
        owner.DestroyWindow();
        PumpMessages();
        CQXPToolTipContextToolTip::s_pfnTickCount = NULL;
    }
    // The message is fed to the context as if the owner had received it, with the point in client
    // coordinates in lParam.
    void Move(int x, int y, UINT message = WM_MOUSEMOVE)
    {
        ctx.FilterMessage(&owner, message, 0, MAKELPARAM(x, y));
    }
    void FireTimer()
    {
        ASSERT_NE(nullptr, ctx.Tip());
        ctx.Tip()->SendMessage(WM_TIMER, 1, 0);
    }
    bool Shown() const { return ctx.Tip() && ctx.Tip()->IsWindowVisible(); }
    // A new tip window of a style showing the first tool (the pointer comes
    // after a pause, so the tip waits its delay first).
    void ShowInStyle(int nStyle)
    {
        // The old window is destroyed first, because a new style needs a new window. Moving off
        // for 1000 ms puts the next move past the reshow window, so the tip waits its delay.
        ctx.DestroyToolTip();
        ctx.SetStyle(nStyle);
        Move(300, 100);
        g_now += 1000;
        Move(10, 10);
        g_now += 500;
        FireTimer();
    }
    INT_PTR ShownId() const { return ctx.Tip() ? (INT_PTR)ctx.Tip()->m_toolShown.nID : -1; }
    // A rich (style 3) context's window showing the first tool after its
    // delay; NULL (a failure noted) when it is not a rich window with the
    // engine or it did not show.
    CQXPToolTipRichText* ShowRichTip(CQXPToolTipContext& rich)
    {
        // Returns NULL after noting a failure when the window is not rich or the rich-text engine
        // did not load, so callers need only check for NULL.
        rich.FilterMessage(&owner, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        CQXPToolTipRichText* pTip = dynamic_cast<CQXPToolTipRichText*>(rich.GetToolTip());
        if (pTip == NULL || !pTip->m_host.IsAvailable()) {
            ADD_FAILURE() << "no rich tip window with the rich-text engine";
            return NULL;
        }
        g_now += 500;
        pTip->SendMessage(WM_TIMER, 1, 0);
        EXPECT_TRUE(pTip->IsWindowVisible());
        return pTip->IsWindowVisible() ? pTip : NULL;
    }
};

TEST_F(ToolTipTest, TipsWaitTheInitialDelayThenFollowAtOnceWithinTheReshowWindow)
{
    Move(10, 10);
    ASSERT_NE(nullptr, ctx.Tip()) << "the window is created on the first move over a tool";
    EXPECT_FALSE(Shown());
    // The tip is pending and not shown, with the timer set to the 500 ms initial delay.
    EXPECT_EQ(1, (INT_PTR)ctx.Tip()->m_toolPending.nID);
    EXPECT_EQ(500u, ctx.Tip()->m_nLastTimerElapse);

    g_now += 500;
    FireTimer();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(1, ShownId());
    // GetToolText keeps the & marker because the default style bits include TTS_NOPREFIX.
    EXPECT_STREQ("&Open", ctx.Tip()->GetToolText(ctx.Tip()->m_toolShown).GetString())
        << "the default style bits hold TTS_NOPREFIX: markers stay";

    // Moving on within 200 ms of the last change shows the next tip at once.
    g_now += 100;
    Move(70, 10);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(2, ShownId());

    // Off every tool the tip goes at once.
    g_now += 50;
    // 50 ms later, leaving every tool hides the tip at once; no timer is involved.
    Move(300, 100);
    EXPECT_FALSE(Shown());

    // After a pause the next tip waits again.
    g_now += 1000;
    Move(10, 10);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(1, (INT_PTR)ctx.Tip()->m_toolPending.nID);
    // Leaving the pending tool drops it: the timer shows nothing.
    Move(300, 100);
    EXPECT_FALSE(ctx.Tip()->IsTool(ctx.Tip()->m_toolPending));
    FireTimer();
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, TheRealTimerShowsThePendingTip)
{
    // Real GetTickCount and a real timer. The 400 ms lower bound leaves room for timer granularity
    // under the 500 ms delay.
    CQXPToolTipContextToolTip::s_pfnTickCount = NULL;
    Move(10, 10);
    ASSERT_NE(nullptr, ctx.Tip());
    EXPECT_FALSE(Shown());
    DWORD dwStart = ::GetTickCount();
    EXPECT_TRUE(qmtest::PumpUntil([&] { return Shown(); }, 10000));
    EXPECT_GE(::GetTickCount() - dwStart, 400u) << "not before the initial delay";
}

TEST_F(ToolTipTest, ConfiguredDelaysReachTheWindow)
{
    // 800 ms initial delay and 50 ms reshow window; both must reach the window's fields.
    ctx.SetDelayTime(800, 50);
    Move(10, 10);
    ASSERT_NE(nullptr, ctx.Tip());
    EXPECT_EQ(800u, ctx.Tip()->m_nLastTimerElapse);
    EXPECT_EQ(50, ctx.Tip()->m_nReshowDelay);
    g_now += 800;
    FireTimer();
    EXPECT_TRUE(Shown());
    g_now += 60; // beyond the 50 ms reshow window
    Move(70, 10);
    EXPECT_FALSE(Shown()) << "the previous tool is removed with its tip";
    EXPECT_EQ(2, (INT_PTR)ctx.Tip()->m_toolPending.nID) << "the next tool waits for its own delay";
    g_now += 800;
    FireTimer();
    EXPECT_EQ(2, ShownId());
}

TEST_F(ToolTipTest, MovingWithAButtonHeldShowsNoTip)
{
    // The left button is marked as held in the thread's keyboard state for the one move, then
    // restored so later tests are not affected.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    BYTE old = keys[VK_LBUTTON];
    keys[VK_LBUTTON] = 0x80;
    ::SetKeyboardState(keys);
    Move(10, 10);
    keys[VK_LBUTTON] = old;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(ctx.Tip() == nullptr || !ctx.Tip()->IsTool(ctx.Tip()->m_toolPending));
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, AClickHidesTheTipWhileThePointerStaysOnTheTool)
{
    Move(10, 10);
    g_now += 500;
    FireTimer();
    ASSERT_TRUE(Shown());
    // The button-down hides the tip. The moves after it stay on the same tool, even 1000 ms later,
    // and arm no pending tip.
    Move(12, 12, WM_LBUTTONDOWN);
    EXPECT_FALSE(Shown());
    Move(12, 12, WM_LBUTTONUP);
    g_now += 1000;
    Move(14, 14);
    Move(16, 16);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(ctx.Tip()->IsTool(ctx.Tip()->m_toolPending)) << "no tip waits for the clicked tool";
    // Another tool still gets its tip.
    Move(70, 10);
    EXPECT_EQ(2, (INT_PTR)ctx.Tip()->m_toolPending.nID);
}

TEST_F(ToolTipTest, TitlesAreSetOnceAndNotRepeatedAsText)
{
    ctx.ShowTitleAndDescription(TRUE);
    Move(10, 10);
    ASSERT_NE(nullptr, ctx.Tip());
    ASSERT_FALSE(ctx.Tip()->titles.empty());
    EXPECT_STREQ("Open a file", ctx.Tip()->titles.back().GetString());
    EXPECT_EQ(1, ctx.Tip()->Count(TTM_UPDATETIPTEXTA));
    Move(70, 10); // title "Save" equals the text "Save"
    EXPECT_STREQ("<none>", ctx.Tip()->titles.back().GetString());
    EXPECT_EQ(1, ctx.Tip()->Count(TTM_UPDATETIPTEXTA));
    EXPECT_EQ(1, ctx.Tip()->Count(TTM_DELTOOLA)) << "the previous tool is removed";
}

TEST_F(ToolTipTest, RecordSizesComeFromTheStructure)
{
    // Without ShowImage the record is the V1 size with lParam 0. With ShowImage it is the V2 size,
    // and lParam points at the extra block.
    Move(10, 10);
    EXPECT_EQ((UINT)TTTOOLINFOA_V1_SIZE, owner.nLastRecordSize);
    EXPECT_EQ(0, owner.lLastExtra);
    ctx.ShowImage(TRUE);
    Move(70, 10);
    EXPECT_EQ((UINT)TTTOOLINFOA_V2_SIZE, owner.nLastRecordSize);
    EXPECT_NE(0, owner.lLastExtra);
    EXPECT_LE((size_t)TTTOOLINFOA_V2_SIZE, sizeof(TOOLINFOA));

    // Records too small for their fields are left alone; the extended part
    // needs a record that covers lParam.
    CQXPToolInfoExtra extra;
    TOOLINFOA ti;
    ZeroMemory(&ti, sizeof(ti));
    // One byte short of V1: FillToolHitInfo still returns the ID but writes no field.
    ti.cbSize = TTTOOLINFOA_V1_SIZE - 1;
    EXPECT_EQ(7, FillToolHitInfo(&ti, owner.GetSafeHwnd(), CRect(1, 2, 3, 4), 7, "x"));
    EXPECT_EQ(nullptr, ti.hwnd);
    EXPECT_EQ(nullptr, ti.lpszText);
    // A V1 record gets hwnd and text. lParam lies beyond a V1 record, so the extra block's title
    // is left empty.
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    ti.lParam = (LPARAM)&extra;
    FillToolHitInfoEx(&ti, owner.GetSafeHwnd(), CRect(1, 2, 3, 4), 7, "x", "Title");
    EXPECT_EQ(owner.GetSafeHwnd(), ti.hwnd);
    EXPECT_STREQ("x", ti.lpszText);
    EXPECT_TRUE(extra.strTitle.IsEmpty()) << "no extended part in a short record";
    // The text written into the record is released with free here.
    free(ti.lpszText);
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    // With a V2 record the title reaches the extra block, and the callback marker is stored
    // unchanged as the text.
    FillToolHitInfoEx(&ti, owner.GetSafeHwnd(), CRect(1, 2, 3, 4), 7, LPSTR_TEXTCALLBACKA, "Title");
    EXPECT_STREQ("Title", extra.strTitle.GetString());
    EXPECT_EQ(LPSTR_TEXTCALLBACKA, ti.lpszText);
}

TEST_F(ToolTipTest, CallbackTextsAreAskedFromTheToolWindow)
{
    owner.tools = {{CRect(0, 0, 50, 30), 5, LPSTR_TEXTCALLBACKA, NULL}};
    Move(10, 10);
    g_now += 500;
    FireTimer();
    ASSERT_TRUE(Shown());
    EXPECT_STREQ("Callback &Text", ctx.Tip()->GetToolText(ctx.Tip()->m_toolShown).GetString());
    CWnd* pBefore = ctx.GetToolTip();
    // Adding TTS_NOPREFIX, which the window already has, leaves the style unchanged, so the window
    // is kept. Removing it changes the style and drops the window.
    ctx.ModifyToolTipStyle(0, TTS_NOPREFIX);
    EXPECT_EQ(pBefore, ctx.GetToolTip()) << "an unchanged style keeps the window";
    ctx.ModifyToolTipStyle(TTS_NOPREFIX, 0);
    EXPECT_EQ(nullptr, ctx.Tip()) << "a style change drops the window";
    Move(12, 12);
    g_now += 500;
    FireTimer();
    ASSERT_TRUE(Shown());
    // Without TTS_NOPREFIX the & marker is gone from the callback text. The hit-test text "S&ave"
    // below loses its marker as well.
    EXPECT_STREQ("Callback Text", ctx.Tip()->GetToolText(ctx.Tip()->m_toolShown).GetString());
    // Texts from the hit test lose their markers in the context.
    owner.tools = {{CRect(60, 0, 110, 30), 6, "S&ave", NULL}};
    // 100 ms is inside the reshow window, so tool 6 shows at once and its text can be read
    // immediately.
    g_now += 100;
    Move(70, 10);
    EXPECT_STREQ("Save", ctx.Tip()->GetToolText(ctx.Tip()->m_toolShown).GetString());
}

TEST_F(ToolTipTest, TipsStayOnTheWorkAreaAndSitUnderAnExtraRectangle)
{
    ctx.SetStyle(2);
    Move(10, 10);
    SpyTip* tip = ctx.Tip();
    ASSERT_NE(nullptr, tip);
    CRect rcWork = GetMultiMonitorHelper()->GetWorkAreaFromPoint(CPoint(200, 200));
    // A tool with an extra rectangle: the tip at the tool's left, under the
    // extra rectangle's bottom.
    CQXPToolTipContextToolTip::Tool t;
    t.hWnd = owner.GetSafeHwnd();
    t.nID = 9;
    t.strText = "Placed";
    t.rect = CRect(30, 5, 80, 25);
    t.rcExtra = CRect(0, 0, 200, 40);
    // m_ptLast is the cursor position in screen coordinates. ShowTool is called directly, so no
    // delay or hit test is involved.
    tip->m_ptLast = CPoint(200, 200);
    tip->ShowTool(t);
    CRect rc;
    tip->GetWindowRect(&rc);
    // The tip's left is the tool's left (30), and its top is the extra rectangle's bottom (40), in
    // owner client coordinates made screen ones.
    CPoint expected(30, 40);
    owner.ClientToScreen(&expected);
    EXPECT_EQ(expected.x, rc.left);
    EXPECT_EQ(expected.y, rc.top);
    // At the cursor near the right and bottom edges: moved inside.
    CQXPToolTipContextToolTip::Tool u;
    u.hWnd = owner.GetSafeHwnd();
    u.nID = 10;
    u.strText = "A tip near the corner of the work area";
    // Five pixels in from the work area's corner. The tip must end at least 4 pixels inside the
    // right edge and sit above the cursor, with its bottom at rcWork.bottom - 8.
    tip->m_ptLast = CPoint(rcWork.right - 5, rcWork.bottom - 5);
    tip->ShowTool(u);
    tip->GetWindowRect(&rc);
    EXPECT_LE(rc.right, rcWork.right - 4);
    EXPECT_EQ(rcWork.bottom - 5 - 3, rc.bottom) << "above the cursor, 3 pixels clear";
    tip->HideTool();
}

TEST_F(ToolTipTest, MeasuringAddsMarginsTitleAndIcon)
{
    Move(10, 10);
    SpyTip* tip = ctx.Tip();
    ASSERT_NE(nullptr, tip);
    CClientDC dc(tip);
    // Empty text measures as zero; there is no margin without text.
    EXPECT_EQ(CSize(0, 0), tip->CalcSize(&dc, ""));
    CSize plain = tip->CalcSize(&dc, "Hello");
    // DrawText is measured in the context's tooltip font, so the expected size matches what
    // CalcSize measured.
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), ctx.m_fntToolTip.GetSafeHandle());
    CRect rcText(0, 0, 1000, 0);
    dc.DrawText("Hello", rcText, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    // A 3-pixel border on each side adds 6 in each direction.
    EXPECT_EQ(CSize(rcText.Width() + 6, rcText.Height() + 6), plain);
    tip->m_rcMargin = CRect(2, 3, 4, 5);
    // The margin adds left + right = 2 + 4 = 6 and top + bottom = 3 + 5 = 8.
    EXPECT_EQ(CSize(plain.cx + 6, plain.cy + 8), tip->CalcSize(&dc, "Hello"));
    tip->m_rcMargin = CRect(0, 0, 0, 0);
    tip->m_strTitle = "T";
    CSize titled = tip->CalcSize(&dc, "Hello");
    // A title adds at least 25 pixels of width and more than 20 of height.
    EXPECT_GE(titled.cx, plain.cx + 25);
    EXPECT_GT(titled.cy, plain.cy + 20);
}

TEST_F(ToolTipTest, StyleFiveTakesTheOffice2007GradientAndBorder)
{
    ctx.DestroyToolTip();
    ctx.SetStyle(5);
    Move(10, 10);
    ASSERT_NE(nullptr, ctx.Tip());
    g_now += 500;
    FireTimer();
    ASSERT_TRUE(Shown());
    ThemeResources* pTheme = GetThemeResources();
    const COLORREF clrBorder = pTheme->GetColor("Window", "TooltipBorder");
    const COLORREF clrLight = pTheme->GetColor("Window", "TooltipLight");
    const COLORREF clrDark = pTheme->GetColor("Window", "TooltipDark");
    // Stops the test if the theme has no tooltip border colour, since every pixel check below
    // compares against it.
    ASSERT_NE(QX_COLOR_NONE, clrBorder);
    CQXPToolTipContextToolTip* pTip = ctx.Tip();
    CRect rc;
    pTip->GetClientRect(&rc);
    pTip->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    CClientDC dc(pTip);
    EXPECT_EQ(clrBorder, dc.GetPixel(0, rc.Height() / 2));
    EXPECT_EQ(clrBorder, dc.GetPixel(rc.right - 2, rc.bottom - 1));
    // The window's four corner pixels are cut; the border's next pixels stay.
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    // The window region cuts the four corner pixels: the probes just inside each corner are in and
    // the corners themselves are out. The bounding box is still the whole client rectangle.
    ASSERT_EQ(COMPLEXREGION, ::GetWindowRgn(pTip->GetSafeHwnd(), hRgn));
    struct Probe {
        CPoint pt;
        bool bInside;
    };
    const Probe probes[] = {{{0, 0}, false},
                            {{rc.right - 1, 0}, false},
                            {{0, rc.bottom - 1}, false},
                            {{rc.right - 1, rc.bottom - 1}, false},
                            {{1, 0}, true},
                            {{0, 1}, true},
                            {{rc.right - 2, rc.bottom - 1}, true},
                            {{rc.right - 1, rc.bottom - 2}, true},
                            {{rc.right / 2, rc.bottom / 2}, true}};
    for (const Probe& p : probes)
        EXPECT_EQ(p.bInside, ::PtInRegion(hRgn, p.pt.x, p.pt.y) != FALSE) << p.pt.x << "," << p.pt.y;
    CRect rcBox;
    ::GetRgnBox(hRgn, &rcBox);
    EXPECT_EQ(rc, rcBox) << "the region spans the whole window";
    ::DeleteObject(hRgn);
    // Light at the top, dark at the bottom, on the right-hand side where
    // no text is.
    COLORREF clrTop = dc.GetPixel(rc.right - 2, 1), clrBottom = dc.GetPixel(rc.right - 2, rc.bottom - 2);
    EXPECT_NEAR(GetBValue(clrLight), GetBValue(clrTop), 8);
    EXPECT_NEAR(GetGValue(clrDark), GetGValue(clrBottom), 8);
    PumpMessages();
    qmtest::PumpUntilStillWindow(pTip->GetSafeHwnd());
    CRect rcTip;
    pTip->GetWindowRect(&rcTip);
    std::string path = qmtest::ScreenshotDir(QM_BIN_DIR) + "/tooltip-style5.png";
    EXPECT_TRUE(qmtest::SaveScreenPng(rcTip, path));
    printf("screenshot: %s\n", path.c_str());
    // Style 2 keeps the info colours.
    ShowInStyle(2);
    ASSERT_TRUE(Shown());
    ctx.Tip()->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    CClientDC dc2(ctx.Tip());
    EXPECT_EQ(::GetSysColor(COLOR_INFOBK), dc2.GetPixel(rc.right - 2, 1));
    // ... in a square window.
    HRGN hSquare = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ERROR, ::GetWindowRgn(ctx.Tip()->GetSafeHwnd(), hSquare));
    ::DeleteObject(hSquare);
}

TEST_F(ToolTipTest, AnInactiveOwnerPutsTheTipAway)
{
    Move(10, 10);
    g_now += 500;
    FireTimer();
    ASSERT_TRUE(Shown());
    // With the owner inactive, the next move hides the tip and clears m_bActive. AlwaysActive is
    // put back so the following tests see an active owner.
    CQXPToolTipContext::s_pfnIsOwnerActive = NeverActive;
    Move(11, 11);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(ctx.Tip()->m_bActive);
    CQXPToolTipContext::s_pfnIsOwnerActive = AlwaysActive;
}

TEST_F(ToolTipTest, MessagesFromAnotherTooltipWindowAreIgnored)
{
    CWnd child;
    // A child of the owner with tooltips of its own. msg.hwnd names the child and msg.pt holds
    // screen coordinates.
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "", WS_VISIBLE, CRect(200, 50, 300, 150), &owner, 300));
    child.EnableToolTips(TRUE);
    MSG msg;
    ZeroMemory(&msg, sizeof(msg));
    msg.hwnd = child.GetSafeHwnd();
    msg.message = WM_MOUSEMOVE;
    msg.pt = CPoint(10, 10);
    owner.ClientToScreen(&msg.pt);
    ctx.FilterMessage(&owner, &msg, FALSE);
    // As long as the child has its own tooltips, the context makes no tip for its messages. Once
    // they are disabled, the same message creates one.
    EXPECT_EQ(nullptr, ctx.Tip()) << "the child has tooltips of its own";
    child.EnableToolTips(FALSE);
    ctx.FilterMessage(&owner, &msg, FALSE);
    EXPECT_NE(nullptr, ctx.Tip());
    child.DestroyWindow();
}

TEST_F(ToolTipTest, WindowFromPointUsesTheParentOfChildrenThatAskForIt)
{
    // Answers QXP_TTM_ISPARENTTOOL with 1. TTM_WINDOWFROMPOINT over it then yields the owner, not
    // the child.
    class AskParent : public CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == QXP_TTM_ISPARENTTOOL)
                return 1;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } child;
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "", WS_VISIBLE, CRect(200, 50, 300, 150), &owner, 301));
    Move(10, 10);
    ASSERT_NE(nullptr, ctx.Tip());
    POINT pt = {250, 100};
    owner.ClientToScreen(&pt);
    ::SetWindowPos(owner.GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpMessages();
    HWND h = (HWND)ctx.Tip()->SendMessage(TTM_WINDOWFROMPOINT, 0, (LPARAM)&pt);
    EXPECT_EQ(owner.GetSafeHwnd(), h);
    ::SetWindowPos(owner.GetSafeHwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    child.DestroyWindow();
}

TEST_F(ToolTipTest, OldCommonControlsGetNoTitleOnTheStandardTooltip)
{
    struct Row {
        DWORD dwVersion;
        int nStyle;
        bool bTitle;
    };
    // The first row's version is the lowest and suppresses the title on the standard tooltip
    // (style 0); the next version up already gets one. Style 1 gets a title even with the lowest
    // version.
    const Row rows[] = {{0x0005004F, 0, false}, {0x00050050, 0, true}, {0x00060000, 0, true}, {0x0005004F, 1, true}};
    for (const Row& r : rows) {
        SpyContext c;
        c.SetStyle(r.nStyle);
        // Set before the first move, because the version is consulted when that move creates the
        // window and sends its messages.
        c.m_dwComCtlVersion = r.dwVersion;
        c.ShowTitleAndDescription(TRUE);
        c.FilterMessage(&owner, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        SpyStandard* spy = dynamic_cast<SpyStandard*>(c.GetToolTip());
        ASSERT_NE(nullptr, spy);
        char cls[64] = {0};
        ::GetClassNameA(spy->GetSafeHwnd(), cls, sizeof(cls));
        EXPECT_STREQ(TOOLTIPS_CLASSA, cls);
        bool bTitle = std::find(spy->log.begin(), spy->log.end(), (UINT)TTM_SETTITLEA) != spy->log.end();
        EXPECT_EQ(r.bTitle, bTitle) << std::hex << r.dwVersion << " style " << r.nStyle;
        if (r.nStyle == 1) {
            EXPECT_TRUE(spy->GetStyle() & TTS_BALLOON);
        }
        // Every standard window in the rows gets TTS_NOPREFIX; style 1 also gets TTS_BALLOON.
        EXPECT_TRUE(spy->GetStyle() & TTS_NOPREFIX);
        c.DestroyToolTip();
    }
}

// ---------------------------------------------------------------------------
// Rich text: the windowless host over the rich-edit engine, and the
// tooltip window of style 3 on it.

const char kBoldRtf[] = "{\\rtf1\\ansi {\\b Bold} text}";

// A white picture to draw into; how much of it is no longer white.
struct MemoryCanvas : painttest::MemoryDC {
    MemoryCanvas() : painttest::MemoryDC(400, 200) {}
    HDC GetHdc() { return dc()->GetSafeHdc(); }
    // The number of pixels that are not white; 0 on a canvas nothing has drawn on.
    int InkedPixels() { return 400 * 200 - Count(CRect(0, 0, 400, 200), RGB(255, 255, 255)); }
};

TEST(RichTextHost, StreamsRtfElsePlainTextAndCountsTheCharacters)
{
    RichTextHost host;
    ASSERT_TRUE(host.IsAvailable()) << "the engine serves windowless text services";
    // SetText returns the characters read. RTF counts only its plain characters ("Bold text" is
    // 9). Text that is not RTF is read again as plain. Empty and NULL text give 0.
    const struct {
        const char* text;
        int nRead;
    } cases[] = {
        {kBoldRtf, 9},       // "Bold text": only the plain characters
        {"Plain words", 11}, // not RTF: read again as text
        {"", 0},
        {NULL, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nRead, host.SetText(c.text)) << (c.text ? c.text : "(null)");
}

TEST(RichTextHost, TheIdealSizeShrinksShortTextAndKeepsTheLinesOfLongText)
{
    RichTextHost host;
    ASSERT_TRUE(host.IsAvailable());
    MemoryCanvas canvas;
    host.SetText("Hi");
    SIZE szShort = host.GetIdealSize(canvas.GetHdc(), 300);
    EXPECT_GT(szShort.cx, 0);
    EXPECT_LT(szShort.cx, 60) << "no wider than the word";
    EXPECT_GT(szShort.cy, 0);

    host.SetText("A longer tip that wraps over several lines when the width is small enough");
    SIZE szWide = host.GetIdealSize(canvas.GetHdc(), 2000);
    SIZE szNarrow = host.GetIdealSize(canvas.GetHdc(), 150);
    EXPECT_EQ(szShort.cy, szWide.cy) << "one line when there is room";
    EXPECT_LE(szNarrow.cx, 150);
    // More than twice the one-line height at 150 means the text wrapped to at least three lines.
    EXPECT_GT(szNarrow.cy, 2 * szWide.cy) << "wrapped at 150";
    // The narrowest width that keeps those lines measures the same again.
    SIZE szAgain = host.GetIdealSize(canvas.GetHdc(), szNarrow.cx);
    EXPECT_EQ(szNarrow.cy, szAgain.cy);
    EXPECT_LE(szAgain.cx, szNarrow.cx);

    RECT rc = {0, 0, szNarrow.cx, szNarrow.cy};
    host.Draw(canvas.GetHdc(), rc);
    EXPECT_GT(canvas.InkedPixels(), 50) << "the text is drawn";
}

TEST(RichTextHost, TheDefaultFormatReachesTheEngine)
{
    RichTextHost host;
    ASSERT_TRUE(host.IsAvailable());
    MemoryCanvas canvas;
    host.SetText("Some plain words");
    SIZE szRegular = host.GetIdealSize(canvas.GetHdc(), 1000);
    CHARFORMATW cf = host.GetDefaultCharFormat();
    cf.dwEffects |= CFE_BOLD;
    cf.yHeight *= 2;
    // TRUE only when the format changes; the identical format again returns FALSE. A NULL format
    // is ignored and keeps bold.
    EXPECT_TRUE(host.SetDefaultCharFormat(&cf)) << "a new format";
    EXPECT_FALSE(host.SetDefaultCharFormat(&cf)) << "the same again changes nothing";
    EXPECT_TRUE(host.GetDefaultCharFormat().dwEffects & CFE_BOLD);
    host.SetText("Some plain words");
    SIZE szBig = host.GetIdealSize(canvas.GetHdc(), 1000);
    EXPECT_GT(szBig.cx, szRegular.cx);
    EXPECT_GT(szBig.cy, szRegular.cy);
    host.SetDefaultCharFormat(NULL); // ignored
    EXPECT_TRUE(host.GetDefaultCharFormat().dwEffects & CFE_BOLD);
}

TEST(RichTextHost, WithoutTheEngineEveryCallIsInert)
{
    // A host with an engine module that does not load. Every call returns zero, draws nothing and
    // tolerates NULL.
    RichTextHost host("qm-no-such-engine.dll");
    EXPECT_FALSE(host.IsAvailable());
    MemoryCanvas canvas;
    EXPECT_EQ(0, host.SetText(kBoldRtf));
    SIZE sz = host.GetIdealSize(canvas.GetHdc(), 200);
    EXPECT_EQ(0, sz.cx);
    EXPECT_EQ(0, sz.cy);
    RECT rc = {0, 0, 400, 200};
    host.Draw(canvas.GetHdc(), rc);
    EXPECT_EQ(0, canvas.InkedPixels());
    host.SetDefaultCharFormat(NULL);
}

TEST(RichTextHost, TheDefaultFormatIsTheMessageFontWithinItsField)
{
    RichTextHost host;
    const CHARFORMATW& cf = host.GetDefaultCharFormat();
    EXPECT_EQ(sizeof(CHARFORMATW), (size_t)cf.cbSize);
    EXPECT_EQ((DWORD)0xE800000F, cf.dwMask);
    EXPECT_EQ(::GetSysColor(COLOR_BTNTEXT), cf.crTextColor);
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
    // The face ends inside the 32 characters of the field.
    const size_t nField = sizeof(cf.szFaceName) / sizeof(cf.szFaceName[0]);
    // wcsnlen is bounded by the field. The ASSERT then requires a terminator inside the 32
    // characters before the face is compared with the message font.
    size_t nFace = wcsnlen(cf.szFaceName, nField);
    ASSERT_LT(nFace, nField);
    EXPECT_EQ(std::string(ncm.lfMessageFont.lfFaceName), std::string(CString(cf.szFaceName).GetString()));
    EXPECT_GT(cf.yHeight, 0);
}

TEST_F(ToolTipTest, StyleThreeShowsRtfAsRichText)
{
    // The real context of style 3 makes the rich window.
    CQXPToolTipContext rich;
    // A real context, because SpyContext would make a plain SpyTip for style 3.
    rich.SetStyle(3);
    owner.tools = {{CRect(0, 0, 120, 30), 1, kBoldRtf, NULL}};
    CQXPToolTipRichText* pTip = ShowRichTip(rich);
    ASSERT_NE(nullptr, pTip);

    // Bold from the RTF: wider than the same words in plain text, which
    // is as wide as the host measures it.
    CClientDC dc(pTip);
    // The RTF's bold makes it wider than the same words in plain text, at the same height.
    CSize szBold = pTip->CalcSize(&dc, kBoldRtf);
    CSize szPlain = pTip->CalcSize(&dc, "Bold text");
    EXPECT_GT(szBold.cx, szPlain.cx);
    EXPECT_EQ(szBold.cy, szPlain.cy);
    EXPECT_EQ(CSize(0, 0), pTip->CalcSize(&dc, ""));
    CRect rcTip;
    pTip->GetWindowRect(&rcTip);
    // The window's size is exactly what CalcSize gives for its text.
    EXPECT_EQ(szBold, rcTip.Size());

    pTip->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpMessages();
    std::string path = qmtest::ScreenshotDir(QM_BIN_DIR) + "/tooltip-style3.png";
    EXPECT_TRUE(qmtest::SaveScreenPng(rcTip, path));
    rich.DestroyToolTip();
}

// --- rich tips in the tooltip's format -------------------------------------------------

// How many pixels of the window's client area (less nInset on each side)
// pass a test.
int CountPixels(CWnd* pWnd, const std::function<bool(COLORREF)>& test, int nInset = 0)
{
    // Reads every client pixel with GetPixel. nInset shrinks the rectangle on all sides, so a
    // 1-pixel frame is not counted.
    CRect rc;
    pWnd->GetClientRect(&rc);
    rc.DeflateRect(nInset, nInset);
    CClientDC dc(pWnd);
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            n += test(dc.GetPixel(x, y)) ? 1 : 0;
    return n;
}
int RedPixels(CWnd* pWnd)
{
    // Red means R above 180 with G and B below 90, loose enough to count anti-aliased text pixels.
    return CountPixels(pWnd, [](COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90; });
}

// Style 3 streams its text in with the tooltip's text colour and font as
// the default format: red text gives red pixels, a 30-pixel font a taller
// tip; without a colour of its own the text takes the tooltip text colour.
TEST_F(ToolTipTest, StyleThreeTakesTheTooltipsTextColourAndFont)
{
    CQXPToolTipContext rich;
    rich.SetStyle(3);
    rich.SetTipColors((COLORREF)-1, RGB(255, 0, 0));
    owner.tools = {{CRect(0, 0, 120, 30), 1, "Words in the tip", NULL}};
    CQXPToolTipRichText* pTip = ShowRichTip(rich);
    ASSERT_NE(nullptr, pTip);
    EXPECT_EQ(RGB(255, 0, 0), pTip->GetTipCharFormat().crTextColor);
    pTip->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpMessages();
    EXPECT_GT(RedPixels(pTip), 20) << "the text is red";
    CRect rcTip;
    pTip->GetWindowRect(&rcTip);
    EXPECT_TRUE(qmtest::SaveScreenPng(rcTip, qmtest::ScreenshotDir(QM_BIN_DIR) + "/tooltip-style3-red.png"));

    // The tooltip text colour when none is set.
    pTip->SendMessage(TTM_SETTIPTEXTCOLOR, (WPARAM)(COLORREF)-1, 0);
    EXPECT_EQ(::GetSysColor(COLOR_INFOTEXT), pTip->GetTipCharFormat().crTextColor);
    pTip->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpMessages();
    EXPECT_EQ(0, RedPixels(pTip));
    // (Inside the frame, so the frame's own black is not counted.)
    const COLORREF clrInfoText = ::GetSysColor(COLOR_INFOTEXT);
    // Inset by 1 so that the frame's own pixels are not counted.
    EXPECT_GT(CountPixels(pTip, [&](COLORREF c) { return c == clrInfoText; }, 1), 20)
        << "drawn again, in the tooltip text colour";

    // A 30-pixel font: a taller tip than the tooltip font's.
    CClientDC dc(pTip);
    const CSize szNormal = pTip->CalcSize(&dc, "Words in the tip");
    CFont big;
    // A negative height asks for a character height of 30 pixels.
    ASSERT_TRUE(big.CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
    pTip->SendMessage(WM_SETFONT, (WPARAM)big.GetSafeHandle(), 0);
    const CSize szBig = pTip->CalcSize(&dc, "Words in the tip");
    // 30 pixels of font plus 3 pixels of frame on each side gives at least 36.
    EXPECT_GE(szBig.cy, 30 + 6) << "at least the font's height and the frame";
    EXPECT_GT(szBig.cy, szNormal.cy + 10);
    EXPECT_GT(szBig.cx, szNormal.cx);
    // The tip's font is set back to the context's tooltip font before the window is destroyed.
    pTip->SendMessage(WM_SETFONT, (WPARAM)rich.m_fntToolTip.GetSafeHandle(), 0);
    rich.DestroyToolTip();
}

// --- HTML tips ---------------------------------------------------------------------

// The text in the process's code page.
std::string Acp(const wchar_t* pszWide)
{
    // Converts to the process's code page in a 64-byte buffer, enough for the short texts here. It
    // gives what QXPHtmlToText returns for the non-ASCII references.
    char sz[64] = "";
    ::WideCharToMultiByte(CP_ACP, 0, pszWide, -1, sz, (int)sizeof(sz), NULL, NULL);
    return sz;
}

TEST(HtmlTipText, MarkupIsDroppedBlocksBreakAndReferencesAreDecoded)
{
    const struct {
        const char* html;
        std::string text;
    } cases[] = {
        {"<b>Open</b> a file &amp; more", "Open a file & more"},
        {"plain text", "plain text"},
        {"  lots \t of\r\n  space  ", "lots of space"},
        {"a<br>b<BR/>c", "a\nb\nc"},
        {"line<br><br>gap", "line\n\ngap"},
        {"<p>one</p><p>two</p>", "one\ntwo"},
        {"<div>  padded  </div>after", "padded\nafter"},
        {"<ul><li>one<li>two</ul>end", "one\ntwo\nend"},
        {"<h1>Title</h1>Body <i>text</i>", "Title\nBody text"},
        {"<script>var a = '<b>';</script>shown<style>p { color: red }</style>", "shown"},
        {"<!-- hidden <b> -->visible", "visible"},
        {"<!DOCTYPE html><html><body>doc</body></html>", "doc"},
        {"<a href=\"x>y\" title='a>b'>link</a> end", "link end"},
        {"&lt;tag&gt; &quot;q&quot; &apos;s&apos;", "<tag> \"q\" 's'"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"a &unknown; b & c &#; &#xZZ;", "a &unknown; b & c &#; &#xZZ;"},
        {"x < y and 3<4", "x < y and 3<4"},
        {"unterminated <b class='", "unterminated"},
        {"&copy; 2024", Acp(L"\u00A9") + " 2024"},
        {"a&nbsp;&nbsp;b", "a" + Acp(L"\u00A0\u00A0") + "b"},
        {"&#0;", Acp(L"\uFFFD")},
        {"", ""},
    };
    // The cases pin these rules: white space collapses and is trimmed; br, p, div, li and headings
    // break lines; script, style and comments vanish; a > inside a quoted attribute does not end a
    // tag; known references decode and unknown ones stay as written; a < that opens no tag stays;
    // an unterminated tag is dropped; &#0; gives U+FFFD.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, std::string(QXPHtmlToText(c.html).GetString())) << c.html;
    EXPECT_EQ(std::string(), std::string(QXPHtmlToText(NULL).GetString()));
}

// A style-6 tip measures and draws through its window's own measuring, so
// a window of each style shows its tool here.
CQXPToolTipContextToolTip* ShowTip(CQXPToolTipContext& context, OwnerWnd& owner)
{
    // Returns NULL when the window is not a toolkit one. Otherwise it waits out the 500 ms delay,
    // fires the timer and redraws, so pixels can be read at once.
    context.FilterMessage(&owner, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    auto* pTip = dynamic_cast<CQXPToolTipContextToolTip*>(context.GetToolTip());
    if (!pTip)
        return NULL;
    g_now += 500;
    pTip->SendMessage(WM_TIMER, 1, 0);
    pTip->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpMessages();
    return pTip;
}

std::vector<COLORREF> ClientPixels(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetClientRect(&rc);
    CClientDC dc(pWnd);
    std::vector<COLORREF> pixels;
    // Row by row from the top-left pixel, so two vectors compare equal only if the pictures match
    // pixel for pixel.
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}

// Under Wine there is no browser engine: a style-6 tip of some markup has
// the size and the pixels of a style-2 tip of its text.
TEST_F(ToolTipTest, WithoutABrowserAnHtmlTipShowsItsTextAsStyleTwo)
{
    owner.tools = {{CRect(0, 0, 120, 30), 1, "<b>Open</b> a file &amp; more", NULL}};
    CQXPToolTipContext html;
    html.SetStyle(6);
    auto* pHtml = dynamic_cast<CQXPToolTipHtml*>(ShowTip(html, owner));
    ASSERT_NE(nullptr, pHtml);
    ASSERT_TRUE(pHtml->IsWindowVisible());
    EXPECT_FALSE(pHtml->IsShowingPage()) << "no browser engine here";
    CRect rcHtml;
    pHtml->GetWindowRect(&rcHtml);
    const std::vector<COLORREF> htmlPixels = ClientPixels(pHtml);
    EXPECT_TRUE(qmtest::SaveScreenPng(rcHtml, qmtest::ScreenshotDir(QM_BIN_DIR) + "/tooltip-style6-text.png"));
    html.DestroyToolTip();

    // The same text that QXPHtmlToText gives for the markup above, shown as style 2. The size and
    // the pixels must match the style-6 tip.
    owner.tools = {{CRect(0, 0, 120, 30), 1, "Open a file & more", NULL}};
    CQXPToolTipContext plain;
    plain.SetStyle(2);
    CQXPToolTipContextToolTip* pPlain = ShowTip(plain, owner);
    ASSERT_NE(nullptr, pPlain);
    ASSERT_TRUE(pPlain->IsWindowVisible());
    CRect rcPlain;
    pPlain->GetWindowRect(&rcPlain);
    EXPECT_EQ(rcPlain.Size(), rcHtml.Size());
    EXPECT_TRUE(ClientPixels(pPlain) == htmlPixels) << "the same picture";
    plain.DestroyToolTip();
}

// A browser host standing in for the engine: it completes after a few
// questions (or never), its content has the size the test gives.
struct FakeHostScript {
    // Create's answer; FALSE takes the text path at once.
    BOOL bCreates = TRUE;
    // How many IsComplete calls answer FALSE before the first TRUE.
    int nCompleteAfter = 2; // -1: never
    CSize szContent = CSize(150, 40);
    std::string strLoaded;
    int nMaxWidth = 0;
    std::vector<BOOL> shows; // Show calls: shown or hidden
    CRect rcShown;
};
// Shared with CFakeHtmlHost; the test resets it with FakeHostScript() before each part.
FakeHostScript g_fake;

class CFakeHtmlHost : public CQXPHtmlTipHost {
public:
    BOOL Create(HWND) override { return g_fake.bCreates; }
    // Records the page and the width limit, and restarts the count of completion questions for
    // this load.
    BOOL Load(LPCSTR lpszHtml, int cxMax) override
    {
        g_fake.strLoaded = lpszHtml;
        g_fake.nMaxWidth = cxMax;
        m_nAsked = 0;
        return TRUE;
    }
    // With nCompleteAfter at 2, the first two calls return FALSE and the third returns TRUE; -1
    // never completes.
    BOOL IsComplete() override { return g_fake.nCompleteAfter >= 0 && ++m_nAsked > g_fake.nCompleteAfter; }
    CSize GetContentSize() override { return g_fake.szContent; }
    void Show(const RECT& rc, BOOL bShow) override
    {
        g_fake.shows.push_back(bShow);
        if (bShow)
            g_fake.rcShown = rc;
    }

private:
    int m_nAsked = 0;
};
CQXPHtmlTipHost* AFXAPI MakeFakeHost() { return new CFakeHtmlHost; }

TEST_F(ToolTipTest, AnHtmlTipTakesItsSizeFromThePageOrFallsBackToText)
{
    const char* kMarkup = "<b>Open</b> a file &amp; more";
    // Every style-6 window made from here on gets a fake host; the hook is cleared at the end of
    // the test.
    CQXPToolTipHtml::s_pfnCreateHost = MakeFakeHost;
    owner.tools = {{CRect(0, 0, 120, 30), 1, kMarkup, NULL}};

    // The page completes: the window takes its size (and the frame), the
    // browser is placed inside the frame and shown; hidden with the tip.
    g_fake = FakeHostScript();
    CQXPToolTipContext html;
    html.SetStyle(6);
    html.SetMaxTipWidth(400);
    auto* pTip = dynamic_cast<CQXPToolTipHtml*>(ShowTip(html, owner));
    ASSERT_NE(nullptr, pTip);
    EXPECT_TRUE(pTip->IsShowingPage());
    CRect rc;
    pTip->GetWindowRect(&rc);
    // The page's 150×40 plus the 3-pixel frame on each side.
    EXPECT_EQ(CSize(150 + 6, 40 + 6), rc.Size());
    EXPECT_NE(std::string::npos, g_fake.strLoaded.find(kMarkup)) << "the markup goes to the page as it is";
    // The host is given the tip's maximum width minus the frame: 400 - 6 = 394.
    EXPECT_EQ(400 - 6, g_fake.nMaxWidth);
    ASSERT_FALSE(g_fake.shows.empty());
    EXPECT_TRUE(g_fake.shows.back());
    // The browser sits 3 pixels in, with the page's size: (3,3,153,43).
    EXPECT_EQ(CRect(3, 3, 153, 43), g_fake.rcShown);
    pTip->HideTool();
    EXPECT_FALSE(g_fake.shows.back()) << "the browser hides with the tip";

    // A page wider than the tip may be is cut to the maximum width.
    g_fake.szContent = CSize(1000, 60);
    CClientDC dc(pTip);
    // A 1000-pixel page is cut to the 400 maximum, frame included; the height is 60 + 6.
    EXPECT_EQ(CSize(400, 60 + 6), pTip->CalcSize(&dc, kMarkup));

    // A page that never completes: after the wait, the text as style 2.
    g_fake.nCompleteAfter = -1;
    // A 150 ms wait measured on the real clock. The 100 ms lower bound allows for timer
    // granularity.
    pTip->m_nLoadTimeout = 150;
    const DWORD dwStart = ::GetTickCount();
    const CSize szFallback = pTip->CalcSize(&dc, kMarkup);
    EXPECT_GE(::GetTickCount() - dwStart, 100u) << "it waited";
    EXPECT_FALSE(pTip->IsShowingPage());
    html.DestroyToolTip();

    CQXPToolTipContext plain;
    plain.SetStyle(2);
    plain.SetMaxTipWidth(400);
    owner.tools = {{CRect(0, 0, 120, 30), 1, "Open a file & more", NULL}};
    CQXPToolTipContextToolTip* pPlain = ShowTip(plain, owner);
    ASSERT_NE(nullptr, pPlain);
    CRect rcPlain;
    pPlain->GetWindowRect(&rcPlain);
    // After the wait, the tip measures like a style-2 tip of the decoded text with the same
    // maximum width.
    EXPECT_EQ(rcPlain.Size(), szFallback);
    plain.DestroyToolTip();

    // No engine at all (the host cannot be made): the text at once.
    g_fake = FakeHostScript();
    g_fake.bCreates = FALSE;
    owner.tools = {{CRect(0, 0, 120, 30), 1, kMarkup, NULL}};
    CQXPToolTipContext none;
    none.SetStyle(6);
    none.SetMaxTipWidth(400);
    auto* pNone = dynamic_cast<CQXPToolTipHtml*>(ShowTip(none, owner));
    ASSERT_NE(nullptr, pNone);
    EXPECT_FALSE(pNone->IsShowingPage());
    pNone->GetWindowRect(&rc);
    EXPECT_EQ(rcPlain.Size(), rc.Size());
    // When the host cannot be made, the browser is never shown or hidden.
    EXPECT_TRUE(g_fake.shows.empty());
    none.DestroyToolTip();
    CQXPToolTipHtml::s_pfnCreateHost = NULL;
}

// --- style 4 -----------------------------------------------------------------------

// Style 4 paints a gradient and a border by the colour theme: blue, olive
// and silver (and the other Luna themes) the yellow gradient with their
// border, any other theme the background colour to white with a black one.
TEST_F(ToolTipTest, StyleFourTakesItsGradientAndBorderFromTheColourTheme)
{
    ToolkitColorManager* pColors = ToolkitColorManager::Instance();
    // The chosen theme is saved and set back at the end, so later tests see the same colours.
    const int nChosen = pColors->GetChosenTheme();
    const struct {
        int nTheme;
        COLORREF clrBorder, clrTop, clrBottom;
    } cases[] = {
        {qxColorThemeBlue, 0x00800000, 0x0097D4FF, 0x00C8F2FF},
        {qxColorThemeOlive, 0x00385D3F, 0x0097D4FF, 0x00C8F2FF},
        {qxColorThemeSilver, 0x006F4B4B, 0x0097D4FF, 0x00C8F2FF},
        {qxColorThemeRoyale, 0x00800000, 0x0097D4FF, 0x00C8F2FF},
        {qxColorThemeClassic, RGB(0, 0, 0), ::GetSysColor(COLOR_INFOBK), RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nTheme);
        pColors->SetCurrentTheme(c.nTheme);
        // A fresh style-4 window for each theme.
        ShowInStyle(4);
        ASSERT_TRUE(Shown());
        CQXPToolTipContextToolTip* pTip = ctx.Tip();
        CRect rc;
        pTip->GetClientRect(&rc);
        ASSERT_GT(rc.Height(), 10);
        painttest::MemoryDC dc(rc.Width(), rc.Height());
        // Drawn into a memory DC, so no window or screen state enters the pixel checks.
        pTip->DrawBackground(dc.dc(), rc);
        EXPECT_EQ(c.clrBorder, dc.Pixel(0, rc.Height() / 2));
        EXPECT_EQ(c.clrBorder, dc.Pixel(rc.right - 1, rc.bottom - 1));
        // Near the top the first colour, near the bottom the second.
        const COLORREF clrTop = dc.Pixel(rc.Width() / 2, 1), clrBottom = dc.Pixel(rc.Width() / 2, rc.bottom - 2);
        // Each channel within 12 of the expected colour, to allow for the gradient's steps near
        // the top and bottom rows.
        EXPECT_NEAR(GetRValue(c.clrTop), GetRValue(clrTop), 12);
        EXPECT_NEAR(GetGValue(c.clrTop), GetGValue(clrTop), 12);
        EXPECT_NEAR(GetBValue(c.clrTop), GetBValue(clrTop), 12);
        EXPECT_NEAR(GetRValue(c.clrBottom), GetRValue(clrBottom), 12);
        EXPECT_NEAR(GetGValue(c.clrBottom), GetGValue(clrBottom), 12);
        EXPECT_NEAR(GetBValue(c.clrBottom), GetBValue(clrBottom), 12);
        if (c.nTheme == qxColorThemeBlue) {
            pTip->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
            PumpMessages();
            CRect rcTip;
            pTip->GetWindowRect(&rcTip);
            EXPECT_TRUE(qmtest::SaveScreenPng(rcTip, qmtest::ScreenshotDir(QM_BIN_DIR) + "/tooltip-style4-blue.png"));
        }
    }
    // Restores the theme that was chosen before the loop.
    pColors->SetCurrentTheme(nChosen);
}

} // namespace
