// The "牛熊证" report: the bull/bear contracts of one underlying (a Hong Kong stock or
// index). From top to bottom: a filter bar (underlying search, contract code, bull or bear,
// expiry range, 查询), the underlying's own quote row, the caption "相关牛熊证" and the
// contract list, sorted locally by any column. Enter opens a contract's intraday page.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/hk/DerivativeList.h"

#include "centerhub/ReportScheme.h"
#include "ctrlpack/BeautifulStatic.h"
#include "ctrlpack/ComboBoxCheck.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/NewDateTimeCtrl.h"
#include "ctrlpack/SpecialCEdit.h"
#include "ctrlpack/XScrollBar.h"

#include <map>
#include <memory>

class CIoViewCBBCReport : public CIoViewBase, public CGridCtrlCB, public CReportSchemeNotify {
    DECLARE_DYNCREATE(CIoViewCBBCReport)
public:
    CIoViewCBBCReport();
    ~CIoViewCBBCReport() override;

    // The report type whose columns the contract list shows.
    int GetReportType() const { return ERTBullBear; }

    // ---- the view
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataForceUpdate() override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataLinkMerchUpdate(CMerch* pMerch) override;
    BOOL IsAttendData(CMerch* pMerch, E_DataServiceType eType) override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    void OnEscBackFrameMerch(CMerch* pMerch) override;
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    CMerch* GetMerchXml() override;
    void OnVDataGridHeaderChanged(E_ReportType eReportType) override;
    int OnContainer_ShowLayout(BOOL bShow) override;

    // ---- the grid's and the scheme's callbacks
    void OnFixedRowClickCB(CCellID& cell) override;
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override;
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }
    void OnReportSchemeChanged(int iReportType, int iReserved) override;

    // ---- the list
    // Takes a new underlying: list and filter reset, its linked merchandise asked for.
    void RequestLinkedContracts(CMerch* pMerch);
    CMerch* GetUnderlying() const { return m_pMerchUnderlying; }
    const T_WarrantList& GetList() const { return m_List; }
    // Realtime prices of the visible contracts (and five more) and of the underlying.
    void RequestVisibleData();
    // bFollowGroup: without bound views the group takes the contract (a user's choice, not a
    // list filled by an answer).
    void ShowMerchInLinkedViews(CMerch* pUnderlying, CMerch* pContract, bool bFollowGroup = true);
    // Applies the filter bar to the underlying's contracts (the 查询 button).
    void OnQuery();
    bool IsFilterMatch(CMerch* pMerch);
    void ResetFilter();
    // One contract cell, computed (not cached).
    void GetCellValue(CMerch* pMerch, int iType, T_ReportCellValue& cell);
    // The contract of a grid data row (1 = the first), null outside the list.
    CMerch* GetRowMerch(int iRow) const;
    // Opens the contract's intraday page.
    void OpenMerchChart(CMerch* pMerch);

    CGridCtrlNormalSys& GetGrid() { return m_Grid; }
    CGridCtrlSys& GetUnderlyingGrid() { return m_GridUnderlying; }
    CComboBoxCheck& GetCodeCombo() { return m_ComboCode; }
    CComboBoxCheck& GetTypeCombo() { return m_ComboType; }
    CNewDateTimeCtrl& GetBeginDate() { return m_DateBegin; }
    CNewDateTimeCtrl& GetEndDate() { return m_DateEnd; }
    const CReportCellCache& GetCellCache() const { return m_Cache; }
    int GetRowsThatFit() const { return m_iRowsFit; }
    Gdiplus::Image* GetSearchImage() const { return m_pImageSearch.get(); }
    CSpecialCEdit& GetSearchEdit() { return m_Edit; }
    // Both grids' column widths into the report scheme (before the page is saved).
    void SaveColumnWidths();

    static constexpr UINT kTimerScroll = 1006;
    static constexpr UINT kTimerResort = 1007;
    static constexpr UINT kTimerUnlock = 1008;
    static constexpr UINT kTimerFitColumns = 1009;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    LRESULT OnSearchButton(WPARAM, LPARAM);
    LRESULT OnHotKeyChosen(WPARAM, LPARAM);
    LRESULT OnHotKeyRelease(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    bool DrawPlainFace(CDC&, const CRect&) override { return false; }
    DECLARE_MESSAGE_MAP()

    void CreateGrids();
    void CreateFilterControls();
    void SetControlColors();
    void RecalcLayout();
    void InitMainHeader();
    void InitUnderlyingHeader();
    void ApplyRowHeights();
    void SetMainColumnWidths();
    void SetUnderlyingColumnWidths();
    void UpdateMainHeader();
    void LoadSearchImage();
    void SetDefaultCellFonts(CGridCtrl& Grid);
    void FillUnderlyingRow();
    void FillUnderlyingCells(int iRow, CMerch* pMerch);
    void SetUnderlyingNameCell(CGridCellBase* pCell, CMerch* pMerch);
    void SetUnderlyingCellFonts();
    void FillTypeCombo(bool bRename);
    void FillCodeCombo(bool bRename);
    void ResetList(bool bResetSort);
    void ResetRows();
    void ShowListRows();
    void RecomputeRow(int iRow, CMerch* pMerch);
    void GetDispInfo(GV_ITEM& item);
    void ShowContextMenu(CPoint ptScreen);
    int ColumnType(int iCol) const;
    int HitTestButton(CPoint pt);
    void StartResortTimer();
    static bool CompareRows(int iRow1, int iRow2);

    CGridCtrlNormalSys m_Grid;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    int m_iRowsFit = 0;
    T_WarrantList m_List;
    CArray<T_HeadInfo, const T_HeadInfo&> m_aHeads;
    CMerch* m_pMerchUnderlying = nullptr;
    CReportCellCache m_Cache;
    CFont m_FontBar;
    CGridCtrlSys m_GridUnderlying;
    CXScrollBar m_XSBUnderlying;
    CArray<T_HeadInfo, const T_HeadInfo&> m_aHeadsUnderlying;
    CSpecialCEdit m_Edit;
    CComboBoxCheck m_ComboCode;
    CComboBoxCheck m_ComboType;
    CBeautifulStatic m_StaticExpiry;
    CBeautifulStatic m_StaticDash;
    CNewDateTimeCtrl m_DateBegin;
    CNewDateTimeCtrl m_DateEnd;
    std::map<int, std::unique_ptr<CNCButton>> m_mapButtons;
    CBeautifulStatic m_StaticRelated;
    CRect m_rcEdit, m_rcCode, m_rcType, m_rcExpiry, m_rcDash, m_rcBegin, m_rcEnd, m_rcRelated, m_rcTop, m_rcUnderlying;
    int m_iHoverButton = -1;
    int m_iTrackLeave = 0;
    bool m_bResortPending = false;
    bool m_bFitColumnsPending = false;
    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_pImageSearch;
};
