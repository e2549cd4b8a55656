// functionlist.cpp - the Function List pane's list box and its worker.
#include "functionlist.h"

#include <stdio.h>

#include <algorithm>
#include <deque>
#include <new>

#include <qx/fonts.h>

#include "scintillawrap.h"

const char* const CFunctionList::kNotSupported = "Language not supported";

// ===========================================================================
// The list box update

namespace {

std::string ItemText(HWND hList, int nIndex)
{
    const CString text = fx::ListEntryText(hList, nIndex, fx::LIST_BOX);
    return std::string(text.GetString(), (size_t)text.GetLength());
}

int ItemCount(HWND hList)
{
    return (int)::SendMessageA(hList, LB_GETCOUNT, 0, 0);
}

// How far down an item is looked for before it counts as new.
const size_t kLookAhead = 256;

// The items that stood in the list box when an update began and are still
// in it: each is asked for once, when the update first looks at it, and
// kept only while the update may still look at it (the current one and
// those up to the look-ahead below it). A large list's texts are not copied
// whole.
class COldItems {
public:
    explicit COldItems(const CFunctionList::Items& items) : m_items(items), m_nLeft(items.nCount) {}

    // How many of them are left; they stand from the current position on.
    size_t Left() const { return m_nLeft; }
    // The text of the one nAhead places below the current position nPos
    // (nAhead < Left()).
    const std::string& Ahead(size_t nAhead, size_t nPos)
    {
        while (m_window.size() <= nAhead)
            m_window.push_back(m_items.text(m_nPassed + m_window.size(), nPos + m_window.size()));
        return m_window[nAhead];
    }
    // The next n were kept or deleted.
    void Pass(size_t n)
    {
        m_window.erase(m_window.begin(), m_window.begin() + (ptrdiff_t)std::min(n, m_window.size()));
        m_nLeft -= n;
        m_nPassed += n;
    }

private:
    const CFunctionList::Items& m_items;
    size_t m_nLeft;
    size_t m_nPassed = 0;
    std::deque<std::string> m_window; // the next ones, from the current position
};

} // namespace

CFunctionList::Items CFunctionList::ListBoxItems(HWND hList)
{
    int nCount = ItemCount(hList);
    return {nCount > 0 ? (size_t)nCount : 0, [hList](size_t, size_t nAt) { return ItemText(hList, (int)nAt); }};
}

void CFunctionList::UpdateList(HWND hList, const std::vector<std::string>& names, bool bNotSupported)
{
    UpdateList(
        hList, names.size(), [&names](size_t i) { return names[i].c_str(); }, bNotSupported, ListBoxItems(hList));
}

bool CFunctionList::UpdateList(HWND hList, size_t nNames, const std::function<const char*(size_t)>& name,
                               bool bNotSupported, const Items& items, const volatile LONG* pRun)
{
    if (bNotSupported) {
        if (items.nCount == 1 && items.text(0, 0) == CFunctionList::kNotSupported)
            return true;
        ::SendMessageA(hList, LB_RESETCONTENT, 0, 0);
        LRESULT nIndex = ::SendMessageA(hList, LB_ADDSTRING, 0, (LPARAM)CFunctionList::kNotSupported);
        ::SendMessageA(hList, LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)-1);
        return nIndex == 0;
    }
    COldItems old(items);
    // The list does not redraw item by item (a large file changes
    // thousands); it is drawn once at the end when anything changed.
    bool bChanged = false;
    bool bHolds = true;
    auto change = [&]() {
        if (!bChanged)
            ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
        bChanged = true;
    };
    if (items.nCount == 0 && nNames > 0) {
        // An empty list takes room for every item at once instead of
        // growing item by item.
        change();
        ::SendMessageA(hList, LB_INITSTORAGE, (WPARAM)nNames, 0);
    }
    // Items before position i are final; the old items left stand from i on.
    size_t i = 0;
    for (; i < nNames; i++) {
        if (pRun != nullptr && *pRun == 0) {
            bHolds = false;
            break;
        }
        const char* pszName = name(i);
        if (old.Left() > 0) {
            if (old.Ahead(0, i) == pszName) {
                old.Pass(1);
                continue;
            }
            // The name a little further down: the routines in between were
            // removed, the rest moves up. Otherwise the name is new here.
            size_t nLimit = std::min(old.Left(), 1 + kLookAhead);
            size_t nFound = 1;
            while (nFound < nLimit && old.Ahead(nFound, i) != pszName)
                nFound++;
            if (nFound < nLimit) {
                change();
                for (size_t k = 0; k < nFound; k++)
                    ::SendMessageA(hList, LB_DELETESTRING, (WPARAM)i, 0);
                old.Pass(nFound + 1);
                continue;
            }
        }
        change();
        LRESULT nAt = ::SendMessageA(hList, LB_INSERTSTRING, (WPARAM)i, (LPARAM)pszName);
        if (nAt != (LRESULT)i) {
            // The list box refused the item (no memory): what it shows is
            // no longer known item for item.
            bHolds = false;
            break;
        }
    }
    // Old items left over at the end.
    if (bHolds) {
        for (size_t n = nNames + old.Left(); n > nNames; n--) {
            change();
            ::SendMessageA(hList, LB_DELETESTRING, (WPARAM)(n - 1), 0);
        }
    }
    if (bChanged) {
        ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hList, NULL, TRUE);
    }
    return bHolds;
}

// ===========================================================================
// What the interface thread and the worker share

// A copy of the text, with what the worker needs to scan it.
struct CFunctionList::Snapshot {
    std::unique_ptr<char[]> pText; // length + 1 bytes, the last one 0
    Sci_Position nLength = 0;
    int nLanguageId = -1;
    int nCodePage = SC_CP_UTF8;
    unsigned nGeneration = 0; // of the document and language it was taken for
};

// The update the worker sends the list box (WM_QM_UPDATE_LIST).
struct CFunctionList::ListUpdate {
    size_t nNames;
    std::function<const char*(size_t)> name;
    bool bNotSupported;
    const Items& old;
    const volatile LONG* pRun;
    bool bHolds; // set by the list box
};

// Lives as long as the window or the worker, whichever is longer.
struct CFunctionList::State {
    CCriticalSection lock;
    HANDLE hStart = NULL;   // the start event: auto-reset, set when a snapshot waits or the worker must stop
    volatile LONG bRun = 1; // the run flag, cleared when the window goes
    volatile LONG bStop = 0; // set with it: the running scan ends at its next step
    HWND hList = NULL;

    // Under the lock.
    std::unique_ptr<Snapshot> pSnapshot; // handed over, not yet taken by the worker
    unsigned nGeneration = 0;            // moves on when another document or language is attached, or none
    CFunctionEntries listed;             // what the list box lists, item for item
    bool bListedNotSupported = false;    // it shows "Language not supported" instead
    bool bListedKnown = true;            // it holds exactly that (else it is read back)
    bool bScanning = false;              // the worker holds a snapshot
    int nScans = 0;                      // scans listed

    ~State()
    {
        if (hStart != NULL)
            ::CloseHandle(hStart);
    }

    // The items of the list box as the listed entries describe them.
    CFunctionList::Items ListedItems()
    {
        if (bListedNotSupported)
            return {1, [](size_t, size_t) { return std::string(CFunctionList::kNotSupported); }};
        auto pReader = std::make_shared<CFunctionEntries::Reader>(listed);
        const CFunctionEntries* pListed = &listed;
        return {listed.size(), [pListed, pReader](size_t nOld, size_t) mutable {
                    if (pReader->Index() != nOld)
                        pReader = std::make_shared<CFunctionEntries::Reader>(*pListed, nOld);
                    const char* pszName = pReader->NextName();
                    return std::string(pszName != nullptr ? pszName : "");
                }};
    }
};

namespace {

// The lock taken on the interface thread: while the worker holds it, it may
// be sending the list box messages that this thread has to answer.
class CAnsweringLock {
public:
    explicit CAnsweringLock(CCriticalSection& lock) : m_lock(lock)
    {
        while (!::TryEnterCriticalSection(&m_lock.m_sect)) {
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 1, QS_SENDMESSAGE);
            MSG msg;
            ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }
    ~CAnsweringLock() { m_lock.Unlock(); }
    CAnsweringLock(const CAnsweringLock&) = delete;
    CAnsweringLock& operator=(const CAnsweringLock&) = delete;

private:
    CCriticalSection& m_lock;
};

// Thrown from a step of the scan when the window is going away.
struct ScanStopped {
};

} // namespace

// ===========================================================================
// CFunctionList

IMPLEMENT_DYNAMIC(CFunctionList, CListBox)

BEGIN_MESSAGE_MAP(CFunctionList, CListBox)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(CFunctionList::WM_QM_FUNCTIONS_LISTED, OnFunctionsListed)
    ON_MESSAGE(CFunctionList::WM_QM_UPDATE_LIST, OnUpdateList)
END_MESSAGE_MAP()

CFunctionList::CFunctionList()
    : m_pState(std::make_shared<State>()), m_bWorker(false), m_hWorker(NULL), m_pSource(NULL), m_hSource(NULL),
      m_pAttached(NULL), m_hAttached(NULL), m_nLanguageId(-1)
{
}

CFunctionList::~CFunctionList()
{
    if (m_hWnd != NULL)
        DestroyWindow();
    StopWorker();
}

int CFunctionList::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CListBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)GetGlobalUIFonts()->GetNormalFont(), 1);
    State& state = *m_pState;
    state.hList = m_hWnd;
    state.hStart = ::CreateEventA(NULL, FALSE, FALSE, NULL);
    if (state.hStart == NULL) {
        printf("CreateEvent error: %d\n", (int)::GetLastError());
        return 0;
    }
    // The worker holds the shared state as long as it runs; it is started
    // suspended so that its handle can be kept to wait for it.
    std::unique_ptr<std::shared_ptr<State>> pParam(new std::shared_ptr<State>(m_pState));
    CWinThread* pThread = AfxBeginThread(&CFunctionList::WorkerThread, pParam.get(), THREAD_PRIORITY_BELOW_NORMAL,
                                         0, CREATE_SUSPENDED);
    if (pThread == NULL)
        return 0;
    pParam.release();
    if (!::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(), &m_hWorker, SYNCHRONIZE,
                           FALSE, 0))
        m_hWorker = NULL;
    m_bWorker = true;
    // The thread object deletes itself when the thread ends.
    pThread->ResumeThread();
    return 0;
}

void CFunctionList::OnDestroy()
{
    CListBox::OnDestroy();
    m_bRefreshArmed = false; // the window's timers go with it
    StopWorker();
}

void CFunctionList::StopWorker()
{
    State& state = *m_pState;
    ::InterlockedExchange(&state.bRun, 0);
    ::InterlockedExchange(&state.bStop, 1);
    // Set, not pulsed: a worker between two waits sees it too.
    if (state.hStart != NULL)
        ::SetEvent(state.hStart);
    if (m_hWorker != NULL) {
        // The worker may be sending the list box a message: those are
        // answered while the wait lasts.
        const DWORD dwStart = ::GetTickCount();
        for (;;) {
            const DWORD dwSpent = ::GetTickCount() - dwStart;
            if (dwSpent >= kStopWaitMs)
                break;
            DWORD dwWait = ::MsgWaitForMultipleObjects(1, &m_hWorker, FALSE, kStopWaitMs - dwSpent, QS_SENDMESSAGE);
            if (dwWait != WAIT_OBJECT_0 + 1)
                break;
            MSG msg;
            ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        // A worker still running ends on its own; what it uses lives on
        // with it.
        ::CloseHandle(m_hWorker);
        m_hWorker = NULL;
    }
    m_bWorker = false;
    // The text and the entries go now unless the worker still holds the lock.
    if (::TryEnterCriticalSection(&state.lock.m_sect)) {
        state.pSnapshot.reset();
        state.listed.Clear();
        state.bListedNotSupported = false;
        state.lock.Unlock();
    }
}

CMFCScintilla* CFunctionList::SourceEditor() const
{
    if (m_pSource == NULL || m_hSource == NULL || !::IsWindow(m_hSource))
        return NULL;
    return CWnd::FromHandlePermanent(m_hSource) == m_pSource ? m_pSource : NULL;
}

CMFCScintilla* CFunctionList::AttachedEditor() const
{
    if (m_pAttached == NULL || m_hAttached == NULL || !::IsWindow(m_hAttached))
        return NULL;
    return CWnd::FromHandlePermanent(m_hAttached) == m_pAttached ? m_pAttached : NULL;
}

void CFunctionList::AttachView(CMFCScintilla* pEditor, int nLanguageId)
{
    HWND hEditor = pEditor != NULL ? pEditor->GetSafeHwnd() : NULL;
    const bool bOther = pEditor != m_pAttached || hEditor != m_hAttached || nLanguageId != m_nLanguageId;
    // The text the editor shows: another pane of a split window shows the
    // same one.
    const sptr_t pDocument = hEditor != NULL ? pEditor->GetDocPointer() : 0;
    const bool bOtherText = pDocument == 0 || pDocument != m_pAttachedDocument;
    m_pSource = m_pAttached = pEditor;
    m_hSource = m_hAttached = hEditor;
    m_pAttachedDocument = pDocument;
    m_nLanguageId = nLanguageId;
    if (!bOther && pEditor != NULL)
        return;
    State& state = *m_pState;
    if (pEditor == NULL && m_hWnd != NULL) {
        KillTimer(TIMER_REFRESH);
        m_bRefreshArmed = false;
    }
    std::unique_ptr<Snapshot> pDropped;
    CAnsweringLock lock(state.lock);
    // What is waiting or being scanned belongs to the document before.
    state.nGeneration++;
    pDropped = std::move(state.pSnapshot);
    // Nothing of another text stays listed: its routines' places mean
    // nothing in this one (the caret would select them, a double click go
    // to their lines) until this one's scan lists its own.
    if (bOtherText) {
        state.listed.Clear();
        state.bListedNotSupported = false;
        state.bListedKnown = true;
        if (m_hWnd != NULL)
            ResetContent();
    }
}

void CFunctionList::Refresh(UINT nElapse)
{
    // Every change of the text asks again: a command that changes every line
    // of a long text asks hundreds of thousands of times. The timer is set
    // once; each request only moves the moment of the scan on, and a timer
    // that fires before that moment waits again for the rest.
    const ULONGLONG nDue = ::GetTickCount64() + nElapse;
    m_nRefreshDue = nDue;
    if (m_bRefreshArmed && nDue >= m_nRefreshFires)
        return;
    m_nRefreshFires = nDue;
    m_bRefreshArmed = SetTimer(TIMER_REFRESH, nElapse, NULL) != 0;
}

void CFunctionList::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_REFRESH) {
        KillTimer(TIMER_REFRESH);
        m_bRefreshArmed = false;
        const ULONGLONG nNow = ::GetTickCount64();
        if (nNow < m_nRefreshDue) {
            m_nRefreshFires = m_nRefreshDue;
            m_bRefreshArmed = SetTimer(TIMER_REFRESH, (UINT)(m_nRefreshDue - nNow), NULL) != 0;
            if (m_bRefreshArmed)
                return;
        }
        TakeSnapshot();
    } else if (nIDEvent == TIMER_TRACK) {
        KillTimer(TIMER_TRACK);
        if (CMFCScintilla* pEditor = SourceEditor())
            TrackCaret(pEditor);
    }
    CListBox::OnTimer(nIDEvent);
}

void CFunctionList::TakeSnapshot()
{
    CMFCScintilla* pEditor = AttachedEditor();
    State& state = *m_pState;
    if (pEditor == NULL || !m_bWorker)
        return;
    std::unique_ptr<Snapshot> pSnapshot(new (std::nothrow) Snapshot);
    if (pSnapshot == nullptr)
        return;
    const Sci_Position nLength = pEditor->GetLength();
    const Sci_Position nBuffer = std::max<Sci_Position>(nLength, 1) + 1;
    pSnapshot->pText.reset(new (std::nothrow) char[(size_t)nBuffer]);
    // No memory for the copy: the list keeps what it shows.
    if (pSnapshot->pText == nullptr)
        return;
    pSnapshot->pText[0] = '\0';
    pEditor->Call(SCI_GETTEXT, (uptr_t)nBuffer, (sptr_t)pSnapshot->pText.get());
    pSnapshot->nLength = nLength;
    pSnapshot->nLanguageId = m_nLanguageId;
    pSnapshot->nCodePage = (int)pEditor->Call(SCI_GETCODEPAGE);
    std::unique_ptr<Snapshot> pReplaced;
    {
        CAnsweringLock lock(state.lock);
        pSnapshot->nGeneration = state.nGeneration;
        // One still waiting was never taken by the worker: the newer text
        // replaces it.
        pReplaced = std::move(state.pSnapshot);
        state.pSnapshot = std::move(pSnapshot);
    }
    ::SetEvent(state.hStart);
}

// ===========================================================================
// The worker

UINT CFunctionList::WorkerThread(LPVOID pParam)
{
    std::shared_ptr<State> pState;
    {
        std::unique_ptr<std::shared_ptr<State>> pOwner(static_cast<std::shared_ptr<State>*>(pParam));
        pState = *pOwner;
    }
    RunWorker(*pState);
    return 0;
}

void CFunctionList::RunWorker(State& state)
{
    while (state.bRun) {
        if (::WaitForSingleObject(state.hStart, INFINITE) != WAIT_OBJECT_0)
            continue;
        if (!state.bRun)
            break;
        // One snapshot after another while refreshes wait: a refresh asked
        // for during a scan is scanned when it ends.
        while (state.bRun && ScanSnapshot(state)) {
        }
    }
}

bool CFunctionList::CreateHiddenEditor(CMFCScintilla& editor, const Snapshot& snapshot)
{
    if (!editor.CreateWorkerWindow("FunctionListEditor"))
        return false;
    // A document without styles (the scan reads none), with room for the
    // whole text at once: it does not grow (and copy itself) while the text
    // goes in.
    sptr_t pDocument = editor.Call(SCI_CREATEDOCUMENT, (uptr_t)snapshot.nLength + 1, SC_DOCUMENTOPTION_STYLES_NONE);
    if (pDocument != 0) {
        editor.Call(SCI_SETDOCPOINTER, 0, pDocument);
        editor.Call(SCI_RELEASEDOCUMENT, 0, pDocument);
        editor.Call(SCI_SETUNDOCOLLECTION, 0);
    }
    editor.Call(SCI_SETCODEPAGE, (uptr_t)snapshot.nCodePage);
    editor.Call(SCI_ADDTEXT, (uptr_t)snapshot.nLength, (sptr_t)snapshot.pText.get());
    return editor.GetLength() == snapshot.nLength;
}

bool CFunctionList::ScanSnapshot(State& state)
{
    std::unique_ptr<Snapshot> pSnapshot;
    {
        CSingleLock lock(&state.lock, TRUE);
        pSnapshot = std::move(state.pSnapshot);
        state.bScanning = pSnapshot != nullptr;
    }
    if (pSnapshot == nullptr)
        return false;
    const int nLanguageId = pSnapshot->nLanguageId;
    const unsigned nGeneration = pSnapshot->nGeneration;
    bool bComplete = false;
    bool bNotSupported = false;
    CFunctionEntries entries;
    CMFCScintilla editor;
    try {
        const bool bLoaded = CreateHiddenEditor(editor, *pSnapshot);
        // The hidden editor holds the text now.
        pSnapshot.reset();
        if (bLoaded) {
            CFunctionScan scan(editor);
            scan.SetListOnly(true);
            scan.SetCancelFlag(&state.bStop);
            ScanPace pace;
            pace.step = [&state] {
                if (state.bStop)
                    throw ScanStopped();
            };
            scan.SetPace(pace);
            bNotSupported = !scan.SetLanguage(nLanguageId);
            bComplete = bNotSupported || scan.Run();
            if (bComplete)
                entries = scan.TakeTopLevelEntries();
        }
    } catch (const ScanStopped&) {
        bComplete = false;
    } catch (const std::bad_alloc&) {
        // No memory for the copy or the entries: the list keeps what it shows.
        bComplete = false;
    }
    pSnapshot.reset();
    // The copy goes before the list box takes the names.
    if (editor.m_hWnd != NULL)
        editor.DestroyWindow();
    if (bComplete && state.bRun)
        UpdateList(state, entries, bNotSupported, nGeneration);
    CSingleLock lock(&state.lock, TRUE);
    state.bScanning = false;
    return true;
}

void CFunctionList::UpdateList(State& state, CFunctionEntries& entries, bool bNotSupported, unsigned nGeneration)
{
    {
        CSingleLock lock(&state.lock, TRUE);
        // A scan of the document or language before, or a window going away.
        if (!state.bRun || nGeneration != state.nGeneration)
            return;
        bool bHolds;
        {
            // The names are read one after another from the packed entries.
            std::unique_ptr<CFunctionEntries::Reader> pReader(new CFunctionEntries::Reader(entries));
            auto name = [&](size_t i) {
                if (pReader->Index() != i)
                    pReader.reset(new CFunctionEntries::Reader(entries, i));
                return pReader->NextName();
            };
            const Items old = state.bListedKnown ? state.ListedItems() : ListBoxItems(state.hList);
            ListUpdate update = {entries.size(), name, bNotSupported, old, &state.bRun, false};
            ::SendMessageA(state.hList, WM_QM_UPDATE_LIST, 0, (LPARAM)&update);
            bHolds = update.bHolds;
        }
        state.listed = std::move(entries);
        state.bListedNotSupported = bNotSupported;
        state.bListedKnown = bHolds;
        state.nScans++;
    }
    // The caret's routine is selected in the new list.
    ::PostMessageA(state.hList, WM_QM_FUNCTIONS_LISTED, 0, 0);
}

// ===========================================================================
// Reading the list on the interface thread

LRESULT CFunctionList::OnUpdateList(WPARAM, LPARAM lParam)
{
    ListUpdate& update = *reinterpret_cast<ListUpdate*>(lParam);
    update.bHolds = UpdateList(m_hWnd, update.nNames, update.name, update.bNotSupported, update.old, update.pRun);
    return 0;
}

LRESULT CFunctionList::OnFunctionsListed(WPARAM, LPARAM)
{
    if (CMFCScintilla* pEditor = SourceEditor())
        TrackCaret(pEditor);
    return 0;
}

void CFunctionList::TrackCaret(CMFCScintilla* pEditor)
{
    m_pSource = pEditor;
    m_hSource = pEditor != NULL ? pEditor->GetSafeHwnd() : NULL;
    if (pEditor == NULL || m_hWnd == NULL)
        return;
    State& state = *m_pState;
    // While the worker holds the lock, the caret is tracked a little later.
    if (!::TryEnterCriticalSection(&state.lock.m_sect)) {
        SetTimer(TIMER_TRACK, 20, NULL);
        return;
    }
    bool bFocused = ::GetFocus() == m_hWnd;
    if (!bFocused) {
        int nSel = GetCurSel();
        ptrdiff_t nFound = state.listed.FindContaining(pEditor->GetCurrentPos());
        if (nFound < 0)
            SetCurSel(-1);
        else if ((int)nFound != nSel)
            SetCurSel((int)nFound);
    }
    state.lock.Unlock();
}

void CFunctionList::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CListBox::OnLButtonDblClk(nFlags, point);
    CMFCScintilla* pEditor = SourceEditor();
    bool bEmpty;
    {
        CAnsweringLock lock(m_pState->lock);
        const CFunctionEntries& listed = m_pState->listed;
        bEmpty = listed.empty();
        int nSel = GetCurSel();
        if (!bEmpty && pEditor != NULL && nSel >= 0 && nSel < (int)listed.size())
            pEditor->GotoLine(listed[(size_t)nSel].nLine, TRUE);
    }
    if (!bEmpty && pEditor != NULL)
        pEditor->SetFocus();
}

std::vector<FunctionEntry> CFunctionList::GetEntries() const
{
    CAnsweringLock lock(m_pState->lock);
    return m_pState->listed.ToVector();
}

int CFunctionList::GetScanCount() const
{
    CAnsweringLock lock(m_pState->lock);
    return m_pState->nScans;
}

bool CFunctionList::IsScanning() const
{
    CAnsweringLock lock(m_pState->lock);
    return m_pState->pSnapshot != nullptr || m_pState->bScanning;
}
