/*
 * Takes a chosen file to a filled user block in three stages: a reader turns the file into a list
 * of codes with a parallel list of names, each code is resolved to a CMerch, and the resolved ones
 * are added to the block in one call. The file extension picks the text or the workbook reader,
 * and both paths meet again in ImpAddAndReport. Entry i of the names must belong to entry i of the
 * codes, so both readers append to the two lists together. The two readers and AddCodesToUserBlock
 * open no message box but hand their reason back in StrError, which the ImportUserBlockFrom
 * functions and ImpAddAndReport then show. Nothing is kept between calls.
 */
#include "export/ImportUserBlock.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "commdlg.h"
#include "commonlib/CodeConvert.h"
#include "export/Workbook.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"

#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

CString ImpTr(LPCWSTR pszKey, LPCWSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

void ImpMessage(const CString& StrText)
{
    TipsMessageBoxEx(::GetActiveWindow(), StrText, nullptr, MB_OK, true, nullptr);
}

// The field as a code or a header: without line ends, quotes and white space at either end.
CString ImpTrimField(CString Str)
{
    // The order matters: the quotes can only be reached once the line ends are gone, and white
    // space inside the quotes only once the quotes are. A field "600000 " in quotes with a CR
    // behind it ends as 600000.
    Str.Trim(L"\r\n");
    Str.Trim(L"\"");
    Str.Trim();
    return Str;
}

// Walks the bytes sequence by sequence and checks the bit patterns of lead and continuation bytes.
// Empty input counts as UTF-8.
bool ImpIsUtf8(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // A zero byte is taken as a sign of UTF-16, where each ASCII character, TAB and line end
        // has a zero high byte.
        if (c == 0)
            return false;
        // n is the number of continuation bytes the lead byte announces. For 代, stored as E4 BB
        // A3, E4 >> 4 is 14, so n is 2 and i moves on by 3. A continuation byte in lead position
        // matches no pattern and gives -1.
        const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The second test rejects a sequence cut off by the end of the data, and so keeps the loop
        // below inside the string.
        if (n < 0 || i + size_t(n) >= s.size())
            return false;
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + size_t(k)]) >> 6) != 2)
                return false;
        i += size_t(n) + 1;
    }
    return true;
}

// The file's text: UTF-16LE after its byte-order mark, UTF-8 after its own or, without a mark,
// UTF-8 when the bytes are that and UTF-16LE otherwise (as the file was read from its start).
CString ImpDecode(const std::string& Bytes)
{
    // Joins byte pairs low byte first: E3 4E becomes 0x4EE3, which is 代. An odd byte at the end is
    // dropped, because the loop needs i + 1 inside the data.
    auto Utf16 = [&](size_t from) {
        std::u16string u;
        u.reserve((Bytes.size() - from) / 2);
        for (size_t i = from; i + 1 < Bytes.size(); i += 2)
            u.push_back(char16_t(static_cast<unsigned char>(Bytes[i]) | static_cast<unsigned char>(Bytes[i + 1]) << 8));
        return FromUtf16(u.data(), int(u.size()));
    };
    auto Utf8 = [&](size_t from) {
        return CString(platform::text::Utf8ToWide(std::string_view(Bytes).substr(from)).c_str());
    };
    if (Bytes.size() >= 2 && static_cast<unsigned char>(Bytes[0]) == 0xFF && static_cast<unsigned char>(Bytes[1]) == 0xFE)
        return Utf16(2);
    // With fewer than three bytes compare works on the shorter text and reports a difference, so
    // no length check is needed here.
    if (Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return Utf8(3);
    return ImpIsUtf8(Bytes) ? Utf8(0) : Utf16(0);
}

bool ImpIsBlank(const CString& StrLine)
{
    // U+FEFF is tested separately because iswspace does not count it as white space. TAB does
    // count, so a line of empty columns is blank as well.
    for (int i = 0; i < StrLine.GetLength(); ++i)
        if (!std::iswspace(StrLine[i]) && StrLine[i] != 0xFEFF)
            return false;
    return true;
}

} // namespace

bool ReadUserBlockCodesFromText(const std::string& Bytes, std::vector<CString>& aCodes, CString& StrError,
                                std::vector<CString>* pNames)
{
    // Cleared before any check, so that a failed read cannot leave the caller with codes of an
    // earlier one.
    aCodes.clear();
    if (pNames)
        pNames->clear();
    if (Bytes.size() < 2) {
        StrError = ImpTr(L"ImportUserBlock_2_0", L"打开文件失败, 文件格式不正确.");
        return false;
    }
    const CString StrFormat = ImpTr(L"ImportUserBlock_3_0", L"导入自选股失败,格式错误.");
    const CString StrText = ImpDecode(Bytes);
    // The headings pass through the same LgConvertTS as the fields they are compared with, so both
    // sides are in the same form.
    const CString StrCodeHeader = LgConvertTS(L"代码"), StrNameHeader = LgConvertTS(L"名称");
    const CString StrSection = LgConvertTS(L"自选股");
    int iCodeColumn = -1, iNameColumn = -1;
    // False means that the next line with content is a header; true means that lines are data
    // under the current column indexes.
    bool bHeader = false;
    std::vector<CString> aFound, aNames;
    int iAt = 0;
    while (iAt < StrText.GetLength()) {
        int iEnd = StrText.Find(L'\n', iAt);
        // The last line may lack its line feed. For "a\nb" the second search finds nothing, iEnd
        // becomes 3 and iAt 4, which ends the loop.
        if (iEnd < 0)
            iEnd = StrText.GetLength();
        CString StrLine = StrText.Mid(iAt, iEnd - iAt);
        iAt = iEnd + 1;
        StrLine.TrimRight(L"\r");
        if (!bHeader && !StrLine.IsEmpty() && StrLine[0] == 0xFEFF)
            StrLine.Delete(0);  // a second mark, as some editors write
        if (ImpIsBlank(StrLine))
            continue;
        CStringArray aFields;
        if (SplitString(StrLine, L"\t", aFields) <= 0)
            continue;
        if (!bHeader) {
            bHeader = true;
            for (int i = 0; i < int(aFields.GetSize()); ++i) {
                const CString StrHeader = ImpTrimField(LgConvertTS(aFields[i]));
                // The first column with a heading wins, since an index is set only while it is
                // still negative.
                if (iCodeColumn < 0 && StrHeader.CompareNoCase(StrCodeHeader) == 0)
                    iCodeColumn = i;
                else if (iNameColumn < 0 && StrHeader.CompareNoCase(StrNameHeader) == 0)
                    iNameColumn = i;
            }
            if (iCodeColumn < 0) {
                StrError = StrFormat;
                return false;
            }
            continue;
        }
        // The exports' second section ("自选股" on a line of its own) has a header of its own.
        if (aFields.GetSize() == 1 && ImpTrimField(LgConvertTS(aFields[0])) == StrSection) {
            // Both indexes must go back to -1, because the header search fills only negative ones;
            // the new section may have its columns in other places.
            bHeader = false;
            iCodeColumn = iNameColumn = -1;
            continue;
        }
        // iCodeColumn is at least 0 here, as a header without it has already returned. With the
        // codes in column 2, a line of two fields (0 and 1) fails the whole file.
        if (iCodeColumn >= int(aFields.GetSize())) {
            StrError = StrFormat;
            return false;
        }
        const CString StrCode = ImpTrimField(aFields[iCodeColumn]);
        if (StrCode.IsEmpty())
            continue;
        // Collected in local lists and handed over only at the end, so an error in a later line
        // returns no partial result.
        aFound.push_back(StrCode);
        // A missing name is no error: an empty string keeps the lists in step and makes ImpResolve
        // go by the code alone.
        aNames.push_back(iNameColumn >= 0 && iNameColumn < int(aFields.GetSize()) ? ImpTrimField(aFields[iNameColumn])
                                                                                   : CString());
    }
    // A header without data lines does not end here: it returns true with no codes, and
    // AddCodesToUserBlock then reports that nothing was recognised.
    if (!bHeader) {
        StrError = ImpTr(L"ImportUserBlock_4_0", L"导入自选股失败,文件中没有数据.");
        return false;
    }
    aCodes = std::move(aFound);
    if (pNames)
        *pNames = std::move(aNames);
    return true;
}

namespace {

// The merchandise of the code; among several of that code, the one of that name.
CMerch* ImpResolve(const CString& StrCode, const CString& StrName)
{
    // The result of the lookup by code is also the fallback: when no candidate bears the name, or
    // no manager is available, it is returned at the end.
    CMerch* pMerch = nullptr;
    if (!FindTradeMerchByCodeAndName(StrCode, pMerch) || !pMerch || StrName.IsEmpty())
        return pMerch;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CMerchManager* pManager = pDoc && pDoc->m_pAbsCenterManager ? pDoc->m_pAbsCenterManager->GetMerchManager() : nullptr;
    CArray<CMerch*, CMerch*> aFound;
    if (pManager)
        pManager->FindMerchsByKeyword(StrCode, aFound);
    for (int i = 0; i < int(aFound.GetSize()); ++i) {
        CMerch* p = aFound[i];
        const CMerchInfo& Info = p->m_MerchInfo;
        // The search is by keyword, so the code is compared again in full. The file's name may
        // match the stored Chinese name, its converted form or the English name.
        if (Info.m_StrMerchCode == StrCode &&
            (Info.m_StrMerchCnName == StrName || LgConvertTS(Info.m_StrMerchCnName) == StrName ||
             (!Info.m_StrMerchEnName.IsEmpty() && Info.m_StrMerchEnName == StrName)))
            return p;
    }
    return pMerch;
}

} // namespace

int AddCodesToUserBlock(const CString& StrBlockName, const std::vector<CString>& aCodes, CString& StrError,
                        const std::vector<CString>* pNames)
{
    CUserBlockManager* pBlocks = CUserBlockManager::Instance();
    const T_Block* pBlock = pBlocks->GetBlock(StrBlockName);
    if (!pBlock) {
        StrError.Format(ImpTr(L"ImportUserBlock_5_0", L"导入自选股失败,没有板块[%s]."), StrBlockName.GetString());
        return 0;
    }
    CArray<CMerch*, CMerch*> aMerchs;
    // Codes that resolve to nothing are left out without a message of their own. pNames may be
    // absent or shorter than aCodes; the codes beyond it are resolved without a name.
    for (size_t i = 0; i < aCodes.size(); ++i)
        if (CMerch* pMerch = ImpResolve(aCodes[i], pNames && i < pNames->size() ? (*pNames)[i] : CString()))
            aMerchs.Add(pMerch);
    if (aMerchs.IsEmpty()) {
        StrError = ImpTr(L"ImportUserBlock_6_0", L"导入自选股失败,文件中没有可识别的股票代码.");
        return 0;
    }
    // The result is measured by the block's growth, not by the number of codes. With 40 entries
    // before, three resolved and one of them already there, the block ends at 42 and 2 is
    // returned.
    const INT_PTR iBefore = pBlock->m_aMerchs.GetSize();
    pBlocks->AddMerchsToUserBlock(aMerchs, StrBlockName, TRUE, TRUE);
    // Fetched again, so that the count does not depend on the earlier pointer still being valid
    // after the change.
    pBlock = pBlocks->GetBlock(StrBlockName);
    const int iAdded = pBlock ? int(pBlock->m_aMerchs.GetSize() - iBefore) : 0;
    if (iAdded <= 0)
        StrError.Format(ImpTr(L"ImportUserBlock_7_0", L"导入自选股失败,文件中的股票都已在[%s]中."),
                        StrBlockName.GetString());
    return iAdded > 0 ? iAdded : 0;
}

namespace {

// Adds the codes and says how it went, the success text first.
void ImpAddAndReport(const CString& StrBlockName, const std::vector<CString>& aCodes, const std::vector<CString>& aNames,
                     const CString& StrSuccess)
{
    CString StrError;
    const int iAdded = AddCodesToUserBlock(StrBlockName, aCodes, StrError, &aNames);
    // AddCodesToUserBlock sets StrError on each path that returns 0, so there is a text to show.
    if (iAdded <= 0) {
        ImpMessage(StrError);
        return;
    }
    CString StrText;
    // A translation must keep the placeholders %s, %d, %s in this order, because the arguments are
    // matched by position.
    StrText.Format(ImpTr(L"ImportUserBlock_8_0", L"%s添加%d只股票到[%s]."), StrSuccess.GetString(), iAdded,
                   StrBlockName.GetString());
    ImpMessage(StrText);
}

} // namespace

void ImportUserBlockFromText(const CString& StrBlockName, const CString& StrPath)
{
    // Binary mode hands over the bytes as stored; ImpDecode needs them unchanged to recognise the
    // encoding.
    std::ifstream In(std::filesystem::path(std::string(CW2A(StrPath, CP_UTF8))), std::ios::binary);
    if (!In) {
        ImpMessage(ImpTr(L"ImportUserBlock_1_0", L"打开文件失败, 如果文件已打开请先关闭."));
        return;
    }
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    if (In.bad()) {
        ImpMessage(ImpTr(L"ImportUserBlock_1_0", L"打开文件失败, 如果文件已打开请先关闭."));
        return;
    }
    In.close();
    std::vector<CString> aCodes, aNames;
    CString StrError;
    if (!ReadUserBlockCodesFromText(Bytes, aCodes, StrError, &aNames)) {
        ImpMessage(StrError);
        return;
    }
    ImpAddAndReport(StrBlockName, aCodes, aNames, ImpTr(L"ImportUserBlock_9_0", L"导入自选股成功."));
}

bool ReadUserBlockCodesFromWorkbook(const excel::_Workbook& Book, std::vector<CString>& aCodes, CString& StrError,
                                    std::vector<CString>* pNames)
{
    aCodes.clear();
    if (pNames)
        pNames->clear();
    const CString StrFailed = ImpTr(L"ImportUserBlock_11_0", L"导入自选股失败");
    const excel::_Worksheet* pSheet = Book.GetActiveSheet();
    long lFirstRow = 0, lFirstCol = 0, lLastRow = 0, lLastCol = 0;
    if (!pSheet || !pSheet->GetUsedRange(lFirstRow, lFirstCol, lLastRow, lLastCol)) {
        StrError = StrFailed;
        return false;
    }
    // Rows and columns count from the used range's top-left cell; the last row holds no header.
    const CString StrName = LgConvertTS(L"名称"), StrCode = LgConvertTS(L"代码");
    // 0 stands for not found in all three; the row loop stops as soon as lHeaderRow is set.
    long lNameCol = 0, lCodeCol = 0, lHeaderRow = 0;
    for (long r = lFirstRow; r < lLastRow && lHeaderRow == 0; ++r) {
        for (long c = lFirstCol; c <= lLastCol; ++c) {
            const excel::T_Cell* pCell = pSheet->GetItem(r, c);
            if (!pCell || pCell->bNumber)
                continue;
            const CString StrText = LgConvertTS(pCell->StrText);
            // The scan goes on to the end of the row, so of repeated headings the rightmost
            // counts, whereas the text reader keeps the leftmost.
            if (StrText.CompareNoCase(StrName) == 0)
                lNameCol = c;
            else if (StrText.CompareNoCase(StrCode) == 0)
                lCodeCol = c;
        }
        if (lNameCol && lCodeCol)
            lHeaderRow = r;
    }
    // Unlike in the text reader, the name column is required here too.
    if (!lHeaderRow) {
        StrError = StrFailed;
        return false;
    }
    for (long r = lHeaderRow + 1; r <= lLastRow; ++r) {
        const CString StrText = ImpTrimField(pSheet->GetText(r, lCodeCol));  // text cells only
        if (StrText.IsEmpty())
            continue;
        // Written straight to the output, since no failure can follow once the header is found.
        aCodes.push_back(StrText);
        if (pNames)
            pNames->push_back(ImpTrimField(pSheet->GetText(r, lNameCol)));
    }
    return true;
}

void ImportUserBlockFromExcel(const CString& StrBlockName, const CString& StrPath)
{
    excel::_Workbook Book;
    CString StrDetail;
    const excel::E_WorkbookError eError = Book.Open(StrPath, &StrDetail);
    if (eError != excel::EWE_None) {
        CString StrText = LgConvertTS(excel::WorkbookErrorText(eError));
        if (eError == excel::EWE_Damaged && !StrDetail.IsEmpty())
            StrText += L" (" + StrDetail + L")";
        TipsMessageBoxEx(::GetActiveWindow(), StrText, nullptr, MB_OK, false, nullptr);
        return;
    }
    std::vector<CString> aCodes, aNames;
    CString StrError;
    if (!ReadUserBlockCodesFromWorkbook(Book, aCodes, StrError, &aNames)) {
        ImpMessage(StrError);
        return;
    }
    ImpAddAndReport(StrBlockName, aCodes, aNames, ImpTr(L"ImportUserBlock_12_0", L"导入EXCEL成功."));
}

void ImportUserBlockToGrid(const CString& StrBlockName)
{
    CFileDialog Dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING | OFN_FILEMUSTEXIST,
                    L"Microsoft Office Excel工作簿(*.xlsx;*.xls)|*.xlsx;*.xls|CSV文件(*.csv)|*.csv||", nullptr);
    if (Dlg.DoModal() != IDOK)
        return;
    const CString StrPath = Dlg.GetPathName();
    // The extension decides, not the filter picked in the dialog. A dot in a folder name does no
    // harm: "dir.v1/file" gives "v1/file", which matches no type and leads to the message below.
    const int iDot = StrPath.ReverseFind(L'.');
    const CString StrExt = iDot < 0 ? CString() : StrPath.Mid(iDot + 1);
    if (StrExt.CompareNoCase(L"csv") == 0)
        ImportUserBlockFromText(StrBlockName, StrPath);
    else if (StrExt.CompareNoCase(L"xlsx") == 0 || StrExt.CompareNoCase(L"xls") == 0)
        ImportUserBlockFromExcel(StrBlockName, StrPath);  // an old .xls is told apart by its bytes
    else
        ImpMessage(ImpTr(L"ImportUserBlock_10_0", L"请选择Excel工作簿(.xlsx)或CSV文件(.csv)."));
}
