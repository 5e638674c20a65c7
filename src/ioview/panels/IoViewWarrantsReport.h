// The "认股证" report: the call and put warrants of one underlying (from the main warrants
// list, a warrant picked in the keyboard spirit, or a condition query of its filter bar),
// one a row under a filter bar, sorted locally by any column. Enter opens a warrant's
// intraday page.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/hk/DerivativeList.h"

#include "centerhub/ReportScheme.h"
#include "ctrlpack/ComboBoxCheck.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/NewDateTimeCtrl.h"
#include "ctrlpack/NewSpinButtonCtrl.h"
#include "ctrlpack/SingleFrameEdit.h"
#include "ctrlpack/SpecialCEdit.h"
#include "ctrlpack/XScrollBar.h"

#include <map>
#include <memory>

class CDlgWarrantsFilter;
class CMmiReqConditionWarrantNX;
namespace Gdiplus { class Image; }

class CIoViewWarrantsReport : public CIoViewBase, public CGridCtrlCB, public CReportSchemeNotify {
    DECLARE_DYNCREATE(CIoViewWarrantsReport)
public:
    enum : UINT { kCmdFilterFirst = 63018, kCmdFilterLast = 63022 };
    // Warrant kinds by name: 1 call, 2 put, 4 bull, 8 bear; 15 all of them.
    enum { kTypeCall = 1, kTypePut = 2, kTypeBull = 4, kTypeBear = 8, kTypeAll = 15 };
    enum : UINT {
        kGridId = 291, kScrollVId = 10203, kScrollHId = 10204, kSearchId = 4661, kDateBeginId = 5100,
        kDateEndId = 5101, kEditLowId = 5200, kEditHighId = 5201, kSpinLowId = 5300, kSpinHighId = 5301,
        kComboTypeId = 5400, kBtnFilterId = 5000, kBtnQueryId = 5001,
    };
    enum : UINT { kMsgCreateControls = 0x149C, kMsgGridMenu = 0x149D, kMsgSearchButton = 0x658 };
    static constexpr UINT kTimerScroll = 1006;
    static constexpr UINT kTimerResort = 1007;
    static constexpr UINT kTimerFitColumns = 1008;
    enum { kBarHeight = 58, kControlHeight = 28, kScrollSize = 12, kReportType = 7, kViewTypeMainWarrants = 33387 };

    CIoViewWarrantsReport();
    ~CIoViewWarrantsReport() override;

    // ---- the view
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataGridHeaderChanged(E_ReportType eReportType) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    void OnEscBackFrameMerch(CMerch* pMerch) override;
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    int OnContainer_ShowLayout(BOOL bShow) override;
    CMerch* GetMerchXml() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataConditionWarrant(int iFlag, const CMerchPtrArray& aMerchs) override;
    void OnVDataOriginMerchByWarrant(CMerch* pOrigin, CMerch* pWarrant) override;
    void OnVDataLinkMerchUpdate(CMerch* pMerch) override;
    void OnVDataForceUpdate() override;
    BOOL IsAttendData(CMerch* pMerch, E_DataServiceType eType) override;

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    void OnFixedRowClickCB(CCellID& cell) override;
    void OnFixedColumnClickCB(CCellID&) override {}
    void OnHScrollEnd() override {}
    void OnVScrollEnd() override {}
    void OnCtrlMove(CPoint) override {}
    BOOL OnCanCtrlMove() override { return FALSE; }
    void OnReportSchemeChanged(int iReportType, int iReserved) override;

    // ---- the list and its sources
    // The underlying stock handed over by the main warrants list.
    void SetLinkMerch(CMerch* pMerch);
    // Commands 63018-63022 choose the kinds kept from a condition answer: 15, 1, 2, 4, 8.
    void SetTypeMask(UINT nCommand);
    DWORD GetTypeMask() const { return m_dwTypeMask; }
    // 1 call, 2 put, 4 bull, 8 bear by the mark at the end of the name (none: 1); 0 for null.
    static int GetWarrantType(const CMerch* pMerch);
    // A pick of the keyboard spirit: a warrant is listed alone and its underlying asked for.
    void OnMerchPicked(CMerch* pMerch);
    // The main warrants list of the page shows the merchandise.
    void ShowUnderlying(CMerch* pMerch);
    // Realtime prices of the visible rows (and five more) and of the underlying.
    void RequestVisibleData();
    CMerch* GetUnderlying() const { return m_pMerchUnderlying; }
    const T_WarrantList& GetList() const { return m_WarrantList; }

    // ---- the filter bar
    void ResetFilter();
    // The 查询 command: the condition query of the bar and the advanced conditions.
    void RequestConditionWarrant();
    // Fills the query from the bar; false (and a toast) on a bad range.
    bool BuildConditionRequest(CMmiReqConditionWarrantNX& req);
    // The 高级筛选 command.
    void ShowFilterDialog();
    // One spin step of a quantity text: a negative delta adds 0.1, a positive one takes 0.1 off
    // (not below 0); "%.2f".
    static CString StepQuantityText(const CString& StrText, int iDelta);
    const std::map<int, float>& GetConditions() const { return m_mapConditions; }
    int GetGearing() const { return m_iGearing; }

    // ---- cells and grid
    void GetCellValue(CMerch* pMerch, int iType, T_ReportCellValue& cell);
    CMerch* GetRowMerch(int iRow) const;
    void OpenMerchChart(CMerch* pMerch);
    CGridCtrlNormalSys& GetGrid() { return m_GridReport; }
    const CReportCellCache& GetCellCache() const { return m_mapCellValues; }
    CSpecialCEdit& GetSearchEdit() { return m_EditSearch; }
    SingleFrameEdit& GetEditLow() { return m_EditLow; }
    SingleFrameEdit& GetEditHigh() { return m_EditHigh; }
    CNewDateTimeCtrl& GetDateBegin() { return m_DateBegin; }
    CNewDateTimeCtrl& GetDateEnd() { return m_DateEnd; }
    CComboBoxCheck& GetTypeCombo() { return m_ComboType; }
    const CNCButton* GetButton(int iId) const;
    int GetPageRows() const { return m_iPageRows; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT, CPoint) {}
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnCreateControls(WPARAM, LPARAM);
    afx_msg LRESULT OnGridMenu(WPARAM, LPARAM);
    afx_msg LRESULT OnSearchButton(WPARAM, LPARAM);
    afx_msg LRESULT OnHotKeyChosen(WPARAM, LPARAM);
    afx_msg LRESULT OnHotKeyRelease(WPARAM, LPARAM);
    afx_msg LRESULT OnScrollBarMsg(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    bool DrawPlainFace(CDC&, const CRect&) override { return false; }
    DECLARE_MESSAGE_MAP()

    void TakeNewList(const CArray<CMerch*, CMerch*>& aList);
    void ResetList();
    void ResetRows();
    void RecomputeRow(int iRow, CMerch* pMerch);
    // Widens the columns whose cells in the row would be cut; columns never narrow here.
    void GrowColumnsForRow(CMerch* pMerch);
    void GrowColumnsForVisibleRows();
    void AfterUpdateResort();
    void CreateGrid();
    void LoadColumns(bool bRestoreWidths);
    void RestoreColumnWidths();
    void ApplyGridFonts();
    void GetDispInfo(GV_ITEM& item);
    void ShowContextMenu();
    int ColumnType(int iCol) const;
    static bool CompareRows(int iRow1, int iRow2);
    void CreateFilterControls();
    void ApplyControlColors();
    void RecalcLayout();
    int HitTestButton(CPoint pt) const;

    CGridCtrlNormalSys m_GridReport;
    CXScrollBar m_ScrollV;
    CXScrollBar m_ScrollH;
    CXScrollBar* m_pScrollH = nullptr;
    int m_iPageRows = 0;
    T_WarrantList m_WarrantList;
    DWORD m_dwTypeMask = kTypeAll;
    int m_iReportType = kReportType;
    CArray<T_HeadInfo, const T_HeadInfo&> m_aHeads;
    CMerch* m_pMerchUnderlying = nullptr;
    CReportCellCache m_mapCellValues;
    CSpecialCEdit m_EditSearch;
    CRect m_rcSearch, m_rcLabelSearch, m_rcLabelExpiry, m_rcDash1, m_rcLabelQuantity, m_rcDash2, m_rcBar;
    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_pImageSearch;
    CFont m_FontView;
    CNewDateTimeCtrl m_DateBegin, m_DateEnd;
    CNewSpinButtonCtrl m_SpinLow, m_SpinHigh;
    SingleFrameEdit m_EditLow, m_EditHigh;
    CComboBoxCheck m_ComboType;
    std::map<int, CNCButton> m_mapButtons;
    int m_iHoverButton = -1;
    int m_bMouseTracking = 0;
    std::map<int, float> m_mapConditions;
    int m_iGearing = 0;
    CDlgWarrantsFilter* m_pDlgFilter = nullptr;

    // The persisted merchandise, written back as it was read.
    int m_iMarketIdXml = -1;
    CString m_StrMerchCodeXml;
    bool m_bHotKeyTarget = false;
    bool m_bFitColumnsPending = false;
    int m_iFirstVisibleRequested = -1;
};
