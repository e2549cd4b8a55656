// finddlg.cpp - the Find, Replace and Go To Line dialogs.
#include "finddlg.h"

#include "editorframe.h"

#include <stdlib.h>

#include <vector>

#include "resource.h"

// Profile section for the dialogs' option flags; Find and Replace both read and write MatchCase,
// MatchWord and RegExp here, so a change made in one dialog is what the other starts with next
// time.
const char kFindReplaceSection[] = "FindReplace";

// Loads the icon resource at the size the system uses for big or small icons, picked by bBig; if
// loading fails nothing is sent and the dialog keeps the icon it had.
void SetIconFrom(CWnd* pDialog, UINT nIcon, BOOL bBig)
{
    int cx = ::GetSystemMetrics(bBig ? SM_CXICON : SM_CXSMICON);
    int cy = ::GetSystemMetrics(bBig ? SM_CYICON : SM_CYSMICON);
    HICON hIcon = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIcon), IMAGE_ICON, cx, cy, 0);
    if (hIcon != NULL)
        pDialog->SendMessage(WM_SETICON, bBig ? ICON_BIG : ICON_SMALL, (LPARAM)hIcon);
}

namespace {

// Placement keys given to AutoLoadPlacement, one per dialog, so Find and Replace each keep their
// own size and position.
const char kFindPlacement[] = "FindDialog";
const char kReplacePlacement[] = "ReplaceDialog";
// History section for the Replace-with box, kept apart from the find box's SearchHistory so
// replacement texts never show up among search texts.
const char kReplaceHistory[] = "ReplaceHistory";

// The frame's keys for these commands, into the dialog's table and the box's.
void CopyFrameKeys(HACCEL& hDialog, std::initializer_list<UINT> dialogCmds, CToolbarFindComboBox& box,
                   std::initializer_list<UINT> boxCmds)
{
    // With no editor frame hFrame is NULL, and AppendAccelerator then returns FALSE at once for
    // every command, so both tables stay as they are.
    IEditorFrame* pFrame = GetEditorFrame();
    HACCEL hFrame = pFrame != NULL ? pFrame->GetFrameAccelerators() : NULL;
    // AppendAccelerator stops at the first entry bound to a command, so only one key per command
    // is copied; a command the frame does not bind adds nothing.
    for (UINT nCmd : dialogCmds)
        AppendAccelerator(hDialog, hFrame, nCmd);
    // The box needs its own copy because its PreTranslateMessage runs first while it has the
    // focus; in dialog mode it translates the keys to its parent, so they still reach this dialog.
    for (UINT nCmd : boxCmds)
        box.CopyAccelerator(hFrame, nCmd);
}

// Any nonzero stored value reads as 1: a stored 5 gives 1 and a stored 0 gives 0, so the flags are
// always 0 or 1.
int ReadOption(LPCSTR lpszName, int nDefault)
{
    return AfxGetApp()->GetProfileInt(kFindReplaceSection, lpszName, nDefault) != 0;
}

void WriteOption(LPCSTR lpszName, int nValue)
{
    // Only 0 or 1 is ever written, whatever nonzero value the flag held.
    AfxGetApp()->WriteProfileInt(kFindReplaceSection, lpszName, nValue ? 1 : 0);
}

} // namespace

// ===========================================================================
// CSearchDialog

IMPLEMENT_DYNAMIC(CSearchDialog, CQXResizeDialog)

CSearchDialog::CSearchDialog(UINT nIDTemplate, CWnd* pTarget, LPCSTR lpszInitialText)
    : CQXResizeDialog(nIDTemplate, NULL, 0), m_nTemplate(nIDTemplate), m_pTarget(pTarget), m_hAccel(NULL),
      m_strInitial(lpszInitialText != NULL ? lpszInitialText : "")
{
}

CSearchDialog::~CSearchDialog()
{
    // Only the dialog's own table is freed here; each box frees its table in its own destructor.
    if (m_hAccel != NULL)
        ::DestroyAcceleratorTable(m_hAccel);
}

// Frees the dialog's table and every listed box's table. AppendAccelerator adds to whatever a
// table already holds, so without this a second TakeFrameKeys would bind each key twice.
void CSearchDialog::ClearKeys(std::initializer_list<CToolbarFindComboBox*> boxes)
{
    if (m_hAccel != NULL)
        ::DestroyAcceleratorTable(m_hAccel);
    m_hAccel = NULL;
    for (CToolbarFindComboBox* pBox : boxes)
        pBox->ClearAccelerators();
}

BOOL CSearchDialog::CreateModeless(CWnd* pParent)
{
    // Create uses the template given to the constructor; on failure nothing is shown and FALSE is
    // returned.
    if (!Create(m_nTemplate, pParent))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CSearchDialog::PreTranslateMessage(MSG* pMsg)
{
    // The dialog's keys are tried before the base class sees the message, so a frame key copied
    // here runs this dialog's command.
    if (m_hAccel != NULL && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        ::TranslateAcceleratorA(m_hWnd, m_hAccel, pMsg))
        return TRUE;
    return CQXResizeDialog::PreTranslateMessage(pMsg);
}

// ===========================================================================
// CFindDialog

IMPLEMENT_DYNAMIC(CFindDialog, CSearchDialog)

BEGIN_MESSAGE_MAP(CFindDialog, CSearchDialog)
    ON_COMMAND(IDC_FIND_NEXT, OnFindNext)
    ON_COMMAND(ID_SEARCH_FIND_NEXT, OnFindNext)
    ON_COMMAND(IDC_FIND_MARK_ALL, OnMarkAll)
    ON_COMMAND(ID_EDIT_REPLACE, OnReplace)
    ON_COMMAND_RANGE(IDC_FIND_MATCH_CASE, IDC_FIND_REGEX, OnOption)
    ON_COMMAND_RANGE(IDC_FIND_UP, IDC_FIND_WRAP, OnOption)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFindDialog::CFindDialog(CWnd* pTarget, LPCSTR lpszInitialText)
    : CSearchDialog(IDD_FIND, pTarget, lpszInitialText), m_bMatchCase(1), m_bWholeWord(0), m_bRegex(0),
      m_bSearchUp(0), m_bWrap(0), m_wndFind(CToolbarFindComboBox::kDialogBox)
{
}

BOOL CFindDialog::OnInitDialog()
{
    CQXResizeDialog::OnInitDialog();
    // The box first: the layout below keeps the window objects it finds.
    m_wndFind.SetTargetWindow(m_pTarget);
    // AttachDlgItem subclasses the control and loads its history, so GetCount below already counts
    // the saved entries.
    m_wndFind.AttachDlgItem(IDC_FIND_TEXT, this);
    SetResize(IDC_FIND_NEXT, CQXResizeRect(1, 0, 1, 0));
    SetResize(IDCANCEL, CQXResizeRect(1, 1, 1, 1));
    SetResize(IDC_FIND_MARK_ALL, CQXResizeRect(1, 1, 1, 1));
    SetResize(IDC_FIND_TEXT, CQXResizeRect(0, 0, 1, 0));
    SetFlag(qxResizeNoVertical);
    AutoLoadPlacement(kFindPlacement);

    // The constructor's values are replaced here. Wrap around defaults to on and every other
    // option to off.
    m_bMatchCase = ReadOption("MatchCase", 0);
    m_bWholeWord = ReadOption("MatchWord", 0);
    m_bRegex = ReadOption("RegExp", 0);
    m_bSearchUp = ReadOption("SearchUp", 0);
    m_bWrap = ReadOption("WrapAround", 1);
    CheckDlgButton(IDC_FIND_MATCH_CASE, m_bMatchCase ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FIND_WHOLE_WORD, m_bWholeWord ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FIND_REGEX, m_bRegex ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FIND_WRAP, m_bWrap ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FIND_UP, m_bSearchUp ? BST_CHECKED : BST_UNCHECKED);
    // The Up and Down radio pair both come from the one flag, so exactly one of them is checked.
    CheckDlgButton(IDC_FIND_DOWN, m_bSearchUp ? BST_UNCHECKED : BST_CHECKED);

    // Text handed in by the caller wins; with none, the box shows entry 0 of its history, the
    // newest.
    if (!m_strInitial.IsEmpty())
        m_wndFind.SetWindowText(m_strInitial);
    else if (m_wndFind.GetCount() > 0)
        m_wndFind.SetCurSel(0);
    SetIconFrom(this, IDI_FIND, FALSE);

    // Done after AttachDlgItem, since CopyAccelerator adds to the box's table and the box must
    // already be set up.
    TakeFrameKeys();
    GotoDlgCtrl(&m_wndFind);
    // FALSE because GotoDlgCtrl has already put the focus in the find box; TRUE would let the
    // dialog manager move it to its first control.
    return FALSE;
}

void CFindDialog::TakeFrameKeys()
{
    // The Find dialog takes the frame's Replace and Find Next keys, so pressing the Replace key
    // switches to the Replace dialog and the Find Next key searches with this dialog's options.
    ClearKeys({&m_wndFind});
    CopyFrameKeys(m_hAccel, {ID_EDIT_REPLACE, ID_SEARCH_FIND_NEXT}, m_wndFind,
                  {ID_EDIT_REPLACE, ID_SEARCH_FIND_NEXT});
}

void CFindDialog::ReadOptions()
{
    // The controls tell the state: a click on the radio button that is
    // already checked changes nothing.
    m_bMatchCase = IsDlgButtonChecked(IDC_FIND_MATCH_CASE) == BST_CHECKED;
    m_bWholeWord = IsDlgButtonChecked(IDC_FIND_WHOLE_WORD) == BST_CHECKED;
    m_bRegex = IsDlgButtonChecked(IDC_FIND_REGEX) == BST_CHECKED;
    m_bWrap = IsDlgButtonChecked(IDC_FIND_WRAP) == BST_CHECKED;
    m_bSearchUp = IsDlgButtonChecked(IDC_FIND_UP) == BST_CHECKED;
}

// Every click on an option rereads all the controls, so OnDestroy saves what the user last chose
// even if no search was run.
void CFindDialog::OnOption(UINT)
{
    ReadOptions();
}

void CFindDialog::OnFindNext()
{
    CString text = m_wndFind.GetText();
    // Empty text does nothing: it adds no history entry and runs no search.
    if (text.IsEmpty())
        return;
    ReadOptions();
    // The text goes into the history before the search, so it is kept even when nothing matches.
    m_wndFind.AddToHistory(text);
    IEditorFrame* pFrame = GetEditorFrame();
    if (pFrame != NULL)
        pFrame->FindInActiveDocument(text, m_bMatchCase, m_bWholeWord, m_bRegex, m_bSearchUp, m_bWrap);
}

void CFindDialog::OnMarkAll()
{
    // Mark All takes neither direction nor wrap, and it adds nothing to the history.
    CString text = m_wndFind.GetText();
    if (text.IsEmpty())
        return;
    ReadOptions();
    IEditorFrame* pFrame = GetEditorFrame();
    if (pFrame != NULL)
        pFrame->MarkAllInActiveDocument(text, m_bMatchCase, m_bWholeWord, m_bRegex);
}

void CFindDialog::OnReplace()
{
    IEditorFrame* pFrame = GetEditorFrame();
    if (pFrame != NULL)
        pFrame->ShowReplaceDialog(m_pTarget, m_wndFind.GetText()); // closes this dialog
}

void CFindDialog::OnOK()
{
    // Enter presses the default button, which runs Find Next and leaves the modeless dialog open
    // rather than ending it.
    OnFindNext();
}

void CFindDialog::OnCancel()
{
    // A modeless dialog is ended by destroying its window; PostNcDestroy then frees the object.
    DestroyWindow();
}

void CFindDialog::OnDestroy()
{
    // The options are saved on destroy, so they are stored however the window closes.
    WriteOption("MatchCase", m_bMatchCase);
    WriteOption("MatchWord", m_bWholeWord);
    WriteOption("RegExp", m_bRegex);
    WriteOption("SearchUp", m_bSearchUp);
    WriteOption("WrapAround", m_bWrap);
    CSearchDialog::OnDestroy();
}

void CFindDialog::PostNcDestroy()
{
    IEditorFrame* pFrame = GetEditorFrame();
    // The frame drops its pointer before the object is deleted; after delete this no member may be
    // touched.
    if (pFrame != NULL)
        pFrame->DetachFindDialog(this);
    delete this;
}

// ===========================================================================
// CReplaceDialog

IMPLEMENT_DYNAMIC(CReplaceDialog, CSearchDialog)

BEGIN_MESSAGE_MAP(CReplaceDialog, CSearchDialog)
    ON_COMMAND(IDC_REPLACE_FIND_NEXT, OnFindNext)
    ON_COMMAND(ID_SEARCH_FIND_NEXT, OnFindNext)
    ON_COMMAND(IDC_REPLACE_ONE, OnReplaceOne)
    ON_COMMAND(IDC_REPLACE_ALL, OnReplaceAll)
    ON_COMMAND(ID_EDIT_FIND, OnFindDialog)
    ON_COMMAND_RANGE(IDC_REPLACE_WHOLE_WORD, IDC_REPLACE_MATCH_CASE, OnOption)
    ON_COMMAND_RANGE(IDC_REPLACE_REGEX, IDC_REPLACE_REGEX, OnOption)
    ON_COMMAND_RANGE(IDC_REPLACE_SCOPE_DOCUMENT, IDC_REPLACE_SCOPE_SELECTION, OnScope)
END_MESSAGE_MAP()

CReplaceDialog::CReplaceDialog(CWnd* pTarget, LPCSTR lpszInitialText)
    : CSearchDialog(IDD_REPLACE, pTarget, lpszInitialText), m_bMatchCase(0), m_bWholeWord(0), m_bRegex(0),
      m_bSelection(0), m_wndFind(CToolbarFindComboBox::kDialogBox), m_wndReplace(CToolbarFindComboBox::kDialogBox),
      m_nLastPos(-1)
{
}

BOOL CReplaceDialog::OnInitDialog()
{
    CQXResizeDialog::OnInitDialog();
    // The boxes first: the layout below keeps the window objects it finds.
    m_wndFind.SetTargetWindow(m_pTarget);
    m_wndReplace.SetTargetWindow(m_pTarget);
    // This must come before AttachDlgItem, because attaching loads the history from the section
    // set at that moment; otherwise the box would load the search history.
    m_wndReplace.SetHistorySection(kReplaceHistory);
    m_wndFind.AttachDlgItem(IDC_REPLACE_FIND, this);
    m_wndReplace.AttachDlgItem(IDC_REPLACE_WITH, this);
    SetResize(IDC_REPLACE_FIND, CQXResizeRect(0, 0, 1, 0));
    SetResize(IDC_REPLACE_WITH, CQXResizeRect(0, 0, 1, 0));
    for (UINT nID : {IDC_REPLACE_FIND_NEXT, IDC_REPLACE_ONE, IDC_REPLACE_ALL})
        SetResize(nID, CQXResizeRect(1, 0, 1, 0));
    for (UINT nID : {IDCANCEL, IDC_REPLACE_SCOPE, IDC_REPLACE_SCOPE_DOCUMENT, IDC_REPLACE_SCOPE_SELECTION})
        SetResize(nID, CQXResizeRect(1, 1, 1, 1));
    SetFlag(qxResizeNoVertical);
    AutoLoadPlacement(kReplacePlacement);

    // Every Replace option defaults to off, and a Selection of 0 means the whole-document scope.
    m_bMatchCase = ReadOption("MatchCase", 0);
    m_bWholeWord = ReadOption("MatchWord", 0);
    m_bRegex = ReadOption("RegExp", 0);
    m_bSelection = ReadOption("Selection", 0);
    CheckDlgButton(IDC_REPLACE_MATCH_CASE, m_bMatchCase ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_REPLACE_WHOLE_WORD, m_bWholeWord ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_REPLACE_REGEX, m_bRegex ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_REPLACE_SCOPE_SELECTION, m_bSelection ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_REPLACE_SCOPE_DOCUMENT, m_bSelection ? BST_UNCHECKED : BST_CHECKED);

    if (!m_strInitial.IsEmpty())
        m_wndFind.SetWindowText(m_strInitial);
    else if (m_wndFind.GetCount() > 0)
        m_wndFind.SetCurSel(0);
    // The replace box always starts on its newest entry, whatever initial text was given.
    if (m_wndReplace.GetCount() > 0)
        m_wndReplace.SetCurSel(0);
    // Called after m_bSelection has been read, so the buttons match the scope that was restored.
    EnableForScope();

    TakeFrameKeys();
    SetIconFrom(this, IDI_REPLACE, TRUE);
    GotoDlgCtrl(&m_wndFind);
    return FALSE;
}

void CReplaceDialog::TakeFrameKeys()
{
    ClearKeys({&m_wndFind, &m_wndReplace});
    // The Find key is bound for the Replace-with box too, but not Find Next, so that key only
    // works from the find box and the rest of the dialog.
    CopyFrameKeys(m_hAccel, {ID_SEARCH_FIND_NEXT, ID_EDIT_FIND}, m_wndFind, {ID_SEARCH_FIND_NEXT, ID_EDIT_FIND});
    IEditorFrame* pFrame = GetEditorFrame();
    m_wndReplace.CopyAccelerator(pFrame != NULL ? pFrame->GetFrameAccelerators() : NULL, ID_EDIT_FIND);
}

void CReplaceDialog::ReadOptions()
{
    m_bMatchCase = IsDlgButtonChecked(IDC_REPLACE_MATCH_CASE) == BST_CHECKED;
    m_bWholeWord = IsDlgButtonChecked(IDC_REPLACE_WHOLE_WORD) == BST_CHECKED;
    m_bRegex = IsDlgButtonChecked(IDC_REPLACE_REGEX) == BST_CHECKED;
    m_bSelection = IsDlgButtonChecked(IDC_REPLACE_SCOPE_SELECTION) == BST_CHECKED;
}

void CReplaceDialog::EnableForScope()
{
    // For the Selected text scope only Replace All stays usable; Find Next and Replace are greyed,
    // and their handlers also return early, so Enter does nothing.
    for (UINT nID : {IDC_REPLACE_FIND_NEXT, IDC_REPLACE_ONE}) {
        HWND hButton = ::GetDlgItem(m_hWnd, nID);
        if (hButton != NULL)
            ::EnableWindow(hButton, !m_bSelection);
    }
}

void CReplaceDialog::OnOption(UINT)
{
    ReadOptions();
}

void CReplaceDialog::OnScope(UINT)
{
    // The scope buttons also change which buttons are enabled, so they have a handler of their
    // own.
    ReadOptions();
    EnableForScope();
}

void CReplaceDialog::OnFindNext()
{
    ReadOptions();
    CString text = m_wndFind.GetText();
    // The scope "Selected text" has no next match to find.
    if (text.IsEmpty() || m_bSelection)
        return;
    m_wndFind.AddToHistory(text);
    // The search of a Replace that replaces nothing: the match it selects
    // is the one the next Replace replaces (a Find Next before Replace must
    // not make Replace skip the match the user was shown).
    IEditorFrame* pFrame = GetEditorFrame();
    // A position of -1 starts the search afresh; the position returned is kept as the start for
    // the next Replace.
    if (pFrame != NULL)
        m_nLastPos = pFrame->ReplaceInActiveDocument(text, m_wndReplace.GetText(), m_bMatchCase, m_bWholeWord, m_bRegex,
                                                     FALSE, FALSE, -1);
}

int CReplaceDialog::Replace(BOOL bAll, int nStart)
{
    ReadOptions();
    CString find = m_wndFind.GetText();
    CString replace = m_wndReplace.GetText();
    // With no search text the user is told, and nStart comes back unchanged, so the position found
    // earlier is kept.
    if (find.IsEmpty()) {
        AfxMessageBox(IDS_SEARCH_VALUE_MISSING, MB_OK | MB_ICONEXCLAMATION);
        return nStart;
    }
    m_wndFind.AddToHistory(find);
    // An empty replacement still replaces (it removes each match), but it is not put into the
    // history.
    if (!replace.IsEmpty())
        m_wndReplace.AddToHistory(replace);
    IEditorFrame* pFrame = GetEditorFrame();
    // With no frame, -1 comes back, so the next Replace starts a new search.
    if (pFrame == NULL)
        return -1;
    return pFrame->ReplaceInActiveDocument(find, replace, m_bMatchCase, m_bWholeWord, m_bRegex, m_bSelection, bAll,
                                           nStart);
}

void CReplaceDialog::OnReplaceOne()
{
    ReadOptions();
    if (m_bSelection)
        return;
    // Each Replace goes on from the position the last Find Next or Replace returned.
    m_nLastPos = Replace(FALSE, m_nLastPos);
}

void CReplaceDialog::OnReplaceAll()
{
    // Replace All always starts at -1, and its result is not stored, so m_nLastPos is left as it
    // was.
    Replace(TRUE, -1);
}

void CReplaceDialog::OnFindDialog()
{
    IEditorFrame* pFrame = GetEditorFrame();
    if (pFrame != NULL)
        pFrame->ShowFindDialog(m_pTarget, m_wndFind.GetText()); // closes this dialog
}

void CReplaceDialog::OnOK()
{
    OnFindNext();
}

void CReplaceDialog::OnCancel()
{
    // The options are read from the controls before they are saved, so the state of every check
    // box and scope button is what gets written.
    ReadOptions();
    WriteOption("MatchCase", m_bMatchCase);
    WriteOption("MatchWord", m_bWholeWord);
    WriteOption("RegExp", m_bRegex);
    WriteOption("Selection", m_bSelection);
    IEditorFrame* pFrame = GetEditorFrame();
    if (pFrame != NULL)
        pFrame->DetachReplaceDialog(this);
    DestroyWindow();
}

void CReplaceDialog::PostNcDestroy()
{
    IEditorFrame* pFrame = GetEditorFrame();
    if (pFrame != NULL)
        pFrame->DetachReplaceDialog(this);
    delete this;
}

// ===========================================================================
// CGotoDialog

BEGIN_MESSAGE_MAP(CGotoDialog, CDialog)
    ON_EN_CHANGE(IDC_GOTO_LINE, OnLineChange)
END_MESSAGE_MAP()

CGotoDialog::CGotoDialog(int nLineCount, CWnd* pParent) : CDialog(IDD_GOTO, pParent), m_nLine(0)
{
    // Built here because the dialog's controls do not exist yet; a count of 250 gives "Line number
    // (1 - 250):".
    m_strLabel.Format("Line number (1 - %d):", nLineCount);
}

BOOL CGotoDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    HWND hEdit = ::GetDlgItem(m_hWnd, IDC_GOTO_LINE);
    if (hEdit != NULL) {
        ::SetWindowLongPtrA(hEdit, GWL_STYLE, ::GetWindowLongPtrA(hEdit, GWL_STYLE) | ES_NUMBER);
        ::SendMessageA(hEdit, EM_LIMITTEXT, 0, 0);
    }
    SetDlgItemText(IDC_GOTO_LABEL, m_strLabel);
    SetDlgItemText(IDC_GOTO_LINE, "1");
    m_nLine = 1;
    SetIconFrom(this, IDI_GOTO, FALSE);
    return TRUE;
}

void CGotoDialog::OnLineChange()
{
    CString text;
    GetDlgItemText(IDC_GOTO_LINE, text);
    // The edit takes only digits as they are typed, not as they are pasted:
    // a text that is no line number ("abc", "-5", "12abc") greys OK as an
    // empty one does. Blanks copied along with a number are left out.
    text.Trim(" \t");
    // " 12 " is trimmed to "12" and gives 12; "12abc" fails the check below, so OK is greyed and
    // m_nLine is 0.
    CString digits = AsciiDigits(text);
    BOOL bNumber = !digits.IsEmpty();
    for (int i = 0; i < digits.GetLength() && bNumber; ++i)
        bNumber = digits[i] >= '0' && digits[i] <= '9';
    HWND hOK = ::GetDlgItem(m_hWnd, IDOK);
    if (hOK != NULL)
        ::EnableWindow(hOK, bNumber);
    // A number past what a line number holds is past the last line: it
    // stays the largest value, never what an overflow leaves of it (a
    // small or negative line that goes to the top).
    m_nLine = bNumber ? (int)strtol(digits, NULL, 10) : 0;
}

CString CGotoDialog::AsciiDigits(LPCSTR lpszText)
{
    // Digits typed in another script (full-width "１２" of a Japanese
    // input method, Arabic-Indic "١٢") are the same number: they are read as
    // 0-9, not as the end of the number (which went to the top).
    CStringW wide = fx::ToWide(lpszText != NULL ? lpszText : "");
    if (wide.IsEmpty())
        return CString();
    // The first call only asks for the length; the length passed leaves out the terminator, so the
    // folded text has none.
    const int nFolded = ::FoldStringW(MAP_FOLDDIGITS, wide.GetString(), wide.GetLength(), NULL, 0);
    // If folding fails, the text comes back as it was, so digits from another script then fail the
    // digit check and grey OK.
    if (nFolded <= 0)
        return CString(lpszText);
    std::vector<wchar_t> folded((size_t)nFolded);
    ::FoldStringW(MAP_FOLDDIGITS, wide.GetString(), wide.GetLength(), folded.data(), nFolded);
    CString out;
    // Every character outside printable ASCII becomes '?', so an unknown character fails the digit
    // check rather than being dropped.
    for (wchar_t ch : folded)
        out += ch >= 0x20 && ch < 0x80 ? (char)ch : '?';
    return out;
}
