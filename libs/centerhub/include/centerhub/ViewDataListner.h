// The listener interface of consumers that are not views (recorders, dialogs, workers'
// owners): replies and pushes as data records, on the UI thread, after the merchandise
// was updated. Each reply carries the request id the center manager gave the request
// (RequestData returns it; -1 for pushes that answer no request).
#pragma once

#include "plugquote/PluginComm.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "afxcoll.h"

class CMerch;

class CViewDataListner {
public:
    virtual ~CViewDataListner() = default;

    // A realtime price: a reply (iCommunicationId of the request) or a push (-1); bPush tells which.
    virtual void OnRealtimePrice(const CRealtimePrice& RealtimePrice, long iCommunicationId, long iReserved, bool bPush) {}
    // All merchandise of one realtime-price request, once their prices are stored.
    virtual void OnRealtimePriceGroup(CMerch* pFirst, int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs) {}
    virtual void OnDataRespMerchKLine(int iCommunicationId, const CMmiRespMerchKLine* pResp) {}
    virtual void OnDataRespMerchTimeSales(int iCommunicationId, const CMmiRespMerchTimeSales* pResp) {}
    // New deals of a merchandise (a reply or a push).
    virtual void OnRealtimeTick(const CMmiRespRealtimeTick* pResp, int iCommunicationId) {}
    virtual void OnDataRespPublicFile(int iCommunicationId, const CMmiRespPublicFile* pResp) {}
    virtual void OnDataRespReport(int iCommunicationId, const CMmiCommBase* pResp) {}  // CMmiRespReport, CMmiRespBlockReport or CMmiRespNoSingleMarketReport
    virtual void OnDataRespError(int iCommunicationId, const CMmiRespError* pResp) {}
    // A plug-in reply (its kind number is GetCommType; the type filter below sees that number).
    virtual void OnDataRespPlugin(int iCommunicationId, const CMmiQuotePluginBase* pResp) {}
    // The indicator values of a merchandise arrived (kept in the plug-in data store).
    virtual void OnVdataMerchBssDataUpdate(int iCommunicationId, CMerch* pMerch) {}
    // Replies of the other types (bars of a period, information mines...).
    virtual void OnDataCommResponse(int iCommunicationId, const CMmiCommBase* pResp) {}
    // Whether the listener wants replies of a type (a reply E_CommType); the default takes all.
    virtual BOOL IsAttendCommType(int iCommType) { return TRUE; }

    // The listener's kind, set by its owner before it registers; kept for the owner.
    int32_t m_iDataListnerType = 0;
};
