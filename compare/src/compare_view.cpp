#include "compare_view.h"

#include "compare_engine.h"
#include "comparewin.h"
#include "mapped_file.h"

#include <windowsx.h>

#include <fx/clipboard.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace pairview {

namespace {

constexpr UINT_PTR kAutoScrollTimer = 0xDEADBEEF;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFirstFileColour = RGB(248, 133, 118);
constexpr COLORREF kSecondFileColour = RGB(247, 243, 121);
constexpr std::uint64_t kIndexBlock = 0x8000;
constexpr std::uint64_t kColumnBlock = 0x8000; // a row is walked to a column in pieces of this

// The rows are UTF-8 text (see compare_engine.h) and the view counts them in
// columns: a whole character is one column, and so is each byte that starts
// none (a stray or cut-short sequence), so any bytes walk the same way.

// The continuation bytes a lead byte asks for, with the range the first of
// them must lie in (which keeps out overlong forms, surrogates and values past
// U+10FFFF); 0 for ASCII and for a byte that starts no character.
int Continuations(unsigned char b, unsigned char& lo, unsigned char& hi)
{
    lo = 0x80;
    hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF)
        return 1;
    if (b == 0xE0)
        lo = 0xA0;
    else if (b == 0xED)
        hi = 0x9F;
    if (b >= 0xE0 && b <= 0xEF)
        return 2;
    if (b == 0xF0)
        lo = 0x90;
    else if (b == 0xF4)
        hi = 0x8F;
    if (b >= 0xF0 && b <= 0xF4)
        return 3;
    return 0;
}

// The bytes of the column at p, which lies before end.
int ColumnBytes(const unsigned char* p, const unsigned char* end)
{
    unsigned char lo, hi;
    const int more = Continuations(*p, lo, hi);
    if (end - p <= more)
        return 1;
    for (int k = 1; k <= more; ++k, lo = 0x80, hi = 0xBF) {
        if (p[k] < lo || p[k] > hi)
            return 1;
    }
    return more + 1;
}

// Counts the columns of rows whose bytes come in pieces of any size.
class ColumnCounter {
public:
    void add(const char* text, std::size_t n);
    // The columns of the row just added, text bytes long; starts the next row.
    std::uint64_t take(std::uint64_t text)
    {
        const std::uint64_t joined = joined_;
        joined_ = 0;
        need_ = 0;
        return text - std::min(joined, text);
    }

private:
    std::uint64_t joined_ = 0; // continuation bytes of the row's whole characters
    int need_ = 0;             // continuation bytes still to come
    int pending_ = 0;          // continuation bytes of the character so far
    unsigned char lo_ = 0x80, hi_ = 0xBF;
};

void ColumnCounter::add(const char* text, std::size_t n)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + n;
    while (p < end) {
        if (need_ == 0) {
            // Runs of ASCII, eight bytes at a time.
            for (std::uint64_t w; end - p >= 8; p += 8) {
                std::memcpy(&w, p, 8);
                if (w & 0x8080808080808080ull)
                    break;
            }
            while (p < end && *p < 0x80)
                ++p;
            if (p == end)
                break;
            need_ = Continuations(*p++, lo_, hi_);
            pending_ = 0;
        } else if (*p >= lo_ && *p <= hi_) {
            ++p;
            ++pending_;
            lo_ = 0x80;
            hi_ = 0xBF;
            if (--need_ == 0)
                joined_ += static_cast<std::uint64_t>(pending_);
        } else {
            need_ = 0; // the bytes so far are a column each; this one starts afresh
        }
    }
}

// One row's visible columns in UTF-16 for GDI. Every column gets a cell of
// its own, so column k starts at k cells whatever the widths of the glyphs.
struct RowCells {
    std::wstring text;
    std::vector<INT> dx;    // advance of each UTF-16 unit
    std::vector<int> start; // text index of each column, then the end

    // Takes the first columns of the n bytes at p, padded with blanks.
    void fill(const char* p, std::size_t n, int columns, int cellWidth);
    void draw(HDC dc, int x, int y, const RECT& rect, int from, int to) const
    {
        ExtTextOutW(dc, x, y, ETO_OPAQUE, &rect, text.data() + start[from],
                    static_cast<UINT>(start[to] - start[from]), dx.data() + start[from]);
    }
};

void RowCells::fill(const char* p, std::size_t n, int columns, int cellWidth)
{
    text.clear();
    dx.clear();
    start.clear();
    const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
    const unsigned char* end = b + n;
    for (int col = 0; col < columns; ++col) {
        start.push_back(static_cast<int>(text.size()));
        std::uint32_t c = ' ';
        if (b < end) {
            const int len = ColumnBytes(b, end);
            c = *b;
            if (len > 1) {
                c &= 0x3Fu >> (len - 1);
                for (int k = 1; k < len; ++k)
                    c = (c << 6) | (b[k] & 0x3Fu);
            } else if (c >= 0x80) {
                c = 0xFFFD;
            } else if (c == '\0' || c == '\t' || c == '\r' || c == '\n') {
                c = ' ';
            }
            b += len;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            text += static_cast<wchar_t>(0xD800 + (c >> 10));
            text += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
            dx.push_back(cellWidth);
            dx.push_back(0);
        } else {
            text += static_cast<wchar_t>(c);
            dx.push_back(cellWidth);
        }
    }
    start.push_back(static_cast<int>(text.size()));
}

// Row kinds, from the marker at the start of a row.
enum Kind : signed char {
    kUndecided = -1,
    kPlain = 0,
    kFirstOnly = 1,
    kSecondOnly = 2,
    kMovedFrom = 3,
    kMovedTo = 4,
};

struct LineRecord {
    std::uint64_t offset;     // first byte of the row in the file
    std::uint64_t textLength; // bytes before the row's line end
    std::uint64_t columns;    // columns of those bytes
    signed char kind;
};

struct TextPos {
    long long col = -1;
    long long line = -1;
    bool set() const { return col >= 0 && line >= 0; }
    bool operator<(const TextPos& o) const { return line != o.line ? line < o.line : col < o.col; }
    bool operator==(const TextPos& o) const { return line == o.line && col == o.col; }
};

class CCompareWinCtrl {
public:
    explicit CCompareWinCtrl(HWND hwnd);
    ~CCompareWinCtrl();
    CCompareWinCtrl(const CCompareWinCtrl&) = delete;
    CCompareWinCtrl& operator=(const CCompareWinCtrl&) = delete;

    // Handles a message; false sends it on to DefWindowProcA.
    bool handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    LRESULT compare(const CompareRequest* request);
    LRESULT failed(int reason, int side = 0, DWORD error = 0);
    // Shows the result file: COMPAREWIN_FAILED_NONE, or why it could not.
    int load(const char* path, DWORD& error);
    void unload();
    void buildIndex();

    long long lineCount() const { return static_cast<long long>(lines_.size()); }
    long long columns(long long line) const { return static_cast<long long>(lines_[line].columns); }
    std::uint64_t columnOffset(long long line, long long col);
    int pageLines() const { return std::max(1, clientHeight_ / lineHeight_); }
    int pageColumns() const { return std::max(1, clientWidth_ / charWidth_); }
    long long maxFirstLine() const { return std::max(0LL, lineCount() - pageLines()); }
    long long maxFirstColumn() const { return std::max(0LL, horzMax_ - horzPage_ + 1); }
    signed char kindOf(std::size_t line);

    bool updateScrollBars();
    void scrollLinesTo(long long first);
    void scrollColumnsTo(long long first);
    void onVScroll(int code);
    void onHScroll(int code);
    void onWheel(int delta);

    void paint(HDC dc, const RECT& update);
    void invalidateLines(long long a, long long b);

    bool hasSelection() const { return anchor_.set() && end_.set(); }
    bool selectionEmpty() const { return !hasSelection() || anchor_ == end_; }
    void clearSelection();
    void copy();
    void selectAll();

    void onKeyDown(WPARAM key);
    void onKeyUp(WPARAM key);
    bool moveCaret(WPARAM key);
    void ensureCaretVisible();
    void placeCaret();

    TextPos hitTest(int x, int y) const;
    void onButtonDown(int x, int y);
    void onMouseMove(int x, int y);
    void onButtonUp();
    void setAutoScroll(int direction);
    void onTimer();

    HWND hwnd_;
    HFONT font_ = nullptr;
    int charWidth_ = 8;
    int lineHeight_ = 13;

    CMappedFile file_;
    CompareWinFailure failure_ = {COMPAREWIN_FAILED_NONE, 0, 0}; // of the last compare
    std::size_t memoryLimit_ = 0;
    std::vector<LineRecord> lines_;
    std::uint64_t longestLine_ = 0; // in columns

    int clientWidth_ = 0;
    int clientHeight_ = 0;
    long long firstLine_ = 0;
    long long firstColumn_ = 0;
    long long horzMax_ = 0;
    long long horzPage_ = 1;
    int bufferWidth_ = 4;

    TextPos anchor_, end_;
    TextPos caret_{0, 0};
    bool shift_ = false, ctrl_ = false, alt_ = false;
    bool extending_ = false;
    bool mouseSelecting_ = false;
    bool focused_ = false;
    UINT_PTR timer_ = 0;
    int autoScroll_ = 0; // -1 up, 0 none, 1 down
    long long wheelRest_ = 0; // wheel turn times lines per notch, short of a whole step
    bool wheelPages_ = false;  // the system scrolled by pages at the last turn
};

CCompareWinCtrl::CCompareWinCtrl(HWND hwnd) : hwnd_(hwnd)
{
    font_ = CreateFontA(12, 0, 0, 0, 0, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier");
    HDC dc = GetDC(hwnd_);
    if (dc) {
        HGDIOBJ old = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(ANSI_FIXED_FONT));
        TEXTMETRICA tm = {};
        if (GetTextMetricsA(dc, &tm)) {
            charWidth_ = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
            lineHeight_ = tm.tmHeight + 1;
        }
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
    }
    if (lineHeight_ < 2)
        lineHeight_ = 13;
    RECT rc;
    if (GetClientRect(hwnd_, &rc)) {
        clientWidth_ = rc.right;
        clientHeight_ = rc.bottom;
    }
    bufferWidth_ = clientWidth_ / charWidth_ + 4;
}

CCompareWinCtrl::~CCompareWinCtrl()
{
    unload();
    if (font_)
        DeleteObject(font_);
}

// ---------------------------------------------------------------------------
// Loading

LRESULT CCompareWinCtrl::compare(const CompareRequest* request)
{
    failure_ = {COMPAREWIN_FAILED_NONE, 0, 0};
    if (!request)
        return failed(COMPAREWIN_FAILED_OTHER);
    // One window shows one result: drop the earlier one first, which also
    // frees the result file in case the same path is written again.
    unload();
    updateScrollBars();
    InvalidateRect(hwnd_, nullptr, TRUE);
    CompareOptions options;
    options.memoryLimit = memoryLimit_;
    CompareFailure why;
    switch (CompareToResultFile(request->firstPath, request->secondPath, request->resultPath, options, &why)) {
    case CompareStatus::Ok:
        break;
    case CompareStatus::OutOfMemory:
        return failed(COMPAREWIN_FAILED_OUTOFMEMORY);
    case CompareStatus::ResultNotCreated:
        return failed(COMPAREWIN_FAILED_RESULTNOTCREATED, 0, why.error);
    case CompareStatus::ResultWriteFailed:
        return failed(COMPAREWIN_FAILED_RESULTWRITE, 0, why.error);
    case CompareStatus::InputUnreadable:
        return failed(COMPAREWIN_FAILED_UNREADABLE, why.side, why.error);
    default:
        return failed(COMPAREWIN_FAILED_OTHER, 0, why.error);
    }
    DWORD error = 0;
    if (const int reason = load(request->resultPath, error))
        return failed(reason, 0, error);
    updateScrollBars();
    InvalidateRect(hwnd_, nullptr, TRUE);
    return 1;
}

LRESULT CCompareWinCtrl::failed(int reason, int side, DWORD error)
{
    failure_ = {reason, side, error};
    return 0;
}

int CCompareWinCtrl::load(const char* path, DWORD& error)
{
    error = 0;
    if (!file_.open(path)) {
        error = GetLastError();
        return COMPAREWIN_FAILED_RESULTREAD;
    }
    int reason = COMPAREWIN_FAILED_NONE;
    try {
        buildIndex();
    } catch (const std::bad_alloc&) {
        reason = COMPAREWIN_FAILED_OUTOFMEMORY; // the index of a very long result
    } catch (...) {
        reason = COMPAREWIN_FAILED_RESULTREAD;
    }
    if (reason != COMPAREWIN_FAILED_NONE)
        unload();
    return reason;
}

void CCompareWinCtrl::unload()
{
    if (mouseSelecting_ && GetCapture() == hwnd_)
        ReleaseCapture();
    mouseSelecting_ = false;
    setAutoScroll(0);
    file_.close();
    std::vector<LineRecord>().swap(lines_);
    longestLine_ = 0;
    firstLine_ = firstColumn_ = 0;
    anchor_ = end_ = TextPos();
    caret_ = TextPos{0, 0};
    extending_ = false;
}

// Rows are the pieces between '\n' bytes; the piece after the last '\n' is
// one more row, also when it is empty. An empty file has no rows.
void CCompareWinCtrl::buildIndex()
{
    const std::uint64_t size = file_.size();
    if (size == 0)
        return;
    std::vector<char> block(kIndexBlock);
    ColumnCounter counter;
    std::uint64_t start = 0;
    char previous = 0; // the byte before the block, for a CR split from its LF
    for (std::uint64_t at = 0; at < size;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kIndexBlock, size - at));
        if (!file_.read(block.data(), at, n))
            throw std::runtime_error("result file unreadable");
        const char* b = block.data();
        const char* counted = b;
        for (const char* nl = static_cast<const char*>(std::memchr(b, '\n', n)); nl;
             nl = static_cast<const char*>(std::memchr(nl + 1, '\n', n - (nl + 1 - b)))) {
            const std::uint64_t pos = at + static_cast<std::uint64_t>(nl - b);
            const char before = nl > b ? nl[-1] : previous;
            const std::uint64_t text = pos - start - (before == '\r' && pos > start ? 1 : 0);
            counter.add(counted, static_cast<std::size_t>(nl - counted));
            counted = nl + 1;
            const std::uint64_t columns = counter.take(text);
            lines_.push_back({start, text, columns, kUndecided});
            longestLine_ = std::max(longestLine_, columns);
            start = pos + 1;
        }
        counter.add(counted, static_cast<std::size_t>(b + n - counted));
        previous = b[n - 1];
        at += n;
    }
    std::uint64_t text = size - start - (previous == '\r' && size > start ? 1 : 0);
    const std::uint64_t columns = counter.take(text);
    lines_.push_back({start, text, columns, kUndecided});
    longestLine_ = std::max(longestLine_, columns);
}

// The byte of the row where the column starts; the row's length for a column
// past its end. Walks the row from its start, a block at a time.
std::uint64_t CCompareWinCtrl::columnOffset(long long line, long long col)
{
    const LineRecord& rec = lines_[static_cast<std::size_t>(line)];
    if (col <= 0)
        return 0;
    if (static_cast<std::uint64_t>(col) >= rec.columns)
        return rec.textLength;
    if (rec.columns == rec.textLength)
        return static_cast<std::uint64_t>(col); // a byte a column
    unsigned char block[kColumnBlock + 3];
    std::uint64_t at = 0;
    long long c = 0;
    while (at < rec.textLength) {
        // A column that starts inside the block ends in it or in the three
        // bytes after it.
        const std::uint64_t n = std::min<std::uint64_t>(kColumnBlock + 3, rec.textLength - at);
        if (!file_.read(block, rec.offset + at, n))
            return std::min<std::uint64_t>(static_cast<std::uint64_t>(col), rec.textLength);
        const unsigned char* end = block + n;
        const unsigned char* p = block;
        for (const unsigned char* stop = block + std::min<std::uint64_t>(n, kColumnBlock); p < stop; ++c) {
            if (c == col)
                return at + static_cast<std::uint64_t>(p - block);
            p += ColumnBytes(p, end);
        }
        at += static_cast<std::uint64_t>(p - block);
    }
    return rec.textLength;
}

signed char CCompareWinCtrl::kindOf(std::size_t line)
{
    LineRecord& rec = lines_[line];
    if (rec.kind != kUndecided)
        return rec.kind;
    rec.kind = kPlain;
    char head[4];
    if (rec.textLength >= 4 && file_.read(head, rec.offset, 4)) {
        if (std::memcmp(head, COMPAREWIN_MARK_FIRSTONLY, 4) == 0)
            rec.kind = kFirstOnly;
        else if (std::memcmp(head, COMPAREWIN_MARK_SECONDONLY, 4) == 0)
            rec.kind = kSecondOnly;
        else if (std::memcmp(head, COMPAREWIN_MARK_MOVEDFROM, 4) == 0)
            rec.kind = kMovedFrom;
        else if (std::memcmp(head, COMPAREWIN_MARK_MOVEDTO, 4) == 0)
            rec.kind = kMovedTo;
    }
    return rec.kind;
}

// ---------------------------------------------------------------------------
// Scrolling

// Returns true when the first visible line had to move.
bool CCompareWinCtrl::updateScrollBars()
{
    const int page = pageLines();
    long long oldFirst = firstLine_;
    firstLine_ = std::min(firstLine_, maxFirstLine());
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = static_cast<int>(std::min<long long>(std::max(0LL, lineCount() - 1), INT_MAX));
    si.nPage = static_cast<UINT>(page);
    si.nPos = static_cast<int>(std::min<long long>(firstLine_, INT_MAX));
    SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);

    // Columns: one more than the longest row, so the caret fits behind it.
    // A column is a character, however many bytes it takes.
    horzPage_ = pageColumns();
    horzMax_ = static_cast<long long>(std::min<std::uint64_t>(longestLine_, INT_MAX - 1));
    firstColumn_ = std::min(firstColumn_, maxFirstColumn());
    si.nMax = static_cast<int>(horzMax_);
    si.nPage = static_cast<UINT>(horzPage_);
    si.nPos = static_cast<int>(firstColumn_);
    SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
    return oldFirst != firstLine_;
}

void CCompareWinCtrl::scrollLinesTo(long long first)
{
    first = std::max(0LL, std::min(first, maxFirstLine()));
    if (first == firstLine_)
        return;
    long long delta = firstLine_ - first;
    firstLine_ = first;
    SetScrollPos(hwnd_, SB_VERT, static_cast<int>(std::min<long long>(first, INT_MAX)), TRUE);
    if (std::llabs(delta) < pageLines() + 1)
        ScrollWindowEx(hwnd_, 0, static_cast<int>(delta * lineHeight_), nullptr, nullptr, nullptr, nullptr,
                       SW_INVALIDATE | SW_ERASE);
    else
        InvalidateRect(hwnd_, nullptr, TRUE);
    placeCaret();
    UpdateWindow(hwnd_);
}

void CCompareWinCtrl::scrollColumnsTo(long long first)
{
    first = std::max(0LL, std::min(first, maxFirstColumn()));
    if (first == firstColumn_)
        return;
    long long delta = firstColumn_ - first;
    firstColumn_ = first;
    SetScrollPos(hwnd_, SB_HORZ, static_cast<int>(first), TRUE);
    if (std::llabs(delta) < pageColumns() + 1)
        ScrollWindowEx(hwnd_, static_cast<int>(delta * charWidth_), 0, nullptr, nullptr, nullptr, nullptr,
                       SW_INVALIDATE | SW_ERASE);
    else
        InvalidateRect(hwnd_, nullptr, TRUE);
    placeCaret();
    UpdateWindow(hwnd_);
}

void CCompareWinCtrl::onVScroll(int code)
{
    long long first = firstLine_;
    switch (code) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    case SB_PAGEUP: first -= pageLines(); break;
    case SB_PAGEDOWN: first += pageLines(); break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = maxFirstLine(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        if (!GetScrollInfo(hwnd_, SB_VERT, &si))
            return;
        first = si.nTrackPos;
        break;
    }
    default: return;
    }
    scrollLinesTo(first);
}

void CCompareWinCtrl::onHScroll(int code)
{
    long long first = firstColumn_;
    switch (code) {
    case SB_LINELEFT: first -= 1; break;
    case SB_LINERIGHT: first += 1; break;
    case SB_PAGELEFT: first -= pageColumns(); break;
    case SB_PAGERIGHT: first += pageColumns(); break;
    case SB_LEFT: first = 0; break;
    case SB_RIGHT: first = maxFirstColumn(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        if (!GetScrollInfo(hwnd_, SB_HORZ, &si))
            return;
        first = si.nTrackPos;
        break;
    }
    default: return; // SB_ENDSCROLL
    }
    scrollColumnsTo(first);
}

// One page per notch when the system scrolls by pages, else its line count.
// A fine-grained wheel or a touchpad reports parts of a notch: the view moves
// by the same part of a notch's lines (a third of a notch of three lines is
// one line), and what is left over is kept for the next turn.
void CCompareWinCtrl::onWheel(int delta)
{
    if (delta == 0)
        return;
    UINT perNotch = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    const bool pages = perNotch == WHEEL_PAGESCROLL;
    if (pages != wheelPages_) {
        wheelPages_ = pages;
        wheelRest_ = 0;
    }
    if (wheelRest_ != 0 && (wheelRest_ > 0) != (delta > 0))
        wheelRest_ = 0; // turned the other way: what was left over is dropped
    wheelRest_ += static_cast<long long>(delta) * (pages ? 1 : std::min<UINT>(perNotch, 1000));
    const long long steps = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= steps * WHEEL_DELTA;
    const bool up = steps > 0;
    const WPARAM code = pages ? (up ? SB_PAGEUP : SB_PAGEDOWN) : (up ? SB_LINEUP : SB_LINEDOWN);
    for (long long n = std::llabs(steps); n > 0; --n)
        PostMessageA(hwnd_, WM_VSCROLL, code, 0);
}

// ---------------------------------------------------------------------------
// Painting

void CCompareWinCtrl::paint(HDC dc, const RECT& update)
{
    HGDIOBJ oldFont = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(ANSI_FIXED_FONT));
    const int oldMode = SetBkMode(dc, OPAQUE);
    const int width = std::max<int>(clientWidth_, update.right);
    const int buffer = std::max(bufferWidth_, 1);
    // A column takes four bytes at most.
    std::string bytes(static_cast<std::size_t>(buffer) * 4, ' ');
    RowCells row;

    TextPos selStart, selEnd;
    bool selecting = hasSelection();
    if (selecting) {
        selStart = std::min(anchor_, end_);
        selEnd = std::max(anchor_, end_);
    }

    const int top = std::max(0L, static_cast<long>(update.top)) / lineHeight_;
    const int bottom = (std::max(0L, static_cast<long>(update.bottom)) + lineHeight_ - 1) / lineHeight_;
    for (int r = top; r < bottom; ++r) {
        const int y = r * lineHeight_;
        RECT rowRect = {0, y, width, y + lineHeight_};
        const long long line = firstLine_ + r;
        if (line >= lineCount()) {
            SetBkColor(dc, kWhite);
            ExtTextOutA(dc, 0, y, ETO_OPAQUE, &rowRect, "", 0, nullptr);
            continue;
        }
        const LineRecord& rec = lines_[static_cast<std::size_t>(line)];
        const long long text = columns(line);
        std::uint64_t got = 0;
        if (text > firstColumn_) {
            // From the first visible column's first byte: no letter is cut.
            const std::uint64_t from = columnOffset(line, firstColumn_);
            const std::uint64_t n = std::min<std::uint64_t>(rec.textLength - from, bytes.size());
            if (file_.read(&bytes[0], rec.offset + from, n))
                got = n;
        }
        row.fill(bytes.data(), static_cast<std::size_t>(got), buffer, charWidth_);
        COLORREF back = kWhite;
        switch (kindOf(static_cast<std::size_t>(line))) {
        case kFirstOnly:
        case kMovedFrom: back = kFirstFileColour; break;
        case kSecondOnly:
        case kMovedTo: back = kSecondFileColour; break;
        default: break;
        }
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, back);
        row.draw(dc, 0, y, rowRect, 0, buffer);

        if (!selecting || line < selStart.line || line > selEnd.line)
            continue;
        const long long a = line == selStart.line ? selStart.col : 0;
        const long long b = line == selEnd.line ? selEnd.col : text;
        const long long va = std::max(a, firstColumn_);
        const long long vb = std::min(b, firstColumn_ + buffer);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        if (vb > va) {
            const int from = static_cast<int>(va - firstColumn_), to = static_cast<int>(vb - firstColumn_);
            RECT sel = {from * charWidth_, y, to * charWidth_, y + lineHeight_};
            row.draw(dc, sel.left, y, sel, from, to);
        } else if (a == b && line < selEnd.line && firstColumn_ == 0) {
            // A selected row with nothing selected on it: its line end is.
            const int x = static_cast<int>(std::min<long long>(a, buffer)) * charWidth_;
            RECT sel = {x, y, x + std::max(1, charWidth_ / 2), y + lineHeight_};
            ExtTextOutA(dc, 0, y, ETO_OPAQUE, &sel, "", 0, nullptr);
        }
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void CCompareWinCtrl::invalidateLines(long long a, long long b)
{
    if (a > b)
        std::swap(a, b);
    long long top = std::max(a - firstLine_, 0LL);
    long long bottom = std::min(b - firstLine_ + 1, static_cast<long long>(pageLines()) + 1);
    if (bottom <= top)
        return;
    RECT rc = {0, static_cast<LONG>(top * lineHeight_), clientWidth_, static_cast<LONG>(bottom * lineHeight_)};
    InvalidateRect(hwnd_, &rc, FALSE);
}

// ---------------------------------------------------------------------------
// Selection and clipboard

void CCompareWinCtrl::clearSelection()
{
    if (hasSelection()) {
        TextPos a = std::min(anchor_, end_), b = std::max(anchor_, end_);
        invalidateLines(a.line, b.line);
    }
    anchor_ = end_ = TextPos();
    extending_ = false;
}

// Copies the bytes from the earlier selection point up to the later one, so
// whole letters; the line ends between the rows come along as they stand in
// the file.
void CCompareWinCtrl::copy()
{
    if (selectionEmpty() || lines_.empty())
        return;
    TextPos a = std::min(anchor_, end_), b = std::max(anchor_, end_);
    auto offsetOf = [&](const TextPos& p) {
        return lines_[static_cast<std::size_t>(p.line)].offset + columnOffset(p.line, p.col);
    };
    const std::uint64_t from = offsetOf(a), to = offsetOf(b);
    if (to <= from || to > file_.size())
        return;
    const std::uint64_t count = to - from;
    if (count >= static_cast<std::uint64_t>(static_cast<SIZE_T>(-1)))
        return;
    std::string text;
    try {
        text.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return;
    }
    if (!file_.read(&text[0], from, count))
        return;
    // The rows are UTF-8 text: they go on the clipboard as that text and in
    // UTF-16, so every reader gets the same letters.
    fx::SetClipboardText(hwnd_, text.c_str());
}

void CCompareWinCtrl::selectAll()
{
    if (lines_.empty())
        return;
    anchor_ = TextPos{0, 0};
    end_ = TextPos{columns(lineCount() - 1), lineCount() - 1};
    extending_ = false;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// ---------------------------------------------------------------------------
// Keyboard and caret

void CCompareWinCtrl::placeCaret()
{
    if (!focused_)
        return;
    long long x = (caret_.col - firstColumn_) * charWidth_;
    long long y = (caret_.line - firstLine_) * lineHeight_;
    x = std::max(-1000000LL, std::min(x, 1000000LL));
    y = std::max(-1000000LL, std::min(y, 1000000LL));
    SetCaretPos(static_cast<int>(x), static_cast<int>(y));
}

void CCompareWinCtrl::ensureCaretVisible()
{
    if (caret_.line < firstLine_)
        scrollLinesTo(caret_.line);
    else if (caret_.line >= firstLine_ + pageLines())
        scrollLinesTo(caret_.line - pageLines() + 1);
    if (caret_.col < firstColumn_)
        scrollColumnsTo(caret_.col);
    else if (caret_.col >= firstColumn_ + pageColumns())
        scrollColumnsTo(caret_.col - pageColumns() + 1);
}

bool CCompareWinCtrl::moveCaret(WPARAM key)
{
    const long long last = lineCount() - 1;
    TextPos& c = caret_;
    switch (key) {
    case VK_PRIOR:
        c.line = std::max(0LL, c.line - pageLines());
        scrollLinesTo(firstLine_ - pageLines());
        c.col = std::min(c.col, columns(c.line));
        break;
    case VK_NEXT:
        c.line = std::min(last, c.line + pageLines());
        scrollLinesTo(firstLine_ + pageLines());
        c.col = std::min(c.col, columns(c.line));
        break;
    case VK_HOME:
        if (ctrl_) {
            scrollLinesTo(0);
            c = TextPos{0, 0};
        } else {
            c.col = 0;
        }
        scrollColumnsTo(0);
        break;
    case VK_END:
        if (ctrl_) {
            scrollLinesTo(maxFirstLine());
            c.line = last;
        }
        c.col = columns(c.line);
        break;
    case VK_LEFT:
        if (c.col > 0) {
            --c.col;
        } else if (c.line > 0) {
            --c.line;
            c.col = columns(c.line);
        }
        break;
    case VK_RIGHT:
        if (c.col < columns(c.line)) {
            ++c.col;
        } else if (c.line < last) {
            ++c.line;
            c.col = 0;
        }
        break;
    case VK_UP:
        if (c.line > 0) {
            --c.line;
            c.col = std::min(c.col, columns(c.line));
        }
        break;
    case VK_DOWN:
        if (c.line < last) {
            ++c.line;
            c.col = std::min(c.col, columns(c.line));
        }
        break;
    default:
        return false;
    }
    return true;
}

void CCompareWinCtrl::onKeyDown(WPARAM key)
{
    switch (key) {
    case VK_SHIFT: shift_ = true; return;
    case VK_CONTROL: ctrl_ = true; return;
    case VK_MENU: alt_ = true; return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        break;
    default:
        return;
    }
    if (lines_.empty())
        return;
    // A Shift or Ctrl pressed before the window had the focus sent its
    // key-down elsewhere (Ctrl held through Ctrl+Tab into this document, then
    // End): the thread's key state tells that it is held.
    if (GetKeyState(VK_SHIFT) < 0)
        shift_ = true;
    if (GetKeyState(VK_CONTROL) < 0)
        ctrl_ = true;
    caret_.line = std::max(0LL, std::min(caret_.line, lineCount() - 1));
    caret_.col = std::max(0LL, std::min(caret_.col, columns(caret_.line)));
    if (!shift_ && hasSelection())
        clearSelection();
    if (shift_ && !extending_) {
        anchor_ = end_ = caret_;
        extending_ = true;
    }
    moveCaret(key);
    if (extending_) {
        TextPos old = end_;
        end_ = caret_;
        invalidateLines(old.line, end_.line);
    }
    ensureCaretVisible();
    placeCaret();
}

// Only the released key's flag drops: a Shift still held keeps selecting.
void CCompareWinCtrl::onKeyUp(WPARAM key)
{
    switch (key) {
    case VK_SHIFT: shift_ = false; break;
    case VK_CONTROL: ctrl_ = false; break;
    case VK_MENU: alt_ = false; break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Mouse

TextPos CCompareWinCtrl::hitTest(int x, int y) const
{
    TextPos p;
    long long row = y >= 0 ? y / lineHeight_ : -1 - (-y - 1) / lineHeight_;
    p.line = std::max(0LL, std::min(firstLine_ + row, lineCount() - 1));
    long long col = (x >= 0 ? x / charWidth_ : 0) + firstColumn_;
    p.col = std::max(0LL, std::min(col, columns(p.line)));
    return p;
}

void CCompareWinCtrl::onButtonDown(int x, int y)
{
    if (lines_.empty())
        return;
    SetFocus(hwnd_);
    clearSelection();
    TextPos hit = hitTest(x, y);
    if (y >= 0 && y / lineHeight_ >= pageLines())
        scrollLinesTo(firstLine_ + 1);
    SetCapture(hwnd_);
    mouseSelecting_ = true;
    anchor_ = end_ = caret_ = hit;
    invalidateLines(hit.line, hit.line);
    placeCaret();
}

void CCompareWinCtrl::onMouseMove(int x, int y)
{
    if (!mouseSelecting_ || lines_.empty())
        return;
    if (y < 0)
        setAutoScroll(-1);
    else if (y >= pageLines() * lineHeight_)
        setAutoScroll(1);
    else
        setAutoScroll(0);
    int yIn = std::max(0, std::min(y, pageLines() * lineHeight_ - 1));
    TextPos hit = hitTest(x, yIn);
    TextPos old = end_;
    end_ = caret_ = hit;
    invalidateLines(old.line, hit.line);
    placeCaret();
}

void CCompareWinCtrl::onButtonUp()
{
    setAutoScroll(0);
    if (mouseSelecting_) {
        mouseSelecting_ = false;
        if (GetCapture() == hwnd_)
            ReleaseCapture();
    }
}

void CCompareWinCtrl::setAutoScroll(int direction)
{
    autoScroll_ = direction;
    if (direction != 0 && !timer_)
        timer_ = SetTimer(hwnd_, kAutoScrollTimer, 1, nullptr);
    else if (direction == 0 && timer_) {
        KillTimer(hwnd_, kAutoScrollTimer);
        timer_ = 0;
    }
}

void CCompareWinCtrl::onTimer()
{
    if (autoScroll_ == 0 || !mouseSelecting_ || lines_.empty() || !end_.set()) {
        setAutoScroll(0);
        return;
    }
    scrollLinesTo(firstLine_ + autoScroll_);
    TextPos old = end_;
    end_.line = std::max(0LL, std::min(end_.line + autoScroll_, lineCount() - 1));
    end_.col = std::min(end_.col, columns(end_.line));
    caret_ = end_;
    invalidateLines(old.line, end_.line);
    placeCaret();
}

// ---------------------------------------------------------------------------

bool CCompareWinCtrl::handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_COMPAREWIN_COMPARE:
        result = compare(reinterpret_cast<const CompareRequest*>(wParam));
        return true;
    case WM_COMPAREWIN_CANCOPY:
        result = selectionEmpty() ? 0 : 1;
        return true;
    case WM_COMPAREWIN_COPY:
        copy();
        return true;
    case WM_COMPAREWIN_SELECTALL:
        selectAll();
        return true;
    case WM_COMPAREWIN_GETFAILURE:
        if (wParam)
            *reinterpret_cast<CompareWinFailure*>(wParam) = failure_;
        result = failure_.reason;
        return true;
    case WM_COMPAREWIN_SETMEMORYLIMIT:
        memoryLimit_ = static_cast<std::size_t>(wParam);
        return true;
    case WM_SIZE: {
        clientWidth_ = LOWORD(lParam);
        clientHeight_ = HIWORD(lParam);
        bufferWidth_ = clientWidth_ / charWidth_ + 4;
        if (updateScrollBars()) {
            InvalidateRect(hwnd_, nullptr, TRUE);
            UpdateWindow(hwnd_);
        }
        // The rows or columns may have moved under the caret.
        placeCaret();
        return true;
    }
    case WM_SETFOCUS:
        focused_ = true;
        CreateCaret(hwnd_, nullptr, charWidth_, lineHeight_);
        placeCaret();
        ShowCaret(hwnd_);
        return true;
    case WM_KILLFOCUS:
        focused_ = false;
        shift_ = ctrl_ = alt_ = false; // their key-up messages go elsewhere now
        DestroyCaret();
        return true;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        try {
            if (dc)
                paint(dc, ps.rcPaint);
        } catch (...) {
            // Out of memory for a row buffer: leave the rest unpainted this time.
        }
        EndPaint(hwnd_, &ps);
        return true;
    }
    case WM_PRINTCLIENT: {
        RECT rc = {0, 0, clientWidth_, clientHeight_};
        paint(reinterpret_cast<HDC>(wParam), rc);
        return true;
    }
    case WM_KEYDOWN:
        onKeyDown(wParam);
        return true;
    case WM_KEYUP:
        onKeyUp(wParam);
        return true;
    case WM_TIMER:
        if (wParam != kAutoScrollTimer)
            return false;
        onTimer();
        return true;
    case WM_VSCROLL:
        onVScroll(LOWORD(wParam));
        return true;
    case WM_HSCROLL:
        onHScroll(LOWORD(wParam));
        return true;
    case WM_MOUSEMOVE:
        onMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return true;
    case WM_LBUTTONDOWN:
        onButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return true;
    case WM_LBUTTONUP:
        onButtonUp();
        return true;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd_ && mouseSelecting_) {
            mouseSelecting_ = false;
            setAutoScroll(0);
        }
        return false;
    case WM_MOUSEWHEEL:
        onWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return true;
    case WM_DESTROY:
        unload();
        return true;
    default:
        return false;
    }
}

const char kClassName[] = COMPAREWIN_CLASSNAME;

} // namespace

LRESULT CALLBACK CompareWinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* view = reinterpret_cast<CCompareWinCtrl*>(GetWindowLongPtrA(hwnd, 0));
    if (message == WM_CREATE) {
        if (!view) {
            view = new (std::nothrow) CCompareWinCtrl(hwnd);
            if (!view)
                return -1;
            SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(view));
        }
        return 0;
    }
    if (!view)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, 0, 0);
        delete view;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    try {
        LRESULT result = 0;
        if (view->handle(message, wParam, lParam, result))
            return result;
    } catch (...) {
        return 0; // nothing escapes into the host's message loop
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool RegisterCompareWinClass(HINSTANCE module)
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
    wc.lpfnWndProc = CompareWinProc;
    wc.cbWndExtra = sizeof(LONG_PTR); // the window's CCompareWinCtrl
    wc.hInstance = module;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc) != 0;
}

void UnregisterCompareWinClass(HINSTANCE module)
{
    UnregisterClassA(kClassName, module);
}

} // namespace pairview
