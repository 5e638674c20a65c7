// The quote recorder's rows: value texts, statements, the save worker's batches and the K-line
// recording (timed pass, moving averages, the minute merge, history responses).
#include "stores/RecordDataCenter.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/QuoteTypes.h"

#include <algorithm>
#include <ctime>

namespace recorder_sql {

// The column order is shared: KLineValues fills its texts in this order, and WriteItem and
// WriteKLineBatch pick them by index (0 code, 1 name, 2 time). Moving, adding or removing a column
// means changing those places and kKLineValueCount too.
const wchar_t* const kKLineColumns = L"code, name, time, priceopen, pricehigh, pricelow, priceclose, priceavg, volume, "
                                     L"hold, ma1, ma2, ma3";
constexpr int kKLineValueCount = 13;
constexpr size_t kItemsPerSave = 500;  // queued items written in one transaction

const wchar_t* const kReportInsert =
    L"INSERT INTO Report (name, code, priceopen, pricehigh, pricelow, priceclose, volume, hold, pricepreclose, "
    L"priceavg, pricepreavg, volumecur, holddif, buyprice1, sellprice1, buyvolume1, sellvolume1, time) "
    L"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// buyvolume1 comes before sellprice1 here but after it in the insert, which is why
// kReportUpdateOrder runs 13, 15, 14, 16. Code and name come last, for the WHERE clause.
const wchar_t* const kReportUpdate =
    L"UPDATE Report SET priceopen = ?, pricehigh = ?, pricelow = ?, priceclose = ?, volume = ?, hold = ?, "
    L"pricepreclose = ?, priceavg = ?, pricepreavg = ?, volumecur = ?, holddif = ?, buyprice1 = ?, buyvolume1 = ?, "
    L"sellprice1 = ?, sellvolume1 = ?, time = ? WHERE code = ? AND name = ?";
const wchar_t* const kReportLookup = L"SELECT * FROM Report WHERE code = ?";
// The update's values by their place in the insert's: the prices, then the key.
const int kReportUpdateOrder[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 16, 17, 1, 0};
const wchar_t* const kTickInsert =
    L"INSERT INTO Ticks (name, code, priceclose, priceavg, volumecur, holddif, property, time) "
    L"VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// SqlPlaceholders(3) gives "?, ?, ?". Zero or less gives an empty text, so a caller that puts the
// list in brackets needs n of at least 1.
CString SqlPlaceholders(int n)
{
    CString s;
    for (int i = 0; i < n; ++i)
        s += i ? L", ?" : L"?";
    return s;
}

}  // namespace recorder_sql

using namespace recorder_sql;

// ---- value texts --------------------------------------------------------------------------------

CString CRecordDataCenter::TimeText(const CGmtTime& Time)
{
    tm t{};
    GetMarketTm(Time, &t);
    CString s;
    // tm counts years from 1900 and months from 0, so 124 and 0 print as 2024-01. K-line rows are
    // looked up and deleted by this text, so the format has to stay the same from one write to the
    // next.
    s.Format(L"%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
             t.tm_sec);
    return s;
}

CString CRecordDataCenter::NumberText(double f, int iDecimals)
{
    return Float2String(f, iDecimals);
}

std::vector<CString> CRecordDataCenter::KLineValues(CMerch* pMerch, const CKLine& Bar, float fMa1, float fMa2,
                                                    float fMa3) const
{
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    return {pMerch->GetCode(),
            pMerch->m_MerchInfo.m_StrMerchCnName,
            TimeText(Bar.m_TimeCurrent),
            NumberText(Bar.m_fPriceOpen, iDec),
            NumberText(Bar.m_fPriceHigh, iDec),
            NumberText(Bar.m_fPriceLow, iDec),
            NumberText(Bar.m_fPriceClose, iDec),
            NumberText(Bar.m_fPriceAvg, iDec),
            NumberText(Bar.m_fVolume, iDec),
            NumberText(Bar.m_fHold, iDec),
            NumberText(fMa1, iDec),
            NumberText(fMa2, iDec),
            NumberText(fMa3, iDec)};
}

// For iRows of 2 the delete reads IN (?, ?) and takes three values, the code and two times; the
// insert gets two groups of 13 placeholders, 26 values in all. The table name is joined into the
// text, since a placeholder cannot stand for a name.
void CRecordDataCenter::BuildKLineBatchSql(E_DbDialect eDialect, const CString& StrTable, int iRows,
                                           CString& StrDelete, CString& StrInsert)
{
    (void)eDialect;  // the same statements serve every back end
    // The rows of these bar times go first, so a bar written again is not doubled.
    StrDelete = L"DELETE FROM " + StrTable + L" WHERE code = ? AND time IN (" + SqlPlaceholders(iRows) + L")";
    StrInsert = L"INSERT INTO " + StrTable + L" (" + kKLineColumns + L") VALUES ";
    const CString StrRow = L"(" + SqlPlaceholders(kKLineValueCount) + L")";
    for (int i = 0; i < iRows; ++i)
        StrInsert += i ? L", " + StrRow : StrRow;
}

// ---- statements ---------------------------------------------------------------------------------

bool CRecordDataCenter::ResetTable(const CString& StrTable)
{
    // SaveStep holds the same lock from BeginTransaction to the commit or rollback, so a table is
    // emptied between two batches and not in the middle of one.
    CLockSingleGuard guard(m_LockDb);
    if (!m_pDataBase)
        return false;
    // SQLite has no TRUNCATE; its DELETE without a condition empties the table as quickly.
    const CString StrSql =
        m_pDataBase->GetDialect() == EDDSqlite ? L"DELETE FROM " + StrTable : L"TRUNCATE TABLE " + StrTable;
    return m_pDataBase->Execute(StrSql);
}

// Runs the lookup, then the update if a row was found or the insert if not. A failed lookup
// returns false instead of passing for an empty result, which could insert a second row. It takes
// no lock itself: SaveStep holds m_LockDb and its transaction covers both statements.
bool CRecordDataCenter::UpsertRow(const CString& StrLookup, const std::vector<CDbValue>& aLookup,
                                  const CString& StrUpdate, const std::vector<CDbValue>& aUpdate,
                                  const CString& StrInsert, const std::vector<CDbValue>& aInsert)
{
    CRecordSet rs;
    if (!m_pDataBase->Execute(StrLookup, &rs, aLookup))
        return false;
    if (rs.GetRecordCount() > 0)
        return m_pDataBase->Execute(StrUpdate, nullptr, aUpdate);
    return m_pDataBase->Execute(StrInsert, nullptr, aInsert);
}

bool CRecordDataCenter::WriteKLineBatch(const T_RecordItem& Item, size_t iFirst, size_t iCount)
{
    CString StrDelete, StrInsert;
    BuildKLineBatchSql(m_pDataBase->GetDialect(), Item.m_StrTable, int(iCount), StrDelete, StrInsert);
    std::vector<CString> aKeys{Item.m_StrCode};
    std::vector<CString> aValues;
    aValues.reserve(iCount * kKLineValueCount);
    for (size_t i = iFirst; i < iFirst + iCount; ++i) {
        // Index 2 is the bar's time. With the code already in front, the keys follow the order of
        // the delete's placeholders.
        aKeys.push_back(Item.m_aBars[i][2]);
        aValues.insert(aValues.end(), Item.m_aBars[i].begin(), Item.m_aBars[i].end());
    }
    DumpStatements(m_Debug.m_StrKLineDumpFile, L"insertkline.txt",
                   {{StrDelete, std::vector<CDbValue>(aKeys.begin(), aKeys.end())},
                    {StrInsert, std::vector<CDbValue>(aValues.begin(), aValues.end())}});
    // The delete must run first, or it would remove the rows just inserted. If it fails, the
    // insert is not tried.
    return m_pDataBase->Execute(StrDelete, nullptr, aKeys) && m_pDataBase->Execute(StrInsert, nullptr, aValues);
}

// Writes one queued item by its kind and returns false at the first statement that fails. It
// neither commits nor rolls back: rows of the item written before the failure are undone by
// SaveStep's rollback.
bool CRecordDataCenter::WriteItem(const T_RecordItem& Item)
{
    switch (Item.m_eKind) {
    case T_RecordItem::EKReport: {
        std::vector<CDbValue> aUpdate;
        for (int i : kReportUpdateOrder)
            aUpdate.push_back(Item.m_aValues[size_t(i)]);
        DumpStatements(m_Debug.m_StrReportDumpFile, L"realtimeupdate.txt",
                       {{kReportLookup, {Item.m_StrCode}}, {kReportUpdate, aUpdate}, {kReportInsert, Item.m_aValues}});
        return UpsertRow(kReportLookup, {Item.m_StrCode}, kReportUpdate, aUpdate, kReportInsert, Item.m_aValues);
    }
    case T_RecordItem::EKTick:
        return m_pDataBase->Execute(kTickInsert, nullptr, Item.m_aValues);
    case T_RecordItem::EKKLines:
        if (Item.m_bBatch) {
            // Slices of at most kBatchRows bars bound the number of placeholders in one statement.
            // With one bar more than kBatchRows, the second slice holds a single bar.
            for (size_t i = 0; i < Item.m_aBars.size(); i += kBatchRows) {
                if (!WriteKLineBatch(Item, i, std::min<size_t>(kBatchRows, Item.m_aBars.size() - i)))
                    return false;
            }
            return true;
        }
        // Items not marked as a batch go bar by bar, looked up by code and time, so a bar that is
        // still growing overwrites its earlier row.
        for (const std::vector<CString>& Bar : Item.m_aBars) {
            // Values: code, name, time, open, high, low, close, average, volume, hold, ma1-3.
            const std::vector<CDbValue> aUpdate{Bar[3], Bar[4], Bar[5], Bar[6], Bar[7], Bar[8], Bar[9],
                                               Bar[10], Bar[11], Bar[12], Bar[0], Bar[1], Bar[2]};
            if (!UpsertRow(L"SELECT * FROM " + Item.m_StrTable + L" WHERE code = ? AND time = ?", {Bar[0], Bar[2]},
                           L"UPDATE " + Item.m_StrTable +
                               L" SET priceopen = ?, pricehigh = ?, pricelow = ?, priceclose = ?, priceavg = ?, "
                               L"volume = ?, hold = ?, ma1 = ?, ma2 = ?, ma3 = ? WHERE code = ? AND name = ? AND time = ?",
                           aUpdate,
                           L"INSERT INTO " + Item.m_StrTable + L" (" + kKLineColumns + L") VALUES (" +
                               SqlPlaceholders(kKLineValueCount) + L")",
                           std::vector<CDbValue>(Bar.begin(), Bar.end())))
                return false;
        }
        return true;
    }
    return false;
}

// One turn of the save worker: takes up to kItemsPerSave items off the queue, writes them in one
// transaction and puts back what has to be tried again. False means the connection is gone and
// everything taken is queued again; true also covers a missing database, an empty queue and an
// item dropped as unwritable.
bool CRecordDataCenter::SaveStep()
{
    if (!m_pDataBase)
        return true;
    // WriteParked queues items itself, so it runs before m_LockQueue is taken and its rows can
    // join this batch.
    WriteParked();
    std::vector<T_RecordItem> aBatch;
    {
        CLockSingleGuard guard(m_LockQueue);
        while (!m_aQueue.empty() && aBatch.size() < kItemsPerSave) {
            aBatch.push_back(std::move(m_aQueue.front()));
            m_aQueue.pop_front();
        }
        // Set under the same lock as the removal, so whoever looks under m_LockQueue finds the
        // items either queued or counted here.
        m_iWriting = aBatch.size();
    }
    if (aBatch.empty())
        return true;
    // The batch size stands for no failure; on a working connection a smaller value is the index
    // of the item that failed.
    size_t iFailed = aBatch.size();
    bool bConnectionLost = false;
    CString StrError;
    {
        CLockSingleGuard guard(m_LockDb);
        // One transaction: a batch cut short by a lost connection leaves nothing behind, so
        // writing it again after the reconnect doubles no row.
        if (!m_pDataBase->BeginTransaction()) {
            iFailed = 0;
            bConnectionLost = true;
        } else {
            for (size_t i = 0; i < aBatch.size(); ++i) {
                if (!WriteItem(aBatch[i])) {
                    iFailed = i;
                    break;
                }
            }
            if (iFailed == aBatch.size()) {
                if (m_pDataBase->CommitTransaction()) {
                    {
                        // m_LockQueue, and after it m_LockError, is taken while m_LockDb is still
                        // held. Code that took m_LockDb while holding one of them would risk a
                        // deadlock.
                        CLockSingleGuard g(m_LockQueue);
                        m_iWriting = 0;
                    }
                    CLockSingleGuard g(m_LockError);
                    m_bDbErrorEpisode = false;
                    return true;
                }
                // A failed commit is handled like a lost connection: no single item is to blame,
                // so the whole batch goes back.
                iFailed = 0;
                bConnectionLost = true;
            } else {
                // The rollback also undoes the items before the failed one; they return to the
                // queue below and are written again in a later turn.
                m_pDataBase->RollbackTransaction();
                bConnectionLost = !m_pDataBase->IsOpen() || m_pDataBase->IsConnectionLost();
            }
        }
        StrError = m_pDataBase->GetLastErrorText();
    }
    // The item that failed on a working connection cannot be written (no such table, a value
    // the column refuses): it is dropped and the others go again. Otherwise all are kept.
    Trace((bConnectionLost ? L"连接中断，稍后重写：" : L"写入失败：") + StrError);
    // A dropped item is shown to the user if it held K-lines. After a lost connection only K-line
    // batches count, so with just ticks, reports and single bars waiting there is a trace line and
    // no message.
    bool bShow = false;
    if (!bConnectionLost) {
        bShow = aBatch[iFailed].m_eKind == T_RecordItem::EKKLines;
        aBatch.erase(aBatch.begin() + std::ptrdiff_t(iFailed));
    } else {
        bShow = std::any_of(aBatch.begin(), aBatch.end(),
                            [](const T_RecordItem& i) { return i.m_eKind == T_RecordItem::EKKLines && i.m_bBatch; });
    }
    {
        CLockSingleGuard guard(m_LockQueue);
        // Pushed in reverse, so the old order returns ahead of items queued meanwhile: if B of A,
        // B, C fails, C goes in first and then A, giving A, C, newer. In another order an older
        // quote could overwrite a newer one.
        for (auto it = aBatch.rbegin(); it != aBatch.rend(); ++it)
            m_aQueue.push_front(std::move(*it));
        m_iWriting = 0;
    }
    if (bShow) {
        // Shown by the UI thread, once until writing works again.
        CLockSingleGuard g(m_LockError);
        if (!m_bDbErrorEpisode) {
            m_bDbErrorEpisode = true;
            m_bDbErrorPending = true;
            m_StrDbErrorPending = StrError;
        }
    }
    return !bConnectionLost;
}

// ---- K-lines ------------------------------------------------------------------------------------

bool CRecordDataCenter::CalcMa(const CKLine* pKLines, int iCount, int iWindow, std::vector<float>& aMa)
{
    aMa.clear();
    if (!pKLines || iCount <= 0 || iWindow <= 0)
        return false;
    aMa.reserve(size_t(iCount));
    double fSum = 0;
    // A running sum saves adding up each window again. Until the window is full the mean is over
    // the bars there are: closes 10, 20, 30, 40 with a window of 3 give 10, 15, 20 and then (100 -
    // 10) / 3 = 30.
    for (int i = 0; i < iCount; ++i) {
        fSum += pKLines[i].m_fPriceClose;
        if (i >= iWindow)
            fSum -= pKLines[i - iWindow].m_fPriceClose;
        aMa.push_back(float(fSum / std::min(i + 1, iWindow)));
    }
    return true;
}

// Turns the bars into texts and queues them as one item; true means queued, not written. The bars
// are read before it returns, so callers may pass local arrays. bBatch picks how WriteItem stores
// them: delete and insert in slices, or bar by bar.
bool CRecordDataCenter::WriteKLines(CMerch* pMerch, const CString& StrTable, const CKLine* pKLines, int iCount,
                                    const std::vector<float>* apMa[3], bool bBatch)
{
    if (!pMerch || StrTable.IsEmpty() || !pKLines || iCount <= 0 || !apMa)
        return false;
    // The averages run parallel to the bars, so a series of any length but iCount refuses the
    // whole call.
    for (int j = 0; j < 3; ++j) {
        if (!apMa[j] || apMa[j]->size() != size_t(iCount))
            return false;
    }
    T_RecordItem Item;
    Item.m_eKind = T_RecordItem::EKKLines;
    Item.m_StrCode = pMerch->GetCode();
    Item.m_StrName = pMerch->m_MerchInfo.m_StrMerchCnName;
    Item.m_StrTable = StrTable;
    Item.m_bBatch = bBatch;
    for (int i = 0; i < iCount; ++i)
        Item.m_aBars.push_back(KLineValues(pMerch, pKLines[i], (*apMa[0])[size_t(i)], (*apMa[1])[size_t(i)],
                                           (*apMa[2])[size_t(i)]));
    Enqueue(std::move(Item));
    return true;
}

// Fills Dst with the cycle's own bars made from its base bars, and returns false when none result.
// Minute cycles are merged by m_iCycle and those in the default case by m_iMultiple; week, month
// and year use the multiple only to tell a merge from a plain copy.
bool CRecordDataCenter::MergeCycleBars(const CMerch* pMerch, const T_RecordCycle& Cycle, const CKLine* pBars,
                                       int iCount, CKLineArray& Dst)
{
    Dst.RemoveAll();
    if (!pBars || iCount <= 0)
        return false;
    if (Cycle.m_iMultiple <= 1) {
        Dst.SetSize(iCount);
        std::copy(pBars, pBars + iCount, Dst.GetData());
        return true;
    }
    if (Cycle.m_eInterval == ENTIMinuteUser || Cycle.m_eInterval == ENTIMinute)
        return CMerchKLineNode::CombinMinuteN(pMerch, Cycle.m_iCycle, pBars, iCount, Dst) && Dst.GetSize() > 0;
    CKLineArray Src;
    Src.SetSize(iCount);
    std::copy(pBars, pBars + iCount, Src.GetData());
    bool bOk = false;
    switch (Cycle.m_eInterval) {
    case ENTIWeek: bOk = CMerchKLineNode::CombinWeek(Src, Dst); break;
    case ENTIMonth: bOk = CMerchKLineNode::CombinMonthN(Src, 1, Dst); break;
    case ENTIYear: bOk = CMerchKLineNode::CombinMonthN(Src, 12, Dst); break;
    default: bOk = CMerchKLineNode::CombinDayN(Src, Cycle.m_iMultiple, Dst); break;
    }
    if (!bOk || Dst.GetSize() == 0)
        return false;
    // Each merged bar ends at the base bar of its time: it starts after the one before it.
    INT_PTR j = 0;
    bool bStart = true;
    CGmtTime TimeFirst;
    // With days Monday to Friday and then Monday to Wednesday, merged bars timed Friday and
    // Wednesday leave here timed by their two Mondays. Rows are matched by code and time, so a
    // week that is still growing keeps its row instead of gaining a new one each day.
    for (int i = 0; i < iCount && j < Dst.GetSize(); ++i) {
        if (bStart)
            TimeFirst = pBars[i].m_TimeCurrent;
        bStart = pBars[i].m_TimeCurrent == Dst[j].m_TimeCurrent;
        if (bStart)
            Dst[j++].m_TimeCurrent = TimeFirst;
    }
    return true;
}

void CRecordDataCenter::RecordOnTimer()
{
    if (!m_pCenter || !m_bRecordingEnabled.load())
        return;
    // -1 means no pass yet; the tick is kept in 64 bits, so no real tick can equal it. The DWORD
    // difference stays right when GetTickCount wraps: from 30000 ms before the wrap to 40000 ms
    // after it gives 70000.
    if (m_iLastPass != -1 && DWORD(::GetTickCount() - DWORD(m_iLastPass.load())) < 60000)
        return;
    int aMa[3];
    GetMaParams(aMa);
    const int iMaxMa = std::max({aMa[0], aMa[1], aMa[2]});
    for (CMerch* pMerch : m_aMerchOrder) {
        for (const auto& [iCycle, Cycle] : m_mapCycles) {
            auto itCount = m_mapRequiredCount.find(Cycle.m_eKLineTypeBase);
            if (itCount == m_mapRequiredCount.end())
                continue;
            CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(Cycle.m_eKLineTypeBase);
            if (!pNode || pNode->m_KLines.GetSize() <= 0)
                continue;
            const int iTotal = int(pNode->m_KLines.GetSize());
            const CKLine* pBars = nullptr;
            int n = 0;
            CKLineArray aMerged;
            if (Cycle.m_iMultiple > 1) {
                // Enough base bars for the averages' merged bars and one more, whose oldest
                // merged bar the window may have cut short.
                const int iBase = std::min(iTotal, Cycle.m_iMultiple * (std::max(iMaxMa, 1) + 1));
                // With a multiple of 5 and a longest average of 20, iBase is 5 * 21 = 105 of the
                // newest base bars, or all of them if there are fewer.
                if (!MergeCycleBars(pMerch, Cycle, pNode->m_KLines.GetData() + (iTotal - iBase), iBase, aMerged))
                    continue;
                // When all base bars were used nothing was cut, so the oldest merged bar stays; a
                // lone merged bar stays too, being the newest.
                if (iBase < iTotal && aMerged.GetSize() > 1)
                    aMerged.RemoveAt(0);
                pBars = aMerged.GetData();
                n = int(aMerged.GetSize());
            } else {
                n = std::min(itCount->second, iTotal);
                pBars = pNode->m_KLines.GetData() + (iTotal - n);
            }
            if (n < 1)
                continue;
            // One value per average, for the one bar written. A window of 0 or less stores 0, and
            // the && keeps back() away from an empty series.
            std::vector<float> aLast[3];
            for (int j = 0; j < 3; ++j) {
                std::vector<float> aSeries;
                aLast[j].push_back(aMa[j] > 0 && CalcMa(pBars, n, aMa[j], aSeries) ? aSeries.back() : 0.f);
            }
            const std::vector<float>* apMa[3] = {&aLast[0], &aLast[1], &aLast[2]};
            WriteKLines(pMerch, Cycle.m_StrTableName, pBars + n - 1, 1, apMa, false);
        }
    }
    // Stamped last, so the 60 seconds count from the end of a pass.
    m_iLastPass = int64_t(::GetTickCount());
}

void CRecordDataCenter::OneMinuteMerge(CMerch* pMerch)
{
    CMerchKLineNode* pNode = pMerch ? pMerch->FindMerchKLineNode(EKTBMinute) : nullptr;
    if (!pNode)
        return;
    // With 12 bars and a longest average of 30, k is 12 and CalcMa averages over what there is.
    const int k = std::min(GetMaxMaParam(), int(pNode->m_KLines.GetSize()));
    if (k < 1)
        return;
    // The newest minute bar with its averages over the bars before it; queued directly, so that
    // the merges of several merchandise do not replace one another before they are written.
    const CKLine* pBars = pNode->m_KLines.GetData() + (pNode->m_KLines.GetSize() - k);
    int aMa[3];
    GetMaParams(aMa);
    std::vector<float> aLast[3];
    for (int j = 0; j < 3; ++j) {
        std::vector<float> aSeries;
        aLast[j].push_back(aMa[j] > 0 && CalcMa(pBars, k, aMa[j], aSeries) ? aSeries.back() : 0.f);
    }
    auto it = m_mapCycles.find(1);
    if (it == m_mapCycles.end())
        return;
    const std::vector<float>* apMa[3] = {&aLast[0], &aLast[1], &aLast[2]};
    WriteKLines(pMerch, it->second.m_StrTableName, pBars + k - 1, 1, apMa, false);
}

void CRecordDataCenter::WriteParked()
{
    CMerchKLineNode Node;
    int iOrigin = 0;
    if (!TakeParkedKLineNode(Node, iOrigin))
        return;
    CMerch* pMerch = nullptr;
    // Market and code must both match, as the same code can exist in two markets.
    for (CMerch* p : m_aMerchOrder) {
        if (p->GetMarketId() == Node.m_iMarketId && p->GetCode() == Node.m_StrMerchCode)
            pMerch = p;
    }
    const int n = int(Node.m_KLines.GetSize());
    // A response without bars, or for merchandise not in the list, queues nothing. The flag at the
    // end is still set for origin 0, so such a response does not hold up the next request.
    if (pMerch && n > 0) {
        int aMa[3];
        GetMaParams(aMa);
        // A response is the history of every cycle made of its bars: merged where a cycle takes
        // several, with the averages over the cycle's own bars.
        for (const auto& [iCycle, Cycle] : m_mapCycles) {
            if (Cycle.m_eKLineTypeBase != Node.m_eKLineTypeBase)
                continue;
            CKLineArray aBars;
            if (!MergeCycleBars(pMerch, Cycle, Node.m_KLines.GetData(), n, aBars))
                continue;
            const int iBars = int(aBars.GetSize());
            std::vector<float> aSeries[3];
            for (int j = 0; j < 3; ++j) {
                // Zeros in full length, not an empty series: WriteKLines would refuse all the
                // cycle's bars over one missing average.
                if (aMa[j] <= 0 || !CalcMa(aBars.GetData(), iBars, aMa[j], aSeries[j]))
                    aSeries[j].assign(size_t(iBars), 0.f);
            }
            const std::vector<float>* apMa[3] = {&aSeries[0], &aSeries[1], &aSeries[2]};
            WriteKLines(pMerch, Cycle.m_StrTableName, aBars.GetData(), iBars, apMa, iOrigin == 0);
        }
    }
    // The response is taken: the next request may go.
    if (iOrigin == 0)
        m_bNextRequestAllowed = true;
}
