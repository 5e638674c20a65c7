#include "export/ExportHelpers.h"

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

// A trade type that is none of the ordinary ones: with it BeTMarkedTick answers by the market.
constexpr int kSpecialTradeType = -1;

CString ExportTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// The rows a grid exports: [first, end) in display rows.
void GridRows(CGridCtrlSys& Grid, bool bVisibleOnly, int& iFirst, int& iEnd)
{
    const int iRows = Grid.GetRowCount();
    iFirst = 1;
    iEnd = iRows;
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
    GridRows(Grid, bVisibleOnly, iFirst, iEnd);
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

std::string Utf8(const CString& Str)
{
    return UnicodeToUtf8(Str.GetString());
}

// A workbook is written by the library to a file of its own; the user's file is then
// replaced by it in one step.
std::filesystem::path TempWorkbookPath()
{
    static std::atomic<int> s_iNext{0};
    std::error_code ec;
    std::filesystem::path Dir = std::filesystem::temp_directory_path(ec);
    if (ec)
        Dir = "/tmp";
    return Dir / ("vexa-export-" + std::to_string(::getpid()) + "-" + std::to_string(++s_iNext) + ".xlsx");
}

// The sheet of ExportTimeSaleToExcel; false with the library's reason when it cannot be made.
bool WriteTickWorkbook(const std::filesystem::path& Path, CMerch& Merch, const CTickArray& aTicks,
                       const CString& StrCaption, DWORD dwShortNumber, CString& StrError)
{
    lxw_workbook* pBook = workbook_new(Path.string().c_str());
    if (!pBook) {
        StrError.Empty();
        return false;
    }
    lxw_worksheet* pSheet = workbook_add_worksheet(pBook, nullptr);
    lxw_format* pCentred = workbook_add_format(pBook);
    format_set_align(pCentred, LXW_ALIGN_CENTER);
    lxw_error eError = LXW_NO_ERROR;
    const auto Cell = [&](int iRow, int iCol, const CString& StrText) {
        if (eError == LXW_NO_ERROR)
            eError = worksheet_write_string(pSheet, lxw_row_t(iRow), lxw_col_t(iCol), Utf8(StrText).c_str(), pCentred);
    };
    if (pSheet)
        worksheet_set_column(pSheet, 0, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, pCentred);  // the whole sheet centred
    else
        eError = LXW_ERROR_MEMORY_MALLOC_FAILED;
    Cell(0, 0, ExportTr(L"IoViewShare_1546_0", L"代码") + Merch.GetCode());
    Cell(0, 1, ExportMerchName(&Merch));
    Cell(0, 2, StrCaption);
    Cell(1, 0, ExportTr(L"IoViewTimeSale_609_0", L"时间"));
    Cell(1, 1, ExportTr(L"IoViewTimeSale_700_0", L"性质"));
    Cell(1, 2, ExportTr(L"IoViewTimeSale_622_0", L"价格"));
    Cell(1, 3, ExportTr(L"IoViewTimeSale_629_0", L"单量"));
    const int iDecimals = Merch.m_MerchInfo.m_iSaveDec;
    for (INT_PTR i = 0; i < aTicks.GetSize() && eError == LXW_NO_ERROR; ++i) {
        const CTick& Tick = aTicks[i];
        const int iRow = int(i) + 2;
        if (Tick.m_TimeCurrent.GetTime().GetTime() <= 0)
            continue;  // the row stays empty; the next tick keeps its own row
        tm Tm{};
        GetMarketTm(Tick.m_TimeCurrent.GetTime(), &Tm);
        CString StrTime;
        StrTime.Format(L"%02d:%02d", Tm.tm_hour, Tm.tm_min);
        // Our deals carry the exchange's deal-type character, not a numeric trade type: a deal
        // matched at the ask or the bid is an ordinary trade, any other character (off-exchange,
        // odd lot, auction...) a special one, marked "T" where the market marks them.
        const wchar_t cType = wchar_t(Tick.m_dwFlag & 0xFF);
        const bool bSpecial = cType != 0 && cType != L' ' && cType != L'A' && cType != L'B';
        CString StrNature;
        if (bSpecial && BeTMarkedTick(kSpecialTradeType, Merch.GetMarketId()))
            StrNature = L"T";
        else if (Tick.m_eTradeKind == ETKSell)
            StrNature = L"B";
        else if (Tick.m_eTradeKind == ETKBuy)
            StrNature = L"A";
        Cell(iRow, 0, StrTime);
        Cell(iRow, 1, StrNature);
        Cell(iRow, 2, Float2String(Tick.m_fPrice, iDecimals, false, true, false));
        Cell(iRow, 3, Float2DelvoString2(dwShortNumber != 0, Tick.m_fVolume, 0, true, false));
    }
    const lxw_error eClose = workbook_close(pBook);
    if (eError == LXW_NO_ERROR)
        eError = eClose;
    if (eError != LXW_NO_ERROR) {
        StrError = CString(Utf8ToUnicode(lxw_strerror(eError)).c_str());
        return false;
    }
    return true;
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
    CString StrFolder;
    const CString StrUser = UserName();
    if (!StrUser.IsEmpty()) {
        StrFolder = CPathFactory::GetPrivateExcelPath(StrUser);
        if (!_tcheck_if_mkdir(StrFolder.GetString()))
            StrFolder.Empty();
    }
    CFileDialog Dlg(FALSE, L"xlsx", StrName, 0,
                    ExportTr(L"IoViewShare_1680_1", L"Microsoft Office Excel工作簿(*.xlsx)|*.xlsx||"), AfxGetMainWnd(), 0,
                    FALSE);
    if (!StrFolder.IsEmpty())
        Dlg.m_ofn.lpstrInitialDir = StrFolder.GetString();
    if (Dlg.DoModal() != IDOK)
        return;
    const CString StrPath = Dlg.GetPathName();
    const std::filesystem::path Temp = TempWorkbookPath();
    CString StrError;
    bool bDone = WriteTickWorkbook(Temp, *pMerch, aTicks, StrCaption, dwShortNumber, StrError);
    if (bDone) {
        std::ifstream In(Temp, std::ios::binary);
        const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        bDone = In.good() || In.eof();
        bDone = bDone && !Bytes.empty() && platform::sys::AtomicWriteFile(StrPath.GetString(), Bytes);
        if (!bDone)
            StrError = LgConvertTS(L"导出失败 ") + StrPath;
    }
    std::error_code ec;
    std::filesystem::remove(Temp, ec);
    if (!bDone) {
        TipsMessage(StrError.IsEmpty() ? ExportTr(L"IoViewShare_1874_0", L"非常抱歉！由于未知的原因导致excel导出数据失败")
                                       : StrError,
                    MB_ICONERROR);
        return;
    }
    TipsMessageBoxEx(::GetActiveWindow(), ExportTr(L"IoViewShare_1894_0", L"导出EXCEL成功."), nullptr, MB_OK, true, nullptr);
}
