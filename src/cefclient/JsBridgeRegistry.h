// The native side of the web bridge.
//
// Page to program: a window that hosts web pages registers a table of commands, each row a
// pair of names (command, content) bound to a member function of the window object. A page
// calls executeNative with an envelope {id, payload: {command, content, params}}; the
// browser hands it to DispatchCommand, which finds the row, runs it and answers the page at
// once through its function executeJSCallback. A row that must act on its window later
// posts a copy of the call (T_CefFunctionCall) to it (PostCallToWindow).
//
// Program to page: ExecuteJs calls the page function executeJS with {id, payload: {name,
// params}} in one browser or in all of them.
//
// The browsers (pages) register themselves with their browser id. Everything here runs on
// the UI thread: the engine hands page messages to the UI thread, so no lock is needed and
// a row that waits for a frame message cannot deadlock. A row may unregister windows or
// reset the registry while it runs: the entries are shared and stay alive for the call.
#pragma once

#include "afxstr.h"
#include "wintypes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Json { class Value; }
class CDlgNewLogin;
class CLoginDlg;
class CDlgTradeLogin;
class CMainFrame;
class CJsBridgeRegistry;
struct T_CefFunctionCall;

// A browser page that the program can run scripts in (implemented by the browser windows).
class CJsBridgePage {
public:
    virtual ~CJsBridgePage() = default;
    // Runs a script (UTF-8) in the page's main frame.
    virtual void RunScript(const std::string& strScriptUtf8) { (void)strScriptUtf8; }
    // Calls the page's function `StrFunction` with `Value` through executeJS; the default
    // builds the script and runs it.
    virtual void CallJsFunction(const CString& StrFunction, const Json::Value& Value);
    // The address the page shows (the bridge decides by its host which commands it may run).
    virtual CString GetPageUrl() const { return CString(); }
    // Whether the user clicked or typed in the page within the last seconds (each such input
    // counts once): page calls that reach the desktop need it, or a service page.
    virtual bool TakeUserInput(double fWithinSeconds)
    {
        (void)fWithinSeconds;
        return false;
    }
};

namespace zvq_delegate {

// One row's callable: (browser id, command, content, params JSON text, result) -> success.
class CDelegateBase {
public:
    explicit CDelegateBase(void* pObject) : m_pObject(pObject) {}
    virtual ~CDelegateBase() = default;
    virtual bool Invoke(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                        const std::string& strParams, std::string& strResult)
    {
        (void)iBrowserId, (void)strCommand, (void)strContent, (void)strParams, (void)strResult;
        return true;
    }
    void* GetObject() const { return m_pObject; }

protected:
    void* m_pObject;
};

class IFnName {
public:
    IFnName(std::string strCommand, std::string strContent)
        : m_strCommand(std::move(strCommand)), m_strContent(std::move(strContent)) {}
    virtual ~IFnName() = default;
    virtual std::string GetCommand() const { return m_strCommand; }
    virtual std::string GetContent() const { return m_strContent; }

protected:
    std::string m_strCommand;
    std::string m_strContent;
};

template <class T, class M>
class CObjDelegate : public CDelegateBase, public IFnName {
public:
    CObjDelegate(T* pObject, M pfn, std::string strCommand, std::string strContent)
        : CDelegateBase(pObject), IFnName(std::move(strCommand), std::move(strContent)), m_pTarget(pObject), m_pfn(pfn) {}
    bool Invoke(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                const std::string& strParams, std::string& strResult) override
    {
        return (m_pTarget->*m_pfn)(iBrowserId, strCommand, strContent, strParams, strResult);
    }

private:
    T* m_pTarget;
    M m_pfn;
};

}  // namespace zvq_delegate

// The table of one window: where its calls are posted and its rows in registration order.
class CJsWindowEntry {
public:
    explicit CJsWindowEntry(CJsBridgeRegistry* pRegistry) : m_pRegistry(pRegistry) {}
    ~CJsWindowEntry() { Clear(); }
    CJsWindowEntry(const CJsWindowEntry&) = delete;
    CJsWindowEntry& operator=(const CJsWindowEntry&) = delete;

    void Bind(HWND hWnd, UINT uMsg)
    {
        m_hWnd = hWnd;
        m_uMsg = uMsg;
    }
    HWND GetWindow() const { return m_hWnd; }
    UINT GetMessageId() const { return m_uMsg; }

    // Appends a row; nothing for a null object or member, an empty name or a pair that is
    // there already.
    template <class T, class M>
    void AddCommand(const std::string& strCommand, const std::string& strContent, T* pObject, M pfn)
    {
        if (!pObject || !pfn || strCommand.empty() || strContent.empty() || HasRow(strCommand, strContent))
            return;
        m_aRows.emplace_back(new zvq_delegate::CObjDelegate<T, M>(pObject, pfn, strCommand, strContent));
    }
    bool HasRow(const std::string& strCommand, const std::string& strContent) const;
    size_t GetRowCount() const { return m_aRows.size(); }

    // Decides whether a page may run a row before it runs: false refuses it (the reply
    // reports failure with the result text the check wrote).
    using RowCheck = std::function<bool(int iBrowserId, const std::string& strContent, std::string& strResult)>;
    void SetRowCheck(RowCheck fnCheck) { m_fnCheck = std::move(fnCheck); }

    // Runs the first row of the envelope's (command, content) and answers the page; false
    // (and no answer) when no row matches or the envelope is not one.
    bool Dispatch(const std::string& strEnvelopeUtf8, int iBrowserId);
    // Deletes every row and forgets the window.
    void Clear();

    // A row that is an interface's: the object and names (for the tests and the bench).
    struct RowInfo {
        std::string strCommand;
        std::string strContent;
    };
    std::vector<RowInfo> GetRows() const;

private:
    CJsBridgeRegistry* m_pRegistry;
    HWND m_hWnd = nullptr;
    UINT m_uMsg = 0;
    std::vector<std::unique_ptr<zvq_delegate::CDelegateBase>> m_aRows;
    RowCheck m_fnCheck;
};

// A parsed page envelope.
struct T_JsEnvelope {
    std::string strId;       // empty when not a string
    std::string strCommand;  // empty when not a string
    std::string strContent;  // empty when not a string
    std::string strParams;   // compact JSON text of params ("null" for null)
};

class CJsBridgeRegistry {
public:
    enum { kCallMessage = 0xBD3 };

    static CJsBridgeRegistry* Instance();

    // ---- the browsers' pages ----
    // Registers a page under its window; a window registered again takes the new page.
    // Returns the page's id (> 0), which is its browser id, or -1 for a null page.
    int RegisterPage(HWND hWnd, CJsBridgePage* pPage);
    // Removes the page (a window being destroyed); unknown pages are ignored.
    void UnregisterPage(const CJsBridgePage* pPage);
    void UnregisterPageWindow(HWND hWnd);
    int GetPageCount() const { return int(m_aPages.size()); }
    bool HasWindow(HWND hWnd) const;
    // The page of a browser id; null when there is none.
    CJsBridgePage* FindPage(int iBrowserId) const;
    HWND FindPageWindow(int iBrowserId) const;
    // The address of that browser's page; empty when there is none.
    CString GetPageUrl(int iBrowserId) const;
    // That browser's page's TakeUserInput (false without a page).
    bool TakeUserInput(int iBrowserId, double fWithinSeconds);

    // ---- program to page ----
    // Calls the page function in every page (-1) or in the page of that browser id.
    // Returns how many pages were called.
    int ExecuteJs(const CString& StrFunction, const Json::Value& Value, int iBrowserId = -1);
    // The same with the value given as compact JSON text (large answers written directly).
    int ExecuteJsText(const CString& StrFunction, const std::string& strParamsJson, int iBrowserId = -1);
    // Runs a script in every page (-1) or in that browser's page; how many ran it.
    int ExecuteScript(int iBrowserId, const std::string& strScriptUtf8);

    // ---- command tables ----
    // Stores the window's table; a window that has one keeps it (the new one is deleted).
    // False when the new one was dropped.
    bool RegisterWindow(const void* pWindow, CJsWindowEntry* pEntry);
    // Deletes the window's table.
    void UnregisterWindow(const void* pWindow);
    const CJsWindowEntry* FindEntry(const void* pWindow) const;
    // The page-to-program entry: validates the envelope, offers it to the tables (those of
    // the windows that host the calling browser first, nearest first; then the others in
    // the order of their window objects) and returns whether a row ran. strFrameOrigin is
    // the calling sub-frame's origin, empty for the page's main frame.
    bool DispatchCommand(const std::string& strEnvelopeUtf8, int iBrowserId, const std::string& strFrameOrigin = {});
    // While a row runs: the origin of the sub-frame that called it (empty for the main
    // frame). What the row may do depends on it as well as on the page's address.
    CString GetCallingFrameUrl() const { return m_StrCallingFrame; }
    // Posts a heap copy of the call to the window's table's window (message 0xBD3, the
    // receiver deletes it). False (nothing posted) without a table, a window or a message.
    bool PostCallToWindow(const void* pWindow, const T_CefFunctionCall& Call);

    // The frame whose commands the pages reach; null when none is registered or its
    // window is gone.
    void SetMainFrame(CMainFrame* pFrame);
    CMainFrame* GetMainFrame() const;

    // Removes every table, every page and forgets the frame.
    void Reset();
    // Removes every table and forgets the frame; the pages stay: they are open browser
    // windows, which outlive the login, and must still be answered after the next one.
    void ResetTables();

    // ---- the texts ----
    // Parses an envelope; false (the error text in strError) when it is not JSON or lacks
    // one of its five keys.
    static bool ParseEnvelope(const std::string& strText, T_JsEnvelope& Envelope, std::string* pError = nullptr);
    // The reply JSON text of a call: {"id", "payload": {"result": {...}}}.
    static std::string BuildJsCallbackReply(const std::string& strId, int iBrowserId, bool bSuccess,
                                            const std::string& strCommand, const std::string& strContent,
                                            const std::string& strResult);
    // The native-to-page JSON text: {"id": {"id": call id}, "payload": {"name", "params"}}.
    static std::string BuildNativeCall(const std::string& strFunction, const Json::Value& Value);
    static std::string BuildNativeCallText(const std::string& strFunction, const std::string& strParamsJson);
    // The call id: UTC year, month, day, hour, minute, second, millisecond in decimal, joined.
    static std::string MakeJsCallId();
    // A text as the body of a single-quoted script string literal that yields it exactly.
    static std::string EscapeForScriptLiteral(const std::string& strUtf8);
    // "<function>('<escaped text>');"
    static std::string MakeScriptCall(const char* pszFunction, const std::string& strArgUtf8);

    CJsBridgeRegistry(const CJsBridgeRegistry&) = delete;
    CJsBridgeRegistry& operator=(const CJsBridgeRegistry&) = delete;

private:
    CJsBridgeRegistry() = default;

    struct PageEntry {
        int iId;
        HWND hWnd;
        CJsBridgePage* pPage;
    };
    std::vector<PageEntry> m_aPages;
    int m_iNextId = 1;
    std::map<const void*, std::shared_ptr<CJsWindowEntry>> m_mapEntries;
    HWND m_hMainFrame = nullptr;  // kept by window: a destroyed frame is never reached
    CString m_StrCallingFrame;
};

// Registers the frame's command table (again after each login) and the frame as the
// receiver of the pages' commands.
void RegisterMainFrameJsCommands(CMainFrame* pFrame);
// The login dialogs' tables (while they initialise; removed when they go).
void RegisterNewLoginJsCommands(CDlgNewLogin* pDialog);
void RegisterTradeLoginJsCommands(CDlgTradeLogin* pDialog);
void RegisterLine5LoginJsCommands(CLoginDlg* pDialog);
// Deletes the window's table.
void UnregisterJsBridgeWindow(const void* pWindow);
// Removes every table and page of the registry (the logged-in state ends).
void ResetJsBridgeRegistry();
// Removes every table of the registry (the logged-in state ends); the pages stay.
void ResetJsBridgeTables();
