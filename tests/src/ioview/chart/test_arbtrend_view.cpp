// The arbitrage trend view over the embedded market: a model's legs and the day they share,
// the spread built once per batch of leg updates, an incomplete model, its settings, and
// pictures of the chart in both skins.
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "indicalc/FormulaLib.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/NodeSequence.h"
#include "ioview/chart/ArbitrageChartIndex.h"
#include "ioview/chart/IoViewTrendArbitrage.h"
#include "picture_checks.h"
#include "platform_test.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "../trend/tick_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace pt = platform::test;

namespace {

// The market's clock is started on this day and the expected bar times are built from it with
// ticktest::At, so the two move together. The day needs both sessions, because the point counts in
// the tests rest on them.
constexpr int kArbViewDay = 20240603;  // a trading Monday

// A menu as text: "text[id]" per item, "text{...}" per pop-up, "|" per separator.
std::wstring ArbMenuText(CNewMenu* pMenu)
{
    // A null menu counts as zero items and gives an empty string. Pop-ups recurse, so a nested
    // menu reads as one line, for instance "|" followed by "name{first[10]second[11]}".
    std::wstring s;
    const int n = pMenu ? int(pMenu->GetMenuItemCount()) : 0;
    for (int i = 0; i < n; ++i) {
        CString StrText;
        pMenu->GetMenuText(UINT(i), StrText, MF_BYPOSITION);
        // The pop-up test comes before the id is read, because GetMenuItemID gives -1 for an item
        // that opens a sub-menu and that would be printed as a huge number.
        if (CNewMenu* pSub = pMenu->GetSubMenu(i)) {
            s += std::wstring(StrText.GetString()) + L"{" + ArbMenuText(pSub) + L"}";
            continue;
        }
        const UINT nId = pMenu->GetMenuItemID(i);
        // Id 0 is what a separator reports, so it is written as a bare bar. The id in brackets
        // lets a test look for a command without knowing its caption.
        s += nId == 0 ? std::wstring(L"|") : std::wstring(StrText.GetString()) + L"[" + std::to_wstring(nId) + L"]";
    }
    return s;
}

// Opens protected members of the chart to the tests and replaces the two calls that would show
// something to a user. Menus and toasts end up in lists, so a test can raise one through the real
// command path and then read what was offered.
class CArbTrendTestView : public CIoViewTrendArbitrage {
public:
    using CIoViewChart::m_pRegionMain;
    using CIoViewChart::m_SubRegions;
    using CIoViewChart::m_pRegionCurrent;
    using CIoViewChart::m_pRegionXAxis;
    // The menu is turned into text at once, while the caller's CNewMenu still exists; keeping the
    // pointer would leave it dangling after the call. No menu is tracked, so the test does not
    // block, and the 0 returned stands for no command chosen.
    UINT TrackChartMenuEx(CNewMenu* pPopup, CPoint ptScreen, UINT nFlags, CWnd* pOwner) override
    {
        (void)ptScreen;
        aMenus.push_back(ArbMenuText(pPopup));
        aFlags.push_back(nFlags);
        aOwners.push_back(pOwner);
        return 0;
    }
    // Only the wording is kept; the placement flag is dropped, so tests cannot tell the two
    // placements apart.
    void ShowChartToast(const CString& StrText, bool bOverView) override
    {
        (void)bOverView;
        aToasts.push_back(StrText.GetString());
    }
    std::vector<std::wstring> aMenus, aToasts;
    std::vector<UINT> aFlags;
    std::vector<CWnd*> aOwners;
};

// Holds one market centre, one parent window and one view per test. A test calls Open, gives the
// view a model with SetArbitrage, then calls Settle before it reads any bars. TearDown runs even
// when an assertion has ended the test early, so Close has to cope with a fixture that is only
// partly built.
class ArbTrendView : public ::testing::Test {
protected:
    // iHhmm is the time of day the market believes it is, such as 1400 for 14:00, and so decides
    // how many minutes exist. A fatal assertion in here only leaves this helper, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE. It does not close a view opened earlier; a test
    // that reopens calls Close first.
    void Open(int iHhmm)
    {
        pView = std::make_unique<CArbTrendTestView>();
        center = CreateCenterManager(ticktest::TickCenterConfig("arbtrend", ticktest::At(kArbViewDay, iHhmm).GetTime()));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                                    nullptr));
        // The view gets its centre before its window is created, so code that runs during creation
        // already finds it.
        V().SetCenterManager(center);
        ASSERT_TRUE(V().Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 1));
        pt::Pump();
        ASSERT_NE(V().m_pRegionMain, nullptr);
    }
    // A page's view puts its model into the program's store: every test starts and ends
    // with it empty.
    void SetUp() override { CArbitrageManage::Instance()->Clear(); }
    // The view is destroyed before the store is emptied, so no view from this test is alive when
    // its records go.
    void TearDown() override
    {
        Close();
        CArbitrageManage::Instance()->Clear();
    }
    void Close()
    {
        // Makes a second call harmless: a test may close the view itself and TearDown then finds
        // nothing to do.
        if (!pView)
            return;
        // The handle checks cover an Open that stopped half way, with the view object made but a
        // window not yet created. The child goes before its parent, so that it is destroyed by
        // this call and not as a side effect of the parent's end.
        if (V().GetSafeHwnd())
            V().DestroyWindow();
        if (parent.GetSafeHwnd())
            parent.DestroyWindow();
        // Messages still queued are handled while the C++ view exists. After that the view lets go
        // of the centre, is deleted, and only then is the centre released, so the view never holds
        // a released centre.
        pt::Pump();
        V().SetCenterManager(nullptr);
        pView.reset();
        if (center)
            center->Release();
        center = nullptr;
    }
    CMerch* Find(int iMarket, const wchar_t* pszCode)
    {
        // Starts as null, so a lookup that writes nothing hands null back to the caller.
        CMerch* p = nullptr;
        center->GetMerchManager()->FindMerch(pszCode, iMarket, p);
        return p;
    }
    // Looks the legs up in the current centre, so it can only be called after Open, and its
    // pointers belong to that centre: after a reopen it must be called again. Calls within one
    // opening give equal models, which lets tests use it as the expected value as well as the
    // input. The third leg is left as constructed.
    CArbitrage TwoLegs()
    {
        CArbitrage Arb;
        Arb.m_MerchA.m_pMerch = Find(1, L"600016");
        Arb.m_MerchB.m_pMerch = Find(1, L"600019");
        Arb.m_eArbitrage = EABTwoLegs;
        Arb.m_eArbPrice = EAPDDifference;
        Arb.m_iSaveDec = 2;
        return Arb;
    }
    // The data answered, then the combine timer's one rebuild.
    void Settle()
    {
        // The worker's answers reach the view through the message queue, and handling them may ask
        // for more data, so waiting and pumping alternate for several rounds instead of once.
        for (int i = 0; i < 20; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        // Waits at most 100 times 20 ms, about two seconds, for the rebuild timer. It returns
        // quietly even if the rebuild is still pending, so a test that depends on it checks
        // IsCombinePending itself.
        for (int i = 0; i < 100 && V().IsCombinePending(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            pt::Pump();
        }
    }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    std::unique_ptr<CArbTrendTestView> pView;
    CArbTrendTestView& V() { return *pView; }
};

}  // namespace

TEST_F(ArbTrendView, TwoLegsGiveOneSpreadPointPerMinuteUpToNow)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    const CArbitrage Arb = TwoLegs();
    ASSERT_TRUE(Arb.m_MerchA.m_pMerch && Arb.m_MerchB.m_pMerch);
    V().SetArbitrage(Arb);
    Settle();
    ASSERT_FALSE(V().IsCombinePending());

    // Slot 0 is the spread, slots 1 and 2 are legs A and B; the indexes used below rely on this
    // order.
    ASSERT_EQ(V().m_MerchParamArray.GetSize(), 3) << "the spread and two legs";
    T_MerchNodeUserData* pMain = V().GetMainData();
    ASSERT_TRUE(pMain->m_TrendTradingDayInfo.m_bInit);
    // Each session contributes an opening and a closing time, so two sessions make four entries.
    EXPECT_EQ(pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_aOCTimes.GetSize(), 4) << "two sessions";
    EXPECT_EQ(V().m_aSmartAttendMerchs.GetSize(), 2);

    // 09:30..11:30 and 13:00..14:00, both ends included.
    ASSERT_EQ(pMain->m_aKLinesFull.GetSize(), 121 + 61);
    // The flags run parallel to the bars, one for each, so the two arrays must have the same
    // length.
    ASSERT_EQ(pMain->m_aTrendKLineFlags.GetSize(), pMain->m_aKLinesFull.GetSize());
    // Index 0 is 09:30 and the morning fills indexes 0 to 120. 13:00 is therefore index 121, and
    // 14:00 is 121 + 60 = 181, the last one.
    EXPECT_EQ(pMain->m_aKLinesFull[0].m_TimeCurrent, ticktest::At(kArbViewDay, 930));
    EXPECT_EQ(pMain->m_aKLinesFull[181].m_TimeCurrent, ticktest::At(kArbViewDay, 1400));

    // The newest point is the difference of the legs' newest laid minutes.
    const T_MerchNodeUserData* pA = V().m_MerchParamArray[1];
    const T_MerchNodeUserData* pB = V().m_MerchParamArray[2];
    // The legs are laid on the same minutes as the spread, so one index means the same minute in
    // all three arrays and the subtraction below compares like with like.
    ASSERT_EQ(pA->m_aKLinesFull.GetSize(), 182);
    ASSERT_EQ(pB->m_aKLinesFull.GetSize(), 182);
    const float fSpread = pA->m_aKLinesFull[181].m_fPriceClose - pB->m_aKLinesFull[181].m_fPriceClose;
    EXPECT_NEAR(pMain->m_aKLinesFull[181].m_fPriceClose, fSpread, 1e-3);
    // Index 100 is 11:10, a bar inside the morning. High and low must enclose the average as well
    // as open and close; the small margin only absorbs float rounding.
    const CKLine& k = pMain->m_aKLinesFull[100];
    EXPECT_GE(k.m_fPriceHigh, std::max({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg}) - 1e-6f);
    EXPECT_LE(k.m_fPriceLow, std::min({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg}) + 1e-6f);
    ASSERT_NE(pMain->m_pKLinesShow, nullptr);
    EXPECT_EQ(pMain->m_pKLinesShow->GetSize(), 182) << "every point shown";

    CArbitrage Out;
    // A result of 1 means a complete model was copied to Out; compare the incomplete butterfly,
    // which gives 0.
    EXPECT_EQ(V().GetArbitrage(Out), 1);
    EXPECT_TRUE(Out == Arb);
    EXPECT_EQ(V().GetMerchXml(), Arb.m_MerchA.m_pMerch);

    // A leg's title names it in the interface's language (银行 reads 銀行).
    CLanguage& Lang = CLanguage::GetInistance();
    // The language is held by one shared object, so the old value is kept and put back before the
    // checks.
    const E_LanguageType eOld = Lang.GetLanguageType();
    Lang.SetLanguageType(ELTTraditionalChinese);
    V().SetCurveTitle(V().m_MerchParamArray[1]);
    // Built while Traditional Chinese is still set, since the conversion depends on the current
    // language.
    const CString StrExpected = L"[" + LgConvertTS(Arb.m_MerchA.m_pMerch->m_MerchInfo.m_StrMerchCnName) + L"] ";
    Lang.SetLanguageType(eOld);
    const CString StrLeg = V().m_MerchParamArray[1]->m_pKLinesShow->GetName();
    EXPECT_EQ(StrLeg, StrExpected);
    // Guards the check above: if the conversion changed nothing, both names would be equal and the
    // test would prove nothing about the language.
    EXPECT_NE(StrLeg, L"[" + Arb.m_MerchA.m_pMerch->m_MerchInfo.m_StrMerchCnName + L"] ");
}

TEST_F(ArbTrendView, AButterflyWithoutItsThirdLegHasNoSpread)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    CArbitrage Arb = TwoLegs();
    // A butterfly needs three legs and TwoLegs fills only two, so the model is incomplete.
    Arb.m_eArbitrage = EABButterfly;
    V().SetArbitrage(Arb);
    Settle();
    CArbitrage Out = TwoLegs();
    // Out starts with 4 decimals where the model has 2, so a refused call that still wrote to Out
    // would show up.
    Out.m_iSaveDec = 4;
    EXPECT_EQ(V().GetArbitrage(Out), 0);
    EXPECT_EQ(Out.m_iSaveDec, 4) << "left unchanged";
    EXPECT_EQ(V().GetCompleteArbitrage(), nullptr);
    ASSERT_NE(V().GetMainData(), nullptr);
    EXPECT_EQ(V().GetMainData()->m_aKLinesFull.GetSize(), 0);
    // The spread's own slot remains, holding no bars, so code that reads the main data still finds
    // an object.
    EXPECT_EQ(V().m_MerchParamArray.GetSize(), 1) << "no legs for an incomplete model";
}

TEST_F(ArbTrendView, AModifiedModelIsInstalledOnlyWhenItIsTheOneShown)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    const CArbitrage Arb = TwoLegs();
    V().SetArbitrage(Arb);
    Settle();
    // Other differs from the shown model only in leg B and Edited only in its decimals, 3 instead
    // of 2. The first call must leave the view alone because its old model is not the one shown;
    // the second names the shown model and replaces it.
    CArbitrage Other = Arb;
    Other.m_MerchB.m_pMerch = Find(1, L"600000");
    CArbitrage Edited = Arb;
    Edited.m_iSaveDec = 3;
    V().OnArbitrageModify(Other, Edited);
    EXPECT_TRUE(V().GetModel() == Arb) << "another model's change";
    V().OnArbitrageModify(Arb, Edited);
    EXPECT_TRUE(V().GetModel() == Edited);
}

TEST_F(ArbTrendView, TheModelRoundTripsThroughTheSettings)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    CArbitrage Arb = TwoLegs();
    V().SetArbitrage(Arb);
    // The view writes only its child elements, so a root is put around them for the parser.
    // FromXmlInChild is later given that root.
    const std::string Xml = "<IoView>" + std::string(CStringA(V().ToXmlEleInChild())) + "</IoView>";
    TiXmlDocument Doc;
    Doc.Parse(Xml.c_str());
    ASSERT_NE(Doc.RootElement(), nullptr) << Xml;

    // A new view with a new centre reads the settings, so nothing can survive in memory from the
    // first one. Doc holds its own parsed copy and outlives the reopening.
    Close();
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    EXPECT_EQ(V().FromXmlInChild(Doc.RootElement()), 1);
    // Reading the settings yields the model; passing it through SetArbitrage installs it for
    // display as a user's choice would be.
    V().SetArbitrage(V().GetModel());
    CArbitrage Out;
    ASSERT_EQ(V().GetArbitrage(Out), 1);
    // The legs are compared with pointers looked up in the new centre. The settings carry market
    // and code, so each leg has to be found again there.
    EXPECT_EQ(Out.m_MerchA.m_pMerch, Find(1, L"600016"));
    EXPECT_EQ(Out.m_MerchB.m_pMerch, Find(1, L"600019"));
    EXPECT_EQ(Out.m_iSaveDec, 2);
}

// The element of a page as shipped: the model's legs by market and code.
TEST_F(ArbTrendView, APagesModelIsStoredOnceHoweverOftenThePageOpens)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    TiXmlDocument Doc;
    // Describes the same model as TwoLegs(), which the lookups below and the final comparison
    // depend on; change one and the other must follow.
    Doc.Parse("<IoView><Arbitrage model=\"0\" kind=\"1\" dec=\"2\"><Leg name=\"A\" market=\"1\" code=\"600016\"/>"
              "<Leg name=\"B\" market=\"1\" code=\"600019\"/><Leg name=\"C\" market=\"-1\" code=\"\"/>"
              "</Arbitrage></IoView>");
    ASSERT_NE(Doc.RootElement(), nullptr);
    CArbitrageManage* pStore = CArbitrageManage::Instance();
    struct Case {
        const char* what;
        bool storedBefore;  // the user's own equal model is in the store already
    };
    for (const Case& c : {Case{"a new model", false}, Case{"the user's model", true}}) {
        SCOPED_TRACE(c.what);
        pStore->Clear();
        if (c.storedBefore) {
            ASSERT_TRUE(pStore->AddArbitrage(TwoLegs()));
        }
        const CArbitrage* pFirst = nullptr;
        // Three openings must leave exactly one record. When the user's equal model is stored
        // beforehand, even the first opening may add nothing.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(V().FromXmlInChild(Doc.RootElement()), 1);
            ASSERT_EQ(pStore->GetArbitrageDataRef().size(), 1u) << "opening " << i;
            const CArbitrage* p = pStore->FindStored(TwoLegs());
            ASSERT_NE(p, nullptr);
            if (!pFirst)
                pFirst = p;
            // Comparing addresses catches a record that is removed and added again, which a count
            // of one would not reveal.
            EXPECT_EQ(p, pFirst) << "the stored record stays the same";
        }
        EXPECT_TRUE(V().GetModel() == TwoLegs());
    }
}

TEST_F(ArbTrendView, PicturesInBothSkins)
{
    // The skin is shared by the whole program, so the old one is restored after the loop.
    const int iOldSkin = CSkinManager::GetSkinType();
    for (int iSkin = 0; iSkin <= 1; ++iSkin) {
        // The skin is switched before the view is reopened, so the view is created under it. On
        // the first pass Close finds no view and returns at once.
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
        Close();
        ASSERT_NO_FATAL_FAILURE(Open(1400));
        V().DoFromXml();
        V().SetArbitrage(TwoLegs());
        Settle();
        V().RefreshRegion();
        V().Draw();
        pt::Pump();
        // Two sessions of 121 minutes make 242 places, although only 182 bars exist at 14:00; the
        // rest of the axis stays empty.
        EXPECT_EQ(V().m_pRegionMain->GetAxisNodeCount(), 242) << "the axis holds the whole day";
        const std::string name = std::string("arbtrend_") + (iSkin ? "white" : "black") + ".png";
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(name)));
        SCOPED_TRACE(name);
        // The spread runs from the plot's left edge to 14:00, about 182/242 of its width; the
        // time labels start at its left.
        const pt::Capture cap = pt::CaptureWindow(V().m_hWnd);
        const COLORREF bk = V().GetIoViewColor(ESCChartRegion);
        const CRect rcPlot = V().m_pRegionMain->GetRectCurves();
        // Two pixels are cut from each side to keep the plot's frame out of the search for the
        // line's colour.
        const CRect rcInner(rcPlot.left + 2, rcPlot.top + 2, rcPlot.right - 2, rcPlot.bottom - 2);
        const CRect rcSpread = picture::ColourBounds(cap, rcInner, V().GetIoViewColor(ESCPriceLine), 12);
        ASSERT_FALSE(rcSpread.IsRectEmpty());
        EXPECT_LE(rcSpread.left, rcPlot.left + 6);
        // 242 places have 241 gaps between them, and the last bar sits at index 181, so the line
        // should end at 181/241, about 0.751 of the width. The margin of 0.03 allows for line
        // width and rounding.
        EXPECT_NEAR(double(rcSpread.right - rcPlot.left) / rcPlot.Width(), 181.0 / 241, 0.03);
        const CRect rcX = V().m_pRegionXAxis->GetRectView();
        // A strip reaching from 5 pixels left of the plot to 60 right of it, wide enough for the
        // first label; its leftmost ink must lie within 6 pixels of the plot's edge.
        const CRect first = picture::InkBounds(cap, CRect(rcPlot.left - 5, rcX.top + 2, rcPlot.left + 60, rcX.bottom), bk);
        ASSERT_FALSE(first.IsRectEmpty());
        EXPECT_LE(std::abs(first.left - rcPlot.left), 6);
    }
    CSkinManager::Ins()->ChangeSkinType(iOldSkin, CString(), false);
}

TEST_F(ArbTrendView, OnlyALegUpdateThatChangesItsBarsArmsTheRebuild)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    const CArbitrage Arb = TwoLegs();
    V().SetArbitrage(Arb);
    Settle();
    ASSERT_FALSE(V().IsCombinePending());
    const INT_PTR nBefore = V().GetMainData()->m_aKLinesFull.GetSize();
    ASSERT_GT(nBefore, 0);

    // Announces an update though nothing in leg A has changed. The view must compare the bars
    // themselves and not trust the notice, or each notice would cost a rebuild.
    V().OnVDataMerchKLineUpdate(Arb.m_MerchA.m_pMerch, 0);
    EXPECT_FALSE(V().IsCombinePending()) << "the same bars byte for byte";

    CMerchKLineNode* pNode = Arb.m_MerchA.m_pMerch->FindMerchKLineNode(EKTBMinute);
    ASSERT_NE(pNode, nullptr);
    ASSERT_GT(pNode->m_KLines.GetSize(), 0);
    // Changes the centre's own bar in place, so the next notice finds data that differ from what
    // the view last used.
    pNode->m_KLines[pNode->m_KLines.GetSize() - 1].m_fPriceClose += 1;  // the newest bar moves
    V().OnVDataMerchKLineUpdate(Arb.m_MerchA.m_pMerch, 0);
    // Leg B's bars are the same as before, but its notice arrives while the rebuild is waiting and
    // must not cancel it.
    V().OnVDataMerchKLineUpdate(Arb.m_MerchB.m_pMerch, 0);
    EXPECT_TRUE(V().IsCombinePending());
    Settle();
    EXPECT_FALSE(V().IsCombinePending()) << "one rebuild for the batch";
    // A bar was changed and none added, so the spread keeps its number of points.
    EXPECT_EQ(V().GetMainData()->m_aKLinesFull.GetSize(), nBefore);
}

TEST_F(ArbTrendView, BeforeTheOpenAnEmptyGridWithADoubledMiddleLine)
{
    // 09:15 lies before the first minute at 09:30, so the day is known but has no bars.
    ASSERT_NO_FATAL_FAILURE(Open(915));
    V().DoFromXml();
    V().SetArbitrage(TwoLegs());
    Settle();
    ASSERT_NE(V().GetMainData(), nullptr);
    EXPECT_EQ(V().GetMainData()->m_aKLinesFull.GetSize(), 0) << "no minute has begun";
    V().RefreshRegion();
    V().Draw();
    pt::Pump();
    const std::vector<CAxisDivide>& aY = V().m_pRegionMain->GetYDivides();
    ASSERT_GE(aY.size(), 3u);
    // Size divided by two picks the middle of an odd number of lines: index 1 of 3, index 2 of 5.
    EXPECT_EQ(aY[aY.size() / 2].m_eLineStyle, CAxisDivide::ELSDouble);
    // With no price to scale by, a label on either side would show an invented value, so both
    // texts must be empty on each line.
    for (const CAxisDivide& d : aY) {
        EXPECT_TRUE(d.m_DivideText1.m_StrText.IsEmpty());
        EXPECT_TRUE(d.m_DivideText2.m_StrText.IsEmpty());
    }
    EXPECT_EQ(V().m_pRegionMain->GetAxisNodeCount(), 242) << "the day's axis is there already";
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("arbtrend_preopen.png")));
    // The middle line drawn two rows thick across the plot, and no spread on it.
    const pt::Capture cap = pt::CaptureWindow(V().m_hWnd);
    const COLORREF bk = V().GetIoViewColor(ESCChartRegion);
    const CRect rcPlot = V().m_pRegionMain->GetRectCurves();
    // Gives the share of a one-pixel row that differs from the background: about 1 for a solid
    // line, about 0 for an empty row.
    auto rowInk = [&](int y) { return 1.0 - picture::ShareNear(cap, CRect(rcPlot.left + 2, y, rcPlot.right - 2, y + 1), bk, 24); };
    const int y = aY[aY.size() / 2].m_iPosPixel;
    EXPECT_GT(rowInk(y), 0.9);
    // The second row may lie above or below the reported position, so the larger of the two
    // neighbours is taken. Three rows away, at least one side has to be nearly empty.
    EXPECT_GT(std::max(rowInk(y - 1), rowInk(y + 1)), 0.9) << "the middle line is doubled";
    EXPECT_LT(std::min(rowInk(y - 3), rowInk(y + 3)), 0.1) << "and only two rows";
    EXPECT_TRUE(picture::ColourBounds(cap, rcPlot, V().GetIoViewColor(ESCPriceLine), 12).IsRectEmpty()) << "no spread yet";
}

TEST_F(ArbTrendView, TheKeysWalkTheCrossAndTheDataWindowFollows)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    V().DoFromXml();
    V().SetArbitrage(TwoLegs());
    Settle();
    V().RefreshRegion();
    V().Draw();
    pt::Pump();
    V().OnKeyLeft();  // no cross yet: the newest minute
    EXPECT_EQ(V().m_pRegionMain->m_iNodeCross, 181);
    V().OnKeyRight();  // already at the newest: it stays
    EXPECT_EQ(V().m_pRegionMain->m_iNodeCross, 181);
    // Thirty steps back from 181 end at 151, one minute for each key press.
    for (int i = 0; i < 30; ++i)
        V().OnKeyLeft();
    EXPECT_EQ(V().m_pRegionMain->m_iNodeCross, 151);
    // With a cross showing, Home and End move it to the first and the newest minute. Without one
    // they step the first sub chart's indicator, as a later test checks.
    V().OnKeyHome();
    EXPECT_EQ(V().m_pRegionMain->m_iNodeCross, 0);
    V().OnKeyLeft();  // the first minute: nothing further left
    EXPECT_EQ(V().m_pRegionMain->m_iNodeCross, 0);
    // End goes to 181, the newest bar, and not to 241, the last place on the axis, since the cross
    // needs a bar under it.
    V().OnKeyEnd();
    EXPECT_EQ(V().m_pRegionMain->m_iNodeCross, 181);
    pt::Pump();
    CGridCtrlSys* pGrid = V().GetFloatGrid();
    ASSERT_NE(pGrid, nullptr);
    ASSERT_EQ(pGrid->GetRowCount(), 5);
    EXPECT_EQ(pGrid->GetItemText(0, 0), L"时间");
    EXPECT_EQ(pGrid->GetItemText(3, 0), L" 收盘价");
    EXPECT_TRUE(pGrid->IsWindowVisible());
    CKLine Cross;
    V().GetCrossKLine(Cross);
    EXPECT_EQ(Cross.m_TimeCurrent, ticktest::At(kArbViewDay, 1400)) << "the bar under the cross";
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("arbtrend_cross.png")));
    // The data window shows the bar's values beside their captions.
    const pt::Capture grid = pt::CaptureWindow(pGrid->m_hWnd);
    // The grid's background is taken to be its most frequent colour, so the check holds whatever
    // the skin; anything else inside a cell counts as ink.
    const COLORREF field = picture::MostFrequent(grid);
    for (int r = 0; r < pGrid->GetRowCount(); ++r) {
        CRect rcCaption, rcValue;
        ASSERT_TRUE(pGrid->GetCellRect(r, 0, &rcCaption) && pGrid->GetCellRect(r, 1, &rcValue));
        EXPECT_TRUE(picture::HasInk(grid, rcCaption, field)) << "caption of row " << r;
        EXPECT_TRUE(picture::HasInk(grid, rcValue, field)) << "value of row " << r;
    }
}

namespace {

// Lists the names of the indicators on one region in the order the main data holds them, and gives
// an empty list when there is no main data. Tests compare the whole list, so an extra indicator
// left behind fails them just as a missing one does.
std::vector<std::wstring> ArbShownIn(CArbTrendTestView& v, CChartRegion* pRegion)
{
    std::vector<std::wstring> a;
    if (T_MerchNodeUserData* pMain = v.GetMainData())
        for (int i = 0; i < pMain->GetIndexParamNum(); ++i)
            if (pMain->GetIndexParam(i)->pRegion == pRegion)
                a.push_back(pMain->GetIndexParam(i)->strIndexName);
    return a;
}

}  // namespace

TEST_F(ArbTrendView, TheContextMenuFollowsTheRegionAndItsIndicator)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    V().DoFromXml();
    V().SetArbitrage(TwoLegs());
    Settle();
    V().RefreshRegion();
    V().Draw();
    pt::Pump();
    ASSERT_EQ(V().m_SubRegions.GetSize(), 1);
    V().m_pRegionCurrent = V().m_SubRegions[0].m_pSubRegionMain;
    V().AddSubChart();  // MACD shows in the first: the new one takes KDJ
    ASSERT_EQ(V().m_SubRegions.GetSize(), 2);
    EXPECT_EQ(ArbShownIn(V(), V().m_SubRegions[1].m_pSubRegionMain), std::vector<std::wstring>{L"KDJ"});
    V().RefreshRegion();
    V().Draw();
    pt::Pump();

    CChartRegion* pFirst = V().m_SubRegions[0].m_pSubRegionMain;
    CChartRegion* pSecond = V().m_SubRegions[1].m_pSubRegionMain;
    const std::wstring kViewMenu = L"返回[34015]";
    const std::wstring kIndexMenu = L"指标用法注释[32813]调整指标参数[32814]编辑指标公式[32786]";
    struct Case {
        const char* what;
        CChartRegion* region;
        bool clearFirst;  // the first sub chart has no indicator left
        bool indexMenu;
    };
    // The order matters: the last case removes the first sub chart's indicator, which the case
    // before it still needs. The second sub chart shows KDJ and yet gets the view's menu, so
    // having an indicator is not enough; it must be the first sub chart.
    const Case cases[] = {
        {"main region", V().m_pRegionMain, false, false},
        {"second sub chart", pSecond, false, false},
        {"first sub chart, its indicator", pFirst, false, true},
        {"first sub chart without an indicator", pFirst, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.clearFirst)
            ClearArbitrageRegionIndex(V(), pFirst);
        V().aMenus.clear();
        const CRect rc = c.region->GetRectCurves();
        V().OnRegionMenu(c.region, nullptr, nullptr, nullptr, rc.CenterPoint().x, rc.CenterPoint().y);
        ASSERT_EQ(V().aMenus.size(), 1u);
        const std::wstring& m = V().aMenus[0];
        EXPECT_EQ(m.find(kIndexMenu) != std::wstring::npos, c.indexMenu) << std::string(CW2A(m.c_str(), CP_UTF8));
        // rfind with position 0 can match only at the start, so this asks whether the text begins
        // with the view's items. Together with the line above, each region must get exactly one of
        // the two menus.
        EXPECT_EQ(m.rfind(kViewMenu, 0) == 0, !c.indexMenu) << std::string(CW2A(m.c_str(), CP_UTF8));
        EXPECT_EQ(V().aFlags[0], 0x40u);
        EXPECT_EQ(V().aOwners[0], AfxGetMainWnd()) << "its commands go through the frame";
        EXPECT_EQ(V().m_pRegionCurrent, c.region);
        if (c.indexMenu) {
            EXPECT_NE(m.find(L"所有分时指标{"), std::wstring::npos);
            // Cuts off everything up to the indicator's own items, so the checks below look at the
            // common indicators alone.
            const std::wstring common = m.substr(m.find(kIndexMenu) + kIndexMenu.size());
            EXPECT_EQ(common.rfind(L"|", 0), 0u) << "a separator before the common indicators";
            EXPECT_NE(common.find(L"[34201]"), std::wstring::npos);
            EXPECT_EQ(common.find(L"MACD"), std::wstring::npos) << "the shown indicator is not offered again";
        } else {
            EXPECT_NE(m.find(L"套利设置[46079]"), std::wstring::npos);
            EXPECT_NE(m.find(L"自画线{线段[33498]"), std::wstring::npos);
        }
    }
}

TEST_F(ArbTrendView, IndicatorCommandsActOnTheMenuRegion)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    V().DoFromXml();
    V().SetArbitrage(TwoLegs());
    Settle();
    V().RefreshRegion();
    V().Draw();
    pt::Pump();
    ASSERT_EQ(V().m_SubRegions.GetSize(), 1);
    CChartRegion* pFirst = V().m_SubRegions[0].m_pSubRegionMain;

    // Deleting a sub chart from a menu opened on the main region does nothing.
    V().m_pRegionCurrent = V().m_pRegionMain;
    V().SendMessage(WM_COMMAND, CIoViewTrendArbitrage::kCmdDelSubChart);
    EXPECT_EQ(V().m_SubRegions.GetSize(), 1);
    V().SendMessage(WM_COMMAND, CIoViewTrendArbitrage::kCmdAddSubChart);
    ASSERT_EQ(V().m_SubRegions.GetSize(), 2);
    CChartRegion* pSecond = V().m_SubRegions[1].m_pSubRegionMain;
    EXPECT_EQ(ArbShownIn(V(), pSecond), std::vector<std::wstring>{L"KDJ"});
    V().m_pRegionCurrent = pSecond;
    V().SendMessage(WM_COMMAND, CIoViewTrendArbitrage::kCmdDelSubChart);
    ASSERT_EQ(V().m_SubRegions.GetSize(), 1);
    // MACD must still be in the first sub chart, which shows that the removal took the menu's
    // region and not the first one.
    EXPECT_TRUE(ArbShownIn(V(), pFirst) == std::vector<std::wstring>{L"MACD"});

    // A drawing tool: its kind is the command's offset.
    V().SendMessage(WM_COMMAND, 33498);
    // Command 33498 gives kind 1, so the first tool is kind 1 and 0 is left to mean no tool.
    EXPECT_EQ(CChartRegion::GetSelfDrawValue(), 1);
    // The tool is static in CChartRegion, shared by all regions, and would still be active in the
    // next test if it were not reset.
    CChartRegion::SetSelfDrawType(0, nullptr);

    // The common-indicator list: the chosen one replaces the menu region's.
    V().m_pRegionCurrent = pFirst;
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    // Called for its side effect: it fills m_aMenuIndexNames, whose positions give the command
    // ids. The menu itself is thrown away, but without this call the names searched below would
    // not match a menu.
    ASSERT_GT(V().FillCommonIndexMenu(&Menu), 0);
    const INT_PTR iKdj = [&] {
        for (INT_PTR i = 0; i < V().m_aMenuIndexNames.GetSize(); ++i)
            if (V().m_aMenuIndexNames[i] == L"KDJ")
                return i;
        return INT_PTR(-1);
    }();
    ASSERT_GE(iKdj, 0);
    Menu.DestroyMenu();
    // The id is the first id plus the position in the list, so a name at position 2 is sent as the
    // first id + 2.
    V().SendMessage(WM_COMMAND, UINT(kArbCmdCommonIndexFirst + iKdj));
    EXPECT_EQ(ArbShownIn(V(), pFirst), std::vector<std::wstring>{L"KDJ"});
    // Past the list: nothing.
    V().SendMessage(WM_COMMAND, UINT(kArbCmdCommonIndexLast));
    EXPECT_EQ(ArbShownIn(V(), pFirst), std::vector<std::wstring>{L"KDJ"});
    V().SendMessage(WM_COMMAND, CIoViewTrendArbitrage::kCmdClearIndex);
    EXPECT_TRUE(ArbShownIn(V(), pFirst).empty());
}

TEST_F(ArbTrendView, HomeAndEndStepTheFirstSubChartsIndicatorAndWrap)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    V().DoFromXml();
    V().SetArbitrage(TwoLegs());
    Settle();
    ASSERT_EQ(V().m_SubRegions.GetSize(), 1);
    CChartRegion* pFirst = V().m_SubRegions[0].m_pSubRegionMain;
    CStringArray aNames;
    GetArbitrageAllowIndexNames(V(), pFirst, aNames, nullptr, false);
    // The cases use position 2, so three names are the least that make them valid.
    ASSERT_GE(aNames.GetSize(), 3);
    const INT_PTR n = aNames.GetSize();
    struct Case {
        INT_PTR from;  // -1: no indicator shown
        bool home;
        INT_PTR to;
    };
    // End steps forward and Home back. From the last name End wraps to 0, from 0 Home wraps to n -
    // 1, and with nothing shown End starts at 0.
    const Case cases[] = {{n - 1, false, 0}, {0, true, n - 1}, {1, false, 2}, {2, true, 1}, {-1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << (c.home ? " Home" : " End"));
        if (c.from < 0)
            ClearArbitrageRegionIndex(V(), pFirst);
        else
            SetArbitrageRegionIndex(V(), &V(), aNames[c.from], pFirst);
        // These keys step the indicator only while no cross is active; with one they would move
        // the cross and the case would test something else.
        ASSERT_FALSE(V().m_pRegionMain->IsActiveCross());
        if (c.home)
            V().OnKeyHome();
        else
            V().OnKeyEnd();
        EXPECT_EQ(ArbShownIn(V(), pFirst), std::vector<std::wstring>{aNames[c.to].GetString()});
    }
}

TEST_F(ArbTrendView, TheTitleBarOffersTheCommonIndicatorsOrSaysThereAreNone)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    V().DoFromXml();
    V().SetArbitrage(TwoLegs());
    Settle();
    CFormulaLib* pLib = CFormulaLib::instance();
    ASSERT_NE(pLib, nullptr);
    // An index-only formula for the main chart: never offered on a spread.
    CFormularContent IndexOnly;
    IndexOnly.name = L"ARBIDXONLY";
    IndexOnly.formular = L"A:C;";
    IndexOnly.flag = EFFAllPeriods | EFFMainChart;
    IndexOnly.m_iStockType = 1;
    // Add needs a group to put the formula in, so one is created if the user's library has none
    // yet.
    if (!pLib->m_pUserIndex->GetGroup(EFTNormal))
        pLib->m_pUserIndex->NewGroupNormal();
    ASSERT_TRUE(pLib->m_pUserIndex->Add(L"", L"", IndexOnly));

    // The parameter is the number of the button pressed; number 1 is the one that opens the
    // indicator list.
    V().SendMessage(CIoViewTrendArbitrage::kMsgTitleBar, 0);
    EXPECT_TRUE(V().aMenus.empty()) << "only the indicator button";
    V().SendMessage(CIoViewTrendArbitrage::kMsgTitleBar, 1);
    ASSERT_EQ(V().aMenus.size(), 1u);
    EXPECT_EQ(V().aMenus[0].find(L"ARBIDXONLY"), std::wstring::npos);
    EXPECT_NE(V().aMenus[0].find(L"[34201]"), std::wstring::npos);
    // The list belongs to the view itself, unlike the region's context menu, whose owner is the
    // main window.
    EXPECT_EQ(V().aOwners[0], &V());
    EXPECT_EQ(V().m_pRegionCurrent, V().m_pRegionMain);
    EXPECT_TRUE(V().aToasts.empty());
    // The library is shared by the program, so the formula is taken out again, and before the
    // allowed names are collected below.
    ASSERT_TRUE(pLib->m_pUserIndex->Del(IndexOnly.name));

    // Every main-chart indicator shown already: the toast instead of an empty menu.
    CStringArray aMain;
    // The names are collected first and added afterwards, because each one added is no longer on
    // offer and a list read during the loop would shrink.
    GetArbitrageAllowIndexNames(V(), V().m_pRegionMain, aMain, nullptr, false);
    for (INT_PTR i = 0; i < aMain.GetSize(); ++i)
        V().AddIndex(V().m_pRegionMain, aMain[i], 0, false);
    V().aMenus.clear();
    V().SendMessage(CIoViewTrendArbitrage::kMsgTitleBar, 1);
    EXPECT_TRUE(V().aMenus.empty());
    // No toast had been recorded up to here, so the comparison also proves that exactly one was
    // shown.
    EXPECT_EQ(V().aToasts, std::vector<std::wstring>{L"当前无可用指标,请在指标公式中设置!"});
}

TEST_F(ArbTrendView, ASubChartWithFixedLevelsShowsThoseInItsRange)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    V().DoFromXml();
    V().SetArbitrage(TwoLegs());
    Settle();
    CChartRegion* pFirst = V().m_SubRegions[0].m_pSubRegionMain;
    SetArbitrageRegionIndex(V(), &V(), L"KDJ", pFirst);
    T_IndexParam* pParam = V().FindMainIndexParam(pFirst, L"KDJ");
    ASSERT_TRUE(pParam && pParam->pContent);
    // Two levels lie inside the range KDJ covers here and the third far outside. They are set
    // before RefreshRegion and Draw, which work out the lines.
    pParam->pContent->numLine = 3;
    pParam->pContent->line[0] = 20;
    pParam->pContent->line[1] = 50;
    pParam->pContent->line[2] = 1e6f;  // never inside
    V().RefreshRegion();
    V().Draw();
    pt::Pump();
    CChartCurve* pCurve = pFirst->GetDependentCurve();
    ASSERT_NE(pCurve, nullptr);
    const float fMin = pCurve->GetAxisYCalcObject().GetAxisYMin(), fMax = pCurve->GetAxisYCalcObject().GetAxisYMax();
    // Makes sure the axis really spans 20 and 50; otherwise a missing line would be correct and
    // the check on the texts would mislead.
    ASSERT_LT(fMin, 20);
    ASSERT_GT(fMax, 50);
    std::vector<std::wstring> aTexts;
    for (const CAxisDivide& d : pFirst->GetYDivides()) {
        aTexts.push_back(d.m_DivideText1.m_StrText.GetString());
        EXPECT_EQ(d.m_eLineStyle, CAxisDivide::ELSDot);
    }
    // Only the levels in range appear, in the order they were set and with two decimals; 1e6
    // leaves neither a line nor a label.
    EXPECT_EQ(aTexts, (std::vector<std::wstring>{L"20.00", L"50.00"}));
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("arbtrend_levels.png")));
    // Each level's dotted line across the sub-chart at its height (every other pixel).
    const pt::Capture cap = pt::CaptureWindow(V().m_hWnd);
    const COLORREF bk = V().GetIoViewColor(ESCChartRegion);
    const CRect rcSub = pFirst->GetRectCurves();
    for (const CAxisDivide& d : pFirst->GetYDivides()) {
        const CRect row(rcSub.left + 2, d.m_iPosPixel, rcSub.right - 2, d.m_iPosPixel + 1);
        // A dotted line colours about half of its row, so 0.4 is asked for where a solid line
        // would allow 0.9. The row two pixels higher must stay under 0.2, or the ink could come
        // from the curves.
        EXPECT_GT(1.0 - picture::ShareNear(cap, row, bk, 24), 0.4) << "the line of " << CW2A(d.m_DivideText1.m_StrText);
        EXPECT_LT(1.0 - picture::ShareNear(cap, CRect(row.left, row.top - 2, row.right, row.bottom - 2), bk, 24), 0.2) << "two rows above it, the curves alone";
    }
}

TEST_F(ArbTrendView, TipsAndPanningOverTheShownMinutes)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    V().DoFromXml();
    V().SetArbitrage(TwoLegs());
    Settle();
    V().RefreshRegion();
    V().Draw();
    pt::Pump();
    T_MerchNodeUserData* pMain = V().GetMainData();
    ASSERT_EQ(pMain->m_aKLinesFull.GetSize(), 182);
    CChartCurve* pSpread = V().m_pRegionMain->GetDependentCurve();
    ASSERT_NE(pSpread, nullptr);
    CNodeData Node;
    Node.m_iID = ticktest::At(kArbViewDay, 1005).GetTime();
    Node.m_fOpen = -1.5f;
    Node.m_fClose = 2.25f;
    // An average of 0 stands for no value and must be shown as a dash, not as 0.00.
    Node.m_fAvg = 0;
    const CString StrSpread = V().GetNodeTipText(pSpread, pMain->m_pKLinesShow, Node);
    EXPECT_NE(StrSpread.Find(L"开: -1.50\n收: 2.25\n均: -"), -1) << CStringA(StrSpread).GetString();
    EXPECT_EQ(StrSpread.Find(L"时: "), 0);
    CChartCurve* pLine = GetArbitrageRegionIndexCurve(V(), V().m_SubRegions[0].m_pSubRegionMain);
    ASSERT_NE(pLine, nullptr);
    CNodeSequence Dif;
    Dif.SetName(L"DIF");
    // An indicator's line takes its caption from the sequence's name and its value from the node's
    // close, hence 2.25.
    const CString StrLine = V().GetNodeTipText(pLine, &Dif, Node);
    EXPECT_NE(StrLine.Find(L"\nDIF: 2.25\n"), -1) << CStringA(StrLine).GetString();


    // The whole day is shown: nothing to pan.
    EXPECT_EQ(V().PanLeft(1), 0);
    EXPECT_EQ(V().PanRight(1), 0);
    // Shows positions 10 up to but not including 60, which are 50 of the 182 bars, so there is
    // room to pan both ways.
    ASSERT_TRUE(pMain->UpdateShowData(10, 60));
    struct Case {
        bool left;
        int n;
        int first;
    };
    // Each case starts where the one before ended, so the order is fixed: 10 - 3 = 7; a step of 0
    // counts as 1 and gives 6; 100 stops at 0; one to the right gives 1; 1000 stops at 182 - 50 =
    // 132.
    const Case cases[] = {{true, 3, 7}, {true, 0, 6}, {true, 100, 0}, {false, 1, 1}, {false, 1000, 132}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.left ? "left " : "right ") << c.n);
        EXPECT_EQ(c.left ? V().PanLeft(c.n) : V().PanRight(c.n), 1);
        EXPECT_EQ(pMain->m_iShowPosInFullList, c.first);
        EXPECT_EQ(pMain->m_iShowCountInFullList, 50) << "the count stays";
    }
    // At 132 the last shown bar is 181, so nothing moves and the result is 0, where a move gives
    // 1.
    EXPECT_EQ(V().PanRight(1), 0) << "at the newest minute";
}

