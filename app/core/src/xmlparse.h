// xmlparse.h - hands a text to TinyXML.
#pragma once

#include <tinyxml.h>

#include <string>

namespace xmlparse_detail {

// Parses padded (a text up to its first zero, then four zeros); nSize is the
// text's whole length.
inline size_t ParsePadded(TiXmlDocument& doc, const std::string& padded, size_t nSize,
                          TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING)
{
    const char* pStop = doc.Parse(padded.c_str(), nullptr, encoding);
    if (doc.Error())
        return std::string::npos;
    // Skipping the blanks at the very end leaves no place: the whole text was read.
    if (pStop == nullptr)
        return nSize;
    const size_t nStop = (size_t)(pStop - padded.c_str());
    return nStop < nSize ? nStop : nSize;
}

} // namespace xmlparse_detail

// Parses text into doc. TinyXML reads a UTF-8 lead byte with the bytes its
// kind promises, whatever they are, so a lead byte at the very end of the
// text (or before a zero inside it) would take it past the zero it should
// stop at: the text goes in up to its first zero, with zeros enough behind
// it for the longest character.
//
// Returns the offset in text where the parser stopped, std::string::npos
// after an error. Without an error the parser may still have stopped short
// of the end: at the document's level it ends quietly at the first thing
// that is no markup (text after the root, or what follows a DOCTYPE whose
// internal subset it cut at its first '>').
//
// By default the parser takes the encoding the text declares (a file's
// bytes); a text known to be UTF-8 whatever it declares (an editor's text)
// is read with TIXML_ENCODING_UTF8, or a declared legacy encoding would make
// the parser count the columns of its errors in bytes.
inline size_t ParseXmlText(TiXmlDocument& doc, const std::string& text,
                           TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING)
{
    std::string padded;
    padded.reserve(text.size() + 4);
    padded.append(text.c_str()); // up to the first zero
    padded.append(4, '\0');
    return xmlparse_detail::ParsePadded(doc, padded, text.size(), encoding);
}

// The same for a text the caller gives up (one read from a file): without a
// zero inside it, the zeros go behind the text itself instead of a copy, and
// are taken away again.
inline size_t ParseXmlTextInPlace(TiXmlDocument& doc, std::string& text,
                                  TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING)
{
    if (text.find('\0') != std::string::npos)
        return ParseXmlText(doc, text, encoding);
    const size_t nSize = text.size();
    text.append(4, '\0');
    const size_t nResult = xmlparse_detail::ParsePadded(doc, text, nSize, encoding);
    text.resize(nSize);
    return nResult;
}
