// Plug-in request and reply objects.
//
// Each object carries its kind number (GetCommType); the replies' numbers are those the views
// test in OnVDataPluginResp. PluginCast<T>(p) gives the object as T when its kind is T's.
#pragma once

#include "quotemodel/MerchKey.h"
#include "afxcoll.h"
#include "afxstr.h"

#include <cstdint>
#include <memory>

enum E_PluginCommType {
    EPCTUnknown = 0,

    // replies (the numbers the views test)
    EPCTRespMerchIndex = 4,
    EPCTRespMerchSort = 8,

    // requests
    EPCTReqMerchIndex = 30001,
    EPCTReqMerchSort = 30002,
};

inline bool IsPluginRequestType(int e) { return e > 30000; }

// Failure codes of a reply (m_iErrorCode).
enum E_PluginError {
    EPENone = 0,
    EPEUnknownMerch = 1,  // none of the asked merchandise exists
    EPEUnknownScope = 2,  // no market or block with the asked key
    EPEUnknownKey = 3,    // a sort key the market cannot rank by
};

class CMmiQuotePluginBase {
public:
    virtual ~CMmiQuotePluginBase() = default;

    int GetCommType() const { return m_eCommType; }
    virtual CMmiQuotePluginBase* Clone() const = 0;
    std::unique_ptr<CMmiQuotePluginBase> CloneUnique() const { return std::unique_ptr<CMmiQuotePluginBase>(Clone()); }
    virtual CString GetSummary() const;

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

class CMmiRespMerchIndex : public CMmiQuotePluginBase {
    PLUGQUOTE_TYPE(CMmiRespMerchIndex, EPCTRespMerchIndex)
public:
    CMmiRespMerchIndex() : CMmiQuotePluginBase(kCommType) {}
    CString GetSummary() const override;

    int32_t m_iIndexSetId = -1;
    CArray<T_MerchIndexItem, const T_MerchIndexItem&> m_aItems;  // in the request's order; unknown ones left out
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
};

#undef PLUGQUOTE_TYPE
