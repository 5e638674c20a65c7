// The chip (cost) distribution: at which prices the shares now held were bought, estimated by
// walking the bars from the oldest; each bar's turnover takes that share of the older chips away
// and spreads its own volume over its price range (evenly or as a triangle).
#pragma once

#include "quotemodel/KLine.h"

#include <map>
#include <vector>

struct T_ChipCalcParam {
    int iAlgorithm = 0;            // 0 even spread over the bar's range, 1 triangular
    float fTradeRateRatio = 1.0f;  // turnover coefficient, 0.1 to 10
    float fDefaultTradeRate = 0;   // used when the float shares are unknown, only inside (0, 1)
    unsigned uiDivide = 600;       // bucket count, 400 to 800
};

struct T_ChipBucket {
    int iIndex = 0;
    float fPrice = 0;  // the bucket's lower edge
    float fChips = 0;
};

using ChipDistributionMap = std::map<int, std::vector<T_ChipBucket>>;

// Key 0: the distribution after all `count` bars; key n: the chips of it already held n bars
// before the newest (an empty vector when n exceeds the bar count). Keys may repeat; 0 is always
// added. Float shares of 1 or less are unknown. False, with `out` empty, for no bars, a
// parameter out of range, or no turnover base.
bool CalcChouMaDistribution(const CKLine* pKLines, int iCount, float fFloatShares, const std::vector<int>& aKeys,
                            const T_ChipCalcParam* pParam, ChipDistributionMap& out);
// The same, then key n (not 0) holds the chips bought within the last n bars.
bool CalcChouMaRecentDistribution(const CKLine* pKLines, int iCount, float fFloatShares,
                                  const std::vector<int>& aKeys, const T_ChipCalcParam* pParam, ChipDistributionMap& out);
