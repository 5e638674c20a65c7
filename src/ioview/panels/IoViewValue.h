// The "相关数值" panel: a two-column table of share-capital and valuation figures under the tip
// "提示:以下数据仅供参考". An index ("000001", "399001") shows seven figures of its exchange,
// refreshed every 5 seconds; any other merchandise twelve per-share and valuation figures from
// its quote and finance record. Rows the data do not give read "--". UI thread.
#pragma once

#include "common/StaticSD.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"

class CIoViewValue : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewValue)
public:
    enum : int {
        kGridId = 13456,
        kVScrollId = 10203,
        kTipId = 0xFFFF,
        kTimerFinance = 1,
        kTimerFinanceMs = 5000,
        kNoLayout = 22,
        kIndexRowCount = 7,
        kStockRowCount = 12,
        kTipHeight = 62,
        kRowHeight = 30,
        kAttendKinds = 11,
    };
    static constexpr const wchar_t* kXmlName = L"IoViewValue";
    static constexpr const wchar_t* kNoData = L"--";       // a row the data do not give
    static constexpr const wchar_t* kAwaited = L"---";     // an index figure not yet answered

    CIoViewValue();
    ~CIoViewValue() override;

    // ---- CIoViewBase ------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void RequestViewData() override;
    void OnVDataForceUpdate() override { RequestViewData(); }
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataGeneralFinanaceUpdate(CMerch* pMerch) override;
    void OnVDataMerchKLineUpdate(CMerch*, DWORD) override {}
    BOOL IsPluginDataView() override { return TRUE; }
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // Builds the rows of the report type (indexes 3 and 10: seven, else twelve); nothing when
    // they are built for it already. False when the label or the grid cannot be made.
    bool BuildRows(int iReportType);
    void FillLabels();
    void LayoutPanel();
    static bool IsIndexLayout(int iReportType) { return iReportType == ERTExp || iReportType == ERTExpForeign; }
    // The two merchandise with exchange figures: 000001 of market 0 (Shanghai) and 399001 of
    // market 1000 (Shenzhen); -1 for any other. The exchange's index market otherwise.
    static int GeneralFinanceMarketOf(const CMerch* pMerch);

    int GetLayoutType() const { return m_iLayoutType; }
    CGridCtrlSys& GetGrid() { return m_Grid; }
    CStaticSD& GetTip() { return m_Tip; }
    CString GetValueText(int iRow) const;
    CString GetLabelText(int iRow) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void FillStockValues();
    void MarkIndexRow();
    void SetValueCell(int iRow, const CString& StrText, const LOGFONT* pFont);
    LOGFONT LabelFont();

    CGridCtrlSys m_Grid;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;  // never made; re-skinned with the other
    CStaticSD m_Tip;
    int m_iLayoutType = kNoLayout;
};
