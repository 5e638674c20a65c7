// CDlgPhaseSort ("阶段排行"): the days, the figure ranked by, rights adjustment and the block of a
// phase ranking. It edits a copy of the parameters it is given; without, it edits the last-used
// parameters (kept for the process and in the user's settings) and stores them again on OK.
// UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "ioview/panels/IoViewPhaseSort.h"

class CDlgPhaseSort : public CDialogEx {
public:
    enum {
        IDD = 521,
        IDC_DATE_START = 1346,
        IDC_DATE_END = 1347,
        IDC_TYPE_RISE = 1426,
        IDC_TYPE_TURNOVER = 1427,
        IDC_TYPE_VOLUME = 1428,
        IDC_TYPE_AMPLITUDE = 1265,
        IDC_RANGE_CLASSES = 1429,
        IDC_RANGE_BLOCKS = 1430,
        IDC_PRE_WEIGHT = 1431,
        IDC_BLOCKS = 1432,
    };

    explicit CDlgPhaseSort(CWnd* pParent = nullptr);

    // Runs the dialog preset with pIn (null: the last-used parameters, remembered on OK); on
    // OK the chosen parameters go to Out and the result is true, else Out is left alone.
    static bool EditParam(T_PhaseSortParam& Out, const T_PhaseSortParam* pIn);
    // The last-used parameters, read from the settings on first use.
    static void GetLastParam(T_PhaseSortParam& Out);
    // Forgets the last-used parameters; the next use starts from the defaults and reads the
    // settings again (another user's settings after a new login).
    static void ResetLastParam();

    void SetParam(const T_PhaseSortParam* pIn);
    const T_PhaseSortParam& GetParam() const { return m_Param; }

    static constexpr const wchar_t* kSettingsSection = L"DlgPhaseSortSetting";

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnRangeClasses();
    afx_msg void OnRangeBlocks();
    DECLARE_MESSAGE_MAP()

    // The block list: the market classes, or the common blocks; the parameters' block selected.
    void FillBlockList(bool bClasses);
    // A toast with the text; the control (if any) takes the focus, an edit's text selected.
    void ShowError(const CString& StrText, CWnd* pControl);
    static void LoadLastParam();
    static void SaveLastParam();

    T_PhaseSortParam m_Param;
    CDateTimeCtrl m_DateStart;
    CDateTimeCtrl m_DateEnd;
    CComboBox m_Blocks;
    bool m_bRemember = false;  // opened without parameters: OK stores the last-used ones
};
