/*
 * Shows the capital flow of one merchandise as a web page in an embedded browser, under a header
 * strip that the view paints itself with title, period buttons and a buy/sell legend. A timer, a
 * period click or a change of merchandise sends requests; replies are filtered to the current
 * merchandise and kept in m_aRecords. UpdateFromList reduces these to one record for the chosen
 * period, PushData drops repeats, and the record goes to the page as JSON through a script call.
 * No figures are sent until m_bPageReady is set, and the browser itself comes into being in
 * LoadPage, called from FromXml.
 */
#include "ioview/panels/IoViewWebCapitalFlow.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/TabTables.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "common/MemDC.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/IoViewXmlMerch.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/UtilTool.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewWebCapitalFlow, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewWebCapitalFlow, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// The JSON and XML code here works on UTF-8 bytes, so wide strings pass through this first.
std::string U8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

// Figures travel to the page as text with three decimals: 2.5 becomes 2.500.
std::string Figure(float f)
{
    CStringA Str;
    Str.Format("%.3f", double(f));
    return Str.GetString();
}

// "元" or "万元", in the interface's characters.
std::string UnitText(float fUnit)
{
    CString Str;
    Str.Format(L"%s元", fUnit >= 10000 ? L"万" : L"");
    return U8(LgConvertTS(Str));
}

// Uses the name the view object was given and falls back to the default title when there is no
// object or its name is empty.
CString DisplayName(const CIoViewBase* pView)
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(pView);
    return LgConvertTS(pObject && !pObject->m_StrName.IsEmpty() ? (LPCTSTR)pObject->m_StrName : L"资金流向");
}

Gdiplus::Color Argb(COLORREF clr)
{
    return Gdiplus::Color(255, GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

}  // namespace

// ---- the record ------------------------------------------------------------------------------------

void T_WebCapitalFlowDataPseudo::Reset()
{
    std::fill(std::begin(m_afValues), std::end(m_afValues), 0.f);
}

// Adds the first kCompared values, the same ones that operator== looks at.
T_WebCapitalFlowDataPseudo& T_WebCapitalFlowDataPseudo::operator+=(const T_WebCapitalFlowDataPseudo& o)
{
    for (int i = 0; i < kCompared; ++i)
        m_afValues[i] += o.m_afValues[i];
    return *this;
}

// Compares the floats exactly, since the aim is to recognise an unchanged record, not a similar
// one. A NaN in either record makes them differ, so such a record would be sent again.
bool T_WebCapitalFlowDataPseudo::operator==(const T_WebCapitalFlowDataPseudo& o) const
{
    for (int i = 0; i < kCompared; ++i)
        if (m_afValues[i] != o.m_afValues[i])
            return false;
    return true;
}

CIoViewWebCapitalFlow::CIoViewWebCapitalFlow() = default;

CIoViewWebCapitalFlow::~CIoViewWebCapitalFlow()
{
    // Covers a view that goes away without OnDestroy having released the browser. The window test
    // is needed because a child window can already be gone with its parent.
    if (m_pBrowser && ::IsWindow(m_pBrowser->GetSafeHwnd()))
        m_pBrowser->DestroyWindow();
}

// Regroups the received values, which alternate in pairs per order size, into runs of four. For c
// = 2, values 5 and 6 go to slots 2 and 6, and values 15 and 16 to slots 10 and 14. Slots 8 to 11
// are later shown as buying and 12 to 15 as selling. Values 19 to 22 fill slots 16 to 19 unchanged
// in order; 9 and 10 are not read.
void CIoViewWebCapitalFlow::TickExToFlowData(const T_TickEx& TickEx, T_WebCapitalFlowDataPseudo& Data)
{
    for (int c = 0; c < 4; ++c) {
        Data.m_afValues[c] = TickEx.Value(1 + 2 * c);
        Data.m_afValues[4 + c] = TickEx.Value(2 + 2 * c);
        Data.m_afValues[8 + c] = TickEx.Value(11 + 2 * c);
        Data.m_afValues[12 + c] = TickEx.Value(12 + 2 * c);
    }
    for (int i = 0; i < 4; ++i)
        Data.m_afValues[16 + i] = TickEx.Value(19 + i);
}

// Looks the record's code and market up in the merchandise manager and compares the pointer found
// with the current one. With no manager or no current merchandise, no record counts as own.
bool CIoViewWebCapitalFlow::IsOwnRecord(const T_TickEx& TickEx) const
{
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    CMerch* pFound = nullptr;
    return pMerchs && m_pMerchXml && pMerchs->FindMerch(TickEx.m_StrMerchCode, TickEx.m_iMarketId, pFound) &&
           pFound == m_pMerchXml;
}

// ---- requests and replies --------------------------------------------------------------------------

void CIoViewWebCapitalFlow::RequestViewData()
{
    // A hidden view asks for nothing; the request timer tries again later.
    if (!m_pMerchXml || !m_pAbsCenterManager || !m_hWnd || !IsWindowVisible())
        return;
    const int iMarketId = m_pMerchXml->GetMarketId();
    const CString StrCode = m_pMerchXml->GetCode();
    // Period 1 asks for the history, whose list UpdateFromList adds up; otherwise the current
    // record is requested.
    if (m_iPeriod == 1) {
        CMmiReqHistoryTickEx Req;
        Req.m_iMarketId = iMarketId;
        Req.m_StrMerchCode = StrCode;
        DoRequestViewData(Req, FALSE, TRUE);
    } else {
        CMmiReqTickEx Req;
        Req.m_iMarketId = iMarketId;
        Req.m_StrMerchCode = StrCode;
        DoRequestViewData(Req, FALSE, TRUE);
    }
    // The push subscription is requested for either period, so the newest record keeps being
    // updated.
    CMmiReqPushPlugInMerchData Push;
    Push.m_iMarketId = iMarketId;
    Push.m_StrMerchCode = StrCode;
    Push.m_iType = EPPTTickEx;
    DoRequestViewData(Push, FALSE, TRUE);
}

void CIoViewWebCapitalFlow::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    if (!pResp)
        return;
    if (const auto* pDay = PluginCast<CMmiRespTickEx>(pResp)) {
        OnFirstRecord(pDay->m_aTickEx);
    } else if (const auto* pPeriod = PluginCast<CMmiRespPeriodTickEx>(pResp)) {
        // Only a day's figures stand for the first record; a push of several days' totals does not.
        if (pPeriod->m_bytePeriod <= 1) {
            const CMmiRespPeriodTickEx Copy(*pPeriod);
            OnFirstRecord(Copy.m_aTickEx);
        }
    } else if (const auto* pList = PluginCast<CMmiRespTickExList>(pResp)) {
        const CTickExArray& a = pList->m_aTickEx;
        // The last record decides whether the list concerns this view. The test comes before the
        // old records are cleared, so a reply for another merchandise, or an empty one, leaves the
        // figures alone.
        if (a.IsEmpty() || !IsOwnRecord(a[a.GetUpperBound()]))
            return;
        m_aRecords.RemoveAll();
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            if (IsOwnRecord(a[i])) {
                T_WebCapitalFlowDataPseudo Data;
                TickExToFlowData(a[i], Data);
                m_aRecords.Add(Data);
            }
        PushData(UpdateFromList(), false);
    }
}

// Takes the first record of the current merchandise and ignores the rest. It overwrites entry 0
// and keeps the others, so with five days loaded the newest day is refreshed and the sum is formed
// again from all five.
void CIoViewWebCapitalFlow::OnFirstRecord(const CTickExArray& aTickEx)
{
    for (INT_PTR i = 0; i < aTickEx.GetSize(); ++i) {
        if (!IsOwnRecord(aTickEx[i]))
            continue;
        T_WebCapitalFlowDataPseudo Data;
        TickExToFlowData(aTickEx[i], Data);
        if (m_aRecords.IsEmpty())
            m_aRecords.Add(Data);
        else
            m_aRecords[0] = Data;
        PushData(UpdateFromList(), false);
        return;
    }
}

// Reduces the stored records to the one to show: entry 0 for period 0, the sum of the records for
// the other period, or a default record when there are none.
T_WebCapitalFlowDataPseudo CIoViewWebCapitalFlow::UpdateFromList() const
{
    T_WebCapitalFlowDataPseudo Data;
    if (m_aRecords.IsEmpty())
        return Data;
    if (m_iPeriod == 0)
        return m_aRecords[0];
    for (INT_PTR i = 0; i < m_aRecords.GetSize(); ++i)
        Data += m_aRecords[i];
    return Data;
}

// Passes a record on if it differs from the last one sent, if it is forced, or if nothing has been
// sent yet. Before the page is ready the call is dropped without touching m_LastSent, so it does
// not count as sent.
void CIoViewWebCapitalFlow::PushData(const T_WebCapitalFlowDataPseudo& Data, bool bForce)
{
    if (!m_bPageReady)
        return;
    if (Data == m_LastSent && !bForce && !m_bFirstSend)
        return;
    // Must be set before the send, because SendCapitalFlowJson reads its figures from m_LastSent.
    m_LastSent = Data;
    m_bFirstSend = false;
    SendCapitalFlowJson();
}

// Builds the page's three lists: total buying against selling, buying and selling per order size,
// and the net per order size. Each list picks its own unit, so one may be in units of ten thousand
// while another is not.
Json::Value CIoViewWebCapitalFlow::BuildCapitalFlowJson(const T_WebCapitalFlowDataPseudo& Data, int iPeriod)
{
    Json::Value Root(Json::objectValue);
    Root["Period"] = iPeriod == 1 ? "五日" : "一日";

    float fBuy = Data.BuyTotal(), fSell = Data.SellTotal();
    // With buying 5000 and selling 25000 the unit is 10000, giving 0.500 and 2.500. With buying
    // 25000 and selling 5000 the unit stays 1.
    const float fComparisonUnit = fSell >= 10000 ? 10000.f : 1.f;  // only the selling decides
    // Without any trade both sides become 1, so the page gets two equal halves instead of two
    // zeros. The unit was chosen before this and is 1 when selling is zero.
    if (fBuy + fSell == 0)
        fBuy = fSell = 1;
    Json::Value Comparison(Json::objectValue);
    Comparison["BuyAmount"] = Figure(fBuy / fComparisonUnit);
    Comparison["SellAmount"] = Figure(fSell / fComparisonUnit);
    Comparison["type"] = UnitText(fComparisonUnit);
    Root["TradeComparison"] = Json::Value(Json::arrayValue);
    Root["TradeComparison"].append(Comparison);

    // Starting from 1 keeps the unit at 1 when the figures are all zero. With a largest figure of
    // 32500 the unit is 10000, so that row reads 3.250 and a figure of 800 reads 0.080.
    float fLargest = 1;
    for (int c = 0; c < 4; ++c)
        fLargest = std::max({fLargest, Data.m_afValues[8 + c], Data.m_afValues[12 + c]});
    const float fDetailUnit = fLargest >= 10000 ? 10000.f : 1.f;
    Root["TransactionDetails"] = Json::Value(Json::arrayValue);
    for (int c = 0; c < 4; ++c) {
        Json::Value Row(Json::objectValue);
        Row["name"] = GetChsChtText(gOrderSizeHolderNames[size_t(c)]);
        Row["buy"] = Figure(Data.m_afValues[8 + c] / fDetailUnit);
        Row["sell"] = Figure(Data.m_afValues[12 + c] / fDetailUnit);
        Row["type"] = UnitText(fDetailUnit);
        Root["TransactionDetails"].append(Row);
    }

    float aNets[4];
    float fPositive = 0, fNegative = 0;
    for (int c = 0; c < 4; ++c) {
        aNets[c] = Data.m_afValues[8 + c] - Data.m_afValues[12 + c];
        if (aNets[c] >= 0)
            fPositive = std::max(fPositive, aNets[c]);
        else
            fNegative = std::min(fNegative, aNets[c]);
    }
    // The largest net by size, whichever its sign: nets of 12000, -30000, 500 and 0 give
    // max(12000, 30000) = 30000 and so a unit of 10000.
    const float fLargestNet = std::max(fPositive, -fNegative);
    const float fNetUnit = fLargestNet >= 10000 ? 10000.f : 1.f;
    Root["TradePureValue"] = Json::Value(Json::arrayValue);
    for (int c = 0; c < 4; ++c) {
        const float fNet = aNets[c] / fNetUnit;
        Json::Value Row(Json::objectValue);
        Row["name"] = GetChsChtText(gOrderSizeNames[size_t(c)]);
        // The size and the sign travel separately: a net of -30000 in units of 10000 is sent as
        // 3.000 with PositiveNumber 0. A net of zero counts as positive.
        Row["value"] = Figure(std::fabs(fNet));
        // The 100 is added after the division, so it is in the unit shown: 30000 gives 3 + 100 =
        // 103.000. This keeps max above each value, even when all nets are zero.
        Row["max"] = Figure(fLargestNet / fNetUnit + 100);
        Row["PositiveNumber"] = fNet >= 0 ? 1 : 0;
        Row["type"] = UnitText(fNetUnit);
        Root["TradePureValue"].append(Row);
    }
    return Root;
}

void CIoViewWebCapitalFlow::SendCapitalFlowJson()
{
    if (!m_pBrowser || m_StrPageUrl.IsEmpty())
        return;
    CallPage(L"getCapitalInflowData", BuildCapitalFlowJson(m_LastSent, m_iPeriod));
}

// The style comes as JSON text and is parsed because CallPage takes a value. Text that does not
// parse, or parses to null, sends nothing.
void CIoViewWebCapitalFlow::SendUserConfig()
{
    if (!m_pBrowser)
        return;
    Json::Value Style;
    if (Json::Reader().parse(BuildWebStyleJson(), Style) && !Style.isNull())
        CallPage(L"updateUserConfig", Style);
}

int CIoViewWebCapitalFlow::CallPage(const CString& StrFunction, const Json::Value& Params)
{
    // Without a page of its own the call would go to every page.
    const int iBrowserId = m_pBrowser ? m_pBrowser->GetBrowserId() : -1;
    if (iBrowserId < 0)
        return 0;
    return CJsBridgeRegistry::Instance()->ExecuteJs(StrFunction, Params, iBrowserId);
}

// Switches between one day (0) and five days (1). Merchandise of kind ERTExp ignores the switch.
void CIoViewWebCapitalFlow::SetPeriod(int iPeriod)
{
    if (m_pMerchXml && GetMerchKind(m_pMerchXml) == ERTExp)
        return;
    m_BtnOneDay.SetCheckStatus(iPeriod == 0, FALSE);
    m_BtnFiveDays.SetCheckStatus(iPeriod == 1, FALSE);
    InvalidateHeader();
    // The buttons are set before this test, so a click on the period already chosen still leaves
    // their check marks right but sends no new request.
    if (iPeriod == m_iPeriod)
        return;
    // The records stay: the next reply replaces them.
    m_iPeriod = iPeriod;
    RequestViewData();
}

// ---- view operations -------------------------------------------------------------------------------

void CIoViewWebCapitalFlow::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    if (pMerch == m_pMerchXml)
        return;
    // With a null merchandise the current one stays, but its records are still cleared and
    // requested again.
    if (pMerch) {
        m_pMerchXml = pMerch;
        m_aSmartAttendMerchs.RemoveAll();
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, 1));
    }
    m_aRecords.RemoveAll();
    // Forced, so that the previous merchandise's figures leave the page at once and do not stay
    // until the first reply.
    PushData(T_WebCapitalFlowDataPseudo(), true);
    RequestViewData();
    InvalidateHeader();
}

// Accepts only an element with the expected name and this view's type. After that it returns true
// even if no merchandise could be found from the element.
bool CIoViewWebCapitalFlow::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || std::strcmp(pszType, "IoViewWebCapitalFlow") != 0)
        return false;
    CMerch* pBefore = m_pMerchXml;
    FromXmlSimple(pElement);  // tab names, colours and fonts
    // The former merchandise is put back so that OnVDataMerchChanged sees the change itself. If
    // the pointer already held the new one, that method would return early and request nothing.
    m_pMerchXml = pBefore;
    int iMarketId = -1;
    CString StrCode;
    CMerch* pMerch = MerchOfViewXml(m_pAbsCenterManager, pElement, iMarketId, StrCode);
    // The page is loaded before the change of merchandise is handled, so the browser can exist by
    // the time figures are pushed.
    LoadPage();
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    return true;
}

CString CIoViewWebCapitalFlow::ToXml()
{
    // The shared attributes as the XML library wrote them, with the page address after the
    // merchandise (written, never read back).
    TiXmlDocument Doc;
    Doc.Parse(U8(ToXmlSimple()).c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* pSimple = Doc.RootElement();
    // If the shared element cannot be parsed, it is returned as it is, without the page address.
    if (!pSimple)
        return ToXmlSimple();
    TiXmlElement Element(GetXmlElementValue());
    // The attributes are copied one by one because TinyXML writes them in the order they were set;
    // this is how the address lands right after the market.
    for (const TiXmlAttribute* p = pSimple->FirstAttribute(); p; p = p->Next()) {
        Element.SetAttribute(p->Name(), p->Value());
        if (std::strcmp(p->Name(), GetXmlElementAttrMarketId()) == 0)
            Element.SetAttribute("CustomUrl", U8(m_StrPageUrl).c_str());
    }
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Printer.SetLineBreak("");
    Element.Accept(&Printer);
    std::string StrOut = Printer.CStr();
    // TinyXML closes an element without children in the short form. The last three characters are
    // cut off and replaced by an explicit closing tag on its own line.
    if (StrOut.size() >= 3 && StrOut.compare(StrOut.size() - 3, 3, " />") == 0)
        StrOut = StrOut.substr(0, StrOut.size() - 3) + ">\n</" + GetXmlElementValue() + ">";
    return CString(CA2T(StrOut.c_str(), CP_UTF8)) + L"\n";
}

CString CIoViewWebCapitalFlow::GetDefaultXML()
{
    return GetDefaultXmlSimple(L"IoViewWebCapitalFlow");
}

void CIoViewWebCapitalFlow::SetChildFrameTitle()
{
    CString StrTitle = DisplayName(this);
    if (m_pMerchXml)
        StrTitle += L" " + CUtilTool::GetMerchNameUseLanguage(m_pMerchXml);
    // The window is tested first because GetParentFrame needs one. Without a frame of this type
    // the title is simply not set.
    if (CMPIChildFrame* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle);
}

void CIoViewWebCapitalFlow::OnIoViewActive()
{
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
}

bool CIoViewWebCapitalFlow::UiNotifyUpdate()
{
    SendUserConfig();
    InvalidateHeader();
    return true;
}

// Kinds 0 to 2 send the page its new style and repaint the header; any other kind is left to the
// base class.
void CIoViewWebCapitalFlow::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    // The buttons' background is the view's: new colours reach them too.
    if (iKind == 1 || iKind == 2)
        ApplyButtonColors();
    if (iKind >= 0 && iKind <= 2) {
        SendUserConfig();
        InvalidateHeader();
    }
}

// ---- page ------------------------------------------------------------------------------------------

void CIoViewWebCapitalFlow::LoadPage()
{
    // The browser comes only with the program's configuration (the page addresses).
    auto* pApp = dynamic_cast<CPlexarApp*>(AfxGetApp());
    // Without the configuration or a window the method leaves without creating anything, so a
    // later call can still do it.
    if (!pApp || !pApp->m_pConfigManager || !m_hWnd)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    m_RectBrowser = rcClient;
    // In a window lower than the header the browser's top is held at the bottom edge, giving it
    // height 0 instead of a negative one.
    m_RectBrowser.top = std::min<int>(rcClient.bottom, rcClient.top + int(kHeaderHeight));
    // A later call keeps the browser and its stored address: it is fitted to the window and
    // navigated again.
    if (m_pBrowser) {
        m_pBrowser->MoveWindow(m_RectBrowser);
        m_pBrowser->Navigate(m_StrPageUrl);
        return;
    }
    UrlParser Parser(L"alias://webCapitalflow");
    m_StrPageUrl = Parser.GetUrl();
    m_pBrowser = std::make_unique<CWndCef>();
    m_pBrowser->SetBackColor(GetIoViewColor(ESCBackground));
    if (!m_pBrowser->Create(kBrowserId, this, m_RectBrowser, m_StrPageUrl))
        m_pBrowser.reset();
}

// ---- window ------------------------------------------------------------------------------------------

int CIoViewWebCapitalFlow::OnCreate(LPCREATESTRUCT lpcs)
{
    // The centre manager is set before the base class creates its part, and one that is already
    // set is kept.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    SetTimer(kTimerRequest, kTimerRequestMs, nullptr);
    const CNCButton::T_NcFont Font(gFontFactory.GetExistFontName(L"Arial"), 10.0f, 0);
    const CRect rcEmpty(0, 0, 0, 0);
    // The buttons start with an empty rectangle; OnPaint gives them their place, which depends on
    // the width of the title.
    m_BtnOneDay.CreateButton(LgConvertTS(L"一日"), rcEmpty, this, nullptr, 0, kBtnOneDay, L"");
    m_BtnOneDay.SetBtnBkgColor(GetIoViewColor(ESCBackground));
    m_BtnOneDay.SetFont(Font);
    m_BtnOneDay.SetClientDC(TRUE);
    m_BtnOneDay.SetCheckStatus(TRUE, FALSE);
    m_BtnFiveDays.CreateButton(LgConvertTS(L"五日"), rcEmpty, this, nullptr, 0, kBtnFiveDays, L"");
    m_BtnFiveDays.SetBtnBkgColor(GetIoViewColor(ESCBackground));
    m_BtnFiveDays.SetFont(Font);
    m_BtnFiveDays.SetClientDC(TRUE);
    ApplyButtonColors();
    return 0;
}

void CIoViewWebCapitalFlow::OnDestroy()
{
    // The browser window is closed while its parent still exists, before the base class handles
    // the destruction. Clearing the pointer makes later calls such as OnSize skip it.
    if (m_pBrowser && ::IsWindow(m_pBrowser->GetSafeHwnd()))
        m_pBrowser->DestroyWindow();
    m_pBrowser.reset();
    CIoViewBase::OnDestroy();
}

void CIoViewWebCapitalFlow::ApplyButtonColors()
{
    const COLORREF clrBack = GetIoViewColor(ESCBackground);
    const Gdiplus::Color Back = Argb(clrBack);
    for (CNCButton* p : {&m_BtnOneDay, &m_BtnFiveDays}) {
        // The text colour is left alone while there is no skin manager; the background colours do
        // not depend on it.
        if (CSkinManager::HasInstance())
            p->SetTextColor(CSkinManager::Ins()->GetThreeColor(3));
        p->SetTextBkgColor(Back, Back, Back);
        p->SetTextFrameColor(Back, Back, Back);
        p->SetBtnBkgColor(clrBack);
    }
}

void CIoViewWebCapitalFlow::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    if (!m_pBrowser || !::IsWindow(m_pBrowser->GetSafeHwnd()))
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    m_RectBrowser = rcClient;
    m_RectBrowser.top = std::min<int>(rcClient.bottom, rcClient.top + int(kHeaderHeight));
    m_pBrowser->MoveWindow(m_RectBrowser);
}

void CIoViewWebCapitalFlow::OnTimer(UINT_PTR nIDEvent)
{
    // The regular request also makes up for those skipped while the view was hidden. The base
    // class sees each timer as well, including this one.
    if (nIDEvent == kTimerRequest)
        RequestViewData();
    CIoViewBase::OnTimer(nIDEvent);
}

BOOL CIoViewWebCapitalFlow::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Reports the background as erased, because OnPaint fills the whole client area through a
    // memory DC; erasing here would cause flicker.
    return TRUE;
}

void CIoViewWebCapitalFlow::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The hit test uses the rectangles from the last paint. They are empty while the no-data text
    // is shown, so clicks then miss both buttons.
    if (m_BtnOneDay.PtInButton(point))
        SetPeriod(0);
    else if (m_BtnFiveDays.PtInButton(point))
        SetPeriod(1);
    CIoViewBase::OnLButtonDown(nFlags, point);
}

// Repaints just the strip above the browser, without erasing it first.
void CIoViewWebCapitalFlow::InvalidateHeader()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    rc.bottom = std::min<int>(rc.bottom, rc.top + int(kHeaderHeight));
    InvalidateRect(rc, FALSE);
}

void CIoViewWebCapitalFlow::OnPaint()
{
    // Constructed before the early return below, because this validates the area; otherwise
    // Windows would go on sending WM_PAINT during a drag.
    CPaintDC dcPaint(this);
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemDC dc(&dcPaint, &rcClient);
    dc.FillSolidRect(rcClient, GetIoViewColor(ESCBackground));
    CFont* pOldFont = nullptr;
    if (CFont* pFont = GetIoViewFontObject(ESFNormal))
        pOldFont = dc.SelectObject(pFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetIoViewColor(ESCText));

    CRect H = rcClient;
    H.bottom = std::min<int>(H.bottom, H.top + int(kHeaderHeight));
    H.DeflateRect(1, 1);
    // Without merchandise the kind is taken as ERTStockCn, so the normal header with its buttons
    // is drawn.
    const E_ReportType eKind = m_pMerchXml ? GetMerchKind(m_pMerchXml) : ERTStockCn;
    if (m_pMerchXml && eKind != ERTStockCn && eKind != ERTStockHk) {
        CString StrText;
        StrText.Format(LgConvertTS(L"%s暂无数据"), CUtilTool::GetMerchNameUseLanguage(m_pMerchXml).GetString());
        dc.DrawText(StrText, H, 0x25);
        // Emptying the rectangles is what disables the buttons: they are not drawn here, and
        // OnLButtonDown can no longer hit them.
        m_BtnOneDay.SetRect(CRect(0, 0, 0, 0));
        m_BtnFiveDays.SetRect(CRect(0, 0, 0, 0));
    } else {
        CString StrTitle = LgConvertTS(L"资金流向");
        if (m_pMerchXml)
            StrTitle += L" " + CUtilTool::GetMerchNameUseLanguage(m_pMerchXml);
        CRect rcTitle = H;
        // The buttons follow the title: with H.left at 1 and a text 120 wide, the title ends at
        // 141 and the buttons take 141 to 191 and 191 to 241.
        rcTitle.right = H.left + dc.GetTextExtent(StrTitle).cx + 20;
        dc.DrawText(StrTitle, rcTitle, 0x24);
        const int iTop = H.top + 3, iBottom = H.bottom - 3;
        m_BtnOneDay.SetRect(CRect(rcTitle.right, iTop, rcTitle.right + 50, iBottom));
        m_BtnFiveDays.SetRect(CRect(rcTitle.right + 50, iTop, rcTitle.right + 100, iBottom));
        {
            // The block ends the GDI+ object, and with it any drawing still held back, before GDI
            // goes on with the same DC.
            Gdiplus::Graphics g(dc.GetSafeHdc());
            m_BtnOneDay.DrawButton(&g);
            m_BtnFiveDays.DrawButton(&g);
        }
        // The legend takes the last 100 pixels at the right edge, 50 for each side, whatever the
        // length of the title.
        CRect rcBuy(rcClient.right - 100, H.top, rcClient.right - 50, H.bottom);
        CRect rcSell(rcClient.right - 50, H.top, rcClient.right, H.bottom);
        dc.SetTextColor(GetIoViewColor(ESCRise));
        dc.DrawText(LgConvertTS(L"买(A)"), rcBuy, 0x24);
        dc.SetTextColor(GetIoViewColor(ESCFall));
        dc.DrawText(LgConvertTS(L"卖(B)"), rcSell, 0x24);
    }
    // The old font goes back before the memory DC is destroyed, if a font was selected at all.
    if (pOldFont)
        dc.SelectObject(pOldFont);
}
