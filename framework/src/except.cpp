// Exception classes and the AfxThrow helpers.
#include "fx/except.h"
#include "fx/app.h"

#include <cerrno>
#include <cstring>

// Registers run-time class information for the exception types, turns each exception's cause into
// readable text, maps OS and errno codes to CFileException causes, and throws exceptions as
// pointers. Each active CATCH handler is an ExceptionAutoDelete linked into a per-thread list. It
// deletes its exception when its scope ends unless Delete has already been called on that
// exception, in which case Delete has cleared the handler's pointer so the object is not freed
// twice. GetErrorMessage overrides fill a caller's buffer and return FALSE when they have no text,
// and ReportError shows the result in a message box.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(COleException, CException)

namespace {

// Handlers of the CATCH macros currently active on this thread, innermost
// first.
thread_local fx::ExceptionAutoDelete* t_pAutoDeletes = NULL;

// FALSE with no buffer or a zero size. Otherwise lstrcpynA copies at most nMaxError - 1 characters
// plus a terminator and returns TRUE even when the text was cut short.
BOOL CopyMessage(const char* psz, LPSTR lpszError, UINT nMaxError)
{
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    lstrcpynA(lpszError, psz, (int)nMaxError);
    return TRUE;
}

BOOL CopyFormatted(const char* fmt, const CString& strFile, LPSTR lpszError, UINT nMaxError)
{
    CString s;
    // An empty file name becomes "an unnamed file". For example, "%s was not found." with "a.txt"
    // gives "a.txt was not found.", and with no name gives "an unnamed file was not found."
    s.Format(fmt, strFile.IsEmpty() ? "an unnamed file" : strFile.GetString());
    return CopyMessage(s, lpszError, nMaxError);
}

} // namespace

namespace fx {

// The constructor pushes this handler onto the thread's list and the destructor restores m_pPrev.
// Handlers must therefore end in the reverse order they began, which nested scopes give.
ExceptionAutoDelete::ExceptionAutoDelete(CException* p) : m_p(p), m_pPrev(t_pAutoDeletes)
{
    t_pAutoDeletes = this;
}

ExceptionAutoDelete::~ExceptionAutoDelete()
{
    t_pAutoDeletes = m_pPrev;
    // m_p is null here when Delete has already run on the exception, so the handler leaves it
    // alone.
    if (m_p)
        m_p->Delete();
}

} // namespace fx

// ---------------------------------------------------------------------------

CException::~CException() = default;

void CException::Delete()
{
    // A CATCH handler that still holds this exception must not delete it a
    // second time.
    for (fx::ExceptionAutoDelete* p = t_pAutoDeletes; p; p = p->m_pPrev) {
        // The loop does not stop at the first match, so nested handlers holding the same exception
        // are all cleared.
        if (p->m_p == this)
            p->m_p = NULL;
    }
    // An object with m_bAutoDelete FALSE survives Delete. Only objects made with new may have it
    // TRUE.
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // The base class has no text of its own: it clears both outputs and returns FALSE so
    // ReportError uses its fallbacks.
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError)
        *lpszError = 0;
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    char szMessage[512];
    UINT nHelp = 0;
    // The exception's own text comes first, then the string resource nMessageID, and then a fixed
    // sentence when no ID was given. The help context from GetErrorMessage goes along only with
    // the first choice.
    if (GetErrorMessage(szMessage, sizeof(szMessage), &nHelp))
        return AfxMessageBox(szMessage, nType, nHelp);
    if (nMessageID == 0)
        return AfxMessageBox("An unsupported operation was attempted.", nType);
    return AfxMessageBox(nMessageID, nType, nHelp);
}

BOOL CSimpleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    // An empty message reports FALSE, the same as the base class, so ReportError falls back to the
    // message ID.
    if (m_strMessage.IsEmpty()) {
        if (lpszError && nMaxError)
            *lpszError = 0;
        return FALSE;
    }
    return CopyMessage(m_strMessage, lpszError, nMaxError);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    const char* fmt;
    switch (m_cause) {
    case none: fmt = "No error occurred while accessing %s."; break;
    case fileNotFound: fmt = "%s was not found."; break;
    case badPath: fmt = "%s contains an incorrect path."; break;
    case tooManyOpenFiles: fmt = "%s could not be opened because there are too many open files."; break;
    case accessDenied: fmt = "Access to %s was denied."; break;
    case invalidFile: fmt = "An invalid file handle was associated with %s."; break;
    case removeCurrentDir: fmt = "%s could not be removed because it is the current directory."; break;
    case directoryFull: fmt = "%s could not be created because the directory is full."; break;
    case badSeek: fmt = "Seek failed on %s."; break;
    case hardIO: fmt = "A hardware I/O error was reported while accessing %s."; break;
    case sharingViolation: fmt = "A sharing violation occurred while accessing %s."; break;
    case lockViolation: fmt = "A locking violation occurred while accessing %s."; break;
    case diskFull: fmt = "Disk full while accessing %s."; break;
    case endOfFile: fmt = "An attempt was made to access %s past its end."; break;
    // Any cause not listed, genericException among them, gets this generic sentence.
    default: fmt = "An unexpected error occurred while accessing %s."; break;
    }
    return CopyFormatted(fmt, m_strFileName, lpszError, nMaxError);
}

int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
    // Win32 error codes are DWORDs, so the LONG is compared as unsigned.
    switch ((DWORD)lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    // Creating a file that already exists maps to accessDenied, so that failure is reported as
    // denied access.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_CANNOT_MAKE:
        return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    // ERROR_NO_MORE_FILES is reported as a full directory.
    case ERROR_NO_MORE_FILES: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY:
        return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_LOCK_FAILED:
        return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    // Every unlisted code becomes genericException; the OS code itself still travels in the
    // exception.
    default: return genericException;
    }
}

int PASCAL CFileException::ErrnoToException(int nErrno)
{
    switch (nErrno) {
    case ENOENT: return fileNotFound;
    case EACCES: return accessDenied;
    case EMFILE: return tooManyOpenFiles;
    case EBADF: return invalidFile;
    case ENOSPC: return diskFull;
    // EINVAL and EIO both map to hardIO.
    case EINVAL:
    case EIO:
        return hardIO;
    default: return genericException;
    }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    // Zero means success and nothing is thrown; for any other code this call does not return.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void PASCAL CFileException::ThrowErrno(int nErrno, LPCSTR lpszFileName)
{
    // The stored OS error is the CRT's _doserrno, not nErrno, so the exception carries the last OS
    // code the runtime recorded.
    if (nErrno != 0)
        AfxThrowFileException(ErrnoToException(nErrno), _doserrno, lpszFileName);
}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    const char* fmt;
    switch (m_cause) {
    case none: fmt = "No error occurred while reading or writing %s."; break;
    case readOnly: fmt = "Tried to write to %s while it was open for reading."; break;
    case endOfFile: fmt = "Unexpected end of %s while reading."; break;
    case writeOnly: fmt = "Tried to read from %s while it was open for writing."; break;
    case badIndex:
    case badClass:
    case badSchema:
        fmt = "%s has an unexpected format.";
        break;
    default: fmt = "An unexpected error occurred while reading or writing %s."; break;
    }
    return CopyFormatted(fmt, m_strFileName, lpszError, nMaxError);
}

CString fx::SystemErrorText(DWORD dwError)
{
    char* pszMsg = NULL;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text with LocalAlloc, so it is
    // released with LocalFree below on every path that got a buffer.
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               NULL, dwError, 0, (LPSTR)&pszMsg, 0, NULL);
    CString str;
    if (n != 0 && pszMsg != NULL) {
        str = pszMsg;
        // System messages end in a line break, which TrimRight removes.
        str.TrimRight();
    } else {
        // An unknown code gives fixed text; for example, 1234 gives "Error 1234.".
        str.Format("Error %lu.", (unsigned long)dwError);
    }
    if (pszMsg != NULL)
        ::LocalFree(pszMsg);
    return str;
}

BOOL COleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    char* pMsg = NULL;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             NULL, (DWORD)m_sc, 0, reinterpret_cast<LPSTR>(&pMsg), 0, NULL);
    CString s;
    if (n && pMsg) {
        s = pMsg;
        s.TrimRight();
    } else {
        // A code with no system text is shown in hex; for example, 0x00001234 gives "OLE error
        // 0x00001234.".
        s.Format("OLE error 0x%08lX.", (unsigned long)m_sc);
    }
    if (pMsg)
        LocalFree(pMsg);
    return CopyMessage(s, lpszError, nMaxError);
}

SCODE PASCAL COleException::Process(const CException* pAnyException)
{
    // A null exception means no failure, so S_OK is returned. The checks below run in order, so an
    // OLE exception keeps its own code and every other kind becomes E_UNEXPECTED.
    if (pAnyException == NULL)
        return S_OK;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
        return static_cast<const COleException*>(pAnyException)->m_sc;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException)))
        return E_OUTOFMEMORY;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CNotSupportedException)))
        return E_NOTIMPL;
    return E_UNEXPECTED;
}

// ---------------------------------------------------------------------------

void AFXAPI AfxThrowMemoryException()
{
    // A preallocated object: allocating may be what just failed.
    static CMemoryException s_memoryException(FALSE);
    // Every call throws this same object, so a handler must not keep the pointer after its catch.
    throw &s_memoryException;
}

// These throw objects made with new; the handler that catches one owns it and releases it with
// Delete.
void AFXAPI AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AFXAPI AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AFXAPI AfxThrowResourceException() { throw new CResourceException; }
void AFXAPI AfxThrowUserException() { throw new CUserException; }

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    // The cause, OS code and file name all go into the new exception, and GetErrorMessage builds
    // its text from the cause and the name.
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

void AFXAPI AfxThrowOleException(SCODE sc) { throw new COleException(sc); }

void AFXAPI AfxAbort()
{
    FatalAppExitA(0, "The program has stopped because of an unrecoverable error.");
    // ExitProcess ends the process with code 3 should FatalAppExitA return.
    ExitProcess(3);
}
