// htmltip.cpp - HTML tips (style 6): the text of an HTML fragment without
// its markup, the tip window, and the browser that shows the page.
#include <qx/tooltips.h>

#include <fx/htmlview.h>

#include <exdisp.h>
#include <mshtml.h>
#include <oleauto.h>

#include <cstring>
#include <string>

// ---------------------------------------------------------------------------
// The text without markup.

namespace {

// Elements whose start and end break the line.
const char* const kBlockElements[] = {
    "address", "article", "aside",  "blockquote", "caption", "center", "dd",     "details", "div",
    "dl",      "dt",      "fieldset", "figcaption", "figure", "footer", "form", "h1",      "h2",
    "h3",      "h4",      "h5",     "h6",         "header",  "hr",     "li",     "main",    "nav",
    "ol",      "p",       "pre",    "section",    "summary", "table",  "tr",     "ul",
};

// One entry of the named-reference table: the name as written between "&" and ";", and the Unicode
// code point that CodePointText turns into text.
struct NamedReference {
    const char* name;
    unsigned code;
};

// The named references tips use; others stay as they are written.
const NamedReference kNamedReferences[] = {
    {"amp", '&'},     {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},   {"copy", 0xA9},    {"reg", 0xAE},     {"trade", 0x2122}, {"hellip", 0x2026},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},
    {"rdquo", 0x201D}, {"bull", 0x2022},  {"middot", 0xB7},  {"euro", 0x20AC},  {"times", 0xD7},
    {"deg", 0xB0},    {"laquo", 0xAB},   {"raquo", 0xBB},
};

// Each of these five characters only marks a pending space in PlainText, so any run of them
// becomes one space at most.
BOOL IsHtmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

BOOL IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Exact, case-sensitive match against the table; callers pass a name already lowered, so "</H1>"
// matches as "h1".
BOOL IsBlockElement(const std::string& name)
{
    for (const char* p : kBlockElements)
        if (name == p)
            return TRUE;
    return FALSE;
}

// A code point in the process's code page ("?" where it has none).
std::string CodePointText(unsigned code)
{
    // Zero, values past the Unicode range and lone surrogates become U+FFFD. Zero must not get
    // through: it would put a NUL into the result, and the final CString would stop there.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    WCHAR w[2];
    int nWide = 1;
    // Code points above the BMP become a UTF-16 pair. Example: 0x1F600 minus 0x10000 is 0xF600;
    // the high unit is 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
    if (code >= 0x10000) {
        code -= 0x10000;
        w[0] = (WCHAR)(0xD800 + (code >> 10));
        w[1] = (WCHAR)(0xDC00 + (code & 0x3FF));
        nWide = 2;
    } else {
        w[0] = (WCHAR)code;
    }
    // Sixteen bytes leave room for one or two UTF-16 units in an ANSI code page. A character the
    // code page lacks comes back as its default character; "?" is used only when the conversion
    // yields nothing.
    char sz[16];
    int n = ::WideCharToMultiByte(CP_ACP, 0, w, nWide, sz, (int)sizeof(sz), NULL, NULL);
    return n > 0 ? std::string(sz, (size_t)n) : std::string("?");
}

// The reference at p (just after "&"): its text and its length up to and
// with the ";". FALSE for anything that is not a known reference.
BOOL ParseReference(const char* p, std::string* pText, size_t* pnLength)
{
    // The body runs up to the first ";" anywhere after the "&". With no ";", an empty body ("&;")
    // or more than 32 characters, the reference is refused and the caller keeps the "&" as text.
    const char* pEnd = strchr(p, ';');
    if (!pEnd || pEnd == p || pEnd - p > 32)
        return FALSE;
    std::string body(p, (size_t)(pEnd - p));
    unsigned code = 0;
    // Numeric form. "&#;" and "&#x;" are refused by the length check. Example: "&#x26;" gives body
    // "#x26", so bHex is set, i starts at 2 and code = 2*16 + 6 = 38, the "&".
    if (body[0] == '#') {
        BOOL bHex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        size_t i = bHex ? 2 : 1;
        if (i >= body.size())
            return FALSE;
        for (; i < body.size(); ++i) {
            char c = body[i];
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = (unsigned)(c - '0');
            else if (bHex && c >= 'a' && c <= 'f')
                digit = (unsigned)(c - 'a' + 10);
            else if (bHex && c >= 'A' && c <= 'F')
                digit = (unsigned)(c - 'A' + 10);
            else
                return FALSE;
            code = code * (bHex ? 16 : 10) + digit;
            // Clamping keeps a long run of digits from wrapping the unsigned value back into
            // range. The next digit pushes it past the limit again, and CodePointText maps the
            // result to U+FFFD.
            if (code > 0x10FFFF)
                code = 0x110000; // stays out of range, whatever follows
        }
    } else {
        BOOL bFound = FALSE;
        // Names are matched case-sensitively, so "&AMP;" is unknown and stays as written.
        for (const NamedReference& r : kNamedReferences)
            if (body == r.name) {
                code = r.code;
                bFound = TRUE;
                break;
            }
        if (!bFound)
            return FALSE;
    }
    *pText = CodePointText(code);
    *pnLength = body.size() + 1;
    return TRUE;
}

// Builds the text: words with single spaces, lines broken by blocks.
class PlainText {
public:
    // Only records the space. The next Append writes it, and only if the line already has text, so
    // spaces at the start of a line, before a break or at the very end never appear.
    void Space() { m_bSpace = TRUE; }
    void Append(const std::string& text)
    {
        if (m_bSpace && !LineEmpty())
            m_out += ' ';
        m_bSpace = FALSE;
        m_out += text;
    }
    // bForce: a <br> always breaks; a block only ends a line that has text.
    void Break(BOOL bForce)
    {
        // Clearing the pending space here keeps white space before a break from carrying over to
        // the start of the next line.
        m_bSpace = FALSE;
        // Example: "<p>a</p><p>b</p>". The first <p> finds the output empty and adds nothing, "a"
        // is appended, </p> adds "\n", the second <p> sees an empty line and adds nothing, "b"
        // follows and </p> adds "\n". Result gives "a\nb". Two <br> in a row leave a blank line.
        if (bForce || !LineEmpty())
            m_out += '\n';
    }
    std::string Result() const
    {
        std::string s = m_out;
        // Only trailing newlines are trimmed; newlines from a leading <br> stay.
        while (!s.empty() && s.back() == '\n')
            s.pop_back();
        return s;
    }

private:
    BOOL LineEmpty() const { return m_out.empty() || m_out.back() == '\n'; }
    std::string m_out;
    BOOL m_bSpace = FALSE;
};

// Case-insensitive search for a closing tag ("</script"), from p; the end
// of the text when there is none.
const char* FindClosingTag(const char* p, const std::string& name)
{
    // The name is matched as a prefix of whatever follows "</", and without regard to case.
    const std::string wanted = "</" + name;
    for (; *p; ++p)
        if (_strnicmp(p, wanted.c_str(), wanted.size()) == 0)
            return p;
    // Here p points at the terminating NUL, which callers test with *pClose.
    return p;
}

} // namespace

// One pass over the bytes, handling white space, references, plain text, comments and
// declarations, then tags. A null pointer is read as empty text.
CString AFXAPI QXPHtmlToText(LPCSTR lpszHtml)
{
    PlainText text;
    const char* p = lpszHtml ? lpszHtml : "";
    while (*p) {
        char c = *p;
        if (IsHtmlSpace(c)) {
            text.Space();
            ++p;
            continue;
        }
        if (c == '&') {
            std::string decoded;
            size_t nLength = 0;
            if (ParseReference(p + 1, &decoded, &nLength)) {
                text.Append(decoded);
                p += 1 + nLength;
            } else {
                text.Append("&");
                ++p;
            }
            continue;
        }
        // A "<" followed by anything but a letter, "/", "!" or "?" (for example "a < b", or a "<"
        // at the end) is ordinary text.
        if (c != '<' || !(IsAsciiAlpha(p[1]) || p[1] == '/' || p[1] == '!' || p[1] == '?')) {
            // Ordinary text, a byte at a time (letters beyond ASCII included).
            text.Append(std::string(1, c));
            ++p;
            continue;
        }
        // A comment runs to the first "-->"; one that never closes drops the rest of the text.
        if (strncmp(p, "<!--", 4) == 0) {
            const char* pEnd = strstr(p + 4, "-->");
            p = pEnd ? pEnd + 3 : p + strlen(p);
            continue;
        }
        // Declarations such as <!DOCTYPE ...> and processing instructions end at the first ">",
        // with no quote handling.
        if (p[1] == '!' || p[1] == '?') {
            const char* pEnd = strchr(p, '>');
            p = pEnd ? pEnd + 1 : p + strlen(p);
            continue;
        }
        // A tag: its name, then past its attributes (quotes may hold ">").
        BOOL bClosing = p[1] == '/';
        // The name is the run of letters and digits after "<" or "</", lowered. Example: "</H1
        // class=x>" gives "h1".
        const char* q = p + (bClosing ? 2 : 1);
        std::string name;
        while (*q && (IsAsciiAlpha(*q) || (*q >= '0' && *q <= '9')))
            name += (char)tolower((unsigned char)*q++);
        char quote = 0;
        BOOL bSelfClosing = FALSE;
        // The tag's ">" counts only outside quotes: in <a title="x>y"> the first ">" is skipped.
        while (*q && (quote || *q != '>')) {
            if (quote) {
                if (*q == quote)
                    quote = 0;
            } else if (*q == '"' || *q == '\'') {
                quote = *q;
            } else if (*q == '/' && q[1] == '>') {
                bSelfClosing = TRUE;
            }
            ++q;
        }
        // A tag with no ">" ends the scan; the text gathered so far is kept.
        if (!*q)
            break; // a tag that never ends takes the rest with it
        p = q + 1;
        // bClosing is not tested, so "</br>" breaks the line as "<br>" does.
        if (name == "br") {
            text.Break(TRUE);
        } else if (IsBlockElement(name)) {
            text.Break(FALSE);
        } else if (!bClosing && !bSelfClosing && (name == "script" || name == "style")) {
            const char* pClose = FindClosingTag(p, name);
            // No closing tag means pClose is at the end, so p lands on the terminator and the loop
            // ends.
            const char* pEnd = *pClose ? strchr(pClose, '>') : NULL;
            p = pEnd ? pEnd + 1 : pClose + strlen(pClose);
        }
        // Any other (inline) element leaves the text as it runs.
    }
    return CString(text.Result().c_str());
}

// ---------------------------------------------------------------------------
// The browser of the tips: the framework's host, in the tip window.

namespace {

// n counts the terminator, so the string is allocated one unit shorter and the conversion fills
// it, terminator included. Empty input gives an empty BSTR; a failed count gives an empty BSTR
// with no conversion.
BSTR ToBstr(LPCSTR lpsz)
{
    int n = ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, NULL, 0);
    BSTR b = ::SysAllocStringLen(NULL, (UINT)(n > 0 ? n - 1 : 0));
    if (b && n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, b, n);
    return b;
}

// Load navigates to about:blank, and each IsComplete call moves a three-state machine forward: it
// writes the tip's markup into the blank document once that exists, then waits for readyState
// "complete". GetContentSize and Show are meaningful only after that.
class CQXPBrowserTipHost : public CQXPHtmlTipHost {
public:
    ~CQXPBrowserTipHost() override
    {
        // The browser is destroyed before COM is uninitialized, so its objects are released while
        // the apartment still exists.
        m_host.Destroy();
        if (m_bComInit)
            ::CoUninitialize();
    }
    BOOL Create(HWND hWndTip) override
    {
        // S_FALSE, for a thread already in the apartment, counts as success and is balanced by the
        // destructor. A thread in another mode fails here and is not uninitialized.
        HRESULT hr = ::CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        m_bComInit = SUCCEEDED(hr);
        // A 1x1 placeholder: Load sets the layout width and Show sets the real rectangle.
        RECT rc = {0, 0, 1, 1};
        if (!m_host.Create(hWndTip, rc))
            return FALSE;
        m_hWndTip = hWndTip;
        // Child windows made later by the page are disabled again when it completes.
        DisableInput();
        return TRUE;
    }
    BOOL Load(LPCSTR lpszHtml, int cxMax) override
    {
        m_strDocument = lpszHtml ? lpszHtml : "";
        m_nState = kWaitingForBlank;
        // The browser is given the maximum width so the page wraps there. The height stays 1,
        // because the size is read from the element and not from the window.
        RECT rc = {0, 0, cxMax > 1 ? cxMax : 1, 1};
        m_host.SetRect(rc);
        return m_host.Navigate2("about:blank");
    }
    BOOL IsComplete() override
    {
        // WriteDocument leaves the state unchanged while the blank document is not yet there, so a
        // later poll tries again.
        if (m_nState == kWaitingForBlank)
            WriteDocument();
        if (m_nState == kWaitingForPage) {
            IHTMLDocument2* pDoc = Document();
            BSTR bstrState = NULL;
            // bstrState is freed on every path; SysFreeString accepts NULL.
            if (pDoc && SUCCEEDED(pDoc->get_readyState(&bstrState)) && bstrState &&
                lstrcmpiW(bstrState, L"complete") == 0) {
                m_nState = kComplete;
                DisableInput();
            }
            ::SysFreeString(bstrState);
            if (pDoc)
                pDoc->Release();
        }
        return m_nState == kComplete;
    }
    CSize GetContentSize() override
    {
        CSize sz(0, 0);
        IHTMLDocument2* pDoc = Document();
        IHTMLDocument3* pDoc3 = NULL;
        // The measured element is the div with id "qxtip" that CalcSize wraps around the text.
        // Being inline-block, it shrinks to its content. Without it the size stays (0, 0).
        if (pDoc && SUCCEEDED(pDoc->QueryInterface(__uuidof(IHTMLDocument3), (void**)&pDoc3)) && pDoc3) {
            IHTMLElement* pElement = NULL;
            BSTR bstrId = ::SysAllocString(L"qxtip");
            if (SUCCEEDED(pDoc3->getElementById(bstrId, &pElement)) && pElement) {
                LONG cx = 0, cy = 0;
                pElement->get_offsetWidth(&cx);
                pElement->get_offsetHeight(&cy);
                sz = CSize(cx, cy);
                pElement->Release();
            }
            ::SysFreeString(bstrId);
            pDoc3->Release();
        }
        if (pDoc)
            pDoc->Release();
        return sz;
    }
    void Show(const RECT& rc, BOOL bShow) override
    {
        if (bShow)
            m_host.SetRect(rc);
        // Every direct child of the tip window is shown or hidden. SW_SHOWNA keeps the tip from
        // taking activation.
        for (HWND h = ::GetWindow(m_hWndTip, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            ::ShowWindow(h, bShow ? SW_SHOWNA : SW_HIDE);
    }

private:
    enum { kWaitingForBlank, kWaitingForPage, kComplete };

    // The caller must Release the result. It is NULL when no document is loaded or it is not HTML.
    IHTMLDocument2* Document()
    {
        IDispatch* pDisp = m_host.GetHtmlDocument();
        IHTMLDocument2* pDoc = NULL;
        if (pDisp) {
            pDisp->QueryInterface(__uuidof(IHTMLDocument2), (void**)&pDoc);
            pDisp->Release();
        }
        return pDoc;
    }
    // Once the blank page stands, the tip's document is written into it.
    void WriteDocument()
    {
        IHTMLDocument2* pDoc = Document();
        if (!pDoc)
            return;
        // IHTMLDocument2::write takes a SAFEARRAY of VARIANTs; here it holds one BSTR.
        SAFEARRAY* psa = ::SafeArrayCreateVector(VT_VARIANT, 0, 1);
        VARIANT* pItem = NULL;
        if (psa && SUCCEEDED(::SafeArrayAccessData(psa, (void**)&pItem))) {
            pItem->vt = VT_BSTR;
            pItem->bstrVal = ToBstr(m_strDocument.c_str());
            ::SafeArrayUnaccessData(psa);
            if (SUCCEEDED(pDoc->write(psa)))
                pDoc->close();
            // The state moves on once the array is filled, so the document is written at most once
            // per Load.
            m_nState = kWaitingForPage;
        }
        if (psa)
            ::SafeArrayDestroy(psa); // frees the string too
        pDoc->Release();
    }
    // The page takes no mouse or keyboard input: its links do nothing.
    void DisableInput()
    {
        ::EnumChildWindows(
            m_hWndTip,
            [](HWND h, LPARAM) -> BOOL {
                ::EnableWindow(h, FALSE);
                return TRUE;
            },
            0);
    }

    CWebBrowserHost m_host;
    HWND m_hWndTip = NULL;
    BOOL m_bComInit = FALSE;
    int m_nState = kWaitingForBlank;
    std::string m_strDocument;
};

// "#RRGGBB" of a colour.
std::string CssColor(COLORREF clr)
{
    // Eight bytes hold "#", six hex digits and the NUL. Example: RGB(255, 255, 225) gives
    // "#FFFFE1".
    char sz[8];
    wsprintfA(sz, "#%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return sz;
}

} // namespace

// ---------------------------------------------------------------------------
// The tip window.

CQXPHtmlTipHost*(AFXAPI* CQXPToolTipHtml::s_pfnCreateHost)() = NULL;

// Kind 6, and a two-second wait for each page.
CQXPToolTipHtml::CQXPToolTipHtml(CQXPToolTipContext* pContext)
    : CQXPToolTipContextToolTip(pContext, 6), m_nLoadTimeout(2000), m_pHost(NULL), m_bHostFailed(FALSE),
      m_bPage(FALSE), m_bLoading(FALSE)
{
}

CQXPToolTipHtml::~CQXPToolTipHtml()
{
    delete m_pHost;
}

CQXPHtmlTipHost* CQXPToolTipHtml::GetHost()
{
    // Before the window exists, NULL is returned without marking a failure, so a later call tries
    // again. After a failure, no host is made again.
    if (m_pHost || m_bHostFailed || !m_hWnd)
        return m_pHost;
    CQXPHtmlTipHost* pHost = s_pfnCreateHost ? s_pfnCreateHost() : new CQXPBrowserTipHost;
    if (!pHost || !pHost->Create(m_hWnd)) {
        delete pHost;
        m_bHostFailed = TRUE; // no browser engine: every tip shows its text
        return NULL;
    }
    m_pHost = pHost;
    return pHost;
}

CSize CQXPToolTipHtml::CalcSize(CDC* pDC, const CString& strText)
{
    m_bPage = FALSE;
    if (strText.IsEmpty())
        return CSize(0, 0);
    // Example: a maximum width of 300 with zero margins gives cxMargins 6 and cxMax 294; -1 means
    // the screen width.
    const int nMax = m_nMaxTipWidth == -1 ? ::GetSystemMetrics(SM_CXSCREEN) : m_nMaxTipWidth;
    // The extra 6 is 3 pixels on each side, matching the margin + 3 that DrawContent deflates by.
    const int cxMargins = m_rcMargin.left + m_rcMargin.right + 6;
    const int cyMargins = m_rcMargin.top + m_rcMargin.bottom + 6;
    const int cxMax = nMax - cxMargins > 1 ? nMax - cxMargins : 1;
    if (CQXPHtmlTipHost* pHost = GetHost()) {
        // The previous page is hidden before the host loads the next one.
        pHost->Show(CRect(0, 0, 0, 0), FALSE);
        // The page in the tip's font and colours, no wider than the tip.
        LOGFONTA lf;
        std::string strFont;
        // A negative lfHeight is the character height; its absolute value is used as pixels, so
        // -12 gives "font-size:12px;".
        if (m_hFont && ::GetObjectA(m_hFont, sizeof(lf), &lf) == (int)sizeof(lf))
            strFont = std::string("font-family:'") + lf.lfFaceName + "';font-size:" +
                      std::to_string(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight) + "px;";
        // (COLORREF)-1 means no colour was set, so the system tooltip colours are used.
        COLORREF clrBack = m_clrBack != (COLORREF)-1 ? m_clrBack : ::GetSysColor(COLOR_INFOBK);
        COLORREF clrText = m_clrText != (COLORREF)-1 ? m_clrText : ::GetSysColor(COLOR_INFOTEXT);
        // The tip text goes into the div as markup, unescaped.
        std::string strDocument = "<html><head><style>body{margin:0;padding:0;overflow:hidden;background:" +
                                  CssColor(clrBack) + ";color:" + CssColor(clrText) + ";" + strFont +
                                  "}</style></head><body><div id=\"qxtip\" style=\"display:inline-block;max-width:" +
                                  std::to_string(cxMax) + "px\">" + std::string(strText.GetString()) +
                                  "</div></body></html>";
        if (pHost->Load(strDocument.c_str(), cxMax)) {
            // A bounded wait: posted and sent messages and painting go on
            // (the browser loads through them); input and this window's
            // own events wait until the tip is measured.
            m_bLoading = TRUE;
            const DWORD dwStart = ::GetTickCount();
            BOOL bComplete = pHost->IsComplete();
            // The unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
            while (!bComplete && ::GetTickCount() - dwStart < (DWORD)m_nLoadTimeout) {
                MSG msg;
                // Only posted, sent and paint messages are removed; input stays queued for after
                // the wait.
                if (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE | PM_QS_PAINT)) {
                    // WM_QUIT is posted again so the outer message loop still sees it. The wait
                    // stops, and bComplete keeps the last poll's answer.
                    if (msg.message == WM_QUIT) {
                        ::PostQuitMessage((int)msg.wParam);
                        break;
                    }
                    ::TranslateMessage(&msg);
                    ::DispatchMessageA(&msg);
                } else {
                    // Each idle wait is capped at 20 ms, so IsComplete is polled at least that
                    // often until the deadline.
                    DWORD dwLeft = (DWORD)m_nLoadTimeout - (::GetTickCount() - dwStart);
                    ::MsgWaitForMultipleObjects(0, NULL, FALSE, dwLeft < 20 ? dwLeft : 20,
                                                QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT);
                }
                bComplete = pHost->IsComplete();
            }
            m_bLoading = FALSE;
            if (bComplete) {
                CSize sz = pHost->GetContentSize();
                // An empty or missing content size falls back to the text path below.
                if (sz.cx > 0 && sz.cy > 0) {
                    m_bPage = TRUE;
                    // Example: content 500 wide with cxMax 294 gives a width of 294 + 6 = 300.
                    return CSize((sz.cx < cxMax ? sz.cx : cxMax) + cxMargins, sz.cy + cyMargins);
                }
            }
        }
    }
    // Fallback: the markup is stripped and the text is measured as style 2 measures it.
    return CQXPToolTipContextToolTip::CalcSize(pDC, QXPHtmlToText(strText));
}

void CQXPToolTipHtml::DrawContent(CDC* pDC, CRect rc, const CString& strText)
{
    // The page is used only when the last CalcSize measured one. The inset matches the cxMargins
    // and cyMargins used there.
    if (m_bPage && m_pHost) {
        rc.DeflateRect(m_rcMargin.left + 3, m_rcMargin.top + 3, m_rcMargin.right + 3, m_rcMargin.bottom + 3);
        m_pHost->Show(rc, TRUE);
        return;
    }
    CQXPToolTipContextToolTip::DrawContent(pDC, rc, QXPHtmlToText(strText));
}

void CQXPToolTipHtml::OnShowStateChanged(BOOL bShown)
{
    // Hiding the tip also hides the browser's windows, so no page stays visible over the desktop.
    if (!bShown && m_pHost)
        m_pHost->Show(CRect(0, 0, 0, 0), FALSE);
    CQXPToolTipContextToolTip::OnShowStateChanged(bShown);
}

LRESULT CQXPToolTipHtml::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // While a page is waited for, the pointer's events and the show timer
    // wait (a second tip must not start inside the first one's wait).
    if (m_bLoading && (message == TTM_RELAYEVENT || message == WM_TIMER))
        return 0;
    return CQXPToolTipContextToolTip::WindowProc(message, wParam, lParam);
}
