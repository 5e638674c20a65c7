// CDlgAlarmNew: the condition alarm list ("条件预警"), the one modeless window every fired
// condition alarm reaches. It listens to the document's condition alarm centre from its
// construction to its destruction (hidden or not), keeps the fired alarms newest first
// (at most 299 rows), pops itself and the main window up when the user asked for it, carries
// the master switches and hosts the alarm settings panel in its upper half. Its log is kept
// for a week in the user's record file. UI thread.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/AlarmListWindow.h"
#include "quotemodel/UiNotify.h"

#include <cstdint>
#include <string>
#include <vector>

class CAbsCenterManager;
class CTick;

// The alarm settings panel the list hosts (its own dialog, template 539). The list reaches it
// through this face only; the panel's file registers its maker (SetMaker) at start-up, and
// until one is registered the list has no panel.
class IAlarmSettingPanel {
public:
    virtual ~IAlarmSettingPanel() = default;
    virtual CWnd* GetPanelWnd() = 0;
    virtual CAlarmCenterNew* GetPanelAlarmCenter() const = 0;
    // The name of an alarm period (0 one minute, 1 day, 2 five, 3 fifteen, 4 thirty
    // minutes, 5 one hour); empty for others (-1: a price alarm).
    virtual CString GetCycleName(int iCycle) const = 0;
    virtual void ReloadMerchAlarmList() = 0;   // the price alarms changed
    virtual void ReloadAllAlarmLists() = 0;    // price, formula and drawn-line lists
    virtual void TranslatePanel() = 0;         // the UI language changed

    // Makes the panel (a new object, owned by the list), created as a child of the list
    // and shown; null when it cannot be made.
    typedef IAlarmSettingPanel* (*PFN_Maker)(CWnd* pParent, CAlarmCenterNew* pCentre);
    static void SetMaker(PFN_Maker pfn);
    static PFN_Maker GetMaker();
};

class CDlgAlarmNew : public CDialogEx, public CAlarmNotify, public IUiNotifyMsg, public IAlarmListWindow {
    DECLARE_DYNAMIC(CDlgAlarmNew)
public:
    enum {
        IDD = 322,
        IDC_ALARM_ON = 1227,
        IDC_NO_PROMPT = 1307,
        IDC_CLEAR = 1129,
        IDC_LIST = 4660,
        IDC_VSCROLL = 10203,
    };
    enum { kColumns = 7, kMaxRows = 300, kDaysToKeep = 7 };
    // What a row holds, kept with the row (a merchandise row named like an arbitrage still
    // opens its merchandise).
    enum E_RowKind { ERKRecord = 0, ERKMerch, ERKArbitrage, ERKMonitor };

    CDlgAlarmNew();
    ~CDlgAlarmNew() override;

    // Creates the hidden window from its template, the main window as parent.
    BOOL Create(CWnd* pParent);

    // The centre's switches into the check boxes.
    void LoadAlarmFlags();
    // A main-force monitor alarm: of the tick only its time is used; the price, volume and
    // text as given. The caller shows the window when it is hidden.
    void AddMonitorAlarm(CMerch* pMerch, const CTick& Tick, const float* pPrice, const float* pVolume,
                         const CString& StrText);

    // ---- the record file ----
    void SaveAlarmRecords();
    void LoadAlarmRecords();
    // Whether a record stamped with the time text is dropped when the log is read: dated a
    // week or more before the server's day, or after the server's time; never without a
    // server time.
    bool IsRecordExpired(const CString& StrTime) const;
    static bool IsRecordExpiredAt(const CString& StrTime, int64_t iServerTime, int iDaysToKeep = kDaysToKeep);
    // The record file's text of rows given newest first (seven texts each), and back. False
    // when the text is not a record file.
    static std::string RecordsToJson(const std::vector<std::vector<CString>>& aRowsNewestFirst);
    static bool RecordsFromJson(const std::string& strJson, std::vector<std::vector<CString>>& aRowsOldestFirst);

    // Whether a fired alarm brings the list and the main window forward: the centre's alarm
    // switch on, "不再提示" off and the pop-up bit set.
    static bool ShouldPopUp(const CAlarmCenterBase* pCentre);

    CGridCtrlSys& GetGrid() { return m_Grid; }
    int GetAlarmSwitch() const { return m_iAlarmFlag; }
    int GetPromptSwitch() const { return m_iPromptFlag; }
    E_RowKind GetRowKind(int iRow) const;
    IAlarmSettingPanel* GetSettingPanel() const { return m_pSettingPanel; }

    // CAlarmNotify
    void OnAlarmChanged(void* pValue, int iCode, int iKind) override;
    void OnMerchAlarm(CMerch* pMerch, const CString& StrText, int iKind, int iCycle) override;
    void OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText) override;
    void OnAlarmsReloaded() override;

    // IUiNotifyMsg
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // IAlarmListWindow: the log is written when the program closes.
    void SaveResults(int iFlag) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void PostNcDestroy() override;

    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnAlarmOnClicked();
    afx_msg void OnNoPromptClicked();
    afx_msg void OnClearClicked();
    afx_msg void OnListDblClick(NMHDR* pNotifyStruct, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // Brings the main window and the list forward (the pop-up of a fired alarm).
    virtual void PopUp();

    void CreateList();
    void SetHeaders();
    void Layout();
    // A new data row for a fired alarm (on top), trimming the oldest past 299 when bTrim.
    int InsertAlarmRow(bool bTrim);
    void SetRowTexts(int iRow, const CString* pTexts, E_RowKind eKind, void* pObject);
    void AfterNewRow();
    CString ServerTimeText() const;
    CString RecordFileName() const;

    CAlarmCenterNew* m_pAlarmCenter = nullptr;
    CAbsCenterManager* m_pCenter = nullptr;
    CGridCtrlSys m_Grid;
    CXScrollBar m_XSBVert;
    int m_iAlarmFlag = 0;
    int m_iPromptFlag = 0;
    int m_iDaysToKeep = kDaysToKeep;
    int m_iRecordWidth = kColumns;
    IAlarmSettingPanel* m_pSettingPanel = nullptr;  // owned
};
