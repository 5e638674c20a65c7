// The funds holding a stock: the pie with ten and with eleven funds, the list and its sort,
// the one request of a run, a failed answer, and pictures in both skins.
#include "dialog/statistics/DlgZhongCangChiGu.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/PluginDataStore.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Takes the place of the application's main window, so that code asking the main frame for its
// center manager gets the fixture's. The pointer is null until SetUp sets it, and null again
// before the center is released.
class FundsFrame : public CMainFrame {
public:
    CAbsCenterManager* center = nullptr;
    CAbsCenterManager* GetCenterManager() const override { return center; }
};

// One row for each share, with figures that the list tests can predict. Row i holds 1234567 * (i +
// 1) shares, so the second row holds 2469134. The other figures are the same in each row, and only
// m_fListShare comes from the caller.
std::vector<_ZhongCangChiGuPseudo> Funds(const std::vector<float>& shares)
{
    std::vector<_ZhongCangChiGuPseudo> v;
    for (size_t i = 0; i < shares.size(); ++i) {
        _ZhongCangChiGuPseudo r;
        r.m_StrFundName.Format(L"基金%02d", int(i));
        r.m_fHolding = 1234567.f * float(i + 1);
        r.m_fCompanyShare = 0.0123f;
        r.m_fFundShare = 0.0456f;
        r.m_fPrevHolding = 7654321.f;
        r.m_fListShare = shares[i];
        v.push_back(r);
    }
    return v;
}

class FundsHolding : public ::testing::Test {
protected:
    // The center has to be reachable through the main window before a dialog is opened, because
    // the dialog itself is handed nothing but the stock.
    void SetUp() override
    {
        center = CreateCenterManager(ReportCenterConfig("stat-funds-holding", 5));
        ASSERT_NE(center, nullptr);
        // Gives up after twenty rounds even if the market is not ready. Nothing here asserts
        // readiness, so a slow start can first show up in the lookup of 600000 below.
        for (int i = 0; i < 20 && !center->IsMarketReady(); ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        frame.center = center;
        app.m_pMainWnd = &frame;
        merch = center->GetMerchManager()->FindMerch(L"600000", 1);
        ASSERT_NE(merch, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr));
    }
    // Takes things down in the reverse order of use: the dialog, its parent window, the way to the
    // center, then the center itself. It also runs after a failed assertion in SetUp, hence the
    // checks for a missing window or center.
    void TearDown() override
    {
        dlg.reset();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        pt::Pump();
        app.m_pMainWnd = nullptr;
        frame.center = nullptr;
        if (center)
            center->Release();
        // The request flag is shared by all dialogs of the process. Left set, it would break the
        // next test that expects no request yet.
        CDlgZhongCangChiGu::ForgetRequestForTest();
        // The picture test ends in skin 1, so later tests would otherwise run in that skin.
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    }
    // The dialog, modeless over the parent (the program runs it modal).
    CDlgZhongCangChiGu& Open()
    {
        dlg = std::make_unique<Dialog>();
        // The stock must be set before the window is created, since a dialog that starts without
        // one ends itself.
        dlg->SetMerch(merch);
        EXPECT_TRUE(dlg->Create(CDlgZhongCangChiGu::IDD, &parent));
        dlg->ShowWindow(SW_SHOW);
        pt::Pump();
        return *dlg;
    }
    // Sends the timer message directly, so the check has run by the time this returns and no test
    // waits for the real timer.
    void Tick() { dlg->SendMessage(WM_TIMER, CDlgZhongCangChiGu::kTimerCheck, 0); }
    // Runs the market's answers in until done() holds (or a good while without it).
    void Settle(const std::function<bool()>& done = [] { return false; })
    {
        // done() is asked before each round, so a condition that already holds costs nothing. The
        // default condition never holds and runs all sixty rounds. Running out of rounds is not
        // reported, so callers assert the outcome themselves.
        for (int i = 0; i < 60 && !done(); ++i) {
            center->WaitWorkerIdle(10000);
            pt::Pump();
        }
    }
    // The store pointer is tested first because there may be no store until data has come.
    bool HasHoldings() const { return center->GetPluginDataStore() && center->GetPluginDataStore()->HasFundHoldData(); }
    // Reads the cells in the order shown, so a sort is judged by what the user sees and not by the
    // rows kept inside.
    std::vector<CString> Column(int c)
    {
        std::vector<CString> v;
        for (int i = 0; i < dlg->GetList().GetItemCount(); ++i)
            v.push_back(dlg->GetList().GetItemText(i, c));
        return v;
    }

    // Destroys the window in the most derived destructor, while the dialog's own members are still
    // alive for the messages that destruction sends.
    struct Dialog : CDlgZhongCangChiGu {
        ~Dialog() override
        {
            if (m_hWnd)
                DestroyWindow();
        }
    };

    // Declared first, so it is destroyed last and outlives the frame, the parent window and the
    // dialog.
    CWinApp app{L"stat-funds"};
    FundsFrame frame;
    CAbsCenterManager* center = nullptr;
    CMerch* merch = nullptr;
    CWnd parent;
    std::unique_ptr<Dialog> dlg;
};

}  // namespace

// Up to ten funds get a piece each. Beyond ten, the first nine keep theirs and the tenth piece
// adds up the others: with eleven funds it is 0.05 + 0.04 = 0.09.
TEST_F(FundsHolding, TenFundsMakeTenPiecesElevenMakeNineAndTheRest)
{
    CDlgZhongCangChiGu& d = Open();
    const struct {
        const char* name;
        std::vector<float> shares;
        int pieces;
        double rest;  // the last piece's value with "其它", else -1
    } cases[] = {
        {"ten funds", std::vector<float>(10, 0.1f), 10, -1},
        {"eleven funds", {0.2f, 0.15f, 0.1f, 0.1f, 0.1f, 0.08f, 0.07f, 0.06f, 0.05f, 0.05f, 0.04f}, 10, 0.09},
        {"three funds", {0.5f, 0.3f, 0.2f}, 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.ShowFundRows(Funds(c.shares));
        CPieChartCtrl& pie = d.GetPie();
        ASSERT_EQ(pie.GetPieceCount(), c.pieces);
        // With a rest piece, the last of the pieces carries no fund name, so ten pieces leave nine
        // to compare by name.
        const int named = c.rest < 0 ? c.pieces : c.pieces - 1;
        for (int i = 0; i < named; ++i) {
            CString label;
            label.Format(L"基金%02d %0.2f%%", i, c.shares[size_t(i)] * 100.0);
            EXPECT_EQ(pie.GetPiece(i).m_StrLabel, label) << i;
            EXPECT_EQ(pie.GetPiece(i).m_clrPiece, CDlgZhongCangChiGu::LegendColor(i)) << i;
            EXPECT_EQ(pie.GetPiece(i).m_clrSecond, RGB(255, 255, 255));
        }
        if (c.rest >= 0) {
            const auto& last = pie.GetPiece(c.pieces - 1);
            // The rest is a sum of floats, so it is compared with a tolerance and not exactly.
            EXPECT_NEAR(last.m_dValue, c.rest, 1e-5);
            CString label;
            label.Format(L"其它 %0.2f%%", c.rest * 100.0);
            EXPECT_EQ(last.m_StrLabel, label);
            EXPECT_EQ(last.m_clrPiece, CDlgZhongCangChiGu::LegendColor(9));
        }
        // Every fund is listed, numbered from 1, the numbers as "%0.2f".
        ASSERT_EQ(d.GetList().GetItemCount(), int(c.shares.size()));
        EXPECT_EQ(d.GetList().GetItemText(0, 0), CString(L"1"));
        EXPECT_EQ(d.GetList().GetItemText(0, 1), CString(L"基金00"));
        EXPECT_EQ(d.GetList().GetItemText(1, 2), CString(L"246.91"));  // 2469134 shares in 万
        EXPECT_EQ(d.GetList().GetItemText(0, 3), CString(L"1.23"));
        EXPECT_EQ(d.GetList().GetItemText(0, 4), CString(L"4.56"));
        // 7654321 / 10000 = 765.4321, shown with two decimals. The two columns before it are
        // fractions times 100, as 0.0123 gives 1.23.
        EXPECT_EQ(d.GetList().GetItemText(0, 5), CString(L"765.43"));
        EXPECT_EQ(d.GetPie().GetTitle(), CString(L"重仓持股基金情况(以列表中列出的持仓总数为基准)"));
    }
}

// The first sort of a column is descending and a repeat on the same column flips it. Changing the
// column starts over with descending.
TEST_F(FundsHolding, TheNameColumnSortsDescendingThenAscendingAndEqualCellsCompareEqual)
{
    CDlgZhongCangChiGu& d = Open();
    auto rows = Funds({0.3f, 0.3f, 0.2f, 0.2f});
    rows[0].m_StrFundName = L"Beta";
    rows[1].m_StrFundName = L"alpha";
    rows[2].m_StrFundName = L"Gamma";
    rows[3].m_StrFundName = L"delta";
    // Two equal holdings, larger than the 1234567 and 2469134 of the first two rows, put a tie at
    // the top of the number sort.
    rows[2].m_fHolding = rows[3].m_fHolding = 5e6f;
    d.ShowFundRows(rows);
    d.SortByColumn(1);
    EXPECT_TRUE(d.IsSortDescending());
    EXPECT_EQ(Column(1), (std::vector<CString>{L"Gamma", L"delta", L"Beta", L"alpha"}));  // case ignored
    d.SortByColumn(1);
    EXPECT_FALSE(d.IsSortDescending());
    EXPECT_EQ(Column(1), (std::vector<CString>{L"alpha", L"Beta", L"delta", L"Gamma"}));
    // Another column starts descending again, by number.
    d.SortByColumn(2);
    EXPECT_TRUE(d.IsSortDescending());
    EXPECT_EQ(d.GetSortColumn(), 2);
    EXPECT_EQ(Column(2)[0], CString(L"500.00"));
    // A click on the head does the same.
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = d.GetList().m_hWnd;
    nm.hdr.idFrom = CDlgZhongCangChiGu::IDC_LIST;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iSubItem = 2;
    // The list is already sorted by column 2, so this click counts as the repeat and turns the
    // order to ascending.
    d.SendMessage(WM_NOTIFY, CDlgZhongCangChiGu::IDC_LIST, LPARAM(&nm));
    EXPECT_FALSE(d.IsSortDescending());
    // Number columns compare by value: as text, 3.50 would come after 12.00 and 9 after 10. Equal
    // cells must give 0, or a sort could be told that each of two rows comes before the other.
    const struct {
        int column;
        const wchar_t *a, *b;
        int result;
    } cells[] = {
        {2, L"500.00", L"500.00", 0}, {2, L"3.50", L"12.00", -1}, {3, L"12.00", L"3.50", 1},
        {1, L"ABC", L"abc", 0},       {1, L"abc", L"abd", -1},    {0, L"10", L"9", 1},
    };
    for (const auto& c : cells)
        EXPECT_EQ(CDlgZhongCangChiGu::CompareCells(c.column, c.a, c.b), c.result) << c.column << " " << CW2A(c.a, CP_UTF8);
}

// Opening only starts the polling. The first check sends the request, the answer lands in the
// center's store, and a later check takes the rows from there and stops the polling.
TEST_F(FundsHolding, TheHoldingsAreAskedForOnceAndShownWhenTheyCome)
{
    ASSERT_FALSE(CDlgZhongCangChiGu::IsHoldingRequested());
    CDlgZhongCangChiGu& d = Open();
    EXPECT_TRUE(d.IsPolling());
    EXPECT_TRUE(d.GetRows().empty());
    Tick();
    EXPECT_TRUE(CDlgZhongCangChiGu::IsHoldingRequested());
    Settle([this] { return HasHoldings(); });
    ASSERT_NE(center->GetPluginDataStore(), nullptr);
    ASSERT_TRUE(center->GetPluginDataStore()->HasFundHoldData());
    Tick();
    EXPECT_FALSE(d.IsPolling());
    // The stock's funds, in the reverse of the store's order (smallest holding first).
    const auto* kept = center->GetPluginDataStore()->GetFundHold(CPluginMerchKey(1, L"600000"));
    ASSERT_NE(kept, nullptr);
    // With a single fund the reversed order could not be told from the store's order.
    ASSERT_GT(kept->size(), 1u);
    ASSERT_EQ(d.GetRows().size(), kept->size());
    EXPECT_EQ(d.GetRows().front().m_StrFundName, kept->back().m_StrFundName);
    EXPECT_EQ(d.GetRows().back().m_StrFundName, kept->front().m_StrFundName);
    float sum = 0;
    for (const auto& r : d.GetRows())
        sum += r.m_fListShare;
    // Each list share is a part of the total of the listed holdings, so together they make 1.
    EXPECT_NEAR(sum, 1.f, 1e-4);
    EXPECT_EQ(d.GetList().GetItemCount(), int(kept->size()));
    EXPECT_EQ(d.GetPie().GetPieceCount(), int(std::min<size_t>(kept->size(), 10)));
    // A second opening in the run finds them at once and asks nothing.
    dlg.reset();
    CDlgZhongCangChiGu& again = Open();
    EXPECT_EQ(again.GetRows().size(), kept->size());
    Tick();
    EXPECT_FALSE(again.IsPolling());
    // A stock no fund holds: an empty list and an empty pie.
    dlg.reset();
    // Open() hands over this member, so changing it decides the stock of the next dialog.
    merch = center->GetMerchManager()->FindMerch(L"00700", 2002);
    ASSERT_NE(merch, nullptr);
    CDlgZhongCangChiGu& none = Open();
    Tick();
    EXPECT_TRUE(none.GetRows().empty());
    EXPECT_EQ(none.GetPie().GetPieceCount(), 0);
    // Polling ends although there are no rows: the store has its data, and a stock missing from it
    // is a final answer.
    EXPECT_FALSE(none.IsPolling());
}

TEST_F(FundsHolding, AFailedAnswerShowsNoDataAndLetsTheNextOpeningAskAgain)
{
    // No pumping here: the market's own answer must not come between.
    auto first = std::make_unique<Dialog>();
    // Open() is avoided because it pumps messages. The dialogs are made by hand and the answers
    // are passed straight to OnDataRespPlugin.
    first->SetMerch(merch);
    ASSERT_TRUE(first->Create(CDlgZhongCangChiGu::IDD, &parent));
    first->SendMessage(WM_TIMER, CDlgZhongCangChiGu::kTimerCheck, 0);
    ASSERT_TRUE(CDlgZhongCangChiGu::IsHoldingRequested());
    // Answers of other kinds and good answers change nothing.
    CMmiRespGeneralFinance other;
    other.m_iErrorCode = EPENoData;
    // The same error code in another kind of answer must not count, so the dialog has to look at
    // the type of the answer before its code.
    first->OnDataRespPlugin(-1, &other);
    EXPECT_FALSE(first->IsFailed());
    CMmiRespFundHold failed;
    failed.m_iErrorCode = EPENoData;
    first->OnDataRespPlugin(-1, &failed);
    EXPECT_TRUE(first->IsFailed());
    EXPECT_FALSE(first->IsPolling());
    // The failure clears the shared flag, which is what lets the next dialog send a request of its
    // own.
    EXPECT_FALSE(CDlgZhongCangChiGu::IsHoldingRequested());
    EXPECT_EQ(first->GetPie().GetTitle(), CString(L"暂无数据"));
    CString label;
    first->GetDlgItem(CDlgZhongCangChiGu::IDC_TITLE)->GetWindowText(label);
    EXPECT_EQ(label, CString(L"暂无数据"));
    // The next opening asks again.
    auto next = std::make_unique<Dialog>();
    next->SetMerch(merch);
    ASSERT_TRUE(next->Create(CDlgZhongCangChiGu::IDD, &parent));
    EXPECT_TRUE(next->IsPolling());
    next->SendMessage(WM_TIMER, CDlgZhongCangChiGu::kTimerCheck, 0);
    EXPECT_TRUE(CDlgZhongCangChiGu::IsHoldingRequested());
    EXPECT_FALSE(next->IsFailed());
    // Both dialogs go before the messages are pumped, so the market's own answers arrive with no
    // dialog open, and before TearDown releases the center.
    next.reset();
    first.reset();
    Settle();
}

// DoModal has to return by itself here. Nothing in the test closes the dialog, so one that stayed
// open would hang the run.
TEST_F(FundsHolding, WithoutAStockTheDialogEndsAtOnce)
{
    CDlgZhongCangChiGu d(&parent);
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_FALSE(CDlgZhongCangChiGu::IsHoldingRequested());
}

TEST_F(FundsHolding, PicturesInBothSkins)
{
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        // The skin is changed before the dialog is made, and the dialog is dropped at the end of
        // each pass, so each picture shows a dialog built under its own skin.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CDlgZhongCangChiGu& d = Open();
        Tick();
        // In the first pass this waits for the answer to the request. Once the store has the
        // holdings it returns at once.
        Settle([this] { return HasHoldings(); });
        Tick();
        EXPECT_FALSE(d.GetRows().empty());
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(d.m_hWnd, skin ? "stat_funds_white.png" : "stat_funds_black.png"));
        dlg.reset();
    }
}
