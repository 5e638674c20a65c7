// "认股证主商品": the Hong Kong shares that have warrants, sorted and paged by the quote
// server. The grid holds one page (the window first..last of the server's list); paging,
// scrolling and header clicks move the window or the sort and ask for the page again 50 ms
// later. A click on a row makes the warrants report of the same page and group list that
// share's warrants; Enter or a double click opens its intraday chart.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/hk/DerivativeList.h"

#include "dialog/blocks/MarkManager.h"

#include "centerhub/ReportScheme.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/MmiComm.h"

#include <map>

// The window into the server's list: entries first..last (0-based); entry i of aEntries
// belongs to data row i + 1.
struct T_MainWarrantsPage {
    int iSortState = 0;  // 0 server default order; 2 direction 1 (descending); 1 direction 0
    int iFirst = 0;
    int iLast = 49;
    int iTotal = 0;
    int iSortColumn = -1;
    CArray<CMerch*, CMerch*> aEntries;

    bool IsValid() const { return iFirst >= 0 && iLast >= iFirst; }
};

class CIoViewMainWarrantsReport : public CIoViewBase,
                                  public CGridCtrlCB,
                                  public CReportSchemeNotify,
                                  public CMerchMarkChangeListener {
    DECLARE_DYNCREATE(CIoViewMainWarrantsReport)
public:
    static constexpr int kReportType = ERTStockHk;
    static constexpr UINT kTimerRequest = 100003, kTimerExcel = 100004, kTimerRealtime = 100005;
    static constexpr UINT kCmdToggleGridLine = 33536, kCmdDeleteUserStock = 33537;
    static constexpr UINT kCmdExport = 33478, kCmdSyncExcel = 33479;

    CIoViewMainWarrantsReport();
    ~CIoViewMainWarrantsReport() override;

    // ---- the view
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataForceUpdate() override {}
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataLinkMainMerchPage(int iStart, int iSortKey, int iSortDirection, DWORD dwTotal,
                                  const CMerchPtrArray& aMerchs) override;
    void OnVDataGridHeaderChanged(E_ReportType eType) override;
    // Index values (signals, plug-in columns) and main-force figures, kept per merchandise.
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    BOOL IsPluginDataView() override { return TRUE; }
    void RequestViewData() override { RequestPage(true); }
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    void OnEscBackFrameMerch(CMerch* pMerch) override;
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- the grid's and the scheme's callbacks
    void OnFixedRowClickCB(CCellID& cell) override;
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override { StartRequestTimer(); }
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }
    void OnReportSchemeChanged(int iReportType, int iReserved) override;
    void OnMerchMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData& MarkOld) override;

    // ---- the list
    // Brings that main merchandise to the top: up to 30 entries from it in the default order
    // (sent straight to the request channel); its reply selects row 1 and the warrants follow.
    void RequestReportFrom(CMerch* pMerch);
    // Asks for the current window; false (nothing sent) when it is not valid.
    bool RequestPage(bool bForce);
    // Moves one page: step > 0 towards the start, < 0 towards the end (low 16 bits).
    void PageUpDown(int iStep);
    void SetVisibleWindow(int iFirst, int iLast);
    void CalcVisibleWindow();
    void ResetWindowToTop();
    void ResetSort();
    // The grid's edge notices: one row towards the end / the start.
    void OnRowPastEnd();
    void OnRowPastStart();
    // Makes the warrants report of the group list the row's merchandise; the group follows.
    void FollowRow(int iRow);
    void ToggleGridLine();
    void DeleteSelectedFromUserBlock(const CString& StrBlock);
    CMerch* GetSelectedMerch();
    CMerch* GetRowMerch(int iRow) const;
    // The server's sort key of a column type; false when the server cannot sort by it.
    static bool GetServerSortKey(int iColumnType, int& iKey);
    // Whether the context menu offers "删除自选股" for that merchandise (in the default block).
    static bool IsInDefaultUserBlock(const CMerch* pMerch);

    const T_MainWarrantsPage& GetPage() const { return m_Page; }
    const CMmiReqLinkMainMerch& GetPageRequest() const { return m_Req; }
    int GetJumpCount() const { return m_iJumpCount; }
    bool IsJumpPending() const { return m_bJumpPending != 0; }
    int GetRowsPerPage() const { return m_iRowsPerPage; }
    bool IsGridLineShown() const { return m_bShowGridLine != 0; }
    CGridCtrlNormalSys& GetGrid() { return m_Grid; }
    // The signal pictures: bitmaps 726 to 729, in that order in the grid's image list.
    enum { kSignalImageFirst = 726, kSignalImageCount = 4 };
    // The list index of a signal picture's bitmap id; -1 for any other id.
    static int SignalImageIndex(int iImageId);
    // The grid's image list of the signal pictures; null when they could not be loaded.
    CImageList* GetSignalImages() { return m_SignalImages.GetSafeHandle() ? &m_SignalImages : nullptr; }
    int ColumnType(int iCol) const;
    // Whether a column reads the index values (the two signals, the plug-in values, 175).
    static bool IsIndexColumnType(int iType);
    // The last index values / main-force figures received for the merchandise; null: none.
    const T_MerchIndexItem* FindIndexData(const CMerch* pMerch) const;
    const T_MainMasukura* FindPushData(const CMerch* pMerch) const;
    // The cell last computed for the merchandise's column of that type; null: none yet.
    const T_ReportCellValue* FindShownCell(const CMerch* pMerch, int iType) const { return m_Cache.Find(pMerch, iType); }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnTimer(UINT_PTR nIDEvent);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    LRESULT OnFirstLoad(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    bool DrawPlainFace(CDC&, const CRect&) override { return false; }
    DECLARE_MESSAGE_MAP()

    void LoadHeadInfo();
    void BuildColumns();
    void RebuildRows();
    void RecalcLayout();
    void UpdatePageBar();
    void RequestVisibleRealtime();
    void RedrawMerchRow(CMerch* pMerch);
    void StartRequestTimer();
    void GetDispInfo(GV_ITEM& item);
    void ComputeCell(int iRow, CMerch* pMerch, int iType, T_ReportCellValue& cell);
    bool ComputeIndexCell(CMerch* pMerch, int iType, T_ReportCellValue& cell);
    void ComputeNameMark(CMerch* pMerch, T_ReportCellValue& cell);
    void LoadSignalImages();
    void RequestVisiblePlugin();
    void ShowContextMenu(CPoint ptScreen);
    void OpenSelectedTrend();

    CImageList m_SignalImages;  // outlives the grid that draws from it
    CGridCtrlNormalSys m_Grid;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    CXScrollBar m_XSBPage;
    T_MainWarrantsPage m_Page;
    CArray<T_HeadInfo, const T_HeadInfo&> m_aHeads;
    int m_iFixedCols = -1;
    int m_bShowGridLine = 0;
    int m_bJumpPending = 0;
    int m_iJumpCount = -1;
    CMmiReqLinkMainMerch m_Req;
    int m_bAutoSizeCol = 1;
    int m_bShowPageBar = 1;
    CRect m_rcGrid, m_rcPageBar;
    int m_iRowsPerPage = 0;
    int m_iRowsFilled = 0;
    CReportCellCache m_Cache;  // the cells shown, as last computed
    int m_iLastReplyStart = -1;  // data rows bound to entries by the last reply
    int m_iMarketIdXml = -1;  // the current merchandise's key as the layout names it
    CString m_StrCodeXml;
    std::map<const CMerch*, T_MerchIndexItem> m_mapIndexData;
    std::map<const CMerch*, T_MainMasukura> m_mapPushData;
};
