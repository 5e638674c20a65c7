#include "dialog/screening/SelStockScheme.h"

#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kSelStockData = "selstock";
constexpr const char* kSelStockVersion = "1.0.1.0";
constexpr int kMaxRangeNameLength = 512;


bool ParseWholeFloat(const char* psz, double& fValue)
{
    if (!psz || !*psz)
        return false;
    char* pEnd = nullptr;
    errno = 0;
    const double f = std::strtod(psz, &pEnd);
    if (pEnd == psz || *pEnd != '\0' || errno == ERANGE || f != f)
        return false;
    fValue = f;
    return true;
}

// An integer attribute: absent keeps iValue; present must be whole and within int.
bool ReadIntAttr(const TiXmlElement* pElement, const char* pszName, int& iValue)
{
    const char* psz = pElement->Attribute(pszName);
    if (!psz)
        return true;
    int64_t i = 0;
    if (!selstock::ParseWholeNumber(psz, i) || i < INT32_MIN || i > INT32_MAX)
        return false;
    iValue = int(i);
    return true;
}

bool ReadTimeAttr(const TiXmlElement* pElement, const char* pszName, int64_t& iValue)
{
    const char* psz = pElement->Attribute(pszName);
    if (!psz)
        return true;
    return selstock::ParseWholeNumber(psz, iValue);
}

CString ReadTextAttr(const TiXmlElement* pElement, const char* pszName, int iMaxLength = -1)
{
    CString s(GetXmlAttrW(pElement, pszName).c_str());
    if (iMaxLength >= 0 && s.GetLength() > iMaxLength)
        s = s.Left(iMaxLength);
    return s;
}

bool MerchLess(const CMerch* a, const CMerch* b)
{
    if (a->GetMarketId() != b->GetMarketId())
        return a->GetMarketId() < b->GetMarketId();
    return a->GetCode().CompareNoCase(b->GetCode()) < 0;
}

// The formulas of a "selstockcondition" element; false refusals are counted.
void ReadConditions(const TiXmlElement* pList, CSelStockFormulas& Formulas, int& iRefused)
{
    for (const TiXmlElement* pF = pList->FirstChildElement(); pF; pF = pF->NextSiblingElement()) {
        const char* pszName = pF->Attribute("name");
        if (!pszName || !*pszName) {
            ++iRefused;
            continue;
        }
        CFormulaLib* pLib = CFormulaLib::instance();
        const CString StrName(GetXmlAttrW(pF, "name").c_str());
        CFormularContent* pKnown = pLib ? pLib->GetFomular(StrName) : nullptr;
        if (!pKnown) {
            ++iRefused;
            continue;
        }
        std::unique_ptr<CFormularContent> pCopy(pKnown->Clone());
        // Parameters the file does not list get 0.
        for (int i = 0; i < kFormulaMaxParams; ++i)
            pCopy->defaultValTemp[i] = 0;
        for (const TiXmlElement* pP = pF->FirstChildElement(); pP; pP = pP->NextSiblingElement()) {
            const char* pszParam = pP->Attribute("name");
            const char* pszValue = pP->Attribute("value");
            double fValue = 0;
            if (!pszParam || !*pszParam || !pszValue || !*pszValue || !ParseWholeFloat(pszValue, fValue)) {
                ++iRefused;
                continue;
            }
            const CString StrParam(GetXmlAttrW(pP, "name").c_str());
            for (int i = 0; i < pCopy->numPara && i < kFormulaMaxParams; ++i)
                if (pCopy->namePara[i] == StrParam) {
                    pCopy->defaultValTemp[i] = float(fValue);
                    break;
                }
        }
        if (!Formulas.Insert(std::move(pCopy)))
            ++iRefused;
    }
}

// One "project" element; false when it is refused.
bool ReadScheme(const TiXmlElement* pProject, CMerchManager* pMerchs, T_SelStockScheme& Scheme, int& iRefused)
{
    for (const TiXmlElement* pChild = pProject->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement()) {
        const std::string StrTag = pChild->Value() ? pChild->Value() : "";
        if (StrTag == "flags") {
            if (!ReadIntAttr(pChild, "selCyc", Scheme.m_iPeriodIndex) ||
                !ReadIntAttr(pChild, "selCondition", Scheme.m_iAllFormulas) ||
                !ReadIntAttr(pChild, "advance", Scheme.m_iAdvanced) ||
                !ReadIntAttr(pChild, "timeCondition", Scheme.m_iUseDateRange) ||
                !ReadIntAttr(pChild, "signalnums", Scheme.m_iRecentBars) ||
                !ReadTimeAttr(pChild, "begintime", Scheme.m_iStartTime) ||
                !ReadTimeAttr(pChild, "endtime", Scheme.m_iEndTime))
                return false;
            Scheme.m_StrFormulaName = ReadTextAttr(pChild, "fomularnow");
            Scheme.m_StrRangeName = ReadTextAttr(pChild, "blocksrcname", kMaxRangeNameLength);
            Scheme.m_DestBlock.m_StrName = ReadTextAttr(pChild, "blockname", kMaxRangeNameLength);
        } else if (StrTag == "selstockcondition") {
            ReadConditions(pChild, Scheme.m_Formulas, iRefused);
        }
    }
    if (Scheme.m_iPeriodIndex < 0 || Scheme.m_iPeriodIndex > 9)
        return false;
    selstock::MerchsOfRange(Scheme.m_StrRangeName, pMerchs, Scheme.m_aMerchs);
    return true;
}

T_SelStockReadResult ReadDocument(const TiXmlDocument& Doc, int bSystem, CMerchManager* pMerchs, CSelStockSchemeMap& Schemes)
{
    T_SelStockReadResult Result;
    const TiXmlElement* pRoot = Doc.RootElement();
    if (!pRoot)
        return Result;
    Result.m_bRead = true;
    for (const TiXmlElement* pProject = pRoot->FirstChildElement(); pProject; pProject = pProject->NextSiblingElement()) {
        // A scheme is any child that names itself; "merchinfo" and the like name nothing.
        const char* pszName = pProject->Attribute("prjname");
        if (!pszName && std::string(pProject->Value() ? pProject->Value() : "") != "project")
            continue;
        if (!pszName || !*pszName) {
            ++Result.m_iRefused;
            continue;
        }
        T_SelStockScheme Scheme;
        Scheme.m_iSystem = bSystem ? 1 : 0;
        if (!ReadScheme(pProject, pMerchs, Scheme, Result.m_iRefused)) {
            ++Result.m_iRefused;
            continue;
        }
        const CString StrName = selstock::SchemeName(CString(GetXmlAttrW(pProject, "prjname").c_str()));
        Schemes[StrName] = std::move(Scheme);
        ++Result.m_iSchemes;
    }
    return Result;
}

} // namespace

// ---- CSelStockFormulas ------------------------------------------------------------------------

CSelStockFormulas& CSelStockFormulas::operator=(const CSelStockFormulas& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CSelStockFormulas::CopyFrom(const CSelStockFormulas& other)
{
    std::vector<std::unique_ptr<CFormularContent>> aCopies;
    aCopies.reserve(other.m_aFormulas.size());
    for (const auto& p : other.m_aFormulas)
        aCopies.emplace_back(p->Clone());
    m_aFormulas = std::move(aCopies);
}

bool CSelStockFormulas::Insert(std::unique_ptr<CFormularContent> pFormula)
{
    if (!pFormula || Contains(pFormula->name))
        return false;
    const auto it = std::lower_bound(m_aFormulas.begin(), m_aFormulas.end(), pFormula->name,
                                     [](const std::unique_ptr<CFormularContent>& p, const CString& s) {
                                         return p->name.CompareNoCase(s) < 0;
                                     });
    m_aFormulas.insert(it, std::move(pFormula));
    return true;
}

bool CSelStockFormulas::Contains(const CString& StrName) const { return Find(StrName) != nullptr; }

CFormularContent* CSelStockFormulas::Find(const CString& StrName) const
{
    for (const auto& p : m_aFormulas)
        if (p->name.CompareNoCase(StrName) == 0)
            return p.get();
    return nullptr;
}

bool CSelStockFormulas::Remove(const CFormularContent* pFormula)
{
    for (auto it = m_aFormulas.begin(); it != m_aFormulas.end(); ++it)
        if (it->get() == pFormula) {
            m_aFormulas.erase(it);
            return true;
        }
    return false;
}

// ---- the file ----------------------------------------------------------------------------------

namespace selstock {

CString PublicFilePath() { return CPathFactory::GetSelectStockPulbicPath() + L"selstock.xml"; }

CString UserFilePath(const CString& StrUserName)
{
    return CPathFactory::GetSelectStockPrivatePath(StrUserName) + L"selstock.xml";
}

CString SchemeName(const CString& StrTyped) { return CLanguage::ConvertTS(StrTyped, FALSE); }

bool ParseWholeNumber(const char* psz, int64_t& iValue)
{
    if (!psz || !*psz)
        return false;
    char* pEnd = nullptr;
    errno = 0;
    const long long i = std::strtoll(psz, &pEnd, 10);
    if (pEnd == psz || *pEnd != '\0' || errno == ERANGE)
        return false;
    iValue = int64_t(i);
    return true;
}

T_SelStockReadResult ReadText(const std::string& StrUtf8, int bSystem, CMerchManager* pMerchs, CSelStockSchemeMap& Schemes)
{
    TiXmlDocument Doc;
    if (!LoadTiXmlDocFromText(Doc, StrUtf8))
        return T_SelStockReadResult();
    return ReadDocument(Doc, bSystem, pMerchs, Schemes);
}

T_SelStockReadResult ReadFile(const CString& StrPath, int bSystem, CMerchManager* pMerchs, CSelStockSchemeMap& Schemes)
{
    T_SelStockReadResult Result;
    if (StrPath.IsEmpty())
        return Result;
    TiXmlDocument Doc;
    if (bSystem) {
        if (!LoadTiXmlDoc(Doc, StrPath.GetString()))
            return Result;
        return ReadDocument(Doc, bSystem, pMerchs, Schemes);
    }
    switch (LoadUserXmlDoc(Doc, StrPath.GetString())) {
    case EUserXml::Missing:
        return Result;
    case EUserXml::Damaged:
        // Set aside already; nothing of it is taken, so the next write starts a sound file.
        Result.m_bDamaged = true;
        return Result;
    case EUserXml::Loaded:
        break;
    }
    return ReadDocument(Doc, bSystem, pMerchs, Schemes);
}

std::string BuildText(const CSelStockSchemeMap& Schemes, const CString& StrCurrent)
{
    TiXmlDocument Doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(Doc, kSelStockData, kSelStockVersion);
    for (const auto& [StrName, Scheme] : Schemes) {
        if (Scheme.m_iSystem)
            continue;
        TiXmlElement* pProject = pRoot->InsertEndChild(TiXmlElement("project"))->ToElement();
        SetXmlAttrW(pProject, "prjname", StrName.GetString());
        pProject->SetAttribute("prjsel", StrName.CompareNoCase(StrCurrent) == 0 && !StrCurrent.IsEmpty() ? 1 : 0);
        TiXmlElement* pFlags = pProject->InsertEndChild(TiXmlElement("flags"))->ToElement();
        SetXmlAttrW(pFlags, "fomularnow", Scheme.m_StrFormulaName.GetString());
        pFlags->SetAttribute("selCyc", Scheme.m_iPeriodIndex);
        pFlags->SetAttribute("selCondition", Scheme.m_iAllFormulas);
        SetXmlAttrW(pFlags, "blockname", Scheme.m_DestBlock.m_StrName.GetString());
        SetXmlAttrW(pFlags, "blocksrcname", Scheme.m_StrRangeName.GetString());
        pFlags->SetAttribute("advance", Scheme.m_iAdvanced);
        pFlags->SetAttribute("timeCondition", Scheme.m_iUseDateRange);
        // Times in full 64 bits: a 32-bit field would wrap in 2038.
        pFlags->SetAttribute("begintime", std::to_string(static_cast<long long>(Scheme.m_iStartTime)).c_str());
        pFlags->SetAttribute("endtime", std::to_string(static_cast<long long>(Scheme.m_iEndTime)).c_str());
        pFlags->SetAttribute("signalnums", Scheme.m_iRecentBars);
        TiXmlElement* pList = pProject->InsertEndChild(TiXmlElement("selstockcondition"))->ToElement();
        for (int i = 0; i < Scheme.m_Formulas.Count(); ++i) {
            const CFormularContent* pF = Scheme.m_Formulas.At(i);
            TiXmlElement* pFormula = pList->InsertEndChild(TiXmlElement("formulars"))->ToElement();
            SetXmlAttrW(pFormula, "name", pF->name.GetString());
            for (int p = 0; p < pF->numPara && p < kFormulaMaxParams; ++p) {
                TiXmlElement* pParam = pFormula->InsertEndChild(TiXmlElement("Params"))->ToElement();
                SetXmlAttrW(pParam, "name", pF->namePara[p].GetString());
                char szValue[64];
                std::snprintf(szValue, sizeof szValue, "%f", double(pF->defaultValTemp[p]));
                pParam->SetAttribute("value", szValue);
            }
        }
    }
    return TiXmlDocToString(Doc);
}

bool WriteFile(const CString& StrPath, const CSelStockSchemeMap& Schemes, const CString& StrCurrent)
{
    if (StrPath.IsEmpty())
        return false;
    return SaveXmlFile(StrPath.GetString(), BuildText(Schemes, StrCurrent).c_str());
}

void MerchsOfRange(const CString& StrRangeName, CMerchManager* pMerchs, std::vector<CMerch*>& aMerchs)
{
    aMerchs.clear();
    if (StrRangeName.IsEmpty())
        return;
    const CArray<CMerch*, CMerch*>* pFound = nullptr;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
        pConfig->GetBlocksByName(StrRangeName, aBlocks);
    if (aBlocks.GetSize() > 0 && aBlocks[0])
        pFound = &aBlocks[0]->m_blockInfo.m_aSubMerchs;
    if (!pFound)
        if (T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(StrRangeName))
            pFound = &pBlock->m_aMerchs;
    CMarket* pMarket = nullptr;
    if (!pFound && pMerchs && pMerchs->FindMarket(StrRangeName, pMarket) && pMarket)
        pFound = &pMarket->m_MerchsPtr;
    if (!pFound)
        return;
    for (int i = 0; i < int(pFound->GetSize()); ++i)
        if (CMerch* p = pFound->GetAt(i))
            aMerchs.push_back(p);
    std::sort(aMerchs.begin(), aMerchs.end(), MerchLess);
    aMerchs.erase(std::unique(aMerchs.begin(), aMerchs.end(),
                              [](const CMerch* a, const CMerch* b) { return !MerchLess(a, b) && !MerchLess(b, a); }),
                  aMerchs.end());
}

}  // namespace selstock
