// apphelpers.cpp - shared helpers of the editor.
#include "apphelpers.h"

#include <fx/clipboard.h>
#include <fx/ctrls.h>
#include "profile.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shellapi.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
CString g_localAppDataOverride;
} // namespace

// ===========================================================================
// Per-user folders

void SetLocalAppDataOverride(LPCSTR lpszFolder)
{
    // A NULL folder clears the override, so GetLocalAppDataFolder asks the shell again.
    g_localAppDataOverride = lpszFolder ? lpszFolder : "";
}

CString GetLocalAppDataFolder()
{
    // The override, once set, wins over the shell's folder, and the shell is not asked at all.
    if (!g_localAppDataOverride.IsEmpty())
        return g_localAppDataOverride;
    char szPath[MAX_PATH + 1] = "";
    // When the shell call fails the result is an empty string, and GetAppDataFolder then gives
    // only the two fixed folder names after a leading backslash.
    if (FAILED(::SHGetFolderPathA(NULL, CSIDL_LOCAL_APPDATA, NULL, SHGFP_TYPE_CURRENT, szPath)))
        szPath[0] = '\0';
    return CString(szPath);
}

CString GetAppDataFolder()
{
    CString folder;
    folder.Format("%s\\Fernbright\\%s", GetLocalAppDataFolder().GetString(), "Quillmate");
    return folder;
}

// Returns TRUE when the path already is a folder, and FALSE when a file has the name. Missing
// parents are made first, by recursion: for "C:\a\b" with neither folder present, "C:" is a drive
// root and is not made, then "C:\a" is made, then "C:\a\b".
BOOL CreateFolder(LPCSTR lpszPath)
{
    if (lpszPath == NULL || *lpszPath == '\0')
        return FALSE;
    DWORD dwAttrs = ::GetFileAttributesA(lpszPath);
    if (dwAttrs != INVALID_FILE_ATTRIBUTES)
        return (dwAttrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CString path(lpszPath);
    // A trailing separator would make the parent of "C:\a\" come out as "C:\a" itself.
    path.TrimRight("\\/");
    // Create the parent first, then this level.
    int nSlash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    if (nSlash > 0) {
        CString parent = path.Left(nSlash);
        bool bRoot = parent.GetLength() == 2 && parent[1] == ':';
        // "\\server" has no backslash after its first two characters and cannot be made, so the
        // recursion stops there, as it does at "C:".
        bool bUncRoot = parent.Left(2) == "\\\\" && parent.Find('\\', 2) < 0;
        if (!bRoot && !bUncRoot && !CreateFolder(parent))
            return FALSE;
    }
    if (::CreateDirectoryA(path, NULL))
        return TRUE;
    // CreateDirectoryA also fails when the folder appeared meanwhile; that still counts as
    // success.
    dwAttrs = ::GetFileAttributesA(path);
    return dwAttrs != INVALID_FILE_ATTRIBUTES && (dwAttrs & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL EnsureAppDataFolders()
{
    const CString root = GetAppDataFolder();
    static const char* const kSubfolders[] = {"Config", "Templates", "Backup", "Tidy"};
    BOOL bOk = CreateFolder(root);
    for (const char* sub : kSubfolders)
        bOk = CreateFolder(root + "\\" + sub) && bOk;
    return bOk;
}

CString GetProgramPath()
{
    // Asked by its wide name: the narrow call fills a buffer of MAX_PATH
    // bytes, and cuts a name in a script of several bytes a character short
    // without saying so (a cut at a character's end reads as a whole name).
    wchar_t szWide[MAX_PATH + 1] = L"";
    DWORD n = ::GetModuleFileNameW(NULL, szWide, MAX_PATH);
    // A result of MAX_PATH means the name was cut to fit the buffer, so no path is returned.
    if (n == 0 || n >= MAX_PATH)
        return CString();
    // The first call only measures; the conversion of n characters writes no terminator, hence the
    // extra zeroed byte below.
    int cb = ::WideCharToMultiByte(CP_ACP, 0, szWide, (int)n, NULL, 0, NULL, NULL);
    if (cb <= 0)
        return CString();
    std::vector<char> path((size_t)cb + 1, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, szWide, (int)n, path.data(), cb, NULL, NULL);
    return CString(path.data());
}

CString GetProgramFolder()
{
    const CString path = GetProgramPath();
    if (path.IsEmpty())
        return CString();
    CPathParts parts(path);
    CString folder = parts.GetFolder();
    // Drops the trailing backslash, except from a drive root: "C:\prog\q.exe" gives "C:\prog",
    // while "C:\q.exe" keeps "C:\".
    if (folder.GetLength() > 3 && folder[folder.GetLength() - 1] == '\\')
        folder.Truncate(folder.GetLength() - 1);
    return folder;
}

CString GetShippedFolder(LPCSTR lpszName)
{
    CString folder = GetProgramFolder();
    if (folder.IsEmpty())
        return folder;
    // A drive root already ends in a backslash: "C:\" with "Tidy" gives "C:\Tidy", and "C:\prog"
    // gives "C:\prog\Tidy".
    if (folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    return folder + lpszName;
}


CString GetShippedConfigFolder()
{
    return GetShippedFolder("Config");
}

CString GetShippedTidyFolder()
{
    return GetShippedFolder("Tidy");
}

// Returns how many files were copied; 0 for an empty source, target or NULL pattern, or when the
// source has no match. Names are compared in lower case, so "A.config" in the target keeps
// "a.config" from being copied.
int CopyMissingFiles(LPCSTR lpszSource, LPCSTR lpszTarget, LPCSTR lpszPattern)
{
    if (lpszSource == NULL || *lpszSource == '\0' || lpszTarget == NULL || *lpszTarget == '\0' ||
        lpszPattern == NULL)
        return 0;
    const CString source(lpszSource);
    const CString target(lpszTarget);
    // The names the target has already, read in one listing: trying each
    // copy would open every shipped file at every start.
    std::vector<CString> present;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileA(target + "\\" + lpszPattern, &fd);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            CString name(fd.cFileName);
            name.MakeLower();
            present.push_back(name);
        } while (::FindNextFileA(hFind, &fd));
        ::FindClose(hFind);
    }
    int nCopied = 0;
    hFind = ::FindFirstFileA(source + "\\" + lpszPattern, &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    do {
        // Subfolders of the source that match the pattern are never copied.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        CString name(fd.cFileName);
        name.MakeLower();
        if (std::find(present.begin(), present.end(), name) != present.end())
            continue;
        // Fails when the target exists: the user's file stays as it is.
        if (::CopyFileA(source + "\\" + fd.cFileName, target + "\\" + fd.cFileName, TRUE))
            ++nCopied;
    } while (::FindNextFileA(hFind, &fd));
    ::FindClose(hFind);
    return nCopied;
}

int PrepareAppDataFolders(LPCSTR lpszShippedConfig)
{
    // A folder that could not be made is not checked for; the copy then fails and counts nothing.
    EnsureAppDataFolders();
    return CopyMissingFiles(lpszShippedConfig, GetAppDataFolder() + "\\Config", "*.config");
}

// ===========================================================================
// Colours and hexadecimal text

int HexToInt(LPCSTR lpszHex)
{
    // An optional "0x" prefix, then digits up to the first character that is no hexadecimal digit:
    // "0x1aZ" gives 26, and "" or "G" gives 0. Unsigned arithmetic keeps only the last eight
    // digits of a longer number.
    if (lpszHex == NULL)
        return 0;
    // Upper case matters only for the letters a hexadecimal number may
    // hold (a-f and the x of "0x"); no other character becomes one of them
    // in upper case, so the text is not converted as a whole.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; };
    const char* p = lpszHex;
    if (p[0] == '0' && upper(p[1]) == 'X')
        p += 2;
    unsigned value = 0;
    for (; *p; ++p) {
        const char c = upper(*p);
        if (c >= '0' && c <= '9')
            value = value * 16 + (unsigned)(c - '0');
        else if (c >= 'A' && c <= 'F')
            value = value * 16 + (unsigned)(c - 'A' + 10);
        else
            break;
    }
    return (int)value;
}

COLORREF GetDefaultHexColour()
{
    return ::GetSysColor(COLOR_WINDOW);
}

COLORREF HexToColour(LPCSTR lpszHex)
{
    // The first character, the "#", is skipped. "#FF8000" reads "FF", "80" and "00", giving
    // RGB(255, 128, 0).
    if (lpszHex == NULL || *lpszHex == '\0')
        return GetDefaultHexColour();
    // Characters 2-3, 4-5 and 6-7, each pair read on its own.
    const size_t nLength = strlen(lpszHex);
    auto pair = [&](size_t nStart) {
        char sz[3] = {0, 0, 0};
        // A short text gives short pairs: "#F" reads "F" as red 15 and empty pairs as 0.
        for (size_t i = 0; i < 2 && nStart + i < nLength; ++i)
            sz[i] = lpszHex[nStart + i];
        return HexToInt(sz) & 0xFF;
    };
    return RGB(pair(1), pair(3), pair(5));
}

CString ColourToHex(COLORREF clr)
{
    CString text;
    // The precision pads each part to two digits, so RGB(255, 128, 0) gives "#FF8000", which
    // HexToColour reads back to the same colour.
    text.Format("#%0.2X%0.2X%0.2X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return text;
}

int ParseHexBytes(LPCSTR lpszHex, BYTE* pBuffer, int nBufferSize)
{
    if (pBuffer == NULL || nBufferSize <= 0)
        return 0;
    // Zeroing first lets each byte be built by shifting digits into it, and leaves the unused part
    // of the buffer zero.
    memset(pBuffer, 0, (size_t)nBufferSize);
    if (lpszHex == NULL)
        return 0;
    int nBytes = 0;
    int nDigits = 0; // digits of the current byte
    // Blanks are skipped anywhere, even between the two digits of one byte ("A B" gives the one
    // byte 0xAB). Any other character ends the text, and so does a full buffer.
    for (const char* p = lpszHex; *p && nBytes < nBufferSize; ++p) {
        const char c = *p;
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c == ' ')
            continue;
        else
            break;
        pBuffer[nBytes] = (BYTE)(pBuffer[nBytes] * 16 + v);
        if (++nDigits == 2) {
            nDigits = 0;
            ++nBytes;
        }
    }
    // A lone last digit counts as a byte holding that digit: "0A 1" gives 0x0A and 0x01, and
    // returns 2.
    return nBytes + (nDigits ? 1 : 0);
}

// ===========================================================================
// Strings and paths

CString GetNthField(LPCSTR lpszText, int nField, char chSep)
{
    // Fields count from zero: field 1 of "a,b,c" is "b". A field past the last one and an empty
    // field both give an empty string.
    if (lpszText == NULL || nField < 0)
        return CString();
    const char* p = lpszText;
    for (int i = 0; i < nField; ++i) {
        p = strchr(p, chSep);
        if (p == NULL)
            return CString();
        ++p;
    }
    const char* pEnd = strchr(p, chSep);
    return pEnd ? CString(p, (int)(pEnd - p)) : CString(p);
}

CPathParts::CPathParts(LPCSTR lpszPath)
{
    Split(lpszPath);
}

// "C:\a.b\c.txt" gives the drive "C:", the directory "\a.b\", the name "c" and the extension
// ".txt". Only dots after the last separator count, and ".profile" becomes an empty name with that
// extension.
void CPathParts::Split(LPCSTR lpszPath)
{
    m_strDrive.Empty();
    m_strDir.Empty();
    m_strName.Empty();
    m_strExt.Empty();
    if (lpszPath == NULL || *lpszPath == '\0')
        return;
    const char* p = lpszPath;
    // p[1] is read only when p[0] is not the terminator, so a one-character path stays in bounds.
    if (p[0] && p[1] == ':') {
        m_strDrive = CString(p, 2);
        p += 2;
    }
    // The directory runs to the last separator, inclusive.
    const char* pLastSep = NULL;
    for (const char* q = p; *q; ++q)
        if (*q == '\\' || *q == '/')
            pLastSep = q;
    const char* pFile = p;
    if (pLastSep) {
        m_strDir = CString(p, (int)(pLastSep + 1 - p));
        pFile = pLastSep + 1;
    }
    const char* pDot = strrchr(pFile, '.');
    if (pDot) {
        m_strName = CString(pFile, (int)(pDot - pFile));
        m_strExt = pDot;
    } else {
        m_strName = pFile;
    }
}

CString CPathParts::GetFolder() const
{
    return m_strDrive + m_strDir;
}

CString CPathParts::GetFileName() const
{
    return m_strName + m_strExt;
}

BOOL IsFileReadOnly(LPCSTR lpszPath)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileA(lpszPath, &fd);
    // A path that cannot be found reads as not read-only.
    if (hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    ::FindClose(hFind);
    return (fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// ===========================================================================
// Settings helpers

CString GetDefaultExtension()
{
    return qm::GetProfileString("Settings", "DefExt", "txt");
}

BOOL SetDefaultExtension(LPCSTR lpszExt)
{
    return qm::WriteProfileString("Settings", "DefExt", lpszExt ? lpszExt : "");
}

int GetFindInFilesTypeIndex()
{
    return qm::GetProfileInt("Settings", "DefFInFExt", -2);
}

BOOL SetFindInFilesTypeIndex(int nIndex)
{
    return qm::WriteProfileInt("Settings", "DefFInFExt", nIndex);
}

std::vector<CFileFilterEntry> ReadFileFilters()
{
    std::vector<CFileFilterEntry> filters;
    // Each value's name is the pattern and its data the label. A bar in either would break the
    // "label|pattern|" pairs that BuildFileFilter joins, so such entries are skipped.
    for (const qm::ProfileValue& v : qm::EnumProfileValues("FileFilter")) {
        // The key's unnamed value holds no pattern: listed, it would end the
        // dialogs' filter lists ("||") before "All Files".
        CString label = qm::GetProfileString("FileFilter", v.name, "");
        if (v.name.IsEmpty() || label.IsEmpty() || label.Find('|') >= 0 || v.name.Find('|') >= 0)
            continue;
        filters.push_back({v.name, label});
    }
    return filters;
}

FileFilterResult AddFileFilter(LPCSTR lpszPattern, LPCSTR lpszLabel)
{
    CString pattern(lpszPattern ? lpszPattern : ""), label(lpszLabel ? lpszLabel : "");
    if (pattern.IsEmpty() || label.IsEmpty())
        return FILTER_EMPTY;
    // The same rules as ReadFileFilters, so any filter added here is listed again.
    if (pattern.Find('|') >= 0 || label.Find('|') >= 0)
        return FILTER_HAS_BAR;
    return qm::WriteProfileString("FileFilter", pattern, label) ? FILTER_OK : FILTER_WRITE_FAILED;
}

BOOL DeleteFileFilter(LPCSTR lpszPattern)
{
    return qm::DeleteProfileValue("FileFilter", lpszPattern);
}

CString BuildFileFilter()
{
    CString filter;
    for (const CFileFilterEntry& f : ReadFileFilters())
        filter.AppendFormat("%s (%s)|%s|", f.label.GetString(), f.pattern.GetString(), f.pattern.GetString());
    filter += "All Files (*.*)|*.*||";
    return filter;
}

CString GetNthFileFilterName(int nIndex)
{
    std::vector<qm::ProfileValue> values = qm::EnumProfileValues("FileFilter");
    // The index counts from one, and 0 or a number past the last value gives an empty name.
    if (nIndex < 1 || nIndex > (int)values.size())
        return CString();
    return values[(size_t)nIndex - 1].name;
}

void FillFileFilterCombo(HWND hCombo)
{
    if (hCombo == NULL)
        return;
    ::SendMessageA(hCombo, CB_ADDSTRING, 0, (LPARAM) "*.*");
    for (const qm::ProfileValue& v : qm::EnumProfileValues("FileFilter")) {
        if (!v.name.IsEmpty() && !qm::GetProfileString("FileFilter", v.name, "").IsEmpty())
            ::SendMessageA(hCombo, CB_ADDSTRING, 0, (LPARAM)v.name.GetString());
    }
}

DWORD GetOpenDialogFlags(BOOL bMultiSelect)
{
    DWORD dwFlags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_OVERWRITEPROMPT;
    if (bMultiSelect)
        dwFlags |= OFN_ALLOWMULTISELECT;
    return dwFlags;
}

bool IsHistoryEntry(const CString& text)
{
    // An empty text, or one longer than COMBO_HISTORY_ENTRY_MAX, is never saved or loaded.
    return !text.IsEmpty() && text.GetLength() <= COMBO_HISTORY_ENTRY_MAX;
}

void SaveComboHistory(HWND hCombo, LPCSTR lpszSection)
{
    if (hCombo == NULL || lpszSection == NULL)
        return;
    // Items are stored as values named "0", "1" and so on, and only the first COMBO_HISTORY_MAX
    // items are kept.
    int nCount = (int)::SendMessageA(hCombo, CB_GETCOUNT, 0, 0);
    if (nCount > COMBO_HISTORY_MAX)
        nCount = COMBO_HISTORY_MAX;
    char szName[16];
    for (int i = 0; i < nCount; ++i) {
        const CString text = fx::ListEntryText(hCombo, i, fx::COMBO_BOX);
        wsprintfA(szName, "%d", i);
        // A value left under this name by an earlier save would otherwise come back in place of
        // the rejected item.
        if (!IsHistoryEntry(text)) {
            qm::DeleteProfileValue(lpszSection, szName);
            continue;
        }
        qm::WriteProfileString(lpszSection, szName, text.GetString());
    }
    // Items of an older, longer list must not come back on the next load.
    for (int i = nCount; i < COMBO_HISTORY_MAX; ++i) {
        wsprintfA(szName, "%d", i);
        qm::DeleteProfileValue(lpszSection, szName);
    }
    // CB_GETCURSEL gives -1 when nothing is selected, and LoadComboHistory reads that as "select
    // the first item".
    qm::WriteProfileInt(lpszSection, "Selected", (int)::SendMessageA(hCombo, CB_GETCURSEL, 0, 0));
}

void LoadComboHistory(HWND hCombo, LPCSTR lpszSection)
{
    if (hCombo == NULL || lpszSection == NULL)
        return;
    ::SendMessageA(hCombo, CB_RESETCONTENT, 0, 0);
    // The count of values, "Selected" among them, bounds the numbered names that are tried.
    const int nValues = (int)qm::EnumProfileValues(lpszSection).size();
    char szName[16];
    for (int i = 0; i < nValues && i < COMBO_HISTORY_MAX; ++i) {
        wsprintfA(szName, "%d", i);
        CString text = qm::GetProfileString(lpszSection, szName, "");
        if (IsHistoryEntry(text))
            ::SendMessageA(hCombo, CB_ADDSTRING, 0, (LPARAM)text.GetString());
    }
    const int nSelected = qm::GetProfileInt(lpszSection, "Selected", 0);
    const int nCount = (int)::SendMessageA(hCombo, CB_GETCOUNT, 0, 0);
    // A selection saved as -1 selects the first item when there is one.
    if (nSelected == -1) {
        if (nCount > 0)
            ::SendMessageA(hCombo, CB_SETCURSEL, 0, 0);
    } else if (nSelected >= 0 && nSelected <= nCount) {
        ::SendMessageA(hCombo, CB_SETCURSEL, (WPARAM)nSelected, 0);
    }
}

BOOL CopyTextToClipboard(HWND hOwner, LPCSTR lpszText)
{
    return fx::SetClipboardText(hOwner, lpszText);
}


BOOL OpenContainingFolder(LPCSTR lpszPath)
{
    if (lpszPath == NULL || *lpszPath == '\0')
        return FALSE;
    // The folder part whatever the path's length (CPathParts keeps 255
    // characters of it).
    const char* pLast = NULL;
    // The folder ends at the last backslash, slash or colon: "C:\a\b.txt" gives "C:\a\" and
    // "C:b.txt" gives "C:". A bare name gives FALSE.
    for (const char* p = lpszPath; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            pLast = p;
    if (pLast == NULL)
        return FALSE;
    CString strFolder(lpszPath, (int)(pLast - lpszPath + 1));
    HINSTANCE hResult = ::ShellExecuteA(NULL, "open", strFolder, NULL, strFolder, SW_SHOW);
    // ShellExecuteA returns a value above 32 on success.
    return (INT_PTR)hResult > 32;
}
