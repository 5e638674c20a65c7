// The war-zone cloud client: the program's one client of the sector-assessment service (named
// requests and pushes over cloudsvc's CWarZoneClient). It keeps the current request
// parameters and the last reply of each kind, sends what changed (in one batch when asked),
// filters the signal pushes by the current parameters and hands results to the connected
// views.
//
// Threads: the operations run on the UI thread; replies and pushes arrive on cloudsvc's
// threads. Every stored value has its own lock and is copied out or replaced only under it.
// The war-zone views get data only through their port (WarZoneMessages.h), which crosses to
// the UI thread; the hot-radar view through messages posted to its window.
#pragma once

#include "cloudsvc/WarZoneClient.h"
#include "commonlib/Thread.h"
#include "ioview/warzone/WarZoneRecords.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "wintypes.h"

class CAbsCenterManager;
class CIoViewRadar;

namespace zvq_cloudengine {

class CWarZoneViewPort;

// Handlers of the owner bound by key; the first binding of a key wins, an unknown key does
// nothing.
template <class Owner, class Key, class Arg>
class CWarZoneUtensileDspatch {
public:
    typedef void (Owner::*Handler)(const Arg&);
    void Register(const Key& key, Handler pfn) { m_mapHandlers.emplace(key, pfn); }
    bool IsRegistered(const Key& key) const { return m_mapHandlers.count(key) != 0; }
    void Dispatch(Owner* pOwner, const Key& key, const Arg& arg) const
    {
        auto it = m_mapHandlers.find(key);
        if (it != m_mapHandlers.end())
            (pOwner->*(it->second))(arg);
    }

private:
    std::map<Key, Handler> m_mapHandlers;
};

class CWarZoneCloudClient : public CWarZoneClient {
public:
    // The process's client, built on first use.
    static CWarZoneCloudClient* GetInstance();
    // A client of its own (tests); the process uses GetInstance.
    CWarZoneCloudClient();
    ~CWarZoneCloudClient() override;

    // ---- views --------------------------------------------------------------------------------
    // Every connected war-zone view is served. A disconnect removes only that view and returns
    // once no reply or push is using it any more; the pushes are dropped when the last goes.
    void ConnectWarZoneView(CWarZoneViewPort* pView);
    void DisconnectWarZoneView(CWarZoneViewPort* pView);
    int GetWarZoneViewCount() const;

    // The hot-radar view the radar answers go to: a new one replaces the old; removing
    // forgets the connection whichever view asks (a view being destroyed).
    void ConnectRadarView(CIoViewRadar* pView);
    void DisconnectRadarView(CIoViewRadar* pView);
    bool HasRadarView() const;
    // Hands a radar answer ("ev": the radar, "ev6": its stocks) or, with an empty event, a
    // radar push to the connected view; false when none takes it. Any thread.
    bool ForwardRadarData(const std::string& strEvent, const std::string& strText);

    // ---- stored values (copies) ---------------------------------------------------------------
    T_WarZonePublicConfig GetPublicConfig() const;
    // The sectors parameters; until a view set them their date is today's trading date. With
    // the period "Day1" the copy's time is empty (and so is the requests').
    T_WarZoneSectorsParam GetSectorsParam() const;
    T_WarZonePositionParam GetPositionParam() const;
    T_WarZoneRadarParam GetRadarParam() const;
    T_WarZoneRecord GetWarZoneRecord() const;
    T_WarZoneSectorsResult GetSectorsResult() const;
    T_WarZoneStrategyRecord GetStrategyRecord() const;

    // ---- parameters ---------------------------------------------------------------------------
    // Nothing when the parameters equal the stored ones and bForce is false; else they are
    // stored and, with bSend, their request goes out (collected while batching).
    void SetSectorsParam(const T_WarZoneSectorsParam& Param, bool bSend, bool bForce);
    void SetPositionParam(const T_WarZonePositionParam& Param, bool bSend, bool bForce);
    void SetRadarParam(const T_WarZoneRadarParam& Param, bool bSend, bool bForce);
    // Requests collected between the two go out at EndBatch, each once, in the order they came.
    void BeginBatch();
    void EndBatch();
    bool IsBatching() const { return m_bBatching; }

    // ---- requests -----------------------------------------------------------------------------
    void RequestSectorsConfig();
    // The sectors parameters held now: a view that wants its own in the first request stores
    // them first (SetSectorsParam without sending).
    void RequestSectors();
    void RequestSectorsStocks();
    void RequestPositionStocks();
    // The radar request ("/radars"), then the radar pushes of the parameters' period.
    void RequestRadars();
    // The radar stock request ("/radars/stocks").
    void RequestRadarStocks();
    // Asks for (or drops) the sector and stock signals of the sectors period and the position
    // changes of the first position period, where the parameters are set.
    void SubscribeSectorPush(bool bSubscribe);
    // Asks for (or drops) the radar pushes of the stored period, when the parameters are set.
    void SubscribeRadarPush(bool bSubscribe);

    // Whether a signal of that date, strategy, period and time passes the current sectors
    // parameters (an empty time passes the time test).
    static bool PassesPushFilter(const T_WarZoneSectorsParam& Param, const CString& StrTradeDate,
                                 const CString& StrStrategy, const CString& StrPeriod, const CString& StrTradeTime);
    // Today's trading date of the Shanghai market at the market clock, "YYYY-MM-DD" (the last
    // trading day before today on a closed day).
    CString TodayTradingDate() const;
    // The center manager whose clock tells today (not owned); null: the process's.
    void SetCenterManager(CAbsCenterManager* pCenter) { m_pCenter = pCenter; }

protected:
    void OnEvent(const std::string& strEvent, const std::string& strReply) override;
    void OnWssEvent(int eKind, const std::string& strText) override;

private:
    struct T_ViewLink {
        CWarZoneViewPort* pView = nullptr;
        int iUsers = 0;  // callbacks using the view now
    };
    typedef std::vector<std::shared_ptr<T_ViewLink>> CViewLinks;
    typedef void (CWarZoneCloudClient::*RequestOp)();

    // The stored sectors parameters as GetSectorsParam gives them, with the date last found
    // for today (any thread).
    T_WarZoneSectorsParam StoredSectorsParam() const;
    // Sends a named request with the body; nothing for a name without a path or handler.
    void SendNamed(const std::string& strEvent, const std::string& strBody);
    // Runs a request at once, or collects it while batching.
    void RunOrCollect(RequestOp pfn);
    // The views, marked in use until ReleaseViews.
    CViewLinks UseViews();
    void ReleaseViews(const CViewLinks& aLinks);
    template <class Fn>
    void ForEachView(Fn fn);
    // False (and logged) for a reply that is not JSON or whose code is not 0.
    bool AcceptReply(const std::string& strEvent, const std::string& strReply) const;

    // Reply handlers.
    void OnRadars(const std::string& strText);
    void OnRadarStocks(const std::string& strText);
    void OnSectorsConfig(const std::string& strText);
    void OnSectors(const std::string& strText);
    void OnSectorsStocks(const std::string& strText);
    void OnPositionStocks(const std::string& strText);
    // Push handlers.
    void OnRadarPush(const std::string& strText);
    void OnSectorSignalPush(const std::string& strText);
    void OnStockSignalPush(const std::string& strText);
    void OnPositionPush(const std::string& strText);
    void OnPositionWarnPush(const std::string& strText);

    struct T_Route {
        CString m_StrPath;
        CString m_StrMethod;
    };
    std::map<std::string, T_Route> m_mapRoutes;
    CWarZoneUtensileDspatch<CWarZoneCloudClient, std::string, std::string> m_EventDispatch;
    CWarZoneUtensileDspatch<CWarZoneCloudClient, int, std::string> m_PushDispatch;

    mutable LockSingle m_RecordLock;
    T_WarZoneRecord m_WarZoneRecord;
    mutable LockSingle m_StrategyLock;
    T_WarZoneStrategyRecord m_StrategyRecord;
    mutable LockSingle m_SectorsResultLock;
    T_WarZoneSectorsResult m_SectorsResult;
    mutable LockSingle m_ConfigLock;
    T_WarZonePublicConfig m_PublicConfig;
    mutable LockSingle m_RadarLock;
    T_WarZoneRadarParam m_RadarParam;
    mutable LockSingle m_SectorsParamLock;
    T_WarZoneSectorsParam m_SectorsParam;
    bool m_bSectorsParamSet = false;  // a view stored its own
    mutable CString m_StrDefaultDate;  // today's trading date, until then (found on the UI thread)
    mutable LockSingle m_PositionParamLock;
    T_WarZonePositionParam m_PositionParam;
    mutable LockSingle m_BatchLock;
    std::vector<RequestOp> m_aPendingBatch;
    bool m_bBatching = false;

    std::atomic<CAbsCenterManager*> m_pCenter{nullptr};
    mutable std::mutex m_ViewLock;
    std::condition_variable m_ViewReleased;
    CViewLinks m_aWarZoneViews;
    HWND m_hRadarView = nullptr;  // the connected radar view's window
};

}  // namespace zvq_cloudengine
