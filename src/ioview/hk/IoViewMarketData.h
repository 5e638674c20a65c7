// "港股成交统计": one month of the daily market statistics of the store (CMarketData) for the
// blocks 1999, 7700, 7702 and 7701: rising, falling and unchanged merchandise and the money
// in and out, as a table with one column per day or as a chart (counts as lines, the net
// money as bars, a detail line for the day under the mouse). The store's notices arrive on
// its threads; the view only posts itself 0xFA3 from them and does the work on the UI thread.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "stores/MarketData.h"

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"

#include <set>
#include <vector>

class CDlgMarketDataDownLoad;
class CNewMenu;

// One day of the chart: its slot on the date axis and the selected block's figures.
struct CRectDrawData {
    CRect m_rcSlot;
    int m_bValid = 0;
    int m_bHasRecord = 0;  // the selected block has a record that day
    int m_iRise = 0, m_iFall = 0, m_iEqual = 0;
    float m_fIn = 0, m_fOut = 0, m_fNet = 0;
    int m_tDay = 0;
    CPoint m_ptRise, m_ptFall, m_ptEqual, m_ptNet;
    CString m_StrDate;
};

class CIoViewMarketData : public CIoViewBase, public CMarketDataNotify {
    DECLARE_DYNCREATE(CIoViewMarketData)
public:
    static constexpr UINT kMsgStore = 0xFA3;
    static constexpr UINT kMenuId = 759;
    static constexpr UINT kCmdTable = 63040, kCmdChart = 63041;
    static constexpr UINT kCmdMonthFirst = 1111, kCmdBlockFirst = 100;
    static constexpr UINT kIdGrid = 291;
    static constexpr UINT kTimerStart = 4097;
    // The blocks in the order of the table's rows and the chart's choice.
    static const int kBlocks[4];

    CIoViewMarketData();
    ~CIoViewMarketData() override;

    bool FromXml(TiXmlElement*) override { return true; }
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
    void OnVDataForceUpdate() override {}
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }  // the view's own menu (759)

    // ---- the store's notices (any thread): only a post to the view
    void OnMarketDataTodayUpdate() override;
    void OnMarketDataDownloadBegin(int iMonth, int iCount) override;
    void OnMarketDataDownloadProgress(int iMonth, int iCount, int iDone) override;
    void OnMarketDataDownloadEnd(int iMonth) override;

    // ---- what the menu and tests drive
    // Table (false) or chart (true); each mode selects itself, and the switch refills.
    void SetChartMode(bool bChart);
    bool IsChartMode() const { return m_bChart; }
    // Shows the month of that time: refilled at once when the store holds it, else asked for.
    void ShowMonth(const CGmtTime& Month);
    const CGmtTime& GetMonth() const { return m_Month; }
    void SelectBlock(int iBlockId);
    int GetSelectedBlock() const { return m_iBlock; }
    // Whether a notice about that time is for the month shown.
    bool IsShownMonth(int tTime) const;
    void Refill();
    void ComputeChart();
    void SetHoverX(int x);
    int GetHoverDay() const { return m_iHover; }
    const std::vector<CRectDrawData>& GetSlots() const { return m_aSlots; }
    const CRect& GetCountPanel() const { return m_rcCountsIn; }
    const CRect& GetNetPanel() const { return m_rcNetIn; }
    CGridCtrlSys& GetGrid() { return m_Grid; }
    CDlgMarketDataDownLoad* GetProgressDialog() const { return m_pDlg; }
    // The chart's point of a value in a panel: mid-panel when the range is one value.
    static int MapValue(double v, double dMin, double dMax, const CRect& rc);

    // The month menu of a set of day keys: one entry per year ("%04d"), each with its months
    // ("%02d"), ascending; ids from kCmdMonthFirst in that order, each standing for day 9 of
    // its month.
    struct T_MonthItem {
        int iYear = 0;
        int iMonth = 0;
        UINT nId = 0;
    };
    static std::vector<T_MonthItem> MonthItems(const std::set<int>& setDays);

    // The store the view reads (tests give their own).
    static void SetStoreForTest(CMarketData* pStore);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    // The store started on an address and the shown month asked for; false while the market
    // is not ready or no address is known (then retried every second).
    bool StartStore();
    LRESULT OnStoreNotice(WPARAM wParam, LPARAM lParam);
    bool DrawPlainFace(CDC&, const CRect&) override { return false; }
    DECLARE_MESSAGE_MAP()

    static CMarketData* Store();
    void SetFixedTexts();
    void FillTable();
    void RecalcLayout();
    void DrawChart(CDC& dc);
    void ShowContextMenu();
    void CloseProgressDialog();
    void OpenProgressDialog(int iTotal);

    CGmtTime m_Month;
    bool m_bChart = false;
    int m_iBlock = 1999;
    int m_iHover = -1;
    int m_iDownloadTotal = 0;
    CDlgMarketDataDownLoad* m_pDlg = nullptr;
    CGridCtrlSys m_Grid;
    CXScrollBar m_XSBVert, m_XSBHorz;
    std::vector<CRectDrawData> m_aSlots;
    CRect m_rcTitle, m_rcLabel1, m_rcLabel2, m_rcTimeLabel, m_rcCounts, m_rcNet, m_rcAxis;
    CRect m_rcCountsIn, m_rcNetIn;
    int m_iLabelWidth = 0;
    int m_iMaxCount = -999999, m_iMinCount = 999999;
    float m_fNetScale = 1.17549435e-38f;
    std::vector<T_MonthItem> m_aMonthItems;
};
