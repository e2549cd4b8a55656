// propgridinplace.cpp - the masked edit, the grid's in-place edit over the
// selected value and the drop-down list of an item's constraints.
#include <qx/propertygrid.h>

#include <fx/clipboard.h>
#include <qx/drawing.h>

#include <algorithm>

namespace {

// The clipboard's text made one line: the line ends at either end dropped,
// each run of them inside it a single space (none after a space or a tab
// already there).
CStringW JoinLines(const wchar_t* psz)
{
    // Trim runs first, so line ends at either end add no space: "\r\nab\r\n" comes out as "ab",
    // not " ab ".
    CStringW str(psz);
    str.Trim(L"\r\n");
    CStringW strJoined;
    // The index moves inside the body, by one for a kept character or past a whole run of line
    // ends.
    for (int i = 0; i < str.GetLength();) {
        if (str[i] != L'\r' && str[i] != L'\n') {
            strJoined += str[i++];
            continue;
        }
        // The whole run is skipped before any space is added, so "a\r\n\r\nb" gives "a b" with one
        // space, not two.
        while (i < str.GetLength() && (str[i] == L'\r' || str[i] == L'\n'))
            ++i;
        const int n = strJoined.GetLength();
        // The n > 0 test guards the index. A line end after a space or tab adds nothing, so "a
        // \r\nb" stays "a b".
        if (n > 0 && strJoined[n - 1] != L' ' && strJoined[n - 1] != L'\t')
            strJoined += L' ';
    }
    return strJoined;
}

// A one-line edit takes text of several lines only up to its first line
// end and drops the rest without a word; it gets the lines joined instead.
// FALSE when the clipboard holds one line or none: the edit pastes it.
BOOL PasteLinesAsOne(HWND hWnd)
{
    // FALSE here leaves the paste to the edit's own WM_PASTE handling, which runs unchanged.
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT) || !fx::OpenClipboardPatiently(hWnd))
        return FALSE;
    CStringW str;
    // The text is copied out while the clipboard is open. The handle belongs to the clipboard and
    // is read only until CloseClipboard.
    if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* p = (const wchar_t*)::GlobalLock(h)) {
            str = p;
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    // If there is no line end, FALSE is returned, and the caller lets the default paste insert the
    // text as it is.
    if (str.FindOneOf(L"\r\n") < 0)
        return FALSE;
    ::SendMessageW(hWnd, EM_REPLACESEL, TRUE, (LPARAM)JoinLines(str).GetString());
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------------------
// Masked edit

IMPLEMENT_DYNAMIC(CMaskedEdit, CEdit)

CMaskedEdit::CMaskedEdit() {}

// Every condition must hold. A read-only edit, an empty mask or a missing window leaves every key
// and clipboard message to the plain edit.
BOOL CMaskedEdit::IsMaskActive() const
{
    return m_engine.m_bUseMask && m_hWnd && !(GetStyle() & ES_READONLY) && !m_engine.m_strMask.IsEmpty();
}

// Each mask operation starts here, because the user or the default window procedure may have
// changed the text or the selection since the engine last saw them.
void CMaskedEdit::ReadWindow()
{
    CString str;
    GetWindowText(str);
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    m_engine.SetShown(str, nStart, nEnd);
}

// The text is written only when it differs, with the caret hidden around the write. The selection
// is set every time, so a caret move made by the engine shows even when the text is unchanged.
void CMaskedEdit::WriteWindow()
{
    CString str;
    GetWindowText(str);
    if (str != m_engine.GetShown()) {
        ::HideCaret(m_hWnd);
        SetWindowText(m_engine.GetShown());
        ::ShowCaret(m_hWnd);
    }
    SetSel(m_engine.GetSelStart(), m_engine.GetSelEnd());
}

// If the engine rejects the mask, FALSE is returned and the window text is left as it was. Before
// the window exists, the shown text lives only in the engine until Create writes it.
BOOL CMaskedEdit::SetEditMask(LPCSTR lpszMask, LPCSTR lpszLiteral, LPCSTR lpszDefault)
{
    if (!m_engine.SetEditMask(lpszMask, lpszLiteral, lpszDefault))
        return FALSE;
    if (m_hWnd)
        SetWindowText(m_engine.GetShown());
    return TRUE;
}

// With bUpdate and a window, the current text is read first so the engine can rewrite the prompts
// it holds, and then the result is written back. Otherwise only the engine's character changes.
void CMaskedEdit::SetPromptChar(char ch, BOOL bUpdate)
{
    if (bUpdate && m_hWnd) {
        ReadWindow();
        m_engine.SetPromptChar(ch, TRUE);
        WriteWindow();
    } else {
        m_engine.SetPromptChar(ch, FALSE);
    }
}

// The window is read first, when there is one, so the characters come from what is shown now and
// not from an older engine copy.
CString CMaskedEdit::GetInputChars(int nStart, int nEnd)
{
    if (m_hWnd)
        ReadWindow();
    m_engine.Read(FALSE);
    return m_engine.GetInputChars(nStart, nEnd);
}

// The buffer has length + 1 bytes, so the terminating zero is copied too.
BOOL CMaskedEdit::CopyToClipboard(const CString& str)
{
    if (!::OpenClipboard(m_hWnd))
        return FALSE;
    ::EmptyClipboard();
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, (SIZE_T)str.GetLength() + 1);
    char* p = hMem ? (char*)::GlobalLock(hMem) : NULL;
    if (!p) {
        if (hMem)
            ::GlobalFree(hMem);
        ::CloseClipboard();
        return FALSE;
    }
    memcpy(p, str.GetString(), (size_t)str.GetLength() + 1);
    ::GlobalUnlock(hMem);
    // Once SetClipboardData succeeds, the clipboard owns hMem. It is freed here only when the call
    // fails.
    if (!::SetClipboardData(CF_TEXT, hMem))
        ::GlobalFree(hMem);
    ::CloseClipboard();
    return TRUE;
}

void CMaskedEdit::MaskCopy()
{
    ReadWindow();
    CopyToClipboard(m_engine.Copy());
}

void CMaskedEdit::MaskClear()
{
    ReadWindow();
    m_engine.Clear();
    WriteWindow();
}

// Copy must come before clear; in the other order the selection would already be gone.
void CMaskedEdit::MaskCut()
{
    MaskCopy();
    MaskClear();
}

// The clipboard is read before ReadWindow, so an empty clipboard returns with the engine
// untouched.
void CMaskedEdit::MaskPaste()
{
    CString strText;
    if (::OpenClipboard(m_hWnd)) {
        HANDLE h = ::GetClipboardData(CF_TEXT);
        const char* p = h ? (const char*)::GlobalLock(h) : NULL;
        if (p) {
            strText = p;
            ::GlobalUnlock(h);
        }
        ::CloseClipboard();
    }
    if (strText.IsEmpty())
        return; // nothing to paste: the text and the selection stay
    ReadWindow();
    m_engine.Paste(strText);
    WriteWindow();
}

void CMaskedEdit::MaskUndo()
{
    ReadWindow();
    m_engine.Undo();
    WriteWindow();
}

// Only the selection changes, so there is no text to write back.
void CMaskedEdit::MaskSelectAll()
{
    ReadWindow();
    m_engine.SelectAll();
    SetSel(m_engine.GetSelStart(), m_engine.GetSelEnd());
}

// TRUE means the key was handled, and WindowProc then skips CEdit. FALSE lets the plain edit
// process it.
BOOL CMaskedEdit::MaskKeyDown(UINT nChar)
{
    if (!IsMaskActive())
        return FALSE;
    // The high bit of GetKeyState marks a key that is down, which makes the SHORT negative.
    const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0, bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    const MSG* pMsg = GetCurrentMessage();
    switch (nChar) {
    case VK_BACK:
        ReadWindow();
        if (!m_engine.Backspace())
            OnBadInput();
        WriteWindow();
        return TRUE;
    case VK_SPACE:
        ReadWindow();
        if (!m_engine.Space())
            OnBadInput();
        WriteWindow();
        return TRUE;
    case VK_END:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
        // The default procedure moves the caret first, using the message's own lParam. The engine
        // then adjusts the new selection for the direction of the move and for Shift.
        CEdit::DefWindowProc(WM_KEYDOWN, nChar, pMsg ? pMsg->lParam : 0);
        ReadWindow();
        if (nChar == VK_END || nChar == VK_RIGHT || nChar == VK_DOWN)
            m_engine.AfterMoveForward(bShift);
        else
            m_engine.AfterMoveBackward(bShift);
        WriteWindow();
        return TRUE;
    // Ctrl is tested first, so Ctrl+Shift+Insert copies. A plain Insert only toggles overtype and
    // touches neither the text nor the selection.
    case VK_INSERT:
        if (bCtrl)
            MaskCopy();
        else if (bShift)
            MaskPaste();
        else
            m_engine.m_bOverType = !m_engine.m_bOverType;
        return TRUE;
    case VK_DELETE: {
        ReadWindow();
        CString strCopied;
        // With Shift, the engine also returns the removed characters, which go to the clipboard,
        // so Shift+Delete acts as a cut.
        m_engine.Delete(bShift, &strCopied);
        if (bShift && !strCopied.IsEmpty())
            CopyToClipboard(strCopied);
        WriteWindow();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CMaskedEdit::MaskChar(UINT nChar)
{
    if (!IsMaskActive())
        return FALSE;
    if (nChar == VK_BACK || nChar == VK_SPACE || nChar == 127)
        return TRUE; // handled on key-down (DEL is dropped)
    // The cast keeps only the low byte; characters outside ASCII arrive through WM_UNICHAR
    // instead.
    const char ch = (char)nChar;
    if (!MaskEngine::IsPrintable(ch))
        return FALSE;
    ReadWindow();
    m_engine.Read(TRUE);
    const int nPos = m_engine.GetSelStart();
    // A position past the literal, or one that takes no input, gets OnBadInput. A character the
    // engine refuses gets OnInvalidChar with the mask character at that position, or 0 when past
    // the mask.
    if (nPos >= m_engine.m_strLiteral.GetLength() || !m_engine.IsInputPos(nPos))
        OnBadInput();
    else if (!m_engine.Char(ch))
        OnInvalidChar(ch, nPos < m_engine.m_strMask.GetLength() ? m_engine.m_strMask[nPos] : 0);
    WriteWindow();
    return TRUE;
}

// Numpad minus and plus are turned into characters at key-down. Ctrl+C, V, X and Z are taken here,
// before translation, so the plain edit never handles them.
BOOL CMaskedEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && IsMaskActive()) {
        if (pMsg->wParam == VK_SUBTRACT)
            return MaskChar('-');
        if (pMsg->wParam == VK_ADD)
            return MaskChar('+');
        if (::GetKeyState(VK_CONTROL) < 0) {
            switch (pMsg->wParam) {
            case 'C': MaskCopy(); return TRUE;
            case 'V': MaskPaste(); return TRUE;
            case 'X': MaskCut(); return TRUE;
            case 'Z': MaskUndo(); return TRUE;
            default: break;
            }
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

// Only an active mask routes these messages; otherwise every message goes straight to CEdit. The
// listed command IDs lead to the same operations as the edit messages above them.
LRESULT CMaskedEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsMaskActive()) {
        switch (message) {
        case WM_CUT: MaskCut(); return 0;
        case WM_COPY: MaskCopy(); return 0;
        case WM_PASTE: MaskPaste(); return 0;
        case WM_CLEAR: MaskClear(); return 0;
        case WM_UNDO:
        case EM_UNDO: MaskUndo(); return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
            case 0xE120: MaskClear(); return 0;
            case 0xE122: MaskCopy(); return 0;
            case 0xE123: MaskCut(); return 0;
            case 0xE125: MaskPaste(); return 0;
            case 0xE12A: MaskSelectAll(); return 0;
            case 0xE12B: MaskUndo(); return 0;
            default: break;
            }
            break;
        case WM_SETFOCUS: {
            // The default focus handling runs first, and then the engine picks the selection to
            // show on entry.
            LRESULT lResult = CEdit::WindowProc(message, wParam, lParam);
            ReadWindow();
            m_engine.OnFocus();
            SetSel(m_engine.GetSelStart(), m_engine.GetSelEnd());
            return lResult;
        }
        case WM_KEYDOWN:
            if (MaskKeyDown((UINT)wParam))
                return 0;
            break;
        case WM_CHAR:
            if (MaskChar((UINT)wParam))
                return 0;
            break;
        case WM_UNICHAR:
            // A character beyond ASCII (see AfxDispatchWideChar) fits no
            // position of the mask, whose classes are ASCII.
            if (wParam == UNICODE_NOCHAR)
                break;
            OnBadInput();
            return FALSE;
        default:
            break;
        }
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// In-place edit

IMPLEMENT_DYNAMIC(CQXPPropertyGridInplaceEdit, CMaskedEdit)

CQXPPropertyGridInplaceEdit::CQXPPropertyGridInplaceEdit()
    : m_clrBack((COLORREF)-1), m_bSetText(FALSE), m_pView(NULL), m_pItem(NULL), m_bRecreate(FALSE),
      m_bCreated(FALSE), m_bEditMode(FALSE), m_bCancel(FALSE), m_bTyped(FALSE)
{
}

CQXPPropertyGridInplaceEdit::~CQXPPropertyGridInplaceEdit()
{
    // The window is destroyed only if it still exists, since the view that is its parent may have
    // destroyed it first.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CQXPPropertyGridInplaceEdit::HideWindow()
{
    if (m_hWnd)
        ShowWindow(SW_HIDE);
}

// m_clrBack is set back to -1 along with the deleted brush, so the next OnCtlColor always makes a
// new one.
void CQXPPropertyGridInplaceEdit::Reset()
{
    m_pView = NULL;
    m_pItem = NULL;
    m_strValue.Empty();
    m_brBack.DeleteObject();
    m_clrBack = (COLORREF)-1;
    HideWindow();
}

// The window is reused across items. It is rebuilt only when a style bit outside those cleared by
// ~0x50000803 differs, when m_bRecreate was set, or when the parent is not this view.
void CQXPPropertyGridInplaceEdit::Create(CQXPPropertyGridItem* pItem, CRect rect)
{
    if (!pItem || !pItem->GetView())
        return;
    m_pView = pItem->GetView();
    m_pItem = pItem;
    // m_bCreated stays FALSE until the end, so EN_CHANGE raised by the SetWindowText calls below
    // is ignored in OnParentCommand.
    m_bCreated = m_bEditMode = m_bCancel = m_bTyped = FALSE;
    const DWORD dwStyle = pItem->GetEditStyle();
    if (m_hWnd && ((((GetStyle() ^ dwStyle) & ~0x50000803u) != 0) || m_bRecreate || GetParent() != m_pView))
        DestroyWindow();
    m_bRecreate = FALSE;
    // If creation fails, the method returns with m_bCreated FALSE, and EN_CHANGE is never acted
    // on.
    if (!m_hWnd && !CEdit::Create(dwStyle, rect, m_pView, 0))
        return;
    if (pItem->m_bPassword)
        SetPasswordChar(pItem->m_chPrompt);
    CQXPPropertyGridPaintMetrics* pMetrics = pItem->GetMetrics(TRUE, FALSE);
    // With no metrics the limit is 0, which for an edit control sets its largest limit rather than
    // none.
    LimitText(pMetrics ? pMetrics->m_nMaxLength : 0);
    if (CQXPPropertyGridPainter* pPainter = m_pView->GetPaintManager())
        SetFont(pPainter->GetItemFont(pItem, TRUE), FALSE);
    SetWindowText(m_strValue);
    SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
    SetMargins(3, 3);
    m_engine.m_bUseMask = pItem->m_bUseMask;
    // SetEditMask writes the engine's text over m_strValue. SetPromptChar with TRUE then reads
    // that text back and rewrites its prompts.
    if (pItem->m_bUseMask) {
        SetEditMask(pItem->m_strMask, pItem->m_strLiteral, pItem->m_strValue);
        SetPromptChar(pItem->m_chPrompt, TRUE);
    }
    m_bCreated = TRUE;
}

// The window text must match a constraint, or FALSE is returned and the caller lets the key
// through. For example, with 3 constraints at index 2 and direction +1, n becomes 3, which wraps
// to 0 with bCircle and stays at 2 without it.
BOOL CQXPPropertyGridInplaceEdit::SelectConstraint(int nDirection, BOOL bCircle)
{
    if (!m_pItem)
        return FALSE;
    CQXPPropertyGridItemConstraints* pConstraints = m_pItem->GetConstraints();
    if (pConstraints->IsEmpty())
        return FALSE;
    CString str;
    GetWindowText(str);
    int n = pConstraints->FindConstraint(str);
    if (n < 0)
        return FALSE;
    const int nCount = pConstraints->GetCount();
    n += nDirection;
    if (n >= nCount)
        n = bCircle ? 0 : nCount - 1;
    if (n < 0)
        n = bCircle ? nCount - 1 : 0;
    SetWindowText(pConstraints->GetAt(n));
    pConstraints->SetCurrent(n);
    // m_bTyped is cleared so the EN_CHANGE from this SetWindowText does not autocomplete over the
    // chosen value.
    m_bTyped = FALSE;
    return TRUE;
}

// TRUE marks a notification as handled; codes not listed return FALSE.
BOOL CQXPPropertyGridInplaceEdit::OnParentCommand(UINT nCode)
{
    switch (nCode) {
    case EN_SETFOCUS:
        if (m_pView)
            m_pView->Invalidate(FALSE);
        // If the item refuses the edit, focus goes back to the view and m_bEditMode stays FALSE.
        if (m_pItem && !m_pItem->OnRequestEdit()) {
            if (m_pView)
                m_pView->SetFocus();
            return TRUE;
        }
        m_bEditMode = TRUE;
        return TRUE;
    case EN_KILLFOCUS:
        if (m_pItem)
            m_pItem->OnValidateEdit();
        if (m_pView && m_pView->m_hWnd)
            m_pView->Invalidate(FALSE);
        return TRUE;
    case EN_CHANGE: {
        // m_bSetText guards against the EN_CHANGE that this handler's own SetWindowText raises
        // again. Without it, the completion would recurse.
        if (!m_bCreated || m_bSetText || !m_pItem)
            return TRUE;
        CQXPPropertyGridItemConstraints* pConstraints = m_pItem->GetConstraints();
        if (!m_pItem->IsReadOnly() && m_pItem->m_bAutoComplete && !m_pItem->m_bConstraintEdit && m_bTyped &&
            !pConstraints->IsEmpty()) {
            CString str;
            GetWindowText(str);
            int nStart = 0, nEnd = 0;
            GetSel(nStart, nEnd);
            // Completion happens only with the caret at the end and no selection. Typing "re" with
            // "Red" in the list shows "Red", with "d" selected from 3 back to 2, so the next key
            // replaces it. Matching ignores case, the first longer match in array order wins, and
            // the text takes the constraint's case.
            if (!str.IsEmpty() && nStart == nEnd && nEnd == str.GetLength()) {
                for (CQXPPropertyGridItemConstraint* p : pConstraints->m_arr) {
                    const CString& c = p->m_strConstraint;
                    if (c.GetLength() > str.GetLength() && c.Left(str.GetLength()).CompareNoCase(str) == 0) {
                        m_bSetText = TRUE;
                        SetWindowText(c);
                        m_bSetText = FALSE;
                        SetSel(c.GetLength(), str.GetLength());
                        break;
                    }
                }
            }
        }
        // The grid is told of every change that gets this far, whether or not it was completed.
        if (m_pView && m_pView->GetPropertyGrid())
            m_pView->GetPropertyGrid()->SendNotifyMessage(GRIDN_EDIT_CHANGED, (LPARAM)this);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

HBRUSH CQXPPropertyGridInplaceEdit::OnCtlColor(HDC hdc)
{
    CQXPPropertyGridPainter* pPainter = m_pView ? m_pView->GetPaintManager() : NULL;
    if (!pPainter)
        return (HBRUSH)::GetStockObject(WHITE_BRUSH);
    const COLORREF clrText = pPainter->GetItemTextColor(m_pItem, TRUE);
    const COLORREF clrBack = pPainter->GetItemBackColor(m_pItem, TRUE);
    ::SetTextColor(hdc, clrText);
    ::SetBkColor(hdc, clrBack);
    // The brush is kept in m_brBack and made again only when the colour changes. The returned
    // handle stays owned by this object.
    if (clrBack != m_clrBack || !m_brBack.GetSafeHandle()) {
        m_brBack.DeleteObject();
        m_brBack.CreateSolidBrush(clrBack);
        m_clrBack = clrBack;
    }
    return (HBRUSH)m_brBack.GetSafeHandle();
}

LRESULT CQXPPropertyGridInplaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CQXPPropertyGrid* pGrid = m_pView ? m_pView->GetPropertyGrid() : NULL;
    switch (message) {
    case WM_GETDLGCODE:
        // All keys are wanted, so Tab, Enter and Escape reach the edit even inside a dialog.
        return DLGC_WANTALLKEYS;
    case WM_STYLECHANGED:
        if (wParam == (WPARAM)GWL_EXSTYLE) {
            const STYLESTRUCT* ps = (const STYLESTRUCT*)lParam;
            // A change of layout direction only hides the window and sets m_bRecreate. The next
            // Create destroys it and makes a new one.
            if ((ps->styleOld ^ ps->styleNew) & WS_EX_LAYOUTRTL) {
                HideWindow();
                m_bRecreate = TRUE;
            }
        }
        break;
    case WM_KEYDOWN: {
        const UINT nChar = (UINT)wParam;
        switch (nChar) {
        case VK_TAB:
            // Forward is passed as TRUE unless Shift is down. The WM_CHAR for Tab is swallowed
            // too.
            if (pGrid)
                pGrid->OnNavigate(1, ::GetKeyState(VK_SHIFT) >= 0, m_pItem);
            return 0;
        // Enter is swallowed at key-down. Its WM_CHAR then moves focus to the view unless the
        // style has ES_WANTRETURN.
        case VK_RETURN:
            return 0;
        case VK_ESCAPE:
            // The text goes back to m_strValue under m_bSetText, so the resulting EN_CHANGE
            // neither completes nor notifies the grid. The WM_CHAR for Escape that follows then
            // moves focus to the view.
            m_bCancel = TRUE;
            m_bTyped = FALSE;
            m_bSetText = TRUE;
            SetWindowText(m_strValue);
            m_bSetText = FALSE;
            return 0;
        case VK_UP:
        case VK_DOWN:
            // The step does not wrap. When the text matches no constraint, the key falls through,
            // and the caret moves as usual.
            if (m_pItem && !m_pItem->IsReadOnly() && SelectConstraint(nChar == VK_UP ? -1 : 1, FALSE)) {
                SetSel(0, -1);
                return 0;
            }
            break;
        case VK_F4:
            if (m_pItem)
                if (CQXPPropertyGridButton* p = m_pItem->GetInplaceButtons()->Find(QXP_GRID_BUTTON_COMBO))
                    m_pItem->OnInplaceButtonDown(p);
            return 0;
        case VK_INSERT:
            // Shift+Insert pastes as Ctrl+V does: through WM_PASTE.
            if (::GetKeyState(VK_SHIFT) < 0 && ::GetKeyState(VK_CONTROL) >= 0 && !IsMaskActive()) {
                SendMessage(WM_PASTE);
                return 0;
            }
            break;
        default:
            break;
        }
        // Delete and Backspace clear m_bTyped. If they set it, completion would put the removed
        // text back at once.
        m_bTyped = nChar != VK_DELETE && nChar != VK_BACK;
        break;
    }
    case WM_SYSKEYDOWN:
        // Alt+Down or Alt+Up presses the item's combo button if it has one; otherwise the key goes
        // on as usual.
        if ((wParam == VK_DOWN || wParam == VK_UP) && m_pItem)
            if (CQXPPropertyGridButton* p = m_pItem->GetInplaceButtons()->Find(QXP_GRID_BUTTON_COMBO)) {
                m_pItem->OnInplaceButtonDown(p);
                return 0;
            }
        break;
    case WM_CHAR: {
        const UINT nChar = (UINT)wParam;
        if (nChar == VK_TAB)
            return 0;
        if (nChar == VK_RETURN && !(GetStyle() & ES_WANTRETURN)) {
            if (m_pView)
                m_pView->SetFocus();
            return 0;
        }
        if (nChar == VK_ESCAPE) {
            if (m_pView)
                m_pView->SetFocus();
            return 0;
        }
        // Each character picks the next constraint whose first letter matches, ignoring case. The
        // search starts after the current one and wraps. With "Red", "Rose" and "Blue" and the
        // text "Red", 'r' gives "Rose" and a second 'r' gives "Red". The character is never
        // inserted, even when nothing matches.
        if (m_pItem && !m_pItem->IsReadOnly() && m_pItem->m_bConstraintEdit && !m_pItem->GetConstraints()->IsEmpty()) {
            CQXPPropertyGridItemConstraints* pConstraints = m_pItem->GetConstraints();
            CString str;
            GetWindowText(str);
            const int nCount = pConstraints->GetCount();
            int nStart = 0;
            for (int i = 0; i < nCount; i++)
                if (pConstraints->GetAt(i) == str) {
                    nStart = i + 1;
                    break;
                }
            for (int k = 0; k < nCount; k++) {
                int i = (nStart + k) % nCount;
                CString c = pConstraints->GetAt(i);
                if (!c.IsEmpty() && CString(c[0]).CompareNoCase(CString((char)nChar)) == 0) {
                    SetWindowText(c);
                    SetSel(0, -1);
                    pConstraints->SetCurrent(i);
                    break;
                }
            }
            return 0;
        }
        // Backspace and DEL (127) clear m_bTyped for the same reason as at key-down.
        m_bTyped = nChar != VK_BACK && nChar != 127;
        break;
    }
    case WM_MOUSEWHEEL:
        // A one-line edit has nothing to scroll: the wheel turned over it
        // scrolls the rows, as it does over the rest of the grid (the edit
        // moves with its row).
        if (!(GetStyle() & ES_MULTILINE) && m_pView && m_pView->m_hWnd)
            return m_pView->SendMessage(WM_MOUSEWHEEL, wParam, lParam);
        break;
    case WM_PASTE:
        // Lines are joined only in a writable one-line edit without an active mask. A masked edit
        // gets WM_PASTE in CMaskedEdit::WindowProc, which calls MaskPaste.
        if (!IsMaskActive() && !(GetStyle() & (ES_MULTILINE | ES_READONLY)) && PasteLinesAsOne(m_hWnd))
            return 0;
        break;
    case WM_LBUTTONDBLCLK:
        // A double-click steps to the next constraint, wrapping at the end. Focus then returns to
        // the view, which ends the edit.
        if (m_pItem && !m_pItem->IsReadOnly() && SelectConstraint(1, TRUE)) {
            if (m_pView)
                m_pView->SetFocus();
            return 0;
        }
        break;
    default:
        break;
    }
    return CMaskedEdit::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Drop-down list

IMPLEMENT_DYNAMIC(CQXPPropertyGridInplaceList, CListBox)

CQXPPropertyGridInplaceList::~CQXPPropertyGridInplaceList()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        Close();
}

void CQXPPropertyGridInplaceList::Create(CQXPPropertyGridItem* pItem, CRect rect)
{
    CQXPPropertyGridView* pView = pItem ? pItem->GetView() : NULL;
    // Without a view window, nothing is shown and m_pItem keeps its old value.
    if (!pView || !pView->m_hWnd)
        return;
    CRect rcValue(rect);
    rcValue.left = rect.left + pView->GetDividerPos() + 1;
    m_pItem = pItem;
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    // The list box is made once and then reused. Later calls only hide it and refill it.
    if (!m_hWnd && !CreateEx(WS_EX_TOOLWINDOW | (pView->GetExStyle() & WS_EX_LAYOUTRTL), "LISTBOX", "", 0x40A00051,
                             CRect(0, 0, 0, 0), pView, 0))
        return;
    SetFont(pView->GetFont(), FALSE);
    ResetContent();
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(pView->GetFont());
    // The width starts at the value column's width and grows to the widest measured constraint.
    int cx = rcValue.Width();
    // Each row is at least the font's height plus 3, or the tallest measured constraint if that is
    // larger.
    int cyRow = dc.GetTextExtent(" ").cy + 3;
    CQXPPropertyGridItemConstraints* pConstraints = pItem->GetConstraints();
    for (CQXPPropertyGridItemConstraint* p : pConstraints->m_arr) {
        int n = AddString(p->m_strConstraint);
        // The item data holds the constraint pointer that DrawItem reads, so each constraint must
        // outlive the list's contents.
        SetItemData(n, (DWORD_PTR)p);
        CSize sz = pItem->OnMeasureConstraint(&dc, p);
        cx = std::max(cx, (int)sz.cx);
        cyRow = std::max(cyRow, (int)sz.cy);
        // The current value is selected only by an exact, case-sensitive match; with no match, no
        // row is selected.
        if (p->m_strConstraint.Compare(pItem->GetValue()) == 0)
            SetCurSel(n);
    }
    dc.SelectObject(pOld);
    SetItemHeight(0, (UINT)cyRow);
    const int nRows = std::min(pItem->GetDropDownItemCount(), pConstraints->GetCount());
    CRect rc;
    rc.right = rect.right;
    // The width is capped at the row's width less 14 and aligned to the row's right edge. For a
    // 300-pixel row and a 400-pixel cx, the list is 286 pixels wide.
    rc.left = rc.right - std::min(cx, rect.Width() - 14);
    rc.top = rect.bottom;
    // The extra 2 pixels on top of the rows give room for the border.
    rc.bottom = rc.top + nRows * cyRow + 2;
    pView->ClientToScreen(&rc);
    CRect rcRow(rect);
    pView->ClientToScreen(&rcRow);
    CRect rcWork = CQXPMultiMonitor().GetWorkAreaFromRect(&rc);
    // The list flips above the row only when it runs past the work area's bottom and the row sits
    // in the lower half. Its bottom then meets the row's top.
    if (rc.bottom > rcWork.bottom && rcRow.top > rcWork.CenterPoint().y)
        rc.OffsetRect(0, rcRow.top - rc.bottom);
    // Left is corrected before right. A list wider than the work area ends up aligned to the right
    // edge.
    if (rc.left < rcWork.left)
        rc.OffsetRect(rcWork.left - rc.left, 0);
    if (rc.right > rcWork.right)
        rc.OffsetRect(rcWork.right - rc.right, 0);
    // A child window is turned into a popup owned by the view, so ReturnFocus finds the view
    // through GW_OWNER.
    if (GetStyle() & WS_CHILD) {
        ModifyStyle(WS_CHILD, WS_POPUP);
        ::SetParent(m_hWnd, NULL);
        ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)pView->m_hWnd);
    }
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // Taking focus here means any later loss of focus reaches WM_KILLFOCUS, which cancels.
    SetFocus();
    SetMouseHookTarget(m_hWnd);
}

void CQXPPropertyGridInplaceList::ReturnFocus()
{
    // Focus moves only when the list holds it; otherwise it stays where the user put it.
    if (!m_hWnd || ::GetFocus() != m_hWnd)
        return;
    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    ::SetFocus(hOwner ? hOwner : ::GetParent(m_hWnd));
}

void CQXPPropertyGridInplaceList::Apply()
{
    const int n = m_hWnd ? GetCurSel() : LB_ERR;
    CQXPPropertyGridItem* pItem = m_pItem;
    if (n >= 0 && pItem) {
        // m_pItem is cleared before the item is called. The focus loss that ReturnFocus causes
        // then finds no item, and Cancel does nothing.
        m_pItem = NULL;
        pItem->GetConstraints()->SetCurrent(n);
        CString str;
        GetText(n, str);
        // The value changes only when OnAfterEdit accepts the text and the text differs,
        // case-sensitively, from the current value.
        if (pItem->OnAfterEdit(str) && str.Compare(pItem->GetValue()) != 0)
            pItem->OnValueChanged(str);
    }
    ReturnFocus();
}

void CQXPPropertyGridInplaceList::Cancel()
{
    // A second focus loss after Apply or Cancel finds no item: nothing is sent.
    CQXPPropertyGridItem* pItem = m_pItem;
    if (!pItem)
        return;
    m_pItem = NULL;
    pItem->OnCancelEdit();
    ReturnFocus();
}

void CQXPPropertyGridInplaceList::Close()
{
    // m_pItem is cleared first, so no Apply or Cancel reaches the item during destruction.
    m_pItem = NULL;
    if (IsMouseHookActive())
        SetMouseHookTarget(NULL);
    if (m_hWnd)
        DestroyWindow();
}

void CQXPPropertyGridInplaceList::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CQXPPropertyGridItemConstraint* p = (CQXPPropertyGridItemConstraint*)lpDIS->itemData;
    // An empty list draws its focus row with itemID -1. That row, and any row drawn after the item
    // is cleared, draws nothing.
    if ((int)lpDIS->itemID < 0 || !p || !m_pItem)
        return;
    m_pItem->OnDrawConstraint(CDC::FromHandle(lpDIS->hDC), p, CRect(lpDIS->rcItem),
                              (lpDIS->itemState & ODS_SELECTED) != 0);
}

LRESULT CQXPPropertyGridInplaceList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        // A click does not activate the popup, so the window holding the grid keeps activation.
        return MA_NOACTIVATE;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KILLFOCUS: {
        // The default handling runs first. Cancel then ends the edit, unless Apply already cleared
        // the item.
        LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        SetMouseHookTarget(NULL);
        Cancel();
        ShowWindow(SW_HIDE);
        return lResult;
    }
    case WM_LBUTTONUP: {
        LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        CRect rc;
        GetClientRect(&rc);
        // The coordinates are cast to short so that positions left of or above the list stay
        // negative and count as outside.
        if (rc.PtInRect(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))))
            Apply();
        else
            Cancel();
        return lResult;
    }
    case WM_KEYDOWN:
        // Enter and F4 apply the selection and Escape cancels; other keys go to the list box.
        if (wParam == VK_RETURN || wParam == VK_F4) {
            Apply();
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            Cancel();
            return 0;
        }
        break;
    case WM_SYSKEYDOWN:
        // Alt+Up or Alt+Down applies the selection, the same keys that open the list from the
        // edit.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            Apply();
            return 0;
        }
        break;
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}
