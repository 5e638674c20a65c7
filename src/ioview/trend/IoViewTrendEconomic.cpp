// Economic-calendar marks of the intraday chart: the calendar text (GBK JSON) is parsed,
// filtered to the important events of the shown hours, grouped by time and placed as small
// circles above the price curves at the x of their time.
#include "ioview/trend/IoViewTrend.h"

#include "app/MainFrm.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"

#include <cstdio>
#include <cstdlib>

namespace {

// "低" and "中" in GBK.
const std::string kImportanceLow = "\xB5\xCD";
const std::string kImportanceMedium = "\xD6\xD0";
// "利多" and "利空" in GBK.
const std::string kBullish = "\xC0\xFB\xB6\xE0";
const std::string kBearish = "\xC0\xFB\xBF\xD5";

std::string JsonText(const Json::Value& v, const char* pszKey)
{
    const Json::Value& x = v[pszKey];
    return x.isString() ? x.asString() : std::string();
}

void ParseHms(const std::string& str, int& h, int& m)
{
    int s = 0;
    h = m = 0;
    std::sscanf(str.c_str(), "%d:%d:%d", &h, &m, &s);
}

bool StartsWith(const std::string& str, const std::string& prefix)
{
    return str.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void CIoViewTrend::OnVDataEconoData(const char* pszData)
{
    if (!pszData)
        return;
    m_strEconomicData = pszData;
    if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); pMain && pMain->m_strEconomicCache.empty())
        pMain->m_strEconomicCache = pszData;
    if (!m_vecTimeAxisPos.empty())
        ParseEconomicData(pszData);
}

void CIoViewTrend::AddTimeAxisPos(int x, const CString& StrLabel)
{
    const int iColon = StrLabel.Find(L':');
    if (iColon < 0)
        return;
    const CString StrHour = StrLabel.Left(iColon), StrMinute = StrLabel.Mid(iColon + 1);
    T_TimeAxisPos Pos;
    Pos.m_iX = x;
    Pos.m_iY = 30;
    Pos.m_iHour = IsAllNumbers(StrHour) ? _wtoi(StrHour) : 0;
    Pos.m_iMinute = IsAllNumbers(StrMinute) ? _wtoi(StrMinute) : 0;
    m_vecTimeAxisPos.push_back(Pos);
}

void CIoViewTrend::ParseEconomicInfluence(const std::string& strInfluence, std::string& strBearish,
                                          std::string& strBullish, std::string& strOther, bool& bTwo)
{
    if (strInfluence.empty())
        return;
    const size_t iComma = strInfluence.find(',');
    if (iComma == std::string::npos) {
        bTwo = false;
        if (StartsWith(strInfluence, kBullish))
            strBullish = strInfluence;
        else if (StartsWith(strInfluence, kBearish))
            strBearish = strInfluence;
        else
            strOther = strInfluence;
        return;
    }
    bTwo = true;
    for (const std::string& strPart : {strInfluence.substr(0, iComma), strInfluence.substr(iComma + 1)}) {
        if (StartsWith(strPart, kBullish))
            strBullish = strPart;
        else if (StartsWith(strPart, kBearish))
            strBearish = strPart;
    }
}

bool CIoViewTrend::HasEconomicTipWindow()
{
    return m_dlgEconomicTip.m_hWnd && ::IsWindow(m_dlgEconomicTip.m_hWnd);
}

void CIoViewTrend::ParseEconomicData(const char* pszData)
{
    Json::Value Root;
    if (!pszData || !Json::Reader().parse(std::string(pszData), Root, true) || !Root.isObject() ||
        !Root["code"].isIntegral() || Root["code"].asInt() != 0)
        return;
    const Json::Value& Data = Root["data"];
    if (!Data.isArray())
        return;
    std::vector<T_EconomicEvent> aEvents;
    for (Json::ArrayIndex i = 0; i < Data.size(); ++i) {
        const Json::Value& E = Data[i];
        // An entry that is not an object or has no usable time cannot be placed.
        if (!E.isObject() || !E["NewTime"].isString()) {
            TRACE(L"economic calendar: entry %u skipped (malformed)\n", unsigned(i));
            continue;
        }
        T_EconomicEvent Ev;
        Ev.m_iNewID = E["NewID"].isIntegral() ? E["NewID"].asInt() : 0;
        const std::string strTime = E["NewTime"].asString();
        const size_t iBlank = strTime.find(' ');
        Ev.m_strTime = iBlank == std::string::npos ? strTime : strTime.substr(iBlank + 1);
        Ev.m_strContent = JsonText(E, "Content");
        Ev.m_strLastValue = JsonText(E, "LastValue");
        Ev.m_strPredictValue = JsonText(E, "PredictValue");
        Ev.m_strPublishValue = JsonText(E, "PublishValue");
        ParseEconomicInfluence(JsonText(E, "Influence"), Ev.m_strBearish, Ev.m_strBullish, Ev.m_strInfluence,
                               Ev.m_bTwoInfluences);
        Ev.m_strCountry = JsonText(E, "Country");
        Ev.m_strImportance = JsonText(E, "Importance");
        aEvents.push_back(std::move(Ev));
    }
    // Only the important events from the hour of the leftmost time label on.
    const int iFirstHour = m_vecTimeAxisPos.empty() ? 0 : m_vecTimeAxisPos.front().m_iHour;
    std::vector<T_EconomicEvent> aKept;
    for (T_EconomicEvent& Ev : aEvents) {
        int h = 0, m = 0;
        ParseHms(Ev.m_strTime, h, m);
        if (h < iFirstHour || Ev.m_strImportance == kImportanceLow || Ev.m_strImportance == kImportanceMedium)
            continue;
        aKept.push_back(std::move(Ev));
    }
    if (HasEconomicTipWindow() && !aKept.empty()) {
        size_t g = 0;
        while (g < aKept.size()) {
            int h1 = 0, m1 = 0;
            ParseHms(aKept[g].m_strTime, h1, m1);
            T_EconomicEventGroup Group;
            Group.m_vecEvents.push_back(aKept[g]);
            for (size_t j = g + 1; j < aKept.size(); ++j) {
                int h2 = 0, m2 = 0;
                ParseHms(aKept[j].m_strTime, h2, m2);
                bool bJoin;
                if (h2 == h1)
                    bJoin = m2 - m1 <= 10;
                else if (h2 == h1 + 1)
                    bJoin = m2 + 60 - m1 <= 10;
                else
                    continue;
                if (!bJoin)
                    break;
                Group.m_vecEvents.push_back(aKept[j]);
            }
            for (const T_EconomicEvent& Ev : Group.m_vecEvents)
                ++(Ev.m_bTwoInfluences ? Group.m_nDoubleCount : Group.m_nSingleCount);
            const CString StrKey(Gbk32ToUnicode(Group.m_vecEvents.back().m_strTime).c_str());
            g += Group.m_vecEvents.size();
            m_dlgEconomicTip.m_mapEventGroups[StrKey] = std::move(Group);
        }
    }
    if (!m_dlgEconomicTip.m_mapEventGroups.empty())
        PlaceEconomicMarks();
}

void CIoViewTrend::PlaceEconomicMarks()
{
    m_vecEconomicMarks.clear();
    m_iEconomicMarkSize = 9;
    if (!m_hWnd)
        return;
    for (const auto& [StrTime, Group] : m_dlgEconomicTip.m_mapEventGroups) {
        int h = 0, m = 0;
        ParseHms(UnicodeToGbk32(StrTime.GetString()), h, m);
        for (size_t i = 0; i + 1 < m_vecTimeAxisPos.size(); ++i) {
            const T_TimeAxisPos& q = m_vecTimeAxisPos[i];
            const T_TimeAxisPos& r = m_vecTimeAxisPos[i + 1];
            if (!(q.m_iHour <= h && h < r.m_iHour))
                continue;
            const int iOffset = (h - q.m_iHour) * 60 + std::abs(m - q.m_iMinute);
            const int iSpan = (r.m_iHour - q.m_iHour) * 60 + std::abs(r.m_iMinute - q.m_iMinute);
            const int x = iSpan != 0 ? q.m_iX + int(double(iOffset) * (r.m_iX - q.m_iX) / iSpan) - 4 : -1;
            m_vecEconomicMarks.push_back({CRect(x, q.m_iY, x + m_iEconomicMarkSize, q.m_iY + m_iEconomicMarkSize), StrTime});
            break;
        }
    }
}

void CIoViewTrend::DrawEconomicMarks(CDC* pDC)
{
    if (m_bEmbedded || !pDC)
        return;
    if (m_vecEconomicMarks.empty() && !m_vecTimeAxisPos.empty()) {
        if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
            const std::string strCache = pMain->m_strEconomicCache;
            ParseEconomicData(strCache.c_str());
            m_strEconomicData = strCache;
        }
    }
    if (m_iTrendDayCount > 1)
        return;
    const int iSaved = pDC->SaveDC();
    for (const T_EconomicMark& Mark : m_vecEconomicMarks) {
        CBrush Brush(RGB(85, 146, 255));
        CBrush* pOld = pDC->SelectObject(&Brush);
        pDC->Ellipse(&Mark.m_rect);
        pDC->SelectObject(pOld);
    }
    pDC->RestoreDC(iSaved);
}
