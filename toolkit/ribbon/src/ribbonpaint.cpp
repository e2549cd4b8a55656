// ribbonpaint.cpp - CRibbonStyleTheme: the ribbon bar's own elements (bar
// face, group band, groups, collapsed-group buttons, option buttons, tabs,
// caption band, quick-access and scroll buttons), drawn from the theme's
// images with its colours.
#include <qx/images.h>
#include <qx/office2007.h>
#include <qx/ribbonlayout.h>
#include <qx/visualstyles.h>

#include <vssym32.h>

#include <algorithm>
#include <vector>

namespace {

// Margins passed as the last rectangle to DrawThemeImage: kMargins5 for group, tab and
// group-button images, kMargins8 for the group band.
const CRect kMargins5(5, 5, 5, 5);
const CRect kMargins8(8, 8, 8, 8);
// A collapsed group's icon narrower than this sits in the round frame.
const int kSmallGroupIconLimit = 20;

// "CONTEXTTAB%s..." for a context colour, else the plain name.
CString ContextImage(int nContextColor, LPCSTR lpszContextFormat, LPCSTR lpszPlain)
{
    // An empty colour name means the tab has no context colour, so the plain image name is
    // returned; otherwise the name is put into the format, so "CONTEXTTAB%sCLIENT" becomes
    // CONTEXTTAB followed by the colour name and CLIENT.
    LPCSTR pszColor = qxribbon::ContextColorName(nContextColor);
    if (!*pszColor)
        return lpszPlain;
    CString s;
    s.Format(lpszContextFormat, pszColor);
    return s;
}

// Text in a font and colour on a transparent background; the DC's state
// comes back afterwards.
void DrawThemeText(CDC* pDC, CFont* pFont, const CString& strText, CRect rc, COLORREF clr, UINT nFormat)
{
    // Font, mode and colour are each saved as they are set and put back in reverse order after
    // drawing.
    CFont* pOld = pDC->SelectObject(pFont);
    const int nMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(clr);
    pDC->DrawText(strText, rc, nFormat);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nMode);
    pDC->SelectObject(pOld);
}

// Three states of a button image: popped 2, selected 1, else 0.
int ButtonPart(int nSelected, BOOL bPopped) { return bPopped ? 2 : (nSelected ? 1 : 0); }

} // namespace

// Paints only below the caption band. A quick-access bar below the ribbon has the first choice.
// Otherwise, when the groups are hidden, a two-line edge closes the bar's bottom.
void CRibbonStyleTheme::DrawRibbonBarBackground(CDC* pDC, CRect rc, int nCaptionHeight, CRect rcQatBelow,
                                                BOOL bGroupsShown)
{
    // The caption band above is left as the caller painted it.
    rc.top += nCaptionHeight;
    pDC->FillSolidRect(rc, m_clrRibbonFace.GetColor());
    if (!rcQatBelow.IsRectEmpty())
        DrawThemeImage(pDC, "RIBBONQUICKACCESSFRAME", rcQatBelow, 0, 1, CRect(3, 3, 3, 3));
    else if (!bGroupsShown) {
        // Shadow on the second-to-last row and highlight on the last. For a bottom of 150, these
        // are rows 148 and 149.
        pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, m_clrMinimizedFrameEdgeShadow.GetColor());
        pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, m_clrMinimizedFrameEdgeHighLight.GetColor());
    }
}

void CRibbonStyleTheme::DrawRibbonGroupsBackground(CDC* pDC, CRect rc, int nContextColor)
{
    // Contextual tabs draw the band with their own colour's client image; other tabs use
    // RIBBONGROUPS.
    DrawThemeImage(pDC, ContextImage(nContextColor, "CONTEXTTAB%sCLIENT", "RIBBONGROUPS"), rc, 0, 1, kMargins8);
}

void CRibbonStyleTheme::DrawRibbonPopupGroupsArea(CDC* pDC, CRect rc, int nContextColor)
{
    // The rectangle is filled with a fixed colour first. The band image is then drawn 3 pixels
    // beyond rc on every side, so for rc 0..100 it spans -3..103.
    pDC->FillSolidRect(rc, RGB(191, 219, 255));
    rc.InflateRect(3, 3);
    DrawRibbonGroupsBackground(pDC, rc, nContextColor);
}

void CRibbonStyleTheme::DrawRibbonGroup(CDC* pDC, CRect rc, LPCSTR lpszCaption, BOOL bHot, BOOL bContext,
                                        BOOL bOptionButton)
{
    // The bottom K pixels hold the caption strip and the rest holds the client image. Both use
    // part 1 of 2 when hot and part 0 otherwise.
    const int K = m_metrics.nGroupCaption;
    const int nPart = bHot ? 1 : 0;
    DrawThemeImage(pDC, bContext ? "CONTEXTTABGROUPCLIENT" : "RIBBONGROUPCLIENT",
                   CRect(rc.left, rc.top, rc.right, rc.bottom - K), nPart, 2, kMargins5);
    DrawThemeImage(pDC, bContext ? "CONTEXTTABGROUPCAPTION" : "RIBBONGROUPCAPTION",
                   CRect(rc.left, rc.bottom - K, rc.right, rc.bottom), nPart, 2, kMargins5);
    // The caption text sits in the caption strip raised by one pixel. With an option button it
    // gives up K+1 pixels on the right, so for K = 22 the text loses 23 pixels. It then loses 2
    // more pixels on each side.
    CRect rcText(rc.left, rc.bottom - K, rc.right, rc.bottom);
    rcText.OffsetRect(0, -1);
    if (bOptionButton)
        rcText.right -= K + 1;
    rcText.DeflateRect(2, 2);
    CString strCaption = lpszCaption;
    // Access-key marks are removed so the drawn caption matches the width CaptionWidth measures.
    strCaption.Remove('&');
    DrawThemeText(pDC, &m_fontRibbon, strCaption, rcText, m_clrGroupCaptionText.GetColor(),
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The width of a caption (access-key marks removed) in a font.
static int CaptionWidth(CDC* pDC, CFont* pFont, LPCSTR lpszCaption)
{
    // The caller's font is reselected before returning, so measuring leaves the DC as it was.
    CFont* pOld = pDC->SelectObject(pFont);
    CString strCaption = lpszCaption;
    strCaption.Remove('&');
    const int cx = pDC->GetTextExtent(strCaption).cx;
    pDC->SelectObject(pOld);
    return cx;
}

int CRibbonStyleTheme::GetRibbonGroupPopupButtonWidth(CDC* pDC, LPCSTR lpszCaption)
{
    // The width is the widest of 42, twice the control height less 3, and the caption plus 5. With
    // a control height of 22 and a 60-pixel caption, that is max(42, 41, 65) = 65.
    const int cxText = CaptionWidth(pDC, &m_fontRibbon, lpszCaption) + 5;
    return std::max(std::max(42, 2 * m_metrics.nControlHeight - 3), cxText);
}

void CRibbonStyleTheme::DrawRibbonGroupPopupButton(CDC* pDC, CQXPControlView* pButton, CQXPIconImage* pIcon,
                                                   CSize szIcon, int nContextColor)
{
    // ButtonPart picks one of three states: popped 2, selected 1, otherwise 0.
    const CRect rc = pButton->GetRect();
    const int nPart = ButtonPart(pButton->GetSelected(), pButton->GetPopped());
    DrawThemeImage(pDC, ContextImage(nContextColor, "CONTEXTTAB%sGROUPBUTTON", "RIBBONGROUPBUTTON"), rc, nPart, 3,
                   kMargins5);
    // A small icon (or none) sits in the round frame; a large one alone.
    if (!pIcon)
        szIcon = CSize(0, 0);
    // Large icons start 4 pixels below the top; icons drawn inside the frame start at 9.
    int yIcon = rc.top + 4;
    if (szIcon.cx < kSmallGroupIconLimit) {
        if (ThemeBitmap* pFrame = GetImage("RIBBONGROUPBUTTONICON")) {
            const CRect rcSrc = pFrame->GetSource(0, 1);
            // The frame keeps its source size and is centred across the button, 2 pixels below the
            // top. For a button spanning 100..160 and a 32-pixel frame, it starts at x 114.
            const CRect rcFrame(CPoint((rc.left + rc.right - rcSrc.Width()) / 2, rc.top + 2), rcSrc.Size());
            DrawThemeImage(pDC, "RIBBONGROUPBUTTONICON", rcFrame, 0, 1, CRect(0, 0, 0, 0));
        }
        // This also applies when there is no icon, because its size was zeroed above, so an empty
        // frame is still drawn.
        yIcon = rc.top + 9;
    }
    if (pIcon)
        DrawImage(pDC, CPoint((rc.left + rc.right - szIcon.cx) / 2, yIcon), szIcon, pIcon, pButton->GetSelected(),
                  pButton->GetPressed(), pButton->GetEnabled() == 1, pButton->GetChecked(), pButton->GetPopped());
    // The caption on two lines, the arrow after the second, in the
    // control's text colour for its state.
    const int K = m_metrics.nGroupCaption, L = m_metrics.nLargeDropDown;
    // The two caption lines fill a band L pixels high that ends 2 pixels above the caption strip.
    // With bottom 90, K 17 and L 30, the band runs from 41 to 71. The DC's font, mode and colour
    // are restored after drawing.
    CFont* pOld = pDC->SelectObject(&m_fontRibbon);
    const int nMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(GetControlTextColor(pButton));
    DrawControlText2Lines(pDC, pButton, CRect(rc.left, rc.bottom - K - L - 2, rc.right, rc.bottom - K - 2), TRUE, FALSE,
                          TRUE);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nMode);
    pDC->SelectObject(pOld);
}

void CRibbonStyleTheme::DrawRibbonGroupQuickAccessButton(CDC* pDC, CQXPControlView* pButton)
{
    // A three-state image (popped, selected, normal) with the theme key colour; glass flags come
    // from the button itself.
    DrawThemeImage(pDC, "RIBBONGROUPQUICKACCESS", pButton->GetRect(),
                   ButtonPart(pButton->GetSelected(), pButton->GetPopped()), 3, CRect(2, 2, 2, 2), QX_THEME_KEY_COLOR,
                   GetGlassFlags(pButton));
}

void CRibbonStyleTheme::FillRibbonFace(CDC* pDC, CRect rc) { pDC->FillSolidRect(rc, m_clrRibbonFace.GetColor()); }

void CRibbonStyleTheme::DrawRibbonOptionButton(CDC* pDC, CRect rc, int nSelected, BOOL bPressed)
{
    // The image has four parts, but only parts 0 to 2 are chosen here: pressed beats selected.
    DrawThemeImage(pDC, "RIBBONOPTIONBUTTON", rc, bPressed ? 2 : (nSelected ? 1 : 0), 4, CRect(3, 2, 2, 2),
                   QX_THEME_KEY_COLOR);
}

int CRibbonStyleTheme::GetRibbonTabWidth(CDC* pDC, LPCSTR lpszCaption)
{
    // Ten pixels of padding on each side of the caption, so a 50-pixel caption gives a 70-pixel
    // tab.
    return CaptionWidth(pDC, &m_fontRibbon, lpszCaption) + 2 * 10;
}

int AFXAPI CRibbonStyleTheme::GetRibbonTabPart(const QXPRibbonTabLook& t)
{
    // Contextual tabs use a five-part image. When selected they use 4 if focused or hot, else 3;
    // when not selected, 1 if hot or pressed. -1 means no image, and DrawRibbonTab then skips the
    // body.
    if (*qxribbon::ContextColorName(t.nContextColor))
        return t.bSelected ? ((t.bFocused || t.bHot) ? 4 : 3) : (t.bHot || t.bPressed ? 1 : -1);
    // Plain tabs use six parts. When selected, focus beats hot (5 over 4), with 3 as the base.
    // When not selected, pressed gives 2 and hot gives 1.
    if (t.bSelected)
        return t.bFocused ? 5 : (t.bHot ? 4 : 3);
    return t.bPressed ? 2 : (t.bHot ? 1 : -1);
}

void CRibbonStyleTheme::DrawRibbonTab(CDC* pDC, CRect rcTab, const QXPRibbonTabLook& t)
{
    // One pixel is trimmed from the top, right and bottom. The separators below are drawn in the
    // freed right column at rc.right.
    const CRect rc(rcTab.left, rcTab.top + 1, rcTab.right - 1, rcTab.bottom - 1);
    const int nPart = GetRibbonTabPart(t);
    // The same empty-name test as ContextImage decides between the contextual image and RIBBONTAB.
    LPCSTR pszColor = qxribbon::ContextColorName(t.nContextColor);
    if (nPart >= 0) {
        if (*pszColor) {
            CString strImage;
            strImage.Format("CONTEXTTAB%s", pszColor);
            DrawThemeImage(pDC, strImage, rc, nPart, 5, kMargins5);
        } else {
            DrawThemeImage(pDC, "RIBBONTAB", rc, nPart, 6, kMargins5, QX_THEME_KEY_COLOR);
        }
    }
    // Tabs squeezed below their width are kept apart by a line; a run of
    // contextual tabs is closed at both ends.
    if (t.bNarrow)
        DrawThemeImage(pDC, "RIBBONTABSEPARATOR", CRect(rc.right, rc.top, rc.right + 1, rc.bottom), 0, 1,
                       CRect(0, 0, 0, 0));
    // The left separator of a context run stops one pixel short of the tab's bottom, like the
    // right one.
    if (*pszColor && t.bFirstOfContext)
        DrawThemeImage(pDC, "CONTEXTTABSEPARATOR", CRect(rc.left, rc.top, rc.left + 1, rc.bottom - 1), 0, 1,
                       CRect(0, 0, 0, 0));
    if (*pszColor && t.bLastOfContext)
        DrawThemeImage(pDC, "CONTEXTTABSEPARATOR", CRect(rc.right, rc.top, rc.right + 1, rc.bottom - 1), 0, 1,
                       CRect(0, 0, 0, 0));
}

void CRibbonStyleTheme::DrawRibbonCaptionArea(CDC* pDC, CRect rcCaption, CRect rcQat)
{
    // The centre frame image stretches over the whole caption, starting one pixel above its top.
    DrawThemeImage(pDC, "FRAMETOPCENTER", CRect(rcCaption.left, rcCaption.top - 1, rcCaption.right, rcCaption.bottom),
                   0, 2, CRect(0, 5, 0, 3));
    // The quick-access backdrop starts 15 pixels left of the bar and is placed from y 0 with the
    // bar's height, not at the caption's top.
    if (!rcQat.IsRectEmpty())
        DrawThemeImage(pDC, "RIBBONQUICKACCESSAREA", CRect(rcQat.left - 15, 0, rcQat.right, rcQat.Height()), 0, 1,
                       CRect(16, 3, 16, 3));
}

void CRibbonStyleTheme::DrawRibbonQuickAccessButton(CDC* pDC, CRect rc, BOOL bMore, int nSelected, BOOL bPopped,
                                                    int nGlassFlags)
{
    // The same three-state choice as the other quick-access buttons, from a four-part image; bMore
    // selects the customise image.
    DrawThemeImage(pDC, bMore ? "RIBBONQUICKACCESSMORE" : "RIBBONQUICKACCESSBUTTON", rc, ButtonPart(nSelected, bPopped),
                   4, CRect(2, 2, 2, 2), QX_THEME_KEY_COLOR, nGlassFlags);
}

void CRibbonStyleTheme::DrawRibbonScrollButton(CDC* pDC, CRect rc, BOOL bLeft, int nSelected, BOOL bPressed)
{
    // The glyph uses the same part as the button, centred at its source size. If the glyph image
    // is missing, only the button face is drawn.
    const int nPart = bPressed ? 2 : (nSelected ? 1 : 0);
    DrawThemeImage(pDC, bLeft ? "RIBBONGROUPSSCROLLLEFT" : "RIBBONGROUPSSCROLLRIGHT", rc, nPart, 3, CRect(4, 6, 3, 6),
                   QX_THEME_KEY_COLOR);
    LPCSTR pszGlyph = bLeft ? "RIBBONGROUPSSCROLLLEFTGLYPH" : "RIBBONGROUPSSCROLLRIGHTGLYPH";
    if (ThemeBitmap* pGlyph = GetImage(pszGlyph)) {
        CRect rcSrc = pGlyph->GetSource(nPart, 3);
        CRect rcGlyph(CPoint((rc.left + rc.right - rcSrc.Width()) / 2, (rc.top + rc.bottom - rcSrc.Height()) / 2),
                      rcSrc.Size());
        DrawThemeImage(pDC, pszGlyph, rcGlyph, nPart, 3, CRect(0, 0, 0, 0), QX_THEME_KEY_COLOR);
    }
}

void CRibbonStyleTheme::DrawRibbonFrameCaption(CDC* pDC, CRect rcCaption, CRect rcQat, HWND hWndFrame, BOOL bActive,
                                               CRect rcTitle, BOOL bSystemButton, BOOL bGlass)
{
    // Active frames use part 0 of 2 and inactive frames part 1.
    const int nState = bActive ? 0 : 1;
    const CRect rcMargins(0, 5, 0, 3);
    if (bGlass) {
        // Black is what the composited frame shows as glass.
        pDC->FillSolidRect(rcCaption, RGB(0, 0, 0));
    } else {
        ThemeBitmap* pLeft = GetImage("FRAMETOPLEFT");
        ThemeBitmap* pRight = GetImage("FRAMETOPRIGHT");
        // The corner images keep their own widths and a missing one counts as 0, so the centre
        // fills the gap. For a caption of 0..800 with 8-pixel corners, the centre spans 8..792.
        const int cxLeft = pLeft ? pLeft->GetWidth() : 0, cxRight = pRight ? pRight->GetWidth() : 0;
        DrawThemeImage(pDC, "FRAMETOPLEFT",
                       CRect(rcCaption.left, rcCaption.top, rcCaption.left + cxLeft, rcCaption.bottom), nState, 2,
                       rcMargins, QX_THEME_KEY_COLOR);
        DrawThemeImage(pDC, "FRAMETOPRIGHT",
                       CRect(rcCaption.right - cxRight, rcCaption.top, rcCaption.right, rcCaption.bottom), nState, 2,
                       rcMargins, QX_THEME_KEY_COLOR);
        DrawThemeImage(pDC, "FRAMETOPCENTER",
                       CRect(rcCaption.left + cxLeft, rcCaption.top, rcCaption.right - cxRight, rcCaption.bottom),
                       nState, 2, rcMargins);
    }
    // Here the backdrop follows rcCaption.top. On glass it uses the DWM variant with the on-glass
    // flag.
    if (!rcQat.IsRectEmpty())
        DrawThemeImage(pDC, bGlass ? "RIBBONQUICKACCESSAREADWM" : "RIBBONQUICKACCESSAREA",
                       CRect(rcQat.left - 15, rcCaption.top, rcQat.right, rcCaption.top + rcQat.Height()), 0, 1,
                       CRect(16, 3, 16, 3), QX_COLOR_NONE, bGlass ? kThemeImageOnGlass : 0);
    if (!bSystemButton) {
        // The small frame icon stands in for the system button, 10 pixels from the left and
        // centred vertically.
        if (HICON hIcon = GetFrameSmallIcon(hWndFrame)) {
            const int cxIcon = ::GetSystemMetrics(SM_CXSMICON), cyIcon = ::GetSystemMetrics(SM_CYSMICON);
            ::DrawIconEx(pDC->GetSafeHdc(), rcCaption.left + 10, (rcCaption.top + rcCaption.bottom - cyIcon) / 2, hIcon,
                         cxIcon, cyIcon, 0, NULL, DI_NORMAL);
        }
    }
    if (!rcTitle.IsRectEmpty()) {
        if (::IsZoomed(hWndFrame))
            rcTitle.OffsetRect(0, (rcCaption.top < 0 ? -rcCaption.top : 0) / 2);
        if (bGlass) {
            CString strText;
            CWnd::FromHandle(hWndFrame)->GetWindowText(strText);
            // DrawGlowCaptionText copies the DC's current font into its buffer, so the caption
            // font must be selected first.
            CFont* pOld = pDC->SelectObject(&m_fontCaption);
            DrawGlowCaptionText(pDC, rcTitle, strText, hWndFrame, bActive);
            pDC->SelectObject(pOld);
        } else {
            DrawCaptionText(pDC, rcTitle, hWndFrame, bActive);
        }
    }
}

void CRibbonStyleTheme::DrawRibbonSystemButton(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPopped, HICON hIcon,
                                               HWND hWndFrame)
{
    // An icon wider than 32 pixels replaces the button image entirely and is drawn centred at its
    // own size.
    const SIZE szIcon = hIcon ? GetIconExtent(hIcon) : SIZE{0, 0};
    if (hIcon && szIcon.cx > 32) {
        ::DrawIconEx(pDC->GetSafeHdc(), (rc.left + rc.right - szIcon.cx) / 2, (rc.top + rc.bottom - szIcon.cy) / 2, hIcon,
                     szIcon.cx, szIcon.cy, 0, NULL, DI_NORMAL);
        return;
    }
    const int nPart = bPopped ? 2 : (bSelected ? 1 : 0);
    // The larger button image is used only if rc is at least 55 by 55 and the theme provides it;
    // otherwise FRAMESYSTEMBUTTON is used.
    LPCSTR pszImage = rc.Width() >= 55 && rc.Height() >= 55 && GetImage("FRAMESYSTEMBUTTON52") ? "FRAMESYSTEMBUTTON52"
                                                                                               : "FRAMESYSTEMBUTTON";
    if (ThemeBitmap* pImage = GetImage(pszImage)) {
        const CRect rcSrc = pImage->GetSource(nPart, 3);
        CRect rcImage(CPoint((rc.left + rc.right - rcSrc.Width()) / 2, (rc.top + rc.bottom - rcSrc.Height()) / 2),
                      rcSrc.Size());
        // When the button starts above the top edge, the image moves down by that amount so it
        // stays fully visible.
        if (rc.top < 0)
            rcImage.OffsetRect(0, -rc.top);
        DrawThemeImage(pDC, pszImage, rcImage, nPart, 3, CRect(0, 0, 0, 0));
    }
    // A supplied icon is centred at its own size. Without one, the frame's large icon is drawn at
    // 32 by 32.
    if (hIcon) {
        ::DrawIconEx(pDC->GetSafeHdc(), (rc.left + rc.right - szIcon.cx) / 2, (rc.top + rc.bottom - szIcon.cy) / 2, hIcon,
                     szIcon.cx, szIcon.cy, 0, NULL, DI_NORMAL);
    } else if (HICON hFrameIcon = hWndFrame ? GetFrameLargeIcon(hWndFrame) : NULL) {
        ::DrawIconEx(pDC->GetSafeHdc(), (rc.left + rc.right - 33) / 2, (rc.top + rc.bottom - 31) / 2, hFrameIcon, 32, 32,
                     0, NULL, DI_NORMAL);
    }
}

void CRibbonStyleTheme::DrawGlowCaptionText(CDC* pDC, CRect rc, const CString& strText, HWND hWndFrame, BOOL bActive)
{
    // Empty text draws nothing and leaves the DC untouched.
    if (strText.IsEmpty())
        return;
    const UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    const int nMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->GetTextColor();
    // The glow is tried only for a frame that is not maximized and only when visual styles are
    // active. Every other case, including a failed buffer, falls back to plain text.
    const BOOL bMaximized = ::IsZoomed(hWndFrame);
    BOOL bDone = FALSE;
    if (!bMaximized) {
        CVisualStyleTheme style(FALSE);
        style.OpenThemeData(hWndFrame, L"WINDOW");
        if (style.IsAppThemed()) {
            CRect rcBuffer = rc;
            // The buffer covers rc plus 5 pixels on each side.
            rcBuffer.InflateRect(5, 0);
            BP_PAINTPARAMS params = {sizeof(params), 0, NULL, NULL};
            HDC hdcBuffer = NULL;
            HPAINTBUFFER hBuffer =
                style.BeginBufferedPaint(pDC->GetSafeHdc(), &rcBuffer, BPBF_TOPDOWNDIB, &params, &hdcBuffer);
            if (hBuffer && hdcBuffer) {
                // The background under the text, then the glowing text.
                ::BitBlt(hdcBuffer, rcBuffer.left, rcBuffer.top, rcBuffer.Width(), rcBuffer.Height(), pDC->GetSafeHdc(),
                         rcBuffer.left, rcBuffer.top, SRCCOPY);
                // The buffer gets the same font that is currently selected into pDC; the buffer's
                // own font is reselected after drawing.
                HGDIOBJ hOldFont = ::SelectObject(hdcBuffer, ::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT));
                DTTOPTS opts;
                ZeroMemory(&opts, sizeof(opts));
                opts.dwSize = sizeof(opts);
                opts.dwFlags = DTT_COMPOSITED | DTT_GLOWSIZE | DTT_TEXTCOLOR;
                opts.crText = RGB(0, 0, 0);
                opts.iGlowSize = 8;
                // The first call counts the wide characters including the terminator. The vector
                // holds at least one zero, so a failed count still yields an empty string.
                const int cch = ::MultiByteToWideChar(CP_ACP, 0, strText, -1, NULL, 0);
                std::vector<WCHAR> text(cch > 0 ? cch : 1, L'\0');
                ::MultiByteToWideChar(CP_ACP, 0, strText, -1, text.data(), (int)text.size());
                CRect rcText = rc;
                style.DrawThemeTextEx(hdcBuffer, WP_CAPTION, bActive ? CS_ACTIVE : CS_INACTIVE, text.data(), -1,
                                      nFormat, &rcText, &opts);
                ::SelectObject(hdcBuffer, hOldFont);
                // TRUE copies the buffer back onto pDC. A buffer obtained without a DC is ended
                // with FALSE, so nothing is copied back.
                style.EndBufferedPaint(hBuffer, TRUE);
                bDone = TRUE;
            } else if (hBuffer) {
                style.EndBufferedPaint(hBuffer, FALSE);
            }
        }
    }
    if (!bDone) {
        // The fallback uses white on a maximized frame and black otherwise.
        pDC->SetTextColor(bMaximized ? RGB(255, 255, 255) : RGB(0, 0, 0));
        pDC->DrawText(strText, rc, nFormat);
    }
    // Only colour and mode were changed, so only these are put back.
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nMode);
}

void CRibbonStyleTheme::DrawRibbonContextHeaders(CDC* pDC, const qxribbon::CRibbonContextHeaders& headers,
                                                 int nTextOffset, BOOL bGlass, HWND hWndFrame, BOOL bActive)
{
    // Tabs without their own normal text colour fall back to the ribbon's text colour.
    COLORREF clrText = m_clrTabNormalText.GetColor();
    if (clrText == QX_COLOR_NONE)
        clrText = m_clrRibbonText.GetColor();
    CFont* pFont = &m_fontRibbon;
    for (const qxribbon::CRibbonContextHeader& h : headers) {
        CString strName;
        // Each header's image is named after its context colour.
        strName.Format("ContextTab%sHeader", qxribbon::ContextColorName(h.nColor));
        // A header whose image fails to draw ends the loop, so the headers after it are skipped
        // too.
        if (!DrawThemeImage(pDC, strName, h.rc, 0, 1, CRect(1, 1, 1, 1)))
            break;
        CRect rcText = h.rc;
        // The text moves 6 pixels right and nTextOffset - 2 pixels down. Taking 6 off the right
        // returns the right edge to where it was, so a header of 100..200 gives text from 106 to
        // 200.
        rcText.OffsetRect(6, nTextOffset - 2);
        rcText.right -= 6;
        if (bGlass) {
            CFont* pOld = pDC->SelectObject(pFont);
            // On glass the caption glows like the frame title, and continue skips the plain-text
            // draw.
            DrawGlowCaptionText(pDC, rcText, h.strCaption, hWndFrame, bActive);
            pDC->SelectObject(pOld);
            continue;
        }
        DrawThemeText(pDC, pFont, h.strCaption, rcText, clrText,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}
