#include "ioview/warzone/WarZoneCloudClient.h"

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

}  // namespace zvq_cloudengine
