// Dialog data exchange and validation.
#include "fx/dialog.h"
#include "fx/app.h"
#include "fx/ctrls.h"
#include "fx/except.h"
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// The prompt of a validation failure: the program's string when it has one,
// else the built-in text; %1 and %2 are replaced.
void ShowPrompt(UINT nIDPrompt, LPCSTR lpszDefault, LPCSTR lpsz1 = NULL, LPCSTR lpsz2 = NULL)
{
    CString strFormat;
    if (!strFormat.LoadString(nIDPrompt))
        strFormat = lpszDefault;
    // Absent arguments become empty strings, so the formatter always gets two valid pointers.
    LPCSTR args[2] = {lpsz1 ? lpsz1 : "", lpsz2 ? lpsz2 : ""};
    CString strPrompt;
    AfxFormatStrings(strPrompt, strFormat, args, 2);
    // nIDPrompt also serves as the help context of the message box.
    AfxMessageBox(strPrompt, MB_ICONEXCLAMATION, nIDPrompt);
}

// Built-in prompts, used when the program has no string for the matching AFX_IDP_ ID; ShowPrompt
// fills %1 and %2.
const char kParseInt[] = "Please enter an integer.";
const char kParseUInt[] = "Please enter a positive integer.";
const char kParseReal[] = "Please enter a number.";
const char kParseByte[] = "Please enter an integer between 0 and 255.";
const char kIntRange[] = "Please enter an integer between %1 and %2.";
const char kRealRange[] = "Please enter a number between %1 and %2.";
const char kStringSize[] = "Please enter no more than %1 characters.";

// True when only blanks and tabs remain. The parsers call it on the end pointer from strto*, so
// "12 " is accepted and "12a" or "12 3" is rejected.
bool OnlySpaceLeft(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

// Whole-text signed and unsigned integer parsing (leading and trailing
// blanks allowed, nothing else).
bool ParseLongLong(const char* psz, long long& value)
{
    // Leading blanks are skipped here so that an all-blank field is rejected as empty rather than
    // read as zero.
    while (*psz == ' ' || *psz == '\t')
        ++psz;
    if (*psz == '\0')
        return false;
    // errno is cleared first because strtoll only sets it on error. Out-of-range text such as
    // "9223372036854775808" sets ERANGE and fails.
    errno = 0;
    char* pEnd = NULL;
    value = strtoll(psz, &pEnd, 10);
    // pEnd != psz rejects text with no digits, such as "-" or "abc".
    return errno == 0 && pEnd != psz && OnlySpaceLeft(pEnd);
}

bool ParseULongLong(const char* psz, unsigned long long& value)
{
    while (*psz == ' ' || *psz == '\t')
        ++psz;
    // A leading minus is refused because strtoull would accept "-1" and wrap it to ULLONG_MAX
    // without reporting an error; "+5" is still accepted.
    if (*psz == '\0' || *psz == '-')
        return false;
    errno = 0;
    char* pEnd = NULL;
    value = strtoull(psz, &pEnd, 10);
    return errno == 0 && pEnd != psz && OnlySpaceLeft(pEnd);
}

bool ParseDouble(const char* psz, double& value)
{
    while (*psz == ' ' || *psz == '\t')
        ++psz;
    if (*psz == '\0')
        return false;
    errno = 0;
    char* pEnd = NULL;
    // strtod also accepts exponents, "inf", "nan" and hexadecimal forms, so "1e3" yields 1000; an
    // overflow such as "1e400" sets ERANGE and fails.
    value = strtod(psz, &pEnd);
    return errno == 0 && pEnd != psz && OnlySpaceLeft(pEnd);
}

CString WindowText(HWND hWnd)
{
    CString str;
    CWnd(hWnd).GetWindowText(str);
    return str;
}

// Sets the text only when it differs (a same-text update would flicker and
// reset the caret).
void SetWindowTextIfChanged(HWND hWnd, LPCSTR lpszNew)
{
    if (WindowText(hWnd) != lpszNew)
        ::SetWindowTextA(hWnd, lpszNew);
}

// Reads or writes an edit control holding a signed integer of type T. Callers pass T's limits, so
// the 64-bit parse plus the range check keeps the cast below lossless.
template <class T>
void TextSigned(CDataExchange* pDX, int nIDC, T& value, long long minVal, long long maxVal, UINT nIDPrompt,
                LPCSTR lpszPrompt)
{
    // Marking the control as an edit lets Fail select all of its text.
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        // One prompt covers both unparsable and out-of-range text. For a short, "40000" parses but
        // exceeds 32767, so it shows the integer prompt.
        if (!ParseLongLong(WindowText(hWnd), v) || v < minVal || v > maxVal) {
            ShowPrompt(nIDPrompt, lpszPrompt);
            pDX->Fail();
        }
        // Reached only on success, since Fail always throws.
        value = (T)v;
    } else {
        char sz[32];
        // 32 bytes hold any 64-bit value: at most 20 characters plus the terminator.
        snprintf(sz, sizeof(sz), "%lld", (long long)value);
        SetWindowTextIfChanged(hWnd, sz);
    }
}

// Unsigned counterpart of TextSigned. Only an upper bound is needed because ParseULongLong already
// refuses negative text.
template <class T>
void TextUnsigned(CDataExchange* pDX, int nIDC, T& value, unsigned long long maxVal, UINT nIDPrompt, LPCSTR lpszPrompt)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long v = 0;
        // With a BYTE, "256" parses but is above 255, so it shows the byte prompt.
        if (!ParseULongLong(WindowText(hWnd), v) || v > maxVal) {
            ShowPrompt(nIDPrompt, lpszPrompt);
            pDX->Fail();
        }
        value = (T)v;
    } else {
        char sz[32];
        snprintf(sz, sizeof(sz), "%llu", (unsigned long long)value);
        SetWindowTextIfChanged(hWnd, sz);
    }
}

// Shared range check for the DDV_MinMax routines. Callers widen the value and bounds to a 64-bit
// integer or to double and pass the matching printf format: "%lld", "%llu" or "%g".
template <class T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, const char* pszFormat, bool bReal)
{
    // Loading the controls never checks, and an in-range value returns before any formatting.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    char szMin[64], szMax[64];
    // Example: DDV_MinMaxInt with 150 and bounds 0..100 formats "0" and "100" into the range
    // prompt.
    snprintf(szMin, sizeof(szMin), pszFormat, minVal);
    snprintf(szMax, sizeof(szMax), pszFormat, maxVal);
    if (bReal)
        ShowPrompt(AFX_IDP_PARSE_REAL_RANGE, kRealRange, szMin, szMax);
    else
        ShowPrompt(AFX_IDP_PARSE_INT_RANGE, kIntRange, szMin, szMax);
    // Comes after the prompt, because Fail throws and moves focus to the last prepared control.
    pDX->Fail();
}

} // namespace

// ---------------------------------------------------------------------------
// CDataExchange

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL), m_bEditLastControl(FALSE)
{
}

// Looks up a child of the dialog by ID and records it as the control a later Fail should focus.
// Every DDX routine calls this or PrepareEditCtrl first.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == NULL)
        AfxThrowNotSupportedException(); // no such control: a programming error
    m_hWndLastControl = hWndCtrl;
    // Cleared here so that a non-edit control never receives EM_SETSEL from Fail.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Always ends by throwing a user exception, so a caller's code after Fail runs only when
// validation passed.
void CDataExchange::Fail()
{
    if (!m_bSaveAndValidate) {
        // A failure while loading the controls: nothing to focus.
    } else if (m_hWndLastControl != NULL) {
        ::SetFocus(m_hWndLastControl);
        // EM_SETSEL with 0 and -1 selects all the text, so the user can retype the rejected value.
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

// ---------------------------------------------------------------------------
// DDX

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    // Strings need no parsing; any length limit comes from a following DDV_MaxChars.
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWnd);
    else
        SetWindowTextIfChanged(hWnd, value);
}

// value must be a buffer of nMaxLen chars, terminator included. When saving, a non-positive
// nMaxLen leaves the buffer untouched.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LPSTR value, int nMaxLen)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        if (nMaxLen > 0) {
            int nLen = ::GetWindowTextA(hWnd, value, nMaxLen);
            // GetWindowTextA copies at most nMaxLen - 1 characters, so the terminator written here
            // stays inside the buffer.
            value[nLen < 0 ? 0 : nLen] = '\0';
        }
    } else {
        SetWindowTextIfChanged(hWnd, value);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    // Each integer overload only chooses the type's limits and prompt; parsing and formatting
    // happen in TextSigned and TextUnsigned.
    TextSigned(pDX, nIDC, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT, kParseInt);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    TextSigned(pDX, nIDC, value, LONG_MIN, LONG_MAX, AFX_IDP_PARSE_INT, kParseInt);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    TextSigned(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT, kParseInt);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    TextUnsigned(pDX, nIDC, value, UINT_MAX, AFX_IDP_PARSE_UINT, kParseUInt);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    TextUnsigned(pDX, nIDC, value, 0xFFFFFFFFull, AFX_IDP_PARSE_UINT, kParseUInt);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    // BYTE gets a prompt that names its 0..255 range instead of the generic one.
    TextUnsigned(pDX, nIDC, value, 255, AFX_IDP_PARSE_BYTE, kParseByte);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double d = 0;
        if (!ParseDouble(WindowText(hWnd), d)) {
            ShowPrompt(AFX_IDP_PARSE_REAL, kParseReal);
            pDX->Fail();
        }
        value = d;
    } else {
        char sz[64];
        // DBL_DIG digits round-trip decimal input: 0.1 shows as "0.1" instead of
        // "0.10000000000000001".
        snprintf(sz, sizeof(sz), "%.*g", DBL_DIG, value);
        SetWindowTextIfChanged(hWnd, sz);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double d = 0;
        // The text is parsed as a double, and values beyond FLT_MAX are refused so that the float
        // cast below stays finite; "1e39" fails.
        if (!ParseDouble(WindowText(hWnd), d) || d > FLT_MAX || d < -FLT_MAX) {
            ShowPrompt(AFX_IDP_PARSE_REAL, kParseReal);
            pDX->Fail();
        }
        value = (float)d;
    } else {
        char sz[64];
        // FLT_DIG digits, so 0.1f shows as "0.1" rather than its longer double expansion.
        snprintf(sz, sizeof(sz), "%.*g", FLT_DIG, (double)value);
        SetWindowTextIfChanged(hWnd, sz);
    }
}

// Handles two- and three-state buttons: value is 0 for unchecked, 1 for checked and 2 for
// indeterminate.
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = (int)::SendMessageA(hWnd, BM_GETCHECK, 0, 0);
    } else {
        // An out-of-range value is reset to 0, both in the control and in the caller's variable.
        if (value < 0 || value > 2)
            value = 0; // not a check state
        ::SendMessageA(hWnd, BM_SETCHECK, (WPARAM)value, 0);
    }
}

// nIDC must be the first button of a group. value is the zero-based index among the group's radio
// buttons, and saving gives -1 when none is checked.
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;

    // The group: this button and the following siblings up to the next one
    // with WS_GROUP; only radio buttons count.
    int iButton = 0;
    do {
        // Non-radio siblings are skipped and do not advance the index: in a radio, static, radio
        // sequence, checking the last button gives 1.
        if (::SendMessageA(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    value = iButton;
            } else {
                ::SendMessageA(hWndCtrl, BM_SETCHECK, iButton == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            iButton++;
        }
        // The walk stops at the next control with WS_GROUP or after the last sibling. The first
        // button's own WS_GROUP is never tested, because the test follows the step.
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != NULL && !(::GetWindowLongPtrA(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    // The low two style bits give the combo type. Only CBS_DROPDOWNLIST has no edit part, so its
    // text comes from the selected item.
    BOOL bHasEdit = (::GetWindowLongPtrA(hWnd, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate) {
        if (bHasEdit) {
            value = WindowText(hWnd);
        } else {
            // CB_GETCURSEL returns CB_ERR (-1) when nothing is selected, and that index is passed
            // on as is.
            int nIndex = (int)::SendMessageA(hWnd, CB_GETCURSEL, 0, 0);
            value = fx::ListEntryText(hWnd, nIndex, fx::COMBO_BOX);
        }
    } else {
        // Select the first item starting with the text; an editable combo
        // box shows the text even when no item matches.
        if (::SendMessageA(hWnd, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)value.GetString()) == CB_ERR && bHasEdit)
            SetWindowTextIfChanged(hWnd, value);
    }
}

// Saving works as in DDX_CBString. Loading needs a whole-string match instead of a prefix, so
// "Red" does not select "Reddish".
void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, nIDC, value);
        return;
    }
    BOOL bHasEdit = (::GetWindowLongPtrA(hWnd, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST;
    int i = (int)::SendMessageA(hWnd, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)value.GetString());
    // When no item matches, a drop-down list keeps its current selection.
    if (i >= 0)
        ::SendMessageA(hWnd, CB_SETCURSEL, (WPARAM)i, 0);
    else if (bHasEdit)
        SetWindowTextIfChanged(hWnd, value);
}

// index is -1 (CB_ERR) when nothing is selected, and loading -1 clears the selection.
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(hWnd, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(hWnd, CB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int nIndex = (int)::SendMessageA(hWnd, LB_GETCURSEL, 0, 0);
        value = fx::ListEntryText(hWnd, nIndex, fx::LIST_BOX);
    } else {
        // Not found: nothing selected.
        if (::SendMessageA(hWnd, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)value.GetString()) == LB_ERR)
            ::SendMessageA(hWnd, LB_SETCURSEL, (WPARAM)-1, 0);
    }
}

// Whole-string counterpart of DDX_LBString. Unlike the combo version, no match clears the
// selection.
void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
        return;
    }
    int i = (int)::SendMessageA(hWnd, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)value.GetString());
    ::SendMessageA(hWnd, LB_SETCURSEL, (WPARAM)(i >= 0 ? i : -1), 0);
}

// Uses the same -1 convention as DDX_CBIndex.
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(hWnd, LB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(hWnd, LB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ::GetScrollPos(hWnd, SB_CTL);
    else
        ::SetScrollPos(hWnd, SB_CTL, value, TRUE);
}

void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    // The TRUE wParam of TBM_SETPOS makes the slider redraw.
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageA(hWnd, TBM_GETPOS, 0, 0);
    else
        ::SendMessageA(hWnd, TBM_SETPOS, TRUE, (LPARAM)value);
}

// Subclasses the control into rControl once. Repeated exchanges return early, and a failed
// subclass throws.
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != NULL)
        return; // attached by an earlier exchange
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}

// ---------------------------------------------------------------------------
// DDV

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Signed types widen to long long and unsigned ones to unsigned long long, so each comparison
    // keeps its signedness: 0xFFFFFFFF stays above 0 for DDV_MinMaxDWord.
    CheckRange(pDX, (long long)value, (long long)minVal, (long long)maxVal, "%lld", false);
}

void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    CheckRange(pDX, (long long)value, (long long)minVal, (long long)maxVal, "%lld", false);
}

void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    CheckRange(pDX, (long long)value, (long long)minVal, (long long)maxVal, "%lld", false);
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    CheckRange(pDX, (unsigned long long)value, (unsigned long long)minVal, (unsigned long long)maxVal, "%llu", false);
}

void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    CheckRange(pDX, (unsigned long long)value, (unsigned long long)minVal, (unsigned long long)maxVal, "%llu", false);
}

void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    CheckRange(pDX, (unsigned long long)value, (unsigned long long)minVal, (unsigned long long)maxVal, "%llu", false);
}

void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "%g", true);
}

void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal)
{
    // Float bounds widen to double so that the one "%g" range check serves both floating types.
    CheckRange(pDX, (double)value, (double)minVal, (double)maxVal, "%g", true);
}

// Validating compares the length with nChars. Loading instead limits typing in the control
// prepared last, so the call must come right after that control's DDX_Text.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            char sz[16];
            // 16 bytes hold any int in decimal, sign included.
            snprintf(sz, sizeof(sz), "%d", nChars);
            ShowPrompt(AFX_IDP_PARSE_STRING_SIZE, kStringSize, sz);
            pDX->Fail();
        }
    } else if (pDX->m_hWndLastControl != NULL && pDX->m_bEditLastControl) {
        // Limit the edit control of the preceding DDX_Text; a combo box
        // limits its edit part.
        char szClass[16] = "";
        ::GetClassNameA(pDX->m_hWndLastControl, szClass, sizeof(szClass));
        // The class name is compared case-insensitively, and "ComboBox" fits the 16-byte buffer.
        if (lstrcmpiA(szClass, "ComboBox") == 0)
            ::SendMessageA(pDX->m_hWndLastControl, CB_LIMITTEXT, (WPARAM)nChars, 0);
        else
            ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}
