// ribbonpopups.cpp - the ribbon's popups (a minimised ribbon's tab, a
// collapsed group, the QAT's overflow) and the controls that open them.
#include <qx/commandbars.h>
#include <qx/images.h>
#include <qx/keytips.h>
#include <qx/office2007.h>
#include <qx/ribbonpopups.h>
#include <qx/sysutil.h>
#include <qx/tooltips.h>

#include <algorithm>

using namespace qxribbon;

// Walks up the parent command-bar chain from pBar until it meets the ribbon itself or one of the
// two popup kinds that hold their ribbon directly; those popups answer at once without climbing
// further. The walk stops after 64 steps, so a cyclic or very deep parent chain gives NULL instead
// of looping forever; a NULL pBar also gives NULL.
CQXPRibbonBar* AFXAPI QxpGetRibbonBar(CQXPCommandBar* pBar)
{
    for (int nGuard = 0; pBar && nGuard < 64; nGuard++) {
        if (CQXPRibbonBar* pRibbon = dynamic_cast<CQXPRibbonBar*>(pBar))
            return pRibbon;
        if (auto* pGroups = dynamic_cast<CQXPRibbonGroupsPopupToolBar*>(pBar))
            return pGroups->GetRibbonBar();
        if (auto* pMore = dynamic_cast<CQXPRibbonBarMorePopupToolBar*>(pBar))
            return pMore->GetRibbonBar();
        // A bar of any other kind hands the search on to its parent bar.
        pBar = pBar->GetParentCommandBar();
    }
    return NULL;
}

namespace {

// The theme of the ribbon that owns pBar, or NULL when no ribbon is found; callers in this file
// then fall back to the base drawing, draw nothing, or use a default height of 22.
CRibbonStyleTheme* ThemeOf(CQXPCommandBar* pBar)
{
    CQXPRibbonBar* pRibbon = QxpGetRibbonBar(pBar);
    return pRibbon ? pRibbon->GetRibbonTheme() : NULL;
}

// A popup control opens only with a bar in place; each opening replaces
// this empty one with the popup it shows.
void GivePlaceholderPopup(CQXPControlPopup* pControl)
{
    // The creator's reference is dropped once the control has the bar. Every place in this file
    // that hands a new popup to a control follows this same order.
    CQXPPopupToolBar* pBar = CQXPPopupToolBar::CreatePopupToolBar(NULL);
    pControl->SetCommandBar(pBar);
    pBar->InternalRelease();
}

// Copies the ribbon's button and icon sizes into a popup.
CSize RibbonButtonSize(CQXPRibbonBar* pRibbon, CSize szOwn)
{
    // With no ribbon, the popup keeps the size its own base class gives (szOwn).
    return pRibbon ? pRibbon->GetButtonSize() : szOwn;
}

} // namespace

// ---------------------------------------------------------------------------
// CQXPRibbonGroupControlPopup

IMPLEMENT_DYNCREATE(CQXPRibbonGroupControlPopup, CQXPControlPopup)

CQXPRibbonGroupControlPopup::CQXPRibbonGroupControlPopup() : m_pGroup(NULL)
{
    m_controlType = qxpControlButtonPopup;
    m_dwFlags = qxpFlagManualUpdate;
    GivePlaceholderPopup(this);
}

void CQXPRibbonGroupControlPopup::SetGroup(CQXPRibbonGroup* pGroup) { m_pGroup = pGroup; }

CQXPRibbonGroup* CQXPRibbonGroupControlPopup::GetGroup() const
{
    if (m_pGroup)
        return m_pGroup;
    // A copy finds its group by id in the ribbon it sits on each time, so
    // that it never holds on to a group that has gone.
    CQXPRibbonBar* pRibbon = m_pParent ? QxpGetRibbonBar(m_pParent) : NULL;
    // An id of zero or less never matches, so an id-less copy has no group and keeps the base
    // class behaviour in every override below.
    return pRibbon && m_nId > 0 ? pRibbon->FindGroup(m_nId) : NULL;
}

// True only for the control the group itself shows when collapsed: m_pGroup must be set and the
// group must name this object as its popup button. A control whose m_pGroup is set but which the
// group no longer names is treated as a copy.
BOOL CQXPRibbonGroupControlPopup::IsStandIn() const { return m_pGroup && m_pGroup->GetPopupButton() == this; }

BOOL CQXPRibbonGroupControlPopup::IsVisible(DWORD dwSkipFlags) const
{
    if (!CQXPControlPopup::IsVisible(dwSkipFlags))
        return FALSE;
    CQXPRibbonGroup* pGroup = GetGroup();
    // When no group is found the button counts as visible, so a copy whose group has gone still
    // shows. A group that is found hides the button whenever the group is hidden.
    return !pGroup || pGroup->m_bVisible;
}

CSize CQXPRibbonGroupControlPopup::GetSize(CDC* pDC)
{
    // A copy elsewhere (on the QAT) is an ordinary button.
    return IsStandIn() ? GetRect().Size() : CQXPControlPopup::GetSize(pDC);
}

int CQXPRibbonGroupControlPopup::GetIconId() const
{
    // The group's icon when it has one (unless the user gave the button
    // another), else the button's own. A copy on the QAT asks the group it
    // stands for, so that it shows the picture and not the caption.
    CQXPRibbonGroup* pGroup = m_nCustomIconId == 0 ? GetGroup() : NULL;
    if (pGroup && pGroup->m_nIconId > 0)
        return pGroup->m_nIconId;
    return CQXPControlPopup::GetIconId();
}

// Without a ribbon theme, the control draws as a plain popup control.
void CQXPRibbonGroupControlPopup::Draw(CDC* pDC)
{
    CRibbonStyleTheme* pTheme = ThemeOf(GetParent());
    if (!pTheme) {
        CQXPControlPopup::Draw(pDC);
        return;
    }
    if (!IsStandIn()) {
        // A copy (on the QAT): its own face, then an ordinary button.
        pTheme->DrawRibbonGroupQuickAccessButton(pDC, this);
        CQXPControlPopup::Draw(pDC);
        return;
    }
    // The bar's large icon when the group has one drawn at that size,
    // else its small one.
    CSize szIcon = m_pParent->GetIconSize();
    const CSize szLarge = m_pParent->GetLargeIconSize();
    CQXPImageManager* pImages = m_pParent->GetImageManager();
    // The large size is chosen only when the image manager holds an image of its own at the large
    // width. Otherwise szIcon stays the bar's small icon size.
    if (pImages && GetIconId() > 0 && pImages->HasOwnImage((UINT)GetIconId(), szLarge.cx))
        szIcon = szLarge;
    CQXPRibbonTab* pTab = m_pGroup ? m_pGroup->GetTab() : NULL;
    pTheme->DrawRibbonGroupPopupButton(pDC, this, GetImage(szIcon.cx), szIcon, pTab ? pTab->m_nContextColor : 0);
}

// A fresh group popup is built only when the control goes from closed to open (bPopup true while
// m_bPopup is still FALSE), so each opening shows a newly laid out copy of the group. Closing, or
// a repeated open, goes straight to the base class. A group that is not on a ribbon keeps whatever
// bar the control already holds, such as the placeholder.
BOOL CQXPRibbonGroupControlPopup::OnSetPopup(BOOL bPopup)
{
    CQXPRibbonGroup* pGroup = bPopup && !m_bPopup ? GetGroup() : NULL;
    if (pGroup && pGroup->GetRibbonBar()) {
        CQXPRibbonGroupPopupToolBar* pPopup = new CQXPRibbonGroupPopupToolBar(pGroup);
        // The popup joins the command-bars set of the button's own bar. When that bar belongs to
        // no set, the bar's owner site is passed on instead; OnRButtonUp, for example, sends its
        // message to that site.
        pPopup->SetCommandBars(m_pParent ? m_pParent->GetCommandBars() : NULL);
        if (m_pParent && !m_pParent->GetCommandBars())
            pPopup->SetOwnerSite(m_pParent->GetOwnerSite());
        SetCommandBar(pPopup);
        pPopup->InternalRelease();
    }
    return CQXPControlPopup::OnSetPopup(bPopup);
}

void CQXPRibbonGroupControlPopup::Copy(CQXPControl* pControl, BOOL bRecursive)
{
    // The copy stands for the group of the same id in the ribbon it goes
    // to (GetGroup): never for the source's group, which may be another
    // ribbon's or go away.
    CQXPControlPopup::Copy(pControl, bRecursive);
}

// ---------------------------------------------------------------------------
// The QAT's customise and more buttons

IMPLEMENT_DYNCREATE(CQXPRibbonBarControlQuickAccessPopup, CQXPControlPopup)
IMPLEMENT_DYNCREATE(CRibbonQuickAccessMore, CQXPRibbonBarControlQuickAccessPopup)

CQXPRibbonBarControlQuickAccessPopup::CQXPRibbonBarControlQuickAccessPopup()
{
    m_controlType = qxpControlPopup;
    m_dwFlags = qxpFlagManualUpdate | qxpFlagNoMovable;
    m_bShadow = FALSE;
    GivePlaceholderPopup(this);
}

// The size depends only on the theme's control height, or 22 when no ribbon theme is found.
// QuickAccessButtonSize turns that height into the button's size.
CSize CQXPRibbonBarControlQuickAccessPopup::GetSize(CDC* pDC)
{
    (void)pDC;
    CRibbonStyleTheme* pTheme = ThemeOf(GetParent());
    return QuickAccessButtonSize(pTheme ? pTheme->m_metrics.nControlHeight : 22);
}

// Nothing is drawn without a ribbon theme. The customise and more buttons share this drawing, told
// apart by IsMoreButton, which is passed along with the hot and open states and the glass flags.
void CQXPRibbonBarControlQuickAccessPopup::Draw(CDC* pDC)
{
    if (CRibbonStyleTheme* pTheme = ThemeOf(GetParent()))
        pTheme->DrawRibbonQuickAccessButton(pDC, GetRect(), IsMoreButton(), GetSelected(), GetPopuped(),
                                            CRibbonStyleTheme::GetGlassFlags(this));
}

// Each opening asks the ribbon for a new popup: CreateMorePopup for the more button,
// CreateQuickAccessPopup otherwise. With no ribbon, or no popup returned, the function returns
// FALSE without calling the base class, so the button does not open on its placeholder.
BOOL CQXPRibbonBarControlQuickAccessPopup::OnSetPopup(BOOL bPopup)
{
    if (bPopup && !m_bPopup) {
        CQXPRibbonBar* pRibbon = QxpGetRibbonBar(GetParent());
        CQXPPopupBar* pPopup = NULL;
        if (pRibbon)
            pPopup = IsMoreButton() ? pRibbon->CreateMorePopup() : pRibbon->CreateQuickAccessPopup(this);
        if (!pPopup)
            return FALSE;
        SetCommandBar(pPopup);
        pPopup->InternalRelease();
    }
    return CQXPControlPopup::OnSetPopup(bPopup);
}

// ---------------------------------------------------------------------------
// CRibbonScrollButton

CRibbonScrollButton::CRibbonScrollButton(BOOL bLeft) : m_bLeft(bLeft) { m_dwFlags = 0x12; }

void CRibbonScrollButton::Draw(CDC* pDC)
{
    if (CRibbonStyleTheme* pTheme = ThemeOf(GetParent()))
        pTheme->DrawRibbonScrollButton(pDC, GetRect(), m_bLeft, GetSelected(), GetPressed());
}

// The scroller is found from the button's parent bar, which must be the ribbon or a groups popup;
// on any other bar a scroll does nothing.
void CRibbonScrollButton::ScrollOwner()
{
    if (CRibbonGroupScroller* pScroller = CRibbonGroupScroller::GetGroupScroller(GetParent()))
        pScroller->Scroll(m_bLeft);
}

void CRibbonScrollButton::OnExecute() { ScrollOwner(); }

// A keyboard click, a bar without a window, or a click whose left button is already up takes the
// normal button path. A held mouse press instead scrolls one step at once and then runs its own
// message loop, repeating steps while the button stays down.
void CRibbonScrollButton::OnClick(BOOL bKeyboard, CPoint pt)
{
    CQXPCommandBar* pBar = GetParent();
    HWND hWnd = pBar ? pBar->GetSafeHwnd() : NULL;
    if (bKeyboard || !hWnd || !(::GetKeyState(VK_LBUTTON) & 0x8000)) {
        CQXPControlButton::OnClick(bKeyboard, pt);
        return;
    }
    // The extra reference keeps this control alive while the loop dispatches messages that could
    // remove it from its bar. It is released on the last line.
    InternalAddRef();
    m_nPressed = TRUE;
    ScrollOwner();
    // Both delays derive from the system double-click time: nFirst is the wait before the second
    // step, and nNext the wait between each later step.
    const RepeatDelays delays = ScrollRepeatDelays(::GetDoubleClickTime());
    ::SetTimer(hWnd, kRepeatTimer, delays.nFirst, NULL);
    ::SetCapture(hWnd);
    BOOL bFirst = TRUE;
    MSG msg;
    // The loop runs only while the bar keeps the capture and the button stays visible. Losing the
    // capture, or a scroll that hides this button, ends the repeat.
    while (::GetCapture() == hWnd && IsVisible(0)) {
        // WM_QUIT is posted again so that the application's own message loop still receives it and
        // exits.
        if (!::GetMessageA(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        // Only this bar's repeat timer scrolls. After the first tick the timer is reset once, to
        // the nNext interval.
        if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == kRepeatTimer) {
            ScrollOwner();
            if (bFirst)
                ::SetTimer(hWnd, kRepeatTimer, delays.nNext, NULL);
            bFirst = FALSE;
            continue;
        }
        // A button-up or Escape ends the repeat. That message is consumed here and never
        // dispatched.
        if (msg.message == WM_LBUTTONUP || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // The window may have been destroyed while messages were dispatched, so the capture and the
    // timer are touched only if it still exists.
    if (::IsWindow(hWnd)) {
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
        ::KillTimer(hWnd, kRepeatTimer);
    }
    m_nPressed = FALSE;
    // A button hidden while held loses its hot state, so it is not drawn selected when it shows
    // again.
    if (!IsVisible(0))
        m_nSelected = 0;
    if (::IsWindow(hWnd))
        pBar->Redraw();
    InternalRelease();
}

// ---------------------------------------------------------------------------
// CRibbonGroupScroller

CRibbonGroupScroller::CRibbonGroupScroller()
    : m_pBar(NULL), m_pScrollLeft(NULL), m_pScrollRight(NULL), m_pHotGroup(NULL)
{
}

// Only the ribbon and the groups popups own a scroller; any other bar, and NULL, gives NULL.
CRibbonGroupScroller* AFXAPI CRibbonGroupScroller::GetGroupScroller(CQXPCommandBar* pBar)
{
    if (CQXPRibbonBar* pRibbon = dynamic_cast<CQXPRibbonBar*>(pBar))
        return pRibbon->GetGroupScroller();
    if (auto* pPopup = dynamic_cast<CQXPRibbonGroupsPopupToolBar*>(pBar))
        return pPopup->GetGroupScroller();
    return NULL;
}

// Both buttons are inserted at index 0, the right one first and then the left, so the left button
// ends up first and the right second, ahead of every other control. Both start hidden until
// ShowScrollButtons reveals them.
void CRibbonGroupScroller::CreateScrollButtons(CQXPCommandBar* pBar)
{
    m_pBar = pBar;
    m_pScrollRight = pBar->GetControls()->AddControl(new CRibbonScrollButton(FALSE), 0);
    m_pScrollLeft = pBar->GetControls()->AddControl(new CRibbonScrollButton(TRUE), 0);
    m_pScrollLeft->SetHideFlag(qxpHideScroll, TRUE);
    m_pScrollRight->SetHideFlag(qxpHideScroll, TRUE);
}

// Does nothing before CreateScrollButtons. Each shown button becomes a kScrollButtonWidth strip
// over one end of the groups area, overhanging that end by one pixel. For example, with a groups
// rect from 0 to 500 and a width of 12, the left button spans -1 to 12 and the right 488 to 501. A
// button being hidden keeps its old rect.
void CRibbonGroupScroller::ShowScrollButtons(BOOL bLeft, BOOL bRight)
{
    if (!m_pScrollLeft || !m_pScrollRight)
        return;
    CRect rc;
    GetGroupsRect(&rc);
    m_pScrollLeft->SetHideFlag(qxpHideScroll, !bLeft);
    m_pScrollRight->SetHideFlag(qxpHideScroll, !bRight);
    if (bLeft)
        m_pScrollLeft->SetRect(CRect(rc.left - 1, rc.top, rc.left + kScrollButtonWidth, rc.bottom));
    if (bRight)
        m_pScrollRight->SetRect(CRect(rc.right - kScrollButtonWidth, rc.top, rc.right + 1, rc.bottom));
}

// Shown means only that the scroll hide flag is clear; other hide flags are not checked.
BOOL CRibbonGroupScroller::IsScrollButtonShown(BOOL bLeft) const
{
    CQXPControl* pButton = GetScrollButton(bLeft);
    return pButton && !(pButton->GetHideFlags() & qxpHideScroll);
}

void CRibbonGroupScroller::RelayoutOwner()
{
    if (m_pBar)
        m_pBar->OnRecalcLayout();
}

// Gives 0 when there is no scrolled collection.
int CRibbonGroupScroller::GetScrollOffset() const
{
    CQXPRibbonGroupCollection* pGroups = GetScrolledGroups();
    return pGroups ? pGroups->m_nScrollOffset : 0;
}

// ScrollGroupsOffset gives the next offset in the chosen direction. If it returns the current
// offset, nothing changes and FALSE is returned. Otherwise the new offset is stored and the owning
// bar is laid out again, so the groups and the buttons move.
BOOL CRibbonGroupScroller::Step(BOOL bToLeft)
{
    CQXPRibbonGroupCollection* pGroups = GetScrolledGroups();
    if (!pGroups)
        return FALSE;
    const int nOffset = ScrollGroupsOffset(pGroups->m_nScrollOffset, bToLeft);
    if (nOffset == pGroups->m_nScrollOffset)
        return FALSE;
    pGroups->m_nScrollOffset = nOffset;
    RelayoutOwner();
    return TRUE;
}

// nLeft and nRight are the control's edges measured from the groups area's left edge, and
// nVisibleWidth is that area's width. The shown state of each scroll button is also passed to
// EnsureVisibleOffset. As in Step, a changed offset is stored and the bar laid out again.
BOOL CRibbonGroupScroller::EnsureVisible(CQXPRibbonGroupCollection* pGroups, int nLeft, int nRight, int nVisibleWidth)
{
    const int nOffset = pGroups->m_nScrollOffset;
    const int nNew = EnsureVisibleOffset(nOffset, nLeft, nRight, nVisibleWidth, IsScrollButtonShown(TRUE),
                                         IsScrollButtonShown(FALSE));
    if (nNew == nOffset)
        return FALSE;
    pGroups->m_nScrollOffset = nNew;
    RelayoutOwner();
    return TRUE;
}

// Setting the same group again does nothing, so mouse moves within one group cause no redraws.
// Only the old and new groups' rectangles are redrawn, and only while the bar's window exists; the
// stored group changes even without a window.
void CRibbonGroupScroller::SetHotGroup(CQXPRibbonGroup* pGroup)
{
    if (pGroup == m_pHotGroup)
        return;
    HWND hWnd = m_pBar ? m_pBar->GetSafeHwnd() : NULL;
    const BOOL bWindow = hWnd && ::IsWindow(hWnd);
    // Stored first: the bar paints each group at once into its copy, the
    // old one no longer lit.
    CQXPRibbonGroup* pOld = m_pHotGroup;
    m_pHotGroup = pGroup;
    if (pOld && bWindow)
        m_pBar->Redraw(pOld->GetRect());
    if (pGroup && bWindow) {
        m_pBar->Redraw(pGroup->GetRect());
        // Leaving the bar lets the group go.
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hWnd, 0};
        ::TrackMouseEvent(&tme);
    }
}

// ---------------------------------------------------------------------------
// CQXPRibbonGroupsPopupToolBar

IMPLEMENT_DYNAMIC(CQXPRibbonGroupsPopupToolBar, CQXPPopupToolBar)

BEGIN_MESSAGE_MAP(CQXPRibbonGroupsPopupToolBar, CQXPPopupToolBar)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CQXPRibbonGroupsPopupToolBar::CQXPRibbonGroupsPopupToolBar(CQXPRibbonBar* pRibbon) : m_pRibbon(pRibbon)
{
    // The popup lays its groups out itself, and the popups of its controls
    // drop down below them as on the ribbon (not beside them like submenus).
    SetFlags(qxpFlagGroupedLayout);
    // The popup owns this collection: the destructor empties it and then drops the reference taken
    // here.
    m_pGroups = new CQXPRibbonGroupCollection(this, pRibbon);
    if (pRibbon)
        EnableAnimation(pRibbon->IsAnimationEnabled());
}

CQXPRibbonGroupsPopupToolBar::~CQXPRibbonGroupsPopupToolBar()
{
    m_pGroups->RemoveAll();
    m_pGroups->InternalRelease();
}

CSize CQXPRibbonGroupsPopupToolBar::GetButtonSize() const
{
    return RibbonButtonSize(m_pRibbon, CQXPPopupToolBar::GetButtonSize());
}

CSize CQXPRibbonGroupsPopupToolBar::GetIconSize() const
{
    return m_pRibbon ? m_pRibbon->GetIconSize() : CQXPPopupToolBar::GetIconSize();
}

CQXPRibbonGroup* CQXPRibbonGroupsPopupToolBar::AddGroupCopy(CQXPRibbonGroup* pSource)
{
    // A group of the source's own class (a program's group draws and lays
    // out in the popup as on the ribbon).
    CQXPRibbonGroup* pCopy = QxpCreateObjectAs<CQXPRibbonGroup>(pSource->GetRuntimeClass());
    if (!pCopy)
        pCopy = new CQXPRibbonGroup;
    // InsertAt(-1) adds the copy at the end. The pointer it returns is the one kept, rather than
    // the one passed in.
    pCopy = m_pGroups->InsertAt(-1, pCopy);
    pCopy->Copy(pSource); // shown on this popup, in the look of the ribbon
    return pCopy;
}

// Before scrolling, the selection is cleared and key tips are hidden, so nothing stays selected or
// tipped at a position the scroll moves. A popup whose ribbon is gone, or whose window does not
// exist, does not scroll.
void CQXPRibbonTabPopupToolBar::CGroupScroller::Scroll(BOOL bToLeft)
{
    CQXPRibbonTabPopupToolBar* pPopup = GetPopup();
    pPopup->SetSelected(-1);
    if (CQXPCommandBars* pBars = pPopup->GetCommandBars())
        pBars->HideKeyboardTips();
    if (!pPopup->m_pRibbon || !::IsWindow(pPopup->GetSafeHwnd()))
        return;
    Step(bToLeft);
}

CQXPRibbonGroupCollection* CQXPRibbonTabPopupToolBar::CGroupScroller::GetScrolledGroups() const
{
    return GetPopup()->m_pGroups;
}

// Only controls inside one of the popup's groups, or group buttons of this class, are scrolled
// into view. The control's rect becomes offsets from the band's left edge. For example, with
// m_rcGroups.left at 0, a control spanning 620 to 680 in a 600-wide band asks for 620..680 against
// a width of 600.
void CQXPRibbonTabPopupToolBar::EnsureVisible(CQXPControl* pControl)
{
    // Never the scroll buttons themselves, which sit at the band's ends.
    if (!pControl || (!FindControlGroup(pControl) && !dynamic_cast<CQXPRibbonGroupControlPopup*>(pControl)))
        return;
    if (!::IsWindow(m_hWnd))
        return;
    const CRect rc = pControl->GetRect();
    m_groupScroller.EnsureVisible(m_pGroups, rc.left - m_rcGroups.left, rc.right - m_rcGroups.left,
                                  m_rcGroups.Width());
}

void CQXPRibbonTabPopupToolBar::CGroupScroller::GetGroupsRect(RECT* pRect) const { *pRect = GetPopup()->m_rcGroups; }

CQXPRibbonGroup* CQXPRibbonTabPopupToolBar::CGroupScroller::HitTestGroup(CPoint point) const
{
    CQXPRibbonTabPopupToolBar* pPopup = GetPopup();
    return pPopup->m_rcGroups.PtInRect(point) ? pPopup->m_pGroups->HitTest(point) : NULL;
}

// For a single-group popup the whole client area counts as the groups area. Without a window, the
// rect is empty.
void CQXPRibbonGroupPopupToolBar::CGroupScroller::GetGroupsRect(RECT* pRect) const
{
    ::SetRectEmpty(pRect);
    if (::IsWindow(m_pBar->GetSafeHwnd()))
        ::GetClientRect(m_pBar->GetSafeHwnd(), pRect);
}

// A single-group popup holds one copy, so hit testing checks only that copy's rectangle.
CQXPRibbonGroup* CQXPRibbonGroupPopupToolBar::CGroupScroller::HitTestGroup(CPoint point) const
{
    CQXPRibbonGroup* pCopy = static_cast<CQXPRibbonGroupPopupToolBar*>(m_pBar)->GetGroupCopy();
    return pCopy && pCopy->GetRect().PtInRect(point) ? pCopy : NULL;
}

// The ribbon adds key tips for this popup's groups, placed within m_rcGroups. Nothing is added
// without a ribbon, a tip list or a window.
void CQXPRibbonGroupsPopupToolBar::CreateKeyboardTips(CQXPKeyboardTips* pTips)
{
    if (m_pRibbon && pTips && ::IsWindow(m_hWnd))
        m_pRibbon->AddGroupKeyTips(pTips, this, m_pGroups, m_rcGroups);
}

// When the tip's control belongs to one of the popup's groups, the ribbon first gets the chance to
// open it as a collapsed control. If the ribbon does so, the base handling is skipped; otherwise,
// and for tips on other controls, the base class runs.
void CQXPRibbonGroupsPopupToolBar::OnKeyboardTip(CQXPKeyboardTip* pTip)
{
    CQXPControl* pControl = pTip ? pTip->pControl : NULL;
    for (CQXPRibbonGroup* g : *m_pGroups)
        if (pControl && m_pRibbon && g->IndexOf(pControl) >= 0 && m_pRibbon->OpenCollapsedControlIn(this, g, pControl))
            return;
    CQXPPopupToolBar::OnKeyboardTip(pTip);
}

// With no ribbon, the hot group is always tracked; with a ribbon, only when its theme lights hot
// groups.
void CQXPRibbonGroupsPopupToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    CRibbonGroupScroller* pScroller = GetGroupScroller();
    if (!m_pRibbon || m_pRibbon->GetRibbonTheme()->m_bHotGroups)
        pScroller->SetHotGroup(pScroller->HitTestGroup(point));
    CQXPPopupToolBar::OnMouseMove(nFlags, point);
}

// SetHotGroup arms TME_LEAVE only when the hot group changes, so clearing it here lets the next
// entry arm the tracking again.
void CQXPRibbonGroupsPopupToolBar::OnMouseLeave()
{
    GetGroupScroller()->SetHotGroup(NULL);
    Default();
}

// The owner site may claim a right click on a control by returning 1 from WM_QXP_CONTROLRBUTTONUP.
// Otherwise the ribbon handles the click for this popup, provided the window survived. The
// reference taken first keeps the popup alive if the site's handler closes it.
void CQXPRibbonGroupsPopupToolBar::OnRButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (IsCustomizeMode() || !m_pRibbon)
        return;
    InternalAddRef();
    if (CQXPControl* pControl = m_pControls->HitTest(point)) {
        CWnd* pSite = GetOwnerSite();
        if (pSite && ::IsWindow(pSite->GetSafeHwnd()) &&
            pSite->SendMessage(WM_QXP_CONTROLRBUTTONUP, (WPARAM)&point, (LPARAM)pControl) == 1) {
            InternalRelease();
            return;
        }
    }
    if (::IsWindow(m_hWnd))
        m_pRibbon->OnPopupRButtonUp(this, point);
    InternalRelease();
}

// Each control's row spans the full width of the groups area, at the control's own top and bottom.
void CQXPRibbonGroupsPopupToolBar::SetControlRows()
{
    for (int i = 0; i < m_pControls->GetCount(); i++) {
        CQXPControl* c = m_pControls->GetAt(i);
        const CRect rc = c->GetRect();
        c->SetRowRect(CRect(m_rcGroups.left, rc.top, m_rcGroups.right, rc.bottom));
    }
}

// The base groups popup paints only the ribbon face; the tab popup overrides this to add its band.
void CQXPRibbonGroupsPopupToolBar::DrawBackground(CDC* pDC, CRibbonStyleTheme* pTheme, const CRect& rcClient)
{
    pTheme->FillRibbonFace(pDC, rcClient);
}

// Gives the first group that holds the control, or NULL. Controls added straight to the bar, such
// as the scroll buttons, give NULL here.
CQXPRibbonGroup* CQXPRibbonGroupsPopupToolBar::FindControlGroup(const CQXPControl* pControl) const
{
    for (CQXPRibbonGroup* g : *m_pGroups)
        if (g->IndexOf(pControl) >= 0)
            return g;
    return NULL;
}

// Controls inside a group get their tooltip here; all others go to the base class. Inside a group,
// a disallowed tooltip or empty text gives -1. The hit id is the control's index plus one, so
// index 0 gives 1, never 0. The tool rect is the whole groups area, not the control's own rect.
INT_PTR CQXPRibbonGroupsPopupToolBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    CQXPControl* pControl = m_pControls->HitTest(point);
    if (!pControl || !pControl->IsVisible() || !FindControlGroup(pControl))
        return CQXPPopupToolBar::OnToolHitTest(point, pTI);
    if (!IsToolTipAllowed())
        return -1;
    const CString strTip = GetControlToolTipText(pControl);
    if (strTip.IsEmpty())
        return -1;
    const INT_PTR nHit = (INT_PTR)pControl->GetIndex() + 1;
    return pTI ? FillToolHitInfo(pTI, m_hWnd, m_rcGroups, nHit, strTip) : nHit;
}

// The popup's background (DrawBackground), then the groups.
void CQXPRibbonGroupsPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClip)
{
    // Nothing is drawn without a ribbon. The background mode and font are set for the groups and
    // restored afterwards.
    if (!m_pRibbon)
        return;
    CRibbonStyleTheme* pTheme = m_pRibbon->GetRibbonTheme();
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nMode = pDC->SetBkMode(TRANSPARENT);
    DrawBackground(pDC, pTheme, rcClient);
    CFont* pOld = pDC->SelectObject(GetControlFont());
    m_pRibbon->DrawGroupsIn(pDC, m_pGroups, rcClip);
    pDC->SelectObject(pOld);
    pDC->SetBkMode(nMode);
}

// ---------------------------------------------------------------------------
// CQXPRibbonTabPopupToolBar

IMPLEMENT_DYNAMIC(CQXPRibbonTabPopupToolBar, CQXPRibbonGroupsPopupToolBar)

CQXPRibbonTabPopupToolBar::CQXPRibbonTabPopupToolBar(CQXPRibbonBar* pRibbon, CQXPRibbonTab* pTab)
    : CQXPRibbonGroupsPopupToolBar(pRibbon), m_pSourceTab(pTab)
{
    m_nContextColor = pTab->m_nContextColor;
    // Its own scroll buttons, over the ends of its band: first among its
    // controls, so that they take the pointer from the groups under them.
    m_groupScroller.CreateScrollButtons(this);
    // One copy is made per source group, in the tab's order, which GetSourceOf relies on.
    for (CQXPRibbonGroup* g : *pTab->GetGroups())
        AddGroupCopy(g);
}

// The ribbon is told only when tracking ends successfully and this popup is still the ribbon's
// current tab popup, so a popup that has already been replaced does not report a close.
BOOL CQXPRibbonTabPopupToolBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    const BOOL bResult = CQXPRibbonGroupsPopupToolBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
    if (!bMode && bResult && m_pRibbon && m_pRibbon->GetTabPopup() == this)
        m_pRibbon->OnTabPopupClosed(m_pSourceTab);
    return bResult;
}

// An index past the tab's current group count gives NULL, as does a group that is not among the
// copies.
CQXPRibbonGroup* CQXPRibbonTabPopupToolBar::GetSourceOf(const CQXPRibbonGroup* pCopy) const
{
    // The copies were made in the tab's order, one per group.
    for (int i = 0; i < m_pGroups->GetCount(); i++)
        if (m_pGroups->GetAt(i) == pCopy)
            return i < m_pSourceTab->GetGroups()->GetCount() ? m_pSourceTab->GetGroups()->GetAt(i) : NULL;
    return NULL;
}

// A control is in the top row when no other visible, non-empty control lies wholly above it,
// meaning its bottom is at or above this control's top. For example, a control with bottom 38
// keeps a control with top 40 out of the top row. NULL is never in the top row.
BOOL CQXPRibbonTabPopupToolBar::IsInTopRow(const CQXPControl* pControl) const
{
    if (!pControl)
        return FALSE;
    const CRect rc = pControl->GetRect();
    for (int i = 0; i < m_pControls->GetCount(); i++) {
        const CQXPControl* c = m_pControls->GetAt(i);
        if (c != pControl && c->IsVisible(0) && c->GetRect().bottom <= rc.top && !c->GetRect().IsRectEmpty())
            return FALSE;
    }
    return TRUE;
}

// When the action is 2, no control's popup is open, the selection is in the top row and this popup
// is the ribbon's tab popup, the tab row takes over the selection and 1 is returned. Otherwise the
// base class handles the key.
int CQXPRibbonTabPopupToolBar::ProcessSpecialKey(int nAction)
{
    CQXPRibbonControlTab* pRow = m_pRibbon ? m_pRibbon->GetTabControl() : NULL;
    if (nAction == 2 && m_nPopuped == -1 && pRow && IsInTopRow(GetSelected()) && m_pRibbon->GetTabPopup() == this) {
        pRow->SelectFromPopup(3);
        return 1;
    }
    return CQXPRibbonGroupsPopupToolBar::ProcessSpecialKey(nAction);
}

// The groups are laid out within m_rcGroups with fixed margins; then each control's row is widened
// to the band.
void CQXPRibbonTabPopupToolBar::LayoutPopupGroups(CDC* pDC)
{
    m_pGroups->Layout(pDC, m_rcGroups, CRect(4, 3, 6, 3));
    SetControlRows();
}

void CQXPRibbonTabPopupToolBar::DrawBackground(CDC* pDC, CRibbonStyleTheme* pTheme, const CRect& rcClient)
{
    // The ribbon's face under the band's own background, whose edges lie
    // just outside the popup.
    pTheme->FillRibbonFace(pDC, rcClient);
    pTheme->DrawRibbonPopupGroupsArea(pDC, rcClient, m_nContextColor);
}

void CQXPRibbonTabPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClip)
{
    // The groups clip to the band so that scrolled ones end at its edges;
    // the scroll buttons go over them.
    pDC->SaveDC();
    pDC->IntersectClipRect(m_rcGroups);
    CQXPRibbonGroupsPopupToolBar::DrawCommandBar(pDC, rcClip);
    pDC->RestoreDC(-1);
    CRect rcInter;
    // The scroll buttons are drawn after the clip is restored, and only when visible and touching
    // rcClip, so they appear on top of the groups.
    for (BOOL bLeft : {TRUE, FALSE})
        if (CQXPControl* pButton = m_groupScroller.GetScrollButton(bLeft))
            if (pButton->IsVisible(0) && rcInter.IntersectRect(pButton->GetRect(), rcClip))
                pButton->Draw(pDC);
}

// A call made while layout is already running gets the present size instead of starting another
// pass. Without a ribbon window, the size is 0 by 0.
CSize CQXPRibbonTabPopupToolBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    (void)nLength;
    (void)dwMode;
    if (m_bInLayout)
        return GetPresentSize();
    if (!m_pRibbon || !::IsWindow(m_pRibbon->GetSafeHwnd()))
        return CSize(0, 0);
    m_bInLayout = TRUE;
    // Placement works in screen coordinates: the tab row rect is converted from ribbon client to
    // screen, and the work area is found around it unless m_rcWorkArea was already set.
    CRect rcRibbon, rcTabRow = m_pRibbon->GetTabRowRect();
    m_pRibbon->GetWindowRect(&rcRibbon);
    m_pRibbon->ClientToScreen(&rcTabRow);
    const CRect rcWork = !m_rcWorkArea.IsRectEmpty()
                             ? m_rcWorkArea
                             : QxpGetPopupWorkArea(GetMultiMonitorHelper(), rcTabRow.TopLeft(), rcTabRow);
    // The ribbon's bar state decides the band height, and PlaceTabPopup fits the popup rect to it.
    const int nHeight = m_pRibbon->GetBarState().CalcGroupsHeight();
    const CRect rc = PlaceTabPopup(rcRibbon, rcWork, rcTabRow, nHeight);
    // The band starts at the client origin and takes the placed width. For example, a placed rect
    // 800 wide with a height of 92 gives m_rcGroups of 0,0,800,92.
    m_rcGroups = CRect(0, 0, rc.Width(), nHeight);
    // Before the window exists, the DC is made for NULL, which CClientDC takes as the screen.
    CClientDC dc(m_hWnd && ::IsWindow(m_hWnd) ? this : NULL);
    LayoutPopupGroups(&dc);
    m_bInLayout = FALSE;
    return rc.Size();
}

// ---------------------------------------------------------------------------
// CQXPRibbonGroupPopupToolBar

IMPLEMENT_DYNCREATE(CQXPRibbonGroupPopupToolBar, CQXPRibbonGroupsPopupToolBar)

CQXPRibbonGroupPopupToolBar::CQXPRibbonGroupPopupToolBar(CQXPRibbonGroup* pGroup)
    : CQXPRibbonGroupsPopupToolBar(pGroup ? pGroup->GetRibbonBar() : NULL), m_pSourceGroup(pGroup)
{
    // A NULL group leaves the popup empty, and CalcDynamicLayout then returns 0 by 0.
    if (!pGroup)
        return;
    if (CQXPRibbonTab* pTab = pGroup->GetTab())
        m_nContextColor = pTab->m_nContextColor;
    if (m_pRibbon) {
        // The bottom border holds the group caption, one pixel taller than the theme's caption
        // height. For example, a caption of 15 gives borders of 2,2,3,16.
        const int K = m_pRibbon->GetRibbonTheme()->m_metrics.nGroupCaption;
        m_rcBorders = CRect(2, 2, 3, K + 1);
    }
    AddGroupCopy(pGroup);
}

CSize CQXPRibbonGroupPopupToolBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    (void)nLength;
    (void)dwMode;
    if (m_bInLayout)
        return GetPresentSize();
    if (!m_pRibbon || m_pGroups->GetCount() == 0)
        return CSize(0, 0);
    m_bInLayout = TRUE;
    const int nHeight = m_pRibbon->GetBarState().CalcGroupsHeight();
    CClientDC dc(m_hWnd && ::IsWindow(m_hWnd) ? this : NULL);
    // Wide enough that the copy keeps its full size.
    m_rcGroups = CRect(0, 0, 0x7FFF, nHeight);
    m_pGroups->Layout(&dc, m_rcGroups, CRect(2, 0, 0, 0));
    // The popup is sized from the copy's laid-out width and the groups height, and m_rcGroups is
    // narrowed to that size.
    const CSize sz = GroupPopupSize(GetGroupCopy()->GetRect().Width(), nHeight);
    m_rcGroups = CRect(CPoint(0, 0), sz);
    SetControlRows();
    m_bInLayout = FALSE;
    return sz;
}

// Tips cover the whole tab: the collapsed group's tips go on this popup, placed over its copy, and
// every other group of the tab gets tips on the ribbon itself, within the ribbon's groups area.
// Without a tab, ribbon, tip list or window, the base handling runs.
void CQXPRibbonGroupPopupToolBar::CreateKeyboardTips(CQXPKeyboardTips* pTips)
{
    CQXPRibbonTab* pTab = m_pSourceGroup ? m_pSourceGroup->GetTab() : NULL;
    if (!pTab || !m_pRibbon || !pTips || !::IsWindow(m_hWnd)) {
        CQXPRibbonGroupsPopupToolBar::CreateKeyboardTips(pTips);
        return;
    }
    for (CQXPRibbonGroup* g : *pTab->GetGroups()) {
        if (g == m_pSourceGroup)
            m_pRibbon->AddGroupKeyTips(pTips, this, GetGroupCopy(), m_rcGroups, TRUE);
        else
            m_pRibbon->AddGroupKeyTips(pTips, m_pRibbon, g, m_pRibbon->GetGroupsRect(), FALSE);
    }
}

// ---------------------------------------------------------------------------
// CQXPRibbonBarMorePopupToolBar

IMPLEMENT_DYNAMIC(CQXPRibbonBarMorePopupToolBar, CQXPPopupToolBar)

CQXPRibbonBarMorePopupToolBar::CQXPRibbonBarMorePopupToolBar(CQXPRibbonBar* pRibbon) : m_pRibbon(pRibbon)
{
    m_rcBorders = CRect(3, 3, 3, 3);
    m_nMRUWidth = 300;
}

CSize CQXPRibbonBarMorePopupToolBar::GetButtonSize() const
{
    return RibbonButtonSize(m_pRibbon, CQXPPopupToolBar::GetButtonSize());
}

CSize CQXPRibbonBarMorePopupToolBar::GetIconSize() const
{
    return m_pRibbon ? m_pRibbon->GetIconSize() : CQXPPopupToolBar::GetIconSize();
}

// Without a theme, the base drawing is used. The more-popup frame image is tried first, then the
// general popup frame, and finally each visible control touching rcClip draws over the frame.
void CQXPRibbonBarMorePopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClip)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CRibbonStyleTheme* pTheme = m_pRibbon ? m_pRibbon->GetRibbonTheme() : NULL;
    if (!pTheme) {
        CQXPPopupToolBar::DrawCommandBar(pDC, rcClip);
        return;
    }
    pDC->FillSolidRect(rcClient, pTheme->m_clrRibbonFace.GetColor());
    if (!pTheme->DrawThemeImage(pDC, "MOREPOPUPBARFRAME", rcClient, 0, 1, CRect(4, 4, 4, 4)))
        pTheme->DrawThemeImage(pDC, "POPUPBARFRAME", rcClient, 0, 1, CRect(4, 4, 4, 4));
    CFont* pOld = pDC->SelectObject(GetControlFont());
    CRect rcInter;
    for (int i = 0; i < m_pControls->GetCount(); i++) {
        CQXPControl* c = m_pControls->GetAt(i);
        if (c->IsVisible(0) && rcInter.IntersectRect(c->GetRect(), rcClip))
            c->Draw(pDC);
    }
    pDC->SelectObject(pOld);
}
