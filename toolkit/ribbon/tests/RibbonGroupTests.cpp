// A program's own things in the ribbon's groups, on the test frame under
// Wine: a control of its own class added as a copy (drawn, run by a real
// click, saved and loaded), a group of its own class whose drawing and
// width are what the ribbon draws and lays out, the group's own operations
// (a row of controls, removing, the lit group), and the tab row's icons.
#include <qx/images.h>
#include <qx/propexchange.h>
#include <qx/ribbonbar.h>
#include <qx/ribbonpopups.h>
#include <qx/tabpaint.h>

#include <qmtest/mouse.h>
#include <qmtest/registry.h>

#include "ribbontestframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace ribbontest;

// A control a program makes itself: a swatch of its colour, of a fixed
// size, that keeps its colour in a saved layout.
class CSwatchControl : public CQXPControlButton {
    DECLARE_DYNCREATE(CSwatchControl)
public:
    COLORREF m_clr = RGB(200, 30, 30);
    CSize m_size = CSize(40, 22);
    CSize GetSize(CDC* pDC) override
    {
        (void)pDC;
        return m_size;
    }
    void Draw(CDC* pDC) override { pDC->FillSolidRect(GetRect(), m_clr); }
    void Copy(CQXPControl* pControl, BOOL bRecursive = FALSE) override
    {
        CQXPControlButton::Copy(pControl, bRecursive);
        if (CSwatchControl* pOther = dynamic_cast<CSwatchControl*>(pControl)) {
            m_clr = pOther->m_clr;
            m_size = pOther->m_size;
        }
    }
    void DoPropExchange(CQXPPropExchange* pPX) override
    {
        CQXPControlButton::DoPropExchange(pPX);
        int nColour = (int)m_clr;
        ExchangeIntProp(pPX, "Colour", &nColour, 0);
        m_clr = (COLORREF)nColour;
    }
};
IMPLEMENT_DYNCREATE(CSwatchControl, CQXPControlButton)

// A group of a program's own class: 60 px wider than its controls need,
// with a green mark in its top-right corner.
class CWideGroup : public CQXPRibbonGroup {
    DECLARE_DYNCREATE(CWideGroup)
public:
    static const int kExtra = 60;
    int m_nDraws = 0;
    int CalcWidth(CDC* pDC) override { return CQXPRibbonGroup::CalcWidth(pDC) + kExtra; }
    void Draw(CDC* pDC, const CRect& rcClip) override
    {
        m_nDraws++;
        CQXPRibbonGroup::Draw(pDC, rcClip);
        pDC->FillSolidRect(Mark(), RGB(0, 160, 0));
    }
    CRect Mark() const { return CRect(GetRect().right - 30, GetRect().top + 4, GetRect().right - 12, GetRect().top + 12); }
};
IMPLEMENT_DYNCREATE(CWideGroup, CQXPRibbonGroup)

TEST_F(RibbonBarTest, ACopyOfAProgramsOwnControlDrawsRunsAndComesBack)
{
    qmtest::RegistryApp reg;
    CSwatchControl* pProto = new CSwatchControl;
    pProto->SetID(ID_R_PARAGRAPH);
    pProto->SetCaption("Swatch");
    pProto->m_clr = RGB(210, 40, 160);
    CQXPRibbonGroup* pFont = Ribbon()->GetTab(0)->GetGroup(1);
    CQXPControl* pBold = pFont->GetAt(0);
    CQXPControl* pCopy = pFont->Add(pProto, 1);
    ASSERT_TRUE(pCopy != NULL);
    // A copy of its class, at that place of the group and of the bar.
    EXPECT_NE(pProto, pCopy);
    EXPECT_TRUE(pCopy->IsKindOf(RUNTIME_CLASS(CSwatchControl)));
    EXPECT_EQ(pCopy, pFont->GetAt(1));
    EXPECT_EQ(4, pFont->GetCount());
    EXPECT_EQ(ID_R_PARAGRAPH, pCopy->GetID());
    EXPECT_EQ(RGB(210, 40, 160), static_cast<CSwatchControl*>(pCopy)->m_clr);
    EXPECT_EQ(Ribbon(), pCopy->GetParent());
    EXPECT_EQ(pBold->GetIndex() + 1, pCopy->GetIndex());
    pProto->InternalRelease(); // the copy is the ribbon's own

    // An index past the end appends.
    CQXPControl* pLast = pFont->Add(pCopy, 99);
    ASSERT_TRUE(pLast != NULL);
    EXPECT_EQ(pLast, pFont->GetAt(pFont->GetCount() - 1));
    pFont->Remove(pLast);
    EXPECT_EQ(4, pFont->GetCount());
    EXPECT_EQ(-1, pFont->IndexOf(pLast));

    // It draws itself in its place.
    Relayout();
    ASSERT_FALSE(pCopy->GetRect().IsRectEmpty());
    qmtest::PumpUntilStillWindow(Ribbon()->GetSafeHwnd());
    EXPECT_GT(ScreenPixels(Ribbon(), pCopy->GetRect(), [](COLORREF c) { return c == RGB(210, 40, 160); }),
              pCopy->GetRect().Width() * pCopy->GetRect().Height() / 2);
    Shot("ribbon-own-control.png");

    // A real click runs it.
    qmtest::ClickAt(ScreenPoint(pCopy->GetRect().CenterPoint()));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return !frame.m_commands.empty(); }));
    EXPECT_EQ((UINT)ID_R_PARAGRAPH, frame.m_commands[0]);

    // Saved and loaded, it is one of its class again, with its colour.
    SaveRibbonLayoutAndClose();
    CRibbonTestFrame other;
    CQXPRibbonBar* pLoaded = ReloadRibbonLayout(other);
    ASSERT_TRUE(pLoaded != NULL);
    CQXPRibbonGroup* pLoadedFont = pLoaded->GetTab(0)->GetGroup(1);
    ASSERT_EQ(4, pLoadedFont->GetCount());
    CSwatchControl* pBack = dynamic_cast<CSwatchControl*>(pLoadedFont->GetAt(1));
    ASSERT_TRUE(pBack != NULL) << "the loaded control is of the program's class";
    EXPECT_EQ(RGB(210, 40, 160), pBack->m_clr);
    EXPECT_EQ(pLoaded, pBack->GetParent());
    other.DestroyWindow();
    qmtest::PumpMessages();
}

TEST_F(RibbonBarTest, AGroupOfAProgramsOwnClassIsDrawnAndLaidOutByIt)
{
    // Two groups with the same caption and control: one plain, one of the
    // program's class.
    CQXPRibbonTab* pInsert = Ribbon()->GetTab(1);
    CQXPRibbonGroup* pPlain = pInsert->AddGroup("Same", 201);
    pPlain->Add(qxpControlButton, ID_R_TABLE, "Table");
    CWideGroup* pWide = new CWideGroup;
    pWide->SetCaption("Same");
    pWide->m_nId = 202;
    ASSERT_EQ(pWide, pInsert->GetGroups()->InsertAt(-1, pWide));
    pWide->Add(qxpControlButton, ID_R_TABLE, "Table");
    ASSERT_TRUE(Ribbon()->SelectTab(1));
    Relayout();
    qmtest::PumpUntilStillWindow(Ribbon()->GetSafeHwnd());

    // Its width is what it answers: the ribbon places the group after it
    // by that width.
    EXPECT_EQ(pPlain->GetRect().Width() + CWideGroup::kExtra, pWide->GetRect().Width());
    EXPECT_EQ(pWide, Ribbon()->GetTab(1)->GetGroup(2));
    // Its drawing is what shows.
    EXPECT_GT(pWide->m_nDraws, 0);
    const CRect rcMark = pWide->Mark();
    EXPECT_EQ(rcMark.Width() * rcMark.Height(),
              ScreenPixels(Ribbon(), rcMark, [](COLORREF c) { return c == RGB(0, 160, 0); }));
    Shot("ribbon-own-group.png");

    // Minimised, the tab's popup shows a copy of its class, as wide.
    Ribbon()->SetRibbonMinimized(TRUE);
    Relayout();
    qmtest::ClickAt(TabCentre(1));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return IsOpen(Ribbon()->GetTabPopup()); }));
    auto* pPopup = dynamic_cast<CQXPRibbonTabPopupToolBar*>(Ribbon()->GetTabPopup());
    ASSERT_TRUE(pPopup != NULL);
    ASSERT_EQ(3, pPopup->GetGroups()->GetCount());
    CQXPRibbonGroup* pCopy = pPopup->GetGroups()->GetAt(2);
    EXPECT_TRUE(pCopy->IsKindOf(RUNTIME_CLASS(CWideGroup)));
    EXPECT_EQ(pPopup->GetGroups()->GetAt(1)->GetRect().Width() + CWideGroup::kExtra, pCopy->GetRect().Width());
    ShotWithPopup("ribbon-own-group-popup.png", pPopup);
}

// ArrangeInRow: the visible controls side by side from the group's left
// edge + 4, each at the previous one's right edge, their tops at the
// group's top + the caption height, each its own size.
TEST_F(RibbonBarTest, ARowOfControlsStartsInsideTheGroupAndFollowsEachOther)
{
    CQXPRibbonGroup* pGroup = Ribbon()->GetTab(0)->AddGroup("Row", 105);
    const CSize sizes[] = {CSize(40, 22), CSize(25, 30), CSize(60, 22)};
    for (int i = 0; i < 3; i++) {
        CSwatchControl proto;
        proto.m_size = sizes[i];
        proto.SetID(ID_R_ZOOM);
        pGroup->Add(&proto, -1);
    }
    Relayout();
    const CRect rcGroup = pGroup->GetRect();
    ASSERT_FALSE(rcGroup.IsRectEmpty());
    const int K = Ribbon()->GetRibbonTheme()->m_metrics.nGroupCaption;
    const int x0 = rcGroup.left + 4, y0 = rcGroup.top + K;
    struct Case {
        BOOL bShown[3];
        CRect rc[3]; // empty: hidden, left where it was
    };
    const Case cases[] = {
        {{TRUE, TRUE, TRUE}, {CRect(x0, y0, x0 + 40, y0 + 22), CRect(x0 + 40, y0, x0 + 65, y0 + 30),
                              CRect(x0 + 65, y0, x0 + 125, y0 + 22)}},
        {{TRUE, FALSE, TRUE}, {CRect(x0, y0, x0 + 40, y0 + 22), CRect(), CRect(x0 + 40, y0, x0 + 100, y0 + 22)}},
        {{FALSE, TRUE, TRUE}, {CRect(), CRect(x0, y0, x0 + 25, y0 + 30), CRect(x0 + 25, y0, x0 + 85, y0 + 22)}},
    };
    CClientDC dc(Ribbon());
    for (const Case& c : cases) {
        for (int i = 0; i < 3; i++) {
            pGroup->GetAt(i)->SetHideFlag(qxpHideGeneric, !c.bShown[i]);
            pGroup->GetAt(i)->SetRect(CRect());
        }
        pGroup->ArrangeInRow(&dc);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(c.rc[i], pGroup->GetAt(i)->GetRect())
                << "control " << i << " with " << c.bShown[0] << c.bShown[1] << c.bShown[2];
    }
}

// The group under the real pointer is the lit one; moving on lights the
// next.
TEST_F(RibbonBarTest, TheGroupUnderThePointerIsHighlighted)
{
    CQXPRibbonGroup* pClip = Ribbon()->GetTab(0)->GetGroup(0);
    CQXPRibbonGroup* pFont = Ribbon()->GetTab(0)->GetGroup(1);
    auto captionBand = [&](CQXPRibbonGroup* g) { return ScreenPoint(CPoint(g->GetRect().CenterPoint().x, g->GetRect().bottom - 4)); };
    qmtest::MouseAt(captionBand(pClip), MOUSEEVENTF_MOVE);
    EXPECT_TRUE(qmtest::PumpUntil([&] { return pClip->IsHighlighted() != FALSE; }));
    EXPECT_FALSE(pFont->IsHighlighted());
    qmtest::MouseAt(captionBand(pFont), MOUSEEVENTF_MOVE);
    EXPECT_TRUE(qmtest::PumpUntil([&] { return pFont->IsHighlighted() != FALSE; }));
    EXPECT_FALSE(pClip->IsHighlighted());
    qmtest::MouseAt(CPoint(::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2), MOUSEEVENTF_MOVE);
    EXPECT_TRUE(qmtest::PumpUntil([&] { return !pFont->IsHighlighted(); })) << "leaving the ribbon lets it go";
}

// With the tab painter's icons on, a tab whose image index names a picture
// of the control's image manager shows it; a tab without one shows none.
TEST_F(RibbonBarTest, ATabShowsThePictureOfItsImageIndex)
{
    const UINT nIcon = 47001;
    // A 16 × 16 picture: a square of one colour in a ring of magenta, the
    // colour of its corner that the image manager makes transparent; kept
    // by the frame's image manager.
    const COLORREF clrIcon = RGB(20, 200, 220);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = 16;
    bmi.bmiHeader.biHeight = 16;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = NULL;
    HBITMAP hbm = ::CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    ASSERT_TRUE(hbm != NULL);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            const COLORREF clr = x == 0 || y == 0 || x == 15 || y == 15 ? RGB(255, 0, 255) : clrIcon;
            BYTE* p = (BYTE*)pBits + (y * 16 + x) * 3;
            p[0] = GetBValue(clr);
            p[1] = GetGValue(clr);
            p[2] = GetRValue(clr);
        }
    ASSERT_TRUE(frame.GetCommandBars()->GetImageManager()->SetIconsFromBitmap(hbm, &nIcon, 1, 16, 16, qxImageNormal, FALSE));
    ::DeleteObject(hbm);

    CQXPTabPainter* pPainter = Ribbon()->GetTabControl()->GetPaintManager();
    ASSERT_TRUE(pPainter != NULL);
    const BOOL bShowIcons = pPainter->m_bShowIcons;
    pPainter->m_bShowIcons = TRUE;
    Ribbon()->GetTab(1)->m_nImage = nIcon;
    const int nWidthBefore = Ribbon()->GetTab(1)->GetRect().Width();
    Ribbon()->GetTabControl()->OnPropertyChanged();
    Relayout();
    CClientDC dc(Ribbon());
    EXPECT_TRUE(Ribbon()->GetTabControl()->DrawItemImage(dc.GetSafeHdc(), POINT{0, 0}, Ribbon()->GetTab(1), FALSE,
                                                         SIZE{16, 16}));
    EXPECT_FALSE(Ribbon()->GetTabControl()->DrawItemImage(dc.GetSafeHdc(), POINT{0, 0}, Ribbon()->GetTab(0), FALSE,
                                                          SIZE{16, 16}));
    EXPECT_GT(Ribbon()->GetTab(1)->GetRect().Width(), nWidthBefore) << "the tab makes room for its picture";
    qmtest::PumpUntilStillWindow(Ribbon()->GetSafeHwnd());
    auto iconPixels = [&](int nTab) {
        return ScreenPixels(Ribbon(), Ribbon()->GetTab(nTab)->GetRect(), [&](COLORREF c) { return c == clrIcon; });
    };
    EXPECT_EQ(14 * 14, iconPixels(1)) << "the tab with an image draws it";
    EXPECT_EQ(0, iconPixels(0)) << "a tab without one draws none";
    EXPECT_EQ(0, iconPixels(2));
    Shot("ribbon-tab-icon.png");
    pPainter->m_bShowIcons = bShowIcons;
}

// Without a caption the QAT shares the tab row: its commands end by half
// the bar's width, the tabs follow them (decision: the Part's right limit,
// cx - 3 × caption height, is 0 without a caption and would let the QAT
// push the tabs out of the row).
TEST_F(RibbonBarTest, ACaptionlessRibbonsQatEndsByHalfTheWidthAndTheTabsFollow)
{
    Ribbon()->m_bCaptionBarVisible = FALSE;
    for (int i = 0; i < 12; i++)
        Ribbon()->AddQuickAccessControl(qxpControlButton, ID_R_ZOOM)->SetCaption("Zoom");
    Relayout();
    ASSERT_EQ(0, Ribbon()->GetCaptionHeight());
    const CRect rcTabRow = Ribbon()->GetTabRowRect();
    const int cx = [&] {
        CRect rc;
        Ribbon()->GetClientRect(&rc);
        return rc.Width();
    }();
    int nShown = 0, xEnd = 0;
    for (int i = 0; i < Ribbon()->GetQuickAccessCount(); i++) {
        CQXPControl* c = Ribbon()->GetQuickAccessControl(i);
        if (!c->IsVisible(0))
            continue;
        nShown++;
        EXPECT_LE(c->GetRect().right, cx / 2) << "command " << i;
        EXPECT_GE(c->GetRect().top, rcTabRow.top) << "command " << i << " in the tab row";
        EXPECT_LE(c->GetRect().bottom, rcTabRow.bottom) << "command " << i << " in the tab row";
        xEnd = std::max(xEnd, (int)c->GetRect().right);
    }
    EXPECT_GT(nShown, 0);
    EXPECT_LT(nShown, Ribbon()->GetQuickAccessCount()) << "the rest overflow into the more popup";
    EXPECT_TRUE(Ribbon()->GetQuickAccessMoreButton()->IsVisible(0));
    for (int i = 0; i < Ribbon()->GetTabCount(); i++) {
        const CRect rcTab = Ribbon()->GetTab(i)->GetRect();
        EXPECT_FALSE(rcTab.IsRectEmpty()) << "tab " << i << " still shows";
        EXPECT_GE(rcTab.left, xEnd) << "tab " << i << " after the QAT";
    }
    Shot("ribbon-captionless-qat.png");
}

} // namespace
