// The Explorer extension driven as Explorer drives it: the library is loaded
// from the build, the object comes from its class factory, and Initialize,
// QueryContextMenu, GetCommandString and InvokeCommand are called with an
// in-test data object. The editor is played by a stand-in "Qmate.exe" that
// records what reaches it; message boxes are real and are read and closed by
// a watcher thread.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../common/wide_text.h"
#include "../include/qmate_handover.h"
#include "qmateshell_ids.h"
#include "test_support.h"

#include <qmtest/dropdata.h>
#include <qmtest/process.h>

using namespace qmtest;

namespace {

// ---- the library -----------------------------------------------------------------

struct Library {
    HMODULE module = nullptr;
    HRESULT(STDAPICALLTYPE* getClassObject)
    (REFCLSID, REFIID, void**) = nullptr;
    HRESULT(STDAPICALLTYPE* canUnloadNow)
    () = nullptr;
};

// Loads the built library on the first call and looks up its two entry points only when the load
// succeeds, so both pointers are null whenever module is null. A failed load is retried on each
// later call. No test in this file frees the module, so every test shares one loaded library and
// its counts of live objects and locks.
Library& Shell()
{
    static Library lib;
    if (!lib.module) {
        // BinPath gives the full path of the build's QmateShell.dll, so the loader does not search
        // for it.
        lib.module = LoadLibraryA(BinPath("QmateShell.dll").c_str());
        if (lib.module) {
            // The double cast through void* turns the FARPROC from GetProcAddress into the exact
            // function-pointer type declared in the struct.
            lib.getClassObject = reinterpret_cast<decltype(lib.getClassObject)>(
                reinterpret_cast<void*>(GetProcAddress(lib.module, "DllGetClassObject")));
            // DllCanUnloadNow answers S_OK only when no object or lock of the library is alive;
            // LibraryStaysLoadedWhileAnObjectOrALockLives depends on that.
            lib.canUnloadNow = reinterpret_cast<decltype(lib.canUnloadNow)>(
                reinterpret_cast<void*>(GetProcAddress(lib.module, "DllCanUnloadNow")));
        }
    }
    return lib;
}

// Owns one interface pointer and releases it once. Copying is deleted, so two owners can never
// release the same reference.
template <class T>
struct ComPtr {
    T* p = nullptr;
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { Reset(); }
    void Reset()
    {
        if (p)
            p->Release();
        p = nullptr;
    }
    T* operator->() const { return p; }
    void** Out()
    {
        Reset();
        return reinterpret_cast<void**>(&p);
    }
};

// Takes the same path COM takes: the class object for CLSID_QmateShellLoad from DllGetClassObject,
// then CreateInstance with no outer object. The factory is released on return, and the new object
// outlives it. The first failing HRESULT is returned unchanged.
HRESULT CreateLoad(REFIID riid, void** ppv)
{
    ComPtr<IClassFactory> factory;
    HRESULT hr = Shell().getClassObject(CLSID_QmateShellLoad, IID_IClassFactory, factory.Out());
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(nullptr, riid, ppv);
}

// ---- message boxes -------------------------------------------------------------------

struct SeenBox {
    std::string title;
    std::string text;
    // Filled by VisitChild from the box's icon control; it stays null when the box shows no icon.
    HICON icon = nullptr;
};

// Reads every message box this process shows, then presses its OK button.
class MessageBoxWatcher {
public:
    // The thread starts in the member initializer. Members are built in declaration order and
    // m_thread is declared last, so m_stop, the mutex and both vectors exist before Run first
    // reads them.
    MessageBoxWatcher() : m_thread([this] { Run(); }) {}
    ~MessageBoxWatcher()
    {
        // Run checks m_stop once per sweep, so join waits at most one EnumWindows pass and one 20
        // ms sleep.
        m_stop = true;
        m_thread.join();
    }
    // Returns a copy taken under the lock, because the watcher thread may append to m_boxes at any
    // time.
    std::vector<SeenBox> Boxes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_boxes;
    }

private:
    void Run()
    {
        while (!m_stop) {
            EnumWindows(&MessageBoxWatcher::Visit, reinterpret_cast<LPARAM>(this));
            Sleep(20);
        }
    }
    // Keeps only visible top-level dialogs (class "#32770") owned by this process. The extension
    // runs inside the test process, so its message boxes belong to it, while other programs'
    // dialogs are skipped.
    static BOOL CALLBACK Visit(HWND wnd, LPARAM param)
    {
        auto* self = reinterpret_cast<MessageBoxWatcher*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(wnd, &pid);
        char cls[64] = {};
        GetClassNameA(wnd, cls, sizeof(cls));
        if (pid != GetCurrentProcessId() || strcmp(cls, "#32770") != 0 || !IsWindowVisible(wnd))
            return TRUE;
        // A box can still be on screen for a while after OK is posted. Without this list the next
        // 20 ms sweep would record it a second time. Only the watcher thread touches m_handled, so
        // it needs no lock.
        if (std::find(self->m_handled.begin(), self->m_handled.end(), wnd) != self->m_handled.end())
            return TRUE;
        SeenBox box;
        char title[256] = {};
        GetWindowTextA(wnd, title, sizeof(title));
        box.title = title;
        // The text and icon come from the box's static children, gathered into `box` before it is
        // stored.
        EnumChildWindows(wnd, &MessageBoxWatcher::VisitChild, reinterpret_cast<LPARAM>(&box));
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_boxes.push_back(box);
        }
        self->m_handled.push_back(wnd);
        // The message is posted rather than sent, so the watcher never waits on the thread that
        // owns the box. The BN_CLICKED from IDOK makes MessageBox return IDOK, and the code that
        // showed it goes on.
        PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(wnd, IDOK)));
        return TRUE;
    }
    // Sorts a box's Static children into its icon (style SS_ICON) and its text. When several text
    // controls are present, the longest one is kept as the message.
    static BOOL CALLBACK VisitChild(HWND child, LPARAM param)
    {
        auto* box = reinterpret_cast<SeenBox*>(param);
        char cls[64] = {};
        GetClassNameA(child, cls, sizeof(cls));
        if (lstrcmpiA(cls, "Static") != 0)
            return TRUE;
        if ((GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            box->icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        } else {
            char text[1024] = {};
            GetWindowTextA(child, text, sizeof(text));
            // The longest text wins, so a shorter static cannot overwrite the message that was
            // already read.
            if (strlen(text) > box->text.size())
                box->text = text;
        }
        return TRUE;
    }

    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<SeenBox> m_boxes;
    std::vector<HWND> m_handled;
    std::thread m_thread;
};

// ---- the stand-in editor --------------------------------------------------------------

std::string StandInProgram()
{
    // QM_STANDIN_EXE may use forward slashes. It is turned into a backslash path before it is
    // copied under the test's image names.
    std::string path = QM_STANDIN_EXE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// A serving stand-in editor process, closed (or, failing that, ended) when
// the test is done with it.
class StandInEditor {
public:
    StandInEditor(const std::string& program, const std::string& record, const std::string& flags)
    {
        static LONG counter = 0;
        char event[96];
        snprintf(event, sizeof(event), "QuillmateStandInReady-%lu-%ld", GetCurrentProcessId(),
                 InterlockedIncrement(&counter));
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event);
        // The layout is: quoted program, --serve, quoted record path, event name, then the flags
        // ("--decoy", "--hidden" or nothing).
        std::string cmd = "\"" + program + "\" --serve \"" + record + "\" " + event + " " + flags;
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        // The command line is passed as &cmd[0] because the CreateProcess-style call may write
        // into its command-line buffer.
        if (qmtest::StartProcess(nullptr, &cmd[0], FALSE, 0, nullptr, &si, &m_pi))
            m_ready = WaitForSingleObject(ready, 30000) == WAIT_OBJECT_0;
        CloseHandle(ready);
    }
    // Asks the process to close by posting WM_CLOSE to its main frames. If it has not exited
    // within 10 s it is terminated, so a hung editor cannot outlive the test.
    ~StandInEditor()
    {
        if (!m_pi.hProcess)
            return;
        EnumWindows(&StandInEditor::CloseWindows, static_cast<LPARAM>(m_pi.dwProcessId));
        if (WaitForSingleObject(m_pi.hProcess, 10000) != WAIT_OBJECT_0)
            TerminateProcess(m_pi.hProcess, 1);
        CloseHandle(m_pi.hThread);
        CloseHandle(m_pi.hProcess);
    }
    bool Ready() const { return m_ready; }

private:
    // Targets only top-level windows of the given process whose class is QM_MAINFRAME_CLASS. Other
    // windows, such as the decoy's tool window, go away with the process.
    static BOOL CALLBACK CloseWindows(HWND wnd, LPARAM pid)
    {
        DWORD owner = 0;
        GetWindowThreadProcessId(wnd, &owner);
        char cls[64] = {};
        GetClassNameA(wnd, cls, sizeof(cls));
        if (owner == static_cast<DWORD>(pid) && strcmp(cls, QM_MAINFRAME_CLASS) == 0)
            PostMessageA(wnd, WM_CLOSE, 0, 0);
        return TRUE;
    }

    PROCESS_INFORMATION m_pi = {};
    bool m_ready = false;
};

// Reads the record file again on each call, because the tests poll it inside WaitFor until the
// lines they expect appear.
std::vector<std::string> RecordLines(const std::string& path)
{
    std::string text;
    ReadTextFile(path, text);
    return SplitLines(text);
}

// Counts lines that begin with `prefix`. For example, "0x501" counts wake-ups of any window, while
// "0x501 frame" counts only those of the main frame.
size_t CountLines(const std::vector<std::string>& lines, const std::string& prefix)
{
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.compare(0, prefix.size(), prefix) == 0;
    }));
}

// The list as the stand-in recorded it: "value <n> type=<t> size=<s> data=<path>".
std::string ValueLine(int index, const std::string& path)
{
    // The size counts the terminating null. For "C:\docs\one.txt" (15 characters) the line is
    // "value 1 type=1 size=16 data=C:\docs\one.txt"; type 1 is REG_SZ.
    return "value " + std::to_string(index) + " type=1 size=" + std::to_string(path.size() + 1) + " data=" + path;
}

const UINT kFirstId = 100;

// ---- fixture ------------------------------------------------------------------------------

class ExtensionTest : public ::testing::Test {
protected:
    // COM is started once for the whole suite as a single-threaded apartment, and every object is
    // created and called on the test thread.
    static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { CoUninitialize(); }

    // Both asserts stop a test before Shell()'s null pointers could be called. The registry
    // snapshot of QM_REGKEY_APP is held for the whole test and destroyed last in TearDown.
    void SetUp() override
    {
        ASSERT_NE(Shell().module, nullptr) << "QmateShell.dll did not load from " << BinPath();
        ASSERT_NE(Shell().getClassObject, nullptr);
        m_settings = std::make_unique<RegistrySnapshot>(HKEY_CURRENT_USER, QM_REGKEY_APP);
        m_dir = std::make_unique<TempDir>("shellext");
        m_startRecord = m_dir->Path("started.txt");
        // An editor started by the extension inherits this process's environment and writes its
        // "start" lines to this file. Tests that find no such file can therefore conclude that no
        // new editor was started.
        SetEnvironmentVariableA("QM_STANDIN_RECORD", m_startRecord.c_str());
    }
    void TearDown() override
    {
        // The variable is cleared before the folder that holds the record file is removed.
        SetEnvironmentVariableA("QM_STANDIN_RECORD", nullptr);
        m_dir.reset();
        m_settings.reset();
    }

    // A copy of the stand-in under the given image name, in the test's folder.
    std::string StandInCopy(const std::string& imageName)
    {
        std::string path = m_dir->Path(imageName);
        EXPECT_TRUE(CopyFileA(StandInProgram().c_str(), path.c_str(), FALSE)) << path;
        return path;
    }

    // Builds an object, hands it the names and runs the command, as Explorer
    // does when the user picks "Quillmate".
    HRESULT RunCommand(const std::vector<std::string>& names, bool wide = false)
    {
        // Follows Explorer's order: create the object, Initialize it with the selection, get
        // IContextMenu from the same object, fill a menu, then invoke. The first failure is
        // returned, and no later step runs.
        ComPtr<IShellExtInit> init;
        HRESULT hr = CreateLoad(IID_IShellExtInit, init.Out());
        if (FAILED(hr))
            return hr;
        // `wide` chooses a UTF-16 drop list instead of an 8-bit one.
        qmtest::DropData data(names, wide);
        hr = init->Initialize(nullptr, &data, nullptr);
        if (FAILED(hr))
            return hr;
        ComPtr<IContextMenu> menu;
        hr = init->QueryInterface(IID_IContextMenu, menu.Out());
        if (FAILED(hr))
            return hr;
        HMENU popup = CreatePopupMenu();
        // The result is not checked. The menu is filled with ids from kFirstId across a range of
        // 10 ids, and only InvokeCommand's result reaches the caller.
        menu->QueryContextMenu(popup, 0, kFirstId, kFirstId + 10, CMF_NORMAL);
        CMINVOKECOMMANDINFO info = {};
        info.cbSize = sizeof(info);
        info.lpVerb = MAKEINTRESOURCEA(0);
        info.nShow = SW_SHOWNORMAL;
        hr = menu->InvokeCommand(&info);
        DestroyMenu(popup);
        return hr;
    }

    std::unique_ptr<RegistrySnapshot> m_settings;
    std::unique_ptr<TempDir> m_dir;
    std::string m_startRecord;
};

// The third name is 8 + 280 + 2 = 290 characters, well past MAX_PATH's 260, and the second one
// contains a space.
const std::vector<std::string> kThreeFiles = {
    "C:\\docs\\one.txt",
    "C:\\docs\\two words.cpp",
    "C:\\docs\\" + std::string(280, 'n') + ".h", // longer than MAX_PATH: handed over whole
};

// ---- COM object ---------------------------------------------------------------------------

TEST_F(ExtensionTest, AnswersItsFiveInterfacesWithOneIdentity)
{
    ComPtr<IUnknown> unk;
    ASSERT_EQ(CreateLoad(IID_IUnknown, unk.Out()), S_OK);
    struct Case {
        const IID* iid;
        HRESULT expected;
        const char* name;
    };
    // Five interfaces must be answered and three refused. For each answered interface, its
    // IUnknown must be the same pointer as the first object's.
    const Case cases[] = {
        {&IID_IUnknown, S_OK, "IUnknown"},
        {&IID_IDispatch, S_OK, "IDispatch"},
        {&IID_QmateShellILoad, S_OK, "ILoad"},
        {&IID_IShellExtInit, S_OK, "IShellExtInit"},
        {&IID_IContextMenu, S_OK, "IContextMenu"},
        {&IID_IContextMenu2, E_NOINTERFACE, "IContextMenu2"},
        {&IID_IClassFactory, E_NOINTERFACE, "IClassFactory"},
        {&IID_IPersistFile, E_NOINTERFACE, "IPersistFile"},
    };
    for (const Case& c : cases) {
        ComPtr<IUnknown> itf;
        EXPECT_EQ(unk->QueryInterface(*c.iid, itf.Out()), c.expected) << c.name;
        if (c.expected == S_OK) {
            ComPtr<IUnknown> identity;
            ASSERT_EQ(itf->QueryInterface(IID_IUnknown, identity.Out()), S_OK) << c.name;
            EXPECT_EQ(identity.p, unk.p) << c.name;
        } else {
            // A refused QueryInterface must leave the out pointer null.
            EXPECT_EQ(itf.p, nullptr) << c.name;
        }
    }
}

TEST_F(ExtensionTest, DispatchDescribesILoadFromTheEmbeddedTypeLibrary)
{
    ComPtr<IDispatch> disp;
    ASSERT_EQ(CreateLoad(IID_IDispatch, disp.Out()), S_OK);
    UINT count = 0;
    ASSERT_EQ(disp->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> info;
    // GetTypeInfoCount reported 1, so index 1 is out of range; Out() clears the slot before the
    // next call reuses it.
    EXPECT_EQ(disp->GetTypeInfo(1, 0, reinterpret_cast<ITypeInfo**>(info.Out())), DISP_E_BADINDEX);
    ASSERT_EQ(disp->GetTypeInfo(0, 0, reinterpret_cast<ITypeInfo**>(info.Out())), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, IID_QmateShellILoad));
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    // The seven methods of IDispatch, resolved through the imported automation library.
    EXPECT_EQ(attr->cFuncs, 7);
    info->ReleaseTypeAttr(attr);
    // The dual interface's method table: IDispatch's seven methods, and the
    // base interface taken from the standard automation library.
    HREFTYPE href = 0;
    // Index -1 on a dual dispinterface gives the interface half of the dual pair, whose method
    // table is checked below.
    ASSERT_EQ(info->GetRefTypeOfImplType(-1, &href), S_OK);
    ComPtr<ITypeInfo> vtable;
    ASSERT_EQ(info->GetRefTypeInfo(href, reinterpret_cast<ITypeInfo**>(vtable.Out())), S_OK);
    ASSERT_EQ(vtable->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
    EXPECT_EQ(attr->cFuncs, 0);
    // Seven pointers: the three methods of IUnknown and the four of IDispatch. That is 56 bytes in
    // a 64-bit build and 28 in a 32-bit build, and ILoad adds no methods of its own.
    EXPECT_EQ(attr->cbSizeVft, 7 * sizeof(void*));
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
    vtable->ReleaseTypeAttr(attr);
    // The vtable interface's base type must be IDispatch, and the library that contains it is
    // compared against kStdOle.
    ASSERT_EQ(vtable->GetRefTypeOfImplType(0, &href), S_OK);
    ComPtr<ITypeInfo> base;
    ASSERT_EQ(vtable->GetRefTypeInfo(href, reinterpret_cast<ITypeInfo**>(base.Out())), S_OK);
    ASSERT_EQ(base->GetTypeAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, IID_IDispatch));
    base->ReleaseTypeAttr(attr);
    {
        ComPtr<ITypeLib> baseLib;
        UINT baseIndex = 0;
        ASSERT_EQ(base->GetContainingTypeLib(reinterpret_cast<ITypeLib**>(baseLib.Out()), &baseIndex), S_OK);
        TLIBATTR* stdole = nullptr;
        ASSERT_EQ(baseLib->GetLibAttr(&stdole), S_OK);
        const GUID kStdOle = {0x00020430, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
        EXPECT_TRUE(IsEqualGUID(stdole->guid, kStdOle));
        baseLib->ReleaseTLibAttr(stdole);
    }
    BSTR name = nullptr, doc = nullptr;
    // MEMBERID_NIL asks for the documentation of the type itself rather than of one of its
    // members.
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"ILoad");
    EXPECT_STREQ(doc, L"ILoad Interface");
    SysFreeString(name);
    SysFreeString(doc);

    ComPtr<ITypeLib> lib;
    UINT index = 0;
    ASSERT_EQ(info->GetContainingTypeLib(reinterpret_cast<ITypeLib**>(lib.Out()), &index), S_OK);
    TLIBATTR* libAttr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&libAttr), S_OK);
    EXPECT_TRUE(IsEqualGUID(libAttr->guid, LIBID_QmateShellLib));
    EXPECT_EQ(libAttr->wMajorVerNum, 1);
    EXPECT_EQ(libAttr->wMinorVerNum, 0);
    lib->ReleaseTLibAttr(libAttr);
    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(CLSID_QmateShellLoad, reinterpret_cast<ITypeInfo**>(coclass.Out())), S_OK);
    // Index -1 asks for the library's own name and description.
    ASSERT_EQ(lib->GetDocumentation(-1, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"QmateShellLib");
    EXPECT_STREQ(doc, L"QmateShell 1.0 Type Library");
    SysFreeString(name);
    SysFreeString(doc);

    LPOLESTR unknown = const_cast<LPOLESTR>(L"NoSuchMember");
    DISPID id = 0;
    // ILoad declares no members, so any name is answered with DISP_E_UNKNOWNNAME.
    EXPECT_EQ(disp->GetIDsOfNames(IID_NULL, &unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

TEST_F(ExtensionTest, LibraryStaysLoadedWhileAnObjectOrALockLives)
{
    ASSERT_NE(Shell().canUnloadNow, nullptr);
    // This starts from S_OK only if earlier tests left no object alive; each ComPtr releases its
    // object at scope end.
    ASSERT_EQ(Shell().canUnloadNow(), S_OK);
    {
        ComPtr<IContextMenu> menu;
        ASSERT_EQ(CreateLoad(IID_IContextMenu, menu.Out()), S_OK);
        EXPECT_EQ(Shell().canUnloadNow(), S_FALSE);
    }
    EXPECT_EQ(Shell().canUnloadNow(), S_OK);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(Shell().getClassObject(CLSID_QmateShellLoad, IID_IClassFactory, factory.Out()), S_OK);
    // A lock keeps the answer at S_FALSE even after the factory that took it is released. The lock
    // is dropped through a second factory, which shows the count belongs to the library, not to
    // one factory.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory.Reset();
    EXPECT_EQ(Shell().canUnloadNow(), S_FALSE);
    ASSERT_EQ(Shell().getClassObject(CLSID_QmateShellLoad, IID_IClassFactory, factory.Out()), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory.Reset();
    EXPECT_EQ(Shell().canUnloadNow(), S_OK);
}

TEST_F(ExtensionTest, ClassFactoryServesOnlyLoad)
{
    ComPtr<IClassFactory> factory;
    // IID_IContextMenu is passed as the class id on purpose: an unknown class is refused, and the
    // out pointer stays null.
    EXPECT_EQ(Shell().getClassObject(IID_IContextMenu, IID_IClassFactory, factory.Out()), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory.p, nullptr);
    ASSERT_EQ(Shell().getClassObject(CLSID_QmateShellLoad, IID_IClassFactory, factory.Out()), S_OK);
    ComPtr<IUnknown> obj;
    ComPtr<IUnknown> outer;
    ASSERT_EQ(CreateLoad(IID_IUnknown, outer.Out()), S_OK);
    // Aggregation is refused even with a real outer object. Asking an instance for IClassFactory
    // gives E_NOINTERFACE.
    EXPECT_EQ(factory->CreateInstance(outer.p, IID_IUnknown, obj.Out()), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, obj.Out()), E_NOINTERFACE);
}

// ---- Initialize ------------------------------------------------------------------------------

TEST_F(ExtensionTest, InitializeRefusesDataWithoutFileNames)
{
    struct Case {
        const char* what;
        bool offerDrop;
        std::vector<std::string> names;
    };
    // Either data object holds no usable file name: one offers no CF_HDROP format, the other
    // offers it with zero names. Each case must be refused after exactly one GetData call.
    const Case cases[] = {
        {"no CF_HDROP data", false, {"C:\\a.txt"}},
        {"an empty drop", true, {}},
    };
    for (const Case& c : cases) {
        ComPtr<IShellExtInit> init;
        ASSERT_EQ(CreateLoad(IID_IShellExtInit, init.Out()), S_OK);
        qmtest::DropData data(c.names, false, c.offerDrop);
        EXPECT_EQ(init->Initialize(nullptr, &data, nullptr), E_INVALIDARG) << c.what;
        EXPECT_EQ(data.getDataCalls, 1) << c.what;
    }
    ComPtr<IShellExtInit> init;
    ASSERT_EQ(CreateLoad(IID_IShellExtInit, init.Out()), S_OK);
    // The same object is then given a null data object, which is refused, and afterwards a good
    // wide list, which is accepted, so earlier refusals leave the object usable.
    EXPECT_EQ(init->Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);
    qmtest::DropData good({"C:\\a.txt"}, true);
    EXPECT_EQ(init->Initialize(nullptr, &good, nullptr), S_OK);
}

// ---- QueryContextMenu and GetCommandString -------------------------------------------------

TEST_F(ExtensionTest, QueryContextMenuAddsOneItemWithItsBitmapUnlessDefaultOnly)
{
    ComPtr<IContextMenu> menu;
    ASSERT_EQ(CreateLoad(IID_IContextMenu, menu.Out()), S_OK);
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 1, "Open");
    AppendMenuA(popup, MF_STRING, 2, "Print");

    // CMF_DEFAULTONLY adds nothing. The result's code, the number of ids used, is 0, and the menu
    // keeps its two items.
    HRESULT hr = menu->QueryContextMenu(popup, 1, kFirstId, kFirstId + 50, CMF_DEFAULTONLY);
    EXPECT_TRUE(SUCCEEDED(hr));
    EXPECT_EQ(HRESULT_CODE(hr), 0);
    EXPECT_EQ(GetMenuItemCount(popup), 2);

    hr = menu->QueryContextMenu(popup, 1, kFirstId, kFirstId + 50, CMF_NORMAL | CMF_EXPLORE);
    EXPECT_TRUE(SUCCEEDED(hr));
    // With CMF_NORMAL one id is used. The item goes in at position 1, between Open and Print.
    EXPECT_EQ(HRESULT_CODE(hr), 1);
    ASSERT_EQ(GetMenuItemCount(popup), 3);
    char text[64] = {};
    GetMenuStringA(popup, 1, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Quillmate");
    EXPECT_EQ(GetMenuItemID(popup, 1), kFirstId);
    EXPECT_EQ(GetMenuItemID(popup, 2), 2u); // the others moved down, untouched

    MENUITEMINFOA item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_CHECKMARKS;
    ASSERT_TRUE(GetMenuItemInfoA(popup, 1, TRUE, &item));
    // Only the unchecked-state bitmap is set, a 14 by 14 bitmap, and there is no checked bitmap.
    EXPECT_EQ(item.hbmpChecked, nullptr);
    ASSERT_NE(item.hbmpUnchecked, nullptr);
    BITMAP bm = {};
    ASSERT_EQ(GetObjectA(item.hbmpUnchecked, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 14);
    EXPECT_EQ(bm.bmHeight, 14);
    DestroyMenu(popup);
}

TEST_F(ExtensionTest, GetCommandStringAnswersOnlyHelpText)
{
    ComPtr<IContextMenu> menu;
    ASSERT_EQ(CreateLoad(IID_IContextMenu, menu.Out()), S_OK);
    const std::string help = "Open the selected files in Quillmate";
    struct Case {
        const char* what;
        UINT_PTR command;
        UINT flags;
        UINT size;
        HRESULT expected;
        std::string text; // expected contents; empty: the buffer stays untouched
    };
    // Only the help text for command 0 is written, cut to the buffer size: size 10 gives 9
    // characters and a terminator ("Open the "). Verb and validate requests succeed but write
    // nothing, and command 1 is refused.
    const Case cases[] = {
        {"help, ANSI", 0, GCS_HELPTEXTA, 64, S_OK, help},
        {"help, wide", 0, GCS_HELPTEXTW, 64, S_OK, help},
        {"help cut to 10, ANSI", 0, GCS_HELPTEXTA, 10, S_OK, help.substr(0, 9)},
        {"help cut to 10, wide", 0, GCS_HELPTEXTW, 10, S_OK, help.substr(0, 9)},
        {"verb, ANSI", 0, GCS_VERBA, 64, S_OK, ""},
        {"verb, wide", 0, GCS_VERBW, 64, S_OK, ""},
        {"validate", 0, GCS_VALIDATEA, 64, S_OK, ""},
        {"help for another command", 1, GCS_HELPTEXTA, 64, E_INVALIDARG, ""},
    };
    for (const Case& c : cases) {
        // GCS_UNICODE is the bit that makes the wide forms of these flags.
        bool wide = (c.flags & GCS_UNICODE) != 0;
        // The buffer is filled with '#', so any byte the call writes shows, and all 256 '#' left
        // means untouched.
        std::vector<char> buffer(256, '#');
        HRESULT hr = menu->GetCommandString(c.command, c.flags, nullptr, buffer.data(), c.size);
        EXPECT_EQ(hr, c.expected) << c.what;
        if (c.text.empty()) {
            EXPECT_EQ(std::count(buffer.begin(), buffer.end(), '#'), 256) << c.what;
            continue;
        }
        std::string got;
        if (wide) {
            const wchar_t* w = reinterpret_cast<const wchar_t*>(buffer.data());
            // The help text is ASCII, so each UTF-16 unit fits in a char. The 128 limit matches
            // the 256-byte buffer.
            for (size_t i = 0; w[i] && i < 128; ++i)
                got += static_cast<char>(w[i]);
            // For the full help text, 36 characters, the wide terminator takes bytes 72 and 73, so
            // byte (36 + 1) * 2 = 74 must still be '#'.
            EXPECT_EQ(buffer[(got.size() + 1) * 2], '#') << c.what << ": wrote past the terminator";
        } else {
            got = buffer.data();
            EXPECT_EQ(buffer[got.size() + 1], '#') << c.what << ": wrote past the terminator";
        }
        EXPECT_EQ(got, c.text) << c.what;
    }
}

// ---- InvokeCommand --------------------------------------------------------------------------

TEST_F(ExtensionTest, InvokeCommandRefusesStringVerbsAndOtherCommands)
{
    // An earlier list entry "1" is placed first, and both refused invocations must leave it as it
    // was.
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, "1", "C:\\earlier.txt"));
    ComPtr<IShellExtInit> init;
    ASSERT_EQ(CreateLoad(IID_IShellExtInit, init.Out()), S_OK);
    qmtest::DropData data({"C:\\a.txt"}, false);
    ASSERT_EQ(init->Initialize(nullptr, &data, nullptr), S_OK);
    ComPtr<IContextMenu> menu;
    ASSERT_EQ(init->QueryInterface(IID_IContextMenu, menu.Out()), S_OK);
    struct Case {
        const char* what;
        LPCSTR verb;
    };
    const Case cases[] = {{"string verb", "open"}, {"command offset 1", MAKEINTRESOURCEA(1)}};
    for (const Case& c : cases) {
        CMINVOKECOMMANDINFO info = {};
        info.cbSize = sizeof(info);
        info.lpVerb = c.verb;
        EXPECT_EQ(menu->InvokeCommand(&info), E_INVALIDARG) << c.what;
    }
    // Nothing was touched: the earlier list is still there.
    std::string value;
    EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, "1", value));
    EXPECT_EQ(value, "C:\\earlier.txt");
}

class ExtensionHandOverTest : public ExtensionTest, public ::testing::WithParamInterface<const char*> {
};

// The running editor is found by its image name, whatever the case, and only
// its main frame is woken, even with a tool window of the process above it.
TEST_P(ExtensionHandOverTest, WritesTheListAndWakesTheMainFrameOnce)
{
    std::string program = StandInCopy(GetParam());
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_APP, QM_REGVAL_QUILLMATEPATH, program));
    // A leftover entry "7" sits in the key. The list check below reads only the first three lines
    // recorded after the wake-up.
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, "7", "C:\\left over.txt"));
    std::string record = m_dir->Path("editor.txt");
    StandInEditor editor(program, record, "--decoy");
    ASSERT_TRUE(editor.Ready());
    MessageBoxWatcher boxes;

    EXPECT_EQ(RunCommand(kThreeFiles), S_OK);

    // Waits up to 20 s for the first wake-up of any window; PumpFor then leaves 700 ms for a
    // second one to appear.
    ASSERT_TRUE(WaitFor([&] { return CountLines(RecordLines(record), "0x501") > 0; }, 20000));
    PumpFor(700); // a second message would have arrived by now
    std::vector<std::string> lines = RecordLines(record);
    EXPECT_EQ(CountLines(lines, "0x501 frame"), 1u);
    EXPECT_EQ(CountLines(lines, "0x501 decoy"), 0u);
    auto woken = std::find_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.compare(0, 11, "0x501 frame") == 0; });
    ASSERT_NE(woken, lines.end());
    // The exact line recorded for the single wake-up of the main frame.
    EXPECT_EQ(*woken, "0x501 frame wParam=0 lParam=0 zoomed=1");
    // The list the editor found: exactly the three names, numbered in order.
    std::vector<std::string> list(woken + 1, lines.end());
    // The check keeps at most three lines after the wake-up, so later lines do not affect the
    // comparison.
    list.resize(std::min<size_t>(list.size(), 3));
    EXPECT_EQ(list, (std::vector<std::string>{ValueLine(1, kThreeFiles[0]), ValueLine(2, kThreeFiles[1]),
                                              ValueLine(3, kThreeFiles[2])}));
    EXPECT_FALSE(FileExists(m_startRecord)) << "a second editor was started";
    EXPECT_TRUE(boxes.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(ImageNames, ExtensionHandOverTest, ::testing::Values("Qmate.exe", "QMATE.EXE"));

// An editor run from a network share records that path, a path named in
// full: the command hands the files over to it like to any other.
TEST_F(ExtensionTest, AnEditorRunFromANetworkShareIsWoken)
{
    // The registered path names a share, not the folder the running copy came from. The running
    // editor is still woken, and no second editor starts.
    std::string program = StandInCopy("Qmate.exe");
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_APP, QM_REGVAL_QUILLMATEPATH,
                          "\\\\fileserver\\tools\\Quillmate\\Qmate.exe"));
    std::string record = m_dir->Path("editor.txt");
    StandInEditor editor(program, record, "");
    ASSERT_TRUE(editor.Ready());
    MessageBoxWatcher boxes;

    EXPECT_EQ(RunCommand(kThreeFiles), S_OK);

    ASSERT_TRUE(WaitFor([&] { return CountLines(RecordLines(record), "0x501 frame") > 0; }, 20000))
        << "the running editor was not woken";
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
    EXPECT_FALSE(FileExists(m_startRecord)) << "a second editor was started";
}

TEST_F(ExtensionTest, StartsTheEditorWithoutArgumentsWhenNoneRuns)
{
    std::string program = StandInCopy("Qmate.exe");
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_APP, QM_REGVAL_QUILLMATEPATH, program));
    MessageBoxWatcher boxes;

    EXPECT_EQ(RunCommand(kThreeFiles), S_OK);

    // "value 3" is the last line a started editor writes for three names, so once it appears the
    // whole record is there.
    ASSERT_TRUE(WaitFor([&] { return CountLines(RecordLines(m_startRecord), "value 3") > 0; }, 20000));
    std::vector<std::string> lines = RecordLines(m_startRecord);
    EXPECT_EQ(lines, (std::vector<std::string>{"start program=" + program, "start args=[]",
                                               ValueLine(1, kThreeFiles[0]), ValueLine(2, kThreeFiles[1]),
                                               ValueLine(3, kThreeFiles[2])}));
    // The list stays for the editor to read at start-up.
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The editor keeps the files that were open when it closed in the same key,
// named by their paths, and opens them at its next start. A command while the
// editor is closed replaces an earlier list of its own but leaves those: the
// editor it starts opens the session and the chosen files. A refused command
// leaves them too.
TEST_F(ExtensionTest, TheEditorsRememberedFilesSurviveACommandWhileItIsClosed)
{
    std::string program = StandInCopy("Qmate.exe");
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_APP, QM_REGVAL_QUILLMATEPATH, program));
    // Remembered entries are named by their own paths. The numbered entry "4" belongs to an
    // earlier command and must be replaced.
    const std::vector<std::string> remembered = {"C:\\work\\session one.cpp", "C:\\work\\session two.h"};
    for (const std::string& path : remembered)
        ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, path, path));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, "4", "C:\\an earlier command.txt"));
    MessageBoxWatcher boxes;

    EXPECT_EQ(RunCommand(kThreeFiles), S_OK);

    ASSERT_TRUE(WaitFor([&] { return CountLines(RecordLines(m_startRecord), "value 3") > 0; }, 20000));
    std::vector<std::string> names = ValueNames(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN);
    // Both sides are sorted, so the check does not depend on the order in which the registry lists
    // value names.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"1", "2", "3", remembered[0], remembered[1]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (const std::string& path : remembered) {
        std::string value;
        EXPECT_TRUE(ReadString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, path, value));
        EXPECT_EQ(value, path);
    }
    EXPECT_TRUE(boxes.Boxes().empty());

    // A refused command takes back its own list only.
    EXPECT_EQ(RunCommand({"C:\\docs\\one.txt", "C:\\docs\\t?o.txt"}), S_OK);
    // The box the refusal shows is the signal that the command has finished.
    ASSERT_TRUE(WaitFor([&] { return !boxes.Boxes().empty(); }, 20000));
    names = ValueNames(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{remembered[0], remembered[1]}));
}

// Only the first editor process found counts: when it shows no main frame, a
// new editor is started rather than another process being woken.
TEST_F(ExtensionTest, StartsANewEditorWhenTheFirstEditorProcessShowsNoFrame)
{
    std::string program = StandInCopy("Qmate.exe");
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_APP, QM_REGVAL_QUILLMATEPATH, program));
    std::string hiddenRecord = m_dir->Path("hidden.txt"), shownRecord = m_dir->Path("shown.txt");
    // The hidden editor is started first; the shown one has a visible main frame.
    StandInEditor hidden(program, hiddenRecord, "--hidden");
    ASSERT_TRUE(hidden.Ready());
    StandInEditor shown(program, shownRecord, "");
    ASSERT_TRUE(shown.Ready());

    EXPECT_EQ(RunCommand({"C:\\docs\\one.txt"}), S_OK);

    // EXPECT rather than ASSERT, so both wake-up counts are still checked when no editor starts.
    EXPECT_TRUE(WaitFor([&] { return CountLines(RecordLines(m_startRecord), "start args") > 0; }, 20000));
    PumpFor(500); // nothing to wait for: a message to either would have arrived by now
    EXPECT_EQ(CountLines(RecordLines(hiddenRecord), "0x501"), 0u);
    EXPECT_EQ(CountLines(RecordLines(shownRecord), "0x501"), 0u);
}

// Explorer runs with the legacy code page (so does this test program), yet a
// name in any language reaches the editor whole: the extension reads the
// selection and writes the list with the wide functions.
TEST_F(ExtensionTest, NamesInAnyLanguageAreHandedOverWhole)
{
    // If the process code page were UTF-8, 8-bit functions could spell every name, and the test
    // would prove nothing.
    ASSERT_NE(GetACP(), (UINT)CP_UTF8) << "the test runs with the legacy code page, as Explorer does";
    std::string program = StandInCopy("Qmate.exe");
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_APP, QM_REGVAL_QUILLMATEPATH, program));
    std::string record = m_dir->Path("editor.txt");
    StandInEditor editor(program, record, "");
    ASSERT_TRUE(editor.Ready());
    MessageBoxWatcher boxes;

    // Cyrillic, Japanese in a folder name, Greek, and a character outside
    // the basic plane (UTF-8 here, UTF-16 in the drop list).
    const std::vector<std::string> names = {
        "C:\\docs\\\xD0\x96urnal.txt",
        "C:\\\xE6\x97\xA5\xE6\x9C\xAC\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.cpp",
        "C:\\docs\\\xCE\xB1\xCE\xB2\xCE\xB3 \xF0\x9F\x98\x80.txt",
    };
    // `true` sends the drop list in UTF-16.
    EXPECT_EQ(RunCommand(names, true), S_OK);

    EXPECT_TRUE(boxes.Boxes().empty());
    // The editor reads the list when it is woken (and deletes it then), so
    // the names are checked in what the editor read: its program speaks
    // UTF-8, and every name arrives whole, numbered in order.
    ASSERT_TRUE(WaitFor([&] { return CountLines(RecordLines(record), "0x501") == 1; }, 20000));
    // The list is recorded after the wake-up: until the last name is in.
    const std::string lastHead = "value " + std::to_string(names.size()) + " type=1 ";
    const std::string lastTail = "data=" + names.back();
    EXPECT_TRUE(WaitFor(
        [&] {
            for (const std::string& l : RecordLines(record))
                if (l.compare(0, lastHead.size(), lastHead) == 0 && l.size() >= lastTail.size() &&
                    l.compare(l.size() - lastTail.size(), lastTail.size(), lastTail) == 0)
                    return true;
            return false;
        },
        20000));
    std::vector<std::string> lines = RecordLines(record);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string head = "value " + std::to_string(i + 1) + " type=1 ";
        const std::string tail = "data=" + names[i];
        // Each name must appear under its own number, 1 to 3 in selection order.
        auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.compare(0, head.size(), head) == 0 && l.size() >= tail.size() &&
                   l.compare(l.size() - tail.size(), tail.size(), tail) == 0;
        });
        EXPECT_NE(found, lines.end()) << i << ": " << names[i];
    }
}

TEST_F(ExtensionTest, StartsTheEditorFromAFolderNamedInAnyLanguage)
{
    // The folder name holds non-ASCII characters, including one outside the basic plane. It is
    // created and copied into with the wide functions.
    const std::wstring folder = WideFromUtf8(m_dir->Path()) + L"\\\u65e5\u672c \u03b1\U0001F600";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring program = folder + L"\\Qmate.exe";
    ASSERT_TRUE(CopyFileW(WideFromUtf8(StandInProgram()).c_str(), program.c_str(), FALSE));
    // The L"" prefix joins with the narrow macro literals to make them wide. The path is stored as
    // REG_SZ with its size in bytes, null included.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"" QM_REGKEY_APP, L"" QM_REGVAL_QUILLMATEPATH, REG_SZ,
                              program.c_str(), static_cast<DWORD>((program.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    MessageBoxWatcher boxes;

    EXPECT_EQ(RunCommand({"C:\\docs\\one.txt"}, true), S_OK);

    // The stand-in runs with the UTF-8 code page and records its own path.
    ASSERT_TRUE(WaitFor([&] { return CountLines(RecordLines(m_startRecord), "value 1") > 0; }, 20000));
    // The first start line must hold the UTF-8 form of the wide program path.
    EXPECT_EQ(RecordLines(m_startRecord).front(), "start program=" + Utf8FromWide(program.c_str()));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A name that holds '?' was spelled by something that could not spell the
// real character: the whole command is refused.
TEST_F(ExtensionTest, NameWithUnknownCharacterRefusesTheWholeCommand)
{
    std::string program = StandInCopy("Qmate.exe");
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_APP, QM_REGVAL_QUILLMATEPATH, program));
    std::string record = m_dir->Path("editor.txt");
    StandInEditor editor(program, record, "");
    ASSERT_TRUE(editor.Ready());
    MessageBoxWatcher boxes;

    // An 8-bit drop list from a program that could not spell the letter.
    EXPECT_EQ(RunCommand({"C:\\docs\\one.txt", "C:\\docs\\?urnal.txt", "C:\\docs\\three.txt"}, false), S_OK);

    std::vector<SeenBox> seen = boxes.Boxes();
    // Exactly one warning box is shown for the whole command, not one per file.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Quillmate");
    EXPECT_EQ(seen[0].text,
              "The file 'C:\\docs\\?urnal.txt' has an unknown character in its name, and will not be opened.");
    // LoadIcon with a null instance returns the shared system icon, so the handles can be compared
    // directly.
    EXPECT_EQ(seen[0].icon, LoadIcon(nullptr, IDI_WARNING));
    // The key is gone, and the refused command left no list behind.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN));
    PumpFor(700); // nothing to wait for: a wake-up would have arrived by now
    EXPECT_EQ(CountLines(RecordLines(record), "0x501"), 0u);
    EXPECT_FALSE(FileExists(m_startRecord));
}

// Without a usable editor path nothing is written and nothing is started. A
// relative path would be resolved by a search, so it counts as unknown.
TEST_F(ExtensionTest, UnknownEditorPathIsReportedAndNothingIsHandedOver)
{
    struct Case {
        const char* what;
        bool set;
        std::string path;
    };
    const Case cases[] = {
        {"no QuillmatePath", false, ""},
        {"empty QuillmatePath", true, ""},
        {"relative QuillmatePath", true, "Qmate.exe"},
    };
    for (const Case& c : cases) {
        // The app key is deleted before each case, so a value set by the previous case cannot
        // carry over.
        DeleteTree(HKEY_CURRENT_USER, QM_REGKEY_APP);
        if (c.set) {
            ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_APP, QM_REGVAL_QUILLMATEPATH, c.path));
        }
        // A leftover entry is written before every case, and after the refusal the whole key must
        // be gone.
        ASSERT_TRUE(SetString(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN, "1", "C:\\left over.txt"));
        // A new watcher for each case sees only that case's box and is joined at the end of the
        // iteration.
        MessageBoxWatcher boxes;

        EXPECT_EQ(RunCommand({"C:\\docs\\one.txt"}), S_OK) << c.what;

        std::vector<SeenBox> seen = boxes.Boxes();
        ASSERT_EQ(seen.size(), 1u) << c.what;
        EXPECT_EQ(seen[0].title, "Quillmate") << c.what;
        EXPECT_EQ(seen[0].text, "Sorry, but I do not know where Quillmate is.  You can fix this problem by "
                                "launching Quillmate.")
            << c.what;
        // The missing editor path is reported with the information icon, unlike the warning icon
        // used for an unknown character.
        EXPECT_EQ(seen[0].icon, LoadIcon(nullptr, IDI_INFORMATION)) << c.what;
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, QM_REGKEY_FILESTOOPEN)) << c.what;
    }
    PumpFor(500); // nothing to wait for: a started editor would have written by now
    // Checked once after all three cases: none of them may have started an editor.
    EXPECT_FALSE(FileExists(m_startRecord));
}

} // namespace
