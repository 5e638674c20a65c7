// CDlgOptAlarm: the option alarm window "期权预警". It lists the alarms of the option alarm
// centre: single contracts (OnMerchAlarm) and the record lists of our option alarm service,
// which it hands to the main window as an owned copy (posted, so the service never waits for
// the UI thread) and gets back on the UI thread as OptSysAlarm. The scope panel shows the
// system rule; the prompt panel sets how alarms are announced.
#pragma once

#include "alarm/OptAlarmService.h"
#include "dialog/options/DlgOptAlarmBase.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CDlgOptAlarm : public CDlgOptAlarmBase, public optAlarmService::IOptAlarmServiceObs {
public:
    enum {
        IDD = 773,
        IDC_ALARM_PANEL = 1959, IDC_SCOPE = 1994, IDC_SCOPE_TEXT = 1992, IDC_RULE = 1965, IDC_RULE_TOTAL = 1966,
        IDC_RULE_OPERATOR = 1967, IDC_RULE_VALUE = 1968, IDC_RULE_SAVE = 1969,
    };
    enum { kColumns = 8 };

    CDlgOptAlarm();
    ~CDlgOptAlarm() override;

    // A service record time "yyyy-mm-dd hh:mm:ss[ ±hhmm]" as UTC seconds; false when it is not one.
    static bool ParseServiceTime(const CString& StrText, int64_t& tOut);
    // Kind codes 6 and 22 are calls, 7 and 23 puts.
    static bool IsCallType(const CString& StrKind);
    // The texts of a service record's row; false when its contract is not in the directory.
    bool RecordRow(const T_OptAlarmContract& Record, std::vector<CString>& aTexts, CMerch*& pMerch) const;

    // ---- CAlarmNotify / the service's observer ----
    void OnAlarmChanged(void* pValue, int iCode, int iKind) override;
    void OnMerchAlarm(CMerch* pMerch, const CString& StrText, int iKind, int iCycle) override;
    void OnArbitrageAlarm(CArbitrage*, const CString&) override {}
    void OnAlarmsReloaded() override {}
    void OptSysAlarm(const T_OptAlarmContract* pRecords, int iCount) override;
    // Any thread: an owned copy goes to the main window (message 0xfac).
    void OnServiceAlarmRecords(const T_OptAlarmContract* pRecords, int iCount) override;

    // ---- the record lists on their way to the main window ----
    using T_PostedRecords = std::vector<T_OptAlarmContract>;
    // Any thread: posts a copy of the records to the window; freed at once when the post fails
    // (the window is gone). True when posted.
    static bool PostRecordList(HWND hMain, const T_OptAlarmContract* pRecords, int iCount);
    // The receiver takes the list a message carries; null for one that is not on its way (never
    // posted, or freed at the close).
    static std::unique_ptr<T_PostedRecords> TakePostedRecordList(WPARAM wParam);
    // At the close, once the service has stopped: frees every list whose message was not
    // handled (still queued, or dropped with its window). The count freed.
    static int FreePostedRecordLists();
    static int PostedRecordListsOnTheirWay();

    void OnScopeRadio();
    void OnAlarmPanel() { ShowPanel(0); }

protected:
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

    void ShowOwnPanel(int iPanel) override;
    void LayoutControls() override;
    CString ResultFileFor(const CString& StrUser) const override;
    void ClearFramePointer() override;

private:
    void ApplyAlarmScope();
    std::vector<CString> MerchRow(CMerch* pMerch, const CString& StrTime, float fHold, float fTotal, float fVolume) const;

    COptAlarmCenter* m_pOptCentre = nullptr;
    // Read by the service's thread: set once OnInitDialog has run.
    std::atomic<HWND> m_hMainWnd{nullptr};
    int m_iScopeIndex = 0;
};
