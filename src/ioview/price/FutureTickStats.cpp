/*
 * Sorts futures deals into natures and sums their volume into four totals. The BuildTickStats
 * overloads narrow the input step by step, from merchandise to time window to plain array, and the
 * last one does the counting. It keeps a copy of the window, so the next call can go on after the
 * deals already counted. Each step needs the open interest of the deal before it, so deals must be
 * fed in time order.
 */
#include "ioview/price/FutureTickStats.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"

#include <algorithm>

namespace {

// Overlap search limits: the kept deals are looked for only in windows at least this long
// and only over this many overlap lengths.
constexpr int kMinKeptTicks = 20;
// An index, so the last kept deal must have at least 15 deals before it in the new window.
constexpr int kMinOverlapPos = 15;
constexpr int kMaxOverlapTries = 20;
// From this length on, a window shorter than the kept one may also be resumed.
constexpr int kLongWindow = 10000;

} // namespace

// The tests run from exact to partial: no change, then a change equal to the volume, then a
// smaller one. Open interest 1000 to 1006 on volume 10 is a long open for a buy and a short open
// for a sell. A rise above the volume stays unknown.
int CFutureTickStats::ClassifyTick(const CTick& Tick, float fPrevHold)
{
    const float d = Tick.m_fHold - fPrevHold;
    const float v = Tick.m_fVolume;
    const uint32_t eSide = Tick.m_eTradeKind;
    if (d == 0)
        return eSide == ETKBuy ? ETNLongExchange : eSide == ETKSell ? ETNShortExchange : ETNUnknown;
    if (d == v)
        return ETNBothOpen;
    if (d == -v)
        return ETNBothClose;
    if (v > d && d > 0)
        return eSide == ETKBuy ? ETNLongOpen : eSide == ETKSell ? ETNShortOpen : ETNUnknown;
    if (v > d && d < 0)
        return eSide == ETKBuy ? ETNShortClose : eSide == ETKSell ? ETNLongClose : ETNUnknown;
    return ETNUnknown;
}

// The table is indexed by E_TickNature, so both must keep the same order.
CString CFutureTickStats::GetTickNatureText(int iNature)
{
    static const struct {
        const wchar_t* key;
        const wchar_t* text;
    } kTexts[] = {
        {L"IoViewPrice_5314_0", L"多开"}, {L"IoViewPrice_5317_0", L"多平"}, {L"IoViewPrice_5320_0", L"多换"},
        {L"IoViewPrice_5323_0", L"空开"}, {L"IoViewPrice_5326_0", L"空平"}, {L"IoViewPrice_5329_0", L"空换"},
        {L"IoViewPrice_5332_0", L"双开"}, {L"IoViewPrice_5335_0", L"双平"},
    };
    if (iNature < 0 || iNature >= int(std::size(kTexts)))
        return CString();
    return CLanguage::GetInistance().TranslateText(kTexts[iNature].key, kTexts[iNature].text);
}

// Open and Close are written only when 1 is returned.
int CFutureTickStats::GetTickWindow(const CMerch* pMerch, const CAbsCenterManager* pCenter, CMsTime& Open,
                                    CMsTime& Close)
{
    if (!pMerch || !pCenter)
        return 0;
    CMarketIOCTimeInfo Info;
    if (!pMerch->m_Market.GetRecentTradingDay(pCenter->GetServerTime(), Info, pMerch, 0))
        return 0;
    Open = CMsTime(Info.m_TimeOpen);
    Close = CMsTime(Info.m_TimeClose);
    return 1;
}

void CFutureTickStats::ResetTickStats()
{
    m_strLastTickNature.Empty();
    m_iLastTickNatureColor = 7;
    m_fLongOpenVol = m_fLongCloseVol = m_fShortOpenVol = m_fShortCloseVol = 0;
    m_aTicks.RemoveAll();
}

// Each deal adds its whole volume to the totals, split over two of them. A long open with volume
// 10 and d = 6 adds (10 + 6) / 2 = 8 to the long opens and (10 - 6) / 2 = 2 to the long closes.
int CFutureTickStats::AccumulateTick(const CTick& Tick, float fPrevHold, float fPrevReferPrice)
{
    int n = ClassifyTick(Tick, fPrevHold);
    const float d = Tick.m_fHold - fPrevHold;
    const float v = Tick.m_fVolume;
    if (n == ETNUnknown) {
        // Undecided by the side: the change of open interest, then the price against the
        // day's reference, decide.
        const bool bUp = Tick.m_fPrice >= fPrevReferPrice;
        // ClassifyTick has already taken exact matches with a volume, so this is for values that
        // CompareFloat alone holds equal. A change within 0.9 is less than one contract and counts
        // as none. With d = -4 and a price at or above the reference, the deal is a short close.
        if (CompareFloat(d, v) == 0)
            n = ETNBothOpen;
        else if (CompareFloat(d, -v) == 0)
            n = ETNBothClose;
        else if (d >= -0.9f && d <= 0.9f)
            n = bUp ? ETNLongExchange : ETNShortExchange;
        else if (d > 0)
            n = bUp ? ETNLongOpen : ETNShortOpen;
        else
            n = bUp ? ETNShortClose : ETNLongClose;
    }
    switch (n) {
    case ETNLongOpen:
    case ETNLongClose:
        m_fLongOpenVol += (v + d) / 2;
        m_fLongCloseVol += (v - d) / 2;
        return 1;
    case ETNLongExchange:
        m_fLongOpenVol += v / 2;
        m_fLongCloseVol += v / 2;
        return 1;
    case ETNShortOpen:
    case ETNShortClose:
        m_fShortOpenVol += (v + d) / 2;
        m_fShortCloseVol += (v - d) / 2;
        return 1;
    case ETNShortExchange:
        m_fShortOpenVol += v / 2;
        m_fShortCloseVol += v / 2;
        return 1;
    case ETNBothOpen:
        m_fLongOpenVol += v / 2;
        m_fShortOpenVol += v / 2;
        return 1;
    case ETNBothClose:
        m_fLongCloseVol += v / 2;
        m_fShortCloseVol += v / 2;
        return 1;
    default: return 0;
    }
}

int CFutureTickStats::BuildTickStats(const CMerch* pMerch, const CAbsCenterManager* pCenter, float fPrevHold,
                                     float fPrevReferPrice)
{
    if (!pMerch)
        return 0;
    const CMerchTimeSales* pSales = pMerch->m_pMerchTimeSales;
    // Tested before the trading day, so a merchandise without deals reports 1 and not 0.
    if (!pSales || pSales->m_Ticks.IsEmpty()) {
        ResetTickStats();
        return 1;
    }
    CMsTime Open, Close;
    if (!GetTickWindow(pMerch, pCenter, Open, Close)) {
        ResetTickStats();
        return 0;
    }
    return BuildTickStats(pSales, Open, Close, fPrevHold, fPrevReferPrice);
}

int CFutureTickStats::BuildTickStats(const CMerchTimeSales* pTimeSales, const CMsTime& Open, const CMsTime& Close,
                                     float fPrevHold, float fPrevReferPrice)
{
    if (!pTimeSales || pTimeSales->m_Ticks.IsEmpty()) {
        ResetTickStats();
        return 1;
    }
    const CTickArray& aTicks = pTimeSales->m_Ticks;
    const int iFirst = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(aTicks, Open);
    const int iLast = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(aTicks, Close);
    // Both indexes are inclusive: 3 and 7 give 5 deals. An empty range shows up as first after
    // last.
    if (iFirst < 0 || iFirst > iLast || iLast >= int(aTicks.GetSize())) {
        ResetTickStats();
        return 1;
    }
    return BuildTickStats(aTicks.GetData() + iFirst, iLast - iFirst + 1, fPrevHold, fPrevReferPrice);
}

// pWindow must not point into m_aTicks, which is cleared or resized here. A resumed run keeps the
// totals made with earlier reference values, so a caller whose fPrevHold or fPrevReferPrice
// changed has to call ResetTickStats first.
int CFutureTickStats::BuildTickStats(const CTick* pWindow, int n, float fPrevHold, float fPrevReferPrice)
{
    if (!pWindow || n <= 0) {
        ResetTickStats();
        return 1;
    }
    // Where the deals counted last end in the new window: its head must repeat their tail.
    const int K = int(m_aTicks.GetSize());
    int iResume = 0;
    if (K > kMinKeptTicks && (n >= kLongWindow || n >= K)) {
        const CMsTime t = m_aTicks[K - 1].m_TimeCurrent;
        int d = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(pWindow, n, t);
        if (d >= kMinOverlapPos && d < n) {
            // Several deals can share one time; move on to the last of them, so that the tries
            // below run backwards over the whole group.
            while (d < n - 1 && !(t < pWindow[d + 1].m_TimeCurrent))
                ++d;
            const CTick* pKept = m_aTicks.GetData();
            for (int j = 0; j < std::min(kMaxOverlapTries, d + 1); ++j) {
                // k is the assumed place of the last kept deal. With 100 kept deals and two new
                // ones of the same time, d is 101; k = 101 and 100 are skipped as beyond the kept
                // deals, and k = 99 compares all 100. Counting then resumes at 100.
                const int k = d - j;
                if (k >= K)
                    continue;
                if (std::equal(pKept + K - (k + 1), pKept + K, pWindow,
                               [](const CTick& a, const CTick& b) { return a.IsSame(b); })) {
                    iResume = k + 1;
                    break;
                }
            }
        }
    }
    // The open interest before the first deal to count: the day's previous value for a fresh
    // start, else that of the last deal already counted.
    float fHold = fPrevHold;
    if (iResume == 0)
        ResetTickStats();
    else
        fHold = pWindow[iResume - 1].m_fHold;
    for (int i = iResume; i < n; ++i) {
        AccumulateTick(pWindow[i], fHold, fPrevReferPrice);
        fHold = pWindow[i].m_fHold;
    }
    // The last deal shows its plain nature (empty when undecided); its colour is its side's.
    const CTick& Last = pWindow[n - 1];
    m_strLastTickNature = GetTickNatureText(ClassifyTick(Last, n >= 2 ? pWindow[n - 2].m_fHold : fPrevHold));
    m_iLastTickNatureColor = Last.m_eTradeKind == ETKSell ? 8 : Last.m_eTradeKind == ETKBuy ? 6 : 7;
    // Kept for the overlap search of the next call.
    m_aTicks.SetSize(n);
    std::copy(pWindow, pWindow + n, m_aTicks.GetData());
    return 1;
}
