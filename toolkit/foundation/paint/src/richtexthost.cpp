// richtexthost.cpp - the windowless rich-text host over the run-time bound
// rich-edit engine.
#include <qx/richtexthost.h>

#include <string.h>

namespace {

// The engine's interface ids. Only the engine's own import library carries
// them, and the engine is bound at run time.
const IID kIID_ITextServices = {0x8D33F740, 0xCF58, 0x11CE, {0xA8, 0x9D, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};
// QueryInterface answers this id, and IID_IUnknown, with the host's own ITextHost pointer.
const IID kIID_ITextHost = {0x13E670F4, 0x1A5A, 0x11CF, {0xAB, 0xEB, 0x00, 0xAA, 0x00, 0xB6, 0x5E, 0xA1}};

// TxGetMaxLength reports this to the engine as the text length limit.
const DWORD kMaxLength = 0x1000000;
// TxGetPropertyBits hands back only those of these bits that the engine names in its mask, so
// every other property reads as clear.
const DWORD kPropertyBits = TXTBIT_RICHTEXT | TXTBIT_MULTILINE | TXTBIT_WORDWRAP;

// The text being streamed in, read from the front.
struct MemoryFile {
    // Not owned: the text has to stay alive until the EM_STREAMIN call that reads it returns.
    const char* pData;
    LONG nLength;
    // Count of bytes already handed to the engine. SetText puts it back to 0 to stream the same
    // bytes a second time.
    LONG nPos;
};

// Edit-stream callback. It copies up to cb of the still unread bytes, moves the position on, and
// reports the count in *pcb, and a count of 0 ends the stream. Example: 10 bytes with 4 already
// read and cb 4096 copies 6 bytes and leaves nPos at 10.
DWORD CALLBACK ReadMemoryFile(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    MemoryFile* pFile = reinterpret_cast<MemoryFile*>(dwCookie);
    LONG n = pFile->nLength - pFile->nPos;
    if (n > cb)
        n = cb;
    // A position past the end would give a negative size, and this keeps memcpy at zero bytes
    // instead.
    if (n < 0)
        n = 0;
    memcpy(pbBuff, pFile->pData + pFile->nPos, (size_t)n);
    pFile->nPos += n;
    *pcb = n;
    // Zero tells the engine the read worked, and the byte count alone decides when the stream is
    // over.
    return 0;
}

} // namespace

// Fills the default character format from the system message font and sets a left-aligned
// paragraph format. It then loads the engine named by lpszEngine and calls its CreateTextServices
// with this object as the host. If any step fails, m_pServices stays NULL, and the methods that
// check it do nothing.
RichTextHost::RichTextHost(LPCSTR lpszEngine)
    : m_pServices(NULL), m_cxRequested(0), m_cyRequested(0), m_hEngine(NULL), m_cxMeasured(0), m_cyMeasured(0)
{
    // Zeroing first leaves every field the mask does not name at 0, including all effects.
    memset(&m_cf, 0, sizeof(m_cf));
    m_cf.cbSize = sizeof(m_cf);
    m_cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET | CFM_FACE | CFM_COLOR | CFM_SIZE;
    NONCLIENTMETRICSA ncm;
    memset(&ncm, 0, sizeof(ncm));
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    HDC hdcScreen = ::GetDC(NULL);
    int nDpi = hdcScreen ? ::GetDeviceCaps(hdcScreen, LOGPIXELSY) : 96;
    if (hdcScreen)
        ::ReleaseDC(NULL, hdcScreen);
    // Turns the font's pixel height into twips, which are 1440 per inch, at the screen's vertical
    // DPI. A negative lfHeight is a character height, so it is negated. Example: lfHeight -12 at
    // 96 DPI gives MulDiv(-12, 1440, 96) = -180, negated to 180 twips.
    m_cf.yHeight = -::MulDiv(ncm.lfMessageFont.lfHeight, 1440, nDpi > 0 ? nDpi : 96);
    m_cf.crTextColor = ::GetSysColor(COLOR_BTNTEXT);
    // The field holds 31 characters and the terminating zero.
    const int nFace = (int)(sizeof(m_cf.szFaceName) / sizeof(m_cf.szFaceName[0]));
    // Passing -1 converts the name together with its terminator, and the call returns 0 when the
    // whole name does not fit in nFace characters.
    int n = ::MultiByteToWideChar(CP_ACP, 0, ncm.lfMessageFont.lfFaceName, -1, m_cf.szFaceName, nFace);
    if (n <= 0) {
        // Too long for the field (or not convertible): as much as fits.
        int nLen = (int)strnlen(ncm.lfMessageFont.lfFaceName, LF_FACESIZE);
        // Second try: converts only the characters, with no terminator, into every slot but the
        // last.
        n = ::MultiByteToWideChar(CP_ACP, 0, ncm.lfMessageFont.lfFaceName, nLen, m_cf.szFaceName, nFace - 1);
        if (n < 0)
            n = 0;
    }
    // The last slot is always zeroed, so the name is terminated even when the conversion filled
    // the field.
    m_cf.szFaceName[nFace - 1] = 0;
    if (n < nFace)
        m_cf.szFaceName[n] = 0;

    memset(&m_pf, 0, sizeof(m_pf));
    m_pf.cbSize = sizeof(m_pf);
    // These are the paragraph fields the engine takes from m_pf. All of them except the alignment
    // keep the zeros from the memset.
    m_pf.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_NUMBERING |
                  PFM_RTLPARA | PFM_OFFSETINDENT;
    m_pf.wAlignment = PFA_LEFT;

    // With a null engine name nothing is loaded, and the host runs without services.
    m_hEngine = lpszEngine ? ::LoadLibraryA(lpszEngine) : NULL;
    if (!m_hEngine)
        return;
    // Casting through void* turns the FARPROC into the creation function's pointer type.
    PCreateTextServices pfnCreate = (PCreateTextServices)(void*)::GetProcAddress(m_hEngine, "CreateTextServices");
    IUnknown* pUnknown = NULL;
    // The null first argument means there is no outer object, and this object serves as the
    // engine's ITextHost.
    if (!pfnCreate || FAILED(pfnCreate(NULL, this, &pUnknown)) || !pUnknown)
        return;
    void* pServices = NULL;
    if (SUCCEEDED(pUnknown->QueryInterface(kIID_ITextServices, &pServices)))
        m_pServices = static_cast<ITextServices*>(pServices);
    // Only the interface from QueryInterface is kept. The reference from creation is dropped here
    // whether or not the query worked.
    pUnknown->Release();
}

// Releases the services before FreeLibrary, because their code lives in the engine module.
RichTextHost::~RichTextHost()
{
    if (m_pServices)
        m_pServices->Release();
    m_pServices = NULL;
    if (m_hEngine)
        ::FreeLibrary(m_hEngine);
}

// Gives the message to the engine and returns its result. Without an engine it returns 0.
LRESULT RichTextHost::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pServices)
        m_pServices->TxSendMessage(message, wParam, lParam, &lResult);
    return lResult;
}

// Returns TRUE only when the new format differs byte for byte from the stored one, and PrepareText
// uses that result to decide whether to measure again. Setting cbSize first stops a caller's size
// field from making two equal formats compare unequal.
BOOL RichTextHost::SetDefaultCharFormat(const CHARFORMATW* pFormat)
{
    if (!pFormat)
        return FALSE;
    CHARFORMATW cf = *pFormat;
    cf.cbSize = sizeof(cf);
    // The whole structure is compared, including any bytes after the face name's terminator.
    if (memcmp(&cf, &m_cf, sizeof(cf)) == 0)
        return FALSE; // the engine has it already
    m_cf = cf;
    Send(EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&m_cf);
    return TRUE;
}

// Streams the text in as RTF, and if the engine reads nothing, streams the same bytes again as
// plain text. Returns the EM_STREAMIN count. Returns 0 for null or empty text and when there is no
// engine.
int RichTextHost::SetText(LPCSTR lpszText)
{
    if (!m_pServices)
        return 0;
    // Empty text clears the engine's content through TxSetText instead of streaming zero bytes.
    if (!lpszText || !*lpszText) {
        m_pServices->TxSetText(L"");
        return 0;
    }
    MemoryFile file = {lpszText, (LONG)strlen(lpszText), 0};
    EDITSTREAM es;
    es.dwCookie = (DWORD_PTR)&file;
    es.dwError = 0;
    es.pfnCallback = ReadMemoryFile;
    // The count comes from the engine's EM_STREAMIN result, and SetText hands it back unchanged.
    int nRead = (int)Send(EM_STREAMIN, SF_RTF, (LPARAM)&es);
    // A result below 1 means nothing was taken as RTF, so the stream is rewound and its error
    // field cleared before the plain-text pass.
    if (nRead < 1) {
        // Not RTF: the same bytes as plain text.
        file.nPos = 0;
        es.dwError = 0;
        nRead = (int)Send(EM_STREAMIN, SF_TEXT, (LPARAM)&es);
    }
    return nRead;
}

// Draws into a rectangle cx wide and one unit high. The draw makes the engine lay the text out at
// that width, and while ENM_REQUESTRESIZE is on, its size request arrives in TxNotify. This method
// does not check m_pServices, and callers do that first.
void RichTextHost::Probe(HDC hDC, int cx)
{
    RECTL rc = {0, 0, cx, 1};
    m_pServices->TxDraw(DVASPECT_CONTENT, 0, NULL, NULL, hDC, NULL, &rc, NULL, NULL, NULL, 0, TXTVIEW_ACTIVE);
}

// Binary search over widths 0 to 2*nWidth. A probe taller than the height at nWidth raises lo, and
// any other probe lowers hi, so the search aims at the narrowest width that keeps the reference
// height. Example: nWidth 200 probes 200, which sets the reference, then 99 if that one is not
// taller. The last request received becomes the measured size.
SIZE RichTextHost::GetIdealSize(HDC hDC, int nWidth)
{
    SIZE sz = {0, 0};
    if (!m_pServices || !hDC)
        return sz;
    // Enables only the resize requests that TxNotify records and turns every other notification
    // off.
    Send(EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
    // Zeroed so that a probe which sends no request reads as height 0 instead of an old value.
    m_cxRequested = m_cyRequested = 0;
    int hi = 2 * nWidth, lo = 0, nReference = 0;
    BOOL bFirst = TRUE;
    while (lo < hi) {
        int mid = (hi + lo) / 2;
        // The first probe is at nWidth (the middle of 0 .. 2 nWidth): its
        // height is the one to keep.
        Probe(hDC, mid);
        if (bFirst) {
            nReference = m_cyRequested;
            bFirst = FALSE;
        }
        if (m_cyRequested > nReference)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // If the last probe wrapped taller than the reference, one more probe at hi + 1 makes the size
    // reported come from a width that holds the reference height.
    if (m_cyRequested > nReference)
        Probe(hDC, hi + 1);
    m_cxMeasured = m_cxRequested;
    m_cyMeasured = m_cyRequested;
    sz.cx = m_cxMeasured;
    sz.cy = m_cyMeasured;
    return sz;
}

// Draws the laid-out text into rc. PrepareText has already refreshed the layout when the format
// changed.
void RichTextHost::Draw(HDC hDC, const RECT& rc)
{
    if (!m_pServices || !hDC)
        return;
    RECTL rcl = {rc.left, rc.top, rc.right, rc.bottom};
    m_pServices->TxDraw(DVASPECT_CONTENT, 0, NULL, NULL, hDC, NULL, &rcl, NULL, NULL, NULL, 0, TXTVIEW_ACTIVE);
}

// Both accepted ids give back the ITextHost view of this object. Every other id clears *ppv and
// fails.
HRESULT STDMETHODCALLTYPE RichTextHost::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIID_ITextHost)) {
        *ppv = static_cast<ITextHost*>(this);
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

// Reports an empty rectangle with E_FAIL. Bounds reach the engine only through the rectangles that
// Probe and Draw give TxDraw.
HRESULT RichTextHost::TxGetClientRect(LPRECT prc)
{
    if (prc)
        ::SetRectEmpty(prc);
    return E_FAIL;
}

HRESULT RichTextHost::TxGetViewInset(LPRECT prc)
{
    if (prc)
        ::SetRectEmpty(prc);
    return S_OK;
}

HRESULT RichTextHost::TxGetCharFormat(const CHARFORMATW** ppCF)
{
    *ppCF = &m_cf;
    return S_OK;
}

HRESULT RichTextHost::TxGetParaFormat(const PARAFORMAT** ppPF)
{
    *ppPF = &m_pf;
    return S_OK;
}

// With a transparent back style the tooltip's own background shows through the text.
HRESULT RichTextHost::TxGetBackStyle(TXTBACKSTYLE* pStyle)
{
    *pStyle = TXTBACK_TRANSPARENT;
    return S_OK;
}

HRESULT RichTextHost::TxGetMaxLength(DWORD* pLength)
{
    *pLength = kMaxLength;
    return S_OK;
}

HRESULT RichTextHost::TxGetScrollBars(DWORD* pdwScrollBar)
{
    *pdwScrollBar = 0;
    return S_OK;
}

// -1 stands for no accelerator character position.
HRESULT RichTextHost::TxGetAcceleratorPos(LONG* pcp)
{
    *pcp = -1;
    return S_OK;
}

HRESULT RichTextHost::TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits)
{
    *pdwBits = dwMask & kPropertyBits;
    return S_OK;
}

// Stores the width and height the engine asks for in EN_REQUESTRESIZE, and GetIdealSize reads them
// after each probe. Every notification, recorded or not, is answered with S_OK.
HRESULT RichTextHost::TxNotify(DWORD iNotify, void* pv)
{
    if (iNotify == EN_REQUESTRESIZE && pv) {
        const REQRESIZE* pResize = static_cast<const REQRESIZE*>(pv);
        m_cxRequested = pResize->rc.right - pResize->rc.left;
        m_cyRequested = pResize->rc.bottom - pResize->rc.top;
    }
    return S_OK;
}

HRESULT RichTextHost::TxGetSelectionBarWidth(LONG* pWidth)
{
    *pWidth = 0;
    return S_OK;
}

// ---------------------------------------------------------------------------
// The rich tooltip window.

CQXPToolTipRichText::CQXPToolTipRichText(CQXPToolTipContext* pContext) : CQXPToolTipContextToolTip(pContext, 3) {}

// Starts from the host's current default format and lays the tooltip's colour over it. When the
// tooltip has a readable font, it also takes that font's height, effects, charset, pitch and face.
CHARFORMATW CQXPToolTipRichText::GetTipCharFormat() const
{
    CHARFORMATW cf = m_host.GetDefaultCharFormat();
    cf.cbSize = sizeof(cf);
    cf.dwMask |= CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET | CFM_FACE | CFM_COLOR | CFM_SIZE;
    // The text colour the tooltip was given, else the tooltip text colour.
    cf.crTextColor = m_clrText != (COLORREF)-1 ? m_clrText : ::GetSysColor(COLOR_INFOTEXT);
    // Clearing autocolor makes the engine use crTextColor instead of its own default colour.
    cf.dwEffects &= ~(DWORD)CFE_AUTOCOLOR;
    LOGFONTA lf;
    // With no font, or one GetObjectA cannot read in full, only the colour changes.
    if (!m_hFont || ::GetObjectA(m_hFont, sizeof(lf), &lf) != (int)sizeof(lf))
        return cf;
    // The character height (the cell less its internal leading), in twips.
    HDC hdc = ::GetDC(NULL);
    if (hdc) {
        HGDIOBJ hOld = ::SelectObject(hdc, m_hFont);
        TEXTMETRICA tm;
        if (::GetTextMetricsA(hdc, &tm)) {
            int nDpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
            // Example: a 16-pixel cell with 3 pixels of internal leading at 96 DPI gives
            // MulDiv(13, 1440, 96) = 195 twips. The value is positive, so it is a character
            // height.
            cf.yHeight = ::MulDiv(tm.tmHeight - tm.tmInternalLeading, 1440, nDpi > 0 ? nDpi : 96);
        }
        ::SelectObject(hdc, hOld);
        ::ReleaseDC(NULL, hdc);
    }
    // All four effects are cleared first so the font's flags set them afresh. Otherwise an effect
    // kept from the host's format would stay.
    cf.dwEffects &= ~(DWORD)(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT);
    // FW_BOLD is 700, so a semibold weight such as 600 is not drawn bold.
    if (lf.lfWeight >= FW_BOLD)
        cf.dwEffects |= CFE_BOLD;
    if (lf.lfItalic)
        cf.dwEffects |= CFE_ITALIC;
    if (lf.lfUnderline)
        cf.dwEffects |= CFE_UNDERLINE;
    if (lf.lfStrikeOut)
        cf.dwEffects |= CFE_STRIKEOUT;
    cf.bCharSet = lf.lfCharSet;
    cf.bPitchAndFamily = lf.lfPitchAndFamily;
    const int nFace = (int)(sizeof(cf.szFaceName) / sizeof(cf.szFaceName[0]));
    int n = ::MultiByteToWideChar(CP_ACP, 0, lf.lfFaceName, (int)strnlen(lf.lfFaceName, LF_FACESIZE), cf.szFaceName,
                                  nFace - 1);
    // A failed conversion, n of 0, leaves an empty face name.
    cf.szFaceName[n > 0 ? n : 0] = 0;
    return cf;
}

// Sets the default format first, because streamed text takes it wherever the text sets no format
// of its own. Returns the count from SetText.
int CQXPToolTipRichText::PrepareText(const CString& strText, HDC hdcLayout)
{
    // The default format first: the text streamed in takes it wherever it
    // sets none of its own.
    CHARFORMATW cf = GetTipCharFormat();
    BOOL bChanged = m_host.SetDefaultCharFormat(&cf);
    int nRead = m_host.SetText(strText);
    // The engine lays its text out again for a new default format only once
    // it is measured (drawn at the same bounds as before it would show the
    // old layout, or nothing): a draw that follows no measuring measures
    // first, off the screen.
    if (bChanged && hdcLayout && nRead > 0) {
        HDC hdcMemory = ::CreateCompatibleDC(hdcLayout);
        if (hdcMemory) {
            // A maximum tip width of -1 means the screen width. Either value is kept at least 1
            // before measuring.
            int nMax = m_nMaxTipWidth == -1 ? ::GetSystemMetrics(SM_CXSCREEN) : m_nMaxTipWidth;
            m_host.GetIdealSize(hdcMemory, nMax > 1 ? nMax : 1);
            ::DeleteDC(hdcMemory);
        }
    }
    return nRead;
}

// Without an engine this falls back to the plain tooltip. Otherwise it measures inside the maximum
// width less the margins and 6 pixels, and adds the same amounts back. The 6 pixels match the 3
// that DrawContent takes off each side.
CSize CQXPToolTipRichText::CalcSize(CDC* pDC, const CString& strText)
{
    if (!m_host.IsAvailable())
        return CQXPToolTipContextToolTip::CalcSize(pDC, strText);
    // No layout DC is passed, because GetIdealSize right after already measures with the new
    // format.
    if (strText.IsEmpty() || PrepareText(strText, NULL) == 0)
        return CSize(0, 0);
    int nMax = m_nMaxTipWidth == -1 ? ::GetSystemMetrics(SM_CXSCREEN) : m_nMaxTipWidth;
    int cx = nMax - m_rcMargin.left - m_rcMargin.right - 6;
    SIZE sz = m_host.GetIdealSize(pDC->GetSafeHdc(), cx > 1 ? cx : 1);
    return CSize(sz.cx + m_rcMargin.left + m_rcMargin.right + 6, sz.cy + m_rcMargin.top + m_rcMargin.bottom + 6);
}

void CQXPToolTipRichText::DrawContent(CDC* pDC, CRect rc, const CString& strText)
{
    if (!m_host.IsAvailable()) {
        CQXPToolTipContextToolTip::DrawContent(pDC, rc, strText);
        return;
    }
    // The 3 pixels on each side match the 6 that CalcSize adds to the width and the height.
    rc.DeflateRect(m_rcMargin.left + 3, m_rcMargin.top + 3, m_rcMargin.right + 3, m_rcMargin.bottom + 3);
    // Because the DC is passed, a changed format is measured off the screen before Draw, and the
    // text shows at its new layout.
    PrepareText(strText, pDC->GetSafeHdc());
    m_host.Draw(pDC->GetSafeHdc(), rc);
}
