// docchildframe.cpp - the child frame behaviour the extra documents share.
#include "docchildframe.h"

#include "editorframe.h"

IMPLEMENT_DYNAMIC(CExtraDocFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CExtraDocFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CExtraDocFrame::IsOnlyChild() const
{
    // The parent is the MDI client. A frame without one counts as the only child.
    HWND hClient = ::GetParent(m_hWnd);
    if (hClient == NULL)
        return TRUE;
    // Any other unowned child of the client means this frame is not alone.
    for (HWND h = ::GetWindow(hClient, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // Icon titles of minimized children are owned windows, not children.
        if (h != m_hWnd && ::GetWindow(h, GW_OWNER) == NULL)
            return FALSE;
    }
    return TRUE;
}

BOOL CExtraDocFrame::IsAnotherChildActive() const
{
    HWND hClient = ::GetParent(m_hWnd);
    if (hClient == NULL)
        return FALSE;
    // WM_MDIGETACTIVE answers with the active child. No active child, or this frame itself, gives
    // FALSE.
    HWND hActive = (HWND)::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0);
    return hActive != NULL && hActive != m_hWnd;
}

void CExtraDocFrame::ActivateFrame(int nCmdShow)
{
    // With m_bMaximizeFirst set, a frame opened as the only child shows maximized. Otherwise the
    // requested show state is kept.
    if (m_bMaximizeFirst && IsOnlyChild())
        nCmdShow = SW_SHOWMAXIMIZED;
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

int CExtraDocFrame::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Paired with RemoveChildFrame in OnDestroy, so the editor frame's list of child frames
    // follows the windows that exist.
    if (IEditorFrame* pFrame = GetEditorFrame())
        pFrame->AddChildFrame(this);
    return 0;
}

void CExtraDocFrame::OnDestroy()
{
    CMDIChildWnd::OnDestroy();
    if (IEditorFrame* pFrame = GetEditorFrame())
        pFrame->RemoveChildFrame(this);
}

void CExtraDocFrame::OnSetFocus(CWnd* pOldWnd)
{
    CMDIChildWnd::OnSetFocus(pOldWnd);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (IEditorFrame* pFrame = GetEditorFrame())
        pFrame->SetCurrentChildFrame(this);
    CView* pView = GetActiveView();
    if (pView != NULL && ::IsWindow(pView->m_hWnd))
        pView->SetFocus();
}
