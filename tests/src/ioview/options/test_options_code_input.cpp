// The options view's code text: the futures month letters, a code taken apart (product,
// weekly suffix, month letter, year digit), a code completed with the market's current
// month, and the security kinds read as call or put.
#include "ioview/options/IoViewOptionsReport.h"

#include "export/export_test_support.h"

#include <gtest/gtest.h>

using namespace exporttest;

namespace {

using View = CIoViewOptionsReport;

TEST(OptionsCodeText, MonthLettersBothWays)
{
    const wchar_t kLetters[] = L"FGHJKMNQUVXZ";
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(View::MonthToFuturesLetter(m), kLetters[m - 1]) << m;
        EXPECT_EQ(View::FuturesLetterToMonth(kLetters[m - 1]), m) << m;
    }
    for (int m : {0, 13, -1})
        EXPECT_EQ(View::MonthToFuturesLetter(m), 0) << m;
    // Letters that are no month, a lower-case month letter and the end of a text.
    for (wchar_t c : {L'A', L'I', L'L', L'W', L'v', L'0', wchar_t(0)})
        EXPECT_EQ(View::FuturesLetterToMonth(c), 0) << int(c);
}

TEST(OptionsCodeText, DigitsAndCallPutKinds)
{
    int v = -1;
    EXPECT_TRUE(View::DigitCharValue(L'0', v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(View::DigitCharValue(L'9', v));
    EXPECT_EQ(v, 9);
    EXPECT_FALSE(View::DigitCharValue(L'V', v));
    EXPECT_EQ(v, 0);

    const struct {
        const wchar_t* kind;
        int expected;
    } kCases[] = {{L"6", 1}, {L"22", 1}, {L"7", 2}, {L"23", 2}, {L"8", 0}, {L"0", 0}, {L"", 0}, {L"call", 0}};
    for (const auto& c : kCases)
        EXPECT_EQ(View::ParseCallPutKind(c.kind), c.expected) << c.kind;
}

TEST(OptionsCodeText, ParseTakesACodeApart)
{
    const struct {
        const wchar_t* text;
        const wchar_t* product;
        const wchar_t* weekly;
        wchar_t month;
        wchar_t year;
    } kCases[] = {
        {L"HSIV4", L"HSI", L"", L'V', L'4'},
        {L".HSIV4", L"HSI", L"", L'V', L'4'},       // the leading dot is ignored
        {L"HSIZ6W02", L"HSI", L"W02", L'Z', L'6'},  // weekly
        {L"MCHIZ6", L"MCHI", L"", L'Z', L'6'},      // six characters: a 4-letter product
        {L"HSIV", L"HSI", L"", L'V', 0},            // one letter left: the month only
        {L"HSI", L"HSI", L"", 0, 0},
        {L"HSIA4", L"HSI", L"", 0, 0},              // A is no month
        {L"HSIVX", L"HSI", L"", 0, 0},              // two left but no year digit: no month
        {L"HSI4V", L"HSI", L"", 0, 0},
        {L"HS", L"", L"", 0, 0},
        {L"HSIW0X", L"HSIW", L"", 0, 0},            // no weekly suffix: it needs two digits
        {L"", L"", L"", 0, 0},
    };
    for (const auto& c : kCases) {
        T_OptionCodeParts parts;
        parts.m_StrProductCode = L"old";
        parts.m_cMonth = L'Q';
        View::ParseOptionCode(c.text, parts);
        EXPECT_EQ(std::wstring(parts.m_StrProductCode.GetString()), c.product) << c.text;
        EXPECT_EQ(std::wstring(parts.m_StrWeekly.GetString()), c.weekly) << c.text;
        EXPECT_EQ(parts.m_cMonth, c.month) << c.text;
        EXPECT_EQ(parts.m_cYear, c.year) << c.text;
    }
}

// A view on a center manager whose market clock stands still at a chosen moment.
class OptionsCodeClock : public ::testing::Test {
protected:
    void StartAt(const CGmtTime& t)
    {
        T_CenterConfig c;
        c.m_uSeed = 5;
        c.m_bManualClock = true;
        c.m_iStartTime = t.GetTime();
        const std::filesystem::path dir = TestFolder("options-code");
        c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
        c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
        center = CreateCenterManager(c);
        ASSERT_NE(center, nullptr);
        view.SetCenterManager(center);
    }
    void TearDown() override
    {
        view.SetCenterManager(nullptr);
        pt::Pump();
        if (center)
            center->Release();
    }
    std::wstring Normalized(const wchar_t* text)
    {
        CString s = text;
        view.NormalizeInputCode(s);
        return s.GetString();
    }

    CWinApp app{L"vexatest"};
    CAbsCenterManager* center = nullptr;
    View view;
};

TEST_F(OptionsCodeClock, CompletionUsesTheCurrentMonth)
{
    StartAt(GmtTimeFromMarketTime(2026, 12, 17, 14, 40));  // December 2026: Z and 6
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } kCases[] = {
        {L"HSI", L"HSIZ6"},           // product only: this month
        {L"HS", L"HS"},               // two characters stay
        {L"", L""},
        {L"HSIV4", L"HSIV4"},         // product, month and year: unchanged
        {L"HSIV", L"HSIVZ6"},         // four characters: the last-two test needs five
        {L"HSIVX", L"HSIZ6"},         // a month letter before the end: replaced by this month
        {L"MCHIV", L"MCHIV6"},        // a month letter at the end: the year digit follows
        {L"HSIZ6W02", L"HSIZ6W02"},   // weekly code: the suffix stays at the end
        {L"HSIXXW02", L"HSIZ6W02"},
        {L"HHIW02", L"HHIW02Z6"},     // the suffix counts only past seven characters
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Normalized(c.text), c.expected) << c.text;
}

TEST_F(OptionsCodeClock, TheMonthIsTheMarketsNotUtcs)
{
    // 00:30 on New Year's Day in Hong Kong is still December in UTC.
    StartAt(GmtTimeFromMarketTime(2027, 1, 1, 0, 30));
    EXPECT_EQ(Normalized(L"HSI"), L"HSIF7");
    EXPECT_EQ(Normalized(L"HSIVX"), L"HSIF7");
    EXPECT_EQ(Normalized(L"MCHIV"), L"MCHIV7");
}

}  // namespace
