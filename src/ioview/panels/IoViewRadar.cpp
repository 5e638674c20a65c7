#include "ioview/panels/IoViewRadar.h"

#include "cefclient/JsBridgeRegistry.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/price/MerchFieldReader.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <cstdio>
#include <memory>

IMPLEMENT_DYNCREATE(CIoViewRadar, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewRadar, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

std::string Utf8(const CString& Str)
{
    return std::string(CW2A(Str.GetString(), CP_UTF8));
}

std::string Fixed3(CMerch* pMerch, int iField)
{
    float f = 0.0f;
    GetMerchFieldFloat(pMerch, iField, &f);
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.3f", double(f));
    return sz;
}

} // namespace

CIoViewRadar::~CIoViewRadar()
{
    Listen(nullptr);
}

void CIoViewRadar::Listen(CAbsCenterManager* pCenter)
{
    if (m_pListened == pCenter)
        return;
    if (m_pListened)
        m_pListened->DelDataListner(this);
    m_pListened = pCenter;
    if (m_pListened)
        m_pListened->AddDataListner(this);
}

int CIoViewRadar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    Listen(GetCenterManager());
    return 0;
}

void CIoViewRadar::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    if (cx <= 0 || cy <= 0)
        return;
    if (m_wndBrowser.m_hWnd) {
        m_wndBrowser.MoveWindow(0, 0, cx, cy);
        return;
    }
    m_wndBrowser.SetBackColor(GetIoViewColor(ESCBackground));
    m_wndBrowser.Create(kBrowserId, this, CRect(0, 0, cx, cy), UrlParser(L"alias://hotRadar").GetUrl());
    m_wndBrowser.RequestResize();
}

void CIoViewRadar::OnDestroy()
{
    Listen(nullptr);
    CIoViewBase::OnDestroy();
}

int CIoViewRadar::RequestPrices(const std::vector<CMerch*>& aMerchs)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pCenter || aMerchs.empty() || !aMerchs.front())
        return -1;
    Listen(pCenter);
    CMmiReqRealtimePrice Req;
    Req.m_iMarketId = aMerchs.front()->GetMarketId();
    Req.m_StrMerchCode = aMerchs.front()->GetCode();
    for (size_t i = 1; i < aMerchs.size(); ++i)
        if (aMerchs[i])
            Req.m_aMerchMore.Add(aMerchs[i]->GetKey());
    return pCenter->RequestData(Req, -1, 0);
}

void CIoViewRadar::SetRealtimeMerchs(const std::vector<CMerch*>& aMerchs)
{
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
    if (iId != -1)
        m_iListRequestId = iId;
}

void CIoViewRadar::RequestBlockPrices(const std::vector<CMerch*>& aMerchs)
{
    const int iId = RequestPrices(aMerchs);
    if (iId != -1)
        m_iBlockRequestId = iId;
}

BOOL CIoViewRadar::IsAttendCommType(int iCommType)
{
    return iCommType == ECTRespRealtimePrice;
}

void CIoViewRadar::OnRealtimePriceGroup(CMerch*, int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs)
{
    if (!m_bPageReady || aMerchs.GetSize() == 0)
        return;
    Json::Value Answer(Json::objectValue);
    if (iCommunicationId == m_iBlockRequestId) {
        m_iBlockRequestId = -1;
        Answer["cmd"] = "block";
    } else if (iCommunicationId == m_iListRequestId) {
        m_iListRequestId = -1;
        Answer["cmd"] = "RealtimePrice";
    } else {
        return;  // another view's request
    }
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
        if (!pMerch)
            continue;
        Json::Value Item(Json::objectValue);
        Item["code"] = Utf8(pMerch->GetCode());
        Item["market"] = pMerch->GetMarketId();
        Item["name"] = Utf8(pMerch->m_MerchInfo.m_StrMerchCnName);
        Item["symbol"] = Utf8(CMerchManager::GeneratorHSCode(pMerch));
        for (const auto& f : kFields)
            Item[f.pszKey] = Fixed3(pMerch, f.iField);
        Data.append(Item);
    }
    Answer["data"] = Data;
    CJsBridgeRegistry::Instance()->ExecuteJs(L"HotRadar", Answer, GetPageBrowserId());
}

BOOL CIoViewRadar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != kCmdRightButton)
        return CIoViewBase::OnCommand(wParam, lParam);
    std::unique_ptr<T_RadarMenuArg> pArg(reinterpret_cast<T_RadarMenuArg*>(lParam));
    if (!pArg)
        return TRUE;
    // Cloud blocks (market -1) come with the block configuration's cloud part: not found yet.
    CMerch* pMerch = nullptr;
    CAbsCenterManager* pCenter = GetCenterManager();
    if (pArg->m_iMarketId != -1 && pCenter && pCenter->GetMerchManager())
        pCenter->GetMerchManager()->FindMerch(pArg->m_StrCode, pMerch, 1);
    if (!pMerch)
        return TRUE;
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
    Menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, AfxGetMainWnd());
    Menu.DestroyMenu();
}
