// aspelldict.cpp - finding and checking the compiled word lists of an Aspell
// dictionary.
#include "aspelldict.h"

#include <fx/file.h>

#include <cstring>
#include <string>

namespace {

// Four bytes read least significant first: 01 02 00 00 gives 0x201.
DWORD Dword(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }

bool EndsWith(const CString& text, LPCSTR lpszEnd)
{
    const int n = (int)strlen(lpszEnd);
    return text.GetLength() >= n && text.Right(n).CompareNoCase(lpszEnd) == 0;
}

bool IsFile(LPCSTR lpszPath)
{
    const DWORD dw = ::GetFileAttributesA(lpszPath);
    return dw != INVALID_FILE_ATTRIBUTES && !(dw & FILE_ATTRIBUTE_DIRECTORY);
}

CString InFolder(LPCSTR lpszDir, const CString& name)
{
    // A name is taken as absolute when its second character is a colon or it starts with a
    // separator; any other name is joined to the dictionary folder.
    const bool bAbsolute = name.GetLength() > 1 && (name[1] == ':' || name[0] == '\\' || name[0] == '/');
    return bAbsolute ? name : CString(lpszDir) + "\\" + name;
}

// Follows a .multi or .alias file (at most 64 files in all: files that add
// each other end there).
void Collect(LPCSTR lpszDir, const CString& file, int& nFilesLeft, std::vector<CString>& lists)
{
    const CString path = InFolder(lpszDir, file);
    // A word list is added as its path without being checked; IsWholeAspellWordList checks it
    // later.
    if (EndsWith(file, ".rws")) {
        lists.push_back(path);
        return;
    }
    std::string text;
    // Each file read uses one of the 64, so files that add each other stop once the count runs out
    // rather than recursing forever.
    if (--nFilesLeft < 0 || !fx::ReadWholeFile(path, text))
        return;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        CString line(text.c_str() + pos, (int)(end - pos));
        // Trimming removes the CR of a CR LF line end and any leading blanks before "add".
        line.Trim();
        if (line.Left(4) == "add " || line.Left(4) == "add\t") {
            CString name = line.Mid(4);
            name.Trim();
            if (!name.IsEmpty())
                Collect(lpszDir, name, nFilesLeft, lists);
        }
        pos = end + 1;
    }
}

} // namespace

std::vector<CString> FindAspellWordLists(LPCSTR lpszDictDir, LPCSTR lpszName)
{
    std::vector<CString> lists;
    if (lpszDictDir == NULL || lpszName == NULL || *lpszName == '\0')
        return lists;
    const CString name(lpszName);
    // A ".multi" file is followed when there is one; the ".alias" file only when there is none. An
    // empty list results when neither exists.
    for (LPCSTR lpszExt : {".multi", ".alias"}) {
        if (IsFile(InFolder(lpszDictDir, name + lpszExt))) {
            int nFilesLeft = 64;
            Collect(lpszDictDir, name + lpszExt, nFilesLeft, lists);
            break;
        }
    }
    return lists;
}

bool IsWholeAspellWordList(const BYTE* pHead, size_t nHead, unsigned long long nFileSize)
{
    static const char kSignature[] = "aspell default speller rowl ";
    // A head shorter than ASPELL_LIST_HEAD_BYTES, or a file smaller than it, is refused before any
    // field is read.
    if (pHead == NULL || nHead < ASPELL_LIST_HEAD_BYTES || nFileSize < ASPELL_LIST_HEAD_BYTES)
        return false;
    if (memcmp(pHead, kSignature, sizeof(kSignature) - 1) != 0 || Dword(pHead + 0x40) != 12345678)
        return false;
    // The sizes: the header, then the data block, and nothing else.
    const unsigned long long nHeader = Dword(pHead + 0x54), nBlock = Dword(pHead + 0x58);
    // A header of 0x100 bytes and a block of 0x900 bytes require a file of exactly 0xA00 bytes, so
    // a cut or lengthened file fails.
    if (nHeader < ASPELL_LIST_HEAD_BYTES || nHeader + nBlock != nFileSize)
        return false;
    // The two jump tables, the words and the hash table, in that order
    // inside the block.
    unsigned long long nLast = 0;
    // The four offsets at 0x5C, 0x60, 0x64 and 0x68 must not fall and must lie inside the block.
    for (size_t at = 0x5C; at <= 0x68; at += 4) {
        const unsigned long long nOffset = Dword(pHead + at);
        if (nOffset < nLast || nOffset >= nBlock)
            return false;
        nLast = nOffset;
    }
    return true;
}

// Gives the path of the first damaged list in strDamaged. TRUE also when no list is found, since
// there is then nothing to check.
BOOL CheckAspellDictionary(LPCSTR lpszDictDir, LPCSTR lpszName, CString& strDamaged)
{
    strDamaged.Empty();
    for (const CString& path : FindAspellWordLists(lpszDictDir, lpszName)) {
        BYTE head[ASPELL_LIST_HEAD_BYTES] = {};
        DWORD nRead = 0;
        LARGE_INTEGER size = {};
        HANDLE hFile = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, NULL);
        bool bWhole = false;
        if (hFile != INVALID_HANDLE_VALUE) {
            // A file that cannot be opened, sized or read, or whose read is short, counts as
            // damaged.
            bWhole = ::GetFileSizeEx(hFile, &size) && ::ReadFile(hFile, head, sizeof(head), &nRead, NULL) &&
                     IsWholeAspellWordList(head, nRead, (unsigned long long)size.QuadPart);
            ::CloseHandle(hFile);
        }
        if (!bWhole) {
            strDamaged = path;
            return FALSE;
        }
    }
    return TRUE;
}
