/*
 * Describes the columns of a closed position and stores it in the record file. Save and load run
 * through the fields in the same order with no tag or version, so a change to one must be made in
 * the other.
 */
#include "dialog/statistics/profitloss/ModleProfitLoss.h"

#include "dialog/statistics/profitloss/RecordIo.h"

using namespace plrecord;

bool CModleProfitLoss::InitTableHead()
{
    AddHead(L"ModleProfitLoss_105_0", L"商品代码", L"ProductCode", 100);
    AddHead(L"ModleProfitLoss_111_0", L"平仓股数", L"StickNums", 70);
    AddHead(L"ModleProfitLoss_116_0", L"买入成本", L"PayValue", 70);
    AddHead(L"ModleProfitLoss_121_0", L"卖出价格", L"SellValue", 70);
    AddHead(L"ModleProfitLoss_126_0", L"盈亏", L"ProfitlossValue", 70);
    AddHead(L"ModleProfitLoss_131_0", L"买入手续费", L"BuyHandValue", 70);
    AddHead(L"ModleProfitLoss_136_0", L"卖出手续费", L"SellHandValue", 70);
    AddHead(L"ModleProfitLoss_141_0", L"实际盈亏", L"FlValue", 70);
    AddHead(L"ModleProfitLoss_146_0", L"平仓日期", L"StrDateTime", 80);
    // This head stays last: the grid hides one head from the end, and a head added after it would
    // be hidden in its place.
    AddHead(L"ModleProfitLoss_146_0", L" ", L"TrnsID", 80);
    return true;
}

bool CModleProfitLoss::SaveToFile(CFile& File) const
{
    WriteString(File, m_StrProductCode);
    WriteInt32(File, m_iStickNums);
    // These six are single precision in memory and in the file alike, so a save and load does not
    // round them further.
    for (float v : {m_fPayValue, m_fSellValue, m_fProfitlossValue, m_fBuyHandValue, m_fSellHandValue, m_fFlValue})
        WriteFloat(File, v);
    WriteString(File, m_StrDateTime);
    WriteInt32(File, m_iTrnsID);
    return true;
}

bool CModleProfitLoss::LoadFromFile(CFile& File)
{
    // The product text is taken as stored, whereas holdings rebuild theirs on loading.
    m_StrProductCode = ReadString(File);
    m_iStickNums = ReadInt32(File);
    for (float* p : {&m_fPayValue, &m_fSellValue, &m_fProfitlossValue, &m_fBuyHandValue, &m_fSellHandValue, &m_fFlValue})
        *p = ReadFloat(File);
    m_StrDateTime = ReadString(File);
    m_iTrnsID = ReadInt32(File);
    return true;
}
