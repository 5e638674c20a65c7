// The futures report's cell rules without a market: the highlight of a changed cell for five
// ticks, the month codes the totals count, and the cell texts of a hand-made contract.
#include "ioview/hk/IoViewHKFuturesReport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const CMerch* const kOne = reinterpret_cast<const CMerch*>(0x10);

}  // namespace

TEST(HkFuturesCells, AChangedCellIsHighlightedForFiveTicks)
{
    CCellChangeFlash flash;
    flash.SetColumnSteps(6, 5);
    // Texts the grid asks with, tick by tick; whether the highlight runs at each.
    struct Step {
        const wchar_t* text;
        bool running;
        int ticksAfter;  // timer ticks before the next ask
    };
    const Step steps[] = {
        {L"10.5", false, 1},  // the first value never flashes
        {L"10.6", true, 4},   // changed: five ticks
        {L"10.6", true, 1},   // still within them
        {L"10.6", false, 0},  // five ticks passed
        {L"10.7", true, 3},   // changed again
        {L"10.8", true, 4},   // changed within: the five ticks start again
        {L"10.8", true, 1},
        {L"10.8", false, 0},
    };
    int redraws = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(flash.CheckCell(kOne, 6, steps[i].text, 3), steps[i].running);
        for (int t = 0; t < steps[i].ticksAfter; ++t)
            flash.Step([&](int type, int row) {
                EXPECT_EQ(type, 6);
                EXPECT_EQ(row, 3);
                ++redraws;
            });
    }
    EXPECT_GT(redraws, 0);
    // A column without steps never flashes.
    EXPECT_FALSE(flash.CheckCell(kOne, 11, L"1", 3));
    EXPECT_FALSE(flash.CheckCell(kOne, 11, L"2", 3));
    // Steps taken away drop the column's items.
    flash.SetColumnSteps(6, 0);
    EXPECT_FALSE(flash.CheckCell(kOne, 6, L"11", 3));
}

TEST(HkFuturesCells, MonthCodesEndWithAMonthLetter)
{
    struct Case {
        const wchar_t* code;
        bool month;
    };
    const Case cases[] = {{L"HSI6Z", true}, {L"HHI7F", true}, {L"MHI7H", true}, {L"HSI7M", true},
                          {L"HSI888", false}, {L"HSI6A", false}, {L"HSI6z", false}, {L"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsFuturesMonthCode(c.code), c.month) << CStringA(c.code).GetString();
}
