// The Hong Kong index futures follow their index: their daily closes stay within a small
// basis of the index's, over the whole history and live.
#include "marketsim_test_util.h"

#include <cmath>

using namespace marketsim;
using namespace mstest;

TEST(MarketsimHkFutures, MonthsFollowTheirIndex) {
    Engine e(EngineConfig{.seed = 7});
    e.SetTime(At(14, 0));
    struct Case {
        const char* code;
        const char* index;
    };
    for (const Case& c : {Case{"HSI6Z", "HSI"}, Case{"HSI7M", "HSI"}, Case{"HHI7F", "HSCEI"}, Case{"MHI6Z", "HSI"},
                          Case{"HSI888", "HSI"}}) {
        SCOPED_TRACE(c.code);
        const auto f = e.LastDayBars(MerchKey(2010, c.code), 250);
        const auto x = e.LastDayBars(MerchKey(2005, c.index), 250);
        ASSERT_EQ(f.size(), x.size());
        ASSERT_GT(f.size(), 200u);
        double worst = 0;
        // The last bar is today's, still forming along its own minutes.
        for (size_t i = 0; i + 1 < f.size(); ++i) {
            ASSERT_EQ(f[i].date, x[i].date);
            worst = std::max(worst, std::fabs(f[i].close / x[i].close - 1.0));
        }
        // The bases differ by at most 1 %; rounding to whole points adds little.
        EXPECT_LT(worst, 0.012);
        Quote qf, qx;
        ASSERT_TRUE(e.GetQuote(MerchKey(2010, c.code), qf));
        ASSERT_TRUE(e.GetQuote(MerchKey(2005, c.index), qx));
        EXPECT_GT(qf.openInterest, 0);
        EXPECT_LT(std::fabs(qf.last / qx.last - 1.0), 0.03);
    }
}
