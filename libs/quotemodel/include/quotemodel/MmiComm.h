// Request and reply objects exchanged between the views and the center manager.
//
// Every object carries its E_CommType; MmiCast<T>(p) gives the object as T when its type
// is T's (no RTTI needed), and Clone() copies it for a worker thread. Views build requests
// on the stack and hand them to the center manager, which copies what it keeps.
// MmiWriteComm / MmiReadComm carry them as byte frames (MmiStream.h).
#pragma once

#include "quotemodel/GmtTime.h"
#include "quotemodel/HkData.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchKey.h"
#include "quotemodel/MmiStream.h"
#include "quotemodel/QuoteTypes.h"
#include "quotemodel/RealtimeLevel2.h"
#include "quotemodel/RealtimePrice.h"
#include "afxcoll.h"

#include <memory>
#include <vector>

enum E_CommType : int {
    ECTUnknown = 0,

    ECTReqRealtimePrice = 1,
    ECTReqRealtimeTick = 2,
    ECTReqMerchKLine = 3,
    ECTReqSpecificPeriodMerchKLine = 4,
    ECTReqMerchTimeSales = 5,
    ECTReqPublicFile = 6,
    ECTReqReport = 7,
    ECTReqBlockReport = 8,
    ECTReqNewsLandMine = 9,
    ECTReqMarketSnapshot = 10,
    ECTReqRealtimeLevel2 = 11,
    ECTReqMerchSummary = 12,
    ECTReqNoSingleMarketReport = 13,
    ECTReqFiveRiseReport = 14,
    ECTReqNoSingleMarketFiveRiseReport = 15,
    // Hong Kong detail data and linked merchandise.
    ECTReqBroker = 16,
    ECTReqBrokerBuySell = 17,
    ECTReqBrokerInOut = 18,
    ECTReqOddLot = 19,
    ECTReqSpreatTable = 20,
    ECTReqAHsym = 21,
    ECTReqLinkMerch = 22,
    ECTReqLinkMainMerch = 23,
    ECTReqOriginMerchByWarrant = 24,
    ECTReqConditionWarrantNX = 25,
    ECTReqFreeText = 26,
    ECTReqNewsTitleList = 27,
    ECTReqNewsContent = 28,
    ECTReqNewsAddPush = 29,
    ECTReqNewsUpdatePush = 30,
    ECTReqNewsDelPush = 31,

    ECTRespError = 1000,
    ECTRespRealtimePrice = 1001,
    ECTRespRealtimeTick = 1002,
    ECTRespMerchKLine = 1003,
    ECTRespSpecificPeriodMerchKLine = 1004,
    ECTRespMerchTimeSales = 1005,
    ECTRespPublicFile = 1006,
    ECTRespReport = 1007,
    ECTRespBlockReport = 1008,
    ECTRespNewsLandMine = 1009,
    ECTRespMarketSnapshot = 1010,
    ECTRespRealtimeLevel2 = 1011,
    ECTRespMerchSummary = 1012,
    ECTRespNoSingleMarketReport = 1013,
    ECTRespBroker = 1016,
    ECTRespBrokerBuySell = 1017,
    ECTRespBrokerInOut = 1018,
    ECTRespOddLot = 1019,
    ECTRespSpreatTable = 1020,
    ECTRespAHsym = 1021,
    ECTRespLinkMerch = 1022,
    ECTRespLinkMainMerch = 1023,
    ECTRespOriginMerchByWarrant = 1024,
    ECTRespConditionWarrantNX = 1025,
    ECTRespFreeText = 1026,
    ECTRespNewsTitleList = 1027,
    ECTRespNewsContent = 1028,
    ECTRespNewsPushTitle = 1029,  // one title of a column a push registration follows
};

inline bool IsRequestCommType(int e) { return e > ECTUnknown && e < ECTRespError; }
inline bool IsResponseCommType(int e) { return e >= ECTRespError; }
// The reply type of a request type (ECTUnknown for a reply or an unknown type).
inline E_CommType ResponseCommTypeOf(E_CommType e) { return IsRequestCommType(e) ? E_CommType(e + ECTRespError) : ECTUnknown; }

class CMmiCommBase {
public:
    virtual ~CMmiCommBase() = default;

    E_CommType GetCommType() const { return m_eCommType; }
    virtual CMmiCommBase* Clone() const = 0;
    std::unique_ptr<CMmiCommBase> CloneUnique() const { return std::unique_ptr<CMmiCommBase>(Clone()); }
    // A one-line description for traces.
    virtual CString GetSummary() const;

    // Stream form: each class visits its bases' fields, then its own (MmiStream.h). The
    // version goes up when a class appends fields (read with Since).
    virtual void WriteFields(CMmiWriter& s) const { s(m_iCommunicationId); }
    virtual void ReadFields(CMmiReader& s) { s(m_iCommunicationId); }
    virtual void FillFields(CMmiFiller& s)
    {
        s.BeginNames("m_iCommunicationId");
        s(m_iCommunicationId);
        s.EndNames();
    }
    virtual void PrintFields(CMmiPrinter& s) const
    {
        s.BeginNames("m_iCommunicationId");
        s(m_iCommunicationId);
        s.EndNames();
    }
    virtual uint16_t GetStreamVersion() const { return 1; }

    // Request id the center manager gives a request and copies into its replies (-1 none).
    int32_t m_iCommunicationId = -1;

protected:
    explicit CMmiCommBase(E_CommType e) : m_eCommType(e) {}
    CMmiCommBase(const CMmiCommBase&) = default;
    CMmiCommBase& operator=(const CMmiCommBase&) = default;

private:
    E_CommType m_eCommType;
};

// The object as a frame, and back (null for an unknown kind or a damaged frame).
void MmiWriteComm(CMmiWriter& w, const CMmiCommBase& c);
std::unique_ptr<CMmiCommBase> MmiReadComm(CMmiReader& r);
// A default object of a kind (null for a kind the stream does not know), and every such kind.
std::unique_ptr<CMmiCommBase> CreateMmiComm(int iCommType);
std::vector<E_CommType> MmiCommTypes();

// The stream visits of a class's own fields, after those of its base.
#define QUOTEMODEL_MMI_FIELDS(Base, ...)                                      \
public:                                                                        \
    void WriteFields(CMmiWriter& s) const override { Base::WriteFields(s); s(__VA_ARGS__); } \
    void ReadFields(CMmiReader& s) override { Base::ReadFields(s); s(__VA_ARGS__); }         \
    void FillFields(CMmiFiller& s) override { Base::FillFields(s); s.BeginNames(#__VA_ARGS__); s(__VA_ARGS__); s.EndNames(); } \
    void PrintFields(CMmiPrinter& s) const override { Base::PrintFields(s); s.BeginNames(#__VA_ARGS__); s(__VA_ARGS__); s.EndNames(); }

MMI_RECORD(CKLine, s(v.m_TimeCurrent, v.m_fPriceOpen, v.m_fPriceClose, v.m_fPriceAvg, v.m_fPriceHigh, v.m_fPriceLow,
                     v.m_fVolume, v.m_fAmount, v.m_fHold, v.m_usRiseMerchCount, v.m_usFallMerchCount, v.m_uiReserved))
MMI_RECORD(CTick, s(v.m_eTradeKind, v.m_TimeCurrent, v.m_fPrice, v.m_fVolume, v.m_fAmount, v.m_fHold, v.m_dwFlag))
MMI_RECORD(T_PriceVolume, s(v.m_fPrice, v.m_fVolume, v.m_iOrderCount))
MMI_RECORD(CRealtimePrice,
           s(v.m_iMarketId, v.m_StrMerchCode, v.m_TimeCurrent, v.m_fPriceNew, v.m_fPriceOpen, v.m_fPriceHigh, v.m_fPriceLow,
             v.m_fPriceAvg, v.m_fPricePrevClose, v.m_fPricePrevAvg, v.m_fPriceSettle, v.m_fPriceLast, v.m_fPriceLimitUp,
             v.m_fPriceLimitDown, v.m_fVolumeCur, v.m_fVolumeTotal, v.m_fAmountTotal, v.m_fBuyVolume, v.m_fSellVolume,
             v.m_fHoldPrev, v.m_fHoldCur, v.m_fHoldTotal, v.m_fNetOI, v.m_fGrossOI, v.m_fVolumeRate, v.m_fRiseRate,
             v.m_fTradeRate, v.m_fPeRate, v.m_fCapticalFlow, v.m_iSeason, v.m_astBuyPrices, v.m_astSellPrices,
             v.m_StrImbalanceDirection, v.m_fImbalanceQty, v.m_fCasRefPrice, v.m_fCasLowerPrice, v.m_fCasUpperPrice,
             v.m_iVcmStartTime, v.m_iVcmEndTime, v.m_fVcmRefPrice, v.m_fVcmLowerPrice, v.m_fVcmUpperPrice,
             v.m_fIndicativePrice, v.m_fIndicativeVolume))
MMI_RECORD(CLevel2Detail, s(v.m_iValue, v.m_iKind, v.m_dwFlag, v.m_StrText1, v.m_StrText2, v.m_StrText))
MMI_RECORD(CRealtimeLevel2, s(v.m_iMarketId, v.m_StrMerchCode, v.m_aBuyDetails, v.m_aSellDetails))
MMI_RECORD(CMarketSnapshotInfo, s(v.m_iMarketId, v.m_iRiseCount, v.m_iFallCount, v.m_iEqualCount))
MMI_RECORD(T_LandMineTitle, s(v.m_iInfoIndex, v.m_iType, v.m_StrTitle, v.m_StrUrl, v.m_iConLen, v.m_StrUpdateTime, v.m_bContent,
                               v.m_StrContent))
MMI_RECORD(T_NewsInfo, s(v.m_iInfoIndex, v.m_iIndexID, v.m_iChildDataType, v.m_StrTimeUpdate, v.m_StrContent, v.m_StrURL))

template <class T>
T* MmiCast(CMmiCommBase* p) { return p && p->GetCommType() == T::kCommType ? static_cast<T*>(p) : nullptr; }
template <class T>
const T* MmiCast(const CMmiCommBase* p) { return p && p->GetCommType() == T::kCommType ? static_cast<const T*>(p) : nullptr; }

// Base of the objects about one merchandise.
class CMmiMerchCommBase : public CMmiCommBase {
public:
    CMerchKey GetMerchKey() const { return CMerchKey(m_iMarketId, m_StrMerchCode); }
    CString GetSummary() const override;

    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iMarketId, m_StrMerchCode)

protected:
    using CMmiCommBase::CMmiCommBase;
};

#define QUOTEMODEL_MMI_TYPE(Class, Type)                                       \
public:                                                                        \
    static constexpr E_CommType kCommType = Type;                              \
    Class* Clone() const override { return new Class(*this); }

// ---- requests ---------------------------------------------------------------------------

// Realtime prices of one merchandise plus more. Answered by OnVDataRealtimePriceUpdate
// for each; the merchandise are also kept current while a view attends them.
class CMmiReqRealtimePrice : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqRealtimePrice, ECTReqRealtimePrice)
public:
    CMmiReqRealtimePrice() : CMmiMerchCommBase(kCommType) {}
    CString GetSummary() const override;
    // The request's own merchandise first, then m_aMerchMore (entries without a code skipped).
    void GetAllMerchKeys(CArray<CMerchKey, const CMerchKey&>& aKeys) const;

    CArray<CMerchKey, const CMerchKey&> m_aMerchMore;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_aMerchMore)
};

// Adds one merchandise to a request for several (realtime prices, ticks...): the first fills the
// request's own key, the others go to m_aMerchMore.
template <class TReq>
void AddRequestMerch(TReq& Req, const CMerchKey& Key)
{
    if (Req.m_StrMerchCode.IsEmpty()) {
        Req.m_iMarketId = Key.m_iMarketId;
        Req.m_StrMerchCode = Key.m_StrMerchCode;
    } else {
        Req.m_aMerchMore.Add(Key);
    }
}

// Today's ticks of one merchandise plus more (OnVDataRealtimeTickUpdate).
class CMmiReqRealtimeTick : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqRealtimeTick, ECTReqRealtimeTick)
public:
    CMmiReqRealtimeTick() : CMmiMerchCommBase(kCommType) {}
    void GetAllMerchKeys(CArray<CMerchKey, const CMerchKey&>& aKeys) const;

    CArray<CMerchKey, const CMerchKey&> m_aMerchMore;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_aMerchMore)
};

// Bars of one server series (OnVDataMerchKLineUpdate). Kinds:
//   ERTYSpecifyTime: the bars with m_TimeStart <= time <= m_TimeEnd;
//   ERTYFrontCount:  m_iFrontCount bars ending at or before m_TimeSpecify;
//   ERTYBehindCount: m_iCount bars starting at or after m_TimeSpecify.
class CMmiReqMerchKLine : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqMerchKLine, ECTReqMerchKLine)
public:
    CMmiReqMerchKLine() : CMmiMerchCommBase(kCommType) {}
    CString GetSummary() const override;

    E_KLineTypeBase m_eKLineTypeBase = EKTBDay;
    E_ReqTimeType m_eReqTimeType = ERTYFrontCount;
    CGmtTime m_TimeStart;
    CGmtTime m_TimeEnd;
    CGmtTime m_TimeSpecify;
    int32_t m_iFrontCount = 0;
    int32_t m_iCount = 0;
    // 1: keep the series current afterwards (a live last bar); 0: a one-off history fetch.
    BYTE m_byteKeepUpdate = 1;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_eKLineTypeBase, m_eReqTimeType, m_TimeStart, m_TimeEnd, m_TimeSpecify, m_iFrontCount, m_iCount, m_byteKeepUpdate)
};

// Bars of a closed period of one series.
class CMmiReqSpecificPeriodMerchKLine : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqSpecificPeriodMerchKLine, ECTReqSpecificPeriodMerchKLine)
public:
    CMmiReqSpecificPeriodMerchKLine() : CMmiMerchCommBase(kCommType) {}

    E_KLineTypeBase m_eKLineTypeBase = EKTBDay;
    CGmtTime m_TimeStart;
    CGmtTime m_TimeEnd;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_eKLineTypeBase, m_TimeStart, m_TimeEnd)
};

// Deals (OnVDataMerchTimeSalesUpdate); kinds as for bars.
class CMmiReqMerchTimeSales : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqMerchTimeSales, ECTReqMerchTimeSales)
public:
    CMmiReqMerchTimeSales() : CMmiMerchCommBase(kCommType) {}
    CString GetSummary() const override;

    E_ReqTimeType m_eReqTimeType = ERTYSpecifyTime;
    CGmtTime m_TimeStart;
    CGmtTime m_TimeEnd;
    CGmtTime m_TimeSpecify;
    int32_t m_iFrontCount = 0;
    int32_t m_iCount = 0;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_eReqTimeType, m_TimeStart, m_TimeEnd, m_TimeSpecify, m_iFrontCount, m_iCount)
};

// A public file of a merchandise (OnVDataPublicFileUpdate): the ex-rights records
// (EPFTWeight; m_uiCRC32 the checksum of what the asker holds, so an unchanged file
// needs no answer) or the finance record (EPFTF10).
class CMmiReqPublicFile : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqPublicFile, ECTReqPublicFile)
public:
    CMmiReqPublicFile() : CMmiMerchCommBase(kCommType) {}
    CString GetSummary() const override;

    E_PublicFileType m_ePublicFileType = EPFTWeight;
    UINT m_uiCRC32 = 0;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_ePublicFileType, m_uiCRC32)
};

// A page of a market sorted by a field (OnVDataReportUpdate).
class CMmiReqReport : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqReport, ECTReqReport)
public:
    CMmiReqReport() : CMmiCommBase(kCommType) {}
    CString GetSummary() const override;

    int32_t m_iMarketId = -1;
    E_MerchReportField m_eMerchReportField = EMRFRisePercent;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = 3;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iMarketId, m_eMerchReportField, m_bDescSort, m_iStart, m_iCount)
};

// A page of a block sorted by a field (OnVDataReportInBlockUpdate).
class CMmiReqBlockReport : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqBlockReport, ECTReqBlockReport)
public:
    CMmiReqBlockReport() : CMmiCommBase(kCommType) {}
    CString GetSummary() const override;

    int32_t m_iFieldVersion = 36;  // report fields the asker knows (36 line 4, 44 line 5)
    int32_t m_iBlockId = -1;
    E_MerchReportField m_eMerchReportField = EMRFRisePercent;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = 0;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iFieldVersion, m_iBlockId, m_eMerchReportField, m_bDescSort, m_iStart, m_iCount)
};

// Information mines of a merchandise up to a date (OnVDataLandMineUpdate).
class CMmiNewsReqLandMine : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiNewsReqLandMine, ECTReqNewsLandMine)
public:
    CMmiNewsReqLandMine() : CMmiMerchCommBase(kCommType) {}

    int32_t m_iIndexInfo = 4;    // information class
    int32_t m_iCount = 200;      // at most this many items
    int32_t m_iInfoType = 2;     // list kind
    CString m_StrUpdateTime;     // "YYYY-MM-DD 00:00:00": items before this date

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_iIndexInfo, m_iCount, m_iInfoType, m_StrUpdateTime)
};

// The rising, falling and unchanged member counts of a market (OnVDataMarketSnapshotUpdate;
// the counts land in CMarket::m_MarketSnapshotInfo).
class CMmiReqMarketSnapshot : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqMarketSnapshot, ECTReqMarketSnapshot)
public:
    CMmiReqMarketSnapshot() : CMmiCommBase(kCommType) {}

    int32_t m_iMarketId = -1;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iMarketId)
};

// The level-2 queues of a merchandise (OnVDataRealtimeLevel2Update; the queues land in
// CMerch::m_pRealtimeLevel2). Only Hong Kong securities have broker queues.
class CMmiReqRealtimeLevel2 : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqRealtimeLevel2, ECTReqRealtimeLevel2)
public:
    CMmiReqRealtimeLevel2() : CMmiMerchCommBase(kCommType) {}
};

// The summary text of a merchandise (OnVDataMerchSummaryUpdate; the text lands in
// CMerch::m_StrSummary).
class CMmiReqMerchSummary : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqMerchSummary, ECTReqMerchSummary)
public:
    CMmiReqMerchSummary() : CMmiMerchCommBase(kCommType) {}
};

// A page of several markets ranked together by a field (OnVDataReportUpdate with the market id
// -1). m_StrMarketList: market ids separated by ',', "a-b" standing for every market from a to b.
class CMmiReqNoSingleMarketReport : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqNoSingleMarketReport, ECTReqNoSingleMarketReport)
public:
    CMmiReqNoSingleMarketReport() : CMmiCommBase(kCommType) {}

    CString m_StrMarketList;
    E_MerchReportField m_eMerchReportField = EMRFRisePercent;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = 50;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_StrMarketList, m_eMerchReportField, m_bDescSort, m_iStart, m_iCount)
};

// A page of a market ranked by the rise of the last five minutes (answered as CMmiRespReport).
class CMmiReqFiveRiseReport : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqFiveRiseReport, ECTReqFiveRiseReport)
public:
    CMmiReqFiveRiseReport() : CMmiCommBase(kCommType) {}

    int32_t m_iMarketId = -1;
    E_MerchReportField m_eMerchReportField = EMRFField22;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = 10;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iMarketId, m_eMerchReportField, m_bDescSort, m_iStart, m_iCount)
};

// The same over several markets (answered as CMmiRespNoSingleMarketReport).
class CMmiReqNoSingleMarketFiveRiseReport : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqNoSingleMarketFiveRiseReport, ECTReqNoSingleMarketFiveRiseReport)
public:
    CMmiReqNoSingleMarketFiveRiseReport() : CMmiCommBase(kCommType) {}

    CString m_StrMarketList;
    E_MerchReportField m_eMerchReportField = EMRFField22;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = 10;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_StrMarketList, m_eMerchReportField, m_bDescSort, m_iStart, m_iCount)
};

// ---- replies ----------------------------------------------------------------------------

class CMmiRespError : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespError, ECTRespError)
public:
    CMmiRespError() : CMmiCommBase(kCommType) {}
    CString GetSummary() const override;

    E_CommType m_eReqCommType = ECTUnknown;  // type of the failed request
    int32_t m_iErrorCode = 0;
    CString m_StrErrorMsg;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_eReqCommType, m_iErrorCode, m_StrErrorMsg)
};

class CMmiRespRealtimePrice : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespRealtimePrice, ECTRespRealtimePrice)
public:
    CMmiRespRealtimePrice() : CMmiCommBase(kCommType) {}
    CArray<CRealtimePrice, const CRealtimePrice&> m_aRealtimePrices;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_aRealtimePrices)
};

class CMmiRespRealtimeTick : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespRealtimeTick, ECTRespRealtimeTick)
public:
    CMmiRespRealtimeTick() : CMmiMerchCommBase(kCommType) {}
    CArray<CTick, const CTick&> m_aTicks;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_aTicks)
};

class CMmiRespMerchKLine : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespMerchKLine, ECTRespMerchKLine)
public:
    CMmiRespMerchKLine() : CMmiMerchCommBase(kCommType) {}
    CString GetSummary() const override;

    E_KLineTypeBase m_eKLineTypeBase = EKTBDay;
    CArray<CKLine, const CKLine&> m_aKLines;  // oldest first
    BOOL m_bNoMoreHistory = FALSE;            // the first bar is the series' first

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_eKLineTypeBase, m_aKLines, m_bNoMoreHistory)
};

class CMmiRespSpecificPeriodMerchKLine : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespSpecificPeriodMerchKLine, ECTRespSpecificPeriodMerchKLine)
public:
    CMmiRespSpecificPeriodMerchKLine() : CMmiMerchCommBase(kCommType) {}

    E_KLineTypeBase m_eKLineTypeBase = EKTBDay;
    CGmtTime m_TimeStart;
    CGmtTime m_TimeEnd;
    CArray<CKLine, const CKLine&> m_aKLines;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_eKLineTypeBase, m_TimeStart, m_TimeEnd, m_aKLines)
};

class CMmiRespMerchTimeSales : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespMerchTimeSales, ECTRespMerchTimeSales)
public:
    CMmiRespMerchTimeSales() : CMmiMerchCommBase(kCommType) {}
    CArray<CTick, const CTick&> m_aTicks;  // oldest first

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_aTicks)
};

class CMmiRespPublicFile : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespPublicFile, ECTRespPublicFile)
public:
    CMmiRespPublicFile() : CMmiMerchCommBase(kCommType) {}

    E_PublicFileType m_ePublicFileType = EPFTWeight;
    UINT m_uiCRC32 = 0;
    CStringA m_StrData;  // the file (CMerch::ReadWeightDatasFromBuffer, CFinanceDataNew::ProcessData)

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_ePublicFileType, m_uiCRC32, m_StrData)
};

class CMmiRespReport : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespReport, ECTRespReport)
public:
    CMmiRespReport() : CMmiCommBase(kCommType) {}

    int32_t m_iMarketId = -1;
    E_MerchReportField m_eMerchReportField = EMRFRisePercent;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = 0;       // the count asked for
    int32_t m_iTotalCount = 0;  // merchandise in the market
    CArray<CMerchKey, const CMerchKey&> m_aMerchs;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iMarketId, m_eMerchReportField, m_bDescSort, m_iStart, m_iCount, m_iTotalCount, m_aMerchs)
};

class CMmiRespBlockReport : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespBlockReport, ECTRespBlockReport)
public:
    CMmiRespBlockReport() : CMmiCommBase(kCommType) {}

    int32_t m_iBlockId = -1;
    E_MerchReportField m_eMerchReportField = EMRFRisePercent;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = 0;
    int32_t m_iTotalCount = 0;
    CArray<CMerchKey, const CMerchKey&> m_aMerchs;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iBlockId, m_eMerchReportField, m_bDescSort, m_iStart, m_iCount, m_iTotalCount, m_aMerchs)
};

class CMmiNewsRespLandMine : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiNewsRespLandMine, ECTRespNewsLandMine)
public:
    CMmiNewsRespLandMine() : CMmiMerchCommBase(kCommType) {}
    LandMineMap m_mapLandMine;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_mapLandMine)
};

class CMmiRespMarketSnapshot : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespMarketSnapshot, ECTRespMarketSnapshot)
public:
    CMmiRespMarketSnapshot() : CMmiCommBase(kCommType) {}

    CMarketSnapshotInfo m_MarketSnapshotInfo;  // its m_iMarketId is the market asked for

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_MarketSnapshotInfo)
};

class CMmiRespRealtimeLevel2 : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespRealtimeLevel2, ECTRespRealtimeLevel2)
public:
    CMmiRespRealtimeLevel2() : CMmiMerchCommBase(kCommType) {}
    CRealtimeLevel2 m_RealtimeLevel2;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_RealtimeLevel2)
};

class CMmiRespMerchSummary : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespMerchSummary, ECTRespMerchSummary)
public:
    CMmiRespMerchSummary() : CMmiMerchCommBase(kCommType) {}
    CString m_StrSummary;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_StrSummary)
};

class CMmiRespNoSingleMarketReport : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespNoSingleMarketReport, ECTRespNoSingleMarketReport)
public:
    CMmiRespNoSingleMarketReport() : CMmiCommBase(kCommType) {}

    CString m_StrMarketList;
    E_MerchReportField m_eMerchReportField = EMRFRisePercent;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = 0;       // the count asked for
    int32_t m_iTotalCount = 0;  // merchandise in the markets
    CArray<CMerchKey, const CMerchKey&> m_aMerchs;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_StrMarketList, m_eMerchReportField, m_bDescSort, m_iStart, m_iCount, m_iTotalCount, m_aMerchs)
};

// ---- Hong Kong detail data and linked merchandise ---------------------------------------------

// The brokers of an exchange (m_iBreedId, the breed of m_iMarketId). The center manager keeps
// them for its broker look-ups by number and by name.
class CMmiReqBroker : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqBroker, ECTReqBroker)
public:
    CMmiReqBroker() : CMmiCommBase(kCommType) {}

    int32_t m_iBreedId = -1;
    int32_t m_iMarketId = -1;
    int32_t m_iFlag = 0;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iBreedId, m_iMarketId, m_iFlag)
};

class CMmiRespBroker : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespBroker, ECTRespBroker)
public:
    CMmiRespBroker() : CMmiCommBase(kCommType) {}

    int32_t m_iBreedId = -1;
    CBrokerInfoArray m_aBrokers;  // by number; position lists empty

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iBreedId, m_aBrokers)
};

// Where brokers stand in the queues of the merchandise of some markets
// (OnVDataBrokerBuySellUpdate per broker; the lists land in the center manager's broker record).
class CMmiReqBrokerBuySell : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqBrokerBuySell, ECTReqBrokerBuySell)
public:
    CMmiReqBrokerBuySell() : CMmiCommBase(kCommType) {}

    CArray<int32_t, int32_t> m_aBrokers;  // broker numbers
    CArray<int32_t, int32_t> m_aMarkets;  // market ids

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_aBrokers, m_aMarkets)
};

class CMmiRespBrokerBuySell : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespBrokerBuySell, ECTRespBrokerBuySell)
public:
    CMmiRespBrokerBuySell() : CMmiCommBase(kCommType) {}

    CBrokerInfoArray m_aBrokers;  // the known brokers asked for, with their positions

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_aBrokers)
};

// How often each broker bought and sold a merchandise today (OnVDataBrokerInOutUpdate; the
// groups land in CMerch::m_aBrokerIOItems).
class CMmiReqBrokerInOut : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqBrokerInOut, ECTReqBrokerInOut)
public:
    CMmiReqBrokerInOut() : CMmiMerchCommBase(kCommType) {}
};

class CMmiRespBrokerInOut : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespBrokerInOut, ECTRespBrokerInOut)
public:
    CMmiRespBrokerInOut() : CMmiMerchCommBase(kCommType) {}

    CBrokerIOItemArray m_aBrokerIOItems;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_aBrokerIOItems)
};

// The odd-lot orders of a merchandise (OnVDataOddLotUpdate; CMerch::m_aOddLotBuy/Sell).
class CMmiReqOddLot : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqOddLot, ECTReqOddLot)
public:
    CMmiReqOddLot() : CMmiMerchCommBase(kCommType) {}
};

class CMmiRespOddLot : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespOddLot, ECTRespOddLot)
public:
    CMmiRespOddLot() : CMmiMerchCommBase(kCommType) {}

    COddLotArray m_aBuy;   // best price first
    COddLotArray m_aSell;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_aBuy, m_aSell)
};

// The spread table of a market (OnVDataSpreatTableUpdate; the center manager's spread look-up).
class CMmiReqSpreatTable : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqSpreatTable, ECTReqSpreatTable)
public:
    CMmiReqSpreatTable() : CMmiCommBase(kCommType) {}

    int32_t m_iMarketId = -1;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iMarketId)
};

class CMmiRespSpreatTable : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespSpreatTable, ECTRespSpreatTable)
public:
    CMmiRespSpreatTable() : CMmiCommBase(kCommType) {}

    CArray<CSpreadTable, const CSpreadTable&> m_aTables;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_aTables)
};

// The A/H pairs (OnVDataAHsymUpdate after the center manager wrote the pair file).
class CMmiReqAHsym : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqAHsym, ECTReqAHsym)
public:
    CMmiReqAHsym() : CMmiCommBase(kCommType) {}
};

class CMmiRespAHsym : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespAHsym, ECTRespAHsym)
public:
    CMmiRespAHsym() : CMmiCommBase(kCommType) {}

    CAHPairArray m_aPairs;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_aPairs)
};

// The merchandise linked to one (OnVDataLinkMerchUpdate; CMerch::m_aLinkMerchs): a stock's
// warrants and bull/bear contracts, a warrant's underlying.
class CMmiReqLinkMerch : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqLinkMerch, ECTReqLinkMerch)
public:
    CMmiReqLinkMerch() : CMmiMerchCommBase(kCommType) {}
};

class CMmiRespLinkMerch : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespLinkMerch, ECTRespLinkMerch)
public:
    CMmiRespLinkMerch() : CMmiMerchCommBase(kCommType) {}

    CArray<CMerchKey, const CMerchKey&> m_aLinkMerchs;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_aLinkMerchs)
};

// A page of the stocks of a market that have warrants or bull/bear contracts
// (OnVDataLinkMainMerchUpdate(total, page)). m_iSortKey: a report field (E_MerchReportField),
// kLinkMainDefaultSort for the default order (by code).
class CMmiReqLinkMainMerch : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqLinkMainMerch, ECTReqLinkMainMerch)
public:
    enum { kLinkMainDefaultSort = 72 };
    CMmiReqLinkMainMerch() : CMmiCommBase(kCommType) {}

    int32_t m_iMarketId = 2002;
    int32_t m_iSortKey = kLinkMainDefaultSort;
    int32_t m_iSortDirection = 0;  // 1 descending
    int32_t m_iStart = 0;
    int32_t m_iCount = 50;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iMarketId, m_iSortKey, m_iSortDirection, m_iStart, m_iCount)
};

class CMmiRespLinkMainMerch : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespLinkMainMerch, ECTRespLinkMainMerch)
public:
    CMmiRespLinkMainMerch() : CMmiCommBase(kCommType) {}

    int32_t m_iMarketId = -1;
    int32_t m_iSortKey = 0;
    int32_t m_iSortDirection = 0;
    int32_t m_iStart = 0;
    int32_t m_iTotalCount = 0;
    CArray<CMerchKey, const CMerchKey&> m_aMerchs;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iMarketId, m_iSortKey, m_iSortDirection, m_iStart, m_iTotalCount, m_aMerchs)
};

// The underlying of a warrant or bull/bear contract (OnVDataOriginMerchByWarrant).
class CMmiReqOriginMerchByWarrant : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqOriginMerchByWarrant, ECTReqOriginMerchByWarrant)
public:
    CMmiReqOriginMerchByWarrant() : CMmiMerchCommBase(kCommType) {}
};

class CMmiRespOriginMerchByWarrant : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespOriginMerchByWarrant, ECTRespOriginMerchByWarrant)
public:
    CMmiRespOriginMerchByWarrant() : CMmiMerchCommBase(kCommType) {}

    CMerchKey m_OriginKey;  // the underlying

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_OriginKey)
};

// The warrants of an underlying that meet conditions (OnVDataConditionWarrant). Each range is
// upper then lower; a range of 0, 0 does not restrict.
class CMmiReqConditionWarrantNX : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqConditionWarrantNX, ECTReqConditionWarrantNX)
public:
    CMmiReqConditionWarrantNX() : CMmiMerchCommBase(kCommType) {}

    int32_t m_iStart = 1;          // first entry, counted from 1
    int32_t m_iCount = 50;
    int32_t m_iType = 3;           // 1 call, 2 put, 3 both, 5 any
    int32_t m_iGearing = 0;        // 0 any, 1 below 1, 2 1-5, 3 5-10, 4 above 10 (times)
    int32_t m_iEndDate = 0;        // expiry range, yyyymmdd (0: open)
    int32_t m_iStartDate = 0;
    float m_fQuantityUpper = 0;    // outstanding quantity, units
    float m_fQuantityLower = 0;
    float m_afRanges[14] = {};     // strike, outstanding %, conversion ratio, premium %, call price,
                                   // implied volatility %, delta: upper, lower each

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_iStart, m_iCount, m_iType, m_iGearing, m_iEndDate, m_iStartDate,
                          m_fQuantityUpper, m_fQuantityLower, m_afRanges)
};

class CMmiRespConditionWarrantNX : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespConditionWarrantNX, ECTRespConditionWarrantNX)
public:
    CMmiRespConditionWarrantNX() : CMmiMerchCommBase(kCommType) {}

    int32_t m_iTotalCount = 0;
    CArray<CMerchKey, const CMerchKey&> m_aWarrants;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_iTotalCount, m_aWarrants)
};

// The exchange's free text of a merchandise (OnVDataFreeTextUpdate; CMerch::m_StrFreeText).
class CMmiReqFreeText : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiReqFreeText, ECTReqFreeText)
public:
    CMmiReqFreeText() : CMmiMerchCommBase(kCommType) {}
};

class CMmiRespFreeText : public CMmiMerchCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiRespFreeText, ECTRespFreeText)
public:
    CMmiRespFreeText() : CMmiMerchCommBase(kCommType) {}

    CString m_StrFreeText;

    QUOTEMODEL_MMI_FIELDS(CMmiMerchCommBase, m_StrFreeText)
};

// ---- news -------------------------------------------------------------------------------
// News columns: 3 the featured column; the live commentary's column is the center manager's
// GetNewsRequestId.

// Titles of a column, newest first, from position m_iStart (OnVDataNewsTitleUpdate).
class CMmiNewsReqTitleList : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiNewsReqTitleList, ECTReqNewsTitleList)
public:
    CMmiNewsReqTitleList() : CMmiCommBase(kCommType) {}

    int32_t m_iIndexID = 3;
    int32_t m_iStart = 0;
    int32_t m_iCount = 100;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iIndexID, m_iStart, m_iCount)
};

class CMmiNewsRespTitleList : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiNewsRespTitleList, ECTRespNewsTitleList)
public:
    CMmiNewsRespTitleList() : CMmiCommBase(kCommType) {}

    int32_t m_iIndexID = 3;
    CArray<T_NewsInfo, const T_NewsInfo&> m_aNews;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iIndexID, m_aNews)
};

// The content of one news item (OnVDataNewsContentUpdate): text, or a web link; empty for an
// unknown id.
class CMmiNewsReqNewsContent : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiNewsReqNewsContent, ECTReqNewsContent)
public:
    CMmiNewsReqNewsContent() : CMmiCommBase(kCommType) {}

    int32_t m_iInfoIndex = -1;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iInfoIndex)
};

class CMmiNewsRespNewsContent : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiNewsRespNewsContent, ECTRespNewsContent)
public:
    CMmiNewsRespNewsContent() : CMmiCommBase(kCommType) {}

    T_NewsInfo m_News;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_News)
};

// Push registrations of a column: each new title of it is pushed once (OnVDataNewsPushTitle).
// Update renews a registration; Del ends it (column -1: every column).
class CMmmiNewsReqAddPush : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmmiNewsReqAddPush, ECTReqNewsAddPush)
public:
    CMmmiNewsReqAddPush() : CMmiCommBase(kCommType) {}

    int32_t m_iIndexID = 3;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iIndexID)
};

class CMmmiNewsReqUpdatePush : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmmiNewsReqUpdatePush, ECTReqNewsUpdatePush)
public:
    CMmmiNewsReqUpdatePush() : CMmiCommBase(kCommType) {}

    int32_t m_iIndexID = 3;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iIndexID)
};

class CMmmiNewsReqDelPush : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmmiNewsReqDelPush, ECTReqNewsDelPush)
public:
    CMmmiNewsReqDelPush() : CMmiCommBase(kCommType) {}

    int32_t m_iIndexID = -1;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_iIndexID)
};

class CMmiNewsRespPushTitle : public CMmiCommBase {
    QUOTEMODEL_MMI_TYPE(CMmiNewsRespPushTitle, ECTRespNewsPushTitle)
public:
    CMmiNewsRespPushTitle() : CMmiCommBase(kCommType) {}

    T_NewsInfo m_News;

    QUOTEMODEL_MMI_FIELDS(CMmiCommBase, m_News)
};

#undef QUOTEMODEL_MMI_TYPE
#undef QUOTEMODEL_MMI_FIELDS
