// A merchandise (security, index, contract) and its live data.
#pragma once

#include "quotemodel/KLine.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchKey.h"
#include "quotemodel/QuoteTypes.h"
#include "quotemodel/RealtimeLevel2.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/HkData.h"
#include "afxcoll.h"

class CMerchKLineNode;

// The static description of a merchandise.
class CMerchInfo {
public:
    CMerchKey GetKey() const { return CMerchKey(m_iMarketId, m_StrMerchCode); }

    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    CString m_StrMerchCnName;
    CString m_StrMerchEnName;
    CString m_StrMerchPinyin;      // pinyin initials of the name, upper case ("PFYH")
    int32_t m_iMerchType = 0;      // kind: 0 stock, 1 index, 2 fund, 3 warrant, 4 bull/bear, 5 futures, 6 option, 7 bond
    int32_t m_iSaveDec = 2;        // price decimals
    int32_t m_iVolScale = 100;     // shares (contracts) per lot
    float m_fPriceTick = 0.01f;    // smallest price step
    float m_fMultiplier = 1;       // contract multiplier
    // Own trading hours: both >= 0 when the merchandise trades other hours than its market
    // (the market's SetMerchSessions(m_iTradeTimeID, ...)), both -1 otherwise.
    int32_t m_iTradeTimeType = -1;
    int32_t m_iTradeTimeID = -1;
    // Flag word (EMF* bits).
    enum : DWORD {
        EMFHkPanel = 0x100,  // shown by the Hong Kong single-merchandise panels
        EMFVcm = 0x200,      // subject to the volatility control mechanism
        EMFCas = 0x400,      // takes part in the closing auction session
    };
    DWORD m_dwFlag = 0;
    double m_fTotalShares = 0;     // share capital (shares)
    double m_fCircShares = 0;      // circulating shares
    int32_t m_iFinanceType = 0;    // layout of its finance sheet: 1 a company, 2 a bank, 0 none
    // Derivatives.
    CString m_StrProductCode;      // shared by all contracts of a product
    CString m_StrContractKind;     // call/put kind text (6 or 22 call, 7 or 23 put)
    int32_t m_iSortNo = 0;
    CString m_StrUnderlyingCode;
    int32_t m_iExpiryDate = 0;     // yyyymmdd
    float m_fStrikePrice = 0;
    // The option series an option belongs to, or that a stock or index underlies (the name
    // of its record in the center manager's option series table); empty when none.
    CString m_StrOptionKey;
    // Block placeholder merchandise carry their block id (-1 none).
    int32_t m_iBlockId = -1;
};

typedef CArray<CTick, const CTick&> CTickArray;

// The deals of a merchandise (time and sales), oldest first.
class CMerchTimeSales {
public:
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    CTickArray m_Ticks;

    // Appends or replaces ticks by time (ticks with equal times keep their order).
    void MergeTicks(const CTick* pTicks, int iCount);

    static int QuickFindTickByTime(const CTick* pTicks, int iCount, const CMsTime& Time);
    static int QuickFindTickWithBigOrEqualReferTime(const CTick* pTicks, int iCount, const CMsTime& Time);
    static int QuickFindTickWithSmallOrEqualReferTime(const CTick* pTicks, int iCount, const CMsTime& Time);
    static int QuickFindTickByTime(const CTickArray& a, const CMsTime& Time) { return QuickFindTickByTime(a.GetData(), int(a.GetSize()), Time); }
    static int QuickFindTickWithBigOrEqualReferTime(const CTickArray& a, const CMsTime& Time) { return QuickFindTickWithBigOrEqualReferTime(a.GetData(), int(a.GetSize()), Time); }
    static int QuickFindTickWithSmallOrEqualReferTime(const CTickArray& a, const CMsTime& Time) { return QuickFindTickWithSmallOrEqualReferTime(a.GetData(), int(a.GetSize()), Time); }
    int QuickFindTickByTime(const CMsTime& Time) const { return QuickFindTickByTime(m_Ticks, Time); }
    int QuickFindTickWithBigOrEqualReferTime(const CMsTime& Time) const { return QuickFindTickWithBigOrEqualReferTime(m_Ticks, Time); }
    int QuickFindTickWithSmallOrEqualReferTime(const CMsTime& Time) const { return QuickFindTickWithSmallOrEqualReferTime(m_Ticks, Time); }
};

typedef CArray<CWeightData, const CWeightData&> CWeightDataArray;

class CMerch {
public:
    CMerch(CMarket& market, const CMerchInfo& info);
    ~CMerch();
    CMerch(const CMerch&) = delete;
    CMerch& operator=(const CMerch&) = delete;

    CMerchKey GetKey() const { return m_MerchInfo.GetKey(); }
    int GetMarketId() const { return m_MerchInfo.m_iMarketId; }
    const CString& GetCode() const { return m_MerchInfo.m_StrMerchCode; }
    E_ReportType GetReportType() const { return m_Market.GetReportType(); }
    // The name a formula uses for this merchandise: "M", the market id, "_" and the code,
    // any character of the code other than a letter or digit written as "_".
    CString GetMerchVarName() const;
    bool HasOwnTradeTimes() const { return m_MerchInfo.m_iTradeTimeType >= 0 && m_MerchInfo.m_iTradeTimeID >= 0; }

    // The bar series of a server kind: TRUE with its index in m_MerchKLineNodesPtr.
    BOOL FindMerchKLineNode(E_KLineTypeBase eType, int& iPosFound, CMerchKLineNode*& pNodeFound) const;
    CMerchKLineNode* FindMerchKLineNode(E_KLineTypeBase eType) const;
    // The series of a kind, created empty when missing.
    CMerchKLineNode* GetOrCreateMerchKLineNode(E_KLineTypeBase eType);

    // Session open/close pairs of the trading day that Time belongs to (the recent trading
    // day at Time), using the merchandise's own hours when it has them.
    BOOL GetOCTime(const CGmtTime& Time, CArray<CGmtTime, const CGmtTime&>& aOCTimes) const;

    // Ex-rights records from a weight file (UTF-8 lines "YYYYMMDD,dividend,bonus,rights,
    // rightsPrice"; '#' comments and blank lines skipped). FALSE on a malformed line.
    static BOOL ReadWeightDatasFromBuffer(const char* pBuffer, int iLen, CWeightDataArray& aWeightDatas);
    static CStringA WriteWeightDatasToBuffer(const CWeightDataArray& aWeightDatas);

    // Live data; created on first data, owned.
    CRealtimePrice* GetOrCreateRealtimePrice();
    CFinanceDataNew* GetOrCreateFinanceData();
    CPluginExtent* GetOrCreatePluginExtent();
    CMerchTimeSales* GetOrCreateTimeSales();
    CRealtimeLevel2* GetOrCreateRealtimeLevel2();

    CMerchInfo m_MerchInfo;
    CMarket& m_Market;

    CRealtimePrice* m_pRealtimePrice = nullptr;
    CFinanceDataNew* m_pFinanceData = nullptr;
    CPluginExtent* m_pPluginExtent = nullptr;
    CMerchTimeSales* m_pMerchTimeSales = nullptr;
    CRealtimeLevel2* m_pRealtimeLevel2 = nullptr;
    CArray<CMerchKLineNode*, CMerchKLineNode*> m_MerchKLineNodesPtr;  // owned

    CWeightDataArray m_aWeightDatas;       // ex-rights records, oldest first
    UINT m_uiWeightDataCRC = 0;            // checksum of the weight file they came from
    BOOL m_bHaveReadLocalWeightFile = FALSE;
    CGmtTime m_TimeLastUpdateWeightDatas;  // 0 until weight data was received

    LandMineMap m_mapLandMine;             // information mines by day
    CString m_StrSummary;                  // one-line description of the company

    // Hong Kong detail data, as last answered.
    CBrokerIOItemArray m_aBrokerIOItems;   // today's broker deal counts by group
    COddLotArray m_aOddLotBuy;             // odd-lot orders, best price first
    COddLotArray m_aOddLotSell;
    CString m_StrFreeText;                 // the exchange's free text
    CArray<CMerch*, CMerch*> m_aLinkMerchs;  // warrants and contracts of a stock, a warrant's underlying

    // Values of the stock-selection lists.
    int32_t m_iNumber = 0;
    int32_t m_iDate = 0;
    CString m_StrRelatedCode;
    CGmtTime m_TimeStamp;
    float m_fPrice = 0;
};
