// The property grid's test page: a dialog that builds its grid as the HTML
// Tidy page does (a grid with id 1304 over static 1301, variable row
// heights, categories of text, number, True/False and drop-down items)
// between a "Back" and a "Next" button, and records every
// WM_PROPERTYGRID_NOTIFY code with its argument. Input goes through
// SendInput; rows are drawn into memory for pixel probes.
#pragma once

#include "DialogTestSupport.h"
#include "PaintTestSupport.h"

#include <qx/propertygrid.h>

#include <qmtest/icons.h>
#include <qmtest/mouse.h>
#include <qmtest/pump.h>
#include <qmtest/qmatedriver.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gridtest {

using dlgtest::DialogTemplate;
using painttest::MemoryDC;

const int kPlaceholder = 1301, kGrid = 1304, kNext = 1305, kBack = 1306;

inline COLORREF C(int n) { return ToolkitColorManager::Instance()->GetColor(n); }

// The page: records the grid's codes; the grid is made by the fixture.
class CGridPage : public CDialog {
public:
    std::vector<int> codes;
    std::vector<std::pair<int, LPARAM>> notes; // each code with its argument
    CQXPPropertyGrid grid;
    BOOL modified = FALSE;
    // The page's answer to a code (0 without one).
    std::function<LRESULT(WPARAM, LPARAM)> answer;
    // WM_CTLCOLORSTATIC: with bAnswerStatic the page answers hbrStatic (also
    // NULL), else the dialog's own handling.
    bool bAnswerStatic = false;
    HBRUSH hbrStatic = NULL;

    int Count(int code) const { return (int)std::count(codes.begin(), codes.end(), code); }
    LPARAM LastArg(int code) const
    {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it)
            if (it->first == code)
                return it->second;
        return 0;
    }
    void Clear()
    {
        codes.clear();
        notes.clear();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PROPERTYGRID_NOTIFY) {
            codes.push_back((int)wParam);
            notes.emplace_back((int)wParam, lParam);
            if (wParam == GRIDN_VALUE_CHANGED)
                modified = TRUE;
            return answer ? answer(wParam, lParam) : 0;
        }
        if (message == WM_CTLCOLORSTATIC && bAnswerStatic)
            return (LRESULT)hbrStatic;
        return CDialog::WindowProc(message, wParam, lParam);
    }
    void OnOK() override {}
    void OnCancel() override {}
};

// A press of the keys (released in reverse), then the messages it brings.
inline void Press(std::initializer_list<WORD> keys)
{
    qmtest::SendChord(keys);
    EXPECT_TRUE(qmtest::PumpUntilInputHandled()) << "the keys were handled";
}

// Typed characters of the keyboard layout.
inline void Type(const char* s)
{
    for (; *s; ++s) {
        SHORT vk = ::VkKeyScanA(*s);
        if (HIBYTE(vk) & 1)
            Press({VK_SHIFT, (WORD)LOBYTE(vk)});
        else
            Press({(WORD)LOBYTE(vk)});
    }
}

struct GridPageTest : ::testing::Test {
    CGridPage page;
    CQXPPropertyGrid& grid = page.grid;
    CQXPPropertyGridItem* pText = nullptr; // "Name" text item
    CQXPPropertyGridItemNumber* pNumber = nullptr;
    CQXPPropertyGridItemBool* pBool = nullptr;
    CQXPPropertyGridItem* pChoice = nullptr; // flags 4: drop-down only
    CQXPPropertyGridItem* pMarkup = nullptr; // second category

    void SetUp() override
    {
        qmtest::ParkPointer();
        DialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10, 240, 220, "HTML Tidy");
        t.Add(0x80, kBack, BS_PUSHBUTTON | WS_TABSTOP, 70, 190, 60, 14, "Back");
        t.Add(0x82, kPlaceholder, SS_LEFT, 4, 4, 232, 180);
        t.Add(0x80, kNext, BS_PUSHBUTTON | WS_TABSTOP, 4, 190, 60, 14, "Next");
        ASSERT_TRUE(page.CreateIndirect(t.Get(), NULL));
        Build();
        page.ShowWindow(SW_SHOW);
        ASSERT_TRUE(qmtest::PumpUntilForeground(page.m_hWnd));
        ASSERT_TRUE(qmtest::PumpUntilInputHandled());
        page.Clear();
    }
    void TearDown() override
    {
        Press({VK_ESCAPE});
        page.DestroyWindow();
        qmtest::PumpMessages();
    }

    // The Tidy page's order: create over the placeholder, variable heights,
    // categories filled, sorted and expanded.
    void Build()
    {
        CWnd* pPlaceholder = page.GetDlgItem(kPlaceholder);
        CRect rc;
        pPlaceholder->GetWindowRect(&rc);
        page.ScreenToClient(&rc);
        pPlaceholder->ShowWindow(SW_HIDE);
        ASSERT_TRUE(grid.Create(rc, &page, kGrid));
        ::SetWindowPos(grid.m_hWnd, pPlaceholder->m_hWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        grid.SetVariableItemsHeight(TRUE);
        CQXPPropertyGridItem* pPretty = grid.GetView()->AddCategory("Pretty Print");
        pPretty->SetID(9999);
        pText = pPretty->AddChildItem(new CQXPPropertyGridItem("Name", "alpha"));
        pText->SetDescription("The name of the thing.");
        pNumber = (CQXPPropertyGridItemNumber*)pPretty->AddChildItem(new CQXPPropertyGridItemNumber("Indent", 2));
        pBool = (CQXPPropertyGridItemBool*)pPretty->AddChildItem(new CQXPPropertyGridItemBool("Wrap", TRUE));
        pChoice = pPretty->AddChildItem(new CQXPPropertyGridItem("Doctype", "auto"));
        pChoice->SetFlags(ItemHasComboButton);
        const char* choices[] = {"omit", "auto", "strict", "loose", "transitional"};
        for (int i = 0; i < 5; i++)
            pChoice->GetConstraints()->AddConstraint(choices[i], (DWORD_PTR)i);
        pPretty->GetChilds()->Sort();
        pPretty->Expand();
        pMarkup = grid.GetView()->AddCategory("Markup");
        pMarkup->AddChildItem(new CQXPPropertyGridItem("Break", "no"));
        pMarkup->Expand();
    }

    CQXPPropertyGridView& View() { return *grid.GetView(); }
    int Rows() { return View().GetCount(); }
    // A point of the view's client area on the screen.
    POINT ScreenOf(const CRect& rc, int dx, int dy)
    {
        POINT pt = {rc.left + dx, rc.top + dy};
        ::ClientToScreen(View().m_hWnd, &pt);
        return pt;
    }
    void Click(POINT pt)
    {
        qmtest::MouseEventAt(pt, MOUSEEVENTF_LEFTDOWN);
        EXPECT_TRUE(qmtest::PumpUntilInputHandled()) << "the press was handled";
        qmtest::MouseEventAt(pt, MOUSEEVENTF_LEFTUP);
        EXPECT_TRUE(qmtest::PumpUntilInputHandled()) << "the release was handled";
    }
    // A click whose release is queued with the press: for what runs a modal
    // loop on the press (an in-place button, a toolbar button).
    void ClickQueued(POINT pt)
    {
        qmtest::ClickAt(pt);
        EXPECT_TRUE(qmtest::PumpUntilInputHandled()) << "the click was handled";
    }
    void ClickValue(CQXPPropertyGridItem* pItem) { Click(ScreenOf(pItem->GetValueRect(), 10, 3)); }
    void ClickCaption(CQXPPropertyGridItem* pItem) { Click(ScreenOf(pItem->GetItemRect(), 40, 4)); }
    // The focus in the view with the item's row selected.
    void FocusRow(CQXPPropertyGridItem* pItem)
    {
        pItem->Select();
        View().SetFocus();
        qmtest::PumpUntil([&] { return ::GetFocus() == View().m_hWnd; });
    }
    std::vector<int> CodesWithout(std::initializer_list<int> dropped)
    {
        std::vector<int> out;
        for (int c : page.codes)
            if (std::find(dropped.begin(), dropped.end(), c) == dropped.end())
                out.push_back(c);
        return out;
    }
    HWND EditHwnd() { return grid.GetInplaceEdit().m_hWnd; }
    std::string EditText()
    {
        char buf[256] = "";
        ::GetWindowTextA(EditHwnd(), buf, sizeof(buf));
        return buf;
    }
    // Handles messages as the page's dialog manager does (Tab, Shift+Tab)
    // until pred holds.
    bool PumpAsDialogUntil(const std::function<bool()>& pred, DWORD dwTimeoutMs = 3000)
    {
        HWND hPage = page.m_hWnd;
        return qmtest::PumpUntilTranslated(pred, [hPage](MSG* pMsg) { return ::IsDialogMessageA(hPage, pMsg) != 0; },
                                           dwTimeoutMs);
    }
};

// A row drawn by the painter into a DC of its size.
inline void DrawRow(CQXPPropertyGrid& grid, CQXPPropertyGridItem* pItem, HDC hdc, UINT state)
{
    CRect rc = pItem->GetItemRect();
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = (UINT)pItem->GetIndex();
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = grid.GetView()->m_hWnd;
    dis.hDC = hdc;
    dis.rcItem = CRect(0, 0, rc.Width(), rc.Height());
    dis.itemData = (ULONG_PTR)pItem;
    grid.GetPaintManager()->DrawItem(&dis);
}

// The text a tooltip window shows now.
inline std::string TipText(HWND hTip)
{
    char buf[256] = "";
    ::SendMessageA(hTip, WM_GETTEXT, sizeof(buf), (LPARAM)buf);
    return buf;
}

} // namespace gridtest
