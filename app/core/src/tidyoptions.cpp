// tidyoptions.cpp - HTML Tidy's options for the option pages.
#include "tidyoptions.h"

#include "apphelpers.h"
#include "textfile.h"
#include "utf16text.h"

#include <fx/except.h>
#include <fx/file.h>

#include <ctype.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <set>
#include <string>

#include <tidy.h>
#include <tidybuffio.h>

namespace {

const char kDoctypeMode[] = "doctype-mode";
const char kDoctype[] = "doctype";

struct TidyDocument {
    TidyDoc doc = tidyCreate();
    ~TidyDocument() { tidyRelease(doc); }
};

bool FileExists(LPCSTR lpszPath)
{
    DWORD dw = ::GetFileAttributesA(lpszPath);
    return dw != INVALID_FILE_ATTRIBUTES && !(dw & FILE_ATTRIBUTE_DIRECTORY);
}

// An option file's text as Tidy reads it: UTF-8 without a byte-order mark.
// Notepad and this editor may save one with a mark, as UTF-8 or as UTF-16
// ("Unicode"): the mark goes and UTF-16 becomes UTF-8. False when the text
// is the file's bytes as they are.
bool OptionFileText(const std::string& bytes, std::string& text)
{
    const unsigned char* p = (const unsigned char*)bytes.data();
    if (bytes.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        text = bytes.substr(3);
        return true;
    }
    if (bytes.size() >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
        Utf16ToUtf8 convert(p[0] == 0xFE);
        text.assign(Utf16ToUtf8::MaxOutput(bytes.size() - 2), '\0');
        text.resize(convert.Convert(p + 2, bytes.size() - 2, true, &text[0]));
        return true;
    }
    text = bytes;
    return false;
}

// Tidy keeps "no limit" (a wrap margin of 0 in its files) as the largest
// number. Only the wrap margin: in any other option that number is itself,
// an indent of two thousand million spaces.
const unsigned long kTidyNoLimit = 0x7FFFFFFF;

bool IsNoLimit(TidyOptionId id, unsigned long n) { return id == TidyWrapLen && n == kTidyNoLimit; }

long IntValue(TidyDoc doc, TidyOptionId id)
{
    unsigned long n = tidyOptGetInt(doc, id);
    return IsNoLimit(id, n) ? 0 : (long)n;
}

// The value as the option file writes it: the chosen pick, the number, or
// the text. Only string options have text of their own (Tidy's value of
// another option is no text).
CString ValueText(TidyDoc doc, TidyOption opt)
{
    TidyOptionId id = tidyOptGetId(opt);
    if (ctmbstr pszPick = tidyOptGetCurrPick(doc, id))
        return pszPick;
    CString text;
    switch (tidyOptGetType(opt)) {
    case TidyInteger: text.Format("%ld", IntValue(doc, id)); break;
    case TidyBoolean: text = tidyOptGetBool(doc, id) ? "yes" : "no"; break;
    default: {
        ctmbstr psz = tidyOptGetValue(doc, id);
        text = psz != NULL ? psz : "";
        break;
    }
    }
    return text;
}

// What an option file sets, as its bytes say: for each option line (a line
// that starts with a name; not a comment) the name in lower case and the
// text after its ':' or '=', with the lines that continue it (those that
// start with a blank). Tidy reads the same lines, but a text beyond Latin-1
// does not come through its reader whole, and tag lists it reads slowly.
// False when the file cannot be read.
struct CFileSetting {
    CString name;
    std::string value;
};

bool ReadFileSettings(LPCSTR lpszFile, std::vector<CFileSetting>& settings)
{
    std::string bytes, text;
    if (!fx::ReadWholeFile(lpszFile, bytes))
        return false;
    OptionFileText(bytes, text);
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        const bool bContinues = (text[pos] == ' ' || text[pos] == '\t') && !settings.empty();
        size_t n = pos;
        while (n < end && (isalnum((unsigned char)text[n]) || text[n] == '-'))
            n++;
        if (bContinues) {
            settings.back().value += "\n" + text.substr(pos, end - pos);
        } else if (n > pos && isalpha((unsigned char)text[pos])) {
            CFileSetting setting;
            setting.name = CString(text.c_str() + pos, (int)(n - pos));
            setting.name.MakeLower();
            while (n < end && (text[n] == ' ' || text[n] == '\t'))
                n++;
            if (n < end && (text[n] == ':' || text[n] == '='))
                n++;
            while (n < end && (text[n] == ' ' || text[n] == '\t'))
                n++;
            setting.value = text.substr(n, end - n);
            settings.push_back(setting);
        }
        pos = end + 1;
    }
    return true;
}

// A text value as Tidy takes it from a line: in quotes, what stands between
// them; else the line with runs of blanks made one and none at the end.
std::string TextValue(const std::string& raw)
{
    std::string line = raw.substr(0, raw.find('\n'));
    if (!line.empty() && (line[0] == '"' || line[0] == '\'')) {
        const size_t close = line.find(line[0], 1);
        return line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    std::string out;
    for (char c : line) {
        const bool bBlank = c == ' ' || c == '\t';
        if (bBlank && (out.empty() || out.back() == ' '))
            continue;
        out += bBlank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Whether text is UTF-8 throughout (Tidy's writer fails on anything else).
bool IsUtf8Text(const CString& text)
{
    return text.IsEmpty() ||
           ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.GetString(), text.GetLength(), NULL, 0) > 0;
}

// Tidy's reader keeps this many characters of a text value and drops the
// rest of the line unannounced. (Lists are read a name at a time.)
const int kTidyTextMax = 8190;
const char* const kListOptions[] = {"new-blocklevel-tags", "new-inline-tags", "new-empty-tags", "new-pre-tags",
                                    "new-custom-tags", "mute", "priority-attributes"};

// Whether name is one of names, letter case aside.
template <size_t N>
bool IsOneOf(const CString& name, const char* const (&names)[N])
{
    for (const char* pszName : names)
        if (name.CompareNoCase(pszName) == 0)
            return true;
    return false;
}

bool IsListOption(const CString& name) { return IsOneOf(name, kListOptions); }

// The characters of UTF-8 text (bytes that do not continue one).
int CountCharacters(const std::string& text)
{
    int n = 0;
    for (char c : text)
        n += ((unsigned char)c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

bool IsAscii(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if ((unsigned char)text[i] >= 0x80)
            return false;
    return true;
}

// The ranges of the number options; any other number option of a later Tidy
// gets the last row's.
const struct {
    const char* name;
    long nMin, nMax;
} kNumberBounds[] = {
    {"indent-spaces", 0, 100},
    {"tab-size", 0, 100},
    {"wrap", 0, 100000}, // 0: no wrapping
    {"show-errors", 0, 100000},
    {NULL, 0, 1000000},
};

// The row of kNumberBounds for a number option.
const auto& BoundsOf(const char* pszName)
{
    size_t i = 0;
    while (kNumberBounds[i].name != NULL && _stricmp(kNumberBounds[i].name, pszName) != 0)
        ++i;
    return kNumberBounds[i];
}

const char* const kTagLists[] = {"new-blocklevel-tags", "new-inline-tags", "new-empty-tags", "new-pre-tags"};

bool IsTagList(const CString& name) { return IsOneOf(name, kTagLists); }

// The tags a tag list's value names (separated by blanks, commas or line
// breaks).
size_t CountTags(const std::string& value)
{
    size_t n = 0;
    bool bInTag = false;
    for (char c : value) {
        const bool bSeparator = c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n';
        n += !bSeparator && !bInTag ? 1 : 0;
        bInTag = !bSeparator;
    }
    return n;
}

// Tidy declares each tag of a list against all those before it: tens of
// thousands take it minutes. Counted before Tidy reads them.
bool TagsWithinBound(size_t nTags, const CString& lastList, CString& strError)
{
    if (nTags <= TIDY_DECLARED_TAGS_MAX)
        return true;
    strError.Format("The option \"%s\" brings the new tags declared to %zu; at most %d are allowed.",
                    lastList.GetString(), nTags, (int)TIDY_DECLARED_TAGS_MAX);
    return false;
}

// Tidy reads a value handed to it as ASCII, and its writer spells every
// byte of a value as a letter of its own: a value with letters beyond ASCII
// goes through it as a stand-in of plain letters, and the written text gets
// the value back in place of the stand-in.
struct CStandIn {
    std::string token;
    std::string value;
};

std::string StandInToken(size_t nIndex)
{
    char sz[48];
    snprintf(sz, sizeof(sz), "qmate-value-%zu-d41d8cd9", nIndex);
    return sz;
}

// The stand-ins put back; false when one is not in the text exactly once.
bool PutValuesBack(std::string& text, const std::vector<CStandIn>& standIns)
{
    for (const CStandIn& s : standIns) {
        const size_t pos = text.find(s.token);
        if (pos == std::string::npos || text.find(s.token, pos + 1) != std::string::npos)
            return false;
        text.replace(pos, s.token.size(), s.value);
    }
    return true;
}

} // namespace

int LoadTidyOptionFile(TidyDoc doc, LPCSTR lpszFile)
{
    // Tidy reads an option file's bytes as they are: a byte-order mark
    // would become part of the first option's name (that option lost), and
    // UTF-16 would be no options at all. Such a file reaches Tidy as a copy
    // in UTF-8 without a mark.
    std::string bytes, text;
    if (lpszFile == NULL || !fx::ReadWholeFile(lpszFile, bytes) || !OptionFileText(bytes, text))
        return tidyLoadConfig(doc, lpszFile);
    char szFolder[MAX_PATH * 4] = "", szCopy[MAX_PATH * 4] = "";
    const DWORD n = ::GetTempPathA(sizeof(szFolder), szFolder);
    if (n == 0 || n >= sizeof(szFolder) || ::GetTempFileNameA(szFolder, "qtd", 0, szCopy) == 0)
        return tidyLoadConfig(doc, lpszFile);
    int rc = -1;
    if (WriteFileSafely(szCopy, text.data(), text.size()))
        rc = tidyLoadConfig(doc, szCopy);
    else
        rc = tidyLoadConfig(doc, lpszFile);
    ::DeleteFileA(szCopy);
    return rc;
}

BOOL CheckTidyOptionBounds(TidyDoc doc, CString& strError)
{
    strError.Empty();
    for (TidyIterator it = tidyGetOptionList(doc); it != NULL;) {
        TidyOption opt = tidyGetNextOption(doc, &it);
        if (opt == NULL || tidyOptGetType(opt) != TidyInteger || tidyOptGetPickList(opt) != NULL)
            continue;
        const char* pszName = tidyOptGetName(opt);
        const auto& bounds = BoundsOf(pszName);
        const unsigned long nValue = tidyOptGetInt(doc, tidyOptGetId(opt));
        const long n = IsNoLimit(tidyOptGetId(opt), nValue) ? 0 : (long)nValue;
        if (nValue > (unsigned long)LONG_MAX || n < bounds.nMin || n > bounds.nMax) {
            strError.Format("The option \"%s\" is %lu; it must be from %ld to %ld.", pszName, nValue, bounds.nMin,
                            bounds.nMax);
            return FALSE;
        }
    }
    return TRUE;
}

namespace {

// A number option's value in digits past its range. Tidy's reader adds the
// digits up in 32 bits unchecked, so a number past 4294967295 reads as what
// is left over (4294967297 as 1, a wrap margin that puts every word on a
// line of its own): such a value is judged by its digits, before Tidy reads
// it. FALSE with the reason in strError.
bool NumberDigitsWithinBounds(TidyDoc doc, const CString& name, const std::string& value, CString& strError)
{
    TidyOption opt = tidyGetOptionByName(doc, name);
    if (opt == NULL || tidyOptGetType(opt) != TidyInteger || tidyOptGetPickList(opt) != NULL)
        return true;
    CString text(value.c_str(), (int)value.size());
    text.Trim(" \t\r\n");
    if (text.IsEmpty() || text.SpanIncluding("0123456789").GetLength() != text.GetLength())
        return true; // no plain number: Tidy judges it
    const auto& bounds = BoundsOf(name);
    const int nFirst = text.SpanIncluding("0").GetLength();
    const CString digits = nFirst == text.GetLength() ? CString("0") : text.Mid(nFirst);
    if (digits.GetLength() <= 9 && atol(digits) <= bounds.nMax)
        return true;
    if (IsNoLimit(tidyOptGetId(opt), digits.GetLength() <= 10 ? strtoul(digits, NULL, 10) : 0))
        return true;
    strError.Format("The option \"%s\" is %s; it must be from %ld to %ld.", name.GetString(), digits.GetString(),
                    bounds.nMin, bounds.nMax);
    return false;
}

} // namespace

BOOL CheckTidyNumberText(LPCSTR lpszOption, LPCSTR lpszText, CString& strError)
{
    strError.Empty();
    const char* pszName = lpszOption != NULL ? lpszOption : "";
    const auto& bounds = BoundsOf(pszName);
    CString text(lpszText != NULL ? lpszText : "");
    text.Trim(" \t");
    bool bNumber = !text.IsEmpty() && text.GetLength() <= 10;
    long long n = 0;
    for (int k = 0; bNumber && k < text.GetLength(); ++k) {
        bNumber = text[k] >= '0' && text[k] <= '9';
        n = n * 10 + (text[k] - '0');
    }
    if (bNumber && n >= bounds.nMin && n <= bounds.nMax)
        return TRUE;
    strError.Format("The option \"%s\" takes a whole number from %ld to %ld; \"%s\" is not one. The option keeps its "
                    "value.",
                    pszName, bounds.nMin, bounds.nMax, lpszText != NULL ? lpszText : "");
    return FALSE;
}

BOOL CheckTidyFileBounds(LPCSTR lpszFile, CString& strError)
{
    strError.Empty();
    std::vector<CFileSetting> settings;
    if (lpszFile == NULL || !ReadFileSettings(lpszFile, settings))
        return TRUE; // Tidy finds nothing to read either
    TidyDocument tidy;
    for (const CFileSetting& setting : settings)
        if (!NumberDigitsWithinBounds(tidy.doc, setting.name, setting.value, strError))
            return FALSE;
    size_t nTags = 0;
    for (const CFileSetting& setting : settings) {
        if (!IsTagList(setting.name))
            continue;
        nTags += CountTags(setting.value);
        if (!TagsWithinBound(nTags, setting.name, strError))
            return FALSE;
    }
    return TRUE;
}

CString TidyDocToPlainText(LPCSTR lpszDoc)
{
    static const struct {
        const char* entity;
        char ch;
    } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    CString out;
    for (const char* p = lpszDoc != NULL ? lpszDoc : ""; *p != '\0';) {
        if (*p == '<') {
            const char* end = strchr(p, '>');
            if (end == NULL)
                break;
            // A line break stays a line break; other markup goes.
            if (_strnicmp(p, "<br", 3) == 0)
                out += "\r\n";
            p = end + 1;
            continue;
        }
        if (*p == '&') {
            bool bFound = false;
            for (const auto& e : kEntities) {
                size_t n = strlen(e.entity);
                if (strncmp(p, e.entity, n) == 0) {
                    out += e.ch;
                    p += n;
                    bFound = true;
                    break;
                }
            }
            if (bFound)
                continue;
        }
        out += *p++;
    }
    return out;
}

LPCSTR GetTidyCategoryCaption(int nCategory)
{
    switch (nCategory) {
    case TIDY_PAGE_MARKUP: return "Markup";
    case TIDY_PAGE_DIAGNOSTICS: return "Diagnostics";
    case TIDY_PAGE_PRETTY_PRINT: return "Pretty Print";
    case TIDY_PAGE_ENCODING: return "Encoding";
    case TIDY_PAGE_MISCELLANEOUS: return "Miscellaneous";
    default: return "No Category";
    }
}

int MapTidyCategory(int nTidyCategory)
{
    switch ((TidyConfigCategory)nTidyCategory) {
    case TidyMarkupCleanup:
    case TidyMarkupEntities:
    case TidyMarkupRepair:
    case TidyMarkupTeach:
    case TidyMarkupXForm: return TIDY_PAGE_MARKUP;
    case TidyDiagnostics: return TIDY_PAGE_DIAGNOSTICS;
    case TidyPrettyPrint: return TIDY_PAGE_PRETTY_PRINT;
    case TidyEncoding: return TIDY_PAGE_ENCODING;
    case TidyDocumentIO:
    case TidyFileIO:
    case TidyDisplay: return TIDY_PAGE_MISCELLANEOUS;
    default: return TIDY_PAGE_UNLISTED;
    }
}

BOOL IsTidyOptionFileText(LPCSTR lpszFile, CString& strError)
{
    strError.Empty();
    if (lpszFile == NULL || !FileExists(lpszFile))
        return TRUE;
    std::string bytes, text;
    if (!fx::ReadWholeFile(lpszFile, bytes)) {
        strError.Format("The option file \"%s\" could not be read.", lpszFile);
        return FALSE;
    }
    // UTF-16 with its mark is read as its text; without one, or a binary
    // file, holds zero bytes that end Tidy's reading.
    OptionFileText(bytes, text);
    if (text.find('\0') != std::string::npos) {
        strError.Format("The option file \"%s\" is not text that HTML Tidy can read (UTF-16 without a byte-order "
                        "mark, or not a text file).",
                        lpszFile);
        return FALSE;
    }
    return TRUE;
}

BOOL IsTidyOptionFileReadable(LPCSTR lpszFile, CString& strError)
{
    strError.Empty();
    if (lpszFile == NULL || !FileExists(lpszFile))
        return TRUE;
    if (!IsTidyOptionFileText(lpszFile, strError)) {
        if (strError.Find("not text") >= 0)
            strError += " The page shows Tidy's defaults; the file is kept as it is unless you change an option.";
        return FALSE;
    }
    // A value Tidy refuses ("indent: sometimes") or a name it does not know
    // leaves the option at Tidy's default: the page would show the default
    // and write it back over the file's own line.
    TidyDocument tidy;
    TidyBuffer errors = {};
    tidyBufInit(&errors);
    tidySetErrorBuffer(tidy.doc, &errors);
    LoadTidyOptionFile(tidy.doc, lpszFile);
    const bool bRefused = tidyConfigErrorCount(tidy.doc) > 0;
    const std::string report = errors.bp != NULL ? std::string((const char*)errors.bp, errors.size) : std::string();
    tidyBufFree(&errors);
    if (!bRefused)
        return TRUE;
    // Tidy may say the same of a line twice; each is told once.
    CString strReport;
    std::set<std::string> told;
    for (size_t nStart = 0; nStart < report.size();) {
        size_t nEnd = report.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = report.size();
        std::string line = report.substr(nStart, nEnd - nStart);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty() && told.insert(line).second)
            strReport += CString(line.c_str()) + "\n";
        nStart = nEnd + 1;
    }
    strReport.TrimRight();
    strError.Format("HTML Tidy does not take some of the options in \"%s\":\n\n%s\n\nThe page shows Tidy's defaults "
                    "for them; the file is kept as it is unless you change an option.",
                    lpszFile, strReport.GetString());
    return FALSE;
}

std::vector<CTidyOptionInfo> ReadTidyOptions(LPCSTR lpszFile)
{
    std::vector<CTidyOptionInfo> options;
    TidyDocument tidy;
    TidyBuffer errors = {};
    tidyBufInit(&errors);
    tidySetErrorBuffer(tidy.doc, &errors);
    // Loading a file, Tidy also works out some options from others (no
    // indent gives an indent of 0 spaces, XHTML output gives XML output).
    // Those are not the file's: an option the file does not set shows its
    // default, so that writing the page back writes only what was set.
    // (A file whose names cannot be read shows every value as loaded.)
    TidyDocument defaults;
    std::set<CString> setInFile;
    std::vector<CFileSetting> fileSettings;
    bool bNamesKnown = false;
    if (lpszFile != NULL && FileExists(lpszFile)) {
        LoadTidyOptionFile(tidy.doc, lpszFile);
        bNamesKnown = ReadFileSettings(lpszFile, fileSettings);
        for (const CFileSetting& setting : fileSettings)
            setInFile.insert(setting.name);
    }
    // A number or switch the file sets is what its own line gives: Tidy
    // works some out from others while loading (no indent: an indent of 0
    // spaces, whatever the file asks), and writing that back would lose the
    // file's own.
    TidyDocument own;
    tidySetErrorBuffer(own.doc, &errors);
    for (const CFileSetting& setting : fileSettings) {
        TidyOption opt = tidyGetOptionByName(own.doc, setting.name);
        if (opt != NULL && tidyOptGetPickList(opt) == NULL &&
            (tidyOptGetType(opt) == TidyInteger || tidyOptGetType(opt) == TidyBoolean))
            tidyOptParseValue(own.doc, setting.name, setting.value.c_str());
    }
    // A text beyond ASCII the file sets (the last line that sets it wins):
    // taken from its bytes, as Tidy does not read it whole.
    auto ownText = [&](const CString& name, CString& text) {
        for (auto it = fileSettings.rbegin(); it != fileSettings.rend(); ++it) {
            if (it->name != name)
                continue;
            // Tidy has a plain text whole, unless it is longer than it reads.
            const std::string value = TextValue(it->value);
            if (IsAscii(CString(value.c_str())) && (CountCharacters(value) <= kTidyTextMax || IsListOption(name)))
                return false;
            text = CString(value.c_str(), (int)value.size());
            return true;
        }
        return false;
    };
    TidyOption modeOpt = tidyGetOptionByName(tidy.doc, kDoctypeMode);
    for (TidyIterator it = tidyGetOptionList(tidy.doc); it != NULL;) {
        TidyOption opt = tidyGetNextOption(tidy.doc, &it);
        if (opt == NULL)
            continue;
        TidyOptionId id = tidyOptGetId(opt);
        if (id == TidyUnknownOption || opt == modeOpt)
            continue;
        CTidyOptionInfo info;
        info.nId = (int)id;
        info.name = tidyOptGetName(opt);
        info.nCategory = MapTidyCategory((int)tidyOptGetCategory(opt));
        if (info.nCategory == TIDY_PAGE_UNLISTED)
            continue;
        info.nKind = (int)tidyOptGetType(opt);
        for (TidyIterator pick = tidyOptGetPickList(opt); pick != NULL;) {
            ctmbstr psz = tidyOptGetNextPick(opt, &pick);
            if (psz != NULL)
                info.picks.push_back(psz);
        }
        // "doctype" shows the mode ("auto", "strict" ...) unless the mode
        // is "user", where its own text is the doctype: shown in quotes, as
        // the file has it and as Tidy takes it back. (Tidy names the mode
        // for the doctype's current pick, so the text is asked for itself.)
        const bool bDoctype = info.name == kDoctype && modeOpt != NULL;
        TidyDoc source = bDoctype || !bNamesKnown || setInFile.count(info.name) != 0 ? tidy.doc : defaults.doc;
        if (source == tidy.doc && !bDoctype && bNamesKnown && info.picks.empty() &&
            (info.nKind == TIDY_OPTION_INTEGER || info.nKind == TIDY_OPTION_BOOLEAN))
            source = own.doc;
        if (bDoctype) {
            CString mode = ValueText(tidy.doc, modeOpt);
            ctmbstr pszOwn = mode == "user" ? tidyOptGetValue(tidy.doc, id) : NULL;
            CString own = pszOwn != NULL ? pszOwn : "";
            if (mode == "user")
                ownText(info.name, own);
            info.value = !own.IsEmpty() ? "\"" + own + "\"" : mode;
            if (info.picks.empty())
                for (TidyIterator pick = tidyOptGetPickList(modeOpt); pick != NULL;)
                    if (ctmbstr psz = tidyOptGetNextPick(modeOpt, &pick))
                        info.picks.push_back(psz);
        } else {
            info.value = ValueText(source, opt);
            if (info.nKind == TIDY_OPTION_STRING && info.picks.empty() && source == tidy.doc)
                ownText(info.name, info.value);
        }
        info.nValue = IntValue(source, id);
        info.bValue = tidyOptGetBool(source, id) ? TRUE : FALSE;
        ctmbstr pszDoc = tidyOptGetDoc(tidy.doc, opt);
        info.doc = TidyDocToPlainText(pszDoc);
        options.push_back(info);
    }
    tidyBufFree(&errors);
    return options;
}

BOOL WriteTidyOptions(LPCSTR lpszFile, const std::vector<std::pair<CString, CString>>& values, CString& strError)
{
    strError.Empty();
    TidyDocument tidy;
    TidyBuffer errors = {};
    tidyBufInit(&errors);
    tidySetErrorBuffer(tidy.doc, &errors);
    BOOL bOk = TRUE;
    TidyOption modeOpt = tidyGetOptionByName(tidy.doc, kDoctypeMode);
    std::vector<CStandIn> standIns;
    size_t nTags = 0;
    for (const auto& v : values) {
        TidyOption opt = tidyGetOptionByName(tidy.doc, v.first);
        if (!IsUtf8Text(v.second)) {
            strError.Format("The value of the option \"%s\" is not valid text: its bytes are not UTF-8.",
                            v.first.GetString());
            bOk = FALSE;
            break;
        }
        // A value equal to the library's default needs no setting (and the
        // file keeps only values that differ from the defaults).
        if (opt != NULL) {
            CString current = v.first == kDoctype && modeOpt != NULL ? ValueText(tidy.doc, modeOpt)
                                                                     : ValueText(tidy.doc, opt);
            if (current == v.second)
                continue;
        }
        CString value = v.second;
        // Only text options (a doctype of the user's own included) take
        // letters beyond ASCII as they are; Tidy judges any other value.
        const bool bText = opt != NULL && (v.first == kDoctype || (tidyOptGetType(opt) == TidyString &&
                                                                   tidyOptGetPickList(opt) == NULL));
        if (bText && !IsListOption(v.first)) {
            std::string text(value.GetString(), value.GetLength());
            if (v.first == kDoctype && text.size() >= 2 && text.front() == '"' && text.back() == '"')
                text = text.substr(1, text.size() - 2);
            const int nCharacters = CountCharacters(text);
            if (nCharacters > kTidyTextMax) {
                strError.Format("The value of the option \"%s\" is %d characters long; HTML Tidy reads at most %d.",
                                v.first.GetString(), nCharacters, kTidyTextMax);
                bOk = FALSE;
                break;
            }
        }
        // Tidy reads a text that begins with a quote as the text inside
        // the quotes ("\"Photo\" of me" as "Photo"), and its writer puts it
        // down as it is: such a text goes into the file in the other kind
        // of quotes, which Tidy takes away again.
        CString trimmed = value;
        trimmed.TrimLeft(" \t");
        if (bText && !IsListOption(v.first) && v.first != kDoctype && !trimmed.IsEmpty() &&
            (trimmed[0] == '"' || trimmed[0] == '\'')) {
            const char chWrap = trimmed[0] == '"' ? '\'' : '"';
            if (value.Find(chWrap) >= 0) {
                strError.Format("The value of the option \"%s\" begins with a quote and holds both kinds of quotes; "
                                "HTML Tidy cannot read it back whole.",
                                v.first.GetString());
                bOk = FALSE;
                break;
            }
            CStandIn standIn = {StandInToken(standIns.size()),
                                chWrap + std::string(value.GetString(), value.GetLength()) + chWrap};
            value = standIn.token.c_str();
            standIns.push_back(standIn);
        } else if (bText && !IsAscii(value)) {
            CStandIn standIn = {StandInToken(standIns.size()), std::string(value.GetString(), value.GetLength())};
            const bool bQuoted = v.first == kDoctype && value.GetLength() >= 2 && value[0] == '"' &&
                                 value[value.GetLength() - 1] == '"';
            if (bQuoted) // the quotes tell Tidy it is a doctype of the user's own
                standIn.value = standIn.value.substr(1, standIn.value.size() - 2);
            value = bQuoted ? CString(("\"" + standIn.token + "\"").c_str()) : CString(standIn.token.c_str());
            standIns.push_back(standIn);
        }
        if (!NumberDigitsWithinBounds(tidy.doc, v.first, std::string(value.GetString(), value.GetLength()), strError)) {
            bOk = FALSE;
            break;
        }
        if (IsTagList(v.first)) {
            nTags += CountTags(std::string(v.second.GetString(), v.second.GetLength()));
            if (!TagsWithinBound(nTags, v.first, strError)) {
                bOk = FALSE;
                break;
            }
        }
        if (opt == NULL || !tidyOptParseValue(tidy.doc, v.first, value)) {
            strError.Format("The value \"%s\" of the option \"%s\" is not valid.", v.second.GetString(),
                            v.first.GetString());
            bOk = FALSE;
            break;
        }
    }
    // The mode "user" without a doctype of its own would have Tidy write a
    // doctype it does not have (it fails on that); the doctype is asked for.
    if (bOk && modeOpt != NULL && ValueText(tidy.doc, modeOpt) == "user") {
        ctmbstr pszOwn = tidyOptGetValue(tidy.doc, TidyDoctype);
        if (pszOwn == NULL || *pszOwn == '\0') {
            strError = "The doctype \"user\" needs the doctype itself, in double quotes (for example "
                       "\"-//W3C//DTD XHTML 1.1//EN\").";
            bOk = FALSE;
        }
    }
    if (bOk)
        bOk = CheckTidyOptionBounds(tidy.doc, strError);
    tidyBufFree(&errors);
    if (!bOk)
        return FALSE;
    // Tidy's own file writer does not tell of a failed write: it writes
    // into memory, and the safe writer puts that on the disk (every write
    // checked, the file replaced only when complete, a read-only one never).
    if (IsFileReadOnly(lpszFile)) {
        strError.Format("The options could not be written: \"%s\" is read-only.", lpszFile);
        return FALSE;
    }
    TidyBuffer written = {};
    tidyBufInit(&written);
    TidyOutputSink sink;
    tidyInitOutputBuffer(&sink, &written);
    const int rc = tidyOptSaveSink(tidy.doc, &sink);
    std::string text = written.bp != NULL ? std::string((const char*)written.bp, written.size) : std::string();
    tidyBufFree(&written);
    if (rc < 0 || !PutValuesBack(text, standIns)) {
        strError.Format("The options could not be written to \"%s\".", lpszFile);
        return FALSE;
    }
    if (!WriteFileSafely(lpszFile, text.data(), text.size())) {
        strError.Format("The options could not be written to \"%s\": %s", lpszFile,
                        fx::SystemErrorText(::GetLastError()).GetString());
        return FALSE;
    }
    return TRUE;
}
