// The two questions the worker asks: the one before a large file and the
// error of a faulty regular expression.  The library's own box is a real
// window: the test finds it, reads it and clicks one of its buttons; the
// rest are answered by the sink.
#include "FindInFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

using namespace fiftest;

namespace {

struct SeenBox {
    HWND owner;
    std::wstring caption;
    std::wstring text;
    std::vector<int> buttons; // ids of the push buttons it had
};

BOOL CALLBACK CollectBox(HWND hwnd, LPARAM param)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = {0};
    GetClassNameW(hwnd, cls, 64);
    if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd) && wcscmp(cls, L"#32770") == 0) {
        *reinterpret_cast<HWND*>(param) = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindBox()
{
    HWND box = nullptr;
    EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&box));
    return box;
}

struct ChildTexts {
    std::wstring longestStatic;
    std::vector<int> buttons;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param)
{
    ChildTexts* t = reinterpret_cast<ChildTexts*>(param);
    wchar_t cls[64] = {0};
    GetClassNameW(hwnd, cls, 64);
    if (_wcsicmp(cls, L"Button") == 0 && IsWindowVisible(hwnd)) {
        t->buttons.push_back(GetDlgCtrlID(hwnd));
    } else if (_wcsicmp(cls, L"Static") == 0) {
        const int n = GetWindowTextLengthW(hwnd);
        std::wstring s(static_cast<size_t>(n) + 1, L'\0');
        GetWindowTextW(hwnd, &s[0], n + 1);
        s.resize(static_cast<size_t>(n));
        if (s.size() > t->longestStatic.size())
            t->longestStatic = s;
    }
    return TRUE;
}

// Answers every box that shows up until the search finishes, with the
// buttons in answers (in order); returns what the boxes said.
std::vector<SeenBox> AnswerBoxes(RecordingSink& sink, std::deque<int> answers)
{
    std::vector<SeenBox> seen;
    const DWORD deadline = GetTickCount() + 60000;
    while (!sink.Wait(20)) {
        if (static_cast<int>(GetTickCount() - deadline) > 0) {
            ADD_FAILURE() << "the search did not finish";
            break;
        }
        HWND box = FindBox();
        if (!box)
            continue;
        SeenBox s;
        s.owner = GetWindow(box, GW_OWNER);
        const int n = GetWindowTextLengthW(box);
        s.caption.assign(static_cast<size_t>(n) + 1, L'\0');
        GetWindowTextW(box, &s.caption[0], n + 1);
        s.caption.resize(static_cast<size_t>(n));
        ChildTexts t;
        EnumChildWindows(box, CollectChild, reinterpret_cast<LPARAM>(&t));
        s.text = t.longestStatic;
        s.buttons = t.buttons;
        std::sort(s.buttons.begin(), s.buttons.end());
        seen.push_back(s);
        const int answer = answers.empty() ? IDCANCEL : answers.front();
        if (!answers.empty())
            answers.pop_front();
        HWND button = GetDlgItem(box, answer);
        EXPECT_NE(nullptr, button) << "no button " << answer;
        if (button)
            SendMessageW(button, BM_CLICK, 0, 0);
        else
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        for (int i = 0; i < 500 && IsWindow(box) && IsWindowVisible(box); ++i)
            Sleep(10);
    }
    return seen;
}

std::string Filler(size_t size, const char* tail)
{
    std::string s(size - strlen(tail), 'h');
    for (size_t i = 80; i < s.size(); i += 81)
        s[i] = '\n';
    return s + tail;
}

std::wstring Question(long long size, const std::wstring& path)
{
    return L"File size is " + std::to_wstring(size) + L" bytes for file: " + path +
           L"   .\r\nDo you want to search the file?";
}

// A question as the sink records it.
std::wstring Asked(const std::wstring& text, unsigned style)
{
    return std::to_wstring(style) + L"|" + text;
}
const unsigned kAsk = MB_YESNOCANCEL | MB_ICONQUESTION;
const unsigned kError = MB_OK | MB_ICONEXCLAMATION;

// A sink that answers nothing itself gets the library's own box: captioned
// "Find in Files", naming the whole path, with Yes, No and Cancel; it
// belongs to no window.
TEST(LargeFiles, AskBeforeSearchingThem)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring big = TreeFile(tree, L"big.log", Filler(5024001, "\nneedle"));
    const std::wstring exact = TreeFile(tree, L"exact.log", Filler(5024000, "\nneedle"));
    const int lastLine = 5023994 / 81 + 2;
    const int bigLastLine = 5023995 / 81 + 2;

    struct Case {
        int answer;
        std::vector<std::wstring> hits;
        long long files;
    } cases[] = {
        {IDYES, {Hit(big, bigLastLine, 0, L"needle"), Hit(exact, lastLine, 0, L"needle")}, 2},
        {IDNO, {Hit(exact, lastLine, 0, L"needle")}, 1},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        sink.askUser = true;
        CFindInFiles engine;
        ASSERT_EQ(1, engine.Find(L"needle", L"*.log", tree.WidePath().c_str(), 0, 1, 0, 0, &sink));
        const std::vector<SeenBox> boxes = AnswerBoxes(sink, {c.answer});
        ASSERT_EQ(1u, boxes.size()) << "only the file over the limit asks";
        EXPECT_EQ(Question(5024001, big), boxes[0].text);
        EXPECT_EQ(L"Find in Files", boxes[0].caption);
        EXPECT_EQ(nullptr, boxes[0].owner);
        EXPECT_EQ((std::vector<int>{IDCANCEL, IDYES, IDNO}), boxes[0].buttons);
        EXPECT_EQ(c.hits, sink.Hits());
        EXPECT_EQ(Msg(Summary(static_cast<long long>(c.hits.size()), c.files, c.files)),
                  sink.Calls()[sink.Calls().size() - 2]);
        engine.Cleanup();
    }
}

TEST(LargeFiles, SizesBeyondFourGigabytesAndCancel)
{
    qmtest::TempDir tree{"qmfif"};
    // A sparse file of 5 GB: its size needs all 64 bits.
    const std::wstring huge = tree.WidePath(L"huge.bin");
    HANDLE h = CreateFileW(Long(huge).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    LARGE_INTEGER size;
    size.QuadPart = 5LL * 1024 * 1024 * 1024 + 7;
    ASSERT_TRUE(SetFilePointerEx(h, size, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(h));
    CloseHandle(h);
    const std::wstring later = TreeFile(tree, L"later.bin", "needle\n");
    const std::wstring header = L"Find all \"needle\",  \"*.bin\"" + In(tree.WidePath());

    {
        // No: the file is skipped, the search goes on.
        RecordingSink sink;
        sink.answers = {IDNO};
        CFindInFiles engine;
        ASSERT_EQ(1, engine.Find(L"needle", L"*.bin", tree.WidePath().c_str(), 0, 0, 0, 0, &sink));
        ASSERT_TRUE(sink.Wait());
        EXPECT_EQ((std::vector<std::wstring>{Asked(Question(size.QuadPart, huge), kAsk)}), sink.Questions());
        const std::vector<std::wstring> expected = {
            Msg(header),
            Hit(later, 1, 0, L"needle\n"),
            Msg(Summary(1, 1, 1)),
            Fin(),
        };
        EXPECT_EQ(expected, sink.Calls());
        engine.Cleanup();
    }
    {
        // Cancel ends the whole search, which says that it was stopped.
        RecordingSink sink;
        sink.answers = {IDCANCEL};
        CFindInFiles engine;
        ASSERT_EQ(1, engine.Find(L"needle", L"*.bin", tree.WidePath().c_str(), 0, 0, 0, 0, &sink));
        ASSERT_TRUE(sink.Wait());
        EXPECT_EQ(1u, sink.Questions().size());
        const std::vector<std::wstring> expected = {Msg(header), Stopped(), Fin()};
        EXPECT_EQ(expected, sink.Calls());
        engine.Cleanup();
    }
}

// StopSearch while a question waits for its answer ends the search, whatever
// the answer: the file asked about and every later one stay unsearched.
TEST(LargeFiles, StopWhileAQuestionIsOpenEndsTheSearch)
{
    qmtest::TempDir tree{"qmfif"};
    const std::wstring big = TreeFile(tree, L"a-big.log", Filler(5024001, "\nneedle"));
    TreeFile(tree, L"b.log", "needle\n");
    for (int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        RecordingSink sink;
        CFindInFiles engine;
        sink.answers = {answer};
        sink.onQuestion = [&](const wchar_t*) { engine.StopSearch(); };
        ASSERT_EQ(1, engine.Find(L"needle", L"*.log", tree.WidePath().c_str(), 0, 0, 0, 0, &sink));
        ASSERT_TRUE(sink.Wait());
        EXPECT_EQ(1u, sink.Questions().size());
        EXPECT_TRUE(sink.Hits().empty());
        const std::vector<std::wstring> calls = sink.Calls();
        ASSERT_EQ(3u, calls.size());
        EXPECT_EQ(Stopped(), calls[1]);
        engine.Cleanup();
    }
}

// A faulty pattern is reported once for the whole search, as an error
// question and as the search's last line instead of a summary.
TEST(FaultyRegex, OneMessageForTheWholeSearch)
{
    qmtest::TempDir tree{"qmfif"};
    for (int i = 0; i < 5; ++i)
        TreeFile(tree, L"f" + std::to_wstring(i) + L".txt", "abc\n");
    struct Case {
        const wchar_t* pattern;
        const wchar_t* error;
    } cases[] = {
        {L"[abc", L"Missing ]"},
        {L"*x", L"Empty closure"},
        {L"\\(a", L"Unmatched \\("},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        sink.answers = {IDOK};
        CFindInFiles engine;
        ASSERT_EQ(1, engine.Find(c.pattern, L"*.txt", tree.WidePath().c_str(), 1, 0, 0, 1, &sink));
        ASSERT_TRUE(sink.Wait());
        const std::wstring error =
            L"Error in the regular expression \"" + std::wstring(c.pattern) + L"\": " + std::wstring(c.error);
        EXPECT_EQ((std::vector<std::wstring>{Asked(error, kError)}), sink.Questions());
        const std::vector<std::wstring> expected = {
            Msg(L"Find all \"" + std::wstring(c.pattern) + L"\", Subfolders Regular Expressions  \"*.txt\"" +
                In(tree.WidePath())),
            Msg(error),
            Fin(),
        };
        EXPECT_EQ(expected, sink.Calls());
        engine.Cleanup();
    }
}

} // namespace
