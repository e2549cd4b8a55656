/*
 * Opens a file for reading, maps the whole of it read-only into memory, and keeps the file handle
 * so ReadAt can also read bytes straight from the file. Open builds each MappedFile. When a step
 * fails after construction, returning null lets the unique_ptr destroy the partly set-up object,
 * and the destructor releases whatever was acquired. The volume serial and file index recorded at
 * open let IsSameFile tell whether another path names this same file.
 */
#include "mapped_file.h"

namespace bytegrid {

namespace {

// On failure the outputs are left untouched; Open ignores the result, so its zero-initialised
// identity fields stay zero.
bool FileIdentity(HANDLE h, DWORD* volume, DWORD* high, DWORD* low)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info))
        return false;
    *volume = info.dwVolumeSerialNumber;
    *high = info.nFileIndexHigh;
    *low = info.nFileIndexLow;
    return true;
}

} // namespace

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path, DWORD* error)
{
    *error = 0;
    if (path.empty()) {
        *error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    // Others may read the file (and rename it) while it is shown; writers
    // are kept out so the view cannot change underneath. When a writer
    // already has the file open, share with it rather than refuse.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION)
        h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return nullptr;
    }
    std::unique_ptr<MappedFile> f(new MappedFile);
    f->file_ = h;
    f->path_ = path;

    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size)) {
        *error = GetLastError();
        return nullptr;
    }
    // The negative check keeps the cast sound; a file of 0x100000000 bytes fails here with
    // ERROR_FILE_TOO_LARGE.
    if (size.QuadPart < 0 || static_cast<uint64_t>(size.QuadPart) > kMaxDocumentSize) {
        *error = ERROR_FILE_TOO_LARGE;
        return nullptr;
    }
    f->size_ = static_cast<uint64_t>(size.QuadPart);
    FileIdentity(h, &f->volume_, &f->indexHigh_, &f->indexLow_);
    // An empty file cannot be mapped, so Data() stays null and callers must go by Size().
    if (f->size_ == 0)
        return f; // nothing to map
    f->mapping_ = CreateFileMappingA(h, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!f->mapping_) {
        *error = GetLastError();
        return nullptr;
    }
    f->view_ = static_cast<const uint8_t*>(MapViewOfFile(f->mapping_, FILE_MAP_READ, 0, 0, 0));
    if (!f->view_) {
        *error = GetLastError();
        // Callers test *error, so a failed map must never report 0.
        if (*error == 0)
            *error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    return f;
}

// Releases in the reverse order of acquisition, and deletes the file at deletePath_ only after the
// view and both handles are gone.
MappedFile::~MappedFile()
{
    if (view_)
        UnmapViewOfFile(view_);
    if (mapping_)
        CloseHandle(mapping_);
    if (file_ != INVALID_HANDLE_VALUE)
        CloseHandle(file_);
    if (!deletePath_.empty())
        DeleteFileA(deletePath_.c_str());
}

bool MappedFile::ReadAt(uint64_t at, void* out, DWORD n, DWORD* error) const
{
    // The handle is synchronous, so the OVERLAPPED offset only positions the read; for example, at
    // = 0x100000005 gives OffsetHigh 1 and Offset 5.
    OVERLAPPED where = {};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    if (!ReadFile(file_, out, n, &got, &where)) {
        *error = GetLastError();
        return false;
    }
    if (got != n) {
        *error = ERROR_HANDLE_EOF; // the file became shorter than its view
        return false;
    }
    return true;
}

bool MappedFile::IsSameFile(const std::string& path) const
{
    HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD volume, high, low;
    bool same = FileIdentity(h, &volume, &high, &low) && volume == volume_ && high == indexHigh_ &&
                low == indexLow_;
    CloseHandle(h);
    // With both index halves zero the ids cannot tell files apart, so the full paths are compared
    // case-insensitively instead.
    if (same && (high | low) == 0) {
        // No file ids from this file system: fall back to comparing paths.
        char a[MAX_PATH * 2], b[MAX_PATH * 2];
        if (!GetFullPathNameA(path.c_str(), sizeof a, a, nullptr) ||
            !GetFullPathNameA(path_.c_str(), sizeof b, b, nullptr))
            return false;
        return lstrcmpiA(a, b) == 0;
    }
    return same;
}

} // namespace bytegrid
