// CFrameWnd: creation from resources, active view, titles, layout of the
// control bars, status line, command routing, idle updates and help mode.
#include "dvimpl.h"

#include <shellapi.h>
#include <algorithm>
#include <vector>

// ---------------------------------------------------------------------------
// Registry of live frames and shared helpers

namespace {

// The vector is created on first use and never freed, so it stays usable for frames that are
// constructed or destroyed during static initialization or teardown of other objects.
std::vector<CFrameWnd*>& Frames()
{
    static auto* s_frames = new std::vector<CFrameWnd*>;
    return *s_frames;
}

// Status-line texts the program may leave out of its string table.
const char* BuiltInMessage(UINT nID)
{
    // Fallback texts for the idle and help-mode prompts; any other id gets NULL, and
    // GetMessageString then leaves the message empty.
    switch (nID) {
    case AFX_IDS_IDLEMESSAGE: return "Ready";
    case AFX_IDS_HELPMODEMESSAGE: return "Select an object on which to get Help";
    default: return NULL;
    }
}

// The window text, set only when it differs (no flicker of the caption).
void SetWindowTextIfChanged(HWND hWnd, LPCSTR lpszNew)
{
    // The current caption is read into a fixed 512-byte buffer only to compare it with the new
    // text.
    char szOld[512];
    int nLen = ::GetWindowTextA(hWnd, szOld, (int)sizeof(szOld));
    // The compare is trusted only when the old caption fit with room to spare: a caption of 511 or
    // more bytes may have been cut short by GetWindowTextA, so it is always set again. Equal text
    // returns without touching the window.
    if (nLen < (int)sizeof(szOld) - 1 && lstrcmpA(szOld, lpszNew) == 0)
        return;
    ::SetWindowTextA(hWnd, lpszNew);
}

// Parameters handed through EnumThreadWindows' LPARAM to SendToOwnedPopup: the frame whose popups
// get the message, the message itself, and bDeep, which also forwards it to each popup's
// descendants.
struct FloatEnum {
    HWND hWndOwner;
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;
    BOOL bDeep;
};

// Called once per top-level window of the thread. The owner itself is skipped; any window owned by
// it, directly or through a chain, gets the message.
BOOL CALLBACK SendToOwnedPopup(HWND hWnd, LPARAM lParam)
{
    FloatEnum* p = reinterpret_cast<FloatEnum*>(lParam);
    if (hWnd != p->hWndOwner && fx::dv::IsOwnedBy(hWnd, p->hWndOwner)) {
        ::SendMessageA(hWnd, p->nMsg, p->wParam, p->lParam);
        if (p->bDeep)
            CWnd::SendMessageToDescendants(hWnd, p->nMsg, p->wParam, p->lParam, TRUE, TRUE);
    }
    // TRUE keeps the enumeration going, so every owned popup is reached, not just the first.
    return TRUE;
}

} // namespace

namespace fx {
namespace dv {

// Called from CFrameWnd's constructor, so a frame is listed even before it has a window.
void RegisterFrame(CFrameWnd* pFrame) { Frames().push_back(pFrame); }

void UnregisterFrame(CFrameWnd* pFrame)
{
    auto& v = Frames();
    // Erase-remove drops every copy of the pointer; a pointer that is not listed leaves the vector
    // unchanged.
    v.erase(std::remove(v.begin(), v.end(), pFrame), v.end());
}

// Linear search over the registry. A frame is listed from its constructor until its destructor
// runs.
BOOL IsLiveFrame(const CFrameWnd* pFrame)
{
    auto& v = Frames();
    return std::find(v.begin(), v.end(), pFrame) != v.end();
}

BOOL HasResource(LPCSTR lpszName, LPCSTR lpszType)
{
    // The module that should hold the resource is looked up first; FindResourceA then checks that
    // it really holds it.
    HINSTANCE hInst = AfxFindResourceHandle(lpszName, lpszType);
    return ::FindResourceA(hInst, lpszName, lpszType) != NULL;
}

// NULL when the thread is unknown, has no main window, or its main window is not a frame;
// otherwise the main window cast to CFrameWnd.
CFrameWnd* MainFrame()
{
    CWinThread* pThread = AfxGetThread();
    CWnd* pWnd = pThread != NULL ? pThread->m_pMainWnd : NULL;
    if (pWnd == NULL || !pWnd->IsFrameWnd())
        return NULL;
    return static_cast<CFrameWnd*>(pWnd);
}

CString LoadStr(UINT nID)
{
    CString s;
    // A failed load leaves the string explicitly empty, so callers get "" rather than an exception
    // or leftover text.
    if (!s.LoadString(nID))
        s.Empty();
    return s;
}

// Each step goes to the parent for a child window and to the owner otherwise. Example: a button
// inside a floating toolbar popup owned by the main frame goes button, then popup (its parent),
// then frame (the popup's owner), so the result is TRUE. hWnd itself is never compared with
// hWndOwner, so a window is not reported as owning itself.
BOOL IsOwnedBy(HWND hWnd, HWND hWndOwner)
{
    for (HWND h = hWnd; h != NULL;) {
        HWND hNext = (::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : ::GetWindow(h, GW_OWNER);
        if (hNext == hWndOwner)
            return TRUE;
        h = hNext;
    }
    return FALSE;
}

CString FullPath(LPCSTR lpszFileName)
{
    // A NULL or empty name gives an empty string rather than the current directory.
    if (lpszFileName == NULL || *lpszFileName == '\0')
        return CString();
    char szPath[MAX_PATH * 2];
    LPSTR lpszFilePart = NULL;
    // The size is given in chars. A result of 0 is a failure, and a result at least the buffer
    // size is the length the buffer would have needed; both give back the name unchanged.
    DWORD n = ::GetFullPathNameA(lpszFileName, (DWORD)sizeof(szPath), szPath, &lpszFilePart);
    if (n == 0 || n >= sizeof(szPath))
        return CString(lpszFileName);
    // The long form of every name of a file that exists: a file named by
    // its short (8.3) name is the same document as under its long name.
    char szLong[MAX_PATH * 4];
    // GetLongPathNameA fails for a path that does not exist, and the full short-form path from
    // above is returned instead.
    n = ::GetLongPathNameA(szPath, szLong, (DWORD)sizeof(szLong));
    if (n > 0 && n < sizeof(szLong))
        return CString(szLong);
    return CString(szPath);
}

void DeleteFrameWithoutWindow(CFrameWnd* pFrame)
{
    // Only a frame still in the registry and without a window is deleted. A frame whose window was
    // ever made is deleted by PostNcDestroy, and its destructor has already taken it out of the
    // registry.
    if (pFrame != NULL && IsLiveFrame(pFrame) && pFrame->m_hWnd == NULL)
        delete pFrame;
}

} // namespace dv

// Fills the array with the live frames in registration order, which is construction order, after
// dropping whatever it held.
void GetFrameList(CPtrArray& frames)
{
    frames.RemoveAll();
    for (CFrameWnd* p : Frames())
        frames.Add(p);
}

LPCSTR FrameWndClass()
{
    // Registered when a window is made with it (fx::RegisterNamedWndClass):
    // a frame whose PreCreateWindow picks another class never needs it.
    return AFX_WNDFRAMEORVIEW_CLASS;
}

} // namespace fx

// ---------------------------------------------------------------------------
// CPrintPreviewState

// dwStates: the bars that stay shown during the preview, a bit per id from
// AFX_IDW_CONTROLBAR_FIRST; by default the status bar, where the preview
// shows which page is in view.
CPrintPreviewState::CPrintPreviewState()
    : nIDMainPane(AFX_IDW_PANE_FIRST), hMenu(NULL), dwStates(1u << (AFX_IDW_STATUS_BAR - AFX_IDW_CONTROLBAR_FIRST)),
      pViewActiveOld(NULL), lpfnCloseProc(NULL),
      hAccelTable(NULL), hWndMainPane(NULL)
{
}

CPrintPreviewState::~CPrintPreviewState() = default;

// ---------------------------------------------------------------------------
// CFrameWnd: construction and creation

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// m_nWindow starts at -1; only values above 0 add a ":n" suffix to the title. m_pPreviewState
// stays NULL except while a print preview is shown.
CFrameWnd::CFrameWnd()
    : m_nIdleFlags(0), m_bAutoMenuEnable(TRUE), m_nWindow(-1), m_hMenuDefault(NULL), m_hMenuAlt(NULL),
      m_hAccelTable(NULL), m_nIDHelp(0), m_bHelpMode(FALSE), m_nIDTracking(0), m_nIDLastMessage(0),
      m_dwPromptContext(0), m_pViewActive(NULL), m_lpfnCloseProc(NULL), m_bInRecalcLayout(FALSE),
      m_pPreviewState(NULL)
{
    // An empty border means RepositionBars reserves no extra space around the main pane.
    m_rectBorder.SetRectEmpty();
    fx::dv::RegisterFrame(this);
}

CFrameWnd::~CFrameWnd()
{
    // Unregistering first means IsLiveFrame is FALSE for this object from here on, so
    // DeleteFrameWithoutWindow will not delete it a second time.
    fx::dv::UnregisterFrame(this);
    // The menu went with the window when there was one.
    if (m_hMenuDefault != NULL && m_hWnd == NULL && ::IsMenu(m_hMenuDefault))
        ::DestroyMenu(m_hMenuDefault);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // A caller or subclass that named no class gets the framework's frame class.
    if (cs.lpszClass == NULL)
        cs.lpszClass = fx::FrameWndClass();
    // A single-document frame names the document first.
    if ((cs.style & FWS_ADDTOTITLE) && !(cs.style & WS_CHILD) && !IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

void CFrameWnd::PostNcDestroy()
{
    // Frames are made with new and go with their window.
    delete this;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    // The menu resource is loaded from whichever module AfxFindResourceHandle finds for it.
    HMENU hMenu = NULL;
    if (lpszMenuName != NULL) {
        HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, (LPCSTR)RT_MENU);
        hMenu = ::LoadMenuA(hInst, lpszMenuName);
        if (hMenu == NULL) {
            // A menu that fails to load deletes the frame object through PostNcDestroy, so the
            // caller must not use the frame after FALSE.
            PostNcDestroy();
            return FALSE;
        }
    }
    // Kept so that UpdateFrameTitleForDocument can rebuild the caption from it later.
    m_strTitle = lpszWindowName;

    int x = rect.left, y = rect.top;
    // The subtraction is done in 64 bits so extreme rectangle values cannot overflow int before
    // the cast.
    int cx = (int)((LONGLONG)rect.right - rect.left), cy = (int)((LONGLONG)rect.bottom - rect.top);
    // rectDefault has CW_USEDEFAULT on the left, so all four values become CW_USEDEFAULT and the
    // system picks both position and size.
    if (rect.left == CW_USEDEFAULT) {
        x = y = cx = cy = CW_USEDEFAULT;
    }
    // pContext travels as the creation parameter; OnCreate reads it back from lpCreateParams to
    // build the views.
    if (!CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, pParentWnd->GetSafeHwnd(),
                        hMenu, (LPVOID)pContext)) {
        // The menu is destroyed only if it still exists, since a window that was created and then
        // destroyed took its menu with it.
        if (hMenu != NULL && ::IsMenu(hMenu))
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

// The icon is loaded from the module that holds the icon group of the same id. With no icon the
// result is NULL, and Create then receives no class name.
LPCSTR CFrameWnd::GetIconWndClass(DWORD, UINT nIDResource)
{
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEA(nIDResource), (LPCSTR)RT_GROUP_ICON);
    HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(nIDResource));
    if (hIcon == NULL)
        return NULL;
    // Named now, registered only when the window is made with it (see
    // fx::NameWndClass).
    return fx::NameWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1), hIcon);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The resource id doubles as the help id, so frame help resolves to HID_BASE_RESOURCE plus
    // this id.
    m_nIDHelp = nIDResource;
    CString strFull;
    // The caption is the first '\n'-separated field of the string resource; "Editor\nDoc" gives
    // "Editor".
    if (strFull.LoadString(nIDResource))
        AfxExtractSubString(m_strTitle, strFull, 0);
    // Without such a string, the application name is used.
    if (m_strTitle.IsEmpty() && AfxGetAppName() != NULL)
        m_strTitle = AfxGetAppName();

    LPCSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    // Create assigns its window name to m_strTitle, so a separate copy is passed rather than
    // m_strTitle itself.
    CString strTitle = m_strTitle;
    if (!Create(lpszClass, strTitle, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCEA(nIDResource), 0,
                pContext))
        return FALSE; // the object is gone when the window was started

    // Remembered as the fallback menu of OnUpdateFrameMenu, and put back by OnDestroy so the
    // window destroys its own menu.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    // Only loaded when a subclass has not already set a table. A missing resource leaves NULL, and
    // then only a document's table is used for translation.
    if (m_hAccelTable == NULL) {
        HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEA(nIDResource), (LPCSTR)RT_ACCELERATOR);
        m_hAccelTable = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(nIDResource));
    }
    // Without a document context nothing else will send the first update.
    if (pContext == NULL)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    // The context that Create passed as the creation parameter.
    CCreateContext* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    return OnCreateHelper(lpcs, pContext);
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCTA lpcs, CCreateContext* pContext)
{
    // Base creation, then the client views, then the prompt and the layout. A failure returns -1,
    // which makes window creation fail.
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    // The status line starts with the idle message.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext)
{
    // Without a view class the frame is created with an empty client area, and that is still a
    // success.
    if (pContext != NULL && pContext->m_pNewViewClass != NULL) {
        if (CreateView(pContext, AFX_IDW_PANE_FIRST) == NULL)
            return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (pContext == NULL || pContext->m_pNewViewClass == NULL)
        return NULL;
    // The view is made through its runtime class. An object that is not a CWnd is deleted and
    // gives NULL.
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    CWnd* pView = DYNAMIC_DOWNCAST(CWnd, pObject);
    if (pView == NULL) {
        delete pObject;
        return NULL;
    }
    // The view gets the pane id passed in, AFX_IDW_PANE_FIRST from OnCreateClient. That id is how
    // InitialUpdateFrame finds the view and how RecalcLayout gives it the rest of the client area.
    if (!pView->Create(NULL, NULL, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) {
        // A view that got a window deleted itself when it was destroyed.
        return NULL;
    }
    return pView;
}

void CFrameWnd::OnDestroy()
{
    // Leaving help mode first releases the mouse capture and the help cursor.
    if (m_bHelpMode)
        ExitHelpMode();
    // The frame's own menu goes with the window (not a template's menu).
    if (!(GetStyle() & WS_CHILD) && m_hMenuDefault != NULL && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    Default();
}

// ---------------------------------------------------------------------------
// Active view and document

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    // Setting the same view again does nothing and sends no notifications.
    if (pViewNew == pViewOld)
        return;
    // The member is changed before the notifications, so handlers already see the new active view.
    m_pViewActive = pViewNew;
    if (bNotify && pViewOld != NULL)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    // The new view may have been destroyed by the old view's notification.
    if (bNotify && m_pViewActive != NULL && m_pViewActive == pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    // NULL when the frame has no active view.
    CView* pView = GetActiveView();
    return pView != NULL ? pView->GetDocument() : NULL;
}

void CFrameWnd::BringToTop(int nCmdShow)
{
    // Commands that hide, minimize or show without activating leave the z-order alone.
    if (nCmdShow == SW_HIDE || nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINNOACTIVE ||
        nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWMINIMIZED)
        return;
    CWnd* pTop = GetTopLevelParent();
    if (pTop != NULL && pTop->m_hWnd != NULL) {
        // The top-level parent is raised, then its last active popup (such as a modeless dialog)
        // is raised above it, so the popup is not buried.
        HWND hWndLast = ::GetLastActivePopup(pTop->m_hWnd);
        ::BringWindowToTop(pTop->m_hWnd);
        if (hWndLast != NULL && hWndLast != pTop->m_hWnd)
            ::BringWindowToTop(hWndLast);
    }
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 means "choose": a hidden frame gets SW_SHOWNORMAL and a minimized one SW_RESTORE. A
    // visible, normal frame stays at -1, so it is only raised and ShowWindow is not called.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    BringToTop(nCmdShow);
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        // Raised again once shown, so the frame and its last popup end up on top after ShowWindow.
        BringToTop(nCmdShow);
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = NULL;
    // A frame with no active view adopts its first pane, if that pane is a CView. It is set
    // quietly (bNotify FALSE) because the activation below notifies it in order.
    if (GetActiveView() == NULL) {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pWnd);
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        // Every view gets its first update before the frame shows.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView != NULL)
            pView->OnActivateFrame(WA_INACTIVE, this);
        ActivateFrame(-1);
        // The view is told of its activation only if activating the frame left it active.
        if (pView != NULL && GetActiveView() == pView)
            pView->OnActivateView(TRUE, pView, pView);
    }
    // Done before OnUpdateFrameTitle, so the title built next sees the document's updated frame
    // counts.
    if (pDoc != NULL)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

// ---------------------------------------------------------------------------
// Titles and menus

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // Frames without FWS_ADDTOTITLE keep whatever caption they have.
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    CDocument* pDoc = GetActiveDocument();
    // bAddToTitle FALSE, or no active document, gives the bare frame title.
    if (bAddToTitle && pDoc != NULL)
        UpdateFrameTitleForDocument(pDoc->GetTitle());
    else
        UpdateFrameTitleForDocument(NULL);
}

// Example with m_strTitle "Editor", document "Report" and m_nWindow 2: a prefix frame gets
// "Report:2 - Editor", and any other frame gets "Editor - Report:2". A NULL name gives "Editor".
// An empty m_strTitle drops the " - " separator.
void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName)
{
    CString strText;
    if (GetStyle() & FWS_PREFIXTITLE) {
        if (lpszDocName != NULL) {
            strText = lpszDocName;
            if (m_nWindow > 0)
                strText.AppendFormat(":%d", m_nWindow);
            if (!m_strTitle.IsEmpty())
                strText += " - ";
        }
        strText += m_strTitle;
    } else {
        strText = m_strTitle;
        if (lpszDocName != NULL) {
            if (!strText.IsEmpty())
                strText += " - ";
            strText += lpszDocName;
            if (m_nWindow > 0)
                strText.AppendFormat(":%d", m_nWindow);
        }
    }
    SetWindowTextIfChanged(m_hWnd, strText);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    // NULL asks for the active document's menu, falling back to the frame's default menu. A
    // non-NULL handle is used as given.
    if (hMenuAlt == NULL) {
        CDocument* pDoc = GetActiveDocument();
        if (pDoc != NULL)
            hMenuAlt = pDoc->GetDefaultMenu();
        if (hMenuAlt == NULL)
            hMenuAlt = m_hMenuDefault;
    }
    // Child windows cannot have menus. The menu is only set when it differs, so the menu bar is
    // not redrawn needlessly.
    if (!(GetStyle() & WS_CHILD) && hMenuAlt != NULL && ::GetMenu(m_hWnd) != hMenuAlt)
        ::SetMenu(m_hWnd, hMenuAlt);
}

HACCEL CFrameWnd::GetDefaultAccelerator()
{
    CDocument* pDoc = GetActiveDocument();
    HACCEL hAccel = pDoc != NULL ? pDoc->GetDefaultAccelerator() : NULL;
    // The active document's table wins; otherwise the frame's own table, which may be NULL.
    return hAccel != NULL ? hAccel : m_hAccelTable;
}

// ---------------------------------------------------------------------------
// Layout and control bars

void CFrameWnd::RecalcLayout(BOOL)
{
    // RepositionBars moves child windows, and that can lead back here through WM_SIZE; the flag
    // makes such nested calls return at once.
    if (m_bInRecalcLayout || m_hWnd == NULL)
        return;
    m_bInRecalcLayout = TRUE;
    // Any delayed layout is met by this call, so the pending idle request is dropped.
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    // Every child id from 0 to 0xFFFF is placed; the window with AFX_IDW_PANE_FIRST gets what is
    // left, inside m_rectBorder.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify)
{
    // Only flags are set, so several calls before idle cost one layout in OnIdleUpdateCmdUI.
    // bNotify is carried there as idleNotify.
    m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // A bar already in the list, or NULL, is not added twice.
    if (pBar != NULL && m_listControlBars.Find(pBar) == NULL)
        m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    // Removing a bar that is not listed does nothing.
    POSITION pos = m_listControlBars.Find(pBar);
    if (pos != NULL)
        m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    // Id 0 never matches, so a missing BarID in a saved profile (read as 0) finds no bar.
    if (nID == 0)
        return NULL;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != NULL;) {
        CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // Bars are matched by their window's control id; bars without a window are skipped. The
        // first match in list order wins.
        if (pBar->m_hWnd != NULL && (UINT)::GetDlgCtrlID(pBar->m_hWnd) == nID)
            return pBar;
    }
    return NULL;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (pBar == NULL || pBar->m_hWnd == NULL)
        return;
    // The layout that changes is that of the frame the bar is docked in, which may differ from
    // this frame.
    CFrameWnd* pFrame = pBar->GetDockingFrame();
    if (pFrame == NULL)
        pFrame = this;
    if (bDelay) {
        // Delayed: the bar and the layout both change at the next idle update.
        pBar->DelayShow(bShow);
        pFrame->DelayRecalcLayout();
    } else {
        // Pending delayed show/hide states are cleared so the idle pass cannot undo this immediate
        // change.
        pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
        pBar->SetWindowPos(NULL, 0, 0, 0, 0,
                           SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                               (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        // Hiding a floating bar leaves the frame's layout as it was, so only showing or hiding a
        // docked bar recalculates.
        if (bShow || !pBar->IsFloating())
            pFrame->RecalcLayout(FALSE);
    }
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    // FALSE when no bar has this command's id, so the command keeps being routed.
    if (pBar == NULL)
        return FALSE;
    // Toggles the bar at once; an unchecked menu item becomes a shown bar.
    ShowControlBar(pBar, !pBar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    // A command id without a matching bar is left to later handlers.
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar == NULL) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(pBar->IsVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    UINT nVK;
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS: nVK = VK_CAPITAL; break;
    case ID_INDICATOR_NUM: nVK = VK_NUMLOCK; break;
    case ID_INDICATOR_SCRL: nVK = VK_SCROLL; break;
    case ID_INDICATOR_KANA: nVK = VK_KANA; break;
    default:
        pCmdUI->ContinueRouting();
        return;
    }
    // The low bit of GetKeyState is the key's toggle state; with Caps Lock on, the CAPS indicator
    // is enabled.
    pCmdUI->Enable((::GetKeyState((int)nVK) & 1) != 0);
    // The indicator keeps its text; only its enabled state shows the key.
    pCmdUI->m_bEnableChanged = TRUE;
}

void CFrameWnd::SaveBarState(LPCSTR lpszProfileName) const
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL || lpszProfileName == NULL)
        return;
    // Only bars with windows are saved, numbered 0, 1, ... in list order. Example: profile
    // "Layout" with two bars writes sections "Layout-Bar0" and "Layout-Bar1", then
    // "Layout-Summary" with Bars=2.
    int nBars = 0;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != NULL;) {
        CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (pBar->m_hWnd == NULL)
            continue;
        CString strSection;
        strSection.Format("%s-Bar%d", lpszProfileName, nBars);
        pApp->WriteProfileInt(strSection, "BarID", ::GetDlgCtrlID(pBar->m_hWnd));
        pApp->WriteProfileInt(strSection, "Visible", pBar->IsVisible() ? 1 : 0);
        nBars++;
    }
    CString strSummary;
    strSummary.Format("%s-Summary", lpszProfileName);
    pApp->WriteProfileInt(strSummary, "Bars", nBars);
    pApp->WriteProfileInt(strSummary, "ScreenCX", ::GetSystemMetrics(SM_CXSCREEN));
    pApp->WriteProfileInt(strSummary, "ScreenCY", ::GetSystemMetrics(SM_CYSCREEN));
}

void CFrameWnd::LoadBarState(LPCSTR lpszProfileName)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL || lpszProfileName == NULL)
        return;
    CString strSummary;
    strSummary.Format("%s-Summary", lpszProfileName);
    // The count from the summary section; a missing section gives 0 and loads nothing.
    int nBars = (int)pApp->GetProfileInt(strSummary, "Bars", 0);
    // Counts below 0 or above 256 stop the load.
    if (nBars < 0 || nBars > 0x100)
        return; // damaged
    BOOL bChanged = FALSE;
    for (int i = 0; i < nBars; i++) {
        CString strSection;
        strSection.Format("%s-Bar%d", lpszProfileName, i);
        UINT nID = pApp->GetProfileInt(strSection, "BarID", 0);
        // -1 marks a missing value. Entries whose id matches no bar, or whose Visible is not 0 or
        // 1, are skipped.
        int nVisible = (int)pApp->GetProfileInt(strSection, "Visible", -1);
        CControlBar* pBar = GetControlBar(nID);
        if (pBar == NULL || (nVisible != 0 && nVisible != 1))
            continue;
        // Only bars whose visibility differs are changed, and pending delayed states are cleared
        // so idle processing keeps the loaded state.
        if (pBar->IsVisible() != (nVisible == 1)) {
            pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
            pBar->ShowWindow(nVisible == 1 ? SW_SHOWNOACTIVATE : SW_HIDE);
            bChanged = TRUE;
        }
    }
    // One layout pass after all changes, and only if something changed.
    if (bChanged)
        RecalcLayout();
}

void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags)
{
    if (m_hWnd == NULL)
        return;
    // Floating windows are owned by the top-level frame.
    if (GetStyle() & WS_CHILD) {
        CFrameWnd* pTop = GetTopLevelFrame();
        if (pTop != NULL && pTop != this)
            pTop->NotifyFloatingWindows(dwFlags);
        return;
    }
    // bDeep is FALSE: only the floating windows themselves get WM_FLOATSTATUS. EnumThreadWindows
    // visits only this thread's top-level windows.
    FloatEnum fe = {m_hWnd, WM_FLOATSTATUS, (WPARAM)dwFlags, 0, FALSE};
    ::EnumThreadWindows(::GetCurrentThreadId(), &SendToOwnedPopup, (LPARAM)&fe);
}

// ---------------------------------------------------------------------------
// Status line

CWnd* CFrameWnd::GetMessageBar()
{
    // The status bar is found by its id anywhere among the frame's descendants.
    CWnd* pBar = GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
    if (pBar != NULL)
        return pBar;
    // Child frames write to the status line of the frame they live in.
    if (GetStyle() & WS_CHILD) {
        CFrameWnd* pParent = GetParentFrame();
        if (pParent != NULL)
            return pParent->GetMessageBar();
    }
    return NULL;
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    // wParam 0 with a text pointer: the text is shown as given.
    SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    // lParam 0: the id's prompt is looked up when the message is handled.
    SendMessage(WM_SETMESSAGESTRING, (WPARAM)nID);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    CString strFull;
    // An empty string resource counts as missing and falls through to the built-in texts. Example:
    // "Open a file\nOpen" gives the prompt "Open a file".
    if (strFull.LoadString(nID) && !strFull.IsEmpty()) {
        // The prompt is the part before the tool tip ("prompt\ntip").
        AfxExtractSubString(rMessage, strFull, 0);
        return;
    }
    const char* psz = BuiltInMessage(nID);
    if (psz != NULL)
        rMessage = psz;
    else
        rMessage.Empty();
}

BOOL CFrameWnd::IsTracking() const
{
    // TRUE only for a real command id, not for 0 or the idle and help-mode prompts; OnCommandHelp
    // uses it to pick a command's help.
    return m_nIDTracking != 0 && m_nIDTracking != AFX_IDS_HELPMODEMESSAGE && m_nIDTracking != AFX_IDS_IDLEMESSAGE;
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // The previous id is returned, so a caller can put the earlier prompt back.
    UINT nIDLast = m_nIDLastMessage;
    // Any set message clears WF_NOPOPMSG, so a later WM_POPMESSAGESTRING is honoured again.
    m_nFlags &= ~WF_NOPOPMSG;

    UINT nID = (UINT)wParam;
    // In help mode the idle prompt becomes the help-mode prompt.
    if (nID == AFX_IDS_IDLEMESSAGE && m_bHelpMode)
        nID = AFX_IDS_HELPMODEMESSAGE;

    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar != NULL) {
        CString strMessage;
        LPCSTR lpsz = "";
        // Explicit text wins over the id. With neither text nor a non-zero id the status line is
        // cleared.
        if (lParam != 0) {
            lpsz = reinterpret_cast<LPCSTR>(lParam);
        } else if (nID == AFX_IDS_IDLEMESSAGE && m_pPreviewState != NULL &&
                   !(strMessage = fx::dv::PreviewPageText(m_hWnd)).IsEmpty()) {
            // At rest a print preview shows its page number, not "Ready".
            lpsz = strMessage;
        } else if (nID != 0) {
            GetMessageString(nID, strMessage);
            lpsz = strMessage;
        }
        pMessageBar->SetWindowText(lpsz);

        // The frame that owns the status line remembers the prompt as well.
        CFrameWnd* pOwner = pMessageBar->GetParentFrame();
        if (pOwner != NULL && pOwner != this) {
            // The owner frame records the id too, so its own idle update does not rewrite the line
            // with an older prompt.
            pOwner->m_nIDLastMessage = nID;
            pOwner->m_nIDTracking = nID;
        }
    }
    // Recorded even without a status bar, keeping OnIdleUpdateCmdUI from sending the same id
    // again.
    m_nIDLastMessage = nID;
    m_nIDTracking = nID;
    return (LRESULT)nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    // While WF_NOPOPMSG is set, a pop leaves the status line as it is.
    if (m_nFlags & WF_NOPOPMSG)
        return 0;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // Menus of MDI children report to the top-level frame as well.
    CFrameWnd* pTop = (GetStyle() & WS_CHILD) ? GetTopLevelFrame() : this;
    if (pTop == NULL)
        pTop = this;

    // Flags of 0xFFFF with no menu handle is the system's notice that the menu closed; the idle or
    // help-mode prompt comes back.
    if (nFlags == 0xFFFF && hSysMenu == NULL) {
        // The menu closed.
        pTop->m_nIDTracking = m_bHelpMode ? AFX_IDS_HELPMODEMESSAGE : AFX_IDS_IDLEMESSAGE;
        pTop->SendMessage(WM_SETMESSAGESTRING, (WPARAM)pTop->m_nIDTracking);
        return;
    }
    UINT nTrack;
    // Separators, submenus and breaks have no prompt: id 0 clears the line.
    if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK)))
        nTrack = 0;
    else if (nItemID >= 0xF000 && nItemID < 0xF1F0)
        nTrack = AFX_IDS_SCFIRST + ((nItemID - 0xF000) >> 4); // system commands
    else if (nItemID >= AFX_IDM_FIRST_MDICHILD)
        nTrack = AFX_IDS_MDICHILD; // the window list
    else
        nTrack = nItemID;
    // The prompt is sent only when it differs from the last one shown.
    pTop->m_nIDTracking = nTrack;
    if (nTrack != pTop->m_nIDLastMessage)
        pTop->SendMessage(WM_SETMESSAGESTRING, (WPARAM)nTrack);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho)
{
    // While a menu is open, its idle message lets a tracked prompt that has not been shown yet
    // reach the status line.
    Default();
    if (nWhy != MSGF_MENU || m_nIDTracking == m_nIDLastMessage)
        return;
    (void)pWho;
    SetMessageText(m_nIDTracking);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu)
{
    (void)nIndex;
    Default();
    // System menus are left to the system.
    if (bSysMenu || pMenu == NULL)
        return;
    // Items are enabled, checked and renamed through the command routing.
    CCmdUI::UpdatePopupMenu(pMenu, this, m_bAutoMenuEnable);
}

// ---------------------------------------------------------------------------
// Idle updates

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // The flag is cleared before the call, so a request made during the menu update survives until
    // the reset below.
    if (m_nIdleFlags & idleMenu) {
        m_nIdleFlags &= ~idleMenu;
        OnUpdateFrameMenu(m_hMenuAlt);
    }
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleLayout) {
        // A layout that was delayed is done now and painted at once.
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
        UpdateWindow();
    }
    // A tracked prompt that never reached the status line is shown now.
    if (m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
    // All idle requests are cleared, including any set by the calls above.
    m_nIdleFlags = 0;

    // The floating frames and bars of the application's main frame are not
    // its descendants: they are updated here.
    CWinThread* pThread = AfxGetThread();
    // Only the main frame forwards, and deeply, so floating windows and the bars inside them
    // update their commands too.
    if (pThread != NULL && pThread->m_pMainWnd == this && m_hWnd != NULL) {
        FloatEnum fe = {m_hWnd, WM_IDLEUPDATECMDUI, wParam, 0, TRUE};
        ::EnumThreadWindows(::GetCurrentThreadId(), &SendToOwnedPopup, (LPARAM)&fe);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Command routing

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The command is routed to the view, then the frame itself, then the application, then the
    // document manager. The first handler that takes it stops the route.
    CView* pView = GetActiveView();
    if (pView != NULL && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CDocManager* pDocManager = AfxGetDocManager();
    if (pDocManager != NULL && pDocManager->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND hWndCtrl = (HWND)lParam;
    UINT nID = LOWORD(wParam);
    // Help mode is always held on the top-level frame.
    CFrameWnd* pTop = GetTopLevelFrame();
    if (pTop == NULL)
        pTop = this;
    // In help mode a menu command or accelerator asks for its help instead.
    if (pTop->m_bHelpMode && hWndCtrl == NULL && nID != ID_HELP && nID != ID_DEFAULT_HELP &&
        nID != ID_CONTEXT_HELP) {
        pTop->ExitHelpMode();
        if (!SendMessage(WM_COMMANDHELP, 0, (LPARAM)(HID_BASE_COMMAND + nID)))
            SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A registered handler for the notification comes first.
    if (CWnd::OnNotify(wParam, lParam, pResult))
        return TRUE;
    // Tool tips of bars and controls without a handler: the part of the
    // command's string after '\n'.
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (pNMHDR == NULL || (pNMHDR->code != TTN_NEEDTEXTA && pNMHDR->code != TTN_NEEDTEXTW))
        return FALSE;
    UINT_PTR nID = pNMHDR->idFrom;
    BOOL bIsHwnd = pNMHDR->code == TTN_NEEDTEXTA ? (reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags & TTF_IDISHWND)
                                                 : (reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->uFlags & TTF_IDISHWND);
    // With TTF_IDISHWND, idFrom is the tool's window, and its control id names the string.
    if (bIsHwnd)
        nID = (UINT_PTR)::GetDlgCtrlID((HWND)nID);
    if (nID == 0)
        return FALSE;
    CString strFull, strTip;
    // The tip is the second '\n' field: "Open a file\nOpen" gives "Open". No string or no second
    // field leaves the notification unhandled.
    if (!strFull.LoadString((UINT)nID) || !AfxExtractSubString(strTip, strFull, 1) || strTip.IsEmpty())
        return FALSE;
    if (pNMHDR->code == TTN_NEEDTEXTA) {
        NMTTDISPINFOA* p = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        // A tip longer than the buffer is cut where a character begins (the
        // text is UTF-8), never inside one.
        int n = strTip.GetLength() < (int)sizeof(p->szText) ? strTip.GetLength() : (int)sizeof(p->szText) - 1;
        while (n > 0 && n < strTip.GetLength() && ((unsigned char)strTip[n] & 0xC0) == 0x80)
            --n;
        memcpy(p->szText, strTip.GetString(), (size_t)n);
        p->szText[n] = '\0';
        p->lpszText = p->szText;
    } else {
        NMTTDISPINFOW* p = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
        ::MultiByteToWideChar(CP_ACP, 0, strTip, -1, p->szText, (int)(sizeof(p->szText) / sizeof(WCHAR)));
        // The last slot is forced to zero, so a tip too long for the buffer still ends inside it.
        p->szText[sizeof(p->szText) / sizeof(WCHAR) - 1] = 0;
        p->lpszText = p->szText;
    }
    if (pResult != NULL)
        *pResult = 0;
    return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Only keyboard messages are checked against the accelerators, using the document's table when
    // it has one.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        return hAccel != NULL && ::TranslateAcceleratorA(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Window messages

void CFrameWnd::OnClose()
{
    // During a print preview, closing ends the preview.
    if (m_lpfnCloseProc != NULL) {
        (*m_lpfnCloseProc)(this);
        // The preview's close procedure runs instead of any document checks.
        return;
    }

    // The document of this frame's own view (an MDI frame has none: its
    // children's documents are all asked below).
    CView* pOwnView = GetActiveView();
    CDocument* pDocument = pOwnView != NULL ? pOwnView->GetDocument() : NULL;
    // The document may veto closing, for example by asking to save.
    if (pDocument != NULL && !pDocument->CanCloseFrame(this))
        return;

    CWinApp* pApp = AfxGetApp();
    // A main frame whose view document already answered CanCloseFrame skips the save-all prompt; a
    // frame without one, such as an MDI frame, asks for all documents.
    if (pApp != NULL && pApp->m_pMainWnd == this) {
        // The main window: every document is saved (or the user cancels),
        // then closed, before the window goes.
        if (pDocument == NULL && !fx::AppSaveAllModified())
            return;
        // All documents close; the frame itself is destroyed below.
        fx::AppCloseAllDocuments(FALSE);
        if (pApp->m_pMainWnd == NULL) {
            // Closing the documents took the main window with it.
            ::PostQuitMessage(0);
            return;
        }
        // The documents are gone.
        pDocument = NULL;
    }

    // The last frame of an auto-delete document closes the document.
    if (pDocument != NULL && pDocument->m_bAutoDelete) {
        // The document is closed only if no view of it lives in another frame.
        BOOL bOtherFrame = FALSE;
        for (POSITION pos = pDocument->GetFirstViewPosition(); pos != NULL;) {
            CView* pView = pDocument->GetNextView(pos);
            if (pView->GetParentFrame() != this) {
                bOtherFrame = TRUE;
                break;
            }
        }
        if (!bOtherFrame) {
            // Closing the document takes its frames, this one included, with it, so nothing else
            // runs here.
            pDocument->OnCloseDocument();
            return;
        }
        // Other frames keep the document open; it is only told that this frame is about to go.
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

BOOL CFrameWnd::OnQueryEndSession()
{
    CWinApp* pApp = AfxGetApp();
    // Only the main frame decides; FALSE when the user cancels a save, which stops the session
    // from ending.
    if (pApp != NULL && pApp->m_pMainWnd == this)
        return fx::AppSaveAllModified();
    return TRUE;
}

void CFrameWnd::OnEndSession(BOOL bEnding)
{
    if (!bEnding)
        return;
    CWinApp* pApp = AfxGetApp();
    // The session ends: the main frame closes every document.
    if (pApp != NULL && pApp->m_pMainWnd == this)
        fx::AppCloseAllDocuments(TRUE);
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    // A minimized frame has no layout to redo.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd*)
{
    // Focus goes on to the active view, as long as it still has a window.
    if (m_pViewActive != NULL && m_pViewActive->m_hWnd != NULL)
        m_pViewActive->SetFocus();
    else
        Default();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC*)
{
    // The active view paints its own area.
    if (m_pViewActive != NULL)
        return TRUE;
    return (BOOL)Default();
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    Default();

    // A top-level frame keeps its active look while one of its floating
    // windows with MFS_SYNCACTIVE is the active window.
    HWND hWndActive = nState == WA_INACTIVE ? pWndOther->GetSafeHwnd() : m_hWnd;
    BOOL bStayActive = FALSE;
    if (hWndActive != NULL) {
        if (hWndActive == m_hWnd)
            bStayActive = TRUE;
        else if (fx::dv::IsOwnedBy(hWndActive, m_hWnd) &&
                 ::SendMessageA(hWndActive, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0)
            bStayActive = TRUE;
    }
    if (!(GetStyle() & WS_CHILD)) {
        // WF_STAYACTIVE is rebuilt on every activation and read by OnNcActivate and OnEnable.
        m_nFlags &= ~WF_STAYACTIVE;
        if (bStayActive)
            m_nFlags |= WF_STAYACTIVE;
        // The caption was drawn inactive before this message came: a frame
        // that stays active draws it again.
        if (nState == WA_INACTIVE && bStayActive)
            DefWindowProc(WM_NCACTIVATE, TRUE, 0);
        NotifyFloatingWindows(bStayActive ? FS_ACTIVATE : FS_DEACTIVATE);
    }

    // An MDI frame has no view of its own and uses its active child frame's view.
    CView* pActiveView = GetActiveView();
    if (pActiveView == NULL) {
        CFrameWnd* pActiveFrame = GetActiveFrame();
        if (pActiveFrame != NULL)
            pActiveView = pActiveFrame->GetActiveView();
    }
    if (pActiveView != NULL) {
        // Activation, unless minimized, reactivates the view; the frame change is always reported.
        if (nState != WA_INACTIVE && !bMinimized)
            pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
        pActiveView->OnActivateFrame(nState, this);
    }
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive)
{
    // A frame kept active by a floating window draws an active caption; a disabled frame always
    // draws an inactive one, whatever the flag.
    if (m_nFlags & WF_STAYACTIVE)
        bActive = TRUE;
    if (!IsWindowEnabled())
        bActive = FALSE;
    return (BOOL)DefWindowProc(WM_NCACTIVATE, (WPARAM)bActive, 0);
}

void CFrameWnd::OnEnable(BOOL bEnable)
{
    Default();
    // A frame enabled again while it stays active redraws its active caption, then its floating
    // windows are told.
    if (bEnable && (m_nFlags & WF_STAYACTIVE))
        SendMessage(WM_NCACTIVATE, TRUE);
    NotifyFloatingWindows(bEnable ? FS_ENABLE : FS_DISABLE);
}

LRESULT CFrameWnd::OnActivateTopLevel(WPARAM wParam, LPARAM)
{
    // Floating windows follow the activation state of their top-level frame.
    NotifyFloatingWindows(LOWORD(wParam) != WA_INACTIVE ? FS_ACTIVATE : FS_DEACTIVATE);
    return 0;
}

void CFrameWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    // In help mode the system commands ask for their help.
    CFrameWnd* pTop = GetTopLevelFrame();
    if (pTop != NULL && pTop->m_bHelpMode) {
        // The low four bits of a system command are used by the system, so they are masked off
        // before comparing.
        UINT nCmd = nID & 0xFFF0;
        if (nCmd == SC_SIZE || nCmd == SC_MOVE || nCmd == SC_MINIMIZE || nCmd == SC_MAXIMIZE ||
            nCmd == SC_NEXTWINDOW || nCmd == SC_PREVWINDOW || nCmd == SC_CLOSE || nCmd == SC_RESTORE ||
            nCmd == SC_TASKLIST) {
            pTop->ExitHelpMode();
            // The same prompt-id mapping as OnMenuSelect: SC_MOVE (0xF010) gives HID_BASE_COMMAND
            // + AFX_IDS_SCFIRST + 1.
            if (!SendMessage(WM_COMMANDHELP, 0, (LPARAM)(HID_BASE_COMMAND + AFX_IDS_SCFIRST + ((nCmd - 0xF000) >> 4))))
                SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
            return;
        }
    }
    (void)lParam;
    // Other system commands, and any command outside help mode, are handled as usual.
    Default();
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    // The window is activated first, so the opened documents appear in front.
    SetActiveWindow();
    // An index of 0xFFFFFFFF asks for the number of dropped files.
    UINT nFiles = ::DragQueryFileW(hDropInfo, 0xFFFFFFFF, NULL, 0);
    for (UINT i = 0; i < nFiles; i++) {
        // Each name whole, whatever its length in the process's char text
        // (a UTF-8 name takes up to three bytes per character).
        UINT nLength = ::DragQueryFileW(hDropInfo, i, NULL, 0);
        if (nLength == 0)
            continue;
        std::wstring name(nLength + 1, L'\0');
        if (::DragQueryFileW(hDropInfo, i, &name[0], nLength + 1) != nLength)
            continue;
        // Each dropped file is opened in order. The drop handle is released after the loop.
        fx::AppOpenDocumentFile(fx::ToNarrow(name.c_str()));
    }
    ::DragFinish(hDropInfo);
}

// ---------------------------------------------------------------------------
// Print preview mode

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    // Without a state there is nothing to save or restore.
    if (pState == NULL)
        return;
    if (bPreview) {
        m_pPreviewState = pState;
        // The visible bars step aside, but for those the state keeps: the
        // status bar stays to show which page is in view.
        pState->m_hiddenBars.RemoveAll();
        for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != NULL;) {
            CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
            // The id is made a bit index. An id below AFX_IDW_CONTROLBAR_FIRST wraps to a large
            // unsigned value and fails the < 32 test, so such a bar is hidden. The status bar's
            // bit is set by default, so it stays.
            UINT nBit = (UINT)pBar->GetDlgCtrlID() - AFX_IDW_CONTROLBAR_FIRST;
            if (pBar->m_hWnd != NULL && nBit < 32 && (pState->dwStates & (1u << nBit)))
                continue;
            if (pBar->m_hWnd != NULL && pBar->IsVisible()) {
                // Windows are stored, not bar objects; the restore checks each handle with
                // IsWindow.
                pState->m_hiddenBars.Add(pBar->m_hWnd);
                pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
                pBar->ShowWindow(SW_HIDE);
            }
        }
        // The menu and the accelerators leave too.
        if (!(GetStyle() & WS_CHILD)) {
            // The menu is taken off the window but kept in the state.
            pState->hMenu = ::GetMenu(m_hWnd);
            if (pState->hMenu != NULL)
                ::SetMenu(m_hWnd, NULL);
        }
        // The frame's accelerators are switched off for the preview.
        pState->hAccelTable = m_hAccelTable;
        m_hAccelTable = NULL;
        // The main pane is hidden and renamed so the preview can take its id.
        HWND hWndPane = ::GetDlgItem(m_hWnd, (int)pState->nIDMainPane);
        pState->hWndMainPane = hWndPane;
        if (hWndPane != NULL) {
            ::ShowWindow(hWndPane, SW_HIDE);
            ::SetWindowLongPtrA(hWndPane, GWLP_ID, AFX_IDW_PANE_SAVE);
        }
        // The active view is saved in the state, and m_pViewActive is NULL for the whole preview.
        pState->pViewActiveOld = m_pViewActive;
        m_pViewActive = NULL;
        // With a close procedure set, OnClose ends the preview instead of closing the frame.
        m_lpfnCloseProc = pState->lpfnCloseProc;
    } else {
        m_lpfnCloseProc = NULL;
        // pState still holds the saved view in pViewActiveOld.
        m_pViewActive = NULL;
        // The pane may have been destroyed during the preview. Otherwise it gets its id back and
        // is shown again.
        if (pState->hWndMainPane != NULL && ::IsWindow(pState->hWndMainPane)) {
            ::SetWindowLongPtrA(pState->hWndMainPane, GWLP_ID, (LONG_PTR)pState->nIDMainPane);
            ::ShowWindow(pState->hWndMainPane, SW_SHOW);
        }
        m_hAccelTable = pState->hAccelTable;
        if (!(GetStyle() & WS_CHILD) && pState->hMenu != NULL)
            ::SetMenu(m_hWnd, pState->hMenu);
        for (INT_PTR i = 0; i < pState->m_hiddenBars.GetSize(); i++) {
            HWND hWndBar = (HWND)pState->m_hiddenBars[i];
            // Bars destroyed during the preview are skipped.
            if (::IsWindow(hWndBar))
                ::ShowWindow(hWndBar, SW_SHOWNOACTIVATE);
        }
        pState->m_hiddenBars.RemoveAll();
        // From here the idle prompt is "Ready" again instead of the preview's page text.
        m_pPreviewState = NULL;
        RecalcLayout();
    }
}

// ---------------------------------------------------------------------------
// Help

void CFrameWnd::ExitHelpMode()
{
    if (!m_bHelpMode)
        return;
    m_bHelpMode = FALSE;
    // Capture is released only if this frame holds it.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::SetCursor(::LoadCursorA(NULL, (LPCSTR)IDC_ARROW));
    // Posted, so the idle prompt is set once the current message is done.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

DWORD CFrameWnd::HitTestHelpContext(CPoint ptScreen)
{
    HWND hWnd = ::WindowFromPoint(ptScreen);
    // Points outside the frame, its children and its owned popups give 0, meaning no help.
    if (hWnd == NULL || (hWnd != m_hWnd && !::IsChild(m_hWnd, hWnd) && !fx::dv::IsOwnedBy(hWnd, m_hWnd)))
        return 0;

    // The non-client parts of the frame have help of their own.
    if (hWnd == m_hWnd) {
        LRESULT nHit = ::SendMessageA(m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
        // Example: a click on the caption gives HTCAPTION (2), so HID_BASE_NCAREAS + 2. The client
        // area goes on to the window test below.
        if (nHit != HTCLIENT && nHit != HTNOWHERE && nHit != HTERROR)
            return (DWORD)(HID_BASE_NCAREAS + (DWORD)nHit);
    }
    // The window under the point, then its parents, may name a context.
    for (HWND h = hWnd; h != NULL; h = ::GetParent(h)) {
        // Only windows with a permanent CWnd object are asked. The point is sent in each window's
        // client coordinates.
        if (CWnd::FromHandlePermanent(h) != NULL) {
            CPoint pt = ptScreen;
            ::ScreenToClient(h, &pt);
            DWORD dwContext = (DWORD)::SendMessageA(h, WM_HELPHITTEST, 0, MAKELPARAM(pt.x, pt.y));
            if (dwContext != 0)
                return dwContext;
        }
        // The search stops at the frame; owned popups reached earlier never look past it.
        if (h == m_hWnd)
            break;
    }
    // Without an answer the frame's resource help is used, or 0 when the frame has no help id.
    return m_nIDHelp != 0 ? (DWORD)(HID_BASE_RESOURCE + m_nIDHelp) : 0;
}

void CFrameWnd::OnContextHelp()
{
    CFrameWnd* pTop = GetTopLevelFrame();
    // Help mode always runs on the top-level frame.
    if (pTop != NULL && pTop != this) {
        pTop->OnContextHelp();
        return;
    }
    // Entering twice, or when CanEnterHelpMode says no, does nothing.
    if (m_bHelpMode || !CanEnterHelpMode())
        return;

    m_bHelpMode = TRUE;
    SendMessage(WM_SETMESSAGESTRING, AFX_IDS_HELPMODEMESSAGE);
    HCURSOR hcurHelp = ::LoadCursorA(NULL, (LPCSTR)IDC_HELP);
    ::SetCapture(m_hWnd);
    ::SetCursor(hcurHelp);

    // A small modal loop: a click names the object, Escape leaves.
    DWORD dwContext = 0;
    // Runs until a click, a right click, Escape, WM_QUIT or a dispatched handler that clears
    // m_bHelpMode.
    while (m_bHelpMode) {
        MSG msg;
        // WM_QUIT is posted again so the application's main loop still ends.
        if (!::GetMessageA(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        BOOL bDone = FALSE;
        switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
            // A left click anywhere picks the context under the cursor; a right click leaves
            // without help.
            dwContext = HitTestHelpContext(msg.pt);
            bDone = TRUE;
            break;
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            bDone = TRUE;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
            ::SetCursor(hcurHelp);
            break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE) {
                bDone = TRUE;
                break;
            }
            // Other keys and messages go through the usual pre-translation and dispatch, so
            // windows keep painting and working.
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            break;
        default:
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            break;
        }
        if (bDone)
            break;
        // A menu or another window took the mouse: keep the help cursor.
        if (m_bHelpMode && ::GetCapture() == NULL)
            ::SetCapture(m_hWnd);
    }
    // If a dispatched handler already left help mode (as OnCommand does), no help is shown here.
    BOOL bWasHelpMode = m_bHelpMode;
    ExitHelpMode();
    if (bWasHelpMode && dwContext != 0)
        WinHelp(dwContext, HELP_CONTEXT);
}

void CFrameWnd::OnHelp()
{
    // An open prompt box asks for its own help.
    if (m_dwPromptContext != 0) {
        // An open prompt box shows its own help topic, except the "cannot launch help" prompt,
        // which shows none.
        if (m_dwPromptContext != HID_BASE_PROMPT + AFX_IDP_FAILED_TO_LAUNCH_HELP)
            WinHelp(m_dwPromptContext, HELP_CONTEXT);
        return;
    }
    // The window with the focus and its parents may know the topic.
    HWND hWndStop = m_hWnd;
    // The focus window and each parent up to the frame are asked. The first that handles
    // WM_COMMANDHELP ends the search, and reaching the frame always ends it.
    for (HWND h = ::GetFocus(); h != NULL; h = ::GetParent(h)) {
        if (CWnd::FromHandlePermanent(h) != NULL && ::SendMessageA(h, WM_COMMANDHELP, 0, 0))
            return;
        if (h == hWndStop)
            return;
    }
    // Reached only when no window has the focus or the focus is outside this frame's children.
    if (!SendMessage(WM_COMMANDHELP, 0, 0))
        SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
}

// These three open general help pages with no topic id.
void CFrameWnd::OnHelpFinder() { WinHelp(0, HELP_FINDER); }
void CFrameWnd::OnHelpIndex() { WinHelp(0, HELP_INDEX); }
void CFrameWnd::OnHelpUsing() { WinHelp(0, HELP_HELPONHELP); }

LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    // Without a context: the highlighted menu command's help, else the frame's resource help.
    if (lParam == 0) {
        if (IsTracking())
            lParam = (LPARAM)(HID_BASE_COMMAND + m_nIDTracking);
        else if (m_nIDHelp != 0)
            lParam = (LPARAM)(HID_BASE_RESOURCE + m_nIDHelp);
    }
    if (lParam != 0) {
        // TRUE means help was shown and lets callers skip the default help.
        WinHelp((DWORD_PTR)lParam, HELP_CONTEXT);
        return TRUE;
    }
    return FALSE;
}

LRESULT CFrameWnd::OnHelpHitTest(WPARAM, LPARAM)
{
    // Hit tests on the frame's client area give its resource help, or 0 without a help id.
    return m_nIDHelp != 0 ? (LRESULT)(HID_BASE_RESOURCE + m_nIDHelp) : 0;
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_ENABLE()
    ON_WM_DROPFILES()
    ON_WM_MENUSELECT()
    ON_WM_INITMENUPOPUP()
    ON_WM_ENTERIDLE()
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_ACTIVATETOPLEVEL, OnActivateTopLevel)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_KANA, OnUpdateKeyIndicator)
END_MESSAGE_MAP()
