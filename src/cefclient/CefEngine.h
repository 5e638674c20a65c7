// The seam between the browser window (CWndCef) and the browser engine. The engine is a
// module of its own (vexa_cefengine), loaded the first time a page is shown: linked into
// the program, Qt WebEngine would set up its OpenGL share context (Mesa, LLVM) together
// with the application object, whether a page is ever shown or not.
// UI thread only: the engine calls its client on the UI thread too. No Qt header here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QWidget;
class QString;

// One argument of a page function's message: a text, an integer or a boolean.
struct T_CefMessageArg {
    enum EKind { Text, Int, Bool };
    EKind m_eKind = Text;
    std::string m_strText;  // UTF-8
    int m_iValue = 0;
    bool m_bValue = false;
};

// The events of one page view, answered by the window's client handler. Texts are UTF-8.
class ICefPageClient {
public:
    // The view exists and has its identifier (> 0, unique in the process).
    virtual void OnPageCreated(int iBrowserId) = 0;
    // The view goes away; nothing reaches it afterwards.
    virtual void OnPageClosing(int iBrowserId) = 0;
    virtual void OnLoadStart() = 0;
    virtual void OnLoadEnd() = 0;
    // A load of the main frame failed (the engine's network error code). Answers the address
    // to show in its place, empty for none.
    virtual std::string OnLoadError(int iErrorCode, const std::string& strFailedUrl) = 0;
    virtual void OnTitleChange(const std::string& strTitle, const std::string& strUrl) = 0;
    // A page asks for a new window; true: the window is not opened.
    virtual bool OnBeforePopup(const std::string& strFrameName, const std::string& strUrl) = 0;
    // A key-down the page did not take: outside any editable field of the page.
    virtual void OnKeyDown(int iWindowsKeyCode, int iNativeKeyCode) = 0;
    // A page function was called (name and arguments, after the function's own checks).
    // strFrameOrigin: the origin of the sub-frame that called it ("https://host:port"),
    // empty for the main frame.
    virtual bool OnProcessMessage(const std::string& strName, const std::vector<T_CefMessageArg>& aArgs,
                                  const std::string& strFrameOrigin) = 0;
    // A download starts with this suggested name; answers the full path to save it to.
    virtual std::string OnBeforeDownload(const std::string& strSuggestedName) = 0;
    // An address whose scheme the engine cannot load; true lets the desktop run it.
    virtual bool OnProtocolExecution(const std::string& strUrl) = 0;
    // The context menu's "刷新" on the main frame's address: the address to load, empty to
    // reload the page as it is.
    virtual std::string OnRefreshCommand(const std::string& strUrl) = 0;
    // Something is dragged onto the page allowing these operations (bits: 1 copy, 2 link,
    // 16 move); true refuses the drag, false lets the page take it.
    virtual bool OnDragEnter(int iAllowedOperations) = 0;
    // A page asks to keep up to iNewSize bytes of storage; true grants it. Answered at once.
    virtual bool OnQuotaRequest(long long iNewSize) = 0;

protected:
    ~ICefPageClient() = default;
};

// One page view of the engine. The view is a Qt widget: it goes with the window's widget
// that hosts it, never through this interface.
class ICefPage {
public:
    virtual QWidget* Widget() = 0;
    virtual void Load(const QString& StrUrl) = 0;
    // Reloads unless a load is running.
    virtual void Reload() = 0;
    virtual bool IsLoading() const = 0;
    virtual void SetBackColor(int iRed, int iGreen, int iBlue) = 0;
    // The browser id the view was made with.
    virtual int GetId() const = 0;
    // The address the main frame shows now (UTF-8).
    virtual std::string GetUrl() const = 0;
    // Runs a script in the main frame (source "about:blank", line 0).
    virtual void ExecuteJavaScript(const std::string& strScriptUtf8) = 0;
    // Where the view's events go; null stops them.
    virtual void SetClient(ICefPageClient* pClient) = 0;
    // Whether the user pressed a mouse button or a key on the view within the last seconds
    // and that input has not been taken yet; taking it makes it count for one call only.
    // A page's script cannot make such input.
    virtual bool TakeUserInput(double fWithinSeconds)
    {
        (void)fWithinSeconds;
        return false;
    }

protected:
    ~ICefPage() = default;
};

// A session cookie the engine stores for every page (always Secure: tokens travel only
// over https).
struct T_CefCookie {
    std::string m_strUrl;     // "https://" + domain
    std::string m_strDomain;
    std::string m_strName;
    std::string m_strValue;
};

// The module's entries: a new page view with the browser id the program gave it (the web
// bridge's id of the window's page), or null when the engine cannot run here; and the
// session cookies to store (kept until the engine has started when it has not yet).
#define CEF_ENGINE_ENTRY "VexaCreateCefPage"
#define CEF_ENGINE_COOKIES "VexaSetCefCookies"
// The program's user agent (UTF-8) for every page request; given before the first view.
#define CEF_ENGINE_USER_AGENT "VexaSetCefUserAgent"
using PFN_CreateCefPage = ICefPage* (*)(int iBrowserId);
using PFN_SetCefCookies = void (*)(const T_CefCookie* pCookies, int iCount);
using PFN_SetCefUserAgent = void (*)(const char* pszUserAgentUtf8);

// The engine's switches besides its defaults: pages never go through the desktop's proxy,
// and the pages of one site share one render process.
inline const char* const* CefEngineSwitches()
{
    static const char* const s_aSwitches[] = {"--no-proxy-server", "--process-per-site", nullptr};
    return s_aSwitches;
}
