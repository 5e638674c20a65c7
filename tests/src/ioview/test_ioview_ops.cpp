// The views' merchandise, trade-time and rights-adjustment operations against the embedded
// market on its manual clock: board indexes, key conversion, trading periods across the lunch
// break and after the close, the passed-close test and the local weight file.
#include "app/session_support.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeFile.h"
#include "commonlib/PathFactory.h"
#include "ioview/plain_test_view.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Checks CIoViewBase helpers against a real center manager that is created afresh for each test in
// a temporary home folder. ViewOpsTest builds the document, then the manager, and hands the same
// manager to both the document and the view: member calls can use the view's pointer, while static
// helpers have no view to take it from. Tests look merchandise up through the manager, move its
// clock with SetTime and compare the helpers' answers with small tables. WeightFileTest adds
// writing a file at the path the document gives for a merchandise. Teardown detaches both
// borrowers before the manager is released.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// An ordinary view whose center manager and merchandise the test sets.
class OpsView : public CPlainTestView {
public:
    // Takes no reference here, so a test must set null again before it releases the manager.
    void SetCenter(CAbsCenterManager* p) { m_pAbsCenterManager = p; }
    void SetMerch(CMerch* p) { m_pMerchXml = p; }
};

// Monday 2024-06-03, a trading day; Beijing time is UTC+8.
CGmtTime Beijing(int day, int hour, int minute, int second = 0)
{
    // The hour is not wrapped: Beijing(4, 7, 0) passes hour -1, which has to come out as 23:00 UTC
    // on the 3rd.
    return CGmtTime(2024, 6, day, hour - 8, minute, second);
}

// The embedded market on a manual clock, handed to the document as well.
class ViewOpsTest : public ::testing::Test {
protected:
    // Declared before the view, so it is destroyed after it.
    NoRestartApp app;
    CPlexarDoc* doc = nullptr;
    // The fixture's own reference, given back with Release in TearDown; the document and the view
    // borrow the pointer.
    CAbsCenterManager* center = nullptr;
    OpsView view;
    fs::path home;

    void SetUp() override
    {
        home = apptest::MakeTestHome("viewops");
        // Moves just the first root into the temporary home. The resource path is passed back
        // unchanged, because the market's CSV files are still read from there.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        doc = apptest::MakeDocument(app);
        ASSERT_NE(doc, nullptr);
        T_CenterConfig config;
        config.m_bManualClock = true;
        config.m_uSeed = 7;
        // 09:00 on the Monday lies before the earliest time in the tables, 09:29:59, so a clock
        // that only moves forward can reach each case.
        config.m_iStartTime = Beijing(3, 9, 0).GetTime();
        config.m_StrPrivateRoot = CString((home / "users").c_str());
        config.m_StrAccountFile = CString((home / "accounts.ini").c_str());
        center = CreateCenterManager(config);
        ASSERT_NE(center, nullptr);
        doc->m_pAbsCenterManager = center;
        view.SetCenter(center);
    }

    // Runs even when an ASSERT in SetUp has failed, so the document and the manager may still be
    // null here.
    void TearDown() override
    {
        if (doc)
            doc->m_pAbsCenterManager = nullptr;
        view.SetCenter(nullptr);  // the view lets go of the manager in its destructor
        if (center)
            center->Release();
        platform::test::Pump();
        CPathFactory::SetRootsForTest(L"", L"");
        // With an error code remove_all reports failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    // The market comes first here but second in FindMerch. A code alone is ambiguous: 000001 is an
    // index in market 0 and another merchandise in market 1001.
    CMerch* Merch(int iMarketId, const wchar_t* pszCode) { return center->GetMerchManager()->FindMerch(pszCode, iMarketId); }

    // Any merchandise of a market.
    CMerch* FirstOf(int iMarketId)
    {
        // Gives null both for an unknown market and for one without merchandise, so tests assert
        // the result before relying on it.
        CMarket* pMarket = center->GetMerchManager()->FindMarket(iMarketId);
        return pMarket && pMarket->m_MerchsPtr.GetSize() > 0 ? pMarket->m_MerchsPtr[0] : nullptr;
    }

    // The clock moves on the market's worker: wait until the view sees the new time.
    void SetTime(const CGmtTime& t)
    {
        center->SetMarketTime(t);
        // Gives up after 100 rounds without reporting a failure; a test that depends on the exact
        // time should compare it itself, as the lunch-break test does.
        for (int i = 0; i < 100 && center->GetServerTime() != t; ++i) {
            center->WaitWorkerIdle(60000);
            platform::test::Pump();
        }
    }
};

TEST_F(ViewOpsTest, MarketClassesTreatANullMerchandiseAsAStock)
{
    EXPECT_EQ(CIoViewBase::GetMerchKind(nullptr), ERTStockHk);
    EXPECT_TRUE(CIoViewBase::IsStock(nullptr));
    EXPECT_FALSE(CIoViewBase::IsHKStock(Merch(1, L"600000")));
    EXPECT_TRUE(CIoViewBase::IsStock(Merch(1, L"600000")));
    EXPECT_FALSE(CIoViewBase::IsStock(Merch(0, L"000001")));  // an index
    // Pins the numeric values 1 and 4 as the stock types, so renumbering E_ReportType fails here.
    for (int i = 0; i < ERTCount; ++i)
        EXPECT_EQ(CIoViewBase::IsStockReportType(E_ReportType(i)), i == 1 || i == 4) << i;
}

TEST_F(ViewOpsTest, BoardIndexFollowsTheShenzhenBoardElseTheShanghaiComposite)
{
    CMerch* pComposite = Merch(0, L"000001");
    CMerch* pShenzhen = Merch(1000, L"399001");
    CMerch* pSmall = Merch(1000, L"399101");
    CMerch* pGrowth = Merch(1000, L"399102");
    // Without this check a missing index would be null, and a lookup that wrongly returned null
    // would compare equal to it.
    ASSERT_TRUE(pComposite && pShenzhen && pSmall && pGrowth);
    const struct {
        int iMarket;
        CMerch* pExpected;
    } cases[] = {{1001, pShenzhen}, {1003, pShenzhen}, {1004, pSmall}, {1008, pGrowth}, {1, pComposite},
                 {2002, pComposite}};
    // Markets 1001 and 1003 share 399001, while 1004 and 1008 have indexes of their own. Market
    // 2002 has none in this table and falls back to the composite, as market 1 does. The member
    // and the static lookup must agree.
    for (const auto& c : cases) {
        CMerch* pMerch = FirstOf(c.iMarket);
        ASSERT_NE(pMerch, nullptr) << c.iMarket;
        EXPECT_EQ(view.FindAccordExpMerch(pMerch), c.pExpected) << c.iMarket;
        EXPECT_EQ(CIoViewBase::GetMerchAccordExpMerch(pMerch), c.pExpected) << c.iMarket;
    }
    EXPECT_EQ(view.FindAccordExpMerch(nullptr), nullptr);
    OpsView lone;  // no center manager of its own
    // Null although the document still holds a manager: this lookup does not fall back to the
    // document's.
    EXPECT_EQ(lone.FindAccordExpMerch(FirstOf(1001)), nullptr);

    CArray<CMerch*, CMerch*> aIndexes;
    // The null entry shows that the array is emptied first: four entries come back, not five. The
    // order is fixed too, with the growth board before the small board.
    aIndexes.Add(nullptr);
    CIoViewBase::GetSpecialAccordExpMerch(aIndexes);
    ASSERT_EQ(aIndexes.GetSize(), 4);
    EXPECT_EQ(aIndexes[0], pComposite);
    EXPECT_EQ(aIndexes[1], pShenzhen);
    EXPECT_EQ(aIndexes[2], pGrowth);
    EXPECT_EQ(aIndexes[3], pSmall);
}

TEST_F(ViewOpsTest, ABoardWhoseIndexIsMissingGetsTheShanghaiComposite)
{
    // The same market without the small-board index 399101.
    const fs::path source = fs::path(std::string(CW2A(CPathFactory::GetResourcePath(), CP_UTF8))) / "market";
    const fs::path data = home / "market";
    fs::create_directories(data);
    fs::copy_file(source / "markets.csv", data / "markets.csv");
    std::ifstream in(source / "universe.csv");
    std::ofstream out(data / "universe.csv");
    // rfind with position 0 matches only at the start of the line, so just the row of market 1000,
    // code 399101 is dropped.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("1000,399101,", 0) != 0)
            out << line << "\n";
    // Flushes the rows to disk before the second manager reads them.
    out.close();
    T_CenterConfig config;
    config.m_bManualClock = true;
    config.m_iStartTime = Beijing(3, 9, 0).GetTime();
    config.m_StrMarketDataDir = CString(data.c_str());
    // The fixture's manager is still alive, so this one gets its own user folder and account file.
    config.m_StrPrivateRoot = CString((home / "users2").c_str());
    config.m_StrAccountFile = CString((home / "accounts2.ini").c_str());
    CAbsCenterManager* other = CreateCenterManager(config);
    ASSERT_NE(other, nullptr);
    CMerchManager* merchs = other->GetMerchManager();
    // Proves that the row is really gone; otherwise the fallback below would not be exercised.
    EXPECT_EQ(merchs->FindMerch(L"399101", 1000), nullptr);
    CMarket* small = merchs->FindMarket(1004);
    ASSERT_TRUE(small && small->m_MerchsPtr.GetSize() > 0);
    OpsView otherView;
    otherView.SetCenter(other);
    EXPECT_EQ(otherView.FindAccordExpMerch(small->m_MerchsPtr[0]), merchs->FindMerch(L"000001", 0));
    otherView.SetCenter(nullptr);
    other->Release();
}

TEST_F(ViewOpsTest, KeysConvertInOrderWithNullForTheMissingUnlessSkipped)
{
    CArray<CMerchKey, const CMerchKey&> aKeys;
    aKeys.Add(CMerchKey(1, L"600000"));
    aKeys.Add(CMerchKey(1, L"999999"));
    aKeys.Add(CMerchKey(1001, L"000001"));
    CArray<CMerch*, CMerch*> aMerchs;
    aMerchs.Add(nullptr);  // kept: the array is appended to
    // The result counts the keys found, not the entries added: three keys add three entries, one
    // of them null, yet 2 is returned. With 1 as the last argument the missing key adds nothing.
    EXPECT_EQ(view.ConvertMerchKeysToMerchs(aKeys, aMerchs, 0), 2);
    ASSERT_EQ(aMerchs.GetSize(), 4);
    EXPECT_EQ(aMerchs[1], Merch(1, L"600000"));
    EXPECT_EQ(aMerchs[2], nullptr);
    EXPECT_EQ(aMerchs[3], Merch(1001, L"000001"));

    aMerchs.RemoveAll();
    EXPECT_EQ(view.ConvertMerchKeysToMerchs(aKeys, aMerchs, 1), 2);
    EXPECT_EQ(aMerchs.GetSize(), 2);

    OpsView lone;
    EXPECT_EQ(lone.ConvertMerchKeyToMerch(1, L"600000"), nullptr);
}

TEST_F(ViewOpsTest, NextAndPreviousMerchandiseComeFromTheMarketList)
{
    CMarket* pMarket = center->GetMerchManager()->FindMarket(1);
    ASSERT_TRUE(pMarket && pMarket->m_MerchsPtr.GetSize() >= 2);
    CMerch* pFirst = pMarket->m_MerchsPtr[0];
    CMerch* pSecond = pMarket->m_MerchsPtr[1];
    // The second argument picks the direction: 0 is the next in the market's list, 1 the previous.
    EXPECT_EQ(view.GetNextMerch(pFirst, 0), pSecond);
    EXPECT_EQ(view.GetNextMerch(pSecond, 1), pFirst);
    EXPECT_EQ(view.GetNextMerch(nullptr, 0), nullptr);
}

TEST_F(ViewOpsTest, WeightTypeOutOfRangeBecomesNone)
{
    EXPECT_EQ(view.GetWeightType(), EWTNone);
    // Only 0 and 1 are kept as given; the values tried on either side, -1 included, read back as
    // EWTNone.
    const struct {
        int iIn;
        E_WeightType eOut;
    } cases[] = {{0, EWTPre}, {1, EWTAft}, {2, EWTNone}, {5, EWTNone}, {-1, EWTNone}};
    for (const auto& c : cases) {
        view.SetWeightType(E_WeightType(c.iIn));
        EXPECT_EQ(view.GetWeightType(), c.eOut) << c.iIn;
    }
}

TEST_F(ViewOpsTest, TradeTimesAcrossTheLunchBreakAndAfterTheClose)
{
    CMerch* pStock = Merch(1, L"600000");
    ASSERT_NE(pStock, nullptr);
    // In time order: the clock only moves forward.
    const struct {
        CGmtTime t;
        BOOL bInTrade;
        const char* what;
    } cases[] = {
        {Beijing(3, 9, 29, 59), FALSE, "before the open"},
        {Beijing(3, 9, 30), TRUE, "the open"},
        {Beijing(3, 11, 31), TRUE, "just after the morning close"},
        {Beijing(3, 11, 32), TRUE, "two minutes after the morning close"},
        {Beijing(3, 11, 32, 1), FALSE, "lunch break"},
        {Beijing(3, 12, 30), FALSE, "lunch break"},
        {Beijing(3, 13, 0), TRUE, "afternoon open"},
        {Beijing(3, 14, 59, 59), TRUE, "before the close"},
        {Beijing(3, 15, 2), TRUE, "two minutes after the close"},
        {Beijing(3, 15, 2, 1), FALSE, "after the close"},
        {Beijing(3, 20, 0), FALSE, "evening"},
        {Beijing(8, 10, 0), FALSE, "Saturday"},
    };
    // A session stays open for two minutes after its end, inclusive: 11:32:00 and 15:02:00 are in
    // trade, one second later is not. There is no such margin before the open, so 09:29:59 is out.
    // Saturday is out even with 0 as the last argument.
    for (const auto& c : cases) {
        SetTime(c.t);
        CGmtTime Now;
        ASSERT_TRUE(view.GetNowServerTime(Now));
        EXPECT_EQ(Now, c.t);
        EXPECT_EQ(view.IsNowInTradeTimes(pStock, 0), c.bInTrade) << c.what;
    }
    // The cast selects the overload for a single merchandise; another one takes an array.
    EXPECT_FALSE(view.IsNowInTradeTimes(static_cast<CMerch*>(nullptr), 0));
}

TEST_F(ViewOpsTest, TradeTimesWithTheDayCheckAndSeveralMarkets)
{
    CMerch* pStock = Merch(1, L"600000");
    CMerch* pHongKong = FirstOf(2002);
    ASSERT_TRUE(pStock && pHongKong);
    CArray<CMerch*, CMerch*> aBoth;
    aBoth.Add(pStock);
    aBoth.Add(pHongKong);
    // 12:30: Shanghai is at lunch, Hong Kong trades until 12:00; 15:30: only Hong Kong trades.
    const struct {
        CGmtTime t;
        BOOL bStock;
        BOOL bBoth;
    } cases[] = {
        {Beijing(3, 10, 0), TRUE, TRUE},
        {Beijing(3, 12, 30), FALSE, FALSE},
        {Beijing(3, 15, 30), FALSE, TRUE},
        {Beijing(3, 16, 3), FALSE, FALSE},
    };
    // An array counts as in trade as soon as one member is: at 15:30 the stock alone gives FALSE,
    // but together with the Hong Kong merchandise it gives TRUE.
    for (const auto& c : cases) {
        SetTime(c.t);
        EXPECT_EQ(view.IsNowInTradeTimes(pStock, 1), c.bStock) << c.t.GetTime();
        EXPECT_EQ(view.IsNowInTradeTimes(aBoth, 1), c.bBoth) << c.t.GetTime();
    }
}

TEST_F(ViewOpsTest, WithoutAnyCenterManagerThereIsNoServerTime)
{
    // Detaches the document only; the fixture's manager lives on, so Merch still finds the stock
    // and the FALSE results come from the missing pointer.
    doc->m_pAbsCenterManager = nullptr;
    OpsView lone;
    CGmtTime Now;
    EXPECT_FALSE(lone.GetNowServerTime(Now));
    EXPECT_FALSE(lone.IsNowInTradeTimes(Merch(1, L"600000"), 0));
    EXPECT_FALSE(CIoViewBase::BePassedCloseTime(Merch(1, L"600000")));
}

TEST_F(ViewOpsTest, PassedCloseTimeOneMinuteAfterTheCloseOrOnAnotherDay)
{
    CMerch* pStock = Merch(1, L"600000");
    ASSERT_NE(pStock, nullptr);
    const struct {
        CGmtTime t;
        BOOL bPassed;
    } cases[] = {
        {Beijing(3, 10, 0), FALSE},
        {Beijing(3, 15, 0, 59), FALSE},
        {Beijing(3, 15, 1), TRUE},
        {Beijing(3, 23, 0), TRUE},
        {Beijing(4, 7, 0), TRUE},   // Tuesday before its data starts: Monday is the last day
        {Beijing(4, 10, 0), FALSE},
        {Beijing(8, 10, 0), TRUE},  // Saturday: Friday was the last trading day
    };
    // The close counts as passed from 15:01:00, while 15:00:59 is still too early. The trade-time
    // margin runs to 15:02, so the two answers overlap: at 15:02 the stock is past its close and
    // still in trade. Tuesday 10:00 turns the answer back to FALSE.
    for (const auto& c : cases) {
        SetTime(c.t);
        EXPECT_EQ(CIoViewBase::BePassedCloseTime(pStock), c.bPassed) << c.t.GetTime();
    }
    EXPECT_FALSE(CIoViewBase::BePassedCloseTime(nullptr));
}

// ---- the local weight file -----------------------------------------------------------------------

class WeightFileTest : public ViewOpsTest {
protected:
    std::string PathOf(CMerch* pMerch)
    {
        CString StrPath;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(doc->GetLocalDataFilePath(0, pMerch->GetMarketId(), pMerch->GetCode(), StrPath));
        return std::string(CW2A(StrPath, CP_UTF8));
    }

    // Two records, then comment lines up to exactly iSize bytes.
    static std::string Contents(size_t iSize)
    {
        std::string s = "20230615,0.5,0,0,0\n20240620,0.3,0.1,0,0\n";
        while (s.size() < iSize) {
            const size_t iLeft = iSize - s.size();
            // A full filler line is 80 bytes: '#', 78 times 'x' and a newline. For 102400 bytes
            // the records take 40, then come 1279 full lines and a last one of 40. A single byte
            // left must be a bare newline, since iLeft - 2 would wrap around in size_t.
            s += iLeft == 1 ? std::string("\n") : "#" + std::string(std::min<size_t>(iLeft - 2, 78), 'x') + "\n";
        }
        return s;
    }

    static void Write(const std::string& path, const std::string& bytes)
    {
        fs::create_directories(fs::path(path).parent_path());
        // Binary mode keeps each newline one byte, so size and CRC match the string. The temporary
        // stream closes at the end of the statement, before a test reads the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

TEST_F(WeightFileTest, FilesUpToTheLimitAreReadAndOneByteMoreIsRefused)
{
    CMerch* pStock = Merch(1, L"600000");
    ASSERT_NE(pStock, nullptr);
    const std::string path = PathOf(pStock);
    CArray<CWeightData, const CWeightData&> aWeights;
    // Starts at 1 so that the 0 expected below shows the call resets it.
    UINT uiCrc = 1;

    EXPECT_FALSE(CIoViewBase::ReadWeightDataFromLocalFile(pStock, aWeights, uiCrc));  // no file yet
    EXPECT_EQ(uiCrc, 0u);

    const std::string exact = Contents(102400);
    ASSERT_EQ(exact.size(), 102400u);
    Write(path, exact);
    EXPECT_TRUE(CIoViewBase::ReadWeightDataFromLocalFile(pStock, aWeights, uiCrc));
    EXPECT_EQ(aWeights.GetSize(), 2);
    EXPECT_EQ(uiCrc, CCodeFile::crc_32(exact.data(), exact.size()));

    // The array still holds two records from the read before, so this also checks that a refused
    // file clears them and the CRC.
    Write(path, Contents(102401));
    EXPECT_FALSE(CIoViewBase::ReadWeightDataFromLocalFile(pStock, aWeights, uiCrc));
    EXPECT_EQ(aWeights.GetSize(), 0);
    EXPECT_EQ(uiCrc, 0u);

    Write(path, "");
    EXPECT_FALSE(CIoViewBase::ReadWeightDataFromLocalFile(pStock, aWeights, uiCrc));
}

TEST_F(WeightFileTest, AFileThatCannotBeParsedGivesNoRecordsButItsCrc)
{
    CMerch* pStock = Merch(1, L"600000");
    ASSERT_NE(pStock, nullptr);
    // The first line is a valid record, yet it is dropped along with the bad one. Unlike a file
    // over the size limit, this one still reports the CRC of its bytes.
    const std::string bytes = "20230615,0.5,0,0,0\nnot a record\n";
    Write(PathOf(pStock), bytes);
    CArray<CWeightData, const CWeightData&> aWeights;
    UINT uiCrc = 0;
    EXPECT_FALSE(CIoViewBase::ReadWeightDataFromLocalFile(pStock, aWeights, uiCrc));
    EXPECT_EQ(aWeights.GetSize(), 0);
    EXPECT_EQ(uiCrc, CCodeFile::crc_32(bytes.data(), bytes.size()));
    EXPECT_FALSE(CIoViewBase::ReadWeightDataFromLocalFile(nullptr, aWeights, uiCrc));
}

TEST_F(WeightFileTest, CodesThatCouldLeaveTheFolderNameNoFile)
{
    CString StrPath;
    // Separators of both kinds, a bare parent folder and an empty code are refused before a path
    // is given out.
    for (const wchar_t* pszCode : {L"../x", L"a/b", L"..", L"", L"a\\b"})
        EXPECT_FALSE(doc->GetLocalDataFilePath(0, 1, pszCode, StrPath)) << CStringA(pszCode).GetString();
    EXPECT_FALSE(doc->GetLocalDataFilePath(1, 1, L"600000", StrPath));
    EXPECT_TRUE(doc->GetLocalDataFilePath(0, 1, L"600000", StrPath));
    // Market and code form the name, and a position above 0 means that something, such as a
    // folder, stands before it.
    EXPECT_TRUE(StrPath.Find(L"1_600000") > 0);
}

TEST_F(ViewOpsTest, OutsideAPageTheSplitCountsAsLockedAndEscapeNeedsTheFrame)
{
    // The fixture never puts its view into a page or creates its window, so these are the answers
    // given without either.
    EXPECT_TRUE(view.IsLockedSplit());
    EXPECT_EQ(view.DealEscKeyReturnToReport(), 0);  // no main frame
    EXPECT_EQ(view.DealEscKey(1), 0);
    EXPECT_EQ(view.DisplayKeyboardDlg(CRect(0, 0, 10, 10)), 1);
}

} // namespace
