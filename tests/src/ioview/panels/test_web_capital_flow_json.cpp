// The web capital-flow panel without a browser engine: the JSON its page receives (units,
// figures, signs, names in both character sets, UTF-8 text), when a record is pushed (not
// before the page is ready, not twice, zeros at a new merchandise), its period buttons and
// requests, its header for an index, the style sent to the page and its layout element.
#include "ioview/panels/IoViewWebCapitalFlow.h"

#include "analysis_test_support.h"
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "commonlib/Json.h"
#include "config/ConfigManager.h"
#include "quotemodel/Language.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace pt = platform::test;
using namespace analysistest;

namespace {

// Checks how the capital-flow view turns tick records into JSON and when it sends them, without
// needing a page to answer. The first two tests call BuildCapitalFlowJson directly on records made
// from eight figures. The others use a fixture hosting a view whose CallPage keeps the call in
// lists instead of passing it on. Responses enter through OnVDataPluginResp, and the lists, the
// kept records and the request kinds noted by the center show what came of them. A record reaches
// CallPage only after SetPageReady, so the order of those two steps matters in the fixture's
// tests.
std::string Compact(const Json::Value& v)
{
    Json::FastWriter w;
    w.omitEndingLineFeed();
    return w.write(v);
}

// The amounts of the four sizes, bought and sold.
T_WebCapitalFlowDataPseudo Amounts(std::vector<float> aBuy, std::vector<float> aSell)
{
    // Buying sits at figures 8 to 11 and selling at 12 to 15, both from the largest size to the
    // smallest, so size c is bought at 8 + c and sold at 12 + c. Both vectors must hold at least
    // four numbers, since they are indexed without a check.
    T_WebCapitalFlowDataPseudo d;
    for (int c = 0; c < 4; ++c) {
        d.m_afValues[8 + c] = aBuy[size_t(c)];
        d.m_afValues[12 + c] = aSell[size_t(c)];
    }
    return d;
}

TEST(WebCapitalFlowJson, UnitsFiguresAndSignsOfTheThreeParts)
{
    // The unit hangs on both totals: 25000 bought against 5000 sold stays in 元, because the
    // selling is below 10000. With 20000 + 5000 bought and 12000 sold both reach it, and the texts
    // become 25000 / 10000 = 2.500 and 1.200. When nothing was traded, each side reads 1.000
    // instead of zero.
    struct Case {
        const char* what;
        T_WebCapitalFlowDataPseudo data;
        const char *buy, *sell, *type;
    } comparisons[] = {
        {"nothing traded: one each, in 元", Amounts({0, 0, 0, 0}, {0, 0, 0, 0}), "1.000", "1.000", "元"},
        {"the buying alone does not make 万", Amounts({25000, 0, 0, 0}, {5000, 0, 0, 0}), "25000.000", "5000.000", "元"},
        {"selling from 10 000: 万元", Amounts({20000, 5000, 0, 0}, {0, 12000, 0, 0}), "2.500", "1.200", "万元"},
    };
    for (const Case& c : comparisons) {
        const Json::Value v = CIoViewWebCapitalFlow::BuildCapitalFlowJson(c.data, 0);
        ASSERT_EQ(v["TradeComparison"].size(), 1u) << c.what;
        EXPECT_EQ(v["TradeComparison"][0]["BuyAmount"].asString(), c.buy) << c.what;
        EXPECT_EQ(v["TradeComparison"][0]["SellAmount"].asString(), c.sell) << c.what;
        EXPECT_EQ(v["TradeComparison"][0]["type"].asString(), c.type) << c.what;
    }

    // Nets of 3000, -15000, 0 and 200: one unit for all, the largest plus 100 as "max".
    const Json::Value v = CIoViewWebCapitalFlow::BuildCapitalFlowJson(
        Amounts({8000, 5000, 7000, 1200}, {5000, 20000, 7000, 1000}), 1);
    EXPECT_EQ(v["Period"].asString(), "五日");
    // The value carries no sign: the large orders' 5000 - 20000 = -15000 gives "1.500" with
    // PositiveNumber 0. A net of exactly zero counts as positive. The 200 of the small orders is
    // written 0.020, as the unit is chosen once from the largest net and not for each row.
    const struct {
        const char *name, *value;
        int positive;
    } nets[] = {{"超大单", "0.300", 1}, {"大单", "1.500", 0}, {"中单", "0.000", 1}, {"小单", "0.020", 1}};
    ASSERT_EQ(v["TradePureValue"].size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Json::Value& r = v["TradePureValue"][i];
        EXPECT_EQ(r["name"].asString(), nets[i].name) << i;
        EXPECT_EQ(r["value"].asString(), nets[i].value) << i;
        // The largest net without its sign is 15000, or 1.5 in 万元, and 100 is added after the
        // conversion: 101.500. The four rows repeat the same figure.
        EXPECT_EQ(r["max"].asString(), "101.500") << i;
        // The flag must be a JSON integer and not a boolean or a text. The assertion comes before
        // asInt, which would also convert other kinds and so hide a change of type.
        ASSERT_TRUE(r["PositiveNumber"].isInt()) << i;
        EXPECT_EQ(r["PositiveNumber"].asInt(), nets[i].positive) << i;
        EXPECT_EQ(r["type"].asString(), "万元") << i;
    }
    // The details: every amount by the largest of the eight.
    ASSERT_EQ(v["TransactionDetails"].size(), 4u);
    // Here the largest single amount picks the unit, 20000 sold in row 1, so even the 1200 bought
    // in row 3 is shown in 万元, as 0.120.
    EXPECT_EQ(v["TransactionDetails"][1]["name"].asString(), "大单（大户）");
    EXPECT_EQ(v["TransactionDetails"][1]["sell"].asString(), "2.000");
    EXPECT_EQ(v["TransactionDetails"][3]["buy"].asString(), "0.120");
    EXPECT_EQ(v["TransactionDetails"][0]["type"].asString(), "万元");
    // 9999 is the largest amount and stays just under 10000, so the details keep 元 and 300 is
    // written out in full.
    const Json::Value small = CIoViewWebCapitalFlow::BuildCapitalFlowJson(Amounts({300, 0, 0, 0}, {0, 0, 0, 9999}), 0);
    EXPECT_EQ(small["TransactionDetails"][0]["buy"].asString(), "300.000");
    EXPECT_EQ(small["TransactionDetails"][0]["type"].asString(), "元");
    EXPECT_EQ(small["Period"].asString(), "一日");

    // The text the page gets (the bridge's call) reads back as UTF-8 texts, not GBK ones.
    const std::string text = CJsBridgeRegistry::BuildNativeCall("getCapitalInflowData", v);
    Json::Value Back;
    ASSERT_TRUE(Json::Reader().parse(text, Back)) << text;
    const Json::Value& Params = Back["payload"]["params"];
    EXPECT_EQ(Back["payload"]["name"].asString(), "getCapitalInflowData");
    EXPECT_EQ(Params["TransactionDetails"][0]["name"].asString(),
              "\xE8\xB6\x85\xE5\xA4\xA7\xE5\x8D\x95\xEF\xBC\x88\xE6\x9C\xBA\xE6\x9E\x84\xEF\xBC\x89");
    EXPECT_EQ(Params["TradePureValue"][0]["type"].asString(), "\xE4\xB8\x87\xE5\x85\x83");
    EXPECT_EQ(Params["Period"].asString(), "\xE4\xBA\x94\xE6\x97\xA5");
}

TEST(WebCapitalFlowJson, TraditionalCharactersFollowTheLanguage)
{
    CLanguage& Lang = CLanguage::GetInistance();
    // The language is one setting for the whole program. It is put back as soon as the JSON is
    // built, before the checks, because v already holds its texts and the tests that follow expect
    // the old language.
    const E_LanguageType eOld = Lang.GetLanguageType();
    Lang.SetLanguageType(ELTTraditionalChinese);
    const Json::Value v =
        CIoViewWebCapitalFlow::BuildCapitalFlowJson(Amounts({80000, 5000, 7000, 1200}, {5000, 20000, 7000, 1000}), 0);
    Lang.SetLanguageType(eOld);
    EXPECT_EQ(v["Period"].asString(), "一日") << "the period stays simplified";
    EXPECT_EQ(v["TransactionDetails"][1]["name"].asString(), "大單(大戶）");
    EXPECT_EQ(v["TradePureValue"][0]["name"].asString(), "超大單");
    EXPECT_EQ(v["TradePureValue"][0]["type"].asString(), "萬元");
}

// ---- the view ----------------------------------------------------------------------------------------

class CTestWebFlow : public CIoViewWebCapitalFlow {
public:
    // Replaces the step that would hand the call to the page. Name and parameters are appended
    // together, so equal positions in aCalls and aParams belong to the same call and back() of
    // both is the latest one. A test that clears one list and still reads the other has to clear
    // both.
    int CallPage(const CString& StrFunction, const Json::Value& Params) override
    {
        aCalls.push_back(std::string(CW2A(StrFunction, CP_UTF8)));
        aParams.push_back(Params);
        return 1;
    }
    std::vector<std::string> aCalls;
    std::vector<Json::Value> aParams;
    int Count(const char* pszFunction) const { return int(std::count(aCalls.begin(), aCalls.end(), pszFunction)); }
    using CIoViewWebCapitalFlow::LoadPage;
};

// Hosts one view showing merchandise 600001 of market 1, with a second share and an index to
// switch to. No test gets a ready page from here: a test that expects records at the page calls
// SetPageReady itself.
class WebCapitalFlow : public ::testing::Test {
public:
    void SetUp() override
    {
        // The configuration must be in place before FromXml, because a view without it makes no
        // browser.
        app.m_pConfigManager = CConfigManager::Instance();
        pMerch = center.Add(0, 1, L"600001", L"测试股份");
        pOther = center.Add(0, 1, L"600002", L"其他股份");
        pIndex = center.Add(0, 0, L"000001", L"上证指数", ERTExp);
        host.Make(520, 420);
        view.SetCenterManager(&center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 520, 420), host.pFrame, 1));
        TiXmlDocument Doc;
        Doc.Parse("<IoView IoViewType=\"IoViewWebCapitalFlow\" MerchCode=\"600001\" MakretId=\"1\"></IoView>");
        // Reading the element gives the view its merchandise, found through the center by code and
        // market, so the center has to be set and the shares added before this.
        ASSERT_TRUE(view.FromXml(Doc.RootElement()));
        pt::Pump();
    }
    void TearDown() override
    {
        // The window goes while the configuration is still set. The check covers a SetUp that
        // stopped before the view was created.
        if (view.m_hWnd)
            view.DestroyWindow();
        app.m_pConfigManager = nullptr;
    }
    // Delivers one record as the answer to a request for the day. The call is direct, so its
    // effect can be checked on the next line without pumping messages.
    void Day(const T_TickEx& t)
    {
        CMmiRespTickEx r;
        r.m_aTickEx.Add(t);
        view.OnVDataPluginResp(&r);
    }
    T_TickEx Own(float f) { return MakeTickEx(1, L"600001", SampleFlow(f)); }
    // Uses the view's own conversion from tick record to figures, so a sum built from these can be
    // compared with GetLastSent figure by figure.
    static T_WebCapitalFlowDataPseudo Record(float f)
    {
        T_WebCapitalFlowDataPseudo d;
        CIoViewWebCapitalFlow::TickExToFlowData(MakeTickEx(1, L"600001", SampleFlow(f)), d);
        return d;
    }

    // Members are destroyed from the last to the first, so the view goes before the host, the
    // center and the app it refers to. Keep it declared last.
    CPlexarApp app;
    CRecordingCenter center;
    CMerch *pMerch = nullptr, *pOther = nullptr, *pIndex = nullptr;
    T_Host host;
    CTestWebFlow view;
};

TEST_F(WebCapitalFlow, ThePageAndItsBrowserComeWithTheConfiguration)
{
    ASSERT_TRUE(view.GetBrowser());
    EXPECT_EQ(view.GetBrowser()->GetDlgCtrlID(), 7507);
    EXPECT_EQ(std::string(CW2A(view.GetPageUrl(), CP_UTF8)).rfind("file://", 0), 0u);
    EXPECT_NE(view.GetPageUrl().Find(L"html/webCapitalflow/index.html"), -1);
    CRect rcBrowser, rcView;
    view.GetBrowser()->GetWindowRect(&rcBrowser);
    view.GetWindowRect(&rcView);
    // Both rectangles are in screen coordinates, so their difference is the height left for the
    // header.
    EXPECT_EQ(rcBrowser.top - rcView.top, 30) << "below the header";
    EXPECT_EQ(rcBrowser.bottom, rcView.bottom);
    // Without the program's configuration no browser is made.
    CTestWebFlow Bare;
    app.m_pConfigManager = nullptr;
    ASSERT_TRUE(Bare.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 200, 200), host.pFrame, 2));
    Bare.LoadPage();
    EXPECT_EQ(Bare.GetBrowser(), nullptr);
    // Readiness alone isn't enough: the page is marked ready and a nonzero record is pushed, yet
    // without a browser CallPage isn't reached.
    Bare.SetPageReady();
    Bare.PushData(Record(1), true);
    EXPECT_TRUE(Bare.aCalls.empty()) << "nothing to send to";
    Bare.DestroyWindow();
}

TEST_F(WebCapitalFlow, RecordsArePushedOnceTheyDifferAndOnlyOnceThePageIsReady)
{
    Day(Own(1));
    EXPECT_EQ(view.Count("getCapitalInflowData"), 0) << "before the page is ready";
    EXPECT_EQ(view.GetRecords().GetSize(), 1) << "kept all the same";
    view.SetPageReady();
    // This is the same record that was kept before readiness. It still goes out, because what
    // counts is the last record sent and not the last one received.
    Day(Own(1));
    ASSERT_EQ(view.Count("getCapitalInflowData"), 1) << "the first push after readiness always goes";
    Day(Own(1));
    EXPECT_EQ(view.Count("getCapitalInflowData"), 1) << "the same record is not pushed twice";
    T_Flow f = SampleFlow(1);
    // Changing a figure outside the compared range makes the record differ from the one sent, but
    // not in a way the check for repeats sees.
    f.afMore[0] = 99;
    Day(MakeTickEx(1, L"600001", f));
    EXPECT_EQ(view.Count("getCapitalInflowData"), 1) << "figures 16 to 19 are not compared";
    Day(MakeTickEx(1, L"600002", SampleFlow(3)));
    EXPECT_EQ(view.Count("getCapitalInflowData"), 1) << "another merchandise's record";

    // Five days: the sum; a record of the day then replaces only the first.
    view.SetPeriod(1);
    CMmiRespTickExList List;
    for (float s : {2.f, 3.f, 4.f})
        List.m_aTickEx.Add(Own(s));
    view.OnVDataPluginResp(&List);
    ASSERT_EQ(view.Count("getCapitalInflowData"), 2);
    T_WebCapitalFlowDataPseudo Sum = Record(2);
    Sum += Record(3);
    Sum += Record(4);
    EXPECT_TRUE(view.GetLastSent() == Sum);
    EXPECT_EQ(view.aParams.back()["Period"].asString(), "五日");
    // The day's record takes the place of the one built with 2, and the later two stay: the new
    // total is made of 5, 3 and 4 where it was 2, 3 and 4.
    Day(Own(5));
    ASSERT_EQ(view.Count("getCapitalInflowData"), 3);
    Sum = Record(5);
    Sum += Record(3);
    Sum += Record(4);
    EXPECT_TRUE(view.GetLastSent() == Sum);
    EXPECT_EQ(view.aParams.back()["TradeComparison"][0]["BuyAmount"].asString(),
              CIoViewWebCapitalFlow::BuildCapitalFlowJson(Sum, 1)["TradeComparison"][0]["BuyAmount"].asString());

    // A new merchandise: zeros, even when zeros were sent last.
    view.OnVDataMerchChanged(1, L"600002", pOther);
    ASSERT_EQ(view.Count("getCapitalInflowData"), 4);
    EXPECT_TRUE(view.GetLastSent() == T_WebCapitalFlowDataPseudo());
    EXPECT_EQ(view.GetRecords().GetSize(), 0);
    view.OnVDataMerchChanged(1, L"600001", pMerch);
    EXPECT_EQ(view.Count("getCapitalInflowData"), 5) << "zeros again";
}

TEST_F(WebCapitalFlow, ThePeriodButtonsAskAgainAndAnIndexIgnoresThem)
{
    // Taking the kinds also empties the list, which removes the requests made during SetUp. From
    // here each take shows what happened since the one before.
    center.TakePluginKinds();
    auto click = [&](UINT nId) {
        const CPoint pt = view.GetButton(nId).GetRect().CenterPoint();
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    };
    // Until the header has been painted the button rectangles are empty and their centre would be
    // no place to click.
    view.UpdateWindow();  // the header places the buttons
    ASSERT_FALSE(view.GetButton(CIoViewWebCapitalFlow::kBtnOneDay).GetRect().IsRectEmpty());
    EXPECT_TRUE(view.GetButton(CIoViewWebCapitalFlow::kBtnOneDay).GetCheck());
    click(CIoViewWebCapitalFlow::kBtnFiveDays);
    EXPECT_EQ(view.GetPeriod(), 1);
    EXPECT_TRUE(view.GetButton(CIoViewWebCapitalFlow::kBtnFiveDays).GetCheck());
    EXPECT_FALSE(view.GetButton(CIoViewWebCapitalFlow::kBtnOneDay).GetCheck());
    // Five days ask for the history and one day for the current record; both then ask for pushed
    // updates as the second request. The order of the two is part of the check.
    EXPECT_EQ(center.TakePluginKinds(), (std::vector<int>{EPCTReqHistoryTickEx, EPCTReqPushPlugInMerchData}));
    click(CIoViewWebCapitalFlow::kBtnFiveDays);
    EXPECT_TRUE(center.TakePluginKinds().empty()) << "the same period";
    click(CIoViewWebCapitalFlow::kBtnOneDay);
    EXPECT_EQ(center.TakePluginKinds(), (std::vector<int>{EPCTReqTickEx, EPCTReqPushPlugInMerchData}));
    // Hidden, the view asks for nothing.
    view.ShowWindow(SW_HIDE);
    view.RequestViewData();
    EXPECT_TRUE(center.TakePluginKinds().empty());
    view.ShowWindow(SW_SHOW);
    // An index: no data, no buttons, its clicks ignored.
    const CPoint ptFive = view.GetButton(CIoViewWebCapitalFlow::kBtnFiveDays).GetRect().CenterPoint();
    view.OnVDataMerchChanged(0, L"000001", pIndex);
    view.UpdateWindow();
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptFive.x, ptFive.y));
    // The period was back at 0 before the switch. That it is still 0 shows that neither the click
    // nor the direct call got through.
    view.SetPeriod(1);
    EXPECT_EQ(view.GetPeriod(), 0);
    EXPECT_TRUE(view.GetButton(CIoViewWebCapitalFlow::kBtnFiveDays).GetRect().IsRectEmpty());
}

TEST_F(WebCapitalFlow, TheStyleGoesToThePageOnSkinAndLanguageChanges)
{
    for (int iKind : {0, 1, 2}) {
        // Both lists are emptied so that the count and aParams.back() belong to this update alone.
        view.aCalls.clear();
        view.aParams.clear();
        view.SkinNotifyUpdate(E_SkinFaceUpdate(iKind));
        ASSERT_EQ(view.Count("updateUserConfig"), 1) << iKind;
        Json::Value Style;
        // Parsing the style and writing it again compares contents, so spacing or the order of
        // keys in the text can't cause a difference.
        ASSERT_TRUE(Json::Reader().parse(BuildWebStyleJson(), Style));
        EXPECT_EQ(Compact(view.aParams.back()), Compact(Style)) << iKind;
    }
    view.aCalls.clear();
    EXPECT_TRUE(view.UiNotifyUpdate());
    EXPECT_EQ(view.Count("updateUserConfig"), 1);
}

TEST_F(WebCapitalFlow, TheLayoutElementWritesThePageAddressAfterTheMerchandise)
{
    // The quote, ampersand and less-than sign must be escaped by ToXml; unescaped they would break
    // the attribute and the parse below would fail.
    view.m_StrTabName = L"a\"&<b";
    const CString StrXml = view.ToXml();
    TiXmlDocument Doc;
    Doc.Parse(std::string(CW2A(StrXml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error()) << Doc.ErrorDesc();
    const TiXmlElement* p = Doc.RootElement();
    std::vector<std::string> aNames;
    for (const TiXmlAttribute* a = p->FirstAttribute(); a; a = a->Next())
        aNames.push_back(a->Name());
    // At least six names are needed before begin() + 6 is formed. Further attributes may follow;
    // just the first six have a fixed order.
    ASSERT_GE(aNames.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(aNames.begin(), aNames.begin() + 6),
              (std::vector<std::string>{"IoViewType", "TABNAME", "TABTRADNAME", "MerchCode", "MakretId", "CustomUrl"}));
    EXPECT_EQ(std::string(p->Attribute("CustomUrl")), std::string(CW2A(view.GetPageUrl(), CP_UTF8)));
    // The second view has no window, so reading its element must work with the center alone. It
    // ends with the same merchandise object as the first.
    CTestWebFlow Back;
    Back.SetCenterManager(&center);
    ASSERT_TRUE(Back.FromXml(Doc.RootElement()));
    EXPECT_EQ(Back.m_StrTabName, L"a\"&<b");
    EXPECT_EQ(Back.GetMerchXml(), pMerch);
    TiXmlDocument Other;
    // An element of another view type is refused, which FromXml reports by returning false.
    Other.Parse("<IoView IoViewType=\"IoViewCapitalFlow\"></IoView>");
    EXPECT_FALSE(Back.FromXml(Other.RootElement()));
}

}  // namespace
