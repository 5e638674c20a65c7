/*
 * Runs the web side of the login dialogs: it opens the registration, forgotten-password and
 * configured left links, and answers the commands the pages send back. A link goes either to the
 * desktop's browser, after a check that it is a web address, or into a web dialog that is
 * remembered so that asking for it again brings it forward. Page commands go through the table
 * RegisterLoginTable builds for a dialog. The list of open dialogs and the desktop hook are plain
 * shared state without a lock, so these functions belong on the user-interface thread.
 */
#include "dialog/login/LoginLinks.h"
#include "line5/login/LoginDlg.h"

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
#include "dialog/login/DlgTradeLogin.h"
#include "dialog/news/DlgNewCommentIE.h"
#include "quotemodel/Language.h"
#include "stores/JsonHelper.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Empty unless SetLoginDesktopHookForTest installed one; while set, it takes the place of the
// shell call and its result is returned.
LoginDesktopHook g_fnDesktopHook;

std::string LinkUtf8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

bool IsAnyoneLoggedIn()
{
    // A document of another class, no document at all or one without a center manager counts as
    // nobody logged in. The two page command functions below use this to step aside after the
    // login.
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return doc && doc->m_pAbsCenterManager && doc->m_pAbsCenterManager->GetLoginState() == ELSLoggedIn;
}

// The web dialogs the login pages opened. Each deletes itself when its window goes, so
// a dialog is reached only while its window is the one it was made with.
struct T_LoginPageDialog {
    CDlgNewCommentIE* pDlg;
    HWND hWnd;
    // pDlg may already be deleted here, so it is only compared, never dereferenced. The handle
    // alone would not do, because Windows can give a closed window's handle to a new one; the
    // permanent map then returns another object and the entry counts as dead. That map belongs to
    // the calling thread, so the test works only on the thread that created the dialog.
    bool IsAlive() const { return hWnd && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pDlg; }
};
std::vector<T_LoginPageDialog>& PageDialogs()
{
    static std::vector<T_LoginPageDialog> s_aDialogs;
    return s_aDialogs;
}

void ShowLoginPage(CWnd* pCaller, const CString& StrUrl, const CString& StrTitle)
{
    auto& aDialogs = PageDialogs();
    // Dead entries go first, because the loop below dereferences pDlg of each remaining entry.
    aDialogs.erase(std::remove_if(aDialogs.begin(), aDialogs.end(), [](const T_LoginPageDialog& d) { return !d.IsAlive(); }),
                   aDialogs.end());
    const CString StrWindowTitle = LgConvertTS(StrTitle);
    // An open page of that title comes forward instead of a second one.
    for (const T_LoginPageDialog& d : aDialogs) {
        // A disabled window, such as one waiting behind a modal dialog of its own, could not take
        // input if brought forward, so it is passed over.
        if (!d.pDlg->IsWindowEnabled())
            continue;
        CString StrText;
        d.pDlg->GetWindowText(StrText);
        if (StrText == StrWindowTitle) {
            d.pDlg->ShowWindow(SW_RESTORE);
            d.pDlg->SetForegroundWindow();
            return;
        }
    }
    auto p = std::make_unique<CDlgNewCommentIE>(pCaller);
    // A login page's window keeps its place and size: no keyboard move, no sizing by the
    // right or lower edges, inside the work area, no maximise button.
    p->SetLimiteWindowSize(TRUE);
    p->SetSysBtnShow(TRUE, FALSE);
    p->SetMovable(false);
    // On failure the unique_ptr still owns the object and deletes it; nothing has been added to
    // the list yet.
    if (!p->CreateDlg(pCaller))
        return;
    CDlgNewCommentIE* pDlg = p.release();  // its window owns it now
    // The handle is stored beside the pointer at this moment because IsAlive later needs both to
    // recognise the same dialog.
    aDialogs.push_back({pDlg, pDlg->GetSafeHwnd()});
    CRect rc;
    if (pCaller && pCaller->GetSafeHwnd())
        pCaller->GetWindowRect(&rc);
    // The page follows the caller's size, three pixels lower: a caller of 1000 by 700 gives 1000
    // by 697.
    const CRect rcPage(0, 0, rc.Width() > 0 ? rc.Width() : 800, rc.Height() > 3 ? rc.Height() - 3 : 600);
    CDlgNewCommentIE::ShowUrl(pDlg, StrTitle, CLanguage::ConvertTS(StrTitle, FALSE), StrUrl, rcPage, FALSE, TRUE);
}

// The two login dialogs' table: the same rows in the same order, each dialog's own handlers.
template <class TDialog>
void RegisterLoginTable(TDialog* pDialog)
{
    // The table is bound to the window handle, so the dialog's window has to exist before this is
    // called.
    if (!pDialog)
        return;
    CJsBridgeRegistry* pRegistry = CJsBridgeRegistry::Instance();
    auto* pEntry = new CJsWindowEntry(pRegistry);
    pEntry->Bind(pDialog->GetSafeHwnd(), CJsBridgeRegistry::kCallMessage);
    pEntry->AddCommand("msg", "CloseCefCell", pDialog, &TDialog::OnJsCloseCefCell);
    pEntry->AddCommand("msg", "GetUser", pDialog, &TDialog::OnJsGetUser);
    pEntry->AddCommand("msg", "SkinFaceConfig", pDialog, &TDialog::OnJsSkinFaceConfig);
    pEntry->AddCommand("msg", "ShowUserAgreement", pDialog, &TDialog::OnJsShowUserAgreement);
    // The user's record goes to the service's own pages only.
    pEntry->SetRowCheck([](int iBrowserId, const std::string& strContent, std::string& strResult) {
        // Rows other than GetUser pass without looking at the page. For GetUser the address is
        // looked up by browser id at the time of the call, so a browser that has moved on to
        // another page is judged by its present one.
        if (strContent != "GetUser" ||
            CConfigManager::Instance()->IsTrustedPageUrl(CJsBridgeRegistry::Instance()->GetPageUrl(iBrowserId)))
            return true;
        strResult = "refused: the page is not served by the program's service";
        return false;
    });
    // Kept under the dialog's window object, which the dialog unregisters when it goes.
    pRegistry->RegisterWindow(static_cast<CWnd*>(pDialog), pEntry);
}

} // namespace

// The login pages' web dialogs go (with their windows) before the program's main window.
void CloseLoginPageDialogs()
{
    std::vector<T_LoginPageDialog> aDialogs;
    // The shared list is emptied before any window is destroyed, so code that runs during the
    // destruction finds no entry that is about to go. IsAlive is asked again for each entry, since
    // destroying one window can take windows it owns with it.
    aDialogs.swap(PageDialogs());
    for (const T_LoginPageDialog& d : aDialogs)
        if (d.IsAlive())
            d.pDlg->DestroyWindow();
}

bool OpenLoginLinkOnDesktop(const CString& StrUrl)
{
    CString StrAddress = StrUrl;
    StrAddress.Trim();
    if (!frame_msgs::IsWebAddress(StrAddress))
        return false;
    // The hook comes after the address check, so a test sees just the addresses that would have
    // reached the desktop, already trimmed.
    if (g_fnDesktopHook)
        return g_fnDesktopHook(StrAddress);
    const HINSTANCE h = ::ShellExecuteW(nullptr, L"open", StrAddress, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success as a value above 32; the result is not a real handle and needs
    // no closing.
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
    // The link must both have an address and be enabled; a disabled entry is ignored silently,
    // like a missing name.
    if (!StrUrl.IsEmpty() && bEnabled)
        OpenLoginLinkOnDesktop(StrUrl);
}

CString LoginPageAddress(const CString& StrUrl)
{
    UrlParser Url;
    // An empty or unparsable address comes back unchanged, so callers test the configured address
    // for emptiness themselves.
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
    // A configured window entry replaces the button's name as the title, even when its own title
    // is empty. Its size only decides where the page opens: 0 by 600 goes to the desktop's
    // browser, 800 by 600 to a web dialog, which then takes its size from the caller.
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

void RegisterNewLoginJsCommands(CDlgNewLogin* pDialog) { RegisterLoginTable(pDialog); }

void RegisterTradeLoginJsCommands(CDlgTradeLogin* pDialog) { RegisterLoginTable(pDialog); }

void RegisterLine5LoginJsCommands(CLoginDlg* pDialog) { RegisterLoginTable(pDialog); }

bool BuildLoginPageUser(std::string& strResult)
{
    if (IsAnyoneLoggedIn())
        return false;  // the frame answers once someone is logged in
    Json::Value v(Json::objectValue);
    v["userId"] = -1;
    v["orgCode"] = LinkUtf8(CConfigManager::Instance()->GetOrgKey());
    // The page gets every key as an empty string rather than finding it absent.
    for (const char* pszKey : {"mobile", "sessionCode", "loginName", "nickName", "faceImg", "qq", "weChat", "hotline"})
        v[pszKey] = "";
    v["isLogin"] = true;
    Json::FastWriter Writer;
    strResult = Writer.write(v);
    // FastWriter ends its text with a newline, which is removed so that the page receives the bare
    // object.
    while (!strResult.empty() && strResult.back() == '\n')
        strResult.pop_back();
    return true;
}

bool PostLoginCloseCefCell(CWnd* pDialog, int iBrowserId, const std::string& strCommand,
                           const std::string& strContent, const std::string& strParams, std::string& strResult)
{
    if (IsAnyoneLoggedIn())
        return false;
    // Parsing and reading the parameters may throw, either a std::string or a standard exception.
    // Both are turned into the reason in strResult, so nothing escapes into the caller.
    try {
        CJsonHelper Json;
        Json.Parse(strParams);
        T_CefFunctionCall Call;
        Call.m_iBrowserId = iBrowserId;
        Call.m_strCommand = strCommand;
        Call.m_strContent = strContent;
        Call.m_strParams = strParams;
        Call.m_StrJsFunction = Json.GetWString("cefFunction").c_str();
        Call.m_StrPageUrl = CJsBridgeRegistry::Instance()->GetPageUrl(iBrowserId);
        return CJsBridgeRegistry::Instance()->PostCallToWindow(pDialog, Call);
    } catch (const std::string& strError) {
        strResult = strError;
        return false;
    } catch (const std::exception& e) {
        strResult = e.what();
        return false;
    }
}

LRESULT HandleLoginJsCall(LPARAM lParam)
{
    // Ownership arrives with the message: the call is freed on every path out, so the sender must
    // not touch it after a successful post.
    std::unique_ptr<T_CefFunctionCall> pCall(reinterpret_cast<T_CefFunctionCall*>(lParam));
    if (!pCall)
        return 0;
    if (pCall->m_strContent == "CloseCefCell") {
        const HWND hPage = CJsBridgeRegistry::Instance()->FindPageWindow(pCall->m_iBrowserId);
        // The page's parent is the window that hosts the browser. The page may have gone between
        // the post and this call, so both handles are checked first.
        const HWND hHost = hPage && ::IsWindow(hPage) ? ::GetParent(hPage) : nullptr;
        // Posted, not sent: this handler returns before the host starts to close.
        if (hHost && ::IsWindow(hHost))
            ::PostMessageW(hHost, WM_CLOSE, 0, 0);
    }
    return 1;
}

void WriteLoginTrace(HWND hWnd)
{
    CString StrHwnd;
    // Window handles carry 32 significant bits even in a 64-bit process, so the cast to int loses
    // nothing. A null handle writes 0.
    StrHwnd.Format(L"%d", int(reinterpret_cast<INT_PTR>(hWnd)));
    ::WritePrivateProfileStringW(L"TRACE2", L"HWND", StrHwnd, L"./trace.ini");
}

bool IsConfiguredDefaultAccount(const CString& StrAccount, const CString& StrPassword)
{
    CConfigManager* cfg = CConfigManager::Instance();
    const CString StrUser = cfg->GetDefUser();
    // A configured name of "#" means the same as an empty one: there is no default account.
    if (StrUser.IsEmpty() || StrUser == L"#" || StrAccount.CompareNoCase(StrUser) != 0)
        return false;
    // Without a configured password the name alone decides, whatever was typed.
    return cfg->GetDefPwd().IsEmpty() || StrPassword.CompareNoCase(cfg->GetDefPwd()) == 0;
}
