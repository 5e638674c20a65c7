// Holdings worked out from the transactions: the worked example, a short sale, an exact
// close-out, per-unit costing and cells, deletions, tidying and re-pricing.
#include "dialog/statistics/profitloss/GridCtrlHoldings.h"
#include "dialog/statistics/profitloss/GridCtrlTransaction.h"
#include "profitloss_test_support.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The two grids of the trial table on a hidden parent, with no market behind them.
struct Ledger : ::testing::Test {
    std::unique_ptr<CWnd> parent;
    CGridCtrlTransaction tx;
    CGridCtrlHoldings holdings;

    void SetUp() override
    {
        parent = std::make_unique<CWnd>();
        ASSERT_TRUE(parent->CreateEx(0, AfxRegisterWndClass(0), L"ledger", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
        ASSERT_TRUE(tx.Create(CRect(0, 0, 700, 200), parent.get(), 842));
        ASSERT_TRUE(holdings.Create(CRect(0, 200, 700, 400), parent.get(), 843));
        tx.InitGrid();
        tx.InitColumns();
        holdings.InitGrid();
        holdings.InitColumns();
        holdings.SetTransactionTable(tx.GetTable());
    }
    void TearDown() override
    {
        tx.DestroyWindow();
        holdings.DestroyWindow();
        parent->DestroyWindow();
    }

    // Enters a transaction as the trial table does.
    void Enter(const CModleTransaction& t)
    {
        auto* p = new CModleTransaction(t);
        tx.AddRecord(p);
        holdings.AddTransaction(*p);
    }
    void Delete(int index)
    {
        holdings.RemoveTransaction(*tx.GetRecord(index));
        tx.DeleteRecord(index);
        tx.RefreshAll();
    }
    const CModleHoldings* Holding(int i) const { return holdings.GetTable()->GetRow(i); }
    CString Cell(int row, int col) const { return holdings.GetItemText(row, col); }
};

}  // namespace

TEST_F(Ledger, ABuyThenAPartialSellGivesTheWorkedExample)
{
    Enter(pltest::Trade(L"T1(甲)", 0, 100, 10.00, 5, L""));
    const CModleHoldings* h = Holding(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetStickNums(), 100);
    EXPECT_DOUBLE_EQ(h->GetPayValue(), 1005);
    EXPECT_DOUBLE_EQ(h->GetBlanValue(), 10.05);
    EXPECT_DOUBLE_EQ(h->GetBuyValue(), 10.00);
    EXPECT_DOUBLE_EQ(h->GetMarkValue(), 1000);
    EXPECT_DOUBLE_EQ(h->GetWinValue(), 0);
    EXPECT_NEAR(h->GetBadValue(), -5, 1e-9);
    EXPECT_EQ(Cell(1, 1), L"+100");

    Enter(pltest::Trade(L"T1(甲)", 1, 40, 12.00, 3, L""));
    ASSERT_EQ(holdings.GetTable()->GetRowCount(), 1);
    EXPECT_EQ(h->GetStickNums(), 60);
    EXPECT_DOUBLE_EQ(h->GetPayValue(), 528);
    EXPECT_DOUBLE_EQ(h->GetBlanValue(), 10.05);
    EXPECT_DOUBLE_EQ(h->GetBuyValue(), 12.00);
    EXPECT_DOUBLE_EQ(h->GetMarkValue(), 720);
    EXPECT_NEAR(h->GetWinValue(), 75, 1e-9);
    EXPECT_NEAR(h->GetBadValue(), 117, 1e-9);
    const CString aCells[] = {L"T1(甲)", L"+60", L"528.00", L"10.05", L"12.00", L"720.00", L"75.00", L"117.00"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(Cell(1, c), aCells[c]) << "column " << c;
    double m = 0, w = 0, b = 0;
    holdings.GetTotals(m, w, b);
    EXPECT_DOUBLE_EQ(m, 720);
    EXPECT_NEAR(w, 75, 1e-9);
    EXPECT_NEAR(b, 117, 1e-9);
}

TEST_F(Ledger, ShortSalesCloseOutsAndPerUnitCosting)
{
    struct Case {
        const char* name;
        std::vector<CModleTransaction> trades;
        int nums;
        double pay, blan, mark, win, bad;
        const wchar_t* numsCell;
        const wchar_t* payCell;
        const wchar_t* markCell;
    } cases[] = {
        {"a sale of what is not held",
         {pltest::Trade(L"S(空)", 1, 50, 8.00, 2, L"")},
         -50, -398, 7.96, 0, 0, (8.00 - 7.96) * -50, L"-50", L"-398.00", L""},
        {"selling exactly what is held",
         {pltest::Trade(L"C(平)", 0, 100, 10.00, 5, L""), pltest::Trade(L"C(平)", 1, 100, 11.00, 5, L"")},
         0, 1005 - 1095, 0, 0, (10.95 - 10.05) * 100, 0, L"0", L"-90.00", L"0.00"},
        {"per unit with an exchange rate",
         {pltest::UnitTrade(L"U(单)", 0, 10, 100.0, 2.0, 0.9, L""),
          pltest::UnitTrade(L"U(单)", 0, 10, 110.0, 2.0, 0.9, L"")},
         20, 2140, (900 + 20 + 990 + 20) / 18.0, 20 * 110.0, 0, (110.0 - (1930 / 18.0)) * 20 * 0.9, L"+20", L"", L""},
    };
    int iRow = 0;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const CModleTransaction& t : c.trades)
            Enter(t);
        const CModleHoldings* h = Holding(iRow);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->GetStickNums(), c.nums);
        EXPECT_NEAR(h->GetPayValue(), c.pay, 1e-9);
        EXPECT_NEAR(h->GetBlanValue(), c.blan, 1e-9);
        EXPECT_NEAR(h->GetMarkValue(), c.mark, 1e-9);
        EXPECT_NEAR(h->GetWinValue(), c.win, 1e-9);
        EXPECT_NEAR(h->GetBadValue(), c.bad, 1e-9);
        EXPECT_EQ(Cell(iRow + 1, 1), c.numsCell);
        EXPECT_EQ(Cell(iRow + 1, 2), c.payCell);
        EXPECT_EQ(Cell(iRow + 1, 5), c.markCell);
        ++iRow;
    }
}

TEST_F(Ledger, DeletingTheOnlyTransactionRemovesTheHoldingAndOneOfTwoRecomputesIt)
{
    Enter(pltest::Trade(L"A(一)", 0, 100, 10.00, 0, L""));
    Enter(pltest::Trade(L"B(二)", 0, 100, 5.00, 0, L""));
    Enter(pltest::Trade(L"B(二)", 0, 100, 7.00, 0, L""));
    ASSERT_EQ(holdings.GetTable()->GetRowCount(), 2);
    EXPECT_DOUBLE_EQ(Holding(1)->GetBlanValue(), 6.00);

    Delete(0);  // the only one of A
    ASSERT_EQ(holdings.GetTable()->GetRowCount(), 1);
    EXPECT_EQ(Holding(0)->GetProductCode(), L"B(二)");
    EXPECT_EQ(holdings.GetRowCount(), 2);  // heading and B
    EXPECT_EQ(Cell(1, 0), L"B(二)");

    Delete(0);  // one of B's two
    ASSERT_EQ(holdings.GetTable()->GetRowCount(), 1);
    EXPECT_EQ(Holding(0)->GetStickNums(), 100);
    EXPECT_DOUBLE_EQ(Holding(0)->GetBlanValue(), 7.00);
    EXPECT_DOUBLE_EQ(Holding(0)->GetPayValue(), 700);
    // The transaction grid shows exactly its table's rows.
    EXPECT_EQ(tx.GetRowCount(), 2);
    EXPECT_EQ(tx.GetItemText(1, 4), L"7.00");
}

TEST_F(Ledger, TidyingTakesTheClosedProductsWithTheirTransactions)
{
    Enter(pltest::Trade(L"C(平)", 0, 100, 10.00, 0, L""));
    Enter(pltest::Trade(L"K(持)", 0, 100, 4.00, 0, L""));
    Enter(pltest::Trade(L"c(平)", 1, 100, 11.00, 0, L""));  // product texts match without case
    ASSERT_EQ(holdings.GetTable()->GetRowCount(), 2);
    ASSERT_EQ(Holding(0)->GetStickNums(), 0);

    EXPECT_EQ(holdings.TidyRecords(), 2);
    tx.RefreshAll();
    ASSERT_EQ(tx.GetTable()->GetRowCount(), 1);
    EXPECT_EQ(tx.GetRecord(0)->GetProductCode(), L"K(持)");
    EXPECT_EQ(tx.GetRowCount(), 2);
    ASSERT_EQ(holdings.GetTable()->GetRowCount(), 1);
    EXPECT_EQ(Holding(0)->GetProductCode(), L"K(持)");
    EXPECT_EQ(holdings.GetRowCount(), 2);
}

TEST_F(Ledger, NewTransactionsGetAnIdentityTextAndNumberedOnesKeepTheirs)
{
    auto* p = new CModleTransaction(pltest::Trade(L"A(一)", 0, 1, 1, 0, L""));
    tx.AddRecord(p);
    const std::wstring g = p->GetTrnsGuid().GetString();
    ASSERT_EQ(g.size(), 38u);
    EXPECT_EQ(g.front(), L'{');
    EXPECT_EQ(g.back(), L'}');
    for (size_t i : {9u, 14u, 19u, 24u})
        EXPECT_EQ(g[i], L'-');
    for (size_t i = 1; i < 37; ++i) {
        if (g[i] == L'-')
            continue;
        const bool bThird = i >= 15 && i < 19;
        EXPECT_TRUE(iswxdigit(g[i]) && (bThird ? !iswupper(g[i]) : !iswlower(g[i]))) << i;
    }
    auto* q = new CModleTransaction(pltest::Trade(L"A(一)", 0, 1, 1, 0, L"{KEPT}"));
    q->SetID(5);
    tx.AddRecord(q);
    EXPECT_EQ(q->GetTrnsGuid(), L"{KEPT}");
}
