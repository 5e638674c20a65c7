// The ledger's record file: its exact bytes, its round trip, the older layout read and
// converted, and the damaged files that the trial table sets aside instead of loading.
#include "dialog/statistics/profitloss/GridCtrlHoldings.h"
#include "dialog/statistics/profitloss/GridCtrlProfitLoss.h"
#include "dialog/statistics/profitloss/GridCtrlTransaction.h"
#include "dialog/statistics/profitloss/RecordIo.h"
#include "profitloss_test_support.h"

#include "afxfile.h"

#include <gtest/gtest.h>

#include <string>

using pltest::Bytes;

namespace {

// A small ledger: one buy with a note and identity, its holding, one closed position.
struct SmallLedger {
    CTableTransaction tx{CModleTransaction()};
    CTableHoldings holdings{CModleHoldings()};
    CTableProfitLoss closed{CModleProfitLoss()};

    SmallLedger()
    {
        auto* t = new CModleTransaction(pltest::Trade(L"T1(甲)", 0, 100, 10.5, 5.25, L"{G1}"));
        t->SetHandLV(0.05);
        t->SetMinHandValue(5);
        t->SetStampTaxLV(0.1);
        t->SetDesText(L"首笔");
        tx.AddRow(t);
        auto* h = new CModleHoldings;
        h->SetProductCode(L"T1(甲)");
        h->SetStickNums(100);
        h->SetPayValue(1055.25);
        h->SetBlanValue(10.5525);
        h->SetBuyValue(10.5);
        h->SetMarkValue(1050);
        h->SetBadValue(-5.25);
        holdings.AddRow(h);
        auto* p = new CModleProfitLoss;
        p->SetProductCode(L"T2(乙)");
        p->SetStickNums(20);
        p->SetPayValue(0.1f);
        p->SetSellValue(3.5f);
        p->SetStrDateTime(L"2026-12-01");
        p->SetTrnsID(7);
        closed.AddRow(p);
    }

    std::string Write() const
    {
        CMemFile File;
        tx.SaveToFile(File);
        holdings.SaveToFile(File);
        closed.SaveToFile(File);
        const ULONGLONG n = File.GetLength();
        BYTE* p = File.Detach();
        std::string s(reinterpret_cast<const char*>(p), size_t(n));
        free(p);
        return s;
    }
};

std::string GoldenSmallLedger()
{
    Bytes b;
    b.i32(1).str(L"T1(甲)").str(L"2026-12-17").u8(0).i32(100);
    b.f64(10.5).f64(5.25).f64(0.05).f64(1055.25).f64(0).f64(1.0).f64(0).u8(0).f64(5).f64(0.1);
    b.str(L"首笔").i32(-1).str(L"{G1}");
    b.i32(1).str(L"T1(甲)").i32(100);
    b.f64(1055.25).f64(0).f64(10.5525).f64(10.5).f64(1050).f64(0).f64(-5.25).u8(0).f64(1.0).str(L"");
    b.i32(1).str(L"T2(乙)").i32(20).f32(0.1f).f32(3.5f).f32(0).f32(0).f32(0).f32(0).str(L"2026-12-01").i32(7);
    return b.s;
}

// Reads the three sections as the trial table does; false when the file does not read
// exactly to its end.
struct Loaded {
    CGridCtrlTransaction tx;
    CGridCtrlHoldings holdings;
    CGridCtrlProfitLoss closed;
    bool ok = false;

    explicit Loaded(std::string bytes)
    {
        CMemFile File(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
        plrecord::RecordReadFailed() = false;
        tx.LoadFromFile(File);
        holdings.LoadFromFile(File);
        closed.LoadFromFile(File);
        ok = !plrecord::RecordReadFailed() && File.GetPosition() == File.GetLength();
        plrecord::RecordReadFailed() = false;
        File.Detach();
    }
};

}  // namespace

TEST(ProfitLossRecordFile, ASmallLedgerIsWrittenByteForByteAndReadsBackEqual)
{
    SmallLedger Ledger;
    const std::string bytes = Ledger.Write();
    EXPECT_EQ(bytes, GoldenSmallLedger());

    g_bOldRecordLayout = false;
    Loaded In(bytes);
    ASSERT_TRUE(In.ok);
    EXPECT_FALSE(g_bOldRecordLayout);
    ASSERT_EQ(In.tx.GetTable()->GetRowCount(), 1);
    const CModleTransaction* t = In.tx.GetRecord(0);
    EXPECT_EQ(t->GetProductCode(), L"T1(甲)");  // no merchandise T1: the text stays as read
    EXPECT_EQ(t->GetDesText(), L"首笔");
    EXPECT_EQ(t->GetTrnsGuid(), L"{G1}");
    EXPECT_EQ(t->GetID(), -1);
    EXPECT_DOUBLE_EQ(t->GetStampTaxLV(), 0.1);
    ASSERT_EQ(In.holdings.GetTable()->GetRowCount(), 1);
    EXPECT_DOUBLE_EQ(In.holdings.GetTable()->GetRow(0)->GetBlanValue(), 10.5525);
    ASSERT_EQ(In.closed.GetTable()->GetRowCount(), 1);
    EXPECT_EQ(In.closed.GetTable()->GetRow(0)->GetPayValue(), 0.1f);  // single precision both ways
    EXPECT_EQ(In.closed.GetTable()->GetRow(0)->GetTrnsID(), 7);

    // Written again, the same bytes.
    CMemFile File;
    In.tx.SaveToFile(File);
    In.holdings.SaveToFile(File);
    In.closed.SaveToFile(File);
    const ULONGLONG n = File.GetLength();
    BYTE* p = File.Detach();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), size_t(n)), GoldenSmallLedger());
    free(p);
}

TEST(ProfitLossRecordFile, TheOlderLayoutIsReadAndConverted)
{
    // A buy of 100 at 10.5 with the fee stored a tenth (0.5) and the rate 0.03; the holding
    // in the older layout follows it.
    Bytes b;
    b.i32(1).str(L"T1(甲)").str(L"2026-01-05").u8(0).i32(100);
    b.f32(10.5f).f32(0.5f).f32(0.03f).f32(0).f32(0);
    b.str(L"旧").i32(3).str(L"");
    b.i32(1).str(L"T1(甲)").i32(100).f32(1055.1f).f32(0).f32(10.55f).f32(10.5f).f32(1050).f32(0).f32(-5).str(L"注");
    b.i32(0);
    ASSERT_NE(b.s[size_t(4 + 14 + 24 + 1 + 4 + 56)], 0);  // the probe byte is no 0 or 1
    ASSERT_NE(b.s[size_t(4 + 14 + 24 + 1 + 4 + 56)], 1);
    g_bOldRecordLayout = false;
    Loaded In(b.s);
    ASSERT_TRUE(In.ok);
    EXPECT_TRUE(g_bOldRecordLayout);
    const CModleTransaction* t = In.tx.GetRecord(0);
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->GetHandValue(), 5.0);
    EXPECT_DOUBLE_EQ(t->GetHandLV(), 0.03);
    EXPECT_DOUBLE_EQ(t->GetPayValue(), 1055.0);
    EXPECT_DOUBLE_EQ(t->GetExchangeRate(), 1.0);
    EXPECT_EQ(t->GetHandMode(), 0);
    EXPECT_EQ(t->GetID(), 3);
    const CModleHoldings* h = In.holdings.GetTable()->GetRow(0);
    ASSERT_NE(h, nullptr);
    EXPECT_DOUBLE_EQ(h->GetBlanValue(), double(10.55f));
    EXPECT_EQ(h->GetExtraText(), L"注");
    EXPECT_DOUBLE_EQ(h->GetExchangeRate(), 1.0);
    g_bOldRecordLayout = false;
}

TEST(ProfitLossRecordFile, FilesThatDoNotReadExactlyToTheirEndAreRefused)
{
    const std::string golden = GoldenSmallLedger();
    Bytes legacyMisread;  // an older record whose probe byte happens to be 1: the rest reads as nonsense
    legacyMisread.i32(1).str(L"T1").str(L"d").u8(0).i32(10);
    legacyMisread.f32(2.0f).f32(0.5f).f32(0.1f).f32(0).f32(0).str(L"x").i32(1);
    legacyMisread.s.resize(legacyMisread.s.size() + 32, '\x01');
    legacyMisread.i32(0).i32(0);
    std::string shortCount = golden;
    shortCount[0] = 0;  // no transactions said, one there: its bytes trail
    std::string longCount = golden;
    longCount[0] = 2;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"short count", shortCount},
        {"long count", longCount},
        {"huge count", Bytes().i32(0x7FFFFFFF).raw(golden.substr(4)).s},
        {"cut string", golden.substr(0, 4 + 4 + 3)},
        {"negative string length", Bytes().i32(1).i32(-5).raw(golden.substr(8)).s},
        {"trailing bytes", golden + "zz"},
        {"misread older record", legacyMisread.s},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded In(c.bytes);
        EXPECT_FALSE(In.ok);
        EXPECT_LE(In.tx.GetTable()->GetRowCount(), 2);
    }
    EXPECT_TRUE(Loaded(golden).ok);
    g_bOldRecordLayout = false;
}

TEST(ProfitLossTables, RowsAreOwnedAddedRemovedAndReadAfterTheOnesThere)
{
    CModleHoldings Template;
    Template.InitTableHead();
    CTableHoldings Table(Template);
    EXPECT_EQ(Table.GetTableName(), L"tabHoldings");
    EXPECT_EQ(Table.GetTableHeadCount(), 8);
    EXPECT_EQ(Table.GetTableHead(-1).m_iWidth, -1);
    EXPECT_EQ(Table.GetTableHead(8).m_iWidth, -1);
    EXPECT_EQ(Table.AddRow(nullptr), -1);
    for (const wchar_t* s : {L"A", L"B", L"C"}) {
        auto* h = new CModleHoldings;
        h->SetProductCode(s);
        Table.AddRow(h);
    }
    EXPECT_FALSE(Table.RemoveRow(-1));
    EXPECT_FALSE(Table.RemoveRow(3));
    EXPECT_TRUE(Table.RemoveRow(0));
    ASSERT_EQ(Table.GetRowCount(), 2);
    EXPECT_EQ(Table.GetRow(0)->GetProductCode(), L"B");

    // A section read into it follows the rows already there; an empty one takes four bytes.
    CTableHoldings Other{CModleHoldings()};
    auto* h = new CModleHoldings;
    h->SetProductCode(L"D");
    Other.AddRow(h);
    CMemFile File;
    Other.SaveToFile(File);
    plrecord::WriteInt32(File, -3);
    File.SeekToBegin();
    plrecord::RecordReadFailed() = false;
    Table.LoadFromFile(File);
    CTableHoldings Empty{CModleHoldings()};
    const ULONGLONG uBefore = File.GetPosition();
    Empty.LoadFromFile(File);
    EXPECT_EQ(File.GetPosition(), uBefore + 4);
    EXPECT_EQ(Empty.GetRowCount(), 0);
    ASSERT_EQ(Table.GetRowCount(), 3);
    EXPECT_EQ(Table.GetRow(2)->GetProductCode(), L"D");
    EXPECT_FALSE(plrecord::RecordReadFailed());
}
