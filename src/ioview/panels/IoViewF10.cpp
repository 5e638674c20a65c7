/*
 * Keeps one browser child pointed at an address computed from the view's merchandise and answers
 * the page's calls for company figures. The address lives in the browser object: FromXml may store
 * it before a window exists, OnCreate builds the window and keeps it, and a later change of
 * merchandise navigates to it or just stores it. An empty address is the shared sign for hiding
 * the browser and letting OnPaint draw a notice. Script traffic runs both ways through the bridge
 * registry: OnCreate registers the command that ends in OnJsGetF10Data, and CallPage runs page
 * functions by browser id.
 */
#include "ioview/panels/IoViewF10.h"

#include "app/AppServices.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "common/MemDC.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewF10, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewF10, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// The conversion's buffer dies with the return expression, so the bytes are copied into a
// std::string that the caller can keep.
std::string F10Utf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

// FastWriter ends its text with a newline; it is cut off so that the result is the bare JSON
// value.
std::string WriteCompactJson(const Json::Value& Value)
{
    std::string strText = Json::FastWriter().write(Value);
    if (!strText.empty() && strText.back() == '\n')
        strText.pop_back();
    return strText;
}

// A configured, non-empty name of the view object wins over the fixed title. The cast gives both
// branches of the conditional the same pointer type.
CString F10DisplayName(const CIoViewBase* pView)
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(pView);
    return LgConvertTS(pObject && !pObject->m_StrName.IsEmpty() ? (LPCTSTR)pObject->m_StrName : L"基本面分析");
}

}  // namespace

CIoViewF10::CIoViewF10() = default;

// After OnDestroy the handle is gone and this does nothing. It matters when the browser window
// still exists, which has to go before the unique_ptr frees its object.
CIoViewF10::~CIoViewF10()
{
    if (m_pBrowser && ::IsWindow(m_pBrowser->GetSafeHwnd()))
        m_pBrowser->DestroyWindow();
}

CString CIoViewF10::BuildPageUrl(CMerch* pMerch)
{
    if (!pMerch)
        return CString();
    const CString StrCode = pMerch->GetCode();
    // Market 0 takes its host from a setting and names its parameters, while the other markets use
    // the alias page with one unnamed query value.
    if (pMerch->GetMarketId() == 0) {
        // The outside site: its host is a setting; the merchandise's own code, no tracking tag.
        CString StrHost = CUrlConfig::Instance()->GetUrl(OutsideHostSetting());
        // Trailing slashes go because the path set below brings its own. A setting made of slashes
        // alone becomes empty and counts as not configured.
        StrHost.TrimRight(L'/');
        if (StrHost.IsEmpty())
            return CString();
        UrlParser Parser(StrHost.GetString());
        Parser.SetPath(L"/f10/0100/index.html");
        Parser.SetQuery(L"");
        Parser.SetQueryValue(L"marketid", L"0");
        Parser.SetQueryValue(L"stock_code", StrCode);
        return Parser.GetUrl();
    }
    const CString StrPage = UrlParser(L"alias://stockF10").GetUrl();
    if (StrPage.IsEmpty())
        return CString();
    // Breed id 0 gives the prefix 01 and other breeds 00, so code 600000 of a breed other than 0
    // ends up as the query "00600000", with no parameter name in front.
    const CString StrPrefix = pMerch->m_Market.m_Breed.m_iBreedId == 0 ? L"01" : L"00";
    CString StrUrl;
    StrUrl.Format(L"%s?%s%s", StrPage.GetString(), StrPrefix.GetString(), StrCode.GetString());
    return StrUrl;
}

std::string CIoViewF10::BuildCompanyJson(CMerch* pMerch)
{
    // The explicit object type makes a null merchandise come out as "{}" rather than "null", so
    // the page can parse the answer as an object either way.
    Json::Value v(Json::objectValue);
    if (!pMerch)
        return WriteCompactJson(v);
    v["code"] = F10Utf8(pMerch->GetCode());
    v["name"] = F10Utf8(pMerch->m_MerchInfo.m_StrMerchCnName);
    v["marketId"] = pMerch->GetMarketId();
    v["market"] = F10Utf8(pMerch->m_Market.m_MarketInfo.m_StrCnName);
    v["decimals"] = pMerch->m_MerchInfo.m_iSaveDec;
    CString StrIndustry;
    // Without a block configuration the industry stays an empty string, and the key is still
    // written.
    if (CBlockConfig* pConfig = CBlockConfig::PureInstance()) {
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
        pConfig->GetBlocksByMerch(pMerch->GetMarketId(), pMerch->GetCode(), aBlocks);
        // The first named block of the industry collection wins. The loop tests the name itself,
        // so a matching block with an empty name does not end the search.
        for (INT_PTR i = 0; i < aBlocks.GetSize() && StrIndustry.IsEmpty(); ++i)
            if (aBlocks[i] && pConfig->GetCollectionName(aBlocks[i]->m_blockInfo.m_iCollectionId) == L"行业板块")
                StrIndustry = aBlocks[i]->m_blockInfo.m_StrBlockName;
    }
    v["industry"] = F10Utf8(StrIndustry);
    const CFinanceDataNew* pFin = pMerch->m_pFinanceData;
    // Tells the page whether the figures below are real: without a record they are written as 0.0,
    // which could also be a true value.
    v["hasFinance"] = pFin && !pFin->IsEmpty();
    static const struct {
        const char* pszName;
        int iWord;
    } kFigures[] = {
        {"totalShares", CFinanceDataNew::EFWTotalShares},   {"circShares", CFinanceDataNew::EFWCircShares},
        {"eps", CFinanceDataNew::EFWEps},                   {"navPerShare", CFinanceDataNew::EFWNavPerShare},
        {"roe", CFinanceDataNew::EFWReturnOnEquity},        {"debtRatio", CFinanceDataNew::EFWDebtRatio},
        {"profitGrowth", CFinanceDataNew::EFWProfitGrowth}, {"cashFlowPerShare", CFinanceDataNew::EFWCashFlowPerShare},
        {"reservePerShare", CFinanceDataNew::EFWReservePerShare},
        {"undistributedPerShare", CFinanceDataNew::EFWUndistributedPerShare},
    };
    // Every key is written whether or not a record exists, so the page finds the same set of
    // fields each time.
    for (const auto& f : kFigures)
        v[f.pszName] = pFin ? double(pFin->GetWord(f.iWord)) : 0.0;
    v["price"] = pMerch->m_pRealtimePrice ? double(pMerch->m_pRealtimePrice->m_fPriceNew) : 0.0;
    return WriteCompactJson(v);
}

// Answers at once from what is in memory and does not wait for the finance record. Without a
// merchandise the result is still valid JSON, and the return value false marks the case.
bool CIoViewF10::OnJsGetF10Data(int, const std::string&, const std::string&, const std::string&, std::string& strResult)
{
    CMerch* pMerch = m_pMerchXml;
    strResult = BuildCompanyJson(pMerch);
    // This is the hasFinance test turned round: an answer with hasFinance false for a merchandise
    // goes together with a request for the record.
    if (pMerch && (!pMerch->m_pFinanceData || pMerch->m_pFinanceData->IsEmpty())) {
        CMmiReqPublicFile Req;
        Req.m_iMarketId = pMerch->GetMarketId();
        Req.m_StrMerchCode = pMerch->GetCode();
        Req.m_ePublicFileType = EPFTF10;
        DoRequestViewData(Req, 1, 1);
    }
    return pMerch != nullptr;
}

CString CIoViewF10::GetStoredUrl() const
{
    return m_pBrowser ? m_pBrowser->GetUrl() : CString();
}

void CIoViewF10::Reload()
{
    if (m_pBrowser)
        m_pBrowser->Reload();
}

void CIoViewF10::LoadHtml(const CString& StrHtml)
{
    if (m_pBrowser)
        m_pBrowser->LoadHtml(F10Utf8(StrHtml));
}

// ---- view operations ----------------------------------------------------------------------------

void CIoViewF10::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // The same merchandise is ignored so that the page is not loaded again and the user keeps the
    // place in it; null leaves the current one standing.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
    if (!m_bBrowserCreated || !m_pBrowser)
        return;
    const CString StrUrl = BuildPageUrl(pMerch);
    // When loading is not possible now, the address is only stored, and OnIoViewTabShow opens it
    // when the tab is shown.
    if (CanLoadUrl())
        m_pBrowser->Navigate(StrUrl);
    else
        m_pBrowser->SetUrl(StrUrl);
    ShowBrowserWhenAddressed();
}

// Has to follow every change of the address, since visibility is derived from it. The view is
// invalidated in both cases because the notice is drawn by OnPaint, behind the browser.
void CIoViewF10::ShowBrowserWhenAddressed()
{
    // Without an address the view's own notice shows instead of an empty browser.
    if (m_pBrowser && ::IsWindow(m_pBrowser->GetSafeHwnd()))
        m_pBrowser->ShowWindow(m_pBrowser->GetUrl().IsEmpty() ? SW_HIDE : SW_SHOW);
    if (m_hWnd)
        Invalidate(FALSE);
}

// Adds the browser window to the base class's conditions, as navigation needs a live window.
bool CIoViewF10::CanLoadUrl()
{
    if (!m_pBrowser || !::IsWindow(m_pBrowser->GetSafeHwnd()))
        return false;
    return CIoViewBase::CanLoadUrl();
}

// Navigates even when the address has not changed, so showing the tab starts the page anew and
// also loads an address that was merely stored while the view could not load.
void CIoViewF10::OnIoViewTabShow()
{
    if (m_hWnd && m_pBrowser && ::IsWindow(m_pBrowser->GetSafeHwnd()) && !m_pBrowser->GetUrl().IsEmpty())
        m_pBrowser->Navigate(m_pBrowser->GetUrl());
    ShowBrowserWhenAddressed();
}

int CIoViewF10::CallPage(const CString& StrFunction, const Json::Value& Params)
{
    // A missing browser and one with a negative id are treated alike: no script is run and the
    // count is 0.
    const int iBrowserId = m_pBrowser ? m_pBrowser->GetBrowserId() : -1;
    if (iBrowserId < 0)
        return 0;
    return CJsBridgeRegistry::Instance()->ExecuteJs(StrFunction, Params, iBrowserId);
}

void CIoViewF10::PushWebStyle()
{
    // The style comes as text but the bridge takes a JSON value, so it is parsed first; text that
    // does not parse, or parses to null, is not sent.
    Json::Value Style;
    if (Json::Reader().parse(BuildWebStyleJson(), Style) && !Style.isNull())
        CallPage(L"updateUserConfig", Style);
}

bool CIoViewF10::UiNotifyUpdate()
{
    PushWebStyle();
    return true;
}

void CIoViewF10::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    // The kinds are tested by number: 0, 1 and 2 reach the page, others stop at the base class.
    // Reordering the enumeration would change which ones are pushed.
    const int iKind = int(eUpdate);
    if (iKind >= 0 && iKind <= 2)
        PushWebStyle();
}

void CIoViewF10::SetChildFrameTitle()
{
    CString StrTitle = F10DisplayName(this);
    if (m_pMerchXml)
        StrTitle += L" " + CUtilTool::GetMerchNameUseLanguage(m_pMerchXml);
    // GetParentFrame needs a window, so it is not asked before creation; a parent of another class
    // gives null and the title is left alone.
    if (CMPIChildFrame* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle);
}

bool CIoViewF10::FromXml(TiXmlElement* pElement)
{
    // Both the element name and the view type must match before anything is changed, so a rejected
    // element leaves the view as it was.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || std::strcmp(pszType, "IoViewF10") != 0)
        return false;
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    // A missing market attribute reads as 0, which is also the market that BuildPageUrl sends to
    // the outside site.
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : 0;
    const CString StrCode = pszCode ? CString(CA2W(pszCode, CP_UTF8)) : CString();
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager)
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager())
            if (!pMerchs->FindMerch(StrCode, iMarketId, pMerch))
                pMerch = nullptr;
    // An unknown merchandise does not fail the call: the view keeps null, the address becomes
    // empty and the notice appears.
    m_pMerchXml = pMerch;
    // The browser object can exist without its window. It is made here just to hold the address
    // until OnCreate, which reuses the object instead of making another.
    if (!m_pBrowser)
        m_pBrowser = std::make_unique<CWndCef>();
    m_pBrowser->SetUrl(BuildPageUrl(pMerch));
    ShowBrowserWhenAddressed();
    return true;
}

CString CIoViewF10::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), "IoViewF10");
    // The temporary string lives until SetAttribute returns, and TinyXML keeps its own copy.
    // Without a merchandise the code is empty and the market 0.
    Element.SetAttribute(GetXmlElementAttrMerchCode(), m_pMerchXml ? F10Utf8(m_pMerchXml->GetCode()).c_str() : "");
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml ? m_pMerchXml->GetMarketId() : 0);
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Printer.SetLineBreak("");
    Element.Accept(&Printer);
    std::string StrOut = Printer.CStr();
    // TinyXML closes an element without children with " />". Those three characters are replaced
    // by "  >", a line break and a separate closing tag, the two-line form that GetDefaultXML also
    // has.
    if (StrOut.size() >= 3 && StrOut.compare(StrOut.size() - 3, 3, " />") == 0)
        StrOut = StrOut.substr(0, StrOut.size() - 3) + "  >\n</" + GetXmlElementValue() + ">";
    return CString(CA2W(StrOut.c_str(), CP_UTF8)) + L"\n";
}

CString CIoViewF10::GetDefaultXML()
{
    return L"<IoView IoViewType=\"IoViewF10\" MerchCode=\"600000\" MakretId=\"1\">\n</IoView>\n";
}

// ---- window -------------------------------------------------------------------------------------

int CIoViewF10::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    if (!m_pBrowser)
        m_pBrowser = std::make_unique<CWndCef>();
    m_pBrowser->SetBackColor(GetIoViewColor(ESCBackground));
    // The address FromXml stored waits in the browser object.
    const CString StrStored = m_pBrowser->GetUrl();
    // Created without an address and with an empty rectangle; OnSize gives it its place. The
    // address was read beforehand because creation receives an empty one, and it is put back below
    // if it was lost.
    m_pBrowser->Create(kBrowserId, this, CRect(0, 0, 0, 0), CString());
    if (!StrStored.IsEmpty() && m_pBrowser->GetUrl().IsEmpty())
        m_pBrowser->SetUrl(StrStored);
    // Until this is set, OnVDataMerchChanged records the merchandise but leaves the browser alone.
    m_bBrowserCreated = true;
    // The program's own company page asks this view for its figures.
    auto* pEntry = new CJsWindowEntry(CJsBridgeRegistry::Instance());
    // The entry gets its window and its command before it is registered, so the registry never
    // holds a half-filled one.
    pEntry->Bind(GetSafeHwnd(), CJsBridgeRegistry::kCallMessage);
    pEntry->AddCommand("msg", "GetF10Data", this, &CIoViewF10::OnJsGetF10Data);
    CJsBridgeRegistry::Instance()->RegisterWindow(static_cast<CWnd*>(this), pEntry);
    ShowBrowserWhenAddressed();
    return 0;
}

void CIoViewF10::OnDestroy()
{
    // Unregistering comes first, so no page call is routed to a view that is being taken down; the
    // browser window then goes before the base class cleans up.
    CJsBridgeRegistry::Instance()->UnregisterWindow(static_cast<CWnd*>(this));
    if (m_pBrowser && ::IsWindow(m_pBrowser->GetSafeHwnd()))
        m_pBrowser->DestroyWindow();
    CIoViewBase::OnDestroy();
}

void CIoViewF10::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // A zero width or height, as when minimised, is skipped and the browser keeps its last
    // rectangle.
    if (cx != 0 && cy != 0 && m_pBrowser && ::IsWindow(m_pBrowser->GetSafeHwnd()))
        m_pBrowser->MoveWindow(0, 0, cx, cy);
}

BOOL CIoViewF10::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased because OnPaint fills the whole client area itself; erasing
    // first would flicker.
    return TRUE;
}

void CIoViewF10::OnPaint()
{
    // Constructed before any return, since it validates the update region; otherwise Windows would
    // keep sending WM_PAINT.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    // While a parent pane is being dragged or its splitter tracked, drawing is locked and skipped;
    // the next ordinary paint lifts the lock.
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemDC dc(&dcPaint, &rcClient);
    dc.FillSolidRect(rcClient, GetIoViewColor(ESCBackground));
    // No page to show: the view says why instead of staying blank.
    if (!m_pBrowser || m_pBrowser->GetUrl().IsEmpty()) {
        CFont* pOld = nullptr;
        if (CFont* pFont = GetIoViewFontObject(ESFNormal))
            pOld = dc.SelectObject(pFont);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetIoViewColor(ESCText));
        // The two reasons for an empty address get their own text: a merchandise without a
        // configured page, or no merchandise at all.
        const CString StrText = LgConvertTS(m_pMerchXml ? L"未配置公司资料页面地址" : L"暂无商品");
        dc.DrawText(StrText, rcClient, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The old font goes back before the memory DC is finished, so the shared font object is
        // not left selected in it.
        if (pOld)
            dc.SelectObject(pOld);
    }
}
