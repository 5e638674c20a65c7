// What the option alarm and option monitor windows share: a modeless window created hidden
// once (closing only hides it; Escape and Enter are swallowed), the result list of fired
// alarms, the prompt settings (sound, pop-up, status bar), the two switches and "清空" of the
// bottom bar, the pop-up rule, the double click that opens a contract's intraday chart and
// the custom tone (a WAV file only). UI thread.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/AlarmListWindow.h"
#include "dialog/options/OptAlarmResultList.h"
#include "quotemodel/UiNotify.h"

#include <functional>

class CAbsCenterManager;

class CDlgOptAlarmBase : public CDialogEx, public IUiNotifyMsg, public IAlarmListWindow {
public:
    enum {
        IDC_SOUND_NONE = 1960, IDC_SOUND_SYSTEM = 1961, IDC_SOUND_CUSTOM = 1962, IDC_POPUP = 1963,
        IDC_STATUS_BAR = 1964, IDC_ALARM_ON = 1227, IDC_NO_PROMPT = 1307, IDC_CLEAR = 1129, IDC_PROMPT_PANEL = 1313,
    };

    // The alarm type bits of the prompt controls' state (sound index 0, 1, 2).
    static unsigned CollectAlarmType(int iSoundIndex, bool bPopUp, bool bStatusBar);
    // Whether new rows bring the window forward: alarms on, "不再提示" off and the pop-up bit.
    static bool ShouldPopUp(const CAlarmCenterBase* pCentre);

    ~CDlgOptAlarmBase() override;

    // Creates the hidden window, the main window as owner.
    BOOL CreateHidden(CWnd* pParent);

    COptAlarmResultList& GetResultList() { return m_List; }
    CAlarmCenterBase* GetCentre() const { return m_pCentre; }
    int GetSoundIndex() const { return m_iSoundIndex; }
    void ShowPanel(int iPanel);
    int GetShownPanel() const { return m_iPanel; }

    // ---- the result list ----
    CString GetNowText() const;
    bool IsResultExpired(const CString& StrTime) const;
    void LoadResults();
    void SaveResults(int iFlag = 0) override;
    CString GetResultFileName() const;

    // ---- IUiNotifyMsg ----
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // Test hooks: the sound file the user picks (empty: cancelled), instead of the file dialog;
    // the pop-up, instead of raising the main window.
    std::function<CString()> m_fnPickSoundFile;
    std::function<void()> m_fnPopUp;

    // The handlers (public for the tests that click).
    void OnAlarmOnClicked();
    void OnNoPromptClicked();
    void OnClearClicked();
    void OnSoundClicked();
    void OnCustomSound();
    void OnPromptPanel() { ShowPanel(1); }

protected:
    CDlgOptAlarmBase(UINT nIDD, const T_OptResultColumn* pColumns, int iColumns, bool bSizeColumnsOnFirst);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGridDblClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    // The window's own: its panels, its layout, its static text colours, its result file, and
    // its pointer in the main frame.
    virtual void ShowOwnPanel(int iPanel) = 0;
    virtual void LayoutControls() = 0;
    virtual COLORREF StaticTextColor(int iId) const;
    virtual CString ResultFileFor(const CString& StrUser) const = 0;
    virtual void ClearFramePointer() = 0;

    void ShowAlarmType(unsigned uBits);
    void ApplyAlarmType();
    void LoadFlags();
    void InitSharedControls();
    // After a batch of new rows: the pop-up rule.
    void PopUpOnAlarm();
    // The rows of an OnAlarmsChanged (kind 2 a merchandise's, kind 3 all).
    void RemoveRowsOnChange(CMerch* pMerch, int iKind);
    void LayoutBottomBar(const CRect& rc);
    void ShowControls(std::initializer_list<int> aIds, bool bShow);
    bool IsWhiteSkin() const;

    UINT m_nIDD;
    CAlarmCenterBase* m_pCentre = nullptr;
    CAbsCenterManager* m_pCenterManager = nullptr;
    COptAlarmResultList m_List;
    int m_iKeepDays = COptAlarmResultList::kKeepDays;
    int m_iAlarmFlag = 0;
    int m_iPromptFlag = 0;
    int m_iSoundIndex = 0;
    int m_iPanel = 0;
};
