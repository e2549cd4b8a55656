// Control wrappers.
#include "fx/ctrls.h"
#include <mutex>
#include <vector>

namespace fx {

// Registers the common-control classes named by dwICC. s_dwDone collects every bit already
// registered, and a request is skipped only when all of its bits are in it. For example, after
// ICC_BAR_CLASSES, asking for ICC_BAR_CLASSES | ICC_TAB_CLASSES still makes the call, with both
// bits.
void InitCommonControlsFor(DWORD dwICC)
{
    static std::mutex s_lock;
    static DWORD s_dwDone = 0;
    // The lock makes the test and the update of s_dwDone one step when several threads create
    // controls.
    std::lock_guard<std::mutex> guard(s_lock);
    if ((s_dwDone & dwICC) == dwICC)
        return;
    INITCOMMONCONTROLSEX icc;
    icc.dwSize = sizeof(icc);
    icc.dwICC = dwICC;
    // Bits are recorded only on success, so a failed registration is tried again on the next
    // request.
    if (::InitCommonControlsEx(&icc))
        s_dwDone |= dwICC;
}

namespace msg {
// Maps a handle to its CWnd and casts it to the control class. The cast does not check the
// window's class.
CScrollBar* ScrollBar(HWND hWnd) { return static_cast<CScrollBar*>(CWnd::FromHandle(hWnd)); }
CListBox* ListBox(HWND hWnd) { return static_cast<CListBox*>(CWnd::FromHandle(hWnd)); }
} // namespace msg

} // namespace fx

// Each control wrapper is registered directly under CWnd for run-time class checks.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)
IMPLEMENT_DYNAMIC(CReBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

// ---------------------------------------------------------------------------
// Standard controls

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Creates a window of the system STATIC class. The other standard controls below differ only
    // in the class name.
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

// Empty by default, so an owner-drawn control needs a derived class to paint.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only WM_DRAWITEM is taken. It calls DrawItem and answers TRUE, and every other reflected
    // message goes on to CWnd.
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    if (pResult != NULL)
        *pResult = TRUE;
    return TRUE;
}

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The same owner-draw handling as CStatic.
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    if (pResult != NULL)
        *pResult = TRUE;
    return TRUE;
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", NULL, dwStyle, rect, pParentWnd, nID);
}

int CEdit::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const
{
    // A zero or negative size returns 0 without touching the buffer.
    if (nMaxLength <= 0)
        return 0;
    // The first WORD of the buffer tells the control its size.
    *(LPWORD)lpszBuffer = (WORD)(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
    return (int)SendMessage(EM_GETLINE, (WPARAM)nIndex, (LPARAM)lpszBuffer);
}

int CEdit::GetLine(int nIndex, LPSTR lpszBuffer) const
{
    // This form sends the buffer as it is, so the caller must already have written its size into
    // the first WORD.
    return (int)SendMessage(EM_GETLINE, (WPARAM)nIndex, (LPARAM)lpszBuffer);
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

namespace {

// The system's own procedure of a list or combo box of this thread, when the
// window is one (its class is the system's): the entry texts are asked of
// it directly. A subclass procedure that takes ANSI messages (as the
// framework's does) would pass the wide messages on through a fixed
// 512-character buffer of the system's, in both directions.
WNDPROC SystemListProcedure(HWND hWnd, fx::ListKind kind)
{
    // Windows of another thread give NULL, so their texts are sent as messages.
    if (::GetWindowThreadProcessId(hWnd, NULL) != ::GetCurrentThreadId())
        return NULL;
    // Sixteen characters hold each class name compared below. A longer name is cut off and matches
    // none of them.
    wchar_t szClass[16] = L"";
    ::GetClassNameW(hWnd, szClass, 16);
    const wchar_t* pszClass = NULL;
    // For a combo box only ComboBox counts. For a list, both ListBox and ComboLBox count, and the
    // name as found is looked up.
    if (kind == fx::COMBO_BOX)
        pszClass = _wcsicmp(szClass, L"ComboBox") == 0 ? L"ComboBox" : NULL;
    else if (_wcsicmp(szClass, L"ListBox") == 0 || _wcsicmp(szClass, L"ComboLBox") == 0)
        pszClass = szClass; // a combo box's drop-down list is a list box too
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // GetClassInfoExW with a NULL instance finds the system's class, whose lpfnWndProc is the
    // procedure before any subclass. Any failure gives NULL.
    return pszClass != NULL && ::GetClassInfoExW(NULL, pszClass, &wc) ? wc.lpfnWndProc : NULL;
}

} // namespace

// Reads one entry as wide text in two steps: ask for its length, then fill a buffer one character
// longer. The smaller of the two reported counts is passed to fx::WideToUtf8. For example, "Ab"
// reports 2, gets a 3-element buffer, and 2 characters are converted.
CString fx::ListEntryText(HWND hWnd, int nIndex, ListKind kind)
{
    const UINT nGetLen = kind == COMBO_BOX ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    const UINT nGet = kind == COMBO_BOX ? CB_GETLBTEXT : LB_GETTEXT;
    // A NULL window or a negative index gives an empty string without any message.
    if (hWnd == NULL || nIndex < 0)
        return CString();
    const WNDPROC pfnSystem = SystemListProcedure(hWnd, kind);
    // When the system procedure was found, messages go straight to it through CallWindowProcW,
    // past any subclass procedure. Otherwise they are sent to the window with SendMessageW.
    auto ask = [&](UINT nMsg, LPARAM lParam) {
        return pfnSystem != NULL ? ::CallWindowProcW(pfnSystem, hWnd, nMsg, (WPARAM)nIndex, lParam)
                                 : ::SendMessageW(hWnd, nMsg, (WPARAM)nIndex, lParam);
    };
    // LB_ERR and CB_ERR are both -1.
    const LRESULT nLen = ask(nGetLen, 0);
    if (nLen <= 0)
        return CString();
    // One extra wide character for the terminating NUL the control writes.
    std::vector<wchar_t> text((size_t)nLen + 1, L'\0');
    const LRESULT nGot = ask(nGet, (LPARAM)text.data());
    // Zero or an error from the fetch gives an empty string, even when a length was reported.
    if (nGot <= 0)
        return CString();
    // Using the smaller count keeps the conversion within the length reported first.
    return fx::WideToUtf8(text.data(), (int)(nGot < nLen ? nGot : nLen));
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    rString = fx::ListEntryText(m_hWnd, nIndex, fx::LIST_BOX);
}

// Defaults. CompareItem's 0 treats items as equal, and -1 from the two key handlers leaves the
// keyboard to the list box.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}
int CListBox::VKeyToItem(UINT, UINT) { return -1; }
int CListBox::CharToItem(UINT, UINT) { return -1; }

// Reflected owner-draw and keyboard messages go to the virtual handlers. lResult starts at TRUE,
// so handlers that return nothing answer TRUE, while the compare and key handlers supply their own
// value.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = TRUE;
    switch (message) {
    case WM_DRAWITEM:
        DrawItem((LPDRAWITEMSTRUCT)lParam);
        break;
    case WM_MEASUREITEM:
        MeasureItem((LPMEASUREITEMSTRUCT)lParam);
        break;
    case WM_COMPAREITEM:
        lResult = CompareItem((LPCOMPAREITEMSTRUCT)lParam);
        break;
    case WM_DELETEITEM:
        DeleteItem((LPDELETEITEMSTRUCT)lParam);
        break;
    case WM_VKEYTOITEM:
        // LOWORD holds the key or the character, and HIWORD the caret's index.
        lResult = VKeyToItem(LOWORD(wParam), HIWORD(wParam));
        break;
    case WM_CHARTOITEM:
        lResult = CharToItem(LOWORD(wParam), HIWORD(wParam));
        break;
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult != NULL)
        *pResult = lResult;
    return TRUE;
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    rString = fx::ListEntryText(m_hWnd, nIndex, fx::COMBO_BOX);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

// The same dispatch as CListBox without the two keyboard messages, which go to CWnd here.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = TRUE;
    switch (message) {
    case WM_DRAWITEM:
        DrawItem((LPDRAWITEMSTRUCT)lParam);
        break;
    case WM_MEASUREITEM:
        MeasureItem((LPMEASUREITEMSTRUCT)lParam);
        break;
    case WM_COMPAREITEM:
        lResult = CompareItem((LPCOMPAREITEMSTRUCT)lParam);
        break;
    case WM_DELETEITEM:
        DeleteItem((LPDELETEITEMSTRUCT)lParam);
        break;
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult != NULL)
        *pResult = lResult;
    return TRUE;
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", NULL, dwStyle, rect, pParentWnd, nID);
}

// ---------------------------------------------------------------------------
// Common controls

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Each common control registers its class first. Only ICC bits not yet registered cause a
    // system call.
    fx::InitCommonControlsFor(ICC_UPDOWN_CLASS);
    return CWnd::Create(UPDOWN_CLASSA, NULL, dwStyle, rect, pParentWnd, nID);
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    fx::InitCommonControlsFor(ICC_PROGRESS_CLASS);
    return CWnd::Create(PROGRESS_CLASSA, NULL, dwStyle, rect, pParentWnd, nID);
}

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    fx::InitCommonControlsFor(ICC_BAR_CLASSES);
    return CWnd::Create(TRACKBAR_CLASSA, NULL, dwStyle, rect, pParentWnd, nID);
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    fx::InitCommonControlsFor(ICC_BAR_CLASSES);
    // A topmost popup with default position and size. The parent's handle becomes its owner, and
    // SetOwner runs only if creation succeeded.
    BOOL bResult = CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, NULL, WS_POPUP | dwStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(), NULL);
    if (bResult)
        SetOwner(pParentWnd);
    return bResult;
}

// Names a tool in one of two ways. With nIDTool 0 the window itself is the tool, identified by its
// handle under its parent (TTF_IDISHWND). Otherwise the tool is an ID within that window. Every
// TTM_ message below finds the tool by this same hwnd and uId pair.
void CToolTipCtrl::FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const
{
    ZeroMemory(&ti, sizeof(ti));
    ti.cbSize = sizeof(ti);
    HWND hWnd = pWnd->GetSafeHwnd();
    if (nIDTool == 0) {
        ti.hwnd = ::GetParent(hWnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = (UINT_PTR)hWnd;
    } else {
        ti.hwnd = hWnd;
        ti.uFlags = 0;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // A window tool needs no rectangle, and an ID tool with no rectangle covers the whole client
    // area.
    if (lpRectTool != NULL)
        ti.rect = *lpRectTool;
    else if (nIDTool != 0)
        pWnd->GetClientRect(&ti.rect);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    // TTF_SUBCLASS makes the tooltip watch the tool window's mouse messages itself, so they need
    // not be passed on.
    ti.uFlags |= TTF_SUBCLASS;
    return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    CString str;
    str.LoadString(nIDText);
    return AddTool(pWnd, str, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    SendMessage(TTM_DELTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // The buffer starts empty, so if the control writes nothing, str is empty.
    char szBuf[1024] = "";
    ti.lpszText = szBuf;
    SendMessage(TTM_GETTEXTA, sizeof(szBuf), (LPARAM)&ti);
    str = szBuf;
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFOA* pToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // The caller's structure is zeroed and keyed first, so fields the caller set beforehand are
    // discarded.
    FillInToolInfo(*pToolInfo, pWnd, nIDTool);
    return (BOOL)SendMessage(TTM_GETTOOLINFOA, 0, (LPARAM)pToolInfo);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // lpRect is copied without a check, so it must not be NULL.
    ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECTA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXTA, 0, (LPARAM)&ti);
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    fx::InitCommonControlsFor(ICC_TAB_CLASSES);
    return CWnd::Create(WC_TABCONTROLA, NULL, dwStyle, rect, pParentWnd, nID);
}

CToolTipCtrl* CTabCtrl::GetToolTips() const
{
    return static_cast<CToolTipCtrl*>(CWnd::FromHandle((HWND)SendMessage(TCM_GETTOOLTIPS, 0, 0)));
}

// Only TCIF_TEXT is set, so the zeroed other fields are ignored.
LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem)
{
    TCITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(nItem, &item);
}

LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    TCITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    return InsertItem(nItem, &item);
}

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The header class is registered with the list-view group.
    fx::InitCommonControlsFor(ICC_LISTVIEW_CLASSES);
    return CWnd::Create(WC_HEADERA, NULL, dwStyle, rect, pParentWnd, nID);
}

// --- CListCtrl ---------------------------------------------------------------

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    fx::InitCommonControlsFor(ICC_LISTVIEW_CLASSES);
    return CWnd::Create(WC_LISTVIEWA, NULL, dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    LVITEMA lvi;
    ZeroMemory(&lvi, sizeof(lvi));
    lvi.mask = nMask;
    lvi.iItem = nItem;
    lvi.iSubItem = nSubItem;
    lvi.stateMask = nStateMask;
    lvi.state = nState;
    lvi.pszText = const_cast<LPSTR>(lpszItem);
    lvi.iImage = nImage;
    lvi.lParam = lParam;
    return (BOOL)SendMessage(LVM_SETITEMA, 0, (LPARAM)&lvi);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMA lvi;
    ZeroMemory(&lvi, sizeof(lvi));
    lvi.stateMask = nMask;
    lvi.state = nState;
    return (BOOL)SendMessage(LVM_SETITEMSTATE, (WPARAM)nItem, (LPARAM)&lvi);
}

// Starts at 256 characters and doubles while the result fills the buffer (nRes >= nLen-1), which
// means the text may have been cut. It stops at 0x100000. For example, a 300-character text gives
// 255 at 256, then 300 at 512, and the loop stops.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // Grow the buffer until the text fits.
    CString str;
    LVITEMA lvi;
    ZeroMemory(&lvi, sizeof(lvi));
    lvi.iSubItem = nSubItem;
    int nLen = 128;
    int nRes;
    do {
        nLen *= 2;
        lvi.cchTextMax = nLen;
        lvi.pszText = str.GetBuffer(nLen);
        nRes = (int)SendMessage(LVM_GETITEMTEXTA, (WPARAM)nItem, (LPARAM)&lvi);
        // ReleaseBuffer with the count returned sets the length without scanning for the NUL.
        str.ReleaseBuffer(nRes);
    } while (nRes >= nLen - 1 && nLen < 0x100000);
    return str;
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const
{
    LVITEMA lvi;
    ZeroMemory(&lvi, sizeof(lvi));
    lvi.iSubItem = nSubItem;
    lvi.cchTextMax = nLen;
    lvi.pszText = lpszText;
    return (int)SendMessage(LVM_GETITEMTEXTA, (WPARAM)nItem, (LPARAM)&lvi);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
{
    LVITEMA lvi;
    ZeroMemory(&lvi, sizeof(lvi));
    lvi.iSubItem = nSubItem;
    lvi.pszText = const_cast<LPSTR>(lpszText);
    return (BOOL)SendMessage(LVM_SETITEMTEXTA, (WPARAM)nItem, (LPARAM)&lvi);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    // Only LVIF_PARAM is in the mask, so the item's text, image and state are untouched.
    return SetItem(nItem, 0, LVIF_PARAM, NULL, 0, 0, 0, (LPARAM)dwData);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMA lvi;
    ZeroMemory(&lvi, sizeof(lvi));
    lvi.iItem = nItem;
    lvi.mask = LVIF_PARAM;
    // If the request fails, lParam is still 0 from ZeroMemory, so 0 is returned.
    SendMessage(LVM_GETITEMA, 0, (LPARAM)&lvi);
    return (DWORD_PTR)lvi.lParam;
}

BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount)
{
    // -1 means every column. The count comes from the header, and without a header the call fails.
    if (iCount == -1) {
        CHeaderCtrl* pHeader = GetHeaderCtrl();
        if (pHeader == NULL)
            return FALSE;
        iCount = pHeader->GetItemCount();
    }
    // piArray must hold iCount ints.
    return (BOOL)SendMessage(LVM_GETCOLUMNORDERARRAY, (WPARAM)iCount, (LPARAM)piArray);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    return static_cast<CHeaderCtrl*>(CWnd::FromHandle((HWND)SendMessage(LVM_GETHEADER, 0, 0)));
}

CEdit* CListCtrl::GetEditControl() const
{
    return static_cast<CEdit*>(CWnd::FromHandle((HWND)SendMessage(LVM_GETEDITCONTROL, 0, 0)));
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    return static_cast<CEdit*>(CWnd::FromHandle((HWND)SendMessage(LVM_EDITLABELA, (WPARAM)nItem, 0)));
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem)
{
    // The shorter forms build the mask from what they pass. The zero state, image and lParam are
    // ignored unless their mask bits are set.
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    LVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = nMask;
    item.iItem = nItem;
    item.state = nState;
    item.stateMask = nStateMask;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO hti;
    ZeroMemory(&hti, sizeof(hti));
    hti.pt = pt;
    int nRes = (int)SendMessage(LVM_HITTEST, 0, (LPARAM)&hti);
    // The flags are reported even when no item is hit (result -1), so pFlags still tells where the
    // point lies.
    if (pFlags != NULL)
        *pFlags = hti.flags;
    return nRes;
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA column;
    ZeroMemory(&column, sizeof(column));
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    // Width and subitem are sent only when not -1. For example, nWidth 100 adds LVCF_WIDTH with cx
    // 100.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

// --- CTreeCtrl ----------------------------------------------------------------

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    fx::InitCommonControlsFor(ICC_TREEVIEW_CLASSES);
    return CWnd::Create(WC_TREEVIEWA, NULL, dwStyle, rect, pParentWnd, nID);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    // The item handle goes in through the rectangle.
    *(HTREEITEM*)lpRect = hItem;
    // TVM_GETITEMRECT replaces the handle with the item's rectangle, and bTextOnly chooses the
    // text area over the full row.
    return (BOOL)SendMessage(TVM_GETITEMRECT, (WPARAM)bTextOnly, (LPARAM)lpRect);
}

// The same doubling as CListCtrl::GetItemText, but the length is measured with lstrlenA because
// TVM_GETITEMA does not return a count. The first byte is cleared each time, so a failed request
// reads as empty.
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    CString str;
    TVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.hItem = hItem;
    item.mask = TVIF_TEXT;
    int nLen = 128;
    int nRes;
    do {
        nLen *= 2;
        item.pszText = str.GetBuffer(nLen);
        item.cchTextMax = nLen;
        item.pszText[0] = '\0';
        SendMessage(TVM_GETITEMA, 0, (LPARAM)&item);
        nRes = lstrlenA(item.pszText);
        // When pszText no longer points at the CString's buffer, the text is copied out and the
        // buffer is released empty.
        if (item.pszText != str.GetString()) {
            // The control may answer with a pointer of its own.
            CString strCopy(item.pszText);
            str.ReleaseBuffer(0);
            return strCopy;
        }
        str.ReleaseBuffer(nRes);
    } while (nRes >= nLen - 1 && nLen < 0x100000);
    return str;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    BOOL bRes = (BOOL)SendMessage(TVM_GETITEMA, 0, (LPARAM)&item);
    // The references are written only when the request succeeds. Otherwise they keep the caller's
    // values.
    if (bRes) {
        nImage = item.iImage;
        nSelectedImage = item.iSelectedImage;
    }
    return bRes;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    TVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.hItem = hItem;
    item.mask = TVIF_STATE;
    item.stateMask = nStateMask;
    SendMessage(TVM_GETITEMA, 0, (LPARAM)&item);
    // Masked again so only the bits asked for come back, for example TVIS_SELECTED alone.
    return item.state & nStateMask;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.hItem = hItem;
    item.mask = TVIF_PARAM;
    SendMessage(TVM_GETITEMA, 0, (LPARAM)&item);
    return (DWORD_PTR)item.lParam;
}

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    TVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.hItem = hItem;
    item.mask = nMask;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return (BOOL)SendMessage(TVM_SETITEMA, 0, (LPARAM)&item);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.hItem = hItem;
    item.mask = TVIF_CHILDREN;
    SendMessage(TVM_GETITEMA, 0, (LPARAM)&item);
    // Any non-zero cChildren counts, including the negative callback value.
    return item.cChildren != 0;
}

CEdit* CTreeCtrl::GetEditControl() const
{
    return static_cast<CEdit*>(CWnd::FromHandle((HWND)SendMessage(TVM_GETEDITCONTROL, 0, 0)));
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    return static_cast<CEdit*>(CWnd::FromHandle((HWND)SendMessage(TVM_EDITLABELA, 0, (LPARAM)hItem)));
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA tvis;
    ZeroMemory(&tvis, sizeof(tvis));
    tvis.hParent = hParent;
    tvis.hInsertAfter = hInsertAfter;
    tvis.item.mask = nMask;
    tvis.item.pszText = const_cast<LPSTR>(lpszItem);
    tvis.item.iImage = nImage;
    tvis.item.iSelectedImage = nSelectedImage;
    tvis.item.state = nState;
    tvis.item.stateMask = nStateMask;
    tvis.item.lParam = lParam;
    return InsertItem(&tvis);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    // Text only. Image, state and lParam are zero and outside the mask.
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0,
                      hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO hti;
    ZeroMemory(&hti, sizeof(hti));
    hti.pt = pt;
    HTREEITEM h = (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)&hti);
    // The flags are reported even when no item is hit (result NULL).
    if (pFlags != NULL)
        *pFlags = hti.flags;
    return h;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    HIMAGELIST hImageList = (HIMAGELIST)SendMessage(TVM_CREATEDRAGIMAGE, 0, (LPARAM)hItem);
    if (hImageList == NULL)
        return NULL;
    // The image list is wrapped in a new CImageList, which the caller must delete. The result is
    // NULL if the control made no image.
    CImageList* pImageList = new CImageList;
    pImageList->Attach(hImageList);
    return pImageList;
}

// --- others ------------------------------------------------------------------

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The library is loaded only on the first call and kept for the process. If that load fails,
    // every later Create fails too, with no new attempt.
    static HMODULE s_hRichEdit = ::LoadLibraryA("riched20.dll");
    if (s_hRichEdit == NULL)
        return FALSE;
    return CWnd::Create("RichEdit20A", NULL, dwStyle, rect, pParentWnd, nID);
}

BOOL CReBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    fx::InitCommonControlsFor(ICC_COOL_CLASSES);
    return CWnd::Create(REBARCLASSNAMEA, NULL, dwStyle, rect, pParentWnd, nID);
}

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    fx::InitCommonControlsFor(ICC_BAR_CLASSES);
    BOOL bResult = CWnd::Create(TOOLBARCLASSNAMEA, NULL, dwStyle, rect, pParentWnd, nID);
    // The button structure size is sent right after creation, before any buttons can be added.
    if (bResult)
        SetButtonStructSize(sizeof(TBBUTTON));
    return bResult;
}

int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID)
{
    TBADDBITMAP tbab;
    // The module holding the bitmap is found by its ID and RT_BITMAP. nNumButtons is the number of
    // button images in that bitmap.
    tbab.hInst = AfxFindResourceHandle(MAKEINTRESOURCEA(nBitmapID), (LPCSTR)RT_BITMAP);
    tbab.nID = nBitmapID;
    return (int)SendMessage(TB_ADDBITMAP, (WPARAM)nNumButtons, (LPARAM)&tbab);
}
