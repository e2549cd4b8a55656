// CDocument: title and path, views, loading and safe saving, the save
// prompt and closing.
#include "dvimpl.h"

#include "fx/except.h"

#include <mapi.h>
#include <algorithm>

// ---------------------------------------------------------------------------
// Prompts with built-in texts

namespace {

// Fallback texts for LoadPrompt, used when a program's resources do not carry the string; any
// other id gives NULL.
const char* BuiltInPrompt(UINT nID)
{
    switch (nID) {
    case AFX_IDP_INVALID_FILENAME: return "Invalid filename.";
    case AFX_IDP_FAILED_TO_OPEN_DOC: return "Failed to open document.";
    case AFX_IDP_FAILED_TO_SAVE_DOC: return "Failed to save document.";
    case AFX_IDP_ASK_TO_SAVE: return "Save changes to %1?";
    case AFX_IDP_FAILED_TO_CREATE_DOC: return "Failed to create empty document.";
    case AFX_IDP_FILE_TOO_LARGE: return "The file is too large to open.";
    case AFX_IDP_FAILED_TO_START_PRINT: return "Could not start print job.";
    case AFX_IDP_FAILED_TO_LAUNCH_HELP: return "Failed to launch help.";
    case AFX_IDP_INTERNAL_FAILURE: return "Internal application error.";
    case AFX_IDP_COMMAND_FAILURE: return "Command failed.";
    case AFX_IDP_FAILED_MEMORY_ALLOC: return "Insufficient memory to perform operation.";
    case AFX_IDP_NO_PRINTER: return "No printers are installed. Install a printer, then try again.";
    case AFX_IDP_PRINT_FAILED:
        return "Printing failed: the printer or the print spooler stopped the job, so the document may not have "
               "printed whole.";
    case AFX_IDP_PRINT_NO_PAGES:
        return "Nothing was printed: the pages chosen are past the end of the document, whose last page is %1.";
    case AFX_IDS_UNTITLED: return "Untitled";
    default: return NULL;
    }
}

} // namespace

// Looks up the string resource nID first and falls back to the built-in text when the resource is
// missing or empty; an id with neither gives an empty string. When lpsz1 is given, "%1" is
// replaced by it. For example, AFX_IDP_ASK_TO_SAVE with "a.txt" and no resource gives "Save
// changes to a.txt?".
CString fx::LoadPrompt(UINT nID, LPCSTR lpsz1)
{
    CString strFormat;
    if (!strFormat.LoadString(nID) || strFormat.IsEmpty()) {
        const char* psz = BuiltInPrompt(nID);
        strFormat = psz != NULL ? psz : "";
    }
    if (lpsz1 != NULL)
        strFormat.Replace("%1", lpsz1);
    return strFormat;
}

// nID also goes to AfxMessageBox as the help id, so the box's help shows the topic of the prompt
// it displays.
int fx::PromptMessage(UINT nID, UINT nType, LPCSTR lpsz1)
{
    CString strText = LoadPrompt(nID, lpsz1);
    return AfxMessageBox(strText, nType, nID);
}

// ---------------------------------------------------------------------------
// Safe writing

CString fx::CreateTempFileBeside(LPCSTR lpszPathName)
{
    // The temporary file goes in the target's own folder. MoveFileEx without MOVEFILE_COPY_ALLOWED
    // cannot move a file across volumes, so ReplaceFileWith needs the two files to share one.
    // Taking the larger of the two separator positions lets a mixed path such as "C:\a/b.txt"
    // split correctly.
    CString strFull = fx::dv::FullPath(lpszPathName);
    CString strDir = strFull;
    int nSlash = std::max(strDir.ReverseFind('\\'), strDir.ReverseFind('/'));
    // A bare file name with no separator keeps its temporary file in the current folder.
    if (nSlash < 0)
        strDir = ".";
    else
        strDir = strDir.Left(nSlash + 1);
    char szTemp[MAX_PATH * 2];
    // With a unique value of 0, GetTempFileNameA picks a free name and creates that empty file, so
    // no other writer can claim the name. A failure throws, naming the document's path rather than
    // the folder.
    if (::GetTempFileNameA(strDir, "~fx", 0, szTemp) == 0)
        AfxThrowFileException(CFileException::accessDenied, (LONG)::GetLastError(), lpszPathName);
    return CString(szTemp);
}

// ReplaceFileA runs only when the target exists and is not read-only. If the target is missing, or
// ReplaceFileA fails, MoveFileExA replaces the target instead. Write-through makes it return only
// after the move reaches the disk. A failure of that last step throws with the target's name.
void fx::ReplaceFileWith(LPCSTR lpszTarget, LPCSTR lpszTemp)
{
    DWORD dwAttr = ::GetFileAttributesA(lpszTarget);
    if (dwAttr != INVALID_FILE_ATTRIBUTES) {
        // Never over a read-only file.
        if (dwAttr & FILE_ATTRIBUTE_READONLY)
            AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, lpszTarget);
        // The replaced file keeps its attributes; the temporary file takes
        // its place in one step.
        if (::ReplaceFileA(lpszTarget, lpszTemp, NULL, REPLACEFILE_IGNORE_MERGE_ERRORS, NULL, NULL))
            return;
    }
    if (!::MoveFileExA(lpszTemp, lpszTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        AfxThrowFileException(CFileException::accessDenied, (LONG)::GetLastError(), lpszTarget);
}

// ---------------------------------------------------------------------------
// CDocument

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() : m_pDocTemplate(NULL), m_bModified(FALSE), m_bAutoDelete(TRUE), m_bEmbedded(FALSE) {}

// Views are taken off the list directly instead of through RemoveView. RemoveView calls
// OnChangedViewList, which could run OnCloseDocument and delete this document a second time.
CDocument::~CDocument()
{
    // Views outliving their document lose it.
    while (!m_viewList.IsEmpty()) {
        CView* pView = static_cast<CView*>(m_viewList.RemoveHead());
        pView->m_pDocument = NULL;
    }
    if (m_pDocTemplate != NULL)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle)
{
    // NULL is stored as an empty title. UpdateFrameCounts then redraws every caption that shows
    // the document.
    m_strTitle = lpszTitle != NULL ? lpszTitle : "";
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU)
{
    // Setting a file path ends the embedded state. The title becomes the part after the last
    // separator, so "C:\docs\a.txt" gets the title "a.txt".
    m_strPathName = fx::dv::FullPath(lpszPathName);
    m_bEmbedded = FALSE;
    // The title is the file name.
    CString strName = m_strPathName;
    int nSlash = std::max(strName.ReverseFind('\\'), strName.ReverseFind('/'));
    if (nSlash >= 0)
        strName = strName.Mid(nSlash + 1);
    SetTitle(strName);
    if (bAddToMRU)
        fx::AppAddToRecentFileList(m_strPathName);
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    // Returns the view at rPosition and moves rPosition on; it becomes NULL after the last view.
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::AddView(CView* pView)
{
    // NULL and views already in the list are ignored, so each view appears once and gets one
    // OnChangedViewList.
    if (pView == NULL || m_viewList.Find(pView) != NULL)
        return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// An unknown view is ignored. Removing the last view of an auto-delete document closes and deletes
// the document, so a caller must not use it afterwards.
void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    if (pos == NULL)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = NULL;
    OnChangedViewList();
}

// The only path from the view list to deletion. The caller's `this` may be gone when it returns.
void CDocument::OnChangedViewList()
{
    // An auto-delete document goes with its last view.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // The sender, which already shows the change, is skipped. A NULL sender lets every view get
    // OnUpdate.
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;) {
        CView* pView = GetNextView(pos);
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

// Gathers the distinct frames with FWS_ADDTOTITLE that hold a view with a window, in view-list
// order. A lone frame gets number 0, meaning no number in its caption. Otherwise the frames are
// numbered from 1, so three views in two frames give the numbers 1 and 2.
void CDocument::UpdateFrameCounts()
{
    // The frames that show this document and number their captions.
    CPtrArray frames;
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;) {
        CView* pView = GetNextView(pos);
        if (pView->m_hWnd == NULL)
            continue;
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame == NULL || !(pFrame->GetStyle() & FWS_ADDTOTITLE))
            continue;
        BOOL bKnown = FALSE;
        for (INT_PTR i = 0; i < frames.GetSize(); i++)
            if (frames[i] == pFrame)
                bKnown = TRUE;
        if (!bKnown)
            frames.Add(pFrame);
    }
    INT_PTR nFrames = frames.GetSize();
    for (INT_PTR i = 0; i < nFrames; i++) {
        CFrameWnd* pFrame = static_cast<CFrameWnd*>(frames[i]);
        pFrame->m_nWindow = nFrames == 1 ? 0 : (int)(i + 1);
        pFrame->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The document's own message map answers first. The template gets the command only when the
    // document has none, and with no template the result is FALSE.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != NULL && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- new, open, save -----------------------------------------------------------

BOOL CDocument::OnNewDocument()
{
    // The contents are emptied and the path cleared, but the title is left for the caller to set.
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

CFile* CDocument::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // On success the caller owns the heap CFile and should hand it back through ReleaseFile. On
    // failure pError holds the cause and NULL is returned.
    CFile* pFile = new CFile;
    if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
        delete pFile;
        return NULL;
    }
    return pFile;
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    if (pFile == NULL)
        return;
    // Abort is used on the error path so a failing close does not throw again while an exception
    // is being handled.
    if (bAbort)
        pFile->Abort();
    else
        pFile->Close();
    delete pFile;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    CFileException fe;
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &fe);
    // A file that cannot be opened is reported before DeleteContents runs, so the document keeps
    // what it held.
    if (pFile == NULL) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    // Modified while it loads (a failure leaves a document that differs from
    // its file).
    SetModifiedFlag(TRUE);
    try {
        CWaitCursor wait;
        // bNoFlushOnDelete stops the archive's destructor from flushing into a file that is being
        // aborted after an exception. Close must run before ReleaseFile so buffered state is
        // finished while the file is still open.
        CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        // An empty file skips Serialize and loads as an empty document.
        if (pFile->GetLength() != 0)
            Serialize(ar);
        ar.Close();
        ReleaseFile(pFile, FALSE);
    } catch (CException* e) {
        // On any CException the file is aborted and the partly loaded contents are dropped. The
        // modified flag stays TRUE and the exception is deleted here after the report.
        ReleaseFile(pFile, TRUE);
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    // Serialize writes into a temporary file beside the target; only a
    // complete file replaces the old one.
    try {
        CWaitCursor wait;
        // The lambda receives the temporary path and writes the whole document into it. Open
        // failures are rethrown as file exceptions that name that temporary file.
        fx::SafeWriteFile(lpszPathName, [this](LPCSTR lpszTemp) {
            CFile file;
            CFileException fe;
            if (!file.Open(lpszTemp, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, &fe))
                AfxThrowFileException(fe.m_cause, fe.m_lOsError, lpszTemp);
            try {
                CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
                ar.m_pDocument = this;
                Serialize(ar);
                ar.Close();
                file.Close();
            } catch (...) {
                // Aborting closes the temporary file's handle before the exception travels on, so
                // the temporary file can be dealt with by name.
                file.Abort();
                throw;
            }
        });
    } catch (CException* e) {
        // The failure names the document's file, not the temporary one.
        if (e->IsKindOf(RUNTIME_CLASS(CFileException)))
            static_cast<CFileException*>(e)->m_strFileName = lpszPathName;
        // The save error is reported here, and the modified flag stays set so the document still
        // counts as unsaved.
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    (void)bSaving;
    // A CUserException means the user was already told, so no second box appears.
    if (e != NULL && e->IsKindOf(RUNTIME_CLASS(CUserException)))
        return; // already reported
    CString strName = lpszPathName != NULL ? lpszPathName : "";
    CString strText;
    char szMessage[512];
    // File and archive exceptions supply their own text when it is not empty. Every other case,
    // including a NULL exception, uses the default prompt with the path in place of %1.
    if (e != NULL && (e->IsKindOf(RUNTIME_CLASS(CFileException)) || e->IsKindOf(RUNTIME_CLASS(CArchiveException))) &&
        e->GetErrorMessage(szMessage, (UINT)sizeof(szMessage)) && szMessage[0] != '\0')
        strText = szMessage;
    else
        strText = fx::LoadPrompt(nIDPDefault, strName);
    AfxMessageBox(strText, MB_ICONEXCLAMATION, nIDPDefault);
}

// An empty or NULL name asks for one. bReplace chooses between Save As, which adopts the new path,
// and saving a copy, which leaves the document's path as it was.
BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    CString strNewName = lpszPathName != NULL ? lpszPathName : "";
    if (strNewName.IsEmpty()) {
        CDocTemplate* pTemplate = GetDocTemplate();
        strNewName = m_strPathName;
        // For a new document the suggestion starts from the title, cut at the first character
        // listed below, plus the first extension of the filter. The title "Report 1" with
        // ".txt;.log" becomes "Report.txt".
        if (bReplace && strNewName.IsEmpty()) {
            // A name from the title, without characters a file name cannot
            // hold, with the template's extension.
            strNewName = m_strTitle;
            int nBad = strNewName.FindOneOf(" #%;/\\*?\"<>|:");
            if (nBad >= 0)
                strNewName.Truncate(nBad);
            CString strExt;
            if (pTemplate != NULL && pTemplate->GetDocString(strExt, CDocTemplate::filterExt) && !strExt.IsEmpty()) {
                int nSemi = strExt.Find(';');
                if (nSemi >= 0)
                    strExt.Truncate(nSemi);
                strNewName += strExt;
            }
        }
        CDocManager* pManager = AfxGetDocManager();
        BOOL bChosen;
        CWinApp* pApp = AfxGetApp();
        // The file dialog comes from the application's document manager, else the global one, else
        // a temporary manager, so a program without either can still prompt.
        if (pApp != NULL && pApp->m_pDocManager != NULL)
            bChosen = pApp->DoPromptFileName(strNewName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                             OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, pTemplate);
        else if (pManager != NULL)
            bChosen = pManager->DoPromptFileName(strNewName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                                 OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, pTemplate);
        else {
            CDocManager mgr;
            bChosen = mgr.DoPromptFileName(strNewName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, pTemplate);
        }
        if (!bChosen)
            return FALSE;
    }

    CWaitCursor wait;
    // A failed save leaves the file on disk as it was (see OnSaveDocument):
    // nothing is deleted here.
    if (!OnSaveDocument(strNewName))
        return FALSE;
    // The path, and with it the title, changes only after the save succeeded.
    if (bReplace)
        SetPathName(strNewName);
    return TRUE;
}

namespace {

// Whether the folder a file path names is gone (deleted, renamed, or on a
// drive that is no longer there). A folder that cannot be looked at for
// another reason (no access, say) is not taken for gone.
bool FolderIsGone(const CString& strPath)
{
    // A path with no separator, or only a leading one, has no folder to look at and is not taken
    // for gone.
    int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    if (nSlash <= 0)
        return false;
    // "C:\name" lives in the root "C:\", which is looked at with its slash.
    CString strFolder = strPath.Left(nSlash == 2 && strPath[1] == ':' ? nSlash + 1 : nSlash);
    DWORD dwAttrib = ::GetFileAttributesA(strFolder);
    if (dwAttrib != INVALID_FILE_ATTRIBUTES)
        return (dwAttrib & FILE_ATTRIBUTE_DIRECTORY) == 0;
    // Only these errors mean the folder or its drive is missing. Other errors, such as access
    // denied, keep the current path.
    DWORD dwError = ::GetLastError();
    return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND || dwError == ERROR_INVALID_DRIVE ||
           dwError == ERROR_NOT_READY || dwError == ERROR_BAD_NETPATH || dwError == ERROR_BAD_NET_NAME;
}

} // namespace

BOOL CDocument::DoFileSave()
{
    // The IsEmpty test comes first because an empty path also yields INVALID_FILE_ATTRIBUTES.
    DWORD dwAttrib = ::GetFileAttributesA(m_strPathName);
    // No path, a missing folder or a read-only file: ask for a name. A file
    // that is gone from a folder that is still there is written there again.
    if (m_strPathName.IsEmpty() || (dwAttrib != INVALID_FILE_ATTRIBUTES && (dwAttrib & FILE_ATTRIBUTE_READONLY)) ||
        (dwAttrib == INVALID_FILE_ATTRIBUTES && FolderIsGone(m_strPathName)))
        return DoSave(NULL);
    return DoSave(m_strPathName);
}

CString CDocument::GetSaveModifiedName() const
{
    // The prompt shows the file name without its folder, or the title when the document was never
    // saved.
    CString strName = m_strPathName;
    if (strName.IsEmpty())
        return m_strTitle;
    int nSlash = std::max(strName.ReverseFind('\\'), strName.ReverseFind('/'));
    return nSlash >= 0 ? strName.Mid(nSlash + 1) : strName;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    // "Save changes to <file name>?" (the title for a new document).
    CString strName = GetSaveModifiedName();
    if (strName.IsEmpty())
        strName = fx::LoadPrompt(AFX_IDS_UNTITLED);
    CString strPrompt = fx::LoadPrompt(AFX_IDP_ASK_TO_SAVE, strName);
    // Yes returns the save's result, so a cancelled dialog or a failed save stops the close. Any
    // answer other than the three buttons also stops it.
    switch (AfxMessageBox(strPrompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    // Another frame still showing the document: nothing to ask.
    for (POSITION pos = GetFirstViewPosition(); pos != NULL;) {
        CView* pView = GetNextView(pos);
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != NULL && pFrame != pFrameArg)
            return TRUE;
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

// Auto-delete is turned off while the frames close. Their views then leave the list without
// OnChangedViewList calling back into this function and deleting the document mid-loop. It is
// restored before the final delete.
void CDocument::OnCloseDocument()
{
    // Kept alive while its frames go.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // The head view is taken each pass because destroying a frame removes its views from the list.
    while (!m_viewList.IsEmpty()) {
        CView* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != NULL) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else if (pView->m_hWnd != NULL) {
            pView->DestroyWindow();
        }
        // A view that survived its frame leaves the list anyway.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::OnFileClose()
{
    // Cancel, or a save that fails, leaves the document open.
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(NULL);
}

// --- mail ------------------------------------------------------------------------

namespace {

// Matches the MAPISendMail export, which is looked up by name at run time.
typedef ULONG(WINAPI* MapiSendMailFn)(ULONG_PTR, ULONG_PTR, void*, FLAGS, ULONG);

HMODULE MapiModule()
{
    // The static local loads the library on the first call only. A NULL result is kept too, so
    // later calls do not retry.
    static HMODULE s_hMapi = ::LoadLibraryA("MAPI32.DLL");
    return s_hMapi;
}

} // namespace

void CDocument::OnUpdateFileSendMail(CCmdUI* pCmdUI)
{
    HMODULE hMapi = MapiModule();
    // The command is enabled only when the library loaded and exports MAPISendMail.
    pCmdUI->Enable(hMapi != NULL && ::GetProcAddress(hMapi, "MAPISendMail") != NULL);
}

void CDocument::OnFileSendMail()
{
    HMODULE hMapi = MapiModule();
    MapiSendMailFn pfnSend = hMapi != NULL ? (MapiSendMailFn)(void*)::GetProcAddress(hMapi, "MAPISendMail") : NULL;
    if (pfnSend == NULL) {
        fx::PromptMessage(AFX_IDP_COMMAND_FAILURE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A copy of the document goes out; the document keeps its state.
    char szTempDir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szTempDir);
    // The attachment is named after the file; a title may carry marks of
    // the document's state.
    CString strName = !m_strPathName.IsEmpty() ? fx::PathFileName(m_strPathName)
                                               : (m_strTitle.IsEmpty() ? CString("Document") : m_strTitle);
    // Cut at the first character a file name cannot hold, so "Notes: draft" gives "Notes". An
    // empty result falls back to "Document".
    int nBad = strName.FindOneOf("\\/:*?\"<>|");
    if (nBad >= 0)
        strName.Truncate(nBad);
    if (strName.IsEmpty())
        strName = "Document";
    // The copy goes into a folder of its own: a file of that name the user
    // keeps in the temporary folder is neither written over nor deleted.
    char szFolder[MAX_PATH];
    // GetTempFileNameA creates a unique file. Deleting it and making a folder of the same name
    // reserves that name for the copy. Any failing step ends the command with a message.
    if (!::GetTempFileNameA(szTempDir, "qm", 0, szFolder) || !::DeleteFileA(szFolder) ||
        !::CreateDirectoryA(szFolder, NULL)) {
        fx::PromptMessage(AFX_IDP_COMMAND_FAILURE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString strTemp = CString(szFolder) + "\\" + strName;
    // OnSaveDocument clears the modified flag on success, so the earlier value is put back. The
    // path is untouched because OnSaveDocument does not set it.
    BOOL bModified = IsModified();
    BOOL bSaved = OnSaveDocument(strTemp);
    SetModifiedFlag(bModified);
    if (!bSaved) {
        ::DeleteFileA(strTemp);
        ::RemoveDirectoryA(szFolder);
        return;
    }

    MapiFileDesc file;
    ZeroMemory(&file, sizeof(file));
    // A position of -1 keeps the attachment out of the message text.
    file.nPosition = (ULONG)-1;
    file.lpszPathName = const_cast<LPSTR>((LPCSTR)strTemp);
    file.lpszFileName = const_cast<LPSTR>((LPCSTR)strName);
    MapiMessage message;
    ZeroMemory(&message, sizeof(message));
    message.nFileCount = 1;
    message.lpFiles = &file;
    CWnd* pMain = AfxGetMainWnd();
    // MAPI_LOGON_UI and MAPI_DIALOG show the logon and compose dialogs, and the call returns when
    // the user is done. Only then are the copy and its folder removed.
    ULONG nError = pfnSend(0, (ULONG_PTR)pMain->GetSafeHwnd(), &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
    ::DeleteFileA(strTemp);
    ::RemoveDirectoryA(szFolder);
    // A cancel by the user and a failed logon are not reported as errors.
    if (nError != SUCCESS_SUCCESS && nError != MAPI_USER_ABORT && nError != MAPI_E_LOGIN_FAILURE)
        fx::PromptMessage(AFX_IDP_COMMAND_FAILURE, MB_OK | MB_ICONEXCLAMATION);
}
