// lexerconfig.cpp - reading and writing the "*.config" language files.
#include "lexerconfig.h"
#include "apphelpers.h"
#include "textfile.h"
#include "xmlfile.h"

#include <fx/file.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

// ===========================================================================
// CLexerStyle

CLexerStyle::CLexerStyle()
    : fore(RGB(0, 0, 0)), back(GetDefaultHexColour()), style(32), name("Default"), eolFilled(0), element(-1),
      changed(0)
{
}

CLexerStyle::CLexerStyle(LPCSTR lpszName, int nStyle, COLORREF clrFore, COLORREF clrBack, BOOL bEolFilled)
    : fore(clrFore), back(clrBack), style(nStyle), name(lpszName), eolFilled(bEolFilled ? 1 : 0), element(-1),
      changed(0)
{
}

// ===========================================================================
// CLexerConfig

CLexerConfig::CLexerConfig(int bLoaded)
    : m_keywordCount(0), m_loaded(bLoaded), m_modified(0), m_menuText("Text"),
      m_extensions(".*"), m_commentStart("/"), m_commentEnd("/"), m_lineComment("//"), m_isDefault(0),
      m_defaultChanged(0), m_lexerId(-1), m_autoNest(0)
{
}

void CLexerConfig::AddKeywords(LPCSTR lpszKeywords)
{
    if (m_keywordCount < MAX_KEYWORDS)
        m_keywords[m_keywordCount++] = lpszKeywords;
}

void CLexerConfig::SetComments(LPCSTR lpszStart, LPCSTR lpszEnd, LPCSTR lpszLine)
{
    m_commentStart = lpszStart;
    m_commentEnd = lpszEnd;
    m_lineComment = lpszLine;
}

void CLexerConfig::AddStyle(LPCSTR lpszName, int nStyle, LPCSTR lpszFore, LPCSTR lpszBack, BOOL bEolFilled,
                            int nElement)
{
    if (m_styles.size() >= (size_t)MAX_STYLES)
        return;
    m_styles.emplace_back(lpszName, nStyle, HexToColour(lpszFore), HexToColour(lpszBack), bEolFilled);
    m_styles.back().element = nElement;
}

CLexerStyle CLexerConfig::GetStyle(int i) const
{
    if (i < 0 || i >= GetStyleCount())
        return CLexerStyle();
    return m_styles[(size_t)i];
}

CString CLexerConfig::GetKeywords(int i) const
{
    if (i < 0 || i >= m_keywordCount)
        return CString();
    return m_keywords[i];
}

void CLexerConfig::SetStyleFore(int i, COLORREF clr)
{
    m_modified = 1;
    if (i >= 0 && i < GetStyleCount()) {
        m_styles[(size_t)i].fore = clr;
        m_styles[(size_t)i].changed |= CLexerStyle::FORE_CHANGED;
    }
}

void CLexerConfig::SetStyleBack(int i, COLORREF clr)
{
    m_modified = 1;
    if (i >= 0 && i < GetStyleCount()) {
        m_styles[(size_t)i].back = clr;
        m_styles[(size_t)i].changed |= CLexerStyle::BACK_CHANGED;
    }
}

void CLexerConfig::SetDefault(int bDefault)
{
    m_modified = 1;
    m_defaultChanged = 1;
    m_isDefault = bDefault;
}

bool CLexerConfig::MatchesExtension(LPCSTR lpszExt) const
{
    if (lpszExt == NULL)
        return false;
    int nStart = 0;
    const int nLength = m_extensions.GetLength();
    while (nStart <= nLength) {
        int nEnd = m_extensions.Find(';', nStart);
        if (nEnd < 0)
            nEnd = nLength;
        // Blanks around a token are no part of it: a list edited by hand
        // as ".cpp; .ino", or wrapped over lines, still names ".ino".
        CString token = m_extensions.Mid(nStart, nEnd - nStart);
        token.Trim(" \t\r\n");
        if (!token.IsEmpty() && token.CompareNoCase(lpszExt) == 0)
            return true;
        nStart = nEnd + 1;
    }
    return false;
}

namespace {

// The text of an element: its first child when that is text, else "".
CString ElementText(const TiXmlElement* pElement)
{
    if (pElement == NULL)
        return CString();
    const char* psz = pElement->GetText();
    return CString(psz ? psz : "");
}

CString ChildText(const TiXmlHandle& parent, const char* pszName)
{
    return ElementText(parent.FirstChild(pszName).ToElement());
}

// The text of a file that reader or writer could not load.
CString LoadErrorText(LPCSTR lpszPath, LPCSTR lpszError)
{
    CString text;
    text.Format("Could not load config file '%s'. Error='%s'.", lpszPath ? lpszPath : "", lpszError);
    return text;
}

// --- the places of a language file's bytes the writer changes -------------

struct AttributeSpan {
    std::string name;
    size_t valueStart, valueEnd; // the value, between its quotes
};

struct TagPlace {
    size_t start = 0;   // at '<'
    size_t attrEnd = 0; // at the '/' of "/>" or the '>' that ends the tag
    size_t end = 0;     // after the tag
    bool empty = false; // "<NAME ... />"
    size_t close = 0;   // the end tag's '<' (an element that is not empty)
    std::vector<AttributeSpan> attributes;

    const AttributeSpan* Find(const char* pszName) const
    {
        for (const AttributeSpan& a : attributes)
            if (a.name == pszName)
                return &a;
        return nullptr;
    }
};

struct ConfigPlaces {
    bool root = false;             // a PROPERTIES element at the top
    size_t rootClose = 0;          // its end tag's '<'
    std::vector<TagPlace> colours; // the COLOUR elements of its first COLOURS
    bool hasDefault = false;
    TagPlace defaultTag; // its first DEFAULT
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Steps over a comment, CDATA section, processing instruction or
// declaration starting at pos; npos when it is not closed, pos itself when
// none starts there.
size_t SkipSpecial(const std::string& text, size_t pos)
{
    static const struct {
        const char* open;
        const char* close;
    } kSpecial[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (const auto& k : kSpecial) {
        if (text.compare(pos, strlen(k.open), k.open) != 0)
            continue;
        const size_t end = text.find(k.close, pos + strlen(k.open));
        return end == std::string::npos ? end : end + strlen(k.close);
    }
    if (text.compare(pos, 2, "<!") != 0)
        return pos;
    // A declaration, with any [...] inside.
    int nDepth = 0;
    for (pos += 2; pos < text.size() && (text[pos] != '>' || nDepth > 0); ++pos)
        nDepth += text[pos] == '[' ? 1 : text[pos] == ']' ? -1 : 0;
    return pos < text.size() ? pos + 1 : std::string::npos;
}

// Reads the attributes of a start tag from p (just after its name) into
// tag; false for a tag the walk cannot follow.
bool ReadTagAttributes(const std::string& text, size_t p, TagPlace& tag)
{
    const size_t n = text.size();
    for (;;) {
        while (p < n && IsXmlSpace(text[p]))
            ++p;
        if (p >= n)
            return false;
        if (text[p] == '>' || text.compare(p, 2, "/>") == 0)
            break;
        AttributeSpan attribute;
        const size_t nameStart = p;
        while (p < n && !IsXmlSpace(text[p]) && text[p] != '=' && text[p] != '>' && text[p] != '/')
            ++p;
        attribute.name = text.substr(nameStart, p - nameStart);
        while (p < n && IsXmlSpace(text[p]))
            ++p;
        if (attribute.name.empty() || p >= n || text[p] != '=')
            return false;
        for (++p; p < n && IsXmlSpace(text[p]);)
            ++p;
        if (p >= n || (text[p] != '"' && text[p] != '\''))
            return false;
        const size_t valueEnd = text.find(text[p], p + 1);
        if (valueEnd == std::string::npos)
            return false;
        attribute.valueStart = p + 1;
        attribute.valueEnd = valueEnd;
        tag.attributes.push_back(attribute);
        p = valueEnd + 1;
    }
    tag.attrEnd = p;
    tag.empty = text[p] == '/';
    tag.end = p + (tag.empty ? 2 : 1);
    return true;
}

// Walks the markup of a language file and finds where its first PROPERTIES
// ends, its COLOUR elements and its DEFAULT element stand. False for markup
// the walk cannot follow (the writer then changes nothing).
bool FindConfigPlaces(const std::string& text, ConfigPlaces& places)
{
    enum Kind { OTHER, ROOT, COLOURS, COLOUR, DEFAULT };
    std::vector<std::pair<std::string, Kind>> open; // the elements the walk stands in
    bool bSeenColours = false;
    for (size_t pos = text.find('<'); pos != std::string::npos; pos = text.find('<', pos)) {
        const size_t start = pos;
        pos = SkipSpecial(text, start);
        if (pos == std::string::npos)
            return false;
        if (pos != start)
            continue;
        const bool bEndTag = text.compare(pos, 2, "</") == 0;
        size_t p = pos + (bEndTag ? 2 : 1);
        const size_t nameStart = p;
        while (p < text.size() && !IsXmlSpace(text[p]) && text[p] != '>' && text[p] != '/')
            ++p;
        const std::string name = text.substr(nameStart, p - nameStart);
        if (name.empty())
            return false;
        if (bEndTag) {
            p = text.find('>', p);
            if (p == std::string::npos || open.empty() || open.back().first != name)
                return false;
            const Kind kind = open.back().second;
            open.pop_back();
            if (kind == ROOT)
                places.rootClose = start;
            else if (kind == COLOUR)
                places.colours.back().close = start;
            else if (kind == DEFAULT)
                places.defaultTag.close = start;
            pos = p + 1;
            continue;
        }
        TagPlace tag;
        tag.start = start;
        if (!ReadTagAttributes(text, p, tag))
            return false;
        const Kind parent = open.empty() ? OTHER : open.back().second;
        Kind kind = OTHER;
        if (open.empty() && !places.root && name == "PROPERTIES") {
            kind = ROOT;
            places.root = true;
        } else if (parent == ROOT && name == "COLOURS" && !bSeenColours) {
            kind = COLOURS;
            bSeenColours = true;
        } else if (parent == COLOURS && name == "COLOUR") {
            kind = COLOUR;
            places.colours.push_back(tag);
        } else if (parent == ROOT && name == "DEFAULT" && !places.hasDefault) {
            kind = DEFAULT;
            places.hasDefault = true;
            places.defaultTag = tag;
        }
        if (!tag.empty)
            open.emplace_back(name, kind);
        pos = tag.end;
    }
    return open.empty() && places.root;
}

// One change of the file's bytes: [start, end) becomes text.
struct ByteEdit {
    size_t start, end;
    std::string text;
};

// A changed colour: its attribute's value replaced, or the attribute added
// at the end of the tag.
void EditAttribute(const TagPlace& tag, const char* pszName, const CString& value, std::vector<ByteEdit>& edits)
{
    if (const AttributeSpan* pAttr = tag.Find(pszName))
        edits.push_back({pAttr->valueStart, pAttr->valueEnd, value.GetString()});
    else
        edits.push_back({tag.attrEnd, tag.attrEnd, std::string(" ") + pszName + "=\"" + value.GetString() + "\""});
}

} // namespace

BOOL CLexerConfig::SaveConfigFile() const
{
    if (m_filePath.IsEmpty())
        return FALSE;
    DWORD dwAttrs = ::GetFileAttributesA(m_filePath);
    if (dwAttrs == INVALID_FILE_ATTRIBUTES || (dwAttrs & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    TiXmlDocument doc;
    CString error;
    if (!LoadXmlFile(doc, m_filePath, error, true)) {
        ::OutputDebugStringA(LoadErrorText(m_filePath, error));
        return FALSE;
    }
    std::string text;
    ConfigPlaces places;
    if (!fx::ReadWholeFile(m_filePath, text) || !FindConfigPlaces(text, places))
        return FALSE;
    // The COLOUR elements as the reader sees them: a changed style must still
    // stand where it was read, under the name it was read with (else the
    // file changed meanwhile, or the walk and the reader disagree, and
    // nothing is written).
    std::vector<const TiXmlElement*> colours;
    for (const TiXmlElement* pColour =
             TiXmlHandle(&doc).FirstChild("PROPERTIES").FirstChild("COLOURS").FirstChild("COLOUR").ToElement();
         pColour != NULL; pColour = pColour->NextSiblingElement("COLOUR"))
        colours.push_back(pColour);
    if (colours.size() != places.colours.size())
        return FALSE;

    std::vector<ByteEdit> edits;
    for (int i = 0; i < GetStyleCount(); ++i) {
        const CLexerStyle& style = m_styles[(size_t)i];
        if (style.changed == 0)
            continue;
        if (style.element < 0 || (size_t)style.element >= colours.size() ||
            ElementText(colours[(size_t)style.element]) != style.name)
            return FALSE;
        const TagPlace& tag = places.colours[(size_t)style.element];
        if (style.changed & CLexerStyle::FORE_CHANGED)
            EditAttribute(tag, "HEXFORE", ColourToHex(style.fore), edits);
        if (style.changed & CLexerStyle::BACK_CHANGED)
            EditAttribute(tag, "HEXBACK", ColourToHex(style.back), edits);
    }
    if (m_defaultChanged) {
        const std::string flag = m_isDefault == 1 ? "Y" : "N";
        const TagPlace& tag = places.defaultTag;
        if (!places.hasDefault) {
            const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
            edits.push_back({places.rootClose, places.rootClose, "<DEFAULT>" + flag + "</DEFAULT>" + eol});
        } else if (tag.empty) {
            edits.push_back({tag.start, tag.end, "<DEFAULT>" + flag + "</DEFAULT>"});
        } else {
            edits.push_back({tag.end, tag.close, flag});
        }
    }
    if (edits.empty())
        return TRUE;
    // From the back, so the places before each edit stay where they were.
    std::sort(edits.begin(), edits.end(), [](const ByteEdit& a, const ByteEdit& b) { return a.start > b.start; });
    for (const ByteEdit& e : edits)
        text.replace(e.start, e.end - e.start, e.text);
    return WriteFileSafely(m_filePath, text.data(), text.size());
}

// ===========================================================================
// CLexerConfigList

CLexerConfigList::CLexerConfigList()
{
    m_folder.Format("%s\\Config", GetAppDataFolder().GetString());
}

CLexerConfig CLexerConfigList::MakeFallback()
{
    CLexerConfig config(0);
    config.SetAutoNest(0);
    config.SetLexerId(-1);
    config.SetMenuText("Text");
    config.SetExtensions(".*");
    config.SetLexerName("");
    config.AddStyle("Default", 0, "#000000", "#FFFFFF", FALSE);
    config.SetComments("", "", "'");
    return config;
}

BOOL CLexerConfigList::LoadAll(LPCSTR lpszFolder)
{
    m_configs.clear();
    if (lpszFolder != NULL)
        m_folder = lpszFolder;

    // The names are sorted, so the order of the View As menu and the winner
    // of an extension that two files claim do not depend on how the file
    // system lists the folder.
    std::vector<CString> names;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileA(m_folder + "\\*.config", &fd);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            CString name(fd.cFileName);
            if (name.GetLength() < 7 || name.Right(7).CompareNoCase(".config") != 0)
                continue;
            names.push_back(name);
        } while (::FindNextFileA(hFind, &fd));
        ::FindClose(hFind);
    }
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) {
        int n = a.CompareNoCase(b);
        return n != 0 ? n < 0 : a.Compare(b) < 0;
    });
    for (const CString& name : names)
        LoadConfigFile(m_folder + "\\" + name);
    return names.empty() ? FALSE : TRUE;
}

BOOL CLexerConfigList::LoadConfigFile(LPCSTR lpszPath)
{
    // A file nested too deep for the parser is refused like one that does
    // not parse. One a text editor saved in UTF-16 or in the system's code
    // page is read as its text in UTF-8, which the menus and the lexer take.
    TiXmlDocument doc;
    CString error;
    if (!LoadXmlFile(doc, lpszPath, error, true)) {
        m_lastError = LoadErrorText(lpszPath, error);
        ::OutputDebugStringA(m_lastError);
        return FALSE;
    }
    TiXmlHandle root = TiXmlHandle(&doc).FirstChild("PROPERTIES");

    CLexerConfig config(1);
    config.SetFilePath(lpszPath);
    config.SetMenuText(ChildText(root, "MENU"));
    config.SetExtensions(ChildText(root, "EXTENSION"));
    config.SetLexerName(ChildText(root, "LEXER"));
    int nLexerId = -1;
    if (sscanf(ChildText(root, "LEXERID").GetString(), "%d", &nLexerId) != 1)
        nLexerId = -1;
    config.SetLexerId(nLexerId);
    config.SetAutoNest(ChildText(root, "AUTONEST").CompareNoCase("Y") == 0 ? 1 : 0);
    config.SetIsDefault(ChildText(root, "DEFAULT").CompareNoCase("Y") == 0 ? 1 : 0);

    for (TiXmlElement* pKeyword = root.FirstChild("KEYWORDS").FirstChild("KEYWORD").ToElement(); pKeyword;
         pKeyword = pKeyword->NextSiblingElement("KEYWORD")) {
        const TiXmlNode* pFirst = pKeyword->FirstChild();
        if (pFirst == NULL)
            continue; // no content: takes no index
        config.AddKeywords(pFirst->ToText() ? pFirst->Value() : "");
    }

    int nElement = -1;
    for (TiXmlElement* pColour = root.FirstChild("COLOURS").FirstChild("COLOUR").ToElement(); pColour;
         pColour = pColour->NextSiblingElement("COLOUR")) {
        ++nElement;
        const char* pszStyle = pColour->Attribute("STYLE");
        const char* pszFore = pColour->Attribute("HEXFORE");
        const char* pszBack = pColour->Attribute("HEXBACK");
        const char* pszEol = pColour->Attribute("EOLFILLED");
        if (pszStyle == NULL || *pszStyle == '\0' || pszFore == NULL || *pszFore == '\0')
            continue;
        // The editing component has styles 0 to 255; a number outside that
        // range would make it grow its style table without bound.
        long nStyle = strtol(pszStyle, NULL, 10);
        if (nStyle < 0 || nStyle > 255)
            continue;
        config.AddStyle(ElementText(pColour), (int)nStyle, pszFore, pszBack ? pszBack : "",
                        pszEol != NULL && strcmp(pszEol, "True") == 0, nElement);
    }

    config.SetComments(ChildText(root.FirstChild("COMMENT"), "GROUPSTART"),
                       ChildText(root.FirstChild("COMMENT"), "GROUPEND"),
                       ChildText(root.FirstChild("COMMENT"), "LINE"));

    if (config.GetStyleCount() > 0)
        m_configs.push_back(std::move(config));
    return TRUE;
}

CLexerConfig CLexerConfigList::GetAt(int i) const
{
    if (i < 0 || i >= (int)m_configs.size())
        return MakeFallback();
    return m_configs[(size_t)i];
}

void CLexerConfigList::Replace(int i, const CLexerConfig& config)
{
    if (i >= 0 && i < (int)m_configs.size())
        m_configs[(size_t)i] = config;
}

int CLexerConfigList::FindDefaultIndex() const
{
    int nWildcard = -1;
    for (int i = 0; i < (int)m_configs.size(); ++i) {
        const CLexerConfig& config = m_configs[(size_t)i];
        if (nWildcard < 0 && config.MatchesExtension(".*"))
            nWildcard = i;
        if (config.IsDefault())
            return i;
    }
    return nWildcard >= 0 ? nWildcard : 0;
}

int CLexerConfigList::FindIndexForExtension(LPCSTR lpszExt) const
{
    for (int i = 0; i < (int)m_configs.size(); ++i)
        if (m_configs[(size_t)i].MatchesExtension(lpszExt))
            return i;
    return FindDefaultIndex();
}
