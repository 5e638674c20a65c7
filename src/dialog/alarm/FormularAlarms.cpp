/*
 * Keeps a list of formula alarms, each tying a block of merchandise to a period and a set of
 * formulas, and fires when all formulas of one hold on a newly closed bar. A new price enters
 * through CheckFormularAndLineAlarms, which checks the drawn lines, asks for history that is
 * lacking and then judges the bars period by period; CheckFormularDayCloses does the same for day
 * bars by the clock. A mark for each merchandise and period makes a closed bar count once. Edits
 * to the list reset these marks, so an alarm never fires on a bar that closed before it was set.
 */
#include "dialog/alarm/FormularAlarms.h"
#include "line5/Line5Program.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockManager.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/XmlHelper.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/DrawAlarmManager.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <tinyxml.h>

// The drawn-line store keeps a plain pointer to this object from here on, so the destructor has to
// sign off.
CFormularAlarms::CFormularAlarms()
{
    CDrawAlarmManager::Instance()->AddNotify(this);
}

CFormularAlarms::~CFormularAlarms()
{
    CDrawAlarmManager::Instance()->DelNotify(this);
}

// A block manager set in m_pBlocks takes precedence over the user's own one. Callers test the
// result for null.
CBlockManager* CFormularAlarms::GetBlockManager() const
{
    return m_pBlocks ? m_pBlocks : CUserBlockManager::Instance();
}

// An alarm has no id: it is named by its block (exact), its formula names (upper and lower case
// alike) and its position among the alarms equal in both. Adding or removing an equal alarm before
// it shifts that position.
std::vector<CFormularAlarms::Entry>::iterator CFormularAlarms::FindEntry(const CString& StrBlock, const CString& StrNames,
                                                                       int iIndex)
{
    if (iIndex < 0)
        return m_aEntries.end();
    return std::find_if(m_aEntries.begin(), m_aEntries.end(), [&](const Entry& e) {
        // The countdown stands last in the && chain, so only alarms equal in block and names use
        // it up. With index 1, the first equal alarm compares 1 with 0 and leaves 0, others are
        // passed over, and the second equal alarm is found.
        return e.m_StrBlock == StrBlock && e.m_Cdts.GetFormulaNames(L"&").CompareNoCase(StrNames) == 0 && iIndex-- == 0;
    });
}

std::vector<CFormularAlarms::Entry>::const_iterator CFormularAlarms::FindEntry(const CString& StrBlock,
                                                                             const CString& StrNames, int iIndex) const
{
    // The cast only saves a second copy of the search; the other overload changes nothing in the
    // list.
    return const_cast<CFormularAlarms*>(this)->FindEntry(StrBlock, StrNames, iIndex);
}

void CFormularAlarms::GetFormularAlarmsByName(NamedAlarmList& aOut) const
{
    aOut.clear();
    for (const Entry& e : m_aEntries)
        aOut.emplace_back(e.m_StrBlock, e.m_Cdts);
}

bool CFormularAlarms::HasFormularAlarmsOf(const CString& StrBlockName) const
{
    return std::any_of(m_aEntries.begin(), m_aEntries.end(), [&](const Entry& e) { return e.m_StrBlock == StrBlockName; });
}

// Returns 1 when the alarm is found; otherwise 0, with Out left as it was.
int CFormularAlarms::GetFormularCdts(const T_Block* pBlock, const CString& StrNames, int iIndex, T_AlarmFormularCdts& Out) const
{
    if (!pBlock)
        return 0;
    auto it = FindEntry(pBlock->m_StrName, StrNames, iIndex);
    if (it == m_aEntries.end())
        return 0;
    Out = it->m_Cdts;
    return 1;
}

// StrNames are the names before the edit; the new set may have other names, so the caller must
// look the alarm up by those afterwards.
void CFormularAlarms::ModifyFormularAlarms(const T_Block* pBlock, const CString& StrNames, const T_AlarmFormularCdts& Cdts,
                                           int iIndex)
{
    if (!pBlock)
        return;
    auto it = FindEntry(pBlock->m_StrName, StrNames, iIndex);
    if (it == m_aEntries.end())
        return;
    // An alarm edited down to no formula is removed, because an alarm with an empty set has
    // nothing to test.
    if (Cdts.m_aFormulas.empty())
        m_aEntries.erase(it);
    else
        it->m_Cdts = Cdts;
    Changed(pBlock->m_StrName);
}

void CFormularAlarms::DelFormularAlarms(const CString& StrBlockName, const CString& StrNames, int iIndex)
{
    auto it = FindEntry(StrBlockName, StrNames, iIndex);
    if (it == m_aEntries.end())
        return;
    m_aEntries.erase(it);
    Changed(StrBlockName);
}

int CFormularAlarms::DelInvalidFormularAlarms()
{
    CBlockManager* pBlocks = GetBlockManager();
    // Without a block manager no block can be looked up and each alarm would seem orphaned, so
    // nothing is removed.
    if (!pBlocks)
        return 0;
    const size_t before = m_aEntries.size();
    m_aEntries.erase(std::remove_if(m_aEntries.begin(), m_aEntries.end(),
                                    [&](const Entry& e) { return pBlocks->GetBlock(e.m_StrBlock) == nullptr; }),
                     m_aEntries.end());
    const int iRemoved = int(before - m_aEntries.size());
    // The marks are reset only when something went; a needless reset would make the next closed
    // bar a mere first look. The name is empty because several blocks may be concerned.
    if (iRemoved > 0)
        Changed(CString());
    return iRemoved;
}

void CFormularAlarms::Changed(const CString& StrBlock)
{
    // A changed alarm starts over: its next bar close is the first it sees.
    (void)StrBlock;
    // Marks belong to merchandise and period, not to a block, so an edit restarts all alarms and
    // not just those of the block named. m_setBarsAsked stays: a series already asked for needs no
    // second request.
    m_mapClosedMark.clear();
    m_mapDayCloseDone.clear();
    OnFormularAlarmsChanged();
}

void CFormularAlarms::GetFormularMap(FormularAlarmMap& mapOut) const
{
    mapOut.clear();
    CBlockManager* pBlocks = GetBlockManager();
    if (!pBlocks)
        return;
    // Alarms whose block no longer exists are left out of the map but stay in the list.
    for (const Entry& e : m_aEntries)
        if (T_Block* pBlock = pBlocks->GetBlock(e.m_StrBlock))
            mapOut.emplace(pBlock, e.m_Cdts);
}

int CFormularAlarms::GetFormularCdts(const T_Block* pBlock, const CString& StrNames, T_AlarmFormularCdts& Out) const
{
    if (!pBlock)
        return 0;
    auto it = FindEntry(pBlock->m_StrName, StrNames);
    if (it == m_aEntries.end())
        return 0;
    Out = it->m_Cdts;
    return 1;
}

void CFormularAlarms::AddFormularAlarms(const CString& StrBlockName, const T_AlarmFormularCdts& Cdts)
{
    if (StrBlockName.IsEmpty() || Cdts.m_aFormulas.empty())
        return;
    // krvnmain keeps every alarm (one block may carry the same formulas more than once).
    auto it = IsLine5Program() ? m_aEntries.end() : FindEntry(StrBlockName, Cdts.GetFormulaNames(L"&"));
    // An alarm with the same block and names is replaced in place and keeps its position, so
    // adding it again brings changed parameters or another period instead of a second alarm.
    if (it != m_aEntries.end())
        it->m_Cdts = Cdts;
    else
        m_aEntries.push_back(Entry{StrBlockName, Cdts});
    Changed(StrBlockName);
}

void CFormularAlarms::ModifyFormularAlarms(const T_Block* pBlock, const CString& StrNames, const T_AlarmFormularCdts& Cdts)
{
    ModifyFormularAlarms(pBlock, StrNames, Cdts, 0);  // the first alarm of the block and names
}

void CFormularAlarms::DelFormularAlarms(const CString& StrBlockName, const CString& StrNames)
{
    DelFormularAlarms(StrBlockName, StrNames, 0);
}

// Clears the marks itself and reports the change even when the list was empty already.
void CFormularAlarms::DelAllFormularAlarms()
{
    m_aEntries.clear();
    m_mapClosedMark.clear();
    m_mapDayCloseDone.clear();
    OnFormularAlarmsChanged();
}

int CFormularAlarms::CanAddFormularAlarms(const std::vector<T_Block*>& aPending, const T_Block* pBlock) const
{
    if (!pBlock)
        return 0;
    // The limit counts different blocks, not alarms. The set merges stored and pending ones by
    // name, so a block in both counts once.
    std::set<CString> setBlocks;
    for (const Entry& e : m_aEntries)
        setBlocks.insert(e.m_StrBlock);
    for (const T_Block* p : aPending)
        if (p)
            setBlocks.insert(p->m_StrName);
    // A block already counted takes no further place, so it may get another alarm even at the
    // limit.
    if (setBlocks.count(pBlock->m_StrName))
        return 1;
    return int(setBlocks.size()) < kMaxFormularBlocks ? 1 : 0;
}

// Answers 1 when switching the formula on or off is not allowed: on null input, when the set would
// become empty or too large, or when the block already has an alarm with the resulting names. The
// toggle is tried on a copy, so the caller's set stays as it is.
int CFormularAlarms::BeFormularCdtExsit(const T_Block* pBlock, const T_AlarmFormularCdts& Cdts,
                                        const CFormularContent* pFormula) const
{
    if (!pBlock || !pFormula)
        return 1;
    T_AlarmFormularCdts After(Cdts);
    After.ToggleFormula(pFormula);
    if (After.m_aFormulas.empty() || int(After.m_aFormulas.size()) > kMaxFormulasPerAlarm)
        return 1;
    const CString StrBefore = Cdts.GetFormulaNames(L"&");
    const CString StrAfter = After.GetFormulaNames(L"&");
    for (const Entry& e : m_aEntries) {
        if (e.m_StrBlock != pBlock->m_StrName)
            continue;
        const CString StrNames = e.m_Cdts.GetFormulaNames(L"&");
        // Alarms with the names from before the toggle are passed over, since one of them is the
        // alarm being edited. Editing X and switching Y on gives 1 only if the block has another
        // alarm made of X and Y.
        if (StrNames.CompareNoCase(StrBefore) != 0 && StrNames.CompareNoCase(StrAfter) == 0)
            return 1;
    }
    return 0;
}

// ---- bar closes ----------------------------------------------------------------------------

bool CFormularAlarms::MerchBars(CMerch* pMerch, int iPeriod, CKLineArray& aOut)
{
    // Emptied first, so the early returns below do not leave the caller with bars of an earlier
    // call.
    aOut.RemoveAll();
    if (!pMerch)
        return false;
    if (iPeriod == EAPDay) {
        const CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(EKTBDay);
        if (!pNode)
            return false;
        aOut.Copy(pNode->m_KLines);
        return aOut.GetSize() > 0;
    }
    // Minutes per bar by period code; the 0 stands in the day's place, and the day has been dealt
    // with above.
    static const int kMinutes[] = {1, 0, 5, 15, 30, 60};
    if (iPeriod < 0 || iPeriod > EAP60Min)
        return false;
    const CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(EKTBMinute);
    if (!pNode || pNode->m_KLines.GetSize() == 0)
        return false;
    if (kMinutes[iPeriod] == 1) {
        aOut.Copy(pNode->m_KLines);
        return true;
    }
    // Periods over one minute have no series of their own here: they are combined from the
    // one-minute bars on each call.
    return CMerchKLineNode::CombinMinuteN(pMerch, kMinutes[iPeriod], pNode->m_KLines, aOut) && aOut.GetSize() > 0;
}

// Runs the formula over the first iCount bars and judges the last point of its first output line.
// The caller passes the number of closed bars, so that point belongs to the last closed bar and
// not to one still moving.
bool CFormularAlarms::FormulaHolds(CMerch* pMerch, const CFormularContent& Formula, const CKLine* pBars, int iCount,
                                   int iPeriod)
{
    if (!pBars || iCount <= 0)
        return false;
    // Must stay in the order of the period codes, as kMinutes does; a code out of range is
    // calculated as day.
    static const int kIntervals[] = {ENTIMinute, ENTIDay, ENTIMinute5, ENTIMinute15, ENTIMinute30, ENTIMinute60};
    MerchExtraInfo Extra;
    Extra.pMerch = pMerch;
    Extra.eTimeInterval = iPeriod >= 0 && iPeriod <= EAP60Min ? kIntervals[iPeriod] : ENTIDay;
    Extra.iShowCount = iCount;
    // The result array belongs to the caller, and the unique_ptr frees it on each way out.
    std::unique_ptr<T_IndexOutArray> pOut(formula_index(&Formula, pBars, iCount, &Extra));
    if (!pOut || pOut->iIndexNum <= 0)
        return false;
    const T_IndexOut& Line = pOut->index[0];
    if (Line.iPointNum <= 0 || !Line.pPoint)
        return false;
    const float f = Line.pPoint[Line.iPointNum - 1];
    // Any valid value other than 0 means "holds", a negative one too. Points 0, 0, 1 hold; 0, 1, 0
    // do not, as only the last counts.
    return IsIndexValueValid(f) && f != 0;
}

CString CFormularAlarms::PeriodText(int iPeriod)
{
    switch (iPeriod) {
    case EAP1Min: return L"1分钟";
    case EAPDay: return L"日线";
    case EAP5Min: return L"5分钟";
    case EAP15Min: return L"15分钟";
    case EAP30Min: return L"30分钟";
    case EAP60Min: return L"1小时";
    default: return CString();
    }
}

// Block A with the names X&Y on the 5-minute period gives "A: X&Y (5分钟)"; an unknown period leaves
// the brackets empty.
CString CFormularAlarms::HitText(const CString& StrBlock, const CString& StrNames, int iPeriod)
{
    CString Str;
    Str.Format(L"%s: %s (%s)", StrBlock.GetString(), StrNames.GetString(), PeriodText(iPeriod).GetString());
    return Str;
}

void CFormularAlarms::GetWatchedMerchs(std::vector<CMerch*>& aOut) const
{
    aOut.clear();
    CBlockManager* pBlocks = GetBlockManager();
    if (!pBlocks)
        return;
    // The set only filters repeats while the vector keeps the order: blocks with a, b and b, c
    // give a, b, c. The order of a pointer set would depend on addresses.
    std::set<CMerch*> setSeen;
    for (const Entry& e : m_aEntries) {
        if (!e.m_Cdts.m_iEnable)
            continue;
        const T_Block* pBlock = pBlocks->GetBlock(e.m_StrBlock);
        if (!pBlock)
            continue;
        for (int i = 0; i < int(pBlock->m_aMerchs.GetSize()); ++i)
            if (CMerch* p = pBlock->m_aMerchs[i]; p && setSeen.insert(p).second)
                aOut.push_back(p);
    }
}

int CFormularAlarms::CheckFormularBars(CMerch* pMerch, int64_t tNow)
{
    if (!pMerch)
        return 0;
    // Each period is looked at once, however many alarms use it. The mark is shared by all of
    // them, so a second look at the same period would find no new bar. Whether the merchandise is
    // in an alarm's block is tested later.
    std::set<int> setPeriods;
    for (const Entry& e : m_aEntries)
        if (e.m_Cdts.m_iEnable)
            setPeriods.insert(e.m_Cdts.m_iPeriod);
    int n = 0;
    for (int iPeriod : setPeriods)
        n += CheckPeriodBars(pMerch, iPeriod, tNow);
    return n;
}

int CFormularAlarms::CheckPeriodBars(CMerch* pMerch, int iPeriod, int64_t tNow)
{
    CKLineArray aBars;
    // A bar source set in m_fnBars replaces the merchandise's own series completely, with no
    // falling back when it fails.
    const bool bGot = m_fnBars ? m_fnBars(pMerch, iPeriod, aBars) : MerchBars(pMerch, iPeriod, aBars);
    if (!bGot || aBars.GetSize() == 0)
        return 0;
    // The last bar counts as still forming and is left out until a newer one follows it. Only a
    // day bar can be taken as closed by the clock, because the next day bar may not come until the
    // next session.
    const bool bForming = !(iPeriod == EAPDay && DayBarClosed(pMerch, aBars[aBars.GetSize() - 1], tNow));
    return CheckFormularBars(pMerch, iPeriod, aBars, bForming);
}

bool CFormularAlarms::DayBarClosed(CMerch* pMerch, const CKLine& Bar, int64_t tNow)
{
    if (!pMerch || tNow <= 0)
        return false;
    CMarketIOCTimeInfo Info;
    if (!pMerch->m_Market.GetRecentTradingDay(CGmtTime(tNow), Info, pMerch, 0) || !Info.BeValid())
        return false;
    // Before the close of the recent trading day its bar can still change.
    if (tNow < Info.m_TimeClose.GetTime())
        return false;
    // The bar's date in the market's zone against the trading date.
    const int64_t tZone = int64_t(pMerch->m_Market.m_MarketInfo.m_iTimeZone) * 60;
    // The zone is kept in minutes, so it is scaled to seconds before dividing into days. With a
    // zone of 480 a bar stamped 57600 becomes 86400 and falls on day 1, while plain UTC would say
    // day 0. Comparing the days keeps the last bar of an earlier date from passing as the bar of
    // this trading day.
    const int64_t iBarDay = (Bar.m_TimeCurrent.GetTime() + tZone) / 86400;
    return iBarDay == Info.m_TimeTradingDay.GetTime() / 86400;
}

int CFormularAlarms::CheckFormularDayCloses(int64_t tNow)
{
    if (tNow <= 0)
        return 0;
    // Looking for an enabled day alarm first saves gathering all merchandise when there is none.
    bool bDay = false;
    for (const Entry& e : m_aEntries)
        bDay = bDay || (e.m_Cdts.m_iEnable && e.m_Cdts.m_iPeriod == EAPDay);
    if (!bDay)
        return 0;
    std::vector<CMerch*> aMerchs;
    GetWatchedMerchs(aMerchs);
    int n = 0;
    for (CMerch* pMerch : aMerchs) {
        CMarketIOCTimeInfo Info;
        if (!pMerch->m_Market.GetRecentTradingDay(CGmtTime(tNow), Info, pMerch, 0) || !Info.BeValid() ||
            tNow < Info.m_TimeClose.GetTime())
            continue;
        const int64_t tDay = Info.m_TimeTradingDay.GetTime();
        auto it = m_mapDayCloseDone.find(pMerch);
        // The trading date is the mark: further calls after the same close skip the merchandise,
        // and the next trading day has another date and is looked at again.
        if (it != m_mapDayCloseDone.end() && it->second == tDay)
            continue;
        m_mapDayCloseDone[pMerch] = tDay;
        n += CheckPeriodBars(pMerch, EAPDay, tNow);
    }
    return n;
}

int CFormularAlarms::CheckFormularBars(CMerch* pMerch, int iPeriod, const CKLineArray& aBars, bool bLastForming)
{
    // With 20 bars and the last one forming, 19 are closed and the newest closed bar has index 18.
    const int iClosed = int(aBars.GetSize()) - (bLastForming ? 1 : 0);
    if (!pMerch || iClosed <= 0)
        return 0;
    const int64_t tClosed = aBars[iClosed - 1].m_TimeCurrent.GetTime();
    // emplace leaves an existing mark alone and says whether it was new. A first look at time 300
    // only sets the mark; another at 300 finds nothing new; one at 600 goes on. Bars that closed
    // before the alarm was watched therefore never fire.
    auto [itMark, bFirst] = m_mapClosedMark.emplace(std::make_pair(pMerch, iPeriod), tClosed);
    if (bFirst || tClosed <= itMark->second) {
        return 0;  // seen before (or the first look): nothing closed since
    }
    // Moved on before judging, as the mark serves all alarms of this merchandise and period: they
    // are all judged in this one pass. When several bars have closed since the last look, only the
    // newest is judged.
    itMark->second = tClosed;
    CBlockManager* pBlocks = GetBlockManager();
    if (!pBlocks)
        return 0;
    // Listeners may change the alarms: fire from a copy of what holds now.
    std::vector<std::pair<CString, CString>> aHits;
    for (const Entry& e : m_aEntries) {
        // The empty set has to be excluded here, since bAll would stay true with no formula to
        // contradict it.
        if (!e.m_Cdts.m_iEnable || e.m_Cdts.m_iPeriod != iPeriod || e.m_Cdts.m_aFormulas.empty())
            continue;
        const T_Block* pBlock = pBlocks->GetBlock(e.m_StrBlock);
        if (!pBlock || pBlock->FindMerch(pMerch) < 0)
            continue;
        bool bAll = true;
        // Formulas are joined by "and": the first that fails ends the calculation for this alarm,
        // and a null formula counts as failing.
        for (const CFormularContent* p : e.m_Cdts.m_aFormulas)
            if (!p || !FormulaHolds(pMerch, *p, aBars.GetData(), iClosed, iPeriod)) {
                bAll = false;
                break;
            }
        if (bAll)
            aHits.emplace_back(e.m_StrBlock, e.m_Cdts.GetFormulaNames(L"&"));
    }
    for (const auto& [StrBlock, StrNames] : aHits)
        FireFormularAlarm(pMerch, HitText(StrBlock, StrNames, iPeriod), iPeriod);
    // Counts the alarms whose formulas held; whether each was also announced depends on the alarm
    // switch read in FireFormularAlarm.
    return int(aHits.size());
}

void CFormularAlarms::FireFormularAlarm(CMerch* pMerch, const CString& StrText, int iPeriod)
{
    // Announcing is the alarm centre's work, so this object must be part of a CAlarmCenterNew;
    // otherwise, or with its alarm flag off, the hit is dropped.
    auto* pCentre = dynamic_cast<CAlarmCenterNew*>(this);
    if (pCentre && pCentre->GetAlarmFlag())
        pCentre->FireMerchAlarm(pMerch, StrText, iPeriod);
}

void CFormularAlarms::CheckFormularAndLineAlarms(CMerch* pMerch, CAbsCenterManager* pCenter)
{
    const CRealtimePrice* pPrice = pMerch ? pMerch->m_pRealtimePrice : nullptr;
    if (!pPrice)
        return;
    // The time comes from the price record and not from the computer's clock, so lines are
    // measured at the bar the price belongs to.
    const int64_t tNow = pPrice->m_TimeCurrent.GetTime().GetTime();
    // A price or time of 0 means there is none yet; taken as a price, it would put each line's
    // side at "below".
    if (pPrice->m_fPriceNew > 0 && tNow > 0)
        CheckDrawAlarmLines(pMerch, tNow, pPrice->m_fPriceNew);
    std::set<int> setPeriods;
    CBlockManager* pBlocks = GetBlockManager();
    for (const Entry& e : m_aEntries) {
        const T_Block* pBlock = e.m_Cdts.m_iEnable && pBlocks ? pBlocks->GetBlock(e.m_StrBlock) : nullptr;
        // Only periods of enabled alarms whose block holds this merchandise count, so no history
        // is requested for others.
        if (pBlock && pBlock->FindMerch(pMerch) >= 0)
            setPeriods.insert(e.m_Cdts.m_iPeriod);
    }
    if (setPeriods.empty())
        return;
    for (int iPeriod : setPeriods) {
        const E_KLineTypeBase eBase = iPeriod == EAPDay ? EKTBDay : EKTBMinute;
        if (m_fnBars || pMerch->FindMerchKLineNode(eBase) || !pCenter)
            continue;
        // Remembered by base series, not by period: alarms on 5 and 15 minutes share one minute
        // request. The test stands after the others, so a pair is marked only when a request
        // really follows.
        if (!m_setBarsAsked.insert(std::make_pair(pMerch, int(eBase))).second)
            continue;
        // The formulas need history: the series is asked for once and kept current.
        CMmiReqMerchKLine Req;
        Req.m_iMarketId = pMerch->GetMarketId();
        Req.m_StrMerchCode = pMerch->GetCode();
        Req.m_eKLineTypeBase = eBase;
        Req.m_eReqTimeType = ERTYFrontCount;
        Req.m_TimeSpecify = pCenter->GetServerTime();
        // Counted in base bars: 480 one-minute bars combine to about 96 bars of five minutes.
        Req.m_iFrontCount = eBase == EKTBDay ? 250 : 480;
        Req.m_byteKeepUpdate = 1;
        pCenter->RequestData(Req, -1, 0);
    }
    // While the series is not there, CheckPeriodBars gets no bars and returns 0 without setting a
    // mark.
    CheckFormularBars(pMerch, tNow);
}

// Lists the merchandise whose prices these alarms depend on: first that of the watched blocks,
// then that with drawn lines. Without a merchandise manager the second part is left out.
void CFormularAlarms::GetFormularAttendMerchs(std::vector<CMerch*>& aOut, CAbsCenterManager* pCenter) const
{
    GetWatchedMerchs(aOut);
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    if (!pMerchs)
        return;
    // Starts with the block merchandise, so one that also has drawn lines is not listed twice.
    std::set<CMerch*> setSeen(aOut.begin(), aOut.end());
    std::vector<T_DrawAlarmCondition> aConds;
    CDrawAlarmManager::Instance()->GetDrawAlarmConditions(aConds);
    for (const T_DrawAlarmCondition& c : aConds)
        if (CMerch* p = pMerchs->FindMerch(c.m_StrCode, c.m_iMarketId); p && setSeen.insert(p).second)
            aOut.push_back(p);
}

int CFormularAlarms::CheckDrawAlarmLines(CMerch* pMerch, int64_t tNow, float fPrice)
{
    if (!pMerch || fPrice <= 0)
        return 0;
    std::vector<T_DrawAlarmHit> aHits;
    CDrawAlarmManager::Instance()->CheckPrice(pMerch->GetMarketId(), pMerch->GetCode(), tNow, fPrice, aHits);
    // Fired only after CheckPrice has finished, so a handler may change the line store without
    // disturbing its loop. The sides are already updated by then: a crossing that happens while
    // alarms are off is not announced later.
    for (const T_DrawAlarmHit& Hit : aHits)
        FireFormularAlarm(pMerch, Hit.m_StrText, Hit.m_Curve.m_Condition.m_iPeriod);
    return int(aHits.size());
}

// ---- the store ----------------------------------------------------------------------------

void CFormularAlarms::FormularAlarmsToXml(TiXmlElement& Root) const
{
    for (const Entry& e : m_aEntries) {
        TiXmlElement El("FormularAlarm");
        SetXmlAttrW(&El, "block", e.m_StrBlock.GetString());
        El.SetAttribute("enable", e.m_Cdts.m_iEnable);
        El.SetAttribute("flag", e.m_Cdts.m_iFlag);
        El.SetAttribute("period", e.m_Cdts.m_iPeriod);
        for (const CFormularContent* p : e.m_Cdts.m_aFormulas) {
            TiXmlElement F("Formula");
            SetXmlAttrW(&F, "name", p->name.GetString());
            F.SetAttribute("params", p->numPara);
            // Writes the values set for this alarm, named p0, p1 and so on; the reader builds the
            // same names.
            for (int i = 0; i < p->numPara && i < kFormulaMaxParams; ++i) {
                char szName[16];
                std::snprintf(szName, sizeof szName, "p%d", i);
                SetXmlAttrFloat(&F, szName, double(p->defaultValTemp[i]));
            }
            // InsertEndChild copies the element, so the formula must be complete here, and
            // likewise the alarm before it goes into the root.
            El.InsertEndChild(F);
        }
        Root.InsertEndChild(El);
    }
}

void CFormularAlarms::FormularAlarmFromXml(const TiXmlElement& e)
{
    Entry Ent;
    Ent.m_StrBlock = GetXmlAttrW(&e, "block").c_str();
    Ent.m_Cdts.m_iEnable = GetXmlAttrInt(&e, "enable");
    Ent.m_Cdts.m_iFlag = GetXmlAttrInt(&e, "flag");
    Ent.m_Cdts.m_iPeriod = GetXmlAttrInt(&e, "period", EAP5Min);
    // A period outside the known codes would index past the period tables, so it falls back to
    // five minutes, as a missing one does.
    if (Ent.m_Cdts.m_iPeriod < EAP1Min || Ent.m_Cdts.m_iPeriod > EAP60Min)
        Ent.m_Cdts.m_iPeriod = EAP5Min;
    CFormulaLib* pLib = CFormulaLib::instance();
    for (const TiXmlElement* f = e.FirstChildElement("Formula"); f; f = f->NextSiblingElement("Formula")) {
        const CFormularContent* pLibFormula = pLib ? pLib->GetFomular(CString(GetXmlAttrW(f, "name").c_str())) : nullptr;
        if (!pLibFormula || Ent.m_Cdts.HasFormula(pLibFormula))
            continue;  // a formula gone from the library is dropped
        // The alarm gets its own clone, so its parameters do not change the library's formula.
        CFormularContent* pCopy = pLibFormula->Clone();
        // The smaller count rules when the library's formula has changed since: with 3 values
        // stored and 2 parameters now, two are read; with 2 stored and 3 now, the third keeps the
        // clone's value.
        const int n = std::min(GetXmlAttrInt(f, "params"), pCopy->numPara);
        for (int i = 0; i < n; ++i) {
            char szName[16];
            std::snprintf(szName, sizeof szName, "p%d", i);
            const char* psz = f->Attribute(szName);
            if (!psz)
                continue;
            float v = std::strtof(psz, nullptr);
            // Limits apply only where max is above min. With limits 1 and 100 a stored 250 becomes
            // 100 and a stored 0 becomes 1.
            if (pCopy->max[i] > pCopy->min[i])  // a value edited out of range is held at the limit
                v = std::min(pCopy->max[i], std::max(pCopy->min[i], v));
            pCopy->defaultValTemp[i] = v;
        }
        Ent.m_Cdts.m_aFormulas.insert(pCopy);
    }
    // An alarm without a block name, or with all its formulas gone from the library, is left out
    // as a whole.
    if (!Ent.m_StrBlock.IsEmpty() && !Ent.m_Cdts.m_aFormulas.empty() &&
        FindEntry(Ent.m_StrBlock, Ent.m_Cdts.GetFormulaNames(L"&")) == m_aEntries.end())
        m_aEntries.push_back(std::move(Ent));
}
