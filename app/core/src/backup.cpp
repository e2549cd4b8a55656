// backup.cpp - the backup store of a document.
#include "backup.h"
#include "apphelpers.h"
#include "fx/app.h"
#include "profile.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <set>

const char g_szBackupFailedMessage[] =
    "Quillmate failed to backup your file.  Please make sure that the backup folder path found in the "
    "application properties is valid.";

namespace {

BOOL CopyFileReplacing(LPCSTR lpszFrom, LPCSTR lpszTo)
{
    return ::CopyFileA(lpszFrom, lpszTo, FALSE);
}

} // namespace

PFN_BACKUP_COPY g_pfnBackupCopy = CopyFileReplacing;

namespace {

const char kFoldersSection[] = "BackupFolders";
const char kSettingsSection[] = "BackupSettings";

time_t FileTimeToTime(const FILETIME& ft)
{
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    if (u.QuadPart < 116444736000000000ULL)
        return 0;
    return (time_t)((u.QuadPart - 116444736000000000ULL) / 10000000ULL);
}

FILETIME TimeToFileTime(time_t t)
{
    ULARGE_INTEGER u;
    u.QuadPart = (ULONGLONG)t * 10000000ULL + 116444736000000000ULL;
    FILETIME ft;
    ft.dwLowDateTime = u.LowPart;
    ft.dwHighDateTime = u.HighPart;
    return ft;
}

// A copy's number from its file name; -1 when the name is not a number.
int CopyNumber(LPCSTR lpszName)
{
    if (lpszName == NULL || *lpszName == '\0')
        return -1;
    long long n = 0;
    for (const char* p = lpszName; *p; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        n = n * 10 + (*p - '0');
        if (n > 0x7FFFFFFF)
            return -1;
    }
    return (int)n;
}

// The first number from nFrom on that is not in use. The numbers end at the
// largest int: from there (or from a start beyond it) the count goes on from
// 0, still past every number in use, so it never wraps into one. -1 when
// every number is taken.
int NextFreeNumber(long long nFrom, const std::set<int>& used)
{
    if (nFrom < 0 || nFrom > INT_MAX)
        nFrom = 0;
    for (long long n = nFrom; n <= INT_MAX; ++n)
        if (!used.count((int)n))
            return (int)n;
    for (long long n = 0; n < nFrom; ++n)
        if (!used.count((int)n))
            return (int)n;
    return -1;
}

// The counter value that follows a number handed out: the next one, or 0
// after the largest.
int FollowingNumber(int n)
{
    return n >= INT_MAX ? 0 : n + 1;
}

// Calls f(number, entry) for each entry of a folder named by a number (a
// store's copy, or a document's folder of copies).
void ForEachNumberedEntry(const CString& folder, const std::function<void(int, const WIN32_FIND_DATAA&)>& f)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileA(folder + "\\*", &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        const int n = CopyNumber(fd.cFileName);
        if (n >= 0)
            f(n, fd);
    } while (::FindNextFileA(hFind, &fd));
    ::FindClose(hFind);
}

bool IsFolder(const WIN32_FIND_DATAA& fd)
{
    return (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The numbers of the numbered entries of a folder: every entry, or only
// those a new document's folder of copies cannot have: the folders that
// hold numbered copies, and files (a folder cannot be made where a file
// has its name).
std::set<int> NumberedEntries(const CString& folder, bool bFoldersWithCopies)
{
    std::set<int> numbers;
    ForEachNumberedEntry(folder, [&](int n, const WIN32_FIND_DATAA& fd) {
        if (bFoldersWithCopies && IsFolder(fd)) {
            bool bCopies = false;
            ForEachNumberedEntry(folder + "\\" + fd.cFileName,
                                 [&](int, const WIN32_FIND_DATAA& copy) { bCopies = bCopies || !IsFolder(copy); });
            if (!bCopies)
                return;
        }
        numbers.insert(n);
    });
    return numbers;
}

CString Decimal(int n)
{
    CString text;
    text.Format("%d", n);
    return text;
}

// Deletes one of the store's copies; TRUE when it is gone. A copy left
// read-only (made from a read-only file by an earlier version, or a backup
// folder restored from a read-only medium) is the store's own all the same:
// it would otherwise never be pruned nor deleted. One that still cannot go
// (another program has it open) keeps its attributes.
bool DeleteCopy(const CString& path)
{
    if (::DeleteFileA(path) || ::GetLastError() == ERROR_FILE_NOT_FOUND)
        return true;
    DWORD dwError = ::GetLastError();
    const DWORD dwAttrs = ::GetFileAttributesA(path);
    if (dwAttrs != INVALID_FILE_ATTRIBUTES && (dwAttrs & FILE_ATTRIBUTE_READONLY) &&
        ::SetFileAttributesA(path, dwAttrs & ~(DWORD)FILE_ATTRIBUTE_READONLY)) {
        if (::DeleteFileA(path))
            return true;
        dwError = ::GetLastError();
        ::SetFileAttributesA(path, dwAttrs);
    }
    ::SetLastError(dwError);
    return false;
}

// Deletes the numbered copies in a folder, then the folder when nothing
// else is left in it. FALSE when a copy could not be deleted (another
// program has it open, say).
bool DeleteCopyFolder(const CString& folder)
{
    bool bAllGone = true;
    ForEachNumberedEntry(folder, [&](int, const WIN32_FIND_DATAA& fd) {
        if (!IsFolder(fd) && !DeleteCopy(folder + "\\" + fd.cFileName))
            bAllGone = false;
    });
    ::RemoveDirectoryA(folder); // fails, as it should, when other files remain
    return bAllGone;
}

} // namespace

// ===========================================================================
// CBackupSettings

CBackupSettings::CBackupSettings() : enabled(1), versions(1), deleteOnExit(0)
{
}

CString CBackupSettings::DefaultFolder()
{
    // "backup" beside the program, whose path start-up records; before that
    // (or with the value gone) the running program's own path, never a
    // folder relative to wherever the program was started from.
    CString program = qm::GetProfileString("", "QuillmatePath", "");
    if (CPathParts(program).GetFolder().IsEmpty())
        program = GetProgramPath();
    CString folder;
    folder.Format("%sbackup", CPathParts(program).GetFolder().GetString());
    return folder;
}

void CBackupSettings::Load()
{
    deleteOnExit = qm::GetProfileInt(kSettingsSection, "DeleteOnExit", 0);
    enabled = qm::GetProfileInt(kSettingsSection, "Enabled", 1);
    versions = qm::GetProfileInt(kSettingsSection, "Versions", 1);
    folder = qm::GetProfileString(kSettingsSection, "BackupFolder", "");
    if (folder.IsEmpty())
        folder = DefaultFolder();
}

void CBackupSettings::Save() const
{
    qm::WriteProfileInt(kSettingsSection, "DeleteOnExit", deleteOnExit);
    qm::WriteProfileInt(kSettingsSection, "Enabled", enabled);
    qm::WriteProfileString(kSettingsSection, "BackupFolder", folder);
    qm::WriteProfileInt(kSettingsSection, "Versions", versions);
}

// ===========================================================================
// CBackupStore

CBackupStore::CBackupStore(const CBackupSettings* pSettings) : m_folderId(-1), m_pSettings(pSettings)
{
}

CString CBackupStore::Root() const
{
    CString root = m_pSettings ? m_pSettings->folder : CString();
    if (root.IsEmpty())
        root = CBackupSettings::DefaultFolder();
    root.TrimRight("\\/");
    return root;
}

BOOL CBackupStore::IsEnabled() const
{
    return BackupsOn() && !m_folder.IsEmpty();
}

BOOL CBackupStore::IsBoundToCurrentRoot() const
{
    if (!IsEnabled() || m_folderId < 0)
        return FALSE;
    CString expected;
    expected.Format("%s\\%d", Root().GetString(), m_folderId);
    if (m_folder.CompareNoCase(expected) != 0)
        return FALSE;
    // The map may have forgotten the document while it was open (another
    // instance deleted all backups, or closed the file with its copies
    // deleted on exit): a copy made in the old folder would belong to no
    // path, never be listed again and never be deleted with the others.
    return qm::GetProfileInt(kFoldersSection, m_documentPath, -1) == m_folderId;
}

void CBackupStore::Reset()
{
    m_versions.clear();
    m_folder.Empty();
    m_documentPath.Empty();
    m_folderId = -1;
}

CBackupEntry CBackupStore::GetEntry(int i) const
{
    if (i < 0 || i >= (int)m_versions.size())
        return CBackupEntry{0, -1, CString()};
    return m_versions[(size_t)i];
}

void CBackupStore::Open(LPCSTR lpszDocumentPath)
{
    if (!BackupsOn() || lpszDocumentPath == NULL || *lpszDocumentPath == '\0')
        return;
    m_documentPath = lpszDocumentPath;
    int nId = qm::GetProfileInt(kFoldersSection, m_documentPath, -1);
    if (nId < 0) {
        const int nNext = qm::GetProfileInt(kSettingsSection, "NextFolderId", 0);
        // A number another document already has is never given out again,
        // even when NextFolderId was lost or damaged; nor a folder of the
        // root that holds copies (of a document of a lost or cleaned
        // profile, or of another user sharing the root), nor a number that
        // a file of the root has for its name.
        std::set<int> used = NumberedEntries(Root(), true);
        for (const qm::ProfileValue& v : qm::EnumProfileValues(kFoldersSection))
            if (CopyNumber(v.name) < 0)
                used.insert(qm::GetProfileInt(kFoldersSection, v.name, -1));
        nId = NextFreeNumber(nNext, used);
        if (nId < 0) {
            // Every number has a document: no backups for this one.
            m_documentPath.Empty();
            return;
        }
        qm::WriteProfileInt(kSettingsSection, "NextFolderId", FollowingNumber(nId));
        qm::WriteProfileInt(kFoldersSection, m_documentPath, nId);
    }
    m_folderId = nId;
    m_folder.Format("%s\\%d", Root().GetString(), m_folderId);
    Scan();
    Prune();
}

void CBackupStore::Scan()
{
    m_versions.clear();
    // Only the store's own copies, named by their numbers.
    ForEachNumberedEntry(m_folder, [&](int nNumber, const WIN32_FIND_DATAA& fd) {
        if (IsFolder(fd))
            return;
        CBackupEntry entry;
        entry.time = FileTimeToTime(fd.ftCreationTime);
        entry.number = nNumber;
        entry.path.Format("%s\\%s", m_folder.GetString(), fd.cFileName);
        m_versions.push_back(entry);
    });
    // Oldest first; copies made within the same second by their numbers.
    std::sort(m_versions.begin(), m_versions.end(), [](const CBackupEntry& a, const CBackupEntry& b) {
        if (a.time != b.time)
            return a.time < b.time;
        return a.number < b.number;
    });
}

void CBackupStore::Prune()
{
    if (!BackupsOn()) {
        m_versions.clear();
        m_folder.Empty();
        m_folderId = -1;
        return;
    }
    const int nKeep = std::max(0, Versions());
    // Oldest first; a copy that cannot be deleted stays listed, and the
    // next ones are still tried.
    size_t i = 0;
    while (m_versions.size() - i > (size_t)nKeep && i < m_versions.size()) {
        if (DeleteCopy(m_versions[i].path))
            m_versions.erase(m_versions.begin() + (ptrdiff_t)i);
        else
            ++i;
    }
}

BOOL CBackupStore::BackupFile(LPCSTR /*lpszPathBeingSaved*/, BOOL bReport, BOOL bPrune)
{
    m_lastCopy.Empty();
    if (!IsEnabled())
        return TRUE;
    if (Versions() < 1)
        return TRUE; // no copies are kept

    const CString counter = Decimal(m_folderId);
    // Copy numbers keep rising even when the counter was lost: an existing
    // copy is never overwritten, also once the numbers have run out.
    long long nNext = std::max(0, qm::GetProfileInt(kFoldersSection, counter, 0));
    // Nor is a name taken that the folder already holds for anything else.
    std::set<int> used = NumberedEntries(m_folder, false);
    for (const CBackupEntry& e : m_versions) {
        nNext = std::max(nNext, (long long)e.number + 1);
        used.insert(e.number);
    }
    const int nCopy = NextFreeNumber(nNext, used);
    if (nCopy < 0) {
        if (bReport)
            AfxMessageBox(g_szBackupFailedMessage, MB_ICONEXCLAMATION);
        return FALSE;
    }
    qm::WriteProfileInt(kFoldersSection, counter, FollowingNumber(nCopy));

    CString target;
    target.Format("%s\\%d", m_folder.GetString(), nCopy);
    const time_t now = time(NULL);

    const BOOL bFolder = CreateFolder(m_folder);
    if (!bFolder || !g_pfnBackupCopy(m_documentPath, target)) {
        // A copy that stopped part way (a full drive, a file that could not
        // be read to its end) is no version of the file: left there it would
        // be listed in the history, and pruning would keep it and delete the
        // whole copies before it. Its name was free, so what is there now is
        // the part written.
        if (bFolder)
            DeleteCopy(target);
        if (bReport)
            AfxMessageBox(g_szBackupFailedMessage, MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The copy is the store's own: a read-only file gives a copy that can
    // still be pruned and deleted.
    const DWORD dwCopyAttrs = ::GetFileAttributesA(target);
    if (dwCopyAttrs != INVALID_FILE_ATTRIBUTES && (dwCopyAttrs & FILE_ATTRIBUTE_READONLY))
        ::SetFileAttributesA(target, dwCopyAttrs & ~(DWORD)FILE_ATTRIBUTE_READONLY);
    // A copy keeps the original's times; its creation time is set to the
    // moment of the backup, which is what the history lists and sorts by.
    HANDLE hCopy = ::CreateFileA(target, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hCopy != INVALID_HANDLE_VALUE) {
        FILETIME ft = TimeToFileTime(now);
        ::SetFileTime(hCopy, &ft, NULL, NULL);
        ::CloseHandle(hCopy);
    }

    // The same path may already be listed when a counter was reset.
    m_versions.erase(std::remove_if(m_versions.begin(), m_versions.end(),
                                    [&](const CBackupEntry& e) { return e.path.CompareNoCase(target) == 0; }),
                     m_versions.end());
    m_versions.push_back(CBackupEntry{now, nCopy, target});
    m_lastCopy = target;
    if (bPrune)
        Prune();
    return TRUE;
}

void CBackupStore::DiscardLastCopy()
{
    if (m_lastCopy.IsEmpty())
        return;
    auto it = std::find_if(m_versions.begin(), m_versions.end(),
                           [&](const CBackupEntry& e) { return e.path.CompareNoCase(m_lastCopy) == 0; });
    if (it != m_versions.end() && DeleteCopy(m_lastCopy))
        m_versions.erase(it);
    m_lastCopy.Empty();
}

void CBackupStore::DeleteOnClose()
{
    if (!IsEnabled() || m_pSettings == NULL || !m_pSettings->deleteOnExit)
        return;
    qm::DeleteProfileValue(kFoldersSection, m_documentPath);
    // A copy another program has open stays, and its folder's copy counter
    // with it: deleting all backups later still finds it.
    if (DeleteCopyFolder(m_folder))
        qm::DeleteProfileValue(kFoldersSection, Decimal(m_folderId));
    m_versions.clear();
}

BOOL CBackupStore::DeleteAllBackups(LPCSTR lpszRoot)
{
    // The folders the store made for this profile: every number the map
    // knows. A number below NextFolderId that the map does not know may be a
    // folder of copies the store found already there and passed over
    // (another user's, sharing the root): those stay.
    std::set<int> ids;
    for (const qm::ProfileValue& v : qm::EnumProfileValues(kFoldersSection)) {
        const int nNameNumber = CopyNumber(v.name);
        if (nNameNumber >= 0)
            ids.insert(nNameNumber); // a folder's copy counter
        else if (v.type == REG_DWORD) {
            const int nId = qm::GetProfileInt(kFoldersSection, v.name, -1);
            if (nId >= 0)
                ids.insert(nId); // a document's folder number
        }
    }
    qm::DeleteProfileSection(kFoldersSection);
    qm::WriteProfileInt(kSettingsSection, "NextFolderId", 0);

    CString root(lpszRoot ? lpszRoot : "");
    root.TrimRight("\\/");
    if (root.IsEmpty())
        return TRUE;
    std::vector<std::pair<int, CString>> folders;
    ForEachNumberedEntry(root, [&](int nId, const WIN32_FIND_DATAA& fd) {
        if (IsFolder(fd) && ids.count(nId))
            folders.emplace_back(nId, root + "\\" + fd.cFileName);
    });
    BOOL bAllGone = TRUE;
    for (const auto& folder : folders) {
        if (DeleteCopyFolder(folder.second))
            continue;
        // The copies left stay this profile's: their folder's copy counter
        // keeps it known, so that a later deletion tries them again.
        bAllGone = FALSE;
        const std::set<int> left = NumberedEntries(folder.second, false);
        qm::WriteProfileInt(kFoldersSection, Decimal(folder.first), left.empty() ? 0 : FollowingNumber(*left.rbegin()));
    }
    return bAllGone;
}

// ===========================================================================

CString FormatBackupTime(time_t t)
{
    static const char* const kMonths[] = {"January", "February", "March", "April", "May", "June",
                                          "July", "August", "September", "October", "November", "December"};
    FILETIME ft = TimeToFileTime(t);
    SYSTEMTIME utc, local;
    ::FileTimeToSystemTime(&ft, &utc);
    if (!::SystemTimeToTzSpecificLocalTime(NULL, &utc, &local))
        local = utc;
    CString text;
    const int nMonth = (local.wMonth >= 1 && local.wMonth <= 12) ? local.wMonth - 1 : 0;
    text.Format("%02d %s %d  %02d:%02d", local.wDay, kMonths[nMonth], local.wYear, local.wHour, local.wMinute);
    return text;
}
