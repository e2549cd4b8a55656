// QmateShell.dll: the in-process COM server of the Explorer extension. One
// creatable class (Load, implemented by CLoad), self-registration from the
// library's registry scripts and type library.
#include <windows.h>
#include <olectl.h>

#include <new>
#include <string>
#include <vector>

#include "load.h"
#include "module_state.h"
#include "qmateshell_ids.h"
#include "registrar.h"
#include "resource.h"
#include "wide_text.h"

namespace {

// The library's own handle, set once at process attach. ModulePath and RunScript find the file
// name and the registry scripts through it, so both depend on DllMain having run first.
HINSTANCE g_instance = nullptr;
// Counts live factories, live objects and LockServer locks together. DllCanUnloadNow answers S_OK
// only when it is zero. It is changed only through the Interlocked calls, since COM may call in
// from several threads.
volatile LONG g_locks = 0;

// Under HKLM. Each approved extension is a value named by its class id string, which
// DllRegisterServer writes and DllUnregisterServer removes.
const char kApprovedKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
// Written as REG_SZ with sizeof as the length, so the terminating zero is stored with the text.
const char kApprovedData[] = "DllRegShlExt extension";

// ---- class factory -------------------------------------------------------------

class CLoadFactory : public IClassFactory {
public:
    // A live factory keeps the library loaded, like a live object.
    CLoadFactory() { ModuleLock(); }

    // Hands out this object for IUnknown and IClassFactory only, adding the caller's reference.
    // Any other interface leaves *ppv null.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG)
    AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG)
    Release() override
    {
        // The count is read from the local after the decrement, so this is never touched once
        // delete has run. The destructor gives up the module lock.
        LONG left = InterlockedDecrement(&m_refs);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // *ppv is cleared first, so every failure path leaves the caller a null pointer. The
    // non-throwing new turns a failed allocation into E_OUTOFMEMORY instead of an exception.
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        CLoad* obj = new (std::nothrow) CLoad();
        if (!obj)
            return E_OUTOFMEMORY;
        HRESULT hr = obj->QueryInterface(riid, ppv);
        obj->Release(); // the caller's reference, if any, keeps it alive
        return hr;
    }
    // Maps straight onto the module lock count. A client that locks must unlock, or
    // DllCanUnloadNow keeps answering S_FALSE.
    STDMETHODIMP LockServer(BOOL lock) override
    {
        if (lock)
            ModuleLock();
        else
            ModuleUnlock();
        return S_OK;
    }

private:
    // Private, so only Release can destroy a factory, and every factory must come from new.
    virtual ~CLoadFactory() { ModuleUnlock(); }
    // Starts at one for whoever called new. DllGetClassObject gives that reference up after
    // QueryInterface has added the caller's.
    LONG m_refs = 1;
};

// ---- registration helpers -----------------------------------------------------

std::wstring ModulePath()
{
    // Starts at MAX_PATH and doubles. GetModuleFileNameW returns the whole buffer size when it
    // truncates, so only n below the size means the name fits. Example: a 300-character path first
    // returns 260, the buffer grows to 520, and the second call returns 300. A zero return yields
    // an empty string.
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(g_instance, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0)
            return std::wstring();
        if (n < buf.size())
            return std::wstring(buf.data(), n);
        buf.resize(buf.size() * 2);
    }
}

// Reads the REGISTRY resource named by id, substitutes MODULE and APPID, and applies or removes
// the script. Resource data carries no terminating zero, so its length comes from SizeofResource.
HRESULT RunScript(UINT id, bool doRegister)
{
    HRSRC res = FindResourceA(g_instance, MAKEINTRESOURCEA(id), "REGISTRY");
    if (!res)
        return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    HGLOBAL mem = LoadResource(g_instance, res);
    const char* data = mem ? static_cast<const char*>(LockResource(mem)) : nullptr;
    if (!data)
        return HRESULT_FROM_WIN32(ERROR_RESOURCE_DATA_NOT_FOUND);
    std::string text(data, SizeofResource(g_instance, res));

    // The library's path by its wide name, in UTF-8 for the script: whole in
    // a folder named in any script, whatever the code page of the process
    // that registers (the registrar writes it back through the wide calls).
    const std::wstring path = ModulePath();
    std::string module = Utf8FromWide(path.c_str(), static_cast<int>(path.size()));
    if (module.empty())
        return HRESULT_FROM_WIN32(GetLastError());
    CRegistryScript script;
    CRegistryScript::Variables vars = {{"MODULE", module}, {"APPID", QMATESHELL_APPID_STR}};
    if (!script.Parse(text, vars))
        return E_UNEXPECTED; // the script is part of this library
    return doRegister ? script.Register() : script.Unregister();
}

// REGKIND_NONE only loads the library. RegisterTypeLib then does the registration, recording this
// path as its location and no help folder.
HRESULT RegisterTypeLibrary()
{
    std::wstring path = ModulePath();
    ITypeLib* lib = nullptr;
    HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &lib);
    if (FAILED(hr))
        return hr;
    hr = RegisterTypeLib(lib, &path[0], nullptr);
    lib->Release();
    return hr;
}

// When the version key is absent, hr keeps the success of GetLibAttr, so unregistering an
// unregistered library succeeds.
HRESULT UnregisterTypeLibrary()
{
    std::wstring path = ModulePath();
    ITypeLib* lib = nullptr;
    HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &lib);
    if (FAILED(hr))
        return hr;
    TLIBATTR* attr = nullptr;
    hr = lib->GetLibAttr(&attr);
    if (SUCCEEDED(hr)) {
        // A library that is not registered has nothing to remove.
        char key[128];
        // Builds for example TypeLib\{...}\1.0. %x writes the version numbers in hexadecimal.
        wsprintfA(key, "TypeLib\\%s\\%x.%x", QMATESHELL_LIBID_STR, attr->wMajorVerNum, attr->wMinorVerNum);
        HKEY probe = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &probe) == ERROR_SUCCESS) {
            RegCloseKey(probe);
            hr = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind);
        }
        lib->ReleaseTLibAttr(attr);
    }
    lib->Release();
    return hr;
}

bool IsNtFamily()
{
    // The top bit of GetVersion is clear only on NT-family Windows, and only there is the Approved
    // list written or cleaned.
    return (GetVersion() & 0x80000000u) == 0;
}

} // namespace

// ---- module state ---------------------------------------------------------------

HINSTANCE ModuleInstance()
{
    return g_instance;
}

void ModuleLock()
{
    InterlockedIncrement(&g_locks);
}

void ModuleUnlock()
{
    InterlockedDecrement(&g_locks);
}

long ModuleLockCount()
{
    // Exchanging 0 for 0 changes nothing and returns the current count as an atomic read.
    return InterlockedCompareExchange(&g_locks, 0, 0);
}

// ---- exports ---------------------------------------------------------------------

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        // This library needs no per-thread attach or detach notifications.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllCanUnloadNow()
{
    return ModuleLockCount() == 0 ? S_OK : S_FALSE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, CLSID_QmateShellLoad))
        return CLASS_E_CLASSNOTAVAILABLE;
    // The constructor takes a module lock. QueryInterface adds the caller's reference, and the
    // Release below drops the initial one. If QueryInterface fails, that Release deletes the
    // factory and its lock goes with it.
    CLoadFactory* factory = new (std::nothrow) CLoadFactory();
    if (!factory)
        return E_OUTOFMEMORY;
    HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}

STDAPI DllRegisterServer()
{
    // Order: the Approved entry, then the Load script, the type library, and the library's own
    // script. The first failure stops the rest, and without write access to HKLM nothing else is
    // written.
    if (IsNtFamily()) {
        HKEY approved = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kApprovedKey, 0, KEY_SET_VALUE, &approved) != ERROR_SUCCESS)
            return E_ACCESSDENIED;
        LONG rc = RegSetValueExA(approved, QMATESHELL_CLSID_STR, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(kApprovedData), sizeof(kApprovedData));
        RegCloseKey(approved);
        if (rc != ERROR_SUCCESS)
            return E_ACCESSDENIED;
    }
    HRESULT hr = RunScript(IDR_LOAD, true);
    if (SUCCEEDED(hr))
        hr = RegisterTypeLibrary();
    if (FAILED(hr))
        return hr;
    return RunScript(IDR_QMATESHELL, true);
}

STDAPI DllUnregisterServer()
{
    if (IsNtFamily()) {
        HKEY approved = nullptr;
        // Best effort here: a missing Approved key is ignored. The remaining steps then run in the
        // same order as registration.
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kApprovedKey, 0, KEY_SET_VALUE, &approved) == ERROR_SUCCESS) {
            RegDeleteValueA(approved, QMATESHELL_CLSID_STR);
            RegCloseKey(approved);
        }
    }
    HRESULT hr = RunScript(IDR_LOAD, false);
    if (SUCCEEDED(hr))
        hr = UnregisterTypeLibrary();
    if (FAILED(hr))
        return hr;
    return RunScript(IDR_QMATESHELL, false);
}
