/*
 * Runs a web page in a browser child window and forwards native data to it as JSON objects. Prices
 * come back through the center manager's listener interface and are matched to the page's requests
 * by id, market changes come from a one-minute timer or the framework's notices, and cloud texts
 * arrive as window messages; CallHotRadar is the common way out for these. Each of these senders
 * first checks m_bPageReady. OnCreate connects the view to the cloud client and the center
 * manager, and OnDestroy undoes both while the window still exists.
 */
#include "ioview/panels/IoViewRadar.h"

#include "app/MainFrm.h"
#include "cefclient/JsBridgeRegistry.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "common/MemDC.h"
#include "dialog/news/WebPageCalls.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/panels/MerchPageXml.h"
#include "ioview/price/MerchFieldReader.h"
#include "ioview/warzone/WarZoneCloudClient.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <cstdio>
#include <memory>

IMPLEMENT_DYNCREATE(CIoViewRadar, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewRadar, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_COMMAND(CIoViewRadar::kCmdDelFromWatch, &CIoViewRadar::OnDelFromWatchList)
    ON_MESSAGE(CIoViewRadar::kMsgRadarText, &CIoViewRadar::OnRadarText)
END_MESSAGE_MAP()

namespace {

const char kRadarXmlName[] = "IoViewRadar";

std::string RadarUtf8(const CString& Str)
{
    // The converter's buffer lives only until the end of this statement, so the text is copied
    // into the returned string here.
    return std::string(CW2A(Str.GetString(), CP_UTF8));
}

std::string RadarFixed3(CMerch* pMerch, int iField)
{
    // Starts at zero so that a defined number is printed even if the reader leaves it untouched.
    // The result is text with three decimals: 3.14159 becomes "3.142".
    float f = 0.0f;
    GetMerchFieldFloat(pMerch, iField, &f);
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.3f", double(f));
    return sz;
}

}  // namespace

CIoViewRadar::~CIoViewRadar()
{
    // Covers a view that is deleted without having gone through OnDestroy. After OnDestroy
    // m_pListened is already null and this does nothing.
    Listen(nullptr);
}

void CIoViewRadar::Listen(CAbsCenterManager* pCenter)
{
    // Asking again for the same center is a no-op, so callers may repeat the call freely and the
    // view is registered at most once. On a change the old center is left before the pointer to it
    // is overwritten; null just ends the listening.
    if (m_pListened == pCenter)
        return;
    if (m_pListened)
        m_pListened->DelDataListner(this);
    m_pListened = pCenter;
    if (m_pListened)
        m_pListened->AddDataListner(this);
}

CGmtTime CIoViewRadar::GetNowTime() const
{
    // The server's clock is preferred so that market hours do not depend on how the local
    // machine's clock is set.
    if (m_pAbsCenterManager)
        return m_pAbsCenterManager->GetServerTime();
    return CGmtTime::GetCurrentTime();
}

CMarket* CIoViewRadar::FindWatchedMarket() const
{
    // Null when there is no center manager, no merchandise manager or no such market; both callers
    // check for it.
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    return pMerchs ? pMerchs->FindMarket(int(kMarketWatched)) : nullptr;
}

// ---- window ------------------------------------------------------------------------------------

int CIoViewRadar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    m_wndBrowser.SetBackColor(GetIoViewColor(ESCBackground));
    // One radar view at a time is the cloud client's: the newest one.
    zvq_cloudengine::CWarZoneCloudClient::GetInstance()->ConnectRadarView(this);
    Listen(GetCenterManager());
    SetTimer(kTimerMarket, kTimerMarketMs, nullptr);
    // Takes the current state as the starting point, so an opening notice for a market that is
    // already open is not passed on as a change.
    if (CMarket* pMarket = FindWatchedMarket())
        m_bBreedOpen = pMarket->IsInOpenCloseDuring(GetNowTime()) != FALSE;
    return 0;
}

void CIoViewRadar::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // A minimised or collapsed view reports a zero size. Returning here keeps the browser at its
    // last size and puts off its creation until there is room for it.
    if (cx <= 0 || cy <= 0)
        return;
    // The first usable size creates the browser further down; each later one only moves it.
    if (m_wndBrowser.m_hWnd) {
        m_wndBrowser.MoveWindow(0, 0, cx, cy);
        return;
    }
    m_wndBrowser.SetBackColor(GetIoViewColor(ESCBackground));
    m_wndBrowser.Create(kBrowserId, this, CRect(0, 0, cx, cy), UrlParser(L"alias://hotRadar").GetUrl());
    m_wndBrowser.RequestResize();
    // Without an address the view's own notice shows instead of an empty browser.
    if (!HasPageAddress())
        m_wndBrowser.ShowWindow(SW_HIDE);
}

BOOL CIoViewRadar::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewRadar::OnPaint()
{
    // Built before the early returns because its constructor validates the update region;
    // otherwise WM_PAINT would come again and again.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (HasPageAddress())
        return;  // the browser covers the view
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemDC dc(&dcPaint, &rcClient);
    dc.FillSolidRect(rcClient, GetIoViewColor(ESCBackground));
    CFont* pOld = nullptr;
    if (CFont* pFont = GetIoViewFontObject(ESFNormal))
        pOld = dc.SelectObject(pFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetIoViewColor(ESCText));
    dc.DrawText(LgConvertTS(L"未配置热点雷达页面地址"), rcClient, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The old font goes back before the memory DC is destroyed, since a DC should not be left
    // holding a font that belongs to someone else.
    if (pOld)
        dc.SelectObject(pOld);
}

void CIoViewRadar::OnDestroy()
{
    // The sources of calls into this view are cut off first, the timer, the cloud client and the
    // price listener, and the base tears the window down last. The cloud client and the center
    // manager hold a pointer to the view, so leaving either connected would let them call a
    // deleted object.
    KillTimer(kTimerMarket);
    zvq_cloudengine::CWarZoneCloudClient::GetInstance()->DisconnectRadarView(this);
    Listen(nullptr);
    CIoViewBase::OnDestroy();
}

void CIoViewRadar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerMarket)
        CheckMarketState();
    CIoViewBase::OnTimer(nIDEvent);
}

// ---- XML and title -----------------------------------------------------------------------------

void CIoViewRadar::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    // The page shows its own list: it is not told.
    if (pMerch && pMerch != m_pMerchXml)
        m_pMerchXml = pMerch;
}

bool CIoViewRadar::FromXml(TiXmlElement* pElement)
{
    CMerch* pMerch = nullptr;
    // The result goes into a local first, so a rejected element leaves m_pMerchXml as it was.
    if (!merch_page_xml::Read(pElement, kRadarXmlName, m_pAbsCenterManager, pMerch))
        return false;
    m_pMerchXml = pMerch;
    return true;
}

CString CIoViewRadar::ToXml()
{
    return merch_page_xml::Write(kRadarXmlName, m_pMerchXml);
}

CString CIoViewRadar::GetDefaultXML()
{
    return merch_page_xml::WriteDefault(kRadarXmlName);
}

void CIoViewRadar::SetChildFrameTitle()
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    // The registered name wins; the built-in title serves when the view is not registered or its
    // name is empty. The cast gives both arms of the conditional the same type.
    const CString StrTitle = LgConvertTS(pObject && !pObject->m_StrName.IsEmpty() ? (LPCTSTR)pObject->m_StrName : L"热点雷达");
    if (CMPIChildFrame* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle);
}

// ---- page calls --------------------------------------------------------------------------------

void CIoViewRadar::CallHotRadar(const Json::Value& Value)
{
    // Without a page of its own the call would go to every page.
    const int iBrowserId = GetPageBrowserId();
    if (iBrowserId < 0)
        return;
    CJsBridgeRegistry::Instance()->ExecuteJs(L"HotRadar", Value, iBrowserId);
}

void CIoViewRadar::PushUserConfig()
{
    // Interface and skin changes both end here. A change before the page is ready is not sent.
    if (m_bPageReady)
        SendUpdateUserConfig(GetPageBrowserId());
}

bool CIoViewRadar::UiNotifyUpdate()
{
    PushUserConfig();
    return true;
}

void CIoViewRadar::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (m_wndBrowser.m_hWnd)
        m_wndBrowser.SetBackColor(GetIoViewColor(ESCBackground));
    PushUserConfig();
}

// ---- prices ------------------------------------------------------------------------------------

int CIoViewRadar::RequestPrices(const std::vector<CMerch*>& aMerchs)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    // A null first entry rejects the whole list, because the first merchandise fills the request's
    // own market and code fields. Nulls further on are just skipped. For A, null, C the request
    // names A and m_aMerchMore holds C's key.
    if (!pCenter || aMerchs.empty() || !aMerchs.front())
        return -1;
    // Registers before the request goes out, so its answer finds the view listening. This also
    // catches up when no center manager was there yet in OnCreate.
    Listen(pCenter);
    CMmiReqRealtimePrice Req;
    Req.m_iMarketId = aMerchs.front()->GetMarketId();
    Req.m_StrMerchCode = aMerchs.front()->GetCode();
    for (size_t i = 1; i < aMerchs.size(); ++i)
        if (aMerchs[i])
            Req.m_aMerchMore.Add(aMerchs[i]->GetKey());
    return pCenter->RequestData(Req, -1, 0);
}

void CIoViewRadar::SetListMerchs(const std::vector<CMerch*>& aMerchs)
{
    // The new list replaces the old one and nulls are dropped, so RequestViewData has a usable
    // first entry unless the list is empty.
    m_aSmartAttendMerchs.RemoveAll();
    for (CMerch* pMerch : aMerchs)
        if (pMerch)
            m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, 8));
    RequestViewData();
}

void CIoViewRadar::RequestViewData()
{
    std::vector<CMerch*> aList;
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        aList.push_back(m_aSmartAttendMerchs[i].m_pMerch);
    const int iId = RequestPrices(aList);
    // Only the newest id is kept, so a late answer to an earlier list request is no longer
    // recognised. When nothing was sent (-1) the previous id stays, and its answer can still
    // arrive.
    if (iId != -1)
        m_iListRequestId = iId;
}

void CIoViewRadar::RequestBlockPrices(const std::vector<CMerch*>& aMerchs)
{
    const int iId = RequestPrices(aMerchs);
    // Kept apart from the list's id because the id alone tells the page which of its two tables an
    // answer belongs to.
    if (iId != -1)
        m_iBlockRequestId = iId;
}

BOOL CIoViewRadar::IsAttendCommType(int iCommType)
{
    return iCommType == ECTRespRealtimePrice;
}

void CIoViewRadar::OnRealtimePriceGroup(CMerch*, int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs)
{
    // Leaves before the ids are looked at, so an empty answer does not use up a pending request.
    if (!m_bPageReady || aMerchs.GetSize() == 0)
        return;
    Json::Value Answer(Json::objectValue);
    // A matched id is reset to -1, so each request is answered to the page once; a second group
    // carrying the same id ends in the last branch.
    if (iCommunicationId == m_iBlockRequestId) {
        m_iBlockRequestId = -1;
        Answer["cmd"] = "block";
    } else if (iCommunicationId == m_iListRequestId) {
        m_iListRequestId = -1;
        Answer["cmd"] = "RealtimePrice";
    } else {
        return;  // another view's request
    }
    // Pairs the page's key with the field number given to the reader. Sending another price takes
    // one more row here and a page that reads the key.
    static const struct {
        const char* pszKey;
        int iField;
    } kFields[] = {
        {"Rise", 15},       {"VolumeTotal", 11}, {"AmountTotal", 12}, {"ChangeRate", 26}, {"Swing", 16},
        {"PriceOpen", 5},   {"PriceNew", 6},     {"RiseFall", 14},    {"VolumeRate", 17}, {"Rate", 24},
        {"PricePrevClose", 3},
    };
    Json::Value Data(Json::arrayValue);
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* pMerch = aMerchs[i];
        // Nulls are left out, so the array can be shorter than the group, and the page must go by
        // code and market, not by position.
        if (!pMerch)
            continue;
        Json::Value Item(Json::objectValue);
        Item["code"] = RadarUtf8(pMerch->GetCode());
        Item["market"] = pMerch->GetMarketId();
        Item["name"] = RadarUtf8(pMerch->m_MerchInfo.m_StrMerchCnName);
        Item["symbol"] = RadarUtf8(CMerchManager::GeneratorHSCode(pMerch));
        // These values go out as strings with three decimals, while "market" above is a JSON
        // number.
        for (const auto& f : kFields)
            Item[f.pszKey] = RadarFixed3(pMerch, f.iField);
        Data.append(Item);
    }
    Answer["data"] = Data;
    CallHotRadar(Answer);
}

// ---- market open and close ---------------------------------------------------------------------

void CIoViewRadar::CheckMarketState()
{
    CMarket* pMarket = FindWatchedMarket();
    if (!pMarket)
        return;
    // The market model knows open (1) and not open (0); the first look only records.
    const int iState = pMarket->GetMarketOpenOrClose(GetNowTime());
    // The new state is stored before anything is told, and -1 marks that no look has been taken
    // yet. Looks giving 0, 0, 1, 1, 0 call OnBreedOpen at the third and OnBreedClose at the fifth.
    const int iBefore = m_iMarketState;
    m_iMarketState = iState;
    if (iBefore == -1 || iBefore == iState)
        return;
    // Anything but 1 counts as closed. The timer names no particular breed or market and passes
    // zeros for both.
    if (iState == 1)
        OnBreedOpen(0, 0);
    else
        OnBreedClose(0, 0);
}

void CIoViewRadar::OnBreedOpen(int iBreedId, int iMarketId)
{
    // The minute timer and the framework's own notice can both report one opening. m_bBreedOpen
    // lets the first through and drops the second.
    if (!m_bPageReady || m_bBreedOpen)
        return;
    m_bBreedOpen = true;
    Json::Value Value(Json::objectValue);
    Value["cmd"] = "BreedOpen";
    Value["Bread"] = iBreedId;
    Value["Market"] = iMarketId;
    CallHotRadar(Value);
}

void CIoViewRadar::OnBreedClose(int iBreedId, int iMarketId)
{
    // The mirror of OnBreedOpen: a closing is told only after the market was known to be open.
    if (!m_bPageReady || !m_bBreedOpen)
        return;
    m_bBreedOpen = false;
    Json::Value Value(Json::objectValue);
    Value["cmd"] = "BreedClose";
    Value["Bread"] = iBreedId;
    Value["Market"] = iMarketId;
    CallHotRadar(Value);
}

// ---- war-zone data -----------------------------------------------------------------------------

void CIoViewRadar::SendCloudText(const char* pszCmd, const std::string& strJson)
{
    if (!m_bPageReady)
        return;
    Json::Value Data;
    // The text is parsed so that "data" reaches the page as a nested JSON value and not as a
    // quoted string. The false argument tells the parser not to collect comments.
    if (!Json::Reader().parse(strJson, Data, false))
        return;  // not JSON: nothing the page could read
    Json::Value Value(Json::objectValue);
    Value["cmd"] = pszCmd;
    Value["data"] = Data;
    CallHotRadar(Value);
}

void CIoViewRadar::OnRadarData(const std::string& strJson)
{
    SendCloudText("home", strJson);
}

void CIoViewRadar::OnRadarStocks(const std::string& strJson)
{
    SendCloudText("stocks", strJson);
}

void CIoViewRadar::OnRadarPush(const std::string& strJson)
{
    SendCloudText("wss", strJson);
}

LRESULT CIoViewRadar::OnRadarText(WPARAM wParam, LPARAM lParam)
{
    // The view takes over the heap string before looking at its kind, so an unknown kind is freed
    // as well. The sender must not touch the string once the message is posted.
    std::unique_ptr<std::string> pText(reinterpret_cast<std::string*>(lParam));
    if (!pText)
        return 0;
    switch (int(wParam)) {
    case ERTRadarData: OnRadarData(*pText); break;
    case ERTRadarStocks: OnRadarStocks(*pText); break;
    case ERTRadarPush: OnRadarPush(*pText); break;
    default: break;
    }
    return 0;
}

// ---- the page's right click --------------------------------------------------------------------

CMerch* CIoViewRadar::FindCloudBlockMerch(const CString& StrCode)
{
    const CBlockConfig* pConfig = CBlockConfig::PureInstance();
    // Each step may find nothing: no configuration, no such block, or a block without index
    // merchandise all lead to null.
    const CBlockInfo* pInfo = pConfig ? pConfig->FindCloudBlockInfo(StrCode) : nullptr;
    return pInfo ? pInfo->m_pIndexMerch : nullptr;
}

BOOL CIoViewRadar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only this command carries a T_RadarMenuArg pointer in lParam. The others, including the
    // menu's own commands, must go to the base, which routes them through the message map.
    if (LOWORD(wParam) != kCmdRightButton)
        return CIoViewBase::OnCommand(wParam, lParam);
    // Owned from here on, so it is freed on each return path below, including when no merchandise
    // is found.
    std::unique_ptr<T_RadarMenuArg> pArg(reinterpret_cast<T_RadarMenuArg*>(lParam));
    if (!pArg)
        return TRUE;
    CMerch* pMerch = nullptr;
    // A market id of -1 means the code names a cloud block, whose index merchandise is used; any
    // other id is looked up by code in the merchandise manager.
    if (pArg->m_iMarketId == -1) {
        pMerch = FindCloudBlockMerch(pArg->m_StrCode);
    } else {
        CAbsCenterManager* pCenter = GetCenterManager();
        if (pCenter && pCenter->GetMerchManager())
            pCenter->GetMerchManager()->FindMerch(pArg->m_StrCode, pMerch, 1);
    }
    if (!pMerch)
        return TRUE;
    // Set before the menu opens, so the clicked merchandise is already the view's own when a
    // chosen command is handled.
    m_pMerchXml = pMerch;
    ShowMerchMenu(pArg->m_iAddUserBlock != 0);
    return TRUE;
}

void CIoViewRadar::ShowMerchMenu(bool bAddToUserBlock)
{
    CLanguage& Lang = CLanguage::GetInistance();
    CNewMenu Menu;
    if (!Menu.CreatePopupMenu())
        return;
    if (bAddToUserBlock)
        Menu.AppendODMenu(Lang.TranslateText(L"IoViewBase_2005_0", L"加入到自选 ALT+Z"), MF_OWNERDRAW, kCmdAddToWatch);
    else
        Menu.AppendODMenu(Lang.TranslateText(L"IoViewBase_2006_0", L"删除自选股"), MF_OWNERDRAW, kCmdDelFromWatch);
    Menu.AppendODMenu(Lang.TranslateText(L"IoViewBase_1885_0", L"加入自选板块"), MF_OWNERDRAW, kCmdAddToBlock);
    Menu.AppendODMenu(Lang.TranslateText(L"IoViewBase_1886_0", L"从板块删除"), MF_OWNERDRAW, kCmdDelFromBlock);
    CPoint pt;
    ::GetCursorPos(&pt);
    // The point is in screen coordinates, as TrackPopupMenu expects. The commands go to the main
    // window, not straight to this view.
    Menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, AfxGetMainWnd());
    Menu.DestroyMenu();
}

void CIoViewRadar::OnDelFromWatchList()
{
    // The server removes them from the user's watch list; the frame applies its answer.
    CArray<CMerch*, CMerch*> aMerchs;
    GetMerchXmls(aMerchs);
    const CString StrBlock = CUserBlockManager::Instance()->GetUserOptionsBlockName();
    CMainFrame* pMain = CMainFrame::GetGlobal();
    // Nothing is sent unless there is something to remove, a named watch list to remove it from
    // and a frame to send the request.
    if (aMerchs.IsEmpty() || StrBlock.IsEmpty() || !pMain)
        return;
    pMain->RequestUserBlockMerchs(aMerchs, StrBlock, false);
}
