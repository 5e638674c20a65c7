// URL monikers: URLDownloadToFile with a bind-status callback, over libcurl.
//
// Only http and https are fetched; TLS certificates are verified against the
// system's CA store. The file is written to a temporary next to the target and
// renamed over it only after a complete 2xx transfer, so a failed or cancelled
// download leaves an existing file untouched.
#pragma once

#include "wintypes.h"

// ---- the COM basics the callback interfaces need ------------------------------------
#ifndef PLATFORM_COM_BASICS_DEFINED
#define PLATFORM_COM_BASICS_DEFINED
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define PURE = 0
#define __RPC_FAR
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_ABORT ((HRESULT)0x80004004L)
#define E_PENDING ((HRESULT)0x8000000AL)

struct IUnknown {
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) = 0;
    STDMETHOD_(ULONG, AddRef)() = 0;
    STDMETHOD_(ULONG, Release)() = 0;
    virtual ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
#endif

// ---- results ----------------------------------------------------------------------
#define INET_E_INVALID_URL ((HRESULT)0x800C0002L)
#define INET_E_NO_SESSION ((HRESULT)0x800C0003L)
#define INET_E_CANNOT_CONNECT ((HRESULT)0x800C0004L)
#define INET_E_RESOURCE_NOT_FOUND ((HRESULT)0x800C0005L)
#define INET_E_OBJECT_NOT_FOUND ((HRESULT)0x800C0006L)
#define INET_E_DATA_NOT_AVAILABLE ((HRESULT)0x800C0007L)
#define INET_E_DOWNLOAD_FAILURE ((HRESULT)0x800C0008L)
#define INET_E_AUTHENTICATION_REQUIRED ((HRESULT)0x800C0009L)
#define INET_E_NO_VALID_MEDIA ((HRESULT)0x800C000AL)
#define INET_E_CONNECTION_TIMEOUT ((HRESULT)0x800C000BL)
#define INET_E_INVALID_REQUEST ((HRESULT)0x800C000CL)
#define INET_E_UNKNOWN_PROTOCOL ((HRESULT)0x800C000DL)
#define INET_E_SECURITY_PROBLEM ((HRESULT)0x800C000EL)
#define INET_E_CANNOT_LOAD_DATA ((HRESULT)0x800C000FL)
#define INET_E_REDIRECT_FAILED ((HRESULT)0x800C0014L)

// ---- bind status ------------------------------------------------------------------
enum tagBINDSTATUS {
    BINDSTATUS_FINDINGRESOURCE = 1,
    BINDSTATUS_CONNECTING,
    BINDSTATUS_REDIRECTING,
    BINDSTATUS_BEGINDOWNLOADDATA,
    BINDSTATUS_DOWNLOADINGDATA,
    BINDSTATUS_ENDDOWNLOADDATA,
    BINDSTATUS_BEGINDOWNLOADCOMPONENTS,
    BINDSTATUS_INSTALLINGCOMPONENTS,
    BINDSTATUS_ENDDOWNLOADCOMPONENTS,
    BINDSTATUS_USINGCACHEDCOPY,
    BINDSTATUS_SENDINGREQUEST,
    BINDSTATUS_CLASSIDAVAILABLE,
    BINDSTATUS_MIMETYPEAVAILABLE,
    BINDSTATUS_CACHEFILENAMEAVAILABLE,
    BINDSTATUS_BEGINSYNCOPERATION,
    BINDSTATUS_ENDSYNCOPERATION,
    BINDSTATUS_BEGINUPLOADDATA,
    BINDSTATUS_UPLOADINGDATA,
    BINDSTATUS_ENDUPLOADDATA,
    BINDSTATUS_PROTOCOLCLASSID,
    BINDSTATUS_ENCODING,
    BINDSTATUS_VERIFIEDMIMETYPEAVAILABLE,
    BINDSTATUS_CLASSINSTALLLOCATION,
    BINDSTATUS_DECODING,
    BINDSTATUS_LOADINGMIMEHANDLER,
    BINDSTATUS_CONTENTDISPOSITIONATTACH,
    BINDSTATUS_FILTERREPORTMIMETYPE,
    BINDSTATUS_CLSIDCANINSTANTIATE,
    BINDSTATUS_IUNKNOWNAVAILABLE,
    BINDSTATUS_DIRECTBIND,
    BINDSTATUS_RAWMIMETYPE,
    BINDSTATUS_PROXYDETECTING,
    BINDSTATUS_ACCEPTRANGES
};
typedef enum tagBINDSTATUS BINDSTATUS;

// Types of IBindStatusCallback methods this layer never calls with data.
typedef struct _tagBINDINFO BINDINFO;
typedef struct tagFORMATETC FORMATETC;
typedef struct tagSTGMEDIUM STGMEDIUM;

// The download in progress, handed to OnStartBinding: Abort cancels it.
struct IBinding : IUnknown {
    STDMETHOD(Abort)() = 0;
    STDMETHOD(Suspend)() = 0;
    STDMETHOD(Resume)() = 0;
    STDMETHOD(SetPriority)(LONG nPriority) = 0;
    STDMETHOD(GetPriority)(LONG* pnPriority) = 0;
    STDMETHOD(GetBindResult)(CLSID* pclsidProtocol, DWORD* pdwResult, LPOLESTR* pszResult, DWORD* pdwReserved) = 0;
};

// The caller's progress sink. Only OnProgress must be written; the others
// default to doing nothing. URLDownloadToFileW calls, on the calling thread:
// AddRef, OnStartBinding, OnProgress (FINDINGRESOURCE, CONNECTING,
// SENDINGREQUEST, MIMETYPEAVAILABLE, BEGINDOWNLOADDATA, DOWNLOADINGDATA...,
// ENDDOWNLOADDATA), OnStopBinding, Release. Returning E_ABORT (or any failure)
// from OnProgress or OnStartBinding cancels the download.
struct IBindStatusCallback : IUnknown {
    STDMETHOD(QueryInterface)(REFIID, void** ppvObject) override
    {
        if (ppvObject)
            *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 1; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(OnStartBinding)(DWORD dwReserved, IBinding* pib) { return S_OK; }
    STDMETHOD(GetPriority)(LONG* pnPriority) { return E_NOTIMPL; }
    STDMETHOD(OnLowResource)(DWORD reserved) { return S_OK; }
    STDMETHOD(OnProgress)(ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode, LPCWSTR szStatusText) = 0;
    STDMETHOD(OnStopBinding)(HRESULT hresult, LPCWSTR szError) { return S_OK; }
    STDMETHOD(GetBindInfo)(DWORD* grfBINDF, BINDINFO* pbindinfo) { return S_OK; }
    STDMETHOD(OnDataAvailable)(DWORD grfBSCF, DWORD dwSize, FORMATETC* pformatetc, STGMEDIUM* pstgmed) { return S_OK; }
    STDMETHOD(OnObjectAvailable)(REFIID riid, IUnknown* punk) { return S_OK; }
};
typedef IBindStatusCallback* LPBINDSTATUSCALLBACK;

// S_OK; E_ABORT when the callback cancelled; INET_E_UNKNOWN_PROTOCOL for a
// scheme other than http/https; INET_E_INVALID_URL; INET_E_RESOURCE_NOT_FOUND
// when the host is unknown; INET_E_CANNOT_CONNECT; INET_E_CONNECTION_TIMEOUT;
// INET_E_SECURITY_PROBLEM for a certificate that does not verify;
// INET_E_DOWNLOAD_FAILURE for a non-2xx answer or a broken transfer;
// E_FAIL when the file cannot be written; E_INVALIDARG.
HRESULT URLDownloadToFileW(LPUNKNOWN pCaller, LPCWSTR szURL, LPCWSTR szFileName, DWORD dwReserved,
                           LPBINDSTATUSCALLBACK lpfnCB);
HRESULT URLDownloadToFileA(LPUNKNOWN pCaller, LPCSTR szURL, LPCSTR szFileName, DWORD dwReserved,
                           LPBINDSTATUSCALLBACK lpfnCB);
#define URLDownloadToFile URLDownloadToFileW

// The user agent of every request of this layer (narrow text, as on Windows).
#define URLMON_OPTION_USERAGENT 0x10000001
#define URLMON_OPTION_USERAGENT_REFRESH 0x10000002
HRESULT UrlMkSetSessionOption(DWORD dwOption, LPVOID pBuffer, DWORD dwBufferLength, DWORD dwReserved);
