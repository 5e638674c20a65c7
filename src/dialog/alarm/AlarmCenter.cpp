#include "dialog/alarm/AlarmCenter.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/IoViewListner.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "dialog/alarm/DrawAlarmManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <mmsystem.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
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

CString CAlarmConditions::CheckInput(float fUpper, float fLower, float fRise, float fFall, bool bSpread)
{
    if ((!bSpread && (fUpper < 0 || fLower < 0)) || fRise < 0 || fFall < 0)
        return CLanguage::GetInistance().TranslateText(L"DlgAlarmModifyNew_160_0", L"价格和幅度不能为负数");
    if (fUpper != 0 && fLower != 0 && fLower >= fUpper)
        return CLanguage::GetInistance().TranslateText(L"dlgalarmmodify_103_0", L"上破价必须大于下破价");
    return CString();
}

// The centre's ear on the center manager: the merchandise it attends get their pushed
// prices checked.
class CAlarmCenterNew::CPriceListener : public CIoViewListner {
public:
    explicit CPriceListener(CAlarmCenterNew& Centre) : m_Centre(Centre) {}
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { m_Centre.OnMerchPrice(pMerch); }
    DWORD GetNeedPushDataType() override { return EDSTPrice; }
    void GetSmartAttendArray(CSmartAttendMerchArray& aAttends) override
    {
        std::vector<CMerch*> aMerchs;
        m_Centre.GetAttendMerchs(aMerchs);
        for (CMerch* p : aMerchs)
            aAttends.Add(CSmartAttendMerch(p, EDSTPrice));
    }

private:
    CAlarmCenterNew& m_Centre;
};

CAlarmCenterNew::CAlarmCenterNew() : CAlarmCenterBase(0)
{
    SetAlarmType(kAlarmTypeDefault);
    CArbitrageManage::Instance()->AddNotify(this);
}

CAlarmCenterNew::~CAlarmCenterNew()
{
    SetCenterManager(nullptr);
    CArbitrageManage::Instance()->DelNotify(this);
}

void CAlarmCenterNew::SetCenterManager(CAbsCenterManager* pCenter)
{
    if (pCenter == m_pCenter)
        return;
    if (m_pCenter && m_pListener) {
        m_pCenter->DelViewListner(m_pListener);
        m_pCenter->OnAttendChanged();
    }
    delete m_pListener;
    m_pListener = nullptr;
    m_pCenter = pCenter;
    if (m_pCenter) {
        m_pListener = new CPriceListener(*this);
        m_pCenter->AddViewListner(m_pListener);
        m_pCenter->OnAttendChanged();
    }
}

void CAlarmCenterNew::AttendChanged()
{
    if (m_pCenter)
        m_pCenter->OnAttendChanged();
}

void CAlarmCenterNew::GetAttendMerchs(std::vector<CMerch*>& aOut) const
{
    aOut.clear();
    std::set<CMerch*> setSeen;
    auto Add = [&](CMerch* p) {
        if (p && setSeen.insert(p).second)
            aOut.push_back(p);
    };
    for (const auto& [pMerch, Cdts] : m_mapMerch)
        if (!Cdts.IsEmpty())
            Add(pMerch);
    for (const auto& [pArb, Cdts] : m_mapArbitrage) {
        if (Cdts.IsEmpty())
            continue;
        CArray<CMerch*, CMerch*> aLegs;
        pArb->GetOtherMerchs(aLegs);
        for (INT_PTR i = 0; i < aLegs.GetSize(); ++i)
            Add(aLegs[i]);
    }
    std::vector<CMerch*> aFormulaLine;  // formula block members, drawn-line merchandise
    GetFormularAttendMerchs(aFormulaLine, m_pCenter);
    for (CMerch* p : aFormulaLine)
        Add(p);
}

CString CAlarmCenterNew::ConditionText(E_PriceCondition eCondition, float fValue, int iDecimals)
{
    CLanguage& Lang = CLanguage::GetInistance();
    switch (eCondition) {
    case EPCUpper:
        return Lang.TranslateText(L"AlarmCenter_200_0", L"上破价") + Float2String(fValue, iDecimals);
    case EPCLower:
        return Lang.TranslateText(L"AlarmCenter_202_0", L"下破价") + Float2String(fValue, iDecimals);
    case EPCRise:
        return Lang.TranslateText(L"AlarmCenter_204_0", L"涨幅达到") + Float2String(fValue, 2) + L"%";
    case EPCFall:
        return Lang.TranslateText(L"AlarmCenter_206_0", L"跌幅达到") + Float2String(fValue, 2) + L"%";
    default:
        return CString();
    }
}

CString CAlarmCenterNew::CustomSoundFile(const CString& StrUser)
{
    return CPathFactory::GetCustomAlarmPath(StrUser) + L"CustomAlarm.wav";
}

namespace {

// Whether each price condition holds for a value against its reference (the previous
// close for the percents); a condition of 0 is not set.
void EvaluateAlarmConditions(const CAlarmConditions& Cdts, float fValue, float fBase, bool abHolds[4])
{
    abHolds[0] = Cdts.m_aValues[0] > 0 && fValue >= Cdts.m_aValues[0];
    abHolds[1] = Cdts.m_aValues[1] > 0 && fValue <= Cdts.m_aValues[1];
    const bool bPercent = fBase > 0;
    const double fChange = bPercent ? (double(fValue) - fBase) * 100.0 / fBase : 0;
    abHolds[2] = bPercent && Cdts.m_aValues[3] > 0 && fChange >= Cdts.m_aValues[3] - 1e-6;
    abHolds[3] = bPercent && Cdts.m_aValues[4] > 0 && -fChange >= Cdts.m_aValues[4] - 1e-6;
}

}  // namespace

void CAlarmCenterNew::OnMerchPrice(CMerch* pMerch)
{
    if (!pMerch || !GetAlarmFlag())
        return;
    if (m_mapMerch.count(pMerch))
        CheckMerch(pMerch);
    CheckFormularAndLineAlarms(pMerch, m_pCenter);
    if (m_mapArbitrage.empty())
        return;
    std::vector<CArbitrage*> aArbs;  // firing may change the map
    for (const auto& [pArb, Cdts] : m_mapArbitrage)
        if (pArb->UsesMerch(pMerch))
            aArbs.push_back(pArb);
    for (CArbitrage* pArb : aArbs)
        if (m_mapArbitrage.count(pArb))
            CheckArbitrage(pArb);
}

void CAlarmCenterNew::CheckMerch(CMerch* pMerch)
{
    const CRealtimePrice* pPrice = pMerch->m_pRealtimePrice;
    if (!pPrice || pPrice->m_fPriceNew <= 0)
        return;  // no trade yet: nothing to compare
    const CAlarmConditions Cdts = m_mapMerch[pMerch];
    bool abHolds[4];
    EvaluateAlarmConditions(Cdts, pPrice->m_fPriceNew, pPrice->m_fPricePrevClose, abHolds);
    static const int kValueOf[4] = {0, 1, 3, 4};
    T_ArmState& Arm = m_mapArm[pMerch];
    std::vector<CString> aTexts;
    for (int i = 0; i < EPCCount; ++i) {
        if (abHolds[i] && !Arm.m_abFired[i])
            aTexts.push_back(ConditionText(E_PriceCondition(i), Cdts.m_aValues[kValueOf[i]], pMerch->m_MerchInfo.m_iSaveDec));
        Arm.m_abFired[i] = abHolds[i];
    }
    for (const CString& StrText : aTexts)
        FireMerchAlarm(pMerch, StrText, -1);
}

void CAlarmCenterNew::CheckArbitrage(CArbitrage* pArb)
{
    const CAlarmConditions Cdts = m_mapArbitrage[pArb];
    if (Cdts.m_aValues[2] != 1.0f)
        return;  // the alarm is switched off
    const float fSpread = pArb->GetPrice(EAHLatestSpread);
    if (CArbitrage::IsNoValue(fSpread))
        return;
    bool abHolds[4];
    // A spread may be negative: the break prices compare it as it is, the percents are not used.
    abHolds[0] = Cdts.m_aValues[0] != 0 && fSpread >= Cdts.m_aValues[0];
    abHolds[1] = Cdts.m_aValues[1] != 0 && fSpread <= Cdts.m_aValues[1];
    T_ArmState& Arm = m_mapArm[pArb];
    std::vector<CString> aTexts;
    for (int i = 0; i < 2; ++i) {
        if (abHolds[i] && !Arm.m_abFired[i])
            aTexts.push_back(ConditionText(E_PriceCondition(i), Cdts.m_aValues[i], pArb->GetSaveDec()));
        Arm.m_abFired[i] = abHolds[i];
    }
    for (const CString& StrText : aTexts)
        FireArbitrageAlarm(pArb, StrText);
}

CAlarmCenterNew::E_AlarmSound CAlarmCenterNew::ChooseAlarmSound(unsigned uType)
{
    if (uType & kAlarmTypeNoSound)
        return EASNone;
    if (uType & kAlarmTypeCustomSound)
        return EASCustom;
    return (uType & kAlarmTypeSystemSound) ? EASSystem : EASNone;
}

CString CAlarmCenterNew::ShippedSoundFile()
{
    const CString StrRoot = CPathFactory::GetResourcePath();
    return StrRoot.IsEmpty() ? CString(L"./Sound/alarm.wav") : StrRoot + L"Sound/alarm.wav";
}

void CAlarmCenterNew::PlayAlarmSound()
{
    switch (ChooseAlarmSound(GetAlarmtType())) {
    case EASSystem:
        ::MessageBeep(MB_ICONWARNING);
        break;
    case EASCustom: {
        // The user's tone; our own when the user has none (yet).
        const CString StrFile = m_pCenter ? CustomSoundFile(m_pCenter->GetUserName()) : CString();
        if (StrFile.IsEmpty() || !::PathFileExistsW(StrFile) ||
            !::PlaySound(StrFile, nullptr, SND_FILENAME | SND_NOSTOP | SND_ASYNC))
            ::PlaySound(ShippedSoundFile(), nullptr, SND_FILENAME | SND_NOSTOP | SND_ASYNC);
        break;
    }
    default:
        break;
    }
}

void CAlarmCenterNew::FireMerchAlarm(CMerch* pMerch, const CString& StrText, int iCycle)
{
    if (!pMerch)
        return;
    PlayAlarmSound();
    const std::vector<CAlarmNotify*> aNotifies = GetNotifies();  // a listener may leave meanwhile
    for (CAlarmNotify* p : aNotifies)
        if (HasNotify(p))
            p->OnMerchAlarm(pMerch, StrText, GetKind(), iCycle);
}

void CAlarmCenterNew::FireArbitrageAlarm(CArbitrage* pArb, const CString& StrText)
{
    if (!pArb)
        return;
    PlayAlarmSound();
    const std::vector<CAlarmNotify*> aNotifies = GetNotifies();
    for (CAlarmNotify* p : aNotifies)
        if (HasNotify(p))
            p->OnArbitrageAlarm(pArb, StrText);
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
    m_mapArm.erase(pMerch);  // the new conditions are armed
    AttendChanged();
    Notify(pMerch, kAlarmChangeAdded);
}

void CAlarmCenterNew::ModifyMerchAlarms(CMerch* pMerch, const CAlarmConditions& Cdts)
{
    auto it = m_mapMerch.find(pMerch);
    if (it == m_mapMerch.end())
        return;
    it->second = Cdts;
    m_mapArm.erase(pMerch);
    AttendChanged();
    Notify(pMerch, kAlarmChangeModified);
}

void CAlarmCenterNew::DelMerchAlarms(CMerch* pMerch)
{
    if (m_mapMerch.erase(pMerch)) {
        m_mapArm.erase(pMerch);
        AttendChanged();
        Notify(pMerch, kAlarmChangeDeleted);
    }
}

void CAlarmCenterNew::DelAllMerchAlarms()
{
    if (m_mapMerch.empty())
        return;
    for (const auto& [pMerch, Cdts] : m_mapMerch)
        m_mapArm.erase(pMerch);
    m_mapMerch.clear();
    AttendChanged();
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
    m_mapArm.erase(pArb);
    AttendChanged();
    Notify(pArb, kAlarmChangeAdded);
}

void CAlarmCenterNew::ModifyArbitrageAlarms(CArbitrage* pArb, const CAlarmConditions& Cdts)
{
    auto it = m_mapArbitrage.find(pArb);
    if (it == m_mapArbitrage.end())
        return;
    it->second = Cdts;
    m_mapArm.erase(pArb);
    AttendChanged();
    Notify(pArb, kAlarmChangeModified);
}

void CAlarmCenterNew::DelArbitrageAlarms(CArbitrage* pArb)
{
    if (m_mapArbitrage.erase(pArb)) {
        m_mapArm.erase(pArb);
        AttendChanged();
        Notify(pArb, kAlarmChangeDeleted);
    }
}

void CAlarmCenterNew::DelAllArbitrageAlarms()
{
    if (m_mapArbitrage.empty())
        return;
    for (const auto& [pArb, Cdts] : m_mapArbitrage)
        m_mapArm.erase(pArb);
    m_mapArbitrage.clear();
    AttendChanged();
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
        m_mapArm.erase(pGone);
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
    m_mapArm.clear();
    m_aUnresolved.clear();
    DelAllFormularAlarms();
    m_StrPath = StrPath;
    TiXmlDocument doc;
    int iResult = 0;
    if (!StrPath.IsEmpty() && LoadUserXmlDoc(doc, StrPath.GetString()) == EUserXml::Loaded && doc.RootElement()) {
        const TiXmlElement* pRoot = doc.RootElement();
        SetAlarmType(unsigned(GetXmlAttrInt(pRoot, "alarmtype", int(kAlarmTypeDefault))));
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
    AttendChanged();
    const std::vector<CAlarmNotify*> aNotifies = GetNotifies();
    for (CAlarmNotify* p : aNotifies)
        if (HasNotify(p))
            p->OnAlarmsReloaded();
    return iResult;
}
