// filesystree.cpp - the File Explorer tree over the shell namespace.
#include "filesystree.h"
#include "panewnd.h"

#include "apphelpers.h"
#include "editorframe.h"
#include "filedialogs.h"

#include <shlwapi.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "resource.h"

namespace {

// Everything a watcher thread needs; it owns the record.
struct WatcherStart {
    HANDLE hChange; // the folder's change notification; the thread closes it
    // The change notification of the folder above for its folders' names
    // (INVALID_HANDLE_VALUE for none), by which the watched folder's own
    // going is seen: deleted, renamed or moved away, its contents need not
    // change. The thread closes it.
    HANDLE hParentChange;
    HWND hTree;
    HANDLE hKill;
    HANDLE hDead;
    UINT nGeneration;
};

CString Utf8(const wchar_t* psz)
{
    if (psz == NULL || *psz == L'\0')
        return CString();
    int n = ::WideCharToMultiByte(CP_UTF8, 0, psz, -1, NULL, 0, NULL, NULL);
    if (n <= 1)
        return CString();
    std::vector<char> out((size_t)n);
    ::WideCharToMultiByte(CP_UTF8, 0, psz, -1, out.data(), n, NULL, NULL);
    return CString(out.data());
}

std::wstring WideOf(const CString& text)
{
    int n = ::MultiByteToWideChar(CP_UTF8, 0, text.GetString(), -1, NULL, 0);
    if (n <= 1)
        return std::wstring();
    std::wstring out((size_t)n, L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.GetString(), -1, &out[0], n);
    out.resize((size_t)n - 1);
    return out;
}

std::wstring NameOf(IShellFolder* pFolder, LPCITEMIDLIST pidl, SHGDNF uFlags)
{
    STRRET str;
    if (FAILED(pFolder->GetDisplayNameOf(pidl, uFlags, &str)))
        return std::wstring();
    // The shell's own wide copy is read where it lies (StrRetToStrW would
    // copy it once more); the other forms go through StrRetToStrW.
    if (str.uType == STRRET_WSTR && str.pOleStr != NULL) {
        std::wstring name = str.pOleStr;
        ::CoTaskMemFree(str.pOleStr);
        return name;
    }
    LPWSTR psz = NULL;
    if (FAILED(::StrRetToStrW(&str, pidl, &psz)) || psz == NULL)
        return std::wstring();
    std::wstring name = psz;
    ::CoTaskMemFree(psz);
    return name;
}

// The name that tells the children of one folder apart.
std::wstring ParsingName(IShellFolder* pFolder, LPCITEMIDLIST pidl)
{
    return NameOf(pFolder, pidl, SHGDN_INFOLDER | SHGDN_FORPARSING);
}

SFGAOF AttributesOf(IShellFolder* pFolder, LPCITEMIDLIST pidl, SFGAOF sfgaoWanted)
{
    SFGAOF sfgao = sfgaoWanted;
    if (FAILED(pFolder->GetAttributesOf(1, &pidl, &sfgao)))
        return 0;
    return sfgao;
}

// Whether a child folder lists at least one item.
BOOL FolderHasItems(IShellFolder* pFolder, LPCITEMIDLIST pidl, HWND hOwner)
{
    IShellFolder* pChild = NULL;
    if (FAILED(pFolder->BindToObject(pidl, NULL, IID_IShellFolder, (void**)&pChild)) || pChild == NULL)
        return FALSE;
    BOOL bAny = FALSE;
    IEnumIDList* pEnum = NULL;
    if (SUCCEEDED(pChild->EnumObjects(hOwner, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &pEnum)) && pEnum != NULL) {
        LPITEMIDLIST pidlChild = NULL;
        ULONG nGot = 0;
        if (pEnum->Next(1, &pidlChild, &nGot) == S_OK && nGot == 1) {
            bAny = TRUE;
            ::CoTaskMemFree(pidlChild);
        }
        pEnum->Release();
    }
    pChild->Release();
    return bAny;
}

// Whether an item shows an expand button.
BOOL HasChildrenButton(IShellFolder* pFolder, LPCITEMIDLIST pidl, HWND hOwner)
{
    SFGAOF sfgao = AttributesOf(pFolder, pidl, SFGAO_HASSUBFOLDER | SFGAO_FOLDER);
    if (sfgao & SFGAO_HASSUBFOLDER)
        return TRUE;
    return (sfgao & SFGAO_FOLDER) && FolderHasItems(pFolder, pidl, hOwner);
}

// The display names of the files of one folder. The shell's name of a file
// in a folder on disk is its file name, with or without its extension as
// the settings of that extension say; asking it costs registry reads every
// time, which a folder of thousands of files would wait for. The shell is
// asked for the first file of each extension; the other files of that
// extension are named the same way. A folder that holds a desktop.ini
// (which may give its files names of their own), a name that shows some
// other way, and a name with nothing before its extension are asked of the
// shell each time.
class CDisplayNames {
public:
    CDisplayNames(IShellFolder* pFolder, LPCITEMIDLIST pidlFolder) : m_pFolder(pFolder), m_bDerive(false)
    {
        wchar_t szPath[MAX_PATH];
        if (pidlFolder != NULL && ::SHGetPathFromIDListW(pidlFolder, szPath)) {
            std::wstring ini = szPath;
            if (!ini.empty() && ini.back() != L'\\')
                ini += L'\\';
            ini += L"desktop.ini";
            m_bDerive = ::GetFileAttributesW(ini.c_str()) == INVALID_FILE_ATTRIBUTES;
        }
    }

    // The display name of a child; bFolder: the child is a folder; file:
    // its parsing name. Valid until the next call (or as long as file).
    const wchar_t* Of(LPCITEMIDLIST pidl, bool bFolder, const std::wstring& file)
    {
        if (!m_bDerive || bFolder)
            return Ask(pidl);
        const size_t nDot = file.rfind(L'.');
        if (file.empty() || nDot == 0)
            return Ask(pidl);
        // The extension in lower case, in a string kept from call to call.
        if (nDot == std::wstring::npos)
            m_key.clear();
        else
            m_key.assign(file, nDot, std::wstring::npos);
        bool bAscii = true;
        for (wchar_t& ch : m_key) {
            if (ch >= L'A' && ch <= L'Z')
                ch = (wchar_t)(ch - L'A' + L'a');
            else if (ch > 0x7F)
                bAscii = false;
        }
        if (!bAscii)
            ::CharLowerBuffW(&m_key[0], (DWORD)m_key.size());
        auto it = m_rules.find(m_key);
        if (it == m_rules.end()) {
            Ask(pidl);
            const bool bWhole = m_shown == file;
            const bool bStem = nDot != std::wstring::npos && m_shown.compare(0, std::wstring::npos, file, 0, nDot) == 0;
            const Rule rule = bWhole ? WholeName : bStem ? NoExtension : AskEachTime;
            m_rules.emplace(m_key, rule);
            return m_shown.c_str();
        }
        switch (it->second) {
        case WholeName: return file.c_str();
        case NoExtension:
            m_shown.assign(file, 0, nDot);
            return m_shown.c_str();
        default: return Ask(pidl);
        }
    }

private:
    enum Rule { WholeName, NoExtension, AskEachTime };
    const wchar_t* Ask(LPCITEMIDLIST pidl)
    {
        m_shown = NameOf(m_pFolder, pidl, SHGDN_NORMAL);
        return m_shown.c_str();
    }
    IShellFolder* m_pFolder;
    bool m_bDerive;                                 // a folder on disk without a desktop.ini
    std::unordered_map<std::wstring, Rule> m_rules; // by extension, lower case, with its dot
    std::wstring m_key;                             // the extension being looked up
    std::wstring m_shown;                           // the last name given out
};

// An icon of the system image list (0 when the shell has none).
bool IconOf(LPCITEMIDLIST pidlAbsolute, UINT uExtra, int& nIcon)
{
    SHFILEINFOW sfi = {};
    if (!::SHGetFileInfoW((LPCWSTR)pidlAbsolute, 0, &sfi, sizeof(sfi),
                          SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | uExtra)) {
        nIcon = 0;
        return false;
    }
    nIcon = sfi.iIcon;
    return true;
}

// Whether the files of a type (its extension, lower case, with its dot)
// each show an icon of their own.
bool IconPerFile(const std::wstring& strExtension)
{
    static const wchar_t* const kOwnIcons[] = {L".exe", L".dll", L".ico", L".cur", L".ani", L".lnk", L".url",
                                               L".pif", L".scr", L".cpl", L".msc"};
    for (const wchar_t* psz : kOwnIcons)
        if (strExtension == psz)
            return true;
    // What the type's registration says, under the extension and under the
    // class it names.
    std::vector<std::wstring> keys(1, strExtension);
    wchar_t szClass[256] = L"";
    DWORD cbClass = sizeof(szClass);
    if (::RegGetValueW(HKEY_CLASSES_ROOT, strExtension.c_str(), NULL, RRF_RT_REG_SZ, NULL, szClass, &cbClass) ==
            ERROR_SUCCESS &&
        szClass[0] != L'\0')
        keys.push_back(szClass);
    for (const std::wstring& key : keys) {
        HKEY hHandler = NULL;
        if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, (key + L"\\shellex\\IconHandler").c_str(), 0, KEY_READ, &hHandler) ==
            ERROR_SUCCESS) {
            ::RegCloseKey(hHandler);
            return true;
        }
        wchar_t szIcon[MAX_PATH * 2] = L"";
        DWORD cbIcon = sizeof(szIcon);
        if (::RegGetValueW(HKEY_CLASSES_ROOT, (key + L"\\DefaultIcon").c_str(), NULL,
                           RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, NULL, szIcon, &cbIcon) == ERROR_SUCCESS &&
            ::wcsstr(szIcon, L"%1") != NULL)
            return true;
    }
    return false;
}

int CompareInFolder(const CFileSysItem* pA, const CFileSysItem* pB)
{
    if (pA == NULL || pB == NULL || pA->pParentFolder == NULL)
        return 0;
    HRESULT hr = pA->pParentFolder->CompareIDs(0, pA->pidlRelative, pB->pidlRelative);
    return FAILED(hr) ? 0 : (short)HRESULT_CODE(hr);
}

// The order of the children of one folder as the folder compares them,
// found with few of its comparisons: the children are put in order by a
// sort key of their names, which is how the shell usually compares them,
// and the folder compares each with the next. When it finds each strictly
// before the next, that is the one order its comparison allows, and the
// rank of each child answers every comparison of the sort as the folder
// would. Otherwise (it disagrees, or finds two children equal, where the
// sort's own way of going decides) the sort asks the folder itself.
class CFolderOrder {
public:
    explicit CFolderOrder(const std::vector<CFileSysChild>& children)
    {
        // Names of letters, digits and dots only are put in order by their
        // lower case (dots before digits before letters, a name before its
        // longer namesakes), as the locale's order has them; other names by
        // the locale's sort keys, all in one buffer.
        const bool bPlain = std::all_of(children.begin(), children.end(), [](const CFileSysChild& child) {
            return std::all_of(child.strName.begin(), child.strName.end(), [](wchar_t ch) {
                return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') ||
                       ch == L'.';
            });
        });
        std::vector<BYTE> keys;
        std::vector<std::pair<size_t, size_t>> spans; // offset and length in keys, per child
        if (!bPlain) {
            spans.reserve(children.size());
            for (const CFileSysChild& child : children) {
                const size_t nAt = keys.size();
                if (child.pItem != NULL && child.pItem->pParentFolder != NULL) {
                    // Most keys fit a small buffer: one call each.
                    const std::wstring& name = child.strName;
                    BYTE buffer[512];
                    int n = ::LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, name.c_str(), -1,
                                           (LPWSTR)buffer, (int)sizeof(buffer));
                    if (n > 0) {
                        keys.insert(keys.end(), buffer, buffer + n);
                    } else {
                        n = ::LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, name.c_str(), -1,
                                           NULL, 0);
                        if (n > 0) {
                            keys.resize(nAt + (size_t)n);
                            ::LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, name.c_str(), -1,
                                           (LPWSTR)(keys.data() + nAt), n);
                        }
                    }
                }
                spans.emplace_back(nAt, keys.size() - nAt);
            }
        }
        auto lower = [](wchar_t ch) { return ch >= L'A' && ch <= L'Z' ? (wchar_t)(ch - L'A' + L'a') : ch; };
        std::vector<size_t> sorted(children.size());
        for (size_t i = 0; i < sorted.size(); ++i)
            sorted[i] = i;
        std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
            const CFileSysChild& ca = children[a];
            const CFileSysChild& cb = children[b];
            if (ca.bFolder != cb.bFolder)
                return ca.bFolder;
            if (bPlain)
                return std::lexicographical_compare(ca.strName.begin(), ca.strName.end(), cb.strName.begin(),
                                                    cb.strName.end(),
                                                    [&](wchar_t x, wchar_t y) { return lower(x) < lower(y); });
            const BYTE* pa = keys.data() + spans[a].first;
            const BYTE* pb = keys.data() + spans[b].first;
            return std::lexicographical_compare(pa, pa + spans[a].second, pb, pb + spans[b].second);
        });
        m_order.reserve(sorted.size());
        for (size_t i : sorted)
            m_order.push_back(children[i].pItem);
        // The folder's answer for each child and the next.
        for (size_t i = 1; i < m_order.size(); ++i)
            if (CompareInFolder(m_order[i - 1], m_order[i]) >= 0)
                return; // no ranks: the folder compares
        // Ranks by record, in a table of twice as many places, looked for
        // from the record's hash onwards.
        size_t nPlaces = 16;
        while (nPlaces < m_order.size() * 2)
            nPlaces *= 2;
        m_places.assign(nPlaces, Place{NULL, 0});
        for (size_t i = 0; i < m_order.size(); ++i) {
            size_t n = Hash(m_order[i]);
            while (m_places[n].pItem != NULL && m_places[n].pItem != m_order[i])
                n = (n + 1) & (nPlaces - 1);
            m_places[n] = Place{m_order[i], (int)i};
        }
    }

    static int CALLBACK Compare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
    {
        const CFolderOrder* pOrder = reinterpret_cast<const CFolderOrder*>(lParamSort);
        const CFileSysItem* pA = reinterpret_cast<const CFileSysItem*>(lParam1);
        const CFileSysItem* pB = reinterpret_cast<const CFileSysItem*>(lParam2);
        const int a = pOrder->RankOf(pA), b = pOrder->RankOf(pB);
        if (a < 0 || b < 0)
            return CompareInFolder(pA, pB);
        return a < b ? -1 : a > b ? 1 : 0;
    }

private:
    struct Place {
        const CFileSysItem* pItem;
        int nRank;
    };
    size_t Hash(const CFileSysItem* pItem) const
    {
        const unsigned long long n = (unsigned long long)(uintptr_t)pItem >> 4;
        return (size_t)((n * 0x9E3779B97F4A7C15ull) >> 20) & (m_places.size() - 1);
    }
    // -1 for a record without a rank.
    int RankOf(const CFileSysItem* pItem) const
    {
        if (m_places.empty() || pItem == NULL)
            return -1;
        for (size_t n = Hash(pItem);; n = (n + 1) & (m_places.size() - 1)) {
            if (m_places[n].pItem == pItem)
                return m_places[n].nRank;
            if (m_places[n].pItem == NULL)
                return -1;
        }
    }

    std::vector<const CFileSysItem*> m_order;
    std::vector<Place> m_places; // empty: the folder compares
};

} // namespace

void CFileSysIcons::Of(const CFileSysItem& item, int& nNormal, int& nOpen)
{
    std::wstring strType;
    if (item.pParentFolder != NULL &&
        (AttributesOf(item.pParentFolder, item.pidlRelative, SFGAO_FOLDER | SFGAO_FILESYSTEM) &
         (SFGAO_FOLDER | SFGAO_FILESYSTEM)) == SFGAO_FILESYSTEM) {
        const std::wstring strName = ParsingName(item.pParentFolder, item.pidlRelative);
        const size_t nDot = strName.rfind(L'.');
        if (nDot != std::wstring::npos && nDot > 0 && nDot + 1 < strName.size() &&
            strName.find_first_of(L"\\/:", nDot) == std::wstring::npos) {
            strType = strName.substr(nDot);
            ::CharLowerBuffW(&strType[0], (DWORD)strType.size());
            auto it = m_byType.find(strType);
            if (it != m_byType.end()) {
                nNormal = it->second.first;
                nOpen = it->second.second;
                return;
            }
            if (IconPerFile(strType))
                strType.clear();
        }
    }
    const bool bNormal = IconOf(item.pidlAbsolute, 0, nNormal);
    const bool bOpen = IconOf(item.pidlAbsolute, SHGFI_OPENICON, nOpen);
    if (!strType.empty() && bNormal && bOpen)
        m_byType.emplace(strType, std::make_pair(nNormal, nOpen));
}

namespace {

// The wait cursor for the life of the object.
class CWaitCursorScope {
public:
    CWaitCursorScope() : m_hOld(::SetCursor(::LoadCursor(NULL, IDC_WAIT))) {}
    ~CWaitCursorScope() { ::SetCursor(m_hOld); }

private:
    HCURSOR m_hOld;
};

// Holds a visible tree's drawing for the life of the object. While it draws,
// the tree control works out its rows and scroll bars again for every item
// deleted or inserted: a refresh of a folder of thousands of files (all of
// them deleted by a clean of a build folder) took minutes, the editor
// answering nothing meanwhile.
class CHoldTreeRedraw {
public:
    explicit CHoldTreeRedraw(CTreeCtrl& tree) : m_tree(tree), m_bHeld(tree.IsWindowVisible() != FALSE)
    {
        if (m_bHeld)
            m_tree.SetRedraw(FALSE);
    }
    ~CHoldTreeRedraw()
    {
        if (m_bHeld) {
            m_tree.SetRedraw(TRUE);
            m_tree.Invalidate();
        }
    }

private:
    CTreeCtrl& m_tree;
    BOOL m_bHeld;
};

} // namespace

IMPLEMENT_DYNAMIC(CFileSysTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CFileSysTreeCtrl, CTreeCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGA, OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGW, OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDA, OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_DELETEITEMA, OnDeleteItem)
    ON_NOTIFY_REFLECT(TVN_DELETEITEMW, OnDeleteItem)
    ON_NOTIFY_REFLECT(TVN_GETDISPINFOA, OnGetDispInfo)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_FILETREE_CHANGED, OnFolderChanged)
    ON_COMMAND(ID_FILE_OPEN, OnOpen)
    ON_COMMAND(ID_FILE_OPEN_HEX, OnOpenAsHex)
    ON_COMMAND(ID_FILE_COPY_PATH, OnCopyPath)
    ON_COMMAND(ID_FILE_OPEN_IN_EXPLORER, OnOpenInExplorer)
    ON_COMMAND(ID_FILE_PROPERTIES, OnProperties)
END_MESSAGE_MAP()

CFileSysTreeCtrl::CFileSysTreeCtrl()
    : m_bFilled(FALSE), m_bRefreshing(FALSE), m_bWatcherRunning(FALSE), m_hWatchedItem(NULL), m_hKillEvent(NULL),
      m_hDeadEvent(NULL), m_nGeneration(0), m_pDesktop(NULL)
{
}

CFileSysTreeCtrl::~CFileSysTreeCtrl()
{
    if (m_pDesktop != NULL)
        m_pDesktop->Release();
}

BOOL CFileSysTreeCtrl::Create(CWnd* pParent, UINT nID)
{
    return CTreeCtrl::Create(WS_CHILD | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                 TVS_SHOWSELALWAYS,
                             CRect(0, 0, 10, 10), pParent, nID);
}

int CFileSysTreeCtrl::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Manual reset, clear; this tree's own.
    m_hKillEvent = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hDeadEvent = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    return m_hKillEvent != NULL && m_hDeadEvent != NULL ? 0 : -1;
}

void CFileSysTreeCtrl::OnDestroy()
{
    BOOL bEnded = StopWatcher();
    // The items' records go with the items, while the window still reflects
    // their notifications to this object.
    m_bRefreshing = TRUE;
    DeleteAllItems();
    CTreeCtrl::OnDestroy();
    if (bEnded) {
        if (m_hKillEvent != NULL)
            ::CloseHandle(m_hKillEvent);
        if (m_hDeadEvent != NULL)
            ::CloseHandle(m_hDeadEvent);
        m_hKillEvent = m_hDeadEvent = NULL;
    }
}

// --- filling ------------------------------------------------------------------

void CFileSysTreeCtrl::Fill()
{
    if (m_bFilled || m_hWnd == NULL)
        return;
    CWaitCursorScope wait;
    if (m_pDesktop == NULL && FAILED(::SHGetDesktopFolder(&m_pDesktop)))
        return;
    // The system's small icons, as the shell lists them for the desktop.
    LPITEMIDLIST pidlDesktop = NULL;
    if (SUCCEEDED(::SHGetSpecialFolderLocation(NULL, CSIDL_DESKTOP, &pidlDesktop))) {
        SHFILEINFOW sfi = {};
        HIMAGELIST hImages = (HIMAGELIST)::SHGetFileInfoW((LPCWSTR)pidlDesktop, 0, &sfi, sizeof(sfi),
                                                          SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        if (hImages != NULL)
            SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, (LPARAM)hImages);
        ::CoTaskMemFree(pidlDesktop);
    }
    m_bFilled = TRUE;
    std::vector<CFileSysChild> children;
    InsertChildren(TVI_ROOT, m_pDesktop, NULL, NULL, &children);
    SortChildrenOf(TVI_ROOT, &children);
    HTREEITEM hFirst = GetRootItem();
    if (hFirst != NULL) {
        Expand(hFirst, TVE_EXPAND);
        SelectItem(hFirst);
    }
}

int CFileSysTreeCtrl::InsertChildren(HTREEITEM hParent, IShellFolder* pFolder, LPCITEMIDLIST pidlParent,
                                     const std::set<std::wstring>* pSkip, std::vector<CFileSysChild>* pInserted)
{
    IEnumIDList* pEnum = NULL;
    if (FAILED(pFolder->EnumObjects(m_hWnd, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &pEnum)) || pEnum == NULL)
        return 0;
    int nInserted = 0;
    CDisplayNames names(pFolder, pidlParent);
    LPITEMIDLIST pidl = NULL;
    ULONG nGot = 0;
    while (pEnum->Next(1, &pidl, &nGot) == S_OK && nGot == 1) {
        SFGAOF sfgao = AttributesOf(pFolder, pidl, SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_LINK);
        if (sfgao & SFGAO_LINK) {
            ::CoTaskMemFree(pidl);
            continue;
        }
        std::wstring strParsing = ParsingName(pFolder, pidl);
        if (pSkip != NULL && pSkip->count(strParsing) != 0) {
            ::CoTaskMemFree(pidl);
            continue;
        }
        LPITEMIDLIST pidlAbsolute = pidlParent != NULL ? ::ILCombine(pidlParent, pidl) : ::ILClone(pidl);
        if (pidlAbsolute == NULL) {
            ::CoTaskMemFree(pidl);
            continue;
        }
        CFileSysItem* pItem = new CFileSysItem;
        pItem->pParentFolder = pFolder;
        pFolder->AddRef();
        pItem->pidlAbsolute = pidlAbsolute;
        pItem->pidlRelative = pidl;

        const bool bFolder = (sfgao & SFGAO_FOLDER) != 0;
        const wchar_t* pszName = names.Of(pidl, bFolder, strParsing);
        TVINSERTSTRUCTW tvis = {};
        tvis.hParent = hParent;
        tvis.hInsertAfter = TVI_LAST;
        tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
        tvis.item.pszText = const_cast<LPWSTR>(pszName);
        // Icons are looked up when the item shows (a folder of thousands
        // of files would otherwise wait for all of theirs).
        tvis.item.iImage = I_IMAGECALLBACK;
        tvis.item.iSelectedImage = I_IMAGECALLBACK;
        tvis.item.lParam = (LPARAM)pItem;
        tvis.item.cChildren =
            (sfgao & SFGAO_HASSUBFOLDER) || ((sfgao & SFGAO_FOLDER) && FolderHasItems(pFolder, pidl, m_hWnd)) ? 1 : 0;
        // Straight to the tree's own procedure: this window does not handle
        // the message itself, and the system's message dispatch would cost
        // more per item than the tree's work.
        HTREEITEM hNew = (HTREEITEM)DefWindowProc(TVM_INSERTITEMW, 0, (LPARAM)&tvis);
        if (hNew == NULL) {
            pFolder->Release();
            ::CoTaskMemFree(pidlAbsolute);
            ::CoTaskMemFree(pidl);
            delete pItem;
            continue;
        }
        if (pInserted != NULL)
            pInserted->push_back(CFileSysChild{pItem, bFolder, std::move(strParsing)});
        ++nInserted;
    }
    pEnum->Release();
    return nInserted;
}

void CFileSysTreeCtrl::SortChildrenOf(HTREEITEM hParent, const std::vector<CFileSysChild>* pChildren)
{
    std::vector<CFileSysChild> items;
    if (pChildren == NULL) {
        for (HTREEITEM h = hParent == TVI_ROOT ? GetRootItem() : GetChildItem(hParent); h != NULL;
             h = GetNextSiblingItem(h)) {
            const CFileSysItem* pItem = reinterpret_cast<const CFileSysItem*>(GetItemData(h));
            CFileSysChild child = {pItem, false, std::wstring()};
            if (pItem != NULL && pItem->pParentFolder != NULL) {
                child.bFolder =
                    (AttributesOf(pItem->pParentFolder, pItem->pidlRelative, SFGAO_FOLDER) & SFGAO_FOLDER) != 0;
                child.strName = ParsingName(pItem->pParentFolder, pItem->pidlRelative);
            }
            items.push_back(std::move(child));
        }
        pChildren = &items;
    }
    CFolderOrder order(*pChildren);
    TVSORTCB sort = {};
    sort.hParent = hParent;
    sort.lpfnCompare = &CFolderOrder::Compare;
    sort.lParam = (LPARAM)&order;
    SendMessage(TVM_SORTCHILDRENCB, 0, (LPARAM)&sort);
}

IShellFolder* CFileSysTreeCtrl::BindItemFolder(HTREEITEM hItem) const
{
    const CFileSysItem* pItem = hItem != NULL ? reinterpret_cast<const CFileSysItem*>(GetItemData(hItem)) : NULL;
    if (pItem == NULL)
        return NULL;
    IShellFolder* pFolder = NULL;
    if (FAILED(pItem->pParentFolder->BindToObject(pItem->pidlRelative, NULL, IID_IShellFolder, (void**)&pFolder)))
        return NULL;
    return pFolder;
}

void CFileSysTreeCtrl::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const NMTREEVIEWA* pNMTV = reinterpret_cast<const NMTREEVIEWA*>(pNMHDR);
    HTREEITEM hItem = pNMTV->itemNew.hItem;
    if ((pNMTV->action & TVE_EXPAND) == 0 || hItem == NULL ||
        (GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE))
        return;
    CWaitCursorScope wait;
    BOOL bWatching = m_bWatcherRunning;
    if (bWatching && !StopWatcher())
        bWatching = FALSE;
    const CFileSysItem* pItem = reinterpret_cast<const CFileSysItem*>(GetItemData(hItem));
    IShellFolder* pFolder = BindItemFolder(hItem);
    int nInserted = 0;
    if (pFolder != NULL && pItem != NULL) {
        // An item that had no children before has the inserted ones only.
        const BOOL bHadChildren = GetChildItem(hItem) != NULL;
        std::vector<CFileSysChild> children;
        // The tree draws nothing until its new children are in order.
        const BOOL bHoldRedraw = IsWindowVisible();
        if (bHoldRedraw)
            SetRedraw(FALSE);
        nInserted = InsertChildren(hItem, pFolder, pItem->pidlAbsolute, NULL, &children);
        SortChildrenOf(hItem, bHadChildren ? NULL : &children);
        if (bHoldRedraw)
            SetRedraw(TRUE);
        pFolder->Release();
    }
    if (nInserted == 0)
        SetChildrenButton(hItem, FALSE); // nothing to show: no button either
    if (bWatching)
        StartWatcher();
}

void CFileSysTreeCtrl::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    CFileSysItem* pItem = reinterpret_cast<CFileSysItem*>(reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemOld.lParam);
    if (pItem == NULL)
        return;
    if (pItem->pParentFolder != NULL)
        pItem->pParentFolder->Release();
    ::CoTaskMemFree(pItem->pidlAbsolute);
    ::CoTaskMemFree(pItem->pidlRelative);
    delete pItem;
}

void CFileSysTreeCtrl::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    TVITEMA& item = reinterpret_cast<NMTVDISPINFOA*>(pNMHDR)->item;
    const CFileSysItem* pItem = reinterpret_cast<const CFileSysItem*>(item.lParam);
    if (pItem == NULL || (item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) == 0)
        return;
    // Both icons at once, kept by the tree from then on.
    m_icons.Of(*pItem, item.iImage, item.iSelectedImage);
    item.mask |= TVIF_DI_SETITEM;
}

// --- refreshing ---------------------------------------------------------------

void CFileSysTreeCtrl::RefreshChildren(HTREEITEM hParent, IShellFolder* pFolder, LPCITEMIDLIST pidlParent,
                                       BOOL bRecursive)
{
    // What the folder holds now.
    std::set<std::wstring> present;
    IEnumIDList* pEnum = NULL;
    if (SUCCEEDED(pFolder->EnumObjects(m_hWnd, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &pEnum)) && pEnum != NULL) {
        LPITEMIDLIST pidl = NULL;
        ULONG nGot = 0;
        while (pEnum->Next(1, &pidl, &nGot) == S_OK && nGot == 1) {
            present.insert(ParsingName(pFolder, pidl));
            ::CoTaskMemFree(pidl);
        }
        pEnum->Release();
    }

    std::set<std::wstring> shown;
    HTREEITEM hChild = hParent == TVI_ROOT ? GetRootItem() : GetChildItem(hParent);
    while (hChild != NULL) {
        HTREEITEM hNext = GetNextSiblingItem(hChild);
        const CFileSysItem* pItem = reinterpret_cast<const CFileSysItem*>(GetItemData(hChild));
        std::wstring name = pItem != NULL ? ParsingName(pItem->pParentFolder, pItem->pidlRelative) : std::wstring();
        if (pItem == NULL || present.count(name) == 0) {
            DeleteItem(hChild);
            hChild = hNext;
            continue;
        }
        shown.insert(name);
        BOOL bButton = HasChildrenButton(pItem->pParentFolder, pItem->pidlRelative, m_hWnd);
        BOOL bExpanded = (GetItemState(hChild, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        BOOL bFilledOnce = (GetItemState(hChild, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) != 0;
        if (!bButton) {
            if (bFilledOnce)
                Expand(hChild, TVE_COLLAPSE | TVE_COLLAPSERESET);
        } else if (bExpanded && bRecursive) {
            RefreshItem(hChild, TRUE);
        } else if (bFilledOnce) {
            Expand(hChild, TVE_COLLAPSE | TVE_COLLAPSERESET);
        }
        SetChildrenButton(hChild, bButton);
        hChild = hNext;
    }
    if (InsertChildren(hParent, pFolder, pidlParent, &shown) > 0)
        SortChildrenOf(hParent);
    if (hParent != TVI_ROOT)
        SetChildrenButton(hParent, GetChildItem(hParent) != NULL);
}

void CFileSysTreeCtrl::SetChildrenButton(HTREEITEM hItem, BOOL bButton)
{
    TVITEMA item = {};
    item.mask = TVIF_CHILDREN;
    item.hItem = hItem;
    item.cChildren = bButton ? 1 : 0;
    SetItem(&item);
}

void CFileSysTreeCtrl::RefreshItem(HTREEITEM hItem, BOOL bRecursive)
{
    const CFileSysItem* pItem = hItem != NULL ? reinterpret_cast<const CFileSysItem*>(GetItemData(hItem)) : NULL;
    if (pItem == NULL)
        return;
    if ((GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) == 0) {
        // Not listed yet: only its button follows (a first file in an
        // empty folder gives it one).
        SetChildrenButton(hItem, HasChildrenButton(pItem->pParentFolder, pItem->pidlRelative, m_hWnd));
        return;
    }
    IShellFolder* pFolder = BindItemFolder(hItem);
    if (pFolder == NULL)
        return;
    RefreshChildren(hItem, pFolder, pItem->pidlAbsolute, bRecursive);
    pFolder->Release();
}

void CFileSysTreeCtrl::RefreshAll()
{
    if (!m_bFilled) {
        Fill();
        return;
    }
    if (m_pDesktop == NULL)
        return;
    CWaitCursorScope wait;
    m_icons.Clear(); // file types may have changed too
    BOOL bWatching = m_bWatcherRunning;
    if (bWatching && !StopWatcher())
        bWatching = FALSE;
    m_bRefreshing = TRUE;
    {
        CHoldTreeRedraw hold(*this);
        RefreshChildren(TVI_ROOT, m_pDesktop, NULL, TRUE);
    }
    m_bRefreshing = FALSE;
    // The refresh may have deleted the selected item.
    if (m_hWatchedItem != GetSelectedItem())
        m_hWatchedItem = GetSelectedItem();
    if (bWatching || m_hWatchedItem != NULL)
        StartWatcher();
}

LRESULT CFileSysTreeCtrl::OnFolderChanged(WPARAM wParam, LPARAM lParam)
{
    // A burst of changes is one refresh.
    BOOL bInFolder = lParam != FILETREE_PARENT_CHANGED;
    MSG msg;
    while (::PeekMessageA(&msg, m_hWnd, WM_FILETREE_CHANGED, WM_FILETREE_CHANGED, PM_REMOVE)) {
        wParam = msg.wParam;
        if (msg.lParam != FILETREE_PARENT_CHANGED)
            bInFolder = TRUE;
    }
    if ((UINT)wParam != m_nGeneration || !m_bWatcherRunning || m_hWatchedItem == NULL)
        return 0;
    // The watched folder itself went (deleted from outside, or renamed or
    // moved away): its item goes too, through a refresh of the folder above
    // it, which lists a new name as well; the watcher follows the item then
    // selected. Left, the item would show a folder that is not there.
    const CString strPath = GetItemPath(m_hWatchedItem);
    HTREEITEM hParent = GetParentItem(m_hWatchedItem);
    if (!strPath.IsEmpty() && hParent != NULL &&
        ::GetFileAttributesW(WideOf(strPath).c_str()) == INVALID_FILE_ATTRIBUTES) {
        StopWatcher();
        m_bRefreshing = TRUE;
        {
            CHoldTreeRedraw hold(*this);
            RefreshItem(hParent, TRUE);
        }
        m_bRefreshing = FALSE;
        m_hWatchedItem = GetSelectedItem();
        StartWatcher();
        return 0;
    }
    if (!bInFolder)
        return 0; // only its neighbours changed
    m_bRefreshing = TRUE;
    {
        CHoldTreeRedraw hold(*this);
        RefreshItem(m_hWatchedItem, FALSE);
    }
    m_bRefreshing = FALSE;
    return 0;
}

// --- the watcher --------------------------------------------------------------

CString CFileSysTreeCtrl::GetItemPath(HTREEITEM hItem) const
{
    const CFileSysItem* pItem = hItem != NULL ? reinterpret_cast<const CFileSysItem*>(GetItemData(hItem)) : NULL;
    if (pItem == NULL)
        return CString();
    // Paths of any length.
    std::vector<wchar_t> buffer(32768, L'\0');
    if (!::SHGetPathFromIDListEx(pItem->pidlAbsolute, buffer.data(), (DWORD)buffer.size(), GPFIDL_DEFAULT) &&
        !::SHGetPathFromIDListW(pItem->pidlAbsolute, buffer.data()))
        return CString();
    return Utf8(buffer.data());
}

void CFileSysTreeCtrl::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    m_hWatchedItem = reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemNew.hItem;
    if (m_bRefreshing)
        return;
    if (!StopWatcher())
        return; // the old one still runs: no second one
    StartWatcher();
}

void CFileSysTreeCtrl::StartWatcher()
{
    if (m_bWatcherRunning || m_hWatchedItem == NULL || m_hKillEvent == NULL || m_hDeadEvent == NULL)
        return;
    CString strPath = GetItemPath(m_hWatchedItem);
    if (strPath.GetLength() <= 1)
        return; // nothing on disk to watch
    DWORD dwAttrs = ::GetFileAttributesW(WideOf(strPath).c_str());
    if (dwAttrs == INVALID_FILE_ATTRIBUTES || (dwAttrs & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return; // a file: its folder is its parent's business
    // Armed here, so a change right after the selection is seen.
    HANDLE hChange = ::FindFirstChangeNotificationW(WideOf(strPath).c_str(), FALSE,
                                                    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
    if (hChange == INVALID_HANDLE_VALUE)
        return;
    HANDLE hParentChange = INVALID_HANDLE_VALUE;
    const CString strParent = GetItemPath(GetParentItem(m_hWatchedItem));
    if (strParent.GetLength() > 1)
        hParentChange = ::FindFirstChangeNotificationW(WideOf(strParent).c_str(), FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
    ::ResetEvent(m_hKillEvent);
    ::ResetEvent(m_hDeadEvent);
    WatcherStart* pStart = new WatcherStart;
    pStart->hChange = hChange;
    pStart->hParentChange = hParentChange;
    pStart->hTree = m_hWnd;
    pStart->hKill = m_hKillEvent;
    pStart->hDead = m_hDeadEvent;
    pStart->nGeneration = ++m_nGeneration;
    if (AfxBeginThread(&CFileSysTreeCtrl::WatchThread, pStart) == NULL) {
        ::FindCloseChangeNotification(hChange);
        if (hParentChange != INVALID_HANDLE_VALUE)
            ::FindCloseChangeNotification(hParentChange);
        delete pStart;
        return;
    }
    m_bWatcherRunning = TRUE;
}

BOOL CFileSysTreeCtrl::StopWatcher()
{
    if (!m_bWatcherRunning)
        return TRUE;
    ::SetEvent(m_hKillEvent);
    // The watcher never waits for this thread, so it ends at once.
    if (::WaitForSingleObject(m_hDeadEvent, 10000) != WAIT_OBJECT_0)
        return FALSE;
    m_bWatcherRunning = FALSE;
    ::ResetEvent(m_hKillEvent);
    ::ResetEvent(m_hDeadEvent);
    return TRUE;
}

UINT AFX_CDECL CFileSysTreeCtrl::WatchThread(LPVOID pParam)
{
    WatcherStart* pStart = static_cast<WatcherStart*>(pParam);
    HANDLE hChange = pStart->hChange;
    HANDLE hParentChange = pStart->hParentChange;
    for (;;) {
        HANDLE handles[3] = {pStart->hKill, hChange, hParentChange};
        const DWORD nHandles = hParentChange != INVALID_HANDLE_VALUE ? 3 : 2;
        DWORD dwWait = ::WaitForMultipleObjects(nHandles, handles, FALSE, INFINITE);
        if (dwWait == WAIT_OBJECT_0 + 2) {
            // Folders above changed: the tree looks whether the watched one is still there.
            ::PostMessageA(pStart->hTree, WM_FILETREE_CHANGED, (WPARAM)pStart->nGeneration, FILETREE_PARENT_CHANGED);
            if (!::FindNextChangeNotification(hParentChange)) {
                ::FindCloseChangeNotification(hParentChange);
                hParentChange = INVALID_HANDLE_VALUE;
            }
            continue;
        }
        if (dwWait != WAIT_OBJECT_0 + 1)
            break;
        ::PostMessageA(pStart->hTree, WM_FILETREE_CHANGED, (WPARAM)pStart->nGeneration, 0);
        if (!::FindNextChangeNotification(hChange))
            break;
    }
    ::FindCloseChangeNotification(hChange);
    if (hParentChange != INVALID_HANDLE_VALUE)
        ::FindCloseChangeNotification(hParentChange);
    HANDLE hDead = pStart->hDead;
    delete pStart;
    ::SetEvent(hDead); // last: the tree may close the event once it sees this
    return 0;
}

// --- mouse and commands -------------------------------------------------------

void CFileSysTreeCtrl::OnRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    CPoint ptScreen;
    ::GetCursorPos(&ptScreen);
    CPoint pt = ptScreen;
    ScreenToClient(&pt);
    UINT nFlags = 0;
    HTREEITEM hItem = HitTest(pt, &nFlags);
    if (hItem == NULL || (nFlags & TVHT_ONITEMLABEL) == 0)
        return;
    ShowItemMenu(hItem, ptScreen);
}

void CFileSysTreeCtrl::ShowItemMenu(HTREEITEM hItem, CPoint ptScreen)
{
    SelectItem(hItem);
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTEXT_FILETREE))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup != NULL)
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, this);
}

void CFileSysTreeCtrl::ShowSelectedItemMenu()
{
    HTREEITEM hItem = GetSelectedItem();
    if (hItem == NULL)
        return;
    EnsureVisible(hItem);
    CRect rc;
    if (!GetItemRect(hItem, &rc, TRUE))
        return;
    CPoint pt(rc.left, rc.bottom);
    ClientToScreen(&pt);
    ShowItemMenu(hItem, pt);
}

void CFileSysTreeCtrl::OnContextMenu(CWnd*, CPoint point)
{
    // The mouse's menu comes with NM_RCLICK; this one is the keyboard's
    // (Shift+F10 or the menu key), which gives no point.
    if (point.x == -1 && point.y == -1)
        ShowSelectedItemMenu();
}

void CFileSysTreeCtrl::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_F10 && ::GetKeyState(VK_SHIFT) < 0 && ::GetKeyState(VK_CONTROL) >= 0) {
        ShowSelectedItemMenu();
        return;
    }
    CTreeCtrl::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

void CFileSysTreeCtrl::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    UINT nFlags = 0;
    HTREEITEM hItem = HitTest(pt, &nFlags);
    if (hItem == NULL || (nFlags & TVHT_ONITEMLABEL) == 0)
        return;
    OpenItemFile(hItem, FALSE); // folders expand
}

void CFileSysTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Enter does what a double click does: the selected file opens; a
    // folder opens or closes in the tree.
    if (nChar == VK_RETURN) {
        HTREEITEM hItem = GetSelectedItem();
        const CFileSysItem* pItem = hItem != NULL ? reinterpret_cast<const CFileSysItem*>(GetItemData(hItem)) : NULL;
        if (pItem == NULL)
            return;
        if (AttributesOf(pItem->pParentFolder, pItem->pidlRelative, SFGAO_FOLDER) & SFGAO_FOLDER)
            Expand(hItem, TVE_TOGGLE);
        else
            OpenItemFile(hItem, FALSE);
        return;
    }
    // The menu key: the selected item's context menu, as the right button
    // shows it (Shift+F10 is a system key, below).
    if (nChar == VK_APPS) {
        ShowSelectedItemMenu();
        return;
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFileSysTreeCtrl::OpenItemFile(HTREEITEM hItem, BOOL bHex)
{
    const CFileSysItem* pItem = hItem != NULL ? reinterpret_cast<const CFileSysItem*>(GetItemData(hItem)) : NULL;
    CString strPath = GetItemPath(hItem);
    if (pItem == NULL || strPath.IsEmpty())
        return; // nothing on disk
    DWORD dwAttrs = ::GetFileAttributesW(WideOf(strPath).c_str());
    if (dwAttrs != INVALID_FILE_ATTRIBUTES) {
        if (dwAttrs & FILE_ATTRIBUTE_DIRECTORY)
            return;
        if (IEditorFrame* pFrame = GetEditorFrame())
            pFrame->OpenFileFromTree(strPath, bHex);
        return;
    }
    // A file deleted or renamed since the tree showed it (or a name the
    // system cannot open): said, not passed over in silence.
    if (AttributesOf(pItem->pParentFolder, pItem->pidlRelative, SFGAO_FOLDER) & SFGAO_FOLDER)
        return;
    CString strMsg;
    strMsg.Format("This file could not be found and was not opened:\n\n%s", (LPCSTR)strPath);
    AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
}

CString CFileSysTreeCtrl::GetSelectedPath() const
{
    return GetItemPath(GetSelectedItem());
}

void CFileSysTreeCtrl::OnOpen()
{
    OpenItemFile(GetSelectedItem(), FALSE);
}

void CFileSysTreeCtrl::OnOpenAsHex()
{
    OpenItemFile(GetSelectedItem(), TRUE);
}

void CFileSysTreeCtrl::OnCopyPath()
{
    CString strPath = GetSelectedPath();
    if (!strPath.IsEmpty())
        CopyTextToClipboard(m_hWnd, strPath);
}

void CFileSysTreeCtrl::OnOpenInExplorer()
{
    CString strPath = GetSelectedPath();
    if (!strPath.IsEmpty())
        OpenContainingFolder(strPath);
}

void CFileSysTreeCtrl::OnProperties()
{
    CString strPath = GetSelectedPath();
    if (strPath.IsEmpty())
        return;
    CFileInfoDialog dlg(strPath, this);
    dlg.DoModal();
}

// ===========================================================================
// CSolutionBarFSContainer

IMPLEMENT_DYNAMIC(CSolutionBarFSContainer, CWnd)

BEGIN_MESSAGE_MAP(CSolutionBarFSContainer, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_VIEW_REFRESH_FILE_TREE, OnRefresh)
END_MESSAGE_MAP()

CSolutionBarFSContainer::CSolutionBarFSContainer() : m_pToolBar(NULL) {}

CSolutionBarFSContainer::~CSolutionBarFSContainer() = default;

BOOL CSolutionBarFSContainer::Create(CWnd* pParent, UINT nID)
{
    return CreatePaneChild(*this, pParent, nID, "File Explorer");
}

int CSolutionBarFSContainer::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pToolBar = CreatePaneToolBar(this, IDR_TOOLBAR_FILETREE);
    if (!m_tree.Create(this, 0))
        return -1;
    m_tree.ShowWindow(SW_SHOW);
    return 0;
}

void CSolutionBarFSContainer::OnDestroy()
{
    ReleasePaneToolBar(m_pToolBar);
    CWnd::OnDestroy();
}

void CSolutionBarFSContainer::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    LayoutPaneToolBar(m_pToolBar, &m_tree, cx, cy);
}

void CSolutionBarFSContainer::OnRefresh()
{
    m_tree.RefreshAll();
}
