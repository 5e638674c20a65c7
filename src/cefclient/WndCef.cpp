#include "cefclient/WndCef.h"

#include "cefclient/CefEngine.h"
#include "cefclient/ClientHandler.h"

#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "quotemodel/Language.h"

// The window's client area is a Qt widget when the engine shows the page; the layer's
// hosting hooks put it there and hand it the input the window lets through.
#include "winhost.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QtGlobal>
#include <QString>

#include <QCoreApplication>
#include <QEvent>
#include <QLibrary>
#include <QTimer>
#include <QWidget>

#include <cstdio>

IMPLEMENT_DYNAMIC(CWndCef, CWnd)

BEGIN_MESSAGE_MAP(CWndCef, CWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

QString ToQ(const CString& Str)
{
    return QString::fromWCharArray(Str.GetString(), Str.GetLength());
}

// Tells a browser window that it is on the screen: the page view is made then, so the
// window it sits in shows before the engine starts.
UINT ShownMessage()
{
    static const UINT s_uMsg = ::RegisterWindowMessageW(L"VexaCefShown");
    return s_uMsg;
}

// Watches the window's widget for its first paint; the message follows once the loop is
// back, after the screen update of that painting pass.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(HWND hWnd) : m_hWnd(hWnd) {}
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint && !m_bSeen) {
            m_bSeen = true;
            const HWND hWnd = m_hWnd;
            QTimer::singleShot(0, [hWnd] { ::PostMessageW(hWnd, ShownMessage(), 0, 0); });
            deleteLater();
        }
        return false;
    }

private:
    HWND m_hWnd;
    bool m_bSeen = false;
};

// Session cookies waiting for the engine module (set once it is loaded).
std::vector<T_CefCookie>& WaitingCookies()
{
    static std::vector<T_CefCookie> s_aCookies;
    return s_aCookies;
}
PFN_SetCefCookies g_pfnSetCookies = nullptr;
PFN_SetCefUserAgent g_pfnSetUserAgent = nullptr;

std::string& EngineUserAgent()
{
    static std::string s_strUserAgent;
    return s_strUserAgent;
}

void HandCookiesToEngine()
{
    if (!g_pfnSetCookies || WaitingCookies().empty())
        return;
    g_pfnSetCookies(WaitingCookies().data(), int(WaitingCookies().size()));
    WaitingCookies().clear();
}

#ifdef VEXA_HAS_WEBENGINE
// The engine module, loaded once (and kept) by the first view. The program's own folder
// first, then the build tree's for runs from the build folder.
PFN_CreateCefPage EngineEntry()
{
    static PFN_CreateCefPage s_pfnCreate = [] {
        // The browser's own sandbox cannot run for the root user (the engine ends the
        // process instead), so root runs it without; web security stays on either way.
        if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // The engine asks for shared OpenGL contexts as it loads; the module starts them.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        static QLibrary s_Lib;  // never unloaded: the engine's objects live to the end
        const QString StrName = QStringLiteral(VEXA_CEF_ENGINE_NAME);
        for (const QString& StrDir : {QCoreApplication::applicationDirPath(), QStringLiteral(VEXA_CEF_ENGINE_BUILD_DIR)}) {
            s_Lib.setFileName(StrDir + QLatin1Char('/') + StrName);
            if (s_Lib.load())
                if (auto pfn = reinterpret_cast<PFN_CreateCefPage>(s_Lib.resolve(CEF_ENGINE_ENTRY))) {
                    g_pfnSetCookies = reinterpret_cast<PFN_SetCefCookies>(s_Lib.resolve(CEF_ENGINE_COOKIES));
                    g_pfnSetUserAgent = reinterpret_cast<PFN_SetCefUserAgent>(s_Lib.resolve(CEF_ENGINE_USER_AGENT));
                    return pfn;
                }
        }
        std::fprintf(stderr, "browser engine module %s not found: pages are not shown\n", VEXA_CEF_ENGINE_NAME);
        return PFN_CreateCefPage(nullptr);
    }();
    return s_pfnCreate;
}
#endif

} // namespace

CWndCef::~CWndCef()
{
    CJsBridgeRegistry::Instance()->UnregisterPage(this);
    if (m_pHandler)
        m_pHandler->DetachBrowser();
}

void CWndCef::SetSessionCookies(const std::vector<T_CefCookie>& aCookies)
{
    WaitingCookies().insert(WaitingCookies().end(), aCookies.begin(), aCookies.end());
    HandCookiesToEngine();
}

void CWndCef::SetEngineUserAgent(const CString& StrUserAgent)
{
    EngineUserAgent() = std::string(CW2A(StrUserAgent.GetString(), CP_UTF8));
#ifdef VEXA_HAS_WEBENGINE
    if (g_pfnSetUserAgent)
        g_pfnSetUserAgent(EngineUserAgent().c_str());
#endif
}

CString CWndCef::GetEngineUserAgent()
{
    return CString(CA2W(EngineUserAgent().c_str(), CP_UTF8));
}

std::vector<T_CefCookie> CWndCef::GetWaitingCookies()
{
    return WaitingCookies();
}

ClientHandlerRef CWndCef::CreateClientHandler()
{
    return std::make_shared<ClientHandler>(m_hWnd);
}

ICefPage* CWndCef::Browser() const
{
    return m_pHandler ? m_pHandler->GetBrowser() : nullptr;
}

bool CWndCef::IsBrowserShown() const
{
    return Browser() != nullptr;
}

int CWndCef::GetBrowserId() const
{
    return Browser() ? m_pHandler->GetBrowserId() : -1;
}

bool CWndCef::IsBrowserAvailable()
{
#ifdef VEXA_HAS_WEBENGINE
    // Without a window system (offscreen, minimal) the engine cannot show anything
    // and may not start at all: such displays get the plain background.
    const QString StrPlatform = QGuiApplication::platformName();
    return !StrPlatform.isEmpty() && StrPlatform != QLatin1String("offscreen") &&
           StrPlatform != QLatin1String("minimal");
#else
    return false;
#endif
}

BOOL CWndCef::Create(UINT nId, CWnd* pParent, const CRect& rect, const CString& StrUrl)
{
    if (!StrUrl.IsEmpty())
        SetUrl(StrUrl);
    LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::Create(pszClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nId))
        return FALSE;
    m_pHandler = CreateClientHandler();
    if (IsBrowserAvailable())
        if (QWidget* pWidget = platform::core::WindowWidget(m_hWnd)) {
            auto* pWatch = new FirstPaintWatch(m_hWnd);
            pWatch->setParent(pWidget);
            pWidget->installEventFilter(pWatch);
        }
    OpenInView();
    return TRUE;
}

void CWndCef::OpenInView()
{
    if (m_StrUrl.IsEmpty())
        return;
    if (ICefPage* pView = Browser())
        pView->Load(ToQ(m_StrUrl));
    else if (m_bShown)
        CreateView();  // loads the address
    // else: the view comes once the window is on the screen
}

void CWndCef::CreateView()
{
#ifdef VEXA_HAS_WEBENGINE
    if (Browser() || !m_hWnd || !m_pHandler || m_StrUrl.IsEmpty())
        return;
    PFN_CreateCefPage pfnCreate = EngineEntry();
    if (g_pfnSetUserAgent && !EngineUserAgent().empty())
        g_pfnSetUserAgent(EngineUserAgent().c_str());
    // The view takes the bridge's id of this page: replies and calls find it by that id.
    const int iBrowserId = pfnCreate ? CJsBridgeRegistry::Instance()->RegisterPage(m_hWnd, this) : -1;
    ICefPage* pView = pfnCreate ? pfnCreate(iBrowserId) : nullptr;
    HandCookiesToEngine();
    if (!pView) {
        CJsBridgeRegistry::Instance()->UnregisterPage(this);
        return;
    }
    pView->SetBackColor(GetRValue(m_clrBack), GetGValue(m_clrBack), GetBValue(m_clrBack));
    platform::core::SetHostedWidget(m_hWnd, pView->Widget());
    m_pHandler->AttachBrowser(pView);  // WM_COMMAND 3002 loads the address
    // A handler that reports to no window sends no 3002: the view loads the address now.
    if (!m_pHandler->GetOwner())
        pView->Load(ToQ(m_StrUrl));
#endif
}

BOOL CWndCef::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case ClientHandler::kCmdBrowserCreated:
        OnBrowserCreated();
        return TRUE;
    case ClientHandler::kCmdLoadStart:
        OnPageLoadStart();
        return TRUE;
    case ClientHandler::kCmdLoadEnd:
        OnPageLoadEnd();
        return TRUE;
    default:
        return CWnd::OnCommand(wParam, lParam);
    }
}

void CWndCef::OnBrowserCreated()
{
    if (ICefPage* pView = Browser())
        if (!m_StrUrl.IsEmpty())
            pView->Load(ToQ(m_StrUrl));
}

void CWndCef::OnPageLoadStart()
{
    // The page takes no input while a load runs.
    if (Browser())
        ModifyStyle(0, WS_DISABLED);
}

void CWndCef::OnPageLoadEnd()
{
    ModifyStyle(WS_DISABLED, 0);
}

void CWndCef::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);  // the hosted view fills the window with it
}

void CWndCef::Reload()
{
    if (ICefPage* pView = Browser())
        if (!pView->IsLoading())
            pView->Reload();
}

void CWndCef::SetBackColor(COLORREF clr)
{
    m_clrBack = clr;
    if (ICefPage* pView = Browser())
        pView->SetBackColor(GetRValue(clr), GetGValue(clr), GetBValue(clr));
    if (m_hWnd)
        Invalidate();
}

void CWndCef::SetUrl(CString StrUrl, const CString& StrExtra)
{
    m_StrUrl = BuildPageUrl(StrUrl, CurrentSession()) + StrExtra;
}

void CWndCef::Navigate(CString StrUrl)
{
    SetUrl(StrUrl);
    OpenInView();
}

void CWndCef::LoadStoredUrlOrBlank(bool bStored)
{
    if (ICefPage* pView = Browser())
        pView->Load(bStored ? ToQ(m_StrUrl) : QStringLiteral("about:blank"));
}

void CWndCef::LoadHtml(const std::string& strScript)
{
    if (m_pHandler)
        m_pHandler->ExecuteJavaScript(strScript);
}

void CWndCef::RunScript(const std::string& strScriptUtf8)
{
    LoadHtml(strScriptUtf8);
}

CString CWndCef::GetPageUrl() const
{
    return m_pHandler ? m_pHandler->GetMainFrameUrl() : CString();
}

bool CWndCef::TakeUserInput(double fWithinSeconds)
{
    ICefPage* pPage = m_pHandler ? m_pHandler->GetBrowser() : nullptr;
    return pPage && pPage->TakeUserInput(fWithinSeconds);
}

void CWndCef::SetClientOption(int iOption)
{
    m_iClientOption = iOption;
}

void CWndCef::RequestResize()
{
    if (m_hWnd)
        Invalidate(FALSE);
}

CString CWndCef::AddUserToken(const CString& StrUrl, int iUserId, const CString& StrAccessToken)
{
    UrlParser Parser;
    if (!Parser.Parser(StrUrl.GetString()))
        return StrUrl;
    const CString StrResolved = Parser.GetUrl();
    // The token opens the user's account: only the program's own service hosts get it.
    if (StrResolved.IsEmpty() || !CConfigManager::Instance()->IsTrustedPageUrl(StrResolved))
        return StrResolved;
    CString StrUid;
    StrUid.Format(L"%d", iUserId);
    Parser.SetQueryValue(L"uid", StrUid, true);
    Parser.SetQueryValue(L"access_token", StrAccessToken, true);
    return Parser.GetUrl();
}

CString CWndCef::BuildPageUrl(const CString& StrUrl, const T_PageSession& session)
{
    if (!session.bLoggedIn || StrUrl.IsEmpty())
        return StrUrl;
    UrlParser Parser;
    if (!Parser.Parser(StrUrl.GetString()))
        return StrUrl;
    Parser.SetQueryValue(L"regFrom", L"PC", true);
    Parser.SetQueryValue(L"theme", session.bBlackTheme ? L"black" : L"white", true);
    Parser.SetQueryValue(L"lang", session.bTraditional ? L"hk" : L"cn", true);
    const CString StrOpen = Parser.GetUrl();
    if (StrOpen.IsEmpty())
        return StrOpen;  // an alias with no configured address
    return AddUserToken(StrOpen, session.iUserId, session.StrAccessToken);
}

CWndCef::T_PageSession CWndCef::CurrentSession()
{
    T_PageSession session;
    session.bBlackTheme = IsBlackTheme() != FALSE;
    session.bTraditional = CLanguage::GetInistance().isHKChinese();
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (pDoc && pDoc->m_pAbsCenterManager && !pDoc->m_pAbsCenterManager->GetUserId().IsEmpty()) {
        session.bLoggedIn = true;
        session.iUserId = pDoc->m_iPortalUserId;
        session.StrAccessToken = pDoc->m_StrAccessToken;
    }
    return session;
}

LRESULT CWndCef::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ShownMessage()) {
        m_bShown = true;
        OpenInView();
        return 0;
    }
    // Input the window lets through goes on to the page.
    const bool bInput = (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                        (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
    if (bInput && Browser() && m_hWnd) {
        const LRESULT lr = CWnd::WindowProc(message, wParam, lParam);
        platform::core::ForwardInputToHosted(m_hWnd, message, wParam, lParam);
        return lr;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CWndCef::OnDestroy()
{
    // The window's widget deletes the view with itself: the bridge and the handler forget
    // it first.
    CJsBridgeRegistry::Instance()->UnregisterPage(this);
    if (m_pHandler)
        m_pHandler->DetachBrowser();
    m_bShown = false;
    CWnd::OnDestroy();
}

BOOL CWndCef::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, m_clrBack);
    return TRUE;
}

void CWndCef::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_clrBack);
}
