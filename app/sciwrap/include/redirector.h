// redirector.h - runs a console program on anonymous pipes and hands its
// output, piece by piece, to a virtual operation.
//
// One run at a time: Open starts the child with its standard output and
// error on one pipe and an empty, closed pipe as its standard input (a tool
// that reads its input ends instead of waiting), and a reader thread that
// polls the output pipe, the child process and a stop event every 100 ms. The run ends when the child
// has ended and its output is drained, when a read fails, or when Close is
// called. The child process itself is never terminated: stopping ends the
// reading, and the child then finds its pipes closed.
//
// Threads: OnOutput, OnError and OnChildEnded run on the reader thread
// (OnError also on the caller of Open/Close). Close may be called from any
// thread; while it waits for the reader it keeps handling the messages that
// other threads send to the caller's windows, so a reader that is writing
// into a window of the waiting thread never deadlocks it. Every handle is
// closed exactly once, whichever thread ends the run.
//
// Derived classes whose OnOutput touches their own members must call Close
// in their own destructor: the base destructor stops the run only after the
// derived part is gone.
#pragma once

#include <fx/fx.h>

#include <string>

// A run's output as the text handed to OnOutput (UTF-8). A console program
// writes bytes (UTF-8, or the code page of its console, the system's OEM
// code page) or, asked to (cmd /u, WMIC, programs of the .NET kind),
// UTF-16: a run whose first bytes are a UTF-16 byte-order mark or a letter
// followed by a zero byte is taken as UTF-16 LE and turned into UTF-8, a unit
// or a surrogate pair cut between two pieces kept whole. In output of bytes
// each UTF-8 letter stays as it is and the other bytes are read in the OEM
// code page, a letter cut between two pieces kept whole. A zero byte would
// end the zero-terminated piece: it is handed on as U+FFFD, and the text
// after it is shown too.
class CToolOutputDecoder {
public:
    // A new run: its form is not known yet.
    void Reset();
    // The text of the next nBytes bytes of the run (empty when they only
    // start a letter that the next piece finishes).
    std::string Decode(const char* pBytes, size_t nBytes);
    // The end of the run: the text of what still waits.
    std::string Finish();

private:
    // Output of bytes: UTF-8 letters as they are, other bytes as text of the
    // system's OEM code page; bFinal: nothing more comes, nothing waits.
    std::string DecodeBytes(const unsigned char* p, size_t nBytes, BOOL bFinal);

    enum Form { kUnknown, kBytes, kUtf16 };
    Form m_form = kUnknown;
    std::string m_strHeld; // bytes that wait for the rest of their letter
};

class CProcessRedirector : public CObject {
    DECLARE_DYNAMIC(CProcessRedirector)
public:
    CProcessRedirector();
    ~CProcessRedirector() override;

    // Starts lpszCmdLine (program and arguments, as for CreateProcess) in the
    // current folder. TRUE when the child runs and the reader has started;
    // FALSE after OnError("Redirect console error: %x\r\n") otherwise, with
    // the system error code left in GetLastError().
    BOOL Open(LPCSTR lpszCmdLine);
    // Stops the run (see above); safe when nothing runs. Always ends with
    // OnChildEnded. (A run that ends by itself calls OnChildEnded from the
    // reader thread; a run that Open replaces reports no end.)
    virtual void Close();

    // TRUE from a successful Open until the run is over.
    BOOL IsRunning() const;

    // The main frame's tool-running flag: the frame sets it when it starts a
    // tool here, and it is cleared (with InterlockedExchange, on the reader
    // thread) when the run is over. NULL: nothing to clear.
    void SetToolRunningFlag(volatile LONG* pFlag) { ::InterlockedExchangePointer((PVOID*)&m_pToolRunning, (PVOID)pFlag); }

    // The reader's poll interval (100 ms from construction).
    DWORD GetWaitTime() const { return m_dwWaitTime; }
    void SetWaitTime(DWORD dwMilliseconds) { m_dwWaitTime = dwMilliseconds ? dwMilliseconds : 1; }
    // How long Close waits for the reader before ending it by force
    // (5000 ms from construction).
    DWORD GetStopTimeout() const { return m_dwStopTimeout; }
    void SetStopTimeout(DWORD dwMilliseconds) { m_dwStopTimeout = dwMilliseconds; }

    // Largest piece handed to OnOutput in one call.
    enum {
        READ_CHUNK = 255
    };

    // The message of a run that could not start, for the system error code:
    // "Redirect console error: <code in hex>\r\n".
    static CString StartErrorText(DWORD dwError);

protected:
    // A piece of the child's output (standard output and error, in the order
    // written), zero-terminated; a line may be split between two pieces.
    virtual void OnOutput(LPCSTR lpszOutput);
    // A message of the redirector itself.
    virtual void OnError(LPCSTR lpszError);
    // The run is over: clears the tool-running flag.
    virtual void OnChildEnded();
    // From the destructor of a derived class, before it stops the run: its
    // end then clears no flag (the flag's owner may be gone already).
    void DropToolRunningFlag() { SetToolRunningFlag(NULL); }

    // Reads what waits in the output pipe, in pieces of READ_CHUNK bytes:
    // 1 when the pipe is empty, 0 when the child closed its end, -1 after a
    // read error (reported through OnError), 2 when a stop was requested.
    int ReadStdout();

    // On the reader thread (from OnOutput): waits up to dwTimeout ms for
    // hEvent. FALSE when the run is being stopped (at once) or the time ran
    // out.
    BOOL WaitUnlessStopped(HANDLE hEvent, DWORD dwTimeout);
    // On the reader thread: TRUE once the run is being stopped.
    BOOL IsStopRequested() const;

private:
    static DWORD WINAPI ReaderThread(LPVOID lpParameter);
    // Close, with or without the OnChildEnded report.
    void CloseRun(BOOL bNotify);
    // Closes the handles of the run; the reader thread's own handle and the
    // stop event only when bAll (the reader is known to be gone).
    void CloseRunHandles(BOOL bAll);
    // Waits for hThread up to dwTimeout ms while handling sent messages.
    static BOOL WaitHandlingSentMessages(HANDLE hThread, DWORD dwTimeout);

    HANDLE m_hThread;    // reader thread (NULL when no run was started)
    HANDLE m_hStopEvent; // manual reset, one per run
    DWORD m_dwThreadId;
    DWORD m_dwWaitTime; // poll interval of the reader
    HANDLE m_hOutput;   // our read end of the child's standard output and error
    HANDLE m_hProcess;  // the child
    DWORD m_dwStopTimeout;
    volatile LONG m_bRunning;
    volatile LONG* volatile m_pToolRunning = NULL;
    mutable CCriticalSection m_lock;
    CToolOutputDecoder m_decoder; // the reader thread's alone
};
