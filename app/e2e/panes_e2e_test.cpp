// End to end: the docking panes of the real Qmate.exe on a fresh key and
// folder, driven with the real mouse and keys. The Function List floats when
// its caption is double-clicked, comes back floating at the same place after
// a restart, docks again by a double click on its frame's caption, and docks
// at the left edge of the layout when its caption is dropped on the left
// edge guide. The explorers hidden with their pin come back exactly where
// they were docked (by the pin of their slid-out caption, by a double click
// on it, after a restart). Alt+minus opens a pane's Move popup, Alt+F6 walks
// through the panes. The auto-hidden results of Find in Files stay slid out
// while its dialog is open. A saved layout with a pane of a foreign or
// repeated id is not applied, and is kept until the user rearranges the
// panes; a pane's damaged stored title or option bits give way to the
// editor's own.
#include "qmate_fixture.h"

#include <qmtest/mouse.h>
#include <qmtest/screenshot.h>

#include <algorithm>
#include <map>

using namespace e2e;

namespace {

enum : int {
    kPaneListExplorer = 59510,
    kPaneFileExplorer = 59585,
    kPaneProjectExplorer = 59586,
    kPaneTemplateExplorer = 59588,
    kPaneToolWindow = 59590,
    kPaneFindInFiles = 59591,
    kPaneFunctionList = 59599
};

// The window of a pane: its control id is the pane's id.
bool IsPaneWindow(HWND h, int id) { return GetDlgCtrlID(h) == id; }

class PanesTest : public QmateTest {
protected:
    // The Function List's list box, and the tabbed container holding it.
    HWND List() const
    {
        for (HWND h : qmtest::DescendantsOfClass(Main(), "ListBox"))
            if (GetDlgCtrlID(h) == kPaneFunctionList)
                return h;
        for (HWND frame : FloatingFrames())
            for (HWND h : qmtest::DescendantsOfClass(frame, "ListBox"))
                if (GetDlgCtrlID(h) == kPaneFunctionList)
                    return h;
        return nullptr;
    }
    HWND Container() const
    {
        for (HWND h = List(); h; h = GetParent(h))
            if (qmtest::WindowClassOf(h) == "QXPDockingPaneTabbedContainer")
                return h;
        return nullptr;
    }
    std::vector<HWND> FloatingFrames() const
    {
        std::vector<HWND> frames;
        for (HWND h : qmtest::TopLevelWindowsOf(m_prog.Pid()))
            if (qmtest::WindowClassOf(h) == "QXPDockingPaneMiniWnd")
                frames.push_back(h);
        return frames;
    }
    // The visible floating frame that holds the Function List, if any.
    HWND ListFrame() const
    {
        HWND container = Container();
        HWND top = container ? GetAncestor(container, GA_ROOT) : nullptr;
        return top && qmtest::WindowClassOf(top) == "QXPDockingPaneMiniWnd" && IsWindowVisible(top) ? top : nullptr;
    }
    static RECT RectOf(HWND h)
    {
        RECT rc = {0, 0, 0, 0};
        GetWindowRect(h, &rc);
        return rc;
    }
    // A point on the container's own caption.
    POINT CaptionPoint() const
    {
        RECT rc = RectOf(Container());
        return POINT{rc.left + 30, rc.top + 6};
    }
    // A point on a frame's caption, found by asking the frame.
    static POINT FrameCaption(HWND frame)
    {
        RECT rc = RectOf(frame);
        for (int y = rc.top; y < rc.top + 40; ++y) {
            DWORD_PTR hit = 0;
            SendMessageTimeoutA(frame, WM_NCHITTEST, 0, MAKELPARAM(rc.left + 40, y), SMTO_ABORTIFHUNG, 5000, &hit);
            if (hit == HTCAPTION)
                return POINT{rc.left + 40, y + 3};
        }
        return POINT{rc.left + 40, rc.top + 8};
    }
    // The frame shows on top of the program's windows where its caption is.
    bool FrameUnderItsCaption(HWND frame) const
    {
        return qmtest::WaitUntil([&] { return WindowFromPoint(FrameCaption(frame)) == frame; }, 10000);
    }
    // The Function List docked in the main frame, its caption laid out
    // under the pointer's point.
    bool DockedAndLaidOut() const
    {
        return qmtest::WaitUntil(
            [&] {
                HWND c = Container();
                return c && GetAncestor(c, GA_ROOT) == Main() && WindowFromPoint(CaptionPoint()) == c;
            },
            10000);
    }
    // Starts with no stored layout, floats the Function List and closes:
    // the saved layout holds it floating. The registry path of its section
    // there (empty, with a failure added, unless exactly one holds it).
    std::string SaveTheListFloatingAndFindItsSection()
    {
        const std::string layouts = std::string(QM_REGKEY_APP) + "\\DockingPaneLayouts";
        qmtest::DeleteRegistryTree(HKEY_CURRENT_USER, layouts.c_str());
        if (Start() == nullptr || !DockedAndLaidOut()) {
            ADD_FAILURE() << "the Function List is not docked at the start";
            return std::string();
        }
        qmtest::DoubleClickAt(CaptionPoint());
        const bool bFloated = qmtest::WaitUntil([&] { return ListFrame() != nullptr; }, 10000);
        if (!Close() || !bFloated) {
            ADD_FAILURE() << (bFloated ? "the program did not close" : "the pane did not float");
            return std::string();
        }
        std::vector<std::string> found;
        for (int i = 1; i <= 64; ++i) {
            std::string section = layouts + "\\NormalLayout\\Pane-" + std::to_string(i);
            DWORD type = 0;
            std::vector<BYTE> data;
            if (qmtest::ReadRegistryValue(HKEY_CURRENT_USER, section, "ID", type, data) && type == REG_DWORD &&
                data.size() == 4 && *reinterpret_cast<const DWORD*>(data.data()) == (DWORD)kPaneFunctionList)
                found.push_back(section);
        }
        if (found.size() != 1) {
            ADD_FAILURE() << "the saved layout holds " << found.size() << " sections of the Function List";
            return std::string();
        }
        return found[0];
    }
    // The tabbed container (docked, floating or slid out) that holds a
    // pane's window; null when none does.
    HWND ContainerOfPane(int id) const
    {
        std::vector<HWND> roots = {Main()};
        for (HWND f : FloatingFrames())
            roots.push_back(f);
        for (HWND root : roots)
            for (HWND c : qmtest::DescendantsOfClass(root, "QXPDockingPaneTabbedContainer"))
                for (HWND h : qmtest::DescendantsOfClass(c, ""))
                    if (IsPaneWindow(h, id) && GetParent(h) == c)
                        return c;
        return nullptr;
    }
    // The container of the four explorers.
    HWND Explorers() const { return ContainerOfPane(kPaneFileExplorer); }
    // The visible containers docked in the main frame (none inside a
    // slide-out), in the main window's client coordinates, sorted.
    std::vector<RECT> DockedPlaces() const
    {
        std::vector<RECT> places;
        for (HWND c : qmtest::DescendantsOfClass(Main(), "QXPDockingPaneTabbedContainer", true)) {
            if (GetParent(c) != Main())
                continue;
            RECT rc = RectOf(c);
            MapWindowPoints(HWND_DESKTOP, Main(), reinterpret_cast<POINT*>(&rc), 2);
            places.push_back(rc);
        }
        std::sort(places.begin(), places.end(), [](const RECT& a, const RECT& b) {
            return a.left != b.left ? a.left < b.left : a.top < b.top;
        });
        return places;
    }
    static bool SamePlaces(const std::vector<RECT>& a, const std::vector<RECT>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!EqualRect(&a[i], &b[i]))
                return false;
        return true;
    }
    static std::string Describe(const std::vector<RECT>& places)
    {
        std::string s;
        for (const RECT& r : places)
            s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                 std::to_string(r.bottom) + ") ";
        return s;
    }
    // The visible slide-out window and the visible auto-hide strip on the
    // left side.
    HWND SlideOut() const { return qmtest::FirstDescendantOfClass(Main(), "QXPDockingPaneAutoHideWnd", true); }
    HWND LeftStrip() const
    {
        RECT client = RectOf(qmtest::FirstDescendantOfClass(Main(), "MDIClient"));
        for (HWND h : qmtest::DescendantsOfClass(Main(), "QXPDockingPaneAutoHidePanel", true)) {
            RECT rc = RectOf(h);
            if (rc.right <= client.left && rc.bottom - rc.top > rc.right - rc.left)
                return h;
        }
        return nullptr;
    }
    // What the screen shows in a rectangle once it stays the same for a
    // moment (the program may still be painting).
    static qmtest::Picture SteadyPicture(const RECT& rc)
    {
        qmtest::Picture last = qmtest::CaptureScreenRect(rc);
        qmtest::WaitUntil(
            [&] {
                qmtest::Picture now = qmtest::CaptureScreenRect(rc);
                const bool same = now.rgb == last.rgb;
                last = now;
                return same;
            },
            5000, 100);
        return last;
    }
    // The caption buttons of a container as the user finds them: the pointer
    // put on the caption from its right end lights each button up in turn;
    // the rectangle of what changes is the button (screen coordinates), the
    // rightmost first. Up to nCount buttons.
    std::vector<RECT> CaptionButtons(HWND container, size_t nCount) const
    {
        RECT rc = RectOf(container);
        RECT band = {std::max(rc.left, rc.right - 120), rc.top, rc.right, rc.top + 24};
        const int y = rc.top + 9;
        // The pointer away from the caption: nothing lit. (The program may
        // be busy, making a pane's window it shows for the first time.)
        const POINT away = {(rc.left + rc.right) / 2, rc.bottom - 10};
        qmtest::MouseEventAt(away, 0);
        EXPECT_TRUE(qmtest::Answered(container));
        // What waits to be painted (the part of the caption a slide-out
        // has just uncovered) painted now, before the caption at rest is
        // taken.
        RedrawWindow(container, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        qmtest::Picture rest = SteadyPicture(band);
        // The button under a point, or an empty rectangle when nothing
        // lights up there within the time given.
        auto lightAt = [&](int x, DWORD timeoutMs) {
            qmtest::MouseEventAt(POINT{x, y}, 0);
            qmtest::Answered(container);
            RECT lit = {0, 0, 0, 0};
            qmtest::WaitUntil(
                [&] {
                    lit = Changed(rest, qmtest::CaptureScreenRect(band), band);
                    return !IsRectEmpty(&lit);
                },
                timeoutMs, 20);
            const POINT pt = {x, y};
            if (!PtInRect(&lit, pt))
                SetRectEmpty(&lit);
            qmtest::MouseEventAt(away, 0);
            qmtest::WaitUntil(
                [&] {
                    const RECT changed = Changed(rest, qmtest::CaptureScreenRect(band), band);
                    return IsRectEmpty(&changed) != FALSE;
                },
                3000, 20);
            return lit;
        };
        // The buttons stand side by side from the caption's end, a pixel or
        // two apart: a point 5 pixels in from the end, then 5 pixels left of
        // each button found, lies on the next one; elsewhere the pointer
        // runs on in steps of 2.
        std::vector<RECT> buttons;
        int x = band.right - 5;
        int nRepainted = 0;
        while (buttons.size() < nCount && x > band.left + 2) {
            RECT lit = lightAt(x, 3000);
            for (int step = 2; IsRectEmpty(&lit) && step <= 16; step += 2)
                lit = lightAt(x - step, 300);
            if (IsRectEmpty(&lit))
                break;
            // A change wider than two buttons is the caption still being
            // painted (a slow machine), not a button lit: the caption at rest
            // is taken again and the same place tried again.
            if (lit.right - lit.left > 2 * (band.bottom - band.top) && nRepainted++ < 3) {
                rest = SteadyPicture(band);
                continue;
            }
            buttons.push_back(lit);
            x = lit.left - 5;
        }
        return buttons;
    }
    // The bounding rectangle (screen) of the pixels that differ.
    static RECT Changed(const qmtest::Picture& a, const qmtest::Picture& b, const RECT& at)
    {
        RECT box = {0, 0, 0, 0};
        if (a.width != b.width || a.height != b.height)
            return box;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
                if (memcmp(&a.rgb[i], &b.rgb[i], 3) == 0)
                    continue;
                RECT px = {at.left + x, at.top + y, at.left + x + 1, at.top + y + 1};
                UnionRect(&box, &box, &px);
            }
        return box;
    }
    static POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }
    // The pin of a container: the caption's second button from the right
    // (the first is Close).
    POINT PinOf(HWND container) const
    {
        std::vector<RECT> buttons = CaptionButtons(container, 2);
        EXPECT_EQ(2u, buttons.size()) << "the caption's Close and Auto Hide buttons; found " << Describe(buttons)
                                      << " in the caption of " << Describe({RectOf(container)});
        if (buttons.size() != 2)
            qmtest::SaveWindowShot(Main(), QM_BIN_DIR, "panes-caption-buttons-not-found.png");
        return buttons.size() == 2 ? Centre(buttons[1]) : POINT{-1, -1};
    }
    // The explorers hidden: their strip on the left, no docked container.
    bool ExplorersHidden() const
    {
        return qmtest::WaitUntil(
            [&] {
                HWND c = Explorers();
                return LeftStrip() != nullptr && (!c || !IsWindowVisible(c) || GetParent(c) != Main());
            },
            10000);
    }
    // The explorers' group slid out (by a click on the strip's first tab,
    // the selected pane's, which shows its caption) all the way; its
    // container, or null. The group keeps its full size while the window
    // grows from the strip, its far edge ahead of the window's: it is all
    // out once it lies wholly inside the window. (A width that stays the
    // same for a moment is no sign: a busy program's slide pauses between
    // steps.)
    HWND SlideExplorersOut() const
    {
        HWND strip = LeftStrip();
        if (!strip)
            return nullptr;
        RECT rc = RectOf(strip);
        qmtest::ClickAt(POINT{(rc.left + rc.right) / 2, rc.top + 60});
        HWND c = nullptr, window = nullptr;
        const bool out = qmtest::WaitUntil(
            [&] {
                window = SlideOut();
                c = Explorers();
                if (!window || !c || GetParent(c) != window)
                    return false;
                RECT inside;
                const RECT rcWindow = RectOf(window), rcGroup = RectOf(c);
                return IntersectRect(&inside, &rcWindow, &rcGroup) && EqualRect(&inside, &rcGroup);
            },
            10000, 20);
        if (!out)
            return nullptr;
        // The display catches up with the last step (a busy program draws
        // it late, and the screen shows the step before, what lies beside
        // it too, for a while): the window's edge line stands at its inner
        // side from top to bottom.
        const RECT rcWindow = RectOf(window);
        const RECT edge = {rcWindow.right - 1, rcWindow.top, rcWindow.right, rcWindow.bottom};
        EXPECT_TRUE(qmtest::WaitUntil(
            [&] {
                const qmtest::Picture line = qmtest::CaptureScreenRect(edge);
                for (size_t i = 3; i + 2 < line.rgb.size(); i += 3)
                    if (memcmp(&line.rgb[i], &line.rgb[0], 3) != 0)
                        return false;
                return !line.rgb.empty();
            },
            10000, 20))
            << "the slid-out window's edge is not on the display";
        return c;
    }
    // The explorers docked again, in the places given.
    bool DockedIn(const std::vector<RECT>& places) const
    {
        return qmtest::WaitUntil(
            [&] {
                HWND c = Explorers();
                return c && GetParent(c) == Main() && IsWindowVisible(c) && !SlideOut() && SamePlaces(DockedPlaces(), places);
            },
            10000, 100);
    }
    // The pictures on a strip's tabs: runs of rows (or columns) where
    // coloured pixels stand, one per tab with an icon.
    static int IconsOn(HWND strip)
    {
        qmtest::Picture pic = qmtest::CaptureWindow(strip);
        const bool down = pic.height > pic.width;
        const int n = down ? pic.height : pic.width, across = down ? pic.width : pic.height;
        int runs = 0, gap = 99;
        for (int i = 0; i < n; ++i) {
            bool coloured = false;
            for (int j = 0; j < across && !coloured; ++j) {
                const int x = down ? j : i, y = down ? i : j;
                const BYTE* p = &pic.rgb[(static_cast<size_t>(y) * pic.width + x) * 3];
                coloured = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 80;
            }
            if (coloured && gap > 3)
                ++runs;
            gap = coloured ? 0 : gap + 1;
        }
        return runs;
    }
    // Started on the default layout, the explorers hidden by a real click
    // on their pin; the docked places before it in *pBefore.
    void StartAndHideTheExplorers(std::vector<RECT>* pBefore)
    {
        ASSERT_NE(nullptr, Start());
        ASSERT_TRUE(DockedAndLaidOut());
        ASSERT_TRUE(qmtest::BringToForeground(Main()));
        *pBefore = DockedPlaces();
        ASSERT_GE(pBefore->size(), 3u) << Describe(*pBefore);
        HWND explorers = Explorers();
        ASSERT_NE(nullptr, explorers);
        const POINT pin = PinOf(explorers);
        ASSERT_GE(pin.x, 0);
        qmtest::ClickAt(pin);
        ASSERT_TRUE(ExplorersHidden()) << "the pin did not hide the explorers";
    }
    // A real click on the pin of the slid-out explorers: every docked
    // container is back in its place.
    void PinBack(HWND out, const std::vector<RECT>& before)
    {
        const POINT pin = PinOf(out);
        ASSERT_GE(pin.x, 0);
        qmtest::ClickAt(pin);
        EXPECT_TRUE(DockedIn(before)) << "before: " << Describe(before) << "\nafter:  " << Describe(DockedPlaces());
        qmtest::ParkPointer();
        EXPECT_TRUE(qmtest::SaveWindowShot(Main(), QM_BIN_DIR, "panes-explorers-pinned-back.png"));
    }
    // The keyboard focus in the Function List by a real click near its top.
    void ClickIntoTheFunctionList()
    {
        ASSERT_TRUE(qmtest::BringToForeground(Main()));
        HWND list = List();
        ASSERT_NE(nullptr, list);
        RECT rcList = RectOf(list);
        qmtest::ClickAt(POINT{(rcList.left + rcList.right) / 2, rcList.top + 10});
        ASSERT_TRUE(qmtest::WaitUntil([&] { return FocusWindow() == list; }, 5000)) << "no focus in the Function List";
    }
    // Started, the keyboard focus in the Function List.
    void StartWithTheFocusInTheFunctionList()
    {
        ASSERT_NE(nullptr, Start());
        ASSERT_TRUE(DockedAndLaidOut());
        // Start-up done (its document window's activation would take the
        // focus back from a click that came before it).
        EXPECT_TRUE(m_prog.WaitForInputIdle());
        ASSERT_NO_FATAL_FAILURE(ClickIntoTheFunctionList());
    }
    // Started with the focus in the Function List: Alt+minus, Move chosen
    // by the key given, four steps left and Enter float the pane to the left
    // of where it was docked.
    void MoveTheFunctionListWithAltMinus(WORD choose)
    {
        ASSERT_NO_FATAL_FAILURE(StartWithTheFocusInTheFunctionList());
        const RECT container = RectOf(Container());
        qmtest::SendChord({VK_MENU, VK_OEM_MINUS});
        HWND popup = nullptr;
        ASSERT_TRUE(qmtest::WaitUntil([&] { return (popup = m_prog.FindOtherWindow("#32768")) != nullptr; }, 5000))
            << "no popup opened; the focus is on a " << qmtest::WindowClassOf(FocusWindow()) << " of pane "
            << FocusedPane();
        EXPECT_TRUE(qmtest::SaveWindowShot(Main(), QM_BIN_DIR, "panes-move-popup.png"));
        // One row (a system menu has six or more).
        const RECT rcPopup = RectOf(popup);
        EXPECT_LT(rcPopup.bottom - rcPopup.top, 2 * GetSystemMetrics(SM_CYMENU)) << "the popup has one row";
        EXPECT_LE(std::abs(rcPopup.left - container.left), 8) << "the popup opens at the caption";
        EXPECT_LE(std::abs(rcPopup.top - container.top), 8) << "the popup opens at the caption";
        qmtest::SendChord({choose});
        ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindowVisible(popup); }, 5000));
        // The move puts the pointer on the caption's middle, 15 pixels down;
        // each arrow takes it 10 pixels on.
        POINT at = {(container.left + container.right) / 2, container.top + 15};
        auto pointerAt = [&] {
            POINT pt;
            return GetCursorPos(&pt) && pt.x == at.x && pt.y == at.y;
        };
        ASSERT_TRUE(qmtest::WaitUntil(pointerAt, 5000)) << "the move did not start";
        for (int i = 0; i < 4; ++i) {
            qmtest::SendChord({VK_LEFT});
            at.x -= 10;
            ASSERT_TRUE(qmtest::WaitUntil(pointerAt, 5000)) << "step " << i << " did not move the pane";
        }
        qmtest::SendChord({VK_RETURN});
        ASSERT_TRUE(qmtest::WaitUntil([&] { return ListFrame() != nullptr; }, 10000)) << "the pane did not move";
        EXPECT_LT(RectOf(ListFrame()).left, container.left);
        ASSERT_TRUE(Close());
    }
    // The window that has the program's keyboard focus.
    HWND FocusWindow() const
    {
        GUITHREADINFO gti = {};
        gti.cbSize = sizeof(gti);
        DWORD tid = GetWindowThreadProcessId(Main(), nullptr);
        return GetGUIThreadInfo(tid, &gti) ? gti.hwndFocus : nullptr;
    }
    // The pane whose window holds the focus (0: none).
    int FocusedPane() const
    {
        for (HWND h = FocusWindow(); h; h = GetParent(h))
            for (int id : {kPaneListExplorer, kPaneFileExplorer, kPaneProjectExplorer, kPaneTemplateExplorer,
                           kPaneToolWindow, kPaneFindInFiles, kPaneFunctionList})
                if (IsPaneWindow(h, id))
                    return id;
        return 0;
    }
    // The docking area: the documents' client and the docked panes together.
    RECT DockingArea() const
    {
        RECT area = RectOf(qmtest::FirstDescendantOfClass(Main(), "MDIClient"));
        for (const char* cls : {"QXPDockingPaneTabbedContainer", "QXPDockingPaneSplitter"})
            for (HWND h : qmtest::DescendantsOfClass(Main(), cls, true))
                if (GetAncestor(h, GA_ROOT) == Main()) {
                    RECT rc = RectOf(h);
                    UnionRect(&area, &area, &rc);
                }
        return area;
    }
};

TEST_F(PanesTest, TheFunctionListFloatsComesBackAfterARestartAndDocksAgain)
{
    ASSERT_NE(nullptr, Start());
    ASSERT_TRUE(DockedAndLaidOut());
    EXPECT_EQ(nullptr, ListFrame());
    qmtest::DoubleClickAt(CaptionPoint());
    ASSERT_TRUE(qmtest::WaitUntil([&] { return ListFrame() != nullptr; }, 10000)) << "the pane did not float";
    HWND frame = ListFrame();
    EXPECT_EQ("Function List", qmtest::WindowTextOf(frame));
    RECT before = RectOf(frame);
    // A double click on the frame's caption docks it; on the container's
    // caption it floats again, in the same place.
    ASSERT_TRUE(FrameUnderItsCaption(frame));
    qmtest::DoubleClickAt(FrameCaption(frame));
    ASSERT_TRUE(DockedAndLaidOut()) << "the pane did not dock again";
    qmtest::DoubleClickAt(CaptionPoint());
    ASSERT_TRUE(qmtest::WaitUntil([&] { return ListFrame() != nullptr; }, 10000)) << "the pane did not float again";
    EXPECT_EQ(before.left, RectOf(ListFrame()).left);
    ASSERT_TRUE(Close());

    ASSERT_NE(nullptr, Start());
    ASSERT_TRUE(qmtest::WaitUntil([&] { return ListFrame() != nullptr; }, 20000)) << "not floating after a restart";
    frame = ListFrame();
    RECT after = RectOf(frame);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    EXPECT_EQ(before.right, after.right);
    EXPECT_EQ(before.bottom, after.bottom);

    ASSERT_TRUE(FrameUnderItsCaption(frame));
    qmtest::DoubleClickAt(FrameCaption(frame));
    ASSERT_TRUE(DockedAndLaidOut()) << "the pane did not dock again";
    EXPECT_FALSE(IsWindowVisible(frame));
    ASSERT_TRUE(Close());
}

// The saved layout of a floating Function List, its pane given an id the
// editor has no pane of, or the id of another pane: the layout is not
// applied, the panes come in the editor's own arrangement (before, the
// damaged pane floated empty and the Function List, now without a place
// in the layout, was missing; a second File Explorer stood empty in the
// bottom group).
TEST_F(PanesTest, ASavedLayoutWithAPaneOfAForeignOrRepeatedIdIsNotApplied)
{
    struct Case {
        const char* what;
        DWORD id;
    };
    const Case cases[] = {
        {"an id the editor has no pane of", 12345},
        {"the File Explorer's id", kPaneFileExplorer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The Function List's section of the saved layout takes the id.
        const std::string section = SaveTheListFloatingAndFindItsSection();
        ASSERT_FALSE(section.empty());
        ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, section, "ID", c.id));

        ASSERT_NE(nullptr, Start());
        EXPECT_TRUE(DockedAndLaidOut()) << "the Function List is not in its own docked place";
        EXPECT_EQ(nullptr, ListFrame());
        for (HWND frame : FloatingFrames())
            EXPECT_FALSE(IsWindowVisible(frame)) << "a floating frame shows: " << qmtest::WindowTextOf(frame);
        ASSERT_TRUE(Close());
    }
}

// The saved layout of a floating Function List, its pane's width damaged:
// the layout is not applied and the panes come in the editor's own
// arrangement. A close that finds the panes as the editor arranged them
// keeps the stored layout (before, it wrote that arrangement over it, and
// the user's layout, or one of another build, was gone for good); a close
// after the user rearranged them stores the new arrangement.
TEST_F(PanesTest, ARefusedStoredLayoutIsKeptUntilThePanesAreRearranged)
{
    const std::string section = SaveTheListFloatingAndFindItsSection();
    ASSERT_FALSE(section.empty());
    const DWORD damaged = static_cast<DWORD>(-5);
    ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, section, "DockingCX", damaged));
    auto storedWidth = [&] {
        DWORD type = 0;
        std::vector<BYTE> data;
        if (!qmtest::ReadRegistryValue(HKEY_CURRENT_USER, section, "DockingCX", type, data) || type != REG_DWORD ||
            data.size() != 4)
            return static_cast<DWORD>(0);
        return *reinterpret_cast<const DWORD*>(data.data());
    };

    ASSERT_NE(nullptr, Start());
    EXPECT_TRUE(DockedAndLaidOut()) << "the Function List is not in its own docked place";
    EXPECT_EQ(nullptr, ListFrame());
    ASSERT_TRUE(Close());
    EXPECT_EQ(damaged, storedWidth()) << "the stored layout was written over";

    ASSERT_NE(nullptr, Start());
    ASSERT_TRUE(DockedAndLaidOut());
    qmtest::DoubleClickAt(CaptionPoint());
    ASSERT_TRUE(qmtest::WaitUntil([&] { return ListFrame() != nullptr; }, 10000)) << "the pane did not float";
    ASSERT_TRUE(Close());
    ASSERT_NE(nullptr, Start());
    EXPECT_TRUE(qmtest::WaitUntil([&] { return ListFrame() != nullptr; }, 20000))
        << "the arrangement the user made was not stored";
    ASSERT_TRUE(Close());
}

// The saved layout of a floating Function List, its stored title damaged:
// the pane keeps the editor's own title, its frame's caption says
// "Function List" (before, the caption was empty).
TEST_F(PanesTest, APaneWhoseStoredTitleIsDamagedKeepsItsOwnTitle)
{
    struct Case {
        const char* what;
        DWORD type;
        std::string bytes;
    };
    const DWORD five = 5;
    const Case cases[] = {
        {"a number", REG_DWORD, std::string(reinterpret_cast<const char*>(&five), sizeof(five))},
        {"an empty text", REG_SZ, std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string section = SaveTheListFloatingAndFindItsSection();
        ASSERT_FALSE(section.empty());
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, section.c_str(), 0, KEY_SET_VALUE, &key));
        EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Title", 0, c.type, reinterpret_cast<const BYTE*>(c.bytes.data()),
                                                static_cast<DWORD>(c.bytes.size())));
        RegCloseKey(key);

        ASSERT_NE(nullptr, Start());
        ASSERT_TRUE(qmtest::WaitUntil([&] { return ListFrame() != nullptr; }, 20000)) << "not floating after a restart";
        EXPECT_EQ("Function List", qmtest::WindowTextOf(ListFrame()));
        ASSERT_TRUE(Close());
    }
}

// The saved layout of a floating Function List, its stored option bits
// damaged: the pane takes none of them, a double click on its frame's
// caption docks it (before, the bit that forbids docking kept it floating).
TEST_F(PanesTest, APaneWhoseStoredOptionsAreDamagedDocksByADoubleClick)
{
    struct Case {
        const char* what;
        DWORD options;
    };
    const Case cases[] = {
        {"may not dock", 0x20},
        {"every bit", 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string section = SaveTheListFloatingAndFindItsSection();
        ASSERT_FALSE(section.empty());
        ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, section, "Options", c.options));

        ASSERT_NE(nullptr, Start());
        ASSERT_TRUE(qmtest::WaitUntil([&] { return ListFrame() != nullptr; }, 20000)) << "not floating after a restart";
        HWND frame = ListFrame();
        ASSERT_TRUE(FrameUnderItsCaption(frame));
        qmtest::DoubleClickAt(FrameCaption(frame));
        EXPECT_TRUE(DockedAndLaidOut()) << "the pane did not dock";
        ASSERT_TRUE(Close());
    }
}

TEST_F(PanesTest, ACaptionDroppedOnTheLeftEdgeGuideDocksThere)
{
    ASSERT_NE(nullptr, Start());
    ASSERT_TRUE(DockedAndLaidOut());
    RECT area = DockingArea();
    RECT client = RectOf(qmtest::FirstDescendantOfClass(Main(), "MDIClient"));
    ASSERT_GT(RectOf(Container()).left, client.left) << "the Function List starts on the right";
    // The left edge guide (style 0): 16 pixels in from the layout's left
    // edge, centred on its height.
    POINT guide = {area.left + 16 + 15, (area.top + area.bottom) / 2};
    // The drag starts only while the button is still down when the press is
    // handled (a loaded program may come to it after the release): the
    // moves wait until the press has started it, its site holding the
    // mouse capture.
    bool bPressed = false;
    qmtest::DragFromTo(
        CaptionPoint(), guide,
        [&](DWORD ms) {
            if (bPressed) {
                Sleep(ms);
                return;
            }
            bPressed = true;
            EXPECT_TRUE(qmtest::WaitUntil([&] { return qmtest::CaptureOnThreadOf(Main()) != nullptr; }, 20000))
                << "the press on the caption started no drag";
        },
        20);
    ASSERT_TRUE(qmtest::WaitUntil(
        [&] {
            HWND c = Container();
            return c && GetAncestor(c, GA_ROOT) == Main() && RectOf(c).left <= area.left + 2;
        },
        10000))
        << "the pane did not dock at the left edge";
    RECT docked = RectOf(Container());
    client = RectOf(qmtest::FirstDescendantOfClass(Main(), "MDIClient"));
    EXPECT_LE(docked.right, client.left);
    EXPECT_TRUE(FloatingFrames().empty() || !ListFrame());
    ASSERT_TRUE(Close());
}

// The explorers hidden with their pin, slid out and pinned again: every
// container is back in its place (before, they came back full height with
// the bottom group starting to their right). Their strip shows a tab for each
// of the four explorers at once.
TEST_F(PanesTest, HiddenExplorersComeBackInTheirPlaceByTheirPin)
{
    std::vector<RECT> before;
    ASSERT_NO_FATAL_FAILURE(StartAndHideTheExplorers(&before));
    qmtest::ParkPointer();
    int icons = 0;
    EXPECT_TRUE(qmtest::WaitUntil([&] { return (icons = IconsOn(LeftStrip())) == 4; }, 3000, 100))
        << "the strip shows " << icons << " of the four explorers' tabs";
    ASSERT_TRUE(qmtest::SaveWindowShot(Main(), QM_BIN_DIR, "panes-explorers-hidden.png"));
    HWND out = SlideExplorersOut();
    ASSERT_NE(nullptr, out) << "the explorers did not slide out";
    ASSERT_TRUE(qmtest::SaveWindowShot(Main(), QM_BIN_DIR, "panes-explorers-slid-out.png"));
    PinBack(out, before);
    ASSERT_TRUE(Close());
}

TEST_F(PanesTest, HiddenExplorersComeBackInTheirPlaceByADoubleClickOnTheirCaption)
{
    std::vector<RECT> before;
    ASSERT_NO_FATAL_FAILURE(StartAndHideTheExplorers(&before));
    HWND out = SlideExplorersOut();
    ASSERT_NE(nullptr, out) << "the explorers did not slide out";
    RECT rc = RectOf(out);
    qmtest::DoubleClickAt(POINT{rc.left + 30, rc.top + 9});
    EXPECT_TRUE(DockedIn(before)) << "before: " << Describe(before) << "\nafter:  " << Describe(DockedPlaces());
    ASSERT_TRUE(Close());
}

TEST_F(PanesTest, ExplorersLeftHiddenComeBackInTheirPlaceAfterARestart)
{
    std::vector<RECT> before;
    ASSERT_NO_FATAL_FAILURE(StartAndHideTheExplorers(&before));
    ASSERT_TRUE(Close());

    ASSERT_NE(nullptr, Start());
    ASSERT_TRUE(ExplorersHidden()) << "the explorers are not hidden after a restart";
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    HWND out = SlideExplorersOut();
    ASSERT_NE(nullptr, out) << "the explorers did not slide out";
    PinBack(out, before);
    ASSERT_TRUE(Close());
}

// The results of Find in Files in their auto-hidden pane: the search slides
// the pane out, and it stays out while the dialog, which holds the main
// window, is open (before, it slid back in after six hover checks, before
// the results could be read, and the dialog kept the pointer from bringing
// it back); once the dialog has closed it slides in as usual.
TEST_F(PanesTest, AutoHiddenFindInFilesResultsStayOutWhileTheDialogIsOpen)
{
    const std::string folder = File("fif");
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteFile("fif\\a.txt", "a needle in the hay\r\n");
    ASSERT_NE(nullptr, Start());
    ASSERT_TRUE(DockedAndLaidOut());
    ASSERT_TRUE(qmtest::BringToForeground(Main()));
    // The group of the Tool Window and the results, the results in front.
    HWND bottom = ContainerOfPane(kPaneFindInFiles);
    ASSERT_NE(nullptr, bottom);
    const POINT pin = PinOf(bottom);
    ASSERT_GE(pin.x, 0);
    qmtest::ClickAt(pin);
    ASSERT_TRUE(qmtest::WaitUntil(
        [&] {
            HWND c = ContainerOfPane(kPaneFindInFiles);
            return !c || !IsWindowVisible(c) || GetParent(c) != Main();
        },
        10000))
        << "the pin did not hide the results' group";
    qmtest::ParkPointer();

    PostCommand(9000); // Search > Find in Files
    HWND dlg = WaitDialog("Find in Files", 15000);
    ASSERT_NE(nullptr, dlg);
    SendMessageA(GetDlgItem(dlg, 1018), WM_SETTEXT, 0, (LPARAM) "needle");
    SendMessageA(GetDlgItem(dlg, 1028), WM_SETTEXT, 0, (LPARAM)folder.c_str());
    PostMessageA(GetDlgItem(dlg, 5080), BM_CLICK, 0, 0);
    // The results pane slid out, holding the match.
    auto resultsOut = [&] {
        HWND out = SlideOut();
        if (!out)
            return false;
        for (HWND h : qmtest::DescendantsOfClass(out, "ListBox"))
            if (IsPaneWindow(h, kPaneFindInFiles) && IsWindowVisible(h))
                return SendMessageA(h, LB_GETCOUNT, 0, 0) >= 2;
        return false;
    };
    ASSERT_TRUE(qmtest::WaitUntil(resultsOut, 15000)) << "the results did not slide out";
    // Well past six hover checks of 100 ms and a slide in, the pointer away.
    Sleep(2000);
    EXPECT_TRUE(resultsOut()) << "the results slid back in under the open dialog";
    ASSERT_TRUE(qmtest::SaveWindowShot(Main(), QM_BIN_DIR, "panes-fif-results-out-under-dialog.png"));

    PostMessageA(GetDlgItem(dlg, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(dlg); }, 10000)) << "the dialog did not close";
    EXPECT_TRUE(qmtest::WaitUntil([&] { return SlideOut() == nullptr; }, 10000))
        << "the results did not slide in once the dialog had closed";
    ASSERT_TRUE(Close());
}

// Alt+minus in the Function List opens its Move popup at its caption (one
// row, not the frame's system menu), Move selected; chosen by its mnemonic M
// or by Enter (each on a fresh profile), the arrows and Enter move the pane.
TEST_F(PanesTest, AltMinusOpensTheMovePopupOfThePaneMChoosesMove)
{
    MoveTheFunctionListWithAltMinus('M');
}

TEST_F(PanesTest, AltMinusOpensTheMovePopupOfThePaneEnterChoosesMove)
{
    MoveTheFunctionListWithAltMinus(VK_RETURN);
}

// Alt+F6 walks from the Function List to the two panes after it, Alt+Shift+F6
// comes back; from a document Alt+F6 reaches the first pane.
TEST_F(PanesTest, AltF6WalksThroughThePanes)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTheFocusInTheFunctionList());
    ASSERT_EQ(kPaneFunctionList, FocusedPane());
    qmtest::SendChord({VK_MENU, VK_F6});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return FocusedPane() == kPaneToolWindow; }, 5000))
        << "focus in pane " << FocusedPane();
    qmtest::SendChord({VK_MENU, VK_F6});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return FocusedPane() == kPaneFindInFiles; }, 5000))
        << "focus in pane " << FocusedPane();
    qmtest::SendChord({VK_MENU, VK_SHIFT, VK_F6});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return FocusedPane() == kPaneToolWindow; }, 5000))
        << "focus in pane " << FocusedPane();
    // No menu opened on the way.
    EXPECT_EQ(nullptr, m_prog.FindOtherWindow("#32768"));

    // From a document.
    PostCommand(0xE100); // File > New
    RemoteScintilla ed = EditorHolding("");
    E2E_REQUIRE_EDITOR(ed);
    ASSERT_TRUE(FocusEditor(ed));
    ASSERT_TRUE(qmtest::WaitUntil([&] { return FocusedPane() == 0; }, 5000));
    qmtest::SendChord({VK_MENU, VK_F6});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return FocusedPane() == kPaneProjectExplorer; }, 5000))
        << "focus in pane " << FocusedPane();
    ASSERT_TRUE(CloseDiscarding());
}

// The dark pixels (every channel below 80) of a picture, grouped into
// connected blots; each blot's box, in picture coordinates.
std::vector<RECT> InkBlots(const qmtest::Picture& pic, int xEnd)
{
    const int w = pic.width, h = pic.height;
    std::vector<int> seen(static_cast<size_t>(w) * h, 0);
    auto ink = [&](int x, int y) {
        const BYTE* p = &pic.rgb[(static_cast<size_t>(y) * w + x) * 3];
        return p[0] < 80 && p[1] < 80 && p[2] < 80;
    };
    std::vector<RECT> blots;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < xEnd && x < w; ++x) {
            if (seen[static_cast<size_t>(y) * w + x] || !ink(x, y))
                continue;
            RECT box = {x, y, x + 1, y + 1};
            std::vector<POINT> todo = {POINT{x, y}};
            seen[static_cast<size_t>(y) * w + x] = 1;
            while (!todo.empty()) {
                POINT p = todo.back();
                todo.pop_back();
                RECT px = {p.x, p.y, p.x + 1, p.y + 1};
                UnionRect(&box, &box, &px);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x + dx, ny = p.y + dy;
                        if (nx < 0 || ny < 0 || nx >= xEnd || nx >= w || ny >= h)
                            continue;
                        int& s = seen[static_cast<size_t>(ny) * w + nx];
                        if (!s && ink(nx, ny)) {
                            s = 1;
                            todo.push_back(POINT{nx, ny});
                        }
                    }
            }
            blots.push_back(box);
        }
    return blots;
}

// With document tabs, a document named with 81 letters gets a tab at most
// 220 pixels wide (before, it was as wide as the strip), its caption cut
// with an ellipsis.
TEST_F(PanesTest, ALongDocumentNameGivesATabNoWiderThan220Pixels)
{
    ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, SettingsKey("GenSettings"), "MDITabsActive", 1));
    const std::string name = std::string(77, 'n') + ".txt";
    ASSERT_EQ(81u, name.size());
    const std::string path = WriteFile(name, "long name\r\n");
    ASSERT_TRUE(qmtest::WriteRegistryString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, "1", path));
    ASSERT_NE(nullptr, Start());
    RemoteScintilla ed = EditorHolding("long name\r\n");
    E2E_REQUIRE_EDITOR(ed);
    HWND strip = nullptr;
    ASSERT_TRUE(qmtest::WaitUntil(
        [&] { return (strip = qmtest::FirstDescendantOfClass(Main(), "QXPTabWorkspace", true)) != nullptr; }, 10000))
        << "no document tabs";
    // The focus in a pane: the tab shows no focus rectangle.
    ASSERT_NO_FATAL_FAILURE(ClickIntoTheFunctionList());
    qmtest::ParkPointer();
    ASSERT_TRUE(qmtest::SaveWindowShot(strip, QM_BIN_DIR, "panes-long-document-tab.png"));
    const qmtest::Picture pic = SteadyPicture(RectOf(strip));
    // The caption's ink, left of the strip's buttons at its far end.
    std::vector<RECT> blots = InkBlots(pic, pic.width - 48);
    ASSERT_GE(blots.size(), 4u) << "no caption on the tab";
    std::sort(blots.begin(), blots.end(), [](const RECT& a, const RECT& b) { return a.right < b.right; });
    EXPECT_LE(blots.back().right, 220) << "the caption runs to " << blots.back().right;
    // The letters stand on one line and end in three dots on it.
    std::map<int, int> bottoms; // the letters' bottom line: the most common bottom of tall blots
    for (const RECT& b : blots)
        if (b.bottom - b.top >= 5 && b.right - b.left <= 12)
            ++bottoms[b.bottom];
    ASSERT_FALSE(bottoms.empty()) << "no letters on the tab";
    int baseline = bottoms.begin()->first, lastLetter = -1;
    for (const auto& n : bottoms)
        if (n.second > bottoms[baseline])
            baseline = n.first;
    for (const RECT& b : blots)
        if (b.bottom == baseline && b.bottom - b.top >= 5)
            lastLetter = std::max<int>(lastLetter, b.right);
    std::vector<RECT> dots;
    for (const RECT& b : blots)
        if (b.left >= lastLetter && b.right - b.left <= 3 && b.bottom - b.top <= 3 && std::abs(b.bottom - baseline) <= 1)
            dots.push_back(b);
    std::sort(dots.begin(), dots.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
    bool ellipsis = false;
    for (size_t i = 0; i + 2 < dots.size(); ++i)
        ellipsis = ellipsis || dots[i + 2].right - dots[i].left <= 12;
    EXPECT_TRUE(ellipsis) << "no three dots together after the last letter (" << dots.size() << " small blots)";
    ASSERT_TRUE(Close());
}

} // namespace
