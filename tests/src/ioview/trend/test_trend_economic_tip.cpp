// The intraday chart's economic-calendar tip: the pointer on a mark shows the mark's events
// as cards (the last event on top, each as high as its tags need), off the marks the tip
// empties and hides.
#include "ioview/trend/IoViewTrend.h"
#include "ioview/trend/tick_test_support.h"

#include "commonlib/CodeConvert.h"

#include <gtest/gtest.h>

namespace {

// Two important events eight minutes apart (one mark): the first with two tags, the second
// with one. GBK: "高" B8DF, "利多美元" C0FBB6E0 C3C0D4AA, "利空金银" C0FBBFD5 BDF0D2F8.
const char kTipCalendar[] =
    "{\"code\":0,\"data\":["
    "{\"NewID\":1,\"NewTime\":\"2024-06-03 20:30:00\",\"Importance\":\"\xB8\xDF\",\"Country\":\"gbtb01\","
    "\"Content\":\"payrolls\",\"LastValue\":\"1\",\"PredictValue\":\"2\",\"PublishValue\":\"3\","
    "\"Influence\":\"\xC0\xFB\xB6\xE0\xC3\xC0\xD4\xAA,\xC0\xFB\xBF\xD5\xBD\xF0\xD2\xF8\"},"
    "{\"NewID\":2,\"NewTime\":\"2024-06-03 20:38:00\",\"Importance\":\"\xB8\xDF\",\"Content\":\"cpi\","
    "\"Influence\":\"\xC0\xFB\xB6\xE0\xC3\xC0\xD4\xAA\"}"
    "]}";

class CTipTrend : public CIoViewTrend {
public:
    using CIoViewTrend::ShowEconomicTipAt;
};

} // namespace

class EconomicTipOnTheChart : public ticktest::TickViewTest {};

TEST_F(EconomicTipOnTheChart, APointerOnAMarkShowsItsEventsAsCardsAndOffTheMarksTheTipGoes)
{
    CTipTrend trend;
    ASSERT_TRUE(trend.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 2));
    ASSERT_TRUE(trend.m_dlgEconomicTip.Create(CDlgEconomicTip::IDD, &trend));
    trend.AddTimeAxisPos(100, L"20:00");
    trend.AddTimeAxisPos(340, L"22:00");
    trend.OnVDataEconoData(kTipCalendar);
    ASSERT_EQ(trend.m_vecEconomicMarks.size(), 1u);
    const CPoint onMark = trend.m_vecEconomicMarks[0].m_rect.CenterPoint();

    trend.ShowEconomicTipAt(onMark);
    CDlgEconomicTip& tip = trend.m_dlgEconomicTip;
    ASSERT_TRUE(tip.IsWindowVisible());
    CRect rcTip;
    tip.GetWindowRect(&rcTip);
    EXPECT_EQ(rcTip.Size(), CSize(335, 120 + 125));
    const auto& cards = tip.GetCards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->GetTitle(), L"cpi");
    EXPECT_EQ(cards[1]->GetTitle(), L"payrolls");
    EXPECT_FALSE(cards[0]->HasTwoTags());
    EXPECT_TRUE(cards[1]->HasTwoTags());
    EXPECT_EQ(cards[1]->GetGreenTag(), L"利空");
    EXPECT_EQ(cards[1]->GetGreenText(), L"金银");
    EXPECT_TRUE(cards[1]->HasFlagImage());
    CRect rcSecond;
    cards[1]->GetWindowRect(&rcSecond);
    tip.ScreenToClient(&rcSecond);
    EXPECT_EQ(rcSecond, CRect(0, 120, 335, 245));

    // Moving on over the same mark keeps the cards as they are.
    trend.ShowEconomicTipAt(onMark + CPoint(1, 0));
    EXPECT_EQ(tip.GetCards().size(), 2u);
    // Off the marks: emptied and hidden.
    trend.ShowEconomicTipAt(CPoint(600, 400));
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_TRUE(tip.GetCards().empty());
    tip.DestroyWindow();
    trend.DestroyWindow();
}
