// The main frame's own non-client area: the frame has no system caption, so it sizes
// its borders and its 37-pixel title bar itself, paints them (logo, menu tabs, title,
// user area, clock, window buttons), answers the hit test for them and runs the
// self-drawn buttons with the non-client mouse. Also the frame's own title text and
// the pop-ups that follow the frame when it is sized or moved.
#include "app/MainFrm.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/Components.h"
#include "commonlib/ImageUtil.h"
#include "config/ConfigManager.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

// The skin images of the title bar and of the self-drawn menus, owned by the frame.
struct CMainFrame::T_CaptionImages {
    std::unique_ptr<Gdiplus::Image> pCaptionBack, pLogo, pSeparator, pTabButton, pWideTabButton, pLoginButton,
        pWindowButton, pUserCenter, pAboutButton;
    std::unique_ptr<Gdiplus::Image> aSubMenu[9];
    // One column of the window-button picture per glyph (minimise, maximise, restore,
    // close), each two states high: the buttons draw a picture of their own size.
    std::unique_ptr<Gdiplus::Bitmap> aWindowCells[4];
    int iSkinType = 0;  // the skin they were loaded from
};

void CMainFrame::CaptionImagesDeleter::operator()(T_CaptionImages* p) const
{
    delete p;
}

namespace {

const int kCapBarH = CMainFrame::kCaptionHeight;
const int kCapUserIconRoom = 26;  // the person icon of the user-centre picture

bool IsCapImageOk(Gdiplus::Image* p)
{
    return p && p->GetLastStatus() == Gdiplus::Ok && p->GetWidth() > 0 && p->GetHeight() > 0;
}

int CapImageWidth(Gdiplus::Image* p)
{
    return IsCapImageOk(p) ? int(p->GetWidth()) : 0;
}

// One state of a picture that stacks its three states vertically.
int CapStateHeight(Gdiplus::Image* p)
{
    return IsCapImageOk(p) ? int(p->GetHeight()) / 3 : 0;
}

std::unique_ptr<Gdiplus::Image> LoadCapSkinImage(int iKind, const wchar_t* pszGroup)
{
    return std::unique_ptr<Gdiplus::Image>(ImageFromFile(CSkinManager::Ins()->GetImagePath(iKind, pszGroup)));
}

Gdiplus::Color CapColor(COLORREF clr)
{
    return Gdiplus::Color::FromCOLORREF(clr);
}

bool CapPointIn(const CRect& rc, CPoint pt)
{
    return !rc.IsRectEmpty() && rc.PtInRect(pt);
}

// The menu tabs of the title bar, left to right: captions and whether the wide picture
// (four-character captions) is theirs, and the vertical offset of their caption.
struct T_CapMenuTab {
    int id;
    const wchar_t* caption;
    const wchar_t* captionTrad;
    bool wide;
    int textOffY;
};
const T_CapMenuTab kCapMenuTabs[] = {
    {CMainFrame::kTabQuote, L"行情", L"行情", false, 3},
    {CMainFrame::kTabHongKong, L"港股", L"港股", false, 3},
    {CMainFrame::kTabFutures, L"期货", L"期貨", false, 3},
    {CMainFrame::kTabGlobalIndex, L"全球指数", L"全球指數", true, 3},
    {CMainFrame::kTabTools, L"工具", L"工具", false, 3},
    {CMainFrame::kTabRankings, L"榜单", L"榜單", false, 4},
    {CMainFrame::kTabNews, L"资讯", L"資訊", false, 4},
    {CMainFrame::kTabIndicators, L"Tarvel指标", L"Tarvel指標", true, 4},
    {CMainFrame::kTabSettings, L"设置", L"設置", false, 3},
    {CMainFrame::kTabHelp, L"帮助", L"幫助", false, 3},
};

// The user name as the title bar sizes it: the nick name (its first 6 characters and "..."
// when longer), else the mobile number uncut.
CString CapSizingUserName(const T_UserInfoRecord& Info)
{
    if (Info.m_StrNickName.IsEmpty())
        return Info.m_StrMobile;
    if (Info.m_StrNickName.GetLength() > 6)
        return Info.m_StrNickName.Left(6) + L"...";
    return Info.m_StrNickName;
}

// The user-centre button's caption: the first 4 characters and "..." when longer.
CString CapShownUserName(const CString& StrName)
{
    return StrName.GetLength() > 4 ? StrName.Left(4) + L"..." : StrName;
}

} // namespace

// ---- buttons and images ---------------------------------------------------------------------------

void CMainFrame::LoadMainMenuImages()
{
    auto images = std::unique_ptr<T_CaptionImages, CaptionImagesDeleter>(new T_CaptionImages);
    images->iSkinType = CSkinManager::GetSkinType();
    const wchar_t* const kMain = L"MainMenu";
    images->pCaptionBack = LoadCapSkinImage(ESIPCaptionBack, kMain);
    images->pLogo = LoadCapSkinImage(ESIPLogo, kMain);
    images->pSeparator = LoadCapSkinImage(ESIPCaptionSeparator, kMain);
    images->pTabButton = LoadCapSkinImage(ESIPTabButton, kMain);
    images->pWideTabButton = LoadCapSkinImage(ESIPWideTabButton, kMain);
    images->pLoginButton = LoadCapSkinImage(ESIPLoginButton, kMain);
    {
        CString StrPath;
        CSkinManager::Ins()->GetImagePath(ESIPWindowButton, StrPath, kMain);
        images->pWindowButton.reset(Gdiplus::Bitmap::FromFile(StrPath.GetString(), FALSE));
    }
    images->pUserCenter = LoadCapSkinImage(ESIPUserCenter, kMain);
    images->pAboutButton = LoadCapSkinImage(ESIPAboutButton, kMain);
    // Menu item pictures by caption image kind: first, last, first, last, first, last,
    // arrow, middle, first.
    static const int kSubKinds[9] = {15, 16, 15, 16, 15, 16, 17, 18, 15};
    for (int i = 0; i < 9; ++i)
        images->aSubMenu[i] = LoadCapSkinImage(kSubKinds[i], L"MainMenu//SubMenu");
    if (auto* pStrip = static_cast<Gdiplus::Bitmap*>(images->pWindowButton.get()); IsCapImageOk(pStrip)) {
        const int w = int(pStrip->GetWidth()) / 4, h = int(pStrip->GetHeight());
        for (int i = 0; i < 4 && w > 0; ++i)
            images->aWindowCells[i].reset(pStrip->Clone(i * w, 0, w, h, PixelFormat32bppARGB));
    }
    // The old pictures live until every button points at its new one.
    auto old = std::move(m_pCaptionImages);
    m_pCaptionImages = std::move(images);
    for (auto& [id, btn] : m_mapCaptionButtons)
        if (Gdiplus::Image* pImage = TitleButtonImage(id))
            btn.SetImage(pImage, FALSE);
    for (auto& [id, btn] : m_mapWindowButtons)
        btn.SetImage(m_pCaptionImages->pWindowButton.get(), FALSE);
    RestyleMenuDropDowns();
}

Gdiplus::Image* CMainFrame::TitleButtonImage(int iId) const
{
    T_CaptionImages& img = *m_pCaptionImages;
    switch (iId) {
    case kBtnUserCenter:
        return img.pUserCenter.get();
    case kTabGlobalIndex:
    case kTabIndicators:
        return img.pWideTabButton.get();
    case kBtnLogin:
    case kBtnRegister:
    case kBtnUser:
        return img.pLoginButton.get();
    case kBtnAbout:
        return img.pAboutButton.get();
    case kBtnSubName:
        return nullptr;  // a text button
    default:
        // The menu tabs and the trade button; any other button has no picture of the bar.
        for (const T_CapMenuTab& t : kCapMenuTabs)
            if (t.id == iId)
                return img.pTabButton.get();
        return iId == kBtnMicroTrade ? img.pTabButton.get() : nullptr;
    }
}

Gdiplus::Image* CMainFrame::GetCaptionImage(int iKind) const
{
    if (!m_pCaptionImages || iKind < 0 || iKind > 8)
        return nullptr;
    return m_pCaptionImages->aSubMenu[iKind].get();
}

CNCButton& CMainFrame::AddTitleButton(const CString& StrCaption, const CString& StrCaptionTrad, Gdiplus::Image* pImage,
                                      UINT nCount, int iId)
{
    CNCButton btn;
    btn.CreateButton(StrCaption, CRect(0, 0, 0, 0), this, pImage, nCount, UINT(iId), L"");
    btn.SetCaption(StrCaptionTrad, FALSE, 0);
    btn.SetNeedDBuffering(FALSE);
    btn.SetNoWrap(TRUE);
    const CString StrFont = gFontFactory.GetExistFontName(L"SimSun");
    if (iId == kBtnSubName) {
        btn.SetTextColor(Gdiplus::Color(48, 112, 240), Gdiplus::Color(48, 80, 150), Gdiplus::Color(48, 80, 150));
        const Gdiplus::Color clr = CapColor(CSkinManager::Ins()->GetOneColor(ESOCSubNameBk));
        btn.SetTextFrameColor(clr, clr, clr);
        btn.SetTextBkgColor(clr, clr, clr);
        btn.SetTextOffPos(0, 2);
        btn.SetFont(StrFont, 14.0f, 0);
    } else {
        btn.SetTextColor(CSkinManager::Ins()->GetThreeColor(ESTCMenuText));
        btn.SetFont(StrFont, 8.7f, 0);
    }
    return m_mapCaptionButtons[iId] = btn;
}

CNCButton& CMainFrame::AddSysButton(Gdiplus::Image* pImage, UINT nCount, int iId)
{
    CNCButton btn;
    btn.CreateButton(L"", CRect(0, 0, 0, 0), this, pImage, nCount, UINT(iId), L"");
    return m_mapWindowButtons[iId] = btn;
}

void CMainFrame::CreateMenuTabButtons()
{
    if (!m_pCaptionImages)
        LoadMainMenuImages();
    T_CaptionImages& img = *m_pCaptionImages;
    if (IsUserCenterConfigured())
        AddTitleButton(L"", L"", img.pUserCenter.get(), 1, kBtnUserCenter);
    const CString StrSubName = GetCaptionSubName();
    if (!StrSubName.IsEmpty())
        AddTitleButton(StrSubName, CLanguage::ConvertTS(StrSubName, FALSE), nullptr, 1, kBtnSubName);
    for (const T_CapMenuTab& t : kCapMenuTabs)
        AddTitleButton(t.caption, t.captionTrad, t.wide ? img.pWideTabButton.get() : img.pTabButton.get(), 3, t.id);
    AddTitleButton(L"登录", L"登錄", img.pLoginButton.get(), 3, kBtnLogin);
    AddTitleButton(L"注册", L"註冊", img.pLoginButton.get(), 3, kBtnRegister);
    AddTitleButton(L"", L"", img.pAboutButton.get(), 3, kBtnAbout);
    AddTitleButton(L"交易", L"交易", img.pTabButton.get(), 3, kBtnMicroTrade);
    for (int id : {kBtnClose, kBtnMaxRestore, kBtnMinimize})
        AddSysButton(img.pWindowButton.get(), 2, id);
}

void CMainFrame::UpdateTitleButtonsSkin()
{
    // New pictures (the menu item table is rebuilt with them and the nested lists made
    // before take them, while the old pictures still live), the buttons' colours, the bar.
    ApplySkinToTitleButtons();
    DrawCaption();
}

void CMainFrame::ApplySkinToTitleButtons()
{
    LoadMainMenuImages();
    const T_SkinThreeColor clr = CSkinManager::Ins()->GetThreeColor(ESTCMenuText);
    for (auto& [id, btn] : m_mapCaptionButtons) {
        if (id == kBtnSubName) {
            const Gdiplus::Color c = CapColor(CSkinManager::Ins()->GetOneColor(ESOCSubNameBk));
            btn.SetTextFrameColor(c, c, c);
            btn.SetTextBkgColor(c, c, c);
        } else if (id != kBtnAbout && TitleButtonImage(id)) {
            btn.SetTextColor(clr);
        }
    }
}

void CMainFrame::EnsureCaptionButtons()
{
    if (m_bCaptionButtonsMade)
        return;
    m_bCaptionButtonsMade = true;
    LoadMainMenuImages();
    CreateMenuTabButtons();
}

int CMainFrame::HitTestTitleButtons(CPoint ptWindow) const
{
    for (const auto& [id, btn] : m_mapCaptionButtons)
        if (btn.GetCreate() && btn.PtInButton(ptWindow, FALSE))
            return id;
    return -1;
}

int CMainFrame::HitTestSysButtons(CPoint ptWindow) const
{
    for (const auto& [id, btn] : m_mapWindowButtons)
        if (btn.GetCreate() && btn.PtInButton(ptWindow, FALSE))
            return id;
    return -1;
}

bool CMainFrame::HasUserCenterPage() const
{
    // A user's own page, or for a visitor without a user name the page completing his profile.
    CAbsCenterManager* pCenter = GetCenterManager();
    const CConfigManager* pConfig = CConfigManager::Instance();
    if (pCenter && pCenter->GetUserName().IsEmpty())
        return !pConfig->GetBindUserUrl().IsEmpty();
    return !pConfig->GetUserInfoUrl().IsEmpty();
}

void CMainFrame::TellCaptionButtonUnavailable(int iButtonId)
{
    const wchar_t* pszText = nullptr;
    if (iButtonId == kBtnAbout)
        pszText = L"关于页面未配置服务地址, 此功能不可用";
    else if (iButtonId == kBtnUserCenter)
        pszText = L"个人中心未配置服务地址, 此功能不可用";
    if (pszText && m_setToldCaptionButtons.insert(iButtonId).second)
        ShowToast(LgConvertTS(pszText));
}

bool CMainFrame::IsUserCenterConfigured() const
{
    const CConfigManager* pConfig = CConfigManager::Instance();
    return pConfig->GetMember() != 0 && pConfig->GetUserInfoShowType() != 3;
}

CString CMainFrame::GetCaptionSubName() const
{
    return CConfigManager::Instance()->GetSubName();
}

bool CMainFrame::IsAuthComponentLoaded() const
{
    const CAuthClientHolder* pAuth = GetAuthClient();
    return pAuth && pAuth->IsLoaded();
}

// ---- painting -------------------------------------------------------------------------------------

void CMainFrame::DrawCaptionClock()
{
    if (m_rcCaptionClock.IsRectEmpty()) {
        DrawCaption();
        return;
    }
    DrawCaption(true);
}

void CMainFrame::DrawCaption(bool bClockOnly)
{
    if (!::IsWindow(m_hWnd))
        return;
    if (!bClockOnly)
        m_rcCaptionClock.SetRectEmpty();
    EnsureCaptionButtons();
    // The skin changed since the pictures were loaded: the bar takes the new skin's.
    if (m_pCaptionImages->iSkinType != CSkinManager::GetSkinType())
        ApplySkinToTitleButtons();
    T_CaptionImages& img = *m_pCaptionImages;
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
    const int W = rcWnd.Width(), H = rcWnd.Height();
    const int B = m_iFrameBorderX, T = m_iFrameBorderY;
    if (W <= 0 || H <= 0)
        return;
    // The title bar.
    m_rectCaption.SetRect(B, T, W - B, T + kCapBarH);

    // Drawn off-screen, copied to the window at once; the client area is left alone.
    HDC hdcWnd = ::GetWindowDC(m_hWnd);
    if (!hdcWnd)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    rcClient.OffsetRect(B, kCapBarH + B);
    // The picture holds the band above the client area (the bar and the top border); the
    // borders beside and below the client area are plain strips drawn straight on the window.
    const int iBand = std::clamp(int(rcClient.top), 1, H);
    HDC hdcMem = ::CreateCompatibleDC(hdcWnd);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hdcWnd, W, iBand);
    HGDIOBJ hOldBmp = ::SelectObject(hdcMem, hBmp);
    ::ExcludeClipRect(hdcWnd, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    if (bClockOnly)
        ::IntersectClipRect(hdcWnd, m_rcCaptionClock.left, m_rcCaptionClock.top, m_rcCaptionClock.right,
                            m_rcCaptionClock.bottom);
    ::SetBkMode(hdcMem, TRANSPARENT);
    RECT rcClip{};
    const bool bClip = ::GetClipBox(hdcWnd, &rcClip) != NULLREGION && !::IsRectEmpty(&rcClip);
    auto visible = [&](const CRect& rc) { return !bClip || CRect().IntersectRect(rc, CRect(rcClip)); };

    auto finish = [&](bool bCopy) {
        if (bCopy) {
            ::BitBlt(hdcWnd, 0, 0, W, iBand, hdcMem, 0, 0, SRCCOPY);
            if (HBRUSH hBorder = ::CreateSolidBrush(CFaceScheme::Instance()->GetSysColor(ESCBorder))) {
                const RECT aStrips[] = {{0, iBand, B, H}, {W - B, iBand, W, H}, {0, std::max(iBand, H - B), W, H}};
                for (const RECT& rc : aStrips)
                    ::FillRect(hdcWnd, &rc, hBorder);
                ::DeleteObject(hBorder);
            }
        }
        ::SelectClipRgn(hdcWnd, nullptr);
        ::SelectObject(hdcMem, hOldBmp);
        ::DeleteObject(hBmp);
        ::DeleteDC(hdcMem);
        ::ReleaseDC(m_hWnd, hdcWnd);
    };
    {
        Gdiplus::Graphics g(hdcMem);
        // Border.
        const COLORREF clrBorder = CFaceScheme::Instance()->GetSysColor(ESCBorder);
        {
            Gdiplus::Pen pen(CapColor(clrBorder), float(2 * B));
            g.DrawLine(&pen, 0, 0, W, 0);
            g.DrawLine(&pen, 0, H, W, H);
            g.DrawLine(&pen, 0, 0, 0, H);
            g.DrawLine(&pen, W, 0, W, H);
        }
        // Background, stretched over the bar. The stretch reaches one source pixel beyond
        // both ends and is clipped there, so the smoothed ends do not fade into the transparent
        // outside (what the tile-flip wrap mode is for; the layer's image drawing ignores it).
        if (IsCapImageOk(img.pCaptionBack.get())) {
            const int iw = int(img.pCaptionBack->GetWidth()), ih = int(img.pCaptionBack->GetHeight());
            const int ox = (m_rectCaption.Width() + iw - 1) / iw;
            Gdiplus::ImageAttributes attr;
            attr.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
            CRect rcBack(B, m_rectCaption.top, B + m_rectCaption.Width(), m_rectCaption.top + kCapBarH);
            if (bClockOnly)
                rcBack &= m_rcCaptionClock;
            g.SetClip(Gdiplus::Rect(rcBack.left, rcBack.top, rcBack.Width(), rcBack.Height()));
            g.DrawImage(img.pCaptionBack.get(),
                        Gdiplus::Rect(B - ox, m_rectCaption.top, m_rectCaption.Width() + 2 * ox, kCapBarH), 0, 0, iw,
                        ih, Gdiplus::UnitPixel, &attr);
            g.ResetClip();
        }
        // Logo.
        const int iLogoW = CapImageWidth(img.pLogo.get());
        if (iLogoW > 0 && !bClockOnly) {
            const int iLogoH = int(img.pLogo->GetHeight());
            g.DrawImage(img.pLogo.get(), B + 10, m_rectCaption.top + (kCapBarH - iLogoH) / 2, iLogoW, iLogoH);
        }
        // Without the authentication component nothing more is drawn and nothing is shown.
        if (!IsAuthComponentLoaded()) {
            g.Flush();
            finish(false);
            return;
        }
        // The user name the user area is sized for.
        CString StrUser;
        if (IsUserCenterConfigured()) {
            T_UserInfoRecord Info;
            GetUserInfo(Info);
            StrUser = CapSizingUserName(Info);
        }
        Gdiplus::FontFamily family(gFontFactory.GetExistFontName(L"Arial"));
        Gdiplus::Font fontName(&family, 8.7f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
        Gdiplus::StringFormat fmtName(Gdiplus::StringFormatFlagsNoWrap);
        fmtName.SetAlignment(Gdiplus::StringAlignmentCenter);
        fmtName.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        int iNameW = 0;
        if (!StrUser.IsEmpty()) {
            Gdiplus::RectF rcOut;
            g.MeasureString(StrUser, StrUser.GetLength(), &fontName, Gdiplus::RectF(0, 0, 1000.0f, 100.0f), &fmtName,
                            &rcOut);
            iNameW = int(rcOut.Width);
        }
        // Separator right of the logo.
        int iSepW = 1, iSepH = 14;
        if (IsCapImageOk(img.pSeparator.get())) {
            iSepW = int(img.pSeparator->GetWidth());
            iSepH = int(img.pSeparator->GetHeight());
        }
        const int iSepX = B + iLogoW + 20, iSepY = B + (kCapBarH - iSepH) / 2 + 1;
        if (IsCapImageOk(img.pSeparator.get()))
            g.DrawImage(img.pSeparator.get(), iSepX, iSepY, iSepW, iSepH);
        int x = iSepX + iSepW + 10;
        // Menu tabs, left to right.
        int iTabTop = iSepY, iTabBottom = iSepY + iSepH, iTabW = 64;
        if (const int iStateH = CapStateHeight(img.pTabButton.get()); iStateH > 0)
            iTabTop = B + (kCapBarH - iStateH) / 2 - 1;
        for (const T_CapMenuTab& t : kCapMenuTabs) {
            Gdiplus::Image* pImage = t.wide ? img.pWideTabButton.get() : img.pTabButton.get();
            if (IsCapImageOk(pImage)) {
                iTabW = CapImageWidth(pImage);
                iTabBottom = iTabTop + CapStateHeight(pImage);
            }
            auto it = m_mapCaptionButtons.find(t.id);
            if (it == m_mapCaptionButtons.end())
                continue;
            it->second.SetRect(CRect(x, iTabTop, x + iTabW, iTabBottom));
            it->second.SetTextOffPos(0, t.textOffY);
            x += iTabW;
        }
        // Window buttons from the right.
        int iBtnW = 29, iBtnTop = iTabTop, iBtnBottom = iTabBottom;
        if (IsCapImageOk(img.pWindowButton.get())) {
            iBtnW = int(img.pWindowButton->GetWidth()) / 4;
            const int iBtnH = int(img.pWindowButton->GetHeight()) / 2;
            iBtnTop = iTabTop + (kCapBarH - iBtnH) / 2;
            iBtnBottom = iBtnTop + iBtnH;
        }
        const int xc = W - B - iBtnW - 6;
        m_rectSysClose.SetRect(xc, iBtnTop, xc + iBtnW, iBtnBottom);
        m_rectSysMax.SetRect(xc - iBtnW, iBtnTop, xc, iBtnBottom);
        m_rectSysMin.SetRect(xc - 2 * iBtnW, iBtnTop, xc - iBtnW, iBtnBottom);
        for (auto& [id, rc] : {std::pair<int, CRect>{kBtnClose, m_rectSysClose}, {kBtnMaxRestore, m_rectSysMax},
                               {kBtnMinimize, m_rectSysMin}}) {
            auto it = m_mapWindowButtons.find(id);
            if (it != m_mapWindowButtons.end())
                it->second.SetRect(rc);
        }
        // A frame narrower than the bar's layout (maximised on a small screen) drops the tabs
        // that would run under the window buttons and the right-hand items that would cover
        // the tabs, instead of drawing them over each other.
        int iTabsRight = iSepX + iSepW;
        for (const T_CapMenuTab& t : kCapMenuTabs) {
            auto it = m_mapCaptionButtons.find(t.id);
            if (it == m_mapCaptionButtons.end())
                continue;
            if (it->second.GetRect().right > m_rectSysMin.left - 4)
                it->second.SetRect(CRect(0, 0, 0, 0));
            else
                iTabsRight = std::max(iTabsRight, int(it->second.GetRect().right));
        }
        bool bRoom = true;
        auto fits = [&](int iLeft) { return bRoom = bRoom && iLeft >= iTabsRight + 8; };
        x = xc - 2 * iBtnW - iSepW - 3;
        // User area: the user-centre button sized for the name, the face left of it.
        auto itUser = m_mapCaptionButtons.find(kBtnUserCenter);
        if (itUser != m_mapCaptionButtons.end())
            itUser->second.SetRect(CRect(0, 0, 0, 0));
        if (!IsOfflineLogin()) {
            if (StrUser.IsEmpty()) {
                x -= 50;
            } else {
                // The skin's user-centre picture carries a person icon at its left end: the
                // button leaves room for it and is never narrower than the picture.
                const int iUserW = std::max(iNameW + kCapUserIconRoom, CapImageWidth(img.pUserCenter.get()));
                x -= iUserW;
                if (itUser != m_mapCaptionButtons.end() && fits(x)) {
                    // Without the page's address the button would open a blank window.
                    const BOOL bUserPage = HasUserCenterPage() ? TRUE : FALSE;
                    if (itUser->second.IsEnable() != bUserPage)
                        itUser->second.EnableButton(bUserPage, FALSE);
                    itUser->second.SetRect(CRect(x, iBtnTop + 2, x + iUserW, iBtnBottom + 2));
                    itUser->second.SetTextOffPos(kCapUserIconRoom / 2, 0);
                    const CString StrShown = CapShownUserName(m_StrCaptionUserName);
                    itUser->second.SetCaption(StrShown, FALSE, 0);
                    itUser->second.SetCaption(StrShown, FALSE, 1);
                }
            }
            if (Gdiplus::Image* pFace = GetUserPhoto(); IsCapImageOk(pFace) && fits(x - 22) && !bClockOnly) {
                const Gdiplus::Rect rcFace(x - 22, iBtnTop, 20, 20);
                Gdiplus::GraphicsPath circle;
                circle.AddEllipse(rcFace);
                g.SetClip(&circle);
                g.DrawImage(pFace, rcFace);
                g.ResetClip();
                g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
                Gdiplus::Pen white(Gdiplus::Color(255, 255, 255, 255), 1.0f);
                g.DrawEllipse(&white, rcFace);
                g.SetSmoothingMode(Gdiplus::SmoothingModeDefault);
            }
        }
        // About button.
        if (auto it = m_mapCaptionButtons.find(kBtnAbout); it != m_mapCaptionButtons.end()) {
            // The about page needs its address: without one the button has nothing to open.
            const BOOL bAbout = HasWebTarget(2063) ? TRUE : FALSE;
            if (it->second.IsEnable() != bAbout)
                it->second.EnableButton(bAbout, FALSE);
            it->second.SetRect(CRect(0, 0, 0, 0));
            if (IsCapImageOk(img.pAboutButton.get())) {
                const int w = CapImageWidth(img.pAboutButton.get()), h = CapStateHeight(img.pAboutButton.get());
                x -= 50;
                x -= w;
                const int top = B + (kCapBarH - h) / 2;
                it->second.SetCaption(L"", FALSE, 0);
                it->second.SetCaption(L"", FALSE, 1);
                if (fits(x))
                    it->second.SetRect(CRect(x, top, x + w, top + h));
            }
        }
        // Trade button, when the micro-trade engine is wanted.
        if (auto it = m_mapCaptionButtons.find(kBtnMicroTrade); it != m_mapCaptionButtons.end() &&
                                                                CConfigManager::Instance()->IsNeedMicroTrade() &&
                                                                IsCapImageOk(img.pTabButton.get())) {
            const int w = CapImageWidth(img.pTabButton.get());
            x -= w;
            it->second.SetRect(fits(x) ? CRect(x, m_rectCaption.top, x + w, m_rectCaption.bottom - 1) : CRect());
        }
        // Clock.
        const COLORREF clrText = CSkinManager::Ins()->GetThreeColor(ESTCMenuText).m_clrNormal;
        if (m_bShowCaptionClock) {
            x -= 100;
            CFont* pFont = gFontFactory.GetPointFont(L"Arial", 150, 800);
            if (pFont && fits(x)) {
                g.Flush();
                HGDIOBJ hOld = ::SelectObject(hdcMem, pFont->GetSafeHandle());
                ::SetTextColor(hdcMem, clrText);
                RECT rc{x, m_rectCaption.top, x + 100, m_rectCaption.bottom};
                if (!bClockOnly)
                    m_rcCaptionClock = rc;
                ::DrawTextW(hdcMem, m_StrClockText, m_StrClockText.GetLength(), &rc,
                            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
                ::SelectObject(hdcMem, hOld);
            }
        }
        // The frame's title (the application name), centred in the room the bar has left.
        const CString StrTitle = GetOwnTitle();
        if (!StrTitle.IsEmpty() && x - iTabsRight > 40 && !bClockOnly) {
            Gdiplus::FontFamily famTitle(gFontFactory.GetExistFontName(L"微软雅黑"));
            Gdiplus::Font fontTitle(&famTitle, 10.5f, Gdiplus::FontStyleBold, Gdiplus::UnitPoint);
            Gdiplus::StringFormat fmt(Gdiplus::StringFormatFlagsNoWrap);
            fmt.SetAlignment(Gdiplus::StringAlignmentCenter);
            fmt.SetLineAlignment(Gdiplus::StringAlignmentCenter);
            fmt.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
            Gdiplus::SolidBrush brush(CapColor(clrText));
            g.DrawString(StrTitle, StrTitle.GetLength(), &fontTitle,
                         Gdiplus::RectF(float(iTabsRight + 10), float(m_rectCaption.top), float(x - iTabsRight - 20),
                                        float(kCapBarH)),
                         &fmt, &brush);
        }
        // Title buttons draw themselves; the organisation button is never shown.
        if (auto it = m_mapCaptionButtons.find(kBtnSubName); it != m_mapCaptionButtons.end())
            it->second.SetRect(CRect(0, 0, 0, 0));
        for (auto& [id, btn] : m_mapCaptionButtons)
            if (btn.GetCreate() && visible(btn.GetRect()))
                btn.DrawButton(&g);
        // Window buttons with their glyphs; maximise shows restore while maximised.
        const bool bZoomed = ::IsZoomed(m_hWnd) != FALSE;
        for (auto& [id, btn] : m_mapWindowButtons) {
            if (!btn.GetCreate() || !visible(btn.GetRect()))
                continue;
            int iIndex = CNCButton::kSysNone;
            if (id == kBtnClose)
                iIndex = CNCButton::kSysClose;
            else if (id == kBtnMaxRestore)
                iIndex = bZoomed ? CNCButton::kSysRestore : CNCButton::kSysMax;
            else if (id == kBtnMinimize)
                iIndex = CNCButton::kSysMin;
            if (iIndex == CNCButton::kSysNone) {
                btn.DrawButton(&g);
                continue;
            }
            btn.SetSysIndex(iIndex);
            // The picture holds the four glyphs side by side; each button draws its own column.
            if (Gdiplus::Bitmap* pCell = img.aWindowCells[iIndex - 1].get()) {
                btn.SetImage(pCell, FALSE);
                btn.SetImageCount(2);
            }
            btn.DrawSysButton(&g);
        }
        g.Flush();
    }
    // The finished bar goes to the window.
    finish(true);
}

// ---- non-client messages --------------------------------------------------------------------------

void CMainFrame::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // The first size request comes while the window is being created: the title-bar
    // buttons are made then.
    EnsureCaptionButtons();
    if (!bCalcValidRects || !lpncsp)
        return;  // the client area is the whole window rectangle
    RECT& rc = lpncsp->rgrc[0];
    const int B = m_iFrameBorderX;
    rc.top += B + kCapBarH;
    rc.left += B;
    rc.right -= B;
    rc.bottom -= B;
}

void CMainFrame::OnNcPaint()
{
    if (m_bSuppressNcPaint)
        return;
    CRect rc;
    GetWindowRect(&rc);
    rc.OffsetRect(-rc.left, -rc.top);
    if (m_iFrameBorderX - 3 > 0)
        rc.DeflateRect(m_iFrameBorderX - 3, m_iFrameBorderX - 3);
    // The window owns the region from here on.
    if (HRGN hRgn = ::CreateRectRgn(rc.left, rc.top, rc.right, rc.bottom))
        SetWindowRgn(hRgn, FALSE);
    DrawCaption();
}

BOOL CMainFrame::OnNcActivate(BOOL)
{
    return TRUE;  // the caption looks the same active or not; nothing of the system's is drawn
}

LRESULT CMainFrame::OnNcHitTestCaption(CPoint ptScreen) const
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    const CPoint pt = ptScreen - rcWnd.TopLeft();
    if (CapPointIn(m_rectSysClose, pt))
        return HTCLOSE;
    if (CapPointIn(m_rectSysMax, pt))
        return HTMAXBUTTON;
    if (CapPointIn(m_rectSysMin, pt))
        return HTMINBUTTON;
    if (CapPointIn(m_rectCaption, pt))
        return HTCAPTION;
    return 0;
}

LRESULT CMainFrame::OnNcHitTest(CPoint point)
{
    const LRESULT lCaption = OnNcHitTestCaption(point);
    if (lCaption == HTCAPTION)
        return HTCAPTION;
    if (lCaption != 0)
        return kHitOwnButton;  // our buttons: the system neither draws nor runs its own
    const LRESULT lBase = CMDIFrameWnd::OnNcHitTest(point);
    switch (lBase) {
    case HTSYSMENU:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
        return HTCAPTION;
    default:
        return lBase;
    }
}

CPoint CMainFrame::ScreenToWindowPoint(CPoint ptScreen) const
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    return ptScreen - rcWnd.TopLeft();
}

void CMainFrame::TrackHover(std::map<int, CNCButton>& mapButtons, int& iHovered, int iNow)
{
    if (iNow == iHovered)
        return;
    if (iHovered != -1) {
        if (auto it = mapButtons.find(iHovered); it != mapButtons.end())
            it->second.MouseLeave(FALSE);
        iHovered = -1;
    }
    if (iNow != -1) {
        iHovered = iNow;
        if (auto it = mapButtons.find(iNow); it != mapButtons.end())
            it->second.MouseHover(FALSE);
    }
    DrawCaption();
}

void CMainFrame::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_NONCLIENT | TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&tme);
    if (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT)
        Default();
    const CPoint pt = ScreenToWindowPoint(point);
    TrackHover(m_mapWindowButtons, m_iHoverWindowButton, HitTestSysButtons(pt));
    TrackHover(m_mapCaptionButtons, m_iHoverTitleButton, HitTestTitleButtons(pt));
}

void CMainFrame::OnNcMouseLeave()
{
    bool bChanged = false;
    for (auto* pMap : {&m_mapCaptionButtons, &m_mapWindowButtons})
        for (auto& [id, btn] : *pMap)
            if (!btn.IsNormal()) {
                btn.MouseLeave(FALSE);
                bChanged = true;
            }
    m_iHoverWindowButton = -1;
    m_iHoverTitleButton = -1;
    if (bChanged)
        DrawCaption();
    Default();
}

void CMainFrame::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    const CPoint pt = ScreenToWindowPoint(point);
    if (const int id = HitTestSysButtons(pt); id != -1) {
        m_mapWindowButtons[id].LButtonDown(FALSE);
        DrawCaption();
        return;
    }
    if (const int id = HitTestTitleButtons(pt); id != -1) {
        m_mapCaptionButtons[id].LButtonDown(TRUE);
        return;
    }
    if (nHitTest == HTSYSMENU || nHitTest == HTMINBUTTON || nHitTest == HTMAXBUTTON || nHitTest == HTCLOSE)
        return;  // the system's caption buttons are not ours to run
    Default();   // moving and sizing
}

void CMainFrame::OnNcLButtonUp(UINT, CPoint point)
{
    const CPoint pt = ScreenToWindowPoint(point);
    if (const int id = HitTestSysButtons(pt); id != -1) {
        CNCButton& btn = m_mapWindowButtons[id];
        switch (id) {
        case kBtnClose:
            // The close path may end the frame: nothing of it is touched afterwards.
            SendMessage(WM_SYSCOMMAND, SC_CLOSE);
            return;
        case kBtnMaxRestore: {
            const bool bZoomed = ::IsZoomed(m_hWnd) != FALSE;
            btn.MouseLeave(TRUE);
            DrawCaption();
            SendMessage(WM_SYSCOMMAND, bZoomed ? SC_RESTORE : SC_MAXIMIZE);
            return;
        }
        case kBtnMinimize:
            SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
            btn.MouseLeave(FALSE);
            return;
        default:
            btn.LButtonUp(FALSE);
            return;
        }
    }
    if (const int id = HitTestTitleButtons(pt); id != -1) {
        const HWND hWnd = m_hWnd;
        if (!m_mapCaptionButtons[id].IsEnable()) {
            TellCaptionButtonUnavailable(id);
            return;
        }
        // The button sends its command to the frame (the frame's command handling runs it).
        m_mapCaptionButtons[id].LButtonUp(FALSE);
        if (::IsWindow(hWnd))
            DrawCaption();
        return;
    }
    Default();
}

void CMainFrame::OnNcLButtonDblClk(UINT, CPoint point)
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    if (point.y < rcWnd.top || point.y >= rcWnd.top + m_iFrameBorderY + kCapBarH)
        return;  // below the title bar: the lower borders do nothing
    const CPoint pt = point - rcWnd.TopLeft();
    if (const int id = HitTestTitleButtons(pt); id != -1) {
        m_mapCaptionButtons[id].LButtonDown(FALSE);
        DrawCaption();
        return;
    }
    if (const int id = HitTestSysButtons(pt); id != -1) {
        m_mapWindowButtons[id].LButtonDown(FALSE);
        DrawCaption();
        return;
    }
    PostMessage(WM_SYSCOMMAND, ::IsZoomed(m_hWnd) ? SC_RESTORE : SC_MAXIMIZE);
}

// ---- size and position ----------------------------------------------------------------------------

void CMainFrame::PlacePushMessagePopup(const CRect& rcFrame)
{
    if (!m_pDlgPushMessage || !::IsWindow(m_pDlgPushMessage->GetSafeHwnd()) || !m_pDlgPushMessage->IsWindowVisible())
        return;
    // 300 x 200 at the frame's bottom-right corner, 25 pixels in from the right edge.
    m_pDlgPushMessage->MoveWindow(rcFrame.right - 325, rcFrame.bottom - 200, 300, 200);
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    CMDIFrameWnd::OnSize(nType, cx, cy);
    if (::IsWindow(m_hWndMDIClient))
        MDIIconArrange();
    if (m_pDlgRecentMerch && ::IsWindow(m_pDlgRecentMerch->GetSafeHwnd()))
        m_pDlgRecentMerch->CenterWindow();
    if (m_pNewWndTB && ::IsWindow(m_pNewWndTB->GetSafeHwnd())) {
        CRect rcClient;
        GetClientRect(&rcClient);
        SetImDialogBottom(rcClient.bottom);
    }
    CRect rcFrame;
    GetWindowRect(&rcFrame);
    PlacePushMessagePopup(rcFrame);
    if (nType == SIZE_MINIMIZED && m_pNewWndTB)
        m_pNewWndTB->HideImDialog();
    m_rectLastWindow = rcFrame;
}

void CMainFrame::OnMoving(UINT fwSide, LPRECT pRect)
{
    CMDIFrameWnd::OnMoving(fwSide, pRect);
    if (!pRect)
        return;
    const CRect rcNew(*pRect);
    if (m_rectLastWindow.Width() > 0)
        OffsetImDialog(rcNew.left - m_rectLastWindow.left, rcNew.top - m_rectLastWindow.top,
                       rcNew.right - m_rectLastWindow.right, rcNew.bottom - m_rectLastWindow.bottom);
    // The pop-up goes where the frame is going, not where it was.
    PlacePushMessagePopup(rcNew);
    m_rectLastWindow = rcNew;
}

void CMainFrame::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CMDIFrameWnd::OnWindowPosChanged(lpwndpos);
    if (m_pDlgAdvertisingBoard && ::IsWindow(m_pDlgAdvertisingBoard->GetSafeHwnd()))
        RepositionAdvertisingBoard();
}

// ---- the frame's own title ------------------------------------------------------------------------

CString CMainFrame::GetOwnTitle() const
{
    if (m_bOwnTitleSet)
        return m_StrOwnTitle;
    return GetTitle();
}

LRESULT CMainFrame::OnSetOwnTitle(WPARAM, LPARAM lParam)
{
    const auto* psz = reinterpret_cast<LPCWSTR>(lParam);
    m_StrOwnTitle = psz ? psz : L"";
    m_bOwnTitleSet = true;
    Default();
    return TRUE;
}

LRESULT CMainFrame::OnGetOwnTitle(WPARAM wParam, LPARAM lParam)
{
    if (!m_bOwnTitleSet)
        return Default();
    auto* pBuf = reinterpret_cast<LPWSTR>(lParam);
    const int iLength = int(wParam);
    if (!pBuf || iLength < 1)
        return 0;
    const int n = std::min(m_StrOwnTitle.GetLength(), iLength - 1);
    std::wmemcpy(pBuf, m_StrOwnTitle.GetString(), size_t(n));
    pBuf[n] = 0;
    return n;
}

LRESULT CMainFrame::OnGetOwnTitleLength(WPARAM, LPARAM)
{
    if (!m_bOwnTitleSet)
        return Default();
    return m_StrOwnTitle.GetLength();
}

// ---- tooltips -------------------------------------------------------------------------------------

INT_PTR CMainFrame::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    if (!pTI)
        return -1;
    struct Button {
        int index;   // into m_rectCaptionButtons
        int id;      // the window button of the title bar
        INT_PTR tool;
        const wchar_t* text;
    };
    const Button buttons[] = {
        {0, kBtnMinimize, kToolMinimize, ::IsIconic(m_hWnd) ? L"向上还原" : L"最小化"},
        {1, kBtnMaxRestore, kToolMaximize, ::IsZoomed(m_hWnd) ? L"向下还原" : L"最大化"},
        {2, kBtnClose, kToolClose, L"退出程序"},
    };
    // Window coordinates of the drawn buttons to client coordinates.
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    CPoint ptClient(0, 0);
    ClientToScreen(&ptClient);
    const CSize toClient = rcWnd.TopLeft() - ptClient;
    for (const Button& b : buttons) {
        CRect rc = m_rectCaptionButtons[b.index];
        if (rc.IsRectEmpty()) {
            auto it = m_mapWindowButtons.find(b.id);
            if (it == m_mapWindowButtons.end() || !it->second.GetCreate())
                continue;
            rc = it->second.GetRect();
            rc.OffsetRect(toClient);
        }
        if (!CapPointIn(rc, point))
            continue;
        pTI->uFlags = 0;
        pTI->hwnd = m_hWnd;
        pTI->uId = UINT_PTR(b.tool);
        pTI->rect = rc;
        // The tooltip control frees the text with free().
        const size_t cch = 30 / sizeof(wchar_t);
        auto* psz = static_cast<wchar_t*>(std::malloc(cch * sizeof(wchar_t)));
        if (psz)
            std::wcsncpy(psz, b.text, cch - 1), psz[cch - 1] = 0;
        pTI->lpszText = psz;
        return b.tool;
    }
    return -1;
}
