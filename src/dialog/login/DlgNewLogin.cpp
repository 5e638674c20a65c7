#include "dialog/login/DlgNewLogin.h"
#include "dialog/login/LoginSupport.h"

#include "app/AppNotices.h"
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "cefclient/ClientApp.h"
#include "cefclient/JsBridgeRegistry.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ServerList.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "commonlib/XmlHelper.h"
#include "config/ConfigManager.h"
#include "quotemodel/Language.h"

#include "app/Workspace.h"
#include "centerhub/OptimizeServer.h"
#include "dialog/login/DlgConnectSet.h"
#include "dialog/login/DlgManual.h"
#include "dialog/login/DlgResponsibility.h"
#include "dialog/login/GatepassHelper.h"
#include "dialog/login/LoginLinks.h"
#include "commonlib/ImageUtil.h"
#include "ctrlpack/EditFlat.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/ImageButton.h"
#include "ctrlpack/NCButton.h"
#include "gdiplus.h"
#include "quotemodel/UiNotify.h"
#include "dialog/login/PrivateDataDownload.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <filesystem>
#include <memory>

bool OfflineLoginChosen = false;

namespace {
BOOL g_bSimplifiedChinese = TRUE;
} // namespace

void SetSimplifiedChinese(BOOL bSimplified) { g_bSimplifiedChinese = bSimplified ? TRUE : FALSE; }
BOOL IsSimplifiedChinese() { return g_bSimplifiedChinese; }

bool OfflineLogin()
{
    CPlexarApp* app = GetPlexarApp();
    CPlexarDoc* doc = app ? app->m_pDocument : nullptr;
    if (!doc || !doc->PrepareLogin()) {
        ReportStartupFailure(LgConvertTS(L"行情服务无法启动，程序无法继续。"));
        return false;
    }
    CString StrError;
    const std::vector<T_LoginServer> servers = LoadLoginServers(CString(), &StrError);
    if (servers.empty()) {
        ReportStartupFailure(LgConvertTS(L"行情服务器配置文件错误") + L"\n" + StrError);
        return false;
    }
    CConfigManager* cfg = CConfigManager::Instance();
    if (!doc->m_pAbsCenterManager->StartupOfflineLogin(cfg->GetDefUser(), servers.front().m_StrAddr,
                                                       cfg->GetVersionNo(), cfg->GetOrgKey())) {
        ReportStartupFailure(LgConvertTS(L"离线登录失败") + L"\n" + LgConvertTS(L"程序无法继续。"));
        return false;
    }
    return doc->RunLoginDialog(TRUE) != FALSE;
}

// ---- the dialog's image buttons -----------------------------------------------------------------

// A button of the login window: a picture strip (CImageButton), a check whose strip holds the
// frames unchecked, unchecked under the mouse and checked, or a flat face of one colour with
// its caption in another.
class CLoginImageButton : public CImageButton {
public:
    enum E_Kind { kPicture, kCheck, kFace };
    explicit CLoginImageButton(E_Kind eKind) : m_eKind(eKind) {}

    void SetStrip(const CString& StrPath)
    {
        m_pStrip.reset(ImageFromFile(StrPath));  // null unless it loaded with a size
    }
    void SetFace(COLORREF clrFace, COLORREF clrText, COLORREF clrFrame)
    {
        m_clrFace = clrFace;
        m_clrText = clrText;
        m_clrFrame = clrFrame;
    }

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        if (m_eKind == kPicture) {
            CImageButton::DrawItem(lpDIS);
            return;
        }
        CDC* pDC = CDC::FromHandle(lpDIS->hDC);
        if (!pDC)
            return;
        const CRect rc(lpDIS->rcItem);
        const bool bDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;
        if (m_eKind == kCheck) {
            pDC->FillSolidRect(&rc, RGB(255, 255, 255));
            if (!m_pStrip)
                return;
            const int iFrame = m_iCheck ? 2 : (GetDrawState() == kNormal ? 0 : 1);
            const int fw = int(m_pStrip->GetWidth()), fh = int(m_pStrip->GetHeight()) / 3;
            Gdiplus::Graphics g(pDC->GetSafeHdc());
            g.DrawImage(m_pStrip.get(), Gdiplus::Rect(rc.left, rc.top + (rc.Height() - fh) / 2, fw, fh), 0, iFrame * fh,
                        fw, fh, Gdiplus::UnitPixel);
            return;
        }
        // A disabled face fades towards white; a pressed one darkens a little.
        auto mix = [](COLORREF a, COLORREF b, int iPart) {
            return RGB((GetRValue(a) * (4 - iPart) + GetRValue(b) * iPart) / 4,
                       (GetGValue(a) * (4 - iPart) + GetGValue(b) * iPart) / 4,
                       (GetBValue(a) * (4 - iPart) + GetBValue(b) * iPart) / 4);
        };
        COLORREF clrFace = m_clrFace, clrText = m_clrText;
        if (bDisabled) {
            clrFace = mix(clrFace, RGB(255, 255, 255), 2);
            clrText = mix(clrText, RGB(255, 255, 255), 2);
        } else if (GetDrawState() == kPressed || (lpDIS->itemState & ODS_SELECTED)) {
            clrFace = mix(clrFace, RGB(0, 0, 0), 1);
        }
        pDC->FillSolidRect(&rc, clrFace);
        if (m_clrFrame != CLR_NONE) {
            CBrush Frame(bDisabled ? mix(m_clrFrame, RGB(255, 255, 255), 2) : m_clrFrame);
            pDC->FrameRect(&rc, &Frame);
        }
        CString StrText;
        GetWindowText(StrText);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(clrText);
        CFont* pOld = GetFont() ? pDC->SelectObject(GetFont()) : nullptr;
        CRect rcText = rc;
        pDC->DrawText(StrText, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (pOld)
            pDC->SelectObject(pOld);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (m_eKind == kCheck && message == BM_GETCHECK)
            return m_iCheck ? BST_CHECKED : BST_UNCHECKED;
        if (m_eKind == kCheck && message == BM_SETCHECK) {
            m_iCheck = wParam == BST_CHECKED ? 1 : 0;
            Invalidate(FALSE);
            return 0;
        }
        return CImageButton::WindowProc(message, wParam, lParam);
    }

private:
    E_Kind m_eKind;
    std::unique_ptr<Gdiplus::Image> m_pStrip;
    int m_iCheck = 0;
    COLORREF m_clrFace = RGB(255, 255, 255), m_clrText = RGB(0, 0, 0), m_clrFrame = CLR_NONE;
};

// ---- the dialog ----------------------------------------------------------------------------------

namespace {
constexpr int kColumnLeft = 496, kColumnRight = 774;
constexpr COLORREF kBrand = RGB(251, 99, 103);        // the login button
constexpr COLORREF kLabelText = RGB(6, 6, 6);
constexpr COLORREF kTipText = RGB(122, 125, 128);

// Button keys, as the state rules name them.
enum { kKeyLogin = 0, kKeySavePassword = 1, kKeyAutoLogin = 2, kKeyAutoLoginPhone = 3, kKeyClose = 4,
       kKeySettings = 5, kKeyGetCode = 6 };

void MakeFont(CFont& Font, int iHeight, int iWeight = FW_NORMAL)
{
    if (Font.GetSafeHandle())
        Font.DeleteObject();
    Font.CreateFont(-iHeight, 0, 0, 0, iWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, gFontFactory.GetExistFontName(L"微软雅黑"));
}

bool IsTraditionalSystem()
{
    return CLanguage::GetInistance().GetLanguageType() == ELTTraditionalChinese;
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgNewLogin, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNewLogin, CLoginDlgBase<CDialogEx>)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_MESSAGE(UM_CENTER_AUTH_AGAIN, &CDlgNewLogin::OnAuthenticateAgain)
    ON_MESSAGE(UM_CENTER_CONFIG_STAGE, &CDlgNewLogin::OnRequestConfig)
    ON_MESSAGE(UM_LOGIN_CODE_SENT, &CDlgNewLogin::OnCodeSent)
    ON_MESSAGE(0x138C, &CDlgNewLogin::OnExtToolButtons)
    ON_WM_LBUTTONDOWN()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgNewLogin::CDlgNewLogin(CAbsLoginDlgObserver* pObserver, CWnd* pParent)
    : CLoginDlgBase<CDialogEx>(IDD, pObserver, pParent)
{
}

CDlgNewLogin::~CDlgNewLogin() = default;

bool CDlgNewLogin::IsRecreated()
{
    const CWinApp* app = AfxGetApp();
    return app && app->m_lpCmdLine && wcsstr(app->m_lpCmdLine, L"-recreate") != nullptr;
}

CString CDlgNewLogin::PhoneTokenPath() const { return PhoneLoginTokenPath(); }

bool CDlgNewLogin::IsLoggingIn() const
{
    const CAbsCenterManager* center = CenterManager();
    return center && IsBusyState(center->GetLoginState());
}

void CDlgNewLogin::SetCheck(int id, int iCheck)
{
    CheckDlgButton(id, iCheck ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgNewLogin::LayOut()
{
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    auto place = [this](int id, int x, int y, int cx, int cy) {
        if (CWnd* p = GetDlgItem(id))
            p->MoveWindow(x, y, cx, cy, FALSE);
    };
    // The caption's buttons at its right, 5 pixels apart and from the edge, centred in it.
    place(IDC_CLOSE, kWidth - 5 - 30, (kCaptionHeight - 30) / 2, 30, 30);
    place(IDC_SETTINGS, kWidth - 5 - 30 - 5 - 20, (kCaptionHeight - 20) / 2, 20, 20);
    // The column: the edits, the check row and the login button; higher when outside
    // accounts' login buttons are listed below it.
    const CConfigManager* cfg = CConfigManager::Instance();
    const int iTop = kCaptionHeight + (cfg->HasThirdPartyLogin() && cfg->GetMember() ? 54 : 100);
    const int w = kColumnRight - kColumnLeft;
    const int iSecond = iTop + 36 + 16, iChecks = iSecond + 36 + 16, iLogin = iChecks + 16 + 28;
    place(IDC_TITLE, kColumnLeft, iTop - 46, 160, 36);
    place(IDC_USER, kColumnLeft, iTop, w, 36);
    place(IDC_PASSWORD, kColumnLeft, iSecond, w, 36);
    place(IDC_CODE, kColumnLeft, iSecond, w - 100, 36);
    place(IDC_GET_CODE, kColumnRight - 92, iSecond, 92, 36);
    place(IDC_SAVE_PASSWORD, kColumnLeft, iChecks, 18, 16);
    place(IDC_SAVE_PASSWORD_LABEL, kColumnLeft + 20, iChecks - 1, 70, 18);
    place(IDC_AUTO_LOGIN, 637, iChecks, 18, 16);
    place(IDC_AUTO_LOGIN_LABEL, 655, iChecks - 1, 707 - 655, 18);
    place(IDC_FORGOT, kColumnRight - 62, iChecks - 1, 62, 18);
    place(IDC_AUTO_LOGIN_PHONE, kColumnLeft, iChecks, 18, 16);
    place(IDC_AUTO_LOGIN_PHONE_LABEL, kColumnLeft + 20, iChecks - 1, 62, 18);
    place(IDC_VOICE_LABEL, 584, iChecks - 1, 116, 18);
    place(IDC_VOICE_LINK, 702, iChecks - 1, kColumnRight + 6 - 702, 18);
    place(IDC_VOICE_FIELD, 584, iChecks - 1, kColumnRight - 584, 18);
    place(IDC_LOGIN, kColumnLeft, iLogin, kColumnRight + 2 - kColumnLeft, 40);
    place(IDC_NOTICE, kColumnLeft - 4, iLogin + 46, w + 20, 36);
    place(IDC_AGREEMENT, kColumnLeft + 4, iLogin + 82, 96, 18);
    place(IDC_STATUS, kColumnLeft, kHeight - 32, w, 22);
}

void CDlgNewLogin::CreateImageButtons()
{
    const bool bChinese = CLanguage::GetInistance().IsChinese();
    auto make = [this](int iKey, int id, CLoginImageButton::E_Kind eKind, const CString& StrText, DWORD dwStyle) {
        auto pButton = std::make_unique<CLoginImageButton>(eKind);
        pButton->Create(StrText, WS_CHILD | WS_VISIBLE | dwStyle, CRect(0, 0, 10, 10), this, UINT(id));
        CLoginImageButton* p = pButton.get();
        m_mapButtons[iKey] = std::move(pButton);
        return p;
    };
    const CAbsCenterManager* center = CenterManager();
    const bool bOffline = center && center->IsOfflineStart();
    CLoginImageButton* pLogin = make(kKeyLogin, IDC_LOGIN, CLoginImageButton::kFace,
                                     bOffline ? (bChinese ? L"脱机登录" : L"脫機登錄") : (bChinese ? L"登录" : L"登錄"),
                                     WS_TABSTOP | BS_DEFPUSHBUTTON);
    pLogin->SetFace(kBrand, RGB(255, 255, 255), CLR_NONE);
    MakeFont(m_FontLogin, 24);
    pLogin->SetFont(&m_FontLogin, FALSE);
    const CString StrCheck = CPathFactory::GetImageLoginUnCheckPath();
    for (auto [iKey, id] : {std::pair{int(kKeySavePassword), int(IDC_SAVE_PASSWORD)},
                            std::pair{int(kKeyAutoLogin), int(IDC_AUTO_LOGIN)},
                            std::pair{int(kKeyAutoLoginPhone), int(IDC_AUTO_LOGIN_PHONE)}})
        make(iKey, id, CLoginImageButton::kCheck, CString(), 0)->SetStrip(StrCheck);
    // Close and settings: strips of the normal, hover and pressed pictures.
    const CString StrClose = CPathFactory::GetImageLoginClosePath();
    make(kKeyClose, IDC_CLOSE, CLoginImageButton::kPicture, CString(), 0)->SetImages(StrClose, StrClose, StrClose, 3);
    const CString StrSettings = CPathFactory::GetImageFilePath(L"login_setting.png");
    make(kKeySettings, IDC_SETTINGS, CLoginImageButton::kPicture, CString(), 0)
        ->SetImages(StrSettings, StrSettings, StrSettings, 3);
    CLoginImageButton* pCode =
        make(kKeyGetCode, IDC_GET_CODE, CLoginImageButton::kFace, bChinese ? L"获取验证码" : L"獲取驗證碼", WS_TABSTOP);
    pCode->SetFace(RGB(255, 255, 255), kBrand, kBrand);
    MakeFont(m_FontGetCode, 21);
    pCode->SetFont(&m_FontGetCode, FALSE);
    pCode->ShowWindow(SW_HIDE);
}

void CDlgNewLogin::StyleControls()
{
    // Edits: a flat frame, red while typing in it, grey otherwise.
    MakeFont(m_FontEdit, 21);
    MakeFont(m_FontTip, 17);
    const bool bTraditional = IsTraditionalSystem();
    for (int id : {int(IDC_USER), int(IDC_PASSWORD), int(IDC_CODE)}) {
        auto pEdit = std::make_unique<CEditFlat>();
        if (!pEdit->SubclassDlgItem(UINT(id), this))
            continue;
        pEdit->SetFrameColor(RGB(177, 177, 177), RGB(255, 56, 55));
        pEdit->SetTipColor(kTipText);
        pEdit->SetBkColor(RGB(255, 255, 255));
        pEdit->SetTextColor(kLabelText);
        pEdit->SetEditArea(8, 0, 8, 0);
        pEdit->SetFont(bTraditional && id != IDC_USER ? &m_FontTip : &m_FontEdit, FALSE);
        m_apEdits.push_back(std::move(pEdit));
    }
    MakeFont(m_FontTitle, 27);
    MakeFont(m_FontTitleSmall, 17);
    MakeFont(m_FontLabel, 12);
    for (int id : {int(IDC_SAVE_PASSWORD_LABEL), int(IDC_AUTO_LOGIN_LABEL), int(IDC_AUTO_LOGIN_PHONE_LABEL),
                   int(IDC_FORGOT), int(IDC_VOICE_LABEL), int(IDC_VOICE_LINK), int(IDC_VOICE_FIELD), int(IDC_AGREEMENT),
                   int(IDC_NOTICE), int(IDC_STATUS)})
        if (CWnd* p = GetDlgItem(id))
            p->SetFont(&m_FontLabel, FALSE);
}

void CDlgNewLogin::LoadUsers()
{
    m_aUsers.clear();
    if (!LoadUserInfo(m_aUsers, &m_iServerIndex)) {
        m_StrAccount.Empty();
        m_StrPassword.Empty();
        m_iSavePassword = 0;
        m_iAutoLogin = 0;
        m_iShowScToolBar = 0;
        m_iAutoLoginPhone = 1;
        m_byLoginType = 1;
    }
}

BOOL CDlgNewLogin::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    RegisterNewLoginJsCommands(this);
    SetSysBtnShow(FALSE, FALSE);
    SetIsNeedDragScale(FALSE);
    SetBackgroundColor(RGB(255, 255, 255), FALSE);
    if (!CenterManager() && m_pObserver)
        m_pObserver->PrepareLogin();
    CAbsCenterManager* center = CenterManager();
    CreateImageButtons();
    StyleControls();
    LayOut();
    CenterWindow();
    // The window's name for the desktop's task list; the caption strip draws the login title.
    SetWindowText(LgConvertTS(L"用户登录"));

    LoadServerList();
    LoadUsers();
    if (center)
        center->SetNotifyWnd(m_hWnd);
    if (m_aUsers.empty())
        m_aUsers.push_back(T_UsersInfo());
    m_iServerIndex = 0;
    if (const T_UsersInfo* pLast = LastUser()) {
        m_StrAccount = pLast->m_StrUserName;
        m_StrPassword = pLast->m_StrPassword;
        m_iServerIndex = pLast->m_iServerIndex;
        m_iSavePassword = pLast->m_iSavePassword;
        m_iAutoLogin = pLast->m_iAutoLogin;
        m_iShowScToolBar = pLast->m_iShowScToolBar;
        m_iAutoLoginPhone = pLast->m_iAutoLoginPhone;
        m_byLoginType = pLast->m_iLoginType ? 1 : 0;
    }
    WriteLoginTrace(m_hWnd);
    CConfigManager* cfg = CConfigManager::Instance();
    if (cfg->GetMember() == 0 && !cfg->GetDefUser().IsEmpty()) {
        // The installation's fixed account; its password is a setting, never built in. Without
        // one configured the user types it.
        m_bFixedAccount = true;
        m_StrAccount = cfg->GetDefUser();
        const T_UsersInfo* pLast = LastUser();
        if (!cfg->GetDefPwd().IsEmpty()) {
            m_bFixedPassword = true;
            WipeLoginText(m_StrPassword);
            m_StrPassword = cfg->GetDefPwd();
            m_iSavePassword = 1;
        } else if (!pLast || pLast->m_StrUserName.CompareNoCase(m_StrAccount) != 0) {
            WipeLoginText(m_StrPassword);  // another user's password never goes with it
        }
    }
    if (m_iAutoLogin)
        m_iSavePassword = 1;
    LoadProxy();
    SendDlgItemMessage(IDC_PASSWORD, EM_LIMITTEXT, 20);
    SendDlgItemMessage(IDC_USER, EM_LIMITTEXT, 50);
    SendDlgItemMessage(IDC_CODE, EM_LIMITTEXT, 20);
    SetDlgItemText(IDC_USER, m_StrAccount);
    SetDlgItemText(IDC_PASSWORD, m_StrPassword);
    SendDlgItemMessage(IDC_USER, EM_SETCUEBANNER, TRUE, LPARAM(LgConvertTS(L"请输入手机号").GetString()));
    SendDlgItemMessage(IDC_PASSWORD, EM_SETCUEBANNER, TRUE, LPARAM(LgConvertTS(L"请输入密码").GetString()));
    SendDlgItemMessage(IDC_CODE, EM_SETCUEBANNER, TRUE, LPARAM(LgConvertTS(L"请输入验证码").GetString()));
    SetDlgItemText(IDC_NOTICE, LgConvertTS(L" 温馨提示: 未注册Tessaro账号的手机号，登\r\n 录时将自动注册，且代表您已经同意"));

    const bool bPasswordAuto = m_byLoginType == 1 && m_iAutoLogin && m_bAutoLoginAllowed;
    const bool bPhoneAuto = m_byLoginType == 0 && m_iAutoLoginPhone &&
                            ::GetFileAttributesW(PhoneTokenPath()) != INVALID_FILE_ATTRIBUTES;
    if (!IsRecreated() && (bPasswordAuto || bPhoneAuto)) {
        m_byCodeMode = 0;
        m_bAutoLoginScheduled = true;
        SetTimer(kTimerAutoLogin, 100, nullptr);
    }
    if (center)
        center->SetSaveMarketInfo(cfg->GetSaveMarketInfo());
    SetCheck(IDC_SAVE_PASSWORD, m_iSavePassword);
    // The password page's link only when the configuration gives the page.
    m_bForgotPage = cfg->GetZhmmOn() != 0 && !cfg->GetZhmmUrl().IsEmpty();
    if (!cfg->GetZhmmBtnName().IsEmpty())
        SetDlgItemText(IDC_FORGOT, LgConvertTS(cfg->GetZhmmBtnName()) + L"?");
    GotoDlgCtrl(GetDlgItem(IDC_USER));
    UpdateControlsForState(center ? center->GetLoginState() : ELSIdle);
    SetTimer(kTimerIdleCheck, 1000, nullptr);
    OnSimplifiedChinese();
    if (m_byLoginType)
        OnPasswordMode();
    else
        OnPhoneMode();
    if (!center)
        SetStatusText(L"行情服务暂不可用");

    // Unattended runs (tests, screenshots) log in as the guest VEXA_LOGIN_USER names, without
    // a password; a name that is an account waits for the user in the window.
    if (const CString StrGuest = UnattendedGuestName(center); !StrGuest.IsEmpty()) {
        OnPasswordMode();
        SetDlgItemText(IDC_USER, StrGuest);
        SetDlgItemText(IDC_PASSWORD, CString());
        m_bUnattendedGuest = true;
        KillTimer(kTimerAutoLogin);
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
    }
    return FALSE;
}

BOOL CDlgNewLogin::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    if (W <= 0 || H <= 0)
        return TRUE;
    // Drawn off-screen, then copied: white, the caption picture over the caption strip, the
    // logo and the configured title in it, the language's picture over the body, a grey frame.
    CDC Mem;
    Mem.CreateCompatibleDC(pDC);
    CBitmap Bitmap;
    Bitmap.CreateCompatibleBitmap(pDC, W, H);
    CBitmap* pOldBitmap = Mem.SelectObject(&Bitmap);
    Mem.FillSolidRect(&rc, RGB(255, 255, 255));
    if (!m_bCaptionPicturesRead) {
        m_bCaptionPicturesRead = true;
        m_pCaptionImage.reset(ImageFromFile(CPathFactory::GetImageFilePath(L"login_caption.png")));
        m_pLogoImage.reset(ImageFromFile(CPathFactory::GetImageFilePath(L"loginLogo.png")));
        LOGFONT lf{};
        CFont Font;
        Font.CreatePointFont(110, gFontFactory.GetExistFontName(L"微软雅黑"));
        Font.GetLogFont(&lf);
        lf.lfWeight = FW_BOLD;
        m_FontCaption.CreateFontIndirect(&lf);
    }
    // The picture of the interface language (the service's, else the one shipped).
    if (const CString StrBody = IsSimplifiedChinese() ? CPathFactory::GetImageLoginTopPathSimple()
                                                      : CPathFactory::GetImageLoginTopPathTraditional();
        StrBody != m_StrBodyImage) {
        m_StrBodyImage = StrBody;
        m_pBodyImage.reset(ImageFromFile(StrBody));
    }
    {
        Gdiplus::Graphics g(Mem.GetSafeHdc());
        if (m_pCaptionImage)
            g.DrawImage(m_pCaptionImage.get(), 0, 0, W, int(kCaptionHeight));
        if (m_pLogoImage && int(m_pLogoImage->GetHeight()) <= kCaptionHeight) {
            const int y = (kCaptionHeight - int(m_pLogoImage->GetHeight())) / 2 - 2;
            g.DrawImage(m_pLogoImage.get(), 10, y, int(m_pLogoImage->GetWidth()), int(m_pLogoImage->GetHeight()));
        }
        if (m_pBodyImage)
            g.DrawImage(m_pBodyImage.get(), 0, int(kCaptionHeight), W, H - int(kCaptionHeight));
        Gdiplus::Pen Border(Gdiplus::Color(255, 163, 163, 163), 1.0f);
        g.DrawRectangle(&Border, 0, 0, W - 1, H - 1);
    }
    CString StrTitle = CConfigManager::Instance()->GetLoginTitleText();
    if (StrTitle.IsEmpty())
        StrTitle = AfxGetAppName() ? CString(AfxGetAppName()) : CString();
    CFont* pOld = Mem.SelectObject(&m_FontCaption);
    Mem.SetBkMode(TRANSPARENT);
    Mem.SetTextColor(RGB(0, 0, 0));
    CRect rcTitle(35, 0, W - 80, kCaptionHeight);
    Mem.DrawText(LgConvertTS(StrTitle), &rcTitle, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    Mem.SelectObject(pOld);
    pDC->BitBlt(0, 0, W, H, &Mem, 0, 0, SRCCOPY);
    Mem.SelectObject(pOldBitmap);
    return TRUE;
}

HBRUSH CDlgNewLogin::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_EDIT) {
        // Labels and links over the body, transparently; the read-only lines on white.
        pDC->SetBkMode(TRANSPARENT);
        COLORREF clr = kLabelText;
        if (id == IDC_FORGOT || id == IDC_VOICE_LINK || id == IDC_AGREEMENT)
            clr = kBrand;
        else if (id == IDC_NOTICE)
            clr = kTipText;
        pDC->SetTextColor(clr);
        pDC->SetBkColor(RGB(255, 255, 255));
        if (id == IDC_STATUS || id == IDC_NOTICE || id == IDC_VOICE_FIELD || nCtlColor == CTLCOLOR_EDIT) {
            if (!m_brWhite.GetSafeHandle())
                m_brWhite.CreateSolidBrush(RGB(255, 255, 255));
            return HBRUSH(m_brWhite.GetSafeHandle());
        }
        return HBRUSH(::GetStockObject(NULL_BRUSH));
    }
    return CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
}

CString CDlgNewLogin::GetStatusText() const { return ItemText(IDC_STATUS); }

void CDlgNewLogin::SetStatusText(const CString& StrText)
{
    if (m_hWnd)
        SetDlgItemText(IDC_STATUS, LgConvertTS(WithProgress(StrText)));
}

void CDlgNewLogin::ShowStatus(const CString& StrText, bool) { SetStatusText(StrText); }

void CDlgNewLogin::UpdateControlsForState(int iState)
{
    const bool bIdle = IsIdleState(iState);
    if (!bIdle && !IsBusyState(iState))
        return;
    // The connection settings too: server and proxy stay as the attempt uses them.
    for (int id : {int(IDC_LOGIN), int(IDC_SAVE_PASSWORD), int(IDC_AUTO_LOGIN), int(IDC_SETTINGS), int(IDC_GET_CODE),
                   int(IDC_CODE), int(IDC_TITLE), int(IDC_FORGOT), int(IDC_VOICE_LINK), int(IDC_SAVE_PASSWORD_LABEL),
                   int(IDC_AUTO_LOGIN_LABEL)})
        EnableItem(id, bIdle);
    EnableItem(IDC_USER, bIdle && !m_bFixedAccount);
    EnableItem(IDC_PASSWORD, bIdle && !m_bFixedPassword);
    if (bIdle)
        m_iProgressRange = 0;
}

void CDlgNewLogin::SwitchLoginMode(int iType)
{
    m_byLoginType = BYTE(iType ? 1 : 0);
    const bool bPassword = m_byLoginType == 1;
    for (int id : {int(IDC_SAVE_PASSWORD), int(IDC_AUTO_LOGIN), int(IDC_PASSWORD), int(IDC_SAVE_PASSWORD_LABEL),
                   int(IDC_AUTO_LOGIN_LABEL)})
        ShowItem(id, bPassword);
    ShowItem(IDC_FORGOT, bPassword && m_bForgotPage);
    for (int id : {int(IDC_AUTO_LOGIN_PHONE), int(IDC_CODE), int(IDC_GET_CODE), int(IDC_VOICE_LABEL), int(IDC_AGREEMENT),
                   int(IDC_NOTICE), int(IDC_AUTO_LOGIN_PHONE_LABEL)})
        ShowItem(id, !bPassword);
    GotoDlgCtrl(GetDlgItem(IDC_USER));
    SetStatusText(CString());
    // A voice countdown keeps its field in phone mode.
    if (m_bVoiceFieldShown && !bPassword) {
        ShowItem(IDC_VOICE_LINK, false);
        ShowItem(IDC_VOICE_LABEL, false);
        ShowItem(IDC_VOICE_FIELD, true);
    } else {
        ShowItem(IDC_VOICE_FIELD, false);
    }
}

void CDlgNewLogin::OnPasswordMode()
{
    SwitchLoginMode(1);
    SetCheck(IDC_AUTO_LOGIN, m_iAutoLogin);
    ShowItem(IDC_VOICE_LINK, false);
    ShowItem(IDC_VOICE_LABEL, false);
    SetDlgItemText(IDC_TITLE, LgConvertTS(L"账号登录"));
    if (CWnd* pTitle = GetDlgItem(IDC_TITLE))
        pTitle->SetFont(&m_FontTitle);
    CWnd* pUser = GetDlgItem(IDC_USER);
    if (pUser) {
        pUser->ModifyStyle(ES_NUMBER, 0);
        pUser->SendMessage(EM_LIMITTEXT, 0);
    }
}

void CDlgNewLogin::OnPhoneMode()
{
    SwitchLoginMode(0);
    SetCheck(IDC_AUTO_LOGIN_PHONE, m_iAutoLoginPhone);
    if (!m_bVoiceFieldShown)
        ShowItem(IDC_VOICE_LINK, true);
    SetDlgItemText(IDC_TITLE, LgConvertTS(L"账号登录"));
    if (CWnd* pTitle = GetDlgItem(IDC_TITLE))
        pTitle->SetFont(&m_FontTitleSmall);
    if (!ItemText(IDC_USER).IsEmpty())
        CheckPhoneNumber();
    if (CWnd* pUser = GetDlgItem(IDC_USER)) {
        pUser->ModifyStyle(0, ES_NUMBER);
        pUser->SendMessage(EM_LIMITTEXT, 11);
    }
}

void CDlgNewLogin::OnAccountChanged()
{
    FollowTypedAccount(false);
}

void CDlgNewLogin::TakeUserSwitches(const T_UsersInfo& User)
{
    m_iSavePassword = User.m_iSavePassword;
    m_iAutoLogin = User.m_iAutoLogin;
    m_iShowScToolBar = User.m_iShowScToolBar;
    SetCheck(IDC_SAVE_PASSWORD, m_iSavePassword);
    SetCheck(IDC_AUTO_LOGIN, m_iAutoLogin);
}

bool CDlgNewLogin::CheckPhoneNumber()
{
    if (IsValidPhoneNumber(ItemText(IDC_USER)))
        return true;
    SetStatusText(L"输入的手机号格式不正确");
    return false;
}

void CDlgNewLogin::OnGetCode(bool bVoice)
{
    if (!CheckPhoneNumber())
        return;
    if (!m_Countdown.IsRunning()) {
        m_Countdown.Start(bVoice);
        if (bVoice) {
            m_bVoiceFieldShown = true;
            ShowItem(IDC_VOICE_LINK, false);
            ShowItem(IDC_VOICE_LABEL, false);
            ShowItem(IDC_VOICE_FIELD, true);
            SetDlgItemText(IDC_VOICE_FIELD, LgConvertTS(L"语音验证码拨打中"));
        }
        EnableItem(IDC_GET_CODE, false);
        SetDlgItemText(IDC_GET_CODE, m_Countdown.ButtonText());
        SetTimer(bVoice ? kTimerVoiceCountdown : kTimerSmsCountdown, 1000, nullptr);
        // The SMS request goes to the configured address, the voice request to the same service.
        CString StrAddress = CUrlConfig::Instance()->GetUrl(L"reqCheckVerificationCode");
        if (bVoice && !StrAddress.IsEmpty()) {
            const int iHost = StrAddress.Find(L"://");
            const int iPath = iHost < 0 ? -1 : StrAddress.Find(L'/', iHost + 3);
            StrAddress = (iPath < 0 ? StrAddress : StrAddress.Left(iPath)) + L"/customer/sendSmsVoices";
        }
        SendCodeRequest(m_hWnd, bVoice ? 2 : 4, ItemText(IDC_USER), StrAddress);
    }
    SetStatusText(CString());
}

void CDlgNewLogin::OnCountdownTick(UINT_PTR nIDEvent)
{
    if (m_Countdown.Tick()) {
        SetDlgItemText(IDC_GET_CODE, m_Countdown.ButtonText());
        return;
    }
    KillTimer(nIDEvent);
    EnableItem(IDC_GET_CODE, true);
    SetDlgItemText(IDC_GET_CODE, LgConvertTS(m_Countdown.ButtonText()));
    if (nIDEvent == kTimerVoiceCountdown) {
        m_bVoiceFieldShown = false;
        ShowItem(IDC_VOICE_FIELD, false);
        ShowItem(IDC_VOICE_LINK, m_byLoginType == 0);
        ShowItem(IDC_VOICE_LABEL, m_byLoginType == 0);
    }
}

LRESULT CDlgNewLogin::OnCodeSent(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<CString> pText(reinterpret_cast<CString*>(lParam));
    if (wParam) {
        if (m_Countdown.IsVoice())
            SetStatusText(CString(L"语音验证码已发送，请注意接听来自") +
                          CUrlConfig::Instance()->GetUrl(L"voiceCallNumber") + L"的电话来电");
        else
            SetStatusText(L"短信验证码已发送，请注意查收！");
    } else {
        SetStatusText(pText ? *pText : CString());
    }
    return 0;
}

BOOL CDlgNewLogin::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_USER && code == EN_CHANGE) {
        OnAccountChanged();
        return TRUE;
    }
    if (code != BN_CLICKED && lParam)
        return CDialogEx::OnCommand(wParam, lParam);
    switch (id) {
    case IDC_LOGIN:
        DoLogin();
        return TRUE;
    case IDC_SAVE_PASSWORD:
    case IDC_SAVE_PASSWORD_LABEL:
        ToggleSavePassword();
        return TRUE;
    case IDC_AUTO_LOGIN:
        m_byLoginType = 1;
        ToggleAutoLogin();
        return TRUE;
    case IDC_AUTO_LOGIN_LABEL:
        ToggleAutoLogin();
        return TRUE;
    case IDC_AUTO_LOGIN_PHONE:
        m_byLoginType = 0;
        [[fallthrough]];
    case IDC_AUTO_LOGIN_PHONE_LABEL:
        m_iAutoLoginPhone = !m_iAutoLoginPhone;
        SetCheck(IDC_AUTO_LOGIN_PHONE, m_iAutoLoginPhone);
        return TRUE;
    case IDC_CLOSE:
        EndDialog(IDCANCEL);
        return TRUE;
    case IDC_GET_CODE:
        OnGetCode(false);
        return TRUE;
    case IDC_VOICE_LINK:
        OnGetCode(true);
        return TRUE;
    case IDC_TITLE:
        OnPasswordMode();
        return TRUE;
    case IDC_AGREEMENT:
        OnUserAgreement();
        return TRUE;
    case IDC_FORGOT:
        OpenForgotPasswordPage(this);
        return TRUE;
    case IDC_SETTINGS:
        OnConnectSettings();
        return TRUE;
    default:
        break;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgNewLogin::ToggleSavePassword()
{
    m_iSavePassword = !m_iSavePassword;
    SetCheck(IDC_SAVE_PASSWORD, m_iSavePassword);
    if (!m_iSavePassword && m_iAutoLogin) {
        m_iAutoLogin = 0;
        SetCheck(IDC_AUTO_LOGIN, 0);
    }
}

void CDlgNewLogin::ToggleAutoLogin()
{
    m_iAutoLogin = !m_iAutoLogin;
    SetCheck(IDC_AUTO_LOGIN, m_iAutoLogin);
    if (m_iAutoLogin) {
        m_iSavePassword = 1;
        if (::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_SAVE_PASSWORD)))
            SetCheck(IDC_SAVE_PASSWORD, 1);
    }
}

BOOL CDlgNewLogin::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
        return TRUE;
    }
    if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == ::GetDlgItem(m_hWnd, IDC_LOGIN))
        m_byCodeMode = 1;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        const int second = m_byLoginType ? IDC_PASSWORD : IDC_CODE;
        const HWND hFocus = ::GetFocus();
        GotoDlgCtrl(GetDlgItem(hFocus == ::GetDlgItem(m_hWnd, IDC_USER) ? second : IDC_USER));
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgNewLogin::OnOK()
{
    DoLogin();
}

void CDlgNewLogin::ResetLogin()
{
    m_bClientReuse = true;
    ResetAttemptStatus();
}

void CDlgNewLogin::DoLogin()
{
    CAbsCenterManager* center = CenterManager();
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!center || !doc) {
        SetStatusText(L"行情服务暂不可用");
        return;
    }
    TakeTypedAccount();
    m_StrCode = ItemText(IDC_CODE);
    center->SetGuestLogin(false);
    if (center->IsOfflineStart()) {
        OnOfflineLogin();
        return;
    }
    BeginAttempt(*doc);
    ResetLogin();
    if (!IsIdleState(center->GetLoginState()))
        return;  // an attempt runs: Enter only resets the step count
    m_StrAccount.Trim();
    m_StrPassword.Trim();
    m_StrCode.Trim();
    const bool bUnattendedGuest = std::exchange(m_bUnattendedGuest, false);
    if (m_byLoginType == 0) {
        if (m_byCodeMode && (m_StrAccount.IsEmpty() || m_StrCode.IsEmpty())) {
            SetStatusText(L"请输入手机号/验证码");
            return;
        }
        if (!CheckPhoneNumber())
            return;
    } else if (m_StrAccount.IsEmpty() || (m_StrPassword.IsEmpty() && !bUnattendedGuest)) {
        SetStatusText(L"请输入手机号/密码");
        return;
    }
    if (m_iServerIndex < 0) {
        ShowToastMessage(LgConvertTS(L"请选择服务器"), 0, 2000);
        return;
    }
    PrepareServerChoice();
    StartLogin(m_iServerIndex);
}

void CDlgNewLogin::CreateAuthClient()
{
    // The embedded login component is the center manager's: a fresh attempt takes it again
    // through a new holder.
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* center = CenterManager();
    if (!doc || !center)
        return;
    if (doc->m_pAuthClient || doc->m_pAuthHelper) {
        center->SetLoginState(ELSIdle);
        if (doc->m_pAuthHelper)
            doc->m_pAuthHelper->Release();
        else
            doc->m_pAuthClient->Release();
        delete doc->m_pAuthHelper;
        doc->m_pAuthHelper = nullptr;
        doc->m_pAuthClient = nullptr;
    }
    doc->m_pAuthHelper = new CGatepassHelper(center);
    if (doc->m_pAuthHelper->Load())
        doc->m_pAuthClient = doc->m_pAuthHelper->GetObject();
}

bool CDlgNewLogin::CallLogin(CAuthClientHolder* pAuth)
{
    if (m_byLoginType == 1)
        pAuth->Login(m_StrAccount, m_StrPassword);
    else if (m_byCodeMode)
        pAuth->LoginWithCode(m_StrAccount, m_StrCode);
    else if (!pAuth->AutoLogin()) {
        SetStatusText(L"自动登录已失效,请使用账号/验证码登录！！！");
        m_byCodeMode = 1;
        return false;
    }
    return true;
}

bool CDlgNewLogin::StartLogin(int iIndex)
{
    const T_LoginServer* pServer = AttemptServer(iIndex);
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!pServer || !doc || !CenterManager())
        return false;
    if (!m_bClientReuse)
        CreateAuthClient();
    m_bClientReuse = false;
    doc->m_bAutoLogin = m_iAutoLogin;
    doc->m_bAutoLoginPhone = m_iAutoLoginPhone;
    doc->m_bLoginByAccount = m_byLoginType;
    LoadProxy();  // the quote connection goes through the account's proxy
    SetStatusText(L"提示：认证中...");
    CAuthClientHolder* pAuth = StartAuthAt(*doc, *pServer);
    if (!pAuth || !CallLogin(pAuth))
        return false;
    AttemptRunning(iIndex);
    return true;
}

LRESULT CDlgNewLogin::OnAuthenticateAgain(WPARAM, LPARAM)
{
    CAbsCenterManager* center = CenterManager();
    CAuthClientHolder* pAuth = AuthClient();
    if (!center || !pAuth || !pAuth->IsLoaded())
        return 0;
    if (!CallLogin(pAuth))
        return 0;
    center->SetLoginState(ELSLogging);
    UpdateControlsForState(ELSLogging);
    return 0;
}

void CDlgNewLogin::OnAuthenticated()
{
    if (m_byLoginType == 1)
        ::DeleteFileW(PhoneTokenPath());
    // The portal user and token the authentication handed over go with the web pages.
    if (auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument())) {
        const CHttpExtendDataManager* pData = CHttpExtendDataManager::Instance();
        pDoc->m_iPortalUserId = pData->GetUserId();
        pDoc->m_StrAccessToken = CString(CA2W(pData->GetAccessToken(), CP_UTF8));
    }
    T_UsersInfo user;
    user.m_StrUserName = m_StrAccount;
    user.m_StrPassword = m_StrPassword;
    user.m_iSavePassword = m_iSavePassword;
    user.m_iServerIndex = m_iServerIndex;
    user.m_iAutoLogin = m_iAutoLogin;
    user.m_iAutoLoginPhone = m_iAutoLoginPhone;
    user.m_iShowScToolBar = m_iShowScToolBar;
    user.m_iLoginType = m_byLoginType;
    SaveUserInfo(user, int(m_aServers.size()));
}

LRESULT CDlgNewLogin::OnRequestConfig(WPARAM, LPARAM)
{
    SetStatusText(L"请求配置信息...");
    if (CAbsCenterManager* center = CenterManager())
        center->SetRequestStage(3);
    if (CAuthClientHolder* pAuth = AuthClient()) {
        pAuth->RequestConfig();
        pAuth->RequestUserData();
    }
    return 0;
}

LRESULT CDlgNewLogin::OnExtToolButtons(WPARAM, LPARAM)
{
    CConfigManager* cfg = CConfigManager::Instance();
    std::map<int, T_AuthLink>& mapButtons = cfg->GetAuthLinkMap();
    mapButtons.clear();
    CAuthClientHolder* pAuth = AuthClient();
    if (!pAuth || !pAuth->GetUser())
        return 0;
    const std::vector<T_AuthLink> aLinks = cfg->GetAuthLinks();
    for (size_t i = 0; i < aLinks.size(); ++i)
        mapButtons.emplace(9301 + int(i), aLinks[i]);  // a key already there keeps its entry
    return 0;
}

void CDlgNewLogin::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Any free point drags the window as its caption would; in the body it also opens the
    // configured link.
    CRect rc;
    GetClientRect(&rc);
    if (rc.PtInRect(point)) {
        if (point.y >= kCaptionHeight)
            OpenConfiguredLoginLeftLink();
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptScreen.x, ptScreen.y));
        return;
    }
    CDialogEx::OnLButtonDown(nFlags, point);
}

void CDlgNewLogin::OnSimplifiedChinese()
{
    CLanguage& Lang = CLanguage::GetInistance();
    CArray<T_LanguageItem, const T_LanguageItem&> aItems;
    Lang.GetLanguageList(aItems);
    for (INT_PTR i = 0; i < aItems.GetSize(); ++i)
        if (aItems[i].m_eType == ELTSimplifiedChinese && !aItems[i].m_StrId.IsEmpty()) {
            Lang.Set(aItems[i].m_StrId);
            Lang.TranslateDialog(this, IDD);
            SendDlgItemMessage(IDC_USER, EM_SETCUEBANNER, TRUE, LPARAM(LgConvertTS(L"请输入手机号").GetString()));
            SendDlgItemMessage(IDC_PASSWORD, EM_SETCUEBANNER, TRUE, LPARAM(LgConvertTS(L"请输入密码").GetString()));
            SendDlgItemMessage(IDC_CODE, EM_SETCUEBANNER, TRUE, LPARAM(LgConvertTS(L"请输入验证码").GetString()));
            break;
        }
    CNCButton::SetLanguageStatus(TRUE);
    SetSimplifiedChinese(TRUE);
    CUiNotifyCenter::GetInistance()->SendUiUpdateMsg();
    Invalidate(TRUE);
}

void CDlgNewLogin::OnOfflineLogin()
{
    CAbsCenterManager* center = CenterManager();
    if (!center)
        return;
    OfflineLoginChosen = true;
    center->EnterOfflineMode(1);
    const T_UsersInfo* pLast = nullptr;
    for (const T_UsersInfo& u : m_aUsers)
        if (u.m_iLastUser && !u.m_StrUserName.IsEmpty()) {
            pLast = &u;
            break;
        }
    if (!pLast) {
        SetStatusText(L"未登录用户，禁止进行脱机登录！");
        return;
    }
    SetStatusText(L"脱机数据初始化...");
    UpdateControlsForState(ELSOfflineInit);
    CString StrError;
    if (center->OfflineLogin(pLast->m_StrUserName, StrError)) {
        center->SetNotifyWnd(nullptr);
        EndDialog(IDOK);
        return;
    }
    UpdateControlsForState(ELSOfflineFailed);
    SetStatusText(StrError.IsEmpty() ? CString(L"脱机登录失败！") : StrError);
}

void CDlgNewLogin::OnUserAgreement()
{
    CDlgResponsibility dlg(nullptr, TRUE);
    dlg.SetFileName(L"useragreement-simplified.rtf");
    dlg.DoModal();
}

bool CDlgNewLogin::OnJsCloseCefCell(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                    const std::string& strParams, std::string& strResult)
{
    return PostLoginCloseCefCell(this, iBrowserId, strCommand, strContent, strParams, strResult);
}

bool CDlgNewLogin::OnJsGetUser(int, const std::string&, const std::string&, const std::string&, std::string& strResult)
{
    return BuildLoginPageUser(strResult);
}

bool CDlgNewLogin::OnJsSkinFaceConfig(int, const std::string&, const std::string&, const std::string&,
                                      std::string& strResult)
{
    strResult = BuildWebStyleJson();
    return true;
}

bool CDlgNewLogin::OnJsShowUserAgreement(int, const std::string&, const std::string&, const std::string&, std::string&)
{
    if (!CenterManager())
        return false;
    OnUserAgreement();
    return true;
}

void CDlgNewLogin::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimerAutoLogin:
        KillTimer(kTimerAutoLogin);
        m_bAutoLoginScheduled = false;
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN, BN_CLICKED), 0);
        break;
    case kTimerSmsCountdown:
    case kTimerVoiceCountdown:
        OnCountdownTick(nIDEvent);
        break;
    case kTimerIdleCheck: {
        const CAbsCenterManager* center = CenterManager();
        if (center && IsIdleState(center->GetLoginState())) {
            const bool bAccount = !ItemText(IDC_USER).IsEmpty();
            EnableItem(IDC_LOGIN, bAccount);
            EnableItem(IDC_GET_CODE, bAccount && !m_Countdown.IsRunning());
        }
        break;
    }
    default:
        CLoginDlgBase<CDialogEx>::OnTimer(nIDEvent);
        break;
    }
}

void CDlgNewLogin::OnDestroy()
{
    for (UINT_PTR id : {UINT_PTR(kTimerIdleCheck), UINT_PTR(kTimerAutoLogin), UINT_PTR(kTimerSmsCountdown),
                        UINT_PTR(kTimerVoiceCountdown)})
        KillTimer(id);
    CLoginDlgBase<CDialogEx>::OnDestroy();
}
