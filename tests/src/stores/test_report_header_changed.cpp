// Which pushed fields make a quote-list column repaint: every column type against every
// single field bit, so a column that misses its field or follows a foreign one shows up.
#include "afx.h"
#include "ioview/hk/FieldMaskBit.h"
#include "stores/ReportHeaderChanged.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Bits repaints on the listed fields only, Always on any mask that is given, even an empty one,
// and Never on no field at all.
enum class Rule { Bits, Always, Never };

// Columns with the same behaviour share a row. The rule defaults to Bits, so most rows need only
// types and fields; for the other two rules the field set stays empty and is not looked at.
struct Row {
    std::vector<int> types;
    std::set<int> bits;  // the fields that repaint the column (Rule::Bits)
    Rule rule = Rule::Bits;
};

// The field-mask table, written out from the columns' meaning (non-futures rows).
const std::vector<Row>& Table()
{
    // Built once and returned by reference. A column type may stand in one row only, since two
    // rows with different fields would demand opposite results for the same bit. Example: {14, 15}
    // with {1, 7, 8} means both columns repaint on each of these three bits and on no other.
    static const std::vector<Row> rows = {
        {{3}, {7}},
        {{4}, {}, Rule::Never},
        {{5}, {2}},
        {{6}, {1}},
        {{7}, {5, 6}},
        {{8}, {3}},
        {{9}, {4}},
        {{10}, {9}},
        {{11}, {10}},
        {{12}, {11}},
        {{13}, {14}},
        {{14, 15}, {1, 7, 8}},
        {{16}, {3, 4, 7, 8}},
        {{17}, {15}},
        {{18, 33, 121}, {}, Rule::Always},
        {{24}, {48, 49, 50, 51, 52, 84, 85, 86, 87, 88}},
        {{25}, {26}},
        {{26}, {24}},
        {{27}, {23}},
        {{28}, {34, 36}},
        {{29}, {35, 72}},
        {{30}, {48}},
        {{31}, {84}},
        {{32}, {12, 14}},
        {{34, 124}, {34, 35, 36, 72}},
        {{35, 89}, {16, 17}},
        {{36}, {18, 1}},
        {{37}, {19, 1}},
        {{38}, {20, 1}},
        {{39}, {21, 1}},
        {{40}, {22, 1}},
        {{65, 66}, {10, 12, 14}},
        {{67, 68}, {9, 13}},
        {{69}, {13}},
        {{70}, {16}},
        {{71}, {17}},
        {{75}, {25}},
        {{88}, {1, 7}},
        {{90}, {76}},
        {{91}, {75}},
        {{92}, {74}},
        {{93}, {73}},
        {{94}, {72}},
        {{95}, {88}},
        {{96}, {87}},
        {{97}, {86}},
        {{98}, {85}},
        {{99}, {84}},
        {{100}, {40}},
        {{101}, {39}},
        {{102}, {38}},
        {{103}, {37}},
        {{104}, {36}},
        {{105}, {52}},
        {{106}, {51}},
        {{107}, {50}},
        {{108}, {49}},
        {{109}, {48}},
        {{119}, {33}},
        {{120}, {32}},
        {{122}, {1}},
    };
    return rows;
}

// Relies on a new flag starting with no bit set, so that the mask carries exactly one field.
T_QuotePushFlag OneBit(int n)
{
    T_QuotePushFlag flag;
    flag.SetBit(n);
    return flag;
}

// Takes a plain int so that the tests can also pass values outside the enumeration, such as -1.
bool Changed(int type, bool bFuture, const T_QuotePushFlag* pMask)
{
    return IsReportHeaderChanged(CReportScheme::E_ReportHeader(type), bFuture, pMask);
}

} // namespace

TEST(ReportHeaderChanged, EveryColumnFollowsExactlyItsFields)
{
    for (const Row& row : Table()) {
        for (int type : row.types) {
            // Each bit is tried alone, so a wrong field cannot hide behind a right one. For column
            // 16, bit 7 must repaint and bit 5 must not.
            for (int n = 0; n < EQPFCount; ++n) {
                const T_QuotePushFlag flag = OneBit(n);
                const bool expected = row.rule == Rule::Always || (row.rule == Rule::Bits && row.bits.count(n) > 0);
                EXPECT_EQ(expected, Changed(type, false, &flag)) << "type " << type << " bit " << n;
            }
        }
    }
}

TEST(ReportHeaderChanged, ColumnsOutsideTheTableNeverRepaint)
{
    std::set<int> listed;
    for (const Row& row : Table())
        listed.insert(row.types.begin(), row.types.end());
    // With every field set, a column that still does not repaint follows no field at all, so one
    // call per column is enough.
    T_QuotePushFlag all;
    for (int n = 0; n < EQPFCount; ++n)
        all.SetBit(n);
    // Starts at -1 to include a value below the first column. Column 4 is skipped although it
    // never repaints here, because it is listed in the table.
    for (int type = -1; type < CReportScheme::ERHCount; ++type) {
        if (listed.count(type))
            continue;
        EXPECT_FALSE(Changed(type, false, &all)) << "type " << type;
        EXPECT_FALSE(Changed(type, true, &all)) << "type " << type;
    }
}

TEST(ReportHeaderChanged, PrevBalanceFollowsItsFieldOnlyForFutures)
{
    for (int n = 0; n < EQPFCount; ++n) {
        const T_QuotePushFlag flag = OneBit(n);
        // Bit 8 repaints column 4 for futures only. For other rows the same bit does nothing, in
        // line with its Never entry in the table.
        EXPECT_EQ(n == 8, Changed(4, true, &flag)) << "bit " << n;
        EXPECT_FALSE(Changed(4, false, &flag)) << "bit " << n;
    }
}

TEST(ReportHeaderChanged, NullAndEmptyMasks)
{
    const T_QuotePushFlag empty;
    for (int type = -1; type < CReportScheme::ERHCount; ++type) {
        // A null mask wins over everything: even the columns that always repaint stay still
        // without a mask.
        EXPECT_FALSE(Changed(type, false, nullptr)) << "type " << type;
        EXPECT_FALSE(Changed(type, true, nullptr)) << "type " << type;
        // The same three types as the Always row of the table; a change there has to be made here
        // too.
        const bool always = type == 18 || type == 33 || type == 121;
        EXPECT_EQ(always, Changed(type, false, &empty)) << "type " << type;
    }
}

TEST(ReportHeaderChanged, FieldMaskBitReadsWordsLowBitFirst)
{
    // Bit n is bit n % 32 of word n / 32. The words set bits 0 and 31, then 32 + 1 = 33, then 96 +
    // 30 = 126.
    const DWORD mask[4] = {0x80000001u, 0x2u, 0u, 0x40000000u};
    EXPECT_TRUE(TestFieldMaskBit(mask, 0));
    EXPECT_TRUE(TestFieldMaskBit(mask, 31));
    EXPECT_FALSE(TestFieldMaskBit(mask, 32));
    EXPECT_TRUE(TestFieldMaskBit(mask, 33));
    EXPECT_TRUE(TestFieldMaskBit(mask, 126));
    EXPECT_FALSE(TestFieldMaskBit(mask, 127));
    EXPECT_FALSE(TestFieldMaskBit(nullptr, 0));
    EXPECT_FALSE(TestFieldMaskBit(mask, -1));
}
