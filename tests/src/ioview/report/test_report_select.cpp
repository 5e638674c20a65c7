// The stock-selection result list over the embedded market: the condition bits it asks
// for, the condition results it takes, the hot rankings it asks for and the rising stocks
// all of them hold, and its own element of the layout.
#include "ioview/report/IoViewReportSelect.h"

#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "picture_checks.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kMarket = 1;  // 上海A股 of the embedded market

struct SentChoose {
    bool push;
    DWORD flags;
    int date;
};

// A selection list that records the condition requests it sends and the plug-in replies it gets.
class RecordingSelect : public CIoViewReportSelect {
public:
    bool SendChooseStockRequest(bool bPush, DWORD dwFlags, int iDate) override
    {
        sent.push_back({bPush, dwFlags, iDate});
        return live ? CIoViewReportSelect::SendChooseStockRequest(bPush, dwFlags, iDate) : true;
    }
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override
    {
        if (const auto* p = PluginCast<CMmiRespMerchSort>(pResp))
            sorts.push_back(*p);
        if (const auto* p = PluginCast<CMmiRespChooseStock>(pResp))
            chosen.push_back(*p);
        CIoViewReportSelect::OnVDataPluginResp(pResp);
    }
    void Restore() { OnRestoreTimer(); }

    // The condition answers (kind 10025) or pushes (10026) of a mask received so far.
    std::vector<const CMmiRespChooseStock*> Chosen(int kind, DWORD flags) const
    {
        std::vector<const CMmiRespChooseStock*> out;
        for (const auto& r : chosen)
            if (r.GetCommType() == kind && r.m_uChooseFlag == flags && r.m_iErrorCode == EPENone)
                out.push_back(&r);
        return out;
    }

    bool live = false;  // condition requests really go to the center manager
    std::vector<SentChoose> sent;
    std::vector<CMmiRespMerchSort> sorts;
    std::deque<CMmiRespChooseStock> chosen;
};

class ReportSelect : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = CreateCenterManager(ReportCenterConfig("select", 11));
        ASSERT_NE(center, nullptr);
        market = center->GetMerchManager()->FindMarket(kMarket);
        ASSERT_NE(market, nullptr);
        ASSERT_GE(market->m_MerchsPtr.GetSize(), 20);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 400, nullptr, nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 400), &parent, 1));
        view.SetCenterManager(center);
        pt::Pump();
    }

    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        view.SetCenterManager(nullptr);
        center->Release();
    }

    bool Settle(const std::function<bool()>& done = [] { return false; })
    {
        for (int i = 0; i < 50; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
            if (done())
                return true;
        }
        return done();
    }

    CMerch* Stock(int i) const { return market->m_MerchsPtr[i]; }

    // The merchandise of a condition answer, as the list should show them.
    std::vector<CMerch*> MerchsOf(const CMmiRespChooseStock& r) const
    {
        std::vector<CMerch*> out;
        for (INT_PTR i = 0; i < r.m_aMerchs.GetSize(); ++i)
            if (CMerch* m = center->GetMerchManager()->FindMerch(r.m_aMerchs[i].m_StrMerchCode, r.m_aMerchs[i].m_iMarketId))
                out.push_back(m);
        return out;
    }

    int GridHeight() const
    {
        CRect rc;
        view.GetGrid()->GetWindowRect(&rc);
        return rc.Height();
    }

    std::vector<CMerch*> Listed() const
    {
        std::vector<CMerch*> out;
        if (const auto* list = view.GetSelectList())
            for (INT_PTR i = 0; i < list->GetSize(); ++i)
                out.push_back((*list)[i]);
        return out;
    }

    // Sets the stock's price rising (above its previous close) or falling.
    static void SetRising(CMerch* merch, bool rising)
    {
        CRealtimePrice* price = merch->GetOrCreateRealtimePrice();
        price->m_fPricePrevClose = 10.f;
        price->m_fPriceNew = rising ? 10.5f : 9.5f;
    }

    // A ranking answer as the service gives it for sort type `type`, of stocks `first`...
    CMmiRespMerchSort Ranking(int type, std::vector<int> stocks) const
    {
        CMmiRespMerchSort resp;
        resp.m_iMarketKey = CIoViewReportSelect::kHotMarketKey;
        resp.m_bDescSort = TRUE;
        resp.m_iStart = 0;
        resp.m_iCount = CIoViewReportSelect::kHotRankCount;
        resp.m_iSortKey = type;
        for (int i : stocks)
            resp.m_aMerchs.Add(CMerchKey(Stock(i)->GetMarketId(), Stock(i)->GetCode()));
        return resp;
    }

    CAbsCenterManager* center = nullptr;
    CMarket* market = nullptr;
    CWnd parent;
    RecordingSelect view;
};

std::vector<int> Range(int from, int count)
{
    std::vector<int> v;
    for (int i = 0; i < count; ++i)
        v.push_back(from + i);
    return v;
}

} // namespace

TEST(ReportSelectFlags, ConditionBitsGiveTheServicesFlags)
{
    const struct {
        DWORD bits, flags;
    } cases[] = {
        {0x1, 0x8},
        {0x1 | 0x2 | 0x4, 0x8 | 0x10 | 0x20},
        {0x8, 0x80},
        {0x100, 0},                       // selects nothing
        {0x20000000, 0},                  // above the table
        {0x1000, 0x20000},
        {0x8000, 0x100000},
        {0x10000, 0x10000},
        {0x30000, 0x30040},               // the joint flag of a combined key
        {0x50000, 0x50040},
        {0x90000, 0x90040},
        {0x110000, 0x110040},
        {0x210000, 0x210040},
        {0x20000 | 0x40000, 0x60000},     // no joint flag without 0x10000
        {0x10000000, 0x10000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewReportSelect::ConditionFlags(c.bits), c.flags) << std::hex << c.bits;
}

TEST_F(ReportSelect, CreationShowsTheConditionTab)
{
    ASSERT_EQ(view.GetTabCount(), 1);
    EXPECT_EQ(view.GetTabInfo(0)->m_Block.m_eType, T_BlockDesc::EBTMerchList);
    EXPECT_EQ(view.GetTabInfo(0)->m_StrShowName, CString(L"条件选股"));
    EXPECT_EQ(view.GetSelectTab(), 0);
    EXPECT_TRUE(view.IsKindOfReportSelect());
    EXPECT_TRUE(view.IsPluginDataView());
}

TEST_F(ReportSelect, ConditionSelectionAsksAndShowsTheAnswerOfItsMaskAndDate)
{
    view.SetSelectDate(1717344000);
    view.sent.clear();
    view.SetSelectType(CIoViewReportSelect::kSelectCondition, 0x30000, 0);
    ASSERT_EQ(view.sent.size(), 2u);
    EXPECT_FALSE(view.sent[0].push);
    EXPECT_TRUE(view.sent[1].push);
    for (const auto& s : view.sent) {
        EXPECT_EQ(s.flags, 0x30040u);
        EXPECT_EQ(s.date, 1717344000);
    }

    T_ChooseStockResult other;
    other.m_dwFlags = 0x10000;  // another mask
    other.m_iDate = 1717344000;
    other.m_aMerchs.Add(CMerchKey(kMarket, Stock(0)->GetCode()));
    view.OnChooseStockResult(other);
    other.m_dwFlags = 0x30040;
    other.m_iDate = 1717257600;  // another day
    view.OnChooseStockResult(other);
    EXPECT_TRUE(Listed().empty());

    // While nothing is selected the grid takes a third of the view, the notice below it.
    EXPECT_TRUE(view.IsShowingEmptySelection());
    EXPECT_EQ(GridHeight(), 400 / 3);
    view.Invalidate();
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("report_select_empty.png")));
    {
        // The notice drawn below the grid.
        const pt::Capture cap = pt::CaptureWindow(view.m_hWnd);
        CRect rcGrid;
        view.GetGrid()->GetWindowRect(&rcGrid);
        view.ScreenToClient(&rcGrid);
        const CRect rcBelow = picture::ClientToCapture(view.m_hWnd, CRect(0, rcGrid.bottom + 2, cap.width, cap.height));
        EXPECT_FALSE(picture::InkBounds(cap, rcBelow, view.GetIoViewColor(ESCBackground)).IsRectEmpty());
    }

    T_ChooseStockResult result;
    result.m_dwFlags = 0x30040;
    result.m_iDate = 1717344000;
    for (int i : {3, 1, 4})
        result.m_aMerchs.Add(CMerchKey(kMarket, Stock(i)->GetCode()));
    result.m_aMerchs.InsertAt(1, CMerchKey(kMarket, L"NOSUCH"));  // unknown codes are skipped
    view.OnChooseStockResult(result);
    EXPECT_EQ(Listed(), (std::vector<CMerch*>{Stock(3), Stock(1), Stock(4)}));
    EXPECT_FALSE(view.IsShowingEmptySelection());
    EXPECT_GT(GridHeight(), 300) << "the first result gives the grid its height back";
    ASSERT_EQ(view.GetGrid()->GetRowCount(), 4);
    EXPECT_EQ(view.GetRowMerch(1), Stock(3));
    EXPECT_EQ(view.GetRowMerch(3), Stock(4));

    // Prices for the rows come from the service; then the list is drawn.
    EXPECT_TRUE(Settle([&] { return Stock(4)->m_pRealtimePrice != nullptr; }));
    view.GetGrid()->Invalidate();
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("report_select_condition.png")));
    EXPECT_TRUE(picture::GridTextsDrawn(*view.GetGrid()));

    // Another date empties the list and asks again.
    view.sent.clear();
    view.SetSelectDate(1717430400);
    EXPECT_TRUE(Listed().empty());
    ASSERT_EQ(view.sent.size(), 2u);
    EXPECT_EQ(view.sent[0].date, 1717430400);
}

TEST_F(ReportSelect, NoConditionBitsEmptyTheListAndStillAsk)
{
    T_ChooseStockResult result;
    view.SetSelectType(CIoViewReportSelect::kSelectCondition, 0x1, 0);
    result.m_dwFlags = 0x8;
    result.m_aMerchs.Add(CMerchKey(kMarket, Stock(2)->GetCode()));
    view.OnChooseStockResult(result);
    ASSERT_EQ(Listed().size(), 1u);

    view.sent.clear();
    view.SetSelectType(CIoViewReportSelect::kSelectCondition, 0, 0);
    EXPECT_TRUE(Listed().empty());
    ASSERT_EQ(view.sent.size(), 2u);
    EXPECT_EQ(view.sent[0].flags, 0u);
    EXPECT_EQ(view.sent[1].flags, 0u);
}

TEST_F(ReportSelect, HotSelectionAsksEachRankingAndShowsTheRisingStocksOfAll)
{
    // Prices of the first 20 stocks: stocks 0-5 and 10-12 rise, the others fall.
    CMmiReqRealtimePrice req;
    req.m_iMarketId = kMarket;
    req.m_StrMerchCode = Stock(0)->GetCode();
    for (int i = 1; i < 20; ++i)
        req.m_aMerchMore.Add(CMerchKey(kMarket, Stock(i)->GetCode()));
    center->RequestData(req);
    ASSERT_TRUE(Settle([&] { return Stock(19)->m_pRealtimePrice != nullptr; }));
    for (int i = 0; i < 20; ++i)
        SetRising(Stock(i), i <= 5 || (i >= 10 && i <= 12));

    view.SetSelectType(CIoViewReportSelect::kSelectHot, 0, 0x1 | 0x4);
    ASSERT_EQ(view.GetHotSortTypes().GetSize(), 2);
    EXPECT_EQ(view.GetHotSortTypes()[0], 125);
    EXPECT_EQ(view.GetHotSortTypes()[1], 127);
    EXPECT_TRUE(view.sent.empty()) << "no condition request for a hot selection";
    // The first hot selection replaced the condition tab by a hot one.
    ASSERT_EQ(view.GetTabCount(), 1);
    EXPECT_EQ(view.GetTabInfo(0)->m_Block.m_eType, T_BlockDesc::EBTMerchList2);
    // The service answers each ranking it was asked for (the embedded one has none to give).
    Settle([&] { return view.sorts.size() >= 2; });
    ASSERT_EQ(view.sorts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(view.sorts[i].m_iMarketKey, 2000);
        EXPECT_EQ(view.sorts[i].m_iStart, 0);
        EXPECT_TRUE(view.sorts[i].m_bDescSort);
    }
    EXPECT_EQ(view.sorts[0].m_iSortKey + view.sorts[1].m_iSortKey, 125 + 127);

    // A ranking of 14 is not an answer.
    std::vector<int> short14 = Range(0, 14);
    CMmiRespMerchSort bad = Ranking(125, short14);
    view.OnVDataPluginResp(&bad);
    // Ranking 125: rising 0,1,2,3 are kept (4 at most); ranking 127: rising 2,10,3,11.
    CMmiRespMerchSort first = Ranking(125, Range(0, 15));
    view.OnVDataPluginResp(&first);
    EXPECT_TRUE(Listed().empty()) << "shown only once every ranking has its list";
    CMmiRespMerchSort second = Ranking(127, {6, 2, 7, 10, 3, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0});
    view.OnVDataPluginResp(&second);
    EXPECT_EQ(Listed(), (std::vector<CMerch*>{Stock(2), Stock(3)}));
    EXPECT_EQ(view.GetRowMerch(1), Stock(2));

    // A shown stock that falls leaves the list.
    SetRising(Stock(2), false);
    view.OnVDataRealtimePriceUpdate(Stock(2));
    EXPECT_EQ(Listed(), (std::vector<CMerch*>{Stock(3)}));
    // A falling stock that is not listed changes nothing.
    view.OnVDataRealtimePriceUpdate(Stock(7));
    EXPECT_EQ(Listed(), (std::vector<CMerch*>{Stock(3)}));
}

TEST_F(ReportSelect, AllFallingRankingsGiveAnEmptyList)
{
    CMmiReqRealtimePrice req;
    req.m_iMarketId = kMarket;
    req.m_StrMerchCode = Stock(0)->GetCode();
    for (int i = 1; i < 15; ++i)
        req.m_aMerchMore.Add(CMerchKey(kMarket, Stock(i)->GetCode()));
    center->RequestData(req);
    ASSERT_TRUE(Settle([&] { return Stock(14)->m_pRealtimePrice != nullptr; }));
    for (int i = 0; i < 15; ++i)
        SetRising(Stock(i), false);
    view.SetSelectType(CIoViewReportSelect::kSelectHot, 0, 0x2);
    Settle([&] { return !view.sorts.empty(); });
    CMmiRespMerchSort ranking = Ranking(126, Range(0, 15));
    view.OnVDataPluginResp(&ranking);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(view.GetGrid()->GetRowCount(), 1);

    // No ranking bits: nothing asked, the list stays empty.
    view.sorts.clear();
    view.SetSelectType(CIoViewReportSelect::kSelectHot, 0, 0);
    EXPECT_EQ(view.GetHotSortTypes().GetSize(), 0);
    Settle();
    EXPECT_TRUE(view.sorts.empty());
}

TEST_F(ReportSelect, ALaterConditionSelectionKeepsTheHotTabAndIgnoresResults)
{
    view.SetSelectType(CIoViewReportSelect::kSelectHot, 0, 0x1);
    view.SetSelectType(CIoViewReportSelect::kSelectCondition, 0x1, 0);
    EXPECT_EQ(view.GetTabInfo(0)->m_Block.m_eType, T_BlockDesc::EBTMerchList2);
    T_ChooseStockResult result;
    result.m_dwFlags = 0x8;
    result.m_aMerchs.Add(CMerchKey(kMarket, Stock(2)->GetCode()));
    view.OnChooseStockResult(result);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(ReportSelect, TheSelectionIsSavedAndRestoredFromItsElement)
{
    view.SetSelectType(CIoViewReportSelect::kSelectCondition, 0x30000, 5);
    EXPECT_EQ(std::string(CT2A(view.ToXmlInChild(), CP_UTF8)),
              "<ReportSelectStock CurSelType=\"1\" IndexSelectFlag=\"196608\" HotSelectFlag=\"5\"/>\n");
    const std::string whole(CT2A(view.ToXml(), CP_UTF8));
    EXPECT_NE(whole.find(">\n<ReportSelectStock CurSelType=\"1\""), std::string::npos);

    const struct {
        const char* type;
        int taken;
    } cases[] = {{"2", 2}, {"1", 1}, {"0", 0}, {"3", 0}, {"abc", 0}};
    for (const auto& c : cases) {
        RecordingSelect restored;
        TiXmlDocument doc;
        const std::string xml = std::string("<IoView><ReportSelectStock CurSelType=\"") + c.type +
                                "\" IndexSelectFlag=\"4294967295\" HotSelectFlag=\"3\"/></IoView>";
        doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_TRUE(restored.FromXmlInChild(doc.RootElement()));
        EXPECT_EQ(restored.GetSelType(), c.taken) << c.type;
        EXPECT_EQ(restored.IsRestorePending(), c.taken != 0) << c.type;
        EXPECT_EQ(restored.GetIndexSelectFlag(), 0xFFFFFFFFu) << "read whatever the type";
        EXPECT_EQ(restored.GetHotSelectFlag(), 3u);
    }

    // The restore timer applies the selection once the view may ask.
    TiXmlDocument doc;
    doc.Parse("<IoView><ReportSelectStock CurSelType=\"1\" IndexSelectFlag=\"1\" HotSelectFlag=\"0\"/></IoView>", nullptr,
              TIXML_ENCODING_UTF8);
    view.sent.clear();
    view.FromXmlInChild(doc.RootElement());
    EXPECT_EQ(view.GetSelType(), 1);
    view.Restore();
    EXPECT_FALSE(view.IsRestorePending());
    ASSERT_EQ(view.sent.size(), 2u);
    EXPECT_EQ(view.sent[0].flags, 0x8u);
}

// Over the embedded market: the list asks for the flags of the chosen conditions and shows
// the stocks the market answers, those meeting every one of them.
TEST_F(ReportSelect, ConditionSelectionShowsTheStocksTheMarketAnswers)
{
    view.live = true;
    view.SetSelectType(CIoViewReportSelect::kSelectCondition, 0x1 | 0x2, 0);  // above MA5, MA5 above MA10
    ASSERT_EQ(view.sent.size(), 2u);
    EXPECT_EQ(view.sent[0].flags, 0x18u);
    EXPECT_EQ(view.sent[0].date, 0) << "the latest day";
    ASSERT_TRUE(Settle([&] { return !view.Chosen(EPCTRespChooseStock, 0x18).empty(); }));
    const std::vector<CMerch*> both = MerchsOf(*view.Chosen(EPCTRespChooseStock, 0x18).front());
    ASSERT_FALSE(both.empty());
    EXPECT_EQ(Listed(), both);
    EXPECT_FALSE(view.IsShowingEmptySelection());
    EXPECT_EQ(view.GetRowMerch(1), both.front());
    EXPECT_TRUE(Settle([&] { return both.front()->m_pRealtimePrice != nullptr; }));
    view.GetGrid()->Invalidate();
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("report_select_market.png")));
    EXPECT_TRUE(picture::GridTextsDrawn(*view.GetGrid()));

    // The answer is what each single condition answers, intersected.
    for (uint32_t single : {0x8u, 0x10u}) {
        CMmiReqChooseStock req;
        req.m_uChooseFlag = single;
        req.m_iTime = 0;
        ASSERT_GE(center->RequestPluginData(&req), 0);
    }
    ASSERT_TRUE(Settle([&] { return !view.Chosen(EPCTRespChooseStock, 0x8).empty() && !view.Chosen(EPCTRespChooseStock, 0x10).empty(); }));
    const std::vector<CMerch*> above = MerchsOf(*view.Chosen(EPCTRespChooseStock, 0x8).front());
    const std::vector<CMerch*> aligned = MerchsOf(*view.Chosen(EPCTRespChooseStock, 0x10).front());
    std::vector<CMerch*> expected;
    for (CMerch* m : above)
        if (std::find(aligned.begin(), aligned.end(), m) != aligned.end())
            expected.push_back(m);
    EXPECT_EQ(Listed(), expected);
    // Answers to other masks left the list as it was.
    EXPECT_EQ(Listed(), both);
}

// The list follows the pushes of its subscription; a closed list gets none any more, while
// another list of the same conditions still does.
TEST_F(ReportSelect, ConditionPushesAreFollowedUntilTheListCloses)
{
    RecordingSelect other;
    ASSERT_TRUE(other.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &parent, 2));
    other.SetCenterManager(center);
    for (RecordingSelect* v : {&view, &other}) {
        v->live = true;
        v->SetSelectType(CIoViewReportSelect::kSelectCondition, 0x80, 0);  // closes above the day before's
    }
    const DWORD kRising = 0x800;
    ASSERT_TRUE(Settle([&] { return !view.Chosen(EPCTRespChooseStock, kRising).empty(); }));
    // Minutes pass until the picked stocks change.
    auto pushedWithin = [&](RecordingSelect& v, size_t seen, int minutes) {
        for (int i = 0; i < minutes; ++i) {
            center->AdvanceMarketTime(60);
            if (Settle([&] { return v.Chosen(EPCTRespChooseStockPush, kRising).size() > seen; }))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(pushedWithin(view, 0, 90));
    const CMmiRespChooseStock* push = view.Chosen(EPCTRespChooseStockPush, kRising).back();
    EXPECT_EQ(push->m_iTime, 0);
    EXPECT_EQ(Listed(), MerchsOf(*push)) << "the list shows what was pushed";
    EXPECT_NE(MerchsOf(*push), MerchsOf(*view.Chosen(EPCTRespChooseStock, kRising).front()));
    EXPECT_FALSE(other.Chosen(EPCTRespChooseStockPush, kRising).empty()) << "each list has its subscription";

    other.DestroyWindow();
    Settle();
    const size_t closedGot = other.Chosen(EPCTRespChooseStockPush, kRising).size();
    ASSERT_TRUE(pushedWithin(view, view.Chosen(EPCTRespChooseStockPush, kRising).size(), 90));
    EXPECT_EQ(other.Chosen(EPCTRespChooseStockPush, kRising).size(), closedGot);
    EXPECT_EQ(Listed(), MerchsOf(*view.Chosen(EPCTRespChooseStockPush, kRising).back()));
    other.SetCenterManager(nullptr);
}

// Other conditions replace the list's subscription: the old flags are pushed to it no more,
// while another list that keeps them still gets their pushes.
TEST_F(ReportSelect, OtherConditionsEndTheOldSubscription)
{
    RecordingSelect other;
    ASSERT_TRUE(other.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &parent, 2));
    other.SetCenterManager(center);
    const DWORD kRising = 0x800;
    for (RecordingSelect* v : {&view, &other}) {
        v->live = true;
        v->SetSelectType(CIoViewReportSelect::kSelectCondition, 0x80, 0);
    }
    ASSERT_TRUE(Settle([&] { return !view.Chosen(EPCTRespChooseStock, kRising).empty(); }));
    view.SetSelectType(CIoViewReportSelect::kSelectCondition, 0x1, 0);
    ASSERT_TRUE(Settle([&] { return !view.Chosen(EPCTRespChooseStock, 0x8).empty(); }));
    const size_t before = view.Chosen(EPCTRespChooseStockPush, kRising).size();
    bool pushed = false;
    for (int i = 0; i < 90 && !pushed; ++i) {
        center->AdvanceMarketTime(60);
        pushed = Settle([&] { return !other.Chosen(EPCTRespChooseStockPush, kRising).empty(); });
    }
    ASSERT_TRUE(pushed);
    EXPECT_EQ(view.Chosen(EPCTRespChooseStockPush, kRising).size(), before);
    std::vector<const CMmiRespChooseStock*> own = view.Chosen(EPCTRespChooseStock, 0x8);
    for (const CMmiRespChooseStock* p : view.Chosen(EPCTRespChooseStockPush, 0x8))
        own.push_back(p);  // pushes come after the answer
    EXPECT_EQ(Listed(), MerchsOf(*own.back())) << "the list keeps to its own conditions";
    other.DestroyWindow();
    other.SetCenterManager(nullptr);
}
