// The option pricing library: Black-Scholes values and Greeks, the American CRR tree, the
// guards that turn degenerate inputs into zero, time to expiry and the implied volatility.
#include "dialog/alarm/AlarmFormularCdts.h"
#include "ioview/options/OptionPriceModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// 12:00 on 2026-12-20; an expiry of 2027-12-20 is then 365 days away (T = 1).
int64_t Noon(int date)
{
    return YmdHmsToTime(date, 120000);
}
constexpr int kToday = 20261220;
constexpr int kInOneYear = 20271220;

COptionPriceModel Model(bool bBinomial, double S, double K, double sigma, bool bCall, int expiry = kInOneYear,
                        double r = 0.05)
{
    return COptionPriceModel(bBinomial, S, K, r, 0, sigma, expiry, bBinomial ? 50 : 0, bCall, Noon(kToday));
}

using Getter = std::function<float(const COptionPriceModel&)>;
const Getter kPrice = [](const COptionPriceModel& m) { return m.GetPrice(); };
const Getter kDelta = [](const COptionPriceModel& m) { return m.GetDelta(); };
const Getter kGamma = [](const COptionPriceModel& m) { return m.GetGamma(); };
const Getter kVega = [](const COptionPriceModel& m) { return m.GetVega(); };
const Getter kTheta = [](const COptionPriceModel& m) { return m.GetTheta(); };
const Getter kRho = [](const COptionPriceModel& m) { return m.GetRho(); };

TEST(OptionPriceModel, AtTheMoneyYearOutBlackScholesValues)
{
    struct Case {
        const char* name;
        bool bCall;
        Getter get;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        {"call price", true, kPrice, 10.4506, 1e-4},
        {"put price", false, kPrice, 5.5735, 1e-4},
        {"call delta", true, kDelta, 0.6368, 1e-4},
        {"put delta", false, kDelta, -0.3632, 1e-4},
        {"gamma", true, kGamma, 0.01876, 1e-5},
        {"put gamma", false, kGamma, 0.01876, 1e-5},
        {"vega", true, kVega, 37.52, 1e-2},
        {"call theta", true, kTheta, -6.4140, 1e-3},
        {"put theta", false, kTheta, -1.6579, 1e-3},
        {"call rho", true, kRho, 53.23, 1e-2},
        {"put rho", false, kRho, -41.89, 1e-2},
    };
    for (const Case& c : cases) {
        const COptionPriceModel model = Model(false, 100, 100, 0.2, c.bCall);
        EXPECT_NEAR(model.fYears, 1.0f, 1e-7) << c.name;
        EXPECT_NEAR(c.get(model), c.expected, c.tolerance) << c.name;
    }
}

// The 50-step American tree against the analytic values of the same option: a call on an
// underlying without yield is never exercised early; a put is worth more than the European.
TEST(OptionPriceModel, AmericanTreeBesideBlackScholes)
{
    struct Case {
        const char* name;
        bool bCall;
        Getter get;
        double tree;        // the tree's own value (finite differences on its first steps, bumped trees)
        double analytic;    // Black-Scholes of the same call (never exercised early), NAN for puts
        double closeness;   // how near the tree stays to it
    };
    const Case cases[] = {
        {"call price", true, kPrice, 10.4107, 10.4506, 0.05},
        {"call delta", true, kDelta, 0.63619, 0.6368, 0.005},
        {"call gamma", true, kGamma, 0.019086, 0.01876, 0.001},
        {"call theta", true, kTheta, -6.4772, -6.4140, 0.1},
        {"call vega", true, kVega, 37.382, 37.52, 0.5},
        {"call rho", true, kRho, 53.870, 53.23, 1.0},
        {"put price", false, kPrice, 6.0737, NAN, 0},
        {"put delta", false, kDelta, -0.41225, NAN, 0},
        {"put gamma", false, kGamma, 0.023302, NAN, 0},
        {"put theta", false, kTheta, -2.2895, NAN, 0},
        {"put vega", false, kVega, 37.453, NAN, 0},
        {"put rho", false, kRho, -29.115, NAN, 0},
    };
    for (const Case& c : cases) {
        const float value = c.get(Model(true, 100, 100, 0.2, c.bCall));
        EXPECT_NEAR(value, c.tree, 1e-3 * std::max(1.0, std::fabs(c.tree))) << c.name;
        if (!std::isnan(c.analytic)) {
            EXPECT_NEAR(value, c.analytic, c.closeness) << c.name;
        }
    }
    // Early exercise makes the put dearer than the European one.
    EXPECT_GT(Model(true, 100, 100, 0.2, false).GetPrice(), Model(false, 100, 100, 0.2, false).GetPrice() + 0.4);

    T_BinomialParam european;
    european.fSpot = european.fStrike = 100;
    european.fRate = 0.05;
    european.fVolatility = 0.2;
    european.fYears = 1;
    european.iSteps = 50;
    european.iType = 1;
    european.iExercise = 0;
    EXPECT_NEAR(CBinomialTree::Price(european), 5.5336, 1e-3);
    european.iExercise = 2;  // neither exercise style
    EXPECT_EQ(CBinomialTree::Price(european), 0);
}

TEST(OptionPriceModel, DeepInTheMoneyAmericanPutIsWorthItsIntrinsicValue)
{
    struct Case {
        double S, K;
    };
    for (const Case& c : {Case{50, 100}, Case{20, 30}, Case{1000, 2000}}) {
        const COptionPriceModel put = Model(true, c.S, c.K, 0.2, false);
        EXPECT_NEAR(put.GetPrice(), c.K - c.S, 1e-4 * c.K) << c.S << " " << c.K;
        EXPECT_NEAR(put.GetDelta(), -1.0, 1e-6) << c.S << " " << c.K;
    }
}

// Every getter of either model answers 0 for a degenerate input.
TEST(OptionPriceModel, DegenerateInputsGiveZeroEverywhere)
{
    struct Case {
        const char* name;
        double S, K, sigma;
        int expiry;
        bool bNoImplied;  // the implied volatility does not read sigma
    };
    const Case cases[] = {
        {"no spot", 0, 100, 0.2, kInOneYear, true},
        {"spot within 1e-5", 5e-6, 100, 0.2, kInOneYear, true},
        {"no strike", 100, 0, 0.2, kInOneYear, true},
        {"no volatility", 100, 100, 0, kInOneYear, false},
        {"volatility within 1e-5", 100, 100, 1e-6, kInOneYear, false},
        {"expired yesterday", 100, 100, 0.2, 20261219, true},
        {"expired last month", 100, 100, 0.2, 20261120, true},
    };
    const std::pair<const char*, Getter> getters[] = {{"price", kPrice}, {"delta", kDelta}, {"gamma", kGamma},
                                                      {"vega", kVega},   {"theta", kTheta}, {"rho", kRho}};
    for (const Case& c : cases)
        for (bool bBinomial : {false, true})
            for (bool bCall : {true, false}) {
                const COptionPriceModel model = Model(bBinomial, c.S, c.K, c.sigma, bCall, c.expiry);
                for (const auto& [name, get] : getters)
                    EXPECT_EQ(get(model), 0.0f) << c.name << (bBinomial ? " tree " : " bs ")
                                                << (bCall ? "call " : "put ") << name;
                if (c.bNoImplied) {
                    EXPECT_EQ(model.GetImpliedVolatility(5.0f), 0.0f) << c.name;
                }
            }

    // A tree without steps.
    EXPECT_EQ(COptionPriceModel(true, 100, 100, 0.05, 0, 0.2, kInOneYear, 0, true, Noon(kToday)).GetPrice(), 0.0f);
}

// The expiry day counts one day whatever the hour; the count runs on 64-bit seconds, so an
// expiry past 2038 is counted in full.
TEST(OptionPriceModel, TimeToExpiry)
{
    struct Case {
        int expiry;
        int64_t now;
        int days;
    };
    const Case cases[] = {
        {kToday, YmdHmsToTime(kToday, 0), 1},
        {kToday, YmdHmsToTime(kToday, 93000), 1},
        {kToday, YmdHmsToTime(kToday, 235959), 1},
        {20261221, YmdHmsToTime(kToday, 120000), 1},
        {20261222, YmdHmsToTime(kToday, 120000), 2},
        {20261219, YmdHmsToTime(kToday, 120000), 0},
        {20261218, YmdHmsToTime(kToday, 120000), -1},
        {kInOneYear, YmdHmsToTime(kToday, 120000), 365},
        {20400101, YmdHmsToTime(kToday, 120000), 4760},
        {20990101, YmdHmsToTime(kToday, 120000), 26310},
    };
    for (const Case& c : cases) {
        float years = -7;
        EXPECT_EQ(COptionPriceModel::YearsToExpiry(c.expiry, c.now, years), c.days) << c.expiry;
        EXPECT_FLOAT_EQ(years, float(c.days / 365.0)) << c.expiry;
    }

    // Expiring today is valued with a day to go, not as expired.
    const COptionPriceModel today = COptionPriceModel(false, 100, 95, 0.05, 0, 0.2, kToday, 0, true,
                                                      YmdHmsToTime(kToday, 150000));
    EXPECT_FLOAT_EQ(today.fYears, float(1 / 365.0));
    EXPECT_NEAR(today.GetPrice(), 5.013, 1e-3);
}

// Prices made at a volatility come back to it, above 100 % too; a price no volatility up to
// the search's top reaches, or one below the no-volatility value, gives nothing.
TEST(OptionPriceModel, ImpliedVolatility)
{
    struct Case {
        bool bBinomial, bCall;
        double S, K, sigma;
    };
    const Case cases[] = {
        {false, true, 100, 100, 0.2},  {false, false, 100, 100, 0.2}, {false, true, 100, 120, 0.35},
        {false, false, 100, 90, 0.8},  {false, true, 100, 100, 1.5},  {false, false, 100, 100, 3.0},
        {true, true, 100, 100, 0.2},   {true, false, 100, 110, 0.45}, {true, true, 25, 30, 1.2},
        {true, false, 100, 100, 2.5},  {false, true, 20000, 20400, 0.22}, {false, true, 100, 200, 0.5},
        {true, false, 100, 130, 0.6},  {false, true, 100, 100, 4.8},      {true, true, 380, 390, 0.05},
    };
    for (const Case& c : cases) {
        const COptionPriceModel model = Model(c.bBinomial, c.S, c.K, c.sigma, c.bCall);
        const float price = model.GetPrice();
        const COptionPriceModel search = Model(c.bBinomial, c.S, c.K, 0, c.bCall);  // sigma is not read
        EXPECT_NEAR(search.GetImpliedVolatility(price), c.sigma, 2e-3 * std::max(1.0, c.sigma))
            << c.bBinomial << c.bCall << " " << c.S << "/" << c.K << " at " << c.sigma;
    }

    struct OutCase {
        const char* name;
        bool bBinomial, bCall;
        double S, K;
        float price;
    };
    const OutCase outside[] = {
        {"call above the spot", false, true, 100, 100, 99.5f},
        {"put above the strike", false, false, 100, 100, 99.5f},
        {"tree call above the spot", true, true, 100, 100, 99.5f},
        {"call below its discounted intrinsic value", false, true, 150, 100, 50.0f},
        {"tree put below its intrinsic value", true, false, 50, 100, 49.0f},
        {"no price", false, true, 100, 100, 0.0f},
    };
    for (const OutCase& c : outside)
        EXPECT_EQ(Model(c.bBinomial, c.S, c.K, 0.2, c.bCall).GetImpliedVolatility(c.price), 0.0f) << c.name;
}

TEST(OptionPriceModel, NormalDistribution)
{
    // The polynomial's error bound against the exact distribution.
    const struct {
        double x, exact;
    } aPoints[] = {{0, 0.5}, {1.96, 0.9750021048517795}, {-1.0, 0.15865525393145707}, {3.0, 0.9986501019683699},
                   {-6.5, 4.016000583859e-11}};
    for (const auto& p : aPoints)
        EXPECT_NEAR(COptionPriceModel::NormalCdf(p.x), p.exact, 7.5e-8) << p.x;
    // Below -7 the tail formula n(x) / sqrt(x^2 + 1) (about 0.7 % above the exact 6.22e-16 at -8);
    // above 7 its complement.
    EXPECT_DOUBLE_EQ(COptionPriceModel::NormalCdf(-8), COptionPriceModel::NormalPdf(-8) / std::sqrt(65.0));
    EXPECT_NEAR(COptionPriceModel::NormalCdf(-8) / 6.220960574271819e-16, 1.0074, 1e-3);
    EXPECT_EQ(COptionPriceModel::NormalCdf(8), 1 - COptionPriceModel::NormalCdf(-8));
    for (double x : {-9.0, -8.0, -3.3, -0.7, 0.25, 1.0, 6.9, 7.1}) {
        EXPECT_NEAR(COptionPriceModel::NormalCdf(x) + COptionPriceModel::NormalCdf(-x), 1.0, 1e-15) << x;
        EXPECT_LE(COptionPriceModel::NormalCdf(x), COptionPriceModel::NormalCdf(x + 0.01)) << x;
    }
    EXPECT_DOUBLE_EQ(COptionPriceModel::NormalPdf(0), 0.398942280401433);
    EXPECT_NEAR(COptionPriceModel::NormalPdf(1.5), 0.12951759566589174, 1e-14);
}

}  // namespace
