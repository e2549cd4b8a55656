// propgridcore.cpp - the property grid's window-less rules: texts, layout,
// hit test, divider, verb wrapping and the masked-input engine.
#include <qx/propgridcore.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <climits>

// ---------------------------------------------------------------------------
// Texts of items

void AFXAPI SplitPropertyCaption(LPCSTR lpszText, CString& strCaption, CString& strDescription,
                                 BOOL* pbHasDescription)
{
    // A null text counts as empty. The caption is everything before the first newline and the
    // description is everything after it, so "Name\nHelp\nMore" gives "Name" and "Help\nMore".
    // Without a newline, strDescription is left exactly as the caller passed it.
    CString str(lpszText ? lpszText : "");
    int n = str.Find('\n');
    if (pbHasDescription)
        *pbHasDescription = n >= 0;
    if (n < 0) {
        strCaption = str;
        return;
    }
    strCaption = str.Left(n);
    strDescription = str.Mid(n + 1);
}

// A null text gives 0. Leading blanks are skipped, then one optional sign, then digits up to the
// first non-digit; text with no digits also gives 0.
long AFXAPI ParsePropertyNumber(LPCSTR lpszText)
{
    if (!lpszText)
        return 0;
    const char* p = lpszText;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        // The cap is INT_MAX + 1 rather than INT_MAX so that "-2147483648" negates to exactly
        // INT_MIN, while any larger magnitude still cannot overflow the long long.
        if (n > (long long)INT_MAX + 1)
            n = (long long)INT_MAX + 1; // saturated: the rest cannot bring it back
    }
    if (bNegative)
        n = -n;
    // A positive value past the range clamps to INT_MAX, so "99999999999" returns INT_MAX and
    // "-99999999999" returns INT_MIN.
    return (long)std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, n));
}

// Matches case-insensitively against the true text, and a null pointer on either side is taken as
// empty text.
BOOL AFXAPI ParsePropertyBool(LPCSTR lpszText, LPCSTR lpszTrueText)
{
    return CString(lpszText ? lpszText : "").CompareNoCase(lpszTrueText ? lpszTrueText : "") == 0;
}

// Emits one mask character per character rather than per byte: "ab" followed by a two-byte UTF-8
// letter gives three mask characters.
CString AFXAPI PasswordViewOf(LPCSTR lpszValue, char chPassword)
{
    CString str;
    for (const unsigned char* p = (const unsigned char*)(lpszValue ? lpszValue : ""); *p; ++p)
        if ((*p & 0xC0) != 0x80) // UTF-8 continuation bytes belong to the character before
            str += chPassword;
    return str;
}

// ---------------------------------------------------------------------------
// Layout and hit test

PropertyGridLayout AFXAPI CalcPropertyGridLayout(const PropertyGridPanes& panes)
{
    // Heights are taken off cy in a fixed order: the help pane and its splitter first, then the
    // verbs pane and its splitter. The view gets what is left.
    PropertyGridLayout out;
    int cy = panes.cy;
    const int nMin = panes.bToolBar ? QXP_GRID_VIEW_MIN_TB : QXP_GRID_VIEW_MIN;
    out.nHelpHeight = panes.nHelpHeight;
    if (panes.bHelp) {
        // Only with a help splitter and room above the minimum does the help pane shrink, so that
        // the view keeps nMin before the verbs band is subtracted. The verbs band can still take
        // the view below nMin.
        if (panes.bHelpSplitter && cy > nMin && cy - out.nHelpHeight - QXP_GRID_SPLITTER < nMin)
            out.nHelpHeight = std::max(0, cy - nMin - QXP_GRID_SPLITTER);
        cy -= out.nHelpHeight + QXP_GRID_SPLITTER;
    }
    if (panes.nVerbs > 0)
        cy -= panes.nVerbsHeight + QXP_GRID_SPLITTER;
    out.bVerbsVisible = panes.nVerbs > 0;
    int nTop = 0;
    if (panes.bToolBar) {
        out.rcToolBar = {0, 0, panes.cx, QXP_GRID_TOOLBAR};
        nTop = QXP_GRID_TOOLBAR;
    }
    // The bottom is never above nTop, so a crowded window yields an empty view rather than an
    // inverted rectangle.
    out.rcView = {0, nTop, panes.cx, std::max(nTop, cy)};
    return out;
}

PropertyGridBands AFXAPI CalcPropertyGridBands(const RECT& rcClient, const PropertyGridPanes& panes)
{
    // Bands stack upward from the client bottom: help, its splitter, then verbs and the verbs
    // splitter. The heights are used exactly as passed in panes.
    PropertyGridBands b;
    int bottom = rcClient.bottom;
    if (panes.bHelp) {
        b.rcHelp = {rcClient.left, bottom - panes.nHelpHeight, rcClient.right, bottom};
        b.rcHelpSplitter = {rcClient.left, bottom - panes.nHelpHeight - QXP_GRID_SPLITTER, rcClient.right,
                            bottom - panes.nHelpHeight};
        bottom -= panes.nHelpHeight + QXP_GRID_SPLITTER;
    }
    if (panes.nVerbs > 0) {
        b.rcVerbs = {rcClient.left, bottom - panes.nVerbsHeight, rcClient.right, bottom};
        b.rcVerbsSplitter = {rcClient.left, bottom - panes.nVerbsHeight - QXP_GRID_SPLITTER, rcClient.right,
                             bottom - panes.nVerbsHeight};
    }
    return b;
}

// The test is half-open, so the right and bottom edges belong to the next band.
static BOOL InBand(const RECT& rc, POINT pt)
{
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

int AFXAPI PropertyGridHitTest(const RECT& rcClient, const PropertyGridPanes& panes, POINT pt,
                               const std::function<int(POINT)>& pfnVerbAt)
{
    // The help splitter is tested before the verbs bands. Points on the help pane itself, or on
    // the verbs area where the callback finds no verb, give qxpGridHitNone.
    PropertyGridBands b = CalcPropertyGridBands(rcClient, panes);
    if (panes.bHelp && panes.bHelpSplitter && InBand(b.rcHelpSplitter, pt))
        return qxpGridHitHelpSplitter;
    // With no verbs, the verb rectangles were never filled in, so they are not tested.
    if (panes.nVerbs <= 0)
        return qxpGridHitNone;
    if (InBand(b.rcVerbsSplitter, pt))
        return qxpGridHitVerbsSplitter;
    if (InBand(b.rcVerbs, pt) && pfnVerbAt) {
        int n = pfnVerbAt(pt);
        if (n >= 0)
            return qxpGridHitVerb + n;
    }
    return qxpGridHitNone;
}

int AFXAPI ClampSplitterTop(int nTop, int nLimit)
{
    // The lower bound is applied last, so when nLimit is too small for both minimums the splitter
    // still stays at QXP_GRID_VIEW_MIN_TB.
    return std::max(QXP_GRID_VIEW_MIN_TB, std::min(nTop, nLimit - QXP_GRID_VIEW_MIN));
}

// For example, nLimit 400 and nTop 300 give a pane of 98.
int AFXAPI PaneHeightForSplitterTop(int nTop, int nLimit) { return nLimit - (nTop + 2); }

double AFXAPI ClampDividerPos(BOOL bProportional, int x, int nWidth)
{
    // The proportional mode returns a fraction kept within 0.1..0.85. For instance, x 390 of width
    // 400 gives 0.975 and clamps to 0.85, and a zero width gives 0.5.
    if (bProportional) {
        double d = nWidth == 0 ? 0.5 : (double)x / nWidth;
        return std::max(0.1, std::min(0.85, d));
    }
    // The absolute mode returns pixels kept within 1..width, with a width of zero or less treated
    // as 1.
    return std::max(1, std::min(x, std::max(1, nWidth)));
}

int AFXAPI DividerPixels(BOOL bProportional, double dDivider, int nWidth)
{
    // Rounded: a fraction x / width times the width can come out a hair
    // below x.
    return bProportional ? (int)std::floor(dDivider * nWidth + 0.5) : (int)dDivider;
}

// ---------------------------------------------------------------------------
// Verb links

void AFXAPI LayoutVerbs(const RECT& rcArea, const std::vector<CString>& captions, int nLineHeight,
                        int nCommaWidth, const std::function<int(LPCSTR, int)>& measure,
                        std::vector<VerbPiece>& pieces, std::vector<VerbSeparator>* pSeparators)
{
    // Captions flow left to right and wrap onto new lines; one caption may become several pieces.
    // Layout stops silently once the next line would pass the area's bottom, so later captions get
    // no pieces.
    pieces.clear();
    if (pSeparators)
        pSeparators->clear();
    int x = rcArea.left, y = rcArea.top;
    for (int i = 0; i < (int)captions.size(); i++) {
        const CString& str = captions[(size_t)i];
        int nStart = 0;
        const int nLen = str.GetLength();
        while (nStart < nLen) {
            if (y + nLineHeight > rcArea.bottom)
                return;
            LPCSTR p = str.GetString() + nStart;
            int nRest = nLen - nStart;
            // The whole remainder is measured first; if it fits on the current line it becomes one
            // piece.
            int cx = measure(p, nRest);
            if (x + cx <= rcArea.right) {
                pieces.push_back({i, nStart, nRest, {x, y, x + cx, y + nLineHeight}});
                x += cx;
                break;
            }
            const BOOL bLineStart = x == rcArea.left;
            // The fitting length is estimated proportionally: 21 characters measuring 200 with 100
            // pixels free gives (21-1)*100/200 = 10.
            int nEstimate = cx > 0 ? (nRest - 1) * (rcArea.right - x) / cx : 0;
            // Nothing fits even at the start of a line, so layout ends here; otherwise the loop
            // would never advance.
            if (nEstimate <= 0 && bLineStart)
                return;
            int nBreak = std::min(nEstimate, nRest - 1);
            // The search runs back from the estimate to a space, comma or hyphen. The break
            // character stays at the end of the head piece.
            while (nBreak >= 0 && p[nBreak] != ' ' && p[nBreak] != ',' && p[nBreak] != '-')
                --nBreak;
            if (nBreak < 0) {
                // With no break character mid-line, the whole remainder moves to the next line and
                // is retried there.
                if (!bLineStart) {
                    x = rcArea.left;
                    y += nLineHeight;
                    continue;
                }
                nBreak = std::min(nEstimate, nRest - 1) - 1; // cut at the estimate
                // Never inside a letter beyond ASCII (the text is UTF-8): the
                // cut moves back to the letter's start, or past the first
                // letter when that is all the line holds.
                auto IsTrail = [p](int n) { return ((BYTE)p[n] & 0xC0) == 0x80; };
                int nCut = nBreak + 1;
                while (nCut > 0 && IsTrail(nCut))
                    --nCut;
                // If the cut backed up to offset 0, it instead advances past the whole first
                // letter, so every pass consumes at least one character.
                if (nCut == 0) {
                    nCut = 1;
                    while (nCut < nRest && IsTrail(nCut))
                        ++nCut;
                }
                nBreak = nCut - 1;
            }
            int nHead = nBreak + 1;
            int cxHead = measure(p, nHead);
            pieces.push_back({i, nStart, nHead, {x, y, x + cxHead, y + nLineHeight}});
            nStart += nHead;
            x = rcArea.left;
            y += nLineHeight;
        }
        // Each caption but the last is followed by a comma slot at the point where it ended. The
        // slot is not wrapped, so it may reach past the right edge.
        if (i + 1 < (int)captions.size()) {
            if (pSeparators)
                pSeparators->push_back({{x, y, x + nCommaWidth, y + nLineHeight}});
            x += nCommaWidth;
        }
    }
}

int AFXAPI VerbFromPoint(const std::vector<VerbPiece>& pieces, POINT pt)
{
    // Returns the verb of the first piece holding the point; PtInRect leaves out each piece's
    // right and bottom edges, and -1 means no piece.
    for (const VerbPiece& piece : pieces)
        if (::PtInRect(&piece.rc, pt))
            return piece.nVerb;
    return -1;
}

// ---------------------------------------------------------------------------
// Masked-input engine

MaskEngine::MaskEngine()
    : m_bUseMask(TRUE), m_bOverType(FALSE), m_bUndone(FALSE), m_bModified(FALSE), m_chPrompt('_'),
      m_bSaveUndo(TRUE), m_nStart(0), m_nEnd(0)
{
}

BOOL MaskEngine::IsPrintable(char ch)
{
    unsigned char c = (unsigned char)ch;
    // Every byte from 0x80 up counts as printable, so the bytes of UTF-8 text pass here.
    return (c >= 0x20 && c != 0x7F) || IsAlpha(ch);
}

BOOL MaskEngine::IsAlpha(char ch)
{
    unsigned char c = (unsigned char)ch;
    if (c >= 0x80)
        return FALSE; // a byte of a UTF-8 sequence is no letter by itself
    // Besides isalpha, any character whose case mapping changes under the current C locale counts
    // as a letter.
    return std::isalpha(c) || std::toupper(c) != c || std::tolower(c) != c;
}

BOOL MaskEngine::IsInputPos(int nPos) const
{
    // A position takes input only where the literal holds the prompt character; a mask code alone
    // does not make it one.
    return nPos >= 0 && nPos < m_strLiteral.GetLength() && m_strLiteral[nPos] == m_chPrompt;
}

BOOL MaskEngine::IsInputChar(char ch, int nPos) const
{
    if (nPos < 0 || nPos >= m_strMask.GetLength())
        return FALSE;
    const unsigned char c = (unsigned char)ch;
    const BOOL bDigit = c >= '0' && c <= '9';
    const BOOL bHex = bDigit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    const BOOL bAlnum = bDigit || IsAlpha(ch);
    // Each mask code names the characters it accepts. For example '9' takes a digit or space, 'd'
    // adds sign, comma and period, and '>' or '<' take a letter that StoreChar recases. An unknown
    // code accepts nothing.
    switch (m_strMask[nPos]) {
    case '0': return bDigit;
    case '9': return bDigit || c == ' ';
    case '#': return bDigit || c == ' ' || c == '+' || c == '-';
    case 'd': return bDigit || c == ' ' || c == '+' || c == ',' || c == '-' || c == '.';
    case 'L': return IsAlpha(ch);
    case '?': return IsAlpha(ch) || c == ' ';
    case 'A': return bAlnum;
    case 'a': return bAlnum || c == ' ';
    case '&': return IsPrintable(ch);
    case 'H': return bHex;
    case 'X': return bHex || c == ' ';
    case '>':
    case '<': return IsAlpha(ch);
    default: return FALSE;
    }
}

BOOL MaskEngine::IsValidInput(char ch, int nPos) const
{
    if (!IsActive())
        return FALSE;
    // Non-printable characters such as control keys pass as valid, so the caller lets them through
    // instead of rejecting them.
    if (!IsPrintable(ch))
        return TRUE;
    return nPos < m_strMask.GetLength() && IsInputPos(nPos) && IsInputChar(ch, nPos);
}

char MaskEngine::StoreChar(char ch, int nPos) const
{
    // Outside the mask, or at positions with other codes, the character is stored unchanged.
    if (nPos >= 0 && nPos < m_strMask.GetLength()) {
        if (m_strMask[nPos] == '>')
            return (char)std::toupper((unsigned char)ch);
        if (m_strMask[nPos] == '<')
            return (char)std::tolower((unsigned char)ch);
    }
    return ch;
}

int MaskEngine::FindInputPos(int nPos, BOOL bForward) const
{
    // Forward, the search returns the next input position. Failing that, it returns one past the
    // last input position before nPos: with literal "(___)" and nPos 4 it returns 4, just after
    // the field. Backward, it returns the previous input position, else the first one.
    if (IsInputPos(nPos))
        return nPos;
    const int nLen = m_strLiteral.GetLength();
    if (bForward) {
        for (int p = std::max(0, nPos + 1); p < nLen; p++)
            if (IsInputPos(p))
                return p;
        for (int p = std::min(nPos, nLen) - 1; p >= 0; p--)
            if (IsInputPos(p))
                return p + 1;
        return nPos;
    }
    for (int p = std::min(nPos - 1, nLen - 1); p >= 0; p--)
        if (IsInputPos(p))
            return p;
    for (int p = 0; p < nLen; p++)
        if (IsInputPos(p))
            return p;
    return nPos;
}

CString MaskEngine::GetInputChars(int nStart, int nEnd) const
{
    // An end below zero or past the text means "to the end". Prompt characters at input positions
    // are included, so "(12_)" from 0 gives "12_".
    if (nEnd < 0 || nEnd > m_strText.GetLength())
        nEnd = m_strText.GetLength();
    CString str;
    for (int p = std::max(0, nStart); p < nEnd; p++)
        if (IsInputPos(p))
            str += m_strText[p];
    return str;
}

void MaskEngine::FixLength()
{
    // Keeps the working text exactly as long as the literal, padding it with the literal's own
    // tail.
    const int nLen = m_strLiteral.GetLength();
    if (m_strText.GetLength() > nLen)
        m_strText.Truncate(nLen);
    else if (m_strText.GetLength() < nLen)
        m_strText += m_strLiteral.Mid(m_strText.GetLength());
}

void MaskEngine::SetShown(LPCSTR lpszText, int nStart, int nEnd)
{
    // Stores the control's text and selection unchecked; Read later fits them to the mask.
    m_strShown = lpszText ? lpszText : "";
    m_nStart = nStart;
    m_nEnd = nEnd;
}

void MaskEngine::Read(BOOL bSnap)
{
    // With bSnap, both selection ends move onto input positions, and the end is never left before
    // the start.
    m_strText = m_strShown;
    FixLength();
    if (bSnap) {
        m_nStart = FindInputPos(m_nStart, TRUE);
        m_nEnd = std::max(m_nStart, FindInputPos(m_nEnd, TRUE));
    }
}

void MaskEngine::InsertAt(LPCSTR lpszText, int nPos)
{
    const int nLen = m_strLiteral.GetLength();
    nPos = std::max(0, std::min(nPos, nLen));
    // Truncate, pad, then truncate again leaves exactly nPos characters, with literal characters
    // filling any gap.
    m_strText.Truncate(std::min(nPos, m_strText.GetLength()));
    FixLength(); // a short text gets the literal up to nPos
    m_strText.Truncate(nPos);
    const char* p = lpszText ? lpszText : "";
    // A character rejected at an input position leaves the prompt there and is retried at the next
    // position. With mask "00-00" and literal "__-__", "12a3" gives "12-__": the 'a' is pushed off
    // the end and the '3' is never reached.
    for (int i = nPos; i < nLen && *p; i++) {
        if (IsInputPos(i) && (*p == m_chPrompt || IsInputChar(*p, i))) {
            m_strText += *p == m_chPrompt ? *p : StoreChar(*p, i);
            ++p;
        } else {
            m_strText += m_strLiteral[i];
        }
    }
    FixLength();
}

void MaskEngine::InsertChar(int nPos, char ch)
{
    // The new character plus every input character from nPos on are re-fed, so the content slides
    // one input position right; in a full field the last character falls off.
    CString str(ch);
    str += GetInputChars(nPos, -1);
    InsertAt(str, nPos);
}

void MaskEngine::DeleteSelection()
{
    if (m_nStart == m_nEnd)
        return;
    // Input characters after the selection slide left to its start, and the selection collapses to
    // a caret.
    CString str = GetInputChars(m_nEnd, -1);
    InsertAt(str, m_nStart);
    m_nEnd = m_nStart;
}

BOOL MaskEngine::TypeChar(char ch)
{
    // A caret past the field, or with no input position at or after it, types nothing.
    if (m_nStart >= m_strLiteral.GetLength())
        return FALSE;
    DeleteSelection();
    m_nStart = FindInputPos(m_nStart, TRUE);
    if (m_nStart >= m_strLiteral.GetLength())
        return FALSE;
    if (m_bOverType)
        m_strText.SetAt(m_nStart, StoreChar(ch, m_nStart));
    else
        InsertChar(m_nStart, ch);
    // The caret then moves to the next input position, or just past the field after the last one.
    if (m_nStart < m_strText.GetLength())
        m_nStart = FindInputPos(m_nStart + 1, TRUE);
    m_nEnd = m_nStart;
    return TRUE;
}

BOOL MaskEngine::Update(BOOL bSaveUndo)
{
    // The undo snapshot is taken when this call or the previous one asked for it. Char passes
    // FALSE, so a run of typed characters is undone as one step. The flag is set even when nothing
    // changed.
    BOOL bChanged = m_strText != m_strShown;
    if (bChanged) {
        if (bSaveUndo || m_bSaveUndo)
            m_strUndo = m_strShown;
        m_strShown = m_strText;
        m_bUndone = FALSE;
        m_bModified = TRUE;
    }
    m_bSaveUndo = bSaveUndo;
    return bChanged;
}

BOOL MaskEngine::SetEditMask(LPCSTR lpszMask, LPCSTR lpszLiteral, LPCSTR lpszDefault)
{
    // Both strings are stored before the length check, so a mismatch returns FALSE with them
    // already replaced.
    m_strMask = lpszMask ? lpszMask : "";
    m_strLiteral = lpszLiteral ? lpszLiteral : "";
    if (m_strMask.GetLength() != m_strLiteral.GetLength())
        return FALSE;
    CString strDefault(lpszDefault ? lpszDefault : "");
    // A default of full length is used verbatim, unchecked against the mask. Any other non-empty
    // default is fed through InsertAt. Either way, undo, redo base and the modified flag are
    // reset.
    if (lpszDefault && strDefault.GetLength() == m_strLiteral.GetLength()) {
        m_strText = strDefault;
    } else if (lpszDefault && !strDefault.IsEmpty()) {
        m_strText = m_strLiteral;
        InsertAt(strDefault, 0);
    } else {
        m_strText = m_strLiteral;
    }
    m_strDefault = m_strText;
    m_bUndone = FALSE;
    m_bModified = FALSE;
    m_strShown = m_strText;
    m_strUndo = m_strText;
    return TRUE;
}

void MaskEngine::SetPromptChar(char ch, BOOL bUpdate)
{
    if (ch == m_chPrompt)
        return;
    if (bUpdate) {
        Read(FALSE);
        // Only positions holding the old prompt change, in the literal and, where still unfilled,
        // in the text. The new text is published with an undo snapshot.
        for (int i = 0; i < m_strLiteral.GetLength(); i++) {
            if (m_strLiteral[i] == m_chPrompt) {
                m_strLiteral.SetAt(i, ch);
                if (i < m_strText.GetLength() && m_strText[i] == m_chPrompt)
                    m_strText.SetAt(i, ch);
            }
        }
        Update(TRUE);
    } else {
        for (int i = 0; i < m_strLiteral.GetLength(); i++)
            if (m_strLiteral[i] == m_chPrompt)
                m_strLiteral.SetAt(i, ch);
    }
    m_chPrompt = ch;
}

BOOL MaskEngine::Backspace()
{
    Read(FALSE);
    // Returns FALSE at the field's start or with a caret beyond the literal.
    if (m_nStart == 0 || m_nStart > m_strLiteral.GetLength())
        return FALSE;
    if (m_nStart == m_nEnd) {
        // With no selection the start backs up to the previous input position. In insert mode the
        // span up to the old caret is then deleted, so later characters slide left. In overtype
        // the position gets its default character back and nothing moves.
        m_nStart = FindInputPos(m_nStart - 1, FALSE);
        if (m_bOverType) {
            if (m_nStart < m_strDefault.GetLength())
                m_strText.SetAt(m_nStart, m_strDefault[m_nStart]);
            m_nEnd = m_nStart;
        }
    }
    DeleteSelection();
    Update(TRUE);
    return TRUE;
}

BOOL MaskEngine::Space()
{
    Read(TRUE);
    if (!IsInputPos(m_nStart))
        return FALSE;
    // Types a space where the mask allows one, otherwise the prompt, which blanks the position.
    TypeChar(IsInputChar(' ', m_nStart) ? ' ' : m_chPrompt);
    Update(TRUE);
    return TRUE;
}

BOOL MaskEngine::Delete(BOOL bShift, CString* pCopied)
{
    Read(TRUE);
    // With no selection, the one character after the caret is deleted. With Shift and a selection,
    // the input characters are first copied out, as a cut.
    if (m_nStart == m_nEnd)
        m_nEnd = std::min(m_nStart + 1, m_strText.GetLength());
    else if (bShift && pCopied)
        *pCopied = GetInputChars(m_nStart, m_nEnd);
    DeleteSelection();
    Update(TRUE);
    return TRUE;
}

BOOL MaskEngine::Char(char ch)
{
    Read(TRUE);
    if (m_nStart >= m_strLiteral.GetLength() || !IsInputPos(m_nStart))
        return FALSE;
    // Typed characters publish with FALSE so consecutive keystrokes share one undo snapshot.
    if (!IsValidInput(ch, m_nStart))
        return FALSE;
    if (!TypeChar(ch))
        return FALSE;
    Update(FALSE);
    return TRUE;
}

void MaskEngine::AfterMoveForward(BOOL bShift)
{
    Read(FALSE);
    // FindInputPos returns less than m_nEnd only when no input position lies at or after it, which
    // pulls the end back to just past the field. Without Shift the caret collapses there too.
    int n = FindInputPos(m_nEnd, TRUE);
    if (n < m_nEnd) {
        m_nEnd = n;
        if (!bShift)
            m_nStart = n;
    }
    Update(TRUE);
}

void MaskEngine::AfterMoveBackward(BOOL bShift)
{
    Read(FALSE);
    // The start moves forward only when no input position precedes it, landing on the first one.
    int n = FindInputPos(m_nStart, FALSE);
    if (n > m_nStart) {
        m_nStart = n;
        if (!bShift)
            m_nEnd = n;
    }
    Update(TRUE);
}

CString MaskEngine::Copy()
{
    Read(TRUE);
    // Literal characters are dropped from the copied text.
    return GetInputChars(m_nStart, m_nEnd);
}

void MaskEngine::Clear()
{
    Read(TRUE);
    DeleteSelection();
    Update(TRUE);
}

void MaskEngine::Paste(LPCSTR lpszText)
{
    Read(TRUE);
    DeleteSelection();
    int nPos = m_nStart;
    const int nLen = m_strText.GetLength();
    for (const char* p = lpszText ? lpszText : ""; *p && nPos < nLen; ++p) {
        // A line end or a tab that came with the text is no character of
        // any position: put in, it would stand before the input characters
        // that follow and push them all out of the field.
        if (*p != m_chPrompt && (!IsPrintable(*p) || !IsValidInput(*p, nPos)))
            continue;
        InsertChar(nPos, *p);
        nPos = FindInputPos(nPos + 1, TRUE);
    }
    m_nStart = m_nEnd = FindInputPos(nPos, TRUE);
    Update(TRUE);
}

void MaskEngine::Undo()
{
    const int nStart = m_nStart;
    // The first call keeps the shown text as redo and restores the undo snapshot. The next call
    // restores the redo text, so repeated calls toggle. The caret is clamped to the new length.
    if (!m_bUndone) {
        m_strRedo = m_strShown;
        m_strShown = m_strUndo;
    } else {
        m_strShown = m_strRedo;
    }
    m_bUndone = !m_bUndone;
    m_bModified = TRUE;
    m_strText = m_strShown;
    m_nStart = m_nEnd = std::min(nStart, m_strShown.GetLength());
}

void MaskEngine::SelectAll()
{
    // Selects from the first input position to the end of the shown text.
    m_nStart = IsActive() ? FindInputPos(0, TRUE) : 0;
    m_nEnd = m_strShown.GetLength();
}

void MaskEngine::OnFocus()
{
    // Focus collapses the selection onto the nearest input position at or after the start.
    m_nStart = m_nEnd = FindInputPos(m_nStart, TRUE);
}
