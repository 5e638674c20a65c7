#include "export/ExportHelpers.h"
#include "export/ExcelExport.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/FileUtil.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "afxdlgs.h"
#include "winfile.h"

#include <xlsxwriter.h>

#include <atomic>
#include <cfloat>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

CString ExportTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// The header and the rows of one grid; each grid has its own code column.
void AddGridLines(CCsvTextWriter& Writer, CGridCtrlSys& Grid, bool bVisibleOnly, bool bSkipFirstColumn)
{
    if (Grid.GetRowCount() < 1)
        return;
    const int iCols = Grid.GetColumnCount();
    const int iFirstCol = bSkipFirstColumn ? 1 : 0;
    int iCodeCol = -1;
    std::vector<CString> aFields;
    for (int c = iFirstCol; c < iCols; ++c) {
        CString StrText = Grid.GetShownItemText(0, c);
        DWORD dwCode = 0;
        if (iCodeCol < 0 && IsCodeColumnHeader(StrText)) {
            iCodeCol = c;
            dwCode = 1;
        }
        ConvertCSVFormat(StrText, dwCode);
        aFields.push_back(StrText);
    }
    Writer.AddLine(aFields);
    int iFirst = 1, iEnd = 1;
    GetGridVisibleRows(Grid, bVisibleOnly, iFirst, iEnd);
    for (int r = iFirst; r < iEnd; ++r) {
        aFields.clear();
        for (int c = iFirstCol; c < iCols; ++c) {
            float fCompare = FLT_MAX;
            CString StrText = Grid.GetShownItemText(r, c, &fCompare);
            // A positive sort value: the sign is the grid's decoration, not part of the value.
            if (fCompare > 0.f && fCompare != FLT_MAX)
                StrText.TrimLeft(L"-+");
            ConvertCSVFormat(StrText, c == iCodeCol ? 1 : 0);
            aFields.push_back(StrText);
        }
        Writer.AddLine(aFields);
    }
}

CString UserName()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc && pDoc->m_pAbsCenterManager ? pDoc->m_pAbsCenterManager->GetUserName() : CString();
}

}  // namespace

// ---- fields and files -----------------------------------------------------------------------

void ConvertCSVFormat(CString& StrText, DWORD dwCodeField)
{
    StrText.Trim();
    if (dwCodeField)
        StrText = L"\t" + StrText + L"\t";
    StrText.Replace(L"\"", L"\"\"");
    StrText = L"\"" + StrText + L"\"";
}

int IsCodeColumnHeader(const CString& StrText)
{
    CString StrHeader = LgConvertTS(StrText);
    StrHeader.Trim(L' ');
    return StrHeader.CompareNoCase(LgConvertTS(L"代码")) == 0 ? 1 : 0;
}

CCsvTextWriter::CCsvTextWriter() : m_Bytes("\xEF\xBB\xBF") {}

void CCsvTextWriter::AddLine(const std::vector<CString>& aFields)
{
    std::wstring StrLine;
    for (size_t i = 0; i < aFields.size(); ++i) {
        if (i)
            StrLine += L'\t';
        StrLine += aFields[i].GetString();
    }
    m_Bytes += UnicodeToUtf8(StrLine);
    m_Bytes += "\r\n";
    ++m_iLines;
}

bool CCsvTextWriter::Save(const CString& StrPath) const
{
    return !StrPath.IsEmpty() && platform::sys::AtomicWriteFile(StrPath.GetString(), m_Bytes);
}

CString ExportTimeText(const CTime& Time, bool bSeconds)
{
    CString Str;
    if (bSeconds)
        Str.Format(L"%02d年%d月%d日%d时%d分%d秒", Time.GetYear(), Time.GetMonth(), Time.GetDay(), Time.GetHour(),
                   Time.GetMinute(), Time.GetSecond());
    else
        Str.Format(L"%02d年%d月%d日%d时%d分", Time.GetYear(), Time.GetMonth(), Time.GetDay(), Time.GetHour(),
                   Time.GetMinute());
    return Str;
}

CString ExportMerchName(const CMerch* pMerch)
{
    if (!pMerch)
        return CString();
    if (CLanguage::GetInistance().isEnglish() && !pMerch->m_MerchInfo.m_StrMerchEnName.IsEmpty())
        return pMerch->m_MerchInfo.m_StrMerchEnName;
    return LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName);
}

// ---- grid export ------------------------------------------------------------------------------

void GetGridVisibleRows(CGridCtrlSys& Grid, bool bVisibleOnly, int& iFirst, int& iEnd)
{
    const int iRows = Grid.GetRowCount();
    iFirst = 1;
    iEnd = max(iRows, 1);
    if (!bVisibleOnly)
        return;
    iEnd = 1;
    const int iTop = Grid.GetTopleftNonFixedCell().row;
    if (iRows < 2 || iTop <= 0)
        return;
    CRect rc;
    Grid.GetClientRect(&rc);
    const int iRowHeight = Grid.GetRowHeight(1);
    iFirst = iTop;
    if (iRowHeight <= 0) {
        iEnd = iRows;
        return;
    }
    const int iCount = (rc.Height() - Grid.GetRowHeight(0)) / iRowHeight + 1;
    iEnd = min(iFirst + max(iCount, 0), iRows);
}

void ExportGridToCSV(CGridCtrlSys* pGrid, CGridCtrlSys* pGrid2, const CString& StrTitle, DWORD dwVisibleOnly,
                     DWORD dwSkipFirstColumn)
{
    if (!pGrid)
        return;
    const CString StrName = LgConvertTS(StrTitle) + ExportTimeText(CTime::GetCurrentTime()) + L".csv";
    CFileDialog Dlg(FALSE, L"csv", StrName, OFN_NOCHANGEDIR, L"CSV文件(*.csv)|*.csv||", nullptr);
    if (Dlg.DoModal() != IDOK)
        return;
    const CString StrPath = Dlg.GetPathName();
    CCsvTextWriter Writer;
    AddGridLines(Writer, *pGrid, dwVisibleOnly != 0, dwSkipFirstColumn != 0);
    if (pGrid2 && pGrid2->GetRowCount() >= 1) {
        CString StrMark = L"自选股";
        ConvertCSVFormat(StrMark, 0);
        Writer.AddLine({StrMark});
        AddGridLines(Writer, *pGrid2, dwVisibleOnly != 0, dwSkipFirstColumn != 0);
    }
    HWND hOwner = ::GetActiveWindow();
    if (Writer.GetLineCount() > 0 && !Writer.Save(StrPath)) {
        TipsMessageBoxEx(hOwner, LgConvertTS(L"导出失败 ") + StrPath, nullptr, MB_OK | MB_ICONERROR, false, nullptr);
        return;
    }
    TipsMessageBoxEx(hOwner, L"导出数据成功.", nullptr, MB_OK, true, nullptr);
}

// ---- tick workbook ------------------------------------------------------------------------------

void ExportTimeSaleToExcel(CMerch* pMerch, const CTickArray& aTicks, const CString& StrCaption, DWORD dwShortNumber)
{
    if (!pMerch || aTicks.GetSize() <= 0 || StrCaption.IsEmpty())
        return;
    CString StrTime;
    const CTime Now = CTime::GetCurrentTime();
    StrTime.Format(ExportTr(L"IoViewShare_1675_0", L"%02d年%d月%d日%d时%d分"), Now.GetYear(), Now.GetMonth(), Now.GetDay(),
                   Now.GetHour(), Now.GetMinute());
    CString StrName;
    StrName.Format(L"%s(%s)%s.xlsx", ExportMerchName(pMerch).GetString(), pMerch->GetCode().GetString(),
                   StrTime.GetString());
    RemoveFileNameSpecSym(StrName);
    CString StrPath;
    if (!AskExcelExportPath(StrName, ExportTr(L"IoViewShare_1680_1", L"Microsoft Office Excel工作簿(*.xlsx)|*.xlsx||"),
                            UserName(), StrPath))
        return;
    excel::_Workbook Book;
    FillTimeSaleSheet(*Book.Add(), *pMerch, aTicks, StrCaption, dwShortNumber);
    SaveExcelExport(Book, StrPath);
}
