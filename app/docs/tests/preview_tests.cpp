// The HTML preview where no browser engine is installed: the preview frame
// opens, is reused, and every step of showing the text fails quietly.
#include "docstest.h"

using namespace docstest;

namespace {

// Visible top-level windows of this thread (a prompt would be one more).
size_t VisibleThreadWindows()
{
    size_t n = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM l) -> BOOL {
            if (::IsWindowVisible(h))
                ++*reinterpret_cast<size_t*>(l);
            return TRUE;
        },
        (LPARAM)&n);
    return n;
}

class PreviewTest : public DocsTest {};

} // namespace

TEST_F(PreviewTest, ThePreviewCommandOpensOneFrameAndReusesIt)
{
    qmtest::MessageBoxRecorder boxes;
    size_t nWindows = VisibleThreadWindows();
    DWORD dwStart = ::GetTickCount();

    HWND hRemembered = NULL;
    CHTMLPreviewFrame* pFirst =
        CHTMLPreviewFrame::PreviewText(m_pPreviewTemplate, hRemembered, "<html><body><p>Hello</p></body></html>");
    ASSERT_TRUE(pFirst != NULL);
    EXPECT_EQ(pFirst->m_hWnd, hRemembered);
    EXPECT_TRUE(pFirst->IsZoomed()); // first child of the MDI client
    EXPECT_TRUE(pFirst->GetActiveView()->IsKindOf(RUNTIME_CLASS(CHTMLPreviewView)));
    EXPECT_EQ(1, CountDocs(m_pPreviewTemplate));

    // A second preview from the same text frame reuses the frame.
    CHTMLPreviewFrame* pSecond = CHTMLPreviewFrame::PreviewText(m_pPreviewTemplate, hRemembered, "");
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(1, CountDocs(m_pPreviewTemplate));
    Pump(200);

    // Closed, the next preview opens a new frame.
    pFirst->SendMessage(WM_CLOSE);
    EXPECT_EQ(0, CountDocs(m_pPreviewTemplate));
    CHTMLPreviewFrame* pThird = CHTMLPreviewFrame::PreviewText(m_pPreviewTemplate, hRemembered, "<p>again</p>");
    ASSERT_TRUE(pThird != NULL);
    EXPECT_EQ(pThird->m_hWnd, hRemembered);
    EXPECT_EQ(1, CountDocs(m_pPreviewTemplate));

    // No prompt, no extra window, no wait.
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(nWindows, VisibleThreadWindows());
    EXPECT_LT(::GetTickCount() - dwStart, 15000u);
}

TEST_F(PreviewTest, WithoutABrowserEngineTheTextIsDroppedQuietly)
{
    qmtest::MessageBoxRecorder boxes;
    CDocument* pDoc = m_pPreviewTemplate->OpenDocumentFile(NULL);
    ASSERT_TRUE(pDoc != NULL);
    CHTMLPreviewFrame* pFrame = DYNAMIC_DOWNCAST(CHTMLPreviewFrame, FrameOf(pDoc));
    ASSERT_TRUE(pFrame != NULL);
    CHTMLPreviewView* pView = DYNAMIC_DOWNCAST(CHTMLPreviewView, ViewOf(pDoc));
    ASSERT_TRUE(pView != NULL);

    EXPECT_FALSE(pView->IsBrowserAvailable());
    EXPECT_FALSE(pFrame->SetHtmlText("<b>bold</b>"));
    EXPECT_FALSE(pFrame->SetHtmlText(""));
    EXPECT_FALSE(pFrame->SetHtmlText(NULL));
    // The frame still behaves: it resizes, keeps its place in the child
    // frame list and closes without asking to save.
    pFrame->SetWindowPos(NULL, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE);
    Pump(100);
    EXPECT_EQ(1u, m_pMain->m_childFrames.size());
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(m_pMain->m_childFrames.empty());
    EXPECT_EQ(0, CountDocs(m_pPreviewTemplate));
    EXPECT_TRUE(boxes.Texts().empty());
}

// The page is loaded as UTF-8, so letters of any language show.
TEST(PreviewPage, TextGoesInAsUtf8WithItsMark)
{
    using namespace std::string_literals;
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"", "\xEF\xBB\xBF\0"s},
        {nullptr, "\xEF\xBB\xBF\0"s},
        {"<p>plain</p>", "\xEF\xBB\xBF<p>plain</p>\0"s},
        {"<p>caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80</p>",
         "\xEF\xBB\xBF<p>caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80</p>\0"s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHTMLPreviewFrame::PageBytes(c.text), c.bytes) << (c.text ? c.text : "(null)");
}

// A page loaded from memory has no address: relative links, images and
// style sheets are found beside the source file through a <base> put at
// the head of the page, after what must stay first. A page never saved, or
// one with a <base> of its own, goes in as it is.
TEST(PreviewPage, RelativeAddressesAreFoundBesideTheSourceFile)
{
    using namespace std::string_literals;
    const char* const kPath = "C:\\site\\index.html";
    const std::string kBase = "<base href=\"file:///C:/site/\" />";
    const struct {
        const char* text;
        const char* path;
        std::string page; // between the mark and the zero
    } cases[] = {
        {"<img src=\"logo.png\">", kPath, kBase + "<img src=\"logo.png\">"},
        {"<html><head><link rel=\"stylesheet\" href=\"site.css\"></head><body></body></html>", kPath,
         "<html><head>" + kBase + "<link rel=\"stylesheet\" href=\"site.css\"></head><body></body></html>"},
        {"<!DOCTYPE html>\r\n<HTML lang=\"en\">\r\n<Head >\r\n<title>t</title>", kPath,
         "<!DOCTYPE html>\r\n<HTML lang=\"en\">\r\n<Head >" + kBase + "\r\n<title>t</title>"},
        {"<?xml version=\"1.0\"?>\n<!-- <head> -->\n<html>\n<body><a href=\"b.html\">b</a>", kPath,
         "<?xml version=\"1.0\"?>\n<!-- <head> -->\n<html>\n" + kBase + "<body><a href=\"b.html\">b</a>"},
        {"<!doctype html><header>h</header>", kPath, "<!doctype html>" + kBase + "<header>h</header>"},
        {"", kPath, kBase},
        {"text only", kPath, kBase + "text only"},
        // Its own base wins; a page never saved has no folder.
        {"<head><BASE href=\"http://example.invalid/\"></head>", kPath,
         "<head><BASE href=\"http://example.invalid/\"></head>"},
        {"<img src=\"logo.png\">", "", "<img src=\"logo.png\">"},
        {"<img src=\"logo.png\">", nullptr, "<img src=\"logo.png\">"},
        // A <basefont> is no base.
        {"<basefont size=3>", kPath, kBase + "<basefont size=3>"},
        // A <base> that names only the window links open in, or one left in
        // a comment, gives no address: the file's folder still does.
        {"<head><base target=\"_blank\"></head><img src=\"logo.png\">", kPath,
         "<head>" + kBase + "<base target=\"_blank\"></head><img src=\"logo.png\">"},
        {"<head><base target=\"_blank\" data-hrefs='x'></head>", kPath,
         "<head>" + kBase + "<base target=\"_blank\" data-hrefs='x'></head>"},
        {"<!-- <base href=\"http://old.invalid/\"> --><img src=\"logo.png\">", kPath,
         "<!-- <base href=\"http://old.invalid/\"> -->" + kBase + "<img src=\"logo.png\">"},
        {"<head><base\r\n  target=_top\r\n  HREF = \"http://example.invalid/\"></head>", kPath,
         "<head><base\r\n  target=_top\r\n  HREF = \"http://example.invalid/\"></head>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHTMLPreviewFrame::PageBytes(c.text, c.path), "\xEF\xBB\xBF" + c.page + "\0"s) << c.text;
}

// The folder's address: spaces, '#', '%' and '&' escaped for the address
// and the attribute, letters of any language kept, shares by host.
TEST(PreviewPage, FolderAddresses)
{
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        {"C:\\site\\index.html", "file:///C:/site/"},
        {"C:\\index.html", "file:///C:/"},
        {"Z:\\tmp\\my pages\\a b.html", "file:///Z:/tmp/my%20pages/"},
        {"Z:\\\xE6\x97\xA5\xE6\x9C\xAC\\\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8\\p.html",
         "file:///Z:/\xE6\x97\xA5\xE6\x9C\xAC/\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8/"},
        {"C:\\c#\\100%\\R&D\\x.html", "file:///C:/c%23/100%25/R&amp;D/"},
        {"\\\\server\\share\\web\\x.html", "file://server/share/web/"},
        {"C:/site/index.html", "file:///C:/site/"},
        {"index.html", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHTMLPreviewFrame::FolderUrl(c.path), c.url) << (c.path ? c.path : "(null)");
}

TEST_F(PreviewTest, AForgottenOrForeignWindowIsNotReused)
{
    // A remembered handle of a window that is gone, or of a window that is
    // not a preview frame, opens a new preview instead.
    HWND hStale = m_pMain->m_hWnd;
    CHTMLPreviewFrame* pFrame = CHTMLPreviewFrame::PreviewText(m_pPreviewTemplate, hStale, "x");
    ASSERT_TRUE(pFrame != NULL);
    EXPECT_EQ(pFrame->m_hWnd, hStale);
    HWND hGone = pFrame->m_hWnd;
    pFrame->SendMessage(WM_CLOSE);
    CHTMLPreviewFrame* pNew = CHTMLPreviewFrame::PreviewText(m_pPreviewTemplate, hGone, "y");
    ASSERT_TRUE(pNew != NULL);
    EXPECT_TRUE(::IsWindow(hGone));
    EXPECT_EQ(1, CountDocs(m_pPreviewTemplate));
}

// Previewing again brings the page's own preview into sight: one the user
// minimized is restored (it was made the active child and stayed an icon,
// so the command seemed to do nothing), one behind another document comes
// to the front.
TEST_F(PreviewTest, ThePreviewShowsAgainWhenItWasMinimizedOrBehind)
{
    HWND hRemembered = NULL;
    CHTMLPreviewFrame* pFrame = CHTMLPreviewFrame::PreviewText(m_pPreviewTemplate, hRemembered, "<p>one</p>");
    ASSERT_TRUE(pFrame != NULL);
    HWND hClient = ::GetParent(pFrame->m_hWnd);
    pFrame->ShowWindow(SW_SHOWNORMAL);
    Pump();

    pFrame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    ASSERT_TRUE(pFrame->IsIconic());
    EXPECT_EQ(CHTMLPreviewFrame::PreviewText(m_pPreviewTemplate, hRemembered, "<p>two</p>"), pFrame);
    Pump();
    EXPECT_FALSE(pFrame->IsIconic()) << "the minimized preview stayed an icon";
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_EQ((HWND)::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0), pFrame->m_hWnd);

    // Behind another document's frame: brought to the front.
    CDocument* pOther = m_pPreviewTemplate->OpenDocumentFile(NULL);
    ASSERT_TRUE(pOther != NULL);
    Pump();
    ASSERT_NE((HWND)::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0), pFrame->m_hWnd);
    EXPECT_EQ(CHTMLPreviewFrame::PreviewText(m_pPreviewTemplate, hRemembered, "<p>three</p>"), pFrame);
    Pump();
    EXPECT_EQ((HWND)::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0), pFrame->m_hWnd);
    EXPECT_FALSE(pFrame->IsIconic());
}
