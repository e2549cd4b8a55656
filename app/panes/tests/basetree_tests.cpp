// basetree_tests.cpp - the solution bar trees' base on a real tree in a
// hidden frame: dragging (refused and allowed drops, where a copy goes, its
// data), the 800 ms expand and label editing.
#include "coretest.h"
#include "basetree.h"

#include <qmtest/pump.h>
#include <qmtest/qmatedriver.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A tree that records the four operations the base calls.
class CRecordingTree : public CBaseTreeCtrl {
public:
    struct Copy {
        HTREEITEM hOld, hNew;
        DWORD_PTR data;
    };
    std::vector<Copy> m_copies;
    std::vector<std::pair<HTREEITEM, HTREEITEM>> m_moves;
    std::vector<std::string> m_renames;

    void CopyItemData(HTREEITEM hOld, HTREEITEM hNew, DWORD_PTR dwData) override
    {
        m_copies.push_back({hOld, hNew, dwData});
        CBaseTreeCtrl::CopyItemData(hOld, hNew, dwData);
    }
    BOOL ItemMoved(HTREEITEM hDrag, HTREEITEM hTarget) override
    {
        m_moves.push_back({hDrag, hTarget});
        return TRUE;
    }
    void RenameItem(HTREEITEM hItem, LPCSTR lpszText, int nFlag) override
    {
        m_renames.push_back(std::string(lpszText) + "/" + std::to_string(nFlag));
        CBaseTreeCtrl::RenameItem(hItem, lpszText, nFlag);
    }
};

class BaseTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.Create(NULL, "Tree test", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 500)));
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, CRect(0, 0, 380, 460), &m_frame, 100));
        EXPECT_EQ(m_tree.GetStyle() & (TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT), 7u) << "buttons, lines and lines at the root";
        // Root (folder): A (folder: A1 file, A2 folder: A2x file), B folder
        // (B1 file, collapsed), F file.
        m_hRoot = Add("Root", TVI_ROOT, &m_folder);
        m_hA = Add("A", m_hRoot, &m_folder);
        m_hA1 = Add("A1", m_hA, &m_file);
        m_hA2 = Add("A2", m_hA, &m_folder2);
        m_hA2x = Add("A2x", m_hA2, &m_file2);
        m_hB = Add("B", m_hRoot, &m_folder);
        m_hB1 = Add("B1", m_hB, &m_file);
        m_hF = Add("F", m_hRoot, &m_file);
        m_tree.Expand(m_hRoot, TVE_EXPAND);
        m_tree.Expand(m_hA, TVE_EXPAND);
        m_tree.Expand(m_hA2, TVE_EXPAND);
    }
    void TearDown() override
    {
        if (::IsWindow(m_frame.GetSafeHwnd()))
            m_frame.DestroyWindow();
        qmtest::PumpMessages();
    }
    HTREEITEM Add(const char* text, HTREEITEM hParent, CBaseTreeNode* pNode)
    {
        HTREEITEM h = m_tree.InsertItem(text, hParent, TVI_LAST);
        m_tree.SetItemData(h, (DWORD_PTR)pNode);
        return h;
    }
    void BeginDrag(HTREEITEM hItem)
    {
        NMTREEVIEWA nm = {};
        nm.hdr.hwndFrom = m_tree.m_hWnd;
        nm.hdr.idFrom = 100;
        nm.hdr.code = TVN_BEGINDRAGA;
        nm.itemNew.hItem = hItem;
        m_frame.SendMessage(WM_NOTIFY, 100, (LPARAM)&nm);
    }
    CPoint PointOn(HTREEITEM hItem)
    {
        CRect rc;
        m_tree.GetItemRect(hItem, &rc, TRUE);
        return rc.CenterPoint();
    }
    void MoveTo(HTREEITEM hItem)
    {
        CPoint pt = PointOn(hItem);
        m_tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    }
    void DropOn(HTREEITEM hItem)
    {
        MoveTo(hItem);
        CPoint pt = PointOn(hItem);
        m_tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    // The labels below an item (depth first), "Label(child, ...)".
    std::string Shape(HTREEITEM hParent)
    {
        std::string out;
        for (HTREEITEM h = m_tree.GetChildItem(hParent); h != NULL; h = m_tree.GetNextSiblingItem(h)) {
            if (!out.empty())
                out += ",";
            out += std::string(m_tree.GetItemText(h));
            if (m_tree.GetChildItem(h) != NULL)
                out += "(" + Shape(h) + ")";
        }
        return out;
    }
    HTREEITEM Child(HTREEITEM hParent, const char* text)
    {
        for (HTREEITEM h = m_tree.GetChildItem(hParent); h != NULL; h = m_tree.GetNextSiblingItem(h))
            if (m_tree.GetItemText(h) == text)
                return h;
        return NULL;
    }

    CFrameWnd m_frame;
    CRecordingTree m_tree;
    CBaseTreeNode m_folder = {1}, m_folder2 = {1}, m_file = {0}, m_file2 = {0};
    HTREEITEM m_hRoot, m_hA, m_hA1, m_hA2, m_hA2x, m_hB, m_hB1, m_hF;
};

} // namespace

TEST_F(BaseTreeTest, FolderItemsAreThoseWhoseRecordSaysSo)
{
    EXPECT_TRUE(m_tree.IsFolderItem(m_hA));
    EXPECT_FALSE(m_tree.IsFolderItem(m_hF));
    HTREEITEM hBare = m_tree.InsertItem("no data", m_hRoot, TVI_LAST);
    EXPECT_FALSE(m_tree.IsFolderItem(hBare)) << "an item without data is no folder";
    EXPECT_FALSE(m_tree.IsFolderItem(NULL));
    m_tree.DeleteBranch(m_hA);
    EXPECT_EQ(Shape(m_hRoot), "B(B1),F,no data");
}

TEST_F(BaseTreeTest, TheFirstLevelCannotBeDragged)
{
    BeginDrag(m_hRoot);
    EXPECT_FALSE(m_tree.IsDragging());
    DropOn(m_hB);
    EXPECT_TRUE(m_tree.m_moves.empty());
    EXPECT_FALSE(m_tree.GetModified());
}

TEST_F(BaseTreeTest, NoDropOnItselfOrIntoItsOwnBranch)
{
    BeginDrag(m_hA);
    ASSERT_TRUE(m_tree.IsDragging());
    EXPECT_EQ(::GetCapture(), m_tree.m_hWnd);
    for (HTREEITEM hTarget : {m_hA, m_hA1, m_hA2, m_hA2x}) {
        MoveTo(hTarget);
        EXPECT_FALSE(m_tree.IsDropAllowed()) << m_tree.GetItemText(hTarget).GetString();
        EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_NO));
    }
    MoveTo(m_hB);
    EXPECT_TRUE(m_tree.IsDropAllowed());
    EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_ARROW));
    DropOn(m_hA2);
    EXPECT_FALSE(m_tree.IsDragging());
    EXPECT_NE(::GetCapture(), m_tree.m_hWnd);
    EXPECT_TRUE(m_tree.m_moves.empty());
    EXPECT_TRUE(m_tree.m_copies.empty());
    EXPECT_EQ(Shape(m_hRoot), "A(A1,A2(A2x)),B(B1),F");
    EXPECT_FALSE(m_tree.GetModified());
}

TEST_F(BaseTreeTest, ABranchDroppedOnAFolderBecomesItsLastChildWithItsData)
{
    BeginDrag(m_hA2);
    DropOn(m_hB);
    EXPECT_EQ(Shape(m_hRoot), "A(A1),B(B1,A2(A2x)),F");
    ASSERT_EQ(m_tree.m_moves.size(), 1u);
    EXPECT_EQ(m_tree.m_moves[0].first, m_hA2);
    EXPECT_EQ(m_tree.m_moves[0].second, m_hB);
    ASSERT_EQ(m_tree.m_copies.size(), 2u) << "the item and its child";
    EXPECT_EQ(m_tree.m_copies[0].data, (DWORD_PTR)&m_folder2);
    EXPECT_EQ(m_tree.m_copies[1].data, (DWORD_PTR)&m_file2);
    HTREEITEM hNew = Child(m_hB, "A2");
    ASSERT_NE(hNew, nullptr);
    EXPECT_EQ(m_tree.GetItemData(hNew), (DWORD_PTR)&m_folder2);
    EXPECT_EQ(m_tree.GetItemData(Child(hNew, "A2x")), (DWORD_PTR)&m_file2);
    EXPECT_EQ(m_tree.GetSelectedItem(), hNew);
    EXPECT_TRUE(m_tree.GetItemState(hNew, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(m_tree.GetModified());
}

TEST_F(BaseTreeTest, AnItemDroppedOnAFileGoesBesideItJustBefore)
{
    // F lies under Root: the copy goes there, before F.
    BeginDrag(m_hA1);
    DropOn(m_hF);
    EXPECT_EQ(Shape(m_hRoot), "A(A2(A2x)),B(B1),A1,F");
    // B1 lies under B (not the dragged item's parent): the copy goes under B.
    m_tree.Expand(m_hB, TVE_EXPAND);
    BeginDrag(m_hA2x);
    DropOn(m_hB1);
    EXPECT_EQ(Shape(m_hRoot), "A(A2),B(A2x,B1),A1,F");
    EXPECT_EQ(m_tree.m_moves.size(), 2u);
}

// Another window takes the mouse in the middle of a drag (a message box, a
// menu, switching programs): the drag ends there with no drop, and the
// next click in the tree moves nothing.
TEST_F(BaseTreeTest, ADragWhoseMouseAnotherWindowTakesEndsWithoutADrop)
{
    BeginDrag(m_hA2);
    ASSERT_TRUE(m_tree.IsDragging());
    MoveTo(m_hB);
    ASSERT_TRUE(m_tree.IsDropAllowed());
    m_frame.SetCapture();
    EXPECT_FALSE(m_tree.IsDragging());
    ::ReleaseCapture();
    // A later click on F, button down and up.
    CPoint pt = PointOn(m_hF);
    m_tree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    m_tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_TRUE(m_tree.m_moves.empty());
    EXPECT_TRUE(m_tree.m_copies.empty());
    EXPECT_EQ(Shape(m_hRoot), "A(A1,A2(A2x)),B(B1),F");
    EXPECT_FALSE(m_tree.GetModified());
    // A new drag works as before.
    BeginDrag(m_hA2);
    DropOn(m_hB);
    EXPECT_EQ(Shape(m_hRoot), "A(A1),B(B1,A2(A2x)),F");
}

// Let go where no item is (out of the tree, over the document beside it,
// or below the last item) after passing over a folder: nothing moves, the
// folder is no longer marked, and the cursor says no drop.
TEST_F(BaseTreeTest, ADragLetGoWhereNoItemIsDropsNothing)
{
    CRect rcClient;
    m_tree.GetClientRect(&rcClient);
    CRect rcLast;
    ASSERT_TRUE(m_tree.GetItemRect(m_hF, &rcLast, FALSE));
    ASSERT_LT(rcLast.bottom + 20, rcClient.bottom);
    const CPoint inside = PointOn(m_hB);
    // The item pressed on to drag it was clicked before.
    m_tree.SelectItem(m_hA2);
    struct Case {
        const char* name;
        CPoint moveTo;    // the last move reported
        CPoint releaseAt; // where the button comes up
    } cases[] = {
        {"out to the right", CPoint(rcClient.right + 150, inside.y), CPoint(rcClient.right + 150, inside.y)},
        {"out above", CPoint(inside.x, -40), CPoint(inside.x, -40)},
        {"below the last item", CPoint(inside.x, rcLast.bottom + 20), CPoint(inside.x, rcLast.bottom + 20)},
        {"let go out with no move reported", inside, CPoint(rcClient.right + 150, inside.y)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginDrag(m_hA2);
        ASSERT_TRUE(m_tree.IsDragging());
        MoveTo(m_hB);
        ASSERT_TRUE(m_tree.IsDropAllowed());
        m_tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.moveTo.x, c.moveTo.y));
        if (c.moveTo != inside) {
            EXPECT_FALSE(m_tree.IsDropAllowed());
            EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_NO));
            EXPECT_EQ(m_tree.GetDropHilightItem(), nullptr);
        }
        m_tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.releaseAt.x, c.releaseAt.y));
        EXPECT_FALSE(m_tree.IsDragging());
        EXPECT_TRUE(m_tree.m_moves.empty());
        EXPECT_TRUE(m_tree.m_copies.empty());
        EXPECT_EQ(Shape(m_hRoot), "A(A1,A2(A2x)),B(B1),F");
        EXPECT_FALSE(m_tree.GetModified());
    }
    // Back over the folder, the drop goes there.
    BeginDrag(m_hA2);
    MoveTo(m_hF);
    m_tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rcClient.right + 150, inside.y));
    DropOn(m_hB);
    EXPECT_EQ(Shape(m_hRoot), "A(A1),B(B1,A2(A2x)),F");
}

// Escape pressed in the middle of a drag ends it: the button let go over a
// folder afterwards moves nothing, and the tree's keys work again. The
// focus was elsewhere when the drag began (the press that starts a drag
// does not give the tree the focus).
TEST_F(BaseTreeTest, EscapeEndsADragWithoutADrop)
{
    m_frame.ShowWindow(SW_SHOW);
    ASSERT_TRUE(qmtest::PumpUntilForeground(m_frame.GetSafeHwnd()));
    m_frame.SetFocus();
    ASSERT_NE(::GetFocus(), m_tree.m_hWnd);
    m_tree.SelectItem(m_hA2);
    BeginDrag(m_hA2);
    EXPECT_EQ(::GetFocus(), m_tree.m_hWnd) << "the dragging tree takes the keys";
    MoveTo(m_hB);
    ASSERT_TRUE(m_tree.IsDropAllowed());
    qmtest::SendChord({VK_ESCAPE});
    qmtest::PumpUntil([&] { return !m_tree.IsDragging(); });
    EXPECT_FALSE(m_tree.IsDragging()) << "Escape left the drag going";
    EXPECT_NE(::GetCapture(), m_tree.m_hWnd);
    DropOn(m_hB);
    EXPECT_TRUE(m_tree.m_moves.empty());
    EXPECT_TRUE(m_tree.m_copies.empty());
    EXPECT_EQ(Shape(m_hRoot), "A(A1,A2(A2x)),B(B1),F");
    EXPECT_FALSE(m_tree.GetModified());
    // Escape with no drag is the tree's as before, and a new drag works.
    qmtest::SendChord({VK_ESCAPE});
    qmtest::PumpMessages();
    BeginDrag(m_hA2);
    DropOn(m_hB);
    EXPECT_EQ(Shape(m_hRoot), "A(A1),B(B1,A2(A2x)),F");
}

// A tree longer than its window: holding a dragged item in the bottom row
// scrolls the tree down until a folder out of view shows, and the item is
// dropped there; the top row scrolls back up. Elsewhere nothing scrolls.
TEST_F(BaseTreeTest, ADragNearTheTopOrBottomEdgeScrollsTheTree)
{
    for (int i = 0; i < 40; ++i)
        Add(("N" + std::to_string(i)).c_str(), m_hRoot, &m_file);
    HTREEITEM hZ = Add("Z", m_hRoot, &m_folder);
    CRect rcClient;
    m_tree.GetClientRect(&rcClient);
    auto inView = [&](HTREEITEM hItem) {
        CRect rc;
        return m_tree.GetItemRect(hItem, &rc, TRUE) && rc.top >= rcClient.top && rc.bottom <= rcClient.bottom;
    };
    ASSERT_FALSE(inView(hZ)) << "the last folder starts out of view";
    const int x = PointOn(m_hA).x;
    BeginDrag(m_hA1);
    ASSERT_TRUE(m_tree.IsDragging());
    // In the middle nothing scrolls.
    MoveTo(m_hB);
    qmtest::PumpFor(400);
    EXPECT_EQ(m_tree.GetFirstVisibleItem(), m_hRoot);
    m_tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, rcClient.bottom - 2));
    EXPECT_TRUE(qmtest::PumpUntil([&] { return inView(hZ); }, 20000)) << "the tree did not scroll down";
    MoveTo(hZ);
    const HTREEITEM hTop = m_tree.GetFirstVisibleItem();
    qmtest::PumpFor(400);
    EXPECT_EQ(m_tree.GetFirstVisibleItem(), hTop) << "off the edge rows the scrolling stops";
    DropOn(hZ);
    EXPECT_FALSE(m_tree.IsDragging());
    ASSERT_NE(Child(hZ, "A1"), nullptr) << "the item went into the folder scrolled to";
    EXPECT_EQ(Child(m_hA, "A1"), nullptr);

    BeginDrag(Child(hZ, "A1"));
    m_tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, rcClient.top + 2));
    EXPECT_TRUE(qmtest::PumpUntil([&] { return inView(m_hA); }, 20000)) << "the tree did not scroll up";
    DropOn(m_hA);
    EXPECT_NE(Child(m_hA, "A1"), nullptr);
}

TEST_F(BaseTreeTest, HoveringOverAFolderWhileDraggingExpandsItAfter800ms)
{
    ASSERT_FALSE(m_tree.GetItemState(m_hB, TVIS_EXPANDED) & TVIS_EXPANDED);
    BeginDrag(m_hF);
    MoveTo(m_hB);
    // Half the hover time: the check is that the folder has not opened yet.
    qmtest::PumpFor(400);
    EXPECT_FALSE(m_tree.GetItemState(m_hB, TVIS_EXPANDED) & TVIS_EXPANDED) << "not yet";
    qmtest::PumpUntil([&] { return (m_tree.GetItemState(m_hB, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; });
    EXPECT_TRUE(m_tree.GetItemState(m_hB, TVIS_EXPANDED) & TVIS_EXPANDED);
    DropOn(m_hB);
}

TEST_F(BaseTreeTest, LabelsOfFoldersOnlyAreEditedAndAnEmptyNameChangesNothing)
{
    m_frame.ShowWindow(SW_SHOW);
    m_tree.SetFocus();
    EXPECT_EQ(m_tree.EditLabel(m_hRoot), nullptr) << "the first root item";
    EXPECT_EQ(m_tree.EditLabel(m_hF), nullptr) << "a file";

    CEdit* pEdit = m_tree.EditLabel(m_hB);
    ASSERT_NE(pEdit, nullptr);
    HWND hEdit = pEdit->GetSafeHwnd();
    ::SetWindowTextA(hEdit, "");
    m_tree.SendMessage(TVM_ENDEDITLABELNOW, FALSE, 0);
    qmtest::PumpMessages();
    EXPECT_TRUE(m_tree.m_renames.empty());
    EXPECT_EQ(std::string(m_tree.GetItemText(m_hB)), "B");

    pEdit = m_tree.EditLabel(m_hB);
    ASSERT_NE(pEdit, nullptr);
    ::SetWindowTextA(pEdit->GetSafeHwnd(), "Renamed");
    m_tree.SendMessage(TVM_ENDEDITLABELNOW, FALSE, 0);
    qmtest::PumpMessages();
    EXPECT_EQ(m_tree.m_renames, (std::vector<std::string>{"Renamed/1"}));
    EXPECT_EQ(std::string(m_tree.GetItemText(m_hB)), "Renamed");
}

// F2 pressed in the tree renames the selected folder, also where the frame
// has a shortcut on F2 (the editor's Next Bookmark): the tree takes the key
// before the frame's shortcuts see it, and so does the label box the keys
// typed into it. Ctrl+F2 on the tree is still the frame's.
TEST_F(BaseTreeTest, F2AndTheKeysOfALabelEditGoToTheTreeBeforeTheFramesShortcuts)
{
    ACCEL accels[] = {{FVIRTKEY, VK_F2, 40001}, {FVIRTKEY | FCONTROL, VK_F2, 40002}, {FVIRTKEY | FCONTROL, 'V', 40003}};
    HACCEL hAccel = ::CreateAcceleratorTableA(accels, 3);
    ASSERT_NE(hAccel, nullptr);
    std::vector<WORD> shortcuts;
    // The program's message loop: the windows from the focus up to the
    // frame translate first, then the frame's shortcut table.
    auto translate = [&](MSG* pMsg) {
        if (CWnd::WalkPreTranslateTree(m_frame.GetSafeHwnd(), pMsg))
            return true;
        if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
            ::TranslateAcceleratorA(m_frame.GetSafeHwnd(), hAccel, pMsg)) {
            shortcuts.push_back((WORD)pMsg->wParam);
            return true;
        }
        return false;
    };
    m_frame.ShowWindow(SW_SHOW);
    ASSERT_TRUE(qmtest::PumpUntilForeground(m_frame.GetSafeHwnd()));
    m_tree.SetFocus();
    m_tree.SelectItem(m_hB);
    qmtest::SendChord({VK_F2});
    EXPECT_TRUE(qmtest::PumpUntilTranslated([&] { return m_tree.GetEditControl() != nullptr; }, translate))
        << "F2 started no label edit";
    qmtest::PumpUntilTranslated([] { return false; }, translate, 300);
    EXPECT_TRUE(shortcuts.empty()) << "the frame's F2 ran as well";

    // The label box takes the keys typed into it, shortcuts of the frame
    // or not: Ctrl+V pastes the name, Enter ends the edit.
    ASSERT_TRUE(::OpenClipboard(m_frame.GetSafeHwnd()));
    ::EmptyClipboard();
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, 7);
    memcpy(::GlobalLock(hText), "Pasted", 7);
    ::GlobalUnlock(hText);
    ::SetClipboardData(CF_TEXT, hText);
    ::CloseClipboard();
    qmtest::SendChord({VK_CONTROL, 'V'});
    qmtest::SendChord({VK_RETURN});
    qmtest::PumpUntilTranslated([&] { return m_tree.GetEditControl() == nullptr; }, translate);
    qmtest::PumpUntilTranslated([] { return false; }, translate, 300);
    EXPECT_TRUE(shortcuts.empty()) << "the frame's Ctrl+V ran instead of the paste";
    EXPECT_EQ(std::string(m_tree.GetItemText(m_hB)), "Pasted");
    if (m_tree.GetEditControl() != nullptr)
        m_tree.SendMessage(TVM_ENDEDITLABELNOW, TRUE, 0);
    qmtest::PumpMessages();

    m_tree.SetFocus();
    qmtest::SendChord({VK_CONTROL, VK_F2});
    qmtest::PumpUntilTranslated([&] { return !shortcuts.empty(); }, translate);
    EXPECT_EQ(shortcuts.size(), 1u) << "Ctrl+F2 is the frame's";
    ::DestroyAcceleratorTable(hAccel);
}
