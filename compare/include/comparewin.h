// Interface of the compare window library "pairview.dll".
//
// Loading the library registers the window class "CompareWin". A host creates
// a child window of that class and drives it with the messages below;
// the library exports nothing.
#pragma once

#include <windows.h>

// Window class registered while the library is loaded.
#define COMPAREWIN_CLASSNAME "CompareWin"

// wParam: pointer to a CompareRequest, lParam: 0.
// Compares the two files synchronously, writes the result file and shows it.
// Returns 1 when the compare ran and its result is shown (empty when a side
// is missing), 0 otherwise: no request, a file to compare that is there but
// cannot be read, out of memory, or a result file that could not be written
// or read back (WM_COMPAREWIN_GETFAILURE tells which). A window shows one
// result; a second compare replaces the first.
//
// The result file stays the sender's: the window keeps it open while it shows
// it and lets go of it when it is destroyed or shows another result, so the
// sender can delete it then (a temporary result at the latest when the
// window is gone).
constexpr UINT WM_COMPAREWIN_COMPARE = 3000;
// wParam, lParam: 0. Returns exactly 1 when text is selected, else 0.
constexpr UINT WM_COMPAREWIN_CANCOPY = 56001;
// wParam, lParam: 0. Puts the selected text on the clipboard as CF_TEXT. Returns 0.
constexpr UINT WM_COMPAREWIN_COPY = 56002;
// wParam, lParam: 0. Selects the whole result. Returns 0.
constexpr UINT WM_COMPAREWIN_SELECTALL = 56003;

// wParam: pointer to a CompareWinFailure or null, lParam: 0. Why the last
// WM_COMPAREWIN_COMPARE returned 0: returns one of the COMPAREWIN_FAILED_*
// reasons (COMPAREWIN_FAILED_NONE after a compare that succeeded, or before
// any) and fills the record when one is given.
constexpr UINT WM_COMPAREWIN_GETFAILURE = 56004;
// wParam: the bytes the window's compares may hold at once (0: the engine's
// choice from the memory available), lParam: 0. Returns 0. A compare that
// needs more fails with COMPAREWIN_FAILED_OUTOFMEMORY.
constexpr UINT WM_COMPAREWIN_SETMEMORYLIMIT = 56005;

// Reasons of a compare that failed.
#define COMPAREWIN_FAILED_NONE 0
#define COMPAREWIN_FAILED_OUTOFMEMORY 1      // the files need more memory than there is
#define COMPAREWIN_FAILED_RESULTNOTCREATED 2 // the result file could not be created
#define COMPAREWIN_FAILED_RESULTWRITE 3      // writing the result file failed
#define COMPAREWIN_FAILED_OTHER 4            // no request, or an unexpected failure
#define COMPAREWIN_FAILED_UNREADABLE 5       // a file to compare is there but could not be read
#define COMPAREWIN_FAILED_RESULTREAD 6       // the result file was written but could not be read back

struct CompareWinFailure {
    int reason;  // COMPAREWIN_FAILED_*
    int side;    // COMPAREWIN_FAILED_UNREADABLE: 1 the first file, 2 the second; else 0
    DWORD error; // the system's error code of the call that failed, 0 when none
};

// The record WM_COMPAREWIN_COMPARE points to. The sender owns the record and
// the three NUL-terminated ANSI paths; they stay valid until the message returns.
struct CompareRequest {
    const char* firstPath;  // first file (or folder)
    const char* secondPath; // second file (or folder)
    const char* resultPath; // result file; created or overwritten by the compare
};

// Row markers of the result file: every row starts with one of these.
#define COMPAREWIN_MARK_COMMON "    "
#define COMPAREWIN_MARK_FIRSTONLY " <! "
#define COMPAREWIN_MARK_SECONDONLY " !> "
#define COMPAREWIN_MARK_MOVEDFROM " <- "
#define COMPAREWIN_MARK_MOVEDTO " -> "
