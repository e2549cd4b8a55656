// tooloutput.h - the tool-output window: a multi-line edit control that runs
// an external tool and shows what it prints. The toolkit's edit (CQXEdit)
// gives it the context menu and the edit commands.
#pragma once

#include <string>

#include <fx/fx.h>
#include <fx/ui.h>

#include <qx/edit.h>

#include "redirector.h"

class CProcessOutputView : public CQXEdit, public CProcessRedirector {
    DECLARE_DYNAMIC(CProcessOutputView)
public:
    CProcessOutputView();
    ~CProcessOutputView() override;

    // Empties the window, then starts the command line (see
    // CProcessRedirector::Open). The caller sets the current folder.
    BOOL RunCommand(LPCSTR lpszCmdLine);

    // Appends text at the end of the window and scrolls it into view (the
    // calling thread may be any thread).
    void AppendText(LPCSTR lpszText);
    // Empties the window, then shows the text (a report, not a tool's run).
    void ReplaceText(LPCSTR lpszText);

    // Message that carries a piece of text to the window's thread (wParam
    // kFlushHeld: no text, the bytes held back are shown as they are). The
    // output gathered since the window last took it comes first.
    enum {
        kFlushHeld = 1,
        WM_QM_APPENDOUTPUT = WM_APP + 0x115
    };
    // A tool's output gathered for the window up to this many bytes before
    // the reader waits for the window to take it.
    enum {
        kGatheredMax = 64 * 1024
    };
    // The timer that takes the output once the window's thread had its turn.
    enum {
        kTakeTimer = 0x5115,
        // A tool's output is taken without pause for this long (ms) before
        // the window's thread gets its turn at input and painting...
        kTakeStretch = 50,
        // ...and a reader with a full load asks again after this long (ms)
        // (a modal loop that dispatches no timers).
        kTakeWait = 250
    };

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg LRESULT OnAppendOutput(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    void OnOutput(LPCSTR lpszOutput) override;
    void OnError(LPCSTR lpszError) override;
    void OnChildEnded() override;

    DECLARE_MESSAGE_MAP()

private:
    // Empties the output gathered for the window (a new run, a report).
    void DropGathered();
    // Appends text at the end of the window (window thread only).
    void AppendAtEnd(const std::string& text);
    // Empties the window's last line (a CR of a progress display).
    void EmptyLastLine();

    // Set while the object is going: the window no longer takes output.
    volatile LONG m_bClosing;
    // A tool's output that waits for the window's thread (under
    // m_gatheredLock), and whether a message to take it is on its way.
    // Each append costs the edit control about as much for a piece of 255
    // bytes as for many of them together.
    CCriticalSection m_gatheredLock;
    std::string m_strGathered;
    BOOL m_bTakePosted;
    // Set while the window's thread has its turn (the take timer runs): the
    // reader posts nothing, or the posted takes would come ahead of input.
    BOOL m_bGivingWay;
    // Auto reset: set each time the window has taken what was gathered.
    HANDLE m_hTaken;
    // Set while the window's thread appends a take, and when it last ended
    // one: a reader with a full load asks again only of a window that has
    // taken nothing for kTakeWait, not of one that is busy appending (each
    // such request would come ahead of input, painting and the take timer).
    volatile LONG m_bTaking;
    volatile LONG m_dwTakenAt;
    // When the window's thread last had its turn (window thread only).
    DWORD m_dwTurnAt;
    // A CR ended the text appended so far (window thread only): with an LF
    // after it, it ends the line; with anything else, the line starts over.
    BOOL m_bCarriageReturn;
    // The start of a letter of several bytes that the last piece ended in:
    // it is shown with the rest of it, which the next piece brings (window
    // thread only).
    std::string m_strHeld;
};
