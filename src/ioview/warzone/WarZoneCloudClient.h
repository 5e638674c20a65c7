// The war-zone cloud client: the program's one client of the sector-assessment service
// (named requests over the cloud engine, see cloudsvc's CWarZoneClient). Built so far: the
// radar requests' current parameters, their two requests and the radar push subscription,
// which the frame's hot-radar page commands use. The radar view reads no radar reply yet,
// so replies are dropped. The operations run on the UI thread; the parameters are also
// read from the service's worker, under their own lock.
#pragma once

#include "cloudsvc/WarZoneClient.h"
#include "ioview/warzone/WarZoneRecords.h"

#include <map>
#include <mutex>
#include <string>

namespace zvq_cloudengine {

class CWarZoneCloudClient : public CWarZoneClient {
public:
    static CWarZoneCloudClient* GetInstance();
    ~CWarZoneCloudClient() override;

    T_WarZoneRadarParam GetRadarParam() const;
    // Stores the parameters unless they are the stored ones and bForce is false; with bSend
    // the radar request goes out then.
    void SetRadarParam(const T_WarZoneRadarParam& Param, bool bSend, bool bForce);
    // The radar request ("/radars"), then the radar pushes of the parameters' period.
    void RequestRadars();
    // The radar stock request ("/radars/stocks").
    void RequestRadarStocks();
    // Asks for (or drops) the radar pushes of the stored period, when the parameters are set.
    void SubscribeRadarPush(bool bSubscribe);

private:
    CWarZoneCloudClient();
    // Sends a named request with the body; nothing for a name without a path.
    void SendNamed(const std::string& strEvent, const std::string& strBody);

    struct T_Route {
        CString m_StrPath;
        CString m_StrMethod;
    };
    std::map<std::string, T_Route> m_mapRoutes;
    mutable std::mutex m_RadarLock;
    T_WarZoneRadarParam m_RadarParam;
};

}  // namespace zvq_cloudengine
