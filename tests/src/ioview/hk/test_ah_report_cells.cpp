// The A/H comparison's cells: the discount in yuan and per cent, empty discounts without a rate,
// a pair with one side, the time column, decimals of the changes, colours and formats.
#include "ah_report_support.h"

#include "commonlib/NumberFormat.h"

using namespace ahtest;

namespace {

// Sets up one pair, the H share 00386 and the A share 600028, and checks what the view computes
// for single cells. Most tests set prices on the shared merchandise objects, build a line by hand
// and ask GetCellValue for a column type, so neither the grid nor the cell cache stands between
// the prices and the text. The last test works on the cache alone.
class AHReportCells : public AHReportTest {
protected:
    const char* Folder() const override { return "ahreport_cells"; }
    void SetUp() override
    {
        AHReportTest::SetUp();
        h = Find(L"00386", 2002);
        a = Find(L"600028", 1);
        // A fatal failure in SetUp keeps the test body from running, so the tests use h and a
        // without checking them again.
        ASSERT_NE(h, nullptr);
        ASSERT_NE(a, nullptr);
        WritePairs({{1, "600028", 2002, "00386"}});
    }
    std::string Text(CTestAHReport& v, CIoViewAHReport::T_AHLine line, int type)
    {
        // A new item for each call, so a text left by an earlier cell cannot pass for an empty
        // cell's.
        GV_ITEM Item;
        v.GetCellValue(line, type, Item);
        // The mark character of a symbol text is how the grid colours it; the shown text follows it.
        return U8(Item.strText);
    }
    CMerch* h = nullptr;
    CMerch* a = nullptr;
};

TEST_F(AHReportCells, DiscountOfTheHShareInYuanAndPerCent)
{
    CTestAHReport& v = Make();
    ASSERT_NE(v.GetRateMerch(), nullptr);
    // Four decimals on the H share only, to show whose decimals the discount takes: 3.21667
    // becomes 3.2167.
    h->m_MerchInfo.m_iSaveDec = 4;
    SetPrice(h, 12.34f, 12.0f);
    SetPrice(a, 13.50f, 13.0f);
    SetPrice(v.GetRateMerch(), 1.2f, 1.2f);
    const CIoViewAHReport::T_AHLine line{h, a};
    // 13.50 - 12.34 / 1.2 = 3.2167 (the H share's decimals); 23.83 % of the A price.
    EXPECT_EQ(StripSymbolStringMark(CString(CA2W(Text(v, line, 11).c_str(), CP_UTF8))), CString(L"3.2167"));
    // The percentage is 3.21667 / 13.50 * 100 = 23.827, shown with two decimals although the H
    // share has four here.
    EXPECT_EQ(StripSymbolStringMark(CString(CA2W(Text(v, line, 12).c_str(), CP_UTF8))), CString(L"23.83"));
    // The A price lies above the converted H price of 10.2833, so the discount is positive and its
    // mark is 1.
    EXPECT_EQ(GetSymbolStringMark(CString(CA2W(Text(v, line, 11).c_str(), CP_UTF8))), 1);
    // The decimals belong to the merchandise, not to the view, so they are set back by hand.
    h->m_MerchInfo.m_iSaveDec = 3;
}

TEST_F(AHReportCells, NoUsableRateLeavesOnlyTheDiscountsEmpty)
{
    CTestAHReport& v = Make();
    CMerch* rate = v.GetRateMerch();
    ASSERT_NE(rate, nullptr);
    SetPrice(h, 4.5f, 4.4f);
    SetPrice(a, 6.0f, 5.9f);
    const CIoViewAHReport::T_AHLine line{h, a};
    struct Case {
        const char* name;
        // Run just before the checks of its case; the cases change the same rate object one after
        // the other, and the second takes its price away altogether.
        std::function<void()> setup;
    };
    const Case cases[] = {
        {"rate price 0", [&] { SetPrice(rate, 0, 1.1f); }},
        {"rate without a price", [&] {
             delete rate->m_pRealtimePrice;
             // Cleared together with the delete, so the view finds no price instead of a freed
             // record.
             rate->m_pRealtimePrice = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        EXPECT_EQ(Text(v, line, 11), "");
        EXPECT_EQ(Text(v, line, 12), "");
        // The types that do not depend on the rate, 0 to 10 and 18, must keep their texts.
        for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18})
            EXPECT_NE(Text(v, line, type), "") << "type " << type;
    }
}

TEST_F(AHReportCells, NoRateMerchandiseLeavesTheDiscountsEmpty)
{
    CTestAHReport v;  // never created: no rate looked up
    SetPrice(h, 4.5f, 4.4f);
    SetPrice(a, 6.0f, 5.9f);
    const CIoViewAHReport::T_AHLine line{h, a};
    // Starts at 1 so that the 0 checked below must have been written by GetRate itself when it
    // failed.
    float fRate = 1;
    EXPECT_FALSE(v.GetRate(fRate));
    EXPECT_EQ(fRate, 0.f);
    EXPECT_EQ(Text(v, line, 11), "");
    EXPECT_EQ(Text(v, line, 2), U8(Float2SymbolString(4.5f, 4.4f, h->m_MerchInfo.m_iSaveDec, false, true)));
}

TEST_F(AHReportCells, MissingSidesAndPricesLeaveTheirCellsEmpty)
{
    CTestAHReport& v = Make();
    // With a usable rate, an empty discount below can only come from the missing side or price.
    SetPrice(v.GetRateMerch(), 1.1f, 1.1f);
    SetPrice(a, 6.0f, 5.9f, 12345);
    SetPrice(h, 4.5f, 4.4f);
    struct Case {
        const char* name;
        CIoViewAHReport::T_AHLine line;
        std::vector<std::pair<int, std::string>> cells;  // "*" = not empty
    };
    const Case cases[] = {
        {"only the A share: its name, a blank before its code",
         {nullptr, a},
         {{0, ""}, {1, U8(a->m_MerchInfo.m_StrMerchCnName)}, {2, ""}, {3, ""}, {4, ""}, {5, ""},
          {6, " 600028"}, {7, "*"}, {11, ""}, {12, ""}, {18, ""}}},
        {"only the H share", {h, nullptr}, {{0, "00386"}, {2, "*"}, {6, ""}, {7, ""}, {11, ""}, {18, "*"}}},
        {"types past 18 and 13 to 17 are empty", {h, a}, {{13, ""}, {17, ""}, {19, ""}, {40, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [type, want] : c.cells) {
            const std::string got = Text(v, c.line, type);
            if (want == "*")
                EXPECT_NE(got, "") << "type " << type;
            else
                EXPECT_EQ(got, want) << "type " << type;
        }
    }
    // A share without any price: its cells empty.
    CMerch* other = Find(L"601857", 1);
    // The H share and the rate still have prices here, so the A share's missing record alone
    // empties the discount.
    delete other->m_pRealtimePrice;
    other->m_pRealtimePrice = nullptr;
    const CIoViewAHReport::T_AHLine line{h, other};
    EXPECT_EQ(Text(v, line, 7), "");
    EXPECT_EQ(Text(v, line, 11), "");
}

TEST_F(AHReportCells, TimeChangesAndColours)
{
    CTestAHReport& v = Make();
    const CIoViewAHReport::T_AHLine line{h, a};
    // Three decimals on the A share, so that its change column can be told from the H share's,
    // which stays at two.
    a->m_MerchInfo.m_iSaveDec = 3;
    SetPrice(h, 4.5f, 4.4f, 1000, 0);
    SetPrice(a, 6.0f, 5.9f);
    // A time of 0 shows a dash, not a date in 1970.
    EXPECT_EQ(Text(v, line, 18), "-");
    SetPrice(h, 4.5f, 4.4f, 1000, 1717381800);  // 2024-06-03 10:30 Beijing
    EXPECT_EQ(Text(v, line, 18), "06/03 10:30");
    // The H change keeps 2 decimals, the A change the A share's.
    EXPECT_EQ(Text(v, line, 3), U8(Float2SymbolString(4.5f - 4.4f, 0, 2)));
    EXPECT_EQ(Text(v, line, 8), U8(Float2SymbolString(6.0f - 5.9f, 0, 3)));
    // The percentage keeps two decimals even with three on the share: 0.1 / 5.9 * 100 gives 1.69.
    EXPECT_EQ(Text(v, line, 9), U8(Float2SymbolString((6.0f - 5.9f) / 5.9f * 100.f, 0, 2)));
    a->m_MerchInfo.m_iSaveDec = 2;

    struct Case {
        int type;
        int color;
        DWORD format;
    };
    for (const Case& c : {Case{0, 46, 2084}, Case{1, 45, 2084}, Case{2, 1, 2086}, Case{5, 10, 2086}, Case{6, 46, 2086},
                          Case{11, 1, 2086}, Case{18, 44, 2086}}) {
        GV_ITEM Item;
        v.GetCellValue(line, c.type, Item);
        // The expected colour is looked up through the view by its index, so the check does not
        // depend on the colour values of a skin.
        EXPECT_EQ(Item.crFgClr, v.GetIoViewColor(E_SysColor(c.color))) << "type " << c.type;
        EXPECT_EQ(Item.nFormat, c.format) << "type " << c.type;
    }
}

TEST_F(AHReportCells, CacheReportsOnlyRealChanges)
{
    // Cells are kept by pair index and column type. Update answers true for a new cell or one that
    // differs from the stored one, which tells the caller whether a redraw is needed.
    CIoViewAHReport::T_AHCellCache cache;
    GV_ITEM x;
    x.strText = L"1.00";
    x.nFormat = 2086;
    EXPECT_TRUE(cache.Update(0, 2, x));
    EXPECT_FALSE(cache.Update(0, 2, x));
    x.lParam = 7;  // item data is not compared
    EXPECT_FALSE(cache.Update(0, 2, x));
    for (auto change : std::vector<std::function<void(GV_ITEM&)>>{[](GV_ITEM& i) { i.strText = L"1.01"; },
                                                                   [](GV_ITEM& i) { i.crFgClr = 5; },
                                                                   [](GV_ITEM& i) { i.crBkClr = 6; },
                                                                   [](GV_ITEM& i) { i.nFormat = 2084; }}) {
        // A copy of the stored cell, so each case differs from it in one field only; Find gives a
        // pointer into the cache.
        GV_ITEM y = *cache.Find(0, 2);
        change(y);
        EXPECT_TRUE(cache.Update(0, 2, y));
    }
    cache.Erase(0, 2);
    EXPECT_EQ(cache.Find(0, 2), nullptr);
    // Puts a cell back after the erase, so Clear has something to remove.
    cache.Update(3, 4, x);
    cache.Clear();
    EXPECT_TRUE(cache.IsEmpty());
}

}  // namespace
