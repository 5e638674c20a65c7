// The alarm centres the document holds (condition alarms, option alarms, option monitor):
// the switches and listener registration every centre has, and the condition centre's
// price alarms of merchandise and arbitrages with their store. Checking prices against
// the alarms is not done here: nothing fires yet. UI thread.
#pragma once

#include "afx.h"
#include "dialog/alarm/ArbitrageManage.h"
#include "dialog/alarm/FormularAlarms.h"

#include <map>
#include <tinyxml.h>
#include <vector>

class CMerch;
class CMerchManager;

// A contract of an option system alarm.
struct T_OptAlarmContract {
    int m_iMarketId = 0;
    char m_szCode[32] = {};
};

// A listener of the alarm centres. Centre kinds: 0 condition alarms, 1 option alarms,
// 2 option monitor. Called on the UI thread.
class CAlarmNotify {
public:
    virtual void OnAlarmChanged(void* pValue, int iCode, int iKind) = 0;
    virtual void OnMerchAlarm(CMerch* pMerch, const CString& StrText, int iKind, void* pValue) = 0;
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
    kAlarmChangeDeleted = 6,   // the alarm of the object was removed
    kAlarmChangeSwitch = 17,   // a new state of the alarm switch
};
// Alarm-type bit: alarms are announced by a balloon.
enum : unsigned { kAlarmTypeBalloon = 16 };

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
};

// The condition alarm centre. Merchandise and arbitrage keys are pointers that outlive it:
// merchandise of the directory, arbitrages of CArbitrageManage's store (an alarm of a
// definition deleted from the store goes with it).
class CAlarmCenterNew : public CAlarmCenterBase, public CFormularAlarms, private CArbitrageNotify {
public:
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

private:
    void OnArbitrageAdd(const CArbitrage&) override {}
    void OnArbitrageDel(const CArbitrage& Arb) override;
    void OnArbitrageModify(const CArbitrage&, const CArbitrage&) override {}
    void Notify(void* pObject, int iCode);

    MerchAlarmMap m_mapMerch;
    ArbitrageAlarmMap m_mapArbitrage;
    CString m_StrPath;
    std::vector<TiXmlElement> m_aUnresolved;
};

class COptAlarmCenter : public CAlarmCenterBase {
public:
    COptAlarmCenter() : CAlarmCenterBase(1) {}
};

class COptMonitorCenter : public CAlarmCenterBase {
public:
    COptMonitorCenter() : CAlarmCenterBase(2) {}
};
