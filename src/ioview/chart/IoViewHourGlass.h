// The "市场轮廓" view: the market profile of one merchandise over its last completed
// trading days, side by side. Every trading day is cut into periods (15, 30, 60 or 120
// minutes) with a letter each; every price level a period's K-line covered gets its
// letter. Days are the columns of a grid and price levels its rows; the opening and
// closing prices (★ ☆), the points of control and the value area are marked, and several
// consecutive days can share one column. Above the grid: a search box and the settings
// strip (CDlgMarketProfile).
//
// Threads: everything here runs on the UI thread except the profile calculation, which
// the view's worker ("HourGlass") computes from a copy of the K-lines made on the UI
// thread; the finished profile comes back through the worker (kMsgCalcUpdate) and is
// swapped in here, a result of an older merchandise or setting being dropped. So the
// view's own data need no locks, and the UI thread never waits for a calculation.
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SpecialCEdit.h"
#include "ctrlpack/XScrollBar.h"
#include "dialog/settings/DlgMarketProfileNotify.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/chart/HourGlassCalc.h"
#include "ioview/chart/MarketProfileSettings.h"
#include "ioview/chart/MarketProfileWorker.h"

#include <map>
#include <memory>
#include <vector>

class CDlgMarketProfile;
namespace Gdiplus {
class Image;
}

namespace hourclass {

class CIoViewHourGlass : public CIoViewBase, public CDlgMarketProfileNotify {
    DECLARE_DYNCREATE(CIoViewHourGlass)
public:
    enum E_CalcState {
        ECSIdle = 0,
        ECSRequested,
        ECSDataComplete,
        ECSPrepared,
        ECSCalculating,
        ECSDone,
        ECSReRequest,
        ECSRecalculate,
        ECSWaitingForInterval,
        ECSIntervalKnown,
        ECSNoData,
    };
    enum : UINT {
        kGridId = 291,
        kScrollVId = 10203,
        kScrollHId = 10204,
        kSearchEditId = 4712,
        kDialogId = 361,
        kMsgSearchButton = 0x658,
        kMaxRequests = 30,
        kSearchWidth = 222,
        kSearchHeight = 26,
        kSearchTop = 15,
        kScrollBarSize = 12,
    };
    static constexpr const wchar_t* kXmlName = L"IoViewHourGlass";

    CIoViewHourGlass();
    ~CIoViewHourGlass() override;

    // ---- CIoViewBase ------------------------------------------------------------------------
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataGridHeaderChanged(E_ReportType) override {}
    BOOL OnVDataAddCompareMerch(CMerch*) override { return FALSE; }
    void OnVDataRemoveCompareMerch(CMerch*) override {}
    void OnVDataClearCompareMerchs() override {}
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    BOOL GetStdMenuEnable(MSG*) override { return TRUE; }
    void RequestViewData() override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void OnVDataForceUpdate() override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- CDlgMarketProfileNotify ------------------------------------------------------------
    void OnDlgDestroy() override { m_pDlgSettings = nullptr; }
    float GetMinPriceStep() override;
    void OnPriceIntervalChange(float fInterval) override;
    void OnCycleChange(int iMinutes) override;
    void OnVolumeRangeChange(int iPercent) override;
    void OnDaysChange(int iDays) override;
    void OnMergeDaysChange(int iDays) override;

    // ---- hosting ----------------------------------------------------------------------------
    void SetHostedInDialog(BOOL bHosted) { m_bHostedInDialog = bHosted; }
    BOOL IsHostedInDialog() const { return m_bHostedInDialog; }

    // ---- what the view holds (UI thread) ----------------------------------------------------
    E_CalcState GetCalcState() const { return m_eState; }
    const mprofile::T_MarketProfileSettings& GetSettings() const { return m_Settings; }
    int GetDays() const { return m_iDays; }
    int GetDaysPerColumn() const { return m_iDaysPerColumn; }
    int GetRequestCount() const { return m_iRequestCount; }
    float GetBasePrice() const { return m_fBasePrice; }
    const DayProfileMap& GetDayProfiles() const { return m_mapDays; }
    const std::vector<T_DayGroup>& GetDayGroups() const { return m_aGroups; }
    const std::vector<float>& GetPriceLevels() const { return m_aPriceLevels; }
    const CKLineArray& GetCollectedDayKLines() const { return m_aDayKLines; }
    const CKLineArray& GetPeriodKLines() const { return m_aPeriodKLines; }
    CGridCtrlSys& GetGrid() { return m_Grid; }
    CDlgMarketProfile* GetSettingsDialog() const { return m_pDlgSettings; }
    CSpecialCEdit& GetSearchBox() { return m_SearchBox; }
    const std::vector<CString>& GetPeriodLetters() const { return m_aLetters; }
    // The worker's current generation (a merchandise or setting change starts a new one).
    uint64_t GetGeneration() const { return m_Worker.Generation(); }
    bool IsCalculating() const { return m_Worker.IsBusy(); }

    // Returns true when an interval is known (Part of every data refresh).
    bool EnsurePriceInterval();
    void CalcDefaultPriceInterval();
    // The day the profile ends on: the newest daily K-line on the last completed trading day.
    CGmtTime GetLastTradingDay();
    CGmtTime GetFirstDay();
    // What is missing: 0 nothing, 1 daily K-lines, 2 intraday ones (from RefTime, or the
    // server time when 0).
    int CheckKLineData(CGmtTime& RefTime);
    // Copies the K-lines of the shown days and, when complete, hands them to the worker.
    bool PrepareKLines();
    void CollectDayKLines();
    // The profile a step computed: swapped in, the grid rebuilt. Also used by tests.
    void TakeCalcResult(T_HourGlassResult& Result);
    // Refills the grid from the profiles (after a calculation or a setting).
    void FillGrid();
    void RecalcLayout();
    CRect GetSearchBoxRect() const { return m_rcSearch; }
    CString GetNoDataText() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnCalcUpdate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCalcEnableSettings(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSearchButtonClicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyboardResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyboardTargetEnd(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSearchEditChange();
    DECLARE_MESSAGE_MAP()

private:
    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };

    void SetCalcState(E_CalcState e) { m_eState = e; }
    void ClearProfiles(bool bAll);
    void StartCalculation();
    E_KLineTypeBase GetPeriodKLineType() const;
    bool IsSameDay(const CGmtTime& a, const CGmtTime& b) const;
    T_HgSessionTimes GetSessionTimes() const;
    void LoadSearchBoxFace();
    void CreateSearchBox();
    void LayoutSearchBox();
    void CreateSettingsDialog();
    void CreateGrid();
    void CreateHeaderFont();
    void FillDayColumns(const std::map<CString, int, PriceLess>& mapRows, int iDecimals);
    void FillGroupColumns(const std::map<CString, int, PriceLess>& mapRows, int iDecimals);
    CString MerchDisplayName() const;
    COLORREF DayTextColor(COLORREF clrDay, bool bShaded);
    void ShowNoData();

    CDlgMarketProfile* m_pDlgSettings = nullptr;
    std::vector<CString> m_aLetters;
    mprofile::T_MarketProfileSettings m_Settings;
    int m_iDays = 5;
    int m_iDaysPerColumn = 1;
    float m_fBasePrice = 0.0f;
    float m_fHighest = -1.0f;
    float m_fLowest = -1.0f;
    int m_iRequestCount = 0;
    BOOL m_bMerchChanging = FALSE;
    BOOL m_bHostedInDialog = FALSE;
    E_CalcState m_eState = ECSIdle;

    DayProfileMap m_mapDays;
    std::vector<T_DayGroup> m_aGroups;
    CKLineArray m_aDayKLines;     // collected daily K-lines of the shown days, ascending
    CKLineArray m_aPeriodKLines;  // intraday K-lines of the shown days, of the period
    std::vector<float> m_aPriceLevels;

    std::unique_ptr<LOGFONTW> m_pCellFont;
    CGridCtrlSys m_Grid;
    CXScrollBar m_ScrollV;
    CXScrollBar m_ScrollH;
    CFont m_SearchFont;
    CSpecialCEdit m_SearchBox;
    CRect m_rcSearch;
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_pSearchIcon;
    COLORREF m_clrBackground = RGB(255, 255, 255);

    // Last: stopped first in the destructor, before the members its steps never touch go.
    mprofile::CProfileWorker<T_HourGlassInput, T_HourGlassResult> m_Worker;
};

}  // namespace hourclass
