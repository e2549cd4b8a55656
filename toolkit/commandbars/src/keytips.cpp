// Keyboard tips: one small window per captioned control of the bar that is
// tracked from the keyboard, showing the letter(s) that activate it, and the
// manager's tip level that carries the tips from bar to bar (menu bar, open
// menus, toolbars).
#include <qx/keytips.h>

#include <qx/commandbars.h>
#include <qx/mousemanager.h>
#include <qx/popup.h>

#include <algorithm>
#include <set>

namespace {

// The upper-cased mnemonic of a caption: the character after a single '&',
// else the first character. 0 for an empty caption.
TCHAR MnemonicOf(const CString& strCaption)
{
    // Scans for the first single '&': a doubled "&&" is a literal ampersand and is skipped, and a
    // '&' that ends the caption stops the scan. Either way the result falls back to the first
    // character. "Save &As" gives 'A'; "Fish && Chips" gives 'F'.
    int nLength = strCaption.GetLength();
    for (int i = 0; i < nLength; i++) {
        if (strCaption[i] != '&')
            continue;
        if (i + 1 < nLength && strCaption[i + 1] == '&') {
            i++;
            continue;
        }
        if (i + 1 < nLength)
            return (TCHAR)(UINT_PTR)::CharUpperA((LPSTR)(UINT_PTR)(BYTE)strCaption[i + 1]);
        break;
    }
    if (nLength == 0)
        return 0;
    return (TCHAR)(UINT_PTR)::CharUpperA((LPSTR)(UINT_PTR)(BYTE)strCaption[0]);
}

// Upper-cases one byte: CharUpperA treats a pointer whose high word is zero as a single character,
// not a string.
TCHAR Upper(TCHAR ch)
{
    return (TCHAR)(UINT_PTR)::CharUpperA((LPSTR)(UINT_PTR)(BYTE)ch);
}

// MA_NOACTIVATE keeps activation and focus on the tracked bar when a tip is clicked. GWLP_USERDATA
// holds the tips object; it is 0 before CreateTipWindow sets it and after DestroyTip clears it, so
// both handlers check it.
LRESULT CALLBACK KeyTipWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // A click on a tip hides them all.
        CQXPKeyboardTips* pTips = (CQXPKeyboardTips*)::GetWindowLongPtrA(hWnd, GWLP_USERDATA);
        if (pTips)
            pTips->OnTipClicked();
        return 0;
    }
    case WM_PAINT: {
        // The paint manager of the bars draws the tip.
        CQXPKeyboardTips* pTips = (CQXPKeyboardTips*)::GetWindowLongPtrA(hWnd, GWLP_USERDATA);
        CPaintDC dc(CWnd::FromHandle(hWnd));
        if (pTips)
            pTips->GetPaintManager()->DrawKeyboardTip(&dc, CWnd::FromHandle(hWnd), FALSE);
        return 0;
    }
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

} // namespace

CQXPKeyboardTips::CQXPKeyboardTips(CQXPCommandBars* pOwner)
    : m_bCollecting(FALSE), m_pOwner(pOwner), m_pBar(NULL), m_nLevel(0), m_nTyped(0)
{
}

// Hide releases the shown tips. m_records holds only records collected but never moved into
// m_tips, which still carry their references.
CQXPKeyboardTips::~CQXPKeyboardTips()
{
    Hide();
    for (const Tip& tip : m_records)
        ReleaseTip(tip);
    m_records.clear();
}

// Returns TRUE at once when the class already exists, so repeated Show calls register it once. The
// class has no background brush; WM_PAINT draws the whole tip.
BOOL AFXAPI CQXPKeyboardTips::RegisterTipClass()
{
    WNDCLASSA wc;
    HINSTANCE hInstance = ::GetModuleHandleA(NULL);
    if (::GetClassInfoA(hInstance, QXP_KEYTIP_CLASSNAME, &wc))
        return TRUE;
    ZeroMemory(&wc, sizeof(wc));
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = KeyTipWndProc;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = QXP_KEYTIP_CLASSNAME;
    return ::RegisterClassA(&wc) != 0;
}

// An explicit tip wins over the mnemonic, and a caption with neither gets an empty text. Only
// single-character texts in a clashing group get extended; longer explicit texts stay as given.
// Example: "&File" and "Format" both give "F". "&File" skips its '&' and its mnemonic 'F' and
// takes 'I' → "FI". "Format" skips 'F' and takes 'O' → "FO".
std::vector<CString> AFXAPI CQXPKeyboardTips::MakeTexts(const std::vector<CString>& captions,
                                                        const std::vector<CString>& explicitTips)
{
    std::vector<CString> texts(captions.size());
    for (size_t i = 0; i < captions.size(); i++) {
        CString strText = i < explicitTips.size() ? explicitTips[i] : CString();
        if (strText.IsEmpty()) {
            TCHAR ch = MnemonicOf(captions[i]);
            if (ch)
                strText = CString(ch);
        }
        strText.MakeUpper();
        texts[i] = strText;
    }
    // Texts that share their first character get a second one, taken in
    // order: a letter that starts a word of the caption, else any letter
    // of the caption not used yet, else a running digit.
    std::set<TCHAR> firstsDone;
    // Each first character is grouped once, at its earliest text; the group collects that text and
    // every later one with the same first character.
    for (size_t i = 0; i < texts.size(); i++) {
        if (texts[i].IsEmpty())
            continue;
        TCHAR chFirst = texts[i][0];
        if (firstsDone.count(chFirst))
            continue;
        firstsDone.insert(chFirst);
        std::vector<size_t> group;
        for (size_t j = i; j < texts.size(); j++) {
            if (!texts[j].IsEmpty() && texts[j][0] == chFirst)
                group.push_back(j);
        }
        if (group.size() < 2)
            continue;
        // '&' and ' ' start out used, so neither is ever picked as a second character. The digit
        // counter restarts at 1 for each group.
        std::set<TCHAR> used = {'&', ' '};
        int nDigit = 1;
        for (size_t j : group) {
            if (texts[j].GetLength() != 1)
                continue;
            const CString& strCaption = captions[j];
            TCHAR chMnemonic = MnemonicOf(strCaption);
            TCHAR chSecond = 0;
            for (int k = 1; k < strCaption.GetLength() && !chSecond; k++) {
                TCHAR ch = Upper(strCaption[k]);
                if (strCaption[k - 1] == ' ' && !used.count(ch))
                    chSecond = ch;
            }
            for (int k = 0; k < strCaption.GetLength() && !chSecond; k++) {
                TCHAR ch = Upper(strCaption[k]);
                if (k == 0 && strCaption[k] == '&')
                    continue;
                if (ch == chMnemonic || used.count(ch))
                    continue;
                chSecond = ch;
            }
            if (chSecond) {
                used.insert(chSecond);
                texts[j] += chSecond;
            } else {
                CString strDigit;
                strDigit.Format("%i", nDigit++);
                texts[j] += strDigit;
            }
        }
    }
    return texts;
}

CQXPThemePainter* CQXPKeyboardTips::GetPaintManager() const
{
    // Without an owner, the global paint manager draws the tips.
    return m_pOwner ? m_pOwner->GetPaintManager() : GetGlobalPaintManager();
}

HWND CQXPKeyboardTips::CreateTipWindow(const Tip& tip)
{
    // Measured in the font the paint manager draws the tip with.
    HDC hDC = ::GetDC(NULL);
    CFont* pFont = GetPaintManager()->GetRegularFont();
    HGDIOBJ hOld = ::SelectObject(hDC, pFont && pFont->GetSafeHandle() ? pFont->GetSafeHandle()
                                                                       : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE sz = {0, 0};
    // As the tip draws it, in the program's code page.
    sz = CDC::FromHandle(hDC)->GetTextExtent(tip.strText.GetString(), tip.strText.GetLength());
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(NULL, hDC);
    // A minimum size plus padding: an extent of 9×13 gives 16×15. The anchor then moves by
    // alignment; a centred 16-wide tip shifts 8 pixels left.
    int cx = std::max<int>(16, sz.cx + 6);
    int cy = std::max<int>(15, sz.cy + 2);
    CPoint pt = tip.ptAnchor;
    // Right to left the tip sits left of its anchor, as a right-aligned one.
    BOOL bRTL = m_pOwner && m_pOwner->IsLayoutRTL();
    if ((tip.nAlign & qxpKeyTipRight) || bRTL)
        pt.x -= cx;
    else if (tip.nAlign & qxpKeyTipCenterX)
        pt.x -= cx / 2;
    if (tip.nAlign & qxpKeyTipBottom)
        pt.y -= cy;
    else if (tip.nAlign & qxpKeyTipCenterY)
        pt.y -= cy / 2;
    DWORD dwExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    // Disabled tips become layered windows drawn at alpha 150 of 255. This lets OnKey still match
    // them but only beep.
    if (!tip.bEnabled)
        dwExStyle |= WS_EX_LAYERED;
    // The window is created hidden; Show makes every tip visible at once after all are built.
    HWND hWnd = ::CreateWindowExA(dwExStyle, QXP_KEYTIP_CLASSNAME, tip.strText, WS_POPUP | WS_BORDER, pt.x, pt.y, cx, cy,
                                  NULL, NULL, ::GetModuleHandleA(NULL), NULL);
    if (!hWnd)
        return NULL;
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, (LONG_PTR)this);
    if (!tip.bEnabled)
        ::SetLayeredWindowAttributes(hWnd, 0, 150, LWA_ALPHA);
    return hWnd;
}

// Each control or bar tip holds one reference on its object for as long as the record lives. Item
// tips hold none, so ReleaseTip must be called exactly once per AddRefTip.
void AFXAPI CQXPKeyboardTips::AddRefTip(const Tip& tip)
{
    if (tip.pControl)
        tip.pControl->InternalAddRef();
    if (tip.pBar)
        tip.pBar->InternalAddRef();
}

void AFXAPI CQXPKeyboardTips::ReleaseTip(const Tip& tip)
{
    if (tip.pControl)
        tip.pControl->InternalRelease();
    if (tip.pBar)
        tip.pBar->InternalRelease();
}

// The back pointer is cleared before destruction, so messages sent while the window dies never
// reach this object.
void CQXPKeyboardTips::DestroyTip(const Tip& tip)
{
    if (::IsWindow(tip.hWnd)) {
        ::SetWindowLongPtrA(tip.hWnd, GWLP_USERDATA, 0);
        ::DestroyWindow(tip.hWnd);
    }
    ReleaseTip(tip);
}

// Records are taken only while Show has collection switched on, around the bar's
// CreateKeyboardTips call. The explicit text comes first from lpszText, then from the control,
// then from its action.
void CQXPKeyboardTips::AddControlTip(CQXPControl* pControl, CPoint ptAnchor, int nAlign, LPCSTR lpszText,
                                     BOOL bVisible)
{
    if (!m_bCollecting || !pControl)
        return;
    Tip tip;
    tip.pControl = pControl;
    tip.strCaption = pControl->GetCaption();
    tip.strExplicit = lpszText ? CString(lpszText) : pControl->m_strKeyboardTip;
    if (tip.strExplicit.IsEmpty() && pControl->GetAction())
        tip.strExplicit = pControl->GetAction()->GetKeyboardTip();
    tip.bEnabled = pControl->GetEnabled() ? TRUE : FALSE;
    tip.bVisible = bVisible ? TRUE : FALSE;
    tip.ptAnchor = ptAnchor;
    tip.nAlign = nAlign;
    AddRefTip(tip);
    m_records.push_back(tip);
}

void CQXPKeyboardTips::AddBarTip(CQXPCommandBar* pBar, CPoint ptAnchor, int nAlign)
{
    if (!m_bCollecting || !pBar)
        return;
    Tip tip;
    tip.pBar = pBar;
    tip.strCaption = pBar->GetTitle();
    tip.bEnabled = TRUE;
    tip.ptAnchor = ptAnchor;
    tip.nAlign = nAlign;
    AddRefTip(tip);
    m_records.push_back(tip);
}

// Item tips name their entry only by index and hold no object references.
void CQXPKeyboardTips::AddItemTip(int nItem, const CString& strCaption, CPoint ptAnchor, int nAlign)
{
    if (!m_bCollecting || nItem < 0)
        return;
    Tip tip;
    tip.nItem = nItem;
    tip.strCaption = strCaption;
    tip.ptAnchor = ptAnchor;
    tip.nAlign = nAlign;
    m_records.push_back(tip);
}

BOOL CQXPKeyboardTips::Show(CQXPCommandBar* pBar, int nLevel)
{
    // Refuses calls made from inside collection, where m_records is being filled.
    if (m_bCollecting)
        return FALSE;
    // The bar is held before the old tips (which may hold it) go.
    if (pBar)
        pBar->InternalAddRef();
    Hide();
    if (!pBar)
        return FALSE;
    if (!::IsWindow(pBar->GetSafeHwnd()) || !RegisterTipClass()) {
        pBar->InternalRelease();
        return FALSE;
    }
    // The flag gates the Add*Tip calls the bar makes back into this object.
    m_bCollecting = TRUE;
    pBar->CreateKeyboardTips(this);
    m_bCollecting = FALSE;
    std::vector<Tip> records;
    // Moving the records out leaves m_records empty. Every record then either passes its
    // references to m_tips or has them released here.
    records.swap(m_records);
    std::vector<CString> captions, explicitTips;
    for (const Tip& tip : records) {
        captions.push_back(tip.strCaption);
        explicitTips.push_back(tip.strExplicit);
    }
    std::vector<CString> texts = MakeTexts(captions, explicitTips);
    for (size_t i = 0; i < records.size(); i++) {
        Tip& tip = records[i];
        tip.strText = texts[i];
        if (!tip.strText.IsEmpty() && tip.bVisible)
            tip.hWnd = CreateTipWindow(tip);
        // A visible tip whose window failed is dropped. A hidden tip with text is kept without a
        // window, so typing can still reach it.
        if (tip.hWnd || (!tip.bVisible && !tip.strText.IsEmpty()))
            m_tips.push_back(tip);
        else
            ReleaseTip(tip); // no text or no window: the record goes
    }
    // The bar may have lost its window during collection. m_pBar is already NULL from the Hide
    // above, so that Hide cannot release pBar, hence the explicit release.
    if (m_tips.empty() || !::IsWindow(pBar->GetSafeHwnd())) {
        Hide();
        pBar->InternalRelease();
        return FALSE;
    }
    m_pBar = pBar; // keeps the reference taken above
    m_nLevel = nLevel;
    m_nTyped = 0;
    for (const Tip& tip : m_tips)
        if (tip.hWnd)
            ::SetWindowPos(tip.hWnd, HWND_TOPMOST, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

// Tips shown are hidden, and the typed prefix and level reset.
void CQXPKeyboardTips::Hide()
{
    // Taken out first: destroying a window or releasing an object may come
    // back here.
    std::vector<Tip> tips;
    tips.swap(m_tips);
    CQXPCommandBar* pBar = m_pBar;
    m_pBar = NULL;
    m_nLevel = 0;
    m_nTyped = 0;
    for (const Tip& tip : tips)
        DestroyTip(tip);
    if (pBar)
        pBar->InternalRelease();
}

// Answers only while tips are shown. It matches the bar holding them, any bar tip, or any control
// tip whose parent is the bar.
BOOL CQXPKeyboardTips::RefersTo(const CQXPCommandBar* pBar) const
{
    if (!pBar || m_tips.empty())
        return FALSE;
    if (m_pBar == pBar)
        return TRUE;
    for (const Tip& tip : m_tips) {
        if (tip.pBar == pBar || (tip.pControl && tip.pControl->GetParent() == pBar))
            return TRUE;
    }
    return FALSE;
}

// Going through the owner also resets its tip level, so no queued request brings the tips back.
void CQXPKeyboardTips::OnTipClicked()
{
    if (m_pOwner)
        m_pOwner->CancelKeyboardTips();
    else
        Hide();
}

// Shift, Ctrl and the case with no tips return 0 (key not taken); every other key returns 1. The
// first tip in order whose next character matches decides. With "FI", "FO" and "E", typing 'F'
// narrows to "FI" and "FO" and destroys "E"; then 'O' activates "FO".
int CQXPKeyboardTips::OnKey(UINT nChar)
{
    if (nChar == VK_SHIFT || nChar == VK_CONTROL)
        return 0;
    if (m_tips.empty())
        return 0;
    TCHAR chTyped = Upper((TCHAR)nChar);
    for (size_t i = 0; i < m_tips.size(); i++) {
        const CString& strText = m_tips[i].strText;
        if (m_nTyped >= strText.GetLength() || strText[m_nTyped] != chTyped)
            continue;
        // Every tip left shares what was typed so far (the narrowing below
        // keeps only those).
        if (m_nTyped + 1 < strText.GetLength()) {
            CString strPrefix = strText.Left(m_nTyped + 1);
            m_nTyped++;
            std::vector<Tip> keep;
            for (const Tip& tip : m_tips) {
                if (tip.strText.Left(m_nTyped) == strPrefix)
                    keep.push_back(tip);
                else
                    DestroyTip(tip);
            }
            m_tips.swap(keep);
            return 1;
        }
        // A disabled full match only beeps; the tips stay for another key.
        if (!m_tips[i].bEnabled) {
            ::MessageBeep(0);
            return 1;
        }
        // The tips go before the tip acts; the tip's objects and the bar
        // stay alive until it has.
        Tip tip = m_tips[i];
        tip.hWnd = NULL;
        AddRefTip(tip);
        CQXPCommandBar* pBar = m_pBar;
        pBar->InternalAddRef();
        Hide();
        if (::IsWindow(pBar->GetSafeHwnd()))
            pBar->OnKeyboardTip(&tip);
        pBar->InternalRelease();
        ReleaseTip(tip);
        return 1;
    }
    ::MessageBeep(0);
    return 1;
}

// ---------------------------------------------------------------------------
// The manager's side: the option, the tip level and the one set of tips on
// screen.

void CQXPCommandBars::EnableKeyboardTips(BOOL bEnable)
{
    // Turning the option off also cancels any shown tips and the level.
    m_pOptions->m_bKeyboardTips = bEnable ? TRUE : FALSE;
    if (!m_pOptions->m_bKeyboardTips)
        CancelKeyboardTips();
}

BOOL CQXPCommandBars::ShowKeyboardTips(CQXPCommandBar* pBar, int nLevel)
{
    HideKeyboardTips();
    if (!m_pOptions->m_bKeyboardTips || !pBar || !::IsWindow(pBar->GetSafeHwnd()))
        return FALSE;
    if (!m_pKeyboardTips)
        m_pKeyboardTips = new CQXPKeyboardTips(this);
    // The level is at least 1: a request for 0 shows level 1. A positive level is what marks
    // keyboard-tip mode for the other handlers.
    m_nKeyboardTipsLevel = std::max(1, nLevel);
    return m_pKeyboardTips->Show(pBar, m_nKeyboardTipsLevel);
}

void CQXPCommandBars::HideKeyboardTips()
{
    if (m_pKeyboardTips)
        m_pKeyboardTips->Hide();
}

void CQXPCommandBars::CancelKeyboardTips()
{
    // A zero level stops both the posted show message and tracking changes from bringing tips
    // back.
    m_nKeyboardTipsLevel = 0;
    HideKeyboardTips();
}

// The level is set now, but the tips are shown only when the posted WM_TIMER message is handled,
// after the current processing ends.
void CQXPCommandBars::QueueKeyboardTips(CQXPCommandBar* pBar, int nLevel)
{
    if (!m_pOptions->m_bKeyboardTips || !pBar || !::IsWindow(pBar->GetSafeHwnd()))
        return;
    m_nKeyboardTipsLevel = std::max(1, nLevel);
    ::PostMessageA(pBar->GetSafeHwnd(), WM_TIMER, QXP_TID_SHOWKEYTIPS, 0);
}

void CQXPCommandBars::OnTrackingModeChanged(CQXPCommandBar* pBar, int nMode)
{
    (void)pBar;
    // The most recently tracked bar is the last one in the mouse manager's list.
    ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
    int nTracked = pMouse->GetTrackedCount();
    if (m_nKeyboardTipsLevel > 0 && m_pOptions->m_bKeyboardTips) {
        // The tips belong to the bar that tracked before; the newest
        // tracking bar asks for its own once the change has settled.
        HideKeyboardTips();
        CQXPCommandBar* pNewest = nTracked > 0 ? pMouse->GetTrackedBar(nTracked - 1) : NULL;
        if (pNewest && ::IsWindow(pNewest->GetSafeHwnd()))
            ::PostMessageA(pNewest->GetSafeHwnd(), WM_TIMER, QXP_TID_SHOWKEYTIPS, 0);
    }
    // Tracking has ended on every bar: tips mode ends as well.
    if (!nMode && nTracked == 0) {
        CancelKeyboardTips();
        ShowKeyboardCues(FALSE); // dynamic underlines go with the menus
    }
}

void CQXPCommandBars::OnShowKeyboardTipsTimer(CQXPCommandBar* pBar)
{
    // The timer was posted: by now the bar may have stopped tracking, lost
    // its window, or the user may have left the tips.
    if (!pBar || !m_pOptions->m_bKeyboardTips || m_nKeyboardTipsLevel <= 0 || !pBar->IsTrackingMode() ||
        !::IsWindow(pBar->GetSafeHwnd()) || !::IsWindowVisible(pBar->GetSafeHwnd()))
        return;
    // Only the newest tracking bar may show tips. A bar already showing them, one not entered from
    // the keyboard, or one with an open popup is left alone.
    ToolkitMouseManager* pMouse = ToolkitMouseManager::GetInstance();
    int nTracked = pMouse->GetTrackedCount();
    if (nTracked <= 0 || pMouse->GetTrackedBar(nTracked - 1) != pBar)
        return;
    if (pBar->IsShowingKeyboardTips() || !pBar->IsKeyboardEntered() || pBar->GetPopupedIndex() != -1)
        return;
    ShowKeyboardTips(pBar, pBar->GetKeyboardTipsDepth());
}

// Direction 0 picks the given bar; a positive direction the next shown bar and a negative one the
// previous, wrapping around. With three bars at index 2, +1 gives 0; at 0, −1 gives (0+3−1)%3 = 2.
// A bar not in the list starts from the front or the back.
void CQXPCommandBars::SetTrackingToolbar(CQXPCommandBar* pBar, int nDirection)
{
    // Both the bar's own flag and its window must be visible.
    auto isShown = [](CQXPToolBar* p) {
        return p->IsVisible() && ::IsWindow(p->GetSafeHwnd()) && ::IsWindowVisible(p->GetSafeHwnd());
    };
    std::vector<CQXPToolBar*> shown;
    for (CQXPToolBar* p : m_arrBars)
        if (isShown(p))
            shown.push_back(p);
    auto it = std::find(shown.begin(), shown.end(), pBar);
    CQXPToolBar* pTarget = NULL;
    if (nDirection == 0) {
        if (it == shown.end())
            return; // not a shown bar of this manager (or removed meanwhile)
        pTarget = *it;
    } else {
        if (shown.size() < 2)
            return;
        if (it == shown.end()) {
            pTarget = nDirection > 0 ? shown.front() : shown.back();
        } else {
            size_t nIndex = (size_t)(it - shown.begin());
            size_t nCount = shown.size();
            nIndex = nDirection > 0 ? (nIndex + 1) % nCount : (nIndex + nCount - 1) % nCount;
            pTarget = shown[nIndex];
        }
    }
    // Held because closing the popups may remove or release the target.
    pTarget->InternalAddRef();
    ClosePopups();
    // Set before tracking starts so the tracking-change handler sees tips mode; undone if tracking
    // did not start.
    m_nKeyboardTipsLevel = 1;
    if (::IsWindow(pTarget->GetSafeHwnd()))
        pTarget->SetTrackingMode(TRUE, TRUE, TRUE);
    if (!pTarget->IsTrackingMode())
        m_nKeyboardTipsLevel = 0;
    pTarget->InternalRelease();
}
