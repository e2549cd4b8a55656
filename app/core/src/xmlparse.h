// xmlparse.h - hands a text to TinyXML.
#pragma once

#include <tinyxml.h>

#include <string>

// Parses text into doc. TinyXML reads a UTF-8 lead byte with the bytes its
// kind promises, whatever they are, so a lead byte at the very end of the
// text would take it past the terminating zero: the text goes in with zeros
// enough behind it for the longest character.
//
// Returns the offset in text where the parser stopped, std::string::npos
// after an error. Without an error the parser may still have stopped short
// of the end: at the document's level it ends quietly at the first thing
// that is no markup (text after the root, or what follows a DOCTYPE whose
// internal subset it cut at its first '>').
inline size_t ParseXmlText(TiXmlDocument& doc, const std::string& text)
{
    std::string padded;
    padded.reserve(text.size() + 4);
    padded.append(text.c_str()); // the parser stops at the first zero anyway
    padded.append(4, '\0');
    const char* pStop = doc.Parse(padded.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (doc.Error())
        return std::string::npos;
    // Skipping the blanks at the very end leaves no place: the whole text was read.
    if (pStop == nullptr)
        return text.size();
    const size_t nStop = (size_t)(pStop - padded.c_str());
    return nStop < text.size() ? nStop : text.size();
}

// The same for a text the caller gives up (one read from a file): the zeros
// go behind it in place of a copy, and are taken away again. FALSE after an
// error.
inline bool ParseXmlTextInPlace(TiXmlDocument& doc, std::string& text)
{
    text.append(4, '\0'); // the parser stops at the first zero anyway
    doc.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    text.resize(text.size() - 4);
    return !doc.Error();
}
