// The "BytegridWin" window: layout, painting, keyboard and mouse, the
// clipboard and the control messages.
#include "grid_window.h"

#include "../include/bytegrid.h"
#include "clip_text.h"
#include "document.h"

#include <fx/codepage.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bytegrid {

namespace {

// Columns of one row, in character cells:
//   00000010  00 11 22 33 44 55 66 77  88 99 AA BB CC DD EE FF  0123456789ABCDEF
constexpr int kBytesPerRow = 16;
// The hex columns begin after the eight offset digits and two blank cells, so at column 10.
constexpr int kOffsetDigits = 8;
constexpr int kHexStart = kOffsetDigits + 2;
// 60: each byte takes three cells (two digits and a blank), the row's two halves are split by one
// more blank, and one further blank comes before the characters.
constexpr int kAsciiStart = kHexStart + 3 * kBytesPerRow + 1 + 1;
// 77 cells in all: the sixteen characters from column 60 and one spare cell after them, which is
// the width the horizontal scroll range covers.
constexpr int kTotalColumns = kAsciiStart + kBytesPerRow + 1;
constexpr int kMargin = 4; // pixels left of the first column
constexpr size_t kMaxClipboardBytes = BYTEGRID_MAX_CLIPBOARD_BYTES;
// SetFindData refuses a pattern longer than this many bytes.
constexpr size_t kMaxPattern = 65536;

// Column of the first digit of byte i in its row. Bytes 8 to 15 sit one cell further right for the
// gap between the halves: byte 7 starts at 31, byte 8 at 35.
int HexColumn(int i) { return kHexStart + 3 * i + (i >= 8 ? 1 : 0); }

// Per channel, percentOfA parts of a and the rest of b, rounded down. For 30 percent of 200 over
// 100: (6000 + 7000) / 100 = 130.
COLORREF Blend(COLORREF a, COLORREF b, int percentOfA)
{
    auto mix = [&](int x, int y) { return (x * percentOfA + y * (100 - percentOfA)) / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

// The state of one grid window: the document, caret and selection, view position, font, search
// pattern and what the parent was last told. GridProc creates it at WM_NCCREATE and deletes it at
// WM_NCDESTROY.
class Grid {
public:
    explicit Grid(HWND hwnd) : hwnd_(hwnd) {}
    // Only the font this object created itself is deleted; one handed in through WM_SETFONT stays
    // the sender's.
    ~Grid()
    {
        if (ownFont_)
            DeleteObject(ownFont_);
    }

    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);

private:
    // ---- state helpers
    uint64_t Length() const { return doc_.Length(); }
    // The selection is the span between caret and anchor in either order, and is empty when both
    // are equal.
    uint64_t SelStart() const { return std::min(cs_.caret, cs_.anchor); }
    uint64_t SelEnd() const { return std::max(cs_.caret, cs_.anchor); }
    bool HasSelection() const { return cs_.caret != cs_.anchor; }
    bool ReadOnly() const { return (options_ & BGO_READONLY) != 0; }
    // One row more than the full rows, so that the position after the last byte always has a row:
    // 32 bytes give 3 rows, the third holding only the caret; an empty document has 1.
    uint64_t TotalRows() const { return Length() / kBytesPerRow + 1; }
    // The top row that shows the last page: 100 rows with a 30-row page give 70; a document
    // shorter than a page gives 0.
    uint64_t MaxTopRow() const
    {
        uint64_t rows = TotalRows(), page = PageRows();
        return rows > page ? rows - page : 0;
    }
    uint64_t PageRows() const;
    int PageColumns() const;

    // The code is kept for BGM_GETLASTERROR and BGM_CLIPBOARDFAILED; a zero is replaced so that a
    // failure is never reported as a success code.
    void Fail(DWORD error)
    {
        lastError_ = error ? error : ERROR_GEN_FAILURE;
    }

    // ---- changes
    void Changed(bool showCaret);
    void Notify(int code);
    void MoveCaret(uint64_t pos, bool extend);
    void EnsureVisible(uint64_t pos);
    void CentreOn(uint64_t pos);
    void SetTopRow(uint64_t row);
    void SetLeftColumn(int col);
    bool Edit(uint64_t pos, uint64_t oldLen, const uint8_t* data, size_t n, bool typing,
              const CaretState& after);
    void ResetView();

    // ---- input
    void OnKeyDown(UINT vk);
    void OnChar(unsigned ch);
    void OnUnicodeChar(uint32_t ch);
    void TypeHexDigit(int digit);
    void TypeBytes(const uint8_t* bytes, size_t n);
    static bool UnicodeTextFirst();
    void DeleteSelectionOrByte(bool backwards);
    void HitTest(int x, int y, uint64_t* pos, int* pane, int* nibble) const;
    void OnMouseDown(int x, int y, bool shift);
    void OnMouseMove(int x, int y);
    void SetScrollBar(int bar, const SCROLLINFO& si);
    void OnScroll(bool vertical, int code);
    void OnWheel(int delta);

    // ---- clipboard
    bool Copy();
    bool Cut();
    bool Paste();
    bool CanPaste() const;
    bool OpenClipboardRetry();

    // ---- search
    LRESULT SetFindData(const BGFINDDATA* data);
    LRESULT FindNext(const BGFINDNEXT* run);

    // ---- drawing
    void SetFont(HFONT font);
    void Measure();
    void UpdateScrollBars();
    void PlaceCaret();
    void MakeCaret();
    void Paint(HDC hdc);
    int X(int column) const { return kMargin + (column - leftCol_) * cw_; }
    int RowY(uint64_t row) const { return headerH_ + static_cast<int>(row - topRow_) * ch_; }

    HWND hwnd_;
    Document doc_;
    CaretState cs_;
    // False is overwrite mode, the mode a new window starts in.
    bool insert_ = false;
    DWORD options_ = 0;
    DWORD lastError_ = 0;

    HFONT font_ = nullptr;
    HFONT ownFont_ = nullptr;
    // Cell width, row height and header height in pixels; these are placeholders until Measure
    // runs at WM_CREATE.
    int cw_ = 8, ch_ = 16, headerH_ = 18;
    // First row shown, counted in rows of 16 bytes.
    uint64_t topRow_ = 0;
    // First character column shown, the horizontal scroll position in cells.
    int leftCol_ = 0;
    bool focused_ = false;
    bool dragging_ = false;
    // The part of the wheel delta that has not yet made a whole notch.
    int wheelRest_ = 0;
    // Showing or hiding a bar sends WM_SIZE, whose handler calls UpdateScrollBars again; this flag
    // stops that nested call.
    bool inScrollUpdate_ = false;

    std::vector<uint8_t> pattern_;
    bool patternCase_ = true;

    // What the parent was last told.
    uint64_t toldCaret_ = 0, toldAnchor_ = 0;
    bool toldModified_ = false, toldInsert_ = false;
};

// ------------------------------------------------------------------------
// Geometry and scrolling

uint64_t Grid::PageRows() const
{
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // Only whole rows below the header count, and never fewer than one, so paging always moves. A
    // 500-pixel client with a 19-pixel header and 16-pixel rows gives 481 / 16 = 30.
    int rows = (rc.bottom - headerH_) / ch_;
    return rows > 0 ? static_cast<uint64_t>(rows) : 1;
}

int Grid::PageColumns() const
{
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // Whole cells right of the margin, at least one.
    int cols = (rc.right - kMargin) / cw_;
    return cols > 0 ? cols : 1;
}

void Grid::SetTopRow(uint64_t row)
{
    // Callers may pass rows past the end (topRow_ plus a page); the clamp keeps the last page
    // full, and the window is repainted only when the row really moves.
    row = std::min(row, MaxTopRow());
    if (row != topRow_) {
        topRow_ = row;
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void Grid::SetLeftColumn(int col)
{
    // With a window wider than all 77 columns maxCol is 0 and the view cannot move sideways.
    int maxCol = std::max(0, kTotalColumns - PageColumns());
    col = std::max(0, std::min(col, maxCol));
    if (col != leftCol_) {
        leftCol_ = col;
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void Grid::EnsureVisible(uint64_t pos)
{
    // Scrolls as little as possible. A row below the page becomes the bottom row: page 30, top 50
    // and row 100 give top 71, showing rows 71 to 100.
    uint64_t row = pos / kBytesPerRow, page = PageRows();
    if (row < topRow_)
        SetTopRow(row);
    else if (row >= topRow_ + page)
        SetTopRow(row - page + 1);
    int i = static_cast<int>(pos % kBytesPerRow);
    // Horizontally the caret's cell must fit whole: two cells for a hex byte, one for a character.
    int col = cs_.pane == BGPANE_HEX ? HexColumn(i) : kAsciiStart + i;
    int width = cs_.pane == BGPANE_HEX ? 2 : 1;
    int cols = PageColumns();
    if (col < leftCol_)
        SetLeftColumn(col);
    else if (col + width > leftCol_ + cols)
        SetLeftColumn(col + width - cols);
}

void Grid::CentreOn(uint64_t pos)
{
    uint64_t row = pos / kBytesPerRow, page = PageRows();
    // A row already on screen leaves the view alone; otherwise the row lands half a page from the
    // top, so row 100 on a 30-row page puts the top at 85.
    if (row >= topRow_ && row < topRow_ + page)
        return;
    SetTopRow(row > page / 2 ? row - page / 2 : 0);
}

// The scroll bars count rows in 32-bit ints: halve the unit until the row
// count fits (a document under 4 GiB never needs it, but it stays correct).
namespace {
int ScrollShift(uint64_t rows)
{
    int shift = 0;
    // For 2^32 rows one halving still gives 0x80000000, over the limit, so the shift is 2 and the
    // bar runs to 0x3FFFFFFF.
    while ((rows >> shift) > 0x7FFFFFFEull)
        ++shift;
    return shift;
}
} // namespace

void Grid::UpdateScrollBars()
{
    if (inScrollUpdate_)
        return;
    inScrollUpdate_ = true;
    // Showing or hiding one bar changes the room for the other: repeat
    // until the client area stays the same.
    for (int round = 0; round < 3; ++round) {
        RECT before;
        GetClientRect(hwnd_, &before);
        // The page size may have changed with the last round's bars, so the view is clamped again
        // before the bars are worked out.
        topRow_ = std::min(topRow_, MaxTopRow());
        leftCol_ = std::max(0, std::min(leftCol_, kTotalColumns - PageColumns()));
        uint64_t rows = TotalRows();
        int shift = ScrollShift(rows);
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // Range, page and position are all shifted alike, so the thumb keeps its proportion of the
        // whole document.
        si.nMax = static_cast<int>((rows - 1) >> shift);
        si.nPage = static_cast<UINT>(std::max<uint64_t>(1, PageRows() >> shift));
        si.nPos = static_cast<int>(topRow_ >> shift);
        SetScrollBar(SB_VERT, si);

        // The horizontal bar counts cells directly, 0 to 76, with the page being the cells that
        // fit.
        si.nMax = kTotalColumns - 1;
        si.nPage = static_cast<UINT>(PageColumns());
        si.nPos = leftCol_;
        SetScrollBar(SB_HORZ, si);
        RECT after;
        GetClientRect(hwnd_, &after);
        if (EqualRect(&before, &after))
            break;
    }
    inScrollUpdate_ = false;
}

void Grid::SetScrollBar(int bar, const SCROLLINFO& si)
{
    // Setting a bar redraws it at once, which costs more than the rest of a
    // small change (a save, a typed byte): leave a bar that shows these
    // values already.
    SCROLLINFO now = {};
    now.cbSize = sizeof now;
    now.fMask = si.fMask;
    // Only the fields just read are compared (same mask), and the bar is left untouched when all
    // four match.
    if (GetScrollInfo(hwnd_, bar, &now) && now.nMin == si.nMin && now.nMax == si.nMax && now.nPage == si.nPage &&
        now.nPos == si.nPos)
        return;
    SCROLLINFO copy = si;
    SetScrollInfo(hwnd_, bar, &copy, TRUE);
}

void Grid::OnScroll(bool vertical, int code)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    // nTrackPos is only filled in by this read; the thumb cases below need it.
    GetScrollInfo(hwnd_, vertical ? SB_VERT : SB_HORZ, &si);
    if (vertical) {
        int shift = ScrollShift(TotalRows());
        uint64_t page = PageRows();
        uint64_t row = topRow_;
        switch (code) {
        // The row may pass the last page here; SetTopRow clamps it.
        case SB_LINEUP: row = row ? row - 1 : 0; break;
        case SB_LINEDOWN: row += 1; break;
        case SB_PAGEUP: row = row > page ? row - page : 0; break;
        case SB_PAGEDOWN: row += page; break;
        case SB_TOP: row = 0; break;
        case SB_BOTTOM: row = MaxTopRow(); break;
        case SB_THUMBTRACK:
        // The thumb position is scaled back by the shift, so in a shifted range only every
        // 2^shift-th row can be reached by dragging.
        case SB_THUMBPOSITION: row = static_cast<uint64_t>(si.nTrackPos) << shift; break;
        default: return;
        }
        SetTopRow(row);
    } else {
        int col = leftCol_;
        switch (code) {
        case SB_LINELEFT: --col; break;
        case SB_LINERIGHT: ++col; break;
        case SB_PAGELEFT: col -= PageColumns(); break;
        case SB_PAGERIGHT: col += PageColumns(); break;
        case SB_LEFT: col = 0; break;
        // Deliberately past the end: SetLeftColumn clamps it to the last column a page can start
        // at, as it does for a negative column from the cases above.
        case SB_RIGHT: col = kTotalColumns; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: col = si.nTrackPos; break;
        default: return;
        }
        SetLeftColumn(col);
    }
    // The view moved without any edit, so only the bars and the caret need to follow.
    UpdateScrollBars();
    PlaceCaret();
}

void Grid::OnWheel(int delta)
{
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // A setting of 0 or of an unreasonably large number of lines is treated as the usual 3.
    if (lines == 0 || lines > 1000)
        lines = 3;
    // Partial deltas from fine-grained wheels add up: three deltas of 40 make one notch of 120 and
    // leave 0. Division truncates toward zero, so -130 gives -1 notch and keeps -10.
    wheelRest_ += delta;
    int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= notches * WHEEL_DELTA;
    if (!notches)
        return;
    uint64_t step = static_cast<uint64_t>(lines) * static_cast<uint64_t>(notches < 0 ? -notches : notches);
    // Forward wheel turns (positive) scroll toward the start of the document.
    if (notches > 0)
        SetTopRow(topRow_ > step ? topRow_ - step : 0);
    else
        SetTopRow(topRow_ + step);
    UpdateScrollBars();
    PlaceCaret();
}

// ------------------------------------------------------------------------
// Changes and notifications

void Grid::Notify(int code)
{
    // Notifications are only sent when the parent asked for them with BGO_NOTIFY.
    if (!(options_ & BGO_NOTIFY))
        return;
    HWND parent = GetParent(hwnd_);
    if (!parent)
        return;
    BGNOTIFY nm = {};
    nm.hdr.hwndFrom = hwnd_;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
    nm.hdr.code = static_cast<UINT>(code);
    nm.position = cs_.caret;
    nm.selStart = SelStart();
    nm.selLength = SelEnd() - SelStart();
    nm.modified = doc_.Modified();
    nm.insertMode = insert_;
    // Sent, not posted: the parent handles it before this returns and may call back into the
    // window.
    SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void Grid::Changed(bool showCaret)
{
    // Undo, load or deletion may shorten the document, so caret and anchor are clamped. A
    // half-typed byte needs a byte under the caret and no selection, so the nibble is reset
    // otherwise.
    uint64_t len = Length();
    cs_.caret = std::min(cs_.caret, len);
    cs_.anchor = std::min(cs_.anchor, len);
    if (cs_.caret >= len || HasSelection())
        cs_.nibble = 0;
    // Only the vertical view is clamped here; UpdateScrollBars clamps the horizontal one.
    topRow_ = std::min(topRow_, MaxTopRow());
    if (showCaret)
        EnsureVisible(cs_.caret);
    UpdateScrollBars();
    PlaceCaret();
    InvalidateRect(hwnd_, nullptr, FALSE);

    // Tell the parent; it may call back, so the record is updated first.
    bool posChanged = cs_.caret != toldCaret_ || cs_.anchor != toldAnchor_;
    bool modChanged = doc_.Modified() != toldModified_;
    bool modeChanged = insert_ != toldInsert_;
    toldCaret_ = cs_.caret;
    toldAnchor_ = cs_.anchor;
    toldModified_ = doc_.Modified();
    toldInsert_ = insert_;
    // The notifications go out in this order: modified flag, then mode, then position.
    if (modChanged)
        Notify(BGN_MODIFIEDCHANGED);
    if (modeChanged)
        Notify(BGN_MODECHANGED);
    if (posChanged)
        Notify(BGN_POSCHANGED);
}

void Grid::MoveCaret(uint64_t pos, bool extend)
{
    // Every caret move ends at the first digit and seals the typing step, so a byte typed after
    // moving starts a new undo step rather than joining the previous one.
    cs_.caret = std::min(pos, Length());
    if (!extend)
        cs_.anchor = cs_.caret;
    cs_.nibble = 0;
    doc_.SealTyping();
}

bool Grid::Edit(uint64_t pos, uint64_t oldLen, const uint8_t* data, size_t n, bool typing,
                const CaretState& after)
{
    // Every edit passes through here, so read-only mode stops typing, deleting, cutting and
    // pasting alike.
    if (ReadOnly()) {
        Fail(ERROR_WRITE_PROTECT);
        return false;
    }
    DWORD error = 0;
    // The current caret goes in as the state undo restores; the caret only takes the new state
    // once the document took the change, so a failed edit leaves it where it was.
    if (!doc_.Replace(pos, oldLen, data, n, typing, cs_, after, &error)) {
        Fail(error);
        return false;
    }
    cs_ = after;
    return true;
}

void Grid::ResetView()
{
    // After New or Load: caret, selection, pane, nibble and view all go back to the start.
    cs_ = CaretState();
    topRow_ = 0;
    leftCol_ = 0;
    Changed(true);
}

// ------------------------------------------------------------------------
// Keyboard

void Grid::OnKeyDown(UINT vk)
{
    // GetKeyState sets the high bit, making the value negative, while the key is down.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    uint64_t len = Length(), caret = cs_.caret;
    // Start of the caret's row: caret 37 gives 32.
    uint64_t row = caret - caret % kBytesPerRow;
    // One page in bytes, used to move the caret by as many bytes as PageUp or PageDown scroll
    // rows.
    uint64_t page = PageRows() * kBytesPerRow;

    if (ctrl && !shift) {
        switch (vk) {
        case 'A':
            // Select all, with the caret at the end and the anchor at the start.
            cs_.anchor = 0;
            cs_.caret = len;
            cs_.nibble = 0;
            doc_.SealTyping();
            Changed(true);
            return;
        case 'C':
        case VK_INSERT:
            // Copy moves nothing, so no Changed follows it.
            if (!Copy())
                MessageBeep(MB_ICONEXCLAMATION);
            return;
        case 'X':
            if (!Cut())
                MessageBeep(MB_ICONEXCLAMATION);
            // Changed runs even when the cut failed; with nothing changed it only repaints.
            Changed(true);
            return;
        case 'V':
            if (!Paste())
                MessageBeep(MB_ICONEXCLAMATION);
            Changed(true);
            return;
        case 'Z':
            // Undo hands back the caret state saved with the step and writes it straight into cs_.
            if (!ReadOnly() && doc_.Undo(&cs_))
                Changed(true);
            return;
        case 'Y':
            if (!ReadOnly() && doc_.Redo(&cs_))
                Changed(true);
            return;
        default: break;
        }
    }
    // Ctrl+Shift+Z is a second key for redo.
    if (ctrl && shift && vk == 'Z') {
        if (!ReadOnly() && doc_.Redo(&cs_))
            Changed(true);
        return;
    }

    switch (vk) {
    case VK_LEFT:
        // From the second digit, Left returns to the first digit of the same byte instead of going
        // to the previous byte.
        if (cs_.pane == BGPANE_HEX && cs_.nibble == 1 && !shift)
            MoveCaret(caret, false); // back to the first digit of this byte
        else
            MoveCaret(caret ? caret - 1 : 0, shift);
        break;
    case VK_RIGHT: MoveCaret(caret + 1, shift); break;
    // Up from the first row stays where it is.
    case VK_UP: MoveCaret(caret >= kBytesPerRow ? caret - kBytesPerRow : caret, shift); break;
    case VK_DOWN: MoveCaret(caret + kBytesPerRow, shift); break;
    case VK_PRIOR: {
        uint64_t rows = PageRows();
        SetTopRow(topRow_ > rows ? topRow_ - rows : 0);
        // Less than a page from the start, the caret goes to the same column of the first row:
        // caret 20 with a 480-byte page gives 4.
        MoveCaret(caret >= page ? caret - page : caret % kBytesPerRow, shift);
        break;
    }
    case VK_NEXT: {
        SetTopRow(topRow_ + PageRows());
        // The caret may pass the end here; MoveCaret clamps it to the length.
        MoveCaret(caret + page, shift);
        break;
    }
    case VK_HOME:
    case VK_END: {
        // A selection reaching forward to the start of a row ends in the row
        // before it: Shift+Home and Shift+End work in that row.
        if (shift && caret > cs_.anchor && caret % kBytesPerRow == 0)
            row = caret - kBytesPerRow;
        uint64_t to = row;
        if (ctrl)
            to = vk == VK_HOME ? 0 : len;
        else if (vk == VK_END)
            // End steps onto the row's last byte; Shift+End selects it too.
            to = std::min(row + kBytesPerRow - (shift ? 0 : 1), len);
        MoveCaret(to, shift);
        break;
    }
    case VK_TAB:
        // Switching panes recreates the caret so that it is placed in the other pane.
        cs_.pane = cs_.pane == BGPANE_HEX ? BGPANE_ASCII : BGPANE_HEX;
        cs_.nibble = 0;
        doc_.SealTyping();
        if (focused_)
            MakeCaret();
        break;
    case VK_INSERT:
        if (shift) {
            if (!Paste())
                MessageBeep(MB_ICONEXCLAMATION);
        } else {
            // Insert mode gets a thin bar and overwrite mode a block, so the caret is recreated
            // with its new shape.
            insert_ = !insert_;
            if (focused_)
                MakeCaret();
        }
        break;
    case VK_DELETE:
        if (shift) {
            if (!Cut())
                MessageBeep(MB_ICONEXCLAMATION);
        } else {
            // Delete without Shift takes the selection or the byte after the caret.
            DeleteSelectionOrByte(false);
        }
        break;
    case VK_BACK: DeleteSelectionOrByte(true); break;
    // Other keys are left alone and no Changed runs for them.
    default: return;
    }
    Changed(true);
}

void Grid::DeleteSelectionOrByte(bool backwards)
{
    CaretState after = cs_;
    after.nibble = 0;
    if (HasSelection()) {
        // A selection is removed in both modes, and the caret goes to where it began.
        after.caret = after.anchor = SelStart();
        if (!Edit(SelStart(), SelEnd() - SelStart(), nullptr, 0, false, after))
            MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (backwards && cs_.pane == BGPANE_HEX && cs_.nibble == 1 && cs_.caret < Length()) {
        // The caret stands between the two digits of its own byte: the digit
        // before it is that byte's, so that byte is the one taken back (in
        // insert mode the half-typed byte goes, in overwrite mode the caret
        // returns to its first digit), never the byte before it.
        if (!insert_) {
            MoveCaret(cs_.caret, false);
            return;
        }
        after.caret = after.anchor = cs_.caret;
        if (!Edit(cs_.caret, 1, nullptr, 0, false, after))
            MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (backwards) {
        // Backspace at the very start does nothing.
        if (cs_.caret == 0)
            return;
        if (!insert_) {
            // Overwrite mode keeps the length: backspace only steps back.
            MoveCaret(cs_.caret - 1, false);
            return;
        }
        // Insert mode removes the byte before the caret, and the caret steps back onto its place.
        after.caret = after.anchor = cs_.caret - 1;
        if (!Edit(cs_.caret - 1, 1, nullptr, 0, false, after))
            MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (cs_.caret >= Length())
        return;
    // Delete removes the byte under the caret in overwrite mode too, so the document gets shorter;
    // the caret stays and the next byte moves under it.
    if (!Edit(cs_.caret, 1, nullptr, 0, false, after))
        MessageBeep(MB_ICONEXCLAMATION);
}

void Grid::OnChar(unsigned ch)
{
    // Backspace, Tab, Enter and Escape arrive here as control characters too and are dropped; the
    // keyboard handler already dealt with the ones it uses.
    if (ch < 0x20 || ch == 0x7F)
        return; // control keys are handled as keys
    if (cs_.pane == BGPANE_HEX) {
        int digit = -1;
        if (ch >= '0' && ch <= '9')
            digit = static_cast<int>(ch - '0');
        else if (ch >= 'a' && ch <= 'f')
            digit = static_cast<int>(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F')
            digit = static_cast<int>(ch - 'A' + 10);
        if (digit < 0) {
            MessageBeep(MB_OK);
            return;
        }
        TypeHexDigit(digit);
    } else {
        // The character pane takes the character code as the byte; Handle has already cut WM_CHAR
        // to its low eight bits.
        const uint8_t b = static_cast<uint8_t>(ch);
        TypeBytes(&b, 1);
    }
    Changed(true);
}

void Grid::OnUnicodeChar(uint32_t ch)
{
    // ASCII characters take the same path as WM_CHAR, including hex digits in the hex pane.
    if (ch < 0x80) {
        OnChar(ch);
        return;
    }
    // Beyond ASCII: no hex digit; in the character pane the character's
    // UTF-8 bytes (the bytes the find dialog's text search looks for).
    uint8_t bytes[4];
    size_t n = 0;
    // Surrogate halves and values past U+10FFFF have no UTF-8 form, and the hex pane takes no such
    // character; both leave n at 0 and beep. Example: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29
    // = A9.
    if (cs_.pane == BGPANE_ASCII && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF)) {
        if (ch < 0x800) {
            bytes[n++] = static_cast<uint8_t>(0xC0 | (ch >> 6));
        } else if (ch < 0x10000) {
            bytes[n++] = static_cast<uint8_t>(0xE0 | (ch >> 12));
            bytes[n++] = static_cast<uint8_t>(0x80 | ((ch >> 6) & 0x3F));
        } else {
            bytes[n++] = static_cast<uint8_t>(0xF0 | (ch >> 18));
            bytes[n++] = static_cast<uint8_t>(0x80 | ((ch >> 12) & 0x3F));
            bytes[n++] = static_cast<uint8_t>(0x80 | ((ch >> 6) & 0x3F));
        }
        bytes[n++] = static_cast<uint8_t>(0x80 | (ch & 0x3F));
    }
    if (n == 0) {
        MessageBeep(MB_OK);
        return;
    }
    TypeBytes(bytes, n);
    Changed(true);
}

void Grid::TypeHexDigit(int digit)
{
    // In insert mode a selection is replaced by one new byte holding the digit high, with the
    // caret on its second digit; in overwrite mode the selection is dropped and typing starts at
    // its first byte.
    if (HasSelection()) {
        uint64_t start = SelStart();
        if (insert_) {
            uint8_t b = static_cast<uint8_t>(digit << 4);
            CaretState after = cs_;
            after.caret = after.anchor = start;
            after.nibble = 1;
            if (!Edit(start, SelEnd() - start, &b, 1, true, after))
                MessageBeep(MB_ICONEXCLAMATION);
            return;
        }
        MoveCaret(start, false);
    }
    uint64_t caret = cs_.caret;
    int current = doc_.ByteAt(caret);
    CaretState after = cs_;
    uint8_t b;
    bool ok;
    if (cs_.nibble == 0) {
        after.nibble = 1;
        // A first digit inserts a new byte (insert mode, or no byte under the caret) with a zero
        // low digit, or in overwrite mode replaces the high digit and keeps the low one: 0x3C with
        // digit A gives 0xAC.
        if (insert_ || current < 0) {
            b = static_cast<uint8_t>(digit << 4);
            ok = Edit(caret, 0, &b, 1, true, after);
        } else {
            b = static_cast<uint8_t>((digit << 4) | (current & 0x0F));
            ok = Edit(caret, 1, &b, 1, true, after);
        }
    } else {
        // A second digit needs a byte under the caret to finish; without one nothing is typed.
        if (current < 0)
            return;
        // The second digit keeps the high one and moves the caret to the next byte: 0xA0 with
        // digit 7 gives 0xA7. Both digits are typing changes, so they join one undo step.
        b = static_cast<uint8_t>((current & 0xF0) | digit);
        after.nibble = 0;
        after.caret = after.anchor = caret + 1;
        ok = Edit(caret, 1, &b, 1, true, after);
    }
    if (!ok)
        MessageBeep(MB_ICONEXCLAMATION);
}

void Grid::TypeBytes(const uint8_t* bytes, size_t n)
{
    CaretState after = cs_;
    after.nibble = 0;
    bool ok;
    if (HasSelection()) {
        uint64_t start = SelStart();
        after.caret = after.anchor = start + n;
        // Insert mode replaces the selection; overwrite mode writes over its
        // first bytes.
        ok = Edit(start, insert_ ? SelEnd() - start : n, bytes, n, true, after);
    } else {
        after.caret = after.anchor = cs_.caret + n;
        // With no selection insert mode adds the bytes before the caret; overwrite mode writes
        // over the next n bytes.
        ok = Edit(cs_.caret, insert_ ? 0 : n, bytes, n, true, after);
    }
    if (!ok)
        MessageBeep(MB_ICONEXCLAMATION);
}

// ------------------------------------------------------------------------
// Mouse

void Grid::HitTest(int x, int y, uint64_t* pos, int* pane, int* nibble) const
{
    // A point in the header counts as the first row shown.
    int rowIndex = y < headerH_ ? 0 : (y - headerH_) / ch_;
    uint64_t row = topRow_ + static_cast<uint64_t>(std::max(0, rowIndex));
    int col = (x - kMargin) / cw_ + leftCol_;
    // Division would round a point inside the margin to leftCol_, so such points are set one
    // column further left.
    if (x < kMargin)
        col = leftCol_ - 1;
    int i = 0;
    *nibble = 0;
    // From the blank just before the characters on, the point belongs to the character pane, and
    // anything right of the last character counts as byte 15.
    if (col >= kAsciiStart - 1) {
        *pane = BGPANE_ASCII;
        i = std::max(0, std::min(col - kAsciiStart, kBytesPerRow - 1));
        if (col >= kAsciiStart + kBytesPerRow)
            i = kBytesPerRow - 1;
    } else {
        *pane = BGPANE_HEX;
        i = 0;
        // The byte is the last one whose first digit starts at or before the column, so the blank
        // after a byte and the gap between the halves count as the byte to their left, and columns
        // before byte 0 count as byte 0.
        for (int k = kBytesPerRow - 1; k >= 0; --k)
            if (col >= HexColumn(k)) {
                i = k;
                break;
            }
        // Column 36 is the second digit of byte 8 (which starts at 35) and sets the nibble; 37,
        // the blank after it, still gives byte 8 with nibble 0.
        if (col == HexColumn(i) + 1)
            *nibble = 1;
    }
    uint64_t p = row * kBytesPerRow + static_cast<uint64_t>(i);
    *pos = std::min(p, Length());
    // A point past the last byte goes to the end position, where no second digit can be.
    if (*pos >= Length())
        *nibble = 0;
}

void Grid::OnMouseDown(int x, int y, bool shift)
{
    // Taking the focus first lets WM_SETFOCUS create the caret before it is placed.
    SetFocus(hwnd_);
    uint64_t pos;
    int pane, nibble;
    HitTest(x, y, &pos, &pane, &nibble);
    bool paneChanged = pane != cs_.pane;
    cs_.pane = pane;
    MoveCaret(pos, shift);
    // MoveCaret has set the nibble to 0; a plain click puts the caret on the clicked digit, while
    // a Shift click extends the selection from its first digit.
    if (!shift)
        cs_.nibble = nibble;
    if (paneChanged && focused_)
        MakeCaret();
    dragging_ = true;
    // Capture keeps move messages coming while the button is held outside the window.
    SetCapture(hwnd_);
    Changed(true);
}

void Grid::OnMouseMove(int x, int y)
{
    if (!dragging_)
        return;
    RECT rc;
    GetClientRect(hwnd_, &rc);
    // Dragging past the top or the bottom scrolls a row at a time.
    if (y < headerH_ && topRow_ > 0)
        SetTopRow(topRow_ - 1);
    else if (y >= rc.bottom)
        SetTopRow(topRow_ + 1);
    uint64_t pos;
    int pane, nibble;
    // The point is pulled back into the rows so that the hit lands on a shown row even when the
    // pointer is outside.
    HitTest(x, std::max<int>(headerH_, std::min<int>(y, rc.bottom - 1)), &pos, &pane, &nibble);
    if (pos != cs_.caret) {
        MoveCaret(pos, true);
        Changed(true);
    }
}

// ------------------------------------------------------------------------
// Clipboard

bool Grid::OpenClipboardRetry()
{
    // Another program may hold the clipboard open for a moment, so up to ten tries are made 20 ms
    // apart.
    for (int i = 0; i < 10; ++i) {
        if (OpenClipboard(hwnd_))
            return true;
        Sleep(20);
    }
    return false;
}

bool Grid::Copy()
{
    if (!HasSelection()) {
        Fail(ERROR_NO_DATA);
        return false;
    }
    uint64_t n64 = SelEnd() - SelStart();
    // Selections longer than the clipboard limit are refused before any memory is taken.
    if (n64 > kMaxClipboardBytes) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    size_t n = static_cast<size_t>(n64);
    std::vector<uint8_t> bytes;
    std::string text;
    try {
        bytes.resize(n);
        doc_.Read(SelStart(), n, bytes.data());
        // The text form follows the active pane: hex digits from the hex pane, characters from the
        // character pane.
        text = cs_.pane == BGPANE_HEX ? BytesToHexText(bytes.data(), n) : BytesToCharText(bytes.data(), n);
    } catch (const std::bad_alloc&) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    // The characters go on as Unicode text as well, for Unicode programs
    // (the editor's own text documents among them): the system's own, made
    // from the ANSI text in the code page of the keyboard's locale, would
    // split each letter the character pane holds as UTF-8 into two or three
    // others. The hex pane's digits need none.
    const uint8_t* chars = reinterpret_cast<const uint8_t*>(text.data());
    const UINT codePage = fx::LegacyAnsiCodePage();
    // The first call only counts the UTF-16 units; the second, once the memory exists, writes
    // them.
    const size_t units = cs_.pane == BGPANE_ASCII ? BytesToUnicode(chars, text.size(), codePage, nullptr) : 0;
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    HGLOBAL hWide = cs_.pane == BGPANE_ASCII ? GlobalAlloc(GMEM_MOVEABLE, (units + 1) * sizeof(wchar_t)) : nullptr;
    // The private format holds an eight-byte count and then the bytes themselves, the layout Paste
    // reads back: 3 bytes make an 11-byte block.
    HGLOBAL hBin = GlobalAlloc(GMEM_MOVEABLE, sizeof(uint64_t) + n);
    // If any block cannot be had, none is kept and nothing reaches the clipboard.
    if (!hText || (cs_.pane == BGPANE_ASCII && !hWide) || !hBin) {
        for (HGLOBAL h : {hText, hWide, hBin})
            if (h)
                GlobalFree(h);
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    char* t = static_cast<char*>(GlobalLock(hText));
    std::memcpy(t, text.c_str(), text.size() + 1);
    GlobalUnlock(hText);
    if (hWide) {
        wchar_t* w = static_cast<wchar_t*>(GlobalLock(hWide));
        BytesToUnicode(chars, text.size(), codePage, w);
        w[units] = L'\0';
        GlobalUnlock(hWide);
    }
    uint8_t* b = static_cast<uint8_t*>(GlobalLock(hBin));
    uint64_t count = n;
    std::memcpy(b, &count, sizeof count);
    if (n)
        std::memcpy(b + sizeof count, bytes.data(), n);
    GlobalUnlock(hBin);

    if (!OpenClipboardRetry()) {
        for (HGLOBAL h : {hText, hWide, hBin})
            if (h)
                GlobalFree(h);
        Fail(ERROR_CLIPBOARD_NOT_OPEN);
        return false;
    }
    // Emptying the clipboard makes this window its owner. A block the clipboard accepted is the
    // system's from then on, so only rejected blocks are freed.
    EmptyClipboard();
    bool ok = SetClipboardData(CF_TEXT, hText) != nullptr;
    if (!ok)
        GlobalFree(hText);
    if (hWide && !SetClipboardData(CF_UNICODETEXT, hWide))
        GlobalFree(hWide);
    UINT format = RegisterClipboardFormatA(BYTEGRID_CLIPFORMAT);
    if (!format || !SetClipboardData(format, hBin))
        GlobalFree(hBin);
    CloseClipboard();
    if (!ok)
        Fail(ERROR_CLIPBOARD_NOT_OPEN);
    // Success rests on the ANSI text alone; the Unicode and private forms are extras.
    return ok;
}

bool Grid::Cut()
{
    if (ReadOnly()) {
        Fail(ERROR_WRITE_PROTECT);
        return false;
    }
    if (!Copy())
        return false;
    CaretState after = cs_;
    after.caret = after.anchor = SelStart();
    after.nibble = 0;
    return Edit(SelStart(), SelEnd() - SelStart(), nullptr, 0, false, after);
}

bool Grid::CanPaste() const
{
    if (ReadOnly())
        return false;
    UINT format = RegisterClipboardFormatA(BYTEGRID_CLIPFORMAT);
    // The clipboard is not opened here. ANSI text counts even when only Unicode text was put
    // there, since the system makes the one from the other.
    return IsClipboardFormatAvailable(CF_TEXT) || (format && IsClipboardFormatAvailable(format));
}

// Whether the clipboard, open, holds Unicode text put there as such.
bool Grid::UnicodeTextFirst()
{
    // The clipboard must already be open. Formats enumerate in the order they were put there, with
    // the ones the system makes after their source, so whichever text form comes first shows how
    // the text was put there.
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
        if (format == CF_UNICODETEXT)
            return true;
        if (format == CF_TEXT || format == CF_OEMTEXT)
            return false;
    }
    return false;
}

bool Grid::Paste()
{
    if (ReadOnly()) {
        Fail(ERROR_WRITE_PROTECT);
        return false;
    }
    if (!OpenClipboardRetry()) {
        Fail(ERROR_CLIPBOARD_NOT_OPEN);
        return false;
    }
    std::vector<uint8_t> bytes;
    bool got = false;
    try {
        UINT format = RegisterClipboardFormatA(BYTEGRID_CLIPFORMAT);
        // Bytes copied by a grid come back exactly, whatever the pane.
        HANDLE h = format ? GetClipboardData(format) : nullptr;
        if (h) {
            const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(h));
            SIZE_T size = GlobalSize(h);
            uint64_t count = 0;
            if (p && size >= sizeof count) {
                std::memcpy(&count, p, sizeof count);
                // GlobalSize can be larger than what was asked for, so the stored count decides
                // how many bytes are taken, and a count larger than the block is refused: a
                // 16-byte block with a count of 3 gives 3 bytes.
                if (count <= size - sizeof count) {
                    bytes.assign(p + sizeof count, p + sizeof count + count);
                    got = true;
                }
            }
            if (p)
                GlobalUnlock(h);
        }
        // Text put there as Unicode (its form comes before the ANSI one the
        // system makes of it) is taken as UTF-8: the ANSI form would carry
        // it in the keyboard's code page. Text put there as ANSI stays bytes.
        std::string text;
        if (!got && UnicodeTextFirst() && (h = GetClipboardData(CF_UNICODETEXT)) != nullptr) {
            const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(h));
            if (p) {
                // wcsnlen stops at the end of the block even when the text has no terminating
                // zero.
                const int units = static_cast<int>(wcsnlen(p, GlobalSize(h) / sizeof(wchar_t)));
                const int n = units ? WideCharToMultiByte(CP_UTF8, 0, p, units, nullptr, 0, nullptr, nullptr) : 0;
                text.resize(static_cast<size_t>(n));
                if (n > 0)
                    WideCharToMultiByte(CP_UTF8, 0, p, units, &text[0], n, nullptr, nullptr);
                got = true;
                GlobalUnlock(h);
            }
        }
        if (!got && (h = GetClipboardData(CF_TEXT)) != nullptr) {
            const char* p = static_cast<const char*>(GlobalLock(h));
            if (p) {
                text.assign(p, strnlen(p, GlobalSize(h)));
                got = true;
                GlobalUnlock(h);
            }
        }
        // In the hex pane text that reads as hex digits becomes those bytes; other text, and any
        // text in the character pane, goes in as it is.
        if (got && bytes.empty() && (cs_.pane != BGPANE_HEX || !HexTextToBytes(text.data(), text.size(), &bytes)))
            bytes.assign(text.begin(), text.end());
    } catch (const std::bad_alloc&) {
        CloseClipboard();
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    CloseClipboard();
    if (!got || bytes.empty()) {
        // Empty text yields ERROR_NO_DATA; a clipboard with no usable format yields
        // ERROR_INVALID_DATA.
        Fail(got ? ERROR_NO_DATA : ERROR_INVALID_DATA);
        return false;
    }
    uint64_t pos, oldLen;
    if (HasSelection()) {
        pos = SelStart();
        oldLen = SelEnd() - pos;
    } else {
        pos = cs_.caret;
        // Overwrite mode writes over only the bytes that exist past the caret and adds the rest:
        // length 10, caret 8 and 5 bytes pasted replace 2 and give length 13. A selection is
        // replaced in either mode.
        oldLen = insert_ ? 0 : std::min<uint64_t>(bytes.size(), Length() - pos);
    }
    CaretState after = cs_;
    after.caret = after.anchor = pos + bytes.size();
    after.nibble = 0;
    // A paste is not typing, so it stays its own undo step.
    return Edit(pos, oldLen, bytes.data(), bytes.size(), false, after);
}

// ------------------------------------------------------------------------
// Search

LRESULT Grid::SetFindData(const BGFINDDATA* data)
{
    // Empty, missing or oversized patterns are refused and the previous pattern stays.
    if (!data || !data->pData || data->cbData == 0 || data->cbData > kMaxPattern)
        return 0;
    // The pattern is copied, so the sender's buffer may go away after this call.
    pattern_.assign(data->pData, data->pData + data->cbData);
    patternCase_ = data->fMatchCase != 0;
    return 1;
}

LRESULT Grid::FindNext(const BGFINDNEXT* run)
{
    if (!run || !run->pResult || pattern_.empty())
        return 0;
    uint64_t from = run->dwStart;
    bool up = run->fSearchUp != 0;
    // Searching up from the end of the selection starts before it, so that
    // a repeated search does not find the match it just selected.
    if (up && HasSelection() && SelEnd() == from)
        from = SelStart();
    uint64_t found = 0;
    if (!doc_.Find(pattern_, patternCase_, up, from, &found))
        return 0;
    *run->pResult = static_cast<DWORD>(found);
    return 1;
}

// ------------------------------------------------------------------------
// Drawing

void Grid::SetFont(HFONT font)
{
    if (!font) {
        // The window's own font is created once and used again each time no font is given; the
        // stock fixed font stands in if it cannot be created.
        if (!ownFont_) {
            ownFont_ = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   FIXED_PITCH | FF_MODERN, "Courier New");
        }
        font = ownFont_ ? ownFont_ : static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
    }
    font_ = font;
    // Cell sizes depend on the font, so they are measured again at once.
    Measure();
}

void Grid::Measure()
{
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    // Every cell is as wide as the widest character drawn, so the columns
    // line up even when no fixed-pitch font could be had.
    int widest = tm.tmAveCharWidth;
    // Hex digits, wide letters and the dot that stands for an unprintable byte: the widest of them
    // sets the cell width.
    static const char sample[] = "0123456789ABCDEFWMm.";
    for (const char* c = sample; *c; ++c) {
        SIZE sz;
        if (GetTextExtentPoint32A(dc, c, 1, &sz))
            widest = std::max<int>(widest, sz.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    cw_ = std::max(1, widest);
    // A row is the font height plus its external leading, and the header is three pixels taller to
    // leave room for its dividing line.
    ch_ = std::max(1, static_cast<int>(tm.tmHeight + tm.tmExternalLeading));
    headerH_ = ch_ + 3;
}

void Grid::MakeCaret()
{
    // Insert mode: a thin bar; overwrite mode: a block over the digit.
    CreateCaret(hwnd_, nullptr, insert_ ? 2 : cw_, ch_);
    PlaceCaret();
    ShowCaret(hwnd_);
}

void Grid::PlaceCaret()
{
    if (!focused_)
        return;
    uint64_t row = cs_.caret / kBytesPerRow;
    int i = static_cast<int>(cs_.caret % kBytesPerRow);
    // A caret row outside the rows drawn (the page and one partial row) puts the caret far off
    // screen instead of hiding it.
    if (row < topRow_ || row >= topRow_ + PageRows() + 1) {
        SetCaretPos(-1000, -1000);
        return;
    }
    // The nibble moves the hex caret one cell right, onto the second digit.
    int col = cs_.pane == BGPANE_HEX ? HexColumn(i) + cs_.nibble : kAsciiStart + i;
    SetCaretPos(X(col), RowY(row));
}

void Grid::Paint(HDC target)
{
    RECT rc;
    GetClientRect(hwnd_, &rc);
    int w = std::max<int>(1, rc.right), h = std::max<int>(1, rc.bottom);
    // Everything is drawn into a memory bitmap and copied in one BitBlt, which together with
    // ignoring WM_ERASEBKGND keeps the window from flickering.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bmp = CreateCompatibleBitmap(target, w, h);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HGDIOBJ oldFont = SelectObject(dc, font_);

    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF text = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
    const COLORREF hilite = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF hiliteText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // Selections in the inactive pane, or in any pane while unfocused, use 30 percent of the
    // highlight colour over the window colour.
    const COLORREF softHilite = Blend(hilite, window, 30);
    const COLORREF edited = RGB(200, 0, 0);
    const COLORREF offsetText = Blend(text, face, 60);

    RECT all = {0, 0, w, h};
    SetBkColor(dc, window);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);

    // Each character advances exactly one cell, so the columns line up whatever the font's own
    // widths; the array holds more entries than any string drawn.
    std::vector<INT> dx(kTotalColumns + 4, cw_);
    // A cell fills its rectangle in the background colour; extraCells widens that fill past the
    // text, which is what joins selected hex bytes.
    auto cell = [&](int column, uint64_t row, const char* s, int n, COLORREF fg, COLORREF bg, int extraCells) {
        RECT r = {X(column), RowY(row), X(column + n + extraCells), RowY(row) + ch_};
        SetTextColor(dc, fg);
        SetBkColor(dc, bg);
        ExtTextOutA(dc, r.left, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, s, static_cast<UINT>(n), dx.data());
    };

    // Offset column and header band.
    RECT band = {0, 0, X(kOffsetDigits) + cw_, h};
    SetBkColor(dc, face);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &band, nullptr, 0, nullptr);
    RECT head = {0, 0, w, headerH_ - 1};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &head, nullptr, 0, nullptr);
    SetTextColor(dc, gray);
    char buf[32];
    {
        RECT r = {X(0), 1, X(kOffsetDigits + 1), headerH_ - 1};
        ExtTextOutA(dc, r.left, 1, ETO_CLIPPED, &r, "Offset", 6, dx.data());
        for (int i = 0; i < kBytesPerRow; ++i) {
            std::snprintf(buf, sizeof buf, "%02X", i);
            RECT c = {X(HexColumn(i)), 1, X(HexColumn(i) + 2), headerH_ - 1};
            ExtTextOutA(dc, c.left, 1, ETO_CLIPPED, &c, buf, 2, dx.data());
            // The buffer is reused: its first character becomes the column's hex digit for the
            // character pane header.
            buf[0] = "0123456789ABCDEF"[i];
            RECT a = {X(kAsciiStart + i), 1, X(kAsciiStart + i + 1), headerH_ - 1};
            ExtTextOutA(dc, a.left, 1, ETO_CLIPPED, &a, buf, 1, dx.data());
        }
    }
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, 0, headerH_ - 1, nullptr);
    LineTo(dc, w, headerH_ - 1);
    MoveToEx(dc, band.right, 0, nullptr);
    LineTo(dc, band.right, h);
    // The divider before the characters sits half a cell left of them, in the blank cell.
    int asciiLine = X(kAsciiStart) - cw_ / 2 - 1;
    MoveToEx(dc, asciiLine, 0, nullptr);
    LineTo(dc, asciiLine, h);

    const uint64_t len = Length();
    const uint64_t selStart = SelStart(), selEnd = SelEnd();
    // One row more than the page, for the partial row at the bottom.
    const uint64_t rows = PageRows() + 1;
    uint8_t bytes[kBytesPerRow];
    bool changed[kBytesPerRow];
    for (uint64_t r = topRow_; r < topRow_ + rows; ++r) {
        uint64_t offset = r * kBytesPerRow;
        if (offset > len)
            break; // a row past the end is shown only for the caret after a full row
        std::snprintf(buf, sizeof buf, "%08llX", static_cast<unsigned long long>(offset));
        cell(0, r, buf, kOffsetDigits, offsetText, face, 0);

        // The last row may be short; a row starting exactly at the end shows only its offset.
        int count = static_cast<int>(std::min<uint64_t>(kBytesPerRow, len - offset));
        int k = 0;
        // The table hands the row's bytes over in runs; the run's flag, copied into changed, makes
        // those bytes draw in the edited red.
        doc_.Table().ForEachRun(offset, static_cast<uint64_t>(count), [&](const uint8_t* p, size_t n, bool e) {
            for (size_t j = 0; j < n; ++j, ++k) {
                bytes[k] = p[j];
                changed[k] = e;
            }
        });
        for (int i = 0; i < count; ++i) {
            uint64_t pos = offset + static_cast<uint64_t>(i);
            bool selected = pos >= selStart && pos < selEnd;
            bool hexActive = cs_.pane == BGPANE_HEX;
            COLORREF fg = changed[i] ? edited : text;

            // Hex pane: selected bytes join up with the blank between them.
            COLORREF bg = window, hexFg = fg;
            if (selected) {
                bg = hexActive && focused_ ? hilite : softHilite;
                if (hexActive && focused_)
                    hexFg = hiliteText;
            }
            char hex[2] = {"0123456789ABCDEF"[bytes[i] >> 4], "0123456789ABCDEF"[bytes[i] & 15]};
            // A selected byte whose next byte is also selected in the same row widens its
            // background over the blank after it, two cells after byte 7: selecting bytes 6 to 9
            // gives gaps of 1, 2, 1 and 0.
            int gap = (selected && pos + 1 < selEnd && i != kBytesPerRow - 1) ? (i == 7 ? 2 : 1) : 0;
            cell(HexColumn(i), r, hex, 2, hexFg, bg, gap);

            unsigned char c = bytes[i];
            bool printable = c >= 0x20 && c < 0x7F;
            char ch = printable ? static_cast<char>(c) : '.';
            // Unprintable bytes show as a grey dot, unless edited, when the dot is red.
            COLORREF aBg = window, aFg = printable ? fg : (changed[i] ? edited : gray);
            if (selected) {
                aBg = !hexActive && focused_ ? hilite : softHilite;
                if (!hexActive && focused_)
                    aFg = hiliteText;
            }
            cell(kAsciiStart + i, r, &ch, 1, aFg, aBg, 0);
        }
    }

    // The caret's byte in the other pane gets a frame.
    uint64_t caretRow = cs_.caret / kBytesPerRow;
    // The frame marks the byte in the pane the caret is not in, two cells wide in hex and one for
    // a character.
    if (caretRow >= topRow_ && caretRow < topRow_ + rows) {
        int i = static_cast<int>(cs_.caret % kBytesPerRow);
        int col = cs_.pane == BGPANE_HEX ? kAsciiStart + i : HexColumn(i);
        int width = cs_.pane == BGPANE_HEX ? 1 : 2;
        RECT f = {X(col) - 1, RowY(caretRow), X(col + width) + 1, RowY(caretRow) + ch_};
        HBRUSH frame = CreateSolidBrush(gray);
        FrameRect(dc, &f, frame);
        DeleteObject(frame);
    }

    SelectObject(dc, oldPen);
    DeleteObject(pen);
    BitBlt(target, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteObject(bmp);
    DeleteDC(dc);
}

// ------------------------------------------------------------------------
// Messages

LRESULT Grid::Handle(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        // Measuring the default font first gives the sizes the first Changed needs; it does not
        // scroll since the view is at the start.
        SetFont(nullptr);
        Changed(false);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        Paint(dc);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        // WM_PRINTCLIENT draws into the device context it hands in, the same way as a normal
        // paint.
        Paint(reinterpret_cast<HDC>(wp));
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        // A new size can change the page, so the view is clamped to it before the bars follow.
        topRow_ = std::min(topRow_, MaxTopRow());
        SetLeftColumn(leftCol_);
        UpdateScrollBars();
        PlaceCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        SetFont(reinterpret_cast<HFONT>(wp));
        if (focused_)
            MakeCaret();
        Changed(false);
        // The low word of lParam asks for the window to be redrawn at once.
        if (LOWORD(lp))
            UpdateWindow(hwnd_);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_SETFOCUS:
        focused_ = true;
        MakeCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        DestroyCaret();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE: InvalidateRect(hwnd_, nullptr, FALSE); return 0;
    // In a dialog the grid keeps arrows, Tab and every other key for itself instead of the dialog
    // using them to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wp)); return 0;
    // Only the low byte is used: the byte the character pane stores.
    case WM_CHAR: OnChar(static_cast<unsigned>(wp) & 0xFF); return 0;
    // The host's message pump hands on a character beyond ASCII this way.
    case WM_UNICHAR:
        // UNICODE_NOCHAR only asks whether the window takes WM_UNICHAR; the answer is 1.
        if (wp == UNICODE_NOCHAR)
            return 1; // yes, this window takes WM_UNICHAR
        OnUnicodeChar(static_cast<uint32_t>(wp));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Coordinates are read as signed shorts so that points left of or above the window stay
        // negative. A double-click acts as a second press.
        OnMouseDown(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)), (wp & MK_SHIFT) != 0);
        return 0;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))); return 0;
    case WM_LBUTTONUP:
        if (dragging_) {
            dragging_ = false;
            ReleaseCapture();
        }
        return 0;
    // Capture taken away by the system ends the drag as well.
    case WM_CAPTURECHANGED: dragging_ = false; return 0;
    case WM_MOUSEWHEEL: OnWheel(static_cast<short>(HIWORD(wp))); return 0;
    case WM_VSCROLL: OnScroll(true, LOWORD(wp)); return 0;
    case WM_HSCROLL: OnScroll(false, LOWORD(wp)); return 0;

    // Clipboard
    case WM_COPY: return Copy() ? 1 : 0;
    case WM_CUT: {
        bool ok = Cut();
        Changed(true);
        return ok ? 1 : 0;
    }
    case WM_PASTE: {
        bool ok = Paste();
        Changed(true);
        return ok ? 1 : 0;
    }
    case BGM_CLIPBOARDFAILED:
        MessageBeep(MB_ICONEXCLAMATION);
        // Beeps, then returns the code of the last failure for the sender to report.
        return static_cast<LRESULT>(lastError_);
    case BGM_CANCOPY: return HasSelection() ? 1 : 0;
    case BGM_CANPASTE: return CanPaste() ? 1 : 0;

    // Caret and view
    case BGM_GETPOSITION: return static_cast<LRESULT>(cs_.caret);
    case BGM_SETPOSITION:
        MoveCaret(static_cast<uint64_t>(wp), false);
        Changed(true);
        return 0;
    case BGM_SETSELECTION: {
        uint64_t start = std::min<uint64_t>(static_cast<uint64_t>(wp), Length());
        // wParam is the start and lParam the length, both clamped: in a 100-byte document 90 and
        // 50 select 90 to 100. The anchor goes to the start and the caret to the end.
        uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(static_cast<ULONG_PTR>(lp)), Length() - start);
        MoveCaret(start, false);
        cs_.caret = start + n;
        Changed(true);
        return 0;
    }
    case BGM_GETSELSTART: return static_cast<LRESULT>(SelStart());
    case BGM_GETSELLENGTH: return static_cast<LRESULT>(SelEnd() - SelStart());
    case BGM_SCROLLTO:
        CentreOn(std::min<uint64_t>(static_cast<uint64_t>(wp), Length()));
        Changed(false);
        return 0;
    case BGM_GETLENGTH: return static_cast<LRESULT>(Length());
    // The byte offset of the first row shown.
    case BGM_GETFIRSTVISIBLE: return static_cast<LRESULT>(topRow_ * kBytesPerRow);
    case BGM_GETPAGEROWS: return static_cast<LRESULT>(PageRows());
    case BGM_GETPANE: return cs_.pane;
    case BGM_SETPANE:
        // Any value other than BGPANE_ASCII selects the hex pane.
        cs_.pane = wp == BGPANE_ASCII ? BGPANE_ASCII : BGPANE_HEX;
        cs_.nibble = 0;
        doc_.SealTyping();
        if (focused_)
            MakeCaret();
        Changed(true);
        return 0;
    case BGM_GETBYTES: {
        BGBYTES* req = reinterpret_cast<BGBYTES*>(wp);
        if (!req || !req->buffer)
            return 0;
        // Returns how many bytes were read, fewer than asked for near the end.
        return static_cast<LRESULT>(doc_.Read(req->offset, req->count, req->buffer));
    }

    // Files
    case BGM_NEWFILE:
        doc_.New();
        ResetView();
        return 1;
    case BGM_LOADFILE: {
        const char* path = reinterpret_cast<const char*>(wp);
        DWORD error = 0;
        if (!path || !doc_.Load(path, &error)) {
            Fail(path ? error : ERROR_INVALID_PARAMETER);
            return 0;
        }
        ResetView();
        return 1;
    }
    case BGM_SAVEFILE: {
        const char* path = reinterpret_cast<const char*>(wp);
        DWORD error = 0;
        if (!path || !doc_.Save(path, &error)) {
            Fail(path ? error : ERROR_INVALID_PARAMETER);
            return 0;
        }
        // A save changes the modified flag, and Changed is what notifies the parent of that.
        Changed(false);
        return 1;
    }
    case BGM_WRITEFILE: {
        const char* path = reinterpret_cast<const char*>(wp);
        const char* target = reinterpret_cast<const char*>(lp);
        DWORD error = 0;
        // A missing or empty path is refused; a missing target goes on as an empty string.
        if (!path || !*path || !doc_.WriteTo(path, target ? target : "", &error)) {
            Fail(path && *path ? error : ERROR_INVALID_PARAMETER);
            return 0;
        }
        Changed(false);
        return 1;
    }
    case BGM_FILESAVED: {
        const char* path = reinterpret_cast<const char*>(wp);
        // A missing path goes on as an empty string.
        doc_.SavedAs(path ? path : "");
        Changed(false);
        return 1;
    }
    case BGM_WRITEDROPPED:
        doc_.WriteDropped();
        // The length and caret stay as they were, so only a repaint is needed.
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 1;
    case BGM_GETLASTERROR: return static_cast<LRESULT>(lastError_);
    case BGM_ISMODIFIED: return doc_.Modified() ? 1 : 0;

    // Options and mode
    case BGM_SETOPTION: {
        DWORD old = options_;
        // The options are replaced as a whole, and the old ones are returned.
        options_ = static_cast<DWORD>(wp);
        return static_cast<LRESULT>(old);
    }
    case BGM_GETOPTION: return static_cast<LRESULT>(options_);
    case BGM_GETMODEFLAG: return insert_ ? 1 : 0;
    case BGM_SETMODEFLAG:
        insert_ = wp != 0;
        if (focused_)
            MakeCaret();
        Changed(false);
        return 0;

    // Editing
    case BGM_UNDO:
    case BGM_REDO: {
        if (ReadOnly()) {
            Fail(ERROR_WRITE_PROTECT);
            return 0;
        }
        bool ok = msg == BGM_UNDO ? doc_.Undo(&cs_) : doc_.Redo(&cs_);
        if (ok)
            Changed(true);
        return ok ? 1 : 0;
    }
    // Undo and redo are reported unavailable in read-only mode, matching their refusal above.
    case BGM_CANUNDO: return !ReadOnly() && doc_.CanUndo() ? 1 : 0;
    case BGM_CANREDO: return !ReadOnly() && doc_.CanRedo() ? 1 : 0;

    // Search
    case BGM_SETFINDDATA: return SetFindData(reinterpret_cast<const BGFINDDATA*>(wp));
    case BGM_FINDNEXT: return FindNext(reinterpret_cast<const BGFINDNEXT*>(wp));
    default: break;
    }
    return DefWindowProcA(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK GridProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // The Grid pointer lives in the window's extra bytes; it reads as null until WM_NCCREATE
    // stores it, so earlier messages get default handling.
    Grid* grid = reinterpret_cast<Grid*>(GetWindowLongPtrA(hwnd, 0));
    if (msg == WM_NCCREATE) {
        grid = new (std::nothrow) Grid(hwnd);
        // Returning FALSE from WM_NCCREATE makes the window creation fail.
        if (!grid)
            return FALSE;
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(grid));
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) {
        // The slot is cleared before the delete so that no later message reaches the freed object.
        SetWindowLongPtrA(hwnd, 0, 0);
        delete grid;
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
    if (!grid)
        return DefWindowProcA(hwnd, msg, wp, lp);
    return grid->Handle(msg, wp, lp);
}

} // namespace

bool RegisterGridClass(HINSTANCE instance)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    // CS_DBLCLKS makes double-clicks arrive as messages; CS_GLOBALCLASS makes the class usable by
    // other modules in the process. No background brush is set, since Paint fills the whole client
    // area itself.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = GridProc;
    // Room for the one Grid pointer GridProc keeps.
    wc.cbWndExtra = sizeof(Grid*);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = BYTEGRID_CLASSA;
    return RegisterClassExA(&wc) != 0;
}

void UnregisterGridClass(HINSTANCE instance) { UnregisterClassA(BYTEGRID_CLASSA, instance); }

} // namespace bytegrid
