// ribbonlayout.cpp - the ribbon's window-free arithmetic (qx/ribbonlayout.h).
#include <qx/listcontrols.h>
#include <qx/ribbonlayout.h>

#include <algorithm>

namespace qxribbon {

// An override above zero wins; otherwise three control rows, the group caption and 10 pixels.
// Control height 22 and caption 17 give 93.
int AFXAPI CalcGroupsHeight(int nOverride, int nControlHeight, int nGroupCaptionHeight)
{
    return nOverride > 0 ? nOverride : 3 * nControlHeight + nGroupCaptionHeight + 10;
}

// ---------------------------------------------------------------------------
// Group layout

int AFXAPI RibbonGroupLayout::BandRows(const RibbonBandMetrics& m)
{
    // The number of button rows that fit below the group caption. With groups height 93, caption
    // 17 and button height 22, this gives (93−17−2)/22 = 3. A zero button height gives 0 rows.
    return m.nButtonHeight > 0 ? (m.nGroupsHeight - m.nCaptionHeight - 2) / m.nButtonHeight : 0;
}

// Resets the group for a new layout pass. It keeps the previous collapsed flag in
// bCollapsedAtStart, measures every item at its starting style, marks run starts, and clears
// bCollapsed and the grouping row count.
void RibbonGroupLayout::Begin(const RibbonMeasureFn& measure)
{
    bCollapsedAtStart = bCollapsed;
    // With no items, bCollapsed and nGroupingRows keep the values they had.
    if (items.empty())
        return;
    for (RibbonGroupLayoutItem& it : items) {
        it.nRibbonStyle = kRibbonStyleNone;
        // Items with a style of their own, galleries, and every item of a grouping layout keep
        // nRibbonStyle at none; the rest start large or small according to their image.
        if (!bControlsGrouping && it.Style() == kRibbonStyleNone && !it.bGallery)
            it.nRibbonStyle = it.bLargeImage ? kRibbonStyleLarge : kRibbonStyleSmall;
        it.nStyle = it.Style();
        CSize sz = measure(it, it.nStyle);
        it.cx = sz.cx;
        it.cy = sz.cy;
        // A run starts at a group begin or a wrap flag; the grouping layout can break rows only at
        // run starts.
        it.bNewRun = it.bBeginGroup || it.bWrapFlag;
        it.bHidden = it.bNewRow = FALSE;
        it.nRunWidth = 0;
    }
    bCollapsed = FALSE;
    nGroupingRows = 2;
}

namespace {

// The grouping layout's rows (a row break is a run start that would pass
// the limit; with bMany every such run start breaks, else only the first).
int BreakRows(std::vector<RibbonGroupLayoutItem>& items, int nLimit, BOOL bMany)
{
    // r is the running row width and k the count of breaks. A breaking item adds nothing to r, so
    // a later run start is tested against the same total.
    int r = 0, k = 0;
    for (size_t i = 0; i < items.size(); i++) {
        RibbonGroupLayoutItem& it = items[i];
        it.bNewRow = FALSE;
        // With limit 0 and bMany, every run start after the first breaks, because widths are not
        // negative; FitThreeRows relies on this to count runs.
        if (it.bNewRun && i > 0 && (bMany || k == 0) && r + it.nRunWidth >= nLimit) {
            // The row width is not restarted: once a run start passes the
            // limit, every later run start that would pass it breaks too.
            it.bNewRow = TRUE;
            k++;
        } else {
            r += it.cx + (it.bBeginGroup && i > 0 ? 3 : 0);
        }
    }
    return k;
}

// Places items from left to right with a 3-pixel gap before each group begin. A row break resets x
// and moves down by b, the tallest item placed so far. It returns the widest right edge plus 4:
// items 30 and 40 wide in one row give 74. BreakRows must set bNewRow first.
int PlaceRows(std::vector<RibbonGroupLayoutItem>& items)
{
    int y = 0, a = 0, b = 0, result = 4;
    for (size_t i = 0; i < items.size(); i++) {
        RibbonGroupLayoutItem& it = items[i];
        if (it.bNewRow) {
            y += b;
            a = 0;
        } else if (it.bBeginGroup && i > 0) {
            a += 3;
        }
        it.rc = CRect(a + 2, y, a + it.cx + 2, y + it.cy);
        result = std::max(result - 4, a + it.cx) + 4;
        a += it.cx;
        b = std::max(b, it.cy);
    }
    return result;
}

// The smallest width limit that breaks the runs into three rows.
BOOL FitThreeRows(std::vector<RibbonGroupLayoutItem>& items)
{
    int hi = PlaceRows(items);
    int n = BreakRows(items, 0, TRUE);
    if (n < 2)
        return FALSE;
    if (n == 2)
        return TRUE;
    int lo = 0;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (BreakRows(items, mid, TRUE) <= 2) {
            hi = mid;
        } else if (lo == mid) {
            break;
        } else {
            lo = mid;
        }
    }
    BreakRows(items, hi, TRUE);
    return TRUE;
}

} // namespace

// A collapsed group is only its popup button, without the group popup's extra. Otherwise items
// whose style changed are measured again, and the controls are laid out as columns, or as rows
// when grouping is on.
int RibbonGroupLayout::CalcWidth(const RibbonBandMetrics& m, const RibbonMeasureFn& measure)
{
    if (bCollapsed) {
        nContentWidth = nPopupButtonWidth - kGroupPopupExtra;
        return nContentWidth;
    }
    for (RibbonGroupLayoutItem& it : items) {
        if (it.Style() != it.nStyle) {
            it.nStyle = it.Style();
            CSize sz = measure(it, it.nStyle);
            it.cx = sz.cx;
            it.cy = sz.cy;
        }
    }
    // H is the height left for controls below the group caption.
    const int H = m.nGroupsHeight - m.nCaptionHeight - 9;
    if (!bControlsGrouping) {
        int x = 2, w = 0, t = 0, right = 0;
        for (size_t i = 0; i < items.size(); i++) {
            RibbonGroupLayoutItem& it = items[i];
            if (i > 0 && it.bBeginGroup)
                x += 6;
            // A new column starts at the first item, a run start, a large item, or an item that
            // would not fit below the previous one; x first moves past the widest item of the
            // column just closed. With H 64, three items 22 high stack at 0, 22 and 44, and a
            // fourth would start a column.
            if (i == 0 || it.bNewRun || it.nStyle == kRibbonStyleLarge || t + it.cy > H) {
                x += w;
                it.rc = CRect(x, 0, x + it.cx, it.cy);
                w = it.cx;
            } else {
                it.rc = CRect(x, t, x + it.cx, t + it.cy);
                w = std::max(w, it.cx);
            }
            right = std::max(right, (int)it.rc.right);
            t = it.rc.bottom;
        }
        nContentWidth = right + 2;
        return std::max(nCaptionWidth, nContentWidth);
    }

    // Grouping layout: runs of controls in one to three rows.
    const int R = m.nRowHeight;
    int s = 0;
    // Each item gets the width from itself to the end of its run, summed right to left: a run of
    // 20, 30 and 25 gets 75, 55 and 25.
    for (size_t i = items.size(); i-- > 0;) {
        s += items[i].cx;
        items[i].nRunWidth = s;
        if (items[i].bNewRun)
            s = 0;
    }
    // With limit 32000 and only the first run start allowed to break, a row breaks only for a run
    // of that width, so e is in practice the one-row width.
    BreakRows(items, 32000, FALSE);
    const int e = PlaceRows(items);
    int f;
    // One row when two rows of height R do not fit. Three rows when they fit, Reduce has asked for
    // three, and the runs allow it. Otherwise the runs break once at half the one-row width: e =
    // 200 gives a limit of 100, and f is 1 when no run start passes it.
    if (H < 2 * R) {
        BreakRows(items, 32000, FALSE);
        f = 1;
    } else if (H >= 3 * R && nGroupingRows == 3 && FitThreeRows(items)) {
        f = 3;
    } else {
        f = BreakRows(items, e / 2, FALSE) + 1;
    }
    nContentWidth = PlaceRows(items);
    // F is the vertical space left over. The first row moves down by (F+1)/(f+1), and each row
    // break adds an equal share of what remains. With H 66, R 22 and two rows: F is 22, the first
    // offset is 7, and the second is 7 + 15/2 = 14.
    const int F = H - R * f;
    int d = (F + 1) / (f + 1), h = f;
    for (size_t i = 0; i < items.size(); i++) {
        if (i > 0 && items[i].bNewRow && h > 0) {
            d += (F - d) / h;
            h--;
        }
        items[i].rc.OffsetRect(0, d);
    }
    return std::max(nCaptionWidth, nContentWidth);
}

// Makes one reduction step per call and returns TRUE only when something changed. When the content
// is narrower than the caption, only level 2 acts: it shrinks the caption width by the excess,
// never below the content width, and only for content wider than 16.
BOOL RibbonGroupLayout::Reduce(int nLevel, int nExcess, const RibbonBandMetrics& m)
{
    if (nContentWidth < nCaptionWidth) {
        if (nLevel != 2 || nContentWidth <= 16)
            return FALSE;
        nCaptionWidth = std::max(nContentWidth, nCaptionWidth - nExcess);
        return TRUE;
    }
    const int count = (int)items.size();
    // n is the band's row count, the size of the windows scanned below.
    const int n = BandRows(m);
    // n consecutive items ending at j (scanned from the last item down to
    // the first that has n − 1 items before it) that pass the test.
    auto scan = [&](const std::function<BOOL(int first, int last)>& ok) -> int {
        if (n < 1)
            return -1;
        for (int j = count - 1; j >= n - 1; j--) {
            const int first = j - n + 1;
            BOOL bRuns = FALSE, bGallery = FALSE;
            for (int i = first; i <= j; i++) {
                bGallery |= items[(size_t)i].bGallery;
                bRuns |= i > first && items[(size_t)i].bNewRun;
            }
            if (!bGallery && !bRuns && ok(first, j))
                return first;
        }
        return -1;
    };
    auto setStyle = [&](int first, int style) {
        for (int i = first; i < first + n; i++)
            items[(size_t)i].nRibbonStyle = style;
    };
    switch (nLevel) {
    case 0:
    case 1: {
        // A grouping layout cannot change styles: level 1 raises it from two rows to three once,
        // and every other call fails.
        if (bControlsGrouping) {
            if (nLevel == 1 && nGroupingRows == 2) {
                nGroupingRows = 3;
                return TRUE;
            }
            return FALSE;
        }
        if (n <= 1)
            return FALSE;
        // Level 0 turns a window of n items that are all large into small ones; level 1 takes any
        // window with at least one large item.
        int first = scan([&](int a, int b) {
            int nLarge = 0;
            for (int i = a; i <= b; i++)
                nLarge += items[(size_t)i].nRibbonStyle == kRibbonStyleLarge;
            return nLevel == 0 ? nLarge == n : nLarge > 0;
        });
        if (first < 0)
            return FALSE;
        setStyle(first, kRibbonStyleSmall);
        return TRUE;
    }
    case 2: {
        if (bControlsGrouping || n <= 1)
            return FALSE;
        // Level 2 turns n small items stacked in one column (the same left edge) into icons; this
        // needs more items than n. Failing that, the last gallery not yet at large style is set to
        // large.
        int first = n < count ? scan([&](int a, int b) {
            for (int i = a; i <= b; i++) {
                const RibbonGroupLayoutItem& it = items[(size_t)i];
                if (it.nRibbonStyle != kRibbonStyleSmall || it.rc.left != items[(size_t)a].rc.left)
                    return FALSE;
            }
            return TRUE;
        })
                              : -1;
        if (first >= 0) {
            setStyle(first, kRibbonStyleIcon);
            return TRUE;
        }
        for (int i = count - 1; i >= 0; i--) {
            RibbonGroupLayoutItem& it = items[(size_t)i];
            if (it.bGallery && it.nRibbonStyle != kRibbonStyleLarge) {
                it.nRibbonStyle = kRibbonStyleLarge;
                return TRUE;
            }
        }
        return FALSE;
    }
    // Level 3 collapses a group of two or more items and hides all of them; a single-item group
    // never collapses.
    case 3:
        if (count > 1 && !bCollapsed) {
            bCollapsed = TRUE;
            for (RibbonGroupLayoutItem& it : items)
                it.bHidden = TRUE;
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// Widens only the last resizable gallery that has no style of its own, by whole gallery items:
// item width 40 and 130 spare add 120. If that gallery cannot grow, FALSE is returned without
// trying earlier ones.
BOOL RibbonGroupLayout::Expand(int nSpare)
{
    for (size_t i = items.size(); i-- > 0;) {
        RibbonGroupLayoutItem& it = items[i];
        if (!it.bGallery || it.Style() != kRibbonStyleNone || !it.bResizableGallery)
            continue;
        const int g = it.nGalleryItemWidth;
        if (g <= 0 || nSpare < g)
            return FALSE;
        it.cx += g * (nSpare / g);
        return TRUE;
    }
    return FALSE;
}

// Moves the items by the group's origin, so each CalcWidth must be followed by one Position. The
// left inset is 2, or the content is centred when centring is on and the group is exactly its
// caption width: caption 120 and content 80 give 22.
void RibbonGroupLayout::Position(int nWidth, int x, int y, const RibbonBandMetrics& m)
{
    const int E = m.nGroupsHeight - 7, K = m.nCaptionHeight;
    int h = 2;
    if (bControlsCentering && nContentWidth < nCaptionWidth && nCaptionWidth == nWidth)
        h = (nCaptionWidth - nContentWidth) / 2 + 2;
    for (RibbonGroupLayoutItem& it : items) {
        // Every item, hidden ones included, gets the group's client rectangle; only shown items
        // are moved.
        it.rcClient = CRect(x, y, x + nWidth, y + E - K);
        if (!it.bHidden)
            it.rc.OffsetRect(x + h, y + 2);
    }
    // Centres each column vertically. Items that share a left edge form a column, and the free
    // height is split into count+1 equal gaps. A band of 60 with two items 20 high gives gaps of
    // 6: the items move down by 6 and 12.
    if (bControlsCentering && !bControlsGrouping) {
        const int band = E - K - 3;
        for (size_t a = 0; a < items.size();) {
            size_t b = a;
            int heights = 0, count = 0;
            while (b < items.size() && items[b].rc.left == items[a].rc.left) {
                if (!items[b].bHidden) {
                    heights += items[b].rc.Height();
                    count++;
                }
                b++;
            }
            const int free = band - heights;
            if (free > 0 && count > 0) {
                const int g = free / (count + 1);
                int k = 0;
                for (size_t i = a; i < b; i++)
                    if (!items[i].bHidden)
                        items[i].rc.OffsetRect(0, ++k * g);
            }
            a = b;
        }
    }
    rc = CRect(x, y, x + nWidth + 5, y + E);
}

// Each reduction pass tries the levels in order 0 to 3, and at each level walks the groups from
// last to first. The first group that changes ends the pass, so cheaper steps run on every group
// before any costlier one. Passes repeat until the total fits or nothing changes; spare room then
// widens one group, the last that can grow.
RibbonGroupsResult AFXAPI LayoutGroupSteps(const std::vector<RibbonGroupSteps*>& groups, int nWidth,
                                           const CRect& rcMargins, int nOffset)
{
    RibbonGroupsResult res;
    if (groups.empty())
        return res;
    const size_t count = groups.size();
    std::vector<int> width(count, 0);
    for (size_t i = 0; i < count; i++)
        width[i] = groups[i]->IsLaidOut() ? groups[i]->CalcWidth() : 0;

    const int A = nWidth - rcMargins.left - rcMargins.right;
    auto total = [&]() {
        int T = 0;
        for (size_t i = 0; i < count; i++)
            T += width[i] + (width[i] > 0 && i + 1 < count ? kGroupGap : 0);
        return T;
    };
    int T = total();
    while (T > A) {
        BOOL bChanged = FALSE;
        for (int level = 0; level <= 3 && !bChanged; level++) {
            for (size_t i = count; i-- > 0;) {
                if (!groups[i]->IsLaidOut() || !groups[i]->Reduce(level, T - A))
                    continue;
                width[i] = groups[i]->CalcWidth();
                T = total();
                bChanged = TRUE;
                break;
            }
        }
        if (!bChanged)
            break;
    }
    if (T < A) {
        for (size_t i = count; i-- > 0;) {
            if (groups[i]->IsLaidOut() && groups[i]->Expand(A - T)) {
                width[i] = groups[i]->CalcWidth();
                break;
            }
        }
    }

    // Starting at minus one gap removes the gap after the last laid-out group; hidden groups add
    // nothing.
    int G = -kGroupGap;
    for (size_t i = 0; i < count; i++)
        if (groups[i]->IsLaidOut())
            G += width[i] + kGroupGap;
    res.nContentWidth = G;
    // The offset is kept between 0 and the overflow: content 900 in 700 with a request of 300
    // gives 200, shows the left scroll button and hides the right one.
    res.nOffset = A < G ? std::max(0, std::min(nOffset, G - A)) : 0;
    res.bScrollLeft = res.nOffset > 0;
    res.bScrollRight = G - res.nOffset - A > 0;

    int x = rcMargins.left - res.nOffset;
    for (size_t i = 0; i < count; i++) {
        if (!groups[i]->IsLaidOut())
            continue;
        groups[i]->Position(width[i], x, rcMargins.top);
        x += width[i] + kGroupGap;
    }
    return res;
}

namespace {

// A group's record laid out by the record's own steps.
class LayoutRecordSteps : public RibbonGroupSteps {
public:
    // Keeps references to the metrics and the measure function, so the record must not outlive
    // them; in LayoutGroups both outlive every record.
    LayoutRecordSteps(RibbonGroupLayout* pLayout, const RibbonBandMetrics& m, const RibbonMeasureFn& measure)
        : m_pLayout(pLayout), m_m(m), m_measure(measure)
    {
    }
    BOOL IsLaidOut() const override { return m_pLayout->bVisible; }
    int CalcWidth() override { return m_pLayout->CalcWidth(m_m, m_measure); }
    BOOL Reduce(int nLevel, int nExcess) override { return m_pLayout->Reduce(nLevel, nExcess, m_m); }
    BOOL Expand(int nSpare) override { return m_pLayout->Expand(nSpare); }
    void Position(int nWidth, int x, int y) override { m_pLayout->Position(nWidth, x, y, m_m); }

private:
    RibbonGroupLayout* m_pLayout;
    const RibbonBandMetrics& m_m;
    const RibbonMeasureFn& m_measure;
};

} // namespace

RibbonGroupsResult AFXAPI LayoutGroups(std::vector<RibbonGroupLayout*>& groups, int nWidth, const CRect& rcMargins,
                                       int nOffset, const RibbonBandMetrics& m, const RibbonMeasureFn& measure)
{
    // Pointers are taken only after every record is in place, so they stay valid for
    // LayoutGroupSteps.
    std::vector<LayoutRecordSteps> records;
    records.reserve(groups.size());
    std::vector<RibbonGroupSteps*> steps;
    for (RibbonGroupLayout* g : groups) {
        // Hidden groups get a record without Begin; IsLaidOut then reports them as not laid out.
        if (g->bVisible)
            g->Begin(measure);
        records.emplace_back(g, m, measure);
    }
    for (LayoutRecordSteps& r : records)
        steps.push_back(&r);
    return LayoutGroupSteps(steps, nWidth, rcMargins, nOffset);
}

// A collapsed group's popup button covers the whole group. The option button is a square in the
// bottom-right corner of the caption strip: right 200, bottom 90 and caption 17 give
// 182,73–197,87. nOptionHide is 2 when an option is wanted but the group is collapsed, and 1 when
// none is wanted.
RibbonGroupButtons AFXAPI PlaceGroupButtons(const CRect& rcGroup, BOOL bCollapsed, BOOL bShowOption,
                                            int nCaptionHeight)
{
    RibbonGroupButtons b;
    if (bCollapsed) {
        b.bPopupShown = TRUE;
        b.rcPopup = rcGroup;
    }
    if (bShowOption && !bCollapsed) {
        const int K = nCaptionHeight;
        b.rcOption = CRect(rcGroup.right - K - 1, rcGroup.bottom - K, rcGroup.right - 3, rcGroup.bottom - 3);
    } else {
        b.nOptionHide = bShowOption ? 2 : 1;
    }
    return b;
}

// ---------------------------------------------------------------------------
// Bar heights and the quick-access toolbar

int RibbonBarState::GetTabsHeight() const
{
    // A set tab height wins; otherwise the row height, or 2 pixels when the tabs are hidden.
    if (nTabsHeight > 0)
        return nTabsHeight;
    return bTabsVisible ? nTabRowHeight : 2;
}

int RibbonBarState::CalcGroupsHeight() const
{
    return qxribbon::CalcGroupsHeight(nGroupsOverride, nControlHeight, nGroupCaptionHeight);
}

int RibbonBarState::GetGroupsHeight() const
{
    // A stored height of zero or more wins over the computed one.
    if (nGroupsHeight >= 0)
        return nGroupsHeight;
    return IsGroupsShown() ? CalcGroupsHeight() : 0;
}

int RibbonBarState::GetQuickAccessHeight() const
{
    // The tallest of the button height and every QAT control, plus 4 pixels each.
    int h = (nCustomButtonHeight > 0 ? nCustomButtonHeight : nControlHeight) + 4;
    for (int cy : qatControlHeights)
        h = std::max(h, cy + 4);
    return h;
}

int RibbonBarState::GetCaptionHeight() const
{
    if (!IsCaptionVisible())
        return 0;
    // With a frame hook the hook's top border is added. A QAT above may raise the height to fit
    // the QAT or the tab row minus 2.
    const int b = bFrameHook ? nHookTopBorder : 0;
    int h = b + nThemeCaptionHeight;
    if (bQatVisible && !bQatBelow)
        h = std::max(h, b + std::max(GetQuickAccessHeight(), nTabRowHeight - 2));
    return h;
}

BOOL RibbonBarState::IsShownBySize(int nWidth, int nFrameHeight) const
{
    // Both the width and the frame height must reach the minimum size.
    return nFrameHeight >= nMinimumSize && nWidth >= nMinimumSize;
}

int RibbonBarState::CalcDockedHeight(int nWidth, int nFrameHeight) const
{
    if (!IsShownBySize(nWidth, nFrameHeight))
        return 0;
    // A QAT below adds its own height plus 1; otherwise hidden groups add 2 pixels.
    int h = GetCaptionHeight() + GetGroupsHeight() + GetTabsHeight();
    if (bQatBelow)
        h += GetQuickAccessHeight() + 1;
    else if (!IsGroupsShown())
        h += 2;
    return h;
}

// The width is 13/22 of the height: 22 gives 13, and 24 gives 14.
CSize AFXAPI QuickAccessButtonSize(int nControlHeight) { return CSize(nControlHeight * 13 / 22, nControlHeight); }

// Below the tabs the QAT stops 15 pixels from the right. Above, it stops 115 from the right under
// composition, else three caption heights from it: width 800 and caption 26 give 722.
int AFXAPI QuickAccessRightLimit(int cx, BOOL bBelow, BOOL bComposition, int nCaptionHeight)
{
    if (bBelow)
        return cx - 15;
    return bComposition ? cx - 115 : cx - 3 * nCaptionHeight;
}

// Places visible items left to right until one does not fit. That item and every later one
// overflow, because bOverflow stays set. When the QAT is hidden, or has neither caption nor tabs,
// every item overflows and neither end button shows.
void AFXAPI PlaceQuickAccess(std::vector<QuickAccessItem>& items, QuickAccessPlacement& p)
{
    int x = p.x;
    const BOOL bAboveOutside = !p.bBelow && !p.bInTabRow;
    auto centre = [&](CSize sz, int xLeft) {
        // Centred in the QAT's height, and 2 pixels lower when the QAT is above and outside the
        // tab row.
        int top = p.rcQat.top + (p.rcQat.Height() - sz.cy) / 2 + (bAboveOutside ? 2 : 0);
        return CRect(xLeft, top, xLeft + sz.cx, top + sz.cy);
    };
    BOOL bOverflow = FALSE;
    int nPlaced = 0;
    for (QuickAccessItem& it : items) {
        it.bOverflow = !p.bVisible || !p.bCaptionOrTabs || bOverflow;
        if (it.bOverflow || !it.bVisible)
            continue;
        if (x + it.size.cx > p.nRightLimit) {
            bOverflow = it.bOverflow = TRUE;
            continue;
        }
        it.rc = centre(it.size, x);
        x += it.size.cx;
        nPlaced++;
    }
    p.bMoreShown = bOverflow;
    p.bCustomizeShown = p.bVisible && p.bCaptionOrTabs && !bOverflow && p.szCustomize.cx > 0;
    // A 12-pixel gap after placed items when the QAT is above and outside the tab row.
    if (nPlaced > 0 && bAboveOutside)
        x += 12;
    // At most one of the two end buttons shows, since customize needs no overflow and more needs
    // it; only in the tab row does the button's width move x.
    if (p.bCustomizeShown) {
        p.rcCustomize = centre(p.szCustomize, x);
        if (p.bInTabRow)
            x += p.szCustomize.cx;
    }
    if (p.bMoreShown) {
        p.rcMore = centre(p.szMore, x);
        if (p.bInTabRow)
            x += p.szMore.cx;
    }
    p.xEnd = x;
    // Above the tabs the QAT rectangle ends where placement ended; below, it keeps its width.
    if (!p.bBelow)
        p.rcQat.right = x;
}

// Left-aligned items go left to right from xLeft, with 6 pixels before each group begin.
// Right-aligned items go right to left from xRight in reverse order, so they keep their order on
// screen. The span records where each side ends.
TabRowSpan AFXAPI PlaceTabRowControls(std::vector<TabRowItem>& items, const CRect& rcRow, int xLeft, int xRight)
{
    TabRowSpan span;
    auto centre = [&](CSize sz, int x) {
        const int top = rcRow.top + (rcRow.Height() - sz.cy) / 2;
        return CRect(x, top, x + sz.cx, top + sz.cy);
    };
    int x = xLeft;
    for (TabRowItem& it : items) {
        if (it.bRightAligned)
            continue;
        if (it.bBeginGroup)
            x += 6;
        it.rc = centre(it.size, x);
        x += it.size.cx;
        span.bLeftPlaced = TRUE;
    }
    span.xLeftEnd = x;
    x = xRight;
    for (size_t i = items.size(); i-- > 0;) {
        TabRowItem& it = items[i];
        if (!it.bRightAligned)
            continue;
        x -= it.size.cx;
        it.rc = centre(it.size, x);
    }
    span.xRightStart = x;
    return span;
}

// ---------------------------------------------------------------------------
// Contextual tab headers

LPCSTR AFXAPI ContextColorName(int nColor)
{
    static const LPCSTR kNames[] = {"", "BLUE", "YELLOW", "GREEN", "RED", "PURPLE", "CYAN", "ORANGE"};
    // Values outside 0..7 return an empty string.
    return nColor >= 0 && nColor < (int)(sizeof(kNames) / sizeof(kNames[0])) ? kNames[nColor] : "";
}

// Consecutive visible tabs with the same colour and caption share one header. An ordinary visible
// tab ends a run; hidden tabs neither join nor end one. Headers are then pushed clear of L from
// the left and clipped to R from the right. If any header would cross L after clipping, all of
// them are dropped.
CRibbonContextHeaders AFXAPI BuildContextHeaders(const std::vector<RibbonTabInfo>& tabs,
                                                 int nCaptionTop, int nCaptionBottom, int L, int R)
{
    CRibbonContextHeaders headers;
    CRibbonContextHeader* pRun = NULL; // the header of the previous visible tab
    for (size_t i = 0; i < tabs.size(); i++) {
        const RibbonTabInfo& t = tabs[i];
        if (!t.bVisible)
            continue;
        if (t.nContextColor == 0 || t.strContextCaption.IsEmpty()) {
            pRun = NULL;
            continue;
        }
        // The previous visible tab's header grows to this tab's right edge.
        if (pRun && pRun->nColor == t.nContextColor && pRun->strCaption == t.strContextCaption) {
            pRun->nLastTab = (int)i;
            pRun->rc.right = t.right;
            continue;
        }
        CRibbonContextHeader h;
        h.nFirstTab = h.nLastTab = (int)i;
        h.strCaption = t.strContextCaption;
        h.nColor = t.nContextColor;
        h.rc = CRect(t.left, nCaptionTop + 4, t.right, nCaptionBottom);
        headers.push_back(h);
        // pRun is taken again after every push_back, so no later use follows a reallocation.
        pRun = &headers.back();
    }

    int x = L;
    for (CRibbonContextHeader& h : headers) {
        // Headers that start left of L are moved to start at x, with at least the minimum width,
        // until one already starts at or past x. With L 200 and headers at 150–230 and 240–300,
        // they become 200–280 and 280–340.
        if (h.rc.left >= x)
            break;
        const int w = std::max((int)h.rc.Width(), (int)kHeaderMinWidth);
        h.rc.left = x;
        h.rc.right = x + w;
        x = h.rc.right;
    }
    int limit = R;
    // From the last header back, each is clipped to the left edge of the next one, or to R. One
    // narrower than the minimum keeps the minimum by moving its left edge.
    for (size_t i = headers.size(); i-- > 0;) {
        CRect& rc = headers[i].rc;
        if (rc.right > limit) {
            rc.right = limit;
            if (rc.Width() < kHeaderMinWidth)
                rc.left = rc.right - kHeaderMinWidth;
        }
        limit = rc.left;
        if (limit < L) {
            headers.clear();
            break;
        }
    }
    return headers;
}

// Moves the title away from the span of all headers when the two meet. If the headers lie left of
// the title's centre, the title starts at their right and keeps width w, capped at R. Otherwise it
// ends at their left and starts w before it, or at L when there is not room for w.
CRect AFXAPI KeepTitleClearOfHeaders(const CRibbonContextHeaders& headers, const CRect& rcTitle,
                                     int w, int L, int R)
{
    if (headers.empty())
        return rcTitle;
    // The span's top sits 2 pixels below the headers' top.
    CRect rcSpan(headers.front().rc.left, headers.front().rc.top + 2, headers.back().rc.right,
                 headers.front().rc.bottom);
    CRect rcMeet;
    if (!rcMeet.IntersectRect(&rcSpan, &rcTitle))
        return rcTitle;
    CRect rc = rcTitle;
    if (rcSpan.CenterPoint().x < rcTitle.CenterPoint().x) {
        rc.left = rcSpan.right;
        rc.right = std::min((int)rc.left + w, R);
    } else {
        rc.right = rcSpan.left;
        rc.left = rcSpan.left - L < w ? L : rcSpan.left - w;
    }
    return rc;
}

// ---------------------------------------------------------------------------
// Keyboard tips

CString AFXAPI QuickAccessTipText(int nIndex)
{
    // The first nine QAT commands get "1" to "9" and the next nine "01" to "09". From the
    // nineteenth on the text is empty, which stops CreateKeyboardTips.
    CString s;
    if (nIndex >= 0 && nIndex < 9)
        s.Format("%i", nIndex + 1);
    else if (nIndex >= 9 && nIndex < 18)
        s.Format("0%i", nIndex - 8);
    return s;
}

KeyTipAnchor AFXAPI QuickAccessTipAnchor(const CRect& rc)
{
    // Centred horizontally, 11 pixels above the control's bottom.
    return {CPoint(rc.CenterPoint().x, rc.bottom - 11), kTipCenterX};
}

KeyTipAnchor AFXAPI TabTipAnchor(const CRect& rc) { return {CPoint(rc.CenterPoint().x, rc.bottom - 9), kTipCenterX}; }

KeyTipAnchor AFXAPI SystemButtonTipAnchor(const CRect& rc) { return {rc.CenterPoint(), kTipCenter}; }

// A control inside the group's caption strip gets its tip on the band's bottom line. Otherwise a
// large control taller than half the client area is centred at the bottom, and a gallery is
// anchored at its right edge. Other controls sit 11 pixels in from their left, on the top, middle
// or bottom line by their centre's third: with client 0–66, centres 10, 30 and 55 give y 2, 32 and
// 66.
KeyTipAnchor AFXAPI GroupControlTipAnchor(const CRect& rcGroup, int K, int nGroupsBottom, const CRect& rcControl,
                                          int nType, int nStyle)
{
    KeyTipAnchor a;
    const int cxCentre = (rcControl.left + rcControl.right) / 2;
    if (rcControl.top >= rcGroup.bottom - K + 2 && rcControl.bottom <= rcGroup.bottom) {
        a.pt = CPoint(cxCentre, nGroupsBottom - kGroupCaptionBandTip);
        a.nAlign = kTipCenterX;
        return a;
    }
    const int clientTop = rcGroup.top, clientBottom = rcGroup.bottom - K;
    const int clientHeight = clientBottom - clientTop;
    a.pt.y = clientBottom;
    if (nStyle == kRibbonStyleLarge && rcControl.Height() > clientHeight / 2 + 1) {
        a.pt.x = cxCentre;
        a.nAlign = kTipCenter;
    } else if (nType == qxpControlGallery) {
        a.pt.x = rcControl.right;
        a.nAlign = kTipCenter;
    } else {
        a.pt.x = rcControl.left + 11;
        a.nAlign = kTipCenterY;
        const int cy = (rcControl.top + rcControl.bottom) / 2;
        if (cy < clientTop + clientHeight / 3)
            a.pt.y = rcGroup.top + 2;
        else if (cy < clientTop + 2 * clientHeight / 3)
            a.pt.y = (clientTop + clientBottom) / 2 - 1;
    }
    // Check boxes and radio buttons move the tip to 6 pixels from their left.
    if (nType == qxpControlCheckBox || nType == qxpControlRadioButton)
        a.pt.x = rcControl.left + 6;
    if ((nType == qxpControlComboBox || nType == qxpControlEdit) && nStyle == 0) {
        a.pt.x = cxCentre;
        a.nAlign |= kTipCenterX;
    }
    return a;
}

// ---------------------------------------------------------------------------
// Quick-access menus

QuickAccessMenuItem AFXAPI QuickAccessMenuRule(int nId, const QuickAccessMenuState& s)
{
    // Three ids are mapped onto others before the rules apply, so each pair shares one rule and
    // the result carries the mapped id. Ids with no rule keep the item's defaults.
    QuickAccessMenuItem it;
    switch (nId) {
    case 9616:
        nId = 9607;
        break;
    case 9617:
        nId = 9608;
        break;
    case 9618:
        nId = 9610;
        break;
    }
    it.nId = nId;
    switch (nId) {
    case 9605:
        it.bVisible = s.bInQat && !s.bLocked && s.bCustomizable;
        it.bTargetsControl = TRUE;
        break;
    case 9606:
        it.bVisible = !s.bInQat && !s.bLocked && s.bCustomizable;
        it.bEnabled = s.bAllowed;
        it.bTargetsControl = TRUE;
        break;
    case 9607:
        it.bCustomizeCaption = !s.bCustomizable;
        break;
    case 9608:
        it.bVisible = s.bQatVisible && !s.bQatBelow;
        break;
    case 9610:
        it.bVisible = s.bQatVisible && s.bQatBelow;
        break;
    case 9612:
        it.bVisible = s.bAllowMinimize;
        it.bChecked = s.bMinimized;
        break;
    case 9613:
        it.bVisible = FALSE;
        break;
    case 9614:
        it.bHeading = TRUE;
        it.bVisible = s.bCustomizable && s.bHasDefaultList;
        break;
    }
    return it;
}

// ---------------------------------------------------------------------------
// System menu

std::vector<CRect> AFXAPI PlaceSystemMenuButtons(const std::vector<int>& widths, int cx, int cy)
{
    // Buttons are right-aligned from the side margin, placed right to left with 6-pixel gaps, and
    // keep their order.
    std::vector<CRect> rects(widths.size());
    int x = cx - kSystemMenuSide + 1;
    for (size_t i = widths.size(); i-- > 0;) {
        rects[i] = CRect(x - widths[i], cy - kSystemMenuBottom + 4, x, cy - 3);
        x -= widths[i] + 6;
    }
    return rects;
}

int AFXAPI SystemMenuPageMinHeight(int nMenuClientHeight)
{
    return nMenuClientHeight - (kSystemMenuBottom + kSystemMenuTop + 2);
}

CRect AFXAPI SystemButtonCornerRect(int nTabsHeight, int nQatHeight, int y0, int nCaptionTop)
{
    // The corner square starts one pixel above the caption top, offset by y0, and spans the tab
    // and QAT heights.
    const int y = y0 + nCaptionTop - 1;
    return CRect(0, y, nTabsHeight + nQatHeight - 3, y + nTabsHeight + nQatHeight - 4);
}

CRect AFXAPI SystemMenuAnchor(const CRect& rcButton, BOOL bFrameCaption)
{
    CRect rc = rcButton;
    if (bFrameCaption)
        rc.bottom -= kSystemMenuTop;
    return rc;
}

BOOL AFXAPI IsRecentFileItemId(UINT nId, UINT nFirstId, int nSize)
{
    // True for ids from nFirstId up to, but not including, nFirstId + nSize; a size of 0 or less
    // matches nothing.
    return nSize > 0 && nId >= nFirstId && nId < nFirstId + (UINT)nSize;
}

CString AFXAPI PathTitle(const CString& strPath)
{
    // Keeps the text after the last backslash or slash; without either, n is −1 and the whole path
    // is kept.
    int n = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    return strPath.Mid(n + 1);
}

std::vector<CString> AFXAPI RecentFileCaptions(const std::vector<CString>& paths)
{
    std::vector<CString> captions;
    // Stops at the first empty path; items are numbered from 1.
    for (size_t i = 0; i < paths.size() && !paths[i].IsEmpty(); i++)
        captions.push_back(QxpFormatItemText(PathTitle(paths[i]), (int)i + 1));
    return captions;
}

// ---------------------------------------------------------------------------
// Scrolling and popups

int AFXAPI ScrollGroupsOffset(int nOffset, BOOL bToLeft)
{
    // Scrolling left stops at 0; scrolling right has no limit here, and LayoutGroupSteps clamps
    // the offset later.
    return bToLeft ? std::max(0, nOffset - kGroupScrollStep) : nOffset + kGroupScrollStep;
}

int AFXAPI EnsureVisibleOffset(int nOffset, int nLeft, int nRight, int nVisibleWidth, BOOL bLeftButton,
                               BOOL bRightButton)
{
    // Scrolls only when a scroll button covers the item, so that it clears the button's width; the
    // offset never goes below 0.
    if (nLeft < kScrollButtonWidth && bLeftButton)
        return std::max(0, nOffset + nLeft - kScrollButtonWidth);
    if (nRight > nVisibleWidth && bRightButton)
        return std::max(0, nOffset + nRight - nVisibleWidth + kScrollButtonWidth);
    return nOffset;
}

RepeatDelays AFXAPI ScrollRepeatDelays(UINT nDoubleClickTime)
{
    RepeatDelays d;
    // A double-click time of 500 gives a first delay of 400 and a repeat delay of 50.
    d.nFirst = nDoubleClickTime * 4 / 5;
    d.nNext = nDoubleClickTime / 10;
    return d;
}

CRect AFXAPI PlaceTabPopup(const CRect& rcRibbon, const CRect& rcWork, const CRect& rcTabStrip, int nHeight)
{
    // Starts at the ribbon's left or the work area's left, whichever is larger, and is narrowed by
    // the work area, leaving 4 pixels. It opens below the tab strip, or above it when it would
    // pass the work area's bottom.
    const int x = std::max(rcRibbon.left, rcWork.left);
    int w = rcRibbon.right - x;
    if (x + w > rcWork.right)
        w = rcWork.right - x - 4;
    int y = rcTabStrip.bottom;
    if (y + nHeight > rcWork.bottom)
        y = rcTabStrip.top - nHeight;
    return CRect(x, y, x + w, y + nHeight);
}

CSize AFXAPI GroupPopupSize(int nGroupWidth, int nGroupsHeight)
{
    // The popup is the group's width plus the popup's extra, and the band's height minus 7.
    return CSize(nGroupWidth + kGroupPopupExtra, nGroupsHeight - 7);
}

// ---------------------------------------------------------------------------
// Frame region

FrameRegionDecision AFXAPI FrameRegionTracker::Decide(const FrameRegionRequest& r)
{
    // Composition extends the frame into the client area, with a 4-pixel border unless maximized;
    // the top margin is the caption height unless system metrics are used. A maximized MDI child
    // drops its region, another maximized frame gets its rectangle inset by the border, and
    // anything else uses the theme's region.
    FrameRegionDecision d;
    d.nBorder = r.nBorder;
    if (r.bComposition) {
        if (!r.bMaximized)
            d.nBorder = 4;
        d.action = kFrameRegionExtend;
        d.nTopMargin = r.bUsesSystemMetrics ? 0 : r.nCaptionHeight;
    } else if (r.bMaximizedMdiChild) {
        d.action = kFrameRegionRemove;
    } else if (r.bMaximized) {
        const int b = r.nBorder;
        d.action = kFrameRegionRect;
        d.rc = CRect(b, b, r.cx - b, r.cy - b);
    } else {
        d.action = kFrameRegionTheme;
    }
    return d;
}

int FrameRegionTracker::Update(const FrameRegionRequest& r, const ApplyFn& apply)
{
    // The guard stops an apply that triggers another Update from running again.
    if (m_bUpdating)
        return 0;
    if (r.cx == m_cx && r.cy == m_cy && !r.bForce)
        return 0; // the guard was never raised: nothing to take down
    m_bUpdating = TRUE;
    const int nResult = apply(Decide(r));
    // The size is stored only after apply, so a size left unchanged skips later calls unless they
    // are forced.
    m_cx = r.cx;
    m_cy = r.cy;
    m_bUpdating = FALSE;
    return nResult;
}

} // namespace qxribbon
