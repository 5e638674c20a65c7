// The alarm centres the document holds (condition alarms, option alarms, option monitor)
// as far as their listeners need them: the switches a listener reads and the listener
// registration. The centres' own alarm rules come with the alarm subsystem; until then
// nothing fires, and the document holds no centre unless one is set up.
#pragma once

#include "afx.h"

#include <vector>

class CMerch;
class CArbitrage;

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

// The change code that announces a new state of the alarm switch.
enum { kAlarmChangeSwitch = 17 };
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

class CAlarmCenterNew : public CAlarmCenterBase {
public:
    CAlarmCenterNew() : CAlarmCenterBase(0) {}
};

class COptAlarmCenter : public CAlarmCenterBase {
public:
    COptAlarmCenter() : CAlarmCenterBase(1) {}
};

class COptMonitorCenter : public CAlarmCenterBase {
public:
    COptMonitorCenter() : CAlarmCenterBase(2) {}
};

// An arbitrage model as its alarms name it.
class CArbitrage {
public:
    CString m_StrName;
    CString GetShowName() const { return m_StrName; }
};
