/*
 * Exports grids, chart nodes and ticks to files the user picks. Each export proposes a name, asks
 * for the path, gathers its content in memory and only then writes and reports, so a cancelled
 * dialog writes nothing. Grids and chart nodes are first collected as neutral rows, which then go
 * either to the UTF-16 text writer or to a workbook sheet; ticks go to a workbook only. In the
 * text path a field must be quoted exactly once, either by ConvertCSVFormat before AddLine or
 * inside AddTextLine.
 */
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
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "afxdlgs.h"
#include "winfile.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cwchar>
#include <ctime>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

CString ExportTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// The texts of one grid as its export writes them: the header, then the rows (only those shown
// with bVisibleOnly), each trimmed; the index of its code column in them (-1 without one).
struct T_GridTexts {
    // Trimmed but not yet quoted, so the text file and the workbook can share them.
    std::vector<std::vector<CString>> aRows;  // the header first
    // Counts from the first exported column, not the grid's: with the first column skipped, a code
    // column at grid index 2 is stored as 1.
    int iCodeCol = -1;
};

// A grid without even a header row gives no rows at all, while a grid with only its header gives
// one. Callers rely on that difference to tell an empty export.
T_GridTexts CollectGridTexts(CGridCtrlSys& Grid, bool bVisibleOnly, bool bSkipFirstColumn)
{
    T_GridTexts Out;
    if (Grid.GetRowCount() < 1)
        return Out;
    const int iCols = Grid.GetColumnCount();
    const int iFirstCol = bSkipFirstColumn ? 1 : 0;
    std::vector<CString> aFields;
    for (int c = iFirstCol; c < iCols; ++c) {
        CString StrText = Grid.GetShownItemText(0, c);
        // The first matching header wins; later columns with the same caption are treated as
        // ordinary text.
        if (Out.iCodeCol < 0 && IsCodeColumnHeader(StrText))
            Out.iCodeCol = c - iFirstCol;
        StrText.Trim();
        aFields.push_back(StrText);
    }
    Out.aRows.push_back(std::move(aFields));
    int iFirst = 1, iEnd = 1;
    GetGridVisibleRows(Grid, bVisibleOnly, iFirst, iEnd);
    for (int r = iFirst; r < iEnd; ++r) {
        aFields.clear();
        for (int c = iFirstCol; c < iCols; ++c) {
            // FLT_MAX stands for "no sort value": if the grid leaves it unchanged, the text keeps
            // its leading signs. A text "+1.25" with sort value 1.25 is exported as "1.25", one
            // with -1.25 keeps its minus.
            float fCompare = FLT_MAX;
            CString StrText = Grid.GetShownItemText(r, c, &fCompare);
            StrText.Trim();
            // A positive sort value: the sign is the grid's decoration, not part of the value.
            if (fCompare > 0.f && fCompare != FLT_MAX)
                StrText.TrimLeft(L"-+");
            aFields.push_back(std::move(StrText));
        }
        Out.aRows.push_back(std::move(aFields));
    }
    return Out;
}

// The header and the rows of one grid; each grid has its own code column.
void AddGridLines(CCsvTextWriter& Writer, CGridCtrlSys& Grid, bool bVisibleOnly, bool bSkipFirstColumn)
{
    // The header is quoted here and passed to AddLine, which writes fields as they are; the data
    // rows go unquoted to AddTextLine, which quotes them itself. Swapping the two calls would
    // leave fields bare or double their quotes.
    T_GridTexts Texts = CollectGridTexts(Grid, bVisibleOnly, bSkipFirstColumn);
    for (size_t i = 0; i < Texts.aRows.size(); ++i) {
        if (i == 0) {
            std::vector<CString>& aHeader = Texts.aRows[0];
            for (size_t c = 0; c < aHeader.size(); ++c)
                ConvertCSVFormat(aHeader[c], int(c) == Texts.iCodeCol ? 1 : 0);
            Writer.AddLine(aHeader);
        } else {
            Writer.AddTextLine(Texts.aRows[i], Texts.iCodeCol);
        }
    }
}

// The same rows into a workbook sheet from row lRow on: a plain number as a number, every
// other text (a code, a figure with its unit, a dash) as the text shown. lRow ends past them.
void AddGridRows(excel::_Worksheet& Sheet, long& lRow, CGridCtrlSys& Grid, bool bVisibleOnly, bool bSkipFirstColumn)
{
    // Works on the same collected texts as the text export, so both formats have the same rows and
    // columns. lRow is shared with the caller, which places a second grid directly below the
    // first.
    const T_GridTexts Texts = CollectGridTexts(Grid, bVisibleOnly, bSkipFirstColumn);
    for (size_t i = 0; i < Texts.aRows.size(); ++i, ++lRow)
        for (size_t c = 0; c < Texts.aRows[i].size(); ++c) {
            double d = 0;
            // The header and the code column never become numbers: a code "000001" would otherwise
            // turn into 1 and lose its zeros. Empty texts create no cell.
            if (i > 0 && int(c) != Texts.iCodeCol && ParsePlainNumber(Texts.aRows[i][c], d))
                Sheet.SetNumber(lRow, long(c) + 1, d);
            else if (!Texts.aRows[i][c].IsEmpty())
                Sheet.SetItem(lRow, long(c) + 1, Texts.aRows[i][c]);
        }
}

CString UserName()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc && pDoc->m_pAbsCenterManager ? pDoc->m_pAbsCenterManager->GetUserName() : CString();
}

}  // namespace

namespace {

// Expects one whole code point per wchar_t. A first pass counts the characters that need special
// care, because almost any ordinary text has none and can then be written in one resize.
inline void AppendUtf16Le(std::string& Bytes, const wchar_t* psz, size_t nLength)
{
    size_t nHigh = 0;  // characters from U+D800 on: surrogates, the top of the plane, beyond it
    for (size_t i = 0; i < nLength; ++i)
        nHigh += uint32_t(psz[i]) >= 0xD800;
    const size_t nAt = Bytes.size();
    // Below U+D800 each character is exactly one two-byte unit, so the final size is known and
    // bytes can be stored by index, low byte first.
    if (nHigh == 0) {
        Bytes.resize(nAt + 2 * nLength);
        char* pOut = Bytes.data() + nAt;
        for (size_t i = 0; i < nLength; ++i) {
            pOut[2 * i] = char(uint32_t(psz[i]) & 0xFF);
            pOut[2 * i + 1] = char(uint32_t(psz[i]) >> 8);
        }
        return;
    }
    // Worst case: a character above U+FFFF takes two units, four bytes.
    Bytes.reserve(nAt + 4 * nLength);
    for (size_t i = 0; i < nLength; ++i) {
        uint32_t c = uint32_t(psz[i]);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;  // not a character: the replacement mark, never a broken unit
        // Splits the offset into two ten-bit halves. U+1F600 gives c = 0xF600, hi = 0xD800 + 0x3D
        // = 0xD83D and lo = 0xDC00 + 0x200 = 0xDE00, written as the bytes 3D D8 00 DE.
        if (c >= 0x10000) {
            c -= 0x10000;
            const uint32_t hi = 0xD800 + (c >> 10), lo = 0xDC00 + (c & 0x3FF);
            const char a[4] = {char(hi & 0xFF), char(hi >> 8), char(lo & 0xFF), char(lo >> 8)};
            Bytes.append(a, 4);
        } else {
            const char a[2] = {char(c & 0xFF), char(c >> 8)};
            Bytes.append(a, 2);
        }
    }
}

// A character Trim may take for white space: the ASCII controls and blank, and the few
// Unicode spaces (a superset; such texts take the exact Trim).
inline bool CsvMaybeSpace(wchar_t w)
{
    // A wrong yes only costs AddTextLine a copy and a Trim; a wrong no would leave white space
    // inside the quotes.
    const uint32_t c = uint32_t(w);
    return c <= 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The field rule of ConvertCSVFormat on a trimmed text, handed to put(text, length) in pieces:
// the opening quote (and TAB of a code field), the text with its quotes doubled, the close.
template <class Put>
void PutCsvField(const wchar_t* psz, size_t nLength, bool bCode, Put&& put)
{
    // The tabs of a code field lie inside the quotes, so they do not act as the field separators
    // that AddLine writes. A code 600000 becomes quote, TAB, 600000, TAB, quote.
    put(bCode ? L"\"\t" : L"\"", bCode ? 2 : 1);
    for (size_t i = 0; i < nLength;) {
        // Copies whole runs between quotes instead of single characters. For a"b the runs are "a"
        // and "b" with a doubled quote between them. A quote at the start gives a run of length 0,
        // but the ++i below still moves on, so the loop ends.
        const wchar_t* pQuote = std::wmemchr(psz + i, L'"', nLength - i);
        const size_t nRun = pQuote ? size_t(pQuote - psz) - i : nLength - i;
        put(psz + i, nRun);
        i += nRun;
        if (pQuote) {
            put(L"\"\"", 2);
            ++i;
        }
    }
    put(bCode ? L"\t\"" : L"\"", bCode ? 2 : 1);
}

// Already UTF-16LE and therefore containing zero bytes: append them with an explicit length (4 and
// 2), since a plain C-string append would stop at the first zero.
constexpr char kCsvLineEnd[] = {'\r', 0, '\n', 0};
constexpr char kCsvTab[] = {'\t', 0};

}  // namespace

// ---- fields and files -----------------------------------------------------------------------

void ConvertCSVFormat(CString& StrText, DWORD dwCodeField)
{
    // Must run once per field. A second call would treat the added quotes as content and double
    // them.
    StrText.Trim();
    // One pass into a text of the final length: exports prepare every cell of a grid.
    const wchar_t* psz = StrText.GetString();
    const size_t nLength = size_t(StrText.GetLength());
    std::wstring Out;
    // The 4 covers the longest frame, a quote and a TAB at each end; each quote in the text adds
    // one more character.
    Out.reserve(nLength + 4 + size_t(std::count(psz, psz + nLength, L'"')));
    PutCsvField(psz, nLength, dwCodeField != 0, [&Out](const wchar_t* p, size_t n) { Out.append(p, n); });
    StrText = CString(std::move(Out));
}

// Both sides go through LgConvertTS, so the caption is recognised in whichever Chinese script the
// interface shows. The comparison is for the whole caption, not for a part of it.
int IsCodeColumnHeader(const CString& StrText)
{
    CString StrHeader = LgConvertTS(StrText);
    StrHeader.Trim(L' ');
    return StrHeader.CompareNoCase(LgConvertTS(L"代码")) == 0 ? 1 : 0;
}


// Starts the buffer with the UTF-16 little-endian byte order mark. It is not counted as a line, so
// a writer nobody added to still has a line count of 0.
CCsvTextWriter::CCsvTextWriter() : m_Bytes("\xFF\xFE") {}

// Fields are written as given, without quoting: a TAB or line break in an unquoted field would
// split it. An empty vector still writes a line end and counts as a line.
void CCsvTextWriter::AddLine(const std::vector<CString>& aFields)
{
    for (size_t i = 0; i < aFields.size(); ++i) {
        if (i)
            m_Bytes.append(kCsvTab, 2);
        AppendUtf16Le(m_Bytes, aFields[i].GetString(), size_t(aFields[i].GetLength()));
    }
    m_Bytes.append(kCsvLineEnd, 4);
    ++m_iLines;
}

// Gives the bytes that ConvertCSVFormat followed by AddLine would give, but writes straight into
// the buffer. iCodeField is the index of the code field in aTexts; -1 matches none.
void CCsvTextWriter::AddTextLine(const std::vector<CString>& aTexts, int iCodeField)
{
    const auto Put = [this](const wchar_t* p, size_t n) { AppendUtf16Le(m_Bytes, p, n); };
    for (size_t i = 0; i < aTexts.size(); ++i) {
        if (i)
            m_Bytes.append(kCsvTab, 2);
        const CString& StrText = aTexts[i];
        const int nLength = StrText.GetLength();
        const bool bCode = int(i) == iCodeField;
        // Only a text with possible white space at either end is copied and trimmed; the length
        // test comes first because an empty text has no characters to look at.
        if (nLength > 0 && (CsvMaybeSpace(StrText[0]) || CsvMaybeSpace(StrText[nLength - 1]))) {
            CString StrTrimmed = StrText;
            StrTrimmed.Trim();
            PutCsvField(StrTrimmed.GetString(), size_t(StrTrimmed.GetLength()), bCode, Put);
        } else {
            PutCsvField(StrText.GetString(), size_t(nLength), bCode, Put);
        }
    }
    m_Bytes.append(kCsvLineEnd, 4);
    ++m_iLines;
}

void CCsvTextWriter::AddLine(const CString& StrLine)
{
    AppendUtf16Le(m_Bytes, StrLine.GetString(), size_t(StrLine.GetLength()));
    m_Bytes.append(kCsvLineEnd, 4);
    ++m_iLines;
}

// An empty path is a failure, not a request for a default name.
bool CCsvTextWriter::Save(const CString& StrPath) const
{
    return !StrPath.IsEmpty() && platform::sys::AtomicWriteFile(StrPath.GetString(), m_Bytes);
}

// Month, day and time are not padded, as in 2024年3月5日9时7分, so names built from it do not sort by
// time. Without seconds, two exports of one title in the same minute get the same proposed name.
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
    // An English interface falls back to the Chinese name when the merch has no English one, so a
    // known name is not replaced by a blank.
    if (CLanguage::GetInistance().isEnglish() && !pMerch->m_MerchInfo.m_StrMerchEnName.IsEmpty())
        return pMerch->m_MerchInfo.m_StrMerchEnName;
    return LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName);
}

// ---- grid export ------------------------------------------------------------------------------

void GetGridVisibleRows(CGridCtrlSys& Grid, bool bVisibleOnly, int& iFirst, int& iEnd)
{
    // The range is half-open, iFirst up to but not including iEnd, and row 0 is the header. Both
    // start at 1 when there is nothing to show, which makes the callers' loops run zero times.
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
    // Without a usable row height the count below would divide by zero; all rows from the top one
    // on are taken instead.
    if (iRowHeight <= 0) {
        iEnd = iRows;
        return;
    }
    // The + 1 takes in a row cut off at the bottom edge. With a client height of 400, a header of
    // 24 and rows of 20, 376 / 20 + 1 gives 19 rows; from top row 5 that is 5 up to, but not
    // including, 24. The minimum keeps the end inside the grid.
    const int iCount = (rc.Height() - Grid.GetRowHeight(0)) / iRowHeight + 1;
    iEnd = min(iFirst + max(iCount, 0), iRows);
}

bool ParsePlainNumber(const CString& StrText, double& dValue)
{
    // Optional sign, digits with at most one point among them, nothing else: "-0.72", "8.27",
    // "1600". "6.11亿", "1.26%", "-" and "12:30:05" are texts.
    const wchar_t* p = StrText.GetString();
    const wchar_t* pStart = p;
    if (*p == L'-' || *p == L'+')
        ++p;
    // The scan decides the syntax before wcstod runs, because wcstod alone would also take "1e5",
    // "inf" or the number at the start of "12:30". "5." and ".5" pass, while "-" and "." fail for
    // want of a digit.
    int iDigits = 0, iPoints = 0;
    for (; *p; ++p) {
        if (*p >= L'0' && *p <= L'9')
            ++iDigits;
        else if (*p == L'.' && ++iPoints == 1)
            continue;
        else
            return false;
    }
    if (iDigits == 0)
        return false;
    // An overflowing text leaves infinity in dValue and returns false, so dValue may be used only
    // after true.
    dValue = std::wcstod(pStart, nullptr);
    return std::isfinite(dValue);
}

// The order matters: AskExportFile takes filter index 2, counted from 1, to be the workbook type.
const wchar_t* const kExportFileTypes = L"CSV文件(*.csv)|*.csv|Excel工作簿(*.xlsx)|*.xlsx||";

bool AskExportFile(const CString& StrProposedName, CString& StrPath, bool& bWorkbook)
{
    // OFN_NOCHANGEDIR keeps the process's current folder as it was, whatever folder the user
    // browses to.
    CFileDialog Dlg(FALSE, L"csv", StrProposedName, OFN_NOCHANGEDIR, LgConvertTS(kExportFileTypes), nullptr);
    if (Dlg.DoModal() != IDOK)
        return false;
    StrPath = Dlg.GetPathName();
    const CString StrExt = Dlg.GetFileExt();
    // The extension decides first, so a typed .xlsx gives a workbook even with the CSV type
    // selected.
    bWorkbook = StrExt.CompareNoCase(L"xlsx") == 0;
    // The workbook type chosen with a name left to the default extension: the workbook's.
    if (!bWorkbook && Dlg.m_ofn.nFilterIndex == 2 && StrExt.CompareNoCase(L"csv") == 0) {
        // Cuts the three letters "csv" and keeps the dot: "a.csv" becomes "a.xlsx".
        StrPath = StrPath.Left(StrPath.GetLength() - 3) + L"xlsx";
        bWorkbook = true;
    }
    return !StrPath.IsEmpty();
}

void ExportGridToCSV(CGridCtrlSys* pGrid, CGridCtrlSys* pGrid2, const CString& StrTitle, DWORD dwVisibleOnly,
                     DWORD dwSkipFirstColumn)
{
    if (!pGrid)
        return;
    // A title may hold characters no file name takes ("A/B"): the proposed name goes without them.
    CString StrName = LgConvertTS(StrTitle) + ExportTimeText(CTime::GetCurrentTime()) + L".csv";
    RemoveFileNameSpecSym(StrName);
    CString StrPath;
    bool bWorkbook = false;
    if (!AskExportFile(StrName, StrPath, bWorkbook))
        return;
    // A second grid counts once it has a header row; without one, its mark line is left out as
    // well.
    const bool bSecond = pGrid2 && pGrid2->GetRowCount() >= 1;
    if (bWorkbook) {
        // Checked before the workbook is built. The text path needs no such test, since
        // SaveCsvExport finds a writer without lines.
        if (pGrid->GetRowCount() < 1 && !bSecond) {
            TellNothingToExport(::GetActiveWindow());
            return;
        }
        excel::_Workbook Book;
        excel::_Worksheet& Sheet = *Book.Add();
        long lRow = 1;
        AddGridRows(Sheet, lRow, *pGrid, dwVisibleOnly != 0, dwSkipFirstColumn != 0);
        if (bSecond) {
            // AddGridRows has left lRow on the first free row, so the mark goes there and the
            // second grid, with its own header, starts one row below. If the first grid was empty,
            // the mark is in row 1.
            Sheet.SetItem(lRow++, 1, L"自选股");
            AddGridRows(Sheet, lRow, *pGrid2, dwVisibleOnly != 0, dwSkipFirstColumn != 0);
        }
        SaveWorkbookExport(Book, StrPath);
        return;
    }
    CCsvTextWriter Writer;
    AddGridLines(Writer, *pGrid, dwVisibleOnly != 0, dwSkipFirstColumn != 0);
    if (bSecond) {
        CString StrMark = L"自选股";
        ConvertCSVFormat(StrMark, 0);
        Writer.AddLine({StrMark});
        AddGridLines(Writer, *pGrid2, dwVisibleOnly != 0, dwSkipFirstColumn != 0);
    }
    SaveCsvExport(Writer, StrPath);
}

// Shared by the grid and chart exports. Callers test for empty content themselves, because this
// function writes whatever workbook it gets.
void SaveWorkbookExport(const excel::_Workbook& Book, const CString& StrPath)
{
    HWND hOwner = ::GetActiveWindow();
    if (!Book.SaveAs(StrPath)) {
        TipsMessageBoxEx(hOwner, LgConvertTS(L"导出失败 ") + StrPath, nullptr, MB_OK | MB_ICONERROR, false, nullptr);
        return;
    }
    TipsMessageBoxEx(hOwner, L"导出数据成功.", nullptr, MB_OK, true, nullptr);
}

void TellNothingToExport(HWND hOwner)
{
    TipsMessageBoxEx(hOwner, L"没有可导出的数据.", nullptr, MB_OK | MB_ICONEXCLAMATION, true, nullptr);
}

// The one place where the text exports detect that nothing was collected: no file is written then,
// and an existing file at the path stays untouched. A failed save always shows the message box;
// bToast changes only the report of success.
void SaveCsvExport(const CCsvTextWriter& Writer, const CString& StrPath, bool bToast)
{
    HWND hOwner = ::GetActiveWindow();
    if (Writer.GetLineCount() == 0) {
        TellNothingToExport(hOwner);
        return;
    }
    if (!Writer.Save(StrPath)) {
        TipsMessageBoxEx(hOwner, LgConvertTS(L"导出失败 ") + StrPath, nullptr, MB_OK | MB_ICONERROR, false, nullptr);
        return;
    }
    if (bToast)
        ShowToastMessage(L"导出数据成功.", 0, 2000);
    else
        TipsMessageBoxEx(hOwner, L"导出数据成功.", nullptr, MB_OK, true, nullptr);
}

// ---- chart nodes --------------------------------------------------------------------------------

namespace {

// The lines of a chart's node export, cell by cell: rows of texts and numbers, whatever file
// takes them.
struct T_NodeCell {
    // StrText is used only when bNumber is false, fValue only when it is true. Numbers stay
    // unformatted so that the text file can apply the merch's decimals and the workbook can store
    // real numbers.
    CString StrText;
    bool bNumber = false;
    float fValue = 0;
};
using T_NodeRows = std::vector<std::vector<T_NodeCell>>;

// Row 0 holds the code and name, row 1 the captions, and the data follow; AddNodeLines depends on
// that order. A missing merch, no nodes or an unknown chart type gives no rows, which the callers
// report as nothing to export.
T_NodeRows CollectNodeRows(const T_MerchNodeUserData& Data, const CNodeSequence& Nodes, long lChartType, bool bDayDates)
{
    T_NodeRows Rows;
    const CMerch* pMerch = Data.m_pMerchNode;
    const int iCount = Nodes.GetSize();
    if (!pMerch || iCount <= 0 || (lChartType != 0 && lChartType != 1 && lChartType != 2))
        return Rows;
    const auto Text = [](const CString& Str) { return T_NodeCell{Str, false, 0}; };
    const auto Value = [](float f) { return T_NodeCell{CString(), true, f}; };
    // A day-based bar's date alone (a workbook's), or with its weekday number (the text file's).
    const E_NodeTimeInterval eTimeCycle = bDayDates && Data.m_eTimeIntervalFull == ENTIDay ? ENTIWeek : Data.m_eTimeIntervalFull;
    const auto Time = [&](int64_t t) { return Text(FormatNodeTime(t, eTimeCycle, 1)); };
    const CNodeData* pNodes = Nodes.GetNodes();
    const T_NodeCell Code = Text(LgConvertTS(L"代码" + pMerch->GetCode())), Name = Text(ExportMerchName(pMerch));
    // These two types export every node with its close and volume; the limits on the number of
    // bars further down apply only to type 1.
    if (lChartType == 0 || lChartType == 2) {
        Rows.push_back({Code, Name});
        Rows.push_back({Text(LgConvertTS(L"时间")), Text(LgConvertTS(L"价格")), Text(LgConvertTS(L"成交量"))});
        for (int i = 0; i < iCount; ++i)
            Rows.push_back({Time(pNodes[i].m_iID), Value(pNodes[i].m_fClose), Value(pNodes[i].m_fVolume)});
        return Rows;
    }
    // Volume and amount are left out for this report type. The same flag cuts the captions to the
    // first five and shortens each data row, and the two must stay in step or values would stand
    // under the wrong caption.
    const bool bVolume = pMerch->GetReportType() != ERTMony;
    Rows.push_back({Code, Name,
                    Text(TimeInterval2String(Data.m_eTimeIntervalFull, Data.m_iTimeUserMultipleMinutes,
                                             Data.m_iTimeUserMultipleDays) +
                         LgConvertTS(L"K线"))});
    std::vector<T_NodeCell> aHeader;
    for (const wchar_t* psz : {L"时间", L"开盘价", L"最高价", L"最低价", L"收盘价", L"成交量", L"成交额"})
        if (bVolume || aHeader.size() < 5)
            aHeader.push_back(Text(LgConvertTS(psz)));
    Rows.push_back(aHeader);
    // Day-based requests keep the last 200 bars, minute-based ones the last 1500.
    const int iLast = iCount - 1;
    int iFirst = 0;
    // The limit follows m_eTimeIntervalCompare, while the caption and the time format follow
    // m_eTimeIntervalFull. With 250 daily bars iLast is 249 and iFirst 50, so bars 50 to 249 are
    // kept, exactly 200. Other intervals export everything.
    switch (Data.m_eTimeIntervalCompare) {
    case ENTIDay: case ENTIDayUser: case ENTIWeek: case ENTIMonth: case ENTIQuarter: case ENTIYear:
        if (iCount > 200)
            iFirst = iLast - 199;
        break;
    case ENTIMinute: case ENTIMinute5: case ENTIMinute15: case ENTIMinute30: case ENTIMinute60: case ENTIMinuteUser:
        if (iCount > 1500)
            iFirst = iLast - 1499;
        break;
    default: break;
    }
    iFirst = max(iFirst, 0);
    for (int i = iFirst; i <= iLast; ++i) {
        const CNodeData& Node = pNodes[i];
        std::vector<T_NodeCell> aRow = {Time(Node.m_iID), Value(Node.m_fOpen), Value(Node.m_fHigh), Value(Node.m_fLow),
                                        Value(Node.m_fClose)};
        if (bVolume) {
            aRow.push_back(Value(Node.m_fVolume));
            aRow.push_back(Value(Node.m_fAmount));
        }
        Rows.push_back(std::move(aRow));
    }
    return Rows;
}

}  // namespace

void AddNodeLines(CCsvTextWriter& Writer, const T_MerchNodeUserData& Data, const CNodeSequence& Nodes, long lChartType)
{
    const T_NodeRows Rows = CollectNodeRows(Data, Nodes, lChartType, false);
    // The fallback of 2 only avoids the null pointer: without a merch, Rows is empty and no number
    // is formatted.
    const int iDec = Data.m_pMerchNode ? Data.m_pMerchNode->m_MerchInfo.m_iSaveDec : 2;
    std::vector<CString> aFields;
    for (size_t r = 0; r < Rows.size(); ++r) {
        aFields.clear();
        for (const T_NodeCell& Cell : Rows[r]) {
            CString Str = Cell.bNumber ? Float2String(Cell.fValue, iDec, false, true, false) : Cell.StrText;
            if (r != 1)  // the captions line goes without quotes
                ConvertCSVFormat(Str, 0);
            aFields.push_back(Str);
        }
        Writer.AddLine(aFields);
    }
}

// Numbers go in as the raw float value, without the rounding to the merch's decimals that
// AddNodeLines applies. Rows and columns of the sheet count from 1, hence the + 1.
void AddNodeRows(excel::_Worksheet& Sheet, const T_MerchNodeUserData& Data, const CNodeSequence& Nodes, long lChartType)
{
    const T_NodeRows Rows = CollectNodeRows(Data, Nodes, lChartType, true);
    for (size_t r = 0; r < Rows.size(); ++r)
        for (size_t c = 0; c < Rows[r].size(); ++c) {
            const T_NodeCell& Cell = Rows[r][c];
            if (Cell.bNumber)
                Sheet.SetNumber(long(r) + 1, long(c) + 1, double(Cell.fValue));
            else
                Sheet.SetItem(long(r) + 1, long(c) + 1, Cell.StrText);
        }
}

// Hands pData back on each path, whether the export was cancelled, failed or succeeded, and does
// not free it.
T_MerchNodeUserData* ExportNodesToFile(T_MerchNodeUserData* pData, CNodeSequence* pNodes, long lChartType)
{
    if (!pData || !pData->m_pMerchNode)
        return pData;
    CMerch* pMerch = pData->m_pMerchNode;
    CString StrName;
    StrName.Format(L"%s(%s)%s.csv", ExportMerchName(pMerch).GetString(), pMerch->GetCode().GetString(),
                   LgConvertTS(ExportTimeText(CTime::GetCurrentTime())).GetString());
    RemoveFileNameSpecSym(StrName);
    StrName = LgConvertTS(StrName);
    CString StrPath;
    bool bWorkbook = false;
    if (!AskExportFile(StrName, StrPath, bWorkbook))
        return pData;
    if (bWorkbook) {
        excel::_Workbook Book;
        if (pNodes)
            AddNodeRows(*Book.Add(), *pData, *pNodes, lChartType);
        // The count is tested first, because without pNodes the workbook has no sheet to ask. A
        // sheet without cells means that CollectNodeRows refused the data.
        if (Book.GetCount() == 0 || Book.GetItem(1)->GetCellCount() == 0) {
            TellNothingToExport(::GetActiveWindow());
            return pData;
        }
        SaveWorkbookExport(Book, StrPath);
        return pData;
    }
    // With null pNodes or refused data the writer keeps no lines, and SaveCsvExport tells the user
    // so.
    CCsvTextWriter Writer;
    if (pNodes)
        AddNodeLines(Writer, *pData, *pNodes, lChartType);
    SaveCsvExport(Writer, StrPath);
    return pData;
}

// ---- tick workbook ------------------------------------------------------------------------------

void ExportTimeSaleToExcel(CMerch* pMerch, const CTickArray& aTicks, const CString& StrCaption, DWORD dwShortNumber)
{
    // Returns without a message; an empty caption stops the export just as missing ticks do.
    if (!pMerch || aTicks.GetSize() <= 0 || StrCaption.IsEmpty())
        return;
    CString StrTime;
    const CTime Now = CTime::GetCurrentTime();
    // The pattern comes from the language table, so a translation must keep five integer
    // placeholders in this order: year, month, day, hour, minute.
    StrTime.Format(ExportTr(L"IoViewShare_1675_0", L"%02d年%d月%d日%d时%d分"), Now.GetYear(), Now.GetMonth(), Now.GetDay(),
                   Now.GetHour(), Now.GetMinute());
    CString StrName;
    StrName.Format(L"%s(%s)%s.xlsx", ExportMerchName(pMerch).GetString(), pMerch->GetCode().GetString(),
                   StrTime.GetString());
    RemoveFileNameSpecSym(StrName);
    CString StrPath;
    // Uses the Excel dialog, which starts in the user's own export folder, rather than
    // AskExportFile; the format is fixed, so no workbook flag comes back.
    if (!AskExcelExportPath(StrName, ExportTr(L"IoViewShare_1680_1", L"Microsoft Office Excel工作簿(*.xlsx)|*.xlsx||"),
                            UserName(), StrPath))
        return;
    excel::_Workbook Book;
    FillTimeSaleSheet(*Book.Add(), *pMerch, aTicks, StrCaption, dwShortNumber);
    SaveExcelExport(Book, StrPath);
}
