// The company-information page view: the page address of each kind of merchandise, which
// addresses carry the user's token, what the layout element restores, and which skin changes
// push the style to the page; the picture of the view without a configured page.
#include "ioview/panels/IoViewF10.h"

#include "analysis_test_support.h"
#include "picture_checks.h"
#include "cefclient/WndCef.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "quotemodel/MerchData.h"
#include "config/ConfigManager.h"
#include "ctrlpack/SkinManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

using namespace analysistest;
namespace pt = platform::test;

namespace {

// Notes the name of each function the view calls on its page instead of passing it to a browser,
// so the pushes can be counted without a window or a page.
class CTestF10 : public CIoViewF10 {
public:
    std::vector<std::string> calls;

protected:
    int CallPage(const CString& StrFunction, const Json::Value&) override
    {
        // The converted text lives until the end of this statement, so it is copied into a string
        // of its own.
        calls.push_back(std::string(CW2A(StrFunction, CP_UTF8)));
        return 1;
    }
};

// The members are public because the address table names them as &F10Page::pSh. From the derived
// test class, that form would not compile for a protected member.
class F10Page : public ::testing::Test {
public:
    void SetUp() override
    {
        CUrlConfig::Instance()->SetUrl(L"stockF10", L"https://service.test/f10/index.html");
        CUrlConfig::Instance()->SetUrl(CIoViewF10::OutsideHostSetting(), L"https://outside.test");
        pSh = center.Add(0, 1, L"600001", L"甲股份");       // breed 0
        pSz = center.Add(1, 1001, L"000002", L"乙股份");    // breed 1
        pOther = center.Add(5, 5000, L"AB01", L"丙合约");    // another breed
        pIndex = center.Add(0, 0, L"000016", L"上证五十", ERTExp);
    }
    // The addresses sit in a shared instance and the tests change them, so they are read anew
    // after each test.
    void TearDown() override { CUrlConfig::Instance()->Reload(); }

    CRecordingCenter center;
    CMerch *pSh = nullptr, *pSz = nullptr, *pOther = nullptr, *pIndex = nullptr;
};

}  // namespace

// A service address is the configured one, a question mark, a two-digit prefix and the code. For
// breed 1, "00" and "000002" give "?00000002"; an unlisted breed such as 5 takes 00 as well, and
// AB01 becomes "?00AB01".
TEST_F(F10Page, AddressesByMarketAndBreed)
{
    const struct {
        const char* name;
        CMerch* F10Page::*merch;
        const wchar_t* url;
    } cases[] = {
        {"breed 0: prefix 01", &F10Page::pSh, L"https://service.test/f10/index.html?01600001"},
        {"breed 1: prefix 00", &F10Page::pSz, L"https://service.test/f10/index.html?00000002"},
        {"another breed: prefix 00", &F10Page::pOther, L"https://service.test/f10/index.html?00AB01"},
        {"market 0: the outside site with its own code, no tracking tag", &F10Page::pIndex,
         L"https://outside.test/f10/0100/index.html?marketid=0&stock_code=000016"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CIoViewF10::BuildPageUrl(this->*c.merch), CString(c.url));
    }
    // No merchandise gives an empty address instead of one with an empty code.
    EXPECT_TRUE(CIoViewF10::BuildPageUrl(nullptr).IsEmpty());
    // Without a configured address the program's own page shows the stock; the outside site
    // of market 0 has no such default: no page rather than a made-up one.
    CUrlConfig::Instance()->SetUrl(L"stockF10", L"");
    CUrlConfig::Instance()->SetUrl(CIoViewF10::OutsideHostSetting(), L"");
    // The default is a file on disk, whose place depends on the installation, so just its
    // beginning and its end are compared. The query has the same form as the service's.
    const std::string own = std::string(CW2A(CIoViewF10::BuildPageUrl(pSh), CP_UTF8));
    EXPECT_EQ(own.rfind("file://", 0), 0u) << own;
    EXPECT_NE(own.find("/html/stockF10/index.html?01600001"), std::string::npos) << own;
    EXPECT_TRUE(CIoViewF10::BuildPageUrl(pIndex).IsEmpty());
}

// The program's own page asks the view for the stock's figures: the merchandise, its market,
// and the finance record's figures once the record came (asked for while it has not).
TEST_F(F10Page, TheOwnPageGetsTheStocksFiguresFromTheView)
{
    CTestF10 view;
    view.SetCenterManager(&center);
    std::string result;
    // With no merchandise the call reports failure, so the page gets no record of blanks.
    EXPECT_FALSE(view.OnJsGetF10Data(1, "msg", "GetF10Data", "{}", result)) << "no merchandise yet";
    view.OnVDataMerchChanged(1, L"600001", pSh);
    ASSERT_TRUE(view.OnJsGetF10Data(1, "msg", "GetF10Data", "{}", result));
    Json::Value v;
    ASSERT_TRUE(Json::Reader().parse(result, v)) << result;
    EXPECT_EQ(v["code"].asString(), "600001");
    EXPECT_EQ(v["name"].asString(), "甲股份");
    EXPECT_EQ(v["marketId"].asInt(), 1);
    // The shares read 0 while the record is missing, so this flag is what tells the page that the
    // 0 is not a real figure.
    EXPECT_FALSE(v["hasFinance"].asBool());
    EXPECT_EQ(v["totalShares"].asDouble(), 0.0);

    CFinanceDataNew* pFin = pSh->GetOrCreateFinanceData();
    pFin->SetWord(CFinanceDataNew::EFWTotalShares, 2.5e9f);
    pFin->SetWord(CFinanceDataNew::EFWCircShares, 2.0e9f);
    pFin->SetWord(CFinanceDataNew::EFWEps, 0.456f);
    pFin->SetWord(CFinanceDataNew::EFWReturnOnEquity, 12.5f);
    pFin->m_StrText = L"w10=2500000000";
    ASSERT_TRUE(view.OnJsGetF10Data(1, "msg", "GetF10Data", "{}", result));
    ASSERT_TRUE(Json::Reader().parse(result, v)) << result;
    EXPECT_TRUE(v["hasFinance"].asBool());
    // The record holds floats. 2.5e9 and 2.0e9 fit a float exactly and can be compared as doubles,
    // but 0.456 does not and comes back slightly off, hence the tolerance of 1e-6 below.
    EXPECT_DOUBLE_EQ(v["totalShares"].asDouble(), 2.5e9);
    EXPECT_DOUBLE_EQ(v["circShares"].asDouble(), 2.0e9);
    EXPECT_NEAR(v["eps"].asDouble(), 0.456, 1e-6);
    EXPECT_NEAR(v["roe"].asDouble(), 12.5, 1e-6);
}

TEST_F(F10Page, OnlyTheConfiguredServiceHostGetsTheUsersToken)
{
    const std::vector<CString> aOldHosts = CConfigManager::Instance()->GetTrustedPageHosts();
    CConfigManager::Instance()->SetTrustedPageHosts({L"service.test"});
    // The session is logged in with both an id and a token, so where they are absent the host must
    // be the reason.
    CWndCef::T_PageSession Session;
    Session.bLoggedIn = true;
    Session.iUserId = 77;
    Session.StrAccessToken = L"tok-secret";
    // The address is made in two steps: the view picks the page for the merchandise, then CWndCef
    // adds the user's data if the host is on the list.
    const CString StrOwn = CWndCef::BuildPageUrl(CIoViewF10::BuildPageUrl(pSh), Session);
    const CString StrOutside = CWndCef::BuildPageUrl(CIoViewF10::BuildPageUrl(pIndex), Session);
    // Both addresses are already built, so the shared list can go back before the checks.
    CConfigManager::Instance()->SetTrustedPageHosts(aOldHosts);
    EXPECT_NE(StrOwn.Find(L"access_token=tok-secret"), -1) << StrOwn.GetString();
    EXPECT_EQ(StrOutside.Find(L"tok-secret"), -1) << StrOutside.GetString();
    EXPECT_EQ(StrOutside.Find(L"uid="), -1);
    // Leaving out the user's data must not cost the address its own query.
    EXPECT_NE(StrOutside.Find(L"stock_code=000016"), -1);
    EXPECT_EQ(StrOutside.Find(L"tdsourcetag"), -1);
}

TEST_F(F10Page, TheElementRestoresTheMerchandiseAndItsAddress)
{
    CTestF10 view;
    view.SetCenterManager(&center);
    TiXmlDocument Doc;
    Doc.Parse("<IoView IoViewType=\"IoViewF10\" MerchCode=\"000002\" MakretId=\"1001\"/>");
    ASSERT_TRUE(view.FromXml(Doc.RootElement()));
    EXPECT_EQ(view.GetMerchXml(), pSz);
    // The first 44 characters run exactly to the end of the code: 35 up to "index.html", the
    // question mark and 8 digits. Anything added behind them is not compared.
    EXPECT_EQ(view.GetStoredUrl().Left(44), CString(L"https://service.test/f10/index.html?00000002"));
    // A merchandise the manager does not know: none, and no address.
    CTestF10 unknown;
    unknown.SetCenterManager(&center);
    TiXmlDocument Gone;
    Gone.Parse("<IoView IoViewType=\"IoViewF10\" MerchCode=\"699999\" MakretId=\"1\"/>");
    // The element's type decides the result: an unknown code is still accepted, while the foreign
    // type further down is refused.
    ASSERT_TRUE(unknown.FromXml(Gone.RootElement()));
    EXPECT_EQ(unknown.GetMerchXml(), nullptr);
    EXPECT_TRUE(unknown.GetStoredUrl().IsEmpty());
    TiXmlDocument Other;
    Other.Parse("<IoView IoViewType=\"IoViewMainCost\" MerchCode=\"600001\" MakretId=\"1\"/>");
    EXPECT_FALSE(unknown.FromXml(Other.RootElement()));
    // Written back, then read again.
    TiXmlDocument Written;
    // The text is turned into UTF-8 and parsed as such, so names outside ASCII survive the way
    // back.
    Written.Parse(std::string(CW2A(view.ToXml(), CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Written.Error());
    EXPECT_STREQ(Written.RootElement()->Attribute("MerchCode"), "000002");
    EXPECT_STREQ(Written.RootElement()->Attribute("MakretId"), "1001");
    // The default names 600000 in market 1 although the view holds 000002 in market 1001, so it
    // does not depend on what is shown.
    EXPECT_EQ(view.GetDefaultXML(), CString(L"<IoView IoViewType=\"IoViewF10\" MerchCode=\"600000\" MakretId=\"1\">\n</IoView>\n"));
}

TEST_F(F10Page, SkinChangesOfKindsZeroToTwoPushTheStyle)
{
    CTestF10 view;
    const struct {
        int kind;
        size_t calls;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The list grows with each push, so it is emptied to count this kind alone.
        view.calls.clear();
        view.SkinNotifyUpdate(E_SkinFaceUpdate(c.kind));
        // Stops the test on a wrong count, because the next check reads element 0.
        ASSERT_EQ(view.calls.size(), c.calls);
        if (c.calls) {
            EXPECT_EQ(view.calls[0], "updateUserConfig");
        }
    }
    view.calls.clear();
    // This route pushes the style as well, and once.
    EXPECT_TRUE(view.UiNotifyUpdate());
    EXPECT_EQ(view.calls, (std::vector<std::string>{"updateUserConfig"}));
    // A null merchandise is ignored.
    view.SetCenterManager(&center);
    view.OnVDataMerchChanged(1, L"600001", pSh);
    // The null comes with market -1 and an empty code, and the view keeps 600001.
    view.OnVDataMerchChanged(-1, L"", nullptr);
    EXPECT_EQ(view.GetMerchXml(), pSh);
}

TEST_F(F10Page, WithoutAConfiguredPageTheViewSaysSoInBothSkins)
{
    // The outside site of market 0 has no default address.
    CUrlConfig::Instance()->SetUrl(CIoViewF10::OutsideHostSetting(), L"");
    const int oldSkin = CSkinManager::GetSkinType();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 360, 200, nullptr, nullptr));
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // A new view for each skin, made after the change, so nothing painted in the previous skin
        // can remain.
        CTestF10 view;
        view.SetCenterManager(&center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 200), &host, 1));
        // Market 0 needs the outside site, whose address was emptied above; that leaves the view
        // with its notice to draw.
        view.OnVDataMerchChanged(0, L"000016", pIndex);
        EXPECT_TRUE(view.GetStoredUrl().IsEmpty());
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(view.m_hWnd, pt::OutputPath(std::string("f10_unconfigured_") +
                                                                  (skin ? "white" : "black") + ".png")));
        // The notice centred on the view's background.
        const pt::Capture cap = pt::CaptureWindow(view.m_hWnd);
        const COLORREF bk = view.GetIoViewColor(ESCBackground);
        // Over 90% background means the notice is a small piece of text and not a filled panel or
        // a page.
        EXPECT_GT(picture::ShareNear(cap, CRect(0, 0, cap.width, cap.height), bk), 0.9);
        // The smallest rectangle around everything that is not background. It must not be empty,
        // or its centre would say nothing about the text.
        const CRect rcText = picture::InkBounds(cap, CRect(0, 0, cap.width, cap.height), bk);
        ASSERT_FALSE(rcText.IsRectEmpty());
        // In a capture of 360 × 200 the centre of the text has to lie within 6 pixels of (180,
        // 100).
        EXPECT_NEAR(rcText.CenterPoint().x, cap.width / 2, 6);
        EXPECT_NEAR(rcText.CenterPoint().y, cap.height / 2, 6);
        EXPECT_GT(rcText.Width(), 100) << "a line of text";
        view.DestroyWindow();
    }
    host.DestroyWindow();
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
