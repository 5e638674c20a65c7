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
    tick.m_dwFlag = 0x0141;  // a deal-type mark and a nature byte
    T_TimeSaleTick row;
    row.m_fHoldPrev = 5;
    row.m_fPricePrev = 3.4f;
    row.m_TimePrev = CMsTime(CGmtTime(1717379990), 0);
    row.m_StrNature = L"x";
    row.AssignTick(tick);
    EXPECT_EQ(row.m_TimeCurrent, tick.m_TimeCurrent);
    EXPECT_EQ(row.m_fPrice, 3.5f);
    EXPECT_EQ(row.m_fVolume, 20.f);
    EXPECT_EQ(row.m_fHold, 900.f);
    EXPECT_EQ(row.m_eTradeKind, uint32_t(ETKBuy));
    EXPECT_EQ(row.m_dwFlag, 0x0141u);
    EXPECT_EQ(row.m_fHoldPrev, 0.f);
    EXPECT_EQ(row.m_fPricePrev, 0.f);
    EXPECT_EQ(row.m_TimePrev, CMsTime());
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
        // An unchanged open interest without volume is a change of hands, not both opening.
        {100, 100, 0, ETKBuy, "多换"},
        {100, 100, 0, ETKSell, "空换"},
        {100, 100, 0, ETKUnknown, "-"},
        // A fall larger than the volume is still a close.
        {80, 100, 10, ETKBuy, "空平"},
        {80, 100, 10, ETKSell, "多平"},
        {80, 100, 10, ETKUnknown, "-"},
        {90, 100, 10, ETKUnknown, "双平"},
        {110, 100, 10, ETKUnknown, "双开"},
    };
    for (const Case& c : cases) {
        // The query view's row follows the same rule.
        T_TimeSaleTickLite lite;
        lite.m_fHold = c.hold;
        lite.m_fHoldPrev = c.holdPrev;
        lite.m_fVolume = c.volume;
        lite.m_eTradeKind = c.kind;
        lite.CalcNature();
        EXPECT_EQ(Utf8(lite.m_StrNature), c.nature) << "lite " << c.hold << " " << c.holdPrev << " " << c.kind;
        T_TimeSaleTick row;
        row.m_fHold = c.hold;
        row.m_fHoldPrev = c.holdPrev;
        row.m_fVolume = c.volume;
        row.m_eTradeKind = c.kind;
        row.CalcNature();
        EXPECT_EQ(Utf8(row.m_StrNature), c.nature) << c.hold << " " << c.holdPrev << " " << c.kind;
    }
}
