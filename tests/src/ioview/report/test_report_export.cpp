// "导出数据" of the quote list: a user block's cells computed from fixed records (signs, missing
// values, the bid-1 fallback, futures-only columns, the quarter mark, the time), the file of a
// user-block tab (its captions, skipped empty entries, an empty block) and of a market tab.
#include "ioview/report/IoViewReport.h"

#include "dialog/blocks/dlg_support.h"
#include "ctrlpack/GridCtrlSys.h"
#include "export/ExportHelpers.h"
#include "export/export_test_support.h"
#include "ioview/report/report_test_support.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace fs = std::filesystem;

// Merchandise of three markets of their own (a stock, a China futures contract, a Hong Kong
// share), each record set by the case.
class ReportExportCells : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the merchandise goes before the market it was
    // built on, and the market before its info.
    struct T_Fixed {
        CMarketInfo mi;
        std::unique_ptr<CMarket> market;
        std::unique_ptr<CMerch> merch;
    };
    // Fills f in dependency order: the market is built from f.mi, then the merchandise from the
    // market. The pointers are empty until this has run.
    static void Make(T_Fixed& f, CBreed& breed, int iMarket, E_ReportType eReport, const wchar_t* code)
    {
        f.mi.m_iMarketId = iMarket;
        f.mi.m_eMarketReportType = eReport;
        f.market = std::make_unique<CMarket>(breed, f.mi);
        CMerchInfo info;
        info.m_iMarketId = iMarket;
        info.m_StrMerchCode = code;
        info.m_StrMerchCnName = L"测试";
        // Two decimals, which is why the expected prices read 9.88 and 70100.00.
        info.m_iSaveDec = 2;
        f.merch = std::make_unique<CMerch>(*f.market, info);
    }
    void SetUp() override
    {
        // Three kinds of merchandise are needed because some columns depend on the kind: 4 and 13
        // stay empty for the stock and are filled for the futures contract.
        Make(stock, breed, 1, ERTStockCn, L"600000");
        Make(future, breed, 4100, ERTFuturesCn, L"cu2501");
        Make(hk, breed, 2002, ERTStockHk, L"00700");
    }
    // The cell as the file holds it (before its quotes).
    CString Cell(int eHeader, CMerch* pMerch, int iRow = 1) const
    {
        // Takes the two steps of the export, computing the text and then cleaning it in place, so
        // the expected texts below are those of the finished field without its quotes.
        CString Str = view.GetUserBlockExportCell(eHeader, pMerch, iRow);
        CIoViewReport::CleanUserBlockExportCell(Str);
        return Str;
    }

    // Declared first, so it exists before the breed, the merchandise and the view, and outlives
    // them.
    CWinApp app{L"vexatest"};
    CBreed breed{0, L"sh"};
    T_Fixed stock, future, hk;
    CIoViewReport view;
};

}  // namespace

TEST_F(ReportExportCells, ColumnTableOnFixedRecords)
{
    using Setup = std::function<void(CRealtimePrice&, CFinanceDataNew&)>;
    // Shared by several columns: 9.88 - 10.00 gives the change -0.12, and -0.12 / 10.00 gives
    // -1.20 per cent.
    const auto Fell = [](CRealtimePrice& p, CFinanceDataNew&) {
        p.m_fPricePrevClose = 10.f;
        p.m_fPriceNew = 9.88f;
    };
    // One column of one merchandise per case. Large volumes and values are shortened to units of
    // 10,000: 1234567 becomes 123.46万, and a circulating value of 10 * 4000 = 40000 becomes 4.00万.
    const struct Case {
        const char* name;
        // The column number passed to GetUserBlockExportCell, the same numbering that
        // GetReportHeaderEType returns for a caption.
        int kind;
        int who;  // 0 stock, 1 futures, 2 Hong Kong
        Setup setup;
        // Expected text after cleaning; empty means missing. The quarter mark is the character
        // U+3220 plus the season, so season 0 ends in U+3220 and season 3 in U+3223, while season
        // 4 gets no mark.
        const wchar_t* text;
    } cases[] = {
        {"a fall keeps its minus", 14, 0, Fell, L"-0.12"},
        {"and in per cent", 15, 0, Fell, L"-1.20"},
        {"a price has no direction mark", 6, 0, Fell, L"9.88"},
        {"previous close", 3, 0, Fell, L"10.00"},
        {"a rise loses its plus", 14, 0,
         [](CRealtimePrice& p, CFinanceDataNew&) { p.m_fPricePrevClose = 10.f, p.m_fPriceNew = 10.12f; }, L"0.12"},
        {"no latest price: from the bid-1 price", 14, 0,
         [](CRealtimePrice& p, CFinanceDataNew&) { p.m_fPricePrevClose = 10.f, p.m_astBuyPrices[0].m_fPrice = 9.95f; },
         L"-0.05"},
        {"per cent from the bid-1 price", 15, 0,
         [](CRealtimePrice& p, CFinanceDataNew&) { p.m_fPricePrevClose = 10.f, p.m_astBuyPrices[0].m_fPrice = 10.05f; },
         L"0.50"},
        {"no latest and no bid: missing", 14, 0, [](CRealtimePrice& p, CFinanceDataNew&) { p.m_fPricePrevClose = 10.f; },
         L""},
        {"a zero latest price is missing", 6, 0, [](CRealtimePrice& p, CFinanceDataNew&) { p.m_fPricePrevClose = 10.f; },
         L""},
        {"open interest: futures only", 13, 0, [](CRealtimePrice& p, CFinanceDataNew&) { p.m_fHoldTotal = 1234.f; }, L""},
        {"open interest of a futures contract", 13, 1,
         [](CRealtimePrice& p, CFinanceDataNew&) { p.m_fHoldTotal = 1234.f; }, L"1234"},
        {"an interest fall keeps its minus", 32, 1,
         [](CRealtimePrice& p, CFinanceDataNew&) { p.m_fHoldTotal = 900.f, p.m_fHoldPrev = 1000.f; }, L"-100"},
        {"previous settlement: futures only", 4, 0, Fell, L""},
        {"previous settlement of a futures contract", 4, 1,
         [](CRealtimePrice& p, CFinanceDataNew&) { p.m_fPricePrevClose = 70000.f, p.m_fPricePrevAvg = 70100.f; },
         L"70100.00"},
        {"futures change against the settlement", 14, 1,
         [](CRealtimePrice& p, CFinanceDataNew&) {
             // The latest price lies above the previous close and below the previous settlement,
             // so the sign shows the reference used: 70050 - 70100 = -50, where the close would
             // give +50.
             p.m_fPricePrevClose = 70000.f, p.m_fPricePrevAvg = 70100.f, p.m_fPriceNew = 70050.f;
         },
         L"-50.00"},
        {"first quarter", 83, 0, [](CRealtimePrice& p, CFinanceDataNew& f) { p.m_iSeason = 0, f.SetWord(17, 0.5f); },
         L"0.50\x3220"},
        {"fourth quarter", 83, 0, [](CRealtimePrice& p, CFinanceDataNew& f) { p.m_iSeason = 3, f.SetWord(17, 0.5f); },
         L"0.50\x3223"},
        {"season 4: no mark", 83, 0, [](CRealtimePrice& p, CFinanceDataNew& f) { p.m_iSeason = 4, f.SetWord(17, 0.5f); },
         L"0.50"},
        {"total shares", 76, 0, [](CRealtimePrice&, CFinanceDataNew& f) { f.SetWord(10, 5000.f); }, L"5000.00"},
        {"circulating shares", 77, 0, [](CRealtimePrice&, CFinanceDataNew& f) { f.SetWord(11, 4000.f); }, L"4000"},
        {"net assets per share", 84, 0, [](CRealtimePrice&, CFinanceDataNew& f) { f.SetWord(18, 3.25f); }, L"3.25"},
        {"circulating value at the reference when no deal yet", 87, 0,
         [](CRealtimePrice& p, CFinanceDataNew& f) { p.m_fPricePrevClose = 10.f, f.SetWord(11, 4000.f); }, L"4.00万"},
        {"the time", 33, 0,
         [](CRealtimePrice& p, CFinanceDataNew&) { p.m_TimeCurrent = CMsTime(exporttest::At(1030, 5), 0); }, L"10:30:05"},
        {"no time", 33, 0, [](CRealtimePrice&, CFinanceDataNew&) {}, L""},
        {"order imbalance", 24, 0,
         [](CRealtimePrice& p, CFinanceDataNew&) {
             // Volumes lose their fraction before they are summed: bids 200 + 100 = 300, asks 100,
             // so (300 - 100) / (300 + 100) = 50.00 per cent. Keeping the 0.9 would give 50.11,
             // and counting the sixth level would give 85.71.
             p.m_astBuyPrices[0].m_fVolume = 200.9f, p.m_astBuyPrices[4].m_fVolume = 100.f;
             p.m_astSellPrices[2].m_fVolume = 100.f;
             p.m_astBuyPrices[5].m_fVolume = 1000.f;  // beyond level 5: not counted
         },
         L"50.00"},
        {"bid volume of a Hong Kong share", 30, 2,
         [](CRealtimePrice& p, CFinanceDataNew&) { p.m_astBuyPrices[0].m_fVolume = 1234567.f; }, L"123.46万"},
        {"bid volume of a stock", 30, 0,
         [](CRealtimePrice& p, CFinanceDataNew&) { p.m_astBuyPrices[0].m_fVolume = 1234567.f; }, L"123.46万"},
        {"ask-1 price of level 1", 94, 0,
         [](CRealtimePrice& p, CFinanceDataNew&) { p.m_fPricePrevClose = 10.f, p.m_astSellPrices[0].m_fPrice = 10.01f; },
         L"10.01"},
        {"a column without a rule", 150, 0, Fell, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMerch* pMerch = (c.who == 0 ? stock : c.who == 1 ? future : hk).merch.get();
        *pMerch->GetOrCreateRealtimePrice() = CRealtimePrice();
        *pMerch->GetOrCreateFinanceData() = CFinanceDataNew();
        // The merchandise is shared between cases, so both records are reset just above and a
        // setup names only the fields it needs. The GetOrCreate calls there also ensure that these
        // two pointers are set.
        c.setup(*pMerch->m_pRealtimePrice, *pMerch->m_pFinanceData);
        // On a mismatch the message prints the cell before cleaning, which tells a wrong
        // computation from wrong cleaning.
        EXPECT_EQ(std::wstring(Cell(c.kind, pMerch).GetString()), std::wstring(c.text))
            << wsptest::U8(view.GetUserBlockExportCell(c.kind, pMerch, 1).GetString());
    }
}

// Each test gets a new fixture, so the merchandise here has no price or finance record yet, unlike
// in the table test, which creates both.
TEST_F(ReportExportCells, RowNumberNameAndMissingRecords)
{
    // The row number is passed through as given; for the other columns the default of 1 will do.
    EXPECT_EQ(Cell(0, stock.merch.get(), 3), L"3");
    EXPECT_EQ(Cell(1, stock.merch.get()), L"600000");
    EXPECT_EQ(Cell(2, stock.merch.get()), L"测试");
    // Without any record every figure is the text of zero: missing, an empty field.
    for (int kind : {3, 6, 11, 14, 15, 16, 33, 76, 83})
        EXPECT_EQ(Cell(kind, stock.merch.get()), L"") << kind;
    // A null merchandise is accepted and gives an empty field.
    EXPECT_EQ(Cell(14, nullptr), L"");
}

TEST(ReportExportClean, SignsAndMissingMarks)
{
    // Surrounding blanks and leading plus signs go, and a text of nothing but dashes becomes
    // empty. A minus before a figure, a per cent sign and a real zero such as 0.00 stay.
    const struct {
        const wchar_t *in, *out;
    } cases[] = {
        {L" -0.12 ", L"-0.12"}, {L"+1.25%", L"1.25%"}, {L"++3", L"3"}, {L"-", L""}, {L" -", L""},
        {L"--", L""},           {L"  ", L""},         {L"买入", L"买入"}, {L"0.00", L"0.00"},
    };
    for (const auto& c : cases) {
        CString s = c.in;
        CIoViewReport::CleanUserBlockExportCell(s);
        EXPECT_EQ(std::wstring(s.GetString()), std::wstring(c.out)) << wsptest::U8(c.in);
    }
}

namespace {

// Works on a started report view and real files, where the cell tests above use records they set
// themselves.
class ReportExportFile : public ReportViewTest<ProbedReport> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(ReportCenterConfig("report_export"), 900, 400, true));
        market = center->GetMerchManager()->FindMarket(1);
        ASSERT_NE(market, nullptr);
        dir = exporttest::TestFolder("report-export");
    }
    void OpenUserBlock(const CString& name)
    {
        T_BlockDesc desc;
        desc.m_eType = T_BlockDesc::EBTUserBlock;
        desc.m_StrBlockName = name;
        ASSERT_TRUE(report.ShowBlock(desc));
    }
    // Returns 1 or 0 for the state the view sets, and -1 if it does not call Enable for this id,
    // so an item nobody handles is not taken for a disabled one.
    int Enabled(UINT nId)
    {
        struct Probe : CCmdUI {
            int enabled = -1;
            void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
        } probe;
        probe.m_nID = nId;
        report.OnUpdateIoViewMenu(&probe);
        return probe.enabled;
    }
    std::vector<std::string> Lines(const fs::path& file)
    {
        const std::string text = exporttest::CsvAsUtf8(exporttest::ReadBytes(file));
        std::vector<std::string> lines;
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-16LE with its byte-order mark";
        // Starts at 3 to skip the three bytes of the UTF-8 mark. Only text closed by CR LF counts
        // as a line, so a last line without its line end would be missing from the result and show
        // up in the line count.
        for (size_t at = 3, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }
    // The quoted captions of a user block's columns, TAB-separated.
    static std::string Captions(const T_Block& block, std::vector<int>& kinds)
    {
        // Reads the captions from the block's own head type, so the expected line follows the
        // configured columns instead of a fixed list.
        CArray<T_HeadInfo, const T_HeadInfo&> heads;
        int fixed = 0;
        CReportScheme::Instance()->GetReportHeadInfoList(block.m_iHeadType, heads, fixed);
        std::string line;
        for (INT_PTR i = 0; i < heads.GetSize(); ++i) {
            line += (i ? "\t\"" : "\"") + U8(heads[i].m_StrHeadNameCn) + "\"";
            // The column numbers are appended in caption order, so callers pass an empty vector
            // and can then compute the cells of a line from it.
            kinds.push_back(CReportScheme::GetReportHeaderEType(heads[i].m_StrHeadNameCn));
        }
        return line;
    }
    CMerch* At(int i) const { return market->m_MerchsPtr[i]; }

    CMarket* market = nullptr;
    fs::path dir;
};

}  // namespace

TEST_F(ReportExportFile, AUserBlockTabWritesTheBlockFromItsRecords)
{
    // The empty entry in the middle separates line number from row number: At(2) is on the second
    // data line but keeps row number 3.
    ScopedUserBlock block(L"导出组", {At(0), nullptr, At(2)});
    OpenUserBlock(L"导出组");
    EXPECT_EQ(Enabled(33478), 1);
    EXPECT_EQ(Enabled(33479), 1);
    const auto items = [&] {
        report.menus.clear();
        report.OnGridRButtonDown(1);
        return report.menus.empty() ? std::vector<ProbedReport::T_Item>() : report.menus[0];
    }();
    ASSERT_NE(ProbedReport::FindId(items, 33478), nullptr);
    // Answers the save dialog with path and records the names proposed, so it has to exist before
    // the command is sent.
    exporttest::SaveAnswer save;
    save.path = exporttest::WidePath(dir / "block.csv");
    wsptest::BoxRecorder boxes;
    wsptest::ToastRecorder toasts;
    report.SendMessage(WM_COMMAND, 33478);
    ASSERT_EQ(save.proposed.size(), 1u);
    // Only the start and the end of the proposed name are checked; the part between them is left
    // open. The five characters at the end are 秒 and .csv.
    EXPECT_EQ(save.proposed[0].rfind(L"导出组", 0), 0u);
    EXPECT_EQ(save.proposed[0].substr(save.proposed[0].size() - 5), L"秒.csv");
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(toasts.texts.size(), 1u);
    EXPECT_EQ(toasts.texts[0], L"导出数据成功.");
    std::vector<int> kinds;
    const std::vector<std::string> lines = Lines(dir / "block.csv");
    ASSERT_EQ(lines.size(), 3u) << "the captions and two merchandise: the empty entry has no line";
    EXPECT_EQ(lines[0], Captions(*block.Get(), kinds));
    // Each line holds the cells computed from the merchandise, row numbers by block position.
    for (int line = 1; line <= 2; ++line) {
        CMerch* merch = At(line == 1 ? 0 : 2);
        const int row = line == 1 ? 1 : 3;
        std::string expected;
        for (size_t i = 0; i < kinds.size(); ++i) {
            // The expected cells come from the same two functions the export uses, so this checks
            // quoting, separators, order and row numbers. The figures themselves are checked by
            // the cell tests.
            CString cell = report.GetUserBlockExportCell(kinds[i], merch, row);
            CIoViewReport::CleanUserBlockExportCell(cell);
            expected += (i ? "\t\"" : "\"") + U8(cell) + "\"";
        }
        EXPECT_EQ(lines[line], expected);
    }
    ASSERT_GE(kinds.size(), 2u);
    // Column 0 is the row number, so the second data line has to begin with a quoted 3.
    EXPECT_EQ(kinds[0], 0);
    EXPECT_EQ(lines[2].rfind("\"3\"\t", 0), 0u) << lines[2];
    EXPECT_NE(lines[1].find("\"" + U8(At(0)->GetCode()) + "\""), std::string::npos) << "the code is an ordinary field";

    // The user-block bar's export button (32060) writes the same block.
    save.path = exporttest::WidePath(dir / "block-bar.csv");
    // Saved under another name, so the lines read next cannot be those of the first export.
    report.SendMessage(WM_COMMAND, 32060);
    EXPECT_EQ(Lines(dir / "block-bar.csv"), lines);
}

TEST_F(ReportExportFile, AnEmptyBlockWritesItsCaptionsAndAMissingOneNothing)
{
    // The colon and the slash are allowed in a block name but dropped from the proposed file name,
    // which begins with 空组AB.
    ScopedUserBlock block(L"空组:A/B", {});
    OpenUserBlock(L"空组:A/B");
    {
        exporttest::SaveAnswer save;
        save.path = exporttest::WidePath(dir / "empty.csv");
        wsptest::ToastRecorder toasts;
        report.ExportToCsv(L"空组:A/B");
        ASSERT_EQ(save.proposed.size(), 1u);
        EXPECT_EQ(save.proposed[0].rfind(L"空组AB", 0), 0u) << "the name without the characters no file takes";
        std::vector<int> kinds;
        const std::vector<std::string> lines = Lines(dir / "empty.csv");
        // An existing block without members still gives a valid file, holding the caption line
        // alone.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], Captions(*block.Get(), kinds));
        EXPECT_EQ(toasts.texts.size(), 1u);
    }
    {
        // No path is set, which stands for cancelling. The dialog has been shown once, and neither
        // a message box nor a toast follows.
        exporttest::SaveAnswer save;  // cancelled
        wsptest::BoxRecorder boxes;
        wsptest::ToastRecorder toasts;
        report.ExportToCsv(L"空组:A/B");
        EXPECT_EQ(save.shown, 1);
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_TRUE(toasts.texts.empty());
    }
    exporttest::SaveAnswer save;
    // A path is given here, so the absence of the file is due to the unknown block and not to a
    // cancelled dialog.
    save.path = exporttest::WidePath(dir / "gone.csv");
    wsptest::BoxRecorder boxes;
    wsptest::ToastRecorder toasts;
    report.ExportToCsv(L"没有这个组");
    EXPECT_FALSE(fs::exists(dir / "gone.csv"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"没有可导出的数据.");
    EXPECT_TRUE(toasts.texts.empty());
}

TEST_F(ReportExportFile, AMarketTabWritesItsRowsAsShown)
{
    T_BlockDesc desc;
    desc.m_eType = T_BlockDesc::EBTMarket;
    desc.m_iId = 1;
    report.OpenBlock(desc, 0);
    // Lets queued messages be handled before the export, which takes the rows as the grid shows
    // them.
    platform::test::Pump();
    EXPECT_EQ(Enabled(33478), 1);
    exporttest::SaveAnswer save;
    save.path = exporttest::WidePath(dir / "market.csv");
    wsptest::BoxRecorder boxes;
    report.SendMessage(WM_COMMAND, 33478);
    // Success on a market tab is reported in a message box, while the user-block export uses a
    // toast.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"导出数据成功.");
    const std::vector<std::string> lines = Lines(dir / "market.csv");
    // At least the captions and one data line, since lines[1] is read below.
    ASSERT_GE(lines.size(), 2u);
    // On a market tab the code column has a TAB on each side inside its quotes, in the caption and
    // in the data; in the user-block file the code is a plain quoted field.
    EXPECT_NE(lines[0].find("\"\t代码\t\""), std::string::npos) << lines[0];
    // The first data line is the grid's first shown row, its code enclosed in TABs.
    const int top = report.GetGrid()->GetTopleftNonFixedCell().row;
    // Row 0 is the header, so a value above 0 is needed for GetRowMerch to be asked about a data
    // row.
    ASSERT_GT(top, 0);
    EXPECT_NE(lines[1].find("\"\t" + U8(report.GetRowMerch(top)->GetCode()) + "\t\""), std::string::npos) << lines[1];
}
