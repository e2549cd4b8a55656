// A ribbon beside a menu bar, as the editor shows one from a saved layout:
// a command-bar frame with the test menu bar (File, Edit) and a ribbon of
// another bar id, under the real keyboard through the frame's own message
// translation. Alt with a menu's letter opens that menu; Alt alone gives
// the ribbon's keytips; a maximised document's buttons show once, on the
// menu bar.
#include <qx/keytips.h>
#include <qx/office2007.h>
#include <qx/popup.h>
#include <qx/ribbonbar.h>

#include <gtest/gtest.h>
#include <qmtest/cbframe.h>
#include <qmtest/mouse.h>
#include <qmtest/pump.h>
#include <qmtest/screenshot.h>
#include <qmtest/script.h>

#include <string>
#include <vector>

#include "cbtest_ids.h"

namespace {

class CMenuAndRibbonFrame : public qmtest::CommandBarTestFrame {
public:
    CMenuAndRibbonFrame() : CommandBarTestFrame(IDR_TEST_MENU, &m_pMenuBar) {}
    CQXPMenuBar* m_pMenuBar = NULL;
};

class CDocumentChild : public CMDIChildWnd {
public:
    void PostNcDestroy() override { delete this; }
};

class RibbonBesideMenuBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterOffice2007Themes(); }
    void SetUp() override
    {
        qmtest::ParkPointer();
        SetGlobalPaintManager(qxpThemeRibbon);
        ASSERT_TRUE(qmtest::ShowActiveFrame(frame, "Menu and ribbon", CRect(0, 0, 700, 480)) != NULL);
        ASSERT_TRUE(frame.m_pMenuBar != NULL);
        // A ribbon under an id of its own, after the menu bar (as a saved
        // layout brings one in).
        pRibbon = DYNAMIC_DOWNCAST(CQXPRibbonBar, frame.GetCommandBars()->Add("Ribbon", qxpBarTop,
                                                                             RUNTIME_CLASS(CQXPRibbonBar)));
        ASSERT_TRUE(pRibbon != NULL);
        pRibbon->SetBarID(0x7E00);
        pRibbon->AddTab("&Home", 1)->AddGroup("Clipboard", 100)->Add(qxpControlButton, ID_TEST_UNDO, "Undo");
        pRibbon->AddTab("&View", 2)->AddGroup("Window", 200)->Add(qxpControlButton, ID_TEST_SAVE, "Save");
        frame.RecalcLayout();
        qmtest::PumpMessages();
        ASSERT_TRUE(pRibbon->IsBesideMenuBar());
    }
    void TearDown() override
    {
        qmtest::CloseFrame(frame);
        SetGlobalPaintManager(0);
    }
    // Handles this thread's messages as the program's loop does: the
    // frame translates first.
    bool PumpUntil(const std::function<bool()>& pred, DWORD dwTimeoutMs = 5000)
    {
        return qmtest::PumpUntilTranslated(pred, [&](MSG* pMsg) { return frame.PreTranslateMessage(pMsg) != FALSE; },
                                           dwTimeoutMs);
    }
    int ShownTips()
    {
        CQXPKeyboardTips* pTips = frame.GetCommandBars()->GetKeyboardTips();
        int n = 0;
        for (int i = 0; pTips && i < pTips->GetCount(); i++)
            n += ::IsWindowVisible(pTips->GetAt(i).hWnd) ? 1 : 0;
        return n;
    }
    CQXPPopupBar* FileMenu()
    {
        CQXPControl* pFile = frame.m_pMenuBar->GetControls()->GetAt(0);
        return pFile ? dynamic_cast<CQXPPopupBar*>(pFile->GetCommandBar()) : NULL;
    }
    static bool IsOpen(CQXPPopupBar* p) { return p && p->IsTrackingMode() && ::IsWindowVisible(p->GetSafeHwnd()); }

    CMenuAndRibbonFrame frame;
    CQXPRibbonBar* pRibbon = NULL;
};

TEST_F(RibbonBesideMenuBarTest, AltWithAMenusLetterOpensItAndAltAloneGivesTheRibbonsKeyTips)
{
    ::SetFocus(frame.GetSafeHwnd());
    // Alt+F: the menu bar's File menu, still open once Alt is let go (its
    // release handled: the thread's key state says so), no keytips of the
    // ribbon.
    qmtest::KeyStrokeWith(VK_MENU, 'F');
    EXPECT_TRUE(PumpUntil([&] { return IsOpen(FileMenu()) && !(::GetKeyState(VK_MENU) & 0x8000); }))
        << "Alt+F opens File";
    EXPECT_TRUE(IsOpen(FileMenu())) << "the release of Alt leaves it open";
    EXPECT_EQ(0, ShownTips()) << "the ribbon shows no keytips";
    EXPECT_FALSE(pRibbon->IsTrackingMode());
    frame.GetCommandBars()->ClosePopups();
    PumpUntil([&] { return !IsOpen(FileMenu()) && !frame.m_pMenuBar->IsTrackingMode(); });

    // Alt with the ribbon's tab letter: its tab, its groups' keytips.
    qmtest::KeyStrokeWith(VK_MENU, 'V');
    EXPECT_TRUE(PumpUntil([&] { return pRibbon->GetSelectedTabIndex() == 1 && ShownTips() > 0; }))
        << "Alt+V selects the ribbon's View tab";
    EXPECT_FALSE(IsOpen(FileMenu()));
    qmtest::KeyStroke(VK_ESCAPE);
    qmtest::KeyStroke(VK_ESCAPE);
    PumpUntil([&] { return ShownTips() == 0 && !pRibbon->IsTrackingMode(); });

    // Alt alone: the ribbon's keytips (the tabs'), the menu bar does not track.
    qmtest::KeyStroke(VK_MENU);
    EXPECT_TRUE(PumpUntil([&] { return ShownTips() > 0; })) << "Alt alone gives the ribbon's keytips";
    EXPECT_TRUE(pRibbon->IsTrackingMode());
    EXPECT_FALSE(frame.m_pMenuBar->IsTrackingMode());
    qmtest::KeyStroke(VK_ESCAPE);
    PumpUntil([&] { return ShownTips() == 0; });
}

TEST_F(RibbonBesideMenuBarTest, AMaximisedDocumentsButtonsShowOnceOnTheMenuBar)
{
    CDocumentChild* pChild = new CDocumentChild;
    ASSERT_TRUE(pChild->Create(NULL, "Document", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 300, 200),
                               &frame));
    pChild->MDIMaximize();
    auto mdiClose = [](CQXPCommandBar* pBar) { return pBar->GetControls()->FindControl(QXP_ID_MDI_CLOSE) != NULL; };
    EXPECT_TRUE(PumpUntil([&] { return mdiClose(frame.m_pMenuBar); })) << "the menu bar shows them";
    frame.RecalcLayout();
    qmtest::PumpMessages();
    EXPECT_FALSE(mdiClose(pRibbon)) << "the ribbon beside it does not";
    EXPECT_TRUE(frame.GetCommandBars()->GetMenuBar()->IsVisible());
    CRect rc;
    frame.GetWindowRect(&rc);
    qmtest::PumpUntilStillWindow(frame.GetSafeHwnd());
    EXPECT_TRUE(qmtest::SaveScreenPng(rc, qmtest::ScreenshotDir(QM_BIN_DIR) + "/ribbon-beside-menu-bar-maximised.png"));
    // Hidden, the menu bar leaves them to the ribbon.
    frame.m_pMenuBar->SetVisible(FALSE);
    pChild->MDIRestore();
    pChild->MDIMaximize();
    EXPECT_TRUE(PumpUntil([&] { return mdiClose(pRibbon); })) << "the ribbon alone shows them";
    pChild->DestroyWindow();
    qmtest::PumpMessages();
}

} // namespace
