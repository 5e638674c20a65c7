#include "cefclient/WndCef.h"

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
#include <QUrl>

#ifdef VEXA_HAS_WEBENGINE
#include <QColor>
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

IMPLEMENT_DYNAMIC(CWndCef, CWnd)

BEGIN_MESSAGE_MAP(CWndCef, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

QString ToQ(const CString& Str)
{
    return QString::fromWCharArray(Str.GetString(), Str.GetLength());
}

#ifdef VEXA_HAS_WEBENGINE
// The engine's view keeps whether a load is running (Reload skips it then).
class CefView : public QWebEngineView {
public:
    CefView()
    {
        connect(this, &QWebEngineView::loadStarted, this, [this] { m_bLoading = true; });
        connect(this, &QWebEngineView::loadFinished, this, [this](bool) { m_bLoading = false; });
    }
    bool IsLoading() const { return m_bLoading; }

private:
    bool m_bLoading = false;
};
#endif

} // namespace

#ifdef VEXA_HAS_WEBENGINE
namespace {
// Before the engine's first page: the browser's own sandbox cannot run for the root
// user (the engine ends the process instead), so root runs it without; web security
// stays on either way.
void PrepareEngine()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
} // namespace
#endif

CWndCef::~CWndCef() = default;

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
        m_StrUrl = StrUrl;
    LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::Create(pszClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nId))
        return FALSE;
#ifdef VEXA_HAS_WEBENGINE
    if (IsBrowserAvailable()) {
        PrepareEngine();
        auto* pView = new CefView;
        pView->page()->setBackgroundColor(QColor(GetRValue(m_clrBack), GetGValue(m_clrBack), GetBValue(m_clrBack)));
        platform::core::SetHostedWidget(m_hWnd, pView);
        m_pView = pView;
    }
#endif
    OpenInView();
    return TRUE;
}

void CWndCef::OpenInView()
{
#ifdef VEXA_HAS_WEBENGINE
    if (m_pView && !m_StrUrl.IsEmpty())
        static_cast<CefView*>(m_pView)->load(QUrl(ToQ(m_StrUrl)));
#endif
}

void CWndCef::Reload()
{
#ifdef VEXA_HAS_WEBENGINE
    if (auto* pView = static_cast<CefView*>(m_pView); pView && !pView->IsLoading())
        pView->reload();
#endif
}

void CWndCef::SetBackColor(COLORREF clr)
{
    m_clrBack = clr;
#ifdef VEXA_HAS_WEBENGINE
    if (m_pView)
        static_cast<CefView*>(m_pView)->page()->setBackgroundColor(QColor(GetRValue(clr), GetGValue(clr), GetBValue(clr)));
#endif
    if (m_hWnd)
        Invalidate();
}

void CWndCef::SetUrl(CString StrUrl)
{
    m_StrUrl = BuildPageUrl(StrUrl, CurrentSession());
    OpenInView();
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
    // Input the window lets through goes on to the page.
    const bool bInput = (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                        (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
    if (bInput && m_pView && m_hWnd) {
        const LRESULT lr = CWnd::WindowProc(message, wParam, lParam);
        platform::core::ForwardInputToHosted(m_hWnd, message, wParam, lParam);
        return lr;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CWndCef::OnDestroy()
{
    m_pView = nullptr;  // the window's widget deletes the view with itself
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
