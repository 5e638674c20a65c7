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

enum E_PluginCommType {
    EPCTUnknown = 0,

    // replies (the numbers the views test)
    EPCTRespMerchIndex = 4,
    EPCTRespMerchSort = 8,
    EPCTRespTickEx = 14,
    EPCTRespPeriodTickEx = 26,
    EPCTRespDapanState = 10101,

    // requests
    EPCTReqMerchIndex = 30001,
    EPCTReqMerchSort = 30002,
    EPCTReqTickEx = 30003,
    EPCTReqHistoryTickEx = 30004,
    EPCTReqDapanState = 30101,
};

inline bool IsPluginRequestType(int e) { return e > 30000; }

// Failure codes of a reply (m_iErrorCode).
enum E_PluginError {
    EPENone = 0,
    EPEUnknownMerch = 1,  // none of the asked merchandise exists
    EPEUnknownScope = 2,  // no market or block with the asked key
    EPEUnknownKey = 3,    // a sort key the market cannot rank by
    EPENoData = 4,        // the market keeps no such data for the merchandise (no deals of the day kept)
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
T* PluginCast(CMmiQuotePluginBase* p) { return p && p->GetCommType() == T::kCommType ? static_cast<T*>(p) : nullptr; }
template <class T>
const T* PluginCast(const CMmiQuotePluginBase* p) { return p && p->GetCommType() == T::kCommType ? static_cast<const T*>(p) : nullptr; }

// A further merchandise of a request.
struct CPluginMerchKey {
    CPluginMerchKey() = default;
    CPluginMerchKey(int32_t iMarketId, const CString& StrCode) : m_iMarketId(iMarketId), m_StrMerchCode(StrCode) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
};
typedef CArray<CPluginMerchKey, const CPluginMerchKey&> CPluginMerchKeyArray;
MMI_RECORD(CPluginMerchKey, s(v.m_iMarketId, v.m_StrMerchCode))

#define PLUGQUOTE_TYPE(Class, Type)                                            \
public:                                                                        \
    static constexpr E_PluginCommType kCommType = Type;                        \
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
    PLUGQUOTE_TYPE(CMmiRespMerchIndex, EPCTRespMerchIndex)
public:
    CMmiRespMerchIndex() : CMmiQuotePluginBase(kCommType) {}
    CString GetSummary() const override;

    int32_t m_iIndexSetId = -1;
    CArray<T_MerchIndexItem, const T_MerchIndexItem&> m_aItems;  // in the request's order; unknown ones left out

    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iIndexSetId, m_aItems)
};

// ---- sorting ----------------------------------------------------------------------------

// Sort keys of CMmiReqMerchSort.
enum E_PluginSortKey {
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

// The statistics of each of the last days of a merchandise, today included (reply 26).
class CMmiReqHistoryTickEx : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiReqHistoryTickEx, EPCTReqHistoryTickEx)
public:
    CMmiReqHistoryTickEx() : CMmiQuotePluginBase(kCommType) {}
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    int32_t m_iDays = 5;

    PLUGQUOTE_FIELDS(CMmiQuotePluginBase, m_iMarketId, m_StrMerchCode, m_iDays)
};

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
enum E_DapanState {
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

#undef PLUGQUOTE_TYPE
#undef PLUGQUOTE_FIELDS
