// textframe.cpp - CScintillaFrame and CDoodleFrame, the child frames of
// text documents.
#include "textframe.h"

#include "editorframe.h"
#include "lexerconfig.h"
#include "textdoc.h"
#include "textview.h"

#include <resource.h>

#include <string>

namespace {

// Shared by every CDoodleFrame: OnSetFocus sets it, and OnDestroy and the destructor reset it to
// NULL only when it points at the frame going away, so it never names a destroyed frame.
CDoodleFrame* g_pLastFocused = NULL;
// Set through SetBrowserPreview. While it is NULL, the preview command is disabled and
// OnPreviewInBrowser returns at once.
CDoodleFrame::BrowserPreviewFn g_pfnBrowserPreview = NULL;

// Profile section for session paths. StoreSessionPath writes each path as both key and value, so
// closing two frames on the same file leaves one entry.
const char kFilesToOpenSection[] = "FilesToOpen";

// Calls fn for every text view in the frame: each pane of a split frame is
// a view of its own and takes the frame-wide view settings too.
template <class Fn> void ForEachPane(CScintillaFrame* pFrame, Fn fn)
{
    CDoodleView* pActive = pFrame->GetTextView();
    CDocument* pDoc = pActive != NULL ? pActive->GetDocument() : NULL;
    // A view with no document can only be reached as the active view, so only that one view takes
    // the setting.
    if (pDoc == NULL) {
        if (pActive != NULL)
            fn(pActive);
        return;
    }
    POSITION pos = pDoc->GetFirstViewPosition();
    // The document's view list also holds views in other frames on the same document. The
    // parent-frame test keeps the setting inside this frame.
    while (pos != NULL) {
        // dynamic_cast yields NULL for views of other classes, and those are skipped.
        CDoodleView* pView = dynamic_cast<CDoodleView*>(pDoc->GetNextView(pos));
        if (pView != NULL && pView->GetParentFrame() == pFrame)
            fn(pView);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// CScintillaFrame

IMPLEMENT_DYNCREATE(CScintillaFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CScintillaFrame, CMDIChildWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CScintillaFrame::CScintillaFrame() : m_nViewAsIndex(0) {}

CScintillaFrame::~CScintillaFrame() = default;

CDoodleView* CScintillaFrame::GetTextView() const
{
    // NULL when there is no active view or it is not a CDoodleView. Callers such as SetRuler and
    // OnPreviewInBrowser test for that.
    return dynamic_cast<CDoodleView*>(GetActiveView());
}

void CScintillaFrame::SetWordWrap(BOOL bOn)
{
    ForEachPane(this, [&](CDoodleView* pView) { pView->SetWordWrap(bOn); });
}

void CScintillaFrame::SetWhitespace(BOOL bOn)
{
    ForEachPane(this, [&](CDoodleView* pView) { pView->SetWhitespace(bOn); });
}

void CScintillaFrame::SetLineEndings(BOOL bOn)
{
    ForEachPane(this, [&](CDoodleView* pView) { pView->SetLineEndings(bOn); });
}

void CScintillaFrame::SetCaretLine(BOOL bOn)
{
    ForEachPane(this, [&](CDoodleView* pView) { pView->SetCaretLine(bOn); });
}

void CScintillaFrame::SetLineNumbers(BOOL bOn)
{
    ForEachPane(this, [&](CDoodleView* pView) { pView->SetLineNumbers(bOn); });
}

void CScintillaFrame::SetCodeFolding(BOOL bOn)
{
    ForEachPane(this, [&](CDoodleView* pView) { pView->SetCodeFolding(bOn); });
}

void CScintillaFrame::SetRuler(BOOL bOn)
{
    // With no active view, no pane is changed and the layout and redraw below are skipped as well.
    if (GetTextView() == NULL)
        return;
    ForEachPane(this, [&](CDoodleView* pView) { pView->SetRuler(bOn); });
    // Recalculated after every pane has changed, then the frame and all its children are
    // invalidated so the change shows at once.
    RecalcLayout();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CScintillaFrame::SetBlockSelect(BOOL bOn)
{
    ForEachPane(this, [&](CDoodleView* pView) { pView->SetBlockSelect(bOn); });
}

void CScintillaFrame::SetMatchBracket(BOOL bOn)
{
    ForEachPane(this, [&](CDoodleView* pView) { pView->SetMatchBracket(bOn); });
}

void CScintillaFrame::SetViewFont(LPCSTR lpszFace, int nSize, BOOL bBold, BOOL bItalic)
{
    ForEachPane(this, [&](CDoodleView* pView) { pView->SetEditorFont(lpszFace, nSize, bBold, bItalic); });
}

void CScintillaFrame::ApplyViewAs()
{
    // Reads m_nViewAsIndex at call time, so callers set that index before calling.
    ForEachPane(this, [&](CDoodleView* pView) { pView->ShowLanguage(m_nViewAsIndex); });
}

void CScintillaFrame::SetEditingValues(int nTabGuides, int nUseTabs, int nTabWidth, COLORREF clrCaretLine, int nAlpha)
{
    ForEachPane(this, [&](CDoodleView* pView) { pView->SetEditingValues(nTabGuides, nUseTabs, nTabWidth, clrCaretLine, nAlpha); });
}

void CScintillaFrame::StoreSessionPath()
{
    IEditorFrame* pFrame = GetEditorFrame();
    // Paths are recorded only when the editor frame reports a session close. An ordinary close of
    // a frame leaves the profile untouched.
    if (pFrame == NULL || !pFrame->IsClosingForSession())
        return;
    CDocument* pDoc = GetActiveDocument();
    if (pDoc == NULL)
        return;
    CString strPath = pDoc->GetPathName();
    // An untitled document has no path to reopen and is skipped.
    if (strPath.IsEmpty())
        return;
    if (CWinApp* pApp = AfxGetApp())
        pApp->WriteProfileString(kFilesToOpenSection, strPath, strPath);
}

void CScintillaFrame::OnDestroy()
{
    // Runs before the base OnDestroy, while the frame still returns its active document.
    StoreSessionPath();
    CMDIChildWnd::OnDestroy();
}

// ---------------------------------------------------------------------------
// CDoodleFrame

IMPLEMENT_DYNCREATE(CDoodleFrame, CScintillaFrame)

BEGIN_MESSAGE_MAP(CDoodleFrame, CScintillaFrame)
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_COMMAND(ID_FILE_PREVIEW_BROWSER, OnPreviewInBrowser)
    ON_UPDATE_COMMAND_UI(ID_FILE_PREVIEW_BROWSER, OnUpdatePreviewInBrowser)
END_MESSAGE_MAP()

CDoodleFrame::CDoodleFrame() : m_hPreviewFrame(NULL)
{
    m_nViewAsIndex = 0;
}

CDoodleFrame::~CDoodleFrame()
{
    if (g_pLastFocused == this)
        g_pLastFocused = NULL;
}

CDoodleFrame* CDoodleFrame::GetLastFocused()
{
    return g_pLastFocused;
}

void CDoodleFrame::SetBrowserPreview(BrowserPreviewFn pfn)
{
    g_pfnBrowserPreview = pfn;
}

BOOL CDoodleFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CScintillaFrame::PreCreateWindow(cs))
        return FALSE;
    // Replaces the whole style the base produced, not just adding flags.
    cs.style = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    return TRUE;
}

BOOL CDoodleFrame::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext)
{
    // The panes share the splitter's scroll bars; its split box above the
    // vertical bar splits the window.
    if (!m_wndSplitter.Create(this, 2, 1, CSize(1, 1), pContext,
                              WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT, AFX_IDW_PANE_FIRST))
        return FALSE;
    // Registered only after the splitter exists. If creation fails, FALSE is returned before the
    // editor frame ever learns of this frame.
    if (IEditorFrame* pFrame = GetEditorFrame())
        pFrame->AddChildFrame(this);
    return TRUE;
}

void CDoodleFrame::OnSetFocus(CWnd* pOldWnd)
{
    CScintillaFrame::OnSetFocus(pOldWnd);
    // Brings the frame to the top of the z-order without moving or resizing it.
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    IEditorFrame* pFrame = GetEditorFrame();
    // OnTextDocumentActivated fires only when focus comes from a different frame than last time.
    // SetCurrentChildFrame below runs on every focus.
    if (g_pLastFocused != this) {
        g_pLastFocused = this;
        if (pFrame != NULL)
            pFrame->OnTextDocumentActivated();
    }
    if (pFrame != NULL)
        pFrame->SetCurrentChildFrame(this);
    // Passes focus on to the view so typing reaches the editor and not the frame.
    if (CView* pView = GetActiveView())
        pView->SetFocus();
}

void CDoodleFrame::OnDestroy()
{
    // The base handler runs first and records the session path, then this frame is unregistered.
    CScintillaFrame::OnDestroy();
    if (g_pLastFocused == this)
        g_pLastFocused = NULL;
    if (IEditorFrame* pFrame = GetEditorFrame())
        pFrame->RemoveChildFrame(this);
}

void CDoodleFrame::OnUpdatePreviewInBrowser(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(g_pfnBrowserPreview != NULL);
}

void CDoodleFrame::OnPreviewInBrowser()
{
    if (g_pfnBrowserPreview == NULL)
        return;
    CDoodleView* pView = GetTextView();
    if (pView == NULL)
        return;
    // A preview frame of this frame that still exists is reused.
    CFrameWnd* pPrevious = NULL;
    // The stored handle may belong to a preview window closed meanwhile. IsWindow filters that
    // out, and the frame list turns a live handle back into its CFrameWnd. If no match is found,
    // pPrevious stays NULL.
    if (m_hPreviewFrame != NULL && ::IsWindow(m_hPreviewFrame)) {
        CPtrArray frames;
        fx::GetFrameList(frames);
        for (INT_PTR i = 0; i < frames.GetSize(); i++) {
            CFrameWnd* pOpen = static_cast<CFrameWnd*>(frames[i]);
            if (pOpen != NULL && pOpen->GetSafeHwnd() == m_hPreviewFrame)
                pPrevious = pOpen;
        }
    }
    // The page goes over as a zero-terminated text: a NUL character in it
    // (a stray byte in a damaged file) would end the page there, and the
    // preview would show only what is before it. It is shown as a browser
    // shows it, as the replacement character.
    const CString strAll = pView->GetAllText();
    std::string text;
    // Reserves one byte per character. Each NUL grows by three bytes instead of one, so the
    // five-character text "abc", NUL, "d" becomes 3+3+1 = 7 bytes.
    text.reserve((size_t)strAll.GetLength());
    for (int i = 0; i < strAll.GetLength(); i++) {
        if (strAll[i] == '\0')
            text += "\xEF\xBF\xBD";
        else
            text += strAll[i];
    }
    CDocument* pDoc = pView->GetDocument();
    CString strPath = pDoc != NULL ? pDoc->GetPathName() : CString();
    CFrameWnd* pPreview = g_pfnBrowserPreview(this, pPrevious, text.c_str(), strPath);
    // The returned frame is remembered for reuse next time. A NULL result clears the handle, so
    // the next preview starts without a previous frame.
    m_hPreviewFrame = pPreview != NULL ? pPreview->GetSafeHwnd() : NULL;
}
