// toollist.cpp - the user's external tools and their stored form.
#include "toollist.h"

#include "apphelpers.h"

#include <qx/images.h>

#include <shellapi.h>
#include <string.h>

// Appends to m_tools without clearing it. Records read before damage therefore stay in the list
// even when FALSE is returned.
BOOL CToolList::FromBytes(const BYTE* pData, UINT nBytes)
{
    if (pData == NULL || nBytes == 0)
        return FALSE;
    BOOL bOk = TRUE;
    CMemFile file(const_cast<BYTE*>(pData), nBytes);
    CArchive ar(&file, CArchive::load);
    try {
        // A count the data could not hold is rejected before the loop. Twenty bytes allow at most
        // five records, since 20 / 4 is 5.
        DWORD_PTR nCount = ar.ReadCount();
        // A count the data cannot hold is damage (each record takes at
        // least four bytes of lengths).
        if (nCount > nBytes / 4)
            throw new CArchiveException(CArchiveException::badIndex);
        for (DWORD_PTR i = 0; i < nCount; ++i) {
            CToolRecord tool;
            ar >> tool.strMenuText >> tool.strArguments >> tool.strCommand >> tool.strFolder;
            m_tools.push_back(tool);
        }
    } catch (CException* e) {
        e->Delete();
        bOk = FALSE;
    }
    // Abort detaches the archive without any further read. An exception it raises is deleted, so
    // FromBytes still returns its result.
    try {
        ar.Abort();
    } catch (CException* e) {
        e->Delete();
    }
    return bOk;
}

// Writes the count, then the four strings of each record in the order FromBytes reads them. The
// inner scope closes the archive, which flushes it, before the file's length is taken.
std::vector<BYTE> CToolList::ToBytes() const
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        ar.WriteCount(m_tools.size());
        for (const CToolRecord& tool : m_tools)
            ar << tool.strMenuText << tool.strArguments << tool.strCommand << tool.strFolder;
        ar.Close();
    }
    UINT nLength = (UINT)file.GetLength();
    // Detach hands over the buffer, so it is copied into the vector and then freed here.
    BYTE* pData = file.Detach();
    std::vector<BYTE> bytes(pData, pData + nLength);
    free(pData);
    return bytes;
}

// Gives one digit per tool from nFirst on, separated by commas. Modes outside 0 to 2 are written
// as 0, so modes 1, 5, 2 give "1,0,2".
CString CToolList::ModesToText(int nFirst) const
{
    CString text;
    for (int i = nFirst < 0 ? 0 : nFirst; i < GetCount(); ++i) {
        const int nMode = m_tools[(size_t)i].nOutputMode;
        if (i > nFirst)
            text += ',';
        text += (char)('0' + (nMode >= 0 && nMode <= 2 ? nMode : 0));
    }
    return text;
}

// Nothing is stored until the whole text has parsed. Each token must be a single digit from 0 to
// 2, and there must be exactly one per tool from nFirst on. An empty text fits only when nFirst
// equals the count. For example, "1,2" with three tools and nFirst 1 sets tools 1 and 2. An empty
// token, as in "1,,2", is refused.
BOOL CToolList::ModesFromText(LPCSTR lpszText, int nFirst)
{
    if (nFirst < 0 || nFirst > GetCount())
        return FALSE;
    std::vector<int> modes;
    const CString text(lpszText != NULL ? lpszText : "");
    for (int nPos = 0; nPos < text.GetLength();) {
        int nEnd = text.Find(',', nPos);
        if (nEnd < 0)
            nEnd = text.GetLength();
        const CString token = text.Mid(nPos, nEnd - nPos);
        if (token.GetLength() != 1 || token[0] < '0' || token[0] > '2')
            return FALSE;
        modes.push_back(token[0] - '0');
        nPos = nEnd + 1;
        if (nEnd == text.GetLength() - 1)
            return FALSE; // a trailing comma: a mode is missing
    }
    if (modes.size() != (size_t)(GetCount() - nFirst))
        return FALSE;
    for (size_t i = 0; i < modes.size(); ++i)
        m_tools[(size_t)nFirst + i].nOutputMode = modes[i];
    return TRUE;
}

// Clears first, so the result is only the two standard tools.
void CToolList::SetDefaults()
{
    m_tools.clear();
    AddDefaults();
}

// Appends the two standard tools to whatever the list holds.
void CToolList::AddDefaults()
{
    CToolRecord prompt;
    prompt.strMenuText = "Command Prompt";
    prompt.strCommand = "cmd.exe";
    m_tools.push_back(prompt);
    CToolRecord explorer;
    explorer.strMenuText = "Explorer";
    explorer.strCommand = "explorer.exe";
    m_tools.push_back(explorer);
}

// Replaces the five names in a single pass. Text that a value brings in is never scanned again,
// and a "$" that starts no known name is copied as it is. With no document path, every name
// becomes empty.
CString ExpandToolArguments(LPCSTR lpszArguments, LPCSTR lpszDocumentPath)
{
    const CString path(lpszDocumentPath ? lpszDocumentPath : "");
    CPathParts parts(path.IsEmpty() ? NULL : (LPCSTR)path);
    const struct {
        const char* name;
        CString value;
    } variables[] = {
        {"$FilePath", path},
        {"$FileName", parts.GetFileName()},
        {"$FileExt", parts.GetExtension()},
        {"$FileShortName", parts.GetBaseName()},
        {"$FileDir", parts.GetDir()},
    };
    // In one pass over the arguments: a path that holds such a name itself
    // (a folder "$FileDir", a file "a$FileExt.cpp") is handed over as it is,
    // not expanded again.
    CString args;
    for (const char* p = lpszArguments ? lpszArguments : ""; *p != '\0';) {
        BOOL bVariable = FALSE;
        if (*p == '$') {
            for (const auto& variable : variables) {
                const size_t nName = ::strlen(variable.name);
                if (::strncmp(p, variable.name, nName) == 0) {
                    args += variable.value;
                    p += nName;
                    bVariable = TRUE;
                    break;
                }
            }
        }
        if (!bVariable)
            args += *p++;
    }
    return args;
}

// Trims blanks and tabs, then removes one pair of enclosing quotes. "\"C:\\My Tools\" " becomes
// C:\My Tools, while a lone quote stays.
CString ToolPath(LPCSTR lpszPath)
{
    CString path(lpszPath ? lpszPath : "");
    path.Trim(" \t");
    if (path.GetLength() >= 2 && path[0] == '"' && path[path.GetLength() - 1] == '"')
        path = path.Mid(1, path.GetLength() - 2);
    return path;
}

// The program is always quoted, after ToolPath has removed any quotes of its own, so its path is
// never quoted twice.
CString ToolCommandLine(LPCSTR lpszCommand, LPCSTR lpszArguments)
{
    CString cmdLine;
    cmdLine.Format("\"%s\" %s", ToolPath(lpszCommand).GetString(), lpszArguments ? lpszArguments : "");
    return cmdLine;
}

// The ids handed out last time are removed, then numbering starts again at kFirstToolIconId. Ids
// go only to tools whose program SearchPathA finds and whose shell icon is stored. Every other
// tool is left with 0. Without an image manager, ids are still numbered.
void CToolList::RefreshIcons(CQXPImageManager* pImages)
{
    if (pImages != NULL)
        for (UINT nID = kFirstToolIconId; nID < m_nNextIconId; ++nID)
            pImages->RemoveIcon(nID);
    m_nNextIconId = kFirstToolIconId;
    for (CToolRecord& tool : m_tools) {
        tool.nIconId = 0;
        char szFound[MAX_PATH + 1] = "";
        LPSTR pszFilePart = NULL;
        const CString program = ToolPath(tool.strCommand);
        if (program.IsEmpty() || ::SearchPathA(NULL, program, NULL, MAX_PATH, szFound, &pszFilePart) == 0)
            continue;
        SHFILEINFOA info = {};
        if (::SHGetFileInfoA(szFound, 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SHELLICONSIZE | SHGFI_SMALLICON) == 0 ||
            info.hIcon == NULL)
            continue;
        BOOL bStored = pImages == NULL || pImages->SetIcon(info.hIcon, m_nNextIconId);
        ::DestroyIcon(info.hIcon);
        if (bStored)
            tool.nIconId = (int)m_nNextIconId++;
    }
}
