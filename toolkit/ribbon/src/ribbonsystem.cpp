// ribbonsystem.cpp - the ribbon's system button and its menu: the menu's
// frame, its bottom band of buttons, its right-column list items and
// captions and the recent-file list rebuilt before each layout.
#include <qx/commandbars.h>
#include <qx/images.h>
#include <qx/listcontrols.h>
#include <qx/office2007.h>
#include <qx/ribbonpopups.h>
#include <qx/ribbonsystem.h>
#include <qx/themeres.h>

#include <fx/doctempl.h>

#include <algorithm>

using namespace qxribbon;

namespace {

// The ribbon theme of a bar of the ribbon, or of the popups opened from it.
CRibbonStyleTheme* RibbonThemeOf(CQXPCommandBar* pBar)
{
    CQXPRibbonBar* pRibbon = QxpGetRibbonBar(pBar);
    return pRibbon ? pRibbon->GetRibbonTheme() : dynamic_cast<CRibbonStyleTheme*>(pBar ? pBar->GetPaintManager() : NULL);
}

COffice2007Theme* OfficeThemeOf(CQXPCommandBar* pBar)
{
    if (CRibbonStyleTheme* pTheme = RibbonThemeOf(pBar))
        return pTheme;
    return dynamic_cast<COffice2007Theme*>(pBar ? pBar->GetPaintManager() : NULL);
}

// A colour of the theme text's "Ribbon" section.
COLORREF RibbonColor(COffice2007Theme* pTheme, LPCSTR lpszKey, COLORREF clrDefault)
{
    ThemeResources* pRes = pTheme ? pTheme->GetThemeResources() : NULL;
    if (!pRes || pRes->GetValue("Ribbon", lpszKey).IsEmpty())
        return clrDefault;
    return pRes->GetColor("Ribbon", lpszKey);
}

} // namespace

// ---------------------------------------------------------------------------
// CQXPRibbonControlSystemButton

IMPLEMENT_DYNCREATE(CQXPRibbonControlSystemButton, CQXPControlPopup)

CQXPRibbonControlSystemButton::CQXPRibbonControlSystemButton()
{
    m_controlType = qxpControlPopup;
    m_dwFlags = qxpFlagManualUpdate | qxpFlagNoMovable;
    m_bShadow = FALSE;
}

// A square button whose side is the theme's tab-strip height; without a ribbon theme it falls back
// to 23, giving 23 x 23.
CSize CQXPRibbonControlSystemButton::GetSize(CDC* pDC)
{
    (void)pDC;
    CRibbonStyleTheme* pTheme = RibbonThemeOf(GetParent());
    const int cy = pTheme ? pTheme->m_metrics.nTabStripHeight : 23;
    return CSize(cy, cy);
}

void CQXPRibbonControlSystemButton::Draw(CDC* pDC) { DrawAt(pDC, GetRect()); }

// Draws at a caller-given rectangle so that the system menu can paint the same button in its own
// coordinates; Draw passes the control's own rectangle.
void CQXPRibbonControlSystemButton::DrawAt(CDC* pDC, const CRect& rc)
{
    // The round button on the frame's caption that the ribbon draws (a
    // frame hook); elsewhere (the ribbon's own caption band, no caption, a
    // bar of another kind) an ordinary toolbar button.
    CQXPRibbonBar* pRibbon = dynamic_cast<CQXPRibbonBar*>(GetParent());
    CRibbonStyleTheme* pTheme = RibbonThemeOf(GetParent());
    if (!pRibbon || !pTheme || !IsOnFrameCaption() || !pRibbon->GetBarState().IsCaptionVisible()) {
        CQXPControlPopup::Draw(pDC);
        return;
    }
    // The 32-pixel image, when there is one; without it the theme draws the button with no icon.
    CQXPIconImage* pImage = GetImage(32);
    HICON hIcon = NULL;
    if (pImage) {
        // State precedence is disabled, then pressed (open popup or press), then hot, then normal;
        // an enabled button that is both selected and popuped gets the pressed icon.
        const int nState = !GetEnabled() ? qxImageDisabled : (GetPopuped() || GetPressed()) ? qxImagePressed
                                                         : GetSelected()                    ? qxImageHot
                                                                                            : qxImageNormal;
        hIcon = pImage->GetIcon(nState).GetIcon();
    }
    CWnd* pSite = pRibbon->GetOwnerSite();
    // The owner site's window handle goes to the theme, or NULL when the ribbon has no site.
    pTheme->DrawRibbonSystemButton(pDC, rc, GetSelected() != 0, GetPopuped() || GetPressed(), hIcon,
                                   pSite ? pSite->GetSafeHwnd() : NULL);
}

// A double click on the button closes open popups before sending the owner site a close system
// command, and reports the click as handled; without a parent it reports nothing handled.
BOOL CQXPRibbonControlSystemButton::OnLButtonDblClk(CPoint pt)
{
    (void)pt;
    CQXPCommandBar* pParent = GetParent();
    if (!pParent)
        return FALSE;
    if (CQXPCommandBars* pBars = pParent->GetCommandBars())
        pBars->ClosePopups();
    if (CWnd* pSite = pParent->GetOwnerSite())
        pSite->SendMessage(WM_SYSCOMMAND, SC_CLOSE | 3, 0);
    return TRUE;
}

BOOL CQXPRibbonControlSystemButton::IsOnFrameCaption() const
{
    CQXPRibbonBar* pRibbon = dynamic_cast<CQXPRibbonBar*>(GetParent());
    // The hook answers only while the ribbon, docked at the top, shows the
    // frame's caption.
    return pRibbon && pRibbon->GetFrameHook() != NULL;
}

void CQXPRibbonControlSystemButton::AdjustExcludeRect(CRect& rcExclude, BOOL bVertical)
{
    (void)bVertical;
    // The popup anchor changes only when the button sits on the frame's caption and its command
    // bar is the ribbon's system menu; any other popup gets the anchor the helper gives for the
    // plain case.
    rcExclude = SystemMenuAnchor(rcExclude, IsOnFrameCaption() &&
                                                dynamic_cast<CQXPRibbonSystemPopupBar*>(m_pCommandBar) != NULL);
}

// ---------------------------------------------------------------------------
// CQXPRibbonSystemPopupBar

IMPLEMENT_DYNCREATE(CQXPRibbonSystemPopupBar, CQXPPopupBar)

BEGIN_MESSAGE_MAP(CQXPRibbonSystemPopupBar, CQXPPopupBar)
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CQXPRibbonSystemPopupBar::CQXPRibbonSystemPopupBar()
{
    // The frame's border widths, which also serve as the margins of the stretched frame image and
    // of the right column's backdrop in DrawCommandBar.
    m_rcBorders = CRect(kSystemMenuSide, kSystemMenuTop, kSystemMenuSide, kSystemMenuBottom);
    m_bShowShadow = TRUE;
}

CQXPRibbonSystemPopupBar* AFXAPI CQXPRibbonSystemPopupBar::CreateSystemPopupBar(CQXPCommandBars* pCommandBars)
{
    CQXPRibbonSystemPopupBar* pBar = new CQXPRibbonSystemPopupBar;
    pBar->SetCommandBars(pCommandBars);
    return pBar;
}

CQXPRibbonControlSystemButton* CQXPRibbonSystemPopupBar::GetSystemButton() const
{
    return dynamic_cast<CQXPRibbonControlSystemButton*>(m_pControlPopup);
}

// Lays out the columns with the base layout, then places the bottom band of buttons itself inside
// the size the columns produced.
CSize CQXPRibbonSystemPopupBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    // When already inside a layout, only the base layout runs, without the band handling.
    if (m_bInLayout)
        return CQXPPopupBar::CalcDynamicLayout(nLength, dwMode);
    // The bottom band stays out of the columns.
    std::vector<CQXPControl*> band;
    // Every band button is hidden while the base layout runs, so the columns are sized and placed
    // as if the band were absent.
    for (int i = 0; i < m_pControls->GetCount(); i++) {
        CQXPControl* c = m_pControls->GetAt(i);
        if (dynamic_cast<CQXPRibbonControlSystemPopupBarButton*>(c)) {
            c->SetHideFlag(qxpHideDockingPosition, TRUE);
            band.push_back(c);
        }
    }
    const CSize sz = CQXPPopupBar::CalcDynamicLayout(nLength, dwMode);
    if (band.empty())
        return sz;
    // The menu's own client DC when its window exists; otherwise MFC's CClientDC with NULL gives a
    // screen DC, which is still enough for measuring.
    CClientDC dc(m_hWnd && ::IsWindow(m_hWnd) ? this : NULL);
    // The control font is selected so that each band button's width is measured in the font it
    // will be drawn with.
    CFont* pOld = dc.SelectObject(GetControlFont());
    std::vector<int> widths;
    for (CQXPControl* c : band) {
        // Shown again before measuring, so the buttons are visible after layout.
        c->SetHideFlag(qxpHideDockingPosition, FALSE);
        widths.push_back(c->GetSize(&dc).cx);
    }
    dc.SelectObject(pOld);
    // The returned rectangles are in band order: rects[i] belongs to band[i] and was computed from
    // widths[i].
    const std::vector<CRect> rects = PlaceSystemMenuButtons(widths, sz.cx, sz.cy);
    for (size_t i = 0; i < band.size(); i++) {
        band[i]->SetRect(rects[i]);
        // The row rectangle is set as well, since DrawCommandBar reads a control's row rectangle
        // when it has one.
        band[i]->SetRowRect(rects[i]);
    }
    return sz;
}

// The system button's rectangle on screen (empty without one).
static CRect SystemButtonScreenRect(CQXPRibbonControlSystemButton* pButton)
{
    CQXPCommandBar* pParent = pButton ? pButton->GetParent() : NULL;
    // Empty when there is no button, no parent, or the parent has no window; an empty rectangle
    // contains no point, so OnNcHitTest then falls through to the base class.
    if (!pParent || !::IsWindow(pParent->GetSafeHwnd()))
        return CRect();
    CRect rc = pButton->GetRect();
    pParent->ClientToScreen(&rc);
    return rc;
}

// Paints the frame image, the system button showing through the top border, the right column's
// backdrop, then separators and visible controls in list order.
void CQXPRibbonSystemPopupBar::DrawCommandBar(CDC* pDC, CRect rcClip)
{
    COffice2007Theme* pTheme = OfficeThemeOf(this);
    if (!pTheme) {
        CQXPPopupBar::DrawCommandBar(pDC, rcClip);
        return;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    // The menu's frame image is stretched over the whole client area, with m_rcBorders as its
    // unstretched margins.
    pTheme->DrawThemeImage(pDC, "RIBBONSYSTEMMENU", rcClient, 0, 1, m_rcBorders);
    // On the frame's caption the button shows through the menu's top border.
    CQXPRibbonControlSystemButton* pButton = GetSystemButton();
    if (pButton && pButton->IsOnFrameCaption()) {
        CRect rcButton = SystemButtonScreenRect(pButton);
        ScreenToClient(&rcButton);
        CRect rcMeet;
        // The button is only drawn when its rectangle, in menu client coordinates, overlaps the
        // client area.
        if (rcMeet.IntersectRect(rcButton, rcClient)) {
            // Drawn in the ribbon's own coordinates, moved to where the
            // ribbon lies from here: the picture matches the ribbon's to the
            // pixel. (In the menu's coordinates the button starts above the
            // menu, and the theme would move its image down into the menu,
            // as it keeps a button that starts above its bar on the bar.)
            const CSize szShift = rcButton.TopLeft() - pButton->GetRect().TopLeft();
            // Example: the button at (4, 4) in the ribbon maps to (4, -20) in the menu, so szShift
            // is (0, -24) and drawing at (4, 4) lands at -20.
            const CPoint ptOld = pDC->OffsetViewportOrg(szShift.cx, szShift.cy);
            pButton->DrawAt(pDC, pButton->GetRect());
            // Restores the origin so the backdrop and controls that follow are drawn in menu
            // coordinates.
            pDC->SetViewportOrg(ptOld);
        }
    }
    // The right column's backdrop, from the control that starts it.
    for (int i = 0; i < m_pControls->GetCount(); i++) {
        CQXPControl* c = m_pControls->GetAt(i);
        // The first visible control that wraps starts the right column; only that one sets the
        // backdrop, hence the break.
        if (!c->IsVisible(0) || !c->GetWrap())
            continue;
        // The row rectangle is preferred, with the control's own rectangle used while the row
        // rectangle is empty.
        const CRect rcRow = c->GetRowRect().IsRectEmpty() ? c->GetRect() : c->GetRowRect();
        // From that control's left edge to the inner right border, covering the full inner height.
        CRect rcColumn(rcRow.left, m_rcBorders.top, rcClient.right - m_rcBorders.right,
                       rcClient.bottom - m_rcBorders.bottom);
        pDC->FillSolidRect(rcColumn, RibbonColor(pTheme, "RecentFileListBackground", RGB(233, 238, 238)));
        break;
    }
    CFont* pOld = pDC->SelectObject(GetControlFont());
    const int nMode = pDC->SetBkMode(TRANSPARENT);
    CRect rcInter;
    BOOL bAny = FALSE;
    for (int i = 0; i < m_pControls->GetCount(); i++) {
        CQXPControl* c = m_pControls->GetAt(i);
        if (!c->IsVisible(0))
            continue;
        // A separator goes before a begin-group control, except the first visible control and a
        // control that starts a new column.
        if (c->GetBeginGroup() && bAny && !c->GetWrap())
            pTheme->DrawCommandBarSeparator(pDC, this, c, TRUE);
        bAny = TRUE;
        // Controls outside the clip rectangle are skipped, but they still count for the separator
        // rule above.
        if (rcInter.IntersectRect(c->GetRect(), rcClip))
            c->Draw(pDC);
    }
    pDC->SetBkMode(nMode);
    pDC->SelectObject(pOld);
}

LRESULT CQXPRibbonSystemPopupBar::OnNcHitTest(CPoint point)
{
    // Over the system button the menu answers HTTRANSPARENT, so mouse input there goes to the
    // window beneath rather than to the menu.
    if (SystemButtonScreenRect(GetSystemButton()).PtInRect(point))
        return HTTRANSPARENT;
    return CQXPPopupBar::OnNcHitTest(point);
}

// ---------------------------------------------------------------------------
// CQXPRibbonSystemPopupBarPage

IMPLEMENT_DYNCREATE(CQXPRibbonSystemPopupBarPage, CQXPPopupBar)

CSize CQXPRibbonSystemPopupBarPage::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    // A page opened from a control of the system menu is made at least as tall as the height
    // SystemMenuPageMinHeight derives from the menu's client height; any other page keeps its base
    // size.
    CSize sz = CQXPPopupBar::CalcDynamicLayout(nLength, dwMode);
    CQXPCommandBar* pOwnerBar = m_pControlPopup ? m_pControlPopup->GetParent() : NULL;
    if (auto* pMenu = dynamic_cast<CQXPRibbonSystemPopupBar*>(pOwnerBar)) {
        if (::IsWindow(pMenu->GetSafeHwnd())) {
            CRect rc;
            pMenu->GetClientRect(&rc);
            sz.cy = std::max((int)sz.cy, SystemMenuPageMinHeight(rc.Height()));
        }
    }
    return sz;
}

void CQXPRibbonSystemPopupBarPage::AdjustExcludeRect(CRect& rcExclude, BOOL bVertical)
{
    auto* pMenu = dynamic_cast<CQXPRibbonSystemPopupBar*>(m_pControlPopup ? m_pControlPopup->GetParent() : NULL);
    if (!pMenu || !::IsWindow(pMenu->GetSafeHwnd())) {
        CQXPPopupBar::AdjustExcludeRect(rcExclude, bVertical);
        return;
    }
    // The page's top is aligned, in screen coordinates, one pixel below the menu's top border, and
    // the exclude rectangle grows by one pixel to the right.
    CPoint ptTop(0, kSystemMenuTop + 1);
    pMenu->ClientToScreen(&ptTop);
    rcExclude.top = ptTop.y;
    rcExclude.right += 1;
}

// ---------------------------------------------------------------------------
// The menu's own controls

IMPLEMENT_DYNCREATE(CQXPRibbonControlSystemPopupBarButton, CQXPControlButton)

CQXPRibbonControlSystemPopupBarButton::CQXPRibbonControlSystemPopupBarButton() {}

CSize CQXPRibbonControlSystemPopupBarButton::GetSize(CDC* pDC)
{
    CQXPCommandBar* pParent = GetParent();
    // Width comes from the painter's toolbar measure (FALSE here, TRUE in Draw paints instead);
    // height is always 22, and width is 0 without a parent.
    CSize sz = pParent ? pParent->GetPaintManager()->DrawControlToolBarParent(pDC, this, FALSE) : CSize(0, 22);
    return CSize(sz.cx, 22);
}

void CQXPRibbonControlSystemPopupBarButton::Draw(CDC* pDC)
{
    COffice2007Theme* pTheme = OfficeThemeOf(GetParent());
    // The face image has two states, with state 1 when selected, and 2-pixel margins; the icon and
    // caption are then painted over it.
    if (pTheme)
        pTheme->DrawThemeImage(pDC, "RIBBONSYSTEMMENUBUTTON", GetRect(), GetSelected() ? 1 : 0, 2, CRect(2, 2, 2, 2),
                               RGB(255, 0, 255));
    // The icon and caption as any toolbar button draws them, over the face.
    CQXPCommandBar* pParent = GetParent();
    if (pParent)
        pParent->GetPaintManager()->DrawControlToolBarParent(pDC, this, TRUE);
}

IMPLEMENT_DYNCREATE(CQXPRibbonControlSystemPopupBarListItem, CQXPControlButton)

CQXPRibbonControlSystemPopupBarListItem::CQXPRibbonControlSystemPopupBarListItem()
    : m_nItemWidth(300), m_nItemHeight(21)
{
}

CSize CQXPRibbonControlSystemPopupBarListItem::GetSize(CDC* pDC)
{
    (void)pDC;
    // A fixed size that ignores the caption, 300 x 21 unless Copy takes other values.
    return CSize(m_nItemWidth, m_nItemHeight);
}

void CQXPRibbonControlSystemPopupBarListItem::Draw(CDC* pDC)
{
    CQXPCommandBar* pParent = GetParent();
    if (!pParent)
        return;
    CQXPThemePainter* pPaint = pParent->GetPaintManager();
    pPaint->DrawControlBackground(pDC, this);
    const COLORREF clrOld = pDC->SetTextColor(pPaint->GetControlTextColor(this));
    const int nMode = pDC->SetBkMode(TRANSPARENT);
    CRect rc = GetRect();
    // The caption is inset 7 pixels from the left, on one line, centred vertically.
    rc.left += 7;
    pDC->DrawText(GetCaption(), rc, DT_SINGLELINE | DT_VCENTER);
    pDC->SetBkMode(nMode);
    pDC->SetTextColor(clrOld);
}

void CQXPRibbonControlSystemPopupBarListItem::Copy(CQXPControl* pControl, BOOL bRecursive)
{
    // The base copy runs first; the size fields follow only when the source is of this same type.
    CQXPControlButton::Copy(pControl, bRecursive);
    if (auto* p = dynamic_cast<CQXPRibbonControlSystemPopupBarListItem*>(pControl)) {
        m_nItemWidth = p->m_nItemWidth;
        m_nItemHeight = p->m_nItemHeight;
    }
}

IMPLEMENT_DYNCREATE(CQXPRibbonControlSystemPopupBarListCaption, CQXPControl)

CQXPRibbonControlSystemPopupBarListCaption::CQXPRibbonControlSystemPopupBarListCaption()
    : m_nItemWidth(300), m_nItemHeight(27)
{
    // Marked to wrap to a new row, not movable, updated manually and skipped by keyboard focus.
    m_dwFlags = qxpFlagWrapRow | qxpFlagNoMovable | qxpFlagManualUpdate | qxpFlagSkipFocus;
}

CSize CQXPRibbonControlSystemPopupBarListCaption::GetSize(CDC* pDC)
{
    (void)pDC;
    return CSize(m_nItemWidth, m_nItemHeight);
}

void CQXPRibbonControlSystemPopupBarListCaption::Draw(CDC* pDC)
{
    CQXPCommandBar* pParent = GetParent();
    if (!pParent)
        return;
    CQXPThemePainter* pPaint = pParent->GetPaintManager();
    COffice2007Theme* pTheme = OfficeThemeOf(pParent);
    CFont* pOld = pDC->SelectObject(pPaint->GetRegularBoldFont());
    const COLORREF clrOld = pDC->SetTextColor(pPaint->GetControlTextColor(this));
    const int nMode = pDC->SetBkMode(TRANSPARENT);
    const CRect rc = GetRect();
    // Example: a 27-high caption with its top at 100 has text from 104 to 122, a shadow line at y
    // 121 and a highlight line at y 122.
    CRect rcText(rc.left + 7, rc.top + 4, rc.right, rc.bottom - 5);
    pDC->DrawText(GetCaption(), rcText, DT_SINGLELINE);
    pDC->FillSolidRect(rc.left, rc.bottom - 6, rc.Width(), 1,
                       RibbonColor(pTheme, "RecentFileListEdgeShadow", RGB(197, 197, 197)));
    pDC->FillSolidRect(rc.left, rc.bottom - 5, rc.Width(), 1,
                       RibbonColor(pTheme, "RecentFileListEdgeHighLight", RGB(245, 245, 245)));
    pDC->SetBkMode(nMode);
    pDC->SetTextColor(clrOld);
    pDC->SelectObject(pOld);
}

void CQXPRibbonControlSystemPopupBarListCaption::Copy(CQXPControl* pControl, BOOL bRecursive)
{
    CQXPControl::Copy(pControl, bRecursive);
    if (auto* p = dynamic_cast<CQXPRibbonControlSystemPopupBarListCaption*>(pControl)) {
        m_nItemWidth = p->m_nItemWidth;
        m_nItemHeight = p->m_nItemHeight;
    }
}

// ---------------------------------------------------------------------------
// CQXPRibbonControlSystemRecentFileList

IMPLEMENT_DYNCREATE(CQXPRibbonControlSystemRecentFileList, CQXPRibbonControlSystemPopupBarListCaption)

CRecentFileList* CQXPRibbonControlSystemRecentFileList::GetRecentFileList() { return AfxGetRecentFileList(); }

int CQXPRibbonControlSystemRecentFileList::GetFirstMruId() { return QXP_ID_FIRST_MRU; }

// Rebuilds, before each layout, the items that follow this caption in the control list, one per
// recent file.
void CQXPRibbonControlSystemRecentFileList::OnCalcDynamicSize(DWORD dwMode)
{
    (void)dwMode;
    CQXPControls* pControls = GetControls();
    CRecentFileList* pList = GetRecentFileList();
    // Nothing is done without a control list, a recent-file list, or with an empty list.
    if (!pControls || !pList || pList->GetSize() <= 0)
        return;
    const UINT nFirst = (UINT)GetFirstMruId();
    const int nSize = pList->GetSize();
    // The items of the last build: the recent-file ids right after the
    // list, first .. first + size - 1.
    while (CQXPControl* pNext = pControls->GetAt(GetIndex() + 1)) {
        // Removal stops at the first following control whose id is outside the recent-file range;
        // for example, with first 100 and size 4, ids 100 to 103 are removed.
        if (!IsRecentFileItemId((UINT)pNext->GetID(), nFirst, nSize))
            break;
        pControls->Remove(pNext);
    }
    // In customize mode the old items are removed, none are added, and the caption's hide flags
    // are cleared.
    if (GetParent() && GetParent()->IsCustomizeMode()) {
        SetHideFlags(0);
        return;
    }
    std::vector<CString> paths;
    for (int i = 0; i < nSize; i++)
        paths.push_back((*pList)[i]);
    const std::vector<CString> captions = RecentFileCaptions(paths);
    for (size_t i = 0; i < captions.size(); i++) {
        // Item i gets id first + i and index GetIndex() + 1 + i, so the items follow the caption
        // in list order, as the removal loop above expects.
        CQXPControl* pItem = pControls->AddControl(new CQXPRibbonControlSystemPopupBarListItem, (int)(nFirst + i),
                                                   CString(), GetIndex() + 1 + (int)i, TRUE);
        pItem->SetCaption(captions[i]);
        pItem->SetFlags(qxpFlagShowPopupBarTip | qxpFlagManualUpdate);
        // The tooltip shows the full path, while the caption is the text RecentFileCaptions made
        // from it.
        pItem->SetTooltip(paths[i]);
        pItem->SetDescription(CString());
    }
}
