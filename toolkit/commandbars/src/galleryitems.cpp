// galleryitems.cpp - gallery items, their list, and the window-free layout
// and navigation over them.
#include <qx/galleryitems.h>

#include <qx/gallery.h>
#include <qx/paintmanager.h>

#include <math.h>
#include <string.h>

// ---------------------------------------------------------------------------
GalleryItem::GalleryItem() : m_nId(0), m_nIndex(-1), m_bLabel(FALSE), m_pList(NULL), m_dwSerial(0) {}

GalleryItem::~GalleryItem() {}

// Labels report a zero width and a fixed label height, an item outside any list reports 0×0, and
// any other item takes its list's shared width and height. Layout stretches a zero width to the
// full width of the item area.
CSize GalleryItem::GetSize() const
{
    if (m_bLabel)
        return CSize(0, QXP_GALLERY_LABEL_HEIGHT);
    if (!m_pList)
        return CSize(0, 0);
    return CSize(m_pList->GetItemWidth(), m_pList->GetItemHeight());
}

// The gallery's own paint manager is used when a gallery is given, otherwise the global one.
// Labels go to the gallery painter. An item draws the shared rectangle look for its state, then
// its caption as a single centred line, cut with an ellipsis when it does not fit.
void GalleryItem::Draw(CDC* pDC, CQXPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected,
                       BOOL bPressed, BOOL bChecked)
{
    // Drawn by the gallery's paint manager (its bar's own one first).
    CQXPThemePainter* pPaint = pGallery ? pGallery->GetPaintManager() : GetGlobalPaintManager();
    if (!pPaint)
        return;
    if (m_bLabel) {
        pPaint->GetGalleryPainter()->DrawLabel(pDC, rcItem, m_strCaption);
        return;
    }
    pPaint->DrawRectangle(pDC, rcItem, bSelected, bPressed, bEnabled, bChecked, FALSE, qxpBarTypeNormal, qxpBarTop);
    COLORREF clr = pPaint->GetRectangleTextColor(bSelected, bPressed, bEnabled, bChecked, FALSE, qxpBarTypeNormal,
                                                 qxpBarTop);
    CFont* pOldFont = pDC->SelectObject(pPaint->GetRegularFont());
    int nMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF clrOld = pDC->SetTextColor(clr);
    CRect rcText(rcItem);
    // Keeps two pixels clear at each side so the caption never touches the rectangle's edges.
    rcText.DeflateRect(2, 0);
    pDC->DrawText(m_strCaption, rcText, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The colour, background mode and font are put back in reverse order, so the DC leaves in the
    // state it came in.
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nMode);
    pDC->SelectObject(pOldFont);
}

// ---------------------------------------------------------------------------
GalleryItemList::GalleryItemList() : m_cxItem(0), m_cyItem(0), m_bRedrawChangedItems(FALSE), m_dwVersion(1) {}

// The list owns its items: each one added through AddItem is deleted here.
GalleryItemList::~GalleryItemList()
{
    for (GalleryItem* pItem : m_items)
        delete pItem;
}

// Out-of-range indexes, negative ones included, give NULL rather than reading past the vector.
GalleryItem* GalleryItemList::GetItem(int nIndex) const
{
    if (nIndex < 0 || nIndex >= (int)m_items.size())
        return NULL;
    return m_items[nIndex];
}

// Takes ownership of the item and ties it to this list. Its index is its position at the end of
// the vector, and its serial comes from a counter shared by every list. Changed() bumps the
// version, so any layout built earlier stops being current. A NULL item is ignored and gives NULL.
GalleryItem* GalleryItemList::AddItem(GalleryItem* pItem)
{
    if (!pItem)
        return NULL;
    // Function-level static, so serials keep rising across all lists in the process rather than
    // restarting per list.
    static DWORD s_dwLastSerial = 0;
    pItem->m_pList = this;
    pItem->m_nIndex = (int)m_items.size();
    pItem->m_dwSerial = ++s_dwLastSerial;
    m_items.push_back(pItem);
    Changed();
    return pItem;
}

GalleryItem* GalleryItemList::AddItem(int nId, LPCSTR lpszCaption)
{
    GalleryItem* pItem = new GalleryItem;
    pItem->m_nId = nId;
    // A NULL caption is stored as an empty string, so drawing and searching never see NULL.
    pItem->m_strCaption = lpszCaption ? lpszCaption : "";
    return AddItem(pItem);
}

GalleryItem* GalleryItemList::AddLabel(LPCSTR lpszCaption)
{
    GalleryItem* pItem = new GalleryItem;
    pItem->m_bLabel = TRUE;
    pItem->m_strCaption = lpszCaption ? lpszCaption : "";
    return AddItem(pItem);
}

// Deletes the item and closes the gap. Every later item is then renumbered so that m_nIndex keeps
// matching its vector position. For example, removing index 1 of four items turns the old indexes
// 2 and 3 into 1 and 2. Out-of-range indexes change nothing and do not bump the version.
void GalleryItemList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= (int)m_items.size())
        return;
    delete m_items[nIndex];
    m_items.erase(m_items.begin() + nIndex);
    for (int i = nIndex; i < (int)m_items.size(); ++i)
        m_items[i]->m_nIndex = i;
    Changed();
}

void GalleryItemList::RemoveAll()
{
    for (GalleryItem* pItem : m_items)
        delete pItem;
    m_items.clear();
    Changed();
}

// One size applies to every non-label item. The version bump makes layouts rebuild with the new
// size.
void GalleryItemList::SetItemSize(int cx, int cy)
{
    m_cxItem = cx;
    m_cyItem = cy;
    Changed();
}

// Returns FALSE and draws nothing.
BOOL GalleryItemList::OnDrawItem(CDC*, CQXPControlGallery*, GalleryItem*, CRect, BOOL, BOOL, BOOL, BOOL)
{
    return FALSE;
}

// CQXPGalleryLayout::IsCurrent compares this counter. It starts at 1 while an empty layout holds
// 0, so a new list never matches a layout that was never built for it.
void GalleryItemList::Changed()
{
    ++m_dwVersion;
}

// ---------------------------------------------------------------------------
CQXPGalleryLayout::CQXPGalleryLayout() : m_rcItems(0, 0, 0, 0), m_nContentHeight(0), m_pList(NULL), m_dwVersion(0)
{
}

// Forgets the list and its version, so IsCurrent fails for any non-NULL list until Layout runs
// again.
void CQXPGalleryLayout::Clear()
{
    m_records.clear();
    m_nContentHeight = 0;
    m_pList = NULL;
    m_dwVersion = 0;
}

// TRUE only for the same list pointer at the same version. A NULL list matches a layout that was
// built, or cleared, with no list.
BOOL CQXPGalleryLayout::IsCurrent(const GalleryItemList* pList) const
{
    if (pList != m_pList)
        return FALSE;
    return !pList || pList->GetVersion() == m_dwVersion;
}

// Flows the items left to right in rows, wrapping when an item would cross the right edge. Each
// row is as tall as its tallest item. A shown label closes the current row, takes a full-width
// strip and starts a fresh row. Coordinates are absolute in rcItems, not scrolled.
// m_nContentHeight is the total height used, which later feeds the scroll limits.
void CQXPGalleryLayout::Layout(const GalleryItemList* pList, const CRect& rcItems, BOOL bShowLabels)
{
    m_records.clear();
    m_rcItems = rcItems;
    m_pList = pList;
    m_dwVersion = pList ? pList->GetVersion() : 0;
    int x = rcItems.left, y = rcItems.top, nRowHeight = 0;
    BOOL bRowEmpty = TRUE;
    const int nCount = pList ? pList->GetItemCount() : 0;
    for (int i = 0; i < nCount; ++i) {
        GalleryItem* pItem = pList->GetItem(i);
        // Each record starts with an empty rectangle and no row start. Hidden labels keep it that
        // way, so record i always stands for list item i.
        GalleryItemLayout rec = {{0, 0, 0, 0}, pItem, 0};
        if (pItem->IsLabel()) {
            if (bShowLabels) {
                // An unfinished row above the label is closed first, so the label starts below
                // that row's tallest item.
                if (!bRowEmpty)
                    y += nRowHeight;
                SetRect(&rec.rcItem, rcItems.left, y, rcItems.right, y + QXP_GALLERY_LABEL_HEIGHT);
                rec.bBeginRow = 1;
                // The next row starts QXP_GALLERY_LABEL_ADVANCE below the label's top, not at its
                // drawn bottom.
                y += QXP_GALLERY_LABEL_ADVANCE;
                x = rcItems.left;
                nRowHeight = 0;
                bRowEmpty = TRUE;
            }
        } else {
            CSize sz = pItem->GetSize();
            // A zero width (the list's item width left at 0) fills the whole row, giving one item
            // per row.
            if (sz.cx == 0)
                sz.cx = rcItems.Width();
            // The first item of a row never wraps, so an item wider than the area overflows its
            // row instead of being pushed down forever.
            if (bRowEmpty) {
                rec.bBeginRow = 1;
            } else if (x + sz.cx > rcItems.right) {
                y += nRowHeight;
                x = rcItems.left;
                nRowHeight = 0;
                rec.bBeginRow = 1;
            }
            SetRect(&rec.rcItem, x, y, x + sz.cx, y + sz.cy);
            if (sz.cy > nRowHeight)
                nRowHeight = sz.cy;
            bRowEmpty = FALSE;
            x += sz.cx;
        }
        m_records.push_back(rec);
    }
    // The last row's height still has to be added, since no later item closed it.
    if (!bRowEmpty)
        y += nRowHeight;
    m_nContentHeight = y - rcItems.top;
}

// Out-of-range indexes count as labels, so callers treat them as not selectable.
BOOL CQXPGalleryLayout::IsLabel(int nIndex) const
{
    return nIndex < 0 || nIndex >= GetCount() || m_records[nIndex].pItem->IsLabel();
}

// Records are shifted up by the scroll offset before testing. A point on a label counts as a miss.
// prc receives the rectangle of the hit item in scrolled coordinates.
int CQXPGalleryLayout::HitTest(POINT pt, int nOffset, RECT* prc) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CRect rc(m_records[i].rcItem);
        rc.OffsetRect(0, -nOffset);
        // Placed records only go down the list in order, so the first one starting at or below the
        // area's bottom ends the search.
        if (rc.top >= m_rcItems.bottom)
            break;
        if (rc.PtInRect(pt)) {
            if (m_records[i].pItem->IsLabel())
                return -1;
            if (prc)
                *prc = rc;
            return i;
        }
    }
    return -1;
}

// Keeps the offset between 0 and the content height minus the visible height. With content 300 and
// an area 120 high, 200 becomes 180 and -5 becomes 0. Content shorter than the area makes the
// maximum negative, which the final test turns into 0.
int CQXPGalleryLayout::ClampOffset(int nOffset) const
{
    int nMax = m_nContentHeight - m_rcItems.Height();
    if (nOffset > nMax)
        nOffset = nMax;
    return nOffset < 0 ? 0 : nOffset;
}

// When the item's top is visible but its bottom is not, scrolls down just enough. For example,
// with an area from 0 to 100, an item from 150 to 190 and offset 0, the offset becomes 90. When
// the top is above the view, the item is put at the top instead, or its label when labels are
// shown and both fit together.
int CQXPGalleryLayout::EnsureVisibleOffset(int nIndex, int nOffset, BOOL bShowLabels) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nOffset;
    const RECT& rc = m_records[nIndex].rcItem;
    const int nTop = rc.top - nOffset, nBottom = rc.bottom - nOffset;
    if (nTop >= m_rcItems.top) {
        if (nBottom > m_rcItems.bottom)
            nOffset += nBottom - m_rcItems.bottom;
        return ClampOffset(nOffset);
    }
    nOffset = rc.top - m_rcItems.top;
    if (bShowLabels) {
        // Only the nearest label before the item is considered. The loop stops at it whether or
        // not it fits.
        for (int i = nIndex - 1; i >= 0; --i) {
            if (!m_records[i].pItem->IsLabel())
                continue;
            if (rc.bottom - m_records[i].rcItem.top <= m_rcItems.Height())
                nOffset = m_records[i].rcItem.top - m_rcItems.top;
            break;
        }
    }
    return ClampOffset(nOffset);
}

// Steps by nDir from nFrom, skipping labels. A real start wraps around once and gives nFrom back
// if nothing else is found. A start of -1 begins at the first record (nDir 1) or the last (nDir
// -1) and never wraps. For example, with five records, labels at 0 and 3, nFrom 4 and nDir 1:
// index 5 wraps to 0, a label, so the result is 1. -1 means no selectable record.
int CQXPGalleryLayout::NextSelectable(int nFrom, int nDir) const
{
    const int nCount = GetCount();
    if (nCount == 0)
        return -1;
    int i = (nFrom == -1 && nDir < 0) ? nCount - 1 : nFrom + nDir;
    BOOL bWrapped = FALSE;
    for (;;) {
        if (i < 0 || i >= nCount) {
            if (nFrom == -1 || bWrapped)
                return -1;
            bWrapped = TRUE;
            i = nDir > 0 ? 0 : nCount - 1;
        }
        if (i == nFrom)
            return nFrom;
        if (!m_records[i].pItem->IsLabel())
            return i;
        i += nDir;
    }
}

// Finds the nearest non-label below or above whose left edge equals the hot item's left edge, or
// -1. Without a valid hot item it starts at the first or last selectable record.
int CQXPGalleryLayout::SameColumn(int nHot, BOOL bDown) const
{
    if (nHot < 0 || nHot >= GetCount())
        return NextSelectable(-1, bDown ? 1 : -1);
    const int nLeft = m_records[nHot].rcItem.left;
    const int nDir = bDown ? 1 : -1;
    for (int i = nHot + nDir; i >= 0 && i < GetCount(); i += nDir) {
        if (!m_records[i].pItem->IsLabel() && m_records[i].rcItem.left == nLeft)
            return i;
    }
    return -1;
}

// Left and right moves stay inside the hot item's row and wrap at its ends. Records with empty
// rectangles, that is hidden labels, are skipped. The hot index is returned unchanged when the
// area is less than two items wide.
int CQXPGalleryLayout::WithinRow(int nHot, BOOL bRight, int cxItem) const
{
    if (nHot < 0 || nHot >= GetCount() || cxItem == 0 || m_rcItems.Width() < 2 * cxItem)
        return nHot;
    // The row around the hot item: from its row start to before the next.
    int nFirst = nHot;
    // Row bounds come from the bBeginRow marks that Layout set.
    while (nFirst > 0 && !m_records[nFirst].bBeginRow)
        --nFirst;
    int nLast = nHot;
    while (nLast + 1 < GetCount() && !m_records[nLast + 1].bBeginRow)
        ++nLast;
    auto empty = [this](int i) { return IsRectEmpty(&m_records[i].rcItem) != FALSE; };
    if (bRight) {
        for (int i = nHot + 1; i <= nLast; ++i)
            if (!empty(i))
                return i;
        // Moving right past the last record of the row wraps to the row's first record.
        return nFirst;
    }
    for (int i = nHot - 1; i >= nFirst; --i)
        if (!empty(i))
            return i;
    // Moving left past the row's start wraps to its last non-empty record.
    for (int i = nLast; i > nHot; --i)
        if (!empty(i))
            return i;
    return nHot;
}

// Moves to the farthest non-label less than one visible height away. Going down, distance is
// measured between bottoms; going up, between tops. For example, with height 100 and a hot bottom
// of 50, bottoms of 90 and 140 qualify but 160 does not, so 140's record wins. With no selectable
// record, the result is -1.
int CQXPGalleryLayout::PageMove(int nHot, BOOL bDown) const
{
    if (nHot < 0 || nHot >= GetCount())
        nHot = NextSelectable(-1, bDown ? 1 : -1);
    if (nHot < 0)
        return -1;
    const int nPage = m_rcItems.Height();
    const RECT& rcHot = m_records[nHot].rcItem;
    int nResult = nHot;
    if (bDown) {
        for (int i = nHot + 1; i < GetCount(); ++i)
            if (!m_records[i].pItem->IsLabel() && m_records[i].rcItem.bottom - rcHot.bottom < nPage)
                nResult = i;
    } else {
        for (int i = nHot - 1; i >= 0; --i)
            if (!m_records[i].pItem->IsLabel() && rcHot.top - m_records[i].rcItem.top < nPage)
                nResult = i;
    }
    return nResult;
}

// Turns a key into the new hot index. *pbHandled set to FALSE tells the caller the key was not
// used here, and *pbExecute asks it to run the hot item. In right-to-left layouts Left and Right
// swap, so Left moves toward the visual left.
int CQXPGalleryLayout::OnKey(UINT nKey, BOOL bShift, BOOL bRightToLeft, int nHot, int cxItem, BOOL* pbHandled,
                             BOOL* pbExecute) const
{
    *pbHandled = TRUE;
    *pbExecute = FALSE;
    if (bRightToLeft && (nKey == VK_LEFT || nKey == VK_RIGHT))
        nKey = nKey == VK_LEFT ? VK_RIGHT : VK_LEFT;
    switch (nKey) {
    case VK_TAB: {
        int n = NextSelectable(nHot, bShift ? -1 : 1);
        // Tab counts only when it moves forward without wrapping, and Shift+Tab only when it moves
        // back. From no hot item, Shift+Tab counts for any result. A wrap or no move leaves the
        // key unhandled, so focus can leave the gallery.
        BOOL bOn = bShift ? (n != -1 && (nHot == -1 || n < nHot)) : (n != -1 && n > nHot);
        if (!bOn) {
            *pbHandled = FALSE;
            return nHot;
        }
        return n;
    }
    // Enter is left unhandled but flags the hot item to be executed.
    case VK_RETURN:
        *pbHandled = FALSE;
        *pbExecute = TRUE;
        return nHot;
    case VK_PRIOR:
    case VK_NEXT:
        return PageMove(nHot, nKey == VK_NEXT);
    case VK_HOME:
        return NextSelectable(-1, 1);
    case VK_END:
        return NextSelectable(-1, -1);
    case VK_LEFT:
    case VK_RIGHT:
        return WithinRow(nHot, nKey == VK_RIGHT, cxItem);
    case VK_UP:
    case VK_DOWN: {
        int n = SameColumn(nHot, nKey == VK_DOWN);
        if (n == -1) {
            *pbHandled = FALSE;
            return nHot;
        }
        return n;
    }
    default:
        *pbHandled = FALSE;
        return nHot;
    }
}

// ---------------------------------------------------------------------------
CRect AFXAPI QXPGalleryBorders(BOOL bShowBorders, int cxScrollBar, BOOL bBottomGap, const RECT& rcMargin)
{
    // A 1-pixel border on each side when borders are shown. The scroll bar width is added on the
    // right. The bottom gap sets the bottom to 2 rather than adding to it. The margins come last.
    // With borders, a 16-pixel scroll bar, the gap and no margins the result is (1, 1, 17, 2).
    CRect rc(0, 0, 0, 0);
    if (bShowBorders)
        rc.SetRect(1, 1, 1, 1);
    rc.right += cxScrollBar;
    if (bBottomGap)
        rc.bottom = 2;
    rc.left += rcMargin.left;
    rc.top += rcMargin.top;
    rc.right += rcMargin.right;
    rc.bottom += rcMargin.bottom;
    return rc;
}

// Case-insensitive search that starts after nStart and wraps around once. It compares the whole
// caption when bExact is set, otherwise only its leading characters. Labels are compared like
// items. An empty or NULL text gives -1.
int AFXAPI QXPGalleryFindItem(const GalleryItemList* pList, int nStart, LPCSTR lpszText, BOOL bExact)
{
    const int nCount = pList ? pList->GetItemCount() : 0;
    if (nCount == 0 || !lpszText || !*lpszText)
        return -1;
    // Compared as UTF-16, so that letters of every script compare whole:
    // the narrow comparison reads the bytes in the locale's own code page.
    const CStringW strText = fx::ToWide(lpszText);
    const int nLen = strText.GetLength();
    if (nLen == 0)
        return -1;
    // An out-of-range start begins at 0. With five items and nStart 3 the order is 4, 0, 1, 2, 3.
    int i = nStart + 1;
    if (i < 0 || i >= nCount)
        i = 0;
    for (int n = 0; n < nCount; ++n, i = (i + 1) % nCount) {
        const CStringW strCaption = fx::ToWide(pList->GetItem(i)->GetCaption());
        if (bExact) {
            if (CompareStringW(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, strCaption, strCaption.GetLength(), strText,
                               nLen) == CSTR_EQUAL)
                return i;
        } else if (strCaption.GetLength() >= nLen &&
                   CompareStringW(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, strCaption, nLen, strText, nLen) ==
                       CSTR_EQUAL) {
            return i;
        }
    }
    return -1;
}

// Gives the raw new offset for a scroll code, not clamped here. SB_BOTTOM returns the whole
// content height, beyond the largest offset. nPosition is read only for SB_THUMBTRACK, and other
// codes, SB_THUMBPOSITION included, keep nStart.
int AFXAPI QXPGalleryScrollValue(int nCode, int nPosition, int nStart, int cyItem, int cyItems, int nContentHeight)
{
    switch (nCode) {
    case SB_LINEUP:
        return nStart - cyItem;
    case SB_LINEDOWN:
        return nStart + cyItem;
    case SB_PAGEUP:
        return nStart - cyItems;
    case SB_PAGEDOWN:
        return nStart + cyItems;
    case SB_THUMBTRACK:
        return nPosition;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return nContentHeight;
    default:
        return nStart;
    }
}

// Moves a third of the remaining distance per tick when the repeat period is at most 200 ms,
// otherwise an eighth. The step is at least one pixel toward the target. From offset 0 to 90 at
// 100 ms the step is 30. From 0 to 2 at 300 ms it is 0.25, raised to 1.
double AFXAPI QXPGalleryAnimationStep(int nOffset, int nTarget, int nRepeatPeriod)
{
    double dStep = (double)(nTarget - nOffset) / (nRepeatPeriod <= 200 ? 3 : 8);
    if (dStep > -1 && dStep < 1)
        dStep = nTarget < nOffset ? -1 : 1;
    return dStep;
}

// Moves by the step, truncated toward zero, while the step is shorter than the distance left.
// Otherwise it lands exactly on the target and reports done. Going from 0 to 90 by 30 gives 30,
// then 60, then 90 with *pbDone set.
int AFXAPI QXPGalleryAnimationTick(int nOffset, int nTarget, double dStep, BOOL* pbDone)
{
    if (fabs(dStep) < fabs((double)(nTarget - nOffset))) {
        *pbDone = FALSE;
        return (int)(nOffset + dStep);
    }
    *pbDone = TRUE;
    return nTarget;
}
