#include "dialog/login/LoginLinks.h"

#include "app/AppServices.h"
#include "app/MainFrmMsgs.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "cefclient/CefFunctionCall.h"
#include "cefclient/JsBridgeRegistry.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "dialog/login/DlgNewLogin.h"
#include "dialog/login/DlgResponsibility.h"
#include "dialog/news/DlgNewCommentIE.h"
#include "quotemodel/Language.h"
#include "stores/JsonHelper.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

LoginDesktopHook g_fnDesktopHook;

std::string LinkUtf8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

bool IsAnyoneLoggedIn()
{
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return doc && doc->m_pAbsCenterManager && doc->m_pAbsCenterManager->GetLoginState() == ELSLoggedIn;
}

// The web dialogs the login pages opened; they go with the process.
std::vector<std::unique_ptr<CDlgNewCommentIE>>& PageDialogs()
{
    static std::vector<std::unique_ptr<CDlgNewCommentIE>> s_aDialogs;
    return s_aDialogs;
}

void ShowLoginPage(CWnd* pCaller, const CString& StrUrl, const CString& StrTitle)
{
    const CString StrWindowTitle = LgConvertTS(StrTitle);
    // An open page of that title comes forward instead of a second one.
    for (const auto& p : PageDialogs()) {
        if (!p->GetSafeHwnd() || !::IsWindow(p->GetSafeHwnd()) || !p->IsWindowEnabled())
            continue;
        CString StrText;
        p->GetWindowText(StrText);
        if (StrText == StrWindowTitle) {
            p->ShowWindow(SW_RESTORE);
            p->SetForegroundWindow();
            return;
        }
    }
    auto p = std::make_unique<CDlgNewCommentIE>(pCaller);
    if (!p->CreateDlg(pCaller))
        return;
    CRect rc;
    if (pCaller && pCaller->GetSafeHwnd())
        pCaller->GetWindowRect(&rc);
    const CRect rcPage(0, 0, rc.Width() > 0 ? rc.Width() : 800, rc.Height() > 3 ? rc.Height() - 3 : 600);
    CDlgNewCommentIE::ShowUrl(p.get(), StrTitle, CLanguage::ConvertTS(StrTitle, FALSE), StrUrl, rcPage, FALSE, TRUE);
    PageDialogs().push_back(std::move(p));
}

// The page commands of one login dialog.
class CLoginJsCommands {
public:
    CLoginJsCommands(CWnd* pDialog, bool bTrade) : m_pDialog(pDialog), m_bTrade(bTrade) {}

    bool OnGetUser(int, const std::string&, const std::string&, const std::string&, std::string& strResult)
    {
        if (IsAnyoneLoggedIn())
            return false;  // the frame answers once someone is logged in
        Json::Value v(Json::objectValue);
        v["userId"] = -1;
        v["orgCode"] = LinkUtf8(CConfigManager::Instance()->GetOrgKey());
        for (const char* pszKey : {"mobile", "sessionCode", "loginName", "nickName", "faceImg", "qq", "weChat", "hotline"})
            v[pszKey] = "";
        v["isLogin"] = true;
        Json::FastWriter Writer;
        strResult = Writer.write(v);
        while (!strResult.empty() && strResult.back() == '\n')
            strResult.pop_back();
        return true;
    }

    bool OnSkinFaceConfig(int, const std::string&, const std::string&, const std::string&, std::string& strResult)
    {
        strResult = BuildWebStyleJson();
        return true;
    }

    bool OnShowUserAgreement(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                             const std::string& strParams, std::string&)
    {
        if (m_bTrade)
            return true;
        auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
        if (!doc || !doc->m_pAbsCenterManager)
            return false;
        // Shown from the dialog's own message, not inside the page's call.
        return Post(iBrowserId, strCommand, strContent, strParams, CString());
    }

    bool OnCloseCefCell(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                        const std::string& strParams, std::string& strResult)
    {
        if (IsAnyoneLoggedIn())
            return false;
        try {
            CJsonHelper Json;
            Json.Parse(strParams);
            return Post(iBrowserId, strCommand, strContent, strParams, Json.GetWString("cefFunction").c_str());
        } catch (const std::string& strError) {
            strResult = strError;
            return false;
        } catch (const std::exception& e) {
            strResult = e.what();
            return false;
        }
    }

private:
    bool Post(int iBrowserId, const std::string& strCommand, const std::string& strContent,
              const std::string& strParams, const CString& StrFunction)
    {
        T_CefFunctionCall Call;
        Call.m_iBrowserId = iBrowserId;
        Call.m_strCommand = strCommand;
        Call.m_strContent = strContent;
        Call.m_strParams = strParams;
        Call.m_StrJsFunction = StrFunction;
        Call.m_StrPageUrl = CJsBridgeRegistry::Instance()->GetPageUrl(iBrowserId);
        return CJsBridgeRegistry::Instance()->PostCallToWindow(m_pDialog, Call);
    }

    CWnd* m_pDialog;
    bool m_bTrade;
};

std::map<const void*, std::unique_ptr<CLoginJsCommands>>& Handlers()
{
    static std::map<const void*, std::unique_ptr<CLoginJsCommands>> s_mapHandlers;
    return s_mapHandlers;
}

} // namespace

bool OpenLoginLinkOnDesktop(const CString& StrUrl)
{
    CString StrAddress = StrUrl;
    StrAddress.Trim();
    if (!frame_msgs::IsWebAddress(StrAddress))
        return false;
    if (g_fnDesktopHook)
        return g_fnDesktopHook(StrAddress);
    const HINSTANCE h = ::ShellExecuteW(nullptr, L"open", StrAddress, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(h) > 32;
}

LoginDesktopHook SetLoginDesktopHookForTest(LoginDesktopHook fnHook)
{
    LoginDesktopHook old = std::move(g_fnDesktopHook);
    g_fnDesktopHook = std::move(fnHook);
    return old;
}

void OpenConfiguredLoginLeftLink()
{
    CConfigManager* cfg = CConfigManager::Instance();
    const CString StrName = cfg->GetLoginLeft();
    if (StrName.IsEmpty())
        return;
    bool bEnabled = false;
    const CString StrUrl = cfg->FindAuthLink(StrName, 1, &bEnabled);
    if (!StrUrl.IsEmpty() && bEnabled)
        OpenLoginLinkOnDesktop(StrUrl);
}

CString LoginPageAddress(const CString& StrUrl)
{
    UrlParser Url;
    if (StrUrl.IsEmpty() || !Url.Parser(StrUrl.GetString()))
        return StrUrl;
    Url.SetQueryValue(L"regFrom", L"PC");
    return Url.GetUrl();
}

void OpenRegistrationPage(CWnd* pCaller)
{
    CConfigManager* cfg = CConfigManager::Instance();
    CString StrTitle = cfg->GetRegBtnName().IsEmpty() ? CString(L"用户注册") : cfg->GetRegBtnName();
    bool bDesktop = false;
    CWndSize Size;
    if (cfg->FindWndSize(L"注册", Size)) {
        StrTitle = Size.m_StrTitle;
        bDesktop = Size.m_iWidth == 0 || Size.m_iHeight == 0;
    }
    if (cfg->GetRegUrl().IsEmpty())
        return;  // no page to show: never an empty window
    const CString StrUrl = LoginPageAddress(cfg->GetRegUrl());
    if (bDesktop)
        OpenLoginLinkOnDesktop(StrUrl);
    else
        ShowLoginPage(pCaller, StrUrl, StrTitle);
}

void OpenForgotPasswordPage(CWnd* pCaller)
{
    CConfigManager* cfg = CConfigManager::Instance();
    if (cfg->GetZhmmUrl().IsEmpty())
        return;  // no page to show: never an empty window
    const CString StrTitle = cfg->GetZhmmBtnName().IsEmpty() ? CString(L"忘记密码") : cfg->GetZhmmBtnName();
    ShowLoginPage(pCaller, LoginPageAddress(cfg->GetZhmmUrl()), StrTitle);
}

void RegisterLoginJsCommands(CWnd* pDialog, bool bTrade)
{
    if (!pDialog)
        return;
    UnregisterLoginJsCommands(pDialog);
    auto pHandler = std::make_unique<CLoginJsCommands>(pDialog, bTrade);
    CJsBridgeRegistry* pRegistry = CJsBridgeRegistry::Instance();
    auto* pEntry = new CJsWindowEntry(pRegistry);
    pEntry->Bind(pDialog->GetSafeHwnd(), CJsBridgeRegistry::kCallMessage);
    using H = CLoginJsCommands;
    pEntry->AddCommand("msg", "GetUser", pHandler.get(), &H::OnGetUser);
    pEntry->AddCommand("msg", "SkinFaceConfig", pHandler.get(), &H::OnSkinFaceConfig);
    pEntry->AddCommand("msg", "ShowUserAgreement", pHandler.get(), &H::OnShowUserAgreement);
    pEntry->AddCommand("msg", "CloseCefCell", pHandler.get(), &H::OnCloseCefCell);
    // The user's record goes to the service's own pages only.
    pEntry->SetRowCheck([](int iBrowserId, const std::string& strContent, std::string& strResult) {
        if (strContent != "GetUser" ||
            CConfigManager::Instance()->IsTrustedPageUrl(CJsBridgeRegistry::Instance()->GetPageUrl(iBrowserId)))
            return true;
        strResult = "refused: the page is not served by the program's service";
        return false;
    });
    if (pRegistry->RegisterWindow(pDialog, pEntry))
        Handlers()[pDialog] = std::move(pHandler);
}

void UnregisterLoginJsCommands(CWnd* pDialog)
{
    UnregisterJsBridgeWindow(pDialog);
    Handlers().erase(pDialog);
}

LRESULT HandleLoginJsCall(LPARAM lParam)
{
    std::unique_ptr<T_CefFunctionCall> pCall(reinterpret_cast<T_CefFunctionCall*>(lParam));
    if (!pCall)
        return 0;
    if (pCall->m_strContent == "CloseCefCell") {
        const HWND hPage = CJsBridgeRegistry::Instance()->FindPageWindow(pCall->m_iBrowserId);
        const HWND hHost = hPage && ::IsWindow(hPage) ? ::GetParent(hPage) : nullptr;
        if (hHost && ::IsWindow(hHost))
            ::PostMessageW(hHost, WM_CLOSE, 0, 0);
    } else if (pCall->m_strContent == "ShowUserAgreement") {
        CDlgResponsibility dlg(nullptr, TRUE);
        dlg.SetFileName(L"useragreement-simplified.rtf");
        dlg.DoModal();
    }
    return 1;
}

void WriteLoginTrace(HWND hWnd)
{
    CString StrHwnd;
    StrHwnd.Format(L"%d", int(reinterpret_cast<INT_PTR>(hWnd)));
    ::WritePrivateProfileStringW(L"TRACE2", L"HWND", StrHwnd, L"./trace.ini");
}

bool IsConfiguredDefaultAccount(const CString& StrAccount, const CString& StrPassword)
{
    CConfigManager* cfg = CConfigManager::Instance();
    const CString StrUser = cfg->GetDefUser();
    if (StrUser.IsEmpty() || StrUser == L"#" || StrAccount.CompareNoCase(StrUser) != 0)
        return false;
    return cfg->GetDefPwd().IsEmpty() || StrPassword.CompareNoCase(cfg->GetDefPwd()) == 0;
}
