#include "dialog/statistics/DlgStrategyInfomation.h"

#include "app/AppServices.h"
#include "quotemodel/Language.h"

CString CDlgStrategyInfomation::FormatRecords() const
{
    CString StrText = FormatMarketTime(CGmtTime(m_iTradeTime), L"%Y-%m-%d %H:%M:%S");
    auto range = m_mapRecords.equal_range(m_iTradeTime);
    for (auto it = range.first; it != range.second; ++it) {
        const T_StrategyRecord& r = it->second;
        CString StrLine;
        StrLine.Format(L"\n%s  %s  %.2f", r.m_StrStrategyName.GetString(),
                       r.m_iDirector == 0 ? L"卖出" : L"买入", double(r.m_fPrice));
        StrText += StrLine;
    }
    return StrText;
}

INT_PTR CDlgStrategyInfomation::DoModal()
{
    return TipsMessageBoxEx(m_pParent ? m_pParent->GetSafeHwnd() : nullptr, FormatRecords(), LgConvertTS(L"策略信息"),
                            MB_OK, true);
}
