// filesystree_tests.cpp - the File Explorer tree on the real shell namespace
// and a fixture folder: filling, listing without shortcuts, paths, the
// commands (and a file gone since it was shown, which they report), and
// the watcher (following the selected folder, none for a
// virtual folder, one per tree, ended with the window), and the shell's
// names, order and icons of a folder's items, on the screen too for rows
// shown when a large folder opens, scrolled into view, added by a refresh
// and in a folder opened afterwards.
#include "coretest.h"
#include "panetest.h"
#include "treepath.h"

#include "filesystree.h"

#include <qmtest/dib.h>
#include <qmtest/messageboxes.h>
#include <qmtest/mouse.h>
#include <qmtest/pump.h>
#include <qmtest/qmatedriver.h>
#include <qmtest/screen.h>

#include <gtest/gtest.h>

#include <commctrl.h>
#include <objbase.h>
#include <shlwapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "resource.h"

namespace {

using panetest::IsPrefixPath;
using panetest::Lower;

// Makes a shortcut file with the shell's own link object.
bool MakeShortcut(const std::string& linkPath, const std::string& target)
{
    IShellLinkW* pLink = NULL;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkW, (void**)&pLink)))
        return false;
    pLink->SetPath(panetest::Wide(target).c_str());
    IPersistFile* pFile = NULL;
    bool ok = SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, (void**)&pFile)) &&
              SUCCEEDED(pFile->Save(panetest::Wide(linkPath).c_str(), TRUE));
    if (pFile)
        pFile->Release();
    pLink->Release();
    return ok;
}

class FileTreeTest : public panetest::FrameTest {
protected:
    void SetUp() override
    {
        ::CoInitialize(NULL);
        panetest::FrameTest::SetUp();
        char szLong[MAX_PATH * 2] = "";
        ::GetLongPathNameA(m_dir.Path().c_str(), szLong, sizeof(szLong));
        m_root = szLong;
        ASSERT_FALSE(m_root.empty());
        panetest::WriteBytes(m_root + "\\alpha.txt", "a\r\n");
        panetest::WriteBytes(m_root + "\\beta.txt", "b\r\n");
        panetest::MakeFolder(m_root + "\\sub");
        panetest::WriteBytes(m_root + "\\sub\\inner.txt", "i\r\n");
        m_bShortcut = MakeShortcut(m_root + "\\alpha shortcut.lnk", m_root + "\\alpha.txt");
    }
    void TearDown() override
    {
        panetest::FrameTest::TearDown();
        ::CoUninitialize();
    }
    bool MakeTree(CFileSysTreeCtrl& tree, int nID)
    {
        if (!tree.Create(m_pFrame, nID))
            return false;
        tree.MoveWindow(0, 0, 300, 400);
        tree.ShowWindow(SW_SHOW);
        tree.Fill();
        return true;
    }
    HTREEITEM FindPath(CFileSysTreeCtrl& tree, const std::string& target) { return panetest::FindTreePath(tree, target); }
    std::vector<std::string> ChildTexts(CFileSysTreeCtrl& tree, HTREEITEM hItem)
    {
        std::vector<std::string> texts;
        for (HTREEITEM h = tree.GetChildItem(hItem); h != NULL; h = tree.GetNextSiblingItem(h))
            texts.push_back((const char*)tree.GetItemText(h));
        return texts;
    }
    bool HasChild(CFileSysTreeCtrl& tree, HTREEITEM hItem, const std::string& text)
    {
        for (const std::string& t : ChildTexts(tree, hItem))
            if (t == text || t == text.substr(0, text.rfind('.')))
                return true;
        return false;
    }

    qmtest::TempDir m_dir{"fstree"};
    std::string m_root;
    bool m_bShortcut = false;
};

} // namespace

TEST_F(FileTreeTest, FillExpandsAndSelectsTheFirstDesktopItem)
{
    CFileSysTreeCtrl tree;
    ASSERT_TRUE(MakeTree(tree, 1));
    EXPECT_TRUE(tree.IsFilled());
    HTREEITEM hFirst = tree.GetRootItem();
    ASSERT_NE(hFirst, nullptr);
    EXPECT_TRUE(tree.GetItemState(hFirst, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_NE(tree.GetChildItem(hFirst), nullptr) << "its children were inserted";
    EXPECT_EQ(tree.GetSelectedItem(), hFirst);
    UINT nCount = tree.GetCount();
    tree.Fill();
    EXPECT_EQ(tree.GetCount(), nCount) << "filled once";
}

TEST_F(FileTreeTest, AFolderListsItsFilesAndFoldersButNoShortcuts)
{
    ASSERT_TRUE(m_bShortcut) << "the fixture's shortcut could not be made";
    CFileSysTreeCtrl tree;
    ASSERT_TRUE(MakeTree(tree, 1));
    HTREEITEM hFolder = FindPath(tree, m_root);
    ASSERT_NE(hFolder, nullptr) << m_root;
    tree.Expand(hFolder, TVE_EXPAND);
    std::vector<std::string> texts = ChildTexts(tree, hFolder);
    std::string all;
    for (auto& t : texts)
        all += "[" + t + "]";
    EXPECT_TRUE(HasChild(tree, hFolder, "alpha.txt")) << all;
    EXPECT_TRUE(HasChild(tree, hFolder, "beta.txt")) << all;
    EXPECT_TRUE(HasChild(tree, hFolder, "sub")) << all;
    for (const std::string& t : texts)
        EXPECT_EQ(t.find("shortcut"), std::string::npos) << all;
    EXPECT_EQ(texts.size(), 3u) << all;
    // The folder with an item has a button; the paths are the files'.
    for (HTREEITEM h = tree.GetChildItem(hFolder); h != NULL; h = tree.GetNextSiblingItem(h)) {
        std::string path = (const char*)tree.GetItemPath(h);
        EXPECT_TRUE(IsPrefixPath(m_root, path)) << path;
        if (Lower(path) == Lower(m_root + "\\sub")) {
            EXPECT_TRUE(tree.ItemHasChildren(h));
        }
    }
}

TEST_F(FileTreeTest, CommandsActOnTheSelectedFile)
{
    CFileSysTreeCtrl tree;
    ASSERT_TRUE(MakeTree(tree, 1));
    HTREEITEM hFile = FindPath(tree, m_root + "\\alpha.txt");
    ASSERT_NE(hFile, nullptr);
    tree.SelectItem(hFile);
    tree.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    tree.SendMessage(WM_COMMAND, ID_FILE_OPEN_HEX, 0);
    ASSERT_EQ(m_pFrame->m_opened.size(), 2u);
    EXPECT_EQ(Lower(m_pFrame->m_opened[0].path), Lower(m_root + "\\alpha.txt"));
    EXPECT_EQ(m_pFrame->m_opened[0].position, 0) << "as text";
    EXPECT_EQ(m_pFrame->m_opened[1].position, 1) << "as hex";

    tree.SendMessage(WM_COMMAND, ID_FILE_COPY_PATH, 0);
    std::string clip;
    qmtest::ClipboardText(clip);
    EXPECT_EQ(Lower(clip), Lower(m_root + "\\alpha.txt"));

    // A folder is no file to open.
    HTREEITEM hSub = FindPath(tree, m_root + "\\sub");
    ASSERT_NE(hSub, nullptr);
    tree.SelectItem(hSub);
    tree.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(m_pFrame->m_opened.size(), 2u);
}

// Enter on the keyboard does what a double click does: the selected file
// opens, a folder opens or closes in the tree.
TEST_F(FileTreeTest, EnterOpensTheSelectedFile)
{
    CFileSysTreeCtrl tree;
    ASSERT_TRUE(MakeTree(tree, 1));
    HTREEITEM hFile = FindPath(tree, m_root + "\\alpha.txt");
    HTREEITEM hSub = FindPath(tree, m_root + "\\sub");
    ASSERT_NE(hFile, nullptr);
    ASSERT_NE(hSub, nullptr);
    ASSERT_TRUE(qmtest::BringToForeground(m_pFrame->GetSafeHwnd()));
    tree.SetFocus();
    tree.SelectItem(hFile);
    panetest::WithInput([] { qmtest::SendChord({VK_RETURN}); });
    ASSERT_EQ(m_pFrame->m_opened.size(), 1u) << "Enter opened nothing";
    EXPECT_EQ(Lower(m_pFrame->m_opened[0].path), Lower(m_root + "\\alpha.txt"));
    EXPECT_EQ(m_pFrame->m_opened[0].position, 0) << "as text";

    tree.SelectItem(hSub);
    EXPECT_FALSE(tree.GetItemState(hSub, TVIS_EXPANDED) & TVIS_EXPANDED);
    panetest::WithInput([] { qmtest::SendChord({VK_RETURN}); });
    EXPECT_EQ(m_pFrame->m_opened.size(), 1u) << "a folder opens no file";
    EXPECT_TRUE(tree.GetItemState(hSub, TVIS_EXPANDED) & TVIS_EXPANDED) << "the folder opened";
    EXPECT_TRUE(HasChild(tree, hSub, "inner.txt"));
    panetest::WithInput([] { qmtest::SendChord({VK_RETURN}); });
    EXPECT_FALSE(tree.GetItemState(hSub, TVIS_EXPANDED) & TVIS_EXPANDED) << "and closed again";
}

// The context menu asked for from the keyboard (the menu key, Shift+F10)
// shows for the selected item, as the right button shows it, and its
// commands act on that item.
TEST_F(FileTreeTest, TheKeyboardShowsTheContextMenuOfTheSelectedItem)
{
    CFileSysTreeCtrl tree;
    ASSERT_TRUE(MakeTree(tree, 1));
    HTREEITEM hFile = FindPath(tree, m_root + "\\beta.txt");
    ASSERT_NE(hFile, nullptr);
    ASSERT_TRUE(qmtest::BringToForeground(m_pFrame->GetSafeHwnd()));
    const struct {
        const char* how;
        std::initializer_list<WORD> keys;
    } cases[] = {{"menu key", {VK_APPS}}, {"Shift+F10", {VK_SHIFT, VK_F10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        qmtest::EmptyTheClipboard();
        tree.SetFocus();
        tree.SelectItem(hFile);
        std::string items;
        panetest::WithInput([&] {
            qmtest::SendChord(c.keys);
            // Down to "Copy Filepath to Clipboard", past a separator.
            panetest::ChooseFromShownMenu(items, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
        });
        EXPECT_EQ(items, "Open;Open As Hex;;Copy Filepath to Clipboard;Open in Windows Explorer;;Properties;")
            << "no context menu";
        qmtest::PumpMessages();
        std::string clip;
        qmtest::ClipboardText(clip);
        EXPECT_EQ(Lower(clip), Lower(m_root + "\\beta.txt"));
    }
}

// A file deleted outside while the tree shows it (its folder not watched):
// Open, Open As Hex and a double click on it say it is gone instead of
// doing nothing; a folder that went opens nothing and says nothing.
TEST_F(FileTreeTest, OpeningAFileThatWentSaysSo)
{
    CFileSysTreeCtrl tree;
    ASSERT_TRUE(MakeTree(tree, 1));
    HTREEITEM hFile = FindPath(tree, m_root + "\\alpha.txt");
    HTREEITEM hSub = FindPath(tree, m_root + "\\sub");
    ASSERT_NE(hFile, nullptr);
    ASSERT_NE(hSub, nullptr);
    ASSERT_TRUE(::DeleteFileA((m_root + "\\alpha.txt").c_str()));
    ASSERT_TRUE(::DeleteFileA((m_root + "\\sub\\inner.txt").c_str()));
    ASSERT_TRUE(::RemoveDirectoryA((m_root + "\\sub").c_str()));
    ASSERT_TRUE(qmtest::BringToForeground(m_pFrame->GetSafeHwnd()));
    qmtest::PumpMessages();
    auto doubleClick = [&](HTREEITEM hItem) {
        tree.EnsureVisible(hItem);
        CRect rc;
        ASSERT_TRUE(tree.GetItemRect(hItem, &rc, TRUE));
        POINT pt = {rc.CenterPoint().x, rc.CenterPoint().y};
        tree.ClientToScreen(&pt);
        // Over the frame's results list, which the tree shares the client with.
        tree.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ASSERT_EQ(::WindowFromPoint(pt), tree.GetSafeHwnd()) << "the point is on the tree";
        qmtest::PumpFor(::GetDoubleClickTime() + 100); // a double click of its own
        panetest::WithInput([&] { qmtest::DoubleClickAt(pt); });
    };
    const struct {
        const char* how;
        UINT nCommand; // 0: a double click
    } cases[] = {{"Open", ID_FILE_OPEN}, {"Open As Hex", ID_FILE_OPEN_HEX}, {"double click", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Opens an item the case's way.
        const auto open = [&](HTREEITEM hItem) {
            tree.SelectItem(hItem);
            if (c.nCommand != 0)
                tree.SendMessage(WM_COMMAND, c.nCommand, 0);
            else
                doubleClick(hItem);
        };
        qmtest::MessageBoxRecorder boxes;
        open(hFile);
        EXPECT_TRUE(m_pFrame->m_opened.empty());
        ASSERT_EQ(boxes.Texts().size(), 1u) << "the user is told";
        EXPECT_NE(boxes.Texts()[0].find("could not be found"), std::string::npos) << boxes.Texts()[0];
        EXPECT_NE(Lower(boxes.Texts()[0]).find(Lower(m_root + "\\alpha.txt")), std::string::npos) << boxes.Texts()[0];

        qmtest::MessageBoxRecorder none;
        open(hSub);
        EXPECT_TRUE(m_pFrame->m_opened.empty());
        EXPECT_TRUE(none.Texts().empty()) << none.Texts()[0];
    }
}

TEST_F(FileTreeTest, TheWatcherFollowsTheSelectedFolder)
{
    CFileSysTreeCtrl tree;
    ASSERT_TRUE(MakeTree(tree, 1));
    HTREEITEM hFolder = FindPath(tree, m_root);
    ASSERT_NE(hFolder, nullptr);
    tree.Expand(hFolder, TVE_EXPAND);
    tree.SelectItem(hFolder);
    EXPECT_TRUE(tree.IsWatcherRunning());
    EXPECT_EQ(tree.GetWatchedItem(), hFolder);

    panetest::WriteBytes(m_root + "\\gamma.txt", "g\r\n");
    EXPECT_TRUE(qmtest::PumpUntil([&] { return HasChild(tree, hFolder, "gamma.txt"); }, 10000));
    ::DeleteFileA((m_root + "\\beta.txt").c_str());
    EXPECT_TRUE(qmtest::PumpUntil([&] { return !HasChild(tree, hFolder, "beta.txt"); }, 10000));
    panetest::MakeFolder(m_root + "\\new folder");
    EXPECT_TRUE(qmtest::PumpUntil([&] { return HasChild(tree, hFolder, "new folder"); }, 10000));

    // Expanding another folder leaves the watcher on the selected one.
    HTREEITEM hSub = NULL;
    for (HTREEITEM h = tree.GetChildItem(hFolder); h != NULL; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemText(h) == "sub")
            hSub = h;
    ASSERT_NE(hSub, nullptr);
    tree.Expand(hSub, TVE_EXPAND);
    EXPECT_TRUE(tree.IsWatcherRunning());
    panetest::WriteBytes(m_root + "\\delta.txt", "d\r\n");
    EXPECT_TRUE(qmtest::PumpUntil([&] { return HasChild(tree, hFolder, "delta.txt"); }, 10000));
}

// The selected folder renamed or moved away from outside (as Explorer's
// Delete does, into the recycle bin): its contents do not change, yet its
// item goes instead of showing a folder that is not there, a new name shows
// in its place, and the watcher follows the item then selected.
TEST_F(FileTreeTest, AWatchedFolderRenamedOrMovedAwayLeavesTheTree)
{
    panetest::MakeFolder(m_root + "\\elsewhere");
    const struct {
        const char* how;
        const char* to;       // where the folder goes, below the fixture folder
        const char* newName;  // the name shown in the fixture folder then; "" for none
    } cases[] = {{"renamed", "renamed", "renamed"}, {"moved away", "elsewhere\\moved", ""}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string name = "watched" + std::to_string(++n);
        panetest::MakeFolder(m_root + "\\" + name);
        panetest::WriteBytes(m_root + "\\" + name + "\\one.txt", "1\r\n");
        CFileSysTreeCtrl tree;
        ASSERT_TRUE(MakeTree(tree, n));
        HTREEITEM hFolder = FindPath(tree, m_root);
        HTREEITEM hWatched = FindPath(tree, m_root + "\\" + name);
        ASSERT_NE(hFolder, nullptr);
        ASSERT_NE(hWatched, nullptr);
        tree.Expand(hWatched, TVE_EXPAND);
        tree.SelectItem(hWatched);
        ASSERT_TRUE(tree.IsWatcherRunning());

        ASSERT_TRUE(::MoveFileA((m_root + "\\" + name).c_str(), (m_root + "\\" + c.to).c_str()));
        EXPECT_TRUE(qmtest::PumpUntil([&] { return !HasChild(tree, hFolder, name); }, 10000))
            << "the folder gone is still shown";
        if (*c.newName != '\0')
            EXPECT_TRUE(HasChild(tree, hFolder, c.newName)) << "its new name shows";
        EXPECT_TRUE(HasChild(tree, hFolder, "alpha.txt")) << "its neighbours stay";

        // The watcher goes on with the item selected now.
        HTREEITEM hSelected = tree.GetSelectedItem();
        ASSERT_NE(hSelected, nullptr);
        EXPECT_EQ(tree.GetWatchedItem(), hSelected);
        if (hSelected == hFolder) {
            EXPECT_TRUE(tree.IsWatcherRunning());
            const std::string after = "after" + std::to_string(n) + ".txt";
            panetest::WriteBytes(m_root + "\\" + after, "a\r\n");
            EXPECT_TRUE(qmtest::PumpUntil([&] { return HasChild(tree, hFolder, after); }, 10000));
        }
        tree.DestroyWindow();
    }
}

TEST_F(FileTreeTest, AVirtualFolderStartsNoWatcher)
{
    CFileSysTreeCtrl tree;
    ASSERT_TRUE(MakeTree(tree, 1));
    HTREEITEM hVirtual = NULL;
    for (HTREEITEM h = tree.GetRootItem(); h != NULL; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemPath(h).IsEmpty())
            hVirtual = h;
    ASSERT_NE(hVirtual, nullptr) << "the desktop has no virtual folder";
    HTREEITEM hFolder = FindPath(tree, m_root);
    ASSERT_NE(hFolder, nullptr);
    tree.SelectItem(hFolder);
    EXPECT_TRUE(tree.IsWatcherRunning());
    tree.SelectItem(hVirtual);
    EXPECT_FALSE(tree.IsWatcherRunning()) << (const char*)tree.GetItemText(hVirtual);
}

TEST_F(FileTreeTest, TwoTreesKeepTheirOwnWatchers)
{
    panetest::MakeFolder(m_root + "\\two");
    CFileSysTreeCtrl* pFirst = new CFileSysTreeCtrl;
    CFileSysTreeCtrl second;
    ASSERT_TRUE(MakeTree(*pFirst, 1));
    ASSERT_TRUE(MakeTree(second, 2));
    HTREEITEM hOne = FindPath(*pFirst, m_root);
    HTREEITEM hTwo = FindPath(second, m_root + "\\two");
    ASSERT_NE(hOne, nullptr);
    ASSERT_NE(hTwo, nullptr);
    pFirst->Expand(hOne, TVE_EXPAND);
    second.Expand(hTwo, TVE_EXPAND);
    pFirst->SelectItem(hOne);
    second.SelectItem(hTwo);
    ASSERT_TRUE(pFirst->IsWatcherRunning());
    ASSERT_TRUE(second.IsWatcherRunning());

    // Selecting elsewhere in the first tree, then closing it, leaves the
    // second one's watcher alone.
    pFirst->SelectItem(pFirst->GetRootItem());
    pFirst->DestroyWindow();
    delete pFirst;
    EXPECT_TRUE(second.IsWatcherRunning());
    // The folder was empty: a first file gives it its button.
    EXPECT_FALSE(second.ItemHasChildren(hTwo));
    panetest::WriteBytes(m_root + "\\two\\late.txt", "l\r\n");
    EXPECT_TRUE(qmtest::PumpUntil([&] { return second.ItemHasChildren(hTwo) != FALSE; }, 10000));
    second.Expand(hTwo, TVE_EXPAND);
    EXPECT_TRUE(HasChild(second, hTwo, "late.txt"));
    // Closing a tree with its watcher running ends it (no hang).
    second.DestroyWindow();
    EXPECT_FALSE(second.IsWatcherRunning());
}

namespace {

// What the shell shows of a folder's items, in the shell's order: its
// display name of each, sorted by its comparison of them.
std::vector<std::string> ShellNamesInOrder(const std::string& folder)
{
    std::vector<std::string> names;
    IShellFolder* pDesktop = NULL;
    if (FAILED(::SHGetDesktopFolder(&pDesktop)))
        return names;
    LPITEMIDLIST pidlFolder = NULL;
    std::wstring wide = panetest::Wide(folder);
    IShellFolder* pFolder = NULL;
    IEnumIDList* pEnum = NULL;
    if (SUCCEEDED(pDesktop->ParseDisplayName(NULL, NULL, &wide[0], NULL, &pidlFolder, NULL)) &&
        SUCCEEDED(pDesktop->BindToObject(pidlFolder, NULL, IID_IShellFolder, (void**)&pFolder)) &&
        SUCCEEDED(pFolder->EnumObjects(NULL, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &pEnum)) && pEnum != NULL) {
        std::vector<LPITEMIDLIST> items;
        LPITEMIDLIST pidl = NULL;
        ULONG nGot = 0;
        while (pEnum->Next(1, &pidl, &nGot) == S_OK && nGot == 1)
            items.push_back(pidl);
        pEnum->Release();
        std::stable_sort(items.begin(), items.end(), [&](LPITEMIDLIST a, LPITEMIDLIST b) {
            return (short)HRESULT_CODE(pFolder->CompareIDs(0, a, b)) < 0;
        });
        for (LPITEMIDLIST p : items) {
            STRRET str = {};
            wchar_t szName[MAX_PATH] = L"";
            if (SUCCEEDED(pFolder->GetDisplayNameOf(p, SHGDN_NORMAL, &str)))
                ::StrRetToBufW(&str, p, szName, MAX_PATH);
            char szUtf8[MAX_PATH * 3] = "";
            ::WideCharToMultiByte(CP_UTF8, 0, szName, -1, szUtf8, sizeof(szUtf8), NULL, NULL);
            names.push_back(szUtf8);
            ::CoTaskMemFree(p);
        }
    }
    if (pFolder != NULL)
        pFolder->Release();
    ::CoTaskMemFree(pidlFolder);
    pDesktop->Release();
    return names;
}

} // namespace

// The names and the order of a folder's items are the shell's own: its
// display name of each (with or without the extension, as that extension's
// settings say) and its comparison of them (folders first), whatever mix of
// extensions, cases, digits, dots, blanks and other signs the names hold,
// and for names of letters, digits and dots only.
TEST_F(FileTreeTest, AFolderShowsTheShellsNamesInTheShellsOrder)
{
    struct Case {
        const char* folder;
        std::vector<const char*> files;
        std::vector<const char*> folders;
    };
    const Case kCases[] = {
        {"mix",
         {"b.TXT", "B2.txt", "a.c", "README", "x.y.z", "Zeta.h", "beta.txt", "alpha.ini", "10.txt", "9.txt", "mixed.Txt",
          "noext.", "_under.cpp"},
         {"zz folder", "Aa folder", "c.d"}},
        {"plain",
         {"b.TXT", "B2.txt", "a.c", "README", "x.y.z", "Zeta.h", "beta.txt", "alpha.ini", "10.txt", "9.txt", "a10",
          "A9", "a.b.c", "ab", "a.bc", "1", "1.0", "Readme2"},
         {"Zz", "aa", "c.d", "B1"}},
    };
    for (const Case& c : kCases) {
        const std::string folder = m_root + "\\" + c.folder;
        panetest::MakeFolder(folder);
        for (const char* name : c.files)
            panetest::WriteBytes(folder + "\\" + name, "x");
        for (const char* name : c.folders)
            panetest::MakeFolder(folder + "\\" + name);
        const std::vector<std::string> want = ShellNamesInOrder(folder);
        ASSERT_EQ(want.size(), c.files.size() + c.folders.size()) << c.folder;

        CFileSysTreeCtrl tree;
        ASSERT_TRUE(MakeTree(tree, 1));
        HTREEITEM hFolder = FindPath(tree, folder);
        ASSERT_NE(hFolder, nullptr) << folder;
        tree.Expand(hFolder, TVE_EXPAND);
        EXPECT_EQ(ChildTexts(tree, hFolder), want) << c.folder;
        tree.DestroyWindow();
    }
}

// Each item shows the icons the shell gives it, normal and open: the files
// of one type (in any case of its extension) share their type's icons, and
// programs, a folder and a file without an extension show what the shell
// gives each of them.
TEST_F(FileTreeTest, EachItemShowsTheShellsIcons)
{
    const std::string folder = m_root + "\\icons";
    panetest::MakeFolder(folder);
    char szSystem[MAX_PATH] = "";
    ASSERT_GT(::GetSystemDirectoryA(szSystem, MAX_PATH), 0u);
    struct Case {
        const char* name;
        const char* copyOf; // a program of the system to copy, or null for a small text
    };
    const Case kCases[] = {
        {"one.txt", nullptr},      {"two.TXT", nullptr},           {"three.txt", nullptr},
        {"notes.ini", nullptr},    {"noextension", nullptr},       {"first.exe", "notepad.exe"},
        {"second.exe", "winemine.exe"}, {"third.exe", "notepad.exe"}, {"page.htm", nullptr},
    };
    for (const Case& c : kCases) {
        const std::string path = folder + "\\" + c.name;
        if (c.copyOf != nullptr)
            ASSERT_TRUE(::CopyFileA((std::string(szSystem) + "\\" + c.copyOf).c_str(), path.c_str(), FALSE)) << c.copyOf;
        else
            panetest::WriteBytes(path, "x");
    }
    panetest::MakeFolder(folder + "\\sub folder");

    CFileSysTreeCtrl tree;
    ASSERT_TRUE(MakeTree(tree, 1));
    HTREEITEM hFolder = FindPath(tree, folder);
    ASSERT_NE(hFolder, nullptr) << folder;
    tree.Expand(hFolder, TVE_EXPAND);
    tree.UpdateWindow();
    qmtest::PumpMessages();
    int nChecked = 0;
    for (HTREEITEM h = tree.GetChildItem(hFolder); h != NULL; h = tree.GetNextSiblingItem(h)) {
        const std::string path = (const char*)tree.GetItemPath(h);
        TVITEMA item = {};
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.hItem = h;
        ASSERT_TRUE(tree.GetItem(&item)) << path;
        SHFILEINFOW normal = {}, open = {};
        const std::wstring wide = panetest::Wide(path);
        ASSERT_NE(::SHGetFileInfoW(wide.c_str(), 0, &normal, sizeof(normal), SHGFI_SYSICONINDEX | SHGFI_SMALLICON), 0u)
            << path;
        ASSERT_NE(::SHGetFileInfoW(wide.c_str(), 0, &open, sizeof(open),
                                   SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON),
                  0u)
            << path;
        EXPECT_EQ(item.iImage, normal.iIcon) << path;
        EXPECT_EQ(item.iSelectedImage, open.iIcon) << path;
        ++nChecked;
    }
    EXPECT_EQ(nChecked, (int)(sizeof(kCases) / sizeof(kCases[0])) + 1);
}

namespace {

// A 16 by 16 picture (blue, green, red per pixel, row by row).
using IconPixels = std::vector<BYTE>;

// How the tree draws a small icon of the system image list on its
// background: the icon drawn transparently on the window colour.
IconPixels ShellIconPixels(int nIcon)
{
    SHFILEINFOW sfi = {};
    HIMAGELIST hImages = (HIMAGELIST)::SHGetFileInfoW(L"C:\\", 0, &sfi, sizeof(sfi),
                                                      SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    IconPixels pixels;
    DWORD* pBits = NULL;
    HBITMAP hbm = qmtest::MakeDib32(16, 16, &pBits);
    HDC hdc = ::CreateCompatibleDC(NULL);
    if (hImages != NULL && hbm != NULL && pBits != NULL) {
        HGDIOBJ hOld = ::SelectObject(hdc, hbm);
        RECT rc = {0, 0, 16, 16};
        ::FillRect(hdc, &rc, ::GetSysColorBrush(COLOR_WINDOW));
        ::ImageList_Draw(hImages, nIcon, hdc, 0, 0, ILD_TRANSPARENT);
        ::GdiFlush();
        const BYTE* p = (const BYTE*)pBits;
        for (int i = 0; i < 16 * 16; ++i)
            pixels.insert(pixels.end(), p + i * 4, p + i * 4 + 3);
        ::SelectObject(hdc, hOld);
    }
    if (hbm != NULL)
        ::DeleteObject(hbm);
    ::DeleteDC(hdc);
    return pixels;
}

// Whether a 16 by 16 picture shows in a 32-bit screen capture (cx pixels
// wide) inside a row [top, bottom) with its left edge anywhere in [x0, x1):
// the part of it inside the row (a row may be a line lower than an icon).
// The display blends an icon's edges a shade apart from a bitmap in memory.
bool ShowsInRow(const std::vector<BYTE>& screen, int cx, const IconPixels& icon, int x0, int x1, int top, int bottom)
{
    const int kTolerance = 8;
    const int cy = (int)(screen.size() / 4 / (size_t)cx);
    for (int y = top - 2; y <= std::max(top, bottom - 16) + 2; ++y)
        for (int x = std::max(0, x0); x < x1 && x + 16 <= cx; ++x) {
            bool bSame = true;
            int nRows = 0;
            for (int r = 0; r < 16 && bSame; ++r) {
                if (y + r < top || y + r >= bottom || y + r >= cy)
                    continue;
                ++nRows;
                for (int c = 0; c < 16 && bSame; ++c) {
                    const BYTE* s = &screen[((size_t)(y + r) * cx + x + c) * 4];
                    const BYTE* i = &icon[((size_t)r * 16 + c) * 3];
                    bSame = std::abs(s[0] - i[0]) <= kTolerance && std::abs(s[1] - i[1]) <= kTolerance &&
                            std::abs(s[2] - i[2]) <= kTolerance;
                }
            }
            if (bSame && nRows >= 14)
                return true;
        }
    return false;
}

} // namespace

// What the tree shows is the shell's icon of each item on the screen, for
// the rows shown when a large folder opens, for rows scrolled into view
// later (the first file of some types among them, and programs that each
// have an icon of their own after one of the same type was shown), for
// files a refresh adds, and for a folder opened afterwards.
TEST_F(FileTreeTest, RowsShownLaterShowTheShellsIcons)
{
    const std::string folder = m_root + "\\many";
    panetest::MakeFolder(folder);
    char szSystem[MAX_PATH] = "";
    ASSERT_GT(::GetSystemDirectoryA(szSystem, MAX_PATH), 0u);
    const std::string notepad = std::string(szSystem) + "\\notepad.exe";
    const std::string winemine = std::string(szSystem) + "\\winemine.exe";
    // A screen of text files and one program first, then every other type.
    ASSERT_TRUE(::CopyFileA(notepad.c_str(), (folder + "\\a program.exe").c_str(), FALSE));
    for (int i = 0; i < 80; ++i) {
        char szName[32];
        snprintf(szName, sizeof(szName), "f%03d.txt", i);
        panetest::WriteBytes(folder + "\\" + szName, "x");
    }
    ASSERT_TRUE(::CopyFileA(winemine.c_str(), (folder + "\\z game.exe").c_str(), FALSE));
    for (const char* name : {"z notes.ini", "z page.htm", "z plain", "z upper.TXT"})
        panetest::WriteBytes(folder + "\\" + name, "x");
    panetest::MakeFolder(folder + "\\inner");
    ASSERT_TRUE(::CopyFileA(winemine.c_str(), (folder + "\\inner\\game.exe").c_str(), FALSE));
    for (const char* name : {"inner.txt", "inner.ini", "inner.htm", "inner"})
        panetest::WriteBytes(folder + "\\inner\\" + name, "x");

    CFileSysTreeCtrl tree;
    ASSERT_TRUE(MakeTree(tree, 1));
    CRect rcFrame;
    m_pFrame->GetClientRect(&rcFrame);
    tree.SetWindowPos(&CWnd::wndTop, 0, 0, 300, rcFrame.Height(), SWP_SHOWWINDOW);
    HTREEITEM hFolder = FindPath(tree, folder);
    ASSERT_NE(hFolder, nullptr) << folder;

    std::set<IconPixels> seen; // the different icons shown
    // Every child of hParent on the screen shows the shell's icon; the
    // number of them.
    auto checkShown = [&](HTREEITEM hParent, const char* when) {
        tree.UpdateWindow();
        qmtest::PumpUntilStillWindow(tree.m_hWnd);
        CRect rcClient;
        tree.GetClientRect(&rcClient);
        CRect rcScreen = rcClient;
        tree.ClientToScreen(&rcScreen);
        std::vector<BYTE> screen;
        EXPECT_TRUE(qmtest::CaptureScreenBits(rcScreen, screen)) << when;
        int nShown = 0;
        for (HTREEITEM h = tree.GetChildItem(hParent); h != NULL; h = tree.GetNextSiblingItem(h)) {
            CRect rcRow, rcText;
            if (!tree.GetItemRect(h, &rcRow, FALSE) || !tree.GetItemRect(h, &rcText, TRUE) || rcRow.top < 0 ||
                rcRow.bottom > rcClient.bottom)
                continue; // not on the screen
            const std::string path = (const char*)tree.GetItemPath(h);
            SHFILEINFOW sfi = {};
            EXPECT_NE(::SHGetFileInfoW(panetest::Wide(path).c_str(), 0, &sfi, sizeof(sfi),
                                       SHGFI_SYSICONINDEX | SHGFI_SMALLICON),
                      0u)
                << path;
            const IconPixels icon = ShellIconPixels(sfi.iIcon);
            EXPECT_TRUE(ShowsInRow(screen, rcClient.Width(), icon, 0, rcText.left - 15, rcRow.top, rcRow.bottom))
                << when << ": " << path << " does not show the shell's icon " << sfi.iIcon;
            seen.insert(icon);
            ++nShown;
        }
        return nShown;
    };

    // Opened at the top of the view (the tree as the user saw it before):
    // a screen of its rows.
    tree.SelectSetFirstVisible(hFolder);
    tree.UpdateWindow();
    qmtest::PumpUntilStillWindow(tree.m_hWnd);
    tree.Expand(hFolder, TVE_EXPAND);
    EXPECT_GT(checkShown(hFolder, "opened"), 10);
    // Scrolled down to its last item, a line at a time as with the scroll
    // bar's arrow (what follows the folder in the tree depends on what else
    // the temporary folder holds).
    auto scrollToLast = [&] {
        HTREEITEM hLast = NULL;
        for (HTREEITEM h = tree.GetChildItem(hFolder); h != NULL; h = tree.GetNextSiblingItem(h))
            hLast = h;
        CRect rcClient, rcLast;
        tree.GetClientRect(&rcClient);
        for (int i = 0; i < 1000 && !(tree.GetItemRect(hLast, &rcLast, FALSE) && rcLast.bottom <= rcClient.bottom &&
                                        rcLast.top >= 0);
             ++i)
            tree.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    };
    scrollToLast();
    EXPECT_GE(checkShown(hFolder, "scrolled to its last item"), 6);

    // Files added while the folder is watched, then by Refresh.
    tree.SelectItem(hFolder);
    ASSERT_TRUE(tree.IsWatcherRunning());
    ASSERT_TRUE(::CopyFileA(winemine.c_str(), (folder + "\\zz added.exe").c_str(), FALSE));
    panetest::WriteBytes(folder + "\\zz added.txt", "x");
    ASSERT_TRUE(qmtest::PumpUntil([&] { return HasChild(tree, hFolder, "zz added.exe"); }, 10000));
    ASSERT_TRUE(qmtest::PumpUntil([&] { return HasChild(tree, hFolder, "zz added.txt"); }, 10000));
    scrollToLast();
    EXPECT_GE(checkShown(hFolder, "after files were added"), 8);
    ASSERT_TRUE(::CopyFileA(notepad.c_str(), (folder + "\\zzz refreshed.exe").c_str(), FALSE));
    panetest::WriteBytes(folder + "\\zzz refreshed.ini", "x");
    tree.RefreshAll();
    ASSERT_TRUE(HasChild(tree, hFolder, "zzz refreshed.exe"));
    scrollToLast();
    EXPECT_GE(checkShown(hFolder, "after Refresh"), 8);

    // A folder opened afterwards.
    HTREEITEM hInner = NULL;
    for (HTREEITEM h = tree.GetChildItem(hFolder); h != NULL; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemText(h) == "inner")
            hInner = h;
    ASSERT_NE(hInner, nullptr);
    tree.SelectSetFirstVisible(hInner);
    tree.Expand(hInner, TVE_EXPAND);
    EXPECT_EQ(checkShown(hInner, "a folder opened afterwards"), 5);

    // The pictures tell a folder from a file at least (how many types the
    // shell tells apart depends on the system's file types).
    EXPECT_GE(seen.size(), 2u);
}
