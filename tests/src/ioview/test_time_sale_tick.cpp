// The time-and-sales row: what a deal copies and the deal nature from the change of open
// interest against the volume and the active side.
#include "ioview/panels/TimeSaleTick.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf8(const CString& s) { return std::string(CW2A(s, CP_UTF8)); }

}  // namespace

TEST(TimeSaleTick, AssignCopiesTheDealAndClearsThePrevious)
{
    CTick tick;
    tick.m_TimeCurrent = CMsTime(CGmtTime(1717380000), 250);
    tick.m_fPrice = 3.5f;
    tick.m_fVolume = 20;
    tick.m_fHold = 900;
    tick.m_eTradeKind = ETKBuy;
    T_TimeSaleTick row;
    row.m_fHoldPrev = 5;
    row.m_StrNature = L"x";
    row.AssignTick(tick);
    EXPECT_EQ(row.m_TimeCurrent, tick.m_TimeCurrent);
    EXPECT_EQ(row.m_fPrice, 3.5f);
    EXPECT_EQ(row.m_fVolume, 20.f);
    EXPECT_EQ(row.m_fHold, 900.f);
    EXPECT_EQ(row.m_eTradeKind, uint32_t(ETKBuy));
    EXPECT_EQ(row.m_fHoldPrev, 0.f);
    EXPECT_EQ(Utf8(row.m_StrNature), "-");
}

TEST(TimeSaleTick, TheNatureFollowsTheChangeOfOpenInterest)
{
    struct Case {
        float hold, holdPrev, volume;
        E_TradeKind kind;
        const char* nature;
    } cases[] = {
        {110, 100, 10, ETKBuy, "双开"},   // the change equals the volume
        {90, 100, 10, ETKSell, "双平"},   // minus the volume
        {104, 100, 10, ETKBuy, "多开"},
        {104, 100, 10, ETKSell, "空开"},
        {96, 100, 10, ETKBuy, "空平"},
        {96, 100, 10, ETKSell, "多平"},
        {100, 100, 10, ETKBuy, "多换"},
        {100, 100, 10, ETKSell, "空换"},
        {100, 100, 10, ETKUnknown, "-"},
        {130, 100, 10, ETKBuy, "-"},      // more than the volume
        {104, 100, 10, ETKUnknown, "-"},
    };
    for (const Case& c : cases) {
        T_TimeSaleTick row;
        row.m_fHold = c.hold;
        row.m_fHoldPrev = c.holdPrev;
        row.m_fVolume = c.volume;
        row.m_eTradeKind = c.kind;
        row.CalcNature();
        EXPECT_EQ(Utf8(row.m_StrNature), c.nature) << c.hold << " " << c.holdPrev << " " << c.kind;
    }
}
