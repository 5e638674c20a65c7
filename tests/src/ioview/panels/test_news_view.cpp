// The news and web pane over the embedded market's offline session and a frame with one blank
// page: the addresses of the page kinds with their common query and what they carry of the
// user, the element and its hostile texts, the page calls it sends (read back from a test
// page in its browser window), the day bars and prices it fetches for its page, the title
// strip's more command and the layout of the browser window.
#include "app/js_frame_support.h"

#include "app/PlexarView.h"
#include "cefclient/CefEngine.h"
#include "cefclient/ClientHandler.h"
#include "cefclient/WndCef.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigRecords.h"
#include "ctrlpack/SkinManager.h"
#include "ctrlpack/TabSplitWnd.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/panels/IoViewNews.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// SHA-1 of "ORG7" and of "X1" in lower-case hexadecimal.
const char kOrg7Sha1[] = "7cbb9e733642da19af2b45ebf79bdbcf070cc619";
const char kX1Sha1[] = "bb4e247a20875831e391889af95f7f5e4e6e0619";

// The session's authentication client as the news pages see it: an organisation and a web code.
class NewsAuth : public CAuthClientHolder {
public:
    CLoginUser user;
    CString webCode = L"W42";
    bool IsLoaded() const override { return true; }
    CString GetFailText() const override { return CString(); }
    CLoginUser* GetUser() const override { return const_cast<CLoginUser*>(&user); }
    BOOL Login(const CString&, const CString&) override { return FALSE; }
    void Logout() override {}
    void OnTimerTick() override {}
    bool CheckAuthorization() override { return true; }
    CString GetWebCode() const override { return webCode; }
};

// The page view of the view's browser window: counts reloads and what it loads.
struct NewsEnginePage : ICefPage {
    int id = 0;
    int reloads = 0;
    ICefPageClient* client = nullptr;
    QWidget* Widget() override { return nullptr; }
    void Load(const QString&) override {}
    void Reload() override { ++reloads; }
    bool IsLoading() const override { return false; }
    void SetBackColor(int, int, int) override {}
    int GetId() const override { return id; }
    std::string GetUrl() const override { return "https://svc.example.com/news"; }
    void ExecuteJavaScript(const std::string&) override {}
    void SetClient(ICefPageClient* c) override
    {
        client = c;
        if (c)
            c->OnPageCreated(id);
    }
};

// The view with the more command's dialog and the desktop recorded.
class RecordingNews : public CIoViewNews {
public:
    std::vector<std::string> opened;
    bool OpenInShell(const CString& u) override
    {
        opened.push_back("shell:" + U8(u));
        return true;
    }
    void OpenMoreDialog(const CString& t, const CString& u, int w, int h) override
    {
        opened.push_back("dialog:" + U8(t) + "|" + U8(u) + "|" + std::to_string(w) + "x" + std::to_string(h));
    }
    bool BaseOpenInShell(const CString& u) { return CIoViewNews::OpenInShell(u); }
};

struct NewsView : JsFixture {
    void SetUp() override
    {
        JsFixture::SetUp();
        if (HasFatalFailure())
            return;
        pagePane = apptest::OpenBlankPage(frame);
        ASSERT_NE(pagePane, nullptr);
        host = pagePane->GetFirstPlexarView();
        ASSERT_NE(host, nullptr);
        const wchar_t* const kUrls[][2] = {
            {L"newsInfo", L"https://svc.example.com/info?app=vexa"},
            {L"webnewsbranch", L"https://svc.example.com/branch"},
            {L"stocknews", L"https://svc.example.com/stock"},
            {L"quantifytrader", L"https://svc.example.com/quant"},
            {L"videoLive", L"https://live.example.net/video"},
            {L"textLive", L"https://svc.example.com/text"},
            {L"portalHome", L"https://portal.example.org/"},
        };
        for (const auto& u : kUrls)
            CUrlConfig::Instance()->SetUrl(u[0], u[1]);
        auth.user.m_StrOrgCode = L"ORG7";
        doc = app.m_pDocument;
        oldAuth = doc->m_pAuthClient;
        doc->m_pAuthClient = &auth;
    }
    void TearDown() override
    {
        if (host)
            host->GetIoViewManager().DeleteAllIoViews();
        platform::test::Pump();
        if (doc)
            doc->m_pAuthClient = oldAuth;
        app.m_bGuestLogin = 0;
        CUrlConfig::Instance()->Reload();
        JsFixture::TearDown();
    }

    // A new view in the page, made the active one and given the element.
    template <class T = RecordingNews>
    T* Open(const std::string& xml)
    {
        auto* view = new T;
        CIoViewManager& manager = host->GetIoViewManager();
        manager.DeleteAllIoViews();
        EXPECT_TRUE(manager.AddIoView(view));
        manager.SetCurTab(0);
        manager.ShowCurTabIoView();
        platform::test::Pump();
        TiXmlDocument xmlDoc;
        xmlDoc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        EXPECT_TRUE(view->FromXml(xmlDoc.RootElement())) << xml;
        return view;
    }

    // A page in the view's browser window: the program's calls to it are read back.
    int AttachPage(CIoViewNews* view)
    {
        newsPage.url = L"https://svc.example.com/news";
        const int id = CJsBridgeRegistry::Instance()->RegisterPage(view->GetWndCef().GetSafeHwnd(), &newsPage);
        engine.id = id;
        view->GetWndCef().GetClientHandler()->AttachBrowser(&engine);
        EXPECT_EQ(view->GetWndCef().GetBrowserId(), id);
        return id;
    }

    std::vector<std::string> NativeNames() const
    {
        std::vector<std::string> r;
        for (const auto& c : newsPage.calls)
            if (c.first == "executeJS")
                r.push_back(c.second["payload"]["name"].asString());
        return r;
    }

    CMPIChildFrame* pagePane = nullptr;
    CPlexarView* host = nullptr;
    CPlexarDoc* doc = nullptr;
    CAuthClientHolder* oldAuth = nullptr;
    NewsAuth auth;
    Page newsPage;
    NewsEnginePage engine;
};

std::string Element(const std::string& attrs)
{
    return "<IoView IoViewType=\"IoViewNews\" " + attrs + "></IoView>";
}

// Every page kind's address: the common query with the organisation code hashed (plain for the
// quantitative trader), the web code, and nothing of the user for a host outside the service.
TEST_F(NewsView, EachPageKindShowsItsAddress)
{
    const std::string org = std::string("orgcode=") + kOrg7Sha1;
    CMerch* merch = Find(L"000001");
    ASSERT_NE(merch, nullptr);
    const std::string stockQuery = "market=" + std::to_string(merch->GetMarketId()) +
                                   "&stockCode=000001&stockName=" + UrlParser::Encode(U8(merch->m_MerchInfo.m_StrMerchCnName));
    const struct {
        const char* attrs;
        std::string expected;
    } kCases[] = {
        {"IsWebNews=\"0\" CustomUrl=\"https://web.example.com/a?x=1&amp;y=2\"", "https://web.example.com/a?x=1&y=2"},
        {"IsWebNews=\"1\"", "https://svc.example.com/info?app=vexa&" + org + "&webcode=W42"},
        {"IsWebNews=\"9\"", "https://svc.example.com/info?app=vexa&" + org + "&webcode=W42"},
        {"IsWebNews=\"2\"", "https://live.example.net/video"},  // no name, no password elsewhere
        {"IsWebNews=\"4\"", "https://svc.example.com/text"},
        {"IsWebNews=\"5\"", "https://svc.example.com/text?room=1&type=big"},
        {"IsWebNews=\"6\"",
         "https://svc.example.com/stock?" + org + "&webcode=W42&market=1&stockCode=600000&stockName=" +
             UrlParser::Encode("浦发银行")},
        {"IsWebNews=\"6\" MerchCode=\"000001\" MakretId=\"1000\"",
         "https://svc.example.com/stock?" + org + "&webcode=W42&" + stockQuery},
        {"IsWebNews=\"7\"", "https://svc.example.com/PCtgweb/newslist/index.html?app=vexa&" + org + "&webcode=W42"},
        {"IsWebNews=\"8\"", "https://svc.example.com/quant?orgcode=ORG7&webcode=W42"},
        {"IsWebNews=\"10\" TreeId=\"88\"", "https://svc.example.com/branch?" + org + "&webcode=W42&treeID=88"},
        {"IsWebNews=\"42\" CustomUrl=\"https://web.example.com/b\"", "https://web.example.com/b"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.attrs);
        CIoViewNews* view = Open(Element(c.attrs));
        EXPECT_EQ(U8(view->GetUrl()), c.expected);
        EXPECT_EQ(U8(view->GetWndCef().GetUrl()), c.expected);  // the offline session adds nothing
    }
    // Without an address the configured portal: the page name is kept, its address shown.
    CIoViewNews* home = Open(Element("IsWebNews=\"0\""));
    EXPECT_EQ(U8(home->GetUrl()), "alias://portalHome");
    EXPECT_EQ(U8(home->GetWndCef().GetUrl()), "https://portal.example.org/");
    EXPECT_NE(U8(home->ToXml()).find("CustomUrl=\"alias://portalHome\""), std::string::npos);
}

// The organisation code a configured address carries stays (hashed for every kind but the
// quantitative trader); the web code is added only where none is; an unknown code adds nothing.
TEST_F(NewsView, CommonQueryKeepsWhatTheAddressCarries)
{
    const struct {
        const wchar_t* query;
        bool hash;
        const wchar_t* webCode;
        const wchar_t* org;
        std::string expected;
    } kCases[] = {
        {L"orgcode=X1", true, L"W42", L"ORG7", std::string("orgcode=") + kX1Sha1 + "&webcode=W42"},
        {L"orgcode=X1", false, L"W42", L"ORG7", "orgcode=X1&webcode=W42"},
        {L"webcode=MINE&a=1", true, L"W42", L"ORG7", std::string("webcode=MINE&a=1&orgcode=") + kOrg7Sha1},
        {L"a=1", true, L"", L"", "a=1"},
        {L"", false, L"W42", L"", "webcode=W42"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(U8(c.query));
        auth.webCode = c.webCode;
        auth.user.m_StrOrgCode = c.org;
        EXPECT_EQ(U8(CIoViewNews::AddCommonQuery(c.query, c.hash)), c.expected);
    }
    // The news centre's address carries the same.
    CUrlConfig::Instance()->SetUrl(L"newsInfo", L"https://svc.example.com/info?orgcode=X1");
    auth.webCode = L"W42";
    EXPECT_EQ(U8(CIoViewNews::BuildNewsInfoUrl(L"treeid=3")),
              std::string("https://svc.example.com/info?orgcode=") + kX1Sha1 + "&webcode=W42&treeid=3");
}

// The user's name goes only to the service's own pages: "username" there, "uname" of the live
// room there and only after a login that is not a guest's; a password never.
TEST_F(NewsView, TheUserGoesOnlyToTheServiceHosts)
{
    const CString user = center->GetUserName();
    ASSERT_FALSE(user.IsEmpty());
    const struct {
        const wchar_t* url;
        std::string expected;
    } kNames[] = {
        {L"https://svc.example.com/p?username=x&b=1", "https://svc.example.com/p?username=" + U8(user) + "&b=1"},
        {L"https://svc.example.com/p?username=&b=1", "https://svc.example.com/p?username=&b=1"},
        {L"https://other.example.net/p?username=x", "https://other.example.net/p?username=x"},
        {L"http://svc.example.com:8080/p?username=x", "http://svc.example.com:8080/p?username=" + U8(user)},
    };
    for (const auto& c : kNames) {
        SCOPED_TRACE(U8(c.url));
        EXPECT_EQ(U8(CIoViewNews::FillUserName(c.url, user)), c.expected);
        // A custom page of the element gets the same.
        std::string escaped;
        for (char ch : U8(c.url))
            escaped += ch == '&' ? std::string("&amp;") : std::string(1, ch);
        CIoViewNews* view = Open(Element("CustomUrl=\"" + escaped + "\""));
        EXPECT_EQ(U8(view->GetUrl()), c.expected);
    }

    CUrlConfig::Instance()->SetUrl(L"videoLive", L"https://svc.example.com/video");
    for (int guest : {0, 1}) {
        SCOPED_TRACE(guest);
        app.m_bGuestLogin = guest;
        const std::string url = U8(Open(Element("IsWebNews=\"2\""))->GetUrl());
        EXPECT_EQ(url, guest ? "https://svc.example.com/video" : "https://svc.example.com/video?uname=" + U8(user));
        EXPECT_EQ(url.find("pwd"), std::string::npos);
    }
}

// Logged in, the browser window adds the session to each page kind's address: the user id and
// token only for the service hosts.
TEST_F(NewsView, TheSessionTokenGoesOnlyToTheServiceHosts)
{
    CWndCef::T_PageSession session;
    session.bLoggedIn = true;
    session.iUserId = 77;
    session.StrAccessToken = L"tok";
    const struct {
        const char* attrs;
        bool token;
    } kCases[] = {
        {"IsWebNews=\"1\"", true},
        {"IsWebNews=\"8\"", true},
        {"IsWebNews=\"2\"", false},  // the live room of another host
        {"CustomUrl=\"https://other.example.net/x\"", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.attrs);
        const std::string url = U8(CWndCef::BuildPageUrl(Open(Element(c.attrs))->GetUrl(), session));
        EXPECT_NE(url.find("theme="), std::string::npos) << url;
        EXPECT_EQ(url.find("uid=77") != std::string::npos, c.token) << url;
        EXPECT_EQ(url.find("access_token=tok") != std::string::npos, c.token) << url;
        EXPECT_EQ(url.find("pwd"), std::string::npos) << url;
    }
}

// The element as written: the attributes in their order, every text escaped by the XML
// library; read back into a new view it gives the same view, the addresses with their plain "&".
TEST_F(NewsView, TheElementRoundTripsHostileTexts)
{
    const std::string xml = Element(
        "IsWebNews=\"0\" CustomUrl=\"https://web.example.com/c?a=1&amp;b=&quot;2&quot;\" "
        "MoreUrl=\"https://svc.example.com/more?x=1&amp;y=2\" TreeId=\"7&lt;8\" ShowBtnName=\"a&quot;&amp;&lt;b\" "
        "NameBkClr=\"" + U8(ColorRefToStr(0x112233)) + "\" NameTextClr=\"" + U8(ColorRefToStr(0x445566)) + "\" "
        "MoreShowType=\"2\" AutoRefresh=\"30\" TABNAME=\"新&amp;闻\" TABTRADNAME=\"新聞\"");
    CIoViewNews* view = Open(xml);
    EXPECT_EQ(U8(view->GetTitleText()), "a\"&<b");
    EXPECT_EQ(U8(view->GetMoreUrl()), "https://svc.example.com/more?x=1&y=2");
    EXPECT_EQ(U8(view->GetUrl()), "https://web.example.com/c?a=1&b=\"2\"");
    EXPECT_EQ(view->GetAutoRefresh(), 30);

    const std::string written = U8(view->ToXml());
    const std::string expected =
        "<IoView IoViewType=\"IoViewNews\" LocationUrl=\"\" CustomUrl='https://web.example.com/c?a=1&amp;b=&quot;2&quot;' "
        "MoreUrl=\"https://svc.example.com/more?x=1&amp;y=2\" TreeId=\"7&lt;8\" ShowBtnName='a&quot;&amp;&lt;b' "
        "NameBkClr=\"" + U8(ColorRefToStr(0x112233)) + "\" NameTextClr=\"" + U8(ColorRefToStr(0x445566)) + "\" "
        "TABNAME=\"新&amp;闻\" TABTRADNAME=\"新聞\" MoreShowType=\"2\" IsWebNews=\"0\">\n</IoView>\n";
    EXPECT_EQ(written, expected);
    // Saved twice, the same text: the view kept its plain addresses.
    EXPECT_EQ(U8(view->ToXml()), expected);

    CIoViewNews* back = Open(written);
    EXPECT_EQ(U8(back->GetTitleText()), "a\"&<b");
    EXPECT_EQ(U8(back->GetMoreUrl()), "https://svc.example.com/more?x=1&y=2");
    EXPECT_EQ(U8(back->GetTreeId()), "7<8");
    EXPECT_EQ(U8(back->GetUrl()), "https://web.example.com/c?a=1&b=\"2\"");
    EXPECT_EQ(back->GetNameBkColor(), COLORREF(0x112233));
    EXPECT_EQ(back->GetNameTextColor(), COLORREF(0x445566));
    EXPECT_EQ(back->GetMoreShowType(), 2);
    EXPECT_EQ(back->GetPageKind(), 0);
    EXPECT_EQ(back->GetAutoRefresh(), -1);  // not written
    EXPECT_EQ(back->GetMerchXml(), nullptr);
    EXPECT_EQ(U8(back->m_StrTabName), "新&闻");
    EXPECT_EQ(U8(back->ToXml()), expected);

    // Another kind writes no custom address.
    const std::string stock = U8(Open(Element("IsWebNews=\"6\""))->ToXml());
    EXPECT_NE(stock.find("CustomUrl=\"\""), std::string::npos) << stock;
    EXPECT_NE(stock.find("IsWebNews=\"6\""), std::string::npos) << stock;
}

// An element of another kind is refused and the view keeps what it had.
TEST_F(NewsView, AnotherElementIsRefused)
{
    CIoViewNews* view = Open(Element("ShowBtnName=\"keep\" MoreShowType=\"1\""));
    const char* const kRefused[] = {
        "<IoView ShowBtnName=\"x\" MoreShowType=\"2\"></IoView>",
        "<IoView IoViewType=\"IoViewReport\" ShowBtnName=\"x\"></IoView>",
        "<IoView IoViewType=\"ioviewnews\" ShowBtnName=\"x\"></IoView>",
        "<Other IoViewType=\"IoViewNews\" ShowBtnName=\"x\"></Other>",
    };
    for (const char* xml : kRefused) {
        SCOPED_TRACE(xml);
        TiXmlDocument d;
        d.Parse(xml);
        EXPECT_FALSE(view->FromXml(d.RootElement()));
        EXPECT_EQ(U8(view->GetTitleText()), "keep");
        EXPECT_EQ(view->GetMoreShowType(), 1);
    }
    EXPECT_FALSE(view->FromXml(nullptr));
    EXPECT_NE(U8(view->GetDefaultXML()).find("IoViewType=\"IoViewNews\" MerchCode=\"\" MakretId=\"-1\""),
              std::string::npos);
}

// The page is told the program's style on the skin and language notices 0 to 2 (once each),
// asked to refresh and reloaded on a data request, only asked to refresh once it says it is
// mounted, and reloaded by the automatic refresh.
TEST_F(NewsView, ThePageCallsAndTheirJson)
{
    CIoViewNews* view = Open(Element("CustomUrl=\"https://svc.example.com/news\" AutoRefresh=\"60\""));
    const int id = AttachPage(view);
    Json::Value style;
    ASSERT_TRUE(Json::Reader().parse(BuildWebStyleJson(), style));

    const struct {
        int code;
        bool pushed;
    } kSkin[] = {{0, true}, {1, true}, {2, true}, {3, false}, {-1, false}};
    for (const auto& c : kSkin) {
        SCOPED_TRACE(c.code);
        newsPage.calls.clear();
        view->SkinNotifyUpdate(E_SkinFaceUpdate(c.code));
        const auto sent = newsPage.Native("updateUserConfig");
        ASSERT_EQ(sent.size(), c.pushed ? 1u : 0u);
        if (c.pushed) {
            EXPECT_EQ(sent[0], style);
        }
    }
    newsPage.calls.clear();
    EXPECT_TRUE(view->UiNotifyUpdate());
    ASSERT_EQ(newsPage.Native("updateUserConfig").size(), 1u);

    newsPage.calls.clear();
    view->RequestViewData();
    EXPECT_EQ(NativeNames(), std::vector<std::string>{"RefreshWeb"});
    EXPECT_TRUE(newsPage.Native("RefreshWeb")[0].isNull());
    EXPECT_EQ(engine.reloads, 1);

    // The page says it is mounted: asked to refresh, not reloaded (it would say so again).
    newsPage.calls.clear();
    Send("H5Mounted", "null", id);
    platform::test::Pump();
    EXPECT_EQ(NativeNames(), std::vector<std::string>{"RefreshWeb"});
    EXPECT_EQ(engine.reloads, 1);

    // A tick of the automatic refresh reloads the page as it is.
    ::SendMessageW(view->GetSafeHwnd(), WM_TIMER, CIoViewNews::kTimerAutoRefresh, 0);
    EXPECT_EQ(engine.reloads, 2);
}

// Day bars and prices for a page of the active view: asked by the view, answered to the page
// through the frame; an answer to an older request is ignored; the view attends the kind of
// its last request only.
TEST_F(NewsView, TheActiveViewFetchesForItsPage)
{
    CIoViewNews* view = Open(Element("CustomUrl=\"https://svc.example.com/news\""));
    const int id = AttachPage(view);
    EXPECT_TRUE(view->IsAttendCommType(ECTRespMerchKLine));
    EXPECT_FALSE(view->IsAttendCommType(ECTRespRealtimePrice));

    CMerch* first = Find(L"600000");
    CMerch* second = Find(L"000001");
    ASSERT_TRUE(first && second);
    // Pushes (id -1) before any request answer no page: the program's every page would get them.
    CArray<CMerch*, CMerch*> pushed;
    pushed.Add(first);
    view->OnRealtimePriceGroup(first, -1, pushed);
    CMmiRespMerchKLine bars;
    view->OnDataRespMerchKLine(-1, &bars);
    EXPECT_TRUE(page.calls.empty());
    EXPECT_TRUE(newsPage.calls.empty());
    ASSERT_TRUE(view->RequestHistoryKLine(first->GetKey(), 3, id));
    const int older = view->GetPendingRequestId();
    ASSERT_TRUE(view->RequestHistoryKLine(second->GetKey(), 0, id));
    EXPECT_NE(view->GetPendingRequestId(), older);
    ASSERT_TRUE(PumpUntil([&] { return !newsPage.Native("MerchsHistoryKLine").empty(); }));
    platform::test::Pump();
    EXPECT_EQ(newsPage.Native("MerchsHistoryKLine").size(), 1u);  // the older answer was dropped

    // The page's own call goes through the view too.
    newsPage.calls.clear();
    Send("MerchsHistoryKLine", R"({"code":"600000","count":2})", id);
    ASSERT_TRUE(PumpUntil([&] { return !newsPage.Native("MerchsHistoryKLine").empty(); }));

    newsPage.calls.clear();
    const int before = view->GetPendingRequestId();
    Send("MerchRealtimeprice", R"({"Merchs":[{"code":"600000"},{"code":"000001"}],"sortFiled":"code","order":"asce"})", id);
    EXPECT_NE(view->GetPendingRequestId(), before);
    EXPECT_TRUE(view->IsAttendCommType(ECTRespRealtimePrice));
    EXPECT_FALSE(view->IsAttendCommType(ECTRespMerchKLine));
    ASSERT_TRUE(PumpUntil([&] { return !newsPage.Native("MerchRealtimeprice").empty(); }));
    const Json::Value answer = newsPage.Native("MerchRealtimeprice").front();
    EXPECT_FALSE(answer.isNull()) << answer.toStyledString();

    // A page the active view does not host is the frame's alone.
    const int pending = view->GetPendingRequestId();
    Send("MerchRealtimeprice", R"({"Merchs":[{"code":"600000"}]})");
    EXPECT_EQ(view->GetPendingRequestId(), pending);
}

// The stock news follows the view's merchandise; other kinds keep their page.
TEST_F(NewsView, StockNewsFollowsTheMerchandise)
{
    CIoViewNews* view = Open(Element("IsWebNews=\"6\""));
    EXPECT_NE(U8(view->GetUrl()).find("stockCode=600000"), std::string::npos);
    CMerch* other = Find(L"000001");
    ASSERT_NE(other, nullptr);
    view->OnVDataMerchChanged(other->GetMarketId(), other->GetCode(), other);
    EXPECT_EQ(view->GetMerchXml(), other);
    EXPECT_NE(U8(view->GetUrl()).find("stockCode=000001"), std::string::npos) << U8(view->GetUrl());
    EXPECT_EQ(view->GetWndCef().GetUrl(), view->GetUrl());
    const CString now = view->GetUrl();
    view->OnVDataMerchChanged(other->GetMarketId(), other->GetCode(), other);
    EXPECT_EQ(view->GetUrl(), now);

    CIoViewNews* info = Open(Element("IsWebNews=\"1\""));
    const CString infoUrl = info->GetUrl();
    info->OnVDataMerchChanged(other->GetMarketId(), other->GetCode(), other);
    EXPECT_EQ(info->GetMerchXml(), other);
    EXPECT_EQ(info->GetUrl(), infoUrl);
}

// The element decides the merchandise, and only the element marks the address as configured.
TEST_F(NewsView, AnElementWithoutACodeLeavesNoMerchandiseAndNavigatingSetsNoAddressMark)
{
    CIoViewNews* view = Open(Element("CustomUrl=\"\" IsWebNews=\"0\""));
    EXPECT_FALSE(view->IsPageUrlSet());
    view->NavigateTo(L"https://svc.example.com/b", FALSE);
    EXPECT_EQ(U8(view->GetUrl()), "https://svc.example.com/b");
    EXPECT_FALSE(view->IsPageUrlSet()) << "set by the element alone";

    CMerch* other = Find(L"000001");
    ASSERT_NE(other, nullptr);
    view->OnVDataMerchChanged(other->GetMarketId(), other->GetCode(), other);
    ASSERT_EQ(view->GetMerchXml(), other);
    TiXmlDocument Doc;
    Doc.Parse(Element("IsWebNews=\"1\"").c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(view->FromXml(Doc.RootElement()));
    EXPECT_EQ(view->GetMerchXml(), nullptr) << "an element without MerchCode";
}

// The same address again is shown only when forced; an empty one never.
TEST_F(NewsView, NavigateToSendsANewAddressOrAForcedOne)
{
    CIoViewNews* view = Open(Element("CustomUrl=\"https://svc.example.com/a\""));
    AttachPage(view);
    const struct {
        const wchar_t* url;
        BOOL force;
        const char* shown;
    } kCases[] = {
        {L"https://svc.example.com/b", FALSE, "https://svc.example.com/b"},
        {L"", TRUE, "https://svc.example.com/b"},
        {L"https://svc.example.com/b", TRUE, "https://svc.example.com/b"},
        {L"https://svc.example.com/c?a=1&b=2", FALSE, "https://svc.example.com/c?a=1&b=2"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(U8(c.url));
        view->NavigateTo(c.url, c.force);
        EXPECT_EQ(U8(view->GetUrl()), c.shown);
        EXPECT_EQ(U8(view->GetWndCef().GetUrl()), c.shown);
    }
}

// The more button opens the more address by the more mode: the news view of the active page
// (also for unknown modes), the web dialog (its configured caption and size; the desktop when a
// size is 0) or the desktop's browser; nothing without an address.
TEST_F(NewsView, TheMoreCommandByMode)
{
    const struct {
        int mode;
        const char* title;
        const char* more;
        std::vector<std::string> opened;
        bool navigated;
    } kCases[] = {
        {0, "要闻", "https://svc.example.com/more?a=1&b=2", {}, true},
        {5, "要闻", "https://svc.example.com/more?a=1&b=2", {}, true},
        {1, "要闻", "https://svc.example.com/more?a=1&b=2", {"dialog:要闻|https://svc.example.com/more?a=1&b=2|1024x700"}, false},
        {2, "要闻", "https://svc.example.com/more", {"shell:https://svc.example.com/more"}, false},
        {2, "要闻", "", {}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mode);
        std::string more = c.more, escaped;
        for (char ch : more)
            escaped += ch == '&' ? std::string("&amp;") : std::string(1, ch);
        auto* view = Open(Element("CustomUrl=\"https://svc.example.com/start\" ShowBtnName=\"" + std::string(c.title) +
                                  "\" MoreShowType=\"" + std::to_string(c.mode) + "\" MoreUrl=\"" + escaped + "\""));
        ASSERT_EQ(view->GetTitleHeight(), int(CIoViewNews::kTitleHeight));
        // A click on "更多>>": pressed and released inside the button.
        CRect rc;
        view->GetMoreButton().GetRect(rc);
        const LPARAM at = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
        ::SendMessageW(view->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(view->GetSafeHwnd(), WM_LBUTTONUP, 0, at);
        EXPECT_EQ(view->opened, c.opened);
        EXPECT_EQ(U8(view->GetUrl()), c.navigated ? more : std::string("https://svc.example.com/start"));
    }
}

// Mode 1 takes the window-size entry named like the title: its caption and size, or the desktop
// when a size is 0; the desktop takes web addresses only.
TEST_F(NewsView, TheMoreDialogTakesTheConfiguredSize)
{
    const fs::path home = apptest::MakeTestHome("newsview");
    std::ofstream(home / "config" / "SysConfig.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"SysConfig\">\n"
           "<WndSize><Wnd ID=\"日历\" title=\"财经日历\" width=\"900\" height=\"600\"/>"
           "<Wnd ID=\"直播\" title=\"直播间\" width=\"0\" height=\"600\"/></WndSize>\n</XMLDATA>\n";
    CConfigManager::Instance()->SetSysConfigPath(CString((home / "config" / "SysConfig.xml").c_str()));
    ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
    const struct {
        const char* title;
        std::string opened;
    } kCases[] = {
        {"日历", "dialog:财经日历|https://svc.example.com/m|900x600"},
        {"直播", "shell:https://svc.example.com/m"},
        {"日历 ", "dialog:日历 |https://svc.example.com/m|1024x700"},  // compared exactly
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.title);
        auto* view = Open(Element(std::string("ShowBtnName=\"") + c.title +
                                  "\" MoreShowType=\"1\" MoreUrl=\"https://svc.example.com/m\""));
        EXPECT_TRUE(view->RunMoreCommand());
        EXPECT_EQ(view->opened, std::vector<std::string>{c.opened});
    }
    CConfigManager::Instance()->SetSysConfigPath(CString());
    CConfigManager::Instance()->LoadSysConfig();
    std::error_code ignored;
    fs::remove_all(home, ignored);

    auto* view = Open(Element(""));
    for (const wchar_t* url : {L"file:///etc/passwd", L"javascript:alert(1)", L"ftp://svc.example.com/x"}) {
        EXPECT_FALSE(view->BaseOpenInShell(url)) << U8(url);
    }
}

// The advertising link is the authentication link named by the top-right advertisement of
// the interface language; its page lies 18 pixels beyond the view's edges.
TEST_F(NewsView, TheAdvertisingLinkIsTheConfiguredAuthenticationLink)
{
    const fs::path home = apptest::MakeTestHome("newsadv");
    std::ofstream(home / "config" / "SysConfig.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"SysConfig\">\n"
           "<AdvsCodeSimple TopRightAdvs=\"TopAd\"/><AdvsCodeTraditional TopRightAdvs=\"TopAdHk\"/>\n</XMLDATA>\n";
    CConfigManager::Instance()->SetSysConfigPath(CString((home / "config" / "SysConfig.xml").c_str()));
    ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
    CConfigManager::Instance()->SetAuthLinkSource([] {
        T_AuthLink other, top;
        other.m_StrName = L"Other";
        other.m_StrUrl1 = L"https://ads.example.com/other";
        top.m_StrName = L"topad";  // names compared without regard to case
        top.m_StrUrl1 = L"https://ads.example.com/top";
        top.m_StrUrl2 = L"https://ads.example.com/second";
        return std::vector<T_AuthLink>{other, top};
    });
    CIoViewNews* view = Open(Element("IsWebNews=\"3\""));
    EXPECT_EQ(U8(view->GetUrl()), "https://ads.example.com/top");
    CRect client, browser;
    view->GetClientRect(&client);
    view->GetWndCef().GetWindowRect(&browser);
    view->ScreenToClient(&browser);
    EXPECT_EQ(browser, CRect(0, 0, client.right + 18, client.bottom + 18));
    EXPECT_TRUE(view->GetWndCef().IsWindowVisible());
    CConfigManager::Instance()->SetAuthLinkSource(nullptr);
    CConfigManager::Instance()->SetSysConfigPath(CString());
    CConfigManager::Instance()->LoadSysConfig();
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

// The browser window below the title strip, over the whole view without one, and larger than
// the view for the advertising link (its scroll bars outside); no address: the view says so.
TEST_F(NewsView, TheBrowserWindowsPlace)
{
    const struct {
        const char* attrs;
        CRect place;  // relative to the view's client area of w x h
        bool shown;
    } kCases[] = {
        {"ShowBtnName=\"要闻\" CustomUrl=\"https://svc.example.com/a\"", CRect(0, 25, 0, 0), true},
        {"CustomUrl=\"https://svc.example.com/a\"", CRect(0, 0, 0, 0), true},
        {"IsWebNews=\"3\"", CRect(0, 0, 18, 18), false},  // no advertising link configured
        {"IsWebNews=\"0\" CustomUrl=\"alias://unconfigured\"", CRect(0, 0, 0, 0), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.attrs);
        CIoViewNews* view = Open(Element(c.attrs));
        CRect client, browser;
        view->GetClientRect(&client);
        ASSERT_GT(client.Width(), 100);
        view->GetWndCef().GetWindowRect(&browser);
        view->ScreenToClient(&browser);
        EXPECT_EQ(browser, CRect(c.place.left, c.place.top, client.right + c.place.right, client.bottom + c.place.bottom));
        EXPECT_EQ(view->GetWndCef().IsWindowVisible() != FALSE, c.shown);
    }
}

// On a page of tabs the news view found for the active page is the one of the tab shown.
TEST_F(NewsView, TheNewsViewOfTheActivePageIsThatOfTheTabShown)
{
    CMPIChildFrame* tabbed = CMPIDocTemplate::CreateMPIChildFrame(app.m_pDocTemplate, 128);
    ASSERT_NE(tabbed, nullptr);
    auto tab = [](const char* group, const char* url) {
        return std::string("<TabItem Name=\"t") + group + "\" GroupId=\"" + group +
               "\"><PlexarView><IoViewManager><IoView IoViewType=\"IoViewNews\" CustomUrl=\"" + url +
               "\"></IoView></IoViewManager></PlexarView></TabItem>";
    };
    TiXmlDocument d;
    d.Parse(("<ChildFrame GroupId=\"1\" showCmd=\"1\"><TabSplitWnd Current=\"0\">" + tab("1", "https://svc.example.com/a") +
             tab("2", "https://svc.example.com/b") + "</TabSplitWnd></ChildFrame>").c_str());
    ASSERT_TRUE(tabbed->FromXml(d.RootElement()));
    frame->MDIActivate(tabbed);
    platform::test::Pump();
    auto* tabs = dynamic_cast<CTabSplitWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(tabbed->m_hWnd, AFX_IDW_PANE_FIRST)));
    ASSERT_NE(tabs, nullptr);
    for (int page : {1, 0, 1}) {
        SCOPED_TRACE(page);
        tabs->SetPage(page);
        platform::test::Pump();
        CIoViewNews* news = frame->FindNewsView(TRUE);
        ASSERT_EQ(frame->MDIGetActive(), tabbed);
        ASSERT_NE(news, nullptr);
        EXPECT_EQ(U8(news->GetUrl()), page ? "https://svc.example.com/b" : "https://svc.example.com/a");
    }
    tabbed->DestroyWindow();
    platform::test::Pump();
}

// 新闻资讯 and 网页 open a news view in the active pane, as its current tab; without an
// address configured it says so rather than stay blank.
TEST_F(NewsView, TheViewCommandsOpenANewsViewInTheActivePane)
{
    CUrlConfig::Instance()->SetUrl(L"portalHome", L"");
    for (UINT command : {33356u, 33413u}) {
        SCOPED_TRACE(command);
        host->GetIoViewManager().DeleteAllIoViews();
        frame->SendMessage(WM_COMMAND, command);
        platform::test::Pump();
        CIoViewManager& manager = host->GetIoViewManager();
        auto* news = dynamic_cast<CIoViewNews*>(manager.GetIoView(manager.GetCurTab()));
        ASSERT_NE(news, nullptr);
        EXPECT_EQ(frame->FindNewsView(TRUE), news);
        EXPECT_EQ(news->GetPageKind(), 0);
        EXPECT_FALSE(news->GetWndCef().IsWindowVisible());  // the view's notice in its place
    }
}

// F7 is the view's key (the frame zooms its page); other keys are not.
TEST_F(NewsView, F7IsTheViewsKey)
{
    CIoViewNews* view = Open(Element("CustomUrl=\"https://svc.example.com/a\""));
    for (UINT key : {UINT('A'), UINT(VK_F6), UINT(VK_RETURN)})
        EXPECT_FALSE(view->TestKeyDown(key, 1, 0)) << key;
    EXPECT_TRUE(view->TestKeyDown(VK_F7, 1, 0));
}

}  // namespace
