// filedialogs.cpp - CFileDialogEx and CFileInfoDialog.
#include "filedialogs.h"

#include "apphelpers.h"
#include "filehead.h"

#include <resource.h>

#include <dlgs.h>

namespace {

const char kSettingsSection[] = "Settings";
const char kFilterIndexEntry[] = "FilterIndex";
const char kUnknown[] = "Unknown";
const char kAttributesFailedFormat[] = "The attributes of \"%s\" could not be changed.";

const char* const kMonthNames[12] = {"January", "February", "March", "April", "May", "June",
                                     "July", "August", "September", "October", "November", "December"};

// Fills a combo box with nCount names in order, so a name's position is its value. An nSelect
// outside 0..nCount-1 selects the first name. A dialog without that control is left alone.
void FillCombo(CWnd* pDlg, int nID, const char* const* ppszNames, int nCount, int nSelect)
{
    HWND hCombo = ::GetDlgItem(pDlg->GetSafeHwnd(), nID);
    if (hCombo == NULL)
        return;
    ::SendMessageA(hCombo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < nCount; i++)
        ::SendMessageA(hCombo, CB_ADDSTRING, 0, (LPARAM)ppszNames[i]);
    if (nSelect < 0 || nSelect >= nCount)
        nSelect = 0;
    ::SendMessageA(hCombo, CB_SETCURSEL, (WPARAM)nSelect, 0);
}

} // namespace

// ---------------------------------------------------------------------------
// CFileDialogEx

const char* const CFileDialogEx::kEncodingNames[5] = {"UTF-8", "Unicode", "Unicode (Big Endian)", "Ansi", "Auto"};
const char* const CFileDialogEx::kLineEndingNames[3] = {"Windows (CRLF)", "Macintosh (CR)", "Unix (LF)"};
const char* const CFileDialogEx::kViewAsNames[3] = {"Text", "Hex Editor (Binary)", "Auto"};

IMPLEMENT_DYNAMIC(CFileDialogEx, CFileDialog)

CFileDialogEx::CFileDialogEx(BOOL bOpenFileDialog, LPCSTR lpszFileName, CWnd* pParentWnd, LPCSTR lpszInitialDir)
    : CFileDialog(bOpenFileDialog, NULL, lpszFileName,
                  bOpenFileDialog ? (OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_ENABLETEMPLATE |
                                     OFN_OVERWRITEPROMPT)
                                  : (OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_OVERWRITEPROMPT),
                  BuildFileFilter(), pParentWnd),
      m_strFilterSource(BuildFileFilter()), m_nFilterIndex(0), m_bOpen(bOpenFileDialog), m_nLineEnding(0),
      m_nEncoding(4), m_nViewAs(VIEW_AUTO), m_strInitialDir(lpszInitialDir != NULL ? lpszInitialDir : "")
{
    // The template adds the dialog's own combo boxes below the standard controls, and
    // OFN_ENABLETEMPLATE in the flags above is what makes the common dialog load it.
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(bOpenFileDialog ? IDD_OPEN : IDD_SAVE);
    CWinApp* pApp = AfxGetApp();
    // The last filter chosen comes back from the profile (see OnFileNameOK). Without an
    // application object, or with a negative stored value, the index is 0.
    m_nFilterIndex = pApp != NULL ? (int)pApp->GetProfileInt(kSettingsSection, kFilterIndexEntry, 0) : 0;
    if (m_nFilterIndex < 0)
        m_nFilterIndex = 0;
    m_ofn.nFilterIndex = (DWORD)m_nFilterIndex;
    // lpstrInitialDir points into the member string's buffer, so it stays valid as long as the
    // dialog object. An empty folder leaves the field as the base constructor set it.
    if (!m_strInitialDir.IsEmpty())
        m_ofn.lpstrInitialDir = m_strInitialDir;
}

CFileDialogEx::~CFileDialogEx() = default;

// An open dialog shows View As and Encoding, and Encoding is disabled while the hex view is
// chosen. A save dialog shows Line Ending and Encoding. The members hold the starting selections,
// and OnCommand keeps them current.
BOOL CFileDialogEx::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    if (m_bOpen) {
        FillCombo(this, IDC_FILE_VIEW_AS, kViewAsNames, 3, m_nViewAs);
        FillCombo(this, IDC_FILE_ENCODING, kEncodingNames, 5, m_nEncoding);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FILE_ENCODING), m_nViewAs != VIEW_HEX);
    } else {
        FillCombo(this, IDC_FILE_LINE_ENDING, kLineEndingNames, 3, m_nLineEnding);
        // The save dialog starts at the document's own encoding ("detect" is
        // no encoding to write: it becomes "Ansi").
        if (m_nEncoding < ENC_UTF8 || m_nEncoding > ENC_ANSI)
            m_nEncoding = ENC_ANSI;
        // Only the first four encodings are offered for saving, so "Auto" cannot be chosen.
        // m_nEncoding was clamped above so that it indexes one of them.
        FillCombo(this, IDC_FILE_ENCODING, kEncodingNames, 4, m_nEncoding);
    }
    // No focus to the first of our lists: OnInitDone gives it to the name.
    return FALSE;
}

void CFileDialogEx::OnInitDone()
{
    CFileDialog::OnInitDone();
    // The name is a combo box with an edit in it in the Explorer form (cmb13),
    // a plain edit in older forms (edt1).
    HWND hDlg = ::GetParent(m_hWnd);
    // The template is a child of the common dialog, so the file name control is looked up in the
    // parent window.
    HWND hName = ::GetDlgItem(hDlg, cmb13);
    if (hName == NULL)
        hName = ::GetDlgItem(hDlg, edt1);
    if (hName != NULL)
        ::SetFocus(hName);
}

// A selection change in one of this dialog's combo boxes is stored in its member. CB_GETCURSEL
// gives -1 when nothing is selected, and the old value is then kept. These three notifications are
// consumed, and every other command goes to the base class.
BOOL CFileDialogEx::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == CBN_SELCHANGE) {
        int nSel = (int)::SendMessageA((HWND)lParam, CB_GETCURSEL, 0, 0);
        switch (LOWORD(wParam)) {
        case IDC_FILE_ENCODING:
            if (nSel >= 0)
                m_nEncoding = nSel;
            return TRUE;
        case IDC_FILE_LINE_ENDING:
            if (nSel >= 0)
                m_nLineEnding = nSel;
            return TRUE;
        case IDC_FILE_VIEW_AS:
            if (nSel >= 0)
                m_nViewAs = nSel;
            ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FILE_ENCODING), m_nViewAs != VIEW_HEX);
            return TRUE;
        default:
            break;
        }
    }
    return CFileDialog::OnCommand(wParam, lParam);
}

// The filter is a '|'-separated list of label and pattern pairs, and nIndex counts the pairs from
// 1. Part 0 is the label and part 1 is the pattern. For example, index 2 with part 1 asks
// GetNthField for field 3. An index of 0 or less reads the first pair.
CString CFileDialogEx::GetFilterPart(LPCSTR lpszFilter, int nIndex, int nPart)
{
    if (nIndex < 1)
        nIndex = 1;
    return GetNthField(lpszFilter, (nIndex - 1) * 2 + nPart, '|');
}

// For "*.txt;*.text", the first dot is at position 1, so Mid gives "txt;*.text" and Left gives
// "txt". A pattern without a dot gives an empty string. Only the first pattern of a list counts.
CString CFileDialogEx::ExtensionFromPattern(LPCSTR lpszPattern)
{
    CString strPattern = lpszPattern != NULL ? lpszPattern : "";
    int nDot = strPattern.Find('.');
    if (nDot < 0)
        return CString();
    CString strExt = strPattern.Mid(nDot + 1);
    int nSemi = strExt.Find(';');
    if (nSemi >= 0)
        strExt = strExt.Left(nSemi);
    return strExt;
}

// Works from the label's last dot. "Text Files (*.txt)" gives "txt)" and then "txt", and "Web
// (*.htm;*.html)" gives "html". A label without a dot keeps all its text, less any parentheses.
CString CFileDialogEx::ExtensionFromLabel(LPCSTR lpszLabel)
{
    CString strLabel = lpszLabel != NULL ? lpszLabel : "";
    int nDot = strLabel.ReverseFind('.');
    CString strExt = nDot >= 0 ? strLabel.Mid(nDot + 1) : strLabel;
    strExt.Remove(')');
    strExt.Remove('(');
    strExt.Remove('.');
    return strExt;
}

// The filter index is saved before the base class validates the name, so it is stored even when
// the base refuses the name. The default extension is taken from the chosen filter's pattern.
BOOL CFileDialogEx::OnFileNameOK()
{
    int nIndex = (int)m_ofn.nFilterIndex;
    if (CWinApp* pApp = AfxGetApp())
        pApp->WriteProfileInt(kSettingsSection, kFilterIndexEntry, nIndex);
    m_strDefaultExt = ExtensionFromPattern(GetFilterPart(m_strFilterSource, nIndex, 1));
    return CFileDialog::OnFileNameOK();
}

void CFileDialogEx::OnTypeChange()
{
    // Here the extension comes from the label rather than the pattern, so it follows the type the
    // user has just picked.
    CString strExt = ExtensionFromLabel(GetFilterPart(m_strFilterSource, (int)m_ofn.nFilterIndex, 0));
    SetDefaultExtension(strExt);
    CFileDialog::OnTypeChange();
}

// ---------------------------------------------------------------------------
// CFileInfoDialog

IMPLEMENT_DYNAMIC(CFileInfoDialog, CDialog)

BEGIN_MESSAGE_MAP(CFileInfoDialog, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFileInfoDialog::CFileInfoDialog(LPCSTR lpszPath, CWnd* pParent)
    : CDialog(IDD, pParent), m_strSize(kUnknown), m_strType(kUnknown), m_strCreated(kUnknown),
      m_strModified(kUnknown), m_strAccessed(kUnknown), m_bReadOnly(FALSE), m_bHidden(FALSE), m_hIcon(NULL),
      m_strPath(lpszPath != NULL ? lpszPath : "")
{
}

// Releases the icon only if OnDestroy has not done so already; OnDestroy sets the handle to NULL
// after destroying it.
CFileInfoDialog::~CFileInfoDialog()
{
    if (m_hIcon != NULL)
        ::DestroyIcon(m_hIcon);
}

// File times are UTC. They are shown in local time, or as UTC when the conversion fails, formatted
// as day, month name, year and 24-hour time.
CString CFileInfoDialog::FormatFileTime(const FILETIME& ft)
{
    SYSTEMTIME stUtc = {}, stLocal = {};
    ::FileTimeToSystemTime(&ft, &stUtc);
    if (!::SystemTimeToTzSpecificLocalTime(NULL, &stUtc, &stLocal))
        stLocal = stUtc;
    CString str;
    // A month outside 1..12 (a failed conversion leaves a zeroed struct) reads as the first name,
    // so the array index stays in range.
    int nMonth = stLocal.wMonth >= 1 && stLocal.wMonth <= 12 ? stLocal.wMonth - 1 : 0;
    str.Format("%02d %s %d, %02d:%02d:%02d", stLocal.wDay, kMonthNames[nMonth], stLocal.wYear, stLocal.wHour,
               stLocal.wMinute, stLocal.wSecond);
    return str;
}

BOOL CFileInfoDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CPathParts parts(m_strPath);
    CString strName = parts.GetFileName();
    CString strFolder = parts.GetFolder();

    // Read from the entry itself, not by a search of its folder: a search
    // finds nothing for the root of a drive or share (C:\ for one), which
    // is listed in no folder.
    WIN32_FILE_ATTRIBUTE_DATA fd = {};
    // An empty path skips the call. Every field then keeps "Unknown" and both boxes stay
    // unchecked.
    const BOOL bFound = !m_strPath.IsEmpty() && ::GetFileAttributesExA(m_strPath, GetFileExInfoStandard, &fd);
    if (bFound) {
        // The whole size: files of 2 GB and more are common enough.
        m_strSize.Format("%02llu (bytes)", ((unsigned long long)fd.nFileSizeHigh << 32) | fd.nFileSizeLow);
        m_strCreated = FormatFileTime(fd.ftCreationTime);
        m_strModified = FormatFileTime(fd.ftLastWriteTime);
        m_strAccessed = FormatFileTime(fd.ftLastAccessTime);
        m_bReadOnly = (fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        m_bHidden = (fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        // The attributes as found are kept so that OnOK can tell whether the user asked for a
        // change.
        m_bFoundReadOnly = m_bReadOnly;
        m_bFoundHidden = m_bHidden;
        SetDlgItemText(IDC_INFO_NAME, strName);
        SetDlgItemText(IDC_INFO_FOLDER, strFolder);
    } else {
        SetDlgItemText(IDC_INFO_NAME, kUnknown);
        SetDlgItemText(IDC_INFO_FOLDER, kUnknown);
    }
    SetDlgItemText(IDC_INFO_SIZE, m_strSize);
    SetDlgItemText(IDC_INFO_CREATED, m_strCreated);
    SetDlgItemText(IDC_INFO_MODIFIED, m_strModified);
    SetDlgItemText(IDC_INFO_ACCESSED, m_strAccessed);
    CheckDlgButton(IDC_INFO_READONLY, m_bReadOnly ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_INFO_HIDDEN, m_bHidden ? BST_CHECKED : BST_UNCHECKED);

    if (bFound) {
        SHFILEINFOA sfi = {};
        // With SHGFI_ICON the caller owns the returned icon. It is kept in m_hIcon and destroyed
        // in OnDestroy or the destructor.
        if (::SHGetFileInfoA(m_strPath, 0, &sfi, sizeof(sfi), SHGFI_TYPENAME | SHGFI_ICON)) {
            // An empty type name leaves "Unknown" showing.
            if (sfi.szTypeName[0] != '\0')
                m_strType = sfi.szTypeName;
            m_hIcon = sfi.hIcon;
        }
    }
    SetDlgItemText(IDC_INFO_TYPE, m_strType);
    if (m_hIcon != NULL)
        ::SendDlgItemMessageA(m_hWnd, IDC_INFO_ICON, STM_SETICON, (WPARAM)m_hIcon, 0);
    // The dialog's caption shows the application's own icon, in both sizes.
    HICON hAppIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    if (hAppIcon != NULL) {
        SendMessage(WM_SETICON, ICON_BIG, (LPARAM)hAppIcon);
        SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)hAppIcon);
    }
    return TRUE;
}

// Each click on one of the two boxes flips its flag, so the flags track the boxes' state. Only
// OnOK acts on them.
BOOL CFileInfoDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDC_INFO_READONLY) {
            m_bReadOnly = !m_bReadOnly;
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_INFO_HIDDEN) {
            m_bHidden = !m_bHidden;
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CFileInfoDialog::OnOK()
{
    // The attributes are read fresh at OK rather than taken from OnInitDialog, so changes made
    // outside the dialog in the meantime are kept.
    DWORD dwAttributes = m_strPath.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(m_strPath);
    // A file that is not there has no attributes to change; that is only
    // worth a word when a change was asked for.
    BOOL bFailed = dwAttributes == INVALID_FILE_ATTRIBUTES &&
                   (m_bReadOnly != m_bFoundReadOnly || m_bHidden != m_bFoundHidden);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES) {
        // Only the read-only and hidden bits change, and every other bit is kept. For example,
        // ARCHIVE|READONLY with read-only unchecked becomes ARCHIVE.
        DWORD dwNew = dwAttributes;
        if (m_bReadOnly)
            dwNew |= FILE_ATTRIBUTE_READONLY;
        else
            dwNew &= ~(DWORD)FILE_ATTRIBUTE_READONLY;
        if (m_bHidden)
            dwNew |= FILE_ATTRIBUTE_HIDDEN;
        else
            dwNew &= ~(DWORD)FILE_ATTRIBUTE_HIDDEN;
        // SetFileAttributesA is called only when a bit actually differs, so an unchanged dialog
        // never writes.
        if (dwNew != dwAttributes && !::SetFileAttributesA(m_strPath, dwNew))
            bFailed = TRUE;
    }
    if (bFailed) {
        // The dialog stays open: the boxes still show what was asked for,
        // and Cancel leaves.
        CString strMsg;
        strMsg.Format(kAttributesFailedFormat, m_strPath.GetString());
        AfxMessageBox(strMsg, MB_ICONEXCLAMATION);
        return;
    }
    CDialog::OnOK();
}

// The icon is released while the window still exists, and the handle is cleared so the destructor
// does not destroy it a second time.
void CFileInfoDialog::OnDestroy()
{
    if (m_hIcon != NULL) {
        ::DestroyIcon(m_hIcon);
        m_hIcon = NULL;
    }
    CDialog::OnDestroy();
}
