// xmlfile.cpp - loading TinyXML documents with a bounded nesting depth
// (xmlnesting.cpp) and saving them through a temporary file.
#include "xmlfile.h"
#include "xmlparse.h"
#include "fx/file.h"
#include "textfile.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

BOOL LoadXmlFile(TiXmlDocument& doc, LPCSTR lpszPath, CString& error)
{
    error.Empty();
    std::string data;
    if (lpszPath == NULL || !fx::ReadWholeFile(lpszPath, data)) {
        error = "Failed to open file";
        return FALSE;
    }
    if (!XmlNestingWithin(data.data(), data.size())) {
        error.Format("Elements nested more than %d deep", (int)XML_MAX_NESTING);
        return FALSE;
    }
    // Line ends as TinyXML's own file loading reads them.
    std::string text;
    text.reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\r') {
            text += '\n';
            if (i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
        } else {
            text += data[i];
        }
    }
    doc.SetValue(lpszPath);
    // No row and column for each node: nothing reads them, and working them
    // out costs the parser a second pass over the text.
    doc.SetTabSize(0);
    ParseXmlText(doc, text);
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
