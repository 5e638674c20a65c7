// The chart's node export: which bars a K-line export keeps by the request cycle, the lines of
// an intraday, tick and K-line chart (volume columns only where the market has volumes), the
// time texts by cycle, and the command's file flow (proposed name, nothing to export, cancel).
#include "export/ExportHelpers.h"

#include "dialog/blocks/dlg_support.h"
#include "export/export_test_support.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/Market.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace exporttest;

namespace {

// One merchandise on a market of its own report type, with a sequence of day bars whose close
// is the bar's number (so the lines written name the bars kept).
class NodeExport : public ::testing::Test {
protected:
    // The default report type serves the tests that use this fixture directly, since googletest
    // builds a fixture without arguments. A derived fixture passes another type to get a different
    // kind of market.
    explicit NodeExport(E_ReportType eReport = ERTStockCn) : market(breed, MarketInfo(eReport)), merch(market, MerchInfo())
    {
        // Two links lead from the bars to the merchandise: the sequence holds the address of data,
        // and data holds the address of merch. Both targets are members, so the pointers stay good
        // for the whole test.
        data.m_pMerchNode = &merch;
        nodes.SetUserData(&data);
    }
    static CMarketInfo MarketInfo(E_ReportType eReport)
    {
        CMarketInfo mi;
        mi.m_iMarketId = 1;
        mi.m_eMarketReportType = eReport;
        return mi;
    }
    static CMerchInfo MerchInfo()
    {
        CMerchInfo info;
        info.m_iMarketId = 1;
        // Code and name come back in the expected title line (代码600000, 测试银行) and in the proposed
        // file name, so a change here has to be made there too.
        info.m_StrMerchCode = L"600000";
        info.m_StrMerchCnName = L"测试银行";
        info.m_iSaveDec = 2;
        return info;
    }
    // Replaces the bars with n new ones, so a test can call it again between cases. The step is in
    // seconds: the default puts bars on consecutive calendar days from 2020-01-02 15:00, weekends
    // included, and 60 puts them a minute apart.
    void Fill(int n, int64_t step = 86400)
    {
        nodes.RemoveAll();
        for (int i = 0; i < n; ++i) {
            CNodeData node;
            node.m_iID = At(1500, 0, 20200102).GetTime() + step * i;
            node.m_fOpen = 1.f;
            node.m_fHigh = 2.f;
            node.m_fLow = 0.5f;
            // Open, high and low are the same in every bar, so the close is the one price that
            // tells bars apart. Whole numbers this small are exact in a float, so bar 2801 can be
            // compared as the text 2801.00.
            node.m_fClose = float(i + 1);
            node.m_fVolume = 100.f;
            node.m_fAmount = 0.f;  // written as the missing-value dash
            nodes.Add(node);
        }
    }
    // The lines written, as UTF-8 texts without their line ends.
    std::vector<std::string> Lines(long lChartType)
    {
        CCsvTextWriter writer;
        AddNodeLines(writer, data, nodes, lChartType);
        const std::string text = CsvAsUtf8(writer.GetBytes());
        // The byte order mark is expected even when no line was written, because the tests for
        // empty exports come through here as well.
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);
        std::vector<std::string> lines;
        // Starts at 3 to skip the three bytes of the mark. Text after the last line end is not
        // collected, so a final line that the writer counted but did not terminate shows up as a
        // difference in the count check below.
        for (size_t at = 3, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        EXPECT_EQ(int(lines.size()), writer.GetLineCount());
        return lines;
    }

    // Members are built in the order they are declared: the market takes the breed and the
    // merchandise takes the market, so these declarations must not be reordered.
    CWinApp app{L"vexatest"};
    CBreed breed{0, L"sh"};
    CMarket market;
    CMerch merch;
    T_MerchNodeUserData data;
    CNodeSequence nodes;
};

// Differs from its base in the report type alone, so the missing volume columns in its test come
// from the market and not from the bars, which do carry volumes.
class NodeExportNoVolume : public NodeExport {
protected:
    NodeExportNoVolume() : NodeExport(ERTMony) {}
};

std::string CloseOf(const std::string& line)
{
    // time, open, high, low, close: the fifth field
    size_t at = 0;
    // Each pass moves to the character after the next tab, so the line needs at least five fields;
    // a missing tab would send the position back to 0.
    for (int i = 0; i < 4; ++i)
        at = line.find('\t', at) + 1;
    // The field is returned with its quotes. When the close is the last field, find gives npos and
    // substr stops at the end of the line.
    return line.substr(at, line.find('\t', at) - at);
}

}  // namespace

TEST_F(NodeExport, KLineWindowByRequestCycle)
{
    // The base column goes into m_eTimeIntervalCompare while the full cycle stays ENTIDay, so the
    // window has to follow the former. First is the count less the window plus one: 3000 - 200 + 1
    // = 2801. The counts 200 and 201 sit on either side of the point where a bar is first dropped.
    const struct Case {
        int nodes;
        E_NodeTimeInterval base;
        int first, last;  // the closes (bar numbers) of the first and the last line
    } cases[] = {
        {3000, ENTIDay, 2801, 3000},      // day-based requests: the last 200 bars
        {3000, ENTIWeek, 2801, 3000},
        {3000, ENTIMinute5, 1501, 3000},  // minute-based: the last 1500
        {3000, ENTIMinute, 1501, 3000},
        {1500, ENTIMinute5, 1, 1500},
        {201, ENTIDay, 2, 201},
        {200, ENTIDay, 1, 200},
        {150, ENTIDay, 1, 150},           // fewer: all of them
        {3000, ENTIMinute180, 1, 3000},   // a cycle of neither kind: every bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nodes) + " nodes, base " + std::to_string(int(c.base)));
        Fill(c.nodes);
        data.m_eTimeIntervalFull = ENTIDay;
        data.m_eTimeIntervalCompare = c.base;
        const std::vector<std::string> lines = Lines(1);
        // Two head lines, the title and the column names, come before the bars: 2 + 3000 - 2801 +
        // 1 = 202 lines. It is an ASSERT because the next checks index into the lines.
        ASSERT_EQ(int(lines.size()), 2 + c.last - c.first + 1);
        EXPECT_EQ(CloseOf(lines[2]), "\"" + std::to_string(c.first) + ".00\"");
        EXPECT_EQ(CloseOf(lines.back()), "\"" + std::to_string(c.last) + ".00\"");
    }
}

TEST_F(NodeExport, KLineLinesWithTheCycleAndTheVolumes)
{
    Fill(2);
    data.m_eTimeIntervalFull = ENTIDay;
    const std::vector<std::string> lines = Lines(1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "\"代码600000\"\t\"测试银行\"\t\"日线K线\"");
    // The column names stand without quotes, unlike the title and the values.
    EXPECT_EQ(lines[1], "时间\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额");
    // 2020-01-02 was a Thursday: weekday 5 counted from Sunday.
    EXPECT_EQ(lines[2], "\"2020/1/2/5\"\t\"1.00\"\t\"2.00\"\t\"0.50\"\t\"1.00\"\t\"100.00\"\t\"-\"");
    // Twelve characters are the ten of 2020/1/3/6 and their two quotes; 6 is Friday.
    EXPECT_EQ(lines[3].substr(0, 12), "\"2020/1/3/6\"");
}

// The workbook type of the same export: the values are numbers and a day bar's time its date.
TEST_F(NodeExport, AWorkbookHoldsTheBarsAsNumbersAndTheDatesAlone)
{
    Fill(2);
    data.m_eTimeIntervalFull = ENTIDay;
    const std::filesystem::path dir = TestFolder("node-workbook");
    SaveAnswer save;
    wsptest::BoxRecorder boxes;
    // The command proposes a .csv name, but the path picked here ends in .xlsx and the result must
    // open as a workbook.
    save.path = WidePath(dir / "k.xlsx");
    ExportNodesToFile(&data, &nodes, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"导出数据成功.");
    excel::_Workbook book;
    ASSERT_EQ(book.Open(save.path.c_str()), excel::EWE_None);
    // Sheet rows and columns count from 1. Row 1 is the title, row 2 the column names and row 3
    // the first bar, so cell (4, 5) is the close of the second bar, 2.0.
    const excel::_Worksheet& sheet = *book.GetItem(1);
    EXPECT_EQ(std::wstring(sheet.GetText(1, 1).GetString()), L"代码600000");
    EXPECT_EQ(std::wstring(sheet.GetText(1, 3).GetString()), L"日线K线");
    EXPECT_EQ(std::wstring(sheet.GetText(2, 6).GetString()), L"成交量");
    EXPECT_EQ(std::wstring(sheet.GetText(3, 1).GetString()), L"2020/1/2") << "no weekday after the date";
    EXPECT_EQ(std::wstring(sheet.GetText(4, 1).GetString()), L"2020/1/3");
    ASSERT_NE(sheet.GetItem(4, 5), nullptr);
    EXPECT_TRUE(sheet.GetItem(4, 5)->bNumber);
    EXPECT_DOUBLE_EQ(sheet.GetItem(4, 5)->dValue, 2.0);
    EXPECT_DOUBLE_EQ(sheet.GetItem(3, 6)->dValue, 100.0);
}

TEST_F(NodeExportNoVolume, KLineOfAMarketWithoutVolumesHasNoVolumeColumns)
{
    Fill(3);
    data.m_eTimeIntervalFull = ENTIWeek;
    const std::vector<std::string> lines = Lines(1);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "\"代码600000\"\t\"测试银行\"\t\"周线K线\"");
    EXPECT_EQ(lines[1], "时间\t开盘价\t最高价\t最低价\t收盘价");
    // The week cycle leaves the weekday off the date, and the line ends with the close.
    EXPECT_EQ(lines[2], "\"2020/1/2\"\t\"1.00\"\t\"2.00\"\t\"0.50\"\t\"1.00\"");
}

TEST_F(NodeExport, IntradayAndTickChartsWriteEveryNode)
{
    for (long kind : {0L, 2L}) {
        SCOPED_TRACE(kind);
        Fill(1700, 60);  // more than either window: nothing is cut
        data.m_eTimeIntervalFull = ENTIMinute;
        // A K-line with this base cycle would be cut to 200 bars; here it must have no effect.
        data.m_eTimeIntervalCompare = ENTIDay;
        const std::vector<std::string> lines = Lines(kind);
        ASSERT_EQ(lines.size(), 2u + 1700u);
        EXPECT_EQ(lines[0], "\"代码600000\"\t\"测试银行\"");
        EXPECT_EQ(lines[1], "时间\t价格\t成交量");
        EXPECT_EQ(lines[2], "\"2020/1/2 15:00\"\t\"1.00\"\t\"100.00\"");
        // The price column is the close: the second bar shows 2.00 although its open is 1.00.
        EXPECT_EQ(lines[3], "\"2020/1/2 15:01\"\t\"2.00\"\t\"100.00\"");
    }
}

TEST_F(NodeExport, NothingForOtherChartsNoNodesOrNoMerchandise)
{
    Fill(5);
    // Not even the title line may be written for these kinds.
    for (long kind : {3L, 4L, 5L, 8L, -1L})
        EXPECT_TRUE(Lines(kind).empty()) << kind;
    Fill(0);
    EXPECT_TRUE(Lines(1).empty());
    // The bars are put back so that the null merchandise is the sole reason for the empty result.
    Fill(5);
    data.m_pMerchNode = nullptr;
    EXPECT_TRUE(Lines(0).empty());
}

TEST(NodeTimeText, ByCycleAndWeekdayCount)
{
    const int64_t thu = At(931, 0, 20200102).GetTime();  // a Thursday
    const int64_t sun = At(931, 0, 20200105).GetTime();
    const struct Case {
        int64_t time;
        E_NodeTimeInterval cycle;
        // Nonzero counts Sunday as 1, so Thursday is 5; zero counts Monday as 1, so Thursday is 4
        // and Sunday 7.
        unsigned long sundayFirst;
        const wchar_t* text;
    } cases[] = {
        {thu, ENTIMinute, 1, L"2020/1/2 9:31"},  {thu, ENTIMinute60, 0, L"2020/1/2 9:31"},
        {thu, ENTIMinuteUser, 1, L"2020/1/2 9:31"}, {thu, ENTIDay, 1, L"2020/1/2/5"},
        {thu, ENTIDay, 0, L"2020/1/2/4"},        {sun, ENTIDay, 1, L"2020/1/5/1"},
        {sun, ENTIDay, 0, L"2020/1/5/7"},        {thu, ENTIDayUser, 1, L"2020/1/2"},
        {thu, ENTIYear, 1, L"2020/1/2"},         {thu, ENTIMinute240, 1, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(FormatNodeTime(c.time, c.cycle, c.sundayFirst).GetString()), c.text)
            << int(c.cycle) << " " << c.sundayFirst;
    // Recording starts after the loop, so the one text expected belongs to the zero time.
    wsptest::ToastRecorder toasts;
    EXPECT_TRUE(FormatNodeTime(0, ENTIDay, 1).IsEmpty());
    ASSERT_EQ(toasts.texts.size(), 1u);
    EXPECT_EQ(toasts.texts[0], L"BUG!");
}

TEST_F(NodeExport, TheCommandProposesACleanNameAndSaysWhenThereIsNothing)
{
    // The slash and the colon must be gone from the proposed file name, which otherwise keeps the
    // characters in order.
    merch.m_MerchInfo.m_StrMerchCnName = L"测试/银行:A";
    const std::filesystem::path dir = TestFolder("node-export");
    Fill(3);
    data.m_eTimeIntervalFull = ENTIDay;
    {
        SaveAnswer save;
        wsptest::BoxRecorder boxes;
        save.path = WidePath(dir / "k.csv");
        EXPECT_EQ(ExportNodesToFile(&data, &nodes, 1), &data);
        ASSERT_EQ(save.proposed.size(), 1u);
        const std::wstring& name = save.proposed[0];
        EXPECT_EQ(name.rfind(L"测试银行A(600000)", 0), 0u) << wsptest::U8(name);
        // The last five characters are 秒 and the four of .csv. What stands between this ending and
        // the code is not compared.
        EXPECT_EQ(name.substr(name.size() - 5), L"秒.csv");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, L"导出数据成功.");
        const std::string text = CsvAsUtf8(ReadBytes(dir / "k.csv"));
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 3);
    }
    {
        SaveAnswer save;  // cancelled: nothing written, nothing said
        wsptest::BoxRecorder boxes;
        ExportNodesToFile(&data, &nodes, 1);
        EXPECT_EQ(save.shown, 1);
        EXPECT_TRUE(boxes.boxes.empty());
    }
    {
        SaveAnswer save;
        wsptest::BoxRecorder boxes;
        save.path = WidePath(dir / "none.csv");
        // The answer holds a usable path, so the absent file shows that the command wrote nothing
        // for this chart kind, not that the user cancelled.
        ExportNodesToFile(&data, &nodes, 4);
        EXPECT_FALSE(std::filesystem::exists(dir / "none.csv"));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, L"没有可导出的数据.");
    }
    SaveAnswer save;
    wsptest::BoxRecorder boxes;
    // Unlike a chart kind without lines, missing merchandise ends the command without a message.
    data.m_pMerchNode = nullptr;
    ExportNodesToFile(&data, &nodes, 1);
    EXPECT_EQ(save.shown, 0) << "no merchandise: no dialog at all";
    EXPECT_TRUE(boxes.boxes.empty());
}
