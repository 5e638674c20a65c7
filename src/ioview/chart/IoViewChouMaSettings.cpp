// The chip views' shared settings and their document ("ChouMaFenBu", one per user).
#include "ioview/chart/IoViewChouMa.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "dialog/settings/DlgChouMaSetting.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The one settings record that the chip views share, built on the first call. GetChouMaSetting,
// ApplyChouMaSetting and ReloadChouMaSettingOnNextUse change it together with Loaded(), which says
// whether the document still has to be read.
T_ChouMaParam& Global()
{
    static T_ChouMaParam s_Param;
    return s_Param;
}

bool& Loaded()
{
    static bool s_bLoaded = false;
    return s_bLoaded;
}

// 0 first, then the periods above 0 in ascending order, each once.
void ReadCycles(const TiXmlElement* pArray, std::vector<int>& aCycles)
{
    aCycles.assign(1, 0);
    for (const TiXmlElement* p = pArray->FirstChildElement(choumaparam::kCycle); p;
         p = p->NextSiblingElement(choumaparam::kCycle)) {
        const char* psz = p->Attribute(choumaparam::kCycle);
        if (!psz)
            continue;
        // Text that does not start with a number gives 0 here, so the next test drops it along
        // with real zeros and negatives.
        const int iCycle = std::atoi(psz);
        if (iCycle <= 0)
            continue;
        // One search finds both the insert position and a duplicate. The list must stay sorted for
        // it, which the leading 0 allows as only positive periods follow. Periods 20, 5, 20, -3
        // end up as 0, 5, 20.
        auto it = std::lower_bound(aCycles.begin(), aCycles.end(), iCycle);
        if (it == aCycles.end() || *it != iCycle)
            aCycles.insert(it, iCycle);
    }
}

// Writes the leading 0 like any other period; ReadCycles skips it on loading and puts its own 0
// first.
void WriteCycles(TiXmlElement& Param, const char* pszId, const std::vector<int>& aCycles)
{
    TiXmlElement Array(choumaparam::kCycleArray);
    Array.SetAttribute(choumaparam::kCycleArrayId, pszId);
    for (int iCycle : aCycles) {
        TiXmlElement Cycle(choumaparam::kCycle);
        char sz[100];
        std::snprintf(sz, sizeof sz, "%d", iCycle);
        Cycle.SetAttribute(choumaparam::kCycle, sz);
        Array.InsertEndChild(Cycle);
    }
    Param.InsertEndChild(Array);
}

}  // namespace

// Returns a copy, so a caller's edits reach the views only through ApplyChouMaSetting.
T_ChouMaParam GetChouMaSetting()
{
    if (!Loaded()) {
        // Set before the load and whatever its result, so a failed load is not repeated on each
        // call. The defaults then stay in use until ReloadChouMaSettingOnNextUse clears the flag.
        Loaded() = true;
        LoadChouMaSetting(Global());
    }
    return Global();
}

void ApplyChouMaSetting(const T_ChouMaParam& Param)
{
    // The record and the flag change before the views are told, so a handler that calls
    // GetChouMaSetting gets the new values and no later load replaces them.
    Global() = Param;
    Loaded() = true;
    if (CMainFrame* pMain = CMainFrame::GetGlobal()) {
        // The views are collected first, so a handler that changes m_aIoViews cannot upset the
        // notification loop.
        std::vector<CIoViewChouMa*> aChips;
        for (INT_PTR i = 0; i < pMain->m_aIoViews.GetSize(); ++i)
            if (auto* pChip = DYNAMIC_DOWNCAST(CIoViewChouMa, pMain->m_aIoViews[i]))
                if (::IsWindow(pChip->GetSafeHwnd()))
                    aChips.push_back(pChip);
        for (CIoViewChouMa* pChip : aChips)
            pChip->OnChouMaSettingChanged();
    }
    // The save comes last and its result is not used: the views keep the new settings even when
    // there is no user to save them for.
    SaveChouMaSetting(Global());
}

void ReloadChouMaSettingOnNextUse()
{
    // Back to the defaults as well, because a load overwrites only the attributes it finds; the
    // old values would otherwise show through the gaps of the next document.
    Global() = T_ChouMaParam();
    Loaded() = false;
}

CString GetChouMaSettingPath()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    const CString StrUser = pCenter ? pCenter->GetUserName() : CString();
    // An empty path means that no user name is known; the load and save below then return false
    // without touching a file.
    return StrUser.IsEmpty() ? CString() : CPathFactory::GetChouMaParamFullName(StrUser);
}

bool LoadChouMaSetting(T_ChouMaParam& Param)
{
    const CString StrPath = GetChouMaSettingPath();
    return !StrPath.IsEmpty() && LoadChouMaSetting(Param, StrPath);
}

bool SaveChouMaSetting(const T_ChouMaParam& Param)
{
    const CString StrPath = GetChouMaSettingPath();
    return !StrPath.IsEmpty() && SaveChouMaSetting(Param, StrPath);
}

bool LoadChouMaSetting(T_ChouMaParam& Param, const CString& StrPath)
{
    // A damaged document is set aside and the user told; the record keeps what it held.
    TiXmlDocument Doc;
    if (LoadUserXmlDoc(Doc, StrPath.GetString()) != EUserXml::Loaded)
        return false;
    const TiXmlElement* pRoot = Doc.RootElement();
    const TiXmlElement* pParam = pRoot ? pRoot->FirstChildElement("param") : nullptr;
    if (!pParam)
        return false;
    if (const char* psz = pParam->Attribute(choumaparam::kTradeRateRatio)) {
        Param.m_fTradeRateRatio = float(std::atof(psz));
        // A value outside 0.1 to 10 is replaced, not clamped: 0.05 becomes 1, not 0.1.
        if (Param.m_fTradeRateRatio < 0.1f || Param.m_fTradeRateRatio > 10.f)
            Param.m_fTradeRateRatio = 1.0f;
    }
    if (const char* psz = pParam->Attribute(choumaparam::kChengBenFenBuSuanFa)) {
        Param.m_iChengBenFenBuSuanFa = std::atoi(psz);
        if (Param.m_iChengBenFenBuSuanFa > 1)
            Param.m_iChengBenFenBuSuanFa = 0;
    }
    if (const char* psz = pParam->Attribute(choumaparam::kDivide)) {
        // Must follow the algorithm, which the test below reads. The unsigned cast lets one
        // comparison reject negatives too, as -1 turns into a huge number.
        Param.m_iDivide = std::atoi(psz);
        // With either algorithm the profile has 600 buckets.
        if (unsigned(Param.m_iDivide) > 800 || Param.m_iChengBenFenBuSuanFa == 0 || Param.m_iChengBenFenBuSuanFa == 1)
            Param.m_iDivide = 600;
    }
    if (const char* psz = pParam->Attribute(choumaparam::kDefaultTradeRate)) {
        Param.m_fDefaultTradeRate = float(std::atof(psz));
        if (Param.m_fDefaultTradeRate < 0 || Param.m_fDefaultTradeRate > 0.999f)
            Param.m_fDefaultTradeRate = 0.001f;
    }
    for (const TiXmlElement* p = pParam->FirstChildElement(choumaparam::kCycleArray); p;
         p = p->NextSiblingElement(choumaparam::kCycleArray)) {
        const char* pszId = p->Attribute(choumaparam::kCycleArrayId);
        if (!pszId)
            continue;
        // Lists with another id are skipped. ReadCycles starts afresh, so a second list with the
        // same id replaces the first.
        if (std::strcmp(pszId, "0") == 0)
            ReadCycles(p, Param.m_aCycles0);
        else if (std::strcmp(pszId, "1") == 0)
            ReadCycles(p, Param.m_aCycles1);
    }
    return true;
}

bool SaveChouMaSetting(const T_ChouMaParam& Param, const CString& StrPath)
{
    TiXmlDocument Doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(Doc, choumaparam::kDocumentName);
    if (!pRoot)
        return false;
    TiXmlElement Element("param");
    char sz[100];
    std::snprintf(sz, sizeof sz, "%f", double(Param.m_fTradeRateRatio));
    Element.SetAttribute(choumaparam::kTradeRateRatio, sz);
    std::snprintf(sz, sizeof sz, "%d", Param.m_iChengBenFenBuSuanFa);
    Element.SetAttribute(choumaparam::kChengBenFenBuSuanFa, sz);
    std::snprintf(sz, sizeof sz, "%d", Param.m_iDivide);
    Element.SetAttribute(choumaparam::kDivide, sz);
    std::snprintf(sz, sizeof sz, "%f", double(Param.m_fDefaultTradeRate));
    Element.SetAttribute(choumaparam::kDefaultTradeRate, sz);
    WriteCycles(Element, "0", Param.m_aCycles0);
    WriteCycles(Element, "1", Param.m_aCycles1);
    // TinyXML inserts a copy of the element, so the attributes and both period lists have to be in
    // place by now.
    pRoot->InsertEndChild(Element);
    return SaveTiXmlDoc(Doc, StrPath.GetString());
}

int ShowChouMaSettingDialog()
{
    CDlgChouMaSetting Dlg(AfxGetMainWnd());
    // The dialog edits its own copy; cancelling leaves the shared record as it was.
    Dlg.m_Param = GetChouMaSetting();
    if (Dlg.DoModal() != IDOK)
        return 0;
    ApplyChouMaSetting(Dlg.m_Param);
    return 1;
}
