/*
 * Runs the login with two windows: a dialog shrunk to nothing, which receives the messages, and a
 * skinned window it owns, which shows the face and collects the input. A click goes from the
 * skinned window to the dialog, which checks the input, picks a server and calls the
 * authentication component. The received configuration starts a worker that loads the market data,
 * the end of that load starts the quote connection, and full synchronisation closes the dialog
 * with IDOK. The QR login has its own session and messages. The windows point to each other, so
 * the order of teardown matters.
 */
#include "line5/login/LoginDlg.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/Workspace.h"
#include "business/BusinessCenter.h"
#include "business/BusinessFuture.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/Gatepass.h"
#include "cefclient/ClientApp.h"
#include "cefclient/JsBridgeRegistry.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "commonlib/SysInfo.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/login/DlgManual.h"
#include "dialog/login/DlgResponsibility.h"
#include "dialog/login/LoginLinks.h"
#include "dialog/login/LoginSupport.h"
#include "line5/login/LoginControls.h"
#include "quotemodel/Language.h"
#include "winfile.h"

#include <cstdlib>
#include <utility>

using namespace DuiLib;

namespace {

// The QR session opens once per program run.
bool g_bQrLoginOnce = true;

CString Trimmed(const CString& s)
{
    CString t = s;
    t.Trim();
    return t;
}

// A heap text of a message, taken over (null: empty).
CString TakeText(WPARAM wParam)
{
    std::unique_ptr<CString> p(reinterpret_cast<CString*>(wParam));
    return p ? *p : CString();
}

// Compared with the ASCII range, so a full-width digit does not pass.
bool IsPhoneDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsCodeChar(wchar_t c) { return IsPhoneDigit(c) || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

const wchar_t kNoServicePhone[] = L"未配置认证服务，暂不能使用手机号登录";
const wchar_t kNoServiceQr[] = L"未配置认证服务，暂不能扫码登录";

} // namespace

// ---- the skinned window ----------------------------------------------------------------------

CLoginDlgUI::CLoginDlgUI(CLoginDlg* pHost, LPCTSTR pszLayout)
    : CXMLWnd(pszLayout), m_pHost(pHost), m_StrQrImagePath(CLoginDlg::QrImagePath())
{
}

// Belongs together with GetResourceID: this says that the layouts come from a zip resource, the
// other says which one.
UILIB_RESOURCETYPE CLoginDlgUI::GetResourceType() const { return UILIB_ZIPRESOURCE; }

LPCTSTR CLoginDlgUI::GetResourceID() const { return MAKEINTRESOURCE(2601); }

// Layout elements with these two names become the window's own controls; null tells the builder
// that the name is not known here.
CControlUI* CLoginDlgUI::CreateControl(LPCTSTR pstrClass)
{
    if (_tcscmp(pstrClass, L"Option2") == 0)
        return new COption2UI;
    if (_tcscmp(pstrClass, L"RichEdit2") == 0)
        return new CRichEdit2UI;
    return nullptr;
}

void CLoginDlgUI::InitWindow()
{
    if (auto* pLayout = dynamic_cast<CContainerUI*>(Find(L"QRCodeLayout"))) {
        // Once added, the control belongs to the layout, which deletes it; m_pQrCode only borrows
        // it.
        m_pQrCode = new QRCodeButton;
        m_pQrCode->SetName(L"QRCode");
        m_pQrCode->SetFixedWidth(kQrSize);
        m_pQrCode->SetFixedHeight(kQrSize);
        pLayout->AddAt(m_pQrCode, 0);  // under the refresh buttons, which float over it
    }
    if (CControlUI* pTitle = Find(L"title")) {
        CConfigManager* cfg = CConfigManager::Instance();
        CString StrTitle = cfg->GetLoginTitleText();
        if (StrTitle.IsEmpty())
            StrTitle = cfg->GetAppName();
        pTitle->SetText(LgConvertTS(StrTitle));
    }
    // Has to follow the creation of the QR control, since it acts through m_pQrCode.
    SetQrCodeValid(true);
    // No box has the focus at the start, so the first Tab goes to the password box (see
    // OnKeyDown).
    m_PaintManager.SetFocus(nullptr, false);
}

// The object deletes itself with its window. It must therefore be created with new, and after the
// window is gone nobody may use a pointer to it; the dialog keeps the window handle to be able to
// tell.
void CLoginDlgUI::OnFinalMessage(HWND hWnd)
{
    ::KillTimer(hWnd, kTimerSmsCountdown);
    ::KillTimer(hWnd, kTimerVoiceCountdown);
    CXMLWnd::OnFinalMessage(hWnd);
    delete this;
}

CControlUI* CLoginDlgUI::Find(LPCTSTR pszName) const
{
    return const_cast<CPaintManagerUI&>(m_PaintManager).FindControl(pszName);
}

// Gives 0 for the account page, 1 for the phone page and 2 for the QR page. The outer tab is asked
// first because the inner one keeps its selection behind it: with the phone page chosen and the QR
// page opened over it both tabs stand at 1, and the answer is 2.
int CLoginDlgUI::GetShownPage() const
{
    auto* pType = dynamic_cast<CTabLayoutUI*>(Find(L"TabLayoutLoginType"));
    if (pType && pType->GetCurSel() == 1)
        return 2;
    auto* pMain = dynamic_cast<CTabLayoutUI*>(Find(L"TabLayoutMain"));
    return pMain && pMain->GetCurSel() == 1 ? 1 : 0;
}

// Pages 0 and 1 are items of the inner tab with the same index, while page 2 is item 1 of the
// outer tab.
CContainerUI* CLoginDlgUI::CurrentPage() const
{
    const int iPage = GetShownPage();
    if (iPage == 2) {
        auto* pType = dynamic_cast<CTabLayoutUI*>(Find(L"TabLayoutLoginType"));
        return pType ? dynamic_cast<CContainerUI*>(pType->GetItemAt(1)) : nullptr;
    }
    auto* pMain = dynamic_cast<CTabLayoutUI*>(Find(L"TabLayoutMain"));
    return pMain ? dynamic_cast<CContainerUI*>(pMain->GetItemAt(iPage)) : nullptr;
}

// The pages repeat the same control names, such as UserEdt and PWDEdt, so the search stays inside
// the page being shown. A search over the whole window could return the box of a hidden page.
CControlUI* CLoginDlgUI::PageControl(LPCTSTR pszName) const
{
    CContainerUI* pPage = CurrentPage();
    return pPage ? const_cast<CPaintManagerUI&>(m_PaintManager).FindSubControlByName(pPage, pszName) : nullptr;
}

// Puts a stored user into both the account and the phone page, so the name is there whichever the
// user turns to; the password goes to the account page alone. The options are set without events,
// which keeps OnSelectChanged from running during the fill.
void CLoginDlgUI::FillFromUser(const T_UsersInfo& User)
{
    auto* pMain = dynamic_cast<CTabLayoutUI*>(Find(L"TabLayoutMain"));
    auto* pType = dynamic_cast<CTabLayoutUI*>(Find(L"TabLayoutLoginType"));
    auto fill = [&](CControlUI* pPage, bool bAccount) {
        if (!pPage)
            return;
        if (CControlUI* p = m_PaintManager.FindSubControlByName(pPage, L"UserEdt"))
            p->SetText(User.m_StrUserName);
        if (bAccount) {
            if (CControlUI* p = m_PaintManager.FindSubControlByName(pPage, L"PWDEdt"))
                p->SetText(User.m_StrPassword);
            if (auto* p = dynamic_cast<COptionUI*>(m_PaintManager.FindSubControlByName(pPage, L"RememberBtn")))
                p->Selected(User.m_iSavePassword != 0, false);
        }
        if (auto* p = dynamic_cast<COptionUI*>(m_PaintManager.FindSubControlByName(pPage, L"AutoLoginBtn")))
            p->Selected(User.m_iAutoLogin != 0, false);
    };
    if (pMain) {
        fill(pMain->GetItemAt(0), true);
        fill(pMain->GetItemAt(1), false);
    }
    if (pType)
        if (CControlUI* pQr = pType->GetItemAt(1))
            if (auto* p = dynamic_cast<COptionUI*>(m_PaintManager.FindSubControlByName(pQr, L"AutoLoginBtn")))
                p->Selected(User.m_iAutoLogin != 0, false);
    // With the events turned off the option does not move the tab, so the phone page needs both
    // set here.
    if (User.m_iLoginType == 1) {
        if (auto* p = dynamic_cast<COptionUI*>(Find(L"Option1")))
            p->Selected(true, false);
        if (pMain)
            pMain->SelectItem(1, false);
    } else if (User.m_iLoginType == 2 && pType) {
        pType->SelectItem(1, false);
    }
    // Comes last, because the button's state depends on the page selected and on the texts just
    // filled in.
    UpdateLoginButton();
}

// Copies the shown page into the members the dialog reads, so it has to run before the dialog uses
// them. An empty box does not overwrite its member: text collected earlier stays.
void CLoginDlgUI::CollectInput()
{
    auto checked = [](CControlUI* p) {
        auto* o = dynamic_cast<COptionUI*>(p);
        return o && o->IsSelected();
    };
    // The QR page gives no name or password, so only its automatic login option is read.
    if (GetShownPage() == 2) {
        m_iLoginType = 2;
        if (CControlUI* p = PageControl(L"AutoLoginBtn"))
            m_bAutoLogin = checked(p);
        return;
    }
    m_iLoginType = GetShownPage();
    if (m_iLoginType == 0)
        m_bRemember = checked(PageControl(L"RememberBtn"));
    if (CControlUI* p = PageControl(L"UserEdt"); p && !p->GetText().IsEmpty())
        m_StrUser = Trimmed(p->GetText().GetData());
    if (CControlUI* p = PageControl(L"PWDEdt"); p && !p->GetText().IsEmpty()) {
        // The box has the same name on both pages but holds the verification code on the phone
        // page and the password on the account page. Only the password is trimmed.
        if (m_iLoginType == 1)
            m_StrCode = p->GetText().GetData();
        else
            m_StrPassword = Trimmed(p->GetText().GetData());
    }
    m_bAutoLogin = checked(PageControl(L"AutoLoginBtn"));
    // An automatic account login sends the stored password next time, so it has to be remembered
    // as well.
    if (m_bAutoLogin)
        m_bRemember = true;
}

void CLoginDlgUI::SetPrompt(const CString& StrText)
{
    if (CControlUI* p = Find(L"PromptInfo"))
        p->SetText(StrText);
}

CString CLoginDlgUI::GetPrompt() const
{
    CControlUI* p = Find(L"PromptInfo");
    return p ? CString(p->GetText().GetData()) : CString();
}

void CLoginDlgUI::EnableInputs(bool bEnable)
{
    auto* pRoot = dynamic_cast<CContainerUI*>(Find(L"rootLayout"));
    if (!pRoot)
        return;
    // Every button, edit, check box and option inside: walked over the whole tree.
    std::vector<CContainerUI*> aStack{pRoot};
    while (!aStack.empty()) {
        CContainerUI* pBox = aStack.back();
        aStack.pop_back();
        for (int i = 0; i < pBox->GetCount(); ++i) {
            CControlUI* p = pBox->GetItemAt(i);
            // Tested before the container case: a rich edit is itself a container in DuiLib and
            // would otherwise be walked into instead of being switched.
            if (auto* pEdit = dynamic_cast<CRichEditUI*>(p)) {
                pEdit->SetEnabled(bEnable);
                // The black skin writes light on dark.
                const DWORD dwText = CSkinManager::GetSkinType() == 0 ? 0xFFDDDDDD : 0xFF000000;
                const COLORREF gray = ::GetSysColor(COLOR_GRAYTEXT);
                // A COLORREF keeps red in its lowest byte, while the control wants alpha, red,
                // green, blue from the top. The system value 0x00332211 therefore becomes
                // 0xFF112233.
                pEdit->SetTextColor(bEnable ? dwText
                                            : (0xFF000000 | (DWORD(GetRValue(gray)) << 16) | (DWORD(GetGValue(gray)) << 8) |
                                               GetBValue(gray)));
                continue;
            }
            if (auto* pSub = dynamic_cast<CContainerUI*>(p)) {
                aStack.push_back(pSub);
                continue;
            }
            if (dynamic_cast<CButtonUI*>(p))  // options and check boxes are buttons too
                p->SetEnabled(bEnable);
        }
    }
    // The walk has just enabled the login button together with all the others; this disables it
    // again if a box is empty.
    if (bEnable)
        UpdateLoginButton();
}

// The cover and the refresh buttons go together: both are shown for a code that is no longer valid
// and both are hidden for a valid one.
void CLoginDlgUI::SetQrCodeValid(bool bValid)
{
    if (m_pQrCode) {
        m_pQrCode->SetCover(!bValid);
        m_pQrCode->Invalidate();
    }
    if (CControlUI* p = Find(L"QRBtns"))
        p->SetVisible(!bValid);
}

void CLoginDlgUI::LoadQrCode()
{
    if (m_pQrCode) {
        m_pQrCode->LoadImage(m_StrQrImagePath);
        m_pQrCode->Invalidate();
    }
}

CSize CLoginDlgUI::GetPanelSize() const
{
    CControlUI* p = Find(L"LoginDlg");
    return p ? CSize(p->GetWidth(), p->GetHeight()) : CSize(0, 0);
}

// Follows the page being shown and does nothing on one without a login button. Both boxes need
// text; the form of the phone number is not tested until a code or the login is asked for.
void CLoginDlgUI::UpdateLoginButton()
{
    CControlUI* pLogin = PageControl(L"LoginBtn");
    if (!pLogin)
        return;
    CControlUI* pUser = PageControl(L"UserEdt");
    CControlUI* pPwd = PageControl(L"PWDEdt");
    pLogin->SetEnabled(pUser && pPwd && !pUser->GetText().IsEmpty() && !pPwd->GetText().IsEmpty());
}

// A negative countdown means that none is running. The button is looked up in the phone page
// itself, not through PageControl, because a tick may arrive while another page is shown.
void CLoginDlgUI::ShowCodeButton()
{
    auto* pMain = dynamic_cast<CTabLayoutUI*>(Find(L"TabLayoutMain"));
    CControlUI* pPhone = pMain ? pMain->GetItemAt(1) : nullptr;
    CControlUI* pBtn = pPhone ? m_PaintManager.FindSubControlByName(pPhone, L"VerificationBtn") : nullptr;
    if (!pBtn)
        return;
    if (m_iCountdown < 0) {
        pBtn->SetEnabled(true);
        pBtn->SetText(LgConvertTS(L"获取验证码"));
    } else {
        pBtn->SetEnabled(false);
        CString s;
        s.Format(L"%dS", m_iCountdown);
        pBtn->SetText(s);
    }
}

// Counts down first and tests afterwards. A text message countdown starts at 60, shows 0S after
// the 60th tick and ends with the 61st, which makes the counter -1, stops the timer and gives the
// button its text back.
void CLoginDlgUI::OnCountdownTick(UINT_PTR nTimer)
{
    --m_iCountdown;
    if (m_iCountdown < 0) {
        ::KillTimer(m_hWnd, nTimer);
        if (nTimer == kTimerVoiceCountdown) {
            // OnClick hides the voice button when it starts this timer, so only the end of this
            // timer brings it back.
            auto* pMain = dynamic_cast<CTabLayoutUI*>(Find(L"TabLayoutMain"));
            if (CControlUI* pPhone = pMain ? pMain->GetItemAt(1) : nullptr)
                if (CControlUI* p = m_PaintManager.FindSubControlByName(pPhone, L"VoiceBtn"))
                    p->SetVisible(true);
        }
    }
    ShowCodeButton();
}

LRESULT CLoginDlgUI::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    if (wParam == VK_TAB) {
        bHandled = TRUE;
        CControlUI* pUser = PageControl(L"UserEdt");
        CControlUI* pPwd = PageControl(L"PWDEdt");
        CControlUI* pFocus = m_PaintManager.GetFocus();
        // Tab moves from the password box to the user box, and from anywhere else, or without a
        // focus, to the password box.
        CControlUI* pNext = pFocus && pFocus == pPwd ? pUser : pPwd;
        if (pNext)
            pNext->SetFocus();
        return 0;
    }
    if (wParam == VK_RETURN) {
        bHandled = TRUE;
        // Enter takes the same way as a mouse click, through Notify and OnClick. A button that is
        // disabled, because a box is empty or a login is running, ignores it.
        if (CControlUI* pLogin = PageControl(L"LoginBtn"); pLogin && pLogin->IsEnabled() && pLogin->IsVisible())
            m_PaintManager.SendNotify(pLogin, DUI_MSGTYPE_CLICK);
        return 0;
    }
    return 0;
}

LRESULT CLoginDlgUI::ResponseDefaultKeyEvent(WPARAM wParam)
{
    // Escape closes the login as its close button does; the window never goes alone.
    if (wParam == VK_ESCAPE && m_pHost) {
        m_pHost->EndDialog(IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

// Filters typing on the phone page only: digits for the number, digits and Latin letters for the
// code. A handled character never reaches the box.
LRESULT CLoginDlgUI::OnChar(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    if (GetShownPage() != 1)
        return 0;
    const wchar_t c = wchar_t(wParam);
    // Backspace (0x08) and Ctrl+V (0x16) are among these. Pasted text thus passes this filter, and
    // the number is checked by IsValidPhoneNumber later on.
    if (c < 0x20)
        return 0;  // editing keys pass
    CControlUI* pFocus = m_PaintManager.GetFocus();
    if (pFocus && pFocus == PageControl(L"UserEdt") && !IsPhoneDigit(c))
        bHandled = TRUE;
    else if (pFocus && pFocus == PageControl(L"PWDEdt") && !IsCodeChar(c))
        bHandled = TRUE;
    return 0;
}

// Swallows the context menu and the two countdown timers; other messages and timers stay unhandled
// and go on to the base class.
LRESULT CLoginDlgUI::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    if (uMsg == WM_CONTEXTMENU) {
        bHandled = TRUE;
        return 0;
    }
    if (uMsg == WM_TIMER && (wParam == kTimerSmsCountdown || wParam == kTimerVoiceCountdown)) {
        bHandled = TRUE;
        OnCountdownTick(wParam);
    }
    return 0;
}

void CLoginDlgUI::Notify(TNotifyUI& msg)
{
    if (msg.sType == DUI_MSGTYPE_SELECTCHANGED)
        OnSelectChanged(msg);
    else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED)
        OnTextChanged(msg);
    else if (msg.sType == DUI_MSGTYPE_CLICK)
        OnClick(msg);
    else if (msg.sType == DUI_MSGTYPE_MOUSEENTER)
        OnMouseEnter(msg);
    else if (msg.sType == DUI_MSGTYPE_MOUSELEAVE)
        OnMouseLeave(msg);
}

// Switches the page when one of the two options is chosen. A page that is already selected returns
// early, so a repeated event clears no prompt.
void CLoginDlgUI::OnSelectChanged(TNotifyUI& msg)
{
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    const int iPage = name == L"Option0" ? 0 : name == L"Option1" ? 1 : -1;
    auto* pMain = dynamic_cast<CTabLayoutUI*>(Find(L"TabLayoutMain"));
    if (iPage < 0 || !pMain || pMain->GetCurSel() == iPage)
        return;
    // Cleared before OnPageShown, which may put a new text there.
    SetPrompt(CString());
    m_iLoginType = iPage;
    pMain->SelectItem(iPage);
    if (m_pHost)
        m_pHost->OnPageShown(iPage);
}

void CLoginDlgUI::OnTextChanged(TNotifyUI&) { UpdateLoginButton(); }

void CLoginDlgUI::OnClick(TNotifyUI& msg)
{
    if (!msg.pSender || !m_pHost)
        return;
    // Done before the name is looked at, so every branch and the dialog behind it read the current
    // input.
    CollectInput();
    const CDuiString name = msg.pSender->GetName();
    CLoginDlg* pHost = m_pHost;
    if (name == L"CloseBtn" || name == L"closebtn") {
        pHost->EndDialog(IDCANCEL);
    } else if (name == L"LoginBtn") {
        // A second click during a running login is dropped here.
        if (!pHost->IsLoginBusy())
            pHost->StartLogin();
    } else if (name == L"VerificationBtn" || name == L"VoiceBtn") {
        const bool bVoice = name == L"VoiceBtn";
        // A bad number is told at once and starts no countdown; so is a missing service.
        if (!IsValidPhoneNumber(m_StrUser)) {
            SetPrompt(LgConvertTS(L"输入的手机号格式不正确"));
            return;
        }
        auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
        if (!pDoc || !pDoc->m_pGatepass || !pDoc->m_pGatepass->HasService()) {
            SetPrompt(LgConvertTS(kNoServicePhone));
            return;
        }
        // Hidden, not just disabled, until its own countdown has ended.
        if (bVoice)
            msg.pSender->SetVisible(false);
        ::KillTimer(m_hWnd, kTimerSmsCountdown);
        ::KillTimer(m_hWnd, kTimerVoiceCountdown);
        ::SetTimer(m_hWnd, bVoice ? kTimerVoiceCountdown : kTimerSmsCountdown, 1000, nullptr);
        // Both timers count in this one field, which is why both were stopped before one was
        // started. ShowCodeButton then shows 120S or 60S at once and not a second later.
        m_iCountdown = bVoice ? 120 : 60;
        ShowCodeButton();
        if (bVoice)
            pHost->RequestVoiceCode();
        else
            pHost->RequestSmsCode();
    } else if (name == L"ForgetBtn") {
        pHost->OpenForgotPasswordPage();
    } else if (name == L"RegisterBtn") {
        pHost->OpenRegisterPage();
    } else if (name == L"UserArgeeMentBtn") {
        pHost->ShowUserAgreement();
    } else if (name == L"QRTab") {
        auto* pType = dynamic_cast<CTabLayoutUI*>(Find(L"TabLayoutLoginType"));
        if (pType && pType->GetCurSel() != 1) {
            SetPrompt(CString());
            pType->SelectItem(1);
            // Possible only after SelectItem, since PageControl searches the page being shown. The
            // event is off, so this counts as no user action.
            if (auto* p = dynamic_cast<COptionUI*>(PageControl(L"AutoLoginBtn")))
                p->Selected(true, false);
            m_iLoginType = 2;
            pHost->StartQrLogin();
            pHost->OnPageShown(2);
        }
    } else if (name == L"AccountTab") {
        auto* pType = dynamic_cast<CTabLayoutUI*>(Find(L"TabLayoutLoginType"));
        if (pType && pType->GetCurSel() != 0) {
            SetPrompt(CString());
            pType->SelectItem(0);
            m_iLoginType = 0;
        }
    } else if (name == L"QRBtn") {
        pHost->RefreshQrCode();
    }
}

// OnMouseLeave has to name the same three controls, or one of them would keep the hover font.
void CLoginDlgUI::OnMouseEnter(TNotifyUI& msg)
{
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    if (name == L"VoiceBtn" || name == L"UserArgeeMentBtn" || name == L"ForgetBtn")
        if (auto* p = dynamic_cast<CLabelUI*>(msg.pSender))
            p->SetFont(3);
}

void CLoginDlgUI::OnMouseLeave(TNotifyUI& msg)
{
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    if (name == L"VoiceBtn" || name == L"UserArgeeMentBtn" || name == L"ForgetBtn")
        if (auto* p = dynamic_cast<CLabelUI*>(msg.pSender))
            p->SetFont(2);
}

// ---- the dialog ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CLoginDlg, CDialog)

BEGIN_MESSAGE_MAP(CLoginDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(0x604, &CLoginDlg::OnChooseServer)
    ON_MESSAGE(UM_CHOOSE_SERVER, &CLoginDlg::OnChooseServer)
    ON_MESSAGE(0x60E, &CLoginDlg::OnForward)
    ON_MESSAGE(0x60F, &CLoginDlg::OnForward)
    ON_MESSAGE(0x610, &CLoginDlg::OnForward)
    ON_MESSAGE(0x611, &CLoginDlg::OnForward)
    ON_MESSAGE(0x612, &CLoginDlg::OnForward)
    ON_MESSAGE(0x613, &CLoginDlg::OnForward)
    ON_MESSAGE(0x614, &CLoginDlg::OnForward)
    ON_MESSAGE(0x66C, &CLoginDlg::OnForward)
    ON_MESSAGE(0x62E, &CLoginDlg::OnConfigReceived)
    ON_MESSAGE(auth::UM_GP_CONFIG, &CLoginDlg::OnConfigReceived)
    ON_MESSAGE(auth::UM_GP_AUTHENTICATED, &CLoginDlg::OnAuthenticated)
    ON_MESSAGE(0x631, &CLoginDlg::OnMarketInfoFailed)
    ON_MESSAGE(auth::UM_GP_AUTH_FAILED, &CLoginDlg::OnAuthFailed)
    ON_MESSAGE(auth::UM_GP_PROMPT, &CLoginDlg::OnPromptText)
    ON_MESSAGE(auth::UM_GP_SYNCHRONISED, &CLoginDlg::OnAllSynchronised)
    ON_MESSAGE(auth::UM_GP_CODE_RESULT, &CLoginDlg::OnCodeResult)
    ON_MESSAGE(auth::UM_GP_QR_INFO, &CLoginDlg::OnQrInfo)
    ON_MESSAGE(auth::UM_GP_QR_STATUS, &CLoginDlg::OnQrStatus)
    ON_MESSAGE(auth::UM_GP_QR_EXPIRED, &CLoginDlg::OnQrExpired)
    ON_MESSAGE(UM_MARKETS_INITIALISED, &CLoginDlg::OnMarketsInitialised)
    ON_MESSAGE(UM_PAGE_CALL, &CLoginDlg::OnPageCall)
    ON_MESSAGE(CJsBridgeRegistry::kCallMessage, &CLoginDlg::OnPageCall)
    ON_REGISTERED_MESSAGE(CLoginDlg::s_uMsgBusinessFuture, &CLoginDlg::OnBusinessFuture)
END_MESSAGE_MAP()

UINT CLoginDlg::s_uMsgBusinessFuture = zvq_bussiness::GetBusinessFutureMessage();

CLoginDlg::CLoginDlg() : CDialog(IDD, nullptr) {}

// Covers an object that goes without WM_DESTROY: a std::thread still joinable when it is destroyed
// ends the program.
CLoginDlg::~CLoginDlg() { JoinMarketWorker(); }

// Only asks whether the text occurs somewhere in the command line. A program started this way does
// not log in automatically when the dialog opens.
bool CLoginDlg::IsRecreated()
{
    const CWinApp* app = AfxGetApp();
    return app && app->m_lpCmdLine && wcsstr(app->m_lpCmdLine, L"-recreate") != nullptr;
}

CString CLoginDlg::QrImagePath() { return CPathFactory::GetPrivatePath() + L"QRCode.png"; }

void CLoginDlg::ResetQrOnceForTest() { g_bQrLoginOnce = true; }

// CenterManager and Gatepass both build on this and pass a null on, so a missing application or
// document shows up there as a missing manager or component.
CPlexarDoc* CLoginDlg::Document() const
{
    CPlexarApp* app = GetPlexarApp();
    return app ? app->m_pDocument : nullptr;
}

CAbsCenterManager* CLoginDlg::CenterManager() const
{
    CPlexarDoc* doc = Document();
    return doc ? doc->m_pAbsCenterManager : nullptr;
}

auth::iGatepass* CLoginDlg::Gatepass() const
{
    CPlexarDoc* doc = Document();
    return doc ? doc->m_pGatepass : nullptr;
}

// Busy here means every state that is not idle, which is wider than the busy test in FollowState.
bool CLoginDlg::IsLoginBusy() const
{
    CAbsCenterManager* center = CenterManager();
    return center && !CLoginDlgBase<CDialog>::IsIdleState(center->GetLoginState());
}

void CLoginDlg::SetPrompt(const CString& StrText)
{
    if (m_pUI)
        m_pUI->SetPrompt(StrText);
}

// There are three cases: an idle state unlocks the inputs, a busy one locks them, and a state that
// is neither leaves them as they are.
void CLoginDlg::FollowState()
{
    CAbsCenterManager* center = CenterManager();
    if (!center || !m_pUI)
        return;
    const int iState = center->GetLoginState();
    if (CLoginDlgBase<CDialog>::IsIdleState(iState))
        m_pUI->EnableInputs(true);
    else if (CLoginDlgBase<CDialog>::IsBusyState(iState))
        m_pUI->EnableInputs(false);
}

void CLoginDlg::MoveSkinWindow(const CRect& rc)
{
    if (m_pUI)
        ::SetWindowPos(m_pUI->GetHWND(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CLoginDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Registered before the early return below; OnDestroy undoes it.
    RegisterLine5LoginJsCommands(this);
    CPlexarApp* app = GetPlexarApp();
    if (!app)
        return TRUE;

    // The skinned window carries the whole face; the dialog itself shrinks to nothing.
    const wchar_t* pszLayout = CSkinManager::GetSkinType() == 0 ? L"Dialog\\black\\LoginDlg\\LoginDlg.xml"
                                                                 : L"Dialog\\white\\LoginDlg\\LoginDlg.xml";
    auto* pUI = new CLoginDlgUI(this, pszLayout);
    m_pUI = pUI;
    // Placed before it shows: a window mapped first and centred after is seen jumping, and a
    // click aimed at where it first appeared lands beside it.
    const HWND hUI = pUI->Create(m_hWnd, L"DUIWnd", 0, WS_EX_TOOLWINDOW);
    if (!hUI || !::IsWindow(hUI)) {
        m_pUI = nullptr;  // a window that failed to build has deleted its object
    } else {
        // Kept beside the pointer so that OnDestroy can ask whether the window still exists
        // without touching the object.
        m_hUI = hUI;
        MoveSkinWindow(CRect(0, 0, 800, 424));
    }
    MoveWindow(0, 0, 0, 0);
    CenterWindow();
    if (m_pUI) {
        m_pUI->CenterWindow();
        m_pUI->ShowWindow(true, true);
    }

    // The list is never empty after this, so index 0 can serve as the fallback in StartLogin.
    m_aServers = LoadLoginServers();
    if (m_aServers.empty())
        m_aServers.push_back(DefaultLoginServer());

    m_aUsers.clear();
    LoadUserInfo(m_aUsers);
    for (const T_UsersInfo& u : m_aUsers) {
        // The first user marked as the last one wins; the loop ends with it.
        if (!u.m_iLastUser)
            continue;
        if (m_pUI)
            m_pUI->FillFromUser(u);
        m_bAutoLogin = u.m_iAutoLogin != 0;
        m_iServerIndex = u.m_iServerIndex;
        break;
    }

    SetPrompt(CString());
    // From here on the center manager reports to this dialog. Ending the login must clear it
    // again, or messages would go to a window that is gone.
    if (CAbsCenterManager* center = CenterManager())
        center->SetNotifyWnd(m_hWnd);
    zvq_bussiness::CBusinessCenterMap::Instance().SetFutureWindow(m_hWnd);
    // Follows the filling, so that the login type read next is the page the stored user brought
    // up.
    if (m_pUI)
        m_pUI->CollectInput();

    const int iType = m_pUI ? m_pUI->GetLoginType() : 0;
    if (m_bAutoLogin && !IsRecreated()) {
        // The delay lets this method finish first: the authentication component is initialized
        // only further down, and StartLogin needs it.
        SetTimer(kTimerAutoLogin, 100, nullptr);
        if (m_pUI) {
            // Shows the picture file as it is on disk, without asking for a new code.
            m_pUI->SetQrCodeValid(true);
            m_pUI->LoadQrCode();
        }
    } else if (iType == 2) {
        StartQrLogin();
    }
    m_bAutoLogin = false;  // the timer sets it back

    CConfigManager* cfg = CConfigManager::Instance();
    if (auth::iGatepass* gp = Gatepass()) {
        gp->Initialize(std::string(CW2A(cfg->GetModule().GetString())), auth::T_RequestOptions(),
                       GetBrowserUserAgent(), cfg->GetOrgKey());
        gp->SetIdList({12, 10});
    }

    HICON hIcon = static_cast<HICON>(::LoadImageW(nullptr, CPathFactory::GetImageMainIcon32Path(), IMAGE_ICON, 0, 0,
                                                  LR_LOADFROMFILE | LR_DEFAULTSIZE));
    if (!hIcon)
        hIcon = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCE(128));
    if (hIcon) {
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
        // The class's too, so the task bar shows the program's icon for the login window.
        ::SetClassLongPtrW(m_hWnd, GCLP_HICON, LONG_PTR(hIcon));
    }
    if (app->m_pszAppName)
        SetWindowText(app->m_pszAppName);
    if (m_pUI && app->m_pszAppName)
        ::SetWindowTextW(m_pUI->GetHWND(), app->m_pszAppName);
    OnPageShown(iType);

    // Unattended runs (tests, screenshots) log in as the guest VEXA_LOGIN_USER names, without
    // a password; a name that is an account waits for the user in the window.
    if (const CString StrGuest = m_pUI ? UnattendedGuestName(CenterManager()) : CString(); !StrGuest.IsEmpty()) {
        // Stops a pending automatic login, which would otherwise start a second one 100 ms later.
        KillTimer(kTimerAutoLogin);
        T_UsersInfo u;
        u.m_StrUserName = StrGuest;
        m_pUI->FillFromUser(u);
        m_pUI->CollectInput();
        // Lets an empty password through once; StartLogin clears it as it reads it.
        m_bUnattendedGuest = true;
        StartLogin();
    }
    // FALSE tells the dialog manager to leave the focus alone instead of giving it to a control of
    // the shrunken dialog.
    return FALSE;
}

// Only warns that the phone and QR pages need the authentication service; the account page never
// gets this prompt.
void CLoginDlg::OnPageShown(int iLoginType)
{
    if (iLoginType == 0 || (Gatepass() && Gatepass()->HasService()))
        return;
    SetPrompt(LgConvertTS(iLoginType == 1 ? kNoServicePhone : kNoServiceQr));
}

// Only keys aimed at the dialog itself are passed on, so a key typed in the skinned window does
// not arrive twice.
BOOL CLoginDlg::PreTranslateMessage(MSG* pMsg)
{
    // Keys typed into the dialog go on to the skinned window.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && m_pUI)
        ::PostMessageW(m_pUI->GetHWND(), WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
    return CDialog::PreTranslateMessage(pMsg);
}

void CLoginDlg::OnCancel() { EndDialog(IDCANCEL); }

// The flag must go up before the join, or the wait would last as long as the whole load. It goes
// down only after it, when no worker can read it any more and the next one must not start out
// cancelled.
void CLoginDlg::JoinMarketWorker()
{
    m_bCancelMarketLoad = true;
    if (m_MarketWorker.joinable())
        m_MarketWorker.join();
    m_bCancelMarketLoad = false;
}

void CLoginDlg::OnDestroy()
{
    KillTimer(kTimerAutoLogin);
    // The worker uses the cancel flag inside this object and the center manager, so it has to end
    // before anything is taken down.
    JoinMarketWorker();
    if (m_bQrSessionActive)
        if (auth::iGatepass* gp = Gatepass())
            gp->CloseQrSession();
    m_bQrSessionActive = false;
    // Cleared only while it still names this window, so a receiver set by somebody else in the
    // meantime is kept. The future window below follows the same rule.
    if (CAbsCenterManager* center = CenterManager(); center && center->GetNotifyWnd() == m_hWnd)
        center->SetNotifyWnd(nullptr);
    UnregisterJsBridgeWindow(static_cast<CWnd*>(this));
    if (zvq_bussiness::CBusinessCenterMap::Instance().GetFutureWindow() == m_hWnd)
        zvq_bussiness::CBusinessCenterMap::Instance().SetFutureWindow(nullptr);
    // The skinned window is owned by the dialog, so destroying the dialog may have destroyed it
    // (and its object, on its last message) before this message: then it is not touched.
    if (m_pUI && ::IsWindow(m_hUI)) {
        m_pUI->Detach();
        ::DestroyWindow(m_hUI);
    }
    m_pUI = nullptr;
    m_hUI = nullptr;
    CDialog::OnDestroy();
}

// The timer fires once. m_bTimerLogin tells StartLogin that this call is no click, so that it
// leaves m_bAutoLogin set.
void CLoginDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerAutoLogin) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kTimerAutoLogin);
    m_bTimerLogin = true;
    m_bAutoLogin = true;
    StartLogin();
}

// The common way in for a click, the automatic login and the unattended guest. Clears the traces
// of the last attempt, checks the input of the login type and hands over to LoginToServer. It
// expects CollectInput to have run.
void CLoginDlg::StartLogin()
{
    UpdateData(TRUE);
    CPlexarApp* app = GetPlexarApp();
    CPlexarDoc* doc = Document();
    CAbsCenterManager* center = CenterManager();
    if (!app || !doc || !center || !m_pUI)
        return;
    if (!m_bTimerLogin)
        m_bAutoLogin = false;  // a click is a manual login
    m_bTimerLogin = false;
    // Cleared for every attempt; OnAuthenticated sets it again when the account proves to be the
    // configured default one.
    app->m_bDefaultAccount = 0;
    for (const T_UsersInfo& u : m_aUsers)
        if (u.m_StrUserName == m_pUI->GetUser()) {
            doc->m_bShowScToolBar = u.m_iShowScToolBar;
            break;
        }
    OfflineLoginChosen = false;
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        frame->ClearLoginState();
    SetPrompt(LgConvertTS(L"未登录"));
    center->ResetAttempt();
    if (!CLoginDlgBase<CDialog>::IsIdleState(center->GetLoginState()))
        return;
    const int iType = m_pUI->GetLoginType();
    // Reading the permit also takes it away, so the next login with an empty password is refused
    // again.
    const bool bUnattendedGuest = std::exchange(m_bUnattendedGuest, false);
    if (iType == 0 && (m_pUI->GetUser().IsEmpty() || (m_pUI->GetPassword().IsEmpty() && !bUnattendedGuest))) {
        SetPrompt(LgConvertTS(L"请输入手机号/密码"));
        return;
    }
    if (iType == 1) {
        if (m_pUI->GetUser().IsEmpty()) {
            SetPrompt(LgConvertTS(L"请输入手机号/验证码"));
            return;
        }
        if (!IsValidPhoneNumber(m_pUI->GetUser())) {
            SetPrompt(LgConvertTS(L"输入的手机号格式不正确"));
            return;
        }
    }
    // A negative index means that no server has been chosen, which the user has to settle.
    if (m_iServerIndex < 0) {
        ShowToastMessage(LgConvertTS(L"请选择服务器"), 0, 2000);
        return;
    }
    // A stored index may come from a longer list: 3 with only two servers left becomes 0.
    if (m_iServerIndex >= int(m_aServers.size()))
        m_iServerIndex = 0;
    LoginToServer(m_iServerIndex);
}

// There are three ways on. A QR login started by hand only records the server, an automatic phone
// or QR login goes through AutoLogin, and all others send their credentials. An automatic account
// login belongs to the last group and sends the password again.
void CLoginDlg::LoginToServer(int iIndex)
{
    CPlexarDoc* doc = Document();
    CAbsCenterManager* center = CenterManager();
    if (!doc || !center || !m_pUI || iIndex < 0 || iIndex >= int(m_aServers.size()))
        return;
    const T_LoginServer& host = m_aServers[size_t(iIndex)];
    const int iType = m_pUI->GetLoginType();
    doc->m_bAutoLogin = m_bAutoLogin ? 1 : 0;
    doc->m_iLoginType = iType;
    doc->m_iQuoteServerPort = host.m_iPort;
    doc->m_StrQuoteServerAddr = host.m_StrAddr;
    doc->m_StrLoginServer.Empty();
    m_StrServerAddr = host.m_StrAddr;
    SetPrompt(LgConvertTS(L"提示：认证中..."));
    auth::iGatepass* gp = Gatepass();
    if (!gp) {
        SetPrompt(LgConvertTS(L"认证组件不可用"));
        return;
    }
    CConfigManager* cfg = CConfigManager::Instance();
    gp->SetServer(host.m_StrAddr, GetBrowserUserAgent(), {}, cfg->GetOrgKey());
    if (iType == 2 && !m_bAutoLogin) {
        FollowState();
        return;  // the QR session carries the login
    }
    if (iType != 0 && m_bAutoLogin) {
        // Leaves before the state is set to logging, so the inputs stay usable for a login by
        // hand.
        if (!gp->AutoLogin()) {
            SetPrompt(LgConvertTS(L"自动登录已失效,请使用账号/验证码登录！！！"));
            return;
        }
    } else {
        auth::T_LoginData data;
        // Only types 0 and 1 get this far, since both QR cases were dealt with above: the account
        // becomes kind 1 and the phone kind 2.
        data.m_iKind = iType == 0 ? 1 : 2;
        data.m_StrUser = m_pUI->GetUser();
        if (iType == 0)
            data.m_StrPassword = m_pUI->GetPassword();
        else
            data.m_StrCode = m_pUI->GetCode();
        data.m_StrOrgKey = cfg->GetOrgKey();
        data.m_StrMac = CPlexarDoc::GetMacAddress();
        data.m_StrVersionNo = cfg->GetVersionNo();
        data.m_StrVersionName = cfg->GetVersionName();
        data.m_StrUserAgent = GetBrowserUserAgent();
        data.m_StrMemory = CString(Utf8ToUnicode(GetMyMemory()).c_str());
        data.m_StrCpu = CString(Utf8ToUnicode(GetMyCpuType()).c_str());
        data.m_StrOs = GetOsInfoW();
        data.m_strConfig = std::string(CW2A(cfg->GetModule().GetString()));
        gp->Login(data);
    }
    // A refusal that came at once is posted: its message sets the failed state again.
    center->SetLoginState(ELSLogging);
    // Locks the inputs, now that the state says a login is running.
    FollowState();
}

void CLoginDlg::RequestSmsCode()
{
    if (!m_pUI || !IsValidPhoneNumber(m_pUI->GetUser()))
        return;
    // Remembered because OnCodeResult is the same for both kinds and chooses its text by this
    // value.
    m_iCodeKind = 0;
    if (auth::iGatepass* gp = Gatepass())
        gp->SendVerifyCode(m_pUI->GetUser(), L"login", 1);
}

void CLoginDlg::RequestVoiceCode()
{
    if (!m_pUI || !IsValidPhoneNumber(m_pUI->GetUser()))
        return;
    m_iCodeKind = 1;
    if (auth::iGatepass* gp = Gatepass())
        gp->SendVerifyCode(m_pUI->GetUser(), L"res", 2);
}

void CLoginDlg::OpenRegisterPage() { OpenRegistrationPage(this); }

void CLoginDlg::OpenForgotPasswordPage() { ::OpenForgotPasswordPage(this); }

void CLoginDlg::ShowUserAgreement()
{
    CDlgResponsibility dlg(nullptr, TRUE);
    dlg.SetFileName(L"useragreement-simplified.rtf");
    dlg.DoModal();
}

// Opens the session and asks for the first code. The answer comes as OnQrInfo, which marks the
// session active and loads the picture.
void CLoginDlg::StartQrLogin()
{
    if (!g_bQrLoginOnce || !Document())
        return;
    g_bQrLoginOnce = false;
    auth::iGatepass* gp = Gatepass();
    if (!gp || !m_pUI)
        return;
    gp->OpenQrSession(m_strQrSession, m_pUI->GetQrImagePath());
    gp->SendQrRequest("{\"operation\":\"get_qr\"}");
}

void CLoginDlg::RefreshQrCode()
{
    // An active session needs only another request; without one the session has to be opened
    // first.
    if (m_bQrSessionActive) {
        if (auth::iGatepass* gp = Gatepass())
            gp->SendQrRequest("{\"operation\":\"get_qr\"}");
    } else {
        StartQrLogin();
    }
}

// Called after a successful authentication, so a refused password is not stored.
void CLoginDlg::SaveUser()
{
    if (!m_pUI)
        return;
    T_UsersInfo u;
    u.m_StrUserName = m_pUI->GetUser();
    // Either option keeps the password; with neither, an empty one is stored with the user.
    const bool bKeep = m_pUI->GetRemember() || m_pUI->GetAutoLogin();
    u.m_StrPassword = bKeep ? m_pUI->GetPassword() : CString();
    u.m_iSavePassword = bKeep ? 1 : 0;
    u.m_iServerIndex = m_iServerIndex;
    u.m_iAutoLogin = m_pUI->GetAutoLogin() ? 1 : 0;
    u.m_iLoginType = m_pUI->GetLoginType();
    u.m_iAutoLoginPhone = m_pUI->GetLoginType() == 1 ? 1 : 0;
    SaveUserInfo(u, int(m_aServers.size()));
}

// ---- messages --------------------------------------------------------------------------------

LRESULT CLoginDlg::OnChooseServer(WPARAM, LPARAM lParam)
{
    // The array stays the sender's: it is read here and not deleted, unlike the texts that go
    // through TakeText.
    if (const auto* pStates = reinterpret_cast<const CArray<CServerState, const CServerState&>*>(lParam)) {
        CDlgManual dlg(this);
        dlg.SetServerStates(*pStates);
        dlg.DoModal();
    }
    return 0;
}

LRESULT CLoginDlg::OnForward(WPARAM wParam, LPARAM lParam)
{
    // One handler serves several messages, so the number has to be read from the message being
    // processed.
    if (CAbsCenterManager* center = CenterManager())
        ForwardLoginCenterMessage(*center, UINT(GetCurrentMessage()->message), wParam, lParam);
    return 0;
}

// Serves an older and a newer message; only the answer differs, 1 for 0x62E and 0 for the other,
// also on the early return.
LRESULT CLoginDlg::OnConfigReceived(WPARAM, LPARAM)
{
    const bool bOld = UINT(GetCurrentMessage()->message) == 0x62E;
    // While this is set the QR handlers still record their results but leave the window alone.
    m_bMarketLoading = true;
    CPlexarApp* app = GetPlexarApp();
    CAbsCenterManager* center = CenterManager();
    if (!app || !Document() || !Gatepass() || !center)
        return bOld ? 1 : 0;
    SetPrompt(LgConvertTS(L"配置信息请求完毕，开始加载市场信息..."));
    // One loader at a time; it is joined when the dialog goes, so it never outlives it.
    JoinMarketWorker();
    const HWND hWnd = m_hWnd;
    std::atomic<bool>* pCancel = &m_bCancelMarketLoad;
    // The thread gets copies of the pointers and the handle and reaches the dialog only by
    // posting. The second look at the flag keeps a load cancelled at its very end from reporting
    // success.
    m_MarketWorker = std::thread([center, hWnd, pCancel] {
        if (center->LoadMarketInitData(pCancel) && !pCancel->load())
            ::PostMessageW(hWnd, UM_MARKETS_INITIALISED, 0, 0);
    });
    return bOld ? 1 : 0;
}

LRESULT CLoginDlg::OnBusinessFuture(WPARAM, LPARAM lParam)
{
    // The worker keeps the future and waits until its handlers have run here.
    zvq_bussiness::DispatchPostedFuture(lParam);
    return 0;
}

LRESULT CLoginDlg::OnMarketsInitialised(WPARAM, LPARAM)
{
    CAbsCenterManager* center = CenterManager();
    if (!GetPlexarApp() || !Document() || !Gatepass() || !center || !m_pUI)
        return 0;
    m_pUI->CollectInput();
    // Nobody typed a name for a QR login, so it is taken from the center manager before the
    // account is set.
    if (m_pUI->GetLoginType() == 2)
        m_pUI->SetUserName(Trimmed(center->GetAuthenticatedUser()));
    CConfigManager* cfg = CConfigManager::Instance();
    // The account has to be in place before the connection begins.
    center->SetLoginAccount(m_pUI->GetUser(), m_pUI->GetPassword(), cfg->GetVersionNo());
    center->BeginConnect();
    SetPrompt(LgConvertTS(L"初始化市场初始化信息完毕,开始连接行情服务器..."));
    center->ConnectQuoteServers(nullptr);
    return 0;
}

LRESULT CLoginDlg::OnAuthenticated(WPARAM, LPARAM)
{
    CAbsCenterManager* center = CenterManager();
    if (!center || !m_pUI)
        return 0;
    // After an account login a token file left by a phone login is deleted.
    if (m_pUI->GetLoginType() == 0) {
        const CString StrToken = PhoneLoginTokenPath();
        if (::GetFileAttributesW(StrToken) != INVALID_FILE_ATTRIBUTES)
            ::DeleteFileW(StrToken);
    }
    FollowState();
    center->SetAuthUser(nullptr);
    SetPrompt(LgConvertTS(L"提示：认证成功！"));
    SaveUser();
    const CString StrUser = m_pUI->GetUser();
    // Copied before the scan below, so the scan finds the public files among the user's own.
    CopyPublicWorkspaceFiles(StrUser);
    CPlexarApp* app = GetPlexarApp();
    if (app)
        app->ScanWorkspaceFiles(StrUser, nullptr);
    if (app && IsConfiguredDefaultAccount(StrUser, m_pUI->GetPassword()))
        app->m_bDefaultAccount = 1;
    if (CPlexarDoc* doc = Document()) {
        CHttpExtendDataManager* ext = CHttpExtendDataManager::Instance();
        // The message board later passes this id in its address.
        doc->m_iPortalUserId = ext->GetUserId();
        doc->m_StrAccessToken = CString(Utf8ToUnicode(ext->GetAccessToken()).c_str());
    }
    return 0;
}

LRESULT CLoginDlg::OnMarketInfoFailed(WPARAM wParam, LPARAM)
{
    const CString StrWhy = TakeText(wParam);
    CString s;
    s.Format(LgConvertTS(L"请求服务器市场信息失败(%s)"), StrWhy.GetString());
    SetPrompt(s);
    if (m_pUI)
        m_pUI->EnableInputs(true);
    return 0;
}

LRESULT CLoginDlg::OnAuthFailed(WPARAM wParam, LPARAM)
{
    const CString StrWhy = TakeText(wParam);
    m_bMarketLoading = false;
    // A status or expiry that came during the market load changed only the flag; here the picture
    // catches up with it.
    if (m_pUI)
        m_pUI->SetQrCodeValid(m_bQrCodeValid);
    if (CAbsCenterManager* center = CenterManager()) {
        CString StrText;
        if (!StrWhy.IsEmpty())
            StrText.Format(LgConvertTS(L"认证失败(%s)"), StrWhy.GetString());
        const CString StrNotice = CConfigManager::Instance()->GetLoginError();
        if (!StrNotice.IsEmpty())
            SetPrompt(LgConvertTS(StrNotice));
        // The state has to be set first, since FollowState reads it to unlock the inputs.
        center->SetLoginState(ELSFailed);
        FollowState();
        center->ResetAttempt();
        // Written last, so the reason of this failure wins over the configured notice, which
        // remains visible only when no reason was given.
        if (!StrWhy.IsEmpty())
            SetPrompt(StrText);
    }
    if (m_pUI && m_pUI->GetLoginType() == 2)
        StartQrLogin();
    return 0;
}

LRESULT CLoginDlg::OnPromptText(WPARAM wParam, LPARAM)
{
    SetPrompt(TakeText(wParam));
    return 0;
}

LRESULT CLoginDlg::OnAllSynchronised(WPARAM, LPARAM)
{
    SetPrompt(LgConvertTS(L"提示：同步所有市场完成！"));
    // Cleared before the dialog ends, so later messages are not sent to a closing window.
    if (CAbsCenterManager* center = CenterManager())
        center->SetNotifyWnd(nullptr);
    EndDialog(IDOK);
    return 0;
}

LRESULT CLoginDlg::OnCodeResult(WPARAM wParam, LPARAM lParam)
{
    // Taken over on success too, where it is not shown, because the text has to be freed either
    // way.
    const CString StrWhy = TakeText(WPARAM(lParam));
    if (wParam) {
        if (m_iCodeKind == 1)
            SetPrompt(LgConvertTS(L"语音验证码已发送，请注意接听来自") + CUrlConfig::Instance()->GetUrl(L"voiceCallNumber") +
                      LgConvertTS(L"的电话来电"));
        else
            SetPrompt(LgConvertTS(L"短信验证码已发送，请注意查收！"));
    } else {
        CString s;
        s.Format(LgConvertTS(L"短信验证码发送失败(%s)"), StrWhy.GetString());
        SetPrompt(s);
    }
    return 0;
}

LRESULT CLoginDlg::OnQrInfo(WPARAM wParam, LPARAM lParam)
{
    const bool bHasText = wParam != 0;
    const CString StrWhy = TakeText(wParam);
    // Only a text together with lParam 0 is a failure. No text with 0 is a success, and so is a
    // text with 1.
    const bool bOk = lParam != 0 || !bHasText;
    m_bQrCodeValid = bOk;
    const bool bShowing = m_pUI && m_pUI->GetLoginType() == 2;
    if (bOk) {
        m_bQrSessionActive = true;
        // The flags are already set at this point, so a later failure of the login can still
        // restore the right picture.
        if (m_bMarketLoading || !m_pUI)
            return 0;
        if (bShowing)
            SetPrompt(CString());
        m_pUI->SetQrCodeValid(true);
        m_pUI->LoadQrCode();
        return 0;
    }
    m_bQrSessionActive = false;
    if (m_bMarketLoading || !m_pUI)
        return 0;
    if (bShowing) {
        CString s;
        s.Format(LgConvertTS(L"请求二维码信息失败(%s)"), StrWhy.GetString());
        SetPrompt(s);
    }
    // A failed request leaves no usable code, so the refresh buttons appear and the inputs are
    // unlocked for another way to log in.
    m_pUI->SetQrCodeValid(false);
    m_pUI->EnableInputs(true);
    return 0;
}

LRESULT CLoginDlg::OnQrStatus(WPARAM wParam, LPARAM lParam)
{
    // Taken before the early return, so the text is freed also when the session goes on.
    const CString StrStatus = TakeText(wParam);
    if (lParam != 0)
        return 0;  // the session goes on (a scan waits for its confirmation)
    m_bQrSessionActive = false;
    m_bQrCodeValid = false;
    if (m_bMarketLoading || !m_pUI)
        return 0;
    if (m_pUI->GetLoginType() == 2) {
        CString s;
        s.Format(LgConvertTS(L"二维码状态：(%s)"), StrStatus.GetString());
        SetPrompt(s);
    }
    m_pUI->SetQrCodeValid(false);
    return 0;
}

LRESULT CLoginDlg::OnQrExpired(WPARAM wParam, LPARAM)
{
    // The text is not used, but this frees it.
    TakeText(wParam);
    // The session itself stays marked active, so RefreshQrCode can ask for a new code within it.
    m_bQrCodeValid = false;
    if (m_bMarketLoading || !m_pUI)
        return 0;
    if (m_pUI->GetLoginType() == 2)
        SetPrompt(LgConvertTS(L"二维码已失效！"));
    m_pUI->SetQrCodeValid(false);
    return 0;
}

LRESULT CLoginDlg::OnPageCall(WPARAM, LPARAM lParam) { return HandleLoginJsCall(lParam); }

// ---- page commands ---------------------------------------------------------------------------

bool CLoginDlg::OnJsCloseCefCell(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                 const std::string& strParams, std::string& strResult)
{
    return PostLoginCloseCefCell(this, iBrowserId, strCommand, strContent, strParams, strResult);
}

bool CLoginDlg::OnJsGetUser(int, const std::string&, const std::string&, const std::string&, std::string& strResult)
{
    CAbsCenterManager* center = CenterManager();
    // Answers only until the login is complete; afterwards the result stays as it was and false is
    // returned.
    if (center && center->GetLoginState() == ELSLoggedIn)
        return false;
    return BuildLoginPageUser(strResult);
}

bool CLoginDlg::OnJsSkinFaceConfig(int, const std::string&, const std::string&, const std::string&,
                                   std::string& strResult)
{
    strResult = BuildWebStyleJson();
    return true;
}

bool CLoginDlg::OnJsShowUserAgreement(int, const std::string&, const std::string&, const std::string&, std::string&)
{
    if (!CenterManager())
        return false;
    // Modal, so the page gets its answer only when the user has closed the agreement.
    ShowUserAgreement();
    return true;
}
