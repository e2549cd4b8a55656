// basetree.cpp - the solution bar trees' base: drag and drop, label editing,
// the image list and the modified flag.
#include "basetree.h"

#include <algorithm>

// ===========================================================================
// CTreeEditCtrl

IMPLEMENT_DYNAMIC(CTreeEditCtrl, CEdit)

BEGIN_MESSAGE_MAP(CTreeEditCtrl, CEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
    ON_WM_KEYUP()
END_MESSAGE_MAP()

void CTreeEditCtrl::OnChange()
{
    GetWindowText(m_strText);
}

void CTreeEditCtrl::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Escape or Enter: the focus goes to the tree, which ends the edit.
    if (nChar == VK_ESCAPE || nChar == VK_RETURN) {
        if (CWnd* pParent = GetParent())
            pParent->SetFocus();
    }
    CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
}

// ===========================================================================
// CBaseTreeCtrl

IMPLEMENT_DYNAMIC(CBaseTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CBaseTreeCtrl, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGA, OnBeginDrag)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGW, OnBeginDrag)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDITA, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDITA, OnEndLabelEdit)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_TIMER()
    ON_WM_KEYUP()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBaseTreeCtrl::CBaseTreeCtrl()
    : m_pDragImage(NULL), m_bDragging(FALSE), m_bDropAllowed(FALSE), m_hDragItem(NULL), m_hHoverItem(NULL),
      m_hDropTarget(NULL), m_hEditItem(NULL), m_nTimer(0), m_bScrollTimer(FALSE), m_ptDrag(0, 0),
      m_bModified(FALSE)
{
}

CBaseTreeCtrl::~CBaseTreeCtrl()
{
    delete m_pDragImage;
}

BOOL CBaseTreeCtrl::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
    return CTreeCtrl::PreCreateWindow(cs);
}

BOOL CBaseTreeCtrl::PreTranslateMessage(MSG* pMsg)
{
    // While a label is edited its box takes the keys (Ctrl+V pastes there,
    // Delete deletes there, Enter and Escape end the edit): the frame's
    // shortcuts would act on the document behind the tree.
    const bool bLabelKey = (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP || pMsg->message == WM_CHAR) &&
                           pMsg->hwnd != NULL &&
                           pMsg->hwnd == (HWND)::SendMessageA(m_hWnd, TVM_GETEDITCONTROL, 0, 0);
    // F2 alone renames in the tree.
    const bool bRename = pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F2 && pMsg->hwnd == m_hWnd &&
                         ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0 &&
                         ::GetKeyState(VK_MENU) >= 0;
    if (bLabelKey || bRename) {
        ::TranslateMessage(pMsg);
        ::DispatchMessageA(pMsg);
        return TRUE;
    }
    return CTreeCtrl::PreTranslateMessage(pMsg);
}

BOOL CBaseTreeCtrl::LoadImageList(UINT nBitmapID)
{
    if (m_imageList.GetSafeHandle() == NULL && !m_imageList.Create(16, 16, ILC_COLOR24 | ILC_MASK, 8, 1))
        return FALSE;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nBitmapID))
        return FALSE;
    m_imageList.Add(&bitmap, RGB(192, 192, 192));
    SetImageList(&m_imageList, TVSIL_NORMAL);
    return TRUE;
}

BOOL CBaseTreeCtrl::IsFolderItem(HTREEITEM hItem) const
{
    if (hItem == NULL)
        return FALSE;
    const CBaseTreeNode* pNode = reinterpret_cast<const CBaseTreeNode*>(GetItemData(hItem));
    return pNode != NULL && pNode->nFolder != 0;
}

void CBaseTreeCtrl::DeleteBranch(HTREEITEM hItem)
{
    if (hItem == NULL)
        return;
    HTREEITEM hChild = GetChildItem(hItem);
    while (hChild != NULL) {
        HTREEITEM hNext = GetNextSiblingItem(hChild);
        DeleteBranch(hChild);
        hChild = hNext;
    }
    DeleteItem(hItem);
}

void CBaseTreeCtrl::SetItemLabel(HTREEITEM hItem, LPCSTR lpszText)
{
    SetItemText(hItem, lpszText);
}

BOOL CBaseTreeCtrl::IsInBranch(HTREEITEM hItem, HTREEITEM hAncestor) const
{
    for (HTREEITEM h = hItem; h != NULL; h = GetParentItem(h))
        if (h == hAncestor)
            return TRUE;
    return FALSE;
}

void CBaseTreeCtrl::CopyItemData(HTREEITEM, HTREEITEM hNewItem, DWORD_PTR dwData)
{
    SetItemData(hNewItem, dwData);
}

BOOL CBaseTreeCtrl::ItemMoved(HTREEITEM, HTREEITEM)
{
    return TRUE;
}

void CBaseTreeCtrl::SetModified(BOOL bModified)
{
    m_bModified = bModified;
}

void CBaseTreeCtrl::RenameItem(HTREEITEM hItem, LPCSTR lpszText, int)
{
    SetItemLabel(hItem, lpszText);
}

BOOL CBaseTreeCtrl::TrackItemMenu(UINT nMenuID, CPoint point, UINT nDefault)
{
    CMenu menu;
    if (!menu.LoadMenu(nMenuID))
        return FALSE;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == NULL)
        return FALSE;
    if (nDefault != 0)
        ::SetMenuDefaultItem(pPopup->GetSafeHmenu(), nDefault, FALSE);
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    UINT nCmd = (UINT)pPopup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, ptScreen.x, ptScreen.y,
                                             this);
    if (nCmd != 0)
        SendMessage(WM_COMMAND, nCmd, 0);
    return TRUE;
}

// --- dragging -----------------------------------------------------------------

void CBaseTreeCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM hItem = reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemNew.hItem;
    // The first level stays where it is.
    if (hItem == NULL || GetParentItem(hItem) == NULL)
        return;
    m_hDragItem = hItem;
    m_hHoverItem = NULL;
    m_hDropTarget = NULL;
    m_bDropAllowed = FALSE;
    m_bDragging = TRUE;
    delete m_pDragImage;
    m_pDragImage = CreateDragImage(hItem);
    // The keys go to the tree while it drags (Escape ends the drag): the
    // press that started it did not always take the focus to the tree.
    if (::GetFocus() != m_hWnd)
        SetFocus();
    CPoint pt;
    ::GetCursorPos(&pt);
    if (m_pDragImage != NULL) {
        m_pDragImage->BeginDrag(0, CPoint(20, 10));
        CImageList::DragEnter(NULL, pt);
    }
    SetCapture();
}

void CBaseTreeCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CTreeCtrl::OnMouseMove(nFlags, point);
        return;
    }
    if (m_pDragImage != NULL) {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        CImageList::DragMove(ptScreen);
    }
    m_ptDrag = point;
    DragOver(point);
    // Near the top or bottom edge the tree scrolls, so that an item can be
    // dropped into a folder that lies out of view.
    const bool bScroll = ScrollDirectionAt(point) != 0;
    if (bScroll && !m_bScrollTimer)
        m_bScrollTimer = SetTimer(kScrollTimer, kScrollDelayMs, NULL) != 0;
    else if (!bScroll && m_bScrollTimer) {
        KillTimer(kScrollTimer);
        m_bScrollTimer = FALSE;
    }
}

int CBaseTreeCtrl::ScrollDirectionAt(CPoint point) const
{
    CRect rc;
    GetClientRect(&rc);
    if (point.x < rc.left || point.x >= rc.right)
        return 0;
    const int nRow = std::max(1, (int)GetItemHeight());
    if (point.y < rc.top + nRow)
        return -1;
    if (point.y >= rc.bottom - nRow)
        return 1;
    return 0;
}

void CBaseTreeCtrl::DragOver(CPoint point)
{
    UINT nHitFlags = 0;
    HTREEITEM hItem = HitTest(point, &nHitFlags);
    if (hItem != m_hHoverItem && m_nTimer != 0) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    m_hHoverItem = hItem;
    // Off the items (below the last one, or out of the tree, over the
    // document or another window) there is nothing to drop on: the last
    // folder passed over is no target any more, or letting go there would
    // still move the item into it.
    m_bDropAllowed = hItem != NULL && !IsInBranch(hItem, m_hDragItem);
    ::SetCursor(::LoadCursor(NULL, m_bDropAllowed ? IDC_ARROW : IDC_NO));
    if (m_pDragImage != NULL)
        CImageList::DragShowNolock(FALSE);
    SelectDropTarget(hItem);
    UpdateWindow();
    if (m_pDragImage != NULL)
        CImageList::DragShowNolock(TRUE);
    m_hDropTarget = hItem;
    if (hItem != NULL && m_nTimer == 0)
        m_nTimer = SetTimer(kExpandTimer, kExpandDelayMs, NULL);
}

void CBaseTreeCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kScrollTimer) {
        const int nDirection = m_bDragging ? ScrollDirectionAt(m_ptDrag) : 0;
        if (nDirection == 0) {
            KillTimer(kScrollTimer);
            m_bScrollTimer = FALSE;
            return;
        }
        if (m_pDragImage != NULL)
            CImageList::DragShowNolock(FALSE);
        SendMessage(WM_VSCROLL, nDirection < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        // Painted before the drag image comes back: it keeps the pixels
        // under it to put back when it moves, and the rows have moved.
        UpdateWindow();
        DragOver(m_ptDrag);
        if (m_pDragImage != NULL)
            CImageList::DragShowNolock(TRUE);
        return;
    }
    if (nIDEvent != kExpandTimer) {
        CTreeCtrl::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kExpandTimer);
    m_nTimer = 0;
    if (m_bDragging && m_hHoverItem != NULL) {
        if (m_pDragImage != NULL)
            CImageList::DragShowNolock(FALSE);
        Expand(m_hHoverItem, TVE_EXPAND);
        if (m_pDragImage != NULL)
            CImageList::DragShowNolock(TRUE);
    }
}

void CBaseTreeCtrl::EndDragging()
{
    if (m_nTimer != 0) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    if (m_bScrollTimer) {
        KillTimer(kScrollTimer);
        m_bScrollTimer = FALSE;
    }
    if (m_pDragImage != NULL) {
        CImageList::DragLeave(NULL);
        CImageList::EndDrag();
    }
    m_bDragging = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    SelectDropTarget(NULL);
    delete m_pDragImage;
    m_pDragImage = NULL;
}

void CBaseTreeCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        if (m_nTimer != 0) {
            KillTimer(m_nTimer);
            m_nTimer = 0;
        }
        CTreeCtrl::OnLButtonUp(nFlags, point);
        return;
    }
    HTREEITEM hDrag = m_hDragItem, hTarget = m_hDropTarget;
    // Let go where no item is (even with no move reported since the last
    // item): no drop.
    BOOL bDrop = hTarget != NULL && hTarget != hDrag && m_bDropAllowed && HitTest(point) != NULL;
    EndDragging();
    if (bDrop && ItemMoved(hDrag, hTarget)) {
        if (CopyBranch(hDrag, hTarget) != NULL)
            DeleteItem(hDrag);
    }
    m_hDragItem = m_hHoverItem = m_hDropTarget = NULL;
}

void CBaseTreeCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Another window took the mouse in the middle of a drag (a message box,
    // a menu, the user switching programs): the button-up ends up there, so
    // the drag ends here, with no drop. Left dragging, the tree would move
    // the item on the next click it gets.
    if (m_bDragging && (pWnd == NULL || pWnd->GetSafeHwnd() != m_hWnd)) {
        EndDragging();
        m_hDragItem = m_hHoverItem = m_hDropTarget = NULL;
        m_bDropAllowed = FALSE;
    }
    CTreeCtrl::OnCaptureChanged(pWnd);
}

HTREEITEM CBaseTreeCtrl::CopyItem(HTREEITEM hItem, HTREEITEM hParent, HTREEITEM hAfter)
{
    int nImage = 0, nSelected = 0;
    GetItemImage(hItem, nImage, nSelected);
    HTREEITEM hNew = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, GetItemText(hItem), nImage, nSelected,
                                0, 0, 0, hParent, hAfter);
    if (hNew == NULL)
        return NULL;
    CopyItemData(hItem, hNew, GetItemData(hItem));
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != NULL; hChild = GetNextSiblingItem(hChild))
        CopyItem(hChild, hNew, TVI_LAST);
    return hNew;
}

HTREEITEM CBaseTreeCtrl::DropParent(HTREEITEM hTarget) const
{
    if (IsFolderItem(hTarget))
        return hTarget;
    HTREEITEM hParent = GetParentItem(hTarget);
    return hParent != NULL ? hParent : TVI_ROOT;
}

HTREEITEM CBaseTreeCtrl::CopyBranch(HTREEITEM hItem, HTREEITEM hTarget)
{
    HTREEITEM hParent = DropParent(hTarget), hAfter;
    if (IsFolderItem(hTarget)) {
        hAfter = TVI_LAST;
    } else {
        // Beside the item it was dropped on, just before it.
        hAfter = GetPrevSiblingItem(hTarget);
        if (hAfter == NULL)
            hAfter = TVI_FIRST;
    }
    HTREEITEM hNew = CopyItem(hItem, hParent, hAfter);
    if (hNew == NULL)
        return NULL;
    SelectItem(hNew);
    Expand(hNew, TVE_EXPAND);
    SetModified(TRUE);
    return hNew;
}

// --- label editing ------------------------------------------------------------

void CBaseTreeCtrl::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    HTREEITEM hItem = reinterpret_cast<NMTVDISPINFOA*>(pNMHDR)->item.hItem;
    if (hItem == NULL || hItem == GetRootItem() || !IsFolderItem(hItem)) {
        *pResult = 1; // refused
        return;
    }
    HWND hEdit = (HWND)SendMessage(TVM_GETEDITCONTROL, 0, 0);
    if (m_editCtrl.GetSafeHwnd() != NULL)
        m_editCtrl.UnsubclassWindow();
    if (hEdit != NULL)
        m_editCtrl.SubclassWindow(hEdit);
    m_hEditItem = hItem;
    *pResult = 0;
}

void CBaseTreeCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const TVITEMA& item = reinterpret_cast<NMTVDISPINFOA*>(pNMHDR)->item;
    *pResult = 0;
    // One end per edit (the control may report the end again as its edit
    // window goes).
    if (item.hItem == NULL || item.hItem != m_hEditItem)
        return;
    m_hEditItem = NULL;
    if (item.pszText != NULL && item.pszText[0] != '\0') {
        CString strText = item.pszText;
        RenameItem(item.hItem, strText, 1);
    }
    // (The edit's text is left alone: a text put into it now would come
    // back as a second rename when the edit goes.)
    if (m_editCtrl.GetSafeHwnd() != NULL)
        m_editCtrl.UnsubclassWindow();
    // The subclass changed the label (or not): the control's own change is
    // refused.
    *pResult = 0;
}

void CBaseTreeCtrl::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_F2) {
        HTREEITEM hItem = GetSelectedItem();
        if (hItem != NULL)
            EditLabel(hItem);
    }
    CTreeCtrl::OnKeyUp(nChar, nRepCnt, nFlags);
}

BOOL CBaseTreeCtrl::ShowItemMenu(HTREEITEM, CPoint)
{
    return FALSE;
}

void CBaseTreeCtrl::ShowSelectedItemMenu()
{
    HTREEITEM hItem = GetSelectedItem();
    if (hItem == NULL)
        return;
    EnsureVisible(hItem);
    CRect rc;
    if (GetItemRect(hItem, &rc, TRUE))
        ShowItemMenu(hItem, CPoint(rc.left, rc.bottom));
}

void CBaseTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Escape in the middle of a drag ends it where it started, as a drag
    // in Explorer ends: letting go of the button then drops nothing.
    if (nChar == VK_ESCAPE && m_bDragging) {
        EndDragging();
        m_hDragItem = m_hHoverItem = m_hDropTarget = NULL;
        m_bDropAllowed = FALSE;
        return;
    }
    // The menu key: the selected item's context menu, as the right button
    // shows it (Shift+F10 is a system key, below).
    if (nChar == VK_APPS) {
        ShowSelectedItemMenu();
        return;
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CBaseTreeCtrl::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_F10 && ::GetKeyState(VK_SHIFT) < 0 && ::GetKeyState(VK_CONTROL) >= 0) {
        ShowSelectedItemMenu();
        return;
    }
    CTreeCtrl::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

void CBaseTreeCtrl::OnContextMenu(CWnd*, CPoint point)
{
    // The mouse's menu comes with the right button; this one is the
    // keyboard's, which gives no point.
    if (point.x == -1 && point.y == -1)
        ShowSelectedItemMenu();
}

void CBaseTreeCtrl::OnDestroy()
{
    if (m_bDragging)
        EndDragging();
    if (m_editCtrl.GetSafeHwnd() != NULL)
        m_editCtrl.UnsubclassWindow();
    CTreeCtrl::OnDestroy();
}
