// The K-line view's strategy signals: strategy replies (good and malformed), expert trading
// on a fixed bar array, the main-force alarm's crosses, and the rotation banner's commands.
#include "ioview/kline/IoViewKLine.h"

#include "../chart/chart_test_view.h"
#include "dialog/statistics/DlgStrategyInfomation.h"
#include "platform_test.h"
#include "ctrlpack/NewMenu.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/GmtTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The server's day: 2026-03-20 10:00 market time.
const CGmtTime kNow = GmtTimeFromMarketTime(2026, 3, 20, 10, 0, 0);

// The records go in as raw text, so an empty string gives an empty array and a test can slip in
// elements that are no objects. A nonzero iCode makes a refused reply: Reply("", 5) carries code 5
// and no records.
std::string Reply(const std::string& StrRecords, int iCode = 0)
{
    return "{\"code\":" + std::to_string(iCode) + ",\"message\":\"ok\",\"result\":{\"trade_record\":[" + StrRecords +
           "]}}";
}

// Price and market are inserted without quotes, so the caller decides their JSON type: "7" becomes
// an integer and "\"x\"" a string.
std::string Record(const char* pszTime, const char* pszDir = "B", const char* pszPrice = "12.5",
                   const char* pszMarket = "1")
{
    return std::string("{\"market_id\":") + pszMarket + ",\"code\":\"600000\",\"strategy_name\":\"趋势A\",\"price\":" +
           pszPrice + ",\"director\":\"" + pszDir + "\",\"time\":\"" + pszTime + "\"}";
}

// The server's day is 20 March. The 14th is six days back and enters, the 15th is five days back
// and stays out, the 1st enters. The map is ordered by time, so the 1st comes out first although
// it is last in the reply.
TEST(KLineStrategyReply, RecordsOfAGoodReply)
{
    const std::string s = Reply(Record("2026-03-14   09:31:00", "S", "10.25") + "," +
                                Record("2026-03-15   14:00:00", "B") + "," +  // five days: too recent
                                Record("2026-03-01   10:00:00", "b", "7", "\"x\""));
    const StrategyRecordMap m = ParseFiveAgoStrategyRecords(s, kNow);
    ASSERT_EQ(m.size(), 2u);
    const T_StrategyRecord& r = m.begin()->second;  // the older one first
    EXPECT_EQ(r.m_iTradeTime, GmtTimeFromMarketTime(2026, 3, 1, 10, 0, 0).GetTime());
    EXPECT_EQ(r.m_iDirector, 1);
    EXPECT_EQ(r.m_iMarketId, 0);    // a market id that is no integer
    EXPECT_FLOAT_EQ(r.m_fPrice, 7);  // integers are read as prices too
    const T_StrategyRecord& r2 = std::next(m.begin())->second;
    EXPECT_EQ(r2.m_iTradeTime, GmtTimeFromMarketTime(2026, 3, 14, 9, 31, 0).GetTime());
    EXPECT_EQ(r2.m_iDirector, 0);
    EXPECT_EQ(r2.m_iMarketId, 1);
    EXPECT_FLOAT_EQ(r2.m_fPrice, 10.25f);
    EXPECT_EQ(r2.m_StrCode, CString(L"600000"));
    EXPECT_EQ(r2.m_StrStrategyName, CString(L"趋势A"));
}

TEST(KLineStrategyReply, SixDaysBeforeEntersFiveDaysBeforeDoesNot)
{
    // Late on the record's day and early on the server's: whole days count, not hours.
    EXPECT_EQ(ParseFiveAgoStrategyRecords(Reply(Record("2026-03-14   23:59:00")), kNow).size(), 1u);
    // In hours the two records are almost alike: 14 March 23:59 lies 5 days and 10 hours before
    // the server time, 15 March 00:00:01 just under that. By calendar day they are 6 and 5 days
    // back, which decides it.
    EXPECT_EQ(ParseFiveAgoStrategyRecords(Reply(Record("2026-03-15   00:00:01")), kNow).size(), 0u);
}

TEST(KLineStrategyReply, DirectorTable)
{
    const struct {
        const char* pszDir;
        int iExpected;
    } cases[] = {{"S", 0}, {"s", 0}, {"B", 1}, {"b", 1}, {"", 1}, {"SELL", 1}};
    // S in either case means 0 and the other texts in the table mean 1, even an empty one or the
    // whole word SELL: the full string is compared, not its first letter.
    for (const auto& c : cases) {
        const StrategyRecordMap m = ParseFiveAgoStrategyRecords(Reply(Record("2026-03-01   10:00:00", c.pszDir)), kNow);
        ASSERT_EQ(m.size(), 1u) << c.pszDir;
        EXPECT_EQ(m.begin()->second.m_iDirector, c.iExpected) << "director \"" << c.pszDir << "\"";
    }
}

TEST(KLineStrategyReply, MalformedRepliesTable)
{
    const struct {
        std::string StrJson;
        const char* pszError;  // null: no error, no record
    } cases[] = {
        {"not json at all", nullptr},
        {"", nullptr},
        {"{\"code\":0,\"result\":{\"trade_record\":[]}}", "GetFiveAgoStrategyRecords:: json no have standard key"},
        {"[1,2]", "GetFiveAgoStrategyRecords:: json no have standard key"},
        {Reply(Record("2026-03-01   10:00:00"), 3), "GetFiveAgoStrategyRecords:: json code is no equal 0"},
        {"{\"code\":\"0\",\"message\":\"\",\"result\":{\"trade_record\":[]}}",
         "GetFiveAgoStrategyRecords:: json code is no equal 0"},
        {"{\"code\":0,\"message\":\"\",\"result\":{}}", "GetFiveAgoStrategyRecords:: json no have trade_record key"},
        {"{\"code\":0,\"message\":\"\",\"result\":[]}", "GetFiveAgoStrategyRecords:: json no have trade_record key"},
        {"{\"code\":0,\"message\":\"\",\"result\":{\"trade_record\":{}}}",
         "GetFiveAgoStrategyRecords:: json trade_record key is not array"},
    };
    // The two outcomes differ in kind: text that cannot be parsed returns an empty map and sets
    // the flag, while valid JSON of the wrong shape throws. The code must be the number 0, so the
    // string "0" is refused like the 3.
    for (const auto& c : cases) {
        bool bUnparsable = false;
        if (!c.pszError) {
            EXPECT_TRUE(ParseFiveAgoStrategyRecords(c.StrJson, kNow, &bUnparsable).empty()) << c.StrJson;
            EXPECT_TRUE(bUnparsable) << c.StrJson;
            continue;
        }
        try {
            ParseFiveAgoStrategyRecords(c.StrJson, kNow);
            // Without this line a call that throws nothing would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.StrJson;
        } catch (const CStrategyReplyError& e) {
            EXPECT_STREQ(e.what(), c.pszError) << c.StrJson;
        }
    }
}

TEST(KLineStrategyReply, ElementsMissingAKeyOrWithABadTimeAreSkipped)
{
    // This element has every key of Record except strategy_name, so that one gap is the reason it
    // is dropped.
    const std::string sMissing =
        "{\"market_id\":1,\"code\":\"600000\",\"price\":1,\"director\":\"B\",\"time\":\"2026-03-01   10:00:00\"}";
    // Five elements, of which one survives: a missing key, a time that is no time, month 13, a
    // bare number in place of an object, and the good record of 2 March. A bad element costs
    // itself and not the whole reply.
    const std::string s = Reply(sMissing + "," + Record("not a time") + "," + Record("2026-13-01   10:00:00") + ",7," +
                                Record("2026-03-02   10:00:00"));
    const StrategyRecordMap m = ParseFiveAgoStrategyRecords(s, kNow);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.begin()->first, GmtTimeFromMarketTime(2026, 3, 2, 10, 0, 0).GetTime());
}

// A center manager with a fixed server time.
class CTimedCenter : public charttest::CMerchCenter {
public:
    // A clock that stands still keeps the five-day limit of the view's own parse the same on
    // whatever day the tests run.
    CGmtTime GetServerTime() const override { return kNow; }
};

// The view as the tests drive it: seams record instead of showing.
class CStrategyKLine : public CIoViewKLine {
public:
    using CIoViewKLine::m_MerchParamArray;
    using CIoViewKLine::CheckIndexExist;
    void ShowZLMMBalloon(const CString& StrHeader, const CString& StrText, CPoint pt) override
    {
        // Header and text are joined with a bar so that one comparison covers both; the point kept
        // is that of the latest balloon.
        aBalloons.push_back(std::wstring(StrHeader.GetString()) + L"|" + StrText.GetString());
        ptBalloon = pt;
    }
    void ShowStrategyInfoDialog(int64_t iTime, const StrategyRecordMap&) override { aDialogs.push_back(iTime); }
    bool ZLMMSwitchFileExists() override { return bZLMMFile; }
    void KLineCycleChange(UINT nCycle) override { aCycles.push_back(nCycle); }
    void ShowVirtualCloudIndexesForStrategy(bool bShow) override { aVirtual.push_back(bShow); }
    void ClearColorKLineForStrategy() override { ++iColorCleared; }
    // No market here: the bars stay as the test set them; the expert trade takes them.
    int UpdateMainMerchKLine(T_MerchNodeUserData* pData, bool) override
    {
        // With no market to load from, the bars of the test are passed straight to the expert
        // trade, which computes its points from them.
        FeedExpertTrade(pData);
        return 1;
    }
    void ClearTradeFormulaForStrategy() override { ++iTradeCleared; }
    std::vector<std::wstring> aBalloons;
    CPoint ptBalloon{-1, -1};
    std::vector<int64_t> aDialogs;
    std::vector<UINT> aCycles;
    std::vector<bool> aVirtual;
    int iColorCleared = 0, iTradeCleared = 0;
    bool bZLMMFile = true;
};

class KLineStrategyView : public ::testing::Test {
protected:
    void SetUp() override
    {
        pMerch = center.Add(0, 1, L"600000", L"测试银行");
        view.SetCenterManager(&center);
        // The merchandise is set by hand because no XML is applied in these tests; SetExpertTrade
        // does nothing without it.
        view.m_pMerchXml = pMerch;
        pData = view.CreateMerchNodeUserData(pMerch, true, nullptr);
        ASSERT_NE(pData, nullptr);
    }
    // Tests lend the view regions of their own: it must not free them.
    void TearDown() override { view.m_pRegionMain = view.m_pRegionCurrent = nullptr; }
    void SetBars(const std::vector<CKLine>& a)
    {
        // Emptied first, so a second call replaces the bars instead of adding to them.
        pData->m_aKLinesFull.RemoveAll();
        for (const CKLine& k : a)
            pData->m_aKLinesFull.Add(k);
    }
    // The center is declared before the view and so destroyed after it; the view holds a pointer
    // to it from SetCenterManager on.
    CTimedCenter center;
    CMerch* pMerch = nullptr;
    CStrategyKLine view;
    T_MerchNodeUserData* pData = nullptr;
};

TEST_F(KLineStrategyView, ServerClockDecidesAndMalformedRepliesAreLogged)
{
    const StrategyRecordMap m = view.GetFiveAgoStrategyRecords(Reply(Record("2026-03-14   09:31:00")));
    EXPECT_EQ(m.size(), 1u);
    testing::internal::CaptureStderr();
    // The error is both written to the log and passed on to the caller. The captured text has to
    // be fetched before the next capture begins, as googletest allows one capture of a stream at a
    // time.
    EXPECT_THROW(view.GetFiveAgoStrategyRecords(Reply("", 5)), CStrategyReplyError);
    const std::string StrLog = testing::internal::GetCapturedStderr();
    EXPECT_NE(StrLog.find("GetFiveAgoStrategyRecords:: json code is no equal 0"), std::string::npos) << StrLog;
    // Text that is no JSON gives no records and is logged too.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(view.GetFiveAgoStrategyRecords("{\"code\":0,").empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("json parse failed"), std::string::npos);
}

// Closes falling for 30 bars then rising for 30: the 5-bar average crosses the 20-bar one
// upward once, a few bars into the rise.
std::vector<CKLine> VBars()
{
    std::vector<CKLine> a;
    for (int i = 0; i < 60; ++i) {
        CKLine k;
        k.m_TimeCurrent = CGmtTime(int64_t(1262304000) + int64_t(i) * 86400);
        // Closes run from 40 at bar 0 down to 11 at bar 29, touch 10 at bar 30 and climb by 1.5 a
        // bar to 53.5 at bar 59.
        const float c = i < 30 ? 40.f - float(i) : 10.f + float(i - 30) * 1.5f;
        k.m_fPriceOpen = k.m_fPriceClose = c;
        k.m_fPriceHigh = c + 0.5f;
        k.m_fPriceLow = c - 0.5f;
        k.m_fVolume = 1000;
        a.push_back(k);
    }
    return a;
}

// The expected cross is worked out here with a plain average, apart from the code under test. At
// bar 36 the averages are 16 and 16.125, at bar 37 they are 17.5 and 16, so the one buy falls on
// bar 37 at a close of 20.5.
TEST_F(KLineStrategyView, ExpertTradeSignalsOnFixedBars)
{
    SetBars(VBars());
    view.SetExpertTrade(EETTMA, false);
    CExpertTrade* pTrade = view.GetExpertTrade();
    ASSERT_NE(pTrade, nullptr);
    const std::vector<T_ExpertTradePoint>& a = pTrade->GetTradePoint();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].m_iBuy, 1);
    // MA5 passes MA20 at the first bar i where the 5 newest closes average above the 20 newest.
    int iCross = -1;
    const std::vector<CKLine> bars = VBars();
    // Average of the n closes ending at bar i; i must be at least n - 1 or the index falls below
    // 0. The search starts at 20 because it also asks for the 20-bar average of the bar before,
    // which covers bars 0 to 19.
    auto ma = [&](int i, int n) {
        float s = 0;
        for (int k = i - n + 1; k <= i; ++k)
            s += bars[size_t(k)].m_fPriceClose;
        return s / float(n);
    };
    for (int i = 20; i < 60 && iCross < 0; ++i)
        if (ma(i - 1, 5) <= ma(i - 1, 20) && ma(i, 5) > ma(i, 20))
            iCross = i;
    // Asserted, not expected: with no cross found iCross stays -1 and the next lines would index
    // the vector with it.
    ASSERT_GT(iCross, 30);
    EXPECT_EQ(a[0].m_iTime, bars[size_t(iCross)].m_TimeCurrent.GetTime());
    EXPECT_FLOAT_EQ(a[0].m_fPrice, bars[size_t(iCross)].m_fPriceClose);

    // The same type again changes nothing; another type recomputes the same object.
    view.SetExpertTrade(EETTMA, false);
    EXPECT_EQ(view.GetExpertTrade(), pTrade);
    // The menu command is the first identifier plus the trade type, so the handler gets the type
    // back by subtraction. The object must stay the same one, since pTrade is read again below.
    view.OnExpertTradeMenu(UINT(CIoViewKLine::kCmdExpertTradeFirst) + UINT(EETTMACD));
    EXPECT_EQ(view.GetExpertTrade(), pTrade);
    EXPECT_EQ(pTrade->GetTradeType(), EETTMACD);
    ASSERT_FALSE(pTrade->GetTradePoint().empty());
    EXPECT_EQ(pTrade->GetTradePoint()[0].m_iBuy, 1);

    // Clearing drops the expert trade and also resets the coloured bars and the trade formula,
    // once each. pTrade is not to be used after this.
    view.ClearExpertTrade();
    EXPECT_EQ(view.GetExpertTrade(), nullptr);
    EXPECT_EQ(view.iColorCleared, 1);
    EXPECT_EQ(view.iTradeCleared, 1);
}

TEST_F(KLineStrategyView, ExpertTradeNeedsAMerchandise)
{
    view.m_pMerchXml = nullptr;
    view.SetExpertTrade(EETTMA, true);
    EXPECT_EQ(view.GetExpertTrade(), nullptr);
}

// A ZLMM set with the two lines given per bar; bar times are 1000 + 100 i.
class ZLMMFixture : public KLineStrategyView {
protected:
    // Both vectors need the same length: the bars are counted from the first one, and the nodes of
    // each line are matched to bars by position and time.
    void MakeSet(const std::vector<float>& aMMS, const std::vector<float>& aMMM)
    {
        std::vector<CKLine> bars(aMMS.size());
        for (size_t i = 0; i < bars.size(); ++i)
            bars[i].m_TimeCurrent = CGmtTime(int64_t(1000 + 100 * int(i)));
        SetBars(bars);
        // The fixture owns the set and its lines, while pData gets a bare pointer to it through
        // AddIndexParam. It therefore has to be taken out again before it is freed.
        param = std::make_unique<T_IndexParam>();
        wcscpy(param->strIndexName, L"ZLMM");
        auto line = [&](const wchar_t* pszName, const std::vector<float>& v) {
            auto* l = new CIndexNodeList();
            l->m_pNodesShow = new CNodeSequence();
            l->m_pNodesShow->SetName(pszName);
            for (size_t i = 0; i < v.size(); ++i) {
                CNodeData n;
                // The node's identifier repeats the time of its bar, so a cross can be reported as
                // a time: bar 2 gives 1200.
                n.m_iID = 1000 + 100 * int64_t(i);
                n.m_fClose = v[i];
                l->m_aNodesFull.Add(n);
            }
            param->aIndexLines.Add(l);
        };
        line(L"MMS", aMMS);
        line(L"MMM", aMMM);
        pData->AddIndexParam(nullptr, param.get());
    }
    void TearDown() override
    {
        KLineStrategyView::TearDown();
        // Null when a test never called MakeSet. Removal comes before the deletes, so that pData
        // does not keep a set whose lines are gone; the lines are bare pointers and are freed one
        // by one.
        if (param) {
            pData->RemoveIndexParam(nullptr, param.get());
            for (INT_PTR i = 0; i < param->aIndexLines.GetSize(); ++i)
                delete param->aIndexLines[i];
        }
    }
    std::unique_ptr<T_IndexParam> param;
};

TEST_F(ZLMMFixture, CrossOnOlderBarIsListedWithoutBalloon)
{
    //           bar:   0  1  2  3  4
    MakeSet({5, 5, 3, 3, 6}, {4, 4, 4, 2, 2});  // MMM passes above MMS at bar 2 only
    EXPECT_TRUE(view.HasZLMMIndex(pData));
    view.CheckZLMMAlarm(pData);
    ASSERT_EQ(view.GetZLMMCrossList().GetSize(), 1);
    // MMM is 4 against 5 at bar 1 and 4 against 3 at bar 2, so the cross is listed at 1000 + 2 *
    // 100. At bar 4 it falls back below MMS, 2 against 6, and that way down is not listed.
    EXPECT_EQ(view.GetZLMMCrossList()[0], 1200);
    EXPECT_TRUE(view.aBalloons.empty());
}

TEST_F(ZLMMFixture, CrossOnNewestBarRaisesTheBalloonEachTime)
{
    MakeSet({5, 5, 3}, {4, 4, 4});
    CChartRegionViewParam viewParam(nullptr);
    CChartRegion region(&viewParam, nullptr, L"k线", 0x8071);
    region.SetRectView(CRect(0, 0, 400, 300));
    // The region is lent so that the balloon has a corner to point at. It lives on the stack, so
    // the pointer is taken back as soon as both checks have run.
    view.m_pRegionMain = &region;
    view.CheckZLMMAlarm(pData);
    view.CheckZLMMAlarm(pData);
    view.m_pRegionMain = nullptr;
    ASSERT_EQ(view.aBalloons.size(), 2u);
    EXPECT_EQ(view.aBalloons[0], L"主力买卖预警|金叉出现, 请注意!!!");
    EXPECT_EQ(view.ptBalloon, CPoint(397, 297));  // no window: the region's corner, 3 left and up
    // Two checks gave two balloons but one list entry: the same cross is not listed twice.
    ASSERT_EQ(view.GetZLMMCrossList().GetSize(), 1);
}

TEST_F(ZLMMFixture, WithoutTheSwitchFileTheAlarmIsOff)
{
    // The lines do cross, and the index is there, so the missing file is the one reason for the
    // answer to be no.
    MakeSet({5, 3}, {4, 4});
    view.bZLMMFile = false;
    EXPECT_FALSE(view.HasZLMMIndex(pData));
    EXPECT_FALSE(view.HasZLMMIndex(nullptr));
}

TEST_F(KLineStrategyView, ClickOnAMarkWithTwoRecordsOpensTheDialog)
{
    T_StrategyRecord r;
    // The map keeps several records under one time, so 500 ends up with two and 700 with one. The
    // marks are keyed by the same times, which is how a click leads from a rectangle to its
    // records.
    view.m_StrategyData.emplace(500, r);
    view.m_StrategyData.emplace(500, r);
    view.m_StrategyData.emplace(700, r);
    view.m_mapStrategyMarkRects[700] = CRect(10, 10, 20, 20);
    view.m_mapStrategyMarkRects[500] = CRect(30, 10, 40, 20);
    view.ShowStrategyInfoAtPoint(0, 15, 15);  // one record: passed on to the chart
    EXPECT_TRUE(view.aDialogs.empty());
    view.ShowStrategyInfoAtPoint(0, 35, 15);
    ASSERT_EQ(view.aDialogs.size(), 1u);
    EXPECT_EQ(view.aDialogs[0], 500);
}

TEST_F(KLineStrategyView, MarketStrategyButtonTogglesItsSignal)
{
    SetBars(VBars());
    CFormulaLib* lib = CFormulaLib::instance();
    ASSERT_NE(lib->m_pUserIndex->NewGroupNormal(), nullptr);
    CFormularContent f;
    f.InitNew();
    // The name ties the parts together: the button's text, the library entry and the later search
    // by CheckIndexExist have to agree letter for letter.
    f.name = L"大盘战略抄底";
    f.formular = L"B:CROSS(MA(CLOSE,5),MA(CLOSE,20));";
    f.flag = EFFAllPeriods | EFFMainChart;
    ASSERT_TRUE(lib->m_pUserIndex->Add(L"", L"", f));

    CChartRegionViewParam viewParam(nullptr);
    CChartRegion region(&viewParam, nullptr, L"k线", 0x8071);
    region.SetRegionData(&view);
    CStringArray aBtns;
    aBtns.Add(L"大盘战略抄底");
    aBtns.Add(L"大盘战略逃顶");
    region.InitIndexBtn(aBtns);
    view.m_pRegionMain = &region;
    // The first press adds the index and checks button 0, the second takes both back. The region
    // needs the view as its region data and the button texts before this point.
    view.HandleChartRegionIndexBnt(CIoViewKLine::kBtnStrategyBottom);
    EXPECT_TRUE(view.CheckIndexExist(L"大盘战略抄底"));
    EXPECT_TRUE(region.IsIndexBtnChecked(0));
    EXPECT_FALSE(region.IsIndexBtnChecked(1));
    view.HandleChartRegionIndexBnt(CIoViewKLine::kBtnStrategyBottom);
    EXPECT_FALSE(view.CheckIndexExist(L"大盘战略抄底"));
    EXPECT_FALSE(region.IsIndexBtnChecked(0));
    view.HandleChartRegionIndexBnt(12345);  // not a strategy button
    EXPECT_FALSE(view.CheckIndexExist(L"大盘战略抄底"));
    // Curves are cleared while the region still exists, then the region is taken back, and the
    // formula leaves the library last, as that one is shared by the whole process.
    view.ClearStrategyCurves();
    view.m_pRegionMain = nullptr;
    lib->m_pUserIndex->Del(L"大盘战略抄底");
}

TEST_F(KLineStrategyView, SpecialSignalMenuNumbersTheSignalsOfEveryGroup)
{
    CWinApp app{L"vexatest"};
    CChartRegionViewParam viewParam(nullptr);
    CChartRegion region(&viewParam, nullptr, L"k线", 0x8071);
    CNewMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // A placeholder already in the menu shows where the new entry goes: afterwards position 0
    // holds something else, so the signal menu was put in front.
    menu.AppendMenu(MF_STRING, 1, L"占位");
    EXPECT_EQ(view.BuildSpecialSignalMenu(&menu), 0) << "no selected region";
    view.m_pRegionMain = &region;
    view.m_pRegionCurrent = &region;
    ASSERT_EQ(view.BuildSpecialSignalMenu(&menu), 1);
    // The menu is built, and the region on the stack is not needed any more; taking it back here
    // means that a failing assertion below cannot leave the view with it.
    view.m_pRegionCurrent = view.m_pRegionMain = nullptr;
    const CStringArray& aNames = view.GetSpecialSignalNames();
    ASSERT_GT(aNames.GetSize(), 3);
    CString StrFirst;
    menu.GetMenuString(0, StrFirst, MF_BYPOSITION);
    EXPECT_NE(StrFirst, CString(L"占位"));
    // The main region offers the Stelmar indicator, outside the numbered list.
    CString StrStelmar;
    EXPECT_TRUE(menu.GetMenuText(UINT(CIoViewKLine::kCmdStelmarItem), StrStelmar, MF_BYCOMMAND));
    EXPECT_FALSE(CIoViewChart::IsStringInArray(L"Stelmar指标", aNames));
    int iMa = -1, iMacd = -1;
    for (INT_PTR k = 0; k < aNames.GetSize(); ++k) {
        CString StrText;
        ASSERT_TRUE(menu.GetMenuText(UINT(CIoViewKLine::kCmdSpecialSignalFirst + k), StrText, MF_BYCOMMAND)) << k;
        // The entry's text must begin with the name but may go on after it. Command first + k
        // belongs to name k, which the handler depends on to find the signal again.
        EXPECT_EQ(StrText.Find(aNames[k]), 0) << k;
        iMa = aNames[k] == L"MA" ? int(k) : iMa;
        iMacd = aNames[k] == L"MACD" ? int(k) : iMacd;
    }
    ASSERT_GE(iMa, 0);
    ASSERT_GE(iMacd, 0);
    EXPECT_LT(iMa, iMacd);  // main-region signals first in their group
    EXPECT_LE(aNames.GetSize(), CIoViewKLine::kCmdSpecialSignalLast - CIoViewKLine::kCmdSpecialSignalFirst + 1);
    // A position outside the list does nothing.
    view.OnSpecialSignalMenu(UINT(CIoViewKLine::kCmdSpecialSignalFirst + aNames.GetSize()));
}

TEST(KLineStrategyDialog, ListsTheRecordsOfItsTime)
{
    StrategyRecordMap m;
    T_StrategyRecord a, b, c;
    a.m_StrStrategyName = L"甲", a.m_iDirector = 1, a.m_fPrice = 10.5f;
    b.m_StrStrategyName = L"乙", b.m_iDirector = 0, b.m_fPrice = 11;
    c.m_StrStrategyName = L"丙";
    const int64_t t = GmtTimeFromMarketTime(2026, 3, 2, 10, 0, 0).GetTime();
    a.m_iTradeTime = b.m_iTradeTime = t, c.m_iTradeTime = t + 60;  // keyed by their time, as the view keeps them
    m.emplace(t, a), m.emplace(t, b), m.emplace(t + 60, c);
    // The grid lists the two records of the mark, in the map's order, under its header row.
    std::vector<std::vector<std::wstring>> rows;
    // DoModal blocks until the dialog closes, so the grid is read from a hook set beforehand,
    // which then closes the dialog itself. Windows other than this dialog are left alone.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        auto* pDlg = dynamic_cast<CDlgStrategyInfomation*>(CWnd::FromHandlePermanent(h));
        if (!pDlg)
            return false;
        CGridCtrlSys& Grid = pDlg->GetGrid();
        for (int r = 0; r < Grid.GetRowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < Grid.GetColumnCount(); ++c)
                rows.back().push_back(Grid.GetItemText(r, c).GetString());
        }
        ::SendMessageW(h, WM_CLOSE, 0, 0);
        return false;
    });
    CDlgStrategyInfomation Dlg(t, &m, nullptr);
    Dlg.DoModal();
    // The hook captures the local rows by reference, so it must be taken off before the test
    // returns.
    platform::ui::SetModalHook(old);
    const std::vector<std::vector<std::wstring>> expected = {{L"策略名称", L"时间", L"交易方向", L"建议价格"},
                                                             {L"甲", L"03-02 10:00", L"买入", L"10.50"},
                                                             {L"乙", L"03-02 10:00", L"卖出", L"11.00"}};
    EXPECT_EQ(rows, expected);
}

// ---- the rotation banner ------------------------------------------------------------------

TEST(KLineRotation, PeriodByNodeType)
{
    CComposeStrategyBar bar(nullptr);
    // Day and 60 minutes have selections of their own, 0 and 1; the other node types listed,
    // shorter and longer alike, fall to 2.
    const struct {
        int iNode, iSel;
    } cases[] = {{ENTIDay, 0}, {ENTIMinute60, 1}, {ENTIWeek, 2}, {ENTIMinute, 2}, {ENTIMinute5, 2}, {ENTIMonth, 2}};
    for (const auto& c : cases) {
        bar.SetPeriodByNodeType(c.iNode);
        EXPECT_EQ(bar.m_iPeriodSel, c.iSel) << c.iNode;
    }
}

TEST(KLineRotation, LayoutOfTheThreeBoxes)
{
    CChartRegionViewParam viewParam(nullptr);
    CChartRegion region(&viewParam, nullptr, L"k线", 0x8071);
    region.SetRectView(CRect(50, 40, 650, 440));
    const CRect rc = region.GetRectCurves();
    CComposeStrategyBar bar(nullptr);
    bar.Layout(&region);
    // The boxes are 12 pixels square, stand directly on the top edge of the curves and start 80
    // pixels apart, at 10, 90 and 170 from the left.
    EXPECT_EQ(bar.m_rcLongTerm, CRect(rc.left + 10, rc.top - 12, rc.left + 22, rc.top));
    EXPECT_EQ(bar.m_rcHourly, CRect(rc.left + 90, rc.top - 12, rc.left + 102, rc.top));
    EXPECT_EQ(bar.m_rcRotation, CRect(rc.left + 170, rc.top - 12, rc.left + 182, rc.top));
}

TEST(KLineRotation, GlobalRecordSetAndClear)
{
    T_ComposeStrategy& r = T_ComposeStrategy::Instance();
    r.GloabSet(1, L"600000", 3, 1, L"MACD");
    EXPECT_EQ(r.m_bSet, 1);
    EXPECT_EQ(r.m_iPeriod, 1);
    EXPECT_EQ(r.m_iCommand, 3);
    EXPECT_EQ(r.m_iMarketId, 1);
    EXPECT_EQ(r.m_StrCode, CString(L"600000"));
    EXPECT_EQ(r.m_StrExtraIndex, CString(L"MACD"));
    r.GloabClear();
    // Clearing leaves m_bSet at 1, so that flag does not tell whether a strategy is waiting; the
    // market of -1 and the empty code do.
    EXPECT_EQ(r.m_bSet, 1);
    EXPECT_EQ(r.m_iPeriod, 0);
    EXPECT_EQ(r.m_iMarketId, -1);
    EXPECT_TRUE(r.m_StrCode.IsEmpty() && r.m_StrExtraIndex.IsEmpty());
}

TEST_F(KLineStrategyView, BannerCommandsWaitForTheXmlAndRunOnce)
{
    CComposeStrategyBar& bar = view.GetStrategyBar();
    // A command that comes too early is dropped and not kept for later: after m_bXmlApplied is
    // set, the list holds just the two calls made from then on.
    bar.DoCommand(1, -1, CString());
    EXPECT_TRUE(view.aVirtual.empty());  // before the XML is applied: dropped
    view.m_bXmlApplied = true;
    bar.DoCommand(1, -1, CString());
    bar.DoCommand(1, -1, CString());
    EXPECT_EQ(view.aVirtual, (std::vector<bool>{true, true}));  // the shown flag never changes
    // The command goes back to none once it has run, so the same number can be given again and is
    // carried out again.
    EXPECT_EQ(bar.m_iCommand, int(CComposeStrategyBar::kCmdNone));
    EXPECT_FALSE(bar.IsExecuting());
    EXPECT_EQ(bar.m_pMerch, pMerch);
    EXPECT_EQ(bar.m_pFormula, nullptr);  // no rotation formula in the library
    EXPECT_FALSE(bar.IsFormulaActive());
    bar.DoCommand(3, 0, CString());
    EXPECT_EQ(view.aVirtual.back(), false);
    // Command 5 changes the bar period and keeps the text: period 1 sends the first cycle command
    // here, period 0 the second one below. The list of one entry also shows that commands 1 and 3
    // sent none.
    bar.DoCommand(5, 1, L"轮动");
    EXPECT_EQ(view.aCycles, (std::vector<UINT>{32795}));
    EXPECT_EQ(bar.m_StrStrategyText, CString(L"轮动"));
    bar.DoCommand(5, 0, CString());
    EXPECT_EQ(view.aCycles.back(), 32791u);
}

TEST_F(KLineStrategyView, RotateWithPeriodTwoOnlyClearsAndAdjusts)
{
    view.m_bXmlApplied = true;
    CChartRegionViewParam viewParam(nullptr);
    CChartRegion region(&viewParam, nullptr, L"k线", 0x8071);
    view.m_pRegionMain = &region;
    // Gives the rotation something to remove; without it the null check below would hold from the
    // start.
    view.SetExpertTrade(EETTMA, false);
    view.RotateStragegy(2, L"x");
    view.m_pRegionMain = nullptr;
    EXPECT_EQ(view.GetWeightType(), E_WeightType(0));
    EXPECT_EQ(view.GetExpertTrade(), nullptr);  // the strategy curves went
    // Periods 0 and 1 send a cycle command, as the banner test shows; period 2 sends none and
    // shows no cloud indicators, yet the selection still moves to 2.
    EXPECT_TRUE(view.aCycles.empty());
    EXPECT_TRUE(view.aVirtual.empty());
    EXPECT_EQ(view.GetStrategyBar().m_iPeriodSel, 2);
}

TEST_F(KLineStrategyView, StrategyCodeOfAMerchandise)
{
    EXPECT_EQ(CIoViewKLine::GetStrategyMerchCode(pMerch), CString(L"600000"));
    // No merchandise gives an empty code, so callers may pass null.
    EXPECT_TRUE(CIoViewKLine::GetStrategyMerchCode(nullptr).IsEmpty());
}

}  // namespace
