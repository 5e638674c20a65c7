// The "基本数据" panel: the finance sheet of one company or bank (the finance kind of its
// merchandise, 1 or 2) in a six-column grid of three title/value pairs, with a search box above
// it that switches the merchandise through the keyboard spirit. UI thread.
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SpecialCEdit.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/base/IoViewBase.h"

#include <memory>

class CIoViewFinanceData : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewFinanceData)
public:
    enum : int {
        kGridId = 123,
        kVScrollId = 10203,
        kHScrollId = 10204,
        kSearchId = 4661,
        kFixedRows = 1,
        kDataRows = 22,
        kColumns = 6,
        kScrollWidth = 12,
        kSearchWidth = 200,
        kSearchHeight = 26,
        kMargin = 15,
        kAttendKinds = 9,
        UM_HotKeySelected = 0x600,
        UM_KeyboardSpiritClosed = 0x642,
        UM_SearchButton = 0x658,
    };
    static constexpr const wchar_t* kXmlName = L"IoViewFinanceData";

    CIoViewFinanceData();
    ~CIoViewFinanceData() override;

    // ---- CIoViewBase ------------------------------------------------------------------------
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataGridHeaderChanged(E_ReportType) override {}
    void OnVDataFormulaChanged(int, const CString&) override {}
    BOOL OnVDataAddCompareMerch(CMerch*) override { return TRUE; }
    void OnVDataRemoveCompareMerch(CMerch*) override {}
    void OnVDataClearCompareMerchs() override {}
    void OnIoViewGroupIdChange(int) override {}
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    BOOL GetStdMenuEnable(MSG*) override { return TRUE; }
    void RequestViewData() override { RequestMerchData(true); }
    virtual void RequestMerchData(bool bForce);
    void OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataForceUpdate() override { RequestMerchData(true); }
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- the sheet (IoViewFinanceSheet.cpp) ----
    void InitGrid();
    void SetColumnWidths();
    void SetRowTitles(int iFinanceType);
    void UpdateFinanceValues(bool bRealtimeOnly);
    void ClearValues();
    // The unit caption of the two statement headings, such as (百万港币).
    static CString GetAmountUnitText(const CString& StrCurrency, float fAmountUnit);

    void RecalcLayout();
    // Hosted in a dialog, right-button presses are left to the dialog instead of the view base.
    void SetHostedInDialog(BOOL bHosted) { m_bHostedInDialog = bHosted; }
    BOOL IsHostedInDialog() const { return m_bHostedInDialog; }
    CGridCtrlSys& GetGrid() { return m_Grid; }
    CSpecialCEdit& GetSearchEdit() { return m_Search; }
    const CRect& GetSearchRect() const { return m_RectSearch; }
    const CRect& GetGridRect() const { return m_RectGrid; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnHotKeySelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyboardSpiritClosed(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSearchEditChange();
    afx_msg void OnSearchEditFocus() {}
    afx_msg LRESULT OnSearchButtonClicked(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Empties the box (its own emptying tells no change) and opens the keyboard spirit beside
    // it with what was typed.
    void OpenSpiritFromSearch();
    void ColourScrollBars();
    void SetCell(int iRow, int iCol, const CString& StrText);

    CGridCtrlSys m_Grid;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
    CSpecialCEdit m_Search;
    std::unique_ptr<Gdiplus::Image> m_pSearchImage;
    CRect m_RectGrid;
    CRect m_RectSearch;
    bool m_bSettingSearchText = false;
    BOOL m_bHostedInDialog = FALSE;
};
