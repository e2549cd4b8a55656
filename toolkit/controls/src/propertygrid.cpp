// propertygrid.cpp - the property grid window: layout of toolbar, view,
// verbs and help panes, the splitter drags, the verbs, the Tab ring and the
// owner notification.
#include <qx/propertygrid.h>

#include <qx/drawing.h>
#include <qx/images.h>
#include <qx/toolkitres.h>
#include <qx/tooltips.h>

#include <commctrl.h>

#include <algorithm>

// Implements the property grid window, which hosts a sort toolbar, an owner-drawn list view, an
// optional verbs band and a resizable help pane. Setters store pane state, and RecalcLayout turns
// that state, via GetPanes and CalcPropertyGridLayout, into window positions on creation, on
// WM_SIZE and after each change. WindowProc routes input in several ways: splitter drags go to
// TrackSplitter, verb presses and keys to the verb handlers, and Tab moves through OnNavigate's
// ordered steps. Results reach the owner through SendNotifyMessage. RecalcLayout does nothing
// until the view's list window exists. m_bVerbActivate must wrap any SetFocus meant to keep focus
// on the grid itself.
static COLORREF C(int n) { return ToolkitColorManager::Instance()->GetColor(n); }

// Registered with CS_DBLCLKS by every constructor, and used by Create as the class name, so
// registration always precedes creation.
static const char kGridClass[] = "QXPPropertyGrid";

// The dialog whose tab order the grid is part of: its parent, or above a
// page that is itself a control of a dialog (WS_EX_CONTROLPARENT) the
// dialog that holds the page.
static HWND DialogOfGrid(HWND hGrid)
{
    HWND hDlg = hGrid ? ::GetParent(hGrid) : NULL;
    // The climb stops at the first window that is not a control-parent child, or that has no
    // parent. A top-level control-parent window is therefore returned itself.
    while (hDlg && (::GetWindowLongPtrA(hDlg, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) &&
           (::GetWindowLongPtrA(hDlg, GWL_STYLE) & WS_CHILD) && ::GetParent(hDlg))
        hDlg = ::GetParent(hDlg);
    return hDlg;
}

// ---------------------------------------------------------------------------
// Sort toolbar

LRESULT CQXPPropertyGridToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        // The brush the grid's parent gives its static controls, else the
        // button face.
        HDC hdc = (HDC)wParam;
        HWND hGrid = ::GetParent(m_hWnd);
        HWND hParent = hGrid ? ::GetParent(hGrid) : NULL;
        // The grid's parent is asked with WM_CTLCOLORSTATIC, passing the toolbar as the control. A
        // NULL reply, or no parent, falls back to the button-face brush.
        HBRUSH hbr = hParent ? (HBRUSH)::SendMessageA(hParent, WM_CTLCOLORSTATIC, wParam, (LPARAM)m_hWnd) : NULL;
        if (!hbr)
            hbr = ::GetSysColorBrush(COLOR_BTNFACE);
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        ::FillRect(hdc, &rc, hbr);
        ::SetBkColor(hdc, ToolkitColorManager::Instance()->GetColor(COLOR_BTNFACE));
        // Returning TRUE reports the background as erased, so the base toolbar does not erase it
        // again.
        return TRUE;
    }
    return CToolBarCtrl::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Verbs

CQXPPropertyGridVerb* CQXPPropertyGridVerbs::Add(LPCSTR lpszCaption, int nID)
{
    CQXPPropertyGridVerb* p = new CQXPPropertyGridVerb();
    p->m_strCaption = lpszCaption ? lpszCaption : "";
    p->m_nID = nID;
    // The index is taken before the push, so indexes run 0..n-1 in the order verbs are added.
    p->m_nIndex = GetCount();
    p->m_pGrid = m_pGrid;
    m_arr.push_back(p);
    // The verb count changes the bands. Before the grid window exists, there is nothing to lay out
    // yet; Create or PreSubclassWindow lays out later.
    if (m_pGrid && m_pGrid->m_hWnd) {
        CRect rc;
        m_pGrid->GetClientRect(&rc);
        m_pGrid->RecalcLayout(rc.Width(), rc.Height());
    }
    return p;
}

void CQXPPropertyGridVerbs::RemoveAll()
{
    for (CQXPPropertyGridVerb* p : m_arr)
        p->InternalRelease();
    // The array is emptied right after the release loop, so no released pointer stays reachable
    // through GetAt.
    m_arr.clear();
    if (m_pGrid && m_pGrid->m_hWnd) {
        // -1 means no verb has keyboard focus. WM_KEYDOWN and WM_KILLFOCUS test for it, and an old
        // index would point past the empty list.
        m_pGrid->m_nFocusedVerb = -1;
        CRect rc;
        m_pGrid->GetClientRect(&rc);
        m_pGrid->RecalcLayout(rc.Width(), rc.Height());
    }
}

// ---------------------------------------------------------------------------
// Grid

IMPLEMENT_DYNAMIC(CQXPPropertyGrid, CWnd)

CQXPPropertyGrid::CQXPPropertyGrid()
    : m_nHelpHeight(58), m_nVerbsHeight(25), m_bHelpVisible(TRUE), m_bShowExpandTips(TRUE), m_bHelpSplitter(TRUE),
      m_bToolbarVisible(FALSE), m_bTabItems(FALSE), m_bVerbsVisible(FALSE), m_nFocusedVerb(-1), m_pView(NULL),
      m_pImageManager(NULL), m_bVariableItemsHeight(FALSE), m_bPreSubclassWindow(TRUE),
      m_bShowInplaceButtonsAlways(FALSE), m_bVerbActivate(FALSE), m_nBorderStyle(qxpGridBorderSingle),
      m_bHighlightChanged(FALSE), m_nVerbPressed(-1)
{
    RegisterToolkitWndClass(kGridClass, CS_DBLCLKS);
    m_hCursorSplit = ToolkitCursor(QX_IDC_SPLIT_UPDOWN, IDC_SIZENS);
    // The system hand cursor is preferred; the toolkit's own resource is used only if loading it
    // fails.
    m_hCursorHand = ::LoadCursor(NULL, IDC_HAND);
    if (!m_hCursorHand)
        m_hCursorHand = ToolkitCursor(QX_IDC_HAND);
    // The verbs get the grid pointer so that Add and RemoveAll can relayout the grid.
    m_pVerbs = new CQXPPropertyGridVerbs(this);
    m_pPaintManager = new CQXPPropertyGridPainter(this);
    m_pInplaceEdit = new CQXPPropertyGridInplaceEdit();
    m_pInplaceList = new CQXPPropertyGridInplaceList();
    m_pImageManager = new CQXPImageManager();
    m_pToolTipContext = new CQXPToolTipContext();
}

CQXPPropertyGrid::~CQXPPropertyGrid()
{
    // The window goes first, so no message reaches the members deleted below.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    delete m_pView;
    m_pView = NULL;
    // The back-pointer is cleared before the release, so the collection's Add and RemoveAll skip
    // the grid's layout if the collection is used after this.
    m_pVerbs->m_pGrid = NULL;
    m_pVerbs->InternalRelease();
    delete m_pInplaceList;
    delete m_pInplaceEdit;
    delete m_pPaintManager;
    // The image manager can be NULL after SetImageManager(NULL), hence the check.
    if (m_pImageManager)
        m_pImageManager->InternalRelease();
    m_pToolTipContext->InternalRelease();
}

BOOL CQXPPropertyGrid::PreCreateWindow(CREATESTRUCTA& cs)
{
    // PreCreateWindow runs only on the Create path. The flag therefore stays TRUE only when an
    // existing window, such as a dialog control, is subclassed.
    m_bPreSubclassWindow = FALSE;
    return CWnd::PreCreateWindow(cs);
}

void CQXPPropertyGrid::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // When an existing window is subclassed, nothing else makes the view, so it is created here
    // with the default style and laid out to the current client size.
    if (m_bPreSubclassWindow) {
        CreateViewWindow(0);
        CRect rc;
        GetClientRect(&rc);
        RecalcLayout(rc.Width(), rc.Height());
    }
}

BOOL CQXPPropertyGrid::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwListStyle)
{
    // This fails with FALSE before any view is made. The view is created after the grid window
    // because it is the grid's child.
    if (!CreateEx(0, kGridClass, "", 0x46030000, rect, pParentWnd, nID))
        return FALSE;
    if (!CreateViewWindow(dwListStyle))
        return FALSE;
    const int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    // The layout uses the requested rectangle's size, then the window is positioned and shown in
    // one call.
    RecalcLayout(cx, cy);
    SetWindowPos(NULL, rect.left, rect.top, cx, cy, SWP_NOZORDER | SWP_SHOWWINDOW);
    return TRUE;
}

CQXPPropertyGridView* CQXPPropertyGrid::GetView()
{
    // The view object is made on first use and linked back to the grid, even before any list
    // window exists.
    if (!m_pView) {
        m_pView = CreateView();
        m_pView->m_pGrid = this;
    }
    return m_pView;
}

CQXPImageManager* CQXPPropertyGrid::GetImageManager() const
{
    // With no manager of its own, the grid falls back to the global one.
    return m_pImageManager ? m_pImageManager : GetGlobalImageManager();
}

void CQXPPropertyGrid::SetImageManager(CQXPImageManager* pImageManager)
{
    // Setting the same pointer returns early, so the manager being set is not released. A
    // different one replaces and releases the old one; the grid releases the current one in its
    // destructor.
    if (pImageManager == m_pImageManager)
        return;
    if (m_pImageManager)
        m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
    if (m_hWnd)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

BOOL CQXPPropertyGrid::CreateViewWindow(DWORD dwListStyle)
{
    // A style of 0 picks owner-draw fixed or variable from m_bVariableItemsHeight. Otherwise, the
    // flag is taken from the given style, so passing LBS_OWNERDRAWVARIABLE sets
    // m_bVariableItemsHeight to TRUE.
    if (dwListStyle == 0)
        dwListStyle = m_bVariableItemsHeight ? (LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT)
                                             : (LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT);
    m_bVariableItemsHeight = (dwListStyle & LBS_OWNERDRAWVARIABLE) != 0;
    CQXPPropertyGridView* pView = GetView();
    if (!pView->CreateEx(0, "LISTBOX", NULL, dwListStyle | 0x56210001, CRect(0, 0, 0, 0), this, 0))
        return FALSE;
    pView->ResetContent();
    // Metrics are refreshed after the list exists, then everything is repainted at once.
    m_pPaintManager->RefreshMetrics();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
    return TRUE;
}

// The windows of the in-place controls of the items and all below them.
static void CollectInplaceControls(PropertyGridItems* pItems, std::vector<HWND>& controls)
{
    // The walk is depth-first over each item's children. Controls that have no window yet are
    // skipped.
    for (CQXPPropertyGridItem* pItem : pItems->m_arr) {
        for (CQXPPropertyGridInplaceControl* pControl : pItem->GetInplaceControls())
            if (pControl->GetSafeHwnd())
                controls.push_back(pControl->m_hWnd);
        CollectInplaceControls(pItem->GetChilds(), controls);
    }
}

void CQXPPropertyGrid::SetVariableItemsHeight(BOOL bVariable)
{
    // The value is normalised so that a nonzero value such as 2 compares equal to a stored TRUE.
    bVariable = bVariable ? TRUE : FALSE;
    if (bVariable == m_bVariableItemsHeight)
        return;
    m_bVariableItemsHeight = bVariable;
    CQXPPropertyGridView* pView = GetView();
    // With no list window yet, only the flag is stored, and a later CreateViewWindow(0) will pick
    // it up.
    if (!pView->m_hWnd)
        return;
    pView->ResetContent();
    // The in-place controls' windows are children of the list: they wait
    // on the grid while the list is made again.
    std::vector<HWND> controls;
    CollectInplaceControls(pView->GetCategories(), controls);
    for (HWND h : controls) {
        ::ShowWindow(h, SW_HIDE);
        ::SetParent(h, m_hWnd);
    }
    // The owner-draw style is fixed when the list is created, so the list window is destroyed and
    // made again with the other style. The controls were moved off it first so that destroying it
    // does not destroy them.
    pView->DestroyWindow();
    CreateViewWindow(0);
    for (HWND h : controls)
        ::SetParent(h, pView->m_hWnd);
    // Re-applying the current sort with TRUE fills the new, empty list with the items again.
    pView->SetPropertySort(pView->GetPropertySort(), TRUE);
    CRect rc;
    GetClientRect(&rc);
    RecalcLayout(rc.Width(), rc.Height());
}

static void Relayout(CQXPPropertyGrid* pGrid)
{
    // Setters may run before creation. They then only store their value, which the first
    // RecalcLayout uses.
    if (!pGrid->m_hWnd)
        return;
    CRect rc;
    pGrid->GetClientRect(&rc);
    pGrid->RecalcLayout(rc.Width(), rc.Height());
    pGrid->Invalidate(FALSE);
}

void CQXPPropertyGrid::ShowHelp(BOOL bShow)
{
    m_bHelpVisible = bShow;
    Relayout(this);
}

void CQXPPropertyGrid::SetHelpHeight(int nHeight)
{
    // Negative heights become 0. RecalcLayout may still overwrite m_nHelpHeight with the height
    // the layout settles on.
    m_nHelpHeight = std::max(0, nHeight);
    Relayout(this);
}

void CQXPPropertyGrid::SetVerbsHeight(int nHeight)
{
    m_nVerbsHeight = std::max(0, nHeight);
    Relayout(this);
}

void CQXPPropertyGrid::EnableHelpSplitter(BOOL bEnable)
{
    m_bHelpSplitter = bEnable;
    Relayout(this);
}

void CQXPPropertyGrid::ShowToolBar(BOOL bShow)
{
    m_bToolbarVisible = bShow;
    // The toolbar is made lazily, and only once the grid window exists. Showing it before creation
    // just records the flag.
    if (bShow && m_hWnd && !m_wndToolbar.m_hWnd)
        CreateToolBar();
    if (m_wndToolbar.m_hWnd)
        m_wndToolbar.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    // This syncs the check states with the view's current sort.
    UpdateToolBarState();
    Relayout(this);
}

void CQXPPropertyGrid::ShowInplaceButtonsAlways(BOOL bShow)
{
    m_bShowInplaceButtonsAlways = bShow;
    if (m_pView && m_pView->m_hWnd)
        m_pView->Invalidate(FALSE);
}

void CQXPPropertyGrid::SetBorderStyle(int nStyle)
{
    m_nBorderStyle = nStyle;
    if (m_pView && m_pView->m_hWnd)
        m_pView->SetWindowPos(NULL, 0, 0, 0, 0,
                              SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    Relayout(this);
}

void CQXPPropertyGrid::SetLook(int nLook)
{
    m_pPaintManager->m_nLook = nLook;
    // The metrics depend on the look, so they are rebuilt and the grid is redrawn.
    RefreshMetrics();
}

int CQXPPropertyGrid::GetLook() const { return m_pPaintManager->m_nLook; }

void CQXPPropertyGrid::SetTransparent(BOOL bTransparent)
{
    m_pPaintManager->m_bTransparent = bTransparent;
    if (m_hWnd)
        Invalidate(FALSE);
}

BOOL CQXPPropertyGrid::IsTransparent() const { return m_pPaintManager->m_bTransparent; }

void CQXPPropertyGrid::HighlightChangedItems(BOOL bHighlight)
{
    m_bHighlightChanged = bHighlight;
    if (m_pView && m_pView->m_hWnd)
        m_pView->Invalidate(FALSE);
}

void CQXPPropertyGrid::ResetContent()
{
    // This clears the categories through GetView, which creates the view object if none exists
    // yet.
    GetView()->GetCategories()->Clear();
}

void CQXPPropertyGrid::RefreshMetrics()
{
    m_pPaintManager->RefreshMetrics();
    if (m_hWnd)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

LRESULT CQXPPropertyGrid::SendNotifyMessage(WPARAM wParam, LPARAM lParam)
{
    // Notifications go to m_hWndOwner when it is set, else to the grid's parent. With neither,
    // nothing is sent and 0 is returned.
    HWND hOwner = m_hWndOwner ? m_hWndOwner : (m_hWnd ? ::GetParent(m_hWnd) : NULL);
    return hOwner ? ::SendMessageA(hOwner, WM_PROPERTYGRID_NOTIFY, wParam, lParam) : 0;
}

void CQXPPropertyGrid::OnSelectionChanged(CQXPPropertyGridItem* pItem)
{
    if (m_hWnd) {
        CRect rc;
        GetClientRect(&rc);
        PropertyGridBands bands = CalcPropertyGridBands(rc, GetPanes());
        // Only the help band is repainted for a selection change.
        InvalidateRect(&bands.rcHelp, FALSE);
    }
    // A NULL item, as passed by OnSortChanged, only repaints and sends no notification.
    if (pItem)
        SendNotifyMessage(GRIDN_SELECTION_CHANGED, (LPARAM)pItem);
}

void CQXPPropertyGrid::OnSortChanged()
{
    UpdateToolBarState();
    OnSelectionChanged(NULL);
    // The owner receives the grid's control ID, or 0 when there is no window.
    SendNotifyMessage(GRIDN_SORT_ORDER_CHANGED, m_hWnd ? (LPARAM)GetDlgCtrlID() : 0);
}

void CQXPPropertyGrid::OnVerbClick(int nIndex, CPoint pt)
{
    // A verb index out of range (a stale click, a caller's mistake) is
    // ignored: nothing may throw out of a window procedure.
    CQXPPropertyGridVerb* pVerb = m_pVerbs->GetAt(nIndex);
    if (!pVerb)
        return;
    if (m_hWnd)
        ClientToScreen(&pt);
    // The point is stored in screen coordinates. It arrives in grid client coordinates and is
    // converted only when the window exists.
    pVerb->m_ptClick = pt;
    SendNotifyMessage(GRIDN_VERB_CLICK, (LPARAM)pVerb);
}

PropertyGridPanes CQXPPropertyGrid::GetPanes() const
{
    PropertyGridPanes panes;
    // Without a window, the size fields stay 0.
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    panes.cx = rc.Width();
    panes.cy = rc.Height();
    panes.bToolBar = m_bToolbarVisible;
    panes.bHelp = m_bHelpVisible;
    panes.bHelpSplitter = m_bHelpSplitter;
    panes.nHelpHeight = m_nHelpHeight;
    panes.nVerbs = m_pVerbs->GetCount();
    panes.nVerbsHeight = m_nVerbsHeight;
    return panes;
}

void CQXPPropertyGrid::RecalcLayout(int cx, int cy)
{
    // While the view is locked for updating (m_nLockUpdate > 0), or before its list window exists,
    // layout is skipped entirely.
    if (!m_hWnd || !m_pView || !m_pView->m_hWnd || m_pView->m_nLockUpdate > 0)
        return;
    PropertyGridPanes panes = GetPanes();
    panes.cx = cx;
    panes.cy = cy;
    PropertyGridLayout layout = CalcPropertyGridLayout(panes);
    // The layout's help height and verbs visibility are written back, so later paints, hit tests
    // and splitter limits use the values the layout settled on.
    m_nHelpHeight = layout.nHelpHeight;
    m_bVerbsVisible = layout.bVerbsVisible;
    if (m_bToolbarVisible && m_wndToolbar.m_hWnd) {
        m_wndToolbar.MoveWindow(&layout.rcToolBar);
        m_wndToolbar.Invalidate(FALSE);
    }
    m_pView->MoveWindow(&layout.rcView);
    m_pView->Invalidate(FALSE);
    Invalidate(FALSE);
}

int CQXPPropertyGrid::HitTest(CPoint pt)
{
    if (!m_hWnd)
        return qxpGridHitNone;
    CRect rc;
    GetClientRect(&rc);
    PropertyGridPanes panes = GetPanes();
    PropertyGridBands bands = CalcPropertyGridBands(rc, panes);
    // The verb callback lays the verbs out in the current verbs band on a client DC before
    // hit-testing them, so the pieces match the present width.
    return PropertyGridHitTest(rc, panes, pt, [&](POINT p) {
        CClientDC dc(this);
        m_pPaintManager->LayoutVerbs(&dc, CRect(bands.rcVerbs));
        return m_pPaintManager->HitTestVerbs(p);
    });
}

BOOL CQXPPropertyGrid::OnNavigate(int nStep, BOOL bForward, CQXPPropertyGridItem* pItem)
{
    CQXPPropertyGridView* pView = GetView();
    if (!pView->m_hWnd)
        return FALSE;
    if (!pItem)
        pItem = pView->GetSelectedItem();
    // Steps run in Tab order: 0 is the list, 1 the item's edit, 2 its tab-stop in-place controls,
    // 3 its in-place buttons, 4 the next or previous row (only with m_bTabItems), 5 the verbs, and
    // 6 (default) the next dialog control.
    auto tryStep = [&](int nTry) -> BOOL {
        switch (nTry) {
        case 0:
            pView->SetFocusedButton(NULL);
            pView->SetFocus();
            return TRUE;
        case 1: {
            if (!pItem || !(pItem->GetFlags() & ItemHasEdit) || !pItem->IsVisible())
                return FALSE;
            CQXPPropertyGridInplaceEdit& edit = GetInplaceEdit();
            // The edit was put away when the focus left the grid (or after
            // Enter or Escape): selecting the item again brings it back.
            if (edit.m_pItem != pItem || !edit.m_hWnd || !edit.IsWindowVisible())
                pItem->Select();
            if (edit.m_pItem != pItem || !edit.m_hWnd || !edit.IsWindowVisible())
                return FALSE;
            pView->SetFocusedButton(NULL);
            pItem->SelectEditText();
            return TRUE;
        }
        case 2: {
            if (!pItem)
                return FALSE;
            std::vector<CQXPPropertyGridInplaceControl*>& controls = pItem->GetInplaceControls();
            for (size_t i = 0; i < controls.size(); i++) {
                // Backwards, the controls are scanned from the last one, so Shift+Tab reaches the
                // last tab-stop control first.
                HWND h = controls[bForward ? i : controls.size() - 1 - i]->GetSafeHwnd();
                if (h && ::IsWindowVisible(h) && (::GetWindowLongPtrA(h, GWL_STYLE) & WS_TABSTOP)) {
                    pView->SetFocusedButton(NULL);
                    ::SetFocus(h);
                    return TRUE;
                }
            }
            return FALSE;
        }
        case 3: {
            if (!pItem || !pItem->IsInplaceButtonsVisible())
                return FALSE;
            CQXPPropertyGridButtons* pButtons = pItem->GetInplaceButtons();
            CQXPPropertyGridButton* pFocused = pView->GetFocusedButton();
            // With no button of this item focused, nCurrent is -1. Forward then asks for index 0,
            // backward for the last index. When GetAt gives no button, the step fails and the next
            // step is tried.
            int nCurrent = pFocused && pFocused->m_pItem == pItem ? pFocused->m_nIndex : -1;
            int n = bForward ? nCurrent + 1 : (nCurrent < 0 ? pButtons->GetCount() - 1 : nCurrent - 1);
            CQXPPropertyGridButton* pNext = pButtons->GetAt(n);
            if (!pNext)
                return FALSE;
            pView->SetFocusedButton(pNext);
            return TRUE;
        }
        case 4: {
            if (!m_bTabItems || !pItem)
                return FALSE;
            int nRow = pItem->GetIndex() + (bForward ? 1 : -1);
            if (nRow < 0 || nRow >= pView->GetCount())
                return FALSE;
            pView->SetFocusedButton(NULL);
            pView->SetFocus();
            // LB_SETCURSEL sends no LBN_SELCHANGE, so the view's selection handler is called
            // directly.
            pView->SetCurSel(nRow);
            pView->OnSelectionChanged();
            return TRUE;
        }
        case 5:
            if (m_pVerbs->IsEmpty())
                return FALSE;
            m_nFocusedVerb = bForward ? 0 : m_pVerbs->GetCount() - 1;
            // The flag makes the grid's WM_SETFOCUS keep focus on the grid, where the verbs take
            // keys, instead of passing it to the view.
            m_bVerbActivate = TRUE;
            SetFocus();
            m_bVerbActivate = FALSE;
            Invalidate(FALSE);
            return TRUE;
        default: {
            HWND hDlg = DialogOfGrid(m_hWnd);
            HWND hNext = hDlg ? ::GetNextDlgTabItem(hDlg, m_hWnd, !bForward) : NULL;
            // Targets that are the grid or inside it are refused, so the step only ever leaves the
            // grid.
            if (!hNext || hNext == m_hWnd || ::IsChild(m_hWnd, hNext))
                return FALSE;
            pView->SetFocusedButton(NULL);
            ::SetFocus(hNext);
            return TRUE;
        }
        }
    };
    // Forward tries each later step up to 6. For example, Tab from the edit (nStep 1) tries
    // controls, buttons, rows, verbs, then the dialog.
    if (bForward) {
        for (int s = nStep + 1; s <= 6; s++)
            if (tryStep(s))
                return TRUE;
        return FALSE;
    }
    // Backward tries each earlier step down to 0, which always succeeds. tryStep(6) is therefore
    // reached only when nStep is 0 or below.
    for (int s = nStep - 1; s >= 0; s--)
        if (tryStep(s))
            return TRUE;
    return tryStep(6);
}

void CQXPPropertyGrid::UpdateToolBarState()
{
    if (!m_wndToolbar.m_hWnd || !m_pView)
        return;
    const PropertyGridSortOrder sort = m_pView->GetPropertySort();
    // Both buttons stay enabled, and exactly the one matching the sort is checked. Any other sort
    // value leaves both unchecked.
    m_wndToolbar.SetState(QX_ID_GRID_CATEGORIZED,
                          TBSTATE_ENABLED | (sort == qxpGridSortCategorized ? TBSTATE_CHECKED : 0));
    m_wndToolbar.SetState(QX_ID_GRID_ALPHABETICAL,
                          TBSTATE_ENABLED | (sort == qxpGridSortAlphabetical ? TBSTATE_CHECKED : 0));
}

void CQXPPropertyGrid::CreateToolBar()
{
    if (!m_wndToolbar.Create(WS_CHILD | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE |
                                 CCS_NOPARENTALIGN,
                             CRect(0, 0, 0, QXP_GRID_TOOLBAR), this, 0))
        return;
    m_wndToolbar.SetButtonStructSize(sizeof(TBBUTTON));
    // Images are 16 pixels wide, with magenta as the mask colour. If loading fails, the buttons
    // are added without images.
    HIMAGELIST hImages = ::ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(QX_IDR_GRID_TOOLBAR), 16, 0,
                                                RGB(255, 0, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION);
    if (hImages)
        m_wndToolbar.SendMessage(TB_SETIMAGELIST, 0, (LPARAM)hImages);
    TBBUTTON buttons[2] = {};
    const int ids[2] = {QX_ID_GRID_CATEGORIZED, QX_ID_GRID_ALPHABETICAL};
    for (int i = 0; i < 2; i++) {
        // Bitmap i pairs with ids[i], so image 0 is categorized and image 1 is alphabetical.
        buttons[i].iBitmap = i;
        buttons[i].idCommand = ids[i];
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = TBSTYLE_CHECK;
    }
    m_wndToolbar.AddButtons(2, buttons);
}

void CQXPPropertyGrid::OnPaintGrid(HDC hdc)
{
    CRect rc;
    GetClientRect(&rc);
    // The whole client area is painted through a buffer; WM_PAINT and WM_PRINTCLIENT both come
    // here.
    BufferedDC buf(hdc, rc);
    m_pPaintManager->FillPropertyGrid(&buf);
}

void CQXPPropertyGrid::TrackSplitter(int nHit, CPoint point)
{
    SetFocus();
    CRect rc;
    GetClientRect(&rc);
    // The help splitter may move down to the client bottom. The verbs splitter stops above the
    // help pane. For example, with a client 300 high and a help height of 58, the limit is 300 -
    // 58 - QXP_GRID_SPLITTER.
    const int nLimit = nHit == qxpGridHitHelpSplitter
                           ? rc.bottom
                           : rc.bottom - (m_bHelpVisible ? m_nHelpHeight + QXP_GRID_SPLITTER : 0);
    const DWORD dwClip = GetStyle() & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    // Clip styles are dropped so the tracker's drawing in the grid window shows over the child
    // windows. They are restored after the drag.
    ModifyStyle(dwClip, 0);
    SplitterTracker tracker(m_hWnd);
    tracker.DrawInWindow(m_hWnd, C(COLOR_BTNFACE));
    CRect rcBand(0, ClampSplitterTop(point.y, nLimit), rc.right, 0);
    rcBand.bottom = rcBand.top + QXP_GRID_SPLITTER;
    ClientToScreen(&rcBand);
    CPoint ptMin(0, QXP_GRID_VIEW_MIN_TB), ptMax(0, nLimit - QXP_GRID_VIEW_MIN);
    ClientToScreen(&ptMin);
    ClientToScreen(&ptMax);
    // The drag starts where the button went down (the cursor may have
    // moved on by the time the loop runs).
    CPoint ptStart(point);
    ClientToScreen(&ptStart);
    // max keeps the range from inverting when the window is too short for both minimum sizes.
    CRect rcLimits(rcBand.left, ptMin.y, rcBand.right, std::max(ptMin.y, ptMax.y) + QXP_GRID_SPLITTER);
    const BOOL bAccepted = tracker.Track(rcLimits, rcBand, ptStart, FALSE);
    // Tracking runs its own loop, during which the window may have been destroyed, so every step
    // after it checks IsWindow first.
    if (::IsWindow(m_hWnd))
        ModifyStyle(0, dwClip);
    if (bAccepted && ::IsWindow(m_hWnd)) {
        ScreenToClient(&rcBand);
        const int nHeight = std::max(0, PaneHeightForSplitterTop(rcBand.top, nLimit));
        if (nHit == qxpGridHitHelpSplitter)
            m_nHelpHeight = nHeight;
        else
            m_nVerbsHeight = nHeight;
        // This reuses the client size taken before the drag.
        RecalcLayout(rc.Width(), rc.Height());
    }
    if (::IsWindow(m_hWnd))
        Invalidate(FALSE);
}

void CQXPPropertyGrid::OnVerbsKeyDown(UINT nChar)
{
    const int nCount = m_pVerbs->GetCount();
    if (nCount == 0)
        return;
    UINT nKey = nChar;
    // AdjustArrowKeyForRTL swaps arrow meanings for right-to-left windows, so Left still moves
    // toward the visually earlier verb.
    AdjustArrowKeyForRTL(m_hWnd, nKey);
    const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    switch (nKey) {
    case VK_TAB:
        if (bShift) {
            // Tab past either end leaves the verbs by navigating as from step 5. Backward then
            // tries rows, buttons and controls down to the list; forward goes to the next dialog
            // control.
            if (m_nFocusedVerb <= 0) {
                OnNavigate(5, FALSE, NULL);
                return;
            }
            m_nFocusedVerb--;
        } else {
            if (m_nFocusedVerb >= nCount - 1) {
                OnNavigate(5, TRUE, NULL);
                return;
            }
            m_nFocusedVerb++;
        }
        break;
    case VK_RIGHT:
    case VK_DOWN:
        m_nFocusedVerb = (m_nFocusedVerb + 1) % nCount;
        break;
    case VK_LEFT:
    case VK_UP:
        // Arrows wrap around. With 3 verbs, Left at verb 0 gives (0 - 1 + 3) % 3 = 2.
        m_nFocusedVerb = (m_nFocusedVerb - 1 + nCount) % nCount;
        break;
    case VK_RETURN: {
        CPoint pt(0, 0);
        // The click point is the bottom-left of the focused verb's piece, or (0, 0) if no piece
        // matches. The return skips the repaint below.
        for (const VerbPiece& piece : m_pPaintManager->m_arrVerbPieces)
            if (piece.nVerb == m_nFocusedVerb) {
                pt = CPoint(piece.rc.left, piece.rc.bottom);
                break;
            }
        OnVerbClick(m_nFocusedVerb, pt);
        return;
    }
    default:
        return;
    }
    Invalidate(FALSE);
}

LRESULT CQXPPropertyGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Signed shorts keep negative mouse coordinates. The value means something only for mouse
    // messages.
    const CPoint pt((short)LOWORD(lParam), (short)HIWORD(lParam));
    switch (message) {
    case WM_ERASEBKGND:
        // Background erase is skipped because OnPaintGrid fills the whole client through its
        // buffer.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(m_hWnd, &ps);
        OnPaintGrid(hdc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        OnPaintGrid((HDC)wParam);
        return 0;
    case WM_SETFOCUS:
        if (!m_bVerbActivate && m_pView && m_pView->m_hWnd) {
            // Shift+Tab from the control after the grid enters the Tab ring
            // from its end.
            HWND hPrevious = (HWND)wParam;
            HWND hDlg = DialogOfGrid(m_hWnd);
            // The previous focus comes in wParam. If it was the control after the grid and Shift
            // is down, navigation enters from step 6, trying verbs first and then back toward the
            // list.
            if (::GetKeyState(VK_SHIFT) < 0 && hPrevious && hDlg &&
                ::GetNextDlgTabItem(hDlg, m_hWnd, FALSE) == hPrevious)
                OnNavigate(6, FALSE, NULL);
            else
                m_pView->SetFocus();
        }
        return 0;
    case WM_KILLFOCUS:
        // Losing focus drops the verb focus and its highlight, and processing then continues to
        // the base class.
        if (m_nFocusedVerb >= 0) {
            m_nFocusedVerb = -1;
            Invalidate(FALSE);
        }
        break;
    case WM_SIZE: {
        // The base class handles the size first, then the panes are laid out to the new client
        // size.
        LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        RecalcLayout(LOWORD(lParam), HIWORD(lParam));
        return lResult;
    }
    case WM_SETCURSOR:
        // Only the grid's own client area is handled; children set their own cursors. Hit codes
        // from qxpGridHitVerb up are verbs, with the verb index being nHit - qxpGridHitVerb.
        if ((HWND)wParam == m_hWnd && LOWORD(lParam) == HTCLIENT) {
            int nHit = HitTest(CursorPosInClient(m_hWnd));
            if (nHit == qxpGridHitHelpSplitter || nHit == qxpGridHitVerbsSplitter) {
                ::SetCursor(m_hCursorSplit);
                return TRUE;
            }
            if (nHit >= qxpGridHitVerb) {
                ::SetCursor(m_hCursorHand);
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONDOWN: {
        int nHit = HitTest(pt);
        if (nHit == qxpGridHitHelpSplitter || nHit == qxpGridHitVerbsSplitter) {
            TrackSplitter(nHit, pt);
            return 0;
        }
        if (nHit >= qxpGridHitVerb) {
            // The flag keeps focus on the grid for the verbs instead of passing it to the view.
            m_bVerbActivate = TRUE;
            SetFocus();
            m_bVerbActivate = FALSE;
            m_nFocusedVerb = m_nVerbPressed = nHit - qxpGridHitVerb;
            Invalidate(FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        int nHit = HitTest(pt);
        // A click fires only when the release lands on the verb that was pressed. Any release
        // clears the pressed verb.
        if (nHit >= qxpGridHitVerb && nHit - qxpGridHitVerb == m_nVerbPressed)
            OnVerbClick(nHit - qxpGridHitVerb, pt);
        m_nVerbPressed = -1;
        return 0;
    }
    case WM_COMMAND:
        // From the list, only selection changes are acted on; its other notifications are
        // consumed.
        if (m_pView && lParam && (HWND)lParam == m_pView->m_hWnd) {
            if (HIWORD(wParam) == LBN_SELCHANGE)
                m_pView->OnSelectionChanged();
            return 0;
        }
        if (LOWORD(wParam) == QX_ID_GRID_CATEGORIZED || LOWORD(wParam) == QX_ID_GRID_ALPHABETICAL) {
            // The toolbar buttons switch the sort, and the check marks are then resynced.
            GetView()->SetPropertySort(LOWORD(wParam) == QX_ID_GRID_CATEGORIZED ? qxpGridSortCategorized
                                                                                : qxpGridSortAlphabetical,
                                       TRUE);
            UpdateToolBarState();
            return 0;
        }
        break;
    case WM_DRAWITEM:
        // The owner-drawn list sends drawing and measuring to its parent, the grid, which hands
        // them to the view.
        if (m_pView && ((LPDRAWITEMSTRUCT)lParam)->hwndItem == m_pView->m_hWnd) {
            m_pView->DrawItem((LPDRAWITEMSTRUCT)lParam);
            return TRUE;
        }
        break;
    case WM_MEASUREITEM:
        if (m_pView) {
            m_pView->MeasureItem((LPMEASUREITEMSTRUCT)lParam);
            return TRUE;
        }
        break;
    case WM_CTLCOLORLISTBOX:
        if (m_pView && (HWND)lParam == m_pView->m_hWnd) {
            // The brush and colour are statics shared by every grid. The brush is remade only when
            // the back colour differs from the last one used, or when no brush exists yet.
            static CBrush s_brush;
            static COLORREF s_clr = (COLORREF)-1;
            COLORREF clr = m_pPaintManager->GetDefaultMetrics()->m_clrBack;
            if (clr != s_clr || !s_brush.GetSafeHandle()) {
                s_brush.DeleteObject();
                s_brush.CreateSolidBrush(clr);
                s_clr = clr;
            }
            return (LRESULT)s_brush.GetSafeHandle();
        }
        break;
    case WM_SYSCOLORCHANGE:
        // Metrics are rebuilt, then the message goes on to the base class.
        RefreshMetrics();
        break;
    case WM_KEYDOWN:
        // Keys go to the verbs only while a verb is focused and the grid window itself holds
        // focus.
        if (m_nFocusedVerb >= 0 && ::GetFocus() == m_hWnd) {
            OnVerbsKeyDown((UINT)wParam);
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        // Asking for all keys lets Tab, arrows and Enter reach the grid instead of the dialog
        // manager.
        return DLGC_WANTALLKEYS;
    case WM_NOTIFY: {
        NMHDR* pHdr = (NMHDR*)lParam;
        if (pHdr->code == TTN_NEEDTEXTA || pHdr->code == TTN_NEEDTEXTW) {
            // The tooltip text is the toolkit string whose ID is the button's command ID.
            CString str = ToolkitString((UINT)pHdr->idFrom, "");
            if (pHdr->code == TTN_NEEDTEXTA) {
                NMTTDISPINFOA* p = (NMTTDISPINFOA*)lParam;
                // 80 is the size of szText. The ANSI copy is cut at 79 characters plus the
                // terminator.
                lstrcpynA(p->szText, str, 80);
            } else {
                NMTTDISPINFOW* p = (NMTTDISPINFOW*)lParam;
                ::MultiByteToWideChar(CP_UTF8, 0, str, -1, p->szText, 80);
                p->szText[79] = 0;
            }
            ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
