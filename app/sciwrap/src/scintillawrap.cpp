// scintillawrap.cpp - CMFCScintilla: creation, direct calls, look and
// languages.
#include "scintillawrap.h"

#include <string.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include <SciLexer.h>

#include "apphelpers.h"
#include <qx/drawing.h>
#include "lexerconfig.h"
#include "regexguard.h"
#include "wholechars.h"

IMPLEMENT_DYNAMIC(CMFCScintilla, CWnd)

BEGIN_MESSAGE_MAP(CMFCScintilla, CWnd)
    ON_WM_CREATE()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenuMessage)
    ON_MESSAGE(WM_KEYDOWN, OnContextMenuKey)
    ON_MESSAGE(WM_SYSKEYDOWN, OnContextMenuKey)
    ON_WM_TIMER()
    ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMessage)
    ON_MESSAGE(WM_MOUSEHWHEEL, OnMouseHWheelMessage)
    ON_MESSAGE(CMFCScintilla::WM_QM_TOOLOUTPUT, OnToolOutputPiece)
END_MESSAGE_MAP()

const char* const CMFCScintilla::kWindowClass = "Scintilla";

namespace {

// Lexilla's factory "CreateLexer" (name -> ILexer5*), exported by the same
// DLL that registers "Scintilla".
typedef void*(WINAPI* CreateLexerProc)(const char* name);

CreateLexerProc LexerFactory()
{
    static CreateLexerProc s_pfn = [] {
        HMODULE hModule = ::GetModuleHandleA("scilexer.dll");
        return hModule ? (CreateLexerProc)(void*)::GetProcAddress(hModule, "CreateLexer") : (CreateLexerProc)NULL;
    }();
    return s_pfn;
}

// Messages of the old component that Scintilla 5 dropped (styles have 8 bits).
const UINT kSetStyleBits = 2090;
const UINT kGetStyleBitsNeeded = 4011;

} // namespace

// ---------------------------------------------------------------------------
int CScintillaRulerHook::ScrollOffset(int nBar)
{
    if (m_hWnd == NULL)
        return 0;
    if (nBar == SB_HORZ)
        return (int)::SendMessageA(m_hWnd, SCI_GETXOFFSET, 0, 0);
    LRESULT nFirst = ::SendMessageA(m_hWnd, SCI_GETFIRSTVISIBLELINE, 0, 0);
    LRESULT nHeight = ::SendMessageA(m_hWnd, SCI_TEXTHEIGHT, 0, 0);
    return (int)(nFirst * nHeight);
}

// ---------------------------------------------------------------------------
CMFCScintilla::CMFCScintilla()
    : m_hOutputTurn(NULL), m_dwOutputTurnAt(0), m_bOutputTurnPending(FALSE), m_nIndicator(1), m_bWorkerWindow(FALSE), m_pfnDirect(NULL), m_ptrDirect(0), m_dwWindowThread(0), m_nSetting2900(0), m_bClosing(0),
      m_bSearchTooComplex(FALSE),
      m_bSearchPatternInvalid(FALSE),
      m_pCommandBudget(NULL),
      m_nSearchAnchor(0),
      m_nSidewaysWheel(0)
{
}

CMFCScintilla::~CMFCScintilla()
{
    // A tool still writing into this window stops first (its output would
    // reach a window that is going away).
    ::InterlockedExchange(&m_bClosing, 1);
    DropToolRunningFlag();
    CProcessRedirector::Close();
    if (m_hOutputTurn != NULL)
        ::CloseHandle(m_hOutputTurn);
    m_ruler.Detach();
}

sptr_t CMFCScintilla::Call(UINT nMsg, uptr_t wParam, sptr_t lParam) const
{
    if (m_pfnDirect == NULL || m_ptrDirect == 0)
        return 0;
    // The component belongs to its window's thread.
    if (::GetCurrentThreadId() != m_dwWindowThread) {
        HWND hWnd = m_hWnd;
        return hWnd != NULL && ::IsWindow(hWnd) ? (sptr_t)::SendMessageA(hWnd, nMsg, wParam, lParam) : 0;
    }
    return m_pfnDirect(m_ptrDirect, nMsg, wParam, lParam);
}

sptr_t CMFCScintilla::Send(UINT nMsg, uptr_t wParam, sptr_t lParam)
{
    switch (nMsg) {
    case MSG_SETLEXERLANGUAGE:
        return SetLexerLanguage((LPCSTR)lParam) ? 1 : 0;
    case MSG_MARGIN_BACK:
        SetMarginBackColour((int)wParam, (COLORREF)lParam);
        return 0;
    case MSG_SETTING_2900:
        SendSetting2900((int)wParam);
        return 0;
    case kSetStyleBits:
        return 0;
    case kGetStyleBitsNeeded:
        return 8;
    default:
        return Call(nMsg, wParam, lParam);
    }
}

void CMFCScintilla::SetBlockSelect(BOOL bOn)
{
    static const struct {
        int nKey;
        int nStream; // the component's own command for Shift+key
        int nRect;   // its rectangular counterpart
    } kKeys[] = {
        {SCK_DOWN, SCI_LINEDOWNEXTEND, SCI_LINEDOWNRECTEXTEND},
        {SCK_UP, SCI_LINEUPEXTEND, SCI_LINEUPRECTEXTEND},
        {SCK_LEFT, SCI_CHARLEFTEXTEND, SCI_CHARLEFTRECTEXTEND},
        {SCK_RIGHT, SCI_CHARRIGHTEXTEND, SCI_CHARRIGHTRECTEXTEND},
        {SCK_HOME, SCI_VCHOMEEXTEND, SCI_VCHOMERECTEXTEND},
        {SCK_END, SCI_LINEENDEXTEND, SCI_LINEENDRECTEXTEND},
        {SCK_PRIOR, SCI_PAGEUPEXTEND, SCI_PAGEUPRECTEXTEND},
        {SCK_NEXT, SCI_PAGEDOWNEXTEND, SCI_PAGEDOWNRECTEXTEND},
    };
    for (const auto& k : kKeys)
        Call(SCI_ASSIGNCMDKEY, (uptr_t)(k.nKey + (SCMOD_SHIFT << 16)), bOn ? k.nRect : k.nStream);
}

int CMFCScintilla::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    ::SendMessageA(m_hWnd, SCI_SETINDICATORCURRENT, (WPARAM)m_nIndicator, 0);
    m_pfnDirect = (SciFnDirect)::SendMessageA(m_hWnd, SCI_GETDIRECTFUNCTION, 0, 0);
    m_ptrDirect = (sptr_t)::SendMessageA(m_hWnd, SCI_GETDIRECTPOINTER, 0, 0);
    if (m_pfnDirect == NULL || m_ptrDirect == 0)
        return -1;
    m_dwWindowThread = ::GetCurrentThreadId();
    // The editor shows its own context menu on the button's press; the
    // component's own menu would follow it on the release.
    Call(SCI_USEPOPUP, SC_POPUP_NEVER);
    if (!m_bWorkerWindow)
        m_ruler.Attach(m_hWnd, TRUE, TRUE);
    return 0;
}

BOOL CMFCScintilla::CreateWorkerWindow(LPCSTR lpszWindowName)
{
    m_bWorkerWindow = TRUE;
    if (!CreateEx(0, kWindowClass, lpszWindowName, 0, 0, 0, 0, 0, HWND_MESSAGE, NULL))
        return FALSE;
    Call(SCI_SETUNDOCOLLECTION, 0);
    Call(SCI_SETMODEVENTMASK, 0);
    return TRUE;
}

HWND CMFCScintilla::ContextMenuTarget() const
{
    // Commands go to the active document window, which routes them to its
    // view; without an MDI frame, to the window that holds the editor.
    CWnd* pMain = AfxGetMainWnd();
    HWND hMain = pMain ? pMain->GetSafeHwnd() : NULL;
    if (hMain != NULL) {
        HWND hClient = ::FindWindowExA(hMain, NULL, "MDICLIENT", NULL);
        if (hClient != NULL) {
            HWND hActive = (HWND)::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0);
            if (hActive != NULL)
                return hActive;
        }
    }
    HWND hParent = ::GetParent(m_hWnd);
    return hParent != NULL ? hParent : hMain;
}

// The component keeps the text's sideways scrolling by the wheel within its
// own horizontal bar's range; with that bar hidden (the panes of a split
// window share the splitter's bar) the range is empty, and Shift and the
// wheel, or a tilt of the wheel, took the text back to its left edge. Here
// the wheel scrolls it as the component does with its bar shown: the
// system's characters per notch (turned towards the user or tilted left:
// to the right, as the component takes them), in the component's own
// column steps, up to the scroll width less the text's width.
BOOL CMFCScintilla::ScrollSidewaysByWheel(WPARAM wParam)
{
    if (Call(SCI_GETHSCROLLBAR) != 0 || Call(SCI_GETWRAPMODE) != SC_WRAP_NONE)
        return FALSE;
    m_nSidewaysWheel += (short)HIWORD(wParam);
    const int nNotches = m_nSidewaysWheel / WHEEL_DELTA;
    m_nSidewaysWheel -= nNotches * WHEEL_DELTA;
    if (nNotches == 0)
        return TRUE;
    UINT nChars = 3;
    if (!::SystemParametersInfoA(SPI_GETWHEELSCROLLCHARS, 0, &nChars, 0))
        nChars = 3;
    const int nBefore = (int)Call(SCI_GETXOFFSET);
    Call(SCI_LINESCROLL, (uptr_t)(intptr_t)(-nNotches * (int)nChars), 0);
    CRect rc;
    GetClientRect(&rc);
    int nTextWidth = rc.Width() - (int)(Call(SCI_GETMARGINLEFT) + Call(SCI_GETMARGINRIGHT));
    for (int i = 0; i < (int)Call(SCI_GETMARGINS); ++i)
        nTextWidth -= (int)Call(SCI_GETMARGINWIDTHN, (uptr_t)i);
    nTextWidth = std::max(nTextWidth, 1);
    const int nLast = std::max((int)Call(SCI_GETSCROLLWIDTH), nTextWidth - 1) - nTextWidth + 1;
    if ((int)Call(SCI_GETXOFFSET) > std::max(nLast, nBefore))
        Call(SCI_SETXOFFSET, (uptr_t)std::max(nLast, nBefore));
    return TRUE;
}

LRESULT CMFCScintilla::OnMouseWheelMessage(WPARAM wParam, LPARAM)
{
    const WORD wKeys = LOWORD(wParam);
    if ((wKeys & MK_SHIFT) && !(wKeys & MK_CONTROL) && ScrollSidewaysByWheel(wParam))
        return 0;
    return Default();
}

LRESULT CMFCScintilla::OnMouseHWheelMessage(WPARAM wParam, LPARAM)
{
    if (ScrollSidewaysByWheel(wParam))
        return 0;
    return Default();
}

void CMFCScintilla::OnRButtonDown(UINT, CPoint point)
{
    POINT pt = {point.x, point.y};
    ::ClientToScreen(m_hWnd, &pt);
    ShowContextMenu(pt);
}

// Shift+F10 opens the menu below the caret, or inside the top-left corner
// when the caret is scrolled out of sight. The key is taken here rather
// than left to the default procedure: that would also send the window's
// root the menu-bar key on F10's release, which closes the menu just opened.
LRESULT CMFCScintilla::OnContextMenuKey(WPARAM wParam, LPARAM lParam)
{
    if (wParam != VK_F10 || !(::GetKeyState(VK_SHIFT) & 0x8000) || (::GetKeyState(VK_CONTROL) & 0x8000) ||
        (lParam & (1 << 29)))
        return Default();
    ShowContextMenuAtCaret();
    return 0;
}

// A request with no point comes from the keyboard (the context-menu key):
// the menu opens at the caret as for Shift+F10. One from the mouse (the
// right button's release) is left to the component: the press has shown
// the menu already.
LRESULT CMFCScintilla::OnContextMenuMessage(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    if ((short)LOWORD(lParam) != -1 || (short)HIWORD(lParam) != -1)
        return Default();
    ShowContextMenuAtCaret();
    return 0;
}

void CMFCScintilla::ShowContextMenuAtCaret()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const Sci_Position nCaret = Call(SCI_GETCURRENTPOS);
    POINT pt = {(int)Call(SCI_POINTXFROMPOSITION, 0, nCaret), (int)Call(SCI_POINTYFROMPOSITION, 0, nCaret)};
    pt.y += (int)Call(SCI_TEXTHEIGHT, (uptr_t)Call(SCI_LINEFROMPOSITION, (uptr_t)nCaret));
    if (!rcClient.PtInRect(pt))
        pt = POINT{rcClient.left + 5, rcClient.top + 5};
    ::ClientToScreen(m_hWnd, &pt);
    ShowContextMenu(pt);
}

void CMFCScintilla::ShowContextMenu(POINT pt)
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != NULL && ::IsWindow(pMain->GetSafeHwnd()) &&
        pMain->SendMessage(WM_EDITOR_CONTEXTMENU, IDR_EDITOR_CONTEXT, MAKELPARAM(pt.x, pt.y)) != 0)
        return;
    HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_EDITOR_CONTEXT));
    if (hMenu == NULL)
        return;
    HMENU hPopup = ::GetSubMenu(hMenu, 0);
    HWND hTarget = ContextMenuTarget();
    if (hPopup != NULL && hTarget != NULL)
        ::TrackPopupMenu(hPopup, TPM_RIGHTBUTTON, pt.x, pt.y, 0, hTarget, NULL);
    ::DestroyMenu(hMenu);
}

BOOL CMFCScintilla::RunCommand(LPCSTR lpszCmdLine)
{
    if (m_hOutputTurn == NULL)
        m_hOutputTurn = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    m_dwOutputTurnAt = ::GetTickCount();
    return Open(lpszCmdLine);
}

void CMFCScintilla::OnOutput(LPCSTR lpszOutput)
{
    if (m_bClosing || lpszOutput == NULL)
        return;
    HWND hWnd = m_hWnd;
    if (::GetCurrentThreadId() == m_dwWindowThread || hWnd == NULL || !::IsWindow(hWnd)) {
        AppendToolOutput(lpszOutput);
        return;
    }
    // On the reader thread: the piece is handed to the window's thread.
    if (m_hOutputTurn != NULL)
        ::ResetEvent(m_hOutputTurn);
    if (::SendMessageA(hWnd, WM_QM_TOOLOUTPUT, 0, (LPARAM)lpszOutput) == kGiveWay)
        WaitUnlessStopped(m_hOutputTurn, kOutputTurnWait);
}

LRESULT CMFCScintilla::OnToolOutputPiece(WPARAM, LPARAM lParam)
{
    LPCSTR lpszText = (LPCSTR)lParam;
    if (lpszText != NULL && !m_bClosing)
        AppendToolOutput(lpszText);
    // A tool that prints without pause sends its next piece as soon as this
    // one is taken, and a sent message is handled ahead of input and
    // painting: the window would neither paint nor answer the mouse and the
    // keys (nor reach "Stop User Tool") until the tool ends. After a stretch
    // of output the reader waits for a timer, which comes only once this
    // thread has nothing else to do.
    if (m_hOutputTurn == NULL)
        return 0;
    if (!m_bOutputTurnPending) {
        if (::GetTickCount() - m_dwOutputTurnAt < (DWORD)kOutputStretch)
            return 0;
        if (!::SetTimer(m_hWnd, kOutputTurnTimer, USER_TIMER_MINIMUM, NULL))
            return 0;
        m_bOutputTurnPending = TRUE;
    }
    return kGiveWay;
}

void CMFCScintilla::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kOutputTurnTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    ::KillTimer(m_hWnd, kOutputTurnTimer);
    m_bOutputTurnPending = FALSE;
    m_dwOutputTurnAt = ::GetTickCount();
    if (m_hOutputTurn != NULL)
        ::SetEvent(m_hOutputTurn);
}

void CMFCScintilla::AppendToolOutput(LPCSTR lpszText)
{
    const Sci_Position nLength = lpszText != NULL ? (Sci_Position)::strlen(lpszText) : 0;
    if (nLength <= 0 || m_hWnd == NULL)
        return;
    // Added where the caret is, the rest of a build's messages would land
    // among the lines above as soon as the user clicked into them.
    const Sci_Position nEnd = GetLength();
    const BOOL bFollow = GetCurrentPos() == nEnd && GetAnchor() == nEnd && Call(SCI_GETSELECTIONS) <= 1;
    Call(SCI_APPENDTEXT, (uptr_t)nLength, (sptr_t)lpszText);
    if (bFollow)
        GotoPos(GetLength());
}

void CMFCScintilla::OnError(LPCSTR lpszError)
{
    if (lpszError == NULL)
        return;
    OnOutput("\r\nError message: ");
    OnOutput(lpszError);
}

// ---------------------------------------------------------------------------
// Forwarding with a little logic

void CMFCScintilla::AddText(LPCSTR lpszText, Sci_Position nLength)
{
    if (lpszText == NULL)
        return;
    if (nLength == 0)
        nLength = (Sci_Position)::strlen(lpszText);
    if (nLength > 0)
        Call(SCI_ADDTEXT, (uptr_t)nLength, (sptr_t)lpszText);
}

void CMFCScintilla::ReplaceAllText(LPCSTR lpszText)
{
    Call(SCI_SELECTALL);
    Call(SCI_TARGETFROMSELECTION);
    Call(SCI_REPLACETARGET, (uptr_t)-1, (sptr_t)(lpszText ? lpszText : ""));
}

void CMFCScintilla::ReplaceSelectedText(LPCSTR lpszText)
{
    if (!HasSelection())
        return;
    Call(SCI_TARGETFROMSELECTION);
    Call(SCI_REPLACETARGET, (uptr_t)-1, (sptr_t)(lpszText ? lpszText : ""));
}

void CMFCScintilla::GotoLine(Sci_Position nLine, BOOL bEnsureVisible)
{
    if (bEnsureVisible)
        Call(SCI_ENSUREVISIBLEENFORCEPOLICY, (uptr_t)nLine);
    Call(SCI_GOTOLINE, (uptr_t)nLine);
}

void CMFCScintilla::ShowPos(Sci_Position nPos)
{
    Call(SCI_ENSUREVISIBLEENFORCEPOLICY, (uptr_t)LineFromPosition(nPos));
    GotoPos(nPos);
    ScrollCaret();
}

const char* const CMFCScintilla::kPatternTooComplex =
    "The regular expression is too complex for a line of this document (pattern too complex): the search "
    "was stopped there.";

Sci_Position CMFCScintilla::SearchInTarget(LPCSTR lpszText, Sci_Position nLength)
{
    if (lpszText == NULL)
        return -1;
    return Call(SCI_SEARCHINTARGET, (uptr_t)nLength, (sptr_t)lpszText);
}

const char* const CMFCScintilla::kPatternInvalid = "The regular expression '%s' is not valid.";

Sci_Position CMFCScintilla::SearchRangeBounded(LPCSTR lpszText, Sci_Position nLength, Sci_Position nStart,
                                               Sci_Position nEnd)
{
    ResetSearchOutcome();
    const Sci_Position nFound = SearchRangeInRuns(lpszText, nLength, nStart, nEnd);
    // -2: a regular expression that cannot be compiled (the component says
    // so for its C++11 ones, the model for the others); the target stays as
    // it was.
    if (nFound == -2) {
        m_bSearchPatternInvalid = TRUE;
        Call(SCI_SETSTATUS, SC_STATUS_OK);
        return -1;
    }
    return nFound;
}

Sci_Position CMFCScintilla::SearchRangeInRuns(LPCSTR lpszText, Sci_Position nLength, Sci_Position nStart,
                                              Sci_Position nEnd)
{
    // One call for both ends: a command searches again after each match.
    Call(SCI_SETTARGETRANGE, (uptr_t)nStart, nEnd);
    if (lpszText == NULL)
        return -1;
    const int nFlags = GetSearchFlags();
    if (!(nFlags & SCFIND_REGEXP) || (nFlags & SCFIND_CXX11REGEX))
        return Call(SCI_SEARCHINTARGET, (uptr_t)nLength, (sptr_t)lpszText);

    // The component's regular expressions backtrack without a limit and
    // match one line at a time. A target with lines long enough to be costly
    // for this pattern is therefore searched in runs of lines: the model runs
    // over each costly line until one of them holds a match, then the
    // component searches the run up to that line (at the cost the model has
    // just spent), and so on. Runs end at line ends, so each line is searched
    // over the same part as in one search of the whole target, and they are
    // kept short at first, so a match near the start costs little more than
    // it did.
    // A command searches with one pattern again and again: the model of the
    // last pattern of this thread is kept.
    // In a UTF-8 text the component is given the pattern written to match
    // whole characters (see wholechars.h).
    struct CompiledGuard {
        std::string strPattern;
        int nFlags = -1;
        BOOL bUtf8 = FALSE;
        bool bInvalid = false;
        std::string strSearch; // what the component searches for
        CRegexGuard guard;
    };
    static thread_local CompiledGuard t_last;
    const BOOL bUtf8 = GetCodePage() == SC_CP_UTF8;
    if (t_last.nFlags != nFlags || t_last.bUtf8 != bUtf8 || t_last.strPattern.size() != (size_t)nLength ||
        t_last.strPattern.compare(0, std::string::npos, lpszText, (size_t)nLength) != 0) {
        t_last.strPattern.assign(lpszText, (size_t)nLength);
        t_last.nFlags = nFlags;
        t_last.bUtf8 = bUtf8;
        t_last.bInvalid = CRegexGuard::CompileError(lpszText, (size_t)nLength, nFlags) != nullptr;
        t_last.strSearch = bUtf8 && !t_last.bInvalid ? WholeCharacterPattern(lpszText, (size_t)nLength, nFlags)
                                                     : t_last.strPattern;
        t_last.guard.Compile(t_last.strSearch.data(), t_last.strSearch.size(), nFlags);
    }
    // The component finds nothing for a pattern it cannot compile, and says
    // nothing: it is not asked.
    if (t_last.bInvalid)
        return -2;
    lpszText = t_last.strSearch.c_str();
    nLength = (Sci_Position)t_last.strSearch.size();
    CRegexGuard& guard = t_last.guard;
    const Sci_Position nFrom = GetTargetStart();
    const Sci_Position nTo = GetTargetEnd();
    const Sci_Position nLow = std::min(nFrom, nTo);
    const Sci_Position nHigh = std::max(nFrom, nTo);
    if ((uint64_t)(nHigh - nLow) < guard.ShortestCostlyLine())
        return Call(SCI_SEARCHINTARGET, (uptr_t)nLength, (sptr_t)lpszText);

    int64_t ownBudget = CRegexGuard::kSearchBudget;
    int64_t* pBudget = m_pCommandBudget != NULL ? m_pCommandBudget : &ownBudget;
    const BOOL bBackward = nFrom > nTo;
    const Sci_Position nStep = bBackward ? -1 : 1;
    const Sci_Position nLastLine = LineFromPosition(nTo);
    Sci_Position nRunStart = nFrom;
    Sci_Position nLine = LineFromPosition(nFrom);
    // Bytes in a run before the component searches it: a few lines at
    // first, as a command that replaces match after match searches again
    // right after each one, and its next match is usually near.
    Sci_Position nRunLimit = 256;
    // A line shorter than the shortest costly one needs no probe, and the
    // lines that lie wholly within that many bytes are passed over at once.
    const uint64_t nShortestCostly = guard.ShortestCostlyLine();
    const Sci_Position nCheapSpan = nShortestCostly == 0 ? 0 : (Sci_Position)std::min<uint64_t>(nShortestCostly - 1, 1 << 30);
    for (;;) {
        // Probe lines from here until one holds a match, the run is long
        // enough or the target ends.
        Sci_Position nWalked = nRunStart; // the run reaches this far so far
        for (;; nLine += nStep) {
            // Pass over the cheap lines between here and the first byte past
            // the cheap span, never beyond the run's limit: that byte's line
            // is the next one looked at.
            const Sci_Position nSpan = std::min(nCheapSpan, nRunLimit - (bBackward ? nRunStart - nWalked : nWalked - nRunStart));
            if (nSpan > 0) {
                const Sci_Position nBeyond = LineFromPosition(bBackward ? std::max(nWalked - nSpan, nLow)
                                                                        : std::min(nWalked + nSpan, nHigh));
                if (bBackward ? nBeyond < nLine : nBeyond > nLine)
                    nLine = bBackward ? std::max(nBeyond, nLastLine) : std::min(nBeyond, nLastLine);
            }
            const Sci_Position nStart = std::max(PositionFromLine(nLine), nLow);
            const Sci_Position nEnd = std::min(GetLineEndPosition(nLine), nHigh);
            nWalked = bBackward ? nStart : nEnd;
            if (nEnd > nStart && guard.MayRunAway((size_t)(nEnd - nStart))) {
                const char* pText = (const char*)Call(SCI_GETRANGEPOINTER, (uptr_t)nStart, nEnd - nStart);
                const CRegexGuard::Outcome outcome =
                    pText != NULL ? guard.Probe(pText, (size_t)(nEnd - nStart), bBackward != FALSE, pBudget)
                                  : CRegexGuard::TooComplex;
                if (outcome == CRegexGuard::TooComplex) {
                    m_bSearchTooComplex = TRUE;
                    SetTargetStart(nFrom);
                    SetTargetEnd(nTo);
                    return -1;
                }
                if (outcome == CRegexGuard::Matched)
                    break;
            }
            if (nLine == nLastLine || (bBackward ? nRunStart - nStart : nEnd - nRunStart) >= nRunLimit)
                break;
        }
        // The component searches from the run's start to this line's end
        // (backward: its start).
        const Sci_Position nRunEnd = bBackward ? std::max(nTo, PositionFromLine(nLine))
                                               : std::min(nTo, GetLineEndPosition(nLine));
        SetTargetStart(nRunStart);
        SetTargetEnd(nRunEnd);
        const Sci_Position nFound = Call(SCI_SEARCHINTARGET, (uptr_t)nLength, (sptr_t)lpszText);
        if (nFound != -1 || nLine == nLastLine)
            return nFound;
        nLine += nStep;
        nRunStart = bBackward ? GetLineEndPosition(nLine) : PositionFromLine(nLine);
        nRunLimit = std::min<Sci_Position>(nRunLimit * 2, 1 << 20);
    }
}

CMFCScintilla::CCommandSearchBudget::CCommandSearchBudget(CMFCScintilla& editor)
    : m_editor(editor), m_nSteps(CRegexGuard::kSearchBudget), m_bOwner(editor.m_pCommandBudget == NULL)
{
    if (m_bOwner)
        m_editor.m_pCommandBudget = &m_nSteps;
}

CMFCScintilla::CCommandSearchBudget::~CCommandSearchBudget()
{
    if (m_bOwner)
        m_editor.m_pCommandBudget = NULL;
}

Sci_Position CMFCScintilla::SearchRange(LPCSTR lpszText, Sci_Position nLength, Sci_Position nStart, Sci_Position nEnd)
{
    SetTargetStart(nStart);
    SetTargetEnd(nEnd);
    return SearchInTarget(lpszText, nLength);
}

void CMFCScintilla::SetCaretLine(BOOL bVisible, COLORREF clrBack, int nAlpha)
{
    // The component shows the caret line as soon as it is given a colour, so
    // the visibility is set last.
    Call(SCI_SETCARETLINEBACK, (uptr_t)clrBack);
    Call(SCI_SETCARETLINEBACKALPHA, (uptr_t)nAlpha);
    Call(SCI_SETCARETLINEVISIBLE, bVisible ? 1 : 0);
}

void CMFCScintilla::SetFont(LPCSTR lpszFace, int nSize, BOOL bBold, BOOL bItalic)
{
    if (lpszFace != NULL && *lpszFace != '\0') {
        CString strFace = FixedPitchFontFace(lpszFace);
        Call(SCI_STYLESETFONT, STYLE_DEFAULT, (sptr_t)(LPCSTR)strFace);
        Call(SCI_STYLESETFONT, STYLE_LINENUMBER, (sptr_t)(LPCSTR)strFace);
    }
    Call(SCI_STYLESETSIZE, STYLE_DEFAULT, nSize);
    Call(SCI_STYLESETSIZE, STYLE_LINENUMBER, nSize);
    Call(SCI_STYLESETBOLD, STYLE_DEFAULT, bBold ? 1 : 0);
    Call(SCI_STYLESETITALIC, STYLE_DEFAULT, bItalic ? 1 : 0);
    // The styles a lexer colours do not take the default style's font: a
    // style without a face of its own is drawn in whichever font the
    // component finds first, which is not the default's bold or italic
    // one. Every style gets the font; the ones the component draws itself
    // (braces, control characters, guides, tips) keep their weight.
    char szFace[LF_FACESIZE * 4] = {};
    if (Call(SCI_STYLEGETFONT, STYLE_DEFAULT) < (sptr_t)sizeof(szFace))
        Call(SCI_STYLEGETFONT, STYLE_DEFAULT, (sptr_t)szFace);
    for (int nStyle = 0; nStyle <= STYLE_MAX; ++nStyle) {
        if (nStyle == STYLE_DEFAULT || nStyle == STYLE_LINENUMBER)
            continue;
        if (szFace[0] != '\0')
            Call(SCI_STYLESETFONT, (uptr_t)nStyle, (sptr_t)szFace);
        Call(SCI_STYLESETSIZE, (uptr_t)nStyle, nSize);
        if (nStyle > STYLE_LINENUMBER && nStyle <= STYLE_LASTPREDEFINED)
            continue;
        Call(SCI_STYLESETBOLD, (uptr_t)nStyle, bBold ? 1 : 0);
        Call(SCI_STYLESETITALIC, (uptr_t)nStyle, bItalic ? 1 : 0);
    }
}

Sci_Position CMFCScintilla::FormatRange(BOOL bDraw, Sci_RangeToFormatFull* pRange)
{
    const Sci_Position nNext = Call(SCI_FORMATRANGEFULL, bDraw ? 1 : 0, (sptr_t)pRange);
    if (pRange == NULL)
        return nNext;
    // A page that starts inside a wrapped line (the line is longer than
    // what was left of the page before) and ends inside it too: the
    // component adds the rows of the line above the page once more to the
    // position it returns, so the next page would start that far on and
    // the text in between would never be printed. A page that starts one
    // letter later shows the same rows; when it ends inside the line it
    // returns one more, when it reaches the line's end the same.
    const Sci_Position nStart = pRange->chrg.cpMin;
    const Sci_Position nLineStart = PositionFromLine(LineFromPosition(nStart));
    if (nStart <= nLineStart || nNext <= nStart || pRange->chrg.cpMax <= nStart + 1)
        return nNext;
    Sci_RangeToFormatFull probe = *pRange;
    probe.chrg.cpMin = nStart + 1;
    if (Call(SCI_FORMATRANGEFULL, 0, (sptr_t)&probe) != nNext + 1)
        return nNext;
    return nNext - (nStart - nLineStart);
}

void CMFCScintilla::SetTabWidth(int nWidth)
{
    Call(SCI_SETTABWIDTH, (uptr_t)nWidth);
    Call(SCI_SETINDENT, (uptr_t)nWidth);
}

BOOL CMFCScintilla::ToggleFold(Sci_Position nLine)
{
    Call(SCI_TOGGLEFOLD, (uptr_t)nLine);
    return GetFoldExpanded(nLine);
}

char CMFCScintilla::GetCharAt(Sci_Position nPos) const
{
    if (nPos == -1)
        nPos = GetTargetEnd();
    return (char)Call(SCI_GETCHARAT, (uptr_t)nPos);
}

Sci_Position CMFCScintilla::GetColumn(Sci_Position nPos) const
{
    if (nPos == -1)
        nPos = GetCurrentPos();
    return Call(SCI_GETCOLUMN, (uptr_t)nPos);
}

Sci_Position CMFCScintilla::GetTextRange(Sci_Position nStart, Sci_Position nEnd, char* pBuffer) const
{
    if (pBuffer == NULL)
        return 0;
    pBuffer[0] = '\0';
    if (nEnd < nStart)
        return 0;
    Sci_TextRangeFull tr;
    tr.chrg.cpMin = nStart;
    tr.chrg.cpMax = nEnd;
    tr.lpstrText = pBuffer;
    return Call(SCI_GETTEXTRANGEFULL, 0, (sptr_t)&tr);
}

// ---------------------------------------------------------------------------
// Look

void CMFCScintilla::SetMarginBackColour(int nMargin, COLORREF clr)
{
    Call(SCI_SETMARGINBACKN, (uptr_t)nMargin, (sptr_t)clr);
    // A margin of fold markers is painted in the fold-margin colours.
    if ((ULONG)Call(SCI_GETMARGINMASKN, (uptr_t)nMargin) & (ULONG)SC_MASK_FOLDERS) {
        Call(SCI_SETFOLDMARGINCOLOUR, 1, (sptr_t)clr);
        Call(SCI_SETFOLDMARGINHICOLOUR, 1, (sptr_t)clr);
        return;
    }
    // Other marker margins show a colour of their own only as colour
    // margins (they still draw their markers); a symbol margin would take
    // the line-number background, a "fore" margin the text colour.
    const sptr_t nType = Call(SCI_GETMARGINTYPEN, (uptr_t)nMargin);
    if (nType == SC_MARGIN_SYMBOL || nType == SC_MARGIN_BACK || nType == SC_MARGIN_FORE)
        Call(SCI_SETMARGINTYPEN, (uptr_t)nMargin, SC_MARGIN_COLOUR);
}

void CMFCScintilla::SetDefaultLook()
{
    Call(SCI_CANCEL);
    Call(SCI_MARKERDEFINE, BOOKMARK_MARKER, SC_MARK_ROUNDRECT);
    Call(SCI_MARKERDEFINE, EMPTY_MARKER, SC_MARK_EMPTY);
    Call(SCI_MARKERSETFORE, BOOKMARK_MARKER, RGB(200, 0, 0));
    Call(SCI_MARKERSETBACK, BOOKMARK_MARKER, RGB(200, 0, 0));
    Call(SCI_SETCODEPAGE, 0);

    struct MarginLook {
        int type;
        int width;
        unsigned int mask;
        int sensitive; // -1: left as it is
        COLORREF back;
    };
    const MarginLook margins[5] = {
        {SC_MARGIN_SYMBOL, 16, 0x01FFFFFFu, 1, ::GetSysColor(COLOR_BTNFACE)},
        {SC_MARGIN_FORE, 1, 0, -1, 0xC0C0C0},
        {SC_MARGIN_NUMBER, 0, 0, -1, 0xFFFFFF},
        {SC_MARGIN_FORE, 0, 0, -1, 0xB4B4B4},
        {SC_MARGIN_SYMBOL, 16, 0xFE000000u, -1, 0xFFFFFF},
    };
    for (int i = 0; i < 5; ++i) {
        Call(SCI_SETMARGINTYPEN, (uptr_t)i, margins[i].type);
        Call(SCI_SETMARGINWIDTHN, (uptr_t)i, margins[i].width);
        Call(SCI_SETMARGINMASKN, (uptr_t)i, (sptr_t)margins[i].mask);
        if (margins[i].sensitive >= 0)
            Call(SCI_SETMARGINSENSITIVEN, (uptr_t)i, margins[i].sensitive);
        SetMarginBackColour(i, margins[i].back);
    }
    Call(SCI_STYLESETFORE, STYLE_LINENUMBER, RGB(0, 128, 128));
    Call(SCI_STYLESETBACK, STYLE_LINENUMBER, 0xFFFFFF);

    Call(SCI_SETSELBACK, 1, (sptr_t)HexToColour("#316AC5"));
    Call(SCI_SETSELFORE, 1, (sptr_t)HexToColour("#FFFFFF"));
    Call(SCI_SETMODEVENTMASK, 0x6FFF);
    Call(SCI_SETINDICATORCURRENT, (uptr_t)m_nIndicator);
}

void CMFCScintilla::SetLineNumberMargin(int bShow, int nMargin)
{
    if (bShow != 1) {
        Call(SCI_SETMARGINWIDTHN, (uptr_t)nMargin, 0);
        Call(SCI_SETMARGINWIDTHN, (uptr_t)(nMargin + 1), 0);
        return;
    }
    int nDigits = 0;
    for (Sci_Position n = GetLineCount(); n > 0; n /= 10)
        ++nDigits;
    if (nDigits < 4)
        nDigits = 4;
    int nNine = (int)Call(SCI_TEXTWIDTH, STYLE_LINENUMBER, (sptr_t) "9");
    int nWidth = nDigits * nNine + 4;
    if (nWidth < 36)
        nWidth = 36;
    Call(SCI_SETMARGINWIDTHN, (uptr_t)nMargin, nWidth);
    Call(SCI_SETMARGINWIDTHN, (uptr_t)(nMargin + 1), 1);
}

void CMFCScintilla::SetLexerProperty(LPCSTR lpszKey, LPCSTR lpszValue)
{
    m_properties[lpszKey] = lpszValue;
    Call(SCI_SETPROPERTY, (uptr_t)lpszKey, (sptr_t)lpszValue);
}

void CMFCScintilla::SetFoldProperties(BOOL bFolding)
{
    struct FoldMarker {
        int number;
        int shape;
    };
    const FoldMarker markers[7] = {
        {SC_MARKNUM_FOLDEROPEN, SC_MARK_BOXMINUS},
        {SC_MARKNUM_FOLDER, SC_MARK_BOXPLUS},
        {SC_MARKNUM_FOLDERSUB, SC_MARK_VLINE},
        {SC_MARKNUM_FOLDERTAIL, SC_MARK_LCORNER},
        {SC_MARKNUM_FOLDEREND, SC_MARK_BOXPLUSCONNECTED},
        {SC_MARKNUM_FOLDEROPENMID, SC_MARK_BOXMINUSCONNECTED},
        {SC_MARKNUM_FOLDERMIDTAIL, SC_MARK_TCORNER},
    };
    for (const FoldMarker& m : markers) {
        Call(SCI_MARKERDEFINE, (uptr_t)m.number, m.shape);
        Call(SCI_MARKERSETFORE, (uptr_t)m.number, 0xFFFFFF);
        Call(SCI_MARKERSETBACK, (uptr_t)m.number, 0x808080);
    }
    SetLexerProperty("fold.compact", "1");
    if (bFolding) {
        SetLexerProperty("fold", "1");
        Call(SCI_SETMARGINMASKN, FOLD_MARGIN, (sptr_t)SC_MASK_FOLDERS);
        Call(SCI_SETMARGINSENSITIVEN, FOLD_MARGIN, 1);
        SetLexerProperty("fold.html", "1");
        SetLexerProperty("fold.html.preprocessor", "1");
    } else {
        Call(SCI_SETMARGINMASKN, FOLD_MARGIN, 5);
        Call(SCI_SETMARGINSENSITIVEN, FOLD_MARGIN, 0);
    }
}

BOOL CMFCScintilla::SetLexerLanguage(LPCSTR lpszName)
{
    CreateLexerProc pfnCreate = LexerFactory();
    void* pLexer = NULL;
    if (pfnCreate != NULL && lpszName != NULL && *lpszName != '\0')
        pLexer = pfnCreate(lpszName);
    Call(SCI_SETILEXER, 0, (sptr_t)pLexer);
    // A lexer keeps its own properties: a new one starts without the ones
    // set before (folding would silently stop working).
    for (const auto& property : m_properties)
        Call(SCI_SETPROPERTY, (uptr_t)property.first.c_str(), (sptr_t)property.second.c_str());
    return pLexer != NULL;
}

void CMFCScintilla::ApplyLexerSettings(const CLexerConfig& config, const CLexerApplyOptions& options)
{
    Call(SCI_CLEARDOCUMENTSTYLE);
    Call(SCI_STYLESETFORE, STYLE_BRACEBAD, (sptr_t)options.braceBadColour);
    Call(SCI_STYLESETFORE, STYLE_BRACELIGHT, (sptr_t)options.braceColour);
    Call(SCI_STYLESETBOLD, STYLE_BRACELIGHT, 1);
    Call(SCI_SETUSETABS, options.tabAsSpaces ? 0 : 1);
    Call(SCI_SETINDENTATIONGUIDES, (uptr_t)options.tabGuides);
    SetTabWidth(options.tabWidth);
    SetLexerLanguage(config.GetLexerName());
    // What the languages need of their lexers beyond the defaults (a lexer
    // ignores the properties of others):
    // - the C-family lexer colours Go's raw strings and the template strings
    //   of JavaScript and TypeScript only when asked to; without it a "//"
    //   or a quote inside `...` starts a comment or a string that runs on.
    //   No other language it colours has a back quote outside strings and
    //   comments, so it is asked for every one of them;
    // - the JSON lexer shows comments (of .jsonc and .json5 files, and the
    //   ones the comment command writes) as errors unless told they are
    //   allowed;
    // - both show escape sequences in their own style (the style the
    //   languages list as "Escape sequence") only when asked to.
    static const char* const kLanguageProperties[][2] = {
        {"lexer.cpp.backquoted.strings", "1"},
        {"lexer.cpp.escape.sequence", "1"},
        {"lexer.json.allow.comments", "1"},
        {"lexer.json.escape.sequence", "1"},
    };
    for (const auto& property : kLanguageProperties)
        Call(SCI_SETPROPERTY, (uptr_t)property[0], (sptr_t)property[1]);
    for (int i = 0; i < config.GetStyleCount(); ++i) {
        CLexerStyle style = config.GetStyle(i);
        Call(SCI_STYLESETFORE, (uptr_t)style.style, (sptr_t)style.fore);
        Call(SCI_STYLESETBACK, (uptr_t)style.style, (sptr_t)style.back);
        Call(SCI_STYLESETEOLFILLED, (uptr_t)style.style, style.eolFilled ? 1 : 0);
    }
    // The lexers of languages whose words are the same in any case look a
    // word up in lower case: a keyword a language file lists in capitals
    // ("QUALIFY" in SQL, "Dim" in Visual Basic) would never match the text,
    // whatever case it is written in, so these lists go to them in lower
    // case (ASCII letters only, as the lexers lower the text). The HTML
    // lexer does so for its tags and attributes (set 0), VBScript (set 2)
    // and PHP (set 4), not for JavaScript, Python or SGML.
    static const struct {
        const char* lexer;
        unsigned sets; // a bit for each keyword set looked up in lower case
    } kLowerCaseSets[] = {
        {"asm", ~0u},
        {"as", ~0u},
        {"batch", ~0u},
        {"css", ~0u},
        {"f77", ~0u},
        {"fortran", ~0u},
        {"pascal", ~0u},
        {"powershell", ~0u},
        {"sql", ~0u},
        {"vb", ~0u},
        {"vbscript", ~0u},
        {"vhdl", ~0u},
        {"hypertext", 1u << 0 | 1u << 2 | 1u << 4},
    };
    const CString lexerName = config.GetLexerName();
    unsigned nLowerSets = 0;
    for (const auto& entry : kLowerCaseSets)
        if (lexerName == entry.lexer)
            nLowerSets = entry.sets;
    for (int i = 0; i < config.GetKeywordCount(); ++i) {
        std::string keywords = config.GetKeywords(i).GetString();
        if (nLowerSets & (1u << i))
            for (char& c : keywords)
                if (c >= 'A' && c <= 'Z')
                    c = (char)(c - 'A' + 'a');
        Call(SCI_SETKEYWORDS, (uptr_t)i, (sptr_t)keywords.c_str());
    }
    // Colouring 50 MB at once takes seconds before the window shows
    // anything; past the first megabyte the text is coloured as it is shown.
    // The first line, where an opened file puts the caret, is coloured whole:
    // taking the focus lays out the caret's line, and a layout of a line
    // coloured only in part would be made again when the first paint colours
    // the rest (seconds for a line of many megabytes).
    const Sci_Position nLength = GetLength();
    const Sci_Position nEager = std::max<Sci_Position>(EAGER_COLOUR_BYTES, GetLineEndPosition(0));
    Call(SCI_COLOURISE, 0, nLength <= nEager ? -1 : (sptr_t)nEager);
}
