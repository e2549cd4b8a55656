// tidyrun.cpp - HTML Tidy runs and the XML check over plain text.
#include "tidyrun.h"
#include "tidyoptions.h"
#include "xmlparse.h"

#include "apphelpers.h"
#include "textfile.h"
#include "utf16text.h"

#include <tidy.h>
#include <tidybuffio.h>
#include <tinyxml.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>
#include <vector>
#include <ctype.h>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kOptionFiles[TIDY_COMMAND_COUNT] = {"html_clean.tidy", "xhtml_clean.tidy",
                                                      "xml_pretty_print.tidy"};

// Options are looked up by name: their ids change between Tidy versions.
bool SetOptionValue(TidyDoc doc, const char* name, const char* value)
{
    TidyOption opt = tidyGetOptionByName(doc, name);
    return opt != NULL && tidyOptSetValue(doc, tidyOptGetId(opt), value);
}

bool SetOptionBool(TidyDoc doc, const char* name, bool on)
{
    TidyOption opt = tidyGetOptionByName(doc, name);
    return opt != NULL && tidyOptSetBool(doc, tidyOptGetId(opt), on ? yes : no);
}

std::string BufferText(const TidyBuffer& buf)
{
    return buf.bp != NULL ? std::string(reinterpret_cast<const char*>(buf.bp), buf.size) : std::string();
}

// Tidy's own files can exist without being readable; a missing file is no
// error (the library's defaults apply), so it is only looked for.
bool FileExists(LPCSTR lpszPath)
{
    DWORD dw = ::GetFileAttributesA(lpszPath);
    return dw != INVALID_FILE_ATTRIBUTES && !(dw & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether the words of an XML text run together in Tidy's output of it
// (defined with the XML check's reading below); says where.
bool JoinsWords(const std::string& before, const std::string& after, std::string& where);

// Whether Tidy's output of an XML text writes a reference to an entity of
// the document's own ("&writer;", declared in its DOCTYPE) as plain text
// ("&amp;writer;"); names the reference.
bool EscapesEntityReference(const std::string& before, const std::string& after, std::string& reference);

// Whether Tidy's output of an XML text changes the text inside an element
// marked xml:space="preserve" (it breaks lines there as anywhere else);
// names the element.
bool ChangesPreservedText(const std::string& before, const std::string& after, std::string& element);

// The text with its references to characters made the characters.
std::string DecodeCharacterReferences(const std::string& text);

} // namespace

LPCSTR GetTidyOptionFileName(int nCommand)
{
    return nCommand >= 0 && nCommand < TIDY_COMMAND_COUNT ? kOptionFiles[nCommand] : NULL;
}

CString GetTidyOptionFilePath(int nCommand)
{
    CString path;
    if (LPCSTR name = GetTidyOptionFileName(nCommand))
        path.Format("%s\\Tidy\\%s", GetAppDataFolder().GetString(), name);
    return path;
}

namespace {

// One run; bKeepEntities has Tidy write the references of the text as they
// are written instead of as their characters.
CTidyResult RunTidyOnce(int nCommand, const std::string& text, LPCSTR lpszOptionFile, int nEolMode,
                        int nFileEncoding, bool bKeepEntities)
{
    CTidyResult result;
    result.rc = -1;
    result.replaced = false;
    if (GetTidyOptionFileName(nCommand) == NULL) {
        result.report = "Unknown Tidy command: the document was left as it was.\n";
        return result;
    }
    // Tidy reads up to the first NUL: the rest of the text would be lost.
    if (text.find('\0') != std::string::npos) {
        result.report = "The document holds NUL characters, which Tidy cannot read: the document was left as it was.\n";
        return result;
    }

    TidyDoc doc = tidyCreate();
    TidyBuffer errors, output;
    tidyBufInit(&errors);
    tidyBufInit(&output);
    // The error buffer first, so that a damaged option file is reported too.
    int rc = tidySetErrorBuffer(doc, &errors);
    if (rc >= 0 && lpszOptionFile != NULL && *lpszOptionFile && FileExists(lpszOptionFile)) {
        // A file Tidy cannot read (locked, binary, UTF-16 without its mark)
        // would have the run go on with Tidy's defaults: XHTML Clean &
        // Repair would write HTML, and none of the user's options would
        // apply. An option file that asks for more than a run can give is
        // refused too, before the run starts (too many tags before Tidy
        // reads them).
        CString unreadable, bounds;
        if (!IsTidyOptionFileText(lpszOptionFile, unreadable)) {
            result.report = std::string(unreadable.GetString()) + "\nThe document was left as it was.\n";
            tidyBufFree(&output);
            tidyBufFree(&errors);
            tidyRelease(doc);
            return result;
        }
        const bool bWithin = CheckTidyFileBounds(lpszOptionFile, bounds) &&
                             (LoadTidyOptionFile(doc, lpszOptionFile), CheckTidyOptionBounds(doc, bounds));
        if (!bWithin) {
            result.report = std::string("The options in \"") + lpszOptionFile + "\" were refused: " +
                            bounds.GetString() + "\nThe document was left as it was.\n";
            tidyBufFree(&output);
            tidyBufFree(&errors);
            tidyRelease(doc);
            return result;
        }
    }
    if (rc >= 0) {
        // What the option files cannot change: the component's text is
        // UTF-8 without a mark, and its line ends stay as they are.
        static const char* const kNewlines[] = {"CRLF", "CR", "LF"};
        SetOptionValue(doc, "char-encoding", "utf8");
        SetOptionValue(doc, "output-bom", "no");
        SetOptionValue(doc, "newline", kNewlines[nEolMode >= 0 && nEolMode <= 2 ? nEolMode : 0]);
        if (nCommand == TIDY_XML_PRETTY)
            SetOptionBool(doc, "input-xml", true);
        if (bKeepEntities)
            SetOptionBool(doc, "preserve-entities", true);
    }
    if (rc >= 0)
        rc = tidyParseString(doc, text.c_str());
    // Tidy's clean-up makes the page's character-set declaration name the
    // output encoding, unless that encoding has no name ("raw"). The text
    // is UTF-8 only here: a document saved in another encoding keeps what
    // it declares, and the output is UTF-8 again for the writing.
    const bool bKeepDeclaredCharset = nFileEncoding != ENC_UTF8;
    if (rc >= 0 && bKeepDeclaredCharset && !SetOptionValue(doc, "output-encoding", "raw"))
        rc = -1;
    if (rc >= 0)
        rc = tidyCleanAndRepair(doc);
    if (rc >= 0 && bKeepDeclaredCharset && !SetOptionValue(doc, "output-encoding", "utf8"))
        rc = -1;
    // A document with errors is given Tidy's output all the same: forced
    // before the summary too, which would otherwise say that no tidied
    // version is made until the errors are fixed.
    if (rc > 1 && !SetOptionBool(doc, "force-output", true))
        rc = -1;
    if (rc >= 0)
        rc = tidyRunDiagnostics(doc);
    if (rc > 1 && !SetOptionBool(doc, "force-output", true))
        rc = -1;
    if (rc >= 0)
        rc = tidySaveBuffer(doc, &output);

    result.rc = rc;
    std::string messages = BufferText(errors);
    if (rc < 0) {
        CString severe;
        severe.Format("A severe error (%d) occurred.\n", rc);
        result.report = std::string(severe.GetString()) + messages;
    } else {
        result.output = BufferText(output);
        // Blanks alone are no text: they would wipe the document out.
        result.replaced = result.output.find_first_not_of(" \t\r\n") != std::string::npos;
        if (!result.replaced)
            result.output.clear();
        result.report = messages;
        if (!result.replaced)
            result.report += "Tidy gave no text back: the document was left as it was.\n";
        // Output that would change the text itself leaves the document as
        // it was, the reason said.
        auto refuse = [&](const std::string& why) {
            result.replaced = false;
            result.output.clear();
            result.report += "XML Pretty Print would " + why + ": the document was left as it was.\n";
        };
        std::string what;
        if (result.replaced && nCommand == TIDY_XML_PRETTY) {
            // Tidy's XML printer drops the blank between an element's end
            // and the text after it ("<b>bold</b> world" gives "boldworld").
            if (JoinsWords(text, result.output, what))
                refuse("take out the blank between " + what +
                       " (HTML Tidy joins an element's end to the text after it)");
            // Tidy knows no entity but HTML's: it writes a reference to one
            // the document declares as the text of the reference.
            else if (EscapesEntityReference(text, result.output, what))
                refuse("write the entity reference " + what +
                       " as plain text (HTML Tidy does not read the entities a document declares)");
            // Blanks are part of the text of an element marked
            // xml:space="preserve" (an SVG text, a resource string).
            else if (ChangesPreservedText(text, result.output, what))
                refuse("change the blanks inside " + what +
                       ", which is marked xml:space=\"preserve\" (HTML Tidy breaks lines there too)");
        }
    }
    tidyBufFree(&output);
    tidyBufFree(&errors);
    tidyRelease(doc);
    return result;
}

// Whether the system code page has a form for every character of a UTF-8
// text.
bool FitsCodePage(const std::string& text)
{
    std::string converted;
    BOOL bLossy = FALSE;
    return ConvertTextCodePage(text, FALSE, TRUE, converted, &bLossy) && !bLossy;
}

} // namespace

CTidyResult RunTidyCommand(int nCommand, const std::string& text, LPCSTR lpszOptionFile, int nEolMode,
                           int nFileEncoding)
{
    CTidyResult result = RunTidyOnce(nCommand, text, lpszOptionFile, nEolMode, nFileEncoding, false);
    // Tidy writes a reference ("&rarr;", "&#8594;") as its character, for
    // the UTF-8 it is given. A document saved in the system code page holds
    // only the characters of that page: one the page has no form for stays
    // the reference it was, as Tidy writes it for a page in that encoding.
    if (result.replaced && nFileEncoding == ENC_ANSI && !FitsCodePage(result.output) && FitsCodePage(text)) {
        CTidyResult kept = RunTidyOnce(nCommand, text, lpszOptionFile, nEolMode, nFileEncoding, true);
        if (kept.replaced)
            result = kept;
    }
    return result;
}

namespace {

// The one-based line and column of a byte offset of a UTF-8 text; columns
// count letters, not bytes. A line ends in LF, CR LF or CR alone, as the
// editor's lines do.
void LineAndColumn(const std::string& text, size_t nOffset, int& nLine, int& nColumn)
{
    nLine = 1;
    nColumn = 1;
    for (size_t i = 0; i < nOffset && i < text.size(); ++i) {
        const unsigned char c = (unsigned char)text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++nLine;
            nColumn = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++nColumn;
        }
    }
}

bool StartsAt(const std::string& text, size_t at, const char* what)
{
    return text.compare(at, strlen(what), what) == 0;
}

// Where the text goes on after what ends at the next `what` from at (the
// text's end when nothing does).
size_t SkipPast(const std::string& text, size_t at, const char* what)
{
    const size_t end = text.find(what, at);
    return end == std::string::npos ? text.size() : end + strlen(what);
}

// The offset of the first thing after the prolog's blanks, declaration,
// processing instructions and comments (and a byte-order mark before them).
size_t SkipProlog(const std::string& text)
{
    const size_t n = text.size();
    size_t i = StartsAt(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
    for (;;) {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            ++i;
        if (StartsAt(text, i, "<?"))
            i = SkipPast(text, i + 2, "?>");
        else if (StartsAt(text, i, "<!--"))
            i = SkipPast(text, i + 4, "-->");
        else
            return i;
    }
}

// TinyXML reads a DOCTYPE up to its first '>', which cuts one with an
// internal subset short ("<!DOCTYPE x [ <!ENTITY e "<i>x</i>"> ]>"). The
// whole DOCTYPE of the document's prolog is found here, with its subset,
// and blanked in the copy the parser reads (line ends kept, so that places
// stay the same). A DOCTYPE that does not end is left to the parser.
void BlankDoctype(std::string& text)
{
    const size_t n = text.size();
    auto startsAt = [&](size_t at, const char* what) { return StartsAt(text, at, what); };
    auto skipPast = [&](size_t at, const char* what) { return SkipPast(text, at, what); };
    size_t i = SkipProlog(text);
    if (!startsAt(i, "<!DOCTYPE"))
        return;
    const size_t nStart = i;
    i += 9;
    int nSubset = 0; // depth of '[': the internal subset
    while (i < n) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const size_t nClose = text.find(c, i + 1);
            if (nClose == std::string::npos)
                return;
            i = nClose + 1;
        } else if (nSubset > 0 && startsAt(i, "<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (c == '[') {
            ++nSubset;
            ++i;
        } else if (c == ']') {
            --nSubset;
            ++i;
        } else if (c == '>' && nSubset == 0) {
            for (size_t k = nStart; k <= i; ++k)
                if (text[k] != '\n' && text[k] != '\r')
                    text[k] = ' ';
            return;
        } else {
            ++i;
        }
    }
}

// Where the markup that starts at the '<' at i ends when it is no tag (a
// comment, a CDATA section, a processing instruction, a declaration); npos
// when a tag starts there.
size_t SkipOtherMarkup(const std::string& text, size_t i)
{
    if (StartsAt(text, i, "<!--"))
        return SkipPast(text, i + 4, "-->");
    if (StartsAt(text, i, "<![CDATA["))
        return SkipPast(text, i + 9, "]]>");
    if (StartsAt(text, i, "<?"))
        return SkipPast(text, i + 2, "?>");
    if (StartsAt(text, i, "<!"))
        return SkipPast(text, i + 2, ">");
    return std::string::npos;
}

bool IsXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsXmlNameStart(unsigned char c)
{
    return isalpha(c) || c == '_' || c == ':' || c >= 0x80;
}

bool IsXmlNameChar(unsigned char c)
{
    return IsXmlNameStart(c) || isdigit(c) || c == '-' || c == '.';
}

// Whether an entity or character reference ("&amp;", "&#233;", "&#xE9;")
// starts at the '&' at i.
bool IsReferenceAt(const std::string& text, size_t i)
{
    const size_t n = text.size();
    size_t k = i + 1;
    if (k < n && text[k] == '#') {
        const bool bHex = ++k < n && text[k] == 'x';
        if (bHex)
            ++k;
        const size_t nDigits = k;
        while (k < n && (bHex ? isxdigit((unsigned char)text[k]) : isdigit((unsigned char)text[k])))
            ++k;
        if (k == nDigits)
            return false;
    } else {
        if (k >= n || !IsXmlNameStart((unsigned char)text[k]))
            return false;
        while (k < n && IsXmlNameChar((unsigned char)text[k]))
            ++k;
    }
    return k < n && text[k] == ';';
}

// What TinyXML reads without a complaint but XML does not allow: an '&'
// that starts no reference (in text or in an attribute value), a tag whose
// name is no name, a '<' in an attribute value, an attribute value without
// quotes. The offset of the
// first, with its description; npos when there is none. Comments, CDATA
// sections, processing instructions and declarations are passed over.
size_t FindLooseMarkup(const std::string& text, const char*& pszWhat)
{
    static const char kAmpersand[] = "Ampersand that starts no entity or character reference.";
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        if (text[i] == '&') {
            if (!IsReferenceAt(text, i)) {
                pszWhat = kAmpersand;
                return i;
            }
            ++i;
            continue;
        }
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t nOther = SkipOtherMarkup(text, i);
        if (nOther != std::string::npos) {
            i = nOther;
            continue;
        }
        // A start or end tag: its name, then its attributes up to '>'.
        ++i;
        if (i < n && text[i] == '/')
            ++i;
        // The parser keeps a '<' before anything else as markup it does
        // not know ("<1a>", "< a>").
        if (i >= n || !IsXmlNameStart((unsigned char)text[i])) {
            pszWhat = "Tag without a valid name.";
            return i;
        }
        while (i < n && IsXmlNameChar((unsigned char)text[i]))
            ++i;
        for (;;) {
            while (i < n && (IsXmlBlank(text[i]) || text[i] == '/'))
                ++i;
            if (i >= n)
                return std::string::npos;
            if (text[i] == '>') {
                ++i;
                break;
            }
            const size_t nName = i;
            while (i < n && IsXmlNameChar((unsigned char)text[i]))
                ++i;
            if (i == nName) { // no attribute: the parser has judged it
                ++i;
                continue;
            }
            while (i < n && IsXmlBlank(text[i]))
                ++i;
            if (i >= n || text[i] != '=')
                continue;
            ++i;
            while (i < n && IsXmlBlank(text[i]))
                ++i;
            if (i >= n)
                return std::string::npos;
            if (text[i] != '"' && text[i] != '\'') {
                pszWhat = "Attribute value without quotes.";
                return i;
            }
            const size_t nClose = text.find(text[i], i + 1);
            if (nClose == std::string::npos)
                return std::string::npos;
            for (size_t k = i + 1; k < nClose; ++k) {
                if (text[k] == '<') {
                    pszWhat = "Less-than sign in an attribute value.";
                    return k;
                }
                if (text[k] == '&' && !IsReferenceAt(text, k)) {
                    pszWhat = kAmpersand;
                    return k;
                }
            }
            i = nClose + 1;
        }
    }
    return std::string::npos;
}

// The character data of an XML text in document order: tags, comments,
// processing instructions and declarations left out, CDATA sections' text
// kept, references as they are written.
std::string XmlCharacterData(const std::string& text)
{
    std::string data;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        if (text[i] != '<') {
            data += text[i++];
            continue;
        }
        const size_t nOther = SkipOtherMarkup(text, i);
        if (StartsAt(text, i, "<![CDATA[")) {
            data.append(text, i + 9,
                        (nOther >= i + 12 && StartsAt(text, nOther - 3, "]]>") ? nOther - 3 : nOther) - (i + 9));
            i = nOther;
        } else if (nOther != std::string::npos) {
            i = nOther;
        } else {
            // A tag, to its '>' outside quoted attribute values.
            ++i;
            char chQuote = 0;
            while (i < n && (chQuote != 0 || text[i] != '>')) {
                if (chQuote == 0 && (text[i] == '"' || text[i] == '\''))
                    chQuote = text[i];
                else if (text[i] == chQuote)
                    chQuote = 0;
                ++i;
            }
            if (i < n)
                ++i;
        }
    }
    return data;
}

bool JoinsWords(const std::string& before, const std::string& after, std::string& where)
{
    // Tidy writes a character reference ("&#233;", "&quot;") as its
    // character: both texts are compared with their references made
    // characters.
    const std::string a = DecodeCharacterReferences(XmlCharacterData(before));
    const std::string b = DecodeCharacterReferences(XmlCharacterData(after));
    // The letters of both, blanks aside, must be the same to be compared
    // (Tidy may write another reference as a letter: then nothing is judged).
    std::string lettersA, lettersB;
    for (char c : a)
        if (!IsXmlBlank(c))
            lettersA += c;
    for (char c : b)
        if (!IsXmlBlank(c))
            lettersB += c;
    if (lettersA != lettersB)
        return false;
    size_t j = 0;
    bool bStarted = false;
    for (size_t i = 0; i < a.size();) {
        bool bBlankA = false, bBlankB = false;
        while (i < a.size() && IsXmlBlank(a[i])) {
            bBlankA = true;
            ++i;
        }
        while (j < b.size() && IsXmlBlank(b[j])) {
            bBlankB = true;
            ++j;
        }
        if (i >= a.size())
            break;
        if (bStarted && bBlankA && !bBlankB) {
            // The words on both sides, as the document has them.
            size_t nEnd = i;
            while (nEnd < a.size() && !IsXmlBlank(a[nEnd]) && nEnd - i < 40)
                ++nEnd;
            size_t nStart = i;
            while (nStart > 0 && IsXmlBlank(a[nStart - 1]))
                --nStart;
            size_t nFrom = nStart;
            while (nFrom > 0 && !IsXmlBlank(a[nFrom - 1]) && nStart - nFrom < 40)
                --nFrom;
            // A long word is cut at a whole letter.
            auto isFollowByte = [&](size_t k) { return k < a.size() && ((unsigned char)a[k] & 0xC0) == 0x80; };
            while (isFollowByte(nEnd))
                ++nEnd;
            while (nFrom < nStart && isFollowByte(nFrom))
                ++nFrom;
            where = "\"" + a.substr(nFrom, nStart - nFrom) + "\" and \"" + a.substr(i, nEnd - i) + "\"";
            return true;
        }
        bStarted = true;
        ++i;
        ++j;
    }
    return false;
}

// How often "&name;" stands in text outside comments, CDATA sections,
// processing instructions and declarations (the DOCTYPE of the prolog with
// its internal subset included), by name.
std::map<std::string, int> CountEntityReferences(const std::string& source)
{
    std::string text = source;
    BlankDoctype(text);
    std::map<std::string, int> counts;
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        if (text[i] == '<') {
            const size_t nOther = SkipOtherMarkup(text, i);
            i = nOther != std::string::npos ? nOther : i + 1;
            continue;
        }
        if (text[i] != '&' || i + 1 >= n || !IsXmlNameStart((unsigned char)text[i + 1])) {
            ++i;
            continue;
        }
        size_t k = i + 1;
        while (k < n && IsXmlNameChar((unsigned char)text[k]))
            ++k;
        if (k < n && text[k] == ';')
            ++counts[text.substr(i + 1, k - i - 1)];
        i = k;
    }
    return counts;
}

bool EscapesEntityReference(const std::string& before, const std::string& after, std::string& reference)
{
    static const char* const kPredefined[] = {"lt", "gt", "amp", "quot", "apos"};
    const std::map<std::string, int> counts = CountEntityReferences(before);
    for (const auto& entry : counts) {
        if (std::find(std::begin(kPredefined), std::end(kPredefined), entry.first) != std::end(kPredefined))
            continue;
        // "&amp;name;" once more in the output than in the input: one of
        // the references became text.
        auto countOf = [&](const std::string& text) {
            int nCount = 0;
            const std::string what = "&amp;" + entry.first + ";";
            for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
                ++nCount;
            return nCount;
        };
        if (countOf(after) > countOf(before)) {
            reference = "\"&" + entry.first + ";\"";
            return true;
        }
    }
    return false;
}

// The text with its references to characters ("&lt;", "&#233;", "&#xE9;")
// made the characters; other references stay as they are written.
std::string DecodeCharacterReferences(const std::string& text)
{
    static const struct {
        const char* name;
        char ch;
    } kPredefined[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '&' || !IsReferenceAt(text, i)) {
            out += text[i++];
            continue;
        }
        const size_t nEnd = text.find(';', i);
        bool bDone = false;
        if (text[i + 1] == '#') {
            const bool bHex = text[i + 2] == 'x';
            const unsigned long n = strtoul(text.c_str() + i + (bHex ? 3 : 2), NULL, bHex ? 16 : 10);
            if (n > 0 && n <= 0x10FFFF) {
                char sz[4];
                char* pEnd = sz;
                PutUtf8((unsigned)n, pEnd);
                out.append(sz, pEnd);
                bDone = true;
            }
        } else {
            for (const auto& e : kPredefined) {
                if (StartsAt(text, i + 1, e.name)) {
                    out += e.ch;
                    bDone = true;
                    break;
                }
            }
        }
        if (!bDone)
            out.append(text, i, nEnd + 1 - i);
        i = nEnd + 1;
    }
    return out;
}

// The texts (character data, references made characters) of the elements
// marked xml:space="preserve", in document order, with their names.
std::vector<std::pair<std::string, std::string>> PreservedTexts(const std::string& source)
{
    std::string text = source;
    BlankDoctype(text);
    const size_t n = text.size();
    // The name of the tag at i (a '<' that starts one) and where it ends.
    auto readTag = [&](size_t i, std::string& name, bool& bEnd, bool& bEmpty, bool& bPreserve) {
        size_t k = i + 1;
        bEnd = k < n && text[k] == '/';
        if (bEnd)
            ++k;
        const size_t nName = k;
        while (k < n && IsXmlNameChar((unsigned char)text[k]))
            ++k;
        name = text.substr(nName, k - nName);
        bPreserve = false;
        char chQuote = 0;
        size_t nValue = 0;
        std::string attribute;
        for (; k < n && (chQuote != 0 || text[k] != '>'); ++k) {
            if (chQuote != 0) {
                if (text[k] == chQuote) {
                    if (attribute == "xml:space" && text.compare(nValue, k - nValue, "preserve") == 0)
                        bPreserve = true;
                    chQuote = 0;
                }
            } else if (text[k] == '"' || text[k] == '\'') {
                chQuote = text[k];
                nValue = k + 1;
            } else if (IsXmlNameStart((unsigned char)text[k])) {
                const size_t nAttr = k;
                while (k + 1 < n && IsXmlNameChar((unsigned char)text[k + 1]))
                    ++k;
                attribute = text.substr(nAttr, k + 1 - nAttr);
            }
        }
        bEmpty = k > 0 && k < n && text[k - 1] == '/';
        return k < n ? k + 1 : n;
    };
    // The start of the next tag from i on (comments, CDATA sections,
    // processing instructions and declarations passed over), or n.
    auto nextTag = [&](size_t i) {
        while (i < n) {
            if (text[i] != '<') {
                ++i;
                continue;
            }
            const size_t nOther = SkipOtherMarkup(text, i);
            if (nOther == std::string::npos)
                return i;
            i = nOther;
        }
        return n;
    };
    std::vector<std::pair<std::string, std::string>> texts;
    for (size_t i = nextTag(0); i < n; i = nextTag(i)) {
        std::string name;
        bool bEnd = false, bEmpty = false, bPreserve = false;
        const size_t nContent = readTag(i, name, bEnd, bEmpty, bPreserve);
        i = nContent;
        if (bEnd || !bPreserve)
            continue;
        // Its content, to the end tag that closes it.
        size_t nClose = n;
        int nDepth = bEmpty ? 0 : 1;
        for (size_t k = nextTag(nContent); k < n && nDepth > 0; k = nextTag(k)) {
            std::string inner;
            bool bInnerEnd = false, bInnerEmpty = false, bInnerPreserve = false;
            const size_t nNext = readTag(k, inner, bInnerEnd, bInnerEmpty, bInnerPreserve);
            if (inner == name && !bInnerEmpty)
                nDepth += bInnerEnd ? -1 : 1;
            if (nDepth == 0)
                nClose = k;
            k = nNext;
        }
        const size_t nLength = bEmpty ? 0 : (nClose > nContent ? nClose - nContent : 0);
        texts.emplace_back(name, DecodeCharacterReferences(XmlCharacterData(text.substr(nContent, nLength))));
    }
    return texts;
}

bool ChangesPreservedText(const std::string& before, const std::string& after, std::string& element)
{
    const auto textsBefore = PreservedTexts(before);
    if (textsBefore.empty())
        return false;
    const auto textsAfter = PreservedTexts(after);
    for (size_t i = 0; i < textsBefore.size(); ++i) {
        if (i >= textsAfter.size() || textsAfter[i].second != textsBefore[i].second) {
            element = "<" + textsBefore[i].first + ">";
            return true;
        }
    }
    return false;
}

} // namespace

CString CheckXmlWellFormed(const std::string& text)
{
    CString result;
    int nLine = 0, nColumn = 0;
    // XML allows no NUL character, and the parser would stop at the first
    // one and judge only the text before it.
    const size_t nNul = text.find('\0');
    if (nNul != std::string::npos) {
        LineAndColumn(text, nNul, nLine, nColumn);
        result.Format("Line: %d Col: %d Error parsing xml := 'NUL character'.", nLine, nColumn);
        return result;
    }
    std::string parsed = text;
    BlankDoctype(parsed);
    TiXmlDocument doc;
    // The editor's text is UTF-8, whatever encoding its declaration names.
    const size_t nStop = ParseXmlText(doc, parsed, TIXML_ENCODING_UTF8);
    // The parser calls a text "empty" when it finds no markup where the
    // root should start; text there is reported where it stands.
    if (doc.Error() && doc.ErrorId() == TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) {
        const size_t nText = SkipProlog(parsed);
        const size_t nFirst = parsed.find_first_not_of(" \t\r\n", nText);
        if (nFirst != std::string::npos && parsed[nFirst] != '<') {
            LineAndColumn(text, nFirst, nLine, nColumn);
            result.Format("Line: %d Col: %d Error parsing xml := 'Text outside the root element.'.", nLine,
                          nColumn);
            return result;
        }
    }
    if (doc.Error()) {
        // TinyXML counts rows and columns from 1 already.
        result.Format("Line: %d Col: %d Error parsing xml := '%s'.", doc.ErrorRow(), doc.ErrorCol(),
                      doc.ErrorDesc() != NULL ? doc.ErrorDesc() : "");
        return result;
    }
    // The parser ends without an error where it no longer finds markup: the
    // document is well formed only when that is its end.
    const size_t nRest = nStop == std::string::npos ? 0 : parsed.find_first_not_of(" \t\r\n", nStop);
    if (nRest != std::string::npos) {
        LineAndColumn(text, nRest, nLine, nColumn);
        result.Format("Line: %d Col: %d Error parsing xml := 'Text outside the root element.'.", nLine,
                      nColumn);
        return result;
    }
    const char* pszLoose = NULL;
    const size_t nLoose = FindLooseMarkup(parsed, pszLoose);
    if (nLoose != std::string::npos) {
        LineAndColumn(text, nLoose, nLine, nColumn);
        result.Format("Line: %d Col: %d Error parsing xml := '%s'.", nLine, nColumn, pszLoose);
        return result;
    }
    // XML has one root element; the parser takes any number, none as well
    // (a text of comments only), as it takes markup of any kind at the top.
    const TiXmlElement* pRoot = doc.RootElement();
    if (pRoot == NULL)
        return "Line: 0 Col: 0 Error parsing xml := 'Error document empty.'.";
    if (const TiXmlElement* pSecond = pRoot->NextSiblingElement()) {
        result.Format("Line: %d Col: %d Error parsing xml := 'Element outside the root element.'.", pSecond->Row(),
                      pSecond->Column());
        return result;
    }
    return "** document is well formed **";
}
