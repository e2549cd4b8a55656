// tooloutput.cpp - the tool-output window.
#include "tooloutput.h"

#include "filehead.h"

#include <qx/fonts.h>

IMPLEMENT_DYNAMIC(CProcessOutputView, CQXEdit)

BEGIN_MESSAGE_MAP(CProcessOutputView, CQXEdit)
    ON_WM_CREATE()
    ON_MESSAGE(CProcessOutputView::WM_QM_APPENDOUTPUT, OnAppendOutput)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CProcessOutputView::CProcessOutputView()
    : m_bClosing(0),
      m_bTakePosted(FALSE),
      m_bGivingWay(FALSE),
      m_hTaken(::CreateEventA(NULL, FALSE, FALSE, NULL)),
      m_bTaking(0),
      m_dwTakenAt((LONG)::GetTickCount()),
      m_dwTurnAt(::GetTickCount()),
      m_bCarriageReturn(FALSE)
{
}

CProcessOutputView::~CProcessOutputView()
{
    // Stop the reader while the window and this object still exist; from
    // here on its output and end are no longer shown.
    ::InterlockedExchange(&m_bClosing, 1);
    DropToolRunningFlag();
    Close();
    if (m_hWnd != NULL)
        DestroyWindow();
    fx::CloseAndClear(m_hTaken);
}

BOOL CProcessOutputView::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Without ES_AUTOVSCROLL a multi-line edit control takes no more text
    // than it can show: the rest of a tool's output would be dropped.
    cs.style |= ES_MULTILINE | ES_AUTOVSCROLL;
    return CQXEdit::PreCreateWindow(cs);
}

int CProcessOutputView::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CQXEdit::OnCreate(lpCreateStruct) == -1)
        return -1;
    ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)GetGlobalUIFonts()->GetNormalFont(), 1);
    // The edit control's own limit is about 32,000 characters: beyond it
    // EM_REPLACESEL silently drops the tool's output.
    ::SendMessageA(m_hWnd, EM_SETLIMITTEXT, 0, 0);
    return 0;
}

BOOL CProcessOutputView::RunCommand(LPCSTR lpszCmdLine)
{
    if (m_hWnd != NULL)
        ::SetWindowTextA(m_hWnd, "");
    m_bCarriageReturn = FALSE;
    m_strHeld.clear();
    DropGathered();
    m_dwTurnAt = ::GetTickCount();
    return Open(lpszCmdLine);
}

void CProcessOutputView::DropGathered()
{
    CSingleLock lock(&m_gatheredLock, TRUE);
    m_strGathered.clear();
}

void CProcessOutputView::AppendText(LPCSTR lpszText)
{
    HWND hWnd = m_hWnd;
    if (lpszText == NULL || hWnd == NULL || !::IsWindow(hWnd))
        return;
    // Handled on the window's thread; a thread that waits for the reader in
    // CProcessRedirector::Close keeps handling these.
    ::SendMessageA(hWnd, WM_QM_APPENDOUTPUT, 0, (LPARAM)lpszText);
}

void CProcessOutputView::ReplaceText(LPCSTR lpszText)
{
    if (m_hWnd == NULL)
        return;
    ::SetWindowTextA(m_hWnd, "");
    m_bCarriageReturn = FALSE;
    m_strHeld.clear();
    DropGathered();
    AppendText(lpszText);
}

namespace {

// How many bytes at the end of the text start a UTF-8 letter that the text
// does not finish (0 when it ends whole).
size_t UnfinishedLetter(const std::string& text)
{
    size_t nCont = 0;
    for (size_t i = text.size(); i > 0 && nCont < 4; --i) {
        unsigned char ch = (unsigned char)text[i - 1];
        if ((ch & 0xC0) == 0x80) {
            nCont++;
            continue;
        }
        // The letter's length by its lead byte (1: not a lead byte).
        size_t nNeed = 1;
        if (ch >= 0xC2 && ch <= 0xDF)
            nNeed = 2;
        else if (ch >= 0xE0 && ch <= 0xEF)
            nNeed = 3;
        else if (ch >= 0xF0 && ch <= 0xF4)
            nNeed = 4;
        return nNeed > nCont + 1 ? nCont + 1 : 0;
    }
    return 0;
}

// The text with each byte that does not belong to a whole UTF-8 letter (text
// in a code page) shown as U+FFFD: the window's conversion of such bytes is
// not to be relied on (it can take the bytes after them as well).
std::string WholeLetters(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const int nLetter = Utf8LetterLength(p + i, n - i);
        if (nLetter > 0) {
            out.append(text, i, (size_t)nLetter);
            i += (size_t)nLetter;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

} // namespace

LRESULT CProcessOutputView::OnAppendOutput(WPARAM wParam, LPARAM lParam)
{
    // The take counts as the window's answer to a waiting reader until its
    // append is over.
    ::InterlockedExchange(&m_bTaking, 1);
    struct TakeEnd {
        CProcessOutputView* view;
        ~TakeEnd()
        {
            ::InterlockedExchange(&view->m_dwTakenAt, (LONG)::GetTickCount());
            ::InterlockedExchange(&view->m_bTaking, 0);
        }
    } takeEnd = {this};
    LPCSTR lpszText = (LPCSTR)lParam;
    const BOOL bFlush = wParam == kFlushHeld;
    // What the tool printed since the window last took its output comes
    // first, in one append.
    std::string gathered;
    BOOL bGivingWay = FALSE;
    {
        CSingleLock lock(&m_gatheredLock, TRUE);
        gathered.swap(m_strGathered);
        bGivingWay = m_bGivingWay;
        m_bTakePosted = bGivingWay;
    }
    if (m_hTaken != NULL)
        ::SetEvent(m_hTaken);
    // A tool that prints without pause has its output taken over and over,
    // and a posted message comes ahead of input and painting: the window
    // would answer neither the mouse nor the keys (nor reach "Stop User
    // Tool") until the tool ends. After a stretch of output the next take
    // waits for a timer, which comes only once this thread has nothing else
    // to do.
    if (!bGivingWay && !gathered.empty() && ::GetTickCount() - m_dwTurnAt >= (DWORD)kTakeStretch &&
        ::SetTimer(m_hWnd, kTakeTimer, USER_TIMER_MINIMUM, NULL)) {
        CSingleLock lock(&m_gatheredLock, TRUE);
        m_bGivingWay = TRUE;
        m_bTakePosted = TRUE;
    }
    if (!bFlush && gathered.empty() && (lpszText == NULL || *lpszText == '\0'))
        return 0;
    // The window speaks UTF-8 and takes each piece on its own: a letter the
    // piece ends inside waits for the rest of it. At the end of a run no
    // rest comes (text in a code page, not UTF-8): what waits is shown.
    std::string piece = m_strHeld + gathered + (bFlush || lpszText == NULL ? "" : lpszText);
    size_t nHeld = bFlush ? 0 : UnfinishedLetter(piece);
    m_strHeld = piece.substr(piece.size() - nHeld);
    piece.resize(piece.size() - nHeld);
    if (piece.empty())
        return 0;
    piece = WholeLetters(piece);
    // An edit control shows only CR LF as a line break: programs that write
    // bare LF get it widened. A CR alone is a console's return to the start
    // of the line (a progress display: "10%" CR "20%" CR ...): what follows
    // it takes the line's place. A CR that ends a piece waits for the next
    // one, which may start with its LF; one that ends the run is dropped.
    // Some programs write CR CR LF: the CRs before an LF are one line end.
    std::string text;
    for (size_t i = 0; i < piece.size(); ++i) {
        const char ch = piece[i];
        if (ch == '\r') {
            m_bCarriageReturn = TRUE;
            continue;
        }
        if (m_bCarriageReturn) {
            m_bCarriageReturn = FALSE;
            if (ch != '\n') {
                AppendAtEnd(text);
                text.clear();
                EmptyLastLine();
            }
        }
        if (ch == '\n')
            text += '\r';
        text += ch;
    }
    if (bFlush)
        m_bCarriageReturn = FALSE;
    AppendAtEnd(text);
    return 0;
}

void CProcessOutputView::AppendAtEnd(const std::string& text)
{
    if (text.empty())
        return;
    int nLength = ::GetWindowTextLengthA(m_hWnd);
    ::SendMessageA(m_hWnd, EM_SETSEL, (WPARAM)nLength, (LPARAM)nLength);
    ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
    ::SendMessageA(m_hWnd, EM_REPLACESEL, FALSE, (LPARAM)text.c_str());
}

void CProcessOutputView::EmptyLastLine()
{
    // The pane's window scrolls sideways rather than wrap: its last line is
    // the tool's last line.
    const LRESULT nLines = ::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0);
    const LRESULT nStart = ::SendMessageA(m_hWnd, EM_LINEINDEX, (WPARAM)(nLines > 0 ? nLines - 1 : 0), 0);
    if (nStart < 0)
        return;
    // The end of the text (a position past it stands for the end).
    ::SendMessageA(m_hWnd, EM_SETSEL, (WPARAM)nStart, (LPARAM)::GetWindowTextLengthA(m_hWnd));
    ::SendMessageA(m_hWnd, EM_REPLACESEL, FALSE, (LPARAM)"");
}

void CProcessOutputView::OnOutput(LPCSTR lpszOutput)
{
    if (m_bClosing || lpszOutput == NULL || *lpszOutput == '\0')
        return;
    HWND hWnd = m_hWnd;
    if (hWnd == NULL || !::IsWindow(hWnd))
        return;
    if (::GetWindowThreadProcessId(hWnd, NULL) == ::GetCurrentThreadId()) {
        AppendText(lpszOutput);
        return;
    }
    // On the reader thread: the piece joins what waits for the window, which
    // takes it all when it comes to it. Past kGatheredMax the reader waits
    // until the window has taken it (and the tool, its pipe full, waits too).
    BOOL bPost = FALSE;
    BOOL bFull = FALSE;
    {
        CSingleLock lock(&m_gatheredLock, TRUE);
        m_strGathered += lpszOutput;
        if (!m_bTakePosted)
            bPost = m_bTakePosted = TRUE;
        bFull = m_strGathered.size() >= (size_t)kGatheredMax;
    }
    if (bPost && !::PostMessageA(hWnd, WM_QM_APPENDOUTPUT, 0, 0)) {
        CSingleLock lock(&m_gatheredLock, TRUE);
        m_bTakePosted = FALSE;
    }
    // A full load waits until the window has taken it, or the run is
    // stopped; a window in a modal loop that dispatches no timers is asked
    // again now and then. A window still busy with its last take (a long
    // text makes each append slow) is not asked: the request would wait in
    // its queue ahead of the keys and the take timer, and the next one would
    // be there again before the window got to them.
    while (bFull && !m_bClosing && ::IsWindow(hWnd)) {
        if (!WaitUnlessStopped(m_hTaken, kTakeWait)) {
            if (IsStopRequested())
                return;
            const DWORD dwSinceTaken = ::GetTickCount() - (DWORD)::InterlockedCompareExchange(&m_dwTakenAt, 0, 0);
            if (!::InterlockedCompareExchange(&m_bTaking, 0, 0) && dwSinceTaken >= (DWORD)kTakeWait)
                ::PostMessageA(hWnd, WM_QM_APPENDOUTPUT, 0, 0);
        }
        CSingleLock lock(&m_gatheredLock, TRUE);
        bFull = m_strGathered.size() >= (size_t)kGatheredMax;
    }
}

void CProcessOutputView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTakeTimer) {
        CQXEdit::OnTimer(nIDEvent);
        return;
    }
    // The window's thread had its turn: the output is taken again.
    ::KillTimer(m_hWnd, kTakeTimer);
    m_dwTurnAt = ::GetTickCount();
    {
        CSingleLock lock(&m_gatheredLock, TRUE);
        m_bGivingWay = FALSE;
    }
    OnAppendOutput(0, 0);
}

void CProcessOutputView::OnChildEnded()
{
    // The last bytes of the run may still wait for the rest of a letter.
    HWND hWnd = m_hWnd;
    if (!m_bClosing && hWnd != NULL && ::IsWindow(hWnd))
        ::SendMessageA(hWnd, WM_QM_APPENDOUTPUT, kFlushHeld, 0);
    CProcessRedirector::OnChildEnded();
}

void CProcessOutputView::OnError(LPCSTR lpszError)
{
    if (m_bClosing)
        return;
    OnOutput("\r\nError message: ");
    OnOutput(lpszError);
}
