// The tick workbook's rows (the "T" mark by market and deal kind, ticks without a time) and
// the export read back through our own reader.
#include "export/ExcelExport.h"

#include "dialog/blocks/dlg_support.h"
#include "export/ExportHelpers.h"
#include "commonlib/PathFactory.h"
#include "export/export_test_support.h"

#include <gtest/gtest.h>

using namespace exporttest;

namespace {

// The mark travels in m_dwFlag. The cast through unsigned char keeps a char that is negative on
// this platform from being sign-extended to a large DWORD; a mark of 0 leaves the flag at zero, as
// an ordinary deal has it.
CTick XlMarked(CTick t, char mark)
{
    t.m_dwFlag = DWORD(static_cast<unsigned char>(mark));
    return t;
}

class TickRows : public CenterFixture {
protected:
    void TearDown() override
    {
        // The market id is put back while the center manager that handed out merch is still held;
        // CenterFixture::TearDown releases it.
        if (merch)
            merch->m_MerchInfo.m_iMarketId = market;
        CenterFixture::TearDown();
    }
    void SetUp() override
    {
        // The base finds merch, so the market id can be remembered only after it has run.
        CenterFixture::SetUp();
        market = merch->m_MerchInfo.m_iMarketId;
    }
    int market = 0;
};

}  // namespace

// Only a deal of a special kind is marked "T", and only in the markets 2001 to 2020; every
// other deal shows its side.
TEST(TimeSaleNature, TheTMarkByMarketAndDeal)
{
    // The cases sit on both edges of the range: 2001 and 2020 give "T" for a 'U' deal, while 2000
    // and 2021 fall back to the side, "B" for a sell, "A" for a buy and nothing when the side is
    // unknown. In 2005 the marks 'A', 'B' and blank count as ordinary.
    const struct Case {
        int market;
        char mark;  // 0: an ordinary deal
        E_TradeKind kind;
        const wchar_t* nature;
    } cases[] = {
        {2005, 'D', ETKSell, L"T"},    {2005, 'D', ETKBuy, L"T"},    {2005, 'D', ETKUnknown, L"T"},
        {2005, 0, ETKSell, L"B"},      {2005, 0, ETKBuy, L"A"},      {2005, 0, ETKUnknown, L""},
        {2005, 'A', ETKBuy, L"A"},     {2005, 'B', ETKSell, L"B"},   {2005, ' ', ETKUnknown, L""},
        {2000, 'D', ETKSell, L"B"},    {2000, 'D', ETKBuy, L"A"},    {2000, 'D', ETKUnknown, L""},
        {2021, 'U', ETKSell, L"B"},    {2021, 'U', ETKBuy, L"A"},    {2021, 'U', ETKUnknown, L""},
        {2001, 'U', ETKSell, L"T"},    {2020, 'U', ETKBuy, L"T"},    {1, 'U', ETKBuy, L"A"},
    };
    for (const Case& c : cases) {
        const CTick tick = XlMarked(Deal(At(930), 10.f, 100, c.kind), c.mark);
        EXPECT_EQ(std::wstring(TimeSaleNature(tick, c.market).GetString()), std::wstring(c.nature))
            << c.market << " '" << c.mark << "' " << c.kind;
    }
}

TEST_F(TickRows, RowsKeepTheirPlacesAndMarksFollowTheMarket)
{
    CTickArray ticks;
    ticks.Add(XlMarked(Deal(At(930, 1), 10.5f, 100, ETKSell), 'D'));
    ticks.Add(Deal(At(930, 59), 10.52f, 200, ETKBuy));         // the same minute: the same time text
    ticks.Add(Deal(CGmtTime(0), 10.53f, 300, ETKBuy));          // no time: the row stays empty
    ticks.Add(XlMarked(Deal(At(1459), 10.6f, 0, ETKUnknown), 'U'));
    // The first tick is a sell marked 'D' and the last has no side and is marked 'U', so outside
    // the range they read "B" and empty.
    const struct Case {
        int market;
        const wchar_t* first;  // the nature of the first and the last tick
        const wchar_t* last;
    } cases[] = {
        {2005, L"T", L"T"},
        {2000, L"B", L""},
        {2021, L"B", L""},
    };
    for (const Case& c : cases) {
        // FillTimeSaleSheet takes the market from the merchandise itself, hence the shared merch
        // is changed here and restored in TearDown.
        merch->m_MerchInfo.m_iMarketId = c.market;
        excel::_Worksheet sheet;
        FillTimeSaleSheet(sheet, *merch, ticks, L"2024年06月03日", 0);
        EXPECT_EQ(sheet.GetHorizontalAlignment(), excel::kAlignCenter);
        // Two heading rows come first, so tick i, counted from 0, lands in row i + 3: the one
        // without a time holds row 5 and the last row 6. A volume of 0 is shown as "-".
        const std::vector<std::vector<std::wstring>> rows = {
            {L"代码600000", name.GetString(), L"2024年06月03日", L""},
            {L"时间", L"性质", L"价格", L"单量"},
            {L"09:30", c.first, L"10.50", L"100"},
            {L"09:30", L"A", L"10.52", L"200"},
            {L"", L"", L"", L""},
            {L"14:59", c.last, L"10.60", L"-"},
        };
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t col = 0; col < 4; ++col)
                EXPECT_EQ(std::wstring(sheet.GetText(long(r + 1), long(col + 1)).GetString()), rows[r][col])
                    << c.market << " row " << r + 1 << " column " << col + 1;
        // GetText gave an empty text for this cell above, which does not tell a missing cell from
        // an empty one; the null item does.
        EXPECT_EQ(sheet.GetItem(5, 1), nullptr) << "nothing at all in the row of the tick without a time";
        long r0 = 0, c0 = 0, r1 = 0, c1 = 0;
        ASSERT_TRUE(sheet.GetUsedRange(r0, c0, r1, c1));
        EXPECT_EQ(r1, 6);
        EXPECT_EQ(c1, 4);
    }
}

TEST_F(TickRows, TheExportReadsBackThroughOurReader)
{
    CTickArray ticks;
    ticks.Add(Deal(At(930), 10.5f, 100, ETKSell));
    ticks.Add(Deal(CGmtTime(0), 10.53f, 300, ETKBuy));
    ticks.Add(Deal(At(931), 10.51f, 1200, ETKBuy));
    const std::filesystem::path dir = TestFolder("tick-trip");
    const std::filesystem::path file = dir / "ticks.xlsx";
    SaveAnswer save;
    save.path = WidePath(file);
    wsptest::BoxRecorder boxes;
    ExportTimeSaleToExcel(merch, ticks, L"2024年06月03日", 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"导出EXCEL成功.");
    excel::_Workbook book;
    CString detail;
    ASSERT_EQ(book.Open(CString(WidePath(file).c_str()), &detail), excel::EWE_None) << wsptest::U8(detail.GetString());
    ASSERT_EQ(book.GetCount(), 1);
    const excel::_Worksheet& sheet = *book.GetActiveSheet();
    EXPECT_EQ(sheet.GetHorizontalAlignment(), excel::kAlignCenter);
    EXPECT_EQ(sheet.GetText(1, 1), CString(L"代码600000"));
    EXPECT_EQ(sheet.GetText(3, 2), CString(L"B"));
    EXPECT_EQ(sheet.GetText(3, 3), CString(L"10.50"));
    // The gap left by the second tick survives saving and loading, so the third is still found in
    // row 5.
    EXPECT_EQ(sheet.GetItem(4, 1), nullptr);
    EXPECT_EQ(sheet.GetText(5, 1), CString(L"09:31"));
    EXPECT_EQ(sheet.GetText(5, 4), CString(L"1,200"));
    ASSERT_NE(sheet.GetItem(5, 4), nullptr);
    EXPECT_FALSE(sheet.GetItem(5, 4)->bNumber) << "every cell is a text";
}

// The save dialog starts in the user's private Excel folder, made when it is missing; Cancel
// answers false.
TEST(ExcelExportDialog, StartsInThePrivateFolderMadeWhenMissing)
{
    CWinApp app{L"vexatest"};
    const CString folder = CPathFactory::GetPrivateExcelPath(L"xl-user");
    std::error_code ec;
    // The folder is removed first, so finding it after the call proves that the call made it.
    std::filesystem::remove_all(std::filesystem::path(std::string(CW2A(folder.GetString(), CP_UTF8))), ec);
    const std::filesystem::path cwd = std::filesystem::current_path();
    SaveAnswer save;
    CString path;
    // With save.path still empty the hook answers Cancel; the folder is expected to exist
    // afterwards all the same.
    EXPECT_FALSE(AskExcelExportPath(L"a.xlsx", L"Excel(*.xlsx)|*.xlsx||", L"xl-user", path));
    EXPECT_EQ(std::filesystem::current_path(), cwd) << "the process's current folder is left as it was";
    ASSERT_EQ(save.initialDirs.size(), 1u);
    EXPECT_EQ(save.initialDirs[0], std::wstring(folder.GetString()));
    EXPECT_TRUE(std::filesystem::is_directory(std::string(CW2A(folder.GetString(), CP_UTF8))));
    EXPECT_EQ(save.proposed[0], L"a.xlsx");
    EXPECT_TRUE(GetExcelExportFolder(L"").IsEmpty());
    // The hook reads path when a dialog is shown, so the same SaveAnswer now accepts, and its
    // second entry in initialDirs belongs to this call.
    save.path = L"/tmp/chosen.xlsx";
    EXPECT_TRUE(AskExcelExportPath(L"a.xlsx", L"Excel(*.xlsx)|*.xlsx||", L"", path));
    EXPECT_EQ(path, CString(L"/tmp/chosen.xlsx"));
    EXPECT_EQ(save.initialDirs[1], L"") << "no user, no folder";
}
