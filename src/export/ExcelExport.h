// The workflow every workbook export follows: the save dialog opened in the user's private
// Excel folder, the workbook filled in memory, saved as .xlsx (replacing the chosen file in
// one step) and the outcome reported. Also the sheet of the tick-query view's export.
//
// UI thread (dialogs and message boxes); FillTimeSaleSheet and TimeSaleNature anywhere.
#pragma once

#include "afx.h"
#include "export/Workbook.h"
#include "quotemodel/Merch.h"

// The logged-in user's name (names the per-user folders); empty before login.
CString ExcelExportUserName();

// The user's private Excel folder, created when it is missing; empty without a user name or
// when the folder cannot be made.
CString GetExcelExportFolder(const CString& StrUserName);

// The save dialog of a workbook export: the proposed name (".xlsx" added when missing), the
// filter, the user's private Excel folder as the starting folder, no overwrite question (the
// chosen file is replaced), the process's current folder left as it was. False on Cancel.
bool AskExcelExportPath(const CString& StrProposedName, const CString& StrFilter, const CString& StrUserName,
                        CString& StrPath);

// Saves the workbook under the chosen path and reports the outcome: "导出EXCEL成功." or, when
// the file cannot be written, "导出失败 " and the path with the error icon (any old file of that
// name kept as it was). True when saved.
bool SaveExcelExport(const excel::_Workbook& Book, const CString& StrPath);

// The nature of a deal in the tick workbook: "T" for a deal of a special kind (odd lot,
// off-exchange, auction...: a deal-type mark other than the ordinary ones) in the markets that
// mark them, else "B" for a deal at the bid, "A" for one at the ask and "" for neither.
CString TimeSaleNature(const CTick& Tick, int iMarketId);

// The tick sheet, every cell a centred text: row 1 "代码" and the code, the name, the caption;
// row 2 the captions "时间 性质 价格 单量"; then row 3 + i for tick i (time "%02d:%02d", nature,
// price, volume). A tick without a time leaves its row empty; the next keeps its own row.
// dwShortNumber: volumes in the short form with units.
void FillTimeSaleSheet(excel::_Worksheet& Sheet, const CMerch& Merch, const CTickArray& aTicks,
                       const CString& StrCaption, DWORD dwShortNumber);
