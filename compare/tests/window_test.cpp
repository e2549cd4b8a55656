// Real "CompareWin" windows from the built pairview.dll, driven with the
// library's messages and ordinary mouse, keyboard and scroll messages; the
// state is read back from the clipboard, the scroll bars, the caret and
// captured pictures of the window.
#include "comparewin.h"
#include "test_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <qmtest/pump.h>
#include <qmtest/script.h>

using pairview_test::Exists;
using pairview_test::ReadBytes;
using pairview_test::WriteBytes;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFirstFile = RGB(248, 133, 118);
constexpr COLORREF kSecondFile = RGB(247, 243, 121);
constexpr int kClientWidth = 480;
constexpr int kClientHeight = 260;

std::string ClipboardText()
{
    if (!OpenClipboard(nullptr))
        return "<clipboard busy>";
    std::string text = "<no text>";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            text.assign(p, strnlen(p, GlobalSize(h)));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

void SetClipboardText(const std::string& text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
}

// A picture of a window's client area, read back pixel by pixel.
struct Picture {
    int width = 0, height = 0;
    std::vector<DWORD> pixels; // top-down, 0x00RRGGBB

    COLORREF at(int x, int y) const
    {
        DWORD p = pixels[static_cast<std::size_t>(y) * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    bool saveBmp(const std::string& path) const
    {
        BITMAPINFOHEADER bih = {};
        bih.biSize = sizeof bih;
        bih.biWidth = width;
        bih.biHeight = -height;
        bih.biPlanes = 1;
        bih.biBitCount = 32;
        bih.biCompression = BI_RGB;
        BITMAPFILEHEADER bfh = {};
        bfh.bfType = 0x4D42;
        bfh.bfOffBits = sizeof bfh + sizeof bih;
        bfh.bfSize = static_cast<DWORD>(bfh.bfOffBits + pixels.size() * 4);
        std::string bytes(reinterpret_cast<const char*>(&bfh), sizeof bfh);
        bytes.append(reinterpret_cast<const char*>(&bih), sizeof bih);
        bytes.append(reinterpret_cast<const char*>(pixels.data()), pixels.size() * 4);
        return WriteBytes(path, bytes);
    }
};

Picture Capture(HWND hwnd)
{
    Picture pic;
    RECT rc;
    GetClientRect(hwnd, &rc);
    pic.width = rc.right;
    pic.height = rc.bottom;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = pic.width;
    bi.bmiHeader.biHeight = -pic.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, dib);
    RECT all = {0, 0, pic.width, pic.height};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    PrintWindow(hwnd, mem, PW_CLIENTONLY);
    GdiFlush();
    pic.pixels.assign(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + pic.width * pic.height);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    return pic;
}

// Where captured pictures are kept for people to look at.
std::string ArtifactPath(const std::string& name)
{
    std::string dir = std::string(QM_BIN_DIR) + "/../tests/artifacts";
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir + "/" + name;
}

class CompareWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        module_ = LoadLibraryA(QM_BIN_DIR "/pairview.dll");
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PairviewTestHost";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        RegisterClassA(&wc);
        // The view's cell size comes from the same font.
        HFONT font = CreateFontA(12, 0, 0, 0, 0, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "Courier");
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        DeleteObject(font);
        charWidth_ = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
        lineHeight_ = tm.tmHeight + 1;
    }

    void SetUp() override
    {
        ASSERT_NE(module_, nullptr) << "pairview.dll did not load";
        RECT rc = {0, 0, kClientWidth, kClientHeight};
        AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
        host_ = CreateWindowA("PairviewTestHost", "pairview test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                              rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
        ASSERT_NE(host_, nullptr);
        view_ = CreateWindowA(COMPAREWIN_CLASSNAME, "CompareWin", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0,
                              0, kClientWidth, kClientHeight, host_, reinterpret_cast<HMENU>(5005),
                              GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(view_, nullptr);
        ASSERT_TRUE(qmtest::PumpUntilForeground(host_));
    }

    void TearDown() override
    {
        if (host_)
            DestroyWindow(host_);
        qmtest::PumpMessages();
    }

    LRESULT compare(const std::string& first, const std::string& second, const std::string& result)
    {
        CompareRequest request = {first.c_str(), second.c_str(), result.c_str()};
        return SendMessageA(view_, WM_COMPAREWIN_COMPARE, reinterpret_cast<WPARAM>(&request), 0);
    }

    // Compares two texts written to files; returns the result file's path.
    std::string compareTexts(const std::string& first, const std::string& second, const char* result = "result.txt")
    {
        WriteBytes(dir_.Path("first.txt"), first);
        WriteBytes(dir_.Path("second.txt"), second);
        std::string path = dir_.Path(result);
        EXPECT_EQ(compare(dir_.Path("first.txt"), dir_.Path("second.txt"), path), 1);
        qmtest::PumpMessages();
        return path;
    }

    LRESULT canCopy() { return SendMessageA(view_, WM_COMPAREWIN_CANCOPY, 0, 0); }
    std::string copied()
    {
        SetClipboardText("<untouched>");
        SendMessageA(view_, WM_COMPAREWIN_COPY, 0, 0);
        return ClipboardText();
    }

    LPARAM cell(int col, int row) const
    {
        return MAKELPARAM(col * charWidth_ + charWidth_ / 4, row * lineHeight_ + lineHeight_ / 2);
    }
    void drag(int col1, int row1, int col2, int row2)
    {
        SendMessageA(view_, WM_LBUTTONDOWN, MK_LBUTTON, cell(col1, row1));
        SendMessageA(view_, WM_MOUSEMOVE, MK_LBUTTON, cell(col2, row2));
        SendMessageA(view_, WM_LBUTTONUP, 0, cell(col2, row2));
    }
    void key(WPARAM vk, bool release = true)
    {
        SendMessageA(view_, WM_KEYDOWN, vk, 1);
        if (release)
            SendMessageA(view_, WM_KEYUP, vk, 0xC0000001);
    }
    int vpos() { return GetScrollPos(view_, SB_VERT); }
    int pageLines() const
    {
        RECT rc;
        GetClientRect(view_, &rc);
        return rc.bottom / lineHeight_;
    }

    static std::string Numbered(int lines, const char* prefix = "line")
    {
        std::string s;
        for (int i = 0; i < lines; ++i)
            s += std::string(prefix) + " " + std::to_string(i) + "\n";
        return s;
    }

    static HMODULE module_;
    static int charWidth_, lineHeight_;
    HWND host_ = nullptr;
    HWND view_ = nullptr;
    qmtest::TempDir dir_;
};

HMODULE CompareWindow::module_ = nullptr;
int CompareWindow::charWidth_ = 8;
int CompareWindow::lineHeight_ = 13;

TEST_F(CompareWindow, ClassKeepsAPointerSizedObjectSlotAndTheLibraryExportsNothing)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    ASSERT_TRUE(GetClassInfoExA(module_, COMPAREWIN_CLASSNAME, &wc));
    EXPECT_EQ(wc.cbWndExtra, static_cast<int>(sizeof(LONG_PTR)));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS));
    EXPECT_NE(GetWindowLongPtrA(view_, 0), 0);

    const auto* base = reinterpret_cast<const char*>(module_);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (dir.Size != 0) {
        auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
        EXPECT_EQ(exports->NumberOfFunctions, 0u);
        EXPECT_EQ(exports->NumberOfNames, 0u);
    }
}

TEST_F(CompareWindow, SelectAllAndCopyPutTheWholeResultOnTheClipboard)
{
    struct Case {
        const char *first, *second;
    } cases[] = {{"a\nb\nc\n", "a\nX\nc\n"}, {"one\ntwo", "one\nthree"}, {"same\r\n", "same\r\n"}};
    for (const Case& c : cases) {
        std::string result = compareTexts(c.first, c.second);
        EXPECT_EQ(canCopy(), 0);
        SendMessageA(view_, WM_COMPAREWIN_SELECTALL, 0, 0);
        EXPECT_EQ(canCopy(), 1);
        EXPECT_EQ(copied(), ReadBytes(result)) << c.first;
    }
}

// The rows are UTF-8 text: a copy gives every reader the same letters, as
// UTF-8 in CF_TEXT (the process's char text) and as UTF-16.
TEST_F(CompareWindow, CopiedLettersOfAnyLanguageComeInBothForms)
{
    ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)) << "the test program's manifest sets the UTF-8 code page";
    const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n\xCE\xB1\xCE\xB2\xCE\xB3 \xF0\x9F\x98\x80\n";
    compareTexts(utf8, utf8);
    SendMessageA(view_, WM_COMPAREWIN_SELECTALL, 0, 0);
    const std::string rows = "    \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n    \xCE\xB1\xCE\xB2\xCE\xB3 \xF0\x9F\x98\x80\n";
    EXPECT_EQ(copied(), rows);
    ASSERT_TRUE(OpenClipboard(nullptr));
    std::wstring wide;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            wide = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    EXPECT_EQ(wide, L"    \u65e5\u672c\u8a9e\n    \u03b1\u03b2\u03b3 \U0001F600\n");
}

TEST_F(CompareWindow, EmptyWindowIgnoresInputAndCopiesNothing)
{
    EXPECT_EQ(canCopy(), 0);
    SendMessageA(view_, WM_COMPAREWIN_SELECTALL, 0, 0);
    EXPECT_EQ(canCopy(), 0);
    drag(1, 1, 5, 3);
    key(VK_DOWN);
    key(VK_END);
    SendMessageA(view_, WM_VSCROLL, SB_BOTTOM, 0);
    SendMessageA(view_, WM_HSCROLL, SB_PAGERIGHT, 0);
    SendMessageA(view_, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    ASSERT_TRUE(qmtest::PumpUntilInputHandled()) << "what the input posted was handled";
    EXPECT_EQ(canCopy(), 0);
    EXPECT_EQ(copied(), "<untouched>");
    Picture pic = Capture(view_);
    EXPECT_EQ(pic.at(10, 10), kWhite);
}

TEST_F(CompareWindow, FailedOrEmptyComparesLeaveAnEmptyView)
{
    WriteBytes(dir_.Path("a.txt"), "a\nb\n");
    WriteBytes(dir_.Path("held.txt"), "a\nc\n");
    const std::string a = dir_.Path("a.txt"), missing = dir_.Path("missing.txt"), held = dir_.Path("held.txt");
    // Held open by a program that shares nothing: there, but unreadable.
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // Files too big for the memory the window is allowed.
    const std::string big = dir_.Path("big.txt"), bigger = dir_.Path("bigger.txt");
    WriteBytes(big, Numbered(5000));
    WriteBytes(bigger, Numbered(5000) + "tail\n");
    struct Case {
        const char* name;
        std::string first, second, result;
        LRESULT expected;
        int reason, side; // what WM_COMPAREWIN_GETFAILURE tells
        DWORD error;      // the system's error, or ~0 for any but 0
        std::size_t memoryLimit;
    } cases[] = {
        {"result folder missing", a, a, dir_.Path("no\\such\\result.txt"), 0, COMPAREWIN_FAILED_RESULTNOTCREATED, 0,
         ERROR_PATH_NOT_FOUND, 0},
        {"result path is a folder", a, a, dir_.Path(), 0, COMPAREWIN_FAILED_RESULTNOTCREATED, 0, ~DWORD(0), 0},
        {"first missing", missing, a, dir_.Path("r1.txt"), 1, COMPAREWIN_FAILED_NONE, 0, 0, 0},
        {"second missing", a, missing, dir_.Path("r2.txt"), 1, COMPAREWIN_FAILED_NONE, 0, 0, 0},
        {"both missing", missing, missing, dir_.Path("r3.txt"), 1, COMPAREWIN_FAILED_NONE, 0, 0, 0},
        {"first unreadable", held, a, dir_.Path("r4.txt"), 0, COMPAREWIN_FAILED_UNREADABLE, 1,
         ERROR_SHARING_VIOLATION, 0},
        {"second unreadable", a, held, dir_.Path("r5.txt"), 0, COMPAREWIN_FAILED_UNREADABLE, 2,
         ERROR_SHARING_VIOLATION, 0},
        {"out of memory", big, bigger, dir_.Path("r6.txt"), 0, COMPAREWIN_FAILED_OUTOFMEMORY, 0, 0, 20000},
    };
    for (const Case& c : cases) {
        // Start from a loaded view: whatever happens, the old result goes.
        compareTexts("x\n", "y\n", "loaded.txt");
        EXPECT_EQ(SendMessageA(view_, WM_COMPAREWIN_SETMEMORYLIMIT, c.memoryLimit, 0), 0) << c.name;
        EXPECT_EQ(compare(c.first, c.second, c.result), c.expected) << c.name;
        CompareWinFailure failure = {-1, -1, 1};
        EXPECT_EQ(SendMessageA(view_, WM_COMPAREWIN_GETFAILURE, reinterpret_cast<WPARAM>(&failure), 0), c.reason)
            << c.name;
        EXPECT_EQ(failure.reason, c.reason) << c.name;
        EXPECT_EQ(failure.side, c.side) << c.name;
        if (c.error == ~DWORD(0))
            EXPECT_NE(failure.error, 0u) << c.name;
        else
            EXPECT_EQ(failure.error, c.error) << c.name;
        EXPECT_EQ(SendMessageA(view_, WM_COMPAREWIN_GETFAILURE, 0, 0), c.reason) << c.name;
        UpdateWindow(view_);
        SendMessageA(view_, WM_COMPAREWIN_SELECTALL, 0, 0);
        EXPECT_EQ(canCopy(), 0) << c.name;
        Picture pic = Capture(view_);
        EXPECT_EQ(pic.at(5, lineHeight_ / 2), kWhite) << c.name;
    }
    CloseHandle(holder);
    EXPECT_EQ(SendMessageA(view_, WM_COMPAREWIN_COMPARE, 0, 0), 0);
    EXPECT_EQ(SendMessageA(view_, WM_COMPAREWIN_GETFAILURE, 0, 0), COMPAREWIN_FAILED_OTHER);
    // Once the file is let go, and with the memory the window chooses, the
    // same compares succeed and clear the failure.
    EXPECT_EQ(compare(held, a, dir_.Path("r7.txt")), 1);
    EXPECT_EQ(SendMessageA(view_, WM_COMPAREWIN_GETFAILURE, 0, 0), COMPAREWIN_FAILED_NONE);
    SendMessageA(view_, WM_COMPAREWIN_SETMEMORYLIMIT, 0, 0);
    EXPECT_EQ(compare(big, bigger, dir_.Path("r8.txt")), 1);
    EXPECT_EQ(SendMessageA(view_, WM_COMPAREWIN_GETFAILURE, 0, 0), COMPAREWIN_FAILED_NONE);
}

TEST_F(CompareWindow, MouseSelectionCopiesExactlyTheSelectedCharacters)
{
    // Rows: "    alpha", "    beta", "    gamma", "".
    compareTexts("alpha\nbeta\ngamma\n", "alpha\nbeta\ngamma\n");
    struct Case {
        int col1, row1, col2, row2;
        const char* expected;
    } cases[] = {
        {5, 0, 8, 0, "lph"},
        {8, 0, 5, 0, "lph"},
        {6, 0, 6, 1, "pha\n    be"},
        {6, 1, 6, 0, "pha\n    be"},
        {4, 0, 40, 0, "alpha"},       // past the end of the text: up to the line end
        {0, 2, 3, 15, "    gamma\n"}, // below the last row: up to the end
    };
    for (const Case& c : cases) {
        drag(c.col1, c.row1, c.col2, c.row2);
        EXPECT_EQ(canCopy(), 1);
        EXPECT_EQ(copied(), c.expected) << c.col1 << "," << c.row1 << " -> " << c.col2 << "," << c.row2;
    }
    // A click without a drag selects nothing.
    drag(3, 1, 3, 1);
    EXPECT_EQ(canCopy(), 0);
    EXPECT_EQ(copied(), "<untouched>");
}

TEST_F(CompareWindow, ShiftKeepsSelectingWhileOtherKeysAreReleased)
{
    compareTexts("alpha\nbeta\ngamma\n", "alpha\nbeta\ngamma\n");
    drag(4, 0, 4, 0); // caret before "alpha"
    SendMessageA(view_, WM_KEYDOWN, VK_SHIFT, 1);
    for (int i = 0; i < 3; ++i)
        key(VK_RIGHT); // each key-up of the arrow leaves Shift held
    EXPECT_EQ(copied(), "alp");
    key(VK_DOWN);
    EXPECT_EQ(copied(), "alpha\n    bet");
    SendMessageA(view_, WM_KEYUP, VK_SHIFT, 0xC0000001);
    key(VK_RIGHT); // no Shift now: the selection goes
    EXPECT_EQ(canCopy(), 0);

    // Ctrl+Home, then Shift+Ctrl+End selects everything.
    SendMessageA(view_, WM_KEYDOWN, VK_CONTROL, 1);
    key(VK_HOME);
    SendMessageA(view_, WM_KEYDOWN, VK_SHIFT, 1);
    key(VK_END);
    SendMessageA(view_, WM_KEYUP, VK_SHIFT, 0xC0000001);
    SendMessageA(view_, WM_KEYUP, VK_CONTROL, 0xC0000001);
    EXPECT_EQ(copied(), ReadBytes(dir_.Path("result.txt")));

    // Shift+Left over a line start takes the line end along.
    key(VK_DOWN); // clears; caret stays on the last row
    key(VK_UP);   // caret on "    gamma", column 0
    SendMessageA(view_, WM_KEYDOWN, VK_SHIFT, 1);
    key(VK_LEFT);
    key(VK_LEFT);
    SendMessageA(view_, WM_KEYUP, VK_SHIFT, 0xC0000001);
    EXPECT_EQ(copied(), "a\n");
}

// A modifier pressed while another window had the focus (Ctrl held through
// Ctrl+Tab into the compare document) counts once the view has it: real
// keys, the modifier's key-down gone to the host window.
TEST_F(CompareWindow, ModifiersHeldBeforeTheFocusCameCount)
{
    struct Case {
        WORD modifier, key;
        const char* meant;
    } cases[] = {{VK_CONTROL, VK_END, "Ctrl+End goes to the last line"},
                 {VK_SHIFT, VK_DOWN, "Shift+Down selects the line"}};
    const std::string text = Numbered(200);
    for (const Case& c : cases) {
        compareTexts(text, text);
        SetFocus(host_);
        qmtest::KeyEvent(c.modifier, false);
        ASSERT_TRUE(qmtest::PumpUntilInputHandled());
        ASSERT_LT(GetKeyState(c.modifier), 0) << c.meant;
        SetFocus(view_);
        qmtest::KeyStroke(c.key);
        ASSERT_TRUE(qmtest::PumpUntilInputHandled());
        qmtest::KeyEvent(c.modifier, true);
        ASSERT_TRUE(qmtest::PumpUntilInputHandled());
        if (c.modifier == VK_CONTROL) {
            EXPECT_EQ(vpos(), 201 - pageLines()) << c.meant;
            POINT p;
            ASSERT_TRUE(GetCaretPos(&p));
            EXPECT_EQ(p.y, (pageLines() - 1) * lineHeight_) << c.meant; // the empty row after the last '\n'
        } else {
            EXPECT_EQ(copied(), "    line 0\n") << c.meant;
        }
    }
}

TEST_F(CompareWindow, CaretFollowsClicksAndKeys)
{
    compareTexts(Numbered(100), Numbered(100));
    drag(6, 2, 6, 2);
    ASSERT_EQ(GetFocus(), view_);
    POINT p;
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 6 * charWidth_);
    EXPECT_EQ(p.y, 2 * lineHeight_);
    key(VK_END); // "    line 2" has 10 characters
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 10 * charWidth_);
    key(VK_DOWN);
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.y, 3 * lineHeight_);
    // Down at the bottom edge scrolls one line and the caret stays on the last row.
    for (int i = 0; i < pageLines(); ++i)
        key(VK_DOWN);
    EXPECT_EQ(vpos(), 4);
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.y, (pageLines() - 1) * lineHeight_);
}

// Grown while scrolled to the end, the window shows more rows above and more
// columns to the left: the caret moves with its letter, it stays on its row.
TEST_F(CompareWindow, CaretStaysOnItsLetterWhenTheWindowGrows)
{
    compareTexts(Numbered(200) + std::string(300, 'w') + "\n", Numbered(200) + std::string(300, 'w') + "\n");
    SetFocus(view_);
    SendMessageA(view_, WM_KEYDOWN, VK_CONTROL, 1);
    key(VK_END);
    SendMessageA(view_, WM_KEYUP, VK_CONTROL, 0xC0000001);
    key(VK_UP);
    key(VK_END); // the caret behind the 300 letters' row, scrolled right and down
    const long long caretLine = 200, caretCol = 4 + 300;
    ASSERT_GT(vpos(), 0);
    ASSERT_GT(GetScrollPos(view_, SB_HORZ), 0);
    SetWindowPos(view_, nullptr, 0, 0, kClientWidth + 10 * charWidth_, kClientHeight + 5 * lineHeight_,
                 SWP_NOZORDER | SWP_NOMOVE);
    qmtest::PumpMessages();
    POINT p;
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.y, (caretLine - vpos()) * lineHeight_);
    EXPECT_EQ(p.x, (caretCol - GetScrollPos(view_, SB_HORZ)) * charWidth_);
}

TEST_F(CompareWindow, ScrollingStaysInRange)
{
    const int rows = 201; // 200 lines and the empty row after the last line end
    compareTexts(Numbered(200), Numbered(200));
    const int page = pageLines();
    struct Step {
        int code;
        int expected;
    } steps[] = {
        {SB_LINEDOWN, 1},
        {SB_PAGEDOWN, 1 + page},
        {SB_LINEUP, page},
        {SB_TOP, 0},
        {SB_LINEUP, 0},
        {SB_BOTTOM, rows - page},
        {SB_LINEDOWN, rows - page},
        {SB_PAGEUP, rows - 2 * page},
    };
    for (const Step& s : steps) {
        SendMessageA(view_, WM_VSCROLL, s.code, 0);
        EXPECT_EQ(vpos(), s.expected) << "code " << s.code;
    }
    // Growing the window at the bottom pulls the first line up so the last page is full.
    SendMessageA(view_, WM_VSCROLL, SB_BOTTOM, 0);
    SetWindowPos(view_, nullptr, 0, 0, kClientWidth, kClientHeight + 5 * lineHeight_, SWP_NOZORDER | SWP_NOMOVE);
    RECT rc;
    GetClientRect(view_, &rc);
    EXPECT_EQ(vpos(), rows - rc.bottom / lineHeight_);

    SendMessageA(view_, WM_KEYDOWN, VK_CONTROL, 1);
    key(VK_HOME);
    EXPECT_EQ(vpos(), 0);
    key(VK_END);
    EXPECT_EQ(vpos(), rows - rc.bottom / lineHeight_);
    SendMessageA(view_, WM_KEYUP, VK_CONTROL, 0xC0000001);
}

TEST_F(CompareWindow, WheelScrollsLinesOrPagesAsTheSystemSays)
{
    compareTexts(Numbered(300), Numbered(300));
    UINT saved = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &saved, 0);
    struct Case {
        UINT perNotch;
        int expected;
    } cases[] = {{3, 3}, {1, 1}, {WHEEL_PAGESCROLL, pageLines()}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, c.perNotch, nullptr, 0));
        SendMessageA(view_, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
        qmtest::PumpUntil([&] { return vpos() == c.expected; });
        EXPECT_EQ(vpos(), c.expected) << c.perNotch;
        SendMessageA(view_, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        qmtest::PumpUntil([&] { return vpos() == 0; });
        EXPECT_EQ(vpos(), 0) << c.perNotch;
    }
    SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0);
}

// A touchpad or a fine-grained wheel turns by parts of a notch: a third of a
// notch of three lines scrolls one line, not three; what is left over counts
// with the next turn the same way, and is dropped when the turn goes back.
TEST_F(CompareWindow, PartsOfAWheelNotchScrollTheirPartOfTheLines)
{
    compareTexts(Numbered(300), Numbered(300));
    UINT saved = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &saved, 0);
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0));
    struct Step {
        int delta;
        int expected; // first visible line after the step
    } steps[] = {
        {-2 * WHEEL_DELTA, 6},  {-WHEEL_DELTA / 3, 7}, {-WHEEL_DELTA / 6, 7}, {-WHEEL_DELTA / 6, 8},
        {WHEEL_DELTA / 6, 8},   {-WHEEL_DELTA / 6, 8}, {-WHEEL_DELTA / 6, 9}, {WHEEL_DELTA, 6},
    };
    int n = 0;
    for (const Step& s : steps) {
        SendMessageA(view_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(s.delta))), 0);
        qmtest::PumpMessages();
        EXPECT_EQ(vpos(), s.expected) << "step " << n << ", delta " << s.delta;
        ++n;
    }
    SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0);
}

TEST_F(CompareWindow, DraggingBelowTheWindowScrollsUntilTheButtonIsReleased)
{
    compareTexts(Numbered(400), Numbered(400));
    SendMessageA(view_, WM_LBUTTONDOWN, MK_LBUTTON, cell(4, 0));
    SendMessageA(view_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, kClientHeight + 30));
    qmtest::PumpUntil([&] { return vpos() > 0; });
    SendMessageA(view_, WM_LBUTTONUP, 0, MAKELPARAM(20, kClientHeight + 30));
    const int stopped = vpos();
    EXPECT_GT(stopped, 0);
    // Several scroll ticks: the check is that the scrolling stopped.
    qmtest::PumpFor(100);
    EXPECT_EQ(vpos(), stopped);
    // The selection runs from the click to the row the scrolling reached.
    std::string text = copied();
    ASSERT_GT(text.size(), 6u);
    EXPECT_EQ(text.substr(0, 7), "line 0\n");
}

TEST_F(CompareWindow, LargeResultCopiesAcrossMappedViews)
{
    std::string text;
    for (int i = 0; i < 6000; ++i)
        text += "row " + std::to_string(i) + " " + std::string(50 + i % 17, static_cast<char>('a' + i % 26)) + "\n";
    std::string result = compareTexts(text, text);
    std::string bytes = ReadBytes(result);
    ASSERT_GT(bytes.size(), 0x50000u);
    SendMessageA(view_, WM_COMPAREWIN_SELECTALL, 0, 0);
    EXPECT_EQ(copied(), bytes);

    // From the end of the file one page up: the copy ends exactly at the end.
    SendMessageA(view_, WM_KEYDOWN, VK_CONTROL, 1);
    key(VK_END);
    SendMessageA(view_, WM_KEYUP, VK_CONTROL, 0xC0000001);
    SendMessageA(view_, WM_KEYDOWN, VK_SHIFT, 1);
    key(VK_PRIOR);
    SendMessageA(view_, WM_KEYUP, VK_SHIFT, 0xC0000001);
    std::size_t start = bytes.size();
    for (int n = 0; n <= pageLines(); ++n)
        start = bytes.rfind('\n', start - 1);
    EXPECT_EQ(copied(), bytes.substr(start + 1));
}

TEST_F(CompareWindow, SecondCompareReplacesTheViewAndReleasesTheOldResult)
{
    std::string first = compareTexts("old 1\nold 2\nold 3\n", "old 1\nold 3\n", "r1.txt");
    // The same result path again: the window lets go of it before the engine writes.
    compareTexts("new\n", "new\n", "r1.txt");
    SendMessageA(view_, WM_COMPAREWIN_SELECTALL, 0, 0);
    EXPECT_EQ(copied(), "    new\n");

    std::string second = compareTexts("x\n", "y\n", "r2.txt");
    SendMessageA(view_, WM_COMPAREWIN_SELECTALL, 0, 0);
    EXPECT_EQ(copied(), " <! x\n !> y\n");
    EXPECT_TRUE(DeleteFileA(first.c_str())) << GetLastError();
    DestroyWindow(view_);
    view_ = nullptr;
    EXPECT_TRUE(DeleteFileA(second.c_str())) << GetLastError();
    EXPECT_FALSE(Exists(second));
}

// Row backgrounds follow the markers; the picture is kept for people to see.
TEST_F(CompareWindow, RowColoursFollowTheMarkers)
{
    std::string result = compareTexts("m1\nm2\nc1\nc2\nc3\nc4\nold\n\nend\n", "c1\nc2\nc3\nc4\nnew\nend\nm1\nm2\n");
    ASSERT_EQ(ReadBytes(result), " <- m1\n <- m2\n    c1\n    c2\n    c3\n    c4\n <! old\n <! \n !> new\n"
                                 "    end\n -> m1\n -> m2\n");
    UpdateWindow(view_);
    Picture pic = Capture(view_);
    pic.saveBmp(ArtifactPath("pairview_colours.bmp"));
    const COLORREF rows[] = {kFirstFile, kFirstFile, kWhite, kWhite, kWhite, kWhite, kFirstFile,
                             kFirstFile, kSecondFile, kWhite, kSecondFile, kSecondFile, kWhite};
    const int right = pic.width - 4;
    for (int r = 0; r < static_cast<int>(sizeof rows / sizeof rows[0]); ++r)
        EXPECT_EQ(pic.at(right, r * lineHeight_ + lineHeight_ / 2), rows[r]) << "row " << r;
    EXPECT_EQ(pic.at(right, 14 * lineHeight_ + lineHeight_ / 2), kWhite) << "below the last row";

    // Selected text is drawn in the highlight colours; the rest of the row keeps its colour.
    SendMessageA(view_, WM_COMPAREWIN_SELECTALL, 0, 0);
    UpdateWindow(view_);
    Picture selected = Capture(view_);
    selected.saveBmp(ArtifactPath("pairview_selected.bmp"));
    int highlighted = 0;
    for (int x = 0; x < 6 * charWidth_; ++x)
        highlighted += selected.at(x, 6 * lineHeight_ + lineHeight_ / 2) == GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(highlighted, 2 * charWidth_);
    EXPECT_EQ(selected.at(right, 6 * lineHeight_ + lineHeight_ / 2), kFirstFile);
}

TEST_F(CompareWindow, RowsKeepTheirColourWhenScrolledFarRight)
{
    WriteBytes(dir_.Path("first.txt"), "keep\n" + std::string(400, 'w') + "\nshort\n");
    WriteBytes(dir_.Path("second.txt"), "keep\n");
    ASSERT_EQ(compare(dir_.Path("first.txt"), dir_.Path("second.txt"), dir_.Path("result.txt")), 1);
    // Scrolled before the rows were ever painted at the left edge.
    SendMessageA(view_, WM_HSCROLL, SB_RIGHT, 0);
    UpdateWindow(view_);
    EXPECT_GT(GetScrollPos(view_, SB_HORZ), 300);
    Picture pic = Capture(view_);
    pic.saveBmp(ArtifactPath("pairview_scrolled.bmp"));
    // The bottom pixel row of each text row holds no glyphs, only the background.
    for (int x : {2, 10, pic.width / 2}) {
        EXPECT_EQ(pic.at(x, lineHeight_ - 1), kWhite) << x;
        EXPECT_EQ(pic.at(x, 2 * lineHeight_ - 1), kFirstFile) << x;
        EXPECT_EQ(pic.at(x, 3 * lineHeight_ - 1), kFirstFile) << x;
    }
}

// Rows are counted in letters, however many UTF-8 bytes a letter takes: the
// caret, clicks, selections, copies and scrolling all go one column a letter.

const char kEAcute[] = "\xC3\xA9";        // e acute
const char kIUmlaut[] = "\xC3\xAF";       // i diaeresis
const char kNichi[] = "\xE6\x97\xA5";     // CJK "sun"
const char kHon[] = "\xE6\x9C\xAC";       // CJK "book"
const char kGo[] = "\xE8\xAA\x9E";        // CJK "word"
const char kNo[] = "\xE3\x81\xAE";        // hiragana "no"
const char kSmile[] = "\xF0\x9F\x98\x80"; // U+1F600: one letter, one column

std::string Times(const std::string& letter, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += letter;
    return s;
}

// The letters first .. first + count - 1 (as many as there are) joined.
std::string Letters(const std::vector<std::string>& letters, int first, int count)
{
    std::string s;
    for (int i = first; i < first + count && i < static_cast<int>(letters.size()); ++i)
        s += letters[static_cast<std::size_t>(i)];
    return s;
}

TEST_F(CompareWindow, ClickAfterLettersOfSeveralBytesLandsOnTheirColumn)
{
    const std::string cafe = std::string("caf") + kEAcute + " au lait";
    const std::string cjk = std::string(kNichi) + kHon + kGo + kNo + "abc";
    const std::string mixed = std::string("a") + kEAcute + kNichi + kSmile + "b" + kHon;
    struct Case {
        std::string line;
        int col;                   // the clicked cell, marker included
        int caret;                 // the caret's column after the click
        std::string before, after; // the row's text before and after the caret
    } cases[] = {
        {cafe, 8, 8, std::string("caf") + kEAcute, " au lait"},
        {cafe, 7, 7, "caf", std::string(kEAcute) + " au lait"},
        {cafe, 10, 10, std::string("caf") + kEAcute + " a", "u lait"},
        {Times(kEAcute, 3), 6, 6, Times(kEAcute, 2), kEAcute},
        {Times(kEAcute, 110), 50, 50, Times(kEAcute, 46), Times(kEAcute, 64)},
        {cjk, 7, 7, std::string(kNichi) + kHon + kGo, std::string(kNo) + "abc"},
        {cjk, 9, 9, std::string(kNichi) + kHon + kGo + kNo + "a", "bc"},
        {Times(kNichi, 40), 30, 30, Times(kNichi, 26), Times(kNichi, 14)},
        {mixed, 6, 6, std::string("a") + kEAcute, std::string(kNichi) + kSmile + "b" + kHon},
        {mixed, 8, 8, std::string("a") + kEAcute + kNichi + kSmile, std::string("b") + kHon},
        {mixed, 10, 10, mixed, ""},
        {std::string(kNichi) + kHon, 30, 6, std::string(kNichi) + kHon, ""}, // past the end: the line end
    };
    for (const Case& c : cases) {
        const std::string where = c.line + " @" + std::to_string(c.col);
        compareTexts(c.line + "\n", c.line + "\n");
        drag(c.col, 0, c.col, 0);
        ASSERT_EQ(GetFocus(), view_);
        POINT p;
        ASSERT_TRUE(GetCaretPos(&p));
        EXPECT_EQ(p.x, (c.caret - GetScrollPos(view_, SB_HORZ)) * charWidth_) << where;
        EXPECT_EQ(p.y, 0) << where;
        // Shift+End from the click selects exactly the rest of the row.
        SendMessageA(view_, WM_KEYDOWN, VK_SHIFT, 1);
        key(VK_END);
        SendMessageA(view_, WM_KEYUP, VK_SHIFT, 0xC0000001);
        EXPECT_EQ(copied(), c.after.empty() ? "<untouched>" : c.after) << where;
        // And a drag from the marker's end to the click the text before it.
        SendMessageA(view_, WM_HSCROLL, SB_LEFT, 0);
        drag(4, 0, c.col, 0);
        EXPECT_EQ(copied(), c.before) << where;
    }
}

TEST_F(CompareWindow, DraggingOverLettersOfSeveralBytesCopiesWholeLetters)
{
    const std::string cafe = std::string("caf") + kEAcute + " au lait";
    const std::string naive = std::string("na") + kIUmlaut + "ve caf" + kEAcute;
    const std::string cjk = std::string(kNichi) + kHon + kGo + kNo + kNichi + kHon + kGo;
    const std::string emoji = std::string("a") + kSmile + "b" + kSmile + kSmile + "c";
    struct Case {
        std::string first; // both files' text
        int col1, row1, col2, row2;
        std::string expected;
        int caret = -1; // the caret's column when not col2
    } cases[] = {
        {cafe + "\n", 9, 0, 11, 0, "au"},
        {cafe + "\n", 11, 0, 9, 0, "au"},
        {cafe + "\n", 6, 0, 8, 0, std::string("f") + kEAcute},
        {cafe + "\n", 7, 0, 8, 0, kEAcute},
        {cafe + "\n", 8, 0, 16, 0, " au lait"},
        {naive + "\n", 6, 0, 9, 0, std::string(kIUmlaut) + "ve"},
        {naive + "\n", 12, 0, 40, 0, std::string("f") + kEAcute, 14},
        {cjk + "\n", 7, 0, 10, 0, std::string(kNo) + kNichi + kHon},
        {cjk + "\n", 10, 0, 7, 0, std::string(kNo) + kNichi + kHon},
        {cjk + "\n", 4, 0, 5, 0, kNichi},
        {cjk + "\n", 10, 0, 11, 0, kGo},
        {emoji + "\n", 5, 0, 6, 0, kSmile},
        {emoji + "\n", 6, 0, 9, 0, std::string("b") + kSmile + kSmile},
        {Times(kEAcute, 3) + "\n" + cjk + "\n", 5, 0, 6, 1,
         Times(kEAcute, 2) + "\n    " + kNichi + kHon},
        {Times(kEAcute, 3) + "\n" + cjk + "\n", 6, 1, 5, 0,
         Times(kEAcute, 2) + "\n    " + kNichi + kHon},
        {Times(kEAcute, 110) + "\n", 50, 0, 58, 0, Times(kEAcute, 8)},
    };
    for (const Case& c : cases) {
        const std::string where = c.first + " " + std::to_string(c.col1) + "," + std::to_string(c.row1) + " -> " +
                                  std::to_string(c.col2) + "," + std::to_string(c.row2);
        compareTexts(c.first, c.first);
        drag(c.col1, c.row1, c.col2, c.row2);
        EXPECT_EQ(canCopy(), 1) << where;
        EXPECT_EQ(copied(), c.expected) << where;
        // The caret stands where the drag ended.
        POINT p;
        ASSERT_TRUE(GetCaretPos(&p));
        EXPECT_EQ(p.x, (c.caret >= 0 ? c.caret : c.col2) * charWidth_) << where;
        EXPECT_EQ(p.y, c.row2 * lineHeight_) << where;
    }
}

// The highlight ends where the caret stands, on the letters that are copied.
TEST_F(CompareWindow, HighlightAndCaretMatchTheCopiedLetters)
{
    struct Case {
        std::string line;
        int col1, col2;
    } cases[] = {
        {std::string("caf") + kEAcute + " au lait", 9, 11},
        {std::string(kNichi) + kHon + kGo + kNo + kNichi + kHon + kGo, 6, 9},
        {Times(kEAcute, 40), 20, 30},
    };
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    for (const Case& c : cases) {
        compareTexts(c.line + "\n", c.line + "\n");
        drag(c.col1, 0, c.col2, 0);
        POINT p;
        ASSERT_TRUE(GetCaretPos(&p));
        EXPECT_EQ(p.x, c.col2 * charWidth_) << c.line;
        UpdateWindow(view_);
        Picture pic = Capture(view_);
        pic.saveBmp(ArtifactPath("pairview_utf8_selected.bmp"));
        const int y = lineHeight_ - 1; // the bottom pixel row holds only the background
        for (int x = 0; x < 60 * charWidth_ && x < pic.width; ++x) {
            const bool inside = x >= c.col1 * charWidth_ && x < c.col2 * charWidth_;
            EXPECT_EQ(pic.at(x, y), inside ? highlight : kWhite) << c.line << " x=" << x;
        }
    }
}

// Scrolled right a column at a time, a row starts with the whole letter of
// that column: it looks as the same letters do scrolled to their own start,
// and a click on the first cell is on that letter.
TEST_F(CompareWindow, ScrollingRightByAColumnStartsAtAWholeLetter)
{
    const std::vector<std::vector<std::string>> patterns = {
        {kEAcute},
        {kNichi, kHon, kGo, kNo},
        {"a", kEAcute, kNichi, kSmile, "b", kIUmlaut, kGo},
    };
    for (const std::vector<std::string>& pattern : patterns) {
        std::vector<std::string> letters = {" ", " ", " ", " "}; // the marker
        for (int i = 0; i < 150; ++i)
            letters.push_back(pattern[static_cast<std::size_t>(i) % pattern.size()]);
        const std::string line = Letters(letters, 4, 150);
        for (int k = 1; k <= 9; ++k) {
            const std::string where = line.substr(0, 12) + " scrolled " + std::to_string(k);
            compareTexts(line + "\n", line + "\n");
            for (int i = 0; i < k; ++i)
                SendMessageA(view_, WM_HSCROLL, SB_LINERIGHT, 0);
            ASSERT_EQ(GetScrollPos(view_, SB_HORZ), k) << where;
            UpdateWindow(view_);
            Picture scrolled = Capture(view_);
            drag(0, 0, 3, 0);
            EXPECT_EQ(copied(), Letters(letters, k, 3)) << where;
            drag(2, 0, 2, 0);
            POINT p;
            ASSERT_TRUE(GetCaretPos(&p));
            EXPECT_EQ(p.x, 2 * charWidth_) << where;

            // The same letters from column k on, scrolled past their marker.
            const std::string rest = Letters(letters, k, 1000);
            compareTexts(rest + "\n", rest + "\n");
            for (int i = 0; i < 4; ++i)
                SendMessageA(view_, WM_HSCROLL, SB_LINERIGHT, 0);
            ASSERT_EQ(GetScrollPos(view_, SB_HORZ), 4) << where;
            UpdateWindow(view_);
            Picture reference = Capture(view_);
            int differing = 0;
            for (int y = 0; y < lineHeight_; ++y)
                for (int x = 0; x < scrolled.width; ++x)
                    differing += scrolled.at(x, y) != reference.at(x, y);
            EXPECT_EQ(differing, 0) << where;
            if (differing)
                scrolled.saveBmp(ArtifactPath("pairview_utf8_scrolled.bmp"));
        }
    }
}

TEST_F(CompareWindow, HorizontalRangeCountsLettersNotBytes)
{
    struct Case {
        std::string text;
        int firstRow; // columns of the first row, marker included
        int longest;  // and of the longest
    } cases[] = {
        {Times(kEAcute, 110) + "\n", 114, 114},
        {Times(kEAcute, 1) + "\n", 5, 5},
        {Times(kNichi, 300) + "\n", 304, 304},
        {Times(kSmile, 90) + "\n", 94, 94},
        {Times(kEAcute, 50) + "\n" + std::string(80, 'x') + "\n", 54, 84},
        {Times(kNichi, 70) + "\n" + std::string(80, 'x') + "\n", 74, 84},
        {Times(kEAcute, 200) + "\n" + std::string(150, 'x') + "\n", 204, 204},
    };
    RECT rc;
    GetClientRect(view_, &rc);
    const int page = rc.right / charWidth_;
    for (const Case& c : cases) {
        compareTexts(c.text, c.text);
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE;
        ASSERT_TRUE(GetScrollInfo(view_, SB_HORZ, &si));
        EXPECT_EQ(si.nMax, c.longest) << c.text;
        EXPECT_EQ(si.nPage, static_cast<UINT>(std::min(page, c.longest + 1))) << c.text; // never more than the range
        // Scrolled right to the end, the caret fits behind the longest row.
        SendMessageA(view_, WM_HSCROLL, SB_RIGHT, 0);
        EXPECT_EQ(GetScrollPos(view_, SB_HORZ), std::max(0, c.longest - page + 1)) << c.text;
        // End on the first row takes the caret behind its last letter.
        SendMessageA(view_, WM_HSCROLL, SB_LEFT, 0);
        drag(0, 0, 0, 0);
        key(VK_END);
        const int first = std::max(0, c.firstRow - page + 1);
        EXPECT_EQ(GetScrollPos(view_, SB_HORZ), first) << c.text;
        POINT p;
        ASSERT_TRUE(GetCaretPos(&p));
        EXPECT_EQ(p.x, (c.firstRow - first) * charWidth_) << c.text;
    }
}

// A row of accented letters wider than the window fills it to the right edge.
TEST_F(CompareWindow, LongRowOfAccentedLettersIsDrawnAcrossTheWindow)
{
    for (const char* letter : {kEAcute, kIUmlaut}) {
        compareTexts(Times(letter, 110) + "\n", Times(letter, 110) + "\n");
        UpdateWindow(view_);
        Picture pic = Capture(view_);
        pic.saveBmp(ArtifactPath("pairview_utf8_long_row.bmp"));
        for (int col = 4; (col + 1) * charWidth_ <= pic.width; ++col) {
            int ink = 0;
            for (int y = 0; y < lineHeight_; ++y)
                for (int x = col * charWidth_; x < (col + 1) * charWidth_; ++x)
                    ink += pic.at(x, y) != kWhite;
            EXPECT_GT(ink, 0) << letter << " column " << col;
        }
    }
}

// Bytes that start no letter (stray continuation bytes, cut-short or overlong
// sequences, encoded surrogates) are a column each, everywhere.
TEST_F(CompareWindow, BytesThatStartNoLetterAreAColumnEach)
{
    // A file with the mark of an encoding the compare does not decode (SCSU)
    // keeps its bytes as they are.
    const std::string rows[] = {
        "a\x80"
        "b\xC3",                                                         // stray byte; a lead byte cut off by the line end
        "\xE6\x97x\xED\xA0\x80\xC0\xAFz",                                // cut-short CJK, a surrogate, an overlong '/'
        std::string(kEAcute) + "\xFF\xBF" + kNichi + "\xF4\x90\x80\x80", // past U+10FFFF
        "\xF0\x9F\x98",                                                  // the file ends inside a letter
    };
    const int columns[] = {4 + 4, 4 + 9, 4 + 8, 4 + 3};
    const std::string text = "\x0E\xFE\xFF" + rows[0] + "\n" + rows[1] + "\n" + rows[2] + "\n" + rows[3];
    const std::string result = compareTexts(text, text);
    ASSERT_EQ(ReadBytes(result), "    " + rows[0] + "\n    " + rows[1] + "\n    " + rows[2] + "\n    " + rows[3]);

    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE;
    ASSERT_TRUE(GetScrollInfo(view_, SB_HORZ, &si));
    EXPECT_EQ(si.nMax, 4 + 9);
    for (int r = 0; r < 4; ++r) {
        drag(0, r, 0, r);
        key(VK_END);
        POINT p;
        ASSERT_TRUE(GetCaretPos(&p));
        EXPECT_EQ(p.x, columns[r] * charWidth_) << "row " << r;
    }
    struct Case {
        int col1, row1, col2, row2;
        std::string expected;
    } cases[] = {
        {5, 0, 6, 0, "\x80"},
        {6, 0, 8, 0, "b\xC3"},
        {4, 1, 6, 1, "\xE6\x97"},
        {5, 1, 7, 1, "\x97x"},
        {7, 1, 10, 1, "\xED\xA0\x80"},
        {8, 1, 11, 1, "\xA0\x80\xC0"},
        {10, 1, 13, 1, "\xC0\xAFz"},
        {4, 2, 8, 2, std::string(kEAcute) + "\xFF\xBF" + kNichi},
        {7, 2, 9, 2, std::string(kNichi) + "\xF4"},
        {9, 2, 11, 2, "\x90\x80"},
        {5, 3, 7, 3, "\x9F\x98"},
        {6, 0, 5, 1, "b\xC3\n    \xE6"},
    };
    for (const Case& c : cases) {
        drag(c.col1, c.row1, c.col2, c.row2);
        EXPECT_EQ(copied(), c.expected) << c.col1 << "," << c.row1 << " -> " << c.col2 << "," << c.row2;
    }
    // Scrolled across all of them a column at a time, every column shows.
    SetWindowPos(view_, nullptr, 0, 0, 10 * charWidth_ + GetSystemMetrics(SM_CXVSCROLL), kClientHeight,
                 SWP_NOZORDER | SWP_NOMOVE);
    for (int k = 1; k <= 13; ++k) {
        SendMessageA(view_, WM_HSCROLL, SB_LINERIGHT, 0);
        UpdateWindow(view_);
        const int first = GetScrollPos(view_, SB_HORZ);
        drag(0, 1, 2, 1);
        std::string expected;
        const char* row1[] = {" ", " ", " ", " ", "\xE6", "\x97", "x", "\xED", "\xA0", "\x80", "\xC0", "\xAF", "z"};
        for (int col = first; col < first + 2 && col < 13; ++col)
            expected += row1[col];
        EXPECT_EQ(copied(), expected.empty() ? "<untouched>" : expected) << "scrolled " << first;
    }
}

// Rows far longer than the blocks the view reads at a time, with letters cut
// by the block edges: counted, scrolled and copied the same.
TEST_F(CompareWindow, LongRowsOfLettersAreCountedAcrossReadBlocks)
{
    struct Case {
        std::string head;   // before the letters
        const char* letter; // repeated
        int count;
    } cases[] = {
        {"", kNichi, 30000},
        {"a", kNichi, 30000},
        {"ab", kNichi, 30000},
        {"", kEAcute, 40000},
        {"a", kEAcute, 40000},
        {"a", kSmile, 25000},
    };
    RECT rc;
    GetClientRect(view_, &rc);
    const int page = rc.right / charWidth_;
    for (const Case& c : cases) {
        const std::string line = c.head + Times(c.letter, c.count);
        const std::string where = c.head + " + " + std::to_string(c.count) + " x " + c.letter;
        compareTexts("x\n" + line + "\ny\n" + line, "x\n" + line + "\ny\n" + line);
        const int longest = 4 + static_cast<int>(c.head.size()) + c.count;
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE;
        ASSERT_TRUE(GetScrollInfo(view_, SB_HORZ, &si));
        EXPECT_EQ(si.nMax, longest) << where;

        // Scrolled to the right end, the rows show their last letters.
        SendMessageA(view_, WM_HSCROLL, SB_RIGHT, 0);
        const int first = GetScrollPos(view_, SB_HORZ);
        EXPECT_EQ(first, longest - page + 1) << where;
        drag(0, 1, 3, 1);
        EXPECT_EQ(copied(), Times(c.letter, 3)) << where;
        drag(page - 4, 3, page, 3);
        EXPECT_EQ(copied(), Times(c.letter, 3)) << where; // the last column is behind the row
        // The whole of both rows, line end between them included.
        SendMessageA(view_, WM_HSCROLL, SB_LEFT, 0);
        drag(0, 1, 0, 1);
        SendMessageA(view_, WM_KEYDOWN, VK_SHIFT, 1);
        key(VK_DOWN);
        key(VK_DOWN);
        key(VK_END);
        SendMessageA(view_, WM_KEYUP, VK_SHIFT, 0xC0000001);
        EXPECT_TRUE(copied() == "    " + line + "\n    y\n    " + line) << where;
        // Column by column across the first block edges.
        for (int col : {8191, 8192, 8193, 10921, 10922, 10923, 16383, 16384, 16385, 21844, 21845}) {
            // The thumb dropped a column before it, then one column right.
            SetScrollPos(view_, SB_HORZ, col - 1, FALSE);
            SendMessageA(view_, WM_HSCROLL, SB_THUMBPOSITION, 0);
            SendMessageA(view_, WM_HSCROLL, SB_LINERIGHT, 0);
            ASSERT_EQ(GetScrollPos(view_, SB_HORZ), col) << where;
            drag(0, 1, 2, 1);
            const int at = col - 4 - static_cast<int>(c.head.size()); // letter index of the first cell
            EXPECT_EQ(copied(), Times(c.letter, 2)) << where << " at " << at;
        }
    }
}

} // namespace
