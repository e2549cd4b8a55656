// The console redirector running a small console program of ours
// (qmsci_redirhelper.exe), and the tool-output window and the editor that
// show its output.
#include "scitest.h"

#include <fx/codepage.h>
#include <qmtest/pump.h>
#include <qmtest/qmatedriver.h>

#include <string>
#include <vector>

#include "redirector.h"
#include "tooloutput.h"

using scitest::CHostWnd;

namespace {

std::string Helper(const char* args)
{
    return "\"" + scitest::TestsFolder() + "\\qmsci_redirhelper.exe\" " + args;
}

std::string WithoutCR(const std::string& s)
{
    std::string r;
    for (char c : s)
        if (c != '\r')
            r += c;
    return r;
}

std::string NumberedLines(int n)
{
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += "line " + std::to_string(i) + "\n";
    return s;
}

// Records everything the redirector hands over, from whichever thread.
class RecordingRedirector : public CProcessRedirector {
public:
    RecordingRedirector()
    {
        InitializeCriticalSection(&m_cs);
        m_ended = CreateEventA(NULL, TRUE, FALSE, NULL);
        m_entered = CreateEventA(NULL, TRUE, FALSE, NULL);
        m_release = CreateEventA(NULL, TRUE, FALSE, NULL);
    }
    ~RecordingRedirector() override
    {
        SetEvent(m_release);
        Close();
        CloseHandle(m_ended);
        CloseHandle(m_entered);
        CloseHandle(m_release);
        DeleteCriticalSection(&m_cs);
    }
    bool WaitEnded(DWORD ms = 15000) { return WaitForSingleObject(m_ended, ms) == WAIT_OBJECT_0; }
    void ResetEnded() { ResetEvent(m_ended); }
    std::vector<std::string> Pieces()
    {
        EnterCriticalSection(&m_cs);
        std::vector<std::string> v = m_pieces;
        LeaveCriticalSection(&m_cs);
        return v;
    }
    std::string Output()
    {
        std::string s;
        for (const std::string& p : Pieces())
            s += p;
        return s;
    }
    std::vector<std::string> Errors()
    {
        EnterCriticalSection(&m_cs);
        std::vector<std::string> v = m_errors;
        LeaveCriticalSection(&m_cs);
        return v;
    }
    LONG EndedCount() const { return m_endedCount; }

    // Makes OnOutput hang until released (a reader stuck in a slow sink).
    volatile LONG m_block = 0;
    HANDLE m_entered;
    HANDLE m_release;

protected:
    void OnOutput(LPCSTR text) override
    {
        EnterCriticalSection(&m_cs);
        m_pieces.push_back(text);
        LeaveCriticalSection(&m_cs);
        if (m_block) {
            SetEvent(m_entered);
            WaitForSingleObject(m_release, INFINITE);
        }
    }
    void OnError(LPCSTR text) override
    {
        EnterCriticalSection(&m_cs);
        m_errors.push_back(text);
        LeaveCriticalSection(&m_cs);
    }
    void OnChildEnded() override
    {
        InterlockedIncrement(&m_endedCount);
        SetEvent(m_ended);
    }

private:
    CRITICAL_SECTION m_cs;
    std::vector<std::string> m_pieces;
    std::vector<std::string> m_errors;
    HANDLE m_ended;
    volatile LONG m_endedCount = 0;
};

TEST(Redirector, ChildOutputArrivesInOrderAndTheRunEnds)
{
    RecordingRedirector r;
    ASSERT_TRUE(r.Open(Helper("lines 300").c_str()));
    EXPECT_EQ(r.EndedCount(), 0);
    ASSERT_TRUE(r.WaitEnded());
    EXPECT_EQ(WithoutCR(r.Output()), NumberedLines(300));
    EXPECT_TRUE(r.Errors().empty());
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(r.EndedCount(), 1);
}

TEST(Redirector, WaitingOutputIsHandedOverInPiecesOf255Bytes)
{
    RecordingRedirector r;
    ASSERT_TRUE(r.Open(Helper("bytes 1000").c_str()));
    ASSERT_TRUE(r.WaitEnded());
    std::vector<std::string> pieces = r.Pieces();
    size_t total = 0;
    for (const std::string& p : pieces) {
        EXPECT_LE(p.size(), 255u);
        EXPECT_FALSE(p.empty());
        total += p.size();
    }
    EXPECT_EQ(total, 1000u);
    EXPECT_GE(pieces.size(), 4u);
}

TEST(Redirector, StandardErrorIsInterleavedAsWritten)
{
    RecordingRedirector r;
    ASSERT_TRUE(r.Open(Helper("stderr").c_str()));
    ASSERT_TRUE(r.WaitEnded());
    EXPECT_EQ(WithoutCR(r.Output()), "out1\nerr1\nout2\n");
}

TEST(Redirector, ProgramThatPrintsNothingJustEnds)
{
    RecordingRedirector r;
    ASSERT_TRUE(r.Open(Helper("nothing").c_str()));
    ASSERT_TRUE(r.WaitEnded());
    EXPECT_EQ(r.Output(), "");
    EXPECT_TRUE(r.Errors().empty());
}

TEST(Redirector, MissingProgramIsReportedWithTheSystemCode)
{
    RecordingRedirector r;
    SetLastError(0);
    EXPECT_FALSE(r.Open("\"C:\\no\\such\\folder\\program.exe\" x"));
    DWORD code = GetLastError();
    EXPECT_TRUE(code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) << code;
    std::vector<std::string> errors = r.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Redirect console error: " + std::to_string(code) + "\r\n");
    EXPECT_GE(r.EndedCount(), 1);
    EXPECT_FALSE(r.IsRunning());

    RecordingRedirector plain;
    EXPECT_FALSE(plain.Open("qmsci_no_such_program_anywhere.exe"));
    EXPECT_EQ(GetLastError(), 2u);
    ASSERT_EQ(plain.Errors().size(), 1u);
    EXPECT_EQ(plain.Errors()[0], "Redirect console error: 2\r\n");
}

// However the pieces cut a run's output, its text comes out the same.
TEST(ToolOutputDecoder, AnyCutBetweenPiecesGivesTheSameText)
{
    const std::wstring wide = L"\xFEFFx\x00E9\x65E5\xD83D\xDE00y\r\n";
    const std::string utf16(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
    const std::string bytes("caf\x82\0!\r\n", 8);
    // Text of the console's code page (437 here) beside UTF-8 letters: a
    // path named "Ünïcode" echoed by cmd, "été", and a "ß" (0xE1, a byte
    // that would start a UTF-8 letter) in a word and at the very end.
    const std::string console("Z:\\\x9An\x8B" "code\\a.cpp(3): \x82t\x82 \xC3\xA9 stra\xE1" "e\r\nstra\xE1");
    struct {
        std::string output;
        std::string expected;
    } rows[] = {
        {utf16, "x\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80y\r\n"},
        {utf16.substr(2), "x\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80y\r\n"},
        {bytes, "caf\xC3\xA9\xEF\xBF\xBD!\r\n"},
        {console, "Z:\\\xC3\x9Cn\xC3\xAF" "code\\a.cpp(3): \xC3\xA9t\xC3\xA9 \xC3\xA9 stra\xC3\x9F" "e\r\nstra\xC3\x9F"},
        {"\xE2\x82\xAC and \x80", "\xE2\x82\xAC and \xC3\x87"},
        {"x", "x"},
        {"ok\n", "ok\n"},
        {std::string("ab\0c\n", 5), "ab\xEF\xBF\xBD" "c\n"},
        {std::string("\0", 1), "\xEF\xBF\xBD"},
        {std::string("x\0", 2), "x"},
        {utf16.substr(0, 7), "x\xC3\xA9\xEF\xBF\xBD"},
    };
    for (const auto& row : rows)
        for (size_t cut = 0; cut <= row.output.size(); ++cut) {
            CToolOutputDecoder decoder;
            decoder.Reset();
            std::string text = decoder.Decode(row.output.data(), cut);
            text += decoder.Decode(row.output.data() + cut, row.output.size() - cut);
            text += decoder.Finish();
            EXPECT_EQ(text, row.expected) << "cut after " << cut << " bytes";
        }
}

TEST(Redirector, CloseWithNothingRunningIsSafe)
{
    RecordingRedirector r;
    r.Close();
    r.Close();
    EXPECT_EQ(r.EndedCount(), 2);
    EXPECT_TRUE(r.Errors().empty());
}

// Nobody types into a captured tool: a program that reads its input (a
// command prompt, the first tool of a new installation) finds it empty and
// closed, and ends by itself.
TEST(Redirector, ProgramReadingItsInputSeesTheEndAndFinishes)
{
    struct Case {
        const char* what;
        std::string cmdLine;
        const char* expected; // a part of the output
    } cases[] = {
        {"our helper", Helper("stdin"), "eof"},
        {"the command prompt", "\"cmd.exe\" ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRedirector r;
        ASSERT_TRUE(r.Open(c.cmdLine.c_str()));
        EXPECT_TRUE(r.WaitEnded(20000)) << "the run did not end without Stop";
        EXPECT_FALSE(r.IsRunning());
        EXPECT_NE(r.Output().find(c.expected), std::string::npos) << r.Output();
        EXPECT_TRUE(r.Errors().empty());
        EXPECT_EQ(r.EndedCount(), 1);
    }
}

TEST(Redirector, ProgramThatRunsOnRunsUntilStopped)
{
    RecordingRedirector r;
    ASSERT_TRUE(r.Open(Helper("sleep 30000").c_str()));
    EXPECT_FALSE(r.WaitEnded(400));
    EXPECT_TRUE(r.IsRunning());
    EXPECT_EQ(r.Output(), "");
    r.Close();
    EXPECT_FALSE(r.IsRunning());
    EXPECT_TRUE(r.Errors().empty()); // the reader stopped by itself
    EXPECT_EQ(r.EndedCount(), 1);    // reported once, by the stop
}

TEST(Redirector, NewRunStopsThePreviousOne)
{
    RecordingRedirector r;
    ASSERT_TRUE(r.Open(Helper("sleep 30000").c_str()));
    ASSERT_TRUE(r.Open(Helper("lines 3").c_str()));
    ASSERT_TRUE(r.WaitEnded());
    EXPECT_EQ(WithoutCR(r.Output()), NumberedLines(3));
    EXPECT_EQ(r.EndedCount(), 1); // the replaced run reports no end
}

TEST(Redirector, EveryRunGivesItsHandlesBack)
{
    RecordingRedirector r;
    ASSERT_TRUE(r.Open(Helper("lines 2").c_str())); // warms up process creation
    ASSERT_TRUE(r.WaitEnded());
    r.Close();
    DWORD before = 0;
    GetProcessHandleCount(GetCurrentProcess(), &before);
    for (int i = 0; i < 5; ++i) {
        r.ResetEnded();
        ASSERT_TRUE(r.Open(Helper(i % 2 ? "sleep 30000" : "lines 2").c_str()));
        if (i % 2 == 0) {
            ASSERT_TRUE(r.WaitEnded());
        }
        r.Close();
    }
    DWORD after = 0;
    GetProcessHandleCount(GetCurrentProcess(), &after);
    EXPECT_LE(after, before + 1);
}

TEST(Redirector, ReaderStuckLongerThanTheStopTimeoutIsEnded)
{
    RecordingRedirector r;
    r.SetStopTimeout(300);
    r.m_block = 1;
    ASSERT_TRUE(r.Open(Helper("lines 5").c_str()));
    ASSERT_EQ(WaitForSingleObject(r.m_entered, 10000), WAIT_OBJECT_0);
    r.Close();
    std::vector<std::string> errors = r.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "The redir thread is dead\r\n");
    EXPECT_FALSE(r.IsRunning());
}

// --- the tool-output window ----------------------------------------------------------------

class OutputViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateHost());
        CRect rc(0, 0, 600, 300);
        ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_AUTOVSCROLL, rc, &host, 100));
        view.SetToolRunningFlag(&running);
    }
    void TearDown() override
    {
        view.Close();
        view.DestroyWindow();
        host.DestroyWindow();
    }
    std::string Text()
    {
        int n = GetWindowTextLengthA(view.m_hWnd);
        std::string s((size_t)n + 1, '\0');
        GetWindowTextA(view.m_hWnd, &s[0], n + 1);
        s.resize((size_t)n);
        return s;
    }
    bool Run(const char* args)
    {
        running = 1;
        return view.RunCommand(Helper(args).c_str()) != FALSE;
    }

    CHostWnd host;
    CProcessOutputView view;
    volatile LONG running = 0;
};

TEST_F(OutputViewTest, ShowsTheToolsOutputAndClearsTheRunningFlag)
{
    EXPECT_TRUE(view.GetStyle() & ES_MULTILINE);
    SetWindowTextA(view.m_hWnd, "old text");
    ASSERT_TRUE(Run("lines 40"));
    ASSERT_TRUE(scitest::PumpUntil([&] { return running == 0; }, 15000));
    scitest::PumpMessages();
    std::string want;
    for (int i = 1; i <= 40; ++i)
        want += "line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(Text(), want);
}

TEST_F(OutputViewTest, ProgramThatPrintsNothingLeavesTheWindowEmpty)
{
    SetWindowTextA(view.m_hWnd, "old text");
    ASSERT_TRUE(Run("nothing"));
    ASSERT_TRUE(scitest::PumpUntil([&] { return running == 0; }, 15000));
    EXPECT_EQ(Text(), "");
}

TEST_F(OutputViewTest, MissingProgramShowsTheError)
{
    running = 1;
    EXPECT_FALSE(view.RunCommand("qmsci_no_such_program_anywhere.exe"));
    EXPECT_EQ(Text(), "\r\nError message: Redirect console error: 2\r\n");
    EXPECT_EQ(running, 0);
}

TEST_F(OutputViewTest, BareLineFeedsBecomeLineBreaks)
{
    ASSERT_TRUE(Run("rawlf"));
    ASSERT_TRUE(scitest::PumpUntil([&] { return running == 0; }, 15000));
    EXPECT_EQ(Text(), "a\r\nb\r\n");
}

// A CR alone takes the tool back to the start of its line, as in a console:
// a progress display shows its last state, not its states run together. CR
// LF, and the CR CR LF some programs write, end a line, also when the pieces
// cut them apart.
TEST_F(OutputViewTest, CarriageReturnsStartTheLineOver)
{
    ASSERT_TRUE(Run("progress"));
    ASSERT_TRUE(scitest::PumpUntil([&] { return running == 0; }, 15000));
    scitest::PumpMessages();
    EXPECT_EQ(Text(), "step\r\ndone\r\n");

    struct {
        std::vector<const char*> pieces;
        const char* expected;
    } rows[] = {
        {{"a\r", "\nb"}, "a\r\nb"},
        {{"a\r\r\nb"}, "a\r\nb"},
        {{"a\r\r", "\nb"}, "a\r\nb"},
        {{"x\n50%", "\r", "60%"}, "x\r\n60%"},
        {{"x\r\n1/3\r2/3\r3/3", " ok\n"}, "x\r\n3/3 ok\r\n"},
        {{"first 100%\rdone"}, "done"},
    };
    for (const auto& row : rows) {
        view.ReplaceText("");
        for (const char* piece : row.pieces)
            view.AppendText(piece);
        EXPECT_EQ(Text(), row.expected) << row.pieces.front();
    }
}

// A letter of several bytes that the pieces cut in two is shown whole.
TEST_F(OutputViewTest, LettersCutBetweenPiecesStayWhole)
{
    ASSERT_TRUE(Run("utf8"));
    ASSERT_TRUE(scitest::PumpUntil([&] { return running == 0; }, 15000));
    scitest::PumpMessages();
    EXPECT_EQ(Text(), std::string(254, 'a') + "\xC3\x84\xC3\x96\xE2\x82\xAC\xE6\x97\xA5-END");
    // Each piece handed to the window on its own, cut inside a letter.
    view.ReplaceText("x\xE2\x82");
    view.AppendText("\xAC\xE6");
    view.AppendText("\x97\xA5y");
    EXPECT_EQ(Text(), "x\xE2\x82\xAC\xE6\x97\xA5y");
}

// Output in the console's code page, not UTF-8 (cmd, a program without a
// word on its output): each letter shows as itself and takes nothing after
// it along; one that would start a UTF-8 letter at the very end of the output
// is shown at the run's end, nothing more is coming.
TEST_F(OutputViewTest, CodePageLettersAreShownEachInItsPlace)
{
    auto codes = [](const std::wstring& w) {
        std::string s;
        for (wchar_t c : w)
            s += std::to_string((unsigned)c) + " ";
        return s;
    };
    ASSERT_TRUE(Run("oem"));
    ASSERT_TRUE(scitest::PumpUntil([&] { return running == 0; }, 15000));
    scitest::PumpMessages();
    std::wstring shown((size_t)GetWindowTextLengthW(view.m_hWnd) + 1, L'\0');
    shown.resize((size_t)GetWindowTextW(view.m_hWnd, &shown[0], (int)shown.size()));
    ASSERT_EQ(fx::LegacyOemCodePage(), 437u) << "the test session gives the console code page 437";
    EXPECT_EQ(codes(shown), codes(L"\x00E9t\x00E9 stra\x00DF"));
}

// Output in UTF-16 (cmd /u, WMIC) is shown as its letters, not cut at the
// zero byte after the first one; a zero byte in output of bytes shows as
// U+FFFD and the rest of the line still comes.
TEST_F(OutputViewTest, WideOutputAndZeroBytesAreShownWhole)
{
    std::wstring wide;
    for (int i = 0; i < 254; ++i)
        wide += i % 3 == 0 ? L'\x00E9' : (i % 3 == 1 ? L'\x65E5' : L'a');
    wide += L"\xD83D\xDE00-END\r\n";
    struct {
        const char* args;
        std::wstring expected;
    } rows[] = {
        {"utf16", wide},
        {"utf16bom", L"bom ok\r\n"},
        {"nul", L"ab\xFFFD" L"c\r\n"},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(Run(row.args)) << row.args;
        ASSERT_TRUE(scitest::PumpUntil([&] { return running == 0; }, 15000)) << row.args;
        scitest::PumpMessages();
        std::wstring shown((size_t)GetWindowTextLengthW(view.m_hWnd) + 1, L'\0');
        shown.resize((size_t)GetWindowTextW(view.m_hWnd, &shown[0], (int)shown.size()));
        EXPECT_TRUE(shown == row.expected) << row.args << ": " << shown.size() << " letters shown, "
                                           << row.expected.size() << " written";
    }
}

TEST_F(OutputViewTest, StoppingAToolWhilePrintingDoesNotFreezeTheWindow)
{
    ASSERT_TRUE(Run("flood"));
    // More than the edit control's own default limit arrives (a loaded
    // machine may take many seconds to start the tool).
    ASSERT_TRUE(scitest::PumpUntil([&] { return GetWindowTextLengthA(view.m_hWnd) > 40000; }, 60000));
    ASSERT_TRUE(view.IsRunning());
    DWORD start = GetTickCount();
    view.Close(); // what "Stop User Tool" does, on the window's thread
    DWORD elapsed = GetTickCount() - start;
    EXPECT_LT(elapsed, view.GetStopTimeout()) << "Close waited for the whole stop timeout";
    EXPECT_EQ(Text().find("The redir thread is dead"), std::string::npos);
    EXPECT_FALSE(view.IsRunning());
    EXPECT_EQ(running, 0);
    // The window still answers and keeps what arrived.
    LRESULT length = SendMessageA(view.m_hWnd, WM_GETTEXTLENGTH, 0, 0);
    EXPECT_GT(length, 40000);
    // Nothing to wait for: output arriving after the stop would show within this time.
    scitest::PumpFor(100);
    EXPECT_EQ(SendMessageA(view.m_hWnd, WM_GETTEXTLENGTH, 0, 0), length); // nothing after the stop
}

// Makes each text inserted into one edit window on this thread slow, as a
// long text on a loaded machine makes it.
struct SlowInserts {
    static HWND s_hWnd;
    static DWORD s_dwDelay;
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode == HC_ACTION && p->hwnd == s_hWnd && p->message == EM_REPLACESEL)
            Sleep(s_dwDelay);
        return CallNextHookEx(NULL, nCode, wParam, lParam);
    }
};
HWND SlowInserts::s_hWnd = NULL;
DWORD SlowInserts::s_dwDelay = 0;

// A window whose every append takes longer than a reader with a full load
// waits for it still takes the keys while the tool prints: the reader does
// not ask again for its output while the window is busy appending, or each
// request would wait ahead of the keys.
TEST_F(OutputViewTest, KeysAreTakenWhileEachAppendIsSlowerThanTheReadersWait)
{
    SlowInserts::s_hWnd = view.m_hWnd;
    SlowInserts::s_dwDelay = 4 * CProcessOutputView::kTakeWait;
    HHOOK hHook = SetWindowsHookExA(WH_CALLWNDPROC, &SlowInserts::Hook, NULL, GetCurrentThreadId());
    ASSERT_NE(hHook, (HHOOK)NULL);
    struct Unhook {
        HHOOK h;
        ~Unhook() { UnhookWindowsHookEx(h); }
    } unhook = {hHook};
    ASSERT_TRUE(qmtest::PumpUntilForeground(host.m_hWnd));
    // The helper ends by itself after 30 s, with "flood end".
    ASSERT_TRUE(Run("flood 30000"));
    // A full load has been taken once: the reader fills the next one
    // while the window appends.
    ASSERT_TRUE(scitest::PumpUntil(
        [&] { return GetWindowTextLengthA(view.m_hWnd) >= (int)CProcessOutputView::kGatheredMax; }, 30000));
    bool bKeyTaken = false;
    const auto watchKeys = [&](MSG* pMsg) {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F13)
            bKeyTaken = true;
        return false;
    };
    qmtest::SendChord({VK_F13});
    qmtest::PumpUntilTranslated([&] { return bKeyTaken || !view.IsRunning(); }, watchKeys, 40000);
    view.Close();
    scitest::PumpMessages();
    EXPECT_TRUE(bKeyTaken);
    const std::string shown = Text();
    EXPECT_EQ(shown.find("flood end"), std::string::npos) << "the key was taken only once the tool had ended";
    // Nothing lost or out of order.
    std::string expected;
    for (unsigned long i = 0; expected.size() < shown.size(); ++i)
        expected += "flood line " + std::to_string(i) + " with some text to fill the pipe quickly\r\n";
    EXPECT_TRUE(shown == expected.substr(0, shown.size())) << "the output differs from what the tool wrote";
}

// The reader's side of the window: pieces handed over as a tool's reader
// thread hands them, from a thread of their own.
class FedOutputView : public CProcessOutputView {
public:
    struct Feed {
        FedOutputView* view;
        std::vector<std::string> pieces;
    };
    static DWORD WINAPI FeedThread(LPVOID p)
    {
        Feed* feed = static_cast<Feed*>(p);
        for (const std::string& piece : feed->pieces)
            feed->view->OnOutput(piece.c_str());
        return 0;
    }
};

// Counts the texts inserted into one edit window on this thread.
struct InsertCounter {
    static HWND s_hWnd;
    static int s_nInserts;
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode == HC_ACTION && p->hwnd == s_hWnd && p->message == EM_REPLACESEL)
            ++s_nInserts;
        return CallNextHookEx(NULL, nCode, wParam, lParam);
    }
};
HWND InsertCounter::s_hWnd = NULL;
int InsertCounter::s_nInserts = 0;

// A tool printing a lot reaches the window in pieces of 255 bytes, and the
// edit control takes about as long to insert one piece as many together: the
// pieces that arrive while the window is busy are shown in one insertion, and
// the tool is not held up piece by piece meanwhile.
TEST(OutputViewLife, OutputArrivingWhileTheWindowIsBusyIsShownTogether)
{
    CHostWnd host;
    ASSERT_TRUE(host.CreateHost());
    FedOutputView view;
    CRect rc(0, 0, 400, 200);
    ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_AUTOVSCROLL, rc, &host, 100));
    InsertCounter::s_hWnd = view.m_hWnd;
    InsertCounter::s_nInserts = 0;
    HHOOK hHook = SetWindowsHookExA(WH_CALLWNDPROC, &InsertCounter::Hook, NULL, GetCurrentThreadId());
    ASSERT_NE(hHook, (HHOOK)NULL);

    struct {
        int nPieces;
        int nMaxInserts; // -1: as many as the window needs
    } rows[] = {
        {100, 1},  // all of it waits while the window is busy
        {1000, -1}, // more than waits at most: the reader waits for the window in turn
    };
    for (const auto& row : rows) {
        view.ReplaceText("");
        InsertCounter::s_nInserts = 0;
        FedOutputView::Feed feed = {&view, {}};
        std::string expected;
        for (int i = 0; i < row.nPieces; ++i) {
            std::string piece = "piece " + std::to_string(i) + " ";
            piece.resize(CProcessRedirector::READ_CHUNK - 2, (char)('a' + i % 26));
            piece += "\r\n";
            feed.pieces.push_back(piece);
            expected += piece;
        }
        HANDLE hThread = CreateThread(NULL, 0, &FedOutputView::FeedThread, &feed, 0, NULL);
        ASSERT_NE(hThread, (HANDLE)NULL);
        if (row.nMaxInserts >= 0) {
            // The window's thread is busy (it handles no message): the reader
            // hands over everything all the same.
            EXPECT_EQ(WaitForSingleObject(hThread, 20000), (DWORD)WAIT_OBJECT_0)
                << "the reader waited for the window for each piece";
        }
        EXPECT_TRUE(scitest::PumpUntil([&] { return WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0; }, 60000));
        scitest::PumpMessages();
        CloseHandle(hThread);
        int n = GetWindowTextLengthA(view.m_hWnd);
        std::string shown((size_t)n + 1, '\0');
        GetWindowTextA(view.m_hWnd, &shown[0], n + 1);
        shown.resize((size_t)n);
        EXPECT_TRUE(shown == expected) << row.nPieces << " pieces: " << shown.size() << " bytes shown of "
                                       << expected.size();
        if (row.nMaxInserts >= 0) {
            EXPECT_LE(InsertCounter::s_nInserts, row.nMaxInserts) << row.nPieces << " pieces";
        }
    }
    UnhookWindowsHookEx(hHook);
    view.DestroyWindow();
    host.DestroyWindow();
}

TEST(OutputViewLife, DestroyingTheWindowWhileAToolPrintsStopsIt)
{
    CHostWnd host;
    ASSERT_TRUE(host.CreateHost());
    CProcessOutputView* view = new CProcessOutputView;
    CRect rc(0, 0, 300, 200);
    ASSERT_TRUE(view->Create(WS_CHILD | WS_VISIBLE, rc, &host, 100));
    ASSERT_TRUE(view->RunCommand(Helper("flood").c_str()));
    ASSERT_TRUE(scitest::PumpUntil([&] { return GetWindowTextLengthA(view->m_hWnd) > 1000; }, 20000));
    delete view; // stops the reader first, then the window goes
    scitest::PumpMessages();
    host.DestroyWindow();
}

// --- the editor as the target of a tool's output --------------------------------------------

// An editor in a host window, ready to take a tool's output.
bool MakeOutputEditor(CHostWnd& host, CMFCScintilla& editor)
{
    if (!host.CreateHost())
        return false;
    CRect rc(0, 0, 500, 300);
    if (!editor.Create(CMFCScintilla::kWindowClass, "Editor", WS_CHILD | WS_VISIBLE, rc, &host, scitest::IDC_EDITOR))
        return false;
    editor.SetDefaultLook();
    return true;
}

TEST(EditorOutput, ToolOutputGoesIntoTheDocument)
{
    CHostWnd host;
    CMFCScintilla editor;
    ASSERT_TRUE(MakeOutputEditor(host, editor));
    ASSERT_TRUE(editor.RunCommand(Helper("lines 25").c_str()));
    ASSERT_TRUE(scitest::PumpUntil([&] { return !editor.IsRunning(); }, 15000));
    std::vector<char> buf((size_t)editor.GetLength() + 1);
    editor.GetText(editor.GetLength() + 1, buf.data());
    EXPECT_EQ(WithoutCR(buf.data()), NumberedLines(25));

    // Stopping a flood into the editor returns promptly as well.
    ASSERT_TRUE(editor.RunCommand(Helper("flood").c_str()));
    ASSERT_TRUE(scitest::PumpUntil([&] { return editor.GetLength() > 20000; }, 20000));
    editor.Close();
    EXPECT_FALSE(editor.IsRunning());
    editor.DestroyWindow();
    host.DestroyWindow();
}

// The output comes after the text whatever the user did with the caret while
// the tool ran (clicked into the lines above, selected a message to copy);
// the caret and the selection stay where the user put them, and a caret at
// the end follows the output.
TEST(EditorOutput, ToolOutputComesAfterTheTextWhereverTheCaretIs)
{
    CHostWnd host;
    CMFCScintilla editor;
    ASSERT_TRUE(MakeOutputEditor(host, editor));
    const std::string before = "a.cpp(3): error C2065\nb.cpp(9): warning C4100\n";
    struct {
        const char* what;
        Sci_Position anchor, caret; // -1: the end of the text
        Sci_Position anchorAfter, caretAfter;
    } rows[] = {
        {"caret in the first line", 2, 2, 2, 2},
        {"a message selected", 0, 21, 0, 21},
        {"caret at the end", -1, -1, -1, -1},
    };
    const std::string after = before + NumberedLines(3);
    for (const auto& row : rows) {
        editor.Call(SCI_SETTEXT, 0, (sptr_t)before.c_str());
        const Sci_Position nEnd = editor.GetLength();
        editor.SetSel(row.anchor < 0 ? nEnd : row.anchor, row.caret < 0 ? nEnd : row.caret);
        ASSERT_TRUE(editor.RunCommand(Helper("lines 3").c_str())) << row.what;
        ASSERT_TRUE(scitest::PumpUntil([&] { return !editor.IsRunning(); }, 15000)) << row.what;
        scitest::PumpMessages();
        std::vector<char> buf((size_t)editor.GetLength() + 1);
        editor.GetText(editor.GetLength() + 1, buf.data());
        EXPECT_EQ(WithoutCR(buf.data()), after) << row.what;
        const Sci_Position nNewEnd = editor.GetLength();
        EXPECT_EQ(editor.GetAnchor(), row.anchorAfter < 0 ? nNewEnd : row.anchorAfter) << row.what;
        EXPECT_EQ(editor.GetCurrentPos(), row.caretAfter < 0 ? nNewEnd : row.caretAfter) << row.what;
    }
    editor.DestroyWindow();
    host.DestroyWindow();
}

} // namespace
