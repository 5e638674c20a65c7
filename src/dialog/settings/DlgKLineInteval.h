// CDlgKLineInteval ("区间统计"): statistics over the bars of an interval marked on a K-line chart.
// Day-based cycles move the interval with two date pickers: the bars are merged again from the
// merchandise's base series and the chart is told the new interval. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "quotemodel/KLine.h"
#include "quotemodel/MerchKLineNode.h"

class CIoViewChart;
class CMerch;

class CDlgKLineInteval : public CDialogEx {
public:
    enum {
        IDD = 525,
        IDC_TEXT_START = 1378,
        IDC_DATE_START = 1348,
        IDC_TEXT_END = 1212,
        IDC_DATE_END = 1350,
        IDC_OPEN = 1213,
        IDC_HIGH = 1214,
        IDC_LOW = 1215,
        IDC_CLOSE = 1216,
        IDC_VOLUME = 1217,
        IDC_AMOUNT = 1218,
        IDC_AVG_PRICE = 1219,
        IDC_CHANGE = 1220,
        IDC_AMPLITUDE = 1221,
        IDC_TURNOVER = 1222,
        IDC_COUNT = 1379,
        IDC_PHASE_SORT = 1129,
        IDC_BLOCK_SORT = 1312,
    };

    explicit CDlgKLineInteval(CWnd* pParent = nullptr);
    ~CDlgKLineInteval() override;

    // The chart view may be null (nothing is told then); the bars are copied.
    void SetIntervalData(CIoViewChart* pChart, CMerch* pMerch, int iCycle, int iUserCycle, float fCapital,
                         float fBasePrice, const CKLine* pKLines, int iCount);

    // Cycles 0 and 2 to 6 show times of day, the others dates.
    static bool IsMinuteCycle(int iCycle) { return iCycle == 0 || (iCycle >= 2 && iCycle <= 6); }
    // Bars of the merchandise's base series merged to a cycle (false: nothing to merge from).
    static bool LoadCycleKLines(CMerch* pMerch, int iCycle, int iUserCycle, CKLineArray& aKLines);
    // The interval the date pickers of pDlg now choose over the merged bars aAll, the dates shown
    // before being Start and End (which become the pickers' dates, a crossed pair closed on the
    // picker that moved). iFirst..iLast inclusive; false when both fall in one gap.
    static bool PickInterval(CWnd* pDlg, const CKLineArray& aAll, bool bStartChanged, CGmtTime& Start, CGmtTime& End,
                             int& iFirst, int& iLast);
    // The pickers show a bar's trading date.
    static void SetDatePicker(CWnd* pDlg, int iId, const CGmtTime& Time);

    const CKLineArray& GetKLines() const { return m_aKLines; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnDestroy();
    afx_msg void OnStartDateChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndDateChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnPhaseSort();
    afx_msg void OnBlockSort();
    DECLARE_MESSAGE_MAP()

    void CalcIntervalStats();
    void ReloadInterval(bool bStartChanged);
    void PushValues();

    CKLineArray m_aKLines;
    int m_iCycle = 14;
    int m_iUserCycle = 0;
    CMerch* m_pMerch = nullptr;
    CIoViewChart* m_pChart = nullptr;
    float m_fCapital = 0;
    float m_fBasePrice = 0;

    float m_fOpen = 0, m_fHigh = 0, m_fLow = 0, m_fClose = 0, m_fAvgPrice = 0;
    CString m_StrStart, m_StrEnd, m_StrCount, m_StrVolume, m_StrAmount, m_StrChange, m_StrAmplitude, m_StrTurnover;
    CGmtTime m_DateStart, m_DateEnd;
};
