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

    CMerch* GetLeg1() const { return m_pLeg1; }
    CMerch* GetLeg2() const { return m_pLeg2; }
    bool HasLegs() const { return m_pLeg1 && m_pLeg2; }
    const fiarb::DayArray& GetTradingDays() const { return m_aTradingDays; }
    double GetSubRegionHeightRatio() const { return m_dSubRegionHeightRatio; }
    const CString& GetSubIndexName() const { return m_StrSubIndexName; }
    int GetShowSubIndex() const { return m_iShowSubIndex; }

private:
    // The main node data's current day, when it is known.
    bool GetMainDay(CMarketIOCTimeInfo& Day) const;

    int m_iDayCount = 1;
    fiarb::DayArray m_aTradingDays;  // newest first
    double m_dSubRegionHeightRatio = 0.0;
    CMerch* m_pLeg1 = nullptr;
    CMerch* m_pLeg2 = nullptr;
    CString m_StrSubIndexName;
    int m_iShowSubIndex = 1;
};
