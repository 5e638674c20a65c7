// CDlgTrendInterval ("分时区间分析"): a marked interval of the intraday chart. From its minute bars
// the prices and volume; from its ticks, which the dialog requests itself, every deal classed as
// active buy, active sell or neutral and as big or small against the user's big-order limit,
// shown as figures with a pie, a list of the big deals and the bought and sold volume by price.
// The limit is kept per user in a small XML file. UI thread only.
#pragma once

#include "centerhub/ViewDataListner.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/PieChartCtrl.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"

#include <map>
#include <vector>

class CAbsCenterManager;
class CIoViewChart;

// The deals of an interval counted by side and size; volumes in the ticks' unit.
struct T_TrendIntervalStats {
    float m_fSellVolume = 0, m_fBuyVolume = 0;  // active sell (kind 1), active buy (kind 2)
    int m_iBigCount = 0;
    float m_fBigVolume = 0;
    int m_iBigBuyCount = 0;
    float m_fBigBuyVolume = 0;
    int m_iBigSellCount = 0;
    float m_fBigSellVolume = 0;
    int m_iSmallCount = 0;
    float m_fSmallVolume = 0;
    int m_iSmallBuyCount = 0;
    float m_fSmallBuyVolume = 0;
    int m_iSmallSellCount = 0;
    float m_fSmallSellVolume = 0;
    int m_iNeutralCount = 0;
    float m_fNeutralVolume = 0;
    // Shares of the total volume: big buy, small buy, big sell, small sell, neutral (0 without volume).
    float m_afShares[5] = {};
    float m_fMaxSellAtPrice = 0, m_fMaxBuyAtPrice = 0;
    std::map<float, std::pair<float, float>> m_mapPrices;  // price -> (sold, bought)
};

class CDlgTrendInterval : public CDialogEx, public CViewDataListner {
public:
    enum {
        IDD = 526,
        IDB_DIRECTION = 527,
        IDC_APPLY = 1129,
        IDC_PAGE_STATS = 1260,
        IDC_PAGE_BIG = 1261,
        IDC_PAGE_PRICES = 1262,
        IDC_LIMIT = 1394,
        IDC_START = 1378,
        IDC_END = 1212,
        IDC_OPEN = 1213,
        IDC_HIGH = 1214,
        IDC_LOW = 1215,
        IDC_CLOSE = 1216,
        IDC_VOLUME = 1217,
        IDC_AVG_VOLUME = 1380,
        IDC_AVG_PRICE = 1219,
        IDC_CHANGE = 1220,
        IDC_AMPLITUDE = 1221,
        IDC_INNER = 1381,
        IDC_OUTER = 1223,
        IDC_MINUTES = 1379,
        IDC_TICKS = 1218,
        IDC_BIG = 1395,
        IDC_BIG_BUY = 1382,
        IDC_BIG_SELL = 1222,
        IDC_SHARE_BIG_BUY = 1388,
        IDC_SHARE_SMALL_BUY = 1390,
        IDC_SHARE_BIG_SELL = 1391,
        IDC_SHARE_SMALL_SELL = 1392,
        IDC_SHARE_NEUTRAL = 1393,
        IDC_SQUARE_FIRST = 1396,  // five colour squares 1396..1400
        IDC_PIE = 1401,
        IDC_LIST = 1402,
        IDC_PRICE_AREA = 1403,
        kMinLimit = 5,
        kDefaultLimit = 500,
    };

    explicit CDlgTrendInterval(CWnd* pParent = nullptr);
    ~CDlgTrendInterval() override;

    // Both the view and the merchandise are needed; the bars are copied.
    void SetIntervalData(CIoViewChart* pView, CMerch* pMerch, float fPrevClose, const CKLine* pKLines, int iCount);

    void OnDataRespMerchTimeSales(int iCommunicationId, const CMmiRespMerchTimeSales* pResp) override;

    // ---- the parts, each on its own
    static T_TrendIntervalStats CalcStats(const CTick* pTicks, int iCount, int iLimit);
    // The ticks of [Begin, End] (whole minutes) in the store; false when the store does not
    // cover the interval yet (ticks before its first or after its last minute may follow).
    static bool CollectTicks(const CMerchTimeSales& Store, const CGmtTime& Begin, const CGmtTime& End, CTickArray& aOut);
    // A deal's time in the market's zone, "MM/DD hh:mm".
    static CString TickTimeText(const CMsTime& Time);
    // The list's order by column (0 direction, 1 price, 2 volume, 3 time): negative when a comes
    // first, 0 for equal values; flag 0 puts the largest first, flag 1 the smallest.
    struct T_BigRow {
        int m_iKind = 0;
        float m_fPrice = 0;
        float m_fVolume = 0;
        int64_t m_iTime = 0;
    };
    static int CompareRows(const T_BigRow* a, const T_BigRow* b, int iColumn, int iFlag);
    // The big-order limit in the file (iDefault when it has none); a damaged file is set aside.
    static int ReadLimitFile(const CString& StrPath, int iDefault);
    // Replaces the file atomically.
    static bool WriteLimitFile(const CString& StrPath, int iLimit);
    static int ClampLimit(int iLimit) { return iLimit < kMinLimit ? kMinLimit : iLimit; }
    // The price rows of the distribution over a drawing height: row i's bottom and whether its
    // label is drawn (labels do not overlap; the lowest price is labelled first).
    struct T_PriceRow {
        int m_iTop = 0, m_iBottom = 0;
        bool m_bLabel = false;
    };
    static std::vector<T_PriceRow> LayoutPriceRows(int iTop, int iBottom, int iCount, int iLabelHeight);

    int GetAppliedLimit() const { return m_iLimit; }
    const T_TrendIntervalStats& GetStats() const { return m_Stats; }
    const CTickArray& GetTicks() const { return m_aTicks; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnApply();
    afx_msg void OnPageStats();
    afx_msg void OnPageBig();
    afx_msg void OnPagePrices();
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // Replaceable for tests: the center manager the dialog asks.
    virtual CAbsCenterManager* FindCenterManager();

    void RequestRange(CGmtTime& Begin, CGmtTime& End) const;
    void RequestTicks();
    void CollectTicks();
    void ShowPage(bool bForce);
    void ShowStatsControls(bool bStats, bool bList);
    void FillStatsPage();
    void FillBigList(bool bForce);
    void SortList();
    void PaintPricePage(CDC& dc);
    virtual CString LimitFilePath() const;
    // The applied limit in the deals' unit.
    int LimitVolume() const;
    void ReadControls();

    CIoViewChart* m_pView = nullptr;
    CMerch* m_pMerch = nullptr;
    float m_fPrevClose = 0;
    CKLineArray m_aKLines;
    CTickArray m_aTicks;
    bool m_bComplete = false;
    bool m_bRequestNeeded = true;
    CTick m_TickFirst, m_TickLast;
    int m_iLimit = kDefaultLimit;
    int m_iLimitEdit = kDefaultLimit;
    T_TrendIntervalStats m_Stats;
    int m_iPage = 0;
    CListCtrl m_List;
    CImageList m_Images;
    CPieChartCtrl m_Pie;
    int m_iSortColumn = 3;
    int m_iSortFlag = 1;
    std::vector<T_BigRow> m_aRows;
    CAbsCenterManager* m_pCenter = nullptr;
};
