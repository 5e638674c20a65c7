// CObject, the runtime-class registry and the exception classes.
#include "afxobject.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>

// ---- class registry ------------------------------------------------------------
namespace {
namespace objimpl {

// Function-local so registration from any translation unit's static
// initialisers finds it constructed, whatever the initialisation order.
struct ClassRegistry {
    std::mutex mutex;
    CRuntimeClass* head = nullptr;
    ClassRegistry();
};

ClassRegistry& classRegistry()
{
    static ClassRegistry registry;
    return registry;
}

bool sameName(LPCSTR registered, LPCSTR name)
{
    return std::strcmp(registered, name) == 0;
}

// Class names are C++ identifiers, hence ASCII: compare the wide name
// character by character instead of converting it.
bool sameName(LPCSTR registered, LPCWSTR name)
{
    for (;; ++registered, ++name) {
        if (static_cast<wchar_t>(static_cast<unsigned char>(*registered)) != *name)
            return false;
        if (*name == 0)
            return true;
    }
}

template <class Char>
CRuntimeClass* findClass(const Char* name)
{
    if (!name)
        return nullptr;
    ClassRegistry& reg = classRegistry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    for (CRuntimeClass* p = reg.head; p; p = p->m_pNextClass) {
        if (p->m_lpszClassName && sameName(p->m_lpszClassName, name))
            return p;
    }
    return nullptr;
}

} // namespace objimpl
} // namespace

void AfxClassInit(CRuntimeClass* pNewClass)
{
    if (!pNewClass)
        return;
    objimpl::ClassRegistry& reg = objimpl::classRegistry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    // The list is threaded through the classes themselves: adding one twice
    // would make a cycle.
    for (CRuntimeClass* p = reg.head; p; p = p->m_pNextClass) {
        if (p == pNewClass)
            return;
    }
    pNewClass->m_pNextClass = reg.head;
    reg.head = pNewClass;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass)
{
    AfxClassInit(pNewClass);
}

CObject* CRuntimeClass::CreateObject()
{
    if (!m_pfnCreateObject)
        return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (!pBaseClass)
        return FALSE;
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass) {
        if (p == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    return objimpl::findClass(lpszClassName);
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR lpszClassName)
{
    return objimpl::findClass(lpszClassName);
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCWSTR lpszClassName)
{
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

// ---- CObject -------------------------------------------------------------------
CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};
static const AFX_CLASSINIT _afx_init_CObject(&CObject::classCObject);

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

CObject::~CObject() = default;

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void CObject::Serialize(CArchive&) {}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    return (pObject && pObject->IsKindOf(pClass)) ? pObject : nullptr;
}

// ---- TRY / CATCH bookkeeping ---------------------------------------------------------
namespace {
namespace objimpl {
thread_local AFX_EXCEPTION_LINK* t_exceptionLinkTop = nullptr;
}
}

AFX_EXCEPTION_LINK::AFX_EXCEPTION_LINK()
    : m_pLinkPrev(objimpl::t_exceptionLinkTop), m_pException(nullptr)
{
    objimpl::t_exceptionLinkTop = this;
}

AFX_EXCEPTION_LINK::~AFX_EXCEPTION_LINK()
{
    if (CException* e = m_pException) {
        m_pException = nullptr;
        e->Delete();
    }
    objimpl::t_exceptionLinkTop = m_pLinkPrev;
}

void AfxReleaseException(const CException* pException)
{
    if (!pException)
        return;
    for (AFX_EXCEPTION_LINK* p = objimpl::t_exceptionLinkTop; p; p = p->m_pLinkPrev) {
        if (p->m_pException == pException)
            p->m_pException = nullptr;
    }
}

void AfxThrowLastCleanup()
{
    // Release exactly the exception being handled, which need not belong to
    // the innermost TRY (a plain catch clause may sit inside a CATCH).
    if (!std::current_exception())
        return;
    try {
        throw;
    } catch (CException* e) {
        AfxReleaseException(e);
    } catch (...) {
    }
}

// ---- exceptions -------------------------------------------------------------------
namespace {
namespace objimpl {
std::atomic<AFX_REPORT_ERROR_HANDLER> g_reportErrorHandler{nullptr};

BOOL copyMessage(LPCTSTR text, LPTSTR buffer, UINT nMax)
{
    if (!buffer || nMax == 0)
        return FALSE;
    UINT i = 0;
    for (; i + 1 < nMax && text[i]; ++i)
        buffer[i] = text[i];
    buffer[i] = 0;
    return TRUE;
}
} // namespace objimpl
} // namespace

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)

// This file's classes are there from the registry's creation, so lookups made
// by other files' static initialisers find them whatever the order.
objimpl::ClassRegistry::ClassRegistry()
{
    CRuntimeClass* classes[] = {
        RUNTIME_CLASS(CObject), RUNTIME_CLASS(CException), RUNTIME_CLASS(CSimpleException),
        RUNTIME_CLASS(CMemoryException), RUNTIME_CLASS(CNotSupportedException),
        RUNTIME_CLASS(CInvalidArgException), RUNTIME_CLASS(CResourceException), RUNTIME_CLASS(CUserException),
    };
    for (CRuntimeClass* p : classes) {
        p->m_pNextClass = head;
        head = p;
    }
}

CException::CException() : m_bAutoDelete(TRUE) {}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CException::~CException()
{
    // A TRY block still holding this (deleted directly inside its CATCH)
    // must not delete it a second time.
    AfxReleaseException(this);
}

void CException::Delete()
{
    if (m_bAutoDelete > 0)
        delete this;
    else
        AfxReleaseException(this);
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError > 0)
        lpszError[0] = 0;
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    AFX_REPORT_ERROR_HANDLER handler = objimpl::g_reportErrorHandler.load();
    return handler ? handler(this, nType, nMessageID) : 0;
}

AFX_REPORT_ERROR_HANDLER AfxSetReportErrorHandler(AFX_REPORT_ERROR_HANDLER pfnHandler)
{
    return objimpl::g_reportErrorHandler.exchange(pfnHandler);
}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (!m_lpszMessage)
        return CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
    if (pnHelpContext)
        *pnHelpContext = 0;
    return objimpl::copyMessage(m_lpszMessage, lpszError, nMaxError);
}

CMemoryException::CMemoryException() { m_lpszMessage = L"Out of memory."; }
CMemoryException::CMemoryException(BOOL bAutoDelete) : CSimpleException(bAutoDelete)
{
    m_lpszMessage = L"Out of memory.";
}

CNotSupportedException::CNotSupportedException() { m_lpszMessage = L"An unsupported operation was attempted."; }
CNotSupportedException::CNotSupportedException(BOOL bAutoDelete) : CSimpleException(bAutoDelete)
{
    m_lpszMessage = L"An unsupported operation was attempted.";
}

CInvalidArgException::CInvalidArgException() { m_lpszMessage = L"Encountered an improper argument."; }
CInvalidArgException::CInvalidArgException(BOOL bAutoDelete) : CSimpleException(bAutoDelete)
{
    m_lpszMessage = L"Encountered an improper argument.";
}

CResourceException::CResourceException() { m_lpszMessage = L"A required resource was unavailable."; }
CResourceException::CResourceException(BOOL bAutoDelete) : CSimpleException(bAutoDelete)
{
    m_lpszMessage = L"A required resource was unavailable.";
}

void AfxThrowMemoryException()
{
    // Out of memory, a new exception may not be possible: fall back to a
    // shared one that Delete() leaves alone.
    CMemoryException* e = new (std::nothrow) CMemoryException;
    if (!e) {
        static CMemoryException s_memoryException(FALSE);
        e = &s_memoryException;
    }
    throw e;
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

void AfxThrowResourceException()
{
    throw new CResourceException;
}

void AfxThrowUserException()
{
    throw new CUserException;
}
