// xmlfile.h - loading TinyXML documents safely and saving them without
// risking the old file.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "fx/string.h"
#include "xmlnesting.h"

class TiXmlDocument;

// Loads an XML file as TiXmlDocument::LoadFile does (CR LF and CR read as
// LF), but refuses a file nested deeper than XML_MAX_NESTING before TinyXML
// sees it. A file in UTF-16 (with its byte-order mark) is read as the same
// text in UTF-8, whatever its declaration says; with bCodePageToUtf8, so is
// a file in the system's code page (bytes that do not read as UTF-8,
// without a UTF-8 mark). Without it such bytes reach the document as they
// are, each as a character of its own, even in a file whose mark or
// declaration says UTF-8 (a workspace file reads them so, value by value).
// FALSE when the file cannot be read, nests too deep or does not parse;
// error then says why (the parser's description where it parsed).
BOOL LoadXmlFile(TiXmlDocument& doc, LPCSTR lpszPath, CString& error, bool bCodePageToUtf8 = false);

// A text that starts with a UTF-16 byte-order mark (either order) becomes
// the same text in UTF-8, with the UTF-8 mark when asked for; false (and the
// text as it was) for any other text.
bool Utf16TextToUtf8(std::string& data, bool bUtf8Mark);

// Prints the document as TinyXML saves it (four-blank indent, CR LF line
// breaks, the UTF-8 mark when asked for) and replaces the file only when
// all of it was written. FALSE leaves the old file as it was.
BOOL SaveXmlDocumentSafely(TiXmlDocument& doc, LPCSTR lpszPath, bool bUtf8Mark);
