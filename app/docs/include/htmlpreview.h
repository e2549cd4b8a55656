// htmlpreview.h - the web preview of a text document.
//
// A preview frame shows the current text of a source view in the browser
// view, written from memory into an empty page. A text frame keeps the
// window of the preview it opened and reuses it (PreviewText). Without a
// browser engine every step fails quietly: the frame opens and stays empty.
#pragma once

#include <fx/fx.h>

#include "docchildframe.h"

#include <string>

class CHTMLPreviewDoc : public CDocument {
    DECLARE_DYNCREATE(CHTMLPreviewDoc)
public:
    BOOL OnNewDocument() override;
    BOOL SaveModified() override { return TRUE; }
    // Never saved: the page is the source view's text, which its own document
    // saves. Save and Save As are disabled, and a save asked for anyway writes
    // nothing (it would leave an empty file under the chosen name).
    BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE) override;

protected:
    afx_msg void OnUpdateFileSave(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CHTMLPreviewFrame : public CExtraDocFrame {
    DECLARE_DYNCREATE(CHTMLPreviewFrame)
public:
    // Replaces the page of the active view with the text (HTML); fails
    // quietly, keeping the previous page. TRUE when the text was loaded.
    // lpszSourcePath is the file the text belongs to (NULL or empty for a
    // document never saved): the page's relative links, images and style
    // sheets are found beside it.
    BOOL SetHtmlText(LPCSTR lpszText, LPCSTR lpszSourcePath = NULL);
    // The bytes SetHtmlText loads into the page: a UTF-8 byte-order mark,
    // then the text with its terminating zero. A source view's text is
    // UTF-8, and an HTML engine reads a page without a mark in the system's
    // legacy code page. A page loaded from memory has no address of its
    // own, so with a source path and no <base> element of the page's own, a
    // <base href> naming the source's folder goes at the head of the page
    // (after its doctype, <html> and <head> tags, which keep their mode).
    static std::string PageBytes(LPCSTR lpszText, LPCSTR lpszSourcePath = NULL);
    // The file: address of the folder that holds a file ("C:\a b\x.html":
    // "file:///C:/a%20b/"), written to stand in a quoted HTML attribute;
    // empty for an empty path or one without a folder.
    static std::string FolderUrl(LPCSTR lpszPath);

    // The preview command of a text frame: activates the frame hRemembered
    // names when it is still an open preview frame, else opens a new preview
    // document through pTemplate and remembers its frame in rhRemembered;
    // then shows the text there (see SetHtmlText for the source path).
    // Returns the preview frame (NULL when none could be opened).
    static CHTMLPreviewFrame* PreviewText(CDocTemplate* pTemplate, HWND& rhRemembered, LPCSTR lpszText,
                                          LPCSTR lpszSourcePath = NULL);
};

class CHTMLPreviewView : public CHtmlView {
    DECLARE_DYNCREATE(CHTMLPreviewView)
public:
    void OnInitialUpdate() override;
};
