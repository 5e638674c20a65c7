// A bar series of one merchandise and one server kind, and the operations on bar arrays:
// lookups, merging of base bars into a view's cycle, and rights adjustment.
//
// Merged bar times. Minute cycles: the start of the bar's first trading minute (bars are
// counted in trading minutes from the first session of their trading day, so a bar may
// span a session break). Day-based cycles (N days, week, month, quarter, year): the time
// of the newest day bar in the bar. Open is the first bar's, close and open interest the
// last bar's, high/low the extremes, volume and amount the sums, the average the
// volume-weighted average.
#pragma once

#include "quotemodel/KLine.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/QuoteTypes.h"
#include "afxcoll.h"

#include <cstdint>

class CMerch;

typedef CArray<CKLine, const CKLine&> CKLineArray;

class CMerchKLineNode {
public:
    CMerchKLineNode() = default;
    CMerchKLineNode(int iMarketId, const CString& StrMerchCode, E_KLineTypeBase eType)
        : m_iMarketId(iMarketId), m_StrMerchCode(StrMerchCode), m_eKLineTypeBase(eType)
    {
    }

    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    E_KLineTypeBase m_eKLineTypeBase = EKTBDay;
    CKLineArray m_KLines;  // oldest first, one bar per time

    // Inserts or replaces bars by time, keeping the series sorted. Returns the number of
    // bars that were added or changed.
    int MergeKLines(const CKLine* pKLines, int iCount);
    int MergeKLines(const CKLineArray& aKLines) { return MergeKLines(aKLines.GetData(), int(aKLines.GetSize())); }

    // --- changes, for readers that keep a copy of the bars ------------------------------------
    // A writer that changes m_KLines says from which bar on (MergeKLines does): a reader that
    // remembers GetChangeStamp() then takes only the bars from ChangedSince(stamp) on instead of
    // comparing the whole series. Stamps are unique across nodes, so a node made anew at the
    // address of an old one is never taken for it.
    void NoteChanged(int iFrom);
    uint64_t GetChangeStamp() const { return m_uStamp; }
    // The first bar changed since the reader saw uStamp: the number of bars when nothing was
    // noted since, -1 when it is not known (a stamp not among the last few changes).
    int ChangedSince(uint64_t uStamp) const;

    // --- lookups on time-ordered bars (index or -1) -------------------------------------------
    static int QuickFindKLineByTime(const CKLine* pKLines, int iCount, const CGmtTime& Time);
    static int QuickFindKLineByTime(const CKLineArray& a, const CGmtTime& Time) { return QuickFindKLineByTime(a.GetData(), int(a.GetSize()), Time); }
    static int QuickFindKLineWithBigOrEqualReferTime(const CKLine* pKLines, int iCount, const CGmtTime& Time);
    static int QuickFindKLineWithBigOrEqualReferTime(const CKLineArray& a, const CGmtTime& Time) { return QuickFindKLineWithBigOrEqualReferTime(a.GetData(), int(a.GetSize()), Time); }
    static int QuickFindKLineWithSmallOrEqualReferTime(const CKLine* pKLines, int iCount, const CGmtTime& Time);
    static int QuickFindKLineWithSmallOrEqualReferTime(const CKLineArray& a, const CGmtTime& Time) { return QuickFindKLineWithSmallOrEqualReferTime(a.GetData(), int(a.GetSize()), Time); }
    int QuickFindKLineByTime(const CGmtTime& Time) const { return QuickFindKLineByTime(m_KLines, Time); }
    int QuickFindKLineWithBigOrEqualReferTime(const CGmtTime& Time) const { return QuickFindKLineWithBigOrEqualReferTime(m_KLines, Time); }
    int QuickFindKLineWithSmallOrEqualReferTime(const CGmtTime& Time) const { return QuickFindKLineWithSmallOrEqualReferTime(m_KLines, Time); }

    // --- merging (Dst is emptied first; bars must be time-ordered) -----------------------------
    // N-minute bars from minute-based bars (1, 5 or 60 minutes) over the merchandise's
    // sessions. FALSE without a merchandise or for N < 1.
    static bool CombinMinuteN(const CMerch* pMerch, int iMinutes, const CKLineArray& Src, CKLineArray& Dst);
    static bool CombinMinuteN(const CMerch* pMerch, int iMinutes, const CKLine* pSrc, int iCount, CKLineArray& Dst);
    // N-day bars: groups of N day bars counted from the oldest.
    static bool CombinDayN(const CKLineArray& Src, int iDays, CKLineArray& Dst);
    // Natural weeks (Monday to Sunday) of day bars.
    static bool CombinWeek(const CKLineArray& Src, CKLineArray& Dst);
    // Calendar months (N = 1), quarters (3), half years (6) or years (12) of day bars.
    static bool CombinMonthN(const CKLineArray& Src, int iMonths, CKLineArray& Dst);

    // The N-minute bar of the merchandise's sessions that contains Time: the start of its
    // first minute and the start of its last minute (its end is Last + 60 s). A time in a
    // break or after the close belongs to the bar of the minute before it. FALSE when the
    // merchandise has no trading day at Time.
    static bool GetKLineTimeByMinute(const CMerch* pMerch, const CGmtTime& Time, int iMinutes, CGmtTime& TimeBegin, CGmtTime& TimeLast);
    // The same over given session open/close pairs.
    static bool GetKLineTimeByMinute(const CArray<CGmtTime, const CGmtTime&>& aOCTimes, const CGmtTime& Time, int iMinutes,
                                     CGmtTime& TimeBegin, CGmtTime& TimeLast);

    // --- rights adjustment -------------------------------------------------------------------
    // Forward (bForward): bars before each ex-date get P' = (P - d + p*r) / (1 + b + r),
    // earliest event first. Backward: bars on or after it get P' = P * (1 + b + r) + d - p*r,
    // latest event first. Open, high, low, close and average are adjusted; with
    // bAdjustVolume the volume too (times 1 + b + r forward, divided backward), so a split
    // keeps the volume line continuous. iCount bars from the start (-1 all) are adjusted, the
    // rest are copied. Day-based and minute series alike (the bar's market-zone date is
    // compared with the ex-date). FALSE (Dst a plain copy of Src) without ex-rights events,
    // for an empty series, or when an adjusted price would not be positive.
    static bool WeightKLine(const CMerch* pMerch, const CKLineArray& Src, const CArray<CWeightData, const CWeightData&>& aWeights,
                            E_KLineTypeBase eType, bool bForward, CKLineArray& Dst, BOOL bAdjustVolume = TRUE, int iCount = -1);
    // The adjusted value of one price of a bar of date yyyymmdd.
    static float WeightPrice(float fPrice, int yyyymmdd, const CArray<CWeightData, const CWeightData&>& aWeights, bool bForward);

private:
    static constexpr int kChangeLog = 8;
    struct T_Change {
        uint64_t uStamp = 0;
        int iFrom = 0;
    };
    static uint64_t NextStamp();
    uint64_t m_uStamp = NextStamp();
    T_Change m_aChanges[kChangeLog];  // the last changes, m_iChangeCount % kChangeLog the next
    int m_iChangeCount = 0;
};
