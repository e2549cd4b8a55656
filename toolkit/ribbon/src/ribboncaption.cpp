// ribboncaption.cpp - the ribbon's caption band: with a frame hook the
// frame's own caption (caption buttons, icon, title), and the contextual
// tab headers over runs of contextual tabs.
#include <qx/barcontrols.h>
#include <qx/commandbars.h>
#include <qx/office2007.h>
#include <qx/ribbonbar.h>
#include <qx/ribbonframehook.h>
#include <qx/ribbonsystem.h>

using namespace qxribbon;

namespace {

// A caption button of a frame whose caption the ribbon draws: its id is the
// system command it sends to the frame.
class CRibbonCaptionButton : public CQXPControlButton {
public:
    CRibbonCaptionButton() { m_dwFlags = 0x1A; }
    // Paints only while the parent is a ribbon bar with a frame hook; otherwise nothing is drawn.
    // The theme gets the control's id as the system command, together with hover, pressed, enabled
    // and the frame's active state.
    void Draw(CDC* pDC) override
    {
        CQXPRibbonBar* pBar = DYNAMIC_DOWNCAST(CQXPRibbonBar, GetParent());
        RibbonFrameHook* pHook = pBar ? pBar->GetFrameHook() : NULL;
        if (pHook)
            pBar->GetRibbonTheme()->DrawFrameCaptionButton(pDC, GetRect(), (UINT)GetID(), GetSelected() != 0,
                                                           GetPressed() != 0, GetEnabled(), pHook->IsFrameActive());
    }
    // Posts, rather than sends, WM_SYSCOMMAND with the button's id to the owner site, so the frame
    // acts after the click handling returns. Without a ribbon parent or an owner site, nothing
    // happens.
    void OnExecute() override
    {
        CQXPRibbonBar* pBar = DYNAMIC_DOWNCAST(CQXPRibbonBar, GetParent());
        if (CWnd* pSite = pBar ? pBar->GetOwnerSite() : NULL)
            pSite->PostMessage(WM_SYSCOMMAND, (WPARAM)GetID(), 0);
    }
};

// Caption buttons are known by these four ids; LayoutCaption also checks the control's type before
// dropping one, so another control with such an id is left alone.
BOOL IsCaptionButtonId(int nId) { return nId == SC_CLOSE || nId == SC_MINIMIZE || nId == SC_MAXIMIZE || nId == SC_RESTORE; }

// The system menu's text of a command up to its tab.
CString SystemMenuText(HWND hWnd, UINT nCommand)
{
    // Stays empty when the frame has no system menu or the command is not in it, and the tooltip
    // is then empty.
    char sz[128] = "";
    if (HMENU hMenu = ::GetSystemMenu(hWnd, FALSE))
        ::GetMenuStringA(hMenu, nCommand, sz, sizeof(sz), MF_BYCOMMAND);
    // A tip shows the command's name: no shortcut, no access-key marks.
    CString str = sz;
    // For a menu text such as "&Close\tAlt+F4", the part before the tab is kept and its '&' marks
    // are stripped.
    const int nTab = str.Find('\t');
    return QxpStripMnemonics(nTab >= 0 ? str.Left(nTab) : str);
}

// A frame without a system menu counts as not disabled; only a grayed or disabled menu item makes
// this TRUE.
BOOL IsSystemCommandDisabled(HWND hWnd, UINT nCommand)
{
    HMENU hMenu = ::GetSystemMenu(hWnd, FALSE);
    return hMenu && (::GetMenuState(hMenu, nCommand, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) != 0;
}

} // namespace

// A type test only: an SC_CLOSE id on any other kind of control does not count.
BOOL AFXAPI CQXPRibbonBar::IsCaptionButton(const CQXPControl* pControl)
{
    return dynamic_cast<const CRibbonCaptionButton*>(pControl) != NULL;
}

// Callers treat NULL as "the ribbon draws no frame caption". That happens when the command bars'
// hook is not a RibbonFrameHook, is bound to another bar, or uses system metrics.
RibbonFrameHook* CQXPRibbonBar::GetFrameHook() const
{
    auto* pHook = m_pCommandBars ? dynamic_cast<RibbonFrameHook*>(m_pCommandBars->GetFrameHook()) : NULL;
    if (!pHook || pHook->GetRibbonBar() != this || pHook->UsesSystemMetrics())
        return NULL;
    return pHook;
}

// The frame update is posted and the caption flag cleared before the QAT controls and tabs are
// removed; the menu-bar base then finishes the removal.
void CQXPRibbonBar::OnRemoved()
{
    // The frame takes its caption back; the QAT and the tabs go with
    // their controls.
    PostFrameUpdate();
    m_bFrameCaption = FALSE;
    m_pQuickAccessControls->RemoveAll();
    RemoveAllTabs();
    CQXPMenuBar::OnRemoved();
}

// Lays the caption out again only when the frame's text differs from the title that the last
// LayoutCaption cached. It returns early with no hook, no window or an empty caption band.
void CQXPRibbonBar::OnFrameTitleChanged()
{
    RibbonFrameHook* pHook = GetFrameHook();
    if (!pHook || !::IsWindow(m_hWnd) || m_rcCaption.IsRectEmpty())
        return;
    CString strText;
    CWnd::FromHandle(pHook->GetHwnd())->GetWindowText(strText);
    if (strText == m_strCachedTitle)
        return;
    CClientDC dc(this);
    // LayoutCaption stores the new text in m_strCachedTitle, so a repeated notice with the same
    // text stops at the comparison above.
    LayoutCaption(&dc);
    Redraw(&m_rcCaption, FALSE);
}

// Clears the headers and title, then narrows rcFree from both sides. The QAT, the caption buttons,
// the title and the side borders each take their share, and the headers are finally built inside
// what remains. The wanted, places and enabled vectors run in parallel: index i describes one
// button.
void CQXPRibbonBar::LayoutCaption(CDC* pDC)
{
    m_contextHeaders.clear();
    m_rcTitle.SetRectEmpty();
    RibbonFrameHook* pHook = GetFrameHook();
    std::vector<UINT> wanted;
    std::vector<CRect> places;
    std::vector<BOOL> enabled;
    CRect rcFree = m_rcCaption;
    if (pHook)
        rcFree.DeflateRect(pHook->GetFrameBorder(), 0); // the band reaches under the side borders
    const BOOL bQatAbove = m_bQuickAccessVisible && !m_bQuickAccessBelow;
    // The left edge after the QAT adds the customize button's width plus 2 when that button shows;
    // otherwise it adds a 12-pixel gap.
    const int nAfterQat = m_rcQuickAccess.right + (m_pQatCustomize->IsVisible(0) ? m_pQatCustomize->GetRect().Width() + 2 : 12);
    if (pHook && !m_rcCaption.IsRectEmpty()) {
        HWND hFrame = pHook->GetHwnd();
        const LONG lStyle = ::GetWindowLongA(hFrame, GWL_STYLE);
        const LONG lExStyle = ::GetWindowLongA(hFrame, GWL_EXSTYLE);
        // For example, a QAT ending at 200 with a 13-wide customize button gives 215; without a
        // QAT above, the edge sits 70 pixels in from the border.
        rcFree.left = bQatAbove ? nAfterQat : rcFree.left + 70;
        rcFree.top += pHook->GetFrameBorder();
        rcFree.bottom -= 3;
        const BOOL bClose = (lStyle & WS_SYSMENU) != 0;
        // A tool window keeps its close button enabled whatever its system menu says.
        const BOOL bCloseEnabled = (lExStyle & WS_EX_TOOLWINDOW) || !IsSystemCommandDisabled(hFrame, SC_CLOSE);
        // Minimize and maximize need the system menu and at least one of the two boxes. They are
        // not shown on tool windows or on a maximized child window.
        const BOOL bMinMax = (lStyle & WS_SYSMENU) && (lStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) &&
                             !(lExStyle & WS_EX_TOOLWINDOW) && !((lStyle & WS_CHILD) && (lStyle & WS_MAXIMIZE));
        if (pHook->IsDwmEnabled()) {
            // Under DWM no buttons are wanted, so the loop below removes any caption buttons left
            // from an earlier layout.
            rcFree.right -= 100; // the system draws its buttons there
        } else {
            // The buttons are squares of height h, laid from right to left. With right 1000 and h
            // 26: close takes 974–1000, maximize or restore 948–974, minimize 922–948, and
            // rcFree.right ends at 922.
            const int h = rcFree.Height();
            auto add = [&](UINT nId, BOOL bEnabled) {
                wanted.push_back(nId);
                places.push_back(CRect(rcFree.right - h, rcFree.top, rcFree.right, rcFree.bottom));
                enabled.push_back(bEnabled);
                rcFree.right -= h;
            };
            if (bClose)
                add(SC_CLOSE, bCloseEnabled);
            if (bMinMax) {
                // The maximize-box style decides whether this button is enabled, even when it
                // shows as restore.
                add((lStyle & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, (lStyle & WS_MAXIMIZEBOX) != 0);
                add(SC_MINIMIZE, (lStyle & WS_MINIMIZEBOX) != 0);
            }
        }
        // The title: centred in its rectangle, or in the free area when it
        // would meet the QAT.
        CString strText;
        CWnd::FromHandle(hFrame)->GetWindowText(strText);
        m_strCachedTitle = strText;
        // With the QAT above, the left edge works out to 70 whatever rcFree.left is; otherwise the
        // next line puts it 70 pixels past the caption's left.
        CRect rcTitle(rcFree.left + 70 - (bQatAbove ? rcFree.left : 0), rcFree.top, rcFree.right, rcFree.bottom);
        if (!bQatAbove)
            rcTitle.left = m_rcCaption.left + 70;
        CFont* pOld = pDC->SelectObject(&GetRibbonTheme()->m_fontCaption);
        // The width is the text extent plus 20, capped at the rectangle's width and never
        // negative. Text 180 wide in a 400-wide rectangle gives 200.
        int w = std::min<int>(pDC->GetTextExtent(strText).cx + 20, std::max<int>(rcTitle.Width(), 0));
        pDC->SelectObject(pOld);
        const int xMid = (rcTitle.left + rcTitle.right) / 2;
        // Centred on xMid: xMid 500 and w 200 give 400–600.
        m_rcTitle = CRect(xMid - w / 2, rcTitle.top, xMid - w / 2 + w, rcTitle.bottom);
        // When the centred title would start within 12 pixels of the QAT's right edge, it is
        // centred in rcFree instead and clipped to rcFree's width.
        if (bQatAbove && m_rcTitle.left < m_rcQuickAccess.right + 12) {
            w = std::min<int>(w, std::max<int>(rcFree.Width(), 0));
            const int xFree = (rcFree.left + rcFree.right) / 2;
            m_rcTitle = CRect(xFree - w / 2, rcFree.top, xFree - w / 2 + w, rcFree.bottom);
        }
    } else if (bQatAbove) {
        // Without a frame hook only the left edge moves past the QAT; no buttons are wanted and
        // the title stays empty.
        rcFree.left = nAfterQat;
    }

    // Caption buttons: made on first need, dropped when no longer wanted.
    for (int i = m_pControls->GetCount() - 1; i >= 0; i--) {
        CQXPControl* c = m_pControls->GetAt(i);
        if (IsCaptionButtonId(c->GetID()) && dynamic_cast<CRibbonCaptionButton*>(c) &&
            std::find(wanted.begin(), wanted.end(), (UINT)c->GetID()) == wanted.end())
            m_pControls->Remove(c);
    }
    // Reuses a caption button that already has the id. A new one reads its tooltip from the system
    // menu once, when it is made; its place and enabled state are set on every layout.
    for (size_t i = 0; i < wanted.size(); i++) {
        CQXPControl* c = NULL;
        for (int j = 0; j < m_pControls->GetCount() && !c; j++)
            if (m_pControls->GetAt(j)->GetID() == (int)wanted[i] && dynamic_cast<CRibbonCaptionButton*>(m_pControls->GetAt(j)))
                c = m_pControls->GetAt(j);
        if (!c) {
            c = m_pControls->AddControl(new CRibbonCaptionButton, (int)wanted[i]);
            // wanted is filled only inside the pHook branch, so pHook is set whenever this line
            // runs.
            c->SetTooltip(SystemMenuText(pHook->GetHwnd(), wanted[i]));
        }
        c->SetRect(places[i]);
        c->SetEnabled(enabled[i]);
    }

    // Contextual headers over runs of contextual tabs.
    if (m_rcCaption.IsRectEmpty())
        return;
    // A tab takes part only when it is shown, the tab row is visible and its rectangle is not
    // empty; the headers take their extent from these tab edges.
    std::vector<RibbonTabInfo> tabs;
    for (CQXPRibbonTab* t : Tabs()) {
        RibbonTabInfo info;
        info.bVisible = t->IsVisible() && m_bTabsVisible && !t->GetRect().IsRectEmpty();
        info.nContextColor = t->m_nContextColor;
        info.strContextCaption = t->m_strContextCaption;
        info.left = t->GetRect().left;
        info.right = t->GetRect().right;
        tabs.push_back(info);
    }
    // The left and right bounds passed are rcFree's, so headers stay between the QAT and the
    // caption buttons.
    m_contextHeaders = BuildContextHeaders(tabs, rcFree.top, m_rcCaption.bottom, rcFree.left, rcFree.right);
    // Only an existing title is moved, and it keeps its width.
    if (pHook && !m_rcTitle.IsRectEmpty())
        m_rcTitle = KeepTitleClearOfHeaders(m_contextHeaders, m_rcTitle, m_rcTitle.Width(), rcFree.left, rcFree.right);
}

// The QAT rectangle goes to the theme only when the QAT is above and has controls; otherwise an
// empty rectangle is passed. Context headers are drawn in both cases, and the frame counts as
// active when there is no hook.
void CQXPRibbonBar::DrawCaption(CDC* pDC)
{
    CRibbonStyleTheme* pTheme = GetRibbonTheme();
    const BOOL bQatShown = !m_bQuickAccessBelow && m_bQuickAccessVisible && m_pQuickAccessControls->GetCount() > 0;
    const CRect rcQat = bQatShown ? m_rcQuickAccess : CRect();
    RibbonFrameHook* pHook = GetFrameHook();
    if (pHook) {
        pTheme->DrawRibbonFrameCaption(pDC, m_rcCaption, rcQat, pHook->GetHwnd(), pHook->IsFrameActive(), m_rcTitle,
                                       m_pSystemButton != NULL && m_pSystemButton->IsVisible(0),
                                       pHook->IsDwmEnabled());
    } else {
        // The frame's own caption shows the title: the band shows none.
        pTheme->DrawRibbonCaptionArea(pDC, m_rcCaption, rcQat);
    }
    pTheme->DrawRibbonContextHeaders(pDC, m_contextHeaders, 0, pHook && pHook->IsDwmEnabled(),
                                     pHook ? pHook->GetHwnd() : NULL, pHook ? pHook->IsFrameActive() : TRUE);
}

// The pointer goes into m_contextHeaders and stays valid until the next LayoutCaption clears that
// vector.
const CRibbonContextHeader* CQXPRibbonBar::HitTestContextHeader(CPoint point) const
{
    for (const CRibbonContextHeader& h : m_contextHeaders)
        if (h.rc.PtInRect(point))
            return &h;
    return NULL;
}

// Returns 0 for points the ribbon keeps: controls, headers, anything outside the caption,
// customize mode, or no hook. A resizable, non-maximized frame gets HTTOP for the caption's top 5
// pixels; everything else gets HTCAPTION.
int CQXPRibbonBar::HitTestCaption(CPoint point) const
{
    RibbonFrameHook* pHook = GetFrameHook();
    if (!pHook || (m_pCommandBars && m_pCommandBars->IsCustomizeMode()) || !m_rcCaption.PtInRect(point))
        return 0;
    for (int i = 0; i < m_pControls->GetCount(); i++) {
        CQXPControl* c = m_pControls->GetAt(i);
        if (c->IsVisible(0) && c->GetRect().PtInRect(point))
            return 0;
    }
    if (HitTestContextHeader(point))
        return 0;
    const LONG lStyle = ::GetWindowLongA(pHook->GetHwnd(), GWL_STYLE);
    if ((lStyle & WS_THICKFRAME) && !(lStyle & WS_MAXIMIZE) && point.y < m_rcCaption.top + 5)
        return HTTOP;
    return HTCAPTION;
}

// Under DWM, points on the system-drawn caption buttons answer HTTRANSPARENT, so the frame below
// the bar handles them.
LRESULT CQXPRibbonBar::OnNcHitTest(CPoint point)
{
    RibbonFrameHook* pHook = GetFrameHook();
    if (pHook && pHook->IsDwmEnabled()) {
        LRESULT lResult = 0;
        if (pHook->DwmDefHitTest(point, &lResult) &&
            (lResult == HTMINBUTTON || lResult == HTMAXBUTTON || lResult == HTCLOSE || lResult == HTHELP))
            return HTTRANSPARENT;
    }
    return CQXPMenuBar::OnNcHitTest(point);
}

// Only resize-edge hits are passed to the owner site for its cursor. Of HitTestCaption's results
// (0, HTTOP, HTCAPTION), only HTTOP falls in that range.
BOOL CQXPRibbonBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    const int nHit = HitTestCaption(pt);
    CWnd* pSite = GetOwnerSite();
    if (nHit >= HTLEFT && nHit <= HTBOTTOMRIGHT && pSite && ::IsWindow(pSite->GetSafeHwnd()))
        return (BOOL)pSite->SendMessage(WM_SETCURSOR, (WPARAM)pSite->GetSafeHwnd(), MAKELPARAM(nHit, message));
    return CQXPMenuBar::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CQXPRibbonBar::IsFrameComposited() const
{
    RibbonFrameHook* pHook = GetFrameHook();
    return IsVisible() && pHook && pHook->IsDwmEnabled();
}

BOOL CQXPRibbonBar::IsRectInCaption(const CRect& rc) const
{
    CRect rcMeet;
    // Only a composited frame's caption can meet the rectangle; otherwise the result is FALSE even
    // when the rectangles overlap.
    return IsFrameComposited() && rcMeet.IntersectRect(m_rcCaption, rc);
}

// A single click on a context header selects the header's first tab. A double click on a header
// acts as a caption double click when a hook exists. FALSE tells the caller the point was no
// caption hit.
BOOL CQXPRibbonBar::OnCaptionButtonDown(CPoint point, BOOL bDouble)
{
    RibbonFrameHook* pHook = GetFrameHook();
    CWnd* pSite = GetOwnerSite();
    if (const CRibbonContextHeader* pHeader = HitTestContextHeader(point)) {
        if (!bDouble) {
            SelectTab(pHeader->nFirstTab);
            return TRUE;
        }
        if (!pHook)
            return TRUE;
    }
    // A header counts as HTCAPTION here even though HitTestCaption returns 0 over headers.
    const int nHit = HitTestContextHeader(point) ? HTCAPTION : HitTestCaption(point);
    if (!nHit || !pSite)
        return FALSE;
    // Popups close and the bar repaints before the frame starts its own move, size or maximize.
    if (m_pCommandBars)
        m_pCommandBars->ClosePopups();
    UpdateWindow();
    HWND hFrame = pSite->GetSafeHwnd();
    const LONG lStyle = ::GetWindowLongA(hFrame, GWL_STYLE);
    // A double click on the top edge does nothing. On the caption it restores a maximized or
    // minimized frame, or else maximizes one whose maximize box and menu item allow it.
    if (bDouble) {
        if (nHit != HTCAPTION)
            return TRUE;
        if (lStyle & (WS_MAXIMIZE | WS_MINIMIZE))
            pSite->PostMessage(WM_SYSCOMMAND, SC_RESTORE | 2);
        else if ((lStyle & WS_MAXIMIZEBOX) && !IsSystemCommandDisabled(hFrame, SC_MAXIMIZE))
            pSite->PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE | 2);
        return TRUE;
    }
    // A maximized frame is neither moved nor sized from a drag here.
    if (lStyle & WS_MAXIMIZE)
        return TRUE;
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    if (nHit == HTCAPTION)
        pSite->PostMessage(WM_SYSCOMMAND, SC_MOVE | 2, MAKELPARAM(ptScreen.x, ptScreen.y));
    else if (nHit >= HTLEFT && nHit <= HTBOTTOMRIGHT && !IsSystemCommandDisabled(hFrame, SC_SIZE))
        pSite->PostMessage(WM_SYSCOMMAND, 0xF000 + (nHit - 9), MAKELPARAM(ptScreen.x, ptScreen.y));
    return TRUE;
}
