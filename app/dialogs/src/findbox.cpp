// findbox.cpp - the find box, the smart combo box and the edit inside them.
#include "findbox.h"

#include "apphelpers.h"
#include "editorframe.h"

#include <qx/fonts.h>

#include <vector>

#include "resource.h"

namespace {
const char kSearchHistory[] = "SearchHistory";
} // namespace

// ---------------------------------------------------------------------------
// CFindEditCtrl

BEGIN_MESSAGE_MAP(CFindEditCtrl, CEdit)
    ON_WM_KEYUP()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

void CFindEditCtrl::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN) {
        HWND hBox = ::GetParent(m_hWnd);
        if (hBox != NULL)
            ::SendMessageA(hBox, WM_FINDEDIT_ENTER, 0, 0);
    }
    CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
}

// Setting an edit control's text empties its undo: Ctrl+Z after a pick from
// the list or after the box took the document's selection would give
// nothing back, and a search (which sets the text it searched for) would
// lose the undo of what was typed. The text is set as the control sets it;
// then the change is made again as an undoable replacement of the text
// Undo is to give back: the old text when the text changes, what Undo gave
// before when it stays.
LRESULT CFindEditCtrl::OnSetText(WPARAM, LPARAM lParam)
{
    if (m_bRebuilding)
        return Default();
    CString before;
    GetWindowText(before);
    const CString text = lParam != 0 ? CString((LPCSTR)lParam) : CString();
    CString undo = before;
    BOOL bUndo = text != before;
    if (!bUndo && CanUndo()) {
        // Undo twice gives the text back with the undo as it was.
        m_bRebuilding = TRUE;
        Undo();
        GetWindowText(undo);
        Undo();
        m_bRebuilding = FALSE;
        bUndo = undo != text;
    }
    const LRESULT lResult = Default();
    if (!lResult || !bUndo)
        return lResult;
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    const BOOL bModified = GetModify();
    m_bRebuilding = TRUE;
    DefWindowProc(WM_SETTEXT, 0, (LPARAM)undo.GetString());
    DefWindowProc(EM_SETSEL, 0, -1);
    DefWindowProc(EM_REPLACESEL, TRUE, (LPARAM)text.GetString());
    DefWindowProc(EM_SETSEL, (WPARAM)nStart, (LPARAM)nEnd);
    SetModify(bModified);
    m_bRebuilding = FALSE;
    m_bSealed = TRUE;
    return lResult;
}

// Whether a message edits the text as the user does (typing, Backspace,
// Delete, cutting, pasting).
static BOOL IsUserEdit(UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_CHAR:
        // Printable characters, Backspace, Ctrl+V and Ctrl+X; not Ctrl+Z.
        return wParam >= 0x20 || wParam == 0x08 || wParam == 0x16 || wParam == 0x18;
    case WM_UNICHAR:
    case WM_IME_CHAR:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
        return TRUE;
    case WM_KEYDOWN:
        // Delete, and Shift+Insert (paste); Ctrl+Insert only copies.
        return wParam == VK_DELETE || (wParam == VK_INSERT && ::GetKeyState(VK_SHIFT) < 0);
    default:
        return FALSE;
    }
}

// The edit control takes an edit next to the text its last undo or redo
// put back (or next to a text set, see OnSetText) as more of that change:
// typing on after Ctrl+Z twice, Ctrl+Z gave back a text from before both.
// The next edit after such a change starts an undo of its own.
LRESULT CFindEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bRebuilding)
        return CEdit::WindowProc(message, wParam, lParam);
    if (m_bSealed && IsUserEdit(message, wParam)) {
        m_bSealed = FALSE;
        DefWindowProc(EM_EMPTYUNDOBUFFER, 0, 0);
    }
    const LRESULT lResult = CEdit::WindowProc(message, wParam, lParam);
    if (message == WM_UNDO || message == EM_UNDO)
        m_bSealed = TRUE;
    return lResult;
}

// ---------------------------------------------------------------------------
// Keys

BOOL AppendAccelerator(HACCEL& hOwn, HACCEL hFrom, UINT nCmd)
{
    if (hFrom == NULL)
        return FALSE;
    int nCount = ::CopyAcceleratorTableA(hFrom, NULL, 0);
    if (nCount <= 0)
        return FALSE;
    std::vector<ACCEL> source((size_t)nCount);
    ::CopyAcceleratorTableA(hFrom, source.data(), nCount);
    for (const ACCEL& entry : source) {
        if (entry.cmd != nCmd)
            continue;
        std::vector<ACCEL> own;
        if (hOwn != NULL) {
            int nOwn = ::CopyAcceleratorTableA(hOwn, NULL, 0);
            own.resize((size_t)(nOwn > 0 ? nOwn : 0));
            if (nOwn > 0)
                ::CopyAcceleratorTableA(hOwn, own.data(), nOwn);
        }
        own.push_back(entry);
        HACCEL hNew = ::CreateAcceleratorTableA(own.data(), (int)own.size());
        if (hNew == NULL)
            return FALSE;
        if (hOwn != NULL)
            ::DestroyAcceleratorTable(hOwn);
        hOwn = hNew;
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Completion

BOOL CompleteComboText(CComboBox& box)
{
    CString typed;
    box.GetWindowText(typed);
    if (typed.IsEmpty())
        return FALSE;
    // -1: from the top, so the newest matching entry wins.
    int nFound = box.FindString(-1, typed);
    if (nFound < 0)
        return FALSE;
    CString entry;
    box.GetLBText(nFound, entry);
    const int nTyped = typed.GetLength();
    // The entry's head must be the typed text but for case, byte for byte,
    // or the rest would start inside a character.
    if (entry.GetLength() <= nTyped || ::lstrcmpiA(entry.Left(nTyped).GetString(), typed.GetString()) != 0)
        return FALSE;
    // Edit positions count characters (UTF-16 units), not the bytes of the
    // UTF-8 text.
    const int nTypedChars = fx::ToWide(typed).GetLength();
    HWND hEdit = ::GetWindow(box.GetSafeHwnd(), GW_CHILD);
    if (hEdit == NULL)
        return FALSE;
    // The rest goes in after the typed text as typing does, so Undo takes
    // the completion away with the key that brought it.
    ::SendMessageA(hEdit, EM_SETSEL, (WPARAM)nTypedChars, (LPARAM)nTypedChars);
    ::SendMessageA(hEdit, EM_REPLACESEL, TRUE, (LPARAM)entry.Mid(nTyped).GetString());
    box.SetEditSel(nTypedChars, -1);
    return TRUE;
}

// Arms completion on a key going down, except Delete and Backspace, which
// disarm it (removing text must not bring it back).
static void ArmCompletion(const MSG* pMsg, BOOL& bArmed)
{
    if (pMsg->message == WM_KEYDOWN)
        bArmed = pMsg->wParam != VK_DELETE && pMsg->wParam != VK_BACK;
}

// ---------------------------------------------------------------------------
// CToolbarFindComboBox

IMPLEMENT_DYNAMIC(CToolbarFindComboBox, CQXFlatComboBox)

BEGIN_MESSAGE_MAP(CToolbarFindComboBox, CQXFlatComboBox)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, OnEditChange)
    ON_CONTROL_REFLECT_EX(CBN_EDITUPDATE, OnEditUpdate)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChange)
    ON_MESSAGE(WM_FINDEDIT_ENTER, OnEditEnter)
    ON_COMMAND(IDC_FIND_NEXT, OnFindNext)
    ON_COMMAND(ID_SEARCH_FIND_NEXT, OnFindNext)
    ON_COMMAND(ID_EDIT_FIND, OnFindDialog)
    ON_COMMAND(ID_EDIT_REPLACE, OnReplaceDialog)
END_MESSAGE_MAP()

CToolbarFindComboBox::CToolbarFindComboBox(int nDialogMode)
    : m_strSection(kSearchHistory), m_bTextChanged(FALSE), m_bArmed(FALSE), m_nDialogMode(nDialogMode),
      m_hAccel(NULL), m_pTarget(NULL)
{
}

CToolbarFindComboBox::~CToolbarFindComboBox()
{
    if (m_hAccel != NULL)
        ::DestroyAcceleratorTable(m_hAccel);
}

BOOL CToolbarFindComboBox::AttachDlgItem(UINT nID, CWnd* pDialog)
{
    if (!SubclassDlgItem(nID, pDialog))
        return FALSE;
    SetUpBox();
    return TRUE;
}

int CToolbarFindComboBox::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CQXFlatComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetUpBox();
    return 0;
}

void CToolbarFindComboBox::SetUpBox()
{
    // The box completes typed text itself (OnEditChange); the base's flag
    // set here only keeps its key handling in step with that.
    SetAutoComplete(TRUE);
    LoadHistory();
    HFONT hFont = GetGlobalUIFonts()->GetNormalFont();
    if (hFont != NULL)
        SendMessage(WM_SETFONT, (WPARAM)hFont, FALSE);
    LimitText(0);
    HWND hEdit = ::GetWindow(m_hWnd, GW_CHILD);
    if (hEdit != NULL && m_edit.GetSafeHwnd() == NULL)
        m_edit.SubclassWindow(hEdit);
}

void CToolbarFindComboBox::OnDestroy()
{
    SaveHistory();
    if (m_edit.GetSafeHwnd() != NULL)
        m_edit.UnsubclassWindow();
    CQXFlatComboBox::OnDestroy();
}

CString CToolbarFindComboBox::GetText() const
{
    CString text;
    if (m_hWnd != NULL)
        GetWindowText(text);
    return text;
}

BOOL CToolbarFindComboBox::AddToHistory(LPCSTR lpszText)
{
    return AddToComboHistory(m_hWnd, lpszText, m_strSection);
}

void CToolbarFindComboBox::LoadHistory()
{
    LoadSearchHistory(m_hWnd, m_strSection);
}

void CToolbarFindComboBox::SaveHistory()
{
    SaveSearchHistory(m_hWnd, m_strSection);
}

BOOL CToolbarFindComboBox::CopyAccelerator(HACCEL hAccel, UINT nCmd)
{
    return AppendAccelerator(m_hAccel, hAccel, nCmd);
}

// Whether a window lies in a dialog box (whose Escape is the dialog's own).
static BOOL IsInDialog(HWND hWnd)
{
    char szClass[16] = {0};
    HWND hRoot = ::GetAncestor(hWnd, GA_ROOT);
    return hRoot != NULL && ::GetClassNameA(hRoot, szClass, sizeof(szClass)) > 0 && lstrcmpA(szClass, "#32770") == 0;
}

// Gives the keyboard to the active document's view (the child frame when it
// has none); false when no document is open.
static BOOL FocusActiveDocument()
{
    CFrameWnd* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* pChild = pMain != NULL ? pMain->GetActiveFrame() : NULL;
    if (pChild == NULL || pChild == pMain || !::IsWindow(pChild->GetSafeHwnd()))
        return FALSE;
    CView* pView = pChild->GetActiveView();
    if (pView != NULL && ::IsWindow(pView->GetSafeHwnd()))
        pView->SetFocus();
    else
        pChild->SetFocus();
    return TRUE;
}

void CToolbarFindComboBox::ClearAccelerators()
{
    if (m_hAccel != NULL)
        ::DestroyAcceleratorTable(m_hAccel);
    m_hAccel = NULL;
}

BOOL CToolbarFindComboBox::PreTranslateMessage(MSG* pMsg)
{
    ArmCompletion(pMsg, m_bArmed);
    // Escape on the toolbar leaves the box for the document, keeping the
    // text (in a dialog it is the dialog's; with the list open it closes
    // the list first).
    if (m_nDialogMode == kSearchBox && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE &&
        !GetDroppedState() && !IsInDialog(m_hWnd) && FocusActiveDocument())
        return TRUE;
    if (m_hAccel != NULL && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // In a dialog the keys run the dialog's commands (its Find Next
        // searches with the dialog's options); on a toolbar the box's own.
        HWND hTarget = m_hWnd;
        if (m_nDialogMode != kSearchBox && ::GetParent(m_hWnd) != NULL)
            hTarget = ::GetParent(m_hWnd);
        if (::TranslateAcceleratorA(hTarget, m_hAccel, pMsg))
            return TRUE;
    }
    return CQXFlatComboBox::PreTranslateMessage(pMsg);
}

LRESULT CToolbarFindComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The edit's notices while it rebuilds its undo: the text the box shows
    // does not change.
    if (message == WM_COMMAND && m_edit.GetSafeHwnd() != NULL && (HWND)lParam == m_edit.GetSafeHwnd() &&
        m_edit.IsRebuildingUndo())
        return 0;
    return CQXFlatComboBox::WindowProc(message, wParam, lParam);
}

BOOL CToolbarFindComboBox::OnEditChange()
{
    if (m_bArmed) {
        // Setting the text is no typing: it must not complete again.
        m_bArmed = FALSE;
        CompleteComboText(*this);
        m_bArmed = TRUE;
    }
    return FALSE;
}

BOOL CToolbarFindComboBox::OnEditUpdate()
{
    m_bTextChanged = TRUE;
    // Handled: the base's own completion would run next and write the
    // entry's case over what was typed.
    return TRUE;
}

BOOL CToolbarFindComboBox::OnSelChange()
{
    SaveHistory();
    return FALSE;
}

LRESULT CToolbarFindComboBox::OnEditEnter(WPARAM, LPARAM)
{
    // In a dialog, Enter presses the dialog's default button, which searches
    // with the dialog's options: the box must not search a second time.
    if (m_nDialogMode != kSearchBox)
        return 0;
    QuickFind();
    return 0;
}

void CToolbarFindComboBox::QuickFind()
{
    CString text = GetText();
    if (text.IsEmpty())
        return;
    IEditorFrame* pFrame = GetEditorFrame();
    if (pFrame != NULL)
        pFrame->QuickFindInActiveDocument(text);
}

void CToolbarFindComboBox::OnFindNext()
{
    QuickFind();
}

void CToolbarFindComboBox::OnFindDialog()
{
    IEditorFrame* pFrame = GetEditorFrame();
    if (pFrame != NULL)
        pFrame->ShowFindDialog(m_pTarget, GetText());
}

void CToolbarFindComboBox::OnReplaceDialog()
{
    IEditorFrame* pFrame = GetEditorFrame();
    if (pFrame != NULL)
        pFrame->ShowReplaceDialog(m_pTarget, GetText());
}

// ---------------------------------------------------------------------------
// CSmartComboBox

IMPLEMENT_DYNAMIC(CSmartComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CSmartComboBox, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, OnEditChange)
END_MESSAGE_MAP()

CSmartComboBox::CSmartComboBox() : m_bArmed(FALSE) {}

BOOL CSmartComboBox::PreTranslateMessage(MSG* pMsg)
{
    ArmCompletion(pMsg, m_bArmed);
    return CComboBox::PreTranslateMessage(pMsg);
}

BOOL CSmartComboBox::OnEditChange()
{
    if (m_bArmed) {
        m_bArmed = FALSE;
        CompleteComboText(*this);
        m_bArmed = TRUE;
    }
    return FALSE;
}
