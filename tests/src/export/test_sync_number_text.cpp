// The live workbook's number texts give what the general formatter gives, over the values
// where formatting goes wrong: signs, halves, zeros, the nudge near 2.675, large and
// invalid values; and the cells built from them keep the sign rules of the sheet.
#include "export/SyncNumberText.h"

#include "commonlib/NumberFormat.h"
#include "ioview/export/IoViewSyncExcel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

// Both zeros are listed because -0.0 == 0.0, while a formatter that looks at the sign bit can
// still treat them apart. 2.675 has no exact binary form and is stored slightly below, so plain
// rounding to two decimals would give 2.67. 9.2e18 lies just under the limit of a signed 64-bit
// integer (about 9.223e18) and 1e20 lies past it. The last three are floats widened to double:
// 10.25f is exact, -0.35f and 7.005f carry float error.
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

// The length is passed along, so a stray null inside a text would count as a difference and not
// cut the comparison short.
std::wstring Wide(const CString& s) { return std::wstring(s.GetString(), size_t(s.GetLength())); }

// Each value runs through nine decimal counts and both dash settings, giving 18 plain comparisons
// and, with six references each, 108 symbol comparisons. EXPECT lets the run go on, so one pass
// lists every combination that differs.
TEST(SyncNumberText, PlainAndSymbolTextsAreTheGeneralFormattersOverEdgeValues)
{
    const int kDecimals[] = {-1, 0, 1, 2, 3, 4, 6, 10, 11};
    for (double v : kEdgeValues)
        for (int d : kDecimals)
            for (bool dash : {false, true}) {
                // The two false arguments stay fixed, so the equality holds for that mode of
                // Float2String only; dash is the one flag that PlainText takes over.
                EXPECT_EQ(Wide(syncnum::PlainText(v, d, dash)), Wide(Float2String(v, d, false, dash, false)))
                    << v << " dec " << d << " dash " << dash;
                // The list is rebuilt for each v because it holds v and -v: an equal reference and
                // one mirrored around zero. A NaN reference makes every ordered comparison false,
                // and both formatters have to end in the same branch then.
                for (double ref : {0.0, 1.0, v, -v, 2.675, std::numeric_limits<double>::quiet_NaN()})
                    EXPECT_EQ(Wide(syncnum::SymbolText(v, ref, d, dash)),
                              Wide(Float2SymbolString(v, ref, d, false, dash, false, false)))
                        << v << " ref " << ref << " dec " << d << " dash " << dash;
            }
}

// The generator has a constant seed, so a failure comes back on the next run with the same
// library. ASSERT ends the test at the first mismatch, which keeps a broad fault from printing
// thousands of lines.
TEST(SyncNumberText, PricesAndVolumesOfAMarketAgreeWithTheGeneralFormatter)
{
    // Float prices of a tick grid and their differences, as the sheet formats them.
    std::mt19937 random(11);
    // Ticks run to 200000 either way, so prices stay within about 1000, references within about
    // 2000 and volumes within about 246.9 million, negative ones included.
    std::uniform_int_distribution<int> ticks(-200000, 200000);
    std::uniform_int_distribution<int> decimals(0, 4);
    for (int i = 0; i < 20000; ++i) {
        // The product is made in float and widened afterwards. 2001 ticks thus give the float
        // nearest to 10.005 and not the double nearest to it, and the extra digits can decide
        // which way a half rounds.
        const double price = double(float(ticks(random)) * 0.005f);
        const double ref = double(float(ticks(random)) * 0.01f);
        const int d = decimals(random);
        ASSERT_EQ(Wide(syncnum::PlainText(price, d, true)), Wide(Float2String(price, d, false, true, false)))
            << price << " dec " << d;
        // The subtraction is done in double on two widened floats, so it keeps the float error of
        // both. The difference is then marked against 0, not against the reference price.
        ASSERT_EQ(Wide(syncnum::SymbolText(price - ref, 0, d, true)),
                  Wide(Float2SymbolString(price - ref, 0, d, false, true, false, false)))
            << price - ref << " dec " << d;
        // An odd tick count gives a half at small sizes, such as 1 * 1234.5 = 1234.5, which zero
        // decimals must round. Above 16777216 a float no longer holds every whole number, so large
        // volumes arrive already rounded.
        const double volume = double(float(ticks(random)) * 1234.5f);
        ASSERT_EQ(Wide(syncnum::PlainText(volume, 0, true)), Wide(Float2String(volume, 0, false, true, false)))
            << volume;
    }
}

TEST(SyncNumberText, IntegersAsPercentD)
{
    // The smallest long long has no positive counterpart, so a conversion that negates first and
    // prints digits afterwards would overflow on it.
    const long long kValues[] = {0, 1, -1, 9, 10, 501, -501, 2147483647LL, -2147483648LL,
                                 std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min()};
    for (long long v : kValues) {
        // kTextRoom must hold the longest value, -9223372036854775808, which takes 20 characters.
        wchar_t buf[syncnum::kTextRoom];
        CString expected;
        expected.Format(L"%lld", v);
        // Integer returns the number of characters written, and the string is built from that
        // count, so the comparison doesn't depend on a terminating null.
        EXPECT_EQ(std::wstring(buf, size_t(syncnum::Integer(v, buf))), Wide(expected)) << v;
    }
}

// The sheet's sign rule as the symbol text gives it: a mark then the number, a number with its
// own minus keeping it alone; price columns lose the sign, signed columns keep a minus.
std::wstring ReferenceSym(double v, double ref, int dec)
{
    CString Str = Float2SymbolString(v, ref, dec, false, true, false, false);
    // The mark has to be read before the next step, since the stripped body no longer tells rise
    // from fall.
    const int iMark = GetSymbolStringMark(Str);
    CString StrBody = StripSymbolStringMark(Str);
    // A sign is put in front only where the body has none: with a positive mark "0.25" becomes
    // "+0.25", while "+0.25" stays as it is and doesn't turn into "++0.25".
    if (iMark > 0)
        return Wide(StrBody.Left(1) == L"+" ? StrBody : L"+" + StrBody);
    if (iMark < 0)
        return Wide(StrBody.Left(1) == L"-" ? StrBody : L"-" + StrBody);
    // Without a mark a space takes the place of the sign.
    return Wide(L" " + StrBody);
}

TEST(SyncNumberText, SheetCellsKeepTheSignRulesOfTheSymbolText)
{
    // The rows cover a rise, a fall, no change, a zero price and a zero previous close. 10.004
    // against 10.00 is a rise whose difference of 0.004 rounds to 0.00 at two decimals, so the
    // mark and the visible digits disagree.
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
            // A text of one character is kept even if it is a mark. Otherwise the whole leading
            // run of spaces and signs goes: "+0.25" becomes "0.25" in both kinds of column, while
            // "-0.25" and " 0.00" are cut only in a price column.
            if (s.size() > 1 && (s[0] == L'+' || (bPrice && (s[0] == L' ' || s[0] == L'-'))))
                s.erase(0, s.find_first_not_of(L" +-"));
            return s;
        };
        // Column 6 is a price column (sign stripped), column 14 a signed one (minus kept).
        EXPECT_EQ(Wide(CIoViewSyncExcel::MakeCell(6, S, 0).m_StrText), stripped(ReferenceSym(c.fNew, R, c.iDecimals), true))
            << c.fNew << " / " << c.fPrevClose;
        // The expected text marks the difference itself against 0, unlike column 6, where the
        // price is marked against the previous close.
        EXPECT_EQ(Wide(CIoViewSyncExcel::MakeCell(14, S, 0).m_StrText),
                  stripped(ReferenceSym(double(c.fNew) - R, 0, c.iDecimals), false))
            << c.fNew << " / " << c.fPrevClose;
        // The expected text is zero marked against 1, so it depends on the decimals alone and is
        // the same for every pair of prices.
        EXPECT_EQ(Wide(CIoViewSyncExcel::MakeCell(17, S, 0).m_StrText), ReferenceSym(0, 1, c.iDecimals))
            << "a column without colour keeps its mark";
    }
}

}  // namespace

namespace {

// A merchandise row of every kind of figure, so that each column has something to show.
T_SyncRowSource SyncFullRow(bool bFuture, bool bReportType0)
{
    // The row is handed the array itself with its length set apart, so static storage has to keep
    // it alive after the return. All rows share it; each call writes the same values again, so
    // rows made earlier see no change.
    static float s_afWords[40];
    // The words run from 1000 to 6343 in steps of 137 and no two are equal, so a column that read
    // the wrong word would show another figure.
    for (int k = 0; k < 40; ++k)
        s_afWords[k] = float(1000 + 137 * k);
    T_SyncRowSource S;
    S.m_iDecimals = 2;
    S.m_bFuture = bFuture;
    S.m_bMarketReportType0 = bReportType0;
    S.m_pafFinance = s_afWords;
    S.m_iFinanceWords = 40;
    S.m_bSignals = true;
    S.m_iSignal1 = 1;
    S.m_iSignal2 = 2;
    S.m_fRatio = 0.25f;
    CRealtimePrice& P = S.m_Price;
    // The time falls on a full minute. The "time" move below sets it 61 seconds later, so both the
    // minute and the second change.
    P.m_TimeCurrent = CMsTime(CGmtTime(1717378260));
    P.m_fPriceNew = 10.30f;
    P.m_fPriceOpen = 9.90f;
    P.m_fPriceHigh = 10.50f;
    P.m_fPriceLow = 9.80f;
    P.m_fPriceAvg = 10.10f;
    P.m_fPricePrevClose = 10.00f;
    P.m_fPricePrevAvg = 10.05f;
    P.m_fVolumeCur = 300;
    P.m_fVolumeTotal = 123400;
    P.m_fAmountTotal = 1.25e6f;
    // The two sides add up to the total volume set above: 60000 + 63400 = 123400.
    P.m_fBuyVolume = 60000;
    P.m_fSellVolume = 63400;
    P.m_fHoldPrev = 5000;
    P.m_fHoldCur = 20;
    P.m_fHoldTotal = 5100;
    P.m_fVolumeRate = 1.2f;
    P.m_fRiseRate = 0.5f;
    P.m_fTradeRate = 2.5f;
    P.m_fPeRate = 15.5f;
    P.m_fCapticalFlow = -2500;
    P.m_iSeason = 2;
    // Bids step down from 10.29 and asks step up from 10.31, around the new price of 10.30.
    // Volumes differ by level too, so no two levels look alike.
    for (int i = 0; i < kRealtimeLevels; ++i) {
        P.m_astBuyPrices[i] = {10.29f - 0.01f * float(i), 100.f + float(i), 0};
        P.m_astSellPrices[i] = {10.31f + 0.01f * float(i), 200.f + float(i), 0};
    }
    return S;
}

// Every price field moved alone: where a column's cell comes out different, the column counts
// as changed (an unforced write that skipped it would leave the sheet behind the market).
TEST(SyncColumnInputs, EveryFieldThatMovesACellMakesItsColumnChange)
{
    // Each entry changes one field of a copied price. The price steps of 0.07 are wide enough to
    // show at the row's two decimals; a smaller step could vanish in rounding and leave the column
    // untested. The low moves down, so it stays below the other prices.
    std::vector<std::pair<const char*, std::function<void(CRealtimePrice&)>>> moves = {
        {"time", [](CRealtimePrice& p) { p.m_TimeCurrent = CMsTime(CGmtTime(1717378321)); }},
        {"new", [](CRealtimePrice& p) { p.m_fPriceNew += 0.07f; }},
        {"open", [](CRealtimePrice& p) { p.m_fPriceOpen += 0.07f; }},
        {"high", [](CRealtimePrice& p) { p.m_fPriceHigh += 0.07f; }},
        {"low", [](CRealtimePrice& p) { p.m_fPriceLow -= 0.07f; }},
        {"avg", [](CRealtimePrice& p) { p.m_fPriceAvg += 0.07f; }},
        {"prev close", [](CRealtimePrice& p) { p.m_fPricePrevClose += 0.07f; }},
        {"prev settle", [](CRealtimePrice& p) { p.m_fPricePrevAvg += 0.07f; }},
        {"volume", [](CRealtimePrice& p) { p.m_fVolumeCur += 7; }},
        {"volume total", [](CRealtimePrice& p) { p.m_fVolumeTotal += 700; }},
        {"amount", [](CRealtimePrice& p) { p.m_fAmountTotal += 7000; }},
        {"outer", [](CRealtimePrice& p) { p.m_fBuyVolume += 700; }},
        {"inner", [](CRealtimePrice& p) { p.m_fSellVolume += 700; }},
        {"hold prev", [](CRealtimePrice& p) { p.m_fHoldPrev += 70; }},
        {"hold cur", [](CRealtimePrice& p) { p.m_fHoldCur += 7; }},
        {"hold total", [](CRealtimePrice& p) { p.m_fHoldTotal += 70; }},
        {"volume rate", [](CRealtimePrice& p) { p.m_fVolumeRate += 0.7f; }},
        {"rise rate", [](CRealtimePrice& p) { p.m_fRiseRate += 0.7f; }},
        {"trade rate", [](CRealtimePrice& p) { p.m_fTradeRate += 0.7f; }},
        {"pe", [](CRealtimePrice& p) { p.m_fPeRate += 0.7f; }},
        {"flow", [](CRealtimePrice& p) { p.m_fCapticalFlow += 700; }},
        {"season", [](CRealtimePrice& p) { p.m_iSeason = 3; }},
    };
    // The lambdas run after this loop has ended, so they capture i by value. The names carry no
    // level, and a failure message doesn't tell which level moved.
    for (int i = 0; i < kRealtimeLevels; ++i) {
        moves.push_back({"bid price", [i](CRealtimePrice& p) { p.m_astBuyPrices[i].m_fPrice += 0.07f; }});
        moves.push_back({"ask price", [i](CRealtimePrice& p) { p.m_astSellPrices[i].m_fPrice += 0.07f; }});
        moves.push_back({"bid volume", [i](CRealtimePrice& p) { p.m_astBuyPrices[i].m_fVolume += 70; }});
        moves.push_back({"ask volume", [i](CRealtimePrice& p) { p.m_astSellPrices[i].m_fVolume += 70; }});
    }
    int iMoved = 0;
    for (bool bFuture : {false, true})
        for (bool bType0 : {false, true}) {
            const T_SyncRowSource Old = SyncFullRow(bFuture, bType0);
            for (int iType = 0; iType <= 130; ++iType)
                for (const auto& [name, move] : moves) {
                    // Every move starts from a fresh copy of the base row, so moves never add up
                    // and a difference belongs to one field alone.
                    T_SyncRowSource New = Old;
                    move(New.m_Price);
                    const T_SyncCellValue a = CIoViewSyncExcel::MakeCell(iType, Old, 4);
                    const T_SyncCellValue b = CIoViewSyncExcel::MakeCell(iType, New, 4);
                    // The colour value counts only where a cell has its colour flag set. Testing
                    // the flag of a is enough, because unequal flags have already made the cells
                    // differ one step earlier.
                    const bool bDiffers = a.m_StrText != b.m_StrText || a.m_dwColorFlag != b.m_dwColorFlag ||
                                          (a.m_dwColorFlag && a.m_dwColor != b.m_dwColor);
                    iMoved += bDiffers;
                    // The check goes one way. ColumnMayChange may report a column whose cell came
                    // out the same, which costs a needless write; the opposite would leave an old
                    // figure standing.
                    if (bDiffers) {
                        EXPECT_TRUE(CIoViewSyncExcel::ColumnMayChange(iType, Old.m_Price, New.m_Price))
                            << "column " << iType << " moved by " << name << (bFuture ? " (futures)" : "")
                            << (bType0 ? " (report type 0)" : "");
                    }
                }
        }
    // Without this bound the test would also pass if no move changed any cell. The count goes up
    // once per combination of row kind, column and move, not once per column.
    EXPECT_GT(iMoved, 200) << "the moves reach the columns";
}

}  // namespace
