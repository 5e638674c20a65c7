// A table of ledger rows of one kind: owns its rows, carries the column description, and
// writes and reads its section of the record file (a count, then the records).
#pragma once

#include "dialog/statistics/profitloss/ModleBase.h"
#include "dialog/statistics/profitloss/RecordIo.h"
#include "quotemodel/RealtimePriceNotify.h"

#include <vector>

class CTableBase : public IRealtimePriceNotifyMsg {
public:
    explicit CTableBase(const CModleBase& Template) : m_Head(Template) {}
    CTableBase(const CTableBase&) = delete;
    CTableBase& operator=(const CTableBase&) = delete;
    ~CTableBase() override;

    bool OnRealtimePriceNotify(CMerch*) override { return false; }

    // The new row count; -1 for a null row. The table owns the row from then on.
    int AddRow(CModleBase* pRow);
    bool RemoveRow(int i);
    CModleBase* GetRow(int i) const { return i >= 0 && i < int(m_aRows.size()) ? m_aRows[size_t(i)] : nullptr; }
    int GetRowCount() const { return int(m_aRows.size()); }
    void DeleteAllRows();

    CString GetTableName() const { return m_Head.GetName(); }
    int GetTableHeadCount() const { return m_Head.GetTableHeadCount(); }
    T_TableHeadInfo GetTableHead(int i) const { return m_Head.GetTableHead(i); }

    // The latest price of a product code; 0 when unknown or not above 0.
    static float GetLatestPrice(const CString& StrCode);

protected:
    template <class TRow>
    bool SaveRows(CFile& File) const
    {
        plrecord::WriteInt32(File, std::int32_t(m_aRows.size()));
        for (const CModleBase* p : m_aRows)
            static_cast<const TRow*>(p)->SaveToFile(File);
        return true;
    }
    // A count that the rest of the file cannot hold (every record takes at least 12
    // bytes), or a record the file ends inside, marks the read as failed.
    template <class TRow>
    bool LoadRows(CFile& File)
    {
        const std::int32_t n = plrecord::ReadInt32(File);
        if (plrecord::RecordReadFailed() || n <= 0)
            return true;
        const ULONGLONG uLeft = File.GetLength() > File.GetPosition() ? File.GetLength() - File.GetPosition() : 0;
        if (ULONGLONG(n) > uLeft / 12) {
            plrecord::RecordReadFailed() = true;
            return true;
        }
        for (std::int32_t i = 0; i < n && !plrecord::RecordReadFailed(); ++i) {
            auto* pRow = new TRow;
            pRow->LoadFromFile(File);
            AddRow(pRow);
        }
        return true;
    }

    std::vector<CModleBase*> m_aRows;
    CModleBase m_Head;
};
