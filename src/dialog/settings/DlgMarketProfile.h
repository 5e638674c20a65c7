// CDlgMarketProfile: the settings strip a market-profile view embeds along its top (template
// 335): the merchandise's name, the period of a letter (周期), the price interval (间隔, its
// 设置 button or Enter), the volume range in per cent (its 设置 button), a help button and,
// for the hourglass, the number of days of data (日数据) and of days merged (日合并). It keeps
// no logic of its own: it shows what the view gives it and reports each change through the
// view's CDlgMarketProfileNotify. Escape never closes it. It deletes itself when its window
// goes (the view's destruction takes it along) after telling the view. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/BeautifulStatic.h"
#include "ctrlpack/CustomComboBox.h"
#include "ctrlpack/CustomEdit.h"
#include "ctrlpack/ImageButton.h"
#include "dialog/settings/DlgMarketProfileNotify.h"

class CDlgMarketProfile : public CDialog {
    DECLARE_DYNAMIC(CDlgMarketProfile)
public:
    enum {
        IDD = 335,
        IDC_CYCLE = 1047,
        IDC_INTERVAL = 1209,
        IDC_RANGE = 1210,
        IDC_CYCLE_LABEL = 1294,
        IDC_INTERVAL_LABEL = 1295,
        IDC_RANGE_LABEL = 1404,
        IDC_SET_INTERVAL = 1851,
        IDC_SET_RANGE = 1852,
        IDC_INFO = 1853,
        IDC_HELP_BUTTON = 1854,
        IDC_DAYS = 1874,
        IDC_DAYS_LABEL = 1875,
        IDC_MERGE = 1876,
        IDC_MERGE_LABEL = 1877,
        IDC_SEPARATOR_FIRST = 1879,
        IDC_SEPARATOR_LAST = 1882,
    };
    enum { kModeTickProfile = 0, kModeHourGlass = 1 };
    // How far the help button moves left when the two day choices are not there.
    enum { kHelpShiftWithoutDays = 215 };

    // pData: no data object is used (null).
    explicit CDlgMarketProfile(void* pData = nullptr);
    ~CDlgMarketProfile() override;

    // The receiver of the changes and the mode (1 hourglass: days and day merging shown);
    // set before the window is made.
    void SetNotify(CDlgMarketProfileNotify* pNotify, int iMode);
    CDlgMarketProfileNotify* GetNotify() const { return m_pNotify; }
    int GetMode() const { return m_iMode; }

    // Stores the period and selects its entry; a period the combo has not is stored only.
    void SelectCycle(int iMinutes);
    int GetCycle() const { return m_iCycle; }
    // Selects the day-merge entry (日合并) holding the value; nothing else changes.
    void SelectDays(int iValue);
    void SetInfoText(const CString& StrText);
    // Shows the interval; not positive shows an empty field (not known yet).
    void SetPriceInterval(float fInterval);
    float GetPriceInterval() const { return m_fInterval; }
    // Shows the percentage; outside 0 to 100 ignored.
    void SetVolumeRange(int iPercent);
    int GetVolumeRange() const { return m_iPercent; }
    // The settings strip of a profile view: made as a child of pParent when pDlg has no window
    // yet, filled with the period, interval, percentage and info text, and shown. False when it
    // already had a window, or could not be made (pDlg is then null: the view works without it).
    static bool CreateStrip(CDlgMarketProfile*& pDlg, CWnd* pParent, CDlgMarketProfileNotify* pNotify, int iMode,
                            int iPeriod, float fInterval, int iPercent, const CString& StrInfo);
    void ApplyLanguage();
    void ApplySkin();

    // The selected item data of a combo (-1 without selection).
    int GetComboValue(int nId) const;
    // The help text of the mode, its lines joined by CR LF.
    static CString GetHelpText(int iMode);
    // The refusal of an entry and the help box (message boxes); seams for tests.
    virtual void ShowRefusal(const CString& StrText);
    virtual void ShowHelp(const CString& StrText);
    // The colours the strip paints with: background, information background, text.
    COLORREF GetBackColor() const { return m_clrBk; }
    COLORREF GetInfoBackColor() const { return m_clrInfoBk; }
    COLORREF GetTextColor() const { return m_clrText; }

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
    afx_msg void OnHelpButton();
    afx_msg void OnCycleChange();
    afx_msg void OnDaysChange();
    afx_msg void OnMergeChange();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void FillCombos();
    void AddComboItem(int nId, int iValue, const CString& StrText);
    bool SelectComboValue(int nId, int iValue);
    void ShowValues();

    CDlgMarketProfileNotify* m_pNotify = nullptr;
    int m_iMode = kModeHourGlass;
    float m_fInterval = -1.0f;
    int m_iPercent = -1;
    int m_iCycle = 15;
    int m_iMergeDays = 1;
    CString m_StrInfo;
    COLORREF m_clrBk = RGB(255, 255, 255);
    COLORREF m_clrInfoBk = RGB(255, 255, 255);
    COLORREF m_clrText = RGB(0, 0, 0);
    CBrush m_brBk;

    CCustomComboBox m_ComboCycle;
    CCustomComboBox m_ComboDays;
    CCustomComboBox m_ComboMerge;
    CImageButton m_BtnSetInterval;
    CImageButton m_BtnSetRange;
    CImageButton m_BtnHelp;
    CCustomEdit m_EditInterval;
    CCustomEdit m_EditRange;
    CBeautifulStatic m_StaticInfo;
};
