// xmlfile.cpp - loading TinyXML documents with a bounded nesting depth
// (xmlnesting.cpp) and saving them through a temporary file.
#include "xmlfile.h"
#include "xmlparse.h"
#include "filehead.h"
#include "fx/file.h"
#include "textfile.h"
#include "utf16text.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

namespace {

bool StartsWithUtf8Mark(const std::string& data)
{
    return data.compare(0, 3, "\xEF\xBB\xBF") == 0;
}

// Whether every byte beyond ASCII belongs to a whole, legal UTF-8 letter.
bool ReadsAsUtf8(const std::string& data, size_t nFrom = 0)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data());
    for (size_t i = nFrom; i < data.size();) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int nLength = Utf8LetterLength(p + i, data.size() - i);
        if (nLength == 0)
            return false;
        i += (size_t)nLength;
    }
    return true;
}

} // namespace

bool Utf16TextToUtf8(std::string& data, bool bUtf8Mark)
{
    const unsigned char b0 = data.size() >= 2 ? (unsigned char)data[0] : 0;
    const unsigned char b1 = data.size() >= 2 ? (unsigned char)data[1] : 0;
    if (!((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)))
        return false;
    const size_t nMark = bUtf8Mark ? 3 : 0;
    Utf16ToUtf8 converter(b0 == 0xFE);
    std::string utf8(nMark + Utf16ToUtf8::MaxOutput(data.size() - 2), '\0');
    utf8.replace(0, nMark, "\xEF\xBB\xBF", nMark);
    utf8.resize(nMark + converter.Convert((const unsigned char*)data.data() + 2, data.size() - 2, true, &utf8[nMark]));
    data.swap(utf8);
    return true;
}

BOOL LoadXmlFile(TiXmlDocument& doc, LPCSTR lpszPath, CString& error, bool bCodePageToUtf8)
{
    error.Empty();
    std::string data;
    if (lpszPath == NULL || !fx::ReadWholeFile(lpszPath, data)) {
        error = "Failed to open file";
        return FALSE;
    }
    // A file saved as UTF-16 (Notepad's "Unicode") is read as the same
    // text in UTF-8, marked so, whatever its declaration still says.
    TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING;
    const bool bUtf16 = Utf16TextToUtf8(data, true);
    if (!bUtf16 && bCodePageToUtf8 && !StartsWithUtf8Mark(data) && !ReadsAsUtf8(data)) {
        // A file saved in the system's code page (Notepad's "ANSI"), which
        // its declaration may still call UTF-8: read as the same text in
        // UTF-8, marked so. As it stood, the parser took each letter beyond
        // ASCII for the start of a longer one and swallowed the bytes after
        // it (a name ending in such a letter ate its end tag, and the whole
        // file was refused).
        std::string utf8;
        if (ConvertTextCodePage(data, TRUE, FALSE, utf8)) {
            utf8.insert(0, "\xEF\xBB\xBF");
            data.swap(utf8);
        }
    } else if (!bUtf16 && !bCodePageToUtf8 && !ReadsAsUtf8(data, StartsWithUtf8Mark(data) ? 3 : 0)) {
        // Bytes that are no UTF-8 are kept for the caller, one by one,
        // whatever the file declares: read as UTF-8 (a mark or a
        // declaration saying so), a code-page letter would be taken for the
        // start of a longer one and swallow the bytes after it (a quote
        // ending a value, so the values after it ran together).
        if (StartsWithUtf8Mark(data))
            data.erase(0, 3);
        encoding = TIXML_ENCODING_LEGACY;
    }
    if (!XmlNestingWithin(data.data(), data.size())) {
        error.Format("Elements nested more than %d deep", (int)XML_MAX_NESTING);
        return FALSE;
    }
    // Line ends as TinyXML's own file loading reads them, made in place.
    size_t nOut = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        char c = data[i];
        if (c == '\r') {
            c = '\n';
            if (i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
        }
        data[nOut++] = c;
    }
    data.resize(nOut);
    doc.SetValue(lpszPath);
    // No row and column for each node: nothing reads them, and working them
    // out costs the parser a second pass over the text.
    doc.SetTabSize(0);
    ParseXmlTextInPlace(doc, data, encoding);
    if (doc.Error()) {
        error = doc.ErrorDesc();
        return FALSE;
    }
    return TRUE;
}

BOOL SaveXmlDocumentSafely(TiXmlDocument& doc, LPCSTR lpszPath, bool bUtf8Mark)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\r\n");
    doc.Accept(&printer);
    std::string data;
    if (bUtf8Mark)
        data = "\xEF\xBB\xBF";
    data.append(printer.CStr(), printer.Size());
    return WriteFileSafely(lpszPath, data.data(), data.size());
}
