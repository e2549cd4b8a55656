// tidyoptions.cpp - HTML Tidy's options for the option pages.
#include "tidyoptions.h"

#include "apphelpers.h"
#include "textfile.h"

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

// Tidy keeps "no limit" (a wrap margin of 0 in its files) as the largest
// number.
const unsigned long kTidyNoLimit = 0x7FFFFFFF;

long IntValue(TidyDoc doc, TidyOptionId id)
{
    unsigned long n = tidyOptGetInt(doc, id);
    return n == kTidyNoLimit ? 0 : (long)n;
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

// The names of the options an option file sets itself (lower case): a line
// that starts with a name (not a comment, not the continuation of a value).
// False when the file cannot be read.
bool NamesSetInFile(LPCSTR lpszFile, std::set<CString>& names)
{
    std::string text;
    if (!fx::ReadWholeFile(lpszFile, text))
        return false;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        size_t n = pos;
        while (n < end && (isalnum((unsigned char)text[n]) || text[n] == '-'))
            n++;
        if (n > pos && isalpha((unsigned char)text[pos])) {
            CString name(text.c_str() + pos, (int)(n - pos));
            name.MakeLower();
            names.insert(name);
        }
        pos = end + 1;
    }
    return true;
}

// Whether text is UTF-8 throughout (Tidy's writer fails on anything else).
bool IsUtf8Text(const CString& text)
{
    return text.IsEmpty() ||
           ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.GetString(), text.GetLength(), NULL, 0) > 0;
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

const char* const kTagLists[] = {"new-blocklevel-tags", "new-inline-tags", "new-empty-tags", "new-pre-tags"};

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

BOOL CheckTidyOptionBounds(TidyDoc doc, CString& strError)
{
    strError.Empty();
    for (TidyIterator it = tidyGetOptionList(doc); it != NULL;) {
        TidyOption opt = tidyGetNextOption(doc, &it);
        if (opt == NULL || tidyOptGetType(opt) != TidyInteger || tidyOptGetPickList(opt) != NULL)
            continue;
        const char* pszName = tidyOptGetName(opt);
        size_t i = 0;
        while (kNumberBounds[i].name != NULL && strcmp(kNumberBounds[i].name, pszName) != 0)
            ++i;
        const unsigned long nValue = tidyOptGetInt(doc, tidyOptGetId(opt));
        const long n = nValue == kTidyNoLimit ? 0 : (long)nValue;
        if (nValue > (unsigned long)LONG_MAX || n < kNumberBounds[i].nMin || n > kNumberBounds[i].nMax) {
            strError.Format("The option \"%s\" is %lu; it must be from %ld to %ld.", pszName, nValue,
                            kNumberBounds[i].nMin, kNumberBounds[i].nMax);
            return FALSE;
        }
    }
    size_t nTags = 0;
    for (const char* pszList : kTagLists) {
        TidyOption opt = tidyGetOptionByName(doc, pszList);
        if (opt == NULL)
            continue;
        for (TidyIterator it = tidyOptGetDeclTagList(doc); it != NULL;)
            if (tidyOptGetNextDeclTag(doc, tidyOptGetId(opt), &it) != NULL)
                ++nTags;
    }
    if (nTags > TIDY_DECLARED_TAGS_MAX) {
        strError.Format("The options declare %zu new tags; at most %d are allowed.", nTags, TIDY_DECLARED_TAGS_MAX);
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
    bool bNamesKnown = false;
    if (lpszFile != NULL && FileExists(lpszFile)) {
        tidyLoadConfig(tidy.doc, lpszFile);
        bNamesKnown = NamesSetInFile(lpszFile, setInFile);
    }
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
        if (bDoctype) {
            CString mode = ValueText(tidy.doc, modeOpt);
            ctmbstr pszOwn = mode == "user" ? tidyOptGetValue(tidy.doc, id) : NULL;
            info.value = pszOwn != NULL && *pszOwn != '\0' ? "\"" + CString(pszOwn) + "\"" : mode;
            if (info.picks.empty())
                for (TidyIterator pick = tidyOptGetPickList(modeOpt); pick != NULL;)
                    if (ctmbstr psz = tidyOptGetNextPick(modeOpt, &pick))
                        info.picks.push_back(psz);
        } else {
            info.value = ValueText(source, opt);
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
        if (bText && !IsAscii(value)) {
            CStandIn standIn = {StandInToken(standIns.size()), std::string(value.GetString(), value.GetLength())};
            const bool bQuoted = v.first == kDoctype && value.GetLength() >= 2 && value[0] == '"' &&
                                 value[value.GetLength() - 1] == '"';
            if (bQuoted) // the quotes tell Tidy it is a doctype of the user's own
                standIn.value = standIn.value.substr(1, standIn.value.size() - 2);
            value = bQuoted ? CString(("\"" + standIn.token + "\"").c_str()) : CString(standIn.token.c_str());
            standIns.push_back(standIn);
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
