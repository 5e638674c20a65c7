// The "四度空间" view: today's market profile of one stock from its deals. Every level of a
// price grid is a row, the highest on top: the price with its opening (★) and closing (☆)
// marks, the volume traded there, a volume bar and the letters of the periods in which the
// price traded; the value area around the row of the largest volume is shaded and its share
// printed. Above the rows sit the search box and the embedded settings dialog (cycle, price
// interval and value-area percentage).
//
// The day's deals are asked for in pages of 5 000, newest first, until they reach the open.
// The profile is computed on the view's worker ("MarketProfile"): the view hands it a copy of
// the deals (all of them after a change of merchandise or setting, only the new ones for a
// push), the worker computes with no view lock and the view swaps the finished profile in;
// a result of an older merchandise or setting is dropped and the UI thread never waits.
#pragma once

#include "ctrlpack/SpecialCEdit.h"
#include "dialog/settings/DlgMarketProfileNotify.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/chart/MarketProfileSettings.h"
#include "ioview/chart/MarketProfileWorker.h"
#include "ioview/panels/MarketProfileTicks.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Gdiplus {
class Image;
}
class CDlgMarketProfile;

class CIoViewMarketProfile : public CIoViewBase, public CDlgMarketProfileNotify {
    DECLARE_DYNCREATE(CIoViewMarketProfile)
public:
    enum {
        kSearchId = 4710,
        kSearchWidth = 222,
        kSearchHeight = 26,
        kSearchTop = 15,
        kTicksPerPage = 5000,
        kMaxFollowUpRequests = 100,
        UM_HotKeySelected = 0x600,
        UM_KeyboardSpiritClosed = 0x642,
        UM_SearchButton = 0x658,
    };
    // What the view is doing (the text it shows while nothing can be drawn).
    enum E_CalcState {
        ECSIdle = 0,
        ECSRequested,        // the first page of deals was asked for
        ECSCalculating,      // the worker computes the whole day
        ECSComputed,
        ECSWaitingInterval,  // no price interval yet
    };

    CIoViewMarketProfile();
    ~CIoViewMarketProfile() override;

    // ---- the view framework ----
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    BOOL GetStdMenuEnable(MSG*) override { return TRUE; }
    BOOL OnVDataAddCompareMerch(CMerch*) override { return FALSE; }
    void OnVDataRemoveCompareMerch(CMerch*) override {}
    void OnVDataClearCompareMerchs() override {}
    void OnVDataGridHeaderChanged(E_ReportType) override {}
    void RequestViewData() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- data ----
    void OnVDataForceUpdate() override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, DWORD dwFlag) override;
    void OnVDataSpreatTableUpdate(long lMarketId) override;
    void OnVDataMarketSnapshotUpdate(int) override {}
    void OnVDataPublicFileUpdate(CMerch*, E_PublicFileType) override {}
    void OnVDataRealtimeLevel2Update(CMerch*) override {}
    void OnVDataRealtimeTickUpdate(CMerch* pMerch) override;
    void OnVDataMerchKLineUpdate(CMerch*, DWORD) override {}
    void OnVDataRelativeMerchsUpdate() override {}
    void OnVDataRealtimePricePush(CMerch*, const T_QuotePushFlag*) override {}
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- the settings dialog ----
    void OnDlgDestroy() override { m_pDlgSetting = nullptr; }
    float GetMinPriceStep() override;
    void OnPriceIntervalChange(float fInterval) override;
    void OnCycleChange(int iMinutes) override;
    void OnVolumeRangeChange(int iPercent) override;

    // Set by the hosting dialog: a right click is then not the view's.
    void SetHostedInDialog(BOOL bHosted) { m_bHostedInDlg = bHosted; }
    // Embeds the settings dialog when it is not there (made anew after it went).
    void CreateSettingDialog();

    // ---- read by tests ----
    E_CalcState GetCalcState() const { return m_eCalcState; }
    const CMarketProfileMap& GetProfile() const { return m_mapProfile; }
    const mprofile::T_MarketProfileSettings& GetSettings() const { return m_Settings; }
    const CTickArray& GetTicks() const { return m_aTicks; }
    int GetRequestCount() const { return m_iReqCount; }
    int GetFirstVisibleRow() const { return m_iFirstVisibleRow; }
    bool AllRowsFit() const { return m_bAllRowsFit != 0; }
    CDlgMarketProfile* GetSettingDialog() const { return m_pDlgSetting; }
    // Sets an interval known by the page or the user: the grid is recomputed with it.
    bool EnsurePriceInterval();
    // The view's own four operations (kept for the layout of the class; they do nothing).
    virtual void OnMarketProfileOp1(int) {}
    virtual void OnMarketProfileOp2(int) {}
    virtual void OnMarketProfileOp3() {}
    virtual void OnMarketProfileOp4() {}

protected:
    // Every request goes through here (tests record them).
    virtual DWORD SendViewRequest(CMmiCommBase& Req, DWORD bForce) { return DoRequestViewData(Req, bForce); }

    afx_msg void OnPaint();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnCalcUpdate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCalcEnableSettings(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSearchButtonClicked(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSearchEditChange();
    afx_msg LRESULT OnKeyboardResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyboardTargetEnd(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void LoadSearchBoxFace();
    void LayoutSearchBox();
    void LayoutSettingDialog();
    int GetDialogHeight() const;
    void ShowIntervalInDialog();
    void CalcDefaultPriceInterval();
    // A new merchandise or setting: the computed profile and every result on its way go.
    void ClearProfile();
    // Takes the day's deals from the merchandise's time and sales (all, or the new ones)
    // and hands them to the worker.
    void PrepareFullTicks();
    void PrepareNewTicks();
    void SubmitFullJob();
    T_TickProfileInput MakeInput() const;
    int GetLotSize() const;
    int GetDecimals() const;

    void LayoutRows(bool bForce);
    void ScrollRows(bool bDown);
    void ScrollToRow(int iRow);
    // Row height and price column width from the lowest price's text.
    void MeasureRows(int& iRowHeight);
    int GetRowsTop() const;

    CDlgMarketProfile* m_pDlgSetting = nullptr;
    CMarketIOCTimeInfo m_TradeTimeInfo;
    bool m_bHasTradeDay = false;
    std::vector<CString> m_aPeriodLetters;
    mprofile::T_MarketProfileSettings m_Settings;
    int m_iPriceColWidth = 100;
    int m_bAllRowsFit = 0;
    int m_iFirstVisibleRow = 0;
    int m_bCanScrollDown = 0;
    int m_bCanScrollUp = 0;
    CGmtTime m_TimeRequestFrom{-1};
    int m_iReqCount = 0;
    COLORREF m_clrBk = RGB(255, 255, 255);

    CTickArray m_aTicks;            // the day's deals the worker was given
    bool m_bFullJobDone = false;    // the worker has the day's deals of this generation
    CMarketProfileMap m_mapProfile; // the profile shown
    E_CalcState m_eCalcState = ECSIdle;
    CRect m_RectLastLayout{0, 0, 0, 0};
    int m_iLastLayoutRows = -1;
    std::atomic<int> m_iProgressMark{0};
    std::atomic<int> m_iProgressTotal{0};
    int m_bMerchChanged = 0;

    CFont m_FontSearch;
    CSpecialCEdit m_Search;
    CRect m_RectSearch{0, 0, 0, 0};
    std::unique_ptr<Gdiplus::Image> m_pSearchImage;
    bool m_bSettingSearchText = false;
    BOOL m_bHostedInDlg = FALSE;

    // The worker's own state: only the worker thread touches it (declared before the worker,
    // which is stopped first when the view goes).
    CTickProfileWork m_Work;
    mprofile::CProfileWorker<T_TickProfileJob, T_TickProfileResult> m_Worker;
};
