// gallery.cpp - the gallery control and its action.
#include <qx/gallery.h>

#include <qx/cbaccess.h>
#include <qx/commandbar.h>
#include <qx/commandbars.h>
#include <qx/paintmanager.h>
#include <qx/propexchange.h>

#include <oleacc.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Fallback width for the scroll column, used by ScrollBarWidth only when the gallery sits on a
// command bar and no gallery painter is available. When a painter exists, its m_nColumnWidth is
// used instead.
const int kThreeButtonWidth = 16; // the scroll column of a gallery with a drop-down
// A press becomes a drag when the pointer moves this many pixels on either axis from the press
// point while an item is hot and pressed. For example, a press at (10,10) followed by a move to
// (14,15) starts a drag, because the y distance reaches 5.
const int kDragDistance = 5;
// Milliseconds given to the hover timer that SetHot starts on the parent window when an item
// becomes hot and no preview is running.
const int kHoverDelay = 200;

} // namespace

// ---------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CQXPControlGalleryAction, CQXPControlAction)

CQXPControlGalleryAction::CQXPControlGalleryAction() : m_pItems(new GalleryItemList) {}

// The action allocates the item list in its constructor and frees it here. The gallery reaches the
// list only through GetItems and never deletes it.
CQXPControlGalleryAction::~CQXPControlGalleryAction()
{
    delete m_pItems;
}

// ---------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CQXPControlGallery, CQXPControlPopup)

CQXPControlGallery::CQXPControlGallery()
    : m_bShowLabels(TRUE), m_bShowScrollBar(TRUE), m_bShowBorders(FALSE), m_rcMargin(0, 0, 0, 0),
      m_bResizable(FALSE), m_nCheckedItem(-1), m_nHotItem(-1), m_dwHotSerial(0), m_bHideSelection(FALSE), m_bPressed(FALSE),
      m_ptPressed(0, 0), m_nScrollOffset(0), m_bKeyboardSelected(FALSE), m_bPreview(FALSE), m_nHotPart(0), m_nRepeatPeriod(0), m_bAnimating(FALSE),
      m_nAnimationTarget(0), m_dAnimationStep(0.0), m_nScrollBarLook(0),
      m_geo()
{
    // GetSize reports this 120 by 60 size for a non-button gallery. A resizable gallery with items
    // may report a larger minimum width instead.
    m_controlType = qxpControlGallery;
    m_nWidth = 120;
    m_nHeight = 60;
    m_dwFlags = 0x40;
    m_geo.bVertical = TRUE;
    Init(this);
}

// Nothing to release: the item list belongs to the action, and the layout records are members.
CQXPControlGallery::~CQXPControlGallery() {}

// ---------------------------------------------------------------------------
// Items

GalleryItemList* CQXPControlGallery::GetItems() const
{
    // Items come from the action, not from the control. If the action is missing or is not a
    // gallery action, the cast yields NULL, so every count or item query below returns 0, NULL or
    // an empty string.
    CQXPControlGalleryAction* pAction = dynamic_cast<CQXPControlGalleryAction*>(m_pAction);
    return pAction ? pAction->GetItems() : NULL;
}

int CQXPControlGallery::GetItemCount() const
{
    GalleryItemList* pItems = GetItems();
    return pItems ? pItems->GetItemCount() : 0;
}

GalleryItem* CQXPControlGallery::GetItem(int nIndex) const
{
    GalleryItemList* pItems = GetItems();
    return pItems ? pItems->GetItem(nIndex) : NULL;
}

// Returns an empty string when there is no list or no item.
CString CQXPControlGallery::GetItemCaption(int nIndex) const
{
    GalleryItem* pItem = GetItem(nIndex);
    return pItem ? pItem->GetCaption() : CString();
}

// The gallery painter comes from the current paint manager, so it can change with the theme.
// Callers fall back to fixed sizes or system metrics when it is NULL.
CGalleryPainter* CQXPControlGallery::GetPainter() const
{
    CQXPThemePainter* pPaint = GetPaintManager();
    return pPaint ? pPaint->GetGalleryPainter() : NULL;
}

// Width reserved for the scroll column. It is zero when the bar is hidden or the control has no
// parent. On a command bar it is the painter's column width, or 16 without a painter. Otherwise it
// is the painter's vertical scroll width, or the system metric.
int CQXPControlGallery::ScrollBarWidth() const
{
    if (!m_bShowScrollBar || !m_pParent)
        return 0;
    CGalleryPainter* pPainter = GetPainter();
    if (m_pCommandBar)
        return pPainter ? pPainter->m_nColumnWidth : kThreeButtonWidth;
    return pPainter ? pPainter->m_cxVScroll : ::GetSystemMetrics(SM_CXVSCROLL);
}

// True only for a borderless gallery in a popup bar that has at least one visible control after
// it. GetScrollBarRect lifts the column 2 px to leave this gap.
BOOL CQXPControlGallery::HasBottomGap() const
{
    if (!m_pParent || m_bShowBorders || m_pParent->GetType() != qxpBarTypePopup)
        return FALSE;
    CQXPControls* pControls = m_pParent->GetControls();
    for (int i = m_nIndex + 1; i < pControls->GetCount(); ++i)
        if (pControls->GetAt(i)->IsVisible())
            return TRUE;
    return FALSE;
}

CRect CQXPControlGallery::GetItemsRect() const
{
    // The control rectangle shrunk on each side by the frame, scroll column, bottom gap and
    // margin. Items are laid out in, and clipped to, this rectangle.
    CRect rcBorders = QXPGalleryBorders(m_bShowBorders, ScrollBarWidth(), HasBottomGap(), m_rcMargin);
    CRect rc(m_rcControl);
    rc.left += rcBorders.left;
    rc.top += rcBorders.top;
    rc.right -= rcBorders.right;
    rc.bottom -= rcBorders.bottom;
    return rc;
}

// Any non-zero style turns the gallery into a plain popup button. Most handlers below then defer
// to CQXPControlPopup, and Relayout clears the item layout.
BOOL CQXPControlGallery::IsButtonStyle() const
{
    return GetStyle() != 0;
}

// Rebuilds the item records for the current items rectangle, then keeps the scroll offset within
// the new layout's ClampOffset range and recomputes the scroll bar geometry. The hot item is
// re-found by serial only when the list itself changed.
void CQXPControlGallery::Relayout()
{
    if (!m_pParent || IsButtonStyle()) {
        m_layout.Clear();
        return;
    }
    // Taken before Layout rebuilds the records, so the comparison is against the list the old
    // records were built from.
    const BOOL bListChanged = !m_layout.IsCurrent(GetItems());
    m_layout.Layout(GetItems(), GetItemsRect(), m_bShowLabels);
    m_nScrollOffset = m_layout.ClampOffset(m_nScrollOffset);
    UpdateScrollBar();
    if (bListChanged)
        FollowHotItem();
}

// Saves the serial of the hot entry so FollowHotItem can find the same item after the records are
// rebuilt. A hot index of -1 or out of range leaves serial 0, which FollowHotItem never matches.
void CQXPControlGallery::RememberHotItem()
{
    m_dwHotSerial = 0;
    if (m_nHotItem >= 0 && m_nHotItem < m_layout.GetCount())
        m_dwHotSerial = m_layout.GetAt(m_nHotItem).pItem->GetSerial();
}

// When the remembered item is gone or has become a label, hot, pressed and keyboard state are
// reset and a running preview is cancelled. This keeps the site from previewing an item that is no
// longer listed.
void CQXPControlGallery::FollowHotItem()
{
    if (m_nHotItem == -1)
        return;
    // The records are the new list's: the old hot item may be freed, so it
    // is known by its serial only.
    int nFound = -1;
    // A zero serial skips the search, so the hot item is dropped.
    for (int i = 0; i < m_layout.GetCount() && m_dwHotSerial != 0; ++i) {
        if (m_layout.GetAt(i).pItem->GetSerial() == m_dwHotSerial) {
            // A matching label ends the search without being taken, so a label never becomes hot
            // here.
            if (!m_layout.GetAt(i).pItem->IsLabel())
                nFound = i;
            break;
        }
    }
    m_nHotItem = nFound;
    if (nFound != -1)
        return;
    m_dwHotSerial = 0;
    m_bPressed = FALSE;
    m_bKeyboardSelected = FALSE;
    if (m_bPreview) {
        m_bPreview = FALSE;
        NotifySite(GalleryPreviewCancel);
    }
}

// The method is const but must bring the layout up to date first, because after a list change the
// stored hot index may still refer to the old records.
int CQXPControlGallery::GetHotItem() const
{
    const_cast<CQXPControlGallery*>(this)->EnsureLayout();
    return m_nHotItem;
}

// Cheap when nothing changed: Relayout runs only if the list or the items rectangle differs from
// the ones the records were built for.
void CQXPControlGallery::EnsureLayout()
{
    // A changed list may have freed items the records point to.
    if (!m_layout.IsCurrent(GetItems()) || m_layout.GetItemsRect() != GetItemsRect())
        Relayout();
}

// Hit test through the layout, taking the scroll offset into account. Callers treat -1 as "no
// item". The optional rectangle starts zeroed and receives whatever HitTest fills in.
int CQXPControlGallery::HitTestItem(CPoint pt, CRect* prcItem)
{
    EnsureLayout();
    RECT rc = {};
    int nIndex = m_layout.HitTest(pt, m_nScrollOffset, &rc);
    if (prcItem)
        *prcItem = rc;
    return nIndex;
}

// Returns the item's layout rectangle moved up by the scroll offset and clipped to the items
// rectangle. For example, an item at y 100..140 with offset 90 becomes 10..50, then clips to
// 20..50 when the items rectangle starts at 20. Indices out of range, including -1, give an empty
// rectangle.
CRect CQXPControlGallery::GetItemDrawRect(int nIndex)
{
    EnsureLayout();
    if (nIndex < 0 || nIndex >= m_layout.GetCount())
        return CRect(0, 0, 0, 0);
    CRect rc(m_layout.GetAt(nIndex).rcItem);
    rc.OffsetRect(0, -m_nScrollOffset);
    CRect rcClip;
    rcClip.IntersectRect(rc, GetItemsRect());
    return rcClip;
}

int CQXPControlGallery::FindItem(int nStart, LPCSTR lpszText, BOOL bExact) const
{
    return QXPGalleryFindItem(GetItems(), nStart, lpszText, bExact);
}

// Takes an item ID, not an index. Draw and get_accState compare each item's GetID against it.
void CQXPControlGallery::SetCheckedItem(int nId)
{
    if (m_nCheckedItem != nId) {
        m_nCheckedItem = nId;
        RedrawParent(FALSE);
    }
}

// ---------------------------------------------------------------------------
// Selection and previews

void CQXPControlGallery::InvalidateItems(int nOld, int nNew)
{
    if (!m_pParent)
        return;
    GalleryItemList* pItems = GetItems();
    // With per-item redraw enabled, only the old and new item rectangles are invalidated. An index
    // of -1 or a scrolled-out item yields an empty rectangle and is skipped. Otherwise the whole
    // parent is redrawn.
    if (pItems && pItems->GetRedrawChangedItems()) {
        for (int n : {nOld, nNew}) {
            CRect rc = GetItemDrawRect(n);
            if (!rc.IsRectEmpty())
                m_pParent->Redraw(&rc, FALSE);
        }
    } else {
        RedrawParent(FALSE);
    }
}

// Keeps the hot index but stops showing it: Draw and keyboard navigation treat a hidden selection
// as -1. A live preview first gets a change notification (only if an item is hot) and is then
// cancelled.
void CQXPControlGallery::HideSelection()
{
    m_bHideSelection = TRUE;
    m_bKeyboardSelected = FALSE;
    InvalidateItems(m_nHotItem, -1);
    if (m_bPreview) {
        if (m_nHotItem != -1)
            NotifySite(GalleryPreviewChange);
        m_bPreview = FALSE;
        NotifySite(GalleryPreviewCancel);
    }
}

// Mouse path for changing the hot item. It clears keyboard, pressed and hidden state. If a preview
// is running, the site hears of the new item. Otherwise the hover timer starts on the parent
// window. Moving off every item ends any preview.
void CQXPControlGallery::SetHot(int nIndex)
{
    int nOld = m_nHotItem;
    m_nHotItem = nIndex;
    RememberHotItem();
    m_bHideSelection = FALSE;
    m_bKeyboardSelected = FALSE;
    m_bPressed = FALSE;
    InvalidateItems(nOld, nIndex);
    if (m_bPreview)
        NotifySite(GalleryPreviewChange);
    else if (nIndex != -1 && m_pParent && ::IsWindow(m_pParent->GetSafeHwnd()))
        ::SetTimer(m_pParent->GetSafeHwnd(), QXP_TID_HOVER, kHoverDelay, NULL);
    if (m_nHotItem == -1 && m_bPreview) {
        m_bPreview = FALSE;
        NotifySite(GalleryPreviewCancel);
    }
}

// Keyboard and accessibility path. Indices out of range become -1. Unlike the mouse path, an
// enabled gallery starts or advances a preview at once, with no hover delay.
void CQXPControlGallery::SetSelectedItem(int nIndex)
{
    EnsureLayout();
    if (nIndex < -1 || nIndex >= m_layout.GetCount())
        nIndex = -1;
    int nOld = m_nHotItem;
    m_nHotItem = nIndex;
    RememberHotItem();
    m_bHideSelection = FALSE;
    m_bPressed = FALSE;
    m_bKeyboardSelected = TRUE;
    // The old item is invalidated before EnsureVisible may scroll, so the rectangle repainted is
    // the one currently on screen. The new item is invalidated after the scroll.
    InvalidateItems(nOld, -1);
    EnsureVisible(nIndex);
    InvalidateItems(-1, nIndex);
    // Focus is announced with child ID index+1, matching ResolveChild, where child 0 is the
    // gallery itself.
    if (nIndex != -1 && m_pParent && ::IsWindow(m_pParent->GetSafeHwnd()))
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_pParent->GetSafeHwnd(), OBJID_CLIENT, nIndex + 1);
    // A disabled gallery previews nothing.
    if (nIndex != -1 && GetEnabled()) {
        if (!m_bPreview) {
            m_bPreview = TRUE;
            NotifySite(GalleryPreviewStart);
        }
        NotifySite(GalleryPreviewChange);
    } else if (m_bPreview) {
        m_bPreview = FALSE;
        NotifySite(GalleryPreviewCancel);
    }
}

// Button style uses the popup behaviour. Otherwise, a point of (-1,-1) with an item hot hides that
// item instead of clearing it, and a keyboard selection survives moves over empty space.
void CQXPControlGallery::OnMouseMove(CPoint pt)
{
    if (IsButtonStyle()) {
        CQXPControlPopup::OnMouseMove(pt);
        return;
    }
    int nHit = HitTestItem(pt);
    BOOL bChange = TRUE;
    if (nHit == -1) {
        if (m_bKeyboardSelected)
            bChange = FALSE;
        else if (pt == CPoint(-1, -1) && m_nHotItem != -1) {
            if (!m_bHideSelection)
                HideSelection();
            bChange = FALSE;
        }
    }
    // SetHot runs when the hit item differs. It also runs when the same item must change from
    // hidden or keyboard-selected into a plain mouse-hot item.
    if (bChange && (nHit != m_nHotItem || m_bHideSelection || m_bKeyboardSelected))
        SetHot(nHit);

    // A press point of (0,0) means no drag is pending. Resetting it on the first drag makes
    // GalleryBeginDrag fire once per press.
    if (m_bPressed && m_ptPressed != CPoint(0, 0) && m_nHotItem != -1 &&
        (abs(pt.x - m_ptPressed.x) >= kDragDistance || abs(pt.y - m_ptPressed.y) >= kDragDistance)) {
        m_ptPressed = CPoint(0, 0);
        NotifySite(GalleryBeginDrag);
    }

    // The scroll bar part under the pointer is repainted only when it changes.
    int nPart = QXPScrollBarHitTest(m_geo, pt);
    if (nPart != m_nHotPart) {
        m_nHotPart = nPart;
        RedrawParent(FALSE);
    }
}

// Called after the hover delay. A preview starts only for a visibly hot item in a gallery that is
// selected on its bar, enabled and not already previewing.
void CQXPControlGallery::OnMouseHover()
{
    if (IsButtonStyle()) {
        CQXPControlPopup::OnMouseHover();
        return;
    }
    if (!m_bHideSelection && m_nHotItem != -1 && !m_bPreview && m_nSelected && GetEnabled()) {
        m_bPreview = TRUE;
        NotifySite(GalleryPreviewStart);
        NotifySite(GalleryPreviewChange);
    }
    // The popup behaviour only while the bar has this gallery's own
    // drop-down open: resting on an item never closes anything.
    if (m_pParent && m_pCommandBar && m_pParent->GetPopupedIndex() == m_nIndex)
        CQXPControlPopup::OnMouseHover();
}

// In customize mode, the bar's popup and selection are dropped before the customize click.
// Keyboard clicks and disabled galleries do nothing here; Enter is handled in OnHookKeyDown
// instead.
void CQXPControlGallery::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (IsButtonStyle()) {
        CQXPControlPopup::OnClick(bKeyboard, pt);
        return;
    }
    if (IsCustomizeMode()) {
        if (m_pParent) {
            m_pParent->SetPopuped(-1);
            m_pParent->SetSelected(-1);
            OnCustomizeClick(pt);
        }
        return;
    }
    if (!GetEnabled() || bKeyboard)
        return;
    // Refreshes the hot item for the click point first, since a press can arrive without a
    // preceding move.
    OnMouseMove(pt);
    int nPart = QXPScrollBarHitTest(m_geo, pt);
    // The drop-down part of the three-button column opens this control's own popup on its command
    // bar.
    if (nPart == qxpScrollHitPopup) {
        if (m_pParent && m_pCommandBar)
            m_pParent->SetPopuped(m_nIndex);
        return;
    }
    // Other scroll parts are tracked by QXPTrackScrollBar, with Shift state passed through.
    // Afterwards the hot part is re-read from the current cursor position, which may have moved
    // during tracking.
    if (nPart != 0) {
        if (m_pParent && ::IsWindow(m_pParent->GetSafeHwnd()))
            QXPTrackScrollBar(this, m_pParent->GetSafeHwnd(), pt, &m_geo, ::GetKeyState(VK_SHIFT) < 0,
                              &m_nRepeatPeriod);
        m_nHotPart = 0;
        if (m_pParent && ::IsWindow(m_pParent->GetSafeHwnd())) {
            CPoint ptCursor;
            ::GetCursorPos(&ptCursor);
            ::ScreenToClient(m_pParent->GetSafeHwnd(), &ptCursor);
            m_nHotPart = QXPScrollBarHitTest(m_geo, ptCursor);
        }
        RedrawParent(FALSE);
        return;
    }
    // Pressing an item closes any popup the bar has open.
    if (m_pParent && m_pParent->GetPopupedIndex() != -1)
        m_pParent->SetPopuped(-1);
    // Only a mouse-hot item can be pressed. The press point arms drag detection, and the item runs
    // on button-up.
    if (m_nHotItem != -1 && !m_bKeyboardSelected) {
        m_ptPressed = pt;
        m_bPressed = TRUE;
        RedrawParent(FALSE);
    }
}

// Runs the item only after a press recorded by OnClick. Moving to another item clears the press in
// SetHot, so releasing over a different item runs nothing.
void CQXPControlGallery::OnLButtonUp(CPoint pt)
{
    if (IsButtonStyle()) {
        CQXPControlPopup::OnLButtonUp(pt);
        return;
    }
    if (m_bPressed) {
        m_bPressed = FALSE;
        RedrawParent(FALSE);
        OnExecute();
    }
}

// A running preview is applied, not cancelled, before the base execution.
void CQXPControlGallery::OnExecute()
{
    if (m_bPreview) {
        m_bPreview = FALSE;
        NotifySite(GalleryPreviewApply);
    }
    CQXPControlPopup::OnExecute();
}

// Opening or closing the drop-down always cancels a preview first.
BOOL CQXPControlGallery::OnSetPopup(BOOL bPopup)
{
    if (m_bPreview) {
        m_bPreview = FALSE;
        NotifySite(GalleryPreviewCancel);
    }
    return CQXPControlPopup::OnSetPopup(bPopup);
}

// A value of 0 clears the press and hot part and hides the selection. Values 2 and 3 pick the next
// selectable item from -1, searching forward (1) or backward (-1), but only when nothing is
// visibly hot.
BOOL CQXPControlGallery::OnSetSelected(int bSelected)
{
    if (IsButtonStyle())
        return CQXPControlPopup::OnSetSelected(bSelected);
    if (bSelected == 0) {
        m_bPressed = FALSE;
        m_nHotPart = 0;
        if (!m_bHideSelection)
            HideSelection();
    } else if ((bSelected == 2 || bSelected == 3) && (m_nHotItem == -1 || m_bHideSelection)) {
        EnsureLayout();
        SetSelectedItem(m_layout.NextSelectable(-1, bSelected == 2 ? 1 : -1));
    }
    return CQXPControlPopup::OnSetSelected(bSelected);
}

// Keys are handled only while the gallery is selected on its bar. The layout maps the key to a new
// index using Shift, right-to-left mirroring read from the parent window, and the item width.
// Returns 1 when the selection moved; 0 leaves the key to the bar.
int CQXPControlGallery::OnHookKeyDown(UINT nKey, LPARAM lKeyData)
{
    if (IsButtonStyle())
        return CQXPControlPopup::OnHookKeyDown(nKey, lKeyData);
    if (!m_nSelected)
        return 0;
    EnsureLayout();
    BOOL bRtl = m_pParent && (::GetWindowLongA(m_pParent->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    GalleryItemList* pItems = GetItems();
    BOOL bHandled = FALSE, bExecute = FALSE;
    // A hidden selection navigates as though nothing were hot.
    int nHot = m_bHideSelection ? -1 : m_nHotItem;
    int nNew = m_layout.OnKey(nKey, bShift, bRtl, nHot, pItems ? pItems->GetItemWidth() : 0, &bHandled, &bExecute);
    if (bExecute) {
        // Enter runs nothing in a disabled gallery.
        if (GetEnabled())
            OnExecute();
        return 0;
    }
    if (!bHandled)
        return 0;
    SetSelectedItem(nNew);
    return 1;
}

// Each wheel message scrolls three item heights, regardless of zDelta's size: down for a negative
// delta, up otherwise. For example, with 20 px items that is 60 px, clamped by ScrollTo. The
// message is always consumed.
BOOL CQXPControlGallery::OnHookMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (IsButtonStyle())
        return CQXPControlPopup::OnHookMouseWheel(nFlags, zDelta, pt);
    GalleryItemList* pItems = GetItems();
    int cy = pItems ? pItems->GetItemHeight() : 0;
    ScrollTo(m_nScrollOffset + (zDelta < 0 ? 3 * cy : -3 * cy));
    return TRUE;
}

// ---------------------------------------------------------------------------
// Scrolling

void CQXPControlGallery::EnsureVisible(int nIndex)
{
    // EnsureVisibleOffset computes, from the current offset and label mode, the offset that brings
    // the item into view; ScrollTo applies it at once.
    EnsureLayout();
    ScrollTo(m_layout.EnsureVisibleOffset(nIndex, m_nScrollOffset, m_bShowLabels));
}

// Immediate scroll. The target is clamped and any animation is stopped, even when the offset is
// unchanged, so a later timer tick cannot move it again.
void CQXPControlGallery::ScrollTo(int nOffset)
{
    EnsureLayout();
    nOffset = m_layout.ClampOffset(nOffset);
    if (m_bAnimating) {
        m_bAnimating = FALSE;
        if (m_pParent && ::IsWindow(m_pParent->GetSafeHwnd()))
            ::KillTimer(m_pParent->GetSafeHwnd(), QXP_TID_GALLERY_ANIMATE);
    }
    if (nOffset == m_nScrollOffset)
        return;
    m_nScrollOffset = nOffset;
    Relayout();
    RedrawParent(FALSE);
}

// A target equal to where the scroll is already heading is ignored, so repeated clicks during an
// animation do not restart it. Without a live parent window no timer can run, so the scroll
// happens at once. The first step runs immediately instead of waiting 40 ms.
void CQXPControlGallery::ScrollToAnimated(int nOffset)
{
    EnsureLayout();
    nOffset = m_layout.ClampOffset(nOffset);
    if (nOffset == (m_bAnimating ? m_nAnimationTarget : m_nScrollOffset))
        return;
    if (!m_pParent || !::IsWindow(m_pParent->GetSafeHwnd())) {
        ScrollTo(nOffset);
        return;
    }
    m_nAnimationTarget = nOffset;
    m_dAnimationStep = QXPGalleryAnimationStep(m_nScrollOffset, nOffset, m_nRepeatPeriod);
    m_bAnimating = TRUE;
    ::SetTimer(m_pParent->GetSafeHwnd(), QXP_TID_GALLERY_ANIMATE, 40, NULL);
    AnimationStep();
}

// Driven by the parent's animation timer. Each tick moves the offset toward the target and kills
// the timer once the tick reports done. UpdateWindow paints each frame right away.
void CQXPControlGallery::AnimationStep()
{
    if (!m_bAnimating)
        return;
    BOOL bDone = FALSE;
    m_nScrollOffset = QXPGalleryAnimationTick(m_nScrollOffset, m_nAnimationTarget, m_dAnimationStep, &bDone);
    if (bDone) {
        m_bAnimating = FALSE;
        if (m_pParent && ::IsWindow(m_pParent->GetSafeHwnd()))
            ::KillTimer(m_pParent->GetSafeHwnd(), QXP_TID_GALLERY_ANIMATE);
    }
    Relayout();
    RedrawParent(FALSE);
    if (m_pParent && ::IsWindow(m_pParent->GetSafeHwnd()))
        ::UpdateWindow(m_pParent->GetSafeHwnd());
}

// The column sits at the right edge, inset 1 px inside a frame and raised 2 px above a bottom gap.
// For example, control (0,0,200,100) with a frame, a gap and width 16 gives (183,1,199,97).
CRect CQXPControlGallery::GetScrollBarRect() const
{
    if (!m_bShowScrollBar || !m_pParent)
        return CRect(0, 0, 0, 0);
    int f = m_bShowBorders ? 1 : 0;
    int g = HasBottomGap() ? 2 : 0;
    int w = ScrollBarWidth();
    return CRect(m_rcControl.right - w - f, m_rcControl.top + f, m_rcControl.right - f, m_rcControl.bottom - f - g);
}

// The range runs from 0 to content height-1, with the items rectangle height as the page. For
// example, 300 px of content in a 100 px rectangle gives nMax 299 and page 100. Empty content
// gives nMax 0.
QXPScrollInfo CQXPControlGallery::GetScrollInfo() const
{
    QXPScrollInfo info;
    info.nMin = 0;
    info.nMax = m_layout.GetContentHeight() - 1 > 0 ? m_layout.GetContentHeight() - 1 : 0;
    info.nPage = GetItemsRect().Height();
    info.nPos = m_nScrollOffset;
    return info;
}

// The geometry is always vertical. The button heights come from the painter where it exists, so
// the hit areas match what it draws.
void CQXPControlGallery::UpdateScrollBar()
{
    m_geo.bVertical = TRUE;
    CGalleryPainter* pPainter = GetPainter();
    if (m_pCommandBar) {
        // Where the painter draws the buttons, they are hit.
        QXPCalcThreeButtonScrollBar(GetScrollBarRect(), GetScrollInfo(), &m_geo,
                                    pPainter ? pPainter->m_nUpHeight : QXP_GALLERY_SCROLL_BUTTON,
                                    pPainter ? pPainter->m_nDownHeight : QXP_GALLERY_SCROLL_BUTTON);
    } else {
        // A standard scroll bar takes its arrow height from the painter, or from the system metric
        // when there is no painter.
        int nArrow = pPainter ? pPainter->m_cyVScroll : ::GetSystemMetrics(SM_CYVSCROLL);
        QXPCalcStandardScrollBar(GetScrollBarRect(), GetScrollInfo(), nArrow, &m_geo);
    }
}

// Starts from the animation target while an animation is running, so repeated line clicks add up
// instead of starting again from the mid-animation offset.
void CQXPControlGallery::DoScroll(int nCode, int nPosition)
{
    GalleryItemList* pItems = GetItems();
    int nStart = m_bAnimating ? m_nAnimationTarget : m_nScrollOffset;
    int nValue = QXPGalleryScrollValue(nCode, nPosition, nStart, pItems ? pItems->GetItemHeight() : 0,
                                       GetItemsRect().Height(), m_layout.GetContentHeight());
    // The three-button column steps smoothly.
    if (m_pCommandBar && (nCode == SB_LINEUP || nCode == SB_LINEDOWN || nCode == SB_ENDSCROLL))
        ScrollToAnimated(nValue);
    else
        ScrollTo(nValue);
}

void CQXPControlGallery::RedrawScrollBar()
{
    RedrawParent(FALSE);
}

// A disabled gallery enables no part, and a standard bar enables every part. The three-button
// column disables the up arrow at offset 0 and the down arrow at the end. For example, 300 px of
// content in a 100 px rectangle disables down at offset 200.
BOOL CQXPControlGallery::IsScrollEnabled(int nPart) const
{
    if (!GetEnabled())
        return FALSE;
    if (!m_pCommandBar)
        return TRUE;
    if (nPart == qxpScrollHitArrowBefore)
        return m_nScrollOffset > 0;
    if (nPart == qxpScrollHitArrowAfter)
        return m_nScrollOffset < m_layout.GetContentHeight() - GetItemsRect().Height();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Geometry and drawing

void CQXPControlGallery::SetRect(const CRect& rc)
{
    // Compared before the base call stores the new rectangle, so the layout is rebuilt only on a
    // real change.
    BOOL bChanged = rc != m_rcControl;
    CQXPControlPopup::SetRect(rc);
    if (bChanged)
        Relayout();
}

void CQXPControlGallery::SetAction(CQXPControlAction* pAction)
{
    // A new action brings a new item list, so the records are rebuilt at once.
    CQXPControlPopup::SetAction(pAction);
    Relayout();
}

CSize CQXPControlGallery::GetSize(CDC* pDC)
{
    // Button style hides the stored size from the popup base while it measures, then restores it.
    if (IsButtonStyle()) {
        int cx = m_nWidth, cy = m_nHeight;
        m_nWidth = m_nHeight = 0;
        CSize sz = CQXPControlPopup::GetSize(pDC);
        m_nWidth = cx;
        m_nHeight = cy;
        return sz;
    }
    int cx = m_nWidth;
    // A resizable gallery with items never reports less than its customize minimum width.
    if (m_bResizable && GetItemCount() > 0 && cx < GetCustomizeMinWidth())
        cx = GetCustomizeMinWidth();
    return CSize(cx, m_nHeight);
}

// Inside a popup opened by another gallery, the minimum width is that owner's width. Otherwise it
// is one item, at least 16 px, plus the borders. For example, a 40 px item with borders of 2 and
// 18 gives 60.
int CQXPControlGallery::GetCustomizeMinWidth() const
{
    GalleryItemList* pItems = GetItems();
    if (!pItems || pItems->GetItemCount() == 0)
        return 0;
    if (m_pParent && m_pParent->GetType() == qxpBarTypePopup) {
        CQXPPopupBar* pPopup = dynamic_cast<CQXPPopupBar*>(m_pParent);
        CQXPControl* pOwner = pPopup ? pPopup->m_pControlPopup : NULL;
        if (pOwner && pOwner->GetType() == qxpControlGallery)
            return pOwner->GetWidth();
    }
    CRect rcBorders = QXPGalleryBorders(m_bShowBorders, ScrollBarWidth(), HasBottomGap(), m_rcMargin);
    return std::max(pItems->GetItemWidth(), 16) + rcBorders.left + rcBorders.right;
}

int CQXPControlGallery::GetCustomizeMinHeight() const
{
    GalleryItemList* pItems = GetItems();
    if (!pItems || pItems->GetItemCount() == 0)
        return 0;
    CRect rcBorders = QXPGalleryBorders(m_bShowBorders, ScrollBarWidth(), HasBottomGap(), m_rcMargin);
    // One item plus the top and bottom borders, but never below 32.
    return std::max(pItems->GetItemHeight() + (int)rcBorders.top + (int)rcBorders.bottom, 32);
}

// Button style shows no item tooltips. Otherwise the tip uses the hit item's rectangle, and its
// tool number is the item ID plus one; for example, ID 7 gives 8.
CString CQXPControlGallery::GetTooltipAt(CPoint pt, CRect* prcTip, INT_PTR* pnTool)
{
    if (IsButtonStyle())
        return CString();
    CRect rc;
    int nIndex = HitTestItem(pt, &rc);
    GalleryItem* pItem = GetItem(nIndex);
    if (!pItem)
        return CString();
    if (prcTip)
        *prcTip = rc;
    if (pnTool)
        *pnTool = (INT_PTR)pItem->GetID() + 1;
    return pItem->GetTooltip();
}

BOOL CQXPControlGallery::IsCustomizeResizeAllow() const
{
    return m_bResizable && GetItemCount() > 0;
}

// Collapses the exclude rectangle to an empty one, one pixel left of its top-left corner, whatever
// the orientation.
void CQXPControlGallery::AdjustExcludeRect(CRect& rcExclude, BOOL bVertical)
{
    (void)bVertical;
    rcExclude = CRect(rcExclude.left - 1, rcExclude.top, rcExclude.left - 1, rcExclude.top);
}

// State snapshot for the painter. bInPopupGallery marks a gallery inside a combo gallery popup, or
// inside a popup opened from another gallery. The scroll rectangle is filled only on a command
// bar.
QXPGalleryView CQXPControlGallery::GetPaintView() const
{
    QXPGalleryView g;
    g.rc = m_rcControl;
    g.bEnabled = GetEnabled();
    g.bSelected = m_nSelected != 0;
    CQXPPopupBar* pPopup = dynamic_cast<CQXPPopupBar*>(m_pParent);
    g.bInPopupGallery = pPopup && (dynamic_cast<CQXPControlComboBoxGalleryPopupBar*>(pPopup) ||
                                   (pPopup->m_pControlPopup && pPopup->m_pControlPopup->GetType() == qxpControlGallery));
    g.bBorders = m_bShowBorders;
    g.bBottomDivider = HasBottomGap();
    if (m_pCommandBar)
        g.rcScrollBar = m_geo.rcBar;
    g.nHotPart = m_nHotPart;
    g.nPressedPart = m_geo.bPressedInside ? m_geo.nTrackedPart : 0;
    g.bCanScrollUp = IsScrollEnabled(qxpScrollHitArrowBefore);
    g.bCanScrollDown = IsScrollEnabled(qxpScrollHitArrowAfter);
    return g;
}

// Turns the pixel offsets along the column into part rectangles. With an empty bar, only the type,
// window and enabled state are set.
QXPGalleryScrollBarView CQXPControlGallery::GetScrollBarView() const
{
    QXPGalleryScrollBarView bar;
    CGalleryPainter* pPainter = GetPainter();
    bar.nType = pPainter ? pPainter->GetScrollBarLook(m_nScrollBarLook)
                         : (m_nScrollBarLook ? m_nScrollBarLook : (int)qxpGalleryBarSystem);
    bar.hWnd = m_pParent ? m_pParent->GetSafeHwnd() : NULL;
    bar.bVertical = TRUE;
    bar.bEnabled = GetEnabled();
    const ScrollBarGeometry& g = m_geo;
    bar.rc = g.rcBar;
    if (bar.rc.IsRectEmpty())
        return bar;
    bar.rcArrowBefore = CRect(g.rcBar.left, g.pxStart, g.rcBar.right, g.pxFirstArrowEnd);
    bar.rcArrowAfter = CRect(g.rcBar.left, g.pxSecondArrowStart, g.rcBar.right, g.pxEnd);
    // No thumb when it does not fit before the second arrow.
    if (g.pxThumbLength > 0 && g.pxThumbEnd <= g.pxSecondArrowStart && g.pxThumbStart >= g.pxStart) {
        bar.rcThumb = CRect(g.rcBar.left, g.pxThumbStart, g.rcBar.right, g.pxThumbEnd);
        bar.rcPageBefore = CRect(g.rcBar.left, g.pxFirstArrowEnd, g.rcBar.right, g.pxThumbStart);
        bar.rcPageAfter = CRect(g.rcBar.left, g.pxThumbEnd, g.rcBar.right, g.pxSecondArrowStart);
    }
    bar.nHotPart = m_nHotPart;
    bar.nPressedPart = g.bPressedInside ? g.nTrackedPart : 0;
    return bar;
}

// Button style draws as a popup. Otherwise the scroll geometry is refreshed before painting unless
// a part is being tracked, and nothing is drawn without a painter.
void CQXPControlGallery::Draw(CDC* pDC)
{
    if (IsButtonStyle()) {
        CQXPControlPopup::Draw(pDC);
        return;
    }
    EnsureLayout();
    // The painter (and with it the buttons' sizes) may have changed with
    // the theme; a running tracking keeps its geometry.
    if (!m_geo.nTrackedPart)
        UpdateScrollBar();
    CGalleryPainter* pPainter = GetPainter();
    if (!pPainter)
        return;
    pPainter->DrawBackground(pDC, GetPaintView());

    // The items, clipped to the items rectangle.
    CRect rcItems = GetItemsRect();
    GalleryItemList* pItems = GetItems();
    if (pItems) {
        int nSaved = pDC->SaveDC();
        pDC->IntersectClipRect(rcItems);
        int nSelected = m_bHideSelection ? -1 : m_nHotItem;
        BOOL bEnabled = GetEnabled();
        // Records are visited in order. Those ending above the visible area are skipped, and the
        // loop stops after the first one starting below it. The list's OnDrawItem gets the first
        // chance, and the item draws itself only when that returns FALSE.
        for (int i = 0; i < m_layout.GetCount(); ++i) {
            const GalleryItemLayout& rec = m_layout.GetAt(i);
            CRect rc(rec.rcItem);
            rc.OffsetRect(0, -m_nScrollOffset);
            if (rc.bottom < rcItems.top)
                continue;
            if (!rc.IsRectEmpty()) {
                BOOL bSel = i == nSelected;
                BOOL bChecked = rec.pItem->GetID() == m_nCheckedItem && !rec.pItem->IsLabel();
                if (!pItems->OnDrawItem(pDC, this, rec.pItem, rc, bEnabled, bSel, bSel && m_bPressed, bChecked))
                    rec.pItem->Draw(pDC, this, rc, bEnabled, bSel, bSel && m_bPressed, bChecked);
            }
            if (rc.top > rcItems.bottom)
                break;
        }
        pDC->RestoreDC(nSaved);
    }

    // A hidden or zero-width bar is not drawn. On a command bar the painter draws the three-button
    // column; elsewhere it draws a standard scroll bar.
    if (!m_bShowScrollBar || m_geo.rcBar.right <= m_geo.rcBar.left)
        return;
    if (m_pCommandBar)
        pPainter->DrawPopupScrollColumn(pDC, GetPaintView());
    else
        pPainter->DrawScrollBar(pDC, GetScrollBarView());
}

// ---------------------------------------------------------------------------
// Persistence and copies

void CQXPControlGallery::DoPropExchange(CQXPPropExchange* pPX)
{
    CQXPControlPopup::DoPropExchange(pPX);
    ExchangeBoolProp(pPX, "ShowLabels", &m_bShowLabels, TRUE);
    // A layout saved without the key gets a frame.
    ExchangeBoolProp(pPX, "ShowBorders", &m_bShowBorders, TRUE);
    ExchangeBoolProp(pPX, "ShowScrollBar", &m_bShowScrollBar, TRUE);
    // The margin goes through a plain RECT for the exchange helper and is copied back afterwards.
    RECT rcMargin = m_rcMargin;
    ExchangeRectProp(pPX, "GalleryMargin", &rcMargin, CRect(0, 0, 0, 0));
    m_rcMargin = rcMargin;
    // Resizable is exchanged only for schemas above 23. Older data leaves the current value, FALSE
    // unless set.
    if (pPX && pPX->GetSchema() > 23)
        ExchangeBoolProp(pPX, "Resizable", &m_bResizable, FALSE);
}

// Copies only the persisted layout options. Hot item, scroll position and preview state stay with
// this control.
void CQXPControlGallery::Copy(CQXPControl* pControl, BOOL bRecursive)
{
    CQXPControlPopup::Copy(pControl, bRecursive);
    if (CQXPControlGallery* pGallery = dynamic_cast<CQXPControlGallery*>(pControl)) {
        m_bShowLabels = pGallery->m_bShowLabels;
        m_bShowBorders = pGallery->m_bShowBorders;
        m_bShowScrollBar = pGallery->m_bShowScrollBar;
        m_rcMargin = pGallery->m_rcMargin;
        m_bResizable = pGallery->m_bResizable;
    }
}

// ---------------------------------------------------------------------------
// Accessibility

BOOL CQXPControlGallery::ResolveChild(const VARIANT& varChild, int* pnIndex) const
{
    // Child 0 is the gallery itself, reported as index -1. Children 1..count map to item indices
    // 0..count-1, so child 3 is item 2. Anything else fails, and callers return E_INVALIDARG.
    long nChild = GetChildIndex(&varChild);
    if (nChild == 0) {
        *pnIndex = -1;
        return TRUE;
    }
    if (nChild < 1 || nChild > GetItemCount())
        return FALSE;
    *pnIndex = nChild - 1;
    return TRUE;
}

HRESULT CQXPControlGallery::get_accParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_POINTER;
    *ppdispParent = NULL;
    // A parent without a live window yields S_FALSE and a NULL parent.
    if (!m_pParent || !::IsWindow(m_pParent->GetSafeHwnd()))
        return S_FALSE;
    return AccessibleObjectFromWindow(m_pParent->GetSafeHwnd(), (DWORD)OBJID_CLIENT, IID_IDispatch,
                                      (void**)ppdispParent);
}

HRESULT CQXPControlGallery::get_accChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = GetItemCount();
    return S_OK;
}

HRESULT CQXPControlGallery::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = NULL;
    int nIndex;
    if (!ResolveChild(varChild, &nIndex))
        return E_INVALIDARG;
    return S_FALSE; // the items are simple elements
}

// An item with no caption falls back to its tooltip text.
HRESULT CQXPControlGallery::get_accName(VARIANT varChild, BSTR* pszName)
{
    if (!pszName)
        return E_POINTER;
    *pszName = NULL;
    int nIndex;
    if (!ResolveChild(varChild, &nIndex))
        return E_INVALIDARG;
    if (nIndex == -1)
        return QXPAccessibleText(GetCaption(), pszName);
    GalleryItem* pItem = GetItem(nIndex);
    CString strName = pItem->GetCaption();
    if (strName.IsEmpty())
        strName = pItem->GetTooltip();
    return QXPAccessibleText(strName, pszName);
}

HRESULT CQXPControlGallery::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (!pvarRole)
        return E_POINTER;
    ::VariantInit(pvarRole);
    int nIndex;
    if (!ResolveChild(varChild, &nIndex))
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = nIndex == -1 ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
    return S_OK;
}

// The gallery reports disabled, invisible and focused states. An item is focused when its index is
// hot, even while hidden, and selected when its ID equals the checked ID.
HRESULT CQXPControlGallery::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (!pvarState)
        return E_POINTER;
    ::VariantInit(pvarState);
    int nIndex;
    if (!ResolveChild(varChild, &nIndex))
        return E_INVALIDARG;
    pvarState->vt = VT_I4;
    if (nIndex == -1) {
        long lState = 0;
        if (!GetEnabled())
            lState |= STATE_SYSTEM_UNAVAILABLE;
        if (!IsVisible())
            lState |= STATE_SYSTEM_INVISIBLE;
        if (m_nSelected)
            lState |= STATE_SYSTEM_FOCUSED;
        pvarState->lVal = lState;
        return S_OK;
    }
    long lState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (nIndex == m_nHotItem)
        lState |= STATE_SYSTEM_FOCUSED;
    if (GetItem(nIndex)->GetID() == m_nCheckedItem)
        lState |= STATE_SYSTEM_SELECTED;
    pvarState->lVal = lState;
    return S_OK;
}

HRESULT CQXPControlGallery::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    if (!pszDefaultAction)
        return E_POINTER;
    *pszDefaultAction = NULL;
    int nIndex;
    if (!ResolveChild(varChild, &nIndex))
        return E_INVALIDARG;
    if (nIndex == -1)
        return S_FALSE;
    return QXPAccessibleText("Click", pszDefaultAction);
}

// Only items can be selected. Selection goes through the keyboard path, which scrolls the item
// into view and may start a preview.
HRESULT CQXPControlGallery::accSelect(long flagsSelect, VARIANT varChild)
{
    int nIndex;
    if (!ResolveChild(varChild, &nIndex) || nIndex == -1)
        return E_INVALIDARG;
    SetSelectedItem(nIndex);
    return S_OK;
}

// Performs the same selection as accSelect.
HRESULT CQXPControlGallery::accDoDefaultAction(VARIANT varChild)
{
    return accSelect(SELFLAG_TAKEFOCUS, varChild);
}

// Items report their clipped on-screen draw rectangles, so a scrolled-out item gets zero size.
// Both corners are converted to screen coordinates separately.
HRESULT CQXPControlGallery::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                        VARIANT varChild)
{
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_POINTER;
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    int nIndex;
    if (!ResolveChild(varChild, &nIndex))
        return E_INVALIDARG;
    if (!m_pParent || !::IsWindow(m_pParent->GetSafeHwnd()) || !IsVisible())
        return S_FALSE;
    CRect rc = nIndex == -1 ? m_rcControl : GetItemDrawRect(nIndex);
    ::ClientToScreen(m_pParent->GetSafeHwnd(), (LPPOINT)&rc.left);
    ::ClientToScreen(m_pParent->GetSafeHwnd(), (LPPOINT)&rc.right);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

// Points outside the control give S_FALSE. Inside, the child is the hit index plus one, so a point
// on no item gives 0, the gallery itself.
HRESULT CQXPControlGallery::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    if (!m_pParent || !::IsWindow(m_pParent->GetSafeHwnd()))
        return S_FALSE;
    CPoint pt(xLeft, yTop);
    ::ScreenToClient(m_pParent->GetSafeHwnd(), &pt);
    if (!m_rcControl.PtInRect(pt))
        return S_FALSE;
    pvarChild->vt = VT_I4;
    pvarChild->lVal = HitTestItem(pt) + 1;
    return S_OK;
}
