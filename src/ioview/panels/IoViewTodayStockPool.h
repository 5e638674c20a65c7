// Today's stock pool view: the stocks the business service selected today, each with its
// selection price and time, its industry, its capital flow, its rise of the day and its
// circulating capital, and whether it is in the user's watch list. The records come from the
// today's-stock-pool store, which tells the view when a reply replaced them; the view keeps
// the listed prices live, links the selected row to its view group, opens the K-line chart on
// a double click and offers the watch-list and alarm commands on a right click.
//
// A row keeps its merchandise and the index of its record in the store (never a pointer into
// the store's array), so a row and its record always meet again.
#pragma once

#include "ioview/base/IoViewBase.h"

#include <memory>

class CGridCtrlNormal;
class CNewMenu;
class CTodayStockPool;
class CXScrollBar;

namespace zvq_TodayStockPool {
struct T_TodayStock;
}

// One column of the pool's grid: its id (which field it shows), caption, width and format.
struct T_TodayStockColumn {
    int m_iColumnId;
    wchar_t m_szName[31];
    int m_iWidth;
    UINT m_uFormat;
};

// The pool's column set: its name, the columns in display order and the fixed columns.
struct T_TodayStockColumnSet {
    wchar_t m_szName[31];
    const T_TodayStockColumn* m_pColumns;
    int m_iColumnCount;
    int m_iFixedColumnCount;
    COLORREF m_clrReserved;
};

namespace marketsim {
class Engine;
}

class CIoViewTodayStockPool : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewTodayStockPool)
public:
    enum : UINT {
        kIdGrid = 1360,
        kIdHorzBar = 1176,
        kIdVertBar = 1177,
        kTimerRealtime = 10086,
        kRealtimeDelayMs = 50,
        kMenuResource = 285,
        kServiceCenter = 1,  // the business center the pool is fetched on
    };
    enum { kRowHeight = 28, kHeaderHeight = 30, kBarSize = 17, kAttendKind = 9 };
    // Colours of the grid: the pool keeps its own dark table.
    enum : COLORREF {
        kClrText = 0xCBCBCB,
        kClrHeaderBk = 0x2E1F1A,
        kClrHeaderText = 0xD5D5D5,
        kClrName = 0x88F8F0,
        kClrFlat = 0xDCDCDC,
        kClrRise = 0x3232FF,
        kClrFall = 0x52DF00,
        kClrBarBorder = 0x140E0F,
    };
    // Images of the watch-list column: in a user block, not in one.
    enum : UINT { kImageInBlock = 730, kImageNotInBlock = 731 };

    CIoViewTodayStockPool();
    ~CIoViewTodayStockPool() override;

    static const T_TodayStockColumnSet& GetColumnSet();

    // The store replaced its records: the rows again, their prices asked for, and the
    // selection told to the view group.
    virtual void OnPoolDataChanged(CTodayStockPool* pPool);
    // The attention list: every record's merchandise, while the view shows rows.
    virtual void BuildAttendMerchs();

    // ---- view operations ------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    // Any element is taken: the view keeps nothing of its own in it.
    bool FromXml(TiXmlElement* pElement) override;
    // The element that names the view, so a saved page brings it back.
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    BOOL OnVDataAddCompareMerch(CMerch*) override { return FALSE; }
    void GetMerchXmls(CArray<CMerch*, CMerch*>& aMerchs) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- the grid ---------------------------------------------------------------------------
    // Rows from the store's records (one per record under the header row).
    void RefreshGrid();
    // The realtime prices (and finance files) of the attended merchandise.
    void RequestRealtimeData();
    void OnGridSelChanged(int iRow);
    void OnGridDblClick(int iRow);
    void OnGridRClick(int iRow);
    // The right-button menu of a row (0 or less: none) as it is shown.
    void BuildContextMenu(CNewMenu& Menu, int iRow);
    CGridCtrlNormal* GetGrid() const { return m_pGrid.get(); }
    CXScrollBar* GetHorzBar() const { return m_pHorz.get(); }
    CXScrollBar* GetVertBar() const { return m_pVert.get(); }
    CMerch* GetRowMerch(int iRow) const;
    // The index in the store of the row's record; -1 for a row without one.
    int GetRowRecord(int iRow) const;
    int GetRowsHeight() const { return m_nRowsHeight; }

    // ---- the service --------------------------------------------------------------------------
    // Asks the business service for the pool (the address under "todayStockPool" of the URL
    // configuration, http or https only); its reply goes to the main frame, which hands it
    // to the store. Without an address the embedded market answers, in the service's form and
    // the same way. False, with the reason logged, when nothing was sent: an address refused,
    // no center or market, or a request still under way.
    static bool RequestPoolFromService();
    // The embedded market's pool of the day so far as the service's reply (JSON, UTF-8).
    static std::string BuildEmbeddedPoolReply(const marketsim::Engine& Market);
    // Whether a request for the pool waits for its reply.
    static bool IsPoolRequestPending();

protected:
    // Shows the menu at the point (screen) for the main frame; tests read it instead.
    virtual void TrackContextMenu(CNewMenu& Menu, CPoint ptScreen);

    void SetHeaderRow();
    void SetRowData(int iRow, int iRecord);
    void LayoutChildren();
    void StartRequestTimer();
    void CreateGrid();

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    CMerch* FindRecordMerch(const zvq_TodayStockPool::T_TodayStock& Stock) const;

    std::unique_ptr<CGridCtrlNormal> m_pGrid;
    std::unique_ptr<CXScrollBar> m_pHorz, m_pVert;
    CFont* m_pFont = nullptr;  // the font factory's, shared
    int m_nRowsHeight = 0;
};
