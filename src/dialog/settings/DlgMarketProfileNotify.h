// What the market-profile settings dialog tells the view that embeds it. Both profile
// views (the hourglass and the tick profile) implement it; the tick profile keeps the
// two day operations' defaults.
#pragma once

class CDlgMarketProfileNotify {
public:
    virtual ~CDlgMarketProfileNotify() = default;
    // The dialog's window is gone (it deletes itself next): forget the pointer.
    virtual void OnDlgDestroy() = 0;
    virtual float GetMinPriceStep() = 0;
    virtual void OnPriceIntervalChange(float fInterval) = 0;
    virtual void OnCycleChange(int iMinutes) = 0;
    virtual void OnVolumeRangeChange(int iPercent) = 0;
    virtual void OnDaysChange(int iDays) { (void)iDays; }
    virtual void OnMergeDaysChange(int iDays) { (void)iDays; }
};
