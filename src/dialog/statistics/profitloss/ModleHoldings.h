// One open position of the ledger, worked out from its transactions.
#pragma once

#include "dialog/statistics/profitloss/ModleBase.h"

#include <cstdint>

class CModleHoldings : public CModleBase {
public:
    CModleHoldings() { m_StrName = L"tabHoldings"; }
    bool InitTableHead() override;

    bool SaveToFile(CFile& File) const;
    // False for the older layout (read while g_bOldRecordLayout is set).
    bool LoadFromFile(CFile& File);

    // Back to the defaults but for the product text and the carried text.
    void ResetValues();

    CString GetProductCode() const { return m_StrProductCode; }
    void SetProductCode(const CString& v) { m_StrProductCode = v; }
    int GetStickNums() const { return m_iStickNums; }
    void SetStickNums(int v) { m_iStickNums = v; }
    double GetPayValue() const { return m_fPayValue; }
    void SetPayValue(double v) { m_fPayValue = v; }
    double GetBlanValue() const { return m_fBlanValue; }
    void SetBlanValue(double v) { m_fBlanValue = v; }
    double GetBuyValue() const { return m_fBuyValue; }
    void SetBuyValue(double v) { m_fBuyValue = v; }
    double GetMarkValue() const { return m_fMarkValue; }
    void SetMarkValue(double v) { m_fMarkValue = v; }
    double GetWinValue() const { return m_fWinValue; }
    void SetWinValue(double v) { m_fWinValue = v; }
    double GetBadValue() const { return m_fBadValue; }
    void SetBadValue(double v) { m_fBadValue = v; }
    CString GetExtraText() const { return m_StrExtraText; }
    void SetExtraText(const CString& v) { m_StrExtraText = v; }
    bool GetHandMode() const { return m_bHandMode; }
    void SetHandMode(bool v) { m_bHandMode = v; }
    double GetExchangeRate() const { return m_fExchangeRate; }
    void SetExchangeRate(double v) { m_fExchangeRate = v; }

private:
    CString m_StrProductCode;
    std::int32_t m_iStickNums = 0;
    double m_fPayValue = 0;
    double m_fReserveValue = 0;  // carried in the file only
    double m_fBlanValue = 0;
    double m_fBuyValue = 0;
    double m_fMarkValue = 0;
    double m_fWinValue = 0;
    double m_fBadValue = 0;
    CString m_StrExtraText;
    bool m_bHandMode = false;
    double m_fExchangeRate = 1.0;
};
