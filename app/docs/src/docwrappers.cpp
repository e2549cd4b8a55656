// docwrappers.cpp - the compare-window and hex-control wrappers.
#include "docwrappers.h"

#include "resource.h"

namespace {

// Tracks the first popup of menu resource nMenuID at the click point, with
// the active MDI child frame (else the window's own frame) as the target of
// its commands.
void TrackContextMenu(CWnd* pWnd, UINT nMenuID, CPoint point)
{
    // The point arrives in client coordinates; TrackPopupMenu needs screen coordinates.
    CPoint ptScreen = point;
    pWnd->ClientToScreen(&ptScreen);
    // The menu is loaded on each click and destroyed at the end; DestroyMenu also frees its
    // popups.
    HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nMenuID));
    if (hMenu == NULL)
        return;
    HMENU hPopup = ::GetSubMenu(hMenu, 0);
    CWnd* pTarget = NULL;
    // The chosen command goes to the active MDI child, or to the window's own frame when there is
    // none. Without a popup or a target, no menu is shown.
    CMDIFrameWnd* pMain = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    if (pMain != NULL)
        pTarget = pMain->MDIGetActive();
    if (pTarget == NULL)
        pTarget = pWnd->GetParentFrame();
    if (hPopup != NULL && pTarget != NULL)
        ::TrackPopupMenu(hPopup, TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0, pTarget->m_hWnd, NULL);
    ::DestroyMenu(hMenu);
}

} // namespace

// ---------------------------------------------------------------------------
// CMFCCompare

BEGIN_MESSAGE_MAP(CMFCCompare, CWnd)
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

LRESULT CMFCCompare::Compare(LPCSTR lpszFirst, LPCSTR lpszSecond, LPCSTR lpszResult)
{
    // The three paths travel by address in wParam. SendMessageA is synchronous, so the request on
    // the stack outlives its use. CCompareView treats a nonzero answer as a result shown.
    CompareRequest request = {lpszFirst, lpszSecond, lpszResult};
    return ::SendMessageA(m_hWnd, WM_COMPAREWIN_COMPARE, (WPARAM)&request, 0);
}

LRESULT CMFCCompare::CanCopy() { return ::SendMessageA(m_hWnd, WM_COMPAREWIN_CANCOPY, 0, 0); }
void CMFCCompare::Copy() { ::SendMessageA(m_hWnd, WM_COMPAREWIN_COPY, 0, 0); }
void CMFCCompare::SelectAll() { ::SendMessageA(m_hWnd, WM_COMPAREWIN_SELECTALL, 0, 0); }

int CMFCCompare::GetFailure(CompareWinFailure& failure)
{
    // The record starts at COMPAREWIN_FAILED_NONE with zeros, so a window that fills in nothing
    // reports no failure.
    failure = CompareWinFailure{COMPAREWIN_FAILED_NONE, 0, 0};
    return (int)::SendMessageA(m_hWnd, WM_COMPAREWIN_GETFAILURE, (WPARAM)&failure, 0);
}

// The byte limit travels as wParam.
void CMFCCompare::SetMemoryLimit(SIZE_T nBytes)
{
    ::SendMessageA(m_hWnd, WM_COMPAREWIN_SETMEMORYLIMIT, (WPARAM)nBytes, 0);
}

void CMFCCompare::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The menu is tracked first, then the base class handles the click.
    TrackContextMenu(this, IDR_CONTEXT_COMPARE, point);
    CWnd::OnRButtonDown(nFlags, point);
}

// ---------------------------------------------------------------------------
// CMFCBytegrid

BEGIN_MESSAGE_MAP(CMFCBytegrid, CWnd)
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_UNICHAR, OnUniChar)
END_MESSAGE_MAP()

LRESULT CMFCBytegrid::OnUniChar(WPARAM wParam, LPARAM lParam)
{
    // The control takes a character beyond ASCII whole. Handed on as a wide
    // WM_CHAR to its ANSI procedure it would pass through the keyboard's
    // code page ("O" for an Omega, "?" for most letters).
    if (m_pfnSuper != NULL)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, WM_UNICHAR, wParam, lParam);
    // Without a saved window procedure to call, the message gets default handling.
    return Default();
}

namespace {
// Sends a clipboard message to the control. A zero answer is followed by BGM_CLIPBOARDFAILED so
// the control learns of the failure. The answer is returned unchanged.
LRESULT ClipboardOp(HWND hWnd, UINT nMsg)
{
    LRESULT lr = ::SendMessageA(hWnd, nMsg, 0, 0);
    if (lr == 0)
        ::SendMessageA(hWnd, BGM_CLIPBOARDFAILED, 0, 0);
    return lr;
}
} // namespace

LRESULT CMFCBytegrid::Copy() { return ClipboardOp(m_hWnd, WM_COPY); }
LRESULT CMFCBytegrid::Cut() { return ClipboardOp(m_hWnd, WM_CUT); }
LRESULT CMFCBytegrid::Paste() { return ClipboardOp(m_hWnd, WM_PASTE); }
LRESULT CMFCBytegrid::CanCopy() { return ::SendMessageA(m_hWnd, BGM_CANCOPY, 0, 0); }
LRESULT CMFCBytegrid::CanPaste() { return ::SendMessageA(m_hWnd, BGM_CANPASTE, 0, 0); }
void CMFCBytegrid::Undo() { ::SendMessageA(m_hWnd, BGM_UNDO, 0, 0); }
void CMFCBytegrid::Redo() { ::SendMessageA(m_hWnd, BGM_REDO, 0, 0); }
LRESULT CMFCBytegrid::CanUndo() { return ::SendMessageA(m_hWnd, BGM_CANUNDO, 0, 0); }
LRESULT CMFCBytegrid::CanRedo() { return ::SendMessageA(m_hWnd, BGM_CANREDO, 0, 0); }

// A NULL or empty path is refused without asking the control. Otherwise any nonzero answer is
// TRUE.
BOOL CMFCBytegrid::LoadFile(LPCSTR lpszPath)
{
    if (lpszPath == NULL || *lpszPath == '\0')
        return FALSE;
    return ::SendMessageA(m_hWnd, BGM_LOADFILE, (WPARAM)lpszPath, 0) != 0;
}

BOOL CMFCBytegrid::SaveFile(LPCSTR lpszPath)
{
    if (lpszPath == NULL || *lpszPath == '\0')
        return FALSE;
    return ::SendMessageA(m_hWnd, BGM_SAVEFILE, (WPARAM)lpszPath, 0) != 0;
}

// Only lpszPath is checked; lpszTarget travels as lParam as it stands.
BOOL CMFCBytegrid::WriteFileFor(LPCSTR lpszPath, LPCSTR lpszTarget)
{
    if (lpszPath == NULL || *lpszPath == '\0')
        return FALSE;
    return ::SendMessageA(m_hWnd, BGM_WRITEFILE, (WPARAM)lpszPath, (LPARAM)lpszTarget) != 0;
}

void CMFCBytegrid::FileSaved(LPCSTR lpszTarget) { ::SendMessageA(m_hWnd, BGM_FILESAVED, (WPARAM)lpszTarget, 0); }
void CMFCBytegrid::WriteDropped() { ::SendMessageA(m_hWnd, BGM_WRITEDROPPED, 0, 0); }

// Returns the control's own error code, not the thread's from the Win32 function of the same name.
DWORD CMFCBytegrid::GetLastError() { return (DWORD)::SendMessageA(m_hWnd, BGM_GETLASTERROR, 0, 0); }
ULONGLONG CMFCBytegrid::GetPosition() { return (ULONGLONG)::SendMessageA(m_hWnd, BGM_GETPOSITION, 0, 0); }
void CMFCBytegrid::SetPosition(ULONGLONG nPos) { ::SendMessageA(m_hWnd, BGM_SETPOSITION, (WPARAM)nPos, 0); }

// Start in wParam, length in lParam.
void CMFCBytegrid::SetSelection(ULONGLONG nStart, ULONGLONG nLength)
{
    ::SendMessageA(m_hWnd, BGM_SETSELECTION, (WPARAM)nStart, (LPARAM)nLength);
}

ULONGLONG CMFCBytegrid::GetSelLength() { return (ULONGLONG)::SendMessageA(m_hWnd, BGM_GETSELLENGTH, 0, 0); }
void CMFCBytegrid::ScrollTo(ULONGLONG nPos) { ::SendMessageA(m_hWnd, BGM_SCROLLTO, (WPARAM)nPos, 0); }
ULONGLONG CMFCBytegrid::GetLength() { return (ULONGLONG)::SendMessageA(m_hWnd, BGM_GETLENGTH, 0, 0); }
BOOL CMFCBytegrid::IsModified() { return ::SendMessageA(m_hWnd, BGM_ISMODIFIED, 0, 0) != 0; }
LRESULT CMFCBytegrid::GetModeFlag() { return ::SendMessageA(m_hWnd, BGM_GETMODEFLAG, 0, 0); }
LRESULT CMFCBytegrid::SetOption(WPARAM nOption) { return ::SendMessageA(m_hWnd, BGM_SETOPTION, nOption, 0); }
// The structures go by address in wParam, so the caller keeps ownership of them.
LRESULT CMFCBytegrid::SetFindData(HEXFINDDATA* pData) { return ::SendMessageA(m_hWnd, BGM_SETFINDDATA, (WPARAM)pData, 0); }
LRESULT CMFCBytegrid::FindNext(HEXFINDNEXT* pNext) { return ::SendMessageA(m_hWnd, BGM_FINDNEXT, (WPARAM)pNext, 0); }

void CMFCBytegrid::OnRButtonDown(UINT nFlags, CPoint point)
{
    TrackContextMenu(this, IDR_CONTEXT_HEX, point);
    CWnd::OnRButtonDown(nFlags, point);
}
