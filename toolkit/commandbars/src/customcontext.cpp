// customcontext.cpp - the context menu of a control while customizing:
// its states per control kind, the stock picture palette, and the commands
// on the selected control (reset, delete, name, button pictures, styles,
// groups).
#include <qx/buttoneditor.h>
#include <qx/commandbars.h>
#include <qx/controledit.h>
#include <qx/customize.h>
#include <qx/images.h>
#include <qx/popup.h>
#include <qx/resourcemgr.h>

#include <cmath>

// ===========================================================================
// States

namespace {

// The button styles of a control (GetStyle, CustomStyle).
const int kStyleDefault = 0;
const int kStyleCaption = 1;
// kStyleIcon counts as the default style in QxpCustomizeCommandState, so a control that shows only
// its picture has Default Style checked and neither of the other two styles.
const int kStyleIcon = 2;
const int kStyleIconAndCaption = 3;

// A picture here means a selected control whose type lies between qxpControlButton and
// qxpControlSplitButtonPopup, inclusive, and whose icon id is above zero. The copy, edit and
// change-picture commands and all three style commands need one.
BOOL HasPicture(const QXPCustomizeControlFacts& f)
{
    return f.bSelected && f.nType >= qxpControlButton && f.nType <= qxpControlSplitButtonPopup && f.nIconId > 0;
}

} // namespace

// Copies the state of the selected control into plain values, so QxpCustomizeCommandState can
// decide a command's state without touching the control. With no control, only the clipboard flag
// is filled in, and bSelected is set only on the path that has a control.
QXPCustomizeControlFacts AFXAPI QxpCustomizeFactsOf(CQXPControl* pControl, BOOL bClipboardBitmap)
{
    QXPCustomizeControlFacts facts;
    facts.bClipboardBitmap = bClipboardBitmap;
    if (!pControl)
        return facts;
    facts.bSelected = TRUE;
    facts.nType = pControl->GetType();
    facts.nIconId = pControl->GetIconId();
    facts.nCustomIconId = pControl->m_nCustomIconId;
    facts.bCustomCaption = !pControl->m_strCustomCaption.IsEmpty();
    // QxpCustomizeCommandState reads -1 here as no custom style. Any other value counts as a user
    // override that Reset can undo.
    facts.nCustomStyle = pControl->m_buttonCustomStyle;
    facts.nStyle = pControl->GetStyle();
    facts.bBeginGroup = pControl->GetBeginGroup();
    facts.nIndex = pControl->GetIndex();
    return facts;
}

// The state starts disabled and unchecked. An id not listed in the switch, including one outside
// the context menu's commands, keeps that state.
QXPCustomizeCommandState AFXAPI QxpCustomizeCommandState(const QXPCustomizeControlFacts& f, UINT nID)
{
    QXPCustomizeCommandState state = {FALSE, FALSE};
    const BOOL bPicture = HasPicture(f);
    switch (nID) {
    case QX_ID_CUSTOMIZE_RESET:
        // Reset is offered only when some override exists. For example, a control whose only
        // change is a custom caption is enabled through bCustomCaption alone.
        state.bEnabled = f.bSelected && (f.nCustomIconId > 0 || f.bCustomCaption || f.nCustomStyle != -1);
        break;
    case QX_ID_CUSTOMIZE_DELETE:
    case QX_ID_CUSTOMIZE_NAME:
        // These two are enabled even with nothing selected. Execute and ApplyName return early
        // when there is no selection.
        state.bEnabled = TRUE;
        break;
    case QX_ID_CUSTOMIZE_COPYIMAGE:
    case QX_ID_CUSTOMIZE_EDITIMAGE:
    case QX_ID_CUSTOMIZE_CHANGEIMAGE:
        state.bEnabled = bPicture;
        break;
    case QX_ID_CUSTOMIZE_PASTEIMAGE:
        // Pasting needs a button-kind control and a CF_BITMAP on the clipboard, but not an
        // existing picture, so a text-only button can receive its first picture.
        state.bEnabled = f.bSelected && f.nType >= qxpControlButton && f.nType <= qxpControlSplitButtonPopup &&
                         f.bClipboardBitmap;
        break;
    case QX_ID_CUSTOMIZE_RESETIMAGE:
        state.bEnabled = f.bSelected && f.nCustomIconId > 0;
        break;
    case QX_ID_CUSTOMIZE_DEFAULTSTYLE:
        // Without a picture the control can only show its text: the
        // default style, fixed.
        state.bEnabled = bPicture;
        // For example, nStyle 2 with a picture checks Default Style, and Text Only and Image and
        // Text stay unchecked.
        state.bChecked = bPicture ? (f.nStyle == kStyleDefault || f.nStyle == kStyleIcon) : TRUE;
        break;
    case QX_ID_CUSTOMIZE_TEXTONLY:
        state.bEnabled = bPicture;
        state.bChecked = f.bSelected && f.nStyle == kStyleCaption;
        break;
    case QX_ID_CUSTOMIZE_IMAGEANDTEXT:
        state.bEnabled = bPicture;
        state.bChecked = f.bSelected && f.nStyle == kStyleIconAndCaption;
        break;
    case QX_ID_CUSTOMIZE_BEGINGROUP:
        // The control at index 0 cannot begin a group, because nothing comes before it on its bar.
        state.bEnabled = f.bSelected && f.nIndex != 0;
        state.bChecked = f.bSelected && f.bBeginGroup;
        break;
    default:
        break;
    }
    return state;
}

// Counts below 1 are treated as 1, which gives 29. For example, 20 pictures give floor(sqrt 20) =
// 4, so 4 * 23 + 6 = 98.
int AFXAPI QxpStockPaletteWidth(int nPictures)
{
    if (nPictures < 1)
        nPictures = 1;
    return (int)std::floor(std::sqrt((double)nPictures)) * 23 + 6;
}

// ===========================================================================
// CQXPCustomizeContextMenu

CQXPCustomizeContextMenu::CQXPCustomizeContextMenu(CQXPCommandBars* pCommandBars, CWnd* pSheet)
    : m_pCommandBars(pCommandBars), m_pSheet(pSheet)
{
    ToolkitResourceManager* pResources = ToolkitResourceManager::Instance();

    // The stock pictures: a strip of 16 x 16 images, ids 1 to n.
    m_pStockImages = new CQXPImageManager;
    CBitmap bmStrip;
    if (pResources->LoadBitmap(&bmStrip, QX_IDB_STOCK_PICTURES)) {
        BITMAP bm = {};
        ::GetObjectA((HBITMAP)bmStrip.GetSafeHandle(), sizeof(bm), &bm);
        // The strip is read as 16-pixel cells, so a 320-pixel-wide strip gives 20 pictures with
        // ids 1 to 20. If the icons fail to load, the count drops to 0 and FillPalette adds
        // nothing.
        m_nStockCount = bm.bmWidth / 16;
        std::vector<UINT> ids;
        for (int i = 1; i <= m_nStockCount; i++)
            ids.push_back((UINT)i);
        if (m_nStockCount > 0 &&
            !m_pStockImages->SetIconsFromResource(QX_IDB_STOCK_PICTURES, ids.data(), m_nStockCount, 16, 16))
            m_nStockCount = 0;
    }

    // The context bar from the first popup of the menu.
    CMenu menu;
    // When the menu or its first popup is missing, the constructor stops without creating a
    // context bar. Show, UpdateStates and the destructor each test m_pContextBar before using it.
    if (!pResources->LoadMenu(&menu, QX_IDR_CUSTOMIZE_MENU))
        return;
    HMENU hPopup = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    if (!hPopup)
        return;
    // Each shared object handed to a bar is preceded by an InternalAddRef, one per holder. The
    // painter gets one here, the stock images get one for the context bar and one for the palette,
    // and m_pStockImages keeps the reference from new, which the destructor drops.
    m_pContextBar = CQXPPopupBar::CreateForOwner(NULL);
    if (m_pCommandBars) {
        CQXPThemePainter* pPaint = m_pCommandBars->GetPaintManager();
        pPaint->InternalAddRef();
        m_pContextBar->SetPaintManager(pPaint);
        m_pContextBar->SetOwnerSite(m_pCommandBars->GetSite());
    }
    m_pStockImages->InternalAddRef();
    m_pContextBar->SetImageManager(m_pStockImages);

    // A separator is not turned into a control. Instead, it marks the next real item as the start
    // of a group and is then cleared, so several separators in a row give one group start.
    BOOL bBeginGroup = FALSE;
    const int nItems = ::GetMenuItemCount(hPopup);
    for (int i = 0; i < nItems; i++) {
        UINT nID = ::GetMenuItemID(hPopup, i);
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        ::GetMenuItemInfoA(hPopup, (UINT)i, TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            bBeginGroup = TRUE;
            continue;
        }
        CString strCaption = ToolkitResourceManager::GetMenuString(hPopup, i);
        CQXPControls* pControls = m_pContextBar->GetControls();
        CQXPControl* pControl = NULL;
        // Change Picture becomes a popup whose sub-bar is a palette toolbar sharing the stock
        // images. The palette is left empty until OnBarAnnounced fills it.
        if (nID == QX_ID_CUSTOMIZE_CHANGEIMAGE) {
            pControl = pControls->Add(qxpControlPopup, (int)nID);
            CQXPPopupToolBar* pPalette = CQXPPopupToolBar::CreatePopupToolBar(NULL);
            pPalette->SetBarID(QX_ID_CUSTOMIZE_CHANGEIMAGE);
            m_pStockImages->InternalAddRef();
            pPalette->SetImageManager(m_pStockImages);
            if (CQXPControlPopup* pPopup = dynamic_cast<CQXPControlPopup*>(pControl))
                pPopup->SetCommandBar(pPalette);
            m_pPalette = pPalette;
            // This drops the creation reference. m_pPalette is used here only to recognize the
            // palette in OnBarAnnounced and OnControlNotify.
            pPalette->InternalRelease();
        } else if (nID == QX_ID_CUSTOMIZE_NAME) {
            // The Name item is an edit box. UpdateStates loads it with the selected caption, and
            // OnControlNotify applies what is typed.
            pControl = pControls->Add(qxpControlEdit, (int)nID);
        } else {
            pControl = pControls->Add(qxpControlButton, (int)nID);
        }
        if (!pControl)
            continue;
        pControl->SetCaption(strCaption);
        pControl->SetBeginGroup(bBeginGroup);
        // The states come from the selection, not from command routing.
        pControl->SetFlags(pControl->GetFlags() | qxpFlagManualUpdate);
        bBeginGroup = FALSE;
    }
}

// The window is destroyed only if it still exists, and then the bar's reference is dropped. The
// stock images lose the reference taken by new.
CQXPCustomizeContextMenu::~CQXPCustomizeContextMenu()
{
    if (m_pContextBar) {
        if (::IsWindow(m_pContextBar->GetSafeHwnd()))
            m_pContextBar->DestroyWindow();
        m_pContextBar->InternalRelease();
    }
    if (m_pStockImages)
        m_pStockImages->InternalRelease();
}

// The selection is the command bars' drag control, the control picked while customizing. Every
// command works on it.
CQXPControl* CQXPCustomizeContextMenu::GetSelected() const
{
    return m_pCommandBars ? m_pCommandBars->GetDragControl() : NULL;
}

// The parent bar is laid out again after a change, so a new caption, picture, style or group start
// is shown.
void CQXPCustomizeContextMenu::RecalcSelectedBar(CQXPControl* pControl) const
{
    if (pControl && pControl->GetParent())
        pControl->GetParent()->OnRecalcLayout();
}

// A palette that already has controls is left alone, so a repeated announcement adds no duplicate
// buttons. Each button carries the Change Picture id and a stock id as its icon, which
// OnControlNotify reads back.
void CQXPCustomizeContextMenu::FillPalette(CQXPCommandBar* pPalette)
{
    if (!pPalette || pPalette->GetControlCount() > 0)
        return;
    for (int i = 1; i <= m_nStockCount; i++) {
        CQXPControl* pPicture = pPalette->GetControls()->Add(qxpControlButton, QX_ID_CUSTOMIZE_CHANGEIMAGE);
        if (!pPicture)
            continue;
        pPicture->SetIconId(i);
        // Unlike the context items, the palette buttons have all their flags replaced by the
        // manual-update flag.
        pPicture->SetFlags(qxpFlagManualUpdate);
    }
    pPalette->SetMRUWidth(QxpStockPaletteWidth(m_nStockCount));
}

// The clipboard is checked once, and that one set of facts decides every item. The Name box is
// also reloaded with the selected caption, or emptied when nothing is selected.
void CQXPCustomizeContextMenu::UpdateStates()
{
    if (!m_pContextBar)
        return;
    CQXPControl* pSelected = GetSelected();
    QXPCustomizeControlFacts facts = QxpCustomizeFactsOf(pSelected, ::IsClipboardFormatAvailable(CF_BITMAP));
    for (int i = 0; i < m_pContextBar->GetControlCount(); i++) {
        CQXPControl* pControl = m_pContextBar->GetControl(i);
        QXPCustomizeCommandState state = QxpCustomizeCommandState(facts, (UINT)pControl->GetID());
        pControl->SetEnabled(state.bEnabled);
        pControl->SetChecked(state.bChecked);
        if (pControl->GetID() == QX_ID_CUSTOMIZE_NAME) {
            if (CQXPControlEdit* pEdit = dynamic_cast<CQXPControlEdit*>(pControl))
                pEdit->SetEditText(pSelected ? pSelected->GetCaption() : CString());
        }
    }
}

void CQXPCustomizeContextMenu::Show(CPoint ptScreen)
{
    if (!m_pContextBar || !m_pCommandBars)
        return;
    // The states are refreshed before tracking, so the menu reflects the current selection and
    // clipboard. TPM_RECURSE lets the menu open while another menu is tracked.
    UpdateStates();
    UINT nFlags = TPM_RECURSE;
    // In a right-to-left layout the menu is right-aligned at the point instead of left-aligned.
    if (m_pCommandBars->IsLayoutRTL())
        nFlags |= TPM_RIGHTALIGN;
    CQXPCommandBars::TrackPopupMenu(m_pContextBar, nFlags, ptScreen.x, ptScreen.y, m_pCommandBars->GetSite(), NULL,
                                    m_pSheet);
}

BOOL CQXPCustomizeContextMenu::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Only ids from Reset to Begin Group are claimed, which assumes the customize ids are
    // contiguous. Other ids return FALSE so routing goes on.
    if (nID < QX_ID_CUSTOMIZE_RESET || nID > QX_ID_CUSTOMIZE_BEGINGROUP)
        return FALSE;
    if (nCode == (int)CN_UPDATE_COMMAND_UI) {
        CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
        if (pCmdUI) {
            QXPCustomizeCommandState state = QxpCustomizeCommandState(
                QxpCustomizeFactsOf(GetSelected(), ::IsClipboardFormatAvailable(CF_BITMAP)), nID);
            pCmdUI->Enable(state.bEnabled);
            pCmdUI->SetCheck(state.bChecked ? 1 : 0);
        }
        return TRUE;
    }
    if (nCode != (int)CN_COMMAND)
        return FALSE;
    // MFC passes handler info when it only asks whether a handler exists, so TRUE is returned
    // without running the command.
    if (pHandlerInfo)
        return TRUE; // handled here, not called now
    Execute(nID);
    return TRUE;
}

void CQXPCustomizeContextMenu::OnBarAnnounced(CQXPCommandBar* pBar)
{
    if (pBar && pBar == m_pPalette)
        FillPalette(pBar);
}

// wParam is the id of the notifying control. A handled notification returns TRUE and sets *pResult
// to 1.
BOOL CQXPCustomizeContextMenu::OnControlNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMQXPCONTROL* pNM = reinterpret_cast<NMQXPCONTROL*>(lParam);
    if (!pNM)
        return FALSE;
    // The Name box applies its text when it is left (a click elsewhere, the
    // menu closing) as well as on Enter.
    const BOOL bNameLeft = wParam == QX_ID_CUSTOMIZE_NAME && pNM->hdr.code == EN_KILLFOCUS;
    if (pNM->hdr.code != QXP_CN_EXECUTE && !bNameLeft)
        return FALSE;
    if (wParam == QX_ID_CUSTOMIZE_NAME) {
        CQXPControlEdit* pEdit = dynamic_cast<CQXPControlEdit*>(pNM->pControl);
        if (pEdit)
            ApplyName(pEdit->GetEditTextWithoutHint());
        if (pResult)
            *pResult = 1;
        return TRUE;
    }
    // Palette buttons share the Change Picture id with the popup in the context bar. The parent
    // check tells a picked picture from the popup item itself.
    if (wParam == QX_ID_CUSTOMIZE_CHANGEIMAGE && pNM->pControl && pNM->pControl->GetParent() == m_pPalette) {
        ApplyStockPicture(pNM->pControl->GetIconId());
        if (pResult)
            *pResult = 1;
        return TRUE;
    }
    return FALSE;
}

// The state is checked again, so a command disabled for the current selection does nothing even
// when it arrives by routing. The extra reference keeps the control alive through the switch,
// above all while Delete removes it from its bar.
void CQXPCustomizeContextMenu::Execute(UINT nID)
{
    CQXPControl* pControl = GetSelected();
    if (!pControl || !m_pCommandBars)
        return;
    QXPCustomizeCommandState state =
        QxpCustomizeCommandState(QxpCustomizeFactsOf(pControl, ::IsClipboardFormatAvailable(CF_BITMAP)), nID);
    if (!state.bEnabled)
        return;
    pControl->InternalAddRef();
    switch (nID) {
    case QX_ID_CUSTOMIZE_RESET:
        pControl->ResetCustomization();
        break;
    case QX_ID_CUSTOMIZE_DELETE: {
        CQXPCommandBar* pBar = pControl->GetParent();
        // The drag control is cleared before the removal, so the command bars no longer point at
        // the control being removed. The bar is held by a reference across Remove and the
        // relayout.
        m_pCommandBars->SetDragControl(NULL);
        if (pBar) {
            pBar->InternalAddRef();
            pBar->GetControls()->Remove(pControl);
            pBar->OnRecalcLayout();
            pBar->InternalRelease();
        }
        break;
    }
    case QX_ID_CUSTOMIZE_COPYIMAGE:
        CopyImage();
        break;
    case QX_ID_CUSTOMIZE_PASTEIMAGE:
        PasteImage();
        break;
    case QX_ID_CUSTOMIZE_EDITIMAGE:
        EditImage();
        break;
    case QX_ID_CUSTOMIZE_RESETIMAGE:
        // Zero means no custom picture, matching the > 0 tests in Reset and Reset Picture.
        pControl->m_nCustomIconId = 0;
        RecalcSelectedBar(pControl);
        break;
    case QX_ID_CUSTOMIZE_DEFAULTSTYLE:
    case QX_ID_CUSTOMIZE_TEXTONLY:
    case QX_ID_CUSTOMIZE_IMAGEANDTEXT:
        // The mapping is Default Style to 0, Text Only to 1, and Image and Text to 3.
        pControl->m_buttonCustomStyle = nID == QX_ID_CUSTOMIZE_DEFAULTSTYLE
                                            ? kStyleDefault
                                            : (nID == QX_ID_CUSTOMIZE_TEXTONLY ? kStyleCaption : kStyleIconAndCaption);
        RecalcSelectedBar(pControl);
        break;
    case QX_ID_CUSTOMIZE_BEGINGROUP:
        pControl->SetBeginGroup(!pControl->GetBeginGroup());
        RecalcSelectedBar(pControl);
        break;
    default:
        break;
    }
    pControl->InternalRelease();
}

void CQXPCustomizeContextMenu::ApplyName(const CString& strName)
{
    CQXPControl* pControl = GetSelected();
    // Enter applies the name and the box then loses the focus; Esc puts the
    // old name back before it does: neither may customize an unchanged caption.
    if (!pControl || pControl->GetCaption() == strName)
        return;
    // The caption becomes a custom caption, which then enables Reset through bCustomCaption.
    pControl->SetCustomCaption(strName);
    RecalcSelectedBar(pControl);
}

// Copies a stock picture into the command bars' image manager as a new custom icon, so the
// control's picture does not depend on the stock image manager. A stock set must hold exactly one
// icon.
void CQXPCustomizeContextMenu::ApplyStockPicture(int nStockId)
{
    CQXPControl* pControl = GetSelected();
    if (!pControl || !m_pCommandBars || nStockId <= 0)
        return;
    CQXPIconSet* pSet = m_pStockImages->GetIconSet((UINT)nStockId);
    if (!pSet || pSet->GetCount() != 1)
        return;
    CQXPIconHandle copy;
    if (!copy.CopyFrom(pSet->GetAt(0)->GetNormalIcon()))
        return;
    UINT nID = m_pCommandBars->GetImageManager()->AddCustomIcon(copy, TRUE);
    pControl->m_nCustomIconId = (int)nID;
    RecalcSelectedBar(pControl);
}

// Puts the selected control's 16-pixel normal picture on the clipboard as a bitmap, together with
// the image manager's own format when the icon set exists.
BOOL CQXPCustomizeContextMenu::CopyImage()
{
    CQXPControl* pControl = GetSelected();
    if (!pControl || !m_pCommandBars)
        return FALSE;
    CQXPImageManager* pImages = m_pCommandBars->GetImageManager();
    const int nIconId = pControl->GetIconId();
    CQXPIconImage* pImage = pImages->GetImage((UINT)nIconId, 16);
    if (!pImage)
        return FALSE;
    const CQXPIconHandle& icon = pImage->GetNormalIcon();
    const BOOL bAlpha = icon.IsAlpha();
    HBITMAP hBitmap = NULL;
    if (bAlpha) {
        // A copy: the clipboard frees what it is given.
        hBitmap = CopyAlphaBitmap(icon.GetBitmap());
    } else if (icon.GetIcon()) {
        // A picture without alpha is drawn over the button-face color. Paste uses that same color
        // as the mask, so the background becomes transparent again when pasted.
        SIZE sz = icon.GetExtent();
        HDC hdcScreen = ::GetDC(NULL);
        hBitmap = ::CreateCompatibleBitmap(hdcScreen, sz.cx, sz.cy);
        HDC hdc = ::CreateCompatibleDC(hdcScreen);
        if (hBitmap && hdc) {
            HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
            RECT rc = {0, 0, sz.cx, sz.cy};
            ::FillRect(hdc, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
            ::DrawState(hdc, NULL, NULL, (LPARAM)icon.GetIcon(), 0, 0, 0, sz.cx, sz.cy, DST_ICON | DSS_NORMAL);
            ::SelectObject(hdc, hOld);
        }
        if (hdc)
            ::DeleteDC(hdc);
        ::ReleaseDC(NULL, hdcScreen);
    }
    CWnd* pOwner = m_pCommandBars->GetSite();
    // On success the clipboard is left open here, so the manager's format can be added before
    // CloseClipboard.
    if (!QxpOpenClipboardWithPicture(pOwner ? pOwner->GetSafeHwnd() : NULL, hBitmap, bAlpha))
        return FALSE;
    if (pImages->GetIconSet((UINT)nIconId))
        pImages->CopyToClipboard((UINT)nIconId);
    ::CloseClipboard();
    return TRUE;
}

// Prefers the image manager's own clipboard format and falls back to a CF_BITMAP. A new custom
// icon is made only when the first path yields no id.
BOOL CQXPCustomizeContextMenu::PasteImage()
{
    CQXPControl* pControl = GetSelected();
    if (!pControl || !m_pCommandBars)
        return FALSE;
    CQXPImageManager* pImages = m_pCommandBars->GetImageManager();
    UINT nNewId = 0;
    if (::IsClipboardFormatAvailable(CQXPImageManager::GetClipboardFormat()))
        nNewId = pImages->PasteFromClipboard((IDataObject*)NULL);
    if (!nNewId && ::IsClipboardFormatAvailable(CF_BITMAP) && ::OpenClipboard(NULL)) {
        // The alpha marker format decides whether the bitmap is copied as-is or masked through an
        // image list.
        const BOOL bAlpha = ::IsClipboardFormatAvailable(QxpAlphaBitmapClipboardFormat());
        HBITMAP hClip = (HBITMAP)::GetClipboardData(CF_BITMAP);
        // A picture larger than 4096 x 4096 (a screen shot of a wall of
        // monitors) is no button's: the stored layout would refuse it at
        // the next start, and the editor's paste refuses it too.
        BITMAP bmClip = {};
        if (hClip && (!::GetObjectA(hClip, sizeof(bmClip), &bmClip) ||
                      QxpPictureTooLarge(bmClip.bmWidth, bmClip.bmHeight)))
            hClip = NULL;
        CQXPIconHandle image;
        if (hClip && bAlpha) {
            if (HBITMAP hCopy = CopyAlphaBitmap(hClip))
                image.SetBitmap(hCopy);
        } else if (hClip) {
            BITMAP bm = {};
            if (::GetObjectA(hClip, sizeof(bm), &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
                // The list's image size equals the bitmap's size, so adding the bitmap yields
                // exactly one image. The count check rejects any other outcome before the icon is
                // taken.
                HIMAGELIST hList = ImageList_Create(bm.bmWidth, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 1, 1);
                if (hList) {
                    // The clipboard owns its bitmap: the list takes a copy.
                    HBITMAP hCopy = (HBITMAP)::CopyImage(hClip, IMAGE_BITMAP, 0, 0, 0);
                    if (hCopy && ImageList_AddMasked(hList, hCopy, ::GetSysColor(COLOR_BTNFACE)) >= 0 &&
                        ImageList_GetImageCount(hList) == 1)
                        image.SetIcon(ImageList_GetIcon(hList, 0, ILD_NORMAL));
                    if (hCopy)
                        ::DeleteObject(hCopy);
                    ImageList_Destroy(hList);
                }
            }
        }
        ::CloseClipboard();
        // An empty image, whether refused as too large or failed in conversion, leaves nNewId at
        // 0, and the control is not changed.
        if (!image.IsEmpty())
            nNewId = pImages->AddCustomIcon(image, TRUE);
    }
    if (!nNewId)
        return FALSE;
    pControl->m_nCustomIconId = (int)nNewId;
    RecalcSelectedBar(pControl);
    return TRUE;
}

BOOL CQXPCustomizeContextMenu::EditImage()
{
    CQXPControl* pControl = GetSelected();
    if (!pControl || !m_pCommandBars)
        return FALSE;
    CQXPImageManager* pImages = m_pCommandBars->GetImageManager();
    CSize szImage(16, 16);
    if (CQXPCommandBar* pBar = pControl->GetParent())
        szImage = pBar->GetIconSize();
    // The width comes from the control, and the height from the bar's icon size or 16.
    szImage.cx = pControl->GetIconSizeForImage();
    CWnd* pParent = m_pSheet ? m_pSheet : m_pCommandBars->GetSite();
    CQXPImageEditorDlg dlg(pParent, TRUE);
    CQXPIconImage* pImage = pControl->GetIconId() > 0 ? pImages->GetImage((UINT)pControl->GetIconId(), szImage.cx) : NULL;
    if (pImage && !pImage->GetNormalIcon().IsEmpty())
        dlg.SetPicture(pImage->GetNormalIcon());
    else
        dlg.SetPictureSize(szImage.cx, szImage.cy);
    // The control may go while the dialog runs (its bar closed).
    pControl->InternalAddRef();
    BOOL bChanged = FALSE;
    CQXPIconHandle icon;
    // A picture is stored only when the dialog ends with OK, gives a picture, and the control is
    // still on a bar.
    if (dlg.DoModal() == IDOK && dlg.GetPicture(icon) && pControl->GetParent()) {
        // An existing custom picture is replaced under the same id, by removal and then SetIcon.
        // Otherwise a new custom id is made and assigned to the control.
        if (pControl->m_nCustomIconId > 0) {
            // The custom picture is edited in place.
            const UINT nID = (UINT)pControl->m_nCustomIconId;
            pImages->RemoveIcon(nID);
            bChanged = pImages->SetIcon(icon, nID);
        } else {
            UINT nID = pImages->AddCustomIcon(icon, FALSE);
            bChanged = nID != 0;
            if (bChanged)
                pControl->m_nCustomIconId = (int)nID;
        }
        if (bChanged)
            RecalcSelectedBar(pControl);
    }
    pControl->InternalRelease();
    return bChanged;
}
