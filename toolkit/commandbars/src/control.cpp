// Controls and actions: resolved values, setters, press tracking, execution.

#include <qx/commandbars.h>
#include <qx/popup.h>
#include <qx/resourcemgr.h>
#include <qx/images.h>
#include <qx/paintmanager.h>
#include <qx/soundthread.h>
#include <qx/mousemanager.h>

#include <algorithm>

// Removes each single ampersand (a mnemonic marker) and turns each "&&" pair into one literal "&";
// for example "Save &As && Exit" becomes "Save As & Exit". A lone ampersand at the very end is
// dropped.
CString AFXAPI QxpStripMnemonics(const CString& str)
{
    CString strResult;
    int n = str.GetLength();
    for (int i = 0; i < n; i++) {
        char ch = str[i];
        if (ch == '&') {
            if (i + 1 < n && str[i + 1] == '&') {
                strResult += '&';
                // Skipping the second ampersand keeps it from being read as a new marker: "&&&x"
                // yields "&x", because the first pair gives "&" and the third ampersand is then
                // dropped in front of "x".
                i++;
            }
            continue;
        }
        strResult += ch;
    }
    return strResult;
}

namespace {

// Splits a prompt string "description\ntooltip\ncaption\nkeytip".
void SplitPrompt(const CString& strPrompt, CString* pParts, int nParts)
{
    int nStart = 0;
    for (int i = 0; i < nParts; i++) {
        // Once the last segment has been taken, nStart is set one past the end, so every remaining
        // part is emptied. For example, "desc\ntip" split into four parts gives "desc", "tip", ""
        // and "".
        if (nStart > strPrompt.GetLength()) {
            pParts[i].Empty();
            continue;
        }
        int nEnd = strPrompt.Find('\n', nStart);
        if (nEnd < 0) {
            pParts[i] = strPrompt.Mid(nStart);
            nStart = strPrompt.GetLength() + 1;
        } else {
            pParts[i] = strPrompt.Mid(nStart, nEnd - nStart);
            nStart = nEnd + 1;
        }
    }
}

} // namespace

// ===========================================================================
// CQXPControlAction

IMPLEMENT_DYNCREATE(CQXPControlAction, CCmdTarget)

CQXPControlAction::CQXPControlAction()
    : m_nId(0), m_nIconId(0), m_nHelpId(0), m_bEnabled(TRUE), m_nChecked(0), m_bVisible(TRUE), m_pActions(NULL)
{
}

// SetAction(NULL) on the front control calls RemoveControl, which erases that control from
// m_controls, so the loop shrinks the list until it is empty and each control is left with a NULL
// m_pAction.
CQXPControlAction::~CQXPControlAction()
{
    while (!m_controls.empty())
        m_controls.front()->SetAction(NULL);
}

CQXPCommandBars* CQXPControlAction::GetCommandBars() const
{
    // An action that is not in any collection has no command bars.
    return m_pActions ? m_pActions->m_pCommandBars : NULL;
}

BOOL CQXPControlAction::GetEnabled() const
{
    CQXPCommandBars* pCommandBars = GetCommandBars();
    // While the command bars are in customize mode, every action reports enabled, whatever
    // m_bEnabled holds.
    if (pCommandBars && pCommandBars->IsCustomizeMode())
        return TRUE;
    return m_bEnabled;
}

void CQXPControlAction::RefreshLinkedBars()
{
    // Each linked control asks its bar for a delayed layout, not just a redraw, because visibility
    // and caption changes can alter control sizes.
    for (CQXPControl* pControl : m_controls)
        pControl->DelayLayoutParent();
}

void CQXPControlAction::SetEnabled(BOOL bEnabled)
{
    // An unchanged value returns early, so no redraw is requested.
    if (m_bEnabled == bEnabled)
        return;
    m_bEnabled = bEnabled;
    // The enabled state changes only appearance, so each linked control redraws its own rectangle
    // without a relayout.
    for (CQXPControl* pControl : m_controls)
        pControl->RedrawParent();
}

void CQXPControlAction::SetChecked(int nChecked)
{
    if (m_nChecked == nChecked)
        return;
    m_nChecked = nChecked;
    for (CQXPControl* pControl : m_controls)
        pControl->RedrawParent();
}

void CQXPControlAction::SetVisible(BOOL bVisible)
{
    if (m_bVisible == bVisible)
        return;
    m_bVisible = bVisible;
    RefreshLinkedBars();
}

void CQXPControlAction::SetCaption(const CString& strCaption)
{
    CString str = strCaption;
    // Text after a tab is dropped, so "&Open\tCtrl+O" stores "&Open". Unlike
    // CQXPControl::SetCaption, the shortcut part is not kept anywhere.
    int nTab = str.Find('\t');
    if (nTab >= 0)
        str = str.Left(nTab);
    if (str == m_strCaption)
        return;
    // Every linked control is notified with code 3 before the new caption is stored and again
    // after it. The bars are then laid out again.
    for (CQXPControl* pControl : m_controls)
        pControl->OnActionChanging(3);
    m_strCaption = str;
    for (CQXPControl* pControl : m_controls)
        pControl->OnActionChanged(3);
    RefreshLinkedBars();
}

void CQXPControlAction::SetPrompt(const CString& strPrompt)
{
    // An empty prompt leaves every text unchanged.
    if (strPrompt.IsEmpty())
        return;
    CString parts[4];
    SplitPrompt(strPrompt, parts, 4);
    // With a newline present, part 0 becomes the description and part 1 the tooltip; a prompt with
    // no newline serves as both. For example, "Opens a file\nOpen" gives description "Opens a
    // file" and tooltip "Open". The caption part is not used for actions.
    if (strPrompt.Find('\n') >= 0) {
        m_strTooltipText = parts[1];
        m_strDescriptionText = parts[0];
    } else {
        m_strTooltipText = strPrompt;
        m_strDescriptionText = strPrompt;
    }
    // A keyboard tip that is already set is kept; only an empty one takes part 3.
    if (m_strKeyboardTip.IsEmpty())
        m_strKeyboardTip = parts[3];
}

void CQXPControlAction::AddControl(CQXPControl* pControl)
{
    // Adding a control that is already linked does nothing.
    if (std::find(m_controls.begin(), m_controls.end(), pControl) != m_controls.end())
        return;
    m_controls.push_back(pControl);
    // Linking sets the control's own enabled and checked values to -1 and clears its texts, so the
    // control's getters fall through to the action's values; the control also takes the action's
    // id.
    pControl->m_bEnabled = -1;
    pControl->m_bChecked = -1;
    pControl->m_nId = m_nId;
    pControl->m_strCaption.Empty();
    pControl->m_strTooltipText.Empty();
    pControl->m_strDescriptionText.Empty();
    pControl->m_strCategory.Empty();
    pControl->m_strShortcutText.Empty();
    pControl->m_strKeyboardTip.Empty();
}

void CQXPControlAction::RemoveControl(CQXPControl* pControl)
{
    auto it = std::find(m_controls.begin(), m_controls.end(), pControl);
    if (it == m_controls.end())
        return;
    m_controls.erase(it);
    // Unlinking gives the control fixed values (enabled, unchecked) instead of -1, which would
    // mean "ask the action". The texts cleared by AddControl are not restored.
    pControl->m_bEnabled = TRUE;
    pControl->m_bChecked = 0;
}

CQXPControl* CQXPControlAction::GetControl(int nIndex) const
{
    // An index out of range yields NULL.
    return nIndex >= 0 && nIndex < (int)m_controls.size() ? m_controls[(size_t)nIndex] : NULL;
}

// ===========================================================================
// CQXPControlActions

CQXPControlActions::CQXPControlActions(CQXPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars) {}

CQXPControlActions::~CQXPControlActions()
{
    RemoveAll();
}

CQXPControlAction* CQXPControlActions::FindAction(int nId) const
{
    // Ids below 1, or at or above 0x0FFFFFFF, are never searched and give NULL.
    if (nId < 1 || nId >= 0x0FFFFFFF)
        return NULL;
    // Insert keeps m_actions sorted by m_nId, so lower_bound finds the first action whose id is
    // not below nId. That action is returned only when its id matches exactly.
    auto it = std::lower_bound(m_actions.begin(), m_actions.end(), nId,
                               [](const CQXPControlAction* p, int id) { return p->m_nId < id; });
    return it != m_actions.end() && (*it)->m_nId == nId ? *it : NULL;
}

void CQXPControlActions::Insert(CQXPControlAction* pAction)
{
    // upper_bound places the new action after any with the same id, which keeps the vector sorted.
    // Duplicates are not rejected here, and FindAction then returns the first of them.
    auto it = std::upper_bound(m_actions.begin(), m_actions.end(), pAction->m_nId,
                               [](int id, const CQXPControlAction* p) { return id < p->m_nId; });
    m_actions.insert(it, pAction);
    // This back pointer is what lets the action reach the command bars through GetCommandBars.
    pAction->m_pActions = this;
}

CQXPControlAction* CQXPControlActions::AddAction(int nId, CQXPControlAction* pAction)
{
    pAction->m_nId = nId;
    CString strPrompt;
    // If the resource manager has a string with the same id, it becomes the action's prompt,
    // filling the tooltip, description and keyboard tip.
    if (ToolkitResourceManager::Instance()->LoadString(&strPrompt, (UINT)nId))
        pAction->SetPrompt(strPrompt);
    Insert(pAction);
    return pAction;
}

CQXPControlAction* CQXPControlActions::Add(int nId)
{
    // An id already present returns the existing action instead of creating a second one.
    CQXPControlAction* pAction = FindAction(nId);
    if (pAction)
        return pAction;
    pAction = new CQXPControlAction;
    pAction->m_pActions = this;
    return AddAction(nId, pAction);
}

void CQXPControlActions::RemoveAll()
{
    for (CQXPControlAction* pAction : m_actions) {
        // Each action's controls are detached first, in the same way as in the action's
        // destructor. InternalRelease then drops a reference to the action, and the vector is
        // cleared only after every action has been handled.
        while (!pAction->m_controls.empty())
            pAction->m_controls.front()->SetAction(NULL);
        pAction->InternalRelease();
    }
    m_actions.clear();
}

CQXPControlAction* CQXPControlActions::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < (int)m_actions.size() ? m_actions[(size_t)nIndex] : NULL;
}

// ===========================================================================
// CQXPControl

IMPLEMENT_DYNCREATE(CQXPControl, CCmdTarget)

CQXPControl::CQXPControl()
    : m_nTag(0), m_nIndex(0), m_nId(0), m_nIconId(0), m_nHelpId(0), m_nCustomIconId(0), m_bWrap(FALSE),
      m_bBeginGroup(FALSE), m_bEnabled(TRUE), m_bChecked(0), m_nSelected(0), m_nPressed(0), m_bTemporary(FALSE),
      m_rcRow(0, 0, 0, 0), m_rcControl(0, 0, 0, 0), m_dwHideFlags(0), m_dwFlags(0), m_pControls(NULL),
      m_controlType(0), m_pParent(NULL), m_bRarelyUsed(FALSE), m_bDefaultItem(FALSE), m_buttonStyle(0),
      m_buttonCustomStyle(-1), m_buttonRibbonStyle(0), m_bCloseSubMenuOnClick(TRUE), m_pAction(NULL), m_nWidth(0),
      m_nHeight(0), m_nExecuteOnPressInterval(0)
{
}

CQXPControl::~CQXPControl()
{
    // Unlinking here keeps the action's control list from holding a pointer to a destroyed
    // control.
    if (m_pAction)
        m_pAction->RemoveControl(this);
    m_pAction = NULL;
}

CString CQXPControl::GetCaption() const
{
    // Caption precedence is the user's custom caption, then the control's own caption, then the
    // action's caption. If the action's caption is empty, its tooltip is used; with no action the
    // result is empty.
    if (!m_strCustomCaption.IsEmpty())
        return m_strCustomCaption;
    if (!m_strCaption.IsEmpty())
        return m_strCaption;
    if (m_pAction)
        return m_pAction->m_strCaption.IsEmpty() ? m_pAction->m_strTooltipText : m_pAction->m_strCaption;
    return CString();
}

CString CQXPControl::GetTooltip() const
{
    if (!m_strTooltipText.IsEmpty())
        return m_strTooltipText;
    return m_pAction ? m_pAction->m_strTooltipText : CString();
}

CString CQXPControl::GetDescription() const
{
    if (!m_strDescriptionText.IsEmpty())
        return m_strDescriptionText;
    return m_pAction ? m_pAction->m_strDescriptionText : CString();
}

CString CQXPControl::GetShortcutText() const
{
    // Shortcut precedence is explicit control text, then the action's text, then the text
    // SetCaption took from after a tab.
    if (!m_strShortcutText.IsEmpty())
        return m_strShortcutText;
    if (m_pAction && !m_pAction->m_strShortcutText.IsEmpty())
        return m_pAction->m_strShortcutText;
    return m_strShortcutTextAuto;
}

int CQXPControl::GetEnabled() const
{
    // A value of -1 means "not set on this control". Any other value wins; with -1 and no action
    // the result is still -1.
    if (m_bEnabled != -1)
        return m_bEnabled;
    if (m_pAction)
        return m_pAction->GetEnabled();
    return -1;
}

int CQXPControl::GetChecked() const
{
    if (m_bChecked != -1)
        return m_bChecked;
    return m_pAction ? m_pAction->m_nChecked : -1;
}

BOOL CQXPControl::IsVisible(DWORD dwSkipFlags) const
{
    // A hidden action hides every linked control whatever its flags. Otherwise the control is
    // visible when no hide flag outside dwSkipFlags is set; for example, with only qxpHideExpand
    // set, IsVisible(qxpHideExpand) is TRUE.
    if (m_pAction && !m_pAction->m_bVisible)
        return FALSE;
    return (m_dwHideFlags & ~dwSkipFlags) == 0;
}

int CQXPControl::GetIconId() const
{
    // Icon precedence is the custom icon, then the control's own icon, then the action's icon or,
    // failing that, the action's id, and finally the control's id. A control with id 100 and no
    // icon or action asks for image 100.
    if (m_nCustomIconId != 0)
        return m_nCustomIconId;
    if (m_nIconId > 0)
        return m_nIconId;
    if (m_pAction)
        return m_pAction->m_nIconId > 0 ? m_pAction->m_nIconId : m_pAction->m_nId;
    return m_nId;
}

int CQXPControl::GetStyleOnBar(const CQXPCommandBar* pBar) const
{
    // A custom style of -1 and other styles of 0 mean "not set"; when none is set, the bar's
    // default style is used, or 0 with no bar.
    if (m_buttonCustomStyle != -1)
        return m_buttonCustomStyle;
    if (m_buttonStyle != 0)
        return m_buttonStyle;
    if (m_buttonRibbonStyle != 0)
        return m_buttonRibbonStyle;
    return pBar ? pBar->GetDefaultButtonStyle() : 0;
}

int CQXPControl::GetStyle() const
{
    return GetStyleOnBar(m_pParent);
}

BOOL CQXPControl::IsCaptionVisible() const
{
    // Captions on popup bars are always shown, even when the caption is empty.
    if (m_pParent && m_pParent->GetType() == qxpBarTypePopup)
        return TRUE;
    if (GetCaption().IsEmpty())
        return FALSE;
    // The explicit caption and icon styles decide first; any other style falls through to a choice
    // by control type.
    switch (GetStyle()) {
    case qxpButtonCaption:
    case qxpButtonIconAndCaption:
    case qxpButtonIconAndCaptionBelow:
        return TRUE;
    case qxpButtonIcon:
        return FALSE;
    default:
        break;
    }
    switch (m_controlType) {
    case qxpControlButton:
    case qxpControlButtonPopup:
    case qxpControlSplitButtonPopup:
        // Buttons show their caption only when no image exists at the bar's icon size.
        return GetImage(GetIconSizeForImage()) == NULL;
    case qxpControlPopup:
    case qxpControlLabel:
    case qxpControlCheckBox:
    case qxpControlRadioButton:
        return TRUE;
    default:
        return FALSE;
    }
}

void CQXPControl::SetBeginGroup(BOOL bBeginGroup)
{
    if (m_bBeginGroup == bBeginGroup)
        return;
    m_bBeginGroup = bBeginGroup;
    DelayLayoutParent();
}

void CQXPControl::SetEnabled(BOOL bEnabled)
{
    if (m_bEnabled == bEnabled)
        return;
    m_bEnabled = bEnabled;
    // The redraw is animated, unlike the action's redraw of its linked controls.
    RedrawParent(TRUE);
}

void CQXPControl::SetChecked(int nChecked)
{
    if (m_bChecked == nChecked)
        return;
    m_bChecked = nChecked;
    RedrawParent(TRUE);
}

void CQXPControl::SetVisible(BOOL bVisible)
{
    // SetHideFlag reports whether the flags actually changed, so a layout is requested only then.
    if (SetHideFlag(qxpHideGeneric, !bVisible))
        DelayLayoutParent();
}

BOOL CQXPControl::SetHideFlag(DWORD dwFlag, BOOL bSet)
{
    // For example, with flags 0x3, clearing 0x1 gives 0x2, and setting 0x1 again gives 0x3.
    DWORD dwNew = bSet ? (m_dwHideFlags | dwFlag) : (m_dwHideFlags & ~dwFlag);
    if (dwNew == m_dwHideFlags)
        return FALSE;
    SetHideFlags(dwNew);
    return TRUE;
}

void CQXPControl::SetCaption(const CString& strCaption)
{
    CString strText = strCaption;
    int nTab = strText.Find('\t');
    // "&Save\tCtrl+S" gives the caption "&Save" and the automatic shortcut "Ctrl+S", which
    // GetShortcutText uses when no explicit shortcut is set. A caption without a tab leaves the
    // earlier automatic shortcut as it was.
    if (nTab >= 0) {
        CString strShortcut = strText.Mid(nTab + 1);
        strText = strText.Left(nTab);
        if (strShortcut != m_strShortcutTextAuto) {
            m_strShortcutTextAuto = strShortcut;
            DelayLayoutParent();
        }
    }
    if (strText != m_strCaption) {
        m_strCaption = strText;
        DelayLayoutParent();
    }
}

void CQXPControl::SetCaption(UINT nIDResource)
{
    CString str;
    // If the string resource does not load, nothing changes.
    if (str.LoadString(nIDResource))
        SetCaption(str);
}

void CQXPControl::SetCustomCaption(const CString& str)
{
    if (str == m_strCustomCaption)
        return;
    m_strCustomCaption = str;
    DelayLayoutParent();
}

void CQXPControl::SetShortcutText(const CString& str)
{
    if (str == m_strShortcutText)
        return;
    m_strShortcutText = str;
    DelayLayoutParent();
}

void CQXPControl::SetID(int nId)
{
    if (nId == m_nId)
        return;
    CString strPrompt;
    // The prompt is loaded before m_nId changes. Ids of 0 or below load nothing, so the texts from
    // the previous id stay.
    if (nId > 0 && ToolkitResourceManager::Instance()->LoadString(&strPrompt, (UINT)nId))
        SetPrompt(strPrompt);
    m_nId = nId;
}

void CQXPControl::SetPrompt(const CString& strPrompt)
{
    if (strPrompt.IsEmpty())
        return;
    CString parts[4];
    SplitPrompt(strPrompt, parts, 4);
    if (strPrompt.Find('\n') >= 0) {
        m_strTooltipText = parts[1];
        m_strDescriptionText = parts[0];
    } else {
        m_strTooltipText = strPrompt;
        m_strDescriptionText = strPrompt;
    }
    // The caption is filled only when empty: from part 2, else from the tooltip just set. For
    // example, "Opens a file\nOpen" on a control without a caption gives the caption "Open".
    if (m_strCaption.IsEmpty())
        m_strCaption = !parts[2].IsEmpty() ? parts[2] : m_strTooltipText;
    if (m_strKeyboardTip.IsEmpty())
        m_strKeyboardTip = parts[3];
}

void CQXPControl::SetIconId(int nId)
{
    if (nId == m_nIconId)
        return;
    m_nIconId = nId;
    RedrawParent();
}

void CQXPControl::SetStyle(int nStyle)
{
    if (nStyle == m_buttonStyle)
        return;
    m_buttonStyle = nStyle;
    DelayLayoutParent();
}

void CQXPControl::SetWidth(int nWidth)
{
    if (nWidth == m_nWidth)
        return;
    m_nWidth = nWidth;
    DelayLayoutParent();
}

void CQXPControl::SetHeight(int nHeight)
{
    if (nHeight == m_nHeight)
        return;
    m_nHeight = nHeight;
    DelayLayoutParent();
}

void CQXPControl::SetDefaultItem(BOOL bDefault)
{
    if (bDefault == m_bDefaultItem)
        return;
    m_bDefaultItem = bDefault;
    DelayLayoutParent();
}

void CQXPControl::SetRarelyUsed(BOOL bRarelyUsed)
{
    m_bRarelyUsed = bRarelyUsed;
    // Clearing the rarely-used state also clears the qxpHideExpand bit directly, without
    // requesting a layout.
    if (!bRarelyUsed)
        m_dwHideFlags &= ~(DWORD)qxpHideExpand;
}

void CQXPControl::ResetCustomization()
{
    // Nothing happens unless something was customized; otherwise the bar recalculates its layout
    // at once rather than through a delayed layout.
    if (m_nCustomIconId == 0 && m_strCustomCaption.IsEmpty() && m_buttonCustomStyle == -1)
        return;
    m_nCustomIconId = 0;
    m_strCustomCaption.Empty();
    m_buttonCustomStyle = -1;
    if (m_pParent)
        m_pParent->OnRecalcLayout();
}

void CQXPControl::SetAction(CQXPControlAction* pAction)
{
    if (pAction == m_pAction)
        return;
    // The old action is unlinked before the new one is linked, and AddControl then resets this
    // control's own texts and states.
    if (m_pAction)
        m_pAction->RemoveControl(this);
    m_pAction = pAction;
    if (pAction)
        pAction->AddControl(this);
}

CQXPCommandBars* CQXPControl::GetCommandBars() const
{
    if (m_pParent)
        return m_pParent->GetCommandBars();
    return m_pControls ? m_pControls->GetCommandBars() : NULL;
}

BOOL CQXPControl::IsCustomizeMode() const
{
    // A control on no bar is never in customize mode.
    return m_pParent ? m_pParent->IsCustomizeMode() : FALSE;
}

CQXPThemePainter* CQXPControl::GetPaintManager() const
{
    if (m_pParent)
        return m_pParent->GetPaintManager();
    // Without a bar, the painter comes from the control collection's command bars, and otherwise
    // from the global paint manager.
    CQXPCommandBars* pCommandBars = m_pControls ? m_pControls->GetCommandBars() : NULL;
    return pCommandBars ? pCommandBars->GetPaintManager() : GetGlobalPaintManager();
}

BOOL CQXPControl::IntersectsBarRect() const
{
    // Only a bar whose composited frame area is active counts; the result is TRUE when the
    // control's rectangle overlaps that area.
    if (!m_pParent || !m_pParent->HasCompositedFrameArea() || !m_pParent->IsFrameComposited())
        return FALSE;
    CRect rcMeet;
    return rcMeet.IntersectRect(m_pParent->GetCompositedFrameArea(), m_rcControl);
}

CQXPImageManager* CQXPControl::GetImageManager() const
{
    if (m_pParent)
        return m_pParent->GetImageManager();
    CQXPCommandBars* pCommandBars = m_pControls ? m_pControls->GetCommandBars() : NULL;
    return pCommandBars ? pCommandBars->GetImageManager() : GetGlobalImageManager();
}

void CQXPControl::RedrawParent(BOOL bAnimate)
{
    // Hidden controls and controls on no bar are not redrawn; otherwise only the control's
    // rectangle is redrawn.
    if (m_pParent && IsVisible(0))
        m_pParent->Redraw(&m_rcControl, bAnimate);
}

void CQXPControl::DelayLayoutParent()
{
    if (m_pParent)
        m_pParent->DelayLayout();
}

BOOL CQXPControl::OnSetSelected(int bSelected)
{
    if (bSelected == m_nSelected)
        return FALSE;
    // Selection values 2 and 3 close a popup opened by another control of the same bar before this
    // control takes the selection.
    if ((bSelected == 2 || bSelected == 3) && m_pParent && m_pParent->GetPopupedIndex() != -1 &&
        m_pParent->GetPopupedIndex() != m_nIndex)
        m_pParent->SetPopuped(-1);
    m_nSelected = bSelected;
    if (m_pParent)
        m_pParent->OnControlSelected(bSelected, this);
    // A disabled control outside customize mode is not redrawn when it becomes selected with value
    // 1. Any redraw is animated only when the selection is cleared.
    if (GetEnabled() || IsCustomizeMode())
        RedrawParent(bSelected == 0);
    else if (bSelected == 0 || bSelected == 2 || bSelected == 3)
        RedrawParent(bSelected == 0);
    return TRUE;
}

int CQXPControl::GetIconSizeForImage() const
{
    // Without a bar, images are requested at width 16.
    return m_pParent ? m_pParent->GetIconSize().cx : 16;
}

CQXPIconImage* CQXPControl::GetImage(int nWidth) const
{
    int nIconId = GetIconId();
    // An icon id of 0 means there is no image, and the image manager is not asked.
    if (nIconId == 0)
        return NULL;
    return GetImageManager()->GetImage((UINT)nIconId, nWidth);
}

CQXPBarView* CQXPControl::GetParentBar() const
{
    return m_pParent;
}

CSize CQXPControl::GetSize(CDC* pDC)
{
    CQXPThemePainter* pPaintManager = GetPaintManager();
    // The same paint-manager routine both measures and paints: FALSE returns the size without
    // drawing, and Draw passes TRUE.
    return pPaintManager->DrawControl(pDC, this, FALSE);
}

void CQXPControl::Draw(CDC* pDC)
{
    CQXPThemePainter* pPaintManager = GetPaintManager();
    pPaintManager->DrawControl(pDC, this, TRUE);
}

LRESULT CQXPControl::NotifySite(UINT nCode)
{
    // A control on no bar sends nothing and returns 0.
    if (!m_pParent)
        return 0;
    NMQXPCONTROL nm;
    return NotifySite(m_pParent->GetOwnerSite(), nCode, &nm);
}

LRESULT CQXPControl::NotifySite(CWnd* pSite, UINT nCode, NMQXPCONTROL* pNM)
{
    // A NULL site falls back to the bar's owner site.
    if (!pSite) {
        if (!m_pParent)
            return 0;
        pSite = m_pParent->GetOwnerSite();
    }
    if (!pSite || !::IsWindow(pSite->GetSafeHwnd()))
        return 0;
    pNM->hdr.hwndFrom = NULL;
    // The notify header carries the control id and code but no source window; the structure also
    // points back to this control.
    pNM->hdr.idFrom = (UINT_PTR)m_nId;
    pNM->hdr.code = nCode;
    pNM->pControl = this;
    LRESULT lResult = pSite->SendMessage(WM_COMMANDBARS_CONTROLNOTIFY, (WPARAM)m_nId, (LPARAM)pNM);
    if (lResult)
        return lResult;
    // A permanent framework window may take the notification in its command
    // routing (ON_NOTIFY with the control id).
    CWnd* pPermanent = CWnd::FromHandlePermanent(pSite->GetSafeHwnd());
    if (!pPermanent)
        return 0;
    LRESULT lNotifyResult = 0;
    AFX_NOTIFY notify;
    notify.pResult = &lNotifyResult;
    notify.pNMHDR = &pNM->hdr;
    // MAKELONG(nCode, WM_NOTIFY) is how MFC command routing expects a notification, so ON_NOTIFY
    // handlers for this id receive it and their result is returned.
    if (pPermanent->OnCmdMsg((UINT)m_nId, MAKELONG(nCode, WM_NOTIFY), &notify, NULL))
        return lNotifyResult;
    return 0;
}

void CQXPControl::FireCommand(CWnd* pTarget)
{
    if (!pTarget || !::IsWindow(pTarget->GetSafeHwnd()))
        return;
    NMQXPCONTROL nm;
    // A WM_COMMAND with the control id is sent only when no handler returned a nonzero result for
    // QXP_CN_EXECUTE.
    if (NotifySite(pTarget, QXP_CN_EXECUTE, &nm) == 0)
        pTarget->SendMessage(WM_COMMAND, (WPARAM)m_nId, 0);
}

void CQXPControl::OnExecute()
{
    ToolkitSoundThread::Instance()->Play(qxpSoundMenuCommand);
    CQXPCommandBar* pParent = m_pParent;
    // A pressed value of 2 is kept during execution on bars outside the popup position; on popups
    // it is 0.
    int nPressed = (pParent && pParent->GetPosition() == qxpBarPopup) ? 0 : 2;
    CQXPCommandBar* pRoot = pParent ? pParent->GetRootParent() : NULL;
    CWnd* pTarget = pParent ? pParent->GetOwnerSite() : NULL;
    CQXPCommandBars* pCommandBars = pParent ? pParent->GetCommandBars() : NULL;

    if (pRoot && pRoot->m_pReturnCmd) {
        // A popup tracked to return the chosen command: hand the id over and
        // send nothing.
        int* pReturnCmd = pRoot->m_pReturnCmd;
        *pReturnCmd = m_nId;
        // Recursively tracked popups leave tracking mode; otherwise the manager closes all popups.
        if (pRoot->m_bRecursePopup)
            pRoot->SetTrackingMode(FALSE);
        else if (pCommandBars)
            pCommandBars->ClosePopups();
        else
            pRoot->SetTrackingMode(FALSE);
        return;
    }

    if (pCommandBars) {
        if (m_nId != 0)
            pCommandBars->SetCommandUsed(m_nId);
        // The control that opened this popup is recorded as used too.
        CQXPPopupBar* pPopup = dynamic_cast<CQXPPopupBar*>(pParent);
        if (pPopup && pPopup->m_pControlPopup && pPopup->m_pControlPopup->GetID() != 0)
            pCommandBars->SetCommandUsed(pPopup->m_pControlPopup->GetID());
    }

    // The extra reference keeps this control alive through the command handler until
    // InternalRelease at the end.
    InternalAddRef();
    // Popups are closed before the command is fired, so the handler runs with the menus already
    // gone.
    if (m_bCloseSubMenuOnClick) {
        if (pRoot && pRoot->m_bRecursePopup)
            pRoot->SetTrackingMode(FALSE);
        else if (pCommandBars)
            pCommandBars->ClosePopups();
        else {
            // A menu without a manager (shown for another window) closes
            // through the thread's tracked bars.
            ToolkitMouseManager::GetInstance()->SendTrackLost();
        }
    }
    if (m_nId != 0) {
        // The control shows the pressed state while its command runs.
        m_nPressed = nPressed;
        FireCommand(pTarget);
        // The command may have removed this control from its bar or
        // destroyed the bar: only a parent that is still ours is touched.
        if (!m_bCloseSubMenuOnClick || m_nPressed != 0) {
            m_nPressed = 0;
            if (m_pParent && m_pParent == pParent && ::IsWindow(m_pParent->GetSafeHwnd())) {
                m_pParent->OnIdleUpdateCmdUI(0, 0);
                RedrawParent(TRUE);
            }
        }
    }
    InternalRelease();
}

void CQXPControl::OnMouseHover()
{
    CQXPCommandBar* pParent = m_pParent;
    // Nothing is done unless the bar has a popup open.
    if (!pParent || pParent->GetPopupedIndex() == -1)
        return;
    // The bar tracked with a popup open (mode 2): once that popup is closed
    // here, a bar that is no popup itself has nothing left to track for.
    BOOL bTrackingWithPopup = pParent->IsTrackingMode() == 2;
    // The extra reference keeps the bar alive while its popup is closed and tracking ends.
    pParent->InternalAddRef();
    if (pParent->SetPopuped(-1) && bTrackingWithPopup && pParent->GetPosition() != qxpBarPopup)
        pParent->SetTrackingMode(FALSE, TRUE, FALSE);
    pParent->InternalRelease();
}

void CQXPControl::OnClick(BOOL bKeyboard, CPoint pt)
{
    (void)bKeyboard;
    (void)pt;
}

void CQXPControl::TrackPress(CRect rcTrack)
{
    CQXPCommandBar* pBar = m_pParent;
    if (!pBar || !::IsWindow(pBar->GetSafeHwnd()))
        return;
    // An empty tracking rectangle means the control's own rectangle.
    if (rcTrack.IsRectEmpty())
        rcTrack = m_rcControl;
    HWND hWndBar = pBar->GetSafeHwnd();

    pBar->SetSelected(m_nIndex, 0);
    m_nPressed = 1;
    RedrawParent(TRUE);
    InternalAddRef();

    BOOL bAutoRepeat = m_nExecuteOnPressInterval > 0;
    CWnd* pTarget = pBar->GetOwnerSite();
    ::SetCapture(hWndBar);
    if (bAutoRepeat) {
        ::SetTimer(hWndBar, QXP_TID_AUTOREPEAT, (UINT)m_nExecuteOnPressInterval, NULL);
        FireCommand(pTarget);
    }

    BOOL bSuccess = FALSE;
    BOOL bMoved = FALSE;
    CPoint ptLast(0, 0);
    while (::GetCapture() == hWndBar) {
        // The parent is checked before and after GetMessage, because any dispatched message may
        // move the control to another bar or off every bar.
        if (m_pParent != pBar)
            break;
        MSG msg;
        if (!::GetMessageA(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (m_pParent != pBar)
            break;
        if (msg.message == WM_LBUTTONUP) {
            // The press succeeds on button release only if the control is still selected and the
            // pointer either never moved or last stood inside rcTrack.
            bSuccess = m_nSelected != 0 && (!bMoved || rcTrack.PtInRect(ptLast));
            break;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hWndBar && msg.wParam == QXP_TID_AUTOREPEAT) {
            // Repeats fire only while the pointer is over the control, that is, while it is
            // selected.
            if (m_nSelected)
                FireCommand(pTarget);
            continue;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hWndBar) {
            // Coordinates are read as signed, so positions left of or above the bar stay negative.
            // The selection follows whether the point lies inside rcTrack.
            ptLast = CPoint((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
            bMoved = TRUE;
            if (OnSetSelected(rcTrack.PtInRect(ptLast) ? 1 : 0) && IsVisible(0))
                pBar->Redraw(&m_rcControl);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::IsWindow(hWndBar) && bAutoRepeat)
        ::KillTimer(hWndBar, QXP_TID_AUTOREPEAT);
    BOOL bStillOurs = m_pParent == pBar && ::IsWindow(hWndBar);
    // A pressed value of 2 survives only a successful, non-repeating press on a live bar outside
    // the popup position; OnExecute later clears it.
    m_nPressed = (bSuccess && !bAutoRepeat && bStillOurs && pBar->GetPosition() != qxpBarPopup) ? 2 : 0;
    if (::GetCapture() == hWndBar)
        ::ReleaseCapture();

    // The selection is cleared, and the index is recorded as the bar's last status index.
    if (bStillOurs && m_nSelected) {
        pBar->SetSelected(-1, 0);
        m_nSelected = 0;
        pBar->m_nLastStatusIndex = m_nIndex;
    }
    // An auto-repeat press has already fired its commands, so release never executes again.
    if (!bSuccess || bAutoRepeat || !bStillOurs) {
        m_nPressed = 0;
        RedrawParent(TRUE);
    } else {
        OnExecute();
        if (m_nPressed != 0) {
            m_nPressed = 0;
            RedrawParent(TRUE);
        }
    }
    InternalRelease();
}

BOOL CQXPControl::Compare(CQXPControl* pOther)
{
    // Controls of different runtime classes are never equal.
    if (!pOther || GetRuntimeClass() != pOther->GetRuntimeClass())
        return FALSE;
    // The style compared is the one the control shows (its own, else the
    // layout's or the bar's default); a stored copy that sits on no bar is
    // taken as shown on the other's bar. The image ids are no part of it,
    // but a picture the user changed is.
    const CQXPCommandBar* pBar = m_pParent ? m_pParent : pOther->m_pParent;
    return m_controlType == pOther->m_controlType && m_nId == pOther->m_nId && m_dwFlags == pOther->m_dwFlags &&
           m_bBeginGroup == pOther->m_bBeginGroup && GetStyleOnBar(pBar) == pOther->GetStyleOnBar(pBar) &&
           m_strCaption == pOther->m_strCaption && m_strTooltipText == pOther->m_strTooltipText &&
           m_strDescriptionText == pOther->m_strDescriptionText &&
           m_strCustomCaption == pOther->m_strCustomCaption && m_strParameter == pOther->m_strParameter &&
           m_buttonCustomStyle == pOther->m_buttonCustomStyle && m_nCustomIconId == pOther->m_nCustomIconId &&
           (m_dwHideFlags & qxpHideCustomize) == (pOther->m_dwHideFlags & qxpHideCustomize) &&
           m_nWidth == pOther->m_nWidth;
}

void CQXPControl::Copy(CQXPControl* pControl, BOOL bRecursive)
{
    (void)bRecursive;
    m_nId = pControl->m_nId;
    // SetAction runs first because AddControl resets the texts and states; the assignments below
    // then overwrite them with the source's values.
    SetAction(pControl->m_pAction);
    m_nTag = pControl->m_nTag;
    m_dwFlags = pControl->m_dwFlags;
    m_controlType = pControl->m_controlType;
    m_strCaption = pControl->m_strCaption;
    m_strShortcutText = pControl->m_strShortcutText;
    m_strShortcutTextAuto = pControl->m_strShortcutTextAuto;
    m_strTooltipText = pControl->m_strTooltipText;
    m_strDescriptionText = pControl->m_strDescriptionText;
    m_strParameter = pControl->m_strParameter;
    m_strKeyboardTip = pControl->m_strKeyboardTip;
    m_nCustomIconId = pControl->m_nCustomIconId;
    m_nIconId = pControl->m_nIconId;
    m_nHelpId = pControl->m_nHelpId;
    m_bTemporary = pControl->m_bTemporary;
    m_strCustomCaption = pControl->m_strCustomCaption;
    m_strCategory = pControl->m_strCategory;
    m_dwHideFlags = pControl->m_dwHideFlags;
    m_bDefaultItem = pControl->m_bDefaultItem;
    m_bEnabled = pControl->m_bEnabled;
    m_bChecked = pControl->m_bChecked;
    m_buttonCustomStyle = pControl->m_buttonCustomStyle;
    m_buttonStyle = pControl->m_buttonStyle;
    // A fixed width is never below what this control can be made (0 stays:
    // the control is measured).
    m_nWidth = pControl->m_nWidth;
    if (m_nWidth > 0 && m_nWidth < GetCustomizeMinWidth())
        m_nWidth = GetCustomizeMinWidth();
    m_nHeight = pControl->m_nHeight;
    m_bBeginGroup = pControl->m_bBeginGroup;
    m_bCloseSubMenuOnClick = pControl->m_bCloseSubMenuOnClick;
    m_nExecuteOnPressInterval = pControl->m_nExecuteOnPressInterval;
    m_mapDocTemplatesAssigned = pControl->m_mapDocTemplatesAssigned;
    m_mapDocTemplatesExcluded = pControl->m_mapDocTemplatesExcluded;
}

CQXPControl* CQXPControl::Clone(BOOL bRecursive)
{
    // The clone has the same runtime class as this control; NULL is returned if it cannot be
    // created.
    CQXPControl* pClone = QxpCreateObjectAs<CQXPControl>(GetRuntimeClass());
    if (!pClone)
        return NULL;
    pClone->Copy(this, bRecursive);
    return pClone;
}

// ===========================================================================
// CQXPControlButton

IMPLEMENT_DYNCREATE(CQXPControlButton, CQXPControl)

CQXPControlButton::CQXPControlButton()
{
    m_controlType = qxpControlButton;
}

void CQXPControlButton::OnClick(BOOL bKeyboard, CPoint pt)
{
    (void)pt;
    // Clicks on a disabled button are ignored.
    if (!GetEnabled())
        return;
    // In customize mode the bar closes its popup and clears its selection, and the click goes to
    // customization instead of executing.
    if (IsCustomizeMode()) {
        if (m_pParent) {
            m_pParent->SetPopuped(-1);
            m_pParent->SetSelected(-1);
            OnCustomizeClick(pt);
        }
        return;
    }
    // A keyboard click executes at once, without press tracking.
    if (bKeyboard) {
        OnExecute();
        return;
    }
    // On popup bars a mouse click does nothing here; the command runs from OnLButtonUp.
    if (m_pParent && m_pParent->GetType() == qxpBarTypePopup)
        return;
    TrackPress(CRect(0, 0, 0, 0));
}

void CQXPControlButton::OnLButtonUp(CPoint pt)
{
    (void)pt;
    // The command executes on button release only for enabled buttons on popup-type bars or bars
    // in the popup position.
    if (GetEnabled() && m_pParent &&
        (m_pParent->GetType() == qxpBarTypePopup || m_pParent->GetPosition() == qxpBarPopup))
        OnExecute();
}
