// Diagnostics, module state, run-time classes and CObject.
#include "fx/core.h"
#include "fx/string.h"
#include "fx/except.h"
#include "fx/archive.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Sends diagnostics to the debugger, keeps one module state for the process, keeps the registry of
// run-time class descriptors, and gives CObject and CDumpContext their base behaviour. Assertion
// failures, Trace and every CDumpContext insertion write through OutputDebugString. Each class
// descriptor is linked into one list when its ClassRegistrar is constructed, and FromName searches
// that list before asking any lookup functions added with AddClassSource. One SRW lock guards both
// the list and the lookup functions. The module state fills its instance handle the first time it
// is asked for, and the resource handle falls back to that instance handle until one is set.
const char afxChNil = '\0';
const wchar_t afxWchNil = L'\0';

CDumpContext afxDump;

// ---------------------------------------------------------------------------
// Diagnostics

namespace fx {

void AssertFailed(const char* file, int line, const char* expr)
{
    char buf[512];
    // _snprintf leaves the buffer unterminated when the text fills it, so it writes at most size -
    // 1 bytes and the next line forces the last byte to zero; a long path or expression is cut
    // short, not overrun.
    _snprintf(buf, sizeof(buf) - 1, "%s(%d): assertion failed: %s\n", file ? file : "?", line, expr ? expr : "");
    buf[sizeof(buf) - 1] = 0;
    OutputDebugStringA(buf);
}

void __cdecl Trace(const char* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    CStringA s;
    // A CException* thrown while formatting is deleted here, and the trace still goes out with
    // whatever s holds.
    try {
        s.FormatV(format, args);
    } catch (CException* e) {
        e->Delete();
    }
    // va_end has to run whether or not FormatV threw, so it comes after the try block, not inside
    // it.
    va_end(args);
    OutputDebugStringA(s);
}

void __cdecl Trace(const wchar_t* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    CStringW s;
    try {
        s.FormatV(format, args);
    } catch (CException* e) {
        e->Delete();
    }
    va_end(args);
    OutputDebugStringW(s);
}

} // namespace fx

// ---------------------------------------------------------------------------
// Module state

namespace {

// A null instance handle means the state has not been filled in yet; AfxGetModuleState sets it on
// its first call.
AFX_MODULE_STATE g_moduleState = {NULL, NULL, NULL, NULL};

HINSTANCE ThisModule()
{
    HMODULE h = NULL;
    // Looking up the address of this function finds the module that holds this code, a DLL when
    // the framework is linked into one, not only the executable; UNCHANGED_REFCOUNT means no
    // FreeLibrary is owed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisModule), &h);
    // When the lookup fails, the executable's own handle is used.
    return h ? h : GetModuleHandleA(NULL);
}

} // namespace

AFX_MODULE_STATE* AFXAPI AfxGetModuleState()
{
    if (g_moduleState.m_hCurrentInstanceHandle == NULL)
        g_moduleState.m_hCurrentInstanceHandle = ThisModule();
    return &g_moduleState;
}

AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState() { return AfxGetModuleState(); }
AFX_MODULE_STATE* AFXAPI AfxGetStaticModuleState() { return AfxGetModuleState(); }

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    AFX_MODULE_STATE* p = AfxGetModuleState();
    // A null resource handle means "not set", so resources come from the instance module.
    return p->m_hCurrentResourceHandle ? p->m_hCurrentResourceHandle : p->m_hCurrentInstanceHandle;
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource)
{
    AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType)
{
    // The resource module is searched first, then the instance module when it is a different one.
    // When neither holds the resource, the resource module is still returned, so the caller's own
    // FindResource fails there.
    HINSTANCE hRes = AfxGetResourceHandle();
    if (FindResourceA(hRes, lpszName, lpszType) != NULL)
        return hRes;
    HINSTANCE hInst = AfxGetInstanceHandle();
    if (hInst != hRes && FindResourceA(hInst, lpszName, lpszType) != NULL)
        return hInst;
    return hRes;
}

FARPROC fx::LateEntry(LPCSTR lpszModule, LPCSTR lpszName)
{
    HMODULE hModule = ::GetModuleHandleA(lpszModule);
    // GetModuleHandleA adds no reference, but LoadLibraryA does, and nothing here frees it, so a
    // module loaded on demand stays loaded.
    if (hModule == NULL)
        hModule = ::LoadLibraryA(lpszModule);
    return hModule != NULL ? ::GetProcAddress(hModule, lpszName) : NULL;
}

// ---------------------------------------------------------------------------
// Run-time classes

namespace {

// The class list is linked during static initialisation; the lock covers
// classes of modules loaded later on other threads.
CRuntimeClass* g_pFirstClass = NULL;
// SRWLOCK_INIT lets the lock work during static initialisation without any setup call.
SRWLOCK g_classLock = SRWLOCK_INIT;
// Created on the first AddClassSource and null until then; FromName treats null as "no extra
// sources".
std::vector<fx::ClassLookupFn>* g_pSources = NULL;

} // namespace

namespace fx {

ClassRegistrar::ClassRegistrar(CRuntimeClass* pClass)
{
    AcquireSRWLockExclusive(&g_classLock);
    // Registration pushes onto the front, so when two classes share a name the one registered
    // later hides the earlier one from FindModuleClass.
    pClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pClass;
    ReleaseSRWLockExclusive(&g_classLock);
}

CRuntimeClass* FindModuleClass(LPCSTR lpszClassName)
{
    if (!lpszClassName)
        return NULL;
    CRuntimeClass* pFound = NULL;
    AcquireSRWLockShared(&g_classLock);
    // A linear, case-sensitive strcmp search under the shared lock, so lookups on several threads
    // can run at once.
    for (CRuntimeClass* p = g_pFirstClass; p; p = p->m_pNextClass) {
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) {
            pFound = p;
            break;
        }
    }
    ReleaseSRWLockShared(&g_classLock);
    return pFound;
}

void AddClassSource(ClassLookupFn pfn)
{
    AcquireSRWLockExclusive(&g_classLock);
    if (!g_pSources)
        g_pSources = new std::vector<ClassLookupFn>;
    // The same function can be added more than once; RemoveClassSource drops only the first match,
    // so it must be called once for each add.
    g_pSources->push_back(pfn);
    ReleaseSRWLockExclusive(&g_classLock);
}

void RemoveClassSource(ClassLookupFn pfn)
{
    AcquireSRWLockExclusive(&g_classLock);
    if (g_pSources) {
        for (size_t i = 0; i < g_pSources->size(); ++i) {
            if ((*g_pSources)[i] == pfn) {
                g_pSources->erase(g_pSources->begin() + (ptrdiff_t)i);
                break;
            }
        }
    }
    ReleaseSRWLockExclusive(&g_classLock);
}

} // namespace fx

CObject* CRuntimeClass::CreateObject() const
{
    // A descriptor with no creation function cannot be made by name; the result is NULL, not an
    // exception.
    if (m_pfnCreateObject == NULL)
        return NULL;
    return (*m_pfnCreateObject)();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // The walk starts at this class, so a class counts as derived from itself.
    for (const CRuntimeClass* p = this; p != NULL; p = p->m_pBaseClass) {
        if (p == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    CRuntimeClass* p = fx::FindModuleClass(lpszClassName);
    // A name found in the linked list wins over every added source. A null name returns NULL
    // without asking the sources.
    if (p || !lpszClassName)
        return p;
    // The sources are copied under the shared lock and called after it is released. A lookup
    // function can then call AddClassSource or RemoveClassSource, which take the lock exclusively,
    // without deadlocking on a lock that cannot be entered twice.
    std::vector<fx::ClassLookupFn> sources;
    AcquireSRWLockShared(&g_classLock);
    if (g_pSources)
        sources = *g_pSources;
    ReleaseSRWLockShared(&g_classLock);
    for (fx::ClassLookupFn pfn : sources) {
        if ((p = pfn(lpszClassName)) != NULL)
            return p;
    }
    return NULL;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCWSTR lpszClassName)
{
    if (!lpszClassName)
        return NULL;
    // The narrowed string is a temporary that lives until the end of this full expression, so its
    // pointer stays valid for the whole FromName call.
    return FromName(fx::ToNarrow(lpszClassName).GetString());
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : NULL;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCWSTR lpszClassName)
{
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : NULL;
}

// ---------------------------------------------------------------------------
// CObject

CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, NULL, NULL, NULL};
static const fx::ClassRegistrar fxClassInit_CObject(&CObject::classCObject);

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsSerializable() const
{
    // A schema of 0xFFFF, the value classCObject is given, marks a class as not serializable.
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void CObject::Serialize(CArchive& ar)
{
    (void)ar; // nothing to store at this level
}

void CObject::Dump(CDumpContext& dc) const
{
    dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << (const void*)this << "\n";
}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    // NULL is returned both for a null object and for one of an unrelated class, so callers cannot
    // tell the two cases apart.
    if (pObject != NULL && pObject->IsKindOf(pClass))
        return pObject;
    return NULL;
}

// ---------------------------------------------------------------------------
// CDumpContext

CDumpContext& CDumpContext::operator<<(LPCSTR lpsz)
{
    if (lpsz)
        OutputDebugStringA(lpsz);
    return *this;
}

CDumpContext& CDumpContext::operator<<(LPCWSTR lpsz)
{
    if (lpsz)
        OutputDebugStringW(lpsz);
    return *this;
}

namespace {
template <typename... A>
void DumpFormat(CDumpContext& dc, const char* fmt, A... a)
{
    // 64 bytes hold any single number or pointer these overloads format; the forced terminator
    // covers the case where _snprintf fills the buffer.
    char buf[64];
    _snprintf(buf, sizeof(buf) - 1, fmt, a...);
    buf[sizeof(buf) - 1] = 0;
    dc << static_cast<LPCSTR>(buf);
}
} // namespace

CDumpContext& CDumpContext::operator<<(const void* lp)
{
    DumpFormat(*this, "$%p", lp);
    return *this;
}
CDumpContext& CDumpContext::operator<<(const CObject* pOb)
{
    // A null pointer prints "NULL", while the reference overload below always calls Dump.
    if (pOb)
        pOb->Dump(*this);
    else
        *this << "NULL";
    return *this;
}
CDumpContext& CDumpContext::operator<<(const CObject& ob)
{
    ob.Dump(*this);
    return *this;
}
CDumpContext& CDumpContext::operator<<(int n)
{
    DumpFormat(*this, "%d", n);
    return *this;
}
CDumpContext& CDumpContext::operator<<(UINT u)
{
    DumpFormat(*this, "%u", u);
    return *this;
}
CDumpContext& CDumpContext::operator<<(long l)
{
    DumpFormat(*this, "%ld", l);
    return *this;
}
CDumpContext& CDumpContext::operator<<(DWORD dw)
{
    DumpFormat(*this, "%lu", dw);
    return *this;
}
CDumpContext& CDumpContext::operator<<(LONGLONG n)
{
    DumpFormat(*this, "%I64d", n);
    return *this;
}
CDumpContext& CDumpContext::operator<<(ULONGLONG n)
{
    DumpFormat(*this, "%I64u", n);
    return *this;
}
CDumpContext& CDumpContext::operator<<(double d)
{
    DumpFormat(*this, "%g", d);
    return *this;
}
