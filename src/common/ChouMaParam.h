// The parameters of the chip-distribution (cost profile) calculation with their defaults.
// The chip-distribution view, its settings dialog and a process-wide default copy use it;
// the view saves the fields in its "ChouMaFenBu" settings document under the names below.
#pragma once

#include <vector>

struct T_ChouMaParam {
    float m_fTradeRateRatio;          // "tradeRateRatio"
    int m_iChengBenFenBuSuanFa;       // "chengBenFenBuSuanFa": the cost-distribution algorithm
    float m_fDefaultTradeRate;        // "defaultTradeRate"
    int m_iDivide;                    // "divide"
    std::vector<int> m_aCycles0;      // "cycleArray" with "id" 0, one "cycle" per entry
    std::vector<int> m_aCycles1;      // "cycleArray" with "id" 1

    // 1.0, 0, 0.003, 600, periods 0 5 10 20 30 60 100 in list 0 and a copy of it in list 1.
    T_ChouMaParam();
};

// Attribute and element names of the settings document.
namespace choumaparam {
inline constexpr const char* kDocumentName = "ChouMaFenBu";
inline constexpr const char* kTradeRateRatio = "tradeRateRatio";
inline constexpr const char* kChengBenFenBuSuanFa = "chengBenFenBuSuanFa";
inline constexpr const char* kDefaultTradeRate = "defaultTradeRate";
inline constexpr const char* kDivide = "divide";
inline constexpr const char* kCycleArray = "cycleArray";
inline constexpr const char* kCycleArrayId = "id";
inline constexpr const char* kCycle = "cycle";
} // namespace choumaparam
