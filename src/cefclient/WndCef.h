// The browser child window that embedded pages are shown in. The page is shown by Qt
// WebEngine when the program was built with it and the display can show it (a real
// window system: the offscreen and minimal platforms of tests and servers have none);
// otherwise the window keeps the page address it was given and paints its background
// colour, and nothing claims that a page was loaded. The engine and the page view start
// only once the window has an address and has been painted to the screen, so a window
// shown at start-up is on the screen before the engine costs anything.
// The window's page is a page of the web bridge: it registers with the bridge as its view
// is made, under the id the view is then made with, so the bridge, the handler, the browser
// listener and GetBrowserId know the page by one id; it leaves the bridge with its window.
// UI thread only.
#pragma once

#include "afx.h"
#include "cefclient/JsBridgeRegistry.h"

#include <memory>
#include <string>
#include <vector>

class ICefPage;
class ClientHandler;
struct T_CefCookie;
typedef std::shared_ptr<ClientHandler> ClientHandlerRef;

class CWndCef : public CWnd, public CJsBridgePage {
    DECLARE_DYNAMIC(CWndCef)
public:
    CWndCef() = default;
    ~CWndCef() override;

    // The session values that page addresses carry (see BuildPageUrl).
    struct T_PageSession {
        bool bLoggedIn = false;
        int iUserId = 0;
        CString StrAccessToken;
        bool bBlackTheme = true;
        bool bTraditional = false;
    };

    // Keeps the start address when it is not empty, then creates the child window with
    // that id, parent and rectangle; the page view comes once the window is on the screen.
    BOOL Create(UINT nId, CWnd* pParent, const CRect& rect, const CString& StrUrl);
    // Reloads the current page unless it is still loading; with no page shown there is
    // nothing to reload.
    void Reload();
    // The colour painted while no page is shown.
    void SetBackColor(COLORREF clr);
    COLORREF GetBackColor() const { return m_clrBack; }
    // Keeps the address to open (BuildPageUrl) followed by StrExtra unchanged; loads
    // nothing (Navigate does).
    void SetUrl(CString StrUrl, const CString& StrExtra = CString());
    // SetUrl, then shows the address (the view starts when the window is on the screen).
    void Navigate(CString StrUrl);
    // Loads the kept address (true) or "about:blank" (false) into the page shown.
    void LoadStoredUrlOrBlank(bool bStored);
    // Runs a UTF-8 script in the page's main frame; nothing without a page.
    void LoadHtml(const std::string& strScript);
    // The page view's id; -1 before the view exists or after it closed.
    int GetBrowserId() const;
    ClientHandlerRef GetClientHandler() const { return m_pHandler; }
    // Harmless settings of the handler the news pane and dialogs call.
    void SetClientOption(int iOption);
    void RequestResize();
    // Session cookies for every page, kept for the engine until it has started.
    static void SetSessionCookies(const std::vector<T_CefCookie>& aCookies);
    static std::vector<T_CefCookie> GetWaitingCookies();
    // The user agent every page request carries (the engine's own when empty); handed to
    // the engine as it loads, or at once when it runs.
    static void SetEngineUserAgent(const CString& StrUserAgent);
    static CString GetEngineUserAgent();
    // The address the window holds (empty when none was given).
    const CString& GetUrl() const { return m_StrUrl; }

    // CJsBridgePage: the bridge's replies and calls run in the page's main frame; the
    // address is the one the page really shows (empty without a page).
    void RunScript(const std::string& strScriptUtf8) override;
    CString GetPageUrl() const override;
    bool TakeUserInput(double fWithinSeconds) override;

    // True when a page is really shown by the browser engine.
    bool IsBrowserShown() const;
    // Whether this build and display can show pages at all.
    static bool IsBrowserAvailable();

    // The address SetUrl opens for StrUrl ("alias://" names resolved through the URL
    // configuration): unchanged without a logged-in user; otherwise with regFrom=PC,
    // theme (black/white), lang (cn/hk) and, when the resolved address is served from a
    // trusted host (CConfigManager::IsTrustedPageUrl), uid and access_token.
    static CString BuildPageUrl(const CString& StrUrl, const T_PageSession& session);
    // The session of the running program: logged in when the document's center manager
    // has a user; the portal user id and token are the document's.
    static T_PageSession CurrentSession();
    // Adds uid and access_token to an address when its resolved form is served from a
    // trusted host; returns the resolved address (unchanged values otherwise).
    static CString AddUserToken(const CString& StrUrl, int iUserId, const CString& StrAccessToken);

protected:
    // The handler the window's page reports to (made as the window is created).
    virtual ClientHandlerRef CreateClientHandler();
    // Keeps the address exactly as given (no session values).
    void AssignUrl(const CString& StrUrl) { m_StrUrl = StrUrl; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The handler's notifications (WM_COMMAND 3002, 3003, 3004).
    void OnBrowserCreated();
    void OnPageLoadStart();
    void OnPageLoadEnd();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void OpenInView();
    void CreateView();
    ICefPage* Browser() const;

    CString m_StrUrl;
    COLORREF m_clrBack = RGB(0x23, 0x22, 0x28);  // the dark skin's: no white flash before a page
    ClientHandlerRef m_pHandler;  // the view is the handler's (owned by the window's widget)
    bool m_bShown = false;        // Qt has painted the window to the screen
    int m_iClientOption = 1;
};
