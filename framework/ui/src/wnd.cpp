// CWnd: handle maps, creation, subclassing and the window wrappers.
#include "fx/wnd.h"
#include "fx/app.h"
#include "fx/except.h"
#include "handlemap.h"
#include <shellapi.h>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// Handed to the handle map below as its clearing function; it only nulls the wrapper's handle and
// leaves the window itself alone.
void ClearWnd(CWnd* p) { p->m_hWnd = NULL; }

// One map from HWND to CWnd for the whole process, built on first use (function-local static
// initialisation runs once, even across threads).
fx::detail::HandleMap<CWnd, HWND>& WndMap()
{
    // Never destroyed: window objects may outlive static destruction.
    static auto* map = new fx::detail::HandleMap<CWnd, HWND>(&ClearWnd);
    return *map;
}

} // namespace

// Reports how many temporary wrappers the map holds at the moment of the call.
size_t fx::detail::WndTempCount() { return WndMap().TemporaryCount(); }

namespace {

// Factory the map calls for a handle that has no permanent object: a plain CWnd that holds the
// handle but is neither attached nor subclassed, so the window's messages keep going to its own
// procedure.
CWnd* NewTempWnd(HWND h)
{
    CWnd* p = new CWnd;
    p->m_hWnd = h;
    return p;
}

// The system can create IME windows on this thread while the creation hook is set; those must not
// take the pending object. Names longer than the buffer are truncated and fail both
// case-insensitive comparisons.
bool IsImeClass(HWND hWnd)
{
    char szClass[32];
    if (::GetClassNameA(hWnd, szClass, sizeof(szClass)) == 0)
        return false;
    return lstrcmpiA(szClass, "IME") == 0 || lstrcmpiA(szClass, "MSCTFIME UI") == 0;
}

// CBT hook set by AfxHookWindowCreate. On HCBT_CREATEWND, which comes before the window gets any
// message, it attaches the pending object and swaps in AfxWndProc, so the object sees the window's
// first messages. Every other hook code is passed straight on.
LRESULT CALLBACK CbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (nCode != HCBT_CREATEWND)
        return ::CallNextHookEx(pState->m_hHookOldCbtFilter, nCode, wParam, lParam);

    HWND hWnd = (HWND)wParam;
    CWnd* pWndInit = pState->m_pWndInit;
    if (pWndInit != NULL && !IsImeClass(hWnd)) {
        // Cleared before Attach so only this one window takes the object. AfxUnhookWindowCreate
        // later reads a NULL here as proof that a window was created.
        pState->m_pWndInit = NULL;
        pWndInit->Attach(hWnd);
        pWndInit->PreSubclassWindow();
        // The value returned is the previous procedure, usually the class procedure. When the
        // class already uses AfxWndProc it is not stored, because calling it as the super
        // procedure would loop back into the framework.
        WNDPROC oldWndProc = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
        if (oldWndProc != &AfxWndProc)
            pWndInit->m_pfnSuper = oldWndProc;
    }
    return ::CallNextHookEx(pState->m_hHookOldCbtFilter, nCode, wParam, lParam);
}

// Parent or owner of a window: the parent of a child, the owner of a pop-up.
HWND ParentOwnerOf(HWND hWnd)
{
    // A child's GetParent is its parent; for a pop-up, GW_OWNER yields the owner, or NULL at the
    // top.
    if (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)
        return ::GetParent(hWnd);
    return ::GetWindow(hWnd, GW_OWNER);
}

} // namespace

// Fallback when a handler throws and no thread object takes the exception. Returning -1 from
// WM_CREATE makes creation fail.
LRESULT fx::detail::DefaultWndProcException(CException* e, const MSG* pMsg)
{
    if (pMsg->message == WM_CREATE)
        return -1; // the window is not created
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, NULL); // or it would be painted again and again
    // A CUserException shows nothing here; every other kind shows its own message box.
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
        e->ReportError(MB_ICONEXCLAMATION);
    return 0;
}

// ---------------------------------------------------------------------------
// Message-map argument helpers

namespace fx {
namespace msg {
// Unknown handles come back as temporary wrappers from the map; DeleteTempMap deletes those, so
// the pointers are not for keeping.
CWnd* Wnd(HWND hWnd) { return CWnd::FromHandle(hWnd); }
CDC* Dc(HDC hDC) { return CDC::FromHandle(hDC); }
CMenu* Menu(HMENU hMenu) { return CMenu::FromHandle(hMenu); }
HWND HwndOf(const CWnd* pWnd) { return pWnd->GetSafeHwnd(); }
} // namespace msg
} // namespace fx

// ---------------------------------------------------------------------------
// Window procedure and creation hook

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The message is recorded per thread for the exception handlers below. The previous record is
    // kept in oldState and put back at the end, so a nested send made from inside WindowProc
    // leaves the outer message intact.
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    MSG oldState = pState->m_lastSentMsg;
    pState->m_lastSentMsg.hwnd = hWnd;
    pState->m_lastSentMsg.message = nMsg;
    pState->m_lastSentMsg.wParam = wParam;
    pState->m_lastSentMsg.lParam = lParam;

    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        // No exception may unwind through the system's frames.
        CWinThread* pThread = AfxGetThread();
        // A thread object can override ProcessWndProcException; without one, the default above is
        // used. The heap exception is then freed with Delete.
        lResult = pThread != NULL ? pThread->ProcessWndProcException(e, &pState->m_lastSentMsg)
                                  : fx::detail::DefaultWndProcException(e, &pState->m_lastSentMsg);
        e->Delete();
    } catch (const std::bad_alloc&) {
        // Standard exceptions become framework exceptions built on the stack. These go to the
        // default handler directly and are not Delete()d.
        CMemoryException e(FALSE);
        lResult = fx::detail::DefaultWndProcException(&e, &pState->m_lastSentMsg);
    } catch (const std::exception& ex) {
        CSimpleException e(FALSE, ex.what());
        lResult = fx::detail::DefaultWndProcException(&e, &pState->m_lastSentMsg);
    }

    // The object is detached after WM_NCDESTROY even when a derived handler
    // did not call the base OnNcDestroy. (When it did, the object may be
    // gone: look it up again instead of touching pWnd.)
    if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        pWnd->FinishNcDestroy();

    pState->m_lastSentMsg = oldState;
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Answering 1 lets other code ask whether a window runs this procedure.
    if (nMsg == WM_QUERYAFXWNDPROC)
        return 1;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // No mapped object, or a mapped object whose m_hWnd no longer matches: the message gets
    // default handling and never reaches a wrapper.
    if (pWnd == NULL || pWnd->m_hWnd != hWnd)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

WNDPROC AFXAPI AfxGetAfxWndProc() { return &AfxWndProc; }

// Each thread has its own state, so the hook is set only for windows created on the calling
// thread. The hook is installed once and stays until AfxUnhookWindowCreate. If installing it
// fails, a memory exception is thrown.
void AFXAPI AfxHookWindowCreate(CWnd* pWnd)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_hHookOldCbtFilter == NULL) {
        pState->m_hHookOldCbtFilter = ::SetWindowsHookExA(WH_CBT, &CbtFilterHook, NULL, ::GetCurrentThreadId());
        if (pState->m_hHookOldCbtFilter == NULL)
            AfxThrowMemoryException();
    }
    // Only one object can be pending per thread; a second call before the hook fires replaces the
    // first.
    pState->m_pWndInit = pWnd;
}

// Removes the hook whether or not creation succeeded. It returns FALSE when the pending object was
// never taken, meaning the hook saw no non-IME window being created.
BOOL AFXAPI AfxUnhookWindowCreate()
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_hHookOldCbtFilter != NULL) {
        ::UnhookWindowsHookEx(pState->m_hHookOldCbtFilter);
        pState->m_hHookOldCbtFilter = NULL;
    }
    if (pState->m_pWndInit != NULL) {
        pState->m_pWndInit = NULL;
        return FALSE; // no window was created
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Window classes

namespace {

// The classes named by fx::NameWndClass: each name (kept for the life of the
// process) with the look it stands for.
struct NamedClasses {
    std::mutex lock;
    // Keyed by generated name. std::map nodes do not move, so each stored WNDCLASSA can point its
    // lpszClassName at its own key.
    std::map<std::string, WNDCLASSA> looks;
};

NamedClasses& Named()
{
    // Allocated once and never freed, so returned names stay valid through static destruction.
    static auto* s_named = new NamedClasses;
    return *s_named;
}

} // namespace

// Builds a class name from the instance, the style and the three handles. Equal arguments give an
// equal name and reuse the stored entry. With no cursor, brush or icon the shorter form is used,
// e.g. style 3 gives a name ending in ":3". The class is only recorded here; RegisterNamedWndClass
// registers it.
LPCSTR fx::NameWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    char szName[128];
    if (hCursor == NULL && hbrBackground == NULL && hIcon == NULL)
        snprintf(szName, sizeof(szName), "Fx:%p:%x", (void*)hInst, nClassStyle);
    else
        snprintf(szName, sizeof(szName), "Fx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor,
                 (void*)hbrBackground, (void*)hIcon);

    NamedClasses& named = Named();
    std::lock_guard<std::mutex> guard(named.lock);
    auto it = named.looks.find(szName);
    if (it == named.looks.end()) {
        WNDCLASSA wc;
        ZeroMemory(&wc, sizeof(wc));
        wc.style = nClassStyle;
        wc.lpfnWndProc = &::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        // lpszClassName is set after insertion so that it points into the key the map owns, not
        // into the local buffer.
        it = named.looks.emplace(szName, wc).first;
        it->second.lpszClassName = it->first.c_str();
    }
    // The returned pointer is the map key itself, valid for as long as the entry exists.
    return it->first.c_str();
}

// Makes sure a class can be used by CreateWindowEx. NULL and atom (integer) names pass through as
// they are. The two framework classes are registered on demand. A string that NameWndClass did not
// produce is left to the system to resolve.
BOOL fx::RegisterNamedWndClass(LPCSTR lpszClass)
{
    if (lpszClass == NULL || IS_INTRESOURCE(lpszClass))
        return TRUE;
    if (lstrcmpA(lpszClass, AFX_WND_CLASS) == 0 || lstrcmpA(lpszClass, AFX_WNDFRAMEORVIEW_CLASS) == 0)
        return AfxDeferRegisterClass(lpszClass);
    NamedClasses& named = Named();
    std::lock_guard<std::mutex> guard(named.lock);
    auto it = named.looks.find(lpszClass);
    if (it == named.looks.end())
        return TRUE;
    WNDCLASSA wc;
    // Checking first turns an earlier registration into success, not an "already exists" failure;
    // the lock keeps two threads from both registering.
    if (::GetClassInfoA(it->second.hInstance, it->first.c_str(), &wc))
        return TRUE;
    return ::RegisterClassA(&it->second) != 0;
}

// Names and registers in one step; a failed registration becomes a resource exception. The
// returned name stays valid as described in NameWndClass.
LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    LPCSTR lpszName = fx::NameWndClass(nClassStyle, hCursor, hbrBackground, hIcon);
    if (!fx::RegisterNamedWndClass(lpszName))
        AfxThrowResourceException();
    return lpszName;
}

BOOL AFXAPI AfxRegisterClass(WNDCLASSA* lpWndClass)
{
    WNDCLASSA wndcls;
    // A class that is already registered counts as success, even if its attributes differ from
    // lpWndClass.
    if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &wndcls))
        return TRUE;
    return ::RegisterClassA(lpWndClass) != 0;
}

// Knows only AFX_WND_CLASS and AFX_WNDFRAMEORVIEW_CLASS; any other name returns FALSE with nothing
// registered. Both classes use DefWindowProcA and the arrow cursor.
BOOL AFXAPI AfxDeferRegisterClass(LPCSTR lpszClassName)
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof(wc));
    wc.lpfnWndProc = &::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    if (lstrcmpA(lpszClassName, AFX_WND_CLASS) == 0) {
        wc.style = CS_DBLCLKS;
    } else if (lstrcmpA(lpszClassName, AFX_WNDFRAMEORVIEW_CLASS) == 0) {
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        // The system convention: a system colour index plus one stands for that colour's brush.
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.hIcon = ::LoadIconA(NULL, (LPCSTR)IDI_APPLICATION);
    } else {
        return FALSE;
    }
    wc.lpszClassName = lpszClassName;
    return AfxRegisterClass(&wc);
}

// ---------------------------------------------------------------------------
// CWnd: construction and handle maps

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These wrappers carry the special insert-after values for SetWindowPos. They are built with
// CWnd(HWND), which does not attach, so they never enter the handle map.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// A NULL m_hWndOwner makes GetOwner fall back to the parent.
CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_nFlags(0), m_nModalResult(0), m_hWndOwner(NULL) {}

// Only stores the handle, with no Attach: the object is not in the map and receives no messages.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(NULL), m_nFlags(0), m_nModalResult(0), m_hWndOwner(NULL) {}

CWnd::~CWnd()
{
    // A window still attached to this object is destroyed with it (its
    // messages would otherwise reach a deleted object).
    if (m_hWnd != NULL && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    // When destruction ran through WM_NCDESTROY the object is already detached and this is
    // skipped. Otherwise the map entry is removed here, so it cannot point at freed memory.
    if (m_hWnd != NULL && FromHandlePermanent(m_hWnd) == this)
        Detach();
}

// Returns the permanent object if there is one; otherwise the map supplies a temporary one made by
// NewTempWnd.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd) { return WndMap().FromHandle(hWnd, &NewTempWnd); }
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) { return WndMap().LookupPermanent(hWnd); }
void PASCAL CWnd::DeleteTempMap() { WndMap().DeleteTemp(); }

// Fails on NULL and on a handle already owned by another object. Attaching the same handle to the
// same object again succeeds.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (hWndNew == NULL)
        return FALSE;
    CWnd* pOther = FromHandlePermanent(hWndNew);
    if (pOther != NULL && pOther != this)
        return FALSE; // already attached to another object
    WndMap().SetPermanent(hWndNew, this);
    m_hWnd = hWndNew;
    return TRUE;
}

// Returns the previous handle, or NULL if there was none. The window is left alive and unchanged.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != NULL)
        WndMap().RemovePermanent(hWnd, this);
    m_hWnd = NULL;
    return hWnd;
}

// ---------------------------------------------------------------------------
// Creation and destruction

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // No class given: the default framework class is registered on demand and used.
    if (cs.lpszClass == NULL) {
        AfxDeferRegisterClass(AFX_WND_CLASS);
        cs.lpszClass = AFX_WND_CLASS;
    }
    return TRUE;
}

// PreSubclassWindow runs after Attach and before the procedure swap. PostNcDestroy is the very
// last call on a destroyed window and may delete the object.
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}
// With a window, destroying it leads to PostNcDestroy through WM_NCDESTROY; without one,
// PostNcDestroy is called directly.
void CWnd::OnFinalRelease()
{
    if (m_hWnd != NULL)
        DestroyWindow();
    else
        PostNcDestroy();
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // WS_CHILD is forced, and pContext reaches the window as lpCreateParams.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // The rect becomes position and size. For example, {10, 20, 110, 70} gives x 10, y 20, cx 100,
    // cy 50.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // An object holds at most one window.
    if (m_hWnd != NULL)
        return FALSE; // already has a window

    CREATESTRUCTA cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;

    if (!PreCreateWindow(cs)) {
        // PostNcDestroy also runs on these early failures, matching what a destroyed window goes
        // through, so an object that deletes itself there is cleaned up either way.
        PostNcDestroy();
        return FALSE;
    }
    if (!fx::RegisterNamedWndClass(cs.lpszClass)) {
        PostNcDestroy();
        return FALSE;
    }

    // The hook brackets only CreateWindowExA, so the object is attached before WM_NCCREATE. It is
    // removed again whether creation worked or not.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    if (hWnd == NULL)
        return FALSE; // a window that was created and destroyed again has been detached already
    if (m_hWnd != hWnd && FromHandlePermanent(hWnd) == NULL)
        SubclassWindow(hWnd); // the hook missed it (should not happen)
    return TRUE;
}

// Whether the object was attached is read before the call, because WM_NCDESTROY, sent during
// ::DestroyWindow, detaches the object and may delete it.
BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    HWND hWndOrig = m_hWnd;
    BOOL bAttached = FromHandlePermanent(hWndOrig) == this;
    BOOL bResult = ::DestroyWindow(hWndOrig);
    if (!bAttached) {
        m_hWnd = NULL; // a plain wrapper
    } else if (FromHandlePermanent(hWndOrig) == this) {
        // Still mapped: the window was attached without the framework's
        // procedure, so WM_NCDESTROY never reached this object (which was
        // therefore not deleted either).
        if (bResult || !::IsWindow(hWndOrig))
            Detach();
    }
    return bResult;
}

// The old procedure goes into m_pfnSuper; UnsubclassWindow or FinishNcDestroy puts it back later.
// If Attach refuses the handle, nothing else changes.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC oldWndProc = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    if (oldWndProc != &AfxWndProc)
        m_pfnSuper = oldWndProc;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // GetDlgItem returns NULL for a missing ID, and that turns into FALSE.
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), (int)nID);
    if (hWndControl == NULL)
        return FALSE;
    return SubclassWindow(hWndControl);
}

// The procedure is restored only when one was saved; the object is then detached and the handle
// returned.
HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper != NULL) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
        m_pfnSuper = NULL;
    }
    return Detach();
}

namespace {

// A pop-up dialog whose template leaves its place to the program: at 0, 0
// and not centred by the dialog manager (DS_CENTER). Reads both template
// forms (DLGTEMPLATE and the extended one with its 0xFFFF signature).
BOOL TemplateLeavesPlacement(LPCDLGTEMPLATEA lpTemplate)
{
    // The extended template starts with version 1 and signature 0xFFFF, then the help ID (words
    // 2-3), extended style (4-5), style (6-7), item count (8), x (9) and y (10). MAKELONG takes
    // the low word first.
    const WORD* p = reinterpret_cast<const WORD*>(lpTemplate);
    DWORD dwStyle;
    short x, y;
    if (p[0] == 1 && p[1] == 0xFFFF) {
        dwStyle = MAKELONG(p[6], p[7]);
        x = (short)p[9];
        y = (short)p[10];
    } else {
        dwStyle = lpTemplate->style;
        x = lpTemplate->x;
        y = lpTemplate->y;
    }
    // For example, a WS_POPUP template at 0, 0 without DS_CENTER gives TRUE; the same template at
    // x 5, or with DS_CENTER, gives FALSE.
    return !(dwStyle & (WS_CHILD | DS_CENTER | DS_CENTERMOUSE)) && x == 0 && y == 0;
}

} // namespace

// Creates a modeless dialog from an in-memory template and makes this object its owner through the
// creation hook. hInst defaults to the resource handle.
BOOL CWnd::CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (lpDialogTemplate == NULL || m_hWnd != NULL)
        return FALSE;
    if (hInst == NULL)
        hInst = AfxGetResourceHandle();
    // The result starts at -1 and WF_CONTINUEMODAL is set, so a modal loop can run on the new
    // dialog.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    if (TemplateLeavesPlacement(lpDialogTemplate))
        m_nFlags |= WF_CENTERONINIT;

    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_nFlags &= ~WF_CENTERONINIT;
    if (hWnd == NULL) {
        // Cleared on failure so ContinueModal reports FALSE.
        m_nFlags &= ~WF_CONTINUEMODAL;
        return FALSE;
    }
    if (m_hWnd != hWnd && FromHandlePermanent(hWnd) == NULL)
        SubclassWindow(hWnd);
    return TRUE;
}

void CWnd::OnNcDestroy()
{
    // Default first, so the previous procedure still sees WM_NCDESTROY while the object is
    // attached; only then is it detached.
    Default();
    FinishNcDestroy();
}

// The order matters. Thread and tool-tip references go first, then the modal loop is ended, the
// procedure restored and the object detached. PostNcDestroy comes last because it may delete this.
void CWnd::FinishNcDestroy()
{
    // The thread's main window is gone: the thread's loop ends.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            pThread->m_pMainWnd = NULL;
            ::PostQuitMessage(0);
        }
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = NULL;
    }

    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Without this reset, the next FilterToolTipMessage would try to remove a tool recorded for
    // this window.
    if (pState->m_pLastHit == this) {
        pState->m_pLastHit = NULL;
        pState->m_nLastHit = -1;
    }
    // A running RunModalLoop then ends and returns IDABORT.
    if (m_nFlags & WF_MODALLOOP)
        EndModalLoop(IDABORT);

    HWND hWnd = m_hWnd;
    // The old procedure is put back only while AfxWndProc is still installed. If someone
    // subclassed the window later, overwriting their procedure would cut it out.
    if (m_pfnSuper != NULL && (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == &AfxWndProc)
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    Detach();
    // May delete this.
    PostNcDestroy();
}

// ---------------------------------------------------------------------------
// Relations and wrappers

CWnd* CWnd::GetOwner() const
{
    // An explicit owner takes precedence over the parent.
    return m_hWndOwner != NULL ? FromHandle(m_hWndOwner) : GetParent();
}

// Climbs parents while the window is a child. It stops at the first window that is not a child,
// which may be this window itself.
CWnd* CWnd::GetParentOwner() const
{
    HWND hWndParent = m_hWnd;
    HWND hWndT;
    while ((::GetWindowLongPtrA(hWndParent, GWL_STYLE) & WS_CHILD) && (hWndT = ::GetParent(hWndParent)) != NULL)
        hWndParent = hWndT;
    return FromHandle(hWndParent);
}

// Follows parent links for children and owner links for pop-ups. For example, a button in a dialog
// owned by a frame goes button, then dialog, then frame, and stops at the frame, which has no
// owner.
CWnd* CWnd::GetTopLevelParent() const
{
    if (m_hWnd == NULL)
        return NULL;
    HWND hWndParent = m_hWnd;
    HWND hWndT;
    while ((hWndT = ParentOwnerOf(hWndParent)) != NULL)
        hWndParent = hWndT;
    return FromHandle(hWndParent);
}

// Follows only owner links. A child normally has no owner, so for a child this returns the child
// itself.
CWnd* CWnd::GetTopLevelOwner() const
{
    if (m_hWnd == NULL)
        return NULL;
    HWND hWndOwner = m_hWnd;
    HWND hWndT;
    while ((hWndT = ::GetWindow(hWndOwner, GW_OWNER)) != NULL)
        hWndOwner = hWndT;
    return FromHandle(hWndOwner);
}

// Picks an owner for a modal window. With no hParent it starts from the main window, climbs to a
// non-child window, and finds the topmost window above it.
HWND PASCAL CWnd::GetSafeOwner_(HWND hParent, HWND* pWndTop)
{
    HWND hWnd = hParent;
    if (hWnd == NULL) {
        CWnd* pMainWnd = AfxGetMainWnd();
        hWnd = pMainWnd->GetSafeHwnd();
    }
    // The top-level window above it; a disabled or hidden one is replaced by
    // its last active pop-up.
    while (hWnd != NULL && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    HWND hWndTop = hWnd;
    HWND hWndT;
    // For a window that is not a child, GetParent yields its owner, so this loop also climbs
    // owners.
    while (hWndTop != NULL && (hWndT = ::GetParent(hWndTop)) != NULL)
        hWndTop = hWndT;
    if (hParent == NULL && hWnd != NULL)
        hWnd = ::GetLastActivePopup(hWnd);
    if (pWndTop != NULL) {
        // When pWndTop is given and the top window is enabled and not itself the result, it is
        // disabled and reported so the caller can enable it again; otherwise NULL is reported.
        if (hWndTop != NULL && ::IsWindowEnabled(hWndTop) && hWndTop != hWnd) {
            *pWndTop = hWndTop;
            ::EnableWindow(hWndTop, FALSE);
        } else {
            *pWndTop = NULL;
        }
    }
    return hWnd;
}

// Nearest ancestor, found through GetParent links, whose IsFrameWnd is true; NULL when there is
// none.
CFrameWnd* CWnd::GetParentFrame() const
{
    if (m_hWnd == NULL)
        return NULL;
    for (CWnd* pParentWnd = GetParent(); pParentWnd != NULL; pParentWnd = pParentWnd->GetParent()) {
        // CFrameWnd derives from CWnd alone, so the object address is the
        // same for both.
        if (pParentWnd->IsFrameWnd())
            return reinterpret_cast<CFrameWnd*>(pParentWnd);
    }
    return NULL;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (m_hWnd == NULL)
        return NULL;
    // Starts from this window if it is a frame, and otherwise from its nearest frame. It then
    // keeps taking parent frames until none is left.
    const CWnd* pFrame = IsFrameWnd() ? this : reinterpret_cast<const CWnd*>(GetParentFrame());
    while (pFrame != NULL) {
        const CWnd* pParent = reinterpret_cast<const CWnd*>(pFrame->GetParentFrame());
        if (pParent == NULL)
            break;
        pFrame = pParent;
    }
    return reinterpret_cast<CFrameWnd*>(const_cast<CWnd*>(pFrame));
}

// A direct child with the ID is checked first, but matches deeper inside that child win over the
// child itself. When bOnlyPerm rejects it for lacking a permanent object, the search goes on
// through the subtrees of every child. Returns NULL if nothing matches.
CWnd* PASCAL CWnd::GetDescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm)
{
    // Direct children first, then deeper.
    HWND hWndChild = ::GetDlgItem(hWnd, nID);
    if (hWndChild != NULL) {
        if (::GetTopWindow(hWndChild) != NULL) {
            CWnd* pWnd = GetDescendantWindow(hWndChild, nID, bOnlyPerm);
            if (pWnd != NULL)
                return pWnd;
        }
        if (!bOnlyPerm)
            return FromHandle(hWndChild);
        if (CWnd* pWnd = FromHandlePermanent(hWndChild))
            return pWnd;
    }
    for (hWndChild = ::GetTopWindow(hWnd); hWndChild != NULL; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (::GetTopWindow(hWndChild) != NULL) {
            CWnd* pWnd = GetDescendantWindow(hWndChild, nID, bOnlyPerm);
            if (pWnd != NULL)
                return pWnd;
        }
    }
    return NULL;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    return GetDescendantWindow(m_hWnd, nID, bOnlyPerm);
}

void CWnd::GetWindowText(CString& rString) const
{
    // The length sets the buffer size, with one more for the terminator. ReleaseBuffer then takes
    // the count actually copied, so the string ends there.
    int nLen = ::GetWindowTextLengthA(m_hWnd);
    if (nLen <= 0) {
        rString.Empty();
        return;
    }
    int nGot = ::GetWindowTextA(m_hWnd, rString.GetBuffer(nLen + 1), nLen + 1);
    rString.ReleaseBuffer(nGot < 0 ? 0 : nGot);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Returns the text length. The string is emptied first, so a missing item or empty text gives
    // "" and 0.
    rString.Empty();
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    if (hWnd == NULL)
        return 0;
    int nLen = ::GetWindowTextLengthA(hWnd);
    if (nLen <= 0)
        return 0;
    int nGot = ::GetWindowTextA(hWnd, rString.GetBuffer(nLen + 1), nLen + 1);
    rString.ReleaseBuffer(nGot < 0 ? 0 : nGot);
    return rString.GetLength();
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    // The range is inclusive and the first checked ID wins. For example, with 1001..1003 and 1002
    // checked, this returns 1002; with none checked it returns 0.
    for (int nID = nIDFirstButton; nID <= nIDLastButton; nID++) {
        if (::IsDlgButtonChecked(m_hWnd, nID))
            return nID;
    }
    return 0;
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    int nResult = 0;
    // A message box hook gets the first chance; when it reports the box as handled, its result is
    // returned and no box is shown.
    if (fx::RouteMessageBoxToHook(lpszText, nType, 0, &nResult))
        return nResult;
    if (lpszCaption == NULL)
        lpszCaption = AfxGetAppName();
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

// Returns FALSE when the style would not change. For example, WS_VISIBLE|WS_BORDER with WS_BORDER
// removed and WS_CAPTION added becomes WS_VISIBLE|WS_CAPTION. A non-zero nFlags (such as
// SWP_FRAMECHANGED) is added to a SetWindowPos call that keeps size, position, Z order and
// activation.
BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE);
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongPtrA(hWnd, GWL_STYLE, (LONG_PTR)dwNewStyle);
    if (nFlags != 0)
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

// Same as ModifyStyle, but for the extended style.
BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongPtrA(hWnd, GWL_EXSTYLE, (LONG_PTR)dwNewStyle);
    if (nFlags != 0)
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    DWORD dwStyle = GetStyle();
    HWND hWndCenter = pAlternateOwner->GetSafeHwnd();
    if (hWndCenter == NULL)
        hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);

    CRect rcDlg;
    GetWindowRect(&rcDlg);
    CRect rcArea;
    CRect rcCenter;
    if (!(dwStyle & WS_CHILD)) {
        // Inside the work area of the monitor of the window (or its owner);
        // an owner that is hidden or minimised is not centred on.
        if (hWndCenter != NULL && (!::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter)))
            hWndCenter = NULL;
        HMONITOR hMonitor = ::MonitorFromWindow(hWndCenter ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi;
        mi.cbSize = sizeof(mi);
        ::GetMonitorInfoA(hMonitor, &mi);
        rcArea = mi.rcWork;
        if (hWndCenter != NULL)
            ::GetWindowRect(hWndCenter, &rcCenter);
        else
            rcCenter = rcArea;
    } else {
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        // The target's client rect is mapped into the parent's client coordinates, the same space
        // as rcArea and the child's final position.
        if (hWndCenter != NULL) {
            ::GetClientRect(hWndCenter, &rcCenter);
            ::MapWindowPoints(hWndCenter, hWndParent, (LPPOINT)&rcCenter, 2);
        } else {
            rcCenter = rcArea;
        }
    }

    // Centre, then clamp into the area, right and bottom first. For example, a target from 0 to
    // 800 and a 300-wide window give 400 - 150 = 250; with an area right edge of 500, 250 + 300 is
    // over, so x becomes 200. Left and top win when the window is larger than the area.
    int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
    int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
    if (xLeft + rcDlg.Width() > rcArea.right)
        xLeft = rcArea.right - rcDlg.Width();
    if (xLeft < rcArea.left)
        xLeft = rcArea.left;
    if (yTop + rcDlg.Height() > rcArea.bottom)
        yTop = rcArea.bottom - rcDlg.Height();
    if (yTop < rcArea.top)
        yTop = rcArea.top;
    // The -1 size values are ignored because of SWP_NOSIZE.
    SetWindowPos(NULL, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    ::DragAcceptFiles(m_hWnd, bAccept);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    // Fills cbSize and fMask in the caller's structure before asking.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    // Returns TRUE whatever the system call does.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO info;
    if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    // The limit is the highest position that still shows a full page. For example, nMax 99 and
    // nPage 10 give 99 - 9 = 90; with nPage 0 the limit is nMax.
    int nPage = info.nPage > 0 ? (int)info.nPage - 1 : 0;
    return info.nMax - nPage;
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    DWORD dwExStyle = GetExStyle();
    // adjustBorder leaves the client edge out of the result. The menu argument is always FALSE.
    if (nAdjustType == adjustBorder)
        dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

namespace {
// Process-wide hook and its context, set by SetHelpHook and read by HtmlHelp.
fx::HelpHook g_pfnHelpHook = NULL;
void* g_pHelpContext = NULL;
} // namespace

namespace fx {
HelpHook SetHelpHook(HelpHook pfnHook, void* pContext)
{
    // Returns the previous hook so the caller can put it back; the context is replaced every time.
    HelpHook pfnOld = g_pfnHelpHook;
    g_pfnHelpHook = pfnHook;
    g_pHelpContext = pContext;
    return pfnOld;
}
} // namespace fx

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL || pApp->m_pszHelpFilePath == NULL)
        return;
    // For HTML help, the WinHelp commands are mapped to their HTML Help counterparts and handled
    // by HtmlHelp; other commands pass through unchanged.
    if (pApp->m_eHelpType == CWinApp::afxHTMLHelp) {
        switch (nCmd) {
        case HELP_CONTEXT: nCmd = 0x000F; break; // HH_HELP_CONTEXT
        case HELP_CONTENTS:                      // also HELP_INDEX: the two share a number
        case HELP_FINDER: nCmd = 0x0001; break;  // HH_DISPLAY_TOC
        default: break;
        }
        HtmlHelp(dwData, nCmd);
        return;
    }
    // WinHelp help is owned by the top-level parent.
    CWnd* pWnd = GetTopLevelParent();
    ::WinHelpA(pWnd->GetSafeHwnd(), pApp->m_pszHelpFilePath, nCmd, dwData);
}

void CWnd::HtmlHelp(DWORD_PTR dwData, UINT nCmd)
{
    CWinApp* pApp = AfxGetApp();
    // An empty or missing help path does nothing.
    if (pApp == NULL || pApp->m_pszHelpFilePath == NULL || *pApp->m_pszHelpFilePath == '\0')
        return;
    CWnd* pTop = GetTopLevelParent();
    HWND hWndOwner = pTop != NULL ? pTop->GetSafeHwnd() : m_hWnd;
    // An installed hook takes over completely: no file check, no library.
    if (g_pfnHelpHook != NULL) {
        g_pfnHelpHook(hWndOwner, pApp->m_pszHelpFilePath, nCmd, dwData, g_pHelpContext);
        return;
    }
    // No help file installed: the user is told, instead of a help command
    // that seems to do nothing.
    DWORD dwAttrs = ::GetFileAttributesA(pApp->m_pszHelpFilePath);
    if (dwAttrs == INVALID_FILE_ATTRIBUTES || (dwAttrs & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CString strText;
        strText.Format("No help is installed: the help file \"%s\" was not found.", pApp->m_pszHelpFilePath);
        AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    typedef HWND(WINAPI * HtmlHelpFn)(HWND, LPCSTR, UINT, DWORD_PTR);
    // The library is loaded once per process by the static initialiser and not freed here. If it
    // or its entry point is missing, the call silently does nothing.
    static HMODULE s_hHelp = ::LoadLibraryA("hhctrl.ocx");
    HtmlHelpFn pfnHelp = s_hHelp != NULL ? (HtmlHelpFn)(void*)::GetProcAddress(s_hHelp, "HtmlHelpA") : NULL;
    if (pfnHelp != NULL)
        pfnHelp(hWndOwner, pApp->m_pszHelpFilePath, nCmd, dwData);
}

// Walks the children in Z order. With bOnlyPerm, only windows that have permanent objects are
// reached, through AfxCallWndProc directly and not through SendMessage. With bDeep, the walk
// recurses into every child that has children of its own.
void PASCAL CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                           BOOL bOnlyPerm)
{
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != NULL; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            if (CWnd* pWnd = FromHandlePermanent(hWndChild))
                AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        } else {
            ::SendMessageA(hWndChild, message, wParam, lParam);
        }
        if (bDeep && ::GetTopWindow(hWndChild) != NULL)
            SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // One CCmdUI and one unattached stack wrapper are reused for every child.
    CCmdUI state;
    CWnd wndTemp;
    state.m_pOther = &wndTemp;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        wndTemp.m_hWnd = hWndChild;
        state.m_nID = (UINT)::GetDlgCtrlID(hWndChild);
        state.m_pOther = &wndTemp;

        // A control object may update itself (reflected update entry).
        if (CWnd* pChild = FromHandlePermanent(hWndChild)) {
            state.m_pOther = pChild;
            // The child's own message map may take the update through a reflected entry; if it
            // does, the parent's handling is skipped for that control.
            if (pChild->CCmdTarget::OnCmdMsg(0, (int)MAKELONG(0xFFFF, WM_REFLECT_BASE + WM_COMMAND), &state, NULL))
                continue;
        }

        // Only plain push buttons are disabled for lack of a handler; check
        // boxes and radio buttons (which work on their own) are not.
        BOOL bDisableTemp = bDisableIfNoHndler;
        if (bDisableTemp) {
            if ((::SendMessageA(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0) {
                bDisableTemp = FALSE;
            } else {
                // The low four bits of a button's style hold its type.
                UINT nStyle = (UINT)(::GetWindowLongPtrA(hWndChild, GWL_STYLE) & 0x0F);
                if (nStyle == BS_AUTOCHECKBOX || nStyle == BS_AUTO3STATE || nStyle == BS_GROUPBOX ||
                    nStyle == BS_AUTORADIOBUTTON)
                    bDisableTemp = FALSE;
            }
        }
        // Routes the update to pTarget; a control with no handler is disabled only when
        // bDisableTemp is still set.
        state.DoUpdate(pTarget, bDisableTemp);
    }
    // Cleared so that wndTemp's destructor finds no window to act on.
    wndTemp.m_hWnd = NULL;
}

// Lays out control bars inside the client area (or lpRectClient). Each child in the ID range that
// has a permanent object gets WM_SIZEPARENT with the shared layout and may shrink layout.rect. The
// left-over child then fills what remains.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout;
    HWND hWndLeftOver = NULL;

    layout.bStretch = bStretch;
    layout.sizeTotal.cx = layout.sizeTotal.cy = 0;
    if (lpRectClient != NULL)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);

    // Moves are deferred and applied together at the end. A query moves nothing, so it needs no
    // defer handle.
    if ((nFlags & ~reposNoPosLeftOver) != reposQuery)
        layout.hDWP = ::BeginDeferWindowPos(8);
    else
        layout.hDWP = NULL;

    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        UINT nIDC = (UINT)::GetDlgCtrlID(hWndChild);
        CWnd* pWnd = FromHandlePermanent(hWndChild);
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && pWnd != NULL)
            ::SendMessageA(hWndChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }

    // A query only reports: with bStretch, the rect that remains; otherwise a 0-based rect of the
    // accumulated total size. lpRectParam receives the result.
    if ((nFlags & ~reposNoPosLeftOver) == reposQuery) {
        // Only report the space left (or the total size with reposExtra
        // semantics left to the caller).
        if (bStretch)
            ::CopyRect(lpRectParam, &layout.rect);
        else {
            lpRectParam->left = lpRectParam->top = 0;
            lpRectParam->right = layout.sizeTotal.cx;
            lpRectParam->bottom = layout.sizeTotal.cy;
        }
        return;
    }

    if (nIDLeftOver != 0 && hWndLeftOver != NULL) {
        CWnd* pLeftOver = FromHandle(hWndLeftOver);
        // reposExtra treats lpRectParam as insets. For example, a layout rect of {0, 0, 400, 300}
        // with {10, 20, 10, 20} becomes {10, 20, 390, 280}.
        if ((nFlags & ~reposNoPosLeftOver) == reposExtra && lpRectParam != NULL) {
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        if (!(nFlags & reposNoPosLeftOver)) {
            // The remaining client-shaped rect becomes a window rect for the left-over child
            // before it is placed.
            pLeftOver->CalcWindowRect(&layout.rect);
            if (layout.hDWP != NULL)
                layout.hDWP = ::DeferWindowPos(layout.hDWP, hWndLeftOver, NULL, layout.rect.left, layout.rect.top,
                                               layout.rect.right - layout.rect.left,
                                               layout.rect.bottom - layout.rect.top,
                                               SWP_NOACTIVATE | SWP_NOZORDER);
        }
    }
    if (layout.hDWP != NULL)
        ::EndDeferWindowPos(layout.hDWP);
}

// ---------------------------------------------------------------------------
// Tool tips

void CWnd::EnableToolTips(BOOL bEnable)
{
    // Turning tips off also hides any tip showing now.
    if (bEnable)
        m_nFlags |= WF_TOOLTIPS;
    else
        m_nFlags &= ~WF_TOOLTIPS;
    if (!bEnable)
        CancelToolTips();
}

void CWnd::EnableTrackingToolTips(BOOL bEnable)
{
    if (bEnable)
        m_nFlags |= WF_TRACKINGTOOLTIPS;
    else
        m_nFlags &= ~WF_TRACKINGTOOLTIPS;
}

// Deactivating and reactivating hides a visible tip but leaves the tool-tip control usable. The
// BOOL argument is not read.
void PASCAL CWnd::CancelToolTips(BOOL)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_hWndToolTip != NULL && ::IsWindow(pState->m_hWndToolTip)) {
        ::SendMessageA(pState->m_hWndToolTip, TTM_ACTIVATE, FALSE, 0);
        ::SendMessageA(pState->m_hWndToolTip, TTM_ACTIVATE, TRUE, 0);
    }
}

// Default hit test: the first visible child in Z order whose window rect contains the point. It
// returns that child's control ID, or -1 when none is hit. The tool is described by the child's
// handle, with its text supplied later through a callback.
INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    // The visible child window under the point is the tool.
    HWND hWndChild = NULL;
    for (HWND h = ::GetTopWindow(m_hWnd); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!(::GetWindowLongPtrA(h, GWL_STYLE) & WS_VISIBLE))
            continue;
        CRect rect;
        ::GetWindowRect(h, &rect);
        // Window rects come in screen coordinates; converting them makes them comparable with the
        // client-coordinate point.
        ScreenToClient(&rect);
        if (rect.PtInRect(point)) {
            hWndChild = h;
            break;
        }
    }
    if (hWndChild == NULL)
        return -1;
    INT_PTR nHit = ::GetDlgCtrlID(hWndChild);
    if (pTI != NULL) {
        pTI->hwnd = m_hWnd;
        pTI->uId = (UINT_PTR)hWndChild;
        pTI->uFlags |= TTF_IDISHWND;
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return nHit;
}

// Runs only for the mouse messages listed and only with WF_TOOLTIPS set. One tool-tip control per
// thread is created on demand with this window as its owner, then activated. The hit state is
// reset along with it.
void CWnd::FilterToolTipMessage(MSG* pMsg)
{
    if (!(m_nFlags & WF_TOOLTIPS))
        return;
    UINT message = pMsg->message;
    if (message != WM_MOUSEMOVE && message != WM_NCMOUSEMOVE && message != WM_LBUTTONDOWN &&
        message != WM_RBUTTONDOWN && message != WM_MBUTTONDOWN && message != WM_LBUTTONUP &&
        message != WM_RBUTTONUP && message != WM_MBUTTONUP)
        return;

    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_hWndToolTip == NULL || !::IsWindow(pState->m_hWndToolTip)) {
        pState->m_hWndToolTip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, NULL, WS_POPUP | TTS_ALWAYSTIP,
                                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd,
                                                  NULL, AfxGetInstanceHandle(), NULL);
        if (pState->m_hWndToolTip == NULL)
            return;
        ::SendMessageA(pState->m_hWndToolTip, TTM_ACTIVATE, TRUE, 0);
        pState->m_pLastHit = NULL;
        pState->m_nLastHit = -1;
    }
    HWND hWndTip = pState->m_hWndToolTip;

    CPoint point = pMsg->pt;
    ScreenToClient(&point);
    TOOLINFOA ti;
    ZeroMemory(&ti, sizeof(ti));
    ti.cbSize = sizeof(ti);
    INT_PTR nHit = OnToolHitTest(point, &ti);
    // When the hit changes, in ID or in window, the old tool is removed and the new one added. An
    // unchanged hit adds nothing, so the tip's timing carries on.
    if (nHit != pState->m_nLastHit || this != pState->m_pLastHit) {
        if (pState->m_pLastHit != NULL)
            ::SendMessageA(hWndTip, TTM_DELTOOLA, 0, (LPARAM)&pState->m_lastInfo);
        pState->m_pLastHit = NULL;
        pState->m_nLastHit = -1;
        if (nHit != -1) {
            ti.cbSize = sizeof(ti);
            if (ti.hwnd == NULL)
                ti.hwnd = m_hWnd;
            // A tool given by rect but with an empty rect covers the whole client area.
            if (!(ti.uFlags & TTF_IDISHWND) && ::IsRectEmpty(&ti.rect))
                ::GetClientRect(m_hWnd, &ti.rect);
            ::SendMessageA(hWndTip, TTM_ADDTOOLA, 0, (LPARAM)&ti);
            pState->m_lastInfo = ti;
            // The stored copy always holds the callback marker as its text, never a pointer that
            // is freed below.
            pState->m_lastInfo.lpszText = LPSTR_TEXTCALLBACKA;
            pState->m_pLastHit = this;
            pState->m_nLastHit = nHit;
        }
    }
    if (ti.lpszText != NULL && ti.lpszText != LPSTR_TEXTCALLBACKA)
        free(ti.lpszText);
    // The tool-tip control receives a copy of the message to relay; the caller's MSG is not
    // passed.
    MSG msg = *pMsg;
    ::SendMessageA(hWndTip, TTM_RELAYEVENT, 0, (LPARAM)&msg);
}

// ---------------------------------------------------------------------------
// Modal loops

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    // The result is stored even when no loop is running. WM_NULL is posted only when the flag was
    // set, so a repeated call posts nothing but still overwrites the result.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wake the loop (it may be waiting for a message).
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    }
}

// Alternates between two phases. The idle phase runs while the queue is empty; the pumping phase
// runs while messages wait. It returns m_nModalResult once EndModalLoop clears WF_CONTINUEMODAL,
// or -1 on WM_QUIT.
int CWnd::RunModalLoop(DWORD dwFlags)
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // The window is shown only if MLF_SHOWONIDLE is set and the window is still hidden; it is then
    // shown once, at the first idle moment.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // PeekMessage writes into the thread's current-message slot, and the WM_QUIT code below is
    // read from that same slot.
    MSG* pMsg = &pState->m_msgCur;
    HWND hWnd = m_hWnd;

    for (;;) {
        // Idle: nothing waiting.
        while (bIdle && !::PeekMessageA(pMsg, NULL, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // WM_ENTERIDLE goes to the parent once per idle period, while the count is still 0.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != NULL && lIdleCount == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)hWnd);
            // WM_KICKIDLE receives the counts 0, 1, 2, and so on. Idle work stops when it returns
            // 0, or at once with MLF_NOKICKIDLE.
            if ((dwFlags & MLF_NOKICKIDLE) || !::SendMessageA(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
            if (!ContinueModal())
                goto ExitModal;
        }

        // Pump while messages are waiting.
        do {
            if (!AfxPumpMessage()) {
                // WM_QUIT ends the modal loop and is posted again for the
                // loop outside.
                ::PostQuitMessage((int)pMsg->wParam);
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            // Some messages, including WM_SYSKEYDOWN, show a window that is still waiting to be
            // shown.
            if (bShowIdle && (pMsg->message == 0x118 || pMsg->message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!ContinueModal())
                goto ExitModal;
            // An idle message starts a new idle period, with the count back at 0.
            if (AfxIsIdleMessage(pMsg)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(pMsg, NULL, 0, 0, PM_NOREMOVE));
    }

ExitModal:
    // Both flags are cleared on every exit path, so ContinueModal reports FALSE afterwards.
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}
