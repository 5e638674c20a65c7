// The market profile of one trading day built from its deals: one row per level of a price
// grid, with the volume traded there, the period letters in which the price traded and the
// opening and closing marks. The calculation is plain data in, profile out, so the view's
// worker runs it on copies and the view swaps the finished profile in.
#pragma once

#include "quotemodel/Merch.h"
#include "afxcoll.h"
#include "afxstr.h"
#include "wintypes.h"

#include <map>
#include <vector>

// One price row of the profile.
struct T_MarketProfileCell {
    T_MarketProfileCell() = default;
    T_MarketProfileCell(const T_MarketProfileCell& o) { *this = o; }
    T_MarketProfileCell& operator=(const T_MarketProfileCell& o);

    // Appends a deal and adds its volume.
    void AddTick(const CTick& tick);
    // Appends a letter unless the last one is the same letter in either case.
    void AddLetter(const CString& StrLetter);

    int m_iMark = -1;  // -1 none, 0 opening price, 1 closing price, 2 both
    float m_fPrice = 0;
    CStringArray m_aLetters;
    CArray<CTick, const CTick&> m_aTicks;
    RECT m_Rect{0, 0, 0, 0};
    CString m_StrLetters;  // each letter followed by one blank
    float m_fVolume = 0;
    int m_iFlag = 0;  // in the value area (set when painting)
};

// A key of the profile: a price text, ordered by the number it reads as a 32-bit float, so
// 9.5 < 10 < 10.25. The number is read once, when the key is made.
class CMarketProfileKey {
public:
    CMarketProfileKey() = default;
    CMarketProfileKey(const CString& StrText);  // NOLINT: keys are made from texts

    const CString& GetText() const { return m_StrText; }
    float GetValue() const { return m_fValue; }
    bool operator<(const CMarketProfileKey& o) const { return m_fValue < o.m_fValue; }

private:
    CString m_StrText;
    float m_fValue = 0;
};

typedef std::map<CMarketProfileKey, T_MarketProfileCell> CMarketProfileMap;

// What one calculation needs, copied from the view.
struct T_TickProfileInput {
    float m_fInterval = -1;      // price step of the grid; not set while not positive
    int m_iPeriod = 15;          // minutes per letter
    int m_iLotSize = 0;          // shares per lot; deals that are not whole lots are skipped
    int m_iDecimals = 4;         // price decimals of the merchandise
    bool m_bHasOpenTime = false; // the trading day's first opening time is known
    CGmtTime m_TimeFirstOpen;    // that time
    const std::vector<CString>* m_pLetters = nullptr;  // the 100 letters of the tick profile
};

// The profile and how far it has been computed. Calc() runs over a day's deals, oldest first:
// from the start when nothing was processed (or the deals no longer hold the last processed
// one), else only the deals after the last processed one.
class CTickProfile {
public:
    enum E_Result {
        ERDone = 0,        // the profile is up to date
        ERNoInterval,      // no price step yet: wait for one
        ERNothing,         // no deals, no period, or no deal after the last processed one
        ERCancelled        // the cancel flag was seen
    };

    // Told of a calculation's progress; asked between deals whether to give up.
    class IObserver {
    public:
        virtual ~IObserver() = default;
        virtual bool IsCancelled() const { return false; }
        // A calculation from the start reached deal iDone of iTotal (every 100 deals).
        virtual void Progress(int iDone, int iTotal) { (void)iDone, (void)iTotal; }
    };

    E_Result Calc(const T_TickProfileInput& in, const CTick* pTicks, int iCount, IObserver* pObserver = nullptr);

    // Forgets everything computed.
    void Clear();

    const CMarketProfileMap& GetCells() const { return m_mapCells; }
    float GetBasePrice() const { return m_fBasePrice; }
    const CTick& GetLastProcessed() const { return m_LastProcessed; }
    bool HasProcessed() const { return m_bHasProcessed; }
    const CString& GetClosingKey() const { return m_StrClosingKey; }

    // Whether a deal counts: a whole number of lots (every deal counts without a lot size).
    static bool IsWholeLotTick(const CTick& tick, int iLotSize);

private:
    T_MarketProfileCell& CellAt(float fPrice, int iDecimals, CString* pKey = nullptr);

    CMarketProfileMap m_mapCells;
    float m_fBasePrice = 0;
    CTick m_LastProcessed;
    int m_iLastProcessedIndex = -1;
    bool m_bHasProcessed = false;
    CString m_StrClosingKey;
};

// The point of control and the value area of a profile, as the view shades it: rows from the
// highest price down; the row of the largest volume (the higher one on a tie) is the point of
// control; the area grows from it by the next lower row, then the next higher one, until it
// holds the percentage of the day's volume.
struct T_ValueArea {
    int m_iPoc = -1;                 // row index from the top, -1 when none
    std::vector<int> m_aFlagged;     // rows in the area, from the top
    float m_fRatio = 0;              // the area's share of the volume (0..1)
};
T_ValueArea CalcValueArea(const std::vector<float>& aVolumesFromTop, int iPercent);

// One step of the worker: the deals to take (all of the day's when m_bReset, else the ones
// after those it has) and the settings to compute with.
struct T_TickProfileJob {
    bool m_bReset = false;
    CTickArray m_aTicks;
    T_TickProfileInput m_Input;            // m_pLetters is set by the worker
    std::vector<CString> m_aLetters;       // with a reset job
};

// A finished profile as the view shows it: the rows without their deals (those stay with the
// worker, so handing over a grown profile costs as much as its rows).
struct T_TickProfileResult {
    CMarketProfileMap m_mapCells;
    float m_fBasePrice = 0;
};

// The worker's side of the view: the day's deals it was given and the profile over them. One
// step takes a job (all deals, or the new ones), computes and fills the result to hand over.
class CTickProfileWork {
public:
    // False when there is nothing to show (no interval, no deal, cancelled).
    bool Step(T_TickProfileJob& job, T_TickProfileResult& out, CTickProfile::IObserver* pObserver);
    const CTickProfile& GetProfile() const { return m_Profile; }

private:
    CTickArray m_aTicks;
    CTickProfile m_Profile;
    std::vector<CString> m_aLetters;
};
