// functionlist.h - CFunctionList, the list box of the Function List pane: the
// routines of the active text document, the one holding the caret selected,
// a double click moves the caret to one.
//
// The scan. A refresh (AttachView, then Refresh) restarts timer 59600; when
// it fires, the interface thread copies the document's text into the text
// snapshot, hands it to the pane's worker under the lock and sets the start
// event. The worker, a thread that lives as long as the window, takes the
// snapshot under the lock (from then on it is the worker's alone: the
// interface thread never frees a snapshot the worker reads), loads it into
// a hidden editor of its own thread, scans it (funcscan.h) and brings the
// list box up to date under the lock, sending it list-box messages. A
// refresh asked for while a scan runs is kept: its snapshot waits in the
// hand-over (a newer one replaces it) and the event stays set, so the worker
// scans it as soon as the running scan ends.
//
// The list box update. The worker, holding the lock, sends the list box
// one message that carries the whole update (the names, the items they
// replace); the list box makes it on its own thread, item by item. (Sent
// item by item from the worker, each list-box message would cross threads:
// under Wine that takes a quarter of a millisecond, ten seconds for a first
// list of 40,000 routines, while a double click waits for the lock.)
//
// The lock guards the hand-over, the listed entries (what the list box
// shows, item for item) and the list box update. The interface thread,
// while it waits for the lock, answers the messages the worker sends it;
// caret tracking does not wait at all (it tries again shortly, and after
// each update the worker asks the interface thread to track the caret).
//
// Another document. AttachView with another editor or language drops what
// a running scan of the one before would list; another text (not a second
// view of the same one), or none, empties the list at once: the list
// follows the new text when its scan ends. AttachView(NULL): a document
// without routines (hex, compare or preview) is active, or the document
// went away.
//
// Destroying the window stops the worker: the running scan ends at its next
// step and the destruction waits for the worker, five seconds at most. What
// the two threads share lives as long as either of them.
//
// The items. The list box keeps its own copy of every name, as a list box
// with strings does; the pane keeps the entries packed beside it, and
// compares a new scan's names with those instead of reading the items
// back. A no-data (owner-data) list box would keep no names, but it has no
// strings: the system then hands other processes (accessibility tools,
// LB_GETTEXT from outside) no names, typing a letter does not move to the
// next name that starts with it, and the single line "Language not
// supported" could not carry its item data.
#pragma once

#include <fx/fx.h>
#include <fx/ui.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "funcscan.h"

class CMFCScintilla;

class CFunctionList : public CListBox {
    DECLARE_DYNAMIC(CFunctionList)
public:
    CFunctionList();
    ~CFunctionList() override;

    enum {
        TIMER_REFRESH = 59600,
        TIMER_TRACK = 59601, // caret tracking once the worker lets the lock go
        WM_QM_FUNCTIONS_LISTED = WM_APP + 0x116, // posted by the worker after an update
        WM_QM_UPDATE_LIST = WM_APP + 0x117,      // sent by the worker: lParam the update to make
    };
    static const char* const kNotSupported; // "Language not supported"
    // How long the window's destruction waits for a running scan to stop.
    static const DWORD kStopWaitMs = 5000;

    // The active text view's editor and its language id (the LEXERID of the
    // view's syntax configuration, -1 when it has none). NULL: no text
    // document is active; the list empties.
    void AttachView(CMFCScintilla* pEditor, int nLanguageId);
    // The window of the attached editor (NULL when none).
    HWND GetAttachedWindow() const { return m_hAttached; }
    // Restarts the refresh timer (the main frame passes 10 ms).
    void Refresh(UINT nElapse);
    // Selects the routine that holds the editor's caret, or nothing, unless
    // the list box has the focus.
    void TrackCaret(CMFCScintilla* pEditor);

    // The listed routines, one per item (a copy, taken under the lock).
    std::vector<FunctionEntry> GetEntries() const;
    // Scans listed so far (for tests).
    int GetScanCount() const;
    // True while a snapshot waits or a scan runs (for tests).
    bool IsScanning() const;

    static UINT AFX_CDECL WorkerThread(LPVOID pParam);

    // Brings a list box up to date with the names without touching the items
    // that stay: where an item differs and the name stands a little further
    // down, the items in between are deleted (the rest moves up); otherwise the
    // name is inserted; surplus items at the end go. Names compare
    // case-sensitively. bNotSupported shows the single line "Language not
    // supported" with item data -1. The items are read from the list box.
    static void UpdateList(HWND hList, const std::vector<std::string>& names, bool bNotSupported);

    // The items as the update finds them: how many there are and the text
    // of each, asked for in order from the first, by its place among them
    // (nOld) and where it stands in the list box at that moment (nAt).
    struct Items {
        size_t nCount;
        std::function<std::string(size_t nOld, size_t nAt)> text;
    };
    // The items the list box holds, read from it.
    static Items ListBoxItems(HWND hList);
    // The same update with nNames names, the name of item i read through
    // name(i), over the items the list box holds as old describes them.
    // The update stops early when *pRun turns 0 (the window going away).
    // False when the list box does not hold the names afterwards (it
    // refused an item, or the update stopped).
    static bool UpdateList(HWND hList, size_t nNames, const std::function<const char*(size_t)>& name,
                           bool bNotSupported, const Items& old, const volatile LONG* pRun = nullptr);

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg LRESULT OnFunctionsListed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUpdateList(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct State;
    struct Snapshot;
    struct ListUpdate;

    // The source editor (the one the caret was last tracked in) and the
    // attached editor, while their windows live, else NULL.
    CMFCScintilla* SourceEditor() const;
    CMFCScintilla* AttachedEditor() const;
    // Copies the attached editor's text into a snapshot and hands it to the
    // worker.
    void TakeSnapshot();
    // The worker: its loop and one scan of the waiting snapshot (false when
    // none waits).
    static void RunWorker(State& state);
    static bool ScanSnapshot(State& state);
    // The worker's hidden editor holding the snapshot's text.
    static bool CreateHiddenEditor(CMFCScintilla& editor, const Snapshot& snapshot);
    // Shows a finished scan (worker thread, under the lock).
    static void UpdateList(State& state, CFunctionEntries& entries, bool bNotSupported, unsigned nGeneration);
    void StopWorker();

    std::shared_ptr<State> m_pState; // shared with the worker
    bool m_bWorker;                  // the worker was started
    HANDLE m_hWorker;                // the worker thread, waited for when the window goes

    // Interface thread only.
    CMFCScintilla* m_pSource; // not owned; checked against m_hSource before use
    HWND m_hSource;
    CMFCScintilla* m_pAttached; // the editor AttachView was last given
    HWND m_hAttached;
    sptr_t m_pAttachedDocument = 0; // the attached editor's text (its component document)
    int m_nLanguageId;
    bool m_bRefreshArmed = false; // TIMER_REFRESH is set
    ULONGLONG m_nRefreshDue = 0;  // the scan waits until then (GetTickCount64)
    ULONGLONG m_nRefreshFires = 0; // when the set timer fires
};
