// The K-line view's data window over the embedded market (manual clock at 2024-06-03 14:40):
// the figures of the bar under the cross agree with the market's own quote of the day.
#include "ioview/kline/kline_core_support.h"

#include "ctrlpack/GridCtrlSys.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <cwchar>

using klinetest::KLineCenterTest;

namespace {

class KLineDataWndMarket : public KLineCenterTest {
protected:
    // The number a value cell shows (a symbol cell's text starts with its rise/fall mark).
    double Number(int iRow, bool bSymbol = true)
    {
        CString Str = view.GetFloatGrid()->GetItemText(iRow, 1);
        if (bSymbol && !Str.IsEmpty())
            Str = Str.Mid(1);
        Str.Remove(L'%');
        return std::wcstod(Str.GetString(), nullptr);
    }
};

}  // namespace

TEST_F(KLineDataWndMarket, TheNewestDayBarShowsTheRiseAmplitudeAndTurnoverOfTheMarketsQuote)
{
    ASSERT_NO_FATAL_FAILURE(Start(1717381800 + (4 * 60 + 10) * 60));
    CMerch* pMerch = Find(1, L"600000");
    ASSERT_NE(pMerch, nullptr);
    view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    view.RequestViewData();
    Settle();
    T_MerchNodeUserData* pData = view.Main();
    ASSERT_NE(pData, nullptr);
    ASSERT_EQ(pData->m_eTimeIntervalFull, ENTIDay);
    ASSERT_GT(pData->m_iShowCountInFullList, 1);
    const CRealtimePrice* pQuote = pMerch->m_pRealtimePrice;
    ASSERT_NE(pQuote, nullptr);
    ASSERT_NE(pMerch->m_pFinanceData, nullptr) << "the circulating shares come with the finance file";
    ASSERT_GT(pQuote->m_fPricePrevClose, 0);

    // The cross on the newest bar, as the region hands it over.
    const int iNewest = pData->m_iShowCountInFullList - 1;
    CNodeData Node;
    ASSERT_TRUE(pData->m_pKLinesShow->GetAt(iNewest, Node));
    view.OnCrossData(view.m_pRegionMain, iNewest, Node, Node.m_fClose, true, true);

    const float fPrev = pQuote->m_fPricePrevClose;
    EXPECT_NEAR(Number(CIoViewKLine::kFloatRowClose), pQuote->m_fPriceNew, 0.006);
    EXPECT_NEAR(Number(CIoViewKLine::kFloatRowRise), (pQuote->m_fPriceNew - fPrev) / fPrev * 100, 0.006)
        << "the change against the day before";
    EXPECT_NEAR(Number(CIoViewKLine::kFloatRowAmplitude), (pQuote->m_fPriceHigh - pQuote->m_fPriceLow) / fPrev * 100,
                0.006);
    ASSERT_GT(pQuote->m_fTradeRate, 0);
    EXPECT_NEAR(Number(CIoViewKLine::kFloatRowTurnover, false), pQuote->m_fTradeRate, 0.006)
        << "the quote's turnover rate";
}
