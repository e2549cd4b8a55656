// templatetree_tests.cpp - the Template Explorer over a temporary template
// folder: one table of operations on disk and in the tree, insertion into a
// real editor, the file helpers, the context menus (real right clicks), and
// the two template dialogs.
#include "coretest.h"
#include "panetest.h"

#include "scintillawrap.h"
#include "templatedlg.h"
#include "templatetree.h"

#include <fx/codepage.h>

#include <qmtest/messageboxes.h>
#include <qmtest/mouse.h>
#include <qmtest/pump.h>
#include <qmtest/qmatedriver.h>
#include <qmtest/walllimit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "resource.h"

namespace {

using coretest::ReadBytes;

// A folder on disk as one line, names sorted: Folder(child,...) and
// file=text (without bText, the file's name alone, as TreeShape shows it).
std::string DiskShape(const std::string& folder, bool bText = true)
{
    // Each entry becomes one part and the parts are sorted before joining, so the result does not
    // depend on the order the file system lists entries in. Folders recurse, so the fixture gives
    // kStartDisk: "Empty()" for the empty folder, "Folder(inner.txt=[<%REPLACE%>])" and
    // "a.txt=alpha <%REPLACE%>!".
    std::vector<std::string> parts;
    WIN32_FIND_DATAA data;
    // The "\\*" pattern lists every entry, "." and ".." included. A folder that cannot be listed
    // gives "<missing>", while an empty one still lists "." and so gives "", which shows as "()"
    // in its parent.
    HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return "<missing>";
    do {
        std::string name = data.cFileName;
        // Without this skip the walk would recurse into the folder itself and its parent without
        // end.
        if (name == "." || name == "..")
            continue;
        // bText is passed down, so a whole subtree uses one form, either names with text or names
        // alone.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            parts.push_back(name + "(" + DiskShape(folder + "\\" + name, bText) + ")");
        else
            parts.push_back(bText ? name + "=" + ReadBytes(folder + "\\" + name) : name);
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
    // std::string compares bytes, so capitals sort before small letters. "A.TXT" therefore comes
    // before "Empty" in the rename-by-case row of the operations table.
    std::sort(parts.begin(), parts.end());
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ",") + p;
    return out;
}

// Each test starts from a "Templates" folder in a temporary directory, holding a.txt,
// Folder\inner.txt and an empty folder Empty. The tree is filled from that folder, and an editor
// stands ready for insertions.
class TemplateTreeTest : public panetest::PaneAndEditorTest<CSolutionBarTEContainer, 59588, 300> {
protected:
    void SetUp() override
    {
        // The files are written before the base SetUp runs. The tree is filled only after it,
        // because Tree() reaches the pane that the base SetUp makes.
        m_folder = m_dir.Path("Templates");
        ASSERT_TRUE(panetest::MakeFolder(m_folder));
        ASSERT_TRUE(panetest::WriteBytes(m_folder + "\\a.txt", "alpha <%REPLACE%>!"));
        ASSERT_TRUE(panetest::MakeFolder(m_folder + "\\Folder"));
        ASSERT_TRUE(panetest::WriteBytes(m_folder + "\\Folder\\inner.txt", "[<%REPLACE%>]"));
        ASSERT_TRUE(panetest::MakeFolder(m_folder + "\\Empty"));
        PaneAndEditorTest::SetUp();
        // An ASSERT inside the base SetUp returns only from that function. This check stops here
        // before Tree() is used on a pane that may not be there.
        if (HasFatalFailure())
            return;
        // The top item is expanded after the fill, so its children start out in an open folder, as
        // the click tests that take their rectangles need.
        ASSERT_TRUE(Tree().FillFromFolder(NULL, m_folder.c_str(), TRUE));
        Tree().Expand(Tree().GetRootItem(), TVE_EXPAND);
    }

public:
    // (Public: the table's actions reach them through the fixture.)
    CSolutionBarTemplateTree& Tree() { return m_pane.GetTree(); }

    // Mirrors DiskShape for the tree. Each child's shown text is checked against its node record:
    // a missing record adds "<no record>" and a differing label adds "<label ...>". A tree whose
    // text and records drift apart therefore never matches an expected shape.
    std::string TreeShape(HTREEITEM hParent)
    {
        std::vector<std::string> parts;
        for (HTREEITEM h = Tree().GetChildItem(hParent); h != NULL; h = Tree().GetNextSiblingItem(h)) {
            std::string text = (const char*)Tree().GetItemText(h);
            const TreeNodeInfo* pNode = Tree().GetNode(h);
            if (pNode == NULL)
                text += "<no record>";
            else if (std::string(pNode->label) != text)
                text += "<label " + std::string(pNode->label) + ">";
            // An empty folder has no child items, so its nFolder flag is what gives it "()" to
            // match DiskShape's "Empty()". An item without a record can only be marked as a folder
            // by having children.
            if (Tree().ItemHasChildren(h) || (pNode != NULL && pNode->nFolder))
                text += "(" + TreeShape(h) + ")";
            parts.push_back(text);
        }
        // The sort and join are the same as DiskShape's, so kStartTree lists items in the same
        // order as kStartDisk.
        std::sort(parts.begin(), parts.end());
        std::string out;
        for (const std::string& p : parts)
            out += (out.empty() ? "" : ",") + p;
        return out;
    }
    // Starts at the top item, so the shape covers its children and not the top item itself, as
    // DiskShape covers the folder's entries.
    std::string TreeShape() { return TreeShape(Tree().GetRootItem()); }
    // The item of a path of names below the top item ("Folder/inner.txt").
    HTREEITEM Item(const std::string& names)
    {
        // An empty path searches for a child with empty text and finds none, so callers that mean
        // the top item pass it themselves (see Drag and Select).
        HTREEITEM h = Tree().GetRootItem();
        size_t start = 0;
        // Each pass takes the name up to the next slash and looks it up among the children of the
        // current item. For "Folder/inner.txt", the first pass has slash 6, name "Folder" and
        // start 7; the second has no slash, name "inner.txt", and then breaks. A name not found
        // leaves h NULL, which ends the loop.
        while (h != NULL && start <= names.size()) {
            size_t slash = names.find('/', start);
            std::string name = names.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // Each level is opened before its children are searched, so the item found lies in
            // expanded folders, as after a user's clicks.
            Tree().Expand(h, TVE_EXPAND);
            HTREEITEM found = NULL;
            for (HTREEITEM c = Tree().GetChildItem(h); c != NULL; c = Tree().GetNextSiblingItem(c))
                if (Tree().GetItemText(c) == name.c_str())
                    found = c;
            h = found;
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        return h;
    }
    // Drags an item (a path of names, "" the top item) onto another as the
    // mouse does: the tree's begin-drag notification, a move onto the
    // target and the button let go there.
    void Drag(const std::string& from, const std::string& to)
    {
        // "" stands for the top item because Item("") would return NULL.
        HTREEITEM hFrom = from.empty() ? Tree().GetRootItem() : Item(from);
        HTREEITEM hTo = to.empty() ? Tree().GetRootItem() : Item(to);
        ASSERT_NE(hFrom, nullptr) << from;
        ASSERT_NE(hTo, nullptr) << to;
        // The notification is built as the tree control would send it and is sent to the tree's
        // parent. The tree's own begin-drag handling therefore starts the drag without real mouse
        // input.
        NMTREEVIEWA nm = {};
        nm.hdr.hwndFrom = Tree().GetSafeHwnd();
        nm.hdr.idFrom = (UINT_PTR)Tree().GetDlgCtrlID();
        nm.hdr.code = TVN_BEGINDRAGA;
        nm.itemNew.hItem = hFrom;
        Tree().GetParent()->SendMessage(WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm);
        // EnsureVisible scrolls the target into view so that GetItemRect gives a rectangle inside
        // the client area. The centre of the text rectangle is then a point that hit-tests to the
        // target.
        Tree().EnsureVisible(hTo);
        CRect rc;
        Tree().GetItemRect(hTo, &rc, TRUE);
        const CPoint pt = rc.CenterPoint();
        // Both messages are sent, not posted, so the move and the drop run through the tree's
        // mouse handlers before Drag returns. The caller can check the disk right away.
        Tree().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        Tree().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    std::string PathOf(const std::string& names)
    {
        const TreeNodeInfo* pNode = Tree().GetNode(Item(names));
        return pNode != NULL ? pNode->pathname : "<none>";
    }
    void Select(const std::string& names)
    {
        // As in Drag, "" selects the top item. A path that does not resolve fails the test here
        // instead of passing NULL on.
        HTREEITEM h = names.empty() ? Tree().GetRootItem() : Item(names);
        ASSERT_NE(h, nullptr) << names;
        Tree().SelectItem(h);
    }

    // m_dir owns the temporary directory for the fixture's lifetime. m_folder is its "Templates"
    // folder, the one the tree is filled from.
    qmtest::TempDir m_dir;
    std::string m_folder;
};

// These are the start shapes. Rows of the operations table that must leave everything as it was
// expect exactly these.
const char kStartDisk[] = "Empty(),Folder(inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!";
const char kStartTree[] = "Empty(),Folder(inner.txt),a.txt";

} // namespace

TEST_F(TemplateTreeTest, TheTreeShowsTheFolderBelowTemplates)
{
    // The top item always reads "Templates" and its record holds the full folder path; items below
    // hold full paths to their files.
    EXPECT_EQ(std::string(Tree().GetItemText(Tree().GetRootItem())), "Templates");
    EXPECT_EQ(std::string(Tree().GetNode(Tree().GetRootItem())->pathname), m_folder);
    EXPECT_EQ(TreeShape(), kStartTree);
    const TreeNodeInfo* pInner = Tree().GetNode(Item("Folder/inner.txt"));
    ASSERT_NE(pInner, nullptr);
    EXPECT_EQ(std::string(pInner->pathname), m_folder + "\\Folder\\inner.txt");
    EXPECT_EQ(pInner->nFolder, 0);
    int nImage = -1, nSelected = -1;
    Tree().GetItemImage(Item("Folder"), nImage, nSelected);
    // A folder and a file each carry a distinct normal image and a distinct selected image.
    EXPECT_EQ(nImage, TEMPL_IMAGE_FOLDER);
    EXPECT_EQ(nSelected, TEMPL_IMAGE_FOLDER_OPEN);
    Tree().GetItemImage(Item("a.txt"), nImage, nSelected);
    EXPECT_EQ(nImage, TEMPL_IMAGE_FILE);
    EXPECT_EQ(nSelected, TEMPL_IMAGE_FILE_SELECTED);
    EXPECT_EQ(Tree().GetStyle() & 0x142F, 0x142Fu);
}

// Every operation works on disk first; the tree follows only what happened.
TEST_F(TemplateTreeTest, OperationsOnDiskAndInTheTree)
{
    using Action = std::function<void(TemplateTreeTest&, qmtest::MessageBoxRecorder&)>;
    // A row of the table: an action, the disk and tree shapes expected after it, and the number of
    // message boxes the recorder must have seen.
    struct Case {
        const char* name;
        Action action;
        std::string disk;
        std::string tree;
        int boxes; // messages shown
    } cases[] = {
        {"create in the selected folder",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder&) {
             // With a file selected, the new template goes into that file's folder, so new.txt
             // lands beside inner.txt.
             t.Select("Folder/inner.txt");
             EXPECT_NE(t.Tree().CreateTemplate("new.txt", "N\r\n"), nullptr);
         },
         "Empty(),Folder(inner.txt=[<%REPLACE%>],new.txt=N\r\n),a.txt=alpha <%REPLACE%>!",
         "Empty(),Folder(inner.txt,new.txt),a.txt", 0},
        {"create over an existing name, in any case",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder&) {
             // All three names are refused, each with one message: a.txt exactly, A.TXT because
             // names collide in any letter case, and Folder because a folder holds that name.
             t.Select("");
             EXPECT_EQ(t.Tree().CreateTemplate("a.txt", "X"), nullptr);
             EXPECT_EQ(t.Tree().CreateTemplate("A.TXT", "X"), nullptr);
             EXPECT_EQ(t.Tree().CreateTemplate("Folder", "X"), nullptr);
         },
         kStartDisk, kStartTree, 3},
        {"create over a file made after the start",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder&) {
             // late.txt exists only on disk, since the tree was filled before it was written. The
             // refusal shows the check is against the disk and not the tree items, and the tree
             // keeps its start shape.
             panetest::WriteBytes(t.m_folder + "\\late.txt", "late");
             t.Select("");
             EXPECT_EQ(t.Tree().CreateTemplate("late.txt", "X"), nullptr);
         },
         "Empty(),Folder(inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!,late.txt=late", kStartTree, 1},
        {"edit the text only",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder&) {
             t.Select("a.txt");
             // Same name: only the bytes change, so the tree shape stays kStartTree.
             EXPECT_TRUE(t.Tree().EditTemplate("a.txt", "changed"));
         },
         "Empty(),Folder(inner.txt=[<%REPLACE%>]),a.txt=changed", kStartTree, 0},
        {"edit and rename",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder&) {
             t.Select("a.txt");
             EXPECT_TRUE(t.Tree().EditTemplate("b.txt", "bee"));
             // The renamed item's record must point at the new file, or a later read would miss
             // it.
             EXPECT_EQ(std::string(t.Tree().GetNode(t.Item("b.txt"))->pathname), t.m_folder + "\\b.txt");
         },
         "Empty(),Folder(inner.txt=[<%REPLACE%>]),b.txt=bee", "Empty(),Folder(inner.txt),b.txt", 0},
        {"rename a folder, then insert from a child",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder&) {
             // Renaming a folder must also update the paths held by its children, which the next
             // line checks. The insertion then reads inner.txt through the new path.
             EXPECT_TRUE(t.Tree().Rename(t.Item("Folder"), "Renamed"));
             t.Select("Renamed/inner.txt");
             EXPECT_EQ(std::string(t.Tree().GetNode(t.Item("Renamed/inner.txt"))->pathname),
                       t.m_folder + "\\Renamed\\inner.txt");
             t.m_editor.ReplaceAllText("abc");
             t.m_editor.SetSel(1, 2);
             // The editor holds "abc" with "b" selected. The template "[<%REPLACE%>]" goes in
             // place of the selection, with the selection in place of the marker: "a" + "[b]" +
             // "c" = "a[b]c".
             EXPECT_TRUE(t.Tree().AddToDocument());
             EXPECT_EQ(t.EditorText(), "a[b]c");
         },
         "Empty(),Renamed(inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!", "Empty(),Renamed(inner.txt),a.txt", 0},
        {"delete a template (No keeps it, Yes deletes it)",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             // Answers are queued in order: the first question gets No and the second gets Yes.
             // The first delete leaves everything, the second removes a.txt, and the recorder
             // counts two boxes.
             boxes.Answer(IDNO);
             boxes.Answer(IDYES);
             t.Select("a.txt");
             t.Tree().DeleteTemplate();
             EXPECT_EQ(t.TreeShape(), kStartTree);
             t.Tree().DeleteTemplate();
             EXPECT_EQ(boxes.Texts()[0], "Are you sure you want to delete 'a.txt'?");
         },
         "Empty(),Folder(inner.txt=[<%REPLACE%>])", "Empty(),Folder(inner.txt)", 2},
        {"delete a folder holding a file made after the start",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             // later.txt is written after the fill, so on disk Empty is no longer empty though its
             // item has no children. The question is still asked. Cancel keeps the folder, and OK
             // then deletes it with its file.
             panetest::WriteBytes(t.m_folder + "\\Empty\\later.txt", "x");
             boxes.Answer(IDCANCEL);
             boxes.Answer(IDOK);
             t.Select("Empty");
             t.Tree().DeleteFolder();
             EXPECT_EQ(t.TreeShape(), kStartTree) << "Cancel";
             t.Tree().DeleteFolder();
             EXPECT_EQ(boxes.Texts()[0], "Delete this folder and all its sub items?");
         },
         "Folder(inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!", "Folder(inner.txt),a.txt", 2},
        {"delete an empty folder without a question; the top item stays",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             // Empty is removed with no question at all. The one box counted is the refusal to
             // delete the top item.
             t.Select("Empty");
             t.Tree().DeleteFolder();
             t.Select("");
             t.Tree().DeleteFolder();
             ASSERT_EQ(boxes.Texts().size(), 1u);
             EXPECT_EQ(boxes.Texts()[0], "The template folder cannot be deleted.");
         },
         "Folder(inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!", "Folder(inner.txt),a.txt", 1},
        {"bad names lead nowhere",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder&) {
             // The expected 18 messages equal the count of names handed to CreateTemplate. The
             // names cover path separators, "." and "..", wildcard and reserved characters, the
             // empty name, device names with or without an extension, and trailing dots or spaces.
             t.Select("Folder");
             // Device names would take the text and leave no file; a
             // name ending in a dot or space would land under another.
             for (const char* name : {"a:b", "x/y", "..\\up.txt", "..", ".", "q?", "s*", "<t>", "p|q", "\"", "",
                                      "NUL", "con.txt", "Com1", "lpt9.h", "aux .c", "new.txt.", "new.txt "})
                 EXPECT_EQ(t.Tree().CreateTemplate(name, "bad"), nullptr) << name;
             // A refused rename returns FALSE, and inner.txt keeps both its item and its file, as
             // the unchanged shapes show.
             for (const char* name : {"..", "..\\out", "c:d", "NUL", "prn.txt", "x."})
                 EXPECT_FALSE(t.Tree().Rename(t.Item("Folder/inner.txt"), name)) << name;
         },
         kStartDisk, kStartTree, 18},
        {"a name longer than the tree holds is reported, nothing made",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             t.Select("Folder");
             // Each of the 34 letters takes 3 bytes in UTF-8, so the name is 102 + 4 = 106 bytes.
             // It is refused, as are 100 plain letters, while 99 is accepted, as the last create
             // shows.
             std::string japanese;
             for (int i = 0; i < 34; ++i)
                 japanese += "\xE6\x97\xA5"; // 34 letters, 102 bytes
             for (const std::string& name : {std::string(100, 'n'), japanese + ".txt"})
                 EXPECT_EQ(t.Tree().CreateTemplate(name.c_str(), "long"), nullptr) << name;
             ASSERT_EQ(boxes.Texts().size(), 2u);
             EXPECT_NE(boxes.Texts()[0].find("Its name is too long."), std::string::npos) << boxes.Texts()[0];
             // The longest name it holds.
             EXPECT_NE(t.Tree().CreateTemplate(std::string(99, 'n').c_str(), "ok"), nullptr);
         },
         "Empty(),Folder(inner.txt=[<%REPLACE%>]," + std::string(99, 'n') + "=ok),a.txt=alpha <%REPLACE%>!",
         "Empty(),Folder(inner.txt," + std::string(99, 'n') + "),a.txt", 2},
        {"an edit whose new name is refused keeps its text under the old name; a name taken is said so",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             t.Select("Folder/inner.txt");
             // The text is written under the old name even though the new name is refused, so
             // inner.txt ends up holding "moved" while its item keeps its place.
             EXPECT_FALSE(t.Tree().EditTemplate("../inner.txt", "moved")) << "a bad name";
             t.Select("a.txt");
             // Both refusals keep a.txt's name but still write its text. The last one leaves
             // "kept". The check on box 1 shows the message names the taken name and the name
             // kept.
             EXPECT_FALSE(t.Tree().EditTemplate("Folder", "kept")) << "a name already taken";
             EXPECT_FALSE(t.Tree().EditTemplate("EMPTY", "kept")) << "in another letter case";
             ASSERT_EQ(boxes.Texts().size(), 3u);
             EXPECT_EQ(boxes.Texts()[1],
                       "There is already a template or folder named \"Folder\" there. The template keeps its name "
                       "\"a.txt\".");
         },
         "Empty(),Folder(inner.txt=moved),a.txt=kept", kStartTree, 3},
        {"a new name in another letter case renames the template or folder on disk too",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder&) {
             t.Select("a.txt");
             // Changing only the letter case counts as a rename here: the file on disk becomes
             // A.TXT. The folder rename to FOLDER carries inner.txt's path along with it.
             EXPECT_TRUE(t.Tree().EditTemplate("A.TXT", "upper"));
             EXPECT_TRUE(t.Tree().Rename(t.Item("Folder"), "FOLDER"));
             EXPECT_EQ(t.PathOf("FOLDER/inner.txt"), t.m_folder + "\\FOLDER\\inner.txt");
         },
         "A.TXT=upper,Empty(),FOLDER(inner.txt=[<%REPLACE%>])", "A.TXT,Empty(),FOLDER(inner.txt)", 0},
        {"create where the folder is gone: reported, nothing made",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             // The folder is removed after the fill, so its item still stands while the disk has
             // no Empty. The create reports the failure and the tree is left as it was.
             qmtest::RemoveTree(t.m_folder + "\\Empty");
             t.Select("Empty");
             EXPECT_EQ(t.Tree().CreateTemplate("new.txt", "N"), nullptr);
             ASSERT_EQ(boxes.Texts().size(), 1u);
             EXPECT_NE(boxes.Texts()[0].find("\"new.txt\" could not be created"), std::string::npos)
                 << boxes.Texts()[0];
         },
         "Folder(inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!", kStartTree, 1},
        {"create where a file stands for the folder: reported",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder&) {
             qmtest::RemoveTree(t.m_folder + "\\Empty");
             // A file now holds the folder's name. The create is refused with one message and
             // leaves that file untouched.
             panetest::WriteBytes(t.m_folder + "\\Empty", "a file now");
             t.Select("Empty");
             EXPECT_EQ(t.Tree().CreateTemplate("new.txt", "N"), nullptr);
         },
         "Empty=a file now,Folder(inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!", kStartTree, 1},
        {"a template gone from the disk is reported: the selection and the clipboard stay",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             t.Select("Folder/inner.txt");
             // Copying inner.txt first puts a known text on the clipboard. The later failed copy
             // must leave that text there and not empty the clipboard.
             ASSERT_TRUE(t.Tree().CopyToClipboard());
             ::DeleteFileA((t.m_folder + "\\a.txt").c_str());
             t.Select("a.txt");
             t.m_editor.ReplaceAllText("abc");
             t.m_editor.SetSel(1, 2);
             // Each of the three commands on the missing a.txt (insert, copy, edit) reports once.
             // Insert and copy return FALSE, leaving the editor's "abc" and the clipboard as they
             // were.
             EXPECT_FALSE(t.Tree().AddToDocument());
             EXPECT_EQ(t.EditorText(), "abc");
             EXPECT_FALSE(t.Tree().CopyToClipboard());
             std::string clip;
             ASSERT_TRUE(qmtest::ClipboardText(clip));
             EXPECT_EQ(clip, "[<%REPLACE%>]");
             // Edit: reported, and no editor opens on an empty text.
             t.Tree().SendMessage(WM_COMMAND, ID_TEMPLATE_EDIT, 0);
             ASSERT_EQ(boxes.Texts().size(), 3u);
             for (const std::string& text : boxes.Texts())
                 EXPECT_NE(text.find("\"a.txt\" cannot be read"), std::string::npos) << text;
         },
         "Empty(),Folder(inner.txt=[<%REPLACE%>])", kStartTree, 3},
        {"a template or folder gone from the disk can still be deleted from the tree",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             ::DeleteFileA((t.m_folder + "\\a.txt").c_str());
             ::RemoveDirectoryA((t.m_folder + "\\Empty").c_str());
             // Only one answer is queued, the Yes for the template's question. The delete of the
             // missing empty folder shows no box, so the recorder counts 1. Both items leave the
             // tree.
             boxes.Answer(IDYES);
             t.Select("a.txt");
             t.Tree().DeleteTemplate();
             t.Select("Empty");
             t.Tree().DeleteFolder();
         },
         "Folder(inner.txt=[<%REPLACE%>])", "Folder(inner.txt)", 1},
        {"an edit whose text cannot be written is reported",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             ::DeleteFileA((t.m_folder + "\\a.txt").c_str());
             // A folder now stands at a.txt's path, so writing the edited text fails. The disk
             // shape shows "a.txt()", and the tree keeps its start shape.
             panetest::MakeFolder(t.m_folder + "\\a.txt");
             t.Select("a.txt");
             EXPECT_FALSE(t.Tree().EditTemplate("a.txt", "edited"));
             ASSERT_EQ(boxes.Texts().size(), 1u);
             EXPECT_NE(boxes.Texts()[0].find("\"a.txt\" could not be saved"), std::string::npos) << boxes.Texts()[0];
         },
         "Empty(),Folder(inner.txt=[<%REPLACE%>]),a.txt()", kStartTree, 1},
        {"a template dragged into a folder moves there on disk",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder&) {
             // After the drop the item's record points into Folder. The insertion reads from
             // there: "abc" with "b" selected gives "a" + "alpha b!" + "c" = "aalpha b!c".
             t.Drag("a.txt", "Folder");
             EXPECT_EQ(t.PathOf("Folder/a.txt"), t.m_folder + "\\Folder\\a.txt");
             t.m_editor.ReplaceAllText("abc");
             t.m_editor.SetSel(1, 2);
             t.Select("Folder/a.txt");
             EXPECT_TRUE(t.Tree().AddToDocument());
             EXPECT_EQ(t.EditorText(), "aalpha b!c");
         },
         "Empty(),Folder(a.txt=alpha <%REPLACE%>!,inner.txt=[<%REPLACE%>])", "Empty(),Folder(a.txt,inner.txt)", 0},
        {"a folder dragged into another takes its templates along",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder&) {
             // The drop moves the folder on disk, and the paths held by the items below it follow,
             // down to inner.txt.
             t.Drag("Folder", "Empty");
             EXPECT_EQ(t.PathOf("Empty/Folder/inner.txt"), t.m_folder + "\\Empty\\Folder\\inner.txt");
         },
         "Empty(Folder(inner.txt=[<%REPLACE%>])),a.txt=alpha <%REPLACE%>!", "Empty(Folder(inner.txt)),a.txt", 0},
        {"a template dropped on another goes into that one's folder",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder&) {
             // A file as the target means its folder, here the top one. inner.txt moves up and
             // Folder is left as "Folder()".
             t.Drag("Folder/inner.txt", "a.txt");
             EXPECT_EQ(t.PathOf("inner.txt"), t.m_folder + "\\inner.txt");
         },
         "Empty(),Folder(),a.txt=alpha <%REPLACE%>!,inner.txt=[<%REPLACE%>]", "Empty(),Folder(),a.txt,inner.txt", 0},
        {"a drag onto a name the folder has on disk is refused and reported; nothing is replaced",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             // Empty\a.txt exists only on disk, with no item for it in the tree. The move is still
             // refused, and both files keep their texts.
             panetest::WriteBytes(t.m_folder + "\\Empty\\a.txt", "other");
             t.Drag("a.txt", "Empty");
             ASSERT_EQ(boxes.Texts().size(), 1u);
             EXPECT_NE(boxes.Texts()[0].find("\"a.txt\" could not be moved to \"Empty\""), std::string::npos)
                 << boxes.Texts()[0];
             // The refused drag leaves the item where it was, still pointing at the top-level
             // file.
             EXPECT_EQ(t.PathOf("a.txt"), t.m_folder + "\\a.txt");
         },
         "Empty(a.txt=other),Folder(inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!", kStartTree, 1},
        {"create a folder; a second one, whose name is taken, is reported",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             t.Select("Folder");
             // CreateFolder starts a label edit on the new item. TVM_ENDEDITLABELNOW with TRUE
             // cancels that edit, which keeps the default name "New Folder".
             EXPECT_NE(t.Tree().CreateFolder(), nullptr);
             t.Tree().SendMessage(TVM_ENDEDITLABELNOW, TRUE, 0);
             t.Select("Folder");
             // The second create finds "New Folder" taken in the same place and reports it. No
             // numbered variant is made.
             EXPECT_EQ(t.Tree().CreateFolder(), nullptr) << "\"New Folder\" is there already";
             ASSERT_EQ(boxes.Texts().size(), 1u);
             EXPECT_EQ(boxes.Texts()[0], "There is already a template or folder named \"New Folder\" there.");
         },
         "Empty(),Folder(New Folder(),inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!",
         "Empty(),Folder(New Folder(),inner.txt),a.txt", 1},
        {"create a folder where the folder is gone: reported, nothing made",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             // Empty is gone from disk while its item stays, so the folder create has nowhere to
             // go and reports it by name.
             qmtest::RemoveTree(t.m_folder + "\\Empty");
             t.Select("Empty");
             EXPECT_EQ(t.Tree().CreateFolder(), nullptr);
             ASSERT_EQ(boxes.Texts().size(), 1u);
             EXPECT_NE(boxes.Texts()[0].find("The folder \"New Folder\" could not be created."), std::string::npos)
                 << boxes.Texts()[0];
         },
         "Folder(inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!", kStartTree, 1},
        {"a template in use by another program is not deleted: reported, its item stays",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             // Open without leave to delete, as an editor holding it would.
             HANDLE hHeld = ::CreateFileA((t.m_folder + "\\a.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
             // The handle allows only shared reading, so the file cannot be deleted while it is
             // open. The question is answered Yes. The handle is closed before the asserts, so a
             // failed assert still leaves the file free for the next row's reset.
             ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
             boxes.Answer(IDYES);
             t.Select("a.txt");
             t.Tree().DeleteTemplate();
             ::CloseHandle(hHeld);
             ASSERT_EQ(boxes.Texts().size(), 2u);
             // The report opens with the template's name and a blank line. What follows it is not
             // checked.
             EXPECT_EQ(boxes.Texts()[1].find("The template \"a.txt\" could not be deleted.\n\n"), 0u)
                 << boxes.Texts()[1];
         },
         kStartDisk, kStartTree, 2},
        {"a folder holding a template in use is not deleted: reported, naming the template",
         [](TemplateTreeTest& t, qmtest::MessageBoxRecorder& boxes) {
             HANDLE hHeld = ::CreateFileA((t.m_folder + "\\Folder\\inner.txt").c_str(), GENERIC_READ,
                                          FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
             ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
             // The folder's question uses OK and Cancel, so OK is what lets the delete go ahead.
             // The report must name the held template after the blank line.
             boxes.Answer(IDOK);
             t.Select("Folder");
             t.Tree().DeleteFolder();
             ::CloseHandle(hHeld);
             ASSERT_EQ(boxes.Texts().size(), 2u);
             EXPECT_EQ(boxes.Texts()[1].find("The folder \"Folder\" could not be deleted.\n\ninner.txt: "), 0u)
                 << boxes.Texts()[1];
         },
         kStartDisk, kStartTree, 2},
    };
    // Every row rebuilds the start folder from nothing and refills the tree, so rows cannot affect
    // one another. The ASSERT confirms the reset before the action runs. Each row gets its own
    // recorder, so counts and queued answers start fresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the fixture folder again.
        qmtest::RemoveTree(m_folder);
        ASSERT_TRUE(panetest::MakeFolder(m_folder));
        panetest::WriteBytes(m_folder + "\\a.txt", "alpha <%REPLACE%>!");
        panetest::MakeFolder(m_folder + "\\Folder");
        panetest::WriteBytes(m_folder + "\\Folder\\inner.txt", "[<%REPLACE%>]");
        panetest::MakeFolder(m_folder + "\\Empty");
        ASSERT_TRUE(Tree().FillFromFolder(NULL, m_folder.c_str(), TRUE));
        ASSERT_EQ(DiskShape(m_folder), kStartDisk);
        qmtest::MessageBoxRecorder boxes;
        c.action(*this, boxes);
        // Messages posted by the action are handled before the shapes are taken, so work queued by
        // the tree is done by then.
        qmtest::PumpMessages();
        EXPECT_EQ(DiskShape(m_folder), c.disk);
        EXPECT_EQ(TreeShape(), c.tree);
        EXPECT_EQ((int)boxes.Texts().size(), c.boxes);
        EXPECT_EQ(DiskShape(m_dir.Path()).find("up.txt"), std::string::npos) << "nothing outside the folder";
    }
}

// A folder whose delete stopped part way (at a template in use) keeps the
// items of what is left in it, and only those.
TEST_F(TemplateTreeTest, AFolderDeletedInPartShowsWhatIsLeft)
{
    // Eight more files and a subfolder give the delete more to remove before and after inner.txt.
    // Which entries are gone when it stops depends on the order of removal, so the test compares
    // with whatever the disk still holds.
    for (char c = 'a'; c <= 'h'; ++c)
        ASSERT_TRUE(panetest::WriteBytes(m_folder + "\\Folder\\" + c + ".txt", "x"));
    ASSERT_TRUE(panetest::MakeFolder(m_folder + "\\Folder\\Sub"));
    ASSERT_TRUE(panetest::WriteBytes(m_folder + "\\Folder\\Sub\\deep.txt", "x"));
    ASSERT_TRUE(Tree().FillFromFolder(NULL, m_folder.c_str(), TRUE));
    HANDLE hHeld = ::CreateFileA((m_folder + "\\Folder\\inner.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    qmtest::MessageBoxRecorder boxes;
    Select("Folder");
    Tree().DeleteFolder();
    ::CloseHandle(hHeld);
    // Only the first box, the question, and the second, the report, may appear. The delete went
    // ahead with no answer queued.
    ASSERT_EQ(boxes.Texts().size(), 2u) << "the question, then the report";
    EXPECT_EQ(boxes.Texts()[1].find("The folder \"Folder\" could not be deleted."), 0u) << boxes.Texts()[1];
    ASSERT_NE(Item("Folder"), nullptr);
    // DiskShape without text gives names only, in the same form as TreeShape. The two match only
    // when the folder's items show exactly what is left, with Sub nested if it survived.
    EXPECT_EQ(TreeShape(Item("Folder")), DiskShape(m_folder + "\\Folder", false));
    // The held template is always left, so its item must be among the folder's remaining items.
    EXPECT_NE(TreeShape(Item("Folder")).find("inner.txt"), std::string::npos);
}

TEST_F(TemplateTreeTest, TemplatesAreReadUpTo250000BytesAndCutAtANul)
{
    // The file is 250001 bytes. 'E' sits at index 249999, the last byte inside the 250000-byte
    // bound, and index 250000 is the 'x' that must be cut off.
    std::string big(250001, 'x');
    big[0] = 'B';
    big[249999] = 'E';
    panetest::WriteBytes(m_folder + "\\big.txt", big);
    CString text = ReadTemplateFile((m_folder + "\\big.txt").c_str());
    EXPECT_EQ(text.GetLength(), 250000);
    EXPECT_EQ(text[249999], 'E');
    // Reading stops at the NUL byte, so "ab\0cd" gives "ab". A file that cannot be opened gives an
    // empty text.
    panetest::WriteBytes(m_folder + "\\zero.txt", std::string("ab\0cd", 5));
    EXPECT_EQ(std::string(ReadTemplateFile((m_folder + "\\zero.txt").c_str())), "ab");
    EXPECT_EQ(std::string(ReadTemplateFile((m_folder + "\\missing.txt").c_str())), "");

    // The tree is refilled so big.txt has an item. Its whole 250000 bytes go into the editor, and
    // as plain ASCII the byte length equals the text length.
    ASSERT_TRUE(Tree().FillFromFolder(NULL, m_folder.c_str(), TRUE));
    Select("big.txt");
    EXPECT_TRUE(Tree().AddToDocument());
    EXPECT_EQ(m_editor.Call(SCI_GETLENGTH), 250000);

    // With no text view nothing is inserted.
    m_pFrame->m_pEditor = NULL;
    EXPECT_FALSE(Tree().AddToDocument());
}

// A template file in each encoding the editor reads: its bytes and the text
// it stands for (UTF-8; the insertion marker in it).
struct EncodedTemplate {
    const char* name;
    std::string bytes;
    std::string text;
};

std::string Utf16Bytes(const std::string& utf8, bool bBigEndian)
{
    // No more UTF-16 units than UTF-8 bytes can come out, so the byte count is always large
    // enough. The string is then cut to the count returned.
    std::wstring wide(utf8.size(), L'\0');
    wide.resize((size_t)::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), &wide[0], (int)wide.size()));
    // The mark comes first, then each unit's two bytes in the chosen order. For example, 'a'
    // (0x0061) gives "a\0" in little endian and "\0a" in big endian.
    std::string bytes = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t c : wide) {
        const char lo = (char)(c & 0xFF), hi = (char)((c >> 8) & 0xFF);
        bytes += bBigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

// The text in the system's ANSI code page; empty when it holds no form of
// some of its letters (the table keeps that row last).
std::string AnsiBytes(const std::string& utf8)
{
    // The text goes from UTF-8 to UTF-16, then to the ANSI code page. Two bytes per unit leave
    // room for code pages that use two bytes for a letter.
    std::wstring wide(utf8.size(), L'\0');
    wide.resize((size_t)::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), &wide[0], (int)wide.size()));
    std::string bytes(wide.size() * 2, '\0');
    BOOL bDefault = FALSE;
    bytes.resize((size_t)::WideCharToMultiByte(fx::LegacyAnsiCodePage(), 0, wide.data(), (int)wide.size(), &bytes[0],
                                               (int)bytes.size(), NULL, &bDefault));
    // bDefault is set when a letter had to be replaced with the default character. The caller then
    // gets "" and fails its ASSERT instead of comparing against a text the code page could not
    // hold.
    return bDefault ? std::string() : bytes;
}

std::vector<EncodedTemplate> EncodedTemplates()
{
    // Letters of several scripts, and a line end, around the marker.
    const std::string text = "<p>\xCE\xB1\xCE\xB2 \xD0\x96 \xE6\x97\xA5 caf\xC3\xA9\r\n<%REPLACE%></p>";
    // This text holds only Latin letters and a line end around the marker, for the ANSI row of the
    // table.
    const std::string ansi = "caf\xC3\xA9 \xC3\xBC\xC3\x9F\r\n<%REPLACE%>!";
    return {
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text, text},
        {"UTF-16 LE with a mark", Utf16Bytes(text, false), text},
        {"UTF-16 BE with a mark", Utf16Bytes(text, true), text},
        {"UTF-8, a short one", "<%REPLACE%>\xE2\x86\x92", "<%REPLACE%>\xE2\x86\x92"},
        {"ANSI", AnsiBytes(ansi), ansi},
    };
}

// The text without the marker, as inserted with nothing selected.
std::string WithoutMarker(std::string text)
{
    // The marker is 11 bytes. With no selection it is simply dropped, so "<%REPLACE%>\xE2\x86\x92"
    // is inserted as the arrow alone.
    text.erase(text.find("<%REPLACE%>"), strlen("<%REPLACE%>"));
    return text;
}

// A template saved as UTF-8 with a byte-order mark, as UTF-16 (little or
// big endian, with the mark) or in the ANSI code page is inserted and copied
// as its text, read as a document of those bytes would be; the file is left
// as it is.
TEST_F(TemplateTreeTest, ATemplateInAnyEncodingGivesItsText)
{
    // For each row, the file is written and the tree refilled so the item exists. The editor is
    // cleared, so the inserted text alone is compared. The text is inserted without its marker,
    // copied and read with it, and the file's bytes must stay the same.
    for (const EncodedTemplate& c : EncodedTemplates()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty()) << "the ANSI code page (" << GetACP() << ") lacks the letters of the fixture";
        ASSERT_TRUE(panetest::WriteBytes(m_folder + "\\encoded.txt", c.bytes));
        ASSERT_TRUE(Tree().FillFromFolder(NULL, m_folder.c_str(), TRUE));
        Select("encoded.txt");
        // SCI_CLEARALL leaves nothing selected, so the marker is dropped and nothing is put in its
        // place.
        m_editor.Call(SCI_CLEARALL);
        EXPECT_TRUE(Tree().AddToDocument());
        EXPECT_EQ(EditorText(), WithoutMarker(c.text));
        ASSERT_TRUE(Tree().CopyToClipboard());
        std::string clip;
        // The Unicode clipboard text is compared, so letters outside the ANSI code page must reach
        // it intact.
        ASSERT_TRUE(qmtest::ClipboardUnicodeText(clip));
        EXPECT_EQ(clip, c.text);
        EXPECT_EQ(std::string(ReadTemplateFile((m_folder + "\\encoded.txt").c_str())), c.text);
        EXPECT_TRUE(ReadBytes(m_folder + "\\encoded.txt") == c.bytes) << "the template file was changed";
    }
}

// A template cut at the read bound inside a letter (of Japanese in UTF-8,
// with or without a mark or an ASCII start; an emoji in UTF-16) ends with
// the last whole letter: half of one went into the document as stray bytes
// or a replacement mark.
TEST_F(TemplateTreeTest, ATemplateCutAtTheBoundEndsWithAWholeLetter)
{
    // The Japanese letter takes 3 bytes in UTF-8. The smile takes 4 bytes in UTF-8, and in UTF-16
    // the four-byte units in the table are paired with it by the expected text.
    const std::string nichi = "\xE6\x97\xA5", smile = "\xF0\x9F\x98\x80";
    // Builds n copies of a letter, for texts that run past the 250000-byte bound.
    auto repeat = [](const std::string& s, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i)
            out += s;
        return out;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        // 2 + 3 * 83332 = 249998: two bytes of the next letter are read.
        {"UTF-8", "ab" + repeat(nichi, 90000), "ab" + repeat(nichi, 83332)},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + std::string("ab") + repeat(nichi, 90000), "ab" + repeat(nichi, 83331)},
        {"UTF-8 after 100,001 ASCII letters", std::string(100001, 'x') + repeat(nichi, 60000),
         std::string(100001, 'x') + repeat(nichi, 49999)},
        // Mark, "a" and "b" (6 bytes), then 62,498 emoji (249,992 bytes):
        // the first half of the next one is read.
        {"UTF-16 with a mark", std::string("\xFF\xFE" "a\0b\0", 6) + repeat(std::string("\x3D\xD8\x00\xDE", 4), 70000),
         "ab" + repeat(smile, 62498)},
        // The last byte read is a whole letter of the code page, though it
        // would begin a letter in UTF-8.
        {"ANSI", AnsiBytes("caf\xC3\xA9 " + std::string(249994, 'x') + "\xC3\xA9 more"),
         "caf\xC3\xA9 " + std::string(249994, 'x') + "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty()) << "the ANSI code page (" << GetACP() << ") lacks the letters of the fixture";
        ASSERT_TRUE(panetest::WriteBytes(m_folder + "\\cut.txt", c.bytes));
        // ReadTemplateFile gives the text as UTF-8, which is compared byte for byte with the
        // expected text.
        const std::string text = ReadTemplateFile((m_folder + "\\cut.txt").c_str()).GetString();
        // The lengths are compared first, so a mismatch reports two numbers instead of printing
        // strings of about 250000 bytes. The next line shows only the last 8 bytes read.
        EXPECT_EQ(text.size(), c.text.size());
        EXPECT_TRUE(text == c.text) << "ends with " << text.substr(text.size() < 8 ? 0 : text.size() - 8);
    }
}

TEST_F(TemplateTreeTest, NamesThatAreRefused)
{
    // Accepted: names that only start like a device name ("console.txt", "COM10", "LPT", "CONIN"),
    // and names that start with a dot or a space.
    for (const char* name : {"plain.txt", "with space", "caf\xC3\xA9", "a.b.c", "...x", "console.txt", "nullify",
                             "COM10", "com0", "LPT", "CONIN", ".hidden", " lead"})
        EXPECT_TRUE(IsValidTemplateName(name)) << name;
    // Refused: empty and dot-only names, separators, a drive colon, wildcard and control
    // characters, device names with any extension ("Aux.txt", "prn.tar.gz", "CONIN$.x"), and names
    // ending in a dot or a space.
    for (const char* name : {"", ".", "..", "a\\b", "a/b", "c:", "*", "?", "\"q\"", "<", ">", "|", "tab\there", "CON",
                             "nul", "Aux.txt", "prn.tar.gz", "COM1", "lpt9", "conout$", "CONIN$.x", "nul  .txt", "end.",
                             "end ", "..."})
        EXPECT_FALSE(IsValidTemplateName(name)) << name;
}

TEST_F(TemplateTreeTest, AMissingFolderShowsTheTopItemAlone)
{
    // A folder that does not exist still fills successfully. The tree holds the "Templates" item
    // with nothing below it.
    EXPECT_TRUE(Tree().FillFromFolder(NULL, m_dir.Path("no such folder").c_str(), TRUE));
    EXPECT_EQ(std::string(Tree().GetItemText(Tree().GetRootItem())), "Templates");
    EXPECT_EQ(Tree().GetChildItem(Tree().GetRootItem()), nullptr);
    // An empty path fails, and the top item from the earlier fill is still there.
    EXPECT_FALSE(Tree().FillFromFolder(NULL, "", TRUE)) << "an empty path fails";
    EXPECT_NE(Tree().GetRootItem(), nullptr);
}

TEST_F(TemplateTreeTest, CopyToClipboardPutsTheText)
{
    Select("a.txt");
    // The plain clipboard text holds ASCII only here, so it compares as written.
    ASSERT_TRUE(Tree().CopyToClipboard());
    std::string clip;
    ASSERT_TRUE(qmtest::ClipboardText(clip));
    EXPECT_EQ(clip, "alpha <%REPLACE%>!");
    // Letters of any script reach a Unicode program as they are.
    const std::string text = "\xce\xb1\xce\xb2\xce\xb3 \xd0\x96 \xe6\x97\xa5\xe6\x9c\xac caf\xc3\xa9";
    // The file is written after the fill, so the tree is refilled before scripts.txt can be
    // selected.
    ASSERT_TRUE(panetest::WriteBytes(m_folder + "\\scripts.txt", text));
    ASSERT_TRUE(Tree().FillFromFolder(NULL, m_folder.c_str(), TRUE));
    Select("scripts.txt");
    ASSERT_TRUE(Tree().CopyToClipboard());
    // Reading the Unicode form checks that Greek, Cyrillic, Japanese and accented letters all
    // survive the copy.
    ASSERT_TRUE(qmtest::ClipboardUnicodeText(clip));
    EXPECT_EQ(clip, text);
}

// Real right clicks: the folder menu and the file menu, whose commands go
// to the tree (32786 is also the text view's Delete Word).
TEST_F(TemplateTreeTest, ContextMenusOfFoldersAndFiles)
{
    // The frame must be in the foreground so that the real mouse and keyboard input reaches the
    // tree and its menus.
    ASSERT_TRUE(qmtest::BringToForeground(m_pFrame->GetSafeHwnd()));
    // Opens the menu with a right click, reads it, then clicks item nPick
    // (-1: none, Escape).
    auto openMenu = [&](HTREEITEM hItem, int nPick) {
        // The item is scrolled into view, and the centre of its text rectangle is turned into
        // screen coordinates for the real click.
        Tree().EnsureVisible(hItem);
        CRect rc;
        Tree().GetItemRect(hItem, &rc, TRUE);
        POINT pt = {rc.CenterPoint().x, rc.CenterPoint().y};
        Tree().ClientToScreen(&pt);
        std::string items;
        panetest::WithInput([&] {
            qmtest::ClickAt(pt, true);
            HMENU hMenu = NULL;
            // items receives the menu's entries, each ended by ";". With no menu shown the lambda
            // returns an empty list, which fails the comparisons below.
            HWND menu = panetest::ShownMenu(items, true, &hMenu);
            if (menu == NULL)
                return;
            // An item is clicked (Enter would reach a label edit it starts).
            RECT rcItem = {};
            // nPick counts from 0, so 1 is the second entry. With no pick, or when the item has no
            // rectangle, Escape closes the menu unused.
            if (nPick >= 0 && ::GetMenuItemRect(NULL, hMenu, (UINT)nPick, &rcItem))
                qmtest::ClickAt({(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2});
            else
                qmtest::SendChord({VK_ESCAPE});
            // Any menu still up is closed, so the next right click starts clean.
            panetest::CloseShownMenu(menu);
        });
        return items;
    };
    // A folder's menu and a file's menu differ. Both offer Create Template.
    EXPECT_EQ(openMenu(Item("Folder"), -1), "Create Folder;Rename Folder;Delete Folder;Create Template;");
    EXPECT_EQ(openMenu(Item("a.txt"), -1),
              "Add To Document;Copy To Clipboard;Create Template;Edit Template;Delete Template;");
    // Rename Folder (32786) from the menu: the tree edits the label.
    openMenu(Item("Folder"), 1);
    ASSERT_NE(Tree().GetEditControl(), nullptr) << "Rename Folder went to the tree: " << TreeShape() << " sel "
                                                << (const char*)Tree().GetItemText(Tree().GetSelectedItem())
                                                << " focus " << ::GetFocus() << " tree " << Tree().GetSafeHwnd();
    // Ctrl+A selects the whole label, and "Moved" followed by Enter ends the edit. PumpUntil waits
    // up to 3000 ms for the edit control to go, and then the rename finishes.
    qmtest::SendChord({VK_CONTROL, 'A'});
    qmtest::TypeText(L"Moved\n");
    qmtest::PumpUntil([&] { return Tree().GetEditControl() == nullptr; }, 3000);
    qmtest::PumpMessages();
    // The label edit renames the folder on disk too, and the tree follows.
    EXPECT_EQ(DiskShape(m_folder), "Empty(),Moved(inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!");
    EXPECT_EQ(TreeShape(), "Empty(),Moved(inner.txt),a.txt");
}

// The keyboard's context menu (the menu key, Shift+F10) is the selected
// item's, as the right button shows it.
TEST_F(TemplateTreeTest, TheKeyboardShowsTheContextMenuOfTheSelectedItem)
{
    ASSERT_TRUE(qmtest::BringToForeground(m_pFrame->GetSafeHwnd()));
    // The tree gets the focus and the item is selected first, since the keyboard opens the menu of
    // the selected item and not of one under the mouse.
    auto openMenu = [&](HTREEITEM hItem, std::initializer_list<WORD> keys) {
        Tree().SetFocus();
        Tree().SelectItem(hItem);
        std::string items;
        panetest::WithInput([&] {
            qmtest::SendChord(keys);
            // Escape closes the menu once its entries are read, so nothing is run.
            panetest::ChooseFromShownMenu(items, {VK_ESCAPE}, true);
        });
        return items;
    };
    // The menu key and Shift+F10 give the same menus as the right click.
    EXPECT_EQ(openMenu(Item("Folder"), {VK_APPS}), "Create Folder;Rename Folder;Delete Folder;Create Template;");
    EXPECT_EQ(openMenu(Item("a.txt"), {VK_SHIFT, VK_F10}),
              "Add To Document;Copy To Clipboard;Create Template;Edit Template;Delete Template;");
}

TEST_F(TemplateTreeTest, ADoubleClickInsertsATemplate)
{
    // "x" is selected, so the template's marker takes it: "alpha <%REPLACE%>!" becomes "alpha x!".
    m_editor.ReplaceAllText("x");
    m_editor.SetSel(0, 1);
    ASSERT_TRUE(qmtest::BringToForeground(m_pFrame->GetSafeHwnd()));
    HTREEITEM hItem = Item("a.txt");
    CRect rc;
    Tree().GetItemRect(hItem, &rc, TRUE);
    POINT pt = {rc.CenterPoint().x, rc.CenterPoint().y};
    Tree().ClientToScreen(&pt);
    panetest::WithInput([&] { qmtest::DoubleClickAt(pt); });
    // If the click went astray, the message shows the selected item, the point, and whether the
    // tree was the window under it.
    EXPECT_EQ(EditorText(), "alpha x!") << (const char*)Tree().GetItemText(Tree().GetSelectedItem()) << " at " << pt.x
                                        << "," << pt.y << " window there "
                                        << (::WindowFromPoint(pt) == Tree().GetSafeHwnd());
}

// Enter adds the selected template to the document, as a double click
// does; on a folder it opens or closes the folder.
TEST_F(TemplateTreeTest, EnterAddsTheSelectedTemplate)
{
    m_editor.ReplaceAllText("x");
    m_editor.SetSel(0, 1);
    ASSERT_TRUE(qmtest::BringToForeground(m_pFrame->GetSafeHwnd()));
    Tree().SetFocus();
    Select("Folder");
    HTREEITEM hFolder = Item("Folder");
    // The folder's state is read first, because Enter toggles it instead of setting a fixed state.
    const bool bOpen = (Tree().GetItemState(hFolder, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    panetest::WithInput([] { qmtest::SendChord({VK_RETURN}); });
    // The first Enter flips the state, and the second brings it back. A folder's Enter must leave
    // the editor's "x" untouched.
    EXPECT_NE((Tree().GetItemState(hFolder, TVIS_EXPANDED) & TVIS_EXPANDED) != 0, bOpen);
    panetest::WithInput([] { qmtest::SendChord({VK_RETURN}); });
    EXPECT_EQ((Tree().GetItemState(hFolder, TVIS_EXPANDED) & TVIS_EXPANDED) != 0, bOpen);
    EXPECT_EQ(EditorText(), "x");
    Select("a.txt");
    // On a template, Enter inserts it with the selected "x" in place of the marker, as the double
    // click does.
    panetest::WithInput([] { qmtest::SendChord({VK_RETURN}); });
    EXPECT_EQ(EditorText(), "alpha x!");
}

// --- the dialogs ---------------------------------------------------------------------

namespace {

// Runs a modal dialog; the check runs once it is up, then it is closed
// with the id (IDOK, IDCANCEL) through its button.
template <class TDialog>
INT_PTR RunDialog(TDialog& dlg, const std::function<void(HWND)>& check, int nClose)
{
    // The timer callback is a lambda with no captures, so that it can serve as a TIMERPROC. It
    // reaches the run's state through s_pState, one static per dialog type, so only one RunDialog
    // per type may be active at a time.
    struct State {
        TDialog* pDlg;
        const std::function<void(HWND)>* pCheck;
        int nClose;
        bool done;
    };
    static State* s_pState;
    // state lives on this frame and is valid only until DoModal returns. s_pState is cleared after
    // that, so a late tick finds NULL.
    State state = {&dlg, &check, nClose, false};
    s_pState = &state;
    // The check runs from a timer inside the dialog's own loop, once the
    // dialog shows (its loop shows it when it first goes idle, which a
    // loaded machine may leave until after the timer's first turn).
    UINT_PTR id = ::SetTimer(NULL, 0, 200, [](HWND, UINT, UINT_PTR idEvent, DWORD) {
        // Ticks before the dialog has a window, or before it is visible, do nothing. done lets the
        // check run only once even if a tick comes while the check itself pumps messages.
        State* p = s_pState;
        if (p == NULL || p->done || p->pDlg->GetSafeHwnd() == NULL || !::IsWindowVisible(p->pDlg->GetSafeHwnd()))
            return;
        // done is set and the timer killed before the check runs, so a check that pumps messages
        // cannot start a second run of itself.
        p->done = true;
        ::KillTimer(NULL, idEvent);
        (*p->pCheck)(p->pDlg->GetSafeHwnd());
        ::SendMessageA(::GetDlgItem(p->pDlg->GetSafeHwnd(), p->nClose), BM_CLICK, 0, 0);
        // The click alone may not close the dialog, since its handler can keep it open, as after a
        // failed OK. While the window is still there, EndDialog ends the run with nClose.
        if (::IsWindow(p->pDlg->GetSafeHwnd()))
            p->pDlg->EndDialog(p->nClose);
    });
    // The thread timer with no window fires from the message loop DoModal runs. The timer is
    // killed again afterward in case the dialog never showed and the check never ran.
    INT_PTR result = dlg.DoModal();
    ::KillTimer(NULL, id);
    s_pState = NULL;
    return result;
}

std::string Text(HWND h)
{
    // Texts are cut to 511 characters, which is enough for the names and short texts these tests
    // compare.
    char buf[512] = "";
    ::GetWindowTextA(h, buf, sizeof(buf));
    return buf;
}

} // namespace

// The last character typed into the name is checked: a forbidden one is
// taken back with a beep; OK needs a name.
TEST_F(TemplateTreeTest, TheTemplateManagerChecksTheNameAsItIsTyped)
{
    // An empty name with a text whose lines end in "\n" alone. The edit shows the text with
    // "\r\n", and OK starts disabled.
    CTemplateManager dlg("", "line 1\nline 2", m_pFrame);
    std::vector<std::string> seen;
    INT_PTR result = RunDialog(
        dlg,
        [&](HWND h) {
            HWND name = ::GetDlgItem(h, IDC_TEMPLATE_NAME), ok = ::GetDlgItem(h, IDOK);
            seen.push_back(Text(::GetDlgItem(h, IDC_TEMPLATE_TEXT)));
            seen.push_back(::IsWindowEnabled(ok) ? "ok on" : "ok off");
            ::SetWindowTextA(name, "good");
            ::SetWindowTextA(name, "good:");
            seen.push_back(Text(name));
            ::SetWindowTextA(name, "mid:dle");
            seen.push_back(Text(name));
            // A name is all OK needs, so it is enabled even for "mid:dle". The tree refuses that
            // name later.
            seen.push_back(::IsWindowEnabled(ok) ? "ok on" : "ok off");
            // As typed over everything: the edit is modified.
            HWND text = ::GetDlgItem(h, IDC_TEMPLATE_TEXT);
            ::SendMessageA(text, EM_SETSEL, 0, -1);
            ::SendMessageA(text, EM_REPLACESEL, TRUE, (LPARAM) "new text");
        },
        IDOK);
    // The dialog returns the name as it stands and the replaced text, since EM_REPLACESEL marks
    // the edit as changed.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"line 1\r\nline 2", "ok off", "good", "mid:dle", "ok on"}));
    EXPECT_EQ(std::string(dlg.GetName()), "mid:dle") << "the dialog passes it on; the tree refuses it";
    EXPECT_EQ(std::string(dlg.GetText()), "new text");
}

// A text longer than an edit takes by default (about 30,000 characters: a
// long template, a large selection) still takes what is typed at its end.
TEST_F(TemplateTreeTest, TheTemplateManagerTakesTypingIntoALongText)
{
    // Lines of 81 bytes are repeated until the text passes 40000 bytes, past an edit's default
    // limit.
    std::string text;
    while (text.size() < 40000)
        text += "abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi\r\n";
    CTemplateManager dlg("long.txt", text.c_str(), m_pFrame);
    INT_PTR result = RunDialog(
        dlg,
        [&](HWND h) {
            ASSERT_TRUE(qmtest::BringToForeground(h));
            HWND edit = ::GetDlgItem(h, IDC_TEMPLATE_TEXT);
            ::SetFocus(edit);
            ::SendMessageA(edit, EM_SETSEL, (WPARAM)text.size(), (LPARAM)text.size());
            // Enter becomes "\r\n" in the edit, so "end", Enter, "Z" adds 6 characters. The end
            // then reads "...ghi\r\n" + "end\r\n" + "Z", whose last 10 are "hi\r\nend\r\nZ".
            panetest::WithInput([] { qmtest::TypeText(L"end\nZ"); });
        },
        IDOK);
    EXPECT_EQ(result, IDOK);
    const std::string got = dlg.GetText().GetString();
    EXPECT_EQ(got.size(), text.size() + 6);
    EXPECT_EQ(got.substr(got.size() < 10 ? 0 : got.size() - 10), "hi\r\nend\r\nZ");
}

TEST_F(TemplateTreeTest, NewFromTemplatePicksAFileAndGivesItsText)
{
    // OK is off with nothing picked, on with a template, and off with a folder. The check ends
    // with the template selected, so OK gives its text.
    CNewTemplate dlg(m_folder.c_str(), m_pFrame);
    std::vector<std::string> seen;
    INT_PTR result = RunDialog(
        dlg,
        [&](HWND h) {
            HWND ok = ::GetDlgItem(h, IDOK);
            seen.push_back(::IsWindowEnabled(ok) ? "ok on" : "ok off");
            CSolutionBarTemplateTree& tree = dlg.GetTree();
            HTREEITEM hFolder = NULL, hFile = NULL;
            // Only the top level is searched. Folder and a.txt both lie there.
            for (HTREEITEM c = tree.GetChildItem(tree.GetRootItem()); c != NULL; c = tree.GetNextSiblingItem(c)) {
                if (tree.GetItemText(c) == "Folder")
                    hFolder = c;
                if (tree.GetItemText(c) == "a.txt")
                    hFile = c;
            }
            tree.SelectItem(hFile);
            seen.push_back(::IsWindowEnabled(ok) ? "ok on" : "ok off");
            tree.SelectItem(hFolder);
            seen.push_back(::IsWindowEnabled(ok) ? "ok on" : "ok off");
            tree.SelectItem(hFile);
        },
        IDOK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"ok off", "ok on", "ok off"}));
    EXPECT_EQ(std::string(dlg.GetTemplateText()), "alpha <%REPLACE%>!");

    // Without a folder: an empty tree, OK stays enabled and gives no text.
    CNewTemplate none("", m_pFrame);
    seen.clear();
    result = RunDialog(
        none, [&](HWND h) { seen.push_back(::IsWindowEnabled(::GetDlgItem(h, IDOK)) ? "ok on" : "ok off"); }, IDOK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"ok on"}));
    EXPECT_EQ(std::string(none.GetTemplateText()), "");
}

// A double click on a template in the picker picks it, as OK does; one on
// a folder opens the folder and the picker stays.
TEST_F(TemplateTreeTest, NewFromTemplatePicksATemplateWithADoubleClick)
{
    // A double click on the folder leaves the picker shown. One on a.txt closes it with OK, and
    // RunDialog's own close then finds it hidden.
    CNewTemplate dlg(m_folder.c_str(), m_pFrame);
    std::vector<std::string> seen;
    INT_PTR result = RunDialog(
        dlg,
        [&](HWND h) {
            ASSERT_TRUE(qmtest::BringToForeground(h));
            CSolutionBarTemplateTree& tree = dlg.GetTree();
            auto doubleClick = [&](const char* name) {
                HTREEITEM hItem = NULL;
                for (HTREEITEM c = tree.GetChildItem(tree.GetRootItem()); c != NULL; c = tree.GetNextSiblingItem(c))
                    if (tree.GetItemText(c) == name)
                        hItem = c;
                ASSERT_NE(hItem, nullptr) << name;
                CRect rc;
                tree.GetItemRect(hItem, &rc, TRUE);
                POINT pt = {rc.CenterPoint().x, rc.CenterPoint().y};
                tree.ClientToScreen(&pt);
                panetest::WithInput([&] { qmtest::DoubleClickAt(pt); });
            };
            doubleClick("Folder");
            seen.push_back(::IsWindowVisible(h) ? "shown" : "closed");
            doubleClick("a.txt");
            seen.push_back(::IsWindowVisible(h) ? "shown" : "closed");
        },
        IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"shown", "closed"}));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(std::string(dlg.GetTemplateText()), "alpha <%REPLACE%>!");
}

// A template gone from the disk since the picker showed it is reported at
// OK, and the picker stays (OK started an empty document as if it were the
// template).
TEST_F(TemplateTreeTest, NewFromATemplateThatCannotBeReadSaysSo)
{
    CNewTemplate dlg(m_folder.c_str(), m_pFrame);
    qmtest::MessageBoxRecorder boxes;
    bool bShown = false;
    INT_PTR result = RunDialog(
        dlg,
        [&](HWND h) {
            CSolutionBarTemplateTree& tree = dlg.GetTree();
            for (HTREEITEM c = tree.GetChildItem(tree.GetRootItem()); c != NULL; c = tree.GetNextSiblingItem(c))
                if (tree.GetItemText(c) == "a.txt")
                    tree.SelectItem(c);
            // The file is deleted after it is selected, so the picker still shows it. The OK click
            // reads it, reports once and keeps the picker up, and RunDialog then ends it with
            // Cancel.
            ASSERT_TRUE(::DeleteFileA((m_folder + "\\a.txt").c_str()));
            ::SendMessageA(::GetDlgItem(h, IDOK), BM_CLICK, 0, 0);
            bShown = ::IsWindowVisible(h) != FALSE;
        },
        IDCANCEL);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(bShown) << "the picker stays";
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // The report opens with the template's name and a blank line. What follows it is not checked.
    EXPECT_EQ(boxes.Texts()[0].find("The template \"a.txt\" cannot be read.\n\n"), 0u) << boxes.Texts()[0];
}

// New From Template gives such a template's text too.
TEST_F(TemplateTreeTest, NewFromATemplateInAnyEncodingGivesItsText)
{
    // Same table as ATemplateInAnyEncodingGivesItsText, but through the picker. Each row gets a
    // fresh dialog that reads the rewritten encoded.txt.
    for (const EncodedTemplate& c : EncodedTemplates()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty()) << "the ANSI code page (" << GetACP() << ") lacks the letters of the fixture";
        ASSERT_TRUE(panetest::WriteBytes(m_folder + "\\encoded.txt", c.bytes));
        CNewTemplate dlg(m_folder.c_str(), m_pFrame);
        INT_PTR result = RunDialog(
            dlg,
            [&](HWND) {
                CSolutionBarTemplateTree& tree = dlg.GetTree();
                for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h != NULL; h = tree.GetNextSiblingItem(h))
                    if (tree.GetItemText(h) == "encoded.txt")
                        tree.SelectItem(h);
            },
            IDOK);
        EXPECT_EQ(result, IDOK);
        // The picker gives the full text, marker included, and the file's bytes are left as they
        // were.
        EXPECT_EQ(std::string(dlg.GetTemplateText()), c.text);
        EXPECT_TRUE(ReadBytes(m_folder + "\\encoded.txt") == c.bytes) << "the template file was changed";
    }
}

namespace {

// Answers each dialog of the thread as it comes up, one step a dialog; a
// step sees the dialog and says which button closes it.
class DialogSequence {
public:
    typedef std::function<int(HWND)> Step;
    // Only one sequence may be live at a time: the static pointer names it for the timer. The
    // timer is a 100 ms thread timer with no window, so it fires inside the modal loops of the
    // dialogs the tree opens.
    explicit DialogSequence(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        s_pThis = this;
        m_nTimer = ::SetTimer(NULL, 0, 100, &DialogSequence::OnTimer);
    }
    // The timer is killed and the static cleared, so no tick touches a sequence that is gone.
    ~DialogSequence()
    {
        ::KillTimer(NULL, m_nTimer);
        s_pThis = NULL;
    }
    // Counts the dialogs answered, including any beyond the steps given. Tests can therefore see a
    // dialog that should never have opened.
    size_t Answered() const { return m_nNext; }

private:
    // Window property that marks a dialog already answered. The click is posted, so the dialog can
    // still be up on the next tick.
    static constexpr const char* kAnswered = "DialogSequence.answered";
    static BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
    {
        // "#32770" is the standard dialog class. A visible one holding IDC_TEMPLATE_NAME is taken
        // as the template dialog, and the search stops at the first found. Longer class names are
        // cut by the 16-byte buffer and simply do not match.
        char cls[16] = "";
        ::GetClassNameA(hWnd, cls, sizeof(cls));
        if (strcmp(cls, "#32770") == 0 && ::IsWindowVisible(hWnd) && ::GetDlgItem(hWnd, IDC_TEMPLATE_NAME) != NULL) {
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        // m_bBusy keeps a tick from running while a step runs, since a step can pump messages.
        DialogSequence* self = s_pThis;
        HWND hDlg = NULL;
        // One step a dialog: a dialog answered already is marked.
        if (self == NULL || self->m_bBusy)
            return;
        ::EnumThreadWindows(::GetCurrentThreadId(), &DialogSequence::FindDialog, (LPARAM)&hDlg);
        // Marking the dialog before its step runs means a later tick skips it even if the step's
        // answer takes a while to close it.
        if (hDlg == NULL || ::GetPropA(hDlg, kAnswered) != NULL)
            return;
        ::SetPropA(hDlg, kAnswered, (HANDLE)1);
        self->m_bBusy = true;
        // A dialog beyond the given steps gets Cancel, so an unexpected dialog ends instead of
        // hanging the test. It still counts in Answered().
        const int nButton = self->m_nNext < self->m_steps.size() ? self->m_steps[self->m_nNext](hDlg) : IDCANCEL;
        // m_nNext rises even for such extra dialogs, which is how a test sees that more opened
        // than expected.
        ++self->m_nNext;
        // The click is posted, not sent, so the button's handler runs from the dialog's own loop
        // after this callback has returned.
        self->m_bBusy = false;
        ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, nButton));
    }

    std::vector<Step> m_steps;
    size_t m_nNext = 0;
    bool m_bBusy = false;
    UINT_PTR m_nTimer = 0;
    static DialogSequence* s_pThis;
};
DialogSequence* DialogSequence::s_pThis = NULL;

} // namespace

// Edit Template on a file the reading cut (past the read bound, at a NUL
// byte): no editor opens on the cut text, the user is told why, and the
// file keeps every byte (an OK would have written the cut text over it).
TEST_F(TemplateTreeTest, AnEditOfATemplateReadCutIsRefused)
{
    // 250001 bytes, with 'E' just past the 250000-byte bound, so the read stops short of the
    // file's end.
    std::string big(250001, 'x');
    big[250000] = 'E';
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"larger than the read bound", big},
        {"UTF-16", std::string("\xFF\xFEt\0e\0x\0t\0", 10)},
        {"a NUL inside", std::string("ab\0cd", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder + "\\cut.txt";
        panetest::WriteBytes(path, c.bytes);
        ASSERT_TRUE(Tree().FillFromFolder(NULL, m_folder.c_str(), TRUE));
        Select("cut.txt");
        qmtest::MessageBoxRecorder boxes;
        // A step stands ready to press OK, which would write the cut text. Answered() staying at 0
        // shows no editor opened at all.
        DialogSequence sequence({[](HWND) { return IDOK; }});
        // The command goes through the tree's handler, as the menu sends it.
        Tree().SendMessage(WM_COMMAND, ID_TEMPLATE_EDIT, 0);
        EXPECT_EQ(sequence.Answered(), 0u) << "no editor opens";
        // Comparing the whole file shows it keeps every byte; on a mismatch, the message gives the
        // size it was left at.
        EXPECT_TRUE(coretest::ReadBytes(path) == c.bytes) << "the file was cut to " << coretest::ReadBytes(path).size()
                                                          << " bytes";
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_NE(boxes.Texts()[0].find("\"cut.txt\" cannot be edited here"), std::string::npos) << boxes.Texts()[0];
    }
    // A whole file of the bound's size opens.
    panetest::WriteBytes(m_folder + "\\cut.txt", big.substr(0, 250000));
    ASSERT_TRUE(Tree().FillFromFolder(NULL, m_folder.c_str(), TRUE));
    Select("cut.txt");
    qmtest::MessageBoxRecorder boxes;
    DialogSequence sequence({[](HWND) { return IDCANCEL; }});
    Tree().SendMessage(WM_COMMAND, ID_TEMPLATE_EDIT, 0);
    EXPECT_EQ(sequence.Answered(), 1u);
    EXPECT_TRUE(boxes.Texts().empty());
}

// Edit Template: the edit shows "\r\n" line ends; the text typed into it
// is written with the line ends the template had.
TEST_F(TemplateTreeTest, AnEditedTemplateKeepsItsLineEnds)
{
    struct Case {
        const char* name;
        std::string before, typed, after;
    } cases[] = {
        {"\\n alone", "one\ntwo\n", "three\r\n", "one\ntwo\nthree\n"},
        {"\\r\\n", "one\r\ntwo\r\n", "three\r\n", "one\r\ntwo\r\nthree\r\n"},
        {"no line end yet", "one", "\r\nthree", "one\r\nthree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder + "\\ends.txt";
        panetest::WriteBytes(path, c.before);
        ASSERT_TRUE(Tree().FillFromFolder(NULL, m_folder.c_str(), TRUE));
        Select("ends.txt");
        qmtest::MessageBoxRecorder boxes;
        const std::string typed = c.typed;
        DialogSequence sequence({[typed](HWND h) {
            // EM_SETSEL with a position past the end puts the caret at the end. EM_REPLACESEL then
            // adds the text as typing would.
            HWND hText = ::GetDlgItem(h, IDC_TEMPLATE_TEXT);
            ::SendMessageA(hText, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
            ::SendMessageA(hText, EM_REPLACESEL, TRUE, (LPARAM)typed.c_str());
            return IDOK;
        }});
        Tree().SendMessage(WM_COMMAND, ID_TEMPLATE_EDIT, 0);
        // Exactly one dialog, answered OK, no message, and the bytes written are the ones
        // expected.
        EXPECT_EQ(sequence.Answered(), 1u);
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(coretest::ReadBytes(path), c.after);
    }
}

// Edit Template on a template in the ANSI code page: the edit shows its
// letters, and what is written back is in that code page again (an OK that
// changed nothing leaves every byte); a letter typed that the code page has
// no form of keeps the whole text, as UTF-8 with a mark.
TEST_F(TemplateTreeTest, AnEditedAnsiTemplateKeepsItsLetters)
{
    // The ANSI form of a short text with an accented letter. An empty result means the code page
    // lacks the letter, and the ASSERT stops the test.
    const std::string before = AnsiBytes("caf\xC3\xA9 <%REPLACE%>\r\n");
    ASSERT_FALSE(before.empty()) << "the ANSI code page (" << GetACP() << ") lacks the letters of the fixture";
    struct Case {
        const char* name;
        std::string typed, after;
    } cases[] = {
        {"nothing typed", "", before},
        {"a letter of the code page", "\xC3\xBC", AnsiBytes("caf\xC3\xA9 <%REPLACE%>\r\n\xC3\xBC")},
        {"a letter it lacks", "\xE6\x97\xA5", "\xEF\xBB\xBF" "caf\xC3\xA9 <%REPLACE%>\r\n\xE6\x97\xA5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder + "\\ansi.txt";
        panetest::WriteBytes(path, before);
        ASSERT_TRUE(Tree().FillFromFolder(NULL, m_folder.c_str(), TRUE));
        Select("ansi.txt");
        qmtest::MessageBoxRecorder boxes;
        std::string shown;
        const std::string typed = c.typed;
        DialogSequence sequence({[typed, &shown](HWND h) {
            HWND hText = ::GetDlgItem(h, IDC_TEMPLATE_TEXT);
            // 256 bytes are enough for the short text shown. The shown text is compared as UTF-8
            // whatever the file's code page.
            char buf[256] = "";
            ::GetWindowTextA(hText, buf, sizeof(buf));
            shown = buf;
            ::SendMessageA(hText, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
            ::SendMessageA(hText, EM_REPLACESEL, TRUE, (LPARAM)typed.c_str());
            return IDOK;
        }});
        Tree().SendMessage(WM_COMMAND, ID_TEMPLATE_EDIT, 0);
        EXPECT_EQ(sequence.Answered(), 1u);
        EXPECT_TRUE(boxes.Texts().empty());
        // The edit shows the template's letters and not its raw code-page bytes.
        EXPECT_EQ(shown, "caf\xC3\xA9 <%REPLACE%>\r\n");
        EXPECT_TRUE(coretest::ReadBytes(path) == c.after) << coretest::ReadBytes(path);
    }
}

// Create template from Selection: a template that cannot be made (a refused
// name, the folder gone) is reported and the dialog comes back with the
// name and text as they were; a later OK that works makes it, Cancel ends.
TEST_F(TemplateTreeTest, AFailedCreateBringsTheDialogBackWithNameAndText)
{
    const std::string text = "selected\r\ntext";
    std::vector<std::string> seen;
    // Records the name and text each time the dialog shows, as "name|text", so each case can check
    // what came back.
    auto show = [&](HWND h) {
        seen.push_back(Text(::GetDlgItem(h, IDC_TEMPLATE_NAME)) + "|" + Text(::GetDlgItem(h, IDC_TEMPLATE_TEXT)));
    };
    struct Case {
        const char* name;
        std::vector<DialogSequence::Step> steps;
        std::vector<std::string> seen;
        std::string disk;
        size_t boxes;
    } cases[] = {
        {"folder gone, then back",
         {[&](HWND h) {
              // The first dialog starts with no name and with the selected text. The folder is
              // removed before OK, so that create fails and is reported.
              show(h);
              ::SetWindowTextA(::GetDlgItem(h, IDC_TEMPLATE_NAME), "kept.txt");
              qmtest::RemoveTree(m_folder + "\\Empty");
              return IDOK;
          },
          [&](HWND h) {
              // The dialog comes back holding "kept.txt" and the text. The folder is made again,
              // and this OK makes the template in Empty.
              show(h);
              panetest::MakeFolder(m_folder + "\\Empty");
              return IDOK;
          }},
         {"|" + text, "kept.txt|" + text},
         "Empty(kept.txt=" + text + "),Folder(inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!",
         1},
        {"a refused name, then Cancel",
         {[&](HWND h) {
              ::SetWindowTextA(::GetDlgItem(h, IDC_TEMPLATE_NAME), "mid:dle");
              return IDOK;
          },
          [&](HWND h) {
              // The returning dialog keeps the refused name and the text, and Cancel ends the loop
              // with nothing made.
              show(h);
              return IDCANCEL;
          }},
         {"mid:dle|" + text},
         "Empty(),Folder(inner.txt=[<%REPLACE%>]),a.txt=alpha <%REPLACE%>!",
         1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        // Empty is the target in both cases.
        Select("Empty");
        qmtest::MessageBoxRecorder boxes;
        DialogSequence sequence(c.steps);
        // AskCreateTemplate returns only once the dialog loop ends, after every step has been
        // answered.
        Tree().AskCreateTemplate(text.c_str());
        EXPECT_EQ(sequence.Answered(), c.steps.size());
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(boxes.Texts().size(), c.boxes);
        EXPECT_EQ(DiskShape(m_folder), c.disk);
        // Empty is rebuilt and the tree refilled, so the next case starts from the same folder.
        qmtest::RemoveTree(m_folder + "\\Empty");
        panetest::MakeFolder(m_folder + "\\Empty");
        ASSERT_TRUE(Tree().FillFromFolder(NULL, m_folder.c_str(), TRUE));
    }
}

// Links that loop back (to the template folder, to a folder on the way)
// show as empty folders: the walk neither follows them nor goes deeper than
// its bound, and it ends. The folder with the links is made before the test
// (CMakeLists.txt: the system's own links).
TEST_F(TemplateTreeTest, LinksThatLoopAreShownButNotFollowed)
{
    // The path comes from the build, with slashes turned into backslashes for the Windows calls.
    std::string folder = QM_TEMPLATE_LOOPS;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    // Without the links there is nothing to test, so the test stops with the path it looked in.
    ASSERT_NE(::GetFileAttributesA((folder + "\\loop1").c_str()), INVALID_FILE_ATTRIBUTES) << "no links in " << folder;
    {
        // The fill must end within 60 seconds. A walk that followed the loops would fail here
        // instead of hanging.
        qmtest::WallLimit limit("filling the tree from a folder with two link loops", std::chrono::seconds(60));
        ASSERT_TRUE(Tree().FillFromFolder(NULL, folder.c_str(), TRUE));
    }
    // Each loop shows as an empty folder at the place its link stands.
    EXPECT_EQ(TreeShape(), "Empty(),Folder(inner.txt,loop2()),a.txt,loop1()");
}

// Folders nest down to the bound and no further.
TEST_F(TemplateTreeTest, FoldersAreShownDownToTheBound)
{
    // TEMPLATE_DEPTH_MAX + 2 nested "d" folders go below Empty, two deeper than the bound allows.
    std::string path = m_folder + "\\Empty";
    for (int i = 0; i < TEMPLATE_DEPTH_MAX + 2; ++i) {
        path += "\\d";
        ASSERT_TRUE(panetest::MakeFolder(path)) << path;
    }
    ASSERT_TRUE(Tree().FillFromFolder(NULL, m_folder.c_str(), TRUE));
    int nDepth = 0;
    // The count follows first children from Empty down, until an item has none. Empty counts as 1,
    // so the deepest folder shown lies TEMPLATE_DEPTH_MAX levels below the template folder.
    for (HTREEITEM h = Item("Empty"); h != NULL; h = Tree().GetChildItem(h))
        ++nDepth;
    // "Empty" stands at the first level below the template folder.
    EXPECT_EQ(nDepth, TEMPLATE_DEPTH_MAX);
}
