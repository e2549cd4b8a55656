// CFile and CStdioFile.
#include "fx/file.h"
#include "fx/except.h"
#include "fx/handle.h"

#include <cstring>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// Resolves a name against the current folder with GetFullPathNameA. If the call fails it returns
// 0, and if the result would not fit it returns the size it needs. In both cases the name comes
// back unchanged, so callers always get some string to pass on.
CString FullPath(LPCSTR lpszFileName)
{
    char buf[MAX_PATH * 2];
    char* pName = NULL;
    DWORD n = GetFullPathNameA(lpszFileName, sizeof(buf), buf, &pName);
    // On success n is the length without the terminator, so it is always smaller than sizeof(buf);
    // n >= sizeof(buf) only when the buffer was too small.
    if (n == 0 || n >= sizeof(buf))
        return CString(lpszFileName);
    return CString(buf, (int)n);
}

// Joins the two 32-bit size halves; for example high 1 and low 0x10 give 4294967312. A FILETIME
// that CTime rejects becomes a default CTime. A creation or access time that then reads as 0 takes
// the last write time instead.
void FillStatusFromFind(const WIN32_FIND_DATAA& fd, CFileStatus& rStatus)
{
    rStatus.m_size = ((ULONGLONG)fd.nFileSizeHigh << 32) | fd.nFileSizeLow;
    // Only the low byte of the attributes fits in m_attribute; SetStatus keeps the higher bits
    // from the file itself.
    rStatus.m_attribute = (BYTE)fd.dwFileAttributes;
    rStatus.m_padding = 0;
    rStatus.m_ctime = CTime::IsValidFILETIME(fd.ftCreationTime) ? CTime(fd.ftCreationTime) : CTime();
    rStatus.m_atime = CTime::IsValidFILETIME(fd.ftLastAccessTime) ? CTime(fd.ftLastAccessTime) : CTime();
    rStatus.m_mtime = CTime::IsValidFILETIME(fd.ftLastWriteTime) ? CTime(fd.ftLastWriteTime) : CTime();
    if (rStatus.m_ctime.GetTime() == 0)
        rStatus.m_ctime = rStatus.m_mtime;
    if (rStatus.m_atime.GetTime() == 0)
        rStatus.m_atime = rStatus.m_mtime;
}

// Reads GetLastError at once, so it must run straight after the failing call, before anything else
// can overwrite the code. The OS code is kept and also mapped to a cause.
[[noreturn]] void ThrowLastError(const CString& strFileName)
{
    LONG err = (LONG)GetLastError();
    AfxThrowFileException(CFileException::OsErrorToException(err), err, strFileName);
}

} // namespace

// ---------------------------------------------------------------------------
// CFile

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
}

// Takes ownership of hFile: the destructor closes it unless Detach or Close runs first.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(TRUE)
{
}

// Opens through Open with a local exception object and turns any reported failure into a thrown
// CFileException with the same cause, OS code and name.
CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// Only a handle this object owns is closed. Abort is used so that a close error cannot escape the
// destructor. Handles given up through Detach stay open.
CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

// Failures return FALSE and fill pError, if given, with a cause, an OS code and a name. Any handle
// still open is dropped first, so a failed Open leaves the object closed.
BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (pError) {
        pError->m_cause = CFileException::none;
        pError->m_lOsError = 0;
        pError->m_strFileName = lpszFileName;
    }
    if (m_hFile != hFileNull)
        Abort();
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();

    if (lpszFileName == NULL || *lpszFileName == 0) {
        if (pError) {
            pError->m_cause = CFileException::badPath;
            pError->m_lOsError = ERROR_INVALID_NAME;
        }
        return FALSE;
    }
    // The resolved path is opened and also stored, so GetFilePath returns a full path even when
    // the caller gave a relative one.
    CString strPath = FullPath(lpszFileName);

    DWORD dwAccess;
    // The low two bits pick the access; a value that matches none of the three modes is rejected
    // without touching the file system.
    switch (nOpenFlags & 3) {
    case modeRead: dwAccess = GENERIC_READ; break;
    case modeWrite: dwAccess = GENERIC_WRITE; break;
    case modeReadWrite: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    default:
        if (pError) {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = ERROR_INVALID_PARAMETER;
        }
        return FALSE;
    }

    DWORD dwShare;
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: dwShare = FILE_SHARE_READ; break;
    case shareDenyRead: dwShare = FILE_SHARE_WRITE; break;
    case shareDenyNone: dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: dwShare = 0; break; // shareCompat and shareExclusive
    }

    SECURITY_ATTRIBUTES sa;
    sa.nLength = sizeof(sa);
    sa.lpSecurityDescriptor = NULL;
    // The handle can be inherited by child processes unless modeNoInherit is set.
    sa.bInheritHandle = (nOpenFlags & modeNoInherit) == 0;

    DWORD dwCreate;
    // modeCreate alone truncates an existing file; adding modeNoTruncate opens or creates it while
    // keeping its contents; without modeCreate the file must already exist.
    if (nOpenFlags & modeCreate)
        dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    else
        dwCreate = OPEN_EXISTING;

    DWORD dwFlags = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer)
        dwFlags |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough)
        dwFlags |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess)
        dwFlags |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan)
        dwFlags |= FILE_FLAG_SEQUENTIAL_SCAN;

    HANDLE h = CreateFileA(strPath, dwAccess, dwShare, &sa, dwCreate, dwFlags, NULL);
    // The OS code decides the cause; for example a missing file and a missing folder give
    // different causes. The reported name is the resolved path.
    if (h == INVALID_HANDLE_VALUE) {
        if (pError) {
            LONG err = (LONG)GetLastError();
            pError->m_lOsError = err;
            pError->m_cause = CFileException::OsErrorToException(err);
            pError->m_strFileName = strPath;
        }
        return FALSE;
    }
    // Ownership and the name are set only after CreateFileA succeeds, so every failure path leaves
    // the object closed.
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    m_strFileName = strPath;
    return TRUE;
}

// Closes any handle held before, then owns hFile; the path is stored as given, without resolving
// it.
void CFile::Attach(HANDLE hFile, LPCSTR lpszFilePath)
{
    if (m_hFile != hFileNull)
        Abort();
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFilePath;
}

// Returns the handle without closing it; from here the caller owns it. It returns hFileNull if
// nothing was open.
HANDLE CFile::Detach()
{
    HANDLE h = m_hFile;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    return h;
}

// Name and title are cut from the stored path, so both are empty after Close, Abort or Detach.
CString CFile::GetFileName() const { return fx::PathFileName(m_strFileName); }
CString CFile::GetFileTitle() const { return fx::PathFileTitle(m_strFileName); }
CString CFile::GetFilePath() const { return m_strFileName; }
void CFile::SetFilePath(LPCSTR lpszNewName) { m_strFileName = lpszNewName; }

// Moving the pointer by zero bytes from the current spot reports the position without changing it.
ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero, pos;
    zero.QuadPart = 0;
    if (!SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT))
        ThrowLastError(m_strFileName);
    return (ULONGLONG)pos.QuadPart;
}

// Any nFrom above end is rejected before the OS sees it. The other values map to FILE_BEGIN,
// FILE_CURRENT or FILE_END, and the result is the new absolute position.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (nFrom > end)
        AfxThrowInvalidArgException();
    LARGE_INTEGER off, pos;
    off.QuadPart = lOff;
    if (!SetFilePointerEx(m_hFile, off, &pos, nFrom == begin ? FILE_BEGIN : (nFrom == current ? FILE_CURRENT : FILE_END)))
        ThrowLastError(m_strFileName);
    return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size))
        ThrowLastError(m_strFileName);
    return (ULONGLONG)size.QuadPart;
}

// SetEndOfFile cuts or extends the file at the pointer, so the pointer is moved to the new length
// first and stays there afterwards.
void CFile::SetLength(ULONGLONG dwNewLen)
{
    Seek((LONGLONG)dwNewLen, begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError(m_strFileName);
}

// A zero count returns 0 before the buffer is checked. At the end of the file ReadFile succeeds
// with fewer bytes, so a short count, not an exception, signals the end.
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    if (lpBuf == NULL)
        AfxThrowInvalidArgException();
    DWORD dwRead = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &dwRead, NULL)) {
        if (GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        ThrowLastError(m_strFileName);
    }
    return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (lpBuf == NULL)
        AfxThrowInvalidArgException();
    DWORD dwWritten = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &dwWritten, NULL))
        ThrowLastError(m_strFileName);
    // The OS reported success but wrote fewer bytes; this is raised as diskFull with OS code -1.
    if (dwWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    // The 64-bit offset and count are split into low and high DWORDs; for example an offset of
    // 0x100000005 becomes low 5 and high 1.
    if (!LockFile(m_hFile, (DWORD)dwPos, (DWORD)(dwPos >> 32), (DWORD)dwCount, (DWORD)(dwCount >> 32)))
        ThrowLastError(m_strFileName);
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    if (!UnlockFile(m_hFile, (DWORD)dwPos, (DWORD)(dwPos >> 32), (DWORD)dwCount, (DWORD)(dwCount >> 32)))
        ThrowLastError(m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    if (!FlushFileBuffers(m_hFile)) {
        // A handle opened for reading only has nothing to flush.
        DWORD err = GetLastError();
        if (err != ERROR_ACCESS_DENIED && err != ERROR_INVALID_HANDLE)
            ThrowLastError(m_strFileName);
    }
}

// The fields are cleared before anything is thrown, so the object is closed even when CloseHandle
// fails. The name is copied first so that the exception can still carry it.
void CFile::Close()
{
    BOOL bError = FALSE;
    LONG err = 0;
    if (m_hFile != hFileNull) {
        if (!CloseHandle(m_hFile)) {
            bError = TRUE;
            err = (LONG)GetLastError();
        }
    }
    CString strName = m_strFileName;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (bError)
        AfxThrowFileException(CFileException::OsErrorToException(err), err, strName);
}

// Like Close, but a close error is ignored. On an object that is already closed it only clears the
// fields.
void CFile::Abort()
{
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

// The new CFile owns a duplicate handle with the same access that child processes cannot inherit;
// the caller must delete it. It returns NULL if nothing is open.
CFile* CFile::Duplicate() const
{
    if (m_hFile == hFileNull)
        return NULL;
    HANDLE h;
    if (!DuplicateHandle(GetCurrentProcess(), m_hFile, GetCurrentProcess(), &h, 0, FALSE, DUPLICATE_SAME_ACCESS))
        ThrowLastError(m_strFileName);
    CFile* pFile = new CFile(h);
    pFile->m_strFileName = m_strFileName;
    return pFile;
}

// Resets rStatus and copies the stored name, cut to MAX_PATH - 1 characters. It returns FALSE for
// a closed file or a failed query. The handle data is placed in a zeroed WIN32_FIND_DATAA so both
// GetStatus forms share FillStatusFromFind.
BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    lstrcpynA(rStatus.m_szFullName, m_strFileName, MAX_PATH);
    if (m_hFile == hFileNull)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    WIN32_FIND_DATAA fd;
    std::memset(&fd, 0, sizeof(fd));
    fd.dwFileAttributes = info.dwFileAttributes;
    fd.ftCreationTime = info.ftCreationTime;
    fd.ftLastAccessTime = info.ftLastAccessTime;
    fd.ftLastWriteTime = info.ftLastWriteTime;
    fd.nFileSizeHigh = info.nFileSizeHigh;
    fd.nFileSizeLow = info.nFileSizeLow;
    FillStatusFromFind(fd, rStatus);
    return TRUE;
}

// A failure is reported under the old name.
void PASCAL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (!MoveFileA(lpszOldName, lpszNewName))
        ThrowLastError(lpszOldName);
}

void PASCAL CFile::Remove(LPCSTR lpszFileName)
{
    if (!DeleteFileA(lpszFileName))
        ThrowLastError(lpszFileName);
}

// A missing or unreadable file gives FALSE instead of an exception. m_szFullName is filled before
// the query, so it holds the resolved path even then.
BOOL PASCAL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus)
{
    rStatus = CFileStatus();
    if (lpszFileName == NULL || *lpszFileName == 0)
        return FALSE;
    CString strPath = FullPath(lpszFileName);
    lstrcpynA(rStatus.m_szFullName, strPath, MAX_PATH);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(strPath, GetFileExInfoStandard, &data))
        return FALSE;
    WIN32_FIND_DATAA fd;
    std::memset(&fd, 0, sizeof(fd));
    fd.dwFileAttributes = data.dwFileAttributes;
    fd.ftCreationTime = data.ftCreationTime;
    fd.ftLastAccessTime = data.ftLastAccessTime;
    fd.ftLastWriteTime = data.ftLastWriteTime;
    fd.nFileSizeHigh = data.nFileSizeHigh;
    fd.nFileSizeLow = data.nFileSizeLow;
    FillStatusFromFind(fd, rStatus);
    return TRUE;
}

// Each time whose GetTime() is 0 is passed to SetFileTime as NULL, which leaves that time on the
// file unchanged. Attributes are written after the times, and only when they differ.
void PASCAL CFile::SetStatus(LPCSTR lpszFileName, const CFileStatus& status)
{
    DWORD dwAttr = GetFileAttributesA(lpszFileName);
    if (dwAttr == INVALID_FILE_ATTRIBUTES)
        ThrowLastError(lpszFileName);

    if (status.m_mtime.GetTime() != 0 || status.m_atime.GetTime() != 0 || status.m_ctime.GetTime() != 0) {
        // A read-only file cannot take new times: clear the bit first.
        if (dwAttr & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesA(lpszFileName, dwAttr & ~FILE_ATTRIBUTE_READONLY);
        // FILE_WRITE_ATTRIBUTES is enough for SetFileTime, and FILE_FLAG_BACKUP_SEMANTICS lets the
        // call open a folder as well as a file.
        HANDLE h = CreateFileA(lpszFileName, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
        if (h == INVALID_HANDLE_VALUE)
            ThrowLastError(lpszFileName);
        FILETIME c, a, m;
        status.m_ctime.GetAsFileTime(c);
        status.m_atime.GetAsFileTime(a);
        status.m_mtime.GetAsFileTime(m);
        BOOL ok = SetFileTime(h, status.m_ctime.GetTime() ? &c : NULL, status.m_atime.GetTime() ? &a : NULL,
                              status.m_mtime.GetTime() ? &m : NULL);
        // The error code is saved before CloseHandle, which may overwrite it, and is restored for
        // ThrowLastError.
        DWORD err = GetLastError();
        CloseHandle(h);
        if (!ok) {
            SetLastError(err);
            ThrowLastError(lpszFileName);
        }
    }
    // The file's bits above the low byte are kept and the low byte comes from status; for example
    // a file at 0x2020 given 0x01 becomes 0x2001.
    DWORD dwNew = (dwAttr & ~(DWORD)0xFF) | status.m_attribute;
    // The new value is compared with the file's current attributes, not with dwAttr, because the
    // read-only bit may have been cleared above.
    if (dwNew != GetFileAttributesA(lpszFileName) && !SetFileAttributesA(lpszFileName, dwNew))
        ThrowLastError(lpszFileName);
}

// ---------------------------------------------------------------------------
// CStdioFile

namespace {
// A single buffer of this size holds either bytes read ahead or bytes waiting to be written, never
// both at once.
const size_t kStdioBufSize = 64 * 1024;
}

// Starts in text mode with no buffer; the buffer is allocated by Open or on first use.
CStdioFile::CStdioFile()
    : m_bText(TRUE), m_pBuf(NULL), m_nBufSize(0), m_nReadPos(0), m_nReadLen(0), m_nWriteLen(0)
{
}

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) : CStdioFile()
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// Pending writes are flushed only when this object owns the handle, and a failure is swallowed
// because a destructor cannot pass it on. Then the handle is closed and the buffer freed.
CStdioFile::~CStdioFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        try {
            FlushWrite();
        } catch (CException* e) {
            e->Delete();
        }
    }
    CFile::Abort();
    std::free(m_pBuf);
}

// The read and write state is reset, so bytes still pending from an earlier file are not written.
// Text mode is chosen unless typeBinary is set. The buffer is allocated once and reused. The type
// flags are removed before the rest go to CFile::Open.
BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_nReadPos = m_nReadLen = m_nWriteLen = 0;
    m_bText = (nOpenFlags & typeBinary) == 0;
    if (!m_pBuf) {
        m_pBuf = static_cast<char*>(std::malloc(kStdioBufSize));
        if (!m_pBuf)
            AfxThrowMemoryException();
        m_nBufSize = kStdioBufSize;
    }
    return CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary), pError);
}

// Pending write bytes go out first, because the buffer cannot hold both. Unread bytes are kept.
// Otherwise the buffer is refilled from the current file position, and the result is false only at
// the end of the file.
bool CStdioFile::FillBuffer()
{
    FlushWrite();
    if (m_nReadPos < m_nReadLen)
        return true;
    m_nReadPos = m_nReadLen = 0;
    if (!m_pBuf) {
        m_pBuf = static_cast<char*>(std::malloc(kStdioBufSize));
        if (!m_pBuf)
            AfxThrowMemoryException();
        m_nBufSize = kStdioBufSize;
    }
    m_nReadLen = CFile::Read(m_pBuf, (UINT)m_nBufSize);
    return m_nReadLen > 0;
}

// Returns 0 to 255, or -1 at the end. The cast through unsigned char keeps the byte 0xFF from
// looking like -1.
int CStdioFile::GetByte()
{
    if (m_nReadPos >= m_nReadLen && !FillBuffer())
        return -1;
    return (unsigned char)m_pBuf[m_nReadPos++];
}

// Same as GetByte but leaves the byte in place. It may refill the buffer, which GetChar relies on
// when a CR ends one buffer and its LF starts the next.
int CStdioFile::PeekByte()
{
    if (m_nReadPos >= m_nReadLen && !FillBuffer())
        return -1;
    return (unsigned char)m_pBuf[m_nReadPos];
}

// In text mode CR LF becomes a single '\n', while a lone CR passes through, as in "\rc" giving
// '\r' then 'c'. In binary mode every byte is returned as it is.
int CStdioFile::GetChar()
{
    int c = GetByte();
    if (c == '\r' && m_bText && PeekByte() == '\n')
        c = GetByte();
    return c;
}

// The OS position sits at the end of what was read ahead. After reading 100 bytes and using 30,
// the seek of -70 puts it back at the first unused byte. Writes then land where the reader
// stopped.
void CStdioFile::DropReadBuffer()
{
    if (m_nReadPos < m_nReadLen) {
        // Move the file position back to the first byte not yet consumed.
        CFile::Seek(-(LONGLONG)(m_nReadLen - m_nReadPos), current);
    }
    m_nReadPos = m_nReadLen = 0;
}

void CStdioFile::FlushWrite()
{
    // The count is cleared before writing, so a write that throws is not tried again by a later
    // Flush, Close or the destructor.
    if (m_nWriteLen) {
        size_t n = m_nWriteLen;
        m_nWriteLen = 0;
        CFile::Write(m_pBuf, (UINT)n);
    }
}

// Copies into the buffer and flushes each time it is full. Starting empty, 200001 bytes cause
// three flushes of 65536 and leave 3393 bytes pending.
void CStdioFile::PutBytes(const char* p, size_t n)
{
    // Read-ahead is dropped first, so the write goes to the position the reader had reached.
    if (m_nReadLen)
        DropReadBuffer();
    if (!m_pBuf) {
        m_pBuf = static_cast<char*>(std::malloc(kStdioBufSize));
        if (!m_pBuf)
            AfxThrowMemoryException();
        m_nBufSize = kStdioBufSize;
    }
    while (n > 0) {
        size_t nRoom = m_nBufSize - m_nWriteLen;
        if (nRoom == 0) {
            FlushWrite();
            nRoom = m_nBufSize;
        }
        size_t nChunk = n < nRoom ? n : nRoom;
        std::memcpy(m_pBuf + m_nWriteLen, p, nChunk);
        m_nWriteLen += nChunk;
        p += nChunk;
        n -= nChunk;
    }
}

// Goes through Write, so text mode turns each '\n' into CR LF; no line end is added.
void CStdioFile::WriteString(LPCSTR lpsz)
{
    if (lpsz == NULL)
        AfxThrowInvalidArgException();
    Write(lpsz, (UINT)std::strlen(lpsz));
}

// Stores at most nMax - 1 characters, keeps the '\n' and always ends the string with a terminator.
// A longer line is split, and the next call returns the rest. NULL means nothing was read.
LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax)
{
    if (lpsz == NULL || nMax == 0)
        AfxThrowInvalidArgException();
    UINT n = 0;
    while (n + 1 < nMax) {
        int c = GetChar();
        if (c < 0)
            break;
        lpsz[n++] = (char)c;
        if (c == '\n')
            break;
    }
    lpsz[n] = 0;
    return n == 0 ? NULL : lpsz;
}

// Returns the line without its end. Runs with no CR or LF are copied in bulk, while each CR or LF
// goes through GetChar so text mode folds CR LF. FALSE comes only when no byte at all was left.
BOOL CStdioFile::ReadString(CString& rString)
{
    // The CString's std::string is filled in place.
    std::string& s = rString.str();
    s.clear();
    bool bAny = false;
    for (;;) {
        // Take whole runs from the buffer where possible.
        if (m_nReadPos >= m_nReadLen && !FillBuffer())
            break;
        bAny = true;
        const char* pStart = m_pBuf + m_nReadPos;
        const char* pEnd = m_pBuf + m_nReadLen;
        const char* p = pStart;
        while (p < pEnd && *p != '\n' && *p != '\r')
            ++p;
        s.append(pStart, (size_t)(p - pStart));
        m_nReadPos += (size_t)(p - pStart);
        // The run reached the end of the buffer without a line end: refill and continue the same
        // line.
        if (p == pEnd)
            continue;
        int c = GetChar();
        if (c == '\n')
            return TRUE;
        // Only a CR gets here, and the loop then goes on with the same line; for example "b\rc\n"
        // gives "b\rc".
        s.push_back((char)c); // a lone '\r', or any '\r' in binary mode
    }
    return bAny ? TRUE : FALSE;
}

// The OS position is ahead by the unread bytes and behind by the pending ones. With 13 bytes read
// ahead and 3 used, 13 - 10 + 0 gives 3.
ULONGLONG CStdioFile::GetPosition() const
{
    ULONGLONG pos = CFile::GetPosition();
    return pos - (m_nReadLen - m_nReadPos) + m_nWriteLen;
}

// For current the offset is measured from the reader's position, not the OS position. With 13 read
// ahead and 3 used, Seek(2, current) asks the OS for -8 and lands at 5.
ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    FlushWrite();
    if (nFrom == current)
        lOff -= (LONGLONG)(m_nReadLen - m_nReadPos);
    m_nReadPos = m_nReadLen = 0;
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetLength() const
{
    // Pending bytes are flushed so the length includes them; the flush changes the buffer, hence
    // the const_cast.
    const_cast<CStdioFile*>(this)->FlushWrite();
    return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    FlushWrite();
    m_nReadPos = m_nReadLen = 0;
    CFile::SetLength(dwNewLen);
}

// Binary mode copies whole runs from the buffer. Text mode goes byte by byte through GetChar, so a
// CR LF in the file fills one byte here, and the count returned is bytes stored, not bytes read
// from the file.
UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    if (lpBuf == NULL)
        AfxThrowInvalidArgException();
    char* p = static_cast<char*>(lpBuf);
    UINT n = 0;
    if (!m_bText) {
        while (n < nCount) {
            if (m_nReadPos >= m_nReadLen && !FillBuffer())
                break;
            size_t nAvail = m_nReadLen - m_nReadPos;
            size_t nChunk = nCount - n < nAvail ? nCount - n : nAvail;
            std::memcpy(p + n, m_pBuf + m_nReadPos, nChunk);
            m_nReadPos += nChunk;
            n += (UINT)nChunk;
        }
        return n;
    }
    while (n < nCount) {
        int c = GetChar();
        if (c < 0)
            break;
        p[n++] = (char)c;
    }
    return n;
}

// Binary bytes pass unchanged. Text is cut at each '\n', which is written as CR LF; "one\ntwo\n"
// becomes "one\r\ntwo\r\n", and an existing "\r\n" becomes "\r\r\n".
void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (lpBuf == NULL)
        AfxThrowInvalidArgException();
    const char* p = static_cast<const char*>(lpBuf);
    if (!m_bText) {
        PutBytes(p, nCount);
        return;
    }
    const char* pEnd = p + nCount;
    while (p < pEnd) {
        const char* q = static_cast<const char*>(std::memchr(p, '\n', (size_t)(pEnd - p)));
        if (!q) {
            PutBytes(p, (size_t)(pEnd - p));
            break;
        }
        PutBytes(p, (size_t)(q - p));
        PutBytes("\r\n", 2);
        p = q + 1;
    }
}

// Buffered bytes go to the OS before the OS buffers are flushed.
void CStdioFile::Flush()
{
    FlushWrite();
    CFile::Flush();
}

// If the final flush throws, the handle is still dropped before the exception goes on, so the
// object ends up closed either way.
void CStdioFile::Close()
{
    try {
        FlushWrite();
    } catch (...) {
        m_nReadPos = m_nReadLen = 0;
        CFile::Abort();
        throw;
    }
    m_nReadPos = m_nReadLen = 0;
    CFile::Close();
}

// Pending write bytes are dropped, not written.
void CStdioFile::Abort()
{
    m_nReadPos = m_nReadLen = m_nWriteLen = 0;
    CFile::Abort();
}

// Always throws; a CStdioFile cannot be duplicated.
CFile* CStdioFile::Duplicate() const
{
    AfxThrowNotSupportedException();
}

// ---------------------------------------------------------------------------
// Whole files

namespace {

// Works for any buffer with clear, reserve, size, end and insert. It returns true with the whole
// file, or false with data empty. The file is opened with read and write sharing, so a file that
// another program holds open for writing can still be read.
template <class Buffer>
bool ReadWholeFileInto(LPCSTR lpszPath, Buffer& data, size_t nMax)
{
    data.clear();
    if (lpszPath == NULL)
        return false;
    fx::OwnedHandle file(::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
    if (!file.IsValid())
        return false;
    LARGE_INTEGER size;
    // The size is used only to reject early and to reserve; if it cannot be read, the loop still
    // reads the file.
    if (::GetFileSizeEx(file.Get(), &size)) {
        if ((ULONGLONG)size.QuadPart > nMax)
            return false;
        data.reserve((size_t)size.QuadPart);
    }
    // Read to the end rather than to the size: the file may change meanwhile.
    char buf[65536];
    for (;;) {
        DWORD nRead = 0;
        if (!::ReadFile(file.Get(), buf, sizeof(buf), &nRead, NULL)) {
            // Any read error drops what was gathered so far, so a failure never returns partial
            // data.
            data.clear();
            return false;
        }
        if (nRead == 0)
            return true;
        // Earlier passes keep data.size() <= nMax, so the subtraction cannot wrap. With nMax 100
        // and 90 bytes held, a read of 20 fails.
        if (nRead > nMax - data.size()) {
            data.clear();
            return false;
        }
        data.insert(data.end(), buf, buf + nRead);
    }
}

} // namespace

bool fx::ReadWholeFile(LPCSTR lpszPath, std::string& data, size_t nMax)
{
    return ReadWholeFileInto(lpszPath, data, nMax);
}

bool fx::ReadWholeFile(LPCSTR lpszPath, std::vector<BYTE>& data, size_t nMax)
{
    return ReadWholeFileInto(lpszPath, data, nMax);
}

// True only for a drive letter, a colon and a separator, or for two separators followed by a
// character that is not a separator. Each character is read only after the ones before it matched,
// so the terminator is never passed.
bool fx::IsFullPath(LPCSTR lpszPath)
{
    if (lpszPath == NULL || lpszPath[0] == '\0')
        return false;
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    // Setting bit 0x20 lowers ASCII capitals, so 'C' and 'c' both pass. A digit such as '1' stays
    // outside a to z.
    const char letter = (char)(lpszPath[0] | 0x20);
    if (letter >= 'a' && letter <= 'z' && lpszPath[1] == ':' && separator(lpszPath[2]))
        return true;
    // A share: two separators, then a server name.
    return separator(lpszPath[0]) && separator(lpszPath[1]) && lpszPath[2] != '\0' && !separator(lpszPath[2]);
}
