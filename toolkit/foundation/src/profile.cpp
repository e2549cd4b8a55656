// The profile store and the window placement.
#include <qx/profile.h>
#include <qx/sysutil.h>

#include "internal.h"

using qx::detail::QueryValue;

namespace {

// Read-only calls ask for kReadAccess, and writes ask for kWriteAccess. DeleteProfileValue asks
// for kDeleteValueAccess. The mask is passed straight through CreateKeyPath to RegCreateKeyExA.
const REGSAM kReadAccess = KEY_READ;              // 0x20019
const REGSAM kWriteAccess = KEY_READ | KEY_WRITE; // 0x2001F
const REGSAM kDeleteValueAccess = KEY_ALL_ACCESS; // 0xF003F

// One path shared by every CQXProfileStore in the process, built on first use as a function-local
// static. While it is non-empty, the reads and writes that test UseIni go to that INI file instead
// of the registry.
CString& IniPath()
{
    static CString s_path;
    return s_path;
}

// Closes a key handle when it goes out of scope.
struct KeyHolder {
    // NULL when the open failed, and callers test h before using it. Copying is deleted below, so
    // one handle is never closed twice.
    HKEY h;
    explicit KeyHolder(HKEY hKey) : h(hKey) {}
    ~KeyHolder()
    {
        if (h)
            ::RegCloseKey(h);
    }
    KeyHolder(const KeyHolder&) = delete;
    KeyHolder& operator=(const KeyHolder&) = delete;
};

// <root>\Software\<key>\<profile>[\<section>], made when missing. The whole
// path goes in one call: the registry makes the missing keys on the way (each
// key opened, made and closed on its own is a round trip to the server, and
// every value read opens its section).
HKEY CreateKeyPath(HKEY hRoot, LPCSTR lpszKey, LPCSTR lpszProfile, LPCSTR lpszSection, REGSAM samDesired,
                   LONG& lError)
{
    // Example: key "MyKey", profile "App", section "Settings" give "Software\MyKey\App\Settings"
    // under hRoot. A null or empty section stops at "Software\MyKey\App", which is how
    // OpenProfileKey reaches the profile key itself.
    CString strPath("Software\\");
    strPath += lpszKey;
    strPath += '\\';
    strPath += lpszProfile;
    if (lpszSection && *lpszSection) {
        strPath += '\\';
        strPath += lpszSection;
    }
    HKEY hKey = NULL;
    // lError receives the result even on success. Because callers pass m_lLastError, every
    // successful open resets the store's last error to ERROR_SUCCESS.
    lError = ::RegCreateKeyExA(hRoot, strPath, 0, NULL, REG_OPTION_NON_VOLATILE, samDesired, NULL, &hKey, NULL);
    // hKey is not relied on after a failed call, so NULL is returned explicitly.
    return lError == ERROR_SUCCESS ? hKey : NULL;
}

} // namespace

// ---------------------------------------------------------------------------

CQXProfileStore::CQXProfileStore(HKEY hRootKey)
    : m_hRootKey(hRootKey), m_pszRegistryKey(NULL), m_pszProfileName(NULL), m_lLastError(ERROR_SUCCESS)
{
}

CQXProfileStore::~CQXProfileStore() {}

// Static, so it changes the path for every store at once, including stores already constructed.
void AFXAPI CQXProfileStore::SetIniPath(LPCSTR lpszPath) { IniPath() = lpszPath; }
CString AFXAPI CQXProfileStore::GetIniPath() { return IniPath(); }

// The read and write calls test this on each call, so the choice between file and registry is made
// per call, not per object. DeleteProfileKey, DeleteProfileValue and EnumProfileValues never test
// it and always use the registry.
BOOL CQXProfileStore::UseIni() const { return !IniPath().IsEmpty(); }

// Only names not already set are taken from the MFC application object. They are pointer copies,
// so the store relies on the application's strings while it is in use.
BOOL CQXProfileStore::LoadNames()
{
    if (!m_pszRegistryKey || !m_pszProfileName) {
        CWinApp* pApp = AfxGetApp();
        if (pApp) {
            if (!m_pszRegistryKey)
                m_pszRegistryKey = pApp->m_pszRegistryKey;
            if (!m_pszProfileName)
                m_pszProfileName = pApp->m_pszProfileName;
        }
    }
    // An empty registry key counts as missing, while an empty profile name is accepted.
    return m_pszRegistryKey != NULL && m_pszProfileName != NULL && *m_pszRegistryKey != 0;
}

// The caller owns the returned handle; the calls below wrap it in KeyHolder. When the names are
// missing this returns NULL and leaves m_lLastError unchanged.
HKEY CQXProfileStore::OpenProfileKey(REGSAM samDesired)
{
    if (!LoadNames())
        return NULL;
    return CreateKeyPath(m_hRootKey, m_pszRegistryKey, m_pszProfileName, NULL, samDesired, m_lLastError);
}

HKEY CQXProfileStore::OpenSectionKey(LPCSTR lpszSection, REGSAM samDesired)
{
    // A null section is refused here, because CreateKeyPath would otherwise treat it as "no
    // section" and hand back the profile key.
    if (!lpszSection || !LoadNames())
        return NULL;
    return CreateKeyPath(m_hRootKey, m_pszRegistryKey, m_pszProfileName, lpszSection, samDesired, m_lLastError);
}

// --- integers ------------------------------------------------------------------

BOOL CQXProfileStore::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    if (!lpszSection)
        return FALSE;
    // In INI mode a null entry is passed through to WritePrivateProfileStringA, which then deletes
    // the whole section. The null-entry check below applies only to the registry.
    if (UseIni()) {
        // 16 bytes hold the longest int text, "-2147483648", together with its terminator (12
        // bytes).
        char sz[16];
        wsprintfA(sz, "%d", nValue);
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, sz, IniPath());
    }
    if (!lpszEntry)
        return FALSE;
    KeyHolder key(OpenSectionKey(lpszSection, kWriteAccess));
    if (!key.h)
        return FALSE;
    // A negative int is stored by its bit pattern: -1 becomes 0xFFFFFFFF and GetProfileInt casts
    // it back to -1.
    DWORD dw = (DWORD)nValue;
    m_lLastError = ::RegSetValueExA(key.h, lpszEntry, 0, REG_DWORD, (const BYTE*)&dw, sizeof(dw));
    return m_lLastError == ERROR_SUCCESS;
}

int CQXProfileStore::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    // A null section or entry gives 0, not nDefault.
    if (!lpszSection || !lpszEntry)
        return 0;
    if (UseIni())
        return (int)::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, IniPath());
    KeyHolder key(OpenSectionKey(lpszSection, kReadAccess));
    if (!key.h)
        return nDefault;
    DWORD dwType = 0;
    std::vector<BYTE> data;
    m_lLastError = QueryValue(key.h, lpszEntry, dwType, data);
    // Only a whole REG_DWORD is an integer; anything else is a damaged value.
    if (m_lLastError != ERROR_SUCCESS || dwType != REG_DWORD || data.size() != sizeof(DWORD))
        return nDefault;
    DWORD dw;
    memcpy(&dw, data.data(), sizeof(dw));
    return (int)dw;
}

// The DWORD goes through WriteProfileInt. In the registry its bits are kept. In INI mode the value
// is written as signed decimal text, so 0xFFFFFFFF becomes "-1".
BOOL CQXProfileStore::WriteProfileDword(LPCSTR lpszSection, LPCSTR lpszEntry, const DWORD* pValue)
{
    if (!pValue)
        return FALSE;
    return WriteProfileInt(lpszSection, lpszEntry, (int)*pValue);
}

BOOL CQXProfileStore::GetProfileDword(LPCSTR lpszSection, LPCSTR lpszEntry, DWORD* pValue)
{
    if (!lpszSection || !lpszEntry || !pValue)
        return FALSE;
    if (UseIni()) {
        // An empty default tells a missing or empty entry apart, giving FALSE instead of 0. The
        // file is then read a second time to parse the number.
        char sz[64];
        ::GetPrivateProfileStringA(lpszSection, lpszEntry, "", sz, sizeof(sz), IniPath());
        if (!sz[0])
            return FALSE;
        *pValue = (DWORD)::GetPrivateProfileIntA(lpszSection, lpszEntry, 0, IniPath());
        return TRUE;
    }
    KeyHolder key(OpenSectionKey(lpszSection, kReadAccess));
    if (!key.h)
        return FALSE;
    DWORD dwType = 0;
    std::vector<BYTE> data;
    m_lLastError = QueryValue(key.h, lpszEntry, dwType, data);
    // A 4-byte REG_BINARY is accepted as well as REG_DWORD; any other length or type gives FALSE
    // and leaves *pValue untouched.
    if (m_lLastError != ERROR_SUCCESS || data.size() != sizeof(DWORD) ||
        (dwType != REG_DWORD && dwType != REG_BINARY))
        return FALSE;
    memcpy(pValue, data.data(), sizeof(DWORD));
    return TRUE;
}

// --- strings ---------------------------------------------------------------------

BOOL CQXProfileStore::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    if (!lpszSection)
        return FALSE;
    if (UseIni())
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, IniPath());
    // This mirrors the INI call, where a null entry removes the section; likewise a null value
    // below removes one entry.
    if (!lpszEntry) {
        // The whole section goes.
        KeyHolder app(OpenProfileKey(kWriteAccess));
        if (!app.h)
            return FALSE;
        // RegDeleteKeyA removes only a key without subkeys. DeleteProfileKey uses DeleteKeyTree
        // for whole trees.
        m_lLastError = ::RegDeleteKeyA(app.h, lpszSection);
        return m_lLastError == ERROR_SUCCESS;
    }
    KeyHolder key(OpenSectionKey(lpszSection, kWriteAccess));
    if (!key.h)
        return FALSE;
    // For REG_SZ the stored size counts the terminating null.
    if (!lpszValue)
        m_lLastError = ::RegDeleteValueA(key.h, lpszEntry);
    else
        m_lLastError = ::RegSetValueExA(key.h, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                                        (DWORD)strlen(lpszValue) + 1);
    return m_lLastError == ERROR_SUCCESS;
}

CString CQXProfileStore::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    if (!lpszSection)
        return CString(lpszDefault);
    if (UseIni()) {
        // The call cuts a value that does not fit (returning the size minus
        // one, or minus two for the null-separated key list): grow until it fits.
        std::vector<char> buf(4096);
        for (;;) {
            // Example: a 5000-character value in the 4096 buffer comes back cut as 4095. Since
            // 4095 + 2 is not below 4096, the buffer grows to 16384. The next read returns 5000,
            // and 5002 < 16384 ends the loop. Growth stops at 1 << 26 characters, whatever fits.
            DWORD n = ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "",
                                                 buf.data(), (DWORD)buf.size(), IniPath());
            // The "+ 2" covers both truncation returns. A value that fitted with exactly size - 2
            // characters also grows once, which only costs one more read.
            if (n + 2 < buf.size() || buf.size() >= (1u << 26))
                break;
            buf.resize(buf.size() * 4);
        }
        return CString(buf.data());
    }
    // The registry path has no listing of names, so a null entry returns the default.
    if (!lpszEntry)
        return CString(lpszDefault);
    KeyHolder key(OpenSectionKey(lpszSection, kReadAccess));
    if (!key.h)
        return CString(lpszDefault);
    DWORD dwType = 0;
    std::vector<BYTE> data;
    m_lLastError = QueryValue(key.h, lpszEntry, dwType, data);
    // Plain and expandable strings are both returned. Any other type, or a missing value, gives
    // the default.
    if (m_lLastError != ERROR_SUCCESS || (dwType != REG_SZ && dwType != REG_EXPAND_SZ))
        return CString(lpszDefault);
    return CString(qx::detail::RegText(data).c_str());
}

// --- binaries --------------------------------------------------------------------

BOOL CQXProfileStore::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, const BYTE* pData, UINT nBytes)
{
    // Null data is allowed only with zero bytes, so an empty binary can be written.
    if (!lpszSection || (!pData && nBytes))
        return FALSE;
    if (UseIni()) {
        // In INI mode the bytes are stored as text built by EncodeLetters. GetProfileBinary turns
        // that text back with DecodeLetters.
        std::string text = qx::detail::EncodeLetters(pData, nBytes);
        return WriteProfileString(lpszSection, lpszEntry, text.c_str());
    }
    if (!lpszEntry)
        return FALSE;
    KeyHolder key(OpenSectionKey(lpszSection, kWriteAccess));
    if (!key.h)
        return FALSE;
    m_lLastError = ::RegSetValueExA(key.h, lpszEntry, 0, REG_BINARY, pData, nBytes);
    return m_lLastError == ERROR_SUCCESS;
}

BOOL CQXProfileStore::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes)
{
    // The outputs are cleared before any other test, so the caller can delete[] *ppData after
    // every return.
    if (!ppData || !pBytes)
        return FALSE;
    *ppData = NULL;
    *pBytes = 0;
    if (!lpszSection || !lpszEntry)
        return FALSE;
    std::vector<BYTE> data;
    if (UseIni()) {
        // With a NULL default, an empty result counts as a missing value.
        CString text = GetProfileString(lpszSection, lpszEntry, NULL);
        if (text.IsEmpty())
            return FALSE;
        // An odd number of letters cannot be a whole byte sequence.
        if (!qx::detail::DecodeLetters(text.GetString(), (size_t)text.GetLength(), data))
            return FALSE;
    } else {
        KeyHolder key(OpenSectionKey(lpszSection, kReadAccess));
        if (!key.h)
            return FALSE;
        DWORD dwType = 0;
        m_lLastError = QueryValue(key.h, lpszEntry, dwType, data);
        if (m_lLastError != ERROR_SUCCESS || dwType != REG_BINARY)
            return FALSE;
    }
    *ppData = new BYTE[data.size() ? data.size() : 1];
    // The buffer above always has at least one byte, so an empty value still yields a non-null
    // buffer with *pBytes 0. The caller frees it with delete[].
    if (!data.empty())
        memcpy(*ppData, data.data(), data.size());
    *pBytes = (UINT)data.size();
    return TRUE;
}

// --- deletion and enumeration -------------------------------------------------------

BOOL CQXProfileStore::DeleteProfileKey(LPCSTR lpszSection, LPCSTR lpszSubKey)
{
    if (!lpszSection || !lpszSubKey)
        return FALSE;
    // An empty sub-key name removes the whole section. Otherwise only the named subkey inside the
    // section is passed to DeleteKeyTree.
    if (!*lpszSubKey) {
        KeyHolder app(OpenProfileKey(kWriteAccess));
        if (!app.h)
            return FALSE;
        m_lLastError = qx::detail::DeleteKeyTree(app.h, lpszSection);
        return m_lLastError == ERROR_SUCCESS;
    }
    // OpenSectionKey makes the section if it is missing before deleting inside it.
    KeyHolder key(OpenSectionKey(lpszSection, kWriteAccess));
    if (!key.h)
        return FALSE;
    m_lLastError = qx::detail::DeleteKeyTree(key.h, lpszSubKey);
    return m_lLastError == ERROR_SUCCESS;
}

BOOL CQXProfileStore::DeleteProfileValue(LPCSTR lpszSection, LPCSTR lpszEntry)
{
    if (!lpszSection || !lpszEntry)
        return FALSE;
    // This always works on the registry, even in INI mode, and asks for the full access mask.
    KeyHolder key(OpenSectionKey(lpszSection, kDeleteValueAccess));
    if (!key.h)
        return FALSE;
    m_lLastError = ::RegDeleteValueA(key.h, lpszEntry);
    return m_lLastError == ERROR_SUCCESS;
}

// Registry only; either output may be NULL. Returns how many names were kept, and pMap maps each
// name to its registry type. A null section makes OpenSectionKey return NULL, so the result is 0.
int CQXProfileStore::EnumProfileValues(LPCSTR lpszSection, CMap<CString, LPCSTR, DWORD, DWORD>* pMap,
                                       CStringArray* pNames)
{
    KeyHolder key(OpenSectionKey(lpszSection, kReadAccess));
    if (!key.h)
        return 0;
    // Names of up to 512 characters in any script: the process's code page
    // may spell one character in up to three bytes (a name such as a
    // document's full path in Japanese).
    const int kMaxNameChars = 512;
    int n = 0;
    for (DWORD i = 0;; ++i) {
        char szName[kMaxNameChars * 3 + 1];
        // cch goes in as the buffer size and comes out as the name length, so it is reset on every
        // pass.
        DWORD cch = sizeof(szName);
        DWORD dwType = 0;
        LONG r = ::RegEnumValueA(key.h, i, szName, &cch, NULL, &dwType, NULL, NULL);
        // continue still increments i, so the next index is read. The loop ends on
        // ERROR_NO_MORE_ITEMS or on any other error.
        if (r == ERROR_MORE_DATA)
            continue; // a name longer than 512 characters is skipped
        if (r != ERROR_SUCCESS)
            break;
        // The byte buffer alone limits bytes, not characters. Example: 600 single-byte characters
        // fit in 1537 bytes but count 600 UTF-16 units, so that name is skipped as well.
        if (::MultiByteToWideChar(CP_ACP, 0, szName, (int)cch, NULL, 0) > kMaxNameChars)
            continue;
        if (pMap)
            pMap->SetAt(szName, dwType);
        if (pNames)
            pNames->Add(szName);
        ++n;
    }
    return n;
}

BOOL CQXProfileStore::HasProfileValue(LPCSTR lpszSection, LPCSTR lpszEntry)
{
    if (!lpszSection || !lpszEntry)
        return FALSE;
    if (UseIni()) {
        // No value text can hold this character.
        static const char kMissing[] = "\x01";
        // GetPrivateProfileStringA returns the default for a missing entry. CString's != compares
        // text, so getting the marker back means the entry is absent.
        return GetProfileString(lpszSection, lpszEntry, kMissing) != kMissing;
    }
    KeyHolder key(OpenSectionKey(lpszSection, kReadAccess));
    if (!key.h)
        return FALSE;
    // With null type and data pointers, RegQueryValueExA only tests that the value exists.
    m_lLastError = ::RegQueryValueExA(key.h, lpszEntry, NULL, NULL, NULL, NULL);
    return m_lLastError == ERROR_SUCCESS;
}

// ---------------------------------------------------------------------------
// Window placement

namespace {
// Used when SaveWindowPos, LoadWindowPos or RestoreWindowPos get NULL for the value or section.
const char kDefaultPlacementValue[] = "Window Position";
const char kDefaultPlacementSection[] = "Settings";
} // namespace

CQXWindowPlacement::CQXWindowPlacement()
{
    static_assert(sizeof(WINDOWPLACEMENT) == 44, "the stored placement is 44 bytes");
    // Until a load or save succeeds, rcNormalPosition stays empty and showCmd is SW_SHOW.
    ZeroMemory(&m_wp, sizeof(m_wp));
    m_wp.length = sizeof(m_wp);
    m_wp.showCmd = SW_SHOW;
}

BOOL CQXWindowPlacement::SaveWindowPos(HWND hWnd, LPCSTR lpszValue, LPCSTR lpszSection)
{
    if (!hWnd || !::IsWindow(hWnd))
        return FALSE;
    WINDOWPLACEMENT wp;
    wp.length = sizeof(wp);
    if (!::GetWindowPlacement(hWnd, &wp))
        return FALSE;
    m_wp = wp;
    // Minimized and other states are saved as normal, so a restore never brings the window back
    // minimized; maximized is kept.
    if (m_wp.showCmd != SW_SHOWMAXIMIZED)
        m_wp.showCmd = SW_SHOWNORMAL;
    CQXProfileStore store(HKEY_CURRENT_USER);
    // The write's result is not checked, so TRUE means the placement was read from the window, not
    // that it was stored.
    store.WriteProfileBinary(lpszSection ? lpszSection : kDefaultPlacementSection,
                             lpszValue ? lpszValue : kDefaultPlacementValue, (const BYTE*)&m_wp, sizeof(m_wp));
    return TRUE;
}

BOOL CQXWindowPlacement::LoadWindowPos(LPCSTR lpszValue, LPCSTR lpszSection)
{
    CQXProfileStore store(HKEY_CURRENT_USER);
    BYTE* pData = NULL;
    UINT nBytes = 0;
    BOOL bOk = FALSE;
    // The byte count must match exactly, so a value of any other length never reaches m_wp and bOk
    // stays FALSE.
    if (store.GetProfileBinary(lpszSection ? lpszSection : kDefaultPlacementSection,
                               lpszValue ? lpszValue : kDefaultPlacementValue, &pData, &nBytes) &&
        nBytes == sizeof(m_wp)) {
        WINDOWPLACEMENT wp;
        memcpy(&wp, pData, sizeof(wp));
        // The record keeps its own length field whatever was stored.
        wp.length = sizeof(wp);
        m_wp = wp;
        bOk = TRUE;
    }
    // delete[] on NULL does nothing, so the failure paths free here too.
    delete[] pData;
    return bOk;
}

BOOL CQXWindowPlacement::KeepOnScreen(HWND hWnd)
{
    // The normal rectangle of a top-level window that is no tool window is
    // in workspace coordinates: relative to the primary monitor's work area.
    POINT ptOrigin = {0, 0};
    // A NULL hWnd is treated as a top-level window in workspace coordinates.
    LONG_PTR exStyle = hWnd != NULL ? ::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) : 0;
    BOOL bWorkspace = hWnd == NULL || ((exStyle & WS_EX_TOOLWINDOW) == 0 && ::GetParent(hWnd) == NULL);
    if (bWorkspace)
        ptOrigin = QxWorkspaceOrigin();
    RECT rc = m_wp.rcNormalPosition;
    ::OffsetRect(&rc, ptOrigin.x, ptOrigin.y);
    // The nearest monitor is chosen even for a rectangle that lies off every screen. Example: with
    // the primary work area starting at (0,40), a stored (100,100)-(900,700) is fitted as
    // (100,140)-(900,740) and shifted back afterwards.
    RECT rcWork = GetMultiMonitorHelper()->GetWorkAreaNearestRect(&rc);
    // FALSE means nothing had to move, and m_wp is left as loaded.
    if (!QxFitRectToWorkArea(rc, rcWork, kMinUsableSize))
        return FALSE;
    ::OffsetRect(&rc, -ptOrigin.x, -ptOrigin.y);
    m_wp.rcNormalPosition = rc;
    return TRUE;
}

BOOL CQXWindowPlacement::RestoreWindowPos(HWND hWnd, LPCSTR lpszValue, LPCSTR lpszSection)
{
    if (!hWnd || !::IsWindow(hWnd))
        return FALSE;
    if (!LoadWindowPos(lpszValue, lpszSection))
        return FALSE;
    // A stored place off every screen (a monitor that is gone, a damaged
    // value) comes back on the nearest monitor with a usable size.
    KeepOnScreen(hWnd);
    // The placement is applied without showing; the caller shows the window
    // with the stored show command.
    WINDOWPLACEMENT wp = m_wp;
    // A window not yet visible stays hidden, while m_wp keeps the stored show command for the
    // caller.
    if (!::IsWindowVisible(hWnd))
        wp.showCmd = SW_HIDE;
    ::SetWindowPlacement(hWnd, &wp);
    return TRUE;
}
