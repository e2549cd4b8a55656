// redirector.cpp - console programs on anonymous pipes.
#include "redirector.h"

#include "filehead.h"

#include <fx/codepage.h>

#include <string.h>
#include <vector>

IMPLEMENT_DYNAMIC(CProcessRedirector, CObject)

using fx::CloseAndClear;
using fx::OwnedHandle;

CProcessRedirector::CProcessRedirector()
    : m_hThread(NULL),
      m_hStopEvent(NULL),
      m_dwThreadId(0),
      m_dwWaitTime(100),
      m_hOutput(NULL),
      m_hProcess(NULL),
      m_dwStopTimeout(5000),
      m_bRunning(0)
{
}

CProcessRedirector::~CProcessRedirector()
{
    // The derived part is gone: only the base operations run from here.
    Close();
}

void CProcessRedirector::OnOutput(LPCSTR) {}
void CProcessRedirector::OnError(LPCSTR) {}
void CProcessRedirector::OnChildEnded()
{
    if (volatile LONG* pFlag = m_pToolRunning)
        ::InterlockedExchange(const_cast<LONG*>(pFlag), 0);
}

BOOL CProcessRedirector::IsRunning() const
{
    return ::InterlockedCompareExchange(const_cast<LONG*>(&m_bRunning), 0, 0) != 0;
}

BOOL CProcessRedirector::Open(LPCSTR lpszCmdLine)
{
    // The previous run gives way to this one: no end is reported, or the
    // owner's "tool running" state (set just before this call) would be
    // cleared while the new tool runs.
    CloseRun(FALSE);

    OwnedHandle hOutRead, hOutWrite, hErrWrite, hInRead, hInWrite, hOutReadOwn;
    DWORD dwError = 0;
    BOOL bStarted = FALSE;
    HANDLE hSelf = ::GetCurrentProcess();
    try {
        SECURITY_ATTRIBUTES sa;
        sa.nLength = sizeof(sa);
        sa.lpSecurityDescriptor = NULL;
        sa.bInheritHandle = TRUE;

        do {
            if (lpszCmdLine == NULL) {
                ::SetLastError(ERROR_INVALID_PARAMETER);
                break;
            }
            // Standard output and standard error share one pipe, so the
            // child's texts arrive in the order it wrote them.
            if (!::CreatePipe(&hOutRead, &hOutWrite, &sa, 0))
                break;
            if (!::DuplicateHandle(hSelf, hOutWrite.Get(), hSelf, &hErrWrite, 0, TRUE, DUPLICATE_SAME_ACCESS))
                break;
            // Standard input is an empty pipe whose writing end is closed
            // before the child starts: nobody types into a captured tool, so
            // a program that reads its input (a command prompt) sees the end
            // at once and finishes instead of waiting for Stop.
            if (!::CreatePipe(&hInRead, &hInWrite, &sa, 0))
                break;
            hInWrite.Close();
            // Our end must not be inherited, or the child would keep its own
            // pipe open and never see it close.
            if (!::DuplicateHandle(hSelf, hOutRead.Get(), hSelf, &hOutReadOwn, 0, FALSE, DUPLICATE_SAME_ACCESS))
                break;
            hOutRead.Close();

            STARTUPINFOA si;
            ::ZeroMemory(&si, sizeof(si));
            si.cb = sizeof(si);
            si.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
            si.wShowWindow = SW_HIDE;
            si.hStdInput = hInRead.Get();
            si.hStdOutput = hOutWrite.Get();
            si.hStdError = hErrWrite.Get();
            // The child inherits its three pipe ends and nothing else of
            // ours: a tool that lives on must not keep the editor's other
            // files and pipes open.
            HANDLE inherited[3] = {hInRead.Get(), hOutWrite.Get(), hErrWrite.Get()};
            SIZE_T cbAttributes = 0;
            ::InitializeProcThreadAttributeList(NULL, 1, 0, &cbAttributes);
            std::vector<BYTE> attributeBuffer(cbAttributes ? cbAttributes : 1);
            LPPROC_THREAD_ATTRIBUTE_LIST pAttributes = (LPPROC_THREAD_ATTRIBUTE_LIST)attributeBuffer.data();
            BOOL bAttributes = cbAttributes != 0 && ::InitializeProcThreadAttributeList(pAttributes, 1, 0, &cbAttributes);
            BOOL bHandleList = bAttributes && ::UpdateProcThreadAttribute(pAttributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                                          inherited, sizeof(inherited), NULL, NULL);
            STARTUPINFOEXA six;
            ::ZeroMemory(&six, sizeof(six));
            six.StartupInfo = si;
            six.StartupInfo.cb = sizeof(six);
            six.lpAttributeList = pAttributes;

            // CreateProcess may write into the command line.
            std::vector<char> cmdLine(lpszCmdLine, lpszCmdLine + ::strlen(lpszCmdLine) + 1);
            PROCESS_INFORMATION pi;
            ::ZeroMemory(&pi, sizeof(pi));
            BOOL bCreated = ::CreateProcessA(NULL, cmdLine.data(), NULL, NULL, TRUE,
                                             CREATE_NEW_CONSOLE | (bHandleList ? EXTENDED_STARTUPINFO_PRESENT : 0), NULL,
                                             NULL, bHandleList ? &six.StartupInfo : &si, &pi);
            DWORD dwCreateError = ::GetLastError();
            if (bAttributes)
                ::DeleteProcThreadAttributeList(pAttributes);
            if (!bCreated) {
                ::SetLastError(dwCreateError);
                break;
            }
            ::CloseHandle(pi.hThread);
            // The child holds its ends now.
            hOutWrite.Close();
            hErrWrite.Close();
            hInRead.Close();

            CSingleLock lock(&m_lock, TRUE);
            m_hProcess = pi.hProcess;
            m_hOutput = hOutReadOwn.Release();
            m_hStopEvent = ::CreateEventA(NULL, TRUE, FALSE, NULL);
            if (m_hStopEvent == NULL)
                break;
            // Started suspended, so the thread id is known before the reader
            // can look at it.
            DWORD dwThreadId = 0;
            HANDLE hThread = ::CreateThread(NULL, 0, &CProcessRedirector::ReaderThread, this, CREATE_SUSPENDED,
                                            &dwThreadId);
            if (hThread == NULL)
                break;
            m_hThread = hThread;
            m_dwThreadId = dwThreadId;
            ::InterlockedExchange(&m_bRunning, 1);
            m_decoder.Reset();
            ::ResumeThread(hThread);
            bStarted = TRUE;
        } while (false);
    } catch (...) {
        dwError = ::GetLastError();
        hOutRead.Close();
        hOutWrite.Close();
        hErrWrite.Close();
        hInRead.Close();
        hInWrite.Close();
        hOutReadOwn.Close();
        Close();
        ::SetLastError(dwError);
        throw;
    }
    if (bStarted)
        return TRUE;

    dwError = ::GetLastError();
    OnError(StartErrorText(dwError));
    hOutRead.Close();
    hOutWrite.Close();
    hErrWrite.Close();
    hInRead.Close();
    hInWrite.Close();
    hOutReadOwn.Close();
    Close();
    ::SetLastError(dwError);
    return FALSE;
}

CString CProcessRedirector::StartErrorText(DWORD dwError)
{
    CString strText;
    strText.Format("Redirect console error: %x\r\n", (unsigned)dwError);
    return strText;
}

int CProcessRedirector::ReadStdout()
{
    char buffer[READ_CHUNK + 1];
    for (;;) {
        // A child that prints without pause keeps the pipe full: look for a
        // stop request between pieces, not only when the pipe runs dry.
        if (m_hStopEvent != NULL && ::WaitForSingleObject(m_hStopEvent, 0) == WAIT_OBJECT_0)
            return 2;
        DWORD dwAvail = 0;
        DWORD dwRead = 0;
        BOOL bOk = ::PeekNamedPipe(m_hOutput, NULL, 0, NULL, &dwAvail, NULL);
        if (bOk) {
            if (dwAvail == 0)
                return 1;
            DWORD dwWant = dwAvail < (DWORD)READ_CHUNK ? dwAvail : (DWORD)READ_CHUNK;
            bOk = ::ReadFile(m_hOutput, buffer, dwWant, &dwRead, NULL);
            if (bOk && dwRead == 0)
                return 0;
        }
        if (!bOk) {
            DWORD dwError = ::GetLastError();
            if (dwError == ERROR_BROKEN_PIPE || dwError == ERROR_NO_DATA)
                return 0;
            OnError("Read stdout pipe error\r\n");
            return -1;
        }
        const std::string text = m_decoder.Decode(buffer, dwRead);
        if (!text.empty())
            OnOutput(text.c_str());
    }
}

BOOL CProcessRedirector::WaitUnlessStopped(HANDLE hEvent, DWORD dwTimeout)
{
    if (hEvent == NULL)
        return FALSE;
    if (m_hStopEvent == NULL)
        return ::WaitForSingleObject(hEvent, dwTimeout) == WAIT_OBJECT_0;
    HANDLE handles[2] = {m_hStopEvent, hEvent};
    return ::WaitForMultipleObjects(2, handles, FALSE, dwTimeout) == WAIT_OBJECT_0 + 1;
}

BOOL CProcessRedirector::IsStopRequested() const
{
    return m_hStopEvent != NULL && ::WaitForSingleObject(m_hStopEvent, 0) == WAIT_OBJECT_0;
}

void CToolOutputDecoder::Reset()
{
    m_form = kUnknown;
    m_strHeld.clear();
}

std::string CToolOutputDecoder::Finish()
{
    // Nothing more comes: a lone first byte is text of bytes; half a UTF-16
    // unit or a surrogate without its pair is no letter; bytes that waited
    // for the rest of a letter are text of the code page.
    std::string text;
    if (!m_strHeld.empty()) {
        if (m_form == kUnknown) {
            // A run too short to tell: one letter and a zero is taken as
            // one UTF-16 unit.
            const std::string& held = m_strHeld;
            m_form = held.size() == 2 && held[0] != 0 && held[1] == 0 ? kUtf16 : kBytes;
            if (m_form == kUtf16) {
                const std::string units = held;
                m_strHeld.clear();
                text = Decode(units.data(), units.size());
                if (!m_strHeld.empty())
                    text += "\xEF\xBF\xBD";
            }
        } else if (m_form == kUtf16) {
            text = "\xEF\xBF\xBD";
        }
        if (m_form == kBytes)
            text = DecodeBytes(NULL, 0, TRUE);
    }
    Reset();
    return text;
}

namespace {

// How many bytes the UTF-8 letter that ch leads takes (0: ch leads none).
size_t Utf8LeadLength(unsigned char ch)
{
    if (ch < 0x80)
        return 1;
    if (ch >= 0xC2 && ch <= 0xDF)
        return 2;
    if (ch >= 0xE0 && ch <= 0xEF)
        return 3;
    if (ch >= 0xF0 && ch <= 0xF4)
        return 4;
    return 0;
}

// Whether the n bytes at p, fewer than their letter takes, may be the start
// of a UTF-8 letter whose rest comes with the next piece.
bool StartsUtf8Letter(const unsigned char* p, size_t n)
{
    const size_t nNeed = Utf8LeadLength(p[0]);
    if (nNeed < 2 || n >= nNeed)
        return false;
    for (size_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return false;
    return true;
}

// Text in the code page of a console (the system's OEM code page), as UTF-8.
std::string ConsoleTextToUtf8(const std::string& bytes)
{
    const UINT nCodePage = fx::LegacyOemCodePage();
    const int nWide = ::MultiByteToWideChar(nCodePage, 0, bytes.data(), (int)bytes.size(), NULL, 0);
    if (nWide <= 0) {
        // No text of the code page either: each byte shows as a mark.
        std::string marks;
        for (size_t i = 0; i < bytes.size(); ++i)
            marks += "\xEF\xBF\xBD";
        return marks;
    }
    std::wstring wide((size_t)nWide, L'\0');
    ::MultiByteToWideChar(nCodePage, 0, bytes.data(), (int)bytes.size(), &wide[0], nWide);
    const int nOut = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), nWide, NULL, 0, NULL, NULL);
    std::string text((size_t)(nOut > 0 ? nOut : 0), '\0');
    if (nOut > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), nWide, &text[0], nOut, NULL, NULL);
    return text;
}

} // namespace

std::string CToolOutputDecoder::DecodeBytes(const unsigned char* p, size_t nBytes, BOOL bFinal)
{
    // A console program that is not told otherwise prints in the code page
    // of its console, the system's OEM code page (a path echoed by cmd, a
    // compiler's messages): what is no UTF-8 is taken as that code page's
    // text. A letter cut by the end of the piece waits for its rest.
    std::string bytes;
    bytes.swap(m_strHeld);
    if (p != NULL)
        bytes.append(reinterpret_cast<const char*>(p), nBytes);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    const UINT nCodePage = fx::LegacyOemCodePage();
    CPINFO info;
    const bool bDoubleByte = ::GetCPInfo(nCodePage, &info) && info.MaxCharSize > 1;
    std::string text, consoleText;
    text.reserve(n);
    auto flushConsoleText = [&] {
        if (!consoleText.empty()) {
            text += ConsoleTextToUtf8(consoleText);
            consoleText.clear();
        }
    };
    for (size_t i = 0; i < n;) {
        if (q[i] == 0) {
            flushConsoleText();
            text += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        const int nLetter = Utf8LetterLength(q + i, n - i);
        if (nLetter > 0) {
            flushConsoleText();
            text.append(bytes, i, (size_t)nLetter);
            i += (size_t)nLetter;
            continue;
        }
        if (!bFinal && StartsUtf8Letter(q + i, n - i)) {
            m_strHeld = bytes.substr(i);
            break;
        }
        // A letter of two bytes in a double-byte code page goes whole.
        if (bDoubleByte && ::IsDBCSLeadByteEx(nCodePage, q[i])) {
            if (i + 1 == n && !bFinal) {
                m_strHeld = bytes.substr(i);
                break;
            }
            if (i + 1 < n && q[i + 1] != 0) {
                consoleText.append(bytes, i, 2);
                i += 2;
                continue;
            }
        }
        consoleText += (char)q[i];
        ++i;
    }
    flushConsoleText();
    return text;
}

std::string CToolOutputDecoder::Decode(const char* pBytes, size_t nBytes)
{
    if (pBytes == NULL || nBytes == 0)
        return std::string();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pBytes);
    std::string first;
    if (m_form == kUnknown) {
        // The form shows in the first bytes: the byte-order mark, or units
        // at least a third of whose second bytes are zero, more than of
        // their first bytes (text of bytes with a zero in it has one now and
        // then, not in every other byte).
        first = m_strHeld;
        first.append(pBytes, nBytes);
        m_strHeld.clear();
        p = reinterpret_cast<const unsigned char*>(first.data());
        nBytes = first.size();
        const bool bMark = nBytes >= 2 && p[0] == 0xFF && p[1] == 0xFE;
        if (!bMark && nBytes < 4) {
            m_strHeld = first;
            return std::string();
        }
        size_t nOddZeros = 0, nEvenZeros = 0;
        const size_t nLook = nBytes < 64 ? nBytes & ~(size_t)1 : 64;
        for (size_t i = 0; i < nLook; i += 2) {
            nEvenZeros += p[i] == 0;
            nOddZeros += p[i + 1] == 0;
        }
        const bool bWide = bMark || (nOddZeros * 6 >= nLook && nOddZeros > nEvenZeros);
        m_form = bWide ? kUtf16 : kBytes;
        if (bMark) {
            p += 2;
            nBytes -= 2;
        }
    }
    if (m_form == kBytes)
        return DecodeBytes(p, nBytes, FALSE);
    std::string units = m_strHeld;
    units.append(reinterpret_cast<const char*>(p), nBytes);
    // A unit cut in two, or a high surrogate without its pair, waits.
    size_t nWhole = units.size() & ~(size_t)1;
    if (nWhole >= 2) {
        const unsigned nLast = (unsigned char)units[nWhole - 2] | ((unsigned char)units[nWhole - 1] << 8);
        if (nLast >= 0xD800 && nLast <= 0xDBFF)
            nWhole -= 2;
    }
    m_strHeld = units.substr(nWhole);
    std::wstring wide(nWhole / 2, L'\0');
    for (size_t i = 0; i < wide.size(); ++i) {
        const wchar_t ch = (wchar_t)((unsigned char)units[2 * i] | ((unsigned char)units[2 * i + 1] << 8));
        wide[i] = ch == 0 ? L'\xFFFD' : ch;
    }
    if (wide.empty())
        return std::string();
    const int nOut = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), NULL, 0, NULL, NULL);
    std::string text((size_t)(nOut > 0 ? nOut : 0), '\0');
    if (nOut > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), &text[0], nOut, NULL, NULL);
    return text;
}

DWORD WINAPI CProcessRedirector::ReaderThread(LPVOID lpParameter)
{
    CProcessRedirector* self = static_cast<CProcessRedirector*>(lpParameter);
    HANDLE handles[2] = {self->m_hProcess, self->m_hStopEvent};

    int nResult = self->ReadStdout();
    if (nResult == 2) {
        nResult = 1;
    } else if (nResult > 0) {
        for (;;) {
            DWORD dw = ::WaitForMultipleObjects(2, handles, FALSE, self->m_dwWaitTime);
            if (dw == WAIT_OBJECT_0) {
                // The child ended: its output is all in the pipe now.
                int nLast = self->ReadStdout();
                nResult = nLast == 2 ? 1 : (nLast > 0 ? 0 : nLast);
                break;
            }
            if (dw == WAIT_OBJECT_0 + 1) {
                nResult = 1;
                break;
            }
            nResult = self->ReadStdout();
            if (nResult == 2) {
                nResult = 1;
                break;
            }
            if (nResult <= 0)
                break;
        }
    }
    // What the decoder still holds is the end of the output.
    if (::WaitForSingleObject(self->m_hStopEvent, 0) != WAIT_OBJECT_0) {
        const std::string rest = self->m_decoder.Finish();
        if (!rest.empty())
            self->OnOutput(rest.c_str());
    }
    // A run that was stopped is reported by whoever stopped it.
    self->CloseRun(::WaitForSingleObject(self->m_hStopEvent, 0) != WAIT_OBJECT_0);
    return (DWORD)nResult;
}

void CProcessRedirector::CloseRunHandles(BOOL bAll)
{
    CloseAndClear(m_hProcess);
    CloseAndClear(m_hOutput);
    if (bAll) {
        CloseAndClear(m_hThread);
        CloseAndClear(m_hStopEvent);
        m_dwThreadId = 0;
    }
}

BOOL CProcessRedirector::WaitHandlingSentMessages(HANDLE hThread, DWORD dwTimeout)
{
    DWORD dwStart = ::GetTickCount();
    MSG msg;
    // Messages sent before the wait began are not "new" for the wait below.
    ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    for (;;) {
        DWORD dwElapsed = ::GetTickCount() - dwStart;
        if (dwElapsed >= dwTimeout)
            return ::WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0;
        DWORD dw = ::MsgWaitForMultipleObjects(1, &hThread, FALSE, dwTimeout - dwElapsed, QS_SENDMESSAGE);
        if (dw == WAIT_OBJECT_0)
            return TRUE;
        if (dw == WAIT_OBJECT_0 + 1) {
            ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            continue;
        }
        if (dw == WAIT_TIMEOUT)
            return FALSE;
        // The wait itself failed: fall back to a plain wait.
        dwElapsed = ::GetTickCount() - dwStart;
        return ::WaitForSingleObject(hThread, dwElapsed < dwTimeout ? dwTimeout - dwElapsed : 0) == WAIT_OBJECT_0;
    }
}

void CProcessRedirector::Close()
{
    CloseRun(TRUE);
}

void CProcessRedirector::CloseRun(BOOL bNotify)
{
    const DWORD dwSelf = ::GetCurrentThreadId();
    HANDLE hWait = NULL;
    BOOL bReader = FALSE;
    BOOL bOtherReader = FALSE;
    {
        CSingleLock lock(&m_lock, TRUE);
        if (m_hThread != NULL) {
            if (m_dwThreadId == dwSelf) {
                bReader = TRUE;
            } else {
                bOtherReader = TRUE;
                // A handle of our own for the wait: another Close may close
                // the object's handle meanwhile.
                if (!::DuplicateHandle(::GetCurrentProcess(), m_hThread, ::GetCurrentProcess(), &hWait, 0, FALSE,
                                       DUPLICATE_SAME_ACCESS))
                    hWait = NULL;
                if (m_hStopEvent != NULL)
                    ::SetEvent(m_hStopEvent);
            }
        }
    }

    if (hWait != NULL || bOtherReader) {
        // Without a handle of our own the object's handle serves: nothing
        // else closes it while the reader may still run.
        HANDLE h = hWait != NULL ? hWait : m_hThread;
        if (!WaitHandlingSentMessages(h, m_dwStopTimeout)) {
            OnError("The redir thread is dead\r\n");
            ::TerminateThread(h, (DWORD)-2);
            ::WaitForSingleObject(h, 1000);
        }
        if (hWait != NULL)
            ::CloseHandle(hWait);
    }

    {
        CSingleLock lock(&m_lock, TRUE);
        // The reader closes what it read from, but leaves its own thread
        // handle and the stop event to the next Close from outside (a new
        // run, a stop, the destructor), which first waits for it to end.
        CloseRunHandles(!bReader);
        ::InterlockedExchange(&m_bRunning, 0);
    }
    if (bNotify)
        OnChildEnded();
}
