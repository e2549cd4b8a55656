// The status bar on real windows under Wine: the editor's seven indicators
// and how the width is split between the panes (read back from the control
// after the frame is resized), texts that reach the control once, the text
// query, command-UI updates from the frame, button panes, and a picture of
// the bar in each of the five themes.
#include <qx/commandbars.h>
#include <qx/paintmanager.h>
#include <qx/statusbar.h>
#include <qx/themes.h>

#include <fx/frame.h>

#include <gtest/gtest.h>
#include <png.h>
#include <qmtest/screen.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "sbtest_ids.h"

namespace {

// The editor's indicators, in its order.
const UINT kEditorIndicators[] = {0, ID_SB_LINECOL, ID_SB_INS, ID_SB_CAPS, ID_SB_NUM, ID_SB_SCRL, ID_SB_PROGRESS};
const DWORD kEditorStyle = 0x50008200; // WS_CHILD | WS_VISIBLE | CBRS_BOTTOM

// A status bar that counts what reaches the control.
class CCountingStatusBar : public CQXPStatusBar {
public:
    // Counts each SB_SETTEXTA that reaches the control since the bar was created, so tests compare
    // it with a value read just before the step they check rather than with an absolute number.
    int m_nSetText = 0;

protected:
    // Counts before forwarding, so a text is counted even if the base class rejects it; only the
    // ANSI text message is counted.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == SB_SETTEXTA)
            m_nSetText++;
        return CQXPStatusBar::WindowProc(message, wParam, lParam);
    }
};

// Test frame that records the commands it receives and answers the update requests for the
// line-column and Num Lock panes from fields that tests set directly.
class CStatusFrame : public CFrameWnd {
public:
    CCountingStatusBar m_wndStatusBar;
    CString m_strLineCol = "Ln 1 Col 1";
    // The command id (LOWORD of wParam) of each WM_COMMAND whose lParam is 0, in arrival order;
    // the button pane test expects exactly one entry per click.
    std::vector<UINT> m_commands;
    // Empty so that destroying the window does not delete the object: the frame is a fixture
    // member, not a heap object, and the default frame behaviour would delete it.
    void PostNcDestroy() override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base class routes the command, so an id is logged even when no
        // handler exists for it.
        if (message == WM_COMMAND && lParam == 0)
            m_commands.push_back(LOWORD(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    // Idle updates take the pane text from m_strLineCol; a test changes the field and then sends
    // WM_IDLEUPDATECMDUI to see it reach pane 1.
    afx_msg void OnUpdateLineCol(CCmdUI* pCmdUI) { pCmdUI->SetText(m_strLineCol); }
    // A nonzero m_nNumCheck checks the Num Lock pane, which the bar shows as a popped-out pane.
    afx_msg void OnUpdateNum(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nNumCheck); }
    DECLARE_MESSAGE_MAP()

public:
    int m_nNumCheck = 0;
};

BEGIN_MESSAGE_MAP(CStatusFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(ID_SB_LINECOL, OnUpdateLineCol)
    ON_UPDATE_COMMAND_UI(ID_SB_NUM, OnUpdateNum)
END_MESSAGE_MAP()

std::string Str(const RECT& rc)
{
    char buf[64];
    snprintf(buf, sizeof(buf), "(%ld, %ld, %ld, %ld)", rc.left, rc.top, rc.right, rc.bottom);
    return buf;
}

// Reads the right edges of the control's parts: the first SB_GETPARTS call with no buffer returns
// the count, the second fills one int per part.
std::vector<int> Parts(const CQXPStatusBar& bar)
{
    int n = (int)::SendMessageA(bar.m_hWnd, SB_GETPARTS, 0, 0);
    // A count of zero or less gives an empty vector instead of a huge size from a negative cast.
    std::vector<int> edges((size_t)(n > 0 ? n : 0));
    if (n > 0)
        ::SendMessageA(bar.m_hWnd, SB_GETPARTS, (WPARAM)n, (LPARAM)edges.data());
    return edges;
}

// Reads what the control itself holds for a part, which can differ from the bar's own copy of the
// pane text (a disabled pane, for example); the zeroed buffer makes a failed read come back as "".
std::string ControlText(const CQXPStatusBar& bar, int nPart)
{
    char buf[256] = {0};
    ::SendMessageA(bar.m_hWnd, SB_GETTEXTA, (WPARAM)nPart, (LPARAM)buf);
    return buf;
}

// Measures a UTF-8 text the way the bar draws it: with the bar's font, converted to wide
// characters, single line and with '&' taken literally; DT_CALCRECT only measures and draws
// nothing.
int TextWidth(CQXPStatusBar& bar, const char* text)
{
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ old = ::SelectObject(hdc, bar.GetBarFont()->GetSafeHandle());
    // As the system draws the program's text (UTF-8).
    CStringW wide = fx::ToWide(text);
    RECT rc = {0, 0, 0, 0};
    ::DrawTextW(hdc, wide.GetString(), wide.GetLength(), &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(hdc, old);
    ::ReleaseDC(NULL, hdc);
    return (int)(rc.right - rc.left);
}

// Dispatches every message already queued for this thread and returns once the queue is empty,
// without waiting for new ones.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The editor's main frame in miniature: a sizable frame with the status bar
// of the editor's indicators, pane 131 150 pixels wide and borderless.
class EditorStatusBar : public ::testing::Test {
protected:
    // The frame must exist before the bar, which is its child, and SetIndicators must come before
    // pane 6 is sized and styled; RecalcLayout comes last so the bar is placed with the final pane
    // widths.
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.Create(NULL, "Status bar test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 300)));
        CQXPStatusBar& bar = m_frame.m_wndStatusBar;
        ASSERT_TRUE(bar.Create(&m_frame, kEditorStyle, AFX_IDW_STATUS_BAR));
        ASSERT_TRUE(bar.SetIndicators(kEditorIndicators, 7));
        bar.SetPaneWidth(6, 150);
        // ORs into the current style so the pane keeps the flags SetIndicators gave it.
        bar.SetPaneStyle(6, bar.GetPaneStyle(6) | SBPS_NOBORDERS);
        m_frame.RecalcLayout();
    }
    // Only destroys the window; the frame object is freed with the fixture because PostNcDestroy
    // does nothing.
    void TearDown() override { m_frame.DestroyWindow(); }

    CStatusFrame m_frame;
};

TEST_F(EditorStatusBar, SevenPanesAndTheMessagePaneTakesTheSpareWidth)
{
    CQXPStatusBar& bar = m_frame.m_wndStatusBar;
    ASSERT_EQ(7, bar.GetPaneCount());
    EXPECT_EQ(6, bar.CommandToIndex(ID_SB_PROGRESS));
    // An id that no pane has yields -1.
    EXPECT_EQ(-1, bar.CommandToIndex(12345));
    // Pane 0 (indicator id 0) is the message pane: it stretches and has no border.
    EXPECT_EQ((UINT)(SBPS_STRETCH | SBPS_NOBORDERS), bar.GetPaneStyle(0));
    // The message pane's nominal width is a quarter of the screen width, e.g. 480 on a 1920-pixel
    // screen.
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN) / 4, bar.GetPaneWidth(0));
    // A pane's default width is its text width plus 4 pixels of margin, so a 25-pixel "INS" gives
    // 29.
    EXPECT_EQ(TextWidth(bar, "INS") + 4, bar.GetPaneWidth(2)) << "text width plus the margins";
    EXPECT_EQ(TextWidth(bar, "SCRL") + 4, bar.GetPaneWidth(5));
    EXPECT_EQ(150, bar.GetPaneWidth(6));
    // An icon widens the text area by its width and a gap.
    bar.GetPane(3)->SetIconId(ID_SB_CAPS);
    // A width of 0 makes the bar compute the width from the pane's current text and icon.
    bar.SetPaneWidth(3, 0);
    // The icon adds the small-icon width and a 2-pixel gap: a 20-pixel "CAP" with a 16-pixel icon
    // gives 20 + 4 + 16 + 2 = 42.
    EXPECT_EQ(TextWidth(bar, "CAP") + 4 + ::GetSystemMetrics(SM_CXSMICON) + 2, bar.GetPaneWidth(3));
    // An icon id of -1 removes the icon, and the recomputed width drops back to text plus margin.
    bar.GetPane(3)->SetIconId(-1);
    bar.SetPaneWidth(3, 0);
    EXPECT_EQ(TextWidth(bar, "CAP") + 4, bar.GetPaneWidth(3));
    // A text in any script fits its pane as drawn: no gap after it.
    const char* scripts[] = {
        "\xD0\x92\xD1\x81\xD1\x82", // Cyrillic
        "\xCE\x95\xCE\xBD\xCE\xB8", // Greek
        "\xE6\x8C\xBF\xE5\x85\xA5", // Japanese
        "Caf\xC3\xA9",              // Latin-1 letters
    };
    // Each text is UTF-8; TextWidth converts it the same way the bar does, so the expected width
    // matches the drawn width exactly.
    for (const char* text : scripts) {
        bar.SetPaneText(3, text);
        bar.SetPaneWidth(3, 0);
        EXPECT_EQ(TextWidth(bar, text) + 4, bar.GetPaneWidth(3)) << text;
    }
    // Restores pane 3's text and width, so the later part-edge checks see the same layout as
    // SetUp.
    bar.SetPaneText(3, "CAP");
    bar.SetPaneWidth(3, 0);
    EXPECT_EQ("INS", ControlText(bar, 2));
    // No message has been set yet, so the control's message part is empty.
    EXPECT_EQ("", ControlText(bar, 0));

    // The bar lies along the bottom of the frame's client area.
    CRect rcClient, rcBar;
    // The bar's window rectangle is converted into the frame's client coordinates so its bottom
    // and width can be compared with the client area's.
    m_frame.GetClientRect(&rcClient);
    bar.GetWindowRect(&rcBar);
    m_frame.ScreenToClient(&rcBar);
    EXPECT_EQ(rcClient.bottom, rcBar.bottom);
    EXPECT_EQ(rcClient.Width(), rcBar.Width());
    EXPECT_GE(rcBar.Height(), 20);

    int cxBorder, cyBorder, cxSpacing;
    // Gives the horizontal border, the vertical border and the horizontal spacing between panes,
    // which the part-edge arithmetic below needs.
    bar.GetBorders(cxBorder, cyBorder, cxSpacing);
    // Part edges before the resize; the later checks compare against these values.
    std::vector<int> before = Parts(bar);
    ASSERT_EQ(7u, before.size());
    // Fixed panes: their width + 6 between the spacings.
    for (int i = 1; i < 7; i++)
        EXPECT_EQ(bar.GetPaneWidth(i) + 6, before[(size_t)i] - before[(size_t)i - 1] - cxSpacing) << "pane " << i;
    // The stretching message pane ends beyond its nominal width plus 6, so it received the width
    // the fixed panes leave over.
    EXPECT_GT(before[0] - cxBorder, bar.GetPaneWidth(0) + 6) << "the message pane got the spare width";

    // A wider frame: only the message pane grows.
    m_frame.SetWindowPos(NULL, 0, 0, 1100, 300, SWP_NOZORDER | SWP_NOMOVE);
    // Called explicitly so the new frame size is applied to the bar before the parts are read
    // back.
    m_frame.RecalcLayout();
    std::vector<int> after = Parts(bar);
    ASSERT_EQ(7u, after.size());
    // 100 more pixels of frame width move the message part's right edge by exactly 100 and leave
    // every fixed part's width unchanged.
    EXPECT_EQ(before[0] + 100, after[0]);
    for (int i = 1; i < 7; i++)
        EXPECT_EQ(before[(size_t)i] - before[(size_t)i - 1], after[(size_t)i] - after[(size_t)i - 1]) << "pane " << i;

    // A hidden pane gives its part away.
    bar.GetPane(2)->SetVisible(FALSE);
    std::vector<int> hidden = Parts(bar);
    ASSERT_EQ(6u, hidden.size());
    // The message part grows by the hidden pane's whole part: width + 6 + spacing, e.g. 33 pixels
    // for a 25-pixel pane with spacing 2.
    EXPECT_EQ(after[0] + bar.GetPaneWidth(2) + 6 + cxSpacing, hidden[0]);
    CRect rcHidden;
    // A hidden pane has no rectangle.
    bar.GetItemRect(2, &rcHidden);
    EXPECT_TRUE(rcHidden.IsRectEmpty());
}

TEST_F(EditorStatusBar, ControlStylesAndTheSizeGrip)
{
    CQXPStatusBar& bar = m_frame.m_wndStatusBar;
    DWORD dwStyle = bar.GetStyle();
    // These control styles keep the common control from sizing and aligning itself against its
    // parent, so the position the frame gives it stays.
    const DWORD kPlaced = CCS_NOMOVEY | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    EXPECT_EQ(kPlaced, dwStyle & kPlaced) << "the frame places the bar, not the control";
    // The frame's overlapped style has a sizing border, so the bar shows a size grip.
    EXPECT_TRUE(dwStyle & SBARS_SIZEGRIP) << "a sizable frame gets the grip";
    EXPECT_TRUE(bar.GetBarStyle() & CBRS_ALIGN_BOTTOM);
    EXPECT_FALSE(bar.GetBarStyle() & CBRS_BORDER_ANY) << "a bottom bar draws no edges";

    // The grip keeps room at the right end until the frame is maximized.
    std::vector<int> normal = Parts(bar);
    CRect rcBar;
    bar.GetClientRect(&rcBar);
    // The grip's room is the distance from the last part's right edge to the bar's right side, at
    // least the width of a vertical scroll bar.
    int nGripRoom = rcBar.right - normal.back();
    EXPECT_GE(nGripRoom, ::GetSystemMetrics(SM_CXVSCROLL));
    // Maximizing the frame must shrink that room; the frame is restored afterwards.
    m_frame.ShowWindow(SW_MAXIMIZE);
    m_frame.RecalcLayout();
    ASSERT_TRUE(m_frame.IsZoomed());
    std::vector<int> maximized = Parts(bar);
    bar.GetClientRect(&rcBar);
    EXPECT_LT(rcBar.right - maximized.back(), nGripRoom);
    m_frame.ShowWindow(SW_RESTORE);
}

TEST_F(EditorStatusBar, ProgressBarFollowsItsPane)
{
    CQXPStatusBar& bar = m_frame.m_wndStatusBar;
    CProgressCtrl progress;
    // The progress control starts with an empty rectangle as a child of the bar; SetPaneControl is
    // what gives it its place.
    ASSERT_TRUE(progress.Create(0x50000001, CRect(0, 0, 0, 0), &bar, 1));
    ASSERT_TRUE(bar.SetPaneControl(&progress, ID_SB_PROGRESS));
    // Attaching to an id no pane has fails.
    EXPECT_FALSE(bar.SetPaneControl(&progress, 4711)) << "no pane has that id";

    CRect rcPane, rcProgress;
    bar.GetItemRect(6, &rcPane);
    progress.GetWindowRect(&rcProgress);
    bar.ScreenToClient(&rcProgress);
    // Compared as strings so a mismatch prints both rectangles.
    EXPECT_EQ(Str(rcPane), Str(rcProgress)) << "a borderless pane gives its whole rectangle";
    // The borderless pane's rectangle is its width plus three edge widths, e.g. 150 + 3 × 2 = 156
    // with 2-pixel edges.
    EXPECT_EQ(150 + 3 * ::GetSystemMetrics(SM_CXEDGE), rcPane.Width());

    // After a resize and layout pass the progress control still covers its pane exactly.
    m_frame.SetWindowPos(NULL, 0, 0, 900, 280, SWP_NOZORDER | SWP_NOMOVE);
    m_frame.RecalcLayout();
    bar.GetItemRect(6, &rcPane);
    progress.GetWindowRect(&rcProgress);
    bar.ScreenToClient(&rcProgress);
    EXPECT_EQ(Str(rcPane), Str(rcProgress));
    progress.DestroyWindow();
}

TEST_F(EditorStatusBar, MessageTextAndTheTextQuery)
{
    CQXPStatusBar& bar = m_frame.m_wndStatusBar;
    // SetMessageText fills pane 0 both in the bar's copy and in the control.
    m_frame.SetMessageText("Ready");
    EXPECT_STREQ("Ready", (LPCSTR)bar.GetPaneText(0));
    EXPECT_EQ("Ready", ControlText(bar, 0));

    // The query answers the number of characters copied.
    char buf[16];
    // Filling the buffer with 'x' shows whether a terminator was written.
    std::memset(buf, 'x', sizeof(buf));
    // WM_GETTEXT returns the number of characters copied, not counting the terminator.
    EXPECT_EQ(5, bar.SendMessage(WM_GETTEXT, 16, (LPARAM)buf));
    EXPECT_STREQ("Ready", buf);
    EXPECT_EQ(5, bar.SendMessage(WM_GETTEXTLENGTH, 0, 0));
    std::memset(buf, 'x', sizeof(buf));
    // A 5-character buffer holds 4 characters and the terminator, so "Ready" comes back as "Read"
    // with a result of 4.
    EXPECT_EQ(4, bar.SendMessage(WM_GETTEXT, 5, (LPARAM)buf)) << "a buffer of the text's length";
    EXPECT_STREQ("Read", buf);
    std::memset(buf, 'x', sizeof(buf));
    // A 1-character buffer gets only the terminator; a size of 0 copies nothing and returns 0.
    EXPECT_EQ(0, bar.SendMessage(WM_GETTEXT, 1, (LPARAM)buf));
    EXPECT_EQ('\0', buf[0]);
    EXPECT_EQ(0, bar.SendMessage(WM_GETTEXT, 0, (LPARAM)buf));
    // The plain window-text functions go through the same query and give the message pane's text.
    EXPECT_EQ(5, ::GetWindowTextLengthA(bar.m_hWnd));
    char window[32] = {0};
    EXPECT_EQ(5, ::GetWindowTextA(bar.m_hWnd, window, sizeof(window)));
    EXPECT_STREQ("Ready", window);

    // Without a message pane there is no text.
    const UINT ids[] = {ID_SB_INS};
    // Indicators without id 0 leave the bar without a message pane, so its text is empty and the
    // buffer receives only a terminator.
    ASSERT_TRUE(bar.SetIndicators(ids, 1));
    EXPECT_EQ(0, bar.SendMessage(WM_GETTEXTLENGTH, 0, 0));
    std::memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(0, bar.SendMessage(WM_GETTEXT, 16, (LPARAM)buf));
    EXPECT_EQ('\0', buf[0]);
}

TEST_F(EditorStatusBar, SameTextIsSentOnce)
{
    CCountingStatusBar& bar = m_frame.m_wndStatusBar;
    // Queued messages are dispatched first so nothing pending changes the counter after n0 is
    // taken.
    Pump();
    int n0 = bar.m_nSetText;
    ASSERT_TRUE(bar.SetPaneText(1, "Ln 12 Col 5"));
    EXPECT_EQ(n0 + 1, bar.m_nSetText);
    EXPECT_EQ("Ln 12 Col 5", ControlText(bar, 1));

    // The same text again: nothing sent, nothing to repaint.
    bar.ValidateRect(NULL);
    ASSERT_TRUE(bar.SetPaneText(1, "Ln 12 Col 5"));
    EXPECT_EQ(n0 + 1, bar.m_nSetText);
    RECT rcUpdate;
    EXPECT_FALSE(::GetUpdateRect(bar.m_hWnd, &rcUpdate, FALSE));

    // A new text without update waits for the next paint.
    ASSERT_TRUE(bar.SetPaneText(1, "Ln 13 Col 1", FALSE));
    EXPECT_EQ(n0 + 1, bar.m_nSetText);
    // UpdateAllPanes sends the pending text once; a second call finds nothing pending and sends
    // nothing.
    bar.UpdateAllPanes(FALSE, TRUE);
    EXPECT_EQ(n0 + 2, bar.m_nSetText);
    EXPECT_EQ("Ln 13 Col 1", ControlText(bar, 1));
    bar.UpdateAllPanes(FALSE, TRUE);
    EXPECT_EQ(n0 + 2, bar.m_nSetText) << "nothing pending";

    // Valid indexes are 0 to 6, so 7 and -1 are rejected.
    EXPECT_FALSE(bar.SetPaneText(7, "no such pane"));
    EXPECT_FALSE(bar.SetPaneText(-1, "no such pane"));
}

TEST_F(EditorStatusBar, DisabledPaneShowsNoTextButKeepsIt)
{
    CQXPStatusBar& bar = m_frame.m_wndStatusBar;
    // A disabled pane sends an empty text to the control but keeps its own text, and the pane's
    // GetText, which the themed paint draws, also returns empty.
    bar.SetPaneStyle(2, bar.GetPaneStyle(2) | SBPS_DISABLED);
    EXPECT_EQ("", ControlText(bar, 2));
    EXPECT_STREQ("INS", (LPCSTR)bar.GetPaneText(2));
    EXPECT_STREQ("", (LPCSTR)bar.GetPane(2)->GetText()) << "the themed paint shows nothing either";
    // Clearing the flag sends the kept text back to the control.
    bar.SetPaneStyle(2, bar.GetPaneStyle(2) & ~SBPS_DISABLED);
    EXPECT_EQ("INS", ControlText(bar, 2));
}

TEST_F(EditorStatusBar, IdleUpdateAsksTheFrame)
{
    CQXPStatusBar& bar = m_frame.m_wndStatusBar;
    // The keyboard state is saved and restored at the end so the lock keys of the session and of
    // later tests are left as they were.
    BYTE saved[256], state[256];
    ::GetKeyboardState(saved);
    std::memcpy(state, saved, sizeof(state));

    // The low bit of a toggle key's state byte means the key is on.
    state[VK_CAPITAL] = 1; // Caps Lock on
    ::SetKeyboardState(state);
    m_frame.m_strLineCol = "Ln 3 Col 7";
    // A TRUE wParam asks the bar to run the frame's command-UI updates for every pane now.
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ("CAP", ControlText(bar, 3));
    EXPECT_EQ("Ln 3 Col 7", ControlText(bar, 1));

    state[VK_CAPITAL] = 0;
    ::SetKeyboardState(state);
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    // With Caps Lock off the pane gets an empty text and the disabled style.
    EXPECT_EQ("", ControlText(bar, 3)) << "the indicator shows only while its key is on";
    EXPECT_TRUE(bar.GetPaneStyle(3) & SBPS_DISABLED);
    EXPECT_EQ("INS", ControlText(bar, 2)) << "panes without a handler keep their state";

    // A checked pane pops out.
    m_frame.m_nNumCheck = 1;
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(bar.GetPaneStyle(4) & SBPS_POPOUT);
    // The high word of SB_GETTEXTLENGTH carries the part's drawing type, so the popout bit shows
    // that the control got the style too.
    EXPECT_EQ(SBT_POPOUT, HIWORD(::SendMessageA(bar.m_hWnd, SB_GETTEXTLENGTHA, 4, 0)) & SBT_POPOUT);
    m_frame.m_nNumCheck = 0;
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(bar.GetPaneStyle(4) & SBPS_POPOUT);
    ::SetKeyboardState(saved);
}

TEST_F(EditorStatusBar, PaneTooltipComesFromThePaneUnderThePoint)
{
    CQXPStatusBar& bar = m_frame.m_wndStatusBar;
    // Only pane 2 gets tooltip text; pane 3 is left without one.
    bar.GetPane(2)->SetTooltip("Insert or overwrite");
    CRect rcIns, rcCaps;
    bar.GetItemRect(2, &rcIns);
    bar.GetItemRect(3, &rcCaps);

    TOOLINFOA ti;
    std::memset(&ti, 0, sizeof(ti));
    ti.cbSize = sizeof(ti);
    // A hit on a pane with tooltip text returns its command id and fills the text and the pane's
    // rectangle.
    EXPECT_EQ((INT_PTR)ID_SB_INS, bar.OnToolHitTest(rcIns.CenterPoint(), &ti));
    ASSERT_NE(nullptr, ti.lpszText);
    EXPECT_STREQ("Insert or overwrite", ti.lpszText);
    EXPECT_EQ(rcIns, CRect(ti.rect));
    // The caller owns the returned text and releases it with free.
    free(ti.lpszText);
    std::memset(&ti, 0, sizeof(ti));
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(-1, bar.OnToolHitTest(rcCaps.CenterPoint(), &ti)) << "a pane without tooltip text";
}

TEST(StatusBarWidths, TwoStretchingPanesShareTheSpareWidth)
{
    // A static popup window has no sizing border, so the bar created on it gets no grip.
    HWND hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 100, NULL, NULL, NULL, NULL);
    ASSERT_TRUE(hParent);
    // A temporary wrapper, so the raw window can act as the bar's parent.
    CWnd* pParent = CWnd::FromHandle(hParent);
    CQXPStatusBar bar;
    ASSERT_TRUE(bar.Create(pParent, kEditorStyle, AFX_IDW_STATUS_BAR));
    EXPECT_FALSE(bar.GetStyle() & SBARS_SIZEGRIP) << "no grip without a sizing border";
    const UINT ids[] = {ID_SB_FIRST, ID_SB_SECOND};
    ASSERT_TRUE(bar.SetIndicators(ids, 2));
    for (int i = 0; i < 2; i++) {
        bar.SetPaneWidth(i, 50);
        bar.SetPaneStyle(i, bar.GetPaneStyle(i) | SBPS_STRETCH);
    }
    int cxBorder, cyBorder, cxSpacing;
    bar.GetBorders(cxBorder, cyBorder, cxSpacing);
    // Inside width W leaves W + spacing - 2 x (50 + spacing + 6) spare: 101.
    int cx = 101 + 2 * (50 + cxSpacing + 6) - cxSpacing;
    bar.MoveWindow(0, 0, cx, 24);
    std::vector<int> edges = Parts(bar);
    ASSERT_EQ(2u, edges.size());
    // 101 spare pixels split as 50 and 51, the first pane taking the rounded-down half: its part
    // is 56 + 50 wide.
    EXPECT_EQ(cxBorder + 56 + 50, edges[0]) << "the first takes the rounded-down half";
    EXPECT_EQ(edges[0] + cxSpacing + 56 + 51, edges[1]);

    // One pane without stretch keeps its width; the other takes it all.
    bar.SetPaneStyle(0, bar.GetPaneStyle(0) & ~SBPS_STRETCH);
    edges = Parts(bar);
    ASSERT_EQ(2u, edges.size());
    // Without stretch the first part keeps its 56, and the second takes all 101 spare pixels: 56 +
    // 101 = 157.
    EXPECT_EQ(cxBorder + 56, edges[0]);
    EXPECT_EQ(edges[0] + cxSpacing + 56 + 101, edges[1]);

    // An indicator without a string ends the list and reports it.
    const UINT bad[] = {ID_SB_FIRST, ID_SB_NOSTRING, ID_SB_SECOND};
    // SetIndicators stops at the indicator without a string and returns FALSE, keeping only the
    // panes before it.
    EXPECT_FALSE(bar.SetIndicators(bad, 3));
    EXPECT_EQ(1, bar.GetPaneCount());
    // The bar is destroyed before its parent, which was created with the raw API and is destroyed
    // the same way.
    bar.DestroyWindow();
    ::DestroyWindow(hParent);
}

TEST_F(EditorStatusBar, ButtonPaneClickSendsItsCommand)
{
    CQXPStatusBar& bar = m_frame.m_wndStatusBar;
    const UINT ids[] = {0, ID_SB_BUTTON, ID_SB_INS};
    ASSERT_TRUE(bar.SetIndicators(ids, 3));
    CQXPStatusBarPane* pPane = bar.GetPane(1);
    // Makes pane 1 react as a button to the mouse.
    pPane->SetButton();
    CRect rc;
    bar.GetItemRect(1, &rc);
    ASSERT_FALSE(rc.IsRectEmpty());
    LPARAM inside = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);

    // Moving over the pane makes it the bar's hot pane and marks it as current.
    bar.SendMessage(WM_MOUSEMOVE, 0, inside);
    EXPECT_EQ(pPane, bar.m_pHotPane);
    EXPECT_TRUE(pPane->IsCurrent());
    // The move and release are posted before the press is sent: by the time the send returns the
    // command is already recorded and the pane released, so the press handling takes these queued
    // messages itself.
    bar.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, inside);
    bar.PostMessage(WM_LBUTTONUP, 0, inside);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, inside);
    ASSERT_EQ(1u, m_frame.m_commands.size());
    EXPECT_EQ((UINT)ID_SB_BUTTON, m_frame.m_commands[0]);
    EXPECT_FALSE(pPane->IsPressed());

    // Released outside the pane: no click. A disabled pane does not react.
    LPARAM outside = MAKELPARAM(rc.right + 40, rc.CenterPoint().y);
    // A release queued outside the pane ends the press without a command.
    bar.PostMessage(WM_LBUTTONUP, 0, outside);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, inside);
    EXPECT_EQ(1u, m_frame.m_commands.size());
    bar.SetPaneStyle(1, bar.GetPaneStyle(1) | SBPS_DISABLED);
    // WM_MOUSELEAVE clears the hot pane; a move over the now disabled pane leaves it cleared.
    bar.SendMessage(WM_MOUSELEAVE, 0, 0);
    bar.SendMessage(WM_MOUSEMOVE, 0, inside);
    EXPECT_EQ(nullptr, bar.m_pHotPane);
    // Dispatches any messages the mouse handling left in the queue before TearDown.
    Pump();
}

// ---------------------------------------------------------------------------
// Pictures of the bar in each theme.

bool SavePng(const std::string& path, int cx, int cy, const std::vector<BYTE>& rgb)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)cx;
    image.height = (png_uint_32)cy;
    image.format = PNG_FORMAT_RGB;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    int ok = png_image_write_to_stdio(&image, f, 0, rgb.data(), cx * 3, NULL);
    fclose(f);
    return ok != 0;
}

// The bar drawn into a bitmap through WM_PRINTCLIENT, as RGB rows.
std::vector<BYTE> RenderBar(CQXPStatusBar& bar, int& cx, int& cy)
{
    CRect rc;
    bar.GetClientRect(&rc);
    cx = rc.Width();
    cy = rc.Height();
    BITMAPINFO bmi;
    std::memset(&bmi, 0, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    // A negative height makes the DIB top-down, so row 0 of the bits is the bar's top row,
    // matching the screen capture.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = NULL;
    HDC hdcScreen = ::GetDC(NULL);
    HBITMAP hbm = ::CreateDIBSection(hdcScreen, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    ::ReleaseDC(NULL, hdcScreen);
    HGDIOBJ old = ::SelectObject(hdc, hbm);
    bar.SendMessage(WM_PRINTCLIENT, (WPARAM)hdc, PRF_CLIENT);
    ::GdiFlush();
    std::vector<BYTE> rgb((size_t)cx * cy * 3);
    const BYTE* src = static_cast<const BYTE*>(pBits);
    // Each 32-bit DIB pixel is stored as blue, green, red, unused; the loop reorders it into red,
    // green, blue.
    for (size_t i = 0; i < (size_t)cx * cy; i++) {
        rgb[i * 3 + 0] = src[i * 4 + 2];
        rgb[i * 3 + 1] = src[i * 4 + 1];
        rgb[i * 3 + 2] = src[i * 4 + 0];
    }
    ::SelectObject(hdc, old);
    ::DeleteDC(hdc);
    ::DeleteObject(hbm);
    return rgb;
}

// What the screen shows of the bar now.
std::vector<BYTE> ScreenOfBar(CQXPStatusBar& bar, int cx, int cy)
{
    CRect rc;
    bar.GetClientRect(&rc);
    bar.ClientToScreen(&rc);
    BITMAPINFO bmi;
    std::memset(&bmi, 0, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = NULL;
    HDC hdcScreen = ::GetDC(NULL);
    HBITMAP hbm = ::CreateDIBSection(hdcScreen, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    HGDIOBJ old = ::SelectObject(hdc, hbm);
    ::BitBlt(hdc, 0, 0, cx, cy, hdcScreen, rc.left, rc.top, SRCCOPY);
    ::ReleaseDC(NULL, hdcScreen);
    ::GdiFlush();
    std::vector<BYTE> rgb((size_t)cx * cy * 3);
    const BYTE* src = static_cast<const BYTE*>(pBits);
    for (size_t i = 0; i < (size_t)cx * cy; i++) {
        rgb[i * 3 + 0] = src[i * 4 + 2];
        rgb[i * 3 + 1] = src[i * 4 + 1];
        rgb[i * 3 + 2] = src[i * 4 + 0];
    }
    ::SelectObject(hdc, old);
    ::DeleteDC(hdc);
    ::DeleteObject(hbm);
    return rgb;
}

// The bar as the screen shows it (its own WM_PAINT and its children).
std::vector<BYTE> CaptureBar(CQXPStatusBar& bar, int cx, int cy)
{
    ::RedrawWindow(bar.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    qmtest::WaitForStillWindow(bar.m_hWnd);
    return ScreenOfBar(bar, cx, cy);
}

size_t ColoursIn(const std::vector<BYTE>& rgb, int cx, const CRect& rc)
{
    std::set<DWORD> colours;
    for (int y = rc.top; y < rc.bottom; y++) {
        for (int x = rc.left; x < rc.right; x++) {
            size_t i = ((size_t)y * cx + x) * 3;
            // A count of 2 or more means something was drawn over the fill, such as text.
            colours.insert(RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
        }
    }
    return colours.size();
}

TEST_F(EditorStatusBar, PictureInEveryTheme)
{
    CQXPStatusBar& bar = m_frame.m_wndStatusBar;
    m_frame.SetMessageText("Ready");
    bar.SetPaneText(1, "Ln 12 Col 5");
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(0x50000001, CRect(0, 0, 0, 0), &bar, 1));
    bar.SetPaneControl(&progress, ID_SB_PROGRESS);
    progress.SetRange(0, 100);
    progress.SetPos(40);

    std::string folder = QM_BIN_DIR "/../statusbar-pictures";
    ::CreateDirectoryA(folder.c_str(), NULL);
    std::vector<std::vector<BYTE>> pictures;
    // Each of five command values is turned into a theme by ThemeIdFromCommand and installed as
    // the global paint manager before the bar is printed.
    for (int nTheme = 720; nTheme <= 724; nTheme++) {
        SetGlobalPaintManager(ThemeIdFromCommand((UINT)nTheme));
        m_frame.RecalcLayout();
        int cx = 0, cy = 0;
        std::vector<BYTE> rgb = RenderBar(bar, cx, cy);
        ASSERT_GT(cx, 0);
        ASSERT_GT(cy, 0);
        // The bar reports through QXP_WM_GETTHEMEVALUE the theme it paints with.
        EXPECT_EQ(ThemeIdFromCommand((UINT)nTheme), (int)bar.SendMessage(QXP_WM_GETTHEMEVALUE, 0, 0));
        // The texts are drawn: their panes hold more than a flat fill.
        CRect rcMessage, rcIns;
        bar.GetItemRect(0, &rcMessage);
        bar.GetItemRect(2, &rcIns);
        EXPECT_GE(ColoursIn(rgb, cx, rcMessage), 2u) << nTheme << Str(rcMessage) << cx << "x" << cy;
        EXPECT_GE(ColoursIn(rgb, cx, rcIns), 2u) << nTheme << Str(rcIns);
        char name[64];
        snprintf(name, sizeof(name), "/statusbar-%d.png", nTheme);
        // The pictures are written next to the build output for inspection; a failed write fails
        // the test.
        EXPECT_TRUE(SavePng(folder + name, cx, cy, rgb)) << folder + name;
        pictures.push_back(rgb);

        // On screen the bar paints the same, its progress bar on top.
        std::vector<BYTE> screen = CaptureBar(bar, cx, cy);
        snprintf(name, sizeof(name), "/statusbar-%d-screen.png", nTheme);
        EXPECT_TRUE(SavePng(folder + name, cx, cy, screen)) << folder + name;
        CRect rcProgress;
        bar.GetItemRect(6, &rcProgress);
        int nDiffer = 0;
        for (int y = 0; y < cy; y++) {
            for (int x = 0; x < cx; x++) {
                // The progress pane is skipped because WM_PRINTCLIENT paints only the bar's client
                // area, not the progress control that covers the pane on screen.
                if (rcProgress.PtInRect(CPoint(x, y)))
                    continue;
                size_t i = ((size_t)y * cx + x) * 3;
                if (std::memcmp(&rgb[i], &screen[i], 3) != 0)
                    nDiffer++;
            }
        }
        EXPECT_EQ(0, nDiffer) << "pixels differ between the screen and the printed bar, theme " << nTheme;
    }
    // At least two of the five pictures must differ, so the themes do not all paint alike.
    std::set<std::vector<BYTE>> distinct(pictures.begin(), pictures.end());
    EXPECT_GE(distinct.size(), 2u) << "the themes paint the bar differently";

    // Without the paint manager the common control paints the same texts.
    bar.SetDrawThemed(FALSE);
    int cx = 0, cy = 0;
    // Called only to obtain cx and cy for the screen capture; its picture is discarded.
    RenderBar(bar, cx, cy);
    std::vector<BYTE> plain = CaptureBar(bar, cx, cy);
    EXPECT_TRUE(SavePng(folder + "/statusbar-plain-screen.png", cx, cy, plain));
    CRect rcIns;
    bar.GetItemRect(2, &rcIns);
    EXPECT_GE(ColoursIn(plain, cx, rcIns), 2u);
    EXPECT_EQ(0, (int)bar.SendMessage(QXP_WM_GETTHEMEVALUE, 0, 0));
    // Themed drawing, the progress control and the global paint manager are put back or released
    // so later tests start from the fixture's state.
    bar.SetDrawThemed(TRUE);
    progress.DestroyWindow();
    ReleaseGlobalPaintManager();
}

// A new pane text reaches the screen with the bar's next paint, drawn whole:
// the control's own paint inside SB_SETTEXT (Wine paints there) is left to
// the bar's full paint that follows.
TEST_F(EditorStatusBar, ANewTextReachesTheScreenWithTheNextPaint)
{
    CQXPStatusBar& bar = m_frame.m_wndStatusBar;
    m_frame.SetMessageText("Ready");
    bar.SetPaneText(1, "Ln 1 Col 1");
    ::UpdateWindow(m_frame.m_hWnd);
    Pump();
    int cx = 0, cy = 0;
    std::vector<BYTE> before = RenderBar(bar, cx, cy);
    ASSERT_GT(cx, 0);
    ASSERT_GT(cy, 0);
    // The printed and the on-screen bar must already agree before any text changes.
    ASSERT_EQ(before, CaptureBar(bar, cx, cy));
    const char* texts[] = {"Ln 12 Col 5", "Ln 9999 Col 120", "Ln 1 Col 1"};
    for (const char* text : texts) {
        bar.SetPaneText(1, text);
        ::UpdateWindow(bar.m_hWnd);
        ::GdiFlush();
        RECT rcUpdate;
        // After one UpdateWindow no invalid region remains, so the control's own paint during the
        // text change was followed by a full paint of the bar.
        EXPECT_FALSE(::GetUpdateRect(bar.m_hWnd, &rcUpdate, FALSE)) << text << ": nothing left to paint";
        std::vector<BYTE> printed = RenderBar(bar, cx, cy);
        EXPECT_EQ(printed, ScreenOfBar(bar, cx, cy)) << text << ": the screen shows the whole bar with the new text";
        CRect rcPane;
        bar.GetItemRect(1, &rcPane);
        EXPECT_GE(ColoursIn(printed, cx, rcPane), 2u) << text;
    }
    // The last text equals the first, so the screen must match the first picture pixel for pixel.
    EXPECT_EQ(before, ScreenOfBar(bar, cx, cy)) << "back to the first text";
}

// A status bar of a frame's command bars paints with their paint manager;
// without one, with the global one.
TEST_F(EditorStatusBar, TheCommandBarsPaintManagerPaintsTheBar)
{
    CQXPStatusBar& bar = m_frame.m_wndStatusBar;
    // The global paint manager is the fallback that the bar uses when it has no command bars.
    SetGlobalPaintManager(qxpThemeWindows2000);
    CQXPCommandBars* pBars = CQXPCommandBars::CreateCommandBars(&m_frame);
    ASSERT_NE(nullptr, pBars);
    bar.SetCommandBars(pBars);
    EXPECT_EQ(qxpThemeWindows2000, (int)bar.SendMessage(QXP_WM_GETTHEMEVALUE, 0, 0));
    // Replacing the command bars' paint manager changes the theme the bar reports without
    // re-attaching it.
    pBars->SetPaintManager(CreateThemePainter(qxpThemeOffice2003));
    EXPECT_EQ(qxpThemeOffice2003, (int)bar.SendMessage(QXP_WM_GETTHEMEVALUE, 0, 0));
    // Detaching the command bars returns the bar to the global paint manager.
    bar.SetCommandBars(NULL);
    EXPECT_EQ(qxpThemeWindows2000, (int)bar.SendMessage(QXP_WM_GETTHEMEVALUE, 0, 0));
    // Drops the reference that CreateCommandBars returned.
    pBars->InternalRelease();
    ReleaseGlobalPaintManager();
}

} // namespace
