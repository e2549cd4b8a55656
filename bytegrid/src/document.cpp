#include "document.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <new>

#include <emmintrin.h>

namespace bytegrid {

namespace {

constexpr size_t kSearchChunk = 1 << 20;
constexpr DWORD kWriteChunk = 16u << 20;
// Bytes of the original are copied to a saved file through a buffer of this
// size, read from the file rather than through its view.
constexpr DWORD kCopyChunk = 1u << 20;
// A save of this many bytes or more hands them to the disk as it goes, every
// kFlushStep bytes (see SaveOutput).
constexpr uint64_t kFlushStep = 16u << 20;
constexpr uint64_t kEarlyFlushFrom = 2 * kFlushStep;

// A new empty file with a unique name in `folder` (ending in a backslash),
// made through the wide call: a folder named in other scripts may take more
// bytes in a UTF-8 code page than the narrow call's MAX_PATH holds. Empty on
// failure, with the reason in *error.
std::string MakeTempFileIn(const std::string& folder, const wchar_t* prefix, DWORD* error)
{
    int n = MultiByteToWideChar(CP_ACP, 0, folder.c_str(), -1, nullptr, 0);
    std::wstring wide(n > 0 ? static_cast<size_t>(n) : 0, L'\0');
    WCHAR temp[MAX_PATH + 16];
    if (n <= 0 || !MultiByteToWideChar(CP_ACP, 0, folder.c_str(), -1, &wide[0], n) ||
        !GetTempFileNameW(wide.c_str(), prefix, 0, temp)) {
        *error = GetLastError();
        return std::string();
    }
    n = WideCharToMultiByte(CP_ACP, 0, temp, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n <= 0 || !WideCharToMultiByte(CP_ACP, 0, temp, -1, &narrow[0], n, nullptr, nullptr)) {
        *error = GetLastError();
        DeleteFileW(temp);
        return std::string();
    }
    narrow.resize(static_cast<size_t>(n - 1));
    return narrow;
}

uint8_t Fold(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; }
uint8_t Unfold(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

// First place in hay[0, n) where pat[0, m) starts, or n. Without matchCase
// pat is folded and the bytes of hay are compared folded. Candidates are the
// places whose first and last bytes fit, sixteen places at a time.
size_t ScanForward(const uint8_t* hay, size_t n, const uint8_t* pat, size_t m, bool matchCase)
{
    if (m == 0 || m > n)
        return n;
    const size_t lastStart = n - m;
    auto fits = [&](const uint8_t* at) {
        if (matchCase)
            return std::memcmp(at, pat, m) == 0;
        for (size_t k = 0; k < m; ++k)
            if (Fold(at[k]) != pat[k])
                return false;
        return true;
    };
    const uint8_t f = pat[0], l = pat[m - 1];
    const __m128i f1 = _mm_set1_epi8(static_cast<char>(f));
    const __m128i f2 = _mm_set1_epi8(static_cast<char>(matchCase ? f : Unfold(f)));
    const __m128i l1 = _mm_set1_epi8(static_cast<char>(l));
    const __m128i l2 = _mm_set1_epi8(static_cast<char>(matchCase ? l : Unfold(l)));
    size_t i = 0;
    for (; i + 15 <= lastStart; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + m - 1));
        const __m128i ma = _mm_or_si128(_mm_cmpeq_epi8(a, f1), _mm_cmpeq_epi8(a, f2));
        const __m128i mb = _mm_or_si128(_mm_cmpeq_epi8(b, l1), _mm_cmpeq_epi8(b, l2));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(ma, mb)));
        while (mask) {
            const size_t k = i + static_cast<size_t>(__builtin_ctz(mask));
            if (fits(hay + k))
                return k;
            mask &= mask - 1;
        }
    }
    for (; i <= lastStart; ++i)
        if (fits(hay + i))
            return i;
    return n;
}

// The pieces of `list` that cover [skip, skip + len) of its bytes.
Pieces SubList(const Pieces& list, uint64_t skip, uint64_t len)
{
    Pieces out;
    for (const Piece& p : list) {
        if (len == 0)
            break;
        if (skip >= p.length) {
            skip -= p.length;
            continue;
        }
        Piece q = p;
        q.offset += skip;
        q.length -= skip;
        skip = 0;
        if (q.length > len)
            q.length = len;
        len -= q.length;
        out.push_back(q);
    }
    return out;
}

// Writes n bytes through `write` (WriteFile when empty). A write that
// succeeds but takes fewer bytes than it was given has found the disk full;
// it sets no error code of its own, so the one reported is ERROR_DISK_FULL,
// not whatever an earlier call left behind.
bool WriteAll(const Document::WriteCall& write, HANDLE h, const uint8_t* data, size_t n, DWORD* error)
{
    while (n > 0) {
        DWORD part = n > kWriteChunk ? kWriteChunk : static_cast<DWORD>(n);
        DWORD written = 0;
        const BOOL ok = write ? write(h, data, part, &written) : WriteFile(h, data, part, &written, nullptr);
        if (!ok) {
            *error = GetLastError();
            if (*error == 0)
                *error = ERROR_WRITE_FAULT;
            return false;
        }
        if (written != part) {
            *error = ERROR_DISK_FULL;
            return false;
        }
        data += part;
        n -= part;
    }
    return true;
}

} // namespace

// The temporary file a save writes. A large one goes to the disk while it is
// being written: a second thread flushes what is written so far, through a
// handle of its own (a flush through the writing handle would hold up the
// writes that follow it), so that the flush at the end, which makes the file
// safe before it takes the target's place, waits only for the last stretch
// instead of the whole file.
class SaveOutput {
public:
    explicit SaveOutput(const Document::WriteCall& write) : write_(write) {}
    SaveOutput(const SaveOutput&) = delete;
    SaveOutput& operator=(const SaveOutput&) = delete;
    ~SaveOutput() { Discard(); }

    // Creates the file for `total` bytes.
    bool Create(const char* path, uint64_t total, DWORD* error)
    {
        const bool early = total >= kEarlyFlushFrom;
        // The flushing handle writes too, so the writing one shares writing.
        file_ = CreateFileA(path, GENERIC_WRITE, early ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file_ == INVALID_HANDLE_VALUE) {
            *error = GetLastError();
            return false;
        }
        if (early)
            StartFlushing(path);
        return true;
    }

    bool Write(const uint8_t* data, size_t n, DWORD* error)
    {
        if (!WriteAll(write_, file_, data, n, error))
            return false;
        unflushed_ += n;
        if (thread_ != nullptr && unflushed_ >= kFlushStep) {
            unflushed_ = 0;
            SetEvent(wake_);
        }
        return true;
    }

    // Flushes the whole file to the disk and closes it.
    bool Close(DWORD* error)
    {
        StopFlushing();
        bool ok = FlushFileBuffers(file_) != 0;
        if (!ok)
            *error = GetLastError();
        if (!CloseHandle(file_) && ok) {
            *error = GetLastError();
            ok = false;
        }
        file_ = INVALID_HANDLE_VALUE;
        return ok;
    }

    // Closes the file without flushing it (a failed save deletes it).
    void Discard()
    {
        StopFlushing();
        if (file_ != INVALID_HANDLE_VALUE)
            CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
    }

private:
    void StartFlushing(const char* path)
    {
        // Without the thread the file is flushed at the end alone.
        flusher_ = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (flusher_ == INVALID_HANDLE_VALUE)
            return;
        wake_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (wake_ != nullptr)
            thread_ = CreateThread(nullptr, 64 * 1024, &SaveOutput::Flusher, this, STACK_SIZE_PARAM_IS_A_RESERVATION,
                                   nullptr);
        if (thread_ == nullptr)
            StopFlushing();
    }

    static DWORD WINAPI Flusher(LPVOID param)
    {
        SaveOutput* self = static_cast<SaveOutput*>(param);
        for (;;) {
            WaitForSingleObject(self->wake_, INFINITE);
            if (self->stop_.load())
                return 0;
            // A failure here shows again in the flush at the end.
            FlushFileBuffers(self->flusher_);
        }
    }

    void StopFlushing()
    {
        if (thread_ != nullptr) {
            stop_.store(true);
            SetEvent(wake_);
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
            thread_ = nullptr;
        }
        if (wake_ != nullptr) {
            CloseHandle(wake_);
            wake_ = nullptr;
        }
        if (flusher_ != INVALID_HANDLE_VALUE) {
            CloseHandle(flusher_);
            flusher_ = INVALID_HANDLE_VALUE;
        }
    }

    const Document::WriteCall& write_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    HANDLE flusher_ = INVALID_HANDLE_VALUE;
    HANDLE wake_ = nullptr;
    HANDLE thread_ = nullptr;
    std::atomic<bool> stop_{false};
    uint64_t unflushed_ = 0; // written since the thread was last woken
};

Document::Document() { New(); }

void Document::New()
{
    table_.Clear();
    file_.reset();
    history_.clear();
    done_ = savedAt_ = 0;
    sealed_ = true;
    readingWritten_ = false;
    before_ = Before();
}

bool Document::Load(const std::string& path, DWORD* error)
{
    std::unique_ptr<MappedFile> f = MappedFile::Open(path, error);
    if (!f)
        return false;
    history_.clear();
    done_ = savedAt_ = 0;
    sealed_ = true;
    readingWritten_ = false;
    before_ = Before();
    table_.Clear();
    table_.Reset(f->Data(), f->Size());
    file_ = std::move(f); // the previous mapping goes only now
    return true;
}

int Document::ByteAt(uint64_t pos) const
{
    uint8_t b;
    return table_.Read(pos, 1, &b) ? b : -1;
}

bool Document::Replace(uint64_t pos, uint64_t oldLen, const uint8_t* data, size_t n, bool typing,
                       const CaretState& before, const CaretState& after, DWORD* error)
{
    uint64_t len = table_.Length();
    if (pos > len)
        pos = len;
    if (oldLen > len - pos)
        oldLen = len - pos;
    if (oldLen == 0 && n == 0)
        return true;
    if (len - oldLen + n > kMaxDocumentSize) {
        *error = ERROR_FILE_TOO_LARGE;
        return false;
    }
    try {
        Pieces inserted;
        if (n)
            inserted.push_back(table_.Store(data, n));
        Pieces removed = table_.Slice(pos, oldLen);

        // A new change drops the steps that were undone.
        history_.resize(done_);
        if (savedAt_ != SIZE_MAX && savedAt_ > done_)
            savedAt_ = SIZE_MAX;

        bool merge = false;
        uint64_t stepEnd = 0;
        if (typing && !sealed_ && done_ > 0 && history_.back().typing && savedAt_ != done_) {
            const Step& s = history_.back();
            stepEnd = s.pos + TotalLength(s.inserted);
            merge = pos >= s.pos && pos <= stepEnd;
        }
        table_.Splice(pos, oldLen, inserted);
        if (merge) {
            Step& s = history_.back();
            // Bytes removed beyond the step's own bytes were there before it.
            uint64_t beyond = pos + oldLen > stepEnd ? pos + oldLen - stepEnd : 0;
            if (beyond) {
                Pieces tail = SubList(removed, oldLen - beyond, beyond);
                s.removed.insert(s.removed.end(), tail.begin(), tail.end());
            }
            uint64_t span = TotalLength(s.inserted) + beyond - oldLen + n;
            s.inserted = table_.Slice(s.pos, span);
            s.after = after;
        } else {
            Step s;
            s.pos = pos;
            s.removed = std::move(removed);
            s.inserted = std::move(inserted);
            s.before = before;
            s.after = after;
            s.typing = typing;
            history_.push_back(std::move(s));
            ++done_;
        }
    } catch (const std::bad_alloc&) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    sealed_ = !typing;
    return true;
}

bool Document::Undo(CaretState* caret)
{
    if (!done_)
        return false;
    const Step& s = history_[done_ - 1];
    table_.Splice(s.pos, TotalLength(s.inserted), s.removed);
    --done_;
    *caret = s.before;
    sealed_ = true;
    return true;
}

bool Document::Redo(CaretState* caret)
{
    if (done_ >= history_.size())
        return false;
    const Step& s = history_[done_];
    table_.Splice(s.pos, TotalLength(s.removed), s.inserted);
    ++done_;
    *caret = s.after;
    sealed_ = true;
    return true;
}

bool Document::Find(const std::vector<uint8_t>& pattern, bool matchCase, bool up, uint64_t from,
                    uint64_t* found) const
{
    const uint64_t len = table_.Length();
    const size_t m = pattern.size();
    if (m == 0 || m > len)
        return false;
    std::vector<uint8_t> pat(pattern);
    if (!matchCase)
        std::transform(pat.begin(), pat.end(), pat.begin(), Fold);
    // A window never holds more than the document: a short document does not
    // pay for a whole block on every search.
    std::vector<uint8_t> buf(static_cast<size_t>(std::min<uint64_t>(kSearchChunk + m - 1, len)));
    auto load = [&](uint64_t at, size_t n) {
        table_.Read(at, n, buf.data());
        if (!matchCase)
            std::transform(buf.begin(), buf.begin() + n, buf.begin(), Fold);
    };

    if (!up) {
        // Windows inside one piece (the mapped original, mostly) are searched
        // in place; only windows across pieces are copied together first.
        for (uint64_t start = from; start <= len - m; start += kSearchChunk) {
            size_t n = static_cast<size_t>(std::min<uint64_t>(kSearchChunk + m - 1, len - start));
            const uint8_t* hay = table_.Contiguous(start, n);
            if (!hay) {
                table_.Read(start, n, buf.data());
                hay = buf.data();
            }
            const size_t at = ScanForward(hay, n, pat.data(), m, matchCase);
            if (at < n) {
                *found = start + at;
                return true;
            }
        }
        return false;
    }

    // Searching up: look for the reversed pattern in reversed windows that
    // move from `from` towards the start.
    if (from == 0)
        return false;
    std::vector<uint8_t> rpat(pat.rbegin(), pat.rend());
    std::boyer_moore_horspool_searcher<std::vector<uint8_t>::const_iterator> searcher(rpat.cbegin(),
                                                                                      rpat.cend());
    uint64_t last = std::min<uint64_t>(from - 1, len - m); // last start allowed
    for (;;) {
        uint64_t first = last + 1 > kSearchChunk ? last + 1 - kSearchChunk : 0;
        size_t n = static_cast<size_t>(last + m - first);
        load(first, n);
        std::reverse(buf.begin(), buf.begin() + n);
        auto end = buf.cbegin() + n;
        auto it = std::search(buf.cbegin(), end, searcher);
        if (it != end) {
            *found = first + (n - static_cast<size_t>(it - buf.cbegin()) - m);
            return true;
        }
        if (first == 0)
            return false;
        last = first - 1;
    }
}

bool Document::Save(const std::string& path, DWORD* error)
{
    *error = 0;
    if (path.empty()) {
        *error = ERROR_INVALID_PARAMETER;
        return false;
    }
    // A path of MAX_PATH characters takes up to four times as many bytes in
    // a UTF-8 code page.
    char full[MAX_PATH * 4];
    char* name = nullptr;
    DWORD got = GetFullPathNameA(path.c_str(), sizeof full, full, &name);
    if (got == 0 || got >= sizeof full || !name || !*name) {
        *error = got == 0 ? GetLastError() : ERROR_INVALID_NAME;
        return false;
    }
    std::string target(full);
    std::string folder(full, static_cast<size_t>(name - full));

    DWORD attrs = GetFileAttributesA(target.c_str());
    bool exists = attrs != INVALID_FILE_ATTRIBUTES;
    if (exists && (attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        *error = ERROR_ACCESS_DENIED;
        return false;
    }

    // Write everything into a temporary file beside the target first.
    const std::string tempName = MakeTempFileIn(folder, L"bgt", error);
    if (tempName.empty())
        return false;
    const char* temp = tempName.c_str();
    if (!WriteTo(tempName, std::string(), error)) {
        DeleteFileA(temp);
        return false;
    }

    if (exists && file_ && file_->IsSameFile(target)) {
        if (!SaveOverMappedFile(target, temp, error))
            return false;
    } else if (!MoveFileExA(temp, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        *error = GetLastError();
        DeleteFileA(temp);
        return false;
    } else {
        // Saved under another name (or the file was gone): the document is
        // that file now, and lets go of the one it came from.
        DWORD openError = 0;
        ReadFrom(target, &openError); // when it fails the old bytes are still valid
    }
    if (exists && (attrs & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
        SetFileAttributesA(target.c_str(), attrs & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                    FILE_ATTRIBUTE_ARCHIVE));
    savedAt_ = done_;
    sealed_ = true;
    return true;
}

bool Document::WriteTo(const std::string& path, const std::string& target, DWORD* error)
{
    *error = 0;
    if (path.empty()) {
        *error = ERROR_INVALID_PARAMETER;
        return false;
    }
    SaveOutput out(writeCall_);
    if (!out.Create(path.c_str(), table_.Length(), error))
        return false;
    bool ok = true;
    std::unique_ptr<uint8_t[]> buffer;
    for (const Piece& p : table_.PieceList()) {
        if (p.source != 0 || !file_)
            ok = out.Write(table_.Bytes(p), static_cast<size_t>(p.length), error);
        else
            ok = CopyOriginal(out, p.offset, p.length, buffer, error);
        if (!ok)
            break;
    }
    if (ok && !out.Close(error))
        ok = false;
    if (!ok) {
        out.Discard();
        return false;
    }
    // The target is about to be replaced or written over in place (a file
    // with several names, a folder that takes no new files): its bytes must
    // not be read from it any more.
    if (!target.empty() && file_ && file_->IsSameFile(target)) {
        Before before;
        before.valid = true;
        before.path = file_->Path();
        before.size = file_->Size();
        before.pieces = table_.PieceList();
        for (const Step& s : history_) {
            before.steps.push_back(s.removed);
            before.steps.push_back(s.inserted);
        }
        const size_t steps = history_.size();
        if (!ReadFrom(path, error))
            return false;
        readingWritten_ = true;
        if (history_.size() == steps)
            before_ = std::move(before);
    }
    return true;
}

void Document::SavedAs(const std::string& target)
{
    savedAt_ = done_;
    sealed_ = true;
    // The written file was renamed to the target or copied over it (and
    // deleted): read from the target itself, which holds the bytes. Saved
    // under another name, this lets go of the file the document came from,
    // which another program may then write again.
    before_ = Before();
    readingWritten_ = false;
    DWORD error = 0;
    ReadFrom(target, &error); // when it fails the bytes read so far are still valid
}

void Document::WriteDropped()
{
    Before before = std::move(before_);
    before_ = Before();
    if (!readingWritten_ || !before.valid)
        return;
    // The target is as it was: its bytes are those the pieces refer to.
    DWORD error = 0;
    std::unique_ptr<MappedFile> old = MappedFile::Open(before.path, &error);
    if (!old || old->Size() != before.size || before.steps.size() != 2 * history_.size())
        return; // the written file's bytes stay valid, held until the next save
    const uint64_t length = table_.Length();
    table_.Reset(old->Data(), old->Size());
    table_.Splice(0, old->Size(), before.pieces);
    if (table_.Length() != length) { // cannot be: the pieces were the document
        table_.Reset(file_->Data(), file_->Size());
        return;
    }
    for (size_t i = 0; i < history_.size(); ++i) {
        history_[i].removed = std::move(before.steps[2 * i]);
        history_[i].inserted = std::move(before.steps[2 * i + 1]);
    }
    file_ = std::move(old);
    readingWritten_ = false;
}

bool Document::ReadFrom(const std::string& path, DWORD* error)
{
    std::unique_ptr<MappedFile> fresh = MappedFile::Open(path, error);
    if (!fresh)
        return false;
    if (fresh->Size() != table_.Length()) {
        *error = ERROR_FILE_INVALID;
        return false;
    }
    std::vector<Pieces*> keep;
    for (Step& s : history_) {
        keep.push_back(&s.removed);
        keep.push_back(&s.inserted);
    }
    if (!table_.Rebase(fresh->Data(), fresh->Size(), keep)) {
        // No memory to keep the old bytes of the undo history: drop it.
        history_.clear();
        done_ = 0;
        savedAt_ = SIZE_MAX;
    }
    file_ = std::move(fresh);
    return true;
}

bool Document::CopyOriginal(SaveOutput& out, uint64_t offset, uint64_t n, std::unique_ptr<uint8_t[]>& buffer,
                            DWORD* error) const
{
    // Read from the file, not from its view: the kernel copies the cached
    // pages without mapping each of them into this process first, and a file
    // that cannot be read any more gives an error instead of a fault.
    if (!buffer)
        buffer.reset(new (std::nothrow) uint8_t[kCopyChunk]);
    if (!buffer) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    while (n > 0) {
        const DWORD part = n > kCopyChunk ? kCopyChunk : static_cast<DWORD>(n);
        if (!file_->ReadAt(offset, buffer.get(), part, error) || !out.Write(buffer.get(), part, error))
            return false;
        offset += part;
        n -= part;
    }
    return true;
}

bool Document::SaveOverMappedFile(const std::string& target, const std::string& temp, DWORD* error)
{
    // The shown bytes still come from the target, which cannot be replaced
    // while it is mapped. It can be renamed, though: move it aside, put the
    // new file in its place, then switch over to the new file.
    std::string folder = target.substr(0, target.find_last_of("\\/") + 1);
    const std::string asideName = MakeTempFileIn(folder, L"bgo", error);
    if (asideName.empty()) {
        DeleteFileA(temp.c_str());
        return false;
    }
    const char* aside = asideName.c_str();
    if (!MoveFileExA(target.c_str(), aside, MOVEFILE_REPLACE_EXISTING)) {
        *error = GetLastError();
        DeleteFileA(temp.c_str());
        DeleteFileA(aside);
        return false;
    }
    if (!MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        *error = GetLastError();
        MoveFileExA(aside, target.c_str(), MOVEFILE_REPLACE_EXISTING);
        DeleteFileA(temp.c_str());
        return false;
    }
    // Saved. The old file stays mapped under its temporary name until the
    // document lets go of it.
    file_->DeleteOnRelease(aside);
    DWORD openError = 0;
    ReadFrom(target, &openError); // when it fails the old bytes are still valid
    return true;
}

} // namespace bytegrid
