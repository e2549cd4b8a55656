// comparedlg.cpp - the "Compare Files" dialog and its file dialog.
#include "comparedoc.h"

#include "apphelpers.h"
#include "editorframe.h"
#include "resource.h"

namespace {
// Registry section holding the compare dialog's file-filter index and the last pair of paths
// accepted by OnOK.
const char kSettings[] = "Settings";

// TRUE when the file exists and can be opened for reading right now. The wide share flags let a
// file that another program holds open for writing or deleting still pass. The handle is closed at
// once, so the check leaves nothing open. A folder name fails, because CreateFileA opens a
// directory only with FILE_FLAG_BACKUP_SEMANTICS.
BOOL CanOpenForReading(LPCSTR lpszPath)
{
    HANDLE h = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    ::CloseHandle(h);
    return TRUE;
}

// TRUE only for an existing folder. A missing path (INVALID_FILE_ATTRIBUTES) and a plain file both
// give FALSE.
BOOL IsExistingFolder(LPCSTR lpszPath)
{
    DWORD dwAttributes = ::GetFileAttributesA(lpszPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
} // namespace

// ---------------------------------------------------------------------------
// CCompareFileDialog

IMPLEMENT_DYNAMIC(CCompareFileDialog, CFileDialog)

CCompareFileDialog::CCompareFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                                       LPCSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
    // Restores the filter the user last picked. The value is 0 until OnFileNameOK has stored one.
    m_ofn.nFilterIndex = (DWORD)AfxGetApp()->GetProfileInt(kSettings, "FilterIndex", 0);
}

BOOL CCompareFileDialog::OnFileNameOK()
{
    // Stored before the base class checks the name, so the index is written even when that check
    // keeps the dialog open.
    AfxGetApp()->WriteProfileInt(kSettings, "FilterIndex", (int)m_ofn.nFilterIndex);
    return CFileDialog::OnFileNameOK();
}

// ---------------------------------------------------------------------------
// CBRCompareDlg

BEGIN_MESSAGE_MAP(CBRCompareDlg, CQXResizeDialog)
    ON_BN_CLICKED(IDC_COMPARE_BROWSE_FIRST, OnBrowseFirst)
    ON_BN_CLICKED(IDC_COMPARE_BROWSE_SECOND, OnBrowseSecond)
    ON_EN_CHANGE(IDC_COMPARE_FIRST, OnChangeFirst)
    ON_EN_CHANGE(IDC_COMPARE_SECOND, OnChangeSecond)
END_MESSAGE_MAP()

CBRCompareDlg::CBRCompareDlg(CWnd* pParent) : CQXResizeDialog(IDD_COMPARE, pParent, qxResizeNoVertical) {}

BOOL CBRCompareDlg::OnInitDialog()
{
    CQXResizeDialog::OnInitDialog();
    const CQXResizeRect kRightEdge(1, 0, 1, 0);
    SetResize(IDOK, kRightEdge);
    SetResize(IDC_COMPARE_BROWSE_FIRST, kRightEdge);
    SetResize(IDC_COMPARE_BROWSE_SECOND, kRightEdge);
    SetResize(IDCANCEL, kRightEdge);
    SetResize(IDC_COMPARE_FIRST, CQXResizeRect(0, 0, 1, 0));
    SetResize(IDC_COMPARE_SECOND, CQXResizeRect(0, 0, 1, 0));
    AutoLoadPlacement("CompareDialog");

    // These paths are written only by OnOK after CheckFiles passed. An empty stored value leaves
    // the box with the text from the dialog template.
    CString strFirst = AfxGetApp()->GetProfileString(kSettings, "CompareFirstFile", "");
    CString strSecond = AfxGetApp()->GetProfileString(kSettings, "CompareSecondFile", "");
    if (!strFirst.IsEmpty())
        SetDlgItemText(IDC_COMPARE_FIRST, strFirst);
    if (!strSecond.IsEmpty())
        SetDlgItemText(IDC_COMPARE_SECOND, strSecond);
    // A small icon sized to the system small-icon metrics. If it cannot be loaded, the dialog
    // keeps its default icon.
    HICON hIcon = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_COMPARETYPE), IMAGE_ICON,
                                      ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0);
    if (hIcon != NULL)
        SetIcon(hIcon, FALSE);
    return TRUE;
}

// The members follow the boxes on every edit, including text put there by Browse. OnOK reads both
// boxes again anyway.
void CBRCompareDlg::OnChangeFirst() { GetDlgItemText(IDC_COMPARE_FIRST, m_strFirstFile); }
void CBRCompareDlg::OnChangeSecond() { GetDlgItemText(IDC_COMPARE_SECOND, m_strSecondFile); }

// Chooses where the file dialog opens. The order is: the box's text if it names a folder, else the
// part of the text up to its last separator if that is a folder, else the last open folder if it
// still exists, else empty. Example: "C:\work\a.txt" with C:\work present gives "C:\work\",
// keeping the trailing separator from Left(nSep + 1). "a.txt" has no separator and falls through
// to the last folder.
CString CBRCompareDlg::BrowseStartFolder(LPCSTR lpszInBox, LPCSTR lpszLastFolder)
{
    CString strPath = lpszInBox != NULL ? lpszInBox : "";
    strPath.Trim();
    if (!strPath.IsEmpty()) {
        if (IsExistingFolder(strPath))
            return strPath;
        // Up to the last separator (whole letters whatever the script: a
        // separator byte is never part of a longer UTF-8 letter).
        int nSep = strPath.ReverseFind('\\');
        int nSlash = strPath.ReverseFind('/');
        // Whichever separator comes last wins, so "C:\x/y.txt" is cut after the '/'.
        if (nSlash > nSep)
            nSep = nSlash;
        if (nSep >= 0) {
            CString strFolder = strPath.Left(nSep + 1);
            if (IsExistingFolder(strFolder))
                return strFolder;
        }
    }
    if (lpszLastFolder != NULL && *lpszLastFolder != '\0' && IsExistingFolder(lpszLastFolder))
        return lpszLastFolder;
    // An empty result makes Browse leave lpstrInitialDir unset, so the file dialog picks its own
    // start folder.
    return CString();
}

void CBRCompareDlg::Browse(int nEditID)
{
    CString strFilter = BuildFileFilter();
    CCompareFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING,
                           strFilter, NULL);
    CString strCurrent, strLastFolder;
    GetDlgItemText(nEditID, strCurrent);
    if (IEditorFrame* pFrame = GetEditorFrame())
        strLastFolder = pFrame->GetLastOpenFolder();
    const CString strFolder = BrowseStartFolder(strCurrent, strLastFolder);
    // lpstrInitialDir points into strFolder's buffer, which lives until Browse returns and so
    // outlasts DoModal.
    if (!strFolder.IsEmpty())
        dlg.m_ofn.lpstrInitialDir = strFolder;
    // Only OK changes the box. Cancel leaves the typed text as it was.
    if (dlg.DoModal() == IDOK)
        SetDlgItemText(nEditID, dlg.GetPathName());
}

void CBRCompareDlg::OnBrowseFirst() { Browse(IDC_COMPARE_FIRST); }
void CBRCompareDlg::OnBrowseSecond() { Browse(IDC_COMPARE_SECOND); }

// Returns the first problem found, checked in this order: first path empty, first path unreadable,
// second path empty, second path unreadable. An empty string means both paths pass. The same path
// for both sides is not rejected.
CString CBRCompareDlg::CheckFiles(LPCSTR lpszFirst, LPCSTR lpszSecond)
{
    if (lpszFirst == NULL || *lpszFirst == '\0')
        return "Please select a file to compare";
    if (!CanOpenForReading(lpszFirst))
        return "File does not exist. Please select a file to compare";
    if (lpszSecond == NULL || *lpszSecond == '\0')
        return "Please select a second file to compare";
    if (!CanOpenForReading(lpszSecond))
        return "The second file does not exist. Please select a second file to compare";
    return CString();
}

void CBRCompareDlg::OnOK()
{
    GetDlgItemText(IDC_COMPARE_FIRST, m_strFirstFile);
    GetDlgItemText(IDC_COMPARE_SECOND, m_strSecondFile);
    CString strError = CheckFiles(m_strFirstFile, m_strSecondFile);
    // On an error the dialog stays open with both paths intact, so the user can correct one.
    if (!strError.IsEmpty()) {
        MessageBox(strError, "Compare", MB_OK);
        return;
    }
    // Saved only once both files have passed, so the next dialog starts with a pair that was
    // readable then.
    AfxGetApp()->WriteProfileString(kSettings, "CompareFirstFile", m_strFirstFile);
    AfxGetApp()->WriteProfileString(kSettings, "CompareSecondFile", m_strSecondFile);
    EndDialog(IDOK);
}
