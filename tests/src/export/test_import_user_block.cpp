// Filling a user block from a file: the text files' encodings, header and blank lines, the
// code column of our own exports, format errors that add nothing, workbooks (header row, text
// cells only, old .xls and damaged files), the count added (none is a failure), the input
// file never written, and the open dialog's choice of reader.
#include "export/ImportUserBlock.h"

#include "app/session_support.h"
#include "centerhub/UserBlockManager.h"
#include "dialog/blocks/dlg_support.h"
#include "export/ExportHelpers.h"
#include "export/Workbook.h"
#include "export/export_test_support.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns UTF-8 so that strings compare by content and a failed check prints readable Chinese
// text. The std::string copies the bytes before the temporary CW2A buffer goes away.
std::string ImU8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// Builds UTF-16LE bytes by hand, low byte first: 代 is U+4EE3 and becomes E3 4E. Passing bom as
// false leaves the reader only the bytes themselves to tell the encoding from.
std::string Utf16(const std::wstring& text, bool bom = true)
{
    std::string b = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (char16_t c : ToUtf16(text.c_str(), int(text.size()))) {
        b.push_back(char(c & 0xFF));
        b.push_back(char(c >> 8));
    }
    return b;
}

// The conversion takes a zero-terminated pointer, so the text must not hold a zero character;
// Utf16 passes the length instead.
std::string Utf8(const std::wstring& text, bool bom = true)
{
    return (bom ? std::string("\xEF\xBB\xBF") : std::string()) + std::string(CW2A(text.c_str(), CP_UTF8));
}

std::vector<std::string> ImCodes(const std::vector<CString>& a)
{
    std::vector<std::string> out;
    for (const CString& s : a)
        out.push_back(ImU8(s));
    return out;
}

} // namespace

TEST(ImportUserBlockText, CodesComeFromTheCodeColumnAfterTheHeader)
{
    // The code cells carry a tab on each side inside their quotes, while tabs also separate the
    // cells. The expected codes have neither quotes nor tabs left.
    const std::wstring kOurs = L"\"名称\"\t\"\t代码\t\"\t\"涨幅\"\r\n\"浦发\"\t\"\t600000\t\"\t\"1.25%\"\r\n"
                               L"\"平安\"\t\"\t000001\t\"\t\"-0.5%\"\r\n";
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> codes;
    } kCases[] = {
        {"our export, UTF-16LE with its mark", Utf16(kOurs), {"600000", "000001"}},
        {"our export as UTF-8 with a mark", Utf8(kOurs), {"600000", "000001"}},
        {"UTF-8 without a mark", Utf8(L"代码\t名称\n600000\tA\n", false), {"600000"}},
        {"UTF-16LE without a mark", Utf16(L"代码\t名称\r\n600000\tA\r\n", false), {"600000"}},
        {"the code column first, right after the mark", Utf16(L"代码\r\n600000"), {"600000"}},
        {"blank lines before, between and after", Utf8(L"\r\n \r\n名称\t代码\r\n\r\n\t \r\nA\t600000\r\n\r\n"), {"600000"}},
        {"a header alone", Utf8(L"名称\t代码\r\n"), {}},
        {"repeats kept, empty codes skipped", Utf8(L"名称\t代码\nA\t600000\nB\t\"\"\nC\t600000\n"), {"600000", "600000"}},
        {"a long line", Utf8(L"名称\t代码\n" + std::wstring(3000, L'x') + L"\t600000\n"), {"600000"}},
        // Our exports' second section under "自选股" has its own header.
        {"two sections", Utf16(L"\"名称\"\t\"\t代码\t\"\r\n\"A\"\t\"\t600000\t\"\r\n\"自选股\"\r\n"
                               L"\"\t代码\t\"\t\"名称\"\r\n\"\t000001\t\"\t\"B\"\r\n"),
         {"600000", "000001"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The list starts with a leftover entry, so a reader that appended instead of replacing
        // would return "stale" first and fail the comparison, even for the header alone, which
        // succeeds with no codes.
        std::vector<CString> codes{L"stale"};
        CString error;
        ASSERT_TRUE(ReadUserBlockCodesFromText(c.bytes, codes, error)) << ImU8(error);
        EXPECT_EQ(ImCodes(codes), c.codes);
    }
}

TEST(ImportUserBlockText, FormatErrorsGiveTheirMessageAndNoCodes)
{
    // Three different messages are told apart: a layout that does not fit, a file with no lines of
    // content, and bytes too few to be taken as text.
    const struct {
        const char* what;
        std::string bytes;
        const wchar_t* error;
    } kCases[] = {
        {"no code column", Utf16(L"名称\t涨幅\r\nA\t1\r\n"), L"导入自选股失败,格式错误."},
        // A line that ends before the code column stops the import: not even the codes before it.
        {"a data line too short", Utf16(L"名称\t代码\r\nA\t600000\r\nB\r\n"), L"导入自选股失败,格式错误."},
        {"the mark alone", std::string("\xFF\xFE", 2), L"导入自选股失败,文件中没有数据."},
        {"blank lines alone", Utf8(L"\r\n\r\n"), L"导入自选股失败,文件中没有数据."},
        {"one byte", std::string("x"), L"打开文件失败, 文件格式不正确."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<CString> codes;
        CString error;
        EXPECT_FALSE(ReadUserBlockCodesFromText(c.bytes, codes, error));
        // In the short-line case 600000 has already been passed when line B fails, so this checks
        // that codes read earlier are not handed out along with the error.
        EXPECT_TRUE(codes.empty());
        EXPECT_EQ(ImU8(error), ImU8(c.error));
    }
}

namespace {

// The offline session's watch list, emptied, with every message box recorded.
struct ImportTest : ::testing::Test {
    CPlexarApp app;
    fs::path home;
    // Set by OpenHomeSession together with home; both go back to EndHomeSession in TearDown.
    CAbsCenterManager* center = nullptr;
    CString block = CUserBlockManager::GetDefaultUserOptionsBlockName();
    // Held by pointer so that recording starts only after SetUp has emptied the list and can be
    // stopped before TearDown empties it again.
    std::unique_ptr<wsptest::BoxRecorder> boxes;

    void SetUp() override
    {
        ASSERT_TRUE(apptest::OpenHomeSession(app, "ubimport", L"ubimport", home, center));
        ASSERT_NE(CUserBlockManager::Instance()->GetBlock(block), nullptr);
        Empty();
        boxes = std::make_unique<wsptest::BoxRecorder>();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. The list is emptied while the session is still open, since
        // Empty() works on that session's block.
        boxes.reset();
        Empty();
        apptest::EndHomeSession(center, home);
    }
    // Collects the whole membership first and deletes it in one call, which is skipped when there
    // is nothing to delete. Tests also call it between cases so that codes of one case do not
    // count as already present in the next.
    void Empty()
    {
        CArray<CMerch*, CMerch*> a;
        CUserBlockManager::Instance()->GetMerchsInBlock(block, a);
        if (!a.IsEmpty())
            CUserBlockManager::Instance()->DelMerchFromUserBlock(a, block);
    }
    // Codes come in the order the manager lists them, and the tests compare whole vectors, so a
    // changed order fails as well as a missing code.
    std::vector<std::string> Members()
    {
        CArray<CMerch*, CMerch*> a;
        CUserBlockManager::Instance()->GetMerchsInBlock(block, a);
        std::vector<std::string> out;
        for (int i = 0; i < int(a.GetSize()); ++i)
            out.push_back(ImU8(a[i]->m_MerchInfo.m_StrMerchCode));
        return out;
    }
    // Binary mode keeps line ends and the zero bytes of UTF-16 as given. The temporary stream
    // closes at the end of its statement, so the file is complete before the path is returned; an
    // existing file of that name is replaced.
    fs::path Write(const std::string& name, const std::string& bytes)
    {
        const fs::path p = home / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static CString W(const fs::path& p) { return CString(CA2W(p.string().c_str(), CP_UTF8)); }
    // With no box recorded it gives an empty string, so a comparison with an expected message
    // fails normally instead of calling back() on an empty vector.
    std::string LastBox() const { return boxes->boxes.empty() ? std::string() : wsptest::U8(boxes->boxes.back().text); }
    std::string Added(int n) const
    {
        return "添加" + std::to_string(n) + "只股票到[" + ImU8(block) + "].";
    }
};

} // namespace

TEST_F(ImportTest, ATextFileAddsItsCodesAndSaysHowManyWithoutWritingTheFile)
{
    // Four data lines give two members: 999999 is unknown and the second 600000 is a repeat, so
    // the message must say 2, not 4.
    const std::string bytes = Utf16(L"名称\t代码\r\nA\t600000\r\nB\t999999\r\nC\t600000\r\nD\t000002\r\n");
    const fs::path file = Write("list.csv", bytes);
    // Taken after the file is written and before the import. Comparing the bytes alone would miss
    // a rewrite with identical content; the time can show it.
    const auto written = fs::last_write_time(file);
    ImportUserBlockFromText(block, W(file));
    EXPECT_EQ(Members(), (std::vector<std::string>{"600000", "000002"})) << "unknown codes dropped, a repeat kept once";
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(LastBox(), "导入自选股成功." + Added(2));
    // Again: nothing new is a failure.
    ImportUserBlockFromText(block, W(file));
    EXPECT_EQ(LastBox(), "导入自选股失败,文件中的股票都已在[" + ImU8(block) + "]中.");
    EXPECT_EQ(exporttest::ReadBytes(file), bytes);
    EXPECT_EQ(fs::last_write_time(file), written);
    // Nothing that resolves, a missing file, a format error: a message each, nothing added.
    Empty();
    // Two of the files are written while this table is built; missing.csv is only named and never
    // created.
    const struct {
        fs::path file;
        const char* message;
    } kFailures[] = {
        {Write("unknown.csv", Utf8(L"代码\n999999\n")), "导入自选股失败,文件中没有可识别的股票代码."},
        {home / "missing.csv", "打开文件失败, 如果文件已打开请先关闭."},
        {Write("short.csv", Utf8(L"名称\t代码\nA\t600000\nB\n")), "导入自选股失败,格式错误."},
    };
    for (const auto& f : kFailures) {
        SCOPED_TRACE(f.message);
        ImportUserBlockFromText(block, W(f.file));
        EXPECT_EQ(LastBox(), f.message);
        EXPECT_TRUE(Members().empty());
    }
}

TEST_F(ImportTest, OurOwnTextExportImportsBack)
{
    CCsvTextWriter writer;
    // The flag passed to ConvertCSVFormat is 1 for the code column and 0 for the others, in the
    // header and the rows alike.
    std::vector<CString> header{L"名称", L"代码", L"涨幅"};
    ConvertCSVFormat(header[0], 0);
    ConvertCSVFormat(header[1], 1);
    ConvertCSVFormat(header[2], 0);
    writer.AddLine(header);
    for (const wchar_t* code : {L"600000", L"000002", L"600004"}) {
        // The name contains quotes of its own, so the import must get past quotes inside a cell to
        // find the code in the next column.
        std::vector<CString> row{L"某\"股\"", code, L"-0.12"};
        ConvertCSVFormat(row[0], 0);
        ConvertCSVFormat(row[1], 1);
        ConvertCSVFormat(row[2], 0);
        writer.AddLine(row);
    }
    const fs::path file = home / "ours.csv";
    ASSERT_TRUE(writer.Save(W(file)));
    ImportUserBlockFromText(block, W(file));
    EXPECT_EQ(Members(), (std::vector<std::string>{"600000", "000002", "600004"}));
    EXPECT_EQ(LastBox(), "导入自选股成功." + Added(3));
}

TEST_F(ImportTest, WorkbooksTakeTheTextCodesBelowTheHeaderRow)
{
    enum Layout { TitleFirst, HeaderFirst, NumberCodes, NoNameHeader };
    const struct {
        Layout layout;
        std::vector<std::string> members;
        std::string message;  // empty: the success text with the count
    } kCases[] = {
        {TitleFirst, {"600000", "000002"}, ""},
        {HeaderFirst, {"600004", "600000", "000002"}, ""},  // the row right below the header counts
        {NumberCodes, {}, "导入自选股失败,文件中没有可识别的股票代码."},
        {NoNameHeader, {}, "导入自选股失败"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(int(c.layout));
        Empty();
        excel::_Workbook book;
        excel::_Worksheet* sheet = book.Add(L"list");
        // The next row to fill. With a title the header lands in row 2 and the codes in rows 3 to
        // 5; otherwise the header is in row 1 and the codes in rows 2 to 4. Column 1 stays empty
        // in every layout.
        long row = 1;
        if (c.layout == TitleFirst)
            sheet->SetItem(row++, 2, L"自选股 2026年12月17日");
        // NoNameHeader still has its 代码 cell and valid text codes; only the name heading differs,
        // and that alone makes the import fail.
        sheet->SetItem(row, 2, c.layout == NoNameHeader ? L"简称" : L"名称");
        sheet->SetItem(row++, 3, L"代码");
        for (const wchar_t* code : {L"600004", L"600000", L"000002"}) {
            sheet->SetItem(row, 2, L"某股");
            // As a number 000002 becomes 2 and its leading zeros are lost, which is why numeric
            // cells yield no codes, not even for 600000.
            if (c.layout == NumberCodes)
                sheet->SetNumber(row, 3, std::wcstod(code, nullptr));
            else
                sheet->SetItem(row, 3, code);
            ++row;
        }
        // Row 3 is the first data row under a title, so 600004 is blanked and the other two codes
        // remain.
        if (c.layout == TitleFirst)
            sheet->SetItem(3, 3, L"");  // a blank code cell is skipped
        const fs::path file = home / "list.xlsx";
        ASSERT_TRUE(book.SaveAs(W(file)));
        // Read after the save and before the import, as the reference for the check that the
        // workbook is unchanged.
        const std::string bytes = exporttest::ReadBytes(file);
        ImportUserBlockFromExcel(block, W(file));
        EXPECT_EQ(Members(), c.members);
        EXPECT_EQ(LastBox(), c.message.empty() ? "导入EXCEL成功." + Added(int(c.members.size())) : c.message);
        EXPECT_EQ(exporttest::ReadBytes(file), bytes) << "the workbook is only read";
    }
}

TEST_F(ImportTest, OldAndDamagedWorkbooksAreToldApart)
{
    const struct {
        const char* name;
        std::string bytes;
        excel::E_WorkbookError error;
    } kCases[] = {
        {"old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'), excel::EWE_OldFormat},
        {"damaged.xlsx", "PK\x03\x04 not really a zip", excel::EWE_Damaged},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Write(c.name, c.bytes);
        ImportUserBlockFromExcel(block, W(file));
        // rfind with start position 0 returns 0 only when the box begins with the error text, so
        // further text may follow it.
        EXPECT_EQ(LastBox().rfind(ImU8(excel::WorkbookErrorText(c.error)), 0), 0u) << LastBox();
        EXPECT_TRUE(Members().empty());
        EXPECT_EQ(exporttest::ReadBytes(file), c.bytes);
    }
}

TEST_F(ImportTest, TheOpenDialogsChoiceDecidesTheReader)
{
    // The .csv and .txt files hold the same bytes, so only the extension can explain why one is
    // imported and the other refused. The upper-case .XLS checks that letter case does not matter.
    const fs::path csv = Write("pick.csv", Utf8(L"代码\n600000\n"));
    const fs::path txt = Write("pick.txt", Utf8(L"代码\n600000\n"));
    const fs::path xls = Write("pick.XLS", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    std::wstring answer;
    std::wstring filter;
    // The hook stands in for the open dialog and captures local variables by reference, so the
    // previous hook must be put back before this test returns.
    auto old = platform::ui::SetCommonDialogHook([&](int kind, void* data) {
        if (kind != platform::ui::kOpenFileDialog)
            return false;
        auto* a = static_cast<platform::ui::FileDialogAnswer*>(data);
        const wchar_t* f = a->request->lpstrFilter;
        // The filter is a run of zero-terminated strings ended by an empty one. It is joined with
        // bars for searching, and this happens before the answer is looked at, so a cancelled
        // dialog records it too.
        filter.clear();
        for (; f && *f; f += wcslen(f) + 1)
            filter += std::wstring(f) + L"|";
        // An empty answer plays the user cancelling.
        if (answer.empty())
            return false;
        a->paths = {answer};
        return true;
    });
    ImportUserBlockToGrid(block);  // cancelled
    // Cancelling is not a failure, so no message appears.
    EXPECT_TRUE(boxes->boxes.empty());
    EXPECT_NE(filter.find(L"*.xlsx"), std::wstring::npos);
    EXPECT_NE(filter.find(L"*.csv"), std::wstring::npos);
    answer = exporttest::WidePath(txt);
    ImportUserBlockToGrid(block);
    EXPECT_EQ(LastBox(), "请选择Excel工作簿(.xlsx)或CSV文件(.csv).");
    answer = exporttest::WidePath(xls);
    ImportUserBlockToGrid(block);
    EXPECT_EQ(LastBox().rfind(ImU8(excel::WorkbookErrorText(excel::EWE_OldFormat)), 0), 0u);
    EXPECT_TRUE(Members().empty());
    answer = exporttest::WidePath(csv);
    ImportUserBlockToGrid(block);
    EXPECT_EQ(Members(), std::vector<std::string>{"600000"});
    platform::ui::SetCommonDialogHook(std::move(old));
}

TEST_F(ImportTest, ACodeOfSeveralMarketsTakesTheOneOfTheRowsName)
{
    CMerchManager* manager = center->GetMerchManager();
    CMerch* stock = manager->FindMerch(L"000001", 1001);
    CMerch* byCode = nullptr;
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(manager->FindMerch(L"000001", byCode));
    // Without this difference the cases below could not show whether the name or the code alone
    // picked the merchandise.
    ASSERT_NE(byCode, stock) << "the code alone names another merchandise";
    // Taken from the session's own data, so the files written below carry exactly the name that
    // belongs to this stock.
    const std::wstring name(stock->m_MerchInfo.m_StrMerchCnName.GetString());
    // The name decides whether its column comes before or after the code. An unknown name, or no
    // name column, falls back to what the code alone finds.
    const struct {
        std::string bytes;
        CMerch* expected;
    } kCases[] = {
        {Utf16(L"\"名称\"\t\"\t代码\t\"\r\n\"" + name + L"\"\t\"\t000001\t\"\r\n"), stock},
        {Utf8(L"代码\t名称\n000001\t" + name + L"\n"), stock},
        {Utf8(L"代码\t名称\n000001\t没有这个名字\n"), byCode},
        {Utf8(L"代码\n000001\n"), byCode},
    };
    for (const auto& c : kCases) {
        Empty();
        ImportUserBlockFromText(block, W(Write("several.csv", c.bytes)));
        CArray<CMerch*, CMerch*> members;
        CUserBlockManager::Instance()->GetMerchsInBlock(block, members);
        ASSERT_EQ(members.GetSize(), 1);
        // Compares pointers because both candidates have the code 000001; Members() would show the
        // same text for either.
        EXPECT_EQ(members[0], c.expected);
    }
    // A workbook's name column counts the same way.
    Empty();
    excel::_Workbook book;
    excel::_Worksheet* sheet = book.Add(L"list");
    sheet->SetItem(1, 1, L"名称");
    sheet->SetItem(1, 2, L"代码");
    sheet->SetItem(2, 1, name.c_str());
    sheet->SetItem(2, 2, L"000001");
    ASSERT_TRUE(book.SaveAs(W(home / "several.xlsx")));
    ImportUserBlockFromExcel(block, W(home / "several.xlsx"));
    CArray<CMerch*, CMerch*> members;
    CUserBlockManager::Instance()->GetMerchsInBlock(block, members);
    ASSERT_EQ(members.GetSize(), 1);
    EXPECT_EQ(members[0], stock);
}
