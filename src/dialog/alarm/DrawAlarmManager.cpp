/*
 * Keeps alarm lines grouped by condition in an ordered map, writes them to an XML file and finds
 * out when a price crosses one. Each edit follows one path: change the map, save the file, then
 * tell the listeners, so a listener already sees the finished store. A second map remembers on
 * which side of each line the price last stood; CheckPrice compares against it and updates it. An
 * entry in the curve map holds at least one line, which lets the list of conditions be read
 * straight from the keys.
 */
#include "dialog/alarm/DrawAlarmManager.h"

#include "commonlib/XmlHelper.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

bool T_DrawAlarmCondition::operator==(const T_DrawAlarmCondition& o) const
{
    return m_iMarketId == o.m_iMarketId && m_StrCode == o.m_StrCode && m_iType == o.m_iType &&
           m_iPeriod == o.m_iPeriod && m_iNumber == o.m_iNumber;
}

// Orders the keys of both maps, so it must look at the same five fields as operator==; a field
// left out here would merge two alarms under one key.
bool T_DrawAlarmCondition::operator<(const T_DrawAlarmCondition& o) const
{
    if (m_iMarketId != o.m_iMarketId)
        return m_iMarketId < o.m_iMarketId;
    // Compare gives a three-way result, so one call settles both "differs" and "smaller"; equal
    // codes fall through to the three numbers.
    if (int c = m_StrCode.Compare(o.m_StrCode))
        return c < 0;
    return std::tie(m_iType, m_iPeriod, m_iNumber) < std::tie(o.m_iType, o.m_iPeriod, o.m_iNumber);
}

// The manager is never deleted, so listeners that sign off from their destructors late in the
// process still find it.
CDrawAlarmManager* CDrawAlarmManager::Instance()
{
    static CDrawAlarmManager* s_pManager = new CDrawAlarmManager;  // lives to the end of the process
    return s_pManager;
}

// The list holds plain pointers and does not own them: a listener must call DelNotify before it
// dies. Null and a second registration are ignored, so an event reaches a listener once.
void CDrawAlarmManager::AddNotify(CDrawAlarmNotify* pNotify)
{
    if (pNotify && std::find(m_aNotifies.begin(), m_aNotifies.end(), pNotify) == m_aNotifies.end())
        m_aNotifies.push_back(pNotify);
}

void CDrawAlarmManager::DelNotify(CDrawAlarmNotify* pNotify)
{
    m_aNotifies.erase(std::remove(m_aNotifies.begin(), m_aNotifies.end(), pNotify), m_aNotifies.end());
}

void CDrawAlarmManager::NotifyCurve(int iEvent, const _DrawAlarmCurve& Curve)
{
    const _DrawAlarmCurve Copy = Curve;  // a listener may change the store meanwhile
    // The loop runs over a copy because a callback may add or remove listeners, which would
    // invalidate iterators of the live list. The lookup in the live list then skips a listener
    // that an earlier callback removed and that may be destroyed by now. One added during the
    // round first hears the next event.
    const auto aNotifies = m_aNotifies;
    for (CDrawAlarmNotify* p : aNotifies)
        if (std::find(m_aNotifies.begin(), m_aNotifies.end(), p) != m_aNotifies.end())
            p->OnDrawAlarmCurveNotify(iEvent, &Copy);
}

void CDrawAlarmManager::NotifyCondition(int iEvent, const T_DrawAlarmCondition& Condition)
{
    // Works as NotifyCurve does: the copied condition stays valid when a listener deletes the
    // entry it came from.
    const T_DrawAlarmCondition Copy = Condition;
    const auto aNotifies = m_aNotifies;
    for (CDrawAlarmNotify* p : aNotifies)
        if (std::find(m_aNotifies.begin(), m_aNotifies.end(), p) != m_aNotifies.end())
            p->OnDrawAlarmConditionNotify(iEvent, Copy);
}

// Adds up all types, periods and drawing numbers of the merchandise, since the limit applies to
// the merchandise and not to a single condition.
int CDrawAlarmManager::GetCurveCount(int iMarketId, const CString& StrCode) const
{
    int n = 0;
    for (const auto& [Cond, aCurves] : m_mapCurves)
        if (Cond.m_iMarketId == iMarketId && Cond.m_StrCode == StrCode)
            n += int(aCurves.size());
    return n;
}

bool CDrawAlarmManager::BeMaxAlarmCurve(int iMarketId, const CString& StrCode, CString& StrTip) const
{
    StrTip.Empty();
    size_t nAll = 0;
    for (const auto& Entry : m_mapCurves)
        nAll += Entry.second.size();
    // The overall limit is tested before the merchandise's own, so its tip wins when both are
    // reached. With >= the check asks about one more line: at 200 stored lines the next is
    // refused, at 199 it still fits.
    if (nAll >= size_t(kMaxCurves)) {
        StrTip.Format(L"画线预警最多设置%d条，请先删除不用的预警线。", kMaxCurves);
        return true;
    }
    if (GetCurveCount(iMarketId, StrCode) >= kMaxCurvesPerMerch) {
        StrTip.Format(L"每个商品最多设置%d条画线预警，请先删除不用的预警线。", kMaxCurvesPerMerch);
        return true;
    }
    return false;
}

bool CDrawAlarmManager::BeMaxAlarmCurve(const CMerch* pMerch, CString& StrTip) const
{
    // Without a merchandise nothing can be drawn, so the answer is "full", with a tip on where
    // lines are possible instead of a number.
    if (!pMerch) {
        StrTip = GetCurveUseRangeTip();
        return true;
    }
    return BeMaxAlarmCurve(pMerch->GetMarketId(), pMerch->GetCode(), StrTip);
}

CString CDrawAlarmManager::GetCurveUseRangeTip() const
{
    return L"画线预警只能画在K线主图上，周期为1分钟至60分钟或日线。";
}

CString CDrawAlarmManager::GetAlarmNoOpenTipInfo() const
{
    return L"预警尚未开启，画线预警不会提醒。是否现在开启预警？";
}

CString CDrawAlarmManager::GetExpireTipInfo() const
{
    // Lines never expire by themselves here: the tip says how an alarm line ends.
    return L"画线预警一直有效，直到删除预警线为止。删除图中的预警线即取消该预警。";
}

// An unchanged switch returns early and spares writing the file; listeners are not told of this
// setting.
void CDrawAlarmManager::SetShowExpireTip(bool bShow)
{
    if (m_bShowExpireTip == bShow)
        return;
    m_bShowExpireTip = bShow;
    Save();
}

bool CDrawAlarmManager::AddAlarmCurve(const _DrawAlarmCurve& Curve)
{
    const T_DrawAlarmCondition& Cond = Curve.m_Condition;
    CString StrTip;
    // The refusal comes before the map is touched, because operator[] below creates a missing
    // entry and would leave a condition without lines.
    if (Cond.m_StrCode.IsEmpty() || BeMaxAlarmCurve(Cond.m_iMarketId, Cond.m_StrCode, StrTip))
        return false;
    // A freshly created entry has no ids to clash with, so it always receives its line and never
    // stays empty.
    std::vector<_DrawAlarmCurve>& aCurves = m_mapCurves[Cond];
    for (const _DrawAlarmCurve& c : aCurves)
        if (c.m_iId == Curve.m_iId)
            return false;
    aCurves.push_back(Curve);
    Save();
    NotifyCurve(kDrawAlarmCurveAdded, Curve);
    return true;
}

// The line is looked up by condition and id together, so these two cannot be changed here; moving
// a line to another condition takes a delete and an add.
bool CDrawAlarmManager::ModifyAlarmCurve(const _DrawAlarmCurve& Curve)
{
    auto it = m_mapCurves.find(Curve.m_Condition);
    if (it == m_mapCurves.end())
        return false;
    for (_DrawAlarmCurve& c : it->second)
        if (c.m_iId == Curve.m_iId) {
            c = Curve;
            // Without this a moved line could fire although the price stood still: price 10 over a
            // line at 9 has side 1, and with the line moved to 11 the next check would see -1 and
            // report a fall through it.
            m_mapSide.erase(std::make_pair(Curve.m_Condition, Curve.m_iId));  // a moved line starts over
            Save();
            NotifyCurve(kDrawAlarmCurveChanged, Curve);
            return true;
        }
    return false;
}

bool CDrawAlarmManager::DelAlarmCurve(const _DrawAlarmCurve& Curve)
{
    auto it = m_mapCurves.find(Curve.m_Condition);
    if (it == m_mapCurves.end())
        return false;
    std::vector<_DrawAlarmCurve>& aCurves = it->second;
    auto itCurve = std::find_if(aCurves.begin(), aCurves.end(),
                                [&](const _DrawAlarmCurve& c) { return c.m_iId == Curve.m_iId; });
    if (itCurve == aCurves.end())
        return false;
    // The stored record is copied before the erase, so listeners get the real anchors and prices
    // even when the caller filled in only id and condition.
    const _DrawAlarmCurve Gone = *itCurve;
    m_mapSide.erase(std::make_pair(Gone.m_Condition, Gone.m_iId));
    aCurves.erase(itCurve);
    // Must be read now: erasing the map entry destroys the vector that aCurves refers to.
    const bool bLast = aCurves.empty();
    if (bLast)
        m_mapCurves.erase(it);
    Save();
    NotifyCurve(kDrawAlarmCurveDeleted, Gone);
    // The condition's event follows the line's own, so a listener has dropped the line before it
    // hears that the condition is gone.
    if (bLast)
        NotifyCondition(kDrawAlarmConditionDeleted, Gone.m_Condition);
    return true;
}

bool CDrawAlarmManager::DelAlarmCondition(const T_DrawAlarmCondition& Condition)
{
    auto it = m_mapCurves.find(Condition);
    if (it == m_mapCurves.end())
        return false;
    // Copied because the key dies with the entry, and the caller's reference might point to that
    // very key. Listeners get one event for the condition and none for its single lines.
    const T_DrawAlarmCondition Cond = it->first;
    m_mapCurves.erase(it);
    Save();
    NotifyCondition(kDrawAlarmConditionDeleted, Cond);
    return true;
}

// Empties the memory only. The path is dropped too, so a later Save cannot overwrite the user's
// file with an empty store. Listeners stay registered and are not told.
void CDrawAlarmManager::Clear()
{
    m_mapCurves.clear();
    m_mapSide.clear();
    m_bShowExpireTip = true;
    m_StrPath.Empty();
}

void CDrawAlarmManager::GetDrawAlarmCurve(std::vector<_DrawAlarmCurve>& aOut) const
{
    aOut.clear();
    for (const auto& Entry : m_mapCurves)
        aOut.insert(aOut.end(), Entry.second.begin(), Entry.second.end());
}

void CDrawAlarmManager::GetDrawAlarmConditions(std::vector<T_DrawAlarmCondition>& aOut) const
{
    aOut.clear();
    for (const auto& Entry : m_mapCurves)
        aOut.push_back(Entry.first);
}

// ---- the store file ------------------------------------------------------------------------

namespace {

// Writer and reader share these name tables, so the attribute names of the anchors and reserved
// words cannot drift apart.
const char* const kTimeAttrs[3] = {"t0", "t1", "t2"};
const char* const kPriceAttrs[3] = {"p0", "p1", "p2"};
const char* const kReservedAttrs[4] = {"r0", "r1", "r2", "r3"};

void SetFloatAttr(TiXmlElement& e, const char* name, float f)
{
    SetXmlAttrFloat(&e, name, double(f));
}

// A missing attribute reads as 0, as in a freshly constructed record.
float GetFloatAttr(const TiXmlElement& e, const char* name)
{
    const char* psz = e.Attribute(name);
    return psz ? std::strtof(psz, nullptr) : 0.f;
}

}  // namespace

bool CDrawAlarmManager::SaveTo(const CString& StrPath) const
{
    if (StrPath.IsEmpty())
        return false;
    TiXmlDocument doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(doc, "drawalarm", "1.0");
    pRoot->SetAttribute("showexpiretip", m_bShowExpireTip ? 1 : 0);
    // The file has no element for a condition: each curve carries its full condition, and LoadFrom
    // rebuilds the groups from it.
    for (const auto& [Cond, aCurves] : m_mapCurves)
        for (const _DrawAlarmCurve& c : aCurves) {
            TiXmlElement e("Curve");
            e.SetAttribute("id", c.m_iId);
            for (int i = 0; i < 3; ++i) {
                e.SetAttribute(kTimeAttrs[i], c.m_aTime[i]);
                SetFloatAttr(e, kPriceAttrs[i], c.m_aPrice[i]);
            }
            for (int i = 0; i < 4; ++i)
                e.SetAttribute(kReservedAttrs[i], c.m_aReserved[i]);
            e.SetAttribute("market", Cond.m_iMarketId);
            SetXmlAttrW(&e, "code", Cond.m_StrCode.GetString());
            e.SetAttribute("type", Cond.m_iType);
            e.SetAttribute("period", Cond.m_iPeriod);
            e.SetAttribute("number", Cond.m_iNumber);
            // InsertEndChild stores a copy of the element, so all attributes must be set before
            // this call.
            pRoot->InsertEndChild(e);
        }
    return SaveTiXmlDoc(doc, StrPath.GetString());
}

// Before LoadFrom has set a path this writes nothing and returns false; the edits then live in
// memory only.
bool CDrawAlarmManager::Save() const
{
    return !m_StrPath.IsEmpty() && SaveTo(m_StrPath);
}

int CDrawAlarmManager::LoadFrom(const CString& StrPath)
{
    m_mapCurves.clear();
    m_bShowExpireTip = true;
    // The path is taken before the file is read, so with no file yet a later edit creates it
    // there. The result tells whether a file was read (1 or 0), not how many lines it held.
    m_StrPath = StrPath;
    TiXmlDocument doc;
    if (StrPath.IsEmpty() || LoadUserXmlDoc(doc, StrPath.GetString()) != EUserXml::Loaded || !doc.RootElement())
        return 0;
    const TiXmlElement* pRoot = doc.RootElement();
    m_bShowExpireTip = GetXmlAttrInt(pRoot, "showexpiretip", 1) != 0;
    for (const TiXmlElement* e = pRoot->FirstChildElement("Curve"); e; e = e->NextSiblingElement("Curve")) {
        _DrawAlarmCurve c;
        c.m_iId = GetXmlAttrInt(e, "id");
        for (int i = 0; i < 3; ++i) {
            c.m_aTime[i] = GetXmlAttrInt(e, kTimeAttrs[i]);
            c.m_aPrice[i] = GetFloatAttr(*e, kPriceAttrs[i]);
        }
        for (int i = 0; i < 4; ++i)
            c.m_aReserved[i] = GetXmlAttrInt(e, kReservedAttrs[i]);
        c.m_Condition.m_iMarketId = GetXmlAttrInt(e, "market");
        c.m_Condition.m_StrCode = GetXmlAttrW(e, "code").c_str();
        c.m_Condition.m_iType = GetXmlAttrInt(e, "type");
        c.m_Condition.m_iPeriod = GetXmlAttrInt(e, "period");
        c.m_Condition.m_iNumber = GetXmlAttrInt(e, "number");
        // Tested before the map is indexed, so a curve without a code leaves no empty entry
        // behind.
        if (c.m_Condition.m_StrCode.IsEmpty())
            continue;
        std::vector<_DrawAlarmCurve>& aCurves = m_mapCurves[c.m_Condition];
        // When an id occurs twice within a condition, the first one in the file stays.
        if (std::none_of(aCurves.begin(), aCurves.end(), [&](const _DrawAlarmCurve& o) { return o.m_iId == c.m_iId; }))
            aCurves.push_back(c);
    }
    return 1;
}

// ---- crossings -----------------------------------------------------------------------------

int64_t CDrawAlarmManager::BarTime(int iPeriod, int64_t tNow)
{
    // Minutes per bar, indexed by the period code; the 0 marks the day, which has no step.
    static const int kMinutes[] = {1, 0, 5, 15, 30, 60};
    if (iPeriod < 0 || iPeriod > 5)
        return -1;
    const int64_t iOffset = platform::sys::LocalUtcOffset(tNow);
    const int64_t tLocal = tNow + iOffset;
    // The doubled remainder stays between 0 and 86399 even for a negative time, so the day start
    // is always rounded down.
    const int64_t tDay = tLocal - ((tLocal % 86400) + 86400) % 86400;
    if (kMinutes[iPeriod] == 0)
        return tDay;  // the local date at 00:00 UTC, as day bars are stamped
    const int64_t iStep = int64_t(kMinutes[iPeriod]) * 60;
    // Bars are counted from local midnight and the result goes back to UTC. With period 2 (300 s),
    // an offset of 28800 and tNow 1000000, local time is 1028800 and the day starts at 950400;
    // 78400 / 300 gives 261 whole bars, so the bar starts at 1028700 - 28800 = 999900.
    return tDay + ((tLocal - tDay) / iStep) * iStep - iOffset;
}

float CDrawAlarmManager::LineValueAt(const _DrawAlarmCurve& Curve, int64_t t)
{
    const int64_t t0 = Curve.m_aTime[0], t1 = Curve.m_aTime[1];
    // Equal anchor times would divide by zero below; the first price then counts for all times.
    if (t0 == t1)
        return Curve.m_aPrice[0];
    // The line is not cut off at its anchors: through (0, 10) and (600, 12) it gives 13 at time
    // 900. Anchors in reverse time order give the same line.
    const double k = double(Curve.m_aPrice[1] - Curve.m_aPrice[0]) / double(t1 - t0);
    return float(double(Curve.m_aPrice[0]) + k * double(t - t0));
}

void CDrawAlarmManager::ChannelAt(const _DrawAlarmCurve& Curve, int64_t t, float& fLow, float& fHigh)
{
    const float fLine = LineValueAt(Curve, t);
    // The parallel keeps the line's distance at the third anchor.
    const float fShift = Curve.m_aPrice[2] - LineValueAt(Curve, Curve.m_aTime[2]);
    // The third anchor may lie on either side, hence min and max: a level line at 10 with the
    // third anchor at 8 has the shift -2 and the edges 8 and 10.
    fLow = std::min(fLine, fLine + fShift);
    fHigh = std::max(fLine, fLine + fShift);
}

int CDrawAlarmManager::CheckPrice(int iMarketId, const CString& StrCode, int64_t tNow, float fPrice,
                                  std::vector<T_DrawAlarmHit>& aHits)
{
    // Hits are appended and aHits is not cleared. Only m_mapSide changes inside the loop and no
    // listener is called, so the curve map can be walked without a copy.
    int n = 0;
    for (const auto& [Cond, aCurves] : m_mapCurves) {
        if (Cond.m_iMarketId != iMarketId || Cond.m_StrCode != StrCode)
            continue;
        const int64_t tBar = BarTime(Cond.m_iPeriod, tNow);
        if (tBar < 0)
            continue;
        for (const _DrawAlarmCurve& c : aCurves) {
            int iSide = 0;
            float fEdge = 0;
            if (Cond.m_iType == 0) {
                fEdge = LineValueAt(c, tBar);
                iSide = fPrice > fEdge ? 1 : fPrice < fEdge ? -1 : 0;
            } else {
                float fLow = 0, fHigh = 0;
                ChannelAt(c, tBar, fLow, fHigh);
                // A price exactly on an edge is still inside. The edge chosen for side 0 is never
                // reported, because a hit needs a side other than 0.
                iSide = fPrice > fHigh ? 1 : fPrice < fLow ? -1 : 0;
                fEdge = iSide > 0 ? fHigh : fLow;
            }
            const auto Key = std::make_pair(Cond, c.m_iId);
            auto it = m_mapSide.find(Key);
            if (it == m_mapSide.end()) {
                m_mapSide.emplace(Key, iSide);
                continue;
            }
            const int iLast = it->second;
            // On a line, touching it keeps the side it came from.
            if (Cond.m_iType == 0 && iSide == 0)
                continue;
            // Stored before the tests below, so a return into a channel is remembered as 0 and
            // re-arms it. For a channel from 8 to 10 the prices 9, 11, 12, 9, 11 fire at both 11s,
            // and a jump from 11 to 7 fires downwards.
            it->second = iSide;
            if (iSide == iLast || iSide == 0 || (Cond.m_iType == 0 && iLast == 0))
                continue;  // no crossing (a line first seen touched only gets its side now)
            T_DrawAlarmHit Hit;
            // The hit owns a copy of the line, so the caller may act on it after the store has
            // changed.
            Hit.m_Curve = c;
            Hit.m_iDirection = iSide;
            Hit.m_fLine = fEdge;
            if (Cond.m_iType == 0)
                Hit.m_StrText.Format(iSide > 0 ? L"画线预警-直线: 向上突破 %.3f" : L"画线预警-直线: 向下跌破 %.3f", double(fEdge));
            else
                Hit.m_StrText.Format(iSide > 0 ? L"画线预警-价格通道线: 向上突破 %.3f" : L"画线预警-价格通道线: 向下跌破 %.3f",
                                     double(fEdge));
            aHits.push_back(Hit);
            ++n;
        }
    }
    return n;
}
