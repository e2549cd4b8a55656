// CRecentFileList and CCommandLineInfo.
#include "dvimpl.h"

#include <cstdlib>

// ---------------------------------------------------------------------------
// CRecentFileList

CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nSize(nSize > 0 ? nSize : 0), m_arrNames(new CString[nSize > 0 ? nSize : 1]),
      m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat), m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen)
{
}

// m_arrNames always holds at least one string, even for a size of zero, so there is always an
// array to free here.
CRecentFileList::~CRecentFileList()
{
    delete[] m_arrNames;
}

CString& CRecentFileList::operator[](int nIndex)
{
    // An index outside 0..m_nSize-1 gets one static string shared by every list and emptied on
    // each such call, so a write through it changes no entry.
    if (nIndex < 0 || nIndex >= m_nSize) {
        static CString s_empty;
        s_empty.Empty();
        return s_empty;
    }
    return m_arrNames[nIndex];
}

void CRecentFileList::Add(LPCSTR lpszPathName)
{
    if (m_nSize == 0 || lpszPathName == NULL || *lpszPathName == '\0')
        return;
    // The full path lets a file given relatively or absolutely match the same entry.
    CString strPath = fx::dv::FullPath(lpszPathName);
    // The path moves to the top; the oldest entry falls out when it is new.
    int nFound = m_nSize - 1;
    // nFound starts at the last slot, so a new path pushes the oldest out. Example with A,B,C,D:
    // adding b finds slot 1 and gives B,A,C,D; adding E shifts from slot 3 and gives E,A,B,C.
    for (int i = 0; i < m_nSize; i++) {
        if (m_arrNames[i].CompareNoCase(strPath) == 0) {
            nFound = i;
            break;
        }
    }
    for (int i = nFound; i > 0; i--)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = strPath;
    // Each change is written to the profile at once.
    WriteList();
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nSize)
        return;
    // Later entries move up one and the last slot empties; removing 1 from A,B,C,D gives A,C,D and
    // an empty slot, so entries stay packed at the front.
    for (int i = nIndex; i < m_nSize - 1; i++)
        m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames[m_nSize - 1].Empty();
    WriteList();
}

namespace {

// The length of the root part kept in a shortened path: "C:\" or
// "\\server\share\".
int RootLength(const CString& strPath)
{
    // Examples: "C:\a\f.txt" gives 3; "\\srv\share\d\f" finds the server's end at 5 and the
    // share's at 11, giving 12 ("\\srv\share\"); a relative path gives 0.
    if (strPath.GetLength() >= 3 && strPath[1] == ':' && strPath[2] == '\\')
        return 3;
    if (strPath.GetLength() > 2 && strPath[0] == '\\' && strPath[1] == '\\') {
        int nServerEnd = strPath.Find('\\', 2);
        if (nServerEnd < 0)
            return strPath.GetLength();
        int nShareEnd = strPath.Find('\\', nServerEnd + 1);
        return nShareEnd < 0 ? strPath.GetLength() : nShareEnd + 1;
    }
    return 0;
}

} // namespace

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const
{
    strName.Empty();
    // An empty slot returns FALSE; since entries are packed, UpdateMenu stops at the first one.
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty())
        return FALSE;
    const CString& strPath = m_arrNames[nIndex];
    int nSlash = strPath.ReverseFind('\\');
    CString strFileName = nSlash >= 0 ? strPath.Mid(nSlash + 1) : strPath;

    // A file of the current folder shows its name alone.
    if (lpszCurDir != NULL && nCurDir > 0 && strPath.GetLength() > nCurDir &&
        strPath.Left(nCurDir).CompareNoCase(CString(lpszCurDir).Left(nCurDir)) == 0 &&
        strPath.Find('\\', nCurDir) < 0) {
        strName = strPath.Mid(nCurDir);
        return TRUE;
    }
    strName = strPath;
    int nMax = m_nMaxDisplayLength;
    // A maximum of zero or less means no limit.
    if (nMax <= 0 || strName.GetLength() <= nMax)
        return TRUE;

    // Too long: the root, "...", and as many of the last folders as fit.
    if (strFileName.GetLength() >= nMax) {
        // A name too long by itself is kept whole when bAtLeastName is set, otherwise cut to its
        // first nMax characters.
        strName = bAtLeastName ? strFileName : strFileName.Left(nMax);
        return TRUE;
    }
    int nRoot = RootLength(strPath);
    CString strRoot = strPath.Left(nRoot);
    const char* kEllipsis = "...\\";
    // The 4 is the length of "...\". Example, nMax 20 and "C:\one\two\three\file.txt" (25): budget
    // 13, the tail after the backslash at 10 would be 14, so the loop stops and the result is
    // "C:\...\file.txt".
    int nBudget = nMax - strRoot.GetLength() - 4;
    // The tail starts right after a backslash and always holds the name.
    int nTailStart = nSlash + 1;
    for (int i = nSlash - 1; i > nRoot; i--) {
        if (strPath[i] == '\\') {
            if (strPath.GetLength() - (i + 1) > nBudget)
                break;
            nTailStart = i + 1;
        }
    }
    // When even root, ellipsis and name overflow (a long UNC root), the name alone or the path's
    // last nMax characters is shown.
    if (strRoot.GetLength() + 4 + (strPath.GetLength() - nTailStart) > nMax)
        strName = bAtLeastName ? strFileName : strPath.Right(nMax);
    else
        strName = strRoot + kEllipsis + strPath.Mid(nTailStart);
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* pMenu = pCmdUI->m_pMenu;
    // The placeholder's text is captured once, before any update replaces it.
    if (pMenu != NULL && m_strOriginal.IsEmpty())
        pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);

    // An empty list deletes the items after the first and restores the placeholder text on the
    // remaining item, greyed; m_nIndexMax follows the shrunk menu.
    if (m_nSize == 0 || m_arrNames[0].IsEmpty()) {
        // An empty list keeps only its placeholder, greyed.
        if (pMenu != NULL) {
            for (int i = 1; i < m_nSize; i++)
                pMenu->DeleteMenu(ID_FILE_MRU_FILE1 + m_nStart + (UINT)i, MF_BYCOMMAND);
            pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
        }
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (pMenu == NULL)
        return;

    // Every list item, the placeholder included, is removed and the items are rebuilt at the
    // placeholder's position.
    for (int i = 0; i < m_nSize; i++)
        pMenu->DeleteMenu(ID_FILE_MRU_FILE1 + m_nStart + (UINT)i, MF_BYCOMMAND);

    char szCurDir[MAX_PATH + 2];
    int nCurDir = GetCurrentDirForDisplay(szCurDir);

    UINT nIndex = pCmdUI->m_nIndex;
    for (int i = 0; i < m_nSize; i++) {
        CString strName;
        if (!GetDisplayName(strName, i, szCurDir, nCurDir))
            break;
        // Ampersands in names are shown, not taken as access keys.
        strName.Replace("&", "&&");
        CString strText;
        // Numbers 1 to 9 get their digit as access key, 10 gets its 0 ("1&0"), higher numbers get
        // none.
        int nNumber = i + 1 + (int)m_nStart;
        if (nNumber < 10)
            strText.Format("&%d %s", nNumber, (LPCSTR)strName);
        else if (nNumber == 10)
            strText.Format("1&0 %s", (LPCSTR)strName);
        else
            strText.Format("%d %s", nNumber, (LPCSTR)strName);
        pMenu->InsertMenu(nIndex++, MF_STRING | MF_BYPOSITION, ID_FILE_MRU_FILE1 + m_nStart + (UINT)i, strText);
    }
    // The update goes on after the items just made.
    pCmdUI->m_nIndex = nIndex - 1;
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return;
    for (int i = 0; i < m_nSize; i++) {
        CString strEntry;
        // Entry names are m_strEntryFormat applied to the 1-based slot number.
        strEntry.Format(m_strEntryFormat, i + 1);
        m_arrNames[i] = pApp->GetProfileString(m_strSectionName, strEntry, "");
    }
    // Holes (a damaged list) close up. The list holds full paths only: a
    // relative one (damaged, or written by hand) would open a file of
    // whatever folder the program was started in; and a file listed twice
    // (in another case) is listed once.
    int nTo = 0;
    // Kept entries are compacted to the front. Example: "", "C:\a", "rel.txt", "c:\A" leaves
    // "C:\a" followed by three empty slots, the last being a case-only duplicate of a kept entry.
    for (int i = 0; i < m_nSize; i++) {
        if (m_arrNames[i].IsEmpty() || !fx::IsFullPath(m_arrNames[i]))
            continue;
        BOOL bListed = FALSE;
        for (int j = 0; j < nTo && !bListed; j++)
            bListed = m_arrNames[j].CompareNoCase(m_arrNames[i]) == 0;
        if (bListed)
            continue;
        if (nTo != i)
            m_arrNames[nTo] = m_arrNames[i];
        nTo++;
    }
    for (int i = nTo; i < m_nSize; i++)
        m_arrNames[i].Empty();
}

int AFXAPI CRecentFileList::GetCurrentDirForDisplay(char (&szCurDir)[MAX_PATH + 2])
{
    // A result of MAX_PATH or more means the folder did not fit; a zero length then turns off the
    // current-folder shortening.
    DWORD nCurDir = ::GetCurrentDirectoryA(MAX_PATH, szCurDir);
    if (nCurDir == 0 || nCurDir >= MAX_PATH) {
        szCurDir[0] = '\0';
        return 0;
    }
    // The added backslash uses one of the two spare bytes: "C:\work" becomes "C:\work\" and 8 is
    // returned; "C:\" already ends with one and stays 3.
    if (szCurDir[nCurDir - 1] != '\\') {
        szCurDir[nCurDir++] = '\\';
        szCurDir[nCurDir] = '\0';
    }
    return (int)nCurDir;
}

void CRecentFileList::WriteList()
{
    CWinApp* pApp = AfxGetApp();
    // Without a section name the list lives only in memory.
    if (pApp == NULL || m_strSectionName.IsEmpty())
        return;
    for (int i = 0; i < m_nSize; i++) {
        CString strEntry;
        strEntry.Format(m_strEntryFormat, i + 1);
        // Empty slots are written as NULL so that entries a shorter list no longer uses are
        // removed rather than left stale.
        if (m_arrNames[i].IsEmpty())
            pApp->WriteProfileString(m_strSectionName, strEntry, NULL);
        else
            pApp->WriteProfileString(m_strSectionName, strEntry, m_arrNames[i]);
    }
}

// ---------------------------------------------------------------------------
// CCommandLineInfo

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew)
{
}

CCommandLineInfo::~CCommandLineInfo() = default;

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    // A NULL parameter is handled as an empty one.
    if (pszParam == NULL)
        pszParam = "";
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const char* pszParam)
{
    // Flags compare without case; an unknown flag changes nothing.
    if (lstrcmpiA(pszParam, "pt") == 0)
        m_nShellCommand = FilePrintTo;
    else if (lstrcmpiA(pszParam, "p") == 0)
        m_nShellCommand = FilePrint;
    else if (lstrcmpiA(pszParam, "Register") == 0 || lstrcmpiA(pszParam, "Regserver") == 0)
        m_nShellCommand = AppRegister;
    else if (lstrcmpiA(pszParam, "Unregister") == 0 || lstrcmpiA(pszParam, "Unregserver") == 0)
        m_nShellCommand = AppUnregister;
    else if (lstrcmpiA(pszParam, "dde") == 0)
        m_nShellCommand = FileDDE;
    else if (lstrcmpiA(pszParam, "Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (lstrcmpiA(pszParam, "Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const char* pszParam)
{
    // The first plain parameter is the file; after /pt the next three are the printer, driver and
    // port; any further ones are ignored.
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast)
        return;
    // Decided only at the last parameter, so a flag anywhere on the line still counts: a file with
    // no command becomes FileOpen.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    // Recomputed at the end, so /Embedding or /Automation turns the splash off whatever their
    // position.
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

void fx::ParseCommandLineArgs(CCommandLineInfo& rCmdInfo, int argc, char** argv)
{
    for (int i = 0; i < argc; i++) {
        const char* pszParam = argv[i] != NULL ? argv[i] : "";
        // A leading '-' or '/' marks a flag and is stripped: "/pt" is passed as "pt"; a lone "-"
        // becomes an empty flag that matches nothing.
        BOOL bFlag = pszParam[0] == '-' || pszParam[0] == '/';
        if (bFlag)
            pszParam++;
        rCmdInfo.ParseParam(pszParam, bFlag, i == argc - 1);
    }
}
