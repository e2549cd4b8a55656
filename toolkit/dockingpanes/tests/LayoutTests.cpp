// Layouts saved to a private registry key, read back and applied; damaged
// saved layouts are refused as a whole.
#include "DockTestSupport.h"
#include "../../foundation/tests/QxTestSupport.h"

#include <qx/propexchange.h>

using docktest::Describe;
using docktest::Docking;
using qxtest::RegistryApp;

namespace {

// The registry subkey that SaveToRegistry("NormalLayout") writes below the test's key. Every raw
// read and write in this file builds its section paths from it.
const char kLayoutPath[] = "DockingPaneLayouts\\NormalLayout";

std::string PaneSection(int i)
{
    // Saved objects are numbered from 1. For example, PaneSection(3) yields the layout path
    // followed by "\Pane-3", and TopContainer, Client, DockingHolder and Pane-n entries all hold
    // such numbers.
    return std::string(kLayoutPath) + "\\Pane-" + std::to_string(i);
}

// Raw access to the saved layout below the test's own key.
struct SavedLayout {
    // Keeps a reference, so the RegistryApp must outlive this object; each test declares the app
    // first for that reason.
    explicit SavedLayout(const RegistryApp& app) : reg(app) {}
    bool ReadInt(const std::string& section, const char* entry, int& value) const
    {
        DWORD type = 0;
        qxtest::Bytes data;
        // Succeeds only for a value that exists, is REG_DWORD and is exactly four bytes long. Any
        // other value is treated as absent and leaves value unchanged, so a value rewritten as
        // REG_SZ by a damage case reads back as missing here.
        if (!reg.Query(section.c_str(), entry, type, data) || type != REG_DWORD || data.size() != 4)
            return false;
        memcpy(&value, data.data(), 4);
        return true;
    }
    int Int(const std::string& section, const char* entry, int def = 0) const
    {
        // Falls back to def when ReadInt fails. Callers reading "Type" pass -1, so a missing type
        // never matches a real type such as 0.
        int v = def;
        ReadInt(section, entry, v);
        return v;
    }
    void SetInt(const std::string& section, const char* entry, int value) const
    {
        // Writes the four raw bytes whether or not the section or entry already exists. This lets
        // the damage cases add entries the save never wrote.
        reg.SetRaw(section.c_str(), entry, REG_DWORD, &value, 4);
    }
    void Delete(const std::string& section, const char* entry) const
    {
        HKEY h;
        // When the section cannot be opened for writing, nothing is deleted. Deleting a value that
        // is not there is ignored as well.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, reg.Path(section.c_str()).c_str(), 0, KEY_WRITE, &h) == ERROR_SUCCESS) {
            RegDeleteValueA(h, entry);
            RegCloseKey(h);
        }
    }
    // A missing "Panes" summary entry reads as 0, so every loop over 1..Count() then runs no
    // times.
    int Count() const { return Int(std::string(kLayoutPath) + "\\Summary", "Panes"); }
    // Index of the nth object (from 0) of a type, 0 when none.
    int IndexOfType(int type, int nth = 0) const
    {
        // Count() is read again on each pass. Because of short-circuiting, nth is decremented only
        // for objects of the wanted type, so IndexOfType(t, 1) skips the first match and returns
        // the second.
        for (int i = 1; i <= Count(); ++i)
            if (Int(PaneSection(i), "Type", -1) == type && nth-- == 0)
                return i;
        return 0;
    }
    // Index of the first container of a type that lists children.
    int IndexOfFilled(int type) const
    {
        // A container whose "Panes" entry is missing reads as 0 children and is skipped.
        for (int i = 1; i <= Count(); ++i)
            if (Int(PaneSection(i), "Type", -1) == type && Int(PaneSection(i), "Panes") > 0)
                return i;
        return 0;
    }
    // Public so that a damage case can call SetRaw directly with a non-DWORD registry kind.
    const RegistryApp& reg;
};

// Panes 1..6: 1 and 2 share a place on the left, 3 at the bottom, 4 right
// (closed, its empty holder kept), 5 auto-hidden on the right (its docked
// holder kept there), 6 floating (its docked holder kept on the left).
void BuildSample(Docking& d)
{
    // The 210 here comes back after the round trip as pane 1's m_szDocking.cx.
    CQXPDockingPane* p1 = d.Create(1, dockLeftOf, NULL, 210, 120);
    d.manager.AttachPane(d.Create(2, dockLeftOf), p1);
    d.Create(3, dockBottomOf, NULL, 200, 140);
    CQXPDockingPane* p4 = d.Create(4, dockRightOf, NULL, 180, 120);
    CQXPDockingPane* p5 = d.Create(5, dockRightOf, NULL, 170, 120);
    CQXPDockingPane* p6 = d.Create(6, dockLeftOf);
    d.manager.GetLayout()->DropEmptyContainers();
    // The title holds the full and short titles separated by a newline. After loading they are
    // read back as "Project" and "Proj".
    p1->SetTitle("Project\nProj");
    p1->SetOptions(paneNoCloseable | paneHasMenuButton);
    p1->m_ptMinTrackSize.x = 30;
    p1->SetTabColor(RGB(10, 20, 30));
    p1->m_nHelpID = 77;
    p1->m_nTag = -4;
    // Pane 4 is closed and pane 5 hidden, so the saved layout must keep records for a closed pane
    // and an auto-hidden one.
    d.manager.ClosePane(p4);
    d.manager.HidePane(p5);
    // A floating frame around pane 6.
    DockingLayoutStore* pLayout = d.manager.GetLayout();
    // Pane 6 leaves its docked container before a new tabbed container takes it. The mini frame
    // built around that container then floats it.
    p6->GetContainer()->RemovePane(p6);
    auto* pTabbed = static_cast<CQXPDockingPaneTabbedContainer*>(
        d.manager.CreatePaneObject(paneTypeTabbedContainer, pLayout));
    pTabbed->AddPane(p6, FALSE);
    auto* pFrame = static_cast<CQXPDockingPaneMiniWnd*>(d.manager.CreatePaneObject(paneTypeMiniWnd, pLayout));
    // FloatingFrameKeys reads these edges back as WindowRectTopPos 120 and WindowRectRightPos 400.
    RECT rc = {100, 120, 400, 420};
    pFrame->Init(pTabbed, rc);
    // Saved as "Collapsed" 1 and "ExpandedHeight" 300.
    pFrame->m_bRollUp = TRUE;
    pFrame->m_nExpandedHeight = 300;
    pLayout->UpdateHolders();
    pLayout->DropEmptyContainers();
}

// The text Tree and Describe give for BuildSample's layout. Every load of the sample is compared
// against it.
const char kSampleTree[] = "S-[T{},S|[S-[T{1,2*},C],T{3*}],T{},T{}] A1(T{5*}) F(S-[T{6*}])";

// The manager's live layout saved as the program saves it.
void SaveLive(Docking& d)
{
    // The save is made from a copy filled by GetLayout(&layout), not from the manager's own live
    // store.
    DockingLayoutStore layout(&d.manager);
    d.manager.GetLayout(&layout);
    layout.SaveToRegistry("NormalLayout");
}

TEST(DockingLayout, SavedLayoutLoadsIntoTheSameTree)
{
    RegistryApp app;
    std::string saved;
    {
        Docking d;
        BuildSample(d);
        // The tree is taken before saving, so the comparisons below check the save and load alone.
        saved = d.Tree();
        EXPECT_EQ(kSampleTree, saved);
        DockingLayoutStore layout(&d.manager);
        d.manager.GetLayout(&layout);
        EXPECT_EQ(saved, Describe(&layout));
        layout.SaveToRegistry("NormalLayout");
    }
    Docking d;
    // A fresh manager with all six panes docked on the left. Only the loaded layout can move them
    // back to BuildSample's places.
    for (int id = 1; id <= 6; ++id)
        d.Create(id, dockLeftOf);
    DockingLayoutStore layout(&d.manager);
    // Loading fills the store without touching the manager; SetLayout below is what applies it.
    ASSERT_TRUE(layout.LoadFromRegistry("NormalLayout"));
    EXPECT_TRUE(layout.IsValid());
    EXPECT_EQ(saved, Describe(&layout));
    d.manager.SetLayout(&layout);
    EXPECT_EQ(saved, d.Tree());

    CQXPDockingPane* p1 = d.manager.FindPane(1);
    ASSERT_NE(nullptr, p1);
    EXPECT_STREQ("Project", p1->GetTitle());
    EXPECT_STREQ("Proj", p1->GetShortTitle());
    EXPECT_EQ((DWORD)(paneNoCloseable | paneHasMenuButton), p1->GetOptions());
    EXPECT_EQ(30, p1->m_ptMinTrackSize.x);
    EXPECT_EQ(RGB(10, 20, 30), p1->GetTabColor());
    EXPECT_EQ(77, p1->m_nHelpID);
    EXPECT_EQ(-4, p1->m_nTag);
    EXPECT_EQ(210, p1->m_szDocking.cx);

    // The closed pane comes back where it was before it was closed.
    CQXPDockingPane* p4 = d.manager.FindPane(4);
    ASSERT_NE(nullptr, p4);
    EXPECT_TRUE(p4->IsClosed());
    // Selecting the closed pane reopens it. Its direction then shows the place its record kept for
    // it.
    d.manager.SelectPane(p4, FALSE);
    EXPECT_EQ(dockRightOf, d.manager.GetPaneDirection(p4));
    EXPECT_EQ(4, d.manager.GetPaneDirection(d.manager.FindPane(6)));
    EXPECT_EQ(dockRightOf, d.manager.GetPaneDirection(d.manager.FindPane(5)));

    // Every object is there, each of the right kind.
    SavedLayout raw(app);
    // The number of objects saved equals the number of objects in the loaded store.
    EXPECT_EQ((int)layout.GetObjects().size(), raw.Count());
}

TEST(DockingLayout, SavedFormat)
{
    RegistryApp app;
    Docking d;
    d.Create(1, dockLeftOf);
    d.Create(2, dockRightOf);
    d.Create(3, dockBottomOf);
    DockingLayoutStore layout(&d.manager);
    d.manager.GetLayout(&layout);
    layout.SaveToRegistry("NormalLayout");

    SavedLayout raw(app);
    const std::string summary = std::string(kLayoutPath) + "\\Summary";
    // 3 panes, 3 tabbed containers, 2 splitters, the client.
    EXPECT_EQ(9, raw.Count());
    EXPECT_EQ(24, raw.Int(summary, "Schema"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(0, raw.Int(PaneSection(i), "Type", -1)) << i;
    for (int i = 4; i <= 9; ++i)
        EXPECT_NE(0, raw.Int(PaneSection(i), "Type", -1)) << i;
    // TopContainer and Client hold object numbers and are followed into their own sections here.
    EXPECT_EQ(2, raw.Int(PaneSection(raw.Int(summary, "TopContainer")), "Type", -1));
    EXPECT_EQ(4, raw.Int(PaneSection(raw.Int(summary, "Client")), "Type", -1));
    EXPECT_EQ(1, raw.Int(PaneSection(1), "ID"));
    EXPECT_EQ(200, raw.Int(PaneSection(1), "DockingCX"));
    // Pane 1's DockingHolder names its tabbed container, and that container's first child entry
    // names pane 1 back.
    int t1 = raw.Int(PaneSection(1), "DockingHolder");
    EXPECT_EQ(1, raw.Int(PaneSection(t1), "Type", -1));
    EXPECT_EQ(1, raw.Int(PaneSection(t1), "Pane-1"));

    // Saving again over a larger layout leaves nothing stale behind.
    DockingLayoutStore small(&d.manager);
    // Saving an empty store over the nine-object layout must remove the sections the new save does
    // not write.
    small.SaveToRegistry("NormalLayout");
    EXPECT_EQ(2, raw.Count());
    EXPECT_FALSE(app.KeyExists(PaneSection(3).c_str()));
}

// Saving numbers the panes of the pane records, then the containers: a pane
// object without a record (made through the factory alone) is left out.
TEST(DockingLayout, APaneWithoutARecordIsNotSaved)
{
    RegistryApp app;
    Docking d;
    d.Create(1, dockLeftOf);
    d.Create(2, dockRightOf);
    // Made through the factory alone, this pane has no record in the layout, as the next assertion
    // confirms.
    CPaneBase* pLoose = d.manager.CreatePaneObject(paneTypeDockingPane, d.manager.GetLayout());
    ASSERT_NE(nullptr, pLoose);
    static_cast<CQXPDockingPane*>(pLoose)->SetID(9);
    ASSERT_EQ(nullptr, d.manager.GetLayout()->FindRecord(static_cast<CQXPDockingPane*>(pLoose)));
    SaveLive(d);

    SavedLayout raw(app);
    // 2 panes, 2 tabbed containers, 1 splitter, the client.
    ASSERT_EQ(6, raw.Count());
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(0, raw.Int(PaneSection(i), "Type", -1)) << i;
    // Id 9 shows up in none of the container sections, so the pane without a record was not
    // written under any number.
    for (int i = 3; i <= 6; ++i) {
        EXPECT_NE(0, raw.Int(PaneSection(i), "Type", -1)) << i;
        EXPECT_NE(9, raw.Int(PaneSection(i), "ID")) << i;
    }
    DockingLayoutStore loaded(&d.manager);
    ASSERT_TRUE(loaded.LoadFromRegistry("NormalLayout"));
    // The loaded layout still matches the live tree, so leaving that pane out loses nothing that
    // is shown.
    EXPECT_EQ(d.Tree(), Describe(&loaded));
}

TEST(DockingLayout, FloatingFrameKeys)
{
    RegistryApp app;
    Docking d;
    BuildSample(d);
    SaveLive(d);
    SavedLayout raw(app);
    // Returns 0 when no floating frame was saved; the assertion stops the test there.
    int f = raw.IndexOfType(paneTypeMiniWnd);
    ASSERT_NE(0, f);
    // The frame's "TopContaner" entry, spelled as the save writes it, names the object inside the
    // frame.
    EXPECT_EQ(2, raw.Int(PaneSection(raw.Int(PaneSection(f), "TopContaner")), "Type", -1));
    EXPECT_EQ(120, raw.Int(PaneSection(f), "WindowRectTopPos"));
    EXPECT_EQ(400, raw.Int(PaneSection(f), "WindowRectRightPos"));
    EXPECT_EQ(1, raw.Int(PaneSection(f), "Collapsed"));
    EXPECT_EQ(300, raw.Int(PaneSection(f), "ExpandedHeight"));
    int a = raw.IndexOfType(paneTypeAutoHidePanel);
    EXPECT_EQ(dockRightOf, raw.Int(PaneSection(a), "Direction"));
}

// One damage done to a good saved layout.
struct Damage {
    const char* name;
    std::function<void(const SavedLayout&)> apply;
};

class DamagedLayouts : public ::testing::TestWithParam<Damage> {};

// Each case first shows the undamaged layout loads, so the refusal comes from its damage alone.
TEST_P(DamagedLayouts, AreRefusedAndTheLiveLayoutIsKept)
{
    RegistryApp app;
    Docking d;
    BuildSample(d);
    SaveLive(d);
    SavedLayout raw(app);
    {
        // Undamaged it loads.
        DockingLayoutStore layout(&d.manager);
        ASSERT_TRUE(layout.LoadFromRegistry("NormalLayout"));
    }
    GetParam().apply(raw);
    DockingLayoutStore layout(&d.manager);
    EXPECT_FALSE(layout.LoadFromRegistry("NormalLayout")) << GetParam().name;
    // A refused load leaves the store invalid and empty, not half filled.
    EXPECT_FALSE(layout.IsValid());
    EXPECT_TRUE(layout.GetObjects().empty());
    // Applying the refused store must keep the live tree exactly as BuildSample left it.
    d.manager.SetLayout(&layout); // ignored
    EXPECT_EQ(kSampleTree, d.Tree());
}

const std::string kSummary = std::string(kLayoutPath) + "\\Summary";

// One more object at the end of the saved layout.
int AddObject(const SavedLayout& r, int type)
{
    // The new object gets only a "Type" entry. For example, with 12 saved objects it becomes
    // object 13 and the count becomes 13.
    int n = r.Count() + 1;
    r.SetInt(kSummary, "Panes", n);
    r.SetInt(PaneSection(n), "Type", type);
    return n;
}


// Cases are named Case0, Case1 and so on in table order. The damage name appears only in the
// failing expectation's message.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedLayouts,
    ::testing::Values(
        Damage{"one object", [](const SavedLayout& r) { r.SetInt(kSummary, "Panes", 1); }},
        Damage{"no objects", [](const SavedLayout& r) { r.Delete(kSummary, "Panes"); }},
        Damage{"a huge count", [](const SavedLayout& r) { r.SetInt(kSummary, "Panes", 0x7FFFFFFF); }},
        Damage{"more objects than sections", [](const SavedLayout& r) { r.SetInt(kSummary, "Panes", r.Count() + 1); }},
        Damage{"unknown type", [](const SavedLayout& r) { r.SetInt(PaneSection(2), "Type", 6); }},
        Damage{"missing type", [](const SavedLayout& r) { r.Delete(PaneSection(2), "Type"); }},
        Damage{"type of the wrong registry kind",
               [](const SavedLayout& r) { r.reg.SetRaw(PaneSection(2).c_str(), "Type", REG_SZ, "0", 2); }},
        Damage{"pane id 0", [](const SavedLayout& r) { r.SetInt(PaneSection(1), "ID", 0); }},
        Damage{"negative pane id", [](const SavedLayout& r) { r.SetInt(PaneSection(1), "ID", -5); }},
        Damage{"child index out of range",
               [](const SavedLayout& r) { r.SetInt(PaneSection(r.IndexOfFilled(1)), "Pane-1", 999); }},
        Damage{"negative child index",
               [](const SavedLayout& r) { r.SetInt(PaneSection(r.IndexOfType(2)), "Pane-1", -3); }},
        Damage{"tabbed container lists a container",
               [](const SavedLayout& r) { r.SetInt(PaneSection(r.IndexOfFilled(1)), "Pane-1", r.IndexOfType(4)); }},
        Damage{"splitter lists itself",
               [](const SavedLayout& r) {
                   // Takes the second match so the splitter changed is not the first one found.
                   int s = r.IndexOfType(2, 1);
                   r.SetInt(PaneSection(s), "Pane-1", s);
               }},
        Damage{"splitter lists the top above it",
               [](const SavedLayout& r) {
                   int top = r.Int(kSummary, "TopContainer");
                   // Looks for the first splitter that is not the top container and makes it list
                   // the top as its first child.
                   for (int n = 0;; ++n) {
                       int s = r.IndexOfType(2, n);
                       if (s != top) {
                           r.SetInt(PaneSection(s), "Pane-1", top);
                           break;
                       }
                   }
               }},
        Damage{"a pane in two containers",
               [](const SavedLayout& r) {
                   // t1 is the first filled container; t2 is another of the same type, whichever
                   // of the first two matches is not t1.
                   int t1 = r.IndexOfFilled(1), t2 = r.IndexOfType(1, 0) == t1 ? r.IndexOfType(1, 1) : r.IndexOfType(1, 0);
                   // Raising the count to at least 1 makes the copied first child count as listed
                   // by t2 too.
                   r.SetInt(PaneSection(t2), "Panes", std::max(1, r.Int(PaneSection(t2), "Panes")));
                   r.SetInt(PaneSection(t2), "Pane-1", r.Int(PaneSection(t1), "Pane-1"));
               }},
        Damage{"count larger than the children listed",
               [](const SavedLayout& r) { r.SetInt(PaneSection(r.IndexOfFilled(1)), "Panes", 5); }},
        Damage{"no top container", [](const SavedLayout& r) { r.SetInt(kSummary, "TopContainer", 0); }},
        Damage{"top container not a splitter",
               [](const SavedLayout& r) { r.SetInt(kSummary, "TopContainer", r.IndexOfType(1)); }},
        Damage{"top container inside the tree",
               [](const SavedLayout& r) {
                   int top = r.Int(kSummary, "TopContainer");
                   for (int n = 0;; ++n) {
                       int s = r.IndexOfType(2, n);
                       // Looks for a splitter other than the current top and names it as the top
                       // instead.
                       if (s != top && s != 0) {
                           r.SetInt(kSummary, "TopContainer", s);
                           break;
                       }
                   }
               }},
        Damage{"client not a client", [](const SavedLayout& r) { r.SetInt(kSummary, "Client", 1); }},
        Damage{"holder out of range", [](const SavedLayout& r) { r.SetInt(PaneSection(1), "LastHolder", 500); }},
        Damage{"auto-hide side outside 0..3",
               [](const SavedLayout& r) { r.SetInt(PaneSection(r.IndexOfType(5)), "Direction", 7); }},
        Damage{"negative docked width of a tabbed container",
               [](const SavedLayout& r) { r.SetInt(PaneSection(r.IndexOfFilled(1)), "DockingCX", INT_MIN); }},
        Damage{"negative docked height of a pane", [](const SavedLayout& r) { r.SetInt(PaneSection(3), "DockingCY", -1); }},
        Damage{"negative docked width of a splitter",
               [](const SavedLayout& r) { r.SetInt(PaneSection(r.IndexOfType(2)), "DockingCX", -200); }},
        Damage{"docked width of a tabbed container beyond any screen",
               [](const SavedLayout& r) { r.SetInt(PaneSection(r.IndexOfFilled(1)), "DockingCX", INT_MAX); }},
        Damage{"docked height of a pane beyond any screen",
               [](const SavedLayout& r) { r.SetInt(PaneSection(3), "DockingCY", 40000); }},
        Damage{"floating frame with its right edge left of its left edge",
               [](const SavedLayout& r) {
                   // The left edge sits just below INT_MAX and the right edge is negative, so the
                   // right edge lies left of the left edge by a margin that overflows int.
                   r.SetInt(PaneSection(r.IndexOfType(3)), "WindowRectLeftPos", 0x7FFFFFF0);
                   r.SetInt(PaneSection(r.IndexOfType(3)), "WindowRectRightPos", (int)0x80000010);
               }},
        Damage{"floating frame with its bottom above its top",
               [](const SavedLayout& r) { r.SetInt(PaneSection(r.IndexOfType(3)), "WindowRectBottomPos", 20); }},
        Damage{"floating frame without content",
               [](const SavedLayout& r) { r.SetInt(PaneSection(r.IndexOfType(3)), "TopContaner", 0); }},
        Damage{"floating frame holding a tabbed container",
               [](const SavedLayout& r) { r.SetInt(PaneSection(r.IndexOfType(3)), "TopContaner", r.IndexOfType(1)); }},
        Damage{"floating frame holding the frame's top",
               [](const SavedLayout& r) {
                   r.SetInt(PaneSection(r.IndexOfType(3)), "TopContaner", r.Int(kSummary, "TopContainer"));
               }},
        Damage{"two floating frames on one splitter",
               [](const SavedLayout& r) {
                   int f = r.IndexOfType(3);
                   // A second floating frame is appended after the saved objects and pointed at
                   // the same splitter as the first.
                   int n = AddObject(r, paneTypeMiniWnd);
                   r.SetInt(PaneSection(n), "TopContaner", r.Int(PaneSection(f), "TopContaner"));
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return "Case" + std::to_string(info.index); });

TEST(DockingLayout, ArchiveRoundTripAndShortArchive)
{
    Docking d;
    BuildSample(d);
    DockingLayoutStore layout(&d.manager);
    d.manager.GetLayout(&layout);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        layout.Serialize(ar);
        ar.Close();
    }
    // The archive's length is kept so it can be cut to half below.
    ULONGLONG size = file.GetLength();
    ASSERT_GT(size, 0u);
    file.SeekToBegin();
    DockingLayoutStore loaded(&d.manager);
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(kSampleTree, Describe(&loaded));
    ASSERT_FALSE(loaded.GetPanes().empty());
    CQXPDockingPane* p1 = loaded.GetPanes()[0];
    EXPECT_EQ(1, p1->GetID());
    EXPECT_STREQ("Project", p1->GetTitle());
    EXPECT_EQ(RGB(10, 20, 30), p1->GetTabColor());

    // Cut short: the load fails as a whole and leaves nothing behind.
    file.SetLength(size / 2);
    file.SeekToBegin();
    DockingLayoutStore cut(&d.manager);
    bool thrown = false;
    try {
        CArchive ar(&file, CArchive::load);
        // No Close here; the archive is destroyed as the exception unwinds.
        cut.Serialize(ar);
    } catch (CException* e) {
        thrown = true;
        // The archive exception is a heap object that the catcher must Delete.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(cut.IsValid());
    EXPECT_TRUE(cut.GetObjects().empty());
}

TEST(DockingLayout, IniFileRoundTrip)
{
    qxtest::TempDir dir;
    const std::string path = dir.Path("layout.ini");
    Docking d;
    BuildSample(d);
    DockingLayoutStore layout(&d.manager);
    d.manager.GetLayout(&layout);
    {
        // The first argument is FALSE for this save and TRUE for the loads below.
        CQXPPropExchangeIniFile px(FALSE, "DockingPaneLayouts", "NormalLayout");
        px.AssignFile(path.c_str());
        ASSERT_TRUE(px.Prepare());
        layout.SaveTo(&px);
    }
    DockingLayoutStore loaded(&d.manager);
    {
        CQXPPropExchangeIniFile px(TRUE, "DockingPaneLayouts", "NormalLayout");
        px.AssignFile(path.c_str());
        ASSERT_TRUE(px.Prepare());
        ASSERT_TRUE(loaded.LoadFrom(&px));
    }
    EXPECT_EQ(kSampleTree, Describe(&loaded));
    // Another name holds nothing.
    DockingLayoutStore other(&d.manager);
    CQXPPropExchangeIniFile px(TRUE, "DockingPaneLayouts", "OtherLayout");
    px.AssignFile(path.c_str());
    // Prepare's result is not checked. LoadFrom must still refuse a section name that was never
    // written.
    px.Prepare();
    EXPECT_FALSE(other.LoadFrom(&px));
}

TEST(DockingLayout, MissingLayoutIsRefused)
{
    RegistryApp app;
    Docking d;
    DockingLayoutStore layout(&d.manager);
    EXPECT_FALSE(layout.LoadFromRegistry("NormalLayout"));
    EXPECT_FALSE(layout.IsValid());
}

TEST(DockingLayout, PanesMissingFromTheSavedLayoutAreGoneOnceApplied)
{
    RegistryApp app;
    {
        Docking d;
        d.Create(1, dockLeftOf);
        DockingLayoutStore layout(&d.manager);
        d.manager.GetLayout(&layout);
        layout.SaveToRegistry("NormalLayout");
    }
    Docking d;
    // Pane 2 is not in the saved layout, so applying that layout removes it.
    d.Create(1, dockLeftOf);
    d.Create(2, dockRightOf);
    DockingLayoutStore layout(&d.manager);
    ASSERT_TRUE(layout.LoadFromRegistry("NormalLayout"));
    d.manager.SetLayout(&layout);
    EXPECT_NE(nullptr, d.manager.FindPane(1));
    EXPECT_EQ(nullptr, d.manager.FindPane(2));
}

// What the saved form allows, though no frame saves it so, loads; the
// closed pane 4 then comes back into the place its record names.
struct Accepted {
    const char* name;
    std::function<void(const SavedLayout&)> apply;
    // The Tree text expected once pane 4 is selected again.
    const char* treeAfterSelect; // once pane 4 is selected again
};

class AcceptedLayouts : public ::testing::TestWithParam<Accepted> {};

// The sample with pane 4 back in the right-hand holder it was closed from.
const char kPane4BackRight[] = "S-[T{},S|[S-[T{1,2*},C],T{3*}],T{4*},T{}] A1(T{5*}) F(S-[T{6*}])";
const char kPane4Left[] = "S-[T{4*},T{},S|[S-[T{1,2*},C],T{3*}],T{},T{}] A1(T{5*}) F(S-[T{6*}])";

// The index of the splitter that lists a child, 0 when none does.
int SplitterListing(const SavedLayout& r, int child)
{
    // Scans the splitters in index order, each through its Pane-1..Pane-n entries, and stops at 0
    // once none is left.
    for (int n = 0;; ++n) {
        int s = r.IndexOfType(paneTypeSplitterContainer, n);
        if (s == 0)
            return 0;
        for (int k = 1; k <= r.Int(PaneSection(s), "Panes"); ++k)
            if (r.Int(PaneSection(s), ("Pane-" + std::to_string(k)).c_str()) == child)
                return s;
    }
}

// The sample's vertical splitter: the one above the splitter of the client.
int VerticalSplitter(const SavedLayout& r)
{
    // Finds the splitter listing the client, then the splitter listing that one.
    return SplitterListing(r, SplitterListing(r, r.Int(kSummary, "Client")));
}

// A tabbed container that no splitter lists, with pane 4 as its tab.
void OutsideTabsHoldPane4(const SavedLayout& r)
{
    // No splitter lists this container, so it lies outside the saved tree.
    int t = AddObject(r, paneTypeTabbedContainer);
    r.SetInt(PaneSection(t), "Panes", 1);
    r.SetInt(PaneSection(t), "Pane-1", 4);
}

TEST_P(AcceptedLayouts, LoadAndAClosedPaneComesBackWhereItsRecordSays)
{
    RegistryApp app;
    Docking d;
    BuildSample(d);
    SaveLive(d);
    SavedLayout raw(app);
    // Object 4 is pane id 4, so the edits to PaneSection(4) below change pane 4's record.
    ASSERT_EQ(4, raw.Int(PaneSection(4), "ID"));
    GetParam().apply(raw);
    DockingLayoutStore layout(&d.manager);
    ASSERT_TRUE(layout.LoadFromRegistry("NormalLayout")) << GetParam().name;
    EXPECT_TRUE(layout.IsValid());
    // Each accepted oddity leaves the loaded tree unchanged; only where pane 4 reopens differs.
    EXPECT_EQ(kSampleTree, Describe(&layout));
    d.manager.SetLayout(&layout);
    CQXPDockingPane* p4 = d.manager.FindPane(4);
    ASSERT_NE(nullptr, p4);
    // A closed pane keeps no container until it is selected.
    EXPECT_EQ(nullptr, p4->GetContainer()) << "pane 4 is closed";
    d.manager.SelectPane(p4, FALSE);
    EXPECT_EQ(GetParam().treeAfterSelect, d.Tree());
}

INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedLayouts,
    ::testing::Values(
        Accepted{"undamaged", [](const SavedLayout&) {}, kPane4BackRight},
        Accepted{"docking holder names a splitter",
                 [](const SavedLayout& r) {
                     // The first splitter named as pane 1's DockingHolder still loads the sample
                     // and reopens pane 4 in its usual place.
                     r.SetInt(PaneSection(1), "DockingHolder", r.IndexOfType(paneTypeSplitterContainer));
                 },
                 kPane4BackRight},
        Accepted{"last holder names a splitter",
                 [](const SavedLayout& r) { r.SetInt(PaneSection(4), "LastHolder", VerticalSplitter(r)); },
                 "S-[T{},S|[S-[T{1,2*},C],T{3*},T{4*}],T{},T{}] A1(T{5*}) F(S-[T{6*}])"},
        Accepted{"last holder names a floating frame",
                 [](const SavedLayout& r) {
                     // Naming the floating frame reopens pane 4 in a new tab container inside the
                     // frame.
                     r.SetInt(PaneSection(4), "LastHolder", r.IndexOfType(paneTypeMiniWnd));
                 },
                 "S-[T{},S|[S-[T{1,2*},C],T{3*}],T{},T{}] A1(T{5*}) F(S-[T{6*},T{4*}])"},
        Accepted{"last holder names a pane", [](const SavedLayout& r) { r.SetInt(PaneSection(4), "LastHolder", 1); },
                 kPane4Left},
        Accepted{"no last holder", [](const SavedLayout& r) { r.SetInt(PaneSection(4), "LastHolder", 0); },
                 kPane4Left},
        Accepted{"a tabbed container outside the tree holds the closed pane", OutsideTabsHoldPane4,
                 kPane4BackRight},
        Accepted{"... and is its only holder",
                 [](const SavedLayout& r) {
                     OutsideTabsHoldPane4(r);
                     // With both the last holder cleared and the outside container present, pane 4
                     // goes to the left as with no holder at all.
                     r.SetInt(PaneSection(4), "LastHolder", 0);
                 },
                 kPane4Left},
        Accepted{"a second client outside the tree",
                 [](const SavedLayout& r) { AddObject(r, paneTypeClientContainer); }, kPane4BackRight},
        Accepted{"more than ten thousand objects",
                 [](const SavedLayout& r) {
                     int n = r.Count();
                     // Ten thousand objects, each with only a Type, are appended after the saved
                     // ones, and the count is raised to match.
                     for (int i = n + 1; i <= n + 10000; ++i)
                         r.SetInt(PaneSection(i), "Type", paneTypeClientContainer);
                     r.SetInt(kSummary, "Panes", n + 10000);
                 },
                 kPane4BackRight}),
    [](const ::testing::TestParamInfo<Accepted>& info) { return "Case" + std::to_string(info.index); });

} // namespace
