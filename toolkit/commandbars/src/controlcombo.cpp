// The command bars' combo box: the control, its drop-down list and the
// plain popup bar of combo fields.

#include <qx/commandbars.h>
#include <qx/controlcombo.h>
#include <qx/drawing.h>
#include <qx/images.h>
#include <qx/mousemanager.h>
#include <qx/propexchange.h>

#include <vector>

// ===========================================================================
// CQXPControlComboBoxPopupBar

IMPLEMENT_DYNCREATE(CQXPControlComboBoxPopupBar, CQXPPopupBar)

CQXPControlComboBoxPopupBar::CQXPControlComboBoxPopupBar() {}

CQXPControlComboBox* CQXPControlComboBoxPopupBar::GetComboControl() const
{
    return dynamic_cast<CQXPControlComboBox*>(m_pControlPopup);
}

int CQXPControlComboBoxPopupBar::ProcessKey(CQXPControlComboBox* pControl, UINT nKey, LPARAM lParam)
{
    (void)pControl;
    (void)lParam;
    return CQXPPopupBar::ProcessHookKeyDown(nKey);
}

void CQXPControlComboBoxPopupBar::OnComboClosed(CQXPControlComboBox* pControl)
{
    if (pControl) {
        pControl->OnListClosed();
        CQXPCommandBar* pOwnerBar = pControl->GetParent();
        if (pOwnerBar && ::IsWindow(pOwnerBar->GetSafeHwnd()) && !pControl->IsFocused())
            pOwnerBar->SetSelected(-1, 0);
    }
    m_pControlPopup = NULL;
}

int CQXPControlComboBoxPopupBar::FindString(int nStart, LPCSTR lpszText) const
{
    (void)nStart;
    (void)lpszText;
    return LB_ERR;
}

int CQXPControlComboBoxPopupBar::FindStringExact(int nStart, LPCSTR lpszText) const
{
    (void)nStart;
    (void)lpszText;
    return LB_ERR;
}

int CQXPControlComboBoxPopupBar::SetTopIndex(int nIndex)
{
    (void)nIndex;
    return LB_ERR;
}

void CQXPControlComboBoxPopupBar::GetText(int nIndex, CString& strText) const
{
    (void)nIndex;
    strText.Empty();
}

int CQXPControlComboBoxPopupBar::ProcessHookKeyDown(UINT nKey)
{
    CQXPControlComboBox* pControl = GetComboControl();
    if (!pControl)
        return CQXPPopupBar::ProcessHookKeyDown(nKey);
    switch (nKey) {
    case VK_TAB:
        return 0;
    case VK_ESCAPE:
        // A focused control restores its own state on Esc.
        if (pControl->IsFocused())
            return 0;
        return CQXPPopupBar::ProcessHookKeyDown(nKey);
    default:
        return ProcessKey(pControl, nKey, 0);
    }
}

// ===========================================================================
// CQXPControlComboBoxList

IMPLEMENT_DYNCREATE(CQXPControlComboBoxList, CQXPControlComboBoxPopupBar)

BEGIN_MESSAGE_MAP(CQXPControlComboBoxList, CQXPControlComboBoxPopupBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

CQXPControlComboBoxList::CQXPControlComboBoxList()
    : m_pListCommandBars(NULL), m_nListIconId(-1), m_dwListStyle(0), m_hWndListOwner(NULL)
{
    m_barPosition = qxpBarListBox;
}

CQXPControlComboBoxList::~CQXPControlComboBoxList()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

// Makes the list box window once and reports TRUE while it exists. An owner-drawn style with a
// live owner window is made as a child of that owner, which then receives its measure and draw
// messages. It is then turned into an owned popup. Any other style drops the owner-draw bits and
// makes a plain popup. The gripper bar style bit is always removed first.
BOOL CQXPControlComboBoxList::CreateListWindow()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        return TRUE;
    const DWORD kOwnerDraw = LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE;
    const DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE;
    const DWORD kListBits = WS_CLIPCHILDREN | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
    DWORD dwStyle = m_dwListStyle & ~QXP_CBRS_GRIPPER;
    if ((dwStyle & kOwnerDraw) && m_hWndListOwner && ::IsWindow(m_hWndListOwner)) {
        // An owner-drawn list is made on its owner window, which hears its
        // WM_MEASUREITEM and WM_DRAWITEM (and hands them back, reflected),
        // then becomes a popup owned by that window.
        if (!CreateEx(kExStyle, "LISTBOX", "", dwStyle | WS_CHILD | kListBits, 0, 0, 0, 0, m_hWndListOwner, NULL))
            return FALSE;
        // Swaps WS_CHILD for WS_POPUP and detaches the window from its parent. Setting
        // GWLP_HWNDPARENT afterwards makes the owner window its owner instead of its parent.
        LONG_PTR nStyle = ::GetWindowLongPtrA(m_hWnd, GWL_STYLE);
        ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, (nStyle & ~(LONG_PTR)WS_CHILD) | WS_POPUP);
        ::SetParent(m_hWnd, NULL);
        ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)m_hWndListOwner);
    } else if (!CreateEx(kExStyle, "LISTBOX", "", (dwStyle & ~kOwnerDraw) | WS_POPUP | kListBits, 0, 0, 0, 0, NULL,
                         NULL)) {
        return FALSE;
    }
    // A list icon id set before the window existed only takes effect here, because
    // UpdateItemHeight does nothing without a window.
    UpdateItemHeight();
    return TRUE;
}

// Only a list with an icon id fixes its item height. Otherwise the list box keeps the height it
// computes from its font.
void CQXPControlComboBoxList::UpdateItemHeight()
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    // Items with icons are as tall as an icon and 4 pixels.
    if (m_nListIconId != -1)
        ::SendMessageA(m_hWnd, LB_SETITEMHEIGHT, 0, 16 + 4);
}

// Remakes the window so a changed style or owner takes effect. The strings and the selection live
// only in the window, so they are copied out, then added back in the same order. If the old window
// survives DestroyWindow, the list is left untouched.
void CQXPControlComboBoxList::RecreateListWindow()
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    std::vector<CString> items;
    CString str;
    for (int i = 0; i < GetCount(); i++) {
        GetText(i, str);
        items.push_back(str);
    }
    int nSel = GetCurSel();
    HWND hWndOld = m_hWnd;
    ::DestroyWindow(hWndOld);
    if (::IsWindow(hWndOld))
        return;
    if (!CreateListWindow())
        return;
    for (const CString& strItem : items)
        AddString(strItem);
    // An empty selection (-1) is not sent back, so the new list starts with nothing selected.
    if (nSel >= 0)
        ::SendMessageA(m_hWnd, LB_SETCURSEL, (WPARAM)nSel, 0);
}

void CQXPControlComboBoxList::SetListStyle(DWORD dwStyle)
{
    // An unchanged style does not remake the window.
    if (dwStyle == m_dwListStyle)
        return;
    m_dwListStyle = dwStyle;
    RecreateListWindow();
}

void CQXPControlComboBoxList::SetListOwner(HWND hWndOwner)
{
    m_hWndListOwner = hWndOwner;
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    const DWORD kOwnerDraw = LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE;
    // An owner-drawn list made without an owner (drawing nothing) is made
    // again on this one; any other list only changes hands.
    if ((m_dwListStyle & kOwnerDraw) && !(GetStyle() & kOwnerDraw) && hWndOwner)
        RecreateListWindow();
    else
        ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)hWndOwner);
}

void CQXPControlComboBoxList::SetListIconId(int nIconId)
{
    m_nListIconId = nIconId;
    UpdateItemHeight();
}

// Forwards the measure and draw messages that the owner reflects back to the control. It reports
// them as handled with TRUE.
BOOL CQXPControlComboBoxList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The owner window hands the drawing of the items back.
    if (message == WM_DRAWITEM) {
        DrawItem((LPDRAWITEMSTRUCT)lParam);
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MeasureItem((LPMEASUREITEMSTRUCT)lParam);
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
    return CQXPControlComboBoxPopupBar::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CQXPControlComboBoxList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Wheel, scroll and text messages skip the popup bar's handling and go straight to the list
    // box's own procedure, so the native scrolling and item text keep working.
    switch (message) {
    case WM_MOUSEACTIVATE:
        // The list never takes the activation (or the focus) from the field.
        return MA_NOACTIVATE;
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return DefWindowProc(message, wParam, lParam);
    default:
        return CQXPControlComboBoxPopupBar::WindowProc(message, wParam, lParam);
    }
}

// Painting, background, timers and the non-client size are left to the list box's default
// handling.
void CQXPControlComboBoxList::OnPaint() { Default(); }
BOOL CQXPControlComboBoxList::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    return (BOOL)Default();
}

void CQXPControlComboBoxList::OnTimer(UINT_PTR nIDEvent)
{
    (void)nIDEvent;
    Default();
}

void CQXPControlComboBoxList::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    (void)bCalcValidRects;
    (void)lpncsp;
    Default();
}

// Lets the list box paint its frame, then paints over the outer two pixels in window coordinates.
void CQXPControlComboBoxList::OnNcPaint()
{
    Default();
    // The two-pixel edge: outer frame and inner frame in the bars' colours.
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    // Moves the screen rectangle to the origin for the window DC. For example, (100,200)-(300,400)
    // becomes (0,0)-(200,200).
    rc.OffsetRect(-rc.left, -rc.top);
    HDC hdc = ::GetWindowDC(m_hWnd);
    CQXPThemePainter* pPaintManager = GetPaintManager();
    CDC* pDC = CDC::FromHandle(hdc);
    COLORREF clrOuter = pPaintManager->GetColor(qxColorMenuBorder);
    COLORREF clrInner = pPaintManager->GetColor(COLOR_WINDOW);
    // Draw3dRect with the same colour twice draws a plain one-pixel frame. The inner frame is
    // drawn one pixel further in.
    pDC->Draw3dRect(rc, clrOuter, clrOuter);
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(rc, clrInner, clrInner);
    ::ReleaseDC(m_hWnd, hdc);
}

void CQXPControlComboBoxList::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    // The choice is made on the release.
}

// Double clicks are swallowed as well, so the list box never acts on them.
void CQXPControlComboBoxList::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
}

// Hot-tracks the item under the mouse. The selection follows the pointer without committing
// anything.
void CQXPControlComboBoxList::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    LRESULT lHit = ::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    // LB_ITEMFROMPOINT sets the high word to 0 only when the point lies in the client area, and
    // the low word is then the nearest item. A point below the last row or outside the list leaves
    // the selection unchanged.
    if (HIWORD(lHit) == 0) {
        int nItem = (int)LOWORD(lHit);
        if (nItem != GetCurSel())
            SetCurSel(nItem);
    }
}

// Leaving the list keeps the last hovered item selected.
void CQXPControlComboBoxList::OnMouseLeave() {}

// A release inside the client area commits the hovered item. It first copies the item into the
// field, then executes the control. A release outside, or with no combo control attached, does
// nothing.
void CQXPControlComboBoxList::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    CRect rc;
    GetClientRect(&rc);
    CQXPControlComboBox* pControl = GetComboControl();
    if (!pControl || !rc.PtInRect(point))
        return;
    // Holds a reference to the control across both calls, so it stays alive even if they drop
    // other references to it.
    pControl->InternalAddRef();
    pControl->OnSelChanged();
    pControl->OnExecute();
    pControl->InternalRelease();
}

// Without a window this returns -1, the same value LB_ERR gives for "no selection".
int CQXPControlComboBoxList::GetCurSel() const
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return -1;
    return (int)::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0);
}

// A prefix search through the list box. With nStart -1 the whole list is searched. An empty or
// windowless list gives LB_ERR without asking the window.
int CQXPControlComboBoxList::FindString(int nStart, LPCSTR lpszText) const
{
    if (!m_hWnd || !::IsWindow(m_hWnd) || GetCount() == 0)
        return LB_ERR;
    return (int)::SendMessageA(m_hWnd, LB_FINDSTRING, (WPARAM)nStart, (LPARAM)lpszText);
}

int CQXPControlComboBoxList::FindStringExact(int nStart, LPCSTR lpszText) const
{
    if (!m_hWnd || !::IsWindow(m_hWnd) || GetCount() == 0)
        return LB_ERR;
    return (int)::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, (WPARAM)nStart, (LPARAM)lpszText);
}

// Returns 0 on success and LB_ERR for an index outside 0..count-1. The list box's own result is
// reduced to these two values.
int CQXPControlComboBoxList::SetTopIndex(int nIndex)
{
    if (!m_hWnd || !::IsWindow(m_hWnd) || nIndex < 0 || nIndex >= GetCount())
        return LB_ERR;
    return ::SendMessageA(m_hWnd, LB_SETTOPINDEX, (WPARAM)nIndex, 0) == LB_ERR ? LB_ERR : 0;
}

// Any index out of range becomes -1, which clears the selection. For example, with 5 items,
// SetCurSel(7) leaves nothing selected.
void CQXPControlComboBoxList::SetCurSel(int nIndex)
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    if (nIndex < 0 || nIndex >= GetCount())
        nIndex = -1;
    ::SendMessageA(m_hWnd, LB_SETCURSEL, (WPARAM)nIndex, 0);
}

void CQXPControlComboBoxList::GetText(int nIndex, CString& strText) const
{
    strText.Empty();
    // Never asks the list box for an index it does not hold (-1 included).
    if (!m_hWnd || !::IsWindow(m_hWnd) || nIndex < 0 || nIndex >= GetCount())
        return;
    strText = fx::ListEntryText(m_hWnd, nIndex, fx::LIST_BOX);
}

int CQXPControlComboBoxList::GetCount() const
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return 0;
    // A failing count (LB_ERR) is read as 0, so loops over the items simply do nothing.
    int n = (int)::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0);
    return n < 0 ? 0 : n;
}

// Adding an item creates the window on demand. Items therefore always have a window to live in.
int CQXPControlComboBoxList::AddString(LPCSTR lpszText)
{
    if (!CreateListWindow())
        return LB_ERR;
    return (int)::SendMessageA(m_hWnd, LB_ADDSTRING, 0, (LPARAM)lpszText);
}

int CQXPControlComboBoxList::InsertString(int nIndex, LPCSTR lpszText)
{
    if (!CreateListWindow())
        return LB_ERR;
    return (int)::SendMessageA(m_hWnd, LB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszText);
}

// A bad index returns LB_ERR without sending anything. Otherwise the list box's new count is
// returned.
int CQXPControlComboBoxList::DeleteString(int nIndex)
{
    if (!m_hWnd || !::IsWindow(m_hWnd) || nIndex < 0 || nIndex >= GetCount())
        return LB_ERR;
    return (int)::SendMessageA(m_hWnd, LB_DELETESTRING, (WPARAM)nIndex, 0);
}

void CQXPControlComboBoxList::ResetContent()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0);
}

// Falls back to 16 pixels when there is no window or the list box reports no positive height.
int CQXPControlComboBoxList::GetItemHeight() const
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return 16;
    int n = (int)::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, 0, 0);
    return n > 0 ? n : 16;
}

// Replaces this list's items with copies of the other list's texts. The icon id is copied first so
// the row height is set before items arrive. A null source changes nothing.
void CQXPControlComboBoxList::CopyList(const CQXPControlComboBoxList* pOther)
{
    if (!pOther)
        return;
    SetListIconId(pOther->m_nListIconId);
    ResetContent();
    CString str;
    for (int i = 0; i < pOther->GetCount(); i++) {
        pOther->GetText(i, str);
        AddString(str);
    }
}

void CQXPControlComboBoxList::DoPropExchange(CQXPPropExchange* pPX)
{
    CQXPControlComboBoxPopupBar::DoPropExchange(pPX);
    // The list icon id is exchanged only for schemas above 23. Older data keeps the default -1,
    // meaning no icons.
    if (pPX->GetSchema() > 23)
        ExchangeIntProp(pPX, "ListIconId", &m_nListIconId, -1);
    // The items sit in an "Items" section under the names Item0, Item1 and so on. Nothing is
    // exchanged when the section cannot be opened.
    PropExchangeSectionPtr section(pPX, "Items");
    if (!section.get())
        return;
    if (pPX->IsStoring()) {
        // Items live in the list window; a list without one stores none.
        DWORD nCount = (DWORD)GetCount();
        section->WriteItemCount(nCount);
        for (DWORD i = 0; i < nCount; i++) {
            CString strName, strItem;
            strName.Format("Item%i", (int)i);
            GetText((int)i, strItem);
            ExchangeTextProp(section, strName, &strItem);
        }
        return;
    }
    // Loading needs the window to hold the items. If the window cannot be made, the stored items
    // are skipped.
    if (!CreateListWindow())
        return;
    // Reapplies the row height, since CreateListWindow returns early when the window already
    // exists and the icon id may just have been read.
    UpdateItemHeight();
    ResetContent();
    // A damaged count must not make the list allocate without end.
    const DWORD kMaxItems = 65536;
    DWORD nCount = section->ReadItemCount();
    if (nCount > kMaxItems)
        nCount = kMaxItems;
    // Stops at the first item that cannot be read. For example, a stored count of 3 with Item1
    // missing loads only Item0.
    for (DWORD i = 0; i < nCount; i++) {
        CString strName, strItem;
        strName.Format("Item%i", (int)i);
        if (!ExchangeTextProp(section, strName, &strItem))
            break;
        AddString(strItem);
    }
}

// Sizes the drop-down as at most the control's row count of items, and never fewer than one row.
// For example, 12 rows allowed, 5 items of 20 pixels gives 5*20+4 = 104 pixels. The width is the
// control's width, or 100 without a control.
CSize CQXPControlComboBoxList::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    (void)nLength;
    (void)dwMode;
    CQXPControlComboBox* pControl = GetComboControl();
    int nRows = pControl ? pControl->GetDropDownItemCount() : 12;
    int nCount = GetCount();
    if (nRows > nCount)
        nRows = nCount;
    if (nRows < 1)
        nRows = 1;
    int nWidth = pControl ? pControl->GetRect().Width() : 100;
    // The extra 4 pixels are the two-pixel edge at the top and bottom.
    return CSize(nWidth, GetItemHeight() * nRows + 4);
}

// Drawing and measuring are delegated to the combo control. A list with no control attached leaves
// the structures as they are.
void CQXPControlComboBoxList::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CQXPControlComboBox* pControl = GetComboControl();
    if (pControl)
        pControl->DrawItem(lpDIS);
}

void CQXPControlComboBoxList::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    CQXPControlComboBox* pControl = GetComboControl();
    if (pControl)
        pControl->MeasureItem(lpMIS);
}

// Enter is handled here even if the base popup bar would treat it otherwise, and it is reported as
// handled with 1.
int CQXPControlComboBoxList::ProcessHookKeyDown(UINT nKey)
{
    CQXPControlComboBox* pControl = GetComboControl();
    if (pControl && nKey == VK_RETURN) {
        // Enter in the open list commits the control.
        pControl->InternalAddRef();
        pControl->OnExecute();
        pControl->InternalRelease();
        return 1;
    }
    return CQXPControlComboBoxPopupBar::ProcessHookKeyDown(nKey);
}

// Moves the list's selection for a key and reports whether the key was taken. When the selection
// changes, the control copies the new item into its field.
int CQXPControlComboBoxList::ProcessKey(CQXPControlComboBox* pControl, UINT nKey, LPARAM lParam)
{
    (void)lParam;
    if (!pControl || !m_hWnd || !::IsWindow(m_hWnd))
        return 0;
    BOOL bAlt = ::GetKeyState(VK_MENU) < 0;
    BOOL bEdit = pControl->GetEditCtrl() && ::IsWindow(pControl->GetEditCtrl()->GetSafeHwnd());
    int nOldSel = GetCurSel();
    // With an edit field, only Page Up/Down and the arrows move the list. Alt combinations and all
    // other keys return 0 and are left to the edit.
    if (bEdit) {
        if (bAlt)
            return 0;
        if (nKey != VK_PRIOR && nKey != VK_NEXT && nKey != VK_UP && nKey != VK_DOWN)
            return 0;
        ::SendMessageA(m_hWnd, WM_KEYDOWN, nKey, 0);
    } else {
        // Alt+Up/Down and F4 return 0, because the control uses them to toggle the list.
        if ((bAlt && (nKey == VK_UP || nKey == VK_DOWN)) || (!bAlt && nKey == VK_F4))
            return 0;
        // Mode 2 maps the key to its unshifted character, or 0 when it has none. Printable results
        // are sent as WM_CHAR so the list box jumps to a matching item; other keys go as
        // key-downs. For example, the B key yields 0x42, while VK_DOWN yields 0.
        UINT nChar = ::MapVirtualKeyA(nKey, 2) & 0x7FFF;
        if (nChar >= 0x20)
            ::SendMessageA(m_hWnd, WM_CHAR, nChar, 0); // letters jump to items
        else
            ::SendMessageA(m_hWnd, WM_KEYDOWN, nKey, 0);
    }
    if (GetCurSel() != nOldSel) {
        pControl->OnSelChanged();
        if (bEdit) {
            // Selects all of the copied text and scrolls to it, so the next typed character
            // replaces it.
            pControl->GetEditCtrl()->SendMessage(EM_SETSEL, 0, -1);
            pControl->GetEditCtrl()->SendMessage(EM_SCROLLCARET, 0, 0);
        }
    }
    return 1;
}

// When tracking ends and the mode really changed, the close is reported to the control. A
// reference is held so the control survives the close handling.
BOOL CQXPControlComboBoxList::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    CQXPControlComboBox* pControl = GetComboControl();
    if (pControl)
        pControl->InternalAddRef();
    BOOL bChanged = CQXPControlComboBoxPopupBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
    if (bChanged && !bMode)
        OnComboClosed(pControl);
    if (pControl)
        pControl->InternalRelease();
    return bChanged;
}

// Only hides the window. The window, with its items, stays alive for the next opening.
void CQXPControlComboBoxList::DismissWindow()
{
    ::ShowWindow(m_hWnd, SW_HIDE);
}

// ===========================================================================
// CQXPControlComboBox

IMPLEMENT_DYNCREATE(CQXPControlComboBox, CQXPControlPopup)

CQXPControlComboBox::CQXPControlComboBox()
    : CQXPEditBox(this, FALSE, CBN_SETFOCUS, CBN_KILLFOCUS), m_bDropDown(TRUE), m_nComboStyle(0),
      m_nSavedSel(-1), m_bAutoComplete(FALSE), m_bSuppressCompletion(FALSE), m_nEditIconId(0), m_bCommitted(FALSE),
      m_nDropDownItemCount(12), m_nCurSel(-1), m_bUpdating(FALSE), m_bCompleting(FALSE)
{
    // The list window is made at once, so items can be added before the control is ever shown. The
    // control starts in drop-down style with an edit window.
    m_controlType = qxpControlComboBox;
    m_nWidth = 100;
    CQXPControlComboBoxList* pList = new CQXPControlComboBoxList;
    pList->CreateListWindow();
    SetCommandBar(pList);
    // SetCommandBar keeps a reference of its own, so the creator's reference is dropped here.
    pList->InternalRelease(); // the control's reference stays
    m_pEdit = CreateEditWindow();
    m_pEdit->m_pOwner = this;
}

CQXPControlComboBox::~CQXPControlComboBox()
{
    // Unlinks the list from this control if it still points here, so the list bar does not hold a
    // pointer to a destroyed control.
    CQXPControlComboBoxPopupBar* pBar = GetListBar();
    if (pBar && pBar->m_pControlPopup == this)
        pBar->m_pControlPopup = NULL;
}

// Returns NULL unless the drop-down is the list-box kind. GetListBar also accepts any other combo
// popup bar.
CQXPControlComboBoxList* CQXPControlComboBox::GetComboList() const
{
    return dynamic_cast<CQXPControlComboBoxList*>(m_pCommandBar);
}

CQXPControlComboBoxPopupBar* CQXPControlComboBox::GetListBar() const
{
    return dynamic_cast<CQXPControlComboBoxPopupBar*>(m_pCommandBar);
}

// --- style ------------------------------------------------------------------------

void CQXPControlComboBox::SetDropDown(BOOL bDropDown)
{
    // Drop-down style needs an edit window, and list style has none. The edit window is destroyed
    // and unlinked before it is deleted.
    m_bDropDown = bDropDown;
    if (bDropDown) {
        if (!m_pEdit) {
            m_pEdit = CreateEditWindow();
            m_pEdit->m_pOwner = this;
        }
    } else if (m_pEdit) {
        DestroyEditWindow();
        m_pEdit->m_pOwner = NULL;
        delete m_pEdit;
        m_pEdit = NULL;
    }
    // Either way the field's layout changes, so the parent bar is laid out again later.
    m_bReposition = TRUE;
    DelayLayoutParent();
}

void CQXPControlComboBox::SetComboStyle(int nStyle)
{
    if (m_nComboStyle == nStyle)
        return;
    m_nComboStyle = nStyle;
    DelayLayoutParent();
}

void CQXPControlComboBox::SetEditIconId(int nId)
{
    if (m_nEditIconId == nId)
        return;
    m_nEditIconId = nId;
    m_bReposition = TRUE;
    DelayLayoutParent();
}

// Style 1 is the one passed as the flag to the caption check.
BOOL CQXPControlComboBox::IsCaptionVisible() const
{
    return QxpIsBoxCaptionVisible(this, m_nComboStyle == 1);
}

// --- items and selection -------------------------------------------------------------

void CQXPControlComboBox::ResetContent()
{
    // Also clears the cached selection and the selection saved for a cancel, so neither points
    // past the now empty list.
    if (GetComboList())
        GetComboList()->ResetContent();
    m_nCurSel = -1;
    m_nSavedSel = -1;
}

CString CQXPControlComboBox::GetLBText(int nIndex) const
{
    CString str;
    if (GetListBar())
        GetListBar()->GetText(nIndex, str);
    return str;
}

int CQXPControlComboBox::GetCurSel() const
{
    // A list box answers while its window lives; other drop-downs always.
    CQXPControlComboBoxPopupBar* pBar = GetListBar();
    // A list-box bar answers while its window lives. Any other kind of bar always answers.
    // Otherwise the cached m_nCurSel is used.
    if (pBar && (!GetComboList() || ::IsWindow(pBar->GetSafeHwnd())))
        return pBar->GetCurSel();
    return m_nCurSel;
}

// Normalises the index and, only when it differs from the current selection, stores it, moves the
// list and notifies. For example, with 3 items SetCurSel(5) becomes -1; if nothing was selected,
// nothing happens and no CBN_SELCHANGE is sent.
void CQXPControlComboBox::SetCurSel(int nIndex)
{
    if (nIndex < -1 || nIndex >= GetCount())
        nIndex = -1;
    if (nIndex == GetCurSel())
        return;
    m_nCurSel = nIndex;
    if (GetListBar())
        GetListBar()->SetCurSel(nIndex);
    OnSelChanged();
}

// Returns an empty string when there is no valid selection.
CString CQXPControlComboBox::GetListSelectedText() const
{
    int nSel = GetCurSel();
    if (nSel < 0 || nSel >= GetCount())
        return CString();
    return GetLBText(nSel);
}

void CQXPControlComboBox::OnSelChanged()
{
    // m_bUpdating marks this write as the control's own. OnEditTextChanged and SyncListWithText
    // then ignore the resulting text change.
    m_bUpdating = TRUE;
    SetEditText(GetListSelectedText());
    m_bUpdating = FALSE;
    RedrawParent();
    NotifySite(CBN_SELCHANGE);
}

// Makes the list follow the typed text. An exact match is selected. Otherwise the selection is
// cleared and the first prefix match is scrolled to the top. For example, with items Apple and
// Apricot, the text "Ap" selects nothing and shows Apple first.
void CQXPControlComboBox::SyncListWithText()
{
    CQXPControlComboBoxPopupBar* pList = GetListBar();
    // Nothing is done during the control's own writes, without an edit field or bar, or for a
    // list-box bar whose window is gone.
    if (m_bUpdating || !m_pEdit || !pList || (GetComboList() && !::IsWindow(pList->GetSafeHwnd())))
        return;
    CString strText = GetEditTextWithoutHint();
    int nExact = pList->FindStringExact(-1, strText);
    if (nExact >= 0) {
        pList->SetCurSel(nExact);
        return;
    }
    pList->SetCurSel(-1);
    // Empty text skips the prefix search, because every item would match.
    int nPrefix = strText.IsEmpty() ? -1 : pList->FindString(-1, strText);
    if (nPrefix >= 0)
        pList->SetTopIndex(nPrefix);
}

// --- text -------------------------------------------------------------------------------

void CQXPControlComboBox::SetEditHint(const CString& strHint)
{
    CQXPEditBox::SetEditHint(strHint);
    RedrawParent();
}

// --- the edit window ------------------------------------------------------------------

void CQXPControlComboBox::AddIconSpace(CRect& rcEdit)
{
    // Room is made only for a positive icon id whose 16-pixel image exists. For example, a left
    // edge of 40 becomes 58, the icon plus a 2-pixel gap.
    if (m_nEditIconId <= 0)
        return;
    CQXPIconImage* pImage = GetGlobalImageManager()->GetImage((UINT)m_nEditIconId, 16);
    int cx = pImage ? 16 : 0;
    if (cx > 0)
        rcEdit.left += cx + 2;
}

CRect CQXPControlComboBox::GetEditWindowRect()
{
    CRect rc = m_rcControl;
    // The edit sits inside the field with insets of 4 after the label, 3 at the top and bottom,
    // and 3 before the button. For example, a control of (0,0)-(150,22) with no label and a
    // 12-pixel button gives (4,3)-(135,19).
    CRect rcEdit(rc.left + m_layout.nLabelWidth + 4, rc.top + 3, rc.right - m_layout.nButtonWidth - 3, rc.bottom - 3);
    AddIconSpace(rcEdit);
    return rcEdit;
}

void CQXPControlComboBox::SetRect(const CRect& rc)
{
    OnBoxRectChanged(rc);
}

void CQXPControlComboBox::SetParent(CQXPCommandBar* pParent)
{
    // Losing the parent destroys the edit window. A new parent marks the edit for repositioning.
    if (pParent != m_pParent) {
        if (!pParent)
            DestroyEditWindow();
        else
            m_bReposition = TRUE;
    }
    CQXPControlPopup::SetParent(pParent);
    // The list belongs to the owner window of the new bar.
    if (pParent && GetComboList()) {
        CWnd* pSite = pParent->GetOwnerSite();
        GetComboList()->SetListOwner(pSite ? pSite->GetSafeHwnd() : NULL);
    }
}

void CQXPControlComboBox::SetHideFlags(DWORD dwFlags)
{
    // The edit box handlers run only for a real change of flags or of the enabled state.
    if (dwFlags == m_dwHideFlags)
        return;
    CQXPControlPopup::SetHideFlags(dwFlags);
    OnBoxHideFlagsChanged();
}

void CQXPControlComboBox::SetEnabled(BOOL bEnabled)
{
    if (m_bEnabled == bEnabled)
        return;
    CQXPControlPopup::SetEnabled(bEnabled);
    OnBoxEnabledChanged();
}

void CQXPControlComboBox::OnParentDestroying()
{
    DestroyEditWindow();
}

// Closes the list directly instead of through the parent's SetPopuped, because the parent's
// indexes no longer match this control. The parent's popup index is cleared only if it still names
// this control's index.
void CQXPControlComboBox::OnRemoved()
{
    // The bar's indexes have moved on: the list is closed directly.
    if (m_bPopup) {
        CQXPControlPopup::OnSetPopup(FALSE);
        if (m_pParent && m_pParent->GetPopupedIndex() == m_nIndex)
            m_pParent->m_nPopuped = -1;
    }
    if (m_bFocused)
        SetFocused(FALSE);
    DestroyEditWindow();
    CQXPControlPopup::OnRemoved();
}

void CQXPControlComboBox::Copy(CQXPControl* pControl, BOOL bRecursive)
{
    // The combo fields are copied before the base copy. SetDropDown creates or destroys the edit
    // window to match the other control.
    CQXPControlComboBox* pOther = dynamic_cast<CQXPControlComboBox*>(pControl);
    if (pOther) {
        m_dwEditStyle = pOther->m_dwEditStyle;
        m_nComboStyle = pOther->m_nComboStyle;
        m_strEditHint = pOther->m_strEditHint;
        SetDropDown(pOther->m_bDropDown);
        SetEditTextOrHint(pOther->GetEditTextWithoutHint());
        m_bAutoComplete = pOther->m_bAutoComplete;
        m_dwShellAutoCompleteFlags = pOther->m_dwShellAutoCompleteFlags;
        m_nEditIconId = pOther->m_nEditIconId;
        m_nDropDownItemCount = pOther->m_nDropDownItemCount;
    }
    // The popup control's copy would share the other list: keep our own.
    CQXPControl::Copy(pControl, bRecursive);
    // Between two list-box combos, only the items and icon id are copied into this control's own
    // list. Any other drop-down bar is cloned and replaces this control's bar.
    if (pOther && GetComboList() && pOther->GetComboList()) {
        GetComboList()->CopyList(pOther->GetComboList());
    } else if (pOther && pOther->GetListBar()) {
        // Another kind of drop-down (a gallery): a copy of its own.
        CQXPPopupBar* pBar = pOther->GetListBar()->Clone(TRUE);
        if (pBar) {
            SetCommandBar(pBar);
            // SetCommandBar keeps its own reference to the clone, so the clone's creation
            // reference is dropped.
            pBar->InternalRelease();
        }
    }
}

void CQXPControlComboBox::DoPropExchange(CQXPPropExchange* pPX)
{
    CQXPControlPopup::DoPropExchange(pPX);
    UINT nSchema = pPX->GetSchema();
    ExchangeBoolProp(pPX, "DropDown", &m_bDropDown, TRUE);
    ExchangeIntProp(pPX, "Width", &m_nWidth, 0);
    ExchangeIntProp(pPX, "ComboStyle", &m_nComboStyle, 0);
    // Fields added in schema 9 and schema 17 are exchanged only for newer data. Older data keeps
    // the values already in the control.
    if (nSchema > 8) {
        ExchangeTextPropDefault(pPX, "EditHint", &m_strEditHint, "");
        // The flags are exchanged through UINT temporaries and copied back. This happens when
        // storing as well, where the value is unchanged.
        UINT nFlags = m_dwShellAutoCompleteFlags;
        ExchangeIntProp(pPX, "ShellAutoCompleteFlags", &nFlags, 0u);
        m_dwShellAutoCompleteFlags = nFlags;
        ExchangeBoolProp(pPX, "AutoComplete", &m_bAutoComplete, FALSE);
        ExchangeIntProp(pPX, "EditIconId", &m_nEditIconId, 0);
        ExchangeIntProp(pPX, "DropDownItemCount", &m_nDropDownItemCount, 12);
    }
    if (nSchema > 16) {
        UINT nStyle = m_dwEditStyle;
        ExchangeIntProp(pPX, "EditStyle", &nStyle, 0u);
        m_dwEditStyle = nStyle;
    }
    // After loading, the edit window and auto-complete are rebuilt from the values just read.
    if (pPX->IsLoading()) {
        SetDropDown(m_bDropDown);
        SetShellAutoCompleteFlags(m_dwShellAutoCompleteFlags);
    }
}

// Lets the base restore the drop-down, but keeps this control's own list if the result is not a
// list-box bar. The reference held here keeps the old list alive while the base replaces it.
void CQXPControlComboBox::RestorePopupFromList(CommandBarList* pList)
{
    CQXPControlComboBoxList* pOwn = GetComboList();
    if (pOwn)
        pOwn->InternalAddRef();
    CQXPControlPopup::RestorePopupFromList(pList);
    if (!GetComboList() && pOwn) {
        // Not a list: the control keeps the one it had.
        SetCommandBar(pOwn);
    }
    if (pOwn)
        pOwn->InternalRelease();
}

// --- drawing ----------------------------------------------------------------------------------

void CQXPControlComboBox::Draw(CDC* pDC)
{
    // On a popup bar only the base drawing is done. Elsewhere the field between the label and the
    // button gets its icon and text.
    CQXPControl::Draw(pDC);
    if (m_pParent && m_pParent->GetType() == qxpBarTypePopup)
        return;
    CRect rcField = m_rcControl;
    rcField.left += m_layout.nLabelWidth;
    rcField.right -= m_layout.nButtonWidth;
    DrawEditText(pDC, rcField);
}

// Draws the field's icon, vertically centred at its middle minus 8 pixels. When an edit window
// exists, the edit shows the text itself, so nothing more is drawn.
void CQXPControlComboBox::DrawEditText(CDC* pDC, CRect rcText)
{
    BOOL bEnabled = GetEnabled() != 0;
    if (m_nEditIconId > 0) {
        CQXPIconImage* pImage = GetGlobalImageManager()->GetImage((UINT)m_nEditIconId, 16);
        if (pImage) {
            CQXPThemePainter* pPaintManager = GetPaintManager();
            pPaintManager->DrawImage(pDC, CPoint(rcText.left + 2, (rcText.top + rcText.bottom) / 2 - 8), CSize(16, 16),
                                     pImage, FALSE, FALSE, bEnabled, FALSE, FALSE);
            rcText.left += 16 + 2;
        }
    }
    if (m_pEdit)
        return;
    // Drop-down-list style: a focused field shows its selection highlighted.
    if (bEnabled && m_bFocused) {
        ToolkitColorManager* pColors = ToolkitColorManager::Instance();
        CRect rcFill(rcText.left + 3, rcText.top + 4, rcText.right - 3, rcText.bottom - 4);
        pDC->FillSolidRect(rcFill, pColors->GetColor(COLOR_HIGHLIGHT));
        CString strText = GetListSelectedText();
        COLORREF clrOld = pDC->SetTextColor(pColors->GetColor(COLOR_HIGHLIGHTTEXT));
        int nMode = pDC->SetBkMode(TRANSPARENT);
        CRect rcDraw(rcFill.left + 1, rcFill.top, rcFill.right, rcFill.bottom);
        pDC->DrawText(strText, rcDraw, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        pDC->SetBkMode(nMode);
        pDC->SetTextColor(clrOld);
    }
}

// Paints one owner-drawn row with the menus' selection look and text colour. itemID -1, which the
// list box sends for an empty list, draws nothing.
void CQXPControlComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CQXPControlComboBoxList* pList = GetComboList();
    if (!lpDIS || (int)lpDIS->itemID < 0 || !pList)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CQXPThemePainter* pPaintManager = m_pParent ? m_pParent->GetPaintManager() : GetGlobalPaintManager();
    BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    CRect rc(lpDIS->rcItem);
    // The menus' selection and text colours.
    if (bSelected)
        pPaintManager->DrawRectangle(pDC, rc, TRUE, FALSE, TRUE, FALSE, FALSE, qxpBarTypePopup, qxpBarPopup);
    else
        pDC->FillSolidRect(rc, pPaintManager->GetColor(COLOR_WINDOW));
    COLORREF clrText = pPaintManager->GetRectangleTextColor(bSelected, FALSE, TRUE, FALSE, FALSE, qxpBarTypePopup,
                                                            qxpBarPopup);
    // Item n shows the icon ListIconId + n, hot while selected.
    if (pList->m_nListIconId != -1) {
        const int kIcon = 16;
        CQXPIconImage* pImage = GetImageManager()->GetImage((UINT)(pList->m_nListIconId + (int)lpDIS->itemID), kIcon);
        if (pImage)
            pPaintManager->DrawImage(pDC, CPoint(rc.left + 2, (rc.top + rc.bottom - kIcon) / 2), CSize(kIcon, kIcon),
                                     pImage, bSelected, FALSE, TRUE, FALSE, FALSE, FALSE);
        rc.left += kIcon + 2;
    }
    CString strText;
    pList->GetText((int)lpDIS->itemID, strText);
    COLORREF clrOld = pDC->SetTextColor(clrText);
    int nMode = pDC->SetBkMode(TRANSPARENT);
    rc.left += 3;
    pDC->DrawText(strText, rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SetBkMode(nMode);
    pDC->SetTextColor(clrOld);
}

void CQXPControlComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    // Every row gets the list's item height, or 16 pixels without a list. Variable-height lists
    // thus still use one height.
    if (lpMIS)
        lpMIS->itemHeight = GetComboList() ? (UINT)GetComboList()->GetItemHeight() : 16;
}

// --- the list ---------------------------------------------------------------------------------

BOOL CQXPControlComboBox::OnSetPopup(BOOL bPopup)
{
    // Closing always goes through the base. Opening needs a drop-down bar and a parent bar, and
    // reports FALSE if the state does not change.
    if (bPopup == m_bPopup)
        return FALSE;
    if (!bPopup)
        return CQXPControlPopup::OnSetPopup(FALSE);
    if (!GetListBar() || !m_pParent)
        return FALSE;
    // Opening resets the commit flag and saves the selection, so OnListClosed can restore it if
    // nothing is chosen.
    m_bCommitted = FALSE;
    m_nSavedSel = GetCurSel();
    if (m_pAutoComplete)
        m_pAutoComplete->HideDropDown();
    CQXPThemePainter* pPaintManager = m_pParent->GetPaintManager();
    if (CQXPControlComboBoxList* pList = GetComboList()) {
        pList->m_pListCommandBars = GetCommandBars();
        // The font and reading direction are set only on a live list-box window, each time the
        // list opens, so they follow the current manager.
        if (::IsWindow(pList->GetSafeHwnd())) {
            pList->SendMessage(WM_SETFONT, (WPARAM)pPaintManager->GetIconFont()->GetSafeHandle(), FALSE);
            // The list reads as the manager does: right to left, with its
            // scroll bar on the left, or not.
            const LONG_PTR kRTLBits = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
            CQXPCommandBars* pCommandBars = GetCommandBars();
            LONG_PTR nExStyle = ::GetWindowLongPtrA(pList->GetSafeHwnd(), GWL_EXSTYLE);
            LONG_PTR nWanted = (pCommandBars && pCommandBars->IsLayoutRTL()) ? (nExStyle | kRTLBits)
                                                                             : (nExStyle & ~kRTLBits);
            if (nWanted != nExStyle)
                ::SetWindowLongPtrA(pList->GetSafeHwnd(), GWL_EXSTYLE, nWanted);
        }
    }
    // The edit is focused before opening, so typing keeps working while the list is shown.
    if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd()) && ::GetFocus() != m_pEdit->GetSafeHwnd())
        m_pEdit->SetFocus();
    InternalAddRef();
    BOOL bOpened = CQXPControlPopup::OnSetPopup(TRUE);
    if (bOpened)
        OnListOpened();
    InternalRelease();
    return bOpened;
}

// Counts the edit as focused while the list is open. OnListClosed balances this with -1.
void CQXPControlComboBox::OnListOpened()
{
    QxpAddFocusedEdit(+1);
    SyncListWithText();
    NotifySite(CBN_DROPDOWN);
}

void CQXPControlComboBox::OnListClosed()
{
    // A close without a commit cancels. A list-style field that is not focused also goes back to
    // the selection saved when the list opened. CBN_CLOSEUP is sent in every case.
    if (!m_bCommitted) {
        if (!m_pEdit && !m_bFocused)
            SetCurSel(m_nSavedSel);
        NotifySite(CBN_SELENDCANCEL);
    }
    NotifySite(CBN_CLOSEUP);
    QxpAddFocusedEdit(-1);
    RedrawParent();
}

// Closes the open list when the auto-suggest drop-down is shown.
void CQXPControlComboBox::OnAutoSuggestShown()
{
    if (m_bPopup && m_pParent)
        m_pParent->SetPopuped(-1);
}

// --- focus -------------------------------------------------------------------------------------

void CQXPControlComboBox::OnSetFocus(HWND hWndOld)
{
    // Clears the parent bar's selection when the focus arrives from outside, not through the bar's
    // own tracking or an open list. Auto-complete watching starts with the focus.
    NoteFocusArrival(hWndOld);
    if (m_pParent && !m_bFocused && !m_bPopup)
        m_pParent->SetSelected(-1, 0);
    SetFocused(TRUE);
    if (m_pAutoComplete)
        m_pAutoComplete->StartWatch();
}

void CQXPControlComboBox::OnKillFocus()
{
    // An empty field with a hint shows the hint text again once the focus leaves.
    if (GetEditText().IsEmpty() && !GetEffectiveHint().IsEmpty())
        SetEditText(GetEffectiveHint());
    if (m_bPopup && m_pParent)
        m_pParent->SetPopuped(-1);
    SetFocused(FALSE);
    if (m_pAutoComplete)
        m_pAutoComplete->StopWatch();
}

// Gaining the focus saves the selection and clears the commit flag. Losing it without a commit,
// with the list closed and no edit window, restores that selection and sends CBN_SELENDCANCEL.
void CQXPControlComboBox::OnFocusChanging(BOOL bFocused)
{
    if (bFocused) {
        m_nSavedSel = GetCurSel();
        m_bCommitted = FALSE;
    } else if (!m_bCommitted && !m_bPopup && !(m_pEdit && m_pEdit->GetSafeHwnd())) {
        // A list-style box that loses the focus without a choice goes back.
        SetCurSel(m_nSavedSel);
        NotifySite(CBN_SELENDCANCEL);
    }
}

// When the parent deselects this control outside tracking mode, the control also gives up its
// focus.
BOOL CQXPControlComboBox::OnSetSelected(int bSelected)
{
    BOOL bResult = CQXPControlPopup::OnSetSelected(bSelected);
    if (bSelected == 0 && m_bFocused && m_pParent && !m_pParent->IsTrackingMode())
        SetFocused(FALSE);
    return bResult;
}

// --- commands, clicks and keys -------------------------------------------------------------

void CQXPControlComboBox::OnExecute()
{
    // CBN_SELENDOK is sent only for a real selection made in the open list or in a focused
    // list-style field. Either way the current selection becomes the committed one, so a later
    // cancel returns to it.
    int nSel = GetCurSel();
    if (nSel >= 0 && (m_bPopup || (!m_pEdit && m_bFocused)))
        NotifySite(CBN_SELENDOK);
    m_bCommitted = TRUE;
    m_nSavedSel = nSel;
    CQXPControlPopup::OnExecute();
}

void CQXPControlComboBox::OnClick(BOOL bKeyboard, CPoint pt)
{
    // Clicks are ignored while an input method composition is active in the edit.
    if (m_pEdit && m_pEdit->m_bComposited)
        return;
    if (IsCustomizeMode()) {
        if (m_pParent) {
            m_pParent->SetPopuped(-1);
            m_pParent->SetSelected(-1);
            OnCustomizeClick(pt);
        }
        return;
    }
    if (!GetEnabled())
        return;
    // The first keyboard click focuses the field, and a click while focused executes it.
    if (bKeyboard) {
        if (m_bFocused)
            OnExecute();
        else
            SetFocused(TRUE);
        return;
    }
    CQXPControlPopup::OnClick(bKeyboard, pt);
}

// Closes the list on a right click. Returns TRUE in customize mode and FALSE otherwise, focusing
// the edit first if the field was not focused.
BOOL CQXPControlComboBox::OnEditRButtonDown(CPoint ptClient)
{
    (void)ptClient;
    if (m_bPopup && m_pParent)
        m_pParent->SetPopuped(-1);
    if (IsCustomizeMode())
        return TRUE;
    if (!m_bFocused && m_pEdit)
        m_pEdit->SetFocus();
    return FALSE;
}

BOOL CQXPControlComboBox::OnMouseWheel(int nDelta)
{
    // The wheel steps the selection only in a focused field with the list closed and no
    // auto-complete. A negative or zero delta moves down; for example, -120 becomes VK_DOWN.
    if (!m_bFocused || m_bPopup || m_pAutoComplete || !GetListBar())
        return FALSE;
    GetListBar()->ProcessKey(this, nDelta <= 0 ? VK_DOWN : VK_UP, 0);
    return TRUE;
}

BOOL CQXPControlComboBox::OnEditMouseWheel(int nDelta)
{
    return OnMouseWheel(nDelta);
}

// Routes a key for the focused field. It returns 1 when the key is consumed here, 0 to pass it on
// (when unfocused, for Tab, or for Escape outside a popup bar), and 2 in the remaining cases, such
// as an active composition or a key nothing took.
int CQXPControlComboBox::ProcessKey(UINT nKey, LPARAM lParam)
{
    if (!m_bFocused)
        return 0;
    // Every key resets the flag, and only Delete and Backspace set it. Deleting text therefore
    // never brings a completion straight back.
    m_bSuppressCompletion = nKey == VK_DELETE || nKey == VK_BACK;
    BOOL bEdit = m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd());
    if (bEdit && m_pEdit->m_bComposited)
        return 2;
    BOOL bAlt = ::GetKeyState(VK_MENU) < 0;
    BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    switch (nKey) {
    case VK_RETURN:
        // Executed here: the bar's Enter would open the list of a control
        // that has one.
        OnClick(TRUE);
        return 1;
    case VK_TAB:
        // Tab is passed on unless auto-complete is present with flag bit 0x08 set.
        if (!(m_pAutoComplete && (m_dwShellAutoCompleteFlags & 0x08)))
            return 0;
        break;
    case VK_ESCAPE: {
        // Escape closes the list and restores the saved selection and the text from when the focus
        // arrived, then drops the focus. It is consumed only on a popup bar.
        BOOL bPopupBar = m_pParent && m_pParent->GetType() == qxpBarTypePopup;
        if (m_bPopup && m_pParent)
            m_pParent->SetPopuped(-1);
        SetCurSel(m_nSavedSel);
        if (bEdit)
            SetEditTextOrHint(m_strTextAtFocus);
        SetFocused(FALSE);
        return bPopupBar ? 1 : 0;
    }
    default:
        break;
    }
    // Alt with a letter the manager finds (a menu title, a button).
    if (bAlt && !bCtrl && nKey != VK_UP && nKey != VK_DOWN && ProcessAltMnemonic(nKey))
        return 1;
    // Alt+Up/Down and F4 toggle this control's list through the parent bar.
    if ((bAlt && (nKey == VK_UP || nKey == VK_DOWN)) || (!bAlt && nKey == VK_F4)) {
        if (m_pParent) {
            if (m_bPopup)
                m_pParent->SetPopuped(-1);
            else
                m_pParent->SetPopuped(m_nIndex);
        }
        return 1;
    }
    // Auto-complete sees the keys before the list, except Alt combinations.
    if (m_pAutoComplete && !bAlt && m_pAutoComplete->ProcessKey(nKey))
        return 1;
    CQXPControlComboBoxPopupBar* pList = GetListBar();
    if (!pList)
        return 2;
    // With an edit, only navigation keys go to the list and other keys stay with the edit. Without
    // an edit, every key goes to the list.
    if (bEdit) {
        if (!bAlt && (nKey == VK_PRIOR || nKey == VK_NEXT || nKey == VK_UP || nKey == VK_DOWN)) {
            pList->ProcessKey(this, nKey, lParam);
            return 1;
        }
    } else {
        pList->ProcessKey(this, nKey, lParam);
        return 1;
    }
    if (qxpedit::IsEditDialogKey(nKey))
        return qxpedit::SendDialogKey(m_pEdit->GetSafeHwnd(), nKey, lParam) ? 1 : 2;
    return 2;
}

// --- typing -------------------------------------------------------------------------------------

void CQXPControlComboBox::OnEditTextChanged()
{
    // The text is marked dirty even for the control's own writes. Only the typing handling is
    // skipped for those.
    m_bTextDirty = TRUE;
    // The control's own writes (a chosen item, a completion) are no typing.
    if (m_bUpdating || m_bCompleting)
        return;
    // Only text changed in the focused edit outside a composition counts as typing.
    if (m_pEdit && ::GetFocus() == m_pEdit->GetSafeHwnd() && !m_pEdit->m_bComposited)
        OnEditChanged();
    if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd())) {
        // Resets the edit's margins and colours after every change that reaches here with a live
        // edit window.
        m_pEdit->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        UpdateColors();
    }
}

// Auto-completion runs only when the caret is at the end of the text with no selection. The first
// prefix match is written into the field, and the added tail is left selected. For example, typing
// "Ap" with the item Apple gives "Apple" with "ple" selected.
void CQXPControlComboBox::OnEditChanged()
{
    if (m_bAutoComplete && !m_bSuppressCompletion && m_pEdit && GetListBar()) {
        CString strText = GetEditText();
        if (!strText.IsEmpty()) {
            DWORD dwStart = 0, dwEnd = 0;
            m_pEdit->SendMessage(EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
            int nLength = strText.GetLength();
            if (dwStart == dwEnd && (int)dwEnd == nLength) {
                int nItem = GetListBar()->FindString(-1, strText);
                CString strItem;
                if (nItem >= 0)
                    GetListBar()->GetText(nItem, strItem);
                if (strItem.GetLength() > nLength) {
                    // The completion is one change of the user's: the edit
                    // change it causes does not complete again.
                    m_bCompleting = TRUE;
                    m_pEdit->SetWindowText(strItem);
                    m_bTextDirty = TRUE;
                    // The selection runs from the end of the completed text back to the typed
                    // length, so the next character replaces the suggested tail.
                    m_pEdit->SendMessage(EM_SETSEL, (WPARAM)strItem.GetLength(), (LPARAM)nLength);
                    m_pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
                    m_bCompleting = FALSE;
                }
            }
            // Any attempt on non-empty text sets the flag. At most one completion happens per key
            // until ProcessKey resets it.
            m_bSuppressCompletion = TRUE;
        }
    }
    // The list then follows the final text, and the site is told about the edit.
    SyncListWithText();
    NotifySite(CBN_EDITCHANGE);
}
