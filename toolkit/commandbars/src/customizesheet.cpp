// customizesheet.cpp - the "Customize" sheet: its run with the command bars
// in customize mode, the input filters of the run, the categories of the
// Commands and Keyboard pages and the name dialog of a toolbar.
#include <qx/customizesheet.h>

#include <qx/barcontrols.h>
#include <qx/commandbars.h>
#include <qx/customize.h>
#include <qx/resourcemgr.h>

// ---------------------------------------------------------------------------
// The run record: one per process while a sheet runs; the hook procedures
// reach the sheet only through it.
namespace {
// Holds the running sheet and the three hook handles installed for it. One instance lives on
// DoModal's stack for the length of the run, and the hook procedures find it through g_pRun.
struct CustomizeRun {
    CQXPCustomizeSheet* pSheet = NULL;
    HHOOK hMouseHook = NULL;
    HHOOK hKeyboardHook = NULL;
    HHOOK hCallWndHook = NULL;
};
// Non-NULL only from the start of DoModal's hook setup until its last step. While it is set, a
// second DoModal returns IDCANCEL at once, and GetRunningSheet reports the sheet.
CustomizeRun* g_pRun = NULL;

// Reads the next-hook handle before the checks, so the call is still chained when no run is
// active. Returning 1 without chaining drops the mouse message whenever the sheet's filter refuses
// it.
LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HHOOK hNext = g_pRun ? g_pRun->hMouseHook : NULL;
    if (nCode >= 0 && g_pRun != NULL && g_pRun->pSheet != NULL) {
        const MOUSEHOOKSTRUCT* pInfo = (const MOUSEHOOKSTRUCT*)lParam;
        if (!g_pRun->pSheet->FilterMouse((UINT)wParam, pInfo->pt, pInfo->hwnd))
            return 1;
    }
    return ::CallNextHookEx(hNext, nCode, wParam, lParam);
}

LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HHOOK hNext = g_pRun ? g_pRun->hKeyboardHook : NULL;
    if (nCode >= 0 && g_pRun != NULL && g_pRun->pSheet != NULL) {
        // FilterKeyboard gets no key details: it decides from the current focus, capture and
        // foreground window alone, so a refusal drops every key of that message.
        if (!g_pRun->pSheet->FilterKeyboard())
            return 1;
    }
    return ::CallNextHookEx(hNext, nCode, wParam, lParam);
}

// Only watches messages sent to the thread's windows and never blocks them. It always chains, so
// its filter can react to the site's activation but cannot stop it.
LRESULT CALLBACK CallWndHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HHOOK hNext = g_pRun ? g_pRun->hCallWndHook : NULL;
    if (nCode >= 0 && g_pRun != NULL && g_pRun->pSheet != NULL)
        g_pRun->pSheet->FilterCallWndProc((const CWPSTRUCT*)lParam);
    return ::CallNextHookEx(hNext, nCode, wParam, lParam);
}

// True when hWnd is the container itself or any descendant of it. A NULL on either side gives
// FALSE.
BOOL IsInside(HWND hWnd, HWND hContainer)
{
    return hWnd != NULL && hContainer != NULL && (hWnd == hContainer || ::IsChild(hContainer, hWnd));
}
} // namespace

// ---------------------------------------------------------------------------
// CQXPCustomizeSheet

BEGIN_MESSAGE_MAP(CQXPCustomizeSheet, CPropertySheet)
    ON_MESSAGE(WM_QXP_CUSTOMIZE_TAKEFOCUS, OnTakeFocus)
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
    ON_MESSAGE(WM_QXP_INITCOMMANDSPOPUP, OnBarAnnounced)
    ON_MESSAGE(WM_COMMANDBARS_CONTROLNOTIFY, OnControlNotify)
END_MESSAGE_MAP()

CQXPCustomizeSheet::CQXPCustomizeSheet(CQXPCommandBars* pCommandBars, UINT nStartPage)
    : m_pToolbarsPage(NULL), m_pCommandsPage(NULL), m_pSite(pCommandBars ? pCommandBars->GetSite() : NULL),
      m_pCommandBars(pCommandBars), m_pContextMenu(NULL)
{
    CString strCaption = ToolkitResourceManager::Instance()->LoadString(QX_IDS_CUSTOMIZE);
    // Must run before the pages are added. The site becomes the sheet's parent, and nStartPage
    // picks the page shown first.
    Construct(strCaption, m_pSite, nStartPage);
    // The sheet creates both pages and the context menu with new, owns them, and deletes them in
    // its destructor.
    m_pToolbarsPage = new CQXPCustomizeToolbarsPage(this);
    AddPage(m_pToolbarsPage);
    m_pCommandsPage = new CQXPCustomizeCommandsPage(this);
    AddPage(m_pCommandsPage);
    // Removes the Apply button.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_pContextMenu = new CQXPCustomizeContextMenu(pCommandBars, this);
}

CQXPCustomizeSheet::~CQXPCustomizeSheet()
{
    delete m_pContextMenu;
    delete m_pToolbarsPage;
    delete m_pCommandsPage;
}

CQXPCustomizeSheet* AFXAPI CQXPCustomizeSheet::GetRunningSheet() { return g_pRun ? g_pRun->pSheet : NULL; }

// For a page whose template is an integer resource id, this swaps in the template that the
// toolkit's resource manager loads, so the page is built indirectly from it. Pages that already
// use an indirect or string template are left unchanged. If the load fails, the page keeps its id
// and is loaded the usual way.
void CQXPCustomizeSheet::AddPage(CPropertyPage* pPage)
{
    UINT nTemplate = (UINT)(UINT_PTR)pPage->m_psp.pszTemplate;
    if (!(pPage->m_psp.dwFlags & PSP_DLGINDIRECT) && IS_INTRESOURCE(pPage->m_psp.pszTemplate)) {
        LPCDLGTEMPLATEA pTemplate = ToolkitResourceManager::Instance()->LoadDialogTemplate(nTemplate);
        if (pTemplate != NULL) {
            pPage->m_psp.dwFlags |= PSP_DLGINDIRECT;
            pPage->m_psp.pResource = pTemplate;
        }
    }
    CPropertySheet::AddPage(pPage);
}

// Does not use CPropertySheet's modal run. It creates the sheet modeless, puts the command bars in
// customize mode, installs thread hooks that filter input to the site, and runs the window's own
// modal loop. Teardown goes in reverse order: hooks first, then the window, then the bars' state.
// g_pRun is cleared last.
INT_PTR CQXPCustomizeSheet::DoModal()
{
    // Refuses without changing any state, so no customize mode or hook is left behind on this
    // path.
    if (g_pRun != NULL || m_pCommandBars == NULL)
        return IDCANCEL;

    m_pCommandBars->SetCustomizeMode(TRUE);
    m_pCommandBars->m_bCustomizeDialogOpen = TRUE;
    // Gives the drop source this sheet and its context menu, so drags and right clicks on the bars
    // reach them during the run. Both links are cleared at the end.
    if (CQXPCustomizeDropSource* pDropSource = m_pCommandBars->GetDropSource()) {
        pDropSource->SetCustomizeDialog(this);
        pDropSource->SetContextMenu(m_pContextMenu);
    }
    m_pCommandBars->ClosePopups();
    CWinApp* pApp = AfxGetApp();
    // Records the site's enabled state before EnableModeless(FALSE) can disable it. Only a site
    // that was enabled beforehand is re-enabled below.
    BOOL bSiteEnabled = m_pSite != NULL && m_pSite->m_hWnd != NULL && m_pSite->IsWindowEnabled();
    if (pApp != NULL)
        pApp->EnableModeless(FALSE);
    // The site may be the application's main window, which that disables:
    // its bars must take the clicks of the run (the hooks keep the mouse
    // off its other windows).
    if (bSiteEnabled && !m_pSite->IsWindowEnabled())
        m_pSite->EnableWindow(TRUE);

    // The run record is a stack object. g_pRun must be cleared before this function returns,
    // because it would otherwise point at a dead frame.
    CustomizeRun run;
    run.pSheet = this;
    g_pRun = &run;
    // The hooks are thread-local, passing a NULL module with the current thread id. Without a site
    // no hooks are installed and input is not filtered.
    if (m_pSite != NULL) {
        DWORD dwThread = ::GetCurrentThreadId();
        run.hMouseHook = ::SetWindowsHookExA(WH_MOUSE, MouseHookProc, NULL, dwThread);
        run.hKeyboardHook = ::SetWindowsHookExA(WH_KEYBOARD, KeyboardHookProc, NULL, dwThread);
        run.hCallWndHook = ::SetWindowsHookExA(WH_CALLWNDPROC, CallWndHookProc, NULL, dwThread);
    }
    // A window holding the mouse capture gets WM_CANCELMODE, so any drag or tracking loop in
    // progress ends before the sheet appears.
    HWND hCapture = ::GetCapture();
    if (hCapture != NULL)
        ::SendMessageA(hCapture, WM_CANCELMODE, 0, 0);

    // Stays IDCANCEL when Create fails, and the cleanup below still runs.
    INT_PTR nResult = IDCANCEL;
    if (Create(m_pSite)) {
        // For right-to-left command bars, the mirrored layout is applied to the sheet and to the
        // child window with that id, which is then repainted.
        if (m_pCommandBars->IsLayoutRTL()) {
            ModifyStyleEx(0, WS_EX_LAYOUTRTL);
            CWnd* pTab = GetDlgItem(0x3020);
            if (pTab != NULL) {
                pTab->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
                pTab->Invalidate();
            }
        }
        // Sets up the same state CWnd uses for its modal dialogs. RunModalLoop returns once the
        // continue flag is cleared, and the result the sheet stored is then read.
        m_nModalResult = IDCANCEL;
        m_nFlags |= WF_CONTINUEMODAL;
        if (ContinueModal())
            RunModalLoop(0);
        nResult = m_nModalResult;
        // Clearing both flags makes any later ContinueModal return FALSE.
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);

        // Activity is tested before the sheet hides. An active sheet hands activation back to the
        // site so it does not go to another application.
        BOOL bWasActive = ::GetActiveWindow() == m_hWnd;
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (bWasActive && m_pSite != NULL)
            m_pSite->SetActiveWindow();
    }
    // The hooks come off before DestroyWindow, so the sheet's destruction and the site's
    // reactivation pass no filter.
    if (run.hMouseHook)
        ::UnhookWindowsHookEx(run.hMouseHook);
    if (run.hKeyboardHook)
        ::UnhookWindowsHookEx(run.hKeyboardHook);
    if (run.hCallWndHook)
        ::UnhookWindowsHookEx(run.hCallWndHook);
    if (m_hWnd != NULL)
        DestroyWindow();

    if (pApp != NULL)
        pApp->EnableModeless(TRUE);
    m_pCommandBars->m_bCustomizeDialogOpen = FALSE;
    if (CQXPCustomizeDropSource* pDropSource = m_pCommandBars->GetDropSource()) {
        pDropSource->SetCustomizeDialog(NULL);
        pDropSource->SetContextMenu(NULL);
    }
    m_pCommandBars->SetCustomizeMode(FALSE);
    m_pCommandBars->ClosePopups();
    m_pCommandBars->RedrawCommandBars();
    // Cleared only after the bars are back out of customize mode, so GetRunningSheet still returns
    // this sheet during all earlier teardown steps.
    g_pRun = NULL;
    return nResult;
}

// Hides OK and relabels Cancel with the toolkit's close string. Cancel stays the only button that
// ends the run, and the base class result is returned unchanged.
BOOL CQXPCustomizeSheet::OnInitDialog()
{
    BOOL bResult = CPropertySheet::OnInitDialog();
    CWnd* pOk = GetDlgItem(IDOK);
    if (pOk != NULL)
        pOk->ShowWindow(SW_HIDE);
    CWnd* pCancel = GetDlgItem(IDCANCEL);
    if (pCancel != NULL)
        pCancel->SetWindowText(ToolkitResourceManager::Instance()->LoadString(QX_IDS_CUSTOMIZE_CLOSE));
    return bResult;
}

// Handles Alt+key itself by matching the key against each tab label's mnemonic, taken as the
// character after the label's last '&'. For a label "&Toolbars", the candidate is 'T'. A match
// activates that page and consumes the message; otherwise the base class handles it.
BOOL CQXPCustomizeSheet::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_SYSKEYDOWN && m_hWnd != NULL) {
        HWND hTab = (HWND)SendMessage(PSM_GETTABCONTROL, 0, 0);
        int nCount = hTab ? (int)::SendMessageA(hTab, TCM_GETITEMCOUNT, 0, 0) : 0;
        for (int i = 0; i < nCount; ++i) {
            char szText[256] = {};
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = szText;
            item.cchTextMax = sizeof(szText);
            if (!::SendMessageA(hTab, TCM_GETITEMA, (WPARAM)i, (LPARAM)&item))
                continue;
            const char* pAmp = strrchr(szText, '&');
            // A label with no '&', or one that ends in '&', has no mnemonic and is skipped.
            if (pAmp == NULL || pAmp[1] == '\0')
                continue;
            if (CQXPKeyboardShortcuts::IsMnemonicMatch((BYTE)pAmp[1], (UINT)pMsg->wParam)) {
                SetActivePage(i);
                return TRUE;
            }
        }
    }
    return CPropertySheet::PreTranslateMessage(pMsg);
}

// Routes commands in three steps. Customize commands are first offered to the context menu. Then
// those commands, and the sheet's own buttons when nCode is 0 (CN_COMMAND), go to the property
// sheet. Every other command or update request goes to the site.
BOOL CQXPCustomizeSheet::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID >= QX_ID_CUSTOMIZE_RESET && nID <= QX_ID_CUSTOMIZE_BEGINGROUP && m_pContextMenu != NULL &&
        m_pContextMenu->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if ((nID >= QX_ID_CUSTOMIZE_RESET && nID <= QX_ID_CUSTOMIZE_BEGINGROUP) || ((nID == IDOK || nID == IDCANCEL || nID == 9) && nCode == 0))
        return CPropertySheet::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // Everything else is the frame's: its menus and their updates keep
    // working while the sheet has the focus.
    if (m_pSite != NULL && m_pSite->m_hWnd != NULL)
        return m_pSite->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return CPropertySheet::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Disables the application's modeless windows, the sheet and the site around AfxMessageBox, so
// none of them takes input while the question is shown. Only windows that were enabled before are
// re-enabled afterwards, in reverse order.
int CQXPCustomizeSheet::MessageBox(LPCSTR lpszText, UINT nType)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL)
        pApp->EnableModeless(FALSE);
    BOOL bSheetEnabled = m_hWnd != NULL && IsWindowEnabled();
    if (bSheetEnabled)
        EnableWindow(FALSE);
    BOOL bSiteEnabled = m_pSite != NULL && m_pSite->m_hWnd != NULL && m_pSite->IsWindowEnabled();
    if (bSiteEnabled)
        m_pSite->EnableWindow(FALSE);
    int nResult = AfxMessageBox(lpszText, nType);
    if (bSiteEnabled)
        m_pSite->EnableWindow(TRUE);
    if (bSheetEnabled)
        EnableWindow(TRUE);
    if (pApp != NULL)
        pApp->EnableModeless(TRUE);
    return nResult;
}

void CQXPCustomizeSheet::DragCommand(CQXPControl* pControl)
{
    // The bar it is dropped on inserts its own copy.
    if (CQXPCustomizeDropSource* pDropSource = m_pCommandBars ? m_pCommandBars->GetDropSource() : NULL)
        pDropSource->DoDragDrop(pControl, TRUE);
}

void CQXPCustomizeSheet::ShowContextMenu(int x, int y)
{
    if (m_pContextMenu != NULL)
        m_pContextMenu->Show(CPoint(x, y));
}

// lParam carries the bar's pointer. It is passed to the context menu, and the message always
// returns 0.
LRESULT CQXPCustomizeSheet::OnBarAnnounced(WPARAM, LPARAM lParam)
{
    if (m_pContextMenu != NULL)
        m_pContextMenu->OnBarAnnounced(reinterpret_cast<CQXPCommandBar*>(lParam));
    return 0;
}

// The context menu answers first, with its own result. Customize commands then return 0. Any other
// control id is offered to the site as the same notification. If the site returns 0, the sheet
// sends the id to the site as a WM_COMMAND and returns 1.
LRESULT CQXPCustomizeSheet::OnControlNotify(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pContextMenu != NULL && m_pContextMenu->OnControlNotify(wParam, lParam, &lResult))
        return lResult;
    UINT nID = (UINT)wParam;
    if (nID >= QX_ID_CUSTOMIZE_RESET && nID <= QX_ID_CUSTOMIZE_BEGINGROUP)
        return 0; // the command itself comes through OnCmdMsg
    // The frame's controls shown while the sheet runs: the frame decides.
    if (m_pSite == NULL || m_pSite->m_hWnd == NULL)
        return 0;
    lResult = m_pSite->SendMessage(WM_COMMANDBARS_CONTROLNOTIFY, wParam, lParam);
    if (lResult != 0)
        return lResult;
    m_pSite->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    return 1; // handled: the control sends no command of its own on top
}

// Looks at only two windows: hWnd and then its parent. The first bar found decides the result. It
// counts as this sheet's bar when it belongs to these command bars or to none. When neither window
// is a bar, the result is FALSE.
BOOL CQXPCustomizeSheet::IsOwnCommandBar(HWND hWnd) const
{
    for (HWND h = hWnd; h != NULL; h = ::GetParent(h)) {
        CQXPCommandBar* pBar = DYNAMIC_DOWNCAST(CQXPCommandBar, CWnd::FromHandlePermanent(h));
        if (pBar != NULL)
            return pBar->GetCommandBars() == m_pCommandBars || pBar->GetCommandBars() == NULL;
        if (h != hWnd)
            break; // the target or its parent only
    }
    return FALSE;
}

// The point is unused. When the site has the WS_POPUP style and the foreground window lies outside
// it, each non-move mouse message moves the focus to the sheet before the shared filter rules on
// the message.
BOOL CQXPCustomizeSheet::FilterMouse(UINT message, POINT pt, HWND hTarget)
{
    (void)pt;
    if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE)
        return TRUE;
    HWND hSite = m_pSite ? m_pSite->m_hWnd : NULL;
    if (hSite != NULL && (::GetWindowLongA(hSite, GWL_STYLE) & WS_POPUP)) {
        HWND hForeground = ::GetForegroundWindow();
        if (!IsInside(hForeground, hSite) && m_hWnd != NULL)
            SetFocus();
    }
    // On the frame, only its command bars take the mouse.
    return QxpCustomizeMousePasses(m_pCommandBars, m_hWnd, message, hTarget);
}

BOOL CQXPCustomizeSheet::FilterKeyboard()
{
    return QxpCustomizeKeyPasses(m_pCommandBars, m_hWnd);
}

// Reacts only when the site is being activated (WM_NCACTIVATE with wParam nonzero). The focus
// change is posted rather than made inside the hook, so it runs after the activation has finished.
void CQXPCustomizeSheet::FilterCallWndProc(const CWPSTRUCT* pMsg)
{
    if (m_pSite != NULL && pMsg->hwnd == m_pSite->m_hWnd && pMsg->message == WM_NCACTIVATE && pMsg->wParam &&
        m_hWnd != NULL)
        PostMessage(WM_QXP_CUSTOMIZE_TAKEFOCUS, 0, 0);
}

LRESULT CQXPCustomizeSheet::OnTakeFocus(WPARAM, LPARAM)
{
    // Only from the frame: the frame kept active (re-enabled after one of
    // the sheet's questions) asks too, and the focus stays where it is.
    HWND hFocus = ::GetFocus();
    // A focus already on the sheet or any of its children is left where it is.
    if (hFocus != NULL && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus)))
        return 0;
    SetFocus();
    return 0;
}

LRESULT CQXPCustomizeSheet::OnFloatStatus(WPARAM wParam, LPARAM)
{
    // Active, the sheet keeps its frame active as the frame's own floating
    // windows do: the floating toolbars, which hide with an inactive frame,
    // stay on the screen to be customized.
    return (wParam & FS_SYNCACTIVE) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Categories

CQXPCustomizeCategories::~CQXPCustomizeCategories()
{
    // Each category holds one reference to its controls collection, and that reference is released
    // here.
    for (CQXPCustomizeCategory& c : m_items)
        c.pControls->InternalRelease();
}

// Returns a new collection tied to the command bars. The caller takes over its only reference.
CQXPControls* CQXPCustomizeCategories::NewControls()
{
    CQXPControls* pControls = new CQXPControls;
    pControls->SetCommandBars(m_pCommandBars);
    return pControls;
}

// Linear search with an exact, case-sensitive CString comparison. It returns the first match, or
// -1.
int CQXPCustomizeCategories::Find(const CString& strName) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].strName == strName)
            return (int)i;
    return -1;
}

// An existing name returns the existing category, unchanged and in its place. A new one is
// inserted at nIndex; a negative index, or one past the end, appends it (with 3 categories, nIndex
// 7 becomes 3). The returned pointer points into the vector and is invalidated by later
// insertions.
CQXPCustomizeCategory* CQXPCustomizeCategories::Add(const CString& strName, int nIndex)
{
    int nFound = Find(strName);
    if (nFound >= 0)
        return &m_items[nFound];
    CQXPCustomizeCategory category;
    category.strName = strName;
    category.pControls = NewControls();
    if (nIndex < 0 || nIndex > (int)m_items.size())
        nIndex = (int)m_items.size();
    m_items.insert(m_items.begin() + nIndex, category);
    return &m_items[nIndex];
}

namespace {
// A menu text as a category name: no "&" markers, cut at the first tab.
CString CategoryName(const CString& strText)
{
    // For example, "&Edit\tCtrl+E" becomes "Edit".
    CString strName = strText;
    int nTab = strName.Find('\t');
    if (nTab >= 0)
        strName = strName.Left(nTab);
    strName.Remove('&');
    return strName;
}
} // namespace

// Each top-level popup of the menu becomes a category named from its text, and top-level plain
// items are skipped. Items are added in order and separators are skipped. With bExpandPopups, each
// nested popup is followed by its own items, one level deep. The function returns FALSE only when
// the menu fails to load.
BOOL CQXPCustomizeCategories::AddMenu(UINT nMenuId, BOOL bExpandPopups)
{
    CMenu menu;
    if (!ToolkitResourceManager::Instance()->LoadMenu(&menu, nMenuId))
        return FALSE;
    HMENU hMenu = menu.GetSafeHmenu();
    int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        HMENU hPopup = ::GetSubMenu(hMenu, i);
        if (hPopup == NULL)
            continue;
        CString strName = CategoryName(ToolkitResourceManager::GetMenuString(hMenu, i));
        // Two popups with the same cleaned name merge into a single category.
        CQXPCustomizeCategory* pCategory = Add(strName);
        int nItems = ::GetMenuItemCount(hPopup);
        for (int j = 0; j < nItems; ++j) {
            UINT nState = ::GetMenuState(hPopup, (UINT)j, MF_BYPOSITION);
            if (nState & MF_SEPARATOR)
                continue;
            CQXPControl* pControl = pCategory->pControls->AddMenuItem(hPopup, j);
            HMENU hSub = ::GetSubMenu(hPopup, j);
            if (pControl == NULL || hSub == NULL || !bExpandPopups)
                continue;
            CString strPopup = pControl->GetCaption();
            int nSubItems = ::GetMenuItemCount(hSub);
            for (int k = 0; k < nSubItems; ++k) {
                if (::GetMenuState(hSub, (UINT)k, MF_BYPOSITION) & MF_SEPARATOR)
                    continue;
                CQXPControl* pItem = pCategory->pControls->AddMenuItem(hSub, k);
                // A nested popup "Zoom" holding "100%" gives the caption "Zoom | 100%".
                if (pItem != NULL)
                    pItem->SetCaption(strPopup + " | " + pItem->GetCaption());
            }
        }
    }
    return TRUE;
}

BOOL CQXPCustomizeCategories::InsertMenu(UINT nMenuId, const CString& strName, int nIndex)
{
    CMenu menu;
    if (!ToolkitResourceManager::Instance()->LoadMenu(&menu, nMenuId))
        return FALSE;
    CQXPCustomizeCategory* pCategory = Add(strName, nIndex);
    pCategory->pControls->LoadMenu(menu.GetSafeHmenu());
    return TRUE;
}

// Copies every control of every current category, the same-named one included, into a new
// collection. An existing category of that name keeps its position and has its old collection
// released. Otherwise the category is inserted using the same index clamping as Add.
void CQXPCustomizeCategories::InsertAllCommands(const CString& strName, int nIndex)
{
    CQXPControls* pAll = NewControls();
    for (CQXPCustomizeCategory& c : m_items)
        for (int i = 0; i < c.pControls->GetCount(); ++i)
            pAll->AddCopy(c.pControls->GetAt(i));
    int nFound = Find(strName);
    if (nFound >= 0) {
        m_items[nFound].pControls->InternalRelease();
        m_items[nFound].pControls = pAll;
        return;
    }
    CQXPCustomizeCategory category;
    category.strName = strName;
    category.pControls = pAll;
    if (nIndex < 0 || nIndex > (int)m_items.size())
        nIndex = (int)m_items.size();
    m_items.insert(m_items.begin() + nIndex, category);
}

void CQXPCustomizeCategories::InsertNewMenu(const CString& strName, int nIndex)
{
    // On an existing category this adds another popup control to it.
    CQXPCustomizeCategory* pCategory = Add(strName, nIndex);
    CQXPControl* pPopup = pCategory->pControls->Add(qxpControlPopup, 0);
    if (pPopup != NULL)
        pPopup->SetCaption(strName);
}

// ---------------------------------------------------------------------------
// CQXPNewToolbarDlg

CQXPNewToolbarDlg::CQXPNewToolbarDlg(CWnd* pParent, CQXPCommandBars* pCommandBars, CQXPCommandBar* pBar)
    : CDialog(QX_IDD_NEW_TOOLBAR, pParent), m_nBarID(0), m_pCommandBars(pCommandBars), m_pBar(pBar)
{
    // If the toolkit's template loads, the dialog runs from it. Otherwise the resource id passed
    // to CDialog stays in use.
    LPCDLGTEMPLATEA pTemplate = ToolkitResourceManager::Instance()->LoadDialogTemplate(QX_IDD_NEW_TOOLBAR);
    if (pTemplate != NULL)
        InitModalIndirect(pTemplate, pParent);
}

// Tries n = 1, 2, ... until the formatted name matches no bar title. With a format "Custom %d" and
// bars titled "Custom 1" and "Custom 2", the result is "Custom 3". The loop ends because the list
// of bars is finite.
CString AFXAPI CQXPNewToolbarDlg::DefaultName(const std::vector<BarInfo>& bars, const CString& strFormat)
{
    for (int n = 1;; ++n) {
        CString strName;
        strName.Format(strFormat, n);
        BOOL bTaken = FALSE;
        for (const BarInfo& bar : bars)
            bTaken |= bar.strTitle == strName;
        if (!bTaken)
            return strName;
    }
}

// Returns 0 when the name is accepted, or the id of the message to show. A new bar receives the
// smallest free id from QXP_FIRST_CUSTOM_BAR_ID upward. A rename skips the id search and writes 0.
// The duplicate check leaves out the bar being renamed and compares exactly.
UINT AFXAPI CQXPNewToolbarDlg::CheckName(const CString& strName, const std::vector<BarInfo>& bars,
                                         const void* pRenamed, UINT* pnBarID)
{
    // A name of nothing but spaces shows as an empty line in the list.
    CString strVisible = strName;
    if (strVisible.Trim().IsEmpty())
        return QX_IDS_TOOLBAR_NAME_BLANK;
    UINT nId = QXP_FIRST_CUSTOM_BAR_ID;
    if (pRenamed == NULL) {
        // The bars are in no id order, so each time an id is found taken, the scan restarts from
        // the first bar. With ids F and F+1 in use, the result is F+2.
        for (size_t i = 0; i < bars.size();) {
            if (bars[i].nBarID == nId) {
                // QXP_LAST_CUSTOM_BAR_ID itself can still be handed out. The limit is reported
                // only when that id is taken as well.
                if (nId >= QXP_LAST_CUSTOM_BAR_ID)
                    return QX_IDS_TOOLBAR_LIMIT;
                ++nId;
                i = 0;
                continue;
            }
            ++i;
        }
    }
    for (const BarInfo& bar : bars)
        if (bar.pBar != pRenamed && bar.strTitle == strName)
            return QX_IDS_TOOLBAR_NAME_EXISTS;
    if (pnBarID != NULL)
        *pnBarID = pRenamed == NULL ? nId : 0;
    return 0;
}

// Builds a snapshot of each bar's title, id and pointer. A NULL manager gives an empty list.
std::vector<CQXPNewToolbarDlg::BarInfo> AFXAPI CQXPNewToolbarDlg::DescribeBars(CQXPCommandBars* pCommandBars)
{
    std::vector<BarInfo> bars;
    if (pCommandBars == NULL)
        return bars;
    for (int i = 0; i < pCommandBars->GetCount(); ++i) {
        CQXPToolBar* pBar = pCommandBars->GetAt(i);
        if (pBar != NULL)
            bars.push_back({pBar->GetTitle(), pBar->GetBarID(), pBar});
    }
    return bars;
}

// A rename starts from the bar's current title and uses the rename caption; a new bar starts from
// the next free default name. The name is selected in the edit, which gets the focus, so the
// function returns FALSE.
BOOL CQXPNewToolbarDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ToolkitResourceManager* pResources = ToolkitResourceManager::Instance();
    if (m_pBar != NULL) {
        m_strName = m_pBar->GetTitle();
        SetWindowText(pResources->LoadString(QX_IDS_RENAME_TOOLBAR));
    } else {
        m_strName = DefaultName(DescribeBars(m_pCommandBars), pResources->LoadString(QX_IDS_CUSTOM_TOOLBAR_NAME));
    }
    SetDlgItemText(QX_CID_NEW_TOOLBAR_NAME, m_strName);
    CWnd* pEdit = GetDlgItem(QX_CID_NEW_TOOLBAR_NAME);
    if (pEdit != NULL) {
        pEdit->SetFocus();
        pEdit->SendMessage(EM_SETSEL, 0, -1);
        return FALSE;
    }
    return TRUE;
}

void CQXPNewToolbarDlg::OnOK()
{
    GetDlgItemText(QX_CID_NEW_TOOLBAR_NAME, m_strName);
    UINT nBarID = 0;
    UINT nMessage = CheckName(m_strName, DescribeBars(m_pCommandBars), m_pBar, &nBarID);
    // The message is formatted with the entered name. Hitting the id limit shows a warning and
    // closes the dialog with IDCANCEL. Any other problem shows an error and leaves the dialog open
    // for another try.
    if (nMessage != 0) {
        CString strText;
        strText.Format(ToolkitResourceManager::Instance()->LoadString(nMessage), (LPCSTR)m_strName);
        UINT nType = MB_OK | (nMessage == QX_IDS_TOOLBAR_LIMIT ? MB_ICONWARNING : MB_ICONERROR);
        AfxMessageBox(strText, nType);
        if (nMessage == QX_IDS_TOOLBAR_LIMIT)
            EndDialog(IDCANCEL);
        return;
    }
    // 0 for a rename, otherwise the id found for the new bar.
    m_nBarID = nBarID;
    EndDialog(IDOK);
}
