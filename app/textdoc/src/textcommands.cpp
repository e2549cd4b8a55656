// textcommands.cpp - CDoodleView's commands: editing and selection, lines,
// case, indentation, comments, tabs and trailing blanks, bookmarks, View As, HTML Tidy, the XML check and macros. Most are one
// call of the editing window; the message map is in textview.cpp.
#include "textview.h"

#include "apphelpers.h"
#include "editorframe.h"
#include "lexerconfig.h"
#include "macrodlg.h"
#include "macros.h"
#include "textdoc.h"
#include "textframe.h"
#include "tidyrun.h"
#include "spellcheckdlg.h"
#include "viewasdlg.h"

#include <resource.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The language list of the main frame (null without a frame).
CLexerConfigList* FrameLanguages()
{
    IEditorFrame* pFrame = GetEditorFrame();
    return pFrame != NULL ? pFrame->GetLexerConfigs() : NULL;
}

// Runs a replacement with the given search flags and gives the flags that
// were set before back afterwards (Find Next and the dialogs rely on them).
class CSearchFlagsScope {
public:
    CSearchFlagsScope(CMFCScintilla& editor, int nFlags) : m_editor(editor), m_nSaved(editor.GetSearchFlags())
    {
        m_editor.SetSearchFlags(nFlags);
    }
    ~CSearchFlagsScope() { m_editor.SetSearchFlags(m_nSaved); }

private:
    CMFCScintilla& m_editor;
    int m_nSaved;
};

} // namespace

// ---------------------------------------------------------------------------
// Editing and selection.

void CDoodleView::OnEditUndo() { m_editor.Undo(); }
void CDoodleView::OnEditRedo() { m_editor.Redo(); }
void CDoodleView::OnEditCut() { m_editor.Cut(); }
void CDoodleView::OnEditCopy() { m_editor.Copy(); }
void CDoodleView::OnEditPaste() { m_editor.Paste(); }
void CDoodleView::OnEditSelectAll() { m_editor.SelectAll(); }

void CDoodleView::OnEditCutAppend()
{
    if (!m_editor.HasSelection())
        return;
    // The selection goes only when it reached the clipboard; a read-only
    // text keeps it (and its selection), as Cut does.
    if (m_editor.CopyAppend() && !m_editor.GetReadOnly())
        m_editor.Call(SCI_REPLACESEL, 0, (sptr_t) "");
}

void CDoodleView::OnEditCopyAppend()
{
    m_editor.CopyAppend();
}

void CDoodleView::OnEditSelectWord() { m_editor.SelectWord(m_editor.GetCurrentPos()); }
void CDoodleView::OnEditSelectLine() { m_editor.SelectLine(m_editor.GetCurrentLine()); }
void CDoodleView::OnEditInsertDate() { m_editor.InsertDate(); }
void CDoodleView::OnEditInsertTime() { m_editor.InsertTime(); }

void CDoodleView::OnEditInsertFileName()
{
    // The name as the user knows it, without the modified or read-only marks
    // the title carries.
    if (CDoodleDoc* pDoc = GetDocument())
        m_editor.InsertTemplateText(CDoodleDoc::PlainTitle(pDoc->GetTitle()));
}

void CDoodleView::OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_editor.CanUndo()); }
void CDoodleView::OnUpdateEditRedo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_editor.CanRedo()); }
void CDoodleView::OnUpdateEditPaste(CCmdUI* pCmdUI) { pCmdUI->Enable(m_editor.CanPaste()); }
void CDoodleView::OnUpdateNeedsSelection(CCmdUI* pCmdUI) { pCmdUI->Enable(m_editor.HasSelection()); }

void CDoodleView::OnEditTemplateFromSelection()
{
    if (!m_editor.HasSelection())
        return;
    if (IEditorFrame* pFrame = GetEditorFrame())
        pFrame->CreateTemplateFromText(m_editor.GetSelText());
}
void CDoodleView::OnUpdateTextCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ---------------------------------------------------------------------------
// Lines, case, indentation, comments, tabs and trailing blanks.

namespace {

// A selection over several lines that ends at the very start of a line (lines
// selected with Shift and the arrow keys, or by dragging down the left
// margin) holds nothing of that line: Cut Line, Copy Line and Delete Line
// leave it, as Comment and Indent do. False when the selection is not such
// a one; otherwise the selection's place in that line goes to the end of the
// line before, and what it was is given back.
bool DropLineOfSelectionEnd(CMFCScintilla& ed, Sci_Position& nAnchor, Sci_Position& nCaret)
{
    if (ed.Call(SCI_SELECTIONISRECTANGLE) || ed.Call(SCI_GETSELECTIONS) > 1)
        return false;
    nAnchor = ed.GetAnchor();
    nCaret = ed.GetCurrentPos();
    const Sci_Position nEnd = nAnchor > nCaret ? nAnchor : nCaret;
    const Sci_Position nEndLine = ed.LineFromPosition(nEnd);
    if (nEnd != ed.PositionFromLine(nEndLine) || ed.LineFromPosition(nAnchor < nCaret ? nAnchor : nCaret) == nEndLine)
        return false;
    const Sci_Position nNewEnd = ed.GetLineEndPosition(nEndLine - 1);
    if (nAnchor > nCaret)
        ed.SetSel(nNewEnd, nCaret);
    else
        ed.SetSel(nAnchor, nNewEnd);
    return true;
}

// The text of the selected lines when they end with the document's last line
// and that has no line end, with the document's line end added: the lines on
// the clipboard are then lines of their own, pasted at a line start, as
// every other copied line is (they joined the line they were pasted into).
// Empty when the lines end with their line end.
std::string LinesLackingTheirEnd(CMFCScintilla& ed)
{
    const Sci_Position nLast = ed.LineFromPosition(ed.GetSelectionEnd());
    const Sci_Position nLength = ed.GetLength();
    if (nLast + 1 < ed.GetLineCount() || ed.PositionFromLine(nLast) >= nLength)
        return std::string();
    const Sci_Position nFrom = ed.PositionFromLine(ed.LineFromPosition(ed.GetSelectionStart()));
    std::string text((size_t)(nLength - nFrom) + 1, '\0');
    ed.GetTextRange(nFrom, nLength, &text[0]);
    text.resize((size_t)(nLength - nFrom));
    const int nMode = ed.GetEOLMode();
    return text + (nMode == SC_EOL_LF ? "\n" : nMode == SC_EOL_CR ? "\r" : "\r\n");
}

} // namespace

void CDoodleView::OnEditCutLine()
{
    // The component cuts only the block of a rectangular selection (its
    // Cut Line selects the lines but keeps the block's shape): the lines the
    // block spans go, as for any other selection.
    if (m_editor.Call(SCI_SELECTIONISRECTANGLE) && !m_editor.GetReadOnly()) {
        m_editor.SetSel(m_editor.GetSelectionStart(), m_editor.GetSelectionEnd());
    } else if (!m_editor.GetReadOnly()) {
        Sci_Position nAnchor, nCaret;
        DropLineOfSelectionEnd(m_editor, nAnchor, nCaret);
    }
    const std::string lines = m_editor.GetReadOnly() ? std::string() : LinesLackingTheirEnd(m_editor);
    m_editor.LineCut();
    if (!lines.empty())
        m_editor.Call(SCI_COPYTEXT, (uptr_t)lines.size(), (sptr_t)lines.c_str());
}

void CDoodleView::OnEditCopyLine()
{
    Sci_Position nAnchor, nCaret;
    const bool bDropped = DropLineOfSelectionEnd(m_editor, nAnchor, nCaret);
    const std::string lines = LinesLackingTheirEnd(m_editor);
    m_editor.LineCopy();
    if (!lines.empty())
        m_editor.Call(SCI_COPYTEXT, (uptr_t)lines.size(), (sptr_t)lines.c_str());
    // The selection stays as it was made.
    if (bDropped)
        m_editor.SetSel(nAnchor, nCaret);
}

void CDoodleView::OnEditDeleteWord() { m_editor.DeleteWord(); }
void CDoodleView::OnEditDeleteToEndOfLine() { m_editor.DelLineRight(); }
void CDoodleView::OnEditDeleteLine()
{
    if (m_editor.GetReadOnly())
        return;
    const BOOL bRectangle = m_editor.Call(SCI_SELECTIONISRECTANGLE) != 0;
    Sci_Position nAnchor, nCaret;
    DropLineOfSelectionEnd(m_editor, nAnchor, nCaret);
    const Sci_Position nFirst = m_editor.LineFromPosition(m_editor.GetSelectionStart());
    const Sci_Position nLast = m_editor.LineFromPosition(m_editor.GetSelectionEnd());
    // The component deletes the caret line alone: with a selection over
    // several lines (or a block) that was a line at its one end, or the line
    // after it, while the selected lines stayed. Every selected line goes.
    if (nFirst == nLast && !bRectangle) {
        m_editor.LineDelete();
        return;
    }
    const Sci_Position nFrom = m_editor.PositionFromLine(nFirst);
    const Sci_Position nTo = nLast + 1 < m_editor.GetLineCount() ? m_editor.PositionFromLine(nLast + 1) : m_editor.GetLength();
    m_editor.BeginUndoAction();
    m_editor.SetSel(nFrom, nFrom);
    m_editor.Call(SCI_DELETERANGE, (uptr_t)nFrom, (sptr_t)(nTo - nFrom));
    m_editor.EndUndoAction();
}
// The component's own commands drop the selection or move the caret even
// where a read-only text refuses the change: there they do nothing.
void CDoodleView::OnEditSwapLines()
{
    if (!m_editor.GetReadOnly())
        m_editor.LineTranspose();
}
void CDoodleView::OnEditUpperCase()
{
    if (!m_editor.GetReadOnly())
        m_editor.UpperCase();
}
void CDoodleView::OnEditLowerCase()
{
    if (!m_editor.GetReadOnly())
        m_editor.LowerCase();
}
void CDoodleView::OnEditIndentRight() { m_editor.IndentRight(); }
void CDoodleView::OnEditIndentLeft() { m_editor.IndentLeft(); }
void CDoodleView::OnEditComment() { m_editor.CommentLines(GetLineCommentMarker()); }
void CDoodleView::OnEditUncomment() { m_editor.UncommentLines(GetLineCommentMarker()); }
void CDoodleView::OnEditTabsToSpaces() { ConvertTabs(TRUE); }
void CDoodleView::OnEditSpacesToTabs() { ConvertTabs(FALSE); }
void CDoodleView::OnEditTrimTrailing() { TrimTrailingSpaces(); }

CString CDoodleView::GetLineCommentMarker() const
{
    CLexerConfigList* pList = FrameLanguages();
    const CScintillaFrame* pTextFrame = dynamic_cast<const CScintillaFrame*>(GetParentFrame());
    int nIndex = pTextFrame != NULL ? pTextFrame->GetViewAsIndex() : 0;
    // GetAt gives the fallback record past the end of the list.
    return pList != NULL ? pList->GetAt(nIndex).GetLineComment() : CLexerConfigList::MakeFallback().GetLineComment();
}

int CDoodleView::ConvertTabs(BOOL bToSpaces)
{
    CViewSettings s = GetViewSettings();
    const int nWidth = s.nTabWidth > 0 ? s.nTabWidth : 4;
    const CString strSpaces(' ', nWidth);
    const Sci_Position nLine = m_editor.GetCurrentLine();
    int nCount;
    {
        // Plain text: the whole-word or regular-expression flags of the last
        // search would miss tabs and blanks that stand next to letters.
        CSearchFlagsScope flags(m_editor, 0);
        nCount = bToSpaces ? m_editor.ReplaceAllMatches("\t", strSpaces, FALSE, FALSE)
                           : m_editor.ReplaceAllMatches(strSpaces, "\t", FALSE, FALSE);
    }
    m_editor.GotoLine(nLine, TRUE);
    return nCount < 0 ? 0 : nCount;
}

int CDoodleView::TrimTrailingSpaces()
{
    const Sci_Position nLine = m_editor.GetCurrentLine();
    int nCount;
    m_editor.BeginUndoAction();
    {
        CSearchFlagsScope flags(m_editor, SCFIND_REGEXP);
        nCount = m_editor.ReplaceAllMatches("[ \t]+$", "", FALSE, TRUE);
    }
    // A line of many thousand blanks before other text is more than the
    // regular expression may judge in time: the search gives up there, and
    // the lines are then trimmed one by one, every one of them.
    if (m_editor.SearchWasTooComplex())
        nCount = (nCount < 0 ? 0 : nCount) + m_editor.TrimLineEnds();
    m_editor.EndUndoAction();
    m_editor.GotoLine(nLine, TRUE);
    return nCount < 0 ? 0 : nCount;
}

// ---------------------------------------------------------------------------
// Bookmarks.

void CDoodleView::OnBookmarkToggle() { m_editor.ToggleBookmark(-1); }
void CDoodleView::OnBookmarkNext() { m_editor.GotoBookmark(TRUE, FALSE); }
void CDoodleView::OnBookmarkPrevious() { m_editor.GotoBookmark(FALSE, FALSE); }
void CDoodleView::OnBookmarkClear() { m_editor.MarkerDeleteAll(); }

// ---------------------------------------------------------------------------
// View As.

void CDoodleView::OnViewAs(UINT nID)
{
    SetLanguage((int)(nID - ID_VIEW_AS_FIRST));
}

void CDoodleView::OnUpdateViewAs(CCmdUI* pCmdUI)
{
    CLexerConfigList* pList = FrameLanguages();
    const int nCount = pList != NULL ? pList->GetCount() : 0;
    const int nIndex = (int)(pCmdUI->m_nID - ID_VIEW_AS_FIRST);
    if (nCount == 0) {
        pCmdUI->SetText("Coloring Not Available");
        pCmdUI->Enable(FALSE);
        return;
    }
    CScintillaFrame* pTextFrame = dynamic_cast<CScintillaFrame*>(GetParentFrame());
    pCmdUI->Enable(nIndex < nCount);
    pCmdUI->SetCheck(pTextFrame != NULL && pTextFrame->GetViewAsIndex() == nIndex);
}

void CDoodleView::OnViewAsMore()
{
    CScintillaFrame* pTextFrame = dynamic_cast<CScintillaFrame*>(GetParentFrame());
    CViewAsManagerDialog dlg(this);
    dlg.SetSelection(pTextFrame != NULL ? pTextFrame->GetViewAsIndex() : 0);
    if (dlg.DoModal() != IDOK)
        return;
    CLexerConfigList* pList = FrameLanguages();
    const int nIndex = dlg.GetSelection();
    if (pList == NULL || nIndex < 0 || nIndex >= pList->GetCount())
        return;
    SetLanguage(nIndex);
}

// ---------------------------------------------------------------------------
// HTML Tidy and the XML check.

std::string CDoodleView::GetWholeText() const
{
    const Sci_Position nLength = m_editor.GetLength();
    std::string text((size_t)nLength + 1, '\0');
    m_editor.GetText(nLength + 1, &text[0]);
    text.resize((size_t)nLength);
    return text;
}

namespace {

// What a text and the text that replaces it share at their start and at
// their end; Map gives where a position of the old text is in the new one
// when it lies in a shared stretch, -1 when it lies in what changed.
class CSharedEnds {
public:
    CSharedEnds(const std::string& before, const std::string& after)
        : m_nBefore(before.size()), m_nAfter(after.size()), m_nPrefix(0), m_nSuffix(0)
    {
        const size_t nShorter = std::min(m_nBefore, m_nAfter);
        while (m_nPrefix < nShorter && before[m_nPrefix] == after[m_nPrefix])
            ++m_nPrefix;
        while (m_nSuffix < nShorter - m_nPrefix &&
               before[m_nBefore - 1 - m_nSuffix] == after[m_nAfter - 1 - m_nSuffix])
            ++m_nSuffix;
    }
    Sci_Position Map(size_t nPos) const
    {
        if (nPos <= m_nPrefix)
            return (Sci_Position)nPos;
        if (nPos >= m_nBefore - m_nSuffix)
            return (Sci_Position)(nPos - m_nBefore + m_nAfter);
        return -1;
    }

private:
    size_t m_nBefore, m_nAfter, m_nPrefix, m_nSuffix;
};

} // namespace

BOOL CDoodleView::RunTidy(int nCommand)
{
    const std::string text = GetWholeText();
    CDoodleDoc* pDoc = GetDocument();
    CTidyResult result = RunTidyCommand(nCommand, text, GetTidyOptionFilePath(nCommand), m_editor.GetEOLMode(),
                                        pDoc != NULL ? pDoc->GetEncoding() : ENC_UTF8);
    BOOL bReplaced = FALSE;
    if (result.replaced) {
        if (m_editor.GetReadOnly()) {
            result.report += "The document is read-only: it was left as it was.\n";
        } else if (result.output != text) {
            // The caret stays where the user was working: at the same text
            // when what precedes or follows it is unchanged, else on the
            // same line and column. Replacing the whole text would put it
            // at the start of the page.
            // Bookmarks go with their lines the same way (the whole text
            // replaced would take them all away).
            const Sci_Position nCaret = m_editor.GetCurrentPos();
            const Sci_Position nLine = m_editor.LineFromPosition(nCaret);
            const Sci_Position nColumn = m_editor.Call(SCI_GETCOLUMN, (uptr_t)nCaret);
            const Sci_Position nFirstVisible = m_editor.Call(SCI_GETFIRSTVISIBLELINE);
            const CSharedEnds shared(text, result.output);
            const Sci_Position nKept = shared.Map((size_t)nCaret);
            std::vector<std::pair<Sci_Position, Sci_Position>> bookmarks; // line, where it is kept (or -1)
            for (Sci_Position nMarked = m_editor.Call(SCI_MARKERNEXT, 0, CMFCScintilla::BOOKMARK_MASK); nMarked >= 0;
                 nMarked = m_editor.Call(SCI_MARKERNEXT, (uptr_t)nMarked + 1, CMFCScintilla::BOOKMARK_MASK))
                bookmarks.emplace_back(nMarked, shared.Map((size_t)m_editor.PositionFromLine(nMarked)));
            m_editor.ReplaceAllText(result.output.c_str());
            const Sci_Position nLines = m_editor.Call(SCI_GETLINECOUNT);
            Sci_Position nNewCaret = nKept;
            if (nKept < 0)
                nNewCaret = m_editor.Call(SCI_FINDCOLUMN, (uptr_t)std::min(nLine, nLines - 1), (sptr_t)nColumn);
            m_editor.SetSel(nNewCaret, nNewCaret);
            m_editor.Call(SCI_MARKERDELETEALL, CMFCScintilla::BOOKMARK_MARKER);
            for (const auto& bookmark : bookmarks) {
                const Sci_Position nNewLine = bookmark.second >= 0 ? m_editor.LineFromPosition(bookmark.second)
                                                                   : std::min(bookmark.first, nLines - 1);
                m_editor.Call(SCI_MARKERADD, (uptr_t)nNewLine, CMFCScintilla::BOOKMARK_MARKER);
            }
            m_editor.Call(SCI_SETFIRSTVISIBLELINE, (uptr_t)nFirstVisible);
            // The view would stay where it was scrolled to in the old text
            // (far right on a long line: the window looked empty).
            m_editor.Call(SCI_SCROLLCARET);
            bReplaced = TRUE;
        }
    }
    if (IEditorFrame* pFrame = GetEditorFrame())
        pFrame->ShowToolOutput(result.report.c_str());
    return bReplaced;
}

CString CDoodleView::CheckXml()
{
    CString report = CheckXmlWellFormed(GetWholeText());
    if (IEditorFrame* pFrame = GetEditorFrame())
        pFrame->ShowToolOutput(report);
    return report;
}

void CDoodleView::OnTidyHtml() { RunTidy(TIDY_HTML_CLEAN); }
void CDoodleView::OnTidyXhtml() { RunTidy(TIDY_XHTML_CLEAN); }
void CDoodleView::OnTidyXml() { RunTidy(TIDY_XML_PRETTY); }
void CDoodleView::OnXmlCheck() { CheckXml(); }

// ---------------------------------------------------------------------------
// Spelling: the selection, or the whole text, word by word in the Spell
// Checker dialog; the selection and caret come back afterwards.

void CDoodleView::OnSpelling()
{
    Sci_Position nAnchor = m_editor.Call(SCI_GETANCHOR);
    Sci_Position nCaret = m_editor.GetCurrentPos();
    // A column block comes back as a block, by its corners.
    const BOOL bRectangle = m_editor.Call(SCI_SELECTIONISRECTANGLE) != 0;
    const Sci_Position nRectAnchor = m_editor.Call(SCI_GETRECTANGULARSELECTIONANCHOR);
    const Sci_Position nRectCaret = m_editor.Call(SCI_GETRECTANGULARSELECTIONCARET);
    const Sci_Position nAnchorSpace = m_editor.Call(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE);
    const Sci_Position nCaretSpace = m_editor.Call(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE);
    if (m_editor.GetLength() > 0) {
        CEditorSettings* pSettings = GetEditorFrame() != NULL ? GetEditorFrame()->GetEditorSettings() : NULL;
        CSpellCheckDialog dlg(this);
        dlg.SetEditor(&m_editor);
        if (!dlg.InitSpeller(pSettings != NULL ? (LPCSTR)pSettings->strDictionaryPath : "",
                             pSettings != NULL ? (LPCSTR)pSettings->strDictionary : "")) {
            if (!dlg.GetInitError().IsEmpty())
                AfxMessageBox(dlg.GetInitError(), MB_ICONEXCLAMATION);
            else
                AfxMessageBox("Failed to initialize the dictionary.  Check that the dictionary path is correct in settings",
                              MB_ICONEXCLAMATION);
        } else if (dlg.NextMisspelling(FALSE)) {
            dlg.DoModal();
        }
        // The dialog selected the words it showed; the user's selection
        // comes back with its anchor and caret as they were (a selection
        // made backwards stays backwards), over the same text: the words
        // changed before or inside it move its ends.
        if (bRectangle) {
            m_editor.Call(SCI_SETRECTANGULARSELECTIONANCHOR, (uptr_t)dlg.MapPosition((int)nRectAnchor));
            m_editor.Call(SCI_SETRECTANGULARSELECTIONCARET, (uptr_t)dlg.MapPosition((int)nRectCaret));
            m_editor.Call(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, (uptr_t)nAnchorSpace);
            m_editor.Call(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, (uptr_t)nCaretSpace);
        } else {
            m_editor.SetSel(dlg.MapPosition((int)nAnchor), dlg.MapPosition((int)nCaret));
        }
    }
    AfxMessageBox("The spelling check is complete", MB_ICONINFORMATION);
}

// ---------------------------------------------------------------------------
// Macros.

void CDoodleView::OnMacroRecord()
{
    if (m_bRecording)
        return;
    CNewMacroDialog dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    StartMacroRecording(dlg.GetMacroName());
}

void CDoodleView::OnMacroStop()
{
    if (m_bPlaying) {
        m_bStopPlaying = TRUE;
        return;
    }
    if (!m_bRecording)
        return;
    StopMacroRecording();
    m_macro.SaveMacro(GetMacroFilePath(), NULL);
}

void CDoodleView::OnMacroPlay()
{
    if (m_bRecording || m_bPlaying)
        return;
    CMacroDialog dlg(this);
    dlg.SetMacroFilePath(GetMacroFilePath());
    if (dlg.DoModal() != IDOK || dlg.GetSelectedName().IsEmpty())
        return;
    CMacroStore macro;
    if (macro.LoadMacro(dlg.GetSelectedName(), GetMacroFilePath()))
        PlayMacro(macro);
}

namespace {

// Handles the messages that wait for the thread, as its message loop would.
// False when the program is to end (WM_QUIT stays for the loop).
bool HandleWaitingMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT || !AfxPumpMessage())
            return false;
    }
    return true;
}

// A step of one line end alone, as the component records Enter.
bool IsTypedLineBreak(const CMacroStep& step)
{
    return step.msg == SCI_REPLACESEL && (step.sparam == "\n" || step.sparam == "\r" || step.sparam == "\r\n");
}

} // namespace

void CDoodleView::PlayMacro(const CMacroStore& macro)
{
    if (m_bPlaying)
        return;
    const std::shared_ptr<bool> alive = m_pAlive;
    m_bPlaying = TRUE;
    m_bStopPlaying = FALSE;
    m_strPlayReplace.Empty();
    const std::vector<CMacroStep> steps = macro.GetSteps(); // the caller's store may change meanwhile
    m_editor.PlayMacroStep(SCI_SEARCHANCHOR, 0, 0);
    ULONGLONG nLastAnswer = ::GetTickCount64();
    for (size_t i = 0; i < steps.size(); ++i) {
        const CMacroStep& step = steps[i];
        if (step.msg == CMacroStep::kCommandStep) {
            const BOOL bGoOn = PlayCommandStep(step);
            if (!*alive)
                return; // a message box of the command let the view go
            if (!bGoOn)
                break;
        } else if (IsTypedLineBreak(step)) {
            // Enter was recorded as the line end of the document it was
            // pressed in ("\r\n" as a "\r" step and a "\n" step): played,
            // it is Enter again, with the line end of this document, or a
            // Windows file would get a bare "\n" line (and a Unix one "\r\n").
            if (step.sparam == "\r" && i + 1 < steps.size() && IsTypedLineBreak(steps[i + 1]) &&
                steps[i + 1].sparam == "\n")
                ++i;
            // The component tells of the line end as typed: it is indented
            // after as it was when typed.
            m_editor.PlayMacroStep(SCI_NEWLINE, 0, 0);
        } else {
            WPARAM wParam = 0;
            LPARAM lParam = 0;
            step.GetPlayArguments(wParam, lParam);
            if (!m_editor.PlayMacroStep((UINT)step.msg, (uptr_t)wParam, (sptr_t)lParam)) {
                AfxMessageBox(CMFCScintilla::kPatternTooComplex, MB_OK | MB_ICONEXCLAMATION);
                break;
            }
            // A typed character is recorded as the text it put in; played,
            // it is indented after as it was when typed.
            if (step.msg == SCI_REPLACESEL && step.sparam.GetLength() == 1)
                IndentAfterTyping((unsigned char)step.sparam[0]);
        }
        if (::GetTickCount64() - nLastAnswer >= 50) {
            const bool bGoOn = HandleWaitingMessages();
            if (!*alive)
                return; // the view went: nothing of it is touched
            if (!bGoOn || m_bStopPlaying)
                break;
            nLastAnswer = ::GetTickCount64();
        }
    }
    m_bPlaying = FALSE;
    m_bStopPlaying = FALSE;
}

BOOL CDoodleView::PlayCommandStep(const CMacroStep& step)
{
    const UINT nID = (UINT)step.wparam;
    if (nID == ID_SEARCH_FIND_NEXT || nID == ID_SEARCH_FIND_PREVIOUS) {
        if (step.sparam.IsEmpty())
            return TRUE;
        // The recorded search with its options; what follows it was meant for
        // what it found, so a search that finds nothing ends the playing.
        m_editor.SetSearchFlags((int)(step.lparam & ~(LPARAM)kFindStepWraps));
        if (m_editor.FindText(step.sparam, nID == ID_SEARCH_FIND_PREVIOUS, (step.lparam & kFindStepWraps) != 0) < 0) {
            ShowSearchMiss(step.sparam);
            return FALSE;
        }
        return TRUE;
    }
    if (nID == IDC_FIND_MARK_ALL) {
        // The matches are marked where it plays; none there marks nothing,
        // and the steps after it (which do not start from a match) go on.
        if (step.sparam.IsEmpty())
            return TRUE;
        m_editor.SetSearchFlags((int)step.lparam);
        MarkAll(step.sparam);
        if (m_editor.SearchWasTooComplex() || m_editor.SearchPatternWasInvalid()) {
            ShowSearchMiss(step.sparam);
            return FALSE;
        }
        return TRUE;
    }
    if (nID == ID_EDIT_REPLACE) {
        if (step.lparam & kReplaceStepText) {
            m_strPlayReplace = step.sparam;
            return TRUE;
        }
        if (step.sparam.IsEmpty())
            return TRUE;
        const LPARAM lWhat = kReplaceStepAll | kReplaceStepInSelection | kReplaceStepReplaces;
        const int nFlags = (int)(step.lparam & ~lWhat);
        const BOOL bRegex = (nFlags & SCFIND_REGEXP) != 0;
        m_editor.SetSearchFlags(nFlags);
        if (step.lparam & kReplaceStepAll) {
            // No match (or no selection to replace in) replaces nothing, as
            // when it was recorded; a search given up ends the playing.
            m_editor.ReplaceAllMatches(step.sparam, m_strPlayReplace, (step.lparam & kReplaceStepInSelection) != 0,
                                       bRegex);
            if (m_editor.SearchWasTooComplex() || m_editor.SearchPatternWasInvalid()) {
                ShowSearchMiss(step.sparam);
                return FALSE;
            }
            return TRUE;
        }
        if (ReplaceAndFindNext(step.sparam, m_strPlayReplace, bRegex, (step.lparam & kReplaceStepReplaces) ? 0 : -1) <
            0) {
            ShowSearchMiss(step.sparam);
            return FALSE;
        }
        return TRUE;
    }
    // Only the commands recorded this way run: a macro file names no other.
    if (IsMacroCommand(nID))
        CView::OnCmdMsg(nID, CN_COMMAND, NULL, NULL);
    return TRUE;
}

void CDoodleView::OnUpdateMacroRecord(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bRecording && !m_bPlaying); }
void CDoodleView::OnUpdateMacroStop(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bRecording || m_bPlaying); }
