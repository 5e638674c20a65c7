// The web dialogs' page calls on a real display (Xvfb, the tests' local HTTP server): the
// page hands every call it gets back to the server, which keeps its JSON. The F10 dialog
// tells its page each merchandise it is given and the style on a skin change; the general
// web dialog tells its page the style on a skin change and on a language change only.
#include "app/AppServices.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/news/DlgNewCommentIE.h"
#include "dialog/news/DlgWebF10.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"

#include "afx.h"
#include "platform_test.h"
#include "platform_test_http.h"

#include "cefclient/display_support.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using cefdisplay::PumpUntil;

// Once the page's script has run, a text given to window.executeJS is posted unchanged to /called
// on the server the page came from. The post is asynchronous, so a call shows up in the log some
// time after the program made it; the tests therefore pump and poll instead of checking at once.
const char kRecordingPage[] = R"(<!doctype html><html><head><meta charset="utf-8"><title>calls</title></head>
<body style="margin:0;background:#223344"><script>
window.executeJS = function (text) {
  var x = new XMLHttpRequest();
  x.open('POST', '/called');
  x.send(text);
};
</script></body></html>)";

// The server's handler and the test body both reach the payloads, so both go through the lock.
// Calls returns copies, which a test can compare after the lock is released.
struct CallLog {
    std::mutex lock;
    std::vector<Json::Value> payloads;
    // Any path but /called gets the recording page, so /f10.html and /page.html serve the same
    // one.
    testhttp::Reply Serve(const testhttp::Request& r)
    {
        testhttp::Reply reply;
        reply.contentType = "text/html; charset=utf-8";
        if (r.path == "/called") {
            Json::Value v;
            // A body that does not parse is dropped without a failure here; a test notices it as a
            // call that does not arrive.
            if (Json::Reader().parse(r.body, v, false)) {
                std::lock_guard<std::mutex> g(lock);
                payloads.push_back(v["payload"]);
            }
            return reply;
        }
        reply.body = kRecordingPage;
        return reply;
    }
    // Keeps the order of arrival: front() is the first call of that name since the test began,
    // back() the latest.
    std::vector<Json::Value> Calls(const std::string& name)
    {
        std::lock_guard<std::mutex> g(lock);
        std::vector<Json::Value> out;
        for (const Json::Value& p : payloads)
            if (p["name"].asString() == name)
                out.push_back(p["params"]);
        return out;
    }
};

// Built from the style in force when it is called, so an expected value has to be taken after the
// skin or language change it should show.
Json::Value StyleNow()
{
    Json::Value v;
    Json::Reader().parse(BuildWebStyleJson(), v, false);
    return v;
}

struct WebDialogsOnDisplay : ::testing::Test {
    void SetUp() override
    {
        // gtest runs TearDown after a skip too, so TearDown has to cope with a main window that
        // was not created; hence its IsWindow check.
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
        CJsBridgeRegistry::Instance()->Reset();
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 780, 580),
                                  nullptr, 0));
        app.m_pMainWnd = &main;
    }
    void TearDown() override
    {
        // The dialog is closed and its messages handled while the main window, the log and the
        // server still exist.
        CDlgWebF10::CloseWebF10Dialog(nullptr);
        platform::test::Pump();
        app.m_pMainWnd = nullptr;
        if (::IsWindow(main.GetSafeHwnd()))
            main.DestroyWindow();
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
        CUrlConfig::Instance()->Reload();
        CJsBridgeRegistry::Instance()->Reset();
    }

    CWinApp app{L"vexatest"};
    CWnd main;
    CallLog log;
    // The handler uses log, so log is declared first: members are destroyed in reverse order, and
    // the server ends before the log it writes to.
    testhttp::LocalHttpServer server{[this](const testhttp::Request& r) { return log.Serve(r); }};
};

} // namespace

TEST_F(WebDialogsOnDisplay, F10PageIsToldEachMerchandiseAndTheStyle)
{
    CBreed Breed(0, L"sz");
    CMarketInfo Mi;
    Mi.m_iMarketId = 1000;
    CMarket Market(Breed, Mi);
    CMerchInfo InfoA, InfoB;
    InfoA.m_iMarketId = InfoB.m_iMarketId = 1000;
    InfoA.m_StrMerchCode = L"000001";
    InfoB.m_StrMerchCode = L"300750";
    CMerch A(Market, InfoA), B(Market, InfoB);
    CUrlConfig::Instance()->SetUrl(L"stockF10", CString(server.Url("/f10.html").c_str()));
    // Just the address of this int matters. It marks who opened the dialog, and &other below plays
    // a different owner.
    int owner = 0;

    CDlgWebF10::OpenWebF10Dialog(&owner, &A);
    CDlgWebF10* pDlg = CDlgWebF10::GetInstance();
    ASSERT_NE(pDlg, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return pDlg->GetWndCef().IsBrowserShown() && pDlg->GetWndCef().GetBrowserId() > 0; }));
    // The page may still be loading: the merchandise goes again until the page tells of it.
    ASSERT_TRUE(PumpUntil(
        [&] {
            // Without an owner the update goes through as well. Several repeats can be under way
            // when the first is logged, so their number is not known in advance.
            CDlgWebF10::UpdateWebF10DialogMerch(nullptr, &B);
            return !log.Calls("updateStockCode").empty();
        },
        30));
    Json::Value expected(Json::objectValue);
    expected["marketId"] = 1000;
    expected["merchCode"] = "300750";
    EXPECT_EQ(log.Calls("updateStockCode").front(), expected);
    EXPECT_TRUE(log.Calls("updateStockCode").front()["marketId"].isInt());

    // Another owner's change is not sent; its own is (once the repeats above are in).
    PumpUntil([] { return false; }, 1);
    // With three repeats logged, for example, nBefore is 3 and the two updates below must bring it
    // to exactly 4.
    const size_t nBefore = log.Calls("updateStockCode").size();
    int other = 0;
    // Both updates carry A, so the code checked at the end cannot tell them apart; the count does.
    // A call for the other owner would make it nBefore + 2.
    CDlgWebF10::UpdateWebF10DialogMerch(&other, &A);
    CDlgWebF10::UpdateWebF10DialogMerch(&owner, &A);
    ASSERT_TRUE(PumpUntil([&] { return log.Calls("updateStockCode").size() > nBefore; }, 30));
    // Gives a call that should not have been sent the time to arrive before the count is taken.
    PumpUntil([] { return false; }, 1);
    const auto calls = log.Calls("updateStockCode");
    ASSERT_EQ(calls.size(), nBefore + 1);
    EXPECT_EQ(calls.back()["merchCode"].asString(), "000001");

    CSkinManager::Ins()->ChangeSkinType(1, CString(), false);
    pDlg->SkinNotifyUpdate(ESFUSkin);
    ASSERT_TRUE(PumpUntil([&] { return !log.Calls("updateUserConfig").empty(); }, 30));
    // This is the first style call of the whole test. One sent before the skin change would be in
    // front and carry the black skin.
    EXPECT_EQ(log.Calls("updateUserConfig").front(), StyleNow());
    EXPECT_EQ(log.Calls("updateUserConfig").front()["skin"].asString(), "white");
    platform::test::RenderToPng(pDlg->GetSafeHwnd(), platform::test::OutputPath("web_f10_dialog_white.png"));
}

TEST_F(WebDialogsOnDisplay, GeneralDialogTellsItsPageTheStyleOnSkinAndLanguageChanges)
{
    auto* pDlg = new CDlgNewCommentIE;
    ASSERT_TRUE(CDlgNewCommentIE::ShowUrl(pDlg, L"资讯", L"資訊", CString(server.Url("/page.html").c_str()),
                                          CRect(0, 0, 600, 400), FALSE, FALSE));
    ASSERT_TRUE(PumpUntil([&] { return pDlg->GetWndCef().IsBrowserShown() && pDlg->GetWndCef().GetBrowserId() > 0; }));
    // Wait for the page's script: a language notice until the first call comes.
    ASSERT_TRUE(PumpUntil(
        [&] {
            pDlg->UiNotifyUpdate();
            return !log.Calls("updateUserConfig").empty();
        },
        30));
    PumpUntil([] { return false; }, 1);
    // Several notices may have got through, so n is a running baseline; the loop moves it on after
    // each case.
    size_t n = log.Calls("updateUserConfig").size();

    struct Case {
        E_SkinFaceUpdate kind;
        bool sent;
    };
    for (const Case& c : {Case{ESFUColor, false}, Case{ESFUFont, false}, Case{ESFUSkin, true}}) {
        SCOPED_TRACE(int(c.kind));
        CSkinManager::Ins()->ChangeSkinType(c.sent ? 1 : 0, CString(), false);
        pDlg->SkinNotifyUpdate(c.kind);
        if (c.sent) {
            ASSERT_TRUE(PumpUntil([&] { return log.Calls("updateUserConfig").size() > n; }, 30));
        } else {
            // Nothing is expected here, so the wait has to run its full time before the unchanged
            // count means anything.
            PumpUntil([] { return false; }, 1);
        }
        const auto calls = log.Calls("updateUserConfig");
        ASSERT_EQ(calls.size(), n + (c.sent ? 1 : 0));
        if (c.sent) {
            EXPECT_EQ(calls.back(), StyleNow());
        }
        n = calls.size();
        // The colour and font cases both run in the black skin and write the same file name, so
        // the later picture replaces the earlier one.
        platform::test::RenderToPng(pDlg->GetSafeHwnd(),
                                    platform::test::OutputPath(std::string("web_comment_dialog_") +
                                                               (CSkinManager::GetSkinType() == 1 ? "white" : "black") +
                                                               ".png"));
    }
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    pDlg->UiNotifyUpdate();
    ASSERT_TRUE(PumpUntil([&] { return log.Calls("updateUserConfig").size() > n; }, 30));
    EXPECT_EQ(log.Calls("updateUserConfig").back()["language"].asString(), "zh-Hant");
    pDlg->DestroyWindow();
}
