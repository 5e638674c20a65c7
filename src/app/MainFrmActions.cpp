// The main frame's actions: the skin switch, the user's web pages (profile, user centre,
// customer service, registration, quantitative strategies), the broker trade program, the
// configured custom menu entries, font steps and colour styles, pushed server messages and
// their pop-up, the welcome picture, and the docking interface the micro-trade engine uses.
#include "app/MainFrm.h"

#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "dialog/login/DlgAccount.h"
#include "commonlib/CodeFile.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/Json.h"
#include "commonlib/SysInfo.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "config/UserPrivateConfig.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/alarm/FutureAlarmRecord.h"
#include "dialog/login/DlgWelcome.h"
#include "dialog/news/DlgAdvertise.h"
#include "dialog/news/DlgJPNews.h"
#include "dialog/news/DlgNewCommentIE.h"
#include "dialog/news/DlgPushMessage.h"
#include "dialog/news/DlgWeb.h"
#include "dialog/news/PushMessage.h"
#include "dialog/statistics/DlgShowDetailInfo.h"
#include "dialog/statistics/trade/DlgTradeSetting.h"
#include "dialog/trade/MicroTrade.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/panels/IoViewDuoGuTongLie.h"
#include "msghub/HttpClient.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UiNotify.h"
#include "toolbar/DlgPullDown.h"
#include "toolbar/MyContainerBar.h"

#include <atomic>
#include <map>
#include <set>
#include <ctime>
#include <memory>

namespace {

CPlexarDoc* ActionsDocument()
{
    return dynamic_cast<CPlexarDoc*>(GetAppDocument());
}

// The named pages among the MDI children.
template <typename Fn>
void ForEachNamedPage(HWND hMdiClient, Fn fn)
{
    if (!hMdiClient)
        return;
    for (HWND h = ::GetWindow(hMdiClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (auto* pPage = dynamic_cast<CMPIChildFrame*>(CWnd::FromHandlePermanent(h)))
            if (!pPage->GetCfmName().IsEmpty())
                fn(pPage);
}

// The window that pushed texts are posted to; set while the frame's callbacks are registered.
std::atomic<HWND> g_hPushTarget{nullptr};

} // namespace

// ---- skin switch ---------------------------------------------------------------------------------

void CMainFrame::ChangeSkin(int iSkin)
{
    if (!CSkinManager::HasInstance())
        return;
    // Each named page and each view records its face under the skin in force...
    ForEachNamedPage(m_hWndMDIClient, [](CMPIChildFrame* pPage) { pPage->FaceToXml(); });
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    aViews.Copy(m_aIoViews);
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        aViews[i]->SaveColorsToXml();
        aViews[i]->SaveFontsToXml();
    }
    // ...the skin changes for the user...
    CAbsCenterManager* pCenter = GetCenterManager();
    CSkinManager::Ins()->ChangeSkinType(iSkin, pCenter ? pCenter->GetUserName() : CString(), false);
    // ...and each takes what it recorded for the new skin (the face scheme gave every page
    // the new skin's colours: a page with nothing recorded keeps those).
    ForEachNamedPage(m_hWndMDIClient, [](CMPIChildFrame* pPage) {
        pPage->ReapplySkinFace();
        pPage->SetSkinType(CSkinManager::GetSkinType());
        pPage->SendMessage(WM_NCPAINT, 1, 0);
        pPage->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    });
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        aViews[i]->InitialIoViewFace(aViews[i]);
        aViews[i]->SetIoViewFontColor();
        aViews[i]->SetNowUseFontColor();
    }
    SetBlackSkin(iSkin == ESTBlack ? TRUE : FALSE);
    // The views are not on the notify centre's list (their managers are): each is told of
    // the new skin itself, so that what it made in the old one (chart lines, button rows,
    // regions) takes the new colours.
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i)
        if (::IsWindow(aViews[i]->GetSafeHwnd()))
            aViews[i]->SkinNotifyUpdate(ESFUSkin);
    CUiNotifyCenter::GetInistance()->SendSkinUpdateMsg(ESFUSkin);
    InitMenuSkinColors();
}

// ---- the user's web pages ------------------------------------------------------------------------

CMainFrame::T_WebPageSize CMainFrame::FindWebPageSize(const CString& StrId, int iWidth, int iHeight,
                                                      const CString& StrTitle)
{
    T_WebPageSize Size{StrTitle, iWidth, iHeight, false};
    CWndSize Entry;
    if (CConfigManager::Instance()->FindWndSize(StrId, Entry)) {
        Size.m_StrTitle = Entry.m_StrTitle;
        Size.m_iWidth = Entry.m_iWidth;
        Size.m_iHeight = Entry.m_iHeight;
        Size.m_bConfigured = true;
    }
    return Size;
}

bool CMainFrame::ShowWebPage(const CString& StrUrl, const T_WebPageSize& Size)
{
    if (Size.m_iWidth == 0 || Size.m_iHeight == 0)
        return OpenWebAddressInShell(StrUrl);
    CDlgNewCommentIE* pDlg = GetNewCommentDlg();
    if (!pDlg)
        return false;
    return CDlgNewCommentIE::ShowUrl(pDlg, Size.m_StrTitle, LgConvertTS(Size.m_StrTitle), StrUrl,
                                     CRect(0, 0, Size.m_iWidth, Size.m_iHeight), FALSE, FALSE) != FALSE;
}

CString CMainFrame::BuildCompleteProfileUrl() const
{
    UrlParser Parser(CConfigManager::Instance()->GetBindUserUrl().GetString());
    T_UserInfoRecord Info;
    GetUserInfo(Info);
    // Logins through an outside account would give the open id and the login type.
    Parser.SetQueryValue(L"openid", L"");
    Parser.SetQueryValue(L"type", L"");
    Parser.SetQueryValue(L"nickname", Info.m_StrNickName);
    Parser.SetQueryValue(L"add", L"add");
    return Parser.GetUrl();
}

void CMainFrame::ShowCompleteProfile()
{
    if (!GetPlexarApp())
        return;
    ShowWebPage(BuildCompleteProfileUrl(), FindWebPageSize(L"完善资料", 1024, 700, CString()));
}

void CMainFrame::ShowUserCenter()
{
    T_WebPageSize Size = FindWebPageSize(L"个人中心", 1024, 700, L"个人中心");
    if (Size.m_bConfigured)
        Size.m_StrTitle = LgConvertTS(Size.m_StrTitle);
    ShowWebPage(CConfigManager::Instance()->GetUserInfoUrl(), Size);
}

bool CMainFrame::ToggleAccountPanel()
{
    CDlgAccount* pPanel = m_pDlgAccount;
    const CString StrUrl = CConfigManager::Instance()->GetUserInfoUrl();
    if (!pPanel || !::IsWindow(pPanel->GetSafeHwnd()) || StrUrl.IsEmpty())
        return false;
    if (pPanel->IsWindowVisible()) {
        pPanel->ShowWindow(SW_HIDE);
        return true;
    }
    // Below the user button, the picture's pointer under the button.
    CRect rcButton;
    auto it = m_mapCaptionButtons.find(kBtnUserCenter);
    if (it != m_mapCaptionButtons.end())
        rcButton = it->second.GetRect();
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    rcButton.OffsetRect(rcWindow.TopLeft());
    if (rcButton.IsRectEmpty())  // no button shown: the title bar's right end
        rcButton.SetRect(rcWindow.right - 100, rcWindow.top, rcWindow.right - 40, rcWindow.top + 30);
    // The picture's pointer is 60 pixels left of the panel's right edge.
    const int iRight = std::min<int>(rcButton.CenterPoint().x + 60, rcWindow.right);
    CRect rcPanel(0, 0, CDlgAccount::kWidth, CDlgAccount::kHeight);
    rcPanel.OffsetRect(std::max<int>(rcWindow.left, iRight - CDlgAccount::kWidth), rcButton.bottom + 2);
    pPanel->ShowPage(CString(), StrUrl, rcPanel, FALSE);
    pPanel->SetRect(rcButton);
    return true;
}

void CMainFrame::ShowServiceMenu()
{
    if (!GetPlexarApp() || !ActionsDocument())
        return;
    if (m_pDlgWebContent && ::IsWindow(m_pDlgWebContent->GetSafeHwnd()) && m_pDlgWebContent->IsWindowVisible())
        return;
    UrlParser Parser(L"alias://onlineIm");
    Parser.SetQueryValue(L"deviceid", GetMacByGetAdaptersAddr());
    const T_WebPageSize Size = FindWebPageSize(L"在线客服", 1024, 700, L"在线客服");
    const bool bBrowser = Size.m_iWidth == 0 || Size.m_iHeight == 0;
    if (!ShowWebPage(Parser.GetUrl(), Size) && bBrowser && IsAuthComponentLoaded())
        ShowToast(LgConvertTS(CLanguage::GetInistance().TranslateText(L"MainFrm_10900_0", L"欢迎致电热线:")) +
                  GetAuthHotline());
}

void CMainFrame::OpenRegisterPage()
{
    const CString StrUrl = CConfigManager::Instance()->GetRegUrl();
    const T_WebPageSize Size = FindWebPageSize(L"注册", 1024, 750, CString());
    if (Size.m_iWidth == 0 || Size.m_iHeight == 0) {
        OpenWebAddressInShell(StrUrl);
        return;
    }
    // The registration page is kept: a second request only shows it again.
    if (m_pDlgRegister && ::IsWindow(m_pDlgRegister->GetSafeHwnd())) {
        m_pDlgRegister->ShowWindow(SW_SHOW);
        return;
    }
    std::unique_ptr<CDlgWeb, RegisterDlgDeleter> pDlg(new CDlgWeb(this));
    pDlg->SetTitle(Size.m_StrTitle);
    pDlg->SetUrl(UrlParser(StrUrl.GetString()).GetUrl());
    pDlg->SetSize(Size.m_iWidth, Size.m_iHeight);
    if (!pDlg->Create(CDlgWeb::IDD, this))
        return;
    pDlg->ShowWindow(SW_SHOW);
    pDlg->CenterWindow();
    m_pDlgRegister = std::move(pDlg);
}

void CMainFrame::RegisterDlgDeleter::operator()(CDlgWeb* p) const
{
    delete p;  // destroys its window when it still has one
}

void CMainFrame::OpenQuantStrategyPage(const CString& StrCode)
{
    UrlParser Parser(L"alias://lianghua");
    Parser.SetQueryValue(L"strategy_Code", StrCode);
    ShowUrlInPage(L"量化策略", Parser.GetUrl(), CString(), 1);
}

void CMainFrame::NewsDetailDeleter::operator()(CDlgJPNews* p) const
{
    delete p;  // destroys its window when it still has one
}

// ---- the advertisement pop-up -------------------------------------------------------------------

void CMainFrame::AdvertiseDeleter::operator()(CDlgAdvertise* p) const
{
    delete p;  // destroys its window when it still has one
}

CDlgAdvertise* CMainFrame::CreateAdvertiseDlg()
{
    if (m_pDlgAdvertise)
        return m_pDlgAdvertise.get();
    if (!m_hWnd || CConfigManager::Instance()->GetKLineAdveriseUrl().IsEmpty())
        return nullptr;
    std::unique_ptr<CDlgAdvertise, AdvertiseDeleter> pDlg(new CDlgAdvertise(this));
    if (!pDlg->Create(CDlgAdvertise::IDD, this))
        return nullptr;
    pDlg->ShowWindow(SW_HIDE);
    m_pDlgAdvertise = std::move(pDlg);
    return m_pDlgAdvertise.get();
}

void CMainFrame::SetAdvertiseChart(CIoViewChart* pChart)
{
    if (m_pDlgAdvertise)
        m_pDlgAdvertise->SetChart(pChart);
}

void CMainFrame::ShowAdvertiseDlg()
{
    if (m_pDlgAdvertise && m_pDlgAdvertise->IsReadyToShow())
        m_pDlgAdvertise->ShowWindow(SW_SHOWNORMAL);
}

void CMainFrame::HideAdvertiseDlg()
{
    if (!m_pDlgAdvertise || !::IsWindow(m_pDlgAdvertise->GetSafeHwnd()))
        return;
    m_pDlgAdvertise->MoveWindow(0, 0, 0, 0);
    m_pDlgAdvertise->ShowWindow(SW_HIDE);
}

void CMainFrame::SetAdvertiseFont(const LOGFONT* pFont)
{
    if (m_pDlgAdvertise && pFont)
        m_pDlgAdvertise->SetImageFont(*pFont);
}

void CMainFrame::StartAdvertiseTimer()
{
    if (m_pDlgAdvertise)
        m_pDlgAdvertise->StartTimer();
}

CDlgJPNews* CMainFrame::GetNewsDetailDlg()
{
    if (m_pDlgNewsDetail && ::IsWindow(m_pDlgNewsDetail->GetSafeHwnd()))
        return m_pDlgNewsDetail.get();
    if (!m_pDlgNewsDetail)
        m_pDlgNewsDetail.reset(new CDlgJPNews(this));
    if (!m_pDlgNewsDetail->Create(CDlgJPNews::IDD, this)) {
        m_pDlgNewsDetail.reset();
        return nullptr;
    }
    return m_pDlgNewsDetail.get();
}

void CMainFrame::ShowNewsDetail(const CString& StrTitle, const CString& StrUrl)
{
    const CString StrHead = StrUrl.Left(4);
    if (StrHead.CompareNoCase(L"www.") != 0 && StrHead.CompareNoCase(L"http") != 0)
        return;
    CDlgJPNews* pDlg = GetNewsDetailDlg();
    if (!pDlg)
        return;
    pDlg->ShowOrHide(TRUE);
    const CString StrName = StrTitle.IsEmpty() ? CString(L"资讯详情") : StrTitle;
    const CString StrCaption = StrName.GetLength() > 7 ? StrName.Left(7) + L"..." : StrName;
    CGuiTabWnd& Tabs = pDlg->GetTabWnd();
    for (int i = 0; i < Tabs.GetCount(); ++i) {
        if (Tabs.GetTabsValue(i) != StrUrl)
            continue;
        const int iShown = pDlg->GetVisibleTabCount();
        if (i + iShown - 1 <= Tabs.GetCount())
            Tabs.SetShowBeginIndex(i);
        Tabs.SetCurtab(i);
        pDlg->LayoutTabs();
        return;
    }
    // The tab shows the short caption in the interface's characters; its tip is the title.
    Tabs.Addtab(CLanguage::ConvertTS(StrCaption, TRUE), CLanguage::ConvertTS(StrCaption, FALSE), StrCaption, StrName,
                StrUrl);
    Tabs.SetCurtab(Tabs.GetCount() - 1);
    pDlg->LayoutTabs();
}

// ---- trade program, custom menu entries ----------------------------------------------------------

bool CMainFrame::FindTradeProgramPath(CString& StrPath, bool bForceSetting)
{
    if (!bForceSetting && CEtcXmlConfig::Instance()->ReadEtcConfig(L"TBWnd", L"trade", nullptr, StrPath))
        return true;
    RunTradeSettingDlg();
    return false;
}

bool CMainFrame::SaveTradeProgramPath(const CString* pStrPath)
{
    return CEtcXmlConfig::Instance()->WriteEtcConfig(L"TBWnd", L"trade", pStrPath ? pStrPath->GetString() : L"") !=
           FALSE;
}

INT_PTR CMainFrame::RunTradeSettingDlg()
{
    CDlgTradeSetting Dlg(this);
    return Dlg.DoModal();
}

void CMainFrame::LaunchTradeProgram()
{
    CString StrPath;
    if (!FindTradeProgramPath(StrPath, false))
        return;
    if (StrPath.IsEmpty()) {  // the list was emptied: the settings offer a program again
        RunTradeSettingDlg();
        return;
    }
    const DWORD dwAttrs = ::GetFileAttributesW(StrPath);
    if (dwAttrs == INVALID_FILE_ATTRIBUTES || (dwAttrs & FILE_ATTRIBUTE_DIRECTORY)) {
        ShowToast(LgConvertTS(L"交易程序已不存在！"));
        SaveTradeProgramPath(nullptr);
        return;
    }
    const int iSlash = std::max(StrPath.ReverseFind(L'\\'), StrPath.ReverseFind(L'/'));
    const CString StrDir = iSlash > 0 ? StrPath.Left(iSlash) : CString();
    if (!StartProgram(StrPath, CString(), StrDir)) {
        CString StrText;
        StrText.Format(L"执行交易程序失败(%u)！", unsigned(::GetLastError()));
        ShowToast(LgConvertTS(StrText));
        SaveTradeProgramPath(nullptr);
    }
}

void CMainFrame::OnCustomMenuCommand(UINT nID)
{
    const auto& aEntries = CConfigManager::Instance()->GetHelpCenterMenus();
    const INT_PTR iIndex = INT_PTR(nID) - 46881;
    if (iIndex < 0 || iIndex >= aEntries.GetSize())
        return;
    const CMenuConfig& Entry = aEntries[iIndex];
    if (Entry.m_StrName.IsEmpty())
        return;
    if (Entry.m_StrUrl.IsEmpty()) {
        OpenCfmByName(Entry.m_StrName);
        return;
    }
    T_WebPageSize Size = FindWebPageSize(Entry.m_StrName, 1024, 750, CString());
    if (Size.m_iWidth == 0 || Size.m_iHeight == 0) {
        OpenWebAddressInShell(Entry.m_StrUrl);
        return;
    }
    ShowTodayComment(Entry.m_StrResId, Entry.m_StrUrl, CRect(0, 0, Size.m_iWidth, Size.m_iHeight), 0);
}

// ---- font steps and colour styles ----------------------------------------------------------------

void CMainFrame::ChangeActiveViewFontSize(int iKind)
{
    CIoViewBase* pView = GetActiveIoView();
    if (!pView || iKind < 0 || iKind > 2)
        return;
    CFaceScheme* pScheme = CFaceScheme::Instance();
    CFontNode aFonts[ESFCount];
    for (int i = 0; i < ESFCount; ++i)
        aFonts[i] = pView->m_aIoViewFont[i];
    if (iKind == 2) {
        const bool bBold = pScheme->GetFontBold();
        for (int i = 0; i < ESFCount; ++i)
            aFonts[i].GetFont()->lfWeight = !bBold ? 800 : (i == ESFBig ? 700 : 400);
        pScheme->SetH5FontBlod(!bBold);
    } else {
        const long lOld = aFonts[ESFText].GetFont()->lfHeight;
        for (int i = 0; i < ESFCount; ++i) {
            LOGFONT* pLf = aFonts[i].GetFont();
            pLf->lfHeight = pScheme->GetFontHeight(iKind == 0 ? TRUE : FALSE, pLf->lfHeight);
        }
        // At the limit nothing changes.
        if (aFonts[ESFText].GetFont()->lfHeight == lOld)
            return;
        pScheme->SetH5FontHeight(int(aFonts[ESFText].GetFont()->lfHeight));
    }
    pScheme->SetNowUseFonts(aFonts);
    // From now on a face change reaches the views of the changed view's class.
    pScheme->SetFaceEffectRange(EFERSameClass);
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    aViews.Copy(m_aIoViews);
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i)
        aViews[i]->SkinNotifyUpdate(ESFUFont);
    for (int i = 0, n = pScheme->GetIoViewTypeFaceObjectCount(); i < n; ++i) {
        T_IoViewTypeFaceObject Face;
        if (!pScheme->GetIoViewTypeFaceObjectByIndex(i, Face))
            continue;
        pScheme->GetNowUseFonts(Face.m_aFonts);
        pScheme->UpdateIoViewTypeFaceObjectList(Face);
    }
    ApplyFontsToUserCfms();
}

void CMainFrame::ApplyColorStyle(int iStyle, int iRaise, int iLight)
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    pScheme->SetH5RaiseStyle(iRaise != 0, iLight != 0);
    COLORREF aColors[ESCCount] = {};
    if (pScheme->GetStyleData(iStyle, aColors))
        pScheme->SetNowUseColors(aColors);
    // A colour style reaches every view once; the reset message gives the range back.
    pScheme->SetPreFaceEffectRange(pScheme->GetFaceEffectRange());
    pScheme->SetFaceEffectRange(EFERAllViews);
    SendMessage(UM_ResetFaceOfView, reinterpret_cast<WPARAM>(GetActiveIoView()), 0);
}

// ---- pushed server messages ----------------------------------------------------------------------

void CMainFrame::OnHttpDataCallback(const std::string& strJson)
{
    // The client's thread: the text goes to the UI thread by a post, which owns it then.
    const HWND hTarget = g_hPushTarget.load();
    if (!hTarget)
        return;
    auto* pText = new std::string(strJson);
    if (!::PostMessageW(hTarget, ServiceMsg::PushJson, reinterpret_cast<WPARAM>(pText), 0))
        delete pText;
}

void CMainFrame::RegisterHttpClientCallbacks()
{
    EnsurePushMessagePopup();
    g_hPushTarget.store(m_hWnd);
    http_client::CHttpClient::SetCallHttpConn(&CMainFrame::OnHttpConnCallback);
    http_client::CHttpClient::SetCallHttpData(&CMainFrame::OnHttpDataCallback);
}

void CMainFrame::UnregisterHttpClientCallbacks()
{
    // Only the frame's own registrations are taken back.
    if (http_client::CHttpClient::GetCallHttpConn() == &CMainFrame::OnHttpConnCallback)
        http_client::CHttpClient::SetCallHttpConn(nullptr);
    if (http_client::CHttpClient::GetCallHttpData() == &CMainFrame::OnHttpDataCallback)
        http_client::CHttpClient::SetCallHttpData(nullptr);
    HWND hOwn = m_hWnd;
    g_hPushTarget.compare_exchange_strong(hOwn, nullptr);
}

LRESULT CMainFrame::OnSvcPushJson(WPARAM wParam, LPARAM)
{
    const std::unique_ptr<std::string> pText(reinterpret_cast<std::string*>(wParam));
    if (pText)
        OnServerPushJson(*pText);
    return 0;
}

CDlgPushMessage* CMainFrame::EnsurePushMessagePopup()
{
    if (auto* pDlg = dynamic_cast<CDlgPushMessage*>(m_pDlgPushMessage))
        if (::IsWindow(pDlg->GetSafeHwnd()))
            return pDlg;
    if (m_pDlgPushMessage) {
        if (::IsWindow(m_pDlgPushMessage->GetSafeHwnd()))
            m_pDlgPushMessage->DestroyWindow();
        delete m_pDlgPushMessage;
        m_pDlgPushMessage = nullptr;
    }
    auto* pDlg = new CDlgPushMessage;
    if (!pDlg->CreatePopup(this)) {
        delete pDlg;
        return nullptr;
    }
    m_pDlgPushMessage = pDlg;
    return pDlg;
}

int CMainFrame::GetPushMessageKind(const std::string& strJson, int* piInfoType)
{
    Json::Value Root;
    Json::Reader Reader;
    if (strJson.empty() || !Reader.parse(strJson.data(), strJson.data() + strJson.size(), Root, true) ||
        !Root.isObject())
        return 0;
    const Json::Value& Fc = Root["fc"];
    const int iKind = Fc.isString() && IsCombineByNum(Fc.asString()) ? std::atoi(Fc.asString().c_str()) : 0;
    if (piInfoType) {
        const Json::Value& Type = Root["data"]["Infotypecode"];
        *piInfoType = Type.isIntegral() ? Type.asInt() : 0;
    }
    return iKind;
}

bool CMainFrame::IsPushTypeShown(int iInfoType)
{
    const CUserPrivateConfig* pPrivate = CUserPrivateConfig::Instance();
    switch (iInfoType) {
    case 1: case 2: case 3: case 700: case 800:
        return true;
    case 4: case 5: case 6: case 7: case 30: case 200:
        return pPrivate->GetAnanciateOn();
    case 100:
        return pPrivate->GetAnanciateOn() && pPrivate->GetRecommendNewsOn();
    default:
        return false;
    }
}

bool CMainFrame::DecodeFutureAlarm(const std::string& strExData, T_FutureAlarmRecord& Record)
{
    // Decoded by its length: the text may hold any byte.
    const std::string strJson = CCodeFile::DeCodeString(strExData);
    Json::Value Root;
    Json::Reader Reader;
    if (strJson.empty() || !Reader.parse(strJson.data(), strJson.data() + strJson.size(), Root, true) ||
        !Root.isObject())
        return false;
    auto takeInt = [&](const char* key, int& out) {
        if (Root[key].isIntegral())
            out = Root[key].asInt();
    };
    auto takeText = [&](const char* key, CString& out) {
        if (Root[key].isString())
            out = Utf8ToUnicode(Root[key].asString()).c_str();
    };
    takeInt("id", Record.m_iId);
    takeInt("m", Record.m_iMarketId);
    takeInt("f", Record.m_iDirection);
    takeInt("cy", Record.m_iPeriod);
    takeText("c", Record.m_StrCode);
    takeText("n", Record.m_StrSignal);
    if (Root["p"].type() == Json::realValue)
        Record.m_fPrice = Root["p"].asDouble();
    __time64_t t = 0;
    if (Root["t"].isString())
        t = std::atoll(Root["t"].asString().c_str());
    struct tm tmLocal {};
    if (_localtime64_s(&tmLocal, &t) == 0)
        Record.m_StrTime.Format(L"%04d-%02d-%02d %02d:%02d:%02d", tmLocal.tm_year + 1900, tmLocal.tm_mon + 1,
                                tmLocal.tm_mday, tmLocal.tm_hour, tmLocal.tm_min, tmLocal.tm_sec);
    return true;
}

void CMainFrame::OnServerPushJson(const std::string& strJson)
{
    Json::Value Root;
    Json::Reader Reader;
    if (strJson.empty() || !Reader.parse(strJson.data(), strJson.data() + strJson.size(), Root, true) ||
        Root.isNull() || !Root.isObject())
        return;
    int iInfoType = 0;
    if (GetPushMessageKind(strJson, &iInfoType) != 6)
        return;  // kinds 1 and 5 carry nothing shown here; others are unknown
    CDlgPushMessage* pDlg = dynamic_cast<CDlgPushMessage*>(m_pDlgPushMessage);
    if (!pDlg || !::IsWindow(pDlg->GetSafeHwnd()))
        return;
    const Json::Value& Data = Root["data"];
    if (!Data.isObject())
        return;
    if (iInfoType == 600) {
        T_FutureAlarmRecord Record;
        if (Data["exdata"].isString() && DecodeFutureAlarm(Data["exdata"].asString(), Record))
            PassFutureAlarmRecord(Record);
        return;
    }
    if (!IsPushTypeShown(iInfoType))
        return;
    T_PushMessage Msg;
    Msg.m_StrSource = L"Tessaro";
    Msg.m_iInfoType = iInfoType;
    pDlg->SetSourceText(Msg.m_StrSource);
    if (Data["title"].isString())
        Msg.m_StrTitle = LgConvertTS(CString(Gbk32ToUnicode(Data["title"].asString()).c_str()));
    if (Data["content"].isString())
        Msg.m_StrContent = LgConvertTS(CString(Gbk32ToUnicode(Data["content"].asString()).c_str()));
    if (Data["exdata"].isString())
        Msg.m_strExData = Data["exdata"].asString();
    if (Msg.m_StrContent.IsEmpty())
        return;
    if (Data["url"].isString())
        Msg.m_StrUrl = Utf8ToUnicode(Data["url"].asString()).c_str();
    if (pDlg->IsWindowVisible())
        pDlg->ShowMessage(Msg);
    else
        ShowPushPopup(Msg);
}

void CMainFrame::ShowPushPopup(const T_PushMessage& Msg)
{
    T_PushMessage Copy = Msg;
    CalcPopupRect(Copy);
}

void CMainFrame::ShowPushMessagePopup(const T_PushMessage& Msg, const CRect& rcPopup)
{
    CDlgPushMessage* pDlg = EnsurePushMessagePopup();
    if (!pDlg)
        return;
    pDlg->AssignPushMessage(Msg);
    pDlg->MoveWindow(rcPopup);
    pDlg->ShowPushMessage();
}

// ---- the welcome picture -------------------------------------------------------------------------

void CMainFrame::ShowWelcomeDlg()
{
    if (!CDlgWelcome::ShouldShow(CUserPrivateConfig::Instance()->GetWelcomeTime(), int64_t(std::time(nullptr))))
        return;
    auto* pDlg = new CDlgWelcome;  // deletes itself when its window goes
    if (!pDlg->Create(CDlgWelcome::IDD, this)) {
        delete pDlg;
        return;
    }
    pDlg->ShowWindow(SW_SHOW);
    pDlg->BringWindowToTop();
    m_hDlgWelcome = pDlg->GetSafeHwnd();
}

CWnd* CMainFrame::GetWelcomeDlg() const
{
    return ::IsWindow(m_hDlgWelcome) ? CWnd::FromHandlePermanent(m_hDlgWelcome) : nullptr;
}

// ---- micro-trade docking -------------------------------------------------------------------------

void CMainFrame::NotifyMicroTradeObject()
{
    if (iMicroTradeNotify* pTrade = GetMicroTrade())
        pTrade->Notify();
}

void CMainFrame::EnableMicroTradeDocking(DWORD dwDockStyle)
{
    struct Side {
        UINT nId;
        DWORD dwStyle;
    };
    static const Side kSides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
                                  {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
                                  {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
                                  {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT}};
    m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
    for (const Side& s : kSides) {
        if (!(s.dwStyle & dwDockStyle & CBRS_ALIGN_ANY) || GetControlBar(s.nId))
            continue;
        auto* pDock = new CDockBar;
        if (!pDock->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | s.dwStyle, s.nId)) {
            delete pDock;
            AfxThrowResourceException();
        }
    }
}

void CMainFrame::AddMicroTradeWnd(CWnd* pWnd)
{
    if (m_pFloatingBar && pWnd && !HasMicroTradeWnd(pWnd))
        m_pFloatingBar->AddWindow(pWnd);
}

void CMainFrame::RemoveMicroTradeWnd(CWnd* pWnd)
{
    if (!m_pFloatingBar)
        return;
    CWnd* pCurrent = m_pFloatingBar->GetCurWin();
    m_pFloatingBar->RemoveWindow(pWnd);
    if (m_pFloatingBar->GetCurWin() != pCurrent)
        ShowControlBar(m_pFloatingBar, FALSE, TRUE);
}

void CMainFrame::ShowMicroTradeWnd(CWnd* pWnd)
{
    if (!m_pFloatingBar)
        return;
    if (pWnd && m_pFloatingBar->SetCurWin(pWnd) != -1) {
        ShowControlBar(m_pFloatingBar, TRUE, FALSE);
        m_pFloatingBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return;
    }
    ShowControlBar(m_pFloatingBar, FALSE, TRUE);
    if (CMDIChildWnd* pActive = MDIGetActive()) {
        pActive->SetFocus();
        pActive->SetActiveWindow();
    }
}

BOOL CMainFrame::HasMicroTradeWnd(CWnd* pWnd)
{
    return m_pFloatingBar && m_pFloatingBar->HasWindow(pWnd) ? TRUE : FALSE;
}

void CMainFrame::ToggleMicroTradeDock()
{
    if (m_pFloatingBar && m_pFloatingBar->GetCurWin())
        m_pFloatingBar->ToggleMyDock();
}

void CMainFrame::ShowMicroTradeMerchTrend(const CMerchKey* pKey)
{
    if (pKey)
        ShowMerchChart(MenuActionCmd::TrendView, pKey->m_StrMerchCode, pKey->m_iMarketId, 1);
}

iMicroTradeNotify* CMainFrame::GetMicroTrade() const
{
    const CPlexarDoc* pDoc = ActionsDocument();
    return pDoc ? pDoc->m_pMicroTrade : nullptr;
}

void CMainFrame::NotifyMicroTradeMerch(CMerch* pMerch)
{
    if (iMicroTradeNotify* pTrade = GetMicroTrade(); pTrade && pMerch)
        pTrade->SetMerch(pMerch->GetKey());
}

void CMainFrame::NotifyMicroTradeColors()
{
    if (!CConfigManager::Instance()->IsNeedMicroTrade())
        return;
    if (iMicroTradeNotify* pTrade = GetMicroTrade())
        if (IUiNotifyMsg* pPanel = pTrade->GetSkinNotify())
            pPanel->SkinNotifyUpdate(ESFUColor);
}

// ---- the created sub-menus after a skin change ---------------------------------------------------

CDlgPullDown* CMainFrame::FindSubMenuByOwner(const CString& StrCaption, bool bSimplified) const
{
    for (CDlgPullDown* pList : m_aSubMenuDropDowns)
        if (pList && pList->GetOwnerName(bSimplified) == StrCaption)
            return pList;
    return nullptr;
}

CNCButton& CMainFrame::FindSubMenuButton(std::vector<CNCButton>& aButtons, int iId)
{
    for (CNCButton& btn : aButtons)
        if (int(btn.GetControlId()) == iId)
            return btn;
    // Calls on a button that is not there change nothing anyone sees.
    static CNCButton s_Empty;
    s_Empty = CNCButton();
    return s_Empty;
}

namespace {

// The fixed sub-menus of the function menus: owner captions, then their buttons with the
// picture kind of each (first 0, middle 7, last 1).
struct T_FixedSubMenu {
    const wchar_t* caption;
    const wchar_t* captionTrad;
    std::vector<std::pair<int, int>> buttons;
};
const std::vector<T_FixedSubMenu>& FixedSubMenus()
{
    static const std::vector<T_FixedSubMenu> kMenus = {
        {L"选股器", L"選股器", {{2308, 0}, {2309, 1}}},
        {L"大利市", L"大利市", {{2313, 0}, {2314, 7}, {2315, 1}}},
        {L"自动连线", L"自動連綫", {{2504, 0}, {2505, 1}}},
        {L"最新价线", L"最新價綫", {{2508, 0}, {2509, 1}}},
        {L"工具栏", L"工具欄", {{2511, 0}, {2512, 1}}},
        {L"标题时钟", L"標題時鐘", {{2544, 0}, {2545, 1}}},
        {L"屏幕设置", L"屏幕設置", {{2514, 0}, {2515, 7}, {2516, 7}, {2517, 7}, {2518, 7}}},
        {L"语言设置", L"語言設置", {{2523, 0}, {2524, 1}}},
        {L"字型", L"字型", {{2529, 0}, {2530, 7}, {2531, 1}}},
        {L"资讯弹窗", L"資訊彈窗", {{2536, 0}, {2537, 1}}},
    };
    return kMenus;
}

} // namespace

void CMainFrame::ApplySkinToSubMenus(bool bSimplified)
{
    const T_SkinThreeColor clr = CSkinManager::Ins()->GetThreeColor(ESTCMenuText);
    std::set<CDlgPullDown*> setDone;
    // The market groups' lists: their entries numbered from 2200 in group order, whether or
    // not a group's list was ever opened.
    int iId = int(MenuActionCmd::MarketCNFirst);
    for (const T_QuoteMenu& Group : CConfigManager::Instance()->GetQuoteMenus()) {
        if (Group.m_aItems.empty())
            continue;
        CDlgPullDown* pList =
            FindSubMenuByOwner(bSimplified ? Group.m_StrSimpleName : Group.m_StrTraditionalName, bSimplified);
        for (const ::T_QuoteMenuItem& Entry : Group.m_aItems) {
            const int iEntryId = iId++;
            if (!pList)
                continue;
            CNCButton& btn = FindSubMenuButton(pList->GetButtons(), iEntryId);
            btn.SetImage(GetCaptionImage(Entry.m_iPic), FALSE);
            btn.SetTextColor(clr);
        }
        if (pList) {
            setDone.insert(pList);
            pList->Invalidate(FALSE);
        }
    }
    for (const T_FixedSubMenu& Menu : FixedSubMenus()) {
        CDlgPullDown* pList = FindSubMenuByOwner(bSimplified ? Menu.caption : Menu.captionTrad, bSimplified);
        if (!pList)
            continue;
        for (const auto& [iButton, iKind] : Menu.buttons) {
            CNCButton& btn = FindSubMenuButton(pList->GetButtons(), iButton);
            btn.SetImage(GetCaptionImage(iKind), FALSE);
            btn.SetTextColor(clr);
        }
        setDone.insert(pList);
        pList->Invalidate(FALSE);
    }
    // The other lists (the skins, the branded indicators) take their entries' pictures of the
    // rebuilt item table, so that no button keeps a picture of the skin left.
    std::map<int, Gdiplus::Image*> mapImages;
    for (const auto& [iKey, aItems] : m_mapMenus)
        for (const T_MenuItem& Item : aItems)
            mapImages.emplace(Item.m_iCommandId, Item.m_pImage);
    for (CDlgPullDown* pList : m_aSubMenuDropDowns) {
        if (!pList || setDone.count(pList))
            continue;
        for (CNCButton& btn : pList->GetButtons()) {
            auto it = mapImages.find(int(btn.GetControlId()));
            btn.SetImage(it != mapImages.end() ? it->second : nullptr, FALSE);
            btn.SetTextColor(clr);
        }
        pList->Invalidate(FALSE);
    }
}

void CMainFrame::UpdateSettingsMenuChecks(const CString& StrCaption)
{
    const bool bSimplified = CLanguage::GetInistance().IsChinese();
    CDlgPullDown* pList = FindSubMenuByOwner(StrCaption, bSimplified);
    if (!pList)
        return;
    static const struct {
        const wchar_t* caption;
        const wchar_t* captionTrad;
        int ids[2];
    } kChecked[] = {
        {L"自动连线", L"自動連綫", {2504, 2505}}, {L"最新价线", L"最新價綫", {2508, 2509}},
        {L"资讯弹窗", L"資訊彈窗", {2536, 2537}}, {L"工具栏", L"工具欄", {2511, 2512}},
        {L"标题时钟", L"標題時鐘", {2544, 2545}}, {L"语言设置", L"語言設置", {2524, 2523}},
        {L"字型", L"字型", {2531, 0}},
    };
    for (const auto& c : kChecked) {
        if (StrCaption != (bSimplified ? c.caption : c.captionTrad))
            continue;
        for (int iId : c.ids)
            if (iId)
                FindSubMenuButton(pList->GetButtons(), iId)
                    .SetCheckStatus(IsMenuItemChecked(iId) ? TRUE : FALSE, iId == 2531 ? TRUE : FALSE);
        pList->Invalidate(FALSE);
    }
}

// ---- detail information and several contracts ----------------------------------------------------


void CMainFrame::ShowDetailInfoDeleter::operator()(CDlgShowDetailInfo* p) const
{
    delete p;  // destroys its window when it still has one
}

CDlgShowDetailInfo* CMainFrame::GetShowDetailInfoDlg()
{
    if (m_pDlgShowDetailInfo && ::IsWindow(m_pDlgShowDetailInfo->GetSafeHwnd()))
        return m_pDlgShowDetailInfo.get();
    if (!m_pDlgShowDetailInfo)
        m_pDlgShowDetailInfo.reset(new CDlgShowDetailInfo(this));
    if (!m_pDlgShowDetailInfo->Create(CDlgShowDetailInfo::IDD, this)) {
        m_pDlgShowDetailInfo.reset();
        return nullptr;
    }
    return m_pDlgShowDetailInfo.get();
}

CRect CMainFrame::CalcDetailInfoDlgRect(const CSize& sizeFrame)
{
    // A large window on a large frame; a smaller one where the frame is low or narrow.
    CRect rc(100, 300, 1500, 1200);
    if (sizeFrame.cy < 800) {
        rc.top = 200;
        rc.bottom = 650;
    }
    if (sizeFrame.cx < 1400) {
        rc.left = 200;
        rc.right = 1100;
    }
    return rc;
}

void CMainFrame::ShowDetailInfoDlg(int iKind)
{
    ShowDetailInfoDlgForMerch(iKind, GetCurrentMerch());
}

void CMainFrame::ShowDetailInfoDlgForMerch(int iKind, CMerch* pMerch)
{
    if (!pMerch)
        return;
    CRect rcFrame;
    GetWindowRect(&rcFrame);
    CDlgShowDetailInfo* pDlg = GetShowDetailInfoDlg();
    if (!pDlg)
        return;
    if (pDlg->IsIconic()) {
        pDlg->ShowWindow(SW_RESTORE);
    } else {
        pDlg->MoveWindow(CalcDetailInfoDlgRect(rcFrame.Size()));
        pDlg->ShowWindow(SW_SHOW);
        pDlg->CenterWindow();
    }
    pDlg->ShowMerchDetail(iKind, pMerch);
}

void CMainFrame::ShowDuoGuTongLiePage()
{
    auto* pActive = dynamic_cast<CMPIChildFrame*>(m_hWndMDIClient ? MDIGetActive() : nullptr);
    if (!pActive)
        return;
    CMerch* pMerch = GetCurrentMerch();
    // A list the user comes from gives the order of the contracts side by side.
    CIoViewBase* pFrom = GetActiveIoView();
    const HWND hList = pFrom && pFrom->GetIoViewType() == CIoViewBase::EIVTMerchList &&
                               !pFrom->IsKindOf(RUNTIME_CLASS(CIoViewDuoGuTongLie))
                           ? pFrom->GetSafeHwnd()
                           : nullptr;
    if (pActive->GetCfmName() != L"DuoGuTongLie" && !OpenCfmByName(L"DuoGuTongLie"))
        return;
    if (CIoViewDuoGuTongLie* pView = FindDuoGuTongLieView(TRUE)) {
        if (hList)
            pView->m_hResourceReport = hList;
        pView->ShowMerch(pMerch);
    }
}
