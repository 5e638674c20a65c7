// The war-zone cloud client: the program's one client of the sector-assessment service
// (named requests over the cloud engine, see cloudsvc's CWarZoneClient). Built so far: the
// radar requests' current parameters, their two requests and the radar push subscription,
// which the frame's hot-radar page commands use. The radar answers and pushes go to the one
// connected hot-radar view, posted to its window: the service's worker never touches the
// view. The operations run on the UI thread; the parameters and the connection are also
// read from the service's worker, under their own locks.
#pragma once

#include "cloudsvc/WarZoneClient.h"
#include "ioview/warzone/WarZoneRecords.h"

#include <map>
#include <mutex>
#include <string>

#include "wintypes.h"

class CIoViewRadar;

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

    // The hot-radar view the radar answers go to: a new one replaces the old; removing
    // forgets the connection whichever view asks (a view being destroyed).
    void ConnectRadarView(CIoViewRadar* pView);
    void DisconnectRadarView(CIoViewRadar* pView);
    bool HasRadarView() const;
    // Hands a radar answer ("ev": the radar, "ev6": its stocks) or, with an empty event, a
    // radar push to the connected view; false when none takes it. Any thread.
    bool ForwardRadarData(const std::string& strEvent, const std::string& strText);

protected:
    void OnEvent(const std::string& strEvent, const std::string& strReply) override;
    void OnWssEvent(int eKind, const std::string& strText) override;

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
    mutable std::mutex m_ViewLock;
    HWND m_hRadarView = nullptr;  // the connected view's window
};

}  // namespace zvq_cloudengine
