// Live grid workbooks: a grid view mirrors its visible rows into a workbook file in the user's
// private Excel folder. OpenGridWorkbook creates the file with the grid's column headers and
// enters it in a process-wide table under a name (the view's choice, such as its title), which
// also names the sheet and the file; AsyncGridToExcel, called from the views' timers after they
// refreshed their grid, writes the visible rows again and replaces the file in one step, so a
// spreadsheet program opening it never sees half a file. A name that was never opened costs
// nothing. When the user deletes the file, the next refresh forgets the name (it can be opened
// again).
//
// Sheet layout: row 1 the headers (grid row 0); a full refresh writes the visible grid rows from
// sheet row 2 on, at most the first 52 columns; a one-row refresh writes a visible grid row to
// the same sheet row a full refresh gives it (grid row r at sheet row r - first visible + 2). A
// value shown with a leading '+' loses it and takes the '+' colour; one shown with a leading '-'
// takes the '-' colour and keeps its sign, the missing-value marks ("-", "--") become empty.
//
// UI thread only; the table is not locked.
#pragma once

#include "afx.h"
#include "export/Workbook.h"

#include <memory>

class CGridCtrlSys;

// The columns a refresh writes at most.
constexpr int kGridWorkbookColumns = 52;

// One live workbook.
struct T_GridWorkbook {
    excel::_Workbook Book;  // one sheet, named after the workbook where the name can name a sheet
    CString StrPath;        // the file, replaced on every save
    int iFirstRow = 0;      // the first grid row written by the last full refresh
    int iEndRow = 0;        // the grid row after the last one written by it
    bool bSaved = false;    // the file was written once (its absence then means the user removed it)
};

// Opens the workbook of that name for the grid: nothing when the table holds the name already.
// The file is the private Excel folder + the name (cleaned of the characters a file name cannot
// hold) + ".xlsx"; when one exists, an open dialog lets the user pick the file to replace
// (Cancel: nothing is opened). The headers are written and the file saved; a save that fails is
// reported, the name stays open and the next refresh saves again.
void OpenGridWorkbook(CGridCtrlSys* pGrid, const CString& StrName);

// Refreshes the workbook of that name from the grid: lRow -1 all visible rows, else that grid
// row when it is among the rows the last full refresh wrote. dwPlusColor and dwMinusColor are
// the colours of values shown with a leading '+' and '-'; the other cells keep the grid's text
// colour. StrUnused and dwUnused are taken for the callers' sake. Nothing for a name that is not
// open; a failed save is retried by the next refresh.
void AsyncGridToExcel(CGridCtrlSys* pGrid, const CString& StrName, const CString& StrUnused, long lRow,
                      DWORD dwPlusColor, DWORD dwMinusColor, DWORD dwUnused);

// Blanks the sheet rows the last full refresh wrote (sheet rows 2 to 2 + end - first), in the
// grid's columns (at most 52).
void ClearGridSheetRows(CGridCtrlSys* pGrid, T_GridWorkbook* pBook);

// Turns every '/' and '\' of a path into the platform's separator '/'; returns the path's length.
int NormalizePathSeparators(CString& StrPath);

// The open workbook of that name, or null.
T_GridWorkbook* FindGridWorkbook(const CString& StrName);
// Forgets the name (the file stays).
void CloseGridWorkbook(const CString& StrName);
