// CObject, run-time class information and MFC's exception classes.
//
// Runtime classes are plain aggregates initialised at compile time; the
// IMPLEMENT_* macros also add each class to a name registry so that
// CRuntimeClass::FromName / CreateObject can build objects by class name
// (document templates and persisted layouts do this).
//
// Exceptions are C++ exceptions thrown as heap pointers, as MFC does:
//     catch (CException* e) { e->Delete(); }
// The TRY/CATCH macros delete the caught exception when the TRY block's scope
// ends, unless it was rethrown with THROW_LAST().
#pragma once

#include "wintypes.h"

// Not in wintypes.h; repeating an identical typedef is harmless if it appears there.
typedef UINT* PUINT;

class CObject;
class CArchive;      // afxfile.h
class CDumpContext;  // diagnostics dumps are no-ops

// ---- run-time class information --------------------------------------------
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                    // 0xFFFF: not serializable; may hold VERSIONABLE_SCHEMA
    CObject* (*m_pfnCreateObject)();   // null: not creatable by name
    CRuntimeClass* m_pBaseClass;       // null only for CObject
    CRuntimeClass* m_pNextClass;       // registry link, owned by the registry

    // A new object of this class, or null when the class is not dynamically
    // creatable (or construction threw a CException).
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Registered classes by exact (case-sensitive) name; null when unknown.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
    static CRuntimeClass* FromName(LPCWSTR lpszClassName);
    static CObject* CreateObject(LPCSTR lpszClassName);
    static CObject* CreateObject(LPCWSTR lpszClassName);

    // The class reference of a serialized object: WORD schema, WORD name
    // length, the name's ASCII bytes. Load finds the class by name (null when
    // unknown) and gives the stored schema.
    void Store(CArchive& ar) const;
    static CRuntimeClass* PASCAL Load(CArchive& ar, UINT* pwSchemaNum);
};

// Adds a class to the registry; the IMPLEMENT_* macros make one per class.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};
void AfxClassInit(CRuntimeClass* pNewClass);

#define _RUNTIME_CLASS(class_name) ((CRuntimeClass*)(&class_name::class##class_name))
#define RUNTIME_CLASS(class_name) _RUNTIME_CLASS(class_name)

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass class##class_name; \
    virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* PASCAL CreateObject();

// A serial class is a dyncreate class with a schema (IMPLEMENT_SERIAL's
// wSchema, with VERSIONABLE_SCHEMA when older schemas load too) and its own
// `ar >> pObject`, which reads an object of that class or one derived from it.
#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name) \
    friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    CRuntimeClass class_name::class##class_name = { \
        #class_name, (int)sizeof(class class_name), (UINT)(wSchema), pfnNew, \
        RUNTIME_CLASS(base_class_name), nullptr}; \
    static const AFX_CLASSINIT _afx_init_##class_name(&class_name::class##class_name); \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* PASCAL class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// CArchive::ReadObject for code that sees CArchive declared only (afxfile.h defines it).
CObject* AFXAPI AfxReadObject(CArchive& ar, const CRuntimeClass* pClass);

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* PASCAL class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    inline CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb) \
    { \
        pOb = (class_name*)AfxReadObject(ar, RUNTIME_CLASS(class_name)); \
        return ar; \
    }

// Class templates: runtime information without registration (one instance
// per instantiation would otherwise compete for the same name).
#define IMPLEMENT_RUNTIMECLASS_T(class_name, T1, base_class_name, wSchema, pfnNew) \
    template <typename T1> \
    CRuntimeClass class_name<T1>::class##class_name = { \
        #class_name, (int)sizeof(class class_name<T1>), (UINT)(wSchema), pfnNew, \
        RUNTIME_CLASS(base_class_name), nullptr}; \
    template <typename T1> \
    CRuntimeClass* class_name<T1>::GetRuntimeClass() const \
    { return (CRuntimeClass*)(&class_name<T1>::class##class_name); }

#define IMPLEMENT_DYNAMIC_T(class_name, T1, base_class_name) \
    IMPLEMENT_RUNTIMECLASS_T(class_name, T1, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE_T(class_name, T1, base_class_name) \
    template <typename T1> \
    CObject* PASCAL class_name<T1>::CreateObject() { return new class_name<T1>; } \
    IMPLEMENT_RUNTIMECLASS_T(class_name, T1, base_class_name, 0xFFFF, class_name<T1>::CreateObject)

// ---- CObject -----------------------------------------------------------------
class CObject {
public:
    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext& dc) const {}

protected:
    CObject() = default;
};

// `pObject` when it is of class `pClass` (or derived), else null.
CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);

#define DYNAMIC_DOWNCAST(class_name, object) \
    ((class_name*)AfxDynamicDownCast(RUNTIME_CLASS(class_name), object))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
#define ASSERT_KINDOF(class_name, object) ((void)0)

// ---- exceptions ------------------------------------------------------------------
class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException();
    explicit CException(BOOL bAutoDelete);
    ~CException() override;

    // Frees a caught exception; objects not created on the heap (auto-delete
    // FALSE) are left alone.
    void Delete();

    // Copies a message for the user into lpszError (always terminated).
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const;
    // Shows the message through the handler the UI layer installs (see
    // AfxSetReportErrorHandler); returns its result, or 0 without one.
    virtual int ReportError(UINT nType = 0 /* MB_OK */, UINT nMessageID = 0);

    BOOL m_bAutoDelete;
};

// The UI layer installs this to show CException::ReportError messages.
typedef int (*AFX_REPORT_ERROR_HANDLER)(CException* pException, UINT nType, UINT nMessageID);
AFX_REPORT_ERROR_HANDLER AfxSetReportErrorHandler(AFX_REPORT_ERROR_HANDLER pfnHandler);

// An exception with a fixed message.
class CSimpleException : public CException {
    DECLARE_DYNAMIC(CSimpleException)
public:
    CSimpleException() = default;
    explicit CSimpleException(BOOL bAutoDelete) : CException(bAutoDelete) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

protected:
    LPCTSTR m_lpszMessage = nullptr;
};

class CMemoryException : public CSimpleException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
    explicit CMemoryException(BOOL bAutoDelete);
};

class CNotSupportedException : public CSimpleException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException();
    explicit CNotSupportedException(BOOL bAutoDelete);
};

class CInvalidArgException : public CSimpleException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    CInvalidArgException();
    explicit CInvalidArgException(BOOL bAutoDelete);
};

class CResourceException : public CSimpleException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException();
    explicit CResourceException(BOOL bAutoDelete);
};

// Thrown after the user has already been told (DDX validation); no message.
class CUserException : public CSimpleException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() = default;
    explicit CUserException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();

// ---- TRY / CATCH ---------------------------------------------------------------
// One link per TRY block on a per-thread chain; it owns the exception its
// CATCH clause caught and deletes it when the block's scope ends.
struct AFX_EXCEPTION_LINK {
    AFX_EXCEPTION_LINK* m_pLinkPrev;
    CException* m_pException;
    AFX_EXCEPTION_LINK();
    ~AFX_EXCEPTION_LINK();
    AFX_EXCEPTION_LINK(const AFX_EXCEPTION_LINK&) = delete;
    AFX_EXCEPTION_LINK& operator=(const AFX_EXCEPTION_LINK&) = delete;
};

// Detaches the innermost TRY's exception so THROW_LAST can pass it on.
void AfxThrowLastCleanup();
// Detaches `pException` from every TRY block holding it (it is being thrown
// again, or freed).
void AfxReleaseException(const CException* pException);

template <class T>
inline T* _AfxThrowing(T* pException)
{
    AfxReleaseException(static_cast<const CException*>(pException));
    return pException;
}

#define TRY { AFX_EXCEPTION_LINK _afxExceptionLink; try {
#define CATCH(class_name, e) } catch (class_name* e) { _afxExceptionLink.m_pException = e;
#define AND_CATCH(class_name, e) } catch (class_name* e) { _afxExceptionLink.m_pException = e;
#define END_CATCH } }
#define CATCH_ALL(e) } catch (CException* e) { _afxExceptionLink.m_pException = e;
#define AND_CATCH_ALL(e) } catch (CException* e) { _afxExceptionLink.m_pException = e;
#define END_CATCH_ALL } }
#define END_TRY } catch (CException* e) { _afxExceptionLink.m_pException = e; } }

#define THROW(e) throw _AfxThrowing(e)
#define THROW_LAST() (AfxThrowLastCleanup(), throw)
#define DELETE_EXCEPTION(e) do { if (e) { (e)->Delete(); } } while (0)
