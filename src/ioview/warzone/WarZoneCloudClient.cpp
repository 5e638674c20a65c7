#include "ioview/warzone/WarZoneCloudClient.h"

#include "ioview/panels/IoViewRadar.h"

namespace zvq_cloudengine {

namespace {

const char kEvRadars[] = "ev";
const char kEvRadarStocks[] = "ev6";

}  // namespace

CWarZoneCloudClient* CWarZoneCloudClient::GetInstance()
{
    static CWarZoneCloudClient s_Client;
    return &s_Client;
}

CWarZoneCloudClient::CWarZoneCloudClient()
{
    m_mapRoutes[kEvRadars] = {L"/api/v2/sc/assess/radars", L"POST"};
    m_mapRoutes[kEvRadarStocks] = {L"/api/v2/sc/assess/radars/stocks", L"POST"};
}

CWarZoneCloudClient::~CWarZoneCloudClient()
{
    StopRequests();
}

T_WarZoneRadarParam CWarZoneCloudClient::GetRadarParam() const
{
    std::lock_guard g(m_RadarLock);
    return m_RadarParam;
}

void CWarZoneCloudClient::SetRadarParam(const T_WarZoneRadarParam& Param, bool bSend, bool bForce)
{
    {
        std::lock_guard g(m_RadarLock);
        if (Param == m_RadarParam && !bForce)
            return;
        m_RadarParam = Param;
    }
    if (bSend)
        RequestRadars();
}

void CWarZoneCloudClient::SendNamed(const std::string& strEvent, const std::string& strBody)
{
    auto it = m_mapRoutes.find(strEvent);
    if (it == m_mapRoutes.end())
        return;
    SendEvent(strEvent, it->second.m_StrPath, strBody, it->second.m_StrMethod);
}

void CWarZoneCloudClient::RequestRadars()
{
    std::string strBody;
    GetRadarParam().ToJson(strBody);
    SendNamed(kEvRadars, strBody);
    SubscribeRadarPush(true);
}

void CWarZoneCloudClient::RequestRadarStocks()
{
    std::string strBody;
    GetRadarParam().ToJson(strBody);
    SendNamed(kEvRadarStocks, strBody);
}

void CWarZoneCloudClient::SubscribeRadarPush(bool bSubscribe)
{
    const T_WarZoneRadarParam Param = GetRadarParam();
    if (!Param.IsEmpty())
        SendWssEvent(EWWERadar, Param.period, bSubscribe);
}

void CWarZoneCloudClient::ConnectRadarView(CIoViewRadar* pView)
{
    std::lock_guard g(m_ViewLock);
    m_hRadarView = pView ? pView->GetSafeHwnd() : nullptr;
}

void CWarZoneCloudClient::DisconnectRadarView(CIoViewRadar*)
{
    std::lock_guard g(m_ViewLock);
    m_hRadarView = nullptr;
}

bool CWarZoneCloudClient::HasRadarView() const
{
    std::lock_guard g(m_ViewLock);
    return m_hRadarView != nullptr;
}

bool CWarZoneCloudClient::ForwardRadarData(const std::string& strEvent, const std::string& strText)
{
    int iKind = -1;
    if (strEvent == kEvRadars)
        iKind = CIoViewRadar::ERTRadarData;
    else if (strEvent == kEvRadarStocks)
        iKind = CIoViewRadar::ERTRadarStocks;
    else if (strEvent.empty())
        iKind = CIoViewRadar::ERTRadarPush;
    if (iKind < 0)
        return false;
    std::lock_guard g(m_ViewLock);
    if (!m_hRadarView)
        return false;
    auto* pText = new std::string(strText);
    if (!::PostMessage(m_hRadarView, CIoViewRadar::kMsgRadarText, WPARAM(iKind), LPARAM(pText))) {
        delete pText;
        return false;
    }
    return true;
}

void CWarZoneCloudClient::OnEvent(const std::string& strEvent, const std::string& strReply)
{
    ForwardRadarData(strEvent, strReply);
}

void CWarZoneCloudClient::OnWssEvent(int eKind, const std::string& strText)
{
    if (eKind == EWWERadar)
        ForwardRadarData(std::string(), strText);
}

}  // namespace zvq_cloudengine
