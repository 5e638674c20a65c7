// The cells that the bull/bear contract report and the warrants report share: each column
// type's text, format, colour, sort value and numeric flag (with the warrant variants of
// 53, 58 and 61), the gearing, classification by name, the expiry range, the sort rule
// and the list's sort state.
#include "ioview/hk/DerivativeList.h"

#include "../plain_test_view.h"
#include "app/stub_center.h"

#include "ctrlpack/GridCellSys.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// The expected texts are narrow literals, so the comparison is made in UTF-8. The converter is a
// temporary, and the returned string holds its own copy of the result.
std::string CbbcU8(const CString& s)
{
    return std::string(CT2A(s, CP_UTF8));
}

// A warrant-like variant (call/put kinds, zeros shown as numbers).
int CbbcTestKind(const CMerch* p)
{
    // Find gives -1 when the mark is absent, so >= 0 also accepts it as the first character.
    // Everything else, a null merchandise included, falls to kind 2.
    return p && p->m_MerchInfo.m_StrMerchCnName.Find(L"购") >= 0 ? 1 : 2;
}

// Replaces the classifier and its two texts and turns off both dashes for zero. The fixture's own
// context keeps the default variant, so the two can be compared on the same contract.
T_DerivCellVariant CbbcWarrantVariant()
{
    T_DerivCellVariant v;
    v.pfnKind = &CbbcTestKind;
    v.pszKind1 = L"购";
    v.pszKind2 = L"沽";
    v.bDeltaZeroAsDash = false;
    v.bEffGearingZeroAsDash = false;
    return v;
}

// One contract and its underlying with round figures that can be checked by hand: at a price of
// 0.25 and a ratio of 10, an underlying at 20000 gives a gearing of 20000 / (0.25 x 10) = 8000.
class CbbcCells : public ::testing::Test {
public:
    void SetUp() override
    {
        CBreed* breed = manager.AddBreed(0, L"香港");
        contract = Make(*breed, 2004, ERTWarrantHk, L"61234", L"恒指摩通四乙牛A", 3);
        underlying = Make(*breed, 2005, ERTExpForeign, L"HSI", L"恒生指数", 2);
        // Fill writes through both pointers, so it has to follow the two Make calls.
        Fill();
        ctx.pView = &view;
        ctx.pUnderlying = underlying;
    }

    // The contract's and the underlying's figures as every case starts.
    void Fill()
    {
        // The tests change the contract in place, so everything they touch has to be set again
        // here. A new field that a case alters belongs in this function as well, or it would carry
        // over to the next case.
        contract->m_MerchInfo.m_StrMerchCnName = L"恒指摩通四乙牛A";
        contract->m_MerchInfo.m_iExpiryDate = 20240315;
        contract->m_MerchInfo.m_fStrikePrice = 18000.f;
        // Later calls find the record already there, so it is overwritten with a fresh one first;
        // a figure that is not set below is then back at its default.
        CRealtimePrice* p = contract->GetOrCreateRealtimePrice();
        *p = CRealtimePrice();
        p->m_fPricePrevClose = 0.2f;
        p->m_fPriceNew = 0.25f;
        p->m_fPriceHigh = 0.26f;
        p->m_fPriceLow = 0.2f;
        // The best bid stands in for the latest price in the change columns when there has been no
        // trade: 0.245 against a close of 0.2 is a change of 0.045.
        p->m_astBuyPrices[0].m_fPrice = 0.245f;
        CFinanceDataNew* f = contract->GetOrCreateFinanceData();
        *f = CFinanceDataNew();
        f->SetWord(CFinanceDataNew::EFWConversionRatio, 10.f);
        f->SetWord(CFinanceDataNew::EFWPremium, 3.5f);
        f->SetWord(CFinanceDataNew::EFWDelta, 1.f);
        f->SetWord(CFinanceDataNew::EFWCallLevel, 18200.f);
        f->SetWord(CFinanceDataNew::EFWOutstanding, 12500000.f);
        f->SetWord(CFinanceDataNew::EFWOutstandingRatio, 12.5f);
        // Only the latest price of the underlying is needed, as the numerator of the gearing.
        underlying->GetOrCreateRealtimePrice()->m_fPriceNew = 20000.f;
    }

    // Each call adds a market of its own to the breed, with the same market id in the market and
    // in the merchandise. The objects are made by the manager, and the fixture does not delete
    // them.
    CMerch* Make(CBreed& breed, int marketId, E_ReportType type, const wchar_t* code, const wchar_t* name, int dec)
    {
        CMarketInfo info;
        info.m_iMarketId = marketId;
        info.m_eMarketReportType = type;
        CMarket* market = manager.AddMarket(breed, info);
        CMerchInfo mi;
        mi.m_iMarketId = marketId;
        mi.m_StrMerchCode = code;
        mi.m_StrMerchCnName = name;
        mi.m_iSaveDec = dec;
        return manager.AddMerch(*market, mi);
    }

    // Every call starts from a fresh cell, so whatever the function leaves alone shows up as the
    // default. Without a context of its own a call uses the fixture's.
    T_ReportCellValue Cell(int type, const T_DerivCellContext* pCtx = nullptr)
    {
        T_ReportCellValue c;
        GetDerivativeCellValue(pCtx ? *pCtx : ctx, contract, type, c);
        return c;
    }

    CMerchManager manager;
    CMerch* contract = nullptr;
    CMerch* underlying = nullptr;
    CPlainTestView view;
    T_DerivCellContext ctx;
};

}  // namespace

TEST_F(CbbcCells, EachColumnTypeGivesTextFormatSortValueAndNumericFlag)
{
    // The expected figures follow from Fill: the change is 0.25 - 0.2 = 0.05 or 25 %, the
    // amplitude (0.26 - 0.2) / 0.2 = 30 %, the conversion price 0.25 x 10 = 2.5, and 12500000
    // outstanding is 12.50 million. The first character of many texts is the place of the sign, a
    // space where there is none.
    const struct {
        const char* what;
        int type;
        // Gets the contract and a copy of the context, so a case can change a figure or take the
        // underlying away.
        std::function<void(CMerch*, T_DerivCellContext&)> setup;
        const char* text;
        DWORD format;
        // Checked apart from the text, because a dash does not settle it: the amplitude without a
        // low stays numeric with value 0, while the change without any price loses the flag.
        bool numeric;
        // Read only for numeric cells. Above 2^24 = 16777216 a float holds only even whole
        // numbers, so the expiry 20240315.f is in fact 20240316 here.
        float value;
    } cases[] = {
        {"code left", 1, nullptr, "61234", 0x824, false, 0},
        {"latest against the previous close", 6, nullptr, "+0.250", 0x826, true, 0.25f},
        {"change", 14, nullptr, "+0.050", 0x826, true, 0.05f},
        {"change before the first trade is the bid's and sorts by it", 14,
         [](CMerch* m, T_DerivCellContext&) { m->m_pRealtimePrice->m_fPriceNew = 0; }, "+0.045", 0x826, true, 0.045f},
        {"change without trade or bid has no value", 14,
         [](CMerch* m, T_DerivCellContext&) {
             // Both prices have to go: with the bid left in place the change would be worked out
             // from it, as in the case before.
             m->m_pRealtimePrice->m_fPriceNew = 0;
             m->m_pRealtimePrice->m_astBuyPrices[0].m_fPrice = 0;
         },
         " -", 0x826, false, 0},
        {"change %", 15, nullptr, "+25.00", 0x826, true, 25.f},
        {"change % from the bid", 15, [](CMerch* m, T_DerivCellContext&) { m->m_pRealtimePrice->m_fPriceNew = 0; },
         "+22.50", 0x826, true, 22.5f},
        {"amplitude", 16, nullptr, " 30.00", 0x826, true, 30.f},
        {"amplitude without a low", 16, [](CMerch* m, T_DerivCellContext&) { m->m_pRealtimePrice->m_fPriceLow = 0; },
         " -", 0x826, true, 0},
        {"underlying code", 41, nullptr, "HSI", 0x826, false, 0},
        {"underlying name left with two spaces", 42, nullptr, "  恒生指数", 0x824, false, 0},
        {"no underlying: no code", 41, [](CMerch*, T_DerivCellContext& c) { c.pUnderlying = nullptr; }, "", 0x826,
         false, 0},
        {"no underlying: no name", 42, [](CMerch*, T_DerivCellContext& c) { c.pUnderlying = nullptr; }, "", 0x824,
         false, 0},
        {"strike", 45, nullptr, "18000.000", 0x826, true, 18000.f},
        {"no strike is empty", 45, [](CMerch* m, T_DerivCellContext&) { m->m_MerchInfo.m_fStrikePrice = 0; }, "", 0x826,
         true, 0},
        {"expiry sorts as its date number", 46, nullptr, "2024-03-15", 0x826, true, 20240315.f},
        {"no expiry is empty", 46, [](CMerch* m, T_DerivCellContext&) { m->m_MerchInfo.m_iExpiryDate = 0; }, "", 0x826,
         true, 0},
        {"premium", 49, nullptr, "3.50%", 0x826, true, 3.5f},
        {"bull by name", 53, nullptr, "牛证", 0x824, false, 0},
        {"bear by name", 53, [](CMerch* m, T_DerivCellContext&) { m->m_MerchInfo.m_StrMerchCnName = L"恒指法兴六乙熊证"; },
         "熊证", 0x824, false, 0},
        {"delta", 58, nullptr, "+1.000", 0x826, true, 1.f},
        {"zero delta is a dash", 58,
         [](CMerch* m, T_DerivCellContext&) { m->m_pFinanceData->SetWord(CFinanceDataNew::EFWDelta, 0); }, " -", 0x826,
         true, 0},
        {"gearing: underlying / (price x ratio)", 60, nullptr, "8000.00", 0x826, true, 8000.f},
        {"no underlying: gearing a dash, not numeric", 60,
         [](CMerch*, T_DerivCellContext& c) { c.pUnderlying = nullptr; }, " -", 0x826, false, 0},
        {"zero ratio: gearing a dash", 60,
         [](CMerch* m, T_DerivCellContext&) { m->m_pFinanceData->SetWord(CFinanceDataNew::EFWConversionRatio, 0); },
         " -", 0x826, false, 0},
        {"effective gearing", 61, nullptr, "8000.000", 0x826, true, 8000.f},
        {"ratio", 62, nullptr, "10.00", 0x826, true, 10.f},
        {"outstanding ratio", 64, nullptr, "12.50", 0x826, true, 12.5f},
        {"conversion price from the latest", 111, nullptr, "2.500", 0x826, true, 2.5f},
        {"conversion price from the previous close before a trade", 111,
         [](CMerch* m, T_DerivCellContext&) { m->m_pRealtimePrice->m_fPriceNew = 0; }, "2.000", 0x826, true, 2.f},
        {"conversion price without prices is empty", 111,
         [](CMerch* m, T_DerivCellContext&) {
             // Here the previous close is what stands in for the latest price, so it is cleared as
             // well.
             m->m_pRealtimePrice->m_fPriceNew = 0;
             m->m_pRealtimePrice->m_fPricePrevClose = 0;
         },
         "", 0x826, true, 0},
        {"call level", 112, nullptr, "18200.000", 0x826, true, 18200.f},
        {"no call level is a dash", 112,
         [](CMerch* m, T_DerivCellContext&) { m->m_pFinanceData->SetWord(CFinanceDataNew::EFWCallLevel, 0); }, " -",
         0x826, true, 0},
        {"outstanding in millions", 117, nullptr, "12.50", 0x826, true, 12.5f},
        {"ratio 10 is one in ten and sorts by 0.1", 118, nullptr, "1 / 10.00", 0x826, true, 0.1f},
        {"ratio 0 is a dash, not numeric", 118,
         [](CMerch* m, T_DerivCellContext&) { m->m_pFinanceData->SetWord(CFinanceDataNew::EFWConversionRatio, 0); },
         " -", 0x826, false, 0},
        {"unknown type is empty", 150, nullptr, "", 0x826, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the case before did to the shared contract; the copy of the context on the
        // next line does the same for the underlying pointer.
        Fill();
        T_DerivCellContext local = ctx;
        if (c.setup)
            c.setup(contract, local);
        T_ReportCellValue cell = Cell(c.type, &local);
        EXPECT_EQ(CbbcU8(cell.strText), c.text);
        EXPECT_EQ(cell.nFormat, c.format);
        EXPECT_EQ(cell.bNumeric != 0, c.numeric);
        if (c.numeric) {
            // The tolerance is needed because differences such as 0.25f - 0.2f are not exact in
            // binary.
            EXPECT_NEAR(cell.fValue, c.value, 1e-3);
        }
    }
}

TEST_F(CbbcCells, ColoursComeFromTheViewSlots)
{
    // The expected colours are asked from the same view, so this fixes which slot a column takes
    // and not a particular colour value.
    EXPECT_EQ(Cell(1).crFgClr, view.GetIoViewColor(E_SysColor(46)));
    EXPECT_EQ(Cell(2).crFgClr, view.GetIoViewColor(E_SysColor(45)));
    EXPECT_EQ(Cell(16).crFgClr, view.GetIoViewColor(E_SysColor(61)));
    EXPECT_EQ(Cell(46).crFgClr, view.GetIoViewColor(E_SysColor(1)));
    // Columns without a slot keep what the caller gave.
    EXPECT_EQ(Cell(15).crFgClr, CLR_DEFAULT);
}

// The grids' cells take a leading '-' for the fall mark: a negative premium (a bull contract
// priced under its underlying) and a bear's negative effective gearing show their minus sign,
// not a green magnitude; a fall still shows as a fall.
TEST_F(CbbcCells, NegativePlainFiguresShowTheirSignInTheGridsCell)
{
    // With these figures the effective gearing is 8000 x -0.5 = -4000, so both columns below hold
    // negative numbers that are not falls.
    contract->m_pFinanceData->SetWord(CFinanceDataNew::EFWPremium, -2.14f);
    contract->m_pFinanceData->SetWord(CFinanceDataNew::EFWDelta, -0.5f);
    const struct {
        int type;
        const char* shown;
        int mark;
    } cases[] = {
        {49, "-2.14%", 0},
        {61, "-4000.000", 0},
    };
    for (const auto& c : cases) {
        // The text goes through a real grid cell, since only the cell decides whether a leading
        // '-' is shown or taken as the mark. A check of the raw text could not tell the two apart.
        CGridCellNormalSys shown;
        shown.SetText(Cell(c.type).strText);
        EXPECT_EQ(CbbcU8(shown.GetShowText()), c.shown) << c.type;
        EXPECT_EQ(shown.GetSymbolMark(), c.mark) << c.type;
    }
    // Now a real fall, 0.15 - 0.2 = -0.05. Its mark is -1 where the plain negatives have 0, which
    // is the difference the view's colours depend on.
    contract->m_pRealtimePrice->m_fPriceNew = 0.15f;
    CGridCellNormalSys change;
    change.SetText(Cell(14).strText);
    EXPECT_EQ(CbbcU8(change.GetShowText()), "-0.050");
    EXPECT_EQ(change.GetSymbolMark(), -1);
}

TEST_F(CbbcCells, ColumnsThirteenToSixteenAreLeftAsReceived)
{
    // These types must not be touched at all, which is not the same as an unknown type: type 150
    // gets a format and an empty text, while these keep the text put in beforehand and a format of
    // 0.
    for (int type : {113, 114, 115, 116}) {
        T_ReportCellValue cell;
        cell.strText = L"kept";
        GetDerivativeCellValue(ctx, contract, type, cell);
        EXPECT_EQ(CbbcU8(cell.strText), "kept");
        EXPECT_EQ(cell.nFormat, 0u);
    }
}

TEST_F(CbbcCells, WarrantVariantDiffersInKindDeltaAndEffectiveGearing)
{
    // A copy that differs from the fixture's context only in its variant, so any difference in the
    // results comes from that.
    T_DerivCellContext w = ctx;
    w.variant = CbbcWarrantVariant();
    contract->m_MerchInfo.m_StrMerchCnName = L"腾讯摩通六一购A";
    EXPECT_EQ(CbbcU8(Cell(53, &w).strText), "购");
    contract->m_MerchInfo.m_StrMerchCnName = L"腾讯摩通六一沽A";
    EXPECT_EQ(CbbcU8(Cell(53, &w).strText), "沽");
    // From here one record is read in both ways: with a delta of 0 the effective gearing is 8000 x
    // 0 = 0, shown as a number under the warrant variant and as a dash under the default one.
    contract->m_pFinanceData->SetWord(CFinanceDataNew::EFWDelta, 0);
    EXPECT_EQ(CbbcU8(Cell(58, &w).strText), " 0.000");
    EXPECT_EQ(CbbcU8(Cell(61, &w).strText), "0.000");
    EXPECT_EQ(CbbcU8(Cell(58).strText), " -");
    EXPECT_EQ(CbbcU8(Cell(61).strText), " -");
}

TEST_F(CbbcCells, GearingNeedsTheUnderlyingsPriceRecord)
{
    // A copy, so the price can be set to 0 below without changing the contract's own record.
    CRealtimePrice rt = *contract->m_pRealtimePrice;
    EXPECT_FLOAT_EQ(GetCBBCGearing(underlying, rt, *contract->m_pFinanceData), 8000.f);
    EXPECT_EQ(GetCBBCGearing(nullptr, rt, *contract->m_pFinanceData), 0.f);
    rt.m_fPriceNew = 0;
    // A price of 0 would make the divisor 0; the gearing is then given as 0.
    EXPECT_EQ(GetCBBCGearing(underlying, rt, *contract->m_pFinanceData), 0.f);
    delete underlying->m_pRealtimePrice;
    // The pointer has to be cleared together with the delete, as the underlying still holds it and
    // would otherwise refer to freed memory.
    underlying->m_pRealtimePrice = nullptr;
    // The contract's own record still has its price of 0.25, so the 0 can only come from the
    // underlying having no price record.
    EXPECT_EQ(GetCBBCGearing(underlying, *contract->m_pRealtimePrice, *contract->m_pFinanceData), 0.f);
}

TEST_F(CbbcCells, ClassificationByTheMarkNearTheEndOfTheName)
{
    // The mark counts only as the last character or the one before it. The first name opens with
    // the bull mark, six places before its last letter, and is therefore neither kind.
    const struct {
        const wchar_t* name;
        int kind;
    } cases[] = {
        {L"牛市摩通四乙A", 0},    // bull mark early, not at the end
        {L"恒指摩通四乙牛A", 1},  // bull mark then one letter
        {L"恒指摩通四乙牛", 1},   // bull mark last
        {L"恒指法兴六乙熊证", 2}, // ends in the bear mark and one character
        {L"恒指法兴六乙购A", 0},  // neither
        {L"", 0},
    };
    for (const auto& c : cases) {
        contract->m_MerchInfo.m_StrMerchCnName = c.name;
        EXPECT_EQ(GetCBBCType(contract), c.kind) << CbbcU8(c.name);
    }
    // No merchandise is neither kind, so callers need not check for null first.
    EXPECT_EQ(GetCBBCType(nullptr), 0);
}

TEST(CbbcDates, NextYearAndInclusiveOpenBounds)
{
    // Dates are whole numbers of the form yyyymmdd. Adding 10000 would be enough for most, but
    // 20280229 would become 20290229, a day that does not exist, so it falls back to the 28th. The
    // reverse does not hold: 20270228 stays on the 28th in the leap year 2028.
    EXPECT_EQ(SameDayNextYear(20261219), 20271219);
    EXPECT_EQ(SameDayNextYear(20280229), 20290228);
    EXPECT_EQ(SameDayNextYear(20270228), 20280228);
    // Both ends belong to the range, so 20240315 and 20250315 are in and the days just outside are
    // not. A bound of 0 is open on its side, and with both at 0 any date passes.
    const struct {
        int e, begin, end;
        bool in;
    } cases[] = {
        {20240315, 20240315, 20250315, true}, {20250315, 20240315, 20250315, true},
        {20240314, 20240315, 20250315, false}, {20250316, 20240315, 20250315, false},
        {20990101, 20240315, 0, true},         {19990101, 0, 20250315, true},
        {20240315, 0, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsExpiryInRange(c.e, c.begin, c.end), c.in) << c.e << " " << c.begin << " " << c.end;
}

TEST(CbbcSortRule, NumbersByValueTextsByTextTiesByDirectionNoValueLast)
{
    // Sets the flag as well as the value, so these cells are compared as numbers and not by their
    // text.
    auto Num = [](float v) {
        T_ReportCellValue c;
        c.strText.Format(L"%.2f", v);
        c.fValue = v;
        c.bNumeric = 1;
        return c;
    };
    auto Text = [](const wchar_t* s) {
        T_ReportCellValue c;
        c.strText = s;
        return c;
    };
    // A cell without a value is a text cell holding the dash, the same text that the columns give
    // when there is nothing to work out.
    T_ReportCellValue none = Text(L" -");
    for (bool asc : {true, false}) {
        // The comparison itself does not turn round with the direction: 1 sorts before 2 for both
        // values of asc, and the caller swaps the arguments when it sorts downwards. Only ties and
        // cells without a value look at asc.
        EXPECT_TRUE(DerivCellSortsBefore(Num(1), Num(2), asc));
        EXPECT_FALSE(DerivCellSortsBefore(Num(2), Num(1), asc));
        EXPECT_EQ(DerivCellSortsBefore(Num(1), Num(1), asc), asc);
        EXPECT_TRUE(DerivCellSortsBefore(Text(L"a"), Text(L"b"), asc));
        EXPECT_EQ(DerivCellSortsBefore(Text(L"a"), Text(L"a"), asc), asc);
        // The grid asks (a, b) for "a first" ascending and (b, a) descending: a cell
        // without a value comes after every value either way.
        auto First = [asc](const T_ReportCellValue& x, const T_ReportCellValue& y) {
            return asc ? DerivCellSortsBefore(x, y, asc) : DerivCellSortsBefore(y, x, asc);
        };
        // Descending, this asks DerivCellSortsBefore(none, Num(-5), false), which has to be true
        // for the dash to end up last. A negative number is used to show that the dash is not
        // treated as 0.
        EXPECT_TRUE(First(Num(-5), none)) << asc;
        EXPECT_FALSE(First(none, Num(5))) << asc;
    }
}

TEST(CbbcList, SortCyclesAndResets)
{
    T_WarrantList l;
    // Invented addresses that serve only as identities. The list stores and counts them in the
    // calls made here; nothing in this test may read through them.
    CMerch* a = reinterpret_cast<CMerch*>(0x10);
    CMerch* b = reinterpret_cast<CMerch*>(0x20);
    l.aAll.Add(a);
    l.aAll.Add(b);
    // Reset fills the shown list from the full one and leaves it unsorted, hence two entries
    // without any sort having been asked for.
    l.Reset();
    EXPECT_EQ(l.aShown.GetSize(), 2);
    EXPECT_FALSE(l.IsSorted());
    // The first click on a column gives state 2, the next gives 1, and further clicks alternate
    // between the two, so clicking never leads back to the unsorted list.
    l.ToggleSort(5);
    EXPECT_EQ(l.iSortState, 2);
    l.ToggleSort(5);
    EXPECT_EQ(l.iSortState, 1);
    l.ToggleSort(5);
    EXPECT_EQ(l.iSortState, 2);
    l.ToggleSort(7);  // another column starts again
    EXPECT_EQ(l.iSortColumn, 7);
    EXPECT_EQ(l.iSortState, 2);
    // Set to something other than 0, so that the check after Clear proves a reset and not just the
    // starting value.
    l.iRequestStart = 9;
    l.Clear();
    EXPECT_EQ(l.aAll.GetSize(), 0);
    EXPECT_EQ(l.aShown.GetSize(), 0);
    EXPECT_EQ(l.iRequestStart, 0);
    // -1 stands for no column, as 0 could be a real one.
    EXPECT_EQ(l.iSortColumn, -1);
    EXPECT_FALSE(l.IsSorted());
}

TEST(CbbcCellCache, UpdateReportsOnlyShownChanges)
{
    // An entry is found by merchandise and column type together. The merchandise pointer is again
    // only an identity and is never read.
    CReportCellCache cache;
    const CMerch* m = reinterpret_cast<const CMerch*>(0x10);
    T_ReportCellValue c;
    c.strText = L"1.00";
    // The first update of a cell counts as a change, because nothing has been shown for it yet.
    EXPECT_TRUE(cache.Update(m, 6, c));
    c.fValue = 3;  // value alone: not a change
    EXPECT_FALSE(cache.Update(m, 6, c));
    c.crFgClr = RGB(1, 2, 3);
    EXPECT_TRUE(cache.Update(m, 6, c));
    ASSERT_NE(cache.Find(m, 6), nullptr);
    // The entry holds the number given with the later updates, so sorting by the cached value
    // works although a change of the value alone is not reported.
    EXPECT_EQ(cache.Find(m, 6)->fValue, 3.f);
    cache.Erase(m, 6);
    EXPECT_EQ(cache.Find(m, 6), nullptr);
    // Erasing the only entry leaves the cache empty, with no leftover for the merchandise.
    EXPECT_TRUE(cache.IsEmpty());
}

#include "ctrlpack/NewMenu.h"

TEST(CbbcMenu, TheReportsMenuHoldsItsCommands)
{
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(755));
    // The commands sit in the first popup of the loaded menu, so both checks below start from
    // there.
    CMenu* pPopup = menu.GetSubMenu(0);
    ASSERT_NE(pPopup, nullptr);
    // GetMenuState gives -1 for an id that is not in the menu, so a command dropped from the
    // resource is reported with its number.
    for (UINT id : {34015u, 34013u, 34008u, 34011u, 34012u, 32779u, 63077u, 63078u, 34006u, 34007u, 34005u, 35146u,
                    35149u, 35148u, 32881u, 32780u})
        EXPECT_NE(pPopup->GetMenuState(id, MF_BYCOMMAND), UINT(-1)) << id;
    // The view fills the "插入内容" popup, third in the menu.
    EXPECT_NE(pPopup->GetSubMenu(2), nullptr);
}

// The warrants report shows the market's own figures of the finance record, as the price
// panel and the market's screening do: delta (58), implied volatility (57) and the effective
// gearing (61) from that delta, whatever the underlying's bars.
TEST_F(CbbcCells, WarrantsTakeDeltaAndImpliedVolatilityFromTheFinanceRecord)
{
    // Both contexts are used on the same contract, to show that the variant changes the text of a
    // zero and not the number behind it.
    T_DerivCellContext w = ctx;
    w.variant = CbbcWarrantVariant();
    contract->m_MerchInfo.m_StrMerchCnName = L"恒指摩通六一购A";
    const struct {
        const char* what;
        float delta, volatility;
        // The put's delta is expected with two minus signs in the raw text: the grid's cell takes
        // the first as a mark, and the second is the sign that stays visible.
        const char* deltaText;
        const char* volatilityText;
    } cases[] = {
        {"call", 0.78f, 30.f, "+0.780", "30.00"},
        {"put", -0.22f, 27.5f, "--0.220", "27.50"},
        {"none yet", 0.f, 0.f, " 0.000", "0.00"},
        {"within the noise", 0.000004f, 0.000004f, " 0.000", "0.00"},
    };
    // Read once before the loop, as the gearing does not depend on the delta or the volatility.
    // Were it 0, the product check below would also expect 0 for every delta, hence the assertion.
    const double gearing = Cell(60, &w).fValue;
    ASSERT_GT(gearing, 0.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        contract->m_pFinanceData->SetWord(CFinanceDataNew::EFWDelta, c.delta);
        contract->m_pFinanceData->SetWord(CFinanceDataNew::EFWImpliedVolatility, c.volatility);
        EXPECT_EQ(CbbcU8(Cell(58, &w).strText), c.deltaText);
        EXPECT_EQ(CbbcU8(Cell(57, &w).strText), c.volatilityText);
        // A magnitude under 0.00001 counts as 0, so the stored 0.000004 has to come back as
        // exactly nothing and not as a tiny figure.
        EXPECT_NEAR(Cell(58, &w).fValue, std::fabs(c.delta) < 0.00001f ? 0.0 : c.delta, 1e-6);
        EXPECT_NEAR(Cell(57, &w).fValue, std::fabs(c.volatility) < 0.00001f ? 0.0 : c.volatility, 1e-4);
        // The effective gearing is the gearing times that delta (the product taken as 0 near 0).
        EXPECT_NEAR(Cell(61, &w).fValue, gearing * c.delta, 1e-3);
        // The bull/bear report reads the same record.
        EXPECT_NEAR(Cell(58).fValue, Cell(58, &w).fValue, 1e-9);
    }
}
