// The positions gauge: the needle from the last value of "工作线" of the formula "仓位统计"
// over its merchandise's day K-lines (never above 60, an invalid value or a missing formula
// changing nothing), its element, and what it shows in both skins.
#include "ioview/panels/IoViewPositions.h"

#include "ctrlpack/SkinManager.h"
#include "ioview/panels/signals_test_support.h"

#include <tinyxml.h>

using namespace signaltest;

namespace {

using GaugeView = FormulaView<CIoViewPositions>;

// Puts the gauge in a real child window that fills a 260 by 240 popup, so both message handling
// and drawing can be tested. Tests call the view's notification handlers directly and read the
// needle back from its meter.
class PositionsGauge : public SignalsTest {
protected:
    // The spy is attached before the window is created, so requests sent during creation are
    // recorded too. Clearing the record after the pump gives each test an empty list to start
    // from.
    void SetUp() override
    {
        SignalsTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 260, 240, nullptr,
                                    nullptr));
        view.SetCenterManager(spy.get());
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 240), &parent, 1));
        platform::test::Pump();
        spy->sent.clear();
    }
    // The child window goes before its parent, and the view lets go of the spy before the base
    // class tears down.
    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
        view.SetCenterManager(nullptr);
        SignalsTest::TearDown();
    }
    void Show(CMerch* pMerch) { view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch); }
    double Needle() { return view.GetMeter().GetNeedleValue(); }

    CWnd parent;
    GaugeView view;
};

}  // namespace

TEST_F(PositionsGauge, NeedleFollowsTheLastValueOfTheWorkLine)
{
    CMerch* pStock = Find(1, L"600000");
    ASSERT_TRUE(pStock);
    Bars(pStock, MakeBars(80, 20.f, 0.01f));
    // The bars are in place but the view has not been told of any merchandise, so the needle still
    // rests at 0.
    EXPECT_DOUBLE_EQ(Needle(), 0);
    view.formulas.Set(CIoViewPositions::kFormulaName, L"工作线:42.5;");
    Show(pStock);
    EXPECT_DOUBLE_EQ(Needle(), 42.5) << "the bars the page holds show at once";
    EXPECT_TRUE(spy->sent.empty()) << "it asks for nothing itself";
    // The rows run in order on one view, and "unchanged" means the value left by the row before:
    // 12 stays through the invalid value and the missing line, then 33 replaces it.
    const struct {
        const wchar_t* formula;
        double needle;
    } cases[] = {
        {L"工作线:75;", 60},                        // never above the scale
        {L"工作线:12;", 12},
        {L"工作线:IF(C>1000,30,DRAWNULL);", 12},  // an invalid last value: unchanged
        {L"X:25;", 12},                              // no work line
        {L"A:10;工作线:33;", 33},                    // the line of that name
        {L"工作线:-5;", 0},
    };
    for (const auto& c : cases) {
        view.formulas.Set(CIoViewPositions::kFormulaName, c.formula);
        // Setting a formula moves nothing by itself; this day K-line notice is what makes the view
        // calculate again.
        view.OnVDataMerchKLineUpdate(pStock, EKTBDay);
        EXPECT_DOUBLE_EQ(Needle(), c.needle) << CW2A(c.formula, CP_UTF8);
    }
    // Another merchandise's K-lines and a missing formula leave the needle.
    view.formulas.Set(CIoViewPositions::kFormulaName, L"工作线:50;");
    CMerch* pOther = Find(1, L"600004");
    Bars(pOther, MakeBars(80, 10.f, 0.01f));
    // The needle is at 0 from the -5 row while the formula now gives 50, so taking this notice by
    // mistake would show as 50.
    view.OnVDataMerchKLineUpdate(pOther, EKTBDay);
    EXPECT_DOUBLE_EQ(Needle(), 0);
    view.formulas.Remove(CIoViewPositions::kFormulaName);
    view.OnVDataMerchKLineUpdate(pStock, EKTBDay);
    EXPECT_DOUBLE_EQ(Needle(), 0);
    view.SendMessage(WM_TIMER, CIoViewPositions::kTimerRequest, 0);
    EXPECT_TRUE(spy->sent.empty());
}

// No formula is set here, so the needle comes from the one the fixture already provides. The two
// sets of bars drive it to both ends of the scale, 60 and 0.
TEST_F(PositionsGauge, LibraryFormulaGivesFullPositionOverRisingBars)
{
    CMerch* pStock = Find(1, L"600000");
    Bars(pStock, MakeBars(100, 10.f, 0.05f));
    Show(pStock);
    EXPECT_DOUBLE_EQ(Needle(), 60);
    Bars(pStock, MakeBars(100, 20.f, -0.05f));
    view.OnVDataMerchKLineUpdate(pStock, EKTBDay);
    EXPECT_DOUBLE_EQ(Needle(), 0);
}

TEST_F(PositionsGauge, AttendsItsMerchandiseOnceAndByServiceKind)
{
    CMerch* pStock = Find(1, L"600000");
    Show(pStock);
    ASSERT_EQ(view.m_aSmartAttendMerchs.GetSize(), 1);
    // A second Show that rebuilt the list would overwrite this value, so finding it again proves
    // the entry was left alone.
    view.m_aSmartAttendMerchs[0].m_iDataServiceTypes = 0x7F;  // marks the entry
    Show(pStock);
    ASSERT_EQ(view.m_aSmartAttendMerchs.GetSize(), 1);
    EXPECT_EQ(view.m_aSmartAttendMerchs[0].m_iDataServiceTypes, 0x7F) << "the same merchandise changes nothing";
    EXPECT_TRUE(view.IsAttendData(pStock, EDSTGeneral));
    EXPECT_FALSE(view.IsAttendData(pStock, EDSTKLine));
}

TEST_F(PositionsGauge, ElementRoundTripsAndForeignElementsAreRefused)
{
    CMerch* pStock = Find(1, L"600000");
    Show(pStock);
    const CString StrXml = view.ToXml();
    // "<IoView " is 8 characters long, so position 8 means the type is the first attribute of the
    // element.
    EXPECT_EQ(StrXml.Find(L"IoViewType=\"IoViewPositions\""), 8);
    EXPECT_NE(StrXml.Find(L"MerchCode=\"600000\""), -1);
    EXPECT_NE(StrXml.Find(L"MakretId=\"1\""), -1);

    const std::string StrSaved(CW2A(StrXml, CP_UTF8));
    GaugeView fresh;
    fresh.SetCenterManager(spy.get());
    // The type must be present and match in case, and the element name must be IoView. An unknown
    // code is different: the element is accepted but yields no merchandise.
    const struct {
        const char* xml;
        bool taken;
        CMerch* merch;
    } cases[] = {
        {StrSaved.c_str(), true, pStock},
        {"<IoView MerchCode=\"600000\" MakretId=\"1\" />", false, nullptr},
        {"<IoView IoViewType=\"IoViewSuggestPosition\" MerchCode=\"600000\" MakretId=\"1\" />", false, nullptr},
        {"<IoView IoViewType=\"ioviewpositions\" MerchCode=\"600000\" MakretId=\"1\" />", false, nullptr},
        {"<View IoViewType=\"IoViewPositions\" MerchCode=\"600000\" MakretId=\"1\" />", false, nullptr},
        {"<IoView IoViewType=\"IoViewPositions\" MerchCode=\"NOSUCH\" MakretId=\"1\" />", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        TiXmlDocument Doc;
        Doc.Parse(c.xml);
        ASSERT_TRUE(Doc.RootElement());
        // Reset for each row, so that a pointer from an earlier accepted element cannot be taken
        // for this row's result.
        fresh.m_pMerchXml = nullptr;
        EXPECT_EQ(fresh.FromXml(Doc.RootElement()), c.taken);
        EXPECT_EQ(fresh.m_pMerchXml, c.merch);
    }
    // The last row left the view without merchandise; the default element then has an empty code
    // and market -1.
    const CString StrDefault = fresh.GetDefaultXML();
    EXPECT_NE(StrDefault.Find(L"MerchCode=\"\""), -1);
    EXPECT_NE(StrDefault.Find(L"MakretId=\"-1\""), -1);
    fresh.SetCenterManager(nullptr);
}

TEST_F(PositionsGauge, GaugeFillsTheViewInBothSkins)
{
    CMerch* pStock = Find(1, L"600000");
    Bars(pStock, MakeBars(80, 20.f, 0.01f));
    view.formulas.Set(CIoViewPositions::kFormulaName, L"工作线:42.5;");
    Show(pStock);
    // The skin belongs to the whole process, so it is put back at the end for the tests that
    // follow.
    const int iOldSkin = CSkinManager::GetSkinType();
    for (int skin : {ESTBlack, ESTWhite}) {
        SCOPED_TRACE(skin == ESTBlack ? "black" : "white");
        CSkinManager::Ins()->ChangeSkinType(skin, L"", false);
        view.SkinNotifyUpdate(ESFUSkin);
        platform::test::Pump();
        CRect rc;
        view.GetMeter().GetWindowRect(&rc);
        EXPECT_EQ(rc.Width(), 260);
        EXPECT_EQ(rc.Height(), 240);
        // The needle stands at 42.5, but the text shows no fraction.
        EXPECT_EQ(view.GetMeter().GetValueText(), CString(L"42"));
        const std::string StrName = skin == ESTBlack ? "positions_gauge_black.png" : "positions_gauge_white.png";
        ASSERT_TRUE(platform::test::RenderToPng(parent.m_hWnd, platform::test::OutputPath(StrName)));
        const platform::test::Capture cap = platform::test::CaptureWindow(parent.m_hWnd);
        // Comparing two truth values covers both skins: the corner must be white in the white skin
        // and must not be white in the black one.
        EXPECT_EQ(cap.at(5, 5) == RGB(255, 255, 255), skin == ESTWhite);
    }
    CSkinManager::Ins()->ChangeSkinType(iOldSkin, L"", false);
}
