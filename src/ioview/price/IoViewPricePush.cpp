// The futures tick rows of the quote panel: the setting that shows them, the statistics'
// state and moments, and the cells that show them. The deals are classified and counted by
// the panel's CFutureTickStats; the panel keeps the figures its cells show.
#include "ioview/price/IoViewPrice.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/NumberFormat.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"

#include <cwchar>

// Decides whether the extra tick rows are shown and fills five of their cells from figures copied
// out of m_TickStats. ResetTickStats and BuildTickStats keep the panel's copies in step with the
// statistics object, and ShowTickStats prints those copies without recounting, so a build has to
// come before a show for new deals to appear. The setting counts as on when the configuration has
// no entry, while an entry that does not start with a number reads as 0 and hides the rows.
int CIoViewPrice::IsShowFutureCnTick()
{
    CString StrSection = GetIoViewXmlName();
    if (StrSection.IsEmpty())
        StrSection = L"IoViewPrice";
    CString StrValue;
    if (!CEtcXmlConfig::Instance()->ReadEtcConfig(StrSection, L"ShowFutureCnTick", nullptr, StrValue))
        return 1;
    return int(wcstol(StrValue.GetString(), nullptr, 10));
}

// Clears the statistics and the panel's copies together, since ShowTickStats reads only the copies
// and would otherwise go on showing old figures.
void CIoViewPrice::ResetTickStats()
{
    m_TickStats.ResetTickStats();
    m_strLastTickNature.Empty();
    m_iLastTickNatureColor = ESCKeep;
    m_fLongOpenVol = m_fLongCloseVol = m_fShortOpenVol = m_fShortCloseVol = 0;
}

int CIoViewPrice::BuildTickStats()
{
    if (!m_pMerchXml)
        return 0;
    const int iResult = m_TickStats.BuildTickStats(m_pMerchXml, m_pAbsCenterManager, m_TrendTradingDayInfo.GetPrevHold(),
                                                   m_TrendTradingDayInfo.GetPrevReferPrice());
    // Copied whatever the result: a failed build has reset the statistics.
    m_fLongOpenVol = m_TickStats.m_fLongOpenVol;
    m_fLongCloseVol = m_TickStats.m_fLongCloseVol;
    m_fShortOpenVol = m_TickStats.m_fShortOpenVol;
    m_fShortCloseVol = m_TickStats.m_fShortCloseVol;
    m_strLastTickNature = m_TickStats.m_strLastTickNature;
    m_iLastTickNatureColor = m_TickStats.m_iLastTickNatureColor;
    return iResult;
}

void CIoViewPrice::ShowTickStats(int iRedraw)
{
    if (!m_pMerchXml || !m_GridCtrl.GetSafeHwnd() || GetMerchKind(m_pMerchXml) != ERTFuturesCn || !IsShowFutureCnTick())
        return;
    const int N = std::max(1, std::min(5, m_iBuySellLevels));
    // First tick row: the imbalance row, the quote rows and seven field rows come before it. Three
    // levels give 2 * 3 + 8 = 14, and without levels it is 1 + 2 + 7 = 10.
    const int R = m_bShowBuySellCustom ? 2 * N + 8 : 10;
    auto Put = [this](int r, int c, const CString& Text, int iColor) {
        CGridCellBase* pCell = m_GridCtrl.GetCell(r, c);
        if (!pCell)
            return;
        pCell->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pCell->SetText(Text);
        if (auto* pSys = dynamic_cast<CGridCellSys*>(pCell))
            pSys->SetDefaultTextColor(iColor);
    };
    Put(R, 3, m_strLastTickNature, m_iLastTickNatureColor);
    Put(R + 2, 1, Float2String(m_fLongOpenVol, 0, true, false, false), ESCSpecialText);
    Put(R + 2, 3, Float2String(m_fLongCloseVol, 0, true, false, false), ESCSpecialText);
    Put(R + 3, 1, Float2String(m_fShortOpenVol, 0, true, false, false), ESCSpecialText);
    Put(R + 3, 3, Float2String(m_fShortCloseVol, 0, true, false, false), ESCSpecialText);
    for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c)
        if (auto* pSys = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(R + 3, c)))
            pSys->SetCellRectDrawFlag(GCRDF_BOTTOMSEP, 1);

    // WriteValueCells passes 0 because its callers fit the cells and refresh the grid themselves.
    if (!iRedraw)
        return;
    KeepCellsFitting();
    if (m_bBiSplitTrackDel) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    if (GetParentPlexarViewDragFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    m_GridCtrl.Invalidate(TRUE);
}
