// One-pass forms of common chains of operations. Run one operation at a time, MACD reads
// and writes its arrays six times and BOLL five; fused, each walks the bars once and keeps
// the running averages in registers. The fused forms compute every value with the same
// operations in the same order as the chain, so the results are the same; where their
// preconditions fail (a period given as a series, invalid or infinite values inside the
// series) the chain's own instructions run instead.
#include "engine_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace indicalc::detail {

namespace {

constexpr double NaN = kInvalid;

// Runs the instructions a fused one stands for, as they were compiled.
void RunParts(Ctx& c, const Instr& ins)
{
    std::vector<const Reg*> argv;
    for (const Instr& p : ins.parts) {
        argv.clear();
        for (int a : p.args) argv.push_back(&c.regs[a]);
        p.fn(c, c.regs[p.dst], argv.data(), int(argv.size()), p);
    }
}

// A whole number of bars of at least `least`, or -1.
long FixedPeriod(const Reg& r, long least)
{
    if (!r.scalar || !(r.s >= double(least)) || r.s > 1e9) return -1;
    return long(r.s);
}

// Two doubles computed together (the compiler's vector extension).
typedef double V2 __attribute__((vector_size(16)));

inline V2 Sqrt(V2 v)
{
#ifdef __SSE2__
    return V2(_mm_sqrt_pd(__m128d(v)));
#else
    return V2{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}

// MACD's pass over the bars from s, the first valid one; whether its averages end finite.
// Compiled apart with and without the bars' factor, so the loop tests nothing of it.
template <bool hasK>
bool MacdPass(const double* __restrict x, size_t s, size_t n, long ka, long kb, long km, double K, double* __restrict d,
              double* __restrict e, double* __restrict h)
{
    auto bar = [K](double dv, double ev) { return hasK ? (dv - ev) * K : dv - ev; };
    // The two averages of X side by side, lane 0 the first, lane 1 the second: the same
    // operations on each as alone.
    const double w1 = 2.0 / double(ka + 1), w2 = 2.0 / double(kb + 1), w3 = 2.0 / double(km + 1);
    const V2 W = {w1, w2}, A = {1 - w1, 1 - w2};
    const double a3 = 1 - w3;
    V2 Y = {x[s], x[s]};
    d[s] = Y[0] - Y[1];
    double y3 = d[s];
    e[s] = y3;
    h[s] = bar(d[s], y3);
    size_t i = s + 1;
    // Four bars at a time, as the single average does: the value four bars on is a^4*y plus
    // a sum of the four inputs.
    const V2 A2 = A * A, A3 = A2 * A, A4 = A2 * A2;
    const double a3_2 = a3 * a3, a3_3 = a3_2 * a3, a3_4 = a3_2 * a3_2;
    for (; i + 4 <= n; i += 4) {
        const V2 X0 = {x[i], x[i]}, X1 = {x[i + 1], x[i + 1]}, X2 = {x[i + 2], x[i + 2]}, X3 = {x[i + 3], x[i + 3]};
        const V2 P0 = A * Y + W * X0;
        const V2 P1 = A * P0 + W * X1;
        const V2 P2 = A * P1 + W * X2;
        const V2 P3 = A4 * Y + W * (A3 * X0 + A2 * X1 + A * X2 + X3);
        Y = P3;
        const double d0 = P0[0] - P0[1], d1 = P1[0] - P1[1], d2 = P2[0] - P2[1], d3 = P3[0] - P3[1];
        const double e0 = a3 * y3 + w3 * d0;
        const double e1 = a3 * e0 + w3 * d1;
        const double e2 = a3 * e1 + w3 * d2;
        const double e3 = a3_4 * y3 + w3 * (a3_3 * d0 + a3_2 * d1 + a3 * d2 + d3);
        y3 = e3;
        d[i] = d0, d[i + 1] = d1, d[i + 2] = d2, d[i + 3] = d3;
        e[i] = e0, e[i + 1] = e1, e[i + 2] = e2, e[i + 3] = e3;
        h[i] = bar(d0, e0), h[i + 1] = bar(d1, e1), h[i + 2] = bar(d2, e2), h[i + 3] = bar(d3, e3);
    }
    for (; i < n; ++i) {
        const V2 Xi = {x[i], x[i]};
        Y = A * Y + W * Xi;
        d[i] = Y[0] - Y[1];
        y3 = a3 * y3 + w3 * d[i];
        e[i] = y3;
        h[i] = bar(d[i], y3);
    }
    return std::isfinite(Y[0]) && std::isfinite(Y[1]) && std::isfinite(y3);
}

// MACD's chain: D = EMA(X,A) - EMA(X,B); E = EMA(D,M); H = (D - E) [* K].
// args X, A, B, M[, K]; outs D, E, H.
void FnMacdChain(Ctx& c, Reg& out, const Reg* const* a, int na, const Instr& ins)
{
    (void)out;
    const Reg& X = *a[0];
    const bool hasK = na > 4;
    const long ka = FixedPeriod(*a[1], 1), kb = FixedPeriod(*a[2], 1), km = FixedPeriod(*a[3], 1);
    if (X.scalar || ka < 0 || kb < 0 || km < 0 || (hasK && !a[4]->scalar)) return RunParts(c, ins);
    const size_t n = c.n;
    const double* x = X.p;
    size_t s = 0;
    while (s < n && x[s] != x[s]) ++s;
    const double K = hasK ? a[4]->s : 1;
    double* d = c.Series(c.regs[ins.outs[0]]);
    double* e = c.Series(c.regs[ins.outs[1]]);
    double* h = c.Series(c.regs[ins.outs[2]]);
    std::fill(d, d + s, NaN), std::fill(e, e + s, NaN), std::fill(h, h + s, NaN);
    if (s == n) return;
    const bool finite = hasK ? MacdPass<true>(x, s, n, ka, kb, km, K, d, e, h) : MacdPass<false>(x, s, n, ka, kb, km, K, d, e, h);
    // An invalid or infinite value of X stays in the averages: the operations one at a time
    // then give the invalid bars their meaning.
    if (!finite) RunParts(c, ins);
}

#ifdef __SSE2__
// The bands of a run of bars from their middle values and variances (the variances in the
// upper band's place): U = M + K * root, L = M - K * root. The roots are the processor's own,
// correctly rounded at any width, so the same bits as one at a time; the wider unit takes
// twice the roots a cycle where it is there.
__attribute__((target("avx"))) void BandsOfVariancesAvx(const double* m, double* u, double* l, size_t n, double K)
{
    const __m256d vK = _mm256_set1_pd(K);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d mean = _mm256_loadu_pd(m + i);
        const __m256d p = _mm256_mul_pd(vK, _mm256_sqrt_pd(_mm256_loadu_pd(u + i)));
        _mm256_storeu_pd(u + i, _mm256_add_pd(mean, p));
        _mm256_storeu_pd(l + i, _mm256_sub_pd(mean, p));
    }
    for (; i < n; ++i) {
        const double p = K * std::sqrt(u[i]);
        u[i] = m[i] + p, l[i] = m[i] - p;
    }
}

void BandsOfVariancesSse(const double* m, double* u, double* l, size_t n, double K)
{
    size_t i = 0;
    const V2 Kv = {K, K};
    for (; i + 2 <= n; i += 2) {
        V2 mean, var;
        std::memcpy(&mean, m + i, sizeof mean), std::memcpy(&var, u + i, sizeof var);
        const V2 p = Kv * Sqrt(var), hi = mean + p, lo = mean - p;
        std::memcpy(u + i, &hi, sizeof hi), std::memcpy(l + i, &lo, sizeof lo);
    }
    for (; i < n; ++i) {
        const double p = K * std::sqrt(u[i]);
        u[i] = m[i] + p, l[i] = m[i] - p;
    }
}

void BandsOfVariances(const double* m, double* u, double* l, size_t n, double K)
{
    static const bool avx = __builtin_cpu_supports("avx");
    avx ? BandsOfVariancesAvx(m, u, l, n, K) : BandsOfVariancesSse(m, u, l, n, K);
}
#endif

// BOLL's chain: M = MA(X,N); P = K * STD(X,N); U = M + P; L = M - P.
// args X, N, K; outs M, U, L.
void FnBandChain(Ctx& c, Reg& out, const Reg* const* a, int, const Instr& ins)
{
    (void)out;
    const Reg& X = *a[0];
    const long k = FixedPeriod(*a[1], 2);
    if (X.scalar || k < 0 || !a[2]->scalar) return RunParts(c, ins);
    const size_t n = c.n;
    const double* x = X.p;
    size_t s = 0;
    while (s < n && x[s] != x[s]) ++s;
    const double K = a[2]->s;
    double* m = c.Series(c.regs[ins.outs[0]]);
    double* u = c.Series(c.regs[ins.outs[1]]);
    double* l = c.Series(c.regs[ins.outs[2]]);
    const size_t first = s + size_t(k) - 1;
    if (first >= n) {  // invalid throughout, whatever the values
        std::fill(m, m + n, NaN), std::fill(u, u + n, NaN), std::fill(l, l + n, NaN);
        return;
    }
    std::fill(m, m + first, NaN), std::fill(u, u + first, NaN), std::fill(l, l + first, NaN);
    // The average's running sum, and the deviation's sums of the values less the first one;
    // each window's sums are the last one's plus what comes in less what goes out, as the
    // deviation alone takes them.
    const double scale = 1.0 / double(k), invN = 1.0 / double(k), invDiv = 1.0 / double(k - 1);
    const double K0 = x[s];
    double sum = 0, s1 = 0, s2 = 0;
    for (size_t j = s; j <= first; ++j) sum += x[j];
    for (size_t j = s; j <= first; ++j) s1 += x[j] - K0, s2 += (x[j] - K0) * (x[j] - K0);
    // The two sums side by side (lane 0 the values, lane 1 their squares), and the roots of
    // two bars at once; the root and the bands are off the sums' chains of additions.
    V2 S = {s1, s2};
    auto variance = [&](V2 t) {
        const double var = (t[1] - t[0] * t[0] * invN) * invDiv;
        return var > 0 ? var : 0.0;
    };
    auto sums = [&](size_t i) {
        const double v = x[i] - K0, w = x[i - k] - K0;
        const V2 step = {v - w, v * v - w * w};
        S += step;
        return variance(S);
    };
    auto bands = [&](size_t i, double mean, double p) { m[i] = mean, u[i] = mean + p, l[i] = mean - p; };
    size_t i = first;
    bands(i, sum * scale, K * std::sqrt(variance(S)));
    ++i;
#ifdef __SSE2__
    // The same operations on the same values, a block of bars at a time: first the sums, two
    // bars a step laid out for the vector unit, the variances parked in the upper band (the
    // sums' one addition a bar is the chain this pass waits on; lane 0 the values' sum, lane 1
    // the squares', as above); then the roots and the bands of the block, while it is in the
    // cache, as wide as the processor takes them.
    {
        const __m128d k0 = _mm_set1_pd(K0), vInvN = _mm_set1_pd(invN), vInvDiv = _mm_set1_pd(invDiv);
        const __m128d vScale = _mm_set1_pd(scale), zero = _mm_setzero_pd();
        __m128d S2 = __m128d(S);
        constexpr size_t kBlock = 512;
        while (i + 2 <= n) {
            const size_t b0 = i, b1 = std::min(n, i + kBlock);
            for (; i + 2 <= b1; i += 2) {
                const __m128d xs = _mm_loadu_pd(x + i);         // x[i], x[i + 1]
                const __m128d gone = _mm_loadu_pd(x + i - k);   // x[i - k], x[i + 1 - k]
                const double sum0 = sum + (x[i] - x[i - k]);
                const double sum1 = sum0 + (x[i + 1] - x[i + 1 - k]);
                sum = sum1;
                const __m128d v = _mm_sub_pd(xs, k0), w = _mm_sub_pd(gone, k0);
                const __m128d dv = _mm_sub_pd(v, w), dq = _mm_sub_pd(_mm_mul_pd(v, v), _mm_mul_pd(w, w));
                const __m128d a = _mm_add_pd(S2, _mm_unpacklo_pd(dv, dq));  // bar i's window
                const __m128d b = _mm_add_pd(a, _mm_unpackhi_pd(dv, dq));   // bar i + 1's
                S2 = b;
                const __m128d s1v = _mm_unpacklo_pd(a, b), s2v = _mm_unpackhi_pd(a, b);
                const __m128d var = _mm_mul_pd(_mm_sub_pd(s2v, _mm_mul_pd(_mm_mul_pd(s1v, s1v), vInvN)), vInvDiv);
                _mm_storeu_pd(u + i, _mm_max_pd(var, zero));  // var > 0 ? var : 0
                _mm_storeu_pd(m + i, _mm_mul_pd(_mm_set_pd(sum1, sum0), vScale));
            }
            if (i == b0)
                break;
            BandsOfVariances(m + b0, u + b0, l + b0, i - b0, K);
        }
        S = V2(S2);
    }
#endif
    for (; i + 2 <= n; i += 2) {
        sum += x[i] - x[i - k];
        const double mean0 = sum * scale, var0 = sums(i);
        sum += x[i + 1] - x[i + 1 - k];
        const double mean1 = sum * scale, var1 = sums(i + 1);
        const V2 P = V2{K, K} * Sqrt(V2{var0, var1});
        bands(i, mean0, P[0]);
        bands(i + 1, mean1, P[1]);
    }
    for (; i < n; ++i) {
        sum += x[i] - x[i - k];
        const double mean = sum * scale;
        bands(i, mean, K * std::sqrt(sums(i)));
    }
    // An invalid value among the bars stays in the sums: the window-by-window forms then
    // give the invalid bars their meaning.
    if (sum != sum || S[0] != S[0] || S[1] != S[1]) RunParts(c, ins);
}

// y = a*y + b*v, four values at a time, as the built-in smoothing (SMA, EMA) runs it: the
// same operations in the same order, so the same bits.
struct Smoother {
    double w, a, a2, a3, a4, y = 0;
    explicit Smoother(double weight) : w(weight), a(1 - weight), a2(a * a), a3(a2 * a), a4(a2 * a2) {}
    void Four(const double* x, double* o)
    {
        const double x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3];
        const double y0 = a * y + w * x0;
        const double y1 = a * y0 + w * x1;
        const double y2 = a * y1 + w * x2;
        const double y3 = a4 * y + w * (a3 * x0 + a2 * x1 + a * x2 + x3);
        o[0] = y0, o[1] = y1, o[2] = y2, o[3] = y3;
        y = y3;
    }
    double One(double v) { return y = a * y + w * v; }
};

// SMA(X,N,M)'s weight M/N, or -1 when the average is invalid throughout or N, M are series.
double SmoothWeight(const Reg& N, const Reg& M)
{
    if (!N.scalar || !M.scalar || !(N.s > 0) || !(M.s > 0) || M.s > N.s) return -1;
    return M.s / N.s;
}

// The window extreme of a clean series, a bar at a time, with the van Herk blocks of k bars
// the whole-array form uses (the better of the last block's suffix and this block's prefix),
// so the same values.
template <int sign>
struct WindowExtreme {
    static double Pick(double a, double b) { return sign > 0 ? (a > b ? a : b) : (a < b ? a : b); }
    size_t k, j;  // j: bar i's place in its block
    std::vector<double> prev, cur;
    double prefix = 0;
    explicit WindowExtreme(size_t period, size_t n)
        : k(period), j(period - 1), prev(std::min(period, n) + 1), cur(prev.size())
    {
    }
    // Bar i of x (n bars), called for i = 0, 1, ...; at the start of each block its suffix
    // extremes are taken.
    double At(const double* x, size_t i, size_t n)
    {
        if (++j == k) j = 0;
        if (j == 0) {
            std::swap(prev, cur);
            const size_t e = std::min(n, i + k);
            double m = x[e - 1];
            cur[e - 1 - i] = m;
            for (size_t t = e - 1; t-- > i;) cur[t - i] = m = Pick(m, x[t]);
            prefix = x[i];
        } else {
            prefix = Pick(prefix, x[i]);
        }
        if (i < k) return prefix;
        return Pick(j + 1 == k ? cur[0] : prev[j + 1], prefix);
    }
};

// KDJ's chain: R = (X - LLV(L,N)) / (HHV(H,N) - LLV(L,N)) * S; K = SMA(R,N1,M1);
// D = SMA(K,N2,M2); J = A*K - B*D. args X, L, H, N, S, N1, M1, N2, M2, A, B; outs K, D, J.
// A block of bars at a time: the stochastic written into K, then smoothed in place while it
// is in the cache; nothing but the three lines is written.
void FnStochChain(Ctx& c, Reg& out, const Reg* const* a, int, const Instr& ins)
{
    (void)out;
    const Reg &X = *a[0], &L = *a[1], &H = *a[2];
    const long k = FixedPeriod(*a[3], 2);
    const double w1 = SmoothWeight(*a[5], *a[6]), w2 = SmoothWeight(*a[7], *a[8]);
    const size_t n = c.n;
    if (X.scalar || L.scalar || H.scalar || k < 0 || !a[4]->scalar || w1 < 0 || w2 < 0 || !a[9]->scalar ||
        !a[10]->scalar || n == 0)
        return RunParts(c, ins);
    const double S = a[4]->s, A = a[9]->s, B = a[10]->s;
    const double *x = X.p, *lo = L.p, *hi = H.p;
    double* kk = c.Series(c.regs[ins.outs[0]]);
    double* dd = c.Series(c.regs[ins.outs[1]]);
    double* jj = c.Series(c.regs[ins.outs[2]]);
    WindowExtreme<-1> low(size_t(k), n);
    WindowExtreme<1> high(size_t(k), n);
    Smoother sk(w1), sd(w2);
    bool bad = false, started = false;
    size_t p = 0;  // the next bar to smooth
    constexpr size_t kBlock = 512;
    for (size_t c0 = 0; c0 < n; c0 += kBlock) {
        const size_t c1 = std::min(n, c0 + kBlock);
        for (size_t i = c0; i < c1; ++i) {
            bad |= lo[i] != lo[i] || hi[i] != hi[i];
            const double l = low.At(lo, i, n), h = high.At(hi, i, n);
            const double den = h - l;
            kk[i] = (den == 0 ? NaN : (x[i] - l) / den) * S;
        }
        for (; !started && p < c1; ++p) {  // invalid until the first valid value, which seeds both
            const double v = kk[p];
            if (v == v) sk.y = sd.y = v, started = true;
            dd[p] = v;
            jj[p] = A * v - B * v;
        }
        for (; started && p + 4 <= c1; p += 4) {
            sk.Four(kk + p, kk + p);
            sd.Four(kk + p, dd + p);
            for (size_t i = p; i < p + 4; ++i) jj[i] = A * kk[i] - B * dd[i];
        }
    }
    for (; p < n; ++p) {
        kk[p] = sk.One(kk[p]);
        dd[p] = sd.One(kk[p]);
        jj[p] = A * kk[p] - B * dd[p];
    }
    // An invalid value after the first stays in the averages (and invalid highs or lows take
    // another search): the operations one at a time then give the bars their meaning.
    if (bad || sk.y != sk.y || sd.y != sd.y) RunParts(c, ins);
}

// An RSI line: D = X - REF(X,R); P = SMA(MAX(D,Z),N1,M1); Q = SMA(ABS(D),N2,M2);
// line = P / Q * S. args X, R, Z, N1, M1, N2, M2, S; ins.k 1 when MAX reads (Z, D); outs the
// line. One pass over X, the two averages side by side.
void FnRsiChain(Ctx& c, Reg& out, const Reg* const* a, int, const Instr& ins)
{
    (void)out;
    const Reg& X = *a[0];
    const long lag = FixedPeriod(*a[1], 0);
    const double w1 = SmoothWeight(*a[3], *a[4]), w2 = SmoothWeight(*a[5], *a[6]);
    if (X.scalar || lag < 0 || !a[2]->scalar || a[2]->s != a[2]->s || w1 < 0 || w2 < 0 || !a[7]->scalar)
        return RunParts(c, ins);
    const size_t n = c.n, r = size_t(lag);
    const double Z = a[2]->s, S = a[7]->s;
    const bool zFirst = ins.k != 0;
    const double* x = X.p;
    double* o = c.Series(c.regs[ins.outs[0]]);
    auto diff = [&](size_t i) { return i < r ? NaN : x[i] - x[i - r]; };
    auto up = [&](double d) { return d != d ? NaN : zFirst ? std::max(Z, d) : std::max(d, Z); };
    auto ratio = [S](double p, double q) { return (q == 0 ? NaN : p / q) * S; };
    Smoother sp(w1), sq(w2);
    size_t i = 0;
    for (; i < n; ++i) {  // invalid until the first valid difference, which seeds both
        const double d = diff(i);
        if (d == d) {
            sp.y = up(d), sq.y = std::fabs(d);
            o[i++] = ratio(sp.y, sq.y);
            break;
        }
        o[i] = NaN;
    }
    // Four bars a step, the two averages side by side (lane 0 the rises, lane 1 the sizes), as
    // Smoother::Four runs each; an invalid difference leaves the sizes' average invalid.
    {
        const V2 W = {sp.w, sq.w}, A1 = {sp.a, sq.a}, A2 = {sp.a2, sq.a2}, A3 = {sp.a3, sq.a3}, A4 = {sp.a4, sq.a4};
        V2 Y = {sp.y, sq.y};
        const V2 Sv = {S, S}, zero = {0, 0}, nan = {NaN, NaN};
        for (; i + 4 <= n; i += 4) {
            V2 X4[4];
            for (int t = 0; t < 4; ++t) {
                const double d = x[i + t] - x[i + t - r];
                X4[t] = V2{zFirst ? std::max(Z, d) : std::max(d, Z), std::fabs(d)};
            }
            const V2 Y0 = A1 * Y + W * X4[0];
            const V2 Y1 = A1 * Y0 + W * X4[1];
            const V2 Y2 = A1 * Y1 + W * X4[2];
            const V2 Y3 = A4 * Y + W * (A3 * X4[0] + A2 * X4[1] + A1 * X4[2] + X4[3]);
            Y = Y3;
            const V2 P01 = {Y0[0], Y1[0]}, Q01 = {Y0[1], Y1[1]}, P23 = {Y2[0], Y3[0]}, Q23 = {Y2[1], Y3[1]};
            // p / q, invalid where q is 0, times S: two bars a division.
            const V2 R01 = (Q01 == zero ? nan : P01 / Q01) * Sv, R23 = (Q23 == zero ? nan : P23 / Q23) * Sv;
            std::memcpy(o + i, &R01, sizeof R01);
            std::memcpy(o + i + 2, &R23, sizeof R23);
        }
        sp.y = Y[0], sq.y = Y[1];
    }
    for (; i < n; ++i) {
        const double d = x[i] - x[i - r];
        o[i] = ratio(sp.One(up(d)), sq.One(std::fabs(d)));
    }
    // An invalid value after the first stays in the averages: the operations one at a time
    // then give the bars their meaning.
    if (sp.y != sp.y || sq.y != sq.y) RunParts(c, ins);
}

struct Graph {
    std::vector<Instr>& code;
    std::map<int, size_t> def;          // register -> the instruction writing it
    std::map<int, std::vector<size_t>> uses;  // register -> instructions reading it
    std::map<int, int> lineUses;
    std::set<size_t> taken;

    const Instr* Def(int reg, Fn fn) const
    {
        auto it = def.find(reg);
        if (it == def.end() || taken.count(it->second)) return nullptr;
        const Instr& in = code[it->second];
        return in.fn == fn && in.parts.empty() ? &in : nullptr;
    }
    // Whether every reader of `reg` is in `group` (and no output line reads it).
    bool OnlyIn(int reg, const std::set<size_t>& group) const
    {
        if (lineUses.count(reg)) return false;
        auto it = uses.find(reg);
        if (it == uses.end()) return true;
        for (size_t u : it->second)
            if (!group.count(u)) return false;
        return true;
    }
    // Whether every reader of `reg` outside `group` comes after `at`.
    bool ReadLater(int reg, const std::set<size_t>& group, size_t at) const
    {
        auto it = uses.find(reg);
        if (it == uses.end()) return true;
        for (size_t u : it->second)
            if (!group.count(u) && u < at) return false;
        return true;
    }
};

// The operand of a binary instruction other than `reg` (-1 when neither or both are it).
int Other(const Instr& in, int reg)
{
    if (in.args.size() != 2 || in.args[0] == in.args[1]) return -1;
    return in.args[0] == reg ? in.args[1] : in.args[1] == reg ? in.args[0] : -1;
}

void Replace(Graph& g, std::set<size_t> group, Instr fused)
{
    const size_t at = *group.rbegin();
    for (size_t i : group) fused.parts.push_back(g.code[i]);
    for (size_t i : group) g.taken.insert(i);
    fused.dst = g.code[at].dst;
    g.code[at] = std::move(fused);
}

}  // namespace

void FuseChains(std::vector<Instr>& code, const std::vector<int>& lineRegs)
{
    const Fn ema = FindBuiltin(L"EMA")->fn, ma = FindBuiltin(L"MA")->fn, stdev = FindBuiltin(L"STD")->fn;
    const Fn sub = BinaryOp(OpSub), add = BinaryOp(OpAdd), mul = BinaryOp(OpMul);
    Graph g{code, {}, {}, {}, {}};
    for (size_t i = 0; i < code.size(); ++i) {
        g.def[code[i].dst] = i;
        for (int a : code[i].args) g.uses[a].push_back(i);
    }
    for (int r : lineRegs) ++g.lineUses[r];
    std::set<size_t> fusedAt;

    // KDJ: J = A*K - B*D, D = SMA(K,..), K = SMA(R,..), R = (X - LO) / (HI - LO) * S with
    // LO = LLV(L,N), HI = HHV(H,N).
    const Fn sma = FindBuiltin(L"SMA")->fn, llv = FindBuiltin(L"LLV")->fn, hhv = FindBuiltin(L"HHV")->fn;
    const Fn div = BinaryOp(OpDiv), fmax = FindBuiltin(L"MAX")->fn, fabs_ = FindBuiltin(L"ABS")->fn;
    const Fn ref = FindBuiltin(L"REF")->fn;
    // The product of a `fn` value and another register: the instruction and the other one.
    auto factor = [&](const Instr& m, Fn fn, int& other) -> const Instr* {
        if (m.fn != mul || !m.parts.empty() || m.args.size() != 2) return nullptr;
        for (int side = 0; side < 2; ++side)
            if (const Instr* f = g.Def(m.args[side], fn); f && m.args[1 - side] != m.args[side]) {
                other = m.args[1 - side];
                return f;
            }
        return nullptr;
    };
    for (size_t i = code.size(); i-- > 0;) {
        const Instr& jIns = code[i];
        if (jIns.fn != sub || !jIns.parts.empty() || jIns.args.size() != 2 || g.taken.count(i)) continue;
        const Instr* aIns = g.Def(jIns.args[0], mul);
        const Instr* bIns = g.Def(jIns.args[1], mul);
        int aReg = -1, bReg = -1, sReg = -1;
        const Instr* kIns = aIns ? factor(*aIns, sma, aReg) : nullptr;
        const Instr* dIns = bIns ? factor(*bIns, sma, bReg) : nullptr;
        if (!kIns || !dIns || dIns->args[0] != kIns->dst || kIns == dIns) continue;
        const Instr* rIns = g.Def(kIns->args[0], mul);
        const Instr* qIns = rIns ? factor(*rIns, div, sReg) : nullptr;
        const Instr* numIns = qIns ? g.Def(qIns->args[0], sub) : nullptr;
        const Instr* denIns = qIns ? g.Def(qIns->args[1], sub) : nullptr;
        if (!numIns || !denIns || numIns == denIns || numIns->args[1] != denIns->args[1]) continue;
        const Instr* loIns = g.Def(numIns->args[1], llv);
        const Instr* hiIns = g.Def(denIns->args[0], hhv);
        if (!loIns || !hiIns || loIns->args[1] != hiIns->args[1]) continue;
        std::set<size_t> group;
        for (const Instr* p : std::initializer_list<const Instr*>{loIns, hiIns, numIns, denIns, qIns, rIns, kIns, dIns, aIns, bIns})
            group.insert(g.def[p->dst]);
        group.insert(i);
        const int K = kIns->dst, D = dIns->dst, J = jIns.dst;
        bool ok = group.size() == 11 && *group.rbegin() == i && g.ReadLater(K, group, i) && g.ReadLater(D, group, i);
        for (const Instr* p : std::initializer_list<const Instr*>{loIns, hiIns, numIns, denIns, qIns, rIns, aIns, bIns}) ok = ok && g.OnlyIn(p->dst, group);
        if (!ok) continue;
        Instr f;
        f.fn = FnStochChain;
        f.args = {numIns->args[0], loIns->args[0], hiIns->args[0], loIns->args[1], sReg,
                  kIns->args[1],   kIns->args[2],  dIns->args[1],  dIns->args[2], aReg, bReg};
        f.outs = {K, D, J};
        for (const Instr* p : std::initializer_list<const Instr*>{loIns, hiIns, numIns, denIns, qIns, rIns, aIns, bIns}) f.inner.push_back(p->dst);
        Replace(g, group, std::move(f));
        fusedAt.insert(i);
    }

    // RSI: lines P / Q * S with P = SMA(MAX(D,Z),..), Q = SMA(ABS(D),..), D = X - REF(X,R).
    // The lines over one D are taken together when nothing else reads D, its REF, MAX and ABS:
    // each then computes them itself, in one pass.
    struct RsiLine {
        size_t at;
        const Instr *q, *p, *a;
        int sReg;
    };
    std::map<int, std::vector<RsiLine>> rsi;  // by D
    std::map<int, std::pair<const Instr*, bool>> rsiUp;  // MAX(D,Z) by its register: D's place
    for (size_t i = 0; i < code.size(); ++i) {
        int sReg = -1;
        if (g.taken.count(i)) continue;
        const Instr* qIns = factor(code[i], div, sReg);
        const Instr* pIns = qIns ? g.Def(qIns->args[0], sma) : nullptr;
        const Instr* aIns = qIns ? g.Def(qIns->args[1], sma) : nullptr;
        const Instr* upIns = pIns ? g.Def(pIns->args[0], fmax) : nullptr;
        const Instr* absIns = aIns ? g.Def(aIns->args[0], fabs_) : nullptr;
        if (!upIns || !absIns || pIns == aIns || upIns->args.size() != 2) continue;
        const int d = absIns->args[0];
        const bool zFirst = upIns->args[1] == d;
        if (upIns->args[zFirst ? 1 : 0] != d || upIns->args[zFirst ? 0 : 1] == d) continue;
        const Instr* dIns = g.Def(d, sub);
        const Instr* refIns = dIns ? g.Def(dIns->args[1], ref) : nullptr;
        if (!refIns || refIns->args[0] != dIns->args[0] || dIns->args[0] == dIns->args[1]) continue;
        rsi[d].push_back({i, qIns, pIns, aIns, sReg});
        rsiUp[upIns->dst] = {upIns, zFirst};
    }
    for (auto& [d, lines] : rsi) {
        const Instr* dIns = &code[g.def[d]];
        const Instr* refIns = &code[g.def[dIns->args[1]]];
        std::set<size_t> all = {g.def[d], g.def[refIns->dst]};
        std::set<int> shared = {d, refIns->dst};
        for (const RsiLine& l : lines) {
            for (const Instr* p : std::initializer_list<const Instr*>{l.q, l.p, l.a, &code[g.def[l.p->args[0]]],
                                                                    &code[g.def[l.a->args[0]]]})
                all.insert(g.def[p->dst]);
            all.insert(l.at);
            shared.insert(l.p->args[0]), shared.insert(l.a->args[0]);
        }
        bool ok = true;
        for (int r : shared) ok = ok && g.OnlyIn(r, all);
        for (const RsiLine& l : lines)
            for (const Instr* p : std::initializer_list<const Instr*>{l.q, l.p, l.a}) ok = ok && g.OnlyIn(p->dst, all);
        if (!ok) continue;
        std::vector<std::pair<size_t, Instr>> fused;
        for (const RsiLine& l : lines) {
            const auto& [upIns, zFirst] = rsiUp[l.p->args[0]];
            const Instr* absIns = &code[g.def[l.a->args[0]]];
            Instr f;
            f.fn = FnRsiChain;
            f.args = {dIns->args[0], refIns->args[1], upIns->args[zFirst ? 0 : 1], l.p->args[1], l.p->args[2],
                      l.a->args[1],  l.a->args[2],    l.sReg};
            f.k = zFirst ? 1 : 0;
            f.dst = code[l.at].dst;
            f.outs = {f.dst};
            std::set<size_t> own = {g.def[refIns->dst], g.def[d], g.def[upIns->dst], g.def[absIns->dst],
                                    g.def[l.p->dst], g.def[l.a->dst], g.def[l.q->dst], l.at};
            for (size_t k : own) {
                f.parts.push_back(code[k]);
                if (k != l.at) f.inner.push_back(code[k].dst);
            }
            fused.emplace_back(l.at, std::move(f));
        }
        for (size_t k : all) g.taken.insert(k);
        for (auto& [at, f] : fused) {
            code[at] = std::move(f);
            fusedAt.insert(at);
        }
    }

    // From the end, so that a chain is matched whole before a part of it (MACD's D - E
    // before the (D - E) * K that contains it).
    for (size_t i = code.size(); i-- > 0;) {
        if (g.taken.count(i)) continue;
        // MACD: H = (D - E) * K or K * (D - E), or just D - E.
        {
            const Instr* hIns = nullptr;
            const Instr* sIns = nullptr;
            int kReg = -1;
            if (code[i].fn == mul && code[i].args.size() == 2) {
                for (int side = 0; side < 2 && !sIns; ++side)
                    if ((sIns = g.Def(code[i].args[side], sub))) kReg = code[i].args[1 - side];
                hIns = sIns ? &code[i] : nullptr;
                if (kReg == (sIns ? sIns->dst : -2)) sIns = nullptr;
            } else if (code[i].fn == sub && code[i].parts.empty()) {
                sIns = &code[i];
            }
            const Instr *eIns = nullptr, *dIns = nullptr, *e1 = nullptr, *e2 = nullptr;
            if (sIns && sIns->args.size() == 2) {
                eIns = g.Def(sIns->args[1], ema);
                if (eIns && eIns->args[0] == sIns->args[0]) dIns = g.Def(sIns->args[0], sub);
            }
            if (dIns && dIns->args[0] != dIns->args[1]) {
                e1 = g.Def(dIns->args[0], ema);
                e2 = g.Def(dIns->args[1], ema);
            }
            if (e1 && e2 && e1->args[0] == e2->args[0]) {
                std::set<size_t> group = {g.def[e1->dst], g.def[e2->dst], g.def[dIns->dst], g.def[eIns->dst],
                                          g.def[sIns->dst]};
                if (hIns) group.insert(i);
                const size_t at = *group.rbegin();
                const int D = dIns->dst, E = eIns->dst, H = hIns ? hIns->dst : sIns->dst;
                bool ok = at == i && group.size() == size_t(hIns ? 6 : 5) && g.OnlyIn(e1->dst, group) &&
                          g.OnlyIn(e2->dst, group) && (!hIns || g.OnlyIn(sIns->dst, group)) &&
                          g.ReadLater(D, group, at) && g.ReadLater(E, group, at);
                if (ok) {
                    Instr f;
                    f.fn = FnMacdChain;
                    f.args = {e1->args[0], e1->args[1], e2->args[1], eIns->args[1]};
                    if (hIns) f.args.push_back(kReg);
                    f.outs = {D, E, H};
                    f.inner = {e1->dst, e2->dst};
                    if (hIns) f.inner.push_back(sIns->dst);
                    Replace(g, group, std::move(f));
                    fusedAt.insert(i);
                    continue;
                }
            }
        }
        // BOLL: L = M - P and U = M + P (either order), P = K * STD(X,N), M = MA(X,N).
        if (code[i].fn == sub && code[i].parts.empty() && code[i].args.size() == 2) {
            const Instr* lIns = &code[i];
            const int M = lIns->args[0], P = lIns->args[1];
            const Instr* mIns = g.Def(M, ma);
            const Instr* pIns = g.Def(P, mul);
            if (!mIns || !pIns || M == P) continue;
            const Instr* sIns = nullptr;
            int kReg = -1;
            for (int side = 0; side < 2 && !sIns; ++side)
                if ((sIns = g.Def(pIns->args[side], stdev))) kReg = pIns->args[1 - side];
            if (!sIns || sIns->args != mIns->args || kReg == sIns->dst) continue;
            const Instr* uIns = nullptr;
            for (size_t u : g.uses[P])
                if (!g.taken.count(u) && code[u].fn == add && code[u].parts.empty() && Other(code[u], P) == M)
                    uIns = &code[u];
            if (!uIns) continue;
            std::set<size_t> group = {g.def[M], g.def[sIns->dst], g.def[P], g.def[uIns->dst], i};
            const size_t at = *group.rbegin();
            const int U = uIns->dst, L = lIns->dst;
            if (group.size() != 5 || !g.OnlyIn(sIns->dst, group) || !g.OnlyIn(P, group) || !g.ReadLater(M, group, at) ||
                !g.ReadLater(U, group, at) || !g.ReadLater(L, group, at))
                continue;
            Instr f;
            f.fn = FnBandChain;
            f.args = {sIns->args[0], sIns->args[1], kReg};
            f.outs = {M, U, L};
            f.inner = {sIns->dst, P};
            Replace(g, group, std::move(f));
            fusedAt.insert(at);
        }
    }
    if (fusedAt.empty()) return;
    std::vector<Instr> kept;
    for (size_t i = 0; i < code.size(); ++i)
        if (!g.taken.count(i) || fusedAt.count(i)) kept.push_back(std::move(code[i]));
    code = std::move(kept);
}

}  // namespace indicalc::detail
