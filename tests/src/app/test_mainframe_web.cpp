// The main menu's content commands: every command's target (page and address, web dialog
// with its titles and size, default-browser address, page name, toast) against a frame
// that records them, the edge cases of the user id, the language and the news page, and
// the web dialogs themselves with their browser windows.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "cefclient/WndCef.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "dialog/news/DlgNewCommentIE.h"
#include "dialog/news/DlgTodayComment.h"
#include "dialog/news/DlgWebF10.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/panels/IoViewNews.h"
#include "platform_test.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// Records every target the commands reach; the real operations stay out of the way.
class WebFrame : public CMainFrame {
public:
    std::vector<std::string> calls;
    std::optional<CString> userId;  // unset: the center manager's
    bool recordDialogs = true;      // false: the real web dialogs show
    bool pageOpens = true;          // OpenCfmPage's answer

    using CMainFrame::GetWebUserId;

    CMPIChildFrame* LoadCfmChildFrame(const CString& p, const CString& u, const CString& c, int f) override
    {
        calls.push_back("page:" + U8(p) + "|" + U8(u) + "|" + U8(c) + "|" + std::to_string(f));
        return nullptr;
    }
    bool OpenCfmByName(const CString& n) override
    {
        calls.push_back("byname:" + U8(n));
        return true;
    }
    CMPIChildFrame* OpenCfmFrame(const CString& n) override
    {
        calls.push_back("cfm:" + U8(n));
        return nullptr;
    }
    bool OpenCfmPage(const CString& n) override
    {
        calls.push_back("cfmpage:" + U8(n));
        return pageOpens;
    }
    void ShowUrlInPage(const CString& p, const CString& u, const CString& t, int f) override
    {
        calls.push_back("urlpage:" + U8(p) + "|" + U8(u) + "|" + U8(t) + "|" + std::to_string(f));
    }
    void ShowWebDialog(const CString& t, const CString& tt, const CString& u, int w, int h) override
    {
        if (!recordDialogs) {
            CMainFrame::ShowWebDialog(t, tt, u, w, h);
            return;
        }
        calls.push_back("dialog:" + U8(t) + "|" + U8(tt) + "|" + U8(u) + "|" + std::to_string(w) + "x" +
                        std::to_string(h));
    }
    void ShowWebDialogAt(const CString& t, const CString& tt, const CString& u, const CRect& rc) override
    {
        if (!recordDialogs) {
            CMainFrame::ShowWebDialogAt(t, tt, u, rc);
            return;
        }
        // The size in right and bottom; a place that is given follows it.
        const bool placed = CPoint(rc.left, rc.top) != CPoint(0, 0) && CPoint(rc.left, rc.top) != CPoint(-1, -1);
        calls.push_back("dialog:" + U8(t) + "|" + U8(tt) + "|" + U8(u) + "|" + std::to_string(rc.right) + "x" +
                        std::to_string(rc.bottom) +
                        (placed ? "@" + std::to_string(rc.left) + "," + std::to_string(rc.top) : std::string()));
    }
    void ShowTodayComment(const CString& t, const CString& u, const CRect& rc, COLORREF bk) override
    {
        if (!recordDialogs) {
            CMainFrame::ShowTodayComment(t, u, rc, bk);
            return;
        }
        char color[16];
        std::snprintf(color, sizeof color, "%06X", unsigned(bk));
        calls.push_back("today:" + U8(t) + "|" + U8(u) + "|" + std::to_string(rc.Width()) + "x" +
                        std::to_string(rc.Height()) + "|" + color);
    }
    bool ShellOpen(const CString& u) override
    {
        calls.push_back("shell:" + U8(u));
        return true;
    }
    void ShowToast(const CString& t) override { calls.push_back("toast:" + U8(t)); }
    CString GetWebUserId() const override { return userId ? *userId : CMainFrame::GetWebUserId(); }
};

// The embedded market logged in offline, a frame with one blank page, the addresses
// configured, the information-address file and the system configuration in a temporary
// program folder.
struct WebFixture : ::testing::Test {
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    WebFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;

    void SetUp() override
    {
        home = apptest::MakeTestHome("web");
        std::ofstream(home / "config" / "InfoAddress.ini")
            << "[info_address]\nbourse_notification_url=https://notice.example.com/list\n"
               "news_url=https://news.example.com/now\n";
        std::ofstream(home / "config" / "SysConfig.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
               "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"SysConfig\">\n"
               "<APP appname=\"AcmeQuotes\"/>\n"
               "<NewsCenterTreeID><Item TreeID=\"101\"/><Item TreeID=\"102\"/><Item TreeID=\"103\"/>"
               "<Item TreeID=\"104\"/></NewsCenterTreeID>\n"
               "<WndSize><Wnd ID=\"财经日历\" title=\"日历标题\" width=\"1010\" height=\"720\"/></WndSize>\n"
               "<HelpCenter><A Name=\"帮助\" ResId=\"1\" Url=\"https://help.example.com/\"/></HelpCenter>\n"
               "</XMLDATA>\n";
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        CConfigManager::Instance()->SetSysConfigPath(CString((home / "config" / "SysConfig.xml").c_str()));
        ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
        CUrlConfig::Instance()->Reload();
        ConfigureAddresses();
        CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);

        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"webuser", center, frame, hFrame, page, host));
        frame->calls.clear();
    }

    void TearDown() override
    {
        if (CDlgTodayComment* p = CDlgTodayComment::GetInstance())
            p->DestroyWindow();
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();  // the frame deletes itself
        apptest::EndOfflineSession(app, center);
        CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
        CConfigManager::Instance()->SetSysConfigPath(CString());
        CConfigManager::Instance()->LoadSysConfig();
        CPathFactory::SetRootsForTest(L"", L"");
        CUrlConfig::Instance()->Reload();
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    static void ConfigureAddresses()
    {
        const wchar_t* const kUrls[][2] = {
            {L"longhubang", L"https://web.example.com/lhb"},
            {L"beishangzijin", L"https://web.example.com/bszj"},
            {L"jinritouriao", L"https://web.example.com/jrtt"},
            {L"yanjiusuo", L"https://web.example.com/yjs"},
            {L"caifutiaoji", L"https://web.example.com/cftj"},
            {L"about", L"https://web.example.com/about"},
            {L"officialWebsite", L"https://www.example.com/"},
            {L"contactUs", L"https://web.example.com/contact"},
            {L"download", L"https://web.example.com/download"},
            {L"newsEx", L"https://news.example.com/ex"},
            {L"newsFlash", L"https://news.example.com/flash"},
            {L"ecoIndicator", L"https://news.example.com/eco"},
            {L"holidaySkedule", L"https://news.example.com/holiday"},
            {L"advise", L"https://web.example.com/advise"},
            {L"newsHk", L"https://hk.example.com/finance"},
            {L"HK_TV_CGBJM", L"https://tv.example.com/a"},
            {L"HK_TV_XMWS", L"https://tv.example.com/b"},
            {L"HK_TV_TBXR", L"https://tv.example.com/c"},
            {L"DisclosureNews", L"https://hk.example.com/disclosure"},
            {L"download_teamviewer", L"https://dl.example.com/tv.exe"},
            {L"brokerageTracking", L"https://web.example.com/broker"},
            {L"newsInfo", L"https://news.example.com/info?app=vexa"},
            {L"calendar", L"https://news.example.com/calendar"},
        };
        for (const auto& u : kUrls)
            CUrlConfig::Instance()->SetUrl(u[0], u[1]);
    }

    LRESULT Command(UINT nID) { return ::SendMessageW(hFrame, WM_COMMAND, MAKEWPARAM(nID, 0), 0); }

    std::vector<std::string> Run(UINT nID)
    {
        frame->calls.clear();
        Command(nID);
        platform::test::Pump();
        return frame->calls;
    }

    // A merchandise of the embedded market.
    CMerch* AnyMerch()
    {
        CMerchManager* mm = center->GetMerchManager();
        for (INT_PTR b = 0; b < mm->m_BreedListPtr.GetSize(); ++b)
            for (INT_PTR k = 0; k < mm->m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++k) {
                CMarket* market = mm->m_BreedListPtr[b]->m_MarketListPtr[k];
                if (market->m_MerchsPtr.GetSize() > 0)
                    return market->m_MerchsPtr[0];
            }
        return nullptr;
    }

    // Makes the view (owned by the pane from now on) the page's only and active view.
    template <class T>
    T* Activate(T* pView)
    {
        CIoViewManager& manager = host->GetIoViewManager();
        manager.DeleteAllIoViews();
        EXPECT_TRUE(manager.AddIoView(pView));
        manager.SetCurTab(0);
        manager.ShowCurTabIoView();
        platform::test::Pump();
        return pView;
    }
};

TEST_F(WebFixture, EveryCommandReachesItsTarget)
{
    frame->userId = L"u100";
    using V = std::vector<std::string>;
    const struct {
        UINT id;
        V expected;
    } kCases[] = {
        // pages shown in the page "WangYe"
        {2436, {"page:WangYe|https://web.example.com/lhb|龙虎榜|0"}},
        {2437, {"page:WangYe|https://web.example.com/bszj|北上资金|0"}},
        {2413, {"page:WangYe|https://web.example.com/jrtt|今日头条|0"}},
        {2414, {"page:WangYe|https://web.example.com/yjs|研究所|0"}},
        {2415, {"page:WangYe|https://web.example.com/cftj|财富天机|0"}},
        {2063, {"page:WangYe|https://web.example.com/about|关于|0"}},
        {2065, {"page:WangYe|https://www.example.com/|官网在线|0"}},
        {2066, {"page:WangYe|https://web.example.com/contact|联系我们|0"}},
        {2067, {"page:WangYe|https://web.example.com/download|软件下载|0"}},
        // web dialogs
        {2401, {"dialog:专家资讯|專家資訊|https://news.example.com/ex|1203x741"}},
        {2400, {"dialog:市场快讯|市場快訊|https://news.example.com/flash|833x741"}},
        {2403, {"dialog:世界经济指标|世界經濟指標|https://news.example.com/eco|1134x661"}},
        {2404, {"dialog:国际休假表|國際休假表|https://news.example.com/holiday?lang=cn|1134x661"}},
        {2070, {"dialog:建议|建議|https://web.example.com/advise?lang=cn|556x394"}},
        {2402,
         {"dialog:港股财务资讯|港股財務資訊 |https://hk.example.com/finance?userid=u100&language=S&stockcode=600000|"
          "1145x661"}},
        // the default browser
        {2406, {"shell:https://tv.example.com/a"}},
        {2407, {"shell:https://tv.example.com/b"}},
        {2408, {"shell:https://tv.example.com/c"}},
        {2409, {"shell:https://hk.example.com/disclosure"}},
        {33476, {"shell:https://news.example.com/now"}},
        {33471, {"shell:https://notice.example.com/list?bigmarketid=0"}},
        {33472, {"shell:https://notice.example.com/list?bigmarketid=1"}},
        {33473, {"shell:https://notice.example.com/list?bigmarketid=2"}},
        {2064, {"shell:https://dl.example.com/tv.exe"}},
        // pages by name
        {2311, {"byname:DuoZhouQiTongLie"}},
        {46071, {"byname:DuoZhouQiTongLie"}},
        {2331, {"byname:LuGangTong"}},
        {2317, {"byname:day_trade"}},
        {2318, {"byname:hsi"}},
        {2319, {"byname:option"}},
        {2335, {"byname:ZiJinPaiMing"}},
        {2410, {"byname:XinGuShenGou"}},
        {46866, {"byname:成交明细"}},
        {46867, {"byname:TaoLiKXian"}},
        {46890, {"byname:模拟交易"}},
        {46892, {"byname:直播大厅"}},
        {46893, {"byname:文字直播"}},
        {2313, {"cfm:DaLiShi"}},
        {2314, {"cfm:XiaoDaLiShi"}},
        {2315, {"cfm:XinDaLiShi"}},
        {2321, {"cfm:GangGuChengJiaoTongJi"}},
        {2330, {"urlpage:JingJiZuiZong|https://web.example.com/broker||1"}},
        {46901, {"cfmpage:名师战队"}},
        {46902, {"cfmpage:VIP1V1"}},
        {46903, {}},
        // the news categories outside the news page: the page opens first
        {46906, {"cfmpage:ZiXun"}},
        {46909, {"cfmpage:ZiXun"}},
        {46910, {}},  // the configured list has four entries
        {46911, {}},
        // the financial calendar with its configured size and title
        {46888, {"today:日历标题|https://news.example.com/calendar|1010x720|28241E"}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Run(c.id), c.expected) << "command " << c.id;
}

TEST_F(WebFixture, AfterAnOfflineLoginOnlyTheAdviceDialogOpens)
{
    ASSERT_TRUE(frame->GetWebUserId().IsEmpty());  // the offline session has no user id
    for (UINT id : {2400u, 2401u, 2402u, 2403u, 2404u})
        EXPECT_TRUE(Run(id).empty()) << "command " << id;
    EXPECT_EQ(Run(2070), std::vector<std::string>{"dialog:建议|建議|https://web.example.com/advise?lang=cn|556x394"});
}

TEST_F(WebFixture, HongKongFinanceAsksForTheActiveViewsMerchandise)
{
    frame->userId = L"u7";
    CMerch* merch = AnyMerch();
    ASSERT_NE(merch, nullptr);
    CIoViewNews* view = Activate(new CIoViewNews);
    view->OnVDataMerchChanged(-1, CString(), merch);
    ASSERT_EQ(frame->GetActiveIoView(), view);

    const auto calls = Run(2402);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("stockcode=" + U8(merch->GetCode()) + "|"), std::string::npos) << calls[0];

    // A view without a merchandise asks for the default one.
    view->OnVDataMerchChanged(-1, CString(), nullptr);
    const auto calls2 = Run(2402);
    ASSERT_EQ(calls2.size(), 1u);
    EXPECT_NE(calls2[0].find("stockcode=600000|"), std::string::npos) << calls2[0];
}

TEST_F(WebFixture, TheTraditionalInterfaceAsksForTheHongKongLanguage)
{
    frame->userId = L"u100";
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    EXPECT_EQ(Run(2404),
              std::vector<std::string>{"dialog:国际休假表|國際休假表|https://news.example.com/holiday?lang=hk|1134x661"});
    EXPECT_EQ(Run(2070), std::vector<std::string>{"dialog:建议|建議|https://web.example.com/advise?lang=hk|556x394"});
    const auto calls = Run(2402);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("language=C&"), std::string::npos) << calls[0];
}

TEST_F(WebFixture, NewsCategoryOnTheNewsPageNavigatesItsNewsViewWithoutReopening)
{
    page->SetCfmName(L"ZiXun");
    CIoViewNews* news = Activate(new CIoViewNews);
    ASSERT_EQ(frame->FindNewsView(TRUE), news);

    EXPECT_TRUE(Run(46908).empty());  // no page opened
    EXPECT_EQ(U8(news->GetWndCef().GetUrl()), "https://news.example.com/info?app=vexa&treeid=103");

    // Another category goes to the same view.
    Run(46906);
    EXPECT_EQ(U8(news->GetUrl()), "https://news.example.com/info?app=vexa&treeid=101");

    // The page name is compared exactly: "zixun" is another page, which is opened.
    page->SetCfmName(L"zixun");
    EXPECT_EQ(Run(46907), std::vector<std::string>{"cfmpage:ZiXun"});
    // (the recording frame opened nothing, so the active page's view is taken)
    EXPECT_EQ(U8(news->GetUrl()), "https://news.example.com/info?app=vexa&treeid=102");
}

TEST_F(WebFixture, WithoutTheMainToolBarOrAnAddressNothingOpens)
{
    frame->userId = L"u100";
    CNewTBWnd* toolBar = frame->m_pNewWndTB;
    ASSERT_NE(toolBar, nullptr);
    frame->m_pNewWndTB = nullptr;
    for (UINT id : {46901u, 46902u, 46906u, 46909u})
        EXPECT_TRUE(Run(id).empty()) << "command " << id;
    frame->m_pNewWndTB = toolBar;

    // Unconfigured addresses: nothing opens, and only 2064 tells the user.
    for (const wchar_t* key : {L"longhubang", L"newsFlash", L"advise", L"newsHk", L"HK_TV_CGBJM",
                               L"download_teamviewer", L"brokerageTracking", L"newsInfo", L"calendar"})
        CUrlConfig::Instance()->SetUrl(key, L"");
    for (UINT id : {2436u, 2400u, 2070u, 2402u, 2406u, 2330u, 46906u, 46888u})
        EXPECT_TRUE(Run(id).empty()) << "command " << id;
    EXPECT_EQ(Run(2064), std::vector<std::string>{"toast:没有配置地址!"});
}

// An entry whose address is not configured would open nothing: its command state and the
// title bar's drop-down show it disabled; the user's dialogs also wait for a logged-in user.
TEST_F(WebFixture, EntriesWithoutAnAddressOrTheirUserShowDisabled)
{
    struct CmdState : CCmdUI {
        int enabled = -1;
        void Enable(BOOL b) override { enabled = b ? 1 : 0; }
    };
    auto State = [&](UINT id) {
        CmdState probe;
        probe.m_nID = id;
        probe.m_nIndex = 0;
        probe.m_nIndexMax = 1;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        EXPECT_EQ(probe.enabled == 1, frame->IsMenuEntryAvailable(int(id))) << "command " << id;
        return probe.enabled;
    };
    const struct {
        UINT id;
        const wchar_t* key;  // the address it needs
        bool needsUser;
    } kEntries[] = {
        {2436, L"longhubang", false},  {2437, L"beishangzijin", false}, {2413, L"jinritouriao", false},
        {2414, L"yanjiusuo", false},   {2415, L"caifutiaoji", false},   {2063, L"about", false},
        {2065, L"officialWebsite", false}, {2066, L"contactUs", false}, {2067, L"download", false},
        {2400, L"newsFlash", true},    {2401, L"newsEx", true},         {2403, L"ecoIndicator", true},
        {2404, L"holidaySkedule", true}, {2070, L"advise", false},      {2402, L"newsHk", true},
        {2406, L"HK_TV_CGBJM", false}, {2409, L"DisclosureNews", false}, {2330, L"brokerageTracking", false},
    };
    frame->userId = L"u100";
    for (const auto& e : kEntries)
        EXPECT_EQ(State(e.id), 1) << "configured: command " << e.id;
    // Commands of no web table keep their state: a page by name stays enabled.
    EXPECT_TRUE(frame->IsMenuEntryAvailable(2410));

    frame->userId = CString();
    for (const auto& e : kEntries)
        EXPECT_EQ(State(e.id), e.needsUser ? 0 : 1) << "no user: command " << e.id;

    frame->userId = L"u100";
    for (const auto& e : kEntries) {
        const CString StrOld = CUrlConfig::Instance()->GetUrl(e.key);
        CUrlConfig::Instance()->SetUrl(e.key, L"");
        EXPECT_EQ(State(e.id), 0) << "no address: command " << e.id;
        EXPECT_TRUE(Run(e.id).empty()) << "command " << e.id;
        CUrlConfig::Instance()->SetUrl(e.key, StrOld);
        EXPECT_EQ(State(e.id), 1) << "address again: command " << e.id;
    }
    // The title bar's about button (49094) opens the about page: without its address it is
    // disabled, as the next paint of the title bar shows.
    auto AboutButtonEnabled = [&] {
        ::SendMessageW(hFrame, WM_NCPAINT, 1, 0);
        platform::test::Pump();
        return bool(frame->m_mapCaptionButtons.at(49094).IsEnable());
    };
    EXPECT_TRUE(AboutButtonEnabled());
    CUrlConfig::Instance()->SetUrl(L"about", L"");
    EXPECT_FALSE(AboutButtonEnabled());
    CUrlConfig::Instance()->SetUrl(L"about", L"https://web.example.com/about");
    EXPECT_TRUE(AboutButtonEnabled());
    // 帮助说明 opens the first configured help entry: without one it is disabled.
    EXPECT_EQ(State(2062), 1);
    std::ofstream(home / "config" / "SysConfig.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" "
           "data=\"SysConfig\">\n<APP appname=\"AcmeQuotes\"/>\n<HelpCenter/>\n</XMLDATA>\n";
    ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
    EXPECT_EQ(State(2062), 0);
    EXPECT_TRUE(Run(2062).empty());
}

TEST_F(WebFixture, FinanceCalendarWithoutAConfiguredSizeTakesTheDefault)
{
    std::ofstream(home / "config" / "SysConfig.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
           "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"SysConfig\"><APP appname=\"AcmeQuotes\"/><WndSize/></XMLDATA>\n";
    ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
    EXPECT_EQ(Run(46888), std::vector<std::string>{"today:|https://news.example.com/calendar|900x680|28241E"});
}

// A view's link opens the web comment dialog: a size too small for a page asks for 800 x 600,
// and the dialog's frame is added either way.
TEST_F(WebFixture, TheCommentWebTakesTheDefaultSizeWhenTooSmall)
{
    struct Case {
        int w, h;
        const char* size;
    };
    for (const Case& c : {Case{10, 400, "805x633"}, Case{400, 33, "805x633"}, Case{11, 34, "16x67"},
                          Case{640, 480, "645x513"}}) {
        frame->calls.clear();
        frame->OpenCommentWeb(L"https://example.com/c", c.w, c.h, -1, -1, L"评论");
        EXPECT_EQ(frame->calls, std::vector<std::string>{std::string("dialog:评论|评论|https://example.com/c|") + c.size})
            << c.w << "x" << c.h;
    }
}

// The comment dialog itself: a page's size and place (SwitchFixUrl), a size too small for a
// page (800 x 600), and no place (-1, -1 or 0, 0) centred over the frame.
TEST_F(WebFixture, TheCommentWebOpensWhereThePageAsks)
{
    frame->recordDialogs = false;
    frame->MoveWindow(0, 0, 1600, 1000);  // larger than every page: each one is centred
    CRect rcFrame;
    frame->GetWindowRect(&rcFrame);
    struct Case {
        int cx, cy, x, y;
        CSize size;
        bool centred;
    };
    for (const Case& c : {Case{5, 400, 10, 20, CSize(805, 633), false}, Case{300, 200, 40, 30, CSize(305, 233), false},
                          Case{300, 200, -1, -1, CSize(305, 233), true}, Case{640, 480, 0, 0, CSize(645, 513), true}}) {
        SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy << " at " << c.x << "," << c.y);
        frame->OpenCommentWeb(L"https://svc.example.com/f", c.cx, c.cy, c.x, c.y, L"标题");
        CDlgNewCommentIE* dlg = frame->GetNewCommentDlg();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->IsWindowVisible());
        CRect rc;
        dlg->GetWindowRect(&rc);
        EXPECT_EQ(rc.Size(), c.size);
        if (c.centred) {
            EXPECT_LE(std::abs(rc.CenterPoint().x - rcFrame.CenterPoint().x), 1);
            EXPECT_LE(std::abs(rc.CenterPoint().y - rcFrame.CenterPoint().y), 1);
        } else {
            EXPECT_EQ(rc.TopLeft(), CPoint(c.x, c.y));
        }
        CString title;
        dlg->GetWindowText(title);
        EXPECT_EQ(title, CString(L"标题"));
    }
}

// The real dialogs and browser windows behind the commands.
TEST_F(WebFixture, TheWebDialogsShowTheirAddressTitleAndSize)
{
    frame->recordDialogs = false;
    frame->userId = L"u100";
    frame->MoveWindow(0, 0, 1600, 1000);  // larger than every page: each one is centred

    Run(2400);
    CDlgNewCommentIE* dlg = frame->GetNewCommentDlg();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
    EXPECT_TRUE(dlg->IsWindowVisible());
    CString title;
    dlg->GetWindowText(title);
    EXPECT_EQ(title, CString(L"市场快讯"));
    CRect rc;
    dlg->GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 833);
    EXPECT_EQ(rc.Height(), 741);
    EXPECT_EQ(U8(dlg->GetWndCef().GetUrl()), "https://news.example.com/flash");
    EXPECT_TRUE(::IsChild(dlg->GetSafeHwnd(), dlg->GetWndCef().GetSafeHwnd()));

    // The same dialog takes the next page; the traditional interface takes the other title.
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    Run(2403);
    EXPECT_EQ(frame->GetNewCommentDlg(), dlg);
    dlg->GetWindowText(title);
    EXPECT_EQ(title, CString(L"世界經濟指標"));
    dlg->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(1134, 661));
    EXPECT_EQ(U8(dlg->GetWndCef().GetUrl()), "https://news.example.com/eco");

    // Closing it: the dialog goes with its window and the frame forgets it. Showing again
    // with an empty rectangle: a new window at 800 x 600.
    const HWND hClosed = dlg->GetSafeHwnd();
    EXPECT_TRUE(CDlgNewCommentIE::ShowUrl(dlg, L"a", L"b", L"https://x.example.com/", CRect(), TRUE, FALSE));
    EXPECT_FALSE(::IsWindow(hClosed));
    dlg = frame->GetNewCommentDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(dlg->GetSafeHwnd(), hClosed);
    EXPECT_TRUE(CDlgNewCommentIE::ShowUrl(dlg, L"a", L"b", L"https://x.example.com/", CRect(), FALSE, FALSE));
    ASSERT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
    dlg->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(800, 600));
    EXPECT_EQ(U8(dlg->GetWndCef().GetUrl()), "https://x.example.com/");

    // The financial calendar in the today-comment dialog, centred over the frame.
    CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
    Run(46888);
    CDlgTodayComment* today = CDlgTodayComment::GetInstance();
    ASSERT_NE(today, nullptr);
    EXPECT_TRUE(today->IsWindowVisible());
    today->GetWindowText(title);
    EXPECT_EQ(title, CString(L"日历标题"));
    today->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(1010, 720));
    CRect rcFrame;
    frame->GetWindowRect(&rcFrame);
    // Centred over the frame as far as the work area lets it.
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int iCentredLeft = std::max<int>(work.left, std::min<int>(work.right - rc.Width(),
                                                                    rcFrame.CenterPoint().x - rc.Width() / 2));
    EXPECT_LE(std::abs(rc.left - iCentredLeft), 1);
    EXPECT_EQ(today->GetWndCef().GetBackColor(), COLORREF(0x28241E));
    EXPECT_EQ(today->GetBkgndColor(), COLORREF(0x28241E));
    EXPECT_EQ(U8(today->GetWndCef().GetUrl()), "https://news.example.com/calendar");

    // 2064 with nothing configured tells the user.
    CUrlConfig::Instance()->SetUrl(L"download_teamviewer", L"");
    EXPECT_EQ(Run(2064), std::vector<std::string>{"toast:没有配置地址!"});
}

// A news view keeps an address sent before its browser window exists and sends a repeated
// address only when forced.
TEST(IoViewNews, NavigatesItsBrowserWindow)
{
    CUrlConfig::Instance()->SetUrl(L"newsInfo", L"https://news.example.com/info?app=vexa");
    EXPECT_EQ(U8(CIoViewNews::BuildNewsInfoUrl(L"treeid=5")), "https://news.example.com/info?app=vexa&treeid=5");
    CUrlConfig::Instance()->SetUrl(L"newsInfo", L"");
    EXPECT_TRUE(CIoViewNews::BuildNewsInfoUrl(L"treeid=5").IsEmpty());

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"p", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CIoViewNews* view = new CIoViewNews;
    view->NavigateTo(L"https://a.example.com/", FALSE);
    ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 200, 100), &parent, 1));
    EXPECT_EQ(U8(view->GetWndCef().GetUrl()), "https://a.example.com/");
    CRect rc;
    view->GetWndCef().GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(200, 100));

    view->NavigateTo(L"https://b.example.com/", FALSE);
    EXPECT_EQ(U8(view->GetUrl()), "https://b.example.com/");
    view->NavigateTo(L"", TRUE);  // ignored
    EXPECT_EQ(U8(view->GetUrl()), "https://b.example.com/");
    view->DestroyWindow();
    delete view;
    parent.DestroyWindow();
}

} // namespace

// The frame's web dialog deletes itself with its window and the frame forgets it; another
// web dialog going (a login page's own) leaves the frame's pointer alone.
TEST_F(WebFixture, OnlyTheFramesOwnWebDialogClearsTheFramesPointer)
{
    CDlgNewCommentIE* own = frame->GetNewCommentDlg();
    ASSERT_NE(own, nullptr);
    const HWND hOwn = own->GetSafeHwnd();
    auto* other = new CDlgNewCommentIE;  // deletes itself with its window
    ASSERT_TRUE(other->CreateDlg(frame));
    other->DestroyWindow();
    EXPECT_EQ(frame->GetNewCommentDlg(), own);
    EXPECT_EQ(own->GetSafeHwnd(), hOwn);

    own->DestroyWindow();
    CDlgNewCommentIE* next = frame->GetNewCommentDlg();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(::IsWindow(next->GetSafeHwnd()));
    EXPECT_NE(next->GetSafeHwnd(), hOwn);
}

// Dialogs kept by statics, and the login pages' own, go when the frame's window goes, even
// those made before the frame was the main window (they have no owner to take them).
TEST_F(WebFixture, StaticWebDialogsGoWithTheFrame)
{
    CWnd* pMain = app.m_pMainWnd;
    app.m_pMainWnd = nullptr;
    ASSERT_TRUE(ShowTodayCommentDialog(L"每日点评", L"https://svc.example.com/t", CRect(0, 0, 400, 300), FALSE, 0));
    CDlgWebF10::OpenWebF10Dialog(nullptr, nullptr);
    app.m_pMainWnd = pMain;
    ASSERT_NE(CDlgTodayComment::GetInstance(), nullptr);
    ASSERT_NE(CDlgWebF10::GetInstance(), nullptr);
    EXPECT_EQ(::GetWindow(CDlgTodayComment::GetInstance()->GetSafeHwnd(), GW_OWNER), nullptr);
    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_EQ(CDlgTodayComment::GetInstance(), nullptr);
    EXPECT_EQ(CDlgWebF10::GetInstance(), nullptr);
}
