// Workbooks in memory, written as .xlsx files (libxlsxwriter) and read back from them (our
// reader over minizip and TinyXML). The exports, the live grid workbooks and the
// synchronisation fill an excel::_Workbook sheet by sheet and save it; the imports open a
// file into one and read its cells.
//
// Rows and columns are numbered from 1, as spreadsheets number them. A cell holds a text or a
// number and may carry a font colour (an Excel colour value: red + 256 x green + 65536 x blue).
//
// Saving replaces the file of that name in one step: the library writes a file of its own next
// to it, which is then renamed over the old one, so a failed save leaves the old file as it was.
// Reading checks the file as untrusted input: an old binary ".xls" workbook, a file that is no
// zip, a missing or malformed part, a cell outside the sheet's limits and an oversized part
// each give an error of their own and nothing else.
//
// A workbook is a plain value: any thread may use its own; none is shared.
#pragma once

#include "afx.h"

#include <map>
#include <memory>
#include <vector>

namespace excel {

// Horizontal alignment of a whole sheet (the values spreadsheets use): general or centred.
constexpr long kAlignGeneral = 1;
constexpr long kAlignCenter = -4108;

// The limits of a sheet.
constexpr long kMaxRows = 1048576;
constexpr long kMaxColumns = 16384;
constexpr int kMaxSheetNameLength = 31;

struct T_Cell {
    CString StrText;        // the text of a text cell
    double dValue = 0;      // the value of a number cell
    bool bNumber = false;   // a number, not a text
    bool bColor = false;    // dwColor set
    DWORD dwColor = 0;      // font colour, Excel colour value
};

class _Worksheet {
public:
    explicit _Worksheet(const CString& StrName = CString()) : m_StrName(StrName) {}

    const CString& GetName() const { return m_StrName; }
    void SetName(const CString& StrName) { m_StrName = StrName; }

    // Writes one cell as a text (the cell's colour is kept). Nothing outside the sheet's limits.
    void SetItem(long lRow, long lColumn, const CString& StrText);
    // Writes one cell as a number.
    void SetNumber(long lRow, long lColumn, double dValue);
    // Sets one cell's font colour (the cell is created empty when it is missing).
    void SetColor(long lRow, long lColumn, DWORD dwColor);
    // Removes the cells of rows lFirstRow..lLastRow and columns lFirstColumn..lLastColumn.
    void ClearRange(long lFirstRow, long lFirstColumn, long lLastRow, long lLastColumn);
    void Clear() { m_Rows.clear(); }

    // The cell, or null for an empty one.
    const T_Cell* GetItem(long lRow, long lColumn) const;
    // The cell to change in place, added empty when missing; null outside the sheet's limits.
    T_Cell* GetOrAddItem(long lRow, long lColumn) { return Touch(lRow, lColumn); }
    // The text of a text cell; empty for a number, an empty cell or one outside the sheet.
    CString GetText(long lRow, long lColumn) const;
    // The smallest rectangle holding every cell; false for an empty sheet.
    bool GetUsedRange(long& lFirstRow, long& lFirstColumn, long& lLastRow, long& lLastColumn) const;
    size_t GetCellCount() const;

    // The whole sheet's horizontal alignment (kAlignGeneral or kAlignCenter).
    void SetHorizontalAlignment(long lAlign) { m_lAlign = lAlign; }
    long GetHorizontalAlignment() const { return m_lAlign; }

    // The cells by row, each row by column.
    using T_Row = std::map<long, T_Cell>;
    const std::map<long, T_Row>& GetRows() const { return m_Rows; }

private:
    T_Cell* Touch(long lRow, long lColumn);

    CString m_StrName;
    long m_lAlign = kAlignGeneral;
    std::map<long, T_Row> m_Rows;
};

// Why a workbook could not be read or written.
enum E_WorkbookError {
    EWE_None = 0,
    EWE_OpenFailed,  // the file cannot be opened or read (missing, closed to the user...)
    EWE_OldFormat,   // an old binary ".xls" workbook: only .xlsx workbooks are read
    EWE_Damaged,     // no .xlsx workbook, or a damaged one
    EWE_WriteFailed, // the file cannot be written; any old file is kept as it was
};

// The message a user is shown for an error (simplified Chinese; callers convert it to the
// interface script with the other texts).
CString WorkbookErrorText(E_WorkbookError eError);

class _Workbook {
public:
    _Workbook() = default;

    // The sheets, counted from 1.
    int GetCount() const { return int(m_Sheets.size()); }
    _Worksheet* GetItem(int iIndex);
    const _Worksheet* GetItem(int iIndex) const;
    // Appends a sheet; an empty name becomes "SheetN" (N its index). The name is taken as
    // given: callers that name sheets after users' texts make it valid (at most 31
    // characters, none of []:*?/\, unique); SaveAs refuses an invalid one.
    _Worksheet* Add(const CString& StrName = CString());
    // The index of the sheet of that name (compared ignoring case, as spreadsheets do); 0 when none.
    int Find(const CString& StrName) const;
    // Removes a sheet; the last one cannot be removed (a workbook keeps one sheet).
    bool Delete(int iIndex);
    // The sheet shown when the file is opened (1 when it was never set).
    int GetActiveSheetIndex() const { return m_iActive; }
    _Worksheet* GetActiveSheet() { return GetItem(m_iActive); }
    const _Worksheet* GetActiveSheet() const { return GetItem(m_iActive); }
    void SetActiveSheet(int iIndex);

    // Writes the workbook as an .xlsx file, replacing one of that name in one step. A workbook
    // without sheets is saved with one empty sheet. Every cell is written as it is held (a text
    // stays a text). On failure the reason goes to pStrError (EWE_WriteFailed's text and the
    // library's reason).
    bool SaveAs(const CString& StrPath, CString* pStrError = nullptr) const;

    // Reads an .xlsx file in place of the current sheets; on failure the workbook is left empty
    // and the error given (its text by WorkbookErrorText, what was wrong in pStrDetail).
    // Only the sheets' cells, names, font colours and alignment and the active sheet are read.
    E_WorkbookError Open(const CString& StrPath, CString* pStrDetail = nullptr);

private:
    std::vector<std::unique_ptr<_Worksheet>> m_Sheets;
    int m_iActive = 1;
};

// True when a text can name a sheet: 1 to 31 characters, none of []:*?/\, no apostrophe at
// either end.
bool IsValidSheetName(const CString& StrName);

// True when the bytes begin as an old binary workbook (the compound-document signature).
bool IsOldBinaryWorkbook(const std::string& Head);

}  // namespace excel
