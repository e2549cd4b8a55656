// Common dialogs.
#include "fx/commdlg.h"
#include "fx/except.h"
#include <cstring>

// Each dialog class is registered with its base for the framework's run-time class checks. All
// five concrete dialogs sit under CCommonDialog, which sits under CDialog.
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPageSetupDialog, CCommonDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog((UINT)0, pParentWnd)
{
    // No template of its own: CDialog gets template ID 0 and the name stays NULL, because DoModal
    // has the system build the dialog. A child template is set through each class's own structure
    // instead.
    m_lpszTemplateName = NULL;
    m_nIDHelp = 0;
}

void CCommonDialog::OnOK()
{
    // The system dialog ends itself; a child template's data is read here.
    UpdateData(TRUE);
}

// Left empty so that Cancel never ends the dialog from the framework side. The system dialog
// closes itself, and DoModal turns its FALSE result into IDCANCEL.
void CCommonDialog::OnCancel() {}

namespace {

// 64 KiB (65536 bytes) for OFN_ALLOWMULTISELECT results, which hold a folder and then many names.
// DoModal swaps it in only while the dialog still uses its own buffer.
const size_t kMultiSelectBuffer = 64 * 1024;
// One name: a path of MAX_PATH characters, which takes up to three bytes a
// character in the UTF-8 code page (four for a pair of surrogates).
const size_t kOneNameBuffer = MAX_PATH * 4;

// The three names of a DEVNAMES block.
CString DevNamesField(HGLOBAL hDevNames, int nField)
{
    // A NULL handle, where no printer data exists yet, gives an empty string without any lock.
    if (hDevNames == NULL)
        return CString();
    // The DEVNAMES header holds offsets from the start of the block, and the strings follow in the
    // same global memory. The block therefore stays locked while a name is read.
    LPDEVNAMES lpDev = (LPDEVNAMES)::GlobalLock(hDevNames);
    if (lpDev == NULL)
        return CString();
    // nField picks the offset: 0 is the driver, 1 the device, and any other value the output port.
    // For example, nField 2 reads wOutputOffset.
    WORD wOffset = nField == 0 ? lpDev->wDriverOffset : nField == 1 ? lpDev->wDeviceOffset
                                                                    : lpDev->wOutputOffset;
    // The name is copied into the CString before the unlock, so the result stays usable after the
    // block is released.
    CString str((LPCSTR)lpDev + wOffset);
    ::GlobalUnlock(hDevNames);
    return str;
}

// Makes a printer device context from the DEVNAMES and DEVMODE handles a print or page-setup run
// left behind. Without DEVNAMES there is no printer to name, so it returns NULL; a missing DEVMODE
// is passed as NULL.
HDC CreateDCFromHandles(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    if (hDevNames == NULL)
        return NULL;
    LPDEVMODEA lpDevMode = hDevMode != NULL ? (LPDEVMODEA)::GlobalLock(hDevMode) : NULL;
    // Each DevNamesField call locks and unlocks hDevNames in turn. The CString temporaries live
    // until the end of the full expression, so their pointers stay valid for CreateDCA.
    HDC hDC = ::CreateDCA(DevNamesField(hDevNames, 0), DevNamesField(hDevNames, 1), DevNamesField(hDevNames, 2),
                          lpDevMode);
    // The DEVMODE is unlocked only after CreateDCA has read it.
    if (hDevMode != NULL)
        ::GlobalUnlock(hDevMode);
    return hDC;
}

} // namespace

// ---------------------------------------------------------------------------
// CFileDialog

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    // Zeroing leaves every field not set below at 0 or NULL, and later code tests those values.
    // For example, DoModal checks hInstance == NULL, and HookProc reads lCustData.
    ZeroMemory(&m_ofn, sizeof(m_ofn));
    m_szFileTitle[0] = '\0';
    // The object owns a one-name buffer of kOneNameBuffer bytes, all NUL, and lpstrFile points at
    // it. DoModal compares lpstrFile with this buffer to tell whether the caller put in a buffer
    // of their own.
    m_fileBuffer.assign(kOneNameBuffer, '\0');
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = (DWORD)m_fileBuffer.size();
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    // The hook and the Explorer style are forced on because HookProc is what attaches this object
    // to the dialog's child window.
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = &HookProc;

    if (lpszDefExt != NULL) {
        m_strDefExt = lpszDefExt;
        // lpstrDefExt points into m_strDefExt, so the member has to keep its text unchanged until
        // the run ends.
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName != NULL)
        lstrcpynA(m_fileBuffer.data(), lpszFileName, (int)m_fileBuffer.size());
    if (lpszFilter != NULL) {
        // "label|pattern|..." becomes the NUL-separated, doubly terminated
        // form.
        m_strFilter = lpszFilter;
        // Two bars appended give the doubled terminator. For example, "Text|*.txt" becomes
        // "Text|*.txt||" and then Text, NUL, *.txt, NUL, NUL.
        m_strFilter += '|';
        m_strFilter += '|';
        // The bars are replaced inside the underlying std::string, so the embedded NULs stay in
        // place. Copying the text through a C string would stop at the first NUL.
        std::string& s = m_strFilter.str();
        for (char& ch : s) {
            if (ch == '|')
                ch = '\0';
        }
        // lpstrFilter points at m_strFilter's storage, so the member must not change while the
        // dialog runs.
        m_ofn.lpstrFilter = m_strFilter;
    }
}

CFileDialog::~CFileDialog() = default;

// Hook for the Explorer-style dialog. Only WM_INITDIALOG is handled, and that is where the C++
// object is attached to the hooked child window. Returning 0 leaves every other message to the
// dialog.
UINT_PTR CALLBACK CFileDialog::HookProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    // For a hook's WM_INITDIALOG, lParam is the OPENFILENAME the run started with. Its lCustData
    // carries the this pointer that DoModal stored.
    const OPENFILENAMEA* pofn = reinterpret_cast<const OPENFILENAMEA*>(lParam);
    CFileDialog* pDlg = pofn != NULL ? reinterpret_cast<CFileDialog*>(pofn->lCustData) : NULL;
    if (pDlg == NULL)
        return 0;
    // A window already mapped to this object is not subclassed twice. If subclassing fails, the
    // dialog goes on without the C++ handlers.
    if (CWnd::FromHandlePermanent(hWnd) != pDlg && !pDlg->SubclassWindow(hWnd))
        return 0;
    // PreInitDialog runs before OnInitDialog, and OnInitDialog's BOOL becomes the hook's answer to
    // WM_INITDIALOG.
    pDlg->PreInitDialog();
    return (UINT_PTR)pDlg->OnInitDialog();
}

INT_PTR CFileDialog::DoModal()
{
    // Several names need a big buffer; the caller's own buffer is kept.
    BOOL bOwnBuffer = m_ofn.lpstrFile == m_fileBuffer.data();
    // Growing happens only for a multi-select run on the object's own buffer while it is still
    // smaller than 64 KiB. A buffer the caller set keeps the caller's nMaxFile.
    if (bOwnBuffer && (m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_fileBuffer.size() < kMultiSelectBuffer) {
        // The initial name is copied out first, because assign() overwrites the buffer and may
        // move it.
        std::string strInitial(m_fileBuffer.data());
        m_fileBuffer.assign(kMultiSelectBuffer, '\0');
        lstrcpynA(m_fileBuffer.data(), strInitial.c_str(), (int)kMultiSelectBuffer);
        // The pointer and nMaxFile are both set again, because the vector's storage may have moved
        // during the resize.
        m_ofn.lpstrFile = m_fileBuffer.data();
        m_ofn.nMaxFile = (DWORD)m_fileBuffer.size();
    }

    // Set again here in case a caller changed m_ofn after construction. lCustData is the value
    // HookProc reads back as the object.
    m_ofn.Flags |= OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = &HookProc;
    m_ofn.lCustData = (LPARAM)this;
    // A child template with no module handle gets the module that holds the dialog resource of
    // that name.
    if ((m_ofn.Flags & OFN_ENABLETEMPLATE) && m_ofn.hInstance == NULL)
        m_ofn.hInstance = AfxFindResourceHandle(m_ofn.lpTemplateName, (LPCSTR)RT_DIALOG);

    // PreModal gives the owner window, and PostModal runs after the dialog whatever the result.
    m_ofn.hwndOwner = PreModal();
    // The Open or the Save entry point is named by string. Any FALSE result becomes IDCANCEL.
    BOOL bResult = fx::RunCommonDialog(m_bOpenFileDialog ? "GetOpenFileNameA" : "GetSaveFileNameA", &m_ofn);
    PostModal();
    // After the run, m_hWnd still names the destroyed child window. Detaching clears it, so the
    // getters below read m_ofn instead of sending messages.
    if (m_hWnd != NULL)
        Detach(); // the dialog is gone
    return bResult ? IDOK : IDCANCEL;
}

// Asks the dialog, which is the parent of the hooked child window, for a string in two sends. The
// first send, with no buffer, returns a length nLen, and the second fills a buffer of nLen+1
// characters. For example, a length of 12 gets a 13-character buffer.
CString CFileDialog::SendToDialog(UINT nMsg) const
{
    CString str;
    HWND hWndDlg = ::GetParent(m_hWnd);
    int nLen = (int)::SendMessageA(hWndDlg, nMsg, 0, 0);
    // Zero or a negative result gives an empty string without the second send.
    if (nLen <= 0)
        return str;
    ::SendMessageA(hWndDlg, nMsg, (WPARAM)(nLen + 1), (LPARAM)str.GetBuffer(nLen + 1));
    // With no length given, ReleaseBuffer takes the text up to the first NUL.
    str.ReleaseBuffer();
    return str;
}

CString CFileDialog::GetPathName() const
{
    // While the dialog is open, the live choice is asked of it. After the run, the buffer in m_ofn
    // is read.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        return SendToDialog(CDM_GETFILEPATH);
    if (m_ofn.lpstrFile == NULL)
        return CString();
    // With several names the first full path.
    if (m_ofn.Flags & OFN_ALLOWMULTISELECT) {
        // The position walk also handles a multi-select run where only one name was picked, in
        // which case the buffer holds a full path.
        POSITION pos = GetStartPosition();
        if (pos != NULL)
            return GetNextPathName(pos);
    }
    return m_ofn.lpstrFile;
}

CString CFileDialog::GetFileName() const
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        return SendToDialog(CDM_GETSPEC);
    // After the run only the full path is left, so the name part is split off it.
    return fx::PathFileName(GetPathName());
}

CString CFileDialog::GetFileExt() const
{
    CString strName = GetFileName();
    // The last dot decides. For example, "a.b.txt" gives "txt", and a name with no dot gives an
    // empty extension.
    int nDot = strName.ReverseFind('.');
    return nDot < 0 ? CString() : strName.Mid(nDot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString strName = GetFileName();
    // A name with no dot is its own title. For example, "a.b.txt" gives "a.b".
    int nDot = strName.ReverseFind('.');
    return nDot < 0 ? strName : strName.Left(nDot);
}

CString CFileDialog::GetFolderPath() const
{
    // The folder is only known while the dialog is open, so after the run this returns an empty
    // string.
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
        return CString();
    return SendToDialog(CDM_GETFOLDERPATH);
}

POSITION CFileDialog::GetStartPosition() const
{
    // The position is a pointer into lpstrFile. An empty buffer, where nothing was chosen, gives
    // NULL so a loop ends at once.
    if (m_ofn.lpstrFile == NULL || m_ofn.lpstrFile[0] == '\0')
        return NULL;
    return (POSITION)m_ofn.lpstrFile;
}

// Walks the list a multi-select run returns: the folder, then each name, each followed by a NUL,
// with an extra NUL after the last. For example, C:\dir, a.txt and b.txt give C:\dir\a.txt and
// then C:\dir\b.txt, and pos becomes NULL after the second.
CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    LPSTR lpsz = (LPSTR)pos;
    if (lpsz == NULL) {
        pos = NULL;
        return CString();
    }
    // At the start position, the first string is either the one full path or the folder.
    if (lpsz == m_ofn.lpstrFile) {
        // One name: a full path followed by one NUL only.
        if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT)) {
            pos = NULL;
            return m_ofn.lpstrFile;
        }
        // Steps past the first string. If the next string is empty, only one name was chosen and
        // the first string is its full path.
        lpsz += lstrlenA(lpsz) + 1;
        if (*lpsz == '\0') {
            pos = NULL;
            return m_ofn.lpstrFile;
        }
    }

    // Several: the folder, then the names.
    CString strPath = m_ofn.lpstrFile;
    CString strName = lpsz;
    // Moves past this name and its NUL. A NUL right there marks the end of the list, so the next
    // position is NULL.
    lpsz += strName.GetLength() + 1;
    pos = *lpsz == '\0' ? NULL : (POSITION)lpsz;

    // A name may already be a full path (a name typed with its folder).
    if (strName.GetLength() >= 2 && (strName[1] == ':' || (strName[0] == '\\' && strName[1] == '\\')))
        return strName;
    // A folder that already ends in a backslash, such as the root C:\, gets no second one.
    if (!strPath.IsEmpty() && strPath[strPath.GetLength() - 1] != '\\')
        strPath += '\\';
    return strPath + strName;
}

void CFileDialog::SetTemplate(UINT nWin3ID, UINT nWin4ID)
{
    // Both IDs become integer resource names, and only the second is used.
    SetTemplate(MAKEINTRESOURCEA(nWin3ID), MAKEINTRESOURCEA(nWin4ID));
}

void CFileDialog::SetTemplate(LPCSTR, LPCSTR lpWin4ID)
{
    // The first template is ignored. hInstance is set here, so DoModal's own module lookup is
    // skipped for this template.
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.lpTemplateName = lpWin4ID;
    m_ofn.hInstance = AfxFindResourceHandle(lpWin4ID, (LPCSTR)RT_DIALOG);
}

// This and the next two calls send to the dialog, the parent of m_hWnd. They only work while the
// dialog is open and the object is attached.
void CFileDialog::SetControlText(int nID, LPCSTR lpsz)
{
    ::SendMessageA(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, (WPARAM)nID, (LPARAM)lpsz);
}

void CFileDialog::HideControl(int nID)
{
    ::SendMessageA(::GetParent(m_hWnd), CDM_HIDECONTROL, (WPARAM)nID, 0);
}

void CFileDialog::SetDefExt(LPCSTR lpsz)
{
    ::SendMessageA(::GetParent(m_hWnd), CDM_SETDEFEXT, 0, (LPARAM)lpsz);
}

// Default handlers. FALSE accepts every name, and OFN_SHAREWARN lets the dialog show its own
// sharing warning.
BOOL CFileDialog::OnFileNameOK() { return FALSE; }
void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}
void CFileDialog::OnTypeChange() {}
UINT CFileDialog::OnShareViolation(LPCSTR) { return OFN_SHAREWARN; }

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Anything the base class handles never reaches the virtual handlers below.
    if (CCommonDialog::OnNotify(wParam, lParam, pResult))
        return TRUE;

    OFNOTIFYA* pNotify = (OFNOTIFYA*)lParam;
    // The dialog keeps its own state; the filter index and the read-only
    // choice are copied back so the handlers see them in m_ofn.
    if (pNotify->lpOFN != NULL && pNotify->lpOFN != &m_ofn) {
        m_ofn.nFilterIndex = pNotify->lpOFN->nFilterIndex;
        m_ofn.Flags = (m_ofn.Flags & ~OFN_READONLY) | (pNotify->lpOFN->Flags & OFN_READONLY);
    }

    LRESULT lResult = 0;
    switch (pNotify->hdr.code) {
    case CDN_INITDONE:
        OnInitDone();
        break;
    case CDN_SELCHANGE:
        OnFileNameChange();
        break;
    case CDN_FOLDERCHANGE:
        OnFolderChange();
        break;
    case CDN_SHAREVIOLATION:
        lResult = OnShareViolation(pNotify->pszFile);
        break;
    case CDN_HELP:
        // Help becomes the ID_HELP command on the child window.
        SendMessage(WM_COMMAND, ID_HELP);
        break;
    case CDN_FILEOK:
        // Non-zero refuses the name.
        lResult = OnFileNameOK() ? 1 : 0;
        break;
    case CDN_TYPECHANGE:
        OnTypeChange();
        break;
    default:
        // Unknown notifications return FALSE and leave DWLP_MSGRESULT untouched.
        return FALSE;
    }
    if (pResult != NULL)
        *pResult = lResult;
    // The dialog reads the answer from the child's dialog result.
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, lResult);
    return TRUE;
}

// ---------------------------------------------------------------------------
// CFontDialog

CFontDialog::CFontDialog(LPLOGFONTA lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    ZeroMemory(&m_cf, sizeof(m_cf));
    ZeroMemory(&m_lf, sizeof(m_lf));
    m_szStyleName[0] = '\0';
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.lpszStyle = m_szStyleName;
    m_cf.Flags = dwFlags;
    // lpLogFont points at the member m_lf, so the chosen font ends up in m_lf.
    m_cf.lpLogFont = &m_lf;
    if (lplfInitial != NULL) {
        m_lf = *lplfInitial;
        // The initial font is copied in, and CF_INITTOLOGFONTSTRUCT makes the dialog start from
        // it. Without an initial font the flag is not added.
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (pdcPrinter != NULL) {
        // The printer DC handle is stored as it is, and CF_PRINTERFONTS lists its fonts. The CDC
        // must stay valid until DoModal returns.
        m_cf.hDC = pdcPrinter->m_hDC;
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal()
{
    m_cf.hwndOwner = PreModal();
    BOOL bResult = fx::RunCommonDialog("ChooseFontA", &m_cf);
    PostModal();
    return bResult ? IDOK : IDCANCEL;
}

void CFontDialog::GetCurrentFont(LPLOGFONTA lplf)
{
    // With a window attached, the live selection is asked of the dialog. Otherwise the last result
    // kept in m_lf is copied.
    if (m_hWnd != NULL)
        SendMessage(WM_CHOOSEFONT_GETLOGFONT, 0, (LPARAM)lplf);
    else
        *lplf = m_lf;
}

// ---------------------------------------------------------------------------
// CColorDialog

COLORREF* PASCAL CColorDialog::GetSavedCustomColors()
{
    // Sixteen custom colours shared by every CColorDialog in the process, all white at first.
    // lpCustColors points here, so the user's custom colours carry over to the next dialog.
    static COLORREF s_colors[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return s_colors;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    ZeroMemory(&m_cc, sizeof(m_cc));
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags;
    // Only a non-zero clrInit sets CC_RGBINIT. RGB(0,0,0) equals 0, so passing it does not set the
    // flag.
    if ((m_cc.rgbResult = clrInit) != 0)
        m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    m_cc.hwndOwner = PreModal();
    BOOL bResult = fx::RunCommonDialog("ChooseColorA", &m_cc);
    PostModal();
    return bResult ? IDOK : IDCANCEL;
}

void CColorDialog::SetCurrentColor(COLORREF clr)
{
    if (m_hWnd == NULL) {
        // Before the dialog runs, the colour is only stored as its starting value.
        m_cc.rgbResult = clr;
        m_cc.Flags |= CC_RGBINIT;
        return;
    }
    // The dialog's red, green and blue edits.
    SetDlgItemInt(706, GetRValue(clr), FALSE);
    SetDlgItemInt(707, GetGValue(clr), FALSE);
    SetDlgItemInt(708, GetBValue(clr), FALSE);
}

// ---------------------------------------------------------------------------
// CPrintDialog

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    ZeroMemory(&m_pd, sizeof(m_pd));
    m_pd.lStructSize = sizeof(m_pd);
    // Setup-only runs the print setup dialog. Otherwise PD_RETURNDC asks for a device context of
    // the chosen printer in m_pd.hDC.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal()
{
    m_pd.hwndOwner = PreModal();
    BOOL bResult = fx::RunCommonDialog("PrintDlgA", &m_pd);
    PostModal();
    return bResult ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    DWORD dwFlags = m_pd.Flags;
    // PD_RETURNDEFAULT makes PrintDlgA fill in the default printer's data without showing a
    // dialog. The caller's flags are restored afterwards, so a later DoModal is not affected.
    m_pd.Flags |= PD_RETURNDEFAULT;
    m_pd.hwndOwner = NULL;
    BOOL bResult = fx::RunCommonDialog("PrintDlgA", &m_pd);
    m_pd.Flags = dwFlags;
    return bResult;
}

int CPrintDialog::GetCopies() const
{
    // With PD_USEDEVMODECOPIES the count is read from the DEVMODE, or is 1 when there is no
    // DEVMODE. GetDevMode locked the block, so it is unlocked after the read.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODEA lpDevMode = GetDevMode();
        int nCopies = lpDevMode != NULL ? lpDevMode->dmCopies : 1;
        if (m_pd.hDevMode != NULL)
            ::GlobalUnlock(m_pd.hDevMode);
        return nCopies;
    }
    return m_pd.nCopies;
}

LPDEVMODEA CPrintDialog::GetDevMode() const
{
    // Returns a locked pointer, and each caller must GlobalUnlock m_pd.hDevMode when done, as
    // GetCopies does.
    return m_pd.hDevMode != NULL ? (LPDEVMODEA)::GlobalLock(m_pd.hDevMode) : NULL;
}

// Fields 0, 1 and 2 of the DEVNAMES block: driver, device and port.
CString CPrintDialog::GetDriverName() const { return DevNamesField(m_pd.hDevNames, 0); }
CString CPrintDialog::GetDeviceName() const { return DevNamesField(m_pd.hDevNames, 1); }
CString CPrintDialog::GetPortName() const { return DevNamesField(m_pd.hDevNames, 2); }

HDC CPrintDialog::CreatePrinterDC()
{
    // The new DC is both stored in m_pd.hDC and returned, replacing any handle already there.
    m_pd.hDC = CreateDCFromHandles(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

// ---------------------------------------------------------------------------
// CPageSetupDialog

CPageSetupDialog::CPageSetupDialog(DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    ZeroMemory(&m_psd, sizeof(m_psd));
    m_psd.lStructSize = sizeof(m_psd);
    m_psd.Flags = dwFlags;
}

INT_PTR CPageSetupDialog::DoModal()
{
    m_psd.hwndOwner = PreModal();
    BOOL bResult = fx::RunCommonDialog("PageSetupDlgA", &m_psd);
    PostModal();
    return bResult ? IDOK : IDCANCEL;
}

void CPageSetupDialog::GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const
{
    // Either pointer may be NULL to skip that rectangle.
    if (lpRectMargins != NULL)
        *lpRectMargins = m_psd.rtMargin;
    if (lpRectMinMargins != NULL)
        *lpRectMinMargins = m_psd.rtMinMargin;
}

LPDEVMODEA CPageSetupDialog::GetDevMode() const
{
    // The same locking rule as CPrintDialog::GetDevMode: the caller unlocks m_psd.hDevMode.
    return m_psd.hDevMode != NULL ? (LPDEVMODEA)::GlobalLock(m_psd.hDevMode) : NULL;
}

CString CPageSetupDialog::GetDriverName() const { return DevNamesField(m_psd.hDevNames, 0); }
CString CPageSetupDialog::GetDeviceName() const { return DevNamesField(m_psd.hDevNames, 1); }
CString CPageSetupDialog::GetPortName() const { return DevNamesField(m_psd.hDevNames, 2); }

HDC CPageSetupDialog::CreatePrinterDC()
{
    // The DC is only returned, not stored in m_psd.
    return CreateDCFromHandles(m_psd.hDevNames, m_psd.hDevMode);
}
