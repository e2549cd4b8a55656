// propgridview.cpp - the property grid's view: rows from the item tree in
// three sort modes, the divider, mouse and keys, scrolling that carries the
// in-place windows, the truncated-text tip and the table's accessibility.
#include <qx/propertygrid.h>

#include <qx/drawing.h>
#include <qx/toolkitres.h>
#include <qx/tooltips.h>

#include <algorithm>

// Converts UTF-8 to a BSTR, sizing the buffer with a first call. The buffer has at least one
// zeroed element, so a failed conversion yields an empty BSTR rather than reading past it.
static BSTR ViewBstr(LPCSTR psz)
{
    int n = ::MultiByteToWideChar(CP_UTF8, 0, psz, -1, NULL, 0);
    std::vector<WCHAR> w((size_t)std::max(1, n));
    ::MultiByteToWideChar(CP_UTF8, 0, psz, -1, w.data(), n);
    return ::SysAllocString(w.data());
}

// ---------------------------------------------------------------------------
// The truncated-text tip window

namespace {

// This class is registered on demand by ShowToolTip the first time a tip window is needed.
const char kTipClass[] = "QXPPropertyGridTip";

LRESULT CALLBACK TipWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The view pointer comes from GWLP_USERDATA and the font from extra slot 0; ShowToolTip sets
    // both.
    CQXPPropertyGridView* pView = (CQXPPropertyGridView*)::GetWindowLongPtrA(hWnd, GWLP_USERDATA);
    switch (message) {
    // The tip does not take mouse hits.
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    // Background erasing is skipped; WM_PAINT fills the whole client area itself.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hWnd, &ps);
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        ToolkitColorManager* pColors = ToolkitColorManager::Instance();
        HBRUSH hbr = ::CreateSolidBrush(pColors->GetColor(COLOR_INFOBK));
        ::FillRect(hdc, &rc, hbr);
        ::DeleteObject(hbr);
        hbr = ::CreateSolidBrush(pColors->GetColor(COLOR_INFOTEXT));
        ::FrameRect(hdc, &rc, hbr);
        ::DeleteObject(hbr);
        // Until ShowToolTip stores the view pointer, only the background and frame are painted.
        if (pView) {
            HGDIOBJ hOld = ::SelectObject(hdc, (HFONT)::GetWindowLongPtrA(hWnd, 0));
            ::SetBkMode(hdc, TRANSPARENT);
            ::SetTextColor(hdc, pColors->GetColor(COLOR_INFOTEXT));
            // A 4-pixel left margin; ShowToolTip makes the window text width plus 8.
            rc.left += 4;
            CString str = pView->GetToolTipText();
            ::DrawTextA(hdc, str, str.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            ::SelectObject(hdc, hOld);
        }
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    default:
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// View

IMPLEMENT_DYNAMIC(CQXPPropertyGridView, CListBox)

CQXPPropertyGridView::CQXPPropertyGridView()
    : m_dDivider(0.5), m_bProportional(TRUE), m_bDividerMovable(TRUE), m_bTracking(FALSE),
      m_properetySort(qxpGridSortCategorized), m_pSelected(NULL), m_pFocusedButton(NULL), m_pHotButton(NULL),
      m_pGrid(NULL), m_nLockUpdate(0), m_nItemHeight(16), m_hWndTip(NULL), m_rcTip(0, 0, 0, 0)
{
    // The view sets up its accessible object, an empty category list and the divider cursor. The
    // row height stays 16 until ResetContent measures the font.
    CQXPAccessibleBase::Init(this);
    m_pCategories = new PropertyGridItems();
    m_hCursor = ToolkitCursor(QX_IDC_SPLIT_LEFTRIGHT, IDC_SIZEWE);
}

CQXPPropertyGridView::~CQXPPropertyGridView()
{
    if (m_hWndTip)
        ::DestroyWindow(m_hWndTip);
    if (m_hWnd)
        DestroyWindow();
    // The lock is raised and the category array swapped out before items are told they are
    // removed. InsertRow then refuses any rows, and the list is already empty while OnRemoved
    // runs.
    ++m_nLockUpdate;
    std::vector<CQXPPropertyGridItem*> arr;
    arr.swap(m_pCategories->m_arr);
    for (CQXPPropertyGridItem* p : arr) {
        p->OnRemoved();
        p->InternalRelease();
    }
    m_pCategories->InternalRelease();
}

CQXPPropertyGridPainter* CQXPPropertyGridView::GetPaintManager() const
{
    return m_pGrid ? m_pGrid->GetPaintManager() : NULL;
}

CQXPPropertyGridItem* CQXPPropertyGridView::AddCategory(LPCSTR lpszCaption, CQXPPropertyGridItem* pItem)
{
    return InsertCategory(-1, lpszCaption, pItem);
}

CQXPPropertyGridItem* CQXPPropertyGridView::InsertCategory(int nIndex, LPCSTR lpszCaption,
                                                           CQXPPropertyGridItem* pItem)
{
    if (!pItem)
        pItem = new CQXPPropertyGridItem(lpszCaption);
    // Adding a category forces the categorized sort. While updates are locked or the view has no
    // window, only the mode changes.
    if (m_properetySort != qxpGridSortCategorized) {
        if (m_nLockUpdate == 0 && m_hWnd)
            SetPropertySort(qxpGridSortCategorized, TRUE);
        else
            m_properetySort = qxpGridSortCategorized;
    }
    pItem->m_pView = this;
    pItem->m_bCategory = TRUE;
    pItem->SetFlags(0);
    // An index of −1, or one beyond the count, appends.
    if (nIndex < 0 || nIndex > m_pCategories->GetCount())
        nIndex = m_pCategories->GetCount();
    m_pCategories->InsertAt(nIndex, pItem);
    if (m_hWnd && m_nLockUpdate == 0) {
        // The category's row goes before the next category's row when that one is listed,
        // otherwise at the end.
        CQXPPropertyGridItem* pNext = m_pCategories->GetAt(nIndex + 1);
        InsertRow(pItem, pNext && pNext->m_bInList ? pNext->m_nIndex : GetCount());
    }
    // m_nIndex is refreshed on every row after the insertion shifted them.
    ReindexRows();
    return pItem;
}

void CQXPPropertyGridView::SetPropertySort(PropertyGridSortOrder sort, BOOL bReset, BOOL bRedraw)
{
    // While updates are locked only the mode is recorded. UnlockUpdate's Refresh rebuilds later.
    if (m_nLockUpdate > 0) {
        m_properetySort = sort;
        return;
    }
    // The same sort without bReset does nothing.
    if (sort == m_properetySort && !bReset)
        return;
    if (!m_hWnd)
        return;
    if (bRedraw)
        SetRedraw(FALSE);
    // The top row is remembered only on a reset, so the scroll position can be restored after the
    // rebuild.
    CQXPPropertyGridItem* pTop = bReset ? GetItem(GetTopIndex()) : NULL;
    CQXPPropertyGridItem* pSelected = GetSelectedItem();
    ResetContent();
    if (sort == qxpGridSortCategorized) {
        for (CQXPPropertyGridItem* pCategory : m_pCategories->m_arr)
            InsertRow(pCategory, GetCount());
    } else {
        std::vector<CQXPPropertyGridItem*> arr;
        for (CQXPPropertyGridItem* pCategory : m_pCategories->m_arr)
            if (!pCategory->IsHidden())
                arr.insert(arr.end(), pCategory->GetChilds()->m_arr.begin(), pCategory->GetChilds()->m_arr.end());
        if (sort == qxpGridSortAlphabetical)
            std::sort(arr.begin(), arr.end(), [](const CQXPPropertyGridItem* a, const CQXPPropertyGridItem* b) {
                return a->m_strCaption.Compare(b->m_strCaption) < 0;
            });
        // Each InsertRow also inserts the rows of any expanded descendants.
        for (CQXPPropertyGridItem* p : arr)
            InsertRow(p, GetCount());
    }
    ReindexRows();
    // The top row and selection come back only if their items were listed again.
    if (pTop && pTop->m_bInList)
        SetTopIndex(pTop->m_nIndex);
    if (pSelected && pSelected->m_bInList) {
        SetCurSel(pSelected->m_nIndex);
        OnSelectionChanged();
    }
    if (bRedraw) {
        SetRedraw(TRUE);
        Invalidate(FALSE);
    }
    // The mode and the grid's notification change only when the sort really changed. A reset with
    // the same sort rebuilds without notifying.
    if (sort != m_properetySort) {
        m_properetySort = sort;
        if (m_pGrid)
            m_pGrid->OnSortChanged();
    }
}

void CQXPPropertyGridView::Refresh()
{
    if (!m_hWnd)
        return;
    // The rows are rebuilt in full with redraw, then the whole grid is invalidated so the help and
    // verbs panes match.
    ReindexRows();
    SetPropertySort(m_properetySort, TRUE, TRUE);
    if (m_pGrid && m_pGrid->m_hWnd)
        m_pGrid->Invalidate(FALSE);
}

void CQXPPropertyGridView::UnlockUpdate()
{
    // Locks nest: only the unlock that brings the count to zero rebuilds. Extra unlocks at zero
    // are ignored.
    if (m_nLockUpdate > 0 && --m_nLockUpdate == 0)
        Refresh();
}

void CQXPPropertyGridView::ResetContent()
{
    // m_pSelected is cleared before OnDeselect, so code reached from that call sees no selection.
    if (m_pSelected) {
        CQXPPropertyGridItem* p = m_pSelected;
        m_pSelected = NULL;
        p->OnDeselect();
    }
    // Button pointers are dropped because their rows are about to go away.
    m_pHotButton = NULL;
    m_pFocusedButton = NULL;
    if (m_pGrid && m_pGrid->m_hWnd)
        m_pGrid->OnSelectionChanged(NULL);
    if (!m_hWnd)
        return;
    // Listed items are marked unlisted before the list box empties.
    for (int i = 0; i < GetCount(); i++)
        if (CQXPPropertyGridItem* p = GetItem(i))
            p->m_bInList = FALSE;
    SendMessage(LB_RESETCONTENT);
    if (CQXPPropertyGridPainter* pPainter = GetPaintManager()) {
        SetFont(pPainter->GetNormalFont(), FALSE);
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(pPainter->GetNormalFont());
        // The row height is the height of a space in the normal font plus 4. Example: 13 becomes
        // 17.
        m_nItemHeight = dc.GetTextExtent(" ").cy + 4;
        dc.SelectObject(pOld);
    }
    // The height is sent even without a painter, reusing the previous m_nItemHeight.
    SendMessage(LB_SETITEMHEIGHT, 0, MAKELPARAM(m_nItemHeight, 0));
}

CQXPPropertyGridItem* CQXPPropertyGridView::GetItem(int nIndex) const
{
    // Out-of-range indexes and a window not yet created give null, as does an LB_ERR item data.
    if (!m_hWnd || nIndex < 0 || nIndex >= GetCount())
        return NULL;
    DWORD_PTR dw = GetItemData(nIndex);
    return dw == (DWORD_PTR)LB_ERR ? NULL : (CQXPPropertyGridItem*)dw;
}

CQXPPropertyGridItem* CQXPPropertyGridView::GetSelectedItem() const { return m_hWnd ? GetItem(GetCurSel()) : NULL; }

int CQXPPropertyGridView::GetDividerPos() const
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    // A view without a window measures as width 0.
    return DividerPixels(m_bProportional, m_dDivider, rc.Width());
}

void CQXPPropertyGridView::SetDividerPos(int x)
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    // ClampDividerPos turns x into the stored divider value for the current mode and keeps it in
    // range.
    m_dDivider = ClampDividerPos(m_bProportional, x, rc.Width());
}

void CQXPPropertyGridView::SetFocusedButton(CQXPPropertyGridButton* pButton)
{
    // The focus first: taking it clears the focused button.
    if (pButton && m_hWnd && ::GetFocus() != m_hWnd)
        SetFocus();
    m_pFocusedButton = pButton;
    if (m_hWnd)
        Invalidate(FALSE);
}

// Nothing is repainted here; callers invalidate when needed.
void CQXPPropertyGridView::SetHotButton(CQXPPropertyGridButton* pButton) { m_pHotButton = pButton; }

int CQXPPropertyGridView::InsertRow(CQXPPropertyGridItem* pItem, int nIndex)
{
    // Returns the number of rows added, including expanded descendants. Locked, windowless, null
    // or hidden items add 0. Example: an expanded item with one leaf child and one collapsed child
    // adds 3.
    if (m_nLockUpdate > 0 || !m_hWnd || !pItem || pItem->IsHidden())
        return 0;
    pItem->OnBeforeInsert();
    int n = (int)SendMessage(LB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)pItem);
    if (n < 0)
        return 0;
    // GetItem reads this stored pointer back.
    SetItemData(n, (DWORD_PTR)pItem);
    // For variable-height lists the row is measured right away through MeasureItem, starting from
    // m_nItemHeight.
    if (GetStyle() & LBS_OWNERDRAWVARIABLE) {
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_LISTBOX;
        mis.itemID = (UINT)n;
        mis.itemHeight = (UINT)m_nItemHeight;
        mis.itemData = (ULONG_PTR)pItem;
        MeasureItem(&mis);
        SetItemHeight(n, mis.itemHeight);
    }
    pItem->m_bInList = TRUE;
    pItem->m_nIndex = n;
    int nCount = 1;
    if (pItem->m_bExpanded)
        nCount += InsertChildRows(pItem, n);
    return nCount;
}

int CQXPPropertyGridView::InsertChildRows(CQXPPropertyGridItem* pItem, int nIndex)
{
    // Children go directly below their parent. The next child's row advances by the rows each
    // child added, so grandchildren stay under their own parent.
    int nRow = nIndex + 1, nTotal = 0;
    for (CQXPPropertyGridItem* pChild : pItem->GetChilds()->m_arr) {
        int n = InsertRow(pChild, nRow);
        nRow += n;
        nTotal += n;
    }
    return nTotal;
}

void CQXPPropertyGridView::RemoveChildRows(CQXPPropertyGridItem* pItem)
{
    if (!m_hWnd)
        return;
    // Deletes the rows right after the item while they descend from it, stopping at the first one
    // that does not. Rows shift up, so the index stays the same. m_nIndex is not renumbered here.
    const int nRow = pItem->m_nIndex + 1;
    while (nRow < GetCount()) {
        CQXPPropertyGridItem* p = GetItem(nRow);
        if (!p || !p->HasParent(pItem))
            break;
        p->m_bInList = FALSE;
        // A selected descendant is deselected before its row goes.
        if (m_pSelected == p) {
            m_pSelected = NULL;
            p->OnDeselect();
        }
        DeleteString((UINT)nRow);
    }
}

void CQXPPropertyGridView::ReindexRows()
{
    // Other code positions rows through m_nIndex (InsertCategory, SetPropertySort), so it is kept
    // equal to the row number.
    for (int i = 0; i < GetCount(); i++) {
        CQXPPropertyGridItem* p = GetItem(i);
        if (p && p->m_nIndex != i)
            p->m_nIndex = i;
    }
}

void CQXPPropertyGridView::OnSelectionChanged()
{
    // The old item is deselected with m_pSelected already null, then the current list selection is
    // selected. The grid is told either way, with null when nothing is selected.
    CQXPPropertyGridItem* pPrevious = m_pSelected;
    m_pSelected = NULL;
    if (pPrevious)
        pPrevious->OnDeselect();
    CQXPPropertyGridItem* pItem = GetSelectedItem();
    m_pSelected = pItem;
    if (pItem)
        pItem->OnSelect();
    if (m_pGrid)
        m_pGrid->OnSelectionChanged(pItem);
}

void CQXPPropertyGridView::OnItemRemoved(CQXPPropertyGridItem* pItem)
{
    // Any pointer into a removed item is dropped so later drawing or input never reaches it.
    if (m_pSelected == pItem)
        m_pSelected = NULL;
    if (m_pHotButton && m_pHotButton->m_pItem == pItem)
        m_pHotButton = NULL;
    if (m_pFocusedButton && m_pFocusedButton->m_pItem == pItem)
        m_pFocusedButton = NULL;
}

void CQXPPropertyGridView::OnButtonRemoved(CQXPPropertyGridButton* pButton)
{
    if (m_pHotButton == pButton)
        m_pHotButton = NULL;
    if (m_pFocusedButton == pButton)
        m_pFocusedButton = NULL;
}

void CQXPPropertyGridView::RepositionInplace()
{
    CQXPPropertyGridItem* pItem = m_pSelected;
    if (!pItem || !m_pGrid)
        return;
    CQXPPropertyGridInplaceEdit& edit = m_pGrid->GetInplaceEdit();
    CRect rc = pItem->GetValueRect();
    // The edit is moved only when it belongs to the selected item and is showing. The item places
    // its other in-place controls itself.
    if (edit.m_pItem == pItem && edit.m_hWnd && edit.IsWindowVisible())
        edit.MoveWindow(rc);
    pItem->PlaceInplaceControls();
}

BOOL CQXPPropertyGridView::HitDivider(CPoint point) const
{
    // An empty list has no divider to drag.
    return m_bDividerMovable && GetCount() > 0 && IsOnDivider(point.x, GetDividerPos());
}

void CQXPPropertyGridView::PressComboButton()
{
    CQXPPropertyGridItem* pItem = GetSelectedItem();
    if (!pItem)
        return;
    // Acts as a click on the selected row's combo button. Rows without one ignore it.
    if (CQXPPropertyGridButton* pButton = pItem->GetInplaceButtons()->Find(QXP_GRID_BUTTON_COMBO))
        pItem->OnInplaceButtonDown(pButton);
}

// --- drawing ------------------------------------------------------------------

void CQXPPropertyGridView::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // A negative item ID is skipped.
    if ((int)lpDIS->itemID < 0)
        return;
    CQXPPropertyGridItem* pItem = (CQXPPropertyGridItem*)lpDIS->itemData;
    CQXPPropertyGridPainter* pPainter = GetPaintManager();
    if (!pItem || !pPainter)
        return;
    // The last row also fills from its top to the bottom of the client area, so space below the
    // rows takes the default back colour.
    if ((int)lpDIS->itemID == GetCount() - 1) {
        CRect rc;
        GetClientRect(&rc);
        rc.top = lpDIS->rcItem.top;
        CDC* pDC = CDC::FromHandle(lpDIS->hDC);
        pDC->FillSolidRect(rc, pPainter->GetDefaultMetrics()->m_clrBack);
    }
    // With the owner-draw style the grid notifies first. A result of 1 means the notified code
    // drew the row, so the painter is skipped.
    if (m_pGrid && (m_pGrid->GetStyle() & QXP_GRID_OWNERDRAW_STYLE) &&
        m_pGrid->SendNotifyMessage(GRIDN_DRAW_ITEM, (LPARAM)lpDIS) == 1)
        return;
    pPainter->DrawItem(lpDIS);
}

void CQXPPropertyGridView::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    // The default height is set first; the painter may then let the item change it.
    lpMIS->itemHeight = (UINT)m_nItemHeight;
    if (CQXPPropertyGridPainter* pPainter = GetPaintManager())
        pPainter->MeasureItem(lpMIS);
}

void CQXPPropertyGridView::OnViewPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CRect rc;
    GetClientRect(&rc);
    {
        // The background and the list box's own painting both go into one buffer. The inner block
        // ends the buffer's life before EndPaint.
        BufferedDC buf(hdc, rc);
        if (CQXPPropertyGridPainter* pPainter = GetPaintManager())
            pPainter->FillViewBackground(&buf, rc);
        CListBox::DefWindowProc(WM_PAINT, (WPARAM)buf.GetSafeHdc(), 0);
    }
    ::EndPaint(m_hWnd, &ps);
}

// --- input --------------------------------------------------------------------

void CQXPPropertyGridView::OnViewLButtonDown(UINT nFlags, CPoint point)
{
    HideToolTip();
    // A press on the divider starts a drag: focus, capture, validate any edit, then track.
    // WM_MOUSEMOVE moves the divider, WM_LBUTTONUP releases capture, and WM_CAPTURECHANGED ends
    // tracking.
    if (HitDivider(point)) {
        SetFocus();
        SetCapture();
        if (m_pSelected)
            m_pSelected->OnValidateEdit();
        m_bTracking = TRUE;
        return;
    }
    SetFocus();
    if (::GetFocus() != m_hWnd)
        return; // a pending edit was refused and kept the focus
    BOOL bOutside = FALSE;
    UINT n = ItemFromPoint(point, bOutside);
    CQXPPropertyGridItem* pItem = bOutside ? NULL : GetItem((int)n);
    // The item can take the click itself; otherwise the list box's default handling selects the
    // row.
    if (pItem && pItem->OnLButtonDown(nFlags, point))
        return;
    CListBox::WindowProc(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

void CQXPPropertyGridView::OnViewMouseMove(UINT, CPoint point)
{
    BOOL bOutside = FALSE;
    UINT n = ItemFromPoint(point, bOutside);
    CQXPPropertyGridItem* pItem = bOutside ? NULL : GetItem((int)n);
    // A button becomes hot only when its row shows in-place buttons. Leave tracking is requested
    // so WM_MOUSELEAVE later clears it.
    CQXPPropertyGridButton* pHot =
        pItem && pItem->IsInplaceButtonsVisible() ? pItem->GetInplaceButtons()->HitTest(point) : NULL;
    if (pHot != m_pHotButton) {
        m_pHotButton = pHot;
        Invalidate(FALSE);
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
    }
    ShowToolTip(point);
}

BOOL CQXPPropertyGridView::OnViewKeyDown(UINT nChar)
{
    CQXPPropertyGridItem* pItem = GetSelectedItem();
    // A focused button on the selected row takes the key. Every key except Tab counts as handled
    // even when the button ignores it.
    if (m_pFocusedButton && pItem && m_pFocusedButton->m_pItem == pItem)
        return m_pFocusedButton->OnKeyDown(nChar) || nChar != VK_TAB;
    UINT nKey = nChar;
    // In right-to-left layouts left and right may be swapped here, so folding follows the screen
    // direction.
    AdjustArrowKeyForRTL(m_hWnd, nKey);
    // Ctrl+Left and Ctrl+Right move the divider by 3 pixels and move the in-place controls with
    // it.
    if (::GetKeyState(VK_CONTROL) < 0 && (nKey == VK_RIGHT || nKey == VK_LEFT)) {
        SetDividerPos(GetDividerPos() + (nKey == VK_RIGHT ? 3 : -3));
        RepositionInplace();
        Invalidate(FALSE);
        return TRUE;
    }
    if (!pItem)
        return FALSE;
    // Right expands and Left collapses only on expandable rows with children; Enter toggles them.
    // Other rows pass these keys on.
    const BOOL bFoldable = pItem->HasChilds() && pItem->IsExpandable();
    if (nKey == VK_RIGHT && bFoldable && !pItem->IsExpanded()) {
        pItem->Expand();
        return TRUE;
    }
    if (nKey == VK_LEFT && bFoldable && pItem->IsExpanded()) {
        pItem->Collapse();
        return TRUE;
    }
    if (nChar == VK_RETURN && bFoldable) {
        if (pItem->IsExpanded())
            pItem->Collapse();
        else
            pItem->Expand();
        return TRUE;
    }
    if (nChar == VK_F4) {
        PressComboButton();
        return TRUE;
    }
    return pItem->OnKeyDown(nChar);
}

BOOL CQXPPropertyGridView::OnViewSysKeyDown(UINT nChar)
{
    // Alt+Down and Alt+Up open the combo. WindowProc ignores the result, so default handling still
    // runs.
    if ((nChar == VK_DOWN || nChar == VK_UP) && ::GetKeyState(VK_MENU) < 0) {
        PressComboButton();
        return TRUE;
    }
    return FALSE;
}

BOOL CQXPPropertyGridView::OnViewChar(UINT nChar)
{
    // Characters are ignored without focus or during a divider drag. A focused button swallows
    // everything except Tab.
    if (::GetFocus() != m_hWnd || m_bTracking)
        return FALSE;
    if (m_pFocusedButton && nChar != VK_TAB)
        return TRUE;
    CQXPPropertyGridItem* pItem = GetSelectedItem();
    if (nChar == '+' || nChar == '-') {
        if (!pItem)
            return FALSE;
        // They fold a row that has children; on any other row they are
        // characters like the rest ("-3" typed on a number row).
        if (pItem->HasChilds() && pItem->IsExpandable()) {
            if (nChar == '+' && !pItem->IsExpanded())
                pItem->Expand();
            else if (nChar == '-' && pItem->IsExpanded())
                pItem->Collapse();
            return TRUE;
        }
    }
    // Tab moves through the grid: Shift reverses the direction, and the first argument differs
    // depending on whether a button held the focus.
    if (nChar == VK_TAB) {
        const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
        if (m_pGrid) {
            if (m_pFocusedButton)
                m_pGrid->OnNavigate(bShift ? 4 : 1, !bShift, pItem);
            else
                m_pGrid->OnNavigate(0, !bShift, pItem);
        }
        return TRUE;
    }
    // Without a selected row, only Enter is reported as handled.
    if (!pItem || (nChar == VK_RETURN && pItem->HasChilds()))
        return nChar == VK_RETURN; // Enter on a row with children is no character
    return pItem->OnChar(nChar);
}

LRESULT CQXPPropertyGridView::OnViewScroll(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An open drop-down list is a window of its own over the screen, not
    // one of the view's children: left open it would stay where it is while
    // its row scrolls away, and a choice taken there would go to a row out
    // of sight. It closes as a click elsewhere closes it.
    if (m_pGrid) {
        CQXPPropertyGridInplaceList& list = m_pGrid->GetInplaceList();
        if (list.m_hWnd && list.IsWindowVisible()) {
            // Cancel runs first. If the list is still showing afterwards, the mouse hook is
            // cleared and the list is hidden directly.
            list.Cancel();
            if (list.m_hWnd && list.IsWindowVisible()) {
                SetMouseHookTarget(NULL);
                list.ShowWindow(SW_HIDE);
            }
        }
    }
    // Visible child windows are recorded in screen coordinates before the list box scrolls.
    std::vector<std::pair<HWND, CRect>> children;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::IsWindowVisible(h)) {
            CRect rc;
            ::GetWindowRect(h, &rc);
            children.emplace_back(h, rc);
        }
    // The first row's top before and after the scroll gives the distance moved. Example: 0 then
    // −34 gives dy −34, and every recorded child moves by the same amount.
    CRect rcBefore(0, 0, 0, 0), rcAfter(0, 0, 0, 0);
    if (GetCount() > 0)
        GetItemRect(0, &rcBefore);
    // Redrawing is off during the scroll, so the list never paints with children in their old
    // places. A single full redraw follows.
    SetRedraw(FALSE);
    LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
    SetRedraw(TRUE);
    if (GetCount() > 0)
        GetItemRect(0, &rcAfter);
    const int dy = rcAfter.top - rcBefore.top;
    for (auto& child : children) {
        CRect rc = child.second;
        ScreenToClient(&rc);
        ::SetWindowPos(child.first, NULL, rc.left, rc.top + dy, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return lResult;
}

// --- the truncated-text tip -----------------------------------------------------

void CQXPPropertyGridView::HideToolTip()
{
    if (m_hWndTip && ::IsWindowVisible(m_hWndTip))
        ::ShowWindow(m_hWndTip, SW_HIDE);
    // The text is cleared so the same caption or value can show again on the next hover;
    // ShowToolTip skips text equal to m_strTipText.
    m_strTipText.Empty();
}

void CQXPPropertyGridView::CheckToolTip(UINT message)
{
    if (!m_hWndTip || !::IsWindowVisible(m_hWndTip))
        return;
    // Clicks, keys, wheel and leaving hide the tip. Any other message hides it once the cursor
    // leaves the tip's rect or a button becomes hot.
    POINT pt = CursorPosInClient(m_hWnd);
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
        HideToolTip();
        return;
    default:
        if (!m_rcTip.PtInRect(pt) || m_pHotButton)
            HideToolTip();
    }
}

void CQXPPropertyGridView::ShowToolTip(CPoint pt)
{
    // No tip appears while the option is off, a mouse hook is active, or a button is hot. Rows
    // with their own tooltip are handled by OnToolHitTest instead.
    if (!m_pGrid || !m_pGrid->m_bShowExpandTips || IsMouseHookActive() || m_pHotButton)
        return;
    BOOL bOutside = FALSE;
    UINT n = ItemFromPoint(pt, bOutside);
    CQXPPropertyGridItem* pItem = bOutside ? NULL : GetItem((int)n);
    if (!pItem || pItem->IsCategory() || !pItem->GetTooltip().IsEmpty())
        return;
    CQXPPropertyGridPainter* pPainter = GetPaintManager();
    CRect rcRow = pItem->GetItemRect();
    const int xDivider = rcRow.left + GetDividerPos();
    CString strText;
    CFont* pFont;
    CRect rc;
    // Left of the divider the tip shows the caption; right of it, the value.
    if (pt.x < xDivider) {
        strText = pItem->GetCaption();
        if (strText == m_strTipText)
            return;
        pFont = pPainter->GetItemFont(pItem, FALSE);
        rc.SetRect(rcRow.left + pItem->GetIndent() * QXP_GRID_INDENT - 1, rcRow.top - 1, xDivider, rcRow.bottom);
    } else {
        strText = pItem->GetViewValue();
        // Multi-line values, and a value whose edit has the focus, get no tip.
        if (strText == m_strTipText || pItem->GetMultiLinesCount() > 1)
            return;
        CQXPPropertyGridInplaceEdit& edit = m_pGrid->GetInplaceEdit();
        if (edit.m_pItem == pItem && edit.m_hWnd && ::GetFocus() == edit.m_hWnd)
            return;
        pFont = pPainter->GetItemFont(pItem, TRUE);
        rc = pItem->GetValueRect();
        rc.left -= 1;
        rc.top -= 2;
    }
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(pFont);
    const int cxText = dc.GetTextExtent(strText).cx;
    dc.SelectObject(pOld);
    // The tip shows only when the text does not fit with 3 pixels to spare. Example: a 100-wide
    // rect hides text up to 97 wide and shows text 98 wide.
    if (strText.IsEmpty() || rc.Width() >= cxText + 3)
        return;
    // The tip window is created once, registering its class first if needed.
    if (!m_hWndTip) {
        WNDCLASSA wc = {};
        if (!::GetClassInfoA(AfxGetInstanceHandle(), kTipClass, &wc)) {
            wc.lpfnWndProc = TipWndProc;
            // One extra LONG_PTR slot holds the font handle that TipWndProc selects.
            wc.cbWndExtra = sizeof(LONG_PTR);
            wc.hInstance = AfxGetInstanceHandle();
            wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
            wc.lpszClassName = kTipClass;
            ::RegisterClassA(&wc);
        }
        // Clicks go through the tip to the row under it: a layered window
        // that is transparent to the mouse where the system has them (a
        // window answering HTTRANSPARENT passes them on only to windows of
        // its own top-level window).
        typedef BOOL(WINAPI * SetLayeredFn)(HWND, COLORREF, BYTE, DWORD);
        HMODULE hUser = ::GetModuleHandleA("user32.dll");
        SetLayeredFn pfnSetLayered = hUser ? (SetLayeredFn)(void*)::GetProcAddress(hUser, "SetLayeredWindowAttributes") : NULL;
        // The layered and mouse-transparent styles are used only when SetLayeredWindowAttributes
        // can be found in user32.
        const DWORD dwExStyle = WS_EX_TOOLWINDOW | (pfnSetLayered ? WS_EX_LAYERED | WS_EX_TRANSPARENT : 0);
        m_hWndTip = ::CreateWindowExA(dwExStyle, kTipClass, "", WS_POPUP, 0, 0, 0, 0, m_hWnd, NULL,
                                      AfxGetInstanceHandle(), NULL);
        if (!m_hWndTip)
            return;
        // A layered window shows only after its attributes are set; alpha 255 keeps the tip fully
        // opaque.
        if (pfnSetLayered)
            pfnSetLayered(m_hWndTip, 0, 255, LWA_ALPHA);
        ::SetWindowLongPtrA(m_hWndTip, GWLP_USERDATA, (LONG_PTR)this);
    }
    ::SetWindowLongPtrA(m_hWndTip, 0, (LONG_PTR)pFont->GetSafeHandle());
    m_strTipText = strText;
    // The tip's window text is the text it shows (screen readers read it).
    ::SetWindowTextA(m_hWndTip, strText);
    // m_rcTip stays in view client coordinates, which is what CheckToolTip tests the cursor
    // against.
    m_rcTip = rc;
    CRect rcScreen(rc);
    ClientToScreen(&rcScreen);
    // The width is text plus 8 pixels of margin, while the height comes from the part's rect.
    // Example: 120-pixel text gives a 128-wide tip.
    rcScreen.right = rcScreen.left + cxText + 8;
    // The tip is pushed back into the monitor's work area. When it is wider than the area,
    // aligning the left edge wins.
    CRect rcWork = CQXPMultiMonitor().GetWorkAreaFromRect(&rcScreen);
    if (rcScreen.right > rcWork.right)
        rcScreen.OffsetRect(rcWork.right - rcScreen.right, 0);
    if (rcScreen.left < rcWork.left)
        rcScreen.OffsetRect(rcWork.left - rcScreen.left, 0);
    ::SetWindowPos(m_hWndTip, HWND_TOPMOST, rcScreen.left, rcScreen.top, rcScreen.Width(), rcScreen.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(m_hWndTip, NULL, FALSE);
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
}

// --- the window procedure ---------------------------------------------------------

INT_PTR CQXPPropertyGridView::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    if (!m_hWnd)
        return -1;
    BOOL bOutside = FALSE;
    UINT n = ItemFromPoint(point, bOutside);
    CQXPPropertyGridItem* pItem = bOutside ? NULL : GetItem((int)n);
    if (!pItem)
        return -1;
    // The button that this move makes hot.
    CQXPPropertyGridButton* pButton =
        pItem->IsInplaceButtonsVisible() ? pItem->GetInplaceButtons()->HitTest(point) : NULL;
    if (pButton && !pButton->m_strTooltip.IsEmpty())
        return FillToolHitInfo(pTI, m_hWnd, pButton->GetRect(), (INT_PTR)pButton->GetID(), pButton->m_strTooltip);
    if (pItem->GetTooltip().IsEmpty())
        return -1;
    return FillToolHitInfo(pTI, m_hWnd, pItem->GetItemRect(), (INT_PTR)pItem->GetID(), pItem->GetTooltip());
}

LRESULT CQXPPropertyGridView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message first goes through the tip check and the tooltip context's filter, including
    // ones handled below.
    CheckToolTip(message);
    if (m_pGrid && m_pGrid->GetToolTipContext())
        m_pGrid->GetToolTipContext()->FilterMessage(this, message, wParam, lParam);
    // Signed coordinates from lParam, used only by the mouse cases.
    const CPoint pt((short)LOWORD(lParam), (short)HIWORD(lParam));
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
        OnViewPaint();
        return 0;
    case WM_NCPAINT: {
        // The default frame is painted first, and the grid border is drawn over it in window
        // coordinates.
        LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (CQXPPropertyGridPainter* pPainter = GetPaintManager()) {
            CWindowDC dc(this);
            CRect rc;
            GetWindowRect(&rc);
            rc.OffsetRect(-rc.left, -rc.top);
            RECT r = rc;
            pPainter->DrawGridBorder(&dc, r, FALSE);
        }
        return lResult;
    }
    case WM_NCCALCSIZE:
        // The client rect passed in shrinks by the border thickness before the default handling
        // runs.
        if (CQXPPropertyGridPainter* pPainter = GetPaintManager())
            pPainter->DrawGridBorder(NULL, *(RECT*)lParam, TRUE);
        break;
    case WM_LBUTTONDOWN:
        OnViewLButtonDown((UINT)wParam, pt);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Default handling runs first and selects the row. The notification is sent only if the
        // item handler left the same item under the point.
        LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        BOOL bOutside = FALSE;
        CQXPPropertyGridItem* pItem = GetItem((int)ItemFromPoint(pt, bOutside));
        if (!pItem || bOutside)
            return lResult;
        if (message == WM_RBUTTONDOWN)
            pItem->OnRButtonDown((UINT)wParam, pt);
        else
            pItem->OnLButtonDblClk((UINT)wParam, pt);
        CQXPPropertyGridItem* pNow = GetItem((int)ItemFromPoint(pt, bOutside));
        if (pNow == pItem && !bOutside && m_pGrid)
            m_pGrid->SendNotifyMessage(message == WM_RBUTTONDOWN ? GRIDN_RIGHT_CLICK : GRIDN_DOUBLE_CLICK,
                                       (LPARAM)pItem);
        return lResult;
    }
    case WM_SETCURSOR:
        // Over the divider the split cursor replaces the default.
        if (LOWORD(lParam) == HTCLIENT && HitDivider(CursorPosInClient(m_hWnd))) {
            ::SetCursor(m_hCursor);
            return TRUE;
        }
        break;
    case WM_LBUTTONUP:
        // Releasing capture ends the drag; WM_CAPTURECHANGED then clears m_bTracking.
        if (m_bTracking) {
            ::ReleaseCapture();
            return 0;
        } else {
            BOOL bOutside = FALSE;
            CQXPPropertyGridItem* pItem = GetItem((int)ItemFromPoint(pt, bOutside));
            if (pItem && !bOutside)
                pItem->OnLButtonUp((UINT)wParam, pt);
        }
        break;
    case WM_CAPTURECHANGED:
        m_bTracking = FALSE;
        break;
    case WM_MOUSEMOVE:
        // While dragging, each move sets the divider and moves the in-place controls with it.
        if (m_bTracking) {
            SetDividerPos(pt.x);
            RepositionInplace();
            Invalidate(FALSE);
            return 0;
        }
        OnViewMouseMove((UINT)wParam, pt);
        break;
    case WM_MOUSELEAVE:
        HideToolTip();
        // Leaving the view clears the hot button and repaints it unpressed.
        if (m_pHotButton) {
            m_pHotButton = NULL;
            Invalidate(FALSE);
        }
        return 0;
    case WM_SIZE: {
        LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        // After the list box resizes, the current row is deselected and selected again through
        // OnSelectionChanged.
        OnSelectionChanged();
        Invalidate(FALSE);
        return lResult;
    }
    case WM_KEYDOWN:
        if (OnViewKeyDown((UINT)wParam))
            return 0;
        break;
    case WM_SYSKEYDOWN:
        OnViewSysKeyDown((UINT)wParam);
        break;
    case WM_CHAR:
        if (OnViewChar((UINT)wParam))
            return 0;
        break;
    case WM_UNICHAR:
        // A letter beyond ASCII typed on a row comes whole (the program's
        // loop hands it on so); the default would split it into the bytes
        // of the program's text, each a character of its own.
        if (wParam == UNICODE_NOCHAR)
            return TRUE;
        OnViewChar((UINT)wParam);
        return FALSE;
    case WM_GETDLGCODE:
        // The view keeps arrows, Tab and characters instead of letting dialog navigation take
        // them.
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_VSCROLL:
        // Only the view's own scroll bar (lParam 0) goes through the scroll handler, which carries
        // child windows along.
        if (lParam == 0)
            return OnViewScroll(message, wParam, lParam);
        break;
    case WM_MOUSEWHEEL:
        return OnViewScroll(message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // Any focus change drops the focused button. The grid is repainted so the verbs' focus
        // rectangle follows.
        m_pFocusedButton = NULL;
        LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        Invalidate(FALSE);
        if (m_pGrid && m_pGrid->m_hWnd)
            m_pGrid->Invalidate(FALSE);
        return lResult;
    }
    case WM_DESTROY:
        // The tip is owned by this window and goes with it; a list made
        // again makes its own.
        if (m_hWndTip) {
            ::DestroyWindow(m_hWndTip);
            m_hWndTip = NULL;
        }
        m_strTipText.Empty();
        break;
    case WM_GETOBJECT:
        // Only requests for the client object get the view's accessible object.
        if ((LONG)(DWORD)lParam == (LONG)OBJID_CLIENT) {
            LRESULT lResult = LresultFromObject(IID_IAccessible, wParam, GetAccessible());
            // Without a registered proxy for IAccessible, IUnknown still
            // lets clients of this apartment ask for IAccessible.
            if (FAILED((HRESULT)lResult))
                lResult = LresultFromObject(IID_IUnknown, wParam, GetAccessible());
            return lResult;
        }
        break;
    case WM_COMMAND:
        // Notifications from the in-place edit are routed back to it.
        if (m_pGrid && (HWND)lParam == m_pGrid->GetInplaceEdit().m_hWnd && lParam) {
            m_pGrid->GetInplaceEdit().OnParentCommand(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (m_pGrid && (HWND)lParam == m_pGrid->GetInplaceEdit().m_hWnd && lParam)
            return (LRESULT)m_pGrid->GetInplaceEdit().OnCtlColor((HDC)wParam);
        break;
    case WM_DRAWITEM:
        // Owner-draw requests from the in-place list are drawn by the list itself.
        if (m_pGrid && ((LPDRAWITEMSTRUCT)lParam)->hwndItem == m_pGrid->GetInplaceList().m_hWnd) {
            m_pGrid->GetInplaceList().DrawItem((LPDRAWITEMSTRUCT)lParam);
            return TRUE;
        }
        break;
    case WM_MEASUREITEM:
        ((LPMEASUREITEMSTRUCT)lParam)->itemHeight = (UINT)m_nItemHeight;
        return TRUE;
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

// --- accessibility ------------------------------------------------------------

HRESULT CQXPPropertyGridView::get_accParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_INVALIDARG;
    *ppdispParent = NULL;
    // The parent is the standard accessible object of the view's own window.
    return AccessibleObjectFromWindow(m_hWnd, (DWORD)OBJID_WINDOW, IID_IDispatch, (void**)ppdispParent);
}

HRESULT CQXPPropertyGridView::get_accChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_INVALIDARG;
    *pcountChildren = m_hWnd ? GetCount() : 0;
    return S_OK;
}

HRESULT CQXPPropertyGridView::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_INVALIDARG;
    *ppdispChild = NULL;
    long n = GetChildIndex(&varChild);
    // Child n is row n−1. CHILDID_SELF and missing rows give E_INVALIDARG.
    CQXPPropertyGridItem* pItem = n > 0 ? GetItem((int)n - 1) : NULL;
    if (!pItem)
        return E_INVALIDARG;
    *ppdispChild = pItem->GetAccessible(); // an IAccessible is an IDispatch
    (*ppdispChild)->AddRef();
    return S_OK;
}

HRESULT CQXPPropertyGridView::get_accName(VARIANT varChild, BSTR* pszName)
{
    if (!pszName)
        return E_INVALIDARG;
    long n = GetChildIndex(&varChild);
    if (n == CHILDID_SELF) {
        *pszName = ViewBstr("Properties Window");
        return S_OK;
    }
    CQXPPropertyGridItem* pItem = GetItem((int)n - 1);
    if (!pItem)
        return E_INVALIDARG;
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return pItem->get_accName(self, pszName);
}

HRESULT CQXPPropertyGridView::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (!pvarRole)
        return E_INVALIDARG;
    long n = GetChildIndex(&varChild);
    pvarRole->vt = VT_I4;
    // The view reports itself as a table and each child as a row.
    pvarRole->lVal = n == CHILDID_SELF ? ROLE_SYSTEM_TABLE : ROLE_SYSTEM_ROW;
    return S_OK;
}

HRESULT CQXPPropertyGridView::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (!pvarState)
        return E_INVALIDARG;
    long n = GetChildIndex(&varChild);
    if (n != CHILDID_SELF) {
        CQXPPropertyGridItem* pItem = GetItem((int)n - 1);
        if (!pItem)
            return E_INVALIDARG;
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        return pItem->get_accState(self, pvarState);
    }
    pvarState->vt = VT_I4;
    // The table reports only the focusable state.
    pvarState->lVal = STATE_SYSTEM_FOCUSABLE;
    return S_OK;
}

HRESULT CQXPPropertyGridView::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                          VARIANT varChild)
{
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_INVALIDARG;
    long n = GetChildIndex(&varChild);
    if (n != CHILDID_SELF) {
        CQXPPropertyGridItem* pItem = GetItem((int)n - 1);
        if (!pItem)
            return E_INVALIDARG;
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        return pItem->accLocation(pxLeft, pyTop, pcxWidth, pcyHeight, self);
    }
    CRect rc;
    // The table's location is its window rect in screen coordinates; rows answer through their
    // items.
    GetWindowRect(&rc);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

HRESULT CQXPPropertyGridView::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_INVALIDARG;
    pvarChild->vt = VT_EMPTY;
    CPoint pt(xLeft, yTop);
    // Screen coordinates are converted to client coordinates. A point outside the client area
    // returns S_FALSE with VT_EMPTY. Empty space below the rows answers with the table itself, and
    // a row answers with its item's AddRef'd object.
    ScreenToClient(&pt);
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(pt))
        return S_FALSE;
    BOOL bOutside = FALSE;
    CQXPPropertyGridItem* pItem = GetItem((int)ItemFromPoint(pt, bOutside));
    if (!pItem || bOutside) {
        pvarChild->vt = VT_I4;
        pvarChild->lVal = CHILDID_SELF;
        return S_OK;
    }
    pvarChild->vt = VT_DISPATCH;
    pvarChild->pdispVal = pItem->GetAccessible();
    pvarChild->pdispVal->AddRef();
    return S_OK;
}
