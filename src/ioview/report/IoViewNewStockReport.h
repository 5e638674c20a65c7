// The "新股报价表" view: the new-share calendar of CNewStockManager in a grid, either the
// listed new stocks with their live quotes (mode 1) or the issues still to list with their
// subscription terms (any other mode). The mode comes from the ManagerBarType of the view's
// manager when the view is created. The view asks the center manager for the calendar when
// the session has none yet, and refills its rows whenever the manager takes a new reply.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/report/NewStockManager.h"

#include <memory>

class CGridCtrlNormal;
class CXScrollBar;

// One column of a mode: its id (what it shows), caption, width and format.
struct T_NewStockColumn {
    int m_iColumnId;
    const wchar_t* m_pszName;
    int m_iWidth;
};

class CIoViewNewStockReport : public CIoViewBase, public CNewStockNotify {
    DECLARE_DYNCREATE(CIoViewNewStockReport)
public:
    enum : UINT {
        kIdGrid = 1360,
        kIdHorzBar = 1176,
        kIdVertBar = 1177,
        kTimerRequest = 10086,
        kRequestDelayMs = 50,
        kModeListed = 1,
        kModeUnlisted = 2,
        kAttendKind = 9,
        kBarSize = 12,
        kHeaderHeight = 35,
    };

    CIoViewNewStockReport();
    ~CIoViewNewStockReport() override;

    // The columns of a mode (listed: 14, unlisted: 10).
    static const T_NewStockColumn* GetColumns(int iMode, int& iCount);
    int GetMode() const { return m_iMode; }
    // Sets the mode before the window is made (the manager's bar type decides otherwise).
    void SetMode(int iMode) { m_iMode = iMode == kModeListed ? kModeListed : kModeUnlisted; m_bModeSet = true; }
    bool IsListedMode() const { return m_iMode == kModeListed; }

    // ---- CNewStockNotify -----------------------------------------------------------------------
    // The rows anew and the prices of the merchandise now listed.
    void OnNewStockDataChanged() override;

    // ---- view operations ------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    // The element that names the view (and its fonts and colours), so a saved page keeps it.
    CString ToXml() override { return ToXmlSimple(); }
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    BOOL OnVDataAddCompareMerch(CMerch*) override { return FALSE; }
    void OnVDataRemoveCompareMerch(CMerch*) override {}
    void OnVDataClearCompareMerchs() override {}
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The attended merchandise: every record of the listed list found in the directory
    // (nothing in the unlisted mode, while hidden, without a center or without rows).
    virtual void RebuildAttendList();
    // The attended merchandise's realtime prices and finance files; the calendar when the
    // session has none of this mode yet.
    void RequestData();

    // ---- the grid ---------------------------------------------------------------------------
    void FillGrid();
    // A row from its record (iRow from 1).
    void FillRow(int iRow, const T_NewStockInfo& Info);
    void OnGridSelChanged(int iRow);
    CGridCtrlNormal* GetGrid() const { return m_pGrid.get(); }
    CXScrollBar* GetHorzBar() const { return m_pHorz.get(); }
    CXScrollBar* GetVertBar() const { return m_pVert.get(); }
    CMerch* GetRowMerch(int iRow) const;
    int GetTotalColumnWidth() const { return m_iTotalWidth; }
    int GetTotalRowHeight() const { return m_iTotalHeight; }

    // Texts of the table (static for tests): a day of a 64-bit date in the local calendar,
    // "-" for 0.
    static CString FormatDay(int64_t iSeconds);

protected:
    void CreateGrid();
    void LayoutChildren();
    const std::vector<T_NewStockInfo>& ModeList() const;
    CMerch* FindRecordMerch(const T_NewStockInfo& Info) const;

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    int m_iMode = kModeUnlisted;
    bool m_bModeSet = false;
    std::unique_ptr<CGridCtrlNormal> m_pGrid;
    std::unique_ptr<CXScrollBar> m_pHorz, m_pVert;
    CFont* m_pFont = nullptr;  // the font factory's, shared
    int m_iTotalWidth = 0;
    int m_iTotalHeight = 0;
    CMerchKey m_MerchKey;
};
