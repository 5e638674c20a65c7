/*
 * Describes the columns of a holding and moves its values to and from the record file. Saving
 * writes the newer layout, whereas loading follows g_bOldRecordLayout, so the transactions must be
 * read first.
 */
#include "dialog/statistics/profitloss/ModleHoldings.h"

#include "dialog/statistics/profitloss/RecordIo.h"

using namespace plrecord;

bool CModleHoldings::InitTableHead()
{
    AddHead(L"ModleHoldings_53_0", L"商品代码", L"ProductCode", 100);
    AddHead(L"ModleHoldings_58_0", L"现持股数/手数", L"StickNums", 82);
    AddHead(L"ModleHoldings_63_0", L"实付金额", L"PayValue", 78);
    AddHead(L"ModleHoldings_68_0", L"平均成本", L"BlanValue", 80);
    AddHead(L"ModleHoldings_73_0", L"市场价", L"BuyValue", 80);
    AddHead(L"ModleHoldings_78_0", L"市值", L"MarkValue", 80);
    AddHead(L"ModleHoldings_83_0", L"已实现盈亏", L"WinValue", 80);
    AddHead(L"ModleHoldings_88_0", L"未实现盈亏", L"BadValue", 100);
    return true;
}

void CModleHoldings::ResetValues()
{
    // A fresh object supplies the defaults, an exchange rate of 1 among them. The column heads are
    // carried over as well, or the assignment would empty them.
    CModleHoldings Fresh;
    Fresh.m_StrProductCode = m_StrProductCode;
    Fresh.m_StrExtraText = m_StrExtraText;
    Fresh.m_aHeads = m_aHeads;
    *this = Fresh;
}

bool CModleHoldings::SaveToFile(CFile& File) const
{
    WriteString(File, m_StrProductCode);
    WriteInt32(File, m_iStickNums);
    // The reserve value must keep its place between pay and average cost, because the fields have
    // no tags and are told apart by position.
    for (double v : {m_fPayValue, m_fReserveValue, m_fBlanValue, m_fBuyValue, m_fMarkValue, m_fWinValue, m_fBadValue})
        WriteDouble(File, v);
    WriteByte(File, m_bHandMode ? 1 : 0);
    WriteDouble(File, m_fExchangeRate);
    WriteString(File, m_StrExtraText);
    return true;
}

bool CModleHoldings::LoadFromFile(CFile& File)
{
    m_StrProductCode = RebuildProductText(ReadString(File));
    m_iStickNums = ReadInt32(File);
    double* apValues[] = {&m_fPayValue, &m_fReserveValue, &m_fBlanValue, &m_fBuyValue,
                          &m_fMarkValue, &m_fWinValue, &m_fBadValue};
    // The older layout has the same seven values in single precision and neither hand mode nor
    // exchange rate; the rate keeps its present value.
    if (g_bOldRecordLayout) {
        m_bHandMode = false;
        for (double* p : apValues)
            *p = ReadFloat(File);
        m_StrExtraText = ReadString(File);
        return false;
    }
    for (double* p : apValues)
        *p = ReadDouble(File);
    m_bHandMode = ReadByte(File) != 0;
    m_fExchangeRate = ReadDouble(File);
    m_StrExtraText = ReadString(File);
    return true;
}
