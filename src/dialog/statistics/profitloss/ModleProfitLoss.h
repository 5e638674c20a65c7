// One closed position (or part of one) of the ledger; its amounts are single precision.
#pragma once

#include "dialog/statistics/profitloss/ModleBase.h"

#include <cstdint>

// A plain record whose product and transaction number together let the grid find it again after a
// sell is changed. Setters alter the record alone; the grid shows a change after RefreshRows.
class CModleProfitLoss : public CModleBase {
public:
    CModleProfitLoss() { m_StrName = L"tabProfitLoss"; }
    bool InitTableHead() override;

    bool SaveToFile(CFile& File) const;
    bool LoadFromFile(CFile& File);

    CString GetProductCode() const { return m_StrProductCode; }
    void SetProductCode(const CString& v) { m_StrProductCode = v; }
    int GetStickNums() const { return m_iStickNums; }
    void SetStickNums(int v) { m_iStickNums = v; }
    float GetPayValue() const { return m_fPayValue; }
    void SetPayValue(float v) { m_fPayValue = v; }
    float GetSellValue() const { return m_fSellValue; }
    void SetSellValue(float v) { m_fSellValue = v; }
    float GetProfitlossValue() const { return m_fProfitlossValue; }
    void SetProfitlossValue(float v) { m_fProfitlossValue = v; }
    float GetBuyHandValue() const { return m_fBuyHandValue; }
    void SetBuyHandValue(float v) { m_fBuyHandValue = v; }
    float GetSellHandValue() const { return m_fSellHandValue; }
    void SetSellHandValue(float v) { m_fSellHandValue = v; }
    float GetFlValue() const { return m_fFlValue; }
    void SetFlValue(float v) { m_fFlValue = v; }
    CString GetStrDateTime() const { return m_StrDateTime; }
    void SetStrDateTime(const CString& v) { m_StrDateTime = v; }
    int GetTrnsID() const { return m_iTrnsID; }
    void SetTrnsID(int v) { m_iTrnsID = v; }

private:
    CString m_StrProductCode;
    std::int32_t m_iStickNums = 0;
    // Single precision holds about seven significant digits: 1234567.89 is kept as 1234567.875, so
    // large amounts lose their cents.
    float m_fPayValue = 0;
    float m_fSellValue = 0;
    float m_fProfitlossValue = 0;
    float m_fBuyHandValue = 0;
    float m_fSellHandValue = 0;
    float m_fFlValue = 0;
    // Held as text and shown unchanged in the last visible column.
    CString m_StrDateTime;
    // Number of the sell that closed the position, matched against the transaction's ID. It is
    // saved with the row but has no column, and its fixed width matches the 32-bit field in the
    // file.
    std::int32_t m_iTrnsID = 0;
};
