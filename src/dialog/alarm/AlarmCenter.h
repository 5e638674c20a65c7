// The alarm centres the document holds (condition alarms, option alarms, option monitor):
// the switches and listener registration every centre has, and the condition centre's
// price alarms of merchandise and arbitrages with their store. The condition centre checks
// every pushed price against the alarms of its merchandise and of the arbitrages that use
// it: a condition fires once when it comes true and is armed again when it no longer
// holds. UI thread.
#pragma once

#include "afx.h"
#include "dialog/alarm/ArbitrageManage.h"
#include "dialog/alarm/FormularAlarms.h"
#include "dialog/options/OptTreeCheckNode.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <tinyxml.h>
#include <vector>

class CAbsCenterManager;
class CMerch;
class CMerchManager;

// A contract of an option system alarm: a record of the option alarm service. The time is
// the market's, "yyyy-mm-dd hh:mm:ss+hhmm"; the quantities are those of the alarm.
struct T_OptAlarmContract {
    int m_iMarketId = 0;
    char m_szCode[32] = {};
    char m_szTime[32] = {};
    int32_t m_iOpenInterest = 0;  // the previous day's open interest
    int32_t m_iTotalVolume = 0;
    int32_t m_iVolume = 0;
};

// The option monitor's conditions.
struct _OptMonitorCondition {
    int32_t m_iVolumeOn = 0;      // the volume condition counts
    int32_t m_iDirection = 0;     // of the volume: 0 bought, 1 sold, 2 either
    int32_t m_iOperator = 0;      // 0 >, 1 >=, 2 <, 3 <=
    int32_t m_iThreshold = 500;   // volume
    int32_t m_iHoldOn = 0;        // the open-interest condition counts
    int32_t m_iHoldQuantity = 0;  // above the previous open interest: 0 total volume, 1 volume
    int32_t m_iFormulaOn = 0;     // the formula conditions count
    int32_t m_iCombine = 0;       // 0 every condition counted holds, 1 any of them
    bool operator==(const _OptMonitorCondition& o) const;
    bool operator!=(const _OptMonitorCondition& o) const { return !(*this == o); }
};

// A listener of the alarm centres. Centre kinds (the source): 0 condition alarms, 1 option
// alarms, 2 option monitor. Called on the UI thread. OnMerchAlarm's cycle is the alarm
// period of a formula or line alarm (0 one minute, 1 day, 2 five, 3 fifteen, 4 thirty
// minutes, 5 one hour); a price alarm passes -1.
class CAlarmNotify {
public:
    virtual void OnAlarmChanged(void* pValue, int iCode, int iKind) = 0;
    virtual void OnMerchAlarm(CMerch* pMerch, const CString& StrText, int iKind, int iCycle) = 0;
    virtual void OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText) = 0;
    virtual void OnAlarmsReloaded() = 0;
    virtual void OptSysAlarm(const T_OptAlarmContract* pContracts, int iCount) { (void)pContracts, (void)iCount; }

protected:
    ~CAlarmNotify() = default;
};

// Change codes of OnAlarmChanged.
enum {
    kAlarmChangeAdded = 0,     // an alarm was added (the object is its merchandise or arbitrage)
    kAlarmChangeModified = 1,  // an alarm was changed, or all alarms of a kind removed (no object)
    kAlarmChangeCleared = 3,   // every fired-alarm record is to go
    kAlarmChangeDeleted = 6,   // the alarm of the object was removed
    kAlarmChangeSwitch = 17,   // a new state of the alarm switch
};
// Alarm-type bits: how a fired alarm is announced.
enum : unsigned {
    kAlarmTypeNoSound = 1,
    kAlarmTypeSystemSound = 2,
    kAlarmTypeCustomSound = 4,
    kAlarmTypePopup = 8,      // the condition alarm list and the main window come forward
    kAlarmTypeBalloon = 16,   // the status bar shows a reminder
    kAlarmTypeDefault = kAlarmTypeSystemSound | kAlarmTypePopup | kAlarmTypeBalloon,
};

class CAlarmCenterBase {
public:
    explicit CAlarmCenterBase(int iKind) : m_iKind(iKind) {}
    virtual ~CAlarmCenterBase() = default;
    void AddNotify(CAlarmNotify* pNotify);
    void DelNotify(CAlarmNotify* pNotify);
    bool HasNotify(const CAlarmNotify* pNotify) const;
    const std::vector<CAlarmNotify*>& GetNotifies() const { return m_aNotifies; }
    int GetKind() const { return m_iKind; }

    unsigned GetAlarmtType() const { return m_uAlarmType; }
    int GetAlarmFlag() const { return m_iAlarmFlag; }
    int GetPromptFlag() const { return m_iPromptFlag; }
    void SetAlarmtType(unsigned uType) { m_uAlarmType = uType; }
    void SetAlarmType(unsigned uType) { m_uAlarmType = uType; }
    void SetPromptFlag(int iFlag) { m_iPromptFlag = iFlag; }
    // A new state of the alarm switch is announced to every listener (change code 17).
    void SetAlarmFlag(int iFlag);

private:
    int m_iKind;
    unsigned m_uAlarmType = 0;
    int m_iAlarmFlag = 0;
    int m_iPromptFlag = 0;
    std::vector<CAlarmNotify*> m_aNotifies;
};

// The price conditions of one alarm: 0 upper break price, 1 lower break price, 2 an
// arbitrage alarm's switch (1 on), 3 rise in percent, 4 fall in percent. All zero: no
// price condition.
class CAlarmConditions {
public:
    float m_aValues[5] = {};
    int m_bCloud = 0;  // set up from the cloud alarm service

    bool IsEmpty() const;
    bool operator==(const CAlarmConditions& o) const;

    // Why the user's values cannot be taken, empty when they can: a negative price or
    // percent, or a lower break price not below the upper one (0 leaves a price unset).
    // One rule for new alarms, changed alarms and the settings list's cell edits. An
    // arbitrage's spread (bSpread) may be negative; its break prices keep their order.
    static CString CheckInput(float fUpper, float fLower, float fRise, float fFall, bool bSpread = false);
    CString CheckInput() const { return CheckInput(m_aValues[0], m_aValues[1], m_aValues[3], m_aValues[4]); }
};

// The condition alarm centre. Merchandise and arbitrage keys are pointers that outlive it:
// merchandise of the directory, arbitrages of CArbitrageManage's store (an alarm of a
// definition deleted from the store goes with it).
class CAlarmCenterNew : public CAlarmCenterBase, public CFormularAlarms, private CArbitrageNotify {
public:
    // A price condition of an alarm, in the order it is tested.
    enum E_PriceCondition { EPCUpper = 0, EPCLower, EPCRise, EPCFall, EPCCount };

    typedef std::map<CMerch*, CAlarmConditions> MerchAlarmMap;
    typedef std::map<CArbitrage*, CAlarmConditions> ArbitrageAlarmMap;

    CAlarmCenterNew();
    ~CAlarmCenterNew() override;
    CAlarmCenterNew(const CAlarmCenterNew&) = delete;
    CAlarmCenterNew& operator=(const CAlarmCenterNew&) = delete;

    void GetAlarmMap(MerchAlarmMap& mapOut) const { mapOut = m_mapMerch; }
    int GetMerchFixAlarms(CMerch* pMerch, CAlarmConditions& Out) const;
    // Add replaces an existing alarm of the merchandise; Modify changes only an existing one.
    void AddMerchAlarms(CMerch* pMerch, const CAlarmConditions& Cdts);
    void ModifyMerchAlarms(CMerch* pMerch, const CAlarmConditions& Cdts);
    void DelMerchAlarms(CMerch* pMerch);
    void DelAllMerchAlarms();

    void GetArbitrageMap(ArbitrageAlarmMap& mapOut) const { mapOut = m_mapArbitrage; }
    int GetArbitrageFixAlarms(CArbitrage* pArb, CAlarmConditions& Out) const;
    // Only a definition held by the arbitrage store can have an alarm.
    void AddArbitrageAlarms(CArbitrage* pArb, const CAlarmConditions& Cdts);
    void ModifyArbitrageAlarms(CArbitrage* pArb, const CAlarmConditions& Cdts);
    void DelArbitrageAlarms(CArbitrage* pArb);
    void DelAllArbitrageAlarms();

    // The user's alarm file: switches, merchandise and arbitrage alarms. FromXml reads it
    // (a damaged file is set aside) and tells the listeners the alarms were reloaded;
    // alarms of merchandise or arbitrages not known now stay in the file. ToXml writes it
    // back to the file read.
    int FromXml(const CString& StrPath, const CMerchManager* pMerchs);
    bool ToXml() const;
    bool ToXmlFile(const CString& StrPath) const;
    const CString& GetStorePath() const { return m_StrPath; }
    // The drawn-line alarms, to their own store.
    bool SaveDrawAlarmToFile() const;

    // ---- the engine ----
    // The center manager whose pushed prices are checked (null: none). The centre attends
    // the merchandise of its alarms and the legs of its arbitrage alarms.
    void SetCenterManager(CAbsCenterManager* pCenter);
    CAbsCenterManager* GetCenterManager() const { return m_pCenter; }
    // A new price of the merchandise: its alarm and those of the arbitrages using it are
    // checked. Nothing fires while the alarm switch is off.
    void OnMerchPrice(CMerch* pMerch);
    // The merchandise the centre wants prices of (alarms, arbitrage legs), each once.
    void GetAttendMerchs(std::vector<CMerch*>& aOut) const;
    // Announces a fired alarm: the sound the alarm type asks for, then every listener.
    // Formula and line alarms fire through these too (cycle: their alarm period).
    void FireMerchAlarm(CMerch* pMerch, const CString& StrText, int iCycle = -1);
    void FireArbitrageAlarm(CArbitrage* pArb, const CString& StrText);
    // The text of a fired price condition ("上破价10.50"...), the value in the given decimals.
    static CString ConditionText(E_PriceCondition eCondition, float fValue, int iDecimals);
    // The user's own alarm tone (the settings page copies a chosen WAV file there), and the
    // tone the program ships ("Sound/alarm.wav" of its resources).
    static CString CustomSoundFile(const CString& StrUser);
    static CString ShippedSoundFile();
    // What a fired alarm sounds by the alarm type: "no sound" wins, then the user's tone,
    // then the system sound.
    enum E_AlarmSound { EASNone = 0, EASSystem, EASCustom };
    static E_AlarmSound ChooseAlarmSound(unsigned uType);

protected:
    // The alarm type's sound for a fired alarm: the system sound, or the user's tone.
    virtual void PlayAlarmSound();

private:
    class CPriceListener;
    // Which conditions of an alarm have fired and not yet returned.
    struct T_ArmState {
        bool m_abFired[EPCCount] = {};
    };
    void OnArbitrageAdd(const CArbitrage&) override {}
    void OnArbitrageDel(const CArbitrage& Arb) override;
    void OnArbitrageModify(const CArbitrage&, const CArbitrage&) override {}
    void OnFormularAlarmsChanged() override { AttendChanged(); }
    void Notify(void* pObject, int iCode);

    void CheckMerch(CMerch* pMerch);
    void CheckArbitrage(CArbitrage* pArb);
    void AttendChanged();

    MerchAlarmMap m_mapMerch;
    ArbitrageAlarmMap m_mapArbitrage;
    CString m_StrPath;
    std::vector<TiXmlElement> m_aUnresolved;
    std::map<const void*, T_ArmState> m_mapArm;  // by merchandise or arbitrage
    CAbsCenterManager* m_pCenter = nullptr;
    CPriceListener* m_pListener = nullptr;  // owned
};

namespace optAlarmService {
class COptAlarmService;
class COptAlarmQuoteFeed;
class IOptAlarmServiceObs;
}  // namespace optAlarmService

// The option alarm centre: the switches of the option alarm window and our option alarm
// service over the Hong Kong option market. Listeners that are service observers also get
// the service's record lists, on the service's thread.
class COptAlarmCenter : public CAlarmCenterBase {
public:
    COptAlarmCenter();
    ~COptAlarmCenter() override;
    COptAlarmCenter(const COptAlarmCenter&) = delete;
    COptAlarmCenter& operator=(const COptAlarmCenter&) = delete;

    // These hide the base's: a service observer is registered with the service's deliveries
    // too. DelNotify returns once no delivery to the listener is under way.
    void AddNotify(CAlarmNotify* pNotify);
    void DelNotify(CAlarmNotify* pNotify);

    // The scope of the alarms (0: every contract of the market).
    void SetAlarmRealType(long lType) { m_lRealType = lType; }
    long GetAlarmRealType() const { return m_lRealType; }
    // Hands the scope to the service.
    void SynAlarmRealType();

    // Records of the service on the UI thread (wParam the records, lParam their number):
    // every listener's OptSysAlarm.
    void SysAlarmNotify(WPARAM wParam, LPARAM lParam);

    // Our service over the center manager's option market: started at login, closed when the
    // frame closes (no delivery runs after CloseAlarmService returns). UI thread.
    bool StartAlarmService(CAbsCenterManager* pCenter);
    void CloseAlarmService();
    optAlarmService::COptAlarmService* GetAlarmService() const { return m_pService.get(); }
    // Called by the service on its thread with each list of records.
    void DeliverServiceRecords(const T_OptAlarmContract* pRecords, int iCount);

    // The user's settings file (switches, alarm type, scope); a damaged one is set aside.
    bool FromXml(const CString& StrPath);
    bool ToXml() const;

private:
    long m_lRealType = 0;
    CString m_StrPath;
    CAbsCenterManager* m_pServiceCenter = nullptr;
    std::unique_ptr<optAlarmService::COptAlarmService> m_pService;
    std::unique_ptr<optAlarmService::COptAlarmQuoteFeed> m_pFeed;
    std::mutex m_ObsMutex;  // the observers and every delivery to them
    std::vector<optAlarmService::IOptAlarmServiceObs*> m_aObservers;
};

// The option monitor centre: the user's underlying-months and conditions, checked on the live
// prices of their contracts; a contract whose conditions come true is announced once (as a
// merchandise alarm of kind 2) and armed again when they no longer hold. UI thread.
class COptMonitorCenter : public CAlarmCenterBase {
public:
    COptMonitorCenter();
    ~COptMonitorCenter() override;
    COptMonitorCenter(const COptMonitorCenter&) = delete;
    COptMonitorCenter& operator=(const COptMonitorCenter&) = delete;

    void GetAlarmConditions(_OptMonitorCondition& Out) const { Out = m_Condition; }
    void GetOptTreeCheckNode(std::vector<T_OptTreeCheckNode>& aOut) const { aOut = m_aNodes; }
    void GetFormularCdts(T_AlarmFormularCdts& Out) const { Out = m_Formulas; }
    const std::vector<CMerch*>& GetMonitoredMerchs() const { return m_aMerchs; }
    void DelAllMerchAlarms();
    void AddMerchAlarms(const CArray<CMerch*, CMerch*>& aMerchs, const _OptMonitorCondition& Condition,
                        const std::vector<T_OptTreeCheckNode>& aNodes, const T_AlarmFormularCdts& Formulas);

    // The center manager whose prices are checked (null: none); the contracts are attended.
    void SetCenterManager(CAbsCenterManager* pCenter);
    // A new price of a contract. Nothing fires while the alarm switch is off.
    void OnMerchPrice(CMerch* pMerch);
    // Whether the conditions hold for a contract's price now (the formulas over the bars
    // given; null: the contract's own).
    bool ConditionsHold(CMerch* pMerch, const CKLineArray* pBars = nullptr) const;
    // The contracts of the chosen underlying-months in the merchandise directory's market of
    // the options (2007), in the market's order.
    static void CollectMerchs(CMerchManager* pMerchs, const std::vector<T_OptTreeCheckNode>& aNodes,
                              CArray<CMerch*, CMerch*>& aOut);

    // The user's settings file; the contracts are found again in the directory.
    bool FromXml(const CString& StrPath, CMerchManager* pMerchs);
    bool ToXml() const;

protected:
    virtual void PlayAlarmSound();

private:
    class CPriceListener;
    _OptMonitorCondition m_Condition;
    std::vector<T_OptTreeCheckNode> m_aNodes;
    T_AlarmFormularCdts m_Formulas;
    std::vector<CMerch*> m_aMerchs;
    std::map<CMerch*, bool> m_mapFired;
    CString m_StrPath;
    CAbsCenterManager* m_pCenter = nullptr;
    CPriceListener* m_pListener = nullptr;  // owned
};
