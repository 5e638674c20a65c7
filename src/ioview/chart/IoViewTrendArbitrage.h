// The "套利分时图" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "dialog/alarm/ArbitrageManage.h"
#include "ioview/chart/IoViewChart.h"

class CIoViewTrendArbitrage : public CIoViewChart {
    DECLARE_DYNCREATE(CIoViewTrendArbitrage)
public:
    CIoViewTrendArbitrage() = default;

    // The combination shown: copied out; 1 when all its legs are set, else 0.
    int GetArbitrage(CArbitrage& Arb) const
    {
        Arb = m_Arbitrage;
        return IsComplete(m_Arbitrage) ? 1 : 0;
    }
    // The view's own record when all its legs are set, else null.
    CArbitrage* GetCompleteArbitrage() { return IsComplete(m_Arbitrage) ? &m_Arbitrage : nullptr; }
    // The combination to show (its data is asked for once the view draws its chart).
    void SetArbitrage(const CArbitrage& Arb) { m_Arbitrage = Arb; }
    // Every leg of the combination (the third for a butterfly only) names a merchandise.
    static bool IsComplete(const CArbitrage& Arb)
    {
        return Arb.m_MerchA.m_pMerch && Arb.m_MerchB.m_pMerch && (!Arb.IsNeedCMerch() || Arb.m_MerchC.m_pMerch);
    }

private:
    CArbitrage m_Arbitrage;
};
