// The options of the running editor: the sheets "Document Properties" and
// "Tidy Properties" opened by their commands, driven from outside with
// window messages and the real mouse and keyboard, and what they leave in
// the registry, the per-user files and the open documents, also after a
// restart. Spell checking of a document with F7.
#include "qmate_fixture.h"

#include <qmtest/mouse.h>
#include <qmtest/screenshot.h>

#include <prsht.h>

#include <functional>
#include <sstream>

namespace {

using e2e::QmateTest;
using qmtest::RemoteScintilla;

enum : UINT {
    kCmdEditorProperties = 38806,
    kCmdTidyProperties = 1302,
    kCmdSpelling = 380,
};
// Messages of the editing component.
enum : UINT {
    SCI_GETTABWIDTH = 2121,
    SCI_GETSELECTIONSTART = 2143,
    SCI_GETSELECTIONEND = 2145,
    SCI_STYLEGETFORE = 2481,
    SCI_GETCARETLINEVISIBLE = 2095,
    SCI_GETCARETLINEBACK = 2097,
};
enum {
    PAGE_GENERAL = 0,
    PAGE_SYNTAX = 2,
    PAGE_MORE = 4,
    PAGE_DICTIONARY = 5
};
// Controls of the pages.
enum {
    IDC_TAB_WIDTH = 3024,
    IDC_SYNTAX_TYPE = 1012,
    IDC_SYNTAX_STYLES = 3019,
    IDC_SYNTAX_FORE = 3020,
    IDC_SYNTAX_SAMPLE = 3030,
    IDC_SHELL_MENU = 1008,
    IDC_DICT_NAME = 1408,
    IDC_SPELL_WORD = 1401,
    IDC_SPELL_SUGGESTIONS = 1402,
    IDC_SPELL_CHANGE = 1406,
    IDC_CARET_COLOUR = 3026,
};
// The "Colors" dialog's custom page and its fields (toolkit resources).
enum {
    COLORS_PAGE_CUSTOM = 1,
    IDC_COLOR_RED = 110,
    IDC_COLOR_GREEN = 111,
    IDC_COLOR_BLUE = 118,
};

const char kShellMenuKey[] = "*\\shellex\\ContextMenuHandlers\\Quillmate";

// The HTML page's property grid in a "Tidy Properties" sheet, driven with
// the real mouse and keyboard from outside: its list of rows, the in-place
// edit over the selected row's value, the tip that shows a cut name and the
// drop-down list of a value's choices.
struct TidyGrid {
    HWND sheet = nullptr, page = nullptr, grid = nullptr, list = nullptr;
    DWORD pid = 0;
    mutable ULONGLONG lastSelect = 0; // when Select last clicked

    bool Open(HWND hSheet, DWORD dwPid)
    {
        sheet = hSheet;
        pid = dwPid;
        page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        grid = qmtest::FirstDescendantOfClass(page, "QXPPropertyGrid");
        list = grid ? qmtest::FirstDescendantOfClass(grid, "ListBox") : nullptr;
        return list && qmtest::BringToForeground(sheet);
    }
    int Rows() const { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }
    int Width() const
    {
        RECT rc;
        GetClientRect(list, &rc);
        return rc.right;
    }
    // A row's rectangle in the list (from the heights of the rows above it
    // down from the top row).
    RECT Row(int row) const
    {
        RECT rc;
        GetClientRect(list, &rc);
        int top = 0;
        for (int i = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); i < row; ++i)
            top += static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0));
        rc.top = top;
        rc.bottom = top + static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(row), 0));
        return rc;
    }
    RECT ScreenRow(int row) const
    {
        RECT rc = Row(row);
        MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    POINT Screen(int x, int y) const
    {
        POINT pt = {x, y};
        ClientToScreen(list, &pt);
        return pt;
    }
    // A point on a row's name, left of the divider however narrow the names
    // column is.
    POINT NameOf(int row) const
    {
        RECT rc = Row(row);
        return Screen(LeastDivider() - 6, (rc.top + rc.bottom) / 2);
    }
    // The in-place edit while it shows.
    HWND Edit() const { return qmtest::FirstDescendantOfClass(list, "Edit", true); }
    // The divider: one pixel left of the in-place edit; -1 without one.
    int Divider() const
    {
        HWND edit = Edit();
        if (!edit)
            return -1;
        RECT rc;
        GetWindowRect(edit, &rc);
        MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&rc), 2);
        return rc.left - 1;
    }
    // The divider as the screen shows it on the selected row while the list
    // has the focus: just right of the name filled with the highlight
    // colour; -1 when no column of the row shows that colour.
    int DividerOnScreen(int row) const
    {
        const qmtest::Picture pic = qmtest::CaptureScreenRect(ScreenRow(row));
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        int last = -1;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const BYTE* p = &pic.rgb[(static_cast<size_t>(y) * pic.width + x) * 3];
                if (RGB(p[0], p[1], p[2]) == highlight && x > last)
                    last = x;
            }
        return last < 0 ? -1 : last + 1;
    }
    // Moves the pointer (a button held) to a point until what it should do
    // shows: a move the program has not seen after a while is sent again,
    // as a held hand gives the same point again.
    static bool MoveUntil(POINT pt, const std::function<bool()>& reached)
    {
        for (int i = 0; i < 5; ++i) {
            qmtest::MouseEventAt(pt, MOUSEEVENTF_MOVE);
            if (qmtest::WaitUntil(reached, 1000))
                return true;
        }
        return false;
    }
    // The narrowest name column: 10% of the list.
    int LeastDivider() const { return (Width() + 5) / 10; }
    HWND VisibleOfClass(const char* cls) const
    {
        for (HWND h : qmtest::TopLevelWindowsOf(pid))
            if (qmtest::WindowClassOf(h) == cls)
                return h;
        return nullptr;
    }
    HWND Tip() const { return VisibleOfClass("QXPPropertyGridTip"); }
    HWND DropDown() const { return VisibleOfClass("ListBox"); }
    HWND Focus() const { return qmtest::FocusOnThreadOf(sheet); }

    // Selects a row with a click on its name (the focus goes to the list).
    // A click soon after the last one on the same name would be the second
    // of a double click, which puts the focus into the row's edit.
    bool Select(int row) const
    {
        const ULONGLONG apart = GetDoubleClickTime() + 100;
        const ULONGLONG since = GetTickCount64() - lastSelect;
        if (since < apart)
            Sleep(static_cast<DWORD>(apart - since));
        qmtest::ClickAt(NameOf(row));
        lastSelect = GetTickCount64();
        return qmtest::WaitUntil(
            [&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == row && Focus() == list; }, 5000);
    }
    // The names column at its narrowest, with Ctrl+Left on the first
    // option's row (the first row is its category's), read back from the
    // row's highlighted name; keys a loaded machine lost are pressed again.
    bool NarrowNames() const
    {
        for (int tries = 0; tries < 3; ++tries) {
            if (!Select(1))
                return false;
            for (int i = Width() / 6 + 2; i > 0; --i)
                qmtest::SendChord({VK_CONTROL, VK_LEFT});
            if (qmtest::WaitUntil([&] { return DividerOnScreen(1) == LeastDivider(); }, 5000))
                return true;
        }
        return false;
    }
    // The row whose cut name the tip shows as name (the names column at its
    // narrowest, so every row's name is cut and shows a tip once hovered for
    // the tip's delay, which a loaded machine makes longer); -1 when no row
    // does.
    int RowNamed(const std::string& name) const
    {
        for (int row = 0; row < Rows(); ++row) {
            RECT rc = ScreenRow(row);
            POINT pt = Screen(LeastDivider() - 4, (Row(row).top + Row(row).bottom) / 2);
            qmtest::MouseEventAt(pt, 0);
            HWND tip = nullptr;
            const bool shown = qmtest::WaitUntil(
                [&] {
                    RECT rcTip;
                    tip = Tip();
                    return tip && GetWindowRect(tip, &rcTip) && rcTip.top == rc.top - 1;
                },
                5000);
            if (tip && qmtest::WindowTextOf(tip) == name)
                return row;
            if (missed.empty() && !shown)
                missed = WhatIsUnder(pt, rc);
        }
        return -1;
    }
    // What the pointer was over when a hovered row showed no tip of its
    // own: the first such row of the last RowNamed.
    mutable std::string missed;
    std::string WhatIsUnder(POINT pt, const RECT& rcRow) const
    {
        std::ostringstream os;
        POINT cursor = {};
        GetCursorPos(&cursor);
        HWND under = WindowFromPoint(pt);
        os << "the row at y " << rcRow.top << "-" << rcRow.bottom << " hovered at (" << pt.x << "," << pt.y
           << "), the pointer at (" << cursor.x << "," << cursor.y << ") over a " << qmtest::WindowClassOf(under)
           << (under == list ? " (the list)" : "") << "; foreground " << qmtest::WindowClassOf(GetForegroundWindow());
        HWND tip = nullptr;
        for (HWND h : qmtest::TopLevelWindowsOf(pid))
            if (qmtest::WindowClassOf(h) == "QXPPropertyGridTip")
                tip = h;
        if (!tip)
            return os.str() + "; no tip window made yet";
        RECT rcTip;
        GetWindowRect(tip, &rcTip);
        os << "; the tip " << (IsWindowVisible(tip) ? "shown" : "hidden") << " at y " << rcTip.top << "-"
           << rcTip.bottom << " reading \"" << qmtest::WindowTextOf(tip) << "\"";
        return os.str();
    }
};

class OptionsTest : public QmateTest {
protected:
    HWND OpenSheet(UINT command, const char* caption)
    {
        PostCommand(command);
        HWND sheet = WaitDialog(caption, 15000);
        EXPECT_TRUE(sheet) << "the command showed no \"" << caption << "\"";
        return sheet;
    }

    static bool PressButton(HWND sheet, int button)
    {
        PostMessageA(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
        return qmtest::WaitUntil([&] { return !IsWindow(sheet); }, 15000);
    }

    // The "Tidy Properties" sheet open at its HTML page, the names column at
    // its narrowest and the row of an option selected; the row, or -1 (the
    // reason added) when a step failed.
    int OpenTidyAtRow(TidyGrid& g, const std::string& name)
    {
        HWND sheet = OpenSheet(kCmdTidyProperties, "Tidy Properties");
        if (!sheet)
            return -1;
        if (!g.Open(sheet, m_prog.Pid()) || !g.NarrowNames()) {
            ADD_FAILURE() << "the page holds no property grid, or its names column did not narrow";
            return -1;
        }
        const int row = g.RowNamed(name);
        if (row <= 0 || !g.Select(row)) {
            ADD_FAILURE() << "no row named " << name << " could be selected; " << g.missed;
            return -1;
        }
        return row;
    }

    static POINT CentreOf(HWND hwnd)
    {
        RECT rc;
        GetClientRect(hwnd, &rc);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }

    // A colour chosen the long way: a click on the picker, "More Colors..."
    // (the popup's last cell) with the keys, red, green and blue typed into
    // the "Colors" dialog's custom page, OK. False (with the reason added)
    // when a window did not come or go.
    bool ChooseColourThroughMoreColors(HWND sheet, HWND picker, COLORREF clr)
    {
        if (!qmtest::BringToForeground(sheet)) {
            ADD_FAILURE() << "the sheet did not come to the front";
            return false;
        }
        qmtest::ClickInWindow(picker, CentreOf(picker));
        HWND popup = nullptr;
        qmtest::WaitUntil(
            [&] {
                for (HWND h : qmtest::TopLevelWindowsOf(m_prog.Pid()))
                    if (h != sheet && h != Main() && IsWindowVisible(h))
                        popup = h;
                return popup != nullptr;
            },
            5000);
        if (!popup) {
            ADD_FAILURE() << "a click on the picker opened no colour popup";
            return false;
        }
        qmtest::SendChord({VK_UP});
        qmtest::SendChord({VK_RETURN});
        HWND colours = WaitDialog("Colors", 10000);
        if (!colours) {
            ADD_FAILURE() << "\"More Colors...\" opened no \"Colors\" dialog";
            return false;
        }
        HWND custom = ShowPage(colours, COLORS_PAGE_CUSTOM);
        const std::pair<int, int> fields[] = {
            {IDC_COLOR_RED, GetRValue(clr)}, {IDC_COLOR_GREEN, GetGValue(clr)}, {IDC_COLOR_BLUE, GetBValue(clr)}};
        // On a loaded machine the first click on a field has left the focus
        // on the control the dialog gave it first (the honeycomb of its
        // first page), the dialog in front: a field that did not take or
        // keep the focus, or the keys typed into it, is clicked and typed
        // again, a few times at most. All three must show their values.
        for (const auto& f : fields) {
            HWND edit = GetDlgItem(custom, f.first);
            const std::string want = std::to_string(f.second);
            bool bFocused = false, bTyped = false;
            for (int nTry = 0; nTry < 3 && !bTyped; ++nTry) {
                qmtest::ClickInWindow(edit, CentreOf(edit));
                bFocused = qmtest::WaitUntil([&] { return qmtest::FocusOnThreadOf(edit) == edit; }, 5000);
                if (!bFocused)
                    continue;
                qmtest::SendChord({VK_END});
                qmtest::SendChord({VK_SHIFT, VK_HOME});
                qmtest::TypeText(std::to_wstring(f.second));
                bTyped = qmtest::WaitUntil([&] { return qmtest::WindowTextOf(edit) == want; }, 5000);
            }
            if (!bTyped) {
                ADD_FAILURE() << "the field " << f.first
                              << (bFocused ? " shows " + qmtest::WindowTextOf(edit) : std::string(" took no focus"));
                return false;
            }
        }
        for (const auto& f : fields)
            if (qmtest::WindowTextOf(GetDlgItem(custom, f.first)) != std::to_string(f.second)) {
                ADD_FAILURE() << "the field " << f.first << " shows "
                              << qmtest::WindowTextOf(GetDlgItem(custom, f.first)) << " before OK";
                return false;
            }
        if (!PressButton(colours, PSBTN_OK)) {
            ADD_FAILURE() << "the \"Colors\" dialog stayed open";
            return false;
        }
        return qmtest::WaitUntil([&] { return !IsWindow(popup) || !IsWindowVisible(popup); }, 5000);
    }
};

// ---------------------------------------------------------------------------

TEST_F(OptionsTest, ValuesReachOpenDocumentsAndSurviveARestart)
{
    std::string doc = WriteFile("values.cpp", "int x;\r\n");
    ASSERT_TRUE(Start("\"" + doc + "\""));
    RemoteScintilla ed = EditorHolding("int x;\r\n");
    E2E_REQUIRE_EDITOR(ed);
    HWND sheet = OpenSheet(kCmdEditorProperties, "Document Properties");
    ASSERT_TRUE(sheet);
    HWND page = ShowPage(sheet, PAGE_GENERAL);
    SetWindowTextA(GetDlgItem(page, IDC_TAB_WIDTH), "7");
    // A fresh profile stores no dictionary folder: the one beside the
    // program is listed, "en" first.
    page = ShowPage(sheet, PAGE_DICTIONARY);
    HWND combo = GetDlgItem(page, IDC_DICT_NAME);
    EXPECT_GE(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(qmtest::WindowTextOf(combo), "en");
    ASSERT_TRUE(PressButton(sheet, PSBTN_OK));
    EXPECT_EQ(ed.Send(SCI_GETTABWIDTH), 7);
    ASSERT_TRUE(Close());
    EXPECT_EQ(e2e::ReadSettingDword("ViewSettings", "TabWidth", 0), 7u);
    EXPECT_EQ(e2e::ReadSettingString("GenSettings", "DictionaryPath"), "") << "the empty folder stays empty";

    ASSERT_TRUE(Start());
    sheet = OpenSheet(kCmdEditorProperties, "Document Properties");
    ASSERT_TRUE(sheet);
    page = ShowPage(sheet, PAGE_GENERAL);
    EXPECT_EQ(qmtest::WindowTextOf(GetDlgItem(page, IDC_TAB_WIDTH)), "7");
    ASSERT_TRUE(PressButton(sheet, PSBTN_CANCEL));
    ASSERT_TRUE(Close());
}

// A colour chosen with the mouse and keyboard in the syntax page's picker,
// through "More Colors..." and the custom page, then Apply: the open
// document's style shows it while the sheet is open, the language file
// takes it, and it is still there after a restart.
TEST_F(OptionsTest, SyntaxColourFromThePickerReachesTheDocument)
{
    std::string doc = WriteFile("colour.cpp", "int x; // note\r\n");
    ASSERT_TRUE(Start("\"" + doc + "\""));
    RemoteScintilla ed = EditorHolding("int x; // note\r\n");
    E2E_REQUIRE_EDITOR(ed);
    const int keywordStyle = 5;
    const COLORREF chosen = RGB(150, 40, 200);
    ASSERT_NE(static_cast<LRESULT>(chosen), ed.Send(SCI_STYLEGETFORE, keywordStyle));
    HWND sheet = OpenSheet(kCmdEditorProperties, "Document Properties");
    ASSERT_TRUE(sheet);
    HWND page = ShowPage(sheet, PAGE_SYNTAX);
    ASSERT_TRUE(ChooseComboText(page, IDC_SYNTAX_TYPE, "C++"));
    ASSERT_TRUE(ChooseListText(page, IDC_SYNTAX_STYLES, "Keyword"));
    ASSERT_TRUE(ChooseColourThroughMoreColors(sheet, GetDlgItem(page, IDC_SYNTAX_FORE), chosen));
    EXPECT_TRUE(qmtest::SaveWindowShot(page, QM_BIN_DIR, "options-syntax-sample.png"));
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Send(SCI_STYLEGETFORE, keywordStyle) == static_cast<LRESULT>(chosen); }, 5000))
        << "the open document's keyword colour is " << std::hex << ed.Send(SCI_STYLEGETFORE, keywordStyle);
    EXPECT_TRUE(IsWindow(sheet)) << "Apply closed the sheet";
    ASSERT_TRUE(PressButton(sheet, PSBTN_OK));
    const LRESULT after = ed.Send(SCI_STYLEGETFORE, keywordStyle);
    EXPECT_EQ(static_cast<LRESULT>(chosen), after);
    char hex[16];
    snprintf(hex, sizeof(hex), "#%02X%02X%02X", GetRValue(after), GetGValue(after), GetBValue(after));
    std::string config = qmtest::ReadWholeFile(UserFolder("Config\\cpp.config"));
    EXPECT_NE(config.find(std::string("HEXFORE=\"") + hex + "\""), std::string::npos) << hex;
    ASSERT_TRUE(Close());

    // The document comes back with the open files of the last session.
    ASSERT_TRUE(Start());
    ed = EditorHolding("int x; // note\r\n");
    E2E_REQUIRE_EDITOR(ed);
    EXPECT_EQ(ed.Send(SCI_STYLEGETFORE, keywordStyle), after);
    ASSERT_TRUE(Close());
}

// The HTML page's property grid with the real mouse: a category folds and
// unfolds, a yes/no value changes with a double click, a value with a list
// of choices changes through its drop-down; OK writes the file, and after a
// restart the grid shows the values it was saved with.
TEST_F(OptionsTest, TidyGridEditsAreSavedAndKept)
{
    ASSERT_TRUE(Start());
    std::string file = UserFolder("Tidy\\html_clean.tidy");
    HWND sheet = OpenSheet(kCmdTidyProperties, "Tidy Properties");
    ASSERT_TRUE(sheet);
    HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND grid = qmtest::FirstDescendantOfClass(page, "QXPPropertyGrid");
    ASSERT_TRUE(grid) << "the page holds no property grid";
    HWND list = qmtest::FirstDescendantOfClass(grid, "ListBox");
    ASSERT_TRUE(list);
    ASSERT_TRUE(qmtest::BringToForeground(sheet));
    // A row's place from the heights of the rows above it (the list shows
    // its first row at the top here).
    auto rowRect = [&](int row) {
        RECT rc = {};
        GetClientRect(list, &rc);
        int top = 0;
        for (int i = 0; i < row; ++i)
            top += static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0));
        rc.top = top;
        rc.bottom = top + static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(row), 0));
        return rc;
    };
    LRESULT rows = SendMessageA(list, LB_GETCOUNT, 0, 0);
    ASSERT_GT(rows, 20);
    // Row 0 is the category "Pretty Print": a double click folds it.
    RECT rc = rowRect(0);
    qmtest::ClickInWindow(list, POINT{rc.left + 40, (rc.top + rc.bottom) / 2}, true);
    LRESULT folded = 0;
    qmtest::WaitUntil([&] { return (folded = SendMessageA(list, LB_GETCOUNT, 0, 0)) < rows; }, 3000);
    EXPECT_LT(folded, rows) << "a double click on the category did not fold it";
    qmtest::ClickInWindow(list, POINT{rc.left + 40, (rc.top + rc.bottom) / 2}, true);
    qmtest::WaitUntil([&] { return SendMessageA(list, LB_GETCOUNT, 0, 0) == rows; }, 3000);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), rows) << "a second double click did not unfold it";
    EXPECT_TRUE(qmtest::SaveWindowShot(sheet, QM_BIN_DIR, "options-tidy-grid.png"));

    // Row 2, "indent" (auto, from the shipped file): a click selects it, a
    // click on its value drops its list of choices, and the one above is
    // taken with the keys.
    Sleep(GetDoubleClickTime() + 100); // a click of its own, not the second of a double click
    RECT rcList;
    GetClientRect(list, &rcList);
    rc = rowRect(2);
    qmtest::ClickInWindow(list, POINT{rc.left + 60, (rc.top + rc.bottom) / 2});
    qmtest::WaitUntil([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == 2; }, 5000);
    qmtest::ClickInWindow(list, POINT{rcList.right - 40, (rc.top + rc.bottom) / 2});
    HWND drop = nullptr;
    qmtest::WaitUntil(
        [&] {
            std::vector<HWND> candidates = qmtest::DescendantsOfClass(sheet, "ListBox", true);
            for (HWND h : qmtest::TopLevelWindowsOf(m_prog.Pid()))
                candidates.push_back(h);
            for (HWND h : candidates)
                if (h != list && qmtest::WindowClassOf(h) == "ListBox" && IsWindowVisible(h))
                    drop = h;
            return drop != nullptr;
        },
        5000);
    EXPECT_TRUE(qmtest::SaveWindowShot(sheet, QM_BIN_DIR, "options-tidy-dropdown.png"));
    EXPECT_TRUE(drop) << "a click on the value showed no list of choices";
    if (drop) {
        qmtest::SendChord({VK_UP});
        qmtest::SendChord({VK_RETURN});
        qmtest::WaitUntil([&] { return !IsWindowVisible(drop); }, 5000);
    }
    // Row 1, "break-before-br" (no): a double click on its name takes the
    // next choice. OK is clicked with the mouse too, so it comes after the
    // double click in the program's input.
    Sleep(GetDoubleClickTime() + 100); // a double click of its own, apart from the clicks before
    rc = rowRect(1);
    RECT rcRow = rc;
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rcRow), 2);
    const qmtest::Picture rowBefore = qmtest::CaptureScreenRect(rcRow);
    qmtest::ClickInWindow(list, POINT{rc.left + 60, (rc.top + rc.bottom) / 2}, true);
    qmtest::WaitForChangedPicture(rcRow, rowBefore);
    EXPECT_TRUE(qmtest::SaveWindowShot(sheet, QM_BIN_DIR, "options-tidy-choice.png"));
    HWND ok = GetDlgItem(sheet, IDOK);
    ASSERT_TRUE(ok);
    qmtest::ClickInWindow(ok, CentreOf(ok));
    ASSERT_TRUE(qmtest::WaitUntil([&] { return !IsWindow(sheet); }, 15000)) << "OK did not close the sheet";
    std::string text = qmtest::ReadWholeFile(file);
    EXPECT_NE(text.find("break-before-br: yes"), std::string::npos) << text;
    EXPECT_EQ(text.find("indent: auto"), std::string::npos) << text;
    EXPECT_NE(text.find("indent: "), std::string::npos) << text;
    EXPECT_NE(text.find("tidy-mark: no"), std::string::npos) << "values of the shipped file stay: " << text;
    ASSERT_TRUE(Close());

    // After a restart the page loads the saved values: OK writes them again
    // unchanged.
    ASSERT_TRUE(Start());
    sheet = OpenSheet(kCmdTidyProperties, "Tidy Properties");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(PressButton(sheet, PSBTN_OK));
    EXPECT_EQ(qmtest::ReadWholeFile(file), text);
    EXPECT_FALSE(qmtest::ReadWholeFile(UserFolder("Tidy\\xml_pretty_print.tidy")).empty())
        << "the shipped file of a page never shown is kept";
    ASSERT_TRUE(Close());
}

// The HTML page's grid has rows of their own heights. Ctrl+Right and
// Ctrl+Left move the divider, and the in-place edit with it, 3 pixels a key;
// the divider follows the pointer when dragged and stops at 10% of the
// list. There the names are cut: resting on one shows its whole name in a
// tip over the row, wider than the names column, gone when the pointer
// leaves the list.
TEST_F(OptionsTest, TidyGridDividerFollowsKeysAndPointerAndCutNamesShowTips)
{
    ASSERT_TRUE(Start());
    HWND sheet = OpenSheet(kCmdTidyProperties, "Tidy Properties");
    ASSERT_TRUE(sheet);
    TidyGrid g;
    ASSERT_TRUE(g.Open(sheet, m_prog.Pid())) << "the page holds no property grid";
    const LONG_PTR style = GetWindowLongPtrA(g.list, GWL_STYLE);
    EXPECT_EQ(0x121, style & 0xFFF) << "the rows are owner-drawn with heights of their own";
    ASSERT_GT(g.Rows(), 20);
    ASSERT_TRUE(g.NarrowNames()) << "the names column did not narrow to 10% of " << g.Width();
    const int row = g.RowNamed("indent-spaces");
    ASSERT_GT(row, 0) << "no row is named indent-spaces; " << g.missed;
    ASSERT_TRUE(g.Select(row));
    ASSERT_TRUE(qmtest::WaitUntil([&] { return g.Edit() != nullptr; }, 5000)) << "no in-place edit";
    EXPECT_EQ(g.LeastDivider(), g.Divider()) << "Ctrl+Left stops at 10% of " << g.Width();

    // 3 pixels a key, never below 10%.
    const int x0 = g.LeastDivider();
    struct Key {
        WORD vk;
        int dx;
    } keys[] = {{VK_RIGHT, 3}, {VK_RIGHT, 6}, {VK_LEFT, 3}, {VK_LEFT, 0}, {VK_LEFT, 0}, {VK_RIGHT, 3}};
    for (const Key& k : keys) {
        qmtest::SendChord({VK_CONTROL, k.vk});
        EXPECT_TRUE(qmtest::WaitUntil([&] { return g.Divider() == x0 + k.dx; }, 5000))
            << "expected the edit at " << x0 + k.dx + 1 << ", it is at " << g.Divider() + 1;
    }
    for (int i = 0; i < 20; ++i)
        qmtest::SendChord({VK_CONTROL, VK_RIGHT});
    ASSERT_TRUE(qmtest::WaitUntil([&] { return g.Divider() == x0 + 63; }, 5000)) << g.Divider();

    // Dragged, the divider follows the pointer (the selected row shows it
    // where the pointer is) and stops at 10%; the edit comes back there.
    const RECT rcRow = g.Row(row);
    const int y = (rcRow.top + rcRow.bottom) / 2;
    ASSERT_TRUE(qmtest::WaitUntil([&] { return g.DividerOnScreen(row) == x0 + 63; }, 5000)) << g.DividerOnScreen(row);
    qmtest::MouseEventAt(g.Screen(g.Divider(), y), MOUSEEVENTF_LEFTDOWN);
    for (int x : {x0 + 40, x0 + 20})
        EXPECT_TRUE(g.MoveUntil(g.Screen(x, y), [&] { return g.DividerOnScreen(row) == x; }))
            << g.DividerOnScreen(row) << " for " << x;
    EXPECT_TRUE(g.MoveUntil(g.Screen(2, y), [&] { return g.DividerOnScreen(row) == x0; }))
        << g.DividerOnScreen(row) << ", 10% of " << g.Width();
    qmtest::MouseEventAt(g.Screen(2, y), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(g.Select(row));
    EXPECT_TRUE(qmtest::WaitUntil([&] { return g.Divider() == x0; }, 5000)) << g.Divider();

    // A cut name: its tip lies over the row, wider than the names column.
    const RECT rcScreen = g.ScreenRow(row);
    qmtest::MouseEventAt(g.Screen(x0 - 4, y), 0);
    HWND tip = nullptr;
    ASSERT_TRUE(qmtest::WaitUntil([&] { return (tip = g.Tip()) != nullptr; }, 5000)) << "no tip over a cut name";
    RECT rcTip;
    GetWindowRect(tip, &rcTip);
    EXPECT_EQ(rcScreen.top - 1, rcTip.top);
    EXPECT_GT(rcTip.right - rcTip.left, x0);
    EXPECT_EQ("indent-spaces", qmtest::WindowTextOf(tip));
    EXPECT_TRUE(qmtest::SaveWindowShot(sheet, QM_BIN_DIR, "options-tidy-cut-name.png"));
    // The pointer leaves the list: the tip goes.
    RECT rcList;
    GetWindowRect(g.list, &rcList);
    qmtest::MouseEventAt(POINT{(rcList.left + rcList.right) / 2, rcList.bottom + 20}, 0);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return !IsWindowVisible(tip); }, 5000)) << "the tip stayed";
    ASSERT_TRUE(PressButton(sheet, PSBTN_CANCEL));
    ASSERT_TRUE(Close());
}

// "indent-spaces" selected, Tab to OK, Shift+Tab: the focus comes back into
// the row's in-place edit (the grid is entered from the end of its Tab
// ring), though the edit was put away when the focus left.
TEST_F(OptionsTest, TidyGridShiftTabFromOkReturnsToTheValueEdit)
{
    ASSERT_TRUE(Start());
    TidyGrid g;
    const int row = OpenTidyAtRow(g, "indent-spaces");
    ASSERT_GT(row, 0);
    HWND sheet = g.sheet;
    ASSERT_TRUE(qmtest::WaitUntil([&] { return g.Edit() != nullptr; }, 5000)) << "no in-place edit";
    const std::string value = qmtest::WindowTextOf(g.Edit());
    HWND ok = GetDlgItem(sheet, IDOK);
    ASSERT_TRUE(ok);
    // Tab: first into the edit, then out of the grid, on to OK.
    for (int i = 0; i < 6 && g.Focus() != ok; ++i) {
        HWND before = g.Focus();
        qmtest::SendChord({VK_TAB});
        qmtest::WaitUntil([&] { return g.Focus() != before; }, 2000);
    }
    ASSERT_EQ(ok, g.Focus()) << "Tab did not reach OK";
    EXPECT_EQ(nullptr, g.Edit()) << "the edit is put away when the focus leaves";
    qmtest::SendChord({VK_SHIFT, VK_TAB});
    HWND edit = nullptr;
    EXPECT_TRUE(qmtest::WaitUntil([&] { return (edit = g.Edit()) != nullptr && g.Focus() == edit; }, 5000))
        << "the focus is in " << qmtest::WindowClassOf(g.Focus());
    EXPECT_EQ(row, SendMessageA(g.list, LB_GETCURSEL, 0, 0));
    EXPECT_EQ(value, qmtest::WindowTextOf(edit));
    ASSERT_TRUE(PressButton(sheet, PSBTN_CANCEL));
    ASSERT_TRUE(Close());
}

// A number typed into a number row that is none, or past the option's
// range, is refused where it is typed, with the reason, and the row keeps
// its number (the grid made letters 0, and a run of digits its largest
// number). A number within the range is taken and written.
TEST_F(OptionsTest, TidyGridRefusesATypedNumberThatIsNoneOrPastItsRange)
{
    ASSERT_TRUE(Start());
    TidyGrid g;
    const int row = OpenTidyAtRow(g, "indent-spaces");
    ASSERT_GT(row, 0);
    ASSERT_TRUE(qmtest::WaitUntil([&] { return g.Edit() != nullptr; }, 5000)) << "no in-place edit";
    const std::string before = qmtest::WindowTextOf(g.Edit());
    const struct {
        const wchar_t* typed;
        const char* shown; // nullptr: refused, the old number stays
    } cases[] = {
        {L"abc", nullptr}, {L"12x", nullptr}, {L"-3", nullptr}, {L"101", nullptr}, {L"99999999999", nullptr},
        {L"7", "7"},
    };
    std::string expected = before;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + wcslen(c.typed)));
        ASSERT_TRUE(g.Select(row));
        // Typed on the row: the edit takes the keys in place of its text;
        // Enter ends the edit.
        qmtest::TypeText(std::wstring(c.typed) + L"\n");
        if (!c.shown) {
            const std::string message = TakeMessage();
            EXPECT_NE(message.find("indent-spaces"), std::string::npos) << message;
            EXPECT_NE(message.find("from 0 to 100"), std::string::npos) << message;
        } else {
            expected = c.shown;
        }
        ASSERT_TRUE(g.Select(row));
        HWND edit = nullptr;
        ASSERT_TRUE(qmtest::WaitUntil([&] { return (edit = g.Edit()) != nullptr; }, 5000));
        EXPECT_EQ(expected, qmtest::WindowTextOf(edit));
    }
    ASSERT_TRUE(PressButton(g.sheet, PSBTN_OK));
    const std::string text = qmtest::ReadWholeFile(UserFolder("Tidy\\html_clean.tidy"));
    EXPECT_NE(text.find("indent-spaces: 7"), std::string::npos) << text;
    ASSERT_TRUE(Close());
}

// A value with choices: its drop-down button pressed and released off it
// opens nothing; clicked, it opens the list under the row; with the sheet
// moved so that the row sits at the bottom of the screen, above it.
TEST_F(OptionsTest, TidyGridDropDownOpensOnAClickUnderOrAboveItsRow)
{
    ASSERT_TRUE(Start());
    TidyGrid g;
    const int row = OpenTidyAtRow(g, "indent");
    ASSERT_GT(row, 0);
    HWND sheet = g.sheet;
    // The button: the last SM_CXHTHUMB pixels of the row.
    auto button = [&] {
        RECT rc = g.ScreenRow(row);
        return POINT{rc.right - GetSystemMetrics(SM_CXHTHUMB) / 2, (rc.top + rc.bottom) / 2};
    };
    qmtest::MouseEventAt(button(), MOUSEEVENTF_LEFTDOWN);
    qmtest::MouseEventAt(g.NameOf(row), MOUSEEVENTF_MOVE);
    qmtest::MouseEventAt(g.NameOf(row), MOUSEEVENTF_LEFTUP);
    EXPECT_FALSE(qmtest::WaitUntil([&] { return g.DropDown() != nullptr; }, 1500))
        << "a press released off the button opened the list";

    struct Place {
        const char* name;
        bool bMoved;
    } places[] = {{"under the row", false}, {"above the row at the screen bottom", true}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        if (p.bMoved) {
            RECT rcWork, rcSheet, rcRow = g.ScreenRow(row);
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
            GetWindowRect(sheet, &rcSheet);
            const int dy = rcWork.bottom - rcRow.bottom;
            SetWindowPos(sheet, nullptr, rcSheet.left, rcSheet.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            ASSERT_TRUE(qmtest::WaitUntil([&] { return g.ScreenRow(row).bottom == rcWork.bottom; }, 5000));
            ASSERT_TRUE(qmtest::BringToForeground(sheet));
        }
        qmtest::ClickAt(button());
        HWND drop = nullptr;
        ASSERT_TRUE(qmtest::WaitUntil([&] { return (drop = g.DropDown()) != nullptr; }, 5000)) << "no list";
        RECT rcDrop, rcRow = g.ScreenRow(row);
        GetWindowRect(drop, &rcDrop);
        if (p.bMoved)
            EXPECT_EQ(rcRow.top, rcDrop.bottom);
        else
            EXPECT_EQ(rcRow.bottom, rcDrop.top);
        EXPECT_EQ(rcRow.right, rcDrop.right);
        // The part of the sheet on the screen, with the list.
        RECT rcShot, rcScreen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        GetWindowRect(sheet, &rcShot);
        IntersectRect(&rcShot, &rcShot, &rcScreen);
        EXPECT_TRUE(qmtest::SaveScreenPng(rcShot, qmtest::ScreenshotDir(QM_BIN_DIR) + "/" +
                                                      (p.bMoved ? "options-tidy-dropdown-above.png"
                                                                : "options-tidy-dropdown-under.png")));
        qmtest::SendChord({VK_ESCAPE});
        ASSERT_TRUE(qmtest::WaitUntil([&] { return g.DropDown() == nullptr; }, 5000));
    }
    ASSERT_TRUE(PressButton(sheet, PSBTN_CANCEL));
    ASSERT_TRUE(Close());
}

// The caret line on, its colour chosen in General Settings through "More
// Colors..." with the colour typed on the custom page, then Apply: the open
// document's caret line takes it while the sheet is still open; the setting
// holds it after the program ends, and the document shows it after a
// restart.
TEST_F(OptionsTest, CaretLineColourFromMoreColorsReachesTheDocumentAndStays)
{
    ASSERT_TRUE(qmtest::WriteRegistryDword(HKEY_CURRENT_USER, e2e::SettingsKey("ViewSettings"), "CaretLine", 1));
    std::string doc = WriteFile("caret.txt", "first line\r\nsecond line\r\n");
    ASSERT_TRUE(Start("\"" + doc + "\""));
    RemoteScintilla ed = EditorHolding("first line\r\nsecond line\r\n");
    E2E_REQUIRE_EDITOR(ed);
    ASSERT_EQ(1, ed.Send(SCI_GETCARETLINEVISIBLE));
    const COLORREF chosen = RGB(18, 52, 86);
    ASSERT_NE(static_cast<LRESULT>(chosen), ed.Send(SCI_GETCARETLINEBACK));
    HWND sheet = OpenSheet(kCmdEditorProperties, "Document Properties");
    ASSERT_TRUE(sheet);
    HWND page = ShowPage(sheet, PAGE_GENERAL);
    ASSERT_TRUE(ChooseColourThroughMoreColors(sheet, GetDlgItem(page, IDC_CARET_COLOUR), chosen));
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
    EXPECT_TRUE(qmtest::WaitUntil([&] { return ed.Send(SCI_GETCARETLINEBACK) == static_cast<LRESULT>(chosen); }, 5000))
        << "the caret line shows " << std::hex << ed.Send(SCI_GETCARETLINEBACK);
    EXPECT_TRUE(IsWindow(sheet)) << "Apply closed the sheet";
    ASSERT_TRUE(PressButton(sheet, PSBTN_OK));
    ASSERT_TRUE(Close());
    EXPECT_EQ(static_cast<DWORD>(chosen), e2e::ReadSettingDword("ViewSettings", "CaretLineColour", 0));

    ASSERT_TRUE(Start("\"" + doc + "\""));
    ed = EditorHolding("first line\r\nsecond line\r\n");
    E2E_REQUIRE_EDITOR(ed);
    EXPECT_EQ(static_cast<LRESULT>(chosen), ed.Send(SCI_GETCARETLINEBACK));
    EXPECT_EQ(1, ed.Send(SCI_GETCARETLINEVISIBLE));
    ASSERT_TRUE(Close());
}

// The Explorer context-menu box runs the set-up tool of the installation
// folder ("Settings"\"AppPath"): checked, the handler's key appears; two
// clicks change nothing; unchecked, the key goes.
TEST_F(OptionsTest, ShellMenuBoxRegistersTheHandler)
{
    qmtest::DeleteRegistryTree(HKEY_CLASSES_ROOT, kShellMenuKey);
    std::string bin = e2e::Slashes(QM_BIN_DIR "/");
    ASSERT_TRUE(qmtest::WriteRegistryString(HKEY_CURRENT_USER, e2e::SettingsKey("Settings"), "AppPath", bin));
    ASSERT_TRUE(Start());
    auto toggle = [&](int clicks) {
        HWND sheet = OpenSheet(kCmdEditorProperties, "Document Properties");
        if (!sheet)
            return false;
        HWND page = ShowPage(sheet, PAGE_MORE);
        for (int i = 0; i < clicks; ++i)
            SendMessageA(GetDlgItem(page, IDC_SHELL_MENU), BM_CLICK, 0, 0);
        return PressButton(sheet, PSBTN_OK);
    };
    ASSERT_TRUE(toggle(1));
    EXPECT_TRUE(qmtest::WaitUntil([] { return qmtest::RegistryKeyExists(HKEY_CLASSES_ROOT, kShellMenuKey); }, 20000))
        << "the handler was not registered";
    ASSERT_TRUE(toggle(2));
    // Nothing to wait for: a set-up tool started by mistake would change the
    // key within this time, as the one started above did.
    Sleep(2000);
    EXPECT_TRUE(qmtest::RegistryKeyExists(HKEY_CLASSES_ROOT, kShellMenuKey)) << "two clicks changed the registration";
    ASSERT_TRUE(toggle(1));
    EXPECT_TRUE(qmtest::WaitUntil([] { return !qmtest::RegistryKeyExists(HKEY_CLASSES_ROOT, kShellMenuKey); }, 20000))
        << "the handler was not removed";
    ASSERT_TRUE(Close());
    qmtest::DeleteRegistryTree(HKEY_CLASSES_ROOT, kShellMenuKey);
}

// F7 on a document with the English dictionary beside the program: the
// dialog shows the first unknown word, a suggestion replaces it, and the
// check ends with its message. Aspell comes with the first check, not
// with the program's start.
TEST_F(OptionsTest, SpellingReplacesAWordWithASuggestion)
{
    std::string doc = WriteFile("spell.txt", "teh cat");
    ASSERT_TRUE(Start("\"" + doc + "\""));
    RemoteScintilla ed = EditorHolding("teh cat");
    E2E_REQUIRE_EDITOR(ed);
    ASSERT_TRUE(m_prog.HasModule("scilexer.dll")) << "the process's modules could not be read";
    EXPECT_FALSE(m_prog.HasModule("aspell-15.dll")) << "Aspell was loaded before any spelling";
    ASSERT_TRUE(FocusEditor(ed));
    qmtest::SendChord({VK_F7});
    HWND dlg = WaitDialog("Spell Checker", 15000);
    ASSERT_TRUE(dlg) << "F7 showed no Spell Checker";
    EXPECT_TRUE(m_prog.HasModule("aspell-15.dll"));
    EXPECT_EQ(qmtest::WindowTextOf(GetDlgItem(dlg, IDC_SPELL_WORD)), "teh");
    EXPECT_EQ(ed.Send(SCI_GETSELECTIONSTART), 0);
    EXPECT_EQ(ed.Send(SCI_GETSELECTIONEND), 3);
    ASSERT_TRUE(ChooseListText(dlg, IDC_SPELL_SUGGESTIONS, "the"));
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_SPELL_CHANGE, BN_CLICKED), 0);
    EXPECT_NE(TakeMessage().find("The spelling check is complete"), std::string::npos);
    EXPECT_EQ(ed.Text(), "the cat");
    ASSERT_TRUE(CloseDiscarding());
}

// The sound system comes with the first menu sound, not with the program's
// start: opening a menu plays "MenuPopup" through a winmm.dll loaded then.
TEST_F(OptionsTest, MenuSoundsLoadTheSoundSystemWhenFirstPlayed)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_prog.HasModule("scilexer.dll")) << "the process's modules could not be read";
    EXPECT_FALSE(m_prog.HasModule("winmm.dll")) << "the sound system was loaded before any sound";
    HWND popup = OpenMenuFromKeyboard('F');
    ASSERT_TRUE(popup) << "Alt, F opened no menu";
    EXPECT_TRUE(qmtest::WaitUntil([&] { return m_prog.HasModule("winmm.dll"); }, 5000))
        << "the menu's sound did not load the sound system";
    qmtest::SendChord({VK_ESCAPE});
    qmtest::SendChord({VK_ESCAPE});
    ASSERT_TRUE(Close());
}

// The common dialogs and the print spooler they bring come with the first
// dialog, not with the program's start: Ctrl+O shows the Open dialog
// through a comdlg32.dll loaded then.
TEST_F(OptionsTest, CommonDialogsLoadWithTheFirstDialog)
{
    ASSERT_TRUE(Start());
    RemoteScintilla ed = EditorHolding("");
    E2E_REQUIRE_EDITOR(ed);
    ASSERT_TRUE(m_prog.HasModule("scilexer.dll")) << "the process's modules could not be read";
    EXPECT_FALSE(m_prog.HasModule("comdlg32.dll")) << "the common dialogs were loaded before any dialog";
    EXPECT_FALSE(m_prog.HasModule("winspool.drv")) << "the print spooler was loaded before any printing";
    ASSERT_TRUE(FocusEditor(ed));
    qmtest::SendChord({VK_CONTROL, 'O'});
    HWND dlg = nullptr;
    ASSERT_TRUE(qmtest::WaitUntil([&] { return (dlg = m_prog.FindOtherWindow("#32770")) != nullptr; }, 10000))
        << "Ctrl+O showed no Open dialog";
    EXPECT_TRUE(m_prog.HasModule("comdlg32.dll"));
    ASSERT_TRUE(qmtest::WaitForFocusInside(dlg)) << "the open dialog has no focus";
    qmtest::SendChord({VK_ESCAPE});
    EXPECT_TRUE(qmtest::WaitUntil([&] { return m_prog.FindOtherWindow("#32770") == nullptr; }, 10000))
        << "Escape left the Open dialog open";
    ASSERT_TRUE(Close());
}

} // namespace
