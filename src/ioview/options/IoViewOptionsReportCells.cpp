// The options T-quote view: the column set of each mode, the header rows, the cell texts
// and the summary grid's rows.
#include "ioview/options/IoViewOptionsReport.h"

CIoViewOptionsReport::T_SummaryHead* CIoViewOptionsReport::GetSummaryHeads()
{
    static T_SummaryHead s_aHeads[kSummaryColumns] = {
        {L"", 0, 60, 0x825},         {L"开市价", 1, 104, 0x825}, {L"最高", 2, 104, 0x825},
        {L"最低", 3, 104, 0x825},    {L"买入", 4, 104, 0x825},   {L"卖出", 5, 104, 0x825},
        {L"成交价", 6, 104, 0x825},  {L"总成交量", 7, 104, 0x825}, {L"昨收价", 8, 107, 0x825},
        {L"升跌", 9, 106, 0x825},    {L"溢价/折价", 10, 107, 0x825},
    };
    return s_aHeads;
}

void CIoViewOptionsReport::BuildHeadInfoList()
{
    m_aHeadInfo.RemoveAll();
}

void CIoViewOptionsReport::GetOptionCellItem(const T_OptionLine&, int, GV_ITEM& item)
{
    item.strText.Empty();
}

void CIoViewOptionsReport::OnGridGetDispInfo(GV_ITEM&) {}
void CIoViewOptionsReport::UpdateSpotRow() {}
void CIoViewOptionsReport::UpdateFutureRow() {}
void CIoViewOptionsReport::UpdateUnderlyingRow(CMerch*, int) {}
void CIoViewOptionsReport::RefreshSummaryHeadTexts() {}
void CIoViewOptionsReport::SetVolumeHeadText(int, bool) {}

int CIoViewOptionsReport::FindColumnByType(int iType) const
{
    for (int i = 0; i < int(m_aHeadInfo.GetSize()); ++i)
        if (m_aHeadInfo[i].m_eReportHeader == iType)
            return i;
    return -1;
}
