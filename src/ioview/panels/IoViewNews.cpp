#include "ioview/panels/IoViewNews.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/MainFrmMsgs.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/ShellUtils.h"
#include "cefclient/JsBridgeRegistry.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/Json.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/UrlParser.h"
#include "common/MemDC.h"
#include "config/ConfigManager.h"
#include "config/ConfigRecords.h"
#include "ctrlpack/FontFactory.h"
#include "dialog/news/DlgTodayComment.h"
#include "dialog/news/WebPageCalls.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/UtilTool.h"
#include "toolbar/OpenCfmPage.h"

#include <shellapi.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewNews, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewNews, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CIoViewNews::OnMouseLeave)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

const char kNewsXmlName[] = "IoViewNews";
// The stock news shown while the view has no merchandise.
const wchar_t kNewsDefaultCode[] = L"600000";
const wchar_t kNewsDefaultName[] = L"浦发银行";
// The page shown when the element gives none: a configured portal's home page.
const wchar_t kNewsHomeAlias[] = L"alias://portalHome";
const COLORREF kNewsStripBack = 0x37322C;

std::string NewsUtf8(const CString& Str)
{
    return std::string(CW2A(Str.GetString(), CP_UTF8));
}

CString NewsWide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

// The attribute's text (UTF-8), at most iLimit characters; empty when absent.
CString NewsAttr(const TiXmlElement* pElement, const char* pszName, int iLimit = -1)
{
    CString Str = NewsWide(pElement->Attribute(pszName));
    if (iLimit >= 0 && Str.GetLength() > iLimit)
        Str = Str.Left(iLimit);
    return Str;
}

CPlexarDoc* NewsDocument()
{
    return dynamic_cast<CPlexarDoc*>(GetAppDocument());
}

CAbsCenterManager* NewsCenter()
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (CAbsCenterManager* pCenter = pMain->GetCenterManager())
            return pCenter;
    CPlexarDoc* pDoc = NewsDocument();
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

CString NewsUserName()
{
    CAbsCenterManager* pCenter = NewsCenter();
    return pCenter ? pCenter->GetUserName() : CString();
}

// The address as the browser is sent it: an "alias://" name resolved.
CString NewsResolved(const CString& StrUrl)
{
    if (StrUrl.IsEmpty())
        return CString();
    UrlParser Parser;
    if (!Parser.Parser(StrUrl.GetString()))
        return CString();
    return Parser.GetUrl();
}

// What the browser window is sent: a page name resolved, any other address as it is.
CString NewsBrowserUrl(const CString& StrUrl)
{
    return StrUrl.Left(8).CompareNoCase(L"alias://") == 0 ? NewsResolved(StrUrl) : StrUrl;
}

bool NewsIsServiceUrl(const CString& StrUrl)
{
    const CString StrResolved = NewsResolved(StrUrl);
    return !StrResolved.IsEmpty() && CConfigManager::Instance()->IsTrustedPageUrl(StrResolved);
}

Gdiplus::Color NewsArgb(COLORREF clr)
{
    return Gdiplus::Color(255, GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

}  // namespace

CIoViewNews::CIoViewNews() : m_iAttendCommType(ECTRespMerchKLine)
{
    m_StrPageUrl = kNewsHomeAlias;
}

CIoViewNews::~CIoViewNews()
{
    UnregisterDataListener();
}

// ---- page addresses -------------------------------------------------------------------------------

CString CIoViewNews::AddCommonQuery(const CString& StrQuery, bool bHashOrgCode)
{
    UrlParser Parser(L"https://query.invalid/");
    Parser.SetQuery(StrQuery.GetString());
    CPlexarDoc* pDoc = NewsDocument();
    CAuthClientHolder* pAuth = pDoc ? pDoc->m_pAuthClient : nullptr;
    if (!Parser.HasQueryValue(L"orgcode") || Parser.GetQueryValue(L"orgcode").IsEmpty()) {
        CLoginUser* pUser = pAuth ? pAuth->GetUser() : nullptr;
        if (pUser && !pUser->m_StrOrgCode.IsEmpty())
            Parser.SetQueryValue(L"orgcode", pUser->m_StrOrgCode);
    }
    const CString StrOrg = Parser.GetQueryValue(L"orgcode");
    if (!StrOrg.IsEmpty() && bHashOrgCode)
        Parser.SetQueryValue(L"orgcode", NewsWide(Sha1Hex(NewsUtf8(StrOrg).c_str())));
    if (!Parser.HasQueryValue(L"webcode") && pAuth) {
        const CString StrWebCode = pAuth->GetWebCode();
        if (!StrWebCode.IsEmpty())
            Parser.SetQueryValue(L"webcode", StrWebCode);
    }
    return Parser.GetQuery();
}

CString CIoViewNews::BuildNewsInfoUrl(const CString& StrQuery)
{
    UrlParser Url(L"alias://newsInfo");
    if (Url.GetUrl().IsEmpty())
        return CString();  // no configured page: nothing to add to
    Url.SetQuery(AddCommonQuery(UrlParser(Url.GetUrl().GetString()).GetQuery(), true).GetString());
    if (!StrQuery.IsEmpty())
        Url.SetQuery(StrQuery.GetString(), true);
    return Url.GetUrl();
}

CString CIoViewNews::BuildNewsBranchUrl(const CString& StrTreeId)
{
    UrlParser Url(L"alias://webnewsbranch");
    if (Url.GetUrl().IsEmpty())
        return CString();
    Url.SetQuery(AddCommonQuery(UrlParser(Url.GetUrl().GetString()).GetQuery(), true).GetString());
    Url.SetQueryValue(L"treeID", StrTreeId);
    return Url.GetUrl();
}

CString CIoViewNews::BuildNewsListUrl()
{
    const CString StrInfo = BuildNewsInfoUrl(CString());
    if (StrInfo.IsEmpty())
        return CString();
    UrlParser Url(StrInfo.GetString());
    Url.SetPath(L"/PCtgweb/newslist/index.html");
    return Url.GetUrl();
}

CString CIoViewNews::BuildStockNewsUrl(const CMerch* pMerch)
{
    UrlParser Url(L"alias://stocknews");
    if (Url.GetUrl().IsEmpty())
        return CString();
    Url.SetQuery(AddCommonQuery(UrlParser(Url.GetUrl().GetString()).GetQuery(), true).GetString());
    if (pMerch) {
        CString StrMarket;
        StrMarket.Format(L"%d", pMerch->GetMarketId());
        Url.SetQueryValue(L"market", StrMarket);
        Url.SetQueryValue(L"stockCode", pMerch->GetCode());
        Url.SetQueryValue(L"stockName", pMerch->m_MerchInfo.m_StrMerchCnName);
    } else {
        Url.SetQueryValue(L"market", L"1");
        Url.SetQueryValue(L"stockCode", kNewsDefaultCode);
        Url.SetQueryValue(L"stockName", kNewsDefaultName);
    }
    return Url.GetUrl();
}

CString CIoViewNews::BuildQuantifyTraderUrl()
{
    UrlParser Url(L"alias://quantifytrader");
    if (Url.GetUrl().IsEmpty())
        return CString();
    Url.SetQuery(AddCommonQuery(UrlParser(Url.GetUrl().GetString()).GetQuery(), false).GetString());
    return Url.GetUrl();
}

CString CIoViewNews::FillUserName(const CString& StrUrl, const CString& StrUserName)
{
    UrlParser Parser;
    if (StrUrl.IsEmpty() || !Parser.Parser(StrUrl.GetString()) || Parser.GetQueryValue(L"username").IsEmpty())
        return StrUrl;
    // The user's name goes only to the program's own service.
    if (!NewsIsServiceUrl(StrUrl))
        return StrUrl;
    Parser.SetQueryValue(L"username", StrUserName);
    return Parser.GetUrl();
}

CString CIoViewNews::BuildPageUrl() const
{
    switch (m_iPageKind) {
    case EPKNewsInfo:
    case EPKNewsInfo2:
        return BuildNewsInfoUrl(CString());
    case EPKVideoLive: {
        UrlParser Url(L"alias://videoLive");
        if (Url.GetUrl().IsEmpty())
            return CString();
        // The room knows the user by name; no password ever goes into an address.
        auto* pApp = dynamic_cast<CPlexarApp*>(AfxGetApp());
        const bool bGuest = pApp && pApp->m_bGuestLogin;
        const CString StrUser = NewsUserName();
        if (!bGuest && !StrUser.IsEmpty() && NewsIsServiceUrl(Url.GetUrl()))
            Url.SetQueryValue(L"uname", StrUser);
        return Url.GetUrl();
    }
    case EPKAdvertLink: {
        const CString StrName = CConfigManager::Instance()->GetTopRightAdvs();
        bool bEnabled = false;
        return StrName.IsEmpty() ? CString() : CConfigManager::Instance()->FindAuthLink(StrName, 1, &bEnabled);
    }
    case EPKTextLive:
        return UrlParser(L"alias://textLive").GetUrl();
    case EPKTextLiveBig: {
        UrlParser Url(L"alias://textLive");
        if (Url.GetUrl().IsEmpty())
            return CString();
        Url.SetQueryValue(L"room", L"1");
        Url.SetQueryValue(L"type", L"big");
        return Url.GetUrl();
    }
    case EPKStockNews:
        return BuildStockNewsUrl(m_pMerchXml);
    case EPKNewsList:
        return BuildNewsListUrl();
    case EPKQuantifyTrader:
        return BuildQuantifyTraderUrl();
    case EPKNewsBranch:
        return BuildNewsBranchUrl(m_StrTreeId);
    default:
        return m_StrPageUrl;
    }
}

void CIoViewNews::LoadPageByKind()
{
    if (!AfxGetApp() || !GetAppDocument())
        return;
    CString StrUrl = FillUserName(BuildPageUrl(), NewsUserName());
    m_StrPageUrl = StrUrl;
    // The browser window adds the session values (uid and token for trusted hosts only) and
    // shows the address once its page exists.
    m_wndCef.Navigate(NewsBrowserUrl(StrUrl));
    if (m_hWnd) {
        LayoutBrowser();
        Invalidate();
    }
}

void CIoViewNews::NavigateTo(const CString& StrUrl, BOOL bForce)
{
    if (StrUrl.IsEmpty())
        return;
    if (!bForce && NewsResolved(StrUrl) == NewsResolved(m_StrPageUrl) && !m_StrPageUrl.IsEmpty())
        return;
    m_StrPageUrl = StrUrl;
    m_wndCef.Navigate(NewsBrowserUrl(StrUrl));
    if (m_hWnd) {
        LayoutBrowser();
        Invalidate();
    }
}

CString CIoViewNews::GetUrl() const
{
    return m_StrPageUrl;
}

// ---- the element ----------------------------------------------------------------------------------

bool CIoViewNews::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || std::strcmp(pszType, kNewsXmlName) != 0)
        return false;
    FromXmlSimple(pElement);  // tab names, colours and fonts

    // "LocationUrl" of older layouts is not used.
    if (pElement->Attribute("CustomUrl"))
        m_StrPageUrl = NewsAttr(pElement, "CustomUrl");
    m_StrMoreUrl = NewsAttr(pElement, "MoreUrl", 511);
    m_StrTreeId = NewsAttr(pElement, "TreeId", 511);
    m_StrTitle = NewsAttr(pElement, "ShowBtnName", 99);
    const CString StrBk = NewsAttr(pElement, "NameBkClr");
    if (!StrBk.IsEmpty())
        m_clrTitleBk = StrToColorRef(StrBk);
    const CString StrText = NewsAttr(pElement, "NameTextClr");
    if (!StrText.IsEmpty())
        m_clrTitleText = StrToColorRef(StrText);
    const CString StrMore = NewsAttr(pElement, "MoreShowType");
    if (!StrMore.IsEmpty())
        m_iMoreShowType = _wtoi(StrMore);
    m_iPageKind = _wtoi(NewsAttr(pElement, "IsWebNews"));
    const CString StrRefresh = NewsAttr(pElement, "AutoRefresh");
    if (!StrRefresh.IsEmpty())
        m_iAutoRefresh = _wtoi(StrRefresh);

    // The merchandise: the element's, else the one the view's group shows, else the first
    // there is; none without a code.
    const CString StrCode = NewsAttr(pElement, GetXmlElementAttrMerchCode());
    m_pMerchXml = nullptr;
    if (!StrCode.IsEmpty()) {
        const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
        const int iMarketId = pszMarket ? std::atoi(pszMarket) : 0;
        CAbsCenterManager* pCenter = m_pAbsCenterManager ? m_pAbsCenterManager : NewsCenter();
        CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
        CMerch* pMerch = pMerchs ? pMerchs->FindMerch(StrCode, iMarketId) : nullptr;
        if (!pMerch)
            if (CMainFrame* pMain = CMainFrame::GetGlobal())
                pMerch = pMain->GetGroupMerch(GetIoViewGroupId());
        if (!pMerch && pMerchs && pMerchs->m_BreedListPtr.GetSize() > 0) {
            CBreed* pBreed = pMerchs->m_BreedListPtr[0];
            if (pBreed && pBreed->m_MarketListPtr.GetSize() > 0 && pBreed->m_MarketListPtr[0] &&
                pBreed->m_MarketListPtr[0]->m_MerchsPtr.GetSize() > 0)
                pMerch = pBreed->m_MarketListPtr[0]->m_MerchsPtr[0];
        }
        m_pMerchXml = pMerch;
    }

    m_bPageUrlSet = !m_StrPageUrl.IsEmpty();
    if (m_iAutoRefresh > 0 && m_bPageUrlSet)
        StartAutoRefresh();
    CreateTitleButtons();
    LoadPageByKind();
    return true;
}

CString CIoViewNews::ToXml()
{
    // Built by the XML library, attribute order fixed; the library escapes every value.
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), kNewsXmlName);
    Element.SetAttribute("LocationUrl", "");
    Element.SetAttribute("CustomUrl", m_iPageKind == EPKCustom ? NewsUtf8(m_StrPageUrl).c_str() : "");
    Element.SetAttribute("MoreUrl", NewsUtf8(m_StrMoreUrl).c_str());
    Element.SetAttribute("TreeId", NewsUtf8(m_StrTreeId).c_str());
    Element.SetAttribute("ShowBtnName", NewsUtf8(m_StrTitle).c_str());
    Element.SetAttribute("NameBkClr", NewsUtf8(ColorRefToStr(m_clrTitleBk)).c_str());
    Element.SetAttribute("NameTextClr", NewsUtf8(ColorRefToStr(m_clrTitleText)).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabName(), NewsUtf8(m_StrTabName).c_str());
    Element.SetAttribute(GetXmlElementAttrShowTabTradName(), NewsUtf8(m_StrTabTradName).c_str());
    Element.SetAttribute("MoreShowType", m_iMoreShowType);
    Element.SetAttribute("IsWebNews", m_iPageKind);
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Printer.SetLineBreak("");
    Element.Accept(&Printer);
    std::string StrOut = Printer.CStr();
    if (StrOut.size() >= 3 && StrOut.compare(StrOut.size() - 3, 3, " />") == 0)
        StrOut = StrOut.substr(0, StrOut.size() - 3) + ">\n</" + GetXmlElementValue() + ">";
    return NewsWide(StrOut.c_str()) + L"\n";
}

CString CIoViewNews::GetDefaultXML()
{
    return GetDefaultXmlSimple(NewsWide(kNewsXmlName));
}

void CIoViewNews::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    CString StrTitle = pObject ? LgConvertTS(pObject->m_StrName) : CString();
    if (m_pMerchXml)
        StrTitle += L" " + CUtilTool::GetMerchNameUseLanguage(m_pMerchXml);
    if (CMPIChildFrame* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle);
}

void CIoViewNews::OnIoViewActive()
{
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
}

BOOL CIoViewNews::TestKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar != VK_F7)
        return FALSE;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->ToggleViewZoom(pMain->GetActiveIoView());
    return TRUE;
}

// ---- the merchandise ------------------------------------------------------------------------------

void CIoViewNews::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    if (pMerch == m_pMerchXml || !AfxGetApp() || !GetAppDocument() || !CMainFrame::GetGlobal())
        return;
    m_pMerchXml = pMerch;
    if (!pMerch)
        return;
    m_aSmartAttendMerchs.RemoveAll();
    if (m_bPageUrlSet && m_iPageKind == EPKStockNews) {
        const CString StrUrl = BuildStockNewsUrl(pMerch);
        m_StrPageUrl = StrUrl;
        m_wndCef.Navigate(StrUrl);
        m_wndCef.SetClientOption(0);
    }
}

// ---- telling the page -----------------------------------------------------------------------------

int CIoViewNews::CallPage(const CString& StrFunction, const Json::Value& Params)
{
    // Without a page of its own the call would go to every page.
    const int iBrowserId = m_wndCef.GetBrowserId();
    if (iBrowserId < 0)
        return 0;
    return CJsBridgeRegistry::Instance()->ExecuteJs(StrFunction, Params, iBrowserId);
}

void CIoViewNews::PushUserConfig()
{
    SendUpdateUserConfig(m_wndCef.GetBrowserId());
}

void CIoViewNews::RequestViewData()
{
    if (!m_wndCef.m_hWnd)
        return;
    CallPage(L"RefreshWeb", Json::Value());
    m_wndCef.Reload();
}

void CIoViewNews::OnPageMounted()
{
    if (m_wndCef.m_hWnd)
        CallPage(L"RefreshWeb", Json::Value());
}

bool CIoViewNews::UiNotifyUpdate()
{
    PushUserConfig();
    return true;
}

void CIoViewNews::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    if (iKind >= 0 && iKind <= 2) {
        // Until its page shows, the browser window shows the view's background.
        if (m_wndCef.m_hWnd)
            m_wndCef.SetBackColor(GetIoViewColor(ESCBackground));
        PushUserConfig();
    }
}

// ---- data for the page ----------------------------------------------------------------------------

int CIoViewNews::SendPageRequest(const CMmiCommBase& Req)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    CAbsCenterManager* pCenter = pMain ? pMain->GetCenterManager() : nullptr;
    CRequestService* pChannel = pCenter ? pCenter->GetRequestService() : nullptr;
    CReqNodeArray aNodes;
    if (!pChannel || !pChannel->RequestData(Req, aNodes, 0, -1) || aNodes.GetSize() == 0)
        return -1;
    return aNodes[0].m_iCommunicationId;
}

bool CIoViewNews::RequestHistoryKLine(const CMerchKey& Key, int iCount, int iCallId)
{
    m_iAttendCommType = ECTRespMerchKLine;
    m_iCallId = iCallId;
    RegisterDataListener();
    CMmiReqMerchKLine Req;
    Req.m_iMarketId = Key.m_iMarketId;
    Req.m_StrMerchCode = Key.m_StrMerchCode;
    Req.m_eKLineTypeBase = EKTBDay;
    Req.m_eReqTimeType = ERTYFrontCount;
    CMainFrame* pMain = CMainFrame::GetGlobal();
    CAbsCenterManager* pCenter = pMain ? pMain->GetCenterManager() : nullptr;
    if (pCenter)
        Req.m_TimeSpecify = pCenter->GetServerTime();
    Req.m_iFrontCount = iCount > 0 ? iCount : 1;
    Req.m_byteKeepUpdate = 0;
    const int iId = SendPageRequest(Req);
    if (iId == -1)
        return false;
    m_iPendingReqId = iId;
    return true;
}

bool CIoViewNews::RequestRealtimePrices(const std::vector<CMerchKey>& aKeys, int iCallId, const CString& StrText1,
                                        const CString& StrText2)
{
    m_iAttendCommType = ECTRespRealtimePrice;
    m_aReqKeys = aKeys;
    m_iCallId = iCallId;
    m_StrReqText1 = StrText1;
    m_StrReqText2 = StrText2;
    if (aKeys.empty())
        return false;
    RegisterDataListener();
    CMmiReqRealtimePrice Req;
    Req.m_iMarketId = aKeys.front().m_iMarketId;
    Req.m_StrMerchCode = aKeys.front().m_StrMerchCode;
    for (size_t i = 1; i < aKeys.size(); ++i)
        Req.m_aMerchMore.Add(aKeys[i]);
    const int iId = SendPageRequest(Req);
    if (iId == -1)
        return false;
    m_iPendingReqId = iId;
    return true;
}

void CIoViewNews::OnDataRespMerchKLine(int iCommunicationId, const CMmiRespMerchKLine* pResp)
{
    // Pushes carry -1: only the answer to the awaited request goes to the page.
    if (m_iPendingReqId == -1 || iCommunicationId != m_iPendingReqId || !pResp || m_iCallId < 0)
        return;
    ReplyKLine(pResp, m_iCallId);
}

void CIoViewNews::OnRealtimePriceGroup(CMerch*, int iCommunicationId, const CArray<CMerch*, CMerch*>&)
{
    if (m_iPendingReqId == -1 || iCommunicationId != m_iPendingReqId || m_iCallId < 0)
        return;
    ReplyRealtimePrices(CString(m_StrReqText1), CString(m_StrReqText2), m_iCallId, std::vector<CMerchKey>(m_aReqKeys));
}

void CIoViewNews::ReplyKLine(const CMmiRespMerchKLine* pResp, int iCallId)
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->ReplyMerchsHistoryKLine(pResp, iCallId);
}

void CIoViewNews::ReplyRealtimePrices(const CString& StrText1, const CString& StrText2, int iCallId,
                                      const std::vector<CMerchKey>& aKeys)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain)
        return;
    std::vector<CString> aCodes;
    for (const CMerchKey& Key : aKeys)
        aCodes.push_back(Key.m_StrMerchCode);
    pMain->ReplyMerchRealtimeprice(aCodes, StrText1, StrText2, iCallId);
}

void CIoViewNews::RegisterDataListener()
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    CAbsCenterManager* pCenter = pMain ? pMain->GetCenterManager() : m_pAbsCenterManager;
    if (pCenter == m_pListenerCenter)
        return;
    UnregisterDataListener();
    if (pCenter) {
        pCenter->AddDataListner(this);
        m_pListenerCenter = pCenter;
    }
}

void CIoViewNews::UnregisterDataListener()
{
    if (m_pListenerCenter)
        m_pListenerCenter->DelDataListner(this);
    m_pListenerCenter = nullptr;
}

// ---- the title strip ------------------------------------------------------------------------------

void CIoViewNews::CreateTitleButtons()
{
    if (m_StrTitle.IsEmpty() || !m_hWnd)
        return;
    m_iTitleHeight = kTitleHeight;
    const CString StrFace = gFontFactory.GetExistFontName(L"Arial");
    const CRect rc(0, 0, 100, kTitleHeight);
    if (!m_BtnTitle.GetCreate())
        m_BtnTitle.CreateButton(m_StrTitle, rc, this, nullptr, 0, kTitleBtnId, L"");
    else
        m_BtnTitle.SetCaption(m_StrTitle);
    m_BtnTitle.SetFont(CNCButton::T_NcFont(StrFace, 10.5f, 0));
    const Gdiplus::Color Text = NewsArgb(m_clrTitleText), Back = NewsArgb(m_clrTitleBk);
    m_BtnTitle.SetTextColor(Text, Text, Text);
    m_BtnTitle.SetTextBkgColor(Back, Back, Back);
    m_BtnTitle.SetTextFrameColor(Back, Back, Back);
    m_BtnTitle.SetTextOffPos(0, 2);
    m_BtnTitle.SetClientDC(TRUE);
    if (!m_BtnMore.GetCreate())
        m_BtnMore.CreateButton(LgConvertTS(L"更多>>"), rc, this, nullptr, 0, kMoreBtnId, L"");
    m_BtnMore.SetFont(CNCButton::T_NcFont(StrFace, 9.0f, 0));
    m_BtnMore.SetTextFrameColor(NewsArgb(0x37322C), NewsArgb(0x55514B), NewsArgb(0x55514B));
    m_BtnMore.SetTextBkgColor(NewsArgb(0x37322C), NewsArgb(0x55514B), NewsArgb(0x55514B));
    m_BtnMore.SetTextColor(NewsArgb(0xD6D0C9), NewsArgb(0xFFFFFF), NewsArgb(0xFFFFFF));
    m_BtnMore.SetClientDC(TRUE);
    LayoutBrowser();
}

int CIoViewNews::HitTestMoreButton(CPoint pt) const
{
    return m_BtnMore.GetCreate() && m_BtnMore.PtInButton(pt) ? int(kMoreBtnId) : -1;
}

void CIoViewNews::LayoutBrowser()
{
    if (!m_hWnd || !m_wndCef.m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    if (rc.Width() == 0 || rc.Height() == 0)
        return;
    // A view with nothing to show says so in place of the browser.
    m_wndCef.ShowWindow(m_StrPageUrl.IsEmpty() || NewsResolved(m_StrPageUrl).IsEmpty() ? SW_HIDE : SW_SHOW);
    if (m_iPageKind == EPKAdvertLink) {
        // The page's scroll bars lie outside the view.
        m_wndCef.MoveWindow(0, 0, rc.Width() + 18, rc.Height() + 18);
        return;
    }
    m_wndCef.MoveWindow(0, m_iTitleHeight, rc.Width(), std::max(0, rc.Height() - m_iTitleHeight));
    if (m_iTitleHeight > 0) {
        m_BtnTitle.SetRect(CRect(0, 0, 70, 24));
        m_BtnMore.SetRect(CRect(rc.right - 52, 3, rc.right - 2, 21));
    }
}

// ---- the more command -----------------------------------------------------------------------------

BOOL CIoViewNews::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kMoreBtnId && lParam == 0) {
        if (!RunMoreCommand())
            return FALSE;
    }
    return CIoViewBase::OnCommand(wParam, lParam);
}

BOOL CIoViewNews::RunMoreCommand()
{
    if (m_StrMoreUrl.IsEmpty())
        return FALSE;
    switch (m_iMoreShowType) {
    case 1:
        ShowMoreInDialog();
        break;
    case 2:
        ShowMoreInBrowser();
        break;
    default:
        ShowMoreInNewsPage();
        break;
    }
    return TRUE;
}

void CIoViewNews::ShowMoreInNewsPage()
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain)
        return;
    CIoViewNews* pTarget = pMain->FindNewsView(TRUE);
    auto* pActive = dynamic_cast<CMPIChildFrame*>(pMain->MDIGetActive());
    if (pActive && pActive->GetCfmName() != L"WangYeZiXun" && pActive->IsLockedSplit() &&
        OpenCfmPage(L"WangYeZiXun"))
        pTarget = pMain->FindNewsView(TRUE);
    if (pTarget)
        pTarget->NavigateTo(m_StrMoreUrl, FALSE);
}

void CIoViewNews::ShowMoreInDialog()
{
    CString StrCaption = m_StrTitle;
    int iWidth = 1024, iHeight = 700;
    CWndSize Size;
    if (CConfigManager::Instance()->FindWndSize(m_StrTitle, Size)) {
        StrCaption = Size.m_StrTitle;
        iWidth = Size.m_iWidth;
        iHeight = Size.m_iHeight;
        if (iWidth == 0 || iHeight == 0) {
            ShowMoreInBrowser();
            return;
        }
    }
    OpenMoreDialog(StrCaption, m_StrMoreUrl, iWidth, iHeight);
}

void CIoViewNews::OpenMoreDialog(const CString& StrCaption, const CString& StrUrl, int iWidth, int iHeight)
{
    ShowTodayCommentDialog(StrCaption, StrUrl, CRect(0, 0, iWidth, iHeight), FALSE, 0x28241E);
}

void CIoViewNews::ShowMoreInBrowser()
{
    OpenInShell(m_StrMoreUrl);
}

bool CIoViewNews::OpenInShell(const CString& StrUrl)
{
    // Only web addresses go to the desktop.
    const CString StrOpen = NewsResolved(StrUrl);
    if (!frame_msgs::IsWebAddress(StrOpen))
        return false;
    const HINSTANCE h = ::ShellExecuteW(nullptr, L"open", StrOpen, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(h) > 32;
}

// ---- window ---------------------------------------------------------------------------------------

int CIoViewNews::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    CRect rc;
    GetClientRect(&rc);
    // The browser starts on the address it holds (none yet: its blank page).
    if (!m_wndCef.Create(kWndCefId, this, rc, CString()))
        return -1;
    m_wndCef.SetBackColor(GetIoViewColor(ESCBackground));
    if (m_iAutoRefresh > 0)
        StartAutoRefresh();
    RegisterDataListener();
    LayoutBrowser();
    return 0;
}

void CIoViewNews::OnDestroy()
{
    UnregisterDataListener();
    KillTimer(kTimerAutoRefresh);
    if (::IsWindow(m_wndCef.GetSafeHwnd()))
        m_wndCef.DestroyWindow();
    CIoViewBase::OnDestroy();
}

void CIoViewNews::StartAutoRefresh()
{
    if (m_hWnd && m_iAutoRefresh > 0)
        SetTimer(kTimerAutoRefresh, UINT(m_iAutoRefresh) * 1000u, nullptr);
}

void CIoViewNews::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerAutoRefresh && !GetParentPlexarViewDragFlag())
        m_wndCef.Reload();  // the page as it is now
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewNews::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    if (cx == 0 || cy == 0 || !m_wndCef.m_hWnd)
        return;
    LayoutBrowser();
}

BOOL CIoViewNews::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewNews::OnPaint()
{
    CPaintDC dcPaint(this);
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (!IsWindowVisible())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const bool bNoPage = m_StrPageUrl.IsEmpty() || NewsResolved(m_StrPageUrl).IsEmpty();
    if (bNoPage) {
        // Nothing configured to show: the view says so rather than stay blank.
        CRect rcBody = rcClient;
        rcBody.top = std::min<int>(rcClient.bottom, rcClient.top + m_iTitleHeight);
        dcPaint.FillSolidRect(rcBody, GetIoViewColor(ESCBackground));
        CFont* pOld = nullptr;
        if (CFont* pFont = GetIoViewFontObject(ESFNormal))
            pOld = dcPaint.SelectObject(pFont);
        dcPaint.SetBkMode(TRANSPARENT);
        dcPaint.SetTextColor(GetIoViewColor(ESCText));
        dcPaint.DrawText(LgConvertTS(L"未配置网页地址"), rcBody, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (pOld)
            dcPaint.SelectObject(pOld);
    }
    if (m_StrTitle.IsEmpty() || m_iTitleHeight <= 0)
        return;
    CRect rcStrip(0, 0, rcClient.Width(), kTitleHeight);
    CMemDC dc(&dcPaint, &rcStrip);
    dc.FillSolidRect(rcStrip, kNewsStripBack);
    dc.SetBkMode(TRANSPARENT);
    m_BtnTitle.SetRect(CRect(0, 0, 70, 24));
    m_BtnMore.SetRect(CRect(rcStrip.right - 52, 3, rcStrip.right - 2, 21));
    {
        Gdiplus::Graphics g(dc.GetSafeHdc());
        m_BtnTitle.DrawButton(&g);
        m_BtnMore.DrawButton(&g);
    }
}

void CIoViewNews::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_StrTitle.IsEmpty() && HitTestMoreButton(point) == int(kMoreBtnId))
        m_BtnMore.LButtonDown(TRUE);
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewNews::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The release inside the button sends the more command (2) to the view.
    if (!m_StrTitle.IsEmpty() && HitTestMoreButton(point) == int(kMoreBtnId))
        m_BtnMore.LButtonUp(TRUE);
    CIoViewBase::OnLButtonUp(nFlags, point);
}

void CIoViewNews::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_StrTitle.IsEmpty()) {
        if (HitTestMoreButton(point) == int(kMoreBtnId)) {
            m_BtnMore.MouseHover(TRUE);
            m_iHoverBtn = kMoreBtnId;
        } else {
            m_BtnMore.MouseLeave(TRUE);
        }
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        ::TrackMouseEvent(&tme);
    }
    CIoViewBase::OnMouseMove(nFlags, point);
}

LRESULT CIoViewNews::OnMouseLeave(WPARAM, LPARAM)
{
    if (!m_StrTitle.IsEmpty()) {
        if (m_iHoverBtn == int(kMoreBtnId))
            m_BtnMore.MouseLeave(TRUE);
        m_iHoverBtn = -1;
    }
    return Default();
}
