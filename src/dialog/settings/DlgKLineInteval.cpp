/*
 * Computes the statistics of a run of K-line bars and lets the user move its two ends by date. The
 * caller passes the bars through SetIntervalData before the dialog opens, because OnInitDialog
 * calculates from them at once. A date change goes through ReloadInterval: the cycle's full series
 * is loaded, PickInterval turns the dates into bar indexes, the bars are replaced, and
 * CalcIntervalStats refreshes the controls before the chart is told. The chart and merchandise are
 * borrowed pointers, while the bars are the dialog's own copy.
 */
#include "dialog/settings/DlgKLineInteval.h"

#include "app/MainFrm.h"
#include "commonlib/NumberFormat.h"
#include "dialog/statistics/DlgPhaseSort.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/chart/IoViewChart.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/TimeInterval.h"

#include "commctrl.h"

BEGIN_MESSAGE_MAP(CDlgKLineInteval, CDialogEx)
ON_WM_DESTROY()
ON_NOTIFY(DTN_DATETIMECHANGE, CDlgKLineInteval::IDC_DATE_START, &CDlgKLineInteval::OnStartDateChange)
ON_NOTIFY(DTN_DATETIMECHANGE, CDlgKLineInteval::IDC_DATE_END, &CDlgKLineInteval::OnEndDateChange)
ON_BN_CLICKED(CDlgKLineInteval::IDC_PHASE_SORT, &CDlgKLineInteval::OnPhaseSort)
ON_BN_CLICKED(CDlgKLineInteval::IDC_BLOCK_SORT, &CDlgKLineInteval::OnBlockSort)
END_MESSAGE_MAP()

namespace {

// A float as dialog data exchange shows it: six significant digits.
CString KLineIntervalFloatText(float f)
{
    CString Str;
    Str.Format(L"%.*g", 6, double(f));
    return Str;
}

}  // namespace

// A picker shows the bar's trading date (bars of day series are 00:00 UTC of it).
void CDlgKLineInteval::SetDatePicker(CWnd* pDlg, int iId, const CGmtTime& Time)
{
    CWnd* p = pDlg->GetDlgItem(iId);
    if (!p || Time.GetTime() <= 0)
        return;
    // The date is one number of the form yyyymmdd: one ending in 0315 gives month 3 and day 15.
    const int d = GetGmtDate(Time);
    SYSTEMTIME st{};
    st.wYear = WORD(d / 10000);
    st.wMonth = WORD(d / 100 % 100);
    st.wDay = WORD(d % 100);
    st.wHour = 12;
    (void)::SendMessageW(p->GetSafeHwnd(), DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&st));
}

namespace {

// Reads year, month and day and drops the time of day, so the result is midnight, as day bars are
// stamped. If the control is missing or holds no date, Time keeps its value, which PickInterval
// relies on.
bool KLineIntervalReadPicker(CWnd* pDlg, int iId, CGmtTime& Time)
{
    CWnd* p = pDlg->GetDlgItem(iId);
    SYSTEMTIME st{};
    if (!p || DWORD(::SendMessageW(p->GetSafeHwnd(), DTM_GETSYSTEMTIME, 0, LPARAM(&st))) != GDT_VALID)
        return false;
    Time = GmtTimeFromDate(st.wYear * 10000 + st.wMonth * 100 + st.wDay);
    return Time.GetTime() > 0;
}

// The bar at or after (bForward) or at or before a date; -1 when there is none.
int KLineIntervalFind(const CKLineArray& a, const CGmtTime& Time, bool bForward)
{
    return bForward ? CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(a, Time)
                    : CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(a, Time);
}

}  // namespace

CDlgKLineInteval::CDlgKLineInteval(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgKLineInteval::~CDlgKLineInteval() = default;

// Copies the bars, so the caller's array may go afterwards. pKLines must not point into m_aKLines,
// which is emptied first; a null pointer leaves the interval empty.
void CDlgKLineInteval::SetIntervalData(CIoViewChart* pChart, CMerch* pMerch, int iCycle, int iUserCycle, float fCapital,
                                       float fBasePrice, const CKLine* pKLines, int iCount)
{
    m_pChart = pChart;
    m_pMerch = pMerch;
    m_iCycle = iCycle;
    m_iUserCycle = iUserCycle;
    m_fCapital = fCapital;
    m_fBasePrice = fBasePrice;
    m_aKLines.RemoveAll();
    for (int i = 0; pKLines && i < iCount; ++i)
        m_aKLines.Add(pKLines[i]);
}

BOOL CDlgKLineInteval::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    CalcIntervalStats();
    return TRUE;
}

BOOL CDlgKLineInteval::PreTranslateMessage(MSG* pMsg)
{
    // Enter closes the dialog just as Escape does, before a focused button could take it as a
    // click.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgKLineInteval::OnDestroy()
{
    // The chart's interval marking ends with the dialog, provided the chart still has a window.
    if (m_pChart && ::IsWindow(m_pChart->GetSafeHwnd()))
        m_pChart->ClearIntervalTime();
    CDialogEx::OnDestroy();
}

// Recalculates all figures from m_aKLines and pushes them to the controls. With no bars it returns
// at once and leaves the controls alone.
void CDlgKLineInteval::CalcIntervalStats()
{
    const int n = int(m_aKLines.GetSize());
    if (n <= 0)
        return;
    const bool bMinute = IsMinuteCycle(m_iCycle);
    // Minute cycles show the two ends as text, since a picker holds just a date; other cycles show
    // the pickers.
    for (int iId : {int(IDC_DATE_START), int(IDC_DATE_END)})
        if (CWnd* p = GetDlgItem(iId))
            p->ShowWindow(bMinute ? SW_HIDE : SW_SHOW);
    for (int iId : {int(IDC_TEXT_START), int(IDC_TEXT_END)})
        if (CWnd* p = GetDlgItem(iId))
            p->ShowWindow(bMinute ? SW_SHOW : SW_HIDE);

    const E_NodeTimeInterval eCycle = E_NodeTimeInterval(m_iCycle);
    CGmtTime TimeFirst = m_aKLines[0].m_TimeCurrent;
    m_StrStart = Time2String(TimeFirst, eCycle, 1, 1);
    // Trailing bars without a time (not traded yet) do not end the interval.
    int iLast = 0;
    // Of five bars with times on the first three, iLast becomes 2. Bar 0 is accepted without a
    // test, so there is always an end.
    for (int i = 1; i < n && m_aKLines[i].m_TimeCurrent.GetTime() != 0; ++i)
        iLast = i;
    CGmtTime TimeLast = m_aKLines[iLast].m_TimeCurrent;
    m_StrEnd = Time2String(TimeLast, eCycle, 1, 1);
    m_DateStart = TimeFirst;
    m_DateEnd = TimeLast;

    m_fOpen = m_aKLines[0].m_fPriceOpen;
    m_fClose = m_aKLines[iLast].m_fPriceClose;
    float fHigh = m_aKLines[0].m_fPriceHigh, fLow = m_aKLines[0].m_fPriceLow, fVolume = 0, fAmount = 0;
    for (int i = 0; i < n; ++i) {
        fHigh = std::max(fHigh, m_aKLines[i].m_fPriceHigh);
        fLow = std::min(fLow, m_aKLines[i].m_fPriceLow);
        fVolume += m_aKLines[i].m_fVolume;
        fAmount += m_aKLines[i].m_fAmount;
    }
    m_fHigh = fHigh;
    m_fLow = fLow;
    m_StrAmount = Float2String(fAmount, 2, true, true, false);
    // Bar volumes are shares (contracts), as the chart shows them: the amount per share (per
    // contract's multiple) is the average price.
    const float fMultiplier = m_pMerch && m_pMerch->m_MerchInfo.m_fMultiplier > 0 ? m_pMerch->m_MerchInfo.m_fMultiplier : 1.f;
    m_StrVolume = Float2String(fVolume, 2, true, true, false);
    // An amount of 3,000,000 over 100 contracts with a multiplier of 300 gives an average price of
    // 100. The test avoids a division by zero.
    if (fVolume != 0)
        m_fAvgPrice = fAmount / (fVolume * fMultiplier);
    // The change is measured from the base price, or from the first bar's close when none is
    // given. A base of 10 and a close of 10.5 show as "0.50(5.00%)".
    const float fBase = m_fBasePrice != 0 ? m_fBasePrice : m_aKLines[0].m_fPriceClose;
    if (fBase != 0)
        m_StrChange.Format(L"%.2f(%.2f%%)", double(m_fClose - fBase), double((m_fClose - fBase) / fBase * 100));
    else
        m_StrChange.Empty();
    // The percentage is taken of the low: a high of 12 and a low of 10 show as "2.00(20.00%)".
    if (fLow != 0)
        m_StrAmplitude.Format(L"%.2f(%.2f%%)", double(fHigh - fLow), double((fHigh - fLow) / fLow * 100));
    if (m_fCapital != 0)
        m_StrTurnover.Format(L"%.2f%%", double(fVolume / m_fCapital * 100));  // both in shares
    else
        m_StrTurnover.Empty();
    m_StrCount.Format(L"%d", n);
    PushValues();
}

void CDlgKLineInteval::PushValues()
{
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(IDC_TEXT_START, m_StrStart);
    SetDlgItemText(IDC_TEXT_END, m_StrEnd);
    SetDatePicker(this, IDC_DATE_START, m_DateStart);
    SetDatePicker(this, IDC_DATE_END, m_DateEnd);
    SetDlgItemText(IDC_OPEN, KLineIntervalFloatText(m_fOpen));
    SetDlgItemText(IDC_HIGH, KLineIntervalFloatText(m_fHigh));
    SetDlgItemText(IDC_LOW, KLineIntervalFloatText(m_fLow));
    SetDlgItemText(IDC_CLOSE, KLineIntervalFloatText(m_fClose));
    SetDlgItemText(IDC_AVG_PRICE, KLineIntervalFloatText(m_fAvgPrice));
    SetDlgItemText(IDC_VOLUME, m_StrVolume);
    SetDlgItemText(IDC_AMOUNT, m_StrAmount);
    SetDlgItemText(IDC_CHANGE, m_StrChange);
    SetDlgItemText(IDC_AMPLITUDE, m_StrAmplitude);
    SetDlgItemText(IDC_TURNOVER, m_StrTurnover);
    SetDlgItemText(IDC_COUNT, m_StrCount);
}

// Fills aKLines with the series of a cycle, taken from the stored base series that
// GetTimeIntervalInfo names. Cycles 7, 8, 10 and 11 are combined from it, 10 by 3 months and 11 by
// 12, and the rest are copied. The array is emptied first, so false always means it is empty.
bool CDlgKLineInteval::LoadCycleKLines(CMerch* pMerch, int iCycle, int iUserCycle, CKLineArray& aKLines)
{
    aKLines.RemoveAll();
    E_NodeTimeInterval eBase = ENTIDay;
    E_KLineTypeBase eType = EKTBDay;
    int iScale = 1;
    if (!pMerch || !GetTimeIntervalInfo(0, iUserCycle, E_NodeTimeInterval(iCycle), eBase, eType, iScale))
        return false;
    const CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(eType);
    if (!pNode || pNode->m_KLines.GetSize() <= 0)
        return false;
    switch (iCycle) {
    case 7: CMerchKLineNode::CombinDayN(pNode->m_KLines, iUserCycle, aKLines); break;
    case 8: CMerchKLineNode::CombinWeek(pNode->m_KLines, aKLines); break;
    case 10: CMerchKLineNode::CombinMonthN(pNode->m_KLines, 3, aKLines); break;
    case 11: CMerchKLineNode::CombinMonthN(pNode->m_KLines, 12, aKLines); break;
    default: aKLines.Copy(pNode->m_KLines); break;
    }
    return aKLines.GetSize() > 0;
}

// Turns the picker dates into the bar range iFirst to iLast. aAll must hold at least one bar,
// which LoadCycleKLines guarantees when it returns true. On false, Start and End are back at their
// old values and the indexes must not be used.
bool CDlgKLineInteval::PickInterval(CWnd* pDlg, const CKLineArray& aAll, bool bStartChanged, CGmtTime& Start,
                                    CGmtTime& End, int& iFirst, int& iLast)
{
    const int n = int(aAll.GetSize());
    const CGmtTime OldStart = Start, OldEnd = End;
    KLineIntervalReadPicker(pDlg, IDC_DATE_START, Start);
    KLineIntervalReadPicker(pDlg, IDC_DATE_END, End);
    // The date just changed gives way: a start moved past the end becomes the end, and the
    // reverse.
    if (Start > End) {
        if (bStartChanged)
            Start = End;
        else
            End = Start;
    }
    // A date moved later takes the first bar at or after it, one moved earlier the last bar at
    // or before it.
    iFirst = KLineIntervalFind(aAll, Start, Start >= OldStart);
    if (iFirst < 0) {
        iFirst = 0;
        Start = aAll[0].m_TimeCurrent;
    }
    iLast = KLineIntervalFind(aAll, End, End >= OldEnd);
    if (iLast < 0) {
        iLast = n - 1;
        End = aAll[n - 1].m_TimeCurrent;
    }
    // A start moved forward to Saturday finds Monday, while an end moved back to Sunday finds
    // Friday, which would make an empty range.
    if (iLast >= iFirst)
        return true;
    // Both dates in one gap between bars: the pickers go back to the interval shown.
    Start = OldStart;
    End = OldEnd;
    SetDatePicker(pDlg, IDC_DATE_START, Start);
    SetDatePicker(pDlg, IDC_DATE_END, End);
    return false;
}

// Works on local copies of the dates, so a failed load or pick leaves the interval and its figures
// unchanged. On success CalcIntervalStats sets the dates to those of the bars found, which moves
// the pickers onto real bars.
void CDlgKLineInteval::ReloadInterval(bool bStartChanged)
{
    CKLineArray aAll;
    if (!LoadCycleKLines(m_pMerch, m_iCycle, m_iUserCycle, aAll))
        return;
    int iStart = 0, iEnd = -1;
    CGmtTime Start = m_DateStart, End = m_DateEnd;
    if (!PickInterval(this, aAll, bStartChanged, Start, End, iStart, iEnd))
        return;
    m_aKLines.RemoveAll();
    for (int i = iStart; i <= iEnd; ++i)
        m_aKLines.Add(aAll[i]);
    // The change is counted from the close before the interval; an interval starting at the first
    // bar has none before it and uses that bar's own close.
    m_fBasePrice = aAll[iStart > 0 ? iStart - 1 : 0].m_fPriceClose;
    CalcIntervalStats();
    // PickInterval returned true, so m_aKLines has at least one bar and both indexes are valid.
    if (m_pChart && ::IsWindow(m_pChart->GetSafeHwnd()))
        m_pChart->OnIntervalTimeChange(m_aKLines[0].m_TimeCurrent, m_aKLines[m_aKLines.GetSize() - 1].m_TimeCurrent);
}

void CDlgKLineInteval::OnStartDateChange(NMHDR*, LRESULT* pResult)
{
    ReloadInterval(true);
    if (pResult)
        *pResult = 0;
}

void CDlgKLineInteval::OnEndDateChange(NMHDR*, LRESULT* pResult)
{
    ReloadInterval(false);
    if (pResult)
        *pResult = 0;
}

void CDlgKLineInteval::OnPhaseSort()
{
    auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    if (!pFrame)
        return;
    if (m_aKLines.GetSize() <= 0) {
        pFrame->ShowPhaseSort(nullptr);
        return;
    }
    T_PhaseSortParam Param;
    // The last used parameters come first and the two times are then overwritten, so the other
    // settings carry over.
    CDlgPhaseSort::GetLastParam(Param);
    Param.m_TimeStart = m_aKLines[0].m_TimeCurrent;
    Param.m_TimeEnd = m_aKLines[m_aKLines.GetSize() - 1].m_TimeCurrent;
    pFrame->ShowPhaseSort(&Param);
}

void CDlgKLineInteval::OnBlockSort()
{
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        pFrame->ShowHotBlockReport();
}
