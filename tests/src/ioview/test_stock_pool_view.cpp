// Today's stock pool view in the program's frame, fed by a local business service: its rows
// follow the good replies only (a bad reply, a failed request or a dropped connection keeps
// the rows and their record indexes, and a realtime update still finds its record), a longer
// pool starts from its top with row 1 selected, the cells of a row (rise from the first bid
// when there is no deal, "-" for no capital flow, the market value from the reference), the
// addresses it refuses, the saved page element, and pictures in both skins.
#include "ioview/panels/IoViewTodayStockPool.h"

#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "app/session_support.h"
#include "business/BusinessCenter.h"
#include "commonlib/UrlParser.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "platform_test.h"
#include "platform_test_http.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"
#include "stores/TodayStockArray.h"
#include "centerhub/EmbeddedMarket.h"

#include <marketsim/today_pool.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pt = platform::test;
using testhttp::LocalHttpServer;

namespace {

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// The frame, with its log kept for the test.
class PoolFrame : public CMainFrame {
public:
    std::vector<std::string> logs;

protected:
    void WriteLog(const CString& StrLine) override { logs.push_back(U8(StrLine)); }
};

bool PumpUntil(const std::function<bool()>& done, int maxMs = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        pt::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct PoolViewTest : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    PoolFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    std::unique_ptr<LocalHttpServer> server;
    std::mutex lock;
    testhttp::Reply next;
    CIoViewTodayStockPool* view = nullptr;
    std::vector<CMerch*> stocks;  // Shanghai A shares of the embedded market

    void SetUp() override
    {
        // A trading afternoon whatever the real clock says: the embedded market's pool has picks.
        setenv("VEXA_MARKET_TIME", "2026-12-17 14:40", 1);
        home = apptest::MakeTestHome("poolview");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"pooluser", center, frame, hFrame, page, host));
        GetTodayStockArray()->Reset();
        server = std::make_unique<LocalHttpServer>([this](const testhttp::Request&) {
            std::lock_guard<std::mutex> g(lock);
            return next;
        });
        CUrlConfig::Instance()->SetUrl(L"todayStockPool", server->WUrl("/pool/today").c_str());
        CMarket* pMarket = center->GetMerchManager()->FindMarket(1);
        ASSERT_NE(pMarket, nullptr);
        for (INT_PTR i = 0; i < pMarket->m_MerchsPtr.GetSize() && stocks.size() < 6; ++i)
            stocks.push_back(pMarket->m_MerchsPtr[i]);
        ASSERT_EQ(stocks.size(), 6u);
    }
    void TearDown() override
    {
        CUrlConfig::Instance()->SetUrl(L"todayStockPool", L"");
        // A request still under way ends before the frame goes.
        PumpUntil([] { return !CIoViewTodayStockPool::IsPoolRequestPending(); });
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        // The business workers end as the program's exit ends them.
        zvq_bussiness::CBusinessCenterMap::Instance().StopAllCenters();
        server.reset();
        GetTodayStockArray()->Reset();
        apptest::RemoveTestHome(home);
        unsetenv("VEXA_MARKET_TIME");
    }

    void Answer(int status, const std::string& body, bool drop = false)
    {
        std::lock_guard<std::mutex> g(lock);
        next = testhttp::Reply();
        next.status = status;
        next.body = body;
        next.dropConnection = drop;
    }
    // A reply of the service listing the first n test stocks.
    std::string Pool(size_t n) const
    {
        std::string s = "{\"code\":0,\"message\":\"ok\",\"result\":[";
        for (size_t i = 0; i < n; ++i) {
            if (i)
                s += ",";
            s += "{\"seqNum\":" + std::to_string(i + 1) + ",\"stocktCode\":\"" + U8(stocks[i]->GetCode()) +
                 "\",\"stocktName\":\"" + U8(stocks[i]->m_MerchInfo.m_StrMerchCnName) +
                 "\",\"newPrice\":\"10.0" + std::to_string(i) + "\",\"time\":\"2026-12-17 09:3" + std::to_string(i) +
                 "\",\"industry\":\"银行\",\"marketId\":1}";
        }
        return s + "]}";
    }
    void AddView()
    {
        CIoViewManager& manager = host->GetIoViewManager();
        manager.DeleteAllIoViews();
        view = new CIoViewTodayStockPool;
        view->SetCenterManager(center);
        ASSERT_TRUE(manager.AddIoView(view));
        manager.SetCurTab(0);
        manager.ShowCurTabIoView();
        pt::Pump();
    }
    int Rows() const { return view->GetGrid()->GetRowCount() - 1; }
    // The rows' codes and record indexes agree with the store.
    void ExpectRowsMatchTheStore()
    {
        CTodayStockPool* pool = GetTodayStockArray();
        ASSERT_EQ(Rows(), int(pool->GetSize()));
        for (int iRow = 1; iRow <= Rows(); ++iRow) {
            const int iRecord = view->GetRowRecord(iRow);
            ASSERT_EQ(iRecord, iRow - 1);
            EXPECT_EQ(view->GetGrid()->GetItemText(iRow, 0), pool->GetAt(iRecord).m_StrStockCode);
            ASSERT_NE(view->GetRowMerch(iRow), nullptr);
            EXPECT_EQ(view->GetRowMerch(iRow)->GetCode(), pool->GetAt(iRecord).m_StrStockCode);
        }
    }
    bool WaitForRequests(size_t n)
    {
        return PumpUntil([&] { return server->Count() >= n && !CIoViewTodayStockPool::IsPoolRequestPending(); });
    }
    // The column of a column id.
    static int Col(int iId)
    {
        const T_TodayStockColumnSet& set = CIoViewTodayStockPool::GetColumnSet();
        for (int i = 0; i < set.m_iColumnCount; ++i)
            if (set.m_pColumns[i].m_iColumnId == iId)
                return i;
        return -1;
    }
};

} // namespace

TEST_F(PoolViewTest, RowsFollowTheGoodRepliesOnly)
{
    Answer(200, Pool(3));
    AddView();  // the first view asks the service, the store holding nothing yet
    ASSERT_TRUE(PumpUntil([&] { return Rows() == 3; }));
    ASSERT_EQ(server->Count(), 1u);
    EXPECT_EQ(server->Requests()[0].method, "GET");
    EXPECT_EQ(server->Requests()[0].path, "/pool/today");
    ExpectRowsMatchTheStore();
    EXPECT_EQ(GetTodayStockArray()->GetSecondText(), CString(server->WUrl("/pool/today").c_str()));

    struct Case {
        const char* what;
        int status;
        std::string body;
        bool drop;
        const char* frameLog;  // the frame's log line, "" when the request itself failed
    };
    const Case cases[] = {
        {"not JSON", 200, "<html>busy</html>", false, "json string is not json"},
        {"code not 0", 200, "{\"code\":7,\"message\":\"down\",\"result\":[]}", false, "code value no equal 0"},
        {"no result", 200, "{\"code\":0,\"message\":\"\"}", false, "no have result key"},
        {"result an object", 200, "{\"code\":0,\"message\":\"\",\"result\":{}}", false, "result value is not an array"},
        {"server error", 500, "oops", false, ""},
        {"dropped", 200, "", true, ""},
    };
    size_t requests = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer(c.status, c.body, c.drop);
        frame->logs.clear();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(CIoViewTodayStockPool::RequestPoolFromService());
        EXPECT_FALSE(CIoViewTodayStockPool::RequestPoolFromService());  // one request at a time
        ASSERT_TRUE(WaitForRequests(++requests));
        pt::Pump();
        const std::string err = testing::internal::GetCapturedStderr();
        if (*c.frameLog) {
            ASSERT_EQ(frame->logs.size(), 1u);
            EXPECT_NE(frame->logs[0].find(c.frameLog), std::string::npos) << frame->logs[0];
        } else {
            EXPECT_TRUE(frame->logs.empty());
            EXPECT_NE(err.find("today's stock pool request failed"), std::string::npos) << err;
            EXPECT_EQ(err.find("/pool/today"), std::string::npos) << "the address stays out of the log";
        }
        ExpectRowsMatchTheStore();
        EXPECT_EQ(Rows(), 3);
    }
    // A realtime update after the bad replies still finds its row's record.
    CMerch* second = view->GetRowMerch(2);
    ASSERT_NE(second, nullptr);
    CRealtimePrice* price = second->GetOrCreateRealtimePrice();
    price->m_fPricePrevClose = 10.f;
    price->m_fPriceNew = 10.5f;
    view->OnVDataRealtimePriceUpdate(second);
    CString expected;
    expected.Format(L"%.*f", second->m_MerchInfo.m_iSaveDec, 10.5);
    EXPECT_EQ(view->GetGrid()->GetItemText(2, Col(5)), expected);
    EXPECT_EQ(view->GetGrid()->GetItemText(2, Col(4)), L"5.00%");

    // A longer pool: from its top, row 1 selected and its merchandise told to the group.
    Answer(200, Pool(5));
    ASSERT_TRUE(CIoViewTodayStockPool::RequestPoolFromService());
    ASSERT_TRUE(PumpUntil([&] { return Rows() == 5; }));
    ExpectRowsMatchTheStore();
    const CCellRange sel = view->GetGrid()->GetSelectedCellRange();
    ASSERT_TRUE(sel.IsValid());
    EXPECT_EQ(sel.GetMinRow(), 1);
    EXPECT_EQ(view->GetGrid()->GetScrollPos32(SB_VERT), 0);
    EXPECT_EQ(view->GetMerchXml(), view->GetRowMerch(1));
    // A shorter one keeps the selection and shows only its own rows.
    Answer(200, Pool(2));
    ASSERT_TRUE(CIoViewTodayStockPool::RequestPoolFromService());
    ASSERT_TRUE(PumpUntil([&] { return Rows() == 2; }));
    ExpectRowsMatchTheStore();
}

TEST_F(PoolViewTest, LaterViewsShowTheStoreWithoutAskingAgain)
{
    Answer(200, Pool(4));
    AddView();
    ASSERT_TRUE(PumpUntil([&] { return Rows() == 4; }));
    AddView();  // a second view of the session: the rows at once, no request
    pt::Pump();
    EXPECT_EQ(Rows(), 4);
    EXPECT_EQ(server->Count(), 1u);
    ExpectRowsMatchTheStore();
}

TEST_F(PoolViewTest, AddressesThatAreNotFetched)
{
    struct Case {
        const wchar_t* url;
        const char* log;
    };
    const Case cases[] = {
        {L"file:///etc/passwd", "address refused (scheme \"file\")"},
        {L"ftp://127.0.0.1/pool", "address refused (scheme \"ftp\")"},
        {L"javascript:alert(1)", "address refused"},
    };
    for (const Case& c : cases) {
        CUrlConfig::Instance()->SetUrl(L"todayStockPool", c.url);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(CIoViewTodayStockPool::RequestPoolFromService()) << U8(c.url);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.log), std::string::npos) << err;
        EXPECT_EQ(err.find("passwd"), std::string::npos) << "the address stays out of the log";
    }
    CUrlConfig::Instance()->SetUrl(L"todayStockPool", L"");
    AddView();
    pt::Pump();
    EXPECT_EQ(server->Count(), 0u);
    EXPECT_FALSE(CIoViewTodayStockPool::IsPoolRequestPending());
}

// Without an address the embedded market's pool of the day fills the grid: its A shares with
// the price and moment they were picked at, and their industry.
TEST_F(PoolViewTest, WithoutAnAddressTheEmbeddedMarketServesThePool)
{
    CUrlConfig::Instance()->SetUrl(L"todayStockPool", L"");
    const std::shared_ptr<const marketsim::Engine> market = GetEmbeddedMarket(center);
    ASSERT_NE(market, nullptr);
    const std::vector<marketsim::PoolStock> picks = marketsim::TodayStockPool(*market);
    ASSERT_FALSE(picks.empty()) << "the test market's afternoon has picks";
    AddView();
    ASSERT_TRUE(PumpUntil([&] { return Rows() == int(picks.size()); }));
    EXPECT_EQ(server->Count(), 0u);
    ExpectRowsMatchTheStore();
    const CTodayStockPool* pool = GetTodayStockArray();
    for (int iRow = 1; iRow <= Rows(); ++iRow) {
        SCOPED_TRACE(iRow);
        const marketsim::PoolStock& pick = picks[size_t(iRow - 1)];
        EXPECT_EQ(U8(view->GetGrid()->GetItemText(iRow, Col(1))), pick.key.code);
        EXPECT_EQ(U8(view->GetGrid()->GetItemText(iRow, Col(2))), pick.name);
        char price[32];
        std::snprintf(price, sizeof price, "%.2f", pick.price);
        EXPECT_EQ(U8(view->GetGrid()->GetItemText(iRow, Col(6))), price);
        EXPECT_EQ(U8(view->GetGrid()->GetItemText(iRow, Col(9))), pick.industry);
        EXPECT_EQ(pool->GetAt(iRow - 1).m_iMarketId, pick.key.market);
        // "YYYY-MM-DD HH:MM:SS" in the market's time, within the trading day.
        const std::string when = U8(view->GetGrid()->GetItemText(iRow, Col(7)));
        ASSERT_EQ(when.size(), 19u) << when;
        EXPECT_GE(when.substr(11), "09:30:00");
        EXPECT_LE(when.substr(11), "15:00:00");
    }
    frame->MoveWindow(0, 0, 1600, 700);
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        frame->SendMessage(WM_SIZE);
        view->SkinNotifyUpdate(ESFUSkin);
        view->RefreshGrid();
        pt::Pump();
        const std::string name = std::string("stock_pool_embedded") + (skin ? "_white.png" : "_black.png");
        EXPECT_TRUE(pt::RenderToPng(view->GetSafeHwnd(), pt::OutputPath(name)));
        // The first row's code is drawn: not only the black table there.
        const pt::Capture shot = pt::CaptureWindow(view->GetSafeHwnd());
        CRect rcCell;
        ASSERT_TRUE(view->GetGrid()->GetCellRect(1, Col(1), &rcCell));
        bool drawn = false;
        for (int x = rcCell.left; x < rcCell.right && !drawn; ++x)
            for (int y = rcCell.top; y < rcCell.bottom && !drawn; ++y)
                drawn = shot.at(x, y) != RGB(0, 0, 0);
        EXPECT_TRUE(drawn) << name;
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST_F(PoolViewTest, CellsOfARow)
{
    Answer(200, Pool(1));
    AddView();
    ASSERT_TRUE(PumpUntil([&] { return Rows() == 1; }));
    CMerch* m = view->GetRowMerch(1);
    ASSERT_NE(m, nullptr);
    CRealtimePrice* p = m->GetOrCreateRealtimePrice();
    CFinanceDataNew* f = m->GetOrCreateFinanceData();
    struct Case {
        const char* what;
        float last, prevClose, bid1, flow, shares;
        const wchar_t* rise;
        COLORREF riseColor;
        const wchar_t* flowText;
        const wchar_t* value;  // circulating market value (万)
    };
    const Case cases[] = {
        {"a deal", 11.f, 10.f, 10.9f, 250000.f, 2000000.f, L"10.00%", CIoViewTodayStockPool::kClrRise, L"25.00万", L"2200.00"},
        {"no deal: from the first bid", 0.f, 10.f, 9.5f, -1500.f, 2000000.f, L"-5.00%", CIoViewTodayStockPool::kClrFall,
         L"-1500.00", L"2000.00"},
        {"no deal, no bid", 0.f, 10.f, 0.f, 0.f, 0.f, L"-", CIoViewTodayStockPool::kClrFlat, L"-", L"-"},
        {"no reference", 12.f, 0.f, 0.f, 0.f, 10000.f, L"-", CIoViewTodayStockPool::kClrFlat, L"-", L"12.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p->m_fPriceNew = c.last;
        p->m_fPricePrevClose = c.prevClose;
        p->m_astBuyPrices[0].m_fPrice = c.bid1;
        p->m_fCapticalFlow = c.flow;
        f->SetWord(CFinanceDataNew::EFWCircShares, c.shares);
        view->OnVDataRealtimePriceUpdate(m);
        CGridCtrl* g = view->GetGrid();
        EXPECT_EQ(g->GetItemText(1, Col(4)), c.rise);
        EXPECT_EQ(g->GetCell(1, Col(4))->GetTextClr(), c.riseColor);
        EXPECT_EQ(g->GetCell(1, Col(5))->GetTextClr(), c.riseColor);  // the latest price coloured by the rise
        EXPECT_EQ(g->GetItemText(1, Col(8)), c.flowText);
        EXPECT_EQ(g->GetItemText(1, Col(12)), c.value);
        EXPECT_EQ(g->GetItemText(1, Col(2)), m->m_MerchInfo.m_StrMerchCnName);
        EXPECT_EQ(g->GetCell(1, Col(2))->GetTextClr(), COLORREF(CIoViewTodayStockPool::kClrName));
        EXPECT_EQ(g->GetItemText(1, Col(6)), L"10.00");
        EXPECT_EQ(g->GetItemText(1, Col(9)), L"银行");
    }
    // A merchandise the pool does not list changes nothing.
    const CString before = view->GetGrid()->GetItemText(1, Col(5));
    stocks[5]->GetOrCreateRealtimePrice()->m_fPriceNew = 99.f;
    view->OnVDataRealtimePriceUpdate(stocks[5]);
    EXPECT_EQ(view->GetGrid()->GetItemText(1, Col(5)), before);
}

TEST_F(PoolViewTest, WatchListColumnMenuAndPageElement)
{
    Answer(200, Pool(2));
    AddView();
    ASSERT_TRUE(PumpUntil([&] { return Rows() == 2; }));
    auto* image = dynamic_cast<CGridCellImage*>(view->GetGrid()->GetCell(1, Col(3)));
    ASSERT_NE(image, nullptr);
    const bool inBlock = CUserBlockManager::Instance()->GetBlock(view->GetRowMerch(1)) != nullptr;
    EXPECT_EQ(image->GetImageId(), inBlock ? UINT(CIoViewTodayStockPool::kImageInBlock)
                                           : UINT(CIoViewTodayStockPool::kImageNotInBlock));
    EXPECT_GT(image->GetImageSize().cx, 0) << "the skin has the picture";

    // The menu of a row offers the watch list and the alarm; the header row neither.
    CNewMenu menu;
    view->BuildContextMenu(menu, 1);
    CNewMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->FindMenuItem(46075), nullptr);
    EXPECT_TRUE(popup->FindMenuItem(35146) || popup->FindMenuItem(35147));
    EXPECT_EQ(popup->FindMenuItem(32786), nullptr) << "the resource's own items are gone";
    menu.DestroyMenu();
    CNewMenu header;
    view->BuildContextMenu(header, 0);
    EXPECT_EQ(header.GetSubMenu(0)->FindMenuItem(46075), nullptr);
    header.DestroyMenu();

    // The page keeps the view: its element names it, and a manager reads it back.
    const CString xml = view->ToXml();
    TiXmlDocument doc;
    doc.Parse(U8(xml).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_NE(doc.RootElement(), nullptr) << U8(xml);
    EXPECT_STREQ(doc.RootElement()->Attribute("IoViewType"), "IoViewTodayStockPool");
    const T_IoViewObject* object = CIoViewManager::FindIoViewObjectByXmlName(L"IoViewTodayStockPool");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_pRuntimeClass, RUNTIME_CLASS(CIoViewTodayStockPool));
    EXPECT_EQ(object->m_StrName, L"今日股池");
    EXPECT_EQ(object->m_iGroupId, 0) << "no menu offers it";
    EXPECT_EQ(CIoViewManager::GetIoViewObjectCount(), 76);

    // Double click: the K-line page of the row's merchandise.
    CMerch* first = view->GetRowMerch(1);
    view->OnGridDblClick(1);
    pt::Pump();
    CIoViewBase* active = frame->GetActiveIoView();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(CIoViewManager::GetIoViewString(active), L"IoViewKLine");
    EXPECT_EQ(active->GetMerchXml(), first);
}

TEST_F(PoolViewTest, PicturesInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    Answer(200, Pool(6));
    AddView();
    ASSERT_TRUE(PumpUntil([&] { return Rows() == 6; }));
    frame->MoveWindow(0, 0, 1600, 700);
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        frame->SendMessage(WM_SIZE);
        view->SkinNotifyUpdate(ESFUSkin);
        view->RefreshGrid();
        pt::Pump();
        const std::string name = std::string("stock_pool_view") + (skin ? "_white.png" : "_black.png");
        EXPECT_TRUE(pt::RenderToPng(view->GetSafeHwnd(), pt::OutputPath(name)));
        const pt::Capture shot = pt::CaptureWindow(view->GetSafeHwnd());
        // The pool's own dark table under its header, in either skin; the header alike over
        // the fixed columns and the others.
        EXPECT_EQ(shot.at(4, 2 * CIoViewTodayStockPool::kRowHeight + 40), RGB(0, 0, 0)) << name;
        EXPECT_EQ(shot.at(3, 3), COLORREF(CIoViewTodayStockPool::kClrHeaderBk)) << name;
        EXPECT_EQ(shot.at(shot.width - 30, 3), COLORREF(CIoViewTodayStockPool::kClrHeaderBk)) << name;
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

// The shipped ranking page: read whole, its five views in it, the pool asking the service as
// the page opens; saved again, it still names the pool view.
TEST_F(PoolViewTest, TheShippedRankingPageHoldsItsFiveViews)
{
    Answer(200, Pool(3));
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_TRUE(CCfmManager::Instance().QueryCfm(L"PaiHangBiao", nullptr)) << "shipped";
    ASSERT_TRUE(frame->OpenCfmPage(L"PaiHangBiao"));
    pt::Pump();
    auto* pagePh = dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(pagePh, nullptr);
    EXPECT_EQ(pagePh->GetCfmName(), L"PaiHangBiao");
    EXPECT_FALSE(pagePh->IsLayoutIncomplete());
    std::vector<std::string> kinds;
    CIoViewTodayStockPool* pool = nullptr;
    for (INT_PTR i = 0; i < frame->m_aIoViews.GetSize(); ++i) {
        CIoViewBase* v = frame->m_aIoViews[i];
        // The page's own views (not those inside a view).
        if (!v || v->GetParentFrame() != pagePh || !v->GetIoViewManager() || v->GetParent() != v->GetIoViewManager())
            continue;
        kinds.push_back(U8(CIoViewManager::GetIoViewString(v)));
        if (auto* p = dynamic_cast<CIoViewTodayStockPool*>(v))
            pool = p;
    }
    std::sort(kinds.begin(), kinds.end());
    const std::vector<std::string> expected = {"IoViewSmartChooseStock", "IoViewSort20", "IoViewTinyReport",
                                               "IoViewTodayStockPool", "IoViewUserBlockManager"};
    EXPECT_EQ(kinds, expected);
    ASSERT_NE(pool, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return pool->GetGrid()->GetRowCount() == 4; }));
    EXPECT_EQ(server->Count(), 1u);
    CString error;
    const CString xml = pagePh->ToXml(0, nullptr, &error);
    EXPECT_NE(xml.Find(L"IoViewType=\"IoViewTodayStockPool\""), -1) << U8(error);
}
