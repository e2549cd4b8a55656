/*
 * Implements the shared test helpers: build and source paths in Windows form, whole-file reads and
 * writes, existence checks, registry access, waiting and output splitting. Each path, key and
 * value name arrives as UTF-8 and passes through WideFromUtf8 before a wide Windows call, and
 * registry strings come back through Utf8FromWide. RegistrySnapshot works as a pair: the
 * constructor copies a key into a backup under HKEY_CURRENT_USER and deletes the key, and the
 * destructor clears what the test left there and copies the backup back.
 */
#include "test_support.h"

#include <shellapi.h>

#include "reg_util.h"
#include "wide_text.h"

#include <algorithm>
#include <cstdio>

namespace qmtest {

namespace {

// Turns slashes into backslashes and strips trailing separators, e.g. "C:/b/bin/" becomes
// "C:\b\bin", so callers can append a backslash and a name without doubling it.
std::string ToWindows(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

} // namespace

std::string BinPath(const std::string& file)
{
    std::string bin = ToWindows(QM_BIN_DIR);
    return file.empty() ? bin : bin + "\\" + file;
}

std::string SourcePath(const std::string& relative)
{
    return ToWindows(std::string(QM_SOURCE_DIR) + "/" + relative);
}

std::string TestProgramDir()
{
    wchar_t path[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    std::string dir = Utf8FromWide(path);
    return dir.substr(0, dir.find_last_of('\\'));
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    // Binary mode writes the bytes as given with no LF to CR LF translation; once opened the file
    // is always closed, and the result is false if the write came up short or the close failed.
    FILE* f = _wfopen(WideFromUtf8(path).c_str(), L"wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

bool ReadTextFile(const std::string& path, std::string& text)
{
    text.clear();
    FILE* f = _wfopen(WideFromUtf8(path).c_str(), L"rb");
    if (!f)
        return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    return true;
}

// Paths, key and value names are UTF-8 and reach Windows through the wide
// functions, so they are right in a test program of any code page.

bool FileExists(const std::string& path)
{
    DWORD attr = GetFileAttributesW(WideFromUtf8(path).c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path)
{
    DWORD attr = GetFileAttributesW(WideFromUtf8(path).c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

RegistrySnapshot::RegistrySnapshot(HKEY root, const std::string& path) : m_root(root), m_path(path)
{
    char name[128];
    static LONG counter = 0;
    // The process id keeps concurrent test programs apart and the interlocked counter keeps
    // snapshots within one process apart, so no two live snapshots share a backup key.
    std::snprintf(name, sizeof(name), "Software\\QuillmateTestSnapshots\\%lu-%ld", GetCurrentProcessId(),
                  InterlockedIncrement(&counter));
    m_backup = name;
    HKEY src = nullptr;
    if (RegOpenKeyExW(root, WideFromUtf8(path).c_str(), 0, KEY_READ, &src) == ERROR_SUCCESS) {
        m_existed = true;
        HKEY dst = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, WideFromUtf8(m_backup).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &dst, nullptr);
        RegCopyTreeW(src, nullptr, dst);
        RegCloseKey(dst);
        RegCloseKey(src);
    }
    DeleteTree(root, path);
}

RegistrySnapshot::~RegistrySnapshot()
{
    // Whatever the test wrote is removed first, so the restored key holds exactly the saved tree,
    // and a key that did not exist at construction is left absent.
    DeleteTree(m_root, m_path);
    if (m_existed) {
        HKEY src = nullptr, dst = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, WideFromUtf8(m_backup).c_str(), 0, KEY_READ, &src) == ERROR_SUCCESS) {
            RegCreateKeyExW(m_root, WideFromUtf8(m_path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &dst,
                            nullptr);
            RegCopyTreeW(src, nullptr, dst);
            RegCloseKey(dst);
            RegCloseKey(src);
        }
    }
    DeleteTree(HKEY_CURRENT_USER, m_backup);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\QuillmateTestSnapshots"); // only when empty
}

bool KeyExists(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, WideFromUtf8(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool ReadString(HKEY root, const std::string& path, const std::string& name, std::string& value)
{
    value.clear();
    wchar_t buf[4096] = {};
    // The size is in bytes and leaves one wide character unused; since the buffer starts zeroed,
    // the result always ends in a terminator. A value too large for the buffer makes the call
    // fail, and false is returned.
    DWORD size = sizeof(buf) - sizeof(wchar_t), type = 0;
    const std::wstring wideName = WideFromUtf8(name);
    // RRF_NOEXPAND returns an expandable string as stored, with its variables unexpanded.
    if (RegGetValueW(root, WideFromUtf8(path).c_str(), name.empty() ? nullptr : wideName.c_str(),
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &type, buf, &size) != ERROR_SUCCESS)
        return false;
    value = Utf8FromWide(buf);
    return true;
}

bool ValueExists(HKEY root, const std::string& path, const std::string& name)
{
    return RegGetValueW(root, WideFromUtf8(path).c_str(), WideFromUtf8(name).c_str(), RRF_RT_ANY, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

bool SetString(HKEY root, const std::string& path, const std::string& name, const std::string& value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, WideFromUtf8(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LONG rc = WriteRegString(key, name.empty() ? nullptr : name.c_str(), value);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

void DeleteTree(HKEY root, const std::string& path)
{
    const std::wstring wide = WideFromUtf8(path);
    RegDeleteTreeW(root, wide.c_str());
    RegDeleteKeyW(root, wide.c_str());
}

namespace {

// The names of a key's sub-keys (keys) or values.
std::vector<std::string> Names(HKEY root, const std::string& path, bool keys)
{
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, WideFromUtf8(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    wchar_t name[512];
    for (DWORD i = 0;; ++i) {
        // The length is reset every round because each enumeration call overwrites it with the
        // length of the name it wrote.
        DWORD len = sizeof(name) / sizeof(name[0]);
        LONG rc = keys ? RegEnumKeyExW(key, i, name, &len, nullptr, nullptr, nullptr, nullptr)
                       : RegEnumValueW(key, i, name, &len, nullptr, nullptr, nullptr, nullptr);
        // ERROR_NO_MORE_ITEMS ends the list; any other failure, such as a name too long for the
        // buffer, ends it too.
        if (rc != ERROR_SUCCESS)
            break;
        names.push_back(Utf8FromWide(name, static_cast<int>(len)));
    }
    RegCloseKey(key);
    return names;
}

} // namespace

std::vector<std::string> SubKeys(HKEY root, const std::string& path)
{
    return Names(root, path, true);
}

std::vector<std::string> ValueNames(HKEY root, const std::string& path)
{
    return Names(root, path, false);
}

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    // When PumpUntil returns false, done is asked once more, so a condition that became true at
    // the very end still yields true.
    return PumpUntil(done, timeoutMs) || done();
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    // CR is dropped only directly before LF, so "a\r\nb" gives {"a", "b"} and a trailing line
    // ending adds no empty line, while an empty line inside the text is kept.
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        if (line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace qmtest
