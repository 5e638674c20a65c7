// Futures deal statistics of one trading day: every deal is classified by its change of open
// interest and its active side into one of eight natures (long open, long close, long
// exchange, short open, short close, short exchange, both open, both close), and four
// running totals (long opens, long closes, short opens, short closes) are kept, with the
// nature of the last deal. The quote panel owns one per merchandise and decides when to
// reset and rebuild it; a rebuild over a window that starts with the deals counted so far
// adds only the new deals. UI thread.
#pragma once

#include "afx.h"
#include "quotemodel/KLine.h"

class CAbsCenterManager;
class CMerch;
class CMerchTimeSales;
class CMsTime;

class CFutureTickStats {
public:
    enum E_TickNature {
        ETNLongOpen = 0,      // 多开
        ETNLongClose = 1,     // 多平
        ETNLongExchange = 2,  // 多换
        ETNShortOpen = 3,     // 空开
        ETNShortClose = 4,    // 空平
        ETNShortExchange = 5, // 空换
        ETNBothOpen = 6,      // 双开
        ETNBothClose = 7,     // 双平
        ETNUnknown = 8,
    };

    // The nature of a deal from its side and its change of open interest against the
    // open interest before it; ETNUnknown when they do not decide it.
    static int ClassifyTick(const CTick& Tick, float fPrevHold);
    // The nature's text in the user's language; empty for ETNUnknown and other numbers.
    static CString GetTickNatureText(int iNature);
    // The first and last session times of the merchandise's most recent trading day at the
    // center manager's time; 0 without a merchandise, a center manager or a trading day.
    static int GetTickWindow(const CMerch* pMerch, const CAbsCenterManager* pCenter, CMsTime& Open, CMsTime& Close);

    // Totals 0, no last nature (flat colour), no deals counted.
    void ResetTickStats();
    // Classifies the deal (an undecided one by its open-interest change and its price against
    // fPrevReferPrice) and adds it to the totals. 0 only when no nature results.
    int AccumulateTick(const CTick& Tick, float fPrevHold, float fPrevReferPrice);
    // Brings the statistics up to date from the merchandise's deals of its current trading
    // day; fPrevHold and fPrevReferPrice are that day's previous open interest and reference
    // price. 1 when they changed or were reset (also for no deals), 0 when nothing could be
    // computed (no merchandise; no trading day: reset).
    int BuildTickStats(const CMerch* pMerch, const CAbsCenterManager* pCenter, float fPrevHold, float fPrevReferPrice);
    // The same over the deals of a window Open..Close of a time-and-sales record (null or
    // empty: reset, 1).
    int BuildTickStats(const CMerchTimeSales* pTimeSales, const CMsTime& Open, const CMsTime& Close, float fPrevHold,
                       float fPrevReferPrice);
    // The same over a window of deals already cut to the trading day (n >= 1).
    int BuildTickStats(const CTick* pWindow, int n, float fPrevHold, float fPrevReferPrice);

    const CArray<CTick, const CTick&>& GetTicks() const { return m_aTicks; }

    float m_fLongOpenVol = 0;
    float m_fLongCloseVol = 0;
    float m_fShortOpenVol = 0;
    float m_fShortCloseVol = 0;
    CString m_strLastTickNature;
    int m_iLastTickNatureColor = 7;  // face colour: 6 rise (active buy), 7 flat, 8 fall (active sell)

private:
    CArray<CTick, const CTick&> m_aTicks;  // the window counted last
};
