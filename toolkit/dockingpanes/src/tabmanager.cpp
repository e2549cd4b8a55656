// The tab manager: items, selection, scrolling, keyboard, hit tests and the
// mouse loops of a tab strip.
#include <qx/tabmanager.h>
#include <qx/images.h>
#include <qx/tabpaint.h>
#include <qx/toolkitres.h>

#include <algorithm>

// Models a tab strip: a manager owns reference-counted items and the small navigate buttons
// (scroll, close, active files) that sit in its header or on single tabs. Items pass their
// property changes to the manager through OnPropertyChanged. OnItemsChanged renumbers m_nIndex
// after every insert, removal or swap, and much of the code reads items by that index. Layout is
// left to the paint manager, while the buttons place themselves in the rectangle that remains.
// Mouse input goes through TrackMouse for hot state and PerformClick for presses, which hand off
// to three modal message loops; these hold item references and check IsLiveItem on each pass,
// because dispatched messages may remove items.
COLORREF AFXAPI QxpResolveTabColor(COLORREF clr)
{
    static const COLORREF s_colors[8] = {0xE4A88A, 0x75DBFF, 0x9FCDBD, 0x9F9EF0,
                                         0xE1A6BA, 0xB4BF9A, 0x83B6F7, 0xC0ABD8};
    // Values from QXP_TABCOLOR_FIRST to FIRST+7 are palette indices, so FIRST+2 resolves to
    // s_colors[2]; any other value is taken as a literal COLORREF and returned unchanged.
    if (clr >= QXP_TABCOLOR_FIRST && clr < QXP_TABCOLOR_FIRST + 8)
        return s_colors[clr - QXP_TABCOLOR_FIRST];
    return clr;
}

// ---------------------------------------------------------------------------
CQXPTabManagerItem::CQXPTabManagerItem()
    : m_nButtonLength(0), m_nContentLength(0), m_nIndex(-1), m_bEnabled(TRUE), m_bVisible(TRUE), m_hWnd(NULL),
      m_nImage(0), m_clrItem(0), m_pTabManager(NULL), m_nItemRow(0), m_bClosable(TRUE), m_bFound(FALSE), m_dwData(0)
{
    // An empty rectangle contains no point, so HitTest skips the item until layout gives it a real
    // m_rcItem.
    SetRectEmpty(&m_rcItem);
}

// The item owns its per-tab buttons, such as the close button added by AddItem or
// SetItemCloseMode, and deletes them with itself.
CQXPTabManagerItem::~CQXPTabManagerItem()
{
    for (CQXPTabManagerNavigateButton* b : m_arrNavigateButtons)
        delete b;
}

// While attached, the manager decides the displayed text; a detached item falls back to its stored
// caption.
CString CQXPTabManagerItem::GetCaption() const
{
    return m_pTabManager ? m_pTabManager->GetItemCaption(this) : m_strCaption;
}

void CQXPTabManagerItem::SetCaption(LPCSTR lpszCaption)
{
    // NULL is stored as an empty caption; an unchanged caption returns early so no relayout is
    // triggered.
    CString s = lpszCaption ? lpszCaption : "";
    if (s == m_strCaption)
        return;
    m_strCaption = s;
    if (m_pTabManager)
        m_pTabManager->OnPropertyChanged();
}

// Like the caption, the color goes through the manager when attached; otherwise palette indices
// are resolved here.
COLORREF CQXPTabManagerItem::GetColor() const
{
    return m_pTabManager ? m_pTabManager->GetItemColor(this) : QxpResolveTabColor(m_clrItem);
}

void CQXPTabManagerItem::SetColor(COLORREF clr)
{
    // Only the tab's own rectangle is redrawn; unlike the other setters this raises no
    // OnPropertyChanged.
    m_clrItem = clr;
    if (m_pTabManager)
        m_pTabManager->RedrawControl(&m_rcItem, FALSE);
}

void CQXPTabManagerItem::SetVisible(BOOL bVisible)
{
    // Visibility matters to HitTest and FindNextFocusable, which skip hidden items, so only a real
    // change notifies the manager.
    if (m_bVisible == bVisible)
        return;
    m_bVisible = bVisible;
    if (m_pTabManager)
        m_pTabManager->OnPropertyChanged();
}

void CQXPTabManagerItem::SetEnabled(BOOL bEnabled)
{
    // Disabled items are skipped by HitTest and keyboard moves and draw their image disabled; only
    // a real change notifies the manager.
    if (m_bEnabled == bEnabled)
        return;
    m_bEnabled = bEnabled;
    if (m_pTabManager)
        m_pTabManager->OnPropertyChanged();
}

void CQXPTabManagerItem::Select()
{
    // Selecting from code takes the same OnItemClick path as a mouse click, rather than
    // SetSelectedItem.
    if (m_pTabManager)
        m_pTabManager->OnItemClick(this);
}

void CQXPTabManagerItem::Remove()
{
    // Removal goes by the cached m_nIndex, which is correct only because OnItemsChanged renumbers
    // after every change to the item order.
    if (m_pTabManager)
        m_pTabManager->DeleteItem(m_nIndex);
}

namespace {

// A square 32-bit top-down DIB section of n by n pixels.
HBITMAP CreateSquareDib(HDC hDC, int n, DWORD** ppBits)
{
    // The height is negative so the DIB is top-down, and 32 bits per pixel gives one DWORD per
    // pixel; Transpose relies on row y starting at pBits + y * n.
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = n;
    bmi.bmiHeader.biHeight = -n;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    *ppBits = NULL;
    // *ppBits was cleared first, so on failure the caller sees a NULL handle and NULL bits.
    return ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, (void**)ppBits, NULL, 0);
}

// Mirrors n by n pixels along the diagonal (rows become columns).
void Transpose(const DWORD* pFrom, DWORD* pTo, int n)
{
    // Pixel (x, y) moves to (y, x); with n = 2, pFrom[1] (x=1, y=0) lands in pTo[2]. Running it
    // twice gives back the original, which DrawImage relies on.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            pTo[x * n + y] = pFrom[y * n + x];
}

} // namespace

int CQXPTabManagerItem::GetImageState() const
{
    // Precedence is disabled, then hot, then selected, so a disabled selected tab draws disabled
    // and a hot selected tab draws hot.
    if (!m_bEnabled)
        return qxImageDisabled;
    if (m_pTabManager && m_pTabManager->GetHighlighted() == this)
        return qxImageHot;
    return IsSelected() ? qxImageChecked : qxImageNormal;
}

// The first DrawItemImage call has bDraw FALSE and only asks whether the item has an icon; FALSE
// comes back when there is none or the item is detached. Strips at position 1 or 3 with
// m_bRotateImages set and a square nonempty size take the transposed path below; every other case
// draws directly at the end.
BOOL CQXPTabManagerItem::DrawImage(HDC hDC, const RECT& rc)
{
    CQXPTabManager* pManager = m_pTabManager;
    const SIZE sz = {rc.right - rc.left, rc.bottom - rc.top};
    // The state is taken once, so the rotated and direct paths draw the same look.
    const int nState = GetImageState();
    if (!pManager || !pManager->DrawItemImage(hDC, POINT{rc.left, rc.top}, this, FALSE, sz))
        return FALSE;
    const CQXPTabPainter* pPaint = pManager->GetPaintManager();
    const int nPosition = pManager->GetPosition();
    if (pPaint && pPaint->m_bRotateImages && (nPosition == 1 || nPosition == 3) && sz.cx == sz.cy && sz.cx > 0) {
        // The image drawn over the transposed background, then the whole
        // transposed back onto the strip.
        const int n = sz.cx;
        DWORD *pUpright = NULL, *pTurned = NULL;
        HBITMAP hUpright = CreateSquareDib(hDC, n, &pUpright);
        HBITMAP hTurned = CreateSquareDib(hDC, n, &pTurned);
        // Both DIBs must exist before a memory DC is made; if either failed, hMem stays NULL and
        // the direct draw at the end is used.
        HDC hMem = hUpright && hTurned ? ::CreateCompatibleDC(hDC) : NULL;
        if (hMem) {
            HGDIOBJ hOld = ::SelectObject(hMem, hUpright);
            ::BitBlt(hMem, 0, 0, n, n, hDC, rc.left, rc.top, SRCCOPY);
            ::GdiFlush();
            Transpose(pUpright, pTurned, n);
            ::SelectObject(hMem, hTurned);
            // The icon is drawn over the transposed background, so it blends with the strip's real
            // pixels once the result is turned back.
            pManager->DrawItemImage(hMem, POINT{0, 0}, this, TRUE, sz, nState);
            ::GdiFlush();
            // hUpright now holds the finished square and is deselected before DrawStateA, since a
            // bitmap can be selected into only one DC at a time.
            Transpose(pTurned, pUpright, n);
            ::SelectObject(hMem, hOld);
            ::DeleteDC(hMem);
            ::DrawStateA(hDC, NULL, NULL, (LPARAM)hUpright, 0, rc.left, rc.top, n, n, DST_BITMAP);
        }
        // Both DIBs are freed on every path, including when only one was created.
        if (hUpright)
            ::DeleteObject(hUpright);
        if (hTurned)
            ::DeleteObject(hTurned);
        // TRUE only when the rotated path actually drew; otherwise the code falls through to the
        // plain draw.
        if (hMem)
            return TRUE;
    }
    return pManager->DrawItemImage(hDC, POINT{rc.left, rc.top}, this, TRUE, sz, nState);
}

BOOL CQXPTabManagerItem::IsSelected() const
{
    return m_pTabManager && m_pTabManager->GetSelectedItem() == this;
}

// ---------------------------------------------------------------------------
CQXPTabManagerNavigateButton::CQXPTabManagerNavigateButton(CQXPTabManager* pManager, UINT nID, int nMode)
    : m_nID(nID), m_nMode(nMode), m_pManager(pManager), m_bEnabled(TRUE), m_bPressed(FALSE), m_pItem(NULL),
      m_bItemsOverflow(FALSE)
{
    // The empty rectangle keeps the button out of hit tests until Reposition places it.
    SetRectEmpty(&m_rc);
    static const char* const kTips[] = {"Scroll Left", "Scroll Right", "Close", "", "Active Files"};
    static const UINT kIds[] = {QX_IDS_TAB_SCROLL_LEFT, QX_IDS_TAB_SCROLL_RIGHT, QX_IDS_TAB_CLOSE, 0,
                                QX_IDS_ACTIVE_FILES};
    // nID indexes both tables; a nonzero kIds entry is looked up through ToolkitString together
    // with its English text, a zero entry uses kTips directly, and an ID of 5 or more leaves the
    // tooltip empty, which OnToolHitTest treats as no tip.
    if (nID < 5)
        m_strToolTip = kIds[nID] ? ToolkitString(kIds[nID], kTips[nID]) : CString(kTips[nID]);
}

SIZE CQXPTabManagerNavigateButton::GetSize() const
{
    CQXPTabPainter* pPaint = m_pManager->GetPaintManager();
    // Used only when there is no paint manager.
    SIZE sz = {14, 15};
    return pPaint ? pPaint->m_szNavigateButton : sz;
}

// Shrinks nWidth by the button's length along the strip when its room is reserved. Scroll buttons
// reserve room only in mode 2; other buttons reserve it in mode 2, or in mode 1 while
// IsNavigateButtonVisible says they show. For example, a width of 300 with a 14x15 mode-2 scroll
// button on a top strip becomes 286.
void CQXPTabManagerNavigateButton::AdjustWidth(int& nWidth)
{
    BOOL bReserve;
    if (m_nID == idLeft || m_nID == idRight)
        bReserve = m_nMode == 2;
    else
        bReserve = m_nMode == 2 || (m_nMode == 1 && m_pManager->IsNavigateButtonVisible(this));
    if (bReserve) {
        SIZE sz = GetSize();
        // Positions 0 and 2 run horizontally, so the button's width counts; on side strips its
        // height counts.
        nWidth -= m_pManager->GetPosition() == 0 || m_pManager->GetPosition() == 2 ? sz.cx : sz.cy;
    }
}

void CQXPTabManagerNavigateButton::PlaceAtEnd(RECT& rc)
{
    SIZE sz = GetSize();
    int pos = m_pManager->GetPosition();
    if (pos == 0 || pos == 2) {
        int centre = (rc.top + rc.bottom) / 2;
        int top = centre + sz.cy / 2 - sz.cy;
        SetRect(&m_rc, rc.right - sz.cx, top, rc.right, top + sz.cy);
        rc.right -= sz.cx;
    } else {
        int centre = (rc.left + rc.right) / 2;
        int left = centre + sz.cx / 2 - sz.cx;
        SetRect(&m_rc, left, rc.bottom - sz.cy, left + sz.cx, rc.bottom);
        rc.bottom -= sz.cy;
    }
}

void CQXPTabManagerNavigateButton::Reposition(RECT& rc)
{
    // Cleared first, so a button that is not placed this pass has an empty m_rc and no hit test or
    // tooltip can find it.
    SetRectEmpty(&m_rc);
    CQXPTabPainter* pPaint = m_pManager->GetPaintManager();
    int nLayout = pPaint ? pPaint->GetLayout() : 0;
    BOOL bHoriz = m_pManager->GetPosition() == 0 || m_pManager->GetPosition() == 2;
    int nTotal = m_pManager->GetItemsLength();
    int nOffset = m_pManager->GetScrollOffset();
    int nLength = bHoriz ? rc.right - rc.left : rc.bottom - rc.top;
    RECT rcMargin = pPaint ? pPaint->GetHeaderMargin() : RECT{0, 0, 0, 0};
    if (m_nID == idLeft || m_nID == idRight) {
        // m_bEnabled is set even when the button ends up unplaced. Scrolling left is possible once
        // the offset is negative. Scrolling right is possible while the items reach past the
        // visible length less margins and a 28-pixel allowance: for length 300, no margins, total
        // 320 and offset 0, 272 < 320 gives enabled.
        if (m_nID == idLeft)
            m_bEnabled = nOffset < 0;
        else
            m_bEnabled = nLength - rcMargin.left - rcMargin.right - 28 < nTotal + nOffset;
        // Multi-row layouts and mode 0 never show scroll buttons; mode 2 always places them.
        if (nLayout == tabLayoutMultiRow || m_nMode == 0)
            return;
        if (m_nMode == 1) {
            if (nLayout == tabLayoutSizeToFit)
                return;
            // In mode 1 the buttons appear only when the items overflow on the right or the strip
            // is already scrolled.
            if (!(nTotal + nOffset - 1 > nLength - rcMargin.right || nOffset < 0))
                return;
        }
        // Each placed button takes its room from the end of rc, so a button repositioned later
        // sits nearer the start than one repositioned earlier.
        PlaceAtEnd(rc);
        return;
    }
    if (m_nID == idActiveFiles) {
        const int nOwn = bHoriz ? GetSize().cx : GetSize().cy;
        // Overflow is judged against the room left beside this button's own size along the strip.
        m_bItemsOverflow = nLength - rcMargin.left - rcMargin.right - nOwn < nTotal;
    }
    // Mode 0 hides the button; mode 1 places it only while IsNavigateButtonVisible agrees; mode 2
    // always places it.
    if (m_nMode == 0 || (m_nMode == 1 && !m_pManager->IsNavigateButtonVisible(this)))
        return;
    PlaceAtEnd(rc);
}

// bTick TRUE marks the repeat ticks of a held press, and FALSE marks the final release inside.
// Scroll buttons act only on ticks, with Right scrolling forward; every other button acts only on
// release.
void CQXPTabManagerNavigateButton::OnExecute(BOOL bTick)
{
    if (m_nID == idLeft || m_nID == idRight) {
        if (bTick)
            m_pManager->Scroll(m_nID == idRight);
        return;
    }
    if (!bTick)
        m_pManager->OnNavigateButtonClick(this);
}

void CQXPTabManager::OnNavigateButtonClick(CQXPTabManagerNavigateButton* pButton)
{
    OnNavigateButtonClick(pButton->m_nID);
}

// Each item gets a close button created on demand when nMode is nonzero; existing ones take the
// new mode, and mode 0 empties their rectangle so hit tests miss them at once. Buttons are never
// deleted here, and the last close button found in an item is the one updated.
void CQXPTabManager::SetItemCloseMode(int nMode)
{
    m_nItemCloseMode = nMode;
    for (CQXPTabManagerItem* p : m_arrItems) {
        CQXPTabManagerNavigateButton* pClose = NULL;
        for (CQXPTabManagerNavigateButton* b : p->m_arrNavigateButtons)
            if (b->m_nID == CQXPTabManagerNavigateButton::idClose)
                pClose = b;
        if (!pClose && nMode) {
            pClose = new CQXPTabManagerNavigateButton(this, CQXPTabManagerNavigateButton::idClose, nMode);
            pClose->m_pItem = p;
            p->m_arrNavigateButtons.push_back(pClose);
        } else if (pClose) {
            pClose->m_nMode = nMode;
            if (!nMode)
                SetRectEmpty(&pClose->m_rc);
        }
    }
    // Forces a relayout so the close buttons are placed or removed.
    OnItemsChanged();
}

// ---------------------------------------------------------------------------
CQXPTabManager::CQXPTabManager()
    : m_nItemCloseMode(0), m_nScrollStep(20), m_bRevealSelected(FALSE), m_nLaidOutPosition(-1), m_pSelected(NULL), m_pHighlighted(NULL), m_pPressed(NULL), m_pHighlightedNavigateButton(NULL), m_nScrollDelta(0),
      m_bAllowReorder(TRUE), m_bActive(TRUE)
{
    SetRectEmpty(&m_rcHeaderRect);
    SetRectEmpty(&m_rcControl);
    SetRectEmpty(&m_rcClient);
    // The header scroll buttons start in mode 1, shown only on overflow, while the header close
    // button starts in mode 0, hidden.
    m_arrNavigateButtons.push_back(new CQXPTabManagerNavigateButton(this, CQXPTabManagerNavigateButton::idLeft, 1));
    m_arrNavigateButtons.push_back(new CQXPTabManagerNavigateButton(this, CQXPTabManagerNavigateButton::idRight, 1));
    m_arrNavigateButtons.push_back(new CQXPTabManagerNavigateButton(this, CQXPTabManagerNavigateButton::idClose, 0));
    m_arrRows.push_back(std::make_pair(0, -1));
}

CQXPTabManager::~CQXPTabManager()
{
    // Items are reference counted, so they are released rather than deleted; OnRemoved runs first,
    // while each item is still intact.
    for (CQXPTabManagerItem* p : m_arrItems) {
        p->OnRemoved();
        p->InternalRelease();
    }
    m_arrItems.clear();
    for (CQXPTabManagerNavigateButton* b : m_arrNavigateButtons)
        delete b;
}

COLORREF CQXPTabManager::GetItemColor(const CQXPTabManagerItem* pItem) const
{
    return QxpResolveTabColor(pItem->m_clrItem);
}

int CQXPTabManager::GetPosition() const
{
    CQXPTabPainter* p = GetPaintManager();
    // Without a paint manager the strip counts as position 0, a horizontal strip.
    return p ? p->GetPosition() : 0;
}

void CQXPTabManager::OnItemsChanged()
{
    // Keeps m_nIndex equal to each item's place in m_arrItems; GetCurSel, Remove, TrackReorder and
    // tooltips all read it.
    for (size_t i = 0; i < m_arrItems.size(); ++i)
        m_arrItems[i]->m_nIndex = (int)i;
    OnPropertyChanged();
}

void CQXPTabManager::SetSelectedItem(CQXPTabManagerItem* pItem)
{
    // Reselecting the same item does nothing, so it does not scroll that item into view again.
    if (pItem == m_pSelected)
        return;
    m_pSelected = pItem;
    // Scrolled into view by the layout that follows, when its rectangle is
    // known: the host may lay out later than now.
    m_bRevealSelected = pItem != NULL;
    OnPropertyChanged();
}

void CQXPTabManager::SetCurSelByKey(CQXPTabManagerItem* pItem)
{
    // FindNextFocusable returns NULL when nothing focusable lies in that direction, and then the
    // key leaves the selection alone.
    if (pItem && IsItemSelectable(pItem))
        OnItemClick(pItem);
}

CQXPTabManagerItem* CQXPTabManager::AddItem(int nIndex, CQXPTabManagerItem* pItem)
{
    if (!pItem)
        pItem = new CQXPTabManagerItem();
    // Any out-of-range index, -1 included, appends: with 3 items, nIndex 7 becomes 3.
    if (nIndex < 0 || nIndex > (int)m_arrItems.size())
        nIndex = (int)m_arrItems.size();
    m_arrItems.insert(m_arrItems.begin() + nIndex, pItem);
    pItem->m_pTabManager = this;
    // An item moved in from another strip brings its own buttons: they
    // answer to this strip from now on, and its close button is reused.
    CQXPTabManagerNavigateButton* pClose = NULL;
    for (CQXPTabManagerNavigateButton* b : pItem->m_arrNavigateButtons) {
        b->m_pManager = this;
        if (b->m_nID == CQXPTabManagerNavigateButton::idClose)
            pClose = b;
    }
    if (pClose) {
        pClose->m_nMode = m_nItemCloseMode;
        if (!m_nItemCloseMode)
            SetRectEmpty(&pClose->m_rc);
    } else if (m_nItemCloseMode) {
        pClose = new CQXPTabManagerNavigateButton(this, CQXPTabManagerNavigateButton::idClose, m_nItemCloseMode);
        pClose->m_pItem = pItem;
        pItem->m_arrNavigateButtons.push_back(pClose);
    }
    CQXPTabPainter* pPaint = GetPaintManager();
    static int s_counter = 0;
    // The color is always reassigned, even for an item moved in from another strip. Without a
    // paint manager, a static counter shared by all strips cycles through the 8 palette indices.
    pItem->m_clrItem = pPaint ? pPaint->NextItemColor() : QXP_TABCOLOR_FIRST + (s_counter++ % 8);
    OnItemsChanged();
    return pItem;
}

BOOL CQXPTabManager::DeleteItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= (int)m_arrItems.size())
        return FALSE;
    CQXPTabManagerItem* pItem = m_arrItems[nIndex];
    BOOL bSelected = pItem == m_pSelected;
    // Hot and pressed pointers to the item are dropped before it leaves the vector and is
    // released.
    ForgetItem(pItem);
    m_arrItems.erase(m_arrItems.begin() + nIndex);
    pItem->OnRemoved();
    pItem->InternalRelease();
    if (bSelected) {
        m_pSelected = NULL;
        if (!m_arrItems.empty())
            m_pSelected = m_arrItems[std::min<int>(nIndex, (int)m_arrItems.size() - 1)];
        // The tab taking the closed one's place is a new selection: it is
        // scrolled into view as any other, wherever the strip was scrolled.
        m_bRevealSelected = m_pSelected != NULL;
    }
    OnItemsChanged();
    return TRUE;
}

void CQXPTabManager::DeleteAllItems()
{
    std::vector<CQXPTabManagerItem*> items;
    // The swap empties m_arrItems before any OnRemoved callback runs, so callbacks see an empty
    // strip and no stale selection.
    items.swap(m_arrItems);
    m_pSelected = m_pHighlighted = m_pPressed = NULL;
    for (CQXPTabManagerItem* p : items)
        ForgetItem(p);
    for (CQXPTabManagerItem* p : items) {
        p->OnRemoved();
        p->InternalRelease();
    }
    OnItemsChanged();
}

CQXPTabManagerItem* CQXPTabManager::GetItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < (int)m_arrItems.size() ? m_arrItems[nIndex] : NULL;
}

void CQXPTabManager::SetCurSel(int nIndex)
{
    if (m_arrItems.empty()) {
        SetSelectedItem(NULL);
        return;
    }
    // Clamped into range: -5 picks item 0, and 10 with 3 items picks item 2.
    nIndex = std::max(0, std::min(nIndex, (int)m_arrItems.size() - 1));
    SetSelectedItem(m_arrItems[nIndex]);
}

int CQXPTabManager::GetCurSel() const
{
    return m_pSelected ? m_pSelected->m_nIndex : -1;
}

CQXPTabManagerItem* CQXPTabManager::FindNextFocusable(int nIndex, int nStep) const
{
    // The walk starts at nIndex itself and goes by nStep; a start out of range gives NULL, and
    // nStep 0 checks only nIndex.
    for (int i = nIndex; i >= 0 && i < (int)m_arrItems.size(); i += nStep) {
        CQXPTabManagerItem* p = m_arrItems[i];
        if (p->m_bVisible && p->m_bEnabled)
            return p;
        if (nStep == 0)
            break;
    }
    return NULL;
}

int CQXPTabManager::GetItemsLength() const
{
    // Rotated tabs each take one row height along the strip.
    const CQXPTabPainter* pPaint = GetPaintManager();
    if (pPaint && pPaint->GetLayout() == tabLayoutRotated)
        return GetItemCount() * pPaint->RowHeight(this);
    int n = 0;
    for (CQXPTabManagerItem* p : m_arrItems)
        n += p->m_nButtonLength;
    return n;
}

CQXPTabManagerNavigateButton* CQXPTabManager::FindNavigateButton(UINT nID) const
{
    for (CQXPTabManagerNavigateButton* b : m_arrNavigateButtons)
        if (b->m_nID == nID)
            return b;
    return NULL;
}

void CQXPTabManager::SetScrollOffset(int nOffset)
{
    // The offset never goes above 0: 0 shows the first item at the start, and scrolling forward
    // makes it more negative. No lower bound is applied here.
    nOffset = std::min(0, nOffset);
    if (nOffset != m_nScrollDelta) {
        m_nScrollDelta = nOffset;
        OnPropertyChanged();
    }
}

void CQXPTabManager::Scroll(BOOL bForward)
{
    // With the default step of 20, offset 0 becomes -20 going forward, and -10 going back becomes
    // +10, clamped to 0.
    SetScrollOffset(bForward ? m_nScrollDelta - m_nScrollStep : m_nScrollDelta + m_nScrollStep);
}

BOOL CQXPTabManager::DrawItemImage(HDC hDC, POINT pt, CQXPTabManagerItem* pItem, BOOL bDraw, SIZE szIcon,
                                   int nState) const
{
    HICON hIcon = (HICON)GetItemImage(pItem);
    if (!hIcon)
        return FALSE;
    // bDraw FALSE only probes whether the item has an icon.
    if (!bDraw)
        return TRUE;
    if (nState == qxImageDisabled)
        ::DrawStateA(hDC, NULL, NULL, (LPARAM)hIcon, 0, pt.x, pt.y, szIcon.cx, szIcon.cy, DST_ICON | DSS_DISABLED);
    else
        ::DrawIconEx(hDC, pt.x, pt.y, hIcon, szIcon.cx, szIcon.cy, 0, NULL, DI_NORMAL);
    return TRUE;
}

BOOL CQXPTabManager::IsNavigateButtonVisible(const CQXPTabManagerNavigateButton* pButton) const
{
    // Only close buttons can be hidden by state; every other button counts as visible.
    if (pButton->m_nID != CQXPTabManagerNavigateButton::idClose)
        return TRUE;
    if (CQXPTabManagerItem* pItem = pButton->m_pItem) {
        // An item's own close button: always, or on the selected or hot item.
        if (!pItem->m_bClosable || pButton->m_nMode == 0)
            return FALSE;
        // Mode 2 always shows the tab's close button; mode 1 shows it on the selected or hot tab.
        return pButton->m_nMode == 2 || pItem == m_pSelected || pItem == m_pHighlighted;
    }
    // The header close button follows the selected item's m_bClosable; its own mode is checked by
    // Reposition before this is asked.
    return m_pSelected && m_pSelected->m_bClosable;
}

void CQXPTabManager::ForgetItem(CQXPTabManagerItem* pItem)
{
    // m_pSelected is left to the caller, which picks a replacement itself.
    if (m_pHighlighted == pItem)
        m_pHighlighted = NULL;
    // A loop tracking this item must not use it any more.
    if (m_pPressed == pItem)
        m_pPressed = NULL;
    if (m_pHighlightedNavigateButton && m_pHighlightedNavigateButton->m_pItem == pItem)
        m_pHighlightedNavigateButton = NULL;
}

CQXPTabManagerItem* CQXPTabManager::HitTest(POINT pt) const
{
    if (!PtInRect(&m_rcControl, pt))
        return NULL;
    // The header rectangle limits hits only once layout has set it.
    if (!IsRectEmpty(&m_rcHeaderRect) && !PtInRect(&m_rcHeaderRect, pt))
        return NULL;
    // The first visible, enabled item containing the point wins, in strip order.
    for (CQXPTabManagerItem* p : m_arrItems)
        if (p->m_bVisible && p->m_bEnabled && PtInRect(&p->m_rcItem, pt))
            return p;
    return NULL;
}

CQXPTabManagerNavigateButton* CQXPTabManager::HitTestNavigateButton(POINT pt, BOOL bHeaderOnly,
                                                                    int* pnIndex) const
{
    for (size_t i = 0; i < m_arrNavigateButtons.size(); ++i) {
        CQXPTabManagerNavigateButton* b = m_arrNavigateButtons[i];
        // Header buttons come first, and a disabled one under the point returns NULL at once, so
        // any tab button beneath it is not considered; pnIndex is filled only for header buttons.
        if (PtInRect(&b->m_rc, pt)) {
            if (pnIndex)
                *pnIndex = (int)i;
            return b->m_bEnabled ? b : NULL;
        }
    }
    // Then the buttons of the item under the point.
    if (!bHeaderOnly)
        if (CQXPTabManagerItem* pItem = HitTest(pt))
            for (CQXPTabManagerNavigateButton* b : pItem->m_arrNavigateButtons)
                if (b->m_bEnabled && PtInRect(&b->m_rc, pt))
                    return b;
    return NULL;
}

CString CQXPTabManager::GetNavigateButtonTooltip(const CQXPTabManagerNavigateButton* pButton) const
{
    return pButton ? pButton->m_strToolTip : CString();
}

void CQXPTabManager::GetItemMetrics(SIZE* pszButton, SIZE* pszMin, SIZE* pszMax) const
{
    CQXPTabPainter* pPaint = GetPaintManager();
    if (!pPaint)
        return;
    // Only widths are reported; cy is always 0, and the outputs are left untouched when there is
    // no paint manager.
    if (pszButton)
        *pszButton = SIZE{pPaint->m_nFixedTabWidth, 0};
    if (pszMin)
        *pszMin = SIZE{pPaint->m_nMinTabWidth, 0};
    if (pszMax)
        *pszMax = SIZE{pPaint->m_nMaxTabWidth, 0};
}

BOOL CQXPTabManager::IsDrawStaticFrame() const
{
    CQXPTabPainter* pPaint = GetPaintManager();
    return pPaint && pPaint->m_bStaticFrame;
}

INT_PTR CQXPTabManager::OnToolHitTest(POINT pt, CString* pText, RECT* pRect, CString* pTitle) const
{
    if (IsMouseLocked())
        return -1;
    // When header buttons overlap, the last one containing the point is used; tab buttons get no
    // tooltip here.
    int nButton = -1;
    for (size_t i = 0; i < m_arrNavigateButtons.size(); ++i)
        if (PtInRect(&m_arrNavigateButtons[i]->m_rc, pt))
            nButton = (int)i;
    // Returns the header button's index and sets the tip rectangle to the button; an empty tip
    // gives -1.
    if (nButton >= 0) {
        const CQXPTabManagerNavigateButton* b = m_arrNavigateButtons[nButton];
        CString strTip = GetNavigateButtonTooltip(b);
        if (strTip.IsEmpty())
            return -1;
        *pText = strTip;
        *pRect = b->m_rc;
        return nButton;
    }
    CQXPTabManagerItem* pItem = HitTest(pt);
    CQXPTabPainter* pPaint = GetPaintManager();
    int nMode = pPaint ? pPaint->m_nToolTipMode : 2;
    // Tooltip mode 0 shows none, mode 2 only for truncated tabs, any other mode always. A tab 80
    // wide with 120 of content shows a tip in mode 2. The default without a painter is 2.
    if (!pItem || nMode == 0 || (nMode == 2 && pItem->m_nButtonLength >= pItem->m_nContentLength))
        return -1;
    CString strTip = GetItemTooltip(pItem);
    if (strTip.IsEmpty())
        return -1;
    *pText = strTip;
    *pRect = pItem->m_rcItem;
    if (pTitle)
        *pTitle = pItem->GetCaption();
    return pItem->m_nIndex;
}

BOOL CQXPTabManager::OnKeyDown(HWND hWnd, UINT nKey)
{
    if (m_arrItems.empty())
        return FALSE;
    // In right-to-left windows the strip is mirrored, so Left and Right swap meaning.
    if (hWnd && (::GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) {
        if (nKey == VK_LEFT)
            nKey = VK_RIGHT;
        else if (nKey == VK_RIGHT)
            nKey = VK_LEFT;
    }
    BOOL bHoriz = GetPosition() == 0 || GetPosition() == 2;
    int nSel = GetCurSel();
    // The navigation keys return TRUE even when the selection does not change.
    switch (nKey) {
    case VK_HOME:
        // Home and End pick the first or last visible, enabled item.
        SetCurSelByKey(FindNextFocusable(0, 1));
        return TRUE;
    case VK_END:
        SetCurSelByKey(FindNextFocusable((int)m_arrItems.size() - 1, -1));
        return TRUE;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        BOOL bAlong = (nKey == VK_LEFT || nKey == VK_RIGHT) ? bHoriz : !bHoriz;
        // An arrow key across the strip, or any arrow key with nothing selected, is consumed
        // without moving.
        if (!bAlong || nSel < 0)
            return TRUE;
        BOOL bNext = nKey == VK_RIGHT || nKey == VK_DOWN;
        // Moves to the nearest focusable item past the current one. With items 0..3, item 2
        // disabled and 1 selected, Right searches from 2 and lands on 3.
        SetCurSelByKey(bNext ? FindNextFocusable(nSel + 1, 1) : FindNextFocusable(nSel - 1, -1));
        return TRUE;
    }
    }
    return FALSE;
}

void CQXPTabManager::SetActive(BOOL bActive)
{
    if (m_bActive != bActive) {
        m_bActive = bActive;
        OnPropertyChanged();
    }
}

void CQXPTabManager::EnsureVisible(CQXPTabManagerItem* pItem)
{
    if (CQXPTabPainter* p = GetPaintManager())
        p->EnsureVisible(this, pItem);
}

void CQXPTabManager::Reposition(HDC hDC, const RECT& rc)
{
    // Both rectangles start as the full area; the painter lays out the strip and then shrinks the
    // client rectangle. Without a painter they stay equal.
    m_rcControl = rc;
    m_rcClient = rc;
    if (CQXPTabPainter* p = GetPaintManager()) {
        p->RepositionTabControl(this, hDC, rc);
        p->AdjustClientRect(this, m_rcClient);
    }
}

BOOL CQXPTabManager::IsLiveItem(const CQXPTabManagerItem* pItem) const
{
    // An item moved to another strip fails the first test, and one that left this strip fails the
    // second; the modal loops call this after every dispatched message.
    return pItem && pItem->m_pTabManager == this &&
           std::find(m_arrItems.begin(), m_arrItems.end(), pItem) != m_arrItems.end();
}

void CQXPTabManager::TrackMouse(HWND hWnd, POINT pt)
{
    HWND hTop = hWnd ? ::GetAncestor(hWnd, GA_ROOT) : NULL;
    CQXPTabPainter* pPaint = GetPaintManager();
    // Nothing stays hot while a window other than this one's top-level popup is in front, or while
    // the mouse is locked.
    if (!hTop || ::GetLastActivePopup(hTop) != ::GetForegroundWindow() || IsMouseLocked()) {
        // Nothing is hot while another window is in front or a menu is open.
        if (m_pHighlighted) {
            RECT rc = m_pHighlighted->m_rcItem;
            m_pHighlighted = NULL;
            RedrawControl(&rc, FALSE);
        }
        if (m_pHighlightedNavigateButton) {
            m_pHighlightedNavigateButton = NULL;
            RedrawControl(NULL, FALSE);
        }
        return;
    }
    // Items get hot state only when the painter asks for hot tracking; buttons are tracked in
    // every case.
    if (pPaint && pPaint->m_bHotTracking) {
        CQXPTabManagerItem* pHot = HitTest(pt);
        if (pHot != m_pHighlighted) {
            // The old item is redrawn once it is no longer hot: a host may
            // paint at once (a command bar painting into its copy).
            CQXPTabManagerItem* pOld = m_pHighlighted;
            m_pHighlighted = pHot;
            if (pOld)
                RedrawControl(&pOld->m_rcItem, FALSE);
            if (pHot)
                RedrawControl(&pHot->m_rcItem, FALSE);
            // Requests WM_MOUSELEAVE, so hot state can be cleared when the pointer leaves the
            // window.
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hWnd, 0};
            ::TrackMouseEvent(&tme);
        }
    }
    CQXPTabManagerNavigateButton* pButton = HitTestNavigateButton(pt, FALSE);
    if (pButton != m_pHighlightedNavigateButton) {
        m_pHighlightedNavigateButton = pButton;
        RedrawControl(NULL, FALSE);
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hWnd, 0};
        ::TrackMouseEvent(&tme);
    }
}

BOOL CQXPTabManager::PerformClick(HWND hWnd, POINT pt, BOOL bNoItemClick)
{
    // Buttons come first, header then the tab's own, and they consume the press.
    if (CQXPTabManagerNavigateButton* pButton = HitTestNavigateButton(pt, FALSE)) {
        TrackNavigateButton(hWnd, pButton, pt);
        return TRUE;
    }
    // bNoItemClick lets a caller use the buttons only and deal with tab presses itself.
    if (bNoItemClick)
        return FALSE;
    CQXPTabManagerItem* pItem = HitTest(pt);
    // A press on a non-selectable tab is consumed without effect; a press on empty space returns
    // FALSE.
    if (!pItem || !IsItemSelectable(pItem))
        return pItem != NULL;
    CQXPTabPainter* pPaint = GetPaintManager();
    // Reordering drags with a select on release, m_bSelectOnButtonDown selects on the press, and
    // otherwise the selection waits for a release over the same tab.
    if (IsAllowReorder())
        TrackReorder(hWnd, pt, pItem);
    else if (pPaint && pPaint->m_bSelectOnButtonDown)
        OnItemClick(pItem);
    else if (TrackClick(hWnd, pItem, pt))
        OnItemClick(pItem);
    return TRUE;
}

namespace {

// Point of a mouse message in the tracking window's client coordinates.
POINT MessagePoint(HWND hWnd, const MSG& msg)
{
    POINT pt = msg.pt;
    // lParam carries client coordinates only for messages sent to hWnd; other messages use the
    // screen point converted. The short casts keep negative values when the captured pointer is
    // left of or above the window: a low word of 0xFFF6 gives -10.
    if (msg.hwnd == hWnd) {
        pt.x = (short)LOWORD(msg.lParam);
        pt.y = (short)HIWORD(msg.lParam);
    } else {
        ::ScreenToClient(hWnd, &pt);
    }
    return pt;
}

} // namespace

BOOL CQXPTabManager::TrackClick(HWND hWnd, CQXPTabManagerItem* pItem, POINT pt)
{
    CQXPTabPainter* pPaint = GetPaintManager();
    // The item is held for the whole loop; the host may remove it from the
    // strip meanwhile, which ends the loop without a click.
    pItem->InternalAddRef();
    // m_pPressed gives the pressed look until the loop ends or ForgetItem clears it.
    m_pPressed = pItem;
    if (pPaint && pPaint->m_bHotTracking)
        m_pHighlighted = pItem;
    OnPropertyChanged();
    ::SetCapture(hWnd);
    BOOL bInside = TRUE, bResult = FALSE;
    for (;;) {
        MSG msg;
        // GetMessage returns 0 on WM_QUIT; the quit is posted again so the outer message loop also
        // ends.
        if (!::GetMessage(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        // Losing capture to another window ends the press, and that window's message is still
        // delivered.
        if (::GetCapture() != hWnd) {
            ::DispatchMessage(&msg);
            break;
        }
        // Moving in and out of the tab toggles its pressed and hot look without ending the loop.
        if (msg.message == WM_MOUSEMOVE) {
            pt = MessagePoint(hWnd, msg);
            BOOL b = IsLiveItem(pItem) && PtInRect(&pItem->m_rcItem, pt);
            if (b != bInside) {
                bInside = b;
                if (pPaint && pPaint->m_bHotTracking)
                    m_pHighlighted = b ? pItem : NULL;
                RedrawControl(&pItem->m_rcItem, FALSE);
            }
        } else if (msg.message == WM_LBUTTONUP) {
            pt = MessagePoint(hWnd, msg);
            // A click counts only when released over the same tab while it is still in the strip.
            bResult = IsLiveItem(pItem) && PtInRect(&pItem->m_rcItem, pt);
            break;
        } else if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_CANCELMODE ||
                   msg.message == WM_RBUTTONDOWN) {
            // Escape, WM_CANCELMODE and a right press cancel without a click.
            break;
        } else if (msg.message == WM_KEYDOWN) {
            // other keys are swallowed while the button is held
        } else {
            ::DispatchMessage(&msg);
        }
        // Dispatched messages can run host code that removes the item.
        if (!IsLiveItem(pItem))
            break;
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    // ForgetItem may already have cleared m_pPressed if the item left the strip.
    if (m_pPressed == pItem)
        m_pPressed = NULL;
    BOOL bLive = IsLiveItem(pItem);
    pItem->InternalRelease();
    // The hot item is what lies under the last point now, not what the
    // press held.
    TrackMouse(hWnd, pt);
    RedrawControl(NULL, FALSE);
    return bResult && bLive;
}

void CQXPTabManager::TrackReorder(HWND hWnd, POINT pt, CQXPTabManagerItem* pItem)
{
    CQXPTabPainter* pPaint = GetPaintManager();
    // The previous selection is also held, so it can be restored after the drag even if the host
    // releases it meanwhile.
    CQXPTabManagerItem* pSelected = m_pSelected;
    pItem->InternalAddRef();
    if (pSelected)
        pSelected->InternalAddRef();
    // The dragged tab is shown selected at once; the real click comes only after release.
    SetSelectedItem(pItem);
    if (pPaint && pPaint->m_bHotTracking)
        m_pHighlighted = pItem;
    RedrawControl(NULL, FALSE);
    // The tab rectangles are taken once at the press and never updated, so the slots keep their
    // starting positions while items move between them.
    std::vector<RECT> rects;
    for (CQXPTabManagerItem* p : m_arrItems)
        rects.push_back(p->m_rcItem);
    ::SetCapture(hWnd);
    for (;;) {
        MSG msg;
        if (!::GetMessage(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (::GetCapture() != hWnd) {
            ::DispatchMessage(&msg);
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            pt = MessagePoint(hWnd, msg);
            int nFrom = IsLiveItem(pItem) ? pItem->m_nIndex : -1;
            for (size_t i = 0; nFrom >= 0 && i < rects.size() && i < m_arrItems.size(); ++i) {
                if ((int)i == nFrom || !PtInRect(&rects[i], pt))
                    continue;
                // Entering another slot swaps the two items rather than shifting the ones between.
                // Dragging item 0 into rects[2] swaps items 0 and 2, and the dragged item's next
                // move starts from index 2.
                std::swap(m_arrItems[i], m_arrItems[nFrom]);
                OnItemsChanged();
                break;
            }
        } else if (msg.message == WM_LBUTTONUP || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) ||
                   msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN) {
            // Escape and WM_CANCELMODE end the drag, but swaps already made stay in place.
            if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN)
                pt = MessagePoint(hWnd, msg);
            break;
        } else {
            ::DispatchMessage(&msg);
        }
        if (!IsLiveItem(pItem))
            break;
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    TrackMouse(hWnd, pt);
    // Restore the selection of the start, then click the dragged item: only
    // items still in the strip are touched.
    if (IsLiveItem(pSelected))
        SetSelectedItem(pSelected);
    if (IsLiveItem(pItem))
        OnItemClick(pItem);
    if (pSelected)
        pSelected->InternalRelease();
    pItem->InternalRelease();
    RedrawControl(NULL, FALSE);
}

BOOL CQXPTabManager::TrackNavigateButton(HWND hWnd, CQXPTabManagerNavigateButton* pButton, POINT pt)
{
    // A press is refused while any window holds the capture, or when the button is disabled.
    if (::GetCapture() != NULL || !pButton->m_bEnabled)
        return FALSE;
    // A tab's own close button lives as long as its tab: the tab is kept
    // while the button is held, and a tab that leaves the strip meanwhile
    // (its document closed) ends the press without acting.
    CQXPTabManagerItem* pItem = pButton->m_pItem;
    if (pItem)
        pItem->InternalAddRef();
    ::SetCapture(hWnd);
    pButton->m_bPressed = TRUE;
    RedrawControl(&pButton->m_rc, FALSE);
    DWORD dwLast = ::GetTickCount();
    BOOL bInside = TRUE, bExecute = FALSE;
    for (;;) {
        if (pItem && !IsLiveItem(pItem))
            break;
        // Scrolling repeats while the button is held, wherever the mouse is.
        if (pButton->m_bEnabled && ::GetTickCount() - dwLast > 20) {
            dwLast = ::GetTickCount();
            pButton->OnExecute(TRUE);
        }
        MSG msg;
        // PeekMessage polls so ticks keep firing with no input; Sleep(5) keeps the wait from
        // spinning at full speed.
        if (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            // Another window took the mouse while nothing arrived: the
            // press is over.
            if (::GetCapture() != hWnd)
                break;
            ::Sleep(5);
            continue;
        }
        if (!::GetMessage(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (::GetCapture() != hWnd) {
            ::DispatchMessage(&msg);
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            pt = MessagePoint(hWnd, msg);
            // Sliding off the button clears its pressed look, and sliding back restores it.
            BOOL b = PtInRect(&pButton->m_rc, pt);
            if (b != bInside) {
                bInside = b;
                pButton->m_bPressed = b;
                RedrawControl(&pButton->m_rc, FALSE);
            }
        } else if (msg.message == WM_LBUTTONUP) {
            pt = MessagePoint(hWnd, msg);
            // Only a release over the button acts.
            bExecute = PtInRect(&pButton->m_rc, pt);
            break;
        } else if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_CANCELMODE ||
                   msg.message == WM_RBUTTONDOWN) {
            break;
        } else if (msg.message != WM_KEYDOWN) {
            ::DispatchMessage(&msg);
        }
    }
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    pButton->m_bPressed = FALSE;
    // A tab removed during the press cancels the action, such as its close button.
    if (pItem && !IsLiveItem(pItem))
        bExecute = FALSE;
    // The hot button (or tab) is the one under the last point now.
    TrackMouse(hWnd, pt);
    RedrawControl(NULL, FALSE);
    if (bExecute)
        pButton->OnExecute(FALSE);
    if (pItem)
        pItem->InternalRelease();
    return bExecute;
}
