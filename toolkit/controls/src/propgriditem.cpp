// propgriditem.cpp - the property grid's items: the base item with its
// constraints and collections, the number and boolean items, the edit
// protocol (request, after, cancel) and the items' accessibility.
#include <qx/propertygrid.h>

#include <qx/toolkitres.h>

#include <algorithm>

// The in-place windows of items that have no grid (never shown).
static CQXPPropertyGridInplaceEdit& FreeInplaceEdit()
{
    // Function-local static: it is built on the first call and then shared by every item that has
    // no grid, until the program exits. It is a single edit, so an item must check its m_pItem
    // before treating it as its own.
    static CQXPPropertyGridInplaceEdit s_edit;
    return s_edit;
}

// The list counterpart of FreeInplaceEdit: one process-wide list, shared by all grid-less items in
// the same way.
static CQXPPropertyGridInplaceList& FreeInplaceList()
{
    static CQXPPropertyGridInplaceList s_list;
    return s_list;
}

// Converts the UTF-8 text to a new BSTR in two passes. The first call, with a NULL buffer, returns
// the needed size in WCHARs. Because the length passed is -1, that size includes the terminating
// null: "abc" gives n = 4. The caller owns the result and frees it with SysFreeString.
static BSTR BstrOf(const CString& str)
{
    int n = ::MultiByteToWideChar(CP_UTF8, 0, str.GetString(), -1, NULL, 0);
    // When the conversion fails, n is 0. The buffer still holds one zero WCHAR, so SysAllocString
    // gets a valid empty string instead of an empty vector's data pointer.
    std::vector<WCHAR> w((size_t)std::max(1, n));
    ::MultiByteToWideChar(CP_UTF8, 0, str.GetString(), -1, w.data(), n);
    return ::SysAllocString(w.data());
}

// ---------------------------------------------------------------------------
// In-place controls

IMPLEMENT_DYNAMIC(CQXPPropertyGridInplaceControl, CWnd)

void CQXPPropertyGridInplaceControl::OnFinalRelease()
{
    // Runs when the last reference is dropped. It destroys a window that still exists and then
    // deletes the object, so in-place controls must be created with new. No member may be touched
    // after the delete.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    delete this;
}

// ---------------------------------------------------------------------------
// Paint metrics

CQXPPropertyGridPaintMetrics::CQXPPropertyGridPaintMetrics(CQXPPropertyGridPainter* pPainter)
    : m_nImage(-1), m_uDrawTextFormat(DT_SINGLELINE | DT_VCENTER), m_nMaxLength(0), m_pPainter(pPainter)
{
}

// ---------------------------------------------------------------------------
// Constraints

CQXPPropertyGridItemConstraints::CQXPPropertyGridItemConstraints(CQXPPropertyGridItem* pItem)
    : m_nCurrent(-1), m_pItem(pItem)
{
}

// The array holds one reference per constraint. Each is released here rather than deleted, so a
// constraint still referenced elsewhere outlives the collection.
CQXPPropertyGridItemConstraints::~CQXPPropertyGridItemConstraints()
{
    for (CQXPPropertyGridItemConstraint* p : m_arr)
        p->InternalRelease();
}

// Appends a constraint at the end. Its m_nIndex is taken from the count before the push, so the
// index equals its position: with two constraints present, the new one gets 2. A NULL caption
// becomes an empty string. The owning item, if any, is told the list changed.
CQXPPropertyGridItemConstraint* CQXPPropertyGridItemConstraints::AddConstraint(LPCSTR lpszCaption,
                                                                               DWORD_PTR dwData, int nImage)
{
    CQXPPropertyGridItemConstraint* p = new CQXPPropertyGridItemConstraint();
    p->m_strConstraint = lpszCaption ? lpszCaption : "";
    p->m_dwData = dwData;
    p->m_nImage = nImage;
    p->m_nIndex = GetCount();
    p->m_pItem = m_pItem;
    m_arr.push_back(p);
    // m_pItem is cleared by the item's destructor and by OnRemoved, so a collection that outlives
    // its item makes no callback into it.
    if (m_pItem)
        m_pItem->OnConstraintsChanged();
    return p;
}

// Sorts by caption with a case-sensitive compare, then renumbers every m_nIndex so that indices
// again equal positions. For example, "b","a" becomes "a"(0),"b"(1).
void CQXPPropertyGridItemConstraints::Sort()
{
    std::sort(m_arr.begin(), m_arr.end(), [](const CQXPPropertyGridItemConstraint* a, const CQXPPropertyGridItemConstraint* b) {
        return a->m_strConstraint.Compare(b->m_strConstraint) < 0;
    });
    for (int i = 0; i < GetCount(); i++)
        m_arr[(size_t)i]->m_nIndex = i;
}

// Releases every constraint and sets the current index back to -1, meaning no constraint is
// current. The owner is then notified, unless it has already detached.
void CQXPPropertyGridItemConstraints::RemoveAll()
{
    for (CQXPPropertyGridItemConstraint* p : m_arr)
        p->InternalRelease();
    m_arr.clear();
    m_nCurrent = -1;
    if (m_pItem)
        m_pItem->OnConstraintsChanged();
}

// An out-of-range index yields an empty string instead of failing, because it goes through the
// bounds check in GetConstraintAt.
CString CQXPPropertyGridItemConstraints::GetAt(int nIndex) const
{
    CQXPPropertyGridItemConstraint* p = GetConstraintAt(nIndex);
    return p ? p->m_strConstraint : CString();
}

// Returns NULL for a negative index or one at or past the count.
CQXPPropertyGridItemConstraint* CQXPPropertyGridItemConstraints::GetConstraintAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_arr[(size_t)nIndex] : NULL;
}

// Linear, case-insensitive search; a NULL caption is compared as an empty string. With duplicates,
// the lowest index wins. With "True","False", searching "false" returns 1, and a caption that is
// not found returns -1.
int CQXPPropertyGridItemConstraints::FindConstraint(LPCSTR lpszCaption) const
{
    for (int i = 0; i < GetCount(); i++)
        if (m_arr[(size_t)i]->m_strConstraint.CompareNoCase(lpszCaption ? lpszCaption : "") == 0)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Item collections

PropertyGridItems::~PropertyGridItems()
{
    // Releases the reference the collection holds on each item.
    for (CQXPPropertyGridItem* p : m_arr)
        p->InternalRelease();
}

// Returns NULL for any index outside 0..count-1.
CQXPPropertyGridItem* PropertyGridItems::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_arr[(size_t)nIndex] : NULL;
}

// Orders the items by caption, case-sensitively. It does not touch the items' m_nIndex row numbers
// or the view.
void PropertyGridItems::Sort()
{
    std::sort(m_arr.begin(), m_arr.end(), [](const CQXPPropertyGridItem* a, const CQXPPropertyGridItem* b) {
        return a->m_strCaption.Compare(b->m_strCaption) < 0;
    });
}

// Matches by pointer identity, not by caption, and returns the position or -1.
int PropertyGridItems::Find(const CQXPPropertyGridItem* pItem) const
{
    auto it = std::find(m_arr.begin(), m_arr.end(), pItem);
    return it == m_arr.end() ? -1 : (int)(it - m_arr.begin());
}

// The index is clamped to 0..count. With 3 items, -5 inserts at 0 and 99 appends at 3. No
// reference is added here, yet the destructor and Clear release one per item, so the caller's
// reference passes to the collection.
void PropertyGridItems::InsertAt(int nIndex, CQXPPropertyGridItem* pItem)
{
    nIndex = std::max(0, std::min(nIndex, GetCount()));
    m_arr.insert(m_arr.begin() + nIndex, pItem);
}

// An out-of-range index is ignored. The removed item is not released here, so its reference stays
// with the caller.
void PropertyGridItems::RemoveAt(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_arr.erase(m_arr.begin() + nIndex);
}

// Empties the collection while the view is locked. An empty collection returns before it touches
// any view. The first item's view is used for all of the items.
void PropertyGridItems::Clear()
{
    if (m_arr.empty())
        return;
    CQXPPropertyGridView* pView = m_arr[0]->m_pView;
    if (pView) {
        // Only the outermost Clear resets the view's content. Nested Clear calls on children's
        // collections run with the lock already raised, so they skip the reset.
        if (pView->m_nLockUpdate == 0)
            pView->ResetContent();
        ++pView->m_nLockUpdate;
    }
    std::vector<CQXPPropertyGridItem*> arr;
    // Swapping into a local first means this collection already reads as empty while each item's
    // OnRemoved and release run.
    arr.swap(m_arr);
    for (CQXPPropertyGridItem* p : arr) {
        // OnRemoved runs while the item is still alive. It detaches the item from the view and
        // clears the item's own children before its reference is released.
        p->OnRemoved();
        p->InternalRelease();
    }
    // Pairs with the increment above, so the lock count returns to its level before this call.
    if (pView)
        pView->UnlockUpdate();
}

// ---------------------------------------------------------------------------
// The base item

CQXPPropertyGridItem::CQXPPropertyGridItem(LPCSTR lpszCaption, LPCSTR lpszValue, CString* pBindString)
    : m_bConstraintEdit(FALSE), m_nIndex(-1), m_nIndent(0), m_nID(0), m_nFlags(ItemHasEdit), m_bReadOnly(FALSE),
      m_bInList(FALSE), m_bCategory(FALSE), m_bExpandable(TRUE), m_bExpanded(FALSE), m_pParent(NULL),
      m_pView(NULL), m_bAutoComplete(FALSE), m_pCaptionMetrics(NULL), m_pValueMetrics(NULL),
      m_nDropDownItemCount(10), m_pBindString(pBindString), m_chPrompt('*'), m_bUseMask(false),
      m_bPassword(FALSE), m_bHidden(FALSE), m_nHeight(-1), m_nLinesCount(1), m_nEditStyle(ES_AUTOHSCROLL)
{
    CQXPAccessibleBase::Init(this);
    // The three owned collections are created with new here and released in the destructor. They
    // are reference-counted, so they may outlive the item.
    m_pChilds = new PropertyGridItems();
    m_pConstraints = new CQXPPropertyGridItemConstraints(this);
    m_pButtons = new CQXPPropertyGridButtons(this);
    SetCaption(lpszCaption);
    // A NULL value becomes empty, and the default value starts equal to the initial value.
    m_strValue = m_strDefaultValue = lpszValue ? lpszValue : "";
    // At construction the item's value overwrites the bound string. OnBeforeInsert later copies in
    // the other direction.
    if (m_pBindString)
        *m_pBindString = m_strValue;
}

// The destructor releases the in-place controls first. It then releases the collections and the
// metrics it created.
CQXPPropertyGridItem::~CQXPPropertyGridItem()
{
    ReleaseInplaceControls();
    m_pChilds->InternalRelease();
    // The back pointer is cleared before the release. If something else still holds the
    // collection, a later AddConstraint or RemoveAll on it must not call into a destroyed item.
    m_pConstraints->m_pItem = NULL;
    m_pConstraints->InternalRelease();
    m_pButtons->InternalRelease();
    // Metrics are created only on demand by GetMetrics, so either pointer may still be NULL.
    if (m_pCaptionMetrics)
        m_pCaptionMetrics->InternalRelease();
    if (m_pValueMetrics)
        m_pValueMetrics->InternalRelease();
}

// Returns NULL until the item is attached to a view.
CQXPPropertyGrid* CQXPPropertyGridItem::GetGrid() const { return m_pView ? m_pView->m_pGrid : NULL; }

// The description is replaced only when the caption carries one. A plain caption keeps any
// description set earlier.
void CQXPPropertyGridItem::SetCaption(LPCSTR lpszCaption)
{
    CString strDescription;
    BOOL bHasDescription = FALSE;
    SplitPropertyCaption(lpszCaption, m_strCaption, strDescription, &bHasDescription);
    if (bHasDescription)
        m_strDescription = strDescription;
}

void CQXPPropertyGridItem::SetDescription(LPCSTR lpszDescription)
{
    m_strDescription = lpszDescription ? lpszDescription : "";
    CQXPPropertyGrid* pGrid = GetGrid();
    // m_pView cannot be NULL here, because GetGrid returns a grid only through the view. The
    // repaint happens only while this item is the selected one.
    if (pGrid && pGrid->m_hWnd && m_pView->GetSelectedItem() == this)
        pGrid->Invalidate(FALSE);
}

// Writes the current value out to the new target at once. Passing NULL unbinds.
void CQXPPropertyGridItem::BindToString(CString* pBindString)
{
    m_pBindString = pBindString;
    if (m_pBindString)
        *m_pBindString = m_strValue;
}

// The expand and combo buttons are always removed first and then added back from the flags.
// Repeated calls therefore never duplicate them, and buttons with other IDs are left in place.
// ItemHasEdit alone adds no button.
void CQXPPropertyGridItem::SetFlags(UINT nFlags)
{
    m_nFlags = nFlags;
    m_pButtons->RemoveId(QXP_GRID_BUTTON_EXPAND);
    m_pButtons->RemoveId(QXP_GRID_BUTTON_COMBO);
    if (nFlags & ItemHasExpandButton)
        m_pButtons->AddExpandButton();
    if (nFlags & ItemHasComboButton)
        m_pButtons->AddComboButton();
    if (m_pView && m_pView->m_hWnd)
        m_pView->Invalidate(FALSE);
}

// Only repaints. The in-place edit takes the read-only state in OnSelect, the next time the item
// is selected.
void CQXPPropertyGridItem::SetReadOnly(BOOL bReadOnly)
{
    m_bReadOnly = bReadOnly;
    if (m_pView && m_pView->m_hWnd)
        m_pView->Invalidate(FALSE);
}

// Returns early when the state does not change, so no needless Refresh of the view.
void CQXPPropertyGridItem::SetHidden(BOOL bHidden)
{
    if (m_bHidden == bHidden)
        return;
    m_bHidden = bHidden;
    if (m_pView && m_pView->m_hWnd)
        m_pView->Refresh();
}

void CQXPPropertyGridItem::SetVisible(BOOL bVisible) { SetHidden(!bVisible); }

// The password character is stored in the same field as the mask prompt, so a later SetMask
// replaces it. Nothing here turns password mode off.
void CQXPPropertyGridItem::SetPasswordMask(char chMask)
{
    m_bPassword = TRUE;
    m_chPrompt = chMask;
}

// NULL arguments become empty strings. The mask is used only when it is non-empty, so an empty or
// NULL mask switches masking off.
void CQXPPropertyGridItem::SetMask(LPCSTR lpszMask, LPCSTR lpszLiteral, char chPrompt)
{
    m_strMask = lpszMask ? lpszMask : "";
    m_strLiteral = lpszLiteral ? lpszLiteral : "";
    m_chPrompt = chPrompt;
    m_bUseMask = !m_strMask.IsEmpty();
}

BOOL CQXPPropertyGridItem::IsSelected() const { return m_pView && m_pView->GetSelectedItem() == this; }

// Walks the ancestors from the direct parent upward; the item itself is not counted. Passing NULL
// always returns FALSE, since the loop stops before reaching a NULL link.
BOOL CQXPPropertyGridItem::HasParent(const CQXPPropertyGridItem* pParent) const
{
    for (const CQXPPropertyGridItem* p = m_pParent; p; p = p->m_pParent)
        if (p == pParent)
            return TRUE;
    return FALSE;
}

// Binding a reference to the chosen pointer member makes the lazy creation store into the right
// slot. Detached items get metrics with a NULL painter. With bCreate FALSE the result may be NULL.
CQXPPropertyGridPaintMetrics* CQXPPropertyGridItem::GetMetrics(BOOL bValuePart, BOOL bCreate)
{
    CQXPPropertyGridPaintMetrics*& p = bValuePart ? m_pValueMetrics : m_pCaptionMetrics;
    if (!p && bCreate) {
        CQXPPropertyGrid* pGrid = GetGrid();
        p = new CQXPPropertyGridPaintMetrics(pGrid ? pGrid->GetPaintManager() : NULL);
    }
    return p;
}

CQXPPropertyGridItem* CQXPPropertyGridItem::AddChildItem(CQXPPropertyGridItem* pItem)
{
    return InsertChildItem(m_pChilds->GetCount(), pItem);
}

// Does nothing unless both the child and this item's view exist, so a parent must be attached
// before it takes children. The child inherits the view and sits one indent level deeper. An
// expanded parent in the list makes the view rebuild its rows. A collapsed parent repaints when it
// gains its first child.
CQXPPropertyGridItem* CQXPPropertyGridItem::InsertChildItem(int nIndex, CQXPPropertyGridItem* pItem)
{
    if (!pItem || !m_pView)
        return pItem;
    nIndex = std::max(0, std::min(nIndex, m_pChilds->GetCount()));
    m_pChilds->InsertAt(nIndex, pItem);
    pItem->m_pView = m_pView;
    pItem->m_pParent = this;
    pItem->m_nIndent = m_nIndent + 1;
    pItem->OnAddChildItem();
    if (m_bInList) {
        if (m_bExpanded)
            m_pView->SetPropertySort(m_pView->m_properetySort, TRUE);
        else if (m_pChilds->GetCount() == 1 && m_pView->m_hWnd)
            m_pView->Invalidate(FALSE);
    }
    return pItem;
}

// Non-category items reapply their own flags. SetFlags rebuilds the expand and combo buttons and
// repaints.
void CQXPPropertyGridItem::OnAddChildItem()
{
    if (!m_bCategory)
        SetFlags(m_nFlags);
}

// Sets the flag first. Rows are inserted only when the view has a window, is not locked, and this
// item has a row. The expand notification is sent whenever a grid exists, even if no rows changed.
void CQXPPropertyGridItem::Expand()
{
    if (m_bExpanded)
        return;
    m_bExpanded = TRUE;
    if (m_pView && m_pView->m_nLockUpdate == 0 && m_pView->m_hWnd && m_bInList) {
        // The children's rows go in after this row, which shifts the rows below. The view
        // reindexes them so that every row's m_nIndex matches again.
        m_pView->InsertChildRows(this, m_nIndex);
        m_pView->ReindexRows();
        m_pView->OnSelectionChanged();
    }
    if (CQXPPropertyGrid* pGrid = GetGrid())
        pGrid->SendNotifyMessage(GRIDN_EXPAND_CHANGED, (LPARAM)this);
}

// The child rows are removed while m_bExpanded is still TRUE; the flag is cleared only afterwards.
// The same view conditions and notification apply as in Expand.
void CQXPPropertyGridItem::Collapse()
{
    if (!m_bExpanded)
        return;
    if (m_pView && m_pView->m_nLockUpdate == 0 && m_pView->m_hWnd && m_bInList) {
        m_pView->RemoveChildRows(this);
        m_pView->ReindexRows();
        m_pView->OnSelectionChanged();
    }
    m_bExpanded = FALSE;
    if (CQXPPropertyGrid* pGrid = GetGrid())
        pGrid->SendNotifyMessage(GRIDN_EXPAND_CHANGED, (LPARAM)this);
}

// Needs a live view and a row for this item. SetCurSel positions the selection by row index, and
// the selection change is then announced explicitly.
void CQXPPropertyGridItem::Select()
{
    if (!m_pView || !m_pView->m_hWnd || !m_bInList)
        return;
    m_pView->SetCurSel(m_nIndex);
    m_pView->OnSelectionChanged();
}

// Returns an empty rectangle at 0,0 when the item has no row on screen.
CRect CQXPPropertyGridItem::GetItemRect() const
{
    CRect rc(0, 0, 0, 0);
    if (m_pView && m_pView->m_hWnd && m_bInList)
        m_pView->GetItemRect(m_nIndex, &rc);
    return rc;
}

CRect CQXPPropertyGridItem::GetValueRect() { return CalcValueRect(NULL); }

// Starts from the row rectangle and moves one pixel right of the divider. It insets top and bottom
// by one pixel and takes off the width of each visible button. The painter then adjusts the left
// edge, and each in-place control trims the rest in turn. Example: row 0..300, divider 120, one
// 17-pixel button gives left 121, right 283.
CRect CQXPPropertyGridItem::CalcValueRect(std::vector<CRect>* pPlaces)
{
    CRect rc = GetItemRect();
    if (!m_pView)
        return rc;
    rc.left += m_pView->GetDividerPos() + 1;
    rc.top += 1;
    rc.bottom -= 1;
    // Buttons take room only while they are shown, so an unselected row's value spans the full
    // width.
    if (IsInplaceButtonsVisible())
        for (CQXPPropertyGridButton* p : m_pButtons->m_arr)
            rc.right -= p->GetWidth();
    if (CQXPPropertyGridPainter* pPainter = m_pView->GetPaintManager()) {
        int x = rc.left;
        pPainter->AdjustValueIndent(this, x);
        rc.left = x;
    }
    // Each control sees the rectangle left by the controls before it, so their order decides who
    // gets which side.
    for (CQXPPropertyGridInplaceControl* pControl : m_arrInplaceControls) {
        const CRect rcBefore = rc;
        pControl->OnAdjustValueRect(this, rc);
        if (!pPlaces)
            continue;
        // The room the control took on either side, else the whole value.
        if (rc.right < rcBefore.right)
            pPlaces->push_back(CRect(rc.right, rcBefore.top, rcBefore.right, rcBefore.bottom));
        else if (rc.left > rcBefore.left)
            pPlaces->push_back(CRect(rcBefore.left, rcBefore.top, rc.left, rcBefore.bottom));
        else
            pPlaces->push_back(rcBefore);
    }
    return rc;
}

// Exactly one place is pushed per control, so place i belongs to control i. Controls without a
// window are skipped. The others are shown without taking activation.
void CQXPPropertyGridItem::PlaceInplaceControls()
{
    std::vector<CRect> places;
    CalcValueRect(&places);
    for (size_t i = 0; i < m_arrInplaceControls.size() && i < places.size(); i++) {
        HWND hWnd = m_arrInplaceControls[i]->GetSafeHwnd();
        const CRect& rc = places[i];
        if (hWnd)
            ::SetWindowPos(hWnd, NULL, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
}

// Swapping into a local empties the member before any release runs. A control's final release
// destroys its window and deletes it, and nothing can then reach it through this item.
void CQXPPropertyGridItem::ReleaseInplaceControls()
{
    std::vector<CQXPPropertyGridInplaceControl*> controls;
    controls.swap(m_arrInplaceControls);
    for (CQXPPropertyGridInplaceControl* pControl : controls)
        pControl->InternalRelease();
}

// Stores the text and mirrors it into the bound string. It updates the shared edit only when that
// edit belongs to this item, then tells each in-place control and repaints. m_bSetText is held
// TRUE only for the duration of the SetWindowText call.
void CQXPPropertyGridItem::SetValue(CString strValue)
{
    m_strValue = strValue;
    if (m_pBindString)
        *m_pBindString = m_strValue;
    CQXPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (edit.m_pItem == this && edit.m_hWnd) {
        edit.SetValue(m_strValue);
        edit.m_bSetText = TRUE;
        edit.SetWindowText(m_strValue);
        edit.m_bSetText = FALSE;
    }
    for (CQXPPropertyGridInplaceControl* pControl : m_arrInplaceControls)
        pControl->OnValueChanged(m_strValue);
    if (m_pView && m_pView->m_hWnd)
        m_pView->Invalidate(FALSE);
}

// The path for user-driven changes. It is ignored on a detached item. It calls the virtual
// SetValue, so a number or boolean item parses the text, and then sends GRIDN_VALUE_CHANGED with
// this item.
void CQXPPropertyGridItem::OnValueChanged(CString strValue)
{
    if (!m_pView)
        return;
    SetValue(strValue);
    if (m_pView->m_hWnd)
        m_pView->Invalidate(FALSE);
    if (CQXPPropertyGrid* pGrid = GetGrid())
        pGrid->SendNotifyMessage(GRIDN_VALUE_CHANGED, (LPARAM)this);
}

// Returns FALSE to say the item drew nothing itself. The boolean item returns TRUE after drawing
// its box.
BOOL CQXPPropertyGridItem::OnDrawItemValue(CDC&, CRect) { return FALSE; }

// Builds an owner-draw record as if for a list-box entry and hands it to the grid's paint manager.
// itemID carries the constraint's index and itemData the constraint pointer. Nothing is drawn
// without a grid or paint manager.
void CQXPPropertyGridItem::OnDrawConstraint(CDC* pDC, CQXPPropertyGridItemConstraint* pConstraint, CRect rc,
                                            BOOL bSelected)
{
    CQXPPropertyGrid* pGrid = GetGrid();
    if (pGrid && pGrid->GetPaintManager()) {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = (UINT)pConstraint->m_nIndex;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = bSelected ? ODS_SELECTED : 0;
        dis.hDC = pDC->GetSafeHdc();
        dis.rcItem = rc;
        dis.itemData = (ULONG_PTR)pConstraint;
        pGrid->GetPaintManager()->DrawInplaceListItem(&dis);
    }
}

// Width is the text plus two thumb widths, height the text plus 3. A 40x13 caption with a 16-pixel
// SM_CXHTHUMB measures 72x16.
CSize CQXPPropertyGridItem::OnMeasureConstraint(CDC* pDC, CQXPPropertyGridItemConstraint* pConstraint)
{
    CSize sz = pDC->GetTextExtent(pConstraint->m_strConstraint);
    return CSize(sz.cx + 2 * ::GetSystemMetrics(SM_CXHTHUMB), sz.cy + 3);
}

// A fixed height wins. Otherwise a multi-line item scales the incoming single-line height without
// its 4 pixels of padding, then adds them once. 18 pixels at 3 lines gives 3*14+4 = 46.
// Single-line items keep the height they were given.
void CQXPPropertyGridItem::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (m_nHeight != -1)
        lpMIS->itemHeight = (UINT)m_nHeight;
    else if (m_nLinesCount > 1)
        lpMIS->itemHeight = (UINT)(m_nLinesCount * ((int)lpMIS->itemHeight - 4) + 4);
}

CString CQXPPropertyGridItem::GetViewValue() { return m_bPassword ? PasswordViewOf(m_strValue, m_chPrompt) : m_strValue; }

// Always returns a usable edit: the grid's shared one, or the process-wide one for grid-less
// items. Because it is shared, callers test edit.m_pItem == this before acting on it.
CQXPPropertyGridInplaceEdit& CQXPPropertyGridItem::GetInplaceEdit()
{
    CQXPPropertyGrid* pGrid = GetGrid();
    return pGrid ? pGrid->GetInplaceEdit() : FreeInplaceEdit();
}

CQXPPropertyGridInplaceList& CQXPPropertyGridItem::GetInplaceList()
{
    CQXPPropertyGrid* pGrid = GetGrid();
    return pGrid ? pGrid->GetInplaceList() : FreeInplaceList();
}

void CQXPPropertyGridItem::SelectEditText()
{
    CQXPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (edit.m_pItem == this && edit.m_hWnd) {
        edit.SetFocus();
        edit.SetSel(0, -1);
    }
}

// Changes only the edit's window text; m_strValue and the bound string stay as they are.
void CQXPPropertyGridItem::SetEditText(const CString& str)
{
    CQXPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (edit.m_pItem == this && edit.m_hWnd)
        edit.SetWindowText(str);
}

// Never for a detached or read-only item, or one without buttons. Otherwise buttons show on the
// selected row, or on every row when the grid asks for that.
BOOL CQXPPropertyGridItem::IsInplaceButtonsVisible() const
{
    if (!m_pView || IsReadOnly() || m_pButtons->GetCount() == 0)
        return FALSE;
    CQXPPropertyGrid* pGrid = GetGrid();
    return m_pView->GetSelectedItem() == this || (pGrid && pGrid->m_bShowInplaceButtonsAlways);
}

// Without a grid, editing is allowed. A GRIDN_REQUEST_EDIT handler vetoes it by setting bCancel
// nonzero in the record.
BOOL CQXPPropertyGridItem::OnRequestEdit()
{
    CQXPPropertyGrid* pGrid = GetGrid();
    if (!pGrid)
        return TRUE;
    QXP_GRID_EDIT rec = {0, m_strValue, this};
    pGrid->SendNotifyMessage(GRIDN_REQUEST_EDIT, (LPARAM)&rec);
    return rec.bCancel == 0;
}

// Without a grid this returns FALSE, so a grid-less item never accepts an edit or cycles a
// constraint. The handler may rewrite the value, and the rewrite is copied back to strValue even
// when it cancels.
BOOL CQXPPropertyGridItem::OnAfterEdit(CString& strValue)
{
    CQXPPropertyGrid* pGrid = GetGrid();
    if (!pGrid)
        return FALSE;
    QXP_GRID_EDIT rec = {0, strValue, this};
    pGrid->SendNotifyMessage(GRIDN_AFTER_EDIT, (LPARAM)&rec);
    strValue = rec.strValue;
    return rec.bCancel == 0;
}

void CQXPPropertyGridItem::OnCancelEdit()
{
    CQXPPropertyGrid* pGrid = GetGrid();
    if (!pGrid)
        return;
    QXP_GRID_EDIT rec = {0, m_strValue, this};
    pGrid->SendNotifyMessage(GRIDN_CANCEL_EDIT, (LPARAM)&rec);
}

// When the shared edit belongs to another item, nothing is validated; an ownerless edit is just
// hidden. A change is applied only if the handler accepts it, the text differs from the current
// value (case-sensitive compare), and the edit is not cancelled. Retyping "10" over "10" changes
// nothing.
void CQXPPropertyGridItem::OnValidateEdit()
{
    CQXPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (edit.m_pItem != this) {
        if (!edit.m_pItem)
            edit.HideWindow();
        return;
    }
    // The edit is released before it hides: hiding may move the focus,
    // and the focus loss must not validate a second time.
    CString str;
    if (edit.m_hWnd)
        edit.GetWindowText(str);
    edit.ReleaseItem();
    edit.HideWindow();
    if (edit.m_bCancel) {
        OnCancelEdit();
        return;
    }
    // If the edit was not in edit mode, the text read is dropped without any notification.
    if (!edit.m_bEditMode)
        return;
    // m_bCancel is tested again because the after-edit notification runs handler code between the
    // first test and here.
    if (OnAfterEdit(str) && str.Compare(m_strValue) != 0 && !edit.m_bCancel)
        OnValueChanged(str);
}

// ES_MULTILINE is added only for items of more than one line, and ES_PASSWORD only in password
// mode.
DWORD CQXPPropertyGridItem::GetEditStyle() const
{
    return WS_CHILD | (m_bPassword ? ES_PASSWORD : 0) | (m_nLinesCount > 1 ? ES_MULTILINE : 0) | m_nEditStyle;
}

// Positions the in-place controls, then opens the shared edit over the value area.
// Constraint-edited items, such as the boolean item, get a read-only edit, so their value changes
// only by choosing a constraint. Items without ItemHasEdit hide the shared edit, which may still
// be showing for the row selected before.
void CQXPPropertyGridItem::OnSelect()
{
    PlaceInplaceControls();
    CRect rcValue = GetValueRect();
    CQXPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (m_nFlags & ItemHasEdit) {
        edit.SetValue(m_strValue);
        edit.Create(this, rcValue);
        if (edit.m_hWnd)
            edit.SetReadOnly(IsReadOnly() || m_bConstraintEdit);
    } else {
        edit.HideWindow();
    }
}

// Clears the focused button and commits or cancels any pending edit through OnValidateEdit. It
// then hides the item's in-place controls.
void CQXPPropertyGridItem::OnDeselect()
{
    if (m_pView)
        m_pView->SetFocusedButton(NULL);
    OnValidateEdit();
    for (CQXPPropertyGridInplaceControl* pControl : m_arrInplaceControls)
        if (pControl->GetSafeHwnd())
            pControl->ShowWindow(SW_HIDE);
}

// Returns FALSE, leaving the key unhandled, for items without an edit and for Escape. Tab on such
// an item, when it has buttons, is passed to the grid's navigation. Otherwise the edit gets focus
// with all text selected, so the typed character replaces the whole value.
BOOL CQXPPropertyGridItem::OnChar(UINT nChar)
{
    if (!(m_nFlags & ItemHasEdit) || nChar == VK_ESCAPE) {
        if (nChar == VK_TAB && m_pButtons->GetCount() > 0 && GetGrid())
            GetGrid()->OnNavigate(1, TRUE, this);
        return FALSE;
    }
    // The selected row selects again when its edit was put away (after
    // Enter or Escape), so that the key typed finds the edit.
    CQXPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (!IsSelected() || !(edit.m_pItem == this && edit.m_hWnd && edit.IsWindowVisible()))
        Select();
    if (edit.m_pItem == this && edit.m_hWnd && edit.IsWindowVisible()) {
        edit.SetFocus();
        edit.SetSel(0, -1);
        // A letter beyond ASCII goes on whole: the edit puts it in as the
        // program's text.
        if (nChar != VK_TAB)
            edit.SendMessage(nChar >= 0x80 ? WM_UNICHAR : WM_CHAR, nChar, 0);
    }
    return TRUE;
}

// Selection and edit visibility are captured before Select changes them. A button acts only if the
// row was already selected, or if buttons are always shown. So the first click on an unselected
// row just selects it.
BOOL CQXPPropertyGridItem::OnLButtonDown(UINT nFlags, CPoint point)
{
    const BOOL bWasSelected = IsSelected();
    CQXPPropertyGridInplaceEdit& editNow = GetInplaceEdit();
    const BOOL bEditShown = editNow.m_pItem == this && editNow.m_hWnd && editNow.IsWindowVisible();
    // The selected row selects again when its edit was put away (after
    // Enter or Escape), so that the click finds the edit.
    if (!bWasSelected || ((m_nFlags & ItemHasEdit) && !bEditShown))
        Select();
    CQXPPropertyGrid* pGrid = GetGrid();
    CQXPPropertyGridButton* pButton = m_pButtons->HitTest(point);
    if (pButton && IsInplaceButtonsVisible()) {
        if (bWasSelected || (pGrid && pGrid->m_bShowInplaceButtonsAlways))
            pButton->OnLButtonDown(nFlags, point);
        return TRUE;
    }
    // The expand glyph's column. Categories start at their indent level, other items one level in.
    // With indent 2 and a 16-pixel QXP_GRID_INDENT, a non-category glyph spans x 16..32.
    const int g = (m_bCategory ? m_nIndent : m_nIndent - 1) * QXP_GRID_INDENT;
    if (point.x >= g && point.x <= g + QXP_GRID_INDENT && m_bExpandable && HasChilds()) {
        if (m_bExpanded)
            Collapse();
        else
            Expand();
        return TRUE;
    }
    CRect rcValue = GetValueRect();
    if (!rcValue.PtInRect(point))
        return TRUE;
    if (m_nFlags & ItemHasEdit) {
        // The click goes on to the edit that has just appeared, at the same
        // place: a press on the edit itself, not a system-wide click at
        // wherever the cursor is by now.
        CQXPPropertyGridInplaceEdit& edit = GetInplaceEdit();
        if (edit.m_pItem == this && edit.m_hWnd && edit.IsWindowVisible()) {
            CPoint pt = point;
            ::MapWindowPoints(m_pView->m_hWnd, edit.m_hWnd, &pt, 1);
            edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        }
    } else if (m_nFlags == ItemHasComboButton && !IsReadOnly() && m_pButtons->GetCount() == 1) {
        OnInplaceButtonDown(m_pButtons->GetAt(0));
    }
    return TRUE;
}

// A double click on a visible button only selects. On an expandable parent it toggles expansion.
// Otherwise it either advances the edit to the next constraint or selects all the edit text. Items
// without an edit cycle their value directly.
void CQXPPropertyGridItem::OnLButtonDblClk(UINT, CPoint point)
{
    CQXPPropertyGridButton* pButton = m_pButtons->HitTest(point);
    if (pButton && IsInplaceButtonsVisible()) {
        Select();
        return;
    }
    if (HasChilds() && m_bExpandable) {
        if (m_bExpanded)
            Collapse();
        else
            Expand();
        return;
    }
    if (!IsSelected())
        Select();
    if (m_nFlags & ItemHasEdit) {
        CQXPPropertyGridInplaceEdit& edit = GetInplaceEdit();
        if (edit.m_pItem == this && edit.m_hWnd && edit.IsWindowVisible()) {
            edit.SetFocus();
            if (!IsReadOnly() && edit.SelectConstraint(1, TRUE))
                m_pView->SetFocus(); // validates: the next constraint becomes the value
            else
                edit.SetSel(0, -1);
        }
    } else if (!IsReadOnly()) {
        SelectNextConstraint();
    }
}

// Needs constraints and permission to edit. The value is looked up case-insensitively: an unknown
// value goes to the first constraint, a known one to the next, wrapping. With "True","False" and
// value "False", index 1 becomes (1+1)%2 = 0, so "True". The handler may rewrite the text, but the
// current index stays n.
BOOL CQXPPropertyGridItem::SelectNextConstraint()
{
    if (m_pConstraints->IsEmpty() || !OnRequestEdit())
        return FALSE;
    int n = m_pConstraints->FindConstraint(m_strValue);
    n = n < 0 ? 0 : (n + 1) % m_pConstraints->GetCount();
    CString str = m_pConstraints->GetAt(n);
    if (!OnAfterEdit(str))
        return FALSE;
    m_pConstraints->SetCurrent(n);
    OnValueChanged(str);
    return TRUE;
}

// Ignored for read-only items or a NULL button. The grid is told first, and a result of 1 means
// its handler took the press. Only the combo button goes on to open the list over the row, and
// only if there are constraints and the edit is permitted.
void CQXPPropertyGridItem::OnInplaceButtonDown(CQXPPropertyGridButton* pButton)
{
    if (IsReadOnly() || !pButton)
        return;
    CQXPPropertyGrid* pGrid = GetGrid();
    LRESULT lResult = pGrid ? pGrid->SendNotifyMessage(GRIDN_BUTTON_DOWN, (LPARAM)pButton) : 0;
    if (lResult == 1 || pButton->GetID() != QXP_GRID_BUTTON_COMBO)
        return;
    if (!m_pConstraints->IsEmpty() && OnRequestEdit()) {
        GetInplaceList().Create(this, GetItemRect());
        if (m_pView && m_pView->m_hWnd)
            m_pView->Invalidate(FALSE);
    }
}

// Copies the bound string into the item, the opposite direction from the constructor. It assigns
// the field directly, so there is no repaint, no edit update and no notification.
void CQXPPropertyGridItem::OnBeforeInsert()
{
    if (m_pBindString && m_pBindString->Compare(m_strValue) != 0)
        m_strValue = *m_pBindString;
}

// Detaches the item from its view while the item object stays alive; its reference is released by
// the caller. The view is told first, while m_pView is still set. Then the shared list and edit
// are let go if they belong to this item.
void CQXPPropertyGridItem::OnRemoved()
{
    if (m_pView)
        m_pView->OnItemRemoved(this);
    CQXPPropertyGridInplaceList& list = GetInplaceList();
    if (list.m_pItem == this)
        list.Close();
    CQXPPropertyGridInplaceEdit& edit = GetInplaceEdit();
    if (edit.m_pItem == this)
        edit.Reset();
    // The children share this view, so their removal runs under the lock already raised by the
    // enclosing Clear.
    m_pChilds->Clear();
    // Detached before RemoveAll, so its change callback does not reach an item that is leaving the
    // view.
    m_pConstraints->m_pItem = NULL;
    m_pConstraints->RemoveAll();
    // Pointers are set to NULL after release so that the destructor does not release the metrics a
    // second time.
    if (m_pCaptionMetrics) {
        m_pCaptionMetrics->InternalRelease();
        m_pCaptionMetrics = NULL;
    }
    if (m_pValueMetrics) {
        m_pValueMetrics->InternalRelease();
        m_pValueMetrics = NULL;
    }
    m_pButtons->RemoveAll();
    ReleaseInplaceControls();
    m_bInList = FALSE;
    m_pView = NULL;
}

// --- accessibility -----------------------------------------------------------

HRESULT CQXPPropertyGridItem::get_accParent(IDispatch** ppdispParent)
{
    // The out pointer is cleared first. A detached item reports no parent with S_FALSE. The
    // returned interface is AddRef'd, as COM requires for out parameters.
    if (!ppdispParent)
        return E_INVALIDARG;
    *ppdispParent = NULL;
    if (!m_pView)
        return S_FALSE;
    *ppdispParent = m_pView->GetAccessible();
    (*ppdispParent)->AddRef();
    return S_OK;
}

// The item is a leaf for accessibility; its child items are not exposed through it.
HRESULT CQXPPropertyGridItem::get_accChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_INVALIDARG;
    *pcountChildren = 0;
    return S_OK;
}

HRESULT CQXPPropertyGridItem::get_accChild(VARIANT, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_INVALIDARG;
    *ppdispChild = NULL;
    // Every request fails, because the item has no accessible children.
    return E_INVALIDARG;
}

HRESULT CQXPPropertyGridItem::get_accName(VARIANT varChild, BSTR* pszName)
{
    // Only CHILDID_SELF is accepted. The caption is returned as a new BSTR that the caller frees.
    if (GetChildIndex(&varChild) != CHILDID_SELF || !pszName)
        return E_INVALIDARG;
    *pszName = BstrOf(m_strCaption);
    return S_OK;
}

HRESULT CQXPPropertyGridItem::get_accValue(VARIANT varChild, BSTR* pszValue)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF || !pszValue)
        return E_INVALIDARG;
    *pszValue = BstrOf(m_strValue);
    return S_OK;
}

HRESULT CQXPPropertyGridItem::get_accDescription(VARIANT varChild, BSTR* pszDescription)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF || !pszDescription)
        return E_INVALIDARG;
    *pszDescription = BstrOf(m_strDescription);
    return S_OK;
}

// Each item is exposed as a row.
HRESULT CQXPPropertyGridItem::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF || !pvarRole)
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_ROW;
    return S_OK;
}

// Always selectable and focusable. It is marked focused while selected, invisible while it has no
// row, and read-only when editing is off.
HRESULT CQXPPropertyGridItem::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF || !pvarState)
        return E_INVALIDARG;
    long state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (IsSelected())
        state |= STATE_SYSTEM_FOCUSED;
    if (!m_bInList)
        state |= STATE_SYSTEM_INVISIBLE;
    if (IsReadOnly())
        state |= STATE_SYSTEM_READONLY;
    pvarState->vt = VT_I4;
    pvarState->lVal = state;
    return S_OK;
}

HRESULT CQXPPropertyGridItem::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                          VARIANT varChild)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF || !pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_INVALIDARG;
    // Screen coordinates. A detached item reports the empty rectangle at 0,0.
    CRect rc = GetItemRect();
    if (m_pView && m_pView->m_hWnd)
        m_pView->ClientToScreen(&rc);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

HRESULT CQXPPropertyGridItem::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_INVALIDARG;
    pvarChild->vt = VT_EMPTY;
    CRect rc = GetItemRect();
    if (m_pView && m_pView->m_hWnd)
        m_pView->ClientToScreen(&rc);
    // An item without a row has an empty rectangle, which contains no point, so it never reports a
    // hit.
    if (!rc.PtInRect(CPoint(xLeft, yTop)))
        return S_FALSE;
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    return S_OK;
}

HRESULT CQXPPropertyGridItem::accSelect(long flagsSelect, VARIANT varChild)
{
    if (GetChildIndex(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    // Taking focus or selection both just select the row. Other flags are accepted with no effect,
    // and S_OK is returned even if Select did nothing.
    if (flagsSelect & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION))
        Select();
    return S_OK;
}

// ---------------------------------------------------------------------------
// The number item

CQXPPropertyGridItemNumber::CQXPPropertyGridItemNumber(LPCSTR lpszCaption, long nValue, long* pBindNumber)
    : CQXPPropertyGridItem(lpszCaption), m_nValue(0), m_pBindNumber(pBindNumber)
{
    // The default text is taken after SetNumber, so it matches the formatted number: 7 gives "7".
    SetNumber(nValue);
    m_strDefaultValue = m_strValue;
}

void CQXPPropertyGridItemNumber::SetNumber(long nValue)
{
    m_nValue = nValue;
    if (m_pBindNumber)
        *m_pBindNumber = nValue;
    CString str;
    // On Windows, long is 32 bits, so the cast to int loses nothing.
    str.Format("%i", (int)nValue);
    // The base SetValue is called by name; the override would parse the text and call SetNumber
    // again, without end.
    CQXPPropertyGridItem::SetValue(str);
}

// Pushes the current number to the new target at once; NULL unbinds.
void CQXPPropertyGridItemNumber::BindToNumber(long* pBindNumber)
{
    m_pBindNumber = pBindNumber;
    if (m_pBindNumber)
        *m_pBindNumber = m_nValue;
}

// The text is always rebuilt from the parsed number, so the stored value is in %i form, whatever
// was typed.
void CQXPPropertyGridItemNumber::SetValue(CString strValue) { SetNumber(ParsePropertyNumber(strValue)); }

// Pulls the bound number in through SetNumber, so the text and bound variable stay in step.
void CQXPPropertyGridItemNumber::OnBeforeInsert()
{
    if (m_pBindNumber && *m_pBindNumber != m_nValue)
        SetNumber(*m_pBindNumber);
}

// ---------------------------------------------------------------------------
// The boolean item

CQXPPropertyGridItemBool::CQXPPropertyGridItemBool(LPCSTR lpszCaption, BOOL bValue, BOOL* pBindBool)
    : CQXPPropertyGridItem(lpszCaption), m_bValue(FALSE), m_pBindBool(pBindBool), m_strTrueText("True"),
      m_strFalseText("False"), m_bCheckBoxStyle(FALSE)
{
    SetFlags(ItemHasEdit | ItemHasComboButton);
    // The resource text is split at the first newline into the true and false words. Without a
    // newline, the words "True" and "False" set in the initializer stay.
    CString str = ToolkitString(QX_IDS_GRID_TRUE_FALSE, "True\nFalse");
    int n = str.Find('\n');
    if (n >= 0) {
        m_strTrueText = str.Left(n);
        m_strFalseText = str.Mid(n + 1);
    }
    // Must follow the split, since SetBool writes one of the two words as the value.
    SetBool(bValue);
    // Constraint 0 is the true word and 1 the false word, so SelectNextConstraint flips between
    // them.
    m_pConstraints->AddConstraint(m_strTrueText);
    m_pConstraints->AddConstraint(m_strFalseText);
    // Makes OnSelect open the edit read-only, so the value changes only through the constraint
    // list.
    m_bConstraintEdit = TRUE;
    m_strDefaultValue = m_strValue;
}

void CQXPPropertyGridItemBool::SetBool(BOOL bValue)
{
    // Stores the BOOL as given, so any nonzero value shows the true word, and the raw value
    // reaches the bound variable.
    m_bValue = bValue;
    if (m_pBindBool)
        *m_pBindBool = bValue;
    // Calls the base SetValue by name, for the same reason as in the number item.
    CQXPPropertyGridItem::SetValue(bValue ? m_strTrueText : m_strFalseText);
}

void CQXPPropertyGridItemBool::BindToBool(BOOL* pBindBool)
{
    m_pBindBool = pBindBool;
    if (m_pBindBool)
        *m_pBindBool = m_bValue;
}

void CQXPPropertyGridItemBool::SetValue(CString strValue) { SetBool(ParsePropertyBool(strValue, m_strTrueText)); }

void CQXPPropertyGridItemBool::OnBeforeInsert()
{
    if (m_pBindBool && *m_pBindBool != m_bValue)
        SetBool(*m_pBindBool);
}

void CQXPPropertyGridItemBool::SetCheckBoxStyle(BOOL bCheckBox)
{
    // Normalising to TRUE or FALSE lets a value such as 5 compare equal to a stored TRUE.
    bCheckBox = bCheckBox ? TRUE : FALSE;
    if (bCheckBox == m_bCheckBoxStyle)
        return;
    // With the box style, flags 0 drop both the edit and the drop-down button. A selected row is
    // selected again so that it is set up under the new flags.
    m_bCheckBoxStyle = bCheckBox;
    // The box is the value: no in-place edit over it (its text would hide
    // the box and take the clicks meant for it), no drop-down button.
    SetFlags(bCheckBox ? 0 : (ItemHasEdit | ItemHasComboButton));
    if (IsSelected())
        Select();
    if (m_pView && m_pView->m_hWnd)
        m_pView->Invalidate(FALSE);
}

CString CQXPPropertyGridItemBool::GetViewValue()
{
    // In box style the value shows no text, only the box.
    return m_bCheckBoxStyle ? CString() : CQXPPropertyGridItem::GetViewValue();
}

BOOL CQXPPropertyGridItemBool::OnDrawItemValue(CDC& dc, CRect rcValue)
{
    if (!m_bCheckBoxStyle)
        return FALSE;
    const int yCentre = rcValue.CenterPoint().y;
    // A 13x13 box starting one pixel left of the value area, from centre-6 to centre+7. A value
    // rectangle spanning y 20..40 has centre 30, so the box runs 24..37.
    CRect rc(rcValue.left - 1, yCentre - 6, rcValue.left - 1 + 13, yCentre + 7);
    CQXPPropertyGridPainter* pPainter = m_pView ? m_pView->GetPaintManager() : NULL;
    // Themed drawing is used only in the visual-styles look with the button theme open and the
    // application themed. Otherwise a classic frame control is drawn.
    if (pPainter && pPainter->m_nLook == qxpGridLookVisualStyles && pPainter->m_themeButton.IsOpen() &&
        pPainter->m_themeButton.IsAppThemed()) {
        int nState = IsReadOnly() ? (m_bValue ? 8 : 4) : (m_bValue ? 5 : 1);
        pPainter->m_themeButton.DrawThemeBackground(dc.GetSafeHdc(), 3 /* BP_CHECKBOX */, nState, &rc);
    } else {
        ::DrawFrameControl(dc.GetSafeHdc(), &rc, DFC_BUTTON,
                           DFCS_BUTTONCHECK | (m_bValue ? DFCS_CHECKED : 0) | (IsReadOnly() ? DFCS_INACTIVE : 0));
    }
    return TRUE;
}

BOOL CQXPPropertyGridItemBool::OnChar(UINT nChar)
{
    // Space flips the box through SelectNextConstraint, so the edit notifications still run. The
    // key is used up even on a read-only item.
    if (m_bCheckBoxStyle && nChar == VK_SPACE) {
        if (!IsReadOnly())
            SelectNextConstraint();
        return TRUE;
    }
    return CQXPPropertyGridItem::OnChar(nChar);
}

void CQXPPropertyGridItemBool::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A double click inside the value area flips the box. Clicks elsewhere take the base path,
    // with its expand and select handling.
    if (m_bCheckBoxStyle && GetValueRect().PtInRect(point)) {
        if (!IsReadOnly())
            SelectNextConstraint();
        return;
    }
    CQXPPropertyGridItem::OnLButtonDblClk(nFlags, point);
}

BOOL CQXPPropertyGridItemBool::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect rc = GetValueRect();
    // A single click flips the box only within the first 15 pixels of the value area, which covers
    // the 13-pixel box drawn from one pixel to the left. The row is selected first.
    if (m_bCheckBoxStyle && rc.PtInRect(point) && point.x < rc.left + 15) {
        if (!IsSelected())
            Select();
        if (!IsReadOnly())
            SelectNextConstraint();
        return TRUE;
    }
    return CQXPPropertyGridItem::OnLButtonDown(nFlags, point);
}
