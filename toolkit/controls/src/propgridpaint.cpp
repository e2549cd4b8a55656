// propgridpaint.cpp - the property grid's painter (colours, fonts, rows,
// help and verbs panes, in-place list rows, in-place buttons) and the
// in-place buttons with their collection.
#include <qx/propertygrid.h>

#include <qx/drawing.h>
#include <qx/images.h>

#include <algorithm>

static COLORREF C(int n) { return ToolkitColorManager::Instance()->GetColor(n); }

static BOOL HasColor(const ColorValue& v)
{
    return v.m_clrStandard != QX_COLOR_NONE || v.m_clrOverride != QX_COLOR_NONE;
}

// Text format of a part: the metrics' flags, else single line and centred.
static UINT TextFormatOf(CQXPPropertyGridPaintMetrics* pMetrics)
{
    // With no metrics, text is drawn as one line centred vertically. Any flags an item's metrics
    // carry replace that default completely, including whether the text is single-line.
    return pMetrics ? pMetrics->m_uDrawTextFormat : (UINT)(DT_SINGLELINE | DT_VCENTER);
}

// ---------------------------------------------------------------------------
// Painter

CQXPPropertyGridPainter::CQXPPropertyGridPainter(CQXPPropertyGrid* pGrid)
    : m_nLook(qxpGridLookClassic), m_bTransparent(FALSE), m_pGrid(pGrid), m_clrFace(0), m_clrShadow(0)
{
    // The painter creates its default metrics here and hands them back through InternalRelease in
    // the destructor. Item colours, fonts and the bold font fall back to these defaults.
    m_pMetrics = new CQXPPropertyGridPaintMetrics(this);
    // All three fonts derive from the system icon-title font. The LOGFONTA starts zeroed, so a
    // failing SystemParametersInfoA leaves a zeroed LOGFONTA rather than stack contents.
    LOGFONTA lf = {};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
    // Italic and weight are forced, so the normal font is upright and regular whatever style the
    // system font carries.
    lf.lfItalic = FALSE;
    lf.lfWeight = FW_NORMAL;
    m_fntNormal.CreateFontIndirect(&lf);
    // The bold font sits in the default metrics rather than in the painter. GetItemFont and the
    // help pane read it from there.
    lf.lfWeight = FW_BOLD;
    m_pMetrics->m_fntBold.CreateFontIndirect(&lf);
    // Weight goes back to normal before underline is set, so the link font used for verbs is
    // regular and underlined, not bold.
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = TRUE;
    m_fntLink.CreateFontIndirect(&lf);
    // Needs m_pMetrics to exist already: RefreshMetrics fills the default metrics' colours and
    // opens the theme handles.
    RefreshMetrics();
}

CQXPPropertyGridPainter::~CQXPPropertyGridPainter()
{
    // The default metrics are given back through their reference count rather than deleted.
    m_pMetrics->InternalRelease();
    // Closed here as well as at the start of each RefreshMetrics, so every open made there is
    // matched by a close.
    m_themeTree.CloseThemeData();
    m_themeButton.CloseThemeData();
    m_themeCombo.CloseThemeData();
}

void CQXPPropertyGridPainter::RefreshMetrics()
{
    // The colour manager is refreshed first, so every C(n) read below returns its refreshed value.
    ToolkitColorManager::Instance()->RefreshColors();
    // Cached face colour; FillPropertyGrid later compares it with C(15) to decide whether to ask
    // the parent for a background brush.
    m_clrFace = C(15);
    m_clrShadow = C(16);
    CQXPPropertyGridPaintMetrics* m = m_pMetrics;
    m->m_clrHelpBack.SetStandard(m_clrFace);
    m->m_clrHelpFore.SetStandard(C(18));
    m->m_clrLine.SetStandard(::GetSysColor(COLOR_SCROLLBAR));
    m->m_clrFore.SetStandard(C(8));
    m->m_clrCategoryFore.SetStandard(C(17));
    m->m_clrBack.SetStandard(C(5));
    m->m_clrReadOnlyFore.SetStandard(C(17));
    m->m_clrVerbFace.Set(C(2));
    // Old theme handles are closed before reopening, so a refresh after a theme change starts from
    // fresh handles.
    m_themeTree.CloseThemeData();
    m_themeButton.CloseThemeData();
    m_themeCombo.CloseThemeData();
    // Without a main window the themes stay closed. The visual-styles look then falls back to
    // drawn glyphs and bevels, because DrawExpandButton and DrawInplaceButton check IsOpen.
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain->GetSafeHwnd()) {
        m_themeTree.OpenThemeData(pMain->m_hWnd, L"TREEVIEW");
        m_themeButton.OpenThemeData(pMain->m_hWnd, L"BUTTON");
        m_themeCombo.OpenThemeData(pMain->m_hWnd, L"COMBOBOX");
    }
}

// Text colour precedence: the item part's own metrics colour, then the category colour, then the
// read-only colour, then the default foreground. A null item gets the default foreground. Example:
// a read-only item whose value metrics set m_clrFore draws its value in that colour, not the
// read-only one.
COLORREF CQXPPropertyGridPainter::GetItemTextColor(CQXPPropertyGridItem* pItem, BOOL bValuePart)
{
    if (!pItem)
        return m_pMetrics->m_clrFore;
    CQXPPropertyGridPaintMetrics* m = pItem->GetMetrics(bValuePart, FALSE);
    if (m && HasColor(m->m_clrFore))
        return m->m_clrFore;
    if (pItem->IsCategory())
        return m_pMetrics->m_clrCategoryFore;
    if (pItem->IsReadOnly())
        return m_pMetrics->m_clrReadOnlyFore;
    return m_pMetrics->m_clrFore;
}

COLORREF CQXPPropertyGridPainter::GetItemBackColor(CQXPPropertyGridItem* pItem, BOOL bValuePart)
{
    // Background has no category or read-only case: the part's own colour if set, otherwise the
    // default back colour.
    CQXPPropertyGridPaintMetrics* m = pItem ? pItem->GetMetrics(bValuePart, FALSE) : NULL;
    if (m && HasColor(m->m_clrBack))
        return m->m_clrBack;
    return m_pMetrics->m_clrBack;
}

// Font precedence: a font created in the part's metrics, then bold for categories, then bold for a
// changed value when the grid highlights changes, otherwise the painter's normal font.
// Changed-value bold applies to the value part only.
CFont* CQXPPropertyGridPainter::GetItemFont(CQXPPropertyGridItem* pItem, BOOL bValuePart)
{
    CQXPPropertyGridPaintMetrics* m = pItem ? pItem->GetMetrics(bValuePart, FALSE) : NULL;
    if (m && m->m_fntNormal.GetSafeHandle())
        return &m->m_fntNormal;
    if (pItem && pItem->IsCategory())
        return &m_pMetrics->m_fntBold;
    if (pItem && bValuePart && pItem->IsValueChanged() && m_pGrid && m_pGrid->m_bHighlightChanged)
        return &m_pMetrics->m_fntBold;
    return &m_fntNormal;
}

CQXPIconImage* CQXPPropertyGridPainter::GetImage(int nImage) const
{
    // A negative image index means the part has no image, and a grid without an image manager
    // shows none.
    if (nImage < 0 || !m_pGrid)
        return NULL;
    CQXPImageManager* pManager = m_pGrid->GetImageManager();
    return pManager ? pManager->GetImage((UINT)nImage, 0) : NULL;
}

void CQXPPropertyGridPainter::DrawImage(CDC* pDC, CQXPIconImage* pImage, int x, const CRect& rc)
{
    if (!pImage)
        return;
    // The height is clipped to the row, but the width is not. Example: a 20-pixel icon in a
    // 16-pixel row is drawn 16 high.
    const int cx = pImage->GetWidth();
    const int cy = std::min(pImage->GetHeight(), rc.Height());
    if (cx <= 0 || cy <= 0)
        return;
    // The image is centred vertically: a 12-high image in a 16-high row starts 2 pixels below
    // rc.top.
    pImage->Draw(pDC->GetSafeHdc(), CPoint(x, rc.top + (rc.Height() - cy) / 2), CSize(cx, cy));
}

// An item part's image: the metrics' image when the grid's manager has it.
static CQXPIconImage* PartImage(const CQXPPropertyGridPainter* pPainter, CQXPPropertyGridItem* pItem, BOOL bValuePart)
{
    // Items without metrics for that part get no image. An m_nImage below zero also yields null
    // through GetImage.
    CQXPPropertyGridPaintMetrics* pMetrics = pItem ? pItem->GetMetrics(bValuePart, FALSE) : NULL;
    return pMetrics ? pPainter->GetImage(pMetrics->m_nImage) : NULL;
}

void CQXPPropertyGridPainter::AdjustValueIndent(CQXPPropertyGridItem* pItem, int& x)
{
    // The value text is moved past the image plus a 5-pixel gap; with no image x is left as it
    // was. Example: a 16-wide icon moves the text right by 21 pixels.
    if (CQXPIconImage* pImage = PartImage(this, pItem, TRUE))
        x += pImage->GetWidth() + 5;
}

void CQXPPropertyGridPainter::AdjustCaptionIndent(CQXPPropertyGridItem* pItem, int& x)
{
    // This is the caption counterpart of AdjustValueIndent: x moves by the caption image's width
    // plus 5 only when the caption has an image.
    if (CQXPIconImage* pImage = PartImage(this, pItem, FALSE))
        x += pImage->GetWidth() + 5;
}

void CQXPPropertyGridPainter::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    CQXPPropertyGridItem* pItem = (CQXPPropertyGridItem*)lpMIS->itemData;
    CQXPPropertyGridView* pView = m_pGrid ? m_pGrid->m_pView : NULL;
    // The item may change the height only when the view is a variable-height owner-draw list.
    // Otherwise lpMIS keeps the height the view's MeasureItem put in first.
    if (pItem && pView && pView->GetSafeHwnd() && (pView->GetStyle() & LBS_OWNERDRAWVARIABLE))
        pItem->MeasureItem(lpMIS);
}

int CQXPPropertyGridPainter::DrawGridBorder(CDC* pDC, RECT& rc, BOOL bAdjust)
{
    // Returns the border thickness for the grid's border style, 0 for none or unknown styles. A
    // null pDC only measures: WM_NCCALCSIZE uses it that way to shrink the client rect, and
    // WM_NCPAINT draws with bAdjust FALSE.
    const int nStyle = m_pGrid ? m_pGrid->m_nBorderStyle : qxpGridBorderNone;
    int nThickness = 0;
    CRect r(rc);
    switch (nStyle) {
    case qxpGridBorderFlat:
        nThickness = 1;
        if (pDC)
            pDC->Draw3dRect(r, C(6), C(6));
        break;
    case qxpGridBorderSingle:
        nThickness = 1;
        if (pDC)
            pDC->Draw3dRect(r, m_clrShadow, m_clrShadow);
        break;
    // The sunken border draws two nested frames, so it is two pixels thick.
    case qxpGridBorderSunken:
        nThickness = 2;
        if (pDC) {
            pDC->Draw3dRect(r, C(16), C(20));
            r.DeflateRect(1, 1);
            pDC->Draw3dRect(r, C(21), C(15));
        }
        break;
    default:
        break;
    }
    // bAdjust shrinks rc on every side by the thickness. Example: a 100x50 rect with a sunken
    // border becomes 96x46.
    if (bAdjust)
        ::InflateRect(&rc, -nThickness, -nThickness);
    return nThickness;
}

void CQXPPropertyGridPainter::FillViewBackground(CDC* pDC, const CRect& rc)
{
    pDC->FillSolidRect(rc, m_pMetrics->m_clrBack);
}

void CQXPPropertyGridPainter::DrawCategoryCaptionBackground(CDC* pDC, const CRect& rc)
{
    pDC->FillSolidRect(rc, m_pMetrics->m_clrLine);
}

void CQXPPropertyGridPainter::FillPropertyGrid(CDC* pDC)
{
    if (!m_pGrid || !m_pGrid->m_hWnd)
        return;
    CRect rc;
    m_pGrid->GetClientRect(&rc);
    HBRUSH hbr = NULL;
    // When the grid is transparent, or its face is still the colour manager's C(15), the parent's
    // WM_CTLCOLORSTATIC brush is used so the grid blends with the parent. A custom face colour
    // skips the request.
    if (m_bTransparent || m_clrFace == C(15)) {
        CWnd* pParent = m_pGrid->GetParent();
        if (pParent && pParent->m_hWnd)
            hbr = (HBRUSH)pParent->SendMessage(WM_CTLCOLORSTATIC, (WPARAM)pDC->GetSafeHdc(), (LPARAM)m_pGrid->m_hWnd);
    }
    if (hbr)
        ::FillRect(pDC->GetSafeHdc(), &rc, hbr);
    else
        pDC->FillSolidRect(rc, m_clrFace);
    pDC->SetBkMode(TRANSPARENT);

    PropertyGridPanes panes = m_pGrid->GetPanes();
    PropertyGridBands bands = CalcPropertyGridBands(rc, panes);
    // The help and verbs panes get their own fill unless the grid is transparent and the parent
    // supplied a brush; in that case the parent's background shows through them.
    const BOOL bFill = !(hbr && m_bTransparent);
    if (panes.bHelp) {
        CRect rcHelp(bands.rcHelp);
        if (bFill)
            pDC->FillSolidRect(rcHelp, m_pMetrics->m_clrHelpBack);
        RECT rcBorder = rcHelp;
        // The border is drawn with bAdjust FALSE on a copy, so rcHelp keeps its size. The caption
        // inset of 6 by 3 keeps the text clear of the border.
        DrawGridBorder(pDC, rcBorder, FALSE);
        CQXPPropertyGridItem* pItem = m_pGrid->m_pView ? m_pGrid->m_pView->GetSelectedItem() : NULL;
        if (pItem) {
            pDC->SetTextColor(m_pMetrics->m_clrHelpFore);
            CFont* pOld = pDC->SelectObject(&m_pMetrics->m_fntBold);
            CRect rcCaption(rcHelp);
            rcCaption.DeflateRect(6, 3);
            pDC->DrawText(pItem->GetCaption(), rcCaption, DT_SINGLELINE | DT_NOPREFIX);
            if (!pItem->GetDescription().IsEmpty()) {
                CRect rcCalc(rcCaption);
                // Measures the caption's height so the description starts below it. Example: a
                // 13-pixel caption puts the description's top at rcHelp.top + 19, with 6 pixels of
                // margin on either side.
                pDC->DrawText(pItem->GetCaption(), rcCalc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
                pDC->SelectObject(&m_fntNormal);
                CRect rcText(rcHelp.left + 6, rcHelp.top + rcCalc.Height() + 6, rcHelp.right - 6, rcHelp.bottom - 3);
                pDC->DrawText(pItem->GetDescription(), rcText, DT_WORDBREAK | DT_NOPREFIX);
            }
            pDC->SelectObject(pOld);
        }
    }
    if (panes.nVerbs > 0) {
        CRect rcVerbs(bands.rcVerbs);
        if (bFill)
            pDC->FillSolidRect(rcVerbs, m_pMetrics->m_clrHelpBack);
        RECT rcBorder = rcVerbs;
        DrawGridBorder(pDC, rcBorder, FALSE);
        DrawVerbs(pDC, rcVerbs);
    }
}

void CQXPPropertyGridPainter::LayoutVerbs(CDC* pDC, const CRect& rcVerbs)
{
    // This overload only refreshes m_arrVerbPieces and does not collect comma separators.
    LayoutVerbs(pDC, rcVerbs, NULL);
}

void CQXPPropertyGridPainter::LayoutVerbs(CDC* pDC, const CRect& rcVerbs, std::vector<VerbSeparator>* pSeparators)
{
    CQXPPropertyGridVerbs* pVerbs = m_pGrid->GetVerbs();
    // Captions are copied in verb order, so index i in captions is verb i, which VerbPiece::nVerb
    // refers back to.
    std::vector<CString> captions;
    for (int i = 0; i < pVerbs->GetCount(); i++)
        captions.push_back(pVerbs->GetAt(i)->GetCaption());
    // The verbs are measured in the link font they are drawn in. The line height is the height of
    // "XXX" in that font.
    CFont* pOld = pDC->SelectObject(&m_fntLink);
    const int nLineHeight = pDC->GetTextExtent("XXX").cy;
    CRect rcArea(rcVerbs);
    rcArea.DeflateRect(6, 4);
    HDC hdc = pDC->GetSafeHdc();
    ::LayoutVerbs(
        rcArea, captions, nLineHeight, 8,
        [hdc](LPCSTR p, int n) {
            return (int)CDC::FromHandle(hdc)->GetTextExtent(p, n).cx;
        },
        m_arrVerbPieces, pSeparators);
    pDC->SelectObject(pOld);
}

void CQXPPropertyGridPainter::DrawVerbs(CDC* pDC, const CRect& rcVerbs)
{
    std::vector<VerbSeparator> separators;
    // The verbs are laid out again on every draw, so the pieces match the current rectangle and
    // captions before they are painted.
    LayoutVerbs(pDC, rcVerbs, &separators);
    CQXPPropertyGridVerbs* pVerbs = m_pGrid->GetVerbs();
    CFont* pOld = pDC->SelectObject(&m_fntLink);
    pDC->SetTextColor(m_pMetrics->m_clrVerbFace);
    // Focus rectangles appear only while the grid window itself has the focus. Each piece of the
    // focused verb gets one, and a verb split by the layout (see nStart and nLength) yields
    // several pieces.
    const BOOL bFocus = ::GetFocus() == m_pGrid->m_hWnd;
    for (const VerbPiece& piece : m_arrVerbPieces) {
        CRect rc(piece.rc);
        const CString str = pVerbs->GetAt(piece.nVerb)->GetCaption();
        // Each piece draws only its slice of the verb's caption: nLength characters starting at
        // nStart.
        pDC->DrawText(str.GetString() + piece.nStart, piece.nLength, rc, DT_SINGLELINE | DT_NOPREFIX);
        if (bFocus && m_pGrid->m_nFocusedVerb == piece.nVerb) {
            CRect rcFocus(rc);
            rcFocus.bottom += 1;
            pDC->DrawFocusRect(rcFocus);
        }
    }
    // The commas between verbs use the normal font and help text colour, so they read as plain
    // text rather than links.
    pDC->SelectObject(&m_fntNormal);
    pDC->SetTextColor(m_pMetrics->m_clrHelpFore);
    for (const VerbSeparator& sep : separators) {
        CRect rc(sep.rc);
        pDC->DrawText(",", 1, rc, DT_SINGLELINE | DT_NOPREFIX);
    }
    pDC->SelectObject(pOld);
}

void CQXPPropertyGridPainter::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CQXPPropertyGridItem* pItem = (CQXPPropertyGridItem*)lpDIS->itemData;
    CQXPPropertyGridView* pView = m_pGrid ? m_pGrid->m_pView : NULL;
    if (!pItem || !pView)
        return;
    CRect rcRow(lpDIS->rcItem);
    // All drawing for the row goes into dcBuf, which is built on the row's DC and rectangle.
    BufferedDC dcBuf(lpDIS->hDC, rcRow);
    CDC& dc = dcBuf;
    dc.FillSolidRect(rcRow, GetItemBackColor(pItem, FALSE));
    dc.SetBkMode(TRANSPARENT);
    // The divider position is relative to the row's left edge: the caption lies left of it and the
    // value right of it.
    const int xDivider = rcRow.left + pView->GetDividerPos();
    CRect rcCaption(rcRow.left, rcRow.top, xDivider, rcRow.bottom);
    CRect rcValue(xDivider, rcRow.top, rcRow.right, rcRow.bottom);
    const COLORREF clrLine = m_pMetrics->m_clrLine;
    const int nLevel = pItem->GetIndent();

    if (pItem->IsCategory()) {
        // A category row is filled across its full width in the line colour. Its caption starts 13
        // pixels past its indent.
        DrawCategoryCaptionBackground(&dc, rcRow);
        CFont* pOld = dc.SelectObject(GetItemFont(pItem, FALSE));
        dc.SetTextColor(GetItemTextColor(pItem, FALSE));
        CRect rcText(rcRow.left + nLevel * QXP_GRID_INDENT + 13, rcRow.top + 1, rcRow.right, rcRow.bottom - 2);
        CRect rcCalc(rcText);
        dc.DrawText(pItem->GetCaption(), rcCalc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        // The text rect is narrowed to the caption width plus 4, so the focus rectangle hugs the
        // caption. Example: a 60-pixel caption at left 13 gets a right edge of 77, or less if the
        // row is narrower.
        rcText.right = std::min(rcRow.right, rcText.left + rcCalc.Width() + 4);
        dc.DrawText(pItem->GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RIGHT);
        if (lpDIS->itemState & ODS_FOCUS) {
            // Fixed colours are set before DrawFocusRect, so the dotted rectangle looks the same
            // whatever text colour the caption left selected.
            dc.SetTextColor(RGB(0, 0, 0));
            dc.SetBkColor(RGB(255, 255, 255));
            dc.DrawFocusRect(rcText);
        }
        dc.SelectObject(pOld);
    } else {
        CRect rcV(rcValue);
        // The value is drawn first and one pixel short, so the row's bottom grid line drawn later
        // is not covered.
        rcV.bottom -= 1;
        DrawItemValue(&dc, pItem, rcV);
        CFont* pOld = dc.SelectObject(GetItemFont(pItem, FALSE));
        COLORREF clrText = GetItemTextColor(pItem, FALSE);
        // A selected caption gets highlight colours only while the focus is in the view, in one of
        // its children, or in a window the view owns. Otherwise it gets the line colour.
        if (lpDIS->itemState & ODS_SELECTED) {
            HWND hFocus = ::GetFocus();
            if (hFocus && (hFocus == pView->m_hWnd || ::IsChild(pView->m_hWnd, hFocus) ||
                           ::GetWindow(hFocus, GW_OWNER) == pView->m_hWnd)) {
                dc.FillSolidRect(rcCaption, C(13));
                clrText = C(14);
            } else {
                dc.FillSolidRect(rcCaption, clrLine);
            }
        }
        // Each ancestor that is a category paints an indent-wide stripe at its own level in the
        // line colour. This builds the left margin band for nested rows.
        for (CQXPPropertyGridItem* p = pItem->GetParentItem(); p; p = p->GetParentItem())
            if (p->IsCategory())
                dc.FillSolidRect(rcRow.left + p->GetIndent() * QXP_GRID_INDENT, rcRow.top, QXP_GRID_INDENT,
                                 rcRow.Height(), clrLine);
        // This draws the row's bottom grid line, and the next line draws the one-pixel vertical
        // divider.
        dc.FillSolidRect(0, rcRow.bottom - 1, rcRow.right, 1, clrLine);
        dc.FillSolidRect(xDivider, rcRow.top, 1, rcRow.Height(), clrLine);
        dc.SetTextColor(clrText);
        DrawItemCaption(&dc, pItem, rcCaption);
        dc.SelectObject(pOld);
        // In-place buttons are drawn only on the selected row unless the grid shows them always.
        if ((lpDIS->itemState & ODS_SELECTED) || m_pGrid->m_bShowInplaceButtonsAlways)
            DrawInplaceButtons(&dc, pItem, rcValue);
    }

    // When the next row is a category, this row's bottom line is painted over in the face colour
    // from that category's indent.
    CQXPPropertyGridItem* pNext = pView->GetItem((int)lpDIS->itemID + 1);
    if (pNext && pNext->IsCategory())
        dc.FillSolidRect(pNext->GetIndent() * QXP_GRID_INDENT, rcRow.bottom - 1, rcRow.Width(), 1, m_clrFace);

    // On property rows the expand box is clipped to the caption, so a deep indent cannot draw it
    // into the value column. Category rows draw it unclipped.
    if (pItem->HasChilds()) {
        if (!pItem->IsCategory()) {
            int nSaved = dc.SaveDC();
            dc.IntersectClipRect(rcCaption);
            DrawExpandButton(dc, pItem, rcCaption);
            dc.RestoreDC(nSaved);
        } else {
            DrawExpandButton(dc, pItem, rcCaption);
        }
    }
}

void CQXPPropertyGridPainter::DrawItemCaption(CDC* pDC, CQXPPropertyGridItem* pItem, CRect rcCaption)
{
    const int nLevel = pItem->GetIndent();
    CRect rcText(rcCaption);
    // Category captions start at level*indent + 17, property captions one indent less. Example: a
    // category at level 0 and a property at level 1 both start 17 pixels in.
    rcText.left += (pItem->IsCategory() ? nLevel : nLevel - 1) * QXP_GRID_INDENT + 17;
    rcText.right -= 1;
    rcText.bottom -= 1;
    // The caption's image 2 pixels left of where the text would start, the
    // text after it.
    DrawImage(pDC, PartImage(this, pItem, FALSE), rcText.left - 2, rcCaption);
    int x = rcText.left;
    AdjustCaptionIndent(pItem, x);
    rcText.left = x;
    pDC->DrawText(pItem->GetCaption(), rcText, TextFormatOf(pItem->GetMetrics(FALSE, FALSE)) | DT_NOPREFIX);
}

void CQXPPropertyGridPainter::DrawItemValue(CDC* pDC, CQXPPropertyGridItem* pItem, CRect rcValue)
{
    pDC->SetTextColor(GetItemTextColor(pItem, TRUE));
    pDC->FillSolidRect(rcValue, GetItemBackColor(pItem, TRUE));
    rcValue.left += 4;
    // An item can draw the whole value itself; a TRUE return skips the image and text below.
    if (pItem->OnDrawItemValue(*pDC, rcValue))
        return;
    DrawImage(pDC, PartImage(this, pItem, TRUE), rcValue.left - 2, rcValue);
    int x = rcValue.left;
    AdjustValueIndent(pItem, x);
    rcValue.left = x;
    rcValue.DeflateRect(0, 1);
    UINT nFormat = TextFormatOf(pItem->GetMetrics(TRUE, FALSE));
    // Multi-line items swap single-line for word wrapping. Example: DT_SINGLELINE|DT_VCENTER
    // becomes DT_VCENTER|DT_WORDBREAK.
    if (pItem->GetMultiLinesCount() > 1)
        nFormat = (nFormat & ~(UINT)DT_SINGLELINE) | DT_WORDBREAK;
    // The value's font comes from the value part, so a changed value can appear bold while its
    // caption does not.
    CFont* pOld = pDC->SelectObject(GetItemFont(pItem, TRUE));
    pDC->DrawText(pItem->GetViewValue(), rcValue, nFormat | DT_NOPREFIX);
    pDC->SelectObject(pOld);
}

void CQXPPropertyGridPainter::DrawExpandButton(CDC& dc, CQXPPropertyGridItem* pItem, CRect rcCaption)
{
    const int nLevel = pItem->GetIndent();
    const int yMiddle = rcCaption.CenterPoint().y;
    // A 9x9 box two pixels in from the caption's left, spanning yMiddle-4 to yMiddle+5.
    CRect rc(rcCaption.left + 2, yMiddle - 4, rcCaption.left + 11, yMiddle + 5);
    // The box is shifted by the same indent rule as the caption text: level steps for categories,
    // one fewer for properties.
    if (nLevel > 0)
        rc.OffsetRect((pItem->IsCategory() ? nLevel : nLevel - 1) * QXP_GRID_INDENT, 0);
    // The themed tree glyph is used only in the visual-styles look with the tree theme open; state
    // 2 is drawn when the item is expanded and 1 when it is not.
    if (m_nLook == qxpGridLookVisualStyles && m_themeTree.IsOpen()) {
        m_themeTree.DrawThemeBackground(dc.GetSafeHdc(), 2 /* TVP_GLYPH */, pItem->IsExpanded() ? 2 : 1, &rc);
        return;
    }
    const COLORREF clr = m_pMetrics->m_clrFore;
    // A category's box keeps the row's line-coloured background, while a property's box is filled
    // with the back colour first.
    if (!pItem->IsCategory())
        dc.FillSolidRect(rc, m_pMetrics->m_clrBack);
    dc.Draw3dRect(rc, clr, clr);
    // A 5-pixel horizontal bar is always drawn. A collapsed item adds a vertical bar to make a
    // plus. Example: for a box whose left edge is L, both bars centre on x = L + 4.
    const int xm = rc.left + rc.Width() / 2, ym = rc.top + rc.Height() / 2;
    dc.FillSolidRect(xm - 2, ym, 5, 1, clr);
    if (!pItem->IsExpanded())
        dc.FillSolidRect(xm, ym - 2, 1, 5, clr);
}

void CQXPPropertyGridPainter::DrawInplaceButtons(CDC* pDC, CQXPPropertyGridItem* pItem, CRect rcValue)
{
    CQXPPropertyGridButtons* pButtons = pItem->GetInplaceButtons();
    int right = rcValue.right;
    // Buttons are placed from the value's right edge leftwards, so the last button in the
    // collection is rightmost. Example: two 16-wide buttons in a value ending at 200 take 184–200
    // (last) and 168–184 (first).
    for (int i = pButtons->GetCount() - 1; i >= 0; i--) {
        CQXPPropertyGridButton* pButton = pButtons->GetAt(i);
        CRect rc(right - pButton->GetWidth(), rcValue.top, right, rcValue.bottom);
        pButton->Draw(pDC, rc);
        right = rc.left;
    }
}

void CQXPPropertyGridPainter::DrawInplaceButton(CDC* pDC, CQXPPropertyGridButton* pButton)
{
    CRect rc = pButton->GetRect();
    // The pressed look needs the button to be pressed and still under the mouse. Dragging off
    // while the mouse button is held shows it unpressed.
    const BOOL bPressedHot = pButton->IsPressed() && pButton->IsHot();
    const BOOL bHot = pButton->IsHot();
    const COLORREF clrGlyph = C(pButton->GetEnabled() ? 18 : 17);
    const BOOL bCombo = pButton->GetID() == QXP_GRID_BUTTON_COMBO;
    const CPoint ptMid = rc.CenterPoint();
    BOOL bThemed = FALSE;
    // The themed path needs both the button and combo themes open; if either is missing, drawing
    // falls to the classic branch.
    if (m_nLook == qxpGridLookVisualStyles && m_themeButton.IsOpen() && m_themeCombo.IsOpen()) {
        pDC->FillSolidRect(rc, m_pMetrics->m_clrBack);
        // The state follows the button: disabled gives 4, pressed and hot gives 3, hot gives 2,
        // otherwise 1.
        int nState = !pButton->GetEnabled() ? 4 : bPressedHot ? 3
                                              : bHot          ? 2
                                                              : 1;
        if (bCombo) {
            m_themeCombo.DrawThemeBackground(pDC->GetSafeHdc(), 1, nState, &rc);
        } else {
            // Focus replaces only the plain state on a non-combo button, so hot or pressed drawing
            // wins over focus.
            if (nState == 1 && pButton->IsFocused())
                nState = 5;
            m_themeButton.DrawThemeBackground(pDC->GetSafeHdc(), 1, nState, &rc);
        }
        bThemed = TRUE;
    } else if (m_nLook == qxpGridLookFlat) {
        pDC->FillSolidRect(rc, C(bPressedHot ? 33 : bHot ? 31
                                                         : 30));
        COLORREF clrFrame = C(bPressedHot ? 50 : bHot ? 32
                                                      : 16);
        pDC->Draw3dRect(rc, clrFrame, clrFrame);
    } else {
        pDC->FillSolidRect(rc, C(15));
        // The classic look draws a raised two-frame bevel, or a single flat frame while pressed
        // under the mouse.
        if (!bPressedHot) {
            CRect r(rc);
            pDC->Draw3dRect(r, C(15), C(21));
            r.DeflateRect(1, 1);
            pDC->Draw3dRect(r, C(5), C(16));
        } else {
            pDC->Draw3dRect(rc, C(16), C(16));
        }
    }
    // A combo button never shows an image. Its triangle is added only when the background was not
    // themed.
    CQXPIconImage* pImage = bCombo ? NULL : GetImage(pButton->m_nImage);
    if (bCombo) {
        if (!bThemed)
            DrawFilledTriangle(pDC->GetSafeHdc(), CPoint(ptMid.x - 3, ptMid.y - 1), CPoint(ptMid.x + 3, ptMid.y - 1),
                               CPoint(ptMid.x, ptMid.y + 2), clrGlyph);
    } else if (pImage) {
        DrawImage(pDC, pImage, rc.left + (rc.Width() - pImage->GetWidth()) / 2, rc);
    } else if (!pButton->m_strCaption.IsEmpty()) {
        CFont* pOld = pDC->SelectObject(GetItemFont(pButton->m_pItem, TRUE));
        pDC->SetTextColor(clrGlyph);
        pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(pButton->m_strCaption, rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        pDC->SelectObject(pOld);
    } else if (pButton->GetID() == QXP_GRID_BUTTON_EXPAND) {
        for (int dx = -4; dx <= 4; dx += 4)
            pDC->FillSolidRect(ptMid.x + dx, ptMid.y + 3, 2, 2, clrGlyph);
    }
    // The focus rectangle is drawn last, inset by 2, over whichever look was drawn.
    if (pButton->IsFocused()) {
        CRect rcFocus(rc);
        rcFocus.DeflateRect(2, 2);
        pDC->SetTextColor(C(18));
        pDC->SetBkColor(C(15));
        pDC->DrawFocusRect(rcFocus);
    }
}

void CQXPPropertyGridPainter::DrawInplaceListItem(LPDRAWITEMSTRUCT lpDIS)
{
    CQXPPropertyGridItemConstraint* pConstraint = (CQXPPropertyGridItemConstraint*)lpDIS->itemData;
    // Each entry's item data is the constraint it shows; entries without one are left undrawn.
    if (!pConstraint)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    pDC->FillSolidRect(rc, C(bSelected ? 13 : 5));
    pDC->SetTextColor(::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    pDC->SetBkMode(TRANSPARENT);
    rc.left += 2;
    // An image comes first with a 5-pixel gap, pushing the text right by the image's width plus 5.
    if (CQXPIconImage* pImage = GetImage(pConstraint->m_nImage)) {
        DrawImage(pDC, pImage, rc.left, rc);
        rc.left += pImage->GetWidth() + 5;
    }
    pDC->DrawText(pConstraint->m_strConstraint, rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------
// In-place buttons

CQXPPropertyGridButton::CQXPPropertyGridButton(UINT nID, CQXPPropertyGridItem* pItem)
    : m_nIndex(0), m_nID(nID), m_pItem(pItem), m_pView(pItem ? pItem->GetView() : NULL), m_rcButton(0, 0, 0, 0),
      m_nWidth(::GetSystemMetrics(SM_CXHTHUMB)), m_nImage(-1), m_bEnabled(TRUE), m_bPressed(FALSE)
{
}

BOOL CQXPPropertyGridButton::IsHot() const
{
    // A disabled button is never hot, even when the view still points at it as the hot button.
    CQXPPropertyGridView* pView = m_pItem ? m_pItem->GetView() : NULL;
    return pView && pView->GetHotButton() == this && m_bEnabled;
}

BOOL CQXPPropertyGridButton::IsFocused() const
{
    CQXPPropertyGridView* pView = m_pItem ? m_pItem->GetView() : NULL;
    return pView && pView->GetFocusedButton() == this;
}

void CQXPPropertyGridButton::Draw(CDC* pDC, const CRect& rc)
{
    // The rect stored here is what HitTest and OnLButtonDown test against. A button that has not
    // been drawn yet keeps the empty rect from its constructor and cannot be hit.
    m_pView = m_pItem ? m_pItem->GetView() : NULL;
    m_rcButton = rc;
    CQXPPropertyGridPainter* pPainter = m_pView ? m_pView->GetPaintManager() : NULL;
    if (pPainter)
        pPainter->DrawInplaceButton(pDC, this);
}

// Runs its own message loop until the mouse button is released or the capture is lost. The click
// action fires afterwards, only if the release happened over the enabled button.
void CQXPPropertyGridButton::OnLButtonDown(UINT, CPoint point)
{
    CQXPPropertyGridView* pView = m_pItem ? m_pItem->GetView() : NULL;
    if (!m_bEnabled || !pView || !pView->m_hWnd)
        return;
    // Pressed is set before the first invalidate, so the first repaint already shows the button
    // down.
    m_bPressed = TRUE;
    pView->SetFocus();
    pView->SetHotButton(m_rcButton.PtInRect(point) ? this : NULL);
    pView->Invalidate(FALSE);
    const HWND hView = pView->m_hWnd;
    ::SetCapture(hView);
    BOOL bClick = FALSE;
    for (;;) {
        // Losing the capture ends the loop without a click.
        if (::GetCapture() != hView)
            break; // the capture went elsewhere: no click
        // A FALSE from QxpDispatchPendingPaint ends the loop without a click.
        if (!QxpDispatchPendingPaint())
            break;
        MSG msg;
        int r = ::GetMessageA(&msg, NULL, 0, 0);
        // GetMessageA returns 0 for WM_QUIT, which is posted again so the outer loop still ends;
        // −1 ends this loop only.
        if (r <= 0) {
            if (r == 0)
                ::PostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            // Coordinates are signed 16-bit values. A move reported for another window is mapped
            // into view coordinates before the hit test.
            CPoint pt((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
            if (msg.hwnd != hView)
                ::MapWindowPoints(msg.hwnd, hView, &pt, 1);
            // The button is hot only inside its last drawn rect. The view is repainted only when
            // that changes.
            CQXPPropertyGridButton* pHot = m_rcButton.PtInRect(pt) ? this : NULL;
            if (pHot != pView->GetHotButton()) {
                pView->SetHotButton(pHot);
                pView->Invalidate(FALSE);
            }
        } else if (msg.message == WM_LBUTTONUP) {
            // The release counts as a click only when the pointer is still over the enabled
            // button.
            bClick = IsHot() && m_bEnabled;
            break;
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // Cleanup runs whichever way the loop ended. The view is checked with IsWindow because
    // dispatched messages may have destroyed it.
    m_bPressed = FALSE;
    if (::GetCapture() == hView)
        ::ReleaseCapture();
    if (::IsWindow(hView))
        ::InvalidateRect(hView, NULL, FALSE);
    // The action runs after capture is released and the state is reset, so the item's handler
    // starts from a settled view.
    if (bClick && m_pItem)
        m_pItem->OnInplaceButtonDown(this);
}

BOOL CQXPPropertyGridButton::OnKeyDown(UINT nChar)
{
    if (!m_pItem || !m_bEnabled)
        return FALSE;
    // Enter, Space, Down and F4 act as a click. Any other key returns FALSE so the caller handles
    // it.
    if (nChar == VK_RETURN || nChar == VK_SPACE || nChar == VK_DOWN || nChar == VK_F4) {
        m_pItem->OnInplaceButtonDown(this);
        return TRUE;
    }
    return FALSE;
}

CQXPPropertyGridButton* CQXPPropertyGridButtons::Find(UINT nID) const
{
    // Returns the first button with the ID, or null when none has it.
    for (CQXPPropertyGridButton* p : m_arr)
        if (p->GetID() == nID)
            return p;
    return NULL;
}

CQXPPropertyGridButton* CQXPPropertyGridButtons::HitTest(CPoint point) const
{
    // An invisible item's buttons are never hit. Otherwise the first button in array order whose
    // last drawn rect holds the point wins.
    if (!m_pItem || !m_pItem->IsVisible())
        return NULL;
    for (CQXPPropertyGridButton* p : m_arr)
        if (p->GetRect().PtInRect(point))
            return p;
    return NULL;
}

CQXPPropertyGridButton* CQXPPropertyGridButtons::Add(CQXPPropertyGridButton* pButton)
{
    // Add does no duplicate check. After appending, every index is renumbered so m_nIndex equals
    // the position.
    m_arr.push_back(pButton);
    for (int i = 0; i < GetCount(); i++)
        m_arr[(size_t)i]->m_nIndex = i;
    return pButton;
}

CQXPPropertyGridButton* CQXPPropertyGridButtons::AddComboButton()
{
    CQXPPropertyGridButton* p = Find(QXP_GRID_BUTTON_COMBO);
    // The combo button is added at most once through this call: an existing one is returned
    // instead.
    return p ? p : Add(new CQXPPropertyGridButton(QXP_GRID_BUTTON_COMBO, m_pItem));
}

CQXPPropertyGridButton* CQXPPropertyGridButtons::AddExpandButton()
{
    CQXPPropertyGridButton* p = Find(QXP_GRID_BUTTON_EXPAND);
    return p ? p : Add(new CQXPPropertyGridButton(QXP_GRID_BUTTON_EXPAND, m_pItem));
}

void CQXPPropertyGridButtons::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    CQXPPropertyGridButton* p = m_arr[(size_t)nIndex];
    // The button leaves the array and the view drops any hot or focused pointer to it before it is
    // released. Remaining buttons are renumbered.
    m_arr.erase(m_arr.begin() + nIndex);
    CQXPPropertyGridView* pView = m_pItem ? m_pItem->GetView() : NULL;
    if (pView)
        pView->OnButtonRemoved(p);
    p->InternalRelease();
    for (int i = 0; i < GetCount(); i++)
        m_arr[(size_t)i]->m_nIndex = i;
}

void CQXPPropertyGridButtons::Remove(CQXPPropertyGridButton* pButton)
{
    // A pointer not in the collection is ignored.
    auto it = std::find(m_arr.begin(), m_arr.end(), pButton);
    if (it != m_arr.end())
        Remove((int)(it - m_arr.begin()));
}

void CQXPPropertyGridButtons::RemoveId(UINT nID)
{
    if (CQXPPropertyGridButton* p = Find(nID))
        Remove(p);
}

void CQXPPropertyGridButtons::RemoveAll()
{
    // Buttons are removed from the end one at a time, so the view is notified about each.
    while (!m_arr.empty())
        Remove(GetCount() - 1);
}
