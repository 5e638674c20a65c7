// The "期指套利" view: two legs (an index future against a second one) minute by minute on
// one percentage axis, and below them the 3:1 spread of their changes. The legs come from
// the view's own settings only; the frame's merchandise linkage leaves it alone.
#pragma once

#include "ioview/chart/IoViewChart.h"
#include "ioview/chart/TrendFiArbitrageCalc.h"

class CIoViewTrendFiArbitrage : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewTrendFiArbitrage)
public:
    CIoViewTrendFiArbitrage() = default;

    // ---- settings ----
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    void SetXmlSource() override;

    // ---- the frame's linkage does not reach the legs ----
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    BOOL OnVDataAddCompareMerch(CMerch* pMerch) override;
    void SetChildFrameTitle() override {}

    // ---- days shown (1 to 20) ----
    void SetTrendMultiDay(int iDays, unsigned long ulRebuild, unsigned long ulRequest) override;
    long GetTrendMultiDay() override { return m_iDayCount; }

    // ---- legs and their data ----
    // Leg 1 becomes the main node data, leg 2 the first overlay. 0 when a leg is missing.
    int BindLegMerchs();
    void RequestViewData() override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwValue) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    // A server time outside the current day's 24 hours starts the new day afresh.
    void OnVDataForceUpdate() override;

    // A leg curve's title: name, price, change % and change.
    void SetCurveTitle(T_MerchNodeUserData* pData) override;
    // The spread curves' titles: 1 latest, 2 highest, 3 lowest.
    CString GetSpreadTitle(int iWhich) const;

    // The spread of the paired minutes and the newest day's statistics.
    const fiarb::T_SpreadResult& GetSpread() const { return m_Spread; }
    float GetPercentSpread() const { return m_fPercentSpread; }
    // The reference of a leg for the shown day holding Minute (0: none yet).
    float GetLegReferPrice(CMerch* pLeg, const CGmtTime& Minute) const;

    CMerch* GetLeg1() const { return m_pLeg1; }
    CMerch* GetLeg2() const { return m_pLeg2; }
    bool HasLegs() const { return m_pLeg1 && m_pLeg2; }
    const fiarb::DayArray& GetTradingDays() const { return m_aTradingDays; }
    double GetSubRegionHeightRatio() const { return m_dSubRegionHeightRatio; }
    const CString& GetSubIndexName() const { return m_StrSubIndexName; }
    int GetShowSubIndex() const { return m_iShowSubIndex; }

private:
    enum : UINT { kTimerFiRefresh = 10008, kFiRefreshPeriod = 60000, kFiAttendFlags = 10 };
    BOOL UpdateLegKLine(T_MerchNodeUserData* pData, bool bMain);
    void RequestLeg(T_MerchNodeUserData* pData, const CGmtTime& DayAnchor);
    void CalcSpreadNodes();
    // The main node data's current day, when it is known.
    bool GetMainDay(CMarketIOCTimeInfo& Day) const;

    int m_iDayCount = 1;
    fiarb::DayArray m_aTradingDays;  // newest first
    double m_dSubRegionHeightRatio = 0.0;
    CMerch* m_pLeg1 = nullptr;
    CMerch* m_pLeg2 = nullptr;
    CString m_StrSubIndexName;
    int m_iShowSubIndex = 1;
    fiarb::T_SpreadResult m_Spread;
    float m_fPercentSpread = 0;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
