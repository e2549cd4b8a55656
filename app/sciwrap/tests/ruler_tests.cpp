// Hook chains and the ruler: layout in the non-client area, scroll offsets,
// what a bar draws, the mouse marker, and the ruler of a real editor window
// following its horizontal and vertical scrolling (with a screenshot kept as
// a test artefact).
#include "scitest.h"
#include <qmtest/dib.h>

#include <stdio.h>

#include <string>
#include <vector>

using scitest::CHostWnd;
using scitest::IDC_EDITOR;

namespace {

// --- a plain window to hook ---------------------------------------------------------

WNDPROC g_ownProcSeenAtNcDestroy = NULL;
// OwnProc writes this flag and the procedure global above it at WM_NCDESTROY. The destroy test
// clears both before DestroyWindow, so the values it reads come only from that destruction.
bool g_noHookAtNcDestroy = false;
// Points at the running test's local vector, and OwnProc, CountingHook and ForeignProc append to
// it on WM_USER + 7. Each test resets it to NULL before its vector goes out of scope, so later
// messages write nothing.
std::vector<std::string>* g_log = NULL;

// The class procedure at the bottom of every chain. It logs "own" for the probe message, and at
// WM_NCDESTROY it records which procedure is installed and whether any hook is still found.
LRESULT CALLBACK OwnProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // WM_NCDESTROY is the window's last message, so what is seen here shows whether the hooks were
    // all removed and the class procedure was put back before it.
    if (msg == WM_NCDESTROY) {
        g_ownProcSeenAtNcDestroy = (WNDPROC)GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
        g_noHookAtNcDestroy = COXHookWnd::FindFirstHook(hWnd) == NULL;
    }
    if (msg == WM_USER + 7 && g_log)
        g_log->push_back("own");
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// Registers the class on the first call only, then creates a top-level window at (40, 40) with the
// given style and outer size.
HWND MakePlainWindow(DWORD style, int cx, int cy)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = OwnProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = "QmSciRulerPlain";
        RegisterClassA(&wc);
        registered = true;
    }
    return CreateWindowExA(0, "QmSciRulerPlain", "plain", style, 40, 40, cx, cy, NULL, NULL, GetModuleHandleA(NULL),
                           NULL);
}

// The client rectangle in window coordinates.
RECT ClientInWindow(HWND hWnd)
{
    // Window and client origins are both taken in screen coordinates. The client rectangle is
    // shifted by their difference.
    RECT rcWindow, rcClient;
    GetWindowRect(hWnd, &rcWindow);
    GetClientRect(hWnd, &rcClient);
    POINT pt = {0, 0};
    ClientToScreen(hWnd, &pt);
    // With the window's left edge at screen x 40 and the client origin at x 60, the shift is 20,
    // so a client of (0,0,280,180) becomes (20,20,300,200).
    OffsetRect(&rcClient, pt.x - rcWindow.left, pt.y - rcWindow.top);
    return rcClient;
}

// Rectangles are compared as "(l,t,r,b)" text so that a failing expectation prints both rectangles
// readably; four longs fit the 64-byte buffer.
std::string RectText(const RECT& rc)
{
    char buf[64];
    snprintf(buf, sizeof(buf), "(%ld,%ld,%ld,%ld)", rc.left, rc.top, rc.right, rc.bottom);
    return buf;
}

// Logs its name on the probe message and then passes the message to the base WindowProc. The
// logged order, newest hook first, shows the base continuing down the chain.
class CountingHook : public COXHookWnd {
public:
    explicit CountingHook(const char* name) : m_name(name) {}

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_USER + 7 && g_log)
            g_log->push_back(m_name);
        return COXHookWnd::WindowProc(nMsg, wParam, lParam);
    }

private:
    // Only the pointer is kept, so the string must outlive the hook; the tests pass literals.
    const char* m_name;
};

// --- hook chains -------------------------------------------------------------------------

TEST(HookWnd, HooksChainNewestFirstAndUnhookInAnyOrder)
{
    std::vector<std::string> log;
    g_log = &log;
    HWND hWnd = MakePlainWindow(WS_POPUP, 100, 100);
    ASSERT_NE(hWnd, (HWND)NULL);
    // b hooks after a, so b is the newest and must be the first to see each message.
    CountingHook a("a"), b("b");
    ASSERT_TRUE(a.HookWindow(hWnd));
    ASSERT_TRUE(b.HookWindow(hWnd));
    // A second HookWindow by the same hook on the same window is refused.
    EXPECT_FALSE(b.HookWindow(hWnd)); // already watching
    EXPECT_EQ(COXHookWnd::FindFirstHook(hWnd), &b);
    SendMessageA(hWnd, WM_USER + 7, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "own"}));

    log.clear();
    // Removing a hook that is not the first leaves the chain running, and the window procedure
    // stays hooked (checked below).
    a.UnhookWindow(); // not the first one
    SendMessageA(hWnd, WM_USER + 7, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "own"}));
    EXPECT_NE((WNDPROC)GetWindowLongPtrA(hWnd, GWLP_WNDPROC), (WNDPROC)OwnProc);

    // Once the last hook goes, the window procedure is OwnProc again and FindFirstHook finds
    // nothing.
    b.UnhookWindow(); // the last one puts the window's procedure back
    EXPECT_EQ((WNDPROC)GetWindowLongPtrA(hWnd, GWLP_WNDPROC), (WNDPROC)OwnProc);
    EXPECT_EQ(COXHookWnd::FindFirstHook(hWnd), (COXHookWnd*)NULL);
    log.clear();
    SendMessageA(hWnd, WM_USER + 7, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"own"}));
    DestroyWindow(hWnd);
    g_log = NULL;
}

// A subclasser installed over the hooks stays installed when they go, and
// the window still gets every message.
WNDPROC g_foreignOld = NULL;
// Installed by hand with SetWindowLongPtrA on top of a hook. It forwards to whatever procedure it
// replaced.
LRESULT CALLBACK ForeignProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER + 7 && g_log)
        g_log->push_back("foreign");
    return CallWindowProcA(g_foreignOld, hWnd, msg, wParam, lParam);
}

TEST(HookWnd, UnhookingUnderALaterSubclasserNeverCutsItOut)
{
    std::vector<std::string> log;
    g_log = &log;
    HWND hWnd = MakePlainWindow(WS_POPUP, 100, 100);
    ASSERT_NE(hWnd, (HWND)NULL);
    CountingHook a("a");
    ASSERT_TRUE(a.HookWindow(hWnd));
    // g_foreignOld receives the procedure that was installed while hook a was active.
    g_foreignOld = (WNDPROC)SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)ForeignProc);
    // a is unhooked while ForeignProc sits above it. ForeignProc must stay installed, and its
    // calls to the old procedure must still reach OwnProc.
    a.UnhookWindow();
    EXPECT_EQ((WNDPROC)GetWindowLongPtrA(hWnd, GWLP_WNDPROC), (WNDPROC)ForeignProc);
    SendMessageA(hWnd, WM_USER + 7, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"foreign", "own"}));
    // Taking ForeignProc out by hand. Afterwards the probe reaches only OwnProc, and OwnProc is
    // read back as the installed procedure.
    SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)g_foreignOld);
    log.clear();
    SendMessageA(hWnd, WM_USER + 7, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"own"}));
    EXPECT_EQ((WNDPROC)GetWindowLongPtrA(hWnd, GWLP_WNDPROC), (WNDPROC)OwnProc);
    DestroyWindow(hWnd);
    g_log = NULL;
}

TEST(HookWnd, DestroyingTheWindowRemovesEveryHookBeforeItsLastMessage)
{
    HWND hWnd = MakePlainWindow(WS_POPUP, 100, 100);
    ASSERT_NE(hWnd, (HWND)NULL);
    CountingHook a("a"), b("b");
    ASSERT_TRUE(a.HookWindow(hWnd));
    ASSERT_TRUE(b.HookWindow(hWnd));
    // Both globals are cleared so that only the WM_NCDESTROY of this DestroyWindow can set them.
    g_ownProcSeenAtNcDestroy = NULL;
    g_noHookAtNcDestroy = false;
    DestroyWindow(hWnd);
    EXPECT_EQ(g_ownProcSeenAtNcDestroy, (WNDPROC)OwnProc);
    EXPECT_TRUE(g_noHookAtNcDestroy);
    // Both hooks report unhooked after destruction, without any UnhookWindow call.
    EXPECT_FALSE(a.IsHooked());
    EXPECT_FALSE(b.IsHooked());
}

// --- layout -----------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    DWORD style;
    int cx, cy;
    BOOL horizontal, vertical;
    // In window coordinates. A right edge of -1 means the window's width and -2 means the width
    // less a vertical scroll bar; the fix lambda in the test resolves them.
    RECT client; // in window coordinates
    // The expected ruler strips as GetCornerRect, GetHorizontalRect and GetVerticalRect return
    // them; a strip that is not shown is all zeros.
    RECT corner, hbar, vbar;
};

// gtest finds this overload and prints the case name instead of raw bytes when a parameterised
// case fails.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class RulerLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RulerLayoutTest, ReservesTheStripsInTheFrame)
{
    const LayoutCase& c = GetParam();
    HWND hWnd = MakePlainWindow(c.style, c.cx, c.cy);
    ASSERT_NE(hWnd, (HWND)NULL);
    // The scroll bar width comes from the system, so the over_the_scroll_bar case cannot hold a
    // fixed number.
    const int sb = GetSystemMetrics(SM_CXVSCROLL);
    auto fix = [&](RECT rc) {
        // -1 in a case stands for "the window's width" (scroll bars vary).
        if (rc.right == -1)
            rc.right = c.cx;
        // With the metric at 17 and a 300-pixel window, the client ends at 283.
        if (rc.right == -2)
            rc.right = c.cx - sb;
        return rc;
    };
    CRulerHook ruler;
    ASSERT_TRUE(ruler.Attach(hWnd, c.horizontal, c.vertical));
    // Attaching again to a window that is already ruled is refused.
    EXPECT_FALSE(ruler.Attach(hWnd, TRUE, TRUE));
    EXPECT_EQ(RectText(ClientInWindow(hWnd)), RectText(fix(c.client)));
    EXPECT_EQ(RectText(ruler.GetCornerRect()), RectText(c.corner));
    EXPECT_EQ(RectText(ruler.GetHorizontalRect()), RectText(fix(c.hbar)));
    EXPECT_EQ(RectText(ruler.GetVerticalRect()), RectText(c.vbar));

    // Detaching gives the strips back.
    ruler.Detach();
    // After Detach the client starts at the window's corner again, and the class procedure is
    // restored.
    EXPECT_EQ(ClientInWindow(hWnd).left, 0);
    EXPECT_EQ(ClientInWindow(hWnd).top, 0);
    EXPECT_EQ((WNDPROC)GetWindowLongPtrA(hWnd, GWLP_WNDPROC), (WNDPROC)OwnProc);
    DestroyWindow(hWnd);
}

// In "both" the strips are 18 pixels thick while the client starts 20 pixels in. With one strip
// only, the other strip and the corner are empty, and only that side of the client moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, RulerLayoutTest,
    ::testing::Values(
        LayoutCase{"both", WS_POPUP, 300, 200, TRUE, TRUE, {20, 20, 300, 200}, {0, 0, 18, 18}, {18, 0, 300, 18}, {0, 18, 18, 200}},
        LayoutCase{"horizontal_only", WS_POPUP, 300, 200, TRUE, FALSE, {0, 20, 300, 200}, {0, 0, 0, 0}, {0, 0, 300, 18}, {0, 0, 0, 0}},
        LayoutCase{"vertical_only", WS_POPUP, 300, 200, FALSE, TRUE, {20, 0, 300, 200}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 18, 200}},
        // The horizontal ruler spans the vertical scroll bar too.
        LayoutCase{"over_the_scroll_bar", WS_POPUP | WS_VSCROLL, 300, 200, TRUE, TRUE, {20, 20, -2, 200}, {0, 0, 18, 18}, {18, 0, -1, 18}, {0, 18, 18, 200}}));

// A 12-pixel window cannot hold the 20-pixel left strip, so the client width must come out as 0.
// Its height is 200 - 20 = 180.
TEST(RulerLayout, NarrowWindowGetsAnEmptyClientInsteadOfANegativeOne)
{
    HWND hWnd = MakePlainWindow(WS_POPUP, 12, 200);
    ASSERT_NE(hWnd, (HWND)NULL);
    CRulerHook ruler;
    ASSERT_TRUE(ruler.Attach(hWnd, TRUE, TRUE));
    RECT rc;
    GetClientRect(hWnd, &rc);
    EXPECT_EQ(rc.right - rc.left, 0);
    EXPECT_EQ(rc.bottom - rc.top, 180);
    DestroyWindow(hWnd);
    // Destroying the window leaves the ruler unhooked.
    EXPECT_FALSE(ruler.IsHooked());
}

// A NULL handle and a handle of a destroyed window are both refused, and the ruler stays unhooked.
TEST(RulerLayout, AttachRefusesAMissingWindow)
{
    CRulerHook ruler;
    EXPECT_FALSE(ruler.Attach((HWND)NULL));
    HWND hWnd = MakePlainWindow(WS_POPUP, 50, 50);
    DestroyWindow(hWnd);
    EXPECT_FALSE(ruler.Attach(hWnd));
    EXPECT_FALSE(ruler.IsHooked());
}

// --- offsets and marks -------------------------------------------------------------------

TEST(RulerOffsets, ScrollPositionsBecomePixelOffsets)
{
    struct Case {
        int pos, page, extent, unitPixels, want;
    } cases[] = {
        {250, 0, 400, 100, 250},   // no page: the position is in pixels
        {250, 400, 400, 100, 250}, // page = client
        {10, 20, 300, 100, 150},   // 20 lines on 300 pixels
        {3, 7, 100, 100, 42},      // no truncation of the ratio (100 / 7 = 14.28...)
        {0, 20, 300, 100, 0},
    };
    // For {10, 20, 300}, 300 pixels over 20 lines gives 15 pixels per line, and 10 lines give 150.
    // With page 0 the position passes through as pixels.
    for (const Case& c : cases)
        EXPECT_EQ(CRulerHook::ScrollToOffset(c.pos, c.page, c.extent, c.unitPixels), c.want)
            << c.pos << "/" << c.page << "/" << c.extent;
}

// Keeps only the label marks (kind 2), in their original order.
std::vector<CRulerBar::Mark> Labels(const std::vector<CRulerBar::Mark>& marks)
{
    std::vector<CRulerBar::Mark> labels;
    for (const CRulerBar::Mark& m : marks)
        if (m.nKind == 2)
            labels.push_back(m);
    return labels;
}

TEST(RulerMarks, ScrolledRulerLabelsUnitsFromTheOffset)
{
    CRulerBar bar;
    // In these tests, units are 100 pixels apart at the default zoom.
    bar.SetOrientation(TRUE, 100);
    bar.SetOffset(250);
    std::vector<CRulerBar::Mark> marks;
    bar.ComputeMarks(400, marks);
    // all holds every label, including any before the start; labels gets only those at dPos >= 0.
    std::vector<CRulerBar::Mark> all = Labels(marks), labels;
    // Unit 2 lies 50 pixels before the start (only clipping would show
    // it); unit 3 is the first at 50.
    ASSERT_FALSE(all.empty());
    // With offset 250, unit 2 at pixel 200 lands at 200 - 250 = -50, and unit 3 lands at 300 - 250
    // = 50.
    EXPECT_EQ(all[0].nUnit, 2);
    EXPECT_DOUBLE_EQ(all[0].dPos, -50.0);
    for (const CRulerBar::Mark& m : all)
        if (m.dPos >= 0)
            labels.push_back(m);
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(labels[0].nUnit, 3);
    EXPECT_DOUBLE_EQ(labels[0].dPos, 50.0);
    EXPECT_STREQ(labels[0].szText, "3");
    EXPECT_EQ(labels[1].nUnit, 4);
    EXPECT_DOUBLE_EQ(labels[1].dPos, 150.0);
    EXPECT_STREQ(labels[1].szText, "4");

    // Short ticks (kind 0) and long ticks (kind 1) are collected separately, truncated to whole
    // pixels.
    std::vector<int> ticks, longTicks;
    for (const CRulerBar::Mark& m : marks) {
        if (m.nKind == 0)
            ticks.push_back((int)m.dPos);
        if (m.nKind == 1)
            longTicks.push_back((int)m.dPos);
    }
    // Ten subdivisions of 10 pixels, the middle one long, none on the unit line.
    EXPECT_EQ(std::vector<int>(ticks.begin(), ticks.begin() + 8), (std::vector<int>{10, 20, 30, 40, 60, 70, 80, 90}));
    // Long ticks sit halfway between units: unit 2 at -50 gives 0, and unit 3 at 50 gives 100.
    ASSERT_GE(longTicks.size(), 2u);
    EXPECT_EQ(longTicks[0], 0);
    EXPECT_EQ(longTicks[1], 100);
    // Unit lines fall at 50 modulo 100 here, and no short tick may share one.
    for (int t : ticks)
        EXPECT_NE(t % 100, 50) << t;
}

TEST(RulerMarks, SmallZoomedStepsLabelEveryFifthUnitModuloAHundred)
{
    CRulerBar bar;
    bar.SetOrientation(TRUE, 100);
    bar.SetZoom(12.0, TRUE); // 12 pixels per unit
    // 105 * 12 = 1260 pixels puts unit 105 exactly at the start.
    bar.SetOffset(105 * 12);
    std::vector<CRulerBar::Mark> marks;
    bar.ComputeMarks(200, marks);
    std::vector<CRulerBar::Mark> labels = Labels(marks);
    ASSERT_GE(labels.size(), 3u);
    // Every mark is a label, so at 12 pixels per unit no tick is produced.
    EXPECT_EQ(labels.size(), marks.size()); // no ticks below 14 pixels
    EXPECT_EQ(labels[0].nUnit, 105);
    // Labels show the unit modulo 100, every fifth unit: 105 reads "5", and 110 reads "10" at 5 *
    // 12 = 60 pixels.
    EXPECT_STREQ(labels[0].szText, "5");
    EXPECT_DOUBLE_EQ(labels[0].dPos, 0.0);
    EXPECT_STREQ(labels[1].szText, "10");
    EXPECT_DOUBLE_EQ(labels[1].dPos, 60.0);
    EXPECT_STREQ(labels[2].szText, "15");
}

TEST(RulerMarks, MediumStepsGetOneLongTickPerUnit)
{
    CRulerBar bar;
    bar.SetOrientation(TRUE, 100);
    bar.SetZoom(50.0, TRUE); // 50 pixels, subdivisions of 5 (too close)
    std::vector<CRulerBar::Mark> marks;
    bar.ComputeMarks(200, marks);
    std::vector<double> longTicks;
    for (const CRulerBar::Mark& m : marks) {
        EXPECT_NE(m.nKind, 0);
        if (m.nKind == 1)
            longTicks.push_back(m.dPos);
    }
    ASSERT_GE(longTicks.size(), 3u);
    // Each long tick lies halfway between units 50 pixels apart, at 25 and 75. Unit 1's label is
    // at 50.
    EXPECT_DOUBLE_EQ(longTicks[0], 25.0);
    EXPECT_DOUBLE_EQ(longTicks[1], 75.0);
    std::vector<CRulerBar::Mark> labels = Labels(marks);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_STREQ(labels[0].szText, "1");
    EXPECT_DOUBLE_EQ(labels[0].dPos, 50.0);
}

// --- drawing ------------------------------------------------------------------------------

class MemoryCanvas {
public:
    // A memory DC holds a 32-bit DIB whose bits the test reads directly. The canvas is painted
    // white first.
    MemoryCanvas(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        m_dc = CreateCompatibleDC(NULL);
        m_bitmap = qmtest::MakeDib32(cx, cy, &m_bits);
        m_old = SelectObject(m_dc, m_bitmap);
        RECT rc = {0, 0, cx, cy};
        FillRect(m_dc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    ~MemoryCanvas()
    {
        // The original bitmap is selected back before the DIB is deleted, because GDI does not
        // delete a bitmap that is still selected into a DC.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    COLORREF Pixel(int x, int y) const
    {
        // GdiFlush makes queued GDI drawing reach the bits before they are read.
        GdiFlush();
        // Pixels are read row by row as y * m_cx + x. Blue is the low byte of the DWORD, so the
        // channels are swapped back into a COLORREF.
        DWORD v = m_bits[y * m_cx + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    std::vector<DWORD> Snapshot() const
    {
        GdiFlush();
        return std::vector<DWORD>(m_bits, m_bits + m_cx * m_cy);
    }
    // Columns (x) where the picture differs from an earlier snapshot.
    std::vector<int> ChangedColumns(const std::vector<DWORD>& before) const
    {
        // Each column is reported once, at its first differing row, in ascending order. before
        // must hold m_cx * m_cy pixels.
        GdiFlush();
        std::vector<int> cols;
        for (int x = 0; x < m_cx; ++x)
            for (int y = 0; y < m_cy; ++y)
                if (m_bits[y * m_cx + x] != before[(size_t)(y * m_cx + x)]) {
                    cols.push_back(x);
                    break;
                }
        return cols;
    }

private:
    int m_cx, m_cy;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    DWORD* m_bits = NULL;
};

bool IsDark(COLORREF c)
{
    // A pixel is dark when its channel sum is below 384, an average under 128.
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
}

TEST(RulerDrawing, ScrolledBarShowsUnitThreeAndClipsUnitTwo)
{
    CRulerBar bar;
    bar.SetOrientation(TRUE, 100);
    bar.SetOffset(250);
    MemoryCanvas canvas(404, 18);
    RECT rcBar = {0, 0, 404, 18};
    bar.Draw(canvas.dc(), rcBar, rcBar);

    // Window background inside, a sunken edge outside.
    EXPECT_EQ(canvas.Pixel(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.Pixel(5, 3), GetSysColor(COLOR_WINDOW));
    // Counts dark pixels in columns x0 to x1 - 1, over rows 2 to 15.
    auto darkIn = [&](int x0, int x1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 2; y < 16; ++y)
                n += IsDark(canvas.Pixel(x, y)) ? 1 : 0;
        return n;
    };
    // The inner area starts at x = 2: unit 3's label is centred on 52, the
    // ticks of unit 2 sit at 2, 12, 22, 32, 42 and nothing else is left of it.
    EXPECT_GT(darkIn(46, 59), 0);
    // Mark positions start at x = 2, so unit 2's tick at dPos 10 lands in column 12. The columns
    // on either side stay empty.
    EXPECT_EQ(darkIn(3, 12), 0);
    EXPECT_EQ(darkIn(13, 22), 0);
    EXPECT_GT(darkIn(12, 13), 0);
}

TEST(RulerDrawing, MarkerMovesWithoutLeavingATrail)
{
    CRulerBar bar;
    bar.SetOrientation(TRUE, 100);
    MemoryCanvas canvas(300, 18);
    RECT rcBar = {0, 0, 300, 18};
    bar.Draw(canvas.dc(), rcBar, rcBar);
    const std::vector<DWORD> clean = canvas.Snapshot();

    // The last argument is the marker's width: 1 changes one column, and 3 changes columns 53 to
    // 55.
    bar.MoveMarker(canvas.dc(), rcBar, 50, 1);
    EXPECT_EQ(canvas.ChangedColumns(clean), std::vector<int>{50});
    // Moving the marker erases it at 50, so only the new column differs from the clean picture.
    bar.MoveMarker(canvas.dc(), rcBar, 52, 1);
    EXPECT_EQ(canvas.ChangedColumns(clean), std::vector<int>{52});
    bar.MoveMarker(canvas.dc(), rcBar, 53, 3); // overlapping band
    EXPECT_EQ(canvas.ChangedColumns(clean), (std::vector<int>{53, 54, 55}));
    // A position outside the bar erases the marker and marks it hidden.
    bar.MoveMarker(canvas.dc(), rcBar, 600, 1); // out of the bar: erased
    EXPECT_TRUE(canvas.ChangedColumns(clean).empty());
    EXPECT_FALSE(bar.IsMarkerShown());
    bar.MoveMarker(canvas.dc(), rcBar, 60, 1); // back again: a new one only
    EXPECT_EQ(canvas.ChangedColumns(clean), std::vector<int>{60});
    // A repaint keeps the marker where MoveMarker remembers it.
    bar.Draw(canvas.dc(), rcBar, rcBar);
    // The repaint redraws the bar, and the marker is drawn again at the remembered 60.
    EXPECT_EQ(canvas.ChangedColumns(clean), std::vector<int>{60});
    // At x = 2, the inner edge, nothing is drawn, and the marker at 60 is erased.
    bar.MoveMarker(canvas.dc(), rcBar, 2, 1); // not strictly after the edge
    EXPECT_TRUE(canvas.ChangedColumns(clean).empty());
    // The inner area of the 300-pixel bar ends at 298, so a marker at 299 shows nothing.
    bar.MoveMarker(canvas.dc(), rcBar, 299, 5); // clipped 2 pixels before the end
    EXPECT_TRUE(canvas.ChangedColumns(clean).empty());
}

// --- the editor's ruler -------------------------------------------------------------------

bool SaveWindowShot(HWND hWnd, const char* path)
{
    RECT rc;
    GetWindowRect(hWnd, &rc);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    // The window DC covers the frame as well, so the ruler strips are in the shot.
    HDC hWindow = GetWindowDC(hWnd);
    HDC hMem = CreateCompatibleDC(hWindow);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    // A positive height makes a bottom-up DIB, the row order a BMP file stores, so the bits are
    // written unchanged.
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* bits = NULL;
    HBITMAP hBitmap = CreateDIBSection(hWindow, &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(hMem, hBitmap);
    BitBlt(hMem, 0, 0, cx, cy, hWindow, 0, 0, SRCCOPY);
    GdiFlush();
    // BMP rows are padded to 4 bytes: a 601-pixel row takes 1803 bytes and is stored in 1804.
    DWORD stride = ((DWORD)cx * 3 + 3) & ~3u;
    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42;
    // A 24-bit bitmap has no colour table, so the pixels follow the two headers directly.
    bfh.bfOffBits = sizeof(bfh) + sizeof(bmi.bmiHeader);
    bfh.bfSize = bfh.bfOffBits + stride * (DWORD)cy;
    bool ok = false;
    FILE* f = fopen(path, "wb");
    if (f != NULL) {
        fwrite(&bfh, sizeof(bfh), 1, f);
        fwrite(&bmi.bmiHeader, sizeof(bmi.bmiHeader), 1, f);
        fwrite(bits, 1, stride * (size_t)cy, f);
        // The result reports whether the file closed without error.
        ok = fclose(f) == 0;
    }
    SelectObject(hMem, old);
    DeleteObject(hBitmap);
    DeleteDC(hMem);
    ReleaseDC(hWnd, hWindow);
    return ok;
}

TEST(EditorRuler, FollowsScrollingAndIsDrawnInTheFrame)
{
    CHostWnd host;
    ASSERT_TRUE(host.CreateHost(620, 380));
    CMFCScintilla editor;
    CRect rc(0, 0, 580, 320);
    ASSERT_TRUE(editor.Create(CMFCScintilla::kWindowClass, "Editor", WS_CHILD | WS_VISIBLE, rc, &host, IDC_EDITOR));
    editor.SetDefaultLook();
    std::string text;
    // 200 lines, each holding "line N " and 120 characters alternating between 'x' and '-', make
    // the text longer and wider than the window so it can scroll both ways.
    for (int i = 1; i <= 200; ++i) {
        char line[64];
        snprintf(line, sizeof(line), "line %d ", i);
        text += line + std::string(120, i % 2 ? 'x' : '-') + "\n";
    }
    editor.Call(SCI_SETTEXT, 0, (sptr_t)text.c_str());
    editor.Call(SCI_SETSCROLLWIDTH, 2000);
    // The ruler's layout is posted, so the strips and offsets are checked only after the queue has
    // been handled.
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "the posted layout was handled";

    // Both strips are in the frame: the client starts 20 pixels in.
    RECT client = ClientInWindow(editor.m_hWnd);
    EXPECT_EQ(client.left, 20);
    EXPECT_EQ(client.top, 20);
    CRulerHook& ruler = editor.GetRuler();
    EXPECT_EQ(ruler.GetHorizontalBar().GetOffset(), 0);

    editor.Call(SCI_SETXOFFSET, 250);
    editor.Call(SCI_LINESCROLL, 0, 10);
    // Offsets follow scrolling through messages, so the test pumps for up to 3 s rather than
    // reading at once.
    ASSERT_TRUE(scitest::PumpUntil([&] { return ruler.GetHorizontalBar().GetOffset() == 250; }, 3000));
    const int lineHeight = (int)editor.Call(SCI_TEXTHEIGHT, 0);
    EXPECT_TRUE(scitest::PumpUntil([&] { return ruler.GetVerticalBar().GetOffset() == 10 * lineHeight; }, 3000));

    // The corner is painted in the frame.
    RedrawWindow(editor.m_hWnd, NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    // Pixels are read from the window DC because the corner and the bars lie in the frame, outside
    // the client.
    HDC hdc = GetWindowDC(editor.m_hWnd);
    EXPECT_EQ(GetPixel(hdc, 5, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(hdc, 100, 0), GetSysColor(COLOR_BTNSHADOW)); // the bar's sunken edge
    // The bookmark margin shows its own background, the separator after it
    // its light grey.
    EXPECT_EQ(GetPixel(hdc, client.left + 4, client.top + 40), GetSysColor(COLOR_BTNFACE));
    // Coordinates are window coordinates, counted from the client's offset of 20.
    EXPECT_EQ(GetPixel(hdc, client.left + 16, client.top + 40), RGB(0xC0, 0xC0, 0xC0));
    ReleaseDC(editor.m_hWnd, hdc);
    // Kept beside the test programs for a look by eye.
    EXPECT_TRUE(SaveWindowShot(editor.m_hWnd, (scitest::TestsFolder() + "\\sci-editor-ruler.bmp").c_str()));

    // Scrolling back by the user's means (a scroll message) is followed too.
    SendMessageA(editor.m_hWnd, WM_HSCROLL, SB_LEFT, 0);
    // The WM_HSCROLL path must move the ruler back to offset 0, just as SCI_SETXOFFSET moved it.
    EXPECT_TRUE(scitest::PumpUntil([&] { return ruler.GetHorizontalBar().GetOffset() == 0; }, 3000));

    // Hiding the ruler gives the strips back immediately, with no pumping; showing it again
    // reserves them again.
    editor.ShowRuler(FALSE);
    client = ClientInWindow(editor.m_hWnd);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    editor.ShowRuler(TRUE);
    EXPECT_EQ(ClientInWindow(editor.m_hWnd).left, 20);
    // The editor is destroyed before the host window that is its parent.
    editor.DestroyWindow();
    host.DestroyWindow();
}

} // namespace
