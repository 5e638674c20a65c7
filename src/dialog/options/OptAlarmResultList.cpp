/*
 * Keeps alarm results in a grid under one header row, newest on top, and stores them as JSON in a
 * user file. CreateResultGrid has to succeed first; the methods that touch the grid do nothing or
 * return an empty value without its window. InsertRow adds live results at the top. SaveResults
 * writes from the bottom row up, so the file runs oldest first, and LoadResults reads it from the
 * end, which restores the same order. The contract pointer of a row lives only in the grid and is
 * not saved.
 */
#include "dialog/options/OptAlarmResultList.h"

#include "commonlib/FileUtil.h"
#include "ctrlpack/GridCell.h"
#include "commonlib/UserFile.h"
#include "damagedfile.h"
#include "dialog/alarm/AlarmFormularCdts.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"

#include <json/json.h>

#include <cstdio>

namespace {

CString OptResultWide(const std::string& str)
{
    return CString(CA2W(str.c_str(), CP_UTF8));
}

std::string OptResultUtf8(const CString& Str)
{
    return std::string(CW2A(Str.GetString(), CP_UTF8));
}

}  // namespace

COptAlarmResultList::COptAlarmResultList(const T_OptResultColumn* pColumns, int iColumns, bool bSizeColumnsOnFirst)
    : m_aColumns(pColumns, pColumns + iColumns), m_bSizeColumnsOnFirst(bSizeColumnsOnFirst)
{
}

bool COptAlarmResultList::CreateResultGrid(CWnd* pParent)
{
    // The method may run again for a grid that exists: the windows are reused, while rows,
    // columns, font and headers are set up anew.
    if (!m_ScrollBar.GetSafeHwnd())
        m_ScrollBar.Create(WS_CHILD | WS_VISIBLE | 0x101, pParent, CRect(0, 0, 0, 0), kScrollId);
    m_ScrollBar.SetScrollRange(0, 10, TRUE);
    m_ScrollBar.ShowWindow(SW_SHOW);
    if (!m_Grid.GetSafeHwnd()) {
        if (!m_Grid.Create(CRect(0, 0, 0, 0), pParent, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return false;
        for (BOOL bFixed : {FALSE, TRUE})
            if (CGridCellBase* pCell = m_Grid.GetDefaultCell(bFixed, FALSE))
                pCell->SetFormat(kCellFormat);
        m_Grid.EnableTitleTips(FALSE);
        m_Grid.SetHeaderSort(FALSE);
        m_Grid.ShowGridLine(TRUE);
        m_Grid.SetDrawFixedCellGridLineAsNormal(TRUE);
        m_Grid.SetListMode(TRUE);
        m_Grid.SetSingleRowSelection(TRUE);
        m_Grid.SetDrawSelectedCellStyle(TRUE);
    }
    m_Grid.SetFont(pParent->GetFont());
    m_Grid.DeleteAllItems();
    if (!m_Grid.SetColumnCount(GetColumnCount()) || !m_Grid.SetFixedRowCount(1))
        return false;
    m_ScrollBar.SetOwnerWnd(&m_Grid);
    m_Grid.SetScrollBar(nullptr, &m_ScrollBar);
    SetGridHeaders();
    return true;
}

void COptAlarmResultList::SetGridHeaders()
{
    if (!m_Grid.GetSafeHwnd() || m_Grid.GetRowCount() < 1)
        return;
    for (int c = 0; c < GetColumnCount() && c < m_Grid.GetColumnCount(); ++c) {
        const T_OptResultColumn& Col = m_aColumns[size_t(c)];
        m_Grid.SetItemFormat(0, c, kCellFormat);
        m_Grid.SetItemText(0, c, Col.m_bConvert ? LgConvertTS(Col.m_pszTitle) : CString(Col.m_pszTitle));
    }
}

int COptAlarmResultList::GetDataRowCount() const
{
    return m_Grid.GetSafeHwnd() ? std::max(0, m_Grid.GetRowCount() - 1) : 0;
}

CString COptAlarmResultList::GetText(int iRow, int iColumn) const
{
    return m_Grid.GetSafeHwnd() ? m_Grid.GetItemText(iRow, iColumn) : CString();
}

int COptAlarmResultList::InsertRow(const std::vector<CString>& aTexts, CMerch* pMerch)
{
    if (!m_Grid.GetSafeHwnd())
        return -1;
    const int n = m_Grid.GetRowCount();
    const int iRow = n <= 1 ? m_Grid.InsertRow(L"", -1) : m_Grid.InsertRow(L"", 1);
    if (iRow < 0)
        return -1;
    // n is the row count before the insert, header included, and thus the index of the last row
    // now. With a limit of 3, a fourth result finds n = 4, and deleting row 4 leaves the header
    // and 3 results.
    if (n > kMaxDataRows)
        m_Grid.DeleteRow(n);  // the oldest, now at the bottom
    // Columns without a text are blanked; surplus texts are ignored.
    for (int c = 0; c < GetColumnCount(); ++c) {
        m_Grid.SetItemFormat(iRow, c, kCellFormat);
        m_Grid.SetItemText(iRow, c, size_t(c) < aTexts.size() ? aTexts[size_t(c)] : CString());
    }
    // Only the address is kept, so RemoveRows must be called for a contract before it is
    // destroyed, or GetRowMerch would return a dangling pointer.
    m_Grid.SetItemData(iRow, 0, LPARAM(pMerch));
    if (n <= 1 && m_bSizeColumnsOnFirst)
        m_Grid.AutoSizeAllColumns(0, 5);
    return iRow;
}

void COptAlarmResultList::Refresh()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    m_Grid.AutoSizeRows();
    m_Grid.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void COptAlarmResultList::RemoveRows(CMerch* pMerch)
{
    if (!m_Grid.GetSafeHwnd())
        return;
    // Bottom up, because a deletion shifts the rows below it. A null pMerch removes every result;
    // the header at row 0 stays.
    for (int r = m_Grid.GetRowCount() - 1; r >= 1; --r)
        if (!pMerch || GetRowMerch(r) == pMerch)
            m_Grid.DeleteRow(r);
    m_Grid.Refresh();
}

CMerch* COptAlarmResultList::GetRowMerch(int iRow) const
{
    if (!m_Grid.GetSafeHwnd() || iRow < 1 || iRow >= m_Grid.GetRowCount())
        return nullptr;
    return reinterpret_cast<CMerch*>(m_Grid.GetItemData(iRow, 0));
}

std::string COptAlarmResultList::RowsToJson(const std::vector<std::string>& aKeys,
                                            const std::vector<std::vector<CString>>& aRows)
{
    Json::Value Root(Json::objectValue);
    // The value turns into an array at the first append, so without rows the text holds a null
    // "data", which RowsFromJson reads as an empty list.
    Json::Value Data(Json::nullValue);
    for (const std::vector<CString>& aRow : aRows) {
        if (aRow.size() < aKeys.size())
            continue;
        Json::Value Row(Json::objectValue);
        for (size_t c = 0; c < aKeys.size(); ++c)
            Row[aKeys[c]] = OptResultUtf8(aRow[c]);
        Data.append(Row);
    }
    Root["data"] = Data;
    Json::FastWriter Writer;
    return Writer.write(Root);
}

// False means the text as a whole is unusable, and LoadResults then sets the file aside. A single
// bad row does not cause that: a non-object is skipped, and a missing or non-string field becomes
// blank. Each returned row therefore has one text per key, which LoadResults needs when it indexes
// by column.
bool COptAlarmResultList::RowsFromJson(const std::string& strJson, const std::vector<std::string>& aKeys,
                                       std::vector<std::vector<CString>>& aRows)
{
    aRows.clear();
    Json::Value Root;
    Json::Reader Reader;
    if (!Reader.parse(strJson, Root, true) || !Root.isObject() || !Root.isMember("data"))
        return false;
    const Json::Value& Data = Root["data"];
    if (Data.isNull())
        return true;
    if (!Data.isArray())
        return false;
    for (Json::ArrayIndex i = 0; i < Data.size(); ++i) {
        const Json::Value& Row = Data[i];
        if (!Row.isObject())
            continue;
        std::vector<CString> aTexts;
        for (const std::string& strKey : aKeys)
            aTexts.push_back(Row.isMember(strKey) && Row[strKey].isString() ? OptResultWide(Row[strKey].asString())
                                                                            : CString());
        aRows.push_back(std::move(aTexts));
    }
    return true;
}

// Age is counted from midnight of the result's day, not from its time. With 7 days to keep, a
// result of the 1st at 15:00 has age 6 throughout the 7th and expires as the 8th begins. Without a
// valid current time nothing expires; a result from a later day does.
bool COptAlarmResultList::IsResultExpired(const CString& StrTime, int64_t tNow, int iKeepDays)
{
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    std::swscanf(StrTime.GetString(), L"%04d-%02d-%02d %02d:%02d:%02d", &y, &m, &d, &h, &mi, &s);
    if (tNow <= 0)
        return false;
    const int64_t tDayStart = YmdHmsToTime(y * 10000 + m * 100 + d, 0);
    const int64_t iDiff = tNow - tDayStart;
    if (tDayStart < 0 || iDiff < 0)
        return true;
    return iDiff / 86400 >= iKeepDays;
}

CString COptAlarmResultList::NowText(int64_t tNow)
{
    if (tNow <= 0)
        return CString();
    // The layout must match the one IsResultExpired scans, or saved rows could not be dated on
    // loading.
    return FormatMarketTime(CGmtTime(tNow), L"%Y-%m-%d %H:%M:%S");
}

void COptAlarmResultList::LoadResults(const CString& StrPath, int64_t tNow)
{
    if (StrPath.IsEmpty() || !m_Grid.GetSafeHwnd())
        return;
    std::string strText;
    if (ReadUserFile(StrPath.GetString(), strText) != EUserFile::Loaded)
        return;  // none yet, or set aside (the user told)
    std::vector<std::string> aKeys;
    for (const T_OptResultColumn& Col : m_aColumns)
        aKeys.push_back(Col.m_pszKey);
    std::vector<std::vector<CString>> aRows;
    if (!RowsFromJson(strText, aKeys, aRows)) {
        // Kept for the user, never written over: the next save starts a new file.
        platform::sys::SetAsideDamagedFile(StrPath.GetString());
        return;
    }
    // Oldest first in the file: appended from the newest, so the newest ends on top.
    for (auto it = aRows.rbegin(); it != aRows.rend(); ++it) {
        // The first column must hold the time text. The row count includes the header, so the
        // limit is reached at kMaxDataRows results; the walk starts with the newest, so the oldest
        // are the ones left out.
        if (IsResultExpired((*it)[0], tNow) || m_Grid.GetRowCount() > kMaxDataRows)
            continue;
        const int iRow = m_Grid.InsertRow(L"", -1);
        if (iRow < 0)
            break;
        for (int c = 0; c < GetColumnCount(); ++c) {
            m_Grid.SetItemFormat(iRow, c, kCellFormat);
            m_Grid.SetItemText(iRow, c, (*it)[size_t(c)]);
        }
    }
    if (m_bSizeColumnsOnFirst)
        m_Grid.AutoSizeAllColumns(0, 5);
    Refresh();
}

// An empty grid still writes a file, without rows, so removed results do not come back at the next
// load.
bool COptAlarmResultList::SaveResults(const CString& StrPath) const
{
    if (StrPath.IsEmpty() || !m_Grid.GetSafeHwnd())
        return false;
    std::vector<std::string> aKeys;
    for (const T_OptResultColumn& Col : m_aColumns)
        aKeys.push_back(Col.m_pszKey);
    std::vector<std::vector<CString>> aRows;
    for (int r = m_Grid.GetRowCount() - 1; r >= 1; --r) {
        std::vector<CString> aTexts;
        for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
            aTexts.push_back(m_Grid.GetItemText(r, c));
        aRows.push_back(std::move(aTexts));
    }
    const std::string strText = RowsToJson(aKeys, aRows);
    return SaveToFile(StrPath.GetString(), strText.data(), strText.size(), false);
}
