// Option pricing of the options T-quote view's analysis columns against QuantLib (Debian
// libquantlib0-dev) on the same inputs, in the same run.
//
// The chain: 60 strikes around the money, a call and a put on each, 60 days to expiry, the
// underlying's volatility from its 60 daily returns, the center's default risk-free rate.
// Pricing the chain is what analysis mode asks of every contract: delta, gamma, vega, theta
// and rho, and the implied volatility of the last, bid and ask prices.
//
// BM_StockChainOurs: a stock's chain (American, 50-step CRR tree) through the view's analysis
//   operations, the way its cells ask for them.
// BM_StockChainQuantLib: the same contracts with QuantLib's 50-step CRR engine, American
//   exercise: NPV, delta, gamma and theta from one tree, vega and rho by a 0.01 bump, implied
//   volatilities by Brent's method on the tree to 1e-5, started from the European implied
//   volatility (blackFormulaImpliedStdDev) and kept inside [0.01, 5] (a 50-step tree over 60 days
//   has no valid up-probability much below 0.01). "trees" counts the tree valuations a chain takes.
// BM_IndexChainOurs / BM_IndexChainQuantLib: an index's chain (Black-Scholes); QuantLib's
//   function-level route for European options in bulk: BlackCalculator for the Greeks and
//   blackFormulaImpliedStdDev (Newton on the analytic derivative) for the volatilities, to 1e-5.
// BM_BlackScholesAgreesWithQuantLib: price, delta, gamma, vega, theta and rho of every index
//   contract in double precision against the analytic engine; an error when any differs by more
//   than 1e-6 of the chain's largest value of its kind (the counters show each kind's largest
//   difference so measured).
// BM_IndexChainAgrees / BM_StockChainAgrees: every value the chain benchmarks compute, ours
//   (through the view, in the view's single precision) against QuantLib's: an error when a Greek
//   differs by more than its tolerance relative to the chain's largest value of that Greek
//   (1e-5 for the index chain; 1e-3 for the stock chain, whose two trees differ in their
//   up-probability), or an implied volatility by more than 1e-4 (index) or 1e-3 (stock), or when
//   one side finds a volatility the other does not. The counters show the largest differences.
// BM_OptionsViewSecond: the view itself in analysis mode over a 60-line chain of 00700's
//   December options in the embedded market, filled up with strikes of its own (1 600 x 1 000), every visible contract and the
//   spot pushed once a simulated second: the UI thread's processor time per simulated second
//   (target: at most 2 % of a core). BM_OptionsViewOnePush: one contract's push with the repaint
//   it causes (target: at most 1 ms).
// The ratios (ours / QuantLib, target at most 0.5x) are printed last.
#include "bench_support.h"

#include "centerhub/OptionProduct.h"
#include "ioview/options/IoViewOptionsReport.h"
#include "ioview/options/OptionPriceModel.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"

#include "atltime.h"

#include "platform_test.h"

#include <ql/exercise.hpp>
#include <ql/instruments/vanillaoption.hpp>
#include <ql/math/solvers1d/brent.hpp>
#include <ql/pricingengines/blackcalculator.hpp>
#include <ql/pricingengines/blackformula.hpp>
#include <ql/methods/lattices/binomialtree.hpp>
#include <ql/pricingengines/vanilla/analyticeuropeanengine.hpp>
#include <ql/pricingengines/vanilla/binomialengine.hpp>
#include <ql/processes/blackscholesprocess.hpp>
#include <ql/quotes/simplequote.hpp>
#include <ql/settings.hpp>
#include <ql/termstructures/volatility/equityfx/blackconstantvol.hpp>
#include <ql/termstructures/yield/flatforward.hpp>
#include <ql/time/calendars/nullcalendar.hpp>
#include <ql/time/daycounters/actual365fixed.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ql = QuantLib;

namespace {

constexpr int kLines = 60;
constexpr int kDays = 60;
constexpr int kSteps = 50;
constexpr double kTreeMinVolatility = 0.01, kTreeMaxVolatility = 5.0;

// A chain in the view, its contracts' quotes and the same inputs for QuantLib.
struct CChainFixture {
    CMerchManager merchs;
    CIoViewOptionsReport view;
    CMerch* spot = nullptr;
    bool bStock = false;
    float S = 0, SBid = 0, SAsk = 0;
    int iExpiry = 0;
    double fYears = 0;  // what the model counts for that expiry
    float fSigma = 0;   // the spot's historical volatility
    struct T_Contract {
        float K;
        bool bCall;
        float last, bid, ask;
    };
    std::vector<T_Contract> contracts;

    CChainFixture(bool bStockIn, float fSpot, float fStrikeStep)
        : bStock(bStockIn), S(fSpot)
    {
        CBreed* breed = merchs.AddBreed(3, L"香港");
        CMarketInfo info;
        info.m_iMarketId = bStock ? 2006 : 2002;
        info.m_StrCnName = L"现货";
        info.m_iBreedId = 3;
        info.m_eMarketReportType = bStock ? ERTStockHk : ERTExpForeign;
        CMarket* market = merchs.AddMarket(*breed, info);
        CMerchInfo m;
        m.m_StrMerchCode = bStock ? L"00700" : L"HSI";
        spot = merchs.AddMerch(*market, m);
        SBid = S - fStrikeStep / 20;
        SAsk = S + fStrikeStep / 20;
        CRealtimePrice* p = spot->GetOrCreateRealtimePrice();
        p->m_fPriceNew = S;
        p->m_astBuyPrices[0].m_fPrice = SBid;
        p->m_astSellPrices[0].m_fPrice = SAsk;

        // 61 closes of a swinging path: 60 returns.
        CMerchKLineNode* node = spot->GetOrCreateMerchKLineNode(EKTBDay);
        double close = S * 0.95;
        for (int i = 0; i < 61; ++i) {
            CKLine bar;
            bar.m_TimeCurrent = CGmtTime(int64_t(1760000000) + int64_t(i) * 86400);
            close *= std::exp(0.001 + 0.018 * std::sin(i * 2.3));
            bar.m_fPriceClose = float(close);
            node->m_KLines.Add(bar);
        }
        T_OptionChain& chain = view.GetOptionChain();
        chain.m_pMerchSpot = spot;
        fSigma = view.GetHistoricalVolatility();

        const CTime expiry(int64_t(std::time(nullptr)) + int64_t(kDays) * 86400);
        iExpiry = expiry.GetYear() * 10000 + expiry.GetMonth() * 100 + expiry.GetDay();
        float years = 0;
        fYears = COptionPriceModel::YearsToExpiry(iExpiry, years) / 365.0;

        // Market prices from a smile over the strikes, bid and ask 2 % apart.
        const float fFirst = S - fStrikeStep * (kLines / 2);
        for (int i = 0; i < kLines; ++i) {
            const float K = fFirst + fStrikeStep * i;
            T_OptionLine line;
            line.fStrike = K;
            chain.m_aLines.Add(line);
            for (bool bCall : {true, false}) {
                const double m = (K - S) / S;
                const double sigma = 0.3 + 0.8 * m * m;
                const float value = float(COptionPriceModel::BlackScholesPrice(S, K, kDefaultRiskFreeRate, 0, sigma,
                                                                               fYears, bCall));
                const float tick = bStock ? 0.01f : 1.0f;
                const float last = std::max(tick, value);
                contracts.push_back({K, bCall, last, std::max(tick, last * 0.99f), last * 1.01f});
            }
        }
    }

    // Everything analysis mode shows of one contract, through the view's operations: delta,
    // gamma, vega, theta, rho, then the implied volatilities of last, bid and ask.
    void Values(const T_Contract& c, double out[8])
    {
        const int iOffset = c.bCall ? 0 : CIoViewOptionsReport::kPutOffset;
        for (int type = 182; type <= 186; ++type)
            out[type - 182] = view.GetGreek(type + iOffset, S, c.K, iExpiry, bStock);
        out[5] = view.CalcImpliedVolatility(S, c.K, c.last, iExpiry, c.bCall, bStock);
        out[6] = view.CalcImpliedVolatility(SBid, c.K, c.bid, iExpiry, c.bCall, bStock);
        out[7] = view.CalcImpliedVolatility(SAsk, c.K, c.ask, iExpiry, c.bCall, bStock);
    }
    double PriceOurs()
    {
        double sink = 0, values[8];
        for (const T_Contract& c : contracts) {
            Values(c, values);
            for (double v : values)
                sink += v;
        }
        return sink;
    }
};

// QuantLib's side: one process over quotes that the pricing moves, the same dates, and one
// option per contract.
struct CQuantLibChain {
    ql::ext::shared_ptr<ql::SimpleQuote> spot, rate, yield, vol;
    ql::ext::shared_ptr<ql::GeneralizedBlackScholesProcess> process;
    std::vector<ql::ext::shared_ptr<ql::VanillaOption>> options;
    const CChainFixture& chain;

    explicit CQuantLibChain(const CChainFixture& c, bool bAmerican) : chain(c)
    {
        const ql::Date today(20, ql::December, 2026);
        ql::Settings::instance().evaluationDate() = today;
        const ql::Date maturity = today + int(std::lround(c.fYears * 365));
        const ql::DayCounter dc = ql::Actual365Fixed();
        spot = ql::ext::make_shared<ql::SimpleQuote>(c.S);
        rate = ql::ext::make_shared<ql::SimpleQuote>(double(kDefaultRiskFreeRate));
        yield = ql::ext::make_shared<ql::SimpleQuote>(0.0);
        vol = ql::ext::make_shared<ql::SimpleQuote>(double(c.fSigma));
        process = ql::ext::make_shared<ql::GeneralizedBlackScholesProcess>(
            ql::Handle<ql::Quote>(spot),
            ql::Handle<ql::YieldTermStructure>(ql::ext::make_shared<ql::FlatForward>(today, ql::Handle<ql::Quote>(yield), dc)),
            ql::Handle<ql::YieldTermStructure>(ql::ext::make_shared<ql::FlatForward>(today, ql::Handle<ql::Quote>(rate), dc)),
            ql::Handle<ql::BlackVolTermStructure>(
                ql::ext::make_shared<ql::BlackConstantVol>(today, ql::NullCalendar(), ql::Handle<ql::Quote>(vol), dc)));
        ql::ext::shared_ptr<ql::PricingEngine> engine;
        if (bAmerican)
            engine = ql::ext::make_shared<ql::BinomialVanillaEngine<ql::CoxRossRubinstein>>(process, kSteps);
        else
            engine = ql::ext::make_shared<ql::AnalyticEuropeanEngine>(process);
        ql::ext::shared_ptr<ql::Exercise> exercise;
        if (bAmerican)
            exercise = ql::ext::make_shared<ql::AmericanExercise>(today, maturity);
        else
            exercise = ql::ext::make_shared<ql::EuropeanExercise>(maturity);
        for (const CChainFixture::T_Contract& k : c.contracts) {
            auto payoff = ql::ext::make_shared<ql::PlainVanillaPayoff>(k.bCall ? ql::Option::Call : ql::Option::Put, k.K);
            auto option = ql::ext::make_shared<ql::VanillaOption>(payoff, exercise);
            option->setPricingEngine(engine);
            options.push_back(option);
        }
    }

    int iTrees = 0;  // tree valuations of the implied volatilities

    // The volatility at which the tree's value meets the price: Brent's method to 1e-5 from the
    // European volatility of that price, inside what the tree accepts; 0 without a root there.
    double Implied(ql::VanillaOption& option, const CChainFixture::T_Contract& k, double fUnderlying, double fPrice)
    {
        spot->setValue(fUnderlying);
        const double T = chain.fYears, discount = std::exp(-double(kDefaultRiskFreeRate) * T);
        const ql::Option::Type type = k.bCall ? ql::Option::Call : ql::Option::Put;
        double guess = 0.3;
        try {
            guess = ql::blackFormulaImpliedStdDev(type, k.K, fUnderlying / discount, fPrice, discount) / std::sqrt(T);
        } catch (const std::exception&) {
            // below the European value: the tree's root, if any, lies under the smallest volatility
        }
        guess = std::clamp(guess, kTreeMinVolatility, kTreeMaxVolatility);
        double result = 0;
        try {
            ql::Brent solver;
            solver.setMaxEvaluations(100);
            solver.setLowerBound(kTreeMinVolatility);
            solver.setUpperBound(kTreeMaxVolatility);
            result = solver.solve(
                [&](double v) {
                    ++iTrees;
                    vol->setValue(v);
                    return option.NPV() - fPrice;
                },
                1e-5, guess, kTreeMinVolatility, kTreeMaxVolatility);
        } catch (const std::exception&) {
            result = 0;  // no root inside the range
        }
        vol->setValue(chain.fSigma);
        spot->setValue(chain.S);
        return result;
    }

    // One contract's values in the view's units: delta, gamma, vega, theta, rho, then the
    // implied volatilities of last, bid and ask.
    void StockValues(size_t i, double out[8])
    {
        ql::VanillaOption& o = *options[i];
        const CChainFixture::T_Contract& k = chain.contracts[i];
        const double npv = o.NPV();
        out[0] = o.delta();
        out[1] = o.gamma();
        out[3] = o.theta() / 365;
        vol->setValue(chain.fSigma + 0.01);
        out[2] = (o.NPV() - npv) / 0.01 / 100;
        vol->setValue(chain.fSigma);
        rate->setValue(double(kDefaultRiskFreeRate) + 0.01);
        out[4] = (o.NPV() - npv) / 0.01 / 100;
        rate->setValue(double(kDefaultRiskFreeRate));
        out[5] = Implied(o, k, chain.S, k.last);
        out[6] = Implied(o, k, chain.SBid, k.bid);
        out[7] = Implied(o, k, chain.SAsk, k.ask);
    }

    void IndexValues(size_t i, double out[8]) const
    {
        const CChainFixture::T_Contract& k = chain.contracts[i];
        const double T = chain.fYears, sqrtT = std::sqrt(T);
        const double discount = std::exp(-double(kDefaultRiskFreeRate) * T);
        const ql::Option::Type type = k.bCall ? ql::Option::Call : ql::Option::Put;
        const ql::BlackCalculator calc(type, k.K, chain.S / discount, chain.fSigma * sqrtT, discount);
        out[0] = calc.delta(chain.S);
        out[1] = calc.gamma(chain.S);
        out[2] = calc.vega(T) / 100;
        out[3] = calc.theta(chain.S, T) / 365;
        out[4] = calc.rho(T) / 100;
        int j = 5;
        for (auto [u, price] : {std::pair<double, double>{chain.S, k.last}, {chain.SBid, k.bid}, {chain.SAsk, k.ask}}) {
            try {
                out[j] = ql::blackFormulaImpliedStdDev(type, k.K, u / discount, price, discount, 0.0, ql::Null<ql::Real>(),
                                                       1e-5 * sqrtT, 100) /
                         sqrtT;
            } catch (const std::exception&) {
                out[j] = 0;  // no volatility gives that price
            }
            ++j;
        }
    }

    double PriceStockChain()
    {
        double sink = 0, values[8];
        for (size_t i = 0; i < options.size(); ++i) {
            StockValues(i, values);
            for (double v : values)
                sink += v;
        }
        return sink;
    }

    double PriceIndexChain() const
    {
        double sink = 0, values[8];
        for (size_t i = 0; i < chain.contracts.size(); ++i) {
            IndexValues(i, values);
            for (double v : values)
                sink += v;
        }
        return sink;
    }
};

double g_fStockOurs = 0, g_fStockQuantLib = 0, g_fIndexOurs = 0, g_fIndexQuantLib = 0;

constexpr float kStockSpot = 380, kStockStep = 5;
constexpr float kIndexSpot = 20000, kIndexStep = 200;

void BM_StockChainOurs(benchmark::State& state)
{
    CChainFixture chain(true, kStockSpot, kStockStep);
    double sink = 0;
    const double micros = benchsupport::ThreadMicrosOfIterations(state, [&] { sink += chain.PriceOurs(); });
    benchmark::DoNotOptimize(sink);
    g_fStockOurs = micros / double(state.iterations());
    state.counters["contracts"] = double(chain.contracts.size());
}
BENCHMARK(BM_StockChainOurs)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_StockChainQuantLib(benchmark::State& state)
{
    CChainFixture chain(true, kStockSpot, kStockStep);
    CQuantLibChain ql(chain, true);
    // How far the two trees' values lie apart (QuantLib's CRR takes its up-probability from the
    // drift of the logarithm): shown, not checked.
    double treeDiff = 0;
    for (size_t i = 0; i < chain.contracts.size(); ++i) {
        T_BinomialParam p;
        p.fSpot = chain.S;
        p.fStrike = chain.contracts[i].K;
        p.fRate = double(kDefaultRiskFreeRate);
        p.fVolatility = chain.fSigma;
        p.fYears = chain.fYears;
        p.iSteps = kSteps;
        p.iType = chain.contracts[i].bCall ? 0 : 1;
        treeDiff = std::max(treeDiff, std::fabs(CBinomialTree::Price(p) - ql.options[i]->NPV()));
    }
    double sink = 0;
    const double micros = benchsupport::ThreadMicrosOfIterations(state, [&] { sink += ql.PriceStockChain(); });
    benchmark::DoNotOptimize(sink);
    g_fStockQuantLib = micros / double(state.iterations());
    state.counters["tree_diff"] = treeDiff;
    state.counters["trees"] = double(ql.iTrees) / double(state.iterations());
}
BENCHMARK(BM_StockChainQuantLib)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_IndexChainOurs(benchmark::State& state)
{
    CChainFixture chain(false, kIndexSpot, kIndexStep);
    double sink = 0;
    const double micros = benchsupport::ThreadMicrosOfIterations(state, [&] { sink += chain.PriceOurs(); });
    benchmark::DoNotOptimize(sink);
    g_fIndexOurs = micros / double(state.iterations());
}
BENCHMARK(BM_IndexChainOurs)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_IndexChainQuantLib(benchmark::State& state)
{
    CChainFixture chain(false, kIndexSpot, kIndexStep);
    CQuantLibChain ql(chain, false);
    double sink = 0;
    const double micros = benchsupport::ThreadMicrosOfIterations(state, [&] { sink += ql.PriceIndexChain(); });
    benchmark::DoNotOptimize(sink);
    g_fIndexQuantLib = micros / double(state.iterations());
}
BENCHMARK(BM_IndexChainQuantLib)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The double-precision Black-Scholes values the model rounds for the view, against QuantLib's
// analytic engine on the same inputs (T = days / 365 on both sides). The model's normal
// distribution is a polynomial within 7.5e-8, so each value is held to 1e-6 of the chain's
// largest value of its kind (the counters give the largest difference of each, so measured).
void BM_BlackScholesAgreesWithQuantLib(benchmark::State& state)
{
    CChainFixture chain(false, kIndexSpot, kIndexStep);
    CQuantLibChain ql(chain, false);
    const double S = chain.S, r = double(kDefaultRiskFreeRate), sigma = chain.fSigma, T = chain.fYears;
    static const char* const kKinds[6] = {"price", "delta", "gamma", "vega", "theta", "rho"};
    double aDiff[6] = {}, aScale[6] = {}, sink = 0;
    using M = COptionPriceModel;
    for (auto _ : state) {
        std::fill(std::begin(aDiff), std::end(aDiff), 0.0);
        for (size_t i = 0; i < chain.contracts.size(); ++i) {
            const double K = chain.contracts[i].K;
            const bool bCall = chain.contracts[i].bCall;
            ql::VanillaOption& o = *ql.options[i];
            const double pairs[6][2] = {
                {M::BlackScholesPrice(S, K, r, 0, sigma, T, bCall), o.NPV()},
                {M::BlackScholesDelta(S, K, r, 0, sigma, T, bCall), o.delta()},
                {M::BlackScholesGamma(S, K, r, 0, sigma, T), o.gamma()},
                {M::BlackScholesVega(S, K, r, 0, sigma, T), o.vega()},
                {M::BlackScholesTheta(S, K, r, 0, sigma, T, bCall), o.theta()},
                {M::BlackScholesRho(S, K, r, 0, sigma, T, bCall), o.rho()},
            };
            for (int k = 0; k < 6; ++k) {
                aDiff[k] = std::max(aDiff[k], std::fabs(pairs[k][0] - pairs[k][1]));
                aScale[k] = std::max(aScale[k], std::fabs(pairs[k][1]));
                sink += pairs[k][0];
            }
        }
    }
    benchmark::DoNotOptimize(sink);
    bool bAgree = true;
    for (int k = 0; k < 6; ++k) {
        const double rel = aDiff[k] / std::max(aScale[k], 1e-300);
        state.counters[kKinds[k]] = rel;
        bAgree = bAgree && rel <= 1e-6;
    }
    state.counters["days"] = chain.fYears * 365;
    if (!bAgree)
        state.SkipWithError("Black-Scholes values differ from QuantLib's by more than 1e-6 of the chain's largest");
}
BENCHMARK(BM_BlackScholesAgreesWithQuantLib)->Iterations(1)->Unit(benchmark::kMicrosecond);

// Every value of the chain benchmarks, ours against QuantLib's (see the top of the file).
void CheckChainAgrees(benchmark::State& state, bool bStock, double fGreekTolerance, double fVolTolerance)
{
    CChainFixture chain(bStock, bStock ? kStockSpot : kIndexSpot, bStock ? kStockStep : kIndexStep);
    CQuantLibChain ql(chain, bStock);
    const size_t n = chain.contracts.size();
    std::vector<std::array<double, 8>> ours(n), theirs(n);
    for (auto _ : state)
        for (size_t i = 0; i < n; ++i) {
            chain.Values(chain.contracts[i], ours[i].data());
            if (bStock)
                ql.StockValues(i, theirs[i].data());
            else
                ql.IndexValues(i, theirs[i].data());
        }
    static const char* const kGreeks[5] = {"delta", "gamma", "vega", "theta", "rho"};
    bool bAgree = true;
    for (int g = 0; g < 5; ++g) {
        // QuantLib's tree engine takes theta from the Black-Scholes relation of value, delta and
        // gamma, ours from the tree's second time step: the two part where an American put is
        // near its early exercise, so the stock chain's puts are shown apart and not checked.
        const bool bPutsApart = bStock && g == 3;
        double scale = 0, diff = 0, putDiff = 0;
        for (size_t i = 0; i < n; ++i)
            scale = std::max(scale, std::fabs(theirs[i][size_t(g)]));
        for (size_t i = 0; i < n; ++i) {
            const double d = std::fabs(ours[i][size_t(g)] - theirs[i][size_t(g)]) / std::max(scale, 1e-300);
            double& worst = bPutsApart && !chain.contracts[i].bCall ? putDiff : diff;
            worst = std::max(worst, d);
        }
        state.counters[kGreeks[g]] = diff;
        if (bPutsApart)
            state.counters["theta_puts"] = putDiff;
        bAgree = bAgree && diff <= fGreekTolerance;
    }
    // Volatilities under the tree's lowest (0.01) are ours alone: QuantLib's tree has no valid
    // up-probability there, ours still values the nodes.
    double volDiff = 0;
    int found = 0, unmatched = 0, belowTree = 0;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 5; j < 8; ++j) {
            const bool bOurs = ours[i][j] > 0, bTheirs = theirs[i][j] > 0;
            if (bStock && bOurs && !bTheirs && ours[i][j] < kTreeMinVolatility) {
                ++belowTree;
            } else if (bOurs != bTheirs) {
                ++unmatched;
            } else if (bOurs) {
                ++found;
                volDiff = std::max(volDiff, std::fabs(ours[i][j] - theirs[i][j]));
            }
        }
    state.counters["iv"] = volDiff;
    state.counters["iv_found"] = found;
    state.counters["iv_unmatched"] = unmatched;
    if (bStock)
        state.counters["iv_below_tree"] = belowTree;
    if (!bAgree || volDiff > fVolTolerance || unmatched > 0) {
        std::string what = "our values differ from QuantLib's by more than the tolerances:";
        for (const auto& [name, counter] : state.counters)
            what += " " + name + "=" + std::to_string(counter.value);
        state.SkipWithError(what.c_str());
    }
}

void BM_IndexChainAgrees(benchmark::State& state) { CheckChainAgrees(state, false, 1e-5, 1e-4); }
BENCHMARK(BM_IndexChainAgrees)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StockChainAgrees(benchmark::State& state) { CheckChainAgrees(state, true, 1e-3, 1e-3); }
BENCHMARK(BM_StockChainAgrees)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the view over the embedded market ----

constexpr int kViewStart = 1797473400;  // 2026-12-17 10:10 Hong Kong, a trading Thursday
constexpr int kViewWidth = 1600, kViewHeight = 1000;
double g_fViewSecond = 0, g_fViewPush = 0;

// 00700's December month (expiry 2026-12-30) filled to 60 strikes in steps of 5 from 300,
// beside the strikes the market has.
bool WriteOptionUniverse(const std::filesystem::path& dir)
{
    std::set<int> shipped;
    {
        const std::filesystem::path src =
            std::filesystem::path(std::string(CW2A(CPathFactory::GetResourcePath(), CP_UTF8))) / "market" / "universe.csv";
        std::ifstream in(src);
        std::string line;
        while (std::getline(in, line)) {
            int strike = 0;
            char kind = 0;
            if (std::sscanf(line.c_str(), "2007,TCH%5d%c6,", &strike, &kind) == 2 && kind == 'L' &&
                line.find("expiry=20261230") != std::string::npos)
                shipped.insert(strike / 100);
        }
    }
    return benchsupport::WriteBenchMarket(dir, [&shipped](std::ostream& out) {
        int total = int(shipped.size());
        for (int strike = 300; total < 60 && strike < 1000; strike += 5) {
            if (shipped.count(strike))
                continue;
            ++total;
            for (bool bCall : {true, false}) {
                const double intrinsic = bCall ? 450.0 - strike : strike - 450.0;
                char line[320];
                std::snprintf(line, sizeof line,
                              "2007,TCH%05d%s6,腾讯2612%s%d,TX2612G%d,option,,,%.2f,,,,dec=2;tick=1;under=00700;cp=%s;"
                              "strike=%d;expiry=20261230;mult=100;iv=0.32;oi=%d;vol=%d\n",
                              strike * 100, bCall ? "L" : "X", bCall ? "购" : "沽", strike, strike,
                              std::max(0.5, intrinsic + 5.0), bCall ? "C" : "P", strike, 1000 + strike, 200 + strike / 2);
                out << line;
            }
        }
    });
}

struct COptionsViewSetup : benchsupport::CBenchSession {
    CIoViewOptionsReport* view = nullptr;
    std::vector<CMerch*> visible;
    CMerch* spot = nullptr;
    benchsupport::CBenchRandom random{4242};

    const char* Start()
    {
        home = benchsupport::BenchHome("options");
        if (!WriteOptionUniverse(std::filesystem::path(home) / "market"))
            return "the market files could not be written";
        T_CenterConfig c = benchsupport::BenchCenterConfig(home, 5, kViewStart);
        c.m_StrMarketDataDir = CString((home + "/market").c_str());
        OpenCenter(c);
        if (!center)
            return "no center manager";
        InstallFrame();
        OpenHost(kViewWidth, kViewHeight);
        view = new CIoViewOptionsReport;
        view->SetCenterManager(center);
        CreateChild(*view, kViewWidth, kViewHeight);
        platform::test::Pump();
        // The December chain, as a typed code builds it.
        if (!view->BuildOptionChain(L"TCHZ6", view->GetOptionChain()))
            return "no chain for TCHZ6";
        view->ResetGridRows();
        view->RequestChainRealtimePrices(true);
        view->RedrawAll();
        for (int i = 0; i < 5; ++i) {
            center->WaitWorkerIdle(60000);
            platform::test::Pump();
        }
        if (view->GetOptionLineCount() != 60)
            return "the chain of 00700's December options has not 60 lines";
        view->SelectMode(CIoViewOptionsReport::kModeAnalysis);
        Settle(20);
        spot = view->GetOptionChain().m_pMerchSpot;
        CArray<CMerch*, CMerch*> aMerchs;
        view->GetVisibleChainMerchs(aMerchs);
        std::set<CMerch*> seen;
        for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
            if (aMerchs[i] && aMerchs[i] != spot && seen.insert(aMerchs[i]).second)
                visible.push_back(aMerchs[i]);
        if (visible.empty())
            return "no visible contracts";
        return nullptr;
    }
    void Push(CMerch* m, float fTick, float fBase)
    {
        benchsupport::MoveRealtimePrice(m, random, fTick, fBase, 1);
        view->OnVDataRealtimePriceUpdate(m);
    }
    void Second()
    {
        if (spot)
            Push(spot, 0.2f, 450.0f);
        for (CMerch* m : visible)
            Push(m, 0.01f, 5.0f);
        StepSecond();
    }
    void Stop()
    {
        CloseView(view);
        Close();
    }
};

void BM_OptionsViewSecond(benchmark::State& state)
{
    COptionsViewSetup s;
    if (const char* error = s.Start()) {
        state.SkipWithError(error);
        s.Stop();
        return;
    }
    const double micros = benchsupport::ThreadMicrosOfIterations(state, [&] { s.Second(); });
    g_fViewSecond = micros / double(state.iterations());
    state.counters["core%"] = g_fViewSecond / 1e6 * 100;
    state.counters["visible"] = double(s.visible.size());
    state.counters["mode"] = double(s.view->GetShowMode());
    s.Stop();
}
BENCHMARK(BM_OptionsViewSecond)->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_OptionsViewOnePush(benchmark::State& state)
{
    COptionsViewSetup s;
    if (const char* error = s.Start()) {
        state.SkipWithError(error);
        s.Stop();
        return;
    }
    size_t i = 0;
    const double micros = benchsupport::ThreadMicrosOfIterations(state, [&] {
        s.Push(s.visible[i++ % s.visible.size()], 0.01f, 5.0f);
        s.view->UpdateWindow();
        platform::test::Pump();
    });
    g_fViewPush = micros / double(state.iterations());
    s.Stop();
}
BENCHMARK(BM_OptionsViewOnePush)->Iterations(300)->Unit(benchmark::kMicrosecond);

void PrintOptionRatios()
{
    if (g_fViewSecond > 0)
        std::printf("view: analysis mode, every visible contract pushed: %.2f ms a simulated second = %.2f core%% "
                    "(target: 2 core%%); one push with its repaint %.3f ms (target: 1 ms)\n",
                    g_fViewSecond / 1000, g_fViewSecond / 1e4, g_fViewPush / 1000);
    if (g_fStockOurs > 0 && g_fStockQuantLib > 0)
        std::printf("ratio: stock chain (American tree) ours %.2f ms / QuantLib %.2f ms = %.2fx (target: at most 0.5x)\n",
                    g_fStockOurs / 1000, g_fStockQuantLib / 1000, g_fStockOurs / g_fStockQuantLib);
    if (g_fIndexOurs > 0 && g_fIndexQuantLib > 0)
        std::printf("ratio: index chain (Black-Scholes) ours %.3f ms / QuantLib %.3f ms = %.2fx (target: at most 0.5x)\n",
                    g_fIndexOurs / 1000, g_fIndexQuantLib / 1000, g_fIndexOurs / g_fIndexQuantLib);
}

benchsupport::CBenchApp theApp(PrintOptionRatios);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "options", false);
}
