#include "dialog/news/DlgPushMessage.h"

#include "app/MainFrm.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "config/UserPrivateConfig.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"
#include "toolbar/BarImages.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CDlgPushMessage, CDialog)

BEGIN_MESSAGE_MAP(CDlgPushMessage, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PRINTCLIENT, &CDlgPushMessage::OnPrintClient)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CDlgPushMessage::OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kCloseHot = RGB(255, 70, 69);

Gdiplus::Color GpColour(COLORREF clr)
{
    return Gdiplus::Color(255, GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

bool IsWebAddress(const CString& StrUrl)
{
    CString Str = StrUrl;
    Str.TrimLeft();
    Str.MakeLower();
    return Str.Left(7) == L"http://" || Str.Left(8) == L"https://";
}

int Base64UrlValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '-')
        return 62;
    if (c == '_')
        return 63;
    return -1;
}

}  // namespace

// ---- payloads and targets ------------------------------------------------------------------------

bool CDlgPushMessage::DecodeBase64Url(const std::string& strIn, std::string& strOut)
{
    strOut.clear();
    size_t n = strIn.size();
    while (n > 0 && strIn[n - 1] == '=')
        --n;
    if (strIn.size() - n > 2 || n % 4 == 1)
        return false;
    unsigned int uBits = 0;
    int iBits = 0;
    for (size_t i = 0; i < n; ++i) {
        const int v = Base64UrlValue(strIn[i]);
        if (v < 0)
            return false;
        uBits = (uBits << 6) | unsigned(v);
        iBits += 6;
        if (iBits >= 8) {
            iBits -= 8;
            strOut.push_back(char((uBits >> iBits) & 0xFF));
        }
    }
    return true;
}

CDlgPushMessage::T_PushTarget CDlgPushMessage::ResolveTarget(const T_PushMessage& Msg)
{
    T_PushTarget Target;
    const int t = Msg.m_iInfoType;
    const bool bStrategy = t == 4 || t == 6;
    const bool bModel = t == 5 || t == 7 || t == 30;
    if (bStrategy || bModel) {
        std::string strJson;
        Json::Value Root;
        if (Msg.m_strExData.empty() || !DecodeBase64Url(Msg.m_strExData, strJson) ||
            !Json::Reader().parse(strJson, Root, false) || !Root.isObject() || !Root["c"].isString())
            return Target;
        Target.m_StrText = Utf8ToUnicode(Root["c"].asString()).c_str();
        if (Target.m_StrText.IsEmpty())
            return Target;
        Target.m_eKind = bStrategy ? T_PushTarget::kQuantStrategy : T_PushTarget::kStockModel;
        return Target;
    }
    // What a type-800 message opens is not settled: nothing.
    if (t == 800 || !IsWebAddress(Msg.m_StrUrl))
        return Target;
    Target.m_eKind = T_PushTarget::kWebDialog;
    Target.m_StrText = Msg.m_StrUrl;
    return Target;
}

// ---- life ------------------------------------------------------------------------------------------

CDlgPushMessage::CDlgPushMessage() = default;

CDlgPushMessage::~CDlgPushMessage()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
}

bool CDlgPushMessage::CreatePopup(CWnd* pParent)
{
    if (!Create(IDD, pParent))
        return false;
    ShowWindow(SW_HIDE);
    return true;
}

BOOL CDlgPushMessage::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateData(FALSE);
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_pLogo.reset(LoadBarImage(L"image//push_message_logo.png"));
    m_pUnCheck.reset(ImageFromFile(CPathFactory::GetImageLoginUnCheckPath()));

    const CString StrFont = gFontFactory.GetExistFontName(L"Arial");
    CNCButton Check;
    Check.CreateButton(L"", CRect(10, 180, 28, 196), this, m_pUnCheck.get(), 3, kBtnCheck);
    Check.SetClientDC(TRUE);
    m_mapButtons[kBtnCheck] = Check;
    const bool bSimplified = CLanguage::GetInistance().IsChinese();
    CNCButton SwitchOff;
    SwitchOff.CreateButton(bSimplified ? L"关闭提醒" : L"關閉提醒", CRect(30, 178, 100, 198), this, nullptr, 0,
                           kBtnSwitchOff);
    SwitchOff.SetCaption(L"關閉提醒", FALSE, 0);
    SwitchOff.SetFont(StrFont, 9.7f);
    SwitchOff.SetClientDC(TRUE);
    if (CUserPrivateConfig::Instance()->GetRecommendNewsOn() && m_pUnCheck) {
        SwitchOff.SetImage(m_pUnCheck.get());
        SwitchOff.SetImageCount(3);
    }
    m_mapButtons[kBtnSwitchOff] = SwitchOff;
    CNCButton View;
    View.CreateButton(L"查看>>", CRect(240, 178, 290, 198), this, nullptr, 0, kBtnView);
    View.SetFont(StrFont, 9.7f);
    View.SetClientDC(TRUE);
    m_mapButtons[kBtnView] = View;
    ApplyButtonColours();
    ApplyVisibility();

    ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    SetLayeredWindowAttributes(kColourKey, 0, LWA_COLORKEY);
    CUiNotifyCenter::GetInistance()->Register(this);
    return TRUE;
}

void CDlgPushMessage::OnDestroy()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CDialog::OnDestroy();
}

// ---- messages ----------------------------------------------------------------------------------

void CDlgPushMessage::SetSourceText(const CString& StrText)
{
    m_StrSource = StrText;
    m_Msg.m_StrSource = StrText;
}

void CDlgPushMessage::AssignPushMessage(const T_PushMessage& Msg)
{
    m_Msg = Msg;
    ApplyVisibility();
}

void CDlgPushMessage::SetPushMessage(const T_PushMessage& Msg)
{
    m_Msg.m_StrSource = Msg.m_StrSource;
    m_Msg.m_StrTitle = Msg.m_StrTitle;
    m_Msg.m_StrContent = Msg.m_StrContent;
    m_Msg.m_StrUrl = Msg.m_StrUrl;
    m_Msg.m_iInfoType = Msg.m_iInfoType;
    ApplyVisibility();
    ApplyButtonColours();
    if (::IsWindow(m_hWnd))
        Invalidate(FALSE);
}

void CDlgPushMessage::ShowMessage(const T_PushMessage& Msg)
{
    AssignPushMessage(Msg);
    ApplyButtonColours();
    if (::IsWindow(m_hWnd)) {
        Invalidate(FALSE);
        // A new message gets its full time on the screen.
        SetTimer(kTimerHide, kShowMs, nullptr);
    }
}

void CDlgPushMessage::ShowPushMessage()
{
    if (!::IsWindow(m_hWnd))
        return;
    ApplyButtonColours();
    // Pushes of recommended news are on while the message shows: the box starts unticked.
    if (auto it = m_mapButtons.find(kBtnCheck); it != m_mapButtons.end())
        it->second.SetCheck(!CUserPrivateConfig::Instance()->GetRecommendNewsOn(), FALSE);
    // A pop-up still showing is refilled and slid in again.
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
    if (!AnimateWindow(kSlideMs, AW_SLIDE | AW_ACTIVATE | AW_VER_NEGATIVE))
        ShowWindow(SW_SHOW);
    Invalidate(FALSE);
    SetTimer(kTimerHide, kShowMs, nullptr);
}

void CDlgPushMessage::ApplyVisibility()
{
    m_bBottomBar = m_Msg.m_iInfoType == 100;
    for (auto& [iId, Button] : m_mapButtons) {
        (void)iId;
        Button.SetVisiable(m_bBottomBar ? TRUE : FALSE);
    }
    if (!m_bBottomBar)
        m_iHovered = -1;
}

void CDlgPushMessage::ApplyButtonColours()
{
    CSkinManager* pSkin = CSkinManager::Ins();
    const Gdiplus::Color clrBar = GpColour(pSkin->GetOneColor(ESOCBottomBarBk));
    const T_SkinThreeColor Set = pSkin->GetThreeColor(1);
    for (auto& [iId, Button] : m_mapButtons) {
        Button.SetTextFrameColor(clrBar, clrBar, clrBar);
        Button.SetTextBkgColor(clrBar, clrBar, clrBar);
        if (iId == kBtnSwitchOff)
            Button.SetTextColor(GpColour(Set.m_clrNormal), GpColour(Set.m_clrNormal), GpColour(Set.m_clrNormal));
        else
            Button.SetTextColor(Set);
    }
}

const CNCButton* CDlgPushMessage::GetButton(int iId) const
{
    auto it = m_mapButtons.find(iId);
    return it == m_mapButtons.end() ? nullptr : &it->second;
}

void CDlgPushMessage::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (eUpdate == ESFUSkin && ::IsWindow(m_hWnd)) {
        ApplyButtonColours();
        Invalidate(FALSE);
    }
}

// ---- painting ----------------------------------------------------------------------------------

BOOL CDlgPushMessage::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgPushMessage::OnPaint()
{
    CPaintDC dc(this);
    Paint(&dc);
}

LRESULT CDlgPushMessage::OnPrintClient(WPARAM wParam, LPARAM)
{
    if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam)))
        Paint(pDC);
    return 0;
}

void CDlgPushMessage::Paint(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0)
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    CFaceScheme* pFace = CFaceScheme::Instance();
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(pDC, w, h);
    CBitmap* pOldBmp = dcMem.SelectObject(&bmp);

    // The body below the band, then the bar.
    dcMem.FillSolidRect(rc, pFace->GetSysColor(0));
    if (m_bBottomBar)
        dcMem.FillSolidRect(0, h - kBarHeight, w, kBarHeight, pSkin->GetOneColor(ESOCBottomBarBk));
    // The band: a smooth step from one skin colour to the next, line by line.
    const COLORREF c0 = pSkin->GetOneColor(ESOCDlgColor1), c1 = pSkin->GetOneColor(ESOCDlgColor2);
    for (int y = 0; y < kBandHeight; ++y) {
        const double t = kBandHeight > 1 ? double(y) / (kBandHeight - 1) : 0.0;
        auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
        dcMem.FillSolidRect(1, 1 + y, w - 2, 1,
                            RGB(mix(GetRValue(c0), GetRValue(c1)), mix(GetGValue(c0), GetGValue(c1)),
                                mix(GetBValue(c0), GetBValue(c1))));
    }

    {
        Gdiplus::Graphics g(dcMem.GetSafeHdc());
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        // The close glyph: a drawn cross in the middle of its square.
        const CRect rcClose = CloseButtonRect();
        const Gdiplus::Color clrCross = GpColour(m_bCloseHot ? kCloseHot : pSkin->GetOneColor(ESOCDlgColor4));
        Gdiplus::Pen pen(clrCross, 1.6f);
        const Gdiplus::REAL cx = Gdiplus::REAL(rcClose.CenterPoint().x), cy = Gdiplus::REAL(rcClose.CenterPoint().y);
        g.DrawLine(&pen, cx - 5, cy - 5, cx + 5, cy + 5);
        g.DrawLine(&pen, cx + 5, cy - 5, cx - 5, cy + 5);

        // The buttons of the bar.
        for (auto& [iId, Button] : m_mapButtons) {
            (void)iId;
            if (Button.IsVisiable())
                Button.DrawButton(&g);
        }

        const CString StrSong = gFontFactory.GetExistFontName(L"宋体");
        Gdiplus::FontFamily family(StrSong);
        // Caption and logo.
        int xCaption = 5 + 3;
        if (m_pLogo) {
            const int lw = int(m_pLogo->GetWidth()), lh = int(m_pLogo->GetHeight());
            g.DrawImage(m_pLogo.get(), 5, (30 - lh) / 2 + 2, lw, lh);
            xCaption = 5 + lw + 3;
        }
        Gdiplus::Font fontCaption(&family, 10.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPoint);
        Gdiplus::StringFormat fmtLeft;
        fmtLeft.SetAlignment(Gdiplus::StringAlignmentNear);
        fmtLeft.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        fmtLeft.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
        const CString StrCaption = m_Msg.m_StrSource.IsEmpty() ? CString(L"消息提醒") : m_Msg.m_StrSource;
        Gdiplus::SolidBrush brCaption(GpColour(pSkin->GetOneColor(ESOCTitleText)));
        g.DrawString(StrCaption, -1, &fontCaption,
                     Gdiplus::RectF(Gdiplus::REAL(xCaption), 4, Gdiplus::REAL(rcClose.left - xCaption), 30), &fmtLeft,
                     &brCaption);
        // The title, centred under the band.
        if (!m_Msg.m_StrTitle.IsEmpty()) {
            Gdiplus::Font fontTitle(&family, 10.5f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
            Gdiplus::StringFormat fmtCentre;
            fmtCentre.SetAlignment(Gdiplus::StringAlignmentCenter);
            fmtCentre.SetLineAlignment(Gdiplus::StringAlignmentCenter);
            Gdiplus::SolidBrush brTitle(GpColour(pFace->GetSysColor(45)));
            g.DrawString(m_Msg.m_StrTitle, -1, &fontTitle, Gdiplus::RectF(16, 40, Gdiplus::REAL(w - 32), 38),
                         &fmtCentre, &brTitle);
        }
        // The body from y 70; its hit area is as many lines as it needs.
        m_rcBody.SetRectEmpty();
        if (!m_Msg.m_StrContent.IsEmpty()) {
            Gdiplus::Font fontBody(&family, 10.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
            Gdiplus::StringFormat fmtBody;
            fmtBody.SetAlignment(Gdiplus::StringAlignmentCenter);
            fmtBody.SetLineAlignment(Gdiplus::StringAlignmentNear);
            Gdiplus::SolidBrush brBody(GpColour(pFace->GetSysColor(1)));
            g.DrawString(m_Msg.m_StrContent, -1, &fontBody,
                         Gdiplus::RectF(16, 70, Gdiplus::REAL(w - 32), Gdiplus::REAL(std::max(0, h - 32 - 70))),
                         &fmtBody, &brBody);
            Gdiplus::RectF rcOne;
            g.MeasureString(m_Msg.m_StrContent, -1, &fontBody, Gdiplus::PointF(0, 0), &rcOne);
            const int iLines = std::max(1, int(std::ceil(rcOne.Width / Gdiplus::REAL(std::max(1, w - 16)))));
            const int iLineHeight = int(std::ceil(fontBody.GetHeight(&g)));
            m_rcBody.SetRect(16, 70, w, 70 + iLines * iLineHeight);
        }
    }
    // The frame around the whole window.
    CBrush brFrame(pFace->GetSysColor(15));
    dcMem.FrameRect(rc, &brFrame);

    pDC->BitBlt(0, 0, w, h, &dcMem, 0, 0, SRCCOPY);
    dcMem.SelectObject(pOldBmp);
}

// ---- mouse and timers ----------------------------------------------------------------------------

int CDlgPushMessage::ButtonAt(CPoint point) const
{
    for (const auto& [iId, Button] : m_mapButtons)
        if (Button.PtInButton(point))
            return iId;
    return -1;
}

void CDlgPushMessage::OnMouseMove(UINT nFlags, CPoint point)
{
    const int iNow = ButtonAt(point);
    if (iNow != m_iHovered) {
        if (auto it = m_mapButtons.find(m_iHovered); it != m_mapButtons.end())
            it->second.MouseLeave();
        m_iHovered = iNow;
        if (auto it = m_mapButtons.find(iNow); it != m_mapButtons.end())
            it->second.MouseHover();
    }
    const bool bCloseHot = CloseButtonRect().PtInRect(point) != FALSE;
    if (bCloseHot != m_bCloseHot) {
        m_bCloseHot = bCloseHot;
        InvalidateRect(CloseButtonRect(), FALSE);
    }
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        m_bTracking = ::TrackMouseEvent(&tme) != FALSE;
    }
    // The pointer rests on the pop-up: it stays.
    KillTimer(kTimerHide);
    CDialog::OnMouseMove(nFlags, point);
}

LRESULT CDlgPushMessage::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTracking = false;
    if (auto it = m_mapButtons.find(m_iHovered); it != m_mapButtons.end())
        it->second.MouseLeave();
    m_iHovered = -1;
    if (m_bCloseHot) {
        m_bCloseHot = false;
        InvalidateRect(CloseButtonRect(), FALSE);
    }
    if (IsWindowVisible())
        SetTimer(kTimerHide, kShowMs, nullptr);
    return 0;
}

void CDlgPushMessage::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iButton = ButtonAt(point);
    if (iButton >= 0) {
        if (m_bBottomBar)
            m_mapButtons[iButton].LButtonDown();
        return;
    }
    if (CloseButtonRect().PtInRect(point)) {
        PostMessage(WM_COMMAND, kCmdClose, 0);
        return;
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CDlgPushMessage::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int iButton = ButtonAt(point);
    if (iButton >= 0) {
        m_mapButtons[iButton].LButtonUp();  // sends the button's command
        return;
    }
    if (!m_rcBody.IsRectEmpty() && m_rcBody.PtInRect(point)) {
        PostMessage(WM_COMMAND, kCmdBody, 0);
        return;
    }
    CDialog::OnLButtonUp(nFlags, point);
}

void CDlgPushMessage::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerHide) {
        KillTimer(kTimerHide);
        if (IsWindowVisible() && !AnimateWindow(kSlideMs, AW_SLIDE | AW_HIDE | AW_VER_POSITIVE))
            ShowWindow(SW_HIDE);
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

// ---- commands ----------------------------------------------------------------------------------

void CDlgPushMessage::OnOK()
{
    // Kept for the next message.
    KillTimer(kTimerHide);
    ShowWindow(SW_HIDE);
}

void CDlgPushMessage::CloseByView()
{
    OnOK();
}

BOOL CDlgPushMessage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int iId = int(LOWORD(wParam));
    CWnd* pMain = AfxGetMainWnd();
    const bool bMain = pMain && ::IsWindow(pMain->GetSafeHwnd());
    switch (iId) {
    case kBtnSwitchOff:  // the box's label acts for its box
    case kBtnCheck: {
        if (!bMain || m_Msg.m_iInfoType != 100)
            return TRUE;
        CNCButton& Check = m_mapButtons[kBtnCheck];
        Check.SetCheck(!Check.GetCheck());
        const bool bChecked = Check.GetCheck() != FALSE;
        CUserPrivateConfig::Instance()->SetRecommendNewsOn(!bChecked);
        if (bChecked)
            OnOK();
        return TRUE;
    }
    case kCmdClose:
        if (bMain)
            OnOK();
        return TRUE;
    case kBtnView:
    case kCmdBody:
    case kCmdView1:
    case kCmdView2:
        if (bMain) {
            OpenTarget(ResolveTarget(m_Msg));
            CloseByView();
        }
        return TRUE;
    default:
        break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgPushMessage::OpenTarget(const T_PushTarget& Target)
{
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain)
        return;
    if (pMain->IsIconic())
        pMain->ShowWindow(SW_RESTORE);
    pMain->SetForegroundWindow();
    auto* pFrame = dynamic_cast<CMainFrame*>(pMain);
    if (!pFrame)
        return;
    switch (Target.m_eKind) {
    case T_PushTarget::kQuantStrategy:
        pFrame->OpenQuantStrategyPage(Target.m_StrText);
        break;
    case T_PushTarget::kStockModel:
        pFrame->OpenStockModelPage(Target.m_StrText, 0);
        break;
    case T_PushTarget::kWebDialog:
        pFrame->OpenCommentWeb(Target.m_StrText, 1000, 750, -1, -1, CString());
        break;
    case T_PushTarget::kNone:
        break;
    }
}
