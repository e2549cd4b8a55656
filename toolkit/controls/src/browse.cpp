// browse.cpp - the folder browse dialog, the browse edit and its button, and
// the edit list box with its in-place edit and title strip.
#include <qx/browse.h>

#include <qx/drawing.h>
#include <qx/fonts.h>
#include <qx/toolkitres.h>
#include <qx/visualstyles.h>

// Provides a folder picker over the shell's browse-for-folder call, an edit that gains a browse
// button to its right, and an editable list box with a title strip of New, Delete, Move Up and
// Move Down buttons. The edit gives up width for the button, and the button's clicks come back to
// CQXBrowseEdit::OnBrowse, which runs the folder picker, the file dialog, a popup menu or a parent
// notification, chosen by style bits. The list box opens a self-deleting CQXItemEdit over an item.
// That edit writes its text into the list's m_strItemText and reports changed or unchanged by
// WM_COMMAND, and the list then commits or drops the text in OnEndLabelEdit. The strip reports its
// button clicks to the list as WM_COMMAND codes, and the list keeps the strip 22 pixels above
// itself whenever it moves. m_bBrowseInProgress links the two halves: while a browse runs, losing
// the focus does not end the in-place edit.
const char kQXPathTooLong[] = "The path is too long.";

namespace {

// Whether a path (the process's char text) fits a MAX_PATH buffer of the
// shell's wide calls: its UTF-16 units are counted, not its bytes.
BOOL FitsInPath(LPCSTR lpszPath)
{
    // UTF-16 units are counted, so a path whose char form is longer than MAX_PATH bytes can still
    // fit when its wide form is shorter. The test is strict, which leaves room for the terminating
    // zero. A null path counts as empty and fits.
    return fx::ToWide(lpszPath != NULL ? lpszPath : "").GetLength() < MAX_PATH;
}

// TRUE only for an existing directory. Empty or over-long texts answer FALSE without touching the
// file system.
BOOL IsFolder(const CString& str)
{
    if (str.IsEmpty() || !FitsInPath(str))
        return FALSE;
    DWORD dw = ::GetFileAttributesW(fx::ToWide(str));
    // The attributes must be readable and carry the directory bit; the && turns that bit into 1 or
    // 0.
    return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY);
}

// The default for CQXBrowseEdit::s_pfnFolderDialog, which runs the picker modally. A replacement
// hook can answer IDOK or IDCANCEL without showing a window.
INT_PTR AFXAPI RunFolderDialog(FolderBrowseDialog& dlg) { return dlg.DoModal(); }

} // namespace

// ---------------------------------------------------------------------------
// FolderBrowseDialog

PIDLIST_ABSOLUTE(WINAPI* FolderBrowseDialog::s_pfnBrowseForFolder)
(LPBROWSEINFOW lpbi) = NULL;

// The picker writes the chosen item's display name here. Being static, this one buffer is shared
// by every FolderBrowseDialog of the process.
static WCHAR s_szDisplayName[MAX_PATH];

// The owner may be null. The flags ask for file-system folders only, in the new dialog style.
FolderBrowseDialog::FolderBrowseDialog(CWnd* pOwner)
{
    ZeroMemory(&m_bi, sizeof(m_bi));
    ZeroMemory(m_szPath, sizeof(m_szPath));
    m_strTitle = ToolkitString(QX_IDS_SELECT_DIRECTORY, "Select Directory:");
    m_bi.hwndOwner = pOwner ? pOwner->GetSafeHwnd() : NULL;
    m_bi.pidlRoot = NULL;
    // The picker writes the chosen item's display name here; the path
    // buffer keeps its folder until a path is obtained.
    m_bi.pszDisplayName = s_szDisplayName;
    m_bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_NEWDIALOGSTYLE;
    m_bi.lpfn = BrowseCallbackProc;
    // BrowseCallbackProc reaches m_szPath and m_bi through this pointer, so the object must stay
    // at this address while the picker runs.
    m_bi.lParam = (LPARAM)this;
}

FolderBrowseDialog::~FolderBrowseDialog() {}

// Stores the starting selection twice: the wide buffer for the callback and m_strPath for readers.
// It answers FALSE and changes nothing when the wide form has MAX_PATH units or more. A null path
// is stored as empty, which makes the callback fall back to the current directory.
BOOL FolderBrowseDialog::SetSelPath(LPCSTR lpszPath)
{
    if (!lpszPath)
        lpszPath = "";
    const CStringW strWide = fx::ToWide(lpszPath);
    if (strWide.GetLength() >= MAX_PATH)
        return FALSE;
    // Copying length + 1 units takes the terminating zero too. The largest accepted path, MAX_PATH
    // - 1 units, fills the buffer exactly.
    memcpy(m_szPath, strWide.GetString(), ((size_t)strWide.GetLength() + 1) * sizeof(WCHAR));
    m_strPath = lpszPath;
    return TRUE;
}

// Answers IDOK only when a folder was chosen and its file-system path obtained; m_szPath and
// m_strPath then hold that path. Cancelling, an item without a path or a missing shell allocator
// give IDCANCEL and leave the stored path as it was.
INT_PTR FolderBrowseDialog::DoModal()
{
    IMalloc* pMalloc = NULL;
    // The shell allocator is needed to free the item list the picker returns; without it no picker
    // is shown.
    if (FAILED(::SHGetMalloc(&pMalloc)) || !pMalloc)
        return IDCANCEL;
    // The wide title lives in a member so the pointer put into m_bi stays valid for the whole
    // picker call. It is cleared again afterwards, so m_bi never keeps a pointer into a string
    // that may later change.
    m_strTitleW = fx::ToWide(m_strTitle);
    m_bi.lpszTitle = m_strTitleW.GetString();
    // When set, s_pfnBrowseForFolder replaces the shell call; it has the same signature.
    PIDLIST_ABSOLUTE pidl = s_pfnBrowseForFolder ? s_pfnBrowseForFolder(&m_bi) : ::SHBrowseForFolderW(&m_bi);
    INT_PTR nResult = IDCANCEL;
    if (pidl) {
        WCHAR sz[MAX_PATH] = {0};
        if (::SHGetPathFromIDListW(pidl, sz)) {
            lstrcpynW(m_szPath, sz, MAX_PATH);
            m_strPath = fx::ToNarrow(m_szPath);
            nResult = IDOK;
        }
        // The returned item list belongs to the caller and is freed whether or not a path came
        // from it.
        pMalloc->Free(pidl);
    }
    pMalloc->Release();
    m_bi.lpszTitle = NULL;
    return nResult;
}

// On init it selects the stored path, or else the current directory. On a selection change it
// shows the path as status text, but only when BIF_STATUSTEXT was added to ulFlags, since the
// constructor does not set it. It always returns 0.
int CALLBACK FolderBrowseDialog::BrowseCallbackProc(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData)
{
    FolderBrowseDialog* p = (FolderBrowseDialog*)lpData;
    if (!p)
        return 0;
    if (uMsg == BFFM_INITIALIZED) {
        WCHAR sz[MAX_PATH] = {0};
        if (p->m_szPath[0])
            lstrcpynW(sz, p->m_szPath, MAX_PATH);
        else {
            DWORD n = ::GetCurrentDirectoryW(MAX_PATH, sz);
            // GetCurrentDirectoryW returns 0 on failure, or the needed size (MAX_PATH or more)
            // when the buffer is too small. In both cases no selection is sent and the picker
            // keeps its own start.
            if (n == 0 || n >= MAX_PATH)
                sz[0] = 0;
        }
        // The TRUE in wParam tells the picker that lParam is a path string rather than an item
        // list.
        if (sz[0])
            ::SendMessageW(hWnd, BFFM_SETSELECTIONW, TRUE, (LPARAM)sz);
    } else if (uMsg == BFFM_SELCHANGED && (p->m_bi.ulFlags & BIF_STATUSTEXT)) {
        WCHAR sz[MAX_PATH] = {0};
        if (::SHGetPathFromIDListW((PCIDLIST_ABSOLUTE)lParam, sz))
            ::SendMessageW(hWnd, BFFM_SETSTATUSTEXTW, 0, (LPARAM)sz);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// CQXBrowseButton

IMPLEMENT_DYNAMIC(CQXBrowseButton, CQXButton)

BEGIN_MESSAGE_MAP(CQXBrowseButton, CQXButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CQXBrowseButton::CQXBrowseButton() : m_pEditWnd(NULL), m_dwBStyle(0), m_nMenu(0), m_nSubMenuIndx(0) {}

CQXBrowseButton::~CQXBrowseButton() {}

// The fixed width from the global fonts, or 18 pixels when that is not positive.
// CreateBrowseButton shrinks the edit by this same width, so the two must agree.
int AFXAPI CQXBrowseButton::GetButtonWidth()
{
    int n = GetGlobalUIFonts()->m_nFixedWidth;
    return n > 0 ? n : 18;
}

// The button is a sibling of the edit, in the edit's parent, and the call fails when the edit has
// no window. With qxBrowsePopupMenu it tries to use image 4 of an eight-image 11 x 11 strip as its
// icon. Any failure on that path falls back to the text caption. The button starts with the edit's
// visibility and enabled state.
BOOL CQXBrowseButton::Create(CQXBrowseEdit* pEditWnd, DWORD dwBStyle, UINT nID, UINT nMenu, int nSubMenuIndx)
{
    if (!pEditWnd || !pEditWnd->GetSafeHwnd())
        return FALSE;
    m_pEditWnd = pEditWnd;
    m_dwBStyle = dwBStyle;
    m_nMenu = nMenu;
    m_nSubMenuIndx = nSubMenuIndx;
    DWORD dwStyle = 0x40010F0B | (pEditWnd->GetStyle() & WS_VISIBLE);

    BOOL bIcon = FALSE;
    if (dwBStyle & qxBrowsePopupMenu) {
        HBITMAP hBitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(QX_IDB_BROWSE_ARROWS));
        if (hBitmap) {
            HIMAGELIST hList = ImageList_Create(11, 11, ILC_COLOR24 | ILC_MASK, 8, 0);
            if (hList) {
                ImageList_AddMasked(hList, hBitmap, RGB(255, 0, 255));
                // Only a strip that splits into exactly 8 images is used; any other count leaves
                // the text caption.
                if (ImageList_GetImageCount(hList) == 8) {
                    m_icon.SetIcon(ImageList_GetIcon(hList, 4, ILD_NORMAL));
                    bIcon = m_icon.GetIcon() != NULL;
                }
                ImageList_Destroy(hList);
            }
            ::DeleteObject(hBitmap);
        }
    }
    if (bIcon)
        dwStyle |= BS_ICON;
    CString strCaption = bIcon ? CString() : ToolkitString(QX_IDS_BROWSE_CAPTION, "...");
    CWnd* pParent = pEditWnd->GetParent();
    if (!CQXButton::Create(strCaption, dwStyle, CRect(0, 0, 0, 0), pParent, nID))
        return FALSE;
    // Next after its edit in the tab order (a new window comes after every
    // other control of the dialog).
    SetWindowPos(pEditWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    GetThemeHolder().SetTheme(new CButtonThemeStateImage);
    if (bIcon)
        SetImage(CSize(10, 10), m_icon.GetIcon(), NULL, FALSE);
    else
        SendMessage(WM_SETFONT, (WPARAM)GetGlobalUIFonts()->GetNormalFont(), FALSE);
    // Only the starting state is copied here; later changes arrive through
    // CQXBrowseEdit::OnEnable.
    EnableWindow(pEditWnd->IsWindowEnabled());
    Reposition();
    return TRUE;
}

// Puts the button m_nGap to the right of the edit, with the edit's top and height and a width of
// GetButtonWidth. For example, an edit from 10 to 110 with a gap of 2 and a width of 18 gives a
// button from 112 to 130. The edit's screen rectangle is turned into parent client coordinates
// first.
void CQXBrowseButton::Reposition()
{
    if (!m_hWnd || !m_pEditWnd || !m_pEditWnd->GetSafeHwnd())
        return;
    CWnd* pParent = GetParent();
    CRect rc;
    m_pEditWnd->GetWindowRect(&rc);
    if (pParent)
        pParent->ScreenToClient(&rc);
    CRect rcButton(rc.right + m_pEditWnd->m_nGap, rc.top, rc.right + m_pEditWnd->m_nGap + GetButtonWidth(), rc.bottom);
    SetWindowPos(NULL, rcButton.left, rcButton.top, rcButton.Width(), rcButton.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (pParent) {
        CRect rcArea(rc.left, rc.top, rcButton.right, rcButton.bottom);
        // Repainting the union of edit and button also clears the gap between them.
        pParent->InvalidateRect(&rcArea, TRUE);
    }
}

void CQXBrowseButton::OnClicked()
{
    if (m_pEditWnd)
        m_pEditWnd->OnBrowse();
}

// Enter on the focused button acts as a click. Every other key gets the default handling.
void CQXBrowseButton::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == VK_RETURN) {
        OnClicked();
        return;
    }
    Default();
}

// ---------------------------------------------------------------------------
// CQXBrowseEdit

INT_PTR(AFXAPI* CQXBrowseEdit::s_pfnFolderDialog)
(FolderBrowseDialog& dlg) = RunFolderDialog;

IMPLEMENT_DYNAMIC(CQXBrowseEdit, CQXEdit)

BEGIN_MESSAGE_MAP(CQXBrowseEdit, CQXEdit)
    ON_WM_ENABLE()
    ON_WM_SHOWWINDOW()
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

CQXBrowseEdit::CQXBrowseEdit()
    : m_pParentWnd(NULL), m_nGap(::GetSystemMetrics(SM_CXEDGE)), m_bBrowseInProgress(FALSE), m_bOpenFileDialog(TRUE),
      m_nMenu(0), m_nSubMenuIndx(0), m_dwFlags(OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY),
      m_dwBStyle(qxBrowseFolder), m_pFileDialog(NULL)
{
    // The filter uses "|" as its separator and ends with "||".
    m_strDefExt = ToolkitString(QX_IDS_DEFAULT_EXTENSION, "*.*");
    m_strFilter = ToolkitString(QX_IDS_ALL_FILES_FILTER, "All Files (*.*)|*.*||");
    m_strFolderTitle = ToolkitString(QX_IDS_DIRECTORY_NAME, "Directory name:");
}

CQXBrowseEdit::~CQXBrowseEdit() {}

// Requires a window already attached. It creates the button only when the style has at least one
// of the four browse kinds. A repeated call makes no second button, since CreateBrowseButton
// returns when one exists.
BOOL CQXBrowseEdit::Initialize(CWnd* pParentWnd, DWORD dwBStyle, UINT nMenu, int nSubMenuIndx)
{
    if (!m_hWnd)
        return FALSE;
    m_pParentWnd = pParentWnd;
    m_dwBStyle = dwBStyle;
    m_nMenu = nMenu;
    m_nSubMenuIndx = nSubMenuIndx;
    if (dwBStyle & (qxBrowseFolder | qxBrowseFile | qxBrowsePopupMenu | qxBrowseNotify))
        CreateBrowseButton();
    return TRUE;
}

BOOL CQXBrowseEdit::Initialize(CWnd* pParentWnd, UINT nID, DWORD dwBStyle, UINT nMenu, int nSubMenuIndx)
{
    // The dialog item is subclassed only when this object has no window yet. An attached edit
    // skips this step, and only then does a null parent fail.
    if (!m_hWnd && (!pParentWnd || !SubclassDlgItem(nID, pParentWnd)))
        return FALSE;
    return Initialize(pParentWnd, dwBStyle, nMenu, nSubMenuIndx);
}

// The edit shrinks first and keeps its position, because Reposition places the button at the
// edit's new right edge. The resize does fire OnWindowPosChanged, but the button has no window
// yet, so nothing moves.
void CQXBrowseEdit::CreateBrowseButton()
{
    if (m_browseButton.GetSafeHwnd())
        return;
    CRect rc;
    GetWindowRect(&rc);
    int nShrink = CQXBrowseButton::GetButtonWidth() + m_nGap;
    SetWindowPos(NULL, 0, 0, rc.Width() - nShrink, rc.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    m_browseButton.Create(this, m_dwBStyle, QX_IDC_BROWSE_BUTTON, m_nMenu, m_nSubMenuIndx);
}

// Takes the first matching kind in the order folder, file, popup menu, notify, so a style with
// several bits uses only the first. Afterwards the edit takes the focus with all its text
// selected, unless it already has the focus or its window is gone.
void CQXBrowseEdit::OnBrowse()
{
    if (m_dwBStyle & qxBrowseFolder)
        ChooseDirectory();
    else if (m_dwBStyle & qxBrowseFile)
        ChooseFile();
    else if (m_dwBStyle & qxBrowsePopupMenu)
        PopupMenu();
    else if ((m_dwBStyle & qxBrowseNotify) && m_pParentWnd)
        m_pParentWnd->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), QXN_BROWSE), (LPARAM)m_hWnd);
    // ::IsWindow is checked again because a menu command or the parent's handling of the
    // notification may have destroyed the edit.
    if (m_hWnd && ::IsWindow(m_hWnd) && ::GetFocus() != m_hWnd) {
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET, 0, 0);
        SetFocus();
    }
}

void CQXBrowseEdit::ChooseDirectory()
{
    CString strText;
    GetWindowText(strText);
    // The picker starts at the edit text when that names an existing folder, else at
    // m_strInitialDir when set, else at the text anyway. For example, with text "C:\nope" and an
    // initial directory of "C:\work", the start is "C:\work".
    CString strStart = IsFolder(strText) ? strText : (!m_strInitialDir.IsEmpty() ? m_strInitialDir : strText);
    FolderBrowseDialog dlg(m_pParentWnd);
    dlg.m_strTitle = m_strFolderTitle;
    // A start path too long for the picker gives a warning, and no picker is shown.
    if (!dlg.SetSelPath(strStart)) {
        AfxMessageBox(kQXPathTooLong, MB_OK | MB_ICONWARNING);
        return;
    }
    // This flag keeps CQXItemEdit::OnKillFocus from ending the in-place edit while the modal
    // picker holds the focus.
    m_bBrowseInProgress = TRUE;
    // m_hWnd is checked because the edit may have been destroyed while the picker ran.
    if (s_pfnFolderDialog(dlg) == IDOK && m_hWnd)
        SetWindowText(dlg.GetSelPath());
    m_bBrowseInProgress = FALSE;
}

// A dialog object supplied by the caller runs when present. Otherwise a file dialog is built from
// the edit's settings and starts in m_strInitialDir when that is set. The text is replaced only on
// IDOK.
void CQXBrowseEdit::ChooseFile()
{
    m_bBrowseInProgress = TRUE;
    if (m_pFileDialog) {
        if (m_pFileDialog->DoModal() == IDOK)
            SetWindowText(m_pFileDialog->GetPathName());
    } else {
        // The filter's "|" separators become the dialog's zero separators.
        CFileDialog dlg(m_bOpenFileDialog, m_strDefExt, m_strFileName, m_dwFlags, m_strFilter, m_pParentWnd);
        if (!m_strInitialDir.IsEmpty())
            dlg.m_ofn.lpstrInitialDir = m_strInitialDir.GetString();
        if (dlg.DoModal() == IDOK) {
            CString strPath = dlg.GetPathName();
            if (m_hWnd)
                SetWindowText(strPath);
        }
    }
    m_bBrowseInProgress = FALSE;
}

// A second call while one runs is ignored. The button stays pressed while the menu is tracked, and
// is released even when the menu or submenu fails to load.
void CQXBrowseEdit::PopupMenu()
{
    if (m_bBrowseInProgress)
        return;
    m_bBrowseInProgress = TRUE;
    m_browseButton.SetState(TRUE);
    CMenu menu;
    if (menu.LoadMenu(m_nMenu)) {
        CMenu* pPopup = menu.GetSubMenu(m_nSubMenuIndx);
        if (pPopup) {
            // Menu commands go to the first ancestor without WS_CHILD rather than to the edit.
            CWnd* pTop = this;
            while (pTop && (pTop->GetStyle() & WS_CHILD))
                pTop = pTop->GetParent();
            CRect rc;
            m_browseButton.GetWindowRect(&rc);
            TrackPopupMenuEx(pPopup, 0x40, rc.right, rc.top, pTop);
        }
    }
    m_browseButton.SetState(FALSE);
    m_bBrowseInProgress = FALSE;
}

// The button follows the edit's enabled state, visibility and position. Each handler runs the
// default first, so the edit changes before its button does.
void CQXBrowseEdit::OnEnable(BOOL bEnable)
{
    Default();
    if (m_browseButton.GetSafeHwnd())
        m_browseButton.EnableWindow(bEnable);
}

void CQXBrowseEdit::OnShowWindow(BOOL bShow, UINT)
{
    Default();
    if (m_browseButton.GetSafeHwnd())
        m_browseButton.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CQXBrowseEdit::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
    if (m_browseButton.GetSafeHwnd())
        m_browseButton.Reposition();
}

// ---------------------------------------------------------------------------
// CQXItemEdit

IMPLEMENT_DYNAMIC(CQXItemEdit, CQXBrowseEdit)

BEGIN_MESSAGE_MAP(CQXItemEdit, CQXBrowseEdit)
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CQXItemEdit::CQXItemEdit(CQXEditListBox* pListBox, const CRect& rect, CString& strWindowText, DWORD dwBStyle,
                         BOOL bAutoDelete)
    : m_strWindowText(strWindowText), m_bClosePosted(FALSE), m_bAutoDelete(bAutoDelete), m_bEscapeKey(FALSE),
      m_bFocusMovedAway(FALSE), m_pListBox(pListBox)
{
    // The edit is a child of the list, over the given rectangle. If creation fails, the object is
    // left without a window, and EditItem checks for that. m_strWindowText refers to the caller's
    // string, which EndEdit fills.
    if (!Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, pListBox, QX_IDC_ITEM_EDIT))
        return;
    SendMessage(WM_SETFONT, pListBox->SendMessage(WM_GETFONT, 0, 0), FALSE);
    // Only the browse kinds pass through, so the list's own style bits such as qxBrowseNoToolbar
    // do not reach the edit. The list becomes m_pParentWnd and so receives QXN_BROWSE.
    Initialize(pListBox, dwBStyle & (qxBrowseFolder | qxBrowseFile | qxBrowsePopupMenu | qxBrowseNotify));
    SetWindowText(strWindowText);
    SetSel(0, -1);
    SetFocus();
}

CQXItemEdit::~CQXItemEdit() {}

// This runs before the dialog's own message handling, so Enter and Escape end the edit instead of
// pressing the default button or cancelling the dialog.
BOOL CQXItemEdit::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape end the edit instead of closing a dialog.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        // OnKeyDown is called directly, so the keystroke never reaches the edit window itself.
        OnKeyDown((UINT)pMsg->wParam, 1, 0);
        return TRUE;
    }
    return CQXBrowseEdit::PreTranslateMessage(pMsg);
}

// Enter accepts the text. Escape sets m_bEscapeKey before EndEdit, so the end is reported as
// unchanged. Tab moves the focus to the list, and the kill-focus that follows ends the edit with
// the text accepted.
void CQXItemEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == VK_RETURN) {
        EndEdit();
        return;
    }
    if (nChar == VK_ESCAPE) {
        m_bEscapeKey = TRUE;
        EndEdit();
        return;
    }
    // Tab goes back to the list; losing the focus ends the edit.
    if (nChar == VK_TAB && m_pListBox && m_pListBox->GetSafeHwnd()) {
        m_pListBox->SetFocus();
        return;
    }
    Default();
}

// Swallows the characters those keys produce, so the edit neither inserts a tab nor beeps.
void CQXItemEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (nChar == VK_RETURN || nChar == VK_ESCAPE || nChar == VK_TAB)
        return;
    Default();
}

// Adding DLGC_WANTALLKEYS makes the dialog deliver Enter, Escape and Tab to the edit.
UINT CQXItemEdit::OnGetDlgCode() { return (UINT)Default() | DLGC_WANTALLKEYS; }

// Losing the focus ends the edit with the text accepted. The exceptions are a browse in progress
// and the focus moving to the edit's own browse button.
void CQXItemEdit::OnKillFocus(CWnd* pNewWnd)
{
    Default();
    if (m_bBrowseInProgress)
        return;
    if (pNewWnd && m_browseButton.GetSafeHwnd() && pNewWnd->GetSafeHwnd() == m_browseButton.GetSafeHwnd())
        return;
    // Anywhere but back to the list (or to no window of ours) the focus is
    // where the user put it, and the list must not take it back.
    HWND hNew = pNewWnd ? pNewWnd->GetSafeHwnd() : NULL;
    // A click on another dialog field makes this TRUE, and OnEndLabelEdit then leaves the focus on
    // that field. Tab back to the list makes it FALSE.
    m_bFocusMovedAway = hNew == NULL || !m_pListBox || hNew != m_pListBox->GetSafeHwnd();
    EndEdit();
}

// Runs once: m_bClosePosted turns later calls, such as the kill-focus caused by closing, into
// no-ops. The closes are posted, so the windows still exist during the notification below. The
// text is copied before notifying because the list reads m_strItemText in OnEndLabelEdit. Escape
// leaves that string untouched.
void CQXItemEdit::EndEdit()
{
    if (m_bClosePosted)
        return;
    m_bClosePosted = TRUE;
    if (m_browseButton.GetSafeHwnd())
        m_browseButton.PostMessage(WM_CLOSE, 0, 0);
    PostMessage(WM_CLOSE, 0, 0);
    UINT nCode = QXN_ELB_LABEL_UNCHANGED;
    if (!m_bEscapeKey) {
        GetWindowText(m_strWindowText);
        nCode = QXN_ELB_LABEL_CHANGED;
    }
    if (m_pListBox && m_pListBox->GetSafeHwnd())
        m_pListBox->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), (LPARAM)m_hWnd);
}

// The base cleanup runs before delete this. With auto-delete, the WM_CLOSE posted by EndEdit ends
// in deleting the object. The list drops its pointer in OnEndLabelEdit before that message
// arrives.
void CQXItemEdit::PostNcDestroy()
{
    CQXBrowseEdit::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

// ---------------------------------------------------------------------------
// CQXEditListBoxToolBar

namespace {

// Index i is image i of the strip, and both arrays are in the same order. Initialize treats 0 and
// 1 as New and Delete, and 2 and 3 as the move buttons.
const UINT kStripIds[4] = {QX_IDC_ELB_NEW, QX_IDC_ELB_DELETE, QX_IDC_ELB_UP, QX_IDC_ELB_DOWN};
const char* const kStripTexts[4] = {"New", "Delete", "Move Up", "Move Down"};

// The strip's images: the toolkit's bitmap (four 14 x 12 images, magenta
// transparent), or drawn here when the resources have none.
HIMAGELIST CreateStripImages()
{
    HIMAGELIST hList = ImageList_Create(14, 12, ILC_COLOR24 | ILC_MASK, 4, 0);
    if (!hList)
        return NULL;
    HBITMAP hBitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(QX_IDB_EDITLIST_STRIP));
    // The drawn fallback is 56 x 12, four cells of 14 pixels. Cell i's drawing is offset by 14 *
    // i, and the magenta background becomes transparent.
    if (!hBitmap) {
        HDC hdcScreen = ::GetDC(NULL);
        hBitmap = ::CreateCompatibleBitmap(hdcScreen, 56, 12);
        HDC hdc = ::CreateCompatibleDC(hdcScreen);
        HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
        CDC* pDC = CDC::FromHandle(hdc);
        pDC->FillSolidRect(0, 0, 56, 12, RGB(255, 0, 255));
        // New: a sheet of paper.
        pDC->FillSolidRect(3, 1, 8, 10, RGB(255, 255, 255));
        pDC->Draw3dRect(3, 1, 8, 10, RGB(0, 0, 0), RGB(0, 0, 0));
        // Delete: a red cross.
        for (int i = 0; i < 8; ++i) {
            // Two diagonals, 8 rows of 2-pixel runs in cell 1. At i = 0 the runs start at x 17 and
            // 24, and at i = 7 at x 24 and 17, so they cross.
            pDC->FillSolidRect(14 + 3 + i, 2 + i, 2, 1, RGB(192, 0, 0));
            pDC->FillSolidRect(14 + 10 - i, 2 + i, 2, 1, RGB(192, 0, 0));
        }
        // Move Up and Move Down: triangles.
        for (int i = 0; i < 4; ++i) {
            // Each row is 2i + 1 wide and centred on x 35 or 49. The up arrow grows downward from
            // y 3, one pixel to seven. The down arrow grows upward from y 8, so its widest row, y
            // 5, is on top.
            pDC->FillSolidRect(28 + 7 - i, 3 + i, 2 * i + 1, 1, RGB(0, 0, 0));
            pDC->FillSolidRect(42 + 7 - i, 8 - i, 2 * i + 1, 1, RGB(0, 0, 0));
        }
        ::SelectObject(hdc, hOld);
        ::DeleteDC(hdc);
        ::ReleaseDC(NULL, hdcScreen);
    }
    // The image list takes its own copy of the bitmap, so the bitmap can be deleted next.
    ImageList_AddMasked(hList, hBitmap, RGB(255, 0, 255));
    ::DeleteObject(hBitmap);
    return hList;
}

} // namespace

IMPLEMENT_DYNAMIC(CQXEditListBoxToolBar, CStatic)

BEGIN_MESSAGE_MAP(CQXEditListBoxToolBar, CStatic)
    ON_BN_CLICKED(QX_IDC_ELB_NEW, OnButtonNew)
    ON_BN_CLICKED(QX_IDC_ELB_DELETE, OnButtonDelete)
    ON_BN_CLICKED(QX_IDC_ELB_UP, OnButtonUp)
    ON_BN_CLICKED(QX_IDC_ELB_DOWN, OnButtonDown)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_ENABLE()
    ON_WM_SHOWWINDOW()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CQXEditListBoxToolBar::CQXEditListBoxToolBar() : m_bShowMove(TRUE), m_bShowNewDelete(TRUE), m_bNotify(TRUE), m_pListBox(NULL) {}

CQXEditListBoxToolBar::~CQXEditListBoxToolBar() {}

// Stores the list even when the strip has no window. It creates up to four 22 x 22 buttons,
// skipping the pairs that m_bShowNewDelete and m_bShowMove turn off. The list sets those flags
// before this call. Each button gets image i and a tooltip, and the image list is destroyed once
// the icons are made.
BOOL CQXEditListBoxToolBar::Initialize(CQXEditListBox* pListBox)
{
    m_pListBox = pListBox;
    if (!m_hWnd)
        return FALSE;
    HIMAGELIST hImages = CreateStripImages();
    m_tooltip.Create(this);
    for (int i = 0; i < 4; ++i) {
        BOOL bWanted = i < 2 ? m_bShowNewDelete : m_bShowMove;
        if (!bWanted)
            continue;
        CQXButton& b = m_arClipButton[i];
        if (!b.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER, CRect(0, 0, 22, 22),
                      this, kStripIds[i]))
            continue;
        if (hImages) {
            HICON hIcon = ImageList_GetIcon(hImages, i, ILD_NORMAL);
            if (hIcon) {
                b.SetImage(CSize(14, 12), hIcon, NULL, FALSE);
                ::DestroyIcon(hIcon);
            }
        }
        // The tooltip text is looked up under the button's control id, with the English text as
        // fallback.
        CString strTip = ToolkitString(kStripIds[i], kStripTexts[i]);
        if (m_tooltip.GetSafeHwnd())
            m_tooltip.AddTool(&b, strTip);
    }
    if (hImages)
        ImageList_Destroy(hImages);
    MoveButtons();
    return TRUE;
}

// Client coordinates of the strip; an empty rectangle for a button that was not created.
CRect CQXEditListBoxToolBar::GetButtonRect(int nIndex) const
{
    if (!m_arClipButton[nIndex].GetSafeHwnd())
        return CRect();
    CRect rc;
    m_arClipButton[nIndex].GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc;
}

// Buttons are right-aligned from button 3 leftward, 22 pixels each at full height, and missing
// buttons leave no gap. On a 200-pixel strip, all four sit at x 112, 134, 156 and 178. Without the
// move buttons, New sits at 156 and Delete at 178.
void CQXEditListBoxToolBar::MoveButtons()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    int x = rc.right;
    for (int i = 3; i >= 0; --i) {
        if (!m_arClipButton[i].GetSafeHwnd())
            continue;
        x -= 22;
        m_arClipButton[i].SetWindowPos(NULL, x, 0, 22, rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The tooltip control sees the pointer only through these relayed mouse messages.
BOOL CQXEditListBoxToolBar::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip.GetSafeHwnd() && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_tooltip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

// The list's OnCommand recognises the strip by the window handle in lParam. With m_bNotify FALSE
// the clicks go nowhere.
void CQXEditListBoxToolBar::SendToList(UINT nCode)
{
    if (m_bNotify && m_pListBox && m_pListBox->GetSafeHwnd())
        m_pListBox->SendMessage(WM_COMMAND, MAKEWPARAM(QX_IDC_EDIT_LIST_STRIP, nCode), (LPARAM)m_hWnd);
}

void CQXEditListBoxToolBar::OnButtonNew() { SendToList(QXN_ELB_NEW_ITEM); }
void CQXEditListBoxToolBar::OnButtonDelete() { SendToList(QXN_ELB_DELETE_ITEM); }
void CQXEditListBoxToolBar::OnButtonUp() { SendToList(QXN_ELB_MOVE_UP); }
void CQXEditListBoxToolBar::OnButtonDown() { SendToList(QXN_ELB_MOVE_DOWN); }

// Erasing is skipped because OnPaint fills the whole client area.
BOOL CQXEditListBoxToolBar::OnEraseBkgnd(CDC*) { return TRUE; }

// The buttons are clipped out, so the fill does not paint over them. The title is drawn
// single-line, one pixel in from the left, grey when disabled, and without underlines when the UI
// state hides accelerators.
void CQXEditListBoxToolBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CRect rc;
    GetClientRect(&rc);
    for (int i = 0; i < 4; ++i)
        if (m_arClipButton[i].GetSafeHwnd()) {
            CRect r = GetButtonRect(i);
            ::ExcludeClipRect(hdc, r.left, r.top, r.right, r.bottom);
        }
    {
        BufferedDC buffer(hdc, rc);
        CDC* pDC = CDC::FromHandle(buffer.GetSafeHdc());
        pDC->FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
        CString strTitle;
        GetWindowText(strTitle);
        HFONT hFont = (HFONT)SendMessage(WM_GETFONT, 0, 0);
        HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), hFont ? (HGDIOBJ)hFont : ::GetStockObject(DEFAULT_GUI_FONT));
        UINT nFormat = DT_SINGLELINE | DT_VCENTER;
        if (SendMessage(WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL)
            nFormat |= DT_HIDEPREFIX;
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(::GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        CRect rcText(rc.left + 1, rc.top, rc.right, rc.bottom);
        pDC->DrawText(strTitle, rcText, nFormat);
        ::SelectObject(pDC->GetSafeHdc(), hOld);
    }
    ::EndPaint(m_hWnd, &ps);
}

// After the default frame, and only under visual styles with a parent that has a client edge, it
// paints shadow lines on the top, left and right and a face-colour line along the bottom.
void CQXEditListBoxToolBar::OnNcPaint()
{
    Default();
    CWnd* pParent = GetParent();
    CVisualStyleTheme theme(FALSE);
    if (!theme.IsThemeActive() || !pParent || !(pParent->GetExStyle() & WS_EX_CLIENTEDGE))
        return;
    CRect rc;
    GetWindowRect(&rc);
    // Moving the rectangle to 0,0 matches the window DC, whose origin is the window's top-left
    // corner.
    rc.OffsetRect(-rc.left, -rc.top);
    HDC hdc = ::GetWindowDC(m_hWnd);
    CDC* pDC = CDC::FromHandle(hdc);
    COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW), clrFace = ::GetSysColor(COLOR_BTNFACE);
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clrShadow);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clrShadow);
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clrShadow);
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clrFace);
    ::ReleaseDC(m_hWnd, hdc);
}

// The buttons follow the strip's enabled state, and the title is repainted in its normal or grey
// colour.
void CQXEditListBoxToolBar::OnEnable(BOOL bEnable)
{
    Default();
    for (CQXButton& b : m_arClipButton)
        if (b.GetSafeHwnd())
            b.EnableWindow(bEnable);
    Invalidate(FALSE);
}

void CQXEditListBoxToolBar::OnShowWindow(BOOL bShow, UINT)
{
    Default();
    for (CQXButton& b : m_arClipButton)
        if (b.GetSafeHwnd())
            b.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// ---------------------------------------------------------------------------
// CQXEditListBox

IMPLEMENT_DYNAMIC(CQXEditListBox, CQXListBox)

BEGIN_MESSAGE_MAP(CQXEditListBox, CQXListBox)
    ON_WM_KEYUP()
    ON_WM_SYSKEYDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_ENABLE()
    ON_WM_SHOWWINDOW()
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

CQXEditListBox::CQXEditListBox()
    : m_pParentWnd(NULL), m_bEnableEdit(TRUE), m_nIndex(-1), m_bNewItem(FALSE), m_dwLStyle(qxBrowseFolder),
      m_pItemEdit(NULL)
{
    // By default the title reads "Directories:" and items browse for folders.
    SetListEditStyle((UINT)QX_IDS_DIRECTORIES, qxBrowseFolder);
}

CQXEditListBox::~CQXEditListBox() {}

// Later calls change the title text and the style bits, but do not add or remove the strip or its
// buttons.
void CQXEditListBox::SetListEditStyle(LPCSTR lpszTitle, DWORD dwLStyle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    m_dwLStyle = dwLStyle;
    if (m_editGroup.GetSafeHwnd())
        m_editGroup.SetWindowText(m_strTitle);
}

void CQXEditListBox::SetListEditStyle(UINT nTitle, DWORD dwLStyle)
{
    // Only the directories id has a built-in fallback text.
    SetListEditStyle(ToolkitString(nTitle, nTitle == QX_IDS_DIRECTORIES ? "Directories:" : ""), dwLStyle);
}

// After the base setup it creates the title strip in the top 22 pixels of the list's rectangle. It
// skips this with qxBrowseNoToolbar, when a strip already exists, or without a parent. The list
// then shrinks by 22 plus the edge width. For example, a list at top 100 and 200 high with an edge
// of 2 gives a strip from 100 to 122 and a list from 124, 176 high.
void CQXEditListBox::Initialize(BOOL bAutoFont)
{
    CQXListBox::Initialize(bAutoFont);
    m_pParentWnd = GetParent();
    if ((m_dwLStyle & qxBrowseNoToolbar) || m_editGroup.GetSafeHwnd() || !m_pParentWnd)
        return;
    CRect rc;
    GetWindowRect(&rc);
    m_pParentWnd->ScreenToClient(&rc);
    int nEdge = ::GetSystemMetrics(SM_CXEDGE);
    if (!m_editGroup.CreateEx(WS_EX_STATICEDGE, "Static", m_strTitle, WS_CHILD | WS_VISIBLE | SS_LEFT,
                              CRect(rc.left, rc.top, rc.right, rc.top + 22), m_pParentWnd, QX_IDC_EDIT_LIST_STRIP))
        return;
    m_editGroup.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT, 0, 0), FALSE);
    // These flags must be set before the strip's Initialize, which reads them to decide which
    // buttons to create.
    m_editGroup.m_bShowNewDelete = !(m_dwLStyle & qxBrowseNoNewDelete);
    m_editGroup.m_bShowMove = !(m_dwLStyle & qxBrowseNoMove);
    m_editGroup.Initialize(this);
    // This move fires OnWindowPosChanged, which puts the strip back in the same place above the
    // list.
    SetWindowPos(NULL, rc.left, rc.top + 22 + nEdge, rc.Width(), rc.Height() - 22 - nEdge,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQXEditListBox::Notify(UINT nCode)
{
    // Notifications go to the parent recorded by Initialize, or else to the current parent.
    CWnd* pParent = m_pParentWnd ? m_pParentWnd : GetParent();
    if (pParent)
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), (LPARAM)m_hWnd);
}

void CQXEditListBox::EndItemEdit()
{
    if (m_pItemEdit)
        m_pItemEdit->EndEdit();
}

// The item's rectangle, 2 pixels narrower on each side and 2 pixels taller above and below.
CRect CQXEditListBox::ItemEditRect(int nIndex)
{
    CRect rc;
    GetItemRect(nIndex, &rc);
    rc.DeflateRect(2, 0);
    rc.InflateRect(0, 2);
    return rc;
}

// Ends any open edit first. A new item, or no selection, appends a temporary item holding the
// default text; otherwise the selected item's text is edited. With qxBrowseNoEdit no edit opens
// and the parent gets QXN_BROWSE instead. Redraw is off while the list changes, and one repaint
// follows.
void CQXEditListBox::EditItem(BOOL bNewItem)
{
    if (!m_bEnableEdit)
        return;
    EndItemEdit();
    SetRedraw(FALSE);
    // The edit is shown this string and writes its result back into it through its reference.
    m_strItemText = m_strItemDefaultText;
    int nSel = GetCurSel();
    if (bNewItem || nSel == LB_ERR) {
        Notify(QXN_ELB_PRE_NEW_ITEM);
        m_nIndex = AddString(m_strItemDefaultText);
        SetCurSel(m_nIndex);
        m_bNewItem = TRUE;
    } else {
        m_bNewItem = FALSE;
        if (nSel < 0 || nSel >= GetCount()) {
            SetCurSel(-1);
            SetRedraw(TRUE);
            Invalidate();
            return;
        }
        GetText(nSel, m_strItemText);
        m_nIndex = nSel;
    }
    SetRedraw(TRUE);
    Invalidate();
    if (m_dwLStyle & qxBrowseNoEdit) {
        Notify(QXN_BROWSE);
        return;
    }
    // The edit covers the item and deletes itself after its window is destroyed.
    m_pItemEdit = new CQXItemEdit(this, ItemEditRect(m_nIndex), m_strItemText, m_dwLStyle, TRUE);
    m_pItemEdit->SetDlgFilter(m_strFilter);
    m_pItemEdit->SetDlgInitialDir(m_strInitialDir);
    // Without a window there is no WM_CLOSE or PostNcDestroy, so the object is deleted here.
    if (!m_pItemEdit->GetSafeHwnd()) {
        delete m_pItemEdit;
        m_pItemEdit = NULL;
    }
}

// bTakeFocus is read before the pointer is cleared. A new item's temporary string always goes, and
// accepted non-empty text is added again with AddString. An existing item is replaced only when
// its text was accepted and differs. Finally the selection moves to m_nIndex, and -1 clears it.
void CQXEditListBox::OnEndLabelEdit(BOOL bAccepted)
{
    // Ended by Enter, Escape or Tab the focus comes back to the list; ended
    // by a click on another field (or on another window) it stays there, or
    // what the user types next would go to the list's letter search.
    const BOOL bTakeFocus = !m_pItemEdit || !m_pItemEdit->m_bFocusMovedAway;
    m_pItemEdit = NULL;
    if (m_bNewItem) {
        // The temporary item goes; a cancelled or empty new item is not added.
        DeleteString(m_nIndex);
        if (!bAccepted || m_strItemText.IsEmpty()) {
            Notify(QXN_ELB_LABEL_UNCHANGED);
            m_nIndex = -1;
        } else {
            // The index comes from AddString because a sorted list may put the text somewhere
            // other than the end.
            m_nIndex = AddString(m_strItemText);
            Notify(QXN_ELB_NEW_ITEM);
        }
    } else if (m_nIndex >= 0 && m_nIndex < GetCount()) {
        CString strCurrent;
        GetText(m_nIndex, strCurrent);
        if (bAccepted && strCurrent != m_strItemText) {
            DWORD_PTR dwData = GetItemData(m_nIndex);
            DeleteString(m_nIndex);
            // A list box has no call that replaces an item's text, so the item is deleted and
            // reinserted, and its data is saved and put back.
            InsertString(m_nIndex, m_strItemText);
            SetItemData(m_nIndex, dwData);
            Notify(QXN_ELB_LABEL_CHANGED);
        } else {
            Notify(QXN_ELB_LABEL_UNCHANGED);
        }
    } else {
        Notify(QXN_ELB_LABEL_UNCHANGED);
    }
    m_bNewItem = FALSE;
    SetCurSel(m_nIndex);
    if (bTakeFocus)
        SetFocus();
}

// Commands are matched by the sender's window handle, first the strip and then the open edit.
// Anything else goes to the base class.
BOOL CQXEditListBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND hFrom = (HWND)lParam;
    UINT nCode = HIWORD(wParam);
    if (hFrom && hFrom == m_editGroup.GetSafeHwnd()) {
        switch (nCode) {
        case QXN_ELB_NEW_ITEM:
            EditItem(TRUE);
            return TRUE;
        case QXN_ELB_DELETE_ITEM:
            DeleteItem();
            return TRUE;
        case QXN_ELB_MOVE_UP:
            MoveItemUp();
            return TRUE;
        case QXN_ELB_MOVE_DOWN:
            MoveItemDown();
            return TRUE;
        default:
            break;
        }
    }
    if (hFrom && m_pItemEdit && hFrom == m_pItemEdit->GetSafeHwnd()) {
        switch (nCode) {
        case QXN_ELB_LABEL_CHANGED:
            OnEndLabelEdit(TRUE);
            return TRUE;
        case QXN_ELB_LABEL_UNCHANGED:
            OnEndLabelEdit(FALSE);
            return TRUE;
        case QXN_BROWSE:
            // The edited item moves down (the edit goes with it), then the
            // parent does the browsing.
            MoveItemDown();
            Notify(QXN_BROWSE);
            return TRUE;
        default:
            break;
        }
    }
    return CQXListBox::OnCommand(wParam, lParam);
}

// Swaps text and item data by deleting and reinserting at each position. InsertString keeps the
// given position even in a sorted list.
static void SwapItems(CListBox* pList, int a, int b)
{
    CString strA, strB;
    pList->GetText(a, strA);
    pList->GetText(b, strB);
    DWORD_PTR dwA = pList->GetItemData(a), dwB = pList->GetItemData(b);
    pList->DeleteString(a);
    pList->InsertString(a, strB);
    pList->SetItemData(a, dwB);
    pList->DeleteString(b);
    pList->InsertString(b, strA);
    pList->SetItemData(b, dwA);
}

// Notifies the parent before and after deleting. The selection stays at the same index, or moves
// to the new last item. For example, deleting index 4 of 5 selects index 3.
void CQXEditListBox::DeleteItem()
{
    int nSel = GetCurSel();
    if (nSel == LB_ERR)
        return;
    Notify(QXN_ELB_PRE_DELETE);
    DeleteString(nSel);
    int nCount = GetCount();
    if (nCount > 0)
        SetCurSel(nSel < nCount ? nSel : nCount - 1);
    SetFocus();
    Notify(QXN_ELB_DELETE_ITEM);
}

void CQXEditListBox::MoveItemUp() { MoveSelectedItem(-1, QXN_ELB_MOVE_UP); }

void CQXEditListBox::MoveItemDown() { MoveSelectedItem(+1, QXN_ELB_MOVE_DOWN); }

// At the top or bottom nothing moves, but the list still takes the focus and the notification is
// still sent.
void CQXEditListBox::MoveSelectedItem(int nDelta, UINT nCode)
{
    int nSel = GetCurSel();
    if (nSel == LB_ERR)
        return;
    int nTo = nSel + nDelta;
    if (nTo >= 0 && nTo < GetCount()) {
        SwapItems(this, nSel, nTo);
        SetCurSel(nTo);
        // An open in-place edit stays with its item, so that its text ends
        // up in that item and not in the one that took its place.
        if (m_pItemEdit && m_nIndex == nSel) {
            m_nIndex = nTo;
            if (m_pItemEdit->GetSafeHwnd())
                m_pItemEdit->MoveWindow(ItemEditRect(nTo));
        }
    }
    SetFocus();
    Notify(nCode);
}

// Delete removes the selected item and Insert starts a new one, but only while no edit is open.
void CQXEditListBox::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (!m_pItemEdit) {
        if (nChar == VK_DELETE && GetCurSel() != LB_ERR) {
            DeleteItem();
            return;
        }
        if (nChar == VK_INSERT) {
            EditItem(TRUE);
            return;
        }
    }
    Default();
}

// With Alt held, arrows arrive as WM_SYSKEYDOWN, and KF_ALTDOWN in nFlags confirms the Alt key.
void CQXEditListBox::OnSysKeyDown(UINT nChar, UINT, UINT nFlags)
{
    if (!m_pItemEdit && (nFlags & KF_ALTDOWN) && GetCurSel() != LB_ERR) {
        if (nChar == VK_UP) {
            MoveItemUp();
            return;
        }
        if (nChar == VK_DOWN) {
            MoveItemDown();
            return;
        }
    }
    Default();
}

// The default runs first, so the click selects the item under the pointer before that item is
// edited.
void CQXEditListBox::OnLButtonDblClk(UINT, CPoint)
{
    Default();
    if (GetCurSel() != LB_ERR)
        EditItem(FALSE);
}

void CQXEditListBox::OnLButtonDown(UINT, CPoint point)
{
    EndItemEdit();
    Default();
    int nCount = GetCount();
    if (nCount <= 0)
        return;
    // Below the last item the last one is chosen; anywhere else that is not
    // the selected item (what the list's own handling left selected) means
    // no selection.
    CRect rcLast;
    GetItemRect(nCount - 1, &rcLast);
    const int nSelected = GetCurSel();
    CRect rcSelected;
    // SetCurSel sends no LBN_SELCHANGE, so the parent is told by hand below, and only when this
    // code changed the selection.
    if (point.y >= rcLast.bottom)
        SetCurSel(nCount - 1);
    else if (nSelected != LB_ERR && GetItemRect(nSelected, &rcSelected) != LB_ERR && !rcSelected.PtInRect(point))
        SetCurSel(-1);
    else
        return;
    CWnd* pParent = GetParent();
    if (pParent)
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE), (LPARAM)m_hWnd);
}

// A resize, a wheel scroll or a click on the frame ends the edit, since its rectangle would no
// longer sit over its item.
void CQXEditListBox::OnSize(UINT, int, int)
{
    EndItemEdit();
    Default();
}

BOOL CQXEditListBox::OnMouseWheel(UINT, short, CPoint)
{
    EndItemEdit();
    return (BOOL)Default();
}

void CQXEditListBox::OnNcLButtonDown(UINT, CPoint)
{
    EndItemEdit();
    Default();
}

void CQXEditListBox::OnEnable(BOOL bEnable)
{
    Default();
    if (m_editGroup.GetSafeHwnd())
        m_editGroup.EnableWindow(bEnable);
}

void CQXEditListBox::OnShowWindow(BOOL bShow, UINT)
{
    Default();
    if (m_editGroup.GetSafeHwnd())
        m_editGroup.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// The strip stays 22 pixels plus the edge width above the list, as wide as the list, and its
// buttons are laid out again for that width. A list at top 124 with an edge of 2 puts the strip at
// 100.
void CQXEditListBox::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
    if (!m_editGroup.GetSafeHwnd() || !m_pParentWnd)
        return;
    CRect rc;
    GetWindowRect(&rc);
    m_pParentWnd->ScreenToClient(&rc);
    int nEdge = ::GetSystemMetrics(SM_CXEDGE);
    m_editGroup.SetWindowPos(NULL, rc.left, rc.top - 22 - nEdge, rc.Width(), 22, SWP_NOZORDER | SWP_NOACTIVATE);
    m_editGroup.MoveButtons();
}
