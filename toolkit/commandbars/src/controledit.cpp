// The command bars' text box: the edit window, its rich edit library, shell
// auto-completion, and the edit control with its label, hint and spin
// buttons.

#include <qx/commandbars.h>
#include <qx/controledit.h>
#include <qx/drawing.h>
#include <qx/mousemanager.h>
#include <qx/popup.h>
#include <qx/propexchange.h>
#include <qx/tooltips.h>

#include <richedit.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

// ===========================================================================
// Rich edit library

QxpRichEditLibrary::QxpRichEditLibrary() : m_hModule(NULL), m_nVersion(0)
{
    // RICHED20.DLL is tried first and marks itself with version 1, which ApplyColors reads to pick
    // the larger CHARFORMAT2A; RICHED32.DLL keeps version 0. If neither loads, the module stays
    // NULL and the class name stays empty, and CreateEdit falls back to the plain EDIT class.
    m_hModule = ::LoadLibraryA("RICHED20.DLL");
    if (m_hModule) {
        m_strClass = "RichEdit20A";
        m_nVersion = 1;
        return;
    }
    m_hModule = ::LoadLibraryA("RICHED32.DLL");
    if (m_hModule)
        m_strClass = "RICHEDIT";
}

// The function-local static is built once, on the first call, and is never deleted, so the loaded
// library and its class name stay valid for every edit window created later.
QxpRichEditLibrary* AFXAPI QxpRichEditLibrary::Instance()
{
    // Kept until the process ends: edit windows may outlive any owner.
    static QxpRichEditLibrary* s_pLibrary = new QxpRichEditLibrary;
    return s_pLibrary;
}

// ===========================================================================
// Focused controls of the thread

namespace {
// The number of command-bar text boxes holding the keyboard focus on this thread. ShowContextMenu
// lowers it around its modal menu, and CQXPControlEdit::OnMouseHover reads it.
thread_local int t_nFocusedEdits = 0;
}

int AFXAPI QxpGetFocusedEditCount() { return t_nFocusedEdits; }

// The count is clamped at zero, so an unmatched -1 is lost. For example, from 0 a -1 gives 0 and a
// later +1 gives 1, not 0.
void AFXAPI QxpAddFocusedEdit(int nDelta)
{
    t_nFocusedEdits += nDelta;
    if (t_nFocusedEdits < 0)
        t_nFocusedEdits = 0;
}

// Only WM_KEYDOWN reaches the owner's callback, and only when one is set. Its result maps 1 to
// kHandled, 2 to kStopChain and anything else to kNotHandled, which are the same codes
// CQXPControlEdit::ProcessKey returns.
int CQXPFocusKeySink::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult)
{
    (void)hWnd;
    (void)lResult;
    if (nMessage != WM_KEYDOWN || !m_pfn)
        return kNotHandled;
    switch (m_pfn(m_pOwner, (UINT)wParam, lParam)) {
    case 1:
        return kHandled;
    case 2:
        return kStopChain;
    default:
        return kNotHandled;
    }
}

// ===========================================================================
// Helpers

namespace qxpedit {

// Keys the edit window must act on itself rather than leave to the bar: Ctrl with C, V, X or Z,
// Backspace, and the virtual keys from Page Up through Delete, a range that takes in the arrows,
// Home, End and Insert.
BOOL IsEditDialogKey(UINT nKey)
{
    BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    if (bCtrl && (nKey == 'C' || nKey == 'V' || nKey == 'X' || nKey == 'Z'))
        return TRUE;
    return nKey == VK_BACK || (nKey >= VK_PRIOR && nKey <= VK_DELETE);
}

// A fresh WM_KEYDOWN is built and dispatched at once to the given window instead of being posted.
// The result is FALSE only when the window is missing, so callers read TRUE as "the key was
// delivered".
BOOL SendDialogKey(HWND hWndEdit, UINT nKey, LPARAM lParam)
{
    if (!hWndEdit || !::IsWindow(hWndEdit))
        return FALSE;
    MSG msg;
    ZeroMemory(&msg, sizeof(msg));
    msg.hwnd = hWndEdit;
    msg.message = WM_KEYDOWN;
    msg.wParam = nKey;
    msg.lParam = lParam;
    msg.time = ::GetMessageTime();
    // Translated first, so that Backspace and the Ctrl letters arrive as the
    // characters the edit window acts on.
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
    return TRUE;
}

// Only a rich edit gets new colours through messages; a plain EDIT is only invalidated and
// repainted.
void ApplyColors(CQXPEdit* pEdit, COLORREF clrText, COLORREF clrBack)
{
    if (!pEdit || !::IsWindow(pEdit->GetSafeHwnd()))
        return;
    if (pEdit->IsRichEdit()) {
        CHARFORMAT2A cf;
        ZeroMemory(&cf, sizeof(cf));
        // With the older CHARFORMATA size the control does not read crBackColor, so
        // EM_SETBKGNDCOLOR below is what colours the background in that case.
        cf.cbSize = QxpRichEditLibrary::Instance()->GetVersion() == 1 ? sizeof(CHARFORMAT2A) : sizeof(CHARFORMATA);
        cf.dwMask = CFM_COLOR | CFM_BACKCOLOR;
        cf.crTextColor = clrText;
        cf.crBackColor = clrBack;
        pEdit->SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
        pEdit->SendMessage(EM_SETBKGNDCOLOR, 0, (LPARAM)clrBack);
    }
    ::InvalidateRect(pEdit->GetSafeHwnd(), NULL, TRUE);
}

} // namespace qxpedit

// ===========================================================================
// CQXPEdit

IMPLEMENT_DYNAMIC(CQXPEdit, CEdit)

// The context menu's commands (cut, copy, paste) and their states.
// The frame offers its edit commands to the focused box first, so these
// work on the box's text (Ctrl+A, Ctrl+Z and Delete from the frame's menus).
BEGIN_MESSAGE_MAP(CQXPEdit, CEdit)
    ON_COMMAND(57635, OnEditCut)
    ON_COMMAND(57634, OnEditCopy)
    ON_COMMAND(57637, OnEditPaste)
    ON_COMMAND(57632, OnEditClear)
    ON_COMMAND(57642, OnEditSelectAll)
    ON_COMMAND(57643, OnEditUndo)
    ON_UPDATE_COMMAND_UI(57635, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(57634, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(57637, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(57632, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(57642, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(57643, OnUpdateEditCommand)
END_MESSAGE_MAP()

void CQXPEdit::OnEditCut() { SendMessage(WM_CUT, 0, 0); }
// Each edit command is passed to the window as its standard message, so the rich edit and the
// plain EDIT both handle it their own way.
void CQXPEdit::OnEditCopy() { SendMessage(WM_COPY, 0, 0); }
void CQXPEdit::OnEditPaste() { SendMessage(WM_PASTE, 0, 0); }
void CQXPEdit::OnEditClear() { SendMessage(WM_CLEAR, 0, 0); }
void CQXPEdit::OnEditUndo() { SendMessage(EM_UNDO, 0, 0); }
void CQXPEdit::OnEditSelectAll()
{
    // Exactly the text: a rich edit's -1 takes its paragraph mark too.
    SendMessage(EM_SETSEL, 0, (LPARAM)GetEditWindowText().GetLength());
}
// Menus, toolbars and ShowContextMenu all take their enabled state from IsEditCommandEnabled.
void CQXPEdit::OnUpdateEditCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(IsEditCommandEnabled(pCmdUI->m_nID)); }

// m_bRichEdit stays FALSE until CreateEdit succeeds with the rich edit class.
CQXPEdit::CQXPEdit()
    : m_bComposited(FALSE), m_bNeedsOpaque(FALSE), m_bIgnoreChange(FALSE), m_pOwner(NULL), m_bRichEdit(FALSE)
{
}

CQXPEdit::~CQXPEdit()
{
    // m_pOwner is cleared before the window goes so that WM_DESTROY in WindowProc does not call
    // OnEditDestroying on an owner that may be tearing down.
    m_pOwner = NULL;
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

// The rich edit class is used when the library loaded; otherwise a plain EDIT is created. Either
// way the window starts with an empty rectangle and control ID 0.
BOOL CQXPEdit::CreateEdit(DWORD dwStyle, CWnd* pParentWnd)
{
    QxpRichEditLibrary* pLibrary = QxpRichEditLibrary::Instance();
    CRect rcEmpty(0, 0, 0, 0);
    if (pLibrary->IsLoaded() &&
        CreateEx(0, pLibrary->GetWindowClass(), "", dwStyle | WS_CHILD, rcEmpty, pParentWnd, 0)) {
        m_bRichEdit = TRUE;
        // A rich edit sends EN_CHANGE only when ENM_CHANGE is in its event mask, and OnChildNotify
        // depends on that notification.
        SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
        // Plain text with single-level undo makes the rich edit behave like an EDIT for EM_UNDO
        // and EM_CANUNDO.
        SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO, 0);
        return TRUE;
    }
    m_bRichEdit = FALSE;
    return CreateEx(0, "EDIT", "", dwStyle | WS_CHILD, rcEmpty, pParentWnd, 0);
}

CString CQXPEdit::GetEditWindowText() const
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return CString();
    int nLength = (int)::SendMessageA(m_hWnd, WM_GETTEXTLENGTH, 0, 0);
    if (nLength <= 0)
        return CString();
    // A rich edit counts characters, not the bytes of the process's text (a
    // letter beyond ASCII takes up to three per UTF-16 unit), and gives
    // nothing at all to a buffer too small: room for the longest form. The
    // count copied is no sure length either (rich edit counts line ends its
    // own way): the string ends where the copy does.
    const size_t nSize = (size_t)nLength * 3 + 1;
    std::vector<char> buffer(nSize, '\0');
    int nCopied = ::GetWindowTextA(m_hWnd, buffer.data(), (int)nSize);
    if (nCopied <= 0)
        return CString();
    // strnlen is bounded by nSize - 1, and the last byte is still the zero set by the vector, so
    // the string always ends inside the buffer.
    return CString(buffer.data(), (int)strnlen(buffer.data(), nSize - 1));
}

namespace {
// These values must match the IDs in the message map above, since IsEditCommandEnabled and
// ShowContextMenu switch on them.
const UINT kIdEditCopy = 57634;
const UINT kIdEditCut = 57635;
const UINT kIdEditPaste = 57637;
const UINT kIdEditClear = 57632;
const UINT kIdEditSelectAll = 57642;
const UINT kIdEditUndo = 57643;
} // namespace

// Gives FALSE for any ID outside the six edit commands and when the window is gone.
BOOL CQXPEdit::IsEditCommandEnabled(UINT nID) const
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return FALSE;
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessageA(m_hWnd, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    // A rich edit counts its closing paragraph mark in a select-all.
    DWORD dwLength = (DWORD)GetEditWindowText().GetLength();
    // For example, with text "abc" a rich edit's select-all reports 0..4; clamping gives 0..3, so
    // Copy and Cut compare against the visible text only.
    if (dwEnd > dwLength)
        dwEnd = dwLength;
    BOOL bReadOnly = (::GetWindowLongPtrA(m_hWnd, GWL_STYLE) & ES_READONLY) != 0;
    switch (nID) {
    case kIdEditCut:
    case kIdEditClear:
        // Cut and Clear need a non-empty selection and a writable box. Copy needs only the
        // selection.
        return dwStart < dwEnd && !bReadOnly;
    case kIdEditCopy:
        return dwStart < dwEnd;
    case kIdEditPaste:
        // Paste is offered only when the clipboard holds CF_TEXT and the box is not read-only.
        return !bReadOnly && ::IsClipboardFormatAvailable(CF_TEXT);
    case kIdEditSelectAll:
        return dwLength > 0;
    case kIdEditUndo:
        return !bReadOnly && ::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0) != 0;
    default:
        return FALSE;
    }
}

// Returns FALSE, and so leaves the click to CEdit in WindowProc, when there is no bar, when the
// bar is in customize mode, or when the string resource for the cut command cannot be loaded.
BOOL CQXPEdit::ShowContextMenu(CPoint ptClient)
{
    CQXPCommandBar* pBar = m_pOwner ? m_pOwner->GetEditBar() : NULL;
    if (!pBar || pBar->IsCustomizeMode())
        return FALSE;
    CString strCut;
    if (!strCut.LoadString(kIdEditCut))
        return FALSE;
    // The handle is kept apart because the modal menu can destroy the window, and every later use
    // is guarded with IsWindow.
    HWND hWnd = m_hWnd;
    // The menu is modal: the box does not count as focused meanwhile.
    QxpAddFocusedEdit(-1);
    CPoint ptScreen = ptClient;
    ClientToScreen(&ptScreen);
    // The select-all posted by the focus handling happens now, not after.
    MSG msg;
    // Dispatching the pending EM_SETSEL now means the selection is final before
    // IsEditCommandEnabled grays the items below.
    while (::PeekMessageA(&msg, hWnd, EM_SETSEL, EM_SETSEL, PM_REMOVE))
        ::DispatchMessageA(&msg);

    CMenu menu;
    menu.CreatePopupMenu();
    const struct {
        UINT nID;
        LPCSTR lpszText;
    } items[] = {{kIdEditCut, "Cu&t"}, {kIdEditCopy, "&Copy"}, {kIdEditPaste, "&Paste"}};
    for (const auto& item : items)
        ::AppendMenuA(menu.GetSafeHmenu(), MF_STRING | (IsEditCommandEnabled(item.nID) ? 0 : MF_GRAYED), item.nID,
                      item.lpszText);
    // The bar's right-to-left layout chooses one of two flag sets for the menu.
    BOOL bRTL = (::GetWindowLongPtrA(pBar->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    UINT nFlags = bRTL ? 0x189 : 0x181;
    CQXPCommandBars* pCommandBars = pBar->GetCommandBars();
    int nCmd = 0;
    // The command bars' own menu tracking is used when the bar belongs to a set of command bars;
    // otherwise the system menu is used, with the edit window as owner.
    if (pCommandBars)
        nCmd = pCommandBars->TrackPopupMenu(&menu, nFlags, ptScreen.x, ptScreen.y, this);
    else
        nCmd = (int)::TrackPopupMenu(menu.GetSafeHmenu(), nFlags, ptScreen.x, ptScreen.y, 0, hWnd, NULL);
    menu.DestroyMenu();
    // The chosen command goes back to the edit window as WM_COMMAND and so reaches the message map
    // handlers above. A result of 0 means no command was chosen.
    if (nCmd != 0 && ::IsWindow(hWnd))
        ::SendMessageA(hWnd, WM_COMMAND, (WPARAM)nCmd, 0);
    // This balances the -1 taken before the menu opened.
    QxpAddFocusedEdit(+1);
    if (::IsWindow(pBar->GetSafeHwnd()))
        ::RedrawWindow(pBar->GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    return TRUE;
}

BOOL CQXPEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // EN_CHANGE is consumed here, so the parent window never sees it. While m_bIgnoreChange is
    // set, the change is still consumed but the owner is not told.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        if (!m_bIgnoreChange && m_pOwner)
            m_pOwner->OnEditTextChanged();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}

// Messages are filtered on behalf of the bar, so the bar's tooltip context treats the text box as
// part of the bar.
void CQXPEdit::FilterBarToolTip(UINT message, WPARAM wParam, LPARAM lParam)
{
    CQXPCommandBar* pBar = m_pOwner ? m_pOwner->GetEditBar() : NULL;
    CQXPToolTipContext* pContext = pBar ? pBar->GetToolTipContext() : NULL;
    if (!pContext || !::IsWindow(pBar->GetSafeHwnd()))
        return;
    // Mouse points go over in the bar's coordinates. Moves reach the
    // context through the bar itself (WM_MOUSEMOVE below).
    if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) {
        if (message == WM_MOUSEMOVE)
            return;
        // The casts to short keep negative client coordinates negative.
        POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        ::MapWindowPoints(m_hWnd, pBar->GetSafeHwnd(), &pt, 1);
        lParam = MAKELPARAM(pt.x, pt.y);
    }
    // The reference held around FilterMessage keeps the context alive if the filtering releases
    // it.
    pContext->InternalAddRef();
    pContext->FilterMessage(pBar, message, wParam, lParam);
    pContext->InternalRelease();
}

// The result is FALSE on every path and becomes WM_UNICHAR's result, so the character never
// reaches the rich edit's own handling. Code points at or above 0x10000 become a surrogate pair.
// For example, 0x1F600 less 0x10000 is 0xF600; 0xF600 >> 10 is 0x3D, giving 0xD83D, and 0xF600 &
// 0x3FF is 0x200, giving 0xDE00. Lone surrogates and values above 0x10FFFF give no units and
// insert nothing.
LRESULT CQXPEdit::InsertTypedChar(DWORD dwCodePoint)
{
    if (::GetWindowLongPtrA(m_hWnd, GWL_STYLE) & ES_READONLY)
        return FALSE;
    WCHAR units[2];
    int nUnits = 0;
    if (dwCodePoint >= 0x10000 && dwCodePoint <= 0x10FFFF) {
        units[0] = (WCHAR)(0xD800 + ((dwCodePoint - 0x10000) >> 10));
        units[1] = (WCHAR)(0xDC00 + ((dwCodePoint - 0x10000) & 0x3FF));
        nUnits = 2;
    } else if (dwCodePoint < 0xD800 || (dwCodePoint > 0xDFFF && dwCodePoint <= 0xFFFF)) {
        units[0] = (WCHAR)dwCodePoint;
        nUnits = 1;
    }
    char text[8] = "";
    // Seven bytes at most are converted, leaving one for the terminator set below. A failed
    // conversion returns 0 and inserts nothing.
    int nBytes = nUnits ? ::WideCharToMultiByte(CP_ACP, 0, units, nUnits, text, (int)sizeof(text) - 1, NULL, NULL) : 0;
    if (nBytes <= 0)
        return FALSE;
    text[nBytes] = '\0';
    // Undoable, as typing is.
    ::SendMessageA(m_hWnd, EM_REPLACESEL, TRUE, (LPARAM)text);
    return FALSE;
}

LRESULT CQXPEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The control's tooltip works over the text box: the bar's tooltip
    // context sees every message first (a key or a click puts the tip away).
    FilterBarToolTip(message, wParam, lParam);
    switch (message) {
    // This message is answered with 1 and never reaches CEdit.
    case WM_TOOLTIP_FORWARDTOPARENT:
        return 1;
    case WM_CONTEXTMENU:
        // No system edit menu.
        return 0;
    case WM_UNICHAR:
        // A letter beyond ASCII, whole (the program's loop sends it so). The
        // rich edit's ANSI class would take it through the keyboard's code
        // page and show '?' for a letter outside it: it goes in as the
        // process's text instead, as a paste of that one letter would.
        if (m_bRichEdit && wParam != UNICODE_NOCHAR && wParam >= 0x80)
            return InsertTypedChar((DWORD)wParam);
        break;
    case WM_IME_STARTCOMPOSITION:
        m_bComposited = TRUE;
        break;
    case WM_IME_ENDCOMPOSITION:
        m_bComposited = FALSE;
        break;
    // The owner hears of the focus before the default handling runs, except while the bar is being
    // customized.
    case WM_SETFOCUS: {
        CQXPCommandBar* pBar = m_pOwner ? m_pOwner->GetEditBar() : NULL;
        if (m_pOwner && !(pBar && pBar->IsCustomizeMode()))
            m_pOwner->OnEditSetFocus((HWND)wParam);
        // After the default handling, the caret is put at the start and scrolled into view. The
        // posted select-all then waits behind the click that brought the focus, so the click
        // cannot undo it.
        LRESULT lResult = CEdit::WindowProc(message, wParam, lParam);
        if (::IsWindow(m_hWnd)) {
            ::SendMessageA(m_hWnd, EM_SETSEL, 0, 0);
            ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
            // The whole text ends up selected once the click is processed.
            ::PostMessageA(m_hWnd, EM_SETSEL, 0, -1);
        }
        return lResult;
    }
    case WM_KILLFOCUS: {
        // Losing the focus ends any IME composition, so the flag that makes ProcessKey step aside
        // is cleared. The owner is told after the default handling.
        m_bComposited = FALSE;
        LRESULT lResult = CEdit::WindowProc(message, wParam, lParam);
        if (m_pOwner)
            m_pOwner->OnEditKillFocus();
        return lResult;
    }
    case WM_RBUTTONDOWN:
        // The owner can swallow the button press; CQXPControlEdit does so in customize mode.
        if (m_pOwner && m_pOwner->OnEditRButtonDown(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))))
            return 0;
        break;
    case WM_RBUTTONUP:
        // When ShowContextMenu declines, the message falls through to CEdit.
        if (ShowContextMenu(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))))
            return 0;
        break;
    case WM_MOUSEMOVE: {
        // Hot tracking of the bar under the text box.
        CQXPCommandBar* pBar = m_pOwner ? m_pOwner->GetEditBar() : NULL;
        if (pBar && ::IsWindow(pBar->GetSafeHwnd())) {
            POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
            ::MapWindowPoints(m_hWnd, pBar->GetSafeHwnd(), &pt, 1);
            pBar->SendMessage(WM_MOUSEMOVE, wParam, MAKELPARAM(pt.x, pt.y));
        }
        break;
    }
    case WM_MOUSEWHEEL:
        // HIWORD of wParam is the signed wheel delta. The owner may consume it.
        if (m_pOwner && m_pOwner->OnEditMouseWheel((short)HIWORD(wParam)))
            return 0;
        break;
    // ShellAutoComplete posts this message when it first sees the suggestion drop-down shown. It
    // is answered here and never reaches CEdit.
    case WM_AUTOSUGGEST_SHOWN:
        if (m_pOwner)
            m_pOwner->OnAutoSuggestShown();
        return 0;
    case WM_PAINT:
        // After the default painting, the whole client rectangle is passed to MakeRectOpaque
        // through a separate DC, but only while m_bNeedsOpaque is set.
        if (m_bNeedsOpaque) {
            LRESULT lResult = CEdit::WindowProc(message, wParam, lParam);
            HDC hdc = ::GetDC(m_hWnd);
            RECT rc;
            ::GetClientRect(m_hWnd, &rc);
            MakeRectOpaque(hdc, &rc);
            ::ReleaseDC(m_hWnd, hdc);
            return lResult;
        }
        break;
    case WM_DESTROY:
        // The owner receives the final text while the window still exists. This is skipped once
        // the destructor has cleared m_pOwner.
        if (m_pOwner)
            m_pOwner->OnEditDestroying(GetEditWindowText());
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// ===========================================================================
// ShellAutoComplete

namespace {
// The one window-procedure hook of the thread and the object it serves.
thread_local HHOOK t_hAutoCompleteHook = NULL;
// Only the first ShellAutoComplete to call StartWatch on a thread installs and owns the hook;
// others started while it is held get no WM_WINDOWPOSCHANGING events.
thread_local ShellAutoComplete* t_pAutoCompleteWatcher = NULL;
} // namespace

ShellAutoComplete::ShellAutoComplete(HWND hWndEdit) : m_hWndDropDown(NULL), m_hWndEdit(hWndEdit), m_bWatching(FALSE) {}

// Stopping here removes the hooks before the object is freed, so the thread-local watcher pointer
// is not left pointing at it.
ShellAutoComplete::~ShellAutoComplete() { StopWatch(); }

// SHAutoComplete is found in shlwapi.dll at run time. E_FAIL is returned when the library or the
// function is missing; otherwise the function's own result is returned.
HRESULT ShellAutoComplete::Setup(DWORD dwFlags)
{
    typedef HRESULT(WINAPI * PFNSHAUTOCOMPLETE)(HWND, DWORD);
    HMODULE hModule = ::LoadLibraryA("shlwapi.dll");
    if (!hModule)
        return E_FAIL;
    PFNSHAUTOCOMPLETE pfn = (PFNSHAUTOCOMPLETE)(void*)::GetProcAddress(hModule, "SHAutoComplete");
    HRESULT hr = pfn ? pfn(m_hWndEdit, dwFlags) : E_FAIL;
    ::FreeLibrary(hModule);
    return hr;
}

void ShellAutoComplete::StartWatch()
{
    // A second StartWatch without a StopWatch between them does nothing, so the keyboard hook is
    // installed at most once per watch.
    if (m_bWatching)
        return;
    m_bWatching = TRUE;
    if (!t_hAutoCompleteHook) {
        t_hAutoCompleteHook = ::SetWindowsHookExA(WH_CALLWNDPROC, CallWndProc, NULL, ::GetCurrentThreadId());
        t_pAutoCompleteWatcher = this;
    }
    CKeyboardHook::Instance()->Install(this);
}

void ShellAutoComplete::StopWatch()
{
    if (!m_bWatching)
        return;
    m_bWatching = FALSE;
    // Only the object that installed the window-procedure hook removes it, and the keyboard hook
    // and the mouse-manager exclusion are undone either way.
    if (t_pAutoCompleteWatcher == this) {
        if (t_hAutoCompleteHook)
            ::UnhookWindowsHookEx(t_hAutoCompleteHook);
        t_hAutoCompleteHook = NULL;
        t_pAutoCompleteWatcher = NULL;
    }
    CKeyboardHook::Instance()->Uninstall(this);
    if (m_hWndDropDown)
        ToolkitMouseManager::GetInstance()->RemoveExcludedWindow(m_hWndDropDown);
    m_hWndDropDown = NULL;
}

void ShellAutoComplete::HideDropDown()
{
    if (IsDropDownVisible())
        ::ShowWindow(m_hWndDropDown, SW_HIDE);
}

// Page Up, Page Down and the up and down arrows go to the suggestion list while the drop-down is
// visible and Alt is up. TRUE tells ProcessKey the key is consumed.
BOOL ShellAutoComplete::ProcessKey(UINT nKey)
{
    if (!IsDropDownVisible() || ::GetKeyState(VK_MENU) < 0)
        return FALSE;
    if (nKey != VK_PRIOR && nKey != VK_NEXT && nKey != VK_UP && nKey != VK_DOWN)
        return FALSE;
    // The list is the last child of the dropdown's first child.
    HWND hWndFirst = ::GetWindow(m_hWndDropDown, GW_CHILD);
    HWND hWndList = hWndFirst ? ::GetWindow(hWndFirst, GW_CHILD) : NULL;
    if (hWndList)
        hWndList = ::GetWindow(hWndList, GW_HWNDLAST);
    if (!hWndList)
        return FALSE;
    qxpedit::SendDialogKey(hWndList, nKey, 0);
    return TRUE;
}

int ShellAutoComplete::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult)
{
    (void)hWnd;
    (void)wParam;
    (void)lParam;
    (void)lResult;
    // While the drop-down shows, a wheel turn is stopped from going further down the chain; every
    // other message passes on.
    if (nMessage == WM_MOUSEWHEEL && IsDropDownVisible())
        return kStopChain;
    return kNotHandled;
}

// A window about to be shown whose class is the suggestion drop-down is recorded, excluded from
// the mouse manager, and announced to the edit window by a posted message, which WindowProc
// handles after this hook returns. Hiding that same window undoes this. Only one drop-down is
// tracked at a time.
void ShellAutoComplete::OnWindowPosChanging(HWND hWnd, const WINDOWPOS* pPos)
{
    if (!m_hWndDropDown && (pPos->flags & SWP_SHOWWINDOW)) {
        // GetClassNameA cuts off longer names at this buffer, so those never match.
        char szClass[64] = "";
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        if (lstrcmpA(szClass, "Auto-Suggest Dropdown") == 0) {
            m_hWndDropDown = hWnd;
            ToolkitMouseManager::GetInstance()->AddExcludedWindow(hWnd);
            ::PostMessageA(m_hWndEdit, WM_AUTOSUGGEST_SHOWN, 0, 0);
        }
    } else if (hWnd == m_hWndDropDown && (pPos->flags & SWP_HIDEWINDOW)) {
        ToolkitMouseManager::GetInstance()->RemoveExcludedWindow(hWnd);
        m_hWndDropDown = NULL;
    }
}

LRESULT CALLBACK ShellAutoComplete::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // The handle is read before the watcher runs, and CallNextHookEx is called on every path so
    // other hooks and the target window still receive the message.
    HHOOK hHook = t_hAutoCompleteHook;
    if (nCode == HC_ACTION && lParam && t_pAutoCompleteWatcher) {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (p->message == WM_WINDOWPOSCHANGING && p->lParam)
            t_pAutoCompleteWatcher->OnWindowPosChanging(p->hwnd, reinterpret_cast<const WINDOWPOS*>(p->lParam));
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

// ===========================================================================
// CQXPControlEdit

IMPLEMENT_DYNCREATE(CQXPControlEdit, CQXPControlButton)

CQXPControlEdit::CQXPControlEdit()
    : CQXPEditBox(this, TRUE, EN_SETFOCUS, EN_KILLFOCUS), m_bHasLabel(FALSE), m_bReadOnly(FALSE),
      m_bShowSpinButtons(FALSE), m_nSpinHot(0), m_nSpinPressed(0)
{
    // New edit controls start 100 wide; a loaded "Width" value replaces this.
    m_controlType = qxpControlEdit;
    m_nWidth = 100;
}

CQXPControlEdit::~CQXPControlEdit() {}

// --- options ------------------------------------------------------------------

void CQXPControlEdit::ShowLabel(BOOL bShow)
{
    // The label width enters GetEditWindowRect, so a change re-lays out the parent bar; setting
    // the same value does nothing.
    if (m_bHasLabel == bShow)
        return;
    m_bHasLabel = bShow;
    DelayLayoutParent();
}

void CQXPControlEdit::SetReadOnly(BOOL bReadOnly)
{
    // The flag is stored even without a window, and OnEditWindowReady applies it to a window
    // created later.
    m_bReadOnly = bReadOnly;
    if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd()))
        m_pEdit->SendMessage(EM_SETREADONLY, bReadOnly, 0);
}

void CQXPControlEdit::ShowSpinButtons(BOOL bShow)
{
    if (m_bShowSpinButtons == bShow)
        return;
    // Spin buttons narrow the edit window (its right inset goes from 3 to 20), so the window must
    // be repositioned.
    m_bShowSpinButtons = bShow;
    m_bReposition = TRUE;
    DelayLayoutParent();
}

// Returns NULL for a missing window, for zero flags, or when Setup fails. A non-NULL result is
// allocated with new and belongs to the caller.
ShellAutoComplete* AFXAPI QxpCreateShellAutoComplete(CWnd* pEdit, DWORD dwFlags)
{
    if (pEdit == NULL || !::IsWindow(pEdit->GetSafeHwnd()) || dwFlags == 0)
        return NULL;
    ShellAutoComplete* pAutoComplete = new ShellAutoComplete(pEdit->GetSafeHwnd());
    if (FAILED(pAutoComplete->Setup(dwFlags))) {
        delete pAutoComplete;
        return NULL;
    }
    return pAutoComplete;
}

BOOL AFXAPI QxpIsBoxCaptionVisible(const CQXPControl* pControl, BOOL bOtherwise)
{
    // On a popup bar the caption always shows, even when empty, because this test comes before the
    // empty check. Otherwise caption styles show a non-empty caption and all other styles fall
    // back to bOtherwise.
    if (pControl->GetParent() && pControl->GetParent()->GetType() == qxpBarTypePopup)
        return TRUE;
    if (pControl->GetCaption().IsEmpty())
        return FALSE;
    int nStyle = pControl->GetStyle();
    if (nStyle == qxpButtonCaption || nStyle == qxpButtonIconAndCaption || nStyle == qxpButtonIconAndCaptionBelow)
        return TRUE;
    return bOtherwise;
}

void AFXAPI QxpGetBoxCharFormat(CQXPControl* pControl, BOOL bHintShown, COLORREF* pclrText, COLORREF* pclrBack)
{
    CQXPThemePainter* pPaintManager = pControl->GetPaintManager();
    ToolkitColorManager* pColors = ToolkitColorManager::Instance();
    *pclrText = pColors->GetColor(pControl->GetEnabled() && !bHintShown ? 8 : 17);
    *pclrBack = pPaintManager->GetControlEditBackColor(pControl);
}

BOOL CQXPControlEdit::IsCaptionVisible() const
{
    return QxpIsBoxCaptionVisible(this, m_bHasLabel);
}

// --- the window ------------------------------------------------------------------

void CQXPControlEdit::OnEditWindowReady()
{
    m_pEdit->SendMessage(EM_SETREADONLY, m_bReadOnly, 0);
}

CRect CQXPControlEdit::GetEditWindowRect()
{
    CRect rc = m_rcControl;
    // For example, a control rect of (0,0,200,22) with a label width of 50 and spin buttons gives
    // (54,3,180,19); the spin rect is (182,1,199,21), so the two do not overlap. Without spin
    // buttons the right edge is 197.
    return CRect(rc.left + m_layout.nLabelWidth + 4, rc.top + 3, rc.right - (m_bShowSpinButtons ? 20 : 3),
                 rc.bottom - 3);
}

void CQXPControlEdit::SetRect(const CRect& rc)
{
    OnBoxRectChanged(rc);
}

void CQXPControlEdit::SetParent(CQXPCommandBar* pParent)
{
    // Setting the same parent only passes the call on. Leaving a bar destroys the window, and
    // joining a new one flags a reposition.
    if (pParent == m_pParent) {
        CQXPControlButton::SetParent(pParent);
        return;
    }
    if (!pParent) {
        DestroyEditWindow();
    } else {
        m_bReposition = TRUE;
    }
    CQXPControlButton::SetParent(pParent);
}

void CQXPControlEdit::SetHideFlags(DWORD dwFlags)
{
    if (dwFlags == m_dwHideFlags)
        return;
    // The base class stores the flags first, so the box reacts to the new state; an unchanged
    // value does nothing.
    CQXPControlButton::SetHideFlags(dwFlags);
    OnBoxHideFlagsChanged();
}

void CQXPControlEdit::SetEnabled(BOOL bEnabled)
{
    if (m_bEnabled == bEnabled)
        return;
    // The base class stores the state first, so the box reacts to the new state; an unchanged
    // value does nothing.
    CQXPControlButton::SetEnabled(bEnabled);
    OnBoxEnabledChanged();
}

void CQXPControlEdit::OnParentDestroying()
{
    DestroyEditWindow();
}

void CQXPControlEdit::OnRemoved()
{
    // The focus is released before the window is destroyed.
    if (m_bFocused)
        SetFocused(FALSE);
    DestroyEditWindow();
    CQXPControlButton::OnRemoved();
}

void CQXPControlEdit::Copy(CQXPControl* pControl, BOOL bRecursive)
{
    CQXPControlButton::Copy(pControl, bRecursive);
    // Only the button state is copied when the source is not an edit control.
    CQXPControlEdit* pOther = dynamic_cast<CQXPControlEdit*>(pControl);
    if (!pOther)
        return;
    m_dwEditStyle = pOther->m_dwEditStyle;
    m_strEditHint = pOther->m_strEditHint;
    // The source's text is taken without its hint.
    SetEditTextOrHint(pOther->GetEditTextWithoutHint());
    m_bHasLabel = pOther->m_bHasLabel;
    m_bReadOnly = pOther->m_bReadOnly;
    m_dwShellAutoCompleteFlags = pOther->m_dwShellAutoCompleteFlags;
    m_bShowSpinButtons = pOther->m_bShowSpinButtons;
}

void CQXPControlEdit::DoPropExchange(CQXPPropExchange* pPX)
{
    // The control keys (an edit has no button "Style" of its own in older
    // layouts).
    CQXPControl::DoPropExchange(pPX);
    // For example, at schema 9 HasLabel, Width, ReadOnly, EditHint and ShellAutoCompleteFlags are
    // exchanged; EditStyle needs a schema above 16 and ShowSpinButtons one above 18.
    UINT nSchema = pPX->GetSchema();
    if (nSchema > 5) {
        ExchangeBoolProp(pPX, "HasLabel", &m_bHasLabel, FALSE);
        ExchangeIntProp(pPX, "Width", &m_nWidth, 0);
    }
    if (nSchema > 7)
        ExchangeBoolProp(pPX, "ReadOnly", &m_bReadOnly, FALSE);
    if (nSchema > 8) {
        ExchangeTextPropDefault(pPX, "EditHint", &m_strEditHint, "");
        // The DWORD fields go through UINT temporaries because the exchange takes UINT.
        UINT nFlags = m_dwShellAutoCompleteFlags;
        ExchangeIntProp(pPX, "ShellAutoCompleteFlags", &nFlags, 0u);
        m_dwShellAutoCompleteFlags = nFlags;
    }
    if (nSchema > 16) {
        UINT nStyle = m_dwEditStyle;
        ExchangeIntProp(pPX, "EditStyle", &nStyle, 0u);
        m_dwEditStyle = nStyle;
    }
    if (nSchema > 18)
        ExchangeBoolProp(pPX, "ShowSpinButtons", &m_bShowSpinButtons, FALSE);
    // After loading, the window is flagged for repositioning and the auto-completion flags are
    // applied through their setter.
    if (pPX->IsLoading()) {
        m_bReposition = TRUE;
        SetShellAutoCompleteFlags(m_dwShellAutoCompleteFlags);
    }
}

// --- focus ----------------------------------------------------------------------------

void CQXPControlEdit::OnSetFocus(HWND hWndOld)
{
    NoteFocusArrival(hWndOld);
    // The bar's selection is cleared only when the box was not already focused.
    if (m_pParent && !m_bFocused)
        m_pParent->SetSelected(-1, 0);
    SetFocused(TRUE);
    if (m_pAutoComplete)
        m_pAutoComplete->StartWatch();
}

void CQXPControlEdit::OnKillFocus()
{
    // An emptied box gets its effective hint back as its text when it loses the focus.
    if (GetEditText().IsEmpty() && !GetEffectiveHint().IsEmpty())
        SetEditText(GetEffectiveHint());
    SetFocused(FALSE);
    if (m_pAutoComplete)
        m_pAutoComplete->StopWatch();
}

BOOL CQXPControlEdit::OnSetSelected(int bSelected)
{
    BOOL bResult = CQXPControlButton::OnSetSelected(bSelected);
    // The bar left its tracking mode: the box lets the focus go.
    if (bSelected == 0 && m_bFocused && m_pParent && !m_pParent->IsTrackingMode())
        SetFocused(FALSE);
    return bResult;
}

// --- keys ----------------------------------------------------------------------------

void CQXPControlEdit::OnMouseHover()
{
    // While a box is typed into, the pointer resting elsewhere changes
    // nothing (a drop-down opened from the keyboard stays).
    if (QxpGetFocusedEditCount() > 0)
        return;
    CQXPControlButton::OnMouseHover();
}

int CQXPControlEdit::ProcessKey(UINT nKey, LPARAM lParam)
{
    // Returns 0 to leave the key to the bar, 1 when handled, and 2 when the key should go no
    // further. A key with no focused box or no window gives 0.
    if (!m_bFocused || !m_pEdit || !::IsWindow(m_pEdit->GetSafeHwnd()))
        return 0;
    // During IME composition every key gets 2 and stays with the input method.
    if (m_pEdit->m_bComposited)
        return 2;
    BOOL bAlt = ::GetKeyState(VK_MENU) < 0;
    BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    switch (nKey) {
    case VK_TAB:
        return 0;
    case VK_RETURN:
        // The bar executes its selected control: make sure that is us.
        if (m_pParent && m_pParent->IsTrackingMode()) {
            if (m_pParent->GetSelectedIndex() != m_nIndex)
                m_pParent->SetSelected(m_nIndex, 2);
            return 0;
        }
        OnClick(TRUE);
        return 1;
    case VK_ESCAPE: {
        BOOL bPopup = m_pParent && m_pParent->GetType() == qxpBarTypePopup;
        // Escape restores the text the box had when it gained the focus, then drops the focus;
        // only a popup bar treats the key as consumed.
        SetEditTextOrHint(m_strTextAtFocus);
        SetFocused(FALSE);
        return bPopup ? 1 : 0;
    }
    default:
        break;
    }
    if (bAlt && !bCtrl && ProcessAltMnemonic(nKey))
        return 1;
    // With spin buttons, Up and Down step the value by 1 and reselect the new text.
    if ((nKey == VK_UP || nKey == VK_DOWN) && m_bShowSpinButtons) {
        Spin(1, nKey == VK_UP ? +1 : -1);
        if (m_pEdit && ::GetFocus() == m_pEdit->GetSafeHwnd())
            m_pEdit->SendMessage(EM_SETSEL, 0, -1);
        return 1;
    }
    if (m_pAutoComplete && !bAlt && m_pAutoComplete->ProcessKey(nKey))
        return 1;
    // Edit keys are dispatched straight to the window; 2 is returned only when the window has
    // gone.
    if (qxpedit::IsEditDialogKey(nKey))
        return qxpedit::SendDialogKey(m_pEdit->GetSafeHwnd(), nKey, lParam) ? 1 : 2;
    return 2;
}

// --- text changes ------------------------------------------------------------------------

void CQXPControlEdit::OnEditTextChanged()
{
    // The text is always marked dirty, but EN_CHANGE reaches the site only while the window has
    // the focus and no composition is running, so text set while unfocused sends no notification.
    m_bTextDirty = TRUE;
    if (m_pEdit && ::GetFocus() == m_pEdit->GetSafeHwnd() && !m_pEdit->m_bComposited)
        OnEditChanged();
    if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd())) {
        // After each change the margins are reset to zero and the colours are applied again.
        m_pEdit->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        UpdateColors();
    }
}

void CQXPControlEdit::OnEditChanged()
{
    NotifySite(EN_CHANGE);
}

BOOL CQXPControlEdit::OnEditRButtonDown(CPoint ptClient)
{
    (void)ptClient;
    // In customize mode the press is swallowed. Otherwise the box takes the focus and the default
    // handling goes on.
    if (IsCustomizeMode())
        return TRUE;
    if (!m_bFocused && m_pEdit)
        m_pEdit->SetFocus();
    return FALSE;
}

// --- mouse and spin buttons ----------------------------------------------------------

CRect CQXPControlEdit::GetSpinRect() const
{
    if (!m_bShowSpinButtons)
        return CRect(0, 0, 0, 0);
    return CRect(m_rcControl.right - 18, m_rcControl.top + 1, m_rcControl.right - 1, m_rcControl.bottom - 1);
}

void CQXPControlEdit::OnMouseMove(CPoint pt)
{
    int nHot = 0;
    CRect rcSpin = GetSpinRect();
    if (!rcSpin.IsRectEmpty() && rcSpin.PtInRect(pt))
        nHot = pt.y < rcSpin.top + rcSpin.Height() / 2 ? 1 : 2;
    if (nHot != m_nSpinHot) {
        m_nSpinHot = nHot;
        RedrawParent();
    }
}

void CQXPControlEdit::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (IsCustomizeMode()) {
        CQXPControlButton::OnClick(bKeyboard, pt);
        return;
    }
    // A disabled box ignores clicks outside customize mode.
    if (!GetEnabled())
        return;
    if (bKeyboard) {
        // Keyboard activation executes a focused box and focuses an unfocused one.
        if (m_bFocused)
            OnExecute();
        else
            SetFocused(TRUE);
        return;
    }
    CRect rcSpin = GetSpinRect();
    if (!rcSpin.IsRectEmpty() && rcSpin.PtInRect(pt)) {
        SpinPress(pt.y < rcSpin.top + rcSpin.Height() / 2 ? 1 : 2);
        return;
    }
    if (m_pEdit && ::IsWindow(m_pEdit->GetSafeHwnd()))
        m_pEdit->SetFocus();
}

void CQXPControlEdit::SpinPress(int nHalf)
{
    CQXPCommandBar* pBar = m_pParent;
    if (!pBar || !::IsWindow(pBar->GetSafeHwnd()))
        return;
    HWND hWndBar = pBar->GetSafeHwnd();
    int nDirection = nHalf == 1 ? +1 : -1;
    CRect rcSpin = GetSpinRect();
    CRect rcHalf = rcSpin;
    if (nHalf == 1)
        rcHalf.bottom = rcSpin.top + rcSpin.Height() / 2;
    else
        rcHalf.top = rcSpin.top + rcSpin.Height() / 2;

    // The reference keeps the control alive while the loop below dispatches messages that may
    // remove it.
    InternalAddRef();
    pBar->SetSelected(m_nIndex, 1);
    m_nSpinPressed = nHalf;
    RedrawParent();
    // The first step happens at once; later steps follow the timer.
    Spin(1, nDirection);

    ::SetCapture(hWndBar);
    ::SetTimer(hWndBar, QXP_TID_SPIN, 530, NULL);
    DWORD dwHoldStart = ::GetTickCount();
    BOOL bFirstTick = TRUE;
    // The loop ends when the button is released, the bar loses capture, the control moves to
    // another bar, or WM_QUIT arrives, which is posted again for the outer loop.
    while (::GetCapture() == hWndBar && m_pParent == pBar) {
        MSG msg;
        if (!::GetMessageA(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_LBUTTONUP)
            break;
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hWndBar) {
            CPoint pt((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
            int nPressed = rcHalf.PtInRect(pt) ? nHalf : 0;
            if (nPressed != m_nSpinPressed) {
                m_nSpinPressed = nPressed;
                RedrawParent();
            }
            // Any movement over the bar restarts the hold time, so acceleration only builds while
            // the pointer rests.
            dwHoldStart = ::GetTickCount();
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hWndBar && msg.wParam == QXP_TID_SPIN) {
            // No steps are taken while the pointer is off the pressed half. Held 3000 ms a tick
            // steps 5, held 6000 ms it steps 20, otherwise 1.
            if (m_nSpinPressed) {
                DWORD dwHeld = ::GetTickCount() - dwHoldStart;
                Spin(dwHeld >= 5120 ? 20 : dwHeld >= 2048 ? 5
                                                          : 1,
                     nDirection);
            }
            if (bFirstTick) {
                bFirstTick = FALSE;
                ::SetTimer(hWndBar, QXP_TID_SPIN, 100, NULL);
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::IsWindow(hWndBar))
        ::KillTimer(hWndBar, QXP_TID_SPIN);
    if (::GetCapture() == hWndBar)
        ::ReleaseCapture();
    m_nSpinPressed = 0;
    RedrawParent();
    // The bar's selection is cleared afterwards unless the bar is a popup or the box has the
    // focus.
    if (m_pParent == pBar && ::IsWindow(hWndBar) && pBar->GetPosition() != qxpBarPopup && !m_bFocused)
        pBar->SetSelected(-1, 0);
    InternalRelease();
}

// A nonzero reply from the site cancels the step. Text that is not a number reads as 0.
void CQXPControlEdit::Spin(int nCount, int nDirection)
{
    if (nCount < 1)
        nCount = 1;
    int nSign = nDirection > 0 ? +1 : -1;
    NMQXPSPIN nm;
    ZeroMemory(&nm, sizeof(nm));
    nm.nDelta = nCount * nSign;
    if (NotifySiteData(nSign > 0 ? QXP_CN_SPINUP : QXP_CN_SPINDOWN, &nm.nm) != 0)
        return;
    // Read as atoi does, but wide enough that a step past either end of the
    // number range stops there instead of turning the value round.
    long long nValue = strtoll(GetEditTextWithoutHint(), NULL, 10);
    nValue = std::min<long long>(std::max<long long>(nValue, INT_MIN), INT_MAX);
    nValue += (long long)nCount * nSign;
    // On to the next multiple of the step in the spin direction.
    while (nValue % nCount != 0)
        nValue += nSign;
    // Past an end: the last multiple of the step inside the range.
    if (nValue > INT_MAX)
        nValue = INT_MAX - INT_MAX % nCount;
    else if (nValue < INT_MIN)
        nValue = (long long)INT_MIN - INT_MIN % nCount;
    CString strValue;
    strValue.Format("%i", (int)nValue);
    SetEditText(strValue);
    // The site is told to execute after every step that changed the text.
    NotifySite(QXP_CN_EXECUTE);
}
