/*
 * Builds a day's price profile from its deals and finds the rows that hold a given share of the
 * volume. A worker step stores a job's deals, runs Calc() over them and copies the rows out
 * without their deals. Calc() files each counted deal under a grid level and remembers where it
 * stopped, so a later call takes only newer deals. It does not remember the settings, so a new
 * interval or lot size needs a job with m_bReset. CalcValueArea() works on row volumes alone.
 */
#include "ioview/panels/MarketProfileTicks.h"

#include "ioview/chart/MarketProfileGrid.h"

#include <cmath>

// MFC arrays cannot be assigned with =, so the members are copied one by one. A member added to
// the struct must be added here too, or copies will lack its value.
T_MarketProfileCell& T_MarketProfileCell::operator=(const T_MarketProfileCell& o)
{
    if (this == &o)
        return *this;
    m_iMark = o.m_iMark;
    m_fPrice = o.m_fPrice;
    m_aLetters.Copy(o.m_aLetters);
    m_aTicks.Copy(o.m_aTicks);
    m_Rect = o.m_Rect;
    m_StrLetters = o.m_StrLetters;
    m_fVolume = o.m_fVolume;
    m_iFlag = o.m_iFlag;
    return *this;
}

void T_MarketProfileCell::AddTick(const CTick& tick)
{
    m_aTicks.Add(tick);
    m_fVolume += tick.m_fVolume;
}

// Looking at the last letter is enough while deals come oldest first. The text is rebuilt from the
// array: B, then C, gives "B C ".
void T_MarketProfileCell::AddLetter(const CString& StrLetter)
{
    if (m_aLetters.GetSize() > 0 && m_aLetters[m_aLetters.GetSize() - 1].CompareNoCase(StrLetter) == 0)
        return;
    m_aLetters.Add(StrLetter);
    m_StrLetters.Empty();
    for (INT_PTR i = 0; i < m_aLetters.GetSize(); ++i) {
        m_StrLetters += m_aLetters[i];
        m_StrLetters += L' ';
    }
}

CMarketProfileKey::CMarketProfileKey(const CString& StrText)
    : m_StrText(StrText), m_fValue(mprofile::PriceFromString(StrText))
{
}

// The volume is cut to an integer first. With 100 shares per lot, 300 counts, while 350 leaves 50
// and does not.
bool CTickProfile::IsWholeLotTick(const CTick& tick, int iLotSize)
{
    if (iLotSize <= 0)
        return true;
    return int64_t(tick.m_fVolume) % iLotSize == 0;
}

void CTickProfile::Clear()
{
    m_mapCells.clear();
    m_fBasePrice = 0;
    m_LastProcessed = CTick();
    m_iLastProcessedIndex = -1;
    m_bHasProcessed = false;
    m_StrClosingKey.Empty();
}

// Rows are found by the price's text, so floats that differ slightly but print alike share one
// row. The reference stays valid when more rows are inserted, as std::map does not move its
// elements.
T_MarketProfileCell& CTickProfile::CellAt(float fPrice, int iDecimals, CString* pKey)
{
    CMarketProfileKey key(mprofile::PriceToString(fPrice, iDecimals));
    if (pKey)
        *pKey = key.GetText();
    auto it = m_mapCells.find(key);
    if (it == m_mapCells.end()) {
        it = m_mapCells.emplace(key, T_MarketProfileCell()).first;
        it->second.m_fPrice = key.GetValue();  // the number its text reads
    }
    return it->second;
}

CTickProfile::E_Result CTickProfile::Calc(const T_TickProfileInput& in, const CTick* pTicks, int iCount,
                                          IObserver* pObserver)
{
    const int n = iCount;
    if (n <= 0 || !pTicks)
        return ERNothing;
    if (in.m_fInterval <= 0)
        return ERNoInterval;
    if (in.m_iPeriod <= 0)
        return ERNothing;

    // Resume after the last processed deal when the deals still hold it at its place (or at
    // another place with the same time and content); otherwise start again from an empty
    // profile, so that no deal is counted twice.
    int iStart = 0;
    if (m_bHasProcessed) {
        int iFound = -1;
        if (m_iLastProcessedIndex >= 0 && m_iLastProcessedIndex < n && pTicks[m_iLastProcessedIndex] == m_LastProcessed)
            iFound = m_iLastProcessedIndex;
        if (iFound < 0) {
            // Runs on past a match, so of several equal deals the last is taken; the break relies
            // on time order. If the deal moved from place 5 to 7, work resumes at 8.
            for (int i = 0; i < n; ++i) {
                if (pTicks[i].m_TimeCurrent > m_LastProcessed.m_TimeCurrent)
                    break;
                if (pTicks[i] == m_LastProcessed)
                    iFound = i;
            }
        }
        if (iFound < 0) {
            Clear();
        } else {
            iStart = iFound + 1;
            if (iStart >= n)
                return ERNothing;
        }
    }
    if (iStart == 0)
        Clear();
    const bool bFromStart = iStart == 0;

    const float fInterval = in.m_fInterval;
    float fPrev = bFromStart ? -1.f : -2.f;  // -2: to be found from the earlier deals
    int iProgress = 0;
    m_StrClosingKey.Empty();
    for (int i = iStart; i < n; ++i) {
        if (pObserver && pObserver->IsCancelled()) {
            Clear();  // a profile half computed is no profile: the next run starts afresh
            return ERCancelled;
        }
        const CTick& tick = pTicks[i];
        if (!IsWholeLotTick(tick, in.m_iLotSize))
            continue;
        const CString StrLetter =
            in.m_pLetters ? mprofile::GetPeriodLetterTick(*in.m_pLetters, tick.m_TimeCurrent.GetTime(), in.m_TimeFirstOpen,
                                                          in.m_bHasOpenTime, in.m_iPeriod)
                          : CString();
        float c;
        if (m_mapCells.empty()) {
            // The day's first counted deal sets the base of the grid and carries the opening mark.
            m_fBasePrice = tick.m_fPrice;
            CString StrKey;
            T_MarketProfileCell& cell = CellAt(tick.m_fPrice, in.m_iDecimals, &StrKey);
            cell.m_iMark = 0;
            cell.AddTick(tick);
            cell.AddLetter(StrLetter);
            c = cell.m_fPrice;
            // The base becomes the number read back from the text, so later levels are measured
            // from the price the row carries.
            m_fBasePrice = c;
            if (i == n - 1)
                m_StrClosingKey = StrKey;
        } else {
            c = mprofile::AlignPrice(tick.m_fPrice, m_fBasePrice, fInterval);
            if (c < 0)
                continue;
            CString StrKey;
            T_MarketProfileCell& cell = CellAt(c, in.m_iDecimals, &StrKey);
            c = cell.m_fPrice;
            cell.AddTick(tick);
            cell.AddLetter(StrLetter);
            // The deal at the end of the list adds the closing mark: -1 becomes 1, and the opening
            // row's 0 becomes 2. Earlier deals undo a closing mark that a previous run left on
            // their row.
            if (i == n - 1) {
                if (cell.m_iMark == -1)
                    cell.m_iMark = 1;
                else if (cell.m_iMark == 0)
                    cell.m_iMark = 2;
                m_StrClosingKey = StrKey;
            } else {
                if (cell.m_iMark == 1)
                    cell.m_iMark = -1;
                else if (cell.m_iMark == 2)
                    cell.m_iMark = 0;
            }
            // A resumed run looks back for the nearest earlier counted deal, so the gap between
            // two runs is filled as in a run from the start. The level passes through its text to
            // equal the row's price.
            if (fPrev == -2.f) {
                fPrev = -1;
                for (int j = i - 1; j >= 0 && fPrev < 0; --j) {
                    if (!IsWholeLotTick(pTicks[j], in.m_iLotSize))
                        continue;
                    const float g = mprofile::AlignPrice(pTicks[j].m_fPrice, m_fBasePrice, fInterval);
                    if (g > 0)
                        fPrev = CMarketProfileKey(mprofile::PriceToString(g, in.m_iDecimals)).GetValue();
                }
                if (fPrev < 0)
                    fPrev = m_fBasePrice;
            }
            // The levels the price passed through between two deals traded in that period too.
            if (fPrev >= 0) {
                const float lo = fPrev < c ? fPrev : c;
                const float hi = fPrev < c ? c : fPrev;
                // Rounded, because 0.2 / 0.05 in floats may fall just under 4 and be cut to 3.
                // From 10.00 to 10.20, k = 1 to 3 visits 10.05, 10.10 and 10.15, which get the
                // letter but no volume.
                const int iSteps = int(std::lround((double(hi) - lo) / fInterval));
                for (int k = 1; k < iSteps; ++k) {
                    const float g = mprofile::AlignPrice(float(lo + k * double(fInterval)), m_fBasePrice, fInterval);
                    if (g <= lo || g >= hi)
                        continue;
                    CellAt(g, in.m_iDecimals).AddLetter(StrLetter);
                }
            }
        }
        fPrev = c;
        if (bFromStart && pObserver && i - iProgress >= 100) {
            iProgress = i;
            pObserver->Progress(i, n);
        }
    }

    // The end of the list is remembered even when that deal was skipped, so a resumed run starts
    // behind it.
    m_LastProcessed = pTicks[n - 1];
    m_iLastProcessedIndex = n - 1;
    m_bHasProcessed = true;

    // Only the row of the day's last counted deal keeps the closing mark; a day that traded
    // at one price shows both marks on its row.
    for (auto& [key, cell] : m_mapCells) {
        if (key.GetText().CompareNoCase(m_StrClosingKey) != 0 && (cell.m_iMark == 1 || cell.m_iMark == 2))
            cell.m_iMark = cell.m_iMark == 1 ? -1 : 0;
        else if (m_mapCells.size() == 1)
            cell.m_iMark = 2;
    }
    return ERDone;
}

// With volumes 10, 40, 30, 20 and 70 percent the target is 70: row 1 starts with 40, row 2 brings
// it to 70, and row 0 stays out, for a ratio of 0.7. A percentage outside 1 to 99 or no positive
// volume gives index -1 and no rows.
T_ValueArea CalcValueArea(const std::vector<float>& aVolumesFromTop, int iPercent)
{
    T_ValueArea va;
    if (iPercent <= 0 || iPercent >= 100 || aVolumesFromTop.empty())
        return va;
    float fLargest = 0;
    double fTotal = 0;
    for (size_t i = 0; i < aVolumesFromTop.size(); ++i) {
        if (aVolumesFromTop[i] > fLargest) {
            fLargest = aVolumesFromTop[i];
            va.m_iPoc = int(i);
        }
        fTotal += aVolumesFromTop[i];
    }
    if (va.m_iPoc < 0 || fTotal <= 0)
        return va;
    const int iRows = int(aVolumesFromTop.size());
    const double fTarget = iPercent * fTotal / 100;
    double fAcc = aVolumesFromTop[size_t(va.m_iPoc)];
    std::vector<bool> aIn(size_t(iRows), false);
    aIn[size_t(va.m_iPoc)] = true;
    for (int k = 1; fTarget > fAcc && k < iRows; ++k) {
        const int iBelow = va.m_iPoc + k;
        if (iBelow < iRows) {
            fAcc += aVolumesFromTop[size_t(iBelow)];
            aIn[size_t(iBelow)] = true;
        }
        const int iAbove = va.m_iPoc - k;
        if (fTarget > fAcc && iAbove >= 0) {
            fAcc += aVolumesFromTop[size_t(iAbove)];
            aIn[size_t(iAbove)] = true;
        }
    }
    for (int i = 0; i < iRows; ++i)
        if (aIn[size_t(i)])
            va.m_aFlagged.push_back(i);
    va.m_fRatio = float(fAcc / fTotal);
    return va;
}

bool CTickProfileWork::Step(T_TickProfileJob& job, T_TickProfileResult& out, CTickProfile::IObserver* pObserver)
{
    if (job.m_bReset) {
        m_aTicks = std::move(job.m_aTicks);
        // Room for the day's later deals, so that a push does not move the whole day.
        const INT_PTR n = m_aTicks.GetSize();
        // For 1000 deals this makes room for 1600; going back to 1000 keeps the memory.
        m_aTicks.SetSize(n + n / 2 + 100, 100);
        m_aTicks.SetSize(n, 100);
        m_aLetters = std::move(job.m_aLetters);
        // Otherwise Calc() could find its last deal among the new ones and keep rows made with old
        // settings.
        m_Profile.Clear();
    } else {
        m_aTicks.Append(job.m_aTicks);
    }
    T_TickProfileInput in = job.m_Input;
    in.m_pLetters = &m_aLetters;
    // After a cancelled run the profile is empty but the deals stay in m_aTicks, so the next step
    // computes them all again.
    if (m_Profile.Calc(in, m_aTicks.GetData(), int(m_aTicks.GetSize()), pObserver) != CTickProfile::ERDone)
        return false;
    // The rows without their deals: handing over a grown day costs what its rows cost.
    for (const auto& [key, cell] : m_Profile.GetCells()) {
        T_MarketProfileCell& c = out.m_mapCells.emplace_hint(out.m_mapCells.end(), key, T_MarketProfileCell())->second;
        c.m_iMark = cell.m_iMark;
        c.m_fPrice = cell.m_fPrice;
        c.m_aLetters.Copy(cell.m_aLetters);
        c.m_StrLetters = cell.m_StrLetters;
        c.m_fVolume = cell.m_fVolume;
    }
    out.m_fBasePrice = m_Profile.GetBasePrice();
    return true;
}
