/*
 * Values an option and its sensitivities by a binomial tree or by closed Black-Scholes formulas,
 * with bBinomial choosing the branch. The constructor narrows the inputs to float and sets the
 * time to expiry once; the getters then read the fields at each call. On the tree branch they pack
 * the fields into a T_BinomialParam, and Build supplies the grid from which price, delta, gamma
 * and theta are read. On the other branch they call through m_Valuation. The implied volatility
 * search runs on whichever branch is active, through PriceAt. The only state shared between
 * objects is the per-thread memo of recent trees.
 */
#include "ioview/options/OptionPriceModel.h"

#include "dialog/alarm/AlarmFormularCdts.h"  // YmdHmsToTime

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr double kOptEpsilon = 1e-5;
constexpr double kOptPdfScale = 0.398942280401433;  // 1 / sqrt(2 pi)
constexpr double kOptVegaBump = 0.01;
constexpr double kOptRhoBump = 0.009999999776482582;  // 0.01 as the single-precision rate holds it
constexpr double kOptImpliedWidth = 1e-5;
constexpr float kOptImpliedTolerance = 0.0001f;

// Guards the formulas below: BsTerms divides by K and by sigma * sqrt(T) and takes the log of S /
// K, so it must run only after this has returned false. T is tested without fabs, so an expired
// contract with negative time is caught too.
bool BsDegenerate(double S, double K, double sigma, double T)
{
    return T <= kOptEpsilon || std::fabs(K) <= kOptEpsilon || std::fabs(sigma) <= kOptEpsilon ||
           std::fabs(S) <= kOptEpsilon;
}

struct T_BsTerms {
    double sqrtT, d1, d2, dq, dr;
};

// Worked example: S = K = 100, r = 0.05, q = 0, sigma = 0.2, T = 1 give d1 = (0.05 + 0 + 0.02) /
// 0.2 = 0.35, d2 = 0.15, dq = 1 and dr = 0.9512.
T_BsTerms BsTerms(double S, double K, double r, double q, double sigma, double T)
{
    T_BsTerms t;
    t.sqrtT = std::sqrt(T);
    t.d1 = ((r - q) * T + std::log(S / K) + 0.5 * sigma * sigma * T) / (sigma * t.sqrtT);
    t.d2 = t.d1 - sigma * t.sqrtT;
    t.dq = std::exp(-q * T);
    t.dr = std::exp(-r * T);
    return t;
}

// Must be false before TreeShape or BuildTree runs: zero steps would divide by zero in dt, and
// zero volatility would make u equal d, the denominator of the up probability.
bool TreeDegenerate(const T_BinomialParam& p)
{
    return p.fYears <= kOptEpsilon || p.iSteps <= 0 || std::fabs(p.fSpot) <= kOptEpsilon ||
           std::fabs(p.fStrike) <= kOptEpsilon || std::fabs(p.fVolatility) <= kOptEpsilon;
}

// The exercise value at a node, never below 0. A type other than 0 or 1 pays nothing, which makes
// its whole tree 0.
inline double TreePayoff(int iType, double price, double K)
{
    if (iType == 0)
        return std::max(price - K, 0.0);
    if (iType == 1)
        return std::max(K - price, 0.0);
    return 0;
}

struct T_TreeShape {
    double dt, u, d;
};

// Since d = 1 / u, an up-move followed by a down-move returns to the starting price; Gamma and
// Theta rely on this. With sigma = 0.2, one year and 4 steps, dt = 0.25, u = exp(0.1) = 1.1052 and
// d = 0.9048.
T_TreeShape TreeShape(const T_BinomialParam& p)
{
    T_TreeShape s;
    s.dt = p.fYears / p.iSteps;
    s.u = std::exp(p.fVolatility * std::sqrt(s.dt));
    s.d = 1.0 / s.u;
    return s;
}

}  // namespace

// ---- binomial tree ----

namespace {

// The backward pass of one payoff and exercise style; price[] and value[] hold the leaves.
template <int kType, int kExercise>
void TreeBackward(int n, double K, double invU, double wUp, double wDown, double* price, double* value,
                  CBinomialTree::T_Grid& grid)
{
    for (int i = n - 1; i >= 0; --i) {
        // j must ascend: value[j] is overwritten in place from value[j] and value[j + 1], and the
        // latter must still belong to the later time step.
        for (int j = 0; j <= i; ++j) {
            // Node j of step i is spot * u^(i - 2j), so the price one step earlier with the same
            // number of down-moves is smaller by exactly one factor u.
            price[j] *= invU;
            const double continuation = value[j] * wUp + value[j + 1] * wDown;
            if constexpr (kExercise == 1)
                value[j] = std::max(continuation, TreePayoff(kType, price[j], K));
            else
                value[j] = continuation;
        }
        if (i <= 2)
            for (int j = 0; j <= i; ++j)
                grid.g[j][i] = value[j];
    }
}

// Exact comparison of every field, with no tolerance, so a bumped volatility or rate gets a tree
// of its own. A field added to T_BinomialParam that affects the tree must be added here, or Build
// would return the grid of a different contract.
bool SameTreeParam(const T_BinomialParam& a, const T_BinomialParam& b)
{
    return a.fSpot == b.fSpot && a.fStrike == b.fStrike && a.fRate == b.fRate && a.fYield == b.fYield &&
           a.fVolatility == b.fVolatility && a.fYears == b.fYears && a.iSteps == b.iSteps && a.iType == b.iType &&
           a.iExercise == b.iExercise;
}

// The last trees built on this thread: the view asks the delta, gamma and theta of one contract
// one after another, each from the same tree.
struct T_TreeMemo {
    static constexpr int kSize = 4;
    T_BinomialParam aParam[kSize];
    CBinomialTree::T_Grid aGrid[kSize];
    int iNext = 0;
};
// One memo per thread, so lookups and replacements need no lock.
thread_local T_TreeMemo t_TreeMemo;

CBinomialTree::T_Grid BuildTree(const T_BinomialParam& p)
{
    CBinomialTree::T_Grid grid;
    const int n = p.iSteps;
    const T_TreeShape s = TreeShape(p);
    // The up probability that makes the underlying grow at rate minus yield over one step. With
    // rate 0.05, no yield and the shape dt = 0.25, u = 1.1052, d = 0.9048 it is (1.0126 - 0.9048)
    // / 0.2003 = 0.538.
    const double prob = (std::exp((p.fRate - p.fYield) * s.dt) - s.d) / (s.u - s.d);
    const double discount = std::exp(-p.fRate * s.dt);
    // Discounting is folded into the weights, so the backward pass needs no separate discount per
    // node; the two weights add up to the one-step discount factor.
    const double wUp = prob * discount, wDown = (1 - prob) * discount;

    // Node prices and values of one time step; small trees stay on the stack.
    constexpr int kStackNodes = 257;
    double aStack[2 * kStackNodes];
    std::vector<double> aHeap;
    double* price = aStack;
    double* value = aStack + kStackNodes;
    // n steps have n + 1 leaves: 256 steps just fit the stack arrays, and 257 steps take the heap,
    // where one block holds the prices followed by the values.
    if (n + 1 > kStackNodes) {
        aHeap.resize(2 * size_t(n + 1));
        price = aHeap.data();
        value = price + n + 1;
    }

    price[0] = p.fSpot * std::pow(s.u, n);
    value[0] = TreePayoff(p.iType, price[0], p.fStrike);
    // Neighbouring leaves differ by one up-move replaced by a down-move, a factor d / u. For spot
    // 100, u = exp(0.1) and 4 steps the leaves are 149.18, 122.14, 100, 81.87 and 67.03.
    const double downStep = s.d / s.u;
    for (int j = 1; j <= n; ++j) {
        price[j] = price[j - 1] * downStep;
        value[j] = TreePayoff(p.iType, price[j], p.fStrike);
    }
    const double invU = 1.0 / s.u;
    if (p.iExercise == 1) {
        if (p.iType == 0)
            TreeBackward<0, 1>(n, p.fStrike, invU, wUp, wDown, price, value, grid);
        else if (p.iType == 1)
            TreeBackward<1, 1>(n, p.fStrike, invU, wUp, wDown, price, value, grid);
        else
            TreeBackward<2, 1>(n, p.fStrike, invU, wUp, wDown, price, value, grid);
    } else if (p.iExercise == 0) {
        // Type 0 serves puts as well here: without early exercise the pass doesn't use the payoff,
        // and the leaves already carry the right one.
        TreeBackward<0, 0>(n, p.fStrike, invU, wUp, wDown, price, value, grid);
    }  // any other exercise flag values nothing: the grid stays 0
    grid.bValid = true;
    return grid;
}

}  // namespace

// Returns a copy of the grid, with bValid false for degenerate input, so callers must test bValid
// before using the values.
CBinomialTree::T_Grid CBinomialTree::Build(const T_BinomialParam& p)
{
    if (TreeDegenerate(p))
        return T_Grid();
    T_TreeMemo& memo = t_TreeMemo;
    // Empty slots have bValid false and can't match. A hit does not change the replacement order.
    for (int i = 0; i < T_TreeMemo::kSize; ++i)
        if (memo.aGrid[i].bValid && SameTreeParam(memo.aParam[i], p))
            return memo.aGrid[i];
    const T_Grid grid = BuildTree(p);
    memo.aParam[memo.iNext] = p;
    memo.aGrid[memo.iNext] = grid;
    // Slots are replaced in rotation. Price, delta, gamma and theta of one contract share one
    // tree, while vega and rho add a bumped tree each: three trees, which fit the four slots.
    memo.iNext = (memo.iNext + 1) % T_TreeMemo::kSize;
    return grid;
}

double CBinomialTree::Price(const T_BinomialParam& p)
{
    const T_Grid grid = Build(p);
    return grid.bValid ? grid.g[0][0] : 0;
}

double CBinomialTree::Delta(const T_BinomialParam& p)
{
    const T_Grid grid = Build(p);
    if (!grid.bValid)
        return 0;
    const T_TreeShape s = TreeShape(p);
    const double spread = p.fSpot * s.u - p.fSpot * s.d;
    if (std::fabs(spread) <= kOptEpsilon)
        return 0;
    // Slope between the two nodes of step 1: the value after an up-move minus that after a
    // down-move, over their price distance.
    return (grid.g[0][1] - grid.g[1][1]) / spread;
}

double CBinomialTree::Gamma(const T_BinomialParam& p)
{
    const T_Grid grid = Build(p);
    if (!grid.bValid)
        return 0;
    const T_TreeShape s = TreeShape(p);
    const double Suu = p.fSpot * s.u * s.u, Sud = p.fSpot, Sdd = p.fSpot * s.d * s.d;
    if (std::fabs(Suu - Sud) <= kOptEpsilon || std::fabs(Sud - Sdd) <= kOptEpsilon ||
        std::fabs(Suu - Sdd) <= kOptEpsilon)
        return 0;
    const double upper = (grid.g[0][2] - grid.g[1][2]) / (Suu - Sud);
    const double lower = (grid.g[1][2] - grid.g[2][2]) / (Sud - Sdd);
    // Change of slope across the three nodes of step 2. The slopes belong to the midpoints of
    // their intervals, which lie (Suu - Sdd) / 2 apart, hence the factor 2.
    return (upper - lower) * 2 / (Suu - Sdd);
}

double CBinomialTree::Theta(const T_BinomialParam& p)
{
    const T_Grid grid = Build(p);
    if (!grid.bValid)
        return 0;
    // The middle node of step 2 has the spot price again, so its difference from the root is the
    // effect of time alone, over two steps. The result is negative when the option loses value as
    // time passes.
    return (grid.g[1][2] - grid.g[0][0]) / (2 * TreeShape(p).dt);
}

double CBinomialTree::Vega(const T_BinomialParam& p)
{
    // Tested before bumping: a volatility of 0 would become 0.01 and yield a real price, and its
    // difference from the degenerate 0 would look like a huge vega.
    if (TreeDegenerate(p))
        return 0;
    T_BinomialParam bumped = p;
    bumped.fVolatility += kOptVegaBump;
    // One-sided difference scaled to a full 1.00 of volatility: a price moving from 10.00 to 10.38
    // gives 38.
    return (Price(bumped) - Price(p)) / kOptVegaBump;
}

double CBinomialTree::Rho(const T_BinomialParam& p)
{
    if (TreeDegenerate(p))
        return 0;
    T_BinomialParam bumped = p;
    bumped.fRate += kOptRhoBump;
    return (Price(bumped) - Price(p)) / kOptRhoBump;
}

// ---- normal distribution and Black-Scholes ----

double COptionPriceModel::NormalPdf(double x)
{
    return std::exp(-x * x / 2) * kOptPdfScale;
}

// Abramowitz and Stegun 26.2.17 (within 7.5e-8), with the asymptotic tail below -7 where the
// polynomial loses its relative precision.
double COptionPriceModel::NormalCdf(double x)
{
    if (x < -7)
        return NormalPdf(x) / std::sqrt(x * x + 1);
    // The upper tail goes through the lower one; the argument is then below -7, so this recurses
    // only once.
    if (x > 7)
        return 1 - NormalCdf(-x);
    const double t = 1 / (1 + 0.2316419 * std::fabs(x));
    const double P =
        1 - NormalPdf(x) * t *
                (0.31938153 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
    // P was computed from the absolute value of x, so for a negative x the symmetry of the
    // distribution gives the answer as 1 - P.
    return x > 0 ? P : 1 - P;
}

// With S = K = 100, r = 0.05, q = 0, sigma = 0.2 and T = 1 the call is 63.68 - 53.23 = 10.45 and
// the put 41.89 - 36.32 = 5.57; they differ by S * dq - K * dr = 4.88.
double COptionPriceModel::BlackScholesPrice(double S, double K, double r, double q, double sigma, double T,
                                            bool bCall)
{
    if (BsDegenerate(S, K, sigma, T))
        return 0;
    const T_BsTerms t = BsTerms(S, K, r, q, sigma, T);
    if (bCall)
        return S * t.dq * NormalCdf(t.d1) - K * t.dr * NormalCdf(t.d2);
    return K * t.dr * NormalCdf(-t.d2) - S * t.dq * NormalCdf(-t.d1);
}

double COptionPriceModel::BlackScholesDelta(double S, double K, double r, double q, double sigma, double T,
                                            bool bCall)
{
    if (BsDegenerate(S, K, sigma, T))
        return 0;
    const T_BsTerms t = BsTerms(S, K, r, q, sigma, T);
    // The put delta equals the call delta minus dq, for example 0.637 and -0.363 when d1 = 0.35
    // and q = 0.
    return bCall ? t.dq * NormalCdf(t.d1) : -t.dq * NormalCdf(-t.d1);
}

double COptionPriceModel::BlackScholesGamma(double S, double K, double r, double q, double sigma, double T)
{
    if (BsDegenerate(S, K, sigma, T))
        return 0;
    const T_BsTerms t = BsTerms(S, K, r, q, sigma, T);
    return NormalPdf(t.d1) * t.dq / (S * sigma * t.sqrtT);
}

// Calls and puts have the same vega, so there is no bCall here; the same holds for gamma. Also
// used by GetImpliedVolatility for its step size, even when the price comes from the tree.
double COptionPriceModel::BlackScholesVega(double S, double K, double r, double q, double sigma, double T)
{
    if (BsDegenerate(S, K, sigma, T))
        return 0;
    const T_BsTerms t = BsTerms(S, K, r, q, sigma, T);
    return S * t.dq * t.sqrtT * NormalPdf(t.d1);
}

double COptionPriceModel::BlackScholesTheta(double S, double K, double r, double q, double sigma, double T,
                                            bool bCall)
{
    if (BsDegenerate(S, K, sigma, T))
        return 0;
    const T_BsTerms t = BsTerms(S, K, r, q, sigma, T);
    // The loss of time value, common to calls and puts; the yield and interest terms added below
    // change sign between the two.
    const double decay = -S * NormalPdf(t.d1) * sigma * t.dq / (2 * t.sqrtT);
    if (bCall)
        return decay + q * S * NormalCdf(t.d1) * t.dq - r * K * t.dr * NormalCdf(t.d2);
    return decay - q * S * NormalCdf(-t.d1) * t.dq + r * K * t.dr * NormalCdf(-t.d2);
}

double COptionPriceModel::BlackScholesRho(double S, double K, double r, double q, double sigma, double T,
                                          bool bCall)
{
    if (BsDegenerate(S, K, sigma, T))
        return 0;
    const T_BsTerms t = BsTerms(S, K, r, q, sigma, T);
    return bCall ? T * K * t.dr * NormalCdf(t.d2) : -T * K * t.dr * NormalCdf(-t.d2);
}

// ---- the model ----

COptionPriceModel::COptionPriceModel(bool bBinomialIn, double spot, double strike, double rate, double yield,
                                     double volatility, int expiry, int steps, bool call)
    : COptionPriceModel(bBinomialIn, spot, strike, rate, yield, volatility, expiry, steps, call,
                        int64_t(std::time(nullptr)))
{
}

COptionPriceModel::COptionPriceModel(bool bBinomialIn, double spot, double strike, double rate, double yield,
                                     double volatility, int expiry, int steps, bool call, int64_t iNowSeconds)
    : iSteps(steps),
      fSpot(float(spot)),
      fYield(float(yield)),
      fRate(float(rate)),
      fVolatility(float(volatility)),
      fStrike(float(strike)),
      bCall(call),
      bBinomial(bBinomialIn),
      m_Valuation{&BlackScholesDelta, &BlackScholesGamma, &BlackScholesVega,
                  &BlackScholesTheta, &BlackScholesRho,   &BlackScholesPrice}
{
    // Runs in the body because it writes fYears through a reference. The day count it returns is
    // not needed here.
    YearsToExpiry(expiry, iNowSeconds, fYears);
}

int COptionPriceModel::YearsToExpiry(int expiry, float& years)
{
    return YearsToExpiry(expiry, int64_t(std::time(nullptr)), years);
}

// Expiry midnight 62 hours ahead gives 2 + 1 = 3 days. From 24 hours after that midnight the count
// is 0 or negative, and such a time makes every valuation return 0.
int COptionPriceModel::YearsToExpiry(int expiry, int64_t iNowSeconds, float& years)
{
    const int64_t iExpiry = YmdHmsToTime(expiry, 0);
    // Whole days toward zero: any moment of the expiry day itself gives 0 here, so 1 in all.
    const int days = int((iExpiry - iNowSeconds) / 86400) + 1;
    years = float(days / 365.0);
    return days;
}

// Always asks for American exercise. Sigma is a parameter so that the implied volatility search
// can vary it without touching fVolatility.
T_BinomialParam COptionPriceModel::TreeParam(double sigma) const
{
    T_BinomialParam p;
    p.fSpot = fSpot;
    p.fStrike = fStrike;
    p.fRate = fRate;
    p.fYield = fYield;
    p.fVolatility = sigma;
    p.fYears = fYears;
    p.iSteps = iSteps;
    p.iType = bCall ? 0 : 1;
    p.iExercise = 1;
    return p;
}

// The single pricing path for GetPrice and the implied volatility search, so both use the same
// model.
double COptionPriceModel::PriceAt(double sigma) const
{
    if (bBinomial)
        return CBinomialTree::Price(TreeParam(sigma));
    return m_Valuation.pfnPrice(fSpot, fStrike, fRate, fYield, sigma, fYears, bCall);
}

float COptionPriceModel::GetPrice() const
{
    return float(PriceAt(fVolatility));
}

float COptionPriceModel::GetDelta() const
{
    // Repacking the same fields gives equal parameters, so this finds the tree an earlier getter
    // on the thread built, if it is still in the memo.
    if (bBinomial)
        return float(CBinomialTree::Delta(TreeParam(fVolatility)));
    return float(m_Valuation.pfnDelta(fSpot, fStrike, fRate, fYield, fVolatility, fYears, bCall));
}

float COptionPriceModel::GetGamma() const
{
    if (bBinomial)
        return float(CBinomialTree::Gamma(TreeParam(fVolatility)));
    return float(m_Valuation.pfnGamma(fSpot, fStrike, fRate, fYield, fVolatility, fYears));
}

float COptionPriceModel::GetVega() const
{
    if (bBinomial)
        return float(CBinomialTree::Vega(TreeParam(fVolatility)));
    return float(m_Valuation.pfnVega(fSpot, fStrike, fRate, fYield, fVolatility, fYears));
}

float COptionPriceModel::GetTheta() const
{
    if (bBinomial)
        return float(CBinomialTree::Theta(TreeParam(fVolatility)));
    return float(m_Valuation.pfnTheta(fSpot, fStrike, fRate, fYield, fVolatility, fYears, bCall));
}

float COptionPriceModel::GetRho() const
{
    if (bBinomial)
        return float(CBinomialTree::Rho(TreeParam(fVolatility)));
    return float(m_Valuation.pfnRho(fSpot, fStrike, fRate, fYield, fVolatility, fYears, bCall));
}

// Newton steps on the analytic vega inside a bracket that every price taken narrows, halving
// the bracket where a step would leave it: the same root as a bisection, in a few valuations
// (each a tree for a stock). The search starts at the inflection point of the Black-Scholes
// price, from which Newton's method approaches the root from one side.
float COptionPriceModel::GetImpliedVolatility(float fMarketPrice) const
{
    if (fYears <= kOptEpsilon || std::fabs(fSpot) <= kOptEpsilon || std::fabs(fStrike) <= kOptEpsilon ||
        std::fabs(fMarketPrice) <= kOptEpsilon)
        return 0;
    const double target = fMarketPrice;
    const double T = fYears;
    double lo = 0, hi = kMaxImpliedVolatility;
    bool bTopReached = false;  // a price at or above the target was seen
    bool bTopTried = false;

    // For spot 100, strike 110, equal rate and yield and half a year, this is 0.0953 and the start
    // becomes sqrt(0.1906 / 0.5) = 0.617. At the money it is near 0, so the start falls back to
    // 0.3.
    const double moneyness = std::fabs(std::log(double(fSpot) / fStrike) + (fRate - fYield) * T);
    double x = std::sqrt(2 * moneyness / T);
    if (!(x > 0.05 && x < kMaxImpliedVolatility))
        x = 0.3;
    for (int iRound = 0; iRound < 100; ++iRound) {
        const double f = PriceAt(x) - target;
        if (std::fabs(f) <= kOptImpliedTolerance)
            return float(x);
        // The price is taken to rise with volatility, so a price that is too low moves the lower
        // end up and any other moves the upper end down.
        if (f < 0) {
            lo = x;
        } else {
            hi = x;
            bTopReached = true;
        }
        // For a target below what any volatility gives, halving from 0.3 reaches 1.83e-5 and then
        // 9.2e-6, where the price counts as degenerate and is 0. That raises lo, closes the
        // bracket with hi under 2e-5, and the result is 0.
        if (hi - lo <= kOptImpliedWidth)
            break;
        const double vega = BlackScholesVega(fSpot, fStrike, fRate, fYield, x, T);
        // With almost no vega the division would be useless; -1 lies outside the bracket and so
        // selects the midpoint.
        double next = vega > 1e-12 ? x - f / vega : -1;
        // Tried once at most. If the price at the maximum is still too low, lo becomes hi, the
        // bracket closes with bTopReached false and the result is 0, without many halvings towards
        // the top.
        if (next >= hi && !bTopReached && !bTopTried) {
            next = kMaxImpliedVolatility;  // whether the top of the range reaches the price at all
            bTopTried = true;
        } else if (!(next > lo && next < hi)) {
            next = (lo + hi) * 0.5;
        }
        if (std::fabs(next - x) <= 1e-7)
            return float(next);
        x = next;
    }
    // Closed on an end of the range without meeting the price: above what any volatility up to
    // the maximum gives, or below the no-volatility value.
    if (!bTopReached || hi <= 2 * kOptImpliedWidth)
        return 0;
    return float((lo + hi) * 0.5);
}

float COptionPriceModel::HistoricalVolatility(const float* pCloses, int iCount)
{
    constexpr int kReturns = 60;
    if (!pCloses || iCount < 2)
        return 0.0f;
    // 100 closes give iFirst = 40, so bars 99 down to 40 yield 60 returns, the last one using
    // close 39. With fewer than 61 closes it is 1, as bar 0 has no predecessor.
    const int iFirst = iCount >= kReturns + 1 ? iCount - kReturns : 1;
    float aReturns[kReturns];
    int n = 0;
    for (int i = iCount - 1; i >= iFirst && n < kReturns; --i) {
        const float fClose = pCloses[i], fPrev = pCloses[i - 1];
        // One missing close drops two returns, its own and that of the following bar; older bars
        // are not fetched to replace them.
        if (fClose <= 0.0f || fPrev <= 0.0f)
            continue;  // a bar without a close has no return
        aReturns[n++] = float(std::log(double(fClose) / double(fPrev)));
    }
    if (n < 2)
        return 0.0f;
    double fSum = 0;
    for (int i = 0; i < n; ++i)
        fSum += aReturns[i];
    const double fMean = fSum / n;
    double fVariance = 0;
    for (int i = 0; i < n; ++i)
        fVariance += (aReturns[i] - fMean) * (aReturns[i] - fMean);
    // Divides by n - 1 for the sample variance, which is why fewer than two returns were turned
    // away above.
    fVariance /= (n - 1);
    // Daily deviation times sqrt(250) = 15.81, so 0.01 a day becomes about 0.158 a year.
    return float(std::sqrt(fVariance) * std::sqrt(250.0));
}
