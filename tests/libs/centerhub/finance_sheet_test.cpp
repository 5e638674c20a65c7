// The finance kind of the directory and the finance sheet's figures of the finance file.
#include "centerhub_test_util.h"

#include <gtest/gtest.h>

using namespace centerhub_test;

namespace {

// The view must already be listening on the manager, since the wait ends on its "file" event. The
// function returns void because gtest's ASSERT macros return from the function they stand in.
void AskFinanceFile(CAbsCenterManager* m, RecordingView& view, CMerch* merch)
{
    CMmiReqPublicFile f;
    f.m_iMarketId = merch->GetMarketId();
    f.m_StrMerchCode = merch->GetCode();
    f.m_ePublicFileType = EPFTF10;
    // Counted before the request, so an earlier file event for the same merch can't end the wait:
    // with one already recorded, Settle needs a second.
    const size_t before = view.Count("file", merch);
    m->RequestData(f);
    ASSERT_TRUE(Settle(m, [&] { return view.Count("file", merch) > before; }));
    ASSERT_TRUE(merch->m_pFinanceData);
}

}  // namespace

TEST(FinanceSheetFile, FinanceKindComesFromTheDirectory)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    // The merchs are looked up only once the market is ready.
    ASSERT_TRUE(Settle(m.p, [&] { return m->IsMarketReady(); }));
    const struct {
        int market;
        const wchar_t* code;
        // Expected m_iFinanceType: 2 for the banks, 1 for the other stocks, 0 for the indexes.
        int kind;
    } cases[] = {
        {1, L"600000", 2},     // a bank
        {2002, L"00005", 2},   // a Hong Kong bank
        {2002, L"00700", 1},   // a Hong Kong company
        {1, L"600519", 1},     // another stock
        {0, L"000001", 0},     // an index
        {1000, L"399001", 0},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message. A merch that isn't found ends the test, while a
        // wrong kind lets the remaining rows run.
        SCOPED_TRACE(testing::Message() << c.market << ":" << CStringA(c.code).GetString());
        CMerch* merch = Find(m.p, c.market, c.code);
        ASSERT_TRUE(merch);
        EXPECT_EQ(merch->m_MerchInfo.m_iFinanceType, c.kind);
    }
}

TEST(FinanceSheetFile, TheFileFillsTheSheetFieldsOfTheRecord)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ASSERT_TRUE(Settle(m.p, [&] { return m->IsMarketReady(); }));
    RecordingView view;
    m->AddViewListner(&view);
    CMerch* bank = Find(m.p, 1, L"600000");
    CMerch* hk = Find(m.p, 2002, L"00700");
    ASSERT_TRUE(bank && hk);
    AskFinanceFile(m.p, view, bank);
    AskFinanceFile(m.p, view, hk);
    // References into the merchs' own records, not copies, so both files must have arrived first.
    const CFinanceDataNew& b = *bank->m_pFinanceData;
    const CFinanceDataNew& h = *hk->m_pFinanceData;
    EXPECT_EQ(b.m_StrCurrency, L"CNY");
    EXPECT_EQ(h.m_StrCurrency, L"HKD");
    for (const CFinanceDataNew* f : {&b, &h}) {
        EXPECT_FLOAT_EQ(f->GetSheet(EFSAmountUnit), 1000000.f);
        EXPECT_FALSE(f->m_StrFiscalYear.IsEmpty());
        EXPECT_FALSE(f->m_StrLatestResults.IsEmpty());
        EXPECT_FALSE(f->m_StrIndexConstituent.IsEmpty());
        EXPECT_GT(f->GetWord(CFinanceDataNew::EFWReservePerShare), 0.f);
        EXPECT_GT(f->GetWord(CFinanceDataNew::EFWUndistributedPerShare), 0.f);
        EXPECT_GT(f->GetSheet(EFSTotalAssets), f->GetSheet(EFSShareholdersEquity));
        EXPECT_GT(f->GetSheet(EFSProfitAttributable), 0.f);
    }
    // Bank figures only for the bank, company figures only for the company.
    EXPECT_GT(b.GetSheet(EFSNetInterestIncome), 0.f);
    EXPECT_GT(b.GetSheet(EFSDeposits), b.GetSheet(EFSLoans));
    // A figure that doesn't apply to this kind of company reads as exactly zero.
    EXPECT_EQ(b.GetSheet(EFSTurnover), 0.f);
    EXPECT_GT(h.GetSheet(EFSTurnover), h.GetSheet(EFSProfitAttributable));
    EXPECT_EQ(h.GetSheet(EFSNetInterestIncome), 0.f);
    // The profit agrees with the earnings per share.
    EXPECT_NEAR(b.GetSheet(EFSProfitAttributable), b.GetWord(CFinanceDataNew::EFWEps) * float(bank->m_MerchInfo.m_fTotalShares),
                b.GetSheet(EFSProfitAttributable) * 1e-4);

    // The file text round-trips through the record.
    const CStringA text = b.ToFileText();
    CFinanceDataNew again;
    ASSERT_TRUE(again.ProcessData(text.GetString(), text.GetLength()));
    // Goes through every sheet field, including those that are zero for a bank; the per-share
    // words and the strings are not compared.
    for (int i = 0; i < EFSCount; ++i)
        EXPECT_FLOAT_EQ(again.GetSheet(i), b.GetSheet(i)) << FinanceSheetFieldName(i);
    // A value that isn't a number makes the parse fail. 13 is the text's length with its newline,
    // without the terminating null.
    EXPECT_FALSE(again.ProcessData("Turnover=abc\n", 13));
    // The view is declared after the holder and so destroyed before the manager is released; it
    // has to be taken off the manager first.
    m->DelViewListner(&view);
}
