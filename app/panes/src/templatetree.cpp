// templatetree.cpp - the Template Explorer: the template files on disk, the
// tree over them and its pane.
#include "templatetree.h"

#include "apphelpers.h"
#include "editorframe.h"
#include "panewnd.h"
#include "scintillawrap.h"
#include "templatedlg.h"
#include "textfile.h"

#include <fx/except.h>

#include "resource.h"

#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kTopLabel[] = "Templates";
const char kNewFolder[] = "New Folder";
const char kAskDeleteFolder[] = "Delete this folder and all its sub items?";

CString JoinPath(const CString& strFolder, LPCSTR lpszName)
{
    CString strPath;
    strPath.Format("%s\\%s", (LPCSTR)strFolder, lpszName);
    return strPath;
}

void ReportBadName(LPCSTR lpszName)
{
    CString strMsg;
    strMsg.Format("\"%s\" cannot name a template: a name may not be \".\" or \"..\", a device name such as CON or NUL, "
                  "end in a dot or a space, nor hold any of \\ / : * ? \" < > |.",
                  lpszName);
    AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
}

// A folder's identity: its volume and its index on it (every path that leads
// to one folder, through links or not, gives the same).
bool GetFolderId(LPCSTR lpszPath, CSolutionBarTemplateTree::FolderId& id)
{
    HANDLE hFolder = ::CreateFileA(lpszPath, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (hFolder == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool bOk = ::GetFileInformationByHandle(hFolder, &info) != FALSE;
    ::CloseHandle(hFolder);
    if (bOk)
        id = CSolutionBarTemplateTree::FolderId(info.dwVolumeSerialNumber, ((ULONGLONG)info.nFileIndexHigh << 32) | info.nFileIndexLow);
    return bOk;
}

void ReportNotCreated(LPCSTR lpszName, LPCSTR lpszReason)
{
    CString strMsg;
    strMsg.Format("The template \"%s\" could not be created.\n\n%s", lpszName, lpszReason);
    AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// ===========================================================================
// Files

CString GetTemplateFolder()
{
    return GetAppDataFolder() + "\\Templates";
}

namespace {

// At most TEMPLATE_READ_MAX bytes of a template file as they are on disk;
// FALSE (the system's error code set) when it cannot be opened or read.
BOOL ReadTemplateHead(LPCSTR lpszPath, std::string& bytes, LONGLONG& nFileSize)
{
    bytes.clear();
    nFileSize = -1;
    HANDLE hFile = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER size;
    if (::GetFileSizeEx(hFile, &size))
        nFileSize = size.QuadPart;
    std::vector<char> buffer(TEMPLATE_READ_MAX, '\0');
    DWORD nTotal = 0;
    BOOL bRead = TRUE;
    while (nTotal < TEMPLATE_READ_MAX) {
        DWORD nRead = 0;
        if (!::ReadFile(hFile, buffer.data() + nTotal, TEMPLATE_READ_MAX - nTotal, &nRead, NULL)) {
            bRead = FALSE;
            break;
        }
        if (nRead == 0)
            break;
        nTotal += nRead;
    }
    const DWORD dwError = ::GetLastError();
    ::CloseHandle(hFile);
    if (!bRead) {
        ::SetLastError(dwError);
        return FALSE;
    }
    bytes.assign(buffer.data(), nTotal);
    return TRUE;
}

// How many bytes at the end of a UTF-8 text begin a letter they do not
// finish (0 to 3).
size_t PartialUtf8Tail(const std::string& bytes)
{
    const size_t n = bytes.size();
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
        const unsigned char c = (unsigned char)bytes[n - back];
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return need > back ? back : 0;
    }
    return 0;
}

// The text of bytes cut at the read bound from a longer file: it ends with
// the last whole letter. Half a letter would go into the document as a
// stray byte or a replacement mark (written into the file with its next
// save).
std::string DecodeCutText(const std::string& bytes, LONGLONG nFileSize)
{
    int nEncoding = ENC_UTF8;
    std::string text = DecodeFileText(bytes.data(), bytes.size(), nFileSize, &nEncoding);
    size_t nWhole = bytes.size();
    if (IsUtf16Encoding(nEncoding)) {
        nWhole &= ~(size_t)1;
        // The first half of a pair of surrogates (a letter beyond U+FFFF).
        const unsigned char cHigh = nWhole < 2 ? 0
                                    : (unsigned char)bytes[nEncoding == ENC_UTF16LE ? nWhole - 1 : nWhole - 2];
        if (cHigh >= 0xD8 && cHigh <= 0xDB)
            nWhole -= 2;
    } else {
        nWhole -= PartialUtf8Tail(bytes);
    }
    if (nWhole == bytes.size())
        return text;
    int nWholeEncoding = ENC_UTF8;
    std::string whole = DecodeFileText(bytes.data(), nWhole, nFileSize, &nWholeEncoding);
    // An ANSI text's last letter only looked like the start of a UTF-8 one.
    if (!IsUtf16Encoding(nEncoding) && nWholeEncoding != ENC_UTF8)
        return text;
    return whole;
}

// A template's text up to its first NUL character: its bytes as they are,
// or (bDecode) read as a document of those bytes is. Saved as UTF-16 or in
// the ANSI code page, or with a byte-order mark, a template goes into the
// editor's UTF-8 only so: as raw bytes it would bring NULs, wrong letters or
// an invisible mark into the text.
BOOL ReadTemplate(LPCSTR lpszPath, CString& strText, bool bDecode)
{
    strText.Empty();
    std::string bytes;
    LONGLONG nFileSize = -1;
    if (!ReadTemplateHead(lpszPath, bytes, nFileSize))
        return FALSE;
    if (!bDecode)
        strText = bytes.c_str();
    else if (nFileSize > (LONGLONG)bytes.size())
        strText = DecodeCutText(bytes, nFileSize).c_str();
    else
        strText = DecodeFileText(bytes.data(), bytes.size(), nFileSize).c_str();
    return TRUE;
}

} // namespace

BOOL ReadTemplateBytes(LPCSTR lpszPath, CString& strText)
{
    return ReadTemplate(lpszPath, strText, false);
}

BOOL ReadTemplateText(LPCSTR lpszPath, CString& strText)
{
    return ReadTemplate(lpszPath, strText, true);
}

CString ReadTemplateFile(LPCSTR lpszPath)
{
    CString strText;
    ReadTemplateText(lpszPath, strText);
    return strText;
}

namespace {

// A name Windows takes for a device in any folder: CON, PRN, AUX, NUL,
// COM1-COM9, LPT1-LPT9, CONIN$ and CONOUT$, in any letter case, alone or
// before an extension ("nul.txt"), spaces before the dot ignored. A file
// "created" under such a name is the device: what is written goes to it
// and nothing lands in the folder.
bool IsDeviceName(LPCSTR lpszName)
{
    std::string base(lpszName);
    base = base.substr(0, base.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = (char)toupper((unsigned char)c);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$")
        return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

} // namespace

BOOL IsValidTemplateName(LPCSTR lpszName)
{
    if (lpszName == NULL || *lpszName == '\0' || strcmp(lpszName, ".") == 0 || strcmp(lpszName, "..") == 0)
        return FALSE;
    for (const char* p = lpszName; *p != '\0'; ++p)
        if ((unsigned char)*p < 32 || strchr("\\/:*?\"<>|", *p) != NULL)
            return FALSE;
    // Windows drops a dot or space at the end of a name: the file would land
    // under another name than the one shown.
    const char cLast = lpszName[strlen(lpszName) - 1];
    if (cLast == '.' || cLast == ' ')
        return FALSE;
    return !IsDeviceName(lpszName);
}

BOOL DeleteTemplatePath(LPCSTR lpszPath)
{
    if (lpszPath == NULL || *lpszPath == '\0')
        return FALSE;
    // Gone already (deleted or moved outside the editor): nothing is left
    // to delete, and its item must be able to go.
    if (::GetFileAttributesA(lpszPath) == INVALID_FILE_ATTRIBUTES) {
        const DWORD dwError = ::GetLastError();
        if (dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND)
            return TRUE;
    }
    std::string from(lpszPath);
    from.append(2, '\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
    return ::SHFileOperationA(&op) == 0 && ::GetFileAttributesA(lpszPath) == INVALID_FILE_ATTRIBUTES;
}

namespace {

// Why a file or folder that a delete left behind is still there, in words:
// for a folder, the first thing in it that is still there ("Sub\a.txt: ...").
CString WhyStillThere(const CString& strPath, const CString& strShown)
{
    const DWORD dwAttributes = ::GetFileAttributesA(strPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return fx::SystemErrorText(::GetLastError());
    const CString strPrefix = strShown.IsEmpty() ? CString() : strShown + ": ";
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        WIN32_FIND_DATAA data;
        HANDLE hFind = ::FindFirstFileA(JoinPath(strPath, "*"), &data);
        if (hFind != INVALID_HANDLE_VALUE) {
            CString strName;
            do {
                if (strcmp(data.cFileName, ".") != 0 && strcmp(data.cFileName, "..") != 0)
                    strName = data.cFileName;
            } while (strName.IsEmpty() && ::FindNextFileA(hFind, &data));
            ::FindClose(hFind);
            if (!strName.IsEmpty())
                return WhyStillThere(JoinPath(strPath, strName),
                                     strShown.IsEmpty() ? strName : JoinPath(strShown, strName));
        }
    }
    if (dwAttributes & FILE_ATTRIBUTE_READONLY)
        return strPrefix + "It is read-only.";
    HANDLE hFile = ::CreateFileA(strPath, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return strPrefix + fx::SystemErrorText(::GetLastError());
    ::CloseHandle(hFile);
    return strPrefix + "It may be in use by another program.";
}

// A delete that failed left the template or folder (or part of a folder)
// on the disk: the user answered Yes and must know it is still there.
void ReportNotDeleted(LPCSTR lpszWhat, LPCSTR lpszName, LPCSTR lpszPath)
{
    CString strMsg;
    strMsg.Format("The %s \"%s\" could not be deleted.\n\n%s", lpszWhat, lpszName,
                  WhyStillThere(lpszPath, CString()).GetString());
    AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

BOOL FolderHoldsAnything(LPCSTR lpszPath)
{
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(JoinPath(lpszPath, "*"), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    BOOL bAny = FALSE;
    do {
        if (strcmp(data.cFileName, ".") != 0 && strcmp(data.cFileName, "..") != 0)
            bAny = TRUE;
    } while (!bAny && ::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return bAny;
}

// ===========================================================================
// CSolutionBarTemplateTree

IMPLEMENT_DYNAMIC(CSolutionBarTemplateTree, CBaseTreeCtrl)

BEGIN_MESSAGE_MAP(CSolutionBarTemplateTree, CBaseTreeCtrl)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_COMMAND(ID_TEMPLATE_ADD_TO_DOCUMENT, OnAddToDocument)
    ON_COMMAND(ID_TEMPLATE_COPY, OnCopy)
    ON_COMMAND(ID_TEMPLATE_CREATE, OnCreateTemplate)
    ON_COMMAND(ID_TEMPLATE_EDIT, OnEditTemplate)
    ON_COMMAND(ID_TEMPLATE_DELETE, OnDeleteTemplate)
    ON_COMMAND(ID_TEMPLATE_CREATE_FOLDER, OnCreateFolder)
    ON_COMMAND(ID_TEMPLATE_RENAME_FOLDER, OnRenameFolder)
    ON_COMMAND(ID_TEMPLATE_DELETE_FOLDER, OnDeleteFolder)
END_MESSAGE_MAP()

CSolutionBarTemplateTree::CSolutionBarTemplateTree() : m_strFolder(GetTemplateFolder()), m_bInsertAllowed(TRUE) {}

CSolutionBarTemplateTree::~CSolutionBarTemplateTree() = default;

BOOL CSolutionBarTemplateTree::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS |
                TVS_SINGLEEXPAND | TVS_FULLROWSELECT;
    return CBaseTreeCtrl::PreCreateWindow(cs);
}

int CSolutionBarTemplateTree::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CBaseTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    FillFromFolder(NULL, m_strFolder, TRUE);
    return 0;
}

HTREEITEM CSolutionBarTemplateTree::InsertNode(HTREEITEM hParent, LPCSTR lpszName, LPCSTR lpszPath, BOOL bFolder)
{
    TreeNodeInfo* pNode = m_store.Add(lpszName, lpszPath, 0, 0, bFolder ? 1 : 0);
    int nImage = bFolder ? TEMPL_IMAGE_FOLDER : TEMPL_IMAGE_FILE;
    int nSelected = bFolder ? TEMPL_IMAGE_FOLDER_OPEN : TEMPL_IMAGE_FILE_SELECTED;
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, lpszName, nImage, nSelected, 0, 0,
                      (LPARAM)pNode, hParent, TVI_LAST);
}

BOOL CSolutionBarTemplateTree::FillFromFolder(HTREEITEM hParent, LPCSTR lpszFolder, BOOL bInsert)
{
    CString strFolder = lpszFolder != NULL ? lpszFolder : "";
    if (hParent == NULL) {
        m_bInsertAllowed = bInsert;
        m_strFolder = strFolder;
        if (GetImageList(TVSIL_NORMAL) == NULL)
            LoadImageList(IDB_TEMPLATE_TREE);
        DeleteAllItems();
        m_store.Clear();
        hParent = InsertNode(TVI_ROOT, kTopLabel, strFolder, TRUE);
    }
    if (strFolder.IsEmpty())
        return FALSE;
    std::vector<FolderId> chain;
    FillBelow(hParent, strFolder, chain);
    return TRUE;
}

// The walk goes down TEMPLATE_DEPTH_MAX folders at most, shows a link or
// junction as an empty folder without following it, and follows no folder
// that is one of those it stands in (a loop the system shows as a plain
// folder): links that loop would otherwise have it walk without end.
void CSolutionBarTemplateTree::FillBelow(HTREEITEM hParent, const CString& strFolder, std::vector<FolderId>& chain)
{
    FolderId id;
    if (!GetFolderId(strFolder, id) || std::find(chain.begin(), chain.end(), id) != chain.end() ||
        chain.size() >= TEMPLATE_DEPTH_MAX)
        return;
    chain.push_back(id);
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(JoinPath(strFolder, "*"), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            if (strcmp(data.cFileName, ".") == 0 || strcmp(data.cFileName, "..") == 0)
                continue;
            CString strPath = JoinPath(strFolder, data.cFileName);
            if (strPath.GetLength() >= (int)sizeof(TreeNodeInfo::pathname) ||
                strlen(data.cFileName) >= sizeof(TreeNodeInfo::label))
                continue; // a record could not hold it
            BOOL bFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            HTREEITEM hItem = InsertNode(hParent, data.cFileName, strPath, bFolder);
            if (hItem != NULL && bFolder && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                FillBelow(hItem, strPath, chain);
        } while (::FindNextFileA(hFind, &data));
        ::FindClose(hFind);
    }
    chain.pop_back();
}

HTREEITEM CSolutionBarTemplateTree::TargetFolder() const
{
    HTREEITEM hItem = GetSelectedItem();
    if (hItem == NULL)
        return GetRootItem();
    if (!IsFolderItem(hItem))
        hItem = GetParentItem(hItem);
    return hItem != NULL ? hItem : GetRootItem();
}

HTREEITEM CSolutionBarTemplateTree::FindChild(HTREEITEM hParent, LPCSTR lpszName) const
{
    for (HTREEITEM h = GetChildItem(hParent); h != NULL; h = GetNextSiblingItem(h)) {
        const TreeNodeInfo* pNode = GetNode(h);
        if (pNode != NULL && ::lstrcmpiA(pNode->label, lpszName) == 0)
            return h;
    }
    return NULL;
}

// --- inserting --------------------------------------------------------------------

BOOL CSolutionBarTemplateTree::AddToDocument()
{
    HTREEITEM hItem = GetSelectedItem();
    IEditorFrame* pFrame = GetEditorFrame();
    CMFCScintilla* pEditor = pFrame != NULL ? pFrame->GetCurrentEditor() : NULL;
    CString strText;
    if (pEditor == NULL || !IsFileItem(hItem) || !ReadItemText(hItem, strText))
        return FALSE;
    pEditor->InsertTemplateText(strText);
    return TRUE;
}

BOOL CSolutionBarTemplateTree::ReadItemText(HTREEITEM hItem, CString& strText, BOOL bAsOnDisk) const
{
    const TreeNodeInfo* pNode = GetNode(hItem);
    if (pNode != NULL &&
        (bAsOnDisk ? ReadTemplateBytes(pNode->pathname, strText) : ReadTemplateText(pNode->pathname, strText)))
        return TRUE;
    // An empty text would replace the selection or empty the clipboard.
    const DWORD dwError = ::GetLastError();
    CString strMsg;
    strMsg.Format("The template \"%s\" cannot be read.\n\n%s", pNode != NULL ? pNode->label : "",
                  fx::SystemErrorText(dwError).GetString());
    AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CSolutionBarTemplateTree::CopyToClipboard()
{
    HTREEITEM hItem = GetSelectedItem();
    CString strText;
    if (!IsFileItem(hItem) || !ReadItemText(hItem, strText))
        return FALSE;
    // As Unicode text too: as bare bytes a Unicode program would read its
    // letters in the ANSI code page.
    return CopyTextToClipboard(m_hWnd, strText);
}

// --- creating and editing -------------------------------------------------------------

HTREEITEM CSolutionBarTemplateTree::CreateTemplate(LPCSTR lpszName, LPCSTR lpszText)
{
    if (!IsValidTemplateName(lpszName)) {
        ReportBadName(lpszName != NULL ? lpszName : "");
        return NULL;
    }
    HTREEITEM hFolder = TargetFolder();
    const TreeNodeInfo* pFolder = GetNode(hFolder);
    if (pFolder == NULL || pFolder->pathname[0] == '\0') {
        ReportNotCreated(lpszName, "There is no Templates folder to hold it.");
        return NULL;
    }
    // A name the item's record cannot hold whole: its item would show it
    // cut, a move or a rename of its folder would go by the cut name, and
    // the tree would leave the file out at the next start.
    if (strlen(lpszName) >= sizeof(TreeNodeInfo::label)) {
        ReportNotCreated(lpszName, "Its name is too long.");
        return NULL;
    }
    CString strPath = JoinPath(pFolder->pathname, lpszName);
    if (FindChild(hFolder, lpszName) != NULL || ::GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES) {
        CString strMsg;
        strMsg.Format("There is already a template or folder named \"%s\" there.", lpszName);
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return NULL;
    }
    if (strPath.GetLength() >= (int)sizeof(TreeNodeInfo::pathname)) {
        ReportNotCreated(lpszName, "Its path would be too long.");
        return NULL;
    }
    size_t nLength = lpszText != NULL ? strlen(lpszText) : 0;
    // CREATE_NEW: a file made meanwhile by someone else is not overwritten.
    HANDLE hFile = ::CreateFileA(strPath, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE) {
        ReportNotCreated(lpszName, fx::SystemErrorText(::GetLastError()));
        return NULL;
    }
    // Every byte written and on the disk, or no file at all (a full disk).
    DWORD nWritten = 0;
    BOOL bOk = nLength == 0 || ::WriteFile(hFile, lpszText, (DWORD)nLength, &nWritten, NULL);
    // A write that took fewer bytes than it was given sets no error of its
    // own: the disk is full.
    if (bOk && nLength != 0 && nWritten != nLength) {
        ::SetLastError(ERROR_DISK_FULL);
        bOk = FALSE;
    }
    bOk = bOk && ::FlushFileBuffers(hFile);
    const DWORD dwError = ::GetLastError();
    ::CloseHandle(hFile);
    if (!bOk) {
        ::DeleteFileA(strPath);
        ReportNotCreated(lpszName, fx::SystemErrorText(dwError));
        return NULL;
    }
    HTREEITEM hItem = InsertNode(hFolder, lpszName, strPath, FALSE);
    SetModified(TRUE);
    return hItem;
}

void CSolutionBarTemplateTree::AskCreateTemplate(LPCSTR lpszText)
{
    // A template that is not made (a refused name, a folder gone, a full
    // disk: CreateTemplate has said why) brings the dialog back with the
    // name and text as they were, until it is made or the user cancels.
    CString strName, strText = lpszText != NULL ? lpszText : "";
    for (;;) {
        CTemplateManager dlg(strName, strText, this);
        if (dlg.DoModal() != IDOK)
            return;
        strName = dlg.GetName();
        strText = dlg.GetText();
        if (CreateTemplate(strName, strText) != NULL)
            return;
    }
}

BOOL CSolutionBarTemplateTree::EditTemplate(LPCSTR lpszName, LPCSTR lpszText)
{
    HTREEITEM hItem = GetSelectedItem();
    if (!IsFileItem(hItem))
        return FALSE;
    // A new name that is refused leaves the file under its old name; the
    // edited text is written into it all the same, so it is not lost.
    BOOL bRenamed = TRUE;
    if (strcmp(GetNode(hItem)->label, lpszName) != 0) {
        // A name another template or folder there has (in any letter case;
        // the template's own in another case is a rename) is said so: the
        // dialog is gone, and a beep alone left the user thinking the
        // template had its new name.
        HTREEITEM hParent = GetParentItem(hItem);
        const TreeNodeInfo* pParent = GetNode(hParent);
        HTREEITEM hOther = FindChild(hParent, lpszName);
        const BOOL bTaken =
            (hOther != NULL && hOther != hItem) ||
            (::lstrcmpiA(GetNode(hItem)->label, lpszName) != 0 && pParent != NULL &&
             ::GetFileAttributesA(JoinPath(pParent->pathname, lpszName)) != INVALID_FILE_ATTRIBUTES);
        if (!IsValidTemplateName(lpszName)) {
            ReportBadName(lpszName);
            bRenamed = FALSE;
        } else if (bTaken) {
            CString strMsg;
            strMsg.Format("There is already a template or folder named \"%s\" there. The template keeps its name "
                          "\"%s\".",
                          lpszName, GetNode(hItem)->label);
            AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
            bRenamed = FALSE;
        } else if (!Rename(hItem, lpszName)) {
            bRenamed = FALSE;
        }
    }
    size_t nLength = lpszText != NULL ? strlen(lpszText) : 0;
    BOOL bWritten = WriteFileSafely(GetNode(hItem)->pathname, lpszText != NULL ? lpszText : "", nLength);
    if (!bWritten) {
        // The file keeps what it held: the user must know the edit is not in it.
        const DWORD dwError = ::GetLastError();
        CString strMsg;
        strMsg.Format("The template \"%s\" could not be saved.\n\n%s", GetNode(hItem)->label,
                      fx::SystemErrorText(dwError).GetString());
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
    }
    return bRenamed && bWritten;
}

void CSolutionBarTemplateTree::UpdatePathsBelow(HTREEITEM hItem)
{
    const TreeNodeInfo* pParent = GetNode(hItem);
    if (pParent == NULL)
        return;
    for (HTREEITEM h = GetChildItem(hItem); h != NULL; h = GetNextSiblingItem(h)) {
        TreeNodeInfo* pNode = reinterpret_cast<TreeNodeInfo*>(GetItemData(h));
        if (pNode == NULL)
            continue;
        pNode->SetPath(JoinPath(pParent->pathname, pNode->label));
        UpdatePathsBelow(h);
    }
}

namespace {

// Moves a file or folder, never over another. A new name that differs only
// in letter case goes through a name of its own on the way: a file system
// that finds names in any case (Wine's over a case-sensitive one) takes the
// new name for the old file, and a direct move changes nothing.
BOOL MoveTemplatePath(const CString& strFrom, const CString& strTo)
{
    if (strFrom.CompareNoCase(strTo) != 0)
        return ::MoveFileA(strFrom, strTo);
    CString strStep;
    for (int i = 0; i < 100; ++i) {
        strStep.Format("%s.renaming%d", strFrom.GetString(), i);
        if (::GetFileAttributesA(strStep) == INVALID_FILE_ATTRIBUTES)
            break;
    }
    if (!::MoveFileA(strFrom, strStep))
        return FALSE;
    if (::MoveFileA(strStep, strTo))
        return TRUE;
    const DWORD dwError = ::GetLastError();
    ::MoveFileA(strStep, strFrom);
    ::SetLastError(dwError);
    return FALSE;
}

} // namespace

BOOL CSolutionBarTemplateTree::Rename(HTREEITEM hItem, LPCSTR lpszName)
{
    TreeNodeInfo* pNode = hItem != NULL ? reinterpret_cast<TreeNodeInfo*>(GetItemData(hItem)) : NULL;
    HTREEITEM hParent = hItem != NULL ? GetParentItem(hItem) : NULL;
    const TreeNodeInfo* pParent = GetNode(hParent);
    CString strName = lpszName != NULL ? lpszName : "";
    if (strName.IsEmpty() && hItem != NULL) {
        EditLabel(hItem);
        return FALSE;
    }
    CString strNewPath = pParent != NULL ? JoinPath(pParent->pathname, strName) : CString();
    BOOL bOk = pNode != NULL && pParent != NULL && IsValidTemplateName(strName) &&
               strNewPath.GetLength() < (int)sizeof(pNode->pathname) && strName.GetLength() < (int)sizeof(pNode->label);
    if (bOk && strNewPath.Compare(pNode->pathname) != 0)
        bOk = MoveTemplatePath(pNode->pathname, strNewPath);
    if (!bOk) {
        if (pNode != NULL)
            SetItemText(hItem, pNode->label);
        ::MessageBeep((UINT)-1);
        return FALSE;
    }
    pNode->SetLabel(strName);
    pNode->SetPath(strNewPath);
    SetItemText(hItem, strName);
    UpdatePathsBelow(hItem);
    SetModified(TRUE);
    return TRUE;
}

void CSolutionBarTemplateTree::RenameItem(HTREEITEM hItem, LPCSTR lpszText, int)
{
    Rename(hItem, lpszText);
}

BOOL CSolutionBarTemplateTree::ItemMoved(HTREEITEM hDragItem, HTREEITEM hTarget)
{
    TreeNodeInfo* pNode = hDragItem != NULL ? reinterpret_cast<TreeNodeInfo*>(GetItemData(hDragItem)) : NULL;
    HTREEITEM hFolder = DropParent(hTarget);
    const TreeNodeInfo* pFolder = hFolder != TVI_ROOT ? GetNode(hFolder) : NULL;
    if (pNode == NULL || pFolder == NULL || pFolder->pathname[0] == '\0') {
        ::MessageBeep((UINT)-1);
        return FALSE;
    }
    // Within its own folder only the order in the tree changes.
    if (hFolder == GetParentItem(hDragItem))
        return TRUE;
    CString strNewPath = JoinPath(pFolder->pathname, pNode->label);
    DWORD dwError = ERROR_SUCCESS;
    if (strNewPath.GetLength() >= (int)sizeof(pNode->pathname))
        dwError = ERROR_FILENAME_EXCED_RANGE;
    else if (FindChild(hFolder, pNode->label) != NULL)
        dwError = ERROR_ALREADY_EXISTS;
    else if (!::MoveFileA(pNode->pathname, strNewPath)) // never over a file that is there
        dwError = ::GetLastError();
    if (dwError != ERROR_SUCCESS) {
        CString strMsg;
        strMsg.Format("\"%s\" could not be moved to \"%s\".\n\n%s", pNode->label, pFolder->label,
                      fx::SystemErrorText(dwError).GetString());
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The copy the base makes of the branch takes these records.
    pNode->SetPath(strNewPath);
    UpdatePathsBelow(hDragItem);
    return TRUE;
}

void CSolutionBarTemplateTree::CopyItemData(HTREEITEM, HTREEITEM hNewItem, DWORD_PTR dwData)
{
    const TreeNodeInfo* pOld = reinterpret_cast<const TreeNodeInfo*>(dwData);
    SetItemData(hNewItem, pOld != NULL ? (DWORD_PTR)m_store.Copy(*pOld) : 0);
}

// --- folders and deleting -------------------------------------------------------------

HTREEITEM CSolutionBarTemplateTree::CreateFolder()
{
    HTREEITEM hFolder = TargetFolder();
    const TreeNodeInfo* pFolder = GetNode(hFolder);
    if (pFolder == NULL || pFolder->pathname[0] == '\0')
        return NULL;
    CString strPath = JoinPath(pFolder->pathname, kNewFolder);
    // A folder not made is said so: the command would seem to do nothing.
    if (::GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES) {
        CString strMsg;
        strMsg.Format("There is already a template or folder named \"%s\" there.", kNewFolder);
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return NULL;
    }
    const DWORD dwError = strPath.GetLength() >= (int)sizeof(TreeNodeInfo::pathname) ? ERROR_FILENAME_EXCED_RANGE
                          : ::CreateDirectoryA(strPath, NULL)                     ? ERROR_SUCCESS
                                                                                  : ::GetLastError();
    if (dwError != ERROR_SUCCESS) {
        CString strMsg;
        strMsg.Format("The folder \"%s\" could not be created.\n\n%s", kNewFolder,
                      fx::SystemErrorText(dwError).GetString());
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return NULL;
    }
    HTREEITEM hItem = InsertNode(hFolder, kNewFolder, strPath, TRUE);
    if (hItem == NULL)
        return NULL;
    SetModified(TRUE);
    SelectItem(hItem);
    SetFocus();
    EditLabel(hItem);
    return hItem;
}

void CSolutionBarTemplateTree::DeleteFolder()
{
    HTREEITEM hItem = GetSelectedItem();
    if (!IsFolderItem(hItem))
        return;
    if (GetParentItem(hItem) == NULL) {
        AfxMessageBox(IDS_TEMPLATE_FOLDER_KEEP, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString strPath = GetNode(hItem)->pathname;
    // What the folder holds on disk counts, not what the tree shows.
    if ((ItemHasChildren(hItem) || FolderHoldsAnything(strPath)) &&
        AfxMessageBox(kAskDeleteFolder, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    if (!DeleteTemplatePath(strPath)) {
        // What went before the delete stopped (a template in use, a
        // read-only one) leaves the tree with what is still there.
        DropItemsGone(hItem);
        ReportNotDeleted("folder", GetNode(hItem)->label, strPath);
        return;
    }
    DeleteBranch(hItem);
    SetModified(TRUE);
}

void CSolutionBarTemplateTree::DropItemsGone(HTREEITEM hFolder)
{
    HTREEITEM hChild = GetChildItem(hFolder);
    while (hChild != NULL) {
        HTREEITEM hNext = GetNextSiblingItem(hChild);
        const TreeNodeInfo* pNode = GetNode(hChild);
        if (pNode != NULL && ::GetFileAttributesA(pNode->pathname) == INVALID_FILE_ATTRIBUTES) {
            DeleteBranch(hChild);
            SetModified(TRUE);
        } else if (pNode != NULL && pNode->nFolder) {
            DropItemsGone(hChild);
        }
        hChild = hNext;
    }
}

void CSolutionBarTemplateTree::DeleteTemplate()
{
    HTREEITEM hItem = GetSelectedItem();
    const TreeNodeInfo* pNode = GetNode(hItem);
    if (pNode == NULL) {
        ::MessageBeep((UINT)-1);
        return;
    }
    if (pNode->nFolder)
        return;
    CString strMsg;
    strMsg.Format("Are you sure you want to delete '%s'?", (LPCSTR)GetItemText(hItem));
    if (AfxMessageBox(strMsg, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!DeleteTemplatePath(pNode->pathname)) {
        ReportNotDeleted("template", pNode->label, pNode->pathname);
        return;
    }
    DeleteItem(hItem);
    SetModified(TRUE);
}

// --- messages -------------------------------------------------------------------------

void CSolutionBarTemplateTree::OnDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_bInsertAllowed)
        AddToDocument();
}

void CSolutionBarTemplateTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Enter adds the selected template to the document, as a double click
    // (and the menu's default item) does; on a folder it opens or closes it.
    if (nChar == VK_RETURN) {
        HTREEITEM hItem = GetSelectedItem();
        if (IsFolderItem(hItem))
            Expand(hItem, TVE_TOGGLE);
        else if (IsFileItem(hItem) && m_bInsertAllowed)
            AddToDocument();
        return;
    }
    CBaseTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSolutionBarTemplateTree::OnRButtonDown(UINT nFlags, CPoint point)
{
    UINT nHit = 0;
    HTREEITEM hItem = HitTest(point, &nHit);
    if (hItem != NULL) {
        SelectItem(hItem);
        if (ShowItemMenu(hItem, point))
            return;
    }
    CBaseTreeCtrl::OnRButtonDown(nFlags, point);
}

BOOL CSolutionBarTemplateTree::ShowItemMenu(HTREEITEM hItem, CPoint point)
{
    // The commands go to this tree: 32786 is also the text view's Delete Word.
    const TreeNodeInfo* pNode = GetNode(hItem);
    return pNode != NULL &&
           TrackItemMenu(pNode->nFolder ? IDR_CONTEXT_TEMPLATE_FOLDER : IDR_CONTEXT_TEMPLATE_FILE, point,
                         ID_TEMPLATE_ADD_TO_DOCUMENT);
}

void CSolutionBarTemplateTree::OnAddToDocument()
{
    AddToDocument();
}

void CSolutionBarTemplateTree::OnCopy()
{
    CopyToClipboard();
}

void CSolutionBarTemplateTree::OnCreateTemplate()
{
    AskCreateTemplate("");
}

void CSolutionBarTemplateTree::OnEditTemplate()
{
    HTREEITEM hItem = GetSelectedItem();
    if (!IsFileItem(hItem))
        return;
    // A template that cannot be read is reported, not edited as an empty
    // text that would then be written over it.
    CString strText;
    if (!ReadItemText(hItem, strText, TRUE))
        return;
    // The text read stops at the read bound and at a NUL byte; the edit's
    // save would cut a file holding more than that to what was shown.
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (::GetFileAttributesExA(GetNode(hItem)->pathname, GetFileExInfoStandard, &info) &&
        (info.nFileSizeHigh != 0 || info.nFileSizeLow != (DWORD)strText.GetLength())) {
        CString strMsg;
        strMsg.Format("The template \"%s\" cannot be edited here: it is larger than %d bytes or holds a NUL byte, "
                      "and saving it would cut it to the text shown.",
                      GetNode(hItem)->label, (int)TEMPLATE_READ_MAX);
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A template in the ANSI code page is edited as its letters and written
    // back in that code page: as bytes, each letter beyond ASCII would be
    // no UTF-8 to the edit, which would turn it into U+FFFD.
    const std::string bytes(strText.GetString(), (size_t)strText.GetLength());
    int nEncoding = ENC_UTF8;
    const std::string letters = DecodeFileText(bytes.data(), bytes.size(), -1, &nEncoding);
    const BOOL bAnsi = nEncoding == ENC_ANSI && letters != bytes;
    std::string back;
    if (bAnsi && (!ConvertTextCodePage(letters, FALSE, TRUE, back) || back != bytes)) {
        CString strMsg;
        strMsg.Format("The template \"%s\" cannot be edited here: its bytes are no text of the ANSI code page, "
                      "and saving it would change them.",
                      GetNode(hItem)->label);
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CTemplateManager dlg(GetNode(hItem)->label, bAnsi ? CString(letters.c_str()) : strText, this);
    if (dlg.DoModal() != IDOK)
        return;
    CString strNew = dlg.GetText();
    if (bAnsi) {
        // A letter typed that the code page has no form of would become
        // "?": the text is kept whole as UTF-8, with a mark to say so.
        std::string out;
        BOOL bLossy = FALSE;
        const std::string typed(strNew.GetString(), (size_t)strNew.GetLength());
        if (ConvertTextCodePage(typed, FALSE, TRUE, out, &bLossy) && !bLossy)
            strNew = CString(out.data(), (int)out.size());
        else
            strNew = CString("\xEF\xBB\xBF") + strNew;
    }
    EditTemplate(dlg.GetName(), strNew);
}

void CSolutionBarTemplateTree::OnDeleteTemplate()
{
    DeleteTemplate();
}

void CSolutionBarTemplateTree::OnCreateFolder()
{
    CreateFolder();
}

void CSolutionBarTemplateTree::OnRenameFolder()
{
    HTREEITEM hItem = GetSelectedItem();
    if (!IsFolderItem(hItem) || GetParentItem(hItem) == NULL) {
        ::MessageBeep((UINT)-1);
        return;
    }
    SetFocus();
    EditLabel(hItem);
}

void CSolutionBarTemplateTree::OnDeleteFolder()
{
    DeleteFolder();
}

// ===========================================================================
// CSolutionBarTEContainer

IMPLEMENT_DYNAMIC(CSolutionBarTEContainer, CWnd)

BEGIN_MESSAGE_MAP(CSolutionBarTEContainer, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CSolutionBarTEContainer::Create(CWnd* pParent, UINT nID)
{
    return CreatePaneChild(*this, pParent, nID, "Template Explorer");
}

int CSolutionBarTEContainer::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    return m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, CRect(0, 0, 10, 10), this, 0) ? 0 : -1;
}

void CSolutionBarTEContainer::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_tree.GetSafeHwnd() != NULL)
        m_tree.MoveWindow(0, 0, cx, cy);
}
