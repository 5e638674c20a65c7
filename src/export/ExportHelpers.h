// The export services the views call from their commands: text files of tab-separated,
// quoted fields (the one writer every text export goes through), a grid written into
// such a file, and the ticks of a merchandise written into an .xlsx workbook.
//
// Text files (".csv") are UTF-16LE with the byte-order mark FF FE (spreadsheets then read the
// Chinese texts, and so does our import), lines end in CR LF, fields are separated by one TAB
// and every field is enclosed in double quotes with its own double quotes doubled. Texts are
// written as they are: nothing passes through a printf-style format on the way to the file.
// A file is written whole and replaced atomically, so a failed export never leaves a
// half-written file in place of the user's, and success is only reported for a complete file.
//
// UI thread, except ConvertCSVFormat and CCsvTextWriter, which any thread may use.
#pragma once

#include "afx.h"
#include "export/Workbook.h"
#include "quotemodel/Merch.h"

#include <string>
#include <vector>

class CGridCtrlSys;
class CNodeSequence;
class T_MerchNodeUserData;

// Prepares one field in place: trimmed of white space at both ends, enclosed in TABs when it
// is a code field (so spreadsheets keep leading zeros), its double quotes doubled and the
// whole enclosed in double quotes.
void ConvertCSVFormat(CString& StrText, DWORD dwCodeField);
// 1 when a grid header names the code column ("代码", in either script, blanks around it
// ignored, any case); else 0.
int IsCodeColumnHeader(const CString& StrText);

// The bytes of one text file: the byte-order mark, then the lines added, in UTF-16LE.
class CCsvTextWriter {
public:
    CCsvTextWriter();
    // One line of fields already prepared by ConvertCSVFormat, joined by TABs.
    void AddLine(const std::vector<CString>& aFields);
    // One line of texts not yet prepared: each prepared as ConvertCSVFormat does, the one at
    // iCodeField (-1: none) as a code field; the same bytes without a copy of each text.
    void AddTextLine(const std::vector<CString>& aTexts, int iCodeField = -1);
    // The same for a line already joined (fields and TABs), without its line end.
    void AddLine(const CString& StrLine);
    int GetLineCount() const { return m_iLines; }
    const std::string& GetBytes() const { return m_Bytes; }
    // Writes the file, replacing one of that name atomically; false when it cannot be written
    // (the folder missing or closed to the user...), the old file then kept as it was.
    bool Save(const CString& StrPath) const;

private:
    std::string m_Bytes;
    int m_iLines = 0;
};

// The time texts of proposed file names: "%02d年%d月%d日%d时%d分%d秒" (with seconds) or
// "%02d年%d月%d日%d时%d分", in the market's local time.
CString ExportTimeText(const CTime& Time, bool bSeconds = true);

// The rows [first, end) a grid exports: all data rows, or with bVisibleOnly those shown from
// its top-left non-fixed row on (as many as its client height holds, the cut last one counted).
void GetGridVisibleRows(CGridCtrlSys& Grid, bool bVisibleOnly, int& iFirst, int& iEnd);

// A cell text that is a plain number (a sign, digits, at most one point: "-0.72", "1600"):
// its value. A figure with a unit ("6.11亿"), a percentage or a dash is not one.
bool ParsePlainNumber(const CString& StrText, double& dValue);

// The save dialog of the text exports: the proposed name, the types "CSV文件(*.csv)" and
// "Excel工作簿(*.xlsx)", no overwrite question. bWorkbook: the file is a workbook (its name
// ends in .xlsx, or the workbook type was chosen and the name left to the default extension,
// which then becomes .xlsx). False on Cancel.
bool AskExportFile(const CString& StrProposedName, CString& StrPath, bool& bWorkbook);
// Writes a workbook export to the chosen file and says how it went, as SaveCsvExport does.
void SaveWorkbookExport(const excel::_Workbook& Book, const CString& StrPath);

// Asks for a file with the save dialog (the title and the time as the proposed name) and
// writes the grid's header and its rows (only those shown with dwVisibleOnly, without the
// first column with dwSkipFirstColumn); a second grid follows under the line "自选股".
// Cancel writes nothing; grids without rows are said to have nothing to export; the outcome
// is reported in a message box. With the workbook type the same cells go into an .xlsx sheet,
// plain numbers as numbers and the codes as texts (no TABs around them).
void ExportGridToCSV(CGridCtrlSys* pGrid, CGridCtrlSys* pGrid2, const CString& StrTitle, DWORD dwVisibleOnly,
                     DWORD dwSkipFirstColumn);

// The lines of a chart's node export: chart kinds 0 (intraday) and 2 (tick) the code and name,
// "时间 价格 成交量" and time, close and volume per node; kind 1 (K-line) also the cycle, the
// bar's prices and, unless the market's report type is 2, volume and amount, of the last 200
// bars of a day-based request cycle or the last 1500 of a minute-based one. Nothing for other
// kinds, no merchandise or no nodes.
void AddNodeLines(CCsvTextWriter& Writer, const T_MerchNodeUserData& Data, const CNodeSequence& Nodes, long lChartType);
// The same cells in a workbook sheet from row 1 on: the values as numbers, a day-based bar's
// time as its date alone.
void AddNodeRows(excel::_Worksheet& Sheet, const T_MerchNodeUserData& Data, const CNodeSequence& Nodes, long lChartType);

// The chart view's export: asks for a file (the name, code and time proposed) and writes the
// nodes' lines, or with the workbook type their cells; without a merchandise it does nothing
// at all. Returns pData.
T_MerchNodeUserData* ExportNodesToFile(T_MerchNodeUserData* pData, CNodeSequence* pNodes, long lChartType);

// Writes an export's lines to the chosen file and says how it went: "nothing to export" for
// no lines, the failure with the path, or the success message (in a message box, or with
// bToast as a toast).
void SaveCsvExport(const CCsvTextWriter& Writer, const CString& StrPath, bool bToast = false);
// Tells the user that an export found nothing to write ("没有可导出的数据.").
void TellNothingToExport(HWND hOwner);

// Asks for a file with the save dialog (in the user's private Excel folder) and writes the
// ticks under the caption into an .xlsx workbook: a title row (code, name, caption), the
// captions row and one row per tick (time, nature, price, volume; every cell a centred text).
// dwShortNumber: volumes in the short form with units. Nothing for a null merchandise, no
// ticks or an empty caption.
void ExportTimeSaleToExcel(CMerch* pMerch, const CTickArray& aTicks, const CString& StrCaption, DWORD dwShortNumber);

// The merchandise's name in the interface language.
CString ExportMerchName(const CMerch* pMerch);
