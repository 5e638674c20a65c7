#include "dialog/alarm/AlarmCenter.h"

#include "commonlib/XmlHelper.h"
#include "dialog/alarm/DrawAlarmManager.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

void CAlarmCenterBase::AddNotify(CAlarmNotify* pNotify)
{
    if (pNotify && !HasNotify(pNotify))
        m_aNotifies.push_back(pNotify);
}

void CAlarmCenterBase::DelNotify(CAlarmNotify* pNotify)
{
    m_aNotifies.erase(std::remove(m_aNotifies.begin(), m_aNotifies.end(), pNotify), m_aNotifies.end());
}

bool CAlarmCenterBase::HasNotify(const CAlarmNotify* pNotify) const
{
    return std::find(m_aNotifies.begin(), m_aNotifies.end(), pNotify) != m_aNotifies.end();
}

void CAlarmCenterBase::SetAlarmFlag(int iFlag)
{
    m_iAlarmFlag = iFlag;
    const std::vector<CAlarmNotify*> aNotifies = m_aNotifies;  // a listener may leave meanwhile
    for (CAlarmNotify* p : aNotifies)
        if (HasNotify(p))
            p->OnAlarmChanged(nullptr, kAlarmChangeSwitch, m_iKind);
}

// ---- the condition centre --------------------------------------------------------------------

bool CAlarmConditions::IsEmpty() const
{
    for (float f : m_aValues)
        if (f != 0)
            return false;
    return true;
}

bool CAlarmConditions::operator==(const CAlarmConditions& o) const
{
    return std::equal(std::begin(m_aValues), std::end(m_aValues), std::begin(o.m_aValues)) && m_bCloud == o.m_bCloud;
}

CAlarmCenterNew::CAlarmCenterNew() : CAlarmCenterBase(0)
{
    CArbitrageManage::Instance()->AddNotify(this);
}

CAlarmCenterNew::~CAlarmCenterNew()
{
    CArbitrageManage::Instance()->DelNotify(this);
}

void CAlarmCenterNew::Notify(void* pObject, int iCode)
{
    const std::vector<CAlarmNotify*> aNotifies = GetNotifies();  // a listener may leave meanwhile
    for (CAlarmNotify* p : aNotifies)
        if (HasNotify(p))
            p->OnAlarmChanged(pObject, iCode, GetKind());
}

int CAlarmCenterNew::GetMerchFixAlarms(CMerch* pMerch, CAlarmConditions& Out) const
{
    auto it = m_mapMerch.find(pMerch);
    if (it == m_mapMerch.end())
        return 0;
    Out = it->second;
    return 1;
}

void CAlarmCenterNew::AddMerchAlarms(CMerch* pMerch, const CAlarmConditions& Cdts)
{
    if (!pMerch)
        return;
    m_mapMerch[pMerch] = Cdts;
    Notify(pMerch, kAlarmChangeAdded);
}

void CAlarmCenterNew::ModifyMerchAlarms(CMerch* pMerch, const CAlarmConditions& Cdts)
{
    auto it = m_mapMerch.find(pMerch);
    if (it == m_mapMerch.end())
        return;
    it->second = Cdts;
    Notify(pMerch, kAlarmChangeModified);
}

void CAlarmCenterNew::DelMerchAlarms(CMerch* pMerch)
{
    if (m_mapMerch.erase(pMerch))
        Notify(pMerch, kAlarmChangeDeleted);
}

void CAlarmCenterNew::DelAllMerchAlarms()
{
    if (m_mapMerch.empty())
        return;
    m_mapMerch.clear();
    Notify(nullptr, kAlarmChangeModified);
}

int CAlarmCenterNew::GetArbitrageFixAlarms(CArbitrage* pArb, CAlarmConditions& Out) const
{
    auto it = m_mapArbitrage.find(pArb);
    if (it == m_mapArbitrage.end())
        return 0;
    Out = it->second;
    return 1;
}

void CAlarmCenterNew::AddArbitrageAlarms(CArbitrage* pArb, const CAlarmConditions& Cdts)
{
    if (!CArbitrageManage::Instance()->IsStored(pArb))
        return;
    m_mapArbitrage[pArb] = Cdts;
    Notify(pArb, kAlarmChangeAdded);
}

void CAlarmCenterNew::ModifyArbitrageAlarms(CArbitrage* pArb, const CAlarmConditions& Cdts)
{
    auto it = m_mapArbitrage.find(pArb);
    if (it == m_mapArbitrage.end())
        return;
    it->second = Cdts;
    Notify(pArb, kAlarmChangeModified);
}

void CAlarmCenterNew::DelArbitrageAlarms(CArbitrage* pArb)
{
    if (m_mapArbitrage.erase(pArb))
        Notify(pArb, kAlarmChangeDeleted);
}

void CAlarmCenterNew::DelAllArbitrageAlarms()
{
    if (m_mapArbitrage.empty())
        return;
    m_mapArbitrage.clear();
    Notify(nullptr, kAlarmChangeModified);
}

void CAlarmCenterNew::OnArbitrageDel(const CArbitrage&)
{
    // The deleted definition's address is gone from the store: its alarm goes with it.
    const CArbitrageManage* pStore = CArbitrageManage::Instance();
    for (auto it = m_mapArbitrage.begin(); it != m_mapArbitrage.end();) {
        if (pStore->IsStored(it->first)) {
            ++it;
            continue;
        }
        CArbitrage* pGone = it->first;
        it = m_mapArbitrage.erase(it);
        Notify(pGone, kAlarmChangeDeleted);
    }
}

bool CAlarmCenterNew::SaveDrawAlarmToFile() const
{
    return CDrawAlarmManager::Instance()->Save();
}

namespace {

const char* const kValueAttrs[5] = {"v0", "v1", "v2", "v3", "v4"};

void ConditionsToXml(TiXmlElement& e, const CAlarmConditions& c)
{
    for (int i = 0; i < 5; ++i)
        SetXmlAttrFloat(&e, kValueAttrs[i], double(c.m_aValues[i]));
    e.SetAttribute("cloud", c.m_bCloud);
}

CAlarmConditions ConditionsFromXml(const TiXmlElement& e)
{
    CAlarmConditions c;
    for (int i = 0; i < 5; ++i)
        if (const char* psz = e.Attribute(kValueAttrs[i]))
            c.m_aValues[i] = std::strtof(psz, nullptr);
    c.m_bCloud = GetXmlAttrInt(&e, "cloud");
    return c;
}

}  // namespace

bool CAlarmCenterNew::ToXmlFile(const CString& StrPath) const
{
    if (StrPath.IsEmpty())
        return false;
    TiXmlDocument doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(doc, "alarm", "1.0");
    pRoot->SetAttribute("alarmflag", GetAlarmFlag());
    pRoot->SetAttribute("promptflag", GetPromptFlag());
    pRoot->SetAttribute("alarmtype", int(GetAlarmtType()));
    for (const auto& [pMerch, Cdts] : m_mapMerch) {
        TiXmlElement e("MerchAlarm");
        e.SetAttribute("market", pMerch->GetMarketId());
        SetXmlAttrW(&e, "code", pMerch->GetCode().GetString());
        ConditionsToXml(e, Cdts);
        pRoot->InsertEndChild(e);
    }
    for (const auto& [pArb, Cdts] : m_mapArbitrage) {
        TiXmlElement e("ArbitrageAlarm");
        ConditionsToXml(e, Cdts);
        TiXmlElement Def("Arbitrage");
        pArb->ToXmlElement(Def);
        e.InsertEndChild(Def);
        pRoot->InsertEndChild(e);
    }
    FormularAlarmsToXml(*pRoot);
    for (const TiXmlElement& e : m_aUnresolved)
        pRoot->InsertEndChild(e);
    return SaveTiXmlDoc(doc, StrPath.GetString());
}

bool CAlarmCenterNew::ToXml() const
{
    return ToXmlFile(m_StrPath);
}

int CAlarmCenterNew::FromXml(const CString& StrPath, const CMerchManager* pMerchs)
{
    m_mapMerch.clear();
    m_mapArbitrage.clear();
    m_aUnresolved.clear();
    DelAllFormularAlarms();
    m_StrPath = StrPath;
    TiXmlDocument doc;
    int iResult = 0;
    if (!StrPath.IsEmpty() && LoadUserXmlDoc(doc, StrPath.GetString()) == EUserXml::Loaded && doc.RootElement()) {
        const TiXmlElement* pRoot = doc.RootElement();
        SetAlarmType(unsigned(GetXmlAttrInt(pRoot, "alarmtype")));
        SetPromptFlag(GetXmlAttrInt(pRoot, "promptflag"));
        for (const TiXmlElement* e = pRoot->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const std::string strName = e->Value();
            if (strName == "MerchAlarm") {
                CMerch* pMerch = pMerchs ? pMerchs->FindMerch(CString(GetXmlAttrW(e, "code").c_str()),
                                                              GetXmlAttrInt(e, "market", -1))
                                         : nullptr;
                if (pMerch)
                    m_mapMerch[pMerch] = ConditionsFromXml(*e);
                else
                    m_aUnresolved.push_back(*e);
            } else if (strName == "ArbitrageAlarm") {
                CArbitrage Arb;
                const TiXmlElement* pDef = e->FirstChildElement("Arbitrage");
                const CArbitrage* pStored = pDef && Arb.FromXmlElement(*pDef, pMerchs)
                                                ? CArbitrageManage::Instance()->FindStored(Arb)
                                                : nullptr;
                if (pStored)
                    m_mapArbitrage[const_cast<CArbitrage*>(pStored)] = ConditionsFromXml(*e);
                else
                    m_aUnresolved.push_back(*e);
            } else if (strName == "FormularAlarm") {
                FormularAlarmFromXml(*e);
            }
        }
        iResult = 1;
        SetAlarmFlag(GetXmlAttrInt(pRoot, "alarmflag"));  // last: listeners read the loaded state
    }
    const std::vector<CAlarmNotify*> aNotifies = GetNotifies();
    for (CAlarmNotify* p : aNotifies)
        if (HasNotify(p))
            p->OnAlarmsReloaded();
    return iResult;
}
