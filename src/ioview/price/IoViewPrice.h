// The quote panel of one merchandise: a tab strip at the top, two summary boxes for the
// spot markets, and a grid of titles and values whose rows follow the report type of the
// merchandise's market. No row identifier is kept anywhere: titles (IoViewPriceRows.cpp),
// full updates (IoViewPriceValues.cpp) and pushes (IoViewPricePush.cpp) find their rows by
// the same position rules, so the three change together.
//
// Files: IoViewPrice.cpp (life cycle, requests, listener callbacks, XML),
// IoViewPriceLayout.cpp (geometry, painting, mouse and menu), IoViewPriceRows.cpp,
// IoViewPriceValues.cpp, IoViewPricePush.cpp (pushes and the futures tick rows).
#pragma once

#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XTipWnd.h"
#include "dialog/blocks/MarkManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/price/FutureTickStats.h"
#include "ioview/price/PriceTab.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/KLine.h"

#include <utility>
#include <vector>

class CMerch;
class CRealtimePrice;
struct T_QuotePushFlag;

class CIoViewPrice : public CIoViewBase, public CMerchMarkChangeListener, public CGridCtrlCB {
    DECLARE_DYNCREATE(CIoViewPrice)
public:
    enum : UINT {
        kGridId = 20205,
        kTabStripId = 0xFFFF,
        kTimerSnapshot = 8456325,  // index layout: asks for the market snapshot
        kTimerSnapshotMs = 3000,
    };
    enum { kTabHeight = 80, kNoMerchKind = 22 };

    CIoViewPrice();
    ~CIoViewPrice() override;

    // ---- CIoViewBase --------------------------------------------------------------------------
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    BOOL GetStdMenuEnable(MSG* pMsg) override;
    void RequestViewData() override;
    virtual void OnPriceViewExtra() {}

    // ---- CIoViewListner -------------------------------------------------------------------------
    void OnVDataMarketSnapshotUpdate(int iMarketId) override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType ePublicFileType) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag) override;
    void OnVDataGeneralNormalUpdate(CMerch* pMerch) override;
    void OnVDataMerchAuctionUpdate(CMerch* pMerch) override;
    void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
    BOOL IsNeedRealtimePricePushNotify() override { return TRUE; }
    void OnVDataForceUpdate() override;
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    BOOL IsPluginDataView() override { return TRUE; }

    // ---- IUiNotifyMsg ---------------------------------------------------------------------------
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CMerchMarkChangeListener ----------------------------------------------------------------
    void OnMerchMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData& MarkOld) override;

    // ---- CGridCtrlCB: the grid is given no callback object; all do nothing ---------------------
    void OnFixedRowClickCB(CCellID& cell) override { (void)cell; }
    void OnFixedColumnClickCB(CCellID& cell) override { (void)cell; }
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint pt) override { (void)pt; }
    BOOL OnCanCtrlMove() override { return 0; }

    // ---- services of the panel -------------------------------------------------------------------
    // Creates the windows on first use and rebuilds the rows; the report type is taken from
    // the current merchandise. False when a window cannot be created.
    bool RebuildGrid(int eReportType);
    // Rows and titles of the current merchandise's layout (no layout: the grid is left as it is).
    void InitGridTitles();
    bool IsFuturesMerch(const CMerch* pMerch) const;
    // The report types with the futures group's rows and values.
    static bool IsFuturesGroupKind(int eReportType);
    static bool IsShowBuySellMarket(int iMarketId);
    static int GetShowBuySellLevels(int iMarketId);
    int GetRiseFallCount(bool bRise);
    void UpdateRiseFallCount(int iRise, int iFall);
    // The code is one of the spot contracts with the special two-column layout.
    bool IsSpecialCodeMerch() const;
    // Report types 2 and 9 with a merchandise: the best ask and bid shown in two boxes.
    bool IsBuySellBoxKind() const;
    // Inner volume from the displayed total and outer-volume texts (so the three agree as shown).
    static CString FormatInnerVolumeText(float fTotal, float fBuyVolume, float fSellVolume);
    // The number a displayed text stands for, units 万/萬 and 亿/億 included (absolute value).
    static float ParseDisplayedNumber(const CString& StrText);
    void InitTradingDayInfo();
    void RequestFutureTickData();

    // Geometry (IoViewPriceLayout.cpp).
    void SetGridRowHeight();
    // Row height from the measured height of the title font's text.
    static int CalcRowHeight(int iTextHeight, int eReportType);
    CSize CalcPanelSize(float* pfCharWidth = nullptr);
    // The height of the preferred size: what a view container gives the panel's cell.
    virtual int GetTotalHeight() { return CalcPanelSize().cy; }
    void RecalcLayout();
    // Whether every title and value of the grid fits its cell, across and down.
    bool CellsFit();
    // A cell font no taller than the cap that keeps every text inside its cell.
    void CapCellFont(LOGFONT& lf) const;

    // Futures tick statistics (IoViewPricePush.cpp).
    void ResetTickStats();
    // Brings the statistics up to date from the merchandise's deals of its trading day (1 when
    // they changed or were reset, 0 when nothing could be computed).
    int BuildTickStats();
    void ShowTickStats(int iRedraw);
    int IsShowFutureCnTick();
    const CFutureTickStats& GetTickStats() const { return m_TickStats; }

    CPriceTab& GetPriceTab() { return m_PriceTab; }
    CGridCtrlSys& GetGrid() { return m_GridCtrl; }
    CGridCtrlSys& GetGridExtra() { return m_GridCtrlExtra; }
    int GetReportTypeBuilt() const { return m_eReportType; }

    // ---- fields ------------------------------------------------------------------------------------
    int m_bShowBuySellCustom = 0;
    int m_iBuySellLevels = 1;
    CGridCtrlSys m_GridCtrl;
    CPriceTab m_PriceTab;
    CGridCtrlSys m_GridCtrlExtra;
    CXTipWnd m_TipWnd;
    int m_iRowHeight = -1;
    int m_iBoxHeight = -1;
    CRect m_rectContent;
    int m_eReportType = ERTStockCn;
    CArray<long, long> m_aSnapshotMarkets;
    CArray<std::pair<CString, CArray<CMerch*, CMerch*>*>, const std::pair<CString, CArray<CMerch*, CMerch*>*>&>
        m_aRelatedMerchs;
    CTrendTradingDayInfo m_TrendTradingDayInfo;
    CFutureTickStats m_TickStats;  // counts the deals; the totals below are what the cells show
    float m_fLongOpenVol = 0;
    float m_fLongCloseVol = 0;
    float m_fShortOpenVol = 0;
    float m_fShortCloseVol = 0;
    CString m_strLastTickNature;
    int m_iLastTickNatureColor = ESCKeep;
    CFont m_fontBig;
    CRect m_rectLeftBox;
    CRect m_rectRightBox;
    int m_iScreenHeight = 0;
    // The largest cell font height (pixels) while the view's fonts would not let every text fit
    // the panel's width; 0: the view's fonts as they are.
    int m_iFontCap = 0;
    int m_iBaseRowHeight = -1;  // the row height of the layout before the texts are measured

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnGridRClick(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnGridClick(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnGridDblClick(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg void OnGridBeginLabelEdit(NMHDR* pNotifyStruct, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void ShowContextMenu();

private:
    // One report field as a number; false (fValue untouched) when the merchandise has none.
    static bool ReadField(CMerch* pMerch, int iFieldId, float& fValue);
    void RefreshTabData();
    void RefreshTabView();
    bool CreateTabStrip();
    bool HasTabStripWindow() const;
    void MoveTabStrip(const CRect& rc);
    void DrawBuySellBoxes(CDC& dc);
    // The widest text of each column (margins and marks included) and the tallest text.
    void MeasureCells(std::vector<int>& aNeed, int& iTextHeight);
    // Column widths within iWidth, the row height and the font cap, so that every text fits.
    void FitCellsToWidth(int iWidth);
    // Titles and values written again with the fonts of the moment.
    void RewriteCells();
    // The smaller font the cells of a small screen take.
    void ApplySmallScreenFont();
    // After values changed: the layout again when a text no longer fits its cell.
    void KeepCellsFitting();
    bool m_bFitting = false;
    // The checks and the rebuild shared by the full update and the push; false: nothing to write.
    bool BeginValueUpdate(CMerch* pMerch);
    // Writes the value cells of the current layout: every cell for a full update (null flags),
    // only the cells whose fields a push marks otherwise.
    void WriteValueCells(const T_QuotePushFlag* pFlags);
};

// The etc-configuration market whose bid and ask sides are shown exchanged.
bool IsBuySellPriceExchanged(int iMarketId);
bool IsMarketBuySellPriceExchanged(const CMerch* pMerch);
