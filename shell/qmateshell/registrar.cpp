/*
 * Reads a registry script, a brace-nested text of keys and values, into a tree and then writes or
 * removes that tree. Lexer turns the text into tokens, resolving quotes and %NAME% variables word
 * by word. Parser builds Root and Node trees and reports the first error with its line. Parse must
 * succeed before Register or Unregister has anything to walk. Register stops at the first failure,
 * while Unregister attempts every entry and reports the first failure.
 */
#include "registrar.h"

#include <cctype>
#include <cstdlib>

#include "wide_text.h"

namespace {

// line is the line on which the token starts, used in error messages. kind starts as End.
struct Token {
    enum Kind {
        Word,
        Open,
        Close,
        Equals,
        End
    } kind = End;
    // Set for a word written in quotes. Only bare words can be keywords, root names or type
    // letters.
    bool quoted = false;
    std::string text;
    size_t line = 1;
};

bool IsHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Splits the script into words; quotes and variables are resolved per word.
class Lexer {
public:
    Lexer(const std::string& text, const CRegistryScript::Variables& vars) : m_text(text), m_vars(vars) {}

    // Example: "val 'x' = s 'a''b'" gives the bare word val, the quoted word x, Equals, the bare
    // word s and the quoted word a'b. Returns false only for an unterminated quote or a bad
    // variable.
    bool NextToken(Token& tok, std::string& error)
    {
        SkipSpace();
        tok = Token();
        tok.line = m_line;
        if (m_pos >= m_text.size()) {
            tok.kind = Token::End;
            return true;
        }
        char c = m_text[m_pos];
        // A '{' that begins a class id shape becomes one word rather than a block, so keys named
        // by class ids can be written without quotes.
        if (c == '{' && !StartsGuid()) {
            ++m_pos;
            tok.kind = Token::Open;
            return true;
        }
        if (c == '}') {
            ++m_pos;
            tok.kind = Token::Close;
            return true;
        }
        if (c == '=') {
            ++m_pos;
            tok.kind = Token::Equals;
            return true;
        }
        tok.kind = Token::Word;
        std::string raw;
        if (c == '\'') {
            tok.quoted = true;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size()) {
                    error = "unterminated quoted string";
                    return false;
                }
                char q = m_text[m_pos++];
                // Inside quotes a doubled quote stands for one quote.
                if (q == '\'') {
                    if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
                        raw += '\'';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                // Newlines inside quotes are counted, so later tokens still report the right line.
                if (q == '\n')
                    ++m_line;
                raw += q;
            }
        } else if (c == '{') {
            // A bare class id: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
            size_t close = m_text.find('}', m_pos);
            raw = m_text.substr(m_pos, close + 1 - m_pos);
            m_pos = close + 1;
        } else {
            // A bare word ends at space, a brace, '=' or a quote, so "a=b" gives three tokens.
            while (m_pos < m_text.size()) {
                char w = m_text[m_pos];
                if (std::isspace(static_cast<unsigned char>(w)) || w == '{' || w == '}' || w == '=' || w == '\'')
                    break;
                raw += w;
                ++m_pos;
            }
        }
        // Substitution runs after quotes are resolved, so variables work inside quotes too. Text
        // that comes from a variable's value is not scanned again.
        return Substitute(raw, tok.text, error);
    }

private:
    void SkipSpace()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) {
            if (m_text[m_pos] == '\n')
                ++m_line;
            ++m_pos;
        }
    }

    // '{' opens a block unless it starts a bare class id.
    bool StartsGuid() const
    {
        // 38 characters: each X must be a hex digit in either case, and the braces and hyphens sit
        // at fixed places.
        static const char kShape[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
        const size_t n = sizeof(kShape) - 1;
        if (m_pos + n > m_text.size())
            return false;
        for (size_t i = 0; i < n; ++i) {
            char want = kShape[i], have = m_text[m_pos + i];
            if (want == 'X' ? !IsHex(have) : have != want)
                return false;
        }
        return true;
    }

    // %NAME% becomes the variable's value and %% becomes a single %. An unknown name or a missing
    // closing % fails. Example: "%MODULE%,1" with MODULE set to C:\q.dll gives "C:\q.dll,1".
    bool Substitute(const std::string& raw, std::string& out, std::string& error) const
    {
        out.clear();
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '%') {
                out += raw[i];
                continue;
            }
            size_t end = raw.find('%', i + 1);
            if (end == std::string::npos) {
                error = "unterminated variable in '" + raw + "'";
                return false;
            }
            std::string name = raw.substr(i + 1, end - i - 1);
            if (name.empty()) {
                out += '%';
            } else {
                auto it = m_vars.find(name);
                if (it == m_vars.end()) {
                    error = "unknown variable %" + name + "%";
                    return false;
                }
                out += it->second;
            }
            i = end;
        }
        return true;
    }

    const std::string& m_text;
    const CRegistryScript::Variables& m_vars;
    size_t m_pos = 0;
    size_t m_line = 1;
};

bool EqualsNoCase(const std::string& a, const char* b)
{
    return lstrcmpiA(a.c_str(), b) == 0;
}

HKEY RootFromName(const std::string& name)
{
    // Short and full root names are both accepted, compared without case. Any other name gives
    // null, which the parser reports.
    static const struct {
        const char* name;
        HKEY key;
    } kRoots[] = {
        {"HKCR", HKEY_CLASSES_ROOT},
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKCU", HKEY_CURRENT_USER},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKLM", HKEY_LOCAL_MACHINE},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKU", HKEY_USERS},
        {"HKEY_USERS", HKEY_USERS},
    };
    for (const auto& r : kRoots)
        if (EqualsNoCase(name, r.name))
            return r.key;
    return nullptr;
}

class Parser {
public:
    Parser(Lexer& lex) : m_lex(lex) {}

    // The script is a sequence of "ROOT { entries }". A root is appended only after its whole
    // block has parsed.
    bool ParseScript(std::vector<CRegistryScript::Root>& roots, std::string& error)
    {
        if (!Advance(error))
            return false;
        while (m_tok.kind != Token::End) {
            if (m_tok.kind != Token::Word || m_tok.quoted)
                return Fail("expected a root key name", error);
            CRegistryScript::Root root;
            root.key = RootFromName(m_tok.text);
            if (!root.key)
                return Fail("unknown root key '" + m_tok.text + "'", error);
            if (!Advance(error))
                return false;
            if (m_tok.kind != Token::Open)
                return Fail("expected '{' after the root key", error);
            if (!Advance(error) || !ParseBlock(root.children, error))
                return false;
            roots.push_back(std::move(root));
        }
        return true;
    }

private:
    bool Advance(std::string& error)
    {
        if (!m_lex.NextToken(m_tok, error)) {
            // The line comes from the failing token, because NextToken sets it before it starts
            // scanning.
            error = "line " + std::to_string(m_tok.line) + ": " + error;
            return false;
        }
        return true;
    }

    bool Fail(const std::string& what, std::string& error)
    {
        error = "line " + std::to_string(m_tok.line) + ": " + what;
        return false;
    }

    // Entries up to and including the closing brace.
    bool ParseBlock(std::vector<CRegistryScript::Node>& nodes, std::string& error)
    {
        // On entry the token after '{' is current. The closing '}' is consumed, so the caller sees
        // the token after it. End of text before '}' reports a missing brace.
        for (;;) {
            if (m_tok.kind == Token::Close)
                return Advance(error);
            if (m_tok.kind != Token::Word)
                return Fail(m_tok.kind == Token::End ? "missing '}'" : "expected a key or value name", error);
            CRegistryScript::Node node;
            if (!ParseEntry(node, error))
                return false;
            nodes.push_back(std::move(node));
        }
    }

    // Shape: any of NoRemove, ForceRemove or val, then a name, an optional "= type data", and an
    // optional block. A later removal keyword overrides an earlier one. A bare val ends up as a
    // keyword, so a name spelled like a keyword must be quoted.
    bool ParseEntry(CRegistryScript::Node& node, std::string& error)
    {
        // Keywords are bare words; a quoted word is always a name.
        while (m_tok.kind == Token::Word && !m_tok.quoted) {
            if (EqualsNoCase(m_tok.text, "NoRemove"))
                node.removal = CRegistryScript::Node::NoRemove;
            else if (EqualsNoCase(m_tok.text, "ForceRemove"))
                node.removal = CRegistryScript::Node::ForceRemove;
            else if (EqualsNoCase(m_tok.text, "val"))
                node.isValue = true;
            else if (EqualsNoCase(m_tok.text, "Delete"))
                return Fail("'Delete' entries are not supported", error);
            else
                break;
            if (!Advance(error))
                return false;
        }
        if (m_tok.kind != Token::Word)
            return Fail("expected a name", error);
        if (node.isValue && node.removal != CRegistryScript::Node::Normal)
            return Fail("a value cannot be NoRemove or ForceRemove", error);
        node.name = m_tok.text;
        // A value may have an empty name, written as ''. It reaches SetData as an empty wide
        // string, which sets the key's default value.
        if (!node.isValue && node.name.empty())
            return Fail("empty key name", error);
        if (!Advance(error))
            return false;
        // A key may have both data, which becomes its default value, and a block of children.
        if (m_tok.kind == Token::Equals) {
            if (!Advance(error) || !ParseData(node, error))
                return false;
        } else if (node.isValue) {
            return Fail("value '" + node.name + "' has no data", error);
        }
        if (m_tok.kind == Token::Open) {
            if (node.isValue)
                return Fail("value '" + node.name + "' cannot hold entries", error);
            if (!Advance(error) || !ParseBlock(node.children, error))
                return false;
        }
        return true;
    }

    // The type letter must be a bare word; the data may be quoted or bare.
    bool ParseData(CRegistryScript::Node& node, std::string& error)
    {
        if (m_tok.kind != Token::Word || m_tok.quoted)
            return Fail("expected a type (s, e or d)", error);
        std::string type = m_tok.text;
        if (!Advance(error))
            return false;
        if (m_tok.kind != Token::Word)
            return Fail("expected data after the type", error);
        node.hasData = true;
        node.data = m_tok.text;
        if (EqualsNoCase(type, "s")) {
            node.type = REG_SZ;
        } else if (EqualsNoCase(type, "e")) {
            node.type = REG_EXPAND_SZ;
        } else if (EqualsNoCase(type, "d")) {
            node.type = REG_DWORD;
            const char* s = node.data.c_str();
            char* end = nullptr;
            // Base 0: "0x10" and "16" give 16, and "010" gives 8 as octal. Trailing text fails,
            // and so do values over 32 bits, including "-1", which strtoull wraps to its maximum.
            unsigned long long v = std::strtoull(s, &end, 0);
            if (node.data.empty() || *end || v > 0xFFFFFFFFull)
                return Fail("bad number '" + node.data + "'", error);
            node.dword = static_cast<DWORD>(v);
        } else {
            return Fail("unsupported type '" + type + "'", error);
        }
        return Advance(error);
    }

    Lexer& m_lex;
    Token m_tok;
};

HRESULT FromWin32(LONG rc)
{
    return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc);
}

// On removal these count as already removed.
bool IsMissing(LONG rc)
{
    return rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND;
}

// Names and data are UTF-8 here and reach the registry through the wide
// functions: a value such as the library's path in a folder named in any
// script is written whole, whatever the code page of the process that
// registers (the registration tool, regsvr32, an installer).
LONG SetData(HKEY key, const std::string* name, const CRegistryScript::Node& node)
{
    // A null name gives a null value name, which sets the key's default value.
    const std::wstring wideName = name ? WideFromUtf8(*name) : std::wstring();
    const wchar_t* valueName = name ? wideName.c_str() : nullptr;
    if (node.type == REG_DWORD)
        return RegSetValueExW(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&node.dword), sizeof(DWORD));
    const std::wstring data = WideFromUtf8(node.data);
    // The size is in bytes and includes the terminating zero: "ab" gives 6.
    return RegSetValueExW(key, valueName, 0, node.type, reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

HRESULT RegisterNodes(HKEY parent, const std::vector<CRegistryScript::Node>& nodes);
HRESULT UnregisterNodes(HKEY parent, const std::vector<CRegistryScript::Node>& nodes);

// Values are set in the parent. Keys are created or opened, so existing contents stay unless
// ForceRemove first deletes the whole old key. The key's data is set next, then the children in
// order.
HRESULT RegisterNode(HKEY parent, const CRegistryScript::Node& node)
{
    if (node.isValue)
        return FromWin32(SetData(parent, &node.name, node));
    const std::wstring name = WideFromUtf8(node.name);
    if (node.removal == CRegistryScript::Node::ForceRemove) {
        RegDeleteTreeW(parent, name.c_str()); // a missing key is fine
        RegDeleteKeyW(parent, name.c_str());
    }
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                              &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return FromWin32(rc);
    HRESULT hr = S_OK;
    if (node.hasData)
        hr = FromWin32(SetData(key, nullptr, node));
    if (SUCCEEDED(hr))
        hr = RegisterNodes(key, node.children);
    RegCloseKey(key);
    return hr;
}

HRESULT RegisterNodes(HKEY parent, const std::vector<CRegistryScript::Node>& nodes)
{
    for (const auto& node : nodes) {
        HRESULT hr = RegisterNode(parent, node);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Values are deleted, and ForceRemove keys go whole. Any other key has its children removed first.
// The key itself is then deleted only when it is Normal and no subkeys remain, so NoRemove keys
// and keys holding others' subkeys survive.
HRESULT UnregisterNode(HKEY parent, const CRegistryScript::Node& node)
{
    const std::wstring name = WideFromUtf8(node.name);
    if (node.isValue) {
        LONG rc = RegDeleteValueW(parent, name.c_str());
        return IsMissing(rc) ? S_OK : FromWin32(rc);
    }
    if (node.removal == CRegistryScript::Node::ForceRemove) {
        LONG rc = RegDeleteTreeW(parent, name.c_str());
        if (IsMissing(rc))
            return S_OK;
        if (rc != ERROR_SUCCESS)
            return FromWin32(rc);
        // Some registries empty the key but leave it; take the key itself too.
        rc = RegDeleteKeyW(parent, name.c_str());
        return IsMissing(rc) ? S_OK : FromWin32(rc);
    }
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ | KEY_WRITE, &key);
    if (IsMissing(rc))
        return S_OK;
    if (rc != ERROR_SUCCESS)
        return FromWin32(rc);
    HRESULT hr = UnregisterNodes(key, node.children);
    // Counted after the children have gone. Values left in the key do not block RegDeleteKeyW.
    DWORD subKeys = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
    RegCloseKey(key);
    if (node.removal == CRegistryScript::Node::Normal && subKeys == 0) {
        rc = RegDeleteKeyW(parent, name.c_str());
        // A key already missing counts as success, and an earlier failure from the children is
        // kept over this result.
        if (SUCCEEDED(hr) && !IsMissing(rc))
            hr = FromWin32(rc);
    }
    return hr;
}

HRESULT UnregisterNodes(HKEY parent, const std::vector<CRegistryScript::Node>& nodes)
{
    // Everything is attempted; the first failure is reported.
    HRESULT result = S_OK;
    for (const auto& node : nodes) {
        HRESULT hr = UnregisterNode(parent, node);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}

} // namespace

// m_roots is cleared first and filled only on success, so after a failed parse Register and
// Unregister do nothing. error is optional.
bool CRegistryScript::Parse(const std::string& text, const Variables& vars, std::string* error)
{
    m_roots.clear();
    std::string message;
    Lexer lex(text, vars);
    Parser parser(lex);
    std::vector<Root> roots;
    if (!parser.ParseScript(roots, message)) {
        if (error)
            *error = message;
        return false;
    }
    m_roots.swap(roots);
    return true;
}

HRESULT CRegistryScript::Register() const
{
    for (const auto& root : m_roots) {
        // Roots are handled in order, and the first failure stops the walk. Entries written before
        // it stay in the registry.
        HRESULT hr = RegisterNodes(root.key, root.children);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CRegistryScript::Unregister() const
{
    HRESULT result = S_OK;
    for (const auto& root : m_roots) {
        // Every root is attempted, and the first failure is the one returned.
        HRESULT hr = UnregisterNodes(root.key, root.children);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}
