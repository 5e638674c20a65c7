// A broker page asks for a trade program through the web bridge: only a page of the trade
// service's own host reaches the trade download page; pages of the program's other service
// hosts and of any other site reach nothing.
#include "app/js_frame_support.h"
#include "commonlib/UrlParser.h"
#include "dialog/statistics/trade/DlgTradeDownload.h"

namespace {

TEST_F(JsFixture, TradeProgramsAreAskedForOnlyByTheTradeServicesPages)
{
    CConfigManager::Instance()->SetTrustedPageHosts({L"svc.example.com", L"trade.example.com"});
    CUrlConfig::Instance()->SetUrl(L"tradeSet", L"https://trade.example.com/h5/brokers.html");
    struct Case {
        const char* name;
        const wchar_t* page;
        bool reaches;
    } cases[] = {
        {"the trade service's broker page", L"https://trade.example.com/h5/brokers.html?uid=7", true},
        {"another page of the trade service's host", L"https://trade.example.com/other.html", true},
        {"a page of the program's other service host", L"https://svc.example.com/h5/index.html", false},
        {"a page of another site", L"https://ads.example.net/trade.html", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgTradeDownload dlg(frame);
        ASSERT_TRUE(dlg.Create(CDlgTradeDownload::IDD, frame));
        CWnd pageWnd;
        ASSERT_TRUE(pageWnd.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &dlg, 1));
        Page hosted;
        hosted.url = c.page;
        const int id = CJsBridgeRegistry::Instance()->RegisterPage(pageWnd.GetSafeHwnd(), &hosted);
        const std::string request = R"({"StrBrokerName":"券商","StrShortcut":"HAZQ","StrUrl":"h.zip"})";
        frame->log.clear();
        CJsBridgeRegistry::Instance()->DispatchCommand(
            R"({"id":"d","payload":{"command":"msg","content":"TradeAppDownload","params":)" + request + "}}", id);
        platform::test::Pump();
        EXPECT_EQ(dlg.GetLastRequest().empty(), !c.reaches);
        if (!c.reaches)
            EXPECT_FALSE(frame->log.empty()) << "a refused request is logged";
        CJsBridgeRegistry::Instance()->UnregisterPage(&hosted);
        pageWnd.DestroyWindow();
        dlg.DestroyWindow();
    }
    CUrlConfig::Instance()->SetUrl(L"tradeSet", L"");
}

}  // namespace
