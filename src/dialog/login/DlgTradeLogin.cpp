#include "dialog/login/DlgTradeLogin.h"
#include "dialog/login/LoginSupport.h"

#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/Workspace.h"
#include "cefclient/JsBridgeRegistry.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/Gatepass.h"
#include "centerhub/OptimizeServer.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "ctrlpack/EditFlat.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/login/LoginLinks.h"
#include "dialog/login/PrivateDataDownload.h"
#include "gdiplus.h"
#include "line5/Line5Program.h"
#include "quotemodel/Language.h"
#include "quotemodel/UiNotify.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <random>
#include <utility>

namespace {

// The check code's alphabet: the 62 ASCII letters and digits.
const wchar_t kCodeAlphabet[] = L"ABCDEFGHJKLMNPQRSTUVWXYZIOabcdefghjkmnpqrstuvwxyzilo2345678901";

Gdiplus::Color TradeArgb(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF TradeColor(int i) { return CSkinManager::Ins()->GetTradeColor(i); }

} // namespace

CString MakeTradeCheckCode(unsigned int uSeed)
{
    static_assert(sizeof(kCodeAlphabet) / sizeof(wchar_t) == 63, "62 letters and digits");
    std::minstd_rand Random(uSeed ? uSeed : 1u);
    std::uniform_int_distribution<int> Pick(0, 61);
    CString s;
    for (int i = 0; i < 4; ++i) {
        s += kCodeAlphabet[Pick(Random)];
        s += L' ';
    }
    return s;
}

bool TradeCheckCodeMatches(const CString& StrTyped, const CString& StrCode)
{
    CString StrBare = StrCode;
    StrBare.Remove(L' ');
    if (StrTyped.IsEmpty() || StrBare.IsEmpty())
        return false;
    // Both are ASCII letters and digits when they match: a case-free comparison of the UTF-8.
    const std::string a(CW2A(StrTyped.GetString(), CP_UTF8)), b(CW2A(StrBare.GetString(), CP_UTF8));
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x < 0x80 ? std::tolower(x) : x) != (y < 0x80 ? std::tolower(y) : y))
            return false;
    }
    return true;
}

T_TradeLoginSection ReadTradeLoginSection()
{
    const CString StrIni = CPathFactory::GetConfigIniFileName();
    T_TradeLoginSection s;
    s.m_bSaveUser = ::GetPrivateProfileIntW(L"TradeLogin", L"SaveUser", 0, StrIni) == 1;
    wchar_t buf[256] = {};
    ::GetPrivateProfileStringW(L"TradeLogin", L"User", L"", buf, 255, StrIni);
    s.m_StrUser = buf;
    return s;
}

bool WriteTradeLoginSection(const T_TradeLoginSection& Section)
{
    const CString StrIni = CPathFactory::GetConfigIniFileName();
    bool bOk = ::WritePrivateProfileStringW(L"TradeLogin", L"SaveUser", Section.m_bSaveUser ? L"1" : L"0", StrIni) != FALSE;
    if (Section.m_bSaveUser)
        bOk = ::WritePrivateProfileStringW(L"TradeLogin", L"User", Section.m_StrUser, StrIni) != FALSE && bOk;
    return bOk;
}

IMPLEMENT_DYNAMIC(CDlgTradeLogin, CDialog)

BEGIN_MESSAGE_MAP(CDlgTradeLogin, CLoginDlgBase<CDialog>)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CDlgTradeLogin::OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_SETCURSOR()
    ON_MESSAGE(UM_CENTER_AUTH_AGAIN, &CDlgTradeLogin::OnAuthenticateAgain)
    ON_MESSAGE(UM_CENTER_CONFIG_STAGE, &CDlgTradeLogin::OnRequestConfig)
    ON_MESSAGE(auth::UM_GP_CONFIG, &CDlgTradeLogin::OnConfigLoaded)
    ON_MESSAGE(UM_CENTER_ALL_SYNCHRONISED, &CDlgTradeLogin::OnSynchronisedOrAuthenticated)
    ON_MESSAGE(auth::UM_GP_SYNCHRONISED, &CDlgTradeLogin::OnLine5Synchronised)
    ON_MESSAGE(auth::UM_GP_AUTH_FAILED, &CDlgTradeLogin::OnLine5AuthFailed)
    ON_MESSAGE(auth::UM_GP_PROMPT, &CDlgTradeLogin::OnLine5Prompt)
    ON_MESSAGE(iMicroTradeNotify::kLoginMessage, &CDlgTradeLogin::OnTradeMessage)
END_MESSAGE_MAP()

CDlgTradeLogin::CDlgTradeLogin(CAbsLoginDlgObserver* pObserver, CWnd* pParent)
    : CLoginDlgBase<CDialog>(IDD, pObserver, pParent)
{
}

CDlgTradeLogin::~CDlgTradeLogin()
{
    WipeLoginText(m_StrSavedPassword);
}

unsigned int CDlgTradeLogin::CheckCodeSeed() const { return unsigned(std::time(nullptr)); }

const CNCButton* CDlgTradeLogin::GetButton(int iId) const
{
    auto it = m_mapButtons.find(iId);
    return it == m_mapButtons.end() ? nullptr : &it->second;
}

void CDlgTradeLogin::ShowItem(int id, bool bShow)
{
    CLoginDlgBase<CDialog>::ShowItem(id, bShow);
    if (auto it = m_mapButtons.find(id); it != m_mapButtons.end())
        it->second.SetVisiable(bShow, FALSE);
}

void CDlgTradeLogin::EnableItem(int id, bool bEnable)
{
    CLoginDlgBase<CDialog>::EnableItem(id, bEnable);
    if (auto it = m_mapButtons.find(id); it != m_mapButtons.end())
        it->second.EnableButton(bEnable, FALSE);
}

CString CDlgTradeLogin::GetStatusText() const { return ItemText(IDC_STATUS); }

void CDlgTradeLogin::AddButton(int iId, const CString& StrCaption)
{
    CNCButton btn;
    btn.CreateButton(LgConvertTS(StrCaption), CRect(), this, nullptr, 1, UINT(iId), L"");
    btn.SetClientDC(TRUE);
    btn.SetNeedDBuffering(FALSE);
    btn.SetNoWrap(TRUE);
    btn.SetParentFocus(FALSE);
    m_mapButtons[iId] = btn;
}

void CDlgTradeLogin::CreateButtons()
{
    const CString StrFont = gFontFactory.GetExistFontName(L"微软雅黑");
    const Gdiplus::Color clrText = TradeArgb(TradeColor(2));
    const Gdiplus::Color clrAccent = TradeArgb(TradeColor(4));
    const Gdiplus::Color clrWhite(255, 255, 255, 255);
    const Gdiplus::Color clrClear(1, 0, 0, 0);
    AddButton(IDB_SETTINGS, L"设置");
    AddButton(IDB_CLOSE, L"×");
    for (int id : {int(IDB_SETTINGS), int(IDB_CLOSE)}) {
        CNCButton& b = m_mapButtons[id];
        b.SetTextColor(clrWhite, clrWhite, clrWhite);
        b.SetTextBkgColor(clrClear, Gdiplus::Color(60, 255, 255, 255), Gdiplus::Color(90, 255, 255, 255));
        b.SetFont(StrFont, 10.0f, 0);
    }
    AddButton(IDB_LOGIN, L"登 录");
    AddButton(IDB_CANCEL, L"取 消");
    for (int id : {int(IDB_LOGIN), int(IDB_CANCEL)}) {
        CNCButton& b = m_mapButtons[id];
        b.SetTextColor(clrWhite, clrWhite, clrWhite);
        b.SetTextBkgColor(clrAccent, TradeArgb(TradeColor(7)), TradeArgb(TradeColor(11)));
        b.SetFont(gFontFactory.GetExistFontName(L"宋体"), 12.0f, 0);
        b.EnableDrawEx(TRUE);
    }
    AddButton(IDB_MODE_TRADE, L"行情+交易");
    AddButton(IDB_MODE_QUOTE, L"独立行情");
    for (int id : {int(IDB_MODE_TRADE), int(IDB_MODE_QUOTE)}) {
        CNCButton& b = m_mapButtons[id];
        b.SetTextColor(clrText, TradeArgb(TradeColor(8)), TradeArgb(TradeColor(8)));
        b.SetTextBkgColor(TradeArgb(TradeColor(1)), TradeArgb(TradeColor(10)), TradeArgb(TradeColor(10)));
        b.SetFont(StrFont, 10.5f, 0);
        b.EnableDrawEx(TRUE);
    }
    // Check boxes and the two scripts: the dialog draws their boxes, the buttons take the clicks.
    for (int id : {int(IDB_SAVE_PASSWORD), int(IDB_AUTO_LOGIN), int(IDB_SAVE_USER), int(IDB_SIMPLE), int(IDB_TRADITIONAL)}) {
        AddButton(id, L"");
        m_mapButtons[id].SetTextBkgColor(clrClear, clrClear, clrClear);
    }
}

BOOL CDlgTradeLogin::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!CenterManager() && m_pObserver)
        m_pObserver->PrepareLogin();
    CAbsCenterManager* center = CenterManager();
    CConfigManager* cfg = CConfigManager::Instance();
    RegisterTradeLoginJsCommands(this);

    const T_TradeLoginSection Section = ReadTradeLoginSection();
    m_bSaveTradeAccount = Section.m_bSaveUser;
    m_StrTradeAccount = Section.m_StrUser;

    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    SetWindowPos(nullptr, 0, 0, kWidth + rcWindow.Width() - rcClient.Width(),
                 kHeight + rcWindow.Height() - rcClient.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Edits with their tips and colours.
    struct EditDef {
        int id;
        const wchar_t* tip;
        int limit;
    } const kEdits[] = {{IDC_USER, L"账号", 50}, {IDC_PASSWORD, L"密码", 20}, {IDC_CHECK_CODE, L"验证码", 50}};
    for (const EditDef& e : kEdits) {
        auto p = std::make_unique<CEditFlat>();
        if (p->SubclassDlgItem(UINT(e.id), this)) {
            p->SetTipText(LgConvertTS(e.tip));
            p->SetTipColor(TradeColor(3));
            p->SetFrameColor(TradeColor(5), TradeColor(4));
            p->SetBkColorref(TradeColor(1));
            p->SetTextColor(TradeColor(2));
            p->SetLimitText(UINT(e.limit));
            m_aEdits.push_back(std::move(p));
        }
    }
    if (CWnd* p = GetDlgItem(IDC_HIDDEN_EDIT))
        p->MoveWindow(45, 170, 0, 0, FALSE);
    // Labels.
    struct LabelDef {
        int id;
        const wchar_t* text;
        DWORD style;
    } const kLabels[] = {{IDC_LABEL_SIMPLE, L"简", SS_LEFT}, {IDC_LABEL_TRAD, L"繁", SS_LEFT},
                         {IDC_LABEL_AUTO, L"自动登录", SS_LEFT | SS_NOTIFY}, {IDC_LABEL_SAVE, L"记住密码", SS_LEFT | SS_NOTIFY},
                         {IDC_LABEL_SAVE_USER, L"记住账号", SS_LEFT | SS_NOTIFY}, {IDC_STATUS, L"", SS_CENTER}};
    for (const LabelDef& l : kLabels) {
        auto p = std::make_unique<CStatic>();
        p->Create(LgConvertTS(l.text), WS_CHILD | WS_VISIBLE | l.style, CRect(), this, UINT(l.id));
        if (CFont* pFont = CSkinManager::Ins()->GetTradeFont(1))
            p->SetFont(pFont, FALSE);
        m_aLabels.push_back(std::move(p));
    }
    for (int id : {int(IDC_GUEST), int(IDC_REGISTER)})
        if (CWnd* p = GetDlgItem(id))
            if (CFont* pFont = CSkinManager::Ins()->GetTradeFont(1))
                p->SetFont(pFont, FALSE);
    CreateButtons();
    if (CLanguage::GetInistance().isHKChinese())
        SwitchScript(false);
    else
        SwitchScript(true);

    SetWindowText(AfxGetAppName() ? CString(AfxGetAppName()) : CString());
    CenterWindow();
    SendDlgItemMessage(IDC_PROGRESS, PBM_SETRANGE32, 0, 0);

    LoadServerList();
    m_aUsers.clear();
    const bool bUsers = LoadUserInfo(m_aUsers);
    if (!bUsers) {
        m_bSavePassword = false;
        m_StrAccount.Empty();
        m_StrPassword.Empty();
        m_bAutoLogin = false;
        m_iShowScToolBar = 0;
    }
    if (center)
        center->SetNotifyWnd(m_hWnd);
    if (m_aUsers.empty())
        m_aUsers.push_back(T_UsersInfo());
    if (const T_UsersInfo* pLast = LastUser()) {
        m_StrAccount = pLast->m_StrUserName;
        m_StrPassword = pLast->m_StrPassword;
        m_iServerIndex = pLast->m_iServerIndex;
        m_bSavePassword = pLast->m_iSavePassword != 0;
        m_bAutoLogin = pLast->m_iAutoLogin != 0;
        m_iShowScToolBar = pLast->m_iShowScToolBar;
        m_StrLastQuoteUser = pLast->m_StrUserName;
        m_StrSavedPassword = pLast->m_StrPassword;
    }
    WriteLoginTrace(m_hWnd);
    LoadProxy();
    if (m_bAutoLogin)
        m_bSavePassword = true;
    RefreshCheckImages();
    UpdateControlsForState(center ? center->GetLoginState() : ELSIdle);
    if (m_bAutoLogin && m_bAutoLoginAllowed && !CDlgNewLogin::IsRecreated()) {
        m_bAutoLoginScheduled = true;
        SetTimer(kTimerAutoLogin, 1000, nullptr);
    }
    if (center)
        center->SetSaveMarketInfo(cfg->GetSaveMarketInfo());
    m_bQuoteOnly = m_bAutoLogin;
    LayOutMode();
    if (!center)
        SetStatus(L"行情服务暂不可用", true);

    // Unattended runs log in to the quote service as the guest VEXA_LOGIN_USER names, without
    // a password, as with the quote login.
    if (const CString StrGuest = UnattendedGuestName(center); !StrGuest.IsEmpty()) {
        SetMode(true);
        SetDlgItemText(IDC_USER, StrGuest);
        SetDlgItemText(IDC_PASSWORD, CString());
        m_bUnattendedGuest = true;
        KillTimer(kTimerAutoLogin);
        m_bAutoLoginScheduled = false;
        OnLoginButton();
    }
    SetForegroundWindow();
    return FALSE;
}

void CDlgTradeLogin::RefreshCheckImages()
{
    m_mapButtons[IDB_SAVE_PASSWORD].SetCheck(m_bSavePassword, FALSE);
    m_mapButtons[IDB_AUTO_LOGIN].SetCheck(m_bAutoLogin, FALSE);
    m_mapButtons[IDB_SAVE_USER].SetCheck(m_bSaveTradeAccount, FALSE);
    if (m_hWnd)
        Invalidate(FALSE);
}

void CDlgTradeLogin::SetMode(bool bQuoteOnly)
{
    if (bQuoteOnly == m_bQuoteOnly)
        return;
    m_bQuoteOnly = bQuoteOnly;
    if (!bQuoteOnly)
        NewCheckCode();
    LayOutMode();
}

void CDlgTradeLogin::LayOutMode()
{
    const bool q = m_bQuoteOnly;
    for (int id : {int(IDB_SAVE_PASSWORD), int(IDB_AUTO_LOGIN), int(IDC_LABEL_AUTO), int(IDC_LABEL_SAVE)})
        ShowItem(id, q);
    for (int id : {int(IDB_SAVE_USER), int(IDC_LABEL_SAVE_USER), int(IDC_CHECK_CODE)})
        ShowItem(id, !q);
    if (q) {
        SetDlgItemText(IDC_USER, m_StrLastQuoteUser);
        SetDlgItemText(IDC_PASSWORD, m_bSavePassword ? m_StrSavedPassword : CString());
    } else {
        SetDlgItemText(IDC_USER, m_bSaveTradeAccount ? m_StrTradeAccount : CString());
        SetDlgItemText(IDC_PASSWORD, L"");
    }
    SetDlgItemText(IDC_CHECK_CODE, L"");

    auto place = [this](int id, int l, int t, int r, int b) {
        if (CWnd* p = GetDlgItem(id))
            p->MoveWindow(l, t, r - l, b - t, TRUE);
        if (auto it = m_mapButtons.find(id); it != m_mapButtons.end())
            it->second.SetRect(CRect(l, t, r, b), FALSE);
    };
    place(IDB_CLOSE, kWidth - 30, 0, kWidth, kCaptionHeight);
    place(IDB_SETTINGS, kWidth - 70, 0, kWidth - 32, kCaptionHeight);
    place(IDB_MODE_TRADE, 45, 125, 175, 157);
    place(IDB_MODE_QUOTE, 175, 125, 305, 157);
    int y = 173;
    place(IDC_USER, 45, y, 305, y + 32);
    y += 48;
    place(IDC_PASSWORD, 45, y, 305, y + 32);
    y += 48;
    if (!q) {
        place(IDC_CHECK_CODE, 45, y, 222, y + 32);
        place(IDC_CODE_PICTURE, 222, y, 305, y + 32);
        m_rcCodePicture = CRect(222, y, 305, y + 32);
        y += 44;
    } else {
        m_rcCodePicture.SetRectEmpty();
        y += 4;
    }
    place(IDB_SAVE_PASSWORD, 45, y, 61, y + 16);
    place(IDB_SAVE_USER, 45, y, 61, y + 16);
    place(IDC_LABEL_SAVE, 64, y, 124, y + 16);
    place(IDC_LABEL_SAVE_USER, 64, y, 124, y + 16);
    place(IDB_AUTO_LOGIN, 126, y, 142, y + 16);
    place(IDC_LABEL_AUTO, 144, y, 203, y + 16);
    place(IDB_TRADITIONAL, 230, y, 246, y + 16);
    place(IDC_LABEL_TRAD, 248, y, 264, y + 16);
    place(IDB_SIMPLE, 268, y, 284, y + 16);
    place(IDC_LABEL_SIMPLE, 286, y, 302, y + 16);
    y += 28;
    place(IDB_LOGIN, 45, y, 305, y + 36);
    place(IDB_CANCEL, 45, y, 305, y + 36);
    y += 44;
    place(IDC_REGISTER, 45, y, 125, y + 22);
    place(IDC_GUEST, 225, y, 305, y + 22);
    place(IDC_PROGRESS, 45, 400, 305, 404);
    place(IDC_STATUS, 45, 405, 305, 437);
    // The active mode's frame stands out.
    const COLORREF clrActive = TradeColor(12), clrOther = TradeColor(13);
    m_mapButtons[IDB_MODE_TRADE].SetTextFrameColor(TradeArgb(q ? clrOther : clrActive), TradeArgb(q ? clrOther : clrActive),
                                                   TradeArgb(q ? clrOther : clrActive));
    m_mapButtons[IDB_MODE_QUOTE].SetTextFrameColor(TradeArgb(q ? clrActive : clrOther), TradeArgb(q ? clrActive : clrOther),
                                                   TradeArgb(q ? clrActive : clrOther));
    m_mapButtons[IDB_MODE_TRADE].SetCheck(!q, FALSE);
    m_mapButtons[IDB_MODE_QUOTE].SetCheck(q, FALSE);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CDlgTradeLogin::NewCheckCode()
{
    m_StrCheckCode = MakeTradeCheckCode(CheckCodeSeed() ^ unsigned(::GetTickCount()));
    if (m_hWnd && !m_rcCodePicture.IsRectEmpty())
        InvalidateRect(&m_rcCodePicture, FALSE);
}

void CDlgTradeLogin::SetStatus(const CString& StrText, bool bError)
{
    m_bStatusError = bError;
    CString s = StrText;
    if (!s.IsEmpty() && s.Left(2) != L"提示")
        s = L"提示：" + s;
    s = WithProgress(s);
    if (m_hWnd) {
        SetDlgItemText(IDC_STATUS, LgConvertTS(s));
        if (CWnd* p = GetDlgItem(IDC_STATUS))
            p->Invalidate();
    }
    // A failed attempt always needs a new check code.
    if (bError && !m_bQuoteOnly) {
        SetDlgItemText(IDC_CHECK_CODE, L"");
        NewCheckCode();
    }
}

void CDlgTradeLogin::ResetStatus() { ResetAttemptStatus(); }

void CDlgTradeLogin::SetProgress(int iPos, int iRange)
{
    CLoginDlgBase<CDialog>::SetProgress(iPos, iRange);
    SendDlgItemMessage(IDC_PROGRESS, PBM_SETRANGE32, 0, m_iProgressRange);
    SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, m_iProgressPos, 0);
    ShowItem(IDC_PROGRESS, m_iProgressRange > 0);
}

void CDlgTradeLogin::UpdateControlsForState(int iState)
{
    if (IsIdleState(iState)) {
        for (int id : {int(IDC_USER), int(IDC_PASSWORD), int(IDC_CHECK_CODE), int(IDC_GUEST)})
            EnableItem(id, true);
        // Without a configured page the link would open an empty window: it stays off.
        EnableItem(IDC_REGISTER, !CConfigManager::Instance()->GetRegUrl().IsEmpty());
        ShowItem(IDB_CANCEL, false);
        for (auto& [id, btn] : m_mapButtons)
            if (id != IDB_CANCEL)
                btn.EnableButton(TRUE, FALSE);
        ShowItem(IDB_LOGIN, true);
        if (iState == ELSIdle)
            SetDlgItemText(IDC_STATUS, L"");
        SetProgress(0, 0);
    } else if (iState == ELSLogging || iState == ELSConnecting || iState == ELSOfflineInit) {
        for (int id : {int(IDC_USER), int(IDC_PASSWORD), int(IDC_CHECK_CODE), int(IDC_GUEST), int(IDC_REGISTER)})
            EnableItem(id, false);
        for (auto& [id, btn] : m_mapButtons)
            if (id != IDB_CLOSE)
                btn.EnableButton(FALSE, FALSE);
        ShowItem(IDB_CANCEL, true);
        EnableItem(IDB_CANCEL, true);
        if (iState != ELSOfflineInit)
            ShowItem(IDB_LOGIN, false);  // the cancel button takes its place
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---- painting ----------------------------------------------------------------------------------

BOOL CDlgTradeLogin::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgTradeLogin::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    if (W <= 0 || H <= 0)
        return;
    HDC hMem = ::CreateCompatibleDC(dc.GetSafeHdc());
    HBITMAP hBmp = ::CreateCompatibleBitmap(dc.GetSafeHdc(), W, H);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    CDC* pMem = CDC::FromHandle(hMem);
    {
        // Caption strip, background and logo: the trade skin's images, else its colours.
        std::unique_ptr<Gdiplus::Image> pCaption(ImageFromFile(CPathFactory::GetImageTradeLoginCaptionPath()));
        std::unique_ptr<Gdiplus::Image> pBack(ImageFromFile(CPathFactory::GetImageTradeBgImgPathSimple()));
        std::unique_ptr<Gdiplus::Image> pLogo(ImageFromFile(CPathFactory::GetImageTradeLoginLogoPath()));
        auto ok = [](const std::unique_ptr<Gdiplus::Image>& p) {
            return p && p->GetLastStatus() == Gdiplus::Ok && p->GetWidth() > 0;
        };
        Gdiplus::Graphics g(hMem);
        Gdiplus::SolidBrush brBody(TradeArgb(TradeColor(1)));
        g.FillRectangle(&brBody, 0, 0, W, H);
        if (ok(pCaption))
            g.DrawImage(pCaption.get(), 0, 0, W, int(kCaptionHeight));
        else {
            Gdiplus::SolidBrush brCap(TradeArgb(TradeColor(4)));
            g.FillRectangle(&brCap, 0, 0, W, int(kCaptionHeight));
        }
        if (ok(pBack))
            g.DrawImage(pBack.get(), 0, int(kCaptionHeight), int(kWidth), int(kHeight) - int(kCaptionHeight));
        const bool bLogo = ok(pLogo);
        if (bLogo)
            g.DrawImage(pLogo.get(), 75, 53, int(pLogo->GetWidth()), int(pLogo->GetHeight()));
        if (!m_bQuoteOnly && !m_rcCodePicture.IsRectEmpty()) {
            Gdiplus::SolidBrush brCode(TradeArgb(TradeColor(10)));
            g.FillRectangle(&brCode, m_rcCodePicture.left, m_rcCodePicture.top, m_rcCodePicture.Width(),
                            m_rcCodePicture.Height());
        }
        for (auto& [id, btn] : m_mapButtons)
            if (btn.GetCreate() && btn.IsVisiable())
                btn.DrawButton(&g);
        // The check boxes' and script buttons' boxes.
        Gdiplus::Pen penBox(TradeArgb(TradeColor(5)), 1.0f);
        Gdiplus::SolidBrush brMark(TradeArgb(TradeColor(4)));
        for (int id : {int(IDB_SAVE_PASSWORD), int(IDB_AUTO_LOGIN), int(IDB_SAVE_USER), int(IDB_SIMPLE), int(IDB_TRADITIONAL)}) {
            const CNCButton& b = m_mapButtons[id];
            if (!b.IsVisiable())
                continue;
            const CRect r = b.GetRect();
            const int s = std::min(r.Width(), r.Height()) - 2;
            g.DrawRectangle(&penBox, r.left + 1, r.top + 1, s - 1, s - 1);
            if (b.GetCheck())
                g.FillRectangle(&brMark, r.left + 4, r.top + 4, s - 6, s - 6);
        }
        g.Flush();
        // Title in the caption strip.
        CFont* pTitleFont = CSkinManager::Ins()->GetTradeFont(3);
        CFont* pOldFont = pTitleFont ? pMem->SelectObject(pTitleFont) : nullptr;
        pMem->SetBkMode(TRANSPARENT);
        pMem->SetTextColor(TradeColor(6));
        CRect rcTitle(10, 0, kWidth - 80, kCaptionHeight);
        CString StrTitle;
        GetWindowText(StrTitle);
        pMem->DrawText(LgConvertTS(StrTitle), &rcTitle, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (!bLogo) {
            // Without the skin's logo: the configured login title (else the program's name) in its place.
            CString StrBrand = CConfigManager::Instance()->GetLoginTitleText();
            if (StrBrand.IsEmpty())
                StrBrand = StrTitle;
            CFont fontBrand;
            fontBrand.CreateFont(-30, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, gFontFactory.GetExistFontName(L"微软雅黑"));
            CFont* pPrev = pMem->SelectObject(&fontBrand);
            pMem->SetTextColor(TradeColor(8));
            CRect rcBrand(0, 53, kWidth, 110);
            pMem->DrawText(LgConvertTS(StrBrand), &rcBrand, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            pMem->SelectObject(pPrev);
        }
        // The check code: four pairs, each tilted a little, at a jittered place.
        if (!m_bQuoteOnly && !m_rcCodePicture.IsRectEmpty()) {
            if (m_StrCheckCode.IsEmpty())
                NewCheckCode();
            ::SetGraphicsMode(hMem, GM_ADVANCED);
            std::minstd_rand Jitter(unsigned(m_StrCheckCode.GetLength() ? m_StrCheckCode[0] : 1));
            const int iLen = m_StrCheckCode.GetLength();
            const int iWidth = pMem->GetTextExtent(m_StrCheckCode).cx;
            const int iStep = iLen ? (iWidth + 4) * 2 / iLen + 5 : 0;
            pMem->SetTextColor(TradeColor(11));
            for (int i = 0; i < iLen / 2; ++i) {
                CFont font;
                font.CreateFont(-18, 0, 0, int(Jitter() % 120), FW_SEMIBOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH,
                                gFontFactory.GetExistFontName(L"Arial"));
                CFont* pPrev = pMem->SelectObject(&font);
                pMem->TextOut(m_rcCodePicture.left + 6 + iStep * i + int(Jitter() % 2),
                              m_rcCodePicture.top + 4 + int(Jitter() % 5), m_StrCheckCode.Mid(i * 2, 2));
                pMem->SelectObject(pPrev);
            }
        }
        if (pOldFont)
            pMem->SelectObject(pOldFont);
    }
    ::BitBlt(dc.GetSafeHdc(), 0, 0, W, H, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
}

HBRUSH CDlgTradeLogin::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
        const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
        pDC->SetBkMode(TRANSPARENT);
        COLORREF clr = TradeColor(2);
        if (id == IDC_STATUS)
            clr = m_bStatusError ? TradeColor(13) : TradeColor(9);
        else if (id == IDC_GUEST || id == IDC_REGISTER)
            clr = TradeColor(13);
        pDC->SetTextColor(clr);
        pDC->SetBkColor(TradeColor(1));
        if (!m_brBody.GetSafeHandle())
            m_brBody.CreateSolidBrush(TradeColor(1));
        return HBRUSH(m_brBody.GetSafeHandle());
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDlgTradeLogin::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT pDraw)
{
    if ((nIDCtl != IDC_GUEST && nIDCtl != IDC_REGISTER) || !pDraw) {
        CDialog::OnDrawItem(nIDCtl, pDraw);
        return;
    }
    // The two links: their text in the accent colour on the dialog's background.
    CDC* pDC = CDC::FromHandle(pDraw->hDC);
    CRect rc(pDraw->rcItem);
    pDC->FillSolidRect(&rc, TradeColor(1));
    CString StrText;
    ::GetWindowTextW(pDraw->hwndItem, StrText.GetBuffer(64), 64);
    StrText.ReleaseBuffer();
    CFont* pOld = nullptr;
    if (CFont* pFont = CSkinManager::Ins()->GetTradeFont(1))
        pOld = pDC->SelectObject(pFont);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor((pDraw->itemState & ODS_DISABLED) ? TradeColor(3) : TradeColor(13));
    pDC->DrawText(StrText, &rc, UINT(nIDCtl == IDC_GUEST ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (pOld)
        pDC->SelectObject(pOld);
}

BOOL CDlgTradeLogin::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    if (id == IDC_GUEST || id == IDC_REGISTER) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

// ---- mouse ---------------------------------------------------------------------------------------

int CDlgTradeLogin::HitButton(CPoint point) const
{
    for (const auto& [id, btn] : m_mapButtons)
        if (btn.GetCreate() && btn.IsVisiable() && btn.IsEnable() && btn.PtInButton(point, FALSE))
            return id;
    return -1;
}

LRESULT CDlgTradeLogin::OnNcHitTest(CPoint point)
{
    CPoint pt = point;
    ScreenToClient(&pt);
    if (HitButton(pt) != -1 || (!m_bQuoteOnly && m_rcCodePicture.PtInRect(pt)))
        return HTCLIENT;
    CRect rc;
    GetClientRect(&rc);
    return rc.PtInRect(pt) ? HTCAPTION : CDialog::OnNcHitTest(point);
}

void CDlgTradeLogin::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    CPoint pt = point;
    ScreenToClient(&pt);
    if (pt.y >= kCaptionHeight)
        OpenLoginLeftLink(pt);
    CDialog::OnNcLButtonDown(nHitTest, point);
}

void CDlgTradeLogin::OpenLoginLeftLink(CPoint) { OpenConfiguredLoginLeftLink(); }

void CDlgTradeLogin::OnMouseMove(UINT nFlags, CPoint point)
{
    m_Hover.Move(m_hWnd, m_mapButtons, HitButton(point));
    CDialog::OnMouseMove(nFlags, point);
}

LRESULT CDlgTradeLogin::OnMouseLeave(WPARAM, LPARAM)
{
    m_Hover.Leave(m_mapButtons);
    return 0;
}

void CDlgTradeLogin::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iId = HitButton(point);
    if (iId != -1) {
        m_mapButtons[iId].LButtonDown(TRUE);
        return;
    }
    if (m_rcCodePicture.PtInRect(point) && !m_bQuoteOnly) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CODE_PICTURE, STN_CLICKED), 0);
        return;
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CDlgTradeLogin::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CDlgTradeLogin::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int iId = HitButton(point);
    if (iId != -1 && m_mapButtons[iId].IsPress()) {
        m_mapButtons[iId].LButtonUp(TRUE);  // sends the command; the dialog may end in it
        return;
    }
    for (auto& [id, btn] : m_mapButtons)
        if (btn.IsPress())
            btn.MouseLeave(TRUE);
    CDialog::OnLButtonUp(nFlags, point);
}

// ---- commands ------------------------------------------------------------------------------------

BOOL CDlgTradeLogin::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        OnLoginButton();
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgTradeLogin::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The drawn buttons' ids are wider than a command's 16 bits: a click arrives with the low
    // half, which no child control of the dialog shares.
    UINT uCommand = UINT(wParam);
    if (HIWORD(wParam) == 0 && !lParam)
        for (const auto& [id, btn] : m_mapButtons)
            if (WORD(id) == uCommand) {
                uCommand = UINT(id);
                break;
            }
    switch (uCommand) {
    case IDB_SETTINGS:
        OnConnectSettings();
        return TRUE;
    case IDB_CLOSE:
        OnCancel();
        return TRUE;
    case IDB_LOGIN:
        OnLoginButton();
        return TRUE;
    case IDB_CANCEL:
        OnCancelAttempt();
        return TRUE;
    case IDB_SAVE_PASSWORD:
        ToggleSavePassword();
        return TRUE;
    case IDB_AUTO_LOGIN:
        ToggleAutoLogin();
        return TRUE;
    case IDB_SIMPLE:
        if (!CLanguage::GetInistance().IsChinese())
            SwitchScript(true);
        return TRUE;
    case IDB_TRADITIONAL:
        if (!CLanguage::GetInistance().isHKChinese())
            SwitchScript(false);
        return TRUE;
    case IDB_MODE_TRADE:
        if (m_bQuoteOnly)
            SetMode(false);
        return TRUE;
    case IDB_MODE_QUOTE:
        if (!m_bQuoteOnly)
            SetMode(true);
        return TRUE;
    case IDB_SAVE_USER:
        m_bSaveTradeAccount = !m_bSaveTradeAccount;
        RefreshCheckImages();
        return TRUE;
    default:
        break;
    }
    // Clicks on the check boxes' labels.
    if (lParam && HIWORD(wParam) == STN_CLICKED) {
        const HWND h = reinterpret_cast<HWND>(lParam);
        if (h == ::GetDlgItem(m_hWnd, IDC_LABEL_SAVE)) {
            ToggleSavePassword();
            return TRUE;
        }
        if (h == ::GetDlgItem(m_hWnd, IDC_LABEL_AUTO)) {
            ToggleAutoLogin();
            return TRUE;
        }
        if (h == ::GetDlgItem(m_hWnd, IDC_LABEL_SAVE_USER)) {
            m_bSaveTradeAccount = !m_bSaveTradeAccount;
            RefreshCheckImages();
            return TRUE;
        }
    }
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_USER && code == EN_CHANGE) {
        OnAccountChanged();
        return TRUE;
    }
    switch (id) {
    case IDC_CODE_PICTURE:
        SetDlgItemText(IDC_CHECK_CODE, L"");
        NewCheckCode();
        return TRUE;
    case IDC_GUEST:
        if (code == BN_CLICKED || !lParam) {
            if (m_bLoginPending) {
                m_bLoginPending = false;
                StartLogin(false);
            } else {
                OnGuestButton();
            }
            return TRUE;
        }
        break;
    case IDC_REGISTER:
        OnRegister();
        return TRUE;
    case IDC_SAVE_LABEL_CMD:
        ToggleSavePassword();
        return TRUE;
    case IDC_AUTO_LABEL_CMD:
        ToggleAutoLogin();
        return TRUE;
    default:
        break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgTradeLogin::ToggleSavePassword()
{
    m_bSavePassword = !m_bSavePassword;
    if (!m_bSavePassword)
        m_bAutoLogin = false;
    RefreshCheckImages();
}

void CDlgTradeLogin::ToggleAutoLogin()
{
    m_bAutoLogin = !m_bAutoLogin;
    if (m_bAutoLogin && m_mapButtons[IDB_SAVE_PASSWORD].IsEnable())
        m_bSavePassword = true;
    RefreshCheckImages();
}

void CDlgTradeLogin::OnAccountChanged()
{
    FollowTypedAccount(true);
}

void CDlgTradeLogin::TakeUserSwitches(const T_UsersInfo& User)
{
    m_bSavePassword = User.m_iSavePassword != 0;
    m_bAutoLogin = User.m_iAutoLogin != 0;
    m_iShowScToolBar = User.m_iShowScToolBar;
    RefreshCheckImages();
}

void CDlgTradeLogin::OnLoginButton()
{
    if (m_bLoginPending)
        return;
    m_bLoginPending = true;
    SetFocus();  // away from the edits (the code picture is drawn by the dialog)
    SetTimer(kTimerDeferredLogin, 10, nullptr);
}

void CDlgTradeLogin::OnGuestButton()
{
    m_bQuoteOnly = true;  // the dialog is not laid out again
    ::Sleep(100);
    CConfigManager* cfg = CConfigManager::Instance();
    const CString StrUser = cfg->GetDefUser();
    const CString StrTitle = AfxGetAppName() ? CString(AfxGetAppName()) : CString();
    if (StrUser == L"#") {
        TipsMessageBox(L"现不支持游客登录，请点击注册，使用注册帐号登录!", StrTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // No password is built in: the guest account is the configured default user alone.
    if (StrUser.IsEmpty()) {
        TipsMessageBox(L"游客账户非法!", StrTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    SetDlgItemText(IDC_USER, StrUser);
    SetDlgItemText(IDC_PASSWORD, cfg->GetDefPwd().IsEmpty() ? StrUser : cfg->GetDefPwd());
    StartLogin(true);
}

void CDlgTradeLogin::StartLogin(bool bGuest)
{
    CAbsCenterManager* center = CenterManager();
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!center || !doc) {
        SetStatus(L"行情服务暂不可用", true);
        return;
    }
    TakeTypedAccount();
    center->SetGuestLogin(bGuest);
    m_bGuest = bGuest;
    if (CPlexarApp* app = GetPlexarApp())
        app->m_bGuestLogin = bGuest ? 1 : 0;
    BeginAttempt(*doc);
    ResetStatus();
    if (!IsIdleState(center->GetLoginState()))
        return;
    const bool bUnattendedGuest = std::exchange(m_bUnattendedGuest, false);
    if (!bGuest && (m_StrAccount.IsEmpty() || (m_StrPassword.IsEmpty() && !bUnattendedGuest))) {
        SetStatus(L"请输入账号/密码", true);
        return;
    }
    if (!m_bQuoteOnly) {
        const CString StrTyped = ItemText(IDC_CHECK_CODE);
        if (StrTyped.IsEmpty()) {
            SetStatus(L"提示：请输入验证码", true);
            GotoDlgCtrl(GetDlgItem(IDC_CHECK_CODE));
            return;
        }
        if (!TradeCheckCodeMatches(StrTyped, m_StrCheckCode)) {
            SetStatus(L"验证码输入错误！", true);  // draws the new code too
            GotoDlgCtrl(GetDlgItem(IDC_CHECK_CODE));
            return;
        }
    }
    if (m_iServerIndex < 0) {
        ::MessageBoxW(m_hWnd, LgConvertTS(L"请选择服务器"), LgConvertTS(L"提示"), MB_OK);
        return;
    }
    PrepareServerChoice();
    LoginToServer(m_iServerIndex);
}

bool CDlgTradeLogin::LoginToServer(int iIndex)
{
    const T_LoginServer* pServer = AttemptServer(iIndex);
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!pServer || !doc || !CenterManager())
        return false;
    doc->m_bAutoLogin = m_bAutoLogin ? 1 : 0;
    LoadProxy();  // the quote connection goes through the account's proxy
    SetStatus(L"提示：认证中...", false);
    m_bCancelled = false;
    CAuthClientHolder* pAuth = StartAuthAt(*doc, *pServer);
    if (!pAuth)
        return false;
    m_bMarketsReady = false;
    if (m_bQuoteOnly) {
        doc->m_bMicroTradeLoggedIn = 0;
        m_eTrade = ETradeNone;
    } else {
        if (!doc->m_pMicroTrade)
            doc->m_pMicroTrade = GetMicroTradeObj();
        doc->m_bMicroTradeLoggedIn = 1;
        m_eTrade = ETradeRunning;
        doc->m_pMicroTrade->Login(this, m_StrAccount, m_StrPassword, m_hWnd);
    }
    // The embedded login component starts its message sequence with the account's login.
    pAuth->Login(m_StrAccount, m_StrPassword);
    AttemptRunning(iIndex);
    return true;
}

void CDlgTradeLogin::OnCancelAttempt()
{
    m_bCancelled = true;
    if (auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument()); doc && doc->m_pMicroTrade)
        doc->m_pMicroTrade->CancelLogin(this);
    if (m_eTrade == ETradeRunning)
        m_eTrade = ETradeNone;
    if (CAbsCenterManager* center = CenterManager()) {
        center->SetLoginState(ELSIdle);
        UpdateControlsForState(ELSIdle);
    }
    ResetStatus();
}

void CDlgTradeLogin::SwitchScript(bool bSimplified)
{
    CLanguage& Lang = CLanguage::GetInistance();
    CArray<T_LanguageItem, const T_LanguageItem&> aItems;
    Lang.GetLanguageList(aItems);
    const E_LanguageType eWanted = bSimplified ? ELTSimplifiedChinese : ELTTraditionalChinese;
    for (INT_PTR i = 0; i < aItems.GetSize(); ++i)
        if (aItems[i].m_eType == eWanted && !aItems[i].m_StrId.IsEmpty()) {
            Lang.Set(aItems[i].m_StrId);
            break;
        }
    m_mapButtons[IDB_SIMPLE].SetCheck(bSimplified, FALSE);
    m_mapButtons[IDB_TRADITIONAL].SetCheck(!bSimplified, FALSE);
    Lang.TranslateDialog(this, CDlgNewLogin::IDD);
    if (auto* p = dynamic_cast<CEditFlat*>(GetDlgItem(IDC_USER)))
        p->SetTipText(LgConvertTS(L"账号"));
    if (auto* p = dynamic_cast<CEditFlat*>(GetDlgItem(IDC_PASSWORD)))
        p->SetTipText(LgConvertTS(L"密码"));
    if (auto* p = dynamic_cast<CEditFlat*>(GetDlgItem(IDC_CHECK_CODE)))
        p->SetTipText(LgConvertTS(L"验证码"));
    CNCButton::SetLanguageStatus(bSimplified);
    for (auto& [id, btn] : m_mapButtons) {
        const CString StrSimple = btn.GetCaption(1);
        if (!StrSimple.IsEmpty())
            btn.SetCaption(CLanguage::ConvertTS(StrSimple, FALSE), FALSE, 0);
    }
    CUiNotifyCenter::GetInistance()->SendUiUpdateMsg();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CDlgTradeLogin::OnRegister() { OpenRegistrationPage(this); }

bool CDlgTradeLogin::OnJsCloseCefCell(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                      const std::string& strParams, std::string& strResult)
{
    return PostLoginCloseCefCell(this, iBrowserId, strCommand, strContent, strParams, strResult);
}

bool CDlgTradeLogin::OnJsGetUser(int, const std::string&, const std::string&, const std::string&, std::string& strResult)
{
    return BuildLoginPageUser(strResult);
}

bool CDlgTradeLogin::OnJsSkinFaceConfig(int, const std::string&, const std::string&, const std::string&,
                                        std::string& strResult)
{
    strResult = BuildWebStyleJson();
    return true;
}

bool CDlgTradeLogin::OnJsShowUserAgreement(int, const std::string&, const std::string&, const std::string&,
                                           std::string&)
{
    return true;
}

// ---- the trade engine's answers --------------------------------------------------------------------

LRESULT CDlgTradeLogin::OnTradeMessage(WPARAM wParam, LPARAM lParam)
{
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return doc && doc->m_pMicroTrade ? doc->m_pMicroTrade->HandleMessage(wParam, lParam) : 0;
}

void CDlgTradeLogin::OnTradeLoginSuccess()
{
    SetStatus(L"交易登录成功！", false);
    m_eTrade = ETradeDone;
    if (auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument())) {
        doc->RegenerateSessionId();
        if (CAuthClientHolder* pAuth = AuthClient())
            pAuth->SetSessionId(doc->GetRandomSessionId());
    }
    T_TradeLoginSection Section;
    Section.m_bSaveUser = m_bSaveTradeAccount;
    Section.m_StrUser = m_StrAccount;
    WriteTradeLoginSection(Section);
    if (m_bMarketsReady)
        EndWithSuccess();
}

void CDlgTradeLogin::OnTradeLoginFailed(const CString& StrError)
{
    m_eTrade = ETradeFailed;
    SetStatus(StrError, true);
    if (CAbsCenterManager* center = CenterManager()) {
        center->SetLoginState(ELSFailed);
        UpdateControlsForState(ELSFailed);
    }
}

void CDlgTradeLogin::OnTradeLoginMessage(const CString& StrText) { SetStatus(StrText, false); }

// ---- the center manager's messages ---------------------------------------------------------------

LRESULT CDlgTradeLogin::OnAuthenticateAgain(WPARAM, LPARAM)
{
    if (auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument()))
        doc->StoreAuthText();
    return 0;
}

void CDlgTradeLogin::OnAuthenticated()
{
    if (auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument()))
        doc->m_iPortalUserId = 0;
    if (!m_bGuest && m_bQuoteOnly)
        SaveUserRecord();
}

void CDlgTradeLogin::SaveUserRecord()
{
    T_UsersInfo user;
    for (const T_UsersInfo& u : m_aUsers)
        if (u.m_StrUserName == m_StrAccount) {
            user = u;  // keeps what this dialog does not set (the phone login's switches)
            break;
        }
    user.m_StrUserName = m_StrAccount;
    user.m_StrPassword = m_bSavePassword ? m_StrPassword : CString();
    user.m_iSavePassword = m_bSavePassword ? 1 : 0;
    user.m_iServerIndex = m_iServerIndex;
    user.m_iEnvIndex = m_iEnvIndex;
    user.m_iAutoLogin = m_bAutoLogin ? 1 : 0;
    user.m_iShowScToolBar = m_iShowScToolBar;
    if (user.m_StrUserName != m_StrAccount || user.m_iLoginType == 0)
        user.m_iLoginType = 1;
    SaveUserInfo(user, int(m_aServers.size()));
}

LRESULT CDlgTradeLogin::OnRequestConfig(WPARAM, LPARAM)
{
    // krvnmain's component asks for the configuration itself.
    if (IsLine5Program())
        return 0;
    SetStatus(L"请求配置信息...", false);
    if (CAbsCenterManager* center = CenterManager())
        center->SetRequestStage(3);
    if (CAuthClientHolder* pAuth = AuthClient()) {
        pAuth->RequestConfig();
        pAuth->SetTradeConfig(CConfigManager::Instance()->GetModule());
    }
    return 0;
}

LRESULT CDlgTradeLogin::OnConfigLoaded(WPARAM, LPARAM)
{
    auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* center = CenterManager();
    if (!IsLine5Program() || !GetPlexarApp() || !doc || !doc->m_pGatepass || !center)
        return 0;
    if (CPathFactory::GetToolBarConfigFilePath().IsEmpty())
        return 0;
    center->BeginConnect();
    SetStatus(L"连接行情服务器...", false);
    center->ConnectQuoteServers(m_Proxy.m_iType != CProxyInfo::EPTNone ? &m_Proxy : nullptr);
    return 0;
}

LRESULT CDlgTradeLogin::OnSynchronisedOrAuthenticated(WPARAM wParam, LPARAM lParam)
{
    return IsLine5Program() ? OnAuthSucceeded(0, 0) : OnMarketsSynchronised(wParam, lParam);
}

LRESULT CDlgTradeLogin::OnLine5Synchronised(WPARAM wParam, LPARAM lParam)
{
    return IsLine5Program() ? OnMarketsSynchronised(wParam, lParam) : 0;
}

LRESULT CDlgTradeLogin::OnLine5AuthFailed(WPARAM wParam, LPARAM)
{
    // The reason is the receiver's to delete, as with vexa's refusal.
    return IsLine5Program() ? OnAuthMessage(wParam, 0) : 0;
}

LRESULT CDlgTradeLogin::OnLine5Prompt(WPARAM wParam, LPARAM lParam)
{
    return IsLine5Program() ? OnProgressText(wParam, lParam) : 0;
}

void CDlgTradeLogin::OnAllMarketsReady()
{
    m_bMarketsReady = true;
    // "行情+交易" ends once the trade login succeeded too; a refused one leaves the dialog open.
    if (m_eTrade == ETradeNone || m_eTrade == ETradeDone)
        EndWithSuccess();
}

void CDlgTradeLogin::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimerAutoLogin:
        KillTimer(kTimerAutoLogin);
        m_bAutoLoginScheduled = false;
        OnLoginButton();
        break;
    case kTimerDeferredLogin:
        KillTimer(kTimerDeferredLogin);
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_GUEST, BN_CLICKED), 0);
        break;
    default:
        CLoginDlgBase<CDialog>::OnTimer(nIDEvent);
        break;
    }
}

void CDlgTradeLogin::OnDestroy()
{
    for (UINT_PTR id : {UINT_PTR(kTimerAutoLogin), UINT_PTR(kTimerDeferredLogin)})
        KillTimer(id);
    if (auto* doc = dynamic_cast<CPlexarDoc*>(GetAppDocument()); doc && doc->m_pMicroTrade)
        doc->m_pMicroTrade->CancelLogin(this);
    CLoginDlgBase<CDialog>::OnDestroy();
}
