// Valuation of one option and its sensitivities: the generalised Black-Scholes formula
// (European exercise, continuous yield on the underlying) and a Cox-Ross-Rubinstein tree
// with early exercise (American exercise), behind one value object. No state beyond the
// object, no I/O, no threads.
#pragma once

#include <cstdint>

// The nine values a binomial valuation takes.
struct T_BinomialParam {
    double fSpot = 0;        // S
    double fStrike = 0;      // K
    double fRate = 0;        // r, annual decimal
    double fYield = 0;       // q, annual decimal
    double fVolatility = 0;  // sigma, annual decimal
    double fYears = 0;       // T in years of 365 days
    int32_t iSteps = 0;
    int32_t iType = 0;       // 0 call, 1 put
    int32_t iExercise = 1;   // 1 American, 0 European
};

// A stateless CRR tree. Every operation answers 0 for T <= 1e-5, no steps, or S, K or
// sigma within 1e-5 of zero.
class CBinomialTree {
public:
    static double Price(const T_BinomialParam& p);
    static double Delta(const T_BinomialParam& p);
    static double Gamma(const T_BinomialParam& p);
    static double Theta(const T_BinomialParam& p);   // per year
    static double Vega(const T_BinomialParam& p);    // per 1.00 of sigma
    static double Rho(const T_BinomialParam& p);     // per 1.00 of r

    // The values of the first three time steps, g[j][i] (j down-moves after i steps). The
    // last few trees of a thread are kept, so the Greeks of one option share one tree.
    struct T_Grid {
        double g[3][3] = {};
        bool bValid = false;
    };
    static T_Grid Build(const T_BinomialParam& p);
};

class COptionPriceModel {
public:
    // expiry is the calendar date yyyymmdd; time to expiry is counted from the local time now.
    COptionPriceModel(bool bBinomial, double spot, double strike, double rate, double yield,
                      double volatility, int expiry, int steps, bool call);
    // The same against a given local time (seconds), as the market's clock gives it.
    COptionPriceModel(bool bBinomial, double spot, double strike, double rate, double yield,
                      double volatility, int expiry, int steps, bool call, int64_t iNowSeconds);

    float GetPrice() const;
    float GetDelta() const;
    float GetGamma() const;
    float GetVega() const;    // per 1.00 of sigma
    float GetTheta() const;   // per year
    float GetRho() const;     // per 1.00 of r

    // The sigma in (0, kMaxImpliedVolatility) at which the model's price meets the given price
    // within 0.0001 (or to 1e-5 of sigma); 0 when the price lies outside what the model gives
    // over that range, or the inputs are degenerate. fVolatility is not read.
    float GetImpliedVolatility(float fMarketPrice) const;
    static constexpr double kMaxImpliedVolatility = 5.0;  // 500 %

    // Whole days from now to the expiry date (00:00 local): truncated toward zero, plus one
    // (the expiry day itself counts 1); years = days / 365.
    static int YearsToExpiry(int expiry, float& years);
    static int YearsToExpiry(int expiry, int64_t iNowSeconds, float& years);

    static double NormalPdf(double x);
    static double NormalCdf(double x);

    // Annualised volatility (250 trading days) of daily closes in time order: the sample
    // deviation of the log returns of the last 61 closes at most; a close that is not positive
    // gives no return. 0 with fewer than two returns.
    static float HistoricalVolatility(const float* pCloses, int iCount);

    // The Black-Scholes functions of the valuation table, in double precision.
    static double BlackScholesDelta(double S, double K, double r, double q, double sigma, double T, bool bCall);
    static double BlackScholesGamma(double S, double K, double r, double q, double sigma, double T);
    static double BlackScholesVega(double S, double K, double r, double q, double sigma, double T);
    static double BlackScholesTheta(double S, double K, double r, double q, double sigma, double T, bool bCall);
    static double BlackScholesRho(double S, double K, double r, double q, double sigma, double T, bool bCall);
    static double BlackScholesPrice(double S, double K, double r, double q, double sigma, double T, bool bCall);

    int32_t iSteps = 0;
    float fSpot = 0;
    float fYield = 0;
    float fRate = 0;
    float fVolatility = 0;
    float fStrike = 0;
    float fYears = 0;
    bool bCall = true;
    bool bBinomial = false;

private:
    using PfnGreek = double (*)(double, double, double, double, double, double, bool);
    using PfnPlain = double (*)(double, double, double, double, double, double);
    struct T_ValuationTable {
        PfnGreek pfnDelta;
        PfnPlain pfnGamma;
        PfnPlain pfnVega;
        PfnGreek pfnTheta;
        PfnGreek pfnRho;
        PfnGreek pfnPrice;
    };
    T_ValuationTable m_Valuation;  // used whenever bBinomial is false
    // The Black-Scholes sensitivities and the fields they were made of (the table holds the
    // Black-Scholes functions, which this computes in one pass).
    struct T_Greeks {
        double fDelta = 0, fGamma = 0, fVega = 0, fTheta = 0, fRho = 0;
        float aInputs[6] = {};
        bool bCall = false;
        bool bReady = false;
    };
    mutable T_Greeks m_Greeks;
    const T_Greeks& BlackScholesGreeks() const;

    T_BinomialParam TreeParam(double sigma) const;
    double PriceAt(double sigma) const;
};
