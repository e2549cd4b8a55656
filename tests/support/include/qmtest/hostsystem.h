// Under Wine, the system it runs on, for what a test can only set up there:
// the system's name of a path, running one of its programs, a folder closed
// to new files, a symbolic link to a file. Each says false (or empty) where
// it cannot be done.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qmtest {

// The system's name of a Windows path ("/tmp/..." for "Z:\tmp\..."); empty
// outside Wine.
inline std::string UnixName(const std::string& path)
{
    typedef char*(CDECL * UnixNameFn)(LPCWSTR);
    auto pfnUnixName =
        (UnixNameFn)(void*)::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    std::string name;
    const int n = ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, NULL, 0);
    if (pfnUnixName == NULL || n <= 0)
        return name;
    std::wstring wide((size_t)n, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], n);
    if (char* p = pfnUnixName(wide.c_str())) {
        name = p;
        ::HeapFree(::GetProcessHeap(), 0, p);
    }
    return name;
}

// Runs a program of the system Wine runs on (found on its PATH) and waits
// for it; true when it ran and exited with 0.
inline bool RunUnixProgram(std::vector<std::string> args)
{
    typedef LONG(CDECL * SpawnFn)(char* const argv[], int wait);
    auto pfnSpawn = (SpawnFn)(void*)::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "__wine_unix_spawnvp");
    if (pfnSpawn == NULL || args.empty())
        return false;
    std::vector<char*> argv;
    for (std::string& arg : args) {
        if (arg.empty())
            return false;
        argv.push_back(&arg[0]);
    }
    argv.push_back(NULL);
    return pfnSpawn(argv.data(), 1) == 0;
}

// Closes a folder to new files, or opens it again. Under Wine the folder is
// made immutable on the system it runs on (which even its administrator
// cannot add files to), while the files in it can still be written.
inline bool SetFolderClosed(const std::string& folder, bool bClosed)
{
    return RunUnixProgram({"/usr/bin/chattr", bClosed ? "+i" : "-i", UnixName(folder)});
}

// A folder closed to new files for as long as it lives, opened again when it
// goes (a test that fails midway must not leave a folder no one can clean).
class ClosedFolder {
public:
    explicit ClosedFolder(const std::string& folder) : m_folder(folder), m_bClosed(SetFolderClosed(folder, true)) {}
    ~ClosedFolder()
    {
        if (m_bClosed)
            SetFolderClosed(m_folder, false);
    }
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;
    bool IsClosed() const { return m_bClosed; }

private:
    std::string m_folder;
    bool m_bClosed;
};

// Makes a symbolic link to a file. Windows makes it itself (with the right
// to make links, or in developer mode); Wine reports success for that call
// without making a link, but follows the links of the system it runs on, so
// there the link is made by that system's own ln.
inline bool MakeFileLink(const std::string& link, const std::string& target)
{
    if (::CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        ::GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    return RunUnixProgram({"/bin/ln", "-s", UnixName(target), UnixName(link)}) &&
           ::GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace qmtest
