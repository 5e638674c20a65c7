// The live workbook's number texts give what the general formatter gives, over the values
// where formatting goes wrong: signs, halves, zeros, the nudge near 2.675, large and
// invalid values; and the cells built from them keep the sign rules of the sheet.
#include "export/SyncNumberText.h"

#include "commonlib/NumberFormat.h"
#include "ioview/export/IoViewSyncExcel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

const double kEdgeValues[] = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              0.5,
                              -0.5,
                              1.5,
                              2.5,
                              -2.5,
                              0.005,
                              -0.005,
                              0.015,
                              0.125,
                              -0.125,
                              2.675,
                              -2.675,
                              1.005,
                              10.235,
                              0.0049999,
                              -0.0049999,
                              0.00001,
                              -0.00001,
                              99.995,
                              -99.995,
                              12345.678,
                              1e4,
                              1e8,
                              123456789012.345,
                              -987654321098.765,
                              1e15,
                              -1e15,
                              8.9e15,
                              9.5e17,
                              8.99e18,
                              9.2e18,
                              -9.2e18,
                              1e20,
                              -1e25,
                              3.0e38,
                              double(FLT_MAX),
                              -double(FLT_MAX),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              double(10.25f),
                              double(-0.35f),
                              double(7.005f)};

std::wstring Wide(const CString& s) { return std::wstring(s.GetString(), size_t(s.GetLength())); }

TEST(SyncNumberText, PlainAndSymbolTextsAreTheGeneralFormattersOverEdgeValues)
{
    const int kDecimals[] = {-1, 0, 1, 2, 3, 4, 6, 10, 11};
    for (double v : kEdgeValues)
        for (int d : kDecimals)
            for (bool dash : {false, true}) {
                EXPECT_EQ(Wide(syncnum::PlainText(v, d, dash)), Wide(Float2String(v, d, false, dash, false)))
                    << v << " dec " << d << " dash " << dash;
                for (double ref : {0.0, 1.0, v, -v, 2.675, std::numeric_limits<double>::quiet_NaN()})
                    EXPECT_EQ(Wide(syncnum::SymbolText(v, ref, d, dash)),
                              Wide(Float2SymbolString(v, ref, d, false, dash, false, false)))
                        << v << " ref " << ref << " dec " << d << " dash " << dash;
            }
}

TEST(SyncNumberText, PricesAndVolumesOfAMarketAgreeWithTheGeneralFormatter)
{
    // Float prices of a tick grid and their differences, as the sheet formats them.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> ticks(-200000, 200000);
    std::uniform_int_distribution<int> decimals(0, 4);
    for (int i = 0; i < 20000; ++i) {
        const double price = double(float(ticks(random)) * 0.005f);
        const double ref = double(float(ticks(random)) * 0.01f);
        const int d = decimals(random);
        ASSERT_EQ(Wide(syncnum::PlainText(price, d, true)), Wide(Float2String(price, d, false, true, false)))
            << price << " dec " << d;
        ASSERT_EQ(Wide(syncnum::SymbolText(price - ref, 0, d, true)),
                  Wide(Float2SymbolString(price - ref, 0, d, false, true, false, false)))
            << price - ref << " dec " << d;
        const double volume = double(float(ticks(random)) * 1234.5f);
        ASSERT_EQ(Wide(syncnum::PlainText(volume, 0, true)), Wide(Float2String(volume, 0, false, true, false)))
            << volume;
    }
}

TEST(SyncNumberText, IntegersAsPercentD)
{
    const long long kValues[] = {0, 1, -1, 9, 10, 501, -501, 2147483647LL, -2147483648LL,
                                 std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min()};
    for (long long v : kValues) {
        wchar_t buf[syncnum::kTextRoom];
        CString expected;
        expected.Format(L"%lld", v);
        EXPECT_EQ(std::wstring(buf, size_t(syncnum::Integer(v, buf))), Wide(expected)) << v;
    }
}

// The sheet's sign rule as the symbol text gives it: a mark then the number, a number with its
// own minus keeping it alone; price columns lose the sign, signed columns keep a minus.
std::wstring ReferenceSym(double v, double ref, int dec)
{
    CString Str = Float2SymbolString(v, ref, dec, false, true, false, false);
    const int iMark = GetSymbolStringMark(Str);
    CString StrBody = StripSymbolStringMark(Str);
    if (iMark > 0)
        return Wide(StrBody.Left(1) == L"+" ? StrBody : L"+" + StrBody);
    if (iMark < 0)
        return Wide(StrBody.Left(1) == L"-" ? StrBody : L"-" + StrBody);
    return Wide(L" " + StrBody);
}

TEST(SyncNumberText, SheetCellsKeepTheSignRulesOfTheSymbolText)
{
    struct Case {
        float fNew, fPrevClose;
        int iDecimals;
    } cases[] = {{10.25f, 10.00f, 2}, {9.75f, 10.00f, 2}, {10.00f, 10.00f, 2}, {0.f, 10.00f, 2},
                 {10.004f, 10.00f, 2}, {9.995f, 10.00f, 2}, {1234.5f, 1000.f, 0}, {0.001f, 0.002f, 3},
                 {-0.12f, 0.f, 2}, {5.f, 0.f, 3}};
    for (const Case& c : cases) {
        T_SyncRowSource S;
        S.m_Price.m_fPriceNew = c.fNew;
        S.m_Price.m_fPricePrevClose = c.fPrevClose;
        S.m_iDecimals = c.iDecimals;
        const double R = c.fPrevClose;
        // What the colour rule leaves of a coloured column's text: a price column loses any
        // mark, a signed one only a plus.
        auto stripped = [](std::wstring s, bool bPrice) {
            if (s.size() > 1 && (s[0] == L'+' || (bPrice && (s[0] == L' ' || s[0] == L'-'))))
                s.erase(0, s.find_first_not_of(L" +-"));
            return s;
        };
        // Column 6 is a price column (sign stripped), column 14 a signed one (minus kept).
        EXPECT_EQ(Wide(CIoViewSyncExcel::MakeCell(6, S, 0).m_StrText), stripped(ReferenceSym(c.fNew, R, c.iDecimals), true))
            << c.fNew << " / " << c.fPrevClose;
        EXPECT_EQ(Wide(CIoViewSyncExcel::MakeCell(14, S, 0).m_StrText),
                  stripped(ReferenceSym(double(c.fNew) - R, 0, c.iDecimals), false))
            << c.fNew << " / " << c.fPrevClose;
        EXPECT_EQ(Wide(CIoViewSyncExcel::MakeCell(17, S, 0).m_StrText), ReferenceSym(0, 1, c.iDecimals))
            << "a column without colour keeps its mark";
    }
}

}  // namespace
