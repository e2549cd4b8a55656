// projtree_tests.cpp - the Project Explorer on a real tree in a frame: the
// AddFile rules, the captions, folder commands, saving and loading through
// the tree (failed saves, refused files, closing), and real mouse and
// keyboard input for dragging, the context menu, double clicks and renaming.
#include "coretest.h"
#include "panetest.h"

#include "projtree.h"
#include "workspacefile.h"

#include <qmtest/messageboxes.h>
#include <qmtest/mouse.h>
#include <qmtest/pump.h>
#include <qmtest/qmatedriver.h>
#include <qmtest/walllimit.h>

#include <gtest/gtest.h>

#include <qx/toolbar.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "resource.h"

namespace {

using coretest::ReadBytes;
using coretest::WriteBytes;

class ProjTreeTest : public panetest::FrameTest {
protected:
    void SetUp() override
    {
        panetest::FrameTest::SetUp();
        // The frame's own results list would take the clicks.
        m_pFrame->m_results.ShowWindow(SW_HIDE);
        ASSERT_TRUE(m_pane.Create(m_pFrame, 59586));
        m_pane.MoveWindow(0, 0, 400, 360);
        m_pane.ShowWindow(SW_SHOW);
        qmtest::PumpMessages();
    }
    void TearDown() override
    {
        if (::IsWindow(m_pane.GetSafeHwnd()))
            m_pane.DestroyWindow();
        panetest::FrameTest::TearDown();
    }
    CSolutionBarProjTree& Tree() { return m_pane.GetProjTree(); }

    // The items below a parent (TVI_ROOT: the whole tree) as one line:
    // Label(child,...) for items with children.
    std::string Shape(HTREEITEM hParent = TVI_ROOT)
    {
        std::string out;
        HTREEITEM h = hParent == TVI_ROOT ? Tree().GetRootItem() : Tree().GetChildItem(hParent);
        for (; h != NULL; h = Tree().GetNextSiblingItem(h)) {
            if (!out.empty())
                out += ",";
            out += std::string(Tree().GetItemText(h));
            if (Tree().ItemHasChildren(h))
                out += "(" + Shape(h) + ")";
        }
        return out;
    }
    HTREEITEM Child(HTREEITEM hParent, const char* text)
    {
        for (HTREEITEM h = Tree().GetChildItem(hParent); h != NULL; h = Tree().GetNextSiblingItem(h))
            if (Tree().GetItemText(h) == text)
                return h;
        return NULL;
    }
    std::string File(const std::string& name) { return m_dir.Path(name); }
    // The centre of an item's label in screen coordinates.
    POINT ScreenPointOn(HTREEITEM hItem)
    {
        Tree().EnsureVisible(hItem);
        CRect rc;
        Tree().GetItemRect(hItem, &rc, TRUE);
        POINT pt = {rc.CenterPoint().x, rc.CenterPoint().y};
        Tree().ClientToScreen(&pt);
        return pt;
    }
    void Foreground()
    {
        ASSERT_TRUE(qmtest::BringToForeground(m_pFrame->GetSafeHwnd()));
        qmtest::PumpMessages();
    }
    // Runs a command of the pane (the toolbar's and the Workspace menu's).
    void PaneCommand(UINT nID) { m_pane.SendMessage(WM_COMMAND, nID, 0); }
    BOOL Enabled(UINT nID)
    {
        CTestCmdUI probe;
        probe.m_nID = nID;
        probe.DoUpdate(&m_pane, TRUE);
        return probe.m_bEnabled;
    }

    qmtest::TempDir m_dir;
    CSolutionBarPTContainer m_pane;
};

} // namespace

TEST_F(ProjTreeTest, APaneHasTheFolderToolbarOverTheTree)
{
    ASSERT_NE(m_pane.GetToolBar(), nullptr);
    CRect rcBar, rcTree;
    m_pane.GetToolBar()->GetWindowRect(&rcBar);
    Tree().GetWindowRect(&rcTree);
    EXPECT_GT(rcBar.Height(), 10);
    EXPECT_EQ(rcTree.top, rcBar.bottom) << "the tree starts below the toolbar";
    EXPECT_EQ(Tree().GetStyle() & 0x0F, 0x0Fu) << "buttons, lines, lines at root, label editing";
    EXPECT_FALSE(Tree().IsOpen());
    EXPECT_EQ(Shape(), "");
}

// AddFile without a workspace starts an unnamed one; a path that is there in
// any letter case adds nothing and gives the entry found.
TEST_F(ProjTreeTest, AddFileRules)
{
    HTREEITEM hA = Tree().AddFile("C:\\Work\\a.txt", NULL, 0, 0);
    ASSERT_NE(hA, nullptr);
    EXPECT_TRUE(Tree().IsOpen());
    EXPECT_EQ(Tree().GetWorkspacePath(), "");
    EXPECT_EQ(Shape(), "Project*(a.txt)");
    HTREEITEM hRoot = Tree().GetRootItem();
    EXPECT_EQ(Tree().GetSelectedItem(), hRoot) << "the folder it went to is selected";
    EXPECT_TRUE(Tree().GetItemState(hRoot, TVIS_EXPANDED) & TVIS_EXPANDED);

    EXPECT_EQ(Tree().AddFile("c:\\WORK\\A.TXT", NULL, 1, 3), hA) << "the same path in other letters";
    EXPECT_EQ(Shape(), "Project*(a.txt)");
    EXPECT_EQ(Tree().GetNode(hA)->encoding, 0) << "the first entry stays as it was";

    // Into the selected folder; a selected file sends it to its folder.
    HTREEITEM hSub = Tree().AddFolder("Sub", hRoot);
    Tree().SelectItem(hSub);
    HTREEITEM hB = Tree().AddFile("C:\\Work\\b.bin", NULL, 1, 4);
    Tree().SelectItem(hB);
    Tree().AddFile("C:\\Work\\c.txt", NULL, 0, 1);
    EXPECT_EQ(Shape(), "Project*(a.txt,Sub(b.bin,c.txt))");
    // A path found anywhere below, with the folder it was to go to selected.
    Tree().SelectItem(hRoot);
    EXPECT_EQ(Tree().AddFile("C:\\work\\B.BIN", NULL, 0, 0), hB);
    EXPECT_EQ(Tree().GetSelectedItem(), hRoot);

    int nImage = -1, nSelected = -1;
    Tree().GetItemImage(hB, nImage, nSelected);
    EXPECT_EQ(nImage, PROJ_IMAGE_BINARY);
    EXPECT_EQ(nSelected, PROJ_IMAGE_BINARY);
    Tree().GetItemImage(hA, nImage, nSelected);
    EXPECT_EQ(nImage, PROJ_IMAGE_FILE);
    Tree().GetItemImage(hSub, nImage, nSelected);
    EXPECT_EQ(nImage, PROJ_IMAGE_FOLDER);
    EXPECT_EQ(nSelected, PROJ_IMAGE_FOLDER_OPEN);
    const TreeNodeInfo* pB = Tree().GetNode(hB);
    ASSERT_NE(pB, nullptr);
    EXPECT_STREQ(pB->label, "b.bin");
    EXPECT_STREQ(pB->pathname, "C:\\Work\\b.bin");
    EXPECT_EQ(pB->encoding, 4);
    EXPECT_EQ(pB->type, 1);
    EXPECT_EQ(pB->nFolder, 0);

    // Other spellings of a path that is there, with ".." or "/": a document
    // opened from an entry so spelled comes back by its full path.
    EXPECT_EQ(Tree().AddFile("C:\\Work\\Sub\\..\\a.txt", NULL, 0, 0), hA);
    EXPECT_EQ(Tree().AddFile("C:/Work/A.txt", NULL, 0, 0), hA);
    HTREEITEM hD = Tree().AddFile("C:\\Work\\Sub\\..\\d.txt", NULL, 0, 0);
    ASSERT_NE(hD, nullptr);
    EXPECT_EQ(Tree().AddFile("C:\\Work\\d.txt", NULL, 0, 0), hD);
    EXPECT_EQ(Shape(), "Project*(a.txt,Sub(b.bin,c.txt),d.txt)");

    EXPECT_EQ(Tree().AddFile("", NULL, 0, 0), nullptr);
    EXPECT_EQ(Tree().AddFile(("C:\\" + std::string(WORKSPACE_PATH_MAX, 'x')).c_str(), NULL, 0, 0), nullptr)
        << "longer than a record holds";
}

TEST_F(ProjTreeTest, TheRootShowsTheWorkspaceNameAndAStarWhileModified)
{
    std::string path = File("My Site.dpf");
    ASSERT_TRUE(Tree().NewWorkspace(path.c_str()));
    EXPECT_EQ(Shape(), "Project [My Site]");
    Tree().AddFile("C:\\x.txt", NULL, 0, 0);
    EXPECT_EQ(std::string(Tree().GetItemText(Tree().GetRootItem())), "Project [My Site]*");
    EXPECT_STREQ(Tree().GetNode(Tree().GetRootItem())->label, "Project [My Site]*");
    ASSERT_TRUE(Tree().SaveWorkspace(NULL));
    EXPECT_EQ(std::string(Tree().GetItemText(Tree().GetRootItem())), "Project [My Site]");
    EXPECT_NE(ReadBytes(path).find("label=\"Project [My Site]\""), std::string::npos);
}

TEST_F(ProjTreeTest, FolderCommandsWorkOnlyOnAnOpenWorkspaceAndKeepTheRoot)
{
    for (UINT nID : {ID_WORKSPACE_ADD_FOLDER, ID_WORKSPACE_DELETE_FOLDER, ID_WORKSPACE_RENAME_FOLDER})
        EXPECT_EQ(Enabled(nID), FALSE) << nID;
    PaneCommand(ID_WORKSPACE_ADD_FOLDER);
    EXPECT_EQ(Shape(), "") << "nothing without a workspace";

    ASSERT_TRUE(Tree().NewWorkspace(""));
    for (UINT nID : {ID_WORKSPACE_ADD_FOLDER, ID_WORKSPACE_DELETE_FOLDER, ID_WORKSPACE_RENAME_FOLDER})
        EXPECT_EQ(Enabled(nID), TRUE) << nID;
    HTREEITEM hRoot = Tree().GetRootItem();
    Tree().SelectItem(hRoot);
    Foreground();
    PaneCommand(ID_WORKSPACE_ADD_FOLDER);
    EXPECT_EQ(Shape(), "Project*(New Folder)");
    HTREEITEM hNew = Child(hRoot, "New Folder");
    ASSERT_NE(hNew, nullptr);
    EXPECT_NE(Tree().GetEditControl(), nullptr) << "the new folder's label is being edited";
    Tree().SendMessage(TVM_ENDEDITLABELNOW, TRUE, 0);
    qmtest::PumpMessages();

    // The root folder stays.
    {
        qmtest::MessageBoxRecorder boxes;
        Tree().SelectItem(hRoot);
        PaneCommand(ID_WORKSPACE_DELETE_FOLDER);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], "The project folder cannot be deleted.");
        EXPECT_EQ(boxes.Types()[0] & MB_ICONMASK, (UINT)MB_ICONINFORMATION);
    }
    // An empty folder goes without a question; one with entries asks.
    Tree().AddFile("C:\\in.txt", hNew, 0, 0);
    HTREEITEM hEmpty = Tree().AddFolder("Empty", hRoot);
    {
        qmtest::MessageBoxRecorder boxes({IDCANCEL, IDOK});
        Tree().SelectItem(hEmpty);
        PaneCommand(ID_WORKSPACE_DELETE_FOLDER);
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(Shape(), "Project*(New Folder(in.txt))");
        Tree().SelectItem(hNew);
        PaneCommand(ID_WORKSPACE_DELETE_FOLDER);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], "Delete this folder and all its sub items?");
        EXPECT_EQ(boxes.Types()[0], (UINT)(MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2));
        EXPECT_EQ(Shape(), "Project*(New Folder(in.txt))") << "Cancel keeps it";
        PaneCommand(ID_WORKSPACE_DELETE_FOLDER);
        EXPECT_EQ(Shape(), "Project*");
    }
    // Rename Folder edits a folder's label only.
    HTREEITEM hFile = Tree().AddFile("C:\\f.txt", hRoot, 0, 0);
    Tree().SelectItem(hFile);
    PaneCommand(ID_WORKSPACE_RENAME_FOLDER);
    EXPECT_EQ(Tree().GetEditControl(), nullptr);
}

// Save writes what the tree holds; a new tree loads it back the same.
TEST_F(ProjTreeTest, SaveThenLoadGivesTheSameTree)
{
    std::string path = File("round.dpf");
    ASSERT_TRUE(Tree().NewWorkspace(""));
    HTREEITEM hRoot = Tree().GetRootItem();
    Tree().AddFile("C:\\one.txt", hRoot, 0, 1);
    HTREEITEM hDocs = Tree().AddFolder("Docs", hRoot);
    Tree().AddFile("C:\\docs\\two.bin", hDocs, 1, 4);
    HTREEITEM hDeep = Tree().AddFolder("Deep", hDocs);
    Tree().AddFile("C:\\docs\\deep\\three.txt", hDeep, 0, 3);
    // A path of 108 characters the system opens, in 270 bytes of UTF-8.
    std::string japanese = "C:\\docs";
    for (int i = 0; i < 16; ++i)
        japanese += "\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D";
    japanese += "\\\xE3\x81\x82.txt";
    ASSERT_NE(Tree().AddFile(japanese.c_str(), hDeep, 0, 1), nullptr) << "a Japanese path joins";
    Tree().AddFolder("Nothing", hRoot);
    ASSERT_TRUE(Tree().SaveWorkspace(path.c_str()));
    EXPECT_EQ(Tree().GetWorkspacePath(), path.c_str());
    const std::string saved = ReadBytes(path);
    EXPECT_EQ(saved.substr(0, 8), "<ROOT>\r\n");
    std::string shape = Shape();
    EXPECT_EQ(shape, "Project [round](one.txt,Docs(two.bin,Deep(three.txt,\xE3\x81\x82.txt)),Nothing)");
    EXPECT_NE(saved.find("pathname=\"" + japanese + "\""), std::string::npos);

    CSolutionBarPTContainer other;
    ASSERT_TRUE(other.Create(m_pFrame, 100));
    ASSERT_TRUE(other.GetProjTree().LoadWorkspace(path.c_str()));
    EXPECT_FALSE(other.GetProjTree().GetModified());
    EXPECT_EQ(FormatWorkspace(other.GetProjTree().GetNodes()), saved);
    other.DestroyWindow();
}

// Loading puts the entries in as adding them one by one did: a path that
// is there already in any letter case is left out, each folder that got an
// entry is open and the folder of the last entry selected; a large file
// loads (a hang guard, no clock).
TEST_F(ProjTreeTest, LoadingKeepsTheRulesOfAddFileAndEnds)
{
    struct Case {
        const char* name;
        std::string nodes; // inside ROOT
        std::string shape;
        std::vector<std::string> open; // labels of the open folders
        std::string selected;
    } cases[] = {
        {"a path twice in other cases",
         "<NODE label=\"P\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">"
         "<NODE label=\"a.txt\" pathname=\"C:\\x\\a.txt\" encoding=\"0\" type=\"0\" folder=\"0\" />"
         "<NODE label=\"F\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">"
         "<NODE label=\"A.TXT\" pathname=\"c:\\X\\A.TXT\" encoding=\"0\" type=\"0\" folder=\"0\" />"
         "<NODE label=\"b.txt\" pathname=\"C:\\x\\b.txt\" encoding=\"0\" type=\"0\" folder=\"0\" />"
         "</NODE>"
         "<NODE label=\"E\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\" />"
         "</NODE>",
         "Project [load](a.txt,F(b.txt),E)", {"Project [load]", "F"}, "F"},
        {"a path twice in other spellings",
         "<NODE label=\"P\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">"
         "<NODE label=\"a.txt\" pathname=\"C:\\x\\y\\..\\a.txt\" encoding=\"0\" type=\"0\" folder=\"0\" />"
         "<NODE label=\"a.txt\" pathname=\"C:\\x\\a.txt\" encoding=\"0\" type=\"0\" folder=\"0\" />"
         "<NODE label=\"a.txt\" pathname=\"C:/x/a.txt\" encoding=\"0\" type=\"0\" folder=\"0\" />"
         "</NODE>",
         "Project [load](a.txt)", {"Project [load]"}, "Project [load]"},
        {"the last entry's folder is selected, not the last folder",
         "<NODE label=\"P\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">"
         "<NODE label=\"F\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">"
         "<NODE label=\"b.txt\" pathname=\"C:\\b.txt\" encoding=\"0\" type=\"0\" folder=\"0\" />"
         "</NODE>"
         "<NODE label=\"a.txt\" pathname=\"C:\\a.txt\" encoding=\"0\" type=\"0\" folder=\"0\" />"
         "<NODE label=\"G\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">"
         "<NODE label=\"D\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\" />"
         "</NODE>"
         "</NODE>",
         "Project [load](F(b.txt),a.txt,G(D))", {"Project [load]", "F"}, "Project [load]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File("load.dpf");
        WriteBytes(path, "<ROOT>" + c.nodes + "</ROOT>");
        ASSERT_TRUE(Tree().LoadWorkspace(path.c_str()));
        EXPECT_EQ(Shape(), c.shape);
        std::vector<std::string> open;
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM hFirst) {
            for (HTREEITEM h = hFirst; h != NULL; h = Tree().GetNextSiblingItem(h)) {
                if (Tree().GetItemState(h, TVIS_EXPANDED) & TVIS_EXPANDED)
                    open.push_back(std::string(Tree().GetItemText(h)));
                walk(Tree().GetChildItem(h));
            }
        };
        walk(Tree().GetRootItem());
        EXPECT_EQ(open, c.open);
        ASSERT_NE(Tree().GetSelectedItem(), (HTREEITEM)NULL);
        EXPECT_EQ(std::string(Tree().GetItemText(Tree().GetSelectedItem())), c.selected);
        EXPECT_FALSE(Tree().GetModified());
    }

    // 20,000 entries in two folders, every tenth one a repeat in upper case.
    std::string big = "<ROOT><NODE label=\"P\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">";
    int nExpected = 0;
    for (int f = 0; f < 2; ++f) {
        big += "<NODE label=\"F" + std::to_string(f) + "\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">";
        for (int i = 0; i < 10000; ++i) {
            const bool bRepeat = i % 10 == 9;
            const std::string name = bRepeat ? "F" + std::to_string(i - 1) + ".TXT" : "f" + std::to_string(i) + ".txt";
            big += "<NODE label=\"x\" pathname=\"C:\\" + std::string(f == 0 || bRepeat ? "" : "g\\") + name +
                   "\" encoding=\"0\" type=\"0\" folder=\"0\" />";
            nExpected += bRepeat ? 0 : 1;
        }
        big += "</NODE>";
    }
    big += "</NODE></ROOT>";
    const std::string bigPath = File("big.dpf");
    WriteBytes(bigPath, big);
    {
        qmtest::WallLimit limit("loading a workspace of 20,000 entries", std::chrono::seconds(120));
        ASSERT_TRUE(Tree().LoadWorkspace(bigPath.c_str()));
    }
    // The root, two folders and the entries that were no repeats.
    EXPECT_EQ((int)Tree().GetCount(), 3 + nExpected);
}

// A save that fails is reported, keeps the star and the old file.
// A workspace written by hand or by another tool may name its entries
// from its own folder ("src\a.txt", "..\b.txt", "\c.txt" on its drive):
// they are taken from there, not from the folder the editor was started in,
// and one also listed by its full path is listed once.
TEST_F(ProjTreeTest, EntriesNamedFromTheWorkspacesFolderAreTakenFromThere)
{
    const std::string path = File("load.dpf");
    const std::string folder = path.substr(0, path.rfind('\\'));
    const std::string parent = folder.substr(0, folder.rfind('\\'));
    auto entry = [](const std::string& pathname) {
        return "<NODE label=\"x\" pathname=\"" + pathname + "\" encoding=\"0\" type=\"0\" folder=\"0\" />";
    };
    WriteBytes(path, "<ROOT><NODE label=\"P\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">" +
                         entry("src\\a.txt") + entry(folder + "\\src\\a.txt") + entry("..\\b.txt") +
                         entry("\\c.txt") + entry("C:\\full\\d.txt") + "</NODE></ROOT>");
    ASSERT_TRUE(Tree().LoadWorkspace(path.c_str()));
    std::vector<std::string> paths;
    for (HTREEITEM h = Tree().GetChildItem(Tree().GetRootItem()); h != NULL; h = Tree().GetNextSiblingItem(h))
        paths.push_back(std::string(Tree().GetItemPath(h)));
    EXPECT_EQ(paths, (std::vector<std::string>{folder + "\\src\\a.txt", parent + "\\b.txt",
                                               folder.substr(0, 2) + "\\c.txt", "C:\\full\\d.txt"}));
    EXPECT_EQ(Shape(), "Project [load](a.txt,b.txt,c.txt,d.txt)");
}

TEST_F(ProjTreeTest, AFailedSaveKeepsTheStarAndTheOldFile)
{
    std::string path = File("locked.dpf");
    ASSERT_TRUE(Tree().NewWorkspace(path.c_str()));
    ASSERT_TRUE(Tree().SaveWorkspace(NULL));
    const std::string before = ReadBytes(path);
    Tree().AddFile("C:\\new.txt", NULL, 0, 0);
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    {
        qmtest::MessageBoxRecorder boxes;
        EXPECT_FALSE(Tree().SaveWorkspace(NULL));
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_NE(boxes.Texts()[0].find(path), std::string::npos) << boxes.Texts()[0];
        // Closing asks; Yes tries again, fails again, and the workspace stays.
        boxes.Answer(IDYES);
        EXPECT_FALSE(Tree().SaveIfModified());
        EXPECT_TRUE(Tree().IsOpen());
        // So does closing the editor.
        boxes.Answer(IDYES);
        EXPECT_FALSE(Tree().SaveOnExit());
    }
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(Tree().GetModified());
    EXPECT_EQ(std::string(Tree().GetItemText(Tree().GetRootItem())), "Project [locked]*");
    EXPECT_EQ(Tree().GetWorkspacePath(), path.c_str());
}

TEST_F(ProjTreeTest, AFileThatHoldsNoWorkspaceIsRefusedAndTheOpenOneStays)
{
    std::string good = File("good.dpf"), bad = File("bad.dpf");
    ASSERT_TRUE(Tree().NewWorkspace(good.c_str()));
    Tree().AddFile("C:\\kept.txt", NULL, 0, 0);
    for (const char* bytes : {"not xml at all", "<PROJECT/>", ""}) {
        WriteBytes(bad, bytes);
        qmtest::MessageBoxRecorder boxes;
        EXPECT_FALSE(Tree().LoadWorkspace(bad.c_str())) << bytes;
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_NE(boxes.Texts()[0].find(bad), std::string::npos);
        EXPECT_EQ(ReadBytes(bad), bytes);
    }
    EXPECT_EQ(Tree().GetWorkspacePath(), good.c_str());
    EXPECT_EQ(Shape(), "Project [good]*(kept.txt)");
    qmtest::MessageBoxRecorder boxes;
    EXPECT_FALSE(Tree().LoadWorkspace(File("missing.dpf").c_str()));
    EXPECT_EQ(boxes.Texts().size(), 1u);

    // A workspace without NODEs is the root folder alone; loading asks
    // about the modified one first.
    WriteBytes(bad, "<ROOT></ROOT>");
    boxes.Answer(IDNO);
    EXPECT_TRUE(Tree().LoadWorkspace(bad.c_str()));
    EXPECT_EQ(boxes.Texts().back(), "Save workspace before closing?");
    EXPECT_EQ(Shape(), "Project [bad]");
}

TEST_F(ProjTreeTest, ClosingAsksOnlyWhenModifiedAndTheEditorDropsAnUnnamedWorkspace)
{
    qmtest::MessageBoxRecorder boxes(IDNO);
    ASSERT_TRUE(Tree().NewWorkspace(""));
    EXPECT_TRUE(Tree().SaveIfModified());
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_FALSE(Tree().IsOpen());
    EXPECT_EQ(Shape(), "");

    Tree().AddFile("C:\\x.txt", NULL, 0, 0);
    EXPECT_TRUE(Tree().SaveOnExit()) << "an unnamed workspace is dropped";
    EXPECT_TRUE(boxes.Texts().empty());
    // A new workspace offers to save it first.
    EXPECT_TRUE(Tree().NewWorkspace(""));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Save workspace before closing?");
    EXPECT_EQ(Shape(), "Project");
    Tree().AddFile("C:\\x.txt", NULL, 0, 0);
    EXPECT_TRUE(Tree().SaveIfModified());
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[1], "Save workspace before closing?");
    EXPECT_EQ(boxes.Types()[1] & MB_TYPEMASK, (UINT)MB_YESNO);

    std::string path = File("named.dpf");
    ASSERT_TRUE(Tree().NewWorkspace(path.c_str()));
    Tree().AddFile("C:\\y.txt", NULL, 0, 0);
    boxes.Answer(IDYES);
    EXPECT_TRUE(Tree().SaveOnExit());
    EXPECT_EQ(boxes.Texts().size(), 3u);
    EXPECT_NE(ReadBytes(path).find("y.txt"), std::string::npos);
}

// An unnamed workspace given folders is the user's own arrangement: the
// editor's close and a workspace loaded in its place offer to save it (No
// drops it), where one of documents alone goes without a question.
TEST_F(ProjTreeTest, AnUnnamedWorkspaceWithFoldersIsOfferedBeforeItGoes)
{
    std::string other = File("other.dpf");
    WriteBytes(other, "<ROOT><NODE label=\"P\" folder=\"1\"><NODE pathname=\"C:\\o.txt\" folder=\"0\" /></NODE></ROOT>");
    auto arrange = [&] {
        ASSERT_TRUE(Tree().NewWorkspace(""));
        ASSERT_NE(Tree().AddFolder(NULL, NULL), nullptr);
        Tree().SendMessage(TVM_ENDEDITLABELNOW, FALSE, 0);
        qmtest::PumpMessages();
        Tree().AddFile("C:\\x.txt", NULL, 0, 0);
        ASSERT_EQ(Shape(), "Project*(New Folder,x.txt)");
    };
    qmtest::MessageBoxRecorder boxes(IDNO);
    arrange();
    EXPECT_TRUE(Tree().SaveOnExit());
    ASSERT_EQ(boxes.Texts().size(), 1u) << "the editor's close asked nothing";
    EXPECT_EQ(boxes.Texts()[0], "Save workspace before closing?");

    EXPECT_TRUE(Tree().SaveIfModified());
    ASSERT_EQ(boxes.Texts().size(), 2u);
    arrange();
    EXPECT_TRUE(Tree().LoadWorkspace(other.c_str()));
    ASSERT_EQ(boxes.Texts().size(), 3u) << "loading another dropped it without a question";
    EXPECT_EQ(boxes.Texts()[2], "Save workspace before closing?");
    EXPECT_EQ(Shape(), "Project [other](o.txt)");

    // Documents alone, as before: no question.
    EXPECT_TRUE(Tree().SaveIfModified());
    Tree().AddFile("C:\\x.txt", NULL, 0, 0);
    EXPECT_EQ(Shape(), "Project*(x.txt)");
    EXPECT_TRUE(Tree().SaveOnExit());
    EXPECT_TRUE(Tree().LoadWorkspace(other.c_str()));
    EXPECT_EQ(boxes.Texts().size(), 3u);
}

// --- real input ----------------------------------------------------------------------------

TEST_F(ProjTreeTest, AnEntryDraggedWithTheMouseMovesIntoAFolder)
{
    ASSERT_TRUE(Tree().NewWorkspace(File("drag.dpf").c_str()));
    HTREEITEM hRoot = Tree().GetRootItem();
    HTREEITEM hA = Tree().AddFile("C:\\a.txt", hRoot, 0, 2);
    HTREEITEM hFolder = Tree().AddFolder("Target", hRoot);
    Tree().AddFile("C:\\b.txt", hRoot, 0, 0);
    ASSERT_TRUE(Tree().SaveWorkspace(NULL));
    Foreground();
    POINT ptFrom = ScreenPointOn(hA), ptTo = ScreenPointOn(hFolder);
    panetest::WithInput([&] { qmtest::DragFromTo(ptFrom, ptTo, panetest::SleepFor); });
    EXPECT_FALSE(Tree().IsDragging());
    EXPECT_EQ(Shape(), "Project [drag]*(Target(a.txt),b.txt)");
    HTREEITEM hMoved = Child(Child(Tree().GetRootItem(), "Target"), "a.txt");
    ASSERT_NE(hMoved, nullptr);
    ASSERT_NE(Tree().GetNode(hMoved), nullptr);
    EXPECT_STREQ(Tree().GetNode(hMoved)->pathname, "C:\\a.txt");
    EXPECT_EQ(Tree().GetNode(hMoved)->encoding, 2);
    EXPECT_EQ(Tree().FindItemByPath("C:\\A.TXT"), hMoved);
    ASSERT_TRUE(Tree().SaveWorkspace(NULL));
    EXPECT_NE(ReadBytes(File("drag.dpf")).find("label=\"Target\" pathname=\"\" encoding=\"4\" type=\"0\" folder=\"1\">"),
              std::string::npos);
}

TEST_F(ProjTreeTest, ADoubleClickOpensAnEntryAndAClickActivatesIt)
{
    ASSERT_TRUE(Tree().NewWorkspace(""));
    HTREEITEM hRoot = Tree().GetRootItem();
    HTREEITEM hA = Tree().AddFile("C:\\open me.txt", hRoot, 0, 0);
    HTREEITEM hFolder = Tree().AddFolder("Folder", hRoot);
    Foreground();
    POINT ptA = ScreenPointOn(hA);
    panetest::WithInput([&] { qmtest::DoubleClickAt(ptA); });
    ASSERT_EQ(m_pFrame->m_opened.size(), 1u);
    EXPECT_EQ(m_pFrame->m_opened[0].path, "C:\\open me.txt");
    EXPECT_EQ(m_pFrame->m_opened[0].line, -2) << "as a workspace entry";
    EXPECT_FALSE(m_pFrame->m_activated.empty());
    EXPECT_EQ(m_pFrame->m_activated.back(), "C:\\open me.txt");
    POINT ptFolder = ScreenPointOn(hFolder);
    qmtest::PumpFor(::GetDoubleClickTime() + 100); // a double click of its own, not a third click
    panetest::WithInput([&] { qmtest::DoubleClickAt(ptFolder); });
    EXPECT_EQ(m_pFrame->m_opened.size(), 1u) << "a folder opens nothing";
}

// Enter on the keyboard does what a double click does: the selected entry
// opens, a folder opens or closes.
TEST_F(ProjTreeTest, EnterOpensTheSelectedEntry)
{
    ASSERT_TRUE(Tree().NewWorkspace(""));
    HTREEITEM hRoot = Tree().GetRootItem();
    HTREEITEM hFolder = Tree().AddFolder("Folder", hRoot);
    HTREEITEM hA = Tree().AddFile("C:\\enter me.txt", hFolder, 0, 0);
    Foreground();
    Tree().SetFocus();
    Tree().SelectItem(hA);
    panetest::WithInput([] { qmtest::SendChord({VK_RETURN}); });
    ASSERT_EQ(m_pFrame->m_opened.size(), 1u) << "Enter opened nothing";
    EXPECT_EQ(m_pFrame->m_opened[0].path, "C:\\enter me.txt");
    EXPECT_EQ(m_pFrame->m_opened[0].line, -2) << "as a workspace entry";

    Tree().SelectItem(hFolder);
    const bool bOpen = (Tree().GetItemState(hFolder, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    panetest::WithInput([] { qmtest::SendChord({VK_RETURN}); });
    EXPECT_EQ(m_pFrame->m_opened.size(), 1u) << "a folder opens no file";
    EXPECT_NE((Tree().GetItemState(hFolder, TVIS_EXPANDED) & TVIS_EXPANDED) != 0, bOpen) << "the folder toggled";
}

// The right button selects the entry and shows Open and Remove; the
// command goes to the tree.
TEST_F(ProjTreeTest, TheContextMenuOfAnEntryRemovesIt)
{
    ASSERT_TRUE(Tree().NewWorkspace(""));
    HTREEITEM hRoot = Tree().GetRootItem();
    HTREEITEM hA = Tree().AddFile("C:\\a.txt", hRoot, 0, 0);
    Tree().AddFile("C:\\b.txt", hRoot, 0, 0);
    Foreground();
    std::string items;
    POINT ptA = ScreenPointOn(hA);
    panetest::WithInput([&] {
        qmtest::ClickAt(ptA, true);
        panetest::ChooseFromShownMenu(items, {'R'});
    });
    EXPECT_EQ(items, "&Open;&Remove;");
    EXPECT_EQ(Shape(), "Project*(b.txt)");

    // A folder has no menu.
    HTREEITEM hFolder = Tree().AddFolder("F", hRoot);
    POINT ptFolder = ScreenPointOn(hFolder);
    panetest::WithInput([&] { qmtest::ClickAt(ptFolder, true); });
    EXPECT_EQ(::FindWindowA("#32768", NULL) != NULL && ::IsWindowVisible(::FindWindowA("#32768", NULL)), false);
    EXPECT_EQ(Tree().GetSelectedItem(), hFolder);
}

// The keyboard's context menu (the menu key, Shift+F10) is the selected
// entry's, as the right button shows it; its command goes to the tree.
TEST_F(ProjTreeTest, TheKeyboardShowsTheContextMenuOfTheSelectedEntry)
{
    ASSERT_TRUE(Tree().NewWorkspace(""));
    HTREEITEM hRoot = Tree().GetRootItem();
    HTREEITEM hA = Tree().AddFile("C:\\a.txt", hRoot, 0, 0);
    HTREEITEM hB = Tree().AddFile("C:\\b.txt", hRoot, 0, 0);
    Foreground();
    const struct {
        HTREEITEM hItem;
        std::initializer_list<WORD> keys;
        const char* shape;
    } cases[] = {{hA, {VK_APPS}, "Project*(b.txt)"}, {hB, {VK_SHIFT, VK_F10}, "Project*"}};
    for (const auto& c : cases) {
        Tree().SetFocus();
        Tree().SelectItem(c.hItem);
        std::string items;
        panetest::WithInput([&] {
            qmtest::SendChord(c.keys);
            panetest::ChooseFromShownMenu(items, {'R'});
        });
        EXPECT_EQ(items, "&Open;&Remove;");
        EXPECT_EQ(Shape(), c.shape);
    }
}

TEST_F(ProjTreeTest, AFolderIsRenamedInPlace)
{
    std::string path = File("rename.dpf");
    ASSERT_TRUE(Tree().NewWorkspace(path.c_str()));
    HTREEITEM hFolder = Tree().AddFolder("Old", Tree().GetRootItem());
    Tree().Expand(Tree().GetRootItem(), TVE_EXPAND);
    Tree().SelectItem(hFolder);
    Foreground();
    PaneCommand(ID_WORKSPACE_RENAME_FOLDER);
    ASSERT_NE(Tree().GetEditControl(), nullptr);
    qmtest::SendChord({VK_CONTROL, 'A'});
    qmtest::TypeText(L"Renamed \u00e9\n");
    qmtest::PumpUntil([&] { return Tree().GetEditControl() == nullptr; }, 3000);
    qmtest::PumpMessages();
    EXPECT_EQ(std::string(Tree().GetItemText(hFolder)), "Renamed \xC3\xA9");
    EXPECT_STREQ(Tree().GetNode(hFolder)->label, "Renamed \xC3\xA9");
    EXPECT_TRUE(Tree().GetModified());
    ASSERT_TRUE(Tree().SaveWorkspace(NULL));
    EXPECT_NE(ReadBytes(path).find("label=\"Renamed \xC3\xA9\""), std::string::npos);
}

// A folder name the workspace cannot hold whole is refused with a message
// and the folder keeps its name; one that fits is kept whole, however many
// bytes its letters take.
TEST_F(ProjTreeTest, AFolderNameTooLongToKeepIsRefusedWithAMessage)
{
    const std::wstring ninetyNine(99, L'n'), hundred(100, L'h');
    const std::wstring accented(50, L'\u00e9'); // 50 letters, 100 bytes in UTF-8
    const struct {
        std::wstring typed;
        bool kept;
    } cases[] = {{ninetyNine, true}, {hundred, false}, {accented, false}, {accented.substr(1), true}};
    std::string path = File("long.dpf");
    ASSERT_TRUE(Tree().NewWorkspace(path.c_str()));
    HTREEITEM hFolder = Tree().AddFolder("Old", Tree().GetRootItem());
    Tree().Expand(Tree().GetRootItem(), TVE_EXPAND);
    Foreground();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.size());
        const std::string before = Tree().GetNode(hFolder)->label;
        const std::string typed = fx::WideToUtf8(c.typed.c_str()).GetString();
        Tree().SelectItem(hFolder);
        qmtest::MessageBoxRecorder boxes;
        PaneCommand(ID_WORKSPACE_RENAME_FOLDER);
        ASSERT_NE(Tree().GetEditControl(), nullptr);
        qmtest::SendChord({VK_CONTROL, 'A'});
        qmtest::TypeText(c.typed + L"\n");
        qmtest::PumpUntil([&] { return Tree().GetEditControl() == nullptr; }, 3000);
        qmtest::PumpMessages();
        const std::string now = c.kept ? typed : before;
        EXPECT_EQ(std::string(Tree().GetItemText(hFolder)), now);
        EXPECT_EQ(std::string(Tree().GetNode(hFolder)->label), now);
        if (c.kept) {
            EXPECT_TRUE(boxes.Texts().empty());
        } else {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_NE(boxes.Texts()[0].find("is too long for a folder"), std::string::npos) << boxes.Texts()[0];
            EXPECT_EQ(boxes.Types()[0] & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
        }
    }
    // What was kept is saved and read back whole.
    ASSERT_TRUE(Tree().SaveWorkspace(NULL));
    const std::string last = fx::WideToUtf8(accented.substr(1).c_str()).GetString();
    ASSERT_TRUE(Tree().LoadWorkspace(path.c_str()));
    EXPECT_NE(Child(Tree().GetRootItem(), last.c_str()), nullptr);
}
