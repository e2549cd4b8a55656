// syntaxpage.cpp - the options page "Syntax Coloring" and its sample.
#include "syntaxpage.h"

#include "apphelpers.h"
#include "mainframe.h"
#include "resource.h"

#include <qx/colors.h>

#include <algorithm>
#include <vector>

// The picker features the option pages ask for.
static const DWORD kPickerPopupStyle = 0x26;
// The toolkit colour of a disabled sample's background.
static const int kDisabledSampleBack = 40;

// --- sample ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSampleWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CSampleWnd::CSampleWnd() : m_clrFore(RGB(0, 0, 0)), m_clrBack(GetDefaultHexColour()) {}

// Registers the window class only when GetClassInfoA does not find it, so a later sample, or the
// page opened again, reuses the class instead of failing a second registration.
BOOL CSampleWnd::Create(const RECT& rect, CWnd* pParent, UINT nID)
{
    static const char kClass[] = "QmSyntaxSample";
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(AfxGetInstanceHandle(), kClass, &wc)) {
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = kClass;
        if (!AfxRegisterClass(&wc))
            return FALSE;
    }
    // The window is made without WS_VISIBLE. The SetWindowPos below places it at the rectangle,
    // which is in the parent's client coordinates, and shows it in the same step.
    if (!CWnd::Create(kClass, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParent, nID))
        return FALSE;
    SetWindowPos(NULL, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    return TRUE;
}

// Both colours are stored even before the window exists, for example from the constructor's
// defaults. The repaint is asked for only once there is a handle to invalidate.
void CSampleWnd::SetColours(COLORREF clrFore, COLORREF clrBack)
{
    m_clrFore = clrFore;
    m_clrBack = clrBack;
    if (GetSafeHwnd() != NULL)
        Invalidate(TRUE);
}

// Keeps the current background, so a foreground pick changes only the text colour.
void CSampleWnd::SetFore(COLORREF clr)
{
    SetColours(clr, m_clrBack);
}

// Keeps the current foreground, so a background pick changes only the fill.
void CSampleWnd::SetBack(COLORREF clr)
{
    SetColours(m_clrFore, clr);
}

// OnPaint picks its colours from the enabled state, so enabling or disabling must repaint the
// whole sample.
void CSampleWnd::OnEnable(BOOL)
{
    Invalidate(TRUE);
}

// Paints in three steps: a one-pixel frame, the background inside it, then the centred sample
// text. A disabled window draws grey text and frame on the toolkit's disabled background instead
// of the stored colours.
void CSampleWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    BOOL bEnabled = IsWindowEnabled();
    COLORREF clrText = bEnabled ? m_clrFore : ::GetSysColor(COLOR_GRAYTEXT);
    COLORREF clrBack = bEnabled ? m_clrBack : ToolkitColorManager::Instance()->GetColor(kDisabledSampleBack);
    COLORREF clrFrame = bEnabled ? RGB(0, 0, 0) : ::GetSysColor(COLOR_GRAYTEXT);

    // The null brush leaves the rectangle's inside unpainted, so only the outline is drawn. The
    // fill comes after it.
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clrFrame);
    HGDIOBJ hOldPen = ::SelectObject(dc.m_hDC, hPen);
    HGDIOBJ hOldBrush = ::SelectObject(dc.m_hDC, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc.m_hDC, rc.left, rc.top, rc.right, rc.bottom);
    ::SelectObject(dc.m_hDC, hOldBrush);
    ::SelectObject(dc.m_hDC, hOldPen);
    ::DeleteObject(hPen);

    // Shrinking by one pixel on each side keeps the fill from painting over the frame just drawn.
    rc.DeflateRect(1, 1);
    HBRUSH hBack = ::CreateSolidBrush(clrBack);
    ::FillRect(dc.m_hDC, &rc, hBack);
    ::DeleteObject(hBack);

    LOGFONTA lf = {};
    // A negative height asks for a character height of 10 points at the display's resolution. At
    // 96 dpi, MulDiv(10, 96, 72) is 13, so lfHeight is -13.
    lf.lfHeight = -::MulDiv(10, ::GetDeviceCaps(dc.m_hDC, LOGPIXELSY), 72);
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, "courier new", LF_FACESIZE);
    HFONT hFont = ::CreateFontIndirectA(&lf);
    HGDIOBJ hOldFont = ::SelectObject(dc.m_hDC, hFont);
    // The length passed is sizeof minus one, which leaves out the terminator. The text is centred:
    // with a client width of 200 and a text width of 96, it starts 52 pixels in.
    static const char kSample[] = "AaBbCcXxYyZz";
    SIZE sz = {};
    ::GetTextExtentPoint32A(dc.m_hDC, kSample, (int)sizeof(kSample) - 1, &sz);
    ::SetTextColor(dc.m_hDC, clrText);
    ::SetBkMode(dc.m_hDC, TRANSPARENT);
    ::TextOutA(dc.m_hDC, rc.left + (rc.Width() - sz.cx) / 2, rc.top + (rc.Height() - sz.cy) / 2, kSample,
               (int)sizeof(kSample) - 1);
    ::SelectObject(dc.m_hDC, hOldFont);
    ::DeleteObject(hFont);
}

// --- page -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPageSyntaxColour, CPropertyPage)
    ON_CONTROL(CPN_SELCHANGE, IDC_SYNTAX_FORE, OnForeChosen)
    ON_CONTROL(CPN_SELCHANGE, IDC_SYNTAX_BACK, OnBackChosen)
    ON_CBN_SELCHANGE(IDC_SYNTAX_TYPE, OnLanguageChosen)
    ON_LBN_SELCHANGE(IDC_SYNTAX_STYLES, OnStyleChosen)
    ON_BN_CLICKED(IDC_SYNTAX_DEFAULT, OnDefaultToggled)
END_MESSAGE_MAP()

CPageSyntaxColour::CPageSyntaxColour(CMainFrame* pFrame)
    : CPropertyPage(IDD_PAGE_SYNTAX), m_pFrame(pFrame), m_nChanged(0), m_nCurrent(-1)
{
}

// Binds the five controls to their members. This runs from the base OnInitDialog, so every later
// use of a picker, the combo, the list or the check box depends on that call coming first.
void CPageSyntaxColour::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SYNTAX_FORE, m_forePicker);
    DDX_Control(pDX, IDC_SYNTAX_BACK, m_backPicker);
    DDX_Control(pDX, IDC_SYNTAX_TYPE, m_typeCombo);
    DDX_Control(pDX, IDC_SYNTAX_STYLES, m_styleList);
    DDX_Control(pDX, IDC_SYNTAX_DEFAULT, m_defaultCheck);
}

// The order matters. The base call binds the controls, the placeholder is swapped for the sample,
// then the languages are loaded and either listed or every control is disabled.
BOOL CPageSyntaxColour::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The sample takes the place of its placeholder in the template.
    if (CWnd* pPlace = GetDlgItem(IDC_SYNTAX_SAMPLE)) {
        CRect rc;
        pPlace->GetWindowRect(&rc);
        // GetWindowRect gives screen coordinates. They are turned into the page's client
        // coordinates, which a child window's Create expects.
        ScreenToClient(&rc);
        // The placeholder is destroyed before the sample is made with the same id.
        // GetDlgItem(IDC_SYNTAX_SAMPLE), as in the disabling loop below, then finds the sample.
        pPlace->DestroyWindow();
        m_sample.Create(rc, this, IDC_SYNTAX_SAMPLE);
    }
    // An empty folder string is passed as NULL rather than as an empty path.
    m_languages.LoadAll(m_strFolder.IsEmpty() ? NULL : (LPCSTR)m_strFolder);
    // With no languages, the sample is disabled with the other controls, so it paints grey.
    if (m_languages.GetCount() > 0) {
        FillLanguages(NULL);
    } else {
        for (UINT nID : {IDC_SYNTAX_TYPE, IDC_SYNTAX_STYLES, IDC_SYNTAX_FORE, IDC_SYNTAX_BACK, IDC_SYNTAX_DEFAULT,
                         IDC_SYNTAX_TYPE_LABEL, IDC_SYNTAX_STYLES_LABEL, IDC_SYNTAX_FORE_LABEL, IDC_SYNTAX_BACK_LABEL,
                         IDC_SYNTAX_SAMPLE})
            if (CWnd* pWnd = GetDlgItem(nID))
                pWnd->EnableWindow(FALSE);
    }
    // Both pickers get the popup style whether or not any language was loaded.
    m_forePicker.ModifyPopupStyle(0, kPickerPopupStyle);
    m_backPicker.ModifyPopupStyle(0, kPickerPopupStyle);
    return TRUE;
}

// Lists only the loaded configurations. Each item's data is its index in m_languages, so combo
// positions and language indices can differ. With A loaded, B not and C loaded, item 0 holds 0 and
// item 1 holds 2. The item whose file path matches lpszSelectPath, ignoring case, is chosen;
// otherwise the first item is.
void CPageSyntaxColour::FillLanguages(LPCSTR lpszSelectPath)
{
    m_typeCombo.ResetContent();
    // Reset so that, if the combo ends up empty, OnLanguageChosen returns early and the colour and
    // default handlers find no current language.
    m_nCurrent = -1;
    for (int i = 0; i < m_languages.GetCount(); ++i) {
        CLexerConfig config = m_languages.GetAt(i);
        if (!config.IsLoaded())
            continue;
        int nItem = m_typeCombo.AddString(config.GetMenuText());
        m_typeCombo.SetItemData(nItem, (DWORD_PTR)i);
    }
    int nSelect = 0;
    for (int nItem = 0; lpszSelectPath != NULL && nItem < m_typeCombo.GetCount(); ++nItem)
        if (m_languages.GetAt((int)m_typeCombo.GetItemData(nItem)).GetFilePath().CompareNoCase(lpszSelectPath) == 0) {
            nSelect = nItem;
            break;
        }
    m_typeCombo.SetCurSel(nSelect);
    OnLanguageChosen();
}

// The style list and its scroll extent are cleared before the early returns. A language that
// cannot be shown therefore leaves an empty list, not the previous language's styles.
void CPageSyntaxColour::OnLanguageChosen()
{
    int nSel = m_typeCombo.GetCurSel();
    m_styleList.ResetContent();
    m_styleList.SetHorizontalExtent(0);
    if (nSel < 0 || m_languages.GetCount() == 0)
        return;
    // The combo position is mapped back to the language index stored by FillLanguages.
    int nIndex = (int)m_typeCombo.GetItemData(nSel);
    if (nIndex < 0)
        return;
    CLexerConfig config = m_languages.GetAt(nIndex);
    m_nCurrent = nIndex;
    // A name wider than the list (the grey styles of the C family, the
    // scripts inside HTML) scrolls sideways into view instead of being cut
    // at the list's edge, where two long names read alike.
    int nWidest = 0;
    // The list's own font is selected into the DC. Otherwise the measured widths would be those of
    // the DC's default font, not of the text the list draws.
    HDC hDC = ::GetDC(m_styleList.m_hWnd);
    HGDIOBJ hOldFont = ::SelectObject(hDC, (HFONT)m_styleList.SendMessage(WM_GETFONT));
    // Each style's item data keeps its index in the configuration, which OnStyleChosen and
    // ColourChosen read back.
    for (int i = 0; i < config.GetStyleCount(); ++i) {
        const CString name = config.GetStyle(i).name;
        int nItem = m_styleList.AddString(name);
        m_styleList.SetItemData(nItem, (DWORD_PTR)i);
        SIZE size = {};
        if (::GetTextExtentPoint32A(hDC, name, name.GetLength(), &size))
            nWidest = std::max<int>(nWidest, size.cx);
    }
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(m_styleList.m_hWnd, hDC);
    // The list draws each name a few pixels in from its left edge.
    m_styleList.SetHorizontalExtent(nWidest > 0 ? nWidest + 2 * ::GetSystemMetrics(SM_CXEDGE) + 2 : 0);
    // Selects the first style and shows this language's default mark. A value other than exactly 1
    // shows unchecked. OnStyleChosen then loads that style's colours.
    m_styleList.SetCurSel(0);
    m_defaultCheck.SetCheck(config.IsDefault() == 1 ? BST_CHECKED : BST_UNCHECKED);
    OnStyleChosen();
}

// Reads the chosen style's index from the item data and checks it against this configuration's
// style count. It then sets both pickers and the sample to that style's colours.
void CPageSyntaxColour::OnStyleChosen()
{
    if (m_nCurrent < 0)
        return;
    int nSel = m_styleList.GetCurSel();
    if (nSel < 0)
        return;
    int nStyle = (int)m_styleList.GetItemData(nSel);
    // The language is looked up by m_nCurrent, the index OnLanguageChosen stored, not by the
    // combo's position.
    CLexerConfig config = m_languages.GetAt(m_nCurrent);
    if (nStyle < 0 || nStyle >= config.GetStyleCount())
        return;
    CLexerStyle style = config.GetStyle(nStyle);
    m_forePicker.SetColor(style.fore);
    m_backPicker.SetColor(style.back);
    m_sample.SetColours(style.fore, style.back);
}

// Follows a picker change. The sample takes the colour even when no style is selected. The style
// itself is changed only when one is selected.
void CPageSyntaxColour::ColourChosen(BOOL bFore)
{
    if (m_nCurrent < 0)
        return;
    COLORREF clr = bFore ? m_forePicker.GetColor() : m_backPicker.GetColor();
    if (bFore)
        m_sample.SetFore(clr);
    else
        m_sample.SetBack(clr);
    int nSel = m_styleList.GetCurSel();
    if (nSel < 0)
        return;
    int nStyle = (int)m_styleList.GetItemData(nSel);
    // config is a local copy. The new colour reaches m_languages only through the Replace below.
    CLexerConfig config = m_languages.GetAt(m_nCurrent);
    if (bFore)
        config.SetStyleFore(nStyle, clr);
    else
        config.SetStyleBack(nStyle, clr);
    // Stores the edited configuration back at the same index, where OnApply will find it modified.
    m_languages.Replace(m_nCurrent, config);
    // Without this, OnApply would skip writing altogether.
    MarkChanged();
}

void CPageSyntaxColour::OnForeChosen()
{
    ColourChosen(TRUE);
}

void CPageSyntaxColour::OnBackChosen()
{
    ColourChosen(FALSE);
}

// Checking the box clears the mark on every other language first, then sets it on the current one.
// Unchecking only clears the current one's mark.
void CPageSyntaxColour::OnDefaultToggled()
{
    if (m_nCurrent < 0)
        return;
    BOOL bChecked = m_defaultCheck.GetCheck() == BST_CHECKED;
    if (bChecked) {
        // Only one language is the default: every other one marked loses
        // it. Files edited by hand may mark more than one, and one left
        // marked before this language in the list would stay the default.
        for (int i = 0; i < m_languages.GetCount(); ++i) {
            CLexerConfig other = m_languages.GetAt(i);
            if (i != m_nCurrent && other.IsDefault()) {
                other.SetDefault(0);
                m_languages.Replace(i, other);
            }
        }
    }
    CLexerConfig config = m_languages.GetAt(m_nCurrent);
    config.SetDefault(bChecked ? 1 : 0);
    m_languages.Replace(m_nCurrent, config);
    MarkChanged();
}

// m_nChanged gates all writing in OnApply. SetModified enables the sheet's Apply button.
void CPageSyntaxColour::MarkChanged()
{
    m_nChanged = 1;
    SetModified(TRUE);
}

// Writes only the configurations that report themselves modified. Each failed path is added on its
// own line to one message. The frame reloads its languages only if at least one file was written.
BOOL CPageSyntaxColour::OnApply()
{
    if (m_nChanged) {
        int nWritten = 0;
        CString failed;
        for (int i = 0; i < m_languages.GetCount(); ++i) {
            CLexerConfig config = m_languages.GetAt(i);
            if (!config.IsModified())
                continue;
            if (config.SaveConfigFile())
                ++nWritten;
            else
                failed.AppendFormat("\n%s", config.GetFilePath().GetString());
        }
        if (nWritten > 0 && m_pFrame != NULL)
            m_pFrame->ReloadLanguages();
        // Returning FALSE leaves m_nChanged set, so the next Apply tries the failed files again.
        if (!failed.IsEmpty()) {
            // The page keeps the edits and stays open: nothing is lost.
            CString message;
            message.Format("The colours could not be saved to:%s", failed.GetString());
            AfxMessageBox(message, MB_ICONEXCLAMATION);
            return FALSE;
        }
        // The page goes on from what the files now hold: a later Apply
        // writes only what is changed after this one.
        std::vector<CString> before;
        for (int i = 0; i < m_languages.GetCount(); ++i)
            before.push_back(m_languages.GetAt(i).GetFilePath());
        const CString shown = m_nCurrent >= 0 && m_nCurrent < (int)before.size() ? before[(size_t)m_nCurrent] : CString();
        m_languages.LoadAll(m_strFolder.IsEmpty() ? NULL : (LPCSTR)m_strFolder);
        // When the same files come back in the same order, the combo's item data and m_nCurrent
        // still point at the right entries, so the lists are left as they are.
        bool bSameFiles = (int)before.size() == m_languages.GetCount();
        for (int i = 0; bSameFiles && i < m_languages.GetCount(); ++i)
            bSameFiles = m_languages.GetAt(i).GetFilePath() == before[(size_t)i];
        // Language files that came or went while the page was open move the
        // others in the list: the choices are made again from the new list,
        // else an entry would name one language and edit another.
        if (!bSameFiles)
            FillLanguages(shown);
    }
    // Cleared on every path that reaches the base OnApply, including when nothing had changed.
    m_nChanged = 0;
    return CPropertyPage::OnApply();
}
