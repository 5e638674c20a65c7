// The trial table with a logged-in user: the ledger file written after every change and
// read back, deletions of several rows, an insert cancelled, an older file rebuilt once,
// tidying, a failed save told once, a damaged file set aside, and live re-pricing.
#include "app/session_support.h"
#include "damagedfile.h"
#include "dialog/statistics/profitloss/DlgProfitLoss.h"
#include "dialog/statistics/profitloss/DlgProfitLossAdd.h"
#include "dialog/statistics/profitloss/RecordIo.h"
#include "profitloss_test_support.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/RealtimePriceNotify.h"
#include "winfile.h"

#include "afxdialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets its own home directory, an offline session for one user and a sink for message
// boxes. Tests start from a ledger written by hand or from none, drive the dialog through Run, and
// then look at the tables, the file bytes or a second dialog that reads the file again.
struct TrialTable : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    fs::path home;
    std::vector<std::wstring> boxes;
    app_services::TipsBoxSink oldBoxes;
    // Given to every message box, so confirmations are accepted unless a test changes it.
    int answer = IDYES;

    void SetUp() override
    {
        // The home is set before the session opens, so that what the session reads and writes lies
        // in the test directory.
        home = apptest::UseTestHome("profitloss");
        CString StrError;
        center = apptest::OpenOfflineSession(app, L"pluser", StrError);
        ASSERT_NE(center, nullptr) << std::string(CW2A(StrError, CP_UTF8));
        // Keeps the text of each box and answers at once, so nothing waits for a user. Tests then
        // count the boxes and compare their wording.
        oldBoxes = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            boxes.push_back(text);
            return answer;
        });
    }
    void TearDown() override
    {
        // The write fault is cleared first, so that neither ending the session nor a later test
        // meets failing writes. The directory is removed last, after the session has ended and the
        // roots have been reset.
        platform::sys::SetAtomicWriteFault(-1);
        app_services::SetTipsBoxSink(oldBoxes);
        apptest::EndOfflineSession(app, center);
        CPathFactory::SetRootsForTest(CString(), CString());
        fs::remove_all(home);
    }

    fs::path Ledger() const { return fs::path(std::string(CW2A(CDlgProfitLoss::RecordFilePath(), CP_UTF8))); }
    // A ledger that does not exist gives an empty string, the same as an empty file; tests that
    // need the difference ask fs::exists.
    std::string LedgerBytes() const
    {
        std::ifstream in(Ledger(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteLedger(const std::string& bytes) const
    {
        // The user's folder may not exist before the first save, and ofstream does not create
        // folders.
        fs::create_directories(Ledger().parent_path());
        std::ofstream(Ledger(), std::ios::binary) << bytes;
    }
    // Transactions written as a ledger file, with no holdings (they are not read back
    // from transactions but from the file).
    void WriteTransactions(const std::vector<CModleTransaction>& aTx,
                           const std::vector<CModleProfitLoss>& aClosed = {}) const
    {
        CTableTransaction Tx{CModleTransaction()};
        CTableHoldings Holdings{CModleHoldings()};
        CTableProfitLoss Closed{CModleProfitLoss()};
        for (const auto& t : aTx)
            Tx.AddRow(new CModleTransaction(t));
        for (const auto& c : aClosed)
            Closed.AddRow(new CModleProfitLoss(c));
        // The three tables go into one file one after another, with no names between them, so the
        // order transactions, holdings, closed positions is part of the format.
        CMemFile File;
        Tx.SaveToFile(File);
        Holdings.SaveToFile(File);
        Closed.SaveToFile(File);
        // The length is taken before Detach, since Detach hands the buffer to the caller and
        // leaves the memory file empty. The buffer then has to be released with free.
        const ULONGLONG n = File.GetLength();
        BYTE* p = File.Detach();
        WriteLedger(std::string(reinterpret_cast<const char*>(p), size_t(n)));
        free(p);
    }

    // Opens the trial table, runs the steps while it is open (each with the dialog), and
    // closes it from its menu.
    void Run(const std::function<void(CDlgProfitLoss&)>& fnSteps,
             const std::function<bool(HWND)>& fnNested = nullptr)
    {
        // The hook is called for nested dialogs as well. The trial table gets the steps followed
        // by its exit command; any other window goes to fnNested, which is how an add dialog
        // opened by a step is filled in while that step is still waiting for it.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (auto* pDlg = dynamic_cast<CDlgProfitLoss*>(CWnd::FromHandlePermanent(h))) {
                fnSteps(*pDlg);
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgProfitLoss::ID_PL_EXIT, 0), 0);
                return false;
            }
            return fnNested ? fnNested(h) : false;
        });
        CDlgProfitLoss Dlg;
        Dlg.DoModal();
        platform::ui::SetModalHook(old);
    }

    struct Entry {
        std::wstring product, shares, price;
        int side = 0;
    };
    // Nested add dialogs that take these entries one after the other and OK (or cancel).
    static std::function<bool(HWND)> AddEntries(std::vector<Entry> entries, bool bCancel = false)
    {
        // The position is shared, because std::function copies the lambda and each copy must go on
        // from the same entry. The lambda is not mutable either, so a plain captured counter could
        // not be advanced.
        auto next = std::make_shared<size_t>(0);
        return [=](HWND h) {
            if (!dynamic_cast<CDlgProfitLossAdd*>(CWnd::FromHandlePermanent(h)))
                return false;
            // When there are more dialogs than entries the last entry is used again, which lets
            // one entry serve several inserts. The list must not be empty, as size() - 1 would
            // wrap around.
            const Entry& e = entries[std::min(*next, entries.size() - 1)];
            ++*next;
            ::SetDlgItemTextW(h, CDlgProfitLossAdd::IDC_PRODUCT, e.product.c_str());
            ::SetDlgItemTextW(h, CDlgProfitLossAdd::IDC_SHARES, e.shares.c_str());
            ::SetDlgItemTextW(h, CDlgProfitLossAdd::IDC_PRICE, e.price.c_str());
            ::SetDlgItemTextW(h, CDlgProfitLossAdd::IDC_FEE_RATE, L"0");  // amounts without fees
            ::CheckRadioButton(h, CDlgProfitLossAdd::IDC_BUY, CDlgProfitLossAdd::IDC_SELL,
                               e.side ? CDlgProfitLossAdd::IDC_SELL : CDlgProfitLossAdd::IDC_BUY);
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(bCancel ? IDCANCEL : IDOK, BN_CLICKED), 0);
            return false;
        };
    }
    static std::function<bool(HWND)> AddEntry(const wchar_t* product, const wchar_t* shares, const wchar_t* price,
                                              bool bCancel = false)
    {
        return AddEntries({{product, shares, price, 0}}, bCancel);
    }
    // SendMessage returns only when the command is done, including a nested add dialog, so the
    // next line of a test already sees the result.
    static void Command(CDlgProfitLoss& Dlg, UINT nID) { Dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }
};

}  // namespace

TEST_F(TrialTable, AnInsertIsSavedAtOnceAndReadBackInANewDialog)
{
    ASSERT_FALSE(CDlgProfitLoss::RecordFilePath().IsEmpty());
    bool bSavedBeforeClose = false;
    Run(
        [&](CDlgProfitLoss& Dlg) {
            Command(Dlg, CDlgProfitLoss::ID_PL_INSERT);
            // Looked at while the dialog is still open; after Run the file could also have come
            // from a save on closing.
            bSavedBeforeClose = fs::exists(Ledger());
            EXPECT_FALSE(Dlg.IsChanged());
            // Grid row 0 holds the headings, so grid row 1 shows table row 0. The same shift by
            // one applies to the other grid checks.
            EXPECT_EQ(Dlg.GetHoldingsGrid().GetItemText(1, 1), L"+300");
        },
        AddEntry(L"T9(玖)", L"300", L"2.50"));
    EXPECT_TRUE(bSavedBeforeClose);

    Run([&](CDlgProfitLoss& Dlg) {
        ASSERT_EQ(Dlg.GetTransactionGrid().GetTable()->GetRowCount(), 1);
        EXPECT_EQ(Dlg.GetTransactionGrid().GetItemText(1, 0), L"T9(玖)");
        ASSERT_EQ(Dlg.GetHoldingsGrid().GetTable()->GetRowCount(), 1);
        EXPECT_EQ(Dlg.GetHoldingsGrid().GetTable()->GetRow(0)->GetStickNums(), 300);
        EXPECT_FALSE(Dlg.IsChanged());
    });
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TrialTable, DeletingRowsTwoAndFiveRemovesBothChosenRecords)
{
    std::vector<CModleTransaction> aTx;
    // Six buys with distinct names, so the names left over tell exactly which records were
    // removed.
    for (int i = 1; i <= 6; ++i) {
        const std::wstring p = L"P" + std::to_wstring(i) + L"(品)";
        aTx.push_back(pltest::Trade(p.c_str(), 0, i * 10, 1.0, 0, (L"{" + std::to_wstring(i) + L"}").c_str()));
    }
    WriteTransactions(aTx);
    Run([&](CDlgProfitLoss& Dlg) {
        CGridCtrlTransaction& Grid = Dlg.GetTransactionGrid();
        ASSERT_EQ(Grid.GetRowCount(), 7);
        // Row 5 is selected in two cells and must still count as one record; the box text below
        // says 2, not 3. Rows 2 and 5 are apart on purpose: deleting index 1 and then index 4
        // without allowing for the shift would remove P2 and P6, not P2 and P5.
        for (CCellID Cell : {CCellID(2, 0), CCellID(5, 0), CCellID(5, 3)})
            Grid.GetSelectedCellMap().SetAt(MAKELONG(Cell.row, Cell.col), Cell);
        Command(Dlg, CDlgProfitLoss::ID_PL_DELETE);
        ASSERT_EQ(Grid.GetTable()->GetRowCount(), 4);
        std::vector<std::wstring> left;
        for (int i = 0; i < 4; ++i)
            left.push_back(Grid.GetRecord(i)->GetProductCode().GetString());
        EXPECT_EQ(left, (std::vector<std::wstring>{L"P1(品)", L"P3(品)", L"P4(品)", L"P6(品)"}));
        EXPECT_EQ(Grid.GetRowCount(), 5);
        // The visible rows are compared with the records, since a grid could keep old texts after
        // its table has changed.
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(Grid.GetItemText(r, 0), CString(left[size_t(r - 1)].c_str()));
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"确定要删除这2笔交易记录吗？");
}

TEST_F(TrialTable, ModifyingASellRecomputesTheHoldingAndItsClosedPosition)
{
    CModleTransaction Sell = pltest::Trade(L"M(改)", 1, 40, 12.0, 0, L"{2}");
    // The closed position below carries the same 7 as its transaction id, which ties it to this
    // sell.
    Sell.SetID(7);
    CModleProfitLoss Closed;
    Closed.SetProductCode(L"M(改)");
    Closed.SetStickNums(40);
    Closed.SetPayValue(400);
    Closed.SetSellValue(12);
    Closed.SetTrnsID(7);
    WriteTransactions({pltest::Trade(L"M(改)", 0, 100, 10.0, 0, L"{1}"), Sell}, {Closed});
    // Changes only the price and sets the fee rate to 0. The 40 shares and the sell side come from
    // the record, and the checks below depend on both.
    auto fnChange = [](HWND h) {
        if (!dynamic_cast<CDlgProfitLossAdd*>(CWnd::FromHandlePermanent(h)))
            return false;
        ::SetDlgItemTextW(h, CDlgProfitLossAdd::IDC_PRICE, L"13");
        ::SetDlgItemTextW(h, CDlgProfitLossAdd::IDC_FEE_RATE, L"0");
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return false;
    };
    Run(
        [&](CDlgProfitLoss& Dlg) {
            CGridCtrlTransaction& Tx = Dlg.GetTransactionGrid();
            // The row is made both the focused and the selected one, so the command has a single
            // record to work on, the sell in table row 1.
            Tx.SetFocusCell(2, 1);
            CCellID Cell(2, 1);
            Tx.GetSelectedCellMap().SetAt(MAKELONG(2, 1), Cell);
            Command(Dlg, CDlgProfitLoss::ID_PL_MODIFY);
            EXPECT_DOUBLE_EQ(Tx.GetRecord(1)->GetBuyValue(), 13.0);
            // 40 shares at 13 without a fee give 520; before the change it was 480.
            EXPECT_DOUBLE_EQ(Tx.GetRecord(1)->GetGetValue(), 520.0);
            EXPECT_EQ(Tx.GetItemText(2, 4), L"13.00");
            const CModleHoldings* h = Dlg.GetHoldingsGrid().GetTable()->GetRow(0);
            ASSERT_NE(h, nullptr);
            // The file was written without holdings, so these numbers come from the transactions:
            // 100 bought less 40 sold leaves 60, and the cost of 1000 less the 520 received leaves
            // 480.
            EXPECT_EQ(h->GetStickNums(), 60);
            EXPECT_DOUBLE_EQ(h->GetPayValue(), 1000 - 520);
            const CModleProfitLoss* c = Dlg.GetProfitLossGrid().GetTable()->GetRow(0);
            EXPECT_EQ(c->GetSellValue(), 13.0f);
            EXPECT_EQ(c->GetPayValue(), 400.0f);  // the buy cost stays
            EXPECT_FALSE(Dlg.IsChanged());       // saved at once
        },
        fnChange);
    Run([&](CDlgProfitLoss& Dlg) {
        EXPECT_DOUBLE_EQ(Dlg.GetTransactionGrid().GetRecord(1)->GetBuyValue(), 13.0);
        EXPECT_EQ(Dlg.GetProfitLossGrid().GetTable()->GetRow(0)->GetSellValue(), 13.0f);
    });
}

TEST_F(TrialTable, AnInsertCancelledChangesNothing)
{
    Run(
        [&](CDlgProfitLoss& Dlg) {
            Command(Dlg, CDlgProfitLoss::ID_PL_INSERT);
            EXPECT_EQ(Dlg.GetTransactionGrid().GetTable()->GetRowCount(), 0);
            EXPECT_FALSE(Dlg.IsChanged());
        },
        AddEntry(L"T9(玖)", L"300", L"2.50", true));
    // Checked after the dialog has closed, so closing an unchanged table does not create a file
    // either.
    EXPECT_FALSE(fs::exists(Ledger()));
}

TEST_F(TrialTable, AnOlderFileIsRebuiltOnceAndRewrittenInTheCurrentLayout)
{
    // The older layout, field by field: one transaction, then one holding, then no closed
    // positions. Prices and amounts are 4-byte floats here.
    pltest::Bytes b;
    b.i32(1).str(L"T1(甲)").str(L"2026-01-05").u8(0).i32(100);
    b.f32(10.5f).f32(0.5f).f32(0.03f).f32(0).f32(0).str(L"旧记录备注").i32(3).str(L"");
    b.i32(1).str(L"T1(甲)").i32(100).f32(1.7f).f32(0).f32(0).f32(0).f32(0).f32(0).f32(0).str(L"");
    b.i32(0);
    // The count, product, date, side and shares take 4 + 14 + 24 + 1 + 4 = 47 bytes. Another 56
    // bytes lead past the transaction into the holding's product name, to the low byte of its
    // fourth character. That byte has to be above 1, where the rewritten file has 0 at the same
    // offset.
    ASSERT_GT(std::uint8_t(b.s[4 + 14 + 24 + 1 + 4 + 56]), 1);
    WriteLedger(b.s);
    Run([&](CDlgProfitLoss& Dlg) {
        const CModleHoldings* h = Dlg.GetHoldingsGrid().GetTable()->GetRow(0);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->GetStickNums(), 100);
        EXPECT_DOUBLE_EQ(h->GetPayValue(), 1055.0);  // rebuilt from the transaction, not the stored 1.7
        // The flag is global; by the time the steps run, loading must have put it back.
        EXPECT_FALSE(g_bOldRecordLayout);
    });
    // The file now reads in the current layout.
    const std::string bytes = LedgerBytes();
    ASSERT_GT(bytes.size(), 4u + 14 + 24 + 1 + 4 + 57);
    EXPECT_EQ(bytes[4 + 14 + 24 + 1 + 4 + 56], 0);
    Run([&](CDlgProfitLoss& Dlg) {
        // A second opening finds nothing to convert, so the table is not marked as changed.
        EXPECT_FALSE(Dlg.IsChanged());
        EXPECT_DOUBLE_EQ(Dlg.GetTransactionGrid().GetRecord(0)->GetPayValue(), 1055.0);
    });
}

TEST_F(TrialTable, TidyingIsSavedAndKeepsTheOpenPositions)
{
    Run(
        [&](CDlgProfitLoss& Dlg) {
            // The entries buy 100 of C, buy 50 of K and sell 100 of C. C comes to zero and both of
            // its records go when tidying, while K stays open and keeps its only record.
            for (int i = 0; i < 3; ++i)
                Command(Dlg, CDlgProfitLoss::ID_PL_INSERT);
            CGridCtrlTransaction& Tx = Dlg.GetTransactionGrid();
            ASSERT_EQ(Tx.GetTable()->GetRowCount(), 3);
            EXPECT_TRUE(Dlg.IsCommandEnabled(CDlgProfitLoss::ID_PL_TIDY));
            Command(Dlg, CDlgProfitLoss::ID_PL_TIDY);
            ASSERT_EQ(Tx.GetTable()->GetRowCount(), 1);
            EXPECT_EQ(Tx.GetRowCount(), 2);
        },
        AddEntries({{L"C(平)", L"100", L"10", 0}, {L"K(持)", L"50", L"4", 0}, {L"C(平)", L"100", L"11", 1}}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"确定要重新整理交易记录吗？\r\n系统将删除已平倉的交易记录。");
    Run([&](CDlgProfitLoss& Dlg) {
        ASSERT_EQ(Dlg.GetTransactionGrid().GetTable()->GetRowCount(), 1);
        EXPECT_EQ(Dlg.GetTransactionGrid().GetRecord(0)->GetProductCode(), L"K(持)");
        ASSERT_EQ(Dlg.GetHoldingsGrid().GetTable()->GetRowCount(), 1);
        EXPECT_EQ(Dlg.GetHoldingsGrid().GetTable()->GetRow(0)->GetStickNums(), 50);
    });
}

TEST_F(TrialTable, AFailedSaveIsToldOnceAndTheTablesStay)
{
    WriteTransactions({pltest::Trade(L"A(一)", 0, 10, 1.0, 0, L"{1}")});
    // Kept to show that a failed save leaves the former file whole, byte for byte.
    const std::string before = LedgerBytes();
    // Set after the starting ledger is in place, and in force until TearDown clears it.
    platform::sys::SetAtomicWriteFault(0);
    Run(
        [&](CDlgProfitLoss& Dlg) {
            Command(Dlg, CDlgProfitLoss::ID_PL_INSERT);
            Command(Dlg, CDlgProfitLoss::ID_PL_INSERT);
            // One record from the file and two inserts: the rows stay in the table although
            // neither could be saved, and the table remains marked as changed.
            EXPECT_EQ(Dlg.GetTransactionGrid().GetTable()->GetRowCount(), 3);
            EXPECT_TRUE(Dlg.IsChanged());
        },
        AddEntry(L"T9(玖)", L"300", L"2.50"));
    // Counted after the dialog has closed, so two failed inserts and the closing together give one
    // box.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(LedgerBytes(), before);
}

TEST_F(TrialTable, ADamagedFileIsSetAsideAndNeverWrittenOver)
{
    const std::string damaged = pltest::Bytes().i32(3).str(L"T1").s;  // three records said, a part of one there
    WriteLedger(damaged);
    Run(
        [&](CDlgProfitLoss& Dlg) {
            EXPECT_EQ(Dlg.GetTransactionGrid().GetTable()->GetRowCount(), 0);
            // The insert brings about a save after the failed load, the moment at which the
            // damaged file could have been overwritten.
            Command(Dlg, CDlgProfitLoss::ID_PL_INSERT);
        },
        AddEntry(L"T9(玖)", L"1", L"1"));
    // The copy is found by the mark in its name, since the rest of the name is not fixed here.
    // Exactly one is expected, with the damaged bytes unaltered.
    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(Ledger().parent_path()))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u);
    std::ifstream in(copies[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
    EXPECT_TRUE(platform::sys::HasDamagedFileNotices());
    (void)platform::sys::TakeDamagedFileNotices();
    // The inserted record was saved to a fresh ledger that loads normally; the three records
    // claimed by the damaged file do not come back.
    Run([&](CDlgProfitLoss& Dlg) { EXPECT_EQ(Dlg.GetTransactionGrid().GetTable()->GetRowCount(), 1); });
}

TEST_F(TrialTable, HoldingsAreRepricedWhenTheirMerchandiseMovesAndLeftWhenItDoesNot)
{
    std::vector<CMerch*> aMerchs;
    CMarket* pMarket = center->GetMerchManager()->FindMarket(1);
    ASSERT_NE(pMarket, nullptr);
    for (INT_PTR i = 0; i < pMarket->m_MerchsPtr.GetSize() && aMerchs.size() < 6; ++i)
        aMerchs.push_back(pMarket->m_MerchsPtr[i]);
    ASSERT_EQ(aMerchs.size(), 6u);
    // A connected centre could deliver prices of its own between two checks.
    center->DisconnectServer();  // only the prices set here
    std::vector<Entry> aEntries;
    for (CMerch* m : aMerchs) {
        // Merchandise may have no price record yet, so one is made before the price is set.
        if (!m->m_pRealtimePrice)
            m->m_pRealtimePrice = new CRealtimePrice;
        m->m_pRealtimePrice->m_fPriceNew = 10.0f;
        // The product text is built from the merchandise itself, so that the holding can be
        // matched to it when a price arrives.
        aEntries.push_back({plrecord::ProductText(m).GetString(), L"100", L"10", 0});
    }
    Run(
        [&](CDlgProfitLoss& Dlg) {
            for (int i = 0; i < 6; ++i)
                Command(Dlg, CDlgProfitLoss::ID_PL_INSERT);
            CGridCtrlHoldings& Holdings = Dlg.GetHoldingsGrid();
            ASSERT_EQ(Holdings.GetTable()->GetRowCount(), 6);
            // An unchanged price leaves every holding as it is.
            Holdings.GetTable()->GetRow(0)->SetBadValue(-1);
            IRealtimePriceNotifyMsg::NotifyRealtimePrice(aMerchs[0]);
            EXPECT_DOUBLE_EQ(Holdings.GetTable()->GetRow(0)->GetBadValue(), -1);
            // New prices at holdings 2 and 5 re-price those two, shown in their rows.
            aMerchs[2]->m_pRealtimePrice->m_fPriceNew = 12.5f;
            aMerchs[5]->m_pRealtimePrice->m_fPriceNew = 9.0f;
            // Only merchandise 2 is announced, yet holding 5 must follow too: one notice re-prices
            // every holding whose price differs from the one it shows.
            IRealtimePriceNotifyMsg::NotifyRealtimePrice(aMerchs[2]);
            for (int i = 0; i < 6; ++i) {
                const CModleHoldings* h = Holdings.GetTable()->GetRow(i);
                const double p = i == 2 ? 12.5 : i == 5 ? 9.0 : 10.0;
                EXPECT_DOUBLE_EQ(h->GetBuyValue(), p) << i;
                EXPECT_DOUBLE_EQ(h->GetMarkValue(), 100 * p) << i;
            }
            // The gain is the price difference times the shares: (12.5 - 10) * 100 = 250, and (9 -
            // 10) * 100 = -100 for the next one.
            EXPECT_DOUBLE_EQ(Holdings.GetTable()->GetRow(2)->GetBadValue(), 250);
            EXPECT_DOUBLE_EQ(Holdings.GetTable()->GetRow(5)->GetBadValue(), -100);
            EXPECT_EQ(Holdings.GetItemText(3, 4), L"12.50");
            EXPECT_EQ(Holdings.GetItemText(6, 5), L"900.00");
            // Four holdings at 1000, one at 1250 and one at 900 add up to 6150, so the total in
            // the status bar follows the new prices too.
            EXPECT_EQ(Dlg.GetStatusBar().GetPaneText(0), CString(L"未平仓总市值：6150.00"));
        },
        AddEntries(aEntries));
    // The prices set by hand are cleared before the centre is connected again.
    for (CMerch* m : aMerchs)
        m->m_pRealtimePrice->m_fPriceNew = 0;
    center->ConnectServer();
}
