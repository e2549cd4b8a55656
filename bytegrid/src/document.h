// A byte document: the piece table over a mapped file, the undo history,
// the saved state, search, and loading and saving files.
#pragma once

#include "mapped_file.h"
#include "piece_table.h"

#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bytegrid {

class SaveOutput;

// Where the caret was: restored by undo and redo.
struct CaretState {
    uint64_t caret = 0;
    uint64_t anchor = 0;
    int pane = 0;
    int nibble = 0;
};

class Document {
public:
    Document();

    // Opens a file; on failure the document is unchanged.
    bool Load(const std::string& path, DWORD* error);
    // An empty document with no file.
    void New();
    // Writes the bytes to `path` through a temporary file in the same
    // folder; on failure the target is left as it was.
    bool Save(const std::string& path, DWORD* error);
    // Writes the bytes into the existing file `path`, replacing nothing (for
    // a caller that puts the file in place itself). When `target` names the
    // file the unchanged bytes are read from, they are read from the written
    // file afterwards, so that the target may be replaced or written over.
    // The document stays modified; on failure the written file is the
    // caller's to delete.
    bool WriteTo(const std::string& path, const std::string& target, DWORD* error);
    // The bytes last written by WriteTo are now the file `target`: the
    // document is saved, and reads from that file from now on.
    void SavedAs(const std::string& target);
    // The file WriteTo wrote did not take the target's place (the target is
    // as it was) and is being deleted: the bytes are read from the target
    // again, so that nothing holds the deleted file.
    void WriteDropped();

    // The call the saves write their files through, WriteFile's own
    // arguments less the overlapped one; empty: WriteFile. A test puts one in
    // that stands in for a disk that fills up.
    using WriteCall = std::function<BOOL(HANDLE file, const void* data, DWORD n, DWORD* written)>;
    void SetWriteCall(WriteCall call) { writeCall_ = std::move(call); }

    uint64_t Length() const { return table_.Length(); }
    const PieceTable& Table() const { return table_; }
    size_t Read(uint64_t pos, size_t n, uint8_t* out) const { return table_.Read(pos, n, out); }
    int ByteAt(uint64_t pos) const; // -1 past the end

    // Replaces [pos, pos + oldLen) with n bytes. A `typing` change joins
    // the previous typing step of the undo history when it continues it.
    // Fails with ERROR_FILE_TOO_LARGE when the result would be too long and
    // ERROR_NOT_ENOUGH_MEMORY when memory runs out.
    bool Replace(uint64_t pos, uint64_t oldLen, const uint8_t* data, size_t n, bool typing,
                 const CaretState& before, const CaretState& after, DWORD* error);
    // Ends the current typing step (the caret was moved elsewhere).
    void SealTyping() { sealed_ = true; }

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < history_.size(); }
    // Undo and redo hand back the caret state to restore.
    bool Undo(CaretState* caret);
    bool Redo(CaretState* caret);
    size_t UndoDepth() const { return done_; }

    bool Modified() const { return done_ != savedAt_; }

    // Down: first match starting at or after `from`. Up: last match starting
    // before `from`. Letters match in either case unless matchCase.
    bool Find(const std::vector<uint8_t>& pattern, bool matchCase, bool up, uint64_t from,
              uint64_t* found) const;

private:
    struct Step {
        uint64_t pos = 0;
        Pieces removed;  // bytes that were there before
        Pieces inserted; // bytes put there
        CaretState before, after;
        bool typing = false;
    };

    bool SaveOverMappedFile(const std::string& target, const std::string& temp, DWORD* error);
    // Reads the unchanged bytes from `path` from now on, a file that holds
    // exactly the document's bytes; the undo history keeps the old bytes it
    // needs. False (and nothing changed) when it cannot be opened or its size
    // differs.
    bool ReadFrom(const std::string& path, DWORD* error);
    // Writes n bytes of the original from `offset` on to out (the buffer is
    // made on first use and kept for the rest of the save).
    bool CopyOriginal(SaveOutput& out, uint64_t offset, uint64_t n, std::unique_ptr<uint8_t[]>& buffer,
                      DWORD* error) const;

    std::unique_ptr<MappedFile> file_;
    WriteCall writeCall_;
    PieceTable table_;
    std::vector<Step> history_;
    size_t done_ = 0;    // steps applied
    size_t savedAt_ = 0; // value of done_ at the last save; SIZE_MAX: gone
    bool sealed_ = true;
    bool readingWritten_ = false; // the bytes come from the file WriteTo wrote
    // What the document read from before WriteTo moved it to the written
    // file, for WriteDropped: the file's path and size, the pieces of the
    // table and of each step of the history.
    struct Before {
        bool valid = false;
        std::string path;
        uint64_t size = 0;
        Pieces pieces;
        std::vector<Pieces> steps; // removed, inserted of each step in turn
    } before_;
};

} // namespace bytegrid
