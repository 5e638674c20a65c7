// CDlgKLineQuant ("量化统计"): a back-test of the trading indicators "短线操盘" and "中线操盘" over
// the bars a K-line chart shows. The indicator's buy and sell points are cut into runs of one
// kind; each run's change from its first signal to the signal that ends it makes a rising,
// falling or oscillating phase (3 % threshold). A side list shows one phase's runs; a
// double-click marks the run on the chart. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "quotemodel/KLine.h"
#include "quotemodel/MerchKLineNode.h"

#include <cstdint>
#include <utility>
#include <vector>

class CIoViewChart;
class CMerch;
class T_MerchNodeUserData;

// A signal point: kind 1 sell, 2 buy; the close of its bar.
struct T_QuantSignal {
    int m_iKind = 0;
    int64_t m_iTime = 0;  // seconds
    float m_fPrice = 0;
};

// A run from the signal that starts it to the signal that ends it; rate 0.05 is 5 %.
struct T_QuantTrade {
    int64_t m_iTimeStart = 0;
    int64_t m_iTimeEnd = 0;
    float m_fRate = 0;
};

// The figures the dialog shows, as texts.
struct T_QuantSummary {
    CString m_StrMaxRise = L"0.00%", m_StrSumRise = L"0.00%", m_StrAvgRise = L"0.00%", m_StrSuccess = L"0.00%";
    CString m_StrMaxAvoid = L"0.00%", m_StrSumAvoid = L"0.00%";
    CString m_StrSumOsc = L"0.00%", m_StrAvgOsc = L"0.00%";
    CString m_StrRelative = L"0.00%";
    int m_iRiseCount = 0, m_iFallCount = 0, m_iOscCount = 0;
};

class CDlgKLineQuant : public CDialogEx {
public:
    enum {
        IDD = 720,
        IDC_TEXT_START = 1378,
        IDC_DATE_START = 1348,
        IDC_TEXT_END = 1212,
        IDC_DATE_END = 1350,
        IDC_COUNT = 1379,
        IDC_RELATIVE_LABEL = 1630,
        IDC_RELATIVE = 1631,
        IDC_MAX_RISE = 1616,
        IDC_SUM_RISE = 1617,
        IDC_AVG_RISE = 1619,
        IDC_RISE_COUNT = 1223,
        IDC_SUCCESS = 1225,
        IDC_MAX_AVOID = 1620,
        IDC_SUM_AVOID = 1621,
        IDC_FALL_COUNT = 1622,
        IDC_SUM_OSC = 1624,
        IDC_AVG_OSC = 1625,
        IDC_OSC_COUNT = 1623,
        IDC_SHOW_RISE = 1626,
        IDC_SHOW_FALL = 1627,
        IDC_SHOW_OSC = 1628,
        IDC_LIST = 1091,
    };
    static constexpr const wchar_t* kShortIndex = L"短线操盘";
    static constexpr const wchar_t* kMidIndex = L"中线操盘";

    explicit CDlgKLineQuant(CWnd* pParent = nullptr);
    ~CDlgKLineQuant() override;

    // iStart: the first bar's index in the chart's merged series; the bars are copied.
    void SetQuantData(CIoViewChart* pChart, CMerch* pMerch, int iCycle, int iUserCycle, int iStart, int iCount,
                      const CKLine* pKLines);

    // The signal points of the two indicators on the node data over bars [iStart, iStart + n).
    static void ExtractSignals(const T_MerchNodeUserData* pData, int iStart, const CKLine* pKLines, int n,
                               std::vector<T_QuantSignal>& aSignals);
    // Runs of sell signals that fell more than 3 %.
    static void AnalyseFallingRuns(const std::vector<T_QuantSignal>& aSignals, std::vector<T_QuantTrade>& aFalling);
    // Runs of buy signals: rising above 3 %, else oscillating (a loss counts as at most 3 %).
    static void AnalyseRisingRuns(const std::vector<T_QuantSignal>& aSignals, std::vector<T_QuantTrade>& aRising,
                                  std::vector<T_QuantTrade>& aOscillating);
    static T_QuantSummary Summarise(const std::vector<T_QuantTrade>& aRising, const std::vector<T_QuantTrade>& aFalling,
                                    const std::vector<T_QuantTrade>& aOscillating);

    const std::vector<T_QuantTrade>& GetRising() const { return m_aRising; }
    const std::vector<T_QuantTrade>& GetFalling() const { return m_aFalling; }
    const std::vector<T_QuantTrade>& GetOscillating() const { return m_aOscillating; }
    const std::vector<std::pair<int64_t, int64_t>>& GetListRows() const { return m_aRowTimes; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnStartDateChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndDateChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnShowRise() { OnToggleList(IDC_SHOW_RISE); }
    afx_msg void OnShowFall() { OnToggleList(IDC_SHOW_FALL); }
    afx_msg void OnShowOsc() { OnToggleList(IDC_SHOW_OSC); }
    afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void ExtractSignals();
    void FillQuantResults();
    void ReloadQuant(bool bStartChanged);
    void OnToggleList(int iButton);
    void SetWidthFromButton(int iButton, int iRight);

    CKLineArray m_aKLines;
    int m_iStart = 0;
    int m_iCount = 0;
    int m_iCycle = 14;
    int m_iUserCycle = 0;
    CMerch* m_pMerch = nullptr;
    CIoViewChart* m_pChart = nullptr;
    bool m_bCollapsed = true;
    CFont m_FontBold;
    CListCtrl m_List;

    std::vector<T_QuantSignal> m_aSignals;
    std::vector<T_QuantTrade> m_aRising, m_aOscillating, m_aFalling;
    std::vector<std::pair<int64_t, int64_t>> m_aRowTimes;
    CGmtTime m_DateStart, m_DateEnd;
};
