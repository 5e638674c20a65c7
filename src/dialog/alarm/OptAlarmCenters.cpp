// The option alarm centre (switches, scope, our service and its deliveries) and the option
// monitor centre (the user's contracts and conditions, checked on live prices).
#include "dialog/alarm/AlarmCenter.h"

#include "alarm/OptAlarmService.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/IoViewListner.h"
#include "commonlib/FileUtil.h"
#include "commonlib/XmlHelper.h"
#include "commonlib/UserFile.h"
#include "damagedfile.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// The sound of an option alarm by its type: "no sound" wins, then the user's tone, then the
// system sound.
void PlayOptionAlarmSound(unsigned uType, CAbsCenterManager* pCenter)
{
    switch (CAlarmCenterNew::ChooseAlarmSound(uType)) {
    case CAlarmCenterNew::EASSystem:
        ::MessageBeep(MB_ICONWARNING);
        break;
    case CAlarmCenterNew::EASCustom: {
        // The user's tone depends on the logged-in name, so without a center manager the path
        // stays empty and the shipped sound is tried instead.
        const CString StrFile = pCenter ? CAlarmCenterNew::CustomSoundFile(pCenter->GetUserName()) : CString();
        // SND_NOSTOP makes PlaySound fail while another sound is playing. The shipped sound is
        // then tried with the same flag, so a burst of alarms does not cut off a tone already
        // running.
        if (StrFile.IsEmpty() || !::PathFileExistsW(StrFile) ||
            !::PlaySound(StrFile, nullptr, SND_FILENAME | SND_NOSTOP | SND_ASYNC))
            ::PlaySound(CAlarmCenterNew::ShippedSoundFile(), nullptr, SND_FILENAME | SND_NOSTOP | SND_ASYNC);
        break;
    }
    default:
        break;
    }
}

// Reads a settings file; a file that is there but does not parse is set aside (the user is
// told) and false returned, as for a missing one.
bool LoadOptSettings(const CString& StrPath, const char* pszKind, TiXmlDocument& Doc)
{
    std::string strText;
    if (StrPath.IsEmpty() || ReadUserFile(StrPath.GetString(), strText) != EUserFile::Loaded)
        return false;
    Doc.Parse(strText.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* pRoot = Doc.RootElement();
    // The root must also carry the expected kind: an "OptMonitor" file found where "OptAlarm" is
    // expected is set aside like one that does not parse.
    if (Doc.Error() || !pRoot || std::string(pRoot->Value()) != "XMLDATA" ||
        GetXmlAttrW(pRoot, "data") != std::wstring(CA2W(pszKind, CP_UTF8))) {
        platform::sys::SetAsideDamagedFile(StrPath.GetString());
        return false;
    }
    return true;
}

TiXmlElement MakeOptSettingsRoot(const char* pszKind)
{
    TiXmlElement Root("XMLDATA");
    Root.SetAttribute("version", "1.0");
    Root.SetAttribute("app", "plexar");
    Root.SetAttribute("data", pszKind);
    return Root;
}

bool SaveOptSettings(const CString& StrPath, const TiXmlElement& Root)
{
    if (StrPath.IsEmpty())
        return false;
    TiXmlDocument Doc;
    Doc.InsertEndChild(TiXmlDeclaration("1.0", "utf-8", ""));
    Doc.InsertEndChild(Root);
    TiXmlPrinter Printer;
    Doc.Accept(&Printer);
    return SaveToFile(StrPath.GetString(), Printer.CStr(), Printer.Size(), false);
}

void SwitchesToXml(const CAlarmCenterBase& Centre, TiXmlElement& Root)
{
    Root.SetAttribute("alarmFlag", Centre.GetAlarmFlag());
    Root.SetAttribute("promptFlag", Centre.GetPromptFlag());
    Root.SetAttribute("alarmType", int(Centre.GetAlarmtType()));
}

// A missing attribute leaves that switch at its present value, so a file without "promptFlag"
// keeps the centre's own setting.
void SwitchesFromXml(CAlarmCenterBase& Centre, const TiXmlElement& Root)
{
    int i = 0;
    if (Root.QueryIntAttribute("alarmType", &i) == TIXML_SUCCESS)
        Centre.SetAlarmType(unsigned(i));
    if (Root.QueryIntAttribute("promptFlag", &i) == TIXML_SUCCESS)
        Centre.SetPromptFlag(i);
    if (Root.QueryIntAttribute("alarmFlag", &i) == TIXML_SUCCESS)
        Centre.SetAlarmFlag(i);
}

// Operator codes as stored in the condition. With value 10 and threshold 10, codes 1 and 3 hold
// while 0 and 2 do not; an unknown code does not hold.
bool Compare(double fValue, int iOperator, double fThreshold)
{
    switch (iOperator) {
    case 0: return fValue > fThreshold;
    case 1: return fValue >= fThreshold;
    case 2: return fValue < fThreshold;
    case 3: return fValue <= fThreshold;
    default: return false;
    }
}

}  // namespace

// Parts that are switched off count too: two conditions with the volume part off but different
// thresholds are unequal.
bool _OptMonitorCondition::operator==(const _OptMonitorCondition& o) const
{
    return m_iVolumeOn == o.m_iVolumeOn && m_iDirection == o.m_iDirection && m_iOperator == o.m_iOperator &&
           m_iThreshold == o.m_iThreshold && m_iHoldOn == o.m_iHoldOn && m_iHoldQuantity == o.m_iHoldQuantity &&
           m_iFormulaOn == o.m_iFormulaOn && m_iCombine == o.m_iCombine;
}

// ---- the option alarm centre ----

COptAlarmCenter::COptAlarmCenter() : CAlarmCenterBase(1)
{
    SetAlarmType(kAlarmTypeDefault);
}

COptAlarmCenter::~COptAlarmCenter()
{
    // The service's callback captures this centre, so feed and service have to be stopped before
    // the members go.
    CloseAlarmService();
}

void COptAlarmCenter::AddNotify(CAlarmNotify* pNotify)
{
    CAlarmCenterBase::AddNotify(pNotify);
    // A listener that also implements the service observer interface goes into a second list as
    // well. That list has its own mutex because deliveries walk it while listeners come and go.
    if (auto* pObs = dynamic_cast<optAlarmService::IOptAlarmServiceObs*>(pNotify)) {
        std::lock_guard<std::mutex> Lock(m_ObsMutex);
        if (std::find(m_aObservers.begin(), m_aObservers.end(), pObs) == m_aObservers.end())
            m_aObservers.push_back(pObs);
    }
}

// Once this returns no delivery reaches the observer, since the erase waits for the mutex held
// during a delivery. Call it while the listener is still whole: from its base class destructor the
// dynamic_cast would no longer find the observer part, and its pointer would stay in the list.
void COptAlarmCenter::DelNotify(CAlarmNotify* pNotify)
{
    CAlarmCenterBase::DelNotify(pNotify);
    if (auto* pObs = dynamic_cast<optAlarmService::IOptAlarmServiceObs*>(pNotify)) {
        std::lock_guard<std::mutex> Lock(m_ObsMutex);
        m_aObservers.erase(std::remove(m_aObservers.begin(), m_aObservers.end(), pObs), m_aObservers.end());
    }
}

void COptAlarmCenter::SynAlarmRealType()
{
    // With no service running the scope is just kept in m_lRealType; StartAlarmService hands it
    // over later.
    if (m_pService)
        m_pService->SetScope(m_lRealType);
}

// wParam carries a pointer to the first record and lParam the count. Listeners get the same
// pointer, so the array must stay valid until the call returns.
void COptAlarmCenter::SysAlarmNotify(WPARAM wParam, LPARAM lParam)
{
    const auto* pRecords = reinterpret_cast<const T_OptAlarmContract*>(wParam);
    const int iCount = int(lParam);
    if (!pRecords || iCount <= 0)
        return;
    // The alarm flag silences the sound only; the records still go to the listeners below.
    if (GetAlarmFlag())
        PlayOptionAlarmSound(GetAlarmtType(), m_pService ? m_pServiceCenter : nullptr);
    const std::vector<CAlarmNotify*> aNotifies = GetNotifies();  // a listener may leave meanwhile
    for (CAlarmNotify* p : aNotifies)
        if (HasNotify(p))
            p->OptSysAlarm(pRecords, iCount);
}

// Restarts when already running. A null manager therefore also ends the current service and
// returns false.
bool COptAlarmCenter::StartAlarmService(CAbsCenterManager* pCenter)
{
    CloseAlarmService();
    if (!pCenter)
        return false;
    m_pServiceCenter = pCenter;
    m_pService = std::make_unique<optAlarmService::COptAlarmService>(
        [this](const T_OptAlarmContract* pRecords, int iCount) { DeliverServiceRecords(pRecords, iCount); });
    // The scope is set before Start so that the service does not begin with another one. The feed
    // comes last because it is built on the running service.
    m_pService->SetScope(m_lRealType);
    m_pService->Start();
    m_pFeed = std::make_unique<optAlarmService::COptAlarmQuoteFeed>(*m_pService, pCenter);
    m_pFeed->Start();
    return true;
}

// Tears down in the reverse order of StartAlarmService: the feed refers to the service and must be
// gone before it. Calling this with nothing running does no harm, which the destructor and a first
// start rely on.
void COptAlarmCenter::CloseAlarmService()
{
    if (m_pFeed) {
        m_pFeed->Stop();
        m_pFeed.reset();
    }
    if (m_pService) {
        m_pService->Stop();
        m_pService.reset();
    }
    m_pServiceCenter = nullptr;
}

void COptAlarmCenter::DeliverServiceRecords(const T_OptAlarmContract* pRecords, int iCount)
{
    if (!pRecords || iCount <= 0)
        return;
    // Held through the delivery: an observer leaving waits for it, and every observer only
    // hands the list on, so nothing here waits for the UI thread.
    std::lock_guard<std::mutex> Lock(m_ObsMutex);
    // The mutex is not recursive, so an observer must not call AddNotify or DelNotify on this
    // centre from inside this call; it would block on itself.
    for (optAlarmService::IOptAlarmServiceObs* pObs : m_aObservers)
        pObs->OnServiceAlarmRecords(pRecords, iCount);
}

bool COptAlarmCenter::FromXml(const CString& StrPath)
{
    // Kept even when loading fails, so that a later ToXml can create the file.
    m_StrPath = StrPath;
    TiXmlDocument Doc;
    if (!LoadOptSettings(StrPath, "OptAlarm", Doc))
        return false;
    const TiXmlElement* pRoot = Doc.RootElement();
    SwitchesFromXml(*this, *pRoot);
    int i = 0;
    if (pRoot->QueryIntAttribute("realType", &i) == TIXML_SUCCESS)
        m_lRealType = i;
    // A service already running takes over the loaded scope at once.
    SynAlarmRealType();
    return true;
}

bool COptAlarmCenter::ToXml() const
{
    TiXmlElement Root = MakeOptSettingsRoot("OptAlarm");
    SwitchesToXml(*this, Root);
    Root.SetAttribute("realType", int(m_lRealType));
    return SaveOptSettings(m_StrPath, Root);
}

// ---- the option monitor centre ----

class COptMonitorCenter::CPriceListener : public CIoViewListner {
public:
    explicit CPriceListener(COptMonitorCenter& Centre) : m_Centre(Centre) {}
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { m_Centre.OnMerchPrice(pMerch); }
    DWORD GetNeedPushDataType() override { return EDSTPrice; }
    // The list is read from the centre on every request, which is why each change of the contracts
    // is followed by OnAttendChanged.
    void GetSmartAttendArray(CSmartAttendMerchArray& aAttends) override
    {
        for (CMerch* p : m_Centre.GetMonitoredMerchs())
            aAttends.Add(CSmartAttendMerch(p, EDSTPrice));
    }

private:
    COptMonitorCenter& m_Centre;
};

COptMonitorCenter::COptMonitorCenter() : CAlarmCenterBase(2)
{
    SetAlarmType(kAlarmTypeDefault);
}

COptMonitorCenter::~COptMonitorCenter()
{
    // Detaches and deletes the price listener, which holds a reference to this centre.
    SetCenterManager(nullptr);
}

void COptMonitorCenter::SetCenterManager(CAbsCenterManager* pCenter)
{
    if (pCenter == m_pCenter)
        return;
    // The listener leaves the old manager before it is deleted; otherwise the manager would keep a
    // dangling pointer.
    if (m_pCenter && m_pListener)
        m_pCenter->DelViewListner(m_pListener);
    delete m_pListener;
    m_pListener = nullptr;
    m_pCenter = pCenter;
    if (m_pCenter) {
        m_pListener = new CPriceListener(*this);
        m_pCenter->AddViewListner(m_pListener);
        // Contracts may have been added before there was a manager, so their prices are asked for
        // now.
        m_pCenter->OnAttendChanged();
    }
}

// Drops the contracts and their fired marks. Condition, months and formulas stay until
// AddMerchAlarms replaces them.
void COptMonitorCenter::DelAllMerchAlarms()
{
    m_aMerchs.clear();
    m_mapFired.clear();
    if (m_pCenter)
        m_pCenter->OnAttendChanged();
}

// Condition, months and formulas are replaced as a whole and apply to every watched contract,
// while the contracts are merged: with A and B watched, adding B and C leaves A, B and C.
void COptMonitorCenter::AddMerchAlarms(const CArray<CMerch*, CMerch*>& aMerchs, const _OptMonitorCondition& Condition,
                                       const std::vector<T_OptTreeCheckNode>& aNodes, const T_AlarmFormularCdts& Formulas)
{
    m_Condition = Condition;
    m_aNodes = aNodes;
    m_Formulas = Formulas;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        if (aMerchs[i] && std::find(m_aMerchs.begin(), m_aMerchs.end(), aMerchs[i]) == m_aMerchs.end())
            m_aMerchs.push_back(aMerchs[i]);
    // Marks earned under the previous condition must not hold back the new one, so every contract
    // is armed again.
    m_mapFired.clear();
    if (m_pCenter)
        m_pCenter->OnAttendChanged();
}

void COptMonitorCenter::CollectMerchs(CMerchManager* pMerchs, const std::vector<T_OptTreeCheckNode>& aNodes,
                                      CArray<CMerch*, CMerch*>& aOut)
{
    aOut.RemoveAll();
    CMarket* pMarket = pMerchs ? pMerchs->FindMarket(optAlarmService::kOptionMarketId) : nullptr;
    if (!pMarket)
        return;
    for (INT_PTR i = 0; i < pMarket->m_MerchsPtr.GetSize(); ++i) {
        CMerch* p = pMarket->m_MerchsPtr[i];
        if (!p)
            continue;
        // There is no break after a match, so repeated nodes put a contract into aOut more than
        // once; AddMerchAlarms skips the repeats.
        for (const T_OptTreeCheckNode& Node : aNodes)
            // The node names the product (its code's letters, "HSI"); a stock option's
            // underlying is its stock, so either names the contract's underlying.
            if ((p->m_MerchInfo.m_StrProductCode == Node.m_StrCode || p->m_MerchInfo.m_StrUnderlyingCode == Node.m_StrCode) &&
                p->m_MerchInfo.m_iExpiryDate == Node.m_iMonth)
                aOut.Add(p);
    }
}

// Each part that is switched on adds one result, and the results are combined at the end. Without
// pBars the formulas run over the merchandise's own bars, whose last one may still be forming.
bool COptMonitorCenter::ConditionsHold(CMerch* pMerch, const CKLineArray* pBars) const
{
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return false;
    const CRealtimePrice& Price = *pMerch->m_pRealtimePrice;
    std::vector<bool> aResults;
    if (m_Condition.m_iVolumeOn) {
        // A deal at the ask was bought, at the bid sold.
        const float fAsk = Price.m_astSellPrices[0].m_fPrice, fBid = Price.m_astBuyPrices[0].m_fPrice;
        // A price of 0 means no quote on that side and must not match. With bid 5.0 and ask 5.2, a
        // deal at 5.2 was bought and one at 5.0 sold; one at 5.1 is neither and passes only when
        // the direction is neither 0 nor 1.
        const bool bBought = fAsk > 0 && Price.m_fPriceNew >= fAsk;
        const bool bSold = fBid > 0 && Price.m_fPriceNew <= fBid;
        const bool bDirection = m_Condition.m_iDirection == 0   ? bBought
                                : m_Condition.m_iDirection == 1 ? bSold
                                                                : true;
        // Without a current volume the part fails; otherwise "less than 10" would hold at 0.
        aResults.push_back(bDirection && Price.m_fVolumeCur > 0 &&
                           Compare(Price.m_fVolumeCur, m_Condition.m_iOperator, m_Condition.m_iThreshold));
    }
    if (m_Condition.m_iHoldOn) {
        // Quantity 1 takes the current volume, any other value the total. With a total of 1200
        // against an m_fHoldPrev of 1000 the part holds.
        const double fQuantity = m_Condition.m_iHoldQuantity == 1 ? Price.m_fVolumeCur : Price.m_fVolumeTotal;
        aResults.push_back(fQuantity > 0 && fQuantity > Price.m_fHoldPrev);
    }
    // Switched on but without formulas, this part adds no result and so neither blocks nor
    // satisfies the others.
    if (m_Condition.m_iFormulaOn && !m_Formulas.m_aFormulas.empty()) {
        CKLineArray aOwn;
        const CKLineArray* pUse = pBars;
        if (!pUse && CFormularAlarms::MerchBars(pMerch, m_Formulas.m_iPeriod, aOwn))
            pUse = &aOwn;
        // Missing or empty bars make the part fail. The short circuit in the loop also keeps pUse
        // from being dereferenced when it is null.
        bool bAll = pUse && pUse->GetSize() > 0;
        for (const CFormularContent* pFormula : m_Formulas.m_aFormulas)
            bAll = bAll && CFormularAlarms::FormulaHolds(pMerch, *pFormula, pUse->GetData(), int(pUse->GetSize()),
                                                         m_Formulas.m_iPeriod);
        aResults.push_back(bAll);
    }
    if (aResults.empty())
        return false;
    // For the results true and false, combine 1 gives true and any other value false.
    if (m_Condition.m_iCombine == 1)
        return std::find(aResults.begin(), aResults.end(), true) != aResults.end();
    return std::find(aResults.begin(), aResults.end(), false) == aResults.end();
}

// Fires when the conditions begin to hold, not on every price. For prices that hold, hold, fail
// and hold, the alarm comes on the first and the fourth.
void COptMonitorCenter::OnMerchPrice(CMerch* pMerch)
{
    if (!pMerch || std::find(m_aMerchs.begin(), m_aMerchs.end(), pMerch) == m_aMerchs.end())
        return;
    const bool bHolds = ConditionsHold(pMerch);
    bool& bFired = m_mapFired[pMerch];
    if (!bHolds) {
        bFired = false;  // armed again
        return;
    }
    // With the alarm flag off the mark stays clear, so a contract whose conditions still hold
    // fires on the next price after the flag is turned on.
    if (bFired || !GetAlarmFlag())
        return;
    // Set before the listeners run: one of them may change the contracts, which clears m_mapFired
    // and invalidates this reference. Do not use bFired below this point.
    bFired = true;
    PlayAlarmSound();
    const CString StrText = L"监察条件满足";
    // Listeners may come or go during the calls: the loop runs over a copy, and HasNotify skips
    // those already removed.
    const std::vector<CAlarmNotify*> aNotifies = GetNotifies();
    for (CAlarmNotify* p : aNotifies)
        if (HasNotify(p))
            p->OnMerchAlarm(pMerch, StrText, GetKind(), -1);
}

void COptMonitorCenter::PlayAlarmSound()
{
    PlayOptionAlarmSound(GetAlarmtType(), m_pCenter);
}

// A failed load leaves the present contracts and conditions untouched. On success they are
// replaced, with the structure's defaults for missing attributes.
bool COptMonitorCenter::FromXml(const CString& StrPath, CMerchManager* pMerchs)
{
    m_StrPath = StrPath;
    TiXmlDocument Doc;
    if (!LoadOptSettings(StrPath, "OptMonitor", Doc))
        return false;
    const TiXmlElement* pRoot = Doc.RootElement();
    SwitchesFromXml(*this, *pRoot);
    _OptMonitorCondition Condition;
    if (const TiXmlElement* c = pRoot->FirstChildElement("Condition")) {
        c->QueryIntAttribute("volumeOn", &Condition.m_iVolumeOn);
        c->QueryIntAttribute("direction", &Condition.m_iDirection);
        c->QueryIntAttribute("operator", &Condition.m_iOperator);
        c->QueryIntAttribute("threshold", &Condition.m_iThreshold);
        c->QueryIntAttribute("holdOn", &Condition.m_iHoldOn);
        c->QueryIntAttribute("holdQuantity", &Condition.m_iHoldQuantity);
        c->QueryIntAttribute("formulaOn", &Condition.m_iFormulaOn);
        c->QueryIntAttribute("combine", &Condition.m_iCombine);
    }
    std::vector<T_OptTreeCheckNode> aNodes;
    for (const TiXmlElement* n = pRoot->FirstChildElement("Month"); n; n = n->NextSiblingElement("Month")) {
        T_OptTreeCheckNode Node;
        Node.m_StrCode = GetXmlAttrW(n, "code").c_str();
        n->QueryIntAttribute("month", &Node.m_iMonth);
        if (!Node.m_StrCode.IsEmpty())
            aNodes.push_back(Node);
    }
    T_AlarmFormularCdts Formulas;
    if (const TiXmlElement* f = pRoot->FirstChildElement("Formulas")) {
        f->QueryIntAttribute("enable", &Formulas.m_iEnable);
        f->QueryIntAttribute("flag", &Formulas.m_iFlag);
        f->QueryIntAttribute("period", &Formulas.m_iPeriod);
        CFormulaLib* pLib = CFormulaLib::instance();
        for (const TiXmlElement* e = f->FirstChildElement("Formula"); e && pLib; e = e->NextSiblingElement("Formula")) {
            const CFormularContent* pLibFormula = pLib->GetFomular(CString(GetXmlAttrW(e, "name").c_str()));
            // A formula whose name the library no longer knows is dropped, as is a repeated one.
            if (!pLibFormula || Formulas.HasFormula(pLibFormula))
                continue;
            // The stored parameters go into a clone, so the library's own formula keeps its
            // values. A missing "p0", "p1" and so on leaves the cloned value.
            CFormularContent* pCopy = pLibFormula->Clone();
            for (int i = 0; i < pCopy->numPara && i < kFormulaMaxParams; ++i) {
                char szName[16];
                std::snprintf(szName, sizeof szName, "p%d", i);
                double f = 0;
                if (e->QueryDoubleAttribute(szName, &f) == TIXML_SUCCESS)
                    pCopy->defaultValTemp[i] = float(f);
            }
            Formulas.m_aFormulas.insert(pCopy);
        }
    }
    CArray<CMerch*, CMerch*> aMerchs;
    // The file holds months, not contracts, so the contracts are looked up afresh. The option
    // market must already be filled in pMerchs, or nothing will be watched.
    CollectMerchs(pMerchs, aNodes, aMerchs);
    // AddMerchAlarms merges, so the old contracts have to go first.
    DelAllMerchAlarms();
    AddMerchAlarms(aMerchs, Condition, aNodes, Formulas);
    return true;
}

// Writes what FromXml reads back, including parts that are switched off, so their settings survive
// a restart.
bool COptMonitorCenter::ToXml() const
{
    TiXmlElement Root = MakeOptSettingsRoot("OptMonitor");
    SwitchesToXml(*this, Root);
    TiXmlElement c("Condition");
    c.SetAttribute("volumeOn", m_Condition.m_iVolumeOn);
    c.SetAttribute("direction", m_Condition.m_iDirection);
    c.SetAttribute("operator", m_Condition.m_iOperator);
    c.SetAttribute("threshold", m_Condition.m_iThreshold);
    c.SetAttribute("holdOn", m_Condition.m_iHoldOn);
    c.SetAttribute("holdQuantity", m_Condition.m_iHoldQuantity);
    c.SetAttribute("formulaOn", m_Condition.m_iFormulaOn);
    c.SetAttribute("combine", m_Condition.m_iCombine);
    Root.InsertEndChild(c);
    for (const T_OptTreeCheckNode& Node : m_aNodes) {
        TiXmlElement n("Month");
        SetXmlAttrW(&n, "code", Node.m_StrCode.GetString());
        n.SetAttribute("month", Node.m_iMonth);
        Root.InsertEndChild(n);
    }
    TiXmlElement f("Formulas");
    f.SetAttribute("enable", m_Formulas.m_iEnable);
    f.SetAttribute("flag", m_Formulas.m_iFlag);
    f.SetAttribute("period", m_Formulas.m_iPeriod);
    for (const CFormularContent* p : m_Formulas.m_aFormulas) {
        TiXmlElement e("Formula");
        SetXmlAttrW(&e, "name", p->name.GetString());
        // Names and limit must match the reading loop in FromXml, which finds each parameter by
        // its index.
        for (int i = 0; i < p->numPara && i < kFormulaMaxParams; ++i) {
            char szName[16];
            std::snprintf(szName, sizeof szName, "p%d", i);
            SetXmlAttrFloat(&e, szName, double(p->defaultValTemp[i]));
        }
        f.InsertEndChild(e);
    }
    Root.InsertEndChild(f);
    return SaveOptSettings(m_StrPath, Root);
}
