// The stored day bars read back from the offline download's files: the newest bars from the
// file's tail, older ends and short files from the whole file, and names that cannot be files.
#include "stores/LocalKLineSource.h"

#include "platform_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

int DateOf(const CGmtTime& t) { return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay(); }

// Weekdays from 2019-01-02 on, close = the bar's index.
void WriteDays(const std::filesystem::path& file, int n)
{
    std::ofstream out(file);
    out << "date,open,high,low,close,volume,amount\n";
    CGmtTime t(2019, 1, 2, 0, 0, 0);
    for (int i = 0; i < n; t += CGmtTimeSpan(1, 0, 0, 0)) {
        const int wd = CTime(t.GetTime()).GetDayOfWeek();
        if (wd == 1 || wd == 7)
            continue;
        char line[128];
        std::snprintf(line, sizeof line, "%d,%d.000,%d.500,%d.000,%d.000,%d,%d\n", DateOf(t), i, i, i, i, 1000 + i,
                      (1000 + i) * 10);
        out << line;
        ++i;
    }
}

}  // namespace

TEST(LocalKLineSource, BarsUpToAnEndDay)
{
    const std::filesystem::path dir = platform::test::OutputPath("local-kline/day");
    std::filesystem::create_directories(dir);
    WriteDays(dir / "1_600000.csv", 1800);  // about seven years
    WriteDays(dir / "1_600001.csv", 3);
    CLocalKLineSource source(CString(dir.string().c_str()));
    struct Case {
        const wchar_t* code;
        CGmtTime end;
        int count;
        int bars;       // how many come back
        float lastClose;
    } cases[] = {
        {L"600000", CGmtTime(2030, 1, 1, 0, 0, 0), -40, 40, 1799},  // the tail
        {L"600000", CGmtTime(2019, 1, 4, 5, 0, 0), -40, 3, 2},      // an end before the tail
        {L"600000", CGmtTime(2019, 1, 14, 0, 0, 0), -2, 2, 8},
        {L"600000", CGmtTime(2030, 1, 1, 0, 0, 0), 0, 1800, 1799},  // all of it
        {L"600001", CGmtTime(2030, 1, 1, 0, 0, 0), -40, 3, 2},      // a short file
        {L"600002", CGmtTime(2030, 1, 1, 0, 0, 0), -40, 0, 0},      // none stored
        {L"../x", CGmtTime(2030, 1, 1, 0, 0, 0), -40, 0, 0},        // not a file name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CStringA(c.code).GetString() << " " << c.count << " " << DateOf(c.end));
        CKLineArray a;
        EXPECT_EQ(source.ReadKLines(1, c.code, 1, 2, c.end, c.count, a), c.bars > 0);
        ASSERT_EQ(a.GetSize(), c.bars);
        if (c.bars) {
            EXPECT_EQ(a[a.GetSize() - 1].m_fPriceClose, c.lastClose);
            EXPECT_EQ(a[a.GetSize() - 1].m_fVolume, 1000 + c.lastClose);
            for (INT_PTR i = 1; i < a.GetSize(); ++i)
                EXPECT_LT(a[i - 1].m_TimeCurrent, a[i].m_TimeCurrent);
        }
    }
    CString path;
    EXPECT_FALSE(source.GetDataFilePath(1, 1, L"600000", path));  // no market data folder given
    CLocalKLineSource withData(CString(dir.string().c_str()), L"/data/");
    EXPECT_TRUE(withData.GetDataFilePath(1, 1, L"600000", path));
    EXPECT_EQ(path, CString(L"/data/finance/1_600000.fin"));
    EXPECT_FALSE(withData.GetDataFilePath(1, 1, L"a/b", path));
    EXPECT_FALSE(withData.GetDataFilePath(2, 1, L"600000", path));
}
