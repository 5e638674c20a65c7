// The spread view's settings: the legs and the spread's sub-region settings round trip, a
// missing leg leaves the view empty, the frame's linkage leaves the legs, days 1 to 20.
#include "ioview/chart/IoViewTrendFiArbitrage.h"

#include "centerhub/AbsCenterManager.h"
#include "ioview/report/report_test_support.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace {

// Gives UTF-8 text that can be searched with narrow literals and printed on failure. The
// conversion buffer lives only to the end of the statement, so the string copies it before
// returning.
std::string FiViewU8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

// One market serves the whole suite and is started once, while each test gets its own view. Tests
// may change the view freely but must leave the market as they found it.
class FiArbitrageView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pFiMarket = CreateCenterManager(ReportCenterConfig("fi-arbitrage", 5));
        // Waits until the market is ready, for at most 200 rounds. A null center skips the loop,
        // and SetUp then fails each test.
        for (int i = 0; s_pFiMarket && i < 200 && !s_pFiMarket->IsMarketReady(); ++i)
            s_pFiMarket->WaitWorkerIdle(100);
    }
    static void TearDownTestSuite()
    {
        if (s_pFiMarket)
            s_pFiMarket->Release();
        s_pFiMarket = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(s_pFiMarket, nullptr);
        view.SetCenterManager(s_pFiMarket);
    }
    // The view is detached after each test, so none still points to the center when the suite
    // releases it.
    void TearDown() override { view.SetCenterManager(nullptr); }
    static bool Load(CIoViewTrendFiArbitrage& v, const std::string& StrXml)
    {
        TiXmlDocument Doc;
        Doc.Parse(StrXml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        // Text without a root element gives false here before FromXml is reached, so FromXml is
        // not handed a null element.
        return Doc.RootElement() && v.FromXml(Doc.RootElement());
    }
    // Takes the market first and the code second, the reverse of FindMerch.
    CMerch* Find(int iMarketId, const wchar_t* pszCode) { return s_pFiMarket->GetMerchManager()->FindMerch(pszCode, iMarketId); }

    static inline CAbsCenterManager* s_pFiMarket = nullptr;
    CIoViewTrendFiArbitrage view;
};

// The index name holds a quote, an ampersand and a less-than sign, which have to be escaped in an
// attribute, so a round trip without escaping would break. ShowSubIndex is 0 because an element
// that leaves it out gives 1, and a lost setting would then show.
const char kFiPairXml[] =
    "<IoView IoViewType=\"IoViewTrendFiArbitrage\" MerchCode1=\"IF888\" MakretId1=\"4000\" MerchCode2=\"IH888\" "
    "MakretId2=\"4000\" SubRegionHeightRatio=\"0.3\" SubIndexName=\"M&quot;&amp;&lt;D\" ShowSubIndex=\"0\" />";

}  // namespace

TEST_F(FiArbitrageView, LegsAndSpreadSettingsRoundTrip)
{
    ASSERT_NE(Find(4000, L"IF888"), nullptr);
    ASSERT_TRUE(Load(view, kFiPairXml));
    EXPECT_EQ(view.GetLeg1(), Find(4000, L"IF888"));
    EXPECT_EQ(view.GetLeg2(), Find(4000, L"IH888"));
    EXPECT_EQ(view.GetSubIndexName(), CString(L"M\"&<D"));
    EXPECT_EQ(view.GetShowSubIndex(), 0);

    const std::string StrXml = FiViewU8(view.ToXml());
    // The ratio is written with four decimals, so the 0.3 that was read comes back as 0.3000.
    EXPECT_NE(StrXml.find("SubRegionHeightRatio=\"0.3000\""), std::string::npos) << StrXml;
    EXPECT_NE(StrXml.find("MerchCode1=\"IF888\""), std::string::npos) << StrXml;
    // Both searches give the first match. Equal positions mean that the first MerchCode1 in the
    // text is the one carrying the code.
    EXPECT_EQ(StrXml.find("MerchCode1=\"IF888\""), StrXml.find("MerchCode1")) << "legs in one attribute each";

    CIoViewTrendFiArbitrage Fresh;
    Fresh.SetCenterManager(s_pFiMarket);
    ASSERT_TRUE(Load(Fresh, StrXml)) << StrXml;
    // Pointers can be compared because both views look their legs up in the same market.
    EXPECT_EQ(Fresh.GetLeg1(), view.GetLeg1());
    EXPECT_EQ(Fresh.GetLeg2(), view.GetLeg2());
    EXPECT_EQ(Fresh.GetSubIndexName(), CString(L"M\"&<D"));
    EXPECT_EQ(Fresh.GetShowSubIndex(), 0);
    EXPECT_DOUBLE_EQ(Fresh.GetSubRegionHeightRatio(), 0.3);
    // TearDown detaches only the fixture's view, so this local one has to be detached by hand.
    Fresh.SetCenterManager(nullptr);
}

TEST_F(FiArbitrageView, MissingLegLeavesTheViewEmptyAndForeignElementsAreRefused)
{
    // An unknown code does not make the load fail. The view just ends up without its legs, and the
    // leg that was not found is written back as an empty code with market 0.
    ASSERT_TRUE(Load(view, "<IoView IoViewType=\"IoViewTrendFiArbitrage\" MerchCode1=\"IF888\" MakretId1=\"4000\" "
                           "MerchCode2=\"NOSUCH\" MakretId2=\"4000\" />"));
    EXPECT_FALSE(view.HasLegs());
    EXPECT_EQ(view.GetShowSubIndex(), 1);
    const std::string StrXml = FiViewU8(view.ToXml());
    EXPECT_NE(StrXml.find("MerchCode2=\"\""), std::string::npos) << StrXml;
    EXPECT_NE(StrXml.find("MakretId2=\"0\""), std::string::npos) << StrXml;

    // Loads a valid pair first, so there is something for the refused elements to leave alone.
    // Each of them names IH888 as leg 1, so even a partly applied element would show.
    ASSERT_TRUE(Load(view, kFiPairXml));
    // In turn: another view type, no view type, and the right type under the wrong element name.
    const char* const aRefused[] = {
        "<IoView IoViewType=\"IoViewKLine\" MerchCode1=\"IH888\" MakretId1=\"4000\" />",
        "<IoView MerchCode1=\"IH888\" MakretId1=\"4000\" />",
        "<View IoViewType=\"IoViewTrendFiArbitrage\" MerchCode1=\"IH888\" MakretId1=\"4000\" />",
    };
    for (const char* psz : aRefused) {
        EXPECT_FALSE(Load(view, psz)) << psz;
        EXPECT_EQ(view.GetLeg1(), Find(4000, L"IF888")) << "a refused element changes nothing";
    }
}

TEST_F(FiArbitrageView, FrameLinkageLeavesTheLegsAndDaysStayWithinOneToTwenty)
{
    ASSERT_TRUE(Load(view, kFiPairXml));
    CMerch* pOther = Find(1, L"600000");
    ASSERT_NE(pOther, nullptr);
    view.OnVDataMerchChanged(1, L"600000", pOther);
    // The call reports true although the legs stay as they are, so true does not mean that the
    // merchandise was added.
    EXPECT_TRUE(view.OnVDataAddCompareMerch(pOther));
    EXPECT_EQ(view.GetLeg1(), Find(4000, L"IF888"));
    EXPECT_EQ(view.GetLeg2(), Find(4000, L"IH888"));

    // The cases share one view and their order matters, since a refused value keeps the last
    // accepted one. 21 and 0 leave the 5 in place and -1 leaves the 20; values out of range are
    // not moved to the nearest limit.
    const struct {
        int iSet;
        long lWant;
    } aCases[] = {{5, 5}, {21, 5}, {0, 5}, {20, 20}, {-1, 20}, {1, 1}};
    for (const auto& c : aCases) {
        view.SetTrendMultiDay(c.iSet, 1, 0);
        EXPECT_EQ(view.GetTrendMultiDay(), c.lWant) << c.iSet;
    }
}
