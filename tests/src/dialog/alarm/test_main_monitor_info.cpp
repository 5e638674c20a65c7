// The main-force monitor panel: the threshold rule, the condition of a trade, the match set at
// its limit, the rows of pushed hits, the saved rows and settings, and starting from a layout.
#include "dialog/alarm/DlgMainMontiorInfo.h"

#include "commonlib/NumberFormat.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/alarm/DlgImmediateMonitoring.h"
#include "ioview/panels/IoViewMainMonitoring.h"
#include "ioview/panels/analysis_test_support.h"
#include "../../picture_checks.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

using namespace analysistest;

namespace {

constexpr int32_t kMonitorDay = 1797487200;  // 2026-12-17 06:00 UTC, 14:00 at the market

// Times are offsets in seconds from kMonitorDay, so tests can compare m_iTime with small numbers.
// Fields not set here keep the defaults of T_MainMonitorNode.
T_MainMonitorNode MonitorTrade(int iSecond, float fPrice, float fVolume, char cKind)
{
    T_MainMonitorNode n;
    n.m_iTime = kMonitorDay + iSecond;
    n.m_fPrice = fPrice;
    n.m_fVolume = fVolume;
    n.m_cKind = cKind;
    return n;
}

// Holds one panel with a range of two securities, pA and pB, while pOutside is known to the center
// but left out of the range. Calls go through dlg for settings and through view for replies, as
// both share the same panel state.
class MainMonitorInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 760, 360, nullptr, nullptr));
        pA = center.Add(0, 1, L"600001", L"甲股份");
        pB = center.Add(0, 1, L"600002", L"乙股份");
        pOutside = center.Add(1, 1001, L"000009", L"外股份");
        // A previous close of 10 gives round change figures, and the latest price of 10.5 feeds
        // the market value cases. The second assignment can use m_pRealtimePrice directly because
        // the line before it has created the record.
        for (CMerch* p : {pA, pB, pOutside}) {
            p->GetOrCreateRealtimePrice()->m_fPricePrevClose = 10.f;
            p->m_pRealtimePrice->m_fPriceNew = 10.5f;
        }
        view.SetCenterManager(&center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 760, 360), &host, 1));
        // The dialog belongs to the view, so dlg is a borrowed pointer that is usable only while
        // the view's window lives.
        dlg = view.GetDialog();
        ASSERT_NE(dlg, nullptr);
        CArray<CMerch*, CMerch*> a;
        a.Add(pA);
        a.Add(pB);
        dlg->SetRange(CDlgMainMontiorInfo::ERKMarket, 1, L"上海", a);
    }
    void TearDown() override
    {
        // The child view goes first, while its parent window still exists.
        view.DestroyWindow();
        host.DestroyWindow();
    }
    // Starts with a volume condition over 1000, the grid empty and ready.
    void StartOnVolume(int iDirection = 2)
    {
        // Item 0 is volume and comparison 0 is "above". The condition has to be set before
        // StartOrStop, which checks the threshold and refuses to start when it is 300 or less.
        dlg->SetCondition(iDirection, 0, 0, L"1000");
        // StartOrStop is a toggle, so this helper expects a stopped panel; called on a running one
        // it would stop it, and the assertion below would fail.
        dlg->StartOrStop();
        ASSERT_TRUE(dlg->IsMonitoring());
    }
    void Push(const std::vector<std::pair<CMerch*, T_MainMonitorNode>>& aTrades, bool bPush = true)
    {
        // With bPush false the response keeps the kind it was constructed with, which the panel
        // handles as the reply carrying the day's deals. With bPush true it is marked as a live
        // push.
        CMmiRespMainMonitor Resp;
        if (bPush)
            Resp.SetKind(EPCTRespMainMonitorPush);
        // Each trade gets an item of its own, even when neighbours share a security, so the order
        // of the vector is the order in which the panel sees the trades.
        for (const auto& t : aTrades) {
            T_MainMonitorItem Item;
            Item.m_iMarketId = t.first->GetMarketId();
            Item.m_StrMerchCode = t.first->GetCode();
            Item.m_aNodes.push_back(t.second);
            Resp.m_aItems.push_back(Item);
        }
        view.OnVDataPluginResp(&Resp);
    }
    CWnd host;
    // Declared before the view, so it is destroyed after it; the view holds a pointer to this
    // object.
    CRecordingCenter center;
    CIoViewMainMonitoring view;
    CDlgMainMontiorInfo* dlg = nullptr;
    CMerch *pA = nullptr, *pB = nullptr, *pOutside = nullptr;
};

}  // namespace

TEST_F(MainMonitorInfo, AVolumeThresholdMustBeAbove300AndOtherItemsTakeAny)
{
    // The limit is strict and is applied to the number, not the text: 300.000 is refused just like
    // 300, while 300.001 starts. Items 1 and 2 have no such minimum, so 1 is enough. Empty text
    // gets a message of its own.
    const struct {
        int item;
        const wchar_t* text;
        bool starts;
        const wchar_t* toast;
    } cases[] = {
        {0, L"300", false, L"输入的数值必须大于300！"},
        {0, L"300.000", false, L"输入的数值必须大于300！"},
        {0, L"300.001", true, L""},
        {1, L"1", true, L""},
        {2, L"1", true, L""},
        {0, L"", false, L"请输入一个数值!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << CW2A(c.text, CP_UTF8));
        dlg->SetCondition(2, c.item, 0, c.text);
        // The last toast survives a successful start, so a started case can only be checked
        // against the text left by an earlier case, not against an empty string.
        const CString StrBefore = dlg->GetLastToast();
        dlg->StartOrStop();
        EXPECT_EQ(dlg->IsMonitoring(), c.starts);
        if (!c.starts)
            EXPECT_EQ(dlg->GetLastToast(), CString(c.toast));
        else
            EXPECT_EQ(dlg->GetLastToast(), StrBefore) << "no toast when it starts";
        // A case that started must be stopped again, or the toggle in the next case would stop the
        // panel instead of testing its threshold.
        if (dlg->IsMonitoring())
            dlg->StartOrStop();
        EXPECT_FALSE(dlg->IsMonitoring());
    }
}

TEST_F(MainMonitorInfo, ATradeMeetsTheDirectionItemAndComparison)
{
    // Market value: the latest price 10.5 times 1 000 shares = 10 500.
    pA->GetOrCreateFinanceData()->SetWord(CFinanceDataNew::EFWTotalShares, 1000.f);
    // Direction 0 takes kind A, 1 takes B, and 2 takes all three kinds, C included. Item 1
    // compares price times volume: 10 x 2000 = 20000 fails against 20000 but passes against 19999.
    // Volume and amount are compared strictly, whereas market value also passes when equal. Volume
    // rows use a threshold of 1000 because the panel would not start with 300 or less.
    const struct {
        int direction, item, compare;
        const wchar_t* threshold;
        CMerch* merch;
        float price, volume;
        char kind;
        bool passes;
    } cases[] = {
        {0, 0, 0, L"1000", pA, 10.f, 2000.f, 'A', true},
        {0, 0, 0, L"1000", pA, 10.f, 2000.f, 'B', false},
        {0, 0, 0, L"1000", pA, 10.f, 2000.f, 'C', false},
        {1, 0, 0, L"1000", pA, 10.f, 2000.f, 'B', true},
        {2, 0, 0, L"1000", pA, 10.f, 2000.f, 'B', true},
        {2, 0, 0, L"1000", pA, 10.f, 2000.f, 'C', true},
        {2, 0, 0, L"1000", pA, 10.f, 1000.f, 'A', false},  // equal volume is not above
        {2, 0, 1, L"1000", pA, 10.f, 999.f, 'A', true},
        {2, 0, 1, L"1000", pA, 10.f, 1000.f, 'A', false},
        {2, 1, 0, L"20000", pA, 10.f, 2000.f, 'A', false},  // equal amount is not above
        {2, 1, 0, L"19999", pA, 10.f, 2000.f, 'A', true},
        {2, 2, 0, L"10500", pA, 10.f, 1.f, 'A', true},  // equal market value passes
        {2, 2, 0, L"10501", pA, 10.f, 1.f, 'A', false},
        {2, 2, 0, L"1", pB, 10.f, 1.f, 'A', false},  // no finance record
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << c.item << c.compare << " " << c.volume << c.kind);
        dlg->SetCondition(c.direction, c.item, c.compare, c.threshold);
        dlg->StartOrStop();
        ASSERT_TRUE(dlg->IsMonitoring());
        // The condition is asked first on its own and then through OfferTrade. Both securities in
        // the table are inside the range, so the two answers must agree.
        EXPECT_EQ(dlg->PassesCondition(c.merch, MonitorTrade(0, c.price, c.volume, c.kind)), c.passes);
        EXPECT_EQ(dlg->OfferTrade(c.merch, MonitorTrade(0, c.price, c.volume, c.kind), false), c.passes);
        dlg->StartOrStop();
    }
    StartOnVolume();
    // A volume of 5000 meets the condition, so only the range can be the reason for the refusal.
    EXPECT_FALSE(dlg->OfferTrade(pOutside, MonitorTrade(0, 10.f, 5000.f, 'A'), false)) << "not in the range";
    EXPECT_FALSE(dlg->OfferTrade(nullptr, MonitorTrade(0, 10.f, 5000.f, 'A'), false));
}

TEST_F(MainMonitorInfo, PushedHitsAreListedNewestOnTopAndTheSetKeepsTheNewest)
{
    StartOnVolume();
    // 600 matching trades overrun the limit by more than 100. Times rise by one second, and odd
    // numbers belong to pB, so the last one, 599, is 600002 with a volume of 2000 + 599 = 2599.
    std::vector<std::pair<CMerch*, T_MainMonitorNode>> aTrades;
    for (int i = 0; i < 600; ++i)
        aTrades.push_back({i % 2 ? pB : pA, MonitorTrade(i, 10.f + 0.01f * float(i % 7), 2000.f + float(i), 'A')});
    // One trade below the threshold and one outside the range are not listed.
    aTrades.push_back({pA, MonitorTrade(700, 10.f, 999.f, 'A')});
    // Its volume of 9000 passes and its time is the latest of all, so if the range were ignored it
    // would show up in row 1.
    aTrades.push_back({pOutside, MonitorTrade(701, 10.f, 9000.f, 'A')});
    Push(aTrades);
    EXPECT_EQ(dlg->GetGrid().GetRowCount(), 500) << "499 data rows under the header";
    EXPECT_EQ(CString(dlg->GetGrid().GetItemText(1, 7)), CString(L"2599.00")) << "the newest on top";
    EXPECT_EQ(CString(dlg->GetGrid().GetItemText(1, 1)), CString(L"600002"));
    const auto& set = dlg->GetMatches();
    // The set settles one below kMaxMatches. It is ordered by time, oldest first, so trades 101 to
    // 599 remain, which is 499 entries, and begin() is the next to be dropped. The grid runs the
    // other way, with the newest in row 1.
    ASSERT_EQ(set.size(), size_t(CDlgMainMontiorInfo::kMaxMatches - 1));
    EXPECT_EQ(set.rbegin()->m_Trade.m_iTime, kMonitorDay + 599) << "the newest stays";
    EXPECT_EQ(set.begin()->m_Trade.m_iTime, kMonitorDay + 101) << "the oldest went";
    // A later refill (a start) lists the kept set, newest on top as well.
    dlg->StartOrStop();
    EXPECT_FALSE(dlg->IsMonitoring());
    EXPECT_EQ(dlg->GetGrid().GetRowCount(), 500) << "a stop keeps the grid";
}

TEST_F(MainMonitorInfo, TradesDifferingOnlyInDirectionAreListedTwiceButKeptOnce)
{
    // Direction 2 is needed here, since either of the others would filter out one trade of the
    // pair.
    StartOnVolume(2);
    Push({{pA, MonitorTrade(5, 10.2f, 3000.f, 'A')}, {pA, MonitorTrade(5, 10.2f, 3000.f, 'B')}});
    EXPECT_EQ(dlg->GetDataRowCount(), 2);
    // The set's ordering does not look at m_cKind, so the second trade counts as a duplicate of
    // the first. The grid gets its row regardless, which is why the row count and the set size may
    // differ.
    EXPECT_EQ(dlg->GetMatches().size(), 1u);
    EXPECT_EQ(CString(dlg->GetGrid().GetItemText(1, 6)), CString(L"B"));
    EXPECT_EQ(CString(dlg->GetGrid().GetItemText(2, 6)), CString(L"A"));
    // The change and change percent against the previous close of 10.
    EXPECT_EQ(StripSymbolStringMark(CString(dlg->GetGrid().GetItemText(1, 4))), CString(L"0.20"));
    // 10.2 against 10 is a change of 0.20, or 2.00 percent. The cells carry extra marking around
    // the figure, which has to be stripped before comparing.
    EXPECT_EQ(StripSymbolStringMark(CString(dlg->GetGrid().GetItemText(1, 5))), CString(L"2.00"));
}

TEST_F(MainMonitorInfo, TheDaysDealsRefillTheGridAndOnlyThenArePushesTakenAndSubscribed)
{
    dlg->SetCondition(2, 0, 0, L"1000");
    // Not yet running: replies are not taken.
    Push({{pA, MonitorTrade(1, 10.f, 5000.f, 'A')}}, false);
    EXPECT_EQ(dlg->GetMatches().size(), 0u);
    dlg->StartOrStop();
    // Discards the request kinds recorded up to the start, so the later call returns only what the
    // reply itself caused.
    center.TakePluginKinds();
    Push({{pA, MonitorTrade(1, 10.f, 5000.f, 'A')}, {pB, MonitorTrade(2, 10.f, 500.f, 'A')},
          {pB, MonitorTrade(3, 10.f, 6000.f, 'B')}},
         false);
    // The trade with volume 500 is filtered out, so a reply goes through the same condition as a
    // push.
    EXPECT_EQ(dlg->GetMatches().size(), 2u);
    EXPECT_EQ(dlg->GetDataRowCount(), 2);
    EXPECT_EQ(CString(dlg->GetGrid().GetItemText(1, 1)), CString(L"600002")) << "newest on top";
    const std::vector<int> aKinds = center.TakePluginKinds();
    // Exactly one request follows the reply, and it is the subscription to pushed data.
    ASSERT_EQ(aKinds.size(), 1u);
    EXPECT_EQ(aKinds[0], int(EPCTReqPushPlugInMerchData));
}

TEST_F(MainMonitorInfo, TheMonitorRequestNamesTheRange)
{
    // A market range is sent with the code -1 and a system block with an empty code. Both use
    // EMSMarket, and the block's id 2005 travels in the market id field.
    const struct {
        int kind, id;
        int number;
        const wchar_t* code;
    } cases[] = {{CDlgMainMontiorInfo::ERKMarket, 1, EMSMarket, L"-1"}, {CDlgMainMontiorInfo::ERKSysBlock, 2005, EMSMarket, L""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CArray<CMerch*, CMerch*> a;
        a.Add(pA);
        dlg->SetRange(c.kind, c.id, L"x", a);
        center.aPlugin.clear();
        view.RequestViewData();
        ASSERT_EQ(center.aPlugin.size(), 1u);
        // The recorded request stays owned by the center, so pReq is valid only until aPlugin is
        // cleared in the next round.
        const auto* pReq = dynamic_cast<const CMmiReqMainMonitor*>(center.aPlugin[0].get());
        ASSERT_NE(pReq, nullptr);
        EXPECT_EQ(pReq->m_iNumber, c.number);
        EXPECT_EQ(pReq->m_iMarketId, c.id);
        EXPECT_EQ(pReq->m_StrMerchCode, CString(c.code));
    }
    // An id of -1 with an empty list stands for no range, and then nothing may be sent at all.
    dlg->SetRange(CDlgMainMontiorInfo::ERKMarket, -1, L"", CArray<CMerch*, CMerch*>());
    center.aPlugin.clear();
    view.RequestViewData();
    EXPECT_TRUE(center.aPlugin.empty()) << "no range chosen";
}

TEST_F(MainMonitorInfo, AtMost100RowsAreSavedAndNoneWithoutData)
{
    EXPECT_TRUE(dlg->ToXmlRows().IsEmpty());
    const std::string strEmpty(CW2A(view.ToXml(), CP_UTF8));
    EXPECT_EQ(strEmpty.find("MM_Data"), std::string::npos);
    StartOnVolume();
    std::vector<std::pair<CMerch*, T_MainMonitorNode>> aTrades;
    // Volumes run from 2000 to 2149 with the time, so the volume of the first saved row tells from
    // which end the rows were taken.
    for (int i = 0; i < 150; ++i)
        aTrades.push_back({pA, MonitorTrade(i, 10.f, 2000.f + float(i), 'A')});
    Push(aTrades);
    ASSERT_EQ(dlg->GetDataRowCount(), 150);
    TiXmlDocument Doc;
    Doc.Parse(std::string(CW2A(view.ToXml(), CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error()) << Doc.ErrorDesc();
    const TiXmlElement* pData = Doc.RootElement()->FirstChildElement("MM_Data");
    ASSERT_NE(pData, nullptr);
    int n = 0;
    for (const TiXmlElement* p = pData->FirstChildElement("MM_Row"); p; p = p->NextSiblingElement("MM_Row"))
        ++n;
    EXPECT_EQ(n, 100);
    EXPECT_STREQ(pData->FirstChildElement("MM_Row")->Attribute("vol"), "2149.00") << "the top rows, newest first";
    // The threshold is written with three decimals, so the 1000 that was typed in comes back as
    // 1000.000.
    EXPECT_STREQ(Doc.RootElement()->Attribute("MMValue"), "1000.000");
}

TEST_F(MainMonitorInfo, ALayoutStartsTheMonitoringOnlyWhenItsSettingsPass)
{
    const struct {
        const char* value;
        bool running;
        const wchar_t* toast;
    } cases[] = {{"0", false, L"输入的数值必须大于300！"}, {"500", true, L""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A new view for each case starts without a toast, so the empty text expected for 500
        // means that nothing was shown. It uses child id 2 because the fixture's view already has
        // 1 under the same host.
        CIoViewMainMonitoring Fresh;
        Fresh.SetCenterManager(&center);
        ASSERT_TRUE(Fresh.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &host, 2));
        const std::string strXml = std::string("<IoView IoViewType=\"IoViewMainMonitoring\" MerchCode=\"\" MakretId=\"-1\" "
                                               "MM_MarketId=\"1\" MM_MarketName=\"上海\" RangeIndex=\"2\" ValueIndex=\"0\" "
                                               "CondictIndex=\"0\" MMValue=\"") +
                                   c.value + "\" Sound=\"0\" Tipwind=\"0\" MMLeft=\"0\"/>";
        TiXmlDocument Doc;
        Doc.Parse(strXml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        // FromXml succeeds in both cases. A threshold that is refused does not make the layout
        // invalid; it only leaves the panel stopped with the toast set.
        ASSERT_TRUE(Fresh.FromXml(Doc.RootElement()));
        EXPECT_EQ(Fresh.GetDialog()->IsMonitoring(), c.running);
        EXPECT_EQ(Fresh.GetDialog()->GetLastToast(), CString(c.toast));
        Fresh.DestroyWindow();
    }
}

TEST_F(MainMonitorInfo, AHiddenHostStopsARunningMonitoring)
{
    StartOnVolume();
    view.OnHostHidden();
    EXPECT_FALSE(dlg->IsMonitoring());
    // The second call guards against a plain toggle: calling StartOrStop without looking at the
    // state would start the monitoring again here.
    view.OnHostHidden();
    EXPECT_FALSE(dlg->IsMonitoring()) << "a stopped monitoring stays stopped";
}

TEST(MainMonitorInfoPicture, TheMonitoringWindowListsLiveHitsInBothSkins)
{
    // The skin is shared by the whole process, so the current one is remembered and put back after
    // the loop.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // Lives until the end of the round, and so outlasts the dialog, whose view points to it.
        CRecordingCenter center;
        CMerch* pA = center.Add(0, 1, L"600001", L"甲股份");
        CMerch* pB = center.Add(0, 1, L"600002", L"乙股份");
        pA->GetOrCreateRealtimePrice()->m_fPricePrevClose = 10.f;
        pB->GetOrCreateRealtimePrice()->m_fPricePrevClose = 20.f;
        auto* pDlg = new CDlgImmediateMonitoring;
        ASSERT_TRUE(pDlg->Create(CDlgImmediateMonitoring::IDD, nullptr));
        pDlg->MoveWindow(0, 0, 760, 340);
        pDlg->ShowWindow(SW_SHOW);
        CIoViewMainMonitoring* pView = pDlg->GetView();
        ASSERT_NE(pView, nullptr);
        pView->SetCenterManager(&center);
        CDlgMainMontiorInfo* pInfo = pView->GetDialog();
        ASSERT_NE(pInfo, nullptr);
        CArray<CMerch*, CMerch*> a;
        a.Add(pA);
        a.Add(pB);
        pInfo->SetRange(CDlgMainMontiorInfo::ERKMarket, 1, L"上证A股", a);
        pInfo->SetCondition(2, 0, 0, L"1000");
        pInfo->StartOrStop();
        ASSERT_TRUE(pInfo->IsMonitoring());
        CMmiRespMainMonitor Resp;
        Resp.SetKind(EPCTRespMainMonitorPush);
        // Twelve trades one minute apart, with volumes from 1500 to 4250, all above the threshold
        // of 1000. The factor runs from 0.98 at i = 0 through exactly 1 at i = 5 to 1.024 at i =
        // 11, so the picture shows falling, unchanged and rising rows. pB gets every third trade,
        // and i = 0, 4 and 8 are of kind B.
        for (int i = 0; i < 12; ++i) {
            CMerch* p = i % 3 ? pA : pB;
            T_MainMonitorItem Item;
            Item.m_iMarketId = 1;
            Item.m_StrMerchCode = p->GetCode();
            const float fRef = p == pA ? 10.f : 20.f;
            Item.m_aNodes.push_back(MonitorTrade(60 * i, fRef * (1.f + 0.004f * float(i - 5)), 1500.f + 250.f * float(i),
                                                 i % 4 ? 'A' : 'B'));
            Resp.m_aItems.push_back(Item);
        }
        pView->OnVDataPluginResp(&Resp);
        EXPECT_EQ(pInfo->GetDataRowCount(), 12);
        pView->SkinNotifyUpdate(E_SkinFaceUpdate(1));
        // Lets pending messages, painting among them, be handled before the window is captured.
        platform::test::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(pDlg->GetSafeHwnd(), std::string("main_monitor_hits_") + (skin ? "white" : "black") + ".png"));
        pDlg->DestroyWindow();
        // Destroying the window does not free the object, so it is deleted here by hand.
        delete pDlg;
        platform::test::Pump();
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
