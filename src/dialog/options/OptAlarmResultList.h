// The list of fired option alarms that the option alarm and option monitor windows show:
// newest on top, at most 9,999 rows, kept for a week in a per-user JSON file (UTF-8, replaced
// whole; a damaged file is set aside and the user told). Rows that an alarm made carry their
// merchandise; rows read back from the file carry none. UI thread.
#pragma once

#include "afx.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"

#include <cstdint>
#include <string>
#include <vector>

class CMerch;

// A column: its key in the result file, its title, and whether the title goes through the
// simplified/traditional conversion.
struct T_OptResultColumn {
    const char* m_pszKey;
    const wchar_t* m_pszTitle;
    bool m_bConvert;
};

class COptAlarmResultList {
public:
    enum { kGridId = 54321, kScrollId = 10203, kMaxDataRows = 9999, kKeepDays = 7 };
    static constexpr UINT kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;  // 0x825

    // bSizeColumnsOnFirst: the first row of an empty list sizes the columns.
    COptAlarmResultList(const T_OptResultColumn* pColumns, int iColumns, bool bSizeColumnsOnFirst);

    // The grid and its scroll bar under the parent; false when the grid cannot be made.
    bool CreateResultGrid(CWnd* pParent);
    void SetGridHeaders();
    CGridCtrlSys& GetGrid() { return m_Grid; }
    CXScrollBar& GetScrollBar() { return m_ScrollBar; }
    int GetColumnCount() const { return int(m_aColumns.size()); }
    int GetDataRowCount() const;
    CString GetText(int iRow, int iColumn) const;

    // A row on top (the first of an empty list is appended); past 9,999 rows the oldest goes.
    // Returns the row.
    int InsertRow(const std::vector<CString>& aTexts, CMerch* pMerch);
    // Sizes the rows and redraws at once.
    void Refresh();
    // Removes every row of the merchandise, or (null) every row.
    void RemoveRows(CMerch* pMerch);
    // The merchandise of a row; null for the header, restored rows and rows out of range.
    CMerch* GetRowMerch(int iRow) const;

    // The file: rows dated less than a week before tNow (UTC seconds of the server clock;
    // 0 keeps every row) are read into an empty list; a file that is not ours is set aside.
    void LoadResults(const CString& StrPath, int64_t tNow);
    bool SaveResults(const CString& StrPath) const;

    // The file's text of rows given oldest first (one text per key), and back. False when the
    // text is not a result file; "data" null is an empty list.
    static std::string RowsToJson(const std::vector<std::string>& aKeys, const std::vector<std::vector<CString>>& aRows);
    static bool RowsFromJson(const std::string& strJson, const std::vector<std::string>& aKeys,
                             std::vector<std::vector<CString>>& aRows);
    // Whether a row's time text (yyyy-mm-dd hh:mm:ss, market time) is too old at tNow: seven
    // or more whole days after the start of its day, or after tNow; never without tNow.
    static bool IsResultExpired(const CString& StrTime, int64_t tNow, int iKeepDays = kKeepDays);
    // The time text of a new row (market time); empty without a server time.
    static CString NowText(int64_t tNow);

private:
    std::vector<T_OptResultColumn> m_aColumns;
    bool m_bSizeColumnsOnFirst;
    CGridCtrlSys m_Grid;
    CXScrollBar m_ScrollBar;
};
