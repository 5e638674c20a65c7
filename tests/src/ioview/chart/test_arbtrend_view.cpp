// The arbitrage trend view over the embedded market: a model's legs and the day they share,
// the spread built once per batch of leg updates, an incomplete model, its settings, and
// pictures of the chart in both skins.
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/chart/IoViewTrendArbitrage.h"
#include "platform_test.h"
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

constexpr int kArbViewDay = 20240603;  // a trading Monday

class CArbTrendTestView : public CIoViewTrendArbitrage {
public:
    using CIoViewChart::m_pRegionMain;
    using CIoViewChart::m_SubRegions;
};

class ArbTrendView : public ::testing::Test {
protected:
    void Open(int iHhmm)
    {
        pView = std::make_unique<CArbTrendTestView>();
        center = CreateCenterManager(ticktest::TickCenterConfig("arbtrend", ticktest::At(kArbViewDay, iHhmm).GetTime()));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                                    nullptr));
        V().SetCenterManager(center);
        ASSERT_TRUE(V().Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 1));
        pt::Pump();
        ASSERT_NE(V().m_pRegionMain, nullptr);
    }
    // A page's view puts its model into the program's store: every test starts and ends
    // with it empty.
    void SetUp() override { CArbitrageManage::Instance()->Clear(); }
    void TearDown() override
    {
        Close();
        CArbitrageManage::Instance()->Clear();
    }
    void Close()
    {
        if (!pView)
            return;
        if (V().GetSafeHwnd())
            V().DestroyWindow();
        if (parent.GetSafeHwnd())
            parent.DestroyWindow();
        pt::Pump();
        V().SetCenterManager(nullptr);
        pView.reset();
        if (center)
            center->Release();
        center = nullptr;
    }
    CMerch* Find(int iMarket, const wchar_t* pszCode)
    {
        CMerch* p = nullptr;
        center->GetMerchManager()->FindMerch(pszCode, iMarket, p);
        return p;
    }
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
        for (int i = 0; i < 20; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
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

    ASSERT_EQ(V().m_MerchParamArray.GetSize(), 3) << "the spread and two legs";
    T_MerchNodeUserData* pMain = V().GetMainData();
    ASSERT_TRUE(pMain->m_TrendTradingDayInfo.m_bInit);
    EXPECT_EQ(pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_aOCTimes.GetSize(), 4) << "two sessions";
    EXPECT_EQ(V().m_aSmartAttendMerchs.GetSize(), 2);

    // 09:30..11:30 and 13:00..14:00, both ends included.
    ASSERT_EQ(pMain->m_aKLinesFull.GetSize(), 121 + 61);
    ASSERT_EQ(pMain->m_aTrendKLineFlags.GetSize(), pMain->m_aKLinesFull.GetSize());
    EXPECT_EQ(pMain->m_aKLinesFull[0].m_TimeCurrent, ticktest::At(kArbViewDay, 930));
    EXPECT_EQ(pMain->m_aKLinesFull[181].m_TimeCurrent, ticktest::At(kArbViewDay, 1400));

    // The newest point is the difference of the legs' newest laid minutes.
    const T_MerchNodeUserData* pA = V().m_MerchParamArray[1];
    const T_MerchNodeUserData* pB = V().m_MerchParamArray[2];
    ASSERT_EQ(pA->m_aKLinesFull.GetSize(), 182);
    ASSERT_EQ(pB->m_aKLinesFull.GetSize(), 182);
    const float fSpread = pA->m_aKLinesFull[181].m_fPriceClose - pB->m_aKLinesFull[181].m_fPriceClose;
    EXPECT_NEAR(pMain->m_aKLinesFull[181].m_fPriceClose, fSpread, 1e-3);
    const CKLine& k = pMain->m_aKLinesFull[100];
    EXPECT_GE(k.m_fPriceHigh, std::max({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg}) - 1e-6f);
    EXPECT_LE(k.m_fPriceLow, std::min({k.m_fPriceOpen, k.m_fPriceClose, k.m_fPriceAvg}) + 1e-6f);
    ASSERT_NE(pMain->m_pKLinesShow, nullptr);
    EXPECT_EQ(pMain->m_pKLinesShow->GetSize(), 182) << "every point shown";

    CArbitrage Out;
    EXPECT_EQ(V().GetArbitrage(Out), 1);
    EXPECT_TRUE(Out == Arb);
    EXPECT_EQ(V().GetMerchXml(), Arb.m_MerchA.m_pMerch);
}

TEST_F(ArbTrendView, AButterflyWithoutItsThirdLegHasNoSpread)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    CArbitrage Arb = TwoLegs();
    Arb.m_eArbitrage = EABButterfly;
    V().SetArbitrage(Arb);
    Settle();
    CArbitrage Out = TwoLegs();
    Out.m_iSaveDec = 4;
    EXPECT_EQ(V().GetArbitrage(Out), 0);
    EXPECT_EQ(Out.m_iSaveDec, 4) << "left unchanged";
    EXPECT_EQ(V().GetCompleteArbitrage(), nullptr);
    ASSERT_NE(V().GetMainData(), nullptr);
    EXPECT_EQ(V().GetMainData()->m_aKLinesFull.GetSize(), 0);
    EXPECT_EQ(V().m_MerchParamArray.GetSize(), 1) << "no legs for an incomplete model";
}

TEST_F(ArbTrendView, AModifiedModelIsInstalledOnlyWhenItIsTheOneShown)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    const CArbitrage Arb = TwoLegs();
    V().SetArbitrage(Arb);
    Settle();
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
    const std::string Xml = "<IoView>" + std::string(CStringA(V().ToXmlEleInChild())) + "</IoView>";
    TiXmlDocument Doc;
    Doc.Parse(Xml.c_str());
    ASSERT_NE(Doc.RootElement(), nullptr) << Xml;

    Close();
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    EXPECT_EQ(V().FromXmlInChild(Doc.RootElement()), 1);
    V().SetArbitrage(V().GetModel());
    CArbitrage Out;
    ASSERT_EQ(V().GetArbitrage(Out), 1);
    EXPECT_EQ(Out.m_MerchA.m_pMerch, Find(1, L"600016"));
    EXPECT_EQ(Out.m_MerchB.m_pMerch, Find(1, L"600019"));
    EXPECT_EQ(Out.m_iSaveDec, 2);
}

// The element of a page as shipped: the model's legs by market and code.
TEST_F(ArbTrendView, APagesModelIsStoredOnceHoweverOftenThePageOpens)
{
    ASSERT_NO_FATAL_FAILURE(Open(1400));
    TiXmlDocument Doc;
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
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(V().FromXmlInChild(Doc.RootElement()), 1);
            ASSERT_EQ(pStore->GetArbitrageDataRef().size(), 1u) << "opening " << i;
            const CArbitrage* p = pStore->FindStored(TwoLegs());
            ASSERT_NE(p, nullptr);
            if (!pFirst)
                pFirst = p;
            EXPECT_EQ(p, pFirst) << "the stored record stays the same";
        }
        EXPECT_TRUE(V().GetModel() == TwoLegs());
    }
}

TEST_F(ArbTrendView, PicturesInBothSkins)
{
    const int iOldSkin = CSkinManager::GetSkinType();
    for (int iSkin = 0; iSkin <= 1; ++iSkin) {
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
        Close();
        ASSERT_NO_FATAL_FAILURE(Open(1400));
        V().DoFromXml();
        V().SetArbitrage(TwoLegs());
        Settle();
        V().RefreshRegion();
        V().Draw();
        pt::Pump();
        EXPECT_EQ(V().m_pRegionMain->GetAxisNodeCount(), 242) << "the axis holds the whole day";
        const std::string name = std::string("arbtrend_") + (iSkin ? "white" : "black") + ".png";
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(name)));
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

    V().OnVDataMerchKLineUpdate(Arb.m_MerchA.m_pMerch, 0);
    EXPECT_FALSE(V().IsCombinePending()) << "the same bars byte for byte";

    CMerchKLineNode* pNode = Arb.m_MerchA.m_pMerch->FindMerchKLineNode(EKTBMinute);
    ASSERT_NE(pNode, nullptr);
    ASSERT_GT(pNode->m_KLines.GetSize(), 0);
    pNode->m_KLines[pNode->m_KLines.GetSize() - 1].m_fPriceClose += 1;  // the newest bar moves
    V().OnVDataMerchKLineUpdate(Arb.m_MerchA.m_pMerch, 0);
    V().OnVDataMerchKLineUpdate(Arb.m_MerchB.m_pMerch, 0);
    EXPECT_TRUE(V().IsCombinePending());
    Settle();
    EXPECT_FALSE(V().IsCombinePending()) << "one rebuild for the batch";
    EXPECT_EQ(V().GetMainData()->m_aKLinesFull.GetSize(), nBefore);
}

TEST_F(ArbTrendView, BeforeTheOpenAnEmptyGridWithADoubledMiddleLine)
{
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
    EXPECT_EQ(aY[aY.size() / 2].m_eLineStyle, CAxisDivide::ELSDouble);
    for (const CAxisDivide& d : aY) {
        EXPECT_TRUE(d.m_DivideText1.m_StrText.IsEmpty());
        EXPECT_TRUE(d.m_DivideText2.m_StrText.IsEmpty());
    }
    EXPECT_EQ(V().m_pRegionMain->GetAxisNodeCount(), 242) << "the day's axis is there already";
    EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("arbtrend_preopen.png")));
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
    for (int i = 0; i < 30; ++i)
        V().OnKeyLeft();
    EXPECT_EQ(V().m_pRegionMain->m_iNodeCross, 151);
    V().OnKeyHome();
    EXPECT_EQ(V().m_pRegionMain->m_iNodeCross, 0);
    V().OnKeyLeft();  // the first minute: nothing further left
    EXPECT_EQ(V().m_pRegionMain->m_iNodeCross, 0);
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
}
