// scintillaedit.cpp - CMFCScintilla: the editing algorithms (templates,
// bookmarks, clipboard, search and replace, comments, braces, indentation).
#include "scintillawrap.h"

#include "plainsearch.h"
#include "regexsyntax.h"

#include <fx/clipboard.h>

#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <string>
#include <vector>

#include <SciLexer.h>

#include <qx/profile.h>

namespace {

const char kReplaceMarker[] = "<%REPLACE%>";

bool IsBrace(char ch)
{
    return ch != '\0' && ::strchr("()[]{}", ch) != NULL;
}

std::wstring Utf8ToWide(const char* psz, size_t nLength)
{
    std::wstring result;
    if (nLength == 0)
        return result;
    int n = ::MultiByteToWideChar(CP_UTF8, 0, psz, (int)nLength, NULL, 0);
    if (n <= 0)
        return result;
    result.resize((size_t)n);
    ::MultiByteToWideChar(CP_UTF8, 0, psz, (int)nLength, &result[0], n);
    return result;
}

// Copies a text into a new movable block for the clipboard.
HGLOBAL MakeClipboardBlock(const void* pData, size_t nBytes)
{
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, nBytes);
    if (hBlock == NULL)
        return NULL;
    void* p = ::GlobalLock(hBlock);
    if (p == NULL) {
        ::GlobalFree(hBlock);
        return NULL;
    }
    ::memcpy(p, pData, nBytes);
    ::GlobalUnlock(hBlock);
    return hBlock;
}

} // namespace

// ---------------------------------------------------------------------------
// Selection and templates

CString CMFCScintilla::GetSelText() const
{
    // The component says how much it will write: with several selections or
    // a rectangular one that is more than end minus start.
    Sci_Position nLength = Call(SCI_GETSELTEXT, 0, 0);
    if (nLength <= 0)
        return CString();
    std::vector<char> buffer((size_t)nLength + 2, '\0');
    Call(SCI_GETSELTEXT, 0, (sptr_t)buffer.data());
    return CString(buffer.data());
}

void CMFCScintilla::InsertTemplateText(LPCSTR lpszTemplate)
{
    // A read-only text takes nothing, and keeps its selection.
    if (lpszTemplate == NULL || GetReadOnly())
        return;
    // The template's lines end as the document's do, whatever the file
    // held (a template made in a Windows file, inserted into a Unix one);
    // the selection put in for the marker is the document's own text.
    const char* pszEol = GetEOLMode() == SC_EOL_LF ? "\n" : GetEOLMode() == SC_EOL_CR ? "\r" : "\r\n";
    std::string text;
    for (const char* p = lpszTemplate; *p != '\0'; ++p) {
        if (*p == '\r' || *p == '\n') {
            if (p[0] == '\r' && p[1] == '\n')
                ++p;
            text += pszEol;
        } else {
            text += *p;
        }
    }
    // A plain selection is taken byte for byte: the component's selected
    // text turns NUL bytes (a log padded with them) into blanks.
    std::string selection;
    if (Call(SCI_GETSELECTIONS) == 1 && !Call(SCI_SELECTIONISRECTANGLE)) {
        const Sci_Position nStart = GetSelectionStart(), nEnd = GetSelectionEnd();
        if (nEnd > nStart) {
            std::vector<char> buffer((size_t)(nEnd - nStart) + 1, '\0');
            GetTextRange(nStart, nEnd, buffer.data());
            selection.assign(buffer.data(), (size_t)(nEnd - nStart));
        }
    } else {
        const CString joined = GetSelText();
        selection.assign(joined.GetString(), (size_t)joined.GetLength());
    }
    const size_t nMarker = ::strlen(kReplaceMarker);
    for (size_t pos = text.find(kReplaceMarker); pos != std::string::npos;
         pos = text.find(kReplaceMarker, pos + selection.size())) {
        text.replace(pos, nMarker, selection);
    }
    // Into the selection, or at the caret when nothing is selected; either
    // way the caret ends after the text put in, where typing goes on (an
    // insertion at the caret would leave it before the text, and what is
    // typed next, or inserted next, would land in front of it).
    if (text.find('\0') == std::string::npos) {
        Call(SCI_REPLACESEL, 0, (sptr_t)text.c_str());
        return;
    }
    // Text that holds NUL bytes goes in by its length, as one undo step.
    BeginUndoAction();
    Call(SCI_REPLACESEL, 0, (sptr_t)"");
    Call(SCI_ADDTEXT, (uptr_t)text.size(), (sptr_t)text.data());
    EndUndoAction();
    Call(SCI_SCROLLCARET);
}

void CMFCScintilla::InsertDate()
{
    char szText[1024];
    if (::GetDateFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, NULL, NULL, szText, sizeof(szText)) > 0)
        InsertTemplateText(szText);
}

void CMFCScintilla::InsertTime()
{
    char szText[1024];
    if (::GetTimeFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, NULL, NULL, szText, sizeof(szText)) > 0)
        InsertTemplateText(szText);
}

void CMFCScintilla::SelectWord(Sci_Position nPos)
{
    Sci_Position nStart = Call(SCI_WORDSTARTPOSITION, (uptr_t)nPos, 1);
    Sci_Position nEnd = Call(SCI_WORDENDPOSITION, (uptr_t)nPos, 1);
    SetSel(nStart, nEnd);
}

void CMFCScintilla::SelectLine(Sci_Position nLine)
{
    SetSel(PositionFromLine(nLine), GetLineEndPosition(nLine));
}

void CMFCScintilla::DeleteWord()
{
    // Nothing to delete in a read-only text: the caret stays, no selection
    // is made on the way.
    if (GetReadOnly())
        return;
    Sci_Position nEnd = Call(SCI_WORDENDPOSITION, (uptr_t)GetCurrentPos(), 1);
    SetCurrentPos(nEnd);
    Call(SCI_DELWORDLEFT);
}

// From the line start by the component's own Home: a macro recorded meanwhile
// then holds a move to the start of whatever line it plays on, not a jump to
// a place in the recorded text.
void CMFCScintilla::IndentRight()
{
    IndentLines(SCI_TAB);
}

void CMFCScintilla::IndentLeft()
{
    // Out of the indentation SCI_BACKTAB only moves the caret back to a tab
    // stop; from the line start it takes one level off the line.
    IndentLines(SCI_BACKTAB);
}

void CMFCScintilla::IndentLines(int nMessage)
{
    const Sci_Position nCaret = GetCurrentPos();
    const Sci_Position nAnchor = GetAnchor();
    const BOOL bRectangle = Call(SCI_SELECTIONISRECTANGLE) != 0;
    const int nRanges = (int)Call(SCI_GETSELECTIONS);
    // Over several lines the component indents each line of the selection.
    if (nRanges == 1 && !bRectangle && LineFromPosition(nCaret) != LineFromPosition(nAnchor)) {
        Call(nMessage);
        return;
    }
    if (GetReadOnly())
        return;
    // A place in the text moves with the text of its line: from the
    // indentation on by what the indentation changed; inside the indentation
    // it stays, but never past the indentation's new end.
    auto moved = [](Sci_Position nPos, Sci_Position nIndentBefore, Sci_Position nIndentAfter) {
        if (nPos >= nIndentBefore)
            return nPos + nIndentAfter - nIndentBefore;
        return nPos < nIndentAfter ? nPos : nIndentAfter;
    };
    auto indentPos = [&](Sci_Position nLine) { return Call(SCI_GETLINEINDENTPOSITION, (uptr_t)nLine); };
    if (nRanges > 1 || bRectangle) {
        // A block (or several selections): every line it touches moves by one
        // level; the block's own text is never replaced.
        int nStep = (int)Call(SCI_GETINDENT);
        if (nStep <= 0)
            nStep = (int)Call(SCI_GETTABWIDTH);
        if (nStep <= 0)
            nStep = 8;
        std::vector<Sci_Position> lines;
        for (int i = 0; i < nRanges; ++i) {
            const Sci_Position nFrom = LineFromPosition(Call(SCI_GETSELECTIONNSTART, (uptr_t)i));
            const Sci_Position nTo = LineFromPosition(Call(SCI_GETSELECTIONNEND, (uptr_t)i));
            for (Sci_Position nLine = nFrom; nLine <= nTo; ++nLine)
                lines.push_back(nLine);
        }
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        // The block's corners, to follow the text of their lines.
        const Sci_Position nRectAnchor = Call(SCI_GETRECTANGULARSELECTIONANCHOR);
        const Sci_Position nRectCaret = Call(SCI_GETRECTANGULARSELECTIONCARET);
        const Sci_Position nAnchorSpace = Call(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE);
        const Sci_Position nCaretSpace = Call(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE);
        const Sci_Position nAnchorLine = LineFromPosition(nRectAnchor), nCaretLine = LineFromPosition(nRectCaret);
        const Sci_Position nAnchorIndent = indentPos(nAnchorLine), nCaretIndent = indentPos(nCaretLine);
        BeginUndoAction();
        for (Sci_Position nLine : lines) {
            // An empty line stays empty, as when selected lines are indented:
            // blanks alone on it would be trailing blanks.
            if (nMessage == SCI_TAB && PositionFromLine(nLine) == GetLineEndPosition(nLine))
                continue;
            const int nIndent = GetLineIndentation(nLine);
            const int nOff = nIndent % nStep;
            int nNew = nMessage == SCI_TAB ? nIndent - nOff + nStep : nIndent - (nOff != 0 ? nOff : nStep);
            if (nNew < 0)
                nNew = 0;
            if (nNew != nIndent)
                SetLineIndentation(nLine, nNew);
        }
        if (bRectangle) {
            Call(SCI_SETRECTANGULARSELECTIONANCHOR,
                 (uptr_t)moved(nRectAnchor, nAnchorIndent, indentPos(nAnchorLine)));
            Call(SCI_SETRECTANGULARSELECTIONCARET, (uptr_t)moved(nRectCaret, nCaretIndent, indentPos(nCaretLine)));
            Call(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, (uptr_t)nAnchorSpace);
            Call(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, (uptr_t)nCaretSpace);
        }
        EndUndoAction();
        return;
    }
    // Nothing selected, or a part of one line: the line moves by one level
    // from its start, and a selection comes back over the same text (the
    // component's Tab would put a tab stop in place of the selected text).
    const Sci_Position nLine = LineFromPosition(nCaret);
    const Sci_Position nIndentBefore = indentPos(nLine);
    Call(SCI_HOME);
    Call(nMessage);
    if (nCaret == nAnchor)
        return;
    const Sci_Position nIndentAfter = indentPos(nLine);
    SetSel(moved(nAnchor, nIndentBefore, nIndentAfter), moved(nCaret, nIndentBefore, nIndentAfter));
}

// ---------------------------------------------------------------------------
// Case

void CMFCScintilla::ChangeCase(BOOL bUpper)
{
    const UINT nMsg = bUpper ? SCI_UPPERCASE : SCI_LOWERCASE;
    const Sci_Position nAnchor = GetAnchor();
    const Sci_Position nCaret = GetCurrentPos();
    const Sci_Position nStart = std::min(nAnchor, nCaret);
    const Sci_Position nEnd = std::max(nAnchor, nCaret);
    const Sci_Position nFirstLine = LineFromPosition(nStart);
    const Sci_Position nLastLine = LineFromPosition(nEnd);
    // Within one line, and for a block (whose parts each lie in a line),
    // the component changes the text in place.
    if (nFirstLine == nLastLine || GetReadOnly() || Call(SCI_SELECTIONISRECTANGLE) || Call(SCI_GETSELECTIONS) > 1) {
        Call(nMsg);
        return;
    }
    const Sci_Position nLengthBefore = GetLength();
    // The owner hears of the change once, as for the other line commands.
    const int nEventMask = (int)Call(SCI_GETMODEVENTMASK);
    Call(SCI_SETMODEVENTMASK, 0);
    BeginUndoAction();
    // From the first line down (Undo then ends at the top of the selection,
    // not at its last line); the selection's end moves with what the lines
    // before it gained or lost.
    for (Sci_Position nLine = nFirstLine; nLine <= nLastLine; ++nLine) {
        const Sci_Position nFrom = std::max(nStart, PositionFromLine(nLine));
        const Sci_Position nTo = std::min(nEnd + GetLength() - nLengthBefore, GetLineEndPosition(nLine));
        if (nTo <= nFrom)
            continue;
        Call(SCI_SETSELECTION, (uptr_t)nTo, nFrom);
        Call(nMsg);
    }
    EndUndoAction();
    // The selection is over the same text, in its direction ("ß" becomes
    // "SS": the end moves with what the lines gained).
    const Sci_Position nNewEnd = nEnd + GetLength() - nLengthBefore;
    if (nCaret < nAnchor)
        Call(SCI_SETSELECTION, (uptr_t)nStart, nNewEnd);
    else
        Call(SCI_SETSELECTION, (uptr_t)nNewEnd, nStart);
    Call(SCI_SETMODEVENTMASK, (uptr_t)nEventMask);
    if (nEventMask & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
        NotifyBatchModified(nStart, nNewEnd - nStart, 0);
}

// ---------------------------------------------------------------------------
// Comments

void CMFCScintilla::CommentLines(LPCSTR lpszMarker)
{
    ChangeLineComments(lpszMarker, TRUE);
}

void CMFCScintilla::UncommentLines(LPCSTR lpszMarker)
{
    ChangeLineComments(lpszMarker, FALSE);
}

namespace {

char AsciiLower(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? (char)(ch - 'A' + 'a') : ch;
}

// The bytes of the comment at the head of a line (its text from the line
// start, zero-terminated): the marker, and the blank after it when there is
// one; 0 when the line does not start with the marker. A marker that is a
// word ("rem" of batch files, "C" of Fortran 77) is one in any case and only
// as a whole word: "REM old" is a comment, "remote.exe" is none.
size_t CommentAtLineHead(const char* pszHead, const std::string& marker)
{
    const bool bWord = regexsyntax::IsWordByte((uint8_t)marker.back());
    for (size_t i = 0; i < marker.size(); ++i) {
        if (pszHead[i] == '\0')
            return 0;
        if (bWord ? AsciiLower(pszHead[i]) != AsciiLower(marker[i]) : pszHead[i] != marker[i])
            return 0;
    }
    const char chNext = pszHead[marker.size()];
    if (bWord && regexsyntax::IsWordByte((uint8_t)chNext))
        return 0;
    return chNext == ' ' ? marker.size() + 1 : marker.size();
}

} // namespace

void CMFCScintilla::ChangeLineComments(LPCSTR lpszMarker, BOOL bComment)
{
    // A language without a line-comment marker has nothing to insert; a
    // read-only text takes nothing (and its selection stays where it is).
    if (lpszMarker == NULL || *lpszMarker == '\0' || GetReadOnly())
        return;
    const std::string marker(lpszMarker);
    const std::string prefix = marker + " ";

    const Sci_Position nCaret = GetCurrentPos();
    const Sci_Position nAnchor = GetAnchor();
    // A block (Block Select Mode, or Alt and the mouse) takes every line it
    // spans, also one it touches at column 0 only (a block of no width at
    // the line starts), and stays a block over the same text.
    const BOOL bRectangle = Call(SCI_SELECTIONISRECTANGLE) != 0;
    const Sci_Position nRectAnchorSpace = bRectangle ? Call(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE) : 0;
    const Sci_Position nRectCaretSpace = bRectangle ? Call(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE) : 0;
    // The places that follow the text: the selection's start and end, and
    // a block's corners.
    enum { START, END, RECT_ANCHOR, RECT_CARET, PLACES };
    Sci_Position places[PLACES] = {GetSelectionStart(), GetSelectionEnd(),
                                   bRectangle ? Call(SCI_GETRECTANGULARSELECTIONANCHOR) : 0,
                                   bRectangle ? Call(SCI_GETRECTANGULARSELECTIONCARET) : 0};
    Sci_Position& nSelStart = places[START];
    Sci_Position& nSelEnd = places[END];
    const Sci_Position nFirstLine = LineFromPosition(nSelStart);
    Sci_Position nLastLine = LineFromPosition(nSelEnd);
    if (!bRectangle && nLastLine > nFirstLine && nSelEnd == PositionFromLine(nLastLine))
        --nLastLine;

    std::vector<char> head(prefix.size() + 1);
    // The owner hears of the batch once, at the end: a report for every
    // line of a long selection would take minutes. The stretch changed, in
    // the text as it ends up: from the first changed line's start to the end
    // of the last change.
    Sci_Position nChangedFrom = -1, nChangedTo = 0;
    const int nEventMask = (int)Call(SCI_GETMODEVENTMASK);
    Call(SCI_SETMODEVENTMASK, 0);
    BeginUndoAction();
    for (Sci_Position nLine = nFirstLine; nLine <= nLastLine; ++nLine) {
        const Sci_Position nLineStart = PositionFromLine(nLine);
        // Every line, however long: a long one left as code among lines
        // commented out would still be compiled.
        const Sci_Position nLineEnd = GetLineEndPosition(nLine);
        if (bComment) {
            Call(SCI_INSERTTEXT, (uptr_t)nLineStart, (sptr_t)prefix.c_str());
            const Sci_Position nAdded = (Sci_Position)prefix.size();
            // A selection that starts at the line start keeps the marker in it.
            for (Sci_Position& nPos : places)
                if (nPos > nLineStart)
                    nPos += nAdded;
            if (nChangedFrom < 0)
                nChangedFrom = nLineStart;
            nChangedTo = nLineStart + nAdded;
            continue;
        }
        Sci_Position nHeadEnd = nLineStart + (Sci_Position)prefix.size();
        if (nHeadEnd > nLineEnd)
            nHeadEnd = nLineEnd;
        GetTextRange(nLineStart, nHeadEnd, head.data());
        const Sci_Position nRemoved = (Sci_Position)CommentAtLineHead(head.data(), marker);
        if (nRemoved == 0)
            continue;
        // Deleted in place: a selection set on every line would scroll the
        // view to each of them.
        Call(SCI_DELETERANGE, (uptr_t)nLineStart, nRemoved);
        for (Sci_Position& nPos : places)
            if (nPos > nLineStart)
                nPos -= nPos - nLineStart < nRemoved ? nPos - nLineStart : nRemoved;
        if (nChangedFrom < 0)
            nChangedFrom = nLineStart;
        nChangedTo = nLineStart;
    }
    const Sci_Position nFirstStart = PositionFromLine(nFirstLine);
    if (nSelStart < nFirstStart)
        nSelStart = nFirstStart;
    if (bRectangle) {
        Call(SCI_SETRECTANGULARSELECTIONANCHOR, (uptr_t)places[RECT_ANCHOR]);
        Call(SCI_SETRECTANGULARSELECTIONCARET, (uptr_t)places[RECT_CARET]);
        Call(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, (uptr_t)nRectAnchorSpace);
        Call(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, (uptr_t)nRectCaretSpace);
        ScrollCaret();
    } else if (nCaret < nAnchor) {
        GotoPos(nSelEnd);
        SetCurrentPos(nSelStart);
        // The view shows the caret, not the far end of the selection.
        ScrollCaret();
    } else {
        SetSel(nSelStart, nSelEnd);
    }
    EndUndoAction();
    Call(SCI_SETMODEVENTMASK, (uptr_t)nEventMask);
    if (nChangedFrom >= 0 && (nEventMask & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        NotifyBatchModified(nChangedFrom, nChangedTo - nChangedFrom, 0);
}

// ---------------------------------------------------------------------------
// Bookmarks

void CMFCScintilla::ToggleBookmark(Sci_Position nLine)
{
    if (nLine == -1)
        nLine = GetCurrentLine();
    if (Call(SCI_MARKERGET, (uptr_t)nLine) & BOOKMARK_MASK)
        Call(SCI_MARKERDELETE, (uptr_t)nLine, BOOKMARK_MARKER);
    else
        Call(SCI_MARKERADD, (uptr_t)nLine, BOOKMARK_MARKER);
}

BOOL CMFCScintilla::ToggleBookmarkAt(Sci_Position nPos)
{
    Sci_Position nLine = LineFromPosition(nPos);
    if (nLine < 0)
        return FALSE;
    ToggleBookmark(nLine);
    return TRUE;
}

void CMFCScintilla::GotoBookmark(BOOL bNext, BOOL bExtend)
{
    const Sci_Position nLine = GetCurrentLine();
    Sci_Position nFound;
    if (bNext) {
        nFound = Call(SCI_MARKERNEXT, (uptr_t)(nLine + 1), BOOKMARK_MASK);
        if (nFound < 0)
            nFound = Call(SCI_MARKERNEXT, 0, BOOKMARK_MASK);
    } else {
        nFound = nLine > 0 ? Call(SCI_MARKERPREVIOUS, (uptr_t)(nLine - 1), BOOKMARK_MASK) : -1;
        if (nFound < 0)
            nFound = Call(SCI_MARKERPREVIOUS, (uptr_t)GetLineCount(), BOOKMARK_MASK);
    }
    if (nFound < 0 || nFound == nLine) {
        AfxMessageBox(IDS_NO_OTHER_BOOKMARK, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const Sci_Position nAnchor = GetAnchor();
    Call(SCI_ENSUREVISIBLEENFORCEPOLICY, (uptr_t)nFound);
    Call(SCI_GOTOLINE, (uptr_t)nFound);
    if (bExtend)
        SetAnchor(nAnchor);
}

// ---------------------------------------------------------------------------
// Clipboard and find seed

BOOL CMFCScintilla::CopyAppend()
{
    if (!HasSelection())
        return FALSE;
    CString selection = GetSelText();
    // A UTF-8 document goes to the clipboard as Unicode text: as CF_TEXT its
    // bytes would be read in the ANSI code page.
    const BOOL bUnicode = GetCodePage() == SC_CP_UTF8;
    if (!fx::OpenClipboardPatiently(m_hWnd))
        return FALSE;
    BOOL bDone = FALSE;
    HGLOBAL hBlock = NULL;
    if (bUnicode) {
        std::wstring text;
        HANDLE hOld = ::GetClipboardData(CF_UNICODETEXT);
        const wchar_t* pOld = hOld ? (const wchar_t*)::GlobalLock(hOld) : NULL;
        if (pOld != NULL) {
            // Bounded by the block: clipboard text need not be terminated.
            size_t nMax = ::GlobalSize(hOld) / sizeof(wchar_t);
            text.assign(pOld, ::wcsnlen(pOld, nMax));
            ::GlobalUnlock(hOld);
        }
        text += Utf8ToWide(selection.GetString(), (size_t)selection.GetLength());
        hBlock = MakeClipboardBlock(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        if (hBlock != NULL && ::EmptyClipboard()) {
            bDone = ::SetClipboardData(CF_UNICODETEXT, hBlock) != NULL;
        }
    } else {
        std::string text;
        HANDLE hOld = ::GetClipboardData(CF_TEXT);
        const char* pOld = hOld ? (const char*)::GlobalLock(hOld) : NULL;
        if (pOld != NULL) {
            text.assign(pOld, ::strnlen(pOld, ::GlobalSize(hOld)));
            ::GlobalUnlock(hOld);
        }
        text.append(selection.GetString(), (size_t)selection.GetLength());
        hBlock = MakeClipboardBlock(text.c_str(), text.size() + 1);
        if (hBlock != NULL && ::EmptyClipboard()) {
            bDone = ::SetClipboardData(CF_TEXT, hBlock) != NULL;
        }
    }
    if (!bDone && hBlock != NULL)
        ::GlobalFree(hBlock);
    ::CloseClipboard();
    return bDone;
}

CString CMFCScintilla::GetFindSeed(BOOL bReadStored)
{
    CString text;
    const Sci_Position nStart = GetSelectionStart();
    Sci_Position nEnd = GetSelectionEnd();
    if (nEnd > nStart) {
        if (Call(SCI_COUNTCHARACTERS, (uptr_t)nStart, nEnd) > FIND_SEED_MAX)
            nEnd = Call(SCI_POSITIONRELATIVE, (uptr_t)nStart, FIND_SEED_MAX - 1);
        std::vector<char> buffer((size_t)(nEnd - nStart) + 1, '\0');
        GetTextRange(nStart, nEnd, buffer.data());
        text = buffer.data();
    }
    CQXProfileStore store;
    if (!text.IsEmpty() || !bReadStored)
        store.WriteProfileString("FindReplace", "LastSelectedValue", text);
    else
        text = store.GetProfileString("FindReplace", "LastSelectedValue", "");
    return text;
}

// ---------------------------------------------------------------------------
// Search and replace

Sci_Position CMFCScintilla::FindText(LPCSTR lpszText, BOOL bBackward, BOOL bWrap)
{
    ResetSearchOutcome();
    if (lpszText == NULL || *lpszText == '\0')
        return -1;
    const Sci_Position nLength = (Sci_Position)::strlen(lpszText);
    const Sci_Position nDocLength = GetLength();
    const Sci_Position nSelStart = GetSelectionStart();
    const Sci_Position nSelEnd = GetSelectionEnd();

    // An empty match where the caret already is would be found again and
    // again: the search looks one character further on, either way.
    const auto emptyAtCaret = [&](Sci_Position nFound) {
        return nFound >= 0 && nSelStart == nSelEnd && nFound == nSelStart && GetTargetEnd() == nFound;
    };
    Sci_Position nPos;
    if (!bBackward) {
        nPos = SearchRangeBounded(lpszText, nLength, nSelEnd, nDocLength);
        if (emptyAtCaret(nPos))
            nPos = nSelEnd < nDocLength ? SearchRangeBounded(lpszText, nLength, PositionAfter(nSelEnd), nDocLength) : -1;
    } else {
        nPos = SearchRangeBounded(lpszText, nLength, nSelStart, 0);
        if (emptyAtCaret(nPos))
            nPos = nSelStart > 0 ? SearchRangeBounded(lpszText, nLength, PositionBefore(nSelStart), 0) : -1;
    }
    // A pattern given up on, or not valid, is not tried again from the other end.
    if (nPos < 0 && bWrap && !m_bSearchTooComplex && !m_bSearchPatternInvalid)
        nPos = bBackward ? SearchRangeBounded(lpszText, nLength, nDocLength, 0) : SearchRangeBounded(lpszText, nLength, 0, nDocLength);
    if (nPos < 0)
        return -1;

    const Sci_Position nMatchStart = GetTargetStart();
    const Sci_Position nMatchEnd = GetTargetEnd();
    const Sci_Position nLastLine = LineFromPosition(nMatchEnd);
    for (Sci_Position nLine = LineFromPosition(nMatchStart); nLine <= nLastLine; ++nLine)
        Call(SCI_ENSUREVISIBLEENFORCEPOLICY, (uptr_t)nLine);
    SetSel(nMatchStart, nMatchEnd);
    return nPos;
}

const char* CMFCScintilla::CTextBytes::Get(Sci_Position nPos, Sci_Position nEnd)
{
    if (m_pText == NULL || nPos < m_nStart || nEnd > m_nEnd) {
        // The component moves its gap out of the way only when it lies
        // inside: a command's changes are all behind its search.
        m_pText = reinterpret_cast<const char*>(m_editor.Call(SCI_GETRANGEPOINTER, (uptr_t)nPos, nEnd - nPos));
        m_nStart = nPos;
        m_nEnd = nEnd;
        if (m_pText == NULL)
            return NULL;
    }
    return m_pText + (nPos - m_nStart);
}

Sci_Position CMFCScintilla::SearchForCommand(const CPlainSearch& plain, LPCSTR lpszText, Sci_Position nFrom,
                                             Sci_Position nEnd, CTextBytes& bytes, Sci_Position& nMatchEnd)
{
    if (!plain.Usable()) {
        const Sci_Position nFound = SearchRangeBounded(lpszText, (Sci_Position)::strlen(lpszText), nFrom, nEnd);
        nMatchEnd = nFound >= 0 ? GetTargetEnd() : -1;
        return nFound;
    }
    const Sci_Position nLength = (Sci_Position)plain.Length();
    const Sci_Position nLongest = (Sci_Position)plain.LongestMatch();
    // The component's own search of [nStart, nStop].
    auto component = [&](Sci_Position nStart, Sci_Position nStop) {
        Call(SCI_SETTARGETRANGE, (uptr_t)nStart, nStop);
        const Sci_Position nFound = Call(SCI_SEARCHINTARGET, (uptr_t)nLength, (sptr_t)lpszText);
        if (nFound >= 0)
            nMatchEnd = GetTargetEnd();
        return nFound;
    };
    Sci_Position nPos = nFrom;
    while (nPos < nEnd) {
        const char* pText = bytes.Get(nPos, nEnd);
        if (pText == NULL)
            return component(nPos, nEnd);
        const CPlainSearch::Step step = plain.Scan(pText, (size_t)(nEnd - nPos), 0);
        if (step.kind == CPlainSearch::NONE)
            return -1;
        const Sci_Position nAt = nPos + (Sci_Position)step.pos;
        if (step.kind == CPlainSearch::MATCH) {
            if (!plain.NeedsWordCheck()) {
                nMatchEnd = nAt + nLength;
                return nAt;
            }
            // Only a match at nAt fits in this target: the word rules decide.
            const Sci_Position nFound = component(nAt, nAt + nLength);
            if (nFound >= 0)
                return nFound;
            nPos = nAt + 1; // past an ASCII byte: a character's start
            continue;
        }
        // The component searches from here to past the next ASCII byte some
        // way on, far enough that every match starting before that byte
        // fits. What it finds is the first match: one that starts later
        // never ends sooner (it holds the same characters and more). When it
        // finds nothing, the scan goes on from that byte.
        const Sci_Position nResume = nPos + (Sci_Position)plain.Resume(pText, (size_t)(nEnd - nPos), step.pos);
        const Sci_Position nStop = nEnd - nResume > nLongest - 1 ? nResume + nLongest - 1 : nEnd;
        const Sci_Position nFound = component(nAt, nStop);
        if (nFound >= 0 || nStop == nEnd)
            return nFound;
        nPos = nResume;
    }
    return -1;
}

Sci_Position CMFCScintilla::ReplaceTarget(LPCSTR lpszText, BOOL bRegex)
{
    return Call(bRegex ? SCI_REPLACETARGETRE : SCI_REPLACETARGET, (uptr_t)-1, (sptr_t)lpszText);
}

int CMFCScintilla::ReplaceAllMatches(LPCSTR lpszFind, LPCSTR lpszReplace, BOOL bInSelection, BOOL bRegex)
{
    ResetSearchOutcome();
    if (lpszReplace == NULL)
        lpszReplace = "";
    Sci_Position nRangeStart = 0;
    Sci_Position nRangeEnd = GetLength();
    if (bInSelection) {
        const Sci_Position nSelStart = GetSelectionStart();
        const Sci_Position nSelEnd = GetSelectionEnd();
        if (nSelStart == nSelEnd)
            return -2;
        const Sci_Position nFirstLine = LineFromPosition(nSelStart);
        Sci_Position nLastLine = LineFromPosition(nSelEnd);
        // A selection that ends at the very start of a line holds nothing of
        // that line: it is not replaced in (as it is not commented).
        if (nLastLine > nFirstLine && nSelEnd == PositionFromLine(nLastLine))
            --nLastLine;
        nRangeStart = PositionFromLine(nFirstLine);
        nRangeEnd = nLastLine + 1 < GetLineCount() ? PositionFromLine(nLastLine + 1) : GetLength();
    }
    // An empty find text would match everywhere and nowhere; a read-only
    // document takes no replacement, and the count says what changed.
    if (lpszFind == NULL || *lpszFind == '\0' || GetReadOnly())
        return 0;
    const Sci_Position nFindLength = (Sci_Position)::strlen(lpszFind);
    CCommandSearchBudget budget(*this);
    const int nFlags = GetSearchFlags();

    // A plain pattern of ASCII characters is looked for in the text's bytes
    // where they decide (CPlainSearch), read in place: the component
    // searches only where a character of its own could match.
    CPlainSearch plain;
    plain.Prepare(lpszFind, (size_t)nFindLength, nFlags, GetCodePage());
    CTextBytes bytes(*this);
    Sci_Position nMatchEnd = -1; // the end of the match found last
    auto search = [&](Sci_Position nFrom, Sci_Position nTo) {
        return SearchForCommand(plain, lpszFind, nFrom, nTo, bytes, nMatchEnd);
    };
    // A match must start inside the range. An empty match at the range end
    // counts only at the end of a document whose last line has text: in a
    // selection the range end is the start of the next, unselected line, and
    // the empty line after a final line break is no line of text.
    auto inRange = [&](Sci_Position nPos) {
        if (nPos < 0)
            return false;
        if (nPos < nRangeEnd)
            return true;
        return nPos == nRangeEnd && nMatchEnd == nPos && nRangeEnd == GetLength() &&
               nRangeEnd > PositionFromLine(LineFromPosition(nRangeEnd));
    };

    Sci_Position nPos = search(nRangeStart, nRangeEnd);
    if (!inRange(nPos))
        return 0;

    int nCount = 0;
    Sci_Position nLastEnd = nRangeStart;
    const Sci_Position nFirstMatch = nPos;
    const Sci_Position nLinesBefore = GetLineCount();
    // Matches that do not depend on what stands before them (plain text or
    // a regular expression without "^" and escapes, no whole-word or
    // word-start rule) and that neither find nor put a line end are
    // replaced together: the text from the first match of a stretch to the
    // end of its last changes once, with the text between the matches as it
    // was. The text comes out the same, and a stretch never crosses a line
    // that has anything of its own a change of lines would lose (a bookmark
    // or other marker, a folded or hidden line): those keep their marks and
    // folds as when each match is replaced alone, and many matches cost one
    // change. Matches far apart are changed apart, the text between them
    // left in place: rewriting it would cost more than the change saves.
    // Every change is before the range's end: it ends where the document
    // does throughout, or nowhere near it.
    const BOOL bToDocumentEnd = nRangeEnd == GetLength();
    const auto hasLineEnd = [](LPCSTR lpsz) { return ::strpbrk(lpsz, "\r\n") != NULL; };
    const BOOL bJoin = (nFlags & (SCFIND_WHOLEWORD | SCFIND_WORDSTART)) == 0 && !hasLineEnd(lpszFind) &&
                       !hasLineEnd(lpszReplace) &&
                       ((nFlags & SCFIND_REGEXP) == 0 ||
                        ((nFlags & SCFIND_CXX11REGEX) == 0 && ::strpbrk(lpszFind, "^\\") == NULL)) &&
                       (!bRegex || ::strchr(lpszReplace, '\\') == NULL) &&
                       Call(SCI_GETLINEENDTYPESACTIVE) == SC_LINE_END_TYPE_DEFAULT;
    const Sci_Position kStretchBytes = 1 << 20; // at most, from the first match to the end of the last
    // Text between two matches further apart than this stays where it is:
    // the component rewrites a stretch at a few nanoseconds a byte, and one
    // more change costs it about as much as rewriting this many bytes.
    const Sci_Position kLeaveInPlace = 320;
    const Sci_Position nReplaceLength = (Sci_Position)::strlen(lpszReplace);
    std::string strStretch;        // the new text of the pending stretch
    Sci_Position nStretchStart = -1; // the pending stretch (none: -1), in the text as it is
    Sci_Position nStretchEnd = -1;
    Sci_Position nStretchLine = -1;  // the line of its last match
    // A change that starts at a line's start and puts line ends there moves
    // that line's marks and folds down with its text: a stretch that starts
    // there crosses lines only when its first line has none.
    BOOL bStretchCrosses = FALSE;    // its first line may be crossed from
    strStretch.reserve((size_t)kStretchBytes + (size_t)nReplaceLength);
    // Replaces the pending stretch; the shift it gives the text after it.
    auto replaceStretch = [&]() -> Sci_Position {
        if (nStretchStart < 0)
            return 0;
        SetTargetStart(nStretchStart);
        SetTargetEnd(nStretchEnd);
        // Its length is known: the component need not measure a long text.
        const Sci_Position nNew =
            Call(SCI_REPLACETARGET, (uptr_t)strStretch.size(), (sptr_t)strStretch.data());
        bytes.Forget();
        nLastEnd = nStretchStart + nNew;
        const Sci_Position nShift = nNew - (nStretchEnd - nStretchStart);
        nStretchStart = -1;
        return nShift;
    };
    // Lines with nothing of their own that a change of them would lose. The
    // replacements keep every line where it is, so the next marked line and
    // the next folded one, once found, stay valid for the whole command.
    const BOOL bAllVisible = Call(SCI_GETALLLINESVISIBLE) != 0;
    Sci_Position nNextMarked = -2, nNextFolded = -2; // -2: not looked for yet, -1: none
    auto nextAtOrAfter = [&](Sci_Position& nCached, Sci_Position nFrom, UINT nMsg, sptr_t lParam) {
        if (nCached == -2 || (nCached >= 0 && nCached < nFrom))
            nCached = Call(nMsg, (uptr_t)nFrom, lParam);
        return nCached;
    };
    auto plainLines = [&](Sci_Position nFrom, Sci_Position nTo) {
        if (bAllVisible) {
            const Sci_Position nMarked = nextAtOrAfter(nNextMarked, nFrom, SCI_MARKERNEXT, (sptr_t)0xFFFFFFFF);
            const Sci_Position nFolded = nextAtOrAfter(nNextFolded, nFrom, SCI_CONTRACTEDFOLDNEXT, 0);
            return (nMarked < 0 || nMarked > nTo) && (nFolded < 0 || nFolded > nTo);
        }
        for (Sci_Position nLine = nFrom; nLine <= nTo; ++nLine)
            if (Call(SCI_MARKERGET, (uptr_t)nLine) != 0 || !Call(SCI_GETLINEVISIBLE, (uptr_t)nLine) ||
                !Call(SCI_GETFOLDEXPANDED, (uptr_t)nLine))
                return false;
        return true;
    };
    // The owner hears of the batch once, at the end: four modification
    // reports per match make a large replacement take seconds.
    const int nEventMask = (int)Call(SCI_GETMODEVENTMASK);
    Call(SCI_SETMODEVENTMASK, 0);
    BeginUndoAction();
    for (;;) {
        Sci_Position nMatchStart = nPos;
        const Sci_Position nOldLength = nMatchEnd - nMatchStart;
        ++nCount;
        Sci_Position nNext;
        if (bJoin && nOldLength > 0) {
            // Nothing changes until the stretch ends: the search goes on in
            // the text as it was.
            // The text between the stretch and this match, read in place
            // (nothing has changed since the stretch began).
            const Sci_Position nGap = nStretchStart >= 0 ? nMatchStart - nStretchEnd : 0;
            const char* pGap = nGap > 0 ? bytes.Get(nStretchEnd, nMatchStart) : "";
            BOOL bTaken = FALSE;
            const BOOL bNear = nGap <= kLeaveInPlace;
            // With no marked or folded line from here to the end, which line
            // a match is on no longer matters: a stretch that may cross lines
            // takes the next match while it is short enough, without counting
            // the line ends between them.
            const BOOL bNothingAhead = bAllVisible && nNextMarked == -1 && nNextFolded == -1;
            if (bNear && bNothingAhead && nStretchStart >= 0 && pGap != NULL &&
                nMatchEnd - nStretchStart <= kStretchBytes) {
                if (!bStretchCrosses) {
                    const Sci_Position nFirstLine = LineFromPosition(nStretchStart);
                    bStretchCrosses =
                        nStretchStart != PositionFromLine(nFirstLine) || plainLines(nFirstLine, nFirstLine);
                }
                if (bStretchCrosses) {
                    strStretch.append(pGap, (size_t)nGap);
                    nStretchLine = -1; // not counted
                    strStretch.append(lpszReplace, (size_t)nReplaceLength);
                    nStretchEnd = nMatchEnd;
                    nNext = nStretchEnd;
                    bTaken = TRUE;
                }
            }
            if (!bTaken) {
                // Its line ends (CR LF, LF or CR alone) tell this match's line;
                // past a gap too long to take, the component does.
                const BOOL bCount = bNear && nStretchStart >= 0 && pGap != NULL;
                Sci_Position nLineEnds = 0;
                for (Sci_Position i = 0; bCount && i < nGap; ++i)
                    if (pGap[i] == '\n' || (pGap[i] == '\r' && (i + 1 == nGap || pGap[i + 1] != '\n')))
                        ++nLineEnds;
                const BOOL bSameLine = bCount && nLineEnds == 0;
                Sci_Position nShift = 0;
                const Sci_Position nLine =
                    bCount && nStretchLine >= 0 ? nStretchLine + nLineEnds : LineFromPosition(nMatchStart);
                if (bNear && nStretchStart >= 0 && !bSameLine && !bStretchCrosses &&
                    nMatchEnd - nStretchStart <= kStretchBytes) {
                    const Sci_Position nFirstLine = LineFromPosition(nStretchStart);
                    bStretchCrosses = nStretchStart != PositionFromLine(nFirstLine) || plainLines(nFirstLine, nFirstLine);
                }
                if (bNear && (bSameLine || (nStretchStart >= 0 && pGap != NULL && bStretchCrosses &&
                                            nMatchEnd - nStretchStart <= kStretchBytes &&
                                            plainLines(nStretchLine + 1, nLine)))) {
                    strStretch.append(pGap, (size_t)nGap);
                } else {
                    nShift = replaceStretch();
                    nRangeEnd += nShift;
                    nStretchStart = nMatchStart + nShift;
                    bStretchCrosses = FALSE;
                    strStretch.clear();
                }
                nStretchLine = nLine;
                strStretch.append(lpszReplace, (size_t)nReplaceLength);
                nStretchEnd = nMatchEnd + nShift;
                nNext = nStretchEnd;
            }
        } else {
            const Sci_Position nShift = replaceStretch();
            nRangeEnd += nShift;
            nMatchStart += nShift;
            nMatchEnd += nShift;
            // The match found in the bytes, or moved: the target is set to it.
            Call(SCI_SETTARGETRANGE, (uptr_t)nMatchStart, nMatchEnd);
            // Joined or not, a replacement without escapes is the same text.
            const Sci_Position nNewLength = ReplaceTarget(lpszReplace, bRegex && !bJoin);
            bytes.Forget();
            nRangeEnd += nNewLength - nOldLength;
            nLastEnd = nMatchStart + nNewLength;
            nNext = nLastEnd;
            if (nOldLength == 0) {
                // Past an empty match by one character (a CR LF pair counts
                // as one), or the same place would match forever.
                nNext = PositionAfter(nLastEnd);
                if (nNext <= nLastEnd)
                    break; // the document's end
            }
        }
        if (nNext > nRangeEnd || (nNext == nRangeEnd && !bToDocumentEnd))
            break;
        nPos = search(nNext, nRangeEnd);
        if (!inRange(nPos))
            break;
    }
    nRangeEnd += replaceStretch();
    if (bInSelection)
        SetSel(nRangeStart, nRangeEnd);
    else
        GotoPos(nLastEnd);
    EndUndoAction();
    Call(SCI_SETMODEVENTMASK, (uptr_t)nEventMask);
    if (nEventMask & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
        NotifyBatchModified(nFirstMatch, nLastEnd - nFirstMatch, GetLineCount() - nLinesBefore);
    return nCount;
}

int CMFCScintilla::TrimLineEnds()
{
    if (GetReadOnly())
        return 0;
    const Sci_Position nLines = GetLineCount();
    CTextBytes bytes(*this);
    int nCount = 0;
    // The changed stretch: from the first trimmed line's new end to the
    // last one's, in the text as it ends up.
    Sci_Position nFirst = -1, nLastEnd = 0, nRemovedAbove = 0;
    const int nEventMask = (int)Call(SCI_GETMODEVENTMASK);
    Call(SCI_SETMODEVENTMASK, 0);
    BeginUndoAction();
    // From the last line up: a change never moves a line still to be read.
    for (Sci_Position nLine = nLines - 1; nLine >= 0; --nLine) {
        const Sci_Position nStart = PositionFromLine(nLine);
        const Sci_Position nEnd = GetLineEndPosition(nLine);
        if (nEnd <= nStart)
            continue;
        const char* pLine = bytes.Get(nStart, nEnd);
        if (pLine == NULL)
            break;
        Sci_Position nKeep = nEnd - nStart;
        while (nKeep > 0 && (pLine[nKeep - 1] == ' ' || pLine[nKeep - 1] == '\t'))
            --nKeep;
        if (nKeep == nEnd - nStart)
            continue;
        Call(SCI_DELETERANGE, (uptr_t)(nStart + nKeep), nEnd - nStart - nKeep);
        bytes.Forget();
        if (nFirst < 0)
            nLastEnd = nStart + nKeep;
        else
            nRemovedAbove += nEnd - nStart - nKeep;
        nFirst = nStart + nKeep;
        ++nCount;
    }
    nLastEnd -= nRemovedAbove;
    EndUndoAction();
    Call(SCI_SETMODEVENTMASK, (uptr_t)nEventMask);
    if (nCount > 0 && (nEventMask & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        NotifyBatchModified(nFirst, nLastEnd - nFirst, 0);
    return nCount;
}

Sci_Position CMFCScintilla::ReplaceMatchingSelection(LPCSTR lpszFind, LPCSTR lpszReplace, BOOL bRegex)
{
    ResetSearchOutcome();
    if (lpszFind == NULL || *lpszFind == '\0' || GetReadOnly())
        return -1;
    const Sci_Position nStart = GetSelectionStart();
    const Sci_Position nEnd = GetSelectionEnd();
    // The search also sets the groups a regular-expression replacement uses.
    if (SearchRangeBounded(lpszFind, (Sci_Position)::strlen(lpszFind), nStart, nEnd) != nStart || GetTargetEnd() != nEnd)
        return -1;
    const Sci_Position nNewLength = ReplaceTarget(lpszReplace != NULL ? lpszReplace : "", bRegex);
    SetSel(nStart, nStart + nNewLength);
    return nNewLength;
}

void CMFCScintilla::PlayTypedText(LPCSTR lpszText)
{
    // The component records a typed character as a replacement of the
    // selection, but typing it did more than replace the selection: with
    // several selections (a rectangle) it went into the main one alone,
    // the others kept with their text, and in overtype mode it wrote over
    // the character after the caret (never over a line end).
    if (Call(SCI_GETSELECTIONS) > 1 && !Call(SCI_GETADDITIONALSELECTIONTYPING)) {
        const uptr_t nMain = (uptr_t)Call(SCI_GETMAINSELECTION);
        SetSel((Sci_Position)Call(SCI_GETSELECTIONNANCHOR, nMain), (Sci_Position)Call(SCI_GETSELECTIONNCARET, nMain));
    }
    if (Call(SCI_GETOVERTYPE) && !GetReadOnly() && Call(SCI_GETSELECTIONS) == 1 && GetSelectionStart() == GetSelectionEnd()) {
        const Sci_Position nPos = GetCurrentPos();
        if (nPos < GetLineEndPosition(LineFromPosition(nPos)))
            SetSel(nPos, (Sci_Position)Call(SCI_POSITIONAFTER, (uptr_t)nPos));
    }
    Call(SCI_REPLACESEL, 0, (sptr_t)lpszText);
}

BOOL CMFCScintilla::PlayMacroStep(UINT nMsg, uptr_t wParam, sptr_t lParam)
{
    ResetSearchOutcome();
    // A case change recorded as the component's own changes the lines of
    // the selection as the command does, bookmarks kept.
    if (nMsg == SCI_UPPERCASE || nMsg == SCI_LOWERCASE) {
        if (!GetReadOnly())
            ChangeCase(nMsg == SCI_UPPERCASE);
        return TRUE;
    }
    if (nMsg == SCI_SEARCHANCHOR) {
        Call(SCI_SEARCHANCHOR);
        m_nSearchAnchor = GetSelectionStart();
        return TRUE;
    }
    if (nMsg == SCI_REPLACESEL && lParam != 0) {
        PlayTypedText((LPCSTR)lParam);
        return TRUE;
    }
    // Go To Line (and a jump to a place) opened a fold around the line when
    // it was recorded, but the component records only the move: played, the
    // caret was left on a line hidden in a folded block. The line is shown
    // first, as the command does.
    if (nMsg == SCI_GOTOLINE || nMsg == SCI_GOTOPOS) {
        // A line past either end goes to the first or last line, as the
        // component takes it.
        Sci_Position nLine = nMsg == SCI_GOTOLINE ? (Sci_Position)wParam : LineFromPosition((Sci_Position)wParam);
        nLine = std::max<Sci_Position>(0, std::min<Sci_Position>(nLine, GetLineCount() - 1));
        Call(SCI_ENSUREVISIBLEENFORCEPOLICY, (uptr_t)nLine);
        Call(nMsg, wParam, lParam);
        return TRUE;
    }
    const bool bNextOrPrev = nMsg == SCI_SEARCHNEXT || nMsg == SCI_SEARCHPREV;
    const int nFlags = bNextOrPrev ? (int)wParam : GetSearchFlags();
    const bool bGuarded = (nFlags & SCFIND_REGEXP) && !(nFlags & SCFIND_CXX11REGEX);
    const LPCSTR lpszText = (LPCSTR)lParam;
    if (!bGuarded || lpszText == NULL || !(bNextOrPrev || nMsg == SCI_SEARCHINTARGET)) {
        Call(nMsg, wParam, lParam);
        return TRUE;
    }
    if (nMsg == SCI_SEARCHINTARGET) {
        // The component searches its target and makes the match the target.
        const Sci_Position nFound = SearchRangeBounded(lpszText, (Sci_Position)wParam, GetTargetStart(), GetTargetEnd());
        return nFound >= 0 || !m_bSearchTooComplex;
    }
    // From the search anchor to the end (back to the start), with the
    // step's flags; the component's target and flags stay as they were, and
    // a match is selected with the caret at its start, as the component does.
    const Sci_Position nTargetStart = GetTargetStart();
    const Sci_Position nTargetEnd = GetTargetEnd();
    const int nOldFlags = GetSearchFlags();
    SetSearchFlags(nFlags);
    const Sci_Position nFound = SearchRangeBounded(lpszText, (Sci_Position)::strlen(lpszText), m_nSearchAnchor,
                                                   nMsg == SCI_SEARCHNEXT ? GetLength() : 0);
    const Sci_Position nFoundEnd = GetTargetEnd();
    SetSearchFlags(nOldFlags);
    SetTargetStart(nTargetStart);
    SetTargetEnd(nTargetEnd);
    if (nFound >= 0)
        Call(SCI_SETSELECTION, (uptr_t)nFound, nFoundEnd);
    return nFound >= 0 || !m_bSearchTooComplex;
}

int CMFCScintilla::BookmarkMatches(LPCSTR lpszText)
{
    ResetSearchOutcome();
    if (lpszText == NULL || *lpszText == '\0')
        return 0;
    const Sci_Position nLength = (Sci_Position)::strlen(lpszText);
    const Sci_Position nDocLength = GetLength();
    const Sci_Position nLineCount = GetLineCount();
    CCommandSearchBudget budget(*this);
    // A plain ASCII pattern is looked for in the bytes, as Replace All does.
    CPlainSearch plain;
    plain.Prepare(lpszText, (size_t)nLength, GetSearchFlags(), GetCodePage());
    CTextBytes bytes(*this);
    // Nobody acts on a bookmark being set; a report for each marked line
    // would cost more than finding it.
    const int nEventMask = (int)Call(SCI_GETMODEVENTMASK);
    Call(SCI_SETMODEVENTMASK, (uptr_t)(nEventMask & ~SC_MOD_CHANGEMARKER));
    int nLines = 0;
    Sci_Position nPos = 0;
    // One pass from the top: each line is marked once, however many matches
    // it holds, and the search goes on from the next line, so it ends for
    // every pattern, empty matches ("$") included.
    while (nPos <= nDocLength) {
        Sci_Position nMatchEnd = -1;
        const Sci_Position nMatch = SearchForCommand(plain, lpszText, nPos, nDocLength, bytes, nMatchEnd);
        if (nMatch < 0)
            break;
        const Sci_Position nLine = LineFromPosition(nMatch);
        if (!(Call(SCI_MARKERGET, (uptr_t)nLine) & BOOKMARK_MASK))
            Call(SCI_MARKERADD, (uptr_t)nLine, BOOKMARK_MARKER);
        ++nLines;
        if (nLine + 1 >= nLineCount)
            break;
        const Sci_Position nNextLine = PositionFromLine(nLine + 1);
        nPos = nMatchEnd > nNextLine ? nMatchEnd : nNextLine;
    }
    Call(SCI_SETMODEVENTMASK, (uptr_t)nEventMask);
    return nLines;
}

void CMFCScintilla::NotifyBatchModified(Sci_Position nPos, Sci_Position nLength, Sci_Position nLinesAdded)
{
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent == NULL)
        return;
    SCNotification scn = {};
    scn.nmhdr.hwndFrom = m_hWnd;
    scn.nmhdr.idFrom = (UINT_PTR)::GetDlgCtrlID(m_hWnd);
    scn.nmhdr.code = SCN_MODIFIED;
    scn.modificationType = SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_PERFORMED_USER;
    scn.position = nPos;
    scn.length = nLength;
    scn.linesAdded = nLinesAdded;
    scn.line = LineFromPosition(nPos);
    ::SendMessageA(hParent, WM_NOTIFY, scn.nmhdr.idFrom, (LPARAM)&scn);
}

// ---------------------------------------------------------------------------
// Braces and indentation

CMFCScintilla::BraceInfo CMFCScintilla::LocateBraces(BOOL bAllowAfter)
{
    BraceInfo info = {-1, -1, FALSE};
    const Sci_Position nCaret = GetCurrentPos();
    const bool bPython = GetLexer() == SCLEX_PYTHON;

    auto test = [&](Sci_Position nPos) {
        const char ch = GetCharAt(nPos);
        if (IsBrace(ch)) {
            info.brace = nPos;
        } else if (bPython && ch == ':' && StyledAt(nPos) == SCE_P_OPERATOR) {
            info.brace = nPos;
            info.pythonBlock = TRUE;
        }
    };
    if (nCaret > 0 && PositionBefore(nCaret) == nCaret - 1)
        test(nCaret - 1);
    if (info.brace < 0 && bAllowAfter && nCaret < GetLength())
        test(nCaret);
    if (info.brace < 0)
        return info;

    if (info.pythonBlock) {
        const Sci_Position nLast = GetLastChild(LineFromPosition(info.brace), -1);
        info.match = GetLineEndPosition(nLast);
    } else {
        // The component pairs only braces of one style: a brace typed a
        // moment ago is coloured first.
        StyledAt(info.brace);
        info.match = BraceMatch(info.brace);
        // Past the coloured part the component takes every brace for code,
        // those of comments and strings too: a long text is coloured on up
        // to the brace found (in growing steps, to the end when none is)
        // until the match lies in the coloured part. A closing brace looks
        // back into text coloured already. This runs at each caret move and
        // keystroke beside a brace, and an edit uncolours the text after it:
        // no more than 4 MB past the brace is coloured here, and a match
        // further off is the component's own.
        const char chBrace = GetCharAt(info.brace);
        const bool bForward = chBrace == '(' || chBrace == '[' || chBrace == '{';
        const Sci_Position nLimit = std::min<Sci_Position>(GetLength(), info.brace + BRACE_COLOUR_AHEAD);
        Sci_Position nStep = 1 << 16;
        while (bForward) {
            const Sci_Position nStyled = Call(SCI_GETENDSTYLED);
            if (nStyled >= nLimit || (info.match >= 0 && info.match < nStyled))
                break;
            Sci_Position nTo = info.match >= 0 ? std::min<Sci_Position>(info.match + 1, nLimit) : nLimit;
            if (nTo < nStyled + nStep)
                nTo = std::min<Sci_Position>(nStyled + nStep, nLimit);
            nStep *= 2;
            Call(SCI_COLOURISE, (uptr_t)nStyled, (sptr_t)nTo);
            if (Call(SCI_GETENDSTYLED) <= nStyled)
                break; // nothing more could be coloured
            info.match = BraceMatch(info.brace);
        }
    }
    return info;
}

BOOL CMFCScintilla::FindBraces(Sci_Position& nBrace, Sci_Position& nMatch, BOOL bAllowAfter)
{
    BraceInfo info = LocateBraces(bAllowAfter);
    nBrace = info.brace;
    nMatch = info.match;
    return info.brace >= 0;
}

void CMFCScintilla::HighlightBraces()
{
    BraceInfo info = LocateBraces(TRUE);
    if (info.brace >= 0 && info.match < 0) {
        Call(SCI_BRACEBADLIGHT, (uptr_t)info.brace);
        Call(SCI_SETHIGHLIGHTGUIDE, 0);
        return;
    }
    Call(SCI_BRACEHIGHLIGHT, (uptr_t)info.brace, info.match);
    Sci_Position nGuide = 0;
    if (info.brace >= 0) {
        if (info.pythonBlock) {
            const Sci_Position nLine = LineFromPosition(info.brace);
            int nIndentSize = (int)Call(SCI_GETINDENT);
            if (nIndentSize <= 0)
                nIndentSize = (int)Call(SCI_GETTABWIDTH);
            const int nNext = GetLineIndentation(nLine + 1) - nIndentSize;
            nGuide = nNext >= 2 ? nNext : GetLineIndentation(nLine);
        } else {
            const Sci_Position nColumnBrace = GetColumn(info.brace);
            const Sci_Position nColumnMatch = GetColumn(info.match);
            nGuide = nColumnBrace < nColumnMatch ? nColumnBrace : nColumnMatch;
        }
    }
    Call(SCI_SETHIGHLIGHTGUIDE, (uptr_t)nGuide);
}

void CMFCScintilla::ClearBraceHighlight()
{
    Call(SCI_BRACEHIGHLIGHT, (uptr_t)-1, -1);
    Call(SCI_SETHIGHLIGHTGUIDE, 0);
}

void CMFCScintilla::AutoIndent(int ch, BOOL bSmart)
{
    if (ch == '}') {
        BraceInfo info = LocateBraces(FALSE);
        if (info.brace < 0 || info.match < 0 || info.pythonBlock)
            return;
        const Sci_Position nOpenLine = LineFromPosition(info.match);
        const Sci_Position nLine = GetCurrentLine();
        if (nOpenLine < nLine)
            SetLineIndentation(nLine, GetLineIndentation(nOpenLine));
        return;
    }

    const int nEol = GetEOLMode();
    const bool bLineBreak =
        (ch == '\n' && (nEol == SC_EOL_CRLF || nEol == SC_EOL_LF)) || (ch == '\r' && nEol == SC_EOL_CR);
    if (!bLineBreak)
        return;
    const Sci_Position nLine = GetCurrentLine();
    Sci_Position nAbove = nLine - 1;
    while (nAbove >= 0 && Call(SCI_LINELENGTH, (uptr_t)nAbove) == 0)
        --nAbove;
    if (nAbove < 0)
        return;
    int nIndent = GetLineIndentation(nAbove);
    if (bSmart) {
        // An opening brace with no closing one after it on that line.
        bool bClosed = false;
        const Sci_Position nStart = PositionFromLine(nAbove);
        for (Sci_Position nPos = GetLineEndPosition(nAbove) - 1; nPos >= nStart; --nPos) {
            const char c = GetCharAt(nPos);
            if (c == '}') {
                bClosed = true;
            } else if (c == '{' && !bClosed) {
                int nIndentSize = (int)Call(SCI_GETINDENT);
                if (nIndentSize <= 0)
                    nIndentSize = (int)Call(SCI_GETTABWIDTH);
                nIndent += nIndentSize;
                break;
            }
        }
    }
    if (nIndent < 1)
        return;
    SetLineIndentation(nLine, nIndent);
    GotoPos(Call(SCI_GETLINEINDENTPOSITION, (uptr_t)nLine));
}
