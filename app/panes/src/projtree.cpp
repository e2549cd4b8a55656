// projtree.cpp - the Project Explorer: the workspace tree, its records and
// its pane with the folder toolbar.
#include "projtree.h"

#include "editorframe.h"
#include "filedialogs.h"
#include "panewnd.h"
#include "resource.h"
#include "workspacefile.h"

#include <algorithm>
#include <cstring>

namespace {

const char kRootLabel[] = "Project";
const char kNewFolder[] = "New Folder";
const char kAskSave[] = "Save workspace before closing?";
const char kAskDeleteFolder[] = "Delete this folder and all its sub items?";
const char kLabelTooLong[] = "The name \"%s\" is too long for a folder.\n\n"
                             "A folder name may take at most %d bytes: as many letters of English, "
                             "fewer of most other languages. The folder keeps its name.";

// Copies as many bytes as BoundedTextLength allows within nSize - 1, then writes the terminator at
// that count. The target therefore always ends in '\0', and nSize must be at least 1.
void CopyBounded(char* pTarget, size_t nSize, LPCSTR lpszText)
{
    size_t n = BoundedTextLength(lpszText, nSize - 1);
    if (n > 0)
        memcpy(pTarget, lpszText, n);
    pTarget[n] = '\0';
}

// Takes the name after the last '\' or '/' and cuts it at its last dot. The cut happens only when
// that dot is not the first character. For example, "C:\ws\app.v2.dpf" gives "app.v2" and
// "C:\ws\.hidden" stays ".hidden". With no separator, ReverseFind gives -1, so Mid(0) keeps the
// whole path.
CString BaseName(const CString& strPath)
{
    int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    CString strName = strPath.Mid(nSlash + 1);
    int nDot = strName.ReverseFind('.');
    return nDot > 0 ? strName.Left(nDot) : strName;
}

// Same split as BaseName, but keeps the extension; it gives the label an entry shows in the tree.
CString FileName(LPCSTR lpszPath)
{
    CString strPath = lpszPath;
    int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    return strPath.Mid(nSlash + 1);
}

// An entry stored without its drive or share (a workspace written by hand
// or by another tool: "src\main.cpp", "..\lib\util.cpp", "\lib\util.cpp")
// lies beside the workspace file, not in whatever folder the editor was
// started in.
CString EntryBesideWorkspace(const CString& strPath, const CString& strWorkspace)
{
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    // ORing with 0x20 lowers an ASCII capital, so "C:" and "c:" both count. A string shorter than
    // two characters yields 0, so str[1] is never read for it.
    auto drive = [](const CString& str) {
        const char letter = (char)(str.GetLength() >= 2 ? str[0] | 0x20 : 0);
        return letter >= 'a' && letter <= 'z' && str[1] == ':';
    };
    // Empty and full paths come back as they were given.
    if (strPath.IsEmpty() || fx::IsFullPath(strPath))
        return strPath;
    // The workspace's folder ends at its last separator; a workspace path with no separator gives
    // nothing to join to.
    const int nSlash = std::max(strWorkspace.ReverseFind('\\'), strWorkspace.ReverseFind('/'));
    // "C:name" names the current folder of a drive: nothing to go by.
    if (drive(strPath) || nSlash < 0)
        return strPath;
    CString strJoined;
    if (!separator(strPath[0]))
        strJoined = strWorkspace.Left(nSlash + 1) + strPath;
    else if (drive(strWorkspace))
        strJoined = strWorkspace.Left(2) + strPath; // from the root of the workspace's drive
    else
        return strPath;
    // GetFullPathNameA returns the needed size when the buffer is too small, so only a result
    // below the buffer size is taken. Otherwise, and on failure, the joined spelling is kept
    // unnormalized.
    char szFull[MAX_PATH * 4];
    DWORD nFull = ::GetFullPathNameA(strJoined, sizeof(szFull), szFull, NULL);
    return nFull > 0 && nFull < sizeof(szFull) ? CString(szFull) : strJoined;
}

// The key under which a path is looked up: letter case aside, the spellings
// of one file are one ("C:\a\..\b.txt", "C:/b.txt" and "C:\b.txt"; a
// document opened from an entry so spelled has the last as its path).
std::wstring PathKey(LPCSTR lpszPath)
{
    std::wstring key(fx::Utf8ToWide(lpszPath).GetString());
    if (!key.empty()) {
        // The buffer gets room for the key plus MAX_PATH. GetFullPathNameW reports a larger need,
        // or 0 on failure, and in both cases the widened text is kept. Upper-casing then makes
        // keys compare without regard to case; an empty path stays an empty key.
        std::vector<wchar_t> full(key.size() + MAX_PATH + 1, L'\0');
        DWORD n = ::GetFullPathNameW(key.c_str(), (DWORD)full.size(), full.data(), NULL);
        if (n > 0 && n < full.size())
            key.assign(full.data(), n);
        ::CharUpperBuffW(&key[0], (DWORD)key.size());
    }
    return key;
}

} // namespace

// ===========================================================================
// Records

void TreeNodeInfo::SetLabel(LPCSTR lpszText)
{
    // Labels longer than the record's array are cut by CopyBounded, not refused.
    CopyBounded(label, sizeof(label), lpszText);
}

void TreeNodeInfo::SetPath(LPCSTR lpszPath)
{
    // The path is cut the same way to the size of pathname.
    CopyBounded(pathname, sizeof(pathname), lpszPath);
}

// The store owns each record through a unique_ptr. The returned pointer stays valid while the
// vector grows, because only the pointers move, until the store is cleared. Tree items keep these
// pointers as their item data; a nonzero nFolder marks a folder.
TreeNodeInfo* CTreeNodeStore::Add(LPCSTR lpszLabel, LPCSTR lpszPath, int nEncoding, int nType, int nFolder)
{
    std::unique_ptr<TreeNodeInfo> pNode(new TreeNodeInfo());
    pNode->nFolder = nFolder;
    pNode->SetLabel(lpszLabel);
    pNode->SetPath(lpszPath);
    pNode->encoding = nEncoding;
    pNode->type = nType;
    m_nodes.push_back(std::move(pNode));
    return m_nodes.back().get();
}

// Gives a copied item a record of its own, so no two items share one.
TreeNodeInfo* CTreeNodeStore::Copy(const TreeNodeInfo& other)
{
    m_nodes.emplace_back(new TreeNodeInfo(other));
    return m_nodes.back().get();
}

// ===========================================================================
// CSolutionBarProjTree

IMPLEMENT_DYNAMIC(CSolutionBarProjTree, CBaseTreeCtrl)

BEGIN_MESSAGE_MAP(CSolutionBarProjTree, CBaseTreeCtrl)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_COMMAND(ID_PROJECT_OPEN, OnOpenEntry)
    ON_COMMAND(ID_PROJECT_REMOVE, OnRemoveEntry)
    ON_COMMAND(ID_FILE_PROPERTIES, OnFileProperties)
END_MESSAGE_MAP()

CSolutionBarProjTree::CSolutionBarProjTree() : m_bOpen(FALSE) {}

CSolutionBarProjTree::~CSolutionBarProjTree() = default;

BOOL CSolutionBarProjTree::PreCreateWindow(CREATESTRUCTA& cs)
{
    // TVS_EDITLABELS is what lets AddFolder and RenameFolder edit a folder's name in place.
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS;
    return CBaseTreeCtrl::PreCreateWindow(cs);
}

int CSolutionBarProjTree::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CBaseTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The image list from IDB_PROJECT_TREE is what the PROJ_IMAGE_* indexes used for items refer
    // to.
    LoadImageList(IDB_PROJECT_TREE);
    return 0;
}

// --- the workspace -------------------------------------------------------------

HTREEITEM CSolutionBarProjTree::InsertRootFolder()
{
    // Passing a label keeps AddFolder from marking the workspace modified or starting a label
    // edit.
    return AddFolder(kRootLabel, TVI_ROOT);
}

void CSolutionBarProjTree::CloseWorkspace()
{
    // Items go first; the records they point to are freed by Clear only after no item refers to
    // them.
    if (GetSafeHwnd() != NULL)
        DeleteAllItems();
    m_store.Clear();
    m_bModified = FALSE;
    m_strPath.Empty();
    m_strCaption.Empty();
    m_bOpen = FALSE;
}

BOOL CSolutionBarProjTree::ReplaceWorkspace()
{
    // A loaded workspace replaces an unnamed one gathered by opening
    // documents (at start-up the restored ones) without a question, as when
    // the editor closes; New Workspace and Close Workspace still offer to
    // save it, and so does this once the user gave it folders.
    if (m_bOpen && (!m_strPath.IsEmpty() || IsArranged()) && !SaveIfModified())
        return FALSE;
    // Reached after a save, a "No" to the save question, or when no question was due.
    CloseWorkspace();
    return TRUE;
}

// TRUE when there is more than one top-level item, or when the first top-level folder holds a
// folder. Files alone under the root do not count.
BOOL CSolutionBarProjTree::IsArranged() const
{
    if (GetSafeHwnd() == NULL)
        return FALSE;
    for (HTREEITEM hTop = GetRootItem(); hTop != NULL; hTop = GetNextSiblingItem(hTop)) {
        // Any second top-level item answers at once; only the first one's children are looked
        // through.
        if (hTop != GetRootItem())
            return TRUE;
        for (HTREEITEM h = GetChildItem(hTop); h != NULL; h = GetNextSiblingItem(h))
            if (IsFolderItem(h))
                return TRUE;
    }
    return FALSE;
}

BOOL CSolutionBarProjTree::NewWorkspace(LPCSTR lpszPath)
{
    // SaveIfModified also closes the workspace; CloseWorkspace below then has nothing left to
    // clear.
    if (m_bOpen && !SaveIfModified())
        return FALSE;
    CloseWorkspace();
    // An empty or NULL path makes an unnamed workspace, which SaveWorkspace will ask a name for.
    m_strPath = lpszPath != NULL ? lpszPath : "";
    InsertRootFolder();
    m_bOpen = TRUE;
    // Called after the root exists so that UpdateCaption writes the caption onto it.
    SetModified(FALSE);
    return TRUE;
}

BOOL CSolutionBarProjTree::LoadWorkspace(LPCSTR lpszPath)
{
    if (lpszPath == NULL || *lpszPath == '\0')
        return FALSE;
    std::vector<WorkspaceNode> nodes;
    CString strError;
    // The file is read before anything is closed, so a file that cannot be read leaves the current
    // workspace as it was, and no save question is asked.
    if (!ReadWorkspaceFile(lpszPath, nodes, strError)) {
        CString strMsg;
        strMsg.Format("Cannot open the workspace \"%s\".\n\n%s", lpszPath, (LPCSTR)strError);
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The user may cancel the save question or the save may fail; the current workspace then stays
    // and the file read is dropped.
    if (!ReplaceWorkspace())
        return FALSE;
    // Set before InsertNodes, because EntryBesideWorkspace resolves relative entries against this
    // path.
    m_strPath = lpszPath;
    m_bOpen = TRUE;
    // The entries go in as AddFile puts them (a path already there in any
    // case is left out; each folder that gets one opens, the last selected),
    // in time linear in their number: paths are looked up in a set, not in
    // the tree, and the folders open once, after all went in closed, with
    // the drawing held until then.
    SendMessage(WM_SETREDRAW, FALSE, 0);
    LoadState state;
    InsertNodes(nodes, NULL, state);
    // A file with no folder and no entry still gets the root folder.
    if (GetRootItem() == NULL)
        InsertRootFolder();
    for (HTREEITEM hFolder : state.filled)
        Expand(hFolder, TVE_EXPAND);
    if (state.last != NULL)
        SelectItem(state.last);
    SendMessage(WM_SETREDRAW, TRUE, 0);
    Invalidate();
    // Clears the star and replaces the root label read from the file with the caption of this
    // path.
    SetModified(FALSE);
    return TRUE;
}


// Walks the read nodes depth first. Folders are added and filled in turn; files land in hParent.
// State carries across the recursion: the path keys already taken, the folders that received an
// entry in first-filled order, and the folder of the last entry.
void CSolutionBarProjTree::InsertNodes(const std::vector<WorkspaceNode>& nodes, HTREEITEM hParent, LoadState& state)
{
    for (const WorkspaceNode& node : nodes) {
        if (node.nFolder) {
            // A folder at top level becomes a top-level item of its own.
            HTREEITEM hFolder = AddFolder(node.strLabel, hParent != NULL ? hParent : TVI_ROOT);
            if (hFolder != NULL)
                InsertNodes(node.children, hFolder, state);
        } else {
            // A file with no enclosing folder goes into the root folder, which is made if the file
            // listed none first.
            if (hParent == NULL) {
                hParent = GetRootItem();
                if (hParent == NULL)
                    hParent = InsertRootFolder();
            }
            const CString strPath = EntryBesideWorkspace(node.strPath, m_strPath);
            // Empty paths, paths over WORKSPACE_PATH_MAX, and a second spelling of a path already
            // taken are skipped. The key is taken before the insert, so even an entry whose insert
            // fails blocks later spellings of the same file.
            if (strPath.IsEmpty() || strPath.GetLength() > WORKSPACE_PATH_MAX ||
                !state.paths.insert(PathKey(strPath)).second)
                continue;
            if (InsertFileItem(strPath, hParent, node.nType, node.nEncoding) == NULL)
                continue;
            state.last = hParent;
            // filledSet keeps each folder once in filled, so each folder is expanded only once.
            if (state.filledSet.insert(hParent).second)
                state.filled.push_back(hParent);
        }
    }
}

HTREEITEM CSolutionBarProjTree::InsertFileItem(LPCSTR lpszPath, HTREEITEM hParent, int nType, int nEncoding)
{
    // Only type 1 counts as binary; every other type is stored as 0 with the plain file image.
    CString strLabel = FileName(lpszPath);
    TreeNodeInfo* pNode = m_store.Add(strLabel, lpszPath, nEncoding, nType == 1 ? 1 : 0, 0);
    int nImage = nType == 1 ? PROJ_IMAGE_BINARY : PROJ_IMAGE_FILE;
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, pNode->label, nImage, nImage, 0, 0,
                      (LPARAM)pNode, hParent, TVI_LAST);
}

// Rebuilds the workspace as nodes from the items, each subtree nested in its parent's children.
// Record labels are used, so the root node carries the caption UpdateCaption wrote into its
// record. An item without a record is left out together with its whole subtree.
std::vector<WorkspaceNode> CSolutionBarProjTree::GetNodes() const
{
    std::vector<WorkspaceNode> nodes;
    struct Walker {
        const CSolutionBarProjTree& tree;
        void Walk(HTREEITEM hFirst, std::vector<WorkspaceNode>& out) const
        {
            for (HTREEITEM h = hFirst; h != NULL; h = tree.GetNextSiblingItem(h)) {
                const TreeNodeInfo* pNode = tree.GetNode(h);
                if (pNode == NULL)
                    continue;
                WorkspaceNode node;
                node.strLabel = pNode->label;
                node.strPath = pNode->pathname;
                node.nEncoding = pNode->encoding;
                node.nType = pNode->type;
                node.nFolder = pNode->nFolder;
                Walk(tree.GetChildItem(h), node.children);
                out.push_back(node);
            }
        }
    };
    if (GetSafeHwnd() != NULL)
        Walker{*this}.Walk(GetRootItem(), nodes);
    return nodes;
}

BOOL CSolutionBarProjTree::SaveWorkspace(LPCSTR lpszPath)
{
    // Nothing can be saved while no workspace is open.
    if (!m_bOpen)
        return FALSE;
    // The given path wins; otherwise the workspace's own path is used. A workspace with neither
    // gets a Save As dialog, and cancelling it saves nothing.
    CString strPath = lpszPath != NULL && *lpszPath != '\0' ? CString(lpszPath) : m_strPath;
    if (strPath.IsEmpty()) {
        CString strFilter;
        strFilter.LoadString(IDS_WORKSPACE_FILTER);
        CFileDialog dlg(FALSE, "dpf", NULL, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING,
                        strFilter, AfxGetMainWnd());
        if (dlg.DoModal() != IDOK)
            return FALSE;
        strPath = dlg.GetPathName();
    }
    // The root's label is written as the caption of the file being written.
    // A failed write leaves the old path, the star and the old file.
    CString strOldPath = m_strPath;
    // Setting the path and clearing the star before GetNodes is what puts the new caption into the
    // root record. For example, saving to "D:\w\tools.dpf" writes a root labelled "Project
    // [tools]".
    m_strPath = strPath;
    SetModified(FALSE);
    if (!WriteWorkspaceFile(strPath, GetNodes())) {
        m_strPath = strOldPath;
        SetModified(TRUE);
        CString strMsg;
        strMsg.Format("Cannot save the workspace \"%s\".", (LPCSTR)strPath);
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

// Returns FALSE only when the user chose Yes and the save failed or was cancelled; the workspace
// then stays open. Otherwise, answering No included, the workspace is closed without saving.
BOOL CSolutionBarProjTree::SaveIfModified()
{
    if (m_bOpen && GetModified()) {
        if (AfxMessageBox(kAskSave, MB_YESNO | MB_ICONQUESTION) == IDYES && !SaveWorkspace(NULL))
            return FALSE;
    }
    CloseWorkspace();
    return TRUE;
}

BOOL CSolutionBarProjTree::SaveOnExit()
{
    // An unnamed workspace with only files in the root was gathered from open documents and is
    // dropped silently.
    if (!m_bOpen || !GetModified() || (m_strPath.IsEmpty() && !IsArranged()))
        return TRUE;
    // Unlike SaveIfModified, this closes nothing. It returns FALSE only when a wanted save fails
    // or its dialog is cancelled.
    if (AfxMessageBox(kAskSave, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return TRUE;
    return SaveWorkspace(NULL);
}

// --- items -----------------------------------------------------------------------

HTREEITEM CSolutionBarProjTree::AddFolder(LPCSTR lpszLabel, HTREEITEM hParent)
{
    // Where the folder goes: the given parent, else the selection, else the root, else the top
    // level. A file chosen as parent hands the folder to the file's own folder.
    if (hParent == NULL)
        hParent = GetSelectedItem();
    // Nothing selected: the workspace's one top-level folder takes it (a
    // second top-level item would not be a workspace any more).
    if (hParent == NULL)
        hParent = GetRootItem();
    if (hParent == NULL)
        hParent = TVI_ROOT;
    if (hParent != TVI_ROOT && !IsFolderItem(hParent)) {
        hParent = GetParentItem(hParent);
        if (hParent == NULL)
            hParent = TVI_ROOT;
    }
    LPCSTR lpszText = lpszLabel != NULL ? lpszLabel : kNewFolder;
    // A folder record has an empty path and nFolder set to 1.
    TreeNodeInfo* pNode = m_store.Add(lpszText, "", 4, 0, 1);
    HTREEITEM hItem = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, pNode->label,
                                 PROJ_IMAGE_FOLDER, PROJ_IMAGE_FOLDER_OPEN, 0, 0, (LPARAM)pNode, hParent, TVI_LAST);
    if (hItem == NULL)
        return NULL;
    // A NULL label means the user asked for a new folder. The workspace is marked modified, the
    // parent opens, and the folder's name is put into edit at once.
    if (lpszLabel == NULL) {
        SetModified(TRUE);
        if (hParent != TVI_ROOT) {
            SelectItem(hParent);
            Expand(hParent, TVE_EXPAND);
        }
        SetFocus();
        EditLabel(hItem);
    }
    return hItem;
}

// Matches by PathKey, so any spelling of the same file is found. The search is depth first and
// descends only into folders; each record's key is rebuilt on every call, which costs one
// GetFullPathNameW per entry.
HTREEITEM CSolutionBarProjTree::FindItemByPath(LPCSTR lpszPath) const
{
    struct Finder {
        const CSolutionBarProjTree& tree;
        std::wstring key;
        HTREEITEM Find(HTREEITEM hFirst) const
        {
            for (HTREEITEM h = hFirst; h != NULL; h = tree.GetNextSiblingItem(h)) {
                const TreeNodeInfo* pNode = tree.GetNode(h);
                if (pNode != NULL && pNode->pathname[0] != '\0' && PathKey(pNode->pathname) == key)
                    return h;
                if (tree.IsFolderItem(h))
                    if (HTREEITEM hFound = Find(tree.GetChildItem(h)))
                        return hFound;
            }
            return NULL;
        }
    };
    if (lpszPath == NULL || *lpszPath == '\0' || GetSafeHwnd() == NULL)
        return NULL;
    return Finder{*this, PathKey(lpszPath)}.Find(GetRootItem());
}

HTREEITEM CSolutionBarProjTree::AddFile(LPCSTR lpszPath, HTREEITEM hParent, int nType, int nEncoding)
{
    // A path longer than WORKSPACE_PATH_MAX is refused here, as InsertNodes skips it when loading.
    if (lpszPath == NULL || *lpszPath == '\0' || strlen(lpszPath) > WORKSPACE_PATH_MAX || GetSafeHwnd() == NULL)
        return NULL;
    if (hParent == NULL)
        hParent = GetSelectedItem();
    if (hParent == NULL) {
        // With nothing selected and no workspace open, an unnamed workspace is started to take the
        // file.
        if (!m_bOpen && !NewWorkspace(""))
            return NULL;
        hParent = GetRootItem();
        if (hParent == NULL)
            hParent = InsertRootFolder();
    }
    if (!IsFolderItem(hParent)) {
        HTREEITEM hUp = GetParentItem(hParent);
        hParent = hUp != NULL ? hUp : GetRootItem();
    }
    // Marks the workspace open even when a selection existed without one being open.
    m_bOpen = TRUE;
    // A file already listed under any spelling is not added again. Its existing item is returned,
    // and the workspace stays unmodified.
    HTREEITEM hEntry = FindItemByPath(lpszPath);
    if (hEntry == NULL) {
        hEntry = InsertFileItem(lpszPath, hParent, nType, nEncoding);
        if (hEntry == NULL)
            return NULL;
        SetModified(TRUE);
    }
    // The target folder is selected and opened even when the entry already sat in another folder.
    SelectItem(hParent);
    Expand(hParent, TVE_EXPAND);
    return hEntry;
}

void CSolutionBarProjTree::DeleteFolder()
{
    HTREEITEM hItem = GetSelectedItem();
    if (!IsFolderItem(hItem))
        return;
    // The root folder is never deleted; IDS_PROJECT_FOLDER_KEEP tells the user so.
    if (GetParentItem(hItem) == NULL) {
        AfxMessageBox(IDS_PROJECT_FOLDER_KEEP, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // An empty folder goes without a question; one holding items asks, with Cancel as the default
    // button.
    if (ItemHasChildren(hItem) &&
        AfxMessageBox(kAskDeleteFolder, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return;
    DeleteBranch(hItem);
    SetModified(TRUE);
}

void CSolutionBarProjTree::RenameFolder()
{
    HTREEITEM hItem = GetSelectedItem();
    if (!IsFolderItem(hItem))
        return;
    SetFocus();
    // The workspace is marked modified once editing starts, even if the name ends up unchanged.
    if (EditLabel(hItem) != NULL)
        SetModified(TRUE);
}

void CSolutionBarProjTree::CopyItemData(HTREEITEM, HTREEITEM hNewItem, DWORD_PTR dwData)
{
    // The old item's data is the record pointer; the new item gets its own copy from the store, or
    // 0 when there was none.
    const TreeNodeInfo* pOld = reinterpret_cast<const TreeNodeInfo*>(dwData);
    SetItemData(hNewItem, pOld != NULL ? (DWORD_PTR)m_store.Copy(*pOld) : 0);
}

void CSolutionBarProjTree::SetModified(BOOL bModified)
{
    // Every change of state rewrites the caption, so the star follows the flag.
    CBaseTreeCtrl::SetModified(bModified);
    UpdateCaption();
}

// Builds "Project" for an unnamed workspace, or "Project [name]" from the file's base name, plus
// "*" when modified. For example, "C:\ws\app.dpf" with changes gives "Project [app]*". Both the
// root's text and its record are updated, so GetNodes saves the caption.
void CSolutionBarProjTree::UpdateCaption()
{
    if (m_strPath.IsEmpty())
        m_strCaption = kRootLabel;
    else
        m_strCaption.Format("Project [%s]", (LPCSTR)BaseName(m_strPath));
    if (GetModified())
        m_strCaption += "*";
    HTREEITEM hRoot = GetSafeHwnd() != NULL ? GetRootItem() : NULL;
    if (hRoot == NULL)
        return;
    SetItemText(hRoot, m_strCaption);
    if (TreeNodeInfo* pNode = reinterpret_cast<TreeNodeInfo*>(GetItemData(hRoot)))
        pNode->SetLabel(m_strCaption);
}

void CSolutionBarProjTree::RenameItem(HTREEITEM hItem, LPCSTR lpszText, int nFlag)
{
    // The record is fetched before the length check, but only touched after it passes.
    TreeNodeInfo* pNode = reinterpret_cast<TreeNodeInfo*>(GetItemData(hItem));
    CString strText = lpszText != NULL ? lpszText : "";
    // A name the record cannot hold whole is refused, not cut: the folder
    // keeps the name it had.
    if (strText.GetLength() > WORKSPACE_LABEL_MAX) {
        CString strMsg;
        strMsg.Format(kLabelTooLong, (LPCSTR)strText, (int)WORKSPACE_LABEL_MAX);
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SetItemLabel(hItem, strText);
    // nFlag chooses whether the record's label follows the shown text; the workspace is marked
    // modified either way.
    if (nFlag && pNode != NULL)
        pNode->SetLabel(strText);
    SetModified(TRUE);
}

// --- opening entries ------------------------------------------------------------------

HTREEITEM CSolutionBarProjTree::ItemUnderCursor()
{
    // Uses the pointer's current position, not the one the message carried.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    UINT nFlags = 0;
    HTREEITEM hItem = HitTest(pt, &nFlags);
    // Only hits on the icon, label or state icon count; a click in the indent or right of a label
    // gives NULL. A hit also selects the item.
    if (hItem == NULL || !(nFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        return NULL;
    SelectItem(hItem);
    return hItem;
}

CString CSolutionBarProjTree::GetItemPath(HTREEITEM hItem)
{
    // NULL asks for the item under the pointer. Folders have empty paths, so they yield an empty
    // string, as a miss does.
    if (hItem == NULL)
        hItem = ItemUnderCursor();
    const TreeNodeInfo* pNode = GetNode(hItem);
    return pNode != NULL ? CString(pNode->pathname) : CString();
}

void CSolutionBarProjTree::OpenEntry(HTREEITEM hItem)
{
    const TreeNodeInfo* pNode = GetNode(hItem);
    // Folders and entries without a path open nothing.
    if (pNode == NULL || pNode->nFolder || pNode->pathname[0] == '\0')
        return;
    CString strPath = pNode->pathname;
    if (IEditorFrame* pFrame = GetEditorFrame())
        pFrame->OpenWorkspaceEntry(strPath);
}

void CSolutionBarProjTree::OnDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (HTREEITEM hItem = ItemUnderCursor())
        OpenEntry(hItem);
}

void CSolutionBarProjTree::OnClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // A single click on an entry asks the frame to activate the window of that file; folders and
    // misses give an empty path.
    CString strPath = GetItemPath(NULL);
    if (!strPath.IsEmpty())
        if (IEditorFrame* pFrame = GetEditorFrame())
            pFrame->ActivateFileWindow(strPath);
}

void CSolutionBarProjTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Enter opens the selected entry, as a double click does; on a folder
    // it opens or closes the folder.
    if (nChar == VK_RETURN) {
        HTREEITEM hItem = GetSelectedItem();
        if (IsFolderItem(hItem))
            Expand(hItem, TVE_TOGGLE);
        else if (hItem != NULL)
            OpenEntry(hItem);
        return;
    }
    // Keys other than Enter keep the base tree's handling.
    CBaseTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSolutionBarProjTree::OnOpenEntry()
{
    OpenEntry(GetSelectedItem());
}

void CSolutionBarProjTree::OnRemoveEntry()
{
    // Unlike Delete Folder, this removes a file or a whole folder without a question.
    HTREEITEM hItem = GetSelectedItem();
    // The root folder stays (Delete Folder refuses it too).
    if (hItem == NULL || GetParentItem(hItem) == NULL)
        return;
    DeleteBranch(hItem);
    SetModified(TRUE);
}

void CSolutionBarProjTree::OnFileProperties()
{
    // The item under the pointer comes first, then the selection; the command does nothing when
    // neither has a path.
    CString strPath = GetItemPath(NULL);
    if (strPath.IsEmpty())
        strPath = GetItemPath(GetSelectedItem());
    if (strPath.IsEmpty())
        return;
    CFileInfoDialog dlg(strPath, this);
    dlg.DoModal();
}

void CSolutionBarProjTree::OnRButtonDown(UINT nFlags, CPoint point)
{
    UINT nHit = 0;
    // The right click selects the item it lands on before any menu shows.
    HTREEITEM hItem = HitTest(point, &nHit);
    if (hItem != NULL) {
        SelectItem(hItem);
        // Folders get no menu here, so their right click, like one on empty space, goes to the
        // base tree.
        if (ShowItemMenu(hItem, point))
            return;
    }
    CBaseTreeCtrl::OnRButtonDown(nFlags, point);
}

BOOL CSolutionBarProjTree::ShowItemMenu(HTREEITEM hItem, CPoint point)
{
    const TreeNodeInfo* pNode = GetNode(hItem);
    // TRUE only when the item is a file entry and TrackItemMenu succeeded.
    return pNode != NULL && !pNode->nFolder && TrackItemMenu(IDR_CONTEXT_PROJECT, point);
}

// ===========================================================================
// CSolutionBarPTContainer

IMPLEMENT_DYNAMIC(CSolutionBarPTContainer, CWnd)

BEGIN_MESSAGE_MAP(CSolutionBarPTContainer, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_WORKSPACE_ADD_FOLDER, OnAddFolder)
    ON_COMMAND(ID_WORKSPACE_DELETE_FOLDER, OnDeleteFolder)
    ON_COMMAND(ID_WORKSPACE_RENAME_FOLDER, OnRenameFolder)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WORKSPACE_ADD_FOLDER, ID_WORKSPACE_RENAME_FOLDER, OnUpdateFolderCommand)
END_MESSAGE_MAP()

CSolutionBarPTContainer::CSolutionBarPTContainer() : m_pToolBar(NULL) {}

CSolutionBarPTContainer::~CSolutionBarPTContainer() = default;

BOOL CSolutionBarPTContainer::Create(CWnd* pParent, UINT nID)
{
    // The pane's title is "Project Explorer".
    return CreatePaneChild(*this, pParent, nID, "Project Explorer");
}

int CSolutionBarPTContainer::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The toolbar is made before the tree; OnSize lays both out from the first size on.
    m_pToolBar = CreatePaneToolBar(this, IDR_TOOLBAR_PROJECT);
    // The style here lacks TVS_EDITLABELS, but the tree's PreCreateWindow adds it.
    if (!m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                       CRect(0, 0, 10, 10), this, 0))
        return -1;
    return 0;
}

void CSolutionBarPTContainer::OnDestroy()
{
    // The toolbar is released before the window's own destruction goes on.
    ReleasePaneToolBar(m_pToolBar);
    CWnd::OnDestroy();
}

void CSolutionBarPTContainer::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    LayoutPaneToolBar(m_pToolBar, &m_tree, cx, cy);
}

HTREEITEM CSolutionBarPTContainer::AddFile(LPCSTR lpszPath, HTREEITEM hParent, int nType, int nEncoding)
{
    // Before the tree's window exists, nothing is added and NULL is returned.
    if (m_tree.GetSafeHwnd() == NULL)
        return NULL;
    return m_tree.AddFile(lpszPath, hParent, nType, nEncoding);
}

void CSolutionBarPTContainer::OnAddFolder()
{
    // The folder commands do nothing while no workspace is open; the buttons are disabled then,
    // too.
    if (m_tree.IsOpen())
        m_tree.AddFolder(NULL, NULL);
}

void CSolutionBarPTContainer::OnDeleteFolder()
{
    if (m_tree.IsOpen())
        m_tree.DeleteFolder();
}

void CSolutionBarPTContainer::OnRenameFolder()
{
    if (m_tree.IsOpen())
        m_tree.RenameFolder();
}

void CSolutionBarPTContainer::OnUpdateFolderCommand(CCmdUI* pCmdUI)
{
    // One handler enables every command id in the range from add to rename, all by the same rule.
    pCmdUI->Enable(m_tree.IsOpen());
}
