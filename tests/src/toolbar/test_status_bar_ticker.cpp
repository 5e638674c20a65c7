// The status bar in a logged-in session: its layout, the ticker's groups and texts, the list
// file read and written, the connection notices and their counters, the signal level, the
// alarm notices and what Stop ends.
#include "app/session_support.h"
#include "app/stub_center.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/alarm/AlarmCenter.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"
#include "toolbar/StatusBarEx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace pt = platform::test;

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

struct Balloon {
    std::wstring header, body;
    int icon;
};

// A status bar whose balloons and settings dialog are recorded.
class ProbeBar : public CStatusBarEx {
public:
    std::vector<Balloon> balloons;
    bool dialogOk = false;
    T_StatusBarMerch dialogEntries[kStatusMerchCount];
    int dialogSeconds = 5;
    int level = -1;  // -1: measured

protected:
    void ShowBalloon(const CString& h, const CString& b, int icon, CPoint) override
    {
        balloons.push_back({h.GetString(), b.GetString(), icon});
    }
    bool RunMerchSettingsDialog(T_StatusBarMerch* pEntries, int& iSeconds) override
    {
        if (!dialogOk)
            return false;
        for (int i = 0; i < kStatusMerchCount; ++i)
            pEntries[i] = dialogEntries[i];
        iSeconds = dialogSeconds;
        return true;
    }
    int MeasureSignalLevel() const override { return level >= 0 ? level : CStatusBarEx::MeasureSignalLevel(); }
};

// Servers as the connection libraries report them.
struct FakeQuote : CQuoteComm {
    bool connected = true;
    UINT ping = 0;
    CString addr = L"10.0.0.1";
    UINT port = 8000;
    DWORD seconds = 0;
    void FillServerState(CServerState& s) const override
    {
        s.m_StrServerAddr = addr;
        s.m_uiPort = port;
        s.m_uiPing = ping;
        s.m_bConnected = connected;
    }
    bool IsConnected() const override { return connected; }
    void GetFlow(ULONGLONG& up, ULONGLONG& down, DWORD& s) const override
    {
        up = down = 0;
        s = seconds;
    }
};
struct FakeQuoteHolder : CQuoteCommHolder {
    std::vector<FakeQuote*> comms;
    void GetQuoteComms(CArray<CQuoteComm*, CQuoteComm*>& a) const override
    {
        a.RemoveAll();
        for (FakeQuote* c : comms)
            a.Add(c);
    }
};
struct FakeNews : CNewsComm {
    bool connected = true;
    void GetConnectStatus(int& c, CString& t, int& a, int& b) const override
    {
        c = connected;
        t.Empty();
        a = b = 0;
    }
    void FillServerState(CNewsServerState& s) const override
    {
        s.m_StrServerAddr = L"10.0.0.9";
        s.m_uiPort = 9000;
        s.m_bConnected = connected;
    }
};
struct FakeNewsClient : CNewsClient {
    std::vector<FakeNews*> comms;
    void Connect(int) override {}
    void Disconnect() override {}
    void GetNewsComms(CArray<CNewsComm*, CNewsComm*>& a) const override
    {
        a.RemoveAll();
        for (FakeNews* c : comms)
            a.Add(c);
    }
};

// A main frame without a window whose connection flags the test sets and whose dialogs and
// charts of later subsystems are recorded.
class FlagFrame : public CMainFrame {
public:
    std::vector<std::string> log;
    std::vector<CWnd*> dialogs;
    ~FlagFrame() override
    {
        for (CWnd* p : dialogs) {
            if (::IsWindow(p->GetSafeHwnd()))
                p->DestroyWindow();
            delete p;
        }
    }
    void SetFlags(DWORD dw) { m_dwConnectFlags = dw; }
    CWnd* CreateAlarmDialog(int iKind) override
    {
        log.push_back("create " + std::to_string(iKind));
        auto* p = new CWnd;
        p->CreateEx(0, AfxRegisterWndClass(0), L"alarm", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
        dialogs.push_back(p);
        return p;
    }
    void ReloadConditionAlarmFlags() override { log.push_back("reload"); }
    bool ShowMerchChart(int iCommand, const CString& StrCode, int iMarketId, int) override
    {
        log.push_back("chart " + std::to_string(iCommand) + " " + std::string(CW2A(StrCode, CP_UTF8)) + " " +
                      std::to_string(iMarketId));
        return true;
    }
};

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class StatusBarTest : public ::testing::Test {
protected:
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    CPlexarDoc* doc = nullptr;
    fs::path home;
    CString resources;
    CFrameWnd* host = nullptr;
    ProbeBar* bar = nullptr;
    CQuoteCommHolder* oldQuotes = nullptr;
    CNewsClient* oldNews = nullptr;

    void SetUp() override
    {
        home = apptest::MakeTestHome("statusbar");
        resources = CPathFactory::GetResourcePath();
        CPathFactory::SetRootsForTest(CString(home.c_str()), resources);
        CString error;
        center = apptest::OpenOfflineSession(app, L"baruser", error);
        ASSERT_NE(center, nullptr);
        doc = app.m_pDocument;
        oldQuotes = doc->m_pQuoteCommHolder;
        oldNews = doc->m_pNewsClient;
    }

    void TearDown() override
    {
        DestroyBar();
        doc->m_pQuoteCommHolder = oldQuotes;
        doc->m_pNewsClient = oldNews;
        doc->m_pAlarmCenter = nullptr;
        doc->m_pOptAlarmCenter = nullptr;
        doc->m_pOptMonitorCenter = nullptr;
        app.m_pMainWnd = nullptr;
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    void MakeBar(int iWidth = 1400)
    {
        host = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(host->Create(nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, iWidth, 200)));
        bar = new ProbeBar;
        ASSERT_TRUE(bar->Create(host, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, AFX_IDW_STATUS_BAR));
        static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        ASSERT_TRUE(bar->SetIndicators(kIndicators, 4));
        host->RecalcLayout();
        pt::Pump();
    }

    void DestroyBar()
    {
        if (host && ::IsWindow(host->GetSafeHwnd()))
            host->DestroyWindow();
        host = nullptr;
        delete bar;
        bar = nullptr;
    }

    fs::path UserFile() const
    {
        return fs::path(std::string(CW2A(CPathFactory::GetSaveConfigFileName(L"StatusBarMerch.xml", L"baruser"), CP_UTF8)));
    }

    void WriteUserFile(const std::string& body)
    {
        fs::create_directories(UserFile().parent_path());
        std::ofstream(UserFile(), std::ios::binary) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n" << body;
    }
};

TEST_F(StatusBarTest, LayoutFromTheRightEndAndSlotsThatDoNotFitGetNoWidth)
{
    MakeBar(1400);
    CRect rc;
    bar->GetClientRect(&rc);
    const CRect r1 = bar->GetConnectionRect(), r2 = bar->GetAlarmRect(), r3 = bar->GetRecentRect();
    EXPECT_EQ(r1.right, rc.right - 5);
    EXPECT_EQ(r1.Width(), 24);
    EXPECT_EQ(r1.Height(), 18);
    EXPECT_EQ(r2.right, r1.left - 16);
    EXPECT_EQ(r2.Width(), 16);
    EXPECT_EQ(r3.right, r2.left - 16);
    EXPECT_EQ(r3.Width(), 19);
    const CRect edit = bar->GetEditRect();
    EXPECT_EQ(edit.right, r3.left - 16);
    EXPECT_EQ(edit.Width(), 222);
    ASSERT_TRUE(::IsWindow(bar->GetSearchEdit().GetSafeHwnd()));
    EXPECT_EQ(bar->GetImRect(), CRect(-1, -1, -1, -1));
    // Four slots of 240 with a gap of 15 (no main frame), starting 10 pixels in.
    EXPECT_EQ(bar->GetSlot(0).m_rect.left, 10);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(bar->GetSlot(i).m_rect.left, bar->GetSlot(i - 1).m_rect.right + 15) << i;
        EXPECT_EQ(bar->GetSlot(i).m_rect.Width(), 240) << i;
    }
    // Groups share their rectangles.
    EXPECT_EQ(bar->GetSlot(13).m_rect, bar->GetSlot(1).m_rect);
    DestroyBar();

    // A narrow bar: the slots that would end within 10 pixels of the edit get no width.
    MakeBar(800);
    const CRect narrowEdit = bar->GetEditRect();
    EXPECT_EQ(bar->GetSlot(0).m_rect.Width(), 240);
    int zero = 0;
    for (int i = 1; i < 4; ++i) {
        const CRect& s = bar->GetSlot(i).m_rect;
        if (s.Width() == 0) {
            ++zero;
            EXPECT_EQ(s.left, bar->GetSlot(i - 1).m_rect.right);
        } else {
            EXPECT_LE(s.right, narrowEdit.left - 10);
        }
    }
    EXPECT_GE(zero, 2);
}

TEST_F(StatusBarTest, GroupsRotateOverTheShownOnesAndPauseUnderTheMouse)
{
    struct Case {
        const char* name;
        int hidden[4];  // hide flag of each group's first entry
        int start;
        std::vector<int> sequence;
    };
    const Case cases[] = {
        {"all shown", {0, 0, 0, 0}, 0, {1, 2, 3, 0, 1}},
        {"second and fourth hidden", {0, 1, 0, 1}, 0, {2, 0, 2}},
        {"first hidden", {1, 0, 0, 1}, 1, {2, 0, 1}},  // past group 3 the first is taken untested
        {"all hidden", {1, 1, 1, 1}, 4, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body = "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"StatusBarMerch\"><timer timer=\"5\"/>";
        for (int g = 0; g < 4; ++g)
            body += "<merch order=\"" + std::to_string(g * 4) + "\" name=\"x\" market=\"0\" code=\"000001\" hide=\"" +
                    std::to_string(c.hidden[g]) + "\"/>";
        WriteUserFile(body + "</XMLDATA>");
        MakeBar();
        EXPECT_EQ(bar->GetCurrentGroup(), c.start);
        for (int next : c.sequence) {
            bar->RotateGroup();
            EXPECT_EQ(bar->GetCurrentGroup(), next);
        }
        DestroyBar();
    }

    // Over a visible slot the rotation pauses; leaving the bar resumes it.
    WriteUserFile("<XMLDATA><merch order=\"0\" name=\"x\" market=\"0\" code=\"000001\" hide=\"0\"/>"
                  "<merch order=\"4\" name=\"y\" market=\"0\" code=\"000001\" hide=\"0\"/></XMLDATA>");
    MakeBar();
    const CPoint inSlot = bar->GetSlot(0).m_rect.CenterPoint();
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inSlot.x, inSlot.y));
    EXPECT_TRUE(bar->IsPaused());
    bar->RotateGroup();
    EXPECT_EQ(bar->GetCurrentGroup(), 0);
    bar->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(bar->IsPaused());
    bar->RotateGroup();
    EXPECT_EQ(bar->GetCurrentGroup(), 1);
}

TEST_F(StatusBarTest, TickerTextsFromTheRealtimePrices)
{
    CMerchManager* merchs = center->GetMerchManager();
    ASSERT_NE(merchs, nullptr);
    CMerch* index = merchs->FindMerch(L"000001", 0);
    ASSERT_NE(index, nullptr);
    WriteUserFile("<XMLDATA><timer timer=\"3\"/><merch order=\"0\" name=\"a\" market=\"0\" code=\"000001\" hide=\"0\"/>"
                  "<merch order=\"1\" name=\"未知\" market=\"0\" code=\"999999\" hide=\"0\"/></XMLDATA>");
    MakeBar();
    EXPECT_EQ(bar->GetRotateSeconds(), 3);
    // A found merchandise takes its own name; one not found keeps the entry's.
    EXPECT_EQ(bar->GetSlot(0).m_StrName, CString(L"上证指数"));
    EXPECT_EQ(bar->GetSlot(1).m_StrName, CString(L"未知"));

    CRealtimePrice price;
    CRealtimePrice* old = index->m_pRealtimePrice;
    index->m_pRealtimePrice = &price;
    struct Case {
        float fNew, fClose;
        const wchar_t *price, *change, *percent;
    };
    const Case cases[] = {
        {3300.5f, 3280.0f, L"3300.50", L"20.50", L"0.63%"},
        {3250.0f, 3300.0f, L"3250.00", L"-50.00", L"-1.52%"},
        {0.0f, 3300.0f, L"3300.00", L"-", L"-"},
    };
    for (const Case& c : cases) {
        price.m_fPriceNew = c.fNew;
        price.m_fPricePrevClose = c.fClose;
        bar->RebuildTicker();
        const T_StatusArea& s = bar->GetSlot(0);
        EXPECT_NE(s.m_StrPrice.Find(c.price), -1) << std::wstring(s.m_StrPrice.GetString());
        EXPECT_NE(s.m_StrChange.Find(c.change), -1) << std::wstring(s.m_StrChange.GetString());
        EXPECT_NE(s.m_StrPercent.Find(c.percent), -1) << std::wstring(s.m_StrPercent.GetString());
    }
    // A previous close of 0 keeps the former percent.
    price.m_fPriceNew = 3300.5f;
    price.m_fPricePrevClose = 3280.0f;
    bar->RebuildTicker();
    const CString before = bar->GetSlot(0).m_StrPercent;
    price.m_fPricePrevClose = 0;
    bar->RebuildTicker();
    EXPECT_EQ(bar->GetSlot(0).m_StrPercent, before);
    // Not found: dashes.
    EXPECT_EQ(bar->GetSlot(1).m_StrPrice, CString(L"-"));
    EXPECT_EQ(bar->GetSlot(1).m_StrPercent, CString(L"-"));

    price.m_fPricePrevClose = 3280.0f;
    bar->RebuildTicker();
    const int old_skin = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        pt::Pump();
        bar->RedrawWindow();
        EXPECT_TRUE(pt::RenderToPng(bar->GetSafeHwnd(),
                                    pt::OutputPath(std::string("status_bar_ticker_") + (skin ? "white" : "black") + ".png")));
    }
    CSkinManager::Ins()->ChangeSkinType(old_skin, CString(), false);
    index->m_pRealtimePrice = old;

    // Started, the bar asks for the prices as they stand and follows them by itself.
    bar->Start();
    ASSERT_TRUE(center->WaitWorkerIdle(10000));
    for (int i = 0; i < 40 && bar->GetSlot(0).m_StrPrice == L"-"; ++i) {
        pt::AdvanceClock(60);
        pt::Pump();
    }
    ASSERT_NE(index->m_pRealtimePrice, nullptr);
    CString expected;
    expected.Format(L"%.2f", index->m_pRealtimePrice->m_fPriceNew);
    EXPECT_NE(bar->GetSlot(0).m_StrPrice.Find(expected), -1) << std::wstring(bar->GetSlot(0).m_StrPrice.GetString());
    bar->Stop();
}

TEST_F(StatusBarTest, ListFileReadRules)
{
    WriteUserFile("<XMLDATA>"
                  "<merch order=\"0\" name=\"a\" market=\"0\" code=\"000001\" hide=\"2\"/>"
                  "<timer timer=\"9\"/>"
                  "<merch order=\"1\" name=\"first\" market=\"0\" code=\"000001\"/>"
                  "<merch order=\"1\" name=\"later\" market=\"1000\" code=\"399001\" hide=\"0\"/>"
                  "<merch order=\"16\" name=\"out\" market=\"0\" code=\"000001\" hide=\"0\"/>"
                  "<merch order=\"-1\" name=\"out\" market=\"0\" code=\"000001\" hide=\"0\"/>"
                  "<merch order=\"2\" name=\"no code\" market=\"0\" hide=\"0\"/>"
                  "</XMLDATA>");
    MakeBar();
    EXPECT_EQ(bar->GetRotateSeconds(), 5);  // a timer after a merch element is not read
    EXPECT_EQ(bar->GetEntry(0).m_iHide, 1);  // any non-zero hides
    EXPECT_EQ(bar->GetEntry(1).m_iMarketId, 1000);  // the later of one order wins
    EXPECT_EQ(bar->GetEntry(1).m_StrCode, CString(L"399001"));
    EXPECT_EQ(bar->GetEntry(2).m_StrCode, GetDefaultStatusMerchs()[2].m_StrCode);  // skipped
    for (int i = 2; i < kStatusMerchCount; ++i)
        EXPECT_EQ(bar->GetEntry(i).m_iHide, 1) << i;
}

TEST_F(StatusBarTest, ChangesOfTheUserAreSavedOncePerOkAndReadBack)
{
    ASSERT_FALSE(fs::exists(UserFile()));
    MakeBar();
    // Without a list of the user's the shipped list applies, and the user's changes may be saved.
    EXPECT_FALSE(bar->IsReadOnly());
    EXPECT_EQ(bar->GetEntry(0).m_StrCode, CString(L"000001"));
    EXPECT_EQ(bar->GetEntry(8).m_iHide, 1);
    for (int i = 0; i < kStatusMerchCount; ++i)
        bar->dialogEntries[i] = bar->GetEntry(i);
    bar->dialogEntries[0].m_iHide = 1;
    bar->dialogEntries[8].m_StrName = L"深证成指";
    bar->dialogEntries[8].m_iMarketId = 1000;
    bar->dialogEntries[8].m_StrCode = L"399001";
    bar->dialogEntries[8].m_iHide = 0;
    bar->dialogSeconds = 3;

    // Cancelled: nothing changes, nothing is written.
    bar->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(fs::exists(UserFile()));
    EXPECT_EQ(bar->GetEntry(8).m_StrCode, CString(L"600000"));

    bar->dialogOk = true;
    bar->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(fs::exists(UserFile()));
    EXPECT_FALSE(bar->IsDirty());
    EXPECT_EQ(bar->GetRotateSeconds(), 3);
    const std::string text = ReadAll(UserFile());
    EXPECT_NE(text.find("<timer timer=\"3\""), std::string::npos);
    EXPECT_NE(text.find("order=\"8\" name=\"深证成指\" market=\"1000\" code=\"399001\" hide=\"0\""), std::string::npos);
    EXPECT_EQ(text.find("readonly"), std::string::npos);

    // The same choice again changes nothing and writes nothing.
    const auto stamp = fs::last_write_time(UserFile());
    fs::last_write_time(UserFile(), stamp - std::chrono::hours(1));
    bar->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(fs::last_write_time(UserFile()), stamp - std::chrono::hours(1));

    // Read back by a new bar.
    DestroyBar();
    MakeBar();
    EXPECT_EQ(bar->GetRotateSeconds(), 3);
    EXPECT_EQ(bar->GetEntry(8).m_iMarketId, 1000);
    EXPECT_EQ(bar->GetEntry(8).m_iHide, 0);
    EXPECT_EQ(bar->GetEntry(0).m_iHide, 1);
    EXPECT_EQ(bar->GetCurrentGroup(), 1);
}

TEST_F(StatusBarTest, AListMarkedReadOnlyIsNotWritten)
{
    WriteUserFile("<XMLDATA readonly=\"1\"><timer timer=\"4\"/></XMLDATA>");
    const std::string before = ReadAll(UserFile());
    MakeBar();
    EXPECT_TRUE(bar->IsReadOnly());
    for (int i = 0; i < kStatusMerchCount; ++i)
        bar->dialogEntries[i] = bar->GetEntry(i);
    bar->dialogEntries[0].m_iHide = 0;
    bar->dialogOk = true;
    bar->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(bar->GetEntry(0).m_iHide, 0);  // applies until the program ends
    EXPECT_EQ(ReadAll(UserFile()), before);
}

// An online center manager: logged in, with an authentication error when told.
struct OnlineCenter : apptest::StubCenter {
    struct Auth : CAuthClientHolder {
        CString fail;
        bool IsLoaded() const override { return true; }
        CString GetFailText() const override { return fail; }
        CLoginUser* GetUser() const override { return nullptr; }
        BOOL Login(const CString&, const CString&) override { return FALSE; }
        void Logout() override {}
        void OnTimerTick() override {}
        bool CheckAuthorization() override { return true; }
    } auth;
    int state = ELSLoggedIn;
    CAuthClientHolder* GetAuthClientHolder() override { return &auth; }
    int GetLoginState() const override { return state; }
};

TEST_F(StatusBarTest, ConnectionTextAndNoticesWithTheirCounters)
{
    FlagFrame main;
    app.m_pMainWnd = &main;
    FakeQuote q1, q2;
    FakeQuoteHolder quotes;
    FakeNews n1;
    FakeNewsClient news;
    quotes.comms = {&q1, &q2};
    news.comms = {&n1};
    doc->m_pQuoteCommHolder = &quotes;
    doc->m_pNewsClient = &news;
    MakeBar();
    OnlineCenter online;
    doc->m_pAbsCenterManager = &online;
    bar->Start();
    bar->KillTimer(CStatusBarEx::kTimerHeartbeat);  // the test runs the updates itself

    q1.seconds = 90061;
    q2.addr = L"10.0.0.2";
    bar->UpdateConnectionStatus();
    EXPECT_EQ(bar->GetStatusText(),
              CString(L"连接行情: 10.0.0.1:8000 认证成功!\n连接时长: 1 天 1 小时 1 分 1 秒 \n"
                      L"连接行情: 10.0.0.2:8000 认证成功!\n连接时长:  \n"
                      L"连接资讯: 10.0.0.9:9000 \n连接时长:  \n"));
    EXPECT_TRUE(bar->IsQuoteConnected());
    EXPECT_TRUE(bar->IsNewsConnected());
    EXPECT_TRUE(bar->balloons.empty());

    // An authentication error ends the quote listing with its line.
    online.auth.fail = L"expired";
    bar->UpdateConnectionStatus();
    EXPECT_EQ(bar->GetStatusText(), CString(L"连接行情: 10.0.0.1:8000 认证错误, 请重新登录!\n"
                                            L"连接资讯: 10.0.0.9:9000 \n连接时长:  \n"));
    online.auth.fail.Empty();

    struct Case {
        const char* name;
        bool quoteLost, newsLost;
        DWORD flags;
        const wchar_t* header;
        int shown;  // balloons over six updates
    };
    const Case cases[] = {
        {"quote lost, wanted", true, false, 1, L"行情连接中断", 4},
        {"quote lost after a disconnect", true, false, 0, L"行情连接中断", 1},
        {"news lost, wanted", false, true, 2, L"资讯连接中断", 2},
        {"news lost after a disconnect", false, true, 0, L"资讯连接中断", 1},
        {"all lost, wanted", true, true, 3, L"连接中断", 4},
        {"all lost after a disconnect", true, true, 0, L"连接中断", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main.SetFlags(c.flags);
        q1.connected = q2.connected = true;
        n1.connected = true;
        bar->UpdateConnectionStatus();  // back: the counters restart
        EXPECT_EQ(bar->GetNoticeCount(CStatusBarEx::kNoticeQuote), 0);
        EXPECT_EQ(bar->GetNoticeCount(CStatusBarEx::kNoticeNews), 0);
        bar->balloons.clear();
        q1.connected = q2.connected = !c.quoteLost;
        n1.connected = !c.newsLost;
        for (int i = 0; i < 6; ++i)
            bar->UpdateConnectionStatus();
        ASSERT_EQ(int(bar->balloons.size()), c.shown);
        EXPECT_EQ(bar->balloons[0].header, c.header);
        EXPECT_EQ(bar->balloons[0].icon, 3);
        EXPECT_EQ(bar->balloons[0].body, std::wstring(bar->GetStatusText().GetString()));
    }

    // No quote server at all: said so, followed by the news lines, and no loss notice.
    q1.connected = q2.connected = true;
    n1.connected = true;
    bar->UpdateConnectionStatus();
    quotes.comms.clear();
    bar->balloons.clear();
    bar->UpdateConnectionStatus();
    EXPECT_EQ(bar->GetStatusText(), CString(L"未连接行情服务器连接资讯: 10.0.0.9:9000 \n连接时长:  \n"));
    EXPECT_TRUE(bar->balloons.empty());

    // The center manager's notices: reconnecting always, unstable only with promptnet.
    bar->ShowReconnectNotice();
    ASSERT_EQ(bar->balloons.size(), 1u);
    EXPECT_EQ(bar->balloons[0].header, L"网络状况不稳定");
    EXPECT_EQ(bar->balloons[0].icon, 3);
    bar->ShowUnstableNotice();
    EXPECT_EQ(bar->balloons.size(), 1u);  // promptnet is 0 in the shipped configuration

    // Losses are not announced while the bar is stopped.
    bar->Stop();
    quotes.comms = {&q1};
    q1.connected = false;
    main.SetFlags(1);
    bar->balloons.clear();
    bar->UpdateConnectionStatus();
    EXPECT_TRUE(bar->balloons.empty());
    EXPECT_EQ(bar->GetNoticeCount(CStatusBarEx::kNoticeQuote), 1);
    doc->m_pAbsCenterManager = center;
}

TEST_F(StatusBarTest, SignalLevelFollowsTheServersAnswerTime)
{
    FakeQuote q;
    FakeQuoteHolder quotes;
    quotes.comms = {&q};
    doc->m_pQuoteCommHolder = &quotes;
    MakeBar();
    struct Case {
        bool connected;
        UINT ping;
        int level;
    };
    const Case cases[] = {{true, 20, 3}, {true, 150, 2}, {true, 500, 1}, {true, 1500, 0}, {false, 20, 0}};
    for (const Case& c : cases) {
        q.connected = c.connected;
        q.ping = c.ping;
        bar->RefreshSignalLevel();
        EXPECT_EQ(bar->GetSignalLevel(), c.level) << c.ping;
    }
}

TEST_F(StatusBarTest, FormatDuration)
{
    EXPECT_TRUE(CStatusBarEx::FormatDuration(0).IsEmpty());
    EXPECT_EQ(CStatusBarEx::FormatDuration(90061), CString(L"1 天 1 小时 1 分 1 秒"));
    EXPECT_EQ(CStatusBarEx::FormatDuration(59), CString(L"0 天 0 小时 0 分 59 秒"));
}

TEST_F(StatusBarTest, AlarmBalloonsFollowTheCentresSwitches)
{
    CAlarmCenterNew condition;
    COptAlarmCenter option;
    COptMonitorCenter monitor;
    doc->m_pAlarmCenter = &condition;
    doc->m_pOptAlarmCenter = &option;
    doc->m_pOptMonitorCenter = &monitor;
    MakeBar();
    bar->Start();
    EXPECT_TRUE(condition.HasNotify(bar));
    EXPECT_TRUE(option.HasNotify(bar));
    EXPECT_TRUE(monitor.HasNotify(bar));
    CMerch* merch = center->GetMerchManager()->FindMerch(L"600000", 1);
    ASSERT_NE(merch, nullptr);
    CArbitrage arbitrage;
    arbitrage.m_MerchA.m_pMerch = merch;
    arbitrage.m_MerchB.m_pMerch = merch;
    arbitrage.m_eArbPrice = EAPDDifference;

    struct Case {
        const char* name;
        int alarm, prompt;
        unsigned type;
        bool balloon;
    };
    const Case cases[] = {
        {"switch on, prompt off, balloon type", 1, 0, 16, true},
        {"prompt on", 1, 1, 16, false},
        {"switch off", 0, 0, 16, false},
        {"no balloon bit", 1, 0, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (CAlarmCenterBase* centre : std::initializer_list<CAlarmCenterBase*>{&condition, &option, &monitor}) {
            centre->SetAlarmFlag(c.alarm);
            centre->SetPromptFlag(c.prompt);
            centre->SetAlarmtType(c.type);
        }
        for (int kind : {0, 1, 2}) {
            bar->balloons.clear();
            bar->OnMerchAlarm(merch, L"价格突破", kind, nullptr);
            ASSERT_EQ(bar->balloons.size(), c.balloon ? 1u : 0u) << kind;
            if (c.balloon) {
                EXPECT_EQ(bar->balloons[0].header, L"预警");
                EXPECT_EQ(bar->balloons[0].body, L"浦发银行 [价格突破]");
                EXPECT_EQ(bar->balloons[0].icon, 1);
            }
        }
        // Arbitrage alarms follow the same rule.
        bar->balloons.clear();
        bar->OnArbitrageAlarm(&arbitrage, L"价差上破");
        ASSERT_EQ(bar->balloons.size(), c.balloon ? 1u : 0u);
        if (c.balloon) {
            EXPECT_EQ(bar->balloons[0].body, L"浦发银行-浦发银行 [价差上破]");
        }
    }

    // An option system alarm names the first contract that exists.
    condition.SetAlarmFlag(1);
    option.SetAlarmFlag(1);
    option.SetPromptFlag(0);
    option.SetAlarmtType(16);
    T_OptAlarmContract contracts[3];
    contracts[0].m_iMarketId = 1;
    std::strcpy(contracts[0].m_szCode, "999990");
    contracts[1].m_iMarketId = 7;
    std::strcpy(contracts[1].m_szCode, "600000");
    contracts[2].m_iMarketId = 1;
    std::strcpy(contracts[2].m_szCode, "600000");
    bar->balloons.clear();
    bar->OptSysAlarm(contracts, 3);
    ASSERT_EQ(bar->balloons.size(), 1u);
    EXPECT_EQ(bar->balloons[0].body, L"浦发银行 [总量和上日未平仓均满足]");
    bar->balloons.clear();
    bar->OptSysAlarm(contracts, 1);
    EXPECT_TRUE(bar->balloons.empty());

    // Stop ends the session's work: no timers, no alarm listener, no realtime registration.
    pt::MakeTimersDue(bar->GetSafeHwnd());
    bar->Stop();
    EXPECT_FALSE(condition.HasNotify(bar));
    EXPECT_FALSE(option.HasNotify(bar));
    EXPECT_FALSE(monitor.HasNotify(bar));
    pt::AdvanceClock(10000);
    MSG m;
    EXPECT_FALSE(::PeekMessageW(&m, bar->GetSafeHwnd(), WM_TIMER, WM_TIMER, PM_REMOVE));
    bar->balloons.clear();
    condition.SetAlarmFlag(0);  // a listener no longer
    EXPECT_FALSE(bar->IsStarted());
    DestroyBar();  // while the centres it names still exist
}

TEST_F(StatusBarTest, AlarmDialogsComeHiddenAtTheStartAndCommandsShowOrToggleThem)
{
    CAlarmCenterNew condition;  // outlives the frame, whose own status bar names it too
    FlagFrame main;
    app.m_pMainWnd = &main;
    doc->m_pAlarmCenter = &condition;
    MakeBar();
    // The market synchronisation: the four dialogs come into being, none shown.
    bar->ShowAlarmDialog(false);
    bar->ToggleOptionAlarmDialog(false);
    bar->ToggleOptionMonitorDialog(false);
    bar->ToggleFutureIndexAlarmDialog(false);
    EXPECT_EQ(main.log, (std::vector<std::string>{"create 0", "create 1", "create 2", "create 3"}));
    for (CWnd* p : main.dialogs)
        EXPECT_FALSE(p->IsWindowVisible());
    // A command shows the condition alarm dialog; it stays the one dialog.
    bar->ShowAlarmDialog(true);
    EXPECT_TRUE(main.m_pDlgAlarm->IsWindowVisible());
    // An option dialog toggles.
    bar->ToggleOptionAlarmDialog(true);
    EXPECT_TRUE(main.m_pDlgOptAlarm->IsWindowVisible());
    bar->ToggleOptionAlarmDialog(true);
    EXPECT_FALSE(main.m_pDlgOptAlarm->IsWindowVisible());
    // A future-index dialog whose window is gone is made again.
    main.m_pDlgFiAlarm->DestroyWindow();
    bar->ToggleFutureIndexAlarmDialog(true);
    EXPECT_EQ(main.log.back(), "create 3");
    EXPECT_TRUE(main.m_pDlgFiAlarm->IsWindowVisible());
    EXPECT_EQ(main.log.size(), 5u);

    // A new state of the switch reaches the condition dialog; notices of the option centres do not.
    bar->Start();
    main.log.clear();
    condition.SetAlarmFlag(1);
    EXPECT_EQ(main.log, (std::vector<std::string>{"reload"}));
    bar->OnAlarmChanged(nullptr, kAlarmChangeSwitch, 1);
    EXPECT_EQ(main.log.size(), 1u);
    bar->Stop();
    DestroyBar();  // while the centre it names still exists
}

TEST_F(StatusBarTest, ASlotOpensItsTrendChartAfterTheMouseRestedOnItOrOnADoubleClick)
{
    FlagFrame main;
    app.m_pMainWnd = &main;
    WriteUserFile("<XMLDATA><merch order=\"0\" name=\"a\" market=\"1000\" code=\"399001\" hide=\"0\"/></XMLDATA>");
    MakeBar();
    const CPoint p = bar->GetSlot(0).m_rect.CenterPoint();
    const LPARAM lp = MAKELPARAM(p.x, p.y);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lp);
    EXPECT_TRUE(main.log.empty());
    bar->SendMessage(WM_MOUSEHOVER, 0, lp);
    EXPECT_TRUE(bar->GetSlot(0).m_bHovered);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lp);
    EXPECT_EQ(main.log, (std::vector<std::string>{"chart 33351 399001 1000"}));
    bar->SendMessage(WM_MOUSELEAVE, 0, 0);
    main.log.clear();
    bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, lp);
    EXPECT_EQ(main.log, (std::vector<std::string>{"chart 33351 399001 1000"}));
}

} // namespace
