// The control collection: creation by type, insertion and removal, finding,
// keyboard stepping, change detection and menu conversion.

#include <qx/commandbars.h>
#include <qx/popup.h>
#include <qx/custom.h>
#include <qx/listcontrols.h>
#include <qx/controlcombo.h>
#include <qx/controledit.h>
#include <qx/resourcemgr.h>
#include <qx/gallery.h>

#include <algorithm>
#include <cstdlib>

// Lets both classes be created from their runtime class, which AddCopy and Duplicate use through
// GetRuntimeClass.
IMPLEMENT_DYNCREATE(CQXPControls, CCmdTarget)
IMPLEMENT_DYNCREATE(CQXPOriginalControls, CQXPControls)

CQXPControls::CQXPControls()
    : m_bOriginalControls(FALSE), m_pParent(NULL), m_pCommandBars(NULL), m_pOriginalControls(NULL)
{
}

CQXPControls::~CQXPControls()
{
    // Every control is released first, then the reference held on the original snapshot.
    RemoveAll();
    if (m_pOriginalControls)
        m_pOriginalControls->InternalRelease();
    m_pOriginalControls = NULL;
}

CQXPCommandBars* CQXPControls::GetCommandBars() const
{
    // A parent's command bars take precedence; m_pCommandBars serves collections without a parent,
    // such as the copies made by CreateOriginalControls and Duplicate.
    return m_pParent ? m_pParent->GetCommandBars() : m_pCommandBars;
}

void CQXPControls::SetParent(CQXPCommandBar* pParent)
{
    m_pParent = pParent;
    // Every control is pointed at the new parent again, and the parent's selection is reset.
    if (!m_arrControls.empty())
        RefreshIndexes();
}

CWnd* CQXPControls::GetSite() const
{
    if (m_pParent)
        return m_pParent->GetSite();
    CQXPCommandBars* pCommandBars = GetCommandBars();
    return pCommandBars ? pCommandBars->GetSite() : NULL;
}

// ---------------------------------------------------------------------------
// Creating

namespace {

// The three types of the plain popup control: popup, button popup, split button.
bool IsPopupType(int controlType)
{
    return controlType == qxpControlPopup || controlType == qxpControlButtonPopup ||
           controlType == qxpControlSplitButtonPopup;
}

} // namespace

// Returns NULL for an unknown type, and for a custom control that would come from a menu.
CQXPControl* AFXAPI CQXPControls::CreateControlOfType(int controlType, int nId, BOOL bFromMenu,
                                                      const CString& strCaption)
{
    switch (controlType) {
    case qxpControlButton:
        // The list placeholders. A menu names the recent files by their
        // first command, Add by its own id; the object verbs only come from
        // a menu item with their marker caption.
        if (nId == QXP_ID_WINDOWLIST)
            return new CQXPControlWindowList;
        if (nId == QXP_ID_WORKSPACEACTIONS)
            return new CQXPControlWorkspaceActions;
        if (nId == QXP_ID_TOOLBARSLIST)
            return new CQXPControlToolbars;
        // The same id can give different results: QXP_ID_FIRST_MRU gives the recent-file list from
        // a menu but a plain button through Add.
        if (nId == (bFromMenu ? QXP_ID_FIRST_MRU : QXP_ID_RECENTFILELIST))
            return new CQXPControlRecentFileList;
        if (bFromMenu && nId == QXP_ID_OLEITEMS && strCaption == QXP_OLEITEMS_CAPTION)
            return new CQXPControlOleItems;
        return new CQXPControlButton;
    case qxpControlLabel:
        return new CQXPControlLabel;
    case qxpControlCheckBox:
        return new CQXPControlCheckBox;
    case qxpControlRadioButton:
        return new CQXPControlRadioButton;
    case qxpControlPopup:
    case qxpControlButtonPopup:
    case qxpControlSplitButtonPopup:
        // All three popup types share one class; callers store the requested type in m_controlType
        // to tell them apart.
        return new CQXPControlPopup;
    case qxpControlCustom:
        return bFromMenu ? NULL : new CQXPControlCustom;
    case qxpControlComboBox:
        return new CQXPControlComboBox;
    case qxpControlEdit:
        return new CQXPControlEdit;
    case qxpControlGallery:
        return new CQXPControlGallery;
    default:
        return NULL;
    }
}

// The site may supply its own bar through a message. It is used only when the message returns
// nonzero and the bar is a CQXPPopupBar; otherwise a default popup bar is created for the command
// bars.
CQXPCommandBar* CQXPControls::CreatePopupBarFor(const CString& strCaption, int nId)
{
    CWnd* pSite = GetSite();
    if (pSite && ::IsWindow(pSite->GetSafeHwnd())) {
        QXP_CREATEBAR_RECORD rec;
        rec.pCommandBar = NULL;
        rec.bPopup = TRUE;
        rec.nReserved[0] = rec.nReserved[1] = rec.nReserved[2] = 0;
        rec.strCaption = strCaption;
        rec.nID = nId;
        if (pSite->SendMessage(WM_COMMANDBARS_CREATECOMMANDBAR, 0, (LPARAM)&rec) != 0 && rec.pCommandBar &&
            dynamic_cast<CQXPPopupBar*>(rec.pCommandBar) != NULL)
            return rec.pCommandBar;
    }
    CQXPCommandBar* pBar = CQXPPopupBar::CreateForOwner(GetCommandBars());
    return pBar;
}

CQXPControl* CQXPControls::Add(int controlType, int nId, const CString& strParameter, int nBefore, BOOL bTemporary)
{
    // Types outside qxpControlButton to qxpControlRadioButton are rejected before anything is
    // created.
    if (controlType < qxpControlButton || controlType > qxpControlRadioButton)
        return NULL;
    // Passing FALSE means a custom type creates a CQXPControlCustom, and the list placeholders are
    // picked by Add's own ids.
    CQXPControl* pControl = CreateControlOfType(controlType, nId, FALSE, CString());
    if (!pControl)
        return NULL;
    // A custom control keeps its own class's type.
    if (controlType != qxpControlCustom)
        pControl->m_controlType = controlType;
    // Only the popup types get a popup bar here: a combo box or a gallery
    // made its own drop-down when it was constructed, and keeps it.
    CQXPControlPopup* pPopup = IsPopupType(controlType) ? dynamic_cast<CQXPControlPopup*>(pControl) : NULL;
    if (pPopup) {
        CQXPCommandBar* pBar = NULL;
        CString strCaption;
        // A menu resource with the control's own id, if any, gives the popup its caption (the
        // first item's text) and its items (that item's submenu).
        HMENU hMenu = nId > 0 ? ::LoadMenuA(ToolkitResourceManager::Instance()->GetResourceHandle(),
                                            MAKEINTRESOURCEA(nId))
                              : NULL;
        HMENU hSubMenu = NULL;
        if (hMenu) {
            hSubMenu = ::GetSubMenu(hMenu, 0);
            strCaption = ToolkitResourceManager::GetMenuString(hMenu, 0);
            pBar = CreatePopupBarFor(strCaption, nId);
            pPopup->m_strCaption = strCaption;
            if (pBar && hSubMenu) {
                CMenu menu;
                menu.Attach(hSubMenu);
                pBar->LoadMenu(&menu, TRUE);
                menu.Detach();
            }
            ::DestroyMenu(hMenu);
        }
        // Without such a resource, or when no bar came from it, the popup gets an empty default
        // popup bar.
        if (!pBar)
            pBar = CQXPPopupBar::CreateForOwner(GetCommandBars());
        pPopup->SetCommandBar(pBar);
        if (pBar)
            pBar->InternalRelease();
    }
    return AddControl(pControl, nId, strParameter, nBefore, bTemporary);
}

CQXPControl* CQXPControls::AddControl(CQXPControl* pControl, int nId, const CString& strParameter, int nBefore,
                                      BOOL bTemporary)
{
    // An action found for nId wins over a bare id, but a control that already has an action keeps
    // it.
    pControl->m_strParameter = strParameter;
    pControl->m_bTemporary = bTemporary;
    CQXPCommandBars* pCommandBars = GetCommandBars();
    CQXPControlAction* pAction = pCommandBars ? pCommandBars->FindAction(nId) : NULL;
    if (!pControl->GetAction()) {
        if (pAction)
            pControl->SetAction(pAction);
        else
            pControl->SetID(nId);
    }
    return InsertAt(pControl, nBefore);
}

CQXPControl* CQXPControls::InsertAt(CQXPControl* pControl, int nIndex)
{
    // Any out-of-range index, including -1, appends. For example, with 3 controls an index of 7
    // becomes 3.
    if (nIndex < 0 || nIndex > (int)m_arrControls.size())
        nIndex = (int)m_arrControls.size();
    m_arrControls.insert(m_arrControls.begin() + nIndex, pControl);
    OnControlAdded(pControl);
    return pControl;
}

CQXPControl* CQXPControls::AddCopy(CQXPControl* pControl, int nBefore, BOOL bRecursive)
{
    CQXPControl* pCopy = QxpCreateObjectAs<CQXPControl>(pControl->GetRuntimeClass());
    if (!pCopy)
        return NULL;
    // The copy is inserted before Copy runs, so it already has its collection, index and parent.
    InsertAt(pCopy, nBefore);
    pCopy->Copy(pControl, bRecursive);
    return pCopy;
}

CQXPControl* CQXPControls::ChangeControlType(CQXPControl* pControl, int controlType)
{
    if (!pControl)
        return NULL;
    // Switching between popup types only relabels the control. Any other change builds a new
    // control right after the old one, copies the old one into it, and removes the old one.
    if (IsPopupType(pControl->m_controlType) && IsPopupType(controlType)) {
        pControl->m_controlType = controlType;
        return pControl;
    }
    // Inserting at m_nIndex + 1 places the new control after the old one; once the old one is
    // removed, the new one holds its index.
    CQXPControl* pNew = Add(controlType, 0, CString(), pControl->m_nIndex + 1, FALSE);
    if (!pNew)
        return NULL;
    // Popup classes show the requested popup kind; every other class keeps
    // the type its own constructor gives (a custom control is a button).
    int nType = controlType;
    if (!dynamic_cast<CQXPControlPopup*>(pNew)) {
        // A throwaway object of the same class is made only to read the type its constructor sets,
        // and is then released.
        if (CQXPControl* pModel = QxpCreateObjectAs<CQXPControl>(pNew->GetRuntimeClass())) {
            nType = pModel->m_controlType;
            pModel->InternalRelease();
        }
    }
    // Copy may overwrite m_controlType, so the chosen type is set again afterwards.
    pNew->Copy(pControl, FALSE);
    pNew->m_controlType = nType;
    Remove(pControl);
    return pNew;
}

CQXPControl* CQXPControls::ChangeControlType(int nIndex, int controlType)
{
    CQXPControl* pControl = GetAt(nIndex);
    return pControl ? ChangeControlType(pControl, controlType) : NULL;
}

// ---------------------------------------------------------------------------
// Removing

void CQXPControls::Remove(CQXPControl* pControl)
{
    // Controls of another collection are ignored. A selected control clears the parent's selection
    // before anything else.
    if (!pControl || pControl->m_pControls != this)
        return;
    if (pControl->m_nSelected && m_pParent)
        m_pParent->SetSelected(-1, 0);
    int nIndex = pControl->m_nIndex;
    // The stored index must point back at this control; if it does not, nothing is removed.
    if (nIndex < 0 || nIndex >= (int)m_arrControls.size() || m_arrControls[(size_t)nIndex] != pControl)
        return;
    // A nonzero result from OnControlRemoving vetoes the removal.
    if (OnControlRemoving(pControl))
        return;
    m_arrControls.erase(m_arrControls.begin() + nIndex);
    OnControlRemoved(pControl);
    pControl->SetParent(NULL);
    // The collection's reference is dropped last, after the control is detached.
    pControl->InternalRelease();
}

void CQXPControls::Remove(int nIndex)
{
    Remove(GetAt(nIndex));
}

void CQXPControls::RemoveAll()
{
    // Working from the end means an erase never shifts controls not yet visited. The bounds check
    // covers a handler that shrank the array, and vetoed controls stay.
    for (int i = (int)m_arrControls.size() - 1; i >= 0; i--) {
        if (i >= (int)m_arrControls.size())
            continue;
        CQXPControl* pControl = m_arrControls[(size_t)i];
        if (OnControlRemoving(pControl))
            continue;
        m_arrControls.erase(m_arrControls.begin() + i);
        OnControlRemoved(pControl);
        pControl->InternalRelease();
    }
}

void CQXPControls::OnControlAdded(CQXPControl* pControl)
{
    (void)pControl;
    RefreshIndexes();
}

void CQXPControls::OnControlRemoved(CQXPControl* pControl)
{
    // The collection link is cleared before OnRemoved runs, and the remaining controls are
    // renumbered afterwards.
    pControl->m_pControls = NULL;
    pControl->OnRemoved();
    pControl->SetParent(NULL);
    RefreshIndexes();
}

void CQXPControls::RefreshIndexes()
{
    // Every control gets its position, this collection and the current parent. The parent's
    // selection is reset because indexes may have moved.
    for (size_t i = 0; i < m_arrControls.size(); i++) {
        CQXPControl* pControl = m_arrControls[i];
        pControl->m_nIndex = (int)i;
        pControl->m_pControls = this;
        pControl->SetParent(m_pParent);
    }
    if (m_pParent)
        m_pParent->ResetSelection();
}

// ---------------------------------------------------------------------------
// Finding

CQXPControl* CQXPControls::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < (int)m_arrControls.size() ? m_arrControls[(size_t)nIndex] : NULL;
}

CQXPControl* CQXPControls::FindControl(int controlType, int nId, BOOL bVisible, BOOL bRecursive) const
{
    // The search is depth-first: each control is tested before the controls of its popup bar. Type
    // 0 and id -1 match anything.
    for (CQXPControl* pControl : m_arrControls) {
        if ((controlType == 0 || pControl->m_controlType == controlType) && (!bVisible || pControl->IsVisible(0)) &&
            (nId == -1 || pControl->m_nId == nId))
            return pControl;
        if (bRecursive) {
            CQXPCommandBar* pBar = pControl->GetCommandBar();
            if (pBar) {
                CQXPControl* pFound = pBar->GetControls()->FindControl(controlType, nId, bVisible, TRUE);
                if (pFound)
                    return pFound;
            }
        }
    }
    return NULL;
}

CQXPControl* CQXPControls::FindControlById(int nId) const
{
    if (m_arrControls.empty())
        return NULL;
    // An id of -1 returns the first control.
    if (nId == -1)
        return m_arrControls.front();
    for (CQXPControl* pControl : m_arrControls)
        if (pControl->m_nId == nId)
            return pControl;
    return NULL;
}

CQXPControl* CQXPControls::HitTest(CPoint point) const
{
    // Controls are tested in array order, so the first visible one containing the point wins where
    // rectangles overlap.
    for (CQXPControl* pControl : m_arrControls)
        if (pControl->IsVisible(0) && pControl->m_rcControl.PtInRect(point))
            return pControl;
    return NULL;
}

int CQXPControls::GetNext(int nIndex, int nDirection, BOOL bSkipNoFocus, BOOL bSkipTemporary,
                          BOOL bKeepRarelyUsed) const
{
    // Steps from nIndex in nDirection and wraps at most once, skipping hidden, no-focus and
    // temporary controls. If the search comes back to nIndex, that index is returned; if it runs
    // out, -1. For example, with 4 controls, going forward from 3 tries 0, 1 and 2, then returns 3
    // if all are skipped.
    int nCount = (int)m_arrControls.size();
    if (nCount == 0)
        return -1;
    // These are the flags passed to IsVisible; bKeepRarelyUsed leaves qxpHideExpand out.
    DWORD dwSkip = bKeepRarelyUsed ? (DWORD)qxpHideScroll : (DWORD)(qxpHideScroll | qxpHideExpand);
    BOOL bFromNone = nIndex == -1;
    // Starting from -1 never wraps: forward begins at 0, backward at the last control.
    int nCandidate = (bFromNone && nDirection < 0) ? nCount - 1 : nIndex + nDirection;
    BOOL bWrapped = FALSE;
    for (;;) {
        if (nCandidate == nIndex)
            return nIndex;
        if (nCandidate >= nCount) {
            if (bWrapped || (bFromNone && nDirection > 0))
                return -1;
            nCandidate = 0;
            bWrapped = TRUE;
            if (nCandidate == nIndex)
                return nIndex;
        } else if (nCandidate < 0) {
            if (bWrapped || (bFromNone && nDirection < 0))
                return -1;
            nCandidate = nCount - 1;
            bWrapped = TRUE;
            if (nCandidate == nIndex)
                return nIndex;
        }
        CQXPControl* pControl = m_arrControls[(size_t)nCandidate];
        BOOL bSkip = !pControl->IsVisible(dwSkip) || (bSkipNoFocus && (pControl->m_dwFlags & qxpFlagSkipFocus)) ||
                     (bSkipTemporary && pControl->m_bTemporary);
        if (!bSkip)
            return nCandidate;
        nCandidate += nDirection;
    }
}

int CQXPControls::GetVisibleCount(BOOL bStrict) const
{
    // When bStrict is FALSE, qxpHideWrap is passed to IsVisible.
    DWORD dwSkip = bStrict ? 0 : (DWORD)qxpHideWrap;
    int n = 0;
    for (CQXPControl* pControl : m_arrControls)
        if (pControl->IsVisible(dwSkip))
            n++;
    return n;
}

CQXPControl* CQXPControls::GetVisibleAt(int nIndex, BOOL bStrict) const
{
    DWORD dwSkip = bStrict ? 0 : (DWORD)qxpHideWrap;
    // nIndex counts visible controls only; the post-decrement hits zero at the nIndex-th visible
    // one.
    for (CQXPControl* pControl : m_arrControls)
        if (pControl->IsVisible(dwSkip) && nIndex-- == 0)
            return pControl;
    return NULL;
}

// ---------------------------------------------------------------------------
// Change detection and copies

BOOL CQXPControls::IsEqual(CQXPControls* pOther) const
{
    if (!pOther)
        return FALSE;
    // Temporary controls on both sides are skipped and the rest are compared pair by pair. The
    // lists are equal only if both run out at the same time.
    size_t i = 0, j = 0;
    for (;;) {
        while (i < m_arrControls.size() && m_arrControls[i]->m_bTemporary)
            i++;
        while (j < pOther->m_arrControls.size() && pOther->m_arrControls[j]->m_bTemporary)
            j++;
        BOOL bEndA = i >= m_arrControls.size();
        BOOL bEndB = j >= pOther->m_arrControls.size();
        if (bEndA || bEndB)
            return bEndA && bEndB;
        if (!m_arrControls[i]->Compare(pOther->m_arrControls[j]))
            return FALSE;
        i++;
        j++;
    }
}

BOOL CQXPControls::IsChanged() const
{
    // A collection without an original snapshot always counts as changed.
    return !m_pOriginalControls || !IsEqual(m_pOriginalControls);
}

void CQXPControls::CreateOriginalControls()
{
    // The snapshot holds deep copies of the non-temporary controls. It has no parent, so its
    // command bars are set directly.
    CQXPOriginalControls* pOriginal = new CQXPOriginalControls;
    pOriginal->m_pCommandBars = GetCommandBars();
    for (CQXPControl* pControl : m_arrControls)
        if (!pControl->m_bTemporary)
            pOriginal->AddCopy(pControl, -1, TRUE);
    SetOriginalControls(pOriginal);
}

void CQXPControls::SetOriginalControls(CQXPOriginalControls* pOriginal)
{
    // Takes over the caller's reference to the snapshot and releases any previous one.
    if (m_pOriginalControls)
        m_pOriginalControls->InternalRelease();
    m_pOriginalControls = pOriginal;
}

CQXPControls* CQXPControls::Duplicate(BOOL bRecursive)
{
    // The copy has the same runtime class and only the non-temporary controls, and it gets its own
    // duplicate of the original snapshot.
    CQXPControls* pCopy = QxpCreateObjectAs<CQXPControls>(GetRuntimeClass());
    if (!pCopy)
        return NULL;
    pCopy->m_pCommandBars = GetCommandBars();
    for (CQXPControl* pControl : m_arrControls)
        if (!pControl->m_bTemporary)
            pCopy->AddCopy(pControl, -1, bRecursive);
    if (m_pOriginalControls) {
        CQXPControls* pOriginal = m_pOriginalControls->Duplicate(bRecursive);
        pCopy->SetOriginalControls(dynamic_cast<CQXPOriginalControls*>(pOriginal));
    }
    return pCopy;
}

void CQXPControls::Copy(CQXPControls* pOther, BOOL bRecursive)
{
    // Replaces all current controls. The current snapshot is replaced only when the other
    // collection has one.
    RemoveAll();
    for (CQXPControl* pControl : pOther->m_arrControls)
        if (!pControl->m_bTemporary)
            AddCopy(pControl, -1, bRecursive);
    if (pOther->m_pOriginalControls) {
        CQXPControls* pOriginal = pOther->m_pOriginalControls->Duplicate(bRecursive);
        SetOriginalControls(dynamic_cast<CQXPOriginalControls*>(pOriginal));
    }
}

// ---------------------------------------------------------------------------
// Menu conversion

BOOL CQXPControls::LoadMenu(CMenu* pMenu)
{
    return pMenu ? LoadMenu(pMenu->GetSafeHmenu()) : FALSE;
}

BOOL CQXPControls::LoadMenu(HMENU hMenu)
{
    if (!hMenu || !::IsMenu(hMenu))
        return FALSE;
    // Separators, and items with id 0 and no submenu, create no control; they make the next
    // created control begin a group. A skipped item keeps a pending separator for the next one.
    int nCount = ::GetMenuItemCount(hMenu);
    BOOL bSeparator = FALSE;
    for (int i = 0; i < nCount; i++) {
        MENUITEMINFOA info;
        ZeroMemory(&info, sizeof(info));
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        if (!::GetMenuItemInfoA(hMenu, (UINT)i, TRUE, &info))
            continue;
        if ((info.fType & MFT_SEPARATOR) || (info.wID == 0 && info.hSubMenu == NULL)) {
            bSeparator = TRUE;
            continue;
        }
        CQXPControl* pControl = AddMenuItem(hMenu, i);
        if (!pControl)
            continue;
        // Either kind of menu break starts a new row, and a bar break also begins a group; a
        // pending separator then forces a group in any case.
        if (info.fType & (MFT_MENUBREAK | MFT_MENUBARBREAK)) {
            pControl->m_dwFlags |= qxpFlagWrapRow;
            pControl->SetBeginGroup((info.fType & MFT_MENUBARBREAK) ? TRUE : FALSE);
        }
        if (bSeparator) {
            pControl->SetBeginGroup(TRUE);
            bSeparator = FALSE;
        }
        // Checked and disabled states are copied only to controls without an action.
        if (!pControl->GetAction()) {
            if (info.fState & MFS_CHECKED)
                pControl->SetChecked(1);
            if (info.fState & (MFS_GRAYED | MFS_DISABLED))
                pControl->SetEnabled(FALSE);
        }
    }
    return TRUE;
}

CQXPControl* CQXPControls::AddMenuItem(HMENU hMenu, int nIndex)
{
    HMENU hSubMenu = ::GetSubMenu(hMenu, nIndex);
    UINT nItemId = hSubMenu ? 0 : ::GetMenuItemID(hMenu, nIndex);
    // GetMenuDefaultItem's result is compared with the position, so an item is the default only
    // when its position matches.
    BOOL bDefault = (int)::GetMenuDefaultItem(hMenu, TRUE, GMDI_USEDISABLED) == nIndex;
    if (nItemId == 0xFF00)
        return NULL;
    int nId = (int)nItemId;

    CString strCaption = ToolkitResourceManager::GetMenuString(hMenu, nIndex);
    if (hSubMenu) {
        // A submenu caption with a tab and a nonzero number after it takes that number as its id.
        // For example, "&File\t123" gives id 123 and caption "&File", while "Edit\tabc" stays as
        // it is. A tab at position 0 is ignored.
        int nTab = strCaption.Find('\t');
        if (nTab > 0) {
            CString strNumber = strCaption.Mid(nTab + 1);
            char* pEnd = NULL;
            long lValue = strtol(strNumber, &pEnd, 10);
            if (lValue != 0 && pEnd && *pEnd == '\0' && !strNumber.IsEmpty()) {
                nId = (int)lValue;
                strCaption = strCaption.Left(nTab);
            }
        }
    }

    CWnd* pSite = GetSite();
    CQXPCommandBars* pCommandBars = GetCommandBars();
    int controlType = hSubMenu ? qxpControlPopup : qxpControlButton;
    int nStyle = 0;
    CQXPControl* pControl = NULL;

    // The site may supply the control itself or change the caption, type, style and id; its
    // changes count only when the message returns nonzero.
    QXP_CREATECONTROL_RECORD rec;
    rec.nID = nId;
    rec.pControl = NULL;
    rec.nReserved = 0;
    rec.nIndex = nIndex;
    rec.hMenu = hMenu;
    rec.pCommandBar = m_pParent;
    rec.strCaption = strCaption;
    rec.controlType = controlType;
    rec.buttonStyle = 0;
    if (pSite && ::IsWindow(pSite->GetSafeHwnd()) &&
        pSite->SendMessage(WM_COMMANDBARS_CREATECONTROL, 0, (LPARAM)&rec) != 0) {
        strCaption = rec.strCaption;
        controlType = rec.controlType;
        nStyle = rec.buttonStyle;
        nId = rec.nID;
        pControl = rec.pControl;
    }

    if (!pControl) {
        pControl = CreateControlOfType(controlType, nId, TRUE, strCaption);
        if (!pControl)
            return NULL;
        pControl->m_controlType = controlType;
        // The popup's bar loads the item's submenu or, when there is no submenu but a positive id,
        // the menu resource with that id.
        if (CQXPControlPopup* pPopup = dynamic_cast<CQXPControlPopup*>(pControl)) {
            CQXPCommandBar* pBar = CreatePopupBarFor(strCaption, nId);
            if (pBar) {
                pBar->SetTitle(QxpStripMnemonics(strCaption));
                if (hSubMenu) {
                    CMenu menu;
                    menu.Attach(hSubMenu);
                    pBar->LoadMenu(&menu, FALSE);
                    menu.Detach();
                } else if (nId > 0) {
                    HMENU hRes = ::LoadMenuA(ToolkitResourceManager::Instance()->GetResourceHandle(),
                                             MAKEINTRESOURCEA(nId));
                    if (hRes) {
                        CMenu menu;
                        menu.Attach(::GetSubMenu(hRes, 0));
                        pBar->LoadMenu(&menu, FALSE);
                        menu.Detach();
                        ::DestroyMenu(hRes);
                    }
                }
                pPopup->SetCommandBar(pBar);
                pBar->InternalRelease();
            }
        }
    }
    // The site's style is applied only when it is nonzero and differs from the control's.
    if (nStyle != pControl->m_buttonStyle && nStyle != 0)
        pControl->SetStyle(nStyle);

    if (!pControl->GetAction()) {
        // Like AddControl, but a found action with an empty caption also takes the menu caption.
        CQXPControlAction* pAction = pCommandBars ? pCommandBars->FindAction(nId) : NULL;
        if (pAction) {
            if (pAction->GetCaption().IsEmpty())
                pAction->SetCaption(strCaption);
            pControl->SetAction(pAction);
        } else {
            pControl->SetID(nId);
            pControl->SetCaption(strCaption);
        }
    }
    if (bDefault)
        pControl->m_bDefaultItem = TRUE;

    // The control is appended, and the site is then told through the same record, which now
    // carries the control.
    Append(pControl);
    if (pSite && ::IsWindow(pSite->GetSafeHwnd())) {
        rec.pControl = pControl;
        pSite->SendMessage(WM_COMMANDBARS_CONTROLCREATED, 0, (LPARAM)&rec);
    }
    return pControl;
}
