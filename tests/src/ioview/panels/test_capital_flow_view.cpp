// The capital-flow view: which replies become its records and what it shows of them (the
// day's record, the five days' sum), when it repaints and asks again, the values of its
// drawing (the pie, the volume rows, a net bar of 0), its layout element, and its pictures
// in both skins.
#include "ioview/panels/IoViewCapitalFlow.h"

#include "analysis_test_support.h"
#include "picture_checks.h"
#include "ctrlpack/SkinManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;
using namespace analysistest;

namespace {

class CTestCapitalFlow : public CIoViewCapitalFlow {
public:
    void RequestViewData() override
    {
        ++iRequests;
        CIoViewCapitalFlow::RequestViewData();
    }
    int iRequests = 0;
};

class CapitalFlow : public ::testing::Test {
public:
    void SetUp() override
    {
        pMerch = center.Add(0, 1, L"600001", L"测试股份");
        pOther = center.Add(0, 1, L"600002", L"其他股份");
        host.Make(300, 660);
        view.SetCenterManager(&center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 660),
                                host.pFrame, 1));
        view.OnVDataMerchChanged(1, L"600001", pMerch);
        pt::Pump();
        center.TakePluginKinds();
        view.iRequests = 0;
    }
    void TearDown() override
    {
        if (view.m_hWnd)
            view.DestroyWindow();
    }
    void Day(const std::vector<T_TickEx>& a)
    {
        CMmiRespTickEx r;
        for (const T_TickEx& t : a)
            r.m_aTickEx.Add(t);
        view.OnVDataPluginResp(&r);
    }
    void Days(const std::vector<T_TickEx>& a)
    {
        CMmiRespTickExList r;
        for (const T_TickEx& t : a)
            r.m_aTickEx.Add(t);
        view.OnVDataPluginResp(&r);
    }
    T_TickEx Own(float fScale) { return MakeTickEx(1, L"600001", SampleFlow(fScale)); }
    T_TickEx Others(float fScale) { return MakeTickEx(1, L"600002", SampleFlow(fScale)); }
    static T_CapitalFlowDataPseudo Figures(float fScale)
    {
        T_CapitalFlowDataPseudo d;
        CIoViewCapitalFlow::TickExToFlowData(MakeTickEx(1, L"600001", SampleFlow(fScale)), d);
        return d;
    }
    bool Repainting()
    {
        CRect rc;
        return view.GetUpdateRect(&rc) && !rc.IsRectEmpty();
    }

    CRecordingCenter center;
    CMerch* pMerch = nullptr;
    CMerch* pOther = nullptr;
    T_Host host;
    CTestCapitalFlow view;
};

TEST_F(CapitalFlow, TheRecordFiguresAreTheStatisticsValuesBySize)
{
    T_Flow f;
    for (int c = 0; c < 4; ++c) {
        f.afBuyVolume[c] = 100.f + c;
        f.afSellVolume[c] = 200.f + c;
        f.afBuyAmount[c] = 300.f + c;
        f.afSellAmount[c] = 400.f + c;
        f.afMore[c] = 500.f + c;
    }
    T_CapitalFlowDataPseudo d;
    CIoViewCapitalFlow::TickExToFlowData(MakeTickEx(1, L"600001", f), d);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(d.m_afFigures[c], 100.f + c);
        EXPECT_EQ(d.m_afFigures[4 + c], 200.f + c);
        EXPECT_EQ(d.m_afFigures[8 + c], 300.f + c);
        EXPECT_EQ(d.m_afFigures[12 + c], 400.f + c);
        EXPECT_EQ(d.m_afFigures[16 + c], 500.f + c);
    }
    // Adding and comparing leave figures 16 to 19 out.
    T_CapitalFlowDataPseudo e = d;
    e.m_afFigures[17] = 1;
    EXPECT_TRUE(e == d);
    e += d;
    EXPECT_EQ(e.m_afFigures[0], 200.f);
    EXPECT_EQ(e.m_afFigures[17], 1.f);
}

// Replies in turn: which become records and what the day and the five days show.
TEST_F(CapitalFlow, RepliesBecomeRecordsAndTheShownFiguresFollowTheMode)
{
    struct Step {
        const char* what;
        std::function<void(CapitalFlow&)> reply;
        std::vector<float> records;  // the scale of each record afterwards
    };
    const Step steps[] = {
        {"the day's figures, another merchandise's first",
         [](CapitalFlow& t) { t.Day({t.Others(9), t.Own(1)}); }, {1}},
        {"a period record of the day replaces record 0",
         [](CapitalFlow& t) {
             CMmiRespPeriodTickEx r;
             r.m_aTickEx.Add(t.Own(2));
             t.view.OnVDataPluginResp(&r);
         },
         {2}},
        {"five days' totals do not stand for the day",
         [](CapitalFlow& t) {
             CMmiRespPeriodTickEx r;
             r.m_bytePeriod = 5;
             r.m_aTickEx.Add(t.Own(7));
             t.view.OnVDataPluginResp(&r);
         },
         {2}},
        {"a day list that ends with another merchandise is ignored",
         [](CapitalFlow& t) { t.Days({t.Own(3), t.Own(4), t.Others(5)}); }, {2}},
        {"a day list of this merchandise replaces the records",
         [](CapitalFlow& t) { t.Days({t.Own(3), t.Others(8), t.Own(4), t.Own(5), t.Own(6), t.Own(7)}); },
         {3, 4, 5, 6, 7}},
        {"the day's figures replace record 0 only", [](CapitalFlow& t) { t.Day({t.Own(10)}); }, {10, 4, 5, 6, 7}},
        {"another merchandise's figures are ignored", [](CapitalFlow& t) { t.Day({t.Others(11)}); },
         {10, 4, 5, 6, 7}},
        {"an empty reply is ignored", [](CapitalFlow& t) { t.Day({}); }, {10, 4, 5, 6, 7}},
    };
    for (const Step& s : steps) {
        s.reply(*this);
        const auto& a = view.GetRecords();
        ASSERT_EQ(size_t(a.GetSize()), s.records.size()) << s.what;
        for (size_t i = 0; i < s.records.size(); ++i)
            EXPECT_TRUE(a[INT_PTR(i)] == Figures(s.records[i])) << s.what << ", record " << i;
        EXPECT_TRUE(view.GetShownFigures() == Figures(s.records[0])) << s.what << ": the day shows record 0";
    }
    // Five days: the sum of the records, from the next reply on.
    view.SetDayMode(1);
    EXPECT_TRUE(view.GetShownFigures() == Figures(10)) << "shown as held until a reply";
    Day({Own(10)});
    T_CapitalFlowDataPseudo Sum;
    for (float f : {10.f, 4.f, 5.f, 6.f, 7.f})
        Sum += Figures(f);
    EXPECT_TRUE(view.GetShownFigures() == Sum);
    // A reply without a merchandise or a center manager changes nothing.
    view.OnVDataMerchChanged(1, L"600002", pOther);
    EXPECT_EQ(view.GetRecords().GetSize(), 0) << "a new merchandise starts empty";
    EXPECT_TRUE(view.GetShownFigures() == T_CapitalFlowDataPseudo());
}

TEST_F(CapitalFlow, FiguresBeyondTheFifteenthDoNotRepaint)
{
    Day({Own(1)});
    pt::Pump();
    view.ValidateRect(nullptr);
    T_Flow f = SampleFlow(1);
    f.afMore[2] = 12345;
    Day({MakeTickEx(1, L"600001", f)});
    EXPECT_FALSE(Repainting());
    EXPECT_EQ(view.GetShownFigures().m_afFigures[18], 0.f) << "the shown figures stay whole";
    f.afSellAmount[3] += 1;
    Day({MakeTickEx(1, L"600001", f)});
    EXPECT_TRUE(Repainting());
    EXPECT_EQ(view.GetShownFigures().m_afFigures[18], 12345.f);
}

TEST_F(CapitalFlow, TheDayModeAsksAgainAndKeepsTheRecords)
{
    Days({Own(1), Own(2)});
    ASSERT_EQ(view.GetRecords().GetSize(), 2);
    struct Case {
        int iMode;
        std::vector<int> kinds;
    } cases[] = {
        {1, {EPCTReqHistoryTickEx, EPCTReqPushPlugInMerchData}},
        {1, {}},
        {0, {EPCTReqTickEx, EPCTReqPushPlugInMerchData}},
    };
    for (const Case& c : cases) {
        view.SetDayMode(c.iMode);
        EXPECT_EQ(center.TakePluginKinds(), c.kinds) << "mode " << c.iMode;
        EXPECT_EQ(view.GetRecords().GetSize(), 2);
    }
    // The tabs: the left half one day, the right half five days.
    const CRect rc = view.GetDayTabRect();
    ASSERT_FALSE(rc.IsRectEmpty());
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right - 3, rc.CenterPoint().y));
    EXPECT_EQ(view.GetDayMode(), 1);
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 3, rc.CenterPoint().y));
    EXPECT_EQ(view.GetDayMode(), 0);
    // The push subscription is of the day's statistics.
    center.TakePluginKinds();
    view.RequestViewData();
    ASSERT_EQ(center.aPlugin.size(), 2u);
    const auto* pPush = PluginCast<CMmiReqPushPlugInMerchData>(center.aPlugin[1].get());
    ASSERT_TRUE(pPush);
    EXPECT_EQ(pPush->m_iType, int(EPPTTickEx));
    EXPECT_EQ(pPush->m_StrMerchCode, L"600001");
}

TEST_F(CapitalFlow, TheTimerAsksOnlyWhileTheViewIsShown)
{
    for (BOOL bShown : {FALSE, TRUE}) {
        view.m_bShowFlag = bShown;
        view.iRequests = 0;
        view.SendMessage(WM_TIMER, CIoViewCapitalFlow::kTimerRequest, 0);
        EXPECT_EQ(view.iRequests, bShown ? 1 : 0);
    }
}

TEST_F(CapitalFlow, DrawingValuesOfThePieTheRowsAndANetOfZero)
{
    struct PieCase {
        const char* what;
        float fBought, fSold;
        float fSweep, fUnit;
        const wchar_t *pszBought, *pszSold;
    } pies[] = {
        {"nothing traded: two halves", 0, 0, 180, 1, L"0(0%)", L"0(0%)"},
        {"buying from 10 000, selling below: unit 1", 30000, 6000, 300, 1, L"30000(83%)", L"6000(17%)"},
        {"selling from 10 000: 万", 6000, 12000, 120, 10000, L"1(33%)", L"1(67%)"},
    };
    for (const PieCase& c : pies) {
        T_CapitalFlowDataPseudo d;
        d.m_afFigures[0] = c.fBought;
        d.m_afFigures[5] = c.fSold;
        const CIoViewCapitalFlow::T_PieFace Face = CIoViewCapitalFlow::CalcPieFace(d);
        EXPECT_FLOAT_EQ(Face.fSweep, c.fSweep) << c.what;
        EXPECT_EQ(Face.fUnit, c.fUnit) << c.what;
        EXPECT_EQ(std::wstring(Face.StrBought.GetString()), c.pszBought) << c.what;
        EXPECT_EQ(std::wstring(Face.StrSold.GetString()), c.pszSold) << c.what;
        EXPECT_EQ(Face.StrUnit.IsEmpty(), c.fUnit == 1) << c.what;
    }
    struct RowCase {
        const char* what;
        int iHeight, hs, hn;
        int iCaption, iBar, iGap;
    } rows[] = {
        {"tall: a fourteenth each", 420, 12, 14, 60, 30, 30},
        {"short: the text heights and the gap", 180, 12, 14, 32, 14, 8},
        {"no room for a gap: a fourteenth each", 100, 12, 14, 14, 7, 7},
    };
    for (const RowCase& c : rows) {
        const auto r = CIoViewCapitalFlow::CalcDetailRows(c.iHeight, c.hs, c.hn);
        EXPECT_EQ(r.iCaption, c.iCaption) << c.what;
        EXPECT_EQ(r.iBar, c.iBar) << c.what;
        EXPECT_EQ(r.iGap, c.iGap) << c.what;
    }
    // A net of 0 is a bar of one pixel above the zero line.
    CClientDC dc(&view);
    const CRect rcColumn(10, 20, 40, 220);
    const CRect rcBar = view.DrawFlowBarV(dc, rcColumn, 120, L"大单", 0, 0, RGB(255, 0, 0));
    EXPECT_EQ(rcBar, CRect(10, 119, 40, 120));
    const CRect rcDown = view.DrawFlowBarV(dc, rcColumn, 120, L"大单", -50, -100, RGB(0, 255, 0));
    EXPECT_EQ(rcDown, CRect(10, 121, 40, 171)) << "half of the room below the line";
    const CRect rcShort = view.DrawFlowBarH(dc, CRect(0, 0, 200, 10), L"小单", 0, 0, RGB(0, 0, 255));
    EXPECT_EQ(rcShort.Width(), 1) << "at least one pixel";
}

TEST_F(CapitalFlow, TheLayoutElementKeepsTheTabNamesEscapedAndTheMerchandise)
{
    view.m_StrTabName = L"a\"&<b";
    view.m_StrTabTradName = L"甲\"&<乙";
    const CString StrXml = view.ToXml();
    TiXmlDocument Doc;
    Doc.Parse(std::string(CW2A(StrXml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error()) << Doc.ErrorDesc();
    CTestCapitalFlow Back;
    Back.SetCenterManager(&center);
    ASSERT_TRUE(Back.FromXml(Doc.RootElement()));
    EXPECT_EQ(Back.m_StrTabName, L"a\"&<b");
    EXPECT_EQ(Back.m_StrTabTradName, L"甲\"&<乙");
    EXPECT_EQ(Back.GetMerchXml(), pMerch);
    EXPECT_EQ(Back.iRequests, 1) << "read back, it asks for its data";
    // Another view's element is refused.
    TiXmlDocument Other;
    Other.Parse("<IoView IoViewType=\"IoViewChouMa\" MerchCode=\"600001\" MakretId=\"1\"></IoView>");
    EXPECT_FALSE(Back.FromXml(Other.RootElement()));
    EXPECT_NE(view.GetDefaultXML().Find(L"IoViewType=\"IoViewCapitalFlow\""), -1);
}

TEST(CapitalFlowPictures, OneDayAndFiveDaysInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    CRecordingCenter center;
    CMerch* pMerch = center.Add(0, 1, L"600001", L"测试股份");
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (int iMode = 0; iMode <= 1; ++iMode) {
            T_Host host;
            host.Make(300, 660);
            CIoViewCapitalFlow view;
            view.SetCenterManager(&center);
            ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 660),
                                    host.pFrame, 1));
            view.OnVDataMerchChanged(1, L"600001", pMerch);
            view.SetDayMode(iMode);
            CMmiRespTickExList r;
            T_Flow today = SampleFlow(1);
            today.afBuyAmount[3] = today.afSellAmount[3] - 150000;  // the small orders sold more
            r.m_aTickEx.Add(MakeTickEx(1, L"600001", today));
            for (float f : {1.3f, 0.8f, 1.1f, 0.9f})
                r.m_aTickEx.Add(MakeTickEx(1, L"600001", SampleFlow(f)));
            view.OnVDataPluginResp(&r);
            pt::Pump();
            const std::string name = std::string("capital_flow_") + (iMode ? "five_days_" : "one_day_") +
                                     (skin ? "white" : "black") + ".png";
            EXPECT_TRUE(pt::RenderToPng(view.m_hWnd, pt::OutputPath(name)));
            // Every part of the view has its room.
            EXPECT_FALSE(view.GetTitleRect().IsRectEmpty());
            EXPECT_FALSE(view.GetPieRect().IsRectEmpty());
            EXPECT_FALSE(view.GetDetailRect().IsRectEmpty());
            EXPECT_FALSE(view.GetNetRect().IsRectEmpty());
            // Buying in red and selling in green in the pie, the detail bars and the net bars.
            const pt::Capture cap = pt::CaptureWindow(view.m_hWnd);
            for (const CRect& rc : {view.GetPieRect(), view.GetDetailRect(), view.GetNetRect()}) {
                EXPECT_GT(picture::CountWhere(cap, rc, picture::IsReddish), 100) << name;
                EXPECT_GT(picture::CountWhere(cap, rc, picture::IsGreenish), 100) << name;
            }
            EXPECT_TRUE(picture::HasInk(cap, view.GetTitleRect(), view.GetIoViewColor(ESCBackground))) << "the title";
            view.DestroyWindow();
        }
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace
