// RibbonDemo.exe - the toolkit's ribbon as a person meets it: a frame in
// the ribbon theme (6) with the frame skin on, a system button and its
// menu, a quick-access toolbar, three tabs and a contextual one (a split
// button with a menu, a group with an option button, an edit with spin
// buttons), and a status bar with panes.
//
// The program says what it did where another process can read it: the
// frame's title is "Ribbon Demo - <command> (<n>)" after the n-th command
// it ran (the first pane of the status bar shows the command too), and
// "Ribbon Demo" before the first. The end-to-end tests drive it from
// outside (toolkit/ribbon/tests/RibbonDemoTests.cpp); `make run-ribbon`
// starts it.
#include <qx/controledit.h>
#include <qx/framehost.h>
#include <qx/images.h>
#include <qx/office2007.h>
#include <qx/ribbonbar.h>
#include <qx/ribbonsystem.h>
#include <qx/statusbar.h>
#include <fx/oledrop.h>
#include <qxresource.h>

#include "ribbondemo.h"

namespace {

struct DemoCommand {
    UINT nId;
    const char* pszName;
};
const DemoCommand kCommands[] = {
    {ID_DEMO_PASTE, "Paste"},
    {ID_DEMO_PASTE_SPECIAL, "Paste Special"},
    {ID_DEMO_PASTE_TEXT, "Paste as Text"},
    {ID_DEMO_CUT, "Cut"},
    {ID_DEMO_COPY, "Copy"},
    {ID_DEMO_BOLD, "Bold"},
    {ID_DEMO_ITALIC, "Italic"},
    {ID_DEMO_UNDERLINE, "Underline"},
    {ID_DEMO_FONT_SIZE, "Font Size"},
    {ID_DEMO_FONT_DIALOG, "Font Options"},
    {ID_DEMO_FIND, "Find"},
    {ID_DEMO_REPLACE, "Replace"},
    {ID_DEMO_GOTO, "Go To"},
    {ID_DEMO_PICTURE, "Picture"},
    {ID_DEMO_TABLE, "Table"},
    {ID_DEMO_CHART, "Chart"},
    {ID_DEMO_ZOOM, "Zoom"},
    {ID_DEMO_ZOOM_WIDTH, "Page Width"},
    {ID_DEMO_RULER, "Ruler"},
    {ID_DEMO_BANDED, "Banded Rows"},
    {ID_DEMO_BORDERS, "Borders"},
    {ID_DEMO_SAVE, "Save"},
    {ID_DEMO_UNDO, "Undo"},
    {ID_DEMO_NEW, "New"},
    {ID_DEMO_OPEN, "Open"},
    {ID_DEMO_PRINT, "Print"},
    {ID_DEMO_RECENT, "Recent File"},
    {ID_DEMO_OPTIONS, "Options"},
    {ID_DEMO_EXIT, "Exit"},
};

const char kTitle[] = "Ribbon Demo";

LPCSTR CommandName(UINT nId)
{
    for (const DemoCommand& c : kCommands)
        if (c.nId == nId)
            return c.pszName;
    return NULL;
}


class CDemoFrame : public CQXPMDIFrameWnd {
public:
    CDemoFrame() : m_nCommands(0) {}

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        LPCSTR pszName = CommandName(nID);
        if (!pszName)
            return CQXPMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        if (nCode == (int)CN_UPDATE_COMMAND_UI) {
            ((CCmdUI*)pExtra)->Enable(TRUE);
            return TRUE;
        }
        if (nCode == CN_COMMAND && pHandlerInfo == NULL) {
            OnDemoCommand(nID, pszName);
            return TRUE;
        }
        return nCode == CN_COMMAND;
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs)
    {
        if (CQXPMDIFrameWnd::OnCreate(lpcs) == -1 || !InitCommandBars())
            return -1;
        CQXPCommandBars* pBars = GetCommandBars();
        if (!m_status.Create(this))
            return -1;
        // The last command (stretching), then two panes of fixed widths.
        static const UINT panes[] = {0, 0, 0};
        m_status.SetIndicators(panes, 3);
        m_status.SetPaneInfo(1, ID_DEMO_PANE_LINE, 0, 90);
        m_status.SetPaneInfo(2, ID_DEMO_PANE_ZOOM, 0, 50);
        m_status.SetPaneText(0, "Ready");
        m_status.SetPaneText(1, "Ln 1, Col 1");
        m_status.SetPaneText(2, "100%");
        CQXPRibbonBar* pRibbon =
            DYNAMIC_DOWNCAST(CQXPRibbonBar, pBars->Add("Ribbon", qxpBarTop, RUNTIME_CLASS(CQXPRibbonBar)));
        if (!pRibbon)
            return -1;
        pRibbon->SetBarID(1);
        FillRibbon(pRibbon, pBars);
        // The ribbon draws the frame's caption.
        pBars->EnableFrameTheme(TRUE);
        return 0;
    }

    // Small pictures: the edit commands' own (undo, cut, copy, paste), and
    // shapes of the stock pictures (six shapes in six colours, in that
    // order) for the others.
    static void SetIcons(CQXPCommandBars* pBars)
    {
        CQXPImageManager* pImages = pBars->GetImageManager();
        static const UINT edit[] = {ID_DEMO_UNDO, ID_DEMO_CUT, ID_DEMO_COPY, ID_DEMO_PASTE, 0};
        pImages->SetIcons(QX_IDR_EDIT_MENU_ICONS, edit, 5, CSize(16, 16));
        static const UINT stock[] = {
            ID_DEMO_BOLD,    ID_DEMO_ITALIC,      ID_DEMO_UNDERLINE, 0, 0, 0,               // red
            ID_DEMO_FIND,    ID_DEMO_REPLACE,     ID_DEMO_GOTO,      0, 0, 0,               // orange
            ID_DEMO_PICTURE, ID_DEMO_TABLE,       ID_DEMO_CHART,     0, 0, 0,               // yellow
            ID_DEMO_ZOOM,    ID_DEMO_ZOOM_WIDTH,  ID_DEMO_RULER,     0, 0, 0,               // green
            ID_DEMO_BANDED,  ID_DEMO_BORDERS,     ID_DEMO_SAVE,      ID_DEMO_NEW, 0, 0,     // blue
            ID_DEMO_OPEN,    ID_DEMO_PRINT,       ID_DEMO_OPTIONS,   0, 0, 0,               // purple
        };
        pImages->SetIcons(QX_IDB_STOCK_PICTURES, stock, (int)(sizeof(stock) / sizeof(stock[0])), CSize(16, 16));
    }

    void FillRibbon(CQXPRibbonBar* pRibbon, CQXPCommandBars* pBars)
    {
        SetIcons(pBars);
        // The system button and its menu: commands on the left, a list on
        // the right, two buttons in the bottom band.
        CQXPRibbonControlSystemButton* pSystem = pRibbon->AddSystemButton();
        pSystem->m_strKeyboardTip = "F";
        pSystem->SetTooltip("Application Menu");
        CQXPRibbonSystemPopupBar* pMenu = CQXPRibbonSystemPopupBar::CreateSystemPopupBar(pBars);
        CQXPControls* pItems = pMenu->GetControls();
        pItems->Add(qxpControlButton, ID_DEMO_NEW)->SetCaption("&New");
        pItems->Add(qxpControlButton, ID_DEMO_OPEN)->SetCaption("&Open");
        pItems->Add(qxpControlButton, ID_DEMO_SAVE)->SetCaption("&Save");
        pItems->Add(qxpControlButton, ID_DEMO_PRINT)->SetCaption("&Print");
        CQXPControl* pCaption = pItems->AddControl(new CQXPRibbonControlSystemPopupBarListCaption);
        pCaption->SetCaption("Recent Documents");
        pCaption->SetFlags(pCaption->GetFlags() | qxpFlagWrapRow);
        CQXPControl* pRecent = pItems->AddControl(new CQXPRibbonControlSystemPopupBarListItem, ID_DEMO_RECENT);
        pRecent->SetCaption("&1 notes.txt");
        for (UINT nId : {ID_DEMO_OPTIONS, ID_DEMO_EXIT})
            pItems->AddControl(new CQXPRibbonControlSystemPopupBarButton, (int)nId)->SetCaption(CommandName(nId));
        pSystem->SetCommandBar(pMenu);
        pMenu->InternalRelease();

        // Home: a split button with a menu, a group with an option button
        // and an edit with spin buttons.
        CQXPRibbonTab* pHome = pRibbon->AddTab("&Home", 1);
        CQXPRibbonGroup* pClip = pHome->AddGroup("Clipboard", ID_DEMO_GROUP_CLIPBOARD);
        CQXPControl* pPaste = pClip->Add(qxpControlSplitButtonPopup, ID_DEMO_PASTE, "Paste");
        if (CQXPCommandBar* pPasteMenu = pPaste->GetCommandBar()) {
            pPasteMenu->GetControls()->Add(qxpControlButton, ID_DEMO_PASTE_SPECIAL)->SetCaption("Paste &Special");
            pPasteMenu->GetControls()->Add(qxpControlButton, ID_DEMO_PASTE_TEXT)->SetCaption("Paste as &Text");
        }
        pClip->Add(qxpControlButton, ID_DEMO_CUT, "Cut");
        pClip->Add(qxpControlButton, ID_DEMO_COPY, "Copy");
        CQXPRibbonGroup* pFont = pHome->AddGroup("Font", ID_DEMO_FONT_DIALOG);
        pFont->Add(qxpControlButton, ID_DEMO_BOLD, "Bold");
        pFont->Add(qxpControlButton, ID_DEMO_ITALIC, "Italic");
        pFont->Add(qxpControlButton, ID_DEMO_UNDERLINE, "Underline");
        if (CQXPControlEdit* pSize = dynamic_cast<CQXPControlEdit*>(pFont->Add(qxpControlEdit, ID_DEMO_FONT_SIZE, "Size"))) {
            pSize->ShowSpinButtons(TRUE);
            pSize->SetEditText("11");
            pSize->SetWidth(90);
        }
        pFont->m_bShowOptionButton = TRUE;
        CQXPRibbonGroup* pEdit = pHome->AddGroup("Editing", ID_DEMO_GROUP_EDITING);
        pEdit->Add(qxpControlButton, ID_DEMO_FIND, "Find");
        pEdit->Add(qxpControlButton, ID_DEMO_REPLACE, "Replace");
        pEdit->Add(qxpControlButton, ID_DEMO_GOTO, "Go To");

        CQXPRibbonTab* pInsert = pRibbon->AddTab("&Insert", 2);
        CQXPRibbonGroup* pIll = pInsert->AddGroup("Illustrations", ID_DEMO_GROUP_ILLUSTRATIONS);
        pIll->Add(qxpControlButton, ID_DEMO_PICTURE, "Picture");
        pIll->Add(qxpControlButton, ID_DEMO_TABLE, "Table");
        pIll->Add(qxpControlButton, ID_DEMO_CHART, "Chart");

        CQXPRibbonTab* pView = pRibbon->AddTab("&View", 3);
        CQXPRibbonGroup* pZoom = pView->AddGroup("Zoom", ID_DEMO_GROUP_ZOOM);
        pZoom->Add(qxpControlButton, ID_DEMO_ZOOM, "Zoom");
        pZoom->Add(qxpControlButton, ID_DEMO_ZOOM_WIDTH, "Page Width");
        pView->AddGroup("Show", ID_DEMO_GROUP_SHOW)->Add(qxpControlButton, ID_DEMO_RULER, "Ruler");

        // A contextual tab under its header.
        CQXPRibbonTab* pDesign = pRibbon->AddTab("&Design", 4);
        pDesign->m_nContextColor = 1;
        pDesign->m_strContextCaption = "Table Tools";
        CQXPRibbonGroup* pStyles = pDesign->AddGroup("Table Style", ID_DEMO_GROUP_TABLE);
        pStyles->Add(qxpControlButton, ID_DEMO_BANDED, "Banded Rows");
        pStyles->Add(qxpControlButton, ID_DEMO_BORDERS, "Borders");

        pRibbon->AddQuickAccessControl(qxpControlButton, ID_DEMO_SAVE)->SetCaption("Save");
        pRibbon->AddQuickAccessControl(qxpControlButton, ID_DEMO_UNDO)->SetCaption("Undo");
    }

    // The command's name goes to the title and the first pane.
    void OnDemoCommand(UINT nId, LPCSTR pszName)
    {
        CString strTitle;
        strTitle.Format("%s - %s (%d)", kTitle, pszName, ++m_nCommands);
        SetWindowText(strTitle);
        m_status.SetPaneText(0, pszName);
        if (nId == ID_DEMO_EXIT)
            PostMessage(WM_CLOSE);
    }

    DECLARE_MESSAGE_MAP()

    CQXPStatusBar m_status;
    int m_nCommands;
};

BEGIN_MESSAGE_MAP(CDemoFrame, CQXPMDIFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class CRibbonDemoApp : public CWinApp {
public:
    CRibbonDemoApp() : CWinApp(kTitle) {}

    BOOL InitInstance() override
    {
        // Accessibility clients of other processes reach the ribbon's
        // objects through OLE.
        AfxOleInit();
        RegisterOffice2007Themes();
        SetGlobalPaintManager(qxpThemeRibbon);
        CDemoFrame* pFrame = new CDemoFrame;
        if (!pFrame->Create(NULL, kTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 30, 860, 560))) {
            delete pFrame;
            return FALSE;
        }
        m_pMainWnd = pFrame;
        pFrame->ShowWindow(m_nCmdShow == SW_SHOWDEFAULT ? SW_SHOW : m_nCmdShow);
        pFrame->UpdateWindow();
        return TRUE;
    }
};

CRibbonDemoApp theApp;

} // namespace
