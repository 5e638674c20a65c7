#include "export/GridWorkbook.h"

#include "app/AppServices.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/FileUtil.h"
#include "ctrlpack/GridCtrlSys.h"
#include "export/ExcelExport.h"
#include "export/ExportHelpers.h"
#include "quotemodel/Language.h"
#include "afxdlgs.h"

#include <filesystem>
#include <map>

namespace {

std::map<CString, std::unique_ptr<T_GridWorkbook>>& GridWorkbookTable()
{
    static std::map<CString, std::unique_ptr<T_GridWorkbook>> s_Table;
    return s_Table;
}

bool GridWorkbookFileExists(const CString& StrPath)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(UnicodeToUtf8(StrPath.GetString())), ec);
}

int GridWorkbookColumns(CGridCtrlSys& Grid)
{
    return min(Grid.GetColumnCount(), kGridWorkbookColumns);
}

// One grid cell as the sheet gets it: '+' dropped and the '+' colour; a leading '-' kept once
// (the value's sign) with the '-' colour, the marks of a missing value emptied; other cells in
// the grid's own text colour.
void GridWorkbookCell(CGridCtrlSys& Grid, int iRow, int iCol, DWORD dwPlusColor, DWORD dwMinusColor,
                      excel::_Worksheet& Sheet, long lSheetRow)
{
    COLORREF crText = CLR_DEFAULT;
    CString StrText = Grid.GetShownItemTextAndColour(iRow, iCol, crText);
    bool bColor = crText != CLR_DEFAULT;
    DWORD dwColor = bColor ? DWORD(crText & 0xFFFFFF) : 0;
    if (!StrText.IsEmpty() && StrText[0] == L'-') {
        StrText.TrimLeft(L'-');
        if (!StrText.IsEmpty())
            StrText = L"-" + StrText;
        bColor = true;
        dwColor = dwMinusColor & 0xFFFFFF;
    }
    if (!StrText.IsEmpty() && StrText[0] == L'+') {
        StrText.TrimLeft(L'+');
        bColor = true;
        dwColor = dwPlusColor & 0xFFFFFF;
    }
    Sheet.SetItem(lSheetRow, iCol + 1, StrText);
    if (bColor)
        Sheet.SetColor(lSheetRow, iCol + 1, dwColor);
}

void GridWorkbookRow(CGridCtrlSys& Grid, int iRow, DWORD dwPlusColor, DWORD dwMinusColor, excel::_Worksheet& Sheet,
                     long lSheetRow)
{
    const int iCols = GridWorkbookColumns(Grid);
    for (int c = 0; c < iCols; ++c)
        GridWorkbookCell(Grid, iRow, c, dwPlusColor, dwMinusColor, Sheet, lSheetRow);
}

}  // namespace

int NormalizePathSeparators(CString& StrPath)
{
    StrPath.Replace(L'\\', L'/');
    return StrPath.GetLength();
}

T_GridWorkbook* FindGridWorkbook(const CString& StrName)
{
    auto it = GridWorkbookTable().find(StrName);
    return it == GridWorkbookTable().end() ? nullptr : it->second.get();
}

void CloseGridWorkbook(const CString& StrName)
{
    GridWorkbookTable().erase(StrName);
}

void OpenGridWorkbook(CGridCtrlSys* pGrid, const CString& StrName)
{
    if (!pGrid || StrName.IsEmpty() || FindGridWorkbook(StrName))
        return;
    CString StrFolder = GetExcelExportFolder(ExcelExportUserName());
    if (StrFolder.IsEmpty()) {
        TipsMessageBoxEx(::GetActiveWindow(), excel::WorkbookErrorText(excel::EWE_WriteFailed), nullptr, MB_ICONEXCLAMATION,
                         true, nullptr);
        return;
    }
    NormalizePathSeparators(StrFolder);
    if (StrFolder.Right(1) != L"/")
        StrFolder += L"/";
    // The name comes from the view; as a file name it keeps to the folder.
    CString StrFile = StrName;
    RemoveFileNameSpecSym(StrFile);
    CString StrPath = StrFolder + StrFile + L".xlsx";
    if (GridWorkbookFileExists(StrPath)) {
        CFileDialog Dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, L"xlsx文件 (*.xlsx)|*.xlsx|All Files (*.*)|*.*||",
                        AfxGetMainWnd(), 0, FALSE);
        Dlg.m_ofn.lpstrInitialDir = StrFolder.GetString();
        if (Dlg.DoModal() != IDOK)
            return;
        // The chosen file is replaced by the save below, not removed first: a failed save keeps it.
        StrPath = Dlg.GetPathName();
    }
    auto pBook = std::make_unique<T_GridWorkbook>();
    pBook->StrPath = StrPath;
    excel::_Worksheet* pSheet = pBook->Book.Add(excel::IsValidSheetName(StrName) ? StrName : CString());
    for (int c = 0; c < pGrid->GetColumnCount(); ++c)
        pSheet->SetItem(1, c + 1, pGrid->GetShownItemText(0, c));
    T_GridWorkbook& Book = *pBook;
    GridWorkbookTable()[StrName] = std::move(pBook);
    Book.bSaved = Book.Book.SaveAs(Book.StrPath);
    if (!Book.bSaved)
        TipsMessageBoxEx(::GetActiveWindow(), LgConvertTS(L"导出失败 ") + Book.StrPath, nullptr, MB_OK | MB_ICONERROR,
                         false, nullptr);
}

void ClearGridSheetRows(CGridCtrlSys* pGrid, T_GridWorkbook* pBook)
{
    if (!pGrid || !pBook)
        return;
    excel::_Worksheet* pSheet = pBook->Book.GetItem(1);
    const int iCols = GridWorkbookColumns(*pGrid);
    if (pSheet && iCols > 0)
        pSheet->ClearRange(2, 1, 2 + max(pBook->iEndRow - pBook->iFirstRow, 0), iCols);
}

void AsyncGridToExcel(CGridCtrlSys* pGrid, const CString& StrName, const CString& /*StrUnused*/, long lRow,
                      DWORD dwPlusColor, DWORD dwMinusColor, DWORD /*dwUnused*/)
{
    T_GridWorkbook* pBook = FindGridWorkbook(StrName);
    if (!pBook || !pGrid)
        return;
    // The user removed the workbook: it is no longer mirrored.
    if (pBook->bSaved && !GridWorkbookFileExists(pBook->StrPath)) {
        CloseGridWorkbook(StrName);
        return;
    }
    excel::_Worksheet* pSheet = pBook->Book.GetItem(1);
    if (!pSheet)
        return;
    if (lRow < 0) {
        ClearGridSheetRows(pGrid, pBook);
        if (pGrid->GetRowCount() > 1) {
            int iFirst = 1, iEnd = 1;
            GetGridVisibleRows(*pGrid, true, iFirst, iEnd);
            pBook->iFirstRow = iFirst;
            pBook->iEndRow = iEnd;
            for (int r = iFirst; r < iEnd; ++r)
                GridWorkbookRow(*pGrid, r, dwPlusColor, dwMinusColor, *pSheet, long(r - iFirst + 2));
        }
    } else {
        if (lRow < pBook->iFirstRow || lRow >= pBook->iEndRow)
            return;
        GridWorkbookRow(*pGrid, int(lRow), dwPlusColor, dwMinusColor, *pSheet, lRow - pBook->iFirstRow + 2);
    }
    // A failed save (the folder gone, the disk full) keeps the old file; the next refresh tries again.
    if (pBook->Book.SaveAs(pBook->StrPath))
        pBook->bSaved = true;
}
