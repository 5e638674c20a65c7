// The embedded browser's handler object, one per browser window, held by counted
// references (the window, and the browser listener while its page exists). It answers the
// page view's events: creation and loading go to the window that owns it, titles, pop-ups
// and keys to the main window, page function calls to the main window or the web bridge.
// The engine calls it on the UI thread, so messages it sends run before it goes on.
#pragma once

#include "cefclient/CefEngine.h"

#include "afxstr.h"
#include "wintypes.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CWnd;

class ClientHandler : public ICefPageClient, public std::enable_shared_from_this<ClientHandler> {
public:
    // Notifications to the owner window (WM_COMMAND, sent) and messages to the main window.
    enum : UINT {
        kCmdBrowserCreated = 3002,
        kCmdLoadStart = 3003,
        kCmdLoadEnd = 3004,
        kMsgKeyDown = 0xBC5,      // wParam: MSG* (valid during the call), sent
        kMsgPopup = 0xBC9,        // wParam: new CString* frame name, lParam: new CString* address, posted
        kMsgTitle = 0xBCA,        // wParam: new CString* title, lParam: new CString* address, posted
        kMsgNativeOpenCfm = 0xBD4,    // wParam: new CString* page caption, posted
        kMsgNativeSelectStock = 0xBD5,  // wParam: new CString* entry caption, posted
        kMsgOnlineIme = 0xFAB,    // wParam: browser id (0 for a sub-frame's call), lParam: const wchar_t* address (valid during the call), sent
        // The line-5 program's numbers of the same three messages.
        kMsgNativeOpenCfmLine5 = 0xBD7,
        kMsgNativeSelectStockLine5 = 0xBD8,
        kMsgOnlineImeLine5 = 0xFAD,
    };
    // The engine's error codes the handler tells apart.
    enum { kErrAborted = -3, kErrUnknownScheme = -302 };
    // Drag operations as the engine reports them, and the most storage a page is given.
    enum { kDragCopy = 1, kDragLink = 2, kDragMove = 16 };
    static constexpr long long kMaxQuota = 20LL * 1024 * 1024;

    explicit ClientHandler(HWND hOwner = nullptr);
    virtual ~ClientHandler();

    HWND GetOwner() const { return m_hOwner; }
    // The page view served (null before it exists and after it closed), read under the
    // handler's own lock.
    ICefPage* GetBrowser() const;
    // The page view's id; 0 before the first one exists, kept after it closed.
    int GetBrowserId() const;
    // Sets the id without a view (records of the browser listener in tests).
    void SetBrowserId(int iBrowserId);
    // Makes the view this handler's: the view reports its creation at once.
    void AttachBrowser(ICefPage* pBrowser);
    // The view stops reporting (its window goes); the handler forgets it.
    void DetachBrowser();
    // The window that hosts the browser window: the owner's parent; null without a view.
    HWND GetHostParentWindow() const;
    // The address the page's main frame shows now (the engine's, not the one asked for);
    // empty without a page. What a call may do depends on it.
    CString GetMainFrameUrl() const;
    // Runs a script in the page's main frame; false without a page.
    bool ExecuteJavaScript(const std::string& strScriptUtf8);
    // Where a download is saved: the user's documents folder and the plain file name the
    // page suggests (no folder part, no control characters, no leading dots).
    static CString GetDownloadPath(const CString& StrSuggested);
    static CString PlainFileName(const CString& StrSuggested);
    // The context menu's own "刷新": a room page asked a question (query values roomid and
    // question, both set) loads again without them; any other address reloads (empty).
    static CString RefreshAddress(const CString& StrUrl);
    // The page shown for a failed load: the installation's html/error.html (the skin's
    // theme as its query value "theme").
    static CString GetErrorPageUrl();
    void FocusMainWindow();
    // A page function's message (the name, exact case, and its arguments); true: handled.
    virtual bool OnProcessMessageReceived(int iBrowserId, const std::string& strName,
                                          const std::vector<T_CefMessageArg>& aArgs);
    // Open browsers of the whole process.
    static int GetOpenBrowserCount();

    // ICefPageClient
    void OnPageCreated(int iBrowserId) override;
    void OnPageClosing(int iBrowserId) override;
    void OnLoadStart() override;
    void OnLoadEnd() override;
    std::string OnLoadError(int iErrorCode, const std::string& strFailedUrl) override;
    void OnTitleChange(const std::string& strTitle, const std::string& strUrl) override;
    bool OnBeforePopup(const std::string& strFrameName, const std::string& strUrl) override;
    void OnKeyDown(int iWindowsKeyCode, int iNativeKeyCode) override;
    bool OnProcessMessage(const std::string& strName, const std::vector<T_CefMessageArg>& aArgs,
                          const std::string& strFrameOrigin) override;
    std::string OnBeforeDownload(const std::string& strSuggestedName) override;
    bool OnProtocolExecution(const std::string& strUrl) override;
    std::string OnRefreshCommand(const std::string& strUrl) override;
    bool OnDragEnter(int iAllowedOperations) override;
    bool OnQuotaRequest(long long iNewSize) override;

protected:
    // The application's main window object (null when there is none).
    virtual CWnd* MainWindow() const;

private:
    void NotifyOwner(UINT nCommand);

    const HWND m_hOwner;
    // The sub-frame whose call is being handled (its origin); empty for the main frame.
    std::string m_strCallingFrame;
    mutable std::mutex m_Lock;
    ICefPage* m_pBrowser = nullptr;
    ICefPage* m_pAttaching = nullptr;
    int m_iBrowserId = 0;
};

typedef std::shared_ptr<ClientHandler> ClientHandlerRef;
