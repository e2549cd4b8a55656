// optionssheet.cpp - the options sheet "Document Properties" and its pages.
#include "optionssheet.h"

#include "apphelpers.h"
#include "backup.h"
#include "mainframe.h"
#include "settingsstore.h"
#include "spellcheckdlg.h"
#include "resource.h"

#include <shellapi.h>
#include <stdlib.h>

namespace {

// The picker features the option pages ask for.
const DWORD kPickerPopupStyle = 0x26;
// Folder-choosing mode of the browse edits.
const DWORD kBrowseFolder = 1;
// The new-style folder dialog.
const UINT kNewDialogStyle = 0x40;

// Registry key under HKEY_CLASSES_ROOT whose default value IsShellMenuRegistered reads to tell
// whether the Explorer context-menu entry is present.
const char kShellMenuKey[] = "*\\shellex\\ContextMenuHandlers\\Quillmate";

// Returns TRUE when the Windows major version is above 5. The General Settings More page uses it
// for the shell-menu check box text, and to choose between calling the shell library in this
// process and running the set-up tool elevated.
BOOL IsWindowsVersionAbove5()
{
    OSVERSIONINFOA info = {};
    // GetVersionExA reads the size field to learn which structure it was given, so the field must
    // be set before the call.
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExA(&info);
#pragma GCC diagnostic pop
    return info.dwMajorVersion > 5;
}

} // namespace

// --- count edit ---------------------------------------------------------------------

CCountEdit::CCountEdit(UINT nEdit, UINT nSpin, int nMax, int nDigits, int nValue)
    : m_nEdit(nEdit), m_nSpin(nSpin), m_nMax(nMax), m_nDigits(nDigits), m_nValue(nValue), m_bWriting(TRUE)
{
}

// Must run from the page's OnInitDialog, once the spin and edit controls exist. It subclasses the
// up-down, buddies it to the edit, limits it to 1..m_nMax and shows m_nValue in both controls.
void CCountEdit::Init(CWnd* pPage)
{
    m_spin.SubclassDlgItem(m_nSpin, pPage);
    // An up-down aligned to its buddy takes its own width from the buddy each
    // time the buddy is set: the edit it took already at creation is not set
    // again (it would be left too narrow to show its count).
    CWnd* pEdit = pPage->GetDlgItem(m_nEdit);
    CWnd* pBuddy = m_spin.GetBuddy();
    if (pEdit != NULL && (pBuddy == NULL || pBuddy->GetSafeHwnd() != pEdit->GetSafeHwnd()))
        m_spin.SetBuddy(pEdit);
    // The range starts at 1 to match OnTextChanged and OnSpin, neither of which lets the count
    // drop below 1.
    m_spin.SetRange32(1, m_nMax);
    m_spin.SetPos32(m_nValue);
    CString text;
    text.Format("%d", m_nValue);
    // m_bWriting stays TRUE while the text is set, so OnTextChanged drops the EN_CHANGE this write
    // raises. A page is therefore not marked modified by its own start-up.
    m_bWriting = TRUE;
    pPage->SetDlgItemText(m_nEdit, text);
    m_bWriting = FALSE;
}

// Parses the edit after each change and keeps m_nValue and the spin in step. It returns FALSE only
// for changes the object made itself (m_bWriting set), which lets the pages mark themselves
// modified for user edits alone.
BOOL CCountEdit::OnTextChanged(CWnd* pPage)
{
    if (m_bWriting)
        return FALSE;
    // Set before the corrections below so that the EN_CHANGE raised by rewriting the edit
    // re-enters here and returns at once instead of recursing.
    m_bWriting = TRUE;
    CString text;
    pPage->GetDlgItemText(m_nEdit, text);
    CString fixed;
    // Text of up to m_nDigits characters is read by atoi, and longer text is thrown out for the
    // last good value. With 3 digits and a value of 8, typing "1000" writes "8" back. "abc" or an
    // empty edit gives atoi 0, so the value becomes 1 and "1" is written. "07" gives 7 and stays
    // as typed because fixed is left empty.
    if (text.GetLength() <= m_nDigits) {
        m_nValue = atoi(text);
        if (m_nValue <= 0) {
            m_nValue = 1;
            fixed = "1";
        }
    } else {
        fixed.Format("%d", m_nValue);
    }
    // The edit is rewritten only when a correction differs from what is there. EM_SETSEL with both
    // ends at the length puts the caret after the digits so typing continues there.
    if (!fixed.IsEmpty() && fixed != text) {
        pPage->SetDlgItemText(m_nEdit, fixed);
        pPage->SendDlgItemMessage(m_nEdit, EM_SETSEL, (WPARAM)fixed.GetLength(), (LPARAM)fixed.GetLength());
    }
    m_spin.SetPos32(m_nValue);
    m_bWriting = FALSE;
    return TRUE;
}

// Handles UDN_DELTAPOS before the up-down moves. The proposed position iPos + iDelta is clamped to
// 1..m_nMax and written to the edit, whose EN_CHANGE then runs OnTextChanged to store the value
// and set the spin. At 99 with a step of +1, the 100 is clamped back to 99.
void CCountEdit::OnSpin(CWnd* pPage, NMHDR* pNMHDR)
{
    NMUPDOWN* pUD = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    int nPos = pUD->iPos + pUD->iDelta;
    nPos = nPos < 1 ? 1 : (nPos > m_nMax ? m_nMax : nPos);
    CString text;
    text.Format("%d", nPos);
    pPage->SetDlgItemText(m_nEdit, text);
}

// --- folder browse edit --------------------------------------------------------------

void CFolderBrowseEdit::ChooseDirectory()
{
    // The edit's current text is the dialog's starting folder. A path that SetSelPath refuses ends
    // the browse with a warning and leaves the edit as it was.
    CString strText;
    GetWindowText(strText);
    FolderBrowseDialog dlg(m_pParentWnd);
    dlg.m_strTitle = m_strFolderTitle;
    dlg.m_bi.ulFlags |= kNewDialogStyle;
    if (!dlg.SetSelPath(strText)) {
        AfxMessageBox(kQXPathTooLong, MB_OK | MB_ICONWARNING);
        return;
    }
    // The flag is held while the modal dialog runs through s_pfnFolderDialog. The result is
    // written only on OK, and only if the edit still has a window once the dialog returns.
    m_bBrowseInProgress = TRUE;
    if (s_pfnFolderDialog(dlg) == IDOK && m_hWnd)
        SetWindowText(dlg.GetSelPath());
    m_bBrowseInProgress = FALSE;
}

// --- General Settings ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPageGeneral, CPropertyPage)
    ON_BN_CLICKED(IDC_GENERAL_TABS_AS_SPACES, OnChanged)
    ON_BN_CLICKED(IDC_GENERAL_TAB_GUIDES, OnChanged)
    ON_BN_CLICKED(IDC_GENERAL_PRINT_HEADER, OnChanged)
    ON_BN_CLICKED(IDC_GENERAL_PRINT_FOOTER, OnChanged)
    ON_BN_CLICKED(IDC_GENERAL_PRINT_LINES, OnChanged)
    ON_BN_CLICKED(IDC_GENERAL_REMEMBER_FILES, OnChanged)
    ON_CONTROL(CPN_SELCHANGE, IDC_GENERAL_CARET_COLOUR, OnColourChosen)
    ON_EN_CHANGE(IDC_GENERAL_TAB_WIDTH, OnTabWidthChanged)
    ON_NOTIFY(UDN_DELTAPOS, IDC_GENERAL_TAB_WIDTH_SPIN, OnTabWidthSpin)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CPageGeneral::CPageGeneral(CMainFrame* pFrame)
    : CPropertyPage(IDD_PAGE_GENERAL),
      m_pFrame(pFrame),
      m_tabWidth(IDC_GENERAL_TAB_WIDTH, IDC_GENERAL_TAB_WIDTH_SPIN, 999, 3, pFrame->GetSettings()->nTabWidth)
{
    // The page works on copies of the view and editor settings, and nothing in the frame changes
    // until OnApply.
    const CViewSettings& s = *pFrame->GetSettings();
    const CEditorSettings& e = *pFrame->GetEditorSettings();
    m_nTabsAsSpaces = s.nTabsAsSpaces;
    m_nTabGuides = s.nTabGuides;
    m_clrCaretLine = s.clrCaretLine;
    m_nCaretLineAlpha = s.nCaretLineAlpha;
    m_nPrintHeader = e.nPrintHeader;
    m_nPrintFooter = e.nPrintFooter;
    m_nPrintLineNumbers = e.nPrintLineNumbers;
    m_nRememberOpenFiles = e.nRememberOpenFiles;
}

// Check boxes and the caret colour go through DDX in both directions. The tab width and caret
// alpha are kept outside it, by m_tabWidth and the slider handler.
void CPageGeneral::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_GENERAL_TABS_AS_SPACES, m_nTabsAsSpaces);
    DDX_Check(pDX, IDC_GENERAL_TAB_GUIDES, m_nTabGuides);
    DDX_Check(pDX, IDC_GENERAL_PRINT_HEADER, m_nPrintHeader);
    DDX_Check(pDX, IDC_GENERAL_PRINT_FOOTER, m_nPrintFooter);
    DDX_Check(pDX, IDC_GENERAL_PRINT_LINES, m_nPrintLineNumbers);
    DDX_Check(pDX, IDC_GENERAL_REMEMBER_FILES, m_nRememberOpenFiles);
    DDX_QXColorPicker(pDX, IDC_GENERAL_CARET_COLOUR, m_caretPicker, m_clrCaretLine);
}

BOOL CPageGeneral::OnInitDialog()
{
    // The base OnInitDialog runs DoDataExchange first, so the picker is already bound and holds
    // m_clrCaretLine before its default and popup style are set.
    CPropertyPage::OnInitDialog();
    m_caretPicker.SetDefaultColor(GetDefaultHexColour());
    m_caretPicker.ModifyPopupStyle(0, kPickerPopupStyle);
    CSliderCtrl* pSlider = (CSliderCtrl*)GetDlgItem(IDC_GENERAL_CARET_ALPHA);
    if (pSlider != NULL) {
        // The slider is driven by raw trackbar messages: range 0..255, with the stored alpha as
        // its position. OnHScroll reads it back.
        pSlider->SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(0, 255));
        pSlider->SendMessage(TBM_SETPOS, TRUE, (LPARAM)m_nCaretLineAlpha);
    }
    m_tabWidth.Init(this);
    return TRUE;
}

void CPageGeneral::OnChanged()
{
    SetModified(TRUE);
}

void CPageGeneral::OnColourChosen()
{
    m_clrCaretLine = m_caretPicker.GetColor();
    SetModified(TRUE);
}

// Marks the page modified only for edits that OnTextChanged accepts as the user's, not for text
// that Init or OnTextChanged write themselves.
void CPageGeneral::OnTabWidthChanged()
{
    if (m_tabWidth.OnTextChanged(this))
        SetModified(TRUE);
}

// Setting *pResult to 0 lets the up-down take its new position; the edit already shows the clamped
// value written by OnSpin.
void CPageGeneral::OnTabWidthSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_tabWidth.OnSpin(this, pNMHDR);
    SetModified(TRUE);
    *pResult = 0;
}

// Every horizontal trackbar on the page reports through WM_HSCROLL. Only the caret alpha slider is
// read, and anything else is ignored.
void CPageGeneral::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar != NULL && pScrollBar->GetDlgCtrlID() == IDC_GENERAL_CARET_ALPHA) {
        m_nCaretLineAlpha = (int)pScrollBar->SendMessage(TBM_GETPOS);
        SetModified(TRUE);
    }
}

// Writes each copy back to the frame's view and editor settings. The frame then pushes the editing
// values to the open views before the base class runs.
BOOL CPageGeneral::OnApply()
{
    CViewSettings& s = *m_pFrame->GetSettings();
    CEditorSettings& e = *m_pFrame->GetEditorSettings();
    s.nTabsAsSpaces = m_nTabsAsSpaces;
    s.nTabGuides = m_nTabGuides;
    s.nTabWidth = m_tabWidth.Get();
    s.clrCaretLine = m_clrCaretLine;
    s.nCaretLineAlpha = m_nCaretLineAlpha;
    e.nPrintHeader = m_nPrintHeader;
    e.nPrintFooter = m_nPrintFooter;
    e.nPrintLineNumbers = m_nPrintLineNumbers;
    e.nRememberOpenFiles = m_nRememberOpenFiles;
    m_pFrame->ApplyEditingValuesToViews();
    return CPropertyPage::OnApply();
}

// --- File Dialog Filters -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPageFileFilter, CPropertyPage)
    ON_BN_CLICKED(IDC_FILTER_ADD, OnAdd)
    ON_BN_CLICKED(IDC_FILTER_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_FILTER_TEST, OnTest)
END_MESSAGE_MAP()

CPageFileFilter::CPageFileFilter() : CPropertyPage(IDD_PAGE_FILE_FILTER) {}

// Lists the stored filters as label and pattern columns. OnAdd and OnDelete change the store
// directly, and this page never marks itself modified.
BOOL CPageFileFilter::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_list.SubclassDlgItem(IDC_FILTER_LIST, this);
    m_list.InsertColumn(0, "Label", LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, "Extension", LVCFMT_LEFT, 200);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (const CFileFilterEntry& f : ReadFileFilters()) {
        int nRow = m_list.InsertItem(m_list.GetItemCount(), f.label);
        m_list.SetItemText(nRow, 1, f.pattern);
    }
    return TRUE;
}

void CPageFileFilter::OnAdd()
{
    CString label, pattern;
    GetDlgItemText(IDC_FILTER_LABEL, label);
    GetDlgItemText(IDC_FILTER_EXTENSION, pattern);
    // With either field empty the click does nothing, and no message is shown.
    if (label.IsEmpty() || pattern.IsEmpty())
        return;
    // The pattern is passed first. The result picks the case: stored, refused for a "|" in either
    // text, or anything else reported as a failed save.
    switch (AddFileFilter(pattern, label)) {
    case FILTER_OK: {
        // The pattern names the stored value (regardless of case): a pattern
        // listed already takes the new label in its row.
        int nRow = 0;
        while (nRow < m_list.GetItemCount() && m_list.GetItemText(nRow, 1).CompareNoCase(pattern) != 0)
            ++nRow;
        if (nRow < m_list.GetItemCount())
            m_list.SetItemText(nRow, 0, label);
        else {
            nRow = m_list.InsertItem(m_list.GetItemCount(), label);
            m_list.SetItemText(nRow, 1, pattern);
        }
        // After a stored filter the fields are emptied and focus returns to the label, ready for
        // the next entry.
        SetDlgItemText(IDC_FILTER_LABEL, "");
        SetDlgItemText(IDC_FILTER_EXTENSION, "");
        GetDlgItem(IDC_FILTER_LABEL)->SetFocus();
        break;
    }
    case FILTER_HAS_BAR:
        AfxMessageBox("A label or an extension cannot hold the character \"|\".", MB_ICONEXCLAMATION);
        break;
    default:
        AfxMessageBox(IDS_FILTER_SAVE_FAILED, MB_ICONEXCLAMATION);
        break;
    }
}

// Deletes each selected row whose pattern DeleteFileFilter removes from the store; rows it refuses
// stay in the list.
void CPageFileFilter::OnDelete()
{
    if (m_list.GetSelectedCount() == 0) {
        AfxMessageBox(IDS_FILTER_SELECT_FIRST, MB_ICONINFORMATION);
        return;
    }
    // Each deletion starts again from the first row; a row whose value
    // cannot be deleted stays (and is passed over).
    int nRow = 0;
    // Worked case: rows A (selected), B and C (selected). A is deleted and the scan restarts at 0.
    // B is passed, C is deleted and the scan restarts, then runs off the end. Each restart follows
    // a deletion, which shrinks the list, so the loop ends.
    while (nRow < m_list.GetItemCount()) {
        if ((m_list.GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED) != 0 &&
            DeleteFileFilter(m_list.GetItemText(nRow, 1))) {
            m_list.DeleteItem(nRow);
            nRow = 0;
            continue;
        }
        ++nRow;
    }
}

// Opens a file dialog with the filter string BuildFileFilter makes, so the stored filters can be
// seen in use. Whatever is chosen in it is ignored.
void CPageFileFilter::OnTest()
{
    CFileDialog dlg(TRUE, NULL, NULL, OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                    BuildFileFilter(), this);
    dlg.DoModal();
}

// --- Backup Manager ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPageVersion, CPropertyPage)
    ON_BN_CLICKED(IDC_BACKUP_ENABLE, OnEnable)
    ON_BN_CLICKED(IDC_BACKUP_DELETE_ON_EXIT, OnDeleteOnExit)
    ON_EN_CHANGE(IDC_BACKUP_FOLDER, OnFolderChanged)
    ON_EN_CHANGE(IDC_BACKUP_VERSIONS, OnVersionsChanged)
    ON_NOTIFY(UDN_DELTAPOS, IDC_BACKUP_VERSIONS_SPIN, OnVersionsSpin)
    ON_BN_CLICKED(IDC_BACKUP_DELETE_FILES, OnDeleteFiles)
END_MESSAGE_MAP()

CPageVersion::CPageVersion(CMainFrame* pFrame)
    : CPropertyPage(IDD_PAGE_BACKUP),
      m_pFrame(pFrame),
      m_versions(IDC_BACKUP_VERSIONS, IDC_BACKUP_VERSIONS_SPIN, 99, 2, pFrame->GetEditorSettings()->nBackupVersions),
      m_bInitialising(TRUE)
{
    // m_versions allows 1..99 in two digits. m_bInitialising stays TRUE until OnInitDialog ends,
    // because filling the folder edit raises EN_CHANGE before the user has done anything.
    const CEditorSettings& e = *pFrame->GetEditorSettings();
    m_nEnabled = e.nBackupEnabled;
    m_nDeleteOnExit = e.nDeleteBackupsOnExit;
    m_strFolder = e.strBackupFolder;
}

void CPageVersion::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // DDX_Control subclasses the folder edit into m_folder on the first exchange, which comes
    // before OnInitDialog calls m_folder.Initialize.
    DDX_Control(pDX, IDC_BACKUP_FOLDER, m_folder);
    DDX_Check(pDX, IDC_BACKUP_ENABLE, m_nEnabled);
    DDX_Check(pDX, IDC_BACKUP_DELETE_ON_EXIT, m_nDeleteOnExit);
    DDX_Text(pDX, IDC_BACKUP_FOLDER, m_strFolder);
}

// The base OnInitDialog runs DDX and puts m_strFolder in the edit. OnFolderChanged ignores the
// resulting EN_CHANGE while m_bInitialising is TRUE, and UpdateEnabling then matches the controls
// to the stored switch.
BOOL CPageVersion::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_versions.Init(this);
    m_folder.Initialize(this, kBrowseFolder);
    UpdateEnabling();
    m_bInitialising = FALSE;
    return TRUE;
}

void CPageVersion::UpdateEnabling()
{
    // Every backup-settings control follows the enable box. The box itself and the delete-files
    // button are not listed, so they stay usable with backups off.
    for (UINT nID : {IDC_BACKUP_GROUP, IDC_BACKUP_FOLDER_LABEL, IDC_BACKUP_FOLDER, IDC_BACKUP_VERSIONS_LABEL,
                     IDC_BACKUP_VERSIONS_HINT, IDC_BACKUP_VERSIONS_SPIN, IDC_BACKUP_VERSIONS, IDC_BACKUP_DELETE_ON_EXIT,
                     IDC_BACKUP_DELETE_LABEL})
        if (CWnd* pWnd = GetDlgItem(nID))
            pWnd->EnableWindow(m_nEnabled ? TRUE : FALSE);
}

void CPageVersion::OnEnable()
{
    // The check box is read directly instead of through UpdateData, so the other fields are not
    // re-read here.
    m_nEnabled = IsDlgButtonChecked(IDC_BACKUP_ENABLE) == BST_CHECKED;
    UpdateEnabling();
    SetModified(TRUE);
}

void CPageVersion::OnDeleteOnExit()
{
    m_nDeleteOnExit = IsDlgButtonChecked(IDC_BACKUP_DELETE_ON_EXIT) == BST_CHECKED;
    SetModified(TRUE);
}

// The typed folder reaches m_strFolder through DDX_Text when the framework reads the page back
// before OnApply; this handler only marks the page modified.
void CPageVersion::OnFolderChanged()
{
    if (!m_bInitialising)
        SetModified(TRUE);
}

void CPageVersion::OnVersionsChanged()
{
    if (m_versions.OnTextChanged(this))
        SetModified(TRUE);
}

void CPageVersion::OnVersionsSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_versions.OnSpin(this, pNMHDR);
    SetModified(TRUE);
    *pResult = 0;
}

// The folder the existing copies were made in.
static CString CurrentBackupRoot(const CEditorSettings& e)
{
    // An empty stored folder means the default folder from CBackupSettings, so both name the same
    // root.
    return e.strBackupFolder.IsEmpty() ? CBackupSettings::DefaultFolder() : e.strBackupFolder;
}

// Deletes every backup under the root, and says so when some copies could
// not go (another program has them open): they stay known, and a later
// deletion tries them again.
static void DeleteAllBackupsUnder(const CString& root)
{
    // DeleteAllBackups returns FALSE when any copy under the root stayed; only then is the user
    // told.
    if (CBackupStore::DeleteAllBackups(root))
        return;
    CString strMsg;
    strMsg.Format("Some backup copies in \"%s\" could not be deleted. Another program may have them open; "
                  "close it and delete the backups again.",
                  (LPCSTR)root);
    AfxMessageBox(strMsg, MB_ICONEXCLAMATION);
}

// Deletes under the root in the stored settings, not the folder typed on the page, since copies
// live where they were made. The frame's UpdateDocumentBackups(TRUE) call comes before the
// deletion.
void CPageVersion::OnDeleteFiles()
{
    if (AfxMessageBox("Delete all file backups?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pFrame->UpdateDocumentBackups(TRUE);
    DeleteAllBackupsUnder(CurrentBackupRoot(*m_pFrame->GetEditorSettings()));
}

BOOL CPageVersion::OnApply()
{
    // A relative folder would be made, filled and emptied in whatever the
    // current directory is at the time: nothing changes, the page stays open.
    if (m_nEnabled && !m_strFolder.IsEmpty() && !fx::IsFullPath(m_strFolder)) {
        AfxMessageBox("The backup folder must be a full path, such as C:\\Backup.", MB_ICONEXCLAMATION);
        if (CWnd* pEdit = GetDlgItem(IDC_BACKUP_FOLDER))
            pEdit->SetFocus();
        return FALSE;
    }
    // A folder that cannot be made is refused only when backups were off, or when it differs
    // (ignoring case) from the root in use. Re-applying an enabled root "D:\Bak" as "d:\bak"
    // passes even if CreateFolder fails now. An empty folder, meaning the default, is never
    // checked.
    CEditorSettings& e = *m_pFrame->GetEditorSettings();
    // The folder is made now, with every missing level. A folder chosen here
    // that cannot be made (a file in its way, a drive that is not there)
    // would fail the copy of every later save: it is named at once, and the
    // page stays open for another choice.
    if (m_nEnabled && !m_strFolder.IsEmpty() && !CreateFolder(m_strFolder) &&
        (!e.nBackupEnabled || m_strFolder.CompareNoCase(CurrentBackupRoot(e)) != 0)) {
        CString strMsg;
        strMsg.Format("The backup folder \"%s\" cannot be made. Please choose another folder.",
                      (LPCSTR)m_strFolder);
        AfxMessageBox(strMsg, MB_ICONEXCLAMATION);
        if (CWnd* pEdit = GetDlgItem(IDC_BACKUP_FOLDER))
            pEdit->SetFocus();
        return FALSE;
    }
    // Copies live under the root they were made in: a folder typed in this
    // Apply holds none of them.
    CString oldRoot = CurrentBackupRoot(e);
    // oldRoot must be read before these assignments; read afterwards, CurrentBackupRoot would name
    // the new folder.
    e.nBackupEnabled = m_nEnabled;
    e.nDeleteBackupsOnExit = m_nDeleteOnExit;
    e.nBackupVersions = m_versions.Get();
    e.strBackupFolder = m_strFolder;
    m_pFrame->UpdateDocumentBackups(FALSE);
    // Turning backups off deletes the copies under the root they were made in, after the frame has
    // been updated with the new settings.
    if (!m_nEnabled)
        DeleteAllBackupsUnder(oldRoot);
    return CPropertyPage::OnApply();
}

// --- General Settings More -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CPageGeneralMore, CPropertyPage)
    ON_BN_CLICKED(IDC_MORE_SHELL_MENU, OnShellMenu)
    ON_BN_CLICKED(IDC_MORE_RESET_UNDO, OnResetUndo)
    ON_BN_CLICKED(IDC_MORE_LARGE_ICONS, OnIconSize)
    ON_BN_CLICKED(IDC_MORE_SMALL_ICONS, OnIconSize)
    ON_CBN_SELCHANGE(IDC_MORE_THEME, OnTheme)
END_MESSAGE_MAP()

CPageGeneralMore::CPageGeneralMore(CMainFrame* pFrame) : CPropertyPage(IDD_PAGE_GENERAL_MORE), m_pFrame(pFrame)
{
    // m_nShellMenuAtOpen records the registry state when the page is built. OnApply acts on the
    // shell menu only when the check box differs from it.
    m_nShellMenu = IsShellMenuRegistered() ? 1 : 0;
    m_nShellMenuAtOpen = m_nShellMenu;
    m_nResetUndo = pFrame->GetEditorSettings()->nResetUndoOnSave;
    m_nLargeIcons = pFrame->GetSettings()->nLargeIcons;
    m_nTheme = pFrame->GetSettings()->nTheme;
}

// Reads the default value of kShellMenuKey. The buffer is zero-filled and cb allows 100 of its 101
// bytes, so the last byte stays zero. The entry counts as present only for a string type that is
// non-empty and terminated within the bytes returned.
BOOL CPageGeneralMore::IsShellMenuRegistered()
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, kShellMenuKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    char szValue[101] = "";
    DWORD dwType = 0, cb = 100;
    LONG rc = ::RegQueryValueExA(hKey, NULL, NULL, &dwType, (LPBYTE)szValue, &cb);
    ::RegCloseKey(hKey);
    if (rc != ERROR_SUCCESS || (dwType != REG_SZ && dwType != REG_EXPAND_SZ) || cb == 0)
        return FALSE;
    // Terminated within the bytes read, and not empty.
    return memchr(szValue, '\0', cb) != NULL && szValue[0] != '\0';
}

BOOL CPageGeneralMore::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // CheckRadioButton clears every button in the ID range from large to small icons, then checks
    // the one m_nLargeIcons picks.
    CheckRadioButton(IDC_MORE_LARGE_ICONS, IDC_MORE_SMALL_ICONS,
                     m_nLargeIcons ? IDC_MORE_LARGE_ICONS : IDC_MORE_SMALL_ICONS);
    CheckDlgButton(IDC_MORE_SHELL_MENU, m_nShellMenu ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MORE_RESET_UNDO, m_nResetUndo ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_MORE_SHELL_MENU,
                   IsWindowsVersionAbove5()
                       ? "Check this box to add a Quillmate shortcut to the Windows Explorer context menu.  Uncheck this "
                         "box to remove it. Note: Windows Vista will ask permission to do this."
                       : "Check this box to add the Quillmate Code Editor shortcut to the Windows Explorer context "
                         "menu.  Uncheck this box to remove it.");
    CComboBox* pCombo = (CComboBox*)GetDlgItem(IDC_MORE_THEME);
    if (pCombo != NULL) {
        // Combo index i is taken as theme THEME_FIRST + i, both here and in OnTheme, so the names'
        // order must follow the theme numbers.
        for (const char* name : {"Windows 2000", "Windows XP", "Whidbey", "Office XP", "Office 2003"})
            pCombo->AddString(name);
        pCombo->SetCurSel(m_nTheme - THEME_FIRST);
    }
    return TRUE;
}

void CPageGeneralMore::OnShellMenu()
{
    m_nShellMenu = IsDlgButtonChecked(IDC_MORE_SHELL_MENU) == BST_CHECKED;
    SetModified(TRUE);
}

void CPageGeneralMore::OnResetUndo()
{
    m_nResetUndo = IsDlgButtonChecked(IDC_MORE_RESET_UNDO) == BST_CHECKED;
    SetModified(TRUE);
}

void CPageGeneralMore::OnIconSize()
{
    // The checked button decides: a click on the one already checked
    // changes nothing.
    m_nLargeIcons = IsDlgButtonChecked(IDC_MORE_LARGE_ICONS) == BST_CHECKED;
    SetModified(TRUE);
}

void CPageGeneralMore::OnTheme()
{
    CComboBox* pCombo = (CComboBox*)GetDlgItem(IDC_MORE_THEME);
    // With no selection (-1) the stored theme is kept, though the page is still marked modified.
    int nSel = pCombo != NULL ? pCombo->GetCurSel() : -1;
    if (nSel >= 0)
        m_nTheme = THEME_FIRST + nSel;
    SetModified(TRUE);
}

// Returns lpszFileName in the folder of lpszAppPath, or an empty string unless the path starts
// with a drive letter and colon followed by a separator. For "C:\Tools\App\", OR with 0x20 turns
// 'C' into 'c', the directory starts with '\', and the folder plus the file name comes back. A
// "1:\x" path gives '1' and fails.
CString CPageGeneralMore::InstalledFile(LPCSTR lpszAppPath, LPCSTR lpszFileName)
{
    CPathParts parts(lpszAppPath);
    const CString drive = parts.GetDrive(), dir = parts.GetDir();
    const char letter = drive.GetLength() == 2 && drive[1] == ':' ? (char)(drive[0] | 0x20) : '\0';
    if (letter < 'a' || letter > 'z' || dir.IsEmpty() || (dir[0] != '\\' && dir[0] != '/'))
        return CString();
    return parts.GetFolder() + lpszFileName; // the folder ends with its separator
}

BOOL CPageGeneralMore::OnApply()
{
    // Nothing is registered or unregistered unless the check box changed since the page was built
    // or last started the set-up tool.
    if (m_nShellMenu != m_nShellMenuAtOpen) {
        // The installation folder, as the installer wrote it. Without one
        // nothing is loaded or started (the set-up tool runs elevated).
        CQXProfileStore store;
        CString appPath = store.GetProfileString("Settings", "AppPath", "");
        // At Windows major version 5 or below, the shell library is loaded from the install
        // folder. Its DllRegisterServer or DllUnregisterServer export is called in this process,
        // then the library is freed.
        if (!IsWindowsVersionAbove5()) {
            CString library = InstalledFile(appPath, "QmateShell.dll");
            if (HMODULE hLib = library.IsEmpty() ? NULL : ::LoadLibraryA(library)) {
                typedef HRESULT(STDAPICALLTYPE * Entry)();
                Entry pfn = (Entry)(void*)::GetProcAddress(hLib, m_nShellMenu ? "DllRegisterServer"
                                                                              : "DllUnregisterServer");
                if (pfn != NULL)
                    pfn();
                ::FreeLibrary(hLib);
            }
        } else {
            // Above version 5, the set-up tool is started hidden with the "runas" verb, which asks
            // for elevation, and is passed "true" or "false". Only this branch updates the
            // remembered state.
            CString tool = InstalledFile(appPath, "Quillmate_Setuptool.exe");
            if (!tool.IsEmpty()) {
                ::ShellExecuteA(NULL, "runas", tool, m_nShellMenu ? "true" : "false", NULL, SW_HIDE);
                m_nShellMenuAtOpen = m_nShellMenu;
            }
        }
    }
    // The other options are written whether or not the shell menu changed, and the theme is
    // applied at once.
    m_pFrame->GetEditorSettings()->nResetUndoOnSave = m_nResetUndo;
    m_pFrame->GetSettings()->nLargeIcons = m_nLargeIcons;
    m_pFrame->GetSettings()->nTheme = m_nTheme;
    m_pFrame->ApplyTheme(m_nTheme);
    return CPropertyPage::OnApply();
}

// --- Spell Checker -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPageDictionary, CPropertyPage)
    ON_EN_CHANGE(IDC_DICT_FOLDER, OnFolderChanged)
    ON_CBN_SELCHANGE(IDC_DICT_NAME, OnDictionaryChosen)
END_MESSAGE_MAP()

CPageDictionary::CPageDictionary(CMainFrame* pFrame) : CPropertyPage(IDD_PAGE_DICTIONARY), m_pFrame(pFrame) {}

// Settings are read here rather than in the constructor. Because the folder edit is subclassed
// first, the EN_CHANGE from SetWindowText runs OnFolderChanged, which fills the list and marks the
// page modified. Fill and SetModified(FALSE) follow, leaving the page filled and unmodified.
BOOL CPageDictionary::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_strFolder = m_pFrame->GetEditorSettings()->strDictionaryPath;
    m_strDictionary = m_pFrame->GetEditorSettings()->strDictionary;
    m_combo.SubclassDlgItem(IDC_DICT_NAME, this);
    m_folder.SubclassDlgItem(IDC_DICT_FOLDER, this);
    m_folder.Initialize(this, kBrowseFolder);
    m_folder.SetWindowText(m_strFolder);
    Fill();
    SetModified(FALSE);
    return TRUE;
}

// Fills m_combo from the dictionaries under the folder's prefix, selecting m_strDictionary when
// found. The return value tells whether a list could be made, and it enables or disables the combo
// and its label.
void CPageDictionary::Fill()
{
    // The folder's dictionaries are listed even when the stored name starts
    // no speller, so a wrong name can be corrected here. An empty folder is
    // the one beside the program, as the speller takes it (not the folder
    // stored before this page changed it).
    BOOL bList = CSpellCheckDialog::FillDictionaryCombo(&m_combo, GetAspellPrefix(m_strFolder), m_strDictionary);
    // A name the folder does not hold is shown as no choice: the first entry
    // shown as chosen would not be the dictionary the speller is given.
    if (bList && !m_strDictionary.IsEmpty()) {
        CString shown;
        if (m_combo.GetCurSel() >= 0)
            m_combo.GetLBText(m_combo.GetCurSel(), shown);
        if (shown != m_strDictionary)
            m_combo.SetCurSel(-1);
    }
    m_combo.EnableWindow(bList);
    if (CWnd* pLabel = GetDlgItem(IDC_DICT_NAME_LABEL))
        pLabel->EnableWindow(bList);
}

void CPageDictionary::OnFolderChanged()
{
    // Drops EN_CHANGE notifications that arrive before the edit is subclassed into m_folder, when
    // there is no window to read yet.
    if (m_folder.GetSafeHwnd() == NULL)
        return;
    m_folder.GetWindowText(m_strFolder);
    // Every change in the folder edit refills the dictionary list for the new folder.
    Fill();
    SetModified(TRUE);
}

void CPageDictionary::OnDictionaryChosen()
{
    // With no selection, m_strDictionary keeps its last value and the page is still marked
    // modified.
    int nSel = m_combo.GetCurSel();
    if (nSel >= 0)
        m_combo.GetLBText(nSel, m_strDictionary);
    SetModified(TRUE);
}

BOOL CPageDictionary::OnApply()
{
    // Both values are stored as they stand on the page; a folder or name the speller cannot use is
    // not refused here.
    m_pFrame->GetEditorSettings()->strDictionary = m_strDictionary;
    m_pFrame->GetEditorSettings()->strDictionaryPath = m_strFolder;
    return CPropertyPage::OnApply();
}

// --- the sheet -----------------------------------------------------------------------

CPropertiesSheet::CPropertiesSheet(LPCSTR lpszCaption, CMainFrame* pFrame, UINT iSelectPage)
    : CPropertySheet(lpszCaption, pFrame, iSelectPage),
      m_general(pFrame),
      m_syntax(pFrame),
      m_version(pFrame),
      m_more(pFrame),
      m_dictionary(pFrame)
{
    // The pages are members, so they live as long as the sheet. The AddPage order sets the tabs,
    // and iSelectPage counts in it: 0 m_general, 1 m_filters, 2 m_syntax, 3 m_version, 4 m_more, 5
    // m_dictionary.
    AddPage(&m_general);
    AddPage(&m_filters);
    AddPage(&m_syntax);
    AddPage(&m_version);
    AddPage(&m_more);
    AddPage(&m_dictionary);
}
