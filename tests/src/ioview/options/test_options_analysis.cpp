// The options view's analysis values over a chain built in the fixture: which underlying
// price counts, the line nearest the money, intrinsic and time value, the spot's historical
// volatility and the model values the analysis columns show.
#include "afx.h"
#include "atltime.h"
#include "centerhub/OptionProduct.h"
#include "dialog/alarm/AlarmFormularCdts.h"
#include "ioview/options/IoViewOptionsReport.h"
#include "ioview/options/OptionPriceModel.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr float kNone = -1.0f;  // no price record at all

class OptionsAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = merchs.AddBreed(3, L"香港");
        stockMarket = AddMarket(*breed, 2006, ERTStockHk);
        indexMarket = AddMarket(*breed, 2002, ERTExpForeign);
        futuresMarket = AddMarket(*breed, 2015, ERTFuturesForeign);
        optionMarket = AddMarket(*breed, 2007, ERTOptionCn);
        spot = merchs.AddMerch(*stockMarket, Info(L"00700"));
        index = merchs.AddMerch(*indexMarket, Info(L"HSI"));
        future = merchs.AddMerch(*futuresMarket, Info(L"HSIZ6"));
        for (int i = 0; i < 3; ++i) {
            options.push_back(merchs.AddMerch(*optionMarket, Info(CString(L"C") + wchar_t(L'0' + i))));
            options.push_back(merchs.AddMerch(*optionMarket, Info(CString(L"P") + wchar_t(L'0' + i))));
        }
    }

    CMarket* AddMarket(CBreed& breed, int id, E_ReportType type)
    {
        CMarketInfo info;
        info.m_iMarketId = id;
        info.m_StrCnName = L"市场";
        info.m_iBreedId = breed.m_iBreedId;
        info.m_eMarketReportType = type;
        return merchs.AddMarket(breed, info);
    }
    static CMerchInfo Info(const CString& code)
    {
        CMerchInfo i;
        i.m_StrMerchCode = code;
        i.m_StrMerchCnName = code;
        return i;
    }
    // last, bid-1, ask-1 and previous close of a merchandise; kNone as last: no price record.
    static void Quote(CMerch* pMerch, float fLast, float fBid = 0, float fAsk = 0, float fPrevClose = 0)
    {
        if (fLast == kNone) {
            delete pMerch->m_pRealtimePrice;
            pMerch->m_pRealtimePrice = nullptr;
            return;
        }
        CRealtimePrice* p = pMerch->GetOrCreateRealtimePrice();
        p->m_fPriceNew = fLast;
        p->m_astBuyPrices[0].m_fPrice = fBid;
        p->m_astSellPrices[0].m_fPrice = fAsk;
        p->m_fPricePrevClose = fPrevClose;
    }
    void SetLines(const std::vector<float>& strikes)
    {
        T_OptionChain& chain = view.GetOptionChain();
        chain.m_aLines.RemoveAll();
        for (size_t i = 0; i < strikes.size(); ++i) {
            T_OptionLine line;
            line.fStrike = strikes[i];
            line.pMerchCall = i < 3 ? options[2 * i] : nullptr;
            line.pMerchPut = i < 3 ? options[2 * i + 1] : nullptr;
            chain.m_aLines.Add(line);
        }
    }
    void SetCloses(CMerch* pMerch, const std::vector<double>& closes)
    {
        CMerchKLineNode* node = pMerch->GetOrCreateMerchKLineNode(EKTBDay);
        node->m_KLines.RemoveAll();
        for (size_t i = 0; i < closes.size(); ++i) {
            CKLine bar;
            bar.m_TimeCurrent = CGmtTime(int64_t(1700000000 + 86400 * int64_t(i)));
            bar.m_fPriceClose = float(closes[i]);
            node->m_KLines.Add(bar);
        }
    }
    // Sample deviation of the newest returns (at most 60) times sqrt(250), in double.
    static double ReferenceVolatility(const std::vector<double>& closes)
    {
        std::vector<double> r;
        for (size_t i = closes.size() - 1; i >= 1 && r.size() < 60; --i)
            r.push_back(std::log(double(float(closes[i])) / double(float(closes[i - 1]))));
        double mean = 0;
        for (double x : r)
            mean += x;
        mean /= r.size();
        double var = 0;
        for (double x : r)
            var += (x - mean) * (x - mean);
        return std::sqrt(var / (r.size() - 1)) * std::sqrt(250.0);
    }
    // The local date `days` from now, yyyymmdd.
    static int DateFromToday(int days)
    {
        const CTime t(int64_t(std::time(nullptr)) + int64_t(days) * 86400);
        return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay();
    }

    CMerchManager merchs;
    CMarket* stockMarket = nullptr;
    CMarket* indexMarket = nullptr;
    CMarket* futuresMarket = nullptr;
    CMarket* optionMarket = nullptr;
    CMerch* spot = nullptr;
    CMerch* index = nullptr;
    CMerch* future = nullptr;
    std::vector<CMerch*> options;  // call, put of three strikes
    CIoViewOptionsReport view;
};

// The month's future is measured first; the spot stands in only while the future has no
// price of the asked kind.
TEST_F(OptionsAnalysisTest, UnderlyingPriceTakesTheFutureBeforeTheSpot)
{
    struct Case {
        const char* name;
        bool bFuture, bSpot;
        float futLast, futBid, futAsk;
        float spotLast, spotBid, spotAsk;
        int kind;
        float expected;
    };
    const Case cases[] = {
        {"future without a last: the spot's", true, true, 0, 0, 0, 3.02f, 0, 0, 0, 3.02f},
        {"future's last whatever the spot shows", true, true, 3.05f, 0, 0, 3.02f, 0, 0, 0, 3.05f},
        {"future's bid", true, true, 3.05f, 3.04f, 3.06f, 3.02f, 3.01f, 3.03f, 1, 3.04f},
        {"future's ask", true, true, 3.05f, 3.04f, 3.06f, 3.02f, 3.01f, 3.03f, 2, 3.06f},
        {"future without a bid: the spot's bid", true, true, 3.05f, 0, 3.06f, 3.02f, 3.01f, 3.03f, 1, 3.01f},
        {"future without a price record", true, true, kNone, 0, 0, 3.02f, 0, 0, 0, 3.02f},
        {"no future in the chain", false, true, 3.05f, 0, 0, 3.02f, 0, 0, 0, 3.02f},
        {"spot only, without a record", false, true, 0, 0, 0, kNone, 0, 0, 0, 0},
        {"neither has a price", true, true, 0, 0, 0, 0, 0, 0, 0, 0},
        {"unknown kind", true, true, 3.05f, 3.04f, 3.06f, 3.02f, 3.01f, 3.03f, 3, 0},
    };
    for (const Case& c : cases) {
        T_OptionChain& chain = view.GetOptionChain();
        chain.m_pMerchFuture = c.bFuture ? future : nullptr;
        chain.m_pMerchSpot = c.bSpot ? spot : nullptr;
        Quote(future, c.futLast, c.futBid, c.futAsk);
        Quote(spot, c.spotLast, c.spotBid, c.spotAsk);
        EXPECT_FLOAT_EQ(view.GetUnderlyingPrice(chain, c.kind), c.expected) << c.name;
    }
}

TEST_F(OptionsAnalysisTest, NearestStrikeLine)
{
    struct Case {
        const char* name;
        std::vector<float> strikes;
        float futLast, futPrevClose, spotLast, spotPrevClose;
        bool found;
        int index;
        float strike;
    };
    const std::vector<float> three = {2.5f, 3.0f, 3.5f};
    const Case cases[] = {
        {"a tie goes to the lower strike", three, 2.75f, 0, 0, 0, true, 0, 2.5f},
        {"just above the middle", three, 2.76f, 0, 0, 0, true, 1, 3.0f},
        {"the spot when the future has no last", three, 0, 0, 3.3f, 0, true, 2, 3.5f},
        {"far above every strike", three, 40.0f, 0, 0, 0, true, 2, 3.5f},
        {"no last anywhere: the future's previous close", three, 0, 3.0f, 0, 3.5f, true, 1, 3.0f},
        {"then the spot's previous close", three, 0, 0, 0, 3.4f, true, 2, 3.5f},
        {"no price at all: the strike nearest zero", three, 0, 0, 0, 0, true, 0, 2.5f},
        {"a chain without lines", {}, 3.0f, 0, 0, 0, false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        T_OptionChain& chain = view.GetOptionChain();
        chain.m_pMerchFuture = future;
        chain.m_pMerchSpot = spot;
        SetLines(c.strikes);
        Quote(future, c.futLast, 0, 0, c.futPrevClose);
        Quote(spot, c.spotLast, 0, 0, c.spotPrevClose);
        float strike = -1;
        int idx = -1;
        EXPECT_EQ(view.FindNearestStrikeLine(chain, strike, idx), c.found) << c.name;
        EXPECT_EQ(idx, c.index) << c.name;
        EXPECT_FLOAT_EQ(strike, c.strike) << c.name;

        float atmStrike = -1;
        int atmIdx = -1;
        EXPECT_EQ(view.FindAtTheMoneyLine(atmStrike, atmIdx), c.found) << c.name;
        EXPECT_EQ(atmIdx, c.index) << c.name;
    }
}

// Intrinsic value against the futures-first underlying price; none without one (a put is not
// worth its strike then). Time value: the contract's last less that, only with the spot quoted.
TEST_F(OptionsAnalysisTest, IntrinsicAndTimeValue)
{
    struct Case {
        const char* name;
        float futLast, spotLast;
        bool bCall;
        float contractLast;  // kNone: the contract has no price record
        bool hasIntrinsic;
        float intrinsic;
        float timeValue;  // -9: left as it was
    };
    const Case cases[] = {
        {"call in the money", 0, 3.2f, true, 0.25f, true, 0.2f, 0.05f},
        {"put out of the money", 0, 3.2f, false, 0.03f, true, 0.0f, 0.03f},
        {"put in the money, the future's price", 2.9f, 3.2f, false, 0.12f, true, 0.1f, 0.02f},
        {"call out of the money", 2.9f, 3.2f, true, 0.01f, true, 0.0f, 0.01f},
        {"priced under its intrinsic value", 0, 3.2f, true, 0.15f, true, 0.2f, -0.05f},
        {"contract without a price record", 0, 3.2f, true, kNone, true, 0.2f, -9},
        {"contract not traded", 0, 3.2f, true, 0.0f, true, 0.2f, -9},
        {"no underlying price: a put", 0, 0, false, 0.2f, false, 0.0f, -9},
        {"no underlying price: a call", 0, 0, true, 0.2f, false, 0.0f, -9},
    };
    for (const Case& c : cases) {
        T_OptionChain& chain = view.GetOptionChain();
        chain.m_pMerchFuture = future;
        chain.m_pMerchSpot = spot;
        Quote(future, c.futLast);
        Quote(spot, c.spotLast);
        CMerch* contract = options[c.bCall ? 0 : 1];
        Quote(contract, c.contractLast);

        float intrinsic = -9;
        EXPECT_EQ(view.GetIntrinsicValue(c.bCall, 3.0f, intrinsic), c.hasIntrinsic) << c.name;
        EXPECT_NEAR(intrinsic, c.intrinsic, 1e-6) << c.name;
        float timeValue = -9;
        EXPECT_TRUE(view.GetTimeValue(contract, c.bCall, 3.0f, timeValue)) << c.name;
        EXPECT_NEAR(timeValue, c.timeValue, 1e-6) << c.name;
    }

    // The time value needs the spot quoted even when the future prices the underlying.
    T_OptionChain& chain = view.GetOptionChain();
    Quote(future, 3.2f);
    Quote(options[0], 0.25f);
    chain.m_pMerchSpot = nullptr;
    float timeValue = -9;
    view.GetTimeValue(options[0], true, 3.0f, timeValue);
    EXPECT_EQ(timeValue, -9);
    float intrinsic = -9;
    EXPECT_TRUE(view.GetIntrinsicValue(true, 3.0f, intrinsic));
    EXPECT_NEAR(intrinsic, 0.2f, 1e-6);
    view.GetTimeValue(nullptr, true, 3.0f, timeValue);
    EXPECT_EQ(timeValue, -9);
}

TEST_F(OptionsAnalysisTest, HistoricalVolatilityOfTheSpotsDailyCloses)
{
    // A path with a drift and swings, so the mean matters and every return differs.
    auto path = [](int n, double first = 300) {
        std::vector<double> c;
        for (int i = 0; i < n; ++i)
            c.push_back(i == 0 ? first : c.back() * std::exp(0.002 + 0.015 * std::sin(i * 1.7) + 0.01 * ((i % 3) - 1)));
        return c;
    };
    struct Case {
        const char* name;
        std::vector<double> closes;
        double expected;  // NAN: the reference over the closes
    };
    std::vector<double> wildStart = path(100);
    wildStart[0] = 1;  // far outside the newest 60 returns
    wildStart[20] = 5000;
    const Case cases[] = {
        {"61 closes: 60 returns", path(61), NAN},
        {"100 closes: the newest 60 returns only", wildStart, ReferenceVolatility(path(100))},
        {"3 closes: a sample deviation of two", {300, 303, 297}, NAN},
        {"2 closes: one return is no deviation", {300, 303}, 0},
        {"one close", {300}, 0},
        {"no bars", {}, 0},
    };
    view.GetOptionChain().m_pMerchSpot = spot;
    for (const Case& c : cases) {
        SetCloses(spot, c.closes);
        const double expected = std::isnan(c.expected) ? ReferenceVolatility(c.closes) : c.expected;
        EXPECT_NEAR(view.GetHistoricalVolatility(), expected, 1e-6) << c.name;
    }
    const double twoReturns = std::fabs(std::log(303.0 / 300) - std::log(297.0 / 303)) / std::sqrt(2.0) * std::sqrt(250.0);
    SetCloses(spot, {300, 303, 297});
    EXPECT_NEAR(view.GetHistoricalVolatility(), twoReturns, 1e-6);

    // Without a spot, or a spot without day bars, there is none.
    view.GetOptionChain().m_pMerchSpot = nullptr;
    EXPECT_EQ(view.GetHistoricalVolatility(), 0.0f);
    view.GetOptionChain().m_pMerchSpot = index;
    EXPECT_EQ(view.GetHistoricalVolatility(), 0.0f);
}

TEST_F(OptionsAnalysisTest, StockUnderlyingIsAHongKongStock)
{
    EXPECT_TRUE(view.IsStockUnderlying(spot));
    EXPECT_FALSE(view.IsStockUnderlying(index));
    EXPECT_FALSE(view.IsStockUnderlying(future));
    EXPECT_FALSE(view.IsStockUnderlying(nullptr));
}

// Greeks, implied volatility and the theoretical price: Black-Scholes for an index, the 50-step
// tree for a stock, at the spot's historical volatility and the default risk-free rate.
TEST_F(OptionsAnalysisTest, ModelValues)
{
    const std::vector<double> closes = {300, 306, 298, 304, 311, 305, 309, 316, 308, 312, 320};
    view.GetOptionChain().m_pMerchSpot = spot;
    SetCloses(spot, closes);
    const double sigma = ReferenceVolatility(closes);
    const int expiry = DateFromToday(90);
    float years = 0;
    COptionPriceModel::YearsToExpiry(expiry, years);
    const double r = kDefaultRiskFreeRate, S = 310, K = 300;
    using M = COptionPriceModel;

    struct Case {
        int type;
        double expected;
    };
    const Case analytic[] = {
        {182, M::BlackScholesDelta(S, K, r, 0, sigma, years, true)},
        {1182, M::BlackScholesDelta(S, K, r, 0, sigma, years, false)},
        {183, M::BlackScholesGamma(S, K, r, 0, sigma, years)},
        {1183, M::BlackScholesGamma(S, K, r, 0, sigma, years)},
        {184, M::BlackScholesVega(S, K, r, 0, sigma, years) / 100},
        {1184, M::BlackScholesVega(S, K, r, 0, sigma, years) / 100},
        {185, M::BlackScholesTheta(S, K, r, 0, sigma, years, true) / 365},
        {1185, M::BlackScholesTheta(S, K, r, 0, sigma, years, false) / 365},
        {186, M::BlackScholesRho(S, K, r, 0, sigma, years, true) / 100},
        {1186, M::BlackScholesRho(S, K, r, 0, sigma, years, false) / 100},
        {187, 0},
        {45, 0},
        {1181, 0},
    };
    for (const Case& c : analytic)
        EXPECT_NEAR(view.GetGreek(c.type, float(S), float(K), expiry, false), c.expected,
                    1e-5 * std::max(1.0, std::fabs(c.expected)))
            << c.type;
    // Sanity of the scale: the call delta lies in (0.5, 1) for this in-the-money call.
    EXPECT_GT(view.GetGreek(182, float(S), float(K), expiry, false), 0.5f);
    // The signs the grid shows, independent of the formulas above: without a yield a call loses
    // value with time and gains with the rate; a put's delta and rho are negative.
    EXPECT_LT(view.GetGreek(185, float(S), float(K), expiry, false), 0.0f) << "call theta";
    EXPECT_GT(view.GetGreek(186, float(S), float(K), expiry, false), 0.0f) << "call rho";
    EXPECT_LT(view.GetGreek(1182, float(S), float(K), expiry, false), 0.0f) << "put delta";
    EXPECT_LT(view.GetGreek(1186, float(S), float(K), expiry, false), 0.0f) << "put rho";

    T_BinomialParam tree;
    tree.fSpot = S;
    tree.fStrike = K;
    tree.fRate = float(r);
    tree.fVolatility = float(sigma);
    tree.fYears = years;
    tree.iSteps = 50;
    tree.iType = 1;
    EXPECT_NEAR(view.GetGreek(1182, float(S), float(K), expiry, true), CBinomialTree::Delta(tree), 1e-5);
    EXPECT_NEAR(view.CalcTheoreticalPrice(float(S), float(K), expiry, false, true), CBinomialTree::Price(tree), 1e-4);
    EXPECT_NEAR(view.CalcTheoreticalPrice(float(S), float(K), expiry, true, false),
                M::BlackScholesPrice(S, K, r, 0, sigma, years, true), 1e-4);

    // The implied volatility of a price made at 30 % comes back whatever the spot's history says.
    const float priced = float(M::BlackScholesPrice(S, K, r, 0, 0.3, years, false));
    EXPECT_NEAR(view.CalcImpliedVolatility(float(S), float(K), priced, expiry, false, false), 0.3f, 1e-3);
    EXPECT_EQ(view.CalcImpliedVolatility(float(S), float(K), 400.0f, expiry, true, false), 0.0f);  // above the range

    // Zero inputs give zero.
    EXPECT_EQ(view.GetGreek(182, 0, float(K), expiry, false), 0.0f);
    EXPECT_EQ(view.GetGreek(182, float(S), 0, expiry, false), 0.0f);
    EXPECT_EQ(view.CalcImpliedVolatility(float(S), float(K), 0, expiry, true, false), 0.0f);
    EXPECT_EQ(view.CalcTheoreticalPrice(0, float(K), expiry, true, false), 0.0f);
    // A spot without history has no volatility, and the model then values nothing.
    SetCloses(spot, {});
    EXPECT_EQ(view.GetGreek(182, float(S), float(K), expiry, false), 0.0f);
}

}  // namespace
