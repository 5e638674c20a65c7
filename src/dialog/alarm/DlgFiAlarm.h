// The future-index alarm window "期指预警": the choice of index futures and indicator signals
// (预警设置), the signal records (预警记录) and the reminder settings (提醒设置). The main frame
// creates it hidden after login; it is the future-index alarm centre's one listener.
#pragma once

#include "afx.h"
#include "alarm/FutureIndexAlarmCenter.h"
#include "commonlib/GmtTime.h"
#include "ctrlpack/BeautifulStatic.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/XScrollBar.h"
#include "quotemodel/UiNotify.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CAbsCenterManager;

// One indicator of the choice (display name, code, which directions it offers, tip).
struct T_FutureAlarmIndexDef {
    CString m_StrName;
    CString m_StrTip;
    std::vector<int> m_aPeriods;
    int m_iRiseFallType = 2;  // 0 rising only, 1 falling only, 2 both
};

class CDlgFiAlarm : public CDialogEx, public IUiNotifyMsg, public CFutureIndexAlarmNotify {
public:
    enum { IDD = 780 };
    enum {
        kTabSettings = 8448, kTabRecords = 8449, kTabReminder = 8450, kBtnEnable = 8451, kBtnIntro = 8452,
        kBtnApp = 8453, kBtnExport = 8454, kBtnIndexIntro = 8464, kBtnIntroImage = 8465, kBtnReset = 8704,
        kBtnCancel = 8705, kBtnSave = 8706, kIndexGrid = 0x2000, kIndexScroll = 0x2001, kRecordGrid = 0x2002,
        kRecordVScroll = 0x2003, kRecordHScroll = 0x2004, kFirstFuture = 0x3000, kLabelFutures = 8960,
        kLabelIndexes = 8961
    };
    static constexpr int kIndexCount = 6;
    static constexpr int kMaxRecordRows = 10000;  // the header and 9,999 records
    // The index futures in check-box order: code and box text.
    static const wchar_t* const kFutureCodes[4];
    static const wchar_t* const kFutureTexts[4];

    // The centre and the center manager; both null before login.
    CDlgFiAlarm(CFutureIndexAlarmCenter* pCenter, CAbsCenterManager* pCenterManager);
    ~CDlgFiAlarm() override;

    BOOL CreateHidden(CWnd* pParent);

    // ---- CFutureIndexAlarmNotify ----
    void OnAlarmMessage(int, int) override {}
    void OnNewAlarmRecord(T_FutureAlarmRecord Record) override;  // any thread
    void OnMerchAndIndexInfoInit() override;
    void OnWarningSettingInit() override;
    void OnRecordListInit() override;

    // ---- IUiNotifyMsg ----
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- what the pages offer (and tests use) ----
    static std::vector<T_FutureAlarmIndexDef> IndexDefs();
    static CString GetIndexCode(const CString& StrName);
    static CString GetSignalName(const CString& StrCode, int iDirection);
    static CString PeriodToText(int iPeriod);
    // A record time text as GMT; false for an empty text.
    static bool ParseRecordTime(const CString& StrText, CGmtTime& Time);
    // The export: from the configured authentication server when there is one (downloaded into
    // a temporary file that replaces the target only when complete), else our own records as
    // CSV. False on any failure; the target then stays as it was.
    static bool ExportRecordsTo(const CString& StrServer, const CString& StrSession, bool bChinese,
                                const CString& StrPath, const std::vector<T_FutureAlarmRecord>& aRecords);

    void ShowPage(int iId, bool bMarkChecked);
    int GetShownPage() const { return m_iShownPage; }
    void ResetConditions();
    // Stores the choice; true when it was saved (the toast says so only then).
    bool SaveAlarmSettings();
    // The periods checked in a row's rising (true) or falling group.
    std::vector<int> GetCheckedPeriods(int iRow, bool bRise) const;
    void SetCheckedPeriods(int iRow, const std::vector<int>& aRise, const std::vector<int>& aFall);
    void TogglePeriod(int iRow, bool bRise, int iPeriod);
    bool IsFutureChecked(int i) const;
    void SetFutureChecked(int i, bool b);
    bool IsAlarmSwitchChecked() const;
    void SetAlarmSwitchChecked(bool b);
    CGridCtrlSys& GetRecordGrid() { return m_RecordGrid; }
    CGridCtrlSys& GetIndexGrid() { return m_IndexGrid; }
    // The id of the selected record, 0 for none.
    int GetSelectedRecordId() const { return m_iSelectedRecordId; }
    // Handles records handed over from the push thread (posted message; tests call it).
    void TakePendingRecords();
    // Test hook: the toast text instead of the toast.
    std::function<void(const CString&)> m_fnToast;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void OnOK() override {}
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnRecordsPending(WPARAM, LPARAM);
    afx_msg void OnReminderRadio(UINT nId);
    DECLARE_MESSAGE_MAP()

private:
    void CreateControls();
    void AddBarButton(int iId, const wchar_t* pszSimplified, const wchar_t* pszTraditional);
    void InitIndexGrid();
    void BuildIndexGrid();
    void RefreshIndexRow(int iRow);
    void InitRecordGrid();
    void SetRecordHeader();
    bool InsertRecordRow(const T_FutureAlarmRecord& Record);
    void FillRecordGrid();
    void RefillRecordGrid();
    void FillRecordRow(int iRow, const T_FutureAlarmRecord& Record, CMerch* pMerch);
    CMerch* FindMerch(const T_FutureAlarmRecord& Record) const;
    void OpenRecordTrend();
    void ExportRecords();
    void RestoreMerchChecks();
    void RestoreIndexChecks();
    void BuildAlarmCondition(CMerch* pMerch);
    void PopUpForRecord();
    void LayoutControls();
    void ApplySkin();
    void Toast(const CString& StrText);
    void OpenIntroduction(const wchar_t* pszAlias, const wchar_t* pszTitle, const wchar_t* pszTitleTrad, int cx, int cy);
    int HitButton(CPoint point) const;
    void SetRadio(int iId, bool bCheck);
    void EnableToneRadios(bool bEnable);
    bool IsWhiteSkin() const;

    CAbsCenterManager* m_pCenterManager = nullptr;
    CGridCtrlSys m_IndexGrid;
    CXScrollBar m_IndexScroll;
    CGridCtrlSys m_RecordGrid;
    CXScrollBar m_RecordVScroll, m_RecordHScroll;
    std::map<int, CNCButton> m_mapButtons;
    bool m_bTracking = false;
    int m_iHoverId = -1;
    CButton m_aChecks[5];  // "开启预警" and the four futures
    CBeautifulStatic m_aLabels[7];
    int m_iSelectedRecordId = 0;
    CRect m_rcBar;
    CWnd* m_pMainWnd = nullptr;
    CFutureIndexAlarmCenter* m_pCenter = nullptr;
    CButton m_aRadios[7];
    int m_iShownPage = kTabSettings;
    // The checked periods: [row][0 rising, 1 falling][period 1..4 - 1].
    bool m_abChecked[kIndexCount][2][4] = {};
    // Records from the push thread, waiting for the UI thread.
    std::mutex m_PendingMutex;
    std::deque<T_FutureAlarmRecord> m_Pending;
    bool m_bPendingPosted = false;
    CBrush m_PageBrush, m_BarBrush;
};
