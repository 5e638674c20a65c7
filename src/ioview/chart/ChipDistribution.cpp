/*
 * Spreads each bar's volume over equal price buckets while the chips already there shrink by that
 * bar's turnover, which estimates holdings by price. Keys count bars back from the end of the
 * array: entry 0 is the running total, and a larger key holds the chips present that many bars
 * earlier, cut by the turnover since. CalcChouMaRecentDistribution runs this calculation first and
 * then turns those snapshots into the chips added since.
 */
#include "ioview/chart/ChipDistribution.h"

#include <algorithm>
#include <cfloat>

namespace {

void DecayChips(std::vector<T_ChipBucket>& a, float fKeep)
{
    for (T_ChipBucket& b : a)
        b.fChips *= fKeep;
}

}  // namespace

// Every refusal comes before the keys are entered, so a false result leaves the map empty.
bool CalcChouMaDistribution(const CKLine* pKLines, int iCount, float fFloatShares, const std::vector<int>& aKeys,
                            const T_ChipCalcParam* pParam, ChipDistributionMap& out)
{
    out.clear();
    if (!pKLines || iCount <= 0)
        return false;

    const T_ChipCalcParam Param = pParam ? *pParam : T_ChipCalcParam();
    if (Param.iAlgorithm != 0 && Param.iAlgorithm != 1)
        return false;
    // The negated test also refuses a NaN ratio.
    if (!(Param.fTradeRateRatio >= 0.1f && Param.fTradeRateRatio <= 10.0f))
        return false;
    if (Param.uiDivide < 400 || Param.uiDivide > 800)
        return false;
    const bool bDefaultRate = Param.fDefaultTradeRate > 0 && Param.fDefaultTradeRate < 1;

    float fHigh = -FLT_MAX, fLow = FLT_MAX;
    double dVolumes = 0;
    for (int i = 0; i < iCount; ++i) {
        fHigh = std::max(fHigh, pKLines[i].m_fPriceHigh);
        fLow = std::min(fLow, pKLines[i].m_fPriceLow);
        dVolumes += pKLines[i].m_fVolume;
    }
    double dBase = fFloatShares;
    // Without a usable share count or default rate, the total volume stands in for the float. A
    // base of 1 or less means the default rate is used for every bar.
    if (fFloatShares <= 1 && !bDefaultRate)
        dBase = 0.000001 + dVolumes;
    if (dBase <= 1)
        dBase = 0.000001;
    if (dBase <= 1 && !bDefaultRate)
        return false;

    std::vector<int> aSorted(aKeys);
    aSorted.push_back(0);
    std::sort(aSorted.begin(), aSorted.end());
    aSorted.erase(std::unique(aSorted.begin(), aSorted.end()), aSorted.end());
    // All entries exist before Work refers into the map, so storing a snapshot later inserts
    // nothing.
    for (int iKey : aSorted)
        out[iKey];

    const int B = int(Param.uiDivide);
    const float fStep = (fHigh - fLow) / float(B);
    // A flat series (every price the same) has no bucket width: everything lies in bucket 0.
    const bool bFlat = !(fStep > 0);
    std::vector<T_ChipBucket>& Work = out[0];
    Work.resize(size_t(B));
    for (int i = 0; i < B; ++i) {
        Work[size_t(i)].iIndex = i;
        Work[size_t(i)].fPrice = fLow + float(i) * fStep;
        Work[size_t(i)].fChips = 0;
    }

    auto bucketOf = [&](float fPrice) { return bFlat ? 0 : int((fPrice - fLow) / fStep); };

    int m = 0;
    // Going from the largest key down lets one pass over the bars serve all keys, as m carries on.
    // With 100 bars and key 5, bars 0 to 94 are added, the snapshot is taken, then key 0 adds 95
    // to 99.
    for (auto itKey = aSorted.rbegin(); itKey != aSorted.rend(); ++itKey) {
        const int n = *itKey;
        const int iLimit = iCount - n;
        if (iLimit < m)
            continue;  // more bars asked back than there are: the entry stays empty
        for (; m < iLimit; ++m) {
            const CKLine& Bar = pKLines[m];
            const float v = Bar.m_fVolume;
            float t = dBase > 1 ? float(v / dBase) : Param.fDefaultTradeRate;
            t *= Param.fTradeRateRatio;
            // Keeps fKeep strictly between 0 and 1. A volume of 50,000 on 1,000,000 shares at
            // ratio 1 gives t = 0.05, so 95% of the old chips stay.
            if (t <= 0)
                t = 0.0001f;
            else if (t >= 1)
                t = 0.999f;
            const float fKeep = 1 - t;

            int hi = bucketOf(Bar.m_fPriceHigh);
            int lo = bucketOf(Bar.m_fPriceLow);
            bool bAdded = false;
            if (Param.iAlgorithm == 0) {
                // The series high maps to about B, one past the last bucket.
                hi = std::min(hi, B - 1);
                // A bar lying at the very top must not fall past the last bucket with its volume.
                lo = std::min(lo, hi);
                if (hi < lo)
                    continue;
                const float a = v / float(hi - lo + 1);
                if (a > 0) {
                    DecayChips(Work, fKeep);
                    for (int i = std::max(lo, 0); i <= hi; ++i)
                        Work[size_t(i)].fChips += a;
                    bAdded = true;
                }
            } else {
                if (hi < lo)
                    continue;
                const float a = v / float(hi - lo + 1);
                // Two ramps of v/2 each meet at mid, which receives both peaks. For v = 600 over
                // buckets 2 to 4 both units are 100, giving 100, 400 and 100.
                const int mid = (hi + lo) / 2;
                const int left = mid - lo + 1, right = hi + 1 - mid;
                const float fLeftUnit = v / float((left + 1) * left);
                const float fRightUnit = v / float((right + 1) * right);
                if (a > 0) {
                    DecayChips(Work, fKeep);
                    for (int i = std::max(lo, 0); i <= mid && i < B; ++i)
                        Work[size_t(i)].fChips += float(i - lo + 1) * fLeftUnit;
                    for (int i = std::max(mid, 0); i <= hi && i < B; ++i)
                        Work[size_t(i)].fChips += float(hi - i + 1) * fRightUnit;
                    bAdded = true;
                }
            }
            if (bAdded) {
                // Snapshots taken earlier keep tracking how much of their chips remain.
                for (auto& [k, Snap] : out)
                    if (k > n && iCount - k > 0)
                        DecayChips(Snap, fKeep);
            }
        }
        if (n != 0)
            out[n] = Work;
    }
    return true;
}

bool CalcChouMaRecentDistribution(const CKLine* pKLines, int iCount, float fFloatShares,
                                  const std::vector<int>& aKeys, const T_ChipCalcParam* pParam, ChipDistributionMap& out)
{
    if (!CalcChouMaDistribution(pKLines, iCount, fFloatShares, aKeys, pParam, out))
        return false;
    auto itAll = out.find(0);
    if (itAll == out.end())
        return false;
    const std::vector<T_ChipBucket>& All = itAll->second;
    for (auto& [k, Snap] : out) {
        if (k == 0)
            continue;
        // Both sides have decayed alike, so the difference is what the last k bars left: 120 now
        // against 81 remaining gives 39. Entries that stayed empty are passed over by the size
        // test.
        for (size_t i = 0; i < Snap.size() && i < All.size(); ++i)
            Snap[i].fChips = All[i].fChips - Snap[i].fChips;
    }
    return true;
}
