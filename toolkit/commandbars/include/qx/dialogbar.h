// qx/dialogbar.h - CQXPDialogBar, a toolbar whose body is one hosted child
// window (a dialog, a tree) instead of buttons, with an optional caption
// strip (a caption control that may open a popup, and a close button),
// sizable by its edges.
//
// The arithmetic lives in plain functions without windows, tested as
// tables: the bar's size for its client size and layout mode, the places
// of the caption controls, the sizing edge under a point, and the smallest
// window the sizing accepts (50 x 50).
//
// UI thread only.
#pragma once

#include <qx/toolbar.h>

class CQXPPopupBar;

// The caption control and the close button of a dialog bar.
#define QXP_ID_DIALOGBAR_CAPTION 9147
#define QXP_ID_DIALOGBAR_CLOSE QXP_ID_TOOLBAR_CLOSE

// --- the layout without windows ----------------------------------------------------
struct QXPDialogBarMetrics {
    CRect rcMargins = CRect(3, 3, 3, 3); // left, top, right, bottom around the hosted window
    BOOL bShowCaption = TRUE;
    BOOL bCloseable = TRUE;
    int nTextHeight = 0; // height of the caption font's text
    int nGripWidth = 0;  // the grip at the caption's left (0 without one)
};

struct QXPDialogBarLayout {
    CSize szBar;        // the bar's size
    int nCaptionHeight; // top margin + text height; 0 without a caption
    CRect rcCaption;    // the caption control (empty without a caption)
    CRect rcClose;      // the close button (empty when it is hidden)
};

// The bar's size for a client size, a length and a layout mode
// (qxpLayout*): with qxpLayoutStretch the height (qxpLayoutVertDock) or
// else the width grows to the length; then with qxpLayoutHorz the width,
// else the height, is cut to it. The caption strip (when shown) adds the
// text height; the close button is a 16 x 16 square at its right end, the
// caption control takes the rest of its width after the grip.
QXPDialogBarLayout AFXAPI CalcDialogBarLayout(const QXPDialogBarMetrics& metrics, CSize szClient, int nLength,
                                              DWORD dwMode);

// The sizing edge under a screen point of a resizable bar: the window
// rectangle deflated by 3 is the inside (0 there: not a sizing edge).
// Floating bars size at all edges and corners; docked ones at the edge that
// faces the frame's client area (bottom of a top bar, top of a bottom bar,
// right of a left bar, left of a right bar) and along their length, unless
// dwFlags holds 0x40 (the side along the dock is fixed).
int AFXAPI DialogBarHitTest(const CRect& rcWindow, CPoint pt, BOOL bFloating, int nPosition, DWORD dwFlags);

// The smallest window the sizing accepts.
const int QXP_DIALOGBAR_MIN_SIZE = 50;
inline BOOL DialogBarSizeAllowed(CSize szWindow)
{
    return szWindow.cx >= QXP_DIALOGBAR_MIN_SIZE && szWindow.cy >= QXP_DIALOGBAR_MIN_SIZE;
}

// --- the caption controls --------------------------------------------------------------
// The caption: its text in the small caption font and, when it has a popup
// (the bar allows one and the popup bar holds controls), a down arrow that
// opens it below the control.
class CQXPDialogBarCaption : public CQXPControlPopup {
    DECLARE_DYNCREATE(CQXPDialogBarCaption)
public:
    BOOL HasPopup() const { return m_bHasPopup; }
    void SetHasPopup(BOOL bHasPopup) { m_bHasPopup = bHasPopup; }
    // On a dialog bar, the bar's caption text as it is now (its title while
    // it has no text of its own), so a new text or title shows at once.
    CString GetCaption() const override;
    void Draw(CDC* pDC) override;
    // Without a popup, opening does nothing (and succeeds).
    BOOL OnSetPopup(BOOL bPopup) override;
    // The caption runs across the bar on every side it docks to.
    void AdjustExcludeRect(CRect& rcExclude, BOOL bVertical) override
    {
        (void)bVertical;
        CQXPControlPopup::AdjustExcludeRect(rcExclude, FALSE);
    }
    void Copy(CQXPControl* pControl, BOOL bRecursive = FALSE) override;

protected:
    BOOL m_bHasPopup = FALSE;
};

// The close button: the paint manager's button face with the Marlett "r"
// glyph, the same pixel size at any resolution.
class CQXPDialogBarClose : public CQXPControlButton {
    DECLARE_DYNCREATE(CQXPDialogBarClose)
public:
    void Draw(CDC* pDC) override;
    // Hides the bar, as a toolbar's close button does.
    void OnExecute() override;
};

// --- the bar ---------------------------------------------------------------------------
class CQXPDialogBar : public CQXPToolBar {
    DECLARE_DYNCREATE(CQXPDialogBar)
public:
    CQXPDialogBar();
    ~CQXPDialogBar() override;

    // The paint manager draws its grip with DrawDialogBarGripper.
    BOOL IsDialogBar() const override { return TRUE; }
    // The grip shows the active state (IsActive).
    BOOL IsBarActive() const override { return m_bActive; }

    // The window the bar hosts (a child of the bar); the bar only places it.
    void SetHostedWindow(HWND hWnd);
    HWND GetHostedWindow() const { return m_hWndChild; }
    // Empty: the caption shows the bar's title.
    void SetCaption(LPCSTR lpszCaption);
    CString GetCaptionText() const;
    void SetCaptionPopup(BOOL bAllowed) { m_bCaptionPopup = bAllowed; }
    void ShowCaption(BOOL bShow) { m_bShowCaption = bShow; }
    void SetResizable(BOOL bResizable) { m_bResizable = bResizable; }
    CQXPPopupBar* GetCaptionPopupBar() const { return m_pCaptionPopup; }
    // The hosted window's size docked and floating.
    CSize GetDockingClientSize() const { return m_szDockingClient; }
    CSize GetFloatingClientSize() const { return m_szFloatingClient; }
    void SetDockingClientSize(CSize sz) { m_szDockingClient = sz; }
    void SetFloatingClientSize(CSize sz) { m_szFloatingClient = sz; }
    // The focus is in the bar (the caption shows it).
    BOOL IsActive() const { return m_bActive; }

    // A proposed window rectangle of the sizing loop for an edge: FALSE
    // (nothing changes) below 50 x 50; else the client sizes follow it: a
    // floating bar takes the rectangle, a docked one keeps its new docked
    // client size (the width for a left or right edge, else the height)
    // and its dock is laid out again.
    BOOL OnSizing(CRect rcProposed, int nHitCode);
    // Edge drags of the tracker (floating and docked) come to OnSizing, the
    // dragged edge held where the window keeps 50 x 50.
    BOOL IsStretchByFrame() const override { return m_bResizable; }
    void MoveAndSize(const CRect& rcWindow, int nBorder) override;
    // 1 for a screen point on the caption strip (the top of the window, the
    // caption's height high: the bar is dragged from there), -2 anywhere
    // else.
    BOOL HitTestBar(CPoint point) const override;

    // The floating size: the floating client size in the margins with the
    // bar's own caption strip, at length 32000 (nLength is not used).
    CSize CalcLayout(int nLength, DWORD dwMode) override;
    // The docked size: the docked client size (the floating one when the
    // mode docks nowhere) for the length.
    CSize CalcDockingLayout(int nLength, DWORD dwMode, int nWidth = 0) override;
    // The background, the grip of a docked bar behind the caption strip,
    // then the controls; no toolbar caption or gripper.
    void FillCommandBarEntry(CDC* pDC) override;
    void DrawCommandBar(CDC* pDC, CRect rcClip) override;
    void OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) override;
    CQXPCommandBar* Clone(BOOL bRecursive = FALSE) override;
    // Keys typed in a hosted dialog window move about it as in any dialog
    // (Tab, the arrows, Alt with a label's letter); the frame's keys come
    // first except the letters of the dialog's own labels.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Hidden with the keyboard inside, the bar gives the keyboard back to
    // the frame.
    void SetVisible(BOOL bVisible) override;

protected:
    // The hosted window when it is a dialog window and hWnd lies in it.
    BOOL IsInHostedDialog(HWND hWnd) const;
    // Whether a control of the hosted dialog has ch as its underlined letter.
    BOOL HostedDialogHasMnemonic(UINT ch) const;
    // bDocked: a docked bar shows its grip (with the gripper style).
    QXPDialogBarMetrics GetMetrics(BOOL bDocked);
    // The layout for a client size; committed, the caption controls go to
    // their places.
    CSize Layout(CSize szClient, int nLength, DWORD dwMode, BOOL bDocked);
    // Creates or finds the caption controls and places them.
    void PlaceCaptionControls(const QXPDialogBarLayout& layout);
    // A docked bar with the gripper style shows the grip.
    BOOL ShowsGrip() const;
    // Cuts a docked bar's size across its dock where it would reach past
    // the frame's client area.
    void KeepEdgeInFrame(CSize& szBar) const;

    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // A press on the caption control that moves drags the bar; one that is
    // released where it went down goes to the control (its popup opens).
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    // The focus that comes to the bar (a click into the hosted window of a
    // floating bar activates it) goes on to the hosted window: unlike a
    // toolbar's, the bar's body takes keys.
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

    CRect m_rcMargins;
    BOOL m_bResizable;
    CSize m_szMin;
    BOOL m_bShowCaption;
    BOOL m_bCaptionPopup;
    int m_nCaptionHeight;
    CSize m_szDockingClient;
    CSize m_szFloatingClient;
    HWND m_hWndChild;
    CString m_strCaption;
    CQXPPopupBar* m_pCaptionPopup; // owned (one reference)
    BOOL m_bActive;
};
