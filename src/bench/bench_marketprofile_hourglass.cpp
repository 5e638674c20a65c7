// The market-profile hourglass over 90 trading days: the worker's calculation of the day
// profiles (letters per 15-minute period on a 0.01 grid, marks, points of control, the
// levels no day reached dropped) and the value area with days merged 5 by 5. Target: at
// most 0.05 s for the 90 days on one core.
#include "ioview/chart/HourGlassCalc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// 90 weekdays of 15-minute bars (16 a day, 09:30-11:30 and 13:00-15:00) around 10.00.
hourclass::T_HourGlassInput BenchHourGlassInput(int iDays)
{
    hourclass::T_HourGlassInput In;
    uint64_t s = 4242;
    auto rnd = [&] {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return double((s >> 33) & 0xFFFF) / 65535.0;
    };
    int64_t iDay = CGmtTime(2026, 8, 3, 0, 0, 0).GetTime();  // a Monday
    double fPrice = 10.0;
    float fLow = 1e9f, fHigh = 0;
    for (int d = 0; d < iDays; iDay += 86400) {
        const int iDow = CGmtTime(iDay).GetDayOfWeek();
        if (iDow == 1 || iDow == 7)
            continue;
        CKLine Day;
        Day.m_TimeCurrent = CGmtTime(iDay);
        Day.m_fPriceOpen = float(fPrice);
        Day.m_fPriceHigh = 0;
        Day.m_fPriceLow = 1e9f;
        for (int k = 0; k < 16; ++k) {
            const int iMinute = k < 8 ? 90 + k * 15 : 300 + (k - 8) * 15;
            CKLine K;
            K.m_TimeCurrent = CGmtTime(iDay + iMinute * 60);
            const double fOpen = fPrice;
            fPrice *= 1 + (rnd() - 0.5) * 0.01;
            K.m_fPriceOpen = float(fOpen);
            K.m_fPriceClose = float(fPrice);
            K.m_fPriceHigh = float(std::max(fOpen, fPrice) * (1 + rnd() * 0.003));
            K.m_fPriceLow = float(std::min(fOpen, fPrice) * (1 - rnd() * 0.003));
            K.m_fVolume = 1e5f;
            In.m_aPeriodKLines.Add(K);
            Day.m_fPriceHigh = std::max(Day.m_fPriceHigh, K.m_fPriceHigh);
            Day.m_fPriceLow = std::min(Day.m_fPriceLow, K.m_fPriceLow);
        }
        Day.m_fPriceClose = float(fPrice);
        Day.m_fVolume = 1.6e6f;
        In.m_aDayKLines.Add(Day);
        fLow = std::min(fLow, Day.m_fPriceLow);
        fHigh = std::max(fHigh, Day.m_fPriceHigh);
        ++d;
    }
    In.m_aAllDayKLines.Copy(In.m_aDayKLines);
    In.m_fInterval = 0.01f;
    In.m_fBase = fLow;
    In.m_iPeriod = 15;
    In.m_iLetterTimeOffset = 15 * 60;
    hourclass::BuildPriceLevels(fLow, fHigh, In.m_fInterval, 2, In.m_aPriceLevels);
    return In;
}

void BM_HourGlass90Days(benchmark::State& state)
{
    const hourclass::T_HourGlassInput In = BenchHourGlassInput(90);
    std::vector<CString> aLetters;
    mprofile::InitPeriodLetters(aLetters, true);
    size_t nDays = 0;
    for (auto _ : state) {
        hourclass::T_HourGlassResult Out;
        if (!hourclass::CalcProfiles(In, aLetters, Out, nullptr)) {
            state.SkipWithError("no profile");
            return;
        }
        nDays = Out.m_mapDays.size();
        benchmark::DoNotOptimize(Out.m_aPriceLevels.data());
    }
    state.counters["days"] = double(nDays);
    state.counters["levels"] = double(In.m_aPriceLevels.size());
}
BENCHMARK(BM_HourGlass90Days)->Unit(benchmark::kMillisecond);

// Value area at 70 % and the 90 days merged 5 by 5: what a settings change costs the UI thread.
void BM_HourGlassValueAreaAndGroups(benchmark::State& state)
{
    const hourclass::T_HourGlassInput In = BenchHourGlassInput(90);
    std::vector<CString> aLetters;
    mprofile::InitPeriodLetters(aLetters, true);
    hourclass::T_HourGlassResult Out;
    hourclass::CalcProfiles(In, aLetters, Out, nullptr);
    for (auto _ : state) {
        std::vector<hourclass::T_DayGroup> aGroups;
        hourclass::BuildDayGroups(Out.m_mapDays, Out.m_aDayKLines, 5, aGroups);
        hourclass::CalcValueArea(Out.m_mapDays, aGroups, 5, 70, 2, true);
        benchmark::DoNotOptimize(aGroups.data());
    }
}
BENCHMARK(BM_HourGlassValueAreaAndGroups)->Unit(benchmark::kMillisecond);

}  // namespace
