// The listener interface of views: how the center manager answers requests and pushes data.
//
// The center manager calls every operation on the UI thread, after it has stored the data in
// the merchandise (CMerch: realtime price, bar series, deals, public files), so a view reads
// what changed from the merchandise it is given. Views override what they need; the bodies
// here are the defaults for listeners that are not views.
#pragma once

#include "quotemodel/MerchData.h"
#include "quotemodel/QuoteTypes.h"
#include "afxcoll.h"
#include "afxstr.h"

#include <cstdint>
#include <map>
#include <vector>

class CMerch;
class CMmiQuotePluginBase;  // plug-in requests and replies (plugquote)

// Which fields of a pushed realtime price changed: bit n is bit (n % 32) of word n / 32, so a
// pointer to the structure is also a plain mask of 32-bit words.
enum E_QuotePushField {
    EQPFPriceNew = 1,
    EQPFPriceOpen = 2,
    EQPFPriceHigh = 3,
    EQPFPriceLow = 4,
    EQPFPriceAvg = 5,
    EQPFPriceSettle = 6,
    EQPFPricePrevClose = 7,
    EQPFPricePrevSettle = 8,
    EQPFVolumeCur = 9,
    EQPFVolumeTotal = 10,
    EQPFAmountTotal = 11,
    EQPFHoldPrev = 12,
    EQPFHoldCur = 13,
    EQPFHoldTotal = 14,
    EQPFVolumeRate = 15,
    EQPFBuyVolume = 16,
    EQPFSellVolume = 17,
    EQPFPriceLast0 = 18,  // 18-22: the five most recent deal prices
    EQPFPeRate = 23,
    EQPFTradeRate = 24,
    EQPFCapticalFlow = 25,
    EQPFRiseRate = 26,
    EQPFCas = 27,         // the closing auction figures (reference, band, imbalance)
    EQPFVcm = 28,         // the volatility-control window, its reference and band
    EQPFIndicative = 29,  // the opening auction's indicative price and volume
    EQPFNetOI = 32,
    EQPFGrossOI = 33,
    EQPFBuyPrice1 = 34,   // best bid, first form
    EQPFSellPrice1 = 35,  // best ask, first form
    // Twelve bits each: levels 0-11 (levels 0-4 at 36-40, 48-52, 72-76, 84-88).
    EQPFBuyPrice0 = 36,        // 36-47: bid prices
    EQPFBuyVolume0 = 48,       // 48-59: bid volumes
    EQPFBuyOrderCount0 = 60,   // 60-71: bid order counts
    EQPFSellPrice0 = 72,       // 72-83: ask prices
    EQPFSellVolume0 = 84,      // 84-95: ask volumes
    EQPFSellOrderCount0 = 96,  // 96-107: ask order counts
    EQPFCount = 128
};

struct T_QuotePushFlag {
    DWORD m_adwFlags[4] = {0, 0, 0, 0};

    void SetBit(int n)
    {
        if (n >= 0 && n < EQPFCount)
            m_adwFlags[n / 32] |= DWORD(1u << (n % 32));
    }
    bool TestBit(int n) const { return n >= 0 && n < EQPFCount && (m_adwFlags[n / 32] >> (n % 32)) & 1u; }
    bool IsEmpty() const { return !(m_adwFlags[0] | m_adwFlags[1] | m_adwFlags[2] | m_adwFlags[3]); }
    void Clear() { m_adwFlags[0] = m_adwFlags[1] = m_adwFlags[2] = m_adwFlags[3] = 0; }
};

typedef CArray<CMerch*, CMerch*> CMerchPtrArray;
typedef CArray<CSmartAttendMerch, const CSmartAttendMerch&> CSmartAttendMerchArray;
typedef CArray<T_AttendMarketData, const T_AttendMarketData&> CAttendMarketDataArray;
typedef CArray<T_NewsInfo, const T_NewsInfo&> CNewsInfoArray;

class CIoViewListner {
public:
    virtual ~CIoViewListner() = default;

    // ---- data updates (1-48) --------------------------------------------------------------
    virtual void OnVDataMarketSnapshotUpdate(int iMarketId) {}
    virtual void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType ePublicFileType) {}
    virtual void OnVDataRealtimePriceUpdate(CMerch* pMerch) {}
    virtual void OnVDataRealtimeLevel2Update(CMerch* pMerch) {}
    virtual void OnVDataRealtimeTickUpdate(CMerch* pMerch) {}
    virtual void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) {}
    virtual void OnVDataMerchCloudDataUpdate(CMerch* pMerch, const CString& StrFormulaName) {}
    // A closed period of bars arrived; the default treats it as a bar update.
    virtual void OnVDataSpecificPeriodMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase)
    {
        OnVDataMerchKLineUpdate(pMerch, dwKLineTypeBase);
    }
    virtual void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag) {}
    virtual void OnVDataRelativeMerchsUpdate() {}
    virtual void OnVDataGeneralNormalUpdate(CMerch* pMerch) {}
    virtual void OnVDataGeneralFinanaceUpdate(CMerch* pMerch) {}
    virtual void OnVDataMerchTrendIndexUpdate(CMerch* pMerch) {}
    virtual void OnVDataMerchAuctionUpdate(CMerch* pMerch) {}
    virtual void OnVDataMerchMinuteBSUpdate(CMerch* pMerch) {}
    virtual void OnVDataClientTradeTimeUpdate() {}
    // Sorted pages: the form with the request id comes first, then the plain form; a listener
    // overrides one of the two.
    virtual void OnVDataReportInBlockUpdate(int iCommunicationId, int iBlockId, E_MerchReportField eField, DWORD bDescSort,
                                            long lStart, long lCount, const CMerchPtrArray& aMerchs) {}
    virtual void OnVDataReportInBlockUpdate(int iBlockId, E_MerchReportField eField, DWORD bDescSort, long lStart, long lCount,
                                            const CMerchPtrArray& aMerchs) {}
    virtual void OnVDataReportUpdate(int iCommunicationId, int iMarketId, E_MerchReportField eField, DWORD bDescSort,
                                     long lStart, long lCount, const CMerchPtrArray& aMerchs) {}
    virtual void OnVDataReportUpdate(int iMarketId, E_MerchReportField eField, DWORD bDescSort, long lStart, long lCount,
                                     const CMerchPtrArray& aMerchs) {}
    virtual void OnVDataReportNoSignleMarketUpdate(int iCommunicationId, const std::map<long, long>& mapMarkets,
                                                   E_MerchReportField eField, DWORD bDescSort, long lStart, long lCount,
                                                   const CMerchPtrArray& aMerchs) {}
    virtual void OnVDataReportNoSignleMarketUpdate(const std::map<long, long>& mapMarkets, E_MerchReportField eField,
                                                   DWORD bDescSort, long lStart, long lCount, const CMerchPtrArray& aMerchs) {}
    virtual void OnVDataLinkMainMerchUpdate(DWORD dwFlag, const CMerchPtrArray& aMerchs) {}
    // The same page with the request it answers (start, sort key, direction), so a list can
    // tell the answer to an older request; by default it goes on to the form above.
    virtual void OnVDataLinkMainMerchPage(int iStart, int iSortKey, int iSortDirection, DWORD dwTotal,
                                          const CMerchPtrArray& aMerchs)
    {
        OnVDataLinkMainMerchUpdate(dwTotal, aMerchs);
    }
    virtual void OnVDataConditionWarrant(int iFlag, const CMerchPtrArray& aMerchs) {}
    virtual void OnVDataOriginMerchByWarrant(CMerch* pOrigin, CMerch* pWarrant) {}  // underlying first
    virtual void OnVDataEconoData(const char* pszData) {}
    virtual void OnVDataStrategyData(const char* pszData) {}
    virtual void OnVDataQueryNewStockInfo(const char* pszData) {}
    // A pushed realtime price with the fields that changed. The center manager calls this for
    // listeners that answer IsNeedRealtimePricePushNotify, OnVDataRealtimePriceUpdate for
    // the others; the default hands the push on as a full update.
    virtual void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) { OnVDataRealtimePriceUpdate(pMerch); }
    virtual void OnVDataOddLotUpdate(CMerch* pMerch) {}
    virtual void OnVDataLinkMerchUpdate(CMerch* pMerch) {}
    virtual void OnVDataFreeTextUpdate(CMerch* pMerch) {}
    virtual void OnVDataMerchSummaryUpdate(CMerch* pMerch) {}
    virtual void OnVDataAHsymUpdate() {}
    virtual void OnVDataSpreatTableUpdate(long lMarketId) {}
    virtual void OnVDataBrokerInOutUpdate(CMerch* pMerch) {}
    virtual void OnVDataBrokerBuySellUpdate(long lBrokerId) {}
    virtual void OnVDataMerchBssUpdate(CMerch* pMerch) {}
    virtual void OnVDataBlockOverViewUpdate(long lBlockId) {}
    virtual void OnVDataBlockHLMerchsUpdate(long lBlockId, DWORD dwFlag, const std::vector<CMerch*>& aMerchs) {}
    virtual void OnVDataVCMUpdate(CMerch* pMerch) {}
    virtual void OnVDataNewsListUpdate() {}
    virtual void OnVDataF10Update() {}
    virtual void OnVDataLandMineUpdate(CMerch* pMerch) {}
    virtual void OnVDataNewsPushTitle(const T_NewsInfo& News) {}
    virtual void OnVDataNewsTitleUpdate(const CNewsInfoArray& aNews) {}
    virtual void OnVDataNewsContentUpdate(const T_NewsInfo& News) {}
    virtual void OnVDataCodeIndexUpdate(const CString& StrCode) {}

    // ---- what the listener wants (49-66) ----------------------------------------------------
    virtual DWORD GetNeedPushDataType() { return 0xFFFFFFFF; }
    virtual BOOL IsAttendData(CMerch* pMerch, E_DataServiceType eDataServiceType) { return TRUE; }
    virtual BOOL IsAttendNews(CMerch* pMerch) { return FALSE; }
    virtual BOOL IsAttendCloudIndexData() { return FALSE; }
    virtual BOOL IsAttendCommReqId(int iCommunicationId) { return FALSE; }
    virtual BOOL IsNowCanReqData() { return TRUE; }
    virtual BOOL IsNeedRealtimePricePushNotify() { return FALSE; }
    virtual BOOL IsAttendBreedOpenClose(int iBreedId) { return FALSE; }
    virtual void OnBreedOpen(int iBreedId, int iMarketId) {}
    virtual void OnBreedClose(int iBreedId, int iMarketId) {}
    virtual void OnVDataForceUpdate() {}
    virtual void ForceUpdateVisibleIoView() { OnVDataForceUpdate(); }
    virtual void OnWeightTypeChange() {}
    // Appends the attended merchandise to aAttends (the center manager gathers all listeners').
    virtual void GetSmartAttendArray(CSmartAttendMerchArray& aAttends) {}
    virtual void GetAttendMarketDataArray(CAttendMarketDataArray& aAttends) { aAttends.RemoveAll(); }
    virtual void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) {}
    virtual BOOL IsPluginDataView() { return FALSE; }
    virtual BOOL IsKindOfReportSelect() { return FALSE; }
};
