// A user block filled from a file: a workbook (.xlsx) or a text file (.csv, TAB-separated,
// UTF-16LE with a byte-order mark as the program's exports write it, or UTF-8). The column
// headed "代码" gives the codes; data start after the header row and blank lines are skipped.
// Each code is resolved by code alone and the merchandise go to the user-block store.
//
// The input file is only read. The outcome is one message box: the number of merchandise
// added to the block, or why nothing was (no code column, nothing that resolves, everything
// already there, a file that cannot be read, an old binary .xls workbook).
//
// UI thread only (the dialogs and message boxes are modal).
#pragma once

#include "afx.h"

#include <string>
#include <vector>

namespace excel {
class _Workbook;
}

// Asks for the file (open dialog) and imports it into the user block; a cancel ends quietly.
void ImportUserBlockToGrid(const CString& StrBlockName);
// The two readers, given the block and the chosen file.
void ImportUserBlockFromExcel(const CString& StrBlockName, const CString& StrPath);
void ImportUserBlockFromText(const CString& StrBlockName, const CString& StrPath);

// ---- the parts below the readers (tests use them) ----

// The codes of a text file's code column, in file order, repeats kept. False with the
// message for the user when the file cannot be taken (no header, no code column, a data line
// that ends before the code column: then no code at all is returned).
// pNames, when given, gets each code's text in the column "名称" (empty without that column).
bool ReadUserBlockCodesFromText(const std::string& Bytes, std::vector<CString>& aCodes, CString& StrError,
                                std::vector<CString>* pNames = nullptr);
// The codes of the workbook's active sheet: the row holding the text cells "名称" and "代码"
// is the header, the code column's text cells below it the codes. False with the message
// when either header is missing.
bool ReadUserBlockCodesFromWorkbook(const excel::_Workbook& Book, std::vector<CString>& aCodes, CString& StrError,
                                    std::vector<CString>* pNames = nullptr);
// Resolves the codes and adds the merchandise to the block; returns how many were added (the
// block keeps a merchandise once) and, when none was, why in StrError. A code is resolved
// alone, except that where several markets hold it the one of that name (pNames, as the
// exports write names) is taken.
int AddCodesToUserBlock(const CString& StrBlockName, const std::vector<CString>& aCodes, CString& StrError,
                        const std::vector<CString>* pNames = nullptr);
