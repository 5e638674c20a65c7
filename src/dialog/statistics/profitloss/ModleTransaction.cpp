#include "dialog/statistics/profitloss/ModleTransaction.h"

#include "dialog/statistics/profitloss/RecordIo.h"

using namespace plrecord;

bool CModleTransaction::InitTableHead()
{
    AddHead(L"ModleTransaction_56_0", L"商品代码", L"ProductCode", 100);
    AddHead(L"ModleTransaction_62_0", L"日期", L"StrDateTime", 75);
    AddHead(L"ModleTransaction_68_0", L"买/卖", L"BuyOrSell", 40);
    AddHead(L"ModleTransaction_74_0", L"股数/手数", L"StickNums", 60);
    AddHead(L"ModleTransaction_78_0", L"成交价", L"BuyValue", 60);
    AddHead(L"ModleTransaction_84_0", L"(单手)手续费(率)", L"HandLV", 96);
    AddHead(L"ModleTransaction_90_0", L"手续费", L"HandValue", 60);
    AddHead(L"ModleTransaction_96_0", L"实付金额", L"PayValue", 70);
    AddHead(L"ModleTransaction_102_0", L"实收金额", L"GetValue", 70);
    AddHead(L"ModleTransaction_108_0", L"附注", L"DesText", 50);
    return true;
}

bool CModleTransaction::SaveToFile(CFile& File) const
{
    WriteString(File, m_StrProductCode);
    WriteString(File, m_StrDateTime);
    WriteByte(File, m_bBuyOrSell);
    WriteInt32(File, m_iStickNums);
    for (double v : {m_fBuyValue, m_fHandValue, m_fHandLV, m_fPayValue, m_fGetValue, m_fExchangeRate, m_fUnitHandValue})
        WriteDouble(File, v);
    WriteByte(File, m_bHandMode ? 1 : 0);
    WriteDouble(File, m_fMinHandValue);
    WriteDouble(File, m_fStampTaxLV);
    WriteString(File, m_StrDesText);
    WriteInt32(File, m_iID);
    WriteString(File, m_StrTrnsGuid);
    return true;
}

bool CModleTransaction::LoadFromFile(CFile& File)
{
    g_bOldRecordLayout = false;
    m_StrProductCode = RebuildProductText(ReadString(File));
    m_StrDateTime = ReadString(File);
    m_bBuyOrSell = ReadByte(File);
    m_iStickNums = ReadInt32(File);
    if (RecordReadFailed())
        return true;

    // The current layout has its fee-mode byte (0 or 1) 56 bytes on; the older one has
    // five floats there, whose bytes at that place are anything else.
    const ULONGLONG uPos = File.GetPosition();
    BYTE bProbe = 0xFF;
    if (uPos + 57 <= File.GetLength()) {
        File.Seek(56, CFile::current);
        if (File.Read(&bProbe, 1) != 1)
            bProbe = 0xFF;
        File.Seek(LONGLONG(uPos), CFile::begin);
    }
    if (bProbe <= 1) {
        for (double* p : {&m_fBuyValue, &m_fHandValue, &m_fHandLV, &m_fPayValue, &m_fGetValue, &m_fExchangeRate,
                          &m_fUnitHandValue})
            *p = ReadDouble(File);
        m_bHandMode = ReadByte(File);
        m_fMinHandValue = ReadDouble(File);
        m_fStampTaxLV = ReadDouble(File);
        m_StrDesText = ReadString(File);
        m_iID = ReadInt32(File);
        m_StrTrnsGuid = ReadString(File);
        return true;
    }

    g_bOldRecordLayout = true;
    m_bHandMode = 0;
    const float p1 = ReadFloat(File), p2 = ReadFloat(File), p3 = ReadFloat(File), p4 = ReadFloat(File),
                p5 = ReadFloat(File);
    m_fBuyValue = p1;
    const float fFee10 = p2 * 10.0f;
    m_fHandValue = Round3(double(fFee10), 0.00055);
    m_fHandLV = Round3(double(p3), 0.00055);
    m_fPayValue = p4;
    m_fGetValue = p5;
    const float fAmount = float(m_iStickNums) * p1;
    if (m_bBuyOrSell == 0)
        m_fPayValue = double(fAmount) + m_fHandValue;
    else
        m_fGetValue = double(fAmount) - m_fHandValue;
    m_StrDesText = ReadString(File);
    m_iID = ReadInt32(File);
    m_StrTrnsGuid = ReadString(File);
    return false;
}
