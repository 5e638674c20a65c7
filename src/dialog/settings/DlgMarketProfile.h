// CDlgMarketProfile: the settings strip a market-profile view embeds as a child window
// (template 335): the merchandise's name, the period of a letter (周期), the price
// interval (价格间隔, its 设置 button or Enter), the value-area percentage and, for the
// hourglass, the number of days (日数据) and of days merged into a column (日合并). Each
// change goes to the view through CDlgMarketProfileNotify; an entry the view cannot take
// is refused here with a message. The dialog deletes itself when its window goes (the
// view's destruction takes it along) after telling the view. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "dialog/settings/DlgMarketProfileNotify.h"

class CDlgMarketProfile : public CDialogEx {
    DECLARE_DYNAMIC(CDlgMarketProfile)
public:
    enum {
        IDD = 335,
        IDC_CYCLE = 1047,
        IDC_INTERVAL = 1849,
        IDC_RANGE = 1850,
        IDC_SET_INTERVAL = 1851,
        IDC_SET_RANGE = 1852,
        IDC_INFO = 1853,
        IDC_DAYS = 1874,
        IDC_DAYS_LABEL = 1875,
        IDC_MERGE = 1876,
        IDC_MERGE_LABEL = 1877,
    };
    enum { kModeTickProfile = 0, kModeHourGlass = 1 };

    // pData: no data object is used (null).
    explicit CDlgMarketProfile(void* pData = nullptr);
    ~CDlgMarketProfile() override;

    // The receiver of the changes and the mode (1 hourglass: days and day merging shown).
    void SetNotify(CDlgMarketProfileNotify* pNotify, int iMode);
    CDlgMarketProfileNotify* GetNotify() const { return m_pNotify; }
    int GetMode() const { return m_iMode; }

    void SelectCycle(int iMinutes);
    // Selects the day-merge entry (日合并) holding the value.
    void SelectDays(int iValue);
    void SetInfoText(const CString& StrText);
    // Shows the interval; not positive shows an empty field (not known yet).
    void SetPriceInterval(float fInterval);
    float GetPriceInterval() const { return m_fInterval; }
    // Shows the percentage; outside 0 to 100 ignored.
    void SetVolumeRange(int iPercent);
    // The settings strip of a profile view: made as a child of pParent when pDlg has no window
    // yet, filled with the period, interval, percentage and info text, and shown. False when it
    // already had a window, or could not be made (pDlg is then null: the view works without it).
    static bool CreateStrip(CDlgMarketProfile*& pDlg, CWnd* pParent, CDlgMarketProfileNotify* pNotify, int iMode,
                            int iPeriod, float fInterval, int iPercent, const CString& StrInfo);
    void ApplyLanguage();
    void ApplySkin();

    // The selected item data of a combo (-1 without selection).
    int GetComboValue(int nId) const;
    // The refusal of an entry (a message box); a seam for tests.
    virtual void ShowRefusal(const CString& StrText);

    // The buttons' work, also reached from Enter and the combos.
    void ApplyIntervalEdit();
    void ApplyRangeEdit();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;      // Enter: the interval
    void OnCancel() override;  // Esc: nothing, the strip stays
    void PostNcDestroy() override;
    afx_msg void OnSetInterval();
    afx_msg void OnSetRange();
    afx_msg void OnCycleChange();
    afx_msg void OnDaysChange();
    afx_msg void OnMergeChange();
    DECLARE_MESSAGE_MAP()

private:
    void FillCombos();
    void AddComboItem(int nId, int iValue, const CString& StrText);
    void SelectComboValue(int nId, int iValue);

    CDlgMarketProfileNotify* m_pNotify = nullptr;
    int m_iMode = kModeHourGlass;
    float m_fInterval = -1.0f;
    int m_iPercent = -1;
    int m_iCycle = 15;
    int m_iMergeDays = 1;
    CString m_StrInfo;
};
