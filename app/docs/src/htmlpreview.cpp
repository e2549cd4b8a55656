// htmlpreview.cpp - the web preview document, frame and view.
#include "htmlpreview.h"

#include <ocidl.h>
#include <objidl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

IMPLEMENT_DYNCREATE(CHTMLPreviewDoc, CDocument)
IMPLEMENT_DYNCREATE(CHTMLPreviewFrame, CExtraDocFrame)
IMPLEMENT_DYNCREATE(CHTMLPreviewView, CHtmlView)

BEGIN_MESSAGE_MAP(CHTMLPreviewDoc, CDocument)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSave)
END_MESSAGE_MAP()

BOOL CHTMLPreviewDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

BOOL CHTMLPreviewDoc::DoSave(LPCSTR, BOOL) { return FALSE; }

void CHTMLPreviewDoc::OnUpdateFileSave(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CHTMLPreviewView::OnInitialUpdate()
{
    CHtmlView::OnInitialUpdate();
    // An empty HTML document that SetHtmlText can replace.
    Navigate2("about:blank", 0, NULL, NULL, NULL, 0);
}

namespace {

// The name of the tag that opens at text[pos] ('<'), in lower case, with a
// leading '!' or '?' kept ("!doctype", "?xml", "html").
std::string TagName(const std::string& text, size_t pos)
{
    std::string name;
    size_t i = pos + 1;
    if (i < text.size() && (text[i] == '!' || text[i] == '?'))
        name += text[i++];
    for (; i < text.size() && ::isalnum((unsigned char)text[i]); i++)
        name += (char)::tolower((unsigned char)text[i]);
    return name;
}

// TRUE when the tag that opens at text[pos] has an attribute of the name
// (lower case), in any case.
bool TagHasAttribute(const std::string& text, size_t pos, const char* name)
{
    const size_t nName = strlen(name);
    char chQuote = 0;
    for (size_t i = pos + 1; i < text.size(); i++) {
        const char ch = text[i];
        if (chQuote != 0) {
            if (ch == chQuote)
                chQuote = 0;
            continue;
        }
        if (ch == '>')
            return false;
        if (ch == '"' || ch == '\'') {
            chQuote = ch;
            continue;
        }
        // An attribute name starts after a blank and ends at a blank, '='
        // or the tag's end.
        if (!::isspace((unsigned char)text[i - 1]) || i + nName > text.size())
            continue;
        bool bSame = true;
        for (size_t k = 0; k < nName && bSame; k++)
            bSame = ::tolower((unsigned char)text[i + k]) == name[k];
        const char chAfter = i + nName < text.size() ? text[i + nName] : '>';
        if (bSame && (chAfter == '=' || chAfter == '>' || chAfter == '/' || ::isspace((unsigned char)chAfter)))
            return true;
    }
    return false;
}

// TRUE when the page gives its own address for relative ones: a <base>
// element with an href (in any case). A <base> that names only a target
// window, or one inside a comment, gives none.
bool HasBaseAddress(const std::string& text)
{
    for (size_t pos = text.find('<'); pos != std::string::npos; pos = text.find('<', pos + 1)) {
        if (text.compare(pos, 4, "<!--") == 0) {
            pos = text.find("-->", pos + 4);
            if (pos == std::string::npos)
                return false;
            continue;
        }
        if (TagName(text, pos) == "base" && TagHasAttribute(text, pos, "href"))
            return true;
    }
    return false;
}

// Where an element of the page's head can go first: inside <head> when the
// page opens with one, else before the first thing that is not a comment, a
// doctype, an XML declaration or <html> (a doctype must stay first, or the
// page is drawn in the engine's old mode).
size_t HeadInsertPoint(const std::string& text)
{
    size_t pos = 0;
    for (;;) {
        while (pos < text.size() && ::isspace((unsigned char)text[pos]))
            pos++;
        if (pos >= text.size() || text[pos] != '<')
            return pos;
        if (text.compare(pos, 4, "<!--") == 0) {
            const size_t end = text.find("-->", pos + 4);
            if (end == std::string::npos)
                return pos;
            pos = end + 3;
            continue;
        }
        const std::string name = TagName(text, pos);
        const size_t close = text.find('>', pos);
        if (close == std::string::npos)
            return pos;
        if (name == "head")
            return close + 1;
        if (name != "!doctype" && name != "?xml" && name != "html")
            return pos;
        pos = close + 1;
    }
}

} // namespace

std::string CHTMLPreviewFrame::FolderUrl(LPCSTR lpszPath)
{
    std::string path = lpszPath != NULL ? lpszPath : "";
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos)
        return std::string();
    path.resize(slash + 1);
    std::replace(path.begin(), path.end(), '\\', '/');
    // A share (\\server\share\) keeps its host; a drive follows three slashes.
    std::string url = path.compare(0, 2, "//") == 0 ? "file:" : "file:///";
    for (char ch : path) {
        switch (ch) {
        case '%': url += "%25"; break;
        case ' ': url += "%20"; break;
        case '#': url += "%23"; break;
        case '?': url += "%3F"; break;
        case '"': url += "%22"; break;
        case '<': url += "%3C"; break;
        case '>': url += "%3E"; break;
        case '&': url += "&amp;"; break;
        // Letters of any language stay as they are: the page is UTF-8.
        default: url += ch; break;
        }
    }
    return url;
}

std::string CHTMLPreviewFrame::PageBytes(LPCSTR lpszText, LPCSTR lpszSourcePath)
{
    std::string text = lpszText != NULL ? lpszText : "";
    const std::string folder = FolderUrl(lpszSourcePath);
    if (!folder.empty() && !HasBaseAddress(text))
        text.insert(HeadInsertPoint(text), "<base href=\"" + folder + "\" />");
    std::string bytes = "\xEF\xBB\xBF";
    bytes += text;
    bytes += '\0';
    return bytes;
}

BOOL CHTMLPreviewFrame::SetHtmlText(LPCSTR lpszText, LPCSTR lpszSourcePath)
{
    CHtmlView* pView = DYNAMIC_DOWNCAST(CHtmlView, GetActiveView());
    if (pView == NULL)
        return FALSE;
    IDispatch* pDocument = pView->GetHtmlDocument();
    if (pDocument == NULL)
        return FALSE;
    if (lpszText == NULL)
        lpszText = "";

    BOOL bLoaded = FALSE;
    IPersistStreamInit* pPersist = NULL;
    if (SUCCEEDED(pDocument->QueryInterface(IID_IPersistStreamInit, (void**)&pPersist)) && pPersist != NULL) {
        if (SUCCEEDED(pPersist->InitNew())) {
            IStream* pStream = NULL;
            if (SUCCEEDED(::CreateStreamOnHGlobal(NULL, TRUE, &pStream)) && pStream != NULL) {
                const std::string bytes = PageBytes(lpszText, lpszSourcePath);
                const ULONG cb = (ULONG)bytes.size();
                ULONG cbWritten = 0;
                LARGE_INTEGER zero = {};
                if (SUCCEEDED(pStream->Write(bytes.data(), cb, &cbWritten)) && cbWritten == cb &&
                    SUCCEEDED(pStream->Seek(zero, STREAM_SEEK_SET, NULL)))
                    bLoaded = SUCCEEDED(pPersist->Load(pStream));
                pStream->Release();
            }
        }
        pPersist->Release();
    }
    pDocument->Release();
    return bLoaded;
}

CHTMLPreviewFrame* CHTMLPreviewFrame::PreviewText(CDocTemplate* pTemplate, HWND& rhRemembered, LPCSTR lpszText,
                                                  LPCSTR lpszSourcePath)
{
    CHTMLPreviewFrame* pFrame = NULL;
    if (rhRemembered != NULL && ::IsWindow(rhRemembered))
        pFrame = DYNAMIC_DOWNCAST(CHTMLPreviewFrame, CWnd::FromHandlePermanent(rhRemembered));
    if (pFrame != NULL) {
        const HWND hClient = ::GetParent(pFrame->m_hWnd);
        ::SendMessageA(hClient, WM_MDIACTIVATE, (WPARAM)pFrame->m_hWnd, 0);
        // Activated, a minimized frame stays an icon: the page would change
        // out of sight.
        if (pFrame->IsIconic())
            ::SendMessageA(hClient, WM_MDIRESTORE, (WPARAM)pFrame->m_hWnd, 0);
    } else {
        rhRemembered = NULL;
        if (pTemplate == NULL)
            return NULL;
        CDocument* pDoc = pTemplate->OpenDocumentFile(NULL);
        if (pDoc == NULL)
            return NULL;
        POSITION pos = pDoc->GetFirstViewPosition();
        CView* pView = pos != NULL ? pDoc->GetNextView(pos) : NULL;
        pFrame = pView != NULL ? DYNAMIC_DOWNCAST(CHTMLPreviewFrame, pView->GetParentFrame()) : NULL;
        if (pFrame == NULL)
            return NULL;
        rhRemembered = pFrame->m_hWnd;
    }
    pFrame->SetHtmlText(lpszText, lpszSourcePath);
    return pFrame;
}
