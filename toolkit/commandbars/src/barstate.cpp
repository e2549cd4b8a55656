// Saving and loading the command-bar layout: where each toolbar sits (plain
// profile values) and what the bars hold (the controls as customised, an
// archive of the property exchange, compressed).

#include <qx/dialogbar.h>
#include <qx/barstate.h>
#include <qx/bartracker.h>
#include <qx/commandbars.h>
#include <qx/images.h>
#include <qx/popup.h>
#include <qx/profile.h>
#include <qx/propexchange.h>
#include <qx/resourcemgr.h>
#include <qx/sysutil.h>

#include <fx/archive.h>
#include <fx/file.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

typedef std::vector<BYTE> Bytes;
// Marks a compressed layout block. The four tag bytes are followed by the uncompressed length in
// four little-endian bytes, then the zlib stream. QxpExpandLayoutBlock takes a block without the
// tag as the archive itself.
const BYTE kZipTag[4] = {'Z', 'I', 'P', '!'};
// More than this many bars or controls in one collection is damaged data.
const DWORD kMaxItems = 10000;
// More toolbars than a frame can show: a saved placement that counts more is
// damaged, and reading it would only slow the start.
const int kMaxSavedBars = 256;
// A dock bar's saved rows list each bar once and a break after each row.
const int kMaxSavedRowEntries = 2 * kMaxSavedBars + 1;
// Ids given to non-toolbar bars whose id is 0 or above 0xFFFFFF when a layout is saved. The first
// is 0xFFFFFF + 1, so generated ids sit just above the range of ids that AddToCommandBarList
// leaves untouched. Two such popups get 0x1000000 and 0x1000001.
const UINT kFirstGeneratedBarId = 0x1000000;
// The frame's child with this id is taken as the status bar. Only its hidden state is saved, as
// the profile value "StatusBar".
const UINT kStatusBarId = 0xE801;

// Returns NULL only for a null exchange; otherwise it returns whatever m_dwData holds.
// StoreBarList and LoadBarList set m_dwData to a CommandBarsExchangeParam before any bar or
// control is exchanged.
const CommandBarsExchangeParam* GetParam(CQXPPropExchange* pPX)
{
    return pPX ? (const CommandBarsExchangeParam*)pPX->m_dwData : NULL;
}

void CheckCount(DWORD nCount)
{
    // It throws rather than returns, so a damaged count unwinds through the callers up to the
    // catch blocks of LoadCommandBarList or LoadBarList. A count of 10000 passes; 10001 throws
    // badIndex.
    if (nCount > kMaxItems)
        AfxThrowArchiveException(CArchiveException::badIndex);
}

// An object's class by its name under "Class" (the same form in every
// store); loading makes the object, which must derive from pExpected.
BOOL ExchangeObjectClass(CQXPPropExchange* pPX, CObject** ppObject, CRuntimeClass* pExpected)
{
    // When storing, the object already exists and only its runtime class name is written.
    // pExpected is not checked on this path.
    if (pPX->IsStoring()) {
        CString strName = (*ppObject)->GetRuntimeClass()->m_lpszClassName;
        return pPX->ExchangeValue("Class", VT_LPSTR, &strName, NULL);
    }
    *ppObject = NULL;
    CString strName;
    if (!pPX->ExchangeValue("Class", VT_LPSTR, &strName, NULL) || strName.IsEmpty())
        return FALSE;
    CRuntimeClass* pClass = CRuntimeClass::FromName(strName.GetString());
    // The class must support dynamic creation and derive from pExpected. A damaged or foreign name
    // therefore cannot create an unrelated object; it makes the call return FALSE.
    if (!pClass || !pClass->m_pfnCreateObject || !pClass->IsDerivedFrom(pExpected))
        return FALSE;
    *ppObject = pClass->CreateObject();
    // CreateObject can still fail; that also gives FALSE with *ppObject NULL.
    return *ppObject != NULL;
}

// A list of ids ("Count", then "Item%i") in its own section.
void ExchangeIdList(CQXPPropExchange* pPX, LPCSTR lpszName, std::map<UINT, BOOL>& ids)
{
    // An empty list writes no section at all when defaults may be skipped. On load, a missing
    // section returns early below and leaves the map as it was, without clearing it.
    if (pPX->IsStoring() && ids.empty() && pPX->CanSkipDefaults())
        return;
    PropExchangeSectionPtr section(pPX, lpszName);
    if (!section.get())
        return;
    // Only the map's keys are stored; the BOOL values are ignored and come back as TRUE.
    int nCount = (int)ids.size();
    ExchangeIntProp(section, "Count", &nCount, 0);
    if (pPX->IsStoring()) {
        std::vector<int> items;
        // std::map iterates its keys in ascending order, so the ids are stored sorted.
        for (auto& entry : ids)
            items.push_back((int)entry.first);
        QxpWriteIdItems(section, items);
    } else {
        // A negative stored count is clamped to 0 before the check, so it reads no items instead
        // of throwing.
        CheckCount((DWORD)std::max(0, nCount));
        // Reading into a map collapses repeated ids: the stored items 5, 7, 5 give two entries.
        ids.clear();
        for (int nId : QxpReadIdItems(section, nCount))
            ids[(UINT)nId] = TRUE;
    }
}

} // namespace

// Writes the items as "Item0", "Item1", … in vector order. The caller writes "Count" itself, and
// the two must agree for QxpReadIdItems to find them all.
void AFXAPI QxpWriteIdItems(CQXPPropExchange* pSection, const std::vector<int>& ids)
{
    for (size_t i = 0; i < ids.size(); i++) {
        CString strName;
        strName.Format("Item%i", (int)i);
        int nId = ids[i];
        // The name is zero-based, so a list of three ends at "Item2".
        ExchangeIntProp(pSection, strName, &nId, 0);
    }
}

// Reads exactly nCount items, zero-based like QxpWriteIdItems; 0 or a negative count gives an
// empty vector.
std::vector<int> AFXAPI QxpReadIdItems(CQXPPropExchange* pSection, int nCount)
{
    std::vector<int> ids;
    for (int i = 0; i < nCount; i++) {
        CString strName;
        strName.Format("Item%i", i);
        int nId = 0;
        // An item absent from the section is exchanged with the default 0, so it is still pushed
        // and the result always holds nCount entries.
        ExchangeIntProp(pSection, strName, &nId, 0);
        ids.push_back(nId);
    }
    return ids;
}

// The exported form of the helper above, for code elsewhere that reads or writes objects by class
// name in the same "Class" form.
BOOL AFXAPI QxpExchangeObjectClass(CQXPPropExchange* pPX, CObject** ppObject, CRuntimeClass* pExpected)
{
    return ExchangeObjectClass(pPX, ppObject, pExpected);
}

// ===========================================================================
// Blocks and positions

std::vector<BYTE> AFXAPI QxpCompressLayoutBlock(const BYTE* pData, UINT nBytes)
{
    std::vector<BYTE> block;
    // Blocks under 20 bytes are always kept uncompressed, without the tag.
    if (nBytes >= 20) {
        // The output buffer is no larger than the input, so compress reports an error when the
        // data would grow; the block is then kept raw.
        uLongf nOut = nBytes;
        std::vector<BYTE> out(nBytes);
        // Compression is used only when the tag and length header plus the compressed data still
        // fit in the input size. For example, 100 bytes that compress to 95 would take 103 and
        // stay raw.
        if (compress(out.data(), &nOut, pData, nBytes) == Z_OK && nOut + 8 <= nBytes) {
            block.resize(8 + nOut);
            memcpy(block.data(), kZipTag, 4);
            // The original length is written least significant byte first; QxpExpandLayoutBlock
            // reassembles it in the same order.
            block[4] = (BYTE)(nBytes & 0xFF);
            block[5] = (BYTE)((nBytes >> 8) & 0xFF);
            block[6] = (BYTE)((nBytes >> 16) & 0xFF);
            block[7] = (BYTE)((nBytes >> 24) & 0xFF);
            memcpy(block.data() + 8, out.data(), nOut);
            return block;
        }
    }
    block.assign(pData, pData + nBytes);
    return block;
}

BOOL AFXAPI QxpExpandLayoutBlock(const BYTE* pBlock, UINT nBytes, std::vector<BYTE>& archive)
{
    archive.clear();
    // A block with the tag but shorter than 12 bytes does not take this branch; it is returned
    // unchanged as a raw archive.
    if (nBytes >= 12 && memcmp(pBlock, kZipTag, 4) == 0) {
        UINT nLength = (UINT)pBlock[4] | ((UINT)pBlock[5] << 8) | ((UINT)pBlock[6] << 16) | ((UINT)pBlock[7] << 24);
        // A zero length or one above QXP_LAYOUT_MAX_ARCHIVE is refused before any allocation, so a
        // damaged header cannot request a huge buffer.
        if (nLength == 0 || nLength > QXP_LAYOUT_MAX_ARCHIVE)
            return FALSE;
        try {
            // A failed allocation becomes a FALSE return instead of an exception leaving the
            // function.
            archive.resize(nLength);
        } catch (...) {
            return FALSE;
        }
        uLongf nOut = nLength;
        // Success needs exactly the declared length. A stream that expands to fewer bytes, or that
        // is cut short, clears the archive and fails.
        if (uncompress(archive.data(), &nOut, pBlock + 8, nBytes - 8) != Z_OK || nOut != nLength) {
            archive.clear();
            return FALSE;
        }
        return TRUE;
    }
    // An untagged block is the archive itself and is copied as it stands.
    archive.assign(pBlock, pBlock + nBytes);
    return TRUE;
}

BOOL CQXPCompressedMemFile::AttachCompressed(BYTE* pBuffer, UINT nLength, BOOL bAutoDelete)
{
    // The file is first pointed at no buffer, because it may still point into m_archive, which is
    // about to be replaced.
    Attach(NULL, 0);
    BOOL bOk = pBuffer != NULL && QxpExpandLayoutBlock(pBuffer, nLength, m_archive);
    // With bAutoDelete the caller's buffer is released by std::free whatever the outcome, so it
    // must come from malloc. Callers that pass FALSE free it themselves.
    if (bAutoDelete)
        std::free(pBuffer);
    if (!bOk) {
        m_archive.clear();
        return FALSE;
    }
    // The file reads straight from m_archive, which must stay unchanged while attached. An empty
    // archive attaches as NULL with length 0.
    Attach(m_archive.empty() ? NULL : m_archive.data(), (UINT)m_archive.size());
    return TRUE;
}

void CQXPCompressedMemFile::DetachCompressed(BYTE** ppBuffer, UINT* pnLength)
{
    // The length and the ownership flag are read before Detach, which gives up the buffer.
    UINT nLength = (UINT)GetLength();
    BOOL bOwned = m_bAutoDelete;
    BYTE* pArchive = Detach();
    // The block is either the compressed form or a raw copy, chosen by QxpCompressLayoutBlock.
    std::vector<BYTE> block = QxpCompressLayoutBlock(pArchive, nLength);
    // The detached buffer is freed here only when the file owned it; the compressed copy does not
    // depend on it.
    if (bOwned)
        std::free(pArchive);
    m_archive.clear();
    // The result is malloc'd for the caller to release with std::free, as StoreBarList does. An
    // empty block gives NULL and a length of 0.
    BYTE* pBlock = block.empty() ? NULL : static_cast<BYTE*>(std::malloc(block.size()));
    if (pBlock)
        memcpy(pBlock, block.data(), block.size());
    *ppBuffer = pBlock;
    *pnLength = pBlock ? (UINT)block.size() : 0;
}

BOOL CQXPCompressedMemFile::ReadWholeFile(LPCSTR lpszPath)
{
    std::vector<BYTE> block;
    // A null or empty path, a read failure, a file over QXP_LAYOUT_MAX_ARCHIVE bytes or an empty
    // file all fail without touching the current buffer.
    if (!lpszPath || !*lpszPath || !fx::ReadWholeFile(lpszPath, block, QXP_LAYOUT_MAX_ARCHIVE) || block.empty())
        return FALSE;
    // The bytes are copied into malloc'd memory because AttachCompressed is told to free the
    // buffer with std::free.
    BYTE* pBuffer = static_cast<BYTE*>(std::malloc(block.size()));
    if (!pBuffer)
        return FALSE;
    memcpy(pBuffer, block.data(), block.size());
    return AttachCompressed(pBuffer, (UINT)block.size(), TRUE);
}

namespace {

LONG ScaleCoord(LONG v, LONG nCurrent, LONG nSaved)
{
    // MulDiv multiplies with a 64-bit intermediate and rounds. For example, x = 960 saved on a
    // 1920-wide screen, now 1280 wide, gives 640. The callers pass only a saved size above 0.
    return (LONG)::MulDiv(v, nCurrent, nSaved);
}

} // namespace

void AFXAPI QxpAdjustSavedPoint(POINT& pt, BOOL bRescale, SIZE szSaved, SIZE szCurrent, const RECT& rcWork,
                                SIZE szIcon)
{
    // Rescaling happens only when asked for and when the saved screen size is known. It maps the
    // point proportionally from the old screen size to the current one.
    if (bRescale && szSaved.cx > 0 && szSaved.cy > 0) {
        pt.x = ScaleCoord(pt.x, szCurrent.cx, szSaved.cx);
        pt.y = ScaleCoord(pt.y, szCurrent.cy, szSaved.cy);
    }
    // Past the right or bottom edge: back so that an icon's size shows.
    pt.x = std::min(pt.x, rcWork.right - szIcon.cx);
    // For example, with a work area whose right edge is at 1920 and a 32-pixel icon, x = 1950
    // becomes 1888.
    pt.y = std::min(pt.y, rcWork.bottom - szIcon.cy);
    // Past the left or top edge (a monitor that is gone lay there): onto
    // the work area.
    pt.x = std::max(pt.x, rcWork.left);
    // The left and top clamps come last, so on a work area smaller than an icon the left and top
    // edges win over the right and bottom ones.
    pt.y = std::max(pt.y, rcWork.top);
}

void AFXAPI QxpAdjustSavedRect(RECT& rc, BOOL bRescale, SIZE szSaved, SIZE szCurrent, const RECT& rcWork)
{
    // Only the top-left corner is rescaled; the rectangle is moved to it and keeps its width and
    // height.
    if (bRescale && szSaved.cx > 0 && szSaved.cy > 0) {
        LONG x = ScaleCoord(rc.left, szCurrent.cx, szSaved.cx);
        LONG y = ScaleCoord(rc.top, szCurrent.cy, szSaved.cy);
        ::OffsetRect(&rc, x - rc.left, y - rc.top);
    }
    // A rectangle is moved only when it lies wholly beyond an edge, and then only until that edge
    // touches it. For example, with rcWork.right = 1920 and rc.left = 2500, the left edge moves to
    // 1920. A partly visible rectangle stays where it is.
    if (rcWork.right < rc.left)
        ::OffsetRect(&rc, rcWork.right - rc.left, 0);
    if (rcWork.bottom < rc.top)
        ::OffsetRect(&rc, 0, rcWork.bottom - rc.top);
    // The left and top checks come after the right and bottom ones, so they decide when a work
    // area is narrower than the rectangle's offset.
    if (rc.right < rcWork.left)
        ::OffsetRect(&rc, rcWork.left - rc.left, 0);
    if (rc.bottom < rcWork.top)
        ::OffsetRect(&rc, 0, rcWork.top - rc.top);
}

CRect AFXAPI QxpWorkAreaFor(const RECT& rc)
{
    // The work area of the monitor nearest the rectangle, so a place on a monitor that is no
    // longer present maps to a screen that is.
    return CRect(GetMultiMonitorHelper()->GetWorkAreaNearestRect(&rc));
}

// ===========================================================================
// CommandBarList

CommandBarList::~CommandBarList()
{
    // Releases the one reference that Add took for each entry.
    for (CQXPCommandBar* pBar : m_bars)
        pBar->InternalRelease();
}

// A linear search by pointer; AddToCommandBarList uses it to visit each bar only once.
BOOL CommandBarList::Contains(const CQXPCommandBar* pBar) const
{
    return std::find(m_bars.begin(), m_bars.end(), pBar) != m_bars.end();
}

void CommandBarList::Add(CQXPCommandBar* pBar)
{
    // The list takes its own reference. A caller that created the bar releases its own reference
    // afterwards, as LoadCommandBarList does.
    pBar->InternalAddRef();
    m_bars.push_back(pBar);
}

CQXPCommandBar* CommandBarList::FindBar(UINT nBarID) const
{
    // The first bar with the id wins if two share it.
    for (CQXPCommandBar* pBar : m_bars)
        if (pBar->GetBarID() == nBarID)
            return pBar;
    return NULL;
}

// ===========================================================================
// Controls

void CQXPControl::DoPropExchange(CQXPPropExchange* pPX)
{
    // The manager passed in the exchange parameter is preferred; without one, the control's own
    // manager is used to look up actions.
    const CommandBarsExchangeParam* pParam = GetParam(pPX);
    CQXPCommandBars* pCommandBars = pParam && pParam->pCommandBars ? pParam->pCommandBars : GetCommandBars();
    // The schema gates the later keys. A block guarded by "nSchema > n" is exchanged only in
    // layouts of a newer schema than n, so older layouts keep the defaults there.
    UINT nSchema = pPX->GetSchema();

    int nType = m_controlType;
    ExchangeIntProp(pPX, "Type", &nType, qxpControlButton);
    if (pPX->IsLoading()) {
        // Damaged data must not give a control a type its class cannot
        // serve: popup kinds only for popup controls.
        BOOL bPopupClass = dynamic_cast<CQXPControlPopup*>(this) != NULL;
        // The popup kinds are taken as the range from qxpControlPopup to
        // qxpControlSplitButtonPopup.
        BOOL bPopupType = nType >= qxpControlPopup && nType <= qxpControlSplitButtonPopup;
        // A loaded type is accepted only if it is within the known range and matches the class: a
        // popup kind on a popup class, a non-popup kind otherwise. Any other value leaves the type
        // the class already has.
        if (nType >= qxpControlButton && nType <= qxpControlRadioButton && bPopupClass == bPopupType)
            m_controlType = nType;
    }
    int nId = m_nId;
    ExchangeIntProp(pPX, "Id", &nId, -1);
    if (pPX->IsLoading()) {
        m_nId = nId;
        // The id binds the control to the program's current action with that id. When no such
        // action exists, the control keeps the action it has.
        CQXPControlAction* pAction = pCommandBars ? pCommandBars->FindAction(nId) : NULL;
        if (pAction)
            SetAction(pAction);
    }
    ExchangeIntProp(pPX, "IconId", &m_nIconId, 0);
    ExchangeBoolProp(pPX, "BeginGroup", &m_bBeginGroup, FALSE);
    // The tag travels as an int. Reading it back through UINT avoids sign extension, so a stored
    // -1 becomes 0xFFFFFFFF, not an all-ones pointer-sized value.
    int nTag = (int)m_nTag;
    ExchangeIntProp(pPX, "Tag", &nTag, 0);
    m_nTag = (DWORD_PTR)(UINT)nTag;
    // Flags pass through a UINT copy so that the exchange works on a type it accepts.
    UINT nFlags = m_dwFlags;
    ExchangeIntProp(pPX, "Flags", &nFlags, 0u);
    m_dwFlags = nFlags;
    UINT nHideFlags = m_dwHideFlags;
    ExchangeIntProp(pPX, "HideFlags", &nHideFlags, 0u);
    m_dwHideFlags = nHideFlags;
    ExchangeTextProp(pPX, "Caption", &m_strCaption);
    ExchangeTextProp(pPX, "ShortcutText", &m_strShortcutText);
    ExchangeTextProp(pPX, "TooltipText", &m_strTooltipText);
    ExchangeTextProp(pPX, "DescriptionText", &m_strDescriptionText);
    ExchangeTextProp(pPX, "Parameter", &m_strParameter);
    ExchangeIntProp(pPX, "CustomIconId", &m_nCustomIconId, 0);
    ExchangeTextProp(pPX, "CustomCaption", &m_strCustomCaption);
    // Category, and each later gated key, is absent from older layouts; reading one of those
    // leaves the member at its current value.
    if (nSchema > 1)
        ExchangeTextProp(pPX, "Category", &m_strCategory);
    // The icon section exists only for a control with a custom icon id. On load, the id tested
    // here is the one just read.
    if (m_nCustomIconId > 0) {
        // The picture the user gave the button travels with it.
        PropExchangeSectionPtr section(pPX, "CustomIcon");
        if (section.get()) {
            CQXPImageManager* pImages = GetGlobalImageManager();
            pImages->DoPropExchange((UINT)m_nCustomIconId, section);
            // A stored picture that could not be read (damaged, larger than
            // any we read) leaves the button its own picture, not none.
            CQXPIconSet* pSet = pPX->IsLoading() ? pImages->GetIconSet((UINT)m_nCustomIconId) : NULL;
            if (pSet) {
                BOOL bPicture = FALSE;
                // The loop stops at the first icon of the set that has a normal picture.
                for (int i = 0; i < pSet->GetCount() && !bPicture; i++)
                    bPicture = !pSet->GetAt(i)->GetNormalIcon().IsEmpty();
                if (!bPicture) {
                    // Without any picture, the custom icon is dropped from the image manager and
                    // the id is reset, so the control falls back to its own icon.
                    pImages->RemoveIcon((UINT)m_nCustomIconId);
                    m_nCustomIconId = 0;
                }
            }
        }
    }
    if (nSchema > 3) {
        // Both maps use the id-list layout of ExchangeIdList: a section holding "Count" and the
        // items.
        ExchangeIdList(pPX, "DocTemplatesExcluded", m_mapDocTemplatesExcluded);
        ExchangeIdList(pPX, "DocTemplatesAssigned", m_mapDocTemplatesAssigned);
        ExchangeBoolProp(pPX, "DefaultItem", &m_bDefaultItem, FALSE);
    }
    if (nSchema > 6)
        ExchangeBoolProp(pPX, "CloseSubMenuOnClick", &m_bCloseSubMenuOnClick, TRUE);
    if (nSchema > 7) {
        ExchangeIntProp(pPX, "CustomStyle", &m_buttonCustomStyle, -1);
        // In layouts of schema 8 to 17 a stored 0 is read as -1, the same value as the key's
        // default.
        if (pPX->IsLoading() && nSchema <= 17 && m_buttonCustomStyle == 0)
            m_buttonCustomStyle = -1;
    }
    if (nSchema > 16)
        ExchangeIntProp(pPX, "HelpId", &m_nHelpId, 0);
    if (nSchema > 17)
        ExchangeIntProp(pPX, "Style", &m_buttonStyle, 0);
    if (nSchema > 18) {
        ExchangeIntProp(pPX, "Width", &m_nWidth, 0);
        ExchangeIntProp(pPX, "Height", &m_nHeight, 0);
        ExchangeIntProp(pPX, "ExecuteOnPressInterval", &m_nExecuteOnPressInterval, 0);
    }
    if (nSchema > 22)
        ExchangeTextProp(pPX, "ShortcutTextAuto", &m_strShortcutTextAuto);
    if (nSchema > 23)
        ExchangeTextProp(pPX, "KeyboardTip", &m_strKeyboardTip);
}

void CQXPControlButton::DoPropExchange(CQXPPropExchange* pPX)
{
    CQXPControl::DoPropExchange(pPX);
    // From schema 18 the base exchange handles "Style" itself, so the button reads it here only
    // for older layouts. It is never exchanged twice.
    if (pPX->GetSchema() < 18)
        ExchangeIntProp(pPX, "Style", &m_buttonStyle, 0);
}

void CQXPControlPopup::DoPropExchange(CQXPPropExchange* pPX)
{
    // The control keys without the button's: a popup keeps its older
    // "Style" after its own keys.
    CQXPControl::DoPropExchange(pPX);
    int nBarId = 0;
    // The popup names its bar by id. The ids are settled before storing, when AddToCommandBarList
    // numbers the bars, and 0 means the popup has no bar.
    if (pPX->IsStoring())
        nBarId = m_pCommandBar ? (int)m_pCommandBar->GetBarID() : 0;
    ExchangeIntProp(pPX, "CommandBarId", &nBarId, 0);
    // The id is kept until RestorePopupFromList, because the named bar may come later in the list
    // than this control's bar.
    if (pPX->IsLoading())
        m_nLoadedBarId = nBarId;
    UINT nSchema = pPX->GetSchema();
    // Only layouts of schema 5 to 17 hold the popup's "Style" here; from 18 the base exchange
    // does.
    if (nSchema >= 5 && nSchema <= 17)
        ExchangeIntProp(pPX, "Style", &m_buttonStyle, 0);
}

BOOL CQXPControlPopup::Compare(CQXPControl* pOther)
{
    // Popups are equal when the base fields match and their bars hold equal controls.
    if (!CQXPControl::Compare(pOther))
        return FALSE;
    CQXPControlPopup* pPopup = dynamic_cast<CQXPControlPopup*>(pOther);
    if (!pPopup)
        return FALSE;
    // If either side has no bar, they are equal only when neither has one.
    if (!m_pCommandBar || !pPopup->m_pCommandBar)
        return m_pCommandBar == pPopup->m_pCommandBar;
    return m_pCommandBar->GetControls()->IsEqual(pPopup->m_pCommandBar->GetControls());
}

void CQXPControlPopup::AddPopupToList(UINT& nCounter, CommandBarList* pList, const CommandBarsExchangeParam* pParam)
{
    // The popup's bar adds itself, gets an id if needed, and then adds the bars of its own popups.
    if (m_pCommandBar)
        m_pCommandBar->AddToCommandBarList(nCounter, pList, pParam);
}

void CQXPControlPopup::RestorePopupFromList(CommandBarList* pList)
{
    // 0 means the loaded popup named no bar, or that this control was already restored.
    if (m_nLoadedBarId == 0)
        return;
    CQXPCommandBar* pBar = pList->FindBar((UINT)m_nLoadedBarId);
    // The id is cleared before the recursion below. A chain of bars that name each other therefore
    // ends once each control has been visited.
    m_nLoadedBarId = 0;
    // An unknown id leaves the popup without a bar. So does the bar this popup sits on, which
    // would otherwise become its own submenu.
    if (!pBar || pBar == m_pParent)
        return;
    SetCommandBar(pBar);
    // The bar's own popups are resolved in turn, depth first.
    pBar->RestorePopups(pList);
}

void CQXPControls::DoPropExchange(CQXPPropExchange* pPX)
{
    const CommandBarsExchangeParam* pParam = GetParam(pPX);
    if (pPX->IsStoring()) {
        // The enumerator is given the count up front, so it must match the controls the loop below
        // actually writes. Both use ShouldSaveControl.
        DWORD nCount = 0;
        for (CQXPControl* pControl : m_arrControls)
            if (ShouldSaveControl(pControl))
                nCount++;
        std::unique_ptr<PropExchangeEnumerator> pEnum(pPX->OpenEnumerator("Control"));
        POSITION pos = pEnum->First(nCount);
        for (CQXPControl* pControl : m_arrControls) {
            if (!ShouldSaveControl(pControl))
                continue;
            PropExchangeSectionPtr section(pEnum->Next(pos));
            // A section that cannot be opened ends the writing. Any controls after it are not
            // stored.
            if (!section.get())
                break;
            CObject* pObject = pControl;
            // The class name goes first in each section, so a load can create the right class
            // before reading its keys.
            ExchangeObjectClass(section, &pObject, RUNTIME_CLASS(CQXPControl));
            pControl->DoPropExchange(section);
        }
        // Original controls are stored only when the parameter asks for them and the collection
        // has some.
        BOOL bOriginal = pParam && m_pOriginalControls && pParam->bSaveOriginalControls;
        ExchangeBoolProp(pPX, "OriginalControls", &bOriginal, FALSE);
        if (bOriginal) {
            PropExchangeSectionPtr section(pPX, "OriginalControls");
            if (section.get())
                m_pOriginalControls->DoPropExchange(section);
        }
        // This is always written as FALSE, so no "CustomizedControls" section follows on store.
        BOOL bCustomized = FALSE;
        ExchangeBoolProp(pPX, "CustomizedControls", &bCustomized, FALSE);
        return;
    }

    // Loading replaces the collection: the controls it held are removed first.
    RemoveAll();
    std::unique_ptr<PropExchangeEnumerator> pEnum(pPX->OpenEnumerator("Control"));
    POSITION pos = pEnum->First();
    // A damaged count throws here, before any control is created.
    CheckCount(pEnum->GetCount());
    while (pos) {
        PropExchangeSectionPtr section(pEnum->Next(pos));
        if (!section.get())
            break;
        CObject* pObject = NULL;
        // An unknown class name throws badClass, which abandons the whole load in the catch block
        // of LoadCommandBarList or LoadBarList.
        if (!ExchangeObjectClass(section, &pObject, RUNTIME_CLASS(CQXPControl)) || !pObject)
            AfxThrowArchiveException(CArchiveException::badClass);
        CQXPControl* pControl = dynamic_cast<CQXPControl*>(pObject);
        if (!pControl) {
            delete pObject;
            AfxThrowArchiveException(CArchiveException::badClass);
        }
        try {
            // If the control's own exchange throws, the new control is released so that it is not
            // leaked. The exception is then rethrown.
            pControl->DoPropExchange(section);
        } catch (...) {
            pControl->InternalRelease();
            throw;
        }
        // A control joins the collection, at the end, only after it has been read completely.
        InsertAt(pControl, -1);
    }
    // Indexes are refreshed once, after all controls are in place.
    RefreshIndexes();
    if (pPX->GetSchema() > 2) {
        BOOL bOriginal = FALSE;
        ExchangeBoolProp(pPX, "OriginalControls", &bOriginal, FALSE);
        if (bOriginal) {
            PropExchangeSectionPtr section(pPX, "OriginalControls");
            // Original controls are created and attached even when their section is missing; they
            // then stay empty.
            CQXPOriginalControls* pOriginal = new CQXPOriginalControls;
            pOriginal->SetCommandBars(GetCommandBars());
            SetOriginalControls(pOriginal);
            if (section.get())
                pOriginal->DoPropExchange(section);
        }
        BOOL bCustomized = FALSE;
        ExchangeBoolProp(pPX, "CustomizedControls", &bCustomized, FALSE);
        // A "CustomizedControls" section is read into a temporary collection and released. Its
        // data is consumed, but this collection does not change.
        if (bCustomized) {
            PropExchangeSectionPtr section(pPX, "CustomizedControls");
            CQXPControls* pDiscard = new CQXPControls;
            try {
                if (section.get())
                    pDiscard->DoPropExchange(section);
            } catch (...) {
                pDiscard->InternalRelease();
                throw;
            }
            pDiscard->InternalRelease();
        }
    }
}

void CQXPControls::AddPopupsToList(UINT& nCounter, CommandBarList* pList, const CommandBarsExchangeParam* pParam)
{
    // The loop iterates a copy, so the array may change during the walk without invalidating it.
    std::vector<CQXPControl*> controls = m_arrControls;
    for (CQXPControl* pControl : controls)
        if (!pControl->IsTemporary())
            pControl->AddPopupToList(nCounter, pList, pParam);
    // Original controls are walked only when the parameter asks for them, matching what
    // DoPropExchange stores. A collection that is its own original is not walked twice.
    if (pParam && pParam->bSaveOriginalControls && m_pOriginalControls && m_pOriginalControls != this)
        m_pOriginalControls->AddPopupsToList(nCounter, pList, pParam);
}

void CQXPControls::RestorePopups(CommandBarList* pList)
{
    // As in AddPopupsToList, a copy is iterated.
    std::vector<CQXPControl*> controls = m_arrControls;
    for (CQXPControl* pControl : controls)
        pControl->RestorePopupFromList(pList);
    // Unlike adding, restoring always walks the original controls, because loaded originals may
    // also name popup bars.
    if (m_pOriginalControls && m_pOriginalControls != this)
        m_pOriginalControls->RestorePopups(pList);
}

// ===========================================================================
// Bars

void CQXPCommandBar::DoPropExchange(CQXPPropExchange* pPX)
{
    const CommandBarsExchangeParam* pParam = GetParam(pPX);
    UINT nSchema = pPX->GetSchema();
    // Type, position and id come first; CQXPToolBar and the other derived exchanges then add their
    // own keys.
    ExchangeIntProp(pPX, "Type", &m_barType, qxpBarTypeNormal);
    ExchangeIntProp(pPX, "Position", &m_barPosition, qxpBarTop);
    ExchangeIntProp(pPX, "BarID", &m_nBarID, 0u);
    UINT nFlags = m_dwFlags;
    ExchangeIntProp(pPX, "Flags", &nFlags, 0u);
    m_dwFlags = nFlags;
    int nStyle = (int)m_dwStyle;
    ExchangeIntProp(pPX, "Style", &nStyle, 0);
    m_dwStyle = (DWORD)nStyle;
    ExchangeTextProp(pPX, "Title", &m_strTitle);
    ExchangeBoolProp(pPX, "Customizable", &m_bCustomizable, TRUE);
    ExchangeIntProp(pPX, "MRUWidth", &m_nMRUWidth, 0);
    if (nSchema > 2)
        ExchangeSizeProp(pPX, "IconSize", &m_szIcons, CSize(0, 0));
    // The owner is set on load before the controls are read, so the controls can fall back to it
    // for their actions.
    if (pPX->IsLoading() && pParam && pParam->pCommandBars)
        SetCommandBars(pParam->pCommandBars);
    if (nSchema > 17) {
        ExchangeSizeProp(pPX, "ButtonSize", &m_szButtons, CSize(0, 0));
        ExchangeIntProp(pPX, "ShowTextBelowIcons", &m_nShowTextBelowIcons, 2);
        BOOL bAnimation = IsAnimationEnabled();
        ExchangeBoolProp(pPX, "EnableAnimation", &bAnimation, FALSE);
        if (pPX->IsLoading())
            EnableAnimation(bAnimation);
    }
    if (nSchema > 18)
        ExchangeIntProp(pPX, "DefaultButtonStyle", &m_buttonStyle, 0);
    // The controls section comes last.
    PropExchangeSectionPtr section(pPX, "Controls");
    if (section.get()) {
        // The collection gets the manager before it reads, so each control's GetCommandBars
        // fallback finds the manager.
        if (pPX->IsLoading())
            m_pControls->SetCommandBars(m_pCommandBars);
        m_pControls->DoPropExchange(section);
    }
}

void CQXPCommandBar::AddToCommandBarList(UINT& nCounter, CommandBarList* pList,
                                         const CommandBarsExchangeParam* pParam)
{
    // A bar reached a second time, through a shared popup or a cycle, is neither listed nor walked
    // again.
    if (pList->Contains(this))
        return;
    pList->Add(this);
    // Toolbars always keep their id, because loading matches them to the program's bars by id. Any
    // other bar with id 0 or an id above 0xFFFFFF takes the next generated id.
    if (!dynamic_cast<CQXPToolBar*>(this) && (m_nBarID == 0 || m_nBarID > 0xFFFFFF))
        m_nBarID = nCounter++;
    // The bar is added before its popups, so it always precedes them in the list.
    m_pControls->AddPopupsToList(nCounter, pList, pParam);
}

void CQXPCommandBar::RestorePopups(CommandBarList* pList)
{
    m_pControls->RestorePopups(pList);
}

void CQXPToolBar::DoPropExchange(CQXPPropExchange* pPX)
{
    CQXPCommandBar::DoPropExchange(pPX);
    UINT nSchema = pPX->GetSchema();
    ExchangeBoolProp(pPX, "BuiltIn", &m_bBuiltIn, TRUE);
    ExchangeBoolProp(pPX, "TearOff", &m_bTearOff, FALSE);
    if (nSchema > 6)
        ExchangeBoolProp(pPX, "Closeable", &m_bCloseable, TRUE);
    if (nSchema > 7)
        ExchangeBoolProp(pPX, "ContextMenuPresent", &m_bContextMenuPresent, TRUE);
    // Layouts of schema 16 or lower have no "CustomizeDialogPresent" key. A menu bar loaded from
    // one is made non-closable.
    if (nSchema > 16)
        ExchangeBoolProp(pPX, "CustomizeDialogPresent", &m_bCustomizeDialogPresent, TRUE);
    else if (pPX->IsLoading() && m_barType == qxpBarTypeMenuBar)
        m_bCloseable = FALSE;
}

void CQXPPopupBar::DoPropExchange(CQXPPropExchange* pPX)
{
    CQXPCommandBar::DoPropExchange(pPX);
    UINT nSchema = pPX->GetSchema();
    ExchangeBoolProp(pPX, "TearOffPopup", &m_bTearOffPopup, FALSE);
    ExchangeTextProp(pPX, "TearOffCaption", &m_strTearOffCaption);
    ExchangeIntProp(pPX, "TearOffId", &m_nTearOffId, 0);
    ExchangeIntProp(pPX, "TearOffWidth", &m_nTearOffWidth, 0);
    if (nSchema > 3) {
        // The default borders are 2, 4, 2, 4 when the key is absent.
        ExchangeRectProp(pPX, "Borders", &m_rcBorders, CRect(2, 4, 2, 4));
        ExchangeBoolProp(pPX, "ShowShadow", &m_bShowShadow, TRUE);
    }
    if (nSchema > 8)
        ExchangeBoolProp(pPX, "DoubleGripper", &m_bDoubleGripper, FALSE);
    if (nSchema > 18)
        ExchangeBoolProp(pPX, "ContextMenu", &m_bContextMenu, FALSE);
    // Layouts older than schema 20 kept no gripper bit for popups: they
    // had it then.
    if (pPX->IsLoading() && nSchema < 20)
        m_dwStyle |= QXP_CBRS_GRIPPER;
}

void CQXPMenuBar::DoPropExchange(CQXPPropExchange* pPX)
{
    const CommandBarsExchangeParam* pParam = GetParam(pPX);
    // The bar is stored with the frame's own menu; each document menu that
    // the user changed follows in its own section.
    UINT nShownId = m_nCurrentMenuId;
    HMENU hShown = m_hMenuShown;
    // When another document menu is shown, the bar switches to the frame's own menu. The base
    // exchange then stores the frame's menu under this bar.
    if (pPX->IsStoring() && !m_mapDocMenus.empty() && nShownId != m_nIDResource)
        SwitchMenu(m_nIDResource, m_hMenuFrame);
    CQXPToolBar::DoPropExchange(pPX);
    ExchangeIntProp(pPX, "ResourceId", &m_nIDResource, 0u);
    if (pPX->IsStoring()) {
        std::vector<std::pair<UINT, CQXPControls*>> changed;
        // Menus known only by their handle (no document template) cannot
        // be matched in another run: they are not stored.
        for (auto& entry : m_mapDocMenus)
            if (entry.second->UpdateChanged() && entry.first != m_nIDResource && entry.first < QXP_ID_FIRST_HANDLE_MENU)
                changed.push_back(std::make_pair(entry.first, entry.second->GetControls()));
        std::unique_ptr<PropExchangeEnumerator> pEnum(pPX->OpenEnumerator("MDIMenu"));
        // The enumerator takes the number of changed menus up front.
        POSITION pos = pEnum->First((DWORD)changed.size());
        for (auto& entry : changed) {
            PropExchangeSectionPtr section(pEnum->Next(pos));
            if (!section.get())
                break;
            int nId = (int)entry.first;
            ExchangeIntProp(section, "Id", &nId, 0);
            entry.second->DoPropExchange(section);
        }
        // The menu that was shown before storing is shown again.
        if (nShownId != m_nCurrentMenuId)
            SwitchMenu(nShownId, hShown);
        (void)pParam;
        return;
    }
    // Layouts before schema 5 hold no document menus.
    if (pPX->GetSchema() < 5)
        return;
    std::unique_ptr<PropExchangeEnumerator> pEnum(pPX->OpenEnumerator("MDIMenu"));
    POSITION pos = pEnum->First();
    CheckCount(pEnum->GetCount());
    while (pos) {
        PropExchangeSectionPtr section(pEnum->Next(pos));
        if (!section.get())
            break;
        int nId = 0;
        ExchangeIntProp(section, "Id", &nId, 0);
        // An id of 0, or a menu already known to the bar, is skipped. The menu already there keeps
        // its controls.
        if (nId == 0 || m_mapDocMenus.count((UINT)nId))
            continue;
        CQXPControls* pControls = new CQXPControls;
        pControls->SetCommandBars(m_pCommandBars);
        SetMDIMenu((UINT)nId, pControls);
        // The exchange that follows relies on SetMDIMenu having taken its own reference.
        pControls->InternalRelease(); // the record holds it
        pControls->DoPropExchange(section);
    }
}

void CQXPMenuBar::AddToCommandBarList(UINT& nCounter, CommandBarList* pList, const CommandBarsExchangeParam* pParam)
{
    // The Contains check comes before the base call, so a menu bar reached twice does not walk its
    // document menus twice.
    if (pList->Contains(this))
        return;
    CQXPToolBar::AddToCommandBarList(nCounter, pList, pParam);
    for (auto& entry : m_mapDocMenus)
        if (entry.second->GetControls() != m_pControls)
            entry.second->GetControls()->AddPopupsToList(nCounter, pList, pParam);
}

void CQXPMenuBar::RestorePopups(CommandBarList* pList)
{
    CQXPToolBar::RestorePopups(pList);
    for (auto& entry : m_mapDocMenus)
        if (entry.second->GetControls() != m_pControls)
            entry.second->GetControls()->RestorePopups(pList);
}

void CQXPToolBar::MergeLoadedBar(CQXPToolBar* pLoaded, BOOL bSilent)
{
    CQXPControls* pLoadedControls = pLoaded->GetControls();
    CQXPOriginalControls* pLoadedOriginal = pLoadedControls->GetOriginalControls();
    CQXPOriginalControls* pOwnOriginal = m_pControls->GetOriginalControls();
    BOOL bTakeLoaded = TRUE;
    // When the program's original controls differ from those saved with the layout, the loaded bar
    // is not taken by default.
    if (pLoadedOriginal && pOwnOriginal && !pLoadedOriginal->IsEqual(pOwnOriginal)) {
        // The program's bar changed since the layout was saved.
        bTakeLoaded = FALSE;
        // The user is asked only in a non-silent load and only when the loaded bar was customized.
        // In every other case of this branch the loaded contents are dropped.
        if (!bSilent && pLoadedControls->IsChanged()) {
            CString strFormat, strText;
            // The fixed English text is used only when the resource string cannot be loaded.
            if (!ToolkitResourceManager::Instance()->LoadString(&strFormat, QX_IDS_TOOLBAR_CHANGED))
                strFormat = "Due to a software update the toolbar '%s' has changed. Would you like to reset your "
                            "customized toolbar and load the new one?";
            strText.Format(strFormat, m_strTitle.GetString());
            // Answering No keeps the user's customized bar. Answering Yes keeps the program's new
            // bar.
            bTakeLoaded = AskUser(strText, MB_YESNO | MB_ICONQUESTION) == IDNO;
        }
    }
    if (!bTakeLoaded)
        return;
    // The bar's own original controls are held through Copy and attached again afterwards.
    if (pOwnOriginal)
        pOwnOriginal->InternalAddRef();
    // Popup and selection are cleared, because control indexes change with the copy.
    SetPopuped(-1);
    m_nSelected = -1;
    m_pControls->Copy(pLoadedControls, FALSE);
    if (pOwnOriginal) {
        // The program's own first state stays the reference for "changed".
        m_pControls->SetOriginalControls(pOwnOriginal);
    }
    m_strTitle = pLoaded->m_strTitle;
    // The window caption follows the loaded title when the window exists.
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::SetWindowTextA(m_hWnd, m_strTitle);
    m_szIcons = pLoaded->m_szIcons;
    m_szButtons = pLoaded->m_szButtons;
    m_buttonStyle = pLoaded->m_buttonStyle;
    m_nShowTextBelowIcons = pLoaded->m_nShowTextBelowIcons;
    m_bCustomizable = pLoaded->m_bCustomizable;
    m_bCloseable = pLoaded->m_bCloseable;
    // Indexes are refreshed and the layout is redone after all the loaded settings are in place.
    m_pControls->RefreshIndexes();
    DelayLayout();
}

// ===========================================================================
// The manager: contents

namespace {

// Writes the list into a fresh archive; its stored form, or FALSE.
BOOL StoreBarList(CQXPCommandBars* pBars, CommandBarList& list, CommandBarsExchangeParam& param, Bytes& block)
{
    // Every exception is caught and turned into FALSE; nothing escapes to the caller.
    try {
        CQXPCompressedMemFile file;
        {
            // The archive lives in its own scope, so it is flushed, closed and destroyed before
            // the file is detached.
            CArchive ar(&file, CArchive::store, 4096);
            {
                // The exchange is owned by px and ends before the archive is flushed.
                CQXPPropExchangeArchive* pPX = new CQXPPropExchangeArchive(ar);
                PropExchangeSectionPtr px(pPX);
                // The parameter is passed by address; it lives in the caller's frame for the whole
                // exchange.
                pPX->m_dwData = (DWORD_PTR)&param;
                // The schema is written first. Reading later starts with the same call, so both
                // sides agree on which keys exist.
                pPX->SchemaProp();
                if (!pBars->SaveCommandBarList(pPX, &list))
                    return FALSE;
            }
            ar.Flush();
            ar.Close();
        }
        BYTE* pBlock = NULL;
        UINT nBlock = 0;
        // The result is either the compressed block or a raw copy, whichever
        // QxpCompressLayoutBlock chose.
        file.DetachCompressed(&pBlock, &nBlock);
        block.assign(pBlock, pBlock + nBlock);
        // DetachCompressed allocates with malloc, so the block is freed with std::free once
        // copied.
        std::free(pBlock);
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

// Reads bars from the archive of a memory file into the list; FALSE for
// anything damaged.
BOOL LoadBarList(CQXPCommandBars* pBars, CQXPCompressedMemFile& file, CommandBarList& list,
                 CommandBarsExchangeParam& param)
{
    // An empty file is refused before an archive is opened on it.
    if (file.GetLength() == 0)
        return FALSE;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        CQXPPropExchangeArchive* pPX = new CQXPPropExchangeArchive(ar);
        PropExchangeSectionPtr px(pPX);
        pPX->m_dwData = (DWORD_PTR)&param;
        pPX->SchemaProp();
        // The schema read from the block then gates the keys of every bar and control.
        return pBars->LoadCommandBarList(pPX, &list);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

// The contents block of the manager's bars as a save writes it; FALSE
// when it cannot be made.
BOOL MakeContentsBlock(CQXPCommandBars* pBars, BOOL bOnlyCustomized, Bytes& block)
{
    // The same parameters a save uses, so that comparing blocks made here means comparing what a
    // save would write.
    CommandBarsExchangeParam param;
    param.bOnlyCustomized = bOnlyCustomized;
    param.bSilent = FALSE;
    param.pCommandBars = pBars;
    CommandBarList list;
    pBars->GenerateCommandBarList(&list, &param);
    return StoreBarList(pBars, list, param, block);
}

} // namespace

BOOL CQXPCommandBars::SaveCommandBarList(CQXPPropExchange* pPX, CommandBarList* pList)
{
    try {
        PropExchangeSectionPtr section(pPX, "CommandBars");
        // The bars go into one "CommandBar" enumerator inside a "CommandBars" section, in list
        // order.
        std::unique_ptr<PropExchangeEnumerator> pEnum(section->OpenEnumerator("CommandBar"));
        // The enumerator takes the list's full count up front.
        POSITION pos = pEnum->First((DWORD)pList->GetCount());
        for (int i = 0; i < pList->GetCount(); i++) {
            PropExchangeSectionPtr barSection(pEnum->Next(pos));
            CObject* pObject = pList->GetAt(i);
            // The class name comes before each bar's keys, as LoadCommandBarList needs.
            ExchangeObjectClass(barSection, &pObject, RUNTIME_CLASS(CQXPCommandBar));
            pList->GetAt(i)->DoPropExchange(barSection);
        }
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

BOOL CQXPCommandBars::LoadCommandBarList(CQXPPropExchange* pPX, CommandBarList* pList)
{
    try {
        PropExchangeSectionPtr section(pPX, "CommandBars");
        std::unique_ptr<PropExchangeEnumerator> pEnum(section->OpenEnumerator("CommandBar"));
        POSITION pos = pEnum->First();
        // A damaged bar count throws before any bar is made; the catch below turns it into FALSE.
        CheckCount(pEnum->GetCount());
        while (pos) {
            PropExchangeSectionPtr barSection(pEnum->Next(pos));
            if (!barSection.get())
                break;
            CObject* pObject = NULL;
            // An unknown or unsuitable class fails the whole load. LoadBarState then treats the
            // stored contents as damaged.
            if (!ExchangeObjectClass(barSection, &pObject, RUNTIME_CLASS(CQXPCommandBar)) || !pObject)
                return FALSE;
            CQXPCommandBar* pBar = dynamic_cast<CQXPCommandBar*>(pObject);
            if (!pBar) {
                delete pObject;
                return FALSE;
            }
            // The manager is set before the bar reads its keys, so its controls can find their
            // actions.
            pBar->SetCommandBars(this);
            pList->Add(pBar);
            // After this release the list holds the only reference. If the bar's exchange throws,
            // the list destructor frees it.
            pBar->InternalRelease(); // the list holds it now
            pBar->DoPropExchange(barSection);
            // Indexes are refreshed bar by bar, as each one is read.
            pBar->GetControls()->RefreshIndexes();
        }
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

namespace {

CString ProfileSection(LPCSTR lpszProfileName, LPCSTR lpszFormat)
{
    CString str;
    // The profile name fills the %s; for example, "Layout" with "%s-Controls" gives
    // "Layout-Controls".
    str.Format(lpszFormat, lpszProfileName);
    return str;
}

// Writes a whole file through a temporary file in the same folder, so the
// previous file stays until the new one is complete.
BOOL WriteFileSafely(const CString& strPath, const std::vector<BYTE>& block)
{
    // The temporary file sits beside the target with ".new" appended.
    CString strTemp = strPath + ".new";
    ::SetFileAttributesA(strTemp, FILE_ATTRIBUTE_NORMAL);
    HANDLE hFile = ::CreateFileA(strTemp, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD nWritten = 0;
    // The write succeeds only when every byte was written.
    BOOL bOk = ::WriteFile(hFile, block.data(), (DWORD)block.size(), &nWritten, NULL) && nWritten == block.size();
    // The buffers are flushed even after a failed write, and before the handle is closed.
    bOk = ::FlushFileBuffers(hFile) && bOk;
    ::CloseHandle(hFile);
    if (bOk) {
        ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
        // The new file replaces the old one in a single move; until then, the old file is still
        // there.
        bOk = ::MoveFileExA(strTemp, strPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    // Any failure removes the temporary file and leaves the previous layout file as it was.
    if (!bOk) {
        ::DeleteFileA(strTemp);
        return FALSE;
    }
    ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_HIDDEN);
    return TRUE;
}

} // namespace

CString CQXPCommandBars::GetLayoutFilePath(LPCSTR lpszProfileName) const
{
    // An explicit layout file path always wins.
    if (!m_strLayoutFile.IsEmpty())
        return m_strLayoutFile;
    CString strName = lpszProfileName;
    // Backslashes in the profile name become underscores, so the name cannot reach into
    // subfolders.
    strName.Replace('\\', '_');
    CWinApp* pApp = AfxGetApp();
    char szAppData[MAX_PATH] = "";
    DWORD n = ::GetEnvironmentVariableA("APPDATA", szAppData, MAX_PATH);
    // A result of MAX_PATH or more means the variable did not fit the buffer, and the folder is
    // not used.
    if (n > 0 && n < MAX_PATH && pApp && pApp->m_pszAppName) {
        CString strFolder;
        strFolder.Format("%s\\%s", szAppData, pApp->m_pszAppName);
        ::CreateDirectoryA(strFolder, NULL);
        DWORD dwAttr = ::GetFileAttributesA(strFolder);
        if (dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_DIRECTORY))
            return strFolder + "\\" + strName;
    }
    // Without a usable folder, the file goes beside the program as "<module path>-<name>". For
    // example, "C:\\app\\x.exe" and "Layout" give "C:\\app\\x.exe-Layout".
    char szModule[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, szModule, MAX_PATH);
    CString strPath;
    strPath.Format("%s-%s", szModule, strName.GetString());
    return strPath;
}

// ===========================================================================
// The manager: save and load

void CQXPCommandBars::GenerateCommandBarList(CommandBarList* pList, CommandBarsExchangeParam* pParam)
{
    const BOOL bOnlyCustomized = pParam->bOnlyCustomized;
    // The counter is shared by the whole walk, so generated ids are unique within one saved list.
    UINT nCounter = kFirstGeneratedBarId;
    for (CQXPToolBar* pBar : m_arrBars) {
        CQXPControls* pControls = pBar->GetControls();
        // A bar without original controls counts as changed, since there is nothing to compare it
        // with.
        BOOL bChanged = !pControls->GetOriginalControls() || pControls->IsChanged();
        CQXPMenuBar* pMenuBar = dynamic_cast<CQXPMenuBar*>(pBar);
        if (pMenuBar) {
            // UpdateChanged runs for every document menu; there is no early break.
            for (auto& entry : pMenuBar->m_mapDocMenus)
                if (entry.second->UpdateChanged())
                    bChanged = TRUE;
        }
        // With bOnlyCustomized, a built-in bar is saved only when it is customizable and changed.
        // Bars the user made are always saved.
        if (!bOnlyCustomized || !pBar->m_bBuiltIn || (pBar->IsCustomizable() && bChanged))
            pBar->AddToCommandBarList(nCounter, pList, pParam);
    }
    // The context menus the user changed.
    for (CQXPPopupBar* pMenu : m_arrContextMenus)
        if (!bOnlyCustomized || pMenu->GetControls()->IsChanged())
            pMenu->AddToCommandBarList(nCounter, pList, pParam);
}

void CQXPCommandBars::SaveBarState(LPCSTR lpszProfileName, BOOL bOnlyCustomized)
{
    CQXProfileStore store;
    // The contents section holds either the block itself (binary) or a file path, as chosen by
    // "LoadFromFile".
    CString strControls = ProfileSection(lpszProfileName, "%s-Controls");

    // The contents first: when they cannot be stored, nothing of the saved
    // layout is touched. Only a frame that lets the user customize its bars
    // has contents to keep.
    std::vector<BYTE> block;
    // If the contents cannot be built, nothing at all is written, not even the placement. Without
    // customizing, the block stays empty and the contents are skipped.
    if (IsCustomizeAllowed() && !MakeContentsBlock(this, bOnlyCustomized, block))
        return;
    // Stored contents that could not be read stay as they are while the
    // bars are as the failed load left them: writing those bars would lose
    // the user's for good (a block of a newer build, one a byte of which
    // went bad).
    if (IsCustomizeAllowed() && !(m_bStoredContentsDamaged && block == m_contentsFromDamaged)) {
        // Blocks over QXP_LAYOUT_MAX_PROFILE_BLOCK go straight to the file.
        BOOL bToFile = block.size() > QXP_LAYOUT_MAX_PROFILE_BLOCK;
        if (!bToFile) {
            // Into the profile, read back: a store that cannot hold a value
            // this long (INI lines have a limit) sends it to the file.
            Bytes previous;
            BYTE* pOld = NULL;
            UINT nOld = 0;
            // The previous value is kept, so a failed write can be undone.
            BOOL bHadOld = store.GetProfileBinary(strControls, "Controls", &pOld, &nOld) && pOld;
            if (bHadOld)
                previous.assign(pOld, pOld + nOld);
            // The store hands back arrays allocated with new[], so they are freed with delete[].
            delete[] pOld;
            BYTE* pBack = NULL;
            UINT nBack = 0;
            // The write counts only when the value reads back byte for byte.
            BOOL bWritten = store.WriteProfileBinary(strControls, "Controls", block.data(), (UINT)block.size()) &&
                            store.GetProfileBinary(strControls, "Controls", &pBack, &nBack) && pBack &&
                            nBack == block.size() && memcmp(pBack, block.data(), nBack) == 0;
            delete[] pBack;
            if (bWritten) {
                // The profile now holds the block itself.
                store.WriteProfileInt(strControls, "LoadFromFile", 0);
            } else {
                // Put back what was there before.
                if (bHadOld)
                    store.WriteProfileBinary(strControls, "Controls", previous.data(), (UINT)previous.size());
                else
                    store.DeleteProfileValue(strControls, "Controls");
                // If the profile cannot hold the block, the file is used instead.
                bToFile = TRUE;
            }
        }
        if (bToFile) {
            CString strPath = GetLayoutFilePath(lpszProfileName);
            // If the file cannot be written, the save stops here, before any placement is written.
            if (!WriteFileSafely(strPath, block))
                return;
            // The "Controls" value then holds the path, not the data.
            store.WriteProfileString(strControls, "Controls", strPath);
            store.WriteProfileInt(strControls, "LoadFromFile", 1);
        }
    }

    // Where each toolbar sits.
    CSize szScreen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    int nIndex = 0;
    for (CQXPToolBar* pBar : m_arrBars) {
        CString strSection;
        strSection.Format("%s-Bar%d", lpszProfileName, nIndex++);
        // The section is cleared first, so keys written only in some cases ("Visible", "Floating",
        // "XPos") do not keep an earlier save's values.
        store.WriteProfileString(strSection, NULL, NULL);
        store.WriteProfileInt(strSection, "BarID", (int)pBar->GetBarID());
        if (!pBar->IsVisible())
            store.WriteProfileInt(strSection, "Visible", 0);
        BOOL bFloating = pBar->GetPosition() == qxpBarFloating;
        if (bFloating)
            store.WriteProfileInt(strSection, "Floating", 1);
        // (-1, -1) means the bar has no window; "XPos" and "YPos" are then not written.
        CPoint pt(-1, -1);
        if (::IsWindow(pBar->GetSafeHwnd())) {
            CRect rc;
            ::GetWindowRect(pBar->GetSafeHwnd(), &rc);
            pt = rc.TopLeft();
            // A docked bar's position is stored relative to its dock bar; a floating bar's
            // position is stored in screen coordinates.
            if (!bFloating && pBar->GetDockBar())
                ::ScreenToClient(pBar->GetDockBar()->GetSafeHwnd(), &pt);
        }
        if (pt.x != -1)
            store.WriteProfileInt(strSection, "XPos", pt.x);
        if (pt.y != -1)
            store.WriteProfileInt(strSection, "YPos", pt.y);
        // 32767 and 0 both mean no width worth keeping; on load a missing key reads as 32767.
        if (pBar->m_nMRUWidth != 32767 && pBar->m_nMRUWidth != 0)
            store.WriteProfileInt(strSection, "MRUWidth", pBar->m_nMRUWidth);
        // The dock memory: where the bar was docked last (where it is, for
        // a docked bar) and where it floated last.
        int nMRUDock = -1;
        CRect rcMRUDocked(0, 0, 0, 0);
        // A docked bar remembers its present dock and rectangle in that dock's coordinates. A
        // floating bar takes its resize tracker's remembered dock place, if it has one.
        if (CQXPDockBar* pDock = pBar->GetDockBar()) {
            nMRUDock = pDock->GetPosition();
            if (::IsWindow(pBar->GetSafeHwnd())) {
                ::GetWindowRect(pBar->GetSafeHwnd(), &rcMRUDocked);
                ::MapWindowPoints(NULL, pDock->GetSafeHwnd(), (LPPOINT)&rcMRUDocked, 2);
            }
        } else if (CBarResizeTracker* pTracker = pBar->GetTracker()) {
            if (pTracker->HasDockedPlace()) {
                nMRUDock = pTracker->m_nDockIndex;
                rcMRUDocked = pTracker->m_rcDocked;
            }
        }
        CQXPDockBar* pMRUDock = GetDockBar(nMRUDock);
        // The dock is stored by its control id, or 0 when there is none; SideOfDockBarId turns the
        // id back into a side on load.
        store.WriteProfileInt(strSection, "MRUDockID", pMRUDock ? pMRUDock->GetDlgCtrlID() : 0);
        store.WriteProfileInt(strSection, "MRUDockLeftPos", rcMRUDocked.left);
        store.WriteProfileInt(strSection, "MRUDockTopPos", rcMRUDocked.top);
        store.WriteProfileInt(strSection, "MRUDockRightPos", rcMRUDocked.right);
        store.WriteProfileInt(strSection, "MRUDockBottomPos", rcMRUDocked.bottom);
        // A floating bar with a window stores where it is now; any other bar stores its remembered
        // floating point.
        CPoint ptMRUFloat = bFloating && pt.x != -1 ? pt : pBar->m_ptFloating;
        store.WriteProfileInt(strSection, "MRUFloatXPos", ptMRUFloat.x);
        store.WriteProfileInt(strSection, "MRUFloatYPos", ptMRUFloat.y);
        CQXPDialogBar* pDialogBar = pBar->IsDialogBar() ? DYNAMIC_DOWNCAST(CQXPDialogBar, pBar) : NULL;
        store.WriteProfileInt(strSection, "DialogBar", pDialogBar ? 1 : 0);
        if (pDialogBar != NULL) {
            // These client sizes are read back only when "DialogBar" is 1.
            store.WriteProfileInt(strSection, "DialogBarDockingClientCx", pDialogBar->GetDockingClientSize().cx);
            store.WriteProfileInt(strSection, "DialogBarDockingClientCy", pDialogBar->GetDockingClientSize().cy);
            store.WriteProfileInt(strSection, "DialogBarFloatingClientCx", pDialogBar->GetFloatingClientSize().cx);
            store.WriteProfileInt(strSection, "DialogBarFloatingClientCy", pDialogBar->GetFloatingClientSize().cy);
        }
    }
    CString strSummary = ProfileSection(lpszProfileName, "%s-Summary");
    // The screen size is saved, so a load on another resolution can rescale floating points.
    store.WriteProfileInt(strSummary, "Bars", nIndex);
    store.WriteProfileInt(strSummary, "ScreenCX", szScreen.cx);
    store.WriteProfileInt(strSummary, "ScreenCY", szScreen.cy);

    // The rows of the four dock bars.
    for (int i = 0; i < 4; i++) {
        CString strSection;
        strSection.Format("%s-DockBar%d", lpszProfileName, i);
        store.WriteProfileString(strSection, NULL, NULL);
        CQXPDockBar* pDock = m_pDocks[i];
        // A dock with at most one entry writes no rows; its section was still cleared.
        if (!pDock || pDock->m_arrBars.size() <= 1)
            continue;
        int nWritten = 0;
        for (size_t j = 0; j < pDock->m_arrBars.size(); j++) {
            CQXPToolBar* pBar = pDock->m_arrBars[j];
            // Consecutive row breaks are collapsed. For example, [NULL, A, B, NULL, NULL, C, NULL]
            // is written as 0, A, B, 0, C, 0 with "Bars" = 6.
            if (!pBar && j > 0 && !pDock->m_arrBars[j - 1])
                continue; // two row breaks are one
            CString strName;
            strName.Format("Bar#%d", nWritten++);
            store.WriteProfileInt(strSection, strName, pBar ? (int)pBar->GetBarID() : 0);
        }
        store.WriteProfileInt(strSection, "Bars", nWritten);
    }
    CWnd* pStatus = m_pFrame ? m_pFrame->GetDlgItem(kStatusBarId) : NULL;
    // A hidden status bar is stored as 0; a visible or missing one removes the value, so a load
    // reads the default of 1.
    if (pStatus && !pStatus->IsWindowVisible())
        store.WriteProfileInt(lpszProfileName, "StatusBar", 0);
    else
        store.DeleteProfileValue(lpszProfileName, "StatusBar");
    // The saved state now matches the bars.
    m_bLayoutChanged = FALSE;
}

std::vector<BYTE> CQXPCommandBars::GetBarStateSnapshot()
{
    Bytes snapshot;
    // Each value is appended as its raw in-memory bytes; the snapshot is compared, not parsed.
    auto put = [&](LONG v) {
        const BYTE* p = reinterpret_cast<const BYTE*>(&v);
        snapshot.insert(snapshot.end(), p, p + sizeof(v));
    };
    for (CQXPToolBar* pBar : m_arrBars) {
        // Each bar adds ten values: id, visibility, position, four rectangle sides, MRU width and
        // the two floating coordinates.
        put((LONG)pBar->GetBarID());
        put(pBar->IsVisible() ? 1 : 0);
        put((LONG)pBar->GetPosition());
        // A docked bar by its place in its dock bar (the frame may have
        // moved), a floating one by its place on the screen.
        CRect rc(0, 0, 0, 0);
        if (::IsWindow(pBar->GetSafeHwnd())) {
            ::GetWindowRect(pBar->GetSafeHwnd(), &rc);
            if (pBar->GetPosition() != qxpBarFloating && pBar->GetDockBar())
                ::MapWindowPoints(NULL, pBar->GetDockBar()->GetSafeHwnd(), (LPPOINT)&rc, 2);
        }
        put(rc.left);
        put(rc.top);
        put(rc.right);
        put(rc.bottom);
        put(pBar->m_nMRUWidth);
        put(pBar->m_ptFloating.x);
        put(pBar->m_ptFloating.y);
    }
    // -1 marks the end of the bars and the end of each dock's ids.
    put(-1);
    for (int i = 0; i < 4; i++) {
        // Each dock adds its bar ids in row order, with 0 for each row break.
        if (CQXPDockBar* pDock = m_pDocks[i])
            for (CQXPToolBar* pBar : pDock->m_arrBars)
                put(pBar ? (LONG)pBar->GetBarID() : 0);
        put(-1);
    }
    CWnd* pStatus = m_pFrame ? m_pFrame->GetDlgItem(kStatusBarId) : NULL;
    put(pStatus && !pStatus->IsWindowVisible() ? 0 : 1);
    Bytes contents;
    // The customized contents are appended, so two snapshots differ when either the placement or
    // the contents a save would write differ.
    if (IsCustomizeAllowed() && MakeContentsBlock(this, TRUE, contents))
        snapshot.insert(snapshot.end(), contents.begin(), contents.end());
    return snapshot;
}

void CQXPCommandBars::RestoreContextMenu(CQXPPopupBar* pLoaded, CommandBarList* pList)
{
    // Other popups come along through the controls that open them.
    if (!pLoaded || !pLoaded->m_bContextMenu)
        return;
    // The loaded menu's own popups are resolved before its controls are copied.
    pLoaded->RestorePopups(pList);
    // Loaded menus are matched to the program's context menus by id.
    CQXPPopupBar* pMenu = FindContextMenu(pLoaded->GetBarID());
    if (!pMenu) {
        // A menu the program no longer registers is kept as loaded.
        AddContextMenu(pLoaded);
        // Original controls are created for the kept menu, so that later comparisons have a
        // reference.
        if (!pLoaded->GetControls()->GetOriginalControls())
            pLoaded->GetControls()->CreateOriginalControls();
        return;
    }
    // The program's menu takes the user's controls and keeps its own
    // original ones to go back to.
    CQXPControls* pControls = pMenu->GetControls();
    CQXPOriginalControls* pOriginal = pControls->GetOriginalControls();
    // As in MergeLoadedBar, the program's originals are held through Copy and attached again
    // afterwards.
    if (pOriginal)
        pOriginal->InternalAddRef();
    pControls->Copy(pLoaded->GetControls(), TRUE);
    if (pOriginal)
        pControls->SetOriginalControls(pOriginal);
    pMenu->DelayLayout();
}

void CQXPCommandBars::JoinLoadedBar(CQXPToolBar* pLoaded)
{
    int nSide = pLoaded->GetPosition();
    // Any position outside the four sides, from top to right, is docked at the top.
    if (nSide < qxpBarTop || nSide > qxpBarRight)
        nSide = qxpBarTop;
    CQXPDockBar* pDock = m_pDocks[nSide];
    // The window is made for the side; the flags the layout stored hold
    // again once it exists (making the window may not change them).
    const DWORD dwFlags = pLoaded->GetFlags();
    pLoaded->SetBarPosition(nSide);
    // If the dock is missing or the window fails, the bar is not added; only the list's reference
    // keeps it until the list goes.
    if (!pDock || !pLoaded->CreateToolBar(WS_VISIBLE, pDock, pLoaded->GetBarID()))
        return;
    pLoaded->SetFlags(dwFlags, ~dwFlags);
    // The manager takes its own reference, so the bar outlives the list.
    pLoaded->InternalAddRef();
    m_arrBars.push_back(pLoaded);
    pDock->DockCommandBar(pLoaded, NULL);
    OnBarAdded(pLoaded);
}

void CQXPCommandBars::RestoreCommandBarList(CommandBarList* pList, BOOL bSilent)
{
    // Toolbars merge into the program's bars of the same id; popups come
    // along through the controls that name them.
    for (int i = 0; i < pList->GetCount(); i++) {
        // Entries that are not toolbars go to RestoreContextMenu, which ignores nulls and
        // non-context menus.
        CQXPToolBar* pLoaded = dynamic_cast<CQXPToolBar*>(pList->GetAt(i));
        if (!pLoaded) {
            RestoreContextMenu(dynamic_cast<CQXPPopupBar*>(pList->GetAt(i)), pList);
            continue;
        }
        // Popups are restored before merging, so the copied controls carry their bars.
        pLoaded->RestorePopups(pList);
        CQXPToolBar* pBar = GetToolBar(pLoaded->GetBarID());
        // A loaded bar merges only into a program bar of the same id and exactly the same class. A
        // same id with another class is ignored.
        if (pBar && pBar->GetRuntimeClass() == pLoaded->GetRuntimeClass()) {
            pBar->MergeLoadedBar(pLoaded, bSilent);
            CQXPMenuBar* pMenuBar = dynamic_cast<CQXPMenuBar*>(pBar);
            CQXPMenuBar* pLoadedMenu = dynamic_cast<CQXPMenuBar*>(pLoaded);
            if (pMenuBar && pLoadedMenu) {
                // Document menus the program does not know yet are added from the loaded bar;
                // known ones keep theirs.
                for (auto& entry : pLoadedMenu->m_mapDocMenus) {
                    if (!pMenuBar->FindMDIMenu(entry.first))
                        pMenuBar->SetMDIMenu(entry.first, entry.second->GetControls());
                }
            }
        } else if (!pBar && pLoaded->GetBarID() != 0 &&
                   (!dynamic_cast<CQXPMenuBar*>(pLoaded) || pLoaded->IsRibbonBar())) {
            // A bar the user made (a torn-off one too), or a ribbon under an
            // id of its own: it joins the manager wherever it was. A docked
            // one goes to its side; the others wait at the top until their
            // placement below floats them (or the saved rows take them).
            JoinLoadedBar(pLoaded);
        }
    }
}

int CQXPCommandBars::SideOfDockBarId(int nDockBarId) const
{
    // Returns the side 0 to 3 of the dock with that control id. 0 or an unknown id gives -1.
    for (int k = 0; k < 4; k++)
        if (nDockBarId != 0 && m_pDocks[k] && m_pDocks[k]->GetDlgCtrlID() == nDockBarId)
            return k;
    return -1;
}

void CQXPCommandBars::LoadBarState(LPCSTR lpszProfileName, BOOL bSilent)
{
    CQXProfileStore store;
    CString strControls = ProfileSection(lpszProfileName, "%s-Controls");

    // The contents, for a frame that lets the user customize its bars.
    // Anything unreadable leaves the bars as the program made them; the
    // placement below still runs.
    m_bStoredContentsDamaged = FALSE;
    m_contentsFromDamaged.clear();
    if (IsCustomizeAllowed()) {
        CQXPCompressedMemFile file;
        BOOL bHave = FALSE;
        // Contents that are there but cannot be read: a value of another
        // type, a block that does not expand, a file that does not load.
        BOOL bDamaged = FALSE;
        // With "LoadFromFile" set to 1, "Controls" holds a path instead of the data.
        if (store.GetProfileInt(strControls, "LoadFromFile", 0) == 1) {
            CString strPath = store.GetProfileString(strControls, "Controls", "");
            bHave = !strPath.IsEmpty() && file.ReadWholeFile(strPath);
            // A missing file is not damage. A file that exists but does not load is damage.
            bDamaged = !bHave && !strPath.IsEmpty() && ::GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES;
        } else {
            BYTE* pData = NULL;
            UINT nBytes = 0;
            if (store.GetProfileBinary(strControls, "Controls", &pData, &nBytes) && pData)
                bHave = file.AttachCompressed(pData, nBytes, FALSE);
            delete[] pData;
            // A value that is present but would not expand, or is of another type, counts as
            // damage.
            bDamaged = !bHave && store.HasProfileValue(strControls, "Controls");
        }
        if (bHave) {
            CommandBarsExchangeParam param;
            param.bOnlyCustomized = TRUE;
            param.bSilent = bSilent;
            param.pCommandBars = this;
            CommandBarList list;
            // Bars are restored only from a list that loaded completely. A partly read list is
            // dropped, and the program's bars stay as they are.
            if (LoadBarList(this, file, list, param))
                RestoreCommandBarList(&list, bSilent);
            else
                bDamaged = TRUE;
        }
        // The contents of the bars as they stand after a failed load are kept. If a later save
        // would write the same block, the damaged stored contents are left untouched; any change
        // the user makes lets the save proceed.
        if (bDamaged && MakeContentsBlock(this, TRUE, m_contentsFromDamaged))
            m_bStoredContentsDamaged = TRUE;
    }

    // Placement.
    CString strSummary = ProfileSection(lpszProfileName, "%s-Summary");
    // A count that is there but not a number is as damaged as one out of
    // range.
    m_bStoredPlacementRefused = FALSE;
    BOOL bHaveCount = store.HasProfileValue(strSummary, "Bars");
    // A missing count reads as 0, so no bar records are read, but the dock rows still are. A count
    // that is not a number reads as -1 and is refused.
    int nBars = bHaveCount ? store.GetProfileInt(strSummary, "Bars", -1) : 0;
    CSize szSaved(store.GetProfileInt(strSummary, "ScreenCX", 0), store.GetProfileInt(strSummary, "ScreenCY", 0));
    CSize szScreen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    // Rescaling applies only when the saved size is known and differs from the current screen.
    BOOL bRescale = szSaved.cx > 0 && szSaved.cy > 0 && szSaved != szScreen;
    CSize szIcon(::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
    // For example, a count of 257 is over kMaxSavedBars and is refused.
    if (nBars < 0 || nBars > kMaxSavedBars) {
        // Damaged: the bars keep the places the program gave them.
        m_bStoredPlacementRefused = bHaveCount;
        RecalcFrameLayout(FALSE);
        m_bLayoutChanged = FALSE;
        return;
    }

    // The dock-bar rows.
    for (int i = 0; i < 4; i++) {
        CString strSection;
        strSection.Format("%s-DockBar%d", lpszProfileName, i);
        int nEntries = store.GetProfileInt(strSection, "Bars", 0);
        CQXPDockBar* pDock = m_pDocks[i];
        // Only rows of 2 to 513 entries are read; a single entry carries no order.
        if (!pDock || nEntries <= 1 || nEntries > kMaxSavedRowEntries)
            continue;
        std::vector<CQXPToolBar*> rows;
        for (int j = 0; j < nEntries; j++) {
            CString strName;
            strName.Format("Bar#%d", j);
            int nId = store.GetProfileInt(strSection, strName, 0);
            // An id without a matching toolbar becomes NULL and acts as a row break.
            CQXPToolBar* pBar = nId ? GetToolBar((UINT)nId) : NULL;
            if (pBar && std::find(rows.begin(), rows.end(), pBar) != rows.end())
                pBar = NULL; // named twice: damaged
            rows.push_back(pBar);
        }
        // Bars listed here leave the rows they were in.
        for (CQXPToolBar* pBar : rows) {
            if (!pBar)
                continue;
            // Each listed bar leaves its current dock, is parented to this dock's window and takes
            // this dock's side.
            if (pBar->GetDockBar())
                pBar->GetDockBar()->RemoveCommandBar(pBar);
            if (::IsWindow(pBar->GetSafeHwnd()) && ::GetParent(pBar->GetSafeHwnd()) != pDock->GetSafeHwnd())
                ::SetParent(pBar->GetSafeHwnd(), pDock->GetSafeHwnd());
            pBar->SetDockBar(pDock);
            pBar->SetBarPosition(pDock->GetPosition());
        }
        // The saved rows go first, the bars not named keep their rows after.
        std::vector<CQXPToolBar*> arr;
        // The new array starts with a break, like the saved form.
        arr.push_back(NULL);
        for (CQXPToolBar* pBar : rows) {
            // Repeated breaks are dropped, so every empty row collapses.
            if (!pBar && arr.back() == NULL)
                continue;
            arr.push_back(pBar);
        }
        if (arr.back() != NULL)
            arr.push_back(NULL);
        // Index 0, the old leading break, is skipped. For example, rows 0, A, B, 0, C, 0 with the
        // old [NULL, D, NULL] give [NULL, A, B, NULL, C, NULL, D, NULL].
        for (size_t k = 1; k < pDock->m_arrBars.size(); k++) {
            CQXPToolBar* pBar = pDock->m_arrBars[k];
            if (!pBar && arr.back() == NULL)
                continue;
            arr.push_back(pBar);
        }
        if (arr.back() != NULL)
            arr.push_back(NULL);
        pDock->m_arrBars = arr;
    }

    CWnd* pStatus = m_pFrame ? m_pFrame->GetDlgItem(kStatusBarId) : NULL;
    // The status bar is only ever hidden here, when a 0 was stored; it is never shown by this
    // code.
    if (pStatus && store.GetProfileInt(lpszProfileName, "StatusBar", 1) == 0)
        pStatus->ShowWindow(SW_HIDE);

    // Each toolbar's own record.
    for (int i = 0; i < nBars; i++) {
        CString strSection;
        strSection.Format("%s-Bar%d", lpszProfileName, i);
        int nId = store.GetProfileInt(strSection, "BarID", 0);
        // Records whose id matches no toolbar are skipped.
        CQXPToolBar* pBar = nId ? GetToolBar((UINT)nId) : NULL;
        if (!pBar)
            continue;
        CQXPDialogBar* pDialogBar = pBar->IsDialogBar() ? DYNAMIC_DOWNCAST(CQXPDialogBar, pBar) : NULL;
        // Sizes are restored only when the bar is a dialog bar and was also saved as one.
        if (pDialogBar != NULL && store.GetProfileInt(strSection, "DialogBar", 0) == 1) {
            // Client sizes no screen can show are damage: the bar keeps its
            // own. Docked on a side, a bar taller or wider than every
            // screen together would take the frame with its sizing edge
            // out of reach.
            CSize szDocked(store.GetProfileInt(strSection, "DialogBarDockingClientCx", 200),
                           store.GetProfileInt(strSection, "DialogBarDockingClientCy", 200));
            CSize szFloating(store.GetProfileInt(strSection, "DialogBarFloatingClientCx", 200),
                             store.GetProfileInt(strSection, "DialogBarFloatingClientCy", 200));
            const CSize szVirtual(::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
            auto usable = [&](CSize sz) {
                // A size must be positive and fit the virtual screen; missing keys default to 200.
                return sz.cx > 0 && sz.cy > 0 && sz.cx <= szVirtual.cx && sz.cy <= szVirtual.cy;
            };
            if (usable(szDocked))
                pDialogBar->SetDockingClientSize(szDocked);
            if (usable(szFloating))
                pDialogBar->SetFloatingClientSize(szFloating);
        }
        BOOL bVisible = store.GetProfileInt(strSection, "Visible", 1) != 0;
        BOOL bFloating = store.GetProfileInt(strSection, "Floating", 0) != 0;
        CPoint pt(store.GetProfileInt(strSection, "XPos", -1), store.GetProfileInt(strSection, "YPos", -1));
        int nMRUWidth = store.GetProfileInt(strSection, "MRUWidth", 32767);
        CRect rcDocked(store.GetProfileInt(strSection, "MRUDockLeftPos", 0),
                       store.GetProfileInt(strSection, "MRUDockTopPos", 0),
                       store.GetProfileInt(strSection, "MRUDockRightPos", 0),
                       store.GetProfileInt(strSection, "MRUDockBottomPos", 0));
        // A remembered docked rectangle with a negative size or a size above 0x10000 is emptied.
        if (rcDocked.Width() < 0 || rcDocked.Height() < 0 || rcDocked.Width() > 0x10000 || rcDocked.Height() > 0x10000)
            rcDocked.SetRectEmpty();
        // The width is taken only when it lies strictly between 0 and 0x10000.
        if (nMRUWidth != 32767 && nMRUWidth > 0 && nMRUWidth < 0x10000)
            pBar->m_nMRUWidth = nMRUWidth;
        // For example, a horizontal dock with "XPos" 150 and a remembered width of 80 gives
        // m_rcDocked (150, 0, 230, 0).
        if (pBar->GetDockBar() && pt.x != -1 && pt.y != -1) {
            // Docked: the position along the row is where the bar asks to go.
            BOOL bHorz = pBar->GetDockBar()->IsHorizontal();
            int nAlong = bHorz ? pt.x : pt.y;
            // A position along the row outside 0 to 0x8000 becomes 0.
            if (nAlong < 0 || nAlong > 0x8000)
                nAlong = 0;
            pBar->m_rcDocked = bHorz ? CRect(nAlong, 0, nAlong + std::max(0, rcDocked.Width()), 0)
                                     : CRect(0, nAlong, 0, nAlong + std::max(0, rcDocked.Height()));
        }
        // The last floating point, on a screen that still exists.
        CPoint ptMRUFloat(store.GetProfileInt(strSection, "MRUFloatXPos", 0),
                          store.GetProfileInt(strSection, "MRUFloatYPos", 0));
        // (0, 0) is the default for missing keys and means no floating point was saved.
        if (ptMRUFloat != CPoint(0, 0)) {
            QxpAdjustSavedPoint(ptMRUFloat, bRescale, szSaved, szScreen, QxpWorkAreaFor(CRect(ptMRUFloat, CSize(1, 1))),
                                szIcon);
        }
        // A floating bar without a saved position falls back to its remembered floating point.
        if (bFloating && (pt.x == -1 || pt.y == -1) && ptMRUFloat != CPoint(0, 0))
            pt = ptMRUFloat;
        // Only a bar with a window is floated here.
        if (bFloating && pt.x != -1 && pt.y != -1 && ::IsWindow(pBar->GetSafeHwnd())) {
            // A floating bar comes back where it was, on a screen that
            // still exists.
            CRect rcProbe(pt, CSize(1, 1));
            CRect rcWork = QxpWorkAreaFor(rcProbe);
            QxpAdjustSavedPoint(pt, bRescale, szSaved, szScreen, rcWork, szIcon);
            // Visibility is set before floating, so the bar floats shown or hidden as it was
            // saved.
            pBar->m_bVisible = bVisible;
            pBar->SetFloating(pt);
        } else if (!bFloating && pBar->IsFloating()) {
            int nSide = SideOfDockBarId(store.GetProfileInt(strSection, "MRUDockID", 0));
            pBar->DockTo(nSide >= 0 ? nSide : qxpBarTop, NULL);
        }
        // The dock memory comes after floating (which remembers the place
        // the bar leaves): a double click docks the bar back where it was
        // docked before the restart, or floats it where it floated.
        int nMRUSide = SideOfDockBarId(store.GetProfileInt(strSection, "MRUDockID", 0));
        if (CBarResizeTracker* pTracker = pBar->GetTracker()) {
            // The tracker's dock memory is set only for a bar that is not docked now.
            if (nMRUSide >= 0 && !pBar->GetDockBar()) {
                CRect rcWork = QxpWorkAreaFor(rcDocked);
                QxpAdjustSavedRect(rcDocked, bRescale, szSaved, szScreen, rcWork);
                pTracker->m_nDockIndex = nMRUSide;
                pTracker->m_nDockRow = -1; // found again from the rectangle
                pTracker->m_bDockRowAlone = FALSE;
                pTracker->m_rcDocked = rcDocked;
            }
        }
        // A docked bar remembers the saved floating point for its next float.
        if (!pBar->IsFloating() && ptMRUFloat != CPoint(0, 0))
            pBar->m_ptFloating = ptMRUFloat;
        // Visibility is applied last, after the bar has its place.
        if (bVisible != pBar->IsVisible())
            pBar->SetVisible(bVisible);
    }
    // The frame layout is recalculated once, after all bars are placed.
    RecalcFrameLayout(FALSE);
    m_bLayoutChanged = FALSE;
}
