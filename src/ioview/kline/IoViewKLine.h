// The K-line chart view. For now the frame needs its kind and its cloud-index entry: the
// chart itself comes with the K-line views.
#pragma once

#include "centerhub/IoViewListner.h"
#include "ioview/chart/IoViewChart.h"

class CIoViewKLine : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
    DECLARE_DYNCREATE(CIoViewKLine)
public:
    // The regions call the view through its own parameter and draw-notify parts.
    CIoViewKLine() : CChartRegionViewParam(nullptr)
    {
        m_pView = this;
        m_pRegionViewParam = this;
        m_pRegionDrawNotify = this;
    }

    // The view attends cloud-index data of its own merchandise: its bars and the general
    // data the cloud indices are computed from.
    BOOL IsAttendCloudIndexData() override { return TRUE; }
    void GetSmartAttendArray(CSmartAttendMerchArray& aAttends) override;
    BOOL IsAttendData(CMerch* pMerch, E_DataServiceType eType) override;
    // New data of a cloud index of a merchandise it shows: the index to draw again.
    void OnVDataMerchCloudDataUpdate(CMerch* pMerch, const CString& StrFormulaName) override;
    const CString& GetLastCloudIndexName() const { return m_StrLastCloudIndex; }
    BOOL IsKindOfIoViewKLine() override { return TRUE; }

    // The K-line drawing style every K-line view shares (0 to 5; others are kept in range).
    enum { kKLineStyleFirst = 0, kKLineStyleLast = 5 };
    static int GetKLineDrawStyle() { return s_iKLineDrawStyle; }
    static void SetKLineDrawStyle(int iStyle);

private:
    CString m_StrLastCloudIndex;
    static int s_iKLineDrawStyle;

    // ---- regions, axes, drawing pass, marks and draw style ----
public:
    // The main K-line styles (stored as an integer; 5 only as read from storage).
    enum E_MainKlineDrawStyle {
        EMKDSHollowCandle = 0,
        EMKDSSolidCandle = 1,
        EMKDSAmerican = 2,
        EMKDSCloseLine = 3,
        EMKDSTowerLine = 4,
        EMKDSStoredHollow = 5,
    };
    enum : int { kPrePriceLineSpace = 2, kSubRegionMarkSize = 12, kLabelExtraHeight = 12, kMinYLabelGap = 40 };

    // Regions and titles (IoViewKLineRegions.cpp).
    void CreateRegion() override;
    void SplitRegion() override;
    void SetXmlSource() override;
    void SetCurveTitle(T_MerchNodeUserData* pData) override;
    void UpdateFloatGridCaptions();
    // The regions leave room for the tool bars and the overview strip.
    bool GetViewRegionRect(LPRECT pRect) override;
    // The merchandise's name in the interface's script.
    static CString MerchNameInLanguage(const CMerch* pMerch);
    bool m_bShowTrendIndex = false, m_bShowSaneIndex = false, m_bShowFalcorIndex = false;  // shared state
    CGridCellBase* m_pCellAmountCaption = nullptr;  // shared state: the data window's amount/hold caption

    // Y range and axis divisions (IoViewKLineAxis.cpp).
    void CalcReginMinMax(CChartRegion* pRegion) override { CalcReginMinMax(pRegion, pRegion && pRegion == m_pRegionMain); }
    void CalcReginMinMax(CChartRegion* pRegion, int bMainRegion);
    void OnBeforeReDraw(int iReserved) override;
    bool OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                     CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    bool OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides) override;
    int CalcMainXAxis(CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    void CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    void CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides);
    // The label height unit: the height of "测试值" in the view's font plus 12.
    int GetLabelHeightUnit(CDC* pDC);
    // The label mode of a cycle: 0 intraday, 1 day, 2 month, 3 year, 4 first bar only.
    static int GetXAxisLabelMode(int iCycle, int iUserMinutes);
    // The bar slots the time axis shows (bars plus the blank space at the right).
    int GetShowNodeNumForAxis() const;
    // Slots 0..N-1 over a rectangle (left, width) shrunk as the main region's: the slot
    // width is (width - 2) / N.
    static void LayoutAxisSlots(int iLeft, int iWidth, int N, CArray<CAxisNode, CAxisNode&>& aNodes);
    // The formula of the first indicator of the main merchandise drawn in a region.
    CFormularContent* FirstIndexFormulaOf(CChartRegion* pRegion) const;
    // shared state: the bars the view wants to show, including the blank space
    int m_iShowNodeNum = 150;
    float m_fMainRangeMax = 3.4028235e38f, m_fMainRangeMin = 1.1754944e-38f;  // shared state
    CRect m_rcLastMainCurves;
    CPriceToAxisYObject m_LastPriceToAxis;
    bool m_bSaveUserNodeNum = true;  // shared state
    int m_iMainYAxisPosts = 0;       // chart-update posts of a changed main scale

    // The drawing pass (IoViewKLineDraw.cpp).
    void OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind) override { OnRegionDrawNotify(pDC, pRegion, iKind); }
    void OnRegionDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind);
    void ShowPrePrice();
    void GetCrossKLine(CKLine& KLine) override;
    void SetCrossKLine(CKLine KLine) override;
    void DrawPriceVolumeProfile(CMemDCEx* pDC);
    void DrawPrePriceLines(CMemDCEx* pDC);
    void DrawTimeAxisLabels(CMemDCEx* pDC);
    bool m_bShowHGridLine = true;          // shared state
    bool m_bShowVGridLine = false;         // shared state
    int m_iPrePriceMode = 0;               // shared state
    int m_iPickSubRegion = 0;              // shared state
    int m_bShowPriceVolumeProfile = 0;
    CKLine m_KLineCross;
    bool m_bLatestPriceToLabel = false;    // the latest price line asks the right axis for its label
    // Whether the view sits in a child frame (the histogram is drawn only there); a seam for tests.
    virtual bool IsInChildFrame();
    // The per-user latest-price line switch the document holds; -1 without a document.
    virtual int GetRealtimePriceLineOn();
    static COLORREF s_clrKlinePrePrice;    // shared state: "KlinePrePriceClr"

    // Marks over the bars (IoViewKLineMarks.cpp).
    void DrawTradeMarks(CMemDCEx* pDC);
    void DrawUserNoteMarks(CMemDCEx* pDC);
    void DrawWeightMarks(CMemDCEx* pDC);
    static bool IsWeightEventValid(const CWeightData& Weight);
    void DrawExpertTradePoints(CMemDCEx* pDC);
    void DrawSpecialIndexSignals(CMemDCEx* pDC);
    void DrawTradeSystemSignals(CMemDCEx* pDC);
    void DrawLandMineMarks(CMemDCEx* pDC);
    void DrawLatestPriceLine(CMemDCEx* pDC);
    void DrawLatestPriceAxisLabel(CMemDCEx* pDC, CChartRegion* pRegion);
    void DrawExtraMarksHook(CMemDCEx* pDC) { (void)pDC; }
    static bool IsSameDay(const CGmtTime& a, const CGmtTime& b);
    // The bar geometry the marks use: the centre x of visible bar i, its low and high pixel.
    bool GetBarMarkPlace(int i, int& x, int& yLow, int& yHigh);
    // The latest and the reference price of the marks: false without them.
    bool GetLatestAndReferPrice(float& fLatest, float& fRefer);
    struct T_TradeRecord {
        CGmtTime m_Time;
        bool m_bBuy = true;
    };
    std::vector<T_TradeRecord> m_StrategyData;            // shared state: the strategy records
    std::map<CString, CString> m_LandMines;               // shared state: key "%04d-..." -> title
    std::multimap<int64_t, CRect> m_mapTradeMarkRects;
    std::map<int, CRect> m_mapUserNoteRects;
    std::vector<CRect> m_aWeightMarkRects;
    std::vector<std::pair<CString, CRect>> m_aLandMineRects;
    // shared state: the trade icons among the view's mark images (not owned here)
    Gdiplus::Image* m_pImageTradeBuy = nullptr;
    Gdiplus::Image* m_pImageTradeSell = nullptr;
    Gdiplus::Image* m_pImageTradeSeveral = nullptr;
    CString m_strLatestPctText;  // the percent text last put on the right axis

    // Draw style (IoViewKLineStyle.cpp).
    void SetDrawStyle(int iStyle);
    void ApplyDrawStyleToAll(int iStyle);
    void ApplyDrawStyle(int iStyle);
    int GetKlineDrawStyle() const { return m_iKlineDrawStyle; }
    int GetKLineDrawerKind() const { return DrawStyleToDrawerKind(m_iKlineDrawStyle); }
    static int DrawStyleToDrawerKind(int iStyle);
    static E_MainKlineDrawStyle GetStaticMainKlineDrawStyle() { return E_MainKlineDrawStyle(s_iKLineDrawStyle); }
    // Reads the stored style at window creation (and gives the process-wide style its first value).
    void ReadDrawStyleAtCreate();
    // The view kind's section of the stored style.
    CString GetDrawStyleSection();
    // The views the style reaches (the main frame's K-line views); a seam for tests.
    virtual void CollectStyleViews(std::vector<CIoViewKLine*>& aViews);
    int m_iKlineDrawStyle = 0;  // shared state
    static bool s_bStaticStyleSet;
    // ---- end regions, axes, drawing pass, marks and draw style ----
};
