// One buy or sell of the ledger with its fee settings.
#pragma once

#include "dialog/statistics/profitloss/ModleBase.h"

#include <cstdint>

class CModleTransaction : public CModleBase {
public:
    CModleTransaction() { m_StrName = L"tabTransaction"; }
    bool InitTableHead() override;

    bool SaveToFile(CFile& File) const;
    // Reads a record of either layout; false for the older one (g_bOldRecordLayout set).
    bool LoadFromFile(CFile& File);

    CString GetProductCode() const { return m_StrProductCode; }
    void SetProductCode(const CString& v) { m_StrProductCode = v; }
    CString GetStrDateTime() const { return m_StrDateTime; }
    void SetStrDateTime(const CString& v) { m_StrDateTime = v; }
    BYTE GetBuyOrSell() const { return m_bBuyOrSell; }
    void SetBuyOrSell(BYTE v) { m_bBuyOrSell = v; }
    int GetStickNums() const { return m_iStickNums; }
    void SetStickNums(int v) { m_iStickNums = v; }
    double GetBuyValue() const { return m_fBuyValue; }
    void SetBuyValue(double v) { m_fBuyValue = v; }
    double GetHandValue() const { return m_fHandValue; }
    void SetHandValue(double v) { m_fHandValue = v; }
    double GetHandLV() const { return m_fHandLV; }
    void SetHandLV(double v) { m_fHandLV = v; }
    double GetPayValue() const { return m_fPayValue; }
    void SetPayValue(double v) { m_fPayValue = v; }
    double GetGetValue() const { return m_fGetValue; }
    void SetGetValue(double v) { m_fGetValue = v; }
    CString GetDesText() const { return m_StrDesText; }
    void SetDesText(const CString& v) { m_StrDesText = v; }
    double GetExchangeRate() const { return m_fExchangeRate; }
    void SetExchangeRate(double v) { m_fExchangeRate = v; }
    double GetUnitHandValue() const { return m_fUnitHandValue; }
    void SetUnitHandValue(double v) { m_fUnitHandValue = v; }
    BYTE GetHandMode() const { return m_bHandMode; }
    void SetHandMode(BYTE v) { m_bHandMode = v; }
    double GetMinHandValue() const { return m_fMinHandValue; }
    void SetMinHandValue(double v) { m_fMinHandValue = v; }
    double GetStampTaxLV() const { return m_fStampTaxLV; }
    void SetStampTaxLV(double v) { m_fStampTaxLV = v; }
    int GetID() const { return m_iID; }
    void SetID(int v) { m_iID = v; }
    CString GetTrnsGuid() const { return m_StrTrnsGuid; }
    void SetTrnsGuid(const CString& v) { m_StrTrnsGuid = v; }

private:
    CString m_StrProductCode;
    CString m_StrDateTime;
    BYTE m_bBuyOrSell = 0;
    std::int32_t m_iStickNums = 0;
    double m_fBuyValue = 0;
    double m_fHandValue = 0;
    double m_fHandLV = 0;
    double m_fPayValue = 0;
    double m_fGetValue = 0;
    CString m_StrDesText;
    double m_fExchangeRate = 1.0;
    double m_fUnitHandValue = 0;
    BYTE m_bHandMode = 0;
    double m_fMinHandValue = 0;
    double m_fStampTaxLV = 0;
    std::int32_t m_iID = -1;
    CString m_StrTrnsGuid;
};
