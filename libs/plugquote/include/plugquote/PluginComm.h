// Plug-in request and reply objects.
//
// Each object carries its kind number (GetCommType); the replies' numbers are those the views
// test in OnVDataPluginResp. PluginCast<T>(p) gives the object as T when its kind is T's.
// PluginWriteComm / PluginReadComm carry them as byte frames (quotemodel/MmiStream.h).
#pragma once

#include "quotemodel/MerchKey.h"
#include "quotemodel/MmiStream.h"
#include "afxcoll.h"
#include "afxstr.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

enum E_PluginCommType : int {
    EPCTUnknown = 0,

    // replies (the numbers the views test)
    EPCTRespMerchIndex = 4,
    EPCTRespLogicBlock = 6,
    EPCTRespMerchSort = 8,
    EPCTRespBlockSort = 10,
    EPCTRespMainMonitor = 12,
    EPCTRespTickEx = 14,
    EPCTRespTickExList = 16,
    EPCTRespMerchIndexPush = 18,
    EPCTRespMainMonitorPush = 22,
    EPCTRespPeriodTickEx = 26,
    EPCTRespMerchPeriodTickEx1 = 32,  // period statistics of 1, 3, 5 and 10 days
    EPCTRespPeriodMerchSort = 34,
    EPCTRespCustomMerchSort = 78,
    EPCTRespMerchPeriodTickEx3 = 38,
    EPCTRespMerchPeriodTickEx5 = 39,
    EPCTRespMerchPeriodTickEx10 = 40,
    EPCTRespShortMonitor = 10004,
    EPCTRespShortMonitorPush = 10006,
    EPCTRespShortMonitorReset = 10007,
    EPCTRespMainMasukura = 10015,
    EPCTRespMainMasukuraPush = 10017,
    EPCTRespGeneralNormal = 10041,
    EPCTRespGeneralNormalPush = 10042,
    EPCTRespMerchTrendIndex = 10043,
    EPCTRespMerchTrendIndexPush = 10044,
    EPCTRespMerchAution = 10045,
    EPCTRespGeneralFinance = 10047,
    EPCTRespFundHold = 10049,
    EPCTRespMerchBss = 10051,
    EPCTRespMerchSortByDate = 10063,
    EPCTRespDKMoney = 10009,
    EPCTRespLogicBlockPush = 10023,
    EPCTRespChooseStock = 10025,
    EPCTRespChooseStockPush = 10026,
    EPCTRespChooseStockStatus = 10027,
    EPCTRespDapanState = 10101,

    // requests
    EPCTReqMerchIndex = 30001,
    EPCTReqMerchSort = 30002,
    EPCTReqTickEx = 30003,
    EPCTReqHistoryTickEx = 30004,
    EPCTReqPeriodMerchSort = 30005,
    EPCTReqBlockSort = 30006,
    EPCTReqDKMoney = 30007,
    EPCTReqMainMonitor = 30008,
    EPCTReqShortMonitor = 30009,
    EPCTReqMainMasukura = 30010,
    EPCTReqPeriodTickEx = 30011,
    EPCTReqCustomMerchSort = 30012,
    EPCTReqMerchSortByDate = 30013,
    EPCTReqLogicBlock = 30014,
    EPCTReqMerchTrendIndex = 30015,
    EPCTReqAddPushMerchTrendIndex = 30016,
    EPCTReqGeneralFinance = 30017,
    EPCTReqGeneralNormal = 30018,
    EPCTReqGeneralNormalByIndex = 30019,
    EPCTReqAddPushGeneralNormal = 30020,
    EPCTReqMerchAution = 30021,
    EPCTReqMerchBss = 30022,
    EPCTReqFundHold = 30023,
    EPCTReqChooseStock = 30024,
    EPCTReqAddPushChooseStock = 30025,
    EPCTReqChooseStockStatus = 30026,
    EPCTReqPushPlugInMerchData = 30027,
    EPCTReqRemovePushPlugInMerchData = 30028,
    EPCTReqDapanState = 30101,
};

inline bool IsPluginRequestType(int e) { return e > 30000; }

// Failure codes of a reply (m_iErrorCode).
enum E_PluginError : int {
    EPENone = 0,
    EPEUnknownMerch = 1,  // none of the asked merchandise exists
    EPEUnknownScope = 2,  // no market or block with the asked key
    EPEUnknownKey = 3,    // a sort key the market cannot rank by
    EPENoData = 4,        // the market keeps no such data for the merchandise (no deals of the day kept)
    EPEUnknownPeriod = 5, // a period the market keeps no statistics for
};

class CMmiQuotePluginBase {
public:
    virtual ~CMmiQuotePluginBase() = default;

    int GetCommType() const { return m_eCommType; }
    virtual CMmiQuotePluginBase* Clone() const = 0;
    std::unique_ptr<CMmiQuotePluginBase> CloneUnique() const { return std::unique_ptr<CMmiQuotePluginBase>(Clone()); }
    virtual CString GetSummary() const;

    // Stream form: each class visits its bases' fields, then its own (quotemodel/MmiStream.h).
    virtual void WriteFields(CMmiWriter& s) const { s(m_iCommunicationId, m_iErrorCode); }
    virtual void ReadFields(CMmiReader& s) { s(m_iCommunicationId, m_iErrorCode); }
    virtual void FillFields(CMmiFiller& s)
    {
        s.BeginNames("m_iCommunicationId, m_iErrorCode");
        s(m_iCommunicationId, m_iErrorCode);
        s.EndNames();
    }
    virtual void PrintFields(CMmiPrinter& s) const
    {
        s.BeginNames("m_iCommunicationId, m_iErrorCode");
        s(m_iCommunicationId, m_iErrorCode);
        s.EndNames();
    }
    virtual uint16_t GetStreamVersion() const { return 1; }

    // Request id the center manager gives a request and copies into its replies (-1 none).
    int32_t m_iCommunicationId = -1;
    // Replies: 0, or an E_PluginError (then the reply holds no records).
    int32_t m_iErrorCode = EPENone;

protected:
    explicit CMmiQuotePluginBase(E_PluginCommType e) : m_eCommType(e) {}
    // Replies that come in several kinds (an answer and its pushes) choose theirs.
    void SetCommType(E_PluginCommType e) { m_eCommType = e; }
    CMmiQuotePluginBase(const CMmiQuotePluginBase&) = default;
    CMmiQuotePluginBase& operator=(const CMmiQuotePluginBase&) = default;

private:
    E_PluginCommType m_eCommType;
};

// The object as a frame, and back (null for an unknown kind or a damaged frame).
void PluginWriteComm(CMmiWriter& w, const CMmiQuotePluginBase& c);
std::unique_ptr<CMmiQuotePluginBase> PluginReadComm(CMmiReader& r);
// A default object of a kind (null for a kind the stream does not know), and every such kind.
std::unique_ptr<CMmiQuotePluginBase> CreatePluginComm(int iCommType);
std::vector<int> PluginCommTypes();

// The stream visits of a class's own fields, after those of its base.
#define PLUGQUOTE_FIELDS(Base, ...)                                            \
public:                                                                        \
    void WriteFields(CMmiWriter& s) const override { Base::WriteFields(s); s(__VA_ARGS__); } \
    void ReadFields(CMmiReader& s) override { Base::ReadFields(s); s(__VA_ARGS__); }         \
    void FillFields(CMmiFiller& s) override { Base::FillFields(s); s.BeginNames(#__VA_ARGS__); s(__VA_ARGS__); s.EndNames(); } \
    void PrintFields(CMmiPrinter& s) const override { Base::PrintFields(s); s.BeginNames(#__VA_ARGS__); s(__VA_ARGS__); s.EndNames(); }

template <class T>
T* PluginCast(CMmiQuotePluginBase* p) { return p && T::IsCommType(p->GetCommType()) ? static_cast<T*>(p) : nullptr; }
template <class T>
const T* PluginCast(const CMmiQuotePluginBase* p) { return p && T::IsCommType(p->GetCommType()) ? static_cast<const T*>(p) : nullptr; }

// A further merchandise of a request.
struct CPluginMerchKey {
    CPluginMerchKey() = default;
    CPluginMerchKey(int32_t iMarketId, const CString& StrCode) : m_iMarketId(iMarketId), m_StrMerchCode(StrCode) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
};
typedef CArray<CPluginMerchKey, const CPluginMerchKey&> CPluginMerchKeyArray;

// Adds one merchandise to a plug-in request for several: the first fills the request's own
// key, the others go to its m_aMerchMore.
template <class TReq>
void AddPluginRequestMerch(TReq& Req, int32_t iMarketId, const CString& StrCode)
{
    if (Req.m_StrMerchCode.IsEmpty()) {
        Req.m_iMarketId = iMarketId;
        Req.m_StrMerchCode = StrCode;
    } else {
        Req.m_aMerchMore.Add(CPluginMerchKey(iMarketId, StrCode));
    }
}
MMI_RECORD(CPluginMerchKey, s(v.m_iMarketId, v.m_StrMerchCode))

#define PLUGQUOTE_TYPE(Class, Type)                                            \
public:                                                                        \
    static constexpr E_PluginCommType kCommType = Type;                        \
    static bool IsCommType(int e) { return e == kCommType; }                   \
    Class* Clone() const override { return new Class(*this); }

// A reply class answering in several kinds: kinds lists them, the first is the default.
#define PLUGQUOTE_KINDS(Class, First, ...)                                     \
public:                                                                        \
    static constexpr E_PluginCommType kCommType = First;                       \
    static bool IsCommType(int e)                                              \
    {                                                                          \
        for (E_PluginCommType k : {First, __VA_ARGS__})                        \
            if (e == k)                                                        \
                return true;                                                   \
        return false;                                                          \
    }                                                                          \
    void SetKind(E_PluginCommType e) { if (IsCommType(e)) SetCommType(e); }    \
    Class* Clone() const override { return new Class(*this); }

// ---- index values -----------------------------------------------------------------------

// Index values of the merchandise of a list: its own market and code first, then m_aMerchMore.
class CMmiReqMerchIndex : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqMerchIndex, EPCTReqMerchIndex)
public:
    CMmiReqMerchIndex() : CMmiQuotePluginBase(kCommType) {}
    CString GetSummary() const override;

    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    int32_t m_iIndexSetId = -1;  // the asker's set; copied into the reply
    CPluginMerchKeyArray m_aMerchMore;

    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode, m_iIndexSetId, m_aMerchMore)
};

// The index values of one merchandise. Values, in order:
//  0 trend signal (1 above the day's average price, -1 below, 0 level or no deal yet)
//  1 day signal (1 above the open, -1 below, 0)
//  2 change %, 3 amplitude %, 4 buy-side share of the volume %, 5 bid/ask order imbalance %,
//  6 position in the day's range % (0 at the low, 100 at the high), 7 last vs average %,
//  8 last vs open %, 9 turnover % of the tradable shares (0 for merchandise without shares),
//  10-14 bid volumes of levels 1-5, 15-19 ask volumes of levels 1-5, 20 deals so far,
//  21 volume, 22 amount, 23 current volume, 24 open interest, 25 open interest change,
//  26 main-force net ratio % (net buy-side over total volume).
enum { kMerchIndexValueCount = 27 };
struct T_MerchIndexItem {
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    float m_aValues[kMerchIndexValueCount] = {};
};
MMI_RECORD(T_MerchIndexItem, s(v.m_iMarketId, v.m_StrMerchCode, v.m_aValues))

class CMmiRespMerchIndex : public CMmiQuotePluginBase {
    PLUGQUOTE_KINDS(CMmiRespMerchIndex, EPCTRespMerchIndex, EPCTRespMerchIndexPush)
public:
    CMmiRespMerchIndex() : CMmiQuotePluginBase(kCommType) {}
    CString GetSummary() const override;

    int32_t m_iIndexSetId = -1;
    CArray<T_MerchIndexItem, const T_MerchIndexItem&> m_aItems;  // in the request's order; unknown ones left out

    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iIndexSetId, m_aItems)
};

// ---- sorting ----------------------------------------------------------------------------

// Sort keys of CMmiReqMerchSort.
enum E_PluginSortKey : int {
    EPSKSignal1 = 132,    // index value 0, then change %
    EPSKSignal2 = 133,    // index value 1, then change %
    EPSKNone = 135,       // no key
};

// A page of a market or block (m_iMarketKey: a block id or a market id; -1 every merchandise)
// sorted by a plug-in key.
class CMmiReqMerchSort : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqMerchSort, EPCTReqMerchSort)
public:
    CMmiReqMerchSort() : CMmiQuotePluginBase(kCommType) {}
    CString GetSummary() const override;

    int32_t m_iMarketKey = -1;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = -1;  // -1: to the end
    int32_t m_iSortKey = EPSKNone;

    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketKey, m_bDescSort, m_iStart, m_iCount, m_iSortKey)
};

class CMmiRespMerchSort : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespMerchSort, EPCTRespMerchSort)
public:
    CMmiRespMerchSort() : CMmiQuotePluginBase(kCommType) {}
    CString GetSummary() const override;

    int32_t m_iMarketKey = -1;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = -1;
    int32_t m_iSortKey = EPSKNone;
    int32_t m_iTotalCount = 0;  // merchandise in the market or block
    CArray<CMerchKey, const CMerchKey&> m_aMerchs;

    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketKey, m_bDescSort, m_iStart, m_iCount, m_iSortKey, m_iTotalCount, m_aMerchs)
};

// ---- extended tick statistics --------------------------------------------------------------

// The deal statistics of a merchandise over a day or a period: deals are classed by their
// amount (super-large from 1 000 000 yuan, large from 200 000, medium from 40 000, small below)
// and by their side (a deal at the ask is bought, at the bid sold; neither side is left out).
// Values, numbered 1 to 28, are floats except value 27:
//  1-8   bought and sold volume of super-large, large, medium, small deals (bought first)
//  9-10  bought and sold volume of medium and small deals together
//  11-18 bought and sold amount of the four classes (bought first)
//  19-20 bought and sold amount in all
//  21    amount per deal, 22 volume per deal, 23 net amount of super-large and large deals
//  24-25 turnover of super-large and large deals (their volume over the tradable shares, a
//        fraction; 0 for merchandise without shares), 26 volume of all deals
//  27    number of deals (an integer), 28 share of the amount that was bought (a fraction)
enum { kTickExValueCount = 28 };
struct T_TickEx {
    int32_t m_iMarketId = INT32_MIN;  // unset
    CString m_StrMerchCode;
    uint32_t m_auWords[kTickExValueCount] = {};  // the values as the wire carries them

    float Value(int k) const;  // k 1..28
    void SetValue(int k, float f);
    int32_t IntValue(int k) const;
    void SetIntValue(int k, int32_t i);
};
typedef CArray<T_TickEx, const T_TickEx&> CTickExArray;
MMI_RECORD(T_TickEx, s(v.m_iMarketId, v.m_StrMerchCode, v.m_auWords))

// The day's statistics of a merchandise so far (reply 14).
class CMmiReqTickEx : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqTickEx, EPCTReqTickEx)
public:
    CMmiReqTickEx() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;

    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode)
};

class CMmiRespTickEx : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespTickEx, EPCTRespTickEx)
public:
    CMmiRespTickEx() : CMmiQuotePluginBase(kCommType) {}
    CTickExArray m_aTickEx;  // the merchandise's record first

    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_aTickEx)
};

// The statistics of each of the last days of a merchandise, today included (reply 16).
class CMmiReqHistoryTickEx : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqHistoryTickEx, EPCTReqHistoryTickEx)
public:
    CMmiReqHistoryTickEx() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    int32_t m_iDays = 5;

    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode, m_iDays)
};

// One record per day, newest first: record 0 is today's, the same figures a reply 14 or a push
// of the day's statistics carries, so that they can take its place.
class CMmiRespTickExList : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespTickExList, EPCTRespTickExList)
public:
    CMmiRespTickExList() : CMmiQuotePluginBase(kCommType) {}
    CTickExArray m_aTickEx;             // newest first
    CArray<int32_t, int32_t> m_aDates;  // per record, YYYYMMDD of its day

    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_aTickEx, m_aDates)
};

// The statistics over a period of days, and the pushes of the period statistics (reply 26).
class CMmiRespPeriodTickEx : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespPeriodTickEx, EPCTRespPeriodTickEx)
public:
    CMmiRespPeriodTickEx() : CMmiQuotePluginBase(kCommType) {}
    BYTE m_bytePeriod = 0;       // days the records cover each (0: one record per day)
    CTickExArray m_aTickEx;      // oldest first
    CArray<int32_t, int32_t> m_aDates;  // per record, YYYYMMDD of its (last) day

    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_bytePeriod, m_aTickEx, m_aDates)
};

// ---- market state ----------------------------------------------------------------------------

// The state of the broad market (the Shanghai composite index) on its last trading day, today
// once it traded, for the tool-bar buttons.
class CMmiReqDapanState : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqDapanState, EPCTReqDapanState)
public:
    CMmiReqDapanState() : CMmiQuotePluginBase(kCommType) {}
};

// Market states by the index's change today.
enum E_DapanState : int {
    EDSStrongFall = 0,  // -1 % or lower
    EDSFall = 1,
    EDSLevel = 2,
    EDSRise = 3,
    EDSStrongRise = 4,  // +1 % or higher
    EDSNone = 5,        // no state known
};

class CMmiRespDapanState : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespDapanState, EPCTRespDapanState)
public:
    CMmiRespDapanState() : CMmiQuotePluginBase(kCommType) {}

    int32_t m_iMarketId = -1;  // the index's
    int32_t m_iDate = 0;       // trading day, YYYYMMDD
    int32_t m_iState = EDSNone;
    float m_fChangePercent = 0;

    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_iDate, m_iState, m_fChangePercent)
};

// ---- several-kind replies -------------------------------------------------------------------


// A merchandise of a request with a number in front (the monitors' scope numbers).
struct T_PluginNumberedKey {
    int32_t m_iNumber = 0;
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
};
typedef CArray<T_PluginNumberedKey, const T_PluginNumberedKey&> CPluginNumberedKeyArray;
MMI_RECORD(T_PluginNumberedKey, s(v.m_iNumber, v.m_iMarketId, v.m_StrMerchCode))

// ---- period statistics ----------------------------------------------------------------------

// Periods of the period statistics, in trading days.
inline bool IsStatisticPeriod(int iDays) { return iDays == 1 || iDays == 3 || iDays == 5 || iDays == 10; }

// Sort fields of the period sort: a value of T_TickEx (fields 101-118 the values 1-18, and the
// further ones named) or a figure made of two (net amounts and the net super-large volume).
// 135 is no field.
enum E_PeriodSortField : int {
    EPSFValueFirst = 101,  // 101-118: value 1-18
    EPSFValueLast = 118,
    EPSFNetAmountSuper = 119, EPSFNetAmountLarge, EPSFNetAmountMedium, EPSFNetAmountSmall,  // 11-12 ... 17-18
    EPSFBoughtAmount = 123,  // value 19
    EPSFSoldAmount = 124,    // value 20
    EPSFTurnoverSuper = 125, // value 24
    EPSFTurnoverLarge = 126, // value 25
    EPSFAmountPerDeal = 129, // value 21
    EPSFDealCount = 128,     // value 27
    EPSFVolumePerDeal = 130, // value 22
    EPSFBoughtShare = 131,   // value 28
    EPSFNetVolumeSuper = 134,  // value 1 - value 2
    EPSFNone = 135,
};
// The figure of a record a period sort ranks by; false for a field that is none of the above.
bool PeriodSortValue(const T_TickEx& t, int iSortField, float& fValue);

// Merchandise ranked by a figure of their deal statistics over the last 1, 3, 5 or 10 trading
// days (reply 34). The scope is a block id or a market id as text ("-1" every merchandise).
class CMmiReqPeriodMerchSort : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqPeriodMerchSort, EPCTReqPeriodMerchSort)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_StrBlockId, m_bDescSort, m_iStart, m_iCount, m_bytePeriod, m_iSortField)
    CMmiReqPeriodMerchSort() : CMmiQuotePluginBase(kCommType) {}
    CString m_StrBlockId = L"-1";
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = 0;  // -1: to the end
    BYTE m_bytePeriod = 1;
    int32_t m_iSortField = EPSFNone;
};

class CMmiRespPeriodMerchSort : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespPeriodMerchSort, EPCTRespPeriodMerchSort)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_StrBlockId, m_bDescSort, m_iStart, m_iCount, m_bytePeriod, m_iSortField, m_iTotalCount, m_aMerchs)
    CMmiRespPeriodMerchSort() : CMmiQuotePluginBase(kCommType) {}
    CString m_StrBlockId;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = 0;
    BYTE m_bytePeriod = 1;
    int32_t m_iSortField = EPSFNone;
    int32_t m_iTotalCount = 0;
    CArray<CMerchKey, const CMerchKey&> m_aMerchs;
};

struct CPeriodMerchKey {
    CPeriodMerchKey() = default;
    CPeriodMerchKey(int32_t iMarketId, const CString& StrCode, BYTE bytePeriod)
        : m_iMarketId(iMarketId), m_StrMerchCode(StrCode), m_bytePeriod(bytePeriod) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    BYTE m_bytePeriod = 1;
};
MMI_RECORD(CPeriodMerchKey, s(v.m_iMarketId, v.m_StrMerchCode, v.m_bytePeriod))

// The deal statistics of merchandise over their period, summed over its trading days
// (replies 32, 38, 39, 40 for the periods 1, 3, 5, 10, by the request's own period).
class CMmiReqPeriodTickEx : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqPeriodTickEx, EPCTReqPeriodTickEx)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode, m_bytePeriod, m_aMerchMore)
    CMmiReqPeriodTickEx() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    BYTE m_bytePeriod = 1;
    CArray<CPeriodMerchKey, const CPeriodMerchKey&> m_aMerchMore;
};

// The reply kind of the period statistics of a period (32 for an unknown one).
E_PluginCommType MerchPeriodTickExKind(int iPeriod);

class CMmiRespMerchPeriodTickEx : public CMmiQuotePluginBase {
    PLUGQUOTE_KINDS(CMmiRespMerchPeriodTickEx, EPCTRespMerchPeriodTickEx1, EPCTRespMerchPeriodTickEx3,
                    EPCTRespMerchPeriodTickEx5, EPCTRespMerchPeriodTickEx10)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_bytePeriod, m_aTickEx)
    CMmiRespMerchPeriodTickEx() : CMmiQuotePluginBase(kCommType) {}
    BYTE m_bytePeriod = 1;
    CTickExArray m_aTickEx;  // in the request's order; unknown merchandise left out
};

// ---- blocks ---------------------------------------------------------------------------------

// The figures of a block computed from its members (the block list's columns).
struct T_LogicBlock {
    int32_t m_iBlockId = -1;
    float m_fRisePercent = 0;    // members' change %, weighted by their tradable value
    float m_fAmplitude = 0;      // members' amplitude %, same weights
    float m_fTurnover = 0;       // volume over tradable shares of the members (a fraction)
    float m_fVolume = 0;
    float m_fAmount = 0;
    int32_t m_iRiseCount = 0;
    int32_t m_iFallCount = 0;
    int32_t m_iTradedCount = 0;  // members with deals today
    CString m_StrLeadName;       // the member rising most (its name), empty before any deal
    int32_t m_iLeadMarketId = -1;
    CString m_StrLeadCode;
    float m_fLeadRise = 0;
    float m_fRiseRatio = 0;      // rising over traded members
    float m_fNetBuyRatio = 0;    // bought minus sold volume over the volume
};
MMI_RECORD(T_LogicBlock, s(v.m_iBlockId, v.m_fRisePercent, v.m_fAmplitude, v.m_fTurnover, v.m_fVolume, v.m_fAmount,
                          v.m_iRiseCount, v.m_iFallCount, v.m_iTradedCount, v.m_StrLeadName, v.m_iLeadMarketId,
                          v.m_StrLeadCode, v.m_fLeadRise, v.m_fRiseRatio, v.m_fNetBuyRatio))

// Block figures of a block and further ones (reply 6).
class CMmiReqLogicBlock : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqLogicBlock, EPCTReqLogicBlock)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iBlockId, m_aBlockIds)
    CMmiReqLogicBlock() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iBlockId = -1;
    CArray<int32_t, int32_t> m_aBlockIds;
};

class CMmiRespLogicBlock : public CMmiQuotePluginBase {
    PLUGQUOTE_KINDS(CMmiRespLogicBlock, EPCTRespLogicBlock, EPCTRespLogicBlockPush)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_aLogicBlocks)
    CMmiRespLogicBlock() : CMmiQuotePluginBase(kCommType) {}
    CArray<T_LogicBlock, const T_LogicBlock&> m_aLogicBlocks;  // request order; unknown ids left out
};

// Sort fields of the block sort (the block list's sortable columns).
enum E_BlockSort : int {
    EBSRisePercent = 0,
    EBSAmplitude,
    EBSTurnover,
    EBSVolume,
    EBSAmount,
    EBSRiseCount,
    EBSFallCount,
    EBSLeadRise,
    EBSRiseRatio,
    EBSNetBuyRatio,
    EBSCount
};
// The figure a block sort ranks by (false for an unknown field).
bool BlockSortValue(const T_LogicBlock& b, int iSortField, float& fValue);

// The blocks of a block collection in the order of a figure (reply 10).
class CMmiReqBlockSort : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqBlockSort, EPCTReqBlockSort)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iCollectionId, m_bDescSort, m_iStart, m_iCount, m_iSortField)
    CMmiReqBlockSort() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iCollectionId = -1;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = -1;  // -1: all
    int32_t m_iSortField = EBSRisePercent;
};

class CMmiRespBlockSort : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespBlockSort, EPCTRespBlockSort)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iCollectionId, m_bDescSort, m_iStart, m_iCount, m_iSortField, m_aBlockIds)
    CMmiRespBlockSort() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iCollectionId = -1;
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = -1;
    int32_t m_iSortField = EBSRisePercent;
    CArray<int32_t, int32_t> m_aBlockIds;
};

// ---- money flows ----------------------------------------------------------------------------

// Long and short money of a merchandise today: the amount bought at the ask and sold at the bid
// (reply 10009).
class CMmiReqDKMoney : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqDKMoney, EPCTReqDKMoney)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode, m_iFlag)
    CMmiReqDKMoney() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    int32_t m_iFlag = 2;
};

class CMmiRespDKMoney : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespDKMoney, EPCTRespDKMoney)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode, m_fLongAmount, m_fShortAmount, m_fLongPercent, m_fShortPercent)
    CMmiRespDKMoney() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    float m_fLongAmount = 0, m_fShortAmount = 0;
    float m_fLongPercent = 0, m_fShortPercent = 0;  // 0 to 100
};

// Scope numbers of the monitors' requests.
enum E_MonitorScope : int {
    EMSMerchs = 10,      // the merchandise of the request (its own and its list)
    EMSUserMerchs = 20,  // the same
    EMSMarket = 100,     // the market (or system block) with the id in the market field
    EMSBlock = 170,      // the block with the id in the market field
};

// A main-force deal: one of at least 1 000 000 yuan.
struct T_MainMonitorNode {
    int32_t m_iTime = 0;  // UTC seconds
    float m_fPrice = 0;
    float m_fVolume = 0;
    char m_cKind = 0;     // 'A' bought at the ask, 'B' sold at the bid
};
MMI_RECORD(T_MainMonitorNode, s(v.m_iTime, v.m_fPrice, v.m_fVolume, v.m_cKind))
struct T_MainMonitorItem {
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    std::vector<T_MainMonitorNode> m_aNodes;  // oldest first
};
MMI_RECORD(T_MainMonitorItem, s(v.m_iMarketId, v.m_StrMerchCode, v.m_aNodes))

// The day's main-force deals of a scope (reply 12; pushed new ones: 22).
class CMmiReqMainMonitor : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqMainMonitor, EPCTReqMainMonitor)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iNumber, m_iMarketId, m_StrMerchCode, m_aMerchMore)
    CMmiReqMainMonitor() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iNumber = EMSMarket;
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    CPluginNumberedKeyArray m_aMerchMore;
};

class CMmiRespMainMonitor : public CMmiQuotePluginBase {
    PLUGQUOTE_KINDS(CMmiRespMainMonitor, EPCTRespMainMonitor, EPCTRespMainMonitorPush)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_aItems)
    CMmiRespMainMonitor() : CMmiQuotePluginBase(kCommType) {}
    std::vector<T_MainMonitorItem> m_aItems;  // merchandise with deals only
};

// A short-term signal of a merchandise.
enum E_ShortMonitorKind : int {
    ESMKHugeTrade = 0,  // a deal of more than 5 000 000 yuan
    ESMKBigOrder = 1,   // a deal of more than 1 000 000 yuan
    ESMKFastMove = 2,   // the price moved 2 % or more within five minutes
};
struct T_ShortMonitorEvent {
    int32_t m_iTime = 0;
    float m_fPrice = 0;
    float m_fVolume = 0;
    uint8_t m_uDirection = 0;  // non-zero a sell
    uint8_t m_uKind = 0;       // E_ShortMonitorKind
    float m_fRise = 0;         // % against the previous close (fast moves: over the five minutes)
};
MMI_RECORD(T_ShortMonitorEvent, s(v.m_iTime, v.m_fPrice, v.m_fVolume, v.m_uDirection, v.m_uKind, v.m_fRise))
struct T_ShortMonitorItem {
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    std::vector<T_ShortMonitorEvent> m_aEvents;  // oldest first
};
MMI_RECORD(T_ShortMonitorItem, s(v.m_iMarketId, v.m_StrMerchCode, v.m_aEvents))

// The day's short-term signals of merchandise (reply 10004; pushed new ones 10006; a new
// trading day 10007).
class CMmiReqShortMonitor : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqShortMonitor, EPCTReqShortMonitor)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iNumber, m_iMarketId, m_StrMerchCode, m_aMerchMore)
    CMmiReqShortMonitor() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iNumber = EMSMerchs;
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    CPluginNumberedKeyArray m_aMerchMore;
};

class CMmiRespShortMonitor : public CMmiQuotePluginBase {
    PLUGQUOTE_KINDS(CMmiRespShortMonitor, EPCTRespShortMonitor, EPCTRespShortMonitorPush, EPCTRespShortMonitorReset)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_aItems)
    CMmiRespShortMonitor() : CMmiQuotePluginBase(kCommType) {}
    std::vector<T_ShortMonitorItem> m_aItems;
};

// ---- push subscriptions ---------------------------------------------------------------------

// Plug-in types of a push subscription and what is pushed.
enum E_PluginPushType : int {
    EPPTTickEx = 4,            // the day's statistics (reply 14) after new deals
    EPPTMerchIndex = 17,       // index values (reply 18) after new deals
    EPPTMainMonitor = 21,      // new main-force deals (reply 22)
    EPPTPeriodTickEx1 = 25,    // period statistics (reply 26 with the period) of 1, 3, 5, 10 days
    EPPTRemove = 29,           // the withdrawal request's type
    EPPTPeriodTickEx3 = 35,
    EPPTPeriodTickEx5 = 36,
    EPPTPeriodTickEx10 = 37,
    EPPTShortMonitor = 10005,  // new short-term signals (reply 10006)
    EPPTMainMasukura = 10015,  // main-force figures after new deals (reply 10017)
};
// The period of a period statistics push type (0 for other types).
int PushTypePeriod(int iPushType);

struct T_PushMerchKey {
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    uint16_t m_uType = 0;  // the kind of the key (as the asker sends it)
};
MMI_RECORD(T_PushMerchKey, s(v.m_iMarketId, v.m_StrMerchCode, v.m_uType))

// Subscribes the merchandise of the request to pushes of its type (no reply).
class CMmiReqPushPlugInMerchData : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqPushPlugInMerchData, EPCTReqPushPlugInMerchData)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iType, m_iMarketId, m_StrMerchCode, m_uKeyType, m_aMerchMore)
    CMmiReqPushPlugInMerchData() : CMmiQuotePluginBase(kCommType) {}
    explicit CMmiReqPushPlugInMerchData(int iType) : CMmiQuotePluginBase(kCommType), m_iType(iType) {}
    int32_t m_iType = EPPTTickEx;  // E_PluginPushType
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    uint16_t m_uKeyType = 0;
    CArray<T_PushMerchKey, const T_PushMerchKey&> m_aMerchMore;
};

// Adds one merchandise to a push subscription for several: the first fills the request's own
// key (its kind is m_uKeyType), the others go to m_aMerchMore with the key kind uType.
inline void AddPushRequestMerch(CMmiReqPushPlugInMerchData& Req, int32_t iMarketId, const CString& StrCode,
                                uint16_t uType = 0)
{
    if (Req.m_StrMerchCode.IsEmpty()) {
        Req.m_iMarketId = iMarketId;
        Req.m_StrMerchCode = StrCode;
        return;
    }
    T_PushMerchKey Key;
    Key.m_iMarketId = iMarketId;
    Key.m_StrMerchCode = StrCode;
    Key.m_uType = uType;
    Req.m_aMerchMore.Add(Key);
}

// Withdraws merchandise from the asker's push subscriptions, of every type (no reply).
class CMmiReqRemovePushPlugInMerchData : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqRemovePushPlugInMerchData, EPCTReqRemovePushPlugInMerchData)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iType, m_uFlag, m_aMerchs)
    explicit CMmiReqRemovePushPlugInMerchData(int iType = EPPTRemove) : CMmiQuotePluginBase(kCommType), m_iType(iType) {}
    int32_t m_iType = EPPTRemove;
    uint32_t m_uFlag = 0x10000;
    CPluginMerchKeyArray m_aMerchs;
};


// ---- main-force figures ---------------------------------------------------------------------

// The main-force figures of a merchandise: values 33 to 47 of the quote list's plug-in columns,
// in five groups of three for today, the last 3, 5 and 10 trading days and the last 30 minutes:
// net main-force amount (bought minus sold in deals of 1 000 000 yuan and more), the number
// of main-force deals (an integer: values 34, 37, 40, 43, 46) and the net amount as a share
// of the period's amount in % .
enum { kMasukuraValueCount = 15, kMasukuraFirstValue = 33 };
struct T_MainMasukura {
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    uint32_t m_auWords[kMasukuraValueCount] = {};  // the values as the wire carries them

    static bool IsIntValue(int k) { return k >= 34 && k <= 46 && (k - 34) % 3 == 0; }
    float Value(int k) const;  // k 33..47 (integers converted)
    void SetValue(int k, float f);
    void SetIntValue(int k, int32_t i);
};
MMI_RECORD(T_MainMasukura, s(v.m_iMarketId, v.m_StrMerchCode, v.m_auWords))

// The main-force figures of merchandise (reply 10015; pushed 10017 after new deals, push type
// EPPTMainMasukura).
class CMmiReqMainMasukura : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqMainMasukura, EPCTReqMainMasukura)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode, m_aMerchMore)
    CMmiReqMainMasukura() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    CPluginMerchKeyArray m_aMerchMore;
};

class CMmiRespMainMasukura : public CMmiQuotePluginBase {
    PLUGQUOTE_KINDS(CMmiRespMainMasukura, EPCTRespMainMasukura, EPCTRespMainMasukuraPush)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_aItems)
    CMmiRespMainMasukura() : CMmiQuotePluginBase(kCommType) {}
    CArray<T_MainMasukura, const T_MainMasukura&> m_aItems;  // request order; unknown ones left out
};


// ---- figures per minute, auction, exchange finance ------------------------------------------

// A minute of a stock market's general figures, kept for its benchmark index (Shanghai
// composite 0:000001 for market 1, Shenzhen component 1000:399001 for market 1001).
struct T_GeneralNormal {
    int32_t m_iTime = 0;        // the minute's start, UTC seconds
    float m_fLeadRise = 0;      // the members' mean change % at the minute's end (the lead line)
    float m_fBuyAmount = 0;     // amount of the minute's deals at the ask (long)
    float m_fSellAmount = 0;    // at the bid (short)
    int32_t m_iRiseCount = 0;   // members above their previous close at the minute's end
    int32_t m_iFallCount = 0;
};
MMI_RECORD(T_GeneralNormal, s(v.m_iTime, v.m_fLeadRise, v.m_fBuyAmount, v.m_fSellAmount, v.m_iRiseCount, v.m_iFallCount))

// The day's general figures of a stock market by minute (reply 10041; pushed 10042).
class CMmiReqGeneralNormal : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqGeneralNormal, EPCTReqGeneralNormal)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId)
    CMmiReqGeneralNormal() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;  // the stock market (1, 1001)
};

// The same asked by the benchmark index itself.
class CMmiReqGeneralNormalByIndex : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqGeneralNormalByIndex, EPCTReqGeneralNormalByIndex)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode)
    CMmiReqGeneralNormalByIndex() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
};

// Subscribes the views to the new minutes of a stock market's general figures.
class CMmiReqAddPushGeneralNormal : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqAddPushGeneralNormal, EPCTReqAddPushGeneralNormal)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId)
    CMmiReqAddPushGeneralNormal() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
};

class CMmiRespGeneralNormal : public CMmiQuotePluginBase {
    PLUGQUOTE_KINDS(CMmiRespGeneralNormal, EPCTRespGeneralNormal, EPCTRespGeneralNormalPush)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_iIndexMarketId, m_StrIndexCode, m_aRecords)
    CMmiRespGeneralNormal() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;        // the stock market
    int32_t m_iIndexMarketId = -1;   // its benchmark index
    CString m_StrIndexCode;
    std::vector<T_GeneralNormal> m_aRecords;  // oldest first (a push: the changed minutes)
};

// A minute of a stock's trend indexes.
struct T_MerchTrendIndex {
    int32_t m_iTime = 0;         // the minute's start, UTC seconds
    float m_fVolumeRatio = 0;    // the day's volume so far over the mean of the previous kept
                                 // days' volume up to the same minute of their sessions
    float m_fBuyVolume = 0;      // the minute's volume dealt at the ask
    float m_fSellVolume = 0;     // at the bid
};
MMI_RECORD(T_MerchTrendIndex, s(v.m_iTime, v.m_fVolumeRatio, v.m_fBuyVolume, v.m_fSellVolume))

// The day's trend indexes of a stock by minute (reply 10043; pushed 10044).
class CMmiReqMerchTrendIndex : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqMerchTrendIndex, EPCTReqMerchTrendIndex)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode)
    CMmiReqMerchTrendIndex() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
};

class CMmiReqAddPushMerchTrendIndex : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqAddPushMerchTrendIndex, EPCTReqAddPushMerchTrendIndex)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode)
    CMmiReqAddPushMerchTrendIndex() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
};

class CMmiRespMerchTrendIndex : public CMmiQuotePluginBase {
    PLUGQUOTE_KINDS(CMmiRespMerchTrendIndex, EPCTRespMerchTrendIndex, EPCTRespMerchTrendIndexPush)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode, m_aRecords)
    CMmiRespMerchTrendIndex() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    std::vector<T_MerchTrendIndex> m_aRecords;
};

// An indicative match of the opening call auction.
struct T_MerchAuction {
    int32_t m_iTime = 0;
    float m_fPrice = 0;      // the price that would match now
    float m_fVolume = 0;     // the volume that would match at it
    char m_cDirection = '0'; // unmatched surplus: '1' buyers, '2' sellers, '0' none
};
MMI_RECORD(T_MerchAuction, s(v.m_iTime, v.m_fPrice, v.m_fVolume, v.m_cDirection))

// The day's opening call auction of a stock so far, every 10 seconds, the match last (reply 10045).
class CMmiReqMerchAution : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqMerchAution, EPCTReqMerchAution)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode)
    CMmiReqMerchAution() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
};

class CMmiRespMerchAution : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespMerchAution, EPCTRespMerchAution)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode, m_aRecords)
    CMmiRespMerchAution() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    std::vector<T_MerchAuction> m_aRecords;
};

// The market-wide figures of an exchange's shares: 1 total share capital, 2 circulating shares,
// 3 average price/book ratio, 4 average return on net assets (%), 5 total market value,
// 6 circulating market value, 7 average price/earnings ratio.
struct T_GeneralFinance {
    float m_afValues[7] = {};
};
MMI_RECORD(T_GeneralFinance, s(v.m_afValues))

// The figures of the exchange of index market 0 (Shanghai) or 1000 (Shenzhen) (reply 10047).
class CMmiReqGeneralFinance : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqGeneralFinance, EPCTReqGeneralFinance)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId)
    CMmiReqGeneralFinance() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
};

class CMmiRespGeneralFinance : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespGeneralFinance, EPCTRespGeneralFinance)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_GeneralFinance)
    CMmiRespGeneralFinance() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    T_GeneralFinance m_GeneralFinance;
};


// ---- fund holdings --------------------------------------------------------------------------

// A fund that holds a stock among its ten largest holdings.
struct T_FundHoldItem {
    int32_t m_iFundMarketId = -1;
    CString m_StrFundCode;
    CString m_StrFundName;
    float m_fHolding = 0;        // shares held now (latest report)
    float m_fCompanyShare = 0;   // of the company's shares (a fraction)
    float m_fFundShare = 0;      // of the fund's net value (a fraction)
    float m_fPrevHolding = 0;    // shares held at the report before
};
MMI_RECORD(T_FundHoldItem, s(v.m_iFundMarketId, v.m_StrFundCode, v.m_StrFundName, v.m_fHolding, v.m_fCompanyShare,
                             v.m_fFundShare, v.m_fPrevHolding))
struct T_FundHold {
    int32_t m_iMarketId = -1;  // the stock
    CString m_StrMerchCode;
    std::vector<T_FundHoldItem> m_aFunds;  // by holding, largest first
};
MMI_RECORD(T_FundHold, s(v.m_iMarketId, v.m_StrMerchCode, v.m_aFunds))

// The funds' latest ten largest holdings, by stock, for every stock held (reply 10049).
class CMmiReqFundHold : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqFundHold, EPCTReqFundHold)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode)
    CMmiReqFundHold() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;  // -1: every stock; else only this one
    CString m_StrMerchCode;
};

class CMmiRespFundHold : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespFundHold, EPCTRespFundHold)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_aStocks)
    CMmiRespFundHold() : CMmiQuotePluginBase(kCommType) {}
    std::vector<T_FundHold> m_aStocks;
};


// ---- sorts of a given list, and by date -----------------------------------------------------

// Keys of the custom sort (a quote list's column, by its column type): 1 code, 2 last price,
// 3 previous close, 4 change %, 9 turnover %, 10 and 11 the signals of the index values,
// 14 price/earnings ratio, 15 change, 16 volume, 17 amount, 18 total market value,
// 19 circulating market value, 20 bid/ask order imbalance, 21 amplitude; 22 none. The other
// numbers have no figure in the market.
enum E_CustomSortKey : int {
    ECSKCode = 1, ECSKLast = 2, ECSKPrevClose = 3, ECSKChangePercent = 4, ECSKTurnover = 9,
    ECSKSignal1 = 10, ECSKSignal2 = 11, ECSKPe = 14, ECSKChange = 15, ECSKVolume = 16, ECSKAmount = 17,
    ECSKMarketValue = 18, ECSKCircMarketValue = 19, ECSKOrderImbalance = 20, ECSKAmplitude = 21,
    ECSKNone = 22,
};

// A page of the asker's own merchandise list in the order of a key (reply 78).
class CMmiReqCustomMerchSort : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqCustomMerchSort, EPCTReqCustomMerchSort)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_bDescSort, m_iStart, m_iMerchCount, m_iCount, m_iSortKey, m_aMerchs)
    CMmiReqCustomMerchSort() : CMmiQuotePluginBase(kCommType) {}
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iMerchCount = -1;  // merchandise in the list (as the asker counts them)
    int32_t m_iCount = 0;        // -1: to the end
    int32_t m_iSortKey = ECSKNone;
    CPluginMerchKeyArray m_aMerchs;
};

class CMmiRespCustomMerchSort : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespCustomMerchSort, EPCTRespCustomMerchSort)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_bDescSort, m_iStart, m_iCount, m_iSortKey, m_iTotalCount, m_aMerchs)
    CMmiRespCustomMerchSort() : CMmiQuotePluginBase(kCommType) {}
    BOOL m_bDescSort = TRUE;
    int32_t m_iStart = 0;
    int32_t m_iCount = 0;
    int32_t m_iSortKey = ECSKNone;
    int32_t m_iTotalCount = 0;  // known merchandise of the list
    CArray<CMerchKey, const CMerchKey&> m_aMerchs;
};

// Rankings of a trading day (kinds of the plug-in selection): 125 by the day's change %,
// 126 by its amount, 127 by its turnover.
enum E_DateSortKind : int { EDSKRise = 125, EDSKAmount = 126, EDSKTurnover = 127 };

// The day's ranking of a scope (a block or market id) for the trading day of a time: on
// that day or the last one before it (reply 10063).
class CMmiReqMerchSortByDate : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqMerchSortByDate, EPCTReqMerchSortByDate)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_byteFlag, m_uMarketKey, m_uSortKind, m_byteFlag2, m_iStart, m_iCount, m_llTime)
    CMmiReqMerchSortByDate() : CMmiQuotePluginBase(kCommType) {}
    BYTE m_byteFlag = 1;
    uint16_t m_uMarketKey = 2000;
    uint16_t m_uSortKind = EDSKRise;
    BYTE m_byteFlag2 = 1;
    int32_t m_iStart = 0;
    int32_t m_iCount = 15;
    int64_t m_llTime = 0;  // UTC seconds
};

// A ranked stock with its three values: the ranking figure, the day's close, and the change
// from that close to the price now in % .
struct T_MerchSortByDateItem {
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    float m_afValues[3] = {};
};
MMI_RECORD(T_MerchSortByDateItem, s(v.m_iMarketId, v.m_StrMerchCode, v.m_afValues))

class CMmiRespMerchSortByDate : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespMerchSortByDate, EPCTRespMerchSortByDate)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_uMarketKey, m_uSortKind, m_iStart, m_iCount, m_iDate, m_aItems)
    CMmiRespMerchSortByDate() : CMmiQuotePluginBase(kCommType) {}
    uint16_t m_uMarketKey = 2000;
    uint16_t m_uSortKind = EDSKRise;
    int32_t m_iStart = 0;
    int32_t m_iCount = 15;
    int32_t m_iDate = 0;  // YYYYMMDD of the ranked trading day
    std::vector<T_MerchSortByDateItem> m_aItems;
};

// ---- indicator values for screening ---------------------------------------------------------

// Indicators of CMmiReqMerchBss by their bit in the mask, all over day closes:
//  0-3 MA5, MA10, MA20, MA60; 4-7 SMA5, SMA10, SMA20, SMA60 (weight 1); 8-10 EMA50, EMA100,
//  EMA250; 11-13 WMA50, WMA100, WMA250; 14 MACD (12, 26, 9: twice DIF minus DEA); 15 K and 16 D
//  of KDJ (9, 3, 3); 17-20 RSI6, RSI9, RSI12, RSI14; 21-22 MTM6, MTM12; 23-25 BIAS6, BIAS12, BIAS24.
// Other bits (the month high and low among them) are not the market's to give.
enum { kMerchBssIndicatorCount = 26 };
constexpr uint32_t kMerchBssMask = (1u << kMerchBssIndicatorCount) - 1;

struct T_MerchBssValue {
    int32_t m_iBit = 0;
    float m_fPrev = 0;  // the value at the day before (only in replies that ask two values)
    float m_fCur = 0;   // the value at the last day (today's forming bar once it traded)
};
MMI_RECORD(T_MerchBssValue, s(v.m_iBit, v.m_fPrev, v.m_fCur))
struct T_MerchBss {
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    std::vector<T_MerchBssValue> m_aValues;  // by bit; an indicator without enough days is left out
};
MMI_RECORD(T_MerchBss, s(v.m_iMarketId, v.m_StrMerchCode, v.m_aValues))

// The asked indicators of merchandise, with the value of the day before when two are asked
// (reply 10051).
class CMmiReqMerchBss : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqMerchBss, EPCTReqMerchBss)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iValueCount, m_uIndicatorMask, m_aMerchs)
    CMmiReqMerchBss() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iValueCount = 1;      // 1: the last value; 2: and the one before
    uint32_t m_uIndicatorMask = 0;
    CPluginMerchKeyArray m_aMerchs;
};

class CMmiRespMerchBss : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespMerchBss, EPCTRespMerchBss)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iValueCount, m_uIndicatorMask, m_aItems)
    CMmiRespMerchBss() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iValueCount = 1;
    uint32_t m_uIndicatorMask = 0;
    std::vector<T_MerchBss> m_aItems;  // request order; unknown merchandise left out
};

// ---- stock picking --------------------------------------------------------------------------

// Criteria of the stock picking, one a bit; a request's flags ask for the stocks that meet every
// criterion set. All are judged on the day bars up to the judged day (today's forming bar once
// it traded), MA and the other indicators as in CMmiReqMerchBss:
enum E_ChooseStockFlag : uint32_t {
    ECSFAboveMa5 = 0x8,              // close above MA5
    ECSFMa5AboveMa10 = 0x10,         // MA5 above MA10
    ECSFMacdPositive = 0x20,         // MACD bar above 0
    ECSFKAboveD = 0x40,              // KDJ's K above D
    ECSFRsiStrong = 0x80,            // RSI6 above 50
    ECSFAboveMa20 = 0x100,           // close above MA20
    ECSFAboveMa60 = 0x200,           // close above MA60
    ECSFVolumeUp = 0x400,            // volume above the mean volume of the 5 days before
    ECSFRising = 0x800,              // close above the day before's
    ECSFRise3 = 0x2000,              // change of 3 % or more
    ECSFHeavyVolume = 0x4000,        // volume twice the mean volume of the 5 days before or more
    ECSFHigh20 = 0x8000,             // close above every high of the 20 days before
    ECSFMacdTurnUp = 0x10000,        // MACD bar above 0, at or below 0 the day before
    ECSFKdjCross = 0x20000,          // K crossed above D
    ECSFMaCross = 0x40000,           // MA5 crossed above MA10
    ECSFThreeRising = 0x80000,       // three rising closes in a row
    ECSFRsiCross = 0x100000,         // RSI6 crossed above 50
    ECSFBullAligned = 0x200000,      // MA5 above MA10 above MA20
    ECSFActive = 0x400000,           // turnover of 3 % of the tradable shares or more
    ECSFWide = 0x800000,             // amplitude of 5 % or more
    ECSFMomentum = 0x1000000,        // MTM6 above 0
    ECSFBelowMean = 0x2000000,       // BIAS6 below -3 %
    ECSFRsiWeak = 0x4000000,         // RSI6 below 30
    ECSFKdjLow = 0x8000000,          // KDJ's D below 20
    ECSFLimitUp = 0x10000000,        // closed at the upper price limit
};
// Every criterion the market judges; other bits are none.
constexpr uint32_t kChooseStockFlagMask = 0x1FFFEFF8u;
// The combined criteria of the staged picking: pushed to a subscriber that follows each of
// their single criteria (0x18, 0x2018, 0x6018).
inline constexpr uint32_t kChooseStockStages[] = {ECSFAboveMa5 | ECSFMa5AboveMa10,
                                                  ECSFAboveMa5 | ECSFMa5AboveMa10 | ECSFRise3,
                                                  ECSFAboveMa5 | ECSFMa5AboveMa10 | ECSFRise3 | ECSFHeavyVolume};

// The A-share stocks that meet every criterion of the flags on the trading day of a time
// (0: the latest), best change first (reply 10025). The result also goes to the notification
// window (centerhub's T_StockPickResult).
class CMmiReqChooseStock : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqChooseStock, EPCTReqChooseStock)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_uChooseFlag, m_iTime)
    CMmiReqChooseStock() : CMmiQuotePluginBase(kCommType) {}
    uint32_t m_uChooseFlag = ECSFAboveMa5;
    int32_t m_iTime = 0;  // UTC seconds; 0 the latest trading day
};

// Subscribes the asker to the result of the flags and time (pushed 10026 when it changes);
// flags 0 withdraw the asker's subscriptions, another time replaces them (no reply).
class CMmiReqAddPushChooseStock : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqAddPushChooseStock, EPCTReqAddPushChooseStock)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_uChooseFlag, m_iTime)
    CMmiReqAddPushChooseStock() : CMmiQuotePluginBase(kCommType) {}
    uint32_t m_uChooseFlag = ECSFAboveMa5;
    int32_t m_iTime = 0;
};

class CMmiRespChooseStock : public CMmiQuotePluginBase {
    PLUGQUOTE_KINDS(CMmiRespChooseStock, EPCTRespChooseStock, EPCTRespChooseStockPush)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_uChooseFlag, m_iTime, m_iDate, m_aMerchs)
    CMmiRespChooseStock() : CMmiQuotePluginBase(kCommType) {}
    uint32_t m_uChooseFlag = 0;  // the request's
    int32_t m_iTime = 0;         // the request's
    int32_t m_iDate = 0;         // YYYYMMDD of the judged trading day
    CArray<CMerchKey, const CMerchKey&> m_aMerchs;
};

// States of the day's stock picking.
enum E_ChooseStockStatus : int {
    ECSSWaiting = 0,     // the trading day has begun (the opening call auction), no deal yet
    ECSSMonitoring = 1,  // the market trades: results may change
    ECSSDone = 2,        // the day (until the next one begins, the last one) has closed: its results are final
};

// The state of the day's stock picking (reply 10027; also posted to the notification window
// as 0xBC2).
class CMmiReqChooseStockStatus : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqChooseStockStatus, EPCTReqChooseStockStatus)
public:
    CMmiReqChooseStockStatus() : CMmiQuotePluginBase(kCommType) {}
};

class CMmiRespChooseStockStatus : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespChooseStockStatus, EPCTRespChooseStockStatus)
public:
    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iDate, m_iStatus)
    CMmiRespChooseStockStatus() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iDate = 0;  // YYYYMMDD of the trading day
    int32_t m_iStatus = ECSSWaiting;
};

#undef PLUGQUOTE_KINDS

#undef PLUGQUOTE_TYPE
#undef PLUGQUOTE_FIELDS
