// The status bar: panes over the common status-bar control, painted through
// the paint manager.

#include <qx/statusbar.h>

#include <qx/commandbars.h>
#include <qx/fonts.h>
#include <qx/images.h>
#include <qx/paintmanager.h>

#include <fx/frame.h>

#include <commctrl.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CQXPStatusBarPane, CCmdTarget)
IMPLEMENT_DYNAMIC(CQXPStatusBar, CControlBar)

namespace {

// Room every part takes besides its text width.
const int kPartPadding = 6;
// The control-bar border bits a status bar does not draw.
const DWORD kBorderBits = 0x0F00;

// The command-UI state of one pane.
class StatusCmdUI : public CCmdUI {
public:
    // The bar pointer is not owned. OnUpdateCmdUI sets the base class's m_nIndex before each
    // DoUpdate, and every override uses that index to pick the pane it changes.
    explicit StatusCmdUI(CQXPStatusBar* pBar) : m_pBar(pBar) {}

    // Setting m_bEnableChanged tells MFC's DoUpdate that a handler chose the enable state. The
    // pane's style then gains or loses SBPS_DISABLED. SetPaneStyle ignores a style equal to the
    // current one, so repeating the same state sends nothing.
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        UINT nOld = m_pBar->GetPaneStyle((int)m_nIndex);
        UINT nNew = bOn ? (nOld & ~SBPS_DISABLED) : (nOld | SBPS_DISABLED);
        m_pBar->SetPaneStyle((int)m_nIndex, nNew);
    }
    // Any nonzero nCheck, including the indeterminate value 2, gives the pane SBPS_POPOUT; 0
    // clears it.
    void SetCheck(int nCheck) override
    {
        UINT nOld = m_pBar->GetPaneStyle((int)m_nIndex);
        UINT nNew = nCheck ? (nOld | SBPS_POPOUT) : (nOld & ~SBPS_POPOUT);
        m_pBar->SetPaneStyle((int)m_nIndex, nNew);
    }
    // The update flag is TRUE, so text for a visible pane that already has a part reaches the
    // control at once; otherwise it waits as dirty text.
    void SetText(LPCSTR lpszText) override { m_pBar->SetPaneText((int)m_nIndex, lpszText, TRUE); }

private:
    CQXPStatusBar* m_pBar;
};

} // namespace

// ---------------------------------------------------------------------------
// CQXPStatusBarPane

CQXPStatusBarPane::CQXPStatusBarPane()
    : m_nID(0), m_cxText(0), m_nStyle(0), m_nFlags(0), m_bVisible(TRUE), m_hWndPane(NULL),
      m_bAutoDeleteWnd(FALSE), m_pStatusBar(NULL), m_nIndex(-1), m_nVisibleIndex(-1), m_pFont(NULL),
      m_nIconId(-1), m_rcMargins(2, 1, 2, 1), m_bButton(FALSE), m_bPressed(FALSE)
{
}

// Only a window wrapped by a permanent CWnd is destroyed here; a bare HWND given to SetPaneControl
// with no permanent wrapper is left alone. The CWnd object is deleted only when the pane was given
// ownership through bAutoDestroy.
CQXPStatusBarPane::~CQXPStatusBarPane()
{
    if (m_hWndPane && ::IsWindow(m_hWndPane)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(m_hWndPane);
        if (pWnd) {
            pWnd->DestroyWindow();
            if (m_bAutoDeleteWnd)
                delete pWnd;
        }
    }
    m_hWndPane = NULL;
}

// A repeated value returns before any relayout. The text is marked dirty because the pane's part
// number changes with visibility. UpdateAllPanes then resends the text under the new numbering. A
// detached pane, or one whose bar has no window, keeps the flag for the next UpdateAllPanes.
void CQXPStatusBarPane::SetVisible(BOOL bVisible)
{
    if (m_bVisible == bVisible)
        return;
    m_bVisible = bVisible;
    m_nFlags |= dirtyText;
    if (m_pStatusBar && m_pStatusBar->GetSafeHwnd())
        m_pStatusBar->UpdateAllPanes(TRUE, TRUE);
}

// A disabled pane reports empty text while m_strText keeps it, the same way SetPaneText sends NULL
// to the control for disabled panes.
CString CQXPStatusBarPane::GetText() const
{
    return IsEnabled() ? m_strText : CString();
}

// The pane's own font is used when it has a handle, else the bar's font. The result is NULL when
// the pane is detached; CalcPaneTextWidth then falls back to m_fontBar itself.
HFONT CQXPStatusBarPane::GetFont() const
{
    if (m_pFont && m_pFont->GetSafeHandle())
        return (HFONT)m_pFont->GetSafeHandle();
    return m_pStatusBar ? (HFONT)m_pStatusBar->GetBarFont()->GetSafeHandle() : NULL;
}

// The hot pane is the enabled button pane under the mouse, as chosen by OnMouseMoveAt.
BOOL CQXPStatusBarPane::IsCurrent() const { return m_pStatusBar && m_pStatusBar->m_pHotPane == this; }

void CQXPStatusBarPane::Draw(CDC* pDC, CRect rc)
{
    // A detached pane, or a bar without a paint manager, paints nothing.
    if (!m_pStatusBar)
        return;
    CQXPThemePainter* pPaintManager = m_pStatusBar->GetPaintManager();
    if (!pPaintManager)
        return;
    // The icon sits left of the text, centred in the height.
    CQXPImageManager* pImageManager = m_nIconId != -1 ? GetGlobalImageManager() : NULL;
    // The small-icon metrics give both the drawn size and the width used to look the image up, so
    // the icon is never scaled across sizes.
    CSize szIcon(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
    CQXPIconImage* pImage = pImageManager ? pImageManager->GetImage((UINT)m_nIconId, szIcon.cx) : NULL;
    if (pImage) {
        // The icon is centred vertically: with rc 22 pixels high and a 16-pixel icon, it sits 3
        // pixels below rc.top.
        CPoint pt(rc.left + m_rcMargins.left, rc.top + (rc.Height() - szIcon.cy) / 2);
        pPaintManager->DrawImage(pDC, pt, szIcon, pImage, FALSE, FALSE, IsEnabled(), FALSE, FALSE, FALSE);
        // The 2-pixel gap is added only when text follows. CalcPaneTextWidth adds the same 2, so a
        // measured pane fits its icon and text.
        rc.left += szIcon.cx + (m_strText.IsEmpty() ? 0 : 2);
    }
    // The paint manager gets the rect already narrowed past the icon.
    pPaintManager->DrawStatusBarPane(pDC, rc, this);
}

// ---------------------------------------------------------------------------
// CQXPStatusBar

CQXPStatusBar::CQXPStatusBar()
    : m_nMinHeight(0), m_pHotPane(NULL), m_pCommandBars(NULL), m_bDrawThemed(TRUE), m_bTrackingLeave(FALSE)
{
    // The bar keeps only a 2-pixel top border. CControlBar::CalcInsideRect adds it, and the
    // WM_NCCALCSIZE handler subtracts 2 again so that strip stays client area.
    m_cxLeftBorder = m_cxRightBorder = m_cyBottomBorder = 0;
    m_cyTopBorder = 2;
    NONCLIENTMETRICSA ncm;
    LOGFONTA lf;
    // The font is the system status font when NonClientMetrics succeeds. Otherwise the LOGFONT
    // comes from DEFAULT_GUI_FONT.
    if (NonClientMetrics(&ncm)) {
        lf = ncm.lfStatusFont;
    } else {
        std::memset(&lf, 0, sizeof(lf));
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    }
    // The bar owns this font for its whole life. WM_CREATE hands it to the control, and it is the
    // fallback for measuring and painting text.
    m_fontBar.CreateFontIndirect(&lf);
}

CQXPStatusBar::~CQXPStatusBar()
{
    m_pHotPane = NULL;
    // Each pane is detached before its reference is released. A pane kept alive by another
    // reference, such as TrackButton's, then sees m_pStatusBar NULL, and Draw, GetFont, SetVisible
    // and IsCurrent treat it as having no bar.
    for (CQXPStatusBarPane* pPane : m_arrPanes) {
        pPane->m_pStatusBar = NULL;
        pPane->InternalRelease();
    }
    m_arrPanes.clear();
}

void CQXPStatusBar::PostNcDestroy()
{
    // The tooltip context goes before the base call, because CControlBar::PostNcDestroy may delete
    // the object.
    m_toolTipContext.DestroyToolTip();
    CControlBar::PostNcDestroy();
}

BOOL CQXPStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CQXPStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    // m_dwStyle keeps only the CBRS_ bits; the window style is built separately below.
    m_dwStyle = dwStyle & CBRS_ALL;
    // A bar along the bottom edge with its top border draws no edges itself.
    if ((m_dwStyle & 0xFF00) == 0x8200)
        m_dwStyle &= ~0x0F80u;

    // The bar classes are registered so that STATUSCLASSNAMEA exists before the window is created.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);

    // The CCS_ flags stop the common control from moving and sizing itself against its parent. The
    // control-bar layout places it through CalcFixedLayout instead.
    DWORD dwWindowStyle = (dwStyle & 0xFFBF004Eu) | CCS_NOMOVEY | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    // The size grip is decided once, at creation, from the parent's WS_THICKFRAME.
    if (pParentWnd && (pParentWnd->GetStyle() & WS_THICKFRAME))
        dwWindowStyle |= SBARS_SIZEGRIP;
    dwWindowStyle |= dwCtrlStyle;
    // The zero rect is only a placeholder; the frame's layout gives the bar its real size.
    return CWnd::CreateEx(0, STATUSCLASSNAMEA, NULL, dwWindowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

CQXPThemePainter* CQXPStatusBar::GetPaintManager() const
{
    // The frame's command bars may give all their bars one theme.
    return m_pCommandBars ? m_pCommandBars->GetPaintManager() : GetGlobalPaintManager();
}

void CQXPStatusBar::SetDrawThemed(BOOL bThemed)
{
    m_bDrawThemed = bThemed;
    // Before the window exists, the flag is only stored; WM_ERASEBKGND and WM_PAINT read it later.
    if (m_hWnd)
        Invalidate();
}

// --- panes -------------------------------------------------------------------

CQXPStatusBarPane* CQXPStatusBar::GetPane(int nIndex) const
{
    // Any index out of range, including -1, gives NULL. That lets callers chain
    // GetPane(CommandToIndex(...)) without a check.
    return nIndex >= 0 && nIndex < (int)m_arrPanes.size() ? m_arrPanes[(size_t)nIndex] : NULL;
}

CQXPStatusBarPane* CQXPStatusBar::FindPane(UINT nID) const { return GetPane(CommandToIndex(nID)); }

int CQXPStatusBar::CommandToIndex(UINT nIDFind) const
{
    // The search is linear and returns the first match, so a duplicate id hides every later pane
    // with that id. It returns -1 when no pane has the id.
    for (size_t i = 0; i < m_arrPanes.size(); i++) {
        if (m_arrPanes[i]->m_nID == nIDFind)
            return (int)i;
    }
    return -1;
}

UINT CQXPStatusBar::GetItemID(int nIndex) const
{
    CQXPStatusBarPane* pPane = GetPane(nIndex);
    // A bad index gives 0, the same id that separator and message panes carry.
    return pPane ? pPane->m_nID : 0;
}

void CQXPStatusBar::RemoveAll()
{
    // The hot pane is cleared before any pane is released, so it never points at a freed pane.
    m_pHotPane = NULL;
    std::vector<CQXPStatusBarPane*> panes;
    // Swapping the vector out empties m_arrPanes before the first release runs. Code reached
    // during a release finds an empty bar, not a half-released one.
    panes.swap(m_arrPanes);
    for (CQXPStatusBarPane* pPane : panes) {
        pPane->m_pStatusBar = NULL;
        pPane->InternalRelease();
    }
    // With a window, the control is set to zero parts at once.
    if (m_hWnd)
        UpdateAllPanes(TRUE, TRUE);
}

BOOL CQXPStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // Every call replaces all panes. A NULL array or a zero count leaves an empty bar and returns
    // TRUE.
    RemoveAll();
    BOOL bResult = TRUE;
    for (int i = 0; lpIDArray && i < nIDCount; i++) {
        UINT nID = lpIDArray[i];
        CString strText;
        // A nonzero id must have a string resource. At the first id that fails, the loop stops:
        // the panes made so far stay, the rest are dropped, and the call returns FALSE.
        if (nID != 0 && !strText.LoadString(nID)) {
            bResult = FALSE;
            break;
        }
        CQXPStatusBarPane* pPane = new CQXPStatusBarPane;
        pPane->m_pStatusBar = this;
        pPane->m_nID = nID;
        // m_nIndex starts equal to the pane's position in the vector; UpdateAllPanes renumbers
        // panes the same way.
        pPane->m_nIndex = (int)m_arrPanes.size();
        // The first UpdateAllPanes sends the text only because of this dirty flag.
        pPane->m_nFlags |= CQXPStatusBarPane::dirtyText;
        if (nID == 0) {
            // An id-0 pane gets a quarter of the screen width, for example 480 on a 1920-pixel
            // screen.
            pPane->m_cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            // Only an id-0 pane that comes first stretches and drops its borders. It is the
            // message line that WM_SETTEXT and WM_GETTEXT look up.
            if (i == 0)
                pPane->m_nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
        } else {
            pPane->m_strText = strText;
            pPane->m_cxText = CalcPaneTextWidth(pPane);
        }
        m_arrPanes.push_back(pPane);
    }
    // A bar without a window gets its parts at its first WM_SIZE.
    if (m_hWnd)
        UpdateAllPanes(TRUE, TRUE);
    return bResult;
}

int CQXPStatusBar::CalcPaneTextWidth(const CQXPStatusBarPane* pPane) const
{
    if (!pPane)
        return 0;
    // The width is measured on a screen DC with the pane's font selected and restored afterwards.
    HDC hdc = ::GetDC(NULL);
    HFONT hFont = pPane->GetFont();
    HGDIOBJ hOld = ::SelectObject(hdc, hFont ? (HGDIOBJ)hFont : m_fontBar.GetSafeHandle());
    SIZE sz = {0, 0};
    // Measured as the pane draws it, in the program's code page (the ANSI
    // measure reads the text in the font's character set).
    if (!pPane->m_strText.IsEmpty())
        sz = CDC::FromHandle(hdc)->GetTextExtent(pPane->m_strText.GetString(), pPane->m_strText.GetLength());
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(NULL, hdc);
    // For example, text 40 wide with margins 2 and 2 and a 16-pixel icon gives 40 + 4 + 16 + 2 =
    // 62. An icon with no text gives 4 + 16 = 20.
    int cx = sz.cx + pPane->m_rcMargins.left + pPane->m_rcMargins.right;
    if (pPane->m_nIconId != -1) {
        cx += ::GetSystemMetrics(SM_CXSMICON);
        if (!pPane->m_strText.IsEmpty())
            cx += 2;
    }
    return cx;
}

UINT CQXPStatusBar::GetPaneStyle(int nIndex) const
{
    CQXPStatusBarPane* pPane = GetPane(nIndex);
    return pPane ? pPane->m_nStyle : 0;
}

void CQXPStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    CQXPStatusBarPane* pPane = GetPane(nIndex);
    // A bad index, or a style equal to the current one, changes nothing.
    if (!pPane || pPane->m_nStyle == nStyle)
        return;
    // SBPS_STRETCH decides how spare width is shared, so the part edges are recomputed. The style
    // is stored first because UpdateAllPanes reads it.
    if ((pPane->m_nStyle ^ nStyle) & SBPS_STRETCH) {
        pPane->m_nStyle = nStyle;
        if (m_hWnd)
            UpdateAllPanes(TRUE, FALSE);
    }
    pPane->m_nStyle = nStyle;
    // The dirty flag pushes SetPaneText past its unchanged-text shortcut. The new border, popout
    // and disabled bits then reach the control through SB_SETTEXT.
    pPane->m_nFlags |= CQXPStatusBarPane::dirtyText;
    SetPaneText(nIndex, pPane->m_strText, TRUE);
}

int CQXPStatusBar::GetPaneWidth(int nIndex) const
{
    CQXPStatusBarPane* pPane = GetPane(nIndex);
    return pPane ? pPane->m_cxText : 0;
}

void CQXPStatusBar::SetPaneWidth(int nIndex, int nWidth)
{
    CQXPStatusBarPane* pPane = GetPane(nIndex);
    if (!pPane)
        return;
    // A width of 0 or less means fit the text. For example, SetPaneWidth(i, 0) after changing the
    // pane's text resizes the pane to it.
    if (nWidth <= 0)
        nWidth = CalcPaneTextWidth(pPane);
    // An unchanged width skips the relayout.
    if (pPane->m_cxText == nWidth)
        return;
    pPane->m_cxText = nWidth;
    if (m_hWnd)
        UpdateAllPanes(TRUE, FALSE);
}

void CQXPStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    CQXPStatusBarPane* pPane = GetPane(nIndex);
    // A bad index yields all zeros.
    nID = pPane ? pPane->m_nID : 0;
    nStyle = pPane ? pPane->m_nStyle : 0;
    cxWidth = pPane ? pPane->m_cxText : 0;
}

void CQXPStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    CQXPStatusBarPane* pPane = GetPane(nIndex);
    if (!pPane)
        return;
    // The id is stored directly. A cxWidth of 0 or less fits the text, as in SetPaneWidth.
    // SetPaneStyle ends by resending the text.
    pPane->m_nID = nID;
    SetPaneWidth(nIndex, cxWidth);
    SetPaneStyle(nIndex, nStyle);
}

CString CQXPStatusBar::GetPaneText(int nIndex) const
{
    CQXPStatusBarPane* pPane = GetPane(nIndex);
    return pPane ? pPane->m_strText : CString();
}

BOOL CQXPStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate)
{
    CQXPStatusBarPane* pPane = GetPane(nIndex);
    if (!pPane)
        return FALSE;
    // NULL is taken as empty text.
    CString strNew(lpszNewText ? lpszNewText : "");
    // The call returns early only when the text is unchanged and no resend is pending.
    if (strNew == pPane->m_strText && !(pPane->m_nFlags & CQXPStatusBarPane::dirtyText))
        return TRUE;
    pPane->m_strText = strNew;
    // A hidden pane keeps the new text but returns FALSE. SetVisible marks the text dirty when the
    // pane is shown again, so it goes out then.
    if (!pPane->m_bVisible)
        return FALSE;
    // The text is sent only with bUpdate, a window and a part number from UpdateAllPanes.
    // Otherwise the pane stays dirty until UpdateAllPanes finds it.
    if (bUpdate && m_hWnd && pPane->m_nVisibleIndex >= 0) {
        pPane->m_nFlags &= ~CQXPStatusBarPane::dirtyText;
        {
            // The low word of the style carries the bits that share values with the SB_SETTEXT
            // drawing flags. The higher style bits, such as SBPS_DISABLED and SBPS_STRETCH, are
            // masked off; the part number fills the low byte.
            WPARAM wParam = (WPARAM)(pPane->m_nVisibleIndex | (pPane->m_nStyle & 0xFFFF));
            // A disabled pane sends NULL, so the control shows no text for it while m_strText
            // keeps it.
            LPCSTR lpsz = (pPane->m_nStyle & SBPS_DISABLED) ? NULL : (LPCSTR)pPane->m_strText;
            SendMessage(SB_SETTEXTA, wParam, (LPARAM)lpsz);
            ::InvalidateRect(m_hWnd, NULL, FALSE);
        }
    } else {
        pPane->m_nFlags |= CQXPStatusBarPane::dirtyText;
    }
    return TRUE;
}

BOOL CQXPStatusBar::SetPaneControl(HWND hWnd, UINT nID, BOOL bAutoDestroy)
{
    // The pane is found by command id, and the call returns FALSE when no pane has that id.
    CQXPStatusBarPane* pPane = FindPane(nID);
    if (!pPane)
        return FALSE;
    pPane->m_hWndPane = hWnd;
    // With bAutoDestroy, the pane's destructor also deletes the CWnd wrapping the window.
    pPane->m_bAutoDeleteWnd = bAutoDestroy;
    // Every pane control is repositioned, not just the new one.
    PositionControls();
    return TRUE;
}

int CQXPStatusBar::GetVisiblePaneCount() const
{
    int n = 0;
    for (CQXPStatusBarPane* pPane : m_arrPanes) {
        if (pPane->m_bVisible)
            n++;
    }
    return n;
}

// SB_GETBORDERS fills three ints: horizontal border, vertical border and the spacing between
// parts. Without a window all three stay 0.
void CQXPStatusBar::GetBorders(int& cxBorder, int& cyBorder, int& cxSpacing) const
{
    int borders[3] = {0, 0, 0};
    if (m_hWnd)
        ::SendMessageA(m_hWnd, SB_GETBORDERS, 0, (LPARAM)borders);
    cxBorder = borders[0];
    cyBorder = borders[1];
    cxSpacing = borders[2];
}

void CQXPStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText)
{
    if (bUpdateRects) {
        CRect rect;
        if (m_hWnd)
            GetWindowRect(&rect);
        // Moving the rect to the origin makes its width the bar's own width.
        rect.OffsetRect(-rect.left, -rect.top);
        CalcInsideRect(rect, TRUE);
        int cxBorder, cyBorder, cxSpacing;
        GetBorders(cxBorder, cyBorder, cxSpacing);

        // The spare width starts one spacing up, because the loop subtracts a spacing per pane
        // while n parts have only n-1 gaps. Width 500, spacing 2 and panes of 100 and 50 leave 502
        // - 108 - 58 = 336.
        int nSpare = rect.Width() + cxSpacing;
        int nStretch = 0;
        int nVisible = 0;
        for (size_t i = 0; i < m_arrPanes.size(); i++) {
            CQXPStatusBarPane* pPane = m_arrPanes[i];
            // Renumbering keeps m_nIndex equal to the pane's position after panes are added or
            // removed.
            pPane->m_nIndex = (int)i;
            if (!pPane->m_bVisible) {
                pPane->m_nVisibleIndex = -1;
                continue;
            }
            // The visible index is the pane's part number in the control; a hidden pane gets -1
            // and no part.
            pPane->m_nVisibleIndex = nVisible++;
            if (pPane->m_nStyle & SBPS_STRETCH)
                nStretch++;
            nSpare -= pPane->m_cxText + cxSpacing + kPartPadding;
        }

        std::vector<int> edges;
        edges.reserve((size_t)nVisible);
        // Each entry in edges is a right edge in client pixels, starting after the horizontal
        // border.
        int x = cxBorder;
        for (CQXPStatusBarPane* pPane : m_arrPanes) {
            if (!pPane->m_bVisible)
                continue;
            x += pPane->m_cxText + kPartPadding;
            // Spare width is shared out in order, and the last stretching pane takes the
            // remainder. For example, 10 spare pixels over 3 stretching panes give 3, 3 and 4.
            if ((pPane->m_nStyle & SBPS_STRETCH) && nSpare > 0 && nStretch > 0) {
                int nShare = nSpare / nStretch;
                x += nShare;
                nSpare -= nShare;
            }
            // The count drops even when there is nothing to share, so each later pane divides by
            // the stretching panes still to come.
            if (pPane->m_nStyle & SBPS_STRETCH)
                nStretch--;
            edges.push_back(x);
            x += cxSpacing;
        }
        if (m_hWnd) {
            // The pane controls are placed after the parts change, because they follow the part
            // rects.
            SendMessage(SB_SETPARTS, (WPARAM)nVisible, (LPARAM)(edges.empty() ? NULL : edges.data()));
            PositionControls();
        }
    }
    if (bUpdateText) {
        for (size_t i = 0; i < m_arrPanes.size(); i++) {
            CQXPStatusBarPane* pPane = m_arrPanes[i];
            // The text phase resends only visible panes still marked dirty.
            if (pPane->m_bVisible && (pPane->m_nFlags & CQXPStatusBarPane::dirtyText))
                SetPaneText((int)i, pPane->m_strText, TRUE);
        }
    }
}

void CQXPStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!lpRect)
        return;
    ::SetRectEmpty(lpRect);
    CQXPStatusBarPane* pPane = GetPane(nIndex);
    // The rect stays empty for a bad index, a hidden pane, a pane without a part or a bar without
    // a window, and when the control's query fails.
    if (!pPane || !pPane->m_bVisible || pPane->m_nVisibleIndex < 0 || !m_hWnd)
        return;
    if (!::SendMessageA(m_hWnd, SB_GETRECT, (WPARAM)pPane->m_nVisibleIndex, (LPARAM)lpRect)) {
        ::SetRectEmpty(lpRect);
        return;
    }
    // Only the last visible part is corrected. A stretching last pane runs to the client's right
    // edge, less the grip's room when it has no borders. A fixed last pane gets its text width
    // plus three edges: 100 + 3 * 2 = 106 with 2-pixel edges.
    if (pPane->m_nVisibleIndex == GetVisiblePaneCount() - 1) {
        if (pPane->m_nStyle & SBPS_STRETCH) {
            CRect rcClient;
            ::GetClientRect(m_hWnd, &rcClient);
            lpRect->right = rcClient.right;
            if (pPane->m_nStyle & SBPS_NOBORDERS)
                lpRect->right -= ::GetSystemMetrics(SM_CXSMICON) + ::GetSystemMetrics(SM_CXEDGE);
        } else {
            lpRect->right = lpRect->left + pPane->m_cxText + 3 * ::GetSystemMetrics(SM_CXEDGE);
        }
    }
}

void CQXPStatusBar::PositionControls()
{
    if (!m_hWnd)
        return;
    for (size_t i = 0; i < m_arrPanes.size(); i++) {
        CQXPStatusBarPane* pPane = m_arrPanes[i];
        // Panes without a live child window are skipped.
        if (!pPane->m_hWndPane || !::IsWindow(pPane->m_hWndPane))
            continue;
        CRect rc;
        GetItemRect((int)i, &rc);
        // A bordered pane's control is inset by one edge on each side. A hidden pane's empty rect
        // shrinks its control to zero size at the origin.
        if (!(pPane->m_nStyle & SBPS_NOBORDERS)) {
            int cx = ::GetSystemMetrics(SM_CXEDGE);
            rc.DeflateRect(cx, cx);
        }
        ::SetWindowPos(pPane->m_hWndPane, NULL, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// --- layout ----------------------------------------------------------------------

BOOL CQXPStatusBar::IsParentSizable() const
{
    HWND hParent = m_hWnd ? ::GetParent(m_hWnd) : NULL;
    // The grip is drawn only for a resizable parent that is not maximised.
    return hParent && (::GetWindowLongPtrA(hParent, GWL_STYLE) & WS_THICKFRAME) && !::IsZoomed(hParent);
}

void CQXPStatusBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    CControlBar::CalcInsideRect(rect, bHorz);
    // Room for the grip is taken only while the bar has SBARS_SIZEGRIP and the parent is not
    // maximised. For example, a 1-pixel border, a border of 0 and a 17-pixel scroll width take 19
    // pixels.
    if (m_hWnd && (::GetWindowLongPtrA(m_hWnd, GWL_STYLE) & SBARS_SIZEGRIP)) {
        HWND hParent = ::GetParent(m_hWnd);
        if (hParent && !::IsZoomed(hParent)) {
            int cxBorder, cyBorder, cxSpacing;
            GetBorders(cxBorder, cyBorder, cxSpacing);
            rect.right -= 2 * ::GetSystemMetrics(SM_CXBORDER) + cxBorder + ::GetSystemMetrics(SM_CXVSCROLL);
        }
    }
}

CSize CQXPStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    (void)bStretch;
    (void)bHorz;
    TEXTMETRICA tm;
    std::memset(&tm, 0, sizeof(tm));
    HDC hdc = ::GetDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hdc, m_fontBar.GetSafeHandle());
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(NULL, hdc);

    int cxBorder, cyBorder, cxSpacing;
    GetBorders(cxBorder, cyBorder, cxSpacing);
    CRect rcInset(0, 0, 0, 0);
    CControlBar::CalcInsideRect(rcInset, TRUE);

    // CalcInsideRect on a zero rect makes top positive and bottom negative, so top - bottom adds
    // both insets. For example, height 16 with leading 3, borders 1 and 2 and insets 2 and 0 give
    // 12 + 6 + 2 = 20.
    int cy = tm.tmHeight - tm.tmInternalLeading - 1 + 2 * (::GetSystemMetrics(SM_CYBORDER) + cyBorder) +
             rcInset.top - rcInset.bottom;
    // m_nMinHeight comes from SB_SETMINHEIGHT, which WM_CREATE sends with 20.
    if (cy < m_nMinHeight)
        cy = m_nMinHeight;
    if (m_bDrawThemed) {
        CQXPThemePainter* pPaintManager = GetPaintManager();
        if (pPaintManager && cy < pPaintManager->GetStatusBarMinHeight())
            cy = pPaintManager->GetStatusBarMinHeight();
    }
    // A width of 32767 asks the frame for the full length of the bar's side.
    return CSize(32767, cy);
}

// --- update and tooltips ------------------------------------------------------------

void CQXPStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // Each pane is first offered CN_UPDATE_COMMAND_UI through the bar's own OnCmdMsg. Only
    // unhandled panes go to the frame through DoUpdate, whose FALSE keeps panes without any
    // handler enabled.
    StatusCmdUI state(this);
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_arrPanes.size();
    // The bound is checked against the vector again on each pass, because a handler may change the
    // panes.
    for (UINT i = 0; i < state.m_nIndexMax && i < (UINT)m_arrPanes.size(); i++) {
        state.m_nIndex = i;
        state.m_nID = m_arrPanes[i]->m_nID;
        if (CWnd::OnCmdMsg(state.m_nID, (int)CN_UPDATE_COMMAND_UI, &state, NULL))
            continue;
        // Panes keep their state when nobody handles them.
        if (pTarget)
            state.DoUpdate(pTarget, FALSE);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

int CQXPStatusBar::PaneFromPoint(CPoint point) const
{
    // The first visible pane whose rect contains the point wins, else -1. The point (-1, -1) sent
    // on mouse leave always gives -1.
    for (size_t i = 0; i < m_arrPanes.size(); i++) {
        if (!m_arrPanes[i]->m_bVisible)
            continue;
        CRect rc;
        GetItemRect((int)i, &rc);
        if (rc.PtInRect(point))
            return (int)i;
    }
    return -1;
}

INT_PTR CQXPStatusBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    INT_PTR nHit = CControlBar::OnToolHitTest(point, pTI);
    // The base class's tools answer first; only panes with tooltip text answer after that.
    if (nHit != -1)
        return nHit;
    CQXPStatusBarPane* pPane = GetPane(PaneFromPoint(point));
    if (!pPane || pPane->m_strToolTip.IsEmpty())
        return -1;
    CRect rc;
    GetItemRect(pPane->m_nIndex, &rc);
    // With no TOOLINFOA the call only tests, returning the pane's id as the hit code.
    if (!pTI)
        return (INT_PTR)pPane->m_nID;
    return FillToolHitInfo(pTI, m_hWnd, rc, (INT_PTR)pPane->m_nID, pPane->m_strToolTip);
}

// --- painting -------------------------------------------------------------------------

void CQXPStatusBar::DrawPaneEntry(CDC* pDC, CRect rc, CQXPStatusBarPane* pPane)
{
    if (pPane)
        pPane->Draw(pDC, rc);
}

void CQXPStatusBar::DrawThemed(CDC* pDC)
{
    CQXPThemePainter* pPaintManager = GetPaintManager();
    if (!pPaintManager || !pDC)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // The panes end at the last one, or where the first stretching one ends
    // when that is before it.
    int xPanes = -1, xStretch = -1;
    // xPanes becomes the right edge of the last non-empty part, and xStretch the right edge of the
    // first stretching one.
    for (size_t i = 0; i < m_arrPanes.size(); i++) {
        CRect rc;
        GetItemRect((int)i, &rc);
        if (rc.IsRectEmpty())
            continue;
        xPanes = rc.right;
        if (xStretch < 0 && (m_arrPanes[i]->m_nStyle & SBPS_STRETCH))
            xStretch = rc.right;
    }
    if (xStretch >= 0 && xStretch < xPanes)
        xPanes = xStretch;
    // The paint manager fills the bar's background up to xPanes.
    pPaintManager->FillStatusBar(pDC, rcClient, xPanes);

    HGDIOBJ hOldFont = ::SelectObject(pDC->GetSafeHdc(), m_fontBar.GetSafeHandle());
    // nLast lets the border drawing recognise the last visible part.
    int nLast = GetVisiblePaneCount() - 1;
    for (size_t i = 0; i < m_arrPanes.size(); i++) {
        CQXPStatusBarPane* pPane = m_arrPanes[i];
        if (!pPane->m_bVisible)
            continue;
        CRect rc;
        GetItemRect((int)i, &rc);
        if (rc.IsRectEmpty())
            continue;
        if (!(pPane->m_nStyle & SBPS_NOBORDERS))
            pPaintManager->DrawStatusPaneBorder(pDC, rc, pPane, pPane->m_nVisibleIndex == nLast);
        DrawPaneEntry(pDC, rc, pPane);
    }
    ::SelectObject(pDC->GetSafeHdc(), hOldFont);

    // The grip needs both a sizable parent and the SBARS_SIZEGRIP style.
    if (IsParentSizable() && (GetStyle() & SBARS_SIZEGRIP))
        pPaintManager->DrawStatusGripper(pDC, rcClient);
}

void CQXPStatusBar::OnPaintThemed()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CRect rc;
    GetClientRect(&rc);
    // A zero-sized client skips drawing, but EndPaint still validates the update region.
    if (rc.Width() > 0 && rc.Height() > 0) {
        // Drawn off screen and copied in one piece: no flicker.
        HDC hdcMem = ::CreateCompatibleDC(hdc);
        HBITMAP hbm = ::CreateCompatibleBitmap(hdc, rc.Width(), rc.Height());
        HGDIOBJ hOld = ::SelectObject(hdcMem, hbm);
        // DrawThemed draws at client coordinates, which match the bitmap's origin, so the BitBlt
        // at 0,0 lines up.
        DrawThemed(CDC::FromHandle(hdcMem));
        ::BitBlt(hdc, 0, 0, rc.Width(), rc.Height(), hdcMem, 0, 0, SRCCOPY);
        ::SelectObject(hdcMem, hOld);
        ::DeleteObject(hbm);
        ::DeleteDC(hdcMem);
    }
    ::EndPaint(m_hWnd, &ps);
}

// --- button panes -------------------------------------------------------------------

void CQXPStatusBar::OnMouseMoveAt(CPoint point)
{
    CQXPStatusBarPane* pPane = GetPane(PaneFromPoint(point));
    // Only enabled button panes become hot; any other pane counts as no pane.
    if (pPane && (!pPane->m_bButton || (pPane->m_nStyle & SBPS_DISABLED)))
        pPane = NULL;
    // No change means no repaint.
    if (pPane == m_pHotPane)
        return;
    CRect rc;
    if (m_pHotPane) {
        GetItemRect(m_pHotPane->m_nIndex, &rc);
        // Both the old and the new hot rects are repainted, so exactly one pane shows the hot
        // look.
        InvalidateRect(&rc, TRUE);
    }
    m_pHotPane = pPane;
    if (m_pHotPane) {
        GetItemRect(m_pHotPane->m_nIndex, &rc);
        InvalidateRect(&rc, TRUE);
        // TME_LEAVE brings WM_MOUSELEAVE, which clears the hot pane when the mouse leaves the bar.
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
    }
}

void CQXPStatusBar::TrackButton(CQXPStatusBarPane* pPane)
{
    // The reference keeps the pane alive if a message dispatched inside the loop removes it from
    // the bar.
    pPane->InternalAddRef();
    CRect rc;
    GetItemRect(pPane->m_nIndex, &rc);
    pPane->m_bPressed = TRUE;
    InvalidateRect(&rc, FALSE);
    SetCapture();

    BOOL bClick = FALSE;
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    // The loop runs until the bar loses capture, the button is released, Escape is pressed or
    // WM_QUIT arrives.
    while (::GetCapture() == m_hWnd) {
        BOOL bInside = rc.PtInRect(pt);
        // The pressed look follows the cursor in and out of the pane.
        if (bInside != pPane->m_bPressed) {
            pPane->m_bPressed = bInside;
            InvalidateRect(&rc, FALSE);
        }
        MSG msg;
        // A WM_QUIT taken here is posted again, so the outer message loop ends too.
        if (!::GetMessageA(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            // Points from other windows are converted to bar client coordinates, so the rect tests
            // stay correct.
            pt = CPoint((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
            if (msg.hwnd != m_hWnd) {
                ::ClientToScreen(msg.hwnd, &pt);
                ScreenToClient(&pt);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            // Released over the pane: a click.
            CPoint ptUp((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
            if (msg.hwnd != m_hWnd) {
                ::ClientToScreen(msg.hwnd, &ptUp);
                ScreenToClient(&ptUp);
            }
            bClick = rc.PtInRect(ptUp);
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    pPane->m_bPressed = FALSE;
    InvalidateRect(&rc, FALSE);
    // The id is read before the release, because the release may free the pane.
    UINT nID = pPane->m_nID;
    pPane->InternalRelease();
    // WM_COMMAND is sent to the parent frame, or else the parent, only after capture is released
    // and the pane is redrawn unpressed.
    if (bClick) {
        CWnd* pFrame = GetParentFrame();
        if (!pFrame)
            pFrame = GetParent();
        if (pFrame)
            pFrame->SendMessage(WM_COMMAND, (WPARAM)nID, 0);
    }
}

// --- messages -----------------------------------------------------------------------------

LRESULT CQXPStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The tooltip context sees every message before the switch.
    m_toolTipContext.FilterMessage(this, message, wParam, lParam);

    switch (message) {
    case WM_CREATE: {
        LRESULT lResult = CControlBar::WindowProc(message, wParam, lParam);
        if (lResult == -1)
            return -1;
        // The font and the minimum height are set once the control exists. SB_SETMINHEIGHT comes
        // back through this procedure, so m_nMinHeight becomes 20.
        SendMessage(WM_SETFONT, (WPARAM)m_fontBar.GetSafeHandle(), 0);
        SendMessage(SB_SETMINHEIGHT, 20, 0);
        return lResult;
    }
    case WM_NCHITTEST: {
        LRESULT lResult = CControlBar::WindowProc(message, wParam, lParam);
        // Only the grip's HTBOTTOMRIGHT survives; every other hit is client, so clicks reach the
        // bar.
        return lResult == HTBOTTOMRIGHT ? HTBOTTOMRIGHT : HTCLIENT;
    }
    case WM_NCCALCSIZE: {
        NCCALCSIZE_PARAMS* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        CRect rcInset(0, 0, 0, 0);
        CControlBar::CalcInsideRect(rcInset, TRUE);
        RECT& rc = p->rgrc[0];
        rc.left += rcInset.left;
        // The 2 pixels given back cancel m_cyTopBorder, so that strip stays client area.
        rc.top += rcInset.top - 2;
        rc.right += rcInset.right;
        rc.bottom += rcInset.bottom;
        // The client rect is clamped so it never has a negative width or height.
        if (rc.right < rc.left)
            rc.right = rc.left;
        if (rc.bottom < rc.top)
            rc.bottom = rc.top;
        return 0;
    }
    case WM_NCPAINT:
        EraseNonClient();
        return 0;
    case WM_ERASEBKGND:
        // Themed painting fills the whole client area, so erasing would only add flicker.
        if (m_bDrawThemed)
            return TRUE;
        break;
    case WM_PAINT:
        // Dirty texts are sent before either kind of painting.
        UpdateAllPanes(FALSE, TRUE);
        if (m_bDrawThemed) {
            OnPaintThemed();
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        if (m_bDrawThemed) {
            UpdateAllPanes(FALSE, TRUE);
            // WM_PRINTCLIENT draws straight into the DC that was passed in, with no buffering.
            DrawThemed(CDC::FromHandle((HDC)wParam));
            return 0;
        }
        break;
    case WM_SIZE: {
        LRESULT lResult = CControlBar::WindowProc(message, wParam, lParam);
        // A new size needs new part edges and a full repaint.
        UpdateAllPanes(TRUE, FALSE);
        ::InvalidateRect(m_hWnd, NULL, FALSE);
        return lResult;
    }
    case WM_WINDOWPOSCHANGING: {
        // The bar draws no edges: the base must not ask for frame changes.
        DWORD dwStyle = m_dwStyle;
        // The border bits are masked only for the base call and restored straight after.
        m_dwStyle &= ~kBorderBits;
        LRESULT lResult = CControlBar::WindowProc(message, wParam, lParam);
        m_dwStyle = dwStyle;
        return lResult;
    }
    case WM_WINDOWPOSCHANGED: {
        LRESULT lResult = CControlBar::WindowProc(message, wParam, lParam);
        const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
        CQXPThemePainter* pPaintManager = m_bDrawThemed ? GetPaintManager() : NULL;
        if (pPaintManager && pPaintManager->GetCurrentTheme() == 6 && pPos && pPos->flags >= SWP_SHOWWINDOW) {
            HWND hParent = ::GetParent(m_hWnd);
            if (hParent)
                ::SetWindowPos(hParent, NULL, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        }
        return lResult;
    }
    case WM_SETTEXT: {
        // The frame's message line: the pane with id 0.
        int nIndex = CommandToIndex(0);
        if (nIndex < 0)
            return FALSE;
        SetPaneText(nIndex, reinterpret_cast<LPCSTR>(lParam), TRUE);
        return TRUE;
    }
    case WM_GETTEXT: {
        // The number of characters copied, without the terminating zero.
        int nMax = (int)wParam;
        LPSTR lpsz = reinterpret_cast<LPSTR>(lParam);
        if (nMax <= 0 || !lpsz)
            return 0;
        CQXPStatusBarPane* pPane = GetPane(CommandToIndex(0));
        int n = pPane ? pPane->m_strText.GetLength() : 0;
        // Text of 10 characters with nMax 5 copies 4 characters and the terminating zero.
        if (n > nMax - 1)
            n = nMax - 1;
        // With no pane or empty text, nothing is copied, but lpsz[0] still gets the zero.
        if (n > 0)
            std::memcpy(lpsz, (LPCSTR)pPane->m_strText, (size_t)n);
        lpsz[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: {
        CQXPStatusBarPane* pPane = GetPane(CommandToIndex(0));
        return pPane ? pPane->m_strText.GetLength() : 0;
    }
    case SB_SETMINHEIGHT: {
        LRESULT lResult = CControlBar::WindowProc(message, wParam, lParam);
        // The base call runs first, and the value is then stored for CalcFixedLayout.
        m_nMinHeight = (int)wParam;
        return lResult;
    }
    case WM_MOUSEMOVE:
        OnMouseMoveAt(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
        // Hover handling falls through, so the base procedure still gets the move.
        break;
    case WM_MOUSELEAVE:
        m_bTrackingLeave = FALSE;
        // Moving to (-1, -1) clears the hot pane.
        OnMouseMoveAt(CPoint(-1, -1));
        return 0;
    case WM_LBUTTONDOWN: {
        LRESULT lResult = CControlBar::WindowProc(message, wParam, lParam);
        CQXPStatusBarPane* pHot = m_pHotPane;
        // Tracking starts only when the press lands inside an enabled, hot button pane, after the
        // base procedure has seen it.
        if (pHot && pHot->m_bButton && !(pHot->m_nStyle & SBPS_DISABLED)) {
            CRect rc;
            GetItemRect(pHot->m_nIndex, &rc);
            if (rc.PtInRect(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam))))
                TrackButton(pHot);
        }
        return lResult;
    }
    case QXP_WM_GETTHEMEVALUE: {
        CQXPThemePainter* pPaintManager = m_bDrawThemed ? GetPaintManager() : NULL;
        // An unthemed bar, or one without a paint manager, answers 0.
        return pPaintManager ? pPaintManager->GetCurrentTheme() : 0;
    }
    default:
        break;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}
